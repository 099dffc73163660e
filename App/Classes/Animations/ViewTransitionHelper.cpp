/*
 * Turns the engine's Transition into the settings of a built-in transition and creates it.
 * makeTransition sets the perspective on the view's layer, then getParamsForTransition gathers the
 * class name, the option word and the duration, using classNameForEffect and transitionDuration
 * for two of them. Nothing is kept between calls apart from the constant name table. A null
 * Transition passes through without being read.
 */
#include "App/Classes/Animations/ViewTransitionHelper.h"

#include "Engine/Presentation/Transition.h"

#include <map>

namespace kelmo {

const char* ViewTransitionHelper::classNameForEffect(int32_t effect)
{
    // Numbers such as 8, 19 and 26 have no row and end as the fade, yet getParamsForTransition
    // still adds option bits for them.
    static const std::map<int32_t, const char*> kTable = {
        { 1, "CutTransition" },
        { 2, "FadeTransition" },
        { 3, "PushTransition" },
        { 4, "WipeTransition" },
        { 5, "SplitTransition" },
        { 6, "RevealTransition" },
        { 7, "RandomBarsTransition" },
        { 9, "ShapeTransition" },
        { 10, "ShapeTransition" },
        { 11, "ShapeTransition" },
        { 12, "UncoverTransition" },
        { 13, "CoverTransition" },
        { 14, "FlashTransition" },
        { 15, "DissolveTransition" },
        { 16, "CheckerboardTransition" },
        { 17, "BlindsTransition" },
        { 18, "ClockTransition" },
        { 20, "RippleTransition" },
        { 21, "HoneycombTransition" },
        { 22, "GlitterTransition" },
        { 23, "GlitterTransition" },
        { 24, "VortexTransition" },
        { 25, "ShredTransition" },
        { 27, "SwitchTransition" },
        { 28, "FlipTransition" },
        { 29, "GalleryTransition" },
        { 30, "CubeTransition" },
        { 31, "DoorsTransition" },
        { 32, "BoxTransition" },
        { 33, "ZoomTransition" },
        { 34, "PanTransition" },
        { 35, "FerrisWheelTransition" },
        { 36, "ConveyorTransition" },
        { 37, "RotateTransition" },
        { 38, "WindowTransition" },
        { 39, "OrbitTransition" },
        { 41, "FlyThroughTransition" },
    };
    auto it = kTable.find(effect == 0 ? 1 : effect);
    return it == kTable.end() ? "FadeTransition" : it->second;
}

float ViewTransitionHelper::transitionDuration(const Transition* transition)
{
    if (!transition)
        return 0;
    uint32_t ms = transition->GetDuration();
    // An explicit duration wins over the speed: 1500 ms with speed 3 gives 1.5 s, while 0 ms with
    // speed 3 gives 0.3 s.
    if (ms == 0) {
        switch (transition->GetSpeed()) {
        case 1:
            ms = 1000;
            break;
        case 2:
            ms = 700;
            break;
        case 3:
            ms = 300;
            break;
        default:
            ms = 0;
            break;
        }
    }
    return float(ms / 1000.0);
}

ViewTransitionHelper::Params ViewTransitionHelper::getParamsForTransition(const Transition* transition)
{
    Params params;
    int32_t effect = transition ? transition->GetEffect() : 0;
    if (effect == 0)
        effect = 1;
    const uint32_t engine = transition ? uint32_t(transition->GetOptions()) : 0;
    params.duration = transitionDuration(transition);
    params.delay = 0;
    params.className = classNameForEffect(effect);
    uint32_t options = 0;
    if (transition && transition->GetThruBlack())
        options |= kOptionThroughBlack;
    if (transition && transition->GetBounced())
        options |= kOptionBounce;
    // The engine names the way the slide moves; the option names the side
    // it comes from.
    if (engine & Transition::kOptionLeft)
        options |= kOptionFromRight;
    // The directions are tested one by one, not as alternatives, so a diagonal keeps both: left
    // and up become from right and from bottom.
    if (engine & Transition::kOptionUp)
        options |= kOptionFromBottom;
    if (engine & Transition::kOptionRight)
        options |= kOptionFromLeft;
    if (engine & Transition::kOptionDown)
        options |= kOptionFromTop;
    if (engine & Transition::kOptionCenter)
        options |= kOptionCenter;
    if (engine & Transition::kOptionIn)
        options |= kOptionIn;
    if (engine & Transition::kOptionOut)
        options |= kOptionOut;
    options |= (transition && transition->GetHorizontal()) ? kOptionHorizontal : kOptionVertical;
    // Effects that share a class are told apart by these bits: 9, 10 and 11 are all
    // ShapeTransition, where 10 adds the plus, 11 the diamond and 9 nothing.
    switch (effect) {
    case 10:
        options |= kOptionShapePlus;
        break;
    case 11:
    case 23:
    case 26:
        options |= kOptionShapeDiamond;
        break;
    case 8:
    case 22:
    case 25:
        options |= kOptionShapeBox;
        break;
    case 18:
        options |= 0x20000;
        break;
    case 19:
        options |= 0x40000;
        break;
    case 46:
        options |= 0x60000;
        break;
    default:
        break;
    }
    params.options = options;
    return params;
}

RefPtr<BuiltinTransition> ViewTransitionHelper::makeTransition(const Transition* transition, UIView& view,
    ViewTransitionDelegate* delegate, RefPtr<UIImage> fromImage, RefPtr<UIImage> toImage)
{
    CATransform3D perspective;
    // -0.002 is -1/500, an eye 500 points in front of the layer. As a sublayer transform it gives
    // depth to the view's children and leaves the view itself flat.
    perspective.m34 = kPerspective;
    view.layer().setSublayerTransform(perspective);
    const Params params = getParamsForTransition(transition);
    // Delay comes before duration here and both are floats, so a swap would compile unnoticed.
    return BuiltinTransition::transitionWithClassName(params.className, &view, delegate, std::move(fromImage),
        std::move(toImage), params.options, params.delay, params.duration, 1.0f);
}

} // namespace kelmo
