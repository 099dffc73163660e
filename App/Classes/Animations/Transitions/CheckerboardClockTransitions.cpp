/*
 * Implements two transitions that draw with pieces of their own. The checkerboard lays two
 * single-sided image views per cell, gives each line its own delay, and ends the run when the
 * front faces' stops add up to the number of cells. The clock animates the path of a mask on the
 * incoming view and turns a feathered edge in step with it; that turn alone reports the end. In
 * both, stop goes on only after a start and with beginStop's consent, and clears the pieces before
 * calling the base class.
 */
#include "App/Classes/Animations/Transitions/CheckerboardClockTransitions.h"

#include "App/Classes/Animations/Builds/MaskBuildSupport.h"

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/Jub/GeometryUtilities.h"
#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Animations/Jub/RuntimeHelpers.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

void registerCheckerboardClockTransitions()
{
    BuiltinTransition::registerTransitionClass<CheckerboardTransition>("CheckerboardTransition");
    BuiltinTransition::registerTransitionClass<ClockTransition>("ClockTransition");
}

// ---- Checkerboard ----

TransitionOptionsMenu CheckerboardTransition::optionsArray()
{
    return { { 1, "!From Left!" }, { 2, "!From Top!" } };
}

// The shorter side is split into 5 cells, rounded up to whole points, and the longer side gets as
// many cells of about that size as cover it. For 1024 by 768 the cell height is 772 / 5 = 154, the
// columns are 1177 / 154 = 7, and the cell width is 1030 / 7 = 147, each cut to a whole number.
CheckerboardTransition::Grid CheckerboardTransition::grid(double w, double h)
{
    // Under 5 points a side the cells would be 0 points (a division by 0
    // further on): no grid.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 5 || h < 5)
        return {};
    auto whole = [](double v) { return uint32_t(v); };
    Grid g;
    if (h < w) {
        g.numRows = 5;
        g.cellHeight = whole((h + 4) / 5);
        g.numColumns = std::max(1u, whole((w + g.cellHeight - 1) / g.cellHeight));
        g.cellWidth = whole((w + g.numColumns - 1) / g.numColumns);
    } else {
        g.numColumns = 5;
        g.cellWidth = whole((w + 4) / 5);
        g.numRows = std::max(1u, whole((h + g.cellWidth - 1) / g.cellWidth));
        g.cellHeight = whole((h + g.numRows - 1) / g.numRows);
    }
    // Multiplied in 64 bits so the product cannot wrap round and slip under the limit. A parent of
    // 5 by 10000 gives 5 columns of 1 point and 10000 rows; 50000 cells are too many, so it gets
    // no grid.
    if (uint64_t(g.numColumns) * g.numRows > kMaxCells)
        return {};
    return g;
}

void CheckerboardTransition::start()
{
    Ref<CheckerboardTransition> protect(*this);
    BuiltinTransition::start();
    const bool horizontal = effectiveOptions() & kOptionFromLeft;
    // The cells take the place of the slide views the base class works with, so those leave the
    // parent first.
    if (m_firstView)
        m_firstView->removeFromSuperview();
    if (m_secondView)
        m_secondView->removeFromSuperview();
    m_views.clear();
    m_delays.clear();
    // The count is compared for equality with the number of cells, so a remainder from an earlier
    // start would upset the end of this run.
    m_donePieces = 0;
    if (!m_parentView)
        return;
    m_parentView->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    const GraphicsRect bounds = m_parentView->bounds();
    const Grid g = boundsUsable() ? grid(bounds.width, bounds.height) : Grid {};
    m_numColumns = g.numColumns;
    m_numRows = g.numRows;
    if (!g.numColumns || !g.numRows) {
        // No cell to turn: the run has nothing to show and ends at once.
        finishRun(true);
        return;
    }
    const double w = bounds.width, h = bounds.height;
    // A line is a row when turning from the left and a column otherwise; n is the number of cells
    // along it.
    const uint32_t lines = horizontal ? m_numRows : m_numColumns;
    const uint32_t n = horizontal ? m_numColumns : m_numRows;
    m_cellDuration = 2 * duration() / float(n);
    auto boundsOf = [](UIImage* image) {
        const GraphicsSize size = image ? image->GetSize() : GraphicsSize {};
        return GraphicsRect { 0, 0, size.width, size.height };
    };
    const GraphicsRect firstBounds = boundsOf(m_firstImage.get()), secondBounds = boundsOf(m_secondImage.get());
    // One line, picked at random, starts at 0, so something moves from the first moment.
    const int leading = RandomValue<int>(0, int(lines) - 1);
    for (uint32_t o = 0; o < lines; ++o) {
        // With the cell duration 2T / n this is T / 2 whatever n is. For T = 2 s a line takes 1 s
        // from its first cell's start to its last, and begins between 0 and 0.5 s.
        const float span = float(n) * m_cellDuration / 4;
        const float start = int(o) == leading ? 0 : RandomValue<float>(0, (duration() - span) / 2);
        const float end = start + span;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t c = horizontal ? i : o, r = horizontal ? o : i;
            const double x = double(c) * g.cellWidth, y = double(r) * g.cellHeight;
            // Cells are rounded up, so the last column and row take only what is left: at 1024 by
            // 768 the last column is 1024 - 6 * 147 = 142 wide and the last row 768 - 4 * 154 =
            // 152 high.
            const GraphicsRect cell { x, y, c + 1 == m_numColumns ? w - x : double(g.cellWidth),
                r + 1 == m_numRows ? h - y : double(g.cellHeight) };
            // A line of one cell starts it at the line's start.
            const float delay = n > 1 ? start + (end - start) * float(i) / float(n - 1) : start;
            // Both faces get the same rect and delay, so they turn together as one card.
            animateCellSide(false, cell, m_firstImage.get(), firstBounds, delay, horizontal);
            animateCellSide(true, cell, m_secondImage.get(), secondBounds, delay, horizontal);
        }
    }
}

void CheckerboardTransition::animateCellSide(
    bool back, GraphicsRect cellRect, UIImage* image, GraphicsRect imageBounds, float delay, bool horizontal)
{
    // The back face begins half a turn round, facing away.
    const double angle = back ? 3.1415927f : 0;
    RefPtr<UIImage> cellImage;
    // Without a picture the face is still made, only empty, so the count of front faces stays
    // equal to the number of cells.
    if (image) {
        const GraphicsRect b = m_parentView->bounds();
        // Carries the cell from the parent's points to the picture's own size: with a picture
        // twice as large as the parent, a cell at x 147 and 147 wide takes the strip from 294 to
        // 588.
        const CGRect part = MapRect(CGRectMake(cellRect.x, cellRect.y, cellRect.width, cellRect.height),
            CGRectMake(b.x, b.y, b.width, b.height),
            CGRectMake(imageBounds.x, imageBounds.y, imageBounds.width, imageBounds.height));
        cellImage = imageInRect(*image, part);
    }
    Ref<UIImageView> view = UIImageView::Create(cellRect, cellImage);
    m_parentView->addSubview(*view);
    // A face shows only while it looks at the viewer, so front and back change over at the quarter
    // turn without any change of order or alpha.
    view->layer().setDoubleSided(false);
    m_views.push_back(view);
    m_delays.push_back(delay);
    const Matrix3D turned = Matrix3D(view->layer().transform());
    view->layer().setTransform(horizontal ? turned.rotate(angle, 0, 1, 0) : turned.rotate(angle, -1, 0, 0));
    Ref<UIView> shadow = UIView::Create(view->bounds());
    shadow->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    shadow->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    view->addSubview(*shadow);
    animateView(*view, *shadow, delay, back);
}

void CheckerboardTransition::animateView(UIView& view, UIView& shadow, float delay, bool back)
{
    const bool horizontal = effectiveOptions() & kOptionFromLeft;
    // Set outside the block, this is the value the fade starts from. The front darkens from 0 to
    // 0.9 as it turns away, and the back clears from 0.9 to 0 as it comes round.
    shadow.setAlpha(back ? 0.9 : 0);
    // The front face's block holds this transition as its context, so a
    // did-stop that comes after a release finds it alive.
    UIView::beginAnimations({}, back ? nullptr : RefPtr<Object>(static_cast<BuiltinTransition*>(this)));
    UIView::setAnimationDuration(m_cellDuration);
    UIView::setAnimationDelay(delay);
    // Only front faces report, so m_donePieces counts cells and not views.
    if (!back)
        UIView::setAnimationDelegate(this);
    shadow.setAlpha(back ? 0 : 0.9);
    // Not quite pi, so the turn goes the same way round for both faces.
    const double turn = 3.1415927f - 0.000001;
    // The turn is added to the transform the face already has: the front goes from 0 to almost pi
    // and ends hidden, the back from pi to almost 2 pi and ends facing the viewer.
    const Matrix3D m(view.layer().transform());
    view.layer().setTransform(horizontal ? m.rotate(turn, 0, 1, 0) : m.rotate(turn, -1, 0, 0));
    UIView::commitAnimations();
}

void CheckerboardTransition::animationDidStop(const std::string&, bool finished, Object*)
{
    // Taking the animations off in stop can bring did-stop calls here; they must not count toward
    // a normal end.
    if (!running() || stopping())
        return;
    Ref<CheckerboardTransition> protect(*this);
    ++m_donePieces;
    // The run's finished flag is that of the last front face to report; those of the others are
    // not kept.
    if (uint64_t(m_donePieces) == uint64_t(m_numColumns) * m_numRows)
        finishRun(finished);
}

void CheckerboardTransition::stop()
{
    if (!started() || !beginStop())
        return;
    Ref<CheckerboardTransition> protect(*this);
    for (const Ref<UIImageView>& view : m_views) {
        view->layer().removeAllAnimations();
        for (UIView* sub : view->subviews())
            sub->layer().removeAllAnimations();
        view->removeFromSuperview();
    }
    m_views.clear();
    BuiltinTransition::stop();
}

// ---- Clock ----

std::vector<RefPtr<GraphicsPath>> ClockTransition::sweepPaths(GraphicsPoint centre, double r)
{
    return sectorPaths(centre, r, 0, 0, 6.2831855f);
}

RefPtr<GraphicsImage> ClockTransition::edgeImage(double w, double h)
{
    // The wheel build's fan: ten wedges from -1.8 pi / 20, pi / 100 each.
    const float c0 = 0.15707964f;
    // The fan runs from about -0.283 to 0.031 radians, so it trails the sweep's leading edge and
    // reaches slightly past it. Each side is at least 1 pixel, so empty bounds still ask for a
    // real bitmap.
    RefPtr<UIImage> fan
        = fanImage({ std::max(w, 1.0), std::max(h, 1.0) }, double(-1.8f * c0), double(2 * c0 / 10), kMaxEdgeSide);
    if (!fan)
        return nullptr;
    return fan->CopyCGImage();
}

void ClockTransition::start()
{
    Ref<ClockTransition> protect(*this);
    BuiltinTransition::start();
    // Without both views and usable bounds there is nothing to mask, so a placeholder animation is
    // added in place of the sweep.
    if (!m_firstView || !m_secondView || !boundsUsable()) {
        addPlaceholderAnimation();
        return;
    }
    const GraphicsRect b = m_firstView->bounds();
    // The whole longer side as radius reaches past the corners: at 1024 by 768 they lie 640 from
    // the centre, well inside 1024 even where the straight segments cut the circle short.
    const double r = float(std::max(b.width, b.height));
    const GraphicsPoint centre { b.x + b.width / 2, b.y + b.height / 2 };
    const std::vector<RefPtr<GraphicsPath>> paths = sweepPaths(centre, r);
    m_maskShape = CAShapeLayer::Create();
    m_maskShape->setFrame(b);
    // The layer's own path is the full sector, so the incoming slide stays wholly uncovered once
    // the animation no longer applies.
    m_maskShape->setPath(paths.back());
    Ref<CAKeyframeAnimation> sweep = CAKeyframeAnimation::animationWithKeyPath("path");
    std::vector<CAValue> values;
    for (const RefPtr<GraphicsPath>& path : paths)
        values.push_back(CAValue(path));
    // Ten evenly spaced values make nine steps, so with a duration of 0.9 s the path at index 3, a
    // sector of 120 degrees, is reached at 0.3 s. The paths have equal numbers of segments, which
    // lets each blend into the next.
    sweep->setValues(std::move(values));
    sweep->setDuration(duration());
    sweep->setBeginTime(CACurrentMediaTime());
    addToLayer(*sweep, *m_maskShape);

    m_sweepLayer = CALayer::Create();
    // A square of twice the radius placed on the centre, so the rotation goes round the same point
    // as the sector.
    m_sweepLayer->setBounds({ 0, 0, 2 * r, 2 * r });
    m_sweepLayer->setPosition(centre);
    m_sweepLayer->setContents(edgeImage(b.width, b.height));

    // A mask works by alpha, so the incoming slide shows wherever the sector or the feathered edge
    // is opaque; the container joins the two into one mask.
    Ref<CALayer> container = CALayer::Create();
    container->addSublayer(*m_maskShape);
    container->addSublayer(*m_sweepLayer);
    m_secondView->layer().setMask(RefPtr<CALayer>(container));

    Ref<CABasicAnimation> turn = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    turn->setFromValue(0.0);
    turn->setToValue(double(6.2831855f));
    // Only the turn has a delegate; the sweep stays silent, so the two animations do not both
    // report the end.
    turn->setDelegate(RefPtr<CAAnimationDelegate>(this));
    turn->setRepeatCount(repeatCount());
    turn->setDuration(duration());
    // Begun now and given the same duration as the sweep, so the edge keeps to the rim of the
    // sector.
    turn->setBeginTime(CACurrentMediaTime());
    addToLayer(*turn, *m_sweepLayer);
}

void ClockTransition::stop()
{
    if (!started() || !beginStop())
        return;
    // The turn retains this transition as its delegate, and removing it may drop the last other
    // reference; this one lasts until the base stop has returned.
    Ref<ClockTransition> protect(*this);
    if (m_sweepLayer)
        m_sweepLayer->removeAllAnimations();
    if (m_maskShape)
        m_maskShape->removeAllAnimations();
    // With the mask left on, the incoming view would stay cut to whatever the mask shows.
    if (m_secondView)
        m_secondView->layer().setMask(nullptr);
    m_sweepLayer = nullptr;
    m_maskShape = nullptr;
    BuiltinTransition::stop();
}

} // namespace kelmo
