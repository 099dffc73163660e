#pragma once

// Builds that draw attention to an object already shown: grow or shrink and
// spin (both keep their end on the layer once stopped), a see-through spell,
// a teeter, a pulse and a blink. None reads the entrance or exit bit; the
// three with menus keep only the options' amount field.
//
// The blink hides the object for the second half of its run and shows it
// again at the end, so it is seen to blink within the same timing. A grow or
// spin amount that is not a finite number changes nothing. A see-through
// amount the file gives (an opacity in (0, 1], passed as floatParam)
// wins over the menu's.

#include "App/Classes/Animations/BuiltinAnimations.h"

#include <utility>
#include <vector>

namespace kelmo {

void registerEmphasisAnimations();

// The amount field of the options as an opacity or a factor: 0.5, 0.75,
// 1.0, 1.5, 2.0, 4.0 for the fields 1 to 6; 0.25 for 0 and 7.
float PercentValue(uint32_t options);

class GrowShrinkAnimation final : public SimpleAnimation {
public:
    static Ref<GrowShrinkAnimation> make() { return adoptRef(new GrowShrinkAnimation()); }
    const char* className() const override { return "GrowShrinkAnimation"; }
    uint32_t allowedOptions() const override { return kOptionAmountMask; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    void startWithView(UIView& view, bool primary) override;

private:
    GrowShrinkAnimation() = default;
};

class SpinAnimation final : public SimpleAnimation {
public:
    static Ref<SpinAnimation> make() { return adoptRef(new SpinAnimation()); }
    const char* className() const override { return "SpinAnimation"; }
    uint32_t allowedOptions() const override { return kOptionAmountMask; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    void startWithView(UIView& view, bool primary) override;

private:
    SpinAnimation() = default;
};

class TransparencyAnimation final : public SimpleAnimation {
public:
    static Ref<TransparencyAnimation> make() { return adoptRef(new TransparencyAnimation()); }
    const char* className() const override { return "TransparencyAnimation"; }
    uint32_t allowedOptions() const override { return kOptionAmountMask; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    // The opacity shown during the run.
    float opacityShown() const;
    void startWithView(UIView& view, bool primary) override;

private:
    TransparencyAnimation() = default;
};

class TeeterAnimation final : public SimpleAnimation {
public:
    static Ref<TeeterAnimation> make() { return adoptRef(new TeeterAnimation()); }
    const char* className() const override { return "TeeterAnimation"; }
    static constexpr float kAngle = 0.06283186f;
    void startWithView(UIView& view, bool primary) override;

private:
    TeeterAnimation() = default;
};

class PulseAnimation final : public SimpleAnimation {
public:
    static Ref<PulseAnimation> make() { return adoptRef(new PulseAnimation()); }
    const char* className() const override { return "PulseAnimation"; }
    void startWithView(UIView& view, bool primary) override;

private:
    PulseAnimation() = default;
};

class BlinkAnimation final : public BuiltinAnimation {
public:
    static Ref<BlinkAnimation> make() { return adoptRef(new BlinkAnimation()); }
    const char* className() const override { return "BlinkAnimation"; }
    void startWithView(UIView& view, bool primary) override;

private:
    BlinkAnimation() = default;
};

} // namespace kelmo
