#pragma once

// The slide transitions that a GL view plays (flash, dissolve, blinds,
// ripple, honeycomb, glitter, vortex, shred, Ferris wheel, random bars).
// GLViewTransition lays a GL view of its effect's class over the
// transition view, hides the incoming slide's image view, hands the GL
// view both slide pictures and starts it; the GL view's end is passed to
// the transition's delegate as finished, without a stop of its own (the
// delegate takes the transition view away and releases the transition).
// A stop before that detaches and removes the GL view at once, so its own
// later end reaches no one. Each subclass names its effect number and, for
// those with choices, its allowed options and option menu.
//
// Where the GL view draws nothing (no EGL device, a view of no area,
// shaders that do not build) the run still ends at its time and the
// delegate hears it as from any other transition.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/OpenGL/GLView.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"

namespace kelmo {

// Registers the ten GL transitions with the transition table's registry;
// the program and the tests call it once.
void registerGLViewTransitions();

class GLViewTransition : public BuiltinTransition, public GLViewDelegate {
public:
    ~GLViewTransition() override;

    // The GL effect number; the base reports the abstract call and gives 0.
    virtual int32_t effectType() const;
    void start() override;
    void stop() override;
    void animationStopped(bool finished, GLView& view) override;
    GLView* glView() const { return m_glView.get(); }
    void setGlView(RefPtr<GLView> view) { m_glView = std::move(view); }

    // The drawing budget a run hands its GL view: the main screen's width
    // x height in points x its scale x 0.4 x the processor count.
    static float screenResolution();
    // The processor count the budget takes (0: the machine's own).
    static void setProcessorCountForTesting(unsigned count);
    static unsigned processorCount();

protected:
    GLViewTransition() = default;

private:
    void detachGLView();
    RefPtr<GLView> m_glView;
};

class FlashTransition final : public GLViewTransition {
public:
    static Ref<FlashTransition> make() { return adoptRef(new FlashTransition()); }
    const char* className() const override { return "FlashTransition"; }
    int32_t effectType() const override { return 0; }

private:
    FlashTransition() = default;
};

class DissolveTransition final : public GLViewTransition {
public:
    static Ref<DissolveTransition> make() { return adoptRef(new DissolveTransition()); }
    const char* className() const override { return "DissolveTransition"; }
    int32_t effectType() const override { return 1; }

private:
    DissolveTransition() = default;
};

class BlindsTransition final : public GLViewTransition {
public:
    static Ref<BlindsTransition> make() { return adoptRef(new BlindsTransition()); }
    const char* className() const override { return "BlindsTransition"; }
    int32_t effectType() const override { return 2; }
    uint32_t allowedOptions() const override { return 0x30; }
    static TransitionOptionsMenu optionsArray();

private:
    BlindsTransition() = default;
};

class RippleTransition final : public GLViewTransition {
public:
    static Ref<RippleTransition> make() { return adoptRef(new RippleTransition()); }
    const char* className() const override { return "RippleTransition"; }
    int32_t effectType() const override { return 3; }

private:
    RippleTransition() = default;
};

class HoneycombTransition final : public GLViewTransition {
public:
    static Ref<HoneycombTransition> make() { return adoptRef(new HoneycombTransition()); }
    const char* className() const override { return "HoneycombTransition"; }
    int32_t effectType() const override { return 4; }

private:
    HoneycombTransition() = default;
};

class GlitterTransition final : public GLViewTransition {
public:
    static Ref<GlitterTransition> make() { return adoptRef(new GlitterTransition()); }
    const char* className() const override { return "GlitterTransition"; }
    int32_t effectType() const override { return 5; }
    uint32_t allowedOptions() const override { return 0x300000F; }
    static TransitionOptionsMenu optionsArray();

private:
    GlitterTransition() = default;
};

class VortexTransition final : public GLViewTransition {
public:
    static Ref<VortexTransition> make() { return adoptRef(new VortexTransition()); }
    const char* className() const override { return "VortexTransition"; }
    int32_t effectType() const override { return 6; }
    uint32_t allowedOptions() const override { return 0xF; }
    static TransitionOptionsMenu optionsArray();

private:
    VortexTransition() = default;
};

class ShredTransition final : public GLViewTransition {
public:
    static Ref<ShredTransition> make() { return adoptRef(new ShredTransition()); }
    const char* className() const override { return "ShredTransition"; }
    int32_t effectType() const override { return 7; }
    uint32_t allowedOptions() const override { return 0xC0; }
    static TransitionOptionsMenu optionsArray();

private:
    ShredTransition() = default;
};

class FerrisWheelTransition final : public GLViewTransition {
public:
    static Ref<FerrisWheelTransition> make() { return adoptRef(new FerrisWheelTransition()); }
    const char* className() const override { return "FerrisWheelTransition"; }
    int32_t effectType() const override { return 8; }
    uint32_t allowedOptions() const override { return 5; }
    static TransitionOptionsMenu optionsArray();

private:
    FerrisWheelTransition() = default;
};

class RandomBarsTransition final : public GLViewTransition {
public:
    static Ref<RandomBarsTransition> make() { return adoptRef(new RandomBarsTransition()); }
    const char* className() const override { return "RandomBarsTransition"; }
    int32_t effectType() const override { return 9; }

private:
    RandomBarsTransition() = default;
};

} // namespace kelmo
