// Finger input of the grid: taps select, a drag from a selection corner
// extends it, a long press selects a range or starts resizing a row or
// column on a header separator, double and triple taps edit, and drags
// near an edge scroll the sheet on a 0.1 s timer.

#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "App/Classes/iPhone/SharedHelpers.h"

#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UILabel.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr double kLongPressSeconds = 0.6;
constexpr double kAutoScrollSeconds = 0.1;
constexpr double kHandleReach = 20;
constexpr double kArrowTravel = 80;
constexpr double kArrowStart = 5;
constexpr double kMinimumSizeTextUnits = 10;
constexpr double kArrowSide = 15;

// The order matters. It indexes the point table in ArrowImage and the m_arrows slots, and each
// opposite pair is adjacent, so animateSizingImages reaches both arrows of a pair as first and
// first + 1.
enum ArrowIndex { kLeftArrow = 0, kRightArrow = 1, kUpArrow = 2, kDownArrow = 3 };

// The four resize arrows, drawn once: a dark triangle pointing its way.
Ref<UIImage> ArrowImage(int index)
{
    static RefPtr<UIImage> images[4];
    if (images[index])
        return Ref<UIImage>(*images[index]);
    const int side = int(kArrowSide);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(side, side);
    context->Clear({ 0, 0, 0, 0 });
    const double s = kArrowSide, m = s / 2;
    // Rows follow ArrowIndex, and the first point of each row is the tip. With a side of 15 the
    // left arrow runs from (0, 7.5) to (15, 0) and (15, 15).
    const GraphicsPoint points[4][3] = {
        { { 0, m }, { s, 0 }, { s, s } },
        { { s, m }, { 0, 0 }, { 0, s } },
        { { m, 0 }, { 0, s }, { s, s } },
        { { m, s }, { 0, 0 }, { s, 0 } },
    };
    context->BeginPath();
    context->MoveTo(points[index][0].x, points[index][0].y);
    context->LineTo(points[index][1].x, points[index][1].y);
    context->LineTo(points[index][2].x, points[index][2].y);
    context->ClosePath();
    context->SetFillColor({ 0.2, 0.2, 0.2, 1 });
    context->FillPath();
    Ref<UIImage> image = UIImage::Create(Ref<GraphicsImage>(*context->CreateSharedImage()));
    images[index] = image;
    return image;
}

// The corners may come in any order, so a drag up or to the left works like one down or to the
// right: (50, 10) and (20, 40) give x 20, y 10, width 30, height 30. Two equal points give an
// empty rectangle at that point, which the formula press uses to find a single cell.
GraphicsRect RectBetween(GraphicsPoint a, GraphicsPoint b)
{
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return { x, y, std::fabs(a.x - b.x), std::fabs(a.y - b.y) };
}

} // namespace

// Touches are kept in content units, which include the scroll offset, so a stored point still
// names the same cell after the sheet scrolls. Callers subtract GetContentOffset() when they need
// a place in the visible area.
GraphicsPoint GridView::touchPointInContent(const UITouch& touch) const
{
    if (m_scrollView)
        return touch.locationInView(m_scrollView);
    const GraphicsPoint local = touch.locationInView(this);
    const GraphicsPoint o = GetContentOffset();
    return { local.x + o.x, local.y + o.y };
}

std::optional<GraphicsPoint> GridView::pointInFloatingItems(GraphicsPoint point) const
{
    // A point over either header belongs to no floating item. Because the test is a negated "both
    // at least", a NaN coordinate is turned away as well.
    if (!(point.x >= getHeaderColumnWidth() && point.y >= getHeaderRowHeight()))
        return std::nullopt;
    // The inverse of drawFloatingItems' placement, in content units.
    const GraphicsPoint o = GetContentOffset();
    const Panes p = panes(o);
    const GraphicsPoint at { point.x + o.x, point.y + o.y };
    // The flags double as indices into the shift table, 0 for a frozen pane and 1 for a scrolling
    // one. With frozen rows but no frozen columns, a point above frozenBottom uses shift[0][1].
    const bool scrollingCols = !(p.frozenCols > 0 && at.x < p.frozenRight);
    const bool scrollingRows = !(p.frozenRows > 0 && at.y < p.frozenBottom);
    const GraphicsPoint shift = p.shift[scrollingRows][scrollingCols];
    return GraphicsPoint { at.x - shift.x, at.y - shift.y };
}

// The inherited test decides whether the touch is inside at all and finds the grid's plain
// subviews. Frames are then tested a second time with the point moved into the items' units,
// because they are drawn shifted by pane and scroll offset.
UIView* GridView::hitTest(GraphicsPoint point, UIEvent* event)
{
    UIView* hit = FloatingItemContainerView::hitTest(point, event);
    if (!hit)
        return nullptr;
    // Our own subviews that are not frames (the resize arrows, editors)
    // lie in the visible area's units: they answer as they are.
    auto isFrame = [this](const UIView* view) {
        auto* frame = dynamic_cast<const BaseOfficeDocumentFrameView*>(view);
        return frame && frame->parentFrame() == this;
    };
    // Climbs from the deepest view hit to the direct child of the grid that holds it, since only
    // that child tells whether the touch landed in a frame or in a plain subview.
    const UIView* child = hit;
    while (child && child != this && child->superview() != this)
        child = child->superview();
    if (child && child != this && !isFrame(child))
        return hit;
    const std::optional<GraphicsPoint> inItems = pointInFloatingItems(point);
    if (!inItems)
        return this;
    // The frames are gathered with references of their own, so they stay alive while their hitTest
    // calls run.
    std::vector<Ref<UIView>> views;
    for (UIView* view : subviews()) {
        if (isFrame(view))
            views.push_back(Ref<UIView>(*view));
    }
    // Later subviews lie on top, so the list is walked from its end. The index is tested before it
    // is decremented, which lets the unsigned loop stop after element 0.
    for (size_t i = views.size(); i-- > 0;) {
        // A transform with no inverse, such as a scale of zero, gives no way to map the point into
        // the frame, so that frame cannot be hit.
        const GraphicsTransform toSuper = views[i]->transformToSuperlayer();
        if (!toSuper.IsInvertible())
            continue;
        if (UIView* found = views[i]->hitTest(toSuper.Inverted().Apply(*inItems), event))
            return found;
    }
    // The frame found by the inherited test is not returned here, since it was found with the
    // unshifted point. What no frame claims belongs to the cells.
    return this;
}

void GridView::setScrollingEnabled(bool on)
{
    if (m_scrollView)
        m_scrollView->setScrollEnabled(on);
}

bool GridView::scrollTimerRunning() const
{
    return m_scrollTimer && m_scrollTimer->IsValid();
}

bool GridView::rangeTimerRunning() const
{
    return m_rangeTimer && m_rangeTimer->IsValid();
}

void GridView::scheduleRangeTimer()
{
    // Restarting drops the earlier timer, so at most one long press is pending at a time.
    stopRangeTimer();
    GridView* self = this;
    m_rangeTimer = UIApplication::runLoop().ScheduleTimer(kLongPressSeconds, false, [self](Timer&) {
        // The callback captures a plain pointer, which keeps nothing alive. This reference holds
        // the view until the work below is finished, even if selecting a region leads to its
        // release.
        Ref<GridView> protect(*self);
        self->m_rangeTimer = nullptr;
        self->rangeTimerFired();
    });
}

void GridView::stopRangeTimer()
{
    if (m_rangeTimer)
        m_rangeTimer->Invalidate();
    m_rangeTimer = nullptr;
}

void GridView::startScrollTimer()
{
    // This timer repeats until stopScrollTimer, so each way a touch can finish must go through
    // endTouch.
    stopScrollTimer();
    GridView* self = this;
    m_scrollTimer = UIApplication::runLoop().ScheduleTimer(kAutoScrollSeconds, true, [self](Timer&) {
        Ref<GridView> protect(*self);
        self->checkForAutoScroll();
    });
}

void GridView::stopScrollTimer()
{
    if (m_scrollTimer)
        m_scrollTimer->Invalidate();
    m_scrollTimer = nullptr;
}

bool GridView::point(GraphicsPoint viewPoint, const Region& region) const
{
    // The rectangle is in visible-area units, so the point must be too. The right and bottom edges
    // are excluded: a point on the line between two neighbouring regions belongs to one of them
    // only.
    const GraphicsRect r = rectFromRegion(region);
    return viewPoint.x >= r.MinX() && viewPoint.x < r.MaxX() && viewPoint.y >= r.MinY() && viewPoint.y < r.MaxY();
}

void GridView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    hideMenu();
    m_justFinishedZooming = false;
    if (touches.size() == 1 && touches.front()) {
        const UITouch& touch = *touches.front();
        const GraphicsPoint p = touchPointInContent(touch);
        m_lastPointTouched = p;
        const GraphicsPoint o = GetContentOffset();
        // p is in content units and v in the units of rectFromRegion; the distances to the
        // selection's edges and corners below need v.
        const GraphicsPoint v { p.x - o.x, p.y - o.y };
        bool startTimer = false;
        const int taps = touch.tapCount();
        if (taps == 1) {
            // The anchor of the last tap is saved before a branch can overwrite it, because a long
            // press selects from there to the new point.
            const GraphicsPoint prev = m_lastPoint;
            const GraphicsRect r = rectFromRegion(m_selectedRegion);
            bool dragging = false;
            if (m_autofilling) {
                m_lastPoint = p;
                // Picks the edge nearest to the press: 1 left, 2 top, 3 right, 4 bottom. A tie
                // goes to the edge tested later. With distances of 100 left, 60 top, 4 right and 4
                // bottom the direction ends as 4.
                const double dL = std::trunc(std::fabs(v.x - r.MinX())), dR = std::trunc(std::fabs(v.x - r.MaxX()));
                const double dT = std::trunc(std::fabs(v.y - r.MinY())), dB = std::trunc(std::fabs(v.y - r.MaxY()));
                double nearest = dL;
                m_autofillDirection = 1;
                if (dT <= nearest)
                    nearest = dT, m_autofillDirection = 2;
                if (dR <= nearest)
                    nearest = dR, m_autofillDirection = 3;
                if (dB <= nearest)
                    nearest = dB, m_autofillDirection = 4;
                // A press 20 or more from the nearest edge leaves autofill mode and carries on
                // below as an ordinary press that may become a long press.
                if (nearest < kHandleReach) {
                    dragging = true;
                } else {
                    TurnOnAutofill(false);
                    redraw();
                }
            } else if (m_viewController && m_viewController->updatingFormula() && !headerColumnClicked(p)
                && !headerRowClicked(p)) {
                // While a formula is typed a press on a cell is its
                // reference at once, and a drag from it grows the range.
                m_lastPoint = p;
                m_formulaDrag = true;
                dragging = true;
                Region cell = regionFromRect(RectBetween(p, p));
                selectRegion(cell);
            } else {
                const double toTopLeft = std::hypot(v.x - r.MinX(), v.y - r.MinY());
                const double toBottomRight = std::hypot(v.x - r.MaxX(), v.y - r.MaxY());
                // MaxX and MaxY lie just past the last cell, so the anchor steps back by 1 to stay
                // inside it: a right edge at 180 gives 179 plus the offset. In a small selection
                // both corners can be in reach; the nearer one is dragged, and on a tie the
                // bottom-right one.
                if (toTopLeft < kHandleReach || toBottomRight < kHandleReach) {
                    dragging = true;
                    // The anchor is the opposite corner.
                    if (toTopLeft < toBottomRight)
                        m_lastPoint = { r.MaxX() - 1 + o.x, r.MaxY() - 1 + o.y };
                    else
                        m_lastPoint = { r.MinX() + o.x, r.MinY() + o.y };
                }
            }
            // Scrolling is switched off so that the finger's movement extends the selection
            // instead of moving the sheet. Near an edge the timer does the scrolling.
            if (dragging) {
                m_selectionDragging = true;
                setScrollingEnabled(false);
                startTimer = true;
            } else {
                // Prepares what a long press will select: the span from the previous anchor to
                // this point. From row 3, column 2 to row 7, column 4 that is 5 rows by 3 columns.
                // It covers whole rows or columns only when both points lie in the same header,
                // and the unused extent is then 0.
                const GraphicsRect between = RectBetween(prev, p);
                const int32_t top = rowFromY(between.MinY()), bottom = rowFromY(between.MaxY());
                const int32_t left = colFromX(between.MinX()), right = colFromX(between.MaxX());
                const int32_t rows = bottom - top + 1, cols = right - left + 1;
                if (headerColumnClicked(prev) && headerColumnClicked(p))
                    m_newRegion = RegionMake(top, 0, rows, 0, true, false);
                else if (headerRowClicked(prev) && headerRowClicked(p))
                    m_newRegion = RegionMake(0, left, 0, cols, false, true);
                else
                    m_newRegion = RegionMake(top, left, rows, cols, false, false);
                m_touchDownPoint = p;
                // Stays false until the long press fires, which is how touchesEnded tells a tap
                // from a long press.
                m_selectionActive = false;
                scheduleRangeTimer();
            }
        } else if (taps == 2) {
            // m_lastPoint is left alone, so a drag that follows a double tap grows the selection
            // from the anchor already set.
            m_selectionDragging = true;
            m_selectionActive = true;
            setScrollingEnabled(false);
            startTimer = true;
        }
        if (startTimer)
            startScrollTimer();
    }
    FloatingItemContainerView::touchesBegan(touches, event);
}

void GridView::rangeTimerFired()
{
    bool rowSeparator = false;
    int32_t index = -1;
    if (overColumnSeparatorOrRowSeparator(m_touchDownPoint, rowSeparator, index)) {
        // Of these two fields at most one differs from -1, and that one puts touchesMoved into
        // resize mode. Both at -1 means that no resize is going on.
        m_heightChangeRow = rowSeparator ? index : -1;
        m_widthChangeCol = rowSeparator ? -1 : index;
        setScrollingEnabled(false);
        animateSizingImages();
    } else {
        const GraphicsPoint o = GetContentOffset();
        // A long press inside the current selection keeps it, so the menu shown when the finger
        // lifts acts on the whole range and not on a new one.
        if (!point({ m_touchDownPoint.x - o.x, m_touchDownPoint.y - o.y }, m_selectedRegion))
            selectRegion(m_newRegion);
        m_selectionActive = true;
    }
    redraw();
}

bool GridView::overColumnSeparatorOrRowSeparator(GraphicsPoint p, bool& rowSeparator, int32_t& index) const
{
    // On success index is the row or column after the separator, so the one to resize is index -
    // 1. The press is moved on by half the next row's size to find the closest boundary. With rows
    // 20 high and row 5 starting at 125, presses at 118 and 130 both give 5. Index 0 is refused
    // because nothing lies before it.
    Worksheet* sheet = worksheet();
    const double u = PixelsPerTextUnit();
    if (headerColumnClicked(p) && !m_selectedRegion.rowSelected) {
        const int32_t r = rowFromY(p.y);
        const double d = sheet ? sheet->GetRowHeight(std::min(r + 1, kMaxRows - 1)) * u : 20;
        const int32_t e = rowFromY(p.y + d / 2);
        if (e > 0 && std::fabs(p.y - YFromRow(e)) < d) {
            rowSeparator = true;
            index = e;
            return true;
        }
        return false;
    }
    if (headerRowClicked(p) && !m_selectedRegion.colSelected) {
        const int32_t c = colFromX(p.x);
        const double d = sheet ? sheet->GetColWidth(std::min(c + 1, kMaxColumns - 1)) * u : 84;
        const int32_t e = colFromX(p.x + d / 2);
        if (e > 0 && std::fabs(p.x - XFromCol(e)) < d) {
            rowSeparator = false;
            index = e;
            return true;
        }
    }
    return false;
}

void GridView::animateSizingImages()
{
    const GraphicsPoint o = GetContentOffset();
    int first = -1;
    GraphicsPoint from[2], to[2];
    if (m_widthChangeCol != -1) {
        const double x = XFromCol(m_widthChangeCol) - o.x, h = getHeaderRowHeight() / 2;
        first = kLeftArrow;
        from[0] = { x - kArrowStart, h }, from[1] = { x + kArrowStart, h };
        to[0] = { x - kArrowTravel, h }, to[1] = { x + kArrowTravel, h };
    } else if (m_heightChangeRow != -1) {
        const double y = YFromRow(m_heightChangeRow) - o.y, w = getHeaderColumnWidth() / 2;
        first = kUpArrow;
        from[0] = { w, y - kArrowStart }, from[1] = { w, y + kArrowStart };
        to[0] = { w, y - kArrowTravel }, to[1] = { w, y + kArrowTravel };
    }
    if (first < 0)
        return;
    // The arrows are placed beside the separator first, and only the later change of centre is
    // animated. For a column edge at x 200 they start at 195 and 205 and slide to 120 and 280.
    // m_arrows keeps them so that endResize can remove them.
    for (int i = 0; i < 2; ++i) {
        Ref<UIImage> image = ArrowImage(first + i);
        Ref<UIImageView> arrow = UIImageView::viewWithImage(*image);
        arrow->setCenter(from[i]);
        addSubview(*arrow);
        m_arrows[size_t(first + i)] = arrow;
    }
    UIView::beginAnimations();
    UIView::setAnimationDuration(0.25);
    for (int i = 0; i < 2; ++i)
        m_arrows[size_t(first + i)]->setCenter(to[i]);
    UIView::commitAnimations();
}

void GridView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    if (touches.empty() || !touches.front())
        return;
    const GraphicsPoint p = touchPointInContent(*touches.front());
    if (m_heightChangeRow == -1 && m_widthChangeCol == -1) {
        // Remembered even when nothing is dragged, because the scroll timer goes on from this
        // point while the finger rests.
        m_lastPointTouched = p;
        if (m_selectionDragging)
            handleTouchMoved(m_lastPointTouched, false);
        FloatingItemContainerView::touchesMoved(touches, event);
        return;
    }
    m_touchDownPoint = p;
    const double u = PixelsPerTextUnit();
    const GraphicsPoint o = GetContentOffset();
    // Sizes are whole text units, never below 10; the controller keeps
    // them within what a sheet holds.
    auto size = [&](double extent) {
        // Converts a distance on screen to text units. At 1.5 pixels per unit, 30 gives 20, while
        // 6 gives 4 and is raised to 10, as is a negative distance from a finger above the row.
        // The upper cap keeps the conversion to uint32_t in range.
        const double units = std::max(kMinimumSizeTextUnits, extent / u);
        return uint32_t(std::min(units, double(UINT32_MAX)));
    };
    if (m_heightChangeRow != -1 && m_gridController) {
        // The separator belongs to row k - 1, whose top does not depend on its own height.
        // Measuring from that top keeps the size in step with the finger across repeated moves.
        const int32_t k = m_heightChangeRow;
        m_gridController->setRowHeights(size(p.y - YFromRow(k - 1)), RegionMake(k - 1, 0, 1, 1, false, false));
        updateSubViewsFromObjectPositions();
        // Read again after the resize, so the arrows follow the separator where it really ended
        // up, not the finger, when the height was limited.
        const double y = YFromRow(k) - o.y, w = getHeaderColumnWidth() / 2;
        if (m_arrows[kUpArrow])
            m_arrows[kUpArrow]->setCenter({ w, y - kArrowTravel });
        if (m_arrows[kDownArrow])
            m_arrows[kDownArrow]->setCenter({ w, y + kArrowTravel });
    } else if (m_widthChangeCol != -1 && m_gridController) {
        const int32_t k = m_widthChangeCol;
        m_gridController->setColWidths(size(p.x - XFromCol(k - 1)), RegionMake(0, k - 1, 1, 1, false, false));
        updateSubViewsFromObjectPositions();
        const double x = XFromCol(k) - o.x, h = getHeaderRowHeight() / 2;
        if (m_arrows[kLeftArrow])
            m_arrows[kLeftArrow]->setCenter({ x - kArrowTravel, h });
        if (m_arrows[kRightArrow])
            m_arrows[kRightArrow]->setCenter({ x + kArrowTravel, h });
    }
    recalculateContentSize();
    redraw();
}

void GridView::handleTouchMoved(GraphicsPoint p, bool autoscrolled)
{
    if (m_autofilling) {
        handleTouchMovedForAutofill(p, autoscrolled);
        return;
    }
    // The region is rebuilt from the fixed anchor on each move, so it can shrink and cross over
    // the anchor as well as grow.
    const GraphicsRect between = RectBetween(m_lastPoint, p);
    Region region;
    const int32_t top = rowFromY(between.MinY()), bottom = rowFromY(between.MaxY());
    const int32_t left = colFromX(between.MinX()), right = colFromX(between.MaxX());
    // On a timer call an anchor in a header counts only if whole rows or columns are selected
    // already. Scrolling therefore cannot turn a range of cells into whole rows or columns.
    if (headerColumnClicked(m_lastPoint) && (!autoscrolled || m_selectedRegion.rowSelected))
        region = RegionMake(top, 0, bottom - top + 1, 0, true, false);
    else if (headerRowClicked(m_lastPoint) && (!autoscrolled || m_selectedRegion.colSelected))
        region = RegionMake(0, left, 0, right - left + 1, false, true);
    else
        region = regionFromRect(between);
    selectRegion(region);
    redraw();
}

void GridView::checkForAutoScroll()
{
    const GraphicsRect f = frame();
    // This is a reference on purpose. A resting finger sends no moves, yet the content under it
    // shifts with each step, so the stored point has to shift by the same amount or the selection
    // would stop growing.
    GraphicsPoint& l = m_lastPointTouched;
    // Down and right stop at the content's end.
    const double contentBottom = m_contentSize.height + getHeaderRowHeight();
    const double contentRight = m_contentSize.width + getHeaderColumnWidth();
    GraphicsPoint o = GetContentOffset();
    // Starts once the finger is less than 60 from the bottom edge. With height 500, offset 100 and
    // the finger at 550, 50 remain, so the offset becomes 110 and the point 560.
    if (o.y + f.height - l.y < 60 && o.y + f.height < contentBottom) {
        SetContentOffset({ o.x, o.y + 10 });
        l.y += 10;
        handleTouchMoved(l, true);
    }
    // The offset is read again before each direction, since the step before may have changed it.
    // Near a corner the sheet scrolls both ways in one tick.
    o = GetContentOffset();
    // Upwards the trigger is the header itself. While whole columns are selected the finger is
    // expected to be there, so nothing scrolls. The last step is shortened to land on 0: an offset
    // of 4 moves by 4.
    if (l.y - o.y < m_headerRowHeight && o.y > 0 && !m_selectedRegion.colSelected) {
        const double step = std::min(o.y, 10.0);
        SetContentOffset({ o.x, o.y - step });
        l.y -= step;
        handleTouchMoved(l, true);
    }
    o = GetContentOffset();
    if (o.x + f.width - l.x < 60 && o.x + f.width < contentRight) {
        SetContentOffset({ o.x + 10, o.y });
        l.x += 10;
        handleTouchMoved(l, true);
    }
    o = GetContentOffset();
    if (l.x - o.x < m_headerColumnWidth && o.x > 0 && !m_selectedRegion.rowSelected) {
        const double step = std::min(o.x, 10.0);
        SetContentOffset({ o.x - step, o.y });
        l.x -= step;
        handleTouchMoved(l, true);
    }
}

void GridView::endResize()
{
    // Without a resize there is nothing to undo, and scrolling is left for the caller to restore.
    if (m_heightChangeRow == -1 && m_widthChangeCol == -1)
        return;
    m_heightChangeRow = -1;
    m_widthChangeCol = -1;
    setScrollingEnabled(true);
    for (RefPtr<UIView>& arrow : m_arrows) {
        if (arrow)
            arrow->removeFromSuperview();
        arrow = nullptr;
    }
    redraw();
}

void GridView::endTouch()
{
    // Shared by lifted and cancelled touches. m_selectionDragging is left untouched, because
    // touchesEnded still has to read it before clearing it.
    stopRangeTimer();
    stopScrollTimer();
    m_touchDownPoint = {};
    if (m_autofilling) {
        TurnOnAutofill(false);
        redraw();
    }
    endResize();
}

void GridView::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    // Runs before the check for an empty set, so the timers stop even when no touch is passed.
    endTouch();
    if (touches.empty() || !touches.front())
        return;
    const UITouch& touch = *touches.front();
    WorkSheetViewController* screen = m_viewController;
    const bool updating = screen && screen->updatingFormula();
    const int taps = touch.tapCount();
    if (m_formulaDrag) {
        // The press and the drag wrote the reference already.
        m_formulaDrag = false;
        m_selectionDragging = false;
        setScrollingEnabled(true);
        redraw();
        return;
    }
    if (taps == 1) {
        // A long press has already made its selection: lifting the finger
        // keeps that range instead of selecting the one cell under it.
        if (!m_justFinishedZooming && !m_selectionDragging && !m_selectionActive) {
            const GraphicsPoint p = touchPointInContent(touch);
            m_lastPoint = p;
            if (headerColumnClicked(p))
                selectRow(rowFromY(p.y), 1);
            else if (headerRowClicked(p))
                selectColumn(colFromX(p.x), 1);
            else
                selectCellAtRow(rowFromY(p.y), colFromX(p.x));
            m_selectionDragging = false;
            setScrollingEnabled(true);
        }
        redraw();
        const bool viewOnly = screen && screen->viewOnly();
        if (!updating && !m_hardwareKeyboardNotUsed && !viewOnly)
            becomeFirstResponder();
        if (viewOnly && !IsIPadTarget() && screen)
            screen->hideKeyboard();
    } else if (taps == 2) {
        if (screen)
            screen->showKeyboard();
        // The second press turned this flag on; clearing it keeps the menu from opening over the
        // keyboard.
        m_selectionActive = false;
    } else if (taps == 3) {
        if (!m_readOnly && screen)
            screen->editFormula();
        m_selectionActive = false;
    }
    if (m_selectionActive && !updating)
        showMenu();
    m_selectionDragging = false;
    setScrollingEnabled(true);
    if (screen)
        screen->tapped();
}

void GridView::cancelDrag()
{
    endTouch();
    m_selectionDragging = false;
    setScrollingEnabled(true);
}

void GridView::touchesCancelled(const UITouchSet&, UIEvent*)
{
    hideMenu();
    // An interrupted drag ends as a lifted finger would, so no timer keeps
    // scrolling and scrolling comes back on.
    m_formulaDrag = false;
    cancelDrag();
}

} // namespace kelmo
