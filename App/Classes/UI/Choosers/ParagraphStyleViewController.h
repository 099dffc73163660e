#pragma once

// The paragraph style panel: three pages chosen by the segments "Style",
// "List" and "Layout". Page 0 is the character style page
// (ParagraphStyleView) or, for the word-processing editor, its named style
// chooser, which that editor makes over the same delegate and hands in
// (the chooser belongs to the editor's own room). Every page reads from
// and reports to one delegate, the text view being edited, which must
// outlive the panel and is not retained.

#include "App/Classes/PageView/ParagraphStyleDelegate.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"

namespace kelmo {

class ParagraphLayoutView;
class ParagraphListView;
class ParagraphStyleView;

class ParagraphStyleViewController final : public SwitchableViewController {
public:
    static constexpr GraphicsSize kContentSize { 320, 480 };

    static Ref<ParagraphStyleViewController> initWithParagraphStyleDelegate(ParagraphLayoutViewDelegate& delegate);
    // chooserPage: the named style chooser, already given its delegate.
    static Ref<ParagraphStyleViewController> initWithParagraphStyleChooserDelegate(
        ParagraphLayoutViewDelegate& delegate, UIView& chooserPage);
    ~ParagraphStyleViewController() override;

    bool showParagraphStyleChooser() const { return m_showParagraphStyleChooser; }
    // Showing state: the bold, italic and underline buttons show the
    // selection's traits (not momentary). Nothing with the named chooser.
    void SetCharacterStyleButtonsShowState(bool show);
    void SetShowColumnCountInLayoutPage(bool show);
    GraphicsSize contentSizeForViewInPopover() const { return kContentSize; }
    void loadView() override;

    // The pages; the style page is none with the named chooser as page 0.
    ParagraphStyleView* styleView() const;
    ParagraphListView* listView() const;
    ParagraphLayoutView* layoutView() const;

private:
    ParagraphStyleViewController();
    void commonInit(ParagraphLayoutViewDelegate& delegate);
    static void fitPage(UIView& page);
    bool m_showParagraphStyleChooser = false;
};

} // namespace kelmo
