#pragma once

// A slider: a value between a minimum and a maximum, set by dragging a
// thumb along a track.
//
// Rules, as the platform has them (and where values are unusable):
// - The value is kept within the range; a range given the wrong way round
//   is used swapped; NaN or infinite bounds and values are ignored.
// - Only a touch that goes down on the thumb (its rect grown by 10 points)
//   drags it; a touch on the track alone moves nothing. The thumb follows
//   the touch along the track in the slider's own coordinates, so a
//   rotated slider works.
// - Continuous (the default): value changed after each drag step that
//   changed the value; otherwise one value changed when the touch lifts,
//   if the value changed.
// - setValue(animated) sends nothing.
// - Track and thumb images per state (normal as the fallback); the
//   minimum track image fills left of the thumb, the maximum one right of
//   it, both in nine slices when they have caps; without images the track
//   is a 2-point bar in the tint and grey and the thumb a white disc.
//
// What the app uses: minimum, maximum, value, setValue(animated),
// continuous, thumb and track images (stretchable), value changed.

#include "Platform/UI/UIControl.h"
#include "Platform/UI/UIImage.h"

#include <map>

namespace kelmo {

class UISlider final : public UIControl {
public:
    static Ref<UISlider> Create(GraphicsRect frame = {});

    double value() const { return m_value; }
    void setValue(double value, bool animated = false);
    // The range as set; the range in use is their order swapped when
    // reversed.
    double minimumValue() const { return m_minimum; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double maximum);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    void setThumbImage(RefPtr<UIImage> image, unsigned state = kUIControlStateNormal);
    UIImage* thumbImageForState(unsigned state) const;
    void setMinimumTrackImage(RefPtr<UIImage> image, unsigned state = kUIControlStateNormal);
    UIImage* minimumTrackImageForState(unsigned state) const;
    void setMaximumTrackImage(RefPtr<UIImage> image, unsigned state = kUIControlStateNormal);
    UIImage* maximumTrackImageForState(unsigned state) const;
    const GraphicsColor& minimumTrackTintColor() const { return m_minimumTint; }
    void setMinimumTrackTintColor(const GraphicsColor& color);

    // Geometry in the bounds, for the value now.
    GraphicsRect trackRect() const;
    GraphicsRect thumbRect() const;
    GraphicsSize sizeThatFits(GraphicsSize size) override;

protected:
    bool beginTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch& touch, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void drawControl(GraphicsContext& context, const GraphicsRect& bounds) override;

private:
    explicit UISlider(GraphicsRect frame);
    double low() const { return std::min(m_minimum, m_maximum); }
    double high() const { return std::max(m_minimum, m_maximum); }
    double clamp(double value) const;
    GraphicsSize thumbSize() const;
    static UIImage* lookUp(const std::map<unsigned, Ref<UIImage>>& images, unsigned state);
    void setValueFromTouch(UITouch& touch, UIEvent* event);

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 1;
    bool m_continuous = true;
    bool m_dragging = false;
    double m_grabOffset = 0;
    double m_valueAtDown = 0;
    std::map<unsigned, Ref<UIImage>> m_thumbs, m_minimumTracks, m_maximumTracks;
    GraphicsColor m_minimumTint = UIControlColors::kTint;
};

} // namespace kelmo
