#pragma once

// Builds that make an object appear or go where it stands: fade, faded zoom,
// swivel (with or without a fade), spinner, pinwheel, zoom, expand and
// grow-and-turn. One class plays both forms; the exit runs the entrance's
// values backwards. None sets a fill mode, so the layer shows its own values
// again at the end and the scheduler shows or hides the object.

#include "App/Classes/Animations/BuiltinAnimations.h"

#include <utility>
#include <vector>

namespace kelmo {

void registerFadeZoomTurnAnimations();

#define KELMO_SIMPLE_BUILD(Name, Base)                                                                                 \
    class Name final : public Base {                                                                                   \
    public:                                                                                                            \
        static Ref<Name> make() { return adoptRef(new Name()); }                                                       \
        const char* className() const override { return #Name; }                                                       \
        uint32_t allowedOptions() const override { return kOptionEntrance | kOptionExit; }                             \
        void startWithView(UIView& view, bool primary) override;                                                       \
                                                                                                                       \
    private:                                                                                                           \
        Name() = default;                                                                                              \
    };

class FadeAnimation final : public SimpleEntranceExitAnimation {
public:
    static Ref<FadeAnimation> make() { return adoptRef(new FadeAnimation()); }
    ~FadeAnimation() override = default;
    const char* className() const override { return "FadeAnimation"; }
    void startWithView(UIView& view, bool primary) override;

private:
    FadeAnimation() = default;
};

KELMO_SIMPLE_BUILD(FadedZoomAnimation, SimpleEntranceExitAnimation)
KELMO_SIMPLE_BUILD(FadedSwivelAnimation, SimpleEntranceExitAnimation)
KELMO_SIMPLE_BUILD(SwivelAnimation, SimpleEntranceExitAnimation)
KELMO_SIMPLE_BUILD(SpinnerAnimation, SimpleEntranceExitAnimation)
KELMO_SIMPLE_BUILD(PinwheelAnimation, SimpleEntranceExitAnimation)
KELMO_SIMPLE_BUILD(ExpandContractAnimation, SimpleAnimation)
KELMO_SIMPLE_BUILD(GrowShrinkAndTurnAnimation, SimpleAnimation)

#undef KELMO_SIMPLE_BUILD

class ZoomAnimation final : public SimpleEntranceExitAnimation {
public:
    static Ref<ZoomAnimation> make() { return adoptRef(new ZoomAnimation()); }
    const char* className() const override { return "ZoomAnimation"; }
    uint32_t allowedOptions() const override { return 0xC00180C8; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    // The scale the entrance starts at and the exit ends at: 0, 2 for out,
    // 0.5 for slightly (which wins).
    float zoomScaling() const;
    void startWithView(UIView& view, bool primary) override;

private:
    ZoomAnimation() = default;
};

} // namespace kelmo
