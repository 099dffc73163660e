#pragma once

// The full-screen formula editor: a multi-line text view over the formula
// being edited, Done hands the text back to the worksheet screen (which
// commits it without moving the selection), Cancel drops it. Made per use,
// shown in a navigation controller of its own.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "Platform/UI/UITextView.h"

#include <string>

namespace kelmo {

class WorkSheetViewController;

class EditFormulaViewController final : public BaseViewController {
public:
    static Ref<EditFormulaViewController> initWithNibName();
    ~EditFormulaViewController() override;

    UITextView* formulaTextView() const { return m_formulaTextView.get(); }
    const std::u16string& formulaText() const { return m_formulaText; }
    // Before the view loads.
    void setFormulaText(std::u16string text) { m_formulaText = std::move(text); }
    WorkSheetViewController* delegate() const { return m_delegate; }
    void setDelegate(WorkSheetViewController* delegate) { m_delegate = delegate; }
    // The text as it stands in the view (the given text before it loads).
    std::u16string editedText() const;

    void updateFormula();
    void cancel();
    void loadView() override;
    // After a change of screen profile: the text view fills the view again.
    void didRotateFromInterfaceOrientation();

private:
    EditFormulaViewController();
    void dismiss();

    RefPtr<UITextView> m_formulaTextView;
    std::u16string m_formulaText;
    WorkSheetViewController* m_delegate = nullptr;
};

} // namespace kelmo
