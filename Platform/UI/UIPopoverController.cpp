/*
 * Shows a content controller's view in a box with an arrow over a window, and runs it from
 * presentation to dismissal. Both present calls turn their anchor into window coordinates and meet
 * in present(), which stacks the overlay, the box view and the content, then calls layout().
 * layout() works from the stored anchor and directions, so it can run again when the keyboard, the
 * size or the content changes. Dismissal ends in finishDismissal(), at once or from a timer.
 * m_pending holds that timer or the one ending an animated presentation, and m_visible tells which
 * of the two it is.
 */
#include "Platform/UI/UIPopoverController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIControl.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelmo {

namespace {

// Holds raw pointers and keeps nothing alive, so an entry has to go when its popover is dismissed
// or destroyed.
std::vector<UIPopoverController*>& Visible()
{
    static std::vector<UIPopoverController*> list;
    return list;
}

// The right and bottom edges count as outside: a rect at x 10 of width 100 holds 10 but not 110.
bool Inside(const GraphicsRect& r, GraphicsPoint p)
{
    return p.x >= r.x && p.x < r.MaxX() && p.y >= r.y && p.y < r.MaxY();
}

// One bad dimension rejects the whole size: 300 x 0 gives both of the fallback's dimensions, not
// 300 by the fallback's height. Sizes too large for the window pass through here; layout() cuts
// them.
GraphicsSize ClampSize(GraphicsSize size, GraphicsSize fallback)
{
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || !(size.width > 0) || !(size.height > 0))
        return fallback;
    return size;
}

} // namespace

// Covers the window while the popover shows: a touch outside the box
// dismisses it, except over passthrough views, which take their touches.
class UIPopoverController::Overlay final : public UIView {
public:
    static Ref<Overlay> Create(UIPopoverController& popover, GraphicsRect frame)
    {
        return adoptRef(new Overlay(popover, frame));
    }
    // Null over a passthrough view means the overlay leaves that touch alone. Elsewhere the
    // overlay answers with a subview or with itself, so touches outside the box reach
    // touchesEnded().
    UIView* hitTest(GraphicsPoint point, UIEvent* event) override
    {
        if (!m_popover)
            return nullptr;
        if (!Inside(m_popover->m_box, point)) {
            for (const RefPtr<UIView>& view : m_popover->passthroughViews) {
                // The rect is converted to window coordinates because m_box and the point are
                // compared there; a view in no window has no such place and is passed over.
                if (view && view->window() && view.get() != this
                    && Inside(view->convertRectToView(view->bounds(), nullptr), point))
                    return nullptr;
            }
        }
        UIView* hit = UIView::hitTest(point, event);
        return hit ? hit : this;
    }
    // Empty because the dismissal is decided when the touch ends.
    void touchesBegan(const UITouchSet&, UIEvent*) override { }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override
    {
        if (!m_popover || touches.empty())
            return;
        // The first touch's position at its end decides, not where it began.
        if (!Inside(m_popover->m_box, touches.front()->locationInView(nullptr))) {
            // Dismissing clears both the popover's reference to itself and this overlay's
            // m_popover, so the call goes through a reference of its own.
            Ref<UIPopoverController> keep(*m_popover);
            keep->dismissByUser();
        }
    }
    // Called by finishDismissal(). An overlay that something else still holds then answers null to
    // hit tests and ignores touches, instead of using a popover that may be gone.
    void detach() { m_popover = nullptr; }

private:
    Overlay(UIPopoverController& popover, GraphicsRect frame) : UIView(frame), m_popover(&popover) { setOpaque(false); }
    // Not counted: the popover already holds the overlay, and a counted reference back would make
    // a cycle.
    UIPopoverController* m_popover;
};

// The rounded box and its arrow, drawn behind the content.
class UIPopoverController::Box final : public UIView {
public:
    static Ref<Box> Create() { return adoptRef(new Box()); }
    // In the view's coordinates: the box rect and the arrow.
    GraphicsRect box;
    GraphicsPoint tip;
    UIPopoverArrowDirection arrow = kUIPopoverArrowDirectionUnknown;
    void drawRect(const GraphicsRect&) override
    {
        GraphicsContext* context = GraphicsContext::GetCurrent();
        if (!context)
            return;
        UIControlDrawing::FillRoundedRect(*context, box, kCornerRadius, UIControlColors::kWhite);
        // The arrow is a triangle with its point at tip and its base sunk 0.5 into the box, so the
        // two fills overlap. With a base of 26, a tip at x 100 gives base corners at 87 and 113.
        const double half = kArrowBase / 2;
        context->BeginPath();
        switch (arrow) {
        case kUIPopoverArrowDirectionUp:
            context->MoveTo(tip.x - half, box.y + 0.5);
            context->LineTo(tip.x, tip.y);
            context->LineTo(tip.x + half, box.y + 0.5);
            break;
        case kUIPopoverArrowDirectionDown:
            context->MoveTo(tip.x - half, box.MaxY() - 0.5);
            context->LineTo(tip.x, tip.y);
            context->LineTo(tip.x + half, box.MaxY() - 0.5);
            break;
        case kUIPopoverArrowDirectionLeft:
            context->MoveTo(box.x + 0.5, tip.y - half);
            context->LineTo(tip.x, tip.y);
            context->LineTo(box.x + 0.5, tip.y + half);
            break;
        case kUIPopoverArrowDirectionRight:
            context->MoveTo(box.MaxX() - 0.5, tip.y - half);
            context->LineTo(tip.x, tip.y);
            context->LineTo(box.MaxX() - 0.5, tip.y + half);
            break;
        // Before the first layout() the direction is unknown, and just the box is drawn.
        default:
            return;
        }
        context->ClosePath();
        context->SetFillColor(UIControlColors::kWhite);
        context->FillPath();
    }

private:
    Box() : UIView({}) { setOpaque(false); }
};

// This is the live list, which changes as popovers come and go; a caller that dismisses while
// looping needs a copy.
const std::vector<UIPopoverController*>& UIPopoverController::visiblePopovers()
{
    return Visible();
}

UIPopoverController::UIPopoverController(UIViewController& content) : m_content(content) { }

Ref<UIPopoverController> UIPopoverController::Create(UIViewController& content)
{
    return adoptRef(new UIPopoverController(content));
}

// The keyboard observers capture a raw this, so they must be removed before the object goes.
UIPopoverController::~UIPopoverController()
{
    NotificationCenter::Default().RemoveObserver(this);
    if (m_pending)
        m_pending->Invalidate();
    std::erase(Visible(), this);
}

void UIPopoverController::setContentViewController(UIViewController& content, bool)
{
    if (&content == m_content.get())
        return;
    // Keeps the outgoing controller alive after m_content is replaced, for its disappearance calls
    // below.
    Ref<UIViewController> old = m_content;
    m_content = content;
    // While hidden, storing the controller is enough, since present() attaches its view.
    if (!m_visible)
        return;
    old->beginAppearanceTransition(false, false);
    if (UIView* view = old->viewIfLoaded())
        view->removeFromSuperview();
    old->endAppearanceTransition();
    m_content->beginAppearanceTransition(true, false);
    m_boxView->addSubview(*m_content->view());
    // Placed before the transition ends, so the new view has its frame by the time it counts as
    // having appeared.
    layout();
    m_content->endAppearanceTransition();
}

GraphicsSize UIPopoverController::popoverContentSize() const
{
    // m_size starts as 0 x 0, which ClampSize() rejects, so "not set" needs no flag and setting 0
    // x 0 goes back to the preferred size.
    const GraphicsSize preferred = ClampSize(m_content->preferredContentSize, kDefaultContentSize);
    return ClampSize(m_size, preferred);
}

void UIPopoverController::setPopoverContentSize(GraphicsSize size, bool)
{
    m_size = size;
    if (m_visible)
        layout();
}

bool UIPopoverController::presentPopoverFromRect(
    const GraphicsRect& rect, UIView& view, unsigned arrowDirections, bool animated)
{
    UIWindow* window = view.window();
    if (!window) {
        std::fprintf(stderr, "kelmo: a popover was refused: the view it points from is in no window\n");
        return false;
    }
    // One NaN or infinite value would spread through all the sums in layout(), so the view's whole
    // bounds stand in for such a rect.
    GraphicsRect r = rect;
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        r = view.bounds();
    return present(view.convertRectToView(r, nullptr), *window, arrowDirections, animated);
}

bool UIPopoverController::presentPopoverFromBarButtonItem(
    UIBarButtonItem& item, unsigned arrowDirections, bool animated)
{
    UIView* view = item.view();
    if (!view || !view->window()) {
        std::fprintf(stderr, "kelmo: a popover was refused: its bar button item is shown in no bar\n");
        return false;
    }
    return present(view->convertRectToView(view->bounds(), nullptr), *view->window(), arrowDirections, animated);
}

bool UIPopoverController::present(GraphicsRect anchor, UIWindow& window, unsigned arrows, bool animated)
{
    // Drops bits that name no direction; kUIPopoverArrowDirectionUnknown thus becomes all four.
    // layout() needs at least one permitted bit to have a side to choose, hence the refusal of 0.
    arrows &= kUIPopoverArrowDirectionAny;
    if (!arrows) {
        std::fprintf(stderr, "kelmo: a popover was refused: no arrow direction is permitted\n");
        return false;
    }
    m_anchor = anchor;
    m_permitted = arrows;
    if (m_pending) {
        // A dismissal under way ends now.
        m_pending->Invalidate();
        m_pending = nullptr;
        // A timer pending while not visible belongs to a dismissal. Finishing it takes the old
        // overlay down and ends the content's transition before a new one begins.
        if (!m_visible)
            finishDismissal();
    }
    if (m_visible && m_window.get() == &window) {
        layout();
        return true;
    }
    m_window = &window;
    m_visible = true;
    // A deliberate cycle: callers may drop their references while the popover shows, and
    // finishDismissal() breaks it.
    m_self = this;
    Visible().push_back(this);
    Ref<Overlay> overlay = Overlay::Create(*this, window.bounds());
    overlay->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    Ref<Box> box = Box::Create();
    overlay->addSubview(box);
    m_overlay = overlay.get();
    m_boxView = box.get();
    // The keyboard coming or going moves the box.
    for (const String* name : { &UIKeyboard::kDidShowNotification(), &UIKeyboard::kWillShowNotification(),
             &UIKeyboard::kDidHideNotification() }) {
        NotificationCenter::Default().AddObserver(this, name, nullptr, [this](const Notification&) {
            if (m_visible)
                layout();
        });
    }
    Ref<UIViewController> content = m_content;
    content->beginAppearanceTransition(true, animated);
    box->addSubview(*content->view());
    window.addSubview(overlay);
    layout();
    if (!animated) {
        content->endAppearanceTransition();
        return true;
    }
    Ref<UIPopoverController> self(*this);
    // The box already stands in its final place; animated just delays the end of the appearance
    // transition. m_pending is cleared first, so a dismissal made from that callback does not end
    // the transition a second time.
    m_pending = UIApplication::runLoop().ScheduleTimer(kAnimationSeconds, false, [self, content](Timer&) {
        self->m_pending = nullptr;
        content->endAppearanceTransition();
    });
    return true;
}

// Works in window coordinates: picks a side, sizes and centres the box, pushes it inside the
// margins and above the keyboard, fits the arrow to the result, and last converts to view
// coordinates.
void UIPopoverController::layout()
{
    if (!m_window || !m_overlay)
        return;
    const GraphicsRect w = m_window->bounds();
    const GraphicsRect area { w.x + kWindowMargin, w.y + kWindowMargin, std::max(0.0, w.width - 2 * kWindowMargin),
        std::max(0.0, w.height - 2 * kWindowMargin) };
    GraphicsSize size = popoverContentSize();
    const GraphicsRect a = m_anchor;
    // The room on each side, less the arrow.
    const double below = area.MaxY() - a.MaxY() - kArrowHeight;
    const double above = a.y - area.y - kArrowHeight;
    const double right = area.MaxX() - a.MaxX() - kArrowHeight;
    const double left = a.x - area.x - kArrowHeight;
    // The order is the order of preference. The direction is where the arrow points, so the box
    // lies on the opposite side: an arrow up means a box below the anchor.
    const struct {
        UIPopoverArrowDirection direction;
        double room;
        double need;
    } sides[] = { { kUIPopoverArrowDirectionUp, below, size.height },
        { kUIPopoverArrowDirectionDown, above, size.height }, { kUIPopoverArrowDirectionLeft, right, size.width },
        { kUIPopoverArrowDirectionRight, left, size.width } };
    int chosen = -1;
    // Example: in a 1024 x 768 window, an anchor at (100, 300) of 60 x 40 leaves 405 below, 277
    // above and 841 to the right. Content of 320 x 480 fits neither below nor above, so the arrow
    // points left.
    for (int i = 0; i < 4; ++i) {
        if ((m_permitted & sides[i].direction) && sides[i].room >= sides[i].need) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) {
        // Room can be negative when the anchor is near or past an edge, so the search starts below
        // any finite value. On a tie the earlier side stays.
        double best = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            if ((m_permitted & sides[i].direction) && sides[i].room > best) {
                best = sides[i].room;
                chosen = i;
            }
        }
    }
    m_arrow = sides[chosen].direction;
    const bool vertical = m_arrow == kUIPopoverArrowDirectionUp || m_arrow == kUIPopoverArrowDirectionDown;
    const double room = std::max(0.0, sides[chosen].room);
    // The room limits the size along the arrow; across it, the window less its margins does.
    if (vertical)
        size = { std::min(size.width, area.width), std::min(size.height, room) };
    else
        size = { std::min(size.width, room), std::min(size.height, area.height) };
    GraphicsRect box { 0, 0, size.width, size.height };
    const double midX = a.x + a.width / 2, midY = a.y + a.height / 2;
    switch (m_arrow) {
    case kUIPopoverArrowDirectionUp:
        box.y = a.MaxY() + kArrowHeight;
        box.x = midX - size.width / 2;
        m_tip = { midX, a.MaxY() };
        break;
    case kUIPopoverArrowDirectionDown:
        box.y = a.y - kArrowHeight - size.height;
        box.x = midX - size.width / 2;
        m_tip = { midX, a.y };
        break;
    case kUIPopoverArrowDirectionLeft:
        box.x = a.MaxX() + kArrowHeight;
        box.y = midY - size.height / 2;
        m_tip = { a.MaxX(), midY };
        break;
    default:
        box.x = a.x - kArrowHeight - size.width;
        box.y = midY - size.height / 2;
        m_tip = { a.x, midY };
        break;
    }
    // std::clamp needs its upper bound not below its lower one, which the inner max ensures. A box
    // 320 wide centred on x 50 would start at -110 and is moved to 10.
    box.x = std::clamp(box.x, area.x, std::max(area.x, area.MaxX() - box.width));
    box.y = std::clamp(box.y, area.y, std::max(area.y, area.MaxY() - box.height));
    // The keyboard covers the window's bottom: a box reaching into it moves
    // up, shrinking only when it cannot fit above.
    if (UIKeyboard::isVisible()) {
        const GraphicsRect k = m_window->convertRectFromView(UIKeyboard::frame(), nullptr);
        if (k.height > 0 && box.MaxY() > k.y - kWindowMargin) {
            const double limit = k.y - kWindowMargin;
            // With the keyboard's top at 500 the limit is 490. A box 400 high moves up to y 90 and
            // keeps its height; one 600 high stops at y 10 and shrinks to 480.
            box.y = std::max(area.y, limit - box.height);
            box.height = std::max(0.0, std::min(box.height, limit - box.y));
        }
    }
    // The arrow keeps clear of the box's rounded corners.
    const double inset = kCornerRadius + kArrowBase / 2;
    // The inset is 8 + 13 = 21, so a box from x 10 to 330 lets the tip range from 31 to 309. In a
    // box under 42 wide the tip sits 21 from the left edge.
    if (vertical)
        m_tip.x = std::clamp(m_tip.x, box.x + inset, std::max(box.x + inset, box.MaxX() - inset));
    else
        m_tip.y = std::clamp(m_tip.y, box.y + inset, std::max(box.y + inset, box.MaxY() - inset));
    // The box may have moved since the tip was set at the anchor, so the tip is taken again from
    // the box's edge to keep the arrow attached.
    if (m_arrow == kUIPopoverArrowDirectionUp)
        m_tip.y = box.y - kArrowHeight;
    else if (m_arrow == kUIPopoverArrowDirectionDown)
        m_tip.y = box.MaxY() + kArrowHeight;
    else if (m_arrow == kUIPopoverArrowDirectionLeft)
        m_tip.x = box.x - kArrowHeight;
    else
        m_tip.x = box.MaxX() + kArrowHeight;
    m_box = box;

    m_overlay->setFrame(w);
    auto& boxView = static_cast<Box&>(*m_boxView);
    // Larger than the box by the arrow's height on all four sides, so the arrow fits inside the
    // view whichever way it points. The box itself then starts at (13, 13).
    const GraphicsRect frame { box.x - kArrowHeight, box.y - kArrowHeight, box.width + 2 * kArrowHeight,
        box.height + 2 * kArrowHeight };
    boxView.setFrame(frame);
    boxView.box = { kArrowHeight, kArrowHeight, box.width, box.height };
    boxView.tip = { m_tip.x - frame.x, m_tip.y - frame.y };
    boxView.arrow = m_arrow;
    boxView.setNeedsDisplay();
    if (UIView* content = m_content->viewIfLoaded()) {
        content->setFrame(boxView.box);
        content->layer().setCornerRadius(kCornerRadius);
        content->setClipsToBounds(true);
    }
}

void UIPopoverController::dismissByUser()
{
    if (!m_visible)
        return;
    // The dismissal clears m_self, and the delegate is still handed this object afterwards.
    Ref<UIPopoverController> keep(*this);
    if (m_delegate && !m_delegate->popoverControllerShouldDismissPopover(*this))
        return;
    dismissPopoverAnimated(false);
    if (m_delegate)
        m_delegate->popoverControllerDidDismissPopover(*this);
}

void UIPopoverController::dismissPopoverAnimated(bool animated)
{
    if (!m_visible)
        return;
    Ref<UIPopoverController> keep(*this);
    // Cleared before any callback runs, so a dismissal asked for from within one returns at once.
    m_visible = false;
    std::erase(Visible(), this);
    NotificationCenter::Default().RemoveObserver(this);
    if (m_pending) {
        // A presentation still animating completes first.
        m_pending->Invalidate();
        m_pending = nullptr;
        // Ends the appearance that the cancelled timer would have ended, so it is closed before
        // the disappearance begins.
        m_content->endAppearanceTransition();
    }
    m_content->beginAppearanceTransition(false, animated);
    if (!animated) {
        finishDismissal();
        return;
    }
    // The timer's reference keeps the popover alive until it fires, though present() may cut it
    // short and finish the dismissal itself.
    m_pending = UIApplication::runLoop().ScheduleTimer(kAnimationSeconds, false, [keep](Timer&) {
        keep->m_pending = nullptr;
        keep->finishDismissal();
    });
}

void UIPopoverController::finishDismissal()
{
    Ref<UIPopoverController> keep(*this);
    if (UIView* view = m_content->viewIfLoaded()) {
        // The content's view may have been put elsewhere in the meantime; it is taken out only if
        // it is still in this box.
        if (m_boxView && view->superview() == m_boxView.get())
            view->removeFromSuperview();
    }
    if (m_overlay) {
        static_cast<Overlay&>(*m_overlay).detach();
        m_overlay->removeFromSuperview();
    }
    m_overlay = nullptr;
    m_boxView = nullptr;
    m_window = nullptr;
    m_content->endAppearanceTransition();
    // May drop the last outside reference; keep holds the object until the function returns.
    m_self = nullptr;
}

} // namespace kelmo
