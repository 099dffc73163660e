/*
 * Scrolls by moving the origin of the view's own bounds, and zooms by scaling one subview that the
 * delegate names. Drags, pinches, the wheel and callers' requests are worked out as a target
 * offset or scale, mostly clamped, then applied through moveTo or applyZoom, which stay silent so
 * that each caller reports to the delegate in its own order. Animated changes and deceleration
 * share one timer slot, m_pending, so starting one ends whichever was waiting. A drag or pinch
 * stores its starting values when it begins, and each later step is computed from those.
 */
#include "Platform/UI/UIScrollView.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILimits.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

UIScrollView::UIScrollView(GraphicsRect frame)
    : UIView(frame),
      m_pan(UIPanGestureRecognizer::Create()),
      m_pinch(UIPinchGestureRecognizer::Create())
{
    // Content is usually larger than the view, and without clipping it would draw over the
    // neighbours.
    setClipsToBounds(true);
    m_pan->maximumNumberOfTouches = 1;
    // A plain pointer, because the view owns the recognisers and they own these actions: a counted
    // reference here would form a cycle and the view would never be freed.
    UIScrollView* self = this;
    m_pan->setAction([self](UIGestureRecognizer& r) { self->handlePan(static_cast<UIPanGestureRecognizer&>(r)); });
    m_pinch->setAction(
        [self](UIGestureRecognizer& r) { self->handlePinch(static_cast<UIPinchGestureRecognizer&>(r)); });
    addGestureRecognizer(m_pan);
    addGestureRecognizer(m_pinch);
}

Ref<UIScrollView> UIScrollView::Create(GraphicsRect frame)
{
    return adoptRef(new UIScrollView(frame));
}

UIScrollView::~UIScrollView()
{
    if (m_pending)
        m_pending->Invalidate();
    // The recognisers call back into this view: they must not outlive it
    // attached to it.
    m_pan->setAction(nullptr);
    m_pinch->setAction(nullptr);
}

// Does not clamp, and calls didScroll even when the offset is unchanged. A NaN or infinite
// coordinate is dropped, since it would become the bounds' origin and spoil each later sum.
void UIScrollView::setContentOffset(GraphicsPoint offset)
{
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    moveTo(offset);
    didScroll();
}

void UIScrollView::setContentOffset(GraphicsPoint offset, bool animated)
{
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    // The one-argument overload does the move and sends didScroll, so the timer below delays only
    // the end callback, not the movement.
    setContentOffset(clampedOffset(offset));
    if (!animated)
        return;
    if (m_pending)
        m_pending->Invalidate();
    // The timer holds the view by address: the view's destructor ends
    // it, so the view does not keep itself alive through it.
    UIScrollView* view = this;
    m_pending = UIApplication::runLoop().ScheduleTimer(kAnimationSeconds, false, [view](Timer&) {
        Ref<UIScrollView> self(*view);
        // Cleared before the delegate is called: the callback may start another animation, and
        // clearing afterwards would lose that new timer.
        self->m_pending = nullptr;
        if (self->m_delegate)
            self->m_delegate->scrollViewDidEndScrollingAnimation(self);
    });
}

// Negative sides become 0, and a size with a non-finite side is ignored whole. The current offset
// is not moved, even if it now lies past the content.
void UIScrollView::setContentSize(GraphicsSize size)
{
    if (std::isfinite(size.width) && std::isfinite(size.height))
        m_contentSize = { std::max(0.0, size.width), std::max(0.0, size.height) };
}

void UIScrollView::setContentInset(UIEdgeInsets inset)
{
    // One bad edge rejects the whole inset, so the four values are never a mix of old and new.
    for (double v : { inset.top, inset.left, inset.bottom, inset.right }) {
        if (!std::isfinite(v))
            return;
    }
    m_inset = inset;
}

// Insets widen the range at both ends. With content 500 wide, a view of 320, left inset 0 and
// right inset 10, x runs from 0 to 190. When the content is shorter than the view the upper end is
// raised to the lower one, which pins the offset there and keeps std::clamp's bounds in order.
GraphicsPoint UIScrollView::clampedOffset(GraphicsPoint offset) const
{
    const GraphicsRect b = bounds();
    const double minX = -m_inset.left, minY = -m_inset.top;
    const double maxX = std::max(minX, m_contentSize.width + m_inset.right - b.width);
    const double maxY = std::max(minY, m_contentSize.height + m_inset.bottom - b.height);
    return { std::clamp(offset.x, minX, maxX), std::clamp(offset.y, minY, maxY) };
}

// Changes only the origin of the bounds and tells no one: callers send didScroll themselves, which
// lets the zoom paths send didZoom first.
void UIScrollView::moveTo(GraphicsPoint offset)
{
    const GraphicsRect b = bounds();
    setBounds({ offset.x, offset.y, b.width, b.height });
}

void UIScrollView::didScroll()
{
    if (m_delegate)
        m_delegate->scrollViewDidScroll(*this);
}

double UIScrollView::clampZoom(double scale) const
{
    return std::clamp(scale, m_minimumZoom, m_maximumZoom);
}

// The minimum never exceeds the maximum: the limit set last wins and pushes the other along. With
// both at 1, a minimum of 2 raises the maximum to 2 as well, if UILimits allow it. The current
// zoom stays as it is until the next zoom.
void UIScrollView::setMinimumZoomScale(double scale)
{
    if (std::isfinite(scale))
        m_minimumZoom = std::clamp(scale, UILimits::kMinZoomScale, UILimits::kMaxZoomScale);
    m_maximumZoom = std::max(m_maximumZoom, m_minimumZoom);
}

void UIScrollView::setMaximumZoomScale(double scale)
{
    if (std::isfinite(scale))
        m_maximumZoom = std::clamp(scale, UILimits::kMinZoomScale, UILimits::kMaxZoomScale);
    m_minimumZoom = std::min(m_minimumZoom, m_maximumZoom);
}

// The delegate is asked on each call, so its answer may change over time; without a delegate or a
// view, the zoom methods do nothing.
UIView* UIScrollView::zoomingView()
{
    return m_delegate ? m_delegate->viewForZoomingInScrollView(*this) : nullptr;
}

// Scales the zooming view and picks the offset that puts anchorInZoomView at anchorInSelf, which
// is measured from the visible top left corner. For anchor x 100, scale 2 and position 160 the
// offset is 100 * 2 - 160 = 40, before clamping to the content.
void UIScrollView::applyZoom(double scale, GraphicsPoint anchorInZoomView, GraphicsPoint anchorInSelf)
{
    UIView* view = zoomingView();
    if (!view || !std::isfinite(scale) || !(scale > 0))
        return;
    // Only the overall limits apply here, not this view's minimum and maximum, so that a pinch can
    // overshoot them; other callers clamp beforehand.
    scale = std::clamp(scale, UILimits::kMinZoomScale, UILimits::kMaxZoomScale);
    const GraphicsRect vb = view->bounds();
    view->setTransform(GraphicsTransform::Scaling(scale, scale));
    // The zooming view's frame stays at the content's origin.
    view->setCenter({ vb.width * view->anchorPoint().x * scale, vb.height * view->anchorPoint().y * scale });
    m_zoomScale = scale;
    // Must be set before clampedOffset below, which reads it to find how far the offset may go.
    m_contentSize = { vb.width * scale, vb.height * scale };
    const GraphicsPoint offset { (anchorInZoomView.x - vb.x) * scale - anchorInSelf.x,
        (anchorInZoomView.y - vb.y) * scale - anchorInSelf.y };
    moveTo(clampedOffset(offset));
}

void UIScrollView::setZoomScale(double scale, bool animated)
{
    UIView* view = zoomingView();
    if (!view || !std::isfinite(scale))
        return;
    scale = clampZoom(scale);
    const GraphicsRect b = bounds();
    const GraphicsPoint middle { b.width / 2, b.height / 2 };
    // Converted before applyZoom, while the old transform still holds. Points in this view's
    // coordinates include the offset, hence b.x and b.y; the middle passed on as the anchor leaves
    // them out.
    const GraphicsPoint inZoom = view->convertPointFromView({ b.x + middle.x, b.y + middle.y }, this);
    applyZoom(scale, inZoom, middle);
    if (m_delegate) {
        m_delegate->scrollViewDidZoom(*this);
        m_delegate->scrollViewDidScroll(*this);
    }
    // The new scale is already in place; animated only puts off didEndZooming.
    if (animated) {
        if (m_pending)
            m_pending->Invalidate();
        // The timer holds the view by address: the view's destructor ends
        // it, so the view does not keep itself alive through it.
        UIScrollView* view = this;
        m_pending = UIApplication::runLoop().ScheduleTimer(kAnimationSeconds, false, [view](Timer&) {
            Ref<UIScrollView> self(*view);
            self->m_pending = nullptr;
            if (self->m_delegate)
                self->m_delegate->scrollViewDidEndZooming(self, self->zoomingView(), self->m_zoomScale);
        });
    } else if (m_delegate) {
        m_delegate->scrollViewDidEndZooming(*this, view, m_zoomScale);
    }
}

void UIScrollView::zoomToRect(const GraphicsRect& rect, bool animated)
{
    UIView* view = zoomingView();
    const GraphicsRect r = rect.Standardized();
    if (!view || r.IsEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y))
        return;
    const GraphicsRect b = bounds();
    // The smaller ratio makes the whole rect fit. A 100 by 50 rect in a 300 by 300 view gives
    // min(3, 6) = 3, then the limits apply. Empty rects were turned away above, so neither
    // division is by zero.
    const double scale = clampZoom(std::min(b.width / r.width, b.height / r.height));
    if (!std::isfinite(scale))
        return;
    applyZoom(scale, { r.x + r.width / 2, r.y + r.height / 2 }, { b.width / 2, b.height / 2 });
    if (m_delegate) {
        m_delegate->scrollViewDidZoom(*this);
        m_delegate->scrollViewDidScroll(*this);
    }
    if (animated) {
        if (m_pending)
            m_pending->Invalidate();
        // The timer holds the view by address: the view's destructor ends
        // it, so the view does not keep itself alive through it.
        UIScrollView* view = this;
        m_pending = UIApplication::runLoop().ScheduleTimer(kAnimationSeconds, false, [view](Timer&) {
            Ref<UIScrollView> self(*view);
            self->m_pending = nullptr;
            if (self->m_delegate)
                self->m_delegate->scrollViewDidEndZooming(self, self->zoomingView(), self->m_zoomScale);
        });
    } else if (m_delegate) {
        m_delegate->scrollViewDidEndZooming(*this, view, m_zoomScale);
    }
}

// Stops drags through the recogniser and the wheel through the flag, which scrollByWheel checks
// itself. Setting the offset from code and pinching still work.
void UIScrollView::setScrollEnabled(bool on)
{
    m_scrollEnabled = on;
    m_pan->setEnabled(on);
}

void UIScrollView::handlePan(UIPanGestureRecognizer& pan)
{
    // Delegate calls below may drop the last outside reference to this view; this one keeps it
    // alive until the method returns.
    Ref<UIScrollView> keep(*this);
    switch (pan.state()) {
    case UIGestureRecognizerState::kBegan:
        // A new drag takes over from a running animation or deceleration. Left alone, the
        // deceleration timer would later jump to its old target under the finger.
        if (m_pending) {
            m_pending->Invalidate();
            m_pending = nullptr;
            m_decelerating = false;
        }
        m_tracking = m_dragging = true;
        // The translation is counted from the start of the gesture, so each move is subtracted
        // from this fixed offset, not added to the last one. From offset 10, a drag of 30 to the
        // right gives -20, held at 0.
        m_panStartOffset = contentOffset();
        if (m_delegate)
            m_delegate->scrollViewWillBeginDragging(*this);
        [[fallthrough]];
    case UIGestureRecognizerState::kChanged: {
        const GraphicsPoint t = pan.translationInView(nullptr);
        moveTo(clampedOffset({ m_panStartOffset.x - t.x, m_panStartOffset.y - t.y }));
        didScroll();
        break;
    }
    case UIGestureRecognizerState::kEnded:
    case UIGestureRecognizerState::kCancelled: {
        // A cancelled drag counts as having no speed, so it never coasts; a paged view still
        // settles on the nearest page.
        const GraphicsPoint v
            = pan.state() == UIGestureRecognizerState::kEnded ? pan.velocityInView(nullptr) : GraphicsPoint {};
        if (m_delegate)
            m_delegate->scrollViewWillEndDragging(*this, v);
        m_tracking = m_dragging = false;
        // Half the speed times the duration is the distance covered when slowing evenly to a stop.
        // At -400 points a second over 0.5 seconds the offset grows by 100. Clamping makes the
        // target equal the current offset at an edge, and then there is nothing to decelerate.
        GraphicsPoint target = clampedOffset(
            { contentOffset().x - v.x * kDecelerationSeconds / 2, contentOffset().y - v.y * kDecelerationSeconds / 2 });
        bool decelerate = std::hypot(v.x, v.y) > 50 && target != contentOffset();
        // Paging replaces both the target and the speed test: even a slow release must move on if
        // it stops between pages.
        if (m_paging) {
            target = pagedTarget(v);
            decelerate = target != contentOffset();
        }
        if (m_delegate)
            m_delegate->scrollViewDidEndDragging(*this, decelerate);
        if (!decelerate)
            break;
        m_decelerating = true;
        if (m_delegate)
            m_delegate->scrollViewWillBeginDecelerating(*this);
        // A delegate may have started another animation meanwhile.
        if (m_pending)
            m_pending->Invalidate();
        // The timer holds the view by address: the view's destructor ends
        // it, so the view does not keep itself alive through it.
        UIScrollView* view = this;
        m_pending = UIApplication::runLoop().ScheduleTimer(kDecelerationSeconds, false, [view, target](Timer&) {
            Ref<UIScrollView> self(*view);
            self->m_pending = nullptr;
            // The offset jumps to the target when the timer fires. didScroll is sent while
            // isDecelerating is still true, and the flag drops before the end callback.
            self->moveTo(target);
            self->didScroll();
            self->m_decelerating = false;
            if (self->m_delegate)
                self->m_delegate->scrollViewDidEndDecelerating(self);
        });
        break;
    }
    default:
        break;
    }
}

GraphicsPoint UIScrollView::pagedTarget(GraphicsPoint velocity) const
{
    const GraphicsRect b = bounds();
    // Speed is the finger's, so a negative value leads to a later page. From a start at 320 with
    // pages of 320, a swipe at -400 goes to page 2, offset 640, wherever the finger lifted.
    auto axis = [](double start, double now, double size, double content, double speed) {
        if (!(size > 0))
            return now;
        // A partly filled page counts: content of 1000 over 320 rounds up to 4 pages, so the last
        // index is 3. The tiny subtraction stops a rounding error in an exact multiple from adding
        // an empty page.
        const double last = std::max(0.0, std::ceil(content / size - 1e-9) - 1);
        double page = std::round(now / size);
        // A fast swipe goes one page on from where the drag began.
        if (std::fabs(speed) >= kPagingSwipeSpeed)
            page = std::round(start / size) + (speed < 0 ? 1 : -1);
        return std::clamp(page, 0.0, last) * size;
    };
    // Pulls a partly filled last page back to the content's end: page 3 of that example starts at
    // 960, but the offset stops at 680.
    return clampedOffset({ axis(m_panStartOffset.x, b.x, b.width, m_contentSize.width, velocity.x),
        axis(m_panStartOffset.y, b.y, b.height, m_contentSize.height, velocity.y) });
}

void UIScrollView::handlePinch(UIPinchGestureRecognizer& pinch)
{
    Ref<UIScrollView> keep(*this);
    UIView* view = zoomingView();
    if (!view)
        return;
    const GraphicsPoint offset = contentOffset();
    switch (pinch.state()) {
    case UIGestureRecognizerState::kBegan:
        m_zooming = true;
        m_pinchStartScale = m_zoomScale;
        // The point of the content under the fingers at the start. Each move puts this same point
        // back under them, so the content follows the fingers.
        m_pinchAnchor = pinch.locationInView(view);
        if (m_delegate)
            m_delegate->scrollViewWillBeginZooming(*this, view);
        [[fallthrough]];
    case UIGestureRecognizerState::kChanged: {
        double scale = m_pinchStartScale * pinch.scale;
        // Past the limits the zoom goes on at a quarter of the rate and
        // bounces back when the fingers lift.
        if (m_bouncesZoom) {
            // With a maximum of 2, a raw scale of 32 is 16 times over, and 16 to the power 0.25 is
            // 2, so the view shows 4. The formula meets the limit without a jump.
            if (scale > m_maximumZoom)
                scale = m_maximumZoom * std::pow(scale / m_maximumZoom, 0.25);
            else if (scale < m_minimumZoom)
                scale = m_minimumZoom * std::pow(scale / m_minimumZoom, 0.25);
        } else {
            scale = clampZoom(scale);
        }
        const GraphicsPoint at = pinch.locationInView(this);
        applyZoom(scale, m_pinchAnchor, { at.x - offset.x, at.y - offset.y });
        if (m_delegate) {
            m_delegate->scrollViewDidZoom(*this);
            m_delegate->scrollViewDidScroll(*this);
        }
        break;
    }
    case UIGestureRecognizerState::kEnded:
    case UIGestureRecognizerState::kCancelled: {
        // True after an overshoot. The scale returns to the nearest limit about the middle of the
        // view, and isZoomBouncing is true only while this happens, including the didZoom call.
        if (clampZoom(m_zoomScale) != m_zoomScale) {
            m_zoomBouncing = true;
            const GraphicsRect b = bounds();
            const GraphicsPoint middle { b.width / 2, b.height / 2 };
            applyZoom(
                clampZoom(m_zoomScale), view->convertPointFromView({ b.x + middle.x, b.y + middle.y }, this), middle);
            if (m_delegate)
                m_delegate->scrollViewDidZoom(*this);
            m_zoomBouncing = false;
        }
        m_zooming = false;
        if (m_delegate)
            m_delegate->scrollViewDidEndZooming(*this, view, m_zoomScale);
        break;
    }
    default:
        break;
    }
}

void UIScrollView::scrollRectToVisible(const GraphicsRect& target, bool animated)
{
    const GraphicsRect rect = target.Standardized();
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return;
    const GraphicsRect b = bounds();
    // Works on one axis at a time. For a view showing 100 to 420, a rect from 400 to 450 gives 450
    // - 320 = 130, one starting at 40 gives 40, and one already inside leaves the offset alone.
    auto axis = [](double origin, double size, double from, double length) {
        if (length >= size || from < origin)
            return from;
        if (from + length > origin + size)
            return from + length - size;
        return origin;
    };
    const GraphicsPoint to { axis(b.x, b.width, rect.x, rect.width), axis(b.y, b.height, rect.y, rect.height) };
    // Already visible: no callback is sent, not even the end of an animation.
    if (to == GraphicsPoint { b.x, b.y })
        return;
    setContentOffset(clampedOffset(to), animated);
}

void UIScrollView::scrollByWheel(double dx, double dy)
{
    if (!m_scrollEnabled || !std::isfinite(dx) || !std::isfinite(dy))
        return;
    const GraphicsPoint o = contentOffset();
    if (m_paging) {
        // A paged view moves a page a notch, the way the wheel turns.
        const GraphicsRect b = bounds();
        // Only the sign of the delta counts, not its size. From offset 330 with pages of 320, any
        // positive delta rounds to page 1 and goes to page 2, at 640. An axis with no delta stays
        // put.
        auto page = [](double offset, double size, double delta) {
            if (delta == 0 || !(size > 0))
                return offset;
            return (std::round(offset / size) + (delta > 0 ? 1 : -1)) * size;
        };
        moveTo(clampedOffset({ page(o.x, b.width, dx), page(o.y, b.height, dy) }));
        didScroll();
        return;
    }
    moveTo(clampedOffset({ o.x + dx, o.y + dy }));
    didScroll();
}

// The point stays where it is on screen unless clamping the offset moves it. The scale keeps
// within the limits, so there is no bounce, and didEndZooming follows at once because each call is
// a whole zoom.
void UIScrollView::zoomByFactor(double factor, GraphicsPoint about)
{
    UIView* view = zoomingView();
    if (!view || !std::isfinite(factor) || !(factor > 0) || !std::isfinite(about.x) || !std::isfinite(about.y))
        return;
    const GraphicsPoint offset = contentOffset();
    applyZoom(clampZoom(m_zoomScale * factor), view->convertPointFromView(about, this),
        { about.x - offset.x, about.y - offset.y });
    if (m_delegate) {
        m_delegate->scrollViewDidZoom(*this);
        m_delegate->scrollViewDidScroll(*this);
        m_delegate->scrollViewDidEndZooming(*this, view, m_zoomScale);
    }
}

} // namespace kelmo
