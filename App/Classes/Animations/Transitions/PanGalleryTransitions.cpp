/*
 * Moves slides, and for the gallery their reflections, along a shared path by chaining matrices,
 * each built from the one before. Each flipOver makes one row of four frames per key path, in the
 * order viewForIndex uses, sets the rows and only then calls KeyframeTransition::flipOver(). The
 * subclasses reuse these computations and change them through their options alone.
 */
#include "App/Classes/Animations/Transitions/PanGalleryTransitions.h"

#include "App/Classes/Animations/Transitions/KeyframeValues.h"

namespace kelmo {

void registerPanGalleryTransitions()
{
    BuiltinTransition::registerTransitionClass<PanTransition>("PanTransition");
    BuiltinTransition::registerTransitionClass<PushTransition>("PushTransition");
    BuiltinTransition::registerTransitionClass<GalleryTransition>("GalleryTransition");
    BuiltinTransition::registerTransitionClass<ConveyorTransition>("ConveyorTransition");
}

// ---- Push and pan ----

TransitionOptionsMenu PanTransition::optionsArray()
{
    return { { 8, "!From Bottom!" }, { 1, "!From Left!" }, { 4, "!From Right!" }, { 2, "!From Top!" } };
}

void PanTransition::flipOver()
{
    if (waitsWithoutGeometry())
        return;
    const GraphicsRect bounds = m_firstView->bounds();
    const uint32_t options = effectiveOptions();
    const double sign = (options & (kOptionFromRight | kOptionFromBottom)) ? -1 : 1;
    const bool horizontal = options & (kOptionFromLeft | kOptionFromRight);
    const double e = horizontal ? bounds.width : bounds.height;
    const double dx = horizontal ? e * sign : 0, dy = horizontal ? 0 : e * sign;
    // Without the bounce bit the steps are 1, 0, 0: the slides arrive at 80 % of the time and
    // stand still for the rest.
    const double b = (options & kOptionBounce) ? 0.05 : 0;
    // Each offset from the one before: on by 1 + b/2, back by b, on by b/2.
    const double steps[] = { 1 + b / 2, -b, b / 2 };
    Matrix3D outgoing, incoming = Matrix3D().translate(-dx, -dy, 0);
    KeyframeValues first { keyframeValue(outgoing) }, second { keyframeValue(incoming) };
    // From the right at width 400 with the bounce, the outgoing x runs 0, -410, -390, -400 and the
    // incoming 400, -10, 10, 0. Equal steps keep the two edges joined.
    for (double step : steps) {
        outgoing = outgoing.translate(step * dx, step * dy, 0);
        incoming = incoming.translate(step * dx, step * dy, 0);
        first.push_back(keyframeValue(outgoing));
        second.push_back(keyframeValue(incoming));
    }
    setValuesArray({ first, second });
    setKeyTimesArray(std::vector<std::vector<double>> { settlingKeyTimes(), settlingKeyTimes() });
    KeyframeTransition::flipOver();
}

// ---- Gallery and conveyor ----

TransitionOptionsMenu GalleryTransition::optionsArray()
{
    return { { 4, "!From Right!" }, { 1, "!From Left!" } };
}

UIView* GalleryTransition::viewForIndex(size_t index)
{
    switch (index) {
    case 0:
        return m_firstView.get();
    case 1:
        return m_secondView.get();
    case 2:
        return m_firstMirror.get();
    case 3:
        return m_secondMirror.get();
    default:
        return nullptr;
    }
}

void GalleryTransition::flipOver()
{
    if (waitsWithoutGeometry())
        return;
    const GraphicsRect bounds = m_firstView->bounds();
    const uint32_t options = effectiveOptions();
    const double u = (options & kOptionFromLeft) ? -1 : 1;
    const double a = 0.5 * u;
    const double s = float(bounds.width * 1.1) * u;
    // The three steps of each slide: turn about an axis k spacings aside,
    // move one spacing back, turn back about an axis further aside.
    auto outgoingSteps = [&](const Matrix3D& m0) {
        const Matrix3D m1 = m0.translateX(2 * s).rotateY(-a).translateX(-2 * s);
        const Matrix3D m2 = m1.translateX(-s);
        // The axis has stayed in place; it is the slide that now lies three spacings from it.
        const Matrix3D m3 = m2.translateX(3 * s).rotateY(a).translateX(-3 * s);
        return keyframeValues({ m0, m1, m2, m3 });
    };
    // The incoming slide starts at s, so its axis one spacing aside is the outgoing slide's axis
    // at 2 * s, and the two turn as one rigid row. The turns cancel out, which leaves a move of
    // -s: at width 400 from the right, the outgoing slide goes from 0 to -440 and the incoming
    // from 440 to 0.
    auto incomingSteps = [&](const Matrix3D& m0) {
        const Matrix3D m1 = m0.translateX(s).rotateY(-a).translateX(-s);
        const Matrix3D m2 = m1.translateX(-s);
        const Matrix3D m3 = m2.translateX(2 * s).rotateY(a).translateX(-2 * s);
        return keyframeValues({ m0, m1, m2, m3 });
    };
    const Matrix3D k0, j0 = Matrix3D().translateX(s);
    std::vector<KeyframeValues> values { outgoingSteps(k0), incomingSteps(j0) };
    // The rows added here belong to indexes 2 and 3. The gallery requires this bit and has four
    // key paths; the conveyor does not require it and has two.
    if (options & kOptionBrowser) {
        m_firstMirror = UIImageView::Create(m_firstView->frame(), m_firstImage);
        m_secondMirror = UIImageView::Create(m_secondView->frame(), m_secondImage);
        m_parentView->addSubview(*m_firstMirror);
        m_parentView->addSubview(*m_secondMirror);
        // Upside down, hung 1.02 heights lower, following the slide.
        const double drop = 1.02 * bounds.height;
        // Flip and drop act on y alone, the steps on x and z, so a reflection keeps to its slide's
        // path. At height 300 the drop is 306, a gap of 6.
        values.push_back(outgoingSteps(k0.translateY(drop).scale(1, -1, 1)));
        values.push_back(incomingSteps(j0.translateY(drop).scale(1, -1, 1)));
    }
    setValuesArray(std::move(values));
    setKeyTimesArray(std::nullopt);
    KeyframeTransition::flipOver();
}

} // namespace kelmo
