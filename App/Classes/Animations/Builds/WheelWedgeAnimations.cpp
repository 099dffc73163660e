/*
 * Builds the wheel and wedge masks from two kinds of layer: shape layers whose path steps through
 * pie sectors, and picture layers that soften the moving edge. A start makes the sectors with
 * their path animations, adds the fans above them, installs the mask on the view and then turns
 * the fans. Sector and fan get the same first and last angles, which keeps the soft edge on the
 * sector's edge.
 */
#include "App/Classes/Animations/Builds/WheelWedgeAnimations.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/UI/CAShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// A shape layer over the bounds whose path runs through the ten sector
// paths once, resting on the last.
Ref<CAShapeLayer> SweepingSector(BuiltinAnimation& effect, GraphicsRect bounds, GraphicsPoint centre, double r,
    double eFirst, double eLast, bool repeats)
{
    // The fixed side is at -pi/2, the top. A closing sweep also ends at that angle, so the path
    // left on the layer is a sector of no width.
    const std::vector<RefPtr<GraphicsPath>> paths = sectorPaths(centre, r, -kMaskPi / 2, eFirst, eLast);
    Ref<CAShapeLayer> sector = CAShapeLayer::Create();
    sector->setFrame(bounds);
    sector->setPath(paths.back());
    Ref<CAKeyframeAnimation> sweep = animationWithKeyPath<CAKeyframeAnimation>(
        "path", 0, effect.duration(), repeats ? effect.repeatCount() : 0, false);
    std::vector<CAValue> values;
    for (const RefPtr<GraphicsPath>& path : paths)
        values.push_back(CAValue(path));
    sweep->setValues(std::move(values));
    addToLayer(*sweep, *sector);
    return sector;
}

Ref<CALayer> FanLayer(const RefPtr<UIImage>& image, GraphicsPoint centre, double r)
{
    Ref<CALayer> fan = CALayer::Create();
    // The square is centred on the pie's centre, so turning the layer keeps the fan's tip in
    // place.
    fan->setBounds({ 0, 0, 2 * r, 2 * r });
    fan->setPosition(centre);
    if (image)
        fan->setContents(image->CopyCGImage());
    return fan;
}

} // namespace

void registerWheelWedgeAnimations()
{
    BuiltinAnimation::registerAnimationClass<WheelAnimation>("WheelAnimation");
    BuiltinAnimation::registerAnimationClass<WedgeAnimation>("WedgeAnimation");
}

// ---- Wheel ----

RefPtr<UIImage> WheelAnimation::fan(GraphicsSize size)
{
    // The base angle is pi/20, or 9 degrees, so the fan starts at -16.2 degrees and steps by 1.8,
    // a tenth of 18.
    return cachedMaskImage("WheelAnimation.fan", size,
        [](GraphicsSize s) { return fanImage(s, -1.8 * double(kFanBaseAngle), 2 * double(kFanBaseAngle) / 10); });
}

void WheelAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    const bool exit = effectiveOptions() & kOptionExit;
    const GraphicsRect b = view.bounds();
    const double w = b.width, h = b.height;
    const GraphicsPoint c { b.x + w / 2, b.y + h / 2 };
    // The larger side is always enough to reach the corners: in a 400 by 300 view they lie 250
    // from the centre and the radius is 400.
    const double r = std::max(w, h);
    // Both angles point to the top but lie 2 pi apart, and that difference makes the full turn.
    // Reducing them to one range would leave no sweep.
    const double first = exit ? 3 * kMaskPi / 2 : -kMaskPi / 2, last = exit ? -kMaskPi / 2 : 3 * kMaskPi / 2;

    Ref<CAShapeLayer> sector = SweepingSector(*this, b, c, r, first, last, false);
    Ref<CALayer> fanLayer = FanLayer(fan({ w, h }), c, r);
    Ref<CALayer> mask = CALayer::Create();
    mask->addSublayer(sector);
    mask->addSublayer(fanLayer);
    masks().install(view, mask);
    addMaskMotion(*this, *fanLayer, "transform.rotation.z", first, last, primary);
}

// ---- Wedge ----

RefPtr<UIImage> WedgeAnimation::fan(GraphicsSize size, bool right)
{
    const double base = double(WheelAnimation::kFanBaseAngle);
    // The two fans need different cache names, or views of one size would get the same picture for
    // both sides.
    return cachedMaskImage(
        right ? "WedgeAnimation.rightFan" : "WedgeAnimation.leftFan", size, [right, base](GraphicsSize s) {
            return fanImage(s, right ? -2 * base : 2 * base, (right ? 2 : -2) * base / 10);
        });
}

void WedgeAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    const bool exit = effectiveOptions() & kOptionExit;
    const GraphicsRect b = view.bounds();
    const double w = b.width, h = b.height;
    const GraphicsPoint c { b.x + w / 2, b.y + h / 2 };
    const double r = std::max(w, h);
    const double rightFirst = exit ? kMaskPi / 2 : -kMaskPi / 2, rightLast = exit ? -kMaskPi / 2 : kMaskPi / 2;
    // The left side ends at -3 pi/2 rather than pi/2, the same direction, so that it turns the
    // other way.
    const double leftFirst = exit ? -3 * kMaskPi / 2 : -kMaskPi / 2, leftLast = exit ? -kMaskPi / 2 : -3 * kMaskPi / 2;

    // Each centre is shifted towards the other half, so the sectors overlap by 0.6 along the
    // middle instead of just touching.
    Ref<CAShapeLayer> rightSector
        = SweepingSector(*this, b, { c.x - kCentreOffset, c.y }, r, rightFirst, rightLast, true);
    Ref<CAShapeLayer> leftSector = SweepingSector(*this, b, { c.x + kCentreOffset, c.y }, r, leftFirst, leftLast, true);
    Ref<CALayer> rightFan = FanLayer(fan({ w, h }, true), c, r);
    Ref<CALayer> leftFan = FanLayer(fan({ w, h }, false), c, r);
    Ref<CALayer> mask = CALayer::Create();
    mask->addSublayer(rightSector);
    mask->addSublayer(leftSector);
    mask->addSublayer(rightFan);
    mask->addSublayer(leftFan);
    masks().install(view, mask);
    addMaskMotion(*this, *rightFan, "transform.rotation.z", rightFirst, rightLast, false);
    addMaskMotion(*this, *leftFan, "transform.rotation.z", leftFirst, leftLast, primary);
}

} // namespace kelmo
