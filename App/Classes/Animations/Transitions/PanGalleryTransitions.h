#pragma once

// Slides side by side: the push and the pan (the incoming slide enters
// from one edge pushing the outgoing one out; the pan overshoots by 2.5 %
// and settles), the gallery (both hung 1.1 widths apart turn away about a
// distant vertical axis, travel one spacing and turn back, each with its
// reflection below) and the conveyor (the same without reflections).

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"

namespace kelmo {

void registerPanGalleryTransitions();

class PanTransition : public KeyframeTransition {
public:
    static Ref<PanTransition> make() { return adoptRef(new PanTransition()); }
    const char* className() const override { return "PanTransition"; }
    uint32_t allowedOptions() const override { return 0xF; }
    uint32_t requiredOptions() const override { return kOptionBounce; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override { return { "transform", "transform" }; }
    void flipOver() override;

protected:
    PanTransition() = default;
};

class PushTransition final : public PanTransition {
public:
    static Ref<PushTransition> make() { return adoptRef(new PushTransition()); }
    const char* className() const override { return "PushTransition"; }
    uint32_t requiredOptions() const override { return 0; }

private:
    PushTransition() = default;
};

class GalleryTransition : public KeyframeTransition {
public:
    static Ref<GalleryTransition> make() { return adoptRef(new GalleryTransition()); }
    const char* className() const override { return "GalleryTransition"; }
    uint32_t allowedOptions() const override { return kOptionFromLeft | kOptionFromRight; }
    uint32_t requiredOptions() const override { return kOptionThroughBlack | kOptionBrowser; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override
    {
        return { "transform", "transform", "transform", "transform" };
    }
    // 0 and 1 the slides, 2 and 3 their reflections; none beyond.
    UIView* viewForIndex(size_t index) override;
    void flipOver() override;

    UIImageView* firstMirror() const { return m_firstMirror.get(); }
    void setFirstMirror(RefPtr<UIImageView> view) { m_firstMirror = std::move(view); }
    UIImageView* secondMirror() const { return m_secondMirror.get(); }
    void setSecondMirror(RefPtr<UIImageView> view) { m_secondMirror = std::move(view); }

protected:
    GalleryTransition() = default;
    RefPtr<UIImageView> m_firstMirror;
    RefPtr<UIImageView> m_secondMirror;
};

class ConveyorTransition final : public GalleryTransition {
public:
    static Ref<ConveyorTransition> make() { return adoptRef(new ConveyorTransition()); }
    const char* className() const override { return "ConveyorTransition"; }
    uint32_t allowedOptions() const override { return kOptionFromLeft | kOptionFromRight; }
    uint32_t requiredOptions() const override { return 0; }
    std::vector<std::string> keyPaths() const override { return { "transform", "transform" }; }

private:
    ConveyorTransition() = default;
};

} // namespace kelmo
