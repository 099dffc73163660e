/*
 * Offers the edit commands that the first responder's chain accepts, and draws them as a callout
 * whose taps run them. A caller sets the target rect, makes the menu visible and then asks for the
 * callout, which filters and measures the items, places the frame and adds a view to the target's
 * window. A touch ending on an item goes back to the shared controller by title; the controller
 * looks the item up again, hides the menu and performs the action. Items, target, visibility and
 * the present callout all live in that one controller.
 */
#include "Platform/UI/UIMenuController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIResponder.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr double kCalloutPadding = 12;
constexpr double kCalloutRadius = 7;
constexpr double kCalloutMargin = 4;
constexpr double kCalloutFontSize = 14;

// The shown menu: a rounded dark bar of item titles with separators and an
// arrow on the side facing the target.
class UIMenuCalloutView final : public UIView {
public:
    // Items and widths run in parallel, one width an item. arrowAt is the arrow tip's place in
    // this view's coordinates: an x for an arrow up or down, a y for one left or right.
    UIMenuCalloutView(const GraphicsRect& frame, std::vector<UIMenuItem> items, std::vector<double> widths,
        UIMenuControllerArrowDirection arrow, double arrowAt)
        : UIView(frame),
          m_items(std::move(items)),
          m_widths(std::move(widths)),
          m_arrow(arrow),
          m_arrowAt(arrowAt)
    {
        // The corners outside the curves and the strip beside the arrow must show what lies
        // beneath.
        setOpaque(false);
        setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    }

    // The bar without the arrow, in the view's coordinates.
    GraphicsRect bar() const
    {
        const double a = UIMenuController::kCalloutArrow;
        GraphicsRect r = bounds();
        // The frame includes the arrow's strip, which is cut off the side the arrow is on: a 200 x
        // 48 frame gives a 200 x 38 bar, at y 10 for an arrow up and at y 0 for one down.
        switch (m_arrow) {
        case UIMenuControllerArrowDirection::kUp:
            return { r.x, r.y + a, r.width, r.height - a };
        case UIMenuControllerArrowDirection::kLeft:
            return { r.x + a, r.y, r.width - a, r.height };
        case UIMenuControllerArrowDirection::kRight:
            return { r.x, r.y, r.width - a, r.height };
        default:
            return { r.x, r.y, r.width, r.height - a };
        }
    }

    void drawRect(const GraphicsRect&) override
    {
        GraphicsContext* context = GraphicsContext::GetCurrent();
        if (!context)
            return;
        const GraphicsRect b = bar();
        const double a = UIMenuController::kCalloutArrow, r = kCalloutRadius;
        const double minX = b.x, minY = b.y, maxX = b.MaxX(), maxY = b.MaxY();
        context->SetFillColor(GraphicsColor { 0.12, 0.12, 0.12, 0.94 });
        // One closed outline, clockwise on screen from the top left, with the arrow spliced into
        // the side it is on. The bottom and left sides therefore run backwards, from the larger
        // coordinate to the smaller. The last two arguments of an arc are its start angle and its
        // sweep, not its end angle.
        context->BeginPath();
        context->MoveTo(minX + r, minY);
        if (m_arrow == UIMenuControllerArrowDirection::kUp) {
            context->LineTo(m_arrowAt - a, minY);
            context->LineTo(m_arrowAt, minY - a);
            context->LineTo(m_arrowAt + a, minY);
        }
        context->LineTo(maxX - r, minY);
        context->AddEllipticalArc(maxX - r, minY + r, r, r, -M_PI / 2, M_PI / 2);
        if (m_arrow == UIMenuControllerArrowDirection::kRight) {
            context->LineTo(maxX, m_arrowAt - a);
            context->LineTo(maxX + a, m_arrowAt);
            context->LineTo(maxX, m_arrowAt + a);
        }
        context->LineTo(maxX, maxY - r);
        context->AddEllipticalArc(maxX - r, maxY - r, r, r, 0, M_PI / 2);
        if (m_arrow == UIMenuControllerArrowDirection::kDown || m_arrow == UIMenuControllerArrowDirection::kDefault) {
            context->LineTo(m_arrowAt + a, maxY);
            context->LineTo(m_arrowAt, maxY + a);
            context->LineTo(m_arrowAt - a, maxY);
        }
        context->LineTo(minX + r, maxY);
        context->AddEllipticalArc(minX + r, maxY - r, r, r, M_PI / 2, M_PI / 2);
        if (m_arrow == UIMenuControllerArrowDirection::kLeft) {
            context->LineTo(minX, m_arrowAt + a);
            context->LineTo(minX - a, m_arrowAt);
            context->LineTo(minX, m_arrowAt - a);
        }
        context->LineTo(minX, minY + r);
        context->AddEllipticalArc(minX + r, minY + r, r, r, M_PI, M_PI / 2);
        context->ClosePath();
        context->FillPath();

        Ref<Font> font = Font::SystemFont(kCalloutFontSize);
        // One height for all the titles keeps them level with each other.
        const double lineHeight = StringDrawing::SizeOnOneLine(*font, u"M").height;
        double x = minX;
        for (size_t i = 0; i < m_items.size(); ++i) {
            // A separator stands before each item but the first, 6 points short of the bar at both
            // ends. It changes the fill colour, so white is set again for each title.
            if (i > 0) {
                context->SetFillColor(GraphicsColor { 0.45, 0.45, 0.45, 1 });
                context->FillRect({ std::round(x), minY + 6, 1, b.height - 12 });
            }
            context->SetFillColor(GraphicsColor { 1, 1, 1, 1 });
            const std::u16string title = Unicode::DecodeUTF8Lossy(m_items[i].title);
            StringDrawing::DrawAtPoint(*context, *font, title,
                { std::round(x + kCalloutPadding), std::round(minY + (b.height - lineHeight) / 2) });
            x += m_widths[i];
        }
    }

    // The bar and its arrow take touches; the clear rest of the arrow's
    // strip lies over the text and lets them through to it.
    bool pointInside(GraphicsPoint point, UIEvent* event) override
    {
        if (!UIView::pointInside(point, event))
            return false;
        const GraphicsRect b = bar();
        if (point.x >= b.x && point.x < b.MaxX() && point.y >= b.y && point.y < b.MaxY())
            return true;
        const double a = UIMenuController::kCalloutArrow;
        const bool acrossX
            = m_arrow == UIMenuControllerArrowDirection::kLeft || m_arrow == UIMenuControllerArrowDirection::kRight;
        // A point in the view but off the bar is in the arrow's strip, so only its place along
        // that strip is left to test. The arrow counts as a box, not a triangle: with the tip at
        // 100, x from 90 up to but not including 110 is inside.
        const double along = acrossX ? point.y : point.x;
        return along >= m_arrowAt - a && along < m_arrowAt + a;
    }

    // Each item's place on the bar, for the shown-view list.
    std::vector<ShownPart> shownParts() const override
    {
        std::vector<ShownPart> parts;
        const GraphicsRect b = bar();
        double x = b.x;
        for (size_t i = 0; i < m_items.size(); ++i) {
            // Uses the same running sum of widths as drawRect and touchesEnded; the three must
            // agree, or a tap would pick another item than the one drawn there.
            parts.push_back({ { x, b.y, m_widths[i], b.height }, Unicode::DecodeUTF8Lossy(m_items[i].title) });
            x += m_widths[i];
        }
        return parts;
    }

    // Nothing is chosen until the touch ends, so a finger can slide to another item first.
    void touchesBegan(const UITouchSet&, UIEvent*) override { }
    void touchesMoved(const UITouchSet&, UIEvent*) override { }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override
    {
        if (touches.empty())
            return;
        const GraphicsPoint p = touches.front()->locationInView(this);
        const GraphicsRect b = bar();
        // Lifting on the arrow's strip chooses nothing and leaves the menu up, although a touch
        // may begin on the arrow.
        if (p.y < b.y || p.y >= b.MaxY())
            return;
        double x = b.x;
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (p.x >= x && p.x < x + m_widths[i]) {
                // The tap hides the menu, which takes this view out of the window and drops the
                // controller's reference to it. The copied title and the extra reference keep both
                // alive until the call returns.
                const std::string title = m_items[i].title;
                Ref<UIView> kept(*this);
                UIMenuController::sharedMenuController().tapItemWithTitle(title);
                return;
            }
            x += m_widths[i];
        }
    }

private:
    std::vector<UIMenuItem> m_items;
    std::vector<double> m_widths;
    UIMenuControllerArrowDirection m_arrow;
    double m_arrowAt;
};

} // namespace

UIMenuController& UIMenuController::sharedMenuController()
{
    static UIMenuController menu;
    return menu;
}

const String& UIMenuController::kDidHideMenuNotification()
{
    static String* name = String::CreateConstant(u"UIMenuControllerDidHideMenuNotification");
    return *name;
}

const String& UIMenuController::kDidShowMenuNotification()
{
    static String* name = String::CreateConstant(u"UIMenuControllerDidShowMenuNotification");
    return *name;
}

const std::vector<UIMenuItem>& UIMenuController::standardItems()
{
    // The order here is the order on the bar. The action strings are what the responder chain is
    // asked about and told to perform.
    static const std::vector<UIMenuItem> items { { "Cut", "cut:" }, { "Copy", "copy:" }, { "Paste", "paste:" },
        { "Select", "select:" }, { "Select All", "selectAll:" }, { "Delete", "delete:" } };
    return items;
}

void UIMenuController::setTargetRect(const GraphicsRect& rect, UIView* view)
{
    // The rect is in the view's own coordinates and is converted only in showCallout, so a callout
    // already up does not follow a new target. The view is held until another target is set or
    // reset runs.
    m_target = rect;
    m_view = view;
}

void UIMenuController::setMenuVisible(bool visible, bool)
{
    // Runs before the test for no change, so hiding clears a callout in either case. Showing draws
    // nothing by itself; showCallout must follow.
    if (!visible)
        removeCallout();
    if (visible == m_visible)
        return;
    // Stored before posting, so observers that ask see the new state. Setting the same value again
    // posts nothing.
    m_visible = visible;
    NotificationCenter::Default().Post(visible ? kDidShowMenuNotification() : kDidHideMenuNotification());
}

std::vector<UIMenuItem> UIMenuController::visibleItems() const
{
    std::vector<UIMenuItem> shown;
    UIResponder* first = UIApplication::firstResponder();
    if (!first)
        return shown;
    // An item is offered only when some responder answers for its action now; without a first
    // responder the list is empty.
    auto offer = [&](const UIMenuItem& item) {
        if (first->targetForAction(item.action, nullptr))
            shown.push_back(item);
    };
    for (const UIMenuItem& item : standardItems())
        offer(item);
    for (const UIMenuItem& item : m_items)
        offer(item);
    return shown;
}

bool UIMenuController::tapItemWithTitle(const std::string& title)
{
    if (!m_visible)
        return false;
    // The list is built afresh, so an item the chain has stopped accepting cannot be tapped. It is
    // also a copy, so observers may replace the menu's items during the loop. Of two items with
    // one title the first wins, a standard one before a custom one.
    for (const UIMenuItem& item : visibleItems()) {
        if (item.title != title)
            continue;
        UIResponder* first = UIApplication::firstResponder();
        UIResponder* target = first ? first->targetForAction(item.action, nullptr) : nullptr;
        // Hides before performing, so an action that shows the menu again leaves it up.
        setMenuVisible(false);
        return target && target->performAction(item.action, nullptr);
    }
    return false;
}

GraphicsRect UIMenuController::CalloutFrame(const GraphicsRect& target, GraphicsSize size, const GraphicsRect& window,
    UIMenuControllerArrowDirection arrow, UIMenuControllerArrowDirection* used)
{
    using D = UIMenuControllerArrowDirection;
    const double a = kCalloutArrow, m = kCalloutMargin;
    D drawn = arrow;
    // The size given leaves out the arrow, so both are needed above the target, plus the margin.
    // With a 38-point bar and a window starting at 0, a target at y 60 leaves 12 and the callout
    // goes above; at y 50 it leaves 2, under the margin of 4, and it goes below.
    if (drawn == D::kDefault)
        drawn = target.y - size.height - a >= window.y + m ? D::kDown : D::kUp;
    GraphicsRect frame;
    if (drawn == D::kLeft || drawn == D::kRight) {
        frame.width = size.width + a;
        frame.height = size.height;
        // The arrow points at the target, so a left arrow puts the callout to the target's right,
        // and a right arrow to its left.
        frame.x = drawn == D::kLeft ? target.MaxX() : target.x - frame.width;
        frame.y = target.y + target.height / 2 - frame.height / 2;
    } else {
        frame.width = size.width;
        frame.height = size.height + a;
        frame.x = target.x + target.width / 2 - frame.width / 2;
        frame.y = drawn == D::kDown ? target.y - frame.height : target.MaxY();
    }
    // Inside the window, however far the target lies outside it.
    frame.x = std::clamp(frame.x, window.x + m, std::max(window.x + m, window.MaxX() - m - frame.width));
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. A frame too large for the window is thus pinned to the near margin: 400 wide in a
    // window of 320 gives limits of 4 and 4.
    frame.y = std::clamp(frame.y, window.y + m, std::max(window.y + m, window.MaxY() - m - frame.height));
    if (used)
        *used = drawn;
    return frame;
}

void UIMenuController::showCallout()
{
    // Taking the old callout down first means at most one is up, and none is left when a return
    // below is taken.
    removeCallout();
    UIWindow* window = m_view ? m_view->window() : nullptr;
    if (!m_visible || !window)
        return;
    std::vector<UIMenuItem> items = visibleItems();
    if (items.empty())
        return;
    Ref<Font> font = Font::SystemFont(kCalloutFontSize);
    std::vector<double> widths;
    double width = 0;
    for (const UIMenuItem& item : items) {
        // Rounded up to whole points with padding on both sides, matching where drawRect starts
        // each title: a title 30.2 wide takes 31 + 24 = 55.
        const double w = std::ceil(StringDrawing::SizeOnOneLine(*font, Unicode::DecodeUTF8Lossy(item.title)).width)
            + 2 * kCalloutPadding;
        widths.push_back(w);
        width += w;
    }
    const GraphicsRect target = m_view->convertRectToView(m_target, window);
    // CalloutFrame replaces kDefault with the side it chose, so the view is built with a real
    // direction.
    UIMenuControllerArrowDirection drawn = m_arrow;
    const GraphicsRect frame = CalloutFrame(target, { width, kCalloutHeight }, window->bounds(), m_arrow, &drawn);
    // The tip is measured from the frame's origin and held 17 points (radius 7 plus arrow 10) from
    // both ends, so the arrow's base stays clear of the rounded corners. In a frame 110 wide it
    // may lie from 17 to 93: a target centred at 20 with the frame at 4 gives 16, raised to 17.
    const bool sideways
        = drawn == UIMenuControllerArrowDirection::kLeft || drawn == UIMenuControllerArrowDirection::kRight;
    // The arrow's tip stays over the target where the bar allows.
    const double arrowAt = sideways
        ? std::clamp(target.y + target.height / 2 - frame.y, kCalloutRadius + kCalloutArrow,
            std::max(kCalloutRadius + kCalloutArrow, frame.height - kCalloutRadius - kCalloutArrow))
        : std::clamp(target.x + target.width / 2 - frame.x, kCalloutRadius + kCalloutArrow,
            std::max(kCalloutRadius + kCalloutArrow, frame.width - kCalloutRadius - kCalloutArrow));
    Ref<UIView> callout = adoptRef(new UIMenuCalloutView(frame, std::move(items), std::move(widths), drawn, arrowAt));
    window->addSubview(callout);
    m_callout = std::move(callout);
}

void UIMenuController::removeCallout()
{
    // The reference leaves the member before the view is removed, and the local one keeps the view
    // alive until that is done.
    if (RefPtr<UIView> callout = std::move(m_callout))
        callout->removeFromSuperview();
}

void UIMenuController::reset()
{
    // Clears the state directly, without setMenuVisible, so no did-hide notification is posted
    // even if the menu was up.
    removeCallout();
    m_items.clear();
    m_target = {};
    m_view = nullptr;
    m_arrow = UIMenuControllerArrowDirection::kDefault;
    m_visible = false;
}

} // namespace kelmo
