#pragma once

// Two mask builds along straight edges. Split opens an object from a line
// through its centre (Out: one soft-ended band growing across the line) or
// closes its outer edges in to that line (In: two soft edge layers), the
// line horizontal or vertical; wipe sweeps a soft edge across it from one
// side. Each start sets a new mask tree on the view's layer and animates
// its layers; only the primary view's delegate animation reports.

#include "App/Classes/Animations/BuiltinAnimations.h"
#include "Platform/UI/CALayer.h"

#include <utility>
#include <vector>

namespace kelmo {

void registerSplitWipeAnimations();

class SplitAnimation final : public BuiltinAnimation {
public:
    static Ref<SplitAnimation> make() { return adoptRef(new SplitAnimation()); }
    const char* className() const override { return "SplitAnimation"; }
    uint32_t allowedOptions() const override { return 0xC00000F0; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    static constexpr double kSoftEdge = 0.1;
    void startWithView(UIView& view, bool primary) override;

private:
    SplitAnimation() = default;
};

class WipeAnimation final : public BuiltinAnimation {
public:
    static Ref<WipeAnimation> make() { return adoptRef(new WipeAnimation()); }
    const char* className() const override { return "WipeAnimation"; }
    uint32_t allowedOptions() const override { return 0xC000000F; }
    uint32_t requiredOptions() const override { return 0; }
    static std::vector<std::pair<uint32_t, const char*>> optionsArray();
    static constexpr double kSoftEdge = 0.1;
    void startWithView(UIView& view, bool primary) override;
    // The mask layer the last start made (the view's layer holds it).
    CAGradientLayer* gradient() const { return m_gradient.get(); }
    void setGradient(RefPtr<CAGradientLayer> layer) { m_gradient = std::move(layer); }

private:
    WipeAnimation() = default;
    RefPtr<CAGradientLayer> m_gradient;
};

} // namespace kelmo
