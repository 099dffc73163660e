#pragma once

// The transition table: the engine's Transition of the incoming slide as a
// transition class name, an option word (the engine's directions turned
// into the sides the slide comes from, thru black, bounce, the orientation
// and the shape bits), and a duration in seconds (an explicit duration in
// milliseconds, else the speed). makeTransition gives the transition view
// its perspective and makes the transition, not yet running.
//
// Number 0 plays as 1 (a cut); a number without a row plays a fade; a
// missing Transition reads as all zeros (a cut of 0 s).

#include "App/Classes/Animations/BuiltinTransitions.h"

#include <string>

namespace kelmo {

class Transition;

class ViewTransitionHelper final {
public:
    struct Params {
        std::string className;
        uint32_t options = 0;
        float delay = 0;
        float duration = 0;
        // Never written by the table.
        float repeatCount = 0;
    };
    static Params getParamsForTransition(const Transition* transition);
    static float transitionDuration(const Transition* transition);
    // The class name of a transition number (0 as 1, none as the fade).
    static const char* classNameForEffect(int32_t effect);
    // The perspective every transition view gets (m34).
    static constexpr double kPerspective = -0.002;
    // None when the class is not built; the caller then changes the slide
    // at once.
    static RefPtr<BuiltinTransition> makeTransition(const Transition* transition, UIView& view,
        ViewTransitionDelegate* delegate, RefPtr<UIImage> fromImage, RefPtr<UIImage> toImage);

private:
    ViewTransitionHelper() = delete;
};

} // namespace kelmo
