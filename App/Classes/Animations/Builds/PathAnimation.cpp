/*
 * Moves a view along the effect's own path, scaled to its superview and added to the place the
 * view already has. startWithView runs the base first, sets the animation up completely and only
 * then adds it.
 */
#include "App/Classes/Animations/Builds/PathAnimation.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"

#include <cmath>

namespace kelmo {

void registerPathAnimation()
{
    BuiltinAnimation::registerAnimationClass<PathAnimation>("PathAnimation");
}

Ref<GraphicsPath> PathAnimation::scaledPath(GraphicsSize size) const
{
    const GraphicsPath* own = path();
    bool usable = own && own->GetPoints().size() >= 2 && std::isfinite(size.width) && std::isfinite(size.height);
    if (usable) {
        // Two finite numbers can still overflow when multiplied, so the products are tested.
        for (const GraphicsPoint& p : own->GetPoints())
            usable = usable && std::isfinite(p.x * size.width) && std::isfinite(p.y * size.height);
    }
    if (!usable) {
        Ref<GraphicsPath> still = GraphicsPath::Create();
        still->MoveTo(0, 0);
        still->LineTo(0, 0);
        return still;
    }
    // At 1000 by 600 the point (0.5, −0.1) becomes an offset of (500, −60).
    return own->CreateTransformedCopy(GraphicsTransform::Scaling(size.width, size.height));
}

void PathAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    Ref<CAKeyframeAnimation> move
        = animationWithKeyPath<CAKeyframeAnimation>("position", 0, duration(), repeatCount(), false);
    // The path holds offsets, not places; without this the object would jump to the superview's
    // origin.
    move->setAdditive(true);
    const GraphicsRect area = view.superview() ? view.superview()->bounds() : GraphicsRect {};
    const GraphicsSize size { area.width, area.height };
    move->setPath(scaledPath(size));
    if (primary)
        move->setDelegate(platformDelegate());
    // These two lines keep the object at the path's end instead of letting it snap back.
    move->setRemovedOnCompletion(false);
    move->setFillMode(CAFillMode::kForwards);
    move->setCalculationMode(CACalculationMode::kPaced);
    setApplyFinalState(true);
    addAnimation(view, *move, animationGroupName());
}

} // namespace kelmo
