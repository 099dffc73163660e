/*
 * Registers the bars build under its class name and passes each animation stop straight on to
 * BuiltinAnimation.
 */
#include "App/Classes/Animations/OpenGL/RandomBarsAnimation.h"

namespace kelmo {

void registerRandomBarsAnimation()
{
    BuiltinAnimation::registerAnimationClass<RandomBarsAnimation>("RandomBarsAnimation");
}

void RandomBarsAnimation::animationDidStop(CAAnimation& animation, bool finished)
{
    BuiltinAnimation::animationDidStop(animation, finished);
}

} // namespace kelmo
