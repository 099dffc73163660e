/*
 * Keeps a number inside a range and turns it into a thumb position for drawing, and a touch
 * position back into a number while dragging. Setters, tracking and the range setters all pass new
 * values through clamp, so the stored value lies between low() and high(). thumbRect maps value to
 * place and setValueFromTouch does the reverse with the same thumb size and travel, so the two
 * must be changed together. A drag runs from beginTrackingWithTouch, which records the grab offset
 * and starting value, through the continue steps to the end, which compares against that starting
 * value.
 */
#include "Platform/UI/UISlider.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

constexpr double kSliderHeight = 31;
constexpr double kSliderThumb = 28;
constexpr double kSliderTrack = 2;
// The thumb takes touches this far around it.
constexpr double kThumbTouchMargin = 10;

// A null image removes the entry for that state, so lookUp falls back to the normal image again.
void SetImageForState(std::map<unsigned, Ref<UIImage>>& images, RefPtr<UIImage> image, unsigned state)
{
    if (image)
        images.insert_or_assign(state, image.releaseNonNull());
    else
        images.erase(state);
}

} // namespace

UISlider::UISlider(GraphicsRect frame) : UIControl(frame)
{
    // Only a height of exactly 0 is replaced; any other height is kept as given.
    if (frame.height == 0)
        setFrame({ frame.x, frame.y, frame.width, kSliderHeight });
}

Ref<UISlider> UISlider::Create(GraphicsRect frame)
{
    return adoptRef(new UISlider(frame));
}

double UISlider::clamp(double value) const
{
    return std::clamp(value, low(), high());
}

void UISlider::setValue(double value, bool)
{
    // NaN would pass through std::clamp unchanged and then differ from every stored value, so it
    // has to be stopped here.
    if (!std::isfinite(value))
        return;
    const double clamped = clamp(value);
    if (clamped == m_value)
        return;
    m_value = clamped;
    setNeedsDisplay();
}

void UISlider::setMinimumValue(double minimum)
{
    if (!std::isfinite(minimum))
        return;
    // The bounds may be reversed for a while, as low() and high() sort them before use. The value
    // is clamped at each step, though: from 0 to 1 with value 0, a minimum of 10 makes the range 1
    // to 10 and the value 1, and a maximum of 20 then makes the value 10.
    m_minimum = minimum;
    m_value = clamp(m_value);
    setNeedsDisplay();
}

void UISlider::setMaximumValue(double maximum)
{
    if (!std::isfinite(maximum))
        return;
    m_maximum = maximum;
    m_value = clamp(m_value);
    setNeedsDisplay();
}

void UISlider::setThumbImage(RefPtr<UIImage> image, unsigned state)
{
    SetImageForState(m_thumbs, std::move(image), state);
    setNeedsDisplay();
}

void UISlider::setMinimumTrackImage(RefPtr<UIImage> image, unsigned state)
{
    SetImageForState(m_minimumTracks, std::move(image), state);
    setNeedsDisplay();
}

void UISlider::setMaximumTrackImage(RefPtr<UIImage> image, unsigned state)
{
    SetImageForState(m_maximumTracks, std::move(image), state);
    setNeedsDisplay();
}

// The state is matched as a whole: a combination of flags with no entry of its own goes straight
// to the normal image, not to one of its parts. The map keeps ownership of the image returned.
UIImage* UISlider::lookUp(const std::map<unsigned, Ref<UIImage>>& images, unsigned state)
{
    if (auto it = images.find(state); it != images.end())
        return it->second.get();
    if (auto it = images.find(kUIControlStateNormal); it != images.end())
        return it->second.get();
    return nullptr;
}

UIImage* UISlider::thumbImageForState(unsigned state) const
{
    return lookUp(m_thumbs, state);
}

UIImage* UISlider::minimumTrackImageForState(unsigned state) const
{
    return lookUp(m_minimumTracks, state);
}

UIImage* UISlider::maximumTrackImageForState(unsigned state) const
{
    return lookUp(m_maximumTracks, state);
}

void UISlider::setMinimumTrackTintColor(const GraphicsColor& color)
{
    m_minimumTint = color;
    setNeedsDisplay();
}

GraphicsSize UISlider::thumbSize() const
{
    if (UIImage* image = thumbImageForState(state()))
        return image->GetSize();
    return { kSliderThumb, kSliderThumb };
}

GraphicsRect UISlider::trackRect() const
{
    const GraphicsRect b = bounds().Standardized();
    double height = kSliderTrack;
    // The minimum track image alone sets the height of the whole track, so a maximum track image
    // is drawn at that height too.
    if (UIImage* image = minimumTrackImageForState(state()))
        height = image->GetSize().height;
    return { b.x, b.y + (b.height - height) / 2, b.width, height };
}

GraphicsRect UISlider::thumbRect() const
{
    const GraphicsRect b = bounds().Standardized();
    const GraphicsSize thumb = thumbSize();
    const double span = high() - low();
    // An empty range would divide by zero; the thumb rests at the left end instead.
    const double fraction = span > 0 ? (m_value - low()) / span : 0;
    const double travel = std::max(0.0, b.width - thumb.width);
    // The thumb stays wholly inside the bounds: 200 wide with a 28-point thumb leaves 172 of
    // travel, so the middle of the range puts its left edge at 86 and its centre at 100.
    return { b.x + travel * fraction, b.y + (b.height - thumb.height) / 2, thumb.width, thumb.height };
}

GraphicsSize UISlider::sizeThatFits(GraphicsSize size)
{
    // An infinite, NaN or non-positive width offers nothing to fit into, so the present width is
    // used.
    return { std::isfinite(size.width) && size.width > 0 ? size.width : bounds().width,
        std::max(kSliderHeight, thumbSize().height) };
}

bool UISlider::beginTrackingWithTouch(UITouch& touch, UIEvent*)
{
    const GraphicsPoint at = touch.locationInView(this);
    const GraphicsRect thumb = thumbRect();
    m_dragging = at.x >= thumb.x - kThumbTouchMargin && at.x <= thumb.MaxX() + kThumbTouchMargin
        && at.y >= thumb.y - kThumbTouchMargin && at.y <= thumb.MaxY() + kThumbTouchMargin;
    // The distance from the thumb's centre to the finger is kept through the drag, so a thumb
    // caught near its edge doesn't jump under the touch.
    m_grabOffset = at.x - (thumb.x + thumb.width / 2);
    m_valueAtDown = m_value;
    return m_dragging;
}

void UISlider::setValueFromTouch(UITouch& touch, UIEvent* event)
{
    const GraphicsRect b = bounds().Standardized();
    const GraphicsSize thumb = thumbSize();
    const double travel = b.width - thumb.width;
    // With no room to move, the division below has no meaning, so the value stays as it is.
    if (!(travel > 0))
        return;
    const double centre = touch.locationInView(this).x - m_grabOffset;
    // The inverse of thumbRect: with 200 wide, a 28-point thumb and no grab offset, a touch at 57
    // gives (57 - 14) / 172 = 0.25. Touches past either end are held at 0 or 1.
    const double fraction = std::clamp((centre - b.x - thumb.width / 2) / travel, 0.0, 1.0);
    const double value = clamp(low() + (high() - low()) * fraction);
    if (value == m_value)
        return;
    // The value is stored before the actions are sent, so a handler that reads value() gets the
    // new one.
    m_value = value;
    setNeedsDisplay();
    if (m_continuous)
        sendActionsForControlEvents(kUIControlEventValueChanged, event);
}

bool UISlider::continueTrackingWithTouch(UITouch& touch, UIEvent* event)
{
    if (m_dragging)
        setValueFromTouch(touch, event);
    return true;
}

void UISlider::endTrackingWithTouch(UITouch*, UIEvent* event)
{
    // Compared with the value at touch down, so a thumb dragged away and back again sends nothing
    // here.
    const bool changed = m_dragging && m_value != m_valueAtDown;
    m_dragging = false;
    if (changed && !m_continuous)
        sendActionsForControlEvents(kUIControlEventValueChanged, event);
}

void UISlider::drawControl(GraphicsContext& context, const GraphicsRect& b)
{
    const unsigned s = state();
    const GraphicsRect track = trackRect();
    const GraphicsRect thumb = thumbRect();
    // The two track pieces meet under the thumb's centre, where the thumb normally covers the
    // join.
    const double split = thumb.x + thumb.width / 2;
    const GraphicsRect left { track.x, track.y, std::max(0.0, split - track.x), track.height };
    const GraphicsRect right { split, track.y, std::max(0.0, track.MaxX() - split), track.height };
    if (UIImage* image = minimumTrackImageForState(s))
        image->drawInRect(context, left);
    else
        UIControlDrawing::FillRoundedRect(context, left, track.height / 2, m_minimumTint);
    if (UIImage* image = maximumTrackImageForState(s))
        image->drawInRect(context, right);
    else
        UIControlDrawing::FillRoundedRect(context, right, track.height / 2, UIControlColors::kTrack);
    if (UIImage* image = thumbImageForState(s)) {
        image->drawInRect(context, thumb);
        return;
    }
    (void)b;
    // A faint disc half a point larger on each side is drawn first, so it shows as a rim around
    // the thumb. A thumb image gets no such rim.
    context.SetFillColor({ 0, 0, 0, 0.15 });
    context.FillEllipse({ thumb.x - 0.5, thumb.y - 0.5, thumb.width + 1, thumb.height + 1 });
    context.SetFillColor(UIControlColors::kWhite);
    context.FillEllipse(thumb);
}

} // namespace kelmo
