#pragma once

// The List page of the paragraph style panel: the indent buttons
// (momentary: decrease, increase) in section 0's header, then the rows
// "None", "Bullet" and "Numbered". The tick follows the page's own choice
// (set once from the delegate's list style when it answers one); -1 or an
// answer outside 0 to 2 ticks nothing.

#include "App/Classes/PageView/ParagraphStyleDelegate.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UITableView.h"

namespace kelmo {

class ParagraphListView final : public UITableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kHeaderHeight = 60;

    static Ref<ParagraphListView> initWithFrame(
        GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kGrouped);
    ~ParagraphListView() override;

    ParagraphStyleDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ParagraphStyleDelegate* delegate) { m_viewDelegate = delegate; }
    int32_t bulletStyle() const { return m_eBulletStyle; }
    void SetBulletStyle(int32_t style) { m_eBulletStyle = style; }
    void indentChanged(UISegmentedControl& control);
    // The header's buttons as built last; none before the table asked.
    UISegmentedControl* indentButtons() const { return m_indentButtons.get(); }

    // The table's own questions stay reachable beside the data source's.
    using UITableView::cellForRowAtIndexPath;
    using UITableView::numberOfRowsInSection;
    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 3 : 0; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    std::optional<double> heightForHeaderInSection(UITableView&, long section) override;
    RefPtr<UIView> viewForHeaderInSection(UITableView& table, long section) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath path) override;

private:
    explicit ParagraphListView(GraphicsRect frame);
    ParagraphStyleDelegate* m_viewDelegate = nullptr;
    int32_t m_eBulletStyle = -1;
    RefPtr<UISegmentedControl> m_indentButtons;
};

} // namespace kelmo
