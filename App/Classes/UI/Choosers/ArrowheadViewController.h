#pragma once

// The "Arrowhead Options" page of a line: a grid of five rows of 50 points
// ("None", arrow, diamond, oval, stealth), the start of the line in the
// left column and its end in the right one, with a tick in the row of each
// end's style. A tap in a cell sets that end of the edited line through
// its public setters (so the format's part follows) and reports.
//
// Where this differs from the plain reading: the page and the grid hold the
// line they edit; a touch that ends outside the grid (below the last row,
// above it, beside it, or at a point that is no number) changes nothing and
// reports nothing, since it picked no cell.

#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Platform/UI/UITableView.h"

#include <cstdint>

namespace kelmo {

class ExampleLine;
class UIArrowChooserView;

class ArrowChooserViewDelegate {
public:
    virtual ~ArrowChooserViewDelegate() = default;
    virtual void propertiesChangedInArrowChooserView(UIArrowChooserView& chooser) = 0;
};

class ArrowheadViewControllerDelegate {
public:
    virtual ~ArrowheadViewControllerDelegate() = default;
    virtual void propertiesChangedInArrowheadViewController() = 0;
};

class UIArrowChooserView final : public BaseOfficeDocumentFrameView {
public:
    static constexpr double kRowHeight = 50;
    static constexpr int kRowCount = 5;
    static constexpr double kGridHeight = kRowHeight * kRowCount;
    static constexpr double kNoneFontSize = 20;
    static constexpr double kTickWidth = 3;
    static constexpr GraphicsColor kTickColor { 0.2, 0.4, 0.7, 1 };
    static constexpr GraphicsColor kGridColor { 0.5, 0.5, 0.5, 1 };
    // The example line: from (10, 25) to (90, 25), 6 points thick.
    static constexpr double kExampleStartX = 10;
    static constexpr double kExampleEndX = 90;
    static constexpr double kExampleY = 25;
    static constexpr double kExampleThickness = 6;
    // The styles of rows 1 to 4.
    static constexpr int kRowStyles[4] = { 1, 3, 4, 2 };

    static Ref<UIArrowChooserView> initWithFrame(GraphicsRect frame);
    ~UIArrowChooserView() override;

    KelmoLine* lineObject() const { return m_lineObject.get(); }
    void setLineObject(KelmoLine* line) { m_lineObject = line; }
    ArrowChooserViewDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ArrowChooserViewDelegate* delegate) { m_viewDelegate = delegate; }

    // A new example frame over a new line with the style at one end.
    Ref<ExampleLine> exampleArrowLineWithArrowheadStyle(int style, bool atStart);
    // 1 -> 1, 3 -> 2, 4 -> 3, 2 -> 4; anything else 0.
    static int rowFromArrowheadType(int style);
    // The cell a point of the grid lies in; false outside the grid.
    bool cellAtPoint(GraphicsPoint point, int* row, bool* left) const;

    void drawTickInRow(GraphicsContext& context, int row, bool left);
    void drawTicks(GraphicsContext& context, const GraphicsRect& rect);
    void drawRect(const GraphicsRect& rect) override;
    void layoutSubviews() override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    explicit UIArrowChooserView(GraphicsRect frame);

    RefPtr<KelmoLine> m_lineObject;
    ArrowChooserViewDelegate* m_viewDelegate = nullptr;
    std::vector<Ref<ExampleLine>> m_examples;
};

class ArrowheadViewController final : public UITableViewController, public ArrowChooserViewDelegate {
public:
    static constexpr double kGridRowHeight = UIArrowChooserView::kGridHeight;

    // Always grouped, whatever style is asked for; no row can be selected.
    static Ref<ArrowheadViewController> initWithStyle(UITableViewStyle style = UITableViewStyle::kGrouped);
    ~ArrowheadViewController() override;

    KelmoLine* lineObject() const { return m_lineObject.get(); }
    void setLineObject(KelmoLine* line) { m_lineObject = line; }
    ArrowheadViewControllerDelegate* viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(ArrowheadViewControllerDelegate* delegate) { m_viewDelegate = delegate; }
    // The grid of the one cell, once it was made.
    UIArrowChooserView* chooserView() const { return m_chooserView.get(); }

    void loadView() override;
    void propertiesChangedInArrowChooserView(UIArrowChooserView& chooser) override;
    long numberOfRowsInSection(UITableView&, long section) override { return section == 0 ? 1 : 0; }
    RefPtr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, UIIndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(UITableView&, UIIndexPath) override { return kGridRowHeight; }
    std::optional<UIIndexPath> willSelectRowAtIndexPath(UITableView&, UIIndexPath) override { return std::nullopt; }

private:
    ArrowheadViewController();
    RefPtr<KelmoLine> m_lineObject;
    ArrowheadViewControllerDelegate* m_viewDelegate = nullptr;
    RefPtr<UIArrowChooserView> m_chooserView;
};

} // namespace kelmo
