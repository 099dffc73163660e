/*
 * Runs the presenter's screen from one shared state, whose status decides what shows and which
 * touches work. A step plays the slide's next animation or moves to another slide; a move freshens
 * the cache, turns the row outside full screen, may play a transition on the external display,
 * then stores the position and rebuilds the three panes. Layout passes of the root view start the
 * caching while loading and later set visibility and frames again. Delayed callbacks hold a
 * reference to the screen and test the state once more, because finalization drops it and so ends
 * the screen's work.
 */
#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/UI/Presenter/PresentersModeTimer.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"

#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "App/Classes/PageView/UIRichTextView.h"
#include "App/Classes/SingleSlideViewManager.h"
#include "App/Classes/SlideImageManager.h"
#include "App/Classes/UI/Presenter/PresentersModeSharedSlideViewCache.h"
#include "App/Classes/UI/Presenter/PresentersModeSlideListDelegate.h"
#include "App/Classes/UI/PresentersModeSlideList.h"
#include "Platform/UI/UICollectionView.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UIProgressView.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UISegmentedControl.h"
#include "Platform/UI/UIView.h"

#include <cmath>

namespace kelmo {

namespace {

// Not owned. Each screen copies the pointer in its constructor, so a change reaches only the
// screens made afterwards, and the cache has to outlive them.
PresentersModeSlideViewCache* s_defaultCache = nullptr;

// The texts the screen looks up through text(). A key that is not listed here yields an empty
// string there, and customInitializationWithState asserts the count, so a new key means changing
// the array size and that assert.
const char16_t* const kTextKeys[13] = { u"Countdown Timer", u"Total Elapsed Time", u"Start", u"Set", u"Pause", u"Reset",
    u"Done", u"Exit Alert", u"Do you want to stop presenting slides?", u"OK", u"Cancel", u"Loading", u"Close" };

// What the last threshold check found, for the whole process: a new
// screen goes on from the marks the last one left.
bool oldWarningThresholdCrossed = false;
bool oldExpiryThresholdCrossed = false;

// Rows of the three wheels: hours 0 to 23, minutes 0 to 59, and the seconds 0, 15, 30 and 45. The
// wheel limits, the clamping and the row views all read this table.
constexpr long kPickerRows[3] = { 24, 60, 4 };

GraphicsColor rgb(double r, double g, double b)
{
    return { r / 255, g / 255, b / 255, 1 };
}

// Indexes into m_colors. The order has to match the list in setBlueThemeColors, entry for entry.
enum ThemeColor : size_t {
    kOffWhiteBackground,
    kCountdownLabel,
    kCurrentSlideNumber,
    kSiblingSlideNumber,
    kLayoutTrayLabel,
    kLayoutTrayLabelHighlight,
    kHighlight,
    kEditNotesButton,
    kSegmentedControlNormal,
    kExitButton,
};

std::string utf8(const std::u16string& text)
{
    return String::Create(text)->UTF8();
}

// The presenter's own glyphs, drawn where the resources have no picture
// of that name: a pencil, a cross, a grid and the tray's tab.
RefPtr<UIImage> presenterImage(const std::string& name)
{
    if (RefPtr<UIImage> image = imageNamed(name))
        return image;
    const double side = name == "g_side-tray-tab" ? 44 : 28;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ side, side }, 2);
    if (!context)
        return nullptr;
    // For the glyphs that go through paintedImage, black is only a shape to be coloured over. The
    // exit cross is set without tinting and stays as drawn.
    context->SetStrokeColor({ 0, 0, 0, 1 });
    context->SetFillColor({ 0, 0, 0, 1 });
    context->SetLineWidth(3);
    if (name == "editPencil") {
        context->MoveTo(6, 22);
        context->LineTo(21, 7);
        context->StrokePath();
        context->MoveTo(4, 24);
        context->LineTo(5, 19);
        context->LineTo(9, 23);
        context->FillAndStrokePath();
    } else if (name == "i_close") {
        context->MoveTo(7, 7);
        context->LineTo(21, 21);
        context->MoveTo(21, 7);
        context->LineTo(7, 21);
        context->StrokePath();
    } else if (name == "i_grid") {
        for (double x : { 5.0, 16.0 })
            for (double y : { 5.0, 16.0 })
                context->FillRect({ x, y, 7, 7 });
    } else {
        // Any name not matched above ends here, the tray tab among them, so the caller still gets
        // a picture.
        context->SetFillColor({ 0.55, 0.55, 0.55, 1 });
        context->FillRect({ 0, 8, 14, 28 });
    }
    RefPtr<GraphicsImage> snapshot = context->CreateImageSnapshot();
    return snapshot ? RefPtr<UIImage>(UIImage::Create(snapshot.releaseNonNull())) : nullptr;
}

// Gives null when there is no picture to tint, which the callers pass straight on to setImage.
RefPtr<UIImage> paintedImage(const char* name, const GraphicsColor& colour)
{
    RefPtr<UIImage> image = presenterImage(name);
    if (!image)
        return nullptr;
    return imageWithOverlayColor(*image,
        *CGColor::Create(CGColorSpace::Model::DeviceRGB, { colour.red, colour.green, colour.blue, colour.alpha }));
}

// Null when there is no view, no scheduler or a scheduler of another kind; callers need just the
// one test.
ViewAnimationScheduler* schedulerOf(SingleSlideView* view)
{
    return view ? dynamic_cast<ViewAnimationScheduler*>(view->animationScheduler()) : nullptr;
}

// The root view tells its screen of each layout pass.
class PresentersModeRootView final : public UIView {
public:
    static Ref<PresentersModeRootView> Create(PresentersModeViewController& owner)
    {
        return adoptRef(new PresentersModeRootView(owner));
    }
    void layoutSubviews() override
    {
        if (m_owner)
            m_owner->viewWillLayoutSubviews();
    }
    // The view can outlive its screen while something else still holds it. The screen's destructor
    // calls this so that a later layout pass does not reach a freed owner.
    void forget() { m_owner = nullptr; }

private:
    explicit PresentersModeRootView(PresentersModeViewController& owner) : UIView(GraphicsRect {}), m_owner(&owner) { }
    // A plain pointer that keeps nothing alive; it is good only until forget is called.
    PresentersModeViewController* m_owner;
};

} // namespace

void PresentersModeViewController::setDefaultSlideViewCache(PresentersModeSlideViewCache* cache)
{
    s_defaultCache = cache;
}

// The two names are not used. The colours are set before the rest because
// customInitializationWithState already reads them for the titles of the close button.
Ref<PresentersModeViewController> PresentersModeViewController::initWithNibName(
    const char*, const char*, PresentersModeState& state)
{
    Ref<PresentersModeViewController> screen = adoptRef(new PresentersModeViewController(state));
    screen->setBlueThemeColors();
    screen->customInitializationWithState(state);
    return screen;
}

PresentersModeViewController::PresentersModeViewController(PresentersModeState& state)
    : m_state(&state),
      m_cache(s_defaultCache)
{
}

PresentersModeViewController::~PresentersModeViewController()
{
    // Returns at once if the exit path has already run it. Otherwise the widgets, observers and
    // clocks are let go here, before the protocol is cleared.
    finalization();
    setPresentersModeProtocol(nullptr);
    if (auto* root = dynamic_cast<PresentersModeRootView*>(viewIfLoaded()))
        root->forget();
    // Needed even though finalization cancels too: that call may have been made earlier, and
    // something may have been queued since.
    UIApplication::runLoop().CancelPerforms(*this);
}

// ---- Creation ----

void PresentersModeViewController::customInitializationWithState(PresentersModeState& state)
{
    for (const char16_t* key : kTextKeys)
        m_texts.emplace_back(key, Bundle::LocalizedString(key, u"Quv_Localizable")->Str());
    m_state = &state;
    // A state past loading comes from an earlier screen whose slides are already prepared. The
    // flag makes the first layout pass rebuild the panes and replay the animation steps instead of
    // starting the caching, and lets progressBarComplete answer true until then.
    if (state.presentersModeStatus() != kPresentersModeStatusLoading)
        m_slideContentDirtyDueToBootstrap = true;

    m_progressIndicator = UIProgressView::Create();
    m_progressIndicator->setProgress(0);
    m_progressMessage = UILabel::Create();
    m_progressMessage->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    m_transitionHint = UIView::Create();
    m_transitionHint->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });

    // The order of the segments is a contract: index 0 is the elapsed clock and 1 the countdown,
    // as timerTypeShownInUI and initializePresentationTimer read them.
    m_countdownSegmentedControl
        = UISegmentedControl::CreateWithTitles({ text(u"Total Elapsed Time"), text(u"Countdown Timer") });
    m_currentTimerLabel = UILabel::Create();

    m_exitButton = UIButton::Create({}, UIButtonType::kCustom);
    m_closeFullScreenModeButton = UIButton::Create({}, UIButtonType::kCustom);
    m_closeFullScreenModeButton->setTitle(text(u"Close"));
    m_closeFullScreenModeButton->setTitleColor(m_colors[kEditNotesButton]);
    m_closeFullScreenModeButton->setTitleColor(m_colors[kHighlight], kUIControlStateHighlighted);
    m_startPauseButton = UIButton::Create({}, UIButtonType::kSystem);
    m_setResetButton = UIButton::Create({}, UIButtonType::kSystem);
    m_scrollingSlideListTrayButton = UIButton::Create({}, UIButtonType::kCustom);
    m_layoutButton = UIButton::Create({}, UIButtonType::kCustom);
    m_notesEditButton = UIButton::Create({}, UIButtonType::kCustom);

    m_notesTextView = SlideNotesView::initWithFrame({});
    m_softEdgeNotesContainerView = UIView::Create();

    const std::string cancel = utf8(text(u"Cancel"));
    // The cancel title takes button index 0 and OK takes 1, the numbers alertView expects.
    m_exitAlertView = UIAlertView::alertWithTitle(utf8(text(u"Exit Alert")),
        utf8(text(u"Do you want to stop presenting slides?")), this, &cancel, { utf8(text(u"OK")) });

    // Two sets with the same slots, because a pane has both a live slide view and an image view
    // and each needs recognisers of its own.
    m_slideGestures = makeGesturesArray();
    m_imageGestures = makeGesturesArray();

    // The slots are previous, current, next, fly-in and layout tray background, in that order. The
    // first three have their slide views replaced by views from the cache in switchToNewSlideSet.
    for (size_t i = 0; i < 5; ++i) {
        m_slideNumberLabels[i] = UILabel::Create();
        m_imageViews[i] = UIImageView::Create();
        // A slide view needs a width to be made; it starts with no frame.
        m_slideViews[i] = SingleSlideView::initBasicWithFrame({ 0, 0, 1, 1 }, 10);
        if (m_slideViews[i])
            m_slideViews[i]->setFrame({});
    }

    m_imageManager = &SlideImageManager::sharedInstance();
    _mapSlideListItemToSlide.clear();
    _totalNumberOfSlides = 0;

    // These counts belong to kTextKeys and makeGesturesArray; the attach calls name their gesture
    // slots by number and rely on the full set.
    KELMO_BASIC_ASSERT(m_texts.size() == 13);
    KELMO_BASIC_ASSERT(m_progressIndicator && m_progressMessage && m_transitionHint);
    KELMO_BASIC_ASSERT(m_exitAlertView && m_imageManager && m_notesTextView);
    KELMO_BASIC_ASSERT(m_slideGestures.size() == 32 && m_imageGestures.size() == 32);

    // The width is measured with the start/pause button as a ruler, which leaves that button
    // titled with the last word tried. initializePresentationTimer comes after it and sets the
    // proper titles.
    initializeIdealControlButtonWidth();
    initializePresentationTimer();
    registerForPresentersModeTimerNotifications();
    registerForKeyboardNotifications();
    publishUserInterface();
}

// Compares the characters, not the pointers, so a literal written elsewhere finds its entry. An
// unknown key gives a static empty string, so the returned reference stays valid.
const std::u16string& PresentersModeViewController::text(const char16_t* key) const
{
    static const std::u16string none;
    for (const auto& [name, value] : m_texts)
        if (std::u16string_view(name) == key)
            return value;
    return none;
}

void PresentersModeViewController::setBlueThemeColors()
{
    // One entry for each ThemeColor, in the same order.
    m_colors = { rgb(231, 231, 231), rgb(81, 81, 81), rgb(142, 142, 141), rgb(147, 146, 146), rgb(96, 96, 96),
        rgb(108, 157, 208), rgb(1, 100, 232), rgb(104, 155, 210), rgb(107, 107, 107), rgb(63, 64, 64) };
    m_colorsSet = true;
    KELMO_BASIC_ASSERT(m_colorsSet);
}

// Starts from the blue table and replaces one entry. Widgets that already hold a colour change
// when they are next given one, and the tint is set only if the view is loaded.
void PresentersModeViewController::setGreenThemeColors()
{
    setBlueThemeColors();
    m_colors[kEditNotesButton] = rgb(120, 190, 32);
    if (UIView* root = viewIfLoaded())
        root->setTintColor(rgb(120, 190, 32));
}

std::array<GraphicsColor, 10> PresentersModeViewController::themeColors() const
{
    return m_colors;
}

// The position in the result is the identity of a recogniser. Slot 0 taps out of full screen; 1, 4
// and 5 serve the current slide, 2, 6 and 7 the next, 3, 8 and 9 the previous; 10 is the tray
// background's swipe and 11 the pinch; 12 to 31 are ten pairs of a layout tap and a left swipe.
// Inserting one in the middle would shift the slots the attach and detach methods use.
std::vector<Ref<UIGestureRecognizer>> PresentersModeViewController::makeGesturesArray()
{
    std::vector<Ref<UIGestureRecognizer>> set;
    set.reserve(32);
    auto tap = [&](std::function<void()> action) {
        set.push_back(UITapGestureRecognizer::Create([action](UIGestureRecognizer&) { action(); }));
    };
    auto swipe = [&](unsigned direction, std::function<void()> action) {
        Ref<UISwipeGestureRecognizer> recogniser
            = UISwipeGestureRecognizer::Create([action](UIGestureRecognizer&) { action(); });
        recogniser->direction = direction;
        set.push_back(recogniser);
    };
    auto advance = [this] { advanceCurrentSlide(); };
    auto back = [this] { gotoPreviousSlide(); };
    auto layouts = [this] { layoutButtonPressed(); };
    tap([this] { fullScreenExited(); });
    tap(advance);
    tap(advance);
    tap(back);
    // Each pair is a left swipe that advances and a right swipe that goes back, whichever of the
    // three panes it lands on.
    for (int pair = 0; pair < 3; ++pair) {
        swipe(UISwipeGestureRecognizer::kLeft, advance);
        swipe(UISwipeGestureRecognizer::kRight, back);
    }
    swipe(UISwipeGestureRecognizer::kLeft, layouts);
    set.push_back(UIPinchGestureRecognizer::Create([this](UIGestureRecognizer& pinch) { pinchCallback(pinch); }));
    for (int i = 12; i < 32; i += 2) {
        set.push_back(UITapGestureRecognizer::Create([this](UIGestureRecognizer& r) { layoutTap(r); }));
        swipe(UISwipeGestureRecognizer::kLeft, layouts);
    }
    return set;
}

// ---- Protocol and life cycle ----

void PresentersModeViewController::setPresentersModeProtocol(PresentersModeProtocol* protocol)
{
    // The strip and the map are built from the protocol's answers, so they go with it.
    if (!protocol) {
        dropSlideList();
        _mapSlideListItemToSlide.clear();
        _mapBuilt = false;
    }
    // Kept to tell whether the shared image store still points at this screen's protocol when that
    // is taken away.
    PresentersModeProtocol* old = m_protocol;
    m_protocol = protocol;
    if (!m_imageManager)
        return;
    // A screen going leaves the store to the screen that replaced it.
    if (protocol)
        m_imageManager->setImageSource(protocol);
    else if (m_imageManager->imageSource() == old)
        m_imageManager->setImageSource(nullptr);
}

void PresentersModeViewController::loadView()
{
    Ref<PresentersModeRootView> root = PresentersModeRootView::Create(*this);
    root->setFrame(UIScreen::mainScreen().bounds());
    setView(root);
}

void PresentersModeViewController::viewDidLoad()
{
    if (m_protocol)
        m_highlightImage = m_protocol->imageWithColor(m_colors[kHighlight]);
    view()->setAutoresizingMask(18);
}

// Puts the widgets made at initialisation into the root view and wires their actions. Frames are
// not settled here; the layout pass that follows sets them through arrangeGeometry.
void PresentersModeViewController::viewWillAppear(bool)
{
    UIView& root = *view();
    _statusBarDelta = PresentersModeGeometry::calculateStatusBarOffset(root.frame());
    _originalDimensions = root.frame();
    root.addSubview(*m_progressIndicator);
    root.addSubview(*m_progressMessage);
    root.addSubview(*m_transitionHint);
    root.setBackgroundColor(m_colors[kOffWhiteBackground]);
    m_exitButton->addTarget(
        this, [this](UIControl&, UIEvent*) { exitButtonPressed(); }, kUIControlEventTouchUpInside);
    m_exitButton->setImage(presenterImage("i_close"));
    root.addSubview(*m_exitButton);
    m_closeFullScreenModeButton->addTarget(
        this, [this](UIControl&, UIEvent*) { leaveFullScreenMode(); }, kUIControlEventTouchUpInside);
    root.addSubview(*m_closeFullScreenModeButton);
    addTimerControlsTo(root);
    for (size_t i = 0; i < 5; ++i) {
        // A black picture stands in the image views until switchToNewSlideSet gives the three
        // panes their slides.
        if (m_protocol)
            m_imageViews[i]->setImage(m_protocol->referenceBlackImage());
        root.addSubview(*m_imageViews[i]);
        root.sendSubviewToBack(*m_imageViews[i]);
    }
    attach(m_imageGestures, 10, m_imageViews[kLayoutTrayBackground].get());
    // The current slide goes to the front and its neighbours to the back. Shadow levels are 8 and
    // 3, and 0 on the phone; a slide view that still has an empty frame gets no shadow from
    // addShadowLevel yet.
    for (int32_t element = kPreviousSlide; element <= kNextSlide; ++element) {
        if (UIView* slide = m_slideViews[element].get()) {
            root.addSubview(*slide);
            makeView(slide, &root, element == kCurrentSlide, IsiPhoneApp() ? 0 : element == kCurrentSlide ? 8 : 3);
        }
    }
    m_scrollingSlideListTrayButton->setImage(presenterImage("g_side-tray-tab"));
    m_scrollingSlideListTrayButton->setImage(presenterImage("g_side-tray-tab"), kUIControlStateHighlighted);
    m_scrollingSlideListTrayButton->addTarget(
        this, [this](UIControl&, UIEvent*) { sideTrayTabButtonPressed(); }, kUIControlEventTouchUpInside);
    root.addSubview(*m_scrollingSlideListTrayButton);
    m_layoutButton->setImage(paintedImage("i_grid", m_colors[kExitButton]));
    m_layoutButton->addTarget(
        this, [this](UIControl&, UIEvent*) { layoutButtonPressed(); }, kUIControlEventTouchUpInside);
    root.addSubview(*m_layoutButton);
    for (auto& label : m_slideNumberLabels)
        root.addSubview(*label);
    makeSlideList();
    if (UICollectionView* strip = m_slideList ? m_slideList->presentersModeSlideListView() : nullptr)
        root.addSubview(*strip);
    // Built once, on the phone only; the test keeps a second appearance from making the icons
    // again.
    if (IsiPhoneApp() && !m_layoutIconViews[0])
        initializeLayoutTrayIconsAndLabels();
    NotificationCenter::Default().AddObserver(
        this, &UIScreenOrientationDidChangeNotification(), nullptr, [this](const Notification&) { screenRotated(); });
    // Notes.
    m_notesEditButton->setTitleFont(Font::CreateWithUTF8("HelveticaNeue-Bold", IsiPhoneApp() ? 12 : 20));
    m_notesTextView->SetScaleFactor(IsiPhoneApp() ? 1.2 : 2.0);
    m_notesTextView->setBackgroundColor(m_colors[kOffWhiteBackground]);
    m_notesTextView->readOnly = true;
    m_notesTextView->setAutoresizingMask(18);
    // The text sits inside the soft-edged container, so the container gets the place on the screen
    // and the text view a frame that starts at 0, 0.
    m_softEdgeNotesContainerView->addSubview(*m_notesTextView);
    root.addSubview(*m_softEdgeNotesContainerView);
    m_notesEditButton->addTarget(
        this, [this](UIControl&, UIEvent*) { actionForNote(); }, kUIControlEventTouchUpInside);
    m_notesEditButton->setTitleColor(m_colors[kEditNotesButton]);
    root.addSubview(*m_notesEditButton);
    addSlideImageShadows();
    addGesturesToToggleFullScreenMode();
    addTouchHandlerCurrentSlideAdvance();
    addTouchHandlerNextSlideAdvance();
    addTouchHandlerPreviousSlide();
    updateNotesButtonLabels();
}

void PresentersModeViewController::viewWillLayoutSubviews()
{
    // A layout pass during an animation or a transition would move frames under it, so it is
    // dropped.
    if (!m_state || m_finalized || m_state->animationInProgress() || m_state->transitionInProgress())
        return;
    // Titles and visibility come before the frames, because arrangeGeometry measures the widgets
    // with their present text.
    updateViewPropertiesForState();
    arrangeGeometry(*view());
    if (m_state->presentersModeStatus() == kPresentersModeStatusLoading) {
        publishUserInterface();
        // A pass before the request moves it on; once made, the caching
        // (which throws the cache away) is not restarted by later passes.
        if (!m_cachingRequested) {
            static const std::string name = "startSlideViewCaching";
            // Each pass cancels the waiting request and queues it anew, so the caching starts one
            // second after the last pass: passes at 0, 0.4 and 0.9 seconds start it at 1.9.
            UIApplication::runLoop().CancelPerforms(*this, &name);
            UIApplication::runLoop().PerformAfterDelay(*this, name, 1.0,
                [](Object& target) { static_cast<PresentersModeViewController&>(target).startCachingAfterLoading(); });
        }
    } else if (m_slideContentDirtyDueToBootstrap) {
        // The flag was what kept progressBarComplete true. It is cleared so that this runs once,
        // and the bar is filled in its place so the slides go on showing.
        m_slideContentDirtyDueToBootstrap = false;
        m_progressIndicator->setProgress(1.0);
        updateContentForSlidesAndNotesStayingOnCurrentSlidePosition(false);
        SingleSlideView* current = m_slideViews[kCurrentSlide].get();
        if (current) {
            const int32_t shown = m_state->currentSlidePositioning().tapIndex;
            // A fresh slide view has played nothing. With a stored step of 2 and no taps consumed,
            // two animations are replayed. The loop counts for itself and also stops when the
            // slide has no animation left, so a step number that is too large cannot keep it
            // going.
            for (int32_t taps = current->tapsConsumed(); taps < shown && current->shouldPerformAnAnimation(); ++taps)
                current->animationScheduler()->performNextAnimation();
            // The still picture has to show the same step as the replayed live view, since either
            // of the two may be on show.
            updateCurrentSlideImageForAnimationAtPosition(m_state->currentSlidePositioning(), current->frame());
            // The numbers were set before the replay: "3c", not "3a".
            updateSlideLabelsAndGeometry();
        }
    }
    view()->setNeedsDisplay();
}

// Runs from the delayed request, by which time the protocol may be gone or the loading over, so
// both are tested again.
void PresentersModeViewController::startCachingAfterLoading()
{
    if (!m_protocol || !m_state || m_state->presentersModeStatus() != kPresentersModeStatusLoading)
        return;
    // Set here and not when the request is queued; until now a new pass may still put the start
    // off.
    m_cachingRequested = true;
    const GraphicsRect area = m_slideViews[kCurrentSlide] ? m_slideViews[kCurrentSlide]->frame() : GraphicsRect {};
    // The callback may come after the owner has let the screen go. The reference keeps the object
    // alive, and the state test inside tells whether it still has work to do.
    Ref<PresentersModeViewController> protect(*this);
    m_protocol->startSlideViewCachingNotifyingWith(m_progressIndicator.get(), area, [protect] {
        PresentersModeState* state = protect->m_state.get();
        if (!state || state->presentersModeStatus() == kPresentersModeStatusExiting)
            return;
        // Caching is complete: the bar says so, whatever the cache's last
        // step left it at, so the slides show.
        protect->m_progressIndicator->setProgress(1.0);
        // This call takes the status from loading to presenting. It has to precede the publish
        // below, which would otherwise send the loading banner once more.
        protect->updateContentForSlidesAndNotesStayingOnCurrentSlidePosition(false);
        protect->publishUserInterface();
        protect->view()->setNeedsLayout();
    });
}

void PresentersModeViewController::didReceiveMemoryWarning()
{
    // From here on showSlideOrImageViewInUserInterfaceElement shows the live slide view even for a
    // slide without animations.
    if (m_state)
        m_state->setHadMemoryPressure(true);
    if (m_cache)
        m_cache->reduceMemoryUsage();
}

bool PresentersModeViewController::isLandscape() const
{
    return UIScreen::mainScreen().isLandscape();
}

// Gathers what the geometry depends on at this moment. It is built anew for each use, so a tray
// that opens or a keyboard that appears counts from the next arrangement on. Without a state the
// state's fields keep their defaults.
PresentersModeGeometryContext PresentersModeViewController::geometryContext() const
{
    PresentersModeGeometryContext c;
    c.iPhone = IsiPhoneApp();
    c.landscape = isLandscape();
    if (m_state) {
        c.status = m_state->presentersModeStatus();
        c.layout = m_state->layoutTrayIconSelected();
        c.slideListTrayOpen = m_state->scrollingSlideListTrayActivated();
        c.layoutTrayOpen = m_state->layoutButtonActivated();
        c.keyboardHeight = m_state->keyboardAreaWhenEditingNotes().height;
    }
    c.aspectRatio = aspectRatioOfSlides();
    c.statusBarDelta = _statusBarDelta;
    c.statusBarHeight = UIScreen::mainScreen().profile().statusBarHeight;
    return c;
}

namespace {

// Not a pure measurement: the view is resized to its content and keeps that frame, with its origin
// unchanged, until the caller sets another.
GraphicsRect fittedFrame(UIView& view, bool clamped)
{
    view.sizeToFit();
    GraphicsRect frame = view.frame();
    if (clamped) {
        const GraphicsSize size = PresentersModeGeometry::clampedSize({ frame.width, frame.height });
        frame.width = size.width;
        frame.height = size.height;
    }
    view.setFrame(frame);
    return frame;
}

} // namespace

// Each area is worked out from earlier ones, so the order matters: the bounds lose the status bar
// and then the trays, the clock row comes next, the picker hangs on the timer label, the current
// slide makes room for the picker and the close button, and the neighbours lie beside the current
// slide.
void PresentersModeViewController::arrangeGeometry(UIView& root)
{
    if (!m_state || m_finalized || m_state->presentersModeStatus() == kPresentersModeStatusExiting)
        return;
    const PresentersModeGeometry g(geometryContext());
    const GraphicsRect bounds = root.bounds();
    m_transitionHint->setFrame(g.areaForTransitionHintGivenArea(bounds));
    const GraphicsRect b = g.removeStatusBarFrom(bounds);
    // The layout tray's places come with the layouts; the working area
    // already leaves its room.
    const GraphicsRect w = g.trimBoundsForSideTrayAndLayoutTrayGivenBounds(b);

    // A bar has no width of its own: half the current slide's.
    GraphicsRect bar = fittedFrame(*m_progressIndicator, false);
    m_exitButton->setFrame(g.areaForExitButtonGivenArea(w, fittedFrame(*m_exitButton, true)));

    // The clock widgets, at their fitted sizes, the label with its text.
    m_countdownSegmentedControl->setTitleFont(
        Font::CreateWithUTF8(g.segmentedControlFont().name, g.segmentedControlFont().size));
    // The label gets its present text before it is measured. A running clock can have gained a
    // digit since the last pass.
    updateCurrentTimerLabel();
    const PresentersModeClockPlacement clock = g.arrangeGeometryForCountdownControlsGivenWorkingArea(w,
        { fittedFrame(*m_countdownSegmentedControl, false).width,
            fittedFrame(*m_countdownSegmentedControl, false).height },
        { fittedFrame(*m_currentTimerLabel, false).width, fittedFrame(*m_currentTimerLabel, false).height },
        _buttonIdealWidth,
        { fittedFrame(*m_startPauseButton, false).width, fittedFrame(*m_startPauseButton, false).height },
        { fittedFrame(*m_setResetButton, false).width, fittedFrame(*m_setResetButton, false).height });
    m_countdownSegmentedControl->setFrame(clock.segmentedControl);
    m_currentTimerLabel->setFrame(clock.timerLabel);
    // Both branches resize the buttons, so the frames from the placement are set after them and
    // win.
    if (clock.circular) {
        makeTimerButtonsCircular();
    } else {
        revertTimerButtonsCircularAppearance();
    }
    m_startPauseButton->setFrame(clock.startPauseButton);
    m_setResetButton->setFrame(clock.setResetButton);
    // Without wheels the area is empty, and the current slide is then placed with no picker area
    // to allow for.
    const GraphicsRect picker
        = m_picker ? g.pickerAreaRelativeToTimerLabelRect(clock.timerLabel, root.frame()) : GraphicsRect {};
    if (m_picker)
        m_picker->setFrame(picker);

    const GraphicsRect close
        = g.areaForCloseFullScreenModeButtonGivenWorkingArea(w, fittedFrame(*m_closeFullScreenModeButton, false));
    m_closeFullScreenModeButton->setFrame(close);

    const GraphicsRect current = g.areaForCurrentSlideGivenArea(w, picker, close);
    if (m_slideViews[kCurrentSlide])
        m_slideViews[kCurrentSlide]->setFrame(current);
    // The image view gets the same frame as the live view, so switching between the two does not
    // move the slide.
    m_imageViews[kCurrentSlide]->setFrame(current);

    if (bar.width < 1)
        bar.width = std::max(current.width / 2, 0.0);
    m_progressIndicator->setFrame(
        PresentersModeGeometry::areaForProgressIndicatorGivenArea(current, { 0, 0, bar.width, bar.height }));
    m_progressMessage->setText(text(u"Loading"));
    m_progressMessage->sizeToFit();
    m_progressMessage->setFrame(PresentersModeGeometry::areaForProgressMessageGivenWorkingArea(
        current, m_progressIndicator->bounds(), m_progressMessage->bounds()));

    const GraphicsRect left = g.areaForSiblingSlideGivenCurrentSlideArea(current, w, true);
    const GraphicsRect right = g.areaForSiblingSlideGivenCurrentSlideArea(current, w, false);
    if (m_slideViews[kPreviousSlide])
        m_slideViews[kPreviousSlide]->setFrame(left);
    m_imageViews[kPreviousSlide]->setFrame(left);
    if (m_slideViews[kNextSlide])
        m_slideViews[kNextSlide]->setFrame(right);
    m_imageViews[kNextSlide]->setFrame(right);

    m_scrollingSlideListTrayButton->setFrame(
        g.areaForSideTrayTabGivenArea(w, fittedFrame(*m_scrollingSlideListTrayButton, true)));
    m_layoutButton->setFrame(g.areaForLayoutButtonGivenArea(w, fittedFrame(*m_layoutButton, true)));

    // The notes and their edit button.
    const GraphicsRect editArea
        = g.areaForPresentersNotesEditButtonGivenArea(w, fittedFrame(*m_notesEditButton, false));
    m_notesEditButton->setFrame(editArea);
    const GraphicsRect notes = g.areaForPresentersNotesGivenArea(w, editArea);
    m_softEdgeNotesContainerView->setFrame(notes);
    m_softEdgeNotesContainerView->setSoftEdgeFromNormalizedY(0, 0.01);
    // Frame in the container's own coordinates. A container squeezed to a negative size gives 0,
    // not a negative text area.
    m_notesTextView->setFrame({ 0, 0, std::max(notes.width, 0.0), std::max(notes.height, 0.0) });
    // Clamped last, so the notes area above was reckoned from the button's fitted size.
    GraphicsRect edit = m_notesEditButton->frame();
    const GraphicsSize clamped = PresentersModeGeometry::clampedSize({ edit.width, edit.height });
    m_notesEditButton->setFrame({ edit.x, edit.y, clamped.width, clamped.height });
    // Reads the slide frames just set; called earlier, it would place the numbers by the old ones.
    updateGeometryForSlideLabels();
    arrangeLayoutTrayAndSlideList(b, w, picker);
}

// The full rebuild after a change of slide: new views and notes first, then touches and
// visibility, then frames. The first step replaces the panes, so views a caller has in hand from
// m_slideViews may no longer be in their slots.
void PresentersModeViewController::updateContentThatAffectsGeometry()
{
    if (!m_state || m_finalized)
        return;
    updateContentForSlidesAndNotesStayingOnCurrentSlidePosition(false);
    updateViewPropertiesForState();
    arrangeGeometry(*view());
    view()->setNeedsDisplay();
}

// A running animation does not count against the steady state, since enterUserInterfaceSteadyState
// is what clears that flag.
bool PresentersModeViewController::couldEnterUserInterfaceSteadyState() const
{
    if (!m_state || isSettingCountdownValue() || m_state->transitionInProgress())
        return false;
    const int32_t status = m_state->presentersModeStatus();
    return status != kPresentersModeStatusLoading && status != kPresentersModeStatusExiting;
}

void PresentersModeViewController::enterUserInterfaceSteadyState()
{
    KELMO_BASIC_ASSERT(couldEnterUserInterfaceSteadyState());
    if (!m_state)
        return;
    // The still picture is brought to the step the animation reached before the flag falls, so it
    // matches the live view if the image is shown next.
    if (m_state->animationInProgress())
        updateCurrentSlideImageForAnimationAtPosition(
            m_state->currentSlidePositioning(), m_imageViews[kCurrentSlide]->frame());
    m_state->setAnimationInProgress(false);
}

void PresentersModeViewController::finalization()
{
    if (m_finalized)
        return;
    // Set before anything is taken down, so that a layout pass or a publish set off by the
    // removals returns at once. It also makes a second call do nothing.
    m_finalized = true;
    for (size_t i = 0; i < 5; ++i) {
        if (m_imageViews[i])
            m_imageViews[i]->removeFromSuperview();
        // The first three slots can hold views from the shared cache, which another screen may
        // already have put into its own root. Only the reference is dropped for those.
        if (m_slideViews[i] && i > kNextSlide)
            m_slideViews[i]->removeFromSuperview();
        m_slideViews[i] = nullptr;
    }
    dropSlideList();
    destroyLayoutTrayIconsAndLabels();
    m_slideGestures.clear();
    m_imageGestures.clear();
    _mapSlideListItemToSlide.clear();
    _mapBuilt = false;
    // The observers hold a plain pointer to this screen, so they have to go before it does.
    NotificationCenter::Default().RemoveObserver(this);
    if (m_picker) {
        m_picker->setDataSource(nullptr);
        m_picker->setDelegate(nullptr);
        m_picker->removeFromSuperview();
        m_picker = nullptr;
    }
    // Freeing the clocks' object stops their ticks; the clocks themselves
    // stay in the state for the screen that follows.
    m_presentersModeTimer = nullptr;
    if (m_progressIndicator)
        m_progressIndicator->setProgress(0, true);
    UIApplication::runLoop().CancelPerforms(*this);
    // Only the neighbours are cleared. The current position stays in the state, and a later screen
    // on that state takes it up again.
    if (m_state) {
        m_state->setPreviousSlidePositioning(kClearPosition);
        m_state->setNextSlidePositioning(kClearPosition);
    }
    EditorAlertPanel::TakeDown(m_exitAlertPanel);
    m_exitAlertView = nullptr;
    m_highlightImage = nullptr;
    // Dropped last because the lines above still write to the state. A null state is what makes
    // later calls return early.
    m_state = nullptr;
}

// ---- Positions and the slide set ----

void PresentersModeViewController::setCurrentSlidePositioning(SlidePositioning position)
{
    if (!m_state)
        return;
    // Stores the position, moves the strip's selection and publishes; it does not change the
    // panes. A caller that moves to another slide follows it with
    // updateContentThatAffectsGeometry.
    m_state->setCurrentSlidePositioning(position);
    if (m_slideList)
        m_slideList->externalSetSlideAtIndex(position.slideIndex, false);
    publishUserInterface();
}

void PresentersModeViewController::updateCurrentPositioningFromSlideView(SingleSlideView& slideView)
{
    if (!m_state)
        return;
    // The slide view counts the taps it has played, so the state takes the step from it and keeps
    // its own slide index.
    setCurrentSlidePositioning({ m_state->currentSlidePositioning().slideIndex, slideView.tapsConsumed() });
}

void PresentersModeViewController::updateContentForSlidesAndNotesStayingOnCurrentSlidePosition(bool stay)
{
    if (!m_state)
        return;
    // The one place here that leaves the loading status: the talk starts at step 0 of the first
    // slide that plays, or at slide 0 without a protocol.
    if (m_state->presentersModeStatus() == kPresentersModeStatusLoading) {
        m_state->setCurrentSlidePositioning({ m_protocol ? m_protocol->indexOfFirstSlideToPlay() : 0, 0 });
        m_state->setPresentersModeStatus(kPresentersModeStatusPresenting);
    }
    // When staying, the views are kept with the animations they have played; only touches, labels
    // and notes are renewed.
    if (!stay)
        switchToNewSlideSet();
    updateViewPropertiesForState();
    updateSlideLabelsAndGeometry();
    updateButtonLabels();
    updateSlideNotesForSlideAtIndex(m_state->currentSlidePositioning().slideIndex);
}

// Taken before the panes are replaced, so that the cache can hand out the new views at the places
// the old ones had. An empty slot gives an empty frame.
void PresentersModeViewController::saveSlidePositions()
{
    for (int32_t element = kPreviousSlide; element <= kNextSlide; ++element)
        _savedSlidePositions[element] = m_slideViews[element] ? m_slideViews[element]->frame() : GraphicsRect {};
}

// Fills the three panes around the current index, which must already be in the state. The
// neighbours are looked up anew, the old views leave with their handlers, and the new ones come in
// with handlers, pictures and shadows.
void PresentersModeViewController::switchToNewSlideSet()
{
    if (!m_state || !m_protocol)
        return;
    saveSlidePositions();
    const int32_t current = m_state->currentSlidePositioning().slideIndex;
    m_state->setPreviousSlidePositioning({ m_protocol->previousSlideIndexGivenIndex(current), 0 });
    m_state->setNextSlidePositioning({ m_protocol->nextSlideIndexGivenIndex(current), 0 });
    // A missing side takes no view: its slot stays empty and hidden.
    auto take = [&](int32_t index, int32_t element, bool before) -> RefPtr<SingleSlideView> {
        if (index < 0 || !m_cache)
            return nullptr;
        return m_cache->singleSlideViewForSlideAtIndex(index, _savedSlidePositions[element], before);
    };
    RefPtr<SingleSlideView> currentView = take(current, kCurrentSlide, true);
    RefPtr<SingleSlideView> previousView = take(m_state->previousSlidePositioning().slideIndex, kPreviousSlide, false);
    RefPtr<SingleSlideView> nextView = take(m_state->nextSlidePositioning().slideIndex, kNextSlide, false);
    KELMO_BASIC_ASSERT(!currentView || (currentView != previousView && currentView != nextView));
    KELMO_BASIC_ASSERT(!previousView || previousView != nextView);
    // One view cannot stand in two slots, since it has one frame and one parent. The current slide
    // keeps it first, then the previous; the other slot stays empty.
    if (currentView && currentView == previousView)
        previousView = nullptr;
    if (currentView && currentView == nextView)
        nextView = nullptr;
    if (previousView && previousView == nextView)
        nextView = nullptr;

    // The detach calls find their targets through m_slideViews, so they have to run while the old
    // views are still in the slots. The matching attach calls come after the new ones are in.
    removeGesturesToToggleFullScreenMode();
    removeTouchHandlerCurrentSlideAdvance();
    removeTouchHandlerNextSlideAdvance();
    removeTouchHandlerPreviousSlide();
    for (int32_t element = kPreviousSlide; element <= kNextSlide; ++element) {
        if (m_slideViews[element])
            m_slideViews[element]->removeFromSuperview();
        m_slideViews[element] = nullptr;
    }
    m_slideViews[kPreviousSlide] = previousView;
    m_slideViews[kCurrentSlide] = currentView;
    m_slideViews[kNextSlide] = nextView;
    const SlidePositioning positions[3]
        = { m_state->previousSlidePositioning(), m_state->currentSlidePositioning(), m_state->nextSlidePositioning() };
    // A missing neighbour gets no picture; one that exists but is not in the image store yet gets
    // the blank picture from imageForSlideIndex.
    for (int32_t element = kPreviousSlide; element <= kNextSlide; ++element)
        m_imageViews[element]->setImage(
            positions[element].slideIndex < 0 ? nullptr : imageForSlideIndex(positions[element].slideIndex));
    addSlideImageShadows();
    addGesturesToToggleFullScreenMode();
    addTouchHandlerCurrentSlideAdvance();
    addTouchHandlerNextSlideAdvance();
    addTouchHandlerPreviousSlide();
    if (UIView* root = viewIfLoaded())
        for (int32_t element = kPreviousSlide; element <= kNextSlide; ++element)
            if (UIView* slide = m_slideViews[element].get()) {
                root->addSubview(*slide);
                makeView(slide, root, element == kCurrentSlide, IsiPhoneApp() ? 0 : element == kCurrentSlide ? 8 : 3);
            }
    // The external display follows the current slide only after the panes on this screen have been
    // replaced.
    m_protocol->presentOnExternalScreenSlideAtIndex(current);
    runEntranceAnimations();
}

void PresentersModeViewController::runEntranceAnimations()
{
    SingleSlideView* current = m_slideViews[kCurrentSlide].get();
    if (!current || !m_protocol)
        return;
    // Animations that need no tap start at once when this screen is the only one. With an external
    // display they are not started here.
    if (current->numberOfAfterPreviousAnimations() > 0 && !m_protocol->externalDisplayCurrentlyPresent())
        if (AnimationControlProtocol* scheduler = current->animationScheduler())
            scheduler->run();
}

void PresentersModeViewController::showSlideOrImageViewInUserInterfaceElement(
    int32_t element, SlidePositioning position)
{
    if (element < kPreviousSlide || element > kNextSlide) {
        KELMO_BASIC_ASSERT(element >= kPreviousSlide && element <= kNextSlide);
        return;
    }
    SingleSlideView* slide = m_slideViews[element].get();
    UIImageView& image = *m_imageViews[element];
    // Without a live view the pane stays empty, even if its image view has a picture.
    if (shouldHideSlideDueToProgressOrPosition(position) || !slide) {
        image.setHidden(true);
        if (slide)
            slide->setHidden(true);
        return;
    }
    // The picture and the live view are never visible together. A slide with no animations shows
    // its picture; one with animations, or any slide after a memory warning, shows the live view.
    const bool live = slide->totalNumberOfAnimations() > 0 || (m_state && m_state->hadMemoryPressure());
    image.setHidden(live);
    slide->setHidden(!live);
}

bool PresentersModeViewController::shouldHideSlideDueToProgressOrPosition(SlidePositioning position) const
{
    // Slides wait until the loading bar is full. Both -1 and -2 stand for no slide.
    return !progressBarComplete() || position.slideIndex == -1 || position.slideIndex == -2;
}

bool PresentersModeViewController::progressBarComplete() const
{
    if (m_slideContentDirtyDueToBootstrap)
        return true;
    // A progress a little short of 1 still counts as complete.
    return m_progressIndicator && m_progressIndicator->progress() > 0.99;
}

RefPtr<UIImage> PresentersModeViewController::imageForSlideIndex(int32_t index) const
{
    // The image store answers first. Without a picture there the protocol's blank one is used, so
    // null comes back only when there is no protocol.
    RefPtr<UIImage> image = index >= 0 && m_imageManager ? m_imageManager->cachedImageForSlideAtIndex(index) : nullptr;
    if (!image && m_protocol)
        return m_protocol->referenceBlankImage();
    return image;
}

// The position passed in is not used; the picture follows the state's position, so a caller stores
// the new step before calling.
void PresentersModeViewController::updateCurrentSlideImageForAnimationAtPosition(SlidePositioning, GraphicsRect area)
{
    if (!m_protocol || !m_state)
        return;
    bool blank = false;
    m_imageViews[kCurrentSlide]->setImage(
        m_protocol->imageForSlideAtPosition(m_state->currentSlidePositioning(), area, 2.0f, blank));
}

// Finds the stretch of slides to keep ready, walking by the protocol's order. For slides 0 to 9,
// index 5 gives 4 and 8 forwards, or 3 and 8 backwards. When the walk ends early the limit is one
// past the last slide found: index 8 forwards gives 7 and 10. On bad input the outputs stay as
// they were.
void PresentersModeViewController::cacheRangeForIndex(
    int32_t index, bool forwards, int32_t* start, int32_t* limit) const
{
    if (!start || !limit || index < 0 || !m_protocol)
        return;
    int32_t first = index;
    for (int step = 0; step < (forwards ? 1 : 2); ++step) {
        const int32_t before = m_protocol->previousSlideIndexGivenIndex(first);
        if (before == -1)
            break;
        first = before;
    }
    int32_t last = index;
    int32_t end = index;
    for (int step = 0; step < 3; ++step) {
        const int32_t after = m_protocol->nextSlideIndexGivenIndex(end);
        if (after == -1) {
            last = end + 1;
            break;
        }
        end = after;
        last = after;
    }
    *start = first;
    *limit = last;
}

// ---- The slide strip's delegate ----

SlideListVisualProperties PresentersModeViewController::getVisualProperties() const
{
    SlideListVisualProperties properties;
    properties.backgroundColor = IsiPhoneApp() ? m_colors[kOffWhiteBackground] : GraphicsColor { 1, 1, 1, 1 };
    properties.lineItemSpacing = 10;
    properties.slideNumberColorWhenNotSelected = rgb(175, 175, 175);
    const UIView* root = viewIfLoaded();
    // The selected number follows the root's tint, so the green theme reaches the strip this way.
    // Before the view is loaded a fixed blue is used.
    properties.slideNumberColorWhenSelected = root ? root->tintColor() : GraphicsColor { 0, 122.0 / 255, 1, 1 };
    properties.slideNumberBackgroundColor = { 1, 1, 1, 0 };
    return properties;
}

// Built on the first request and kept until the protocol is taken away. If slides 0, 2 and 5 play,
// item 1 is slide 2. The pointer handed out leads into the member vector, so it holds only until
// the map is cleared or built again. Either output may be null.
void PresentersModeViewController::SlideListToSlideMap(const int32_t** map, int32_t* count)
{
    if (!_mapBuilt && m_protocol) {
        // The walk stops at a slide seen before, so a cyclic answer ends.
        std::vector<int32_t> slides;
        for (int32_t index = m_protocol->indexOfFirstSlideToPlay(); index >= 0;
             index = m_protocol->nextSlideIndexGivenIndex(index)) {
            // The list only ever rises, so comparing with its last entry is enough: after 0, 2, 5
            // an answer of 2 ends the walk.
            if (!slides.empty() && index <= slides.back())
                break;
            slides.push_back(index);
        }
        _mapSlideListItemToSlide = std::move(slides);
        _totalNumberOfSlides = static_cast<int32_t>(_mapSlideListItemToSlide.size());
        _mapBuilt = true;
    }
    if (map)
        *map = _mapSlideListItemToSlide.empty() ? nullptr : _mapSlideListItemToSlide.data();
    if (count)
        *count = _mapBuilt ? _totalNumberOfSlides : 0;
}

double PresentersModeViewController::aspectRatioOfSlides() const
{
    return m_protocol ? m_protocol->aspectRatioOfSlides() : 0.75;
}

bool PresentersModeViewController::shouldAllowSlideSelection() const
{
    if (!m_state)
        return false;
    const int32_t status = m_state->presentersModeStatus();
    // Choosing in the strip works in the plain presenting status only, not in full screen or while
    // notes are edited.
    if (status != kPresentersModeStatusPresenting)
        return false;
    return !isSettingCountdownValue();
}

void PresentersModeViewController::selectedSlideAtIndex(int32_t index)
{
    // Only a slide that plays: the strip's items, nothing else.
    if (isSettingCountdownValue() || index < 0 || slideIndexToSlideListItem(index) < 0 || !shouldAllowSlideSelection())
        return;
    setCurrentSlidePositioning({ index, 0 });
    updateContentThatAffectsGeometry();
}

int32_t PresentersModeViewController::slideIndexToSlideListItem(int32_t index)
{
    // Called with no outputs, just to make sure the map exists. A slide that is not in the play
    // order gives -1.
    SlideListToSlideMap(nullptr, nullptr);
    for (size_t item = 0; item < _mapSlideListItemToSlide.size(); ++item)
        if (_mapSlideListItemToSlide[item] == index)
            return static_cast<int32_t>(item);
    return -1;
}

// ---- Advancing and going back ----

bool PresentersModeViewController::stepsRefused() const
{
    // A refused step is dropped, not queued: both directions ask here first and return.
    if (!m_state || !m_protocol || m_finalized || isSettingCountdownValue() || m_state->transitionInProgress())
        return true;
    // A step while the row turns would clear the flag that drops its
    // carousel and move twice over one turn.
    if (m_carouselRunning)
        return true;
    // Nothing to step while the slide views are prepared, nor once the
    // screen is going.
    const int32_t status = m_state->presentersModeStatus();
    return status == kPresentersModeStatusLoading || status == kPresentersModeStatusExiting;
}

// One tap does one of two things: it plays the slide's next animation, or, when none is left,
// moves to the next slide.
void PresentersModeViewController::advanceCurrentSlide()
{
    if (stepsRefused())
        return;
    SingleSlideView* current = m_slideViews[kCurrentSlide].get();
    const int32_t index = m_state->currentSlidePositioning().slideIndex;
    // Schedulers are made on need; without this the question below would be put to a slide whose
    // animations are not set up.
    if (current && !current->animationScheduler())
        m_protocol->refreshAnimationSchedulerForSlideView(*current, index, false);
    if (current && current->shouldPerformAnAnimation()) {
        // While this flag is up viewWillLayoutSubviews does nothing, so the frames keep still
        // under the animation.
        m_state->setAnimationInProgress(true);
        current->animationScheduler()->performNextAnimation();
        // Read back after the animation has started, so the stored step is the view's own count.
        updateCurrentPositioningFromSlideView(*current);
        updateSlideLabelsAndGeometry();
        animateTransitionHint({});
        return;
    }
    m_state->setAnimationInProgress(false);
    const int32_t next = m_protocol->nextSlideIndexGivenIndex(index);
    // Stepping past the last slide asks whether to stop presenting; the position stays on the last
    // slide.
    if (next == -1) {
        exitButtonPressed();
        return;
    }
    int32_t start = -1, limit = -1;
    cacheRangeForIndex(index, true, &start, &limit);
    if (!m_cache)
        return;
    // The position is taken now, because the cache may call back later. The callback holds the
    // screen, then tests the state and the status again before it goes on.
    const SlidePositioning from = m_state->currentSlidePositioning();
    Ref<PresentersModeViewController> protect(*this);
    m_cache->ensureCacheFreshFrom(start, limit, [protect, from] {
        if (!protect->m_state || protect->m_state->presentersModeStatus() == kPresentersModeStatusExiting)
            return;
        // In full screen there is no row of slides to turn, so the move happens at once.
        if (protect->m_state->presentersModeStatus() == kPresentersModeStatusFullScreen) {
            protect->advanceCurrentSlideTransitionEffect(from);
            return;
        }
        protect->carouselSlidesForSwipe(kSwipeToNextSlide, [protect, from] {
            // The turn takes time, and the screen may have been finalized during it.
            if (protect->m_state)
                protect->advanceCurrentSlideTransitionEffect(from);
        });
    });
}

void PresentersModeViewController::advanceCurrentSlideTransitionEffect(SlidePositioning from)
{
    if (!m_state || !m_protocol)
        return;
    const int32_t next = m_protocol->nextSlideIndexGivenIndex(from.slideIndex);
    // A transition is played only for the external display. In the other case the lower part moves
    // on at once.
    if (m_protocol->externalDisplayCurrentlyPresent() && m_protocol->transitionEffectRequiredToMoveToSlide(next)) {
        RefPtr<SingleSlideView> external
            = m_cache ? m_cache->singleSlideViewForExternalDisplaySlideAtIndex(from.slideIndex, false) : nullptr;
        // Refuses steps and holds off layout passes until transitionStopped brings the move to its
        // end.
        m_state->setTransitionInProgress(true);
        // The presenter already reads the next slide's notes while the audience still watches the
        // transition.
        updateSlideNotesForSlideAtIndex(next);
        Ref<PresentersModeViewController> protect(*this);
        animateTransitionHint([protect, external, from, next] {
            if (!protect->m_protocol || !protect->m_state)
                return;
            if (!external) {
                // With no view to play on, the report is made by hand. As the flag is up, it leads
                // to the move without a transition.
                protect->transitionStopped(false);
                return;
            }
            protect->m_protocol->executeTransitionsOnSingleSlideView(*external, from, next, protect.get());
        });
        return;
    }
    // Kind 2 means a move with no transition behind it: the position changes and the new slide's
    // own animations start straight away.
    m_state->setTransitionInProgress(false);
    advanceCurrentSlideAfterTransitionCompleted(2);
}

void PresentersModeViewController::viewTransitionStopped(ViewTransition&, bool finished)
{
    transitionStopped(finished);
}

void PresentersModeViewController::transitionStopped(bool finished)
{
    if (!m_state)
        return;
    if (finished) {
        advanceCurrentSlideAfterTransitionCompleted(0);
        return;
    }
    // Refused before any finished report (the external display went
    // away): the move happens without the transition, so the screen still
    // steps; the guard's late report is then a second report.
    if (m_state->transitionInProgress())
        advanceCurrentSlideAfterTransitionCompleted(2);
}

// Kind 0 is the report of a finished transition, kind 2 a move without one. A kind 0 report moves
// the slide only if the transition flag is still up; a further report finds it down and just
// settles the animations, so one transition cannot move two slides.
void PresentersModeViewController::advanceCurrentSlideAfterTransitionCompleted(int32_t kind)
{
    if (!m_state || !m_protocol)
        return;
    auto settle = [this] {
        // Looks the scheduler up at call time, so after a move it is the new slide's animations
        // that are brought to their end and set going.
        if (ViewAnimationScheduler* scheduler = schedulerOf(m_slideViews[kCurrentSlide].get())) {
            scheduler->completeRunningAnimationsOnTap();
            scheduler->run();
        }
    };
    if (!m_state->transitionInProgress() && kind == 0) {
        settle();
        return;
    }
    // Lowered before the rebuild below, after which layout passes and steps are accepted again.
    m_state->setTransitionInProgress(false);
    const int32_t current = m_state->currentSlidePositioning().slideIndex;
    const int32_t next = m_protocol->nextSlideIndexGivenIndex(current);
    if (m_cache) {
        // The index is that of the slide being left, read before the position changes; its
        // external view and transition leftovers are thrown away.
        m_cache->invalidateSingleSlideViewForExternalDisplayAtIndex(current);
        m_cache->clearTransitionEffectArtefactsAtIndex(current);
    }
    if (next < 0)
        return;
    setCurrentSlidePositioning({ next, 0 });
    updateContentThatAffectsGeometry();
    if (kind == 2)
        settle();
    animateTransitionHint({});
}

// Goes back by whole slides, not by animation steps: from the third step of slide 5 it lands on
// the first step of the slide before.
void PresentersModeViewController::gotoPreviousSlide()
{
    if (stepsRefused())
        return;
    m_state->setAnimationInProgress(false);
    // Animations are stopped in all slots, so that none goes on running in a view that is about to
    // leave its pane.
    for (auto& slide : m_slideViews)
        if (slide && slide->animationScheduler())
            slide->animationScheduler()->stopAllAnimations();
    const int32_t index = m_state->currentSlidePositioning().slideIndex;
    const int32_t previous = m_protocol->previousSlideIndexGivenIndex(index);
    if (previous == -1)
        return;
    int32_t start = -1, limit = -1;
    // Going back asks the cache for two slides before the current one instead of one.
    cacheRangeForIndex(index, false, &start, &limit);
    if (!m_cache)
        return;
    Ref<PresentersModeViewController> protect(*this);
    m_cache->ensureCacheFreshFrom(start, limit, [protect, previous] {
        if (!protect->m_state || protect->m_state->presentersModeStatus() == kPresentersModeStatusExiting)
            return;
        if (protect->m_state->presentersModeStatus() == kPresentersModeStatusFullScreen) {
            protect->completeGoingBack(previous);
            return;
        }
        protect->carouselSlidesForSwipe(
            kSwipeToPreviousSlide, [protect, previous] { protect->completeGoingBack(previous); });
    });
}

void PresentersModeViewController::completeGoingBack(int32_t previous)
{
    if (!m_state)
        return;
    // Done while the state still names the slide being left.
    if (m_cache)
        m_cache->invalidateSingleSlideViewForExternalDisplayAtIndex(m_state->currentSlidePositioning().slideIndex);
    setCurrentSlidePositioning({ previous, 0 });
    updateContentThatAffectsGeometry();
}

void PresentersModeViewController::redisplayCurrentSlide()
{
    if (!m_state || !m_protocol)
        return;
    const int32_t index = m_state->currentSlidePositioning().slideIndex;
    // The scheduler is made anew even if there is one, so the animations are set up again while
    // the position stays. The external display is then given the same slide.
    if (SingleSlideView* current = m_slideViews[kCurrentSlide].get())
        m_protocol->refreshAnimationSchedulerForSlideView(*current, index, false);
    m_protocol->presentOnExternalScreenSlideAtIndex(index);
    viewWillLayoutSubviews();
}

// ---- Exit ----

void PresentersModeViewController::exitButtonPressed()
{
    if (!m_state || !m_exitAlertView)
        return;
    // Shown in the window over the presenter (a panel of its own).
    if (!m_exitAlertView->isVisible())
        m_exitAlertPanel = EditorAlertPanel::Present(view(), *m_exitAlertView);
    // The published record carries exitPrompt, which has just changed.
    publishUserInterface();
}

void PresentersModeViewController::alertView(UIAlertView&, long buttonIndex)
{
    EditorAlertPanel::TakeDown(m_exitAlertPanel);
    // The panel goes down for any index; an index that belongs to neither button changes nothing
    // else.
    if (buttonIndex != 0 && buttonIndex != 1) {
        KELMO_BASIC_ASSERT(buttonIndex == 0 || buttonIndex == 1);
        return;
    }
    handleExitPresentersModeAlertShouldExit(buttonIndex == 1);
}

void PresentersModeViewController::presentersModeExitResponse(bool shouldExit)
{
    // With the prompt up, the answer takes the same path as a finger: alertView takes the panel
    // down and acts once. Without a prompt the answer is acted on directly.
    if (m_exitAlertView && m_exitAlertView->isVisible()) {
        // The tap tells this screen as the delegate: the answer is handled there.
        m_exitAlertView->tapButtonAtIndex(shouldExit ? 1 : 0);
        return;
    }
    handleExitPresentersModeAlertShouldExit(shouldExit);
}

void PresentersModeViewController::handleExitPresentersModeAlertShouldExit(bool shouldExit)
{
    // An answer after the exit was confirmed is not acted on again.
    if (!m_state || m_state->presentersModeStatus() == kPresentersModeStatusExiting)
        return;
    if (!shouldExit) {
        performCleanupActionsAfterPresentersModeExitAlert();
        return;
    }
    // The notes are saved while the status still says they are being edited. Once it is exiting,
    // the keyboard handler returns early and would not save them.
    if (m_state->presentersModeStatus() == kPresentersModeStatusEditingNotes)
        saveAnyUpdateToPresentersNotes();
    // From here on steps, publishing and property updates are refused, whatever arrives before the
    // screen is gone.
    m_state->setPresentersModeStatus(kPresentersModeStatusExiting);
    performCleanupActionsAfterPresentersModeExitAlert();
    PresentersModeProtocol* protocol = m_protocol;
    if (!protocol)
        return;
    Ref<PresentersModeViewController> protect(*this);
    // The caching has to stop first, and that may take a while. The callback then takes the
    // controls down, finalizes and only at the end tells the protocol, so the owner is asked to
    // remove a screen that has already let go.
    protocol->stopSlideViewCachingCallbackWhenComplete([protect] {
        if (protect->m_finalized)
            return;
        protect->stopButtonsTranslatingDuringExiting();
        // Comes before finalization, which empties the gesture sets and the slide slots this needs
        // to undo its work.
        protect->removeAllControls(*protect->view());
        PresentersModeProtocol* protocol = protect->m_protocol;
        protect->finalization();
        if (protocol)
            protocol->presentersModeExitRequested();
    });
}

void PresentersModeViewController::performCleanupActionsAfterPresentersModeExitAlert()
{
    static const std::string name = "publishAfterExitAlert";
    // Sends the record again a second later, when it can say that the prompt is gone. After a
    // confirmed exit the status makes publishUserInterface return, so only a refused exit is sent.
    UIApplication::runLoop().PerformAfterDelay(*this, name, 1.0,
        [](Object& target) { static_cast<PresentersModeViewController&>(target).publishUserInterface(); });
}

void PresentersModeViewController::stopButtonsTranslatingDuringExiting()
{
    m_exitButton->setHidden(true);
    m_notesEditButton->setHidden(true);
}

// ---- Notes editing ----

void PresentersModeViewController::actionForNote()
{
    if (!m_state)
        return;
    const int32_t status = m_state->presentersModeStatus();
    if (status == kPresentersModeStatusLoading || status == kPresentersModeStatusExiting
        || status == kPresentersModeStatusFullScreen)
        return;
    // The button is a toggle: while editing it ends the edit, otherwise it starts one. Full
    // screen, loading and exiting ignore it.
    willStartEditingNotes(status != kPresentersModeStatusEditingNotes);
}

void PresentersModeViewController::willStartEditingNotes(bool start)
{
    if (!m_state)
        return;
    if (start) {
        // Stops a second start, which would put the insertion point back to the beginning while
        // someone types.
        if (m_state->presentersModeStatus() == kPresentersModeStatusEditingNotes)
            return;
        m_state->setPresentersModeStatus(kPresentersModeStatusEditingNotes);
        m_notesTextView->readOnly = false;
        m_notesTextView->placeInsertionPointAtBeginning();
        m_notesTextView->becomeFirstResponder();
    } else {
        m_state->setPresentersModeStatus(kPresentersModeStatusPresenting);
        m_notesTextView->readOnly = true;
        m_notesTextView->resignFirstResponder();
        // Must come before the update below, which loads the notes from the protocol again and
        // would overwrite the typed text.
        saveAnyUpdateToPresentersNotes();
    }
    m_state->setLayoutButtonActivated(false);
    m_state->setScrollingSlideListTrayActivated(false);
    // Arranged once before the update as well, because that update saves the pane frames and asks
    // the cache for views at those places; they have to be the frames of the new layout.
    arrangeGeometry(*view());
    updateContentThatAffectsGeometry();
}

void PresentersModeViewController::presentersModeKeyboardWasShown(const Notification& notification)
{
    if (!m_protocol || !m_state)
        return;
    const int32_t status = m_state->presentersModeStatus();
    if (status == kPresentersModeStatusExiting || status == kPresentersModeStatusEditingNotes
        || status == kPresentersModeStatusLoading)
        return;
    GraphicsRect end {};
    UIRectValue::Get(notification.UserInfo(), UIKeyboard::kFrameEndUserInfoKey, end);
    // An end frame that is not a place on the screen cuts nothing.
    const GraphicsRect bounds = view()->bounds();
    const bool usable = std::isfinite(end.x) && std::isfinite(end.y) && std::isfinite(end.width)
        && std::isfinite(end.height) && end.width >= 0 && end.height >= 0;
    // The keyboard's frame is converted into this view's coordinates before its height is used.
    GraphicsRect area = usable ? view()->convertRectFromView(end, nullptr) : GraphicsRect {};
    // At most the height of the view: a 400 high keyboard over a 320 high view counts as 320.
    area.height = std::clamp(area.height, 0.0, std::max(bounds.height, 0.0));
    m_state->setKeyboardAreaWhenEditingNotes(area);
    willStartEditingNotes(true);
    updateViewPropertiesForState();
    arrangeGeometry(*view());
    view()->setNeedsDisplay();
}

void PresentersModeViewController::presentersModeKeyboardWasHidden(const Notification&)
{
    if (!m_protocol || !m_state)
        return;
    const int32_t status = m_state->presentersModeStatus();
    if (status == kPresentersModeStatusExiting || status == kPresentersModeStatusLoading
        || status == kPresentersModeStatusFullScreen)
        return;
    // Cleared before the edit ends, so that the arrangement made there has the full height again.
    m_state->setKeyboardAreaWhenEditingNotes({});
    willStartEditingNotes(false);
}

// The closures capture this screen without holding it; finalization removes them along with its
// other observers.
void PresentersModeViewController::registerForKeyboardNotifications()
{
    NotificationCenter& centre = NotificationCenter::Default();
    centre.AddObserver(this, &UIKeyboard::kDidShowNotification(), nullptr,
        [this](const Notification& notification) { presentersModeKeyboardWasShown(notification); });
    centre.AddObserver(this, &UIKeyboard::kWillHideNotification(), nullptr,
        [this](const Notification& notification) { presentersModeKeyboardWasHidden(notification); });
}

void PresentersModeViewController::unregisterKeyboardNotifications()
{
    NotificationCenter& centre = NotificationCenter::Default();
    centre.RemoveObserver(this, &UIKeyboard::kDidShowNotification(), nullptr);
    centre.RemoveObserver(this, &UIKeyboard::kWillHideNotification(), nullptr);
}

void PresentersModeViewController::fullScreenExited()
{
    if (!m_state)
        return;
    // The look of the screen follows from the status, so leaving full screen is a change of status
    // and a layout pass.
    m_state->setPresentersModeStatus(kPresentersModeStatusPresenting);
    viewWillLayoutSubviews();
}

// ---- Watch state ----

void PresentersModeViewController::publishUserInterface()
{
    if (!m_state || !m_protocol || m_finalized)
        return;
    const int32_t status = m_state->presentersModeStatus();
    if (status == kPresentersModeStatusExiting)
        return;
    // While loading only a banner is sent. Afterwards each publish sends the whole record, so the
    // receiver needs no earlier one.
    if (status == kPresentersModeStatusLoading) {
        Ref<Dictionary> banner = Dictionary::Create(1);
        banner->Set(u"bannerMessage", String::Create(text(u"Loading")));
        m_protocol->publishUserInterfaceAsModel(*banner);
        return;
    }
    if (RefPtr<Dictionary> record = propertyListFromDurableStateAndUIState())
        m_protocol->publishUserInterfaceAsModel(*record);
}

// Collects the state and what the screen shows into thirteen entries. It is more than a read: it
// may build the map of playing slides and set up the current slide's animations. Slide and step
// are counted from 0 here, while the labels on the screen show slide 0 as 1.
RefPtr<Dictionary> PresentersModeViewController::propertyListFromDurableStateAndUIState()
{
    if (!m_state)
        return nullptr;
    const SlidePositioning current = m_state->currentSlidePositioning();
    Ref<Dictionary> record = Dictionary::Create(13);
    record->Set(u"currentSlide", Number::CreateInteger(current.slideIndex));
    // The slides that play, counted on first need: the watch shows them
    // whether or not the slide strip has asked yet.
    int32_t total = 0;
    SlideListToSlideMap(nullptr, &total);
    record->Set(u"totalSlides", Number::CreateInteger(total));
    int64_t animations = 0;
    if (SingleSlideView* slide = m_slideViews[kCurrentSlide].get()) {
        // The number of tap animations is asked for next, so the scheduler is set up first if it
        // is missing.
        if (!slide->animationScheduler() && m_protocol && current.slideIndex >= 0)
            m_protocol->refreshAnimationSchedulerForSlideView(*slide, current.slideIndex, false);
        animations = slide->numberOfTapAnimations();
    }
    record->Set(u"totalAnimations", Number::CreateInteger(animations));
    record->Set(u"currentAnimation", Number::CreateInteger(current.tapIndex));
    PresentersModeTimer* clocks = m_presentersModeTimer.get();
    const double elapsed = clocks ? clocks->timeInSecondsFromTimer(kTimerTypeElapsed) : 0;
    const double countdown = clocks ? clocks->timeInSecondsFromTimer(kTimerTypeCountdown) : 0;
    record->Set(u"elapsedTime", Number::CreateDouble(elapsed));
    record->Set(u"countdownTime", Number::CreateDouble(countdown));
    const uint64_t shown = timerTypeShownInUI();
    record->Set(u"timerShownToUser", Number::CreateInteger(static_cast<int64_t>(shown)));
    record->Set(u"elapsedTimeStatus",
        Number::CreateInteger(clocks ? static_cast<int64_t>(clocks->statusForTimer(kTimerTypeElapsed)) : 0));
    record->Set(u"countdownTimeStatus",
        Number::CreateInteger(clocks ? static_cast<int64_t>(clocks->statusForTimer(kTimerTypeCountdown)) : 0));
    record->Set(u"settingCountdownTime", Number::CreateBoolean(isSettingCountdownValue()));
    record->Set(
        u"externalDisplayPresent", Number::CreateBoolean(m_protocol && m_protocol->externalDisplayCurrentlyPresent()));
    const char16_t* threshold = u"timerDisplayRunning";
    // Expired is tested first because an expired value is below 30 too. A countdown at 12 reads as
    // nearly expired, one at -3 as expired; the elapsed clock reads as running at any value.
    if (shown == kTimerTypeCountdown && PresentersModeTimer::timerValueExpired(countdown))
        threshold = u"timerDisplayExpired";
    else if (shown == kTimerTypeCountdown && PresentersModeTimer::timerValueNearExpiration(countdown))
        threshold = u"timerDisplayNearlyExpired";
    record->Set(u"timerDisplayThreshold", String::Create(threshold));
    record->Set(u"exitPrompt", Number::CreateBoolean(m_exitAlertView && m_exitAlertView->isVisible()));
    return record;
}

// Answers true once for each change and remembers what it saw, so a second call with the same
// value answers false. From 31 to 29 it is true, from 29 to 28 false, and true again on reaching
// 0. A call made elsewhere would swallow the change that updateCurrentTimerLabel waits for. While
// the elapsed clock shows, the marks stay as they are.
bool PresentersModeViewController::timerEventNeedsPublishing()
{
    if (timerTypeShownInUI() != kTimerTypeCountdown || !m_presentersModeTimer)
        return false;
    const double value = m_presentersModeTimer->timeInSecondsFromTimer(kTimerTypeCountdown);
    const bool expired = PresentersModeTimer::timerValueExpired(value);
    const bool near = PresentersModeTimer::timerValueNearExpiration(value);
    const bool changed = expired != oldExpiryThresholdCrossed || near != oldWarningThresholdCrossed;
    oldExpiryThresholdCrossed = expired;
    oldWarningThresholdCrossed = near;
    return changed;
}

// After this a countdown already below 30 seconds counts as a new crossing and is published again.
void PresentersModeViewController::forgetPublishedTimerThresholds()
{
    oldWarningThresholdCrossed = false;
    oldExpiryThresholdCrossed = false;
}

// ---- Clocks ----

void PresentersModeViewController::initializePresentationTimer()
{
    if (!m_state)
        return;
    m_presentersModeTimer = PresentersModeTimer::initWithState(m_state.get());
    const bool countdownRuns = m_presentersModeTimer->statusForTimer(kTimerTypeCountdown) == kTimerStatusRunning;
    // A countdown that was left running comes up as the shown clock on a new screen; otherwise the
    // elapsed clock does.
    m_countdownSegmentedControl->setSelectedSegmentIndex(countdownRuns ? 1 : 0);
    updateButtonLabels();
    updateCurrentTimerLabel();
}

uint64_t PresentersModeViewController::timerTypeShownInUI() const
{
    // The segmented control is the only record of which clock is shown. An index other than 0 or 1
    // is reported and read as the elapsed clock.
    const long index = m_countdownSegmentedControl ? m_countdownSegmentedControl->selectedSegmentIndex() : 0;
    if (index == 0)
        return kTimerTypeElapsed;
    if (index == 1)
        return kTimerTypeCountdown;
    KELMO_BASIC_ASSERT(index == 0 || index == 1);
    return kTimerTypeElapsed;
}

void PresentersModeViewController::setTimerLabel(UILabel& label, const std::u16string& value)
{
    const PresentersModeGeometry::Font font = PresentersModeGeometry(geometryContext()).timerLabelFont();
    label.setFont(Font::CreateWithUTF8(font.name, font.size));
    label.setText(value);
}

// The font is chosen by the length of the title, so the two are set together.
void PresentersModeViewController::setControlButton(UIButton& button, const std::u16string& value)
{
    button.setTitle(value);
    const PresentersModeGeometry::Font font = PresentersModeGeometry(geometryContext()).controlButtonFont(value.size());
    button.setTitleFont(Font::CreateWithUTF8(font.name, font.size));
}

void PresentersModeViewController::updateCurrentTimerLabel()
{
    // While the wheels are up the label shows their value, written by didSelectRow, and a tick
    // must not write over it.
    if (isSettingCountdownValue() || !m_presentersModeTimer || !m_currentTimerLabel)
        return;
    const uint64_t shown = timerTypeShownInUI();
    const double value = m_presentersModeTimer->timeInSecondsFromTimer(shown);
    setTimerLabel(*m_currentTimerLabel, PresentersModeTimer::HHMMSS_fromSeconds(value));
    m_currentTimerLabel->setTextColor(m_colors[kCountdownLabel]);
    const bool red = shown == kTimerTypeCountdown && PresentersModeTimer::timerValueExpired(value);
    m_currentTimerLabel->setBackgroundColor(red ? GraphicsColor { 1, 0, 0, 1 } : m_colors[kOffWhiteBackground]);
    // Runs at every tick, but publishes only when the countdown crosses one of its limits.
    if (timerEventNeedsPublishing())
        publishUserInterface();
}

void PresentersModeViewController::initializeIdealControlButtonWidth()
{
    // The widest of the four titles plus 6 serves both buttons, so they do not change size when
    // Start becomes Pause. Fitted widths of 40, 52, 48 and 46 give 58.
    _buttonIdealWidth = 0;
    for (const char16_t* key : { u"Set", u"Reset", u"Pause", u"Start" }) {
        setControlButton(*m_startPauseButton, text(key));
        m_startPauseButton->sizeToFit();
        _buttonIdealWidth = std::max(_buttonIdealWidth, m_startPauseButton->frame().width);
    }
    _buttonIdealWidth += 6;
    KELMO_BASIC_ASSERT(_buttonIdealWidth > 0.0);
}

void PresentersModeViewController::makeControlButtonsIdealSize()
{
    for (UIButton* button : { m_startPauseButton.get(), m_setResetButton.get() }) {
        const GraphicsRect frame = button->frame();
        // Square, because a corner radius of half the width makes a circle only when width and
        // height are equal.
        button->setFrame({ frame.x, frame.y, _buttonIdealWidth, _buttonIdealWidth });
    }
}

void PresentersModeViewController::makeTimerButtonsCircular()
{
    makeControlButtonsIdealSize();
    for (UIButton* button : { m_startPauseButton.get(), m_setResetButton.get() }) {
        GraphicsRect frame = button->frame();
        frame.height = frame.width;
        button->setFrame(frame);
        KELMO_BASIC_ASSERT(std::abs(button->frame().width - button->frame().height) < 1.0);
        CALayer& layer = button->layer();
        layer.setMasksToBounds(true);
        // A width of 58 gives a radius of 29. The radius is not worked out again when the frame
        // changes later, so a caller that sets another size needs that in mind.
        layer.setCornerRadius(frame.width / 2);
        layer.setBorderWidth(1);
        layer.setBorderColor(button->titleColorForState(kUIControlStateNormal));
    }
}

// Takes back the corners and the border and returns the buttons to the size of their titles.
void PresentersModeViewController::revertTimerButtonsCircularAppearance()
{
    for (UIButton* button : { m_startPauseButton.get(), m_setResetButton.get() }) {
        button->layer().setCornerRadius(0);
        button->layer().setBorderWidth(0);
        button->sizeToFit();
    }
}

void PresentersModeViewController::addTimerControlsTo(UIView& v)
{
    m_countdownSegmentedControl->addTarget(
        this, [this](UIControl&, UIEvent*) { actionElapsedCountdownChangedValue(); }, kUIControlEventValueChanged);
    // This screen's control only; other screens' controls keep their colours.
    m_countdownSegmentedControl->setTitleColor(GraphicsColor { 1, 1, 1, 1 }, kUIControlStateSelected);
    m_countdownSegmentedControl->setTitleColor(m_colors[kSegmentedControlNormal], kUIControlStateNormal);
    v.addSubview(*m_countdownSegmentedControl);
    m_startPauseButton->addTarget(
        this, [this](UIControl&, UIEvent*) { actionStartPauseTimer(); }, kUIControlEventTouchUpInside);
    v.addSubview(*m_startPauseButton);
    m_setResetButton->addTarget(
        this, [this](UIControl&, UIEvent*) { actionResetTimer(); }, kUIControlEventTouchUpInside);
    v.addSubview(*m_setResetButton);
    v.addSubview(*m_currentTimerLabel);
}

void PresentersModeViewController::updateTimerButtonLabels()
{
    if (!m_startPauseButton || !m_setResetButton || !m_countdownSegmentedControl)
        return;
    m_startPauseButton->setHidden(shouldHideStartPauseButton());
    // With the wheels up the choice of clock is locked, since the chosen time belongs to the
    // countdown. The titles are left alone, so the second button goes on reading Set, which is
    // what it does then.
    if (isSettingCountdownValue()) {
        m_countdownSegmentedControl->setUserInteractionEnabled(false);
        return;
    }
    m_countdownSegmentedControl->setUserInteractionEnabled(true);
    if (!m_presentersModeTimer)
        return;
    const uint64_t shown = timerTypeShownInUI();
    const bool running = m_presentersModeTimer->statusForTimer(shown) == kTimerStatusRunning;
    const char16_t* startPause = running ? u"Pause" : u"Start";
    // Set appears only for a paused countdown. The same condition decides in actionResetTimer
    // whether the wheels open, so the two have to change together.
    const char16_t* setReset = shown == kTimerTypeCountdown && !running ? u"Set" : u"Reset";
    setControlButton(*m_startPauseButton, text(startPause));
    setControlButton(*m_setResetButton, text(setReset));
    makeTimerButtonsCircular();
}

void PresentersModeViewController::actionStartPauseTimer()
{
    if (isSettingCountdownValue()) {
        // The text is a non-null pointer, so its negation is false and the assert reports each
        // time. The button is hidden while the wheels are up, so a tap does not lead here.
        KELMO_BASIC_ASSERT(!"Cannot start/pause the timer whilst setting the countdown value");
    } else if (m_presentersModeTimer) {
        const uint64_t shown = timerTypeShownInUI();
        if (m_presentersModeTimer->statusForTimer(shown) == kTimerStatusPaused)
            m_presentersModeTimer->startTimer(shown);
        else
            m_presentersModeTimer->pauseTimer(shown);
    }
    updateButtonLabels();
    // A paused clock shows the value it stopped at, not the last tick's.
    updateCurrentTimerLabel();
    publishUserInterface();
}

// One button with three meanings: with the wheels up it stores their time and closes them, for a
// paused countdown it opens them, and in the other cases it puts the shown clock back to the value
// last set, leaving it running if it ran.
void PresentersModeViewController::actionResetTimer()
{
    if (!m_presentersModeTimer)
        return;
    if (isSettingCountdownValue()) {
        // The wheels are read before removePicker, which lets go of them.
        m_presentersModeTimer->setTimer(kTimerTypeCountdown, static_cast<double>(secondsFromPicker(*m_picker)));
        removePicker();
    } else if (timerTypeShownInUI() == kTimerTypeCountdown
        && m_presentersModeTimer->statusForTimer(kTimerTypeCountdown) == kTimerStatusPaused) {
        introducePicker();
        publishUserInterface();
        return;
    } else {
        m_presentersModeTimer->resetTimer(timerTypeShownInUI());
        updateCurrentTimerLabel();
    }
    publishUserInterface();
}

void PresentersModeViewController::actionElapsedCountdownChangedValue()
{
    // With the wheels up the label and titles belong to them and are not touched.
    if (!isSettingCountdownValue()) {
        updateButtonLabels();
        updateCurrentTimerLabel();
    }
    publishUserInterface();
}

void PresentersModeViewController::presentersModeTimerCallback(const Notification&)
{
    // The tick carries no time. The label is worked out afresh, so a late or missed tick loses
    // nothing.
    updateCurrentTimerLabel();
}

void PresentersModeViewController::registerForPresentersModeTimerNotifications()
{
    NotificationCenter::Default().AddObserver(this, String::Create(kPresentersModeTimerNotification).get(), nullptr,
        [this](const Notification& notification) { presentersModeTimerCallback(notification); });
}

void PresentersModeViewController::unregisterForPresentersModeTimerNotifications()
{
    NotificationCenter::Default().RemoveObserver(this, String::Create(kPresentersModeTimerNotification).get(), nullptr);
}

void PresentersModeViewController::introducePicker()
{
    if (m_picker || !m_presentersModeTimer || !m_state)
        return;
    // Has to run before m_picker is set: once the wheels are up both updates leave the texts as
    // they are, and the button must read Set by then.
    updateButtonLabels();
    updateCurrentTimerLabel();
    UIView* root = viewIfLoaded();
    const GraphicsRect rootFrame = root ? root->frame() : GraphicsRect {};
    Ref<UIPickerView> picker
        = UIPickerView::Create(PresentersModeGeometry(geometryContext())
                                   .pickerAreaRelativeToTimerLabelRect(m_currentTimerLabel->frame(), rootFrame));
    picker->setDataSource(this);
    picker->setDelegate(this);
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    PresentersModeTimer::convertSeconds(
        m_presentersModeTimer->initialTimeValueInSecondsFromTimer(kTimerTypeCountdown), &hours, &minutes, &seconds);
    // The wheels cannot show more than 23:59:45; a longer value shows as much.
    picker->selectRow(std::min<int64_t>(hours, kPickerRows[0] - 1), 0, false);
    picker->selectRow(minutes, 1, false);
    // Rounds down to a quarter minute: 3725 seconds are 1:02:05 and select rows 1, 2 and 0, which
    // is 1:02:00.
    picker->selectRow(seconds / 15, 2, false);
    picker->setBackgroundColor(m_colors[kOffWhiteBackground]);
    // Stored only after the first rows are selected, so a report caused by those selections does
    // not match m_picker and didSelectRow ignores it.
    m_picker = picker.get();
    if (root) {
        root->addSubview(picker);
        // The current slide makes room for the wheels.
        root->setNeedsLayout();
    }
    updateViewPropertiesForState();
}

void PresentersModeViewController::removePicker()
{
    if (m_picker) {
        // A wheel still settling must not reach this screen once it goes.
        m_picker->setDataSource(nullptr);
        m_picker->setDelegate(nullptr);
        m_picker->removeFromSuperview();
        m_picker = nullptr;
    }
    // With m_picker gone the titles and the label follow the clocks again, so they are brought up
    // to date here.
    updateButtonLabels();
    updateCurrentTimerLabel();
    if (UIView* root = viewIfLoaded())
        root->setNeedsLayout();
    updateViewPropertiesForState();
}

long PresentersModeViewController::secondsFromPicker(UIPickerView& picker)
{
    // A wheel with no selection (-1) counts as its first row.
    long rows[3];
    for (long component = 0; component < 3; ++component)
        rows[component] = std::clamp(picker.selectedRowInComponent(component), 0L, kPickerRows[component] - 1);
    // Rows 1, 2 and 3 give 3600 + 120 + 45 = 3765 seconds. After the clamping the largest total is
    // 86385, that is 23:59:45.
    const long total = rows[0] * 3600 + rows[1] * 60 + rows[2] * 15;
    KELMO_BASIC_ASSERT(total >= 0);
    return std::max(total, 0L);
}

long PresentersModeViewController::numberOfComponentsInPickerView(UIPickerView&)
{
    return 3;
}

long PresentersModeViewController::numberOfRowsInComponent(UIPickerView&, long component)
{
    // A component outside the three has no rows, which matches viewForRow giving it no view.
    return component >= 0 && component < 3 ? kPickerRows[component] : 0;
}

std::optional<double> PresentersModeViewController::rowHeightForComponent(UIPickerView&, long)
{
    return 20.0;
}

RefPtr<UIView> PresentersModeViewController::viewForRow(UIPickerView&, long row, long component, UIView*)
{
    if (component < 0 || component >= 3 || row < 0 || row >= kPickerRows[component])
        return nullptr;
    char value[32];
    // The third wheel shows seconds, not row numbers: rows 0 to 3 read 00, 15, 30 and 45.
    std::snprintf(value, sizeof value, "%2.2lu", static_cast<unsigned long>(component == 2 ? row * 15 : row));
    Ref<UILabel> label = UILabel::Create();
    label->setText(std::u16string(value, value + std::char_traits<char>::length(value)));
    label->sizeToFit();
    label->setTextAlignment(StringDrawing::Alignment::kLeft);
    return label;
}

void PresentersModeViewController::didSelectRow(UIPickerView& picker, long, long)
{
    // Only the live wheels may write the label. The countdown itself is unchanged until the Set
    // button stores the value.
    if (&picker != m_picker.get() || !m_currentTimerLabel)
        return;
    setTimerLabel(*m_currentTimerLabel, PresentersModeTimer::HHMMSS_fromSeconds(secondsFromPicker(picker)));
}

// ---- Controls, labels and touch handlers ----

std::u16string PresentersModeViewController::labelWithPosition(SlidePositioning position, bool hasAnimations)
{
    if (position.slideIndex < 0)
        return {};
    // Widened before the 1 is added, so the largest index does not overflow. Slide index 2 at step
    // 2 reads 3c, or plain 3 when the slide has no tap animations.
    const std::string number = std::to_string(static_cast<int64_t>(position.slideIndex) + 1);
    std::u16string text(number.begin(), number.end());
    if (!hasAnimations)
        return text;
    // The letters a to z cover steps 0 to 25. From step 26 on three dots stand in for the number
    // as well.
    if (position.tapIndex > 25)
        return u"...";
    if (position.tapIndex < 0)
        return text + u'a';
    return text + static_cast<char16_t>(u'a' + position.tapIndex);
}

void PresentersModeViewController::updateSlideLabels()
{
    if (!m_state)
        return;
    // In the order of the slots. The last entry has no slide, so its label comes out empty.
    const SlidePositioning positions[5] = { m_state->previousSlidePositioning(), m_state->currentSlidePositioning(),
        m_state->nextSlidePositioning(), m_state->flyInPositioning(), { -1, 0 } };
    for (int32_t i = 0; i < 5; ++i) {
        SingleSlideView* slide = m_slideViews[i].get();
        SlidePositioning position { positions[i].slideIndex, 0 };
        if (i == kFlyInSlide)
            position.tapIndex = 0;
        // The step comes from the slide view, which knows what it has played, and not from the
        // state.
        if (i <= kNextSlide && slide)
            position.tapIndex = slide->tapsConsumed();
        if (i == kLayoutTrayBackground)
            position = { -1, 0 };
        // The question for tap animations below decides whether a letter is shown, so the
        // scheduler is set up first.
        if (slide && !slide->animationScheduler() && m_protocol && position.slideIndex >= 0)
            m_protocol->refreshAnimationSchedulerForSlideView(*slide, position.slideIndex, false);
        const bool hasAnimations = slide && slide->numberOfTapAnimations() > 0;
        UILabel& label = *m_slideNumberLabels[i];
        label.setText(labelWithPosition(position, hasAnimations));
        setSlideNumberLabel(label, i);
        label.sizeToFit();
    }
}

void PresentersModeViewController::setSlideNumberLabel(UILabel& label, int32_t element)
{
    const PresentersModeGeometry::Font font = PresentersModeGeometry::slideNumberFont();
    label.setFont(Font::CreateWithUTF8(font.name, font.size));
    label.setTextColor(element == kCurrentSlide ? m_colors[kCurrentSlideNumber] : m_colors[kSiblingSlideNumber]);
}

void PresentersModeViewController::updateGeometryForSlideLabels()
{
    const PresentersModeGeometry g(geometryContext());
    for (auto& label : m_slideNumberLabels)
        label->sizeToFit();
    // An empty slot has no slide view to measure from; its image view was given the same frame by
    // arrangeGeometry.
    auto frameOf = [this](int32_t element) {
        return m_slideViews[element] ? m_slideViews[element]->frame() : m_imageViews[element]->frame();
    };
    m_slideNumberLabels[kCurrentSlide]->setFrame(g.areaForSlideNumberLabelGivenCurrentSlideArea(
        frameOf(kCurrentSlide), m_slideNumberLabels[kCurrentSlide]->frame()));
    m_slideNumberLabels[kPreviousSlide]->setFrame(g.areaForSlideNumberLabelGivenPreviousSlideArea(
        frameOf(kPreviousSlide), m_slideNumberLabels[kPreviousSlide]->frame()));
    m_slideNumberLabels[kNextSlide]->setFrame(
        g.areaForSlideNumberLabelGivenNextSlideArea(frameOf(kNextSlide), m_slideNumberLabels[kNextSlide]->frame()));
}

void PresentersModeViewController::updateSlideLabelsAndGeometry()
{
    updateSlideLabels();
    updateGeometryForSlideLabels();
}

void PresentersModeViewController::updateButtonLabels()
{
    updateTimerButtonLabels();
    updateNotesButtonLabels();
}

void PresentersModeViewController::updateNotesButtonLabels()
{
    if (!m_notesEditButton)
        return;
    const int32_t status = m_state ? m_state->presentersModeStatus() : kPresentersModeStatusExiting;
    // The button is offered only while there is no external display. Without a state it is treated
    // as exiting and left blank.
    const bool offered = status != kPresentersModeStatusLoading && status != kPresentersModeStatusExiting && m_protocol
        && !m_protocol->externalDisplayCurrentlyPresent();
    // Three looks: a pencil when an edit can start, the word Done during one, and nothing
    // otherwise. Title and picture are both set each time, because arrangeGeometry fits the button
    // to whatever it holds.
    if (offered && status != kPresentersModeStatusEditingNotes) {
        m_notesEditButton->setTitle(std::u16string());
        m_notesEditButton->setImage(paintedImage("editPencil", m_colors[kEditNotesButton]));
        m_notesEditButton->setImage(paintedImage("editPencil", m_colors[kHighlight]), kUIControlStateHighlighted);
    } else if (offered) {
        m_notesEditButton->setTitle(text(u"Done"));
        m_notesEditButton->setImage(nullptr);
        m_notesEditButton->setImage(nullptr, kUIControlStateHighlighted);
    } else {
        m_notesEditButton->setTitle(std::u16string());
        m_notesEditButton->setImage(nullptr);
        m_notesEditButton->setImage(nullptr, kUIControlStateHighlighted);
    }
}

void PresentersModeViewController::updateSlideNotesForSlideAtIndex(int32_t index)
{
    if (!m_protocol || !m_notesTextView)
        return;
    GraphicsSize content = m_notesTextView->contentSize();
    const GraphicsRect bounds = m_notesTextView->bounds();
    // Content wider than the view is cut to its width, so that the text does not scroll sideways.
    if (content.width > bounds.width)
        m_notesTextView->setContentSize({ bounds.width, content.height });
    // A new slide's notes start at the top, wherever the last ones were scrolled to.
    m_notesTextView->setContentOffset({ 0, 0 });
    m_protocol->updatePresenterNotesInView(*m_notesTextView, index);
}

void PresentersModeViewController::saveAnyUpdateToPresentersNotes()
{
    if (!m_protocol || !m_state || !m_notesTextView)
        return;
    // The text goes to the slide the state names now, so an edit has to be saved before the
    // position changes.
    m_protocol->updateNotesForSlideAtIndex(m_state->currentSlidePositioning().slideIndex, *m_notesTextView);
}

void PresentersModeViewController::replaceViewFrom(int32_t element, int32_t slideIndex)
{
    if (element < 0 || element > 4 || !m_cache || !m_slideViews[element])
        return;
    RefPtr<SingleSlideView> replacement
        = m_cache->singleSlideViewForSlideAtIndex(slideIndex, m_slideViews[element]->frame(), false);
    // If the cache has no view to give, the old one stays in its place.
    if (!replacement)
        return;
    // The parent is read first, because a removed view no longer has one.
    UIView* parent = m_slideViews[element]->superview();
    m_slideViews[element]->removeFromSuperview();
    if (parent)
        parent->addSubview(*replacement);
    m_slideViews[element] = replacement;
}

void PresentersModeViewController::getPositioningForPreviousSlide(
    SlidePositioning* previousPosition, SlidePositioning* nextPosition, SingleSlideView* currentSlideView)
{
    KELMO_BASIC_ASSERT(previousPosition);
    KELMO_BASIC_ASSERT(nextPosition);
    KELMO_BASIC_ASSERT(currentSlideView);
    if (!previousPosition || !nextPosition || !currentSlideView || !m_state || !m_protocol)
        return;
    updateCurrentPositioningFromSlideView(*currentSlideView);
    const SlidePositioning current = m_state->currentSlidePositioning();
    // With all taps played the next position is the next slide at step 0; otherwise it is one step
    // on. For three tap animations, step 1 leads to step 2 and step 3 to the next slide. The
    // previous position is a whole slide back.
    if (static_cast<int32_t>(currentSlideView->numberOfTapAnimations()) == current.tapIndex)
        *nextPosition = { m_protocol->nextSlideIndexGivenIndex(current.slideIndex), 0 };
    else
        *nextPosition = { current.slideIndex, current.tapIndex + 1 };
    *previousPosition = { m_protocol->previousSlideIndexGivenIndex(current.slideIndex), 0 };
}

void PresentersModeViewController::addShadowLevel(double level, UIView* target)
{
    // A level near 0 leaves the view as it is; it does not take away a shadow set before. A view
    // with an empty frame is passed over too.
    if (!target || level <= 0.01 || target->frame() == GraphicsRect {})
        return;
    // Masking to the bounds would cut off the shadow, which lies outside them.
    target->setMasksToBounds(false);
    target->setShadowColor({ 0, 0, 0, 1 });
    target->setShadowRadius(level);
    // Level 8 gives an opacity of 0.8 and level 3 gives 0.3, with the level itself as the radius.
    target->setShadowOpacity(static_cast<float>(level / 10));
}

void PresentersModeViewController::makeView(UIView* target, UIView* parent, bool frontMost, double level)
{
    if (!target || !parent) {
        KELMO_BASIC_ASSERT(target && parent);
        return;
    }
    if (frontMost) {
        // The slide is raised above all its siblings, so the loading bar, its text and the
        // transition hint have to be raised again after it.
        parent->bringSubviewToFront(*target);
        for (UIView* above : { static_cast<UIView*>(m_progressIndicator.get()),
                 static_cast<UIView*>(m_progressMessage.get()), m_transitionHint.get() })
            if (above && above->superview() == parent)
                parent->bringSubviewToFront(*above);
    } else {
        parent->sendSubviewToBack(*target);
    }
    addShadowLevel(level, target);
}

void PresentersModeViewController::addSlideImageShadows()
{
    const bool phone = IsiPhoneApp();
    addShadowLevel(phone ? 0 : 8, m_imageViews[kCurrentSlide].get());
    addShadowLevel(phone ? 0 : 3, m_imageViews[kPreviousSlide].get());
    addShadowLevel(phone ? 0 : 3, m_imageViews[kNextSlide].get());
}

// Takes the screen apart before finalization. The exit and notes edit buttons are not in the
// lists; stopButtonsTranslatingDuringExiting has hidden them.
void PresentersModeViewController::removeAllControls(UIView& root)
{
    root.setBackgroundColor(std::nullopt);
    for (UIView* widget :
        { static_cast<UIView*>(m_progressIndicator.get()), static_cast<UIView*>(m_progressMessage.get()),
            m_transitionHint.get(), static_cast<UIView*>(m_countdownSegmentedControl.get()),
            static_cast<UIView*>(m_startPauseButton.get()), static_cast<UIView*>(m_setResetButton.get()),
            static_cast<UIView*>(m_currentTimerLabel.get()), static_cast<UIView*>(m_picker.get()) })
        if (widget)
            widget->removeFromSuperview();
    // The pinch is detached while the slide and image views are still in their slots.
    removeGesturesToToggleFullScreenMode();
    for (UIView* widget : { static_cast<UIView*>(m_closeFullScreenModeButton.get()),
             static_cast<UIView*>(m_scrollingSlideListTrayButton.get()), static_cast<UIView*>(m_layoutButton.get()) })
        if (widget)
            widget->removeFromSuperview();
    m_softEdgeNotesContainerView->removeSoftEdge();
    m_notesTextView->removeFromSuperview();
    m_softEdgeNotesContainerView->removeFromSuperview();
    detach(m_imageGestures, 10, m_imageViews[kLayoutTrayBackground].get());
    for (auto& image : m_imageViews)
        image->removeFromSuperview();
    for (auto& slide : m_slideViews)
        if (slide)
            slide->removeFromSuperview();
    for (auto& label : m_slideNumberLabels)
        label->removeFromSuperview();
}

void PresentersModeViewController::attach(std::vector<Ref<UIGestureRecognizer>>& set, size_t slot, UIView* target)
{
    // An attached recogniser is left alone, so the add methods can run at each update without
    // adding it twice.
    if (!target || slot >= set.size() || set[slot]->view() == target)
        return;
    target->addGestureRecognizer(set[slot]);
    // In UIKit an image view ignores touches until this is switched on.
    target->setUserInteractionEnabled(true);
}

void PresentersModeViewController::detach(std::vector<Ref<UIGestureRecognizer>>& set, size_t slot, UIView* target)
{
    // Acts only if the recogniser sits on this very view, so a call for a slot that was never
    // attached does nothing.
    if (!target || slot >= set.size() || set[slot]->view() != target)
        return;
    target->removeGestureRecognizer(set[slot]);
}

// Slot 11 is the pinch, from the set that belongs to each kind of view.
void PresentersModeViewController::addGesturesToToggleFullScreenMode()
{
    attach(m_imageGestures, 11, m_imageViews[kCurrentSlide].get());
    attach(m_slideGestures, 11, m_slideViews[kCurrentSlide].get());
}

void PresentersModeViewController::removeGesturesToToggleFullScreenMode()
{
    detach(m_imageGestures, 11, m_imageViews[kCurrentSlide].get());
    detach(m_slideGestures, 11, m_slideViews[kCurrentSlide].get());
}

void PresentersModeViewController::addTouchHandlerCurrentSlideAdvance()
{
    // A tap in slot 1 and a left swipe in slot 4 advance; the right swipe in slot 5 goes back.
    for (size_t slot : { 1, 4, 5 }) {
        attach(m_slideGestures, slot, m_slideViews[kCurrentSlide].get());
        attach(m_imageGestures, slot, m_imageViews[kCurrentSlide].get());
    }
}

void PresentersModeViewController::removeTouchHandlerCurrentSlideAdvance()
{
    for (size_t slot : { 1, 4, 5 }) {
        detach(m_slideGestures, slot, m_slideViews[kCurrentSlide].get());
        detach(m_imageGestures, slot, m_imageViews[kCurrentSlide].get());
    }
}

void PresentersModeViewController::addTouchHandlerNextSlideAdvance()
{
    // On the next slide's pane a tap advances, as does a left swipe; the right swipe in slot 7
    // goes back.
    for (size_t slot : { 2, 6, 7 }) {
        attach(m_slideGestures, slot, m_slideViews[kNextSlide].get());
        attach(m_imageGestures, slot, m_imageViews[kNextSlide].get());
    }
}

void PresentersModeViewController::removeTouchHandlerNextSlideAdvance()
{
    for (size_t slot : { 2, 6, 7 }) {
        detach(m_slideGestures, slot, m_slideViews[kNextSlide].get());
        detach(m_imageGestures, slot, m_imageViews[kNextSlide].get());
    }
}

void PresentersModeViewController::addTouchHandlerPreviousSlide()
{
    // Here the tap goes back; slot 8 is the left swipe that advances and slot 9 the right swipe
    // that goes back.
    for (size_t slot : { 3, 9, 8 }) {
        attach(m_slideGestures, slot, m_slideViews[kPreviousSlide].get());
        attach(m_imageGestures, slot, m_imageViews[kPreviousSlide].get());
    }
}

void PresentersModeViewController::removeTouchHandlerPreviousSlide()
{
    for (size_t slot : { 3, 9, 8 }) {
        detach(m_slideGestures, slot, m_slideViews[kPreviousSlide].get());
        detach(m_imageGestures, slot, m_imageViews[kPreviousSlide].get());
    }
}

// Brings everything but the frames into step with the status. The labels come last for a reason:
// hideWidgetsForState shows or hides the start/pause button together with the other clock widgets,
// and updateTimerButtonLabels then applies that button's stricter rule.
void PresentersModeViewController::updateViewPropertiesForState()
{
    if (!m_state || m_finalized || m_state->presentersModeStatus() == kPresentersModeStatusExiting)
        return;
    updateTouchHandlersForState();
    updateImagesForState();
    hideWidgetsForState();
    currentSlideToFront();
    updateButtonLabels();
}

// Full screen keeps the pinch and the current slide's touches. Editing the notes drops all of
// them, so a tap beside the text does not turn the slide. Loading and exiting leave the handlers
// as they are.
void PresentersModeViewController::updateTouchHandlersForState()
{
    const int32_t status = m_state ? m_state->presentersModeStatus() : kPresentersModeStatusExiting;
    if (status == kPresentersModeStatusPresenting) {
        addGesturesToToggleFullScreenMode();
        addTouchHandlerCurrentSlideAdvance();
        addTouchHandlerNextSlideAdvance();
        addTouchHandlerPreviousSlide();
    } else if (status == kPresentersModeStatusFullScreen) {
        addGesturesToToggleFullScreenMode();
        addTouchHandlerCurrentSlideAdvance();
        removeTouchHandlerNextSlideAdvance();
        removeTouchHandlerPreviousSlide();
    } else if (status == kPresentersModeStatusEditingNotes) {
        removeGesturesToToggleFullScreenMode();
        removeTouchHandlerCurrentSlideAdvance();
        removeTouchHandlerNextSlideAdvance();
        removeTouchHandlerPreviousSlide();
    }
}

void PresentersModeViewController::updateImagesForState()
{
    if (!m_layoutButton || !m_state)
        return;
    UIView* root = viewIfLoaded();
    // The grid icon takes the root's tint while the layout tray is open and goes back to its own
    // colour when it closes.
    const GraphicsColor colour = m_state->layoutButtonActivated() && root ? root->tintColor() : m_colors[kExitButton];
    m_layoutButton->setImage(paintedImage("i_grid", colour));
}

void PresentersModeViewController::hideProgressBarFromState()
{
    const bool complete = progressBarComplete();
    m_progressIndicator->setHidden(complete);
    m_progressMessage->setHidden(complete);
}

bool PresentersModeViewController::hidePresentersNotesFromState() const
{
    if (!m_state)
        return true;
    const int32_t layout = m_state->layoutTrayIconSelected();
    // Hidden while the wheels are up, in full screen, and in the two layouts that have no notes.
    return isSettingCountdownValue() || m_state->presentersModeStatus() == kPresentersModeStatusFullScreen
        || layout == kLayoutTimeAndSlides || layout == kLayoutSlidesOnly;
}

bool PresentersModeViewController::hidePresentersNotesEditButtonFromState() const
{
    // The notes stay readable with an external display attached, but cannot be edited there, as
    // updateNotesButtonLabels has it too.
    return hidePresentersNotesFromState() || (m_protocol && m_protocol->externalDisplayCurrentlyPresent());
}

bool PresentersModeViewController::shouldHideStartPauseButton() const
{
    if (!m_state)
        return true;
    // Stricter than the rule for the other clock widgets: the wheels, which need the label and the
    // Set button, hide this one button alone.
    const int32_t status = m_state->presentersModeStatus();
    const int32_t layout = m_state->layoutTrayIconSelected();
    return status == kPresentersModeStatusLoading || status == kPresentersModeStatusFullScreen
        || status == kPresentersModeStatusEditingNotes || status == kPresentersModeStatusExiting
        || isSettingCountdownValue() || layout == kLayoutSlidesAndNotes || layout == kLayoutNotesOnly
        || layout == kLayoutSlidesOnly;
}

// True means hidden. The entries are 0 slide numbers, 1 clock widgets, 2 strip tab, 3 layout
// button, 4 strip, 5 notes, 6 notes edit button, 7 exit button, 8 close button of full screen. The
// device sets a base and later blocks write over it, so their order decides. The call also brings
// the loading bar's visibility up to date.
std::array<bool, 9> PresentersModeViewController::hideFlagsForState()
{
    hideProgressBarFromState();
    std::array<bool, 9> f;
    f.fill(true);
    if (!m_state)
        return f;
    const int32_t status = m_state->presentersModeStatus();
    const int32_t layout = m_state->layoutTrayIconSelected();
    // On the phone the strip and the layout button are on show and the clocks depend on the
    // layout. Otherwise the strip appears only while its tray is open and the layout button is not
    // used.
    if (IsiPhoneApp()) {
        f[0] = f[2] = true;
        f[3] = f[4] = false;
        f[7] = false;
        f[8] = true;
        f[1] = !(layout == kLayoutTimeSlidesAndNotes || layout == kLayoutTimeAndSlides);
    } else {
        f[0] = f[1] = f[2] = false;
        f[3] = true;
        f[7] = false;
        f[8] = true;
        f[4] = !m_state->scrollingSlideListTrayActivated();
    }
    if (isSettingCountdownValue())
        f[0] = f[2] = f[3] = true;
    // Written after the wheels' rule, so it wins: of these widgets full screen keeps only its
    // close button.
    if (status == kPresentersModeStatusFullScreen) {
        f[0] = f[1] = f[2] = f[3] = f[4] = f[7] = true;
        f[8] = false;
    }
    // The notes and their edit button are left out on purpose of this list, as entries 5 and 6
    // follow their own rules below; Done has to stay in reach during an edit.
    if (status == kPresentersModeStatusEditingNotes)
        f[0] = f[1] = f[2] = f[3] = f[4] = f[7] = f[8] = true;
    f[6] = hidePresentersNotesEditButtonFromState();
    f[5] = hidePresentersNotesFromState();
    return f;
}

void PresentersModeViewController::hideWidgetsForState()
{
    const std::array<bool, 9> f = hideFlagsForState();
    slideNumberLabelsSetHidden(f[0], true);
    m_scrollingSlideListTrayButton->setHidden(f[2]);
    m_layoutButton->setHidden(f[3]);
    for (UIView* widget :
        { static_cast<UIView*>(m_currentTimerLabel.get()), static_cast<UIView*>(m_startPauseButton.get()),
            static_cast<UIView*>(m_setResetButton.get()), static_cast<UIView*>(m_countdownSegmentedControl.get()) })
        widget->setHidden(f[1]);
    presentersModeSlideListSetHidden(f[4]);
    m_softEdgeNotesContainerView->setHidden(f[5]);
    m_notesEditButton->setHidden(f[6]);
    m_exitButton->setHidden(f[7]);
    m_closeFullScreenModeButton->setHidden(f[8]);
    selectivelyUnhideSlideViewsAndImageViews();
    showLayoutIconsAndLabelsForStateOrHide();
}

void PresentersModeViewController::slideNumberLabelsSetHidden(bool hidden, bool ignoreFlyInLabel)
{
    for (int32_t element = kPreviousSlide; element <= kNextSlide; ++element)
        m_slideNumberLabels[element]->setHidden(hidden);
    // The fly-in label is hidden on its own wish too: with ignoreFlyInLabel set it stays hidden
    // whatever the others do.
    m_slideNumberLabels[kFlyInSlide]->setHidden(hidden || ignoreFlyInLabel);
}

void PresentersModeViewController::hideSlideViewAndImageViews()
{
    for (int32_t element = kPreviousSlide; element <= kFlyInSlide; ++element) {
        m_imageViews[element]->setHidden(true);
        if (m_slideViews[element])
            m_slideViews[element]->setHidden(true);
    }
}

void PresentersModeViewController::selectivelyUnhideSlideViewsAndImageViews()
{
    // All panes are hidden first and only the fitting ones shown again, so an early return below
    // leaves the rest hidden.
    hideSlideViewAndImageViews();
    const int32_t status = m_state ? m_state->presentersModeStatus() : kPresentersModeStatusExiting;
    // A missing state reads as exiting and returns here, so the lines below can use the state
    // without a test.
    if (status == kPresentersModeStatusExiting || status == kPresentersModeStatusEditingNotes)
        return;
    if (!(IsiPhoneApp() && m_state->layoutTrayIconSelected() == kLayoutNotesOnly))
        showSlideOrImageViewInUserInterfaceElement(kCurrentSlide, m_state->currentSlidePositioning());
    // The phone and full screen show the current slide alone, without its neighbours.
    if (IsiPhoneApp() || status == kPresentersModeStatusFullScreen)
        return;
    if (status != kPresentersModeStatusLoading)
        showSlideOrImageViewInUserInterfaceElement(kPreviousSlide, m_state->previousSlidePositioning());
    showSlideOrImageViewInUserInterfaceElement(kNextSlide, m_state->nextSlidePositioning());
}

void PresentersModeViewController::currentSlideToFront()
{
    UIView* root = viewIfLoaded();
    if (!root)
        return;
    if (m_slideViews[kCurrentSlide] && m_slideViews[kCurrentSlide]->superview() == root)
        root->bringSubviewToFront(*m_slideViews[kCurrentSlide]);
    // The image view is raised after the slide view and lies over it, which does no harm as at
    // most one of the two is visible.
    if (m_imageViews[kCurrentSlide]->superview() == root)
        root->bringSubviewToFront(*m_imageViews[kCurrentSlide]);
    // The loading bar, its text and the transition hint stay above it.
    for (UIView* widget : { static_cast<UIView*>(m_progressIndicator.get()),
             static_cast<UIView*>(m_progressMessage.get()), m_transitionHint.get() })
        if (widget && widget->superview() == root)
            root->bringSubviewToFront(*widget);
}

bool PresentersModeViewController::handleKeyCommand(const UIKeyCommand& command)
{
    // False hands the key on to others. Keys pressed together with control or alt are not taken
    // here.
    if (!m_state || m_finalized || command.control || command.alt)
        return false;
    // While the notes are edited the keys type into them.
    if (m_state->presentersModeStatus() == kPresentersModeStatusEditingNotes)
        return false;
    const std::string& key = command.name;
    // True says that the key was taken, even when the step itself was refused, for example during
    // a transition.
    if (key == "Right" || key == "Down" || key == " " || key == "space" || key == "Page_Down" || key == "Return") {
        advanceCurrentSlide();
        return true;
    }
    if (key == "Left" || key == "Up" || key == "Page_Up" || key == "BackSpace") {
        gotoPreviousSlide();
        return true;
    }
    if (key == "Escape") {
        exitButtonPressed();
        return true;
    }
    return false;
}

namespace {
// Gives the maker the one argument it passes; the two names initWithNibName ignores are left null.
Ref<PresentersModeView> makePresenterView(PresentersModeState& state)
{
    return PresentersModeViewController::initWithNibName(nullptr, nullptr, state);
}
} // namespace

// Has to run before the first screen is made, because the constructor copies the cache pointer at
// that moment.
void registerPresentersModeViewController()
{
    PresentersModeView::setMaker(&makePresenterView);
    // The presenter's slide views come from the process's slide view cache.
    static PresentersModeSharedSlideViewCache<SingleSlideViewManager> slideViews(
        SingleSlideViewManager::sharedInstance());
    PresentersModeViewController::setDefaultSlideViewCache(&slideViews);
}

} // namespace kelmo
