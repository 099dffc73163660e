#pragma once

// The Style page of the paragraph style panel: a grouped table of four
// sections (five with the alignment controls). Section 0's header holds
// the bold, italic and underline buttons, its row the size stepper (1 to
// 72 points); then the text colour, the background (highlight) colour and
// the font, each opening its page on the panel's navigation stack; then,
// when shown, the horizontal (tag 10001) and vertical (tag 10002)
// alignment controls. Every value is read from the view delegate and every
// change sent to it.
//
// Where the plain reading would be wrong: a delegate's answer out of range
// (a size, an alignment, NaN) is shown clamped or as no choice, never as a
// segment or a number the controls do not have; the font page lists only
// the families the font list holds (a family it does not find would send
// index -1); "No Fill" on the text colour page gives the automatic colour
// (black) and on the highlight page no highlight, instead of white text at
// alpha 0.

#include "App/Classes/PageView/ParagraphStyleDelegate.h"
#include "App/Classes/UI/Choosers/FillChooserView.h"
#include "App/Classes/iPhone/NumberUpDownView.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>

namespace kelmo {

class ColorPreviewRect;
class GenericChooserViewController;
class SwitchableViewContainer;
class UINavigationController;
class UITableViewCell;

class ParagraphStyleView : public UITableView,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public PageableFillChooserViewDelegate,
                           public NumberUpDownViewDelegate {
public:
    static constexpr double kHeaderHeight = 60;
    static constexpr double kSizeRowHeight = 80;
    static constexpr long kHorizontalAlignmentTag = 10001;
    static constexpr long kVerticalAlignmentTag = 10002;
    static constexpr double kMinimumFontSize = 1;
    static constexpr double kMaximumFontSize = 72;
    static constexpr uint32_t kNoColour = 0xFFFFFF00;
    static constexpr uint32_t kAutomaticTextColour = 0x000000FF;

    // Always grouped, whatever style is asked for.
    static Ref<ParagraphStyleView> initWithFrame(
        GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kGrouped);
    ~ParagraphStyleView() override;

    ParagraphStyleDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ParagraphStyleDelegate* delegate) { m_viewDelegate = delegate; }
    bool showAlignmentControls() const { return m_showAlignmentControls; }
    void setShowAlignmentControls(bool show) { m_showAlignmentControls = show; }
    bool momentaryCharacterStyleButtons() const { return m_momentaryCharacterStyleButtons; }
    void setMomentaryCharacterStyleButtons(bool momentary) { m_momentaryCharacterStyleButtons = momentary; }
    ColorPreviewRect* textColorView() const { return m_textColorView.get(); }
    ColorPreviewRect* textBackgroundColorView() const { return m_textBackgroundColorView.get(); }
    NumberUpDownView* fontSizeSelectorView() const { return m_fontSizeSelectorView.get(); }
    bool textNotBackgroundSelected() const { return m_textNotBackgroundSelected; }
    uint32_t textColor() const { return m_textColor; }
    uint32_t textBackgroundColor() const { return m_textBackgroundColor; }

    // Control actions.
    void styleChanged(UISegmentedControl& control);
    void textAlignmentChanged(UISegmentedControl& control);
    void verticalAlignmentChanged(UISegmentedControl& control);
    static long indexFromAlignment(int32_t alignment);
    static long indexFromVerticalAlignment(int32_t alignment);
    // The font page's exit.
    void fontChanged(GenericChooserViewController& chooser);
    void increasedTappedOnNumberUpDownView(NumberUpDownView& control) override;
    void decreasedTappedOnNumberUpDownView(NumberUpDownView& control) override;
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser) override;
    // Where the colour and font pages are pushed: the page container of the
    // panel holding this view; none outside one.
    SwitchableViewContainer* viewController() const;
    // The page last pushed (a colour or the font page); none.
    UIViewController* pushedPage() const { return m_pushedPage.get(); }
    // The header's buttons as built last; none before the table asked.
    UISegmentedControl* characterStyleButtons() const { return m_styleButtons.get(); }
    UISegmentedControl* horizontalAlignmentControl() const { return m_horizontal.get(); }
    UISegmentedControl* verticalAlignmentControl() const { return m_vertical.get(); }

    // The table's own questions stay reachable beside the data source's.
    using UITableView::cellForRowAtIndexPath;
    using UITableView::numberOfRowsInSection;
    long numberOfSectionsInTableView(UITableView&) override { return m_showAlignmentControls ? 5 : 4; }
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath path) override;
    std::optional<double> heightForHeaderInSection(UITableView&, long section) override;
    std::optional<double> heightForFooterInSection(UITableView&, long) override { return 0.0; }
    RefPtr<UIView> viewForHeaderInSection(UITableView& table, long section) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath path) override;

protected:
    explicit ParagraphStyleView(GraphicsRect frame);

private:
    void push(UIViewController& page);
    UINavigationController* ownNavigation() const;
    void openColourPage(bool text);
    void openFontPage();
    void sendFontSize(NumberUpDownView& control);
    // The size the stepper starts at: the delegate's, within 1 to 72.
    double startingFontSize() const;

    bool m_textNotBackgroundSelected = false;
    uint32_t m_textColor = 0;
    uint32_t m_textBackgroundColor = 0;
    bool m_showAlignmentControls = false;
    bool m_momentaryCharacterStyleButtons = true;
    ParagraphStyleDelegate* m_viewDelegate = nullptr;
    RefPtr<ColorPreviewRect> m_textColorView;
    RefPtr<ColorPreviewRect> m_textBackgroundColorView;
    RefPtr<NumberUpDownView> m_fontSizeSelectorView;
    RefPtr<UISegmentedControl> m_styleButtons;
    RefPtr<UISegmentedControl> m_horizontal;
    RefPtr<UISegmentedControl> m_vertical;
    RefPtr<UIViewController> m_pushedPage;
};

} // namespace kelmo
