// The slide show on the device: the play states, which slide plays next,
// the screen arranged for play and back, the taps and swipes of play, the
// builds of each slide and the transitions between slides.

#include "App/Classes/Animations/SlideBuildPlayer.h"
#include "App/Classes/SlideImageManager.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIScrollView.h"

#include "Platform/Container/WatchChannel.h"

#include <algorithm>

namespace kelmo {

namespace {

// Runs the slide show on the device. _playState is 0 for editing and 1 or 2 while playing, and
// setPlayState is the hub: it arranges the screen or starts presenter mode on the way in and
// restores the editor on the way out. Taps, swipes and keys share the same handlers; a tap first
// plays the slide's pending builds, then moves on, and stepping past the last slide to play ends
// the show. The strip's selection is the current position, with m_playIndex in its place when
// there is no strip. Running builds and transitions are stopped before the show moves to another
// slide.
const std::string kNotAnimated = "notAnimated";

std::string Localized(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// A missing slide counts as not hidden, so the searches below stop on it instead of running on.
bool SlideHidden(PresentationDocument* deck, int32_t index)
{
    Slide* slide = deck && index >= 0 ? deck->FindSlideByIndex(uint32_t(index)) : nullptr;
    return slide && slide->GetHidden();
}

// Play indexes are signed, so the unsigned count is capped at INT32_MAX. No deck counts as no
// slides.
int32_t SlideCount(PresentationDocument* deck)
{
    return deck ? int32_t(std::min<uint32_t>(deck->GetSlideCount(), INT32_MAX)) : 0;
}

} // namespace

// ---- States ----

bool PresentationViewController::presentersMode() const
{
    // Without a presenter view in the program, a second screen mirrors the
    // show played on the device.
    if (!PresentersModeView::available())
        return false;
    // State 1 is presenter mode by itself, while state 2 is so only with more than one screen. The
    // answer can therefore change during a show when a display comes or goes.
    return _playState == 1 || (_playState == 2 && UIScreen::screens().size() > 1);
}

// Starts a show from state 0 only. A play-only screen starts at once, a single screen asks first,
// and two or more screens play without asking.
void PresentationViewController::playPressed(UIBarButtonItem*)
{
    AddGoogleAnalyticsEvent("Action", "Presentation played");
    if (!_loaded || _playState != 0 || !presentationDocument())
        return;
    if (onlyPlayMode()) {
        setPlayState(2);
        return;
    }
    const size_t screens = UIScreen::screens().size();
    if (screens == 0)
        return;
    if (screens == 1) {
        _playInExternalScreen = false;
        promptUserToPlayOrPractice();
        return;
    }
    // Remembered for the end of the show: adjustUiNoLongerPresentingSlides clears the outside page
    // only when this is set.
    _playInExternalScreen = true;
    setPlayState(2);
    if (presentersMode())
        presentOnExternalScreenSlideAtIndex(indexOfFirstSlideToPlay());
}

// Skips the question playPressed would ask on a single screen; the other cases are handed on to
// playPressed. A deck without slides does not start.
void PresentationViewController::playWithoutAsking()
{
    PresentationDocument* deck = presentationDocument();
    if (!_loaded || _playState != 0 || !deck || deck->GetSlideCount() == 0)
        return;
    if (UIScreen::screens().size() == 1 && !onlyPlayMode()) {
        _playInExternalScreen = false;
        setPlayState(2);
        return;
    }
    playPressed(_playButtonItem.get());
}

void PresentationViewController::promptUserToPlayOrPractice()
{
    hideKeyboard();
    const std::string cancel = Localized(u"Cancel");
    // Practice needs the presenter view: without one in the program only
    // play is offered.
    std::vector<std::string> buttons;
    // This shifts the play button's place in the list: second when practice is offered, first when
    // it is not. Whoever handles the sheet cannot count on a fixed position.
    if (PresentersModeView::available())
        buttons.push_back(Localized(u"Practice Presentation"));
    buttons.push_back(Localized(u"Play Presentation"));
    Ref<UIAlertView> sheet
        = UIAlertView::sheetWithTitle(Localized(u"Do you want to practice or play?"), this, &cancel, nullptr, buttons);
    sheet->setTag(kPlayOrPractiseSheetTag);
    presentAlert(*sheet);
}

UIView* PresentationViewController::viewForActionSheet()
{
    // Pads, and screens without a toolbar, show the sheet from the main view; phones show it from
    // the toolbar.
    return isPad() || !_toolBarView ? view() : _toolBarView.get();
}

// The one place where _playState changes in this code. Values outside 0 to 2 are ignored.
void PresentationViewController::setPlayState(int32_t state)
{
    if (state < 0 || state > 2)
        return;
    // Set before anything else, because presentersMode below reads it to choose between the two
    // ways of starting.
    _playState = state;
    if (state == 0)
        stopTransitionsAndAnimations();
    if (state != 0) {
        if (presentersMode())
            presentersModeStartRequest();
        else
            arrangeMainScreenForPlayMode();
    } else {
        adjustUiNoLongerPresentingSlides();
    }
    // Sent on each accepted call, so going from state 1 straight to 2 sends the start notice
    // again.
    sendDistributedNotificationWithName(state != 0 ? WatchChannel::kStartNotice : WatchChannel::kExitNotice);
    // A read-only deck keeps its slide view in play mode outside a show as well.
    if (_singleSlideView)
        _singleSlideView->setPlayMode(state != 0 || readOnly);
}

// ---- Which slide plays ----

int32_t PresentationViewController::indexOfFirstSlideToPlay() const
{
    PresentationDocument* deck = presentationDocument();
    const int32_t count = SlideCount(deck);
    int32_t index = 0;
    // Stops at the last slide even if it is hidden. With slides 0 and 1 of 3 hidden the result is
    // 2, with all three hidden it is still 2, and an empty deck gives 0.
    while (index < count - 1 && SlideHidden(deck, index))
        ++index;
    return index;
}

// A result equal to the slide count means there is nothing left to play. With 4 slides and slide 2
// hidden, 1 leads to 3 and 3 leads to 4. Negative indexes all count as -1, so the search then
// starts at slide 0.
int32_t PresentationViewController::indexOfNextSlideToPlayFrom(int32_t index) const
{
    PresentationDocument* deck = presentationDocument();
    const int32_t count = SlideCount(deck);
    int32_t next = std::max(index, -1) + 1;
    while (next < count && SlideHidden(deck, next))
        ++next;
    return std::min(next, count);
}

// Gives -1 when nothing comes before. With 4 slides and slide 1 hidden, 2 leads to 0. The search
// stops at slide 0 without asking whether it is hidden, so the caller has to check that.
int32_t PresentationViewController::indexOfPreviousSlideToPlayFrom(int32_t index) const
{
    if (index <= 0)
        return -1;
    PresentationDocument* deck = presentationDocument();
    int32_t previous = std::min(index, SlideCount(deck)) - 1;
    while (previous > 0 && SlideHidden(deck, previous))
        --previous;
    return previous;
}

// Keeps both records of the position in step, since stepping reads the strip when there is one and
// m_playIndex otherwise.
void PresentationViewController::selectPlayIndex(int32_t index)
{
    m_playIndex = index;
    if (_scrollingSlideList) {
        _scrollingSlideList->setSelectedSlideIndex(index);
        _scrollingSlideList->setNeedsDisplay();
    }
}

// Moves on to the next slide that is not hidden, or ends the show. Without withTransition the
// slide changes at once and no builds are prepared for it.
void PresentationViewController::showNextSlideInPlayList(SingleSlideView& view, bool withTransition)
{
    // Leaving play rearranges the screen and may close it; the reference keeps the view alive to
    // the end of the call.
    Ref<SingleSlideView> hold(view);
    stopTransitionsAndAnimations();
    PresentationDocument* deck = presentationDocument();
    const int32_t current = _scrollingSlideList ? int32_t(_scrollingSlideList->selectedSlideIndex()) : m_playIndex;
    const int32_t next = indexOfNextSlideToPlayFrom(current);
    if (!deck || next >= SlideCount(deck)) {
        forceFinalSlide(view);
        exitPlayMode();
        return;
    }
    Slide* from = view.GetSlide();
    // The old slide's picture has to be taken before setPage replaces it. At the start of a show
    // current is -1, so the first slide comes in with no picture to change from.
    RefPtr<UIImage> fromImage = withTransition && current >= 0 ? view.slideImage() : nullptr;
    selectPlayIndex(next);
    Slide* slide = deck->FindSlideByIndex(uint32_t(next));
    if (!slide)
        return;
    setPage(slide, view);
    view.setPlayMode(true);
    // Laid out now, because the builds and the new slide's picture below are made from these
    // frames.
    view.layoutFramesIfNeeded();
    if (withTransition) {
        // Prepared before the transition: when no effect runs, runTransitionFromImage starts
        // whatever scheduler the view has.
        Ref<ViewAnimationScheduler> scheduler = prepareAnimationSchedulerForSlide(*slide, view);
        runTransitionFromImage(fromImage, from, view.slideImage(), *slide, view);
    }
    // Published after the move, so the record carries the new position.
    publishUserInterfaceAsModel(*propertyListFromDurableStateAndUIState());
}

void PresentationViewController::showPreviousSlideInPlayList(SingleSlideView& view)
{
    Ref<SingleSlideView> hold(view);
    stopTransitionsAndAnimations();
    PresentationDocument* deck = presentationDocument();
    const int32_t current = _scrollingSlideList ? int32_t(_scrollingSlideList->selectedSlideIndex()) : m_playIndex;
    const int32_t previous = indexOfPreviousSlideToPlayFrom(current);
    Slide* slide = deck && previous >= 0 ? deck->FindSlideByIndex(uint32_t(previous)) : nullptr;
    // Going back from the first slide of the show does nothing: the search gave -1, or it stopped
    // on a hidden slide 0.
    if (!slide || slide->GetHidden())
        return;
    selectPlayIndex(previous);
    // No scheduler is prepared on the way back, so the slide appears without a transition or
    // builds.
    setPage(slide, view);
    view.setPlayMode(true);
    publishUserInterfaceAsModel(*propertyListFromDurableStateAndUIState());
}

// Leaves the deck's last slide on view, hidden or not, when the show runs out. The page is cleared
// first so that slide is set afresh even if it was already showing; an empty deck leaves no page.
void PresentationViewController::forceFinalSlide(SingleSlideView& view)
{
    PresentationDocument* deck = presentationDocument();
    const int32_t count = SlideCount(deck);
    view.setPage(nullptr);
    if (count > 0)
        view.setPage(deck->FindSlideByIndex(uint32_t(count - 1)));
}

void PresentationViewController::playFirstNonHiddenSlide()
{
    if (!_singleSlideView)
        return;
    const int32_t first = indexOfFirstSlideToPlay();
    if (_scrollingSlideList)
        _scrollingSlideList->SelectSlideIndex(first);
    // Steps one behind, so the ordinary next-slide path shows the first slide with its transition
    // and builds. First slide 0 gives -1, from which the search finds 0; with slide 0 hidden the
    // first is 1, the position becomes 0 and the search finds 1 again.
    selectPlayIndex(first - 1);
    showNextSlideInPlayList(*_singleSlideView, true);
}

void PresentationViewController::exitPlayMode()
{
    // Several gestures and keys can ask to leave; once the show is over, further requests do
    // nothing.
    if (_playState == 0)
        return;
    // Closing the document below may drop the last other reference to the controller.
    Ref<PresentationViewController> protect(*this);
    if (_scrollingSlideList)
        _scrollingSlideList->setHidden(false);
    if (readOnly && _toolBarView)
        _toolBarView->setHidden(false);
    setPlayState(0);
    // A show a host asked for closes its screen: through the base's close,
    // which never writes a read-only or view-only document and asks before
    // it saves any other.
    if (presentationEditorPlayRequested && !m_closingAfterPlay) {
        // Set before closing, so coming through here again during the close does not start a
        // second one.
        m_closingAfterPlay = true;
        closeDocument();
    }
}

// ---- The screen for play and back ----

void PresentationViewController::arrangeMainScreenForPlayMode()
{
    if (!_scrollView || !_singleSlideView)
        return;
    _disableZoomLabel = true;
    showZoomLabel(false);
    // The zoom goes back to 1 so that playAnimationDidFinish works out its scale from the unzoomed
    // slide.
    m_settledZoom = 1;
    _scrollView->setZoomScale(1, false);
    if (_scrollingSlideList)
        _scrollingSlideList->setHidden(true);
    if (readOnly && _toolBarView)
        _toolBarView->setHidden(true);
    installGestureRecognizers();
    // Captured by both blocks, so the controller outlives the fade even if its screen goes away
    // meanwhile.
    Ref<PresentationViewController> protect(*this);
    UINavigationController* navigation = navigationController();
    UIView::animateWithDuration(
        kPlayFadeDuration, 0,
        [protect, navigation] {
            if (navigation)
                navigation->navigationBar().setAlpha(0);
            if (protect->_toolBarView)
                protect->_toolBarView->setAlpha(0);
            protect->_singleSlideView->setAlpha(0);
            protect->_scrollView->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
        },
        [protect, navigation](bool) {
            // The show may have ended during the fade; carrying on would hide the bars the editor
            // has just brought back.
            if (protect->_playState == 0 || !protect->_singleSlideView)
                return;
            protect->_singleSlideView->setAlpha(1);
            protect->showNavigationBarAndScrollingSlideList(false, false);
            // The bar is hidden by now, so its alpha can be restored unseen and it will be opaque
            // when shown again.
            if (navigation)
                navigation->navigationBar().setAlpha(1);
            // The slide takes the whole screen while it plays.
            if (UIView* root = protect->view())
                protect->_scrollView->setFrame(root->bounds());
            protect->_scrollView->setContentInset({ 0, 0, 0, 0 });
            protect->_scrollView->setContentOffset({ 0, 0 });
            // The fit is measured from the scroll view's bounds, so the full-screen frame must be
            // set before this, and the first slide follows once the size is settled.
            protect->playAnimationDidFinish(kNotAnimated);
            protect->playFirstNonHiddenSlide();
        });
}

void PresentationViewController::playAnimationDidFinish(const std::string& animationID)
{
    if (!_singleSlideView || !_scrollView)
        return;
    const GraphicsRect visible = _scrollView->bounds();
    const GraphicsRect slide = _singleSlideView->frame();
    // Written as a negated comparison so that a NaN size returns too, before it is divided by.
    if (!(slide.width > 0) || !(slide.height > 0))
        return;
    // The smaller ratio fits the whole slide. A slide of 800 by 450 in an area of 1024 by 768
    // gives 1.28 and about 1.71; 1.28 is taken and the slide becomes 1024 by 576.
    const double scale = std::min(visible.width / slide.width, visible.height / slide.height);
    zoomScrollViewToScale(scale, animationID != kNotAnimated, kPlayZoomDuration, true);
    // The user's zooming stays off until the show ends and adjustUiNoLongerPresentingSlides allows
    // it again.
    _disableZooming = true;
}

void PresentationViewController::zoomScrollViewToScale(double scale, bool animated, double duration, bool start)
{
    if (!_singleSlideView || !_scrollView || !std::isfinite(scale) || !(scale > 0))
        return;
    _disableZoomLabel = true;
    // The slide is drawn again at its new size (never stretched), centred
    // in what the scroll view shows.
    const GraphicsRect visible = _scrollView->bounds();
    const GraphicsRect now = _singleSlideView->frame();
    const double w = now.width * scale, h = now.height * scale;
    // Half the space left over goes on each side: a slide 576 high in an area 768 high starts 96
    // below its top.
    const GraphicsRect target { visible.x + (visible.width - w) / 2, visible.y + (visible.height - h) / 2, w, h };
    Ref<PresentationViewController> protect(*this);
    // Shared by the animated and the immediate route, so both end in the same redraw; start
    // chooses between the finishing steps of entering and leaving play.
    auto finish = [protect, scale, start](const std::string& id, bool finished) {
        if (start)
            protect->finalizePlayAnimation(id, finished, scale);
        else
            protect->finalizeStopPlayAnimation(id, finished, scale);
    };
    Ref<SingleSlideView> view(*_singleSlideView);
    if (animated) {
        UIView::beginAnimations("play", Number::CreateDouble(scale));
        UIView::setAnimationDuration(duration);
        UIView::setAnimationBeginsFromCurrentState(true);
        UIView::setAnimationDidStop(finish);
        view->setFrame(target);
        UIView::commitAnimations();
    } else {
        view->setFrame(target);
        finish(kNotAnimated, true);
    }
    _disableZoomLabel = false;
}

void PresentationViewController::finalizePlayAnimation(const std::string&, bool, double scale)
{
    finishZoomingScrollViewToScaleNumber(scale, false, true);
}

void PresentationViewController::finalizeStopPlayAnimation(const std::string&, bool, double scale)
{
    finishZoomingScrollViewToScaleNumber(scale, true, true);
    showZoomLabel(false);
    positionSlideViewCentrally(false);
}

void PresentationViewController::finishZoomingScrollViewToScaleNumber(double, bool, bool)
{
    if (!_singleSlideView)
        return;
    // The factor is taken from the frame already set rather than from the argument, so the drawing
    // matches the real width: a frame 1024 wide for a slide width of 800 gives 1.28.
    const double width = _singleSlideView->frame().width;
    if (width > 0 && _singleSlideView->slideWidth() > 0)
        _singleSlideView->setScaleFactor(width / _singleSlideView->slideWidth());
    _singleSlideView->updateSubViewsFromObjectPositions();
    _singleSlideView->layoutFramesIfNeeded();
    _singleSlideView->setNeedsDisplay();
}

// Undoes arrangeMainScreenForPlayMode when setPlayState goes to 0. The order matters: the scroll
// view gets its editor frame first, and only then is the slide sized to it.
void PresentationViewController::adjustUiNoLongerPresentingSlides()
{
    stopTransitionsAndAnimations();
    // The slide pictures of the show are not kept past it.
    SlideImageManager::sharedInstance().releaseSlideImageResources();
    // This also switches the zoom recognizer back on, which the show had turned off.
    removeGestureRecognizers();
    _disableZooming = false;
    _disableZoomLabel = false;
    if (_scrollingSlideList)
        _scrollingSlideList->setHidden(false);
    repositionScrollView();
    showNavigationBarAndScrollingSlideList(true, false);
    // Back to the editor's fit, drawn at it.
    m_settledZoom = 1;
    sizeSlideViewToScrollView();
    finishZoomingScrollViewToScaleNumber(1, false, false);
    positionSlideViewCentrally(false);
    if (!isLandscape())
        stopPlayAnimationDidFinish();
    Ref<PresentationViewController> protect(*this);
    UIView::animateWithDuration(kPlayZoomDuration, 0, [protect] {
        if (protect->_scrollView)
            protect->_scrollView->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        if (protect->_toolBarView)
            protect->_toolBarView->setAlpha(1);
    });
    if (_playInExternalScreen)
        setPageInExternalScreen(nullptr);
}

void PresentationViewController::stopPlayAnimationDidFinish()
{
    if (isLandscape())
        return;
    _navBarAndScrollBarShouldBeVisible = true;
    if (_scrollingSlideList)
        _scrollingSlideList->setNeedsDisplay();
    repositionToolbar();
}

// A snapshot of the show for publishing. currentSlide counts from 0 while totalSlides is a plain
// count, so the last of 10 slides is reported as 9 of 10.
Ref<Dictionary> PresentationViewController::propertyListFromDurableStateAndUIState()
{
    const int32_t current = _scrollingSlideList ? int32_t(_scrollingSlideList->selectedSlideIndex()) : m_playIndex;
    Ref<Dictionary> record = Dictionary::Create(5);
    record->Set(u"currentSlide", Number::CreateInteger(current));
    record->Set(u"totalSlides", Number::CreateInteger(SlideCount(presentationDocument())));
    record->Set(u"totalAnimations", Number::CreateInteger(0));
    record->Set(u"currentAnimation", Number::CreateInteger(0));
    record->Set(u"externalDisplayPresent", Number::CreateBoolean(false));
    return record;
}

// ---- Gestures and keys ----

void PresentationViewController::installGestureRecognizers()
{
    // A second start would otherwise leave the old recognizers attached beside the new ones.
    removeGestureRecognizers();
    // On the scroll view rather than the screen's view: its own pinch
    // would otherwise take a pinch over the slide before the play's.
    UIView* root = _scrollView.get();
    if (!root)
        return;
    // The controller owns the recognizers, so a counted reference in their handlers would be a
    // cycle; a plain pointer avoids it.
    PresentationViewController* self = this;
    // Other states, such as a cancelled or failed gesture, are ignored.
    auto recognised = [](UIGestureRecognizer& recognizer) {
        return recognizer.state() == UIGestureRecognizerState::kEnded
            || recognizer.state() == UIGestureRecognizerState::kBegan;
    };
    _singleTapGestureRecognizer = UITapGestureRecognizer::Create([self, recognised](UIGestureRecognizer& r) {
        if (recognised(r))
            self->singleTapGestureRecognizer(&r);
    });
    _doubleTapGestureRecognizer = UITapGestureRecognizer::Create([self, recognised](UIGestureRecognizer& r) {
        if (recognised(r))
            self->doubleTapGestureRecognizer(&r);
    });
    _doubleTapGestureRecognizer->numberOfTapsRequired = 2;
    // Reacts once, when the pinch begins: any pinch ends the show, so how far the fingers move
    // does not matter.
    _pinchGestureRecognizer = UIPinchGestureRecognizer::Create([self](UIGestureRecognizer& r) {
        if (r.state() == UIGestureRecognizerState::kBegan)
            self->pinchGestureRecognizer(&r);
    });
    _swipeLeftGestureRecognizer = UISwipeGestureRecognizer::Create([self, recognised](UIGestureRecognizer& r) {
        if (recognised(r))
            self->swipeLeftGestureRecognizer(&r);
    });
    _swipeLeftGestureRecognizer->direction = UISwipeGestureRecognizer::kLeft;
    _swipeRightGestureRecognizer = UISwipeGestureRecognizer::Create([self, recognised](UIGestureRecognizer& r) {
        if (recognised(r))
            self->swipeRightGestureRecognizer(&r);
    });
    _swipeRightGestureRecognizer->direction = UISwipeGestureRecognizer::kRight;
    for (UIGestureRecognizer* recognizer : { static_cast<UIGestureRecognizer*>(_singleTapGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_doubleTapGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_pinchGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_swipeLeftGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_swipeRightGestureRecognizer.get()) }) {
        root->addGestureRecognizer(*recognizer);
    }
    // No zoom label while playing: a pinch is the play's.
    if (_zoomGestureRecognizer)
        _zoomGestureRecognizer->setEnabled(false);
}

// Detaches the recognizers of play but keeps the objects. Null or unattached ones are skipped, so
// this can be called before anything was installed.
void PresentationViewController::removeGestureRecognizers()
{
    for (UIGestureRecognizer* recognizer : { static_cast<UIGestureRecognizer*>(_singleTapGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_doubleTapGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_pinchGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_swipeLeftGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_swipeRightGestureRecognizer.get()) })
        if (recognizer && recognizer->view())
            recognizer->view()->removeGestureRecognizer(*recognizer);
    if (_zoomGestureRecognizer)
        _zoomGestureRecognizer->setEnabled(true);
}

// For the end of the screen's life: detaches the zoom recognizer too, then clears the delegates
// before dropping the references, as something else may still hold a recognizer.
void PresentationViewController::releaseGestureRecognizers()
{
    removeGestureRecognizers();
    if (_zoomGestureRecognizer && _zoomGestureRecognizer->view())
        _zoomGestureRecognizer->view()->removeGestureRecognizer(*_zoomGestureRecognizer);
    for (UIGestureRecognizer* recognizer : { static_cast<UIGestureRecognizer*>(_singleTapGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_doubleTapGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_pinchGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_swipeLeftGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_swipeRightGestureRecognizer.get()),
             static_cast<UIGestureRecognizer*>(_zoomGestureRecognizer.get()) })
        if (recognizer)
            recognizer->setDelegate(nullptr);
    _singleTapGestureRecognizer = _doubleTapGestureRecognizer = nullptr;
    _pinchGestureRecognizer = _zoomGestureRecognizer = nullptr;
    _swipeLeftGestureRecognizer = _swipeRightGestureRecognizer = nullptr;
}

bool PresentationViewController::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer)
{
    UIGestureRecognizer* r = &recognizer;
    if (r == _singleTapGestureRecognizer.get() || r == _doubleTapGestureRecognizer.get()
        || r == _pinchGestureRecognizer.get() || r == _swipeLeftGestureRecognizer.get()
        || r == _swipeRightGestureRecognizer.get())
        return true;
    // For any other recognizer, fewer than two fingers is refused outright.
    if (recognizer.numberOfTouches() < 2)
        return false;
    // The scroll view's own pinch zooms; this one only places the label
    // between the fingers (the centroid of two is their midpoint).
    if (r == _zoomGestureRecognizer.get()) {
        UIView* root = viewIfLoaded();
        const GraphicsPoint between = recognizer.locationInView(root);
        positionZoomLabel(between, between);
    }
    // False for the zoom recognizer as well: placing the label was its whole task, and not
    // beginning leaves the pinch to the scroll view.
    return false;
}

bool PresentationViewController::shouldRecognizeSimultaneouslyWithGestureRecognizer(
    UIGestureRecognizer& recognizer, UIGestureRecognizer& other)
{
    UIGestureRecognizer* single = _singleTapGestureRecognizer.get();
    UIGestureRecognizer* twice = _doubleTapGestureRecognizer.get();
    // Only the pair of single and double tap is kept apart, in either order; all other pairs may
    // recognize together.
    return !((&recognizer == single && &other == twice) || (&recognizer == twice && &other == single));
}

// Returns true when the key was used up. In a show the keys call the gesture handlers with null,
// as there is no recognizer behind them.
bool PresentationViewController::handlePlayKeyCommand(const UIKeyCommand& command)
{
    // The presenter view, shown over the editor, takes the keys (the
    // window hands them to the editor, its root); the editor behind it
    // takes none, so no key edits the slides under the talk.
    if (_playState != 0 && _presentersModeViewController) {
        _presentersModeViewController->handleKeyCommand(command);
        return true;
    }
    if (command.alt || command.control)
        return false;
    // F5 starts the show from the editor, as the Play button does.
    if (_playState == 0) {
        // Tied to the Play button, so F5 does nothing while that button is missing or disabled.
        if (command.name != "F5" || command.shift || !_playButtonItem || !_playButtonItem->isEnabled())
            return false;
        playPressed(_playButtonItem.get());
        return true;
    }
    const std::string& key = command.name;
    // Shift with Right acts as a left swipe and skips the builds and the transition. No other key
    // with Shift does anything in a show.
    if (command.shift) {
        if (key == "Right") {
            swipeLeftGestureRecognizer(nullptr);
            return true;
        }
        return false;
    }
    if (key == " " || key == "space" || key == "Right" || key == "Page_Down" || key == "Return") {
        singleTapGestureRecognizer(nullptr);
        return true;
    }
    if (key == "Left" || key == "Page_Up") {
        swipeRightGestureRecognizer(nullptr);
        return true;
    }
    if (key == "Escape") {
        doubleTapGestureRecognizer(nullptr);
        return true;
    }
    return false;
}

void PresentationViewController::singleTapGestureRecognizer(UIGestureRecognizer*)
{
    if (_playState == 0 || !_singleSlideView)
        return;
    Ref<SingleSlideView> view(*_singleSlideView);
    // A transition still running is cut short first, so the tap acts on the slide that has
    // arrived.
    stopTransitions();
    // Builds come before the change of slide: while one is pending a tap plays it and stays, and
    // only when none is left does the show move on.
    if (AnimationControlProtocol* scheduler = view->animationScheduler(); scheduler && scheduler->animationsPending()) {
        // Performing a step may lead to the view's scheduler being replaced; this keeps it alive
        // until the call returns.
        Ref<AnimationControlProtocol> hold(*scheduler);
        scheduler->performNextAnimation();
        return;
    }
    showNextSlideInPlayList(*view, true);
}

void PresentationViewController::doubleTapGestureRecognizer(UIGestureRecognizer*)
{
    if (_playState == 0)
        return;
    if (_singleSlideView)
        if (AnimationControlProtocol* scheduler = _singleSlideView->animationScheduler())
            scheduler->stopAllAnimations();
    exitPlayMode();
}

void PresentationViewController::pinchGestureRecognizer(UIGestureRecognizer*)
{
    if (_playState != 0)
        exitPlayMode();
}

void PresentationViewController::swipeLeftGestureRecognizer(UIGestureRecognizer*)
{
    // Moves on at once even when builds are still pending, unlike a tap.
    if (_playState != 0 && _singleSlideView)
        showNextSlideInPlayList(*_singleSlideView, false);
}

void PresentationViewController::swipeRightGestureRecognizer(UIGestureRecognizer*)
{
    if (_playState != 0 && _singleSlideView)
        showPreviousSlideInPlayList(*_singleSlideView);
}

// ---- Builds and transitions ----

SlideTransitionPlayer& PresentationViewController::transitionPlayer()
{
    // Made on first use and kept, so later shows share the same player.
    if (!m_transitions) {
        m_transitions = SlideTransitionPlayer::Create();
        // The device's own show has no guard: a tap ends a transition.
        m_transitions->setTimeoutGuardEnabled(false);
    }
    return *m_transitions;
}

Ref<ViewAnimationScheduler> PresentationViewController::prepareAnimationSchedulerForSlide(
    Slide& slide, SingleSlideView& target)
{
    // The view must show this slide before build steps can be matched to its frames.
    if (target.GetSlide() != &slide)
        target.setPage(&slide);
    // The outside view takes part only while it shows the same slide, since steps for another
    // slide would have no counterpart there.
    SingleSlideView* external = _externalSingleSlideView && _externalSingleSlideView->GetSlide() == &slide
        ? _externalSingleSlideView.get()
        : nullptr;
    // Each step drives the frames on the device and their peers outside.
    Ref<ViewAnimationScheduler> scheduler = kelmo::prepareAnimationSchedulerForSlide(target, external);
    return scheduler;
}

RefPtr<UIView> PresentationViewController::addTransitionViewOnTopOf(SingleSlideView& view)
{
    return transitionPlayer().addTransitionViewOnTopOf(view);
}

void PresentationViewController::runTransitionFromImage(
    RefPtr<UIImage> fromImage, Slide* fromSlide, RefPtr<UIImage> toImage, Slide& toSlide, SingleSlideView& view)
{
    SlideTransitionPlayer& player = transitionPlayer();
    // The external display first, from the same pictures.
    if (_externalSingleSlideView && _externalSingleSlideView->superview())
        player.runTransitionFromImage(fromImage, fromSlide, toImage, toSlide, *_externalSingleSlideView, true);
    // What happens on the device alone decides below whether the builds are started here.
    RefPtr<BuiltinTransition> device = player.runTransitionFromImage(fromImage, fromSlide, toImage, toSlide, view);
    // No effect for it: the slide changes at once and its builds go on.
    if (!device)
        if (AnimationControlProtocol* scheduler = view.animationScheduler()) {
            Ref<AnimationControlProtocol> hold(*scheduler);
            scheduler->run();
        }
}

void PresentationViewController::stopTransitions()
{
    // Tests the member instead of calling transitionPlayer, so stopping does not create a player
    // just to stop it.
    if (m_transitions)
        m_transitions->stopTransitions();
}

void PresentationViewController::stopTransitionsAndAnimations()
{
    if (_singleSlideView)
        if (AnimationControlProtocol* scheduler = _singleSlideView->animationScheduler()) {
            // Taking the scheduler off the view may drop its last reference; this one keeps it
            // alive until the block ends.
            Ref<AnimationControlProtocol> hold(*scheduler);
            scheduler->stopAllAnimations();
            _singleSlideView->setAnimationScheduler(nullptr);
        }
    // One scheduler drives both screens and has been stopped above, so the outside view only needs
    // to let go of it.
    if (_externalSingleSlideView)
        _externalSingleSlideView->setAnimationScheduler(nullptr);
    stopTransitions();
}

// The same stop for a single view: only transitions running over it end, and those over other
// views go on.
void PresentationViewController::stopAnimationsAndTransitionsOnSlide(SingleSlideView& view)
{
    Ref<SingleSlideView> hold(view);
    if (AnimationControlProtocol* scheduler = view.animationScheduler()) {
        Ref<AnimationControlProtocol> holdScheduler(*scheduler);
        scheduler->stopAllAnimations();
        view.setAnimationScheduler(nullptr);
    }
    if (m_transitions)
        m_transitions->stopTransitionsOver(view);
}

} // namespace kelmo
