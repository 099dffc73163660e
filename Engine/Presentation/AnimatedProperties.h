#pragma once

// The parameters of an animation's effect: what text range it steps
// through, what colour it blends to, what opacity it reaches, how far it
// turns or scales. Each property keeps its animation as a borrowed back
// reference; the animation owns the property. The motion path is
// AnimatedMotion (AnimatedMotion.h).

#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class Animation;

class AnimatedPropertyBase : public Object {
public:
    static Ref<AnimatedPropertyBase> Create(Animation* parent) { return adoptRef(new AnimatedPropertyBase(parent)); }

    Animation* GetParent() const noexcept { return m_pParent; }
    // The owning animation is going away.
    void DetachParent_() noexcept { m_pParent = nullptr; }

    uint32_t GetDuration() const noexcept { return m_ulDuration; }
    void SetDuration_(uint32_t milliseconds) noexcept { m_ulDuration = milliseconds; }

    bool GetIsTextAnimation() const noexcept { return m_b3ByParagraph != -1; }
    bool GetIsTextAnimationByParagraph() const noexcept { return m_b3ByParagraph == 1; }
    uint32_t GetTextAnimationRangeStart() const noexcept { return m_ulTextRangeStart; }
    uint32_t GetTextAnimationRangeEnd() const noexcept { return m_ulTextRangeEnd; }
    // The range is kept as the file gives it, unchecked against the text.
    void SetTextAnimationByParagraph_(uint32_t start, uint32_t end) noexcept { SetText(1, start, end); }
    void SetTextAnimationByCharacter_(uint32_t start, uint32_t end) noexcept { SetText(0, start, end); }
    void SetNoTextAnimation_() noexcept { SetText(-1, 0, 0); }

protected:
    explicit AnimatedPropertyBase(Animation* parent) : m_pParent(parent) { }

private:
    void SetText(int32_t state, uint32_t start, uint32_t end) noexcept
    {
        m_b3ByParagraph = state;
        m_ulTextRangeStart = start;
        m_ulTextRangeEnd = end;
    }

    Animation* m_pParent;
    uint32_t m_ulDuration = 0;
    // -1 no text animation, 0 by character, 1 by paragraph.
    int32_t m_b3ByParagraph = -1;
    uint32_t m_ulTextRangeStart = 0;
    uint32_t m_ulTextRangeEnd = 0;
};

// From and to colours, engine order 0xRRGGBBAA with the alpha byte always
// read as 0xFF.
class AnimatedColor : public AnimatedPropertyBase {
public:
    static constexpr uint32_t kNoColor = 0xFFFFFF00;

    static Ref<AnimatedColor> Create(Animation* parent) { return adoptRef(new AnimatedColor(parent)); }

    uint32_t GetFromColor_() const noexcept { return m_fromColor | 0xFF; }
    uint32_t GetToColor_() const noexcept { return m_toColor | 0xFF; }
    // In the byte order the host asked for.
    uint32_t GetFromColor() const;
    uint32_t GetToColor() const;
    void SetFromColor_(uint32_t rrggbbaa) noexcept { m_fromColor = rrggbbaa | 0xFF; }
    void SetToColor_(uint32_t rrggbbaa) noexcept { m_toColor = rrggbbaa | 0xFF; }

protected:
    explicit AnimatedColor(Animation* parent) : AnimatedPropertyBase(parent) { }

private:
    uint32_t m_fromColor = kNoColor;
    uint32_t m_toColor = kNoColor;
};

// A colour change by red, green and blue offsets, kept as the file gives
// them (thousandths of a percent in PPTX).
class AnimatedRGBColorBy final : public AnimatedColor {
public:
    static Ref<AnimatedRGBColorBy> Create(Animation* parent) { return adoptRef(new AnimatedRGBColorBy(parent)); }

    int32_t GetByColorR() const noexcept { return m_iR; }
    int32_t GetByColorG() const noexcept { return m_iG; }
    int32_t GetByColorB() const noexcept { return m_iB; }
    void SetByColorR_(int32_t value) noexcept { m_iR = value; }
    void SetByColorG_(int32_t value) noexcept { m_iG = value; }
    void SetByColorB_(int32_t value) noexcept { m_iB = value; }

private:
    explicit AnimatedRGBColorBy(Animation* parent) : AnimatedColor(parent) { }

    int32_t m_iR = 0;
    int32_t m_iG = 0;
    int32_t m_iB = 0;
};

// A colour change by hue (60,000ths of a degree in PPTX), lightness and
// saturation (thousandths of a percent) offsets, kept as given.
class AnimatedHLSColorBy final : public AnimatedColor {
public:
    static Ref<AnimatedHLSColorBy> Create(Animation* parent) { return adoptRef(new AnimatedHLSColorBy(parent)); }

    int32_t GetByColorH() const noexcept { return m_iH; }
    int32_t GetByColorL() const noexcept { return m_iL; }
    int32_t GetByColorS() const noexcept { return m_iS; }
    void SetByColorH_(int32_t value) noexcept { m_iH = value; }
    void SetByColorL_(int32_t value) noexcept { m_iL = value; }
    void SetByColorS_(int32_t value) noexcept { m_iS = value; }

private:
    explicit AnimatedHLSColorBy(Animation* parent) : AnimatedColor(parent) { }

    int32_t m_iH = 0;
    int32_t m_iL = 0;
    int32_t m_iS = 0;
};

// The opacity an effect reaches, 0 transparent to 1 opaque.
class AnimatedEffect final : public AnimatedPropertyBase {
public:
    static Ref<AnimatedEffect> Create(Animation* parent) { return adoptRef(new AnimatedEffect(parent)); }

    double GetOpacity() const noexcept { return m_fOpacity; }
    void SetOpacity_(double value) noexcept
    {
        m_fOpacity = value;
        m_bHasOpacity = true;
    }
    // Whether a file gave the opacity: 0 is then fully transparent, not
    // "none given".
    bool HasOpacity_() const noexcept { return m_bHasOpacity; }

private:
    explicit AnimatedEffect(Animation* parent) : AnimatedPropertyBase(parent) { }

    double m_fOpacity = 0;
    bool m_bHasOpacity = false;
};

// A turn in radians; by and to are magnitudes, the sense is the flag.
class AnimatedRotation final : public AnimatedPropertyBase {
public:
    static Ref<AnimatedRotation> Create(Animation* parent) { return adoptRef(new AnimatedRotation(parent)); }

    double GetBy() const noexcept { return m_by; }
    double GetFrom() const noexcept { return m_from; }
    double GetTo() const noexcept { return m_to; }
    bool GetClockwise() const noexcept { return m_bClockwise; }
    void SetBy_(double value) noexcept { m_by = value; }
    void SetFrom_(double value) noexcept { m_from = value; }
    void SetTo_(double value) noexcept { m_to = value; }
    void SetClockwise_(bool value) noexcept { m_bClockwise = value; }

private:
    explicit AnimatedRotation(Animation* parent) : AnimatedPropertyBase(parent) { }

    double m_by = 0;
    double m_from = 0;
    double m_to = 0;
    bool m_bClockwise = true;
};

// By, from and to values in x and y, fractions (1.0 is 100 %): of the
// shape's size for a scale, of the slide's width and height for a motion.
class AnimatedScaleMotionBase : public AnimatedPropertyBase {
public:
    double GetByXPercentage() const noexcept { return m_dByXPercentage; }
    double GetByYPercentage() const noexcept { return m_dByYPercentage; }
    double GetFromXPercentage() const noexcept { return m_dFromXPercentage; }
    double GetFromYPercentage() const noexcept { return m_dFromYPercentage; }
    double GetToXPercentage() const noexcept { return m_dToXPercentage; }
    double GetToYPercentage() const noexcept { return m_dToYPercentage; }
    void SetByXPercentage_(double value) noexcept { m_dByXPercentage = value; }
    void SetByYPercentage_(double value) noexcept { m_dByYPercentage = value; }
    void SetFromXPercentage_(double value) noexcept { m_dFromXPercentage = value; }
    void SetFromYPercentage_(double value) noexcept { m_dFromYPercentage = value; }
    void SetToXPercentage_(double value) noexcept { m_dToXPercentage = value; }
    void SetToYPercentage_(double value) noexcept { m_dToYPercentage = value; }

protected:
    explicit AnimatedScaleMotionBase(Animation* parent) : AnimatedPropertyBase(parent) { }

private:
    double m_dByXPercentage = 0;
    double m_dByYPercentage = 0;
    double m_dFromXPercentage = 0;
    double m_dFromYPercentage = 0;
    double m_dToXPercentage = 0;
    double m_dToYPercentage = 0;
};

class AnimatedScale final : public AnimatedScaleMotionBase {
public:
    static Ref<AnimatedScale> Create(Animation* parent) { return adoptRef(new AnimatedScale(parent)); }

    // Whether the shape's contents are zoomed with it.
    bool GetZoom() const noexcept { return m_bZoom; }
    void SetZoom_(bool value) noexcept { m_bZoom = value; }

private:
    explicit AnimatedScale(Animation* parent) : AnimatedScaleMotionBase(parent) { }

    bool m_bZoom = false;
};

} // namespace kelmo
