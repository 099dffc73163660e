/*
 * Turns an animation read from a presentation into a layer animation that can play it.
 * getParamsForAnimation gathers class name, options, timing and the effect's own amount, colour or
 * path into a Params, and animationWithAnime hands these to BuiltinAnimation. The lookups scan
 * constant tables, and nothing is kept between calls. The nameFor functions stand apart from that
 * path and give text for the same numbers.
 */
#include "App/Classes/Animations/ViewAnimationHelper.h"

#include "App/Classes/UI/Canvas/QuviOSCanvas.h"
#include "Engine/Presentation/AnimatedMotion.h"
#include "Engine/Presentation/AnimatedProperties.h"
#include "Engine/Presentation/Animation.h"
#include "Platform/UI/CAAnimation.h"

#include <cmath>
#include <limits>
#include <map>

namespace kelmo {

namespace {

// Ties an effect number to the animation class that plays it. Several numbers may share a class,
// told apart by options or by the effect group.
struct EffectRow {
    int32_t number;
    const char* className;
    // The shape field of the shape effects, so a diamond, plus or box from
    // a file plays as that shape rather than the circle.
    uint32_t options = 0;
};

// The first row with a matching number wins, so a number must not appear twice. One without a row
// ends up as FlyInOutAnimation in getParamsForAnimation. Number 34 carries no shape bits, which
// leaves ShapeAnimation its circle.
constexpr EffectRow kEffectRows[] = {
    { 0, "AppearDisappearAnimation" },
    { 2, "BlindsAnimation" },
    // Box ("AE_Box"), as both readers give a box build.
    { 3, "ShapeAnimation", kOptionShapeBox },
    { 8, "CheckerboardAnimation" },
    { 11, "ShapeAnimation", kOptionShapeDiamond },
    { 12, "DissolveInOutAnimation" },
    { 14, "FlyInOutAnimation" },
    { 15, "FlyInOutAnimation" },
    { 27, "PeekInOutAnimation" },
    { 28, "PeekInOutAnimation" },
    { 30, "ShapeAnimation", kOptionShapePlus },
    { 31, "RandomBarsAnimation" },
    { 33, "ShapeAnimation", kOptionShapeBox },
    { 34, "ShapeAnimation" },
    { 35, "SplitAnimation" },
    { 36, "StripsAnimation" },
    { 38, "WedgeAnimation" },
    { 39, "WheelAnimation" },
    { 40, "WipeAnimation" },
    { 44, "ExpandContractAnimation" },
    { 45, "ExpandContractAnimation" },
    { 49, "FadeAnimation" },
    { 50, "FadedSwivelAnimation" },
    { 51, "FadedZoomAnimation" },
    { 52, "FillColorAnimation" },
    { 53, "PulseAnimation" },
    { 54, "LineColorAnimation" },
    { 57, "FloatInOutAnimation" },
    { 58, "CenterRevolveAnimation" },
    { 60, "FloatAnimation" },
    { 62, "GrowShrinkAnimation" },
    { 63, "GrowShrinkAndTurnAnimation" },
    { 65, "RiseSinkAnimation" },
    { 67, "RiseSinkAnimation" },
    { 68, "SpinnerAnimation" },
    { 69, "SpinAnimation" },
    { 71, "TransparencyAnimation" },
    { 73, "ComplementaryColorAnimation" },
    { 74, "ComplementaryColor2Animation" },
    { 75, "ContrastingColorAnimation" },
    { 76, "DarkenAnimation" },
    { 77, "DesaturateAnimation" },
    { 78, "LightenAnimation" },
    { 79, "ObjectColorAnimation" },
    { 81, "ColorPulseAnimation" },
    { 82, "TeeterAnimation" },
    { 83, "BlinkAnimation" },
    { 85, "ZoomAnimation" },
    { 87, "BoomerangAnimation" },
    { 88, "BounceAnimation" },
    { 91, "CreditsAnimation" },
    { 92, "CurveUpDownAnimation" },
    { 97, "PinwheelAnimation" },
    { 99, "SpiralInOutAnimation" },
    { 102, "SwivelAnimation" },
};
// The table's 54 rows and the box's.
static_assert(std::size(kEffectRows) == 55);

// One direction bit, with the word nameForDirection prints and the option optionsForDirection
// sets.
struct DirectionRow {
    uint32_t bit;
    const char* word;
    uint32_t option;
};

// Row order is the order of the words in nameForDirection. An option of 0 means the bit has a word
// but no effect on playback; bits without a row, such as 0x1000, are dropped by both functions.
constexpr DirectionRow kDirectionRows[] = {
    { 0x1, "top", kOptionFromTop },
    { 0x2, "bot", kOptionFromBottom },
    { 0x4, "left", kOptionFromLeft },
    { 0x8, "right", kOptionFromRight },
    { 0x10, "in", kOptionIn },
    { 0x20, "out", kOptionOut },
    { 0x40, "hor", kOptionHorizontal },
    { 0x80, "vert", kOptionVertical },
    { 0x100, "both", 0 },
    { 0x200, "across", 0 },
    { 0x400, "center", kOptionCenter },
    { 0x800, "from", 0 },
    { 0x8000, "slightly", kOptionSlightly },
    { 0x10000, "one", 0 },
    { 0x20000, "two", 0 },
    { 0x40000, "three", 0 },
    { 0x80000, "four", 0 },
    { 0x100000, "eight", 0 },
};

// Positions here are not effect numbers throughout: nameForEffectType shifts part of the range, so
// read the table through it. The assertion below guards the length, not the order.
constexpr const char* kEffectKeys[] = { "AE_Appear", "AE_Disappear", "AE_Blinds", "AE_Box", "AE_Change_Font",
    "AE_Change_Font_Color", "AE_Change_Font_Size", "AE_Change_Font_Style", "AE_Checkerboard", "AE_Crawl",
    "AE_Crescent_Moon", "AE_Diamond", "AE_Dissolve", "AE_Equal_Triangle", "AE_Fly_In", "AE_Fly_Out", "AE_Football",
    "AE_4_Point_Star", "AE_5_Point_Star", "AE_6_Point_Star", "AE_8_Point_Star", "AE_Heart", "AE_Hexagon",
    "AE_Light_Speed", "AE_Octagon", "AE_Parallelogram", "AE_Peek", "AE_Peek_In", "AE_Peek_Out", "AE_Pentagon",
    "AE_Plus", "AE_Random_Bars", "AE_Random_Effects", "AE_Square", "AE_Circle", "AE_Split", "AE_Strips", "AE_Trapezoid",
    "AE_Wedge", "AE_Wheel", "AE_Wipe", "AE_Teardrop", "AE_Thin_Line", "AE_Triangle", "AE_Expand", "AE_Contract",
    "AE_Bold_Flash", "AE_Brush_On_Color", "AE_Brush_On_Underline", "AE_Fade", "AE_Faded_Swivel", "AE_Faded_Zoom",
    "AE_Change_Fill_Color", "AE_Flash_Bulb", "AE_Change_Line_Color", "AE_Color_Reveal", "AE_Color_Wave", "AE_Ascend",
    "AE_Descend", "AE_Revolve", "AE_Ease", "AE_Float", "AE_Grow", "AE_Grow_Shrink", "AE_Grow_and_Turn",
    "AE_Grow_With_Color", "AE_Rise_Up", "AE_Shimmer", "AE_Sink_Down", "AE_Spinner", "AE_Spin", "AE_Stretch",
    "AE_Transparency", "AE_Compress", "AE_Complementary_Color", "AE_Complementary_Color_2", "AE_Contrasting_Color",
    "AE_Darken", "AE_Desaturate", "AE_Lighten", "AE_Color_Blend", "AE_Flash_Once", "AE_Flicker", "AE_Teeter",
    "AE_Blink", "AE_Unfold", "AE_Zoom", "AE_Arc", "AE_Boomerang", "AE_Bounce", "AE_Blast", "AE_Bold_Reveal",
    "AE_Credits", "AE_Curve", "AE_Flip", "AE_Fold", "AE_Glide", "AE_Pinwheel", "AE_Sling", "AE_Spiral",
    "AE_Style_Emphasis", "AE_Swish", "AE_Swivel", "AE_Wave", "AE_Whip", "AE_Zip", "AE_Bounced", "AE_Curvy",
    "AE_Decaying_Wave", "AE_Diagonal", "AE_Funnel", "AE_Heart_Beat", "AE_Path_Line", "AE_Sine_Wave", "AE_Spring",
    "AE_Stairs", "AE_S_Curve", "AE_Turn", "AE_Zigzag", "AE_Bean", "AE_Buzz_Saw", "AE_Curved_Square", "AE_Curved_X",
    "AE_Curvy_Star", "AE_Figure_8", "AE_Inverted_Square", "AE_Inverted_Triangle", "AE_Loop_The_Loop", "AE_Neutron",
    "AE_Peanut", "AE_Pointy_Star", "AE_Swoosh", "AE_Play", "AE_Pause", "AE_Stop", "AE_Custom" };
static_assert(std::size(kEffectKeys) == 136);

// Indexed by effect group number, so the order matters; nameForClassType checks the range.
constexpr const char* kGroupKeys[]
    = { "APC_Entrance", "APC_Emphasis", "APC_Exit", "APC_MotionPath", "APC_MediaCall", "APC_Verb" };
constexpr const char* kStartTypeKeys[] = { "AST_OnClick", "AST_WithPrevious", "AST_AfterPrevious" };

// Null when the motion has no path or the path has no platform form. The result is a copy because
// graphics was obtained from quv, a local reference that is let go on return.
RefPtr<GraphicsPath> platformPathOf(AnimatedMotion& motion)
{
    KelmoPath* path = motion.GetPath();
    if (!path)
        return nullptr;
    Ref<QuvPath> quv = quvpath(*path);
    const GraphicsPath* graphics = QuviOSCanvas::GraphicsPathOf(quv.get());
    if (!graphics)
        return nullptr;
    return graphics->Copy();
}

} // namespace

// Null for a number without a row; the caller chooses the fallback.
const char* ViewAnimationHelper::classNameForEffectNumber(int32_t effect)
{
    for (const EffectRow& row : kEffectRows)
        if (row.number == effect)
            return row.className;
    return nullptr;
}

// 0 means either an unlisted number or a row without a shape, so it cannot tell whether an effect
// is known.
uint32_t ViewAnimationHelper::optionsForEffectNumber(int32_t effect)
{
    for (const EffectRow& row : kEffectRows)
        if (row.number == effect)
            return row.options;
    return 0;
}

// Joins the options of all the bits set: 0x5 gives kOptionFromTop | kOptionFromLeft, and 0x110
// gives just kOptionIn, as 0x100 carries no option.
uint32_t ViewAnimationHelper::optionsForDirection(uint32_t direction)
{
    uint32_t options = 0;
    for (const DirectionRow& row : kDirectionRows)
        if (direction & row.bit)
            options |= row.option;
    return options;
}

// Works on a local copy of the effect number, which the paragraph case may change, so all later
// tests see the changed value. The property may be null: dynamic_cast then gives null too, and
// each branch falls back to its default.
ViewAnimationHelper::Params ViewAnimationHelper::getParamsForAnimation(const Animation& animation)
{
    Params params;
    AnimatedPropertyBase* property = animation.GetAnimatedProperty();
    int32_t effect = animation.GetEffectType();
    if (property && property->GetIsTextAnimation() && property->GetIsTextAnimationByParagraph()) {
        params.isTextAnimation = true;
        params.startParagraph = property->GetTextAnimationRangeStart();
        params.endParagraph = property->GetTextAnimationRangeEnd();
        // A fade by paragraph plays as appear.
        if (effect == 49)
            effect = 0;
    }
    // For a motion path the group decides the class and the effect number is not looked up.
    // Without a usable path the class stays PathAnimation and params.path stays null.
    if (animation.GetEffectGroupType() == Animation::kClassMotionPath) {
        params.className = "PathAnimation";
        if (auto* motion = dynamic_cast<AnimatedMotion*>(property))
            params.path = platformPathOf(*motion);
    } else if (const char* name = classNameForEffectNumber(effect)) {
        params.className = name;
    }
    if (params.className.empty())
        params.className = "FlyInOutAnimation";
    params.options = optionsForDirection(animation.GetDirectionType());
    // A motion path whose number happens to match a shape row must not pick up that shape's bits.
    if (animation.GetEffectGroupType() != Animation::kClassMotionPath)
        params.options |= optionsForEffectNumber(effect);
    // Other groups, such as emphasis, set neither bit.
    if (animation.GetEffectGroupType() == Animation::kClassEntrance)
        params.options |= kOptionEntrance;
    else if (animation.GetEffectGroupType() == Animation::kClassExit)
        params.options |= kOptionExit;
    // NaN stands for "no amount given", since 0 is a real amount. Test it with isnan, as NaN does
    // not compare equal even to itself. Effects 62 and 69 replace it with 0 when the property is
    // not of the expected kind.
    params.floatParam = std::numeric_limits<float>::quiet_NaN();
    if (effect == 62) {
        auto* scale = dynamic_cast<AnimatedScaleMotionBase*>(property);
        params.floatParam = scale ? float(scale->GetByXPercentage()) : 0;
    } else if (effect == 69) {
        auto* rotation = dynamic_cast<AnimatedRotation*>(property);
        // The sign carries the direction: 90 anticlockwise becomes -90.
        params.floatParam = rotation ? float(rotation->GetClockwise() ? rotation->GetBy() : -rotation->GetBy()) : 0;
    } else if (effect == 71) {
        // The opacity the file asks for; NaN leaves the menu's amount.
        auto* see = dynamic_cast<AnimatedEffect*>(property);
        // Both comparisons are false for NaN, so an opacity that is not a number is left out like
        // one outside 0 to 1.
        if (see && see->HasOpacity_() && see->GetOpacity() >= 0 && see->GetOpacity() <= 1)
            params.floatParam = float(see->GetOpacity());
    } else if (effect == 52 || effect == 54 || effect == 79) {
        // The colour the file changes to (a change by an amount has none).
        auto* colour = dynamic_cast<AnimatedColor*>(property);
        if (colour && !dynamic_cast<AnimatedRGBColorBy*>(colour) && !dynamic_cast<AnimatedHLSColorBy*>(colour)) {
            // Packed with red in the top byte and alpha in the lowest: 0xFF8000FF gives red 1,
            // green about 0.5 and blue 0. The alpha byte is ignored and the colour is made opaque.
            // The no-colour value leaves colorParam unset.
            const uint32_t rgba = colour->GetToColor_();
            if (rgba != (AnimatedColor::kNoColor | 0xFF))
                params.colorParam = GraphicsColor { ((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0,
                    ((rgba >> 8) & 0xFF) / 255.0, 1 };
        }
    }
    // Milliseconds to seconds: 1500 becomes 1.5.
    params.duration = float(double(animation.GetDuration()) / 1000.0);
    // The file's count; one the layer animations cannot play (repeating
    // without end, or past their cap) runs once.
    const float repeat = animation.GetRepeatCount();
    // Zero, negative and NaN counts also become 1, while a fraction such as 2.5 is kept.
    params.repeatCount = std::isfinite(repeat) && repeat > 0 && repeat <= CAAnimation::kMaxRepeatCount ? repeat : 1.0f;
    params.delay = 0;
    params.startType = animation.GetStartType();
    return params;
}

// Returns what animationWithClassName gives, null included, so the caller must check.
RefPtr<ViewAnimation> ViewAnimationHelper::animationWithAnime(
    const Animation& animation, Views views, std::optional<Views> externalViews)
{
    Params params = getParamsForAnimation(animation);
    // params.path is moved from here and must not be read afterwards.
    RefPtr<ViewAnimation> effect = BuiltinAnimation::animationWithClassName(params.className, std::move(views),
        std::move(externalViews), nullptr, params.options, params.delay, params.duration, params.repeatCount,
        params.startType, params.floatParam, std::move(params.path), params.isTextAnimation, params.startParagraph,
        params.endParagraph);
    // The colour is not among the arguments above, so it is set once the effect exists.
    if (effect)
        effect->setColorParam(params.colorParam);
    return effect;
}

// From 58 to 92 the key lies one place after the effect number: 62 gives entry 63, AE_Grow_Shrink,
// in line with the class table's GrowShrinkAnimation. From 94 on, number and place agree again, so
// 97 gives AE_Pinwheel. 93, negative numbers and those above 135 give null.
const char* ViewAnimationHelper::nameForEffectType(int32_t effect)
{
    if (effect >= 0 && effect <= 57)
        return kEffectKeys[effect];
    if (effect >= 58 && effect <= 92)
        return kEffectKeys[effect + 1];
    if (effect >= 94 && effect <= 135)
        return kEffectKeys[effect];
    return nullptr;
}

// The sign is tested before the cast to size_t, which would turn a negative number into a huge
// one. Out of range gives null.
const char* ViewAnimationHelper::nameForClassType(int32_t group)
{
    return group >= 0 && size_t(group) < std::size(kGroupKeys) ? kGroupKeys[group] : nullptr;
}

// Null outside 0 to 2; 2 gives AST_AfterPrevious.
const char* ViewAnimationHelper::nameForStartType(int32_t startType)
{
    return startType >= 0 && size_t(startType) < std::size(kStartTypeKeys) ? kStartTypeKeys[startType] : nullptr;
}

// 0x5 gives "(top|left)", and 0 or bits without a row give "()".
std::string ViewAnimationHelper::nameForDirection(int32_t bits)
{
    std::string text = "(";
    for (const DirectionRow& row : kDirectionRows)
        if (uint32_t(bits) & row.bit)
            text += std::string(row.word) + "|";
    // Each word brings its own bar, so the last one is cut; with no words the text ends in the
    // bracket, which stays.
    if (text.back() == '|')
        text.pop_back();
    return text + ")";
}

} // namespace kelmo
