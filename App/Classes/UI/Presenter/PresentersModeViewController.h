#pragma once

// The presenter view: while the audience sees the slides on the external
// display (or nobody does, when practising), the presenter sees the
// current slide at its build step, the slides before and after it, their
// numbers and the speaker notes, and steps through builds and slides. Made
// from the state the presentation screen keeps across a restart; it
// reaches the deck only through its `PresentersModeProtocol` and the
// slide views through the slide view cache.

#include "App/Classes/Animations/ViewAnimations.h"
#include "App/Classes/PresentersModeProtocol.h"
#include "App/Classes/PresentersModeState.h"
#include "App/Classes/Slides/SlideNotesView.h"
#include "App/Classes/UI/Presenter/PresentersModeGeometry.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UIPickerView.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class Dictionary;
class Notification;
class PresentersModeTimer;
class SlideImageManager;
class UIButton;
class UIImageView;
class UILabel;
class UIProgressView;
class UIRichTextView;
class UISegmentedControl;
class UIView;
class PresentersModeSlideList;
class PresentersModeSlideListDelegate;
struct UIKeyCommand;

using SlidePositioning = PresentersModeSlidePositioning;

inline constexpr SlidePositioning kClearPosition { -2, 0 };

// Screen elements: indexes into the five-entry arrays of views and labels.
enum PresentersModeScreenElement : int32_t {
    kPreviousSlide = 0,
    kCurrentSlide = 1,
    kNextSlide = 2,
    kFlyInSlide = 3,
    kLayoutTrayBackground = 4,
};

enum PresentersModeSwipe : int32_t {
    kSwipeToPreviousSlide = 1,
    kSwipeToNextSlide = 2,
};

// The slide views the presenter takes from the process's cache of slide
// views, as the cache offers them.
class PresentersModeSlideViewCache {
public:
    virtual ~PresentersModeSlideViewCache() = default;
    // The cached view of the slide fitted to the frame; none for an index
    // out of range.
    virtual RefPtr<SingleSlideView> singleSlideViewForSlideAtIndex(
        int32_t index, GraphicsRect frame, bool beforeAnimationChanges)
        = 0;
    virtual RefPtr<SingleSlideView> singleSlideViewForExternalDisplaySlideAtIndex(
        int32_t index, bool beforeAnimationChanges)
        = 0;
    virtual void invalidateSingleSlideViewForExternalDisplayAtIndex(int32_t index) = 0;
    virtual void clearTransitionEffectArtefactsAtIndex(int32_t index) = 0;
    // Makes the views of [start, limit) ready, then runs the completion on
    // the main queue; one completion is pending at a time (a new request
    // replaces it); a window out of range runs nothing.
    virtual void ensureCacheFreshFrom(int32_t start, int32_t limit, std::function<void()> completion) = 0;
    virtual void optimizeForArea(GraphicsRect area) = 0;
    virtual void reduceMemoryUsage() = 0;
};

// What the slide strip is told of the look of its items.
struct SlideListVisualProperties {
    GraphicsColor backgroundColor;
    int32_t lineItemSpacing = 10;
    GraphicsColor slideNumberColorWhenNotSelected;
    GraphicsColor slideNumberColorWhenSelected;
    GraphicsColor slideNumberBackgroundColor;
};

class PresentersModeViewController : public PresentersModeView,
                                     public UIAlertViewDelegate,
                                     public ViewTransitionDelegate,
                                     public UIPickerViewDataSource,
                                     public UIPickerViewDelegate {
public:
    // No file and no bundle: the view is built in code.
    static Ref<PresentersModeViewController> initWithNibName(
        const char* nibName, const char* bundle, PresentersModeState& state);
    ~PresentersModeViewController() override;

    // Where the slide views come from; none (the default until the
    // process's cache is set) leaves every slide step undone.
    static void setDefaultSlideViewCache(PresentersModeSlideViewCache* cache);
    void setSlideViewCache(PresentersModeSlideViewCache* cache) { m_cache = cache; }
    PresentersModeSlideViewCache* slideViewCache() const { return m_cache; }

    PresentersModeState* presentersModeState() const override { return m_state.get(); }
    PresentersModeState* state() const { return m_state.get(); }
    PresentersModeProtocol* presentersModeProtocol() const override { return m_protocol; }
    // Also the slide picture store's image source; none clears both.
    void setPresentersModeProtocol(PresentersModeProtocol* protocol) override;

    // ---- Life cycle ----
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool) override { }
    // The layout pass: skipped without a state or while a build or a
    // transition plays.
    void viewWillLayoutSubviews();
    void didReceiveMemoryWarning();
    // The geometry pass; nothing while exiting.
    void arrangeGeometry(UIView& root);
    void updateContentThatAffectsGeometry();
    bool couldEnterUserInterfaceSteadyState() const;
    void enterUserInterfaceSteadyState();
    bool isLandscape() const;
    // Drops every widget and the state; safe to run twice.
    void finalization();
    // The context the areas are computed in.
    PresentersModeGeometryContext geometryContext() const;

    // ---- Positions and the slide set ----
    void setCurrentSlidePositioning(SlidePositioning position);
    void updateCurrentPositioningFromSlideView(SingleSlideView& view);
    static SlidePositioning clearPositioning() { return kClearPosition; }
    static bool isPosition(SlidePositioning a, SlidePositioning b) { return a == b; }
    void updateContentForSlidesAndNotesStayingOnCurrentSlidePosition(bool stay);
    void switchToNewSlideSet();
    void saveSlidePositions();
    void runEntranceAnimations();
    void showSlideOrImageViewInUserInterfaceElement(int32_t element, SlidePositioning position);
    bool shouldHideSlideDueToProgressOrPosition(SlidePositioning position) const;
    bool progressBarComplete() const;
    RefPtr<UIImage> imageForSlideIndex(int32_t index) const;
    void updateCurrentSlideImageForAnimationAtPosition(SlidePositioning position, GraphicsRect area);
    void cacheRangeForIndex(int32_t index, bool forwards, int32_t* start, int32_t* limit) const;

    // ---- The slide strip's delegate ----
    SlideListVisualProperties getVisualProperties() const;
    void SlideListToSlideMap(const int32_t** map, int32_t* count);
    double aspectRatioOfSlides() const;
    bool shouldAllowSlideSelection() const;
    void selectedSlideAtIndex(int32_t index);
    int32_t slideIndexToSlideListItem(int32_t index);

    // ---- Advancing and going back ----
    void advanceCurrentSlide() override;
    void gotoPreviousSlide() override;
    void advanceCurrentSlideTransitionEffect(SlidePositioning from);
    void advanceCurrentSlideAfterTransitionCompleted(int32_t kind);
    void viewTransitionStopped(ViewTransition& transition, bool finished) override;
    // The same, without a transition object (a report of no transition).
    void transitionStopped(bool finished);
    void redisplayCurrentSlide() override;
    // ---- The carousel and the transition hint ----
    // The row of slides turns one place over 0.3 s (ease-in-out); a
    // request while one runs is dropped and its completion never runs.
    void carouselSlidesForSwipe(int32_t swipe, std::function<void()> completion);
    void arrangeCarouselBeforeStateForSwipe(int32_t swipe);
    void arrangeCarouselEndStateForSwipe(int32_t swipe);
    void cleanupSceneAfterCarouselEffectEnded();
    void calculateFlyInPositionForSwipe(int32_t swipe);
    void refreshImageViewImagesForCurrentPositionForSwipe(int32_t swipe);
    void refreshImageViewLocationsForCurrentPositionForSwipe(int32_t swipe);
    void imageViewsPrepareForAnimation(bool prepare);
    void slideNumberLabelsPrepareForAnimation(bool prepare);
    void refreshFlyInLabelPositionForSwipe(int32_t swipe);
    void calculateAnimationFramesForSwipe(int32_t swipe);
    void calculateSlideNumberLabelFramesForSwipe(int32_t swipe);
    GraphicsRect frameForPositioning(SlidePositioning position, int32_t element, bool central);
    void placeImageViewsIntoTargetAnimationPositionForSwipe(int32_t swipe);
    void placeSlideNumberLabelsIntoTargetAnimationPositionForSwipe(int32_t swipe);
    void setAnimationShadowsForSwipe(int32_t swipe);
    // A slide number's font and colour as element `element` shows it.
    void setSlideNumberLabel(UILabel& label, int32_t element);
    const std::array<GraphicsRect, 5>& animationFrames() const { return _animationFrames; }
    const std::array<GraphicsRect, 5>& animationLabels() const { return _animationLabels; }
    bool carouselRunning() const { return m_carouselRunning; }
    // Tints the strip translucent red while a transition is in progress,
    // else clears it.
    void animateTransitionHint(std::function<void()> completion);
    UIView* transitionHint() const { return m_transitionHint.get(); }

    // ---- Full screen ----
    void enterFullScreenMode();
    void leaveFullScreenMode();
    // Swaps the current slide's picture for one made at twice the
    // full-screen area, cross-faded; nothing unless still in full screen.
    void animateInHighResolutionImage();
    // Pad only: outwards past 1.15 enters, inwards below 0.85 leaves; one
    // pinch acts once.
    void pinchCallback(UIGestureRecognizer& recognizer);

    // ---- Layouts, orientation and re-creation ----
    void initializeLayoutTrayIconsAndLabels();
    void destroyLayoutTrayIconsAndLabels();
    void layoutButtonPressed();
    void sideTrayTabButtonPressed();
    // A tap on a layout icon or caption (the recogniser's view).
    void layoutTap(UIGestureRecognizer& recogniser);
    // Portrait (2), or landscape left or right (24).
    unsigned supportedInterfaceOrientations() const;
    int64_t preferredInterfaceOrientationForPresentation() const;
    // 1 portrait, or the landscape side the screen is on (3 or 4).
    static int64_t requiredOrientationForLayout(int32_t layout);
    // A turn between the two landscape sides: the layout pass, no state.
    void screenRotated();
    // The slide strip, made with the screen, laid out and shown by state.
    PresentersModeSlideList* slideList() const { return m_slideList.get(); }
    const std::array<RefPtr<UIImageView>, 5>& layoutIconViews() const { return m_layoutIconViews; }
    const std::array<RefPtr<UILabel>, 5>& layoutCaptions() const { return m_layoutCaptions; }
    bool replacementRequested() const { return m_replacementRequested; }

    // ---- Exit and notes ----
    void exitButtonPressed();
    void alertView(UIAlertView& alert, long buttonIndex);
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long index) override { alertView(alert, index); }
    void presentersModeExitResponse(bool shouldExit) override;
    void handleExitPresentersModeAlertShouldExit(bool shouldExit);
    void performCleanupActionsAfterPresentersModeExitAlert();
    void stopButtonsTranslatingDuringExiting();
    void actionForNote();
    void willStartEditingNotes(bool start);
    void presentersModeKeyboardWasShown(const Notification& notification);
    void presentersModeKeyboardWasHidden(const Notification& notification);
    void registerForKeyboardNotifications();
    void unregisterKeyboardNotifications();
    void fullScreenExited();

    // ---- Clocks ----
    void initializePresentationTimer();
    void initializeIdealControlButtonWidth();
    // 0 elapsed, 1 countdown (the selected segment).
    uint64_t timerTypeShownInUI() const;
    // Whether the countdown value is being set (the picker is up).
    bool isSettingCountdownValue() const { return m_picker != nullptr; }
    void updateCurrentTimerLabel();
    void introducePicker();
    void removePicker();
    long secondsFromPicker(UIPickerView& picker);
    long numberOfComponentsInPickerView(UIPickerView& picker) override;
    long numberOfRowsInComponent(UIPickerView& picker, long component) override;
    std::optional<double> rowHeightForComponent(UIPickerView& picker, long component) override;
    RefPtr<UIView> viewForRow(UIPickerView& picker, long row, long component, UIView* reusing) override;
    void didSelectRow(UIPickerView& picker, long row, long component) override;
    void registerForPresentersModeTimerNotifications();
    void unregisterForPresentersModeTimerNotifications();
    void addTimerControlsTo(UIView& v);
    void updateTimerButtonLabels();
    void setTimerLabel(UILabel& label, const std::u16string& text);
    void setControlButton(UIButton& button, const std::u16string& text);
    void makeControlButtonsIdealSize();
    void makeTimerButtonsCircular();
    void revertTimerButtonsCircularAppearance();
    void actionStartPauseTimer();
    void actionResetTimer();
    void actionElapsedCountdownChangedValue();
    void presentersModeTimerCallback(const Notification& notification);

    // ---- Watch state ----
    void publishUserInterface() override;
    // The dictionary the watch mirrors (none without a state).
    RefPtr<Dictionary> propertyListFromDurableStateAndUIState();
    // Whether the shown countdown crossed its 30 s or its expiry mark
    // since the last check (remembered for the whole process).
    bool timerEventNeedsPublishing();
    // The remembered marks back to a new process's (tests).
    static void forgetPublishedTimerThresholds();

    // ---- Controls, labels and touch handlers ----
    static std::u16string labelWithPosition(SlidePositioning position, bool hasAnimations);
    void updateSlideLabels();
    void updateGeometryForSlideLabels();
    void updateSlideLabelsAndGeometry();
    void updateButtonLabels();
    void updateNotesButtonLabels();
    void updateSlideNotesForSlideAtIndex(int32_t index);
    void saveAnyUpdateToPresentersNotes();
    void replaceViewFrom(int32_t element, int32_t slideIndex);
    void getPositioningForPreviousSlide(SlidePositioning* previous, SlidePositioning* next, SingleSlideView* view);
    void addShadowLevel(double level, UIView* view);
    void makeView(UIView* view, UIView* parent, bool frontMost, double level);
    void addSlideImageShadows();
    void removeAllControls(UIView& root);
    void addGesturesToToggleFullScreenMode();
    void removeGesturesToToggleFullScreenMode();
    void addTouchHandlerCurrentSlideAdvance();
    void removeTouchHandlerCurrentSlideAdvance();
    void addTouchHandlerNextSlideAdvance();
    void removeTouchHandlerNextSlideAdvance();
    void addTouchHandlerPreviousSlide();
    void removeTouchHandlerPreviousSlide();
    // Which widgets show in the status, all at once.
    void updateViewPropertiesForState();
    void updateTouchHandlersForState();
    void updateImagesForState();
    void hideWidgetsForState();
    void currentSlideToFront();
    // Nine flags, each true when its widgets are to be hidden: slide
    // numbers, clock widgets, strip tray tab, layout button, slide strip,
    // notes, notes edit button, exit button, close full-screen button.
    std::array<bool, 9> hideFlagsForState();
    void hideProgressBarFromState();
    bool hidePresentersNotesFromState() const;
    bool hidePresentersNotesEditButtonFromState() const;
    bool shouldHideStartPauseButton() const;
    void showLayoutIconsAndLabelsForStateOrHide();
    void selectivelyUnhideSlideViewsAndImageViews();
    void hideSlideViewAndImageViews();
    void presentersModeSlideListSetHidden(bool hidden);
    void slideNumberLabelsSetHidden(bool hidden, bool ignoreFlyInLabel);
    // The keys of the desktop: next, back and the exit question.
    bool handleKeyCommand(const UIKeyCommand& command) override;

    // ---- What the tests and the window read ----
    const std::array<RefPtr<SingleSlideView>, 5>& slideViews() const { return m_slideViews; }
    const std::array<RefPtr<UIImageView>, 5>& imageViews() const { return m_imageViews; }
    const std::array<RefPtr<UILabel>, 5>& slideNumberLabels() const { return m_slideNumberLabels; }
    const std::vector<Ref<UIGestureRecognizer>>& slideGestures() const { return m_slideGestures; }
    const std::vector<Ref<UIGestureRecognizer>>& imageGestures() const { return m_imageGestures; }
    UIAlertView* exitAlertView() const { return m_exitAlertView.get(); }
    SlideNotesView* notesTextView() const { return m_notesTextView.get(); }
    UIButton* notesEditButton() const { return m_notesEditButton.get(); }
    UIButton* exitButton() const { return m_exitButton.get(); }
    UIProgressView* progressIndicator() const { return m_progressIndicator.get(); }
    UILabel* progressMessage() const { return m_progressMessage.get(); }
    const std::u16string& text(const char16_t* key) const;
    // The ten theme colours, in the order of the theme table.
    std::array<GraphicsColor, 10> themeColors() const;
    void setBlueThemeColors();
    void setGreenThemeColors();
    bool slideContentDirtyDueToBootstrap() const { return m_slideContentDirtyDueToBootstrap; }
    UISegmentedControl* countdownSegmentedControl() const { return m_countdownSegmentedControl.get(); }
    UIButton* startPauseButton() const { return m_startPauseButton.get(); }
    UIButton* setResetButton() const { return m_setResetButton.get(); }
    UILabel* currentTimerLabel() const { return m_currentTimerLabel.get(); }
    UIPickerView* picker() const { return m_picker.get(); }
    PresentersModeTimer* presentersModeTimer() const { return m_presentersModeTimer.get(); }
    UIButton* closeFullScreenModeButton() const { return m_closeFullScreenModeButton.get(); }
    UIButton* scrollingSlideListTrayButton() const { return m_scrollingSlideListTrayButton.get(); }
    UIButton* layoutButton() const { return m_layoutButton.get(); }
    UIView* softEdgeNotesContainerView() const { return m_softEdgeNotesContainerView.get(); }
    double buttonIdealWidth() const { return _buttonIdealWidth; }

private:
    explicit PresentersModeViewController(PresentersModeState& state);
    void customInitializationWithState(PresentersModeState& state);
    std::vector<Ref<UIGestureRecognizer>> makeGesturesArray();
    void attach(std::vector<Ref<UIGestureRecognizer>>& set, size_t slot, UIView* view);
    void detach(std::vector<Ref<UIGestureRecognizer>>& set, size_t slot, UIView* view);
    void startCachingAfterLoading();
    // The move of going back, once the cache is ready.
    void completeGoingBack(int32_t previous);
    bool stepsRefused() const;

    double _buttonIdealWidth = 0;
    GraphicsRect _originalDimensions {};
    double _statusBarDelta = 0;
    std::vector<int32_t> _mapSlideListItemToSlide;
    bool _mapBuilt = false;
    int32_t _totalNumberOfSlides = 0;
    std::array<GraphicsRect, 5> _savedSlidePositions {};
    std::array<GraphicsRect, 5> _animationFrames {};
    std::array<GraphicsRect, 5> _animationLabels {};
    // The picture fading in over the current slide, while it does.
    RefPtr<UIImageView> m_highResolutionFade;
    // The pinch that already changed the status (its later reports do
    // nothing).
    RefPtr<UIGestureRecognizer> m_pinchActed;
    bool m_carouselRunning = false;
    bool m_slideContentDirtyDueToBootstrap = false;
    PresentersModeProtocol* m_protocol = nullptr;
    std::vector<std::pair<const char16_t*, std::u16string>> m_texts;
    RefPtr<PresentersModeState> m_state;
    RefPtr<UIProgressView> m_progressIndicator;
    RefPtr<UILabel> m_progressMessage;
    RefPtr<UIView> m_transitionHint;
    SlideImageManager* m_imageManager = nullptr;
    std::array<GraphicsColor, 10> m_colors {};
    bool m_colorsSet = false;
    RefPtr<UISegmentedControl> m_countdownSegmentedControl;
    RefPtr<UIButton> m_exitButton;
    RefPtr<UIButton> m_closeFullScreenModeButton;
    RefPtr<UIButton> m_startPauseButton;
    RefPtr<UIButton> m_setResetButton;
    RefPtr<UILabel> m_currentTimerLabel;
    RefPtr<UIPickerView> m_picker;
    RefPtr<PresentersModeTimer> m_presentersModeTimer;
    RefPtr<SlideNotesView> m_notesTextView;
    RefPtr<UIView> m_softEdgeNotesContainerView;
    RefPtr<UIButton> m_notesEditButton;
    std::array<RefPtr<UIImageView>, 5> m_imageViews;
    std::array<RefPtr<SingleSlideView>, 5> m_slideViews;
    std::array<RefPtr<UILabel>, 5> m_slideNumberLabels;
    RefPtr<UIImage> m_highlightImage;
    RefPtr<UIButton> m_scrollingSlideListTrayButton;
    RefPtr<UIButton> m_layoutButton;
    std::vector<Ref<UIGestureRecognizer>> m_slideGestures;
    std::vector<Ref<UIGestureRecognizer>> m_imageGestures;
    RefPtr<UIAlertView> m_exitAlertView;
    // The exit alert as the window draws it, while it is up.
    RefPtr<UIView> m_exitAlertPanel;
    PresentersModeSlideViewCache* m_cache = nullptr;
    bool m_cachingRequested = false;
    bool m_finalized = false;
    // The layout tray's entries (phone), the strip and its delegate.
    std::array<RefPtr<UIImageView>, 5> m_layoutIconViews;
    std::array<RefPtr<UILabel>, 5> m_layoutCaptions;
    std::array<RefPtr<UIImage>, 5> m_layoutIconImages;
    std::array<RefPtr<UIImage>, 5> m_layoutActiveIconImages;
    RefPtr<PresentersModeSlideList> m_slideList;
    // Asked to be replaced by a screen in the other orientation: this one
    // takes no more layout choices or tray toggles.
    bool m_replacementRequested = false;
    std::unique_ptr<PresentersModeSlideListDelegate> m_slideListDelegate;
    void makeSlideList();
    void dropSlideList();
    void arrangeLayoutTrayAndSlideList(GraphicsRect bounds, GraphicsRect working, GraphicsRect picker);
    void chooseLayout(int32_t layout);
};

// Makes this class the presenter view the presentation screen builds.
void registerPresentersModeViewController();

} // namespace kelmo
