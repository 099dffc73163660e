#pragma once

// Moves an object along its author's motion path, given in units of the
// slide (x = 1 the slide's width, (0, 0) the object's own place), at an
// even speed, and keeps it at the path's end: the base writes the place
// back to the layer when the effect is stopped. A path that is absent,
// of fewer than two points or holds a point that is not a finite number moves nothing and
// still reports its end after the duration.

#include "App/Classes/Animations/BuiltinAnimations.h"

namespace kelmo {

void registerPathAnimation();

class PathAnimation final : public SimpleAnimation {
public:
    static Ref<PathAnimation> make() { return adoptRef(new PathAnimation()); }
    const char* className() const override { return "PathAnimation"; }
    void startWithView(UIView& view, bool primary) override;
    // The effect's path in the superview's units for a superview of the
    // size; a path standing still at (0, 0) when it cannot be used.
    Ref<GraphicsPath> scaledPath(GraphicsSize size) const;

private:
    PathAnimation() = default;
};

} // namespace kelmo
