#include "Platform/UI/UIApplication.h"

#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIView.h"

#include <algorithm>

namespace kelmo {

namespace {

struct State {
    RunLoop* loop = nullptr;
    std::vector<Ref<CALayer>> display;
    std::vector<Ref<UIView>> layout;
    bool passScheduled = false;
    std::function<void()> observer;
    UIResponder* firstResponder = nullptr;
    std::vector<Ref<UIAlertView>> alerts;
    uint64_t generation = 0;
};

State& Shared()
{
    static State state;
    return state;
}

void SchedulePass()
{
    State& state = Shared();
    if (state.passScheduled)
        return;
    state.passScheduled = true;
    const uint64_t generation = state.generation;
    UIApplication::runLoop().Perform([generation] {
        if (Shared().generation == generation)
            UIApplication::runDisplayPass();
    });
}

} // namespace

RunLoop& UIApplication::runLoop()
{
    State& state = Shared();
    return state.loop ? *state.loop : RunLoop::Main();
}

void UIApplication::setRunLoop(RunLoop* loop)
{
    State& state = Shared();
    state.loop = loop;
    state.passScheduled = false;
    ++state.generation;
}

void UIApplication::scheduleDisplay(CALayer& layer)
{
    std::vector<Ref<CALayer>>& display = Shared().display;
    if (display.empty() || display.back().get() != &layer)
        display.push_back(Ref<CALayer>(layer));
    SchedulePass();
}

void UIApplication::scheduleLayout(UIView& view)
{
    Shared().layout.push_back(Ref<UIView>(view));
    SchedulePass();
}

void UIApplication::runDisplayPass()
{
    State& state = Shared();
    state.passScheduled = false;
    // Animations that ended are removed and reported before anything draws.
    CALayer::RunAnimationPass();
    // Layout may mark more views; they are laid out in the same pass, up
    // to a bound so a view that marks itself again cannot loop.
    size_t budget = 1 << 20;
    while (!state.layout.empty() && budget > 0) {
        std::vector<Ref<UIView>> views = std::move(state.layout);
        state.layout.clear();
        for (Ref<UIView>& view : views) {
            if (budget == 0)
                break;
            --budget;
            view->layoutIfNeeded();
        }
    }
    std::vector<Ref<CALayer>> layers = std::move(state.display);
    state.display.clear();
    const double scale = UIScreen::mainScreen().scale();
    for (Ref<CALayer>& layer : layers) {
        // Only what a window shows draws now; the rest draws when rendered.
        // The walk up is cut where rendering stops, so a deep tree costs
        // the cap per layer, not its depth.
        const CALayer* root = layer.get();
        int depth = 0;
        while (root->superlayer() && depth <= UILimits::kMaxTreeDepth) {
            root = root->superlayer();
            ++depth;
        }
        UIView* view = const_cast<CALayer*>(root)->asView();
        if (!root->superlayer() && view && view->asWindow())
            layer->displayIfNeeded(scale);
    }
    if (state.observer) {
        std::function<void()> observer = state.observer;
        observer();
    }
}

void UIApplication::discardPending()
{
    State& state = Shared();
    // Taken out first: a view let go here may mark another.
    std::vector<Ref<UIView>> layout = std::move(state.layout);
    std::vector<Ref<CALayer>> display = std::move(state.display);
    state.layout.clear();
    state.display.clear();
}

void UIApplication::setDisplayObserver(std::function<void()> observer)
{
    Shared().observer = std::move(observer);
}

UIResponder* UIApplication::firstResponder()
{
    return Shared().firstResponder;
}

void UIApplication::setFirstResponder(UIResponder* responder)
{
    if (Shared().firstResponder == responder)
        return;
    Shared().firstResponder = responder;
    UIKeyboard::firstResponderDidChange(responder);
}

const std::vector<Ref<UIAlertView>>& UIApplication::presentedAlerts()
{
    return Shared().alerts;
}

void UIApplication::presentAlert(UIAlertView& alert)
{
    std::vector<Ref<UIAlertView>>& alerts = Shared().alerts;
    if (std::none_of(alerts.begin(), alerts.end(), [&](const Ref<UIAlertView>& a) { return a.get() == &alert; }))
        alerts.push_back(Ref<UIAlertView>(alert));
}

void UIApplication::dismissAlert(UIAlertView& alert)
{
    std::vector<Ref<UIAlertView>>& alerts = Shared().alerts;
    auto it = std::find_if(alerts.begin(), alerts.end(), [&](const Ref<UIAlertView>& a) { return a.get() == &alert; });
    if (it != alerts.end())
        alerts.erase(it);
}

void UIApplication::reset()
{
    State& state = Shared();
    state.display.clear();
    state.layout.clear();
    state.passScheduled = false;
    state.observer = nullptr;
    state.firstResponder = nullptr;
    state.alerts.clear();
    UIKeyboard::reset();
    ++state.generation;
}

} // namespace kelmo
