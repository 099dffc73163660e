/*
 * Replaces the outgoing slide's view with two image views cut from its picture, then animates the
 * transform and opacity of both panes and of the incoming slide. flipOver prepares the panes and
 * the six keyframe lists, and the base class asks viewForIndex which view each list belongs to.
 * The doors run the same code, with other required options.
 */
#include "App/Classes/Animations/Transitions/WindowDoorsTransitions.h"

#include "App/Classes/Animations/Transitions/KeyframeValues.h"

namespace kelmo {

void registerWindowDoorsTransitions()
{
    BuiltinTransition::registerTransitionClass<WindowTransition>("WindowTransition");
    BuiltinTransition::registerTransitionClass<DoorsTransition>("DoorsTransition");
}

TransitionOptionsMenu WindowTransition::optionsArray()
{
    return { { 0x20, "!Vertical!" }, { 0x10, "!Horizontal!" } };
}

// Indices 0 to 2 are the transforms and 3 to 5 the opacities of the same three views: index 4 is
// the second pane's opacity.
UIView* WindowTransition::viewForIndex(size_t index)
{
    switch (index % 3) {
    case 0:
        return m_leftView.get();
    case 1:
        return m_rightView.get();
    default:
        return m_secondView.get();
    }
}

void WindowTransition::flipOver()
{
    if (waitsWithoutGeometry())
        return;
    const GraphicsRect r = m_firstView->bounds();
    const bool vertical = effectiveOptions() & kOptionVertical;
    const double v = vertical ? 1 : 0;
    const float half = float(vertical ? r.width / 2 : r.height / 2);
    GraphicsRect ra = r;
    (vertical ? ra.width : ra.height) = half;
    GraphicsRect rb = ra;
    (vertical ? rb.x : rb.y) = half;
    m_leftView = UIImageView::Create(ra, imageUnder(m_firstImage.get(), ra));
    m_parentView->addSubview(*m_leftView);
    // The second pane has the first's size whatever its picture's (a slide
    // picture made at another size or scale would open the window
    // unevenly); it sits at the parent's origin and its transform places it.
    m_rightView = UIImageView::Create({ r.x, r.y, rb.width, rb.height }, imageUnder(m_firstImage.get(), rb));
    m_parentView->addSubview(*m_rightView);
    // The panes now stand in for the whole slide, which would otherwise still show as they part.
    m_firstView->removeFromSuperview();

    const double pw = m_leftView->bounds().width, ph = m_leftView->bounds().height;
    const double depth = 300;
    const double bz = (effectiveOptions() & kOptionBounce) ? depth * 15 / 100 : 0;
    const Matrix3D identity;
    // v is 1 or 0 and picks the axis of movement. For a vertical cut of a slide 800 wide, the
    // first pane goes from x 0 to -400 and the second from 400 to 800, both coming 300 forward.
    const Matrix3D l1 = identity.translate(-v * half, -(1 - v) * half, depth);
    const Matrix3D n0 = identity.translate(v * pw, (1 - v) * ph, 0);
    const Matrix3D n1 = n0.translate(v * half, (1 - v) * half, depth);
    // With bounce bz is 45, so the incoming slide's depth runs -300, 22.5, -22.5, 0; without it,
    // -300 and then 0 throughout.
    const Matrix3D s0 = identity.translateZ(-depth), s1 = s0.translateZ(depth + bz / 2), s2 = s1.translateZ(-bz),
                   s3 = s2.translateZ(bz / 2);
    setValuesArray({ keyframeValues({ identity, l1, l1, l1 }), keyframeValues({ n0, n1, n1, n1 }),
        keyframeValues({ s0, s1, s2, s3 }), { 1.0, 0.0, 0.0, 0.0 }, { 1.0, 0.0, 0.0, 0.0 }, { 0.0, 1.0, 1.0, 1.0 } });
    setKeyTimesArray(std::vector<std::vector<double>>(6, settlingKeyTimes()));
    KeyframeTransition::flipOver();
}

} // namespace kelmo
