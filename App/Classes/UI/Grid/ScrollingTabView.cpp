/*
 * Draws a scrolling strip of slanted sheet tabs and turns touches on it into selecting,
 * reordering, adding, renaming and deleting. A touch records its point, a long press picks up the
 * tab there, and moves slide a neighbour aside on a timer until the two swap places in the list.
 * The lift ends the drag, and the results go out as notifications. Positions are not stored:
 * drawing and hit testing both add up measured tab widths. An index of -1 in the drag fields means
 * that no tab is being moved.
 */
#include "App/Classes/UI/Grid/ScrollingTabView.h"

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

std::string Text(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// The whole-point part, towards zero; 0 for what is not finite.
int32_t Whole(double value)
{
    // Converting a NaN or an out-of-range double to an integer is undefined, so both are dealt
    // with first. The clamp lies inside the int32_t range; 12.9 becomes 12 and -12.9 becomes -12.
    if (!std::isfinite(value))
        return 0;
    return int32_t(std::clamp(std::trunc(value), -2.0e9, 2.0e9));
}

// The string's reference is given up and never released, so the result stays valid for the life of
// the process. Each call makes a new string, so call this only to initialise a static, as the
// accessors below do.
const String& Name(const char16_t* text)
{
    return *String::Create(text).leakRef();
}

} // namespace

const String& ScrollingTabView::kTabSelectionChanged()
{
    static const String& name = Name(u"scrollingTabView_tabSelectionChanged");
    return name;
}
const String& ScrollingTabView::kNewTab()
{
    static const String& name = Name(u"scrollingTabView_newTab");
    return name;
}
const String& ScrollingTabView::kTabsOrderChanged()
{
    static const String& name = Name(u"kScrollingTabView_tabsOrderChanged");
    return name;
}
const String& ScrollingTabView::kTabRenamed()
{
    static const String& name = Name(u"kScrollingTabViewTabRenamed");
    return name;
}
const String& ScrollingTabView::kTabDeleted()
{
    static const String& name = Name(u"kScrollingTabViewTabDeleted");
    return name;
}

Ref<ScrollingTabView> ScrollingTabView::initWithFrame(GraphicsRect frame)
{
    Ref<ScrollingTabView> strip = adoptRef(new ScrollingTabView(frame));
    // The action is empty because the work is done in gestureRecognizerShouldBegin, which the
    // recognizer reaches through its delegate.
    strip->m_longPress = UILongPressGestureRecognizer::Create([](UIGestureRecognizer&) {});
    strip->m_longPress->setDelegate(strip.get());
    strip->addGestureRecognizer(*strip->m_longPress);
    return strip;
}

ScrollingTabView::ScrollingTabView(GraphicsRect frame) : UIScrollView(frame), m_font(Font::SystemFont(14))
{
    setDelegate(this);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setClipsToBounds(false);
}

ScrollingTabView::~ScrollingTabView()
{
    // The timer's callback holds a plain this, and both alerts have this view as their delegate.
    // They are cut off here, along with the delayed calls, so that none of them reaches a
    // destroyed view.
    stopAnimationTimer();
    UIApplication::runLoop().CancelPerforms(*this);
    if (m_sheet)
        m_sheet->setDelegate(nullptr);
    if (m_prompt)
        m_prompt->setDelegate(nullptr);
    setDelegate(nullptr);
}

// ---- The owner's calls

void ScrollingTabView::addTab(const String* name, const GraphicsColor& colour, bool isProtected)
{
    Ref<TabObject> tab = TabObject::Create();
    tab->tabName = name ? std::u16string(name->View()) : std::u16string();
    tab->tabColour = colour;
    tab->isProtected = isProtected;
    // The padlock image is chosen once, from the colour given here: light on a dark tab, dark on a
    // light one. Each tab gets a lock view, but drawTab puts it on the strip only if the tab is
    // protected.
    tab->lockImageName = isDarkBackground(*tab) ? "lock_light.png" : "lock.png";
    tab->lock = UIImageView::Create({ 0, 0, double(kLockSize), double(kLockSize) }, imageNamed(tab->lockImageName));
    m_tabs.push_back(std::move(tab));
    layoutSubviews();
}

void ScrollingTabView::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Hiding the "+" tab also takes its width out of totalTabsWidth, so a tap past the last tab
    // can no longer ask for a new one.
    m_showAddTab = !readOnly;
}

void ScrollingTabView::renameTab(const String* name)
{
    // Sets the title of the selected tab, whichever that is. The rename prompt only posts the new
    // name; a call to this method is what changes the strip.
    setSelectedTabTitle(name);
    setNeedsDisplay();
}

void ScrollingTabView::setSelectedTabTitle(const String* title)
{
    if (m_selectedTabIndex >= 0 && size_t(m_selectedTabIndex) < m_tabs.size())
        m_tabs[size_t(m_selectedTabIndex)]->tabName = title ? std::u16string(title->View()) : std::u16string();
}

void ScrollingTabView::removeAllTabs()
{
    // The lock views are subviews of the strip and would stay visible after their tabs are gone.
    // m_selectedTabIndex is not reset, so code that uses it has to check it against the list.
    for (const Ref<TabObject>& tab : m_tabs) {
        if (tab->lock)
            tab->lock->removeFromSuperview();
    }
    m_tabs.clear();
}

int32_t ScrollingTabView::indexOfTabNamed(const String* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (MobileHelper::MatchStringNoCase(String::Create(m_tabs[i]->tabName).get(), name))
            return int32_t(i);
    }
    return -1;
}

// ---- Geometry

int32_t ScrollingTabView::textWidth(const std::u16string& name) const
{
    ++m_measures;
    return Whole(StringDrawing::SizeOnOneLine(*m_font, name).width);
}

int32_t ScrollingTabView::widthOf(const TabObject& tab) const
{
    // Text, a slant on each side, 20 of padding, and room for a lock. drawTab adds up the same
    // terms for the shape it draws, so change both together or taps will stop matching what is
    // seen.
    return textWidth(tab.tabName) + 2 * kDiagonalOffset + 20 + lockWidth(tab);
}

int32_t ScrollingTabView::addTabWidth() const
{
    return textWidth(u"+") + 2 * kDiagonalOffset + 20;
}

int32_t ScrollingTabView::totalTabsWidth() const
{
    int32_t total = 0;
    for (const Ref<TabObject>& tab : m_tabs)
        total += widthOf(*tab);
    return m_showAddTab ? total + addTabWidth() : total;
}

int32_t ScrollingTabView::XFromTabIndex(int32_t index) const
{
    // Measures the tabs before index on each call. An index equal to the number of tabs gives the
    // left edge of the "+" tab, and a larger one stops there too.
    int32_t x = 0;
    for (int32_t i = 0; i < index && size_t(i) < m_tabs.size(); ++i)
        x += widthOf(*m_tabs[size_t(i)]);
    return x;
}

int32_t ScrollingTabView::widthOfTab(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_tabs.size())
        return 0;
    return widthOf(*m_tabs[size_t(index)]);
}

int32_t ScrollingTabView::tabIndexFromPoint(GraphicsPoint point) const
{
    // Only x counts. With tabs 90 and 70 wide, 89 gives 0, 90 gives 1, and 160 or more gives 2,
    // the number of tabs. That last value covers both the "+" tab and the empty space after it, so
    // callers must tell them apart. A point left of the strip gives the first tab.
    int32_t right = 0;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        right += widthOf(*m_tabs[i]);
        if (double(right) > point.x)
            return int32_t(i);
    }
    return int32_t(m_tabs.size());
}

bool ScrollingTabView::isDarkBackground(const TabObject& tab)
{
    const GraphicsColor& c = tab.tabColour;
    // A weighted brightness compared with about 0.47: pure red at 0.299 counts as dark, pure green
    // at 0.587 as light. Alpha plays no part.
    return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue < 120.0 / 255.0;
}

void ScrollingTabView::layoutSubviews()
{
    // Leaves 50 of free space after the last tab. The height equals the frame's, so the strip
    // scrolls sideways only.
    setContentSize({ double(totalTabsWidth() + 50), frame().height });
}

// ---- Drawing

void ScrollingTabView::createPathForTab(
    GraphicsContext& context, GraphicsRect rect, int32_t width, int32_t height) const
{
    // The shape is widest at y, from x to x + w + d, and narrows to x + d through x + w at y + h.
    // Its right slant therefore reaches d into the next tab's place, which is why the drawing
    // order matters.
    const double x = rect.x, y = rect.y, w = width, h = height, d = kDiagonalOffset, r = 10;
    // Each corner's arc joins its two edges where they are r along from it
    // (the tangent points of a circle of radius r in the corner).
    auto corner = [&](double cx, double cy, double ax, double ay, double bx, double by) {
        const double la = std::hypot(ax - cx, ay - cy), lb = std::hypot(bx - cx, by - cy);
        const double ux = (ax - cx) / la, uy = (ay - cy) / la, vx = (bx - cx) / lb, vy = (by - cy) / lb;
        // Rounding can push the product of two unit vectors slightly past 1, where acos gives NaN;
        // the clamp prevents that.
        const double angle = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
        // The distance from the corner to each tangent point. For a right angle it equals the
        // radius, 10, and the curve handles below come to about 5.52.
        const double t = r / std::tan(angle / 2);
        const double p1x = cx + ux * t, p1y = cy + uy * t, p2x = cx + vx * t, p2y = cy + vy * t;
        context.LineTo(p1x, p1y);
        // The arc as one cubic: handles of 4/3 tan(sweep / 4) r towards
        // the corner.
        const double handle = 4.0 / 3.0 * std::tan((M_PI - angle) / 4) * r;
        context.CurveTo(p1x - ux * handle, p1y - uy * handle, p2x - vx * handle, p2y - vy * handle, p2x, p2y);
    };
    context.BeginPath();
    context.MoveTo(x, y);
    corner(x + d, y + h, x, y, x + w, y + h);
    corner(x + w, y + h, x + d, y + h, x + w + d, y);
    context.LineTo(x + w + d, y);
    context.ClosePath();
}

// Only the origin and height of rect are used. The width comes from the measured name and is
// returned, so callers pass 0 for it.
int32_t ScrollingTabView::drawTab(
    GraphicsContext& context, GraphicsRect rect, TabObject& tab, bool selected, bool moving)
{
    const std::u16string shown = tab.tabName.empty() ? std::u16string(u"x") : tab.tabName;
    ++m_measures;
    const GraphicsSize text = StringDrawing::SizeOnOneLine(*m_font, shown);
    const int32_t T = Whole(text.width);
    const int32_t L = lockWidth(tab);
    const int32_t w = T + 2 * kDiagonalOffset + 20 + L;
    const double H = rect.height;
    const int32_t h = Whole(H - 3);
    const double x = rect.x, y = rect.y;
    context.SaveState();
    context.SetStrokeColor({ 0, 0, 0, 1 });
    context.SetLineWidth(2);
    createPathForTab(context, rect, w, h);
    context.StrokePath();
    // A selected or dragged tab is filled flat with its colour, and a dragged one at 0.8 alpha so
    // that the tabs beneath show through. Other tabs fade from grey at the top to their colour.
    if (moving || selected) {
        GraphicsColor fill = tab.tabColour;
        if (moving)
            fill.alpha = 0.8;
        context.SetFillColor(fill);
        createPathForTab(context, rect, w, h);
        context.FillPath();
    } else {
        // This inner save and restore limits the clip to the gradient, so the title drawn later is
        // not cut by it. The gradient helper takes no context, so this one is made current around
        // the call.
        context.SaveState();
        createPathForTab(context, rect, w, h);
        context.Clip();
        GraphicsContext::PushCurrent(context);
        const GraphicsColor& c = tab.tabColour;
        FillBetweenPointsWithGradient(
            { 0.6, 0.6, 0.6, 1, c.red, c.green, c.blue, c.alpha }, { x + w / 2, y }, { x + w / 2, y + H });
        GraphicsContext::PopCurrent();
        context.RestoreState();
    }
    const bool dark = isDarkBackground(tab);
    const bool strong = selected && !moving;
    // White or near-white text on a dark tab, black or near-black on a light one. The full
    // contrast is kept for the selected tab while it is at rest.
    const double grey = dark ? (strong ? 1.0 : 238.0 / 255) : (strong ? 0.0 : 34.0 / 255);
    context.SetFillColor({ grey, grey, grey, 1 });
    // The shape spans w plus one slant, so half a slant is added to centre the text in it, and
    // half the lock's width is taken off to leave room on the right. The text box is one wider
    // than T because T lost its fraction: text of 40.6 has T 40 and gets 41.
    const double left = x + kDiagonalOffset / 2 + std::max(0, w - T) / 2 - L / 2;
    StringDrawing::DrawInRect(context, *m_font, shown, { left, y + (H - text.height) / 2, double(T) + 1, H },
        StringDrawing::Alignment::kLeft);
    context.RestoreState();
    // The lock is a subview and not part of the drawing, so its frame is set again on each draw to
    // follow a tab that slides or is dragged.
    if (tab.isProtected && tab.lock) {
        tab.lock->setFrame({ x + w - 10 - kLockSize, y + (H - kLockSize) / 2, double(kLockSize), double(kLockSize) });
        addSubview(*tab.lock);
    }
    return w;
}

void ScrollingTabView::drawRect(const GraphicsRect& dirty)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SetFillColor(m_legacyTintColor);
    context->FillRect(dirty);
    if (m_tabs.empty())
        return;
    // The selected tab comes second so that it lies over the slants of both neighbours.
    drawTabs(*context, dirty);
    drawSelectedTab(*context);
}

void ScrollingTabView::drawTabs(GraphicsContext& context, const GraphicsRect& dirty)
{
    const double H = bounds().height;
    // Each tab's place, measured once for the frame; only the tabs that
    // reach into the area are drawn (a slant reaches d past the width).
    std::vector<int32_t> x(m_tabs.size() + 1, 0);
    for (size_t i = 0; i < m_tabs.size(); ++i)
        x[i + 1] = x[i] + widthOf(*m_tabs[i]);
    auto shows = [&](double left, double width) {
        return left + width + kDiagonalOffset >= dirty.x && left <= dirty.x + dirty.width;
    };
    if (m_showAddTab && shows(x.back(), addTabWidth())) {
        Ref<TabObject> plus = TabObject::Create();
        plus->tabName = u"+";
        plus->tabColour = { 0.9, 0.9, 0.9, 1 };
        drawTab(context, { double(x.back()), 0, 0, H }, *plus, false, false);
    }
    // Goes from right to left so that each tab's right slant covers the start of the next one; the
    // "+" tab is drawn before them all for the same reason. The signed index lets the loop end at
    // -1 and skip an empty list.
    for (int32_t i = int32_t(m_tabs.size()) - 1; i >= 0; --i) {
        TabObject& tab = *m_tabs[size_t(i)];
        double left = x[size_t(i)];
        if (i == m_tabBeingMovedOutOfTheWay)
            left += m_offsetOfTabBeingMovedOutOfTheWay;
        // The dragged tab is left to drawSelectedTab, which knows its offset; picking a tab up
        // always selects it. That method also places the selected tab's lock, so the lock is not
        // removed here.
        if (i == m_tabBeingMoved || !shows(left, x[size_t(i) + 1] - x[size_t(i)])) {
            // A lock left where its tab no longer is would show there.
            if (tab.lock && i != m_selectedTabIndex)
                tab.lock->removeFromSuperview();
            continue;
        }
        drawTab(context, { left, 0, 0, H }, tab, i == m_selectedTabIndex, false);
    }
}

void ScrollingTabView::drawSelectedTab(GraphicsContext& context)
{
    // A selected tab that is sliding aside was already drawn by drawTabs with its offset. Drawing
    // it again here would show it at its resting place too.
    if (m_selectedTabIndex < 0 || size_t(m_selectedTabIndex) >= m_tabs.size()
        || m_selectedTabIndex == m_tabBeingMovedOutOfTheWay)
        return;
    double x = XFromTabIndex(m_selectedTabIndex);
    const bool moving = m_selectedTabIndex == m_tabBeingMoved;
    if (moving)
        x += m_offsetOfTabBeingMoved;
    drawTab(context, { x, 0, 0, bounds().height }, *m_tabs[size_t(m_selectedTabIndex)], true, moving);
}

// ---- The drag

void ScrollingTabView::startTabAnimation(int32_t index, int32_t isLeft)
{
    // isLeft is 1 when the right neighbour has to slide left, 0 when the left one has to slide
    // right, and -1 to mark index as dragged without any slide. At either end of the list there is
    // no neighbour, so the tab still follows the finger but nothing swaps.
    const int32_t neighbour = isLeft == 1 ? index + 1 : index - 1;
    if (isLeft == -1 || neighbour < 0 || size_t(neighbour) >= m_tabs.size()) {
        m_tabBeingMovedOutOfTheWay = -1;
    } else {
        stopAnimationTimer();
        m_animationTimer
            = UIApplication::runLoop().ScheduleTimer(kSlideInterval, true, [this](Timer&) { progressAnimation(); });
        m_animationDirection = isLeft == 1 ? 1 : 0;
        m_tabBeingMovedOutOfTheWay = neighbour;
    }
    m_tabBeingMoved = index;
}

void ScrollingTabView::progressAnimation()
{
    // A tick that comes without both a dragged and a yielding tab has nothing to move, so it ends
    // the timer.
    if (m_tabBeingMovedOutOfTheWay < 0 || m_tabBeingMoved < 0) {
        stopAnimationTimer();
        return;
    }
    bool complete = false;
    if (m_animationDirection == 0) {
        m_offsetOfTabBeingMovedOutOfTheWay += kSlideStep;
        complete = m_offsetOfTabBeingMovedOutOfTheWay > widthOfTab(m_tabBeingMovedOutOfTheWay);
    } else {
        m_offsetOfTabBeingMovedOutOfTheWay -= kSlideStep;
        // In this direction the yielding tab is the one after the dragged tab, so index - 1 is the
        // dragged tab itself. If that is 80 wide, the slide is complete once the offset falls
        // below -80.
        complete = m_offsetOfTabBeingMovedOutOfTheWay < -widthOfTab(m_tabBeingMovedOutOfTheWay - 1);
    }
    if (complete) {
        stopAnimationTimer();
        m_offsetOfTabBeingMovedOutOfTheWay = 0;
        // The two tabs are neighbours, so removing one and inserting it at the other's index swaps
        // them: A, B, C with A dragged over index 1 becomes B, C and then B, A, C. The reference
        // keeps the tab alive in between.
        Ref<TabObject> moved = m_tabs[size_t(m_tabBeingMoved)];
        m_tabs.erase(m_tabs.begin() + m_tabBeingMoved);
        m_tabs.insert(m_tabs.begin() + m_tabBeingMovedOutOfTheWay, std::move(moved));
        m_tabBeingMoved = m_tabBeingMovedOutOfTheWay;
        m_tabBeingMovedOutOfTheWay = -1;
        m_selectedTabIndex = m_tabBeingMoved;
        // The drag is measured again from the tab's new place so that it does not jump under the
        // finger. If it was grabbed 30 from its left edge and now starts at 70, the origin is 100;
        // a finger at 85 gives an offset of -15, and the tab is drawn at 55, still 30 left of the
        // finger.
        m_lastPoint.x = XFromTabIndex(m_tabBeingMoved) + m_diffBetweenLastPointAndLeftOfTab;
        m_offsetOfTabBeingMoved = Whole(m_lastPointMoved.x - m_lastPoint.x);
        m_tabsOrderChanged = true;
    }
    setNeedsDisplay();
}

void ScrollingTabView::stopAnimationTimer()
{
    if (m_animationTimer)
        m_animationTimer->Invalidate();
    m_animationTimer = nullptr;
}

void ScrollingTabView::doLongPressAction()
{
    m_pressed = true;
    // Scrolling stays off until endDrag, so each path that ends a touch has to call it, even if no
    // tab was picked up.
    setScrollEnabled(false);
    // A read-only strip reorders nothing.
    if (m_readOnly) {
        m_tabBeingMoved = -1;
        return;
    }
    const int32_t i = tabIndexFromPoint(m_lastPoint);
    m_initialIndexOfTabBeingMoved = i;
    // A press on the "+" tab or the empty space gives an index past the list and picks up nothing.
    m_tabBeingMoved = size_t(i) < m_tabs.size() ? i : -1;
    if (m_tabBeingMoved < 0) {
        setNeedsDisplay();
        return;
    }
    m_diffBetweenLastPointAndLeftOfTab = Whole(m_lastPoint.x - XFromTabIndex(m_tabBeingMoved));
    if (m_tabBeingMoved != m_selectedTabIndex) {
        m_selectedTabIndex = m_tabBeingMoved;
        // The change is only noted here and announced when the touch ends, so observers do not
        // react in the middle of a drag.
        m_selectionChanged = true;
    }
    setNeedsDisplay();
    startTabAnimation(m_tabBeingMoved, -1);
}

// ---- Touches

void ScrollingTabView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    // The long press reads this point to find its tab, and touchesMoved measures the drag from it.
    if (!touches.empty())
        m_lastPoint = touches.front()->locationInView(this);
    UIScrollView::touchesBegan(touches, event);
}

void ScrollingTabView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    if (m_tabBeingMoved != -1 && !touches.empty()) {
        m_lastPointMoved = touches.front()->locationInView(this);
        m_offsetOfTabBeingMoved = Whole(m_lastPointMoved.x - m_lastPoint.x);
        // A neighbour starts to yield once the tab has moved more than half its own width: for a
        // width of 80, at 41 to either side.
        const int32_t half = widthOfTab(m_tabBeingMoved) / 2;
        if (m_offsetOfTabBeingMoved > half)
            startTabAnimation(m_tabBeingMoved, 1);
        else if (m_offsetOfTabBeingMoved < -half)
            startTabAnimation(m_tabBeingMoved, 0);
        setNeedsDisplay();
    }
    UIScrollView::touchesMoved(touches, event);
}

void ScrollingTabView::endDrag(bool report)
{
    // Reported only if at least one swap was completed, and before the fields are cleared, since
    // the final index is read from them. A slide that is still under way is dropped, and the list
    // keeps the order of the last finished swap.
    if (report && m_tabBeingMoved != -1 && m_tabsOrderChanged) {
        Ref<Dictionary> info = Dictionary::Create();
        info->Set(kInitialIndexKey, Number::CreateInteger(m_initialIndexOfTabBeingMoved));
        info->Set(kFinalIndexKey, Number::CreateInteger(m_tabBeingMoved));
        NotificationCenter::Default().Post(kTabsOrderChanged(), nullptr, info.get());
    }
    m_tabBeingMoved = -1;
    m_tabBeingMovedOutOfTheWay = -1;
    m_offsetOfTabBeingMoved = 0;
    m_offsetOfTabBeingMovedOutOfTheWay = 0;
    m_tabsOrderChanged = false;
    m_pressed = false;
    stopAnimationTimer();
    setScrollEnabled(true);
}

void ScrollingTabView::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    // Read before endDrag clears it, so that letting go of a dragged tab over the "+" does not add
    // a new one.
    const bool dragged = m_tabBeingMoved != -1;
    endDrag(true);
    if (!touches.empty()) {
        const UITouch& touch = *touches.front();
        const GraphicsPoint at = touch.locationInView(this);
        const int32_t i = tabIndexFromPoint(at);
        if (touch.tapCount() == 1) {
            if (size_t(i) == m_tabs.size()) {
                // The total includes the "+" tab only while it is shown. When it is hidden the
                // total ends at the last tab, so no point that gets here can pass the test.
                if (at.x < totalTabsWidth() && !dragged)
                    NotificationCenter::Default().Post(kNewTab());
            } else if (i != m_selectedTabIndex) {
                m_selectedTabIndex = i;
                m_selectionChanged = true;
            }
            setNeedsDisplay();
        } else if (touch.tapCount() == 2) {
            // Only on the selected tab itself: the sheet acts on that tab,
            // never on one the person did not point at (the "+" tab).
            if (!m_readOnly && size_t(i) < m_tabs.size() && i == m_selectedTabIndex) {
                UIApplication::runLoop().PerformAfterDelay(*this, "deleteOrRenameTabAtIndex", 0.1,
                    [i](Object& self) { static_cast<ScrollingTabView&>(self).deleteOrRenameTabAtIndex(i); });
            }
        }
    }
    if (m_selectionChanged) {
        // Cleared before the post is queued, so one change is announced once.
        m_selectionChanged = false;
        UIApplication::runLoop().PerformAfterDelay(*this, "doSelectionChanged", 0.05,
            [](Object&) { NotificationCenter::Default().Post(kTabSelectionChanged()); });
    }
    setNeedsDisplay();
    UIScrollView::touchesEnded(touches, event);
}

void ScrollingTabView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    UIScrollView::touchesCancelled(touches, event);
    // A cancel ends the drag as a touch end does; an order already changed
    // is the list's order now, so it is reported.
    endDrag(true);
    if (m_selectionChanged) {
        m_selectionChanged = false;
        UIApplication::runLoop().PerformAfterDelay(*this, "doSelectionChanged", 0.05,
            [](Object&) { NotificationCenter::Default().Post(kTabSelectionChanged()); });
    }
    setNeedsDisplay();
}

bool ScrollingTabView::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    if (&recognizer == m_longPress.get()) {
        // The drag starts from this question, and the answer is always no. The recognizer thus
        // never takes over, and the strip goes on receiving the touch's moves and its end.
        doLongPressAction();
        return false;
    }
    return true;
}

// ---- Delete and rename

void ScrollingTabView::deleteOrRenameTabAtIndex(int32_t)
{
    if (m_readOnly)
        return;
    const std::string cancel = Text(u"Cancel"), destroy = Text(u"Delete");
    std::vector<std::string> others;
    if (m_showRenameOption)
        others.push_back(Text(u"Rename"));
    // Kept in m_sheet because the answer is matched by identity. Delete comes back as index 0 and
    // Rename, when offered, as a higher one.
    m_sheet = UIAlertView::sheetWithTitle(Text(u"DELETE_OR_RENAME_TAB"), this, &cancel, &destroy, others);
    m_sheet->setTag(kDeleteOrRenameSheetTag);
    present(*m_sheet);
}

void ScrollingTabView::deleteTabAtIndex(int32_t index)
{
    // The last remaining tab cannot be deleted; that case and a bad index both end in the same
    // message.
    if (m_tabs.size() < 2 || index < 0 || size_t(index) >= m_tabs.size()) {
        const std::string ok = Text(u"OK");
        present(UIAlertView::alertWithTitle(Text(u"Delete Failed"), Text(u"FAILED_TO_DELETE_TAB"), nullptr, &ok, {}));
        return;
    }
    // All locks are taken off, not just the deleted tab's, because the tabs after it move. Drawing
    // puts back those that are still needed.
    for (const Ref<TabObject>& tab : m_tabs) {
        if (tab->lock)
            tab->lock->removeFromSuperview();
    }
    m_tabs.erase(m_tabs.begin() + index);
    layoutSubviews();
    // Posted after the list and content size have changed, so observers see the strip without the
    // tab.
    NotificationCenter::Default().Post(kTabDeleted());
    setNeedsDisplay();
}

void ScrollingTabView::renameTabAtIndex(int32_t index)
{
    if (index < 0 || size_t(index) >= m_tabs.size())
        return;
    const std::string cancel = Text(u"Cancel");
    m_prompt = UIAlertView::alertWithTitle(
        Text(u"Sheet Name"), Text(u"Enter a new name for the sheet"), this, &cancel, { Text(u"OK") });
    m_prompt->setAlertViewStyle(UIAlertViewStyle::kPlainTextInput);
    m_prompt->setTag(kRenameAlertTag);
    if (UITextField* field = m_prompt->textFieldAtIndex(0)) {
        field->setPlaceholder(
            std::u16string(Bundle::LocalizedString(u"<Enter sheet name>", u"Quv_Localizable")->View()));
        field->setTextAlignment(StringDrawing::Alignment::kLeft);
        field->setText(m_tabs[size_t(index)]->tabName);
    }
    present(*m_prompt);
    // Focus is asked for after presenting, since a text field can become first responder only once
    // it is in a window.
    if (UITextField* field = m_prompt->textFieldAtIndex(0))
        field->becomeFirstResponder();
}

void ScrollingTabView::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    // Clearing m_sheet or m_prompt below may drop the last other reference, while the alert's tag
    // and text field are still to be read.
    Ref<UIAlertView> keep(alert);
    if (&alert == m_sheet.get()) {
        m_sheet = nullptr;
        if (alert.tag() != kDeleteOrRenameSheetTag || index == alert.cancelButtonIndex())
            return;
        if (index == 0)
            deleteTabAtIndex(m_selectedTabIndex);
        else if (index > 0)
            renameTabAtIndex(m_selectedTabIndex);
        return;
    }
    if (&alert != m_prompt.get())
        return;
    m_prompt = nullptr;
    // Cancel is the first button and OK the second, so only index 1 goes on to rename.
    if (alert.tag() != kRenameAlertTag || index != 1)
        return;
    UITextField* field = alert.textFieldAtIndex(0);
    Ref<String> name = String::Create(field ? field->text() : std::u16string());
    if (name->View().empty()) {
        const std::string ok = Text(u"OK");
        present(UIAlertView::alertWithTitle(
            Text(u"Warning"), Text(u"You must enter a name for the tab."), nullptr, &ok, {}));
        return;
    }
    // A name that already finds the selected tab changes nothing, so no post is sent. Otherwise
    // the strip keeps its old title, and the new name travels in the notification.
    if (indexOfTabNamed(name.get()) == m_selectedTabIndex)
        return;
    Ref<Dictionary> info = Dictionary::Create();
    info->Set(kTabNameKey, name.get());
    NotificationCenter::Default().Post(kTabRenamed(), this, info.get());
}

void ScrollingTabView::present(UIAlertView& alert)
{
    // A presenter, when one is set, takes the place of show() for every alert of the strip,
    // including the plain messages that have no delegate.
    if (m_alertPresenter)
        m_alertPresenter(alert);
    else
        alert.show();
}

} // namespace kelmo
