#pragma once

// Two builds through a sweeping pie: the wheel opens one sector clockwise
// from the top through a full turn (an exit closes it back), the wedge two
// sectors from the top, one each way, meeting at the bottom. Each moving
// edge is softened by a fan of ten wedges fading over 18 degrees, a
// picture of the view's size (drawn from its bottom left, so its wedges
// show at negated angles) stretched to a square of twice the larger side,
// turning with the edge. The fans are kept in the shared object cache by
// kind and size. The mask goes when the effect ends or is stopped.

#include "App/Classes/Animations/Builds/MaskBuildSupport.h"
#include "App/Classes/Animations/BuiltinAnimations.h"

namespace kelmo {

void registerWheelWedgeAnimations();

class WheelAnimation final : public MaskedBuild {
public:
    static Ref<WheelAnimation> make() { return adoptRef(new WheelAnimation()); }
    const char* className() const override { return "WheelAnimation"; }
    uint32_t allowedOptions() const override { return 0xC0000000; }
    uint32_t requiredOptions() const override { return 0; }
    static constexpr float kFanBaseAngle = 0.15707964f;
    void startWithView(UIView& view, bool primary) override;
    static RefPtr<UIImage> fan(GraphicsSize size);

private:
    WheelAnimation() = default;
};

class WedgeAnimation final : public MaskedBuild {
public:
    static Ref<WedgeAnimation> make() { return adoptRef(new WedgeAnimation()); }
    const char* className() const override { return "WedgeAnimation"; }
    uint32_t allowedOptions() const override { return 0xC0000000; }
    uint32_t requiredOptions() const override { return 0; }
    static constexpr double kCentreOffset = 0.3;
    void startWithView(UIView& view, bool primary) override;
    // The right (clockwise) and left fans.
    static RefPtr<UIImage> fan(GraphicsSize size, bool right);

private:
    WedgeAnimation() = default;
};

} // namespace kelmo
