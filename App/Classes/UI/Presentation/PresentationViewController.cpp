/*
 * Runs the editor screen of a slide deck: a strip of thumbnails, one large slide view, and the
 * buttons and menus around them. loadView builds the empty frame, loadSheet opens the deck, and
 * doLoadSheet fills the strip and slide view and then sets _loaded, which the selection handlers
 * test before they act. Strip notices change the slide on show, and edits on that slide refresh
 * its thumbnail. Text being typed is applied to its shape before another slide is shown.
 * doCancelDocument takes this down again, letting go of the slide view before the deck is
 * unloaded.
 */
#include "App/Classes/UI/Presentation/PresentationViewController.h"

#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/Presentation/BackgroundImageOrColorViewController.h"
#include "App/Classes/Slides/SlideNotesView.h"
#include "App/Classes/UI/Presentation/SlideRuler.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationHyperlink.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kelmo {

PresentationViewController::PresentationViewController(Setup setup) : m_setup(std::move(setup))
{
    _hardwareKeyboard = true;
    _navBarAndScrollBarShouldBeVisible = true;
    _lastNewDorvelObjectPageIndexChosen = 1;
    // The observers are in place before any view exists, so a handler such as slideSelected has to
    // test _loaded and the strip before using them.
    observeStrip();
    observePlay();
}

// The slide view, strip, menus and panels can be held elsewhere and outlive the screen. Their
// delegates and callbacks are plain pointers back to it, so each link is cut before the member is
// let go.
PresentationViewController::~PresentationViewController()
{
    NotificationCenter::Default().RemoveObserver(this);
    // A style panel held past the screen (its popover) answers nobody.
    if (m_formatPanel)
        m_formatPanel->setViewDelegate(nullptr);
    releaseGestureRecognizers();
    if (m_transitions)
        m_transitions->stopTransitions();
    if (_externalWindow)
        _externalWindow->setHidden(true);
    if (_scrollingSlideList) {
        _scrollingSlideList->menuShown = nullptr;
        _scrollingSlideList->menuHidden = nullptr;
    }
    closeStripMenu();
    if (m_newSlideChooser)
        m_newSlideChooser->forgetDelegate();
    if (m_toolsMenu)
        m_toolsMenu->setViewDelegate(nullptr);
    UIApplication::runLoop().CancelPerforms(*this, nullptr);
    _toolBarView = nullptr;
    _infoButtonItem = _spannerButtonItem = _insertPictureButtonItem = _spacerButtonItem = _playButtonItem
        = _showKeyboardButtonItem = nullptr;
    if (_scrollingSlideList)
        _scrollingSlideList->removeFromSuperview();
    _scrollingSlideList = nullptr;
    if (_singleSlideView) {
        _singleSlideView->setViewDelegate(nullptr);
        _singleSlideView->setDocumentDelegate(nullptr);
        _singleSlideView->removeFromSuperview();
    }
    _singleSlideView = nullptr;
    if (_scrollView)
        _scrollView->setDelegate(nullptr);
    _scrollView = nullptr;
    restoreLayoutPolicy();
}

// LayoutPolicy is a shared instance, so what doLoadSheet changes in it reaches beyond this screen.
// Both closeSheet and the destructor come here, which covers a screen that goes away without a
// close. A second call just sets the same defaults again.
void PresentationViewController::restoreLayoutPolicy()
{
    LayoutPolicy::sharedInstance().setDefaultValueShouldBulletOnEmptyShapeBeSemiTransparent();
    LayoutPolicy::sharedInstance().setDefaultValueMergeSpaceBeforeAndAfter();
}

// The handlers capture this screen as a plain pointer, so the registrations must not outlive it.
// doCancelDocument removes them as well as the destructor, and from then on the screen no longer
// follows the strip.
void PresentationViewController::observeStrip()
{
    NotificationCenter& centre = NotificationCenter::Default();
    centre.AddObserver(this, String::Create(kScrollingSlideListSlideSelected).get(), nullptr,
        [this](const Notification&) { slideSelected(); });
    centre.AddObserver(this, String::Create(kScrollingSlideListSlideAdded).get(), nullptr,
        [this](const Notification&) { slideAdded(); });
    centre.AddObserver(this, String::Create(kScrollingSlideListSlideDeleted).get(), nullptr,
        [this](const Notification&) { slideDeleted(); });
    centre.AddObserver(this, String::Create(kScrollingSlideListSlidesOrderChanged).get(), nullptr,
        [this](const Notification&) { slideOrderChanged(); });
    centre.AddObserver(this, String::Create(kScrollingSlideListSlideDuplicated).get(), nullptr,
        [this](const Notification&) { slideDuplicated(); });
    centre.AddObserver(this, String::Create(kScrollingSlideListSlideHidden).get(), nullptr,
        [this](const Notification&) { slideHidden(); });
    centre.AddObserver(this, String::Create(kScrollingSlideListSlideUnhidden).get(), nullptr,
        [this](const Notification&) { slideUnhidden(); });
    centre.AddObserver(this, &UIScreenOrientationDidChangeNotification(), nullptr,
        [this](const Notification&) { screenOrientationChanged(); });
}

// Null when there is no sheet, no workbook, or a workbook that holds no presentation. Callers use
// it both to reach the deck and to test that there is one.
PresentationDocument* PresentationViewController::presentationDocument() const
{
    return sheet && sheet->workbook ? sheet->workbook->GetPresentation() : nullptr;
}

// Also true before the first load, since a sheet that is not loaded counts the same as one already
// unloaded.
bool PresentationViewController::isShuttingDown() const
{
    return !sheet || !sheet->isLoaded();
}

bool PresentationViewController::isPad() const
{
    return UIScreen::mainScreen().idiom() == UIUserInterfaceIdiom::kPad;
}

bool PresentationViewController::isLandscape() const
{
    return UIScreen::mainScreen().isLandscape();
}

// ---- Lifecycle ----

void PresentationViewController::loadView()
{
    prepareToSetupCloseAndSaveButtons();
    initializeAvailableScreenWidthMembers();
    GraphicsRect frame = appRect();
    if (!isPad())
        frame.height = UIScreen::mainScreen().bounds().height;
    Ref<UIView> root = UIView::Create(frame);
    root->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    root->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    root->setAutoresizesSubviews(true);
    root->setTag(kRootViewTag);
    setView(root.get());

    const GraphicsRect app = appRect();
    _scrollView = UIScrollView::Create({ 0, app.y, mainScreenRect().width, frame.height });
    _scrollView->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    _scrollView->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    _scrollView->setContentSize({ app.width, frame.height });
    _scrollView->setDelegate(this);
    _scrollView->setTag(kScrollViewTag);
    root->addSubview(*_scrollView);

    // A read-only strip is vertical and locked that way. An editable one starts vertical in
    // landscape only, and is left unlocked so that its direction can change later.
    if (readOnly) {
        _scrollingSlideList = ScrollingSlideList::initWithFrame({}, true);
        _scrollingSlideList->setVertical(true);
        _scrollingSlideList->setLockedOrientation(true);
    } else {
        _scrollingSlideList = ScrollingSlideList::initWithFrame({}, false);
        _scrollingSlideList->setVertical(isLandscape());
        _scrollingSlideList->setLockedOrientation(false);
    }
    root->addSubview(*_scrollingSlideList);
    // The strip's menu drawn in the window, beside the selected thumbnail.
    PresentationViewController* self = this;
    // The screen owns the strip, so a counted reference captured here would keep both alive for
    // ever. The plain pointer is sound because the destructor empties both callbacks.
    _scrollingSlideList->menuShown = [self](GraphicsRect slide) {
        ScrollingSlideList* strip = self->_scrollingSlideList.get();
        UIWindow* window = strip ? strip->window() : nullptr;
        self->closeStripMenu();
        if (!window)
            return;
        // A null target view means window coordinates, which the popup needs because it opens in
        // the window. A thumbnail at x 10 that is 120 wide puts the menu at x 134, level with the
        // thumbnail's top.
        const GraphicsRect r = strip->convertRectToView(slide, nullptr);
        self->m_stripMenu = SlideStripMenuPopup::Open(*window, { r.x + r.width + 4, r.y });
    };
    _scrollingSlideList->menuHidden = [self]() { self->closeStripMenu(); };

    iPhoneBottomToolbar();
    topToolbarWithPlayButton();
    createZoomLabel();
    saveInitialTitle();
    configureNavigationButtons(true);
    if (isPad())
        setupRightNavigationBarToolbar();

    // Added after the scroll view and the strip, so it lies over both when it is shown.
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame(root->frame());
    busy->setTag(kActivityScreenViewTag);
    busy->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    busy->setHidden(true);
    root->addSubview(*busy);

    _offWhiteBackgroundColor = { 231.0 / 255, 231.0 / 255, 231.0 / 255, 1 };
    _thumbnailsEnabled = true;
    registerForKeyboardNotifications();
}

void PresentationViewController::viewDidLoad()
{
    AbstractOfficeDocumentViewController::viewDidLoad();
    // Set here and cleared by the first viewDidAppear, so a play request is carried out once and
    // not each time the screen comes back into view.
    _firstLaunch = true;
    if (UINavigationController* navigation = navigationController())
        navigation->setToolbarHidden(true);
    // A second screen already there gets its window now.
    if (!_externalWindow && externalDisplayCurrentlyPresent())
        initializeExternalWindowForScreensCurrentlyPresent();
}

void PresentationViewController::viewWillAppear(bool animated)
{
    AbstractOfficeDocumentViewController::viewWillAppear(animated);
    if (presentationEditorPlayRequested && _firstLaunch)
        showActivityScreen(true);
}

void PresentationViewController::viewDidAppear(bool animated)
{
    // The deck is loaded here, and the show starts only if that load left _loaded set. The flag is
    // lowered before the load, so one that fails or waits for a password is not started again by a
    // later appearance.
    if (presentationEditorPlayRequested && _firstLaunch) {
        _firstLaunch = false;
        performInitializationForKelmoApi();
        // The host's play request: straight into the show, playing (2)
        // locally or with a second screen, else practising (1), which
        // plays on the device until the presenter view is built.
        if (_loaded && presentationDocument())
            setPlayState(presentationEditorPreferLocalPlay || externalDisplayCurrentlyPresent() ? 2 : 1);
    }
    _firstLaunch = false;
    AbstractOfficeDocumentViewController::viewDidAppear(animated);
}

// The thumbnails come second because they need the strip's entries and the slide view, which
// doLoadSheet makes. When the load has not produced them, the second call returns at once.
void PresentationViewController::performInitializationForKelmoApi()
{
    AbstractOfficeDocumentViewController::loadSheet();
    prepareThumbnailsSynchronously();
}

// A sheet already loaded skips both ways of opening and goes straight to finishLoad as a success.
// Otherwise the host's opener is used if there is one, and the sheet's own load if not. m_failure
// is cleared first, so a reason left by an earlier try is not shown for this one.
void PresentationViewController::loadSheet(bool now)
{
    if (!sheet)
        return;
    bool passwordRequired = false;
    bool asynchronous = false;
    bool loaded = sheet->isLoaded();
    m_failure.clear();
    if (!loaded && m_setup.open) {
        DocumentOpenResult opened = m_setup.open(sheet->password.get());
        // A document that opens but holds no presentation is not given to the sheet. It takes the
        // failure branch below, with its own reason.
        if (opened.document && opened.document->GetPresentation()) {
            sheet->workbook = opened.document;
        } else {
            // Only a password that is missing or wrong can be asked for;
            // an encryption that cannot be read fails the load.
            passwordRequired = opened.outcome == DocumentOutcome::PasswordRequired
                || opened.outcome == DocumentOutcome::WrongPassword;
            m_failure = opened.document ? "not a presentation" : opened.reason;
        }
        loaded = sheet->isLoaded();
    } else if (!loaded) {
        loaded = sheet->load(now, &asynchronous, &passwordRequired);
        // The sheet can load a file that is no presentation. It is unloaded again, and
        // passwordRequired is cleared so that finishLoad reports a failure instead of asking for a
        // password.
        if (loaded && !presentationDocument()) {
            sheet->unLoad();
            loaded = false;
            passwordRequired = false;
            m_failure = "not a presentation";
        } else if (!loaded) {
            m_failure = sheet->lastFailure();
        }
    }
    finishLoad(loaded, asynchronous, passwordRequired, u"An error occurred while opening the document.");
}

void PresentationViewController::doLoadSheet()
{
    // Needs the views from loadView, and runs once for a loaded deck: a second run would add the
    // slides to the strip again. doCancelDocument clears _loaded, which opens the way for another
    // load.
    if (!viewIfLoaded() || _loaded)
        return;
    // Both settings go in before the slide view is made, so the first slide is already laid out
    // with them.
    LayoutPolicy::sharedInstance().setShouldBulletOnEmptyShapeBeSemiTransparent(true);
    LayoutPolicy::sharedInstance().setShouldMergeSpaceBeforeAndAfter(false);
    addSingleSlideViews();
    PresentationDocument* deck = presentationDocument();
    if (!deck)
        return;
    _scrollView->setMaximumZoomScale(kMaximumZoom);
    _scrollView->setMinimumZoomScale(kMinimumZoom);
    _scrollView->setZoomScale(1);
    _scrollView->setBouncesZoom(false);
    showScrollingSlideList(false, false);
    showScrollingSlideList(true, true);
    // The slide takes the room the strip leaves it.
    positionSlideViewCentrally(false);
    // Entries are added in deck order, because the rest of the code uses a strip index directly as
    // the deck index in FindSlideByIndex.
    for (const Ref<Slide>& slide : deck->GetSlides())
        addSlide(*slide);
    // Has to follow the adding of the entries. Index 0 matches the slide that addSingleSlideViews
    // has already put on show.
    _scrollingSlideList->setSelectedSlideIndex(0);
    updateStripDeletability();
    Ref<PresentationViewController> protect(*this);
    // The first thumbnail is taken from the slide view on screen, not from a scratch view. The
    // views are tested again when the call runs, since they may be gone after the delay.
    UIApplication::runLoop().PerformAfterDelay(*this, "firstThumbnail", kFirstThumbnailDelay, [](Object& target) {
        auto& editor = static_cast<PresentationViewController&>(target);
        if (editor._scrollingSlideList && editor._singleSlideView && editor._thumbnailsEnabled)
            editor._scrollingSlideList->updateThumbnailAtIndex(0, editor._singleSlideView.get());
    });
    // Set only after the strip is filled. Until then slideSelected returns at once, so a notice
    // sent while slides are being added cannot change the slide on show.
    _loaded = true;
    if (_playButtonItem && deck->GetSlideCount() > 0) {
        PresentationViewController* self = this;
        _playButtonItem->action = [self](UIBarButtonItem& item) { self->playPressed(&item); };
        _playButtonItem->setEnabled(true);
    }
    takeKeys();
    // Cleared before playing, so loading again on this screen does not start the show a second
    // time.
    if (m_setup.playOnLoad) {
        m_setup.playOnLoad = false;
        playWithoutAsking();
    }
}

void PresentationViewController::addSingleSlideViews()
{
    PresentationDocument* deck = presentationDocument();
    if (!deck)
        return;
    const double w = slideWidth(), h = slideHeight();
    const GraphicsRect area { 0, 0, mainScreenRect().width, appRect().height };
    // Centres the slide: a slide 800 wide in an area 1000 wide starts at x 100. A slide larger
    // than the area gets a negative origin and hangs over equally on both sides.
    const GraphicsRect frame { area.x + (area.width - w) / 2, area.y + (area.height - h) / 2, w, h };
    // Height over width, so a 4:3 page gives 0.75. The same value is used when the width is zero
    // or less, which keeps the division from failing.
    _scrollingSlideList->setRatio(deck->GetSlideWidth() > 0 ? deck->GetSlideHeight() / deck->GetSlideWidth() : 0.75);
    _singleSlideView = readOnly ? SingleSlideView::initBasicWithFrame(frame, deck->GetSlideWidth())
                                : SingleSlideView::initWithFrame(frame, deck->GetSlideWidth());
    if (!_singleSlideView)
        return;
    _singleSlideView->setViewDelegate(this);
    _singleSlideView->setDocumentDelegate(this);
    // Kept transparent while the toolbar, layout and position are settled and the first page is
    // set, so none of those steps is seen.
    _singleSlideView->setAlpha(0);
    _scrollView->addSubview(*_singleSlideView);
    repositionToolbar();
    layoutSubviews();
    positionSlideViewCentrally(false);
    _singleSlideView->setPage(deck->FindSlideByIndex(0));
    // fadeInDidFinish starts the thumbnail chain when a fade ends. A play request goes without the
    // fade, and performInitializationForKelmoApi makes its thumbnails in one go instead.
    if (!presentationEditorPlayRequested)
        fadeIn(*_singleSlideView);
    else
        _singleSlideView->setAlpha(1);
}

void PresentationViewController::removeSingleSlideViews()
{
    if (_singleSlideView) {
        _singleSlideView->setViewDelegate(nullptr);
        _singleSlideView->removeFromSuperview();
    }
    _singleSlideView = nullptr;
}

// Makes the missing thumbnails in a single loop, where updateNextThumbnail makes one and returns
// to the run loop. Entries that have a picture are passed over. Each of the others is drawn by a
// scratch view the size of the slide view, so the slide being edited and its selection stay
// untouched.
void PresentationViewController::prepareThumbnailsSynchronously()
{
    PresentationDocument* deck = presentationDocument();
    if (!deck || !_scrollingSlideList || !_singleSlideView)
        return;
    const GraphicsRect frame { 0, 0, _singleSlideView->frame().width, _singleSlideView->frame().height };
    for (size_t i = 0; i < _scrollingSlideList->count(); ++i) {
        SlideObject* entry = _scrollingSlideList->slideObjectAtIndex(int64_t(i));
        if (!entry || entry->thumbnailIgnoringNotesMarker())
            continue;
        RefPtr<SingleSlideView> scratch = SingleSlideView::initBasicWithFrame(frame, deck->GetSlideWidth());
        if (!scratch)
            return;
        scratch->setPage(deck->FindSlideByIndex(int64_t(i)));
        _scrollingSlideList->updateThumbnailAtIndex(int64_t(i), scratch.get(), false);
    }
}

// ---- The strip and the slide ----

void PresentationViewController::addSlide(Slide& slide)
{
    if (RefPtr<SlideObject> entry = SlideObject::slideObjectFromSlide(&slide, readOnly))
        _scrollingSlideList->addSlide(*entry);
}

// Moves the slide view alone: callers set the strip's selection and store the notes themselves. An
// index with no slide in the deck leaves the current slide on show.
void PresentationViewController::selectSlideAtIndex(int64_t index)
{
    PresentationDocument* deck = presentationDocument();
    Slide* slide = deck ? deck->FindSlideByIndex(index) : nullptr;
    if (!slide || !_singleSlideView)
        return;
    // Text typed on the slide shown goes into its shape first.
    _singleSlideView->applyUnsavedChanges();
    _singleSlideView->setPage(slide);
}

void PresentationViewController::slideSelected()
{
    // By now the strip has its new selection, so only the slide view, the notes and the buttons
    // have to catch up.
    if (!_loaded || !_scrollingSlideList || isShuttingDown())
        return;
    // The notes typed for the slide shown go into it before the next shows.
    if (_editingPresenterNotes)
        storeShownSlideNotes();
    selectSlideAtIndex(_scrollingSlideList->selectedSlideIndex());
    if (_editingPresenterNotes)
        displaySlideNotesForCurrentlySelectedSlide();
    enableButtons();
}

void PresentationViewController::selectAdjacentSlide(int step)
{
    if (!_loaded || !_scrollingSlideList || _scrollingSlideList->count() == 0)
        return;
    const int64_t now = _scrollingSlideList->selectedSlideIndex();
    const int64_t last = int64_t(_scrollingSlideList->count()) - 1;
    // With five slides, last is 4: stepping on from 4 gives 5, clamped back to 4, and the next
    // test returns without redrawing. A selection outside the list, such as -1, goes to slide 0
    // whatever the step.
    const int64_t next = std::clamp<int64_t>(now < 0 || now > last ? 0 : now + step, 0, last);
    if (next == now)
        return;
    if (_editingPresenterNotes)
        storeShownSlideNotes();
    _scrollingSlideList->setSelectedSlideIndex(next);
    _scrollingSlideList->setNeedsDisplay();
    selectSlideAtIndex(next);
    if (_editingPresenterNotes)
        displaySlideNotesForCurrentlySelectedSlide();
    enableButtons();
}

void PresentationViewController::contentChangedInSingleSlideView(SingleSlideView& view)
{
    // An inserted object comes selected: the Format button follows.
    enableButtons();
    if (!_scrollingSlideList)
        return;
    // The picture goes to the strip's selected entry, so that entry must be the slide on show.
    // Code that changes one has to change the other too.
    _scrollingSlideList->updateSelectedThumbnailImageFromView(&view);
    notifyDocumentChanged(0);
}

void PresentationViewController::frameSelectionChanged()
{
    enableButtons();
    // The panel was opened for the object selected before, so it does not stay up over a different
    // selection.
    closeFormatPanel();
    popSemiModalViewController();
    takeKeys();
}

void PresentationViewController::takeKeys()
{
    // With nothing typed into, the strip takes the keys, so Control+S, W
    // and the page keys reach the screen along the responder chain.
    if (_scrollingSlideList && _scrollingSlideList->window() && !UIApplication::firstResponder())
        _scrollingSlideList->becomeFirstResponder();
}

void PresentationViewController::enableButtons()
{
    if (!_infoButtonItem)
        return;
    bool enable = false;
    // Formatting needs exactly one selected object. Nothing selected, two shapes, or a single
    // chart or diagram all leave the button off, while a single object of another kind turns it
    // on.
    if (_singleSlideView && _singleSlideView->selectedObjects().size() == 1) {
        BaseOfficeDocumentFrameView* frame = _singleSlideView->selectedObjects().front().get();
        KelmoObjectBase* object = frame ? frame->GetDorvelObjectBase() : nullptr;
        enable = object && !dynamic_cast<KelmoDiagram*>(object) && !dynamic_cast<KelmoChartBase*>(object);
    }
    // Kept apart from the button's own state, which also needs an action: an object can be fit for
    // formatting while the button has nothing to run yet.
    m_formatObjectWanted = enable;
    _infoButtonItem->setEnabled(enable && _infoButtonItem->action);
}

// A delay of zero still goes through the run loop, so touches and redraws get their turn between
// two thumbnails.
void PresentationViewController::scheduleNextThumbnail()
{
    UIApplication::runLoop().PerformAfterDelay(*this, "updateNextThumbnail", 0,
        [](Object& target) { static_cast<PresentationViewController&>(target).updateNextThumbnail(); });
}

// Draws the first entry that has no picture and then queues itself again. The chain stops when no
// entry lacks one, when removeThumbnails lowers the flag, or when the deck or its views are gone.
// addThumbnails starts it anew.
void PresentationViewController::updateNextThumbnail()
{
    PresentationDocument* deck = presentationDocument();
    if (!_thumbnailsEnabled || !deck || !_singleSlideView || !_scrollingSlideList)
        return;
    // The slide's size on screen at zoom 1: the thumbnail shows it as the
    // editor does.
    const double w = slideWidthForScale(1), h = slideHeightForScale(1);
    int64_t index = -1;
    for (size_t i = 0; i < _scrollingSlideList->count(); ++i)
        if (!_scrollingSlideList->slideObjectAtIndex(int64_t(i))->thumbnailIgnoringNotesMarker()) {
            index = int64_t(i);
            break;
        }
    if (index < 0)
        return;
    {
        // The block ends the scratch view's life before the next round is queued, so a long deck
        // does not gather one view for each slide.
        RefPtr<SingleSlideView> scratch = SingleSlideView::initBasicWithFrame({ 0, 0, w, h }, deck->GetSlideWidth());
        if (!scratch)
            return;
        scratch->setPage(deck->FindSlideByIndex(index));
        // A thumbnail on show is drawn at once; one out of sight waits for
        // the strip's next redraw.
        const int64_t first = _scrollingSlideList->indexOfFirstVisibleSlide();
        // If the first visible entry is 3 and kVisibleEntries were 5, entries 3 to 7 would be
        // drawn at once and entry 8 would not. With no entry visible, kNotFound makes this false.
        const bool visible = first != ScrollingSlideList::kNotFound && index >= first
            && index < first + ScrollingSlideList::kVisibleEntries;
        _scrollingSlideList->updateThumbnailAtIndex(index, scratch.get(), visible);
    }
    // Goes on only if this entry now has a picture. Without the test, an entry that cannot be
    // drawn would be found first again on each round, and the chain would never end.
    if (_scrollingSlideList->slideObjectAtIndex(index)->thumbnailIgnoringNotesMarker())
        scheduleNextThumbnail();
}

void PresentationViewController::addThumbnails()
{
    _thumbnailsEnabled = true;
    scheduleNextThumbnail();
}

void PresentationViewController::removeThumbnails()
{
    // Lowering the flag makes an updateNextThumbnail still in the queue return, which would
    // otherwise fill the entries again.
    _thumbnailsEnabled = false;
    if (!_scrollingSlideList)
        return;
    for (size_t i = 0; i < _scrollingSlideList->count(); ++i)
        _scrollingSlideList->updateThumbnailAtIndex(int64_t(i), nullptr, false);
}

void PresentationViewController::fadeInDidFinish()
{
    scheduleNextThumbnail();
}

// ---- Saving and closing ----

bool PresentationViewController::IsDirty()
{
    PresentationDocument* deck = presentationDocument();
    return deck && deck->IsDirty();
}

void PresentationViewController::markClean()
{
    if (PresentationDocument* deck = presentationDocument())
        deck->SetClean(false);
}

void PresentationViewController::saveDocument()
{
    if (!_loaded)
        return;
    doSaveWithPrompt();
}

// True only when the deck was written. False also covers a read-only or view-only screen, no deck
// and a save already running, so it does not by itself mean an error. Notes and typed text go into
// the deck first, so that they are part of what is written.
bool PresentationViewController::save()
{
    doneEditingPresenterNotes();
    hideKeyboard();
    if (readOnly || viewOnly || !presentationDocument())
        return false;
    // One save at a time: a second Control+S during a save does nothing.
    if (m_saving)
        return false;
    m_saving = true;
    if (_singleSlideView)
        _singleSlideView->applyUnsavedChanges();
    // A host save replaces the base class's save entirely. The deck is marked clean only after
    // either one succeeds, so IsDirty stays true following a failed write.
    const bool saved = m_setup.save ? m_setup.save() : AbstractOfficeDocumentViewController::save();
    // Lowered before saveFailed, so a new save started from its message is not turned away as a
    // second one.
    m_saving = false;
    if (saved)
        markClean();
    else if (m_setup.save)
        // The host's write failed: the deck stays dirty and the person is told.
        saveFailed();
    return saved;
}

void PresentationViewController::saveWithDelay()
{
    save();
    if (sheet && !sheet->service)
        showActivityScreen(false);
}

// With a host save the deck is written at once. Without one the call goes through saveDocument,
// which asks first and does nothing until the deck is loaded.
void PresentationViewController::editorSave()
{
    if (m_setup.save) {
        save();
        return;
    }
    saveDocument();
}

void PresentationViewController::hideKeyboard()
{
    if (m_slideNotesView && m_slideNotesView->isFirstResponder())
        m_slideNotesView->resignFirstResponder();
    if (_singleSlideView)
        _singleSlideView->applyUnsavedChanges();
}

void PresentationViewController::closeDocument()
{
    // Notes and text still being typed go into the deck before the base class runs, so IsDirty
    // takes them into account during the close.
    doneEditingPresenterNotes();
    if (_singleSlideView)
        _singleSlideView->applyUnsavedChanges();
    AbstractOfficeDocumentViewController::closeDocument();
}

void PresentationViewController::closeSheet()
{
    showActivityScreen(false);
    // doCancelDocument can take the screen down and drop the last reference to it. This one keeps
    // it alive for the two calls that follow.
    Ref<PresentationViewController> protect(*this);
    doCancelDocument();
    restoreLayoutPolicy();
    end(kEndedClosed);
}

// The order is what keeps this sound: delayed calls and menus stop first, then the notes and undo
// steps let go of the deck, then the slide view does, and the deck is unloaded after that.
void PresentationViewController::doCancelDocument()
{
    Ref<PresentationViewController> protect(*this);
    AbstractOfficeDocumentViewController::doCancelDocument();
    UIApplication::runLoop().CancelPerforms(*this, nullptr);
    releasePresentersModeCache();
    _thumbnailsEnabled = false;
    // A chooser answered later reaches no screen; the history goes with
    // the deck it undoes.
    closeNewSlideChooser();
    closeStripMenu();
    // The panel lets go of the notes of the deck going away.
    if (m_slideNotesView) {
        hideSlideNotesView();
        m_slideNotesView->SetDocument(MakeEmptyRichText().get());
    }
    _editingPresenterNotes = false;
    m_notesSlide = nullptr;
    m_undoSteps.clear();
    m_redoSteps.clear();
    if (_scrollingSlideList)
        _scrollingSlideList->endDrag();
    // The slide view lets go of the deck before the entry frees it.
    if (_singleSlideView) {
        _singleSlideView->applyUnsavedChanges();
        _singleSlideView->setPage(nullptr);
    }
    removeSingleSlideViews();
    // Lowered before the unload, so a strip notice that arrives meanwhile finds nothing loaded and
    // is dropped. The observers themselves go just after.
    _loaded = false;
    if (sheet && sheet->isLoaded())
        sheet->unLoad();
    NotificationCenter::Default().RemoveObserver(this);
    // Only the first close pops the screen and tells the browser.
    leaveScreenOnce(!isPad());
}

void PresentationViewController::serviceError(const std::string& error)
{
    m_failure = error;
    doCancelDocument();
}

// True means the answer was dealt with here. The base class has first refusal, and the tag picks
// the case after that. An alert nobody knows ends with false from answerLoadAlert.
bool PresentationViewController::handleAlertView(UIAlertView& alert, long buttonIndex)
{
    if (AbstractOfficeDocumentViewController::handleAlertView(alert, buttonIndex))
        return true;
    const long tag = alert.tag();
    if (tag == kSavePromptTag) {
        performRequestedSaveFromButtonIndex(buttonIndex);
        return true;
    }
    if (tag == kLastSlideKeptAlertTag)
        return true;
    if (tag == kPlayOrPractiseSheetTag) {
        const std::vector<std::string>& titles = alert.buttonTitles();
        const std::string play = Bundle::LocalizedString(u"Play Presentation", u"Quv_Localizable")->UTF8();
        const std::string practise = Bundle::LocalizedString(u"Practice Presentation", u"Quv_Localizable")->UTF8();
        // An index outside the titles, such as -1 for a sheet that was dismissed, starts nothing,
        // and neither does an answer that comes while a show is on. The choice is matched by its
        // localized title, so the order of the buttons does not matter.
        const bool answered = buttonIndex >= 0 && size_t(buttonIndex) < titles.size() && _playState == 0;
        if (answered && titles[size_t(buttonIndex)] == play)
            setPlayState(2);
        else if (answered && titles[size_t(buttonIndex)] == practise)
            setPlayState(1);
        return true;
    }
    // On the password prompt, any button but index 1 counts as giving up. The host hears the
    // matching status only after answerLoadAlert has done its part.
    const bool cancelled = tag == kPasswordPromptTag && buttonIndex != 1;
    if (!answerLoadAlert(alert, buttonIndex))
        return false;
    if (tag == kLoadFailedAlertTag)
        end(kEndedLoadFailed);
    else if (cancelled)
        end(kEndedPasswordCancelled);
    return true;
}

// True uses the key up, even where the action had nothing to do, as with Delete in the strip.
// While an alert is up, all the cases here are skipped and the key goes to the base class.
bool PresentationViewController::handleKeyCommand(const UIKeyCommand& command)
{
    if (!presentedAlert() && handlePlayKeyCommand(command))
        return true;
    // Shift is not tested, so the page keys also work with it held.
    if (!presentedAlert() && !command.control && !command.alt) {
        if (command.name == "Page_Down") {
            selectAdjacentSlide(1);
            return true;
        }
        if (command.name == "Page_Up") {
            selectAdjacentSlide(-1);
            return true;
        }
        // Delete in the strip deletes its selected slide, as its menu's
        // Delete does.
        if (command.name == "Delete" && _scrollingSlideList
            && UIApplication::firstResponder() == _scrollingSlideList.get())
            return _scrollingSlideList->performAction("delete:", nullptr) || true;
    }
    // The notes being typed take their own edit keys: the editor's Select
    // All, Copy, Cut and Paste would not reach them.
    if (!presentedAlert() && command.control && !command.alt && !command.shift && command.name.size() == 1
        && m_slideNotesView && UIApplication::firstResponder() == m_slideNotesView.get()) {
        static constexpr std::pair<char, const char*> kTextKeys[]
            = { { 'a', "selectAll:" }, { 'c', "copy:" }, { 'x', "cut:" }, { 'v', "paste:" } };
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold. Both 'A' and 'a' match the table's 'a'.
        const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(command.name[0])));
        for (const auto& [letter, action] : kTextKeys) {
            if (key == letter) {
                // The key is used up even if the notes cannot do the action, such as a copy with
                // nothing selected. Otherwise the editor's own copy would run on the slide.
                if (m_slideNotesView->canPerformAction(action, nullptr))
                    m_slideNotesView->performAction(action, nullptr);
                return true;
            }
        }
    }
    if (!presentedAlert() && command.control && !command.alt && !command.shift && _scrollingSlideList
        && (command.name == "d" || command.name == "D")) {
        // Duplicates only when the strip or nothing has the focus, so Control+D while typing does
        // not add a slide. The key is used up either way.
        UIResponder* focus = UIApplication::firstResponder();
        if (!focus || focus == _scrollingSlideList.get())
            _scrollingSlideList->performAction("duplicate:", nullptr);
        return true;
    }
    return AbstractOfficeDocumentViewController::handleKeyCommand(command);
}

void PresentationViewController::closeStripMenu()
{
    // A list closed by a click elsewhere is only let go of: closing it
    // again would hide a menu shown since.
    RefPtr<SlideStripMenuPopup> menu = std::move(m_stripMenu);
    // The member is already empty at this point, so a close that comes back through menuHidden
    // finds no menu to close twice.
    if (menu && menu->isOpen())
        menu->close();
}

void PresentationViewController::secondaryClick(GraphicsPoint windowPoint)
{
    if (!_loaded || readOnly || !_scrollingSlideList || !_scrollingSlideList->window() || presentedAlert())
        return;
    // A null source view means the point is in window coordinates. A point outside the strip's
    // bounds is handed on as a click on the slide, still in those coordinates.
    const GraphicsPoint at = _scrollingSlideList->convertPointFromView(windowPoint, nullptr);
    const GraphicsRect bounds = _scrollingSlideList->bounds();
    if (at.x < bounds.x || at.y < bounds.y || at.x > bounds.x + bounds.width || at.y > bounds.y + bounds.height) {
        secondaryClickOnSlide(windowPoint);
        return;
    }
    const int64_t index = _scrollingSlideList->slideIndexAtPoint(at);
    if (index == ScrollingSlideList::kNotFound)
        return;
    if (index != _scrollingSlideList->selectedSlideIndex())
        _scrollingSlideList->SelectSlideIndex(index);
    // Asked again because the strip may not have taken the selection. Its menu acts on the
    // selected slide, so opening it now would delete or duplicate a different slide from the one
    // clicked.
    if (index != _scrollingSlideList->selectedSlideIndex())
        return;
    // Menu commands are sent to the first responder, so the strip has to take the focus before its
    // menu opens.
    _scrollingSlideList->becomeFirstResponder();
    _scrollingSlideList->showMenu();
}

// Reports to the host once, and the first status wins: after kEndedLoadFailed, a later closeSheet
// adds nothing. The flag is raised before the call, so a host that closes the screen from inside
// it is not called again.
void PresentationViewController::end(int status)
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_setup.ended)
        m_setup.ended(status);
}

// ---- Links ----

bool PresentationViewController::isHyperlinkSupported(Object* link)
{
    if (auto* slideLink = DynamicCast<PresentationHyperlink>(link)) {
        switch (slideLink->GetType()) {
        case PresentationHyperlink::kTypeFirstSlide:
        case PresentationHyperlink::kTypeLastSlide:
        case PresentationHyperlink::kTypeNextSlide:
        case PresentationHyperlink::kTypePreviousSlide:
            // First, last, next and previous make sense only while a show is running. A link to a
            // particular slide works while editing too.
            return _singleSlideView && _singleSlideView->playMode();
        case PresentationHyperlink::kTypeSlide:
            return true;
        default:
            break;
        }
    }
    return AbstractOfficeDocumentViewController::isHyperlinkSupported(link);
}

void PresentationViewController::launchHyperlink(Object* link)
{
    if (auto* slideLink = DynamicCast<PresentationHyperlink>(link)) {
        const int32_t type = slideLink->GetType();
        // The range test relies on the first-slide type being the lowest of the four moves and the
        // previous-slide type the highest, with kTypeSlide outside them. Such moves are dropped
        // here and do not reach the base class.
        if (type >= PresentationHyperlink::kTypeFirstSlide && type <= PresentationHyperlink::kTypePreviousSlide)
            return;
        if (type == PresentationHyperlink::kTypeSlide) {
            PresentationDocument* deck = presentationDocument();
            const int index = deck ? slideLink->GetSlideIndex(*deck) : -1;
            // With no deck, or a link whose slide is not in the deck, neither the slide view nor
            // the strip moves.
            if (index < 0 || !deck->FindSlideByIndex(index))
                return;
            selectSlideAtIndex(index);
            // The strip follows, so the next edit's thumbnail and a Delete
            // from the strip reach the slide on show.
            if (_scrollingSlideList) {
                _scrollingSlideList->setSelectedSlideIndex(index);
                _scrollingSlideList->setNeedsDisplay();
            }
            return;
        }
    }
    AbstractOfficeDocumentViewController::launchHyperlink(link);
}

} // namespace kelmo
