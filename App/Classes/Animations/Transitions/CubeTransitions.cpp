/*
 * Samples a quarter turn of two box faces into eleven matrices per slide and hands them to
 * KeyframeTransition. The four classes share one flipOver and steer it through their options: the
 * In bit moves the axis to the other side and enlarges the box by a tenth, while the side bits
 * choose the axis and the direction.
 */
#include "App/Classes/Animations/Transitions/CubeTransitions.h"

#include "App/Classes/Animations/Transitions/KeyframeValues.h"

#include <cmath>
#include <numbers>

namespace kelmo {

void registerCubeTransitions()
{
    BuiltinTransition::registerTransitionClass<CubeTransition>("CubeTransition");
    BuiltinTransition::registerTransitionClass<RotateTransition>("RotateTransition");
    BuiltinTransition::registerTransitionClass<OrbitTransition>("OrbitTransition");
    BuiltinTransition::registerTransitionClass<BoxTransition>("BoxTransition");
}

TransitionOptionsMenu CubeTransition::optionsArray()
{
    return { { 4, "!From Right!" }, { 8, "!From Bottom!" }, { 1, "!From Left!" }, { 2, "!From Top!" } };
}

void CubeTransition::flipOver()
{
    if (waitsWithoutGeometry())
        return;
    const GraphicsRect bounds = m_firstView->bounds();
    const uint32_t options = effectiveOptions();
    const bool horizontal = options & (kOptionFromLeft | kOptionFromRight);
    const bool inward = options & kOptionIn;
    // The sign makes the incoming slide start on the named side. Moving the axis from behind the
    // slides to in front of them would swap that side, so the sign depends on In as well.
    int dir = (options & (kOptionFromLeft | kOptionFromBottom)) ? -1 : 1;
    if (!inward)
        dir = -dir;
    const double ax = horizontal ? 1 : 0, ay = horizontal ? 0 : 1;
    const float size = float((horizontal ? bounds.width : bounds.height) * (inward ? 1.1 : 1));
    const float r = size / 2;
    // The axis lies in front of the slides seen from inside, behind them
    // seen from outside.
    const float c = inward ? r : -r;
    auto turn
        = [&](const Matrix3D& m, double angle) { return m.translateZ(c).rotate(angle, ay, ax, 0).translateZ(-c); };
    const float halfPi = float(std::numbers::pi / 2);
    const int n = 10;
    const float step = float(dir * double(halfPi) / n);
    // The divisor is 25, so q is r - r = 0 at i = 0 and 10, and -r at i = 5.
    const float k = r / float((n / 2) * n / 2);
    Matrix3D a, b = turn(Matrix3D(), -dir * halfPi);
    KeyframeValues first, second;
    for (int i = 0; i <= n; ++i) {
        // 0 at both ends, -r half way: the box recedes and comes back.
        const float q = float((i - 5) * (i - 5)) * k - r;
        const float s = float(std::sin(double(step) * i) * q);
        const float t = float(std::cos(double(step) * i) * q);
        // Both offsets are q along the screen's depth, written in each slide's own turned axes. b
        // stands a quarter turn from a, so its sine and cosine trade places.
        first.push_back(keyframeValue(a.translate(-ax * s, ay * s, t)));
        second.push_back(keyframeValue(b.translate(ax * dir * t, -ay * dir * t, dir * s)));
        // Turned after the push, so that frame i has seen exactly i steps, matching the angle step
        // * i above.
        a = turn(a, step);
        b = turn(b, step);
    }
    setValuesArray({ first, second });
    setKeyTimesArray(std::nullopt);
    KeyframeTransition::flipOver();
}

} // namespace kelmo
