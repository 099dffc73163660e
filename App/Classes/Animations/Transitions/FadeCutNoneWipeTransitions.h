#pragma once

// The four plainest transitions: the fade (a cross-fade, or out to black
// and in from it), the cut (the same values held without interpolation:
// halves, or thirds through black), none (nothing animates; it reports
// from its start) and the wipe (the outgoing slide masked by a band, clear
// to white over half the slide, that sweeps off towards the far side).

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "Platform/UI/CALayer.h"

#include <string>
#include <utility>
#include <vector>

namespace kelmo {

void registerFadeCutNoneWipeTransitions();

using TransitionOptionsMenu = std::vector<std::pair<uint32_t, std::string>>;

class FadeTransition : public KeyframeTransition {
public:
    static Ref<FadeTransition> make() { return adoptRef(new FadeTransition()); }
    const char* className() const override { return "FadeTransition"; }
    uint32_t allowedOptions() const override { return kOptionThroughBlack; }
    uint32_t requiredOptions() const override { return 0; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override { return { "opacity", "opacity" }; }
    void flipOver() override;

protected:
    FadeTransition() = default;
};

class CutTransition final : public FadeTransition {
public:
    static Ref<CutTransition> make() { return adoptRef(new CutTransition()); }
    const char* className() const override { return "CutTransition"; }
    uint32_t requiredOptions() const override { return kOptionDiscrete; }
    static TransitionOptionsMenu optionsArray();

private:
    CutTransition() = default;
};

class NoneTransition final : public KeyframeTransition {
public:
    static Ref<NoneTransition> make() { return adoptRef(new NoneTransition()); }
    const char* className() const override { return "NoneTransition"; }
    std::vector<std::string> keyPaths() const override { return {}; }
    // Tells the delegate at once (finished YES), inside start.
    void flipOver() override;

private:
    NoneTransition() = default;
};

class WipeTransition final : public BasicTransition {
public:
    static Ref<WipeTransition> make() { return adoptRef(new WipeTransition()); }
    const char* className() const override { return "WipeTransition"; }
    uint32_t allowedOptions() const override { return 0xF; }
    uint32_t requiredOptions() const override { return 0; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override { return {}; }
    void start() override;
    void stop() override;
    CAGradientLayer* gradient() const { return m_gradient.get(); }

    // The band's geometry for a slide of W by H: the mask layer's size,
    // the gradient's points in its unit square and the position animation's
    // ends (the layer's centre).
    struct Geometry {
        double layerWidth = 0, layerHeight = 0;
        GraphicsPoint startPoint, endPoint;
        GraphicsPoint from, to;
    };
    static Geometry geometry(uint32_t options, double width, double height);

private:
    WipeTransition() = default;
    RefPtr<CAGradientLayer> m_gradient;
};

} // namespace kelmo
