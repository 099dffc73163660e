/*
 * Builds a view's mask out of moving layers, so that the view appears or vanishes strip by strip
 * or cell by cell. Each startWithView calls the base first, animates the positions of its layers
 * and installs the finished mask last. The checkerboard keeps its grid in members: sizesForView
 * must fill them before subLayerForView places a group, and buildSharedData caches the gradient
 * stops and cell path that the six groups share. An exit runs the same motions with their ends
 * swapped.
 */
#include "App/Classes/Animations/Builds/BlindsCheckerboardAnimations.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/UI/CAShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

double MaskedSide(double side)
{
    // NaN, infinite and negative sides become 0, so the layer frames computed from them stay
    // finite.
    return std::isfinite(side) && side > 0 ? side : 0;
}

} // namespace

void registerBlindsCheckerboardAnimations()
{
    BuiltinAnimation::registerAnimationClass<BlindsAnimation>("BlindsAnimation");
    BuiltinAnimation::registerAnimationClass<CheckerboardAnimation>("CheckerboardAnimation");
}

// ---- Blinds ----

std::vector<std::pair<uint32_t, const char*>> BlindsAnimation::optionsArray()
{
    return { { 16, "!Horizontal!" }, { 32, "!Vertical!" } };
}

void BlindsAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    const uint32_t options = effectiveOptions();
    const bool exit = options & kOptionExit;
    const bool horizontal = options & kOptionHorizontal;
    const GraphicsRect bounds = view.bounds();
    const double w = MaskedSide(bounds.width), h = MaskedSide(bounds.height);
    const double bw = float(w / kBands), bh = float(h / kBands);

    Ref<CALayer> mask = CALayer::Create();
    for (int i = 0; i < kBands; ++i) {
        Ref<CAGradientLayer> band = CAGradientLayer::Create();
        band->setColors({ kMaskWhite, kMaskClear });
        // White holds up to 0.8 of the band, then fades to clear. A horizontal band is 1.25 bh
        // tall, so its solid part is one bh (0.8 × 1.25) with the fade beyond it; a vertical band
        // fades within its own bw.
        band->setStartPoint({ horizontal ? 0.5 : 0.8, horizontal ? 0.8 : 0.5 });
        band->setEndPoint({ horizontal ? 0.5 : 1.0, horizontal ? 1.0 : 0.5 });
        const GraphicsRect frame
            = horizontal ? GraphicsRect { 0, i * bh, w, 1.25 * bh } : GraphicsRect { i * bw, 0, bw, h };
        band->setFrame(frame);
        Ref<CALayer> bandMask = CALayer::Create();
        bandMask->setBackgroundColor(kMaskWhite);
        bandMask->setFrame({ 0, 0, frame.width, frame.height });
        band->setMask(bandMask.get());

        const GraphicsPoint g0 = horizontal ? GraphicsPoint { w / 2, i * bh } : GraphicsPoint { i * bw, h / 2 };
        const GraphicsPoint g1
            = horizontal ? GraphicsPoint { w / 2, (i + 1) * bh } : GraphicsPoint { (i + 1) * bw, h / 2 };
        // The band's mask moves back as far as the band moves forward, so its near edge stands
        // still in the view. For a vertical band that edge lies at 1.35 bw − 0.5 bw = 0.85 bw past
        // i × bw at the start, and at 0.35 bw + 0.5 bw = 0.85 bw at the end.
        const GraphicsPoint m1 = horizontal ? GraphicsPoint { w / 2, 1.85 * bh } : GraphicsPoint { 1.85 * bw, h / 2 };
        const GraphicsPoint m0 = horizontal ? GraphicsPoint { w / 2, 0.85 * bh } : GraphicsPoint { 0.85 * bw, h / 2 };
        // Only the primary view's first band reports, so six bands give one report.
        addMaskMotion(*this, *band, "position", exit ? g1 : g0, exit ? g0 : g1, primary && i == 0);
        addMaskMotion(*this, *bandMask, "position", exit ? m0 : m1, exit ? m1 : m0, false);
        mask->addSublayer(band);
    }
    masks().install(view, mask);
}

// ---- Checkerboard ----

std::vector<std::pair<uint32_t, const char*>> CheckerboardAnimation::optionsArray()
{
    return { { 1, "!Across!" }, { 2, "!Down!" } };
}

// For a view 400 by 240 the cells are 50 by 30, the soft edge 8 (7.5 rounded), the period 150, the
// gradients per row 574 / 150 = 3.83 and the rows 269 / 30 = 8.97. The counts keep their
// fractions, and a loop bounded by one runs once more for the part: here four periods.
void CheckerboardAnimation::sizesForView(UIView& view)
{
    const GraphicsRect bounds = view.bounds();
    const float w = float(MaskedSide(bounds.width)), h = float(MaskedSide(bounds.height));
    // A cell of at least a point keeps every count below finite for a line.
    m_cellHeight = std::max(1.0f, std::round(h / 8));
    m_cellWidth = std::max(1.0f, std::round(w / 8));
    m_gradientShadeWidth = std::round(m_cellWidth * 15 / 100);
    m_gradientPeriod = 3 * m_cellWidth;
    // The extra half cell covers the odd rows, which start half a cell further left.
    m_gradientsPerRow = (w + m_cellWidth / 2 + m_gradientPeriod - 1) / m_gradientPeriod;
    m_columns = 3 * m_gradientsPerRow;
    m_rows = (h + m_cellHeight - 1) / m_cellHeight;
    m_gradientRowWidth = m_gradientsPerRow * m_gradientPeriod;
}

void CheckerboardAnimation::buildSharedData()
{
    // These five values fix the whole grid; the period, columns and row width follow from them. A
    // changed grid gets a new path object, so layers already given the old one are not altered.
    const float grid[5] = { m_cellWidth, m_cellHeight, m_gradientShadeWidth, m_gradientsPerRow, m_rows };
    if (!m_gradientColors.empty() && std::equal(std::begin(grid), std::end(grid), std::begin(m_builtFor)))
        return;
    std::copy(std::begin(grid), std::end(grid), std::begin(m_builtFor));
    ++m_sharedDataBuilds;
    m_gradientColors.clear();
    m_gradientLocations.clear();
    float x = 0;
    auto stop = [&](const GraphicsColor& colour) {
        m_gradientColors.push_back(colour);
        m_gradientLocations.push_back(double(x / m_gradientRowWidth));
    };
    // With cells of 50 and an edge of 8 the stops fall at 0, 50, 58 and 108, and the next period
    // starts at 150. The rise from clear to white between 108 and 150 never passes over a cell.
    for (float g = 0; g < m_gradientsPerRow; ++g) {
        stop(kMaskWhite);
        x += m_cellWidth;
        stop(kMaskWhite);
        x += m_gradientShadeWidth;
        stop(kMaskClear);
        x += m_cellWidth;
        stop(kMaskClear);
        x += m_cellWidth - m_gradientShadeWidth;
    }
    Ref<GraphicsPath> path = GraphicsPath::Create();
    for (float q = 0; q < m_rows; q += 2)
        for (float g = 0; g < m_gradientsPerRow; ++g)
            path->AddRect(
                { double(g * m_gradientPeriod), double(q * m_cellHeight), double(m_cellWidth), double(m_cellHeight) });
    m_maskPath = RefPtr<GraphicsPath>(std::move(path));
}

Ref<CALayer> CheckerboardAnimation::subLayerForView(UIView& view, int oddRow, int columnPhase, bool reports)
{
    buildSharedData();
    const GraphicsRect bounds = view.bounds();
    const double cw = m_cellWidth, ch = m_cellHeight, sw = m_gradientShadeWidth;
    const int r = oddRow ? 1 : 0, c = std::clamp(columnPhase, 0, 2);

    Ref<CAGradientLayer> sweep = CAGradientLayer::Create();
    sweep->setFrame({ 0, 0, double(m_columns) * cw, double(m_rows) * ch });
    sweep->setColors(m_gradientColors);
    sweep->setLocations(m_gradientLocations);
    sweep->setStartPoint({ 0, 0 });
    sweep->setEndPoint({ 1, 0 });
    GraphicsPoint p = sweep->position();
    // At p a cell sees the sweep from cw + sw to 2 cw + sw, all clear; once the sweep has moved
    // right by cw + sw it sees 0 to cw, all white. With 50 and 8 that is 58 to 108, then 0 to 50.
    p.x += -cw - sw + c * cw - r * cw / 2;
    sweep->setPosition(p);

    // The cells show the view through the sweep: white where they are
    // filled, so the group's alpha masks the whole view.
    Ref<CALayer> content = CALayer::Create();
    content->setFrame({ 0, 0, bounds.width, bounds.height });
    content->setBackgroundColor(kMaskWhite);
    content->setMask(sweep.get());

    const bool exit = effectiveOptions() & kOptionExit;
    const GraphicsPoint moved { p.x + cw + sw, p.y };
    addMaskMotion(*this, *sweep, "position", exit ? moved : p, exit ? p : moved, reports, true);

    Ref<CAShapeLayer> cells = CAShapeLayer::Create();
    cells->setPosition({ c * cw - r * cw / 2, r * ch });
    cells->setPath(m_maskPath);

    Ref<CALayer> group = CALayer::Create();
    group->setFrame({ 0, 0, bounds.width, bounds.height });
    group->setMask(cells.get());
    group->addSublayer(content);
    return group;
}

void CheckerboardAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    sizesForView(view);
    Ref<CALayer> mask = CALayer::Create();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            mask->addSublayer(subLayerForView(view, r, c, primary && r == 0 && c == 0));
    masks().install(view, mask);
}

} // namespace kelmo
