// The external display's window (its life with the screen notices, the
// letterbox, the slides shown there in play) and the paired watch (the
// state record stored for it, the notices, its requests).

#include "App/Classes/Animations/Jub/CollectionAdditions.h"
#include "App/Classes/Animations/SlideBuildPlayer.h"
#include "App/Classes/SingleSlideViewManager.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/PresentationWatchLink.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Container/WatchChannel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace kelmo {

namespace {

constexpr long kExternalBackgroundTag = 556;

// The hash of the last record the store confirmed, for the process.
std::atomic<uint64_t> s_lastRecordHash { 0 };
std::atomic<bool> s_watchGestureReceived { false };
std::thread::id s_mainThread = std::this_thread::get_id();

UIScreen* ScreenOf(const Notification* notification)
{
    return notification ? DynamicCast<UIScreen>(notification->Sender()) : nullptr;
}

void Assert(bool holds, const char* expression)
{
    if (!holds)
        std::fprintf(stderr, "assertion failed: %s\n", expression);
}

} // namespace

void PresentationViewController::observePlay()
{
    registerForExternalDisplayEvents();
    PresentationViewController* self = this;
    NotificationCenter::Default().AddObserver(this, String::Create(WatchChannel::kRequestNotice).get(), nullptr,
        [self](const Notification& notification) { self->handleWearableRequest(notification); });
}

// ---- The window on the external screen ----

void PresentationViewController::registerForExternalDisplayEvents()
{
    NotificationCenter& centre = NotificationCenter::Default();
    PresentationViewController* self = this;
    centre.AddObserver(this, &UIScreenDidConnectNotification(), nullptr,
        [self](const Notification& n) { self->handleScreenConnectNotificationInPresentationViewController(&n); });
    centre.AddObserver(this, &UIScreenModeDidChangeNotification(), nullptr,
        [self](const Notification& n) { self->handleScreenModeChangedNotificationInPresentationViewController(&n); });
    centre.AddObserver(this, &UIScreenDidDisconnectNotification(), nullptr,
        [self](const Notification& n) { self->handleScreenDisconnectNotificationInPresentationViewController(&n); });
    centre.AddObserver(this, &UIApplicationWillEnterForegroundNotification(), nullptr,
        [self](const Notification&) { self->handleForegroundingInPresentationViewController(); });
}

void PresentationViewController::initializeExternalWindowForScreensCurrentlyPresent()
{
    if (_externalWindow) {
        _externalWindow->setHidden(true);
        _externalWindow = nullptr;
    }
    _externalSingleSlideView = nullptr;
    const std::vector<Ref<UIScreen>> screens = UIScreen::screens();
    Assert(!screens.empty(), "screens && screens.count != 0");
    if (screens.size() <= 1)
        return;
    UIScreen& screen = *screens.back();
    const GraphicsRect bounds = screen.bounds();
    if (!(bounds.width > 0) || !(bounds.height > 0))
        return;
    Ref<UIWindow> window = UIWindow::Create(bounds);
    window->setScreen(screen);
    _externalWindow = window.get();
    prepareFrameSizeAndBackgroundColorOnWindow(window.get());
    window->setHidden(false);
    screenEventRefresh();
}

void PresentationViewController::prepareFrameSizeAndBackgroundColorOnWindow(UIWindow* window)
{
    Assert(window != nullptr, "window");
    if (!window)
        return;
    Ref<UIView> background = UIView::Create(window->bounds());
    background->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    background->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    background->setTag(kExternalBackgroundTag);
    window->addSubview(*background);
}

void PresentationViewController::clearExternalScreenUsingBlackBackground()
{
    Assert(_externalWindow != nullptr, "_externalWindow");
    if (!_externalWindow)
        return;
    for (UIView* child : _externalWindow->subviews()) {
        Ref<UIView> hold(*child);
        child->removeFromSuperview();
    }
    prepareFrameSizeAndBackgroundColorOnWindow(_externalWindow.get());
}

void PresentationViewController::screenEventRefresh()
{
    SingleSlideViewManager& cache = SingleSlideViewManager::sharedInstance();
    if (_presentersModeState)
        cache.invalidateSingleSlideViewForExternalDisplayAtIndex(
            _presentersModeState->currentSlidePositioning().slideIndex);
    cache.setPreferredAreaForExternalScreen(_externalWindow
            ? trimAwayUnuseableSpaceFromDisplayArea(_externalWindow->frame(), aspectRatioOfSlides())
            : GraphicsRect {});
    if (_externalWindow && _presentersModeViewController
        && (_playState == 2 || (_playState == 1 && !presentationEditorPreferLocalPlay)))
        _presentersModeViewController->redisplayCurrentSlide();
}

void PresentationViewController::handleScreenConnectNotificationInPresentationViewController(
    const Notification* notification)
{
    Assert(notification != nullptr, "notification");
    UIScreen* screen = ScreenOf(notification);
    Assert(screen != nullptr, "newScreen");
    if (_externalWindow && screen && &_externalWindow->screen() == screen)
        return;
    if (_externalWindow) {
        _externalWindow->setHidden(true);
        _externalWindow = nullptr;
        _externalSingleSlideView = nullptr;
    }
    UIApplication::runLoop().PerformAfterDelay(*this, "externalScreenConnect", kScreenConnectDelay, [](Object& target) {
        auto& editor = static_cast<PresentationViewController&>(target);
        editor.initializeExternalWindowForScreensCurrentlyPresent();
        editor._playInExternalScreen = editor._externalWindow != nullptr;
    });
}

void PresentationViewController::handleScreenDisconnectNotificationInPresentationViewController(
    const Notification* notification)
{
    Assert(notification != nullptr, "notification");
    UIScreen* screen = ScreenOf(notification);
    Assert(screen != nullptr, "removingScreen");
    if (!_externalWindow || !screen || &_externalWindow->screen() != screen)
        return;
    stopTransitions();
    _externalWindow->setHidden(true);
    _externalWindow = nullptr;
    _externalSingleSlideView = nullptr;
    screenEventRefresh();
    _playInExternalScreen = false;
}

void PresentationViewController::handleScreenModeChangedNotificationInPresentationViewController(
    const Notification* notification)
{
    Assert(notification != nullptr, "notification");
    if (!_externalWindow)
        return;
    UIScreen* screen = ScreenOf(notification);
    Assert(screen != nullptr, "newScreen");
    if (!screen || &_externalWindow->screen() != screen)
        return;
    const GraphicsRect bounds = screen->bounds();
    _externalWindow->setFrame(bounds);
    for (UIView* child : _externalWindow->subviews())
        if (child->tag() == kExternalBackgroundTag)
            child->setFrame(_externalWindow->bounds());
    if (_externalSingleSlideView) {
        // The slide shown again at the new letterbox.
        Ref<SingleSlideView> shown(*_externalSingleSlideView);
        Slide* slide = shown->GetSlide();
        stopTransitions();
        setPageInExternalScreen(slide);
    }
    screenEventRefresh();
}

void PresentationViewController::handleForegroundingInPresentationViewController()
{
    UIApplication::runLoop().PerformAfterDelay(*this, "externalScreenForeground", kForegroundDelay, [](Object& target) {
        auto& editor = static_cast<PresentationViewController&>(target);
        editor.initializeExternalWindowForScreensCurrentlyPresent();
    });
}

GraphicsRect PresentationViewController::trimAwayUnuseableSpaceFromDisplayArea(GraphicsRect area, double r)
{
    if (!std::isfinite(r) || !(r > 0) || !(area.width > 0) || !(area.height > 0))
        return { area.x, area.y, 0, 0 };
    if (area.height >= r * area.width) {
        const double h = r * area.width;
        return { area.x, area.y + (area.height - h) / 2, area.width, h };
    }
    const double w = area.height / r;
    return { area.x + (area.width - w) / 2, area.y, w, area.height };
}

double PresentationViewController::aspectRatioOfSlides() const
{
    PresentationDocument* deck = presentationDocument();
    if (!deck || !(deck->GetSlideWidth() >= 0.01) || !(deck->GetSlideHeight() > 0))
        return 0.75;
    return double(float(deck->GetSlideHeight()) / float(deck->GetSlideWidth()));
}

UIImage* PresentationViewController::thumbnailForSlideAtIndex(int32_t index) const
{
    if (!_scrollingSlideList || index < 0 || size_t(index) >= _scrollingSlideList->count())
        return nullptr;
    SlideObject* entry = _scrollingSlideList->slideObjectAtIndex(index);
    return entry ? entry->thumbnailIgnoringNotesMarker() : nullptr;
}

bool PresentationViewController::transitionEffectRequiredToMoveToSlide(int32_t index) const
{
    PresentationDocument* deck = presentationDocument();
    if (!deck || index < 0 || uint32_t(index) >= deck->GetSlideCount())
        return false;
    Slide* slide = deck->FindSlideByIndex(uint32_t(index));
    return slide && slide->GetTransition();
}

int32_t PresentationViewController::nextSlideIndexGivenIndex(int32_t index) const
{
    PresentationDocument* deck = presentationDocument();
    const int64_t count = deck ? int64_t(deck->GetSlideCount()) : 0;
    if (index < 0 || index >= count - 1)
        return -1;
    int64_t i = index;
    do
        ++i;
    while (i < count && deck->FindSlideByIndex(uint32_t(i)) && deck->FindSlideByIndex(uint32_t(i))->GetHidden());
    return i < count ? int32_t(i) : -1;
}

int32_t PresentationViewController::previousSlideIndexGivenIndex(int32_t index) const
{
    PresentationDocument* deck = presentationDocument();
    const int64_t count = deck ? int64_t(deck->GetSlideCount()) : 0;
    if (index <= 0 || !deck)
        return -1;
    int64_t i = std::min<int64_t>(index, count);
    auto hidden = [deck](int64_t at) {
        Slide* slide = deck->FindSlideByIndex(uint32_t(at));
        return slide && slide->GetHidden();
    };
    do
        --i;
    while (i > 0 && hidden(i));
    return i >= 0 && !hidden(i) ? int32_t(i) : -1;
}

void PresentationViewController::refreshAnimationSchedulerForSlideView(
    SingleSlideView& view, int32_t index, bool ignorePeers)
{
    PresentationDocument* deck = presentationDocument();
    if (index < 0 || !deck)
        return;
    Slide* slide = deck->FindSlideByIndex(uint32_t(index));
    if (!slide)
        return;
    if (view.GetSlide() != slide)
        view.setPage(slide);
    // The external display's slide view is the peer only when it shows the
    // same slide and is another view.
    SingleSlideView* peer = !ignorePeers && _externalSingleSlideView && _externalSingleSlideView.get() != &view
            && _externalSingleSlideView->GetSlide() == slide
        ? _externalSingleSlideView.get()
        : nullptr;
    kelmo::prepareAnimationSchedulerForSlide(view, peer);
}

Ref<UIImage> PresentationViewController::imageForSlideAtPosition(
    PresentersModeSlidePositioning position, GraphicsRect frame, float ratio, bool& wasBlank)
{
    PresentationDocument* deck = presentationDocument();
    Slide* slide = deck && position.slideIndex >= 0 ? deck->FindSlideByIndex(uint32_t(position.slideIndex)) : nullptr;
    const double width = frame.width * ratio, height = frame.height * ratio;
    RefPtr<SingleSlideView> view;
    if (slide && frame.width >= 0.1 && std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)
        view = SingleSlideView::initBasicWithFrame({ 0, 0, width, height }, deck->GetSlideWidth());
    if (!view) {
        wasBlank = true;
        return referenceBlankImage();
    }
    view->setPage(slide);
    view->layoutFramesIfNeeded();
    refreshAnimationSchedulerForSlideView(*view, position.slideIndex, true);
    // Each step's end as a person sees it after the tap; a negative count
    // plays nothing.
    if (auto* scheduler = dynamic_cast<ViewAnimationScheduler*>(view->animationScheduler())) {
        scheduler->runTapSequence(std::max(position.tapIndex, 0));
        scheduler->completeNextNonRunningAnimationsUntilTappable();
    }
    RefPtr<UIImage> image = view->slideImage();
    view->setAnimationScheduler(nullptr);
    if (!image) {
        wasBlank = true;
        return referenceBlankImage();
    }
    wasBlank = false;
    return image.releaseNonNull();
}

Ref<UIImage> PresentationViewController::imageWithColor(const GraphicsColor& colour) const
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 1, 1 }, 1);
    context->SetFillColor(colour);
    context->FillRect({ 0, 0, 1, 1 });
    return UIImage::Create(context->CreateImageSnapshot().releaseNonNull());
}

Ref<UIImage> PresentationViewController::referenceBlankImage() const
{
    return imageWithColor(_offWhiteBackgroundColor);
}

Ref<UIImage> PresentationViewController::referenceBlackImage() const
{
    return imageWithColor({ 0, 0, 0, 1 });
}

void PresentationViewController::setPageInExternalScreen(Slide* slide)
{
    if (!_externalWindow)
        return;
    if (_externalSingleSlideView) {
        _externalSingleSlideView->setAnimationScheduler(nullptr);
        _externalSingleSlideView->removeFromSuperview();
        _externalSingleSlideView = nullptr;
    }
    PresentationDocument* deck = presentationDocument();
    if (!slide || !deck) {
        clearExternalScreenUsingBlackBackground();
        return;
    }
    const GraphicsRect frame = trimAwayUnuseableSpaceFromDisplayArea(_externalWindow->bounds(), aspectRatioOfSlides());
    const double slideWidth = deck->GetSlideWidth() > 0 ? deck->GetSlideWidth() : 10;
    RefPtr<SingleSlideView> view = SingleSlideView::initBasicWithFrame(frame, slideWidth);
    if (!view)
        return;
    view->setTag(kExternalSlideViewTag);
    view->setPage(slide);
    _externalWindow->addSubview(*view);
    view->layoutFramesIfNeeded();
    _externalSingleSlideView = view;
}

void PresentationViewController::setPage(Slide* slide, SingleSlideView& view)
{
    view.setPage(slide);
    if (_playInExternalScreen && view.playMode() && &view == _singleSlideView.get())
        setPageInExternalScreen(slide);
}

bool PresentationViewController::externalDisplayCurrentlyPresent() const
{
    return UIScreen::screens().size() > 1;
}

void PresentationViewController::replaceExternalScreenSubviewsWith(UIView& view)
{
    if (!_externalWindow)
        return;
    Ref<UIView> hold(view);
    for (UIView* child : _externalWindow->subviews()) {
        Ref<UIView> hold(*child);
        child->removeFromSuperview();
    }
    _externalWindow->addSubview(view);
}

// ---- The paired watch ----

void PresentationViewController::sendDistributedNotificationWithName(std::string_view name)
{
    PresentationWatchLink::post(name);
}

void PresentationViewController::publishUserInterfaceAsModel(Dictionary& record)
{
    const uint64_t hash = kelmoHash(record);
    RefPtr<String> group = Bundle::InfoString(WatchChannel::kGroupContainerKey);
    if (!group || group->Length() == 0)
        return;
    if (hash == s_lastRecordHash.load())
        return;
    // Remembered only once the store confirmed the write, so a failed
    // write is tried again with the same record.
    if (!PresentationWatchLink::store(std::u16string_view(group->Characters(), group->Length()), record))
        return;
    s_lastRecordHash.store(hash);
    sendDistributedNotificationWithName(WatchChannel::kUpdateNotice);
}

void PresentationViewController::handleWearableRequest(const Notification& notification)
{
    // The embedding interface may be called on any thread; the handlers
    // touch views, so the request is acted on from the main loop.
    Ref<PresentationViewController> protect(*this);
    RefPtr<Dictionary> payload = notification.UserInfo();
    auto act = [protect, payload]() {
        String* request = payload ? DynamicCast<String>(payload->Find(WatchChannel::kRequestKey)) : nullptr;
        if (!request || protect->isShuttingDown())
            return;
        const std::u16string_view text(request->Characters(), request->Length());
        if (text == WatchChannel::kNextSlide)
            protect->handleExternalGesture(2);
        else if (text == WatchChannel::kPreviousSlide)
            protect->handleExternalGesture(1);
        else if (text == WatchChannel::kShouldExit)
            protect->handleExternalPresentersModeExitResponse(true);
        else if (text == WatchChannel::kShouldNotExit)
            protect->handleExternalPresentersModeExitResponse(false);
    };
    if (std::this_thread::get_id() == s_mainThread)
        act();
    else
        UIApplication::runLoop().PostFromAnyThread(std::move(act));
}

void PresentationViewController::handleExternalGesture(uint64_t kind)
{
    if (!s_watchGestureReceived.exchange(true))
        AddGoogleAnalyticsPageView("User connected the paired watch to control presentation");
    if (editingPresentation())
        return;
    // In presenter mode the presenter view steps the talk.
    if (RefPtr<PresentersModeView> presenter = _presentersModeViewController) {
        if (kind == 2)
            presenter->advanceCurrentSlide();
        else
            presenter->gotoPreviousSlide();
        return;
    }
    if (kind == 2)
        singleTapGestureRecognizer(nullptr);
    else
        swipeRightGestureRecognizer(nullptr);
}

void PresentationViewController::handleExternalPresentersModeExitResponse(bool shouldExit)
{
    // Only the presenter view asks whether to end; without one nothing
    // waits for the answer.
    if (RefPtr<PresentersModeView> presenter = _presentersModeViewController; presenter && !editingPresentation())
        presenter->presentersModeExitResponse(shouldExit);
}

void PresentationViewController::resetWatchStateForTesting()
{
    s_lastRecordHash.store(0);
    s_watchGestureReceived.store(false);
}

} // namespace kelmo
