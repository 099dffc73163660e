#pragma once

// A presenter's stand-in deck whose slides have their own shades and
// whose pictures come at the asked ratio (the asks kept), a slide view
// cache of one view per slide, and the screen set up for an idiom and an
// orientation: for the presenter's tests and benchmarks.

#include "App/Classes/SlideImageManager.h"
#include "App/Classes/Slides/AnimationControlProtocol.h"
#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "tests/App/Presentation/PresentersModeProtocolDouble.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kelmo::test {

// The idiom checks are cached per process: each screen its own; the
// process's picture store may hold an earlier screen's slides.
inline void PreparePresenterScreen(
    UITestHarness& harness, const UIScreenProfile& profile, UIInterfaceOrientation orientation)
{
    DeviceInfo::SetIdiom(profile.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                     : DeviceInfo::InterfaceIdiom::Phone);
    ResetCachedSystemChecks();
    UIScreen::mainScreen().setOrientation(orientation);
    harness.window().setFrame(UIScreen::mainScreen().bounds());
    SlideImageManager::sharedInstance().releaseSlideImageResources();
}

// A slide's tap-started builds, counted.
class TapScheduler final : public AnimationControlProtocol {
public:
    static Ref<TapScheduler> Create(uint32_t taps) { return adoptRef(new TapScheduler(taps)); }
    uint64_t totalNumberOfAnimations() const override { return m_taps; }
    uint32_t numberOfTapAnimations() const override { return m_taps; }
    uint32_t numberOfAfterPreviousAnimations() const override { return 0; }
    void advanceByTapAnimations(int32_t count) override { m_consumed = std::min<int32_t>(m_consumed + count, m_taps); }
    bool animationsPending() override { return m_consumed < static_cast<int32_t>(m_taps); }
    int32_t tapsConsumed() const override { return m_consumed; }
    int32_t numberOfAnimationsStarted() const override { return m_consumed; }
    bool dirtyFromAnimations() const override { return m_consumed > 0; }
    void performNextAnimation() override { advanceByTapAnimations(1); }
    void performAllAnimations() override { m_consumed = m_taps; }
    void run() override { }
    void stopAllAnimations() override { ++stops; }
    int stops = 0;

private:
    explicit TapScheduler(uint32_t taps) : m_taps(taps) { }
    uint32_t m_taps;
    int32_t m_consumed = 0;
};

// Slides in their own shades; pictures asked for at a ratio come at that
// many pixels a point, and the asks are kept.
class ShadedDeck final : public PresentersModeProtocolDouble {
public:
    static Ref<ShadedDeck> Create() { return adoptRef(new ShadedDeck()); }
    struct Ask {
        PresentersModeSlidePositioning position;
        GraphicsRect area;
        float ratio;
    };
    std::vector<Ask> asks;
    std::set<int32_t> transitions;
    // Tap-started builds per slide.
    std::map<int32_t, uint32_t> taps;
    bool transitionEffectRequiredToMoveToSlide(int32_t index) const override { return transitions.count(index) > 0; }
    void refreshAnimationSchedulerForSlideView(SingleSlideView& view, int32_t index, bool ignorePeers) override
    {
        PresentersModeProtocolDouble::refreshAnimationSchedulerForSlideView(view, index, ignorePeers);
        if (index >= 0 && taps.count(index))
            view.setAnimationScheduler(TapScheduler::Create(taps[index]));
    }
    Ref<UIImage> imageForSlideAtPosition(
        PresentersModeSlidePositioning position, GraphicsRect area, float ratio, bool& wasBlank) override
    {
        asks.push_back({ position, area, ratio });
        wasBlank = false;
        const double w = std::max(1.0, std::floor(area.width * ratio)),
                     h = std::max(1.0, std::floor(area.height * ratio));
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ w, h }, 1);
        context->SetFillColor({ 0.2, 0.3 + 0.1 * (position.slideIndex % 5), 0.6, 1 });
        context->FillRect({ 0, 0, w, h });
        return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
    }
    Ref<UIImage> referenceBlankImage() const override
    {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 4, 3 }, 1);
        context->SetFillColor({ 0.8, 0.8, 0.85, 1 });
        context->FillRect({ 0, 0, 4, 3 });
        return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
    }
};

// One view per slide, made on first use; the completion runs on the next
// turn of the run loop.
class RowCache final : public PresentersModeSlideViewCache {
public:
    explicit RowCache(ShadedDeck& deck) : m_deck(deck) { }
    RefPtr<SingleSlideView> singleSlideViewForSlideAtIndex(int32_t index, GraphicsRect frame, bool) override
    {
        if (index < 0 || index >= m_deck.slides)
            return nullptr;
        RefPtr<SingleSlideView>& view = m_views[index];
        if (!view) {
            view = SingleSlideView::initBasicWithFrame({ 0, 0, 100, 75 }, 10);
            m_deck.refreshAnimationSchedulerForSlideView(*view, index, false);
        }
        view->setFrame(frame);
        return view;
    }
    RefPtr<SingleSlideView> singleSlideViewForExternalDisplaySlideAtIndex(int32_t index, bool) override
    {
        if (!m_deck.external || index < 0 || index >= m_deck.slides)
            return nullptr;
        return SingleSlideView::initBasicWithFrame({ 0, 0, 100, 75 }, 10);
    }
    void invalidateSingleSlideViewForExternalDisplayAtIndex(int32_t) override { }
    void clearTransitionEffectArtefactsAtIndex(int32_t) override { }
    void ensureCacheFreshFrom(int32_t start, int32_t limit, std::function<void()> completion) override
    {
        if (start < 0 || limit < start || limit > m_deck.slides)
            return;
        UIApplication::runLoop().Perform([completion = std::move(completion)] { completion(); });
    }
    void optimizeForArea(GraphicsRect area) override { optimised.push_back(area); }
    void reduceMemoryUsage() override
    {
        ++reductions;
        m_views.clear();
    }
    std::vector<GraphicsRect> optimised;
    int reductions = 0;

private:
    ShadedDeck& m_deck;
    std::map<int32_t, RefPtr<SingleSlideView>> m_views;
};

} // namespace kelmo::test
