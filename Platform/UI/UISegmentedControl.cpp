/*
 * A row of titled or pictured segments with at most one selected. Drawing, hit testing and
 * rectForSegmentAtIndex take their segment widths from widths(), so what is seen and what is
 * touched agree. While a touch is tracked only m_pressed changes; lifting it over an enabled
 * segment sets m_selected and sends the value-changed event. Selecting from code sends no event.
 * Inserting or removing segments shifts the selected index so that it stays with the same segment.
 */
#include "Platform/UI/UISegmentedControl.h"

#include "Platform/Text/StringDrawing.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// The bar style's height, and the others' (without a frame).
constexpr double kBarHeight = 30;
constexpr double kSegmentHeight = 29;
constexpr double kSegmentPadding = 12;
constexpr double kCornerRadius = 4;

} // namespace

UISegmentedControl::UISegmentedControl(const std::vector<Item>& items, GraphicsRect frame)
    : UIControl(frame),
      m_font(Font::SystemFont(13))
{
    for (const Item& item : items)
        m_segments.push_back({ item.title, item.image, 0, true });
    // Needs the segments and font in place, as it measures them. A frame with only one zero side
    // is kept as given.
    if (frame.width == 0 && frame.height == 0)
        setFrame({ frame.x, frame.y, sizeThatFits({}).width, sizeThatFits({}).height });
}

Ref<UISegmentedControl> UISegmentedControl::Create(const std::vector<Item>& items, GraphicsRect frame)
{
    return adoptRef(new UISegmentedControl(items, frame));
}

Ref<UISegmentedControl> UISegmentedControl::CreateWithTitles(
    const std::vector<std::u16string>& titles, GraphicsRect frame)
{
    std::vector<Item> items;
    for (const std::u16string& title : titles)
        items.push_back({ title, nullptr });
    return Create(items, frame);
}

void UISegmentedControl::insertSegmentWithTitle(std::u16string title, size_t index, bool)
{
    // An index past the end appends.
    index = std::min(index, m_segments.size());
    m_segments.insert(m_segments.begin() + long(index), Segment { std::move(title), nullptr, 0, true });
    // With segment 1 selected, inserting at 1 moves the old one to 2, and the selection follows
    // it. kNoSegment is negative, so no selection stays no selection.
    if (m_selected >= long(index))
        ++m_selected;
    setNeedsDisplay();
}

void UISegmentedControl::insertSegmentWithImage(RefPtr<UIImage> image, size_t index, bool)
{
    index = std::min(index, m_segments.size());
    m_segments.insert(m_segments.begin() + long(index), Segment { {}, std::move(image), 0, true });
    if (m_selected >= long(index))
        ++m_selected;
    setNeedsDisplay();
}

void UISegmentedControl::removeSegmentAtIndex(size_t index, bool)
{
    if (index >= m_segments.size())
        return;
    m_segments.erase(m_segments.begin() + long(index));
    // Removing the selected segment leaves none selected, without an event. With 2 selected,
    // removing 0 makes the selection 1.
    if (m_selected == long(index))
        m_selected = kNoSegment;
    else if (m_selected > long(index))
        --m_selected;
    // The pressed index might now name a different segment, or none at all, so the highlight is
    // dropped.
    m_pressed = kNoSegment;
    setNeedsDisplay();
}

void UISegmentedControl::removeAllSegments()
{
    m_segments.clear();
    m_selected = m_pressed = kNoSegment;
    setNeedsDisplay();
}

void UISegmentedControl::setTitle(std::u16string title, size_t index)
{
    if (index >= m_segments.size())
        return;
    m_segments[index].title = std::move(title);
    // A segment shows a title or an image, not both. Measuring and drawing look at the image
    // first, so one left here would hide the new title.
    m_segments[index].image = nullptr;
    setNeedsDisplay();
}

std::u16string UISegmentedControl::titleForSegmentAtIndex(size_t index) const
{
    return index < m_segments.size() ? m_segments[index].title : std::u16string();
}

void UISegmentedControl::setImage(RefPtr<UIImage> image, size_t index)
{
    if (index >= m_segments.size())
        return;
    m_segments[index].image = std::move(image);
    m_segments[index].title.clear();
    setNeedsDisplay();
}

UIImage* UISegmentedControl::imageForSegmentAtIndex(size_t index) const
{
    return index < m_segments.size() ? m_segments[index].image.get() : nullptr;
}

void UISegmentedControl::setWidth(double width, size_t index)
{
    if (index >= m_segments.size())
        return;
    // Zero means the segment shares the space left over; negative and non-finite widths are turned
    // into it.
    m_segments[index].width = std::isfinite(width) && width > 0 ? width : 0;
    setNeedsDisplay();
}

double UISegmentedControl::widthForSegmentAtIndex(size_t index) const
{
    return index < m_segments.size() ? m_segments[index].width : 0;
}

void UISegmentedControl::setEnabledForSegmentAtIndex(bool enabled, size_t index)
{
    if (index >= m_segments.size())
        return;
    m_segments[index].enabled = enabled;
    setNeedsDisplay();
}

bool UISegmentedControl::isEnabledForSegmentAtIndex(size_t index) const
{
    return index < m_segments.size() && m_segments[index].enabled;
}

// Any index out of range clears the selection. No event is sent, so a handler may call this
// without setting itself off again. A disabled segment can be selected this way, though not by
// touch.
void UISegmentedControl::setSelectedSegmentIndex(long index)
{
    if (index < 0 || index >= long(m_segments.size()))
        index = kNoSegment;
    if (index == m_selected)
        return;
    m_selected = index;
    setNeedsDisplay();
}

void UISegmentedControl::setSegmentedControlStyle(UISegmentedControlStyle style)
{
    m_style = style;
    setNeedsDisplay();
}

void UISegmentedControl::setTintColor(const GraphicsColor& color)
{
    m_tint = color;
    setNeedsDisplay();
}

void UISegmentedControl::setTitleFont(Ref<Font> font)
{
    m_font = std::move(font);
    setNeedsDisplay();
}

GraphicsSize UISegmentedControl::contentSize(const Segment& segment) const
{
    if (segment.image)
        return segment.image->GetSize();
    return StringDrawing::SizeOnOneLine(m_font, segment.title);
}

// Fixed widths are taken first and the rest is split evenly. In a control 300 wide with widths
// 100, 0 and 0, the two unset segments get 100 each. If the fixed ones use up everything, the
// others get 0; if all are fixed, the row may end short of the control's edge or run past it.
std::vector<double> UISegmentedControl::widths() const
{
    std::vector<double> widths;
    double fixed = 0;
    size_t shared = 0;
    for (const Segment& segment : m_segments) {
        fixed += segment.width;
        shared += segment.width == 0 ? 1 : 0;
    }
    const double share = shared ? std::max(0.0, bounds().width - fixed) / double(shared) : 0;
    for (const Segment& segment : m_segments)
        widths.push_back(segment.width > 0 ? segment.width : share);
    return widths;
}

GraphicsRect UISegmentedControl::rectForSegmentAtIndex(size_t index) const
{
    if (index >= m_segments.size())
        return {};
    const std::vector<double> w = widths();
    const GraphicsRect b = bounds().Standardized();
    double x = b.x;
    for (size_t i = 0; i < index; ++i)
        x += w[i];
    return { x, b.y, w[index], b.height };
}

// Each segment includes its left edge but not its right, so a point on a shared border belongs to
// the later one: with two segments of 100, x = 100 is segment 1. Disabled segments are returned
// too; the tracking methods check for that.
long UISegmentedControl::segmentAtPoint(GraphicsPoint point) const
{
    const GraphicsRect b = bounds().Standardized();
    if (!(point.y >= b.MinY() && point.y < b.MaxY()))
        return kNoSegment;
    const std::vector<double> w = widths();
    double x = b.x;
    for (size_t i = 0; i < w.size(); ++i) {
        if (point.x >= x && point.x < x + w[i])
            return long(i);
        x += w[i];
    }
    return kNoSegment;
}

// The proposed size is ignored. Every segment without a fixed width gets the room of the widest
// content, since widths() will split the space evenly. Titles 40.2 and 60 wide need 41 + 24 and 60
// + 24, so both get 84 and the control 168.
GraphicsSize UISegmentedControl::sizeThatFits(GraphicsSize)
{
    double width = 0, widest = 0;
    for (const Segment& segment : m_segments)
        widest = std::max(widest, std::ceil(contentSize(segment).width) + 2 * kSegmentPadding);
    for (const Segment& segment : m_segments)
        width += segment.width > 0 ? segment.width : widest;
    return { width, m_style == UISegmentedControlStyle::kBar ? kBarHeight : kSegmentHeight };
}

bool UISegmentedControl::beginTrackingWithTouch(UITouch& touch, UIEvent*)
{
    const long at = segmentAtPoint(touch.locationInView(this));
    m_pressed = at >= 0 && m_segments[size_t(at)].enabled ? at : kNoSegment;
    setNeedsDisplay();
    // Tracking goes on even from a disabled segment or a gap, so the finger can still slide onto
    // an enabled one.
    return true;
}

bool UISegmentedControl::continueTrackingWithTouch(UITouch& touch, UIEvent*)
{
    const long at = segmentAtPoint(touch.locationInView(this));
    const long pressed = at >= 0 && m_segments[size_t(at)].enabled ? at : kNoSegment;
    // Redraws only when the finger crosses into another segment, not on each move.
    if (pressed != m_pressed) {
        m_pressed = pressed;
        setNeedsDisplay();
    }
    return true;
}

void UISegmentedControl::endTrackingWithTouch(UITouch* touch, UIEvent* event)
{
    // The highlight goes before any early return, so it is cleared even when there is no touch to
    // act on.
    m_pressed = kNoSegment;
    setNeedsDisplay();
    if (!touch)
        return;
    // Where the finger lifts decides, not where it went down; lifting outside or on a disabled
    // segment changes nothing.
    const long at = segmentAtPoint(touch->locationInView(this));
    if (at < 0 || !m_segments[size_t(at)].enabled)
        return;
    // The event's handlers may release the control, and members are still used after the call in
    // the momentary case.
    Ref<UISegmentedControl> keep(*this);
    // Handlers can read the chosen index only during the event; afterwards nothing stays selected,
    // so the same segment can fire again.
    if (m_momentary) {
        m_selected = at;
        sendActionsForControlEvents(kUIControlEventValueChanged, event);
        m_selected = kNoSegment;
        setNeedsDisplay();
        return;
    }
    if (at == m_selected)
        return;
    // Set before the event, so handlers read the new index. Touching the segment already selected
    // sent nothing above.
    m_selected = at;
    setNeedsDisplay();
    sendActionsForControlEvents(kUIControlEventValueChanged, event);
}

void UISegmentedControl::cancelTrackingWithEvent(UIEvent*)
{
    m_pressed = kNoSegment;
    setNeedsDisplay();
}

void UISegmentedControl::drawControl(GraphicsContext& context, const GraphicsRect& b)
{
    if (m_segments.empty() || b.IsEmpty())
        return;
    const std::vector<double> w = widths();
    // The selected segment's fill, clipped to the control's rounded shape.
    double x = b.x;
    // Each fill draws the control's whole rounded shape clipped to one segment, so the end
    // segments get round outer corners and straight inner edges.
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const GraphicsRect r { x, b.y, w[i], b.height };
        x += w[i];
        const bool selected = long(i) == m_selected;
        const bool pressed = long(i) == m_pressed;
        if (!selected && !pressed)
            continue;
        GraphicsColor fill = m_tint;
        // A pressed segment gets a faint tint, 0.15 of the tint's own alpha; one both selected and
        // pressed keeps the full fill.
        if (!selected)
            fill.alpha *= 0.15;
        context.SaveState();
        context.ClipToRect(r);
        UIControlDrawing::FillRoundedRect(context, b, kCornerRadius, fill);
        context.RestoreState();
    }
    UIControlDrawing::StrokeRoundedRect(context, b, kCornerRadius, 1, m_tint);
    context.SetFillColor(m_tint);
    x = b.x;
    // One divider fewer than there are segments. Each is one unit wide and centred on a whole
    // coordinate: a border at 100.4 is drawn from 99.5 to 100.5.
    for (size_t i = 0; i + 1 < m_segments.size(); ++i) {
        x += w[i];
        context.FillRect({ std::round(x) - 0.5, b.y, 1, b.height });
    }
    x = b.x;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const Segment& segment = m_segments[i];
        const GraphicsRect r { x, b.y, w[i], b.height };
        x += w[i];
        const GraphicsSize size = contentSize(segment);
        // Centred in the segment. Content larger than the segment starts before its edge and
        // spills over both sides equally, and the clip below cuts it off.
        const GraphicsRect content { r.x + (r.width - size.width) / 2, r.y + (r.height - size.height) / 2, size.width,
            size.height };
        context.SaveState();
        context.ClipToRect(r);
        // Set between SaveState and RestoreState, so the dimming ends with this segment.
        if (!segment.enabled)
            context.SetAlpha(kDisabledAlpha);
        if (segment.image) {
            segment.image->drawInRect(context, content);
        } else if (!segment.title.empty()) {
            context.SetFillColor(titleColor(long(i) == m_selected ? kUIControlStateSelected : kUIControlStateNormal));
            StringDrawing::DrawAtPoint(context, m_font, segment.title, { content.x, content.y });
        }
        context.RestoreState();
    }
}

// Only the normal and selected states have a colour of their own; any other state is ignored
// without a redraw.
void UISegmentedControl::setTitleColor(const GraphicsColor& color, UIControlState state)
{
    if (state == kUIControlStateNormal)
        m_normalTitleColor = color;
    else if (state == kUIControlStateSelected)
        m_selectedTitleColor = color;
    else
        return;
    setNeedsDisplay();
}

// A normal colour never set falls back to the tint at the time of the call, so titles follow later
// tint changes. Selected titles default to white because they lie on the tint's fill.
GraphicsColor UISegmentedControl::titleColor(UIControlState state) const
{
    if (state == kUIControlStateSelected)
        return m_selectedTitleColor.value_or(UIControlColors::kWhite);
    return m_normalTitleColor.value_or(m_tint);
}

} // namespace kelmo
