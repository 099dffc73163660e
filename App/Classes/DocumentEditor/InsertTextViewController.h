#pragma once

// The text panel of a new footnote, endnote or comment: a text view to
// type into (tag 10001) and Done. It keeps its own copy of the document
// range the item goes to, so a selection moved while it is up does not
// move the item.

#include "App/Classes/Animations/Jub/BaseClasses.h"

#include <cstdint>
#include <string>

namespace kelmo {

class DocumentRange;
class InsertTextViewController;
class UITextView;

class InsertTextViewControllerDelegate {
public:
    virtual void didInsertTextItem(InsertTextViewController& item) = 0;

protected:
    ~InsertTextViewControllerDelegate() = default;
};

class InsertTextViewController final : public BaseViewController {
public:
    enum : int32_t { kFootnote = 0, kEndnote = 1, kComment = 2 };
    static constexpr long kTextViewTag = 10001;
    static constexpr double kFontSize = 14;

    static Ref<InsertTextViewController> Create() { return adoptRef(new InsertTextViewController()); }
    ~InsertTextViewController() override;

    InsertTextViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(InsertTextViewControllerDelegate* delegate) { m_delegate = delegate; }
    int32_t type() const { return m_type; }
    void setType(int32_t type) { m_type = type; }
    // A copy is kept; null until one is set.
    void SetSelectionRange(const DocumentRange& range);
    DocumentRange* GetSelectionRange() const { return m_pRange.get(); }
    // The text view's text (empty before the view is made).
    std::u16string GetText();
    UITextView* textView();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    // Done: the delegate is told, then the panel goes.
    void didInsertTextItem();

private:
    InsertTextViewController() = default;
    InsertTextViewControllerDelegate* m_delegate = nullptr;
    RefPtr<DocumentRange> m_pRange;
    int32_t m_type = kFootnote;
};

} // namespace kelmo
