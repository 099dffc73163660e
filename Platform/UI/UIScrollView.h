#pragma once

// A scroll view: its bounds' origin is the content offset, kept within the
// content (size and inset) unless set otherwise by a caller; one subview
// may be the zooming view, whose transform the zoom scale sets (its frame's
// origin kept at the content's origin) and whose scaled size becomes the
// content size.
//
// Delegate calls, in the order they come:
// - pan: willBeginDragging; didScroll for each move; willEndDragging;
//   didEndDragging(decelerate); when decelerating, willBeginDecelerating,
//   didScroll, didEndDecelerating (the offset reaches its end
//   kDecelerationSeconds later on the clock);
// - pinch: willBeginZooming; didZoom (and didScroll) for each move;
//   didEndZooming(view, scale); a scale beyond the limits is bounced back
//   to the nearest limit (didZoom again) before didEndZooming;
// - animated setContentOffset, setZoomScale or zoomToRect: the value is set
//   at once with didScroll (didZoom), then didEndScrollingAnimation
//   (didEndZooming for a zoom) kAnimationSeconds later.
//
// What the app uses: the worksheet's scroll view and its delegate; the
// zoomable page view and its delegate calls, in the callback order both
// expect.

#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UIView.h"

namespace kelmo {

class UIScrollView;

struct UIEdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
};

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView&) { }
    virtual void scrollViewDidZoom(UIScrollView&) { }
    virtual void scrollViewWillBeginDragging(UIScrollView&) { }
    virtual void scrollViewWillEndDragging(UIScrollView&, GraphicsPoint /*velocity*/) { }
    virtual void scrollViewDidEndDragging(UIScrollView&, bool /*willDecelerate*/) { }
    virtual void scrollViewWillBeginDecelerating(UIScrollView&) { }
    virtual void scrollViewDidEndDecelerating(UIScrollView&) { }
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView&) { }
    virtual UIView* viewForZoomingInScrollView(UIScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(UIScrollView&, UIView* /*view*/) { }
    virtual void scrollViewDidEndZooming(UIScrollView&, UIView* /*view*/, double /*scale*/) { }
};

class UIScrollView : public UIView {
public:
    static constexpr double kAnimationSeconds = 0.3;
    static constexpr double kDecelerationSeconds = 0.5;

    static Ref<UIScrollView> Create(GraphicsRect frame = {});
    ~UIScrollView() override;

    UIScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIScrollViewDelegate* delegate) { m_delegate = delegate; }

    GraphicsPoint contentOffset() const { return { bounds().x, bounds().y }; }
    // Sets the offset as given (callers may go past the content).
    void setContentOffset(GraphicsPoint offset);
    // Sets the offset within the content; animated ends with
    // didEndScrollingAnimation.
    void setContentOffset(GraphicsPoint offset, bool animated);
    GraphicsSize contentSize() const { return m_contentSize; }
    void setContentSize(GraphicsSize size);
    UIEdgeInsets contentInset() const { return m_inset; }
    void setContentInset(UIEdgeInsets inset);
    // The offset moved into the content.
    GraphicsPoint clampedOffset(GraphicsPoint offset) const;

    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale, bool animated = false);
    double minimumZoomScale() const { return m_minimumZoom; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return m_maximumZoom; }
    void setMaximumZoomScale(double scale);
    // Zooms so the rect (in the zooming view's coordinates) fills the view,
    // as far as the limits allow, and centres it.
    void zoomToRect(const GraphicsRect& rect, bool animated);
    UIView* zoomingView();

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool on);
    // Paging: a drag ends on the nearest page (the view's size a page), a
    // fast swipe (kPagingSwipeSpeed points a second or more) on the next
    // page its way.
    static constexpr double kPagingSwipeSpeed = 300;
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool on) { m_paging = on; }
    // Whether a tap on the status bar scrolls this view to its top.
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool on) { m_scrollsToTop = on; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool on) { m_bounces = on; }
    // Whether a drag along an axis should bounce even when the content is
    // no longer than the view that way; held for callers (drags here stop
    // at the content's edges, so no axis bounces).
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool bouncesZoom() const { return m_bouncesZoom; }
    void setBouncesZoom(bool on) { m_bouncesZoom = on; }
    bool showsHorizontalScrollIndicator() const { return m_horizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool on) { m_horizontalIndicator = on; }
    bool showsVerticalScrollIndicator() const { return m_verticalIndicator; }
    void setShowsVerticalScrollIndicator(bool on) { m_verticalIndicator = on; }
    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    bool isZooming() const { return m_zooming; }
    bool isZoomBouncing() const { return m_zoomBouncing; }

    UIPanGestureRecognizer& panGestureRecognizer() { return *m_pan; }
    UIPinchGestureRecognizer& pinchGestureRecognizer() { return *m_pinch; }

    // Moves the offset the least that brings rect (in the content's
    // coordinates) into view, within the content; a rect larger than the
    // view shows its top left.
    void scrollRectToVisible(const GraphicsRect& rect, bool animated);

    // The wheel: moves the offset by (dx, dy) points within the content (a
    // paged view a page, the way of the move).
    void scrollByWheel(double dx, double dy);
    // Zooms by factor about a point in this view's coordinates.
    void zoomByFactor(double factor, GraphicsPoint about);

protected:
    explicit UIScrollView(GraphicsRect frame);

private:
    void handlePan(UIPanGestureRecognizer& pan);
    void handlePinch(UIPinchGestureRecognizer& pinch);
    void applyZoom(double scale, GraphicsPoint anchorInZoomView, GraphicsPoint anchorInSelf);
    double clampZoom(double scale) const;
    void moveTo(GraphicsPoint offset);
    GraphicsPoint pagedTarget(GraphicsPoint velocity) const;
    void didScroll();

    UIScrollViewDelegate* m_delegate = nullptr;
    GraphicsSize m_contentSize;
    UIEdgeInsets m_inset;
    double m_zoomScale = 1;
    double m_minimumZoom = 1;
    double m_maximumZoom = 1;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
    bool m_paging = false;
    bool m_scrollsToTop = true;
    bool m_bouncesZoom = true;
    bool m_alwaysBounceHorizontal = false;
    bool m_alwaysBounceVertical = false;
    bool m_horizontalIndicator = true;
    bool m_verticalIndicator = true;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_zooming = false;
    bool m_zoomBouncing = false;
    Ref<UIPanGestureRecognizer> m_pan;
    Ref<UIPinchGestureRecognizer> m_pinch;
    GraphicsPoint m_panStartOffset;
    double m_pinchStartScale = 1;
    GraphicsPoint m_pinchAnchor;
    RefPtr<Timer> m_pending;
};

} // namespace kelmo
