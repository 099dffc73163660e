// Bytes to a slide's builds (class, options, start type, duration) over
// stub views, then taps, clock steps, runs and stops driving the scheduler:
// its indexes stay ordered and inside the list, and no stop report reaches
// it between a stop of everything and the next start.

#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "Platform/UI/UITestHarness.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class ReportWatch final : public kelmo::ViewAnimationSchedulerDelegate {
public:
    void viewAnimationStopped(kelmo::ViewAnimation&, bool) override
    {
        if (quiet)
            std::abort();
    }
    bool quiet = false;
};

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void CheckIndexes(const kelmo::ViewAnimationScheduler& s)
{
    const int64_t n = int64_t(s.totalNumberOfAnimations());
    if (s.firstIndex() < 0 || s.firstIndex() > s.lastIndex() || s.lastIndex() > n || s.runningCount() < 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kelmo;
    static const char* const kClasses[]
        = { "AppearDisappearAnimation", "FlyInOutAnimation", "PeekInOutAnimation", "BlindsAnimation" };
    if (size < 1)
        return 0;
    TransitionAndAnimationBase::setLookupReporter([](const std::string&) { });
    UITestHarness harness;
    Ref<UIView> slide = UIView::Create({ 0, 0, 320, 240 });
    harness.window().addSubview(*slide);
    ReportWatch watch;
    RefPtr<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(&watch);
    const size_t count = data[0] % 17;
    size_t at = 1;
    std::vector<RefPtr<ViewAnimation>> effects;
    for (size_t i = 0; i < count && at + 8 <= size; ++i, at += 8) {
        const uint8_t* p = data + at;
        ViewAnimation::Views views;
        // Some objects have no view on the slide.
        if (p[0] & 0x80) {
            Ref<UIView> view = UIView::Create({ double(p[6] % 200), double(p[7] % 150), 40, 30 });
            slide->addSubview(*view);
            views.push_back(view);
        }
        const float duration = float(uint32_t(p[6]) | uint32_t(p[7]) << 8) / 1000.0f;
        RefPtr<ViewAnimation> effect = BuiltinAnimation::animationWithClassName(kClasses[p[0] % 4], views,
            std::nullopt, nullptr, Read32(p + 1), 0, duration, 1, int32_t(int8_t(p[5])) % 4, NAN, nullptr, false, 0,
            0);
        scheduler->addAnimation(effect.get());
        effects.push_back(effect);
    }
    for (size_t steps = 0; at < size && steps < 256; ++at, ++steps) {
        const uint8_t op = data[at];
        if (!scheduler)
            break;
        switch (op % 6) {
        case 0:
            watch.quiet = false;
            scheduler->performNextAnimation();
            break;
        case 1:
            harness.advance(double(op >> 3) / 30.0);
            break;
        case 2:
            watch.quiet = false;
            scheduler->run();
            break;
        case 3:
            scheduler->stopAllAnimations();
            watch.quiet = true;
            break;
        case 4:
            watch.quiet = false;
            scheduler->performAllAnimations();
            break;
        default:
            // The slide left mid-group: the scheduler goes while its effects
            // run; no report may reach it.
            scheduler = nullptr;
            harness.advance(1);
            break;
        }
        if (scheduler)
            CheckIndexes(*scheduler);
    }
    if (scheduler)
        scheduler->stopAllAnimations();
    return 0;
}
