/*
 * Each flipOver here builds one list of keyframes per animated key path, stores the lists and
 * their key times, and leaves the running to KeyframeTransition::flipOver. The lists must stand in
 * the order of keyPaths, outgoing slide before incoming. The fly-through has no motion of its own:
 * it inherits the zoom's and differs in the options it lets through.
 */
#include "App/Classes/Animations/Transitions/SwitchFlipZoomTransitions.h"

#include "App/Classes/Animations/Transitions/KeyframeValues.h"

namespace kelmo {

void registerSwitchFlipZoomTransitions()
{
    BuiltinTransition::registerTransitionClass<SwitchTransition>("SwitchTransition");
    BuiltinTransition::registerTransitionClass<FlipTransition>("FlipTransition");
    BuiltinTransition::registerTransitionClass<ZoomTransition>("ZoomTransition");
    BuiltinTransition::registerTransitionClass<FlyThroughTransition>("FlyThroughTransition");
}

// ---- Switch ----

TransitionOptionsMenu SwitchTransition::optionsArray()
{
    return { { 4, "!Right!" }, { 1, "!Left!" } };
}

void SwitchTransition::flipOver()
{
    if (waitsWithoutGeometry())
        return;
    // The same motion for every option (the menu's sides included).
    const Matrix3D identity;
    const Matrix3D p1 = identity.translate(0, -50, -100).rotateZ(-0.3f).rotateX(-1);
    const Matrix3D p2 = p1.translate(0, 0, -20), p3 = p2.translate(0, 50, 0), p4 = p3.translate(0, 50, 0);
    // The incoming slide starts at depth -1, just behind the outgoing one, and the last keyframes
    // swap the two depths, so the incoming slide ends in front.
    const Matrix3D q0 = identity.translate(0, 0, -1);
    const Matrix3D q1 = q0.translate(0, -50, -100).rotateZ(-0.3f).rotateX(-1);
    // The three moves add up to (0, 0, 10): the slide swings 250 aside and returns almost to q1
    // before it settles.
    const Matrix3D q2 = q1.translate(10, 250, -20), q3 = q2.translate(0, 0, 10), q4 = q3.translate(-10, -250, 20);
    setValuesArray({ keyframeValues({ identity, p1, p2, p3, p4, identity.translate(0, 0, -1) }),
        keyframeValues({ q0, q1, q2, q3, q4, identity }) });
    setKeyTimesArray(std::nullopt);
    KeyframeTransition::flipOver();
}

// ---- Flip ----

TransitionOptionsMenu FlipTransition::optionsArray()
{
    return { { 4, "!Right!" }, { 1, "!Left!" } };
}

void FlipTransition::flipOver()
{
    if (waitsWithoutGeometry())
        return;
    m_firstView->layer().setDoubleSided(false);
    const float w = float(m_firstView->bounds().width);
    // Without the from-right bit, s is -1, so a run with no side given leans as from the left.
    const float s = (effectiveOptions() & kOptionFromRight) ? 1 : -1;
    const float pi = 3.1415927f;
    const float tilt = float(0.5 * s);
    const Matrix3D identity;
    const Matrix3D p0 = identity.translateZ(1), q0 = identity.translateZ(-1).rotate(pi, 1, 0, 0);
    // Leaning about a vertical axis one slide width aside.
    const Matrix3D p1 = p0.translate(s * w, 0, 0).rotateY(-tilt).translate(-s * w, 0, 0);
    // q0 is already turned half round about x, which reverses the sense of a turn about y; the
    // opposite sign makes both slides lean together.
    const Matrix3D q1 = q0.translate(s * w, 0, 0).rotateY(tilt).translate(-s * w, 0, 0);
    // Steps of one radian keep the turn's direction plain to the interpolation, which a single
    // half turn would leave ambiguous. The last keyframes start again from p0 and q0, dropping the
    // lean.
    const Matrix3D p2 = p1.rotateX(1), q2 = q1.rotateX(1), p3 = p2.rotateX(1), q3 = q2.rotateX(1);
    setValuesArray(
        { keyframeValues({ p0, p1, p2, p3, p0.rotateX(pi) }), keyframeValues({ q0, q1, q2, q3, q0.rotateX(pi) }) });
    setKeyTimesArray(std::nullopt);
    KeyframeTransition::flipOver();
}

// ---- Zoom and fly-through ----

TransitionOptionsMenu ZoomTransition::optionsArray()
{
    return { { 0x40, "!In!" }, { 0x80, "!Out!" } };
}

// The bounce entries add 0x100 to the plain values.
TransitionOptionsMenu FlyThroughTransition::optionsArray()
{
    return { { 0x40, "!In!" }, { 0x80, "!Out!" }, { 0x140, "!In with Bounce!" }, { 0x180, "!Out with Bounce!" } };
}

void ZoomTransition::flipOver()
{
    if (waitsWithoutGeometry())
        return;
    const int d = (effectiveOptions() & kOptionOut) ? 1 : -1;
    const int b = (effectiveOptions() & kOptionBounce) ? 1 : 0;
    const Matrix3D identity;
    const Matrix3D p1 = identity.translateZ(float(500 * d));
    const Matrix3D q0 = identity.translateZ(float(-500 * d));
    // Outward with bounce (d = 1, b = 1) the incoming slide goes from -500 to 20, -20 and 0.
    // Without bounce it reaches 0 here and the later keyframes repeat it.
    const Matrix3D q1 = q0.translateZ(float((500 + 20 * b) * d));
    const Matrix3D q2 = q1.translateZ(float(-40 * d * b));
    const Matrix3D q3 = q2.translateZ(float(20 * d * b));
    setValuesArray({ keyframeValues({ identity, p1, p1, p1 }), keyframeValues({ q0, q1, q2, q3 }),
        { 1.0, 0.0, 0.0, 0.0 }, { 0.0, 1.0, 1.0, 1.0 } });
    // One list of times for each of the four key paths; the lists that stop changing after their
    // second value still hold four, to match.
    setKeyTimesArray(std::vector<std::vector<double>>(4, settlingKeyTimes()));
    KeyframeTransition::flipOver();
}

} // namespace kelmo
