/*
 * Computes the key frames of three depth transitions and hands them to KeyframeTransition. Each
 * flipOver fills four rows in the order of keyPaths(), the two transforms and then the two
 * opacities, and viewForIndex picks the slide by the row's parity. Values and key times are set
 * before the base flipOver() is called; while waitsWithoutGeometry() holds, nothing is set.
 */
#include "App/Classes/Animations/Transitions/CoverRevealTransitions.h"

#include "App/Classes/Animations/Transitions/KeyframeValues.h"

namespace kelmo {

void registerCoverRevealTransitions()
{
    BuiltinTransition::registerTransitionClass<CoverTransition>("CoverTransition");
    BuiltinTransition::registerTransitionClass<UncoverTransition>("UncoverTransition");
    BuiltinTransition::registerTransitionClass<RevealTransition>("RevealTransition");
}

// ---- Cover and uncover ----

TransitionOptionsMenu CoverTransition::optionsArray()
{
    return { { 4, "!From Right!" }, { 2, "!From Top!" }, { 1, "!From Left!" }, { 8, "!From Bottom!" },
        { 6, "!From Top-Right!" }, { 12, "!From Bottom-Right!" }, { 3, "!From Top-Left!" },
        { 9, "!From Bottom-Left!" } };
}

void CoverTransition::flipOver()
{
    if (waitsWithoutGeometry())
        return;
    const double h2 = m_firstView->bounds().height / 2;
    const uint32_t options = effectiveOptions();
    // Tipped back by 0.3 about the bottom edge after a shift of (0, -10, -10).
    auto tipped
        = [h2](const Matrix3D& m) { return m.translateY(h2).rotateX(0.3).translateY(-h2).translate(0, -10, -10); };
    const Matrix3D identity;
    const Matrix3D z = identity.translateZ(-1);
    const Matrix3D t = tipped(identity), tz = tipped(z);
    // The signs are those of the uncover: from the left, the outgoing slide leaves 200 to the
    // right. The cover negates them, so its incoming slide starts 200 to the left.
    double dx = (options & kOptionFromLeft) ? 200 : (options & kOptionFromRight) ? -200 : 0;
    double dy = (options & kOptionFromTop) ? 200 : (options & kOptionFromBottom) ? -200 : 0;
    if (options & kOptionIn) {
        dx = -dx;
        dy = -dy;
    }
    const Matrix3D far = t.translate(dx, dy + 150, 400);
    // Undoes tz in reverse order, the shift first and then the turn, so the slide ends where it
    // began, 1 behind the front one.
    const Matrix3D back = tz.translate(0, 10, 10).translateY(h2).rotateX(-0.3).translateY(-h2);
    const bool cover = options & kOptionIn;
    const KeyframeValues behind = keyframeValues({ z, tz, back });
    const KeyframeValues moving = cover ? keyframeValues({ far, t, identity }) : keyframeValues({ identity, t, far });
    const KeyframeValues fading
        = (options & kOptionOut) ? KeyframeValues { 1.0, 0.8, 0.5 } : KeyframeValues { 1.0, 1.0, 1.0 };
    setValuesArray({ cover ? behind : moving, cover ? moving : behind, fading, { 1.0, 1.0, 1.0 } });
    setKeyTimesArray(std::nullopt);
    KeyframeTransition::flipOver();
}

// ---- Reveal ----

TransitionOptionsMenu RevealTransition::optionsArray()
{
    return { { 4, "!Smoothly From Right!" }, { 1, "!Smoothly From Left!" }, { 0x204, "!Through Black From Right!" },
        { 0x201, "!Through Black From Left!" } };
}

void RevealTransition::flipOver()
{
    if (waitsWithoutGeometry())
        return;
    const double w = (effectiveOptions() & kOptionFromLeft) ? 1 : -1;
    // Out and forward, held, then on and back; the incoming the same from
    // 40w the other side.
    const Matrix3D o0, o1 = o0.translate(20 * w, 0, 30), o3 = o1.translate(20 * w, 0, -30);
    // From the left (w = 1) the outgoing x runs 0, 20, 20, 40 and the incoming -40, -20, -20, 0,
    // both with z 0, 30, 30, 0.
    const Matrix3D i0 = Matrix3D().translate(-40 * w, 0, 0), i1 = i0.translate(20 * w, 0, 30),
                   i3 = i1.translate(20 * w, 0, -30);
    // The outgoing slide is gone by the second frame and the incoming one appears only after the
    // third, so its first move is unseen and both are invisible in between.
    setValuesArray({ keyframeValues({ o0, o1, o1, o3 }), keyframeValues({ i0, i1, i1, i3 }), { 1.0, 0.0, 0.0, 0.0 },
        { 0.0, 0.0, 0.0, 1.0 } });
    setKeyTimesArray(std::nullopt);
    KeyframeTransition::flipOver();
}

} // namespace kelmo
