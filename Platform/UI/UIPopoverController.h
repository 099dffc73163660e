#pragma once

// A popover: a content controller's view in a rounded box with an arrow
// pointing at a rect of a view (or at a bar button item), over the window.
//
// Rules, as the platform has them and the app assumes:
// - Size: the popoverContentSize when set, else the content's
//   preferredContentSize, else 320 x 480; a size that is 0, NaN or beyond
//   the window is clamped to what the window holds less kWindowMargin.
// - Placement: the first permitted arrow direction, in the order up
//   (popover below the rect), down (above), left (to the right), right (to
//   the left), whose side has room for the content; when none has, the
//   permitted side with the most room, the content shrunk to it. The box
//   is centred on the rect across the arrow and kept kWindowMargin inside
//   the window; the arrow stays on the box's edge clear of its corners.
//   While the keyboard shows, a box it would cover moves up above it.
// - Dismissal: a tap outside the box (not on a passthrough view) or
//   Escape asks the delegate's should-dismiss, then dismisses and tells
//   did-dismiss once; dismissPopoverAnimated tells the delegate nothing.
// - The content hears viewWillAppear/viewDidAppear when presented and
//   viewWillDisappear/viewDidDisappear when dismissed; animated, the did-
//   callbacks come kAnimationSeconds later. A shown popover keeps itself
//   (and its content) alive until it is dismissed.
// - Refused (false, one line on standard error): a view in no window, a
//   bar button item shown nowhere, no permitted direction. Presenting a
//   shown popover again moves it; no callbacks repeat.
//
// What the app uses: the choosers, menus and panels of the editors.

#include "Platform/UI/UIViewController.h"

#include <functional>
#include <vector>

namespace kelmo {

class UIPopoverController;

enum UIPopoverArrowDirection : unsigned {
    kUIPopoverArrowDirectionUp = 1 << 0,
    kUIPopoverArrowDirectionDown = 1 << 1,
    kUIPopoverArrowDirectionLeft = 1 << 2,
    kUIPopoverArrowDirectionRight = 1 << 3,
    kUIPopoverArrowDirectionAny = 15,
    kUIPopoverArrowDirectionUnknown = ~0u,
};

class UIPopoverControllerDelegate {
public:
    virtual ~UIPopoverControllerDelegate() = default;
    virtual bool popoverControllerShouldDismissPopover(UIPopoverController&) { return true; }
    virtual void popoverControllerDidDismissPopover(UIPopoverController&) { }
};

class UIPopoverController : public Object {
public:
    static constexpr double kWindowMargin = 10;
    static constexpr double kArrowHeight = 13;
    static constexpr double kArrowBase = 26;
    static constexpr double kCornerRadius = 8;
    static constexpr double kAnimationSeconds = 0.2;
    static constexpr GraphicsSize kDefaultContentSize { 320, 480 };

    static Ref<UIPopoverController> Create(UIViewController& content);
    ~UIPopoverController() override;

    UIViewController& contentViewController() const { return *m_content; }
    void setContentViewController(UIViewController& content, bool animated = false);
    UIPopoverControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(UIPopoverControllerDelegate* delegate) { m_delegate = delegate; }

    // The size asked for (see the rules); the shown content may be smaller.
    GraphicsSize popoverContentSize() const;
    void setPopoverContentSize(GraphicsSize size, bool animated = false);

    bool presentPopoverFromRect(const GraphicsRect& rect, UIView& view, unsigned arrowDirections, bool animated);
    bool presentPopoverFromBarButtonItem(UIBarButtonItem& item, unsigned arrowDirections, bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return m_visible; }
    UIPopoverArrowDirection popoverArrowDirection() const { return m_arrow; }
    // Views that still take touches while the popover shows.
    std::vector<RefPtr<UIView>> passthroughViews;

    // Geometry in window coordinates: the box (without the arrow), the
    // content inside it, and the arrow's tip.
    GraphicsRect boxFrame() const { return m_box; }
    GraphicsRect contentFrame() const { return m_box; }
    GraphicsPoint arrowTip() const { return m_tip; }
    // The overlay over the window while shown (null otherwise).
    UIView* overlayView() const { return m_overlay.get(); }

    // The user's dismissal (a tap outside, Escape): asks, dismisses, tells.
    void dismissByUser();
    // The shown popovers, newest last (the harness and Escape use them).
    static const std::vector<UIPopoverController*>& visiblePopovers();

private:
    explicit UIPopoverController(UIViewController& content);
    class Overlay;
    class Box;
    bool present(GraphicsRect anchorInWindow, UIWindow& window, unsigned arrows, bool animated);
    void layout();
    void finishDismissal();

    Ref<UIViewController> m_content;
    UIPopoverControllerDelegate* m_delegate = nullptr;
    GraphicsSize m_size {};
    bool m_visible = false;
    UIPopoverArrowDirection m_arrow = kUIPopoverArrowDirectionUnknown;
    unsigned m_permitted = 0;
    GraphicsRect m_anchor;
    GraphicsRect m_box;
    GraphicsPoint m_tip;
    RefPtr<UIView> m_overlay;
    RefPtr<UIView> m_boxView;
    RefPtr<UIWindow> m_window;
    // Keeps the popover alive while shown.
    RefPtr<UIPopoverController> m_self;
    RefPtr<Timer> m_pending;
};

} // namespace kelmo
