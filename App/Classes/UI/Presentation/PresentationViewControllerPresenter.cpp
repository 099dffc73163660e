// The hand-over to the presenter view and back, and the services the
// presenter view calls on the screen.

#include "App/Classes/Animations/ViewAnimations.h"
#include "App/Classes/PageView/UIRichTextView.h"
#include "App/Classes/SingleSlideViewManager.h"
#include "App/Classes/SlideImageManager.h"
#include "App/Classes/UI/SmallShell/SmallShellViews.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/SlideObject.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"

namespace kelmo {

namespace {

// Only the value 1 gives the portrait mask; 2, 3, 4 and anything else give the landscape one.
unsigned OrientationMask(int64_t orientation)
{
    return orientation == 1 ? kOrientationMaskPortrait : kOrientationMaskLandscape;
}

// Bounds-checked lookup that the slide services below go through, so a missing deck or a bad index
// reaches them as null. With 5 slides, 0 to 4 are looked up, while -1 and 5 return null.
Slide* SlideAt(PresentationDocument* deck, int32_t index)
{
    if (!deck || index < 0 || uint32_t(index) >= deck->GetSlideCount())
        return nullptr;
    return deck->FindSlideByIndex(uint32_t(index));
}

// A screen made for the other orientation shows turned: the screen takes
// that orientation and the key window the screen's turned bounds.
void TurnScreenTo(int64_t orientation)
{
    UIScreen& screen = UIScreen::mainScreen();
    const bool landscape = orientation == 3 || orientation == 4;
    // Compared before setOrientation, so that the old direction of the screen is set against the
    // requested one. Going from 3 to 4 stays landscape and leaves the window's frame alone; going
    // from 1 to 4 counts as turned.
    const bool turned = screen.isLandscape() != landscape;
    screen.setOrientation(UIInterfaceOrientation(orientation));
    if (!turned)
        return;
    if (UIWindow* window = UIWindow::keyWindow()) {
        const GraphicsRect was = window->frame();
        // Width and height trade places and the origin stays: a window of 768 by 1024 becomes 1024
        // by 768.
        window->setFrame({ was.x, was.y, was.height, was.width });
    }
}

} // namespace

// ---- The hand-over ----

void PresentationViewController::presentersModeStartRequest()
{
    // Keeps this controller alive to the end of the method, whatever the view changes and
    // presentations below release.
    Ref<PresentationViewController> protect(*this);
    removeSingleSlideViews();
    screenEventRefresh();
    UIScreen& screen = UIScreen::mainScreen();
    // Noted before anything is presented, because presentersModeExitRequested turns the screen
    // back to this value once the presenter is gone.
    _returningOrientation = int64_t(screen.orientation());
    Ref<PresentersModeState> state = PresentersModeState::init();
    _presentersModeState = state;
    state->loadPreferences();
    if (isPad()) {
        // Always landscape on the pad, keeping the side it was on.
        _startingOrientation = _returningOrientation == 3 ? 3 : 4;
        // On the pad the stored preference is overwritten, not followed: an orientation of 3 stays
        // 3, and any other, such as 1, becomes 4.
        state->setPreferredOrientation(_startingOrientation);
        state->savePreferences();
    } else {
        const int64_t preferred = state->preferredOrientation();
        // Off the pad the stored preference decides, but only within 1 to 4. A stored 0 or 7 falls
        // back to 1.
        _startingOrientation = preferred >= 1 && preferred <= 4 ? preferred : 1;
    }
    RefPtr<PresentersModeView> presenter = PresentersModeView::make(*state);
    if (!presenter) {
        // No presenter view in this program: the show plays on the device.
        addSingleSlideViews();
        arrangeMainScreenForPlayMode();
        return;
    }
    // The presenter calls back to this controller through this link. It has to be cleared before
    // the controller goes away, which both the exit path and releasePresentersModeCache do.
    presenter->setPresentersModeProtocol(this);
    _presentersModeViewController = presenter;
    Ref<FixedOrientationViewController> fixed = FixedOrientationViewController::initWithOrientation(
        UIInterfaceOrientation(_startingOrientation), OrientationMask(_startingOrientation));
    _fixedOrientationController = fixed;
    // Presents from the deepest controller on screen where there is one, otherwise from this one.
    UIViewController* leaf = UIViewController::leafFromRoot();
    UIViewController& host = leaf ? *leaf : static_cast<UIViewController&>(*this);
    Ref<PresentersModeView> shown = presenter.releaseNonNull();
    // Two layers go up in order: first the fixed-orientation controller without animation, then,
    // from its completion, the presenter on top of it. The lambda holds references to both, so
    // they live until the second step has run.
    host.presentViewController(*fixed, false, [fixed, shown] { fixed->presentViewController(*shown, true); });
}

// Swaps the running presenter for a new one in another orientation while keeping the same state
// object. The old layers come down, the screen turns, and the new layers go up, each step started
// from the completion of the one before.
void PresentationViewController::bootstrapReplacementViewControllerWithState(
    PresentersModeState& state, int64_t orientation)
{
    RefPtr<UIViewController> oldFixed = _fixedOrientationController;
    RefPtr<PresentersModeView> oldPresenter = _presentersModeViewController;
    RefPtr<PresentersModeView> presenter = PresentersModeView::make(state);
    // Leaves before any member is changed, so the presenter on screen carries on if no new view
    // can be made or no fixed controller is up.
    if (!presenter || !oldFixed)
        return;
    presenter->setPresentersModeProtocol(this);
    // An orientation outside 1 to 4 means keeping the one the presenter last started with.
    if (orientation < 1 || orientation > 4)
        orientation = _startingOrientation;
    _startingOrientation = orientation;
    Ref<PresentationViewController> protect(*this);
    Ref<PresentersModeState> kept(state);
    // Asked before the dismissals, while the old controller is still presented; afterwards this
    // host is needed to present the new layers. Without a presenting controller, this one serves
    // as host.
    UIViewController* presenting = oldFixed->presentingViewController();
    RefPtr<UIViewController> p = presenting ? presenting : static_cast<UIViewController*>(this);
    // The first dismissal is asked of the fixed controller, which carries the presenter, and the
    // second of the host, which carries the fixed controller. The captured references keep both
    // old layers alive until the chain has finished with them.
    oldFixed->dismissViewControllerAnimated(false, [protect, oldFixed, oldPresenter, presenter, p, kept, orientation] {
        p->dismissViewControllerAnimated(false, [protect, oldPresenter, presenter, p, kept, orientation] {
            // Turned while neither the old nor the new layers are up, so the new fixed controller
            // is created for a screen already in its orientation.
            TurnScreenTo(orientation);
            Ref<FixedOrientationViewController> fixed = FixedOrientationViewController::initWithOrientation(
                UIInterfaceOrientation(orientation), OrientationMask(orientation));
            protect->_fixedOrientationController = fixed;
            p->presentViewController(*fixed, false, [protect, oldPresenter, presenter, fixed, kept] {
                // The old view is detached first and the new one attached after it, so that the
                // last call made is the one that names this controller.
                if (oldPresenter)
                    oldPresenter->setPresentersModeProtocol(nullptr);
                // The new view is the store's image source from here on.
                presenter->setPresentersModeProtocol(protect.get());
                protect->_presentersModeViewController = nullptr;
                // The state passed in may be the very object this member holds. The captured
                // reference keeps it alive while the member is empty.
                protect->_presentersModeState = nullptr;
                protect->_presentersModeViewController = presenter;
                protect->_presentersModeState = kept.get();
                fixed->presentViewController(*presenter, true);
            });
        });
    });
}

void PresentationViewController::presentersModeExitRequested()
{
    // Either member alone is enough to go on. Once finish has cleared both, a further request ends
    // here.
    if (!_presentersModeViewController && !_fixedOrientationController)
        return;
    Ref<PresentationViewController> protect(*this);
    // The editor's slide views are back and in play mode before the presenter layers are
    // dismissed, so they are in place when those layers go.
    addSingleSlideViews();
    if (_singleSlideView)
        _singleSlideView->setPlayMode(true);
    RefPtr<UIViewController> fixed = _fixedOrientationController;
    RefPtr<PresentersModeView> presenter = _presentersModeViewController;
    // Runs once the layers are down, or directly when there was no fixed controller. It captures
    // references to this controller and the presenter, as the method may have returned by then.
    auto finish = [protect, presenter] {
        // A presenter re-created turned gives the editor back as it was.
        const int64_t returning = protect->_returningOrientation;
        if (returning >= 1 && returning <= 4)
            TurnScreenTo(returning);
        protect->_fixedOrientationController = nullptr;
        if (presenter)
            presenter->setPresentersModeProtocol(nullptr);
        protect->_presentersModeViewController = nullptr;
        protect->addThumbnails();
        // The last steps wait for the cache to report that it has stopped, so slide selection,
        // leaving play mode and the new layout do not run alongside caching.
        SingleSlideViewManager::sharedInstance().stopCachingCallbackWhenComplete([protect] {
            protect->slideSelected();
            protect->exitPlayMode();
            protect->relayoutWhenReturningFromPresentersMode();
        });
    };
    if (!fixed) {
        finish();
        return;
    }
    UIViewController* presenting = fixed->presentingViewController();
    RefPtr<UIViewController> p = presenting ? presenting : static_cast<UIViewController*>(this);
    // Same two steps as when a presenter is replaced: the presenter comes off the fixed
    // controller, then the fixed controller off its host, and only then does finish run.
    fixed->dismissViewControllerAnimated(false, [p, finish] { p->dismissViewControllerAnimated(false, finish); });
}

void PresentationViewController::relayoutWhenReturningFromPresentersMode()
{
    // A host that asked only for the show closes the screen.
    if (presentationEditorPlayRequested)
        return;
    const UIInterfaceOrientation now = UIScreen::mainScreen().orientation();
    // Runs both halves of a rotation to the current orientation with a duration of 0, so the
    // layout catches up at once with any turn made while the presenter covered it.
    willAnimateRotationToInterfaceOrientation(now, 0);
    handleDidRotateFromInterfaceOrientation(now);
}

void PresentationViewController::releasePresentersModeCache()
{
    // A presenter still up asks this screen nothing more: a caching request
    // it had scheduled would hand the cache a closed screen.
    if (_presentersModeViewController && _presentersModeViewController->presentersModeProtocol() == this)
        _presentersModeViewController->setPresentersModeProtocol(nullptr);
    SingleSlideViewManager& cache = SingleSlideViewManager::sharedInstance();
    // The cache and the image store are shared, so each is let go only if it still points at this
    // controller. A registration made by another controller stays untouched.
    if (cache.presentersDelegate() == static_cast<PresentersModeProtocol*>(this))
        cache.stopCachingCallbackWhenComplete(nullptr);
    if (SlideImageManager::sharedInstance().imageSource() == static_cast<PresentersModeProtocol*>(this))
        SlideImageManager::sharedInstance().setImageSource(nullptr);
}

// ---- Services for the presenter view ----

void PresentationViewController::presentOnExternalScreenSlideAtIndex(int32_t index)
{
    if (!_externalWindow)
        return;
    // The view is held by reference, so it survives the removal of the display's present subviews
    // below.
    Ref<SingleSlideView> view
        = SingleSlideViewManager::sharedInstance().singleSlideViewForExternalDisplaySlideAtIndex(index, false);
    Slide* slide = SlideAt(presentationDocument(), index);
    // The view counts as cached only if it carries the wanted slide. With an index outside the
    // deck there is no slide to compare, and the view goes up as the cache returned it.
    if (slide && view->GetSlide() != slide) {
        // Nothing cached for it yet: the slide drawn for the display now.
        setPageInExternalScreen(slide);
        if (!_externalSingleSlideView)
            return;
        // Takes over the view that setPageInExternalScreen leaves in the member.
        view = *_externalSingleSlideView;
    }
    view->setTag(kExternalSlideViewTag);
    replaceExternalScreenSubviewsWith(view);
    _externalSingleSlideView = view.get();
}
void PresentationViewController::updateNotesForSlideAtIndex(int32_t index, UIRichTextView& notesView)
{
    Slide* slide = SlideAt(presentationDocument(), index);
    if (!slide)
        return;
    // Becomes null if the view has no document or one of another type. That null is passed on as
    // the slide's notes, and the strip's marker goes off.
    auto* document = dynamic_cast<EmbeddedDocument*>(notesView.GetDocument());
    PresentationHelper::SetNotesDocument(*slide, document);
    // The strip's marker follows what the notes hold: notes cleared here
    // take it away.
    if (SlideObject* entry = _scrollingSlideList ? _scrollingSlideList->slideObjectAtIndex(index) : nullptr) {
        entry->setSlideNotesPresent(document && !document->IsEmpty());
        _scrollingSlideList->setNeedsDisplay();
    }
}

void PresentationViewController::updatePresenterNotesInView(UIRichTextView& view, int32_t index)
{
    Slide* slide = SlideAt(presentationDocument(), index);
    EmbeddedDocument* notes = slide ? PresentationHelper::GetNotesDocument(*slide) : nullptr;
    // A slide without notes shows an empty notes document, which typing
    // in the presenter view fills.
    view.SetDocument(notes ? static_cast<DocumentBase*>(notes) : PresentationHelper::CreateNotesDocument(u"").get());
}

bool PresentationViewController::notesPresentInSlideAtIndex(int32_t index) const
{
    Slide* slide = SlideAt(presentationDocument(), index);
    EmbeddedDocument* notes = slide ? PresentationHelper::GetNotesDocument(*slide) : nullptr;
    // An empty notes document counts as no notes, the same test that sets the strip's marker.
    return notes && !notes->IsEmpty();
}

void PresentationViewController::startSlideViewCachingNotifyingWith(
    UIProgressView* progress, GraphicsRect area, std::function<void()> callback)
{
    SingleSlideViewManager& cache = SingleSlideViewManager::sharedInstance();
    screenEventRefresh();
    // This controller is handed over as the delegate, the identity releasePresentersModeCache
    // later checks before it stops the caching.
    cache.startCachingFromPresentationDocument(presentationDocument(), area, progress, std::move(callback), this);
}

void PresentationViewController::stopSlideViewCachingCallbackWhenComplete(std::function<void()> callback)
{
    SingleSlideViewManager::sharedInstance().stopCachingCallbackWhenComplete(std::move(callback));
}

void PresentationViewController::executeTransitionsOnSingleSlideView(
    SingleSlideView& view, PresentersModeSlidePositioning from, int32_t to, ViewTransitionDelegate* delegate)
{
    Ref<PresentationViewController> protect(*this);
    // The view is passed by reference and may be taken out of its parent on the way, so it is held
    // for the whole call.
    Ref<SingleSlideView> hold(view);
    // Comes before the checks, so whatever was running on the view has ended even when no new
    // transition starts.
    stopAnimationsAndTransitionsOnSlide(view);
    PresentationDocument* deck = presentationDocument();
    Slide* toSlide = SlideAt(deck, to);
    Slide* fromSlide = SlideAt(deck, from.slideIndex);
    // No run to report: a delegate hears only runs that end.
    if (!toSlide || !fromSlide || !externalDisplayCurrentlyPresent())
        return;
    SingleSlideViewManager& cache = SingleSlideViewManager::sharedInstance();
    RefPtr<UIImage> fromImage, toImage;
    {
        // The pictures are taken and the views they came from let go here.
        Ref<SingleSlideView> fromView = cache.singleSlideViewForExternalDisplaySlideAtIndex(from.slideIndex, false);
        fromImage = fromView->slideImage();
        Ref<SingleSlideView> toView = cache.singleSlideViewForExternalDisplaySlideAtIndex(to, true);
        toImage = toView->slideImage();
    }
    if (_scrollingSlideList)
        _scrollingSlideList->setSelectedSlideIndex(to);
    // A view already in a window hierarchy stays where it is; only a loose one replaces what the
    // external display shows.
    if (!view.superview())
        replaceExternalScreenSubviewsWith(view);
    view.setTag(kExternalSlideViewTag);
    // The view receives the target slide, play mode and its layout before the transition starts,
    // because the run ends on this view.
    view.setPage(toSlide);
    view.setPlayMode(true);
    view.layoutFramesIfNeeded();
    _externalSingleSlideView = &view;
    // Comes after the target's picture was taken from the cached view. The picture lives on in
    // toImage, so dropping the cached entry does not affect the run.
    cache.invalidateSingleSlideViewForExternalDisplayAtIndex(to);
    refreshAnimationSchedulerForSlideView(view, to, false);
    transitionPlayer().runTransitionFromImage(
        std::move(fromImage), fromSlide, std::move(toImage), *toSlide, view, true, delegate);
}

} // namespace kelmo
