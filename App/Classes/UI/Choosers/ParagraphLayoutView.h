#pragma once

// The Layout page of the paragraph style panel: the "Text Alignment"
// header with the four alignments, three 80-point rows with steppers (line
// spacing 0.75 to 4 by 0.05, space above and below 0 to 25 points), and
// under the last section a 122-point footer slot that holds the "Columns"
// control (1 to 4, tag 10000) only when shown. Each step or pick is sent
// to the delegate at once.
//
// A delegate's value out of range starts its stepper clamped (NaN at the
// single spacing or at no space); a column count outside 1 to 4 selects no
// segment.

#include "App/Classes/PageView/ParagraphStyleDelegate.h"
#include "App/Classes/iPhone/NumberUpDownView.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITableView.h"

namespace kelmo {

class ParagraphLayoutView final : public UITableView,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public NumberUpDownViewDelegate {
public:
    static constexpr double kRowHeight = 80;
    static constexpr double kHeaderHeight = 82;
    static constexpr double kFooterHeight = 122;
    static constexpr long kColumnCountTag = 10000;
    static constexpr double kMinimumLineSpacing = 0.75;
    static constexpr double kMaximumLineSpacing = 4;
    static constexpr double kLineSpacingStep = 0.05;
    static constexpr double kMaximumSpace = 25;

    static Ref<ParagraphLayoutView> initWithFrame(
        GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kGrouped);
    ~ParagraphLayoutView() override;

    ParagraphLayoutViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ParagraphLayoutViewDelegate* delegate) { m_viewDelegate = delegate; }
    bool showColumnCountSelector() const { return m_showColumnCountSelector; }
    void setShowColumnCountSelector(bool show) { m_showColumnCountSelector = show; }
    UIView* footerView() const { return m_footerView.get(); }
    NumberUpDownView* lineSpacingSelector() const { return m_lineSpacingSelector.get(); }
    NumberUpDownView* spaceAboveSelector() const { return m_spaceAboveSelector.get(); }
    NumberUpDownView* spaceBelowSelector() const { return m_spaceBelowSelector.get(); }
    // The header's control as built last; the footer's (none when hidden).
    UISegmentedControl* alignmentControl() const { return m_alignment.get(); }
    UISegmentedControl* columnCountControl() const { return m_columns.get(); }

    void alignmentChanged(UISegmentedControl& control);
    void columnCountChanged(UISegmentedControl* control);
    static long indexFromAlignment(int32_t alignment);
    void handleUpDownViewChanged(NumberUpDownView& control);
    void increasedTappedOnNumberUpDownView(NumberUpDownView& control) override { handleUpDownViewChanged(control); }
    void decreasedTappedOnNumberUpDownView(NumberUpDownView& control) override { handleUpDownViewChanged(control); }

    // The table's own questions stay reachable beside the data source's.
    using UITableView::cellForRowAtIndexPath;
    using UITableView::numberOfRowsInSection;
    long numberOfSectionsInTableView(UITableView&) override { return 3; }
    long numberOfRowsInSection(UITableView&, long section) override { return section >= 0 && section < 3 ? 1 : 0; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath) override { return kRowHeight; }
    std::optional<double> heightForHeaderInSection(UITableView&, long section) override;
    std::optional<double> heightForFooterInSection(UITableView&, long section) override;
    RefPtr<UIView> viewForHeaderInSection(UITableView& table, long section) override;
    RefPtr<UIView> viewForFooterInSection(UITableView& table, long section) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath) override { return std::nullopt; }

private:
    explicit ParagraphLayoutView(GraphicsRect frame);
    Ref<UIView> captionedView(double width, std::u16string_view caption);

    bool m_showColumnCountSelector = false;
    ParagraphLayoutViewDelegate* m_viewDelegate = nullptr;
    RefPtr<UIView> m_footerView;
    RefPtr<NumberUpDownView> m_lineSpacingSelector;
    RefPtr<NumberUpDownView> m_spaceAboveSelector;
    RefPtr<NumberUpDownView> m_spaceBelowSelector;
    RefPtr<UISegmentedControl> m_alignment;
    RefPtr<UISegmentedControl> m_columns;
};

} // namespace kelmo
