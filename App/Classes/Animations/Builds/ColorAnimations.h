#pragma once

// Builds that change the colours a shape is painted with (not a tint over
// its picture): the fill, the line, or both, animated on the frame's
// animated-property layer ("animatedFillColor", "animatedStrokeColor")
// while the frame redraws each frame with the presented colours. Six turn,
// desaturate, lighten or darken the shape's own colours (ShapeColorAnimation
// holds that arithmetic); four go to a fixed colour or pulse to white.
//
// A hue turned onto or past a whole circle wraps to 0, so a full turn gives
// the colour back rather than grey. On a frame with no colour properties (a
// group, diagram or table, a plain view) the effect animates nothing and
// reports its end after its duration.

#include "App/Classes/Animations/BuiltinAnimations.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

class CADisplayLink;

void registerColorAnimations();

// What the colour effects share: the running of the fill and line
// animations on the frame's animated layer, the frame redrawn each frame,
// and their removal when the effect ends.
class ColorEffectRun {
public:
    using Target = std::function<GraphicsColor(const GraphicsColor&)>;
    // fill and stroke: the target for each animated colour, none to leave
    // it; half: half the duration, there and back; hold: the stop leaves
    // the targets on the layer, as grow and spin keep their ends (until the
    // slide is built again).
    void start(BuiltinAnimation& effect, UIView& view, bool primary, const Target& fill, const Target& stroke,
        bool half = false, bool hold = false);
    void stop(UIView& view);
    ~ColorEffectRun();

private:
    struct Entry {
        Ref<UIView> view;
        std::vector<std::string> keys;
        // The layer keys and targets the stop leaves.
        std::vector<std::pair<const char*, GraphicsColor>> held;
    };
    // Each frame, the animated views redraw; once none runs, a last redraw
    // and the link ends.
    void tick();
    std::vector<Entry> m_entries;
    RefPtr<CADisplayLink> m_link;
};

class ShapeColorAnimation : public BuiltinAnimation {
public:
    // Hue (whole circle = 1), saturation, lightness of an RGB triple; a grey
    // has hue and saturation 0. A red-largest colour with green below blue
    // gets a hue in [−1/6, 0).
    Vector<float, 3u> rgbToHsl(float red, float green, float blue) const;
    Vector<float, 3u> hslToRgb(float hue, float saturation, float lightness) const;
    GraphicsColor colorWithHueFromColor(const GraphicsColor& color, float degrees) const;
    GraphicsColor saturatedColorFromColor(const GraphicsColor& color) const;
    GraphicsColor lightenedColorFromColor(const GraphicsColor& color) const;
    GraphicsColor darkenedColorFromColor(const GraphicsColor& color) const;

    void startWithView(UIView& view, bool primary) override;
    void stopWithView(UIView& view, bool primary, bool finished) override;

protected:
    ShapeColorAnimation() = default;
    // The target of both colours.
    virtual GraphicsColor targetFromColor(const GraphicsColor& color) const = 0;

private:
    ColorEffectRun m_run;
};

#define KELMO_SHAPE_COLOR_BUILD(Name)                                                                                  \
    class Name final : public ShapeColorAnimation {                                                                    \
    public:                                                                                                            \
        static Ref<Name> make() { return adoptRef(new Name()); }                                                       \
        const char* className() const override { return #Name; }                                                       \
                                                                                                                       \
    protected:                                                                                                         \
        GraphicsColor targetFromColor(const GraphicsColor& color) const override;                                      \
                                                                                                                       \
    private:                                                                                                           \
        Name() = default;                                                                                              \
    };

KELMO_SHAPE_COLOR_BUILD(ComplementaryColorAnimation)
KELMO_SHAPE_COLOR_BUILD(ComplementaryColor2Animation)
KELMO_SHAPE_COLOR_BUILD(ContrastingColorAnimation)
KELMO_SHAPE_COLOR_BUILD(DarkenAnimation)
KELMO_SHAPE_COLOR_BUILD(DesaturateAnimation)
KELMO_SHAPE_COLOR_BUILD(LightenAnimation)

#undef KELMO_SHAPE_COLOR_BUILD

#define KELMO_FIXED_COLOR_BUILD(Name)                                                                                  \
    class Name final : public BuiltinAnimation {                                                                       \
    public:                                                                                                            \
        static Ref<Name> make() { return adoptRef(new Name()); }                                                       \
        const char* className() const override { return #Name; }                                                       \
        void startWithView(UIView& view, bool primary) override;                                                       \
        void stopWithView(UIView& view, bool primary, bool finished) override;                                         \
                                                                                                                       \
    private:                                                                                                           \
        Name() = default;                                                                                              \
        ColorEffectRun m_run;                                                                                          \
    };

KELMO_FIXED_COLOR_BUILD(FillColorAnimation)
KELMO_FIXED_COLOR_BUILD(ObjectColorAnimation)
KELMO_FIXED_COLOR_BUILD(LineColorAnimation)
KELMO_FIXED_COLOR_BUILD(ColorPulseAnimation)

#undef KELMO_FIXED_COLOR_BUILD

// The fill, object and line colour builds' colour where the file names
// none; the colour a file names is kept on the shape after the run.
constexpr GraphicsColor kColorBuildTarget { 0.8, 0.4, 0.4, 1 };

} // namespace kelmo
