#pragma once

// The "Border" page of a drawing object's style tabs: whether the object
// has an outline, its colour (a pushed colour page), its width (a slider
// of whole points), its dash style (five ticked rows) and, for a line, its
// arrowheads (a pushed arrowhead page). Every change is written into the
// line style through its public setters, so the format's part follows, and
// then reported to the delegate with the bit of what changed.
//
// Where this differs from the plain reading:
// - The page holds the line style it edits (and the arrowhead page holds
//   its line), so an undo that takes the object out of its document while
//   the page is open leaves nothing freed behind: the writes reach only
//   the detached object, and the host refuses them.
// - "No Fill" (or any colour of alpha 0) on the colour page switches the
//   outline off (mask 4), as the switch does: an outline of alpha 0 would
//   keep width and dashes in the file while nothing shows.
// - The width label reads in points ("%dpt"): the value is a thickness in
//   points.
// - Thicknesses that are not finite or below 0 count as 0, and above the
//   slider's maximum as its maximum, in the page's own whole-point value.
// - The colour swatch shows the line's colour with its opacity as alpha
//   (the line style keeps the two apart).
// - The arrowheads row needs a line to edit: without one (a line style with
//   no shape, or a shape that is not a line) it is not shown.

#include "App/Classes/UI/Choosers/ArrowheadViewController.h"
#include "App/Classes/UI/Choosers/FillChooserView.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>

namespace kelmo {

class BorderChooserView;
class ColorPreviewRect;
class FillColorViewController;
class KelmoLineStyle;
class KelmoObjectBase;
class UILabel;
class UISlider;
class UISwitch;

class BorderChooserViewDelegate {
public:
    virtual ~BorderChooserViewDelegate() = default;
    // mask: 4 has line, 8 thickness, 16 colour and opacity, 32 dash style or
    // an arrowhead.
    virtual void propertiesChangedInBorderChooserView(UITableView& chooser, uint32_t mask) = 0;
};

// The preview of one dash style: a black stroke 6 wide across the middle.
class LineStyleView final : public UIView {
public:
    static constexpr double kLineWidth = 6;
    static Ref<LineStyleView> initWithFrame(GraphicsRect frame, int dashStyle);
    int dashStyle() const { return m_eDashStyle; }
    void drawRect(const GraphicsRect& dirty) override;
    // The dash lengths of a style (empty: solid) and whether its caps are
    // round.
    static std::vector<double> DashPattern(int dashStyle, bool* roundCaps);

private:
    LineStyleView(GraphicsRect frame, int dashStyle);
    int m_eDashStyle;
};

class BorderChooserView final : public UITableView,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public ArrowheadViewControllerDelegate,
                                public PageableFillChooserViewDelegate {
public:
    static constexpr uint32_t kMaskHasLine = 4;
    static constexpr uint32_t kMaskThickness = 8;
    static constexpr uint32_t kMaskColor = 16;
    static constexpr uint32_t kMaskDashStyle = 32;
    static constexpr int kDashStyleCount = 5;
    static constexpr double kMinimumThickness = 1;
    static constexpr double kMaximumThickness = 25;
    static constexpr double kPreviewWidth = 50;
    static constexpr double kPreviewHeight = 30;
    static constexpr double kLabelWidth = 40;
    // The label's blue.
    static constexpr GraphicsColor kLabelColor { 0.1, 0.2, 0.7, 1 };

    // Always grouped, whatever style is asked for.
    static Ref<BorderChooserView> initWithFrame(
        GraphicsRect frame, UITableViewStyle style = UITableViewStyle::kGrouped);
    ~BorderChooserView() override;

    // Held; read once here (thickness, dash style, owner).
    void SetLineStyle(KelmoLineStyle* lineStyle);
    KelmoLineStyle* lineStyle() const { return m_pLineStyle.get(); }
    BorderChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(BorderChooserViewDelegate* delegate) { m_viewDelegate = delegate; }
    bool handleArrowHeads() const { return m_handleArrowHeads; }
    void setHandleArrowHeads(bool on) { m_handleArrowHeads = on; }
    // Whether the arrowheads row is shown: asked for, and a line to edit.
    bool showsArrowHeads() const;
    int thickness() const { return m_iThickness; }
    int dashStyle() const { return m_eDashStyle; }
    KelmoObjectBase* kelmoBase() const { return m_pKelmoBase.get(); }

    ColorPreviewRect* previewRect() const { return m_previewRect.get(); }
    UISwitch* borderOnOff() const { return m_borderOnOff.get(); }
    UISlider* thicknessSlider() const { return m_thicknessSlider.get(); }
    UILabel* thicknessLabel() const { return m_thicknessLabel.get(); }
    // The pages pushed last (none before the first push).
    FillColorViewController* colorPage() const { return m_colorPage.get(); }
    ArrowheadViewController* arrowheadPage() const { return m_arrowheadPage.get(); }

    // Shows what the line style holds again (a host that refused a change
    // put it back): the switch, the slider, the label and the rows.
    void reloadFromLineStyle();

    void setupBorderOnOffCell(UITableViewCell& cell);
    void setupBorderWidthCell(UITableViewCell& cell);
    void UpdateThicknessLabelText();
    void borderOnOffChanged();
    void thicknessChanged(UISlider& slider);
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser) override;
    void propertiesChangedInArrowheadViewController() override;
    static void SetupCellLineStyle(UITableViewCell& cell, long row, int current);
    static bool ContainsLineStyleView(const std::vector<Ref<UIView>>& views);

    long numberOfSectionsInTableView(UITableView&) override;
    long numberOfRowsInSection(UITableView&, long section) override;
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath path) override;
    void didSelectRowAtIndexPath(UITableView& table, UIIndexPath path) override;

private:
    explicit BorderChooserView(GraphicsRect frame);
    void report(uint32_t mask);
    // Pushed through the page container of the tabbed panel (the
    // superview); false when the chooser is in none.
    bool push(UIViewController& page);

    RefPtr<KelmoLineStyle> m_pLineStyle;
    BorderChooserViewDelegate* m_viewDelegate = nullptr;
    int m_iThickness = 0;
    int m_eDashStyle = 0;
    bool m_handleArrowHeads = false;
    RefPtr<KelmoObjectBase> m_pKelmoBase;
    RefPtr<ColorPreviewRect> m_previewRect;
    RefPtr<UISwitch> m_borderOnOff;
    RefPtr<UISlider> m_thicknessSlider;
    RefPtr<UILabel> m_thicknessLabel;
    RefPtr<FillColorViewController> m_colorPage;
    RefPtr<ArrowheadViewController> m_arrowheadPage;
};

} // namespace kelmo
