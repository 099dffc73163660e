#pragma once

// The outgoing slide cut into two panes, like shutters, that move apart
// and towards the viewer while they fade, as the incoming slide comes
// forward from behind: the window bounces at the end over the dark
// parent; the doors do not, over black.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"

namespace kelmo {

void registerWindowDoorsTransitions();

class WindowTransition : public KeyframeTransition {
public:
    static Ref<WindowTransition> make() { return adoptRef(new WindowTransition()); }
    const char* className() const override { return "WindowTransition"; }
    uint32_t allowedOptions() const override { return kOptionHorizontal | kOptionVertical; }
    uint32_t requiredOptions() const override { return kOptionBounce; }
    static TransitionOptionsMenu optionsArray();
    std::vector<std::string> keyPaths() const override
    {
        return { "transform", "transform", "transform", "opacity", "opacity", "opacity" };
    }
    // By index mod 3: the first pane, the second pane, the incoming slide.
    UIView* viewForIndex(size_t index) override;
    void flipOver() override;

    UIImageView* leftView() const { return m_leftView.get(); }
    void setLeftView(RefPtr<UIImageView> view) { m_leftView = std::move(view); }
    UIImageView* rightView() const { return m_rightView.get(); }
    void setRightView(RefPtr<UIImageView> view) { m_rightView = std::move(view); }

protected:
    WindowTransition() = default;
    RefPtr<UIImageView> m_leftView;
    RefPtr<UIImageView> m_rightView;
};

class DoorsTransition final : public WindowTransition {
public:
    static Ref<DoorsTransition> make() { return adoptRef(new DoorsTransition()); }
    const char* className() const override { return "DoorsTransition"; }
    uint32_t allowedOptions() const override { return kOptionHorizontal | kOptionVertical; }
    uint32_t requiredOptions() const override { return kOptionThroughBlack; }

private:
    DoorsTransition() = default;
};

} // namespace kelmo
