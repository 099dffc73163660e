#pragma once

// The effect table: turns one engine Animation of a slide's timeline into
// a build effect. The class comes by name from the engine's effect number
// (motion paths always "PathAnimation", numbers without a row "Fly"); the
// options from the direction bits and the effect group; the timing, start
// type, numeric parameter, motion path and paragraph range from the engine
// object. Also the localisation keys of effect numbers, groups and start
// types, and a readable form of the direction bits.
//
// The turn of a spin is signed: the engine keeps its size and a clockwise
// flag apart, and a counter-clockwise spin gets the negated amount.

#include "App/Classes/Animations/BuiltinAnimations.h"

#include <optional>
#include <string>

namespace kelmo {

class Animation;

class ViewAnimationHelper final : public BuiltinAnimation {
public:
    struct Params {
        std::string className; // empty: none
        uint32_t options = 0;
        float delay = 0;
        float duration = 0;
        float repeatCount = 1;
        int32_t startType = 0;
        float floatParam = 0;
        std::optional<GraphicsColor> colorParam;
        RefPtr<GraphicsPath> path;
        bool isTextAnimation = false;
        uint32_t startParagraph = 0;
        uint32_t endParagraph = 0;
    };
    static Params getParamsForAnimation(const Animation& animation);
    // The effect of the chosen class, or none when the class cannot be made.
    static RefPtr<ViewAnimation> animationWithAnime(
        const Animation& animation, Views views, std::optional<Views> externalViews);

    // The row of the class table for an effect number; null without one.
    static const char* classNameForEffectNumber(int32_t effect);
    // The option bits the row adds (the shape of 11 diamond, 30 plus and
    // 33 box); 0 without a row.
    static uint32_t optionsForEffectNumber(int32_t effect);
    // The option bit of each engine direction bit.
    static uint32_t optionsForDirection(uint32_t direction);

    // Localisation keys, null outside their lists.
    static const char* nameForEffectType(int32_t effect);
    static const char* nameForClassType(int32_t group);
    static const char* nameForStartType(int32_t startType);
    // "(top|left)"; "()" for none.
    static std::string nameForDirection(int32_t bits);

    const char* className() const override { return "ViewAnimationHelper"; }

private:
    ViewAnimationHelper() = default;
};

} // namespace kelmo
