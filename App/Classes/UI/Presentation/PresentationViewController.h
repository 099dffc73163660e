#pragma once

// The presentation editor screen on the editor base: the strip of slide
// thumbnails (a column at the left in landscape, a row along the bottom in
// portrait), one slide at a time in a zoomable scroll view, and the bars of
// the idiom. Made by the file browser's editor factory (init, then its
// entry and flags) or by `kelmo view` (a setup that opens and saves the
// file itself). The base's load timer loads the entry; doLoadSheet fills
// the strip, shows slide 0 and renders the thumbnails one per run-loop
// turn. A slide picked in the strip is shown; an edit on the slide
// refreshes the selected thumbnail. Control+S saves through the base,
// Control+W closes through it, Page Down and Page Up pick the next and
// previous slide.

#include "App/Classes/Animations/SlideTransitionPlayer.h"
#include "App/Classes/PresentersModeProtocol.h"
#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/UI/Presentation/BackgroundImageOrColorViewController.h"
#include "App/Classes/UI/Presentation/NewSlideChooser.h"
#include "App/Classes/UI/Presentation/PresentationToolsPopOverTableView.h"
#include "App/Classes/UI/Presentation/ScrollingSlideList.h"
#include "App/Classes/UI/Presentation/SlideStripMenuPopup.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIGestureRecognizer.h"
#include "Platform/UI/UIWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class DorvelStylePanelBase;
class EmbeddedDocument;
class LayoutSlide;
class PanelHost;
class PresentationDocument;
class UIScrollView;
class UIToolbar;
class SlideNotes;
class SlideNotesView;
class SlideRuler;
class ZoomLabel;

class PresentationViewController final : public AbstractOfficeDocumentViewController,
                                         public NewNoteObjectViewControllerDelegate,
                                         public SingleSlideViewDelegate,
                                         public UINewSlideChoiceViewProtocol,
                                         public BackgroundImageOrColorViewControllerDelegate,
                                         public UIScrollViewDelegate,
                                         public PresentersModeProtocol,
                                         public PresentationToolsPopOverTableViewDelegate,
                                         public UIGestureRecognizerDelegate {
public:
    enum : long {
        kRootViewTag = 50060,
        kScrollViewTag = 20003,
        kZoomLabelTag = 20004,
        kVerticalRulerTag = 20005,
        kHorizontalRulerTag = 20006,
        kNotesViewTag = 20007,
        kExternalSlideViewTag = 555,
        kPlayOrPractiseSheetTag = 3201,
        kLastSlideKeptAlertTag = 3202,
    };
    // How the screen ended (for `kelmo view`), as the document screen's.
    enum : int { kEndedClosed = 0, kEndedPasswordCancelled = 3, kEndedLoadFailed = 4 };
    static constexpr double kPhoneStripThickness = 80;
    static constexpr double kPadStripThickness = 140;
    static constexpr double kToolbarHeight = 44;
    static constexpr double kFirstThumbnailDelay = 0.5;
    static constexpr double kStripShowDelay = 0.5;
    static constexpr double kStripSlideDuration = 0.15;
    static constexpr double kEditableSlideShare = 0.95;
    static constexpr double kMaximumZoom = 2;
    static constexpr double kMinimumZoom = 0.5;
    // A settled zoom snapped to "Full Screen", and the delays of a snap
    // (the longer one when the bars moved).
    static constexpr double kFullScreenZoom = 1.18;
    static constexpr double kZoomSnapDelay = 0.5;
    static constexpr double kZoomSnapLongDelay = 1.0;
    // Pictures inserted are shrunk to this many pixels wide at most.
    static constexpr double kInsertedPictureWidth = 500;
    // 0xFFFFFF00 as a background colour: no background.
    static constexpr uint32_t kNoBackgroundColour = 0xFFFFFF00;
    static constexpr double kRulerThickness = 18;
    static constexpr double kRulerFadeIn = 0.1;
    static constexpr double kRulerFadeOut = 0.5;

    using Opener = std::function<DocumentOpenResult(const String* password)>;
    struct Setup {
        // Opens the document itself (password: the entry's, null when
        // none); without one the entry loads through the document service.
        Opener open;
        // Writes the document where its host keeps it (Control+S) and
        // answers whether it was saved; without one the base saves the
        // entry.
        std::function<bool()> save;
        std::function<void(int status)> ended;
        // The screen fills a window of its own (`kelmo view`): no status
        // bar above it.
        bool ownWindow = false;
        // Plays once the deck has loaded, as the Play button does with its
        // sheet answered "Play Presentation" (`kelmo play`); leaving play
        // returns to the screen.
        bool playOnLoad = false;
    };

    static Ref<PresentationViewController> init() { return create<PresentationViewController>(Setup {}); }
    static Ref<PresentationViewController> initWithSetup(Setup setup)
    {
        return create<PresentationViewController>(std::move(setup));
    }
    ~PresentationViewController() override;

    // ---- Fields, in declaration order ----
    bool _hardwareKeyboard = true;
    int32_t _keyboardHeight = 0;
    double _scrollingSlideHeight = 0;
    double _scrollingSlideWidth = 0;
    uint32_t _lastNewDorvelObjectPageIndexChosen = 1;
    bool _disableZooming = false;
    bool _disableZoomLabel = false;
    bool _navBarAndScrollBarShouldBeVisible = true;
    bool _playInExternalScreen = false;
    bool _loaded = false;
    bool _zooming = false;
    int32_t _playState = 0;
    bool _editingPresenterNotes = false;
    int32_t _printPageHeight = 0;
    int32_t _slidesPerPrintedPage = 0;
    bool _thumbnailsEnabled = false;
    bool _keyboardVisible = false;
    bool _firstLaunch = false;
    bool m_formatObjectWanted = false;
    RefPtr<UIBarButtonItem> _infoButtonItem, _spannerButtonItem, _insertPictureButtonItem, _spacerButtonItem,
        _playButtonItem, _showKeyboardButtonItem;
    RefPtr<ScrollingSlideList> _scrollingSlideList;
    RefPtr<UIScrollView> _scrollView;
    RefPtr<PresentationToolbar> _toolBarView;
    std::string _originalTitle;
    GraphicsColor _offWhiteBackgroundColor {};
    RefPtr<SingleSlideView> _singleSlideView;

    // The deck the entry holds; none before it loads.
    PresentationDocument* presentationDocument() const;
    bool editingPresentation() const { return _playState == 0; }
    bool isShuttingDown() const;
    // Why the last load failed (for the person, never the password).
    const std::string& lastFailure() const { return m_failure; }
    // The pad's tool strip in the navigation bar; none on the phone.
    UIToolbar* rightNavigationToolbar() const { return m_rightToolbar.get(); }
    ZoomLabel* zoomLabel() const { return m_zoomLabel.get(); }

    // ---- Lifecycle ----
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void loadSheet(bool now) override;
    using AbstractOfficeDocumentViewController::loadSheet;
    void doLoadSheet() override;
    void addSingleSlideViews();
    void removeSingleSlideViews();
    void performInitializationForKelmoApi();
    void prepareThumbnailsSynchronously();

    // ---- Saving and closing ----
    bool IsDirty() override;
    void markClean() override;
    void saveDocument() override;
    bool save() override;
    void saveWithDelay() override;
    void closeDocument() override;
    void closeSheet() override;
    void doCancelDocument() override;
    void serviceError(const std::string& error);
    bool handleAlertView(UIAlertView& alert, long buttonIndex) override;
    UIView* toolBarView() override { return _toolBarView.get(); }
    void hideKeyboard() override;
    void editorSave() override;
    bool handleKeyCommand(const UIKeyCommand& command) override;

    // ---- Printing (PresentationViewControllerPrint.cpp) ----
    // The deck's printout, two slides a page, drawn apart from the slide
    // on show (the editor's view and selection stay as they are).
    UIView* printableObject() override;
    // The print asks for upright paper, whichever way the screen is turned.
    bool presentPrintInteractionController(UIPrintInteractionController& controller) override;

    // ---- Links ----
    bool isHyperlinkSupported(Object* link) override;
    void launchHyperlink(Object* link) override;

    // ---- The strip and the slide (selection, thumbnails) ----
    void addSlide(Slide& slide);
    void selectSlideAtIndex(int64_t index);
    void slideSelected();
    void contentChangedInSingleSlideView(SingleSlideView& view) override;
    void frameSelectionChanged() override;
    // A shape's text change is one step of the screen's undo history: its
    // undo puts the text from before back, its redo the text after.
    void shapeTextChangedInSingleSlideView(
        SingleSlideView& view, KelmoGraphicObjectBase& shape, Object& before) override;
    // Whether the selection is one object the Format button formats (not a
    // chart or diagram); the button takes it once it has an action.
    void enableButtons();
    bool formatObjectWanted() const { return m_formatObjectWanted; }
    void updateNextThumbnail();
    void addThumbnails();
    void removeThumbnails();
    void fadeInDidFinish() override;
    // The next (step 1) or previous (step -1) slide, selected and shown.
    void selectAdjacentSlide(int step);

    // ---- The strip's commands (PresentationViewControllerSlides.cpp) ----
    // Each edit is one step of the screen's undo history; each ends in
    // notifyDocumentChanged.
    void slideAdded();
    void NewSlideLayoutChosen(LayoutSlide* layout) override;
    void slideDeleted();
    void slideOrderChanged();
    void slideDuplicated();
    void slideHidden();
    void slideUnhidden();
    // The first usable layout of that type, else the first master's first
    // usable layout; none when there is neither.
    LayoutSlide* findLayoutInPresentation(int32_t type) const;
    // The chooser on show (none once answered or dismissed).
    NewSlideChooser* newSlideChooser() const { return m_newSlideChooser.get(); }
    // A right click in the window: on a thumbnail of the strip, it is
    // selected and the strip's menu shows.
    void secondaryClick(GraphicsPoint windowPoint);
    // The strip's menu as the window draws it (none when not shown).
    SlideStripMenuPopup* stripMenuPopup() const
    {
        return m_stripMenu && m_stripMenu->isOpen() ? m_stripMenu.get() : nullptr;
    }
    void editorUndo() override;
    void editorRedo() override;
    size_t undoDepth() const { return m_undoSteps.size(); }
    size_t redoDepth() const { return m_redoSteps.size(); }

    // ---- Bars and titles ----
    bool isPad() const;
    void iPhoneBottomToolbar();
    void setupToolbarItemsOniPhone();
    void topToolbarWithPlayButton();
    void setupRightNavigationBarToolbar();
    void configureNavigationButtons(bool firstTime);
    void createZoomLabel();
    void repositionToolbar() override;
    double toolbarHeight();
    double toolbarButtonSpacing() const { return isPad() ? 35 : 15; }
    void setToolbarTintColor(const GraphicsColor& colour) override;
    void setToolbarButtonsTintColor(const GraphicsColor& colour) override;
    void saveInitialTitle();
    void setTitleForEditingSlides();

    // ---- Geometry ----
    bool isLandscape() const;
    GraphicsRect appRect();
    GraphicsRect iPhoneAppRect();
    GraphicsRect mainScreenRect();
    GraphicsRect parentFrame();
    double navigationBarHeight();
    double availableScreenHeight();
    double availableScreenHeightForSlideView();
    double availableScreenWidthForSlideView();
    double slideWidthForScale(double scale);
    double slideHeightForScale(double scale);
    double slideWidth() { return slideWidthForScale(1); }
    double slideHeight() { return slideHeightForScale(1); }
    double scrollingSlideListWidth() const { return isPad() ? kPadStripThickness : kPhoneStripThickness; }
    void initializeAvailableScreenWidthMembers();
    bool isScrollingSlideListVisible() const { return _scrollingSlideWidth > 0 || _scrollingSlideHeight > 0; }
    // The strip's frame for show in the present orientation.
    GraphicsRect scrollingSlideListFrame(bool show);
    void showScrollingSlideList(bool show, bool animated);
    void showNavigationBarAndScrollingSlideList(bool show, bool animated);
    void layoutSubviews();
    void repositionScrollView();
    void handleViewDimensionsChange() override;
    void sizeSlideViewToScrollView();
    void positionSlideViewCentrally(bool animated);
    // The strip's orientation and frame, the slide view's size and place,
    // for the present orientation (after a rotation).
    void handleRotation();

    // ---- Choosers and inserted objects (PresentationViewControllerChoosers.cpp) ----
    // Each slide-level edit (a picture or shape inserted, the background
    // set) is one step of the screen's undo history.
    void showNoteObjectChooser();
    void imageAdded(UIImage& image) override;
    void tableChosen(const wp::TableProperties&) override { }
    void shapeChosen(KelmoObjectBase& object) override;
    void imageRefused(const std::string& path, const std::string& reason) override;
    void showSlideBackgroundChooserAtRect(GraphicsRect rect) override;
    BackgroundImageOrColorViewController* backgroundChooser() const { return m_backgroundChooser.get(); }
    void imageAddedFromBackgroundChooser(UIImage& image) override;
    void colorChosenFromBackgroundChooser(uint32_t colour) override;
    void imageRefusedFromBackgroundChooser(const std::string& path, const std::string& reason) override
    {
        imageRefused(path, reason);
    }
    // The style panels' answers.
    void propertiesChangedInDorvelShapeStyleViewController(Object* panel, uint32_t flags);
    void TransparencyChanged(double value, BaseOfficeDocumentFrameView* frame);
    // The frame moved to index among its parent's children, its object to
    // the matching place among the slide's own objects (clamped); false,
    // nothing moved, for a negative index or a frame of no own object.
    bool SetZOrder(int64_t index, BaseOfficeDocumentFrameView* frame);
    // ---- The Format button (PresentationViewControllerFormat.cpp) ----
    // The selected object's style panel (picture, chart or shape) over a
    // panel host bound to it: each report the panel sends is one step of
    // the screen's undo history. The pad shows it in a popover from the
    // button, the phone pushes it (interactive in portrait). False, with
    // the message shown, when the selection has no panel.
    bool showFormatPanel();
    DorvelStylePanelBase* formatPanel() const { return m_formatPanel.get(); }
    PanelHost* formatHost() const { return m_formatHost.get(); }
    void closeFormatPanel();
    // A report of the panel (mask: what changed on its frame's object).
    void formatPanelChanged(uint32_t mask);
    bool IsFloating() const { return false; }
    void SetIsFloating(bool) { }
    int32_t GetWrapType() const { return 0; }
    void SetWrapType(int32_t) { }
    // The rulers along the slide while an object is dragged.
    void downOnDraggableInSingleSlideView(SingleSlideView& view, BaseOfficeDocumentFrameView& frame) override;
    void upOnDraggableInSingleSlideView(SingleSlideView& view, BaseOfficeDocumentFrameView& frame) override;
    SlideRuler* verticalRuler() const;
    SlideRuler* horizontalRuler() const;
    void removeRulers();
    // A right click on the slide outside its objects: the slide's own menu.
    void secondaryClickOnSlide(GraphicsPoint windowPoint);
    // A picture's size in twips (15 a pixel) for a 16-bit field: both sides
    // scaled down together when either passes 32,767.
    static std::pair<int16_t, int16_t> PictureSizeInTwips(int64_t widthPixels, int64_t heightPixels);
    // The "Feature disabled" alert; false when the policy allows photos.
    bool refusePhotosByPolicy();

    // ---- The scroll view ----
    UIView* viewForZoomingInScrollView(UIScrollView&) override
    {
        return _disableZooming ? nullptr : _singleSlideView.get();
    }

    // ---- Zoom (PresentationViewControllerZoom.cpp) ----
    void scrollViewWillBeginZooming(UIScrollView& scroll, UIView* view) override;
    void scrollViewDidZoom(UIScrollView& scroll) override;
    void scrollViewDidEndZooming(UIScrollView& scroll, UIView* view, double scale) override;
    // A zoom scale z of the scroll view made the slide's size: the slide
    // view drawn again at z times the settled zoom (kept from half to twice
    // the fit), the limits divided by it; a snap scheduled when modify asks
    // and the scale needs one.
    void finishZoomingScrollView(double zoom, bool modify, bool animated);
    // The settled scale snapped to "Fit" or "Full Screen" (true), or the
    // bars shown or hidden for it (false).
    bool modifyZoomIfNecessary(double& scale, bool animated);
    void zoomScrollViewToScaleNumber();
    void zoomToAppropriateScale(bool modify, bool animated);
    void showZoomLabel(bool show);
    void positionZoomLabel(GraphicsPoint p, GraphicsPoint q);
    void updateZoomLabel(double scale);
    // The label's text for an effective scale.
    std::u16string zoomLabelText(double scale, double slideHeight, double screenHeight) const;
    // ---- Rotation (PresentationViewControllerZoom.cpp) ----
    // No rotation while a show plays.
    bool shouldAutorotate() const { return _playState == 0; }
    // A snap waiting is dropped and the label hidden before the turn; the
    // strip, the slide view and its place follow the new orientation after.
    void willRotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration);
    void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation orientation, double duration);
    void handleDidRotateFromInterfaceOrientation(UIInterfaceOrientation from);
    // The screen's orientation changed (the window turned).
    void screenOrientationChanged();
    // A memory warning drops the thumbnails not on show and settles a zoom
    // under way.
    void didReceiveMemoryWarning();
    // The slide's size over its fit, as last settled.
    double settledZoom() const { return m_settledZoom; }

    // ---- Play on the device (PresentationViewControllerPlay.cpp) ----
    // Yes in state 1, and in state 2 with more than one screen; the
    // presenter view is not built, so a second screen plays on the device
    // with the slides mirrored outside.
    bool presentersMode() const;
    void playPressed(UIBarButtonItem* button);
    void promptUserToPlayOrPractice();
    // Play asked for from outside the screen: with one screen the sheet's
    // "Play Presentation" at once, else the Play button.
    void playWithoutAsking();
    UIView* viewForActionSheet();
    void setPlayState(int32_t state);
    int32_t indexOfFirstSlideToPlay() const override;
    int32_t indexOfNextSlideToPlayFrom(int32_t index) const;
    int32_t indexOfPreviousSlideToPlayFrom(int32_t index) const;
    void showNextSlideInPlayList(SingleSlideView& view, bool withTransition);
    void showPreviousSlideInPlayList(SingleSlideView& view);
    void forceFinalSlide(SingleSlideView& view);
    void playFirstNonHiddenSlide();
    void exitPlayMode();
    void arrangeMainScreenForPlayMode();
    void playAnimationDidFinish(const std::string& animationID);
    void zoomScrollViewToScale(double scale, bool animated, double duration, bool start);
    void finalizePlayAnimation(const std::string& animationID, bool finished, double scale);
    void finalizeStopPlayAnimation(const std::string& animationID, bool finished, double scale);
    void finishZoomingScrollViewToScaleNumber(double scale, bool modifyZoom, bool animated);
    void adjustUiNoLongerPresentingSlides();
    void stopPlayAnimationDidFinish();
    Ref<Dictionary> propertyListFromDurableStateAndUIState();
    // The five play gestures, on the screen's view while playing on the
    // device; the zoom recogniser places the zoom label during a pinch.
    void installGestureRecognizers();
    void removeGestureRecognizers();
    void releaseGestureRecognizers();
    void zoomGestureReceived() { }
    // The delegate of the zoom recogniser (the play recognisers keep the
    // platform's rule: each recognises alongside the others).
    bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(
        UIGestureRecognizer& recognizer, UIGestureRecognizer& other) override;
    RefPtr<UITapGestureRecognizer> _singleTapGestureRecognizer;
    RefPtr<UITapGestureRecognizer> _doubleTapGestureRecognizer;
    RefPtr<UIPinchGestureRecognizer> _pinchGestureRecognizer;
    RefPtr<UISwipeGestureRecognizer> _swipeLeftGestureRecognizer;
    RefPtr<UISwipeGestureRecognizer> _swipeRightGestureRecognizer;
    RefPtr<UIPinchGestureRecognizer> _zoomGestureRecognizer;
    // Play's keys and clicks as the gestures (false: not play's).
    bool handlePlayKeyCommand(const UIKeyCommand& command);
    static constexpr double kPlayFadeDuration = 1.0;
    static constexpr double kPlayZoomDuration = 1.0;

    // ---- Builds and transitions in play ----
    Ref<ViewAnimationScheduler> prepareAnimationSchedulerForSlide(Slide& slide, SingleSlideView& target);
    void singleTapGestureRecognizer(UIGestureRecognizer* recognizer);
    void doubleTapGestureRecognizer(UIGestureRecognizer* recognizer);
    void pinchGestureRecognizer(UIGestureRecognizer* recognizer);
    void swipeLeftGestureRecognizer(UIGestureRecognizer* recognizer);
    void swipeRightGestureRecognizer(UIGestureRecognizer* recognizer);
    void runTransitionFromImage(
        RefPtr<UIImage> fromImage, Slide* fromSlide, RefPtr<UIImage> toImage, Slide& toSlide, SingleSlideView& view);
    RefPtr<UIView> addTransitionViewOnTopOf(SingleSlideView& view);
    void stopTransitions();
    void stopTransitionsAndAnimations();
    void viewAnimationStopped(Object* animation, bool finished) { (void)animation, (void)finished; }
    // The shared runs of the screen's transitions (the device's and the
    // external display's), whose device end runs the scheduler.
    SlideTransitionPlayer& transitionPlayer();

    // ---- External display (PresentationViewControllerExternal.cpp) ----
    RefPtr<UIWindow> _externalWindow;
    RefPtr<SingleSlideView> _externalSingleSlideView;
    void registerForExternalDisplayEvents();
    void initializeExternalWindowForScreensCurrentlyPresent();
    void prepareFrameSizeAndBackgroundColorOnWindow(UIWindow* window);
    void clearExternalScreenUsingBlackBackground();
    void screenEventRefresh();
    void handleScreenConnectNotificationInPresentationViewController(const Notification* notification);
    void handleScreenDisconnectNotificationInPresentationViewController(const Notification* notification);
    void handleScreenModeChangedNotificationInPresentationViewController(const Notification* notification);
    void handleForegroundingInPresentationViewController();
    void setPageInExternalScreen(Slide* slide);
    void setPage(Slide* slide, SingleSlideView& view);
    static GraphicsRect trimAwayUnuseableSpaceFromDisplayArea(GraphicsRect area, double aspectRatio);
    double aspectRatioOfSlides() const override;
    bool externalDisplayCurrentlyPresent() const override;
    void replaceExternalScreenSubviewsWith(UIView& view);
    static constexpr double kScreenConnectDelay = 0.1;
    static constexpr double kForegroundDelay = 3.0;

    // ---- Speaker notes and the keyboard (PresentationViewControllerNotes.cpp) ----
    static constexpr double kNotesScaleFactor = 2;
    static constexpr GraphicsColor kNotesEditingColor { 254.0 / 255, 1, 213.0 / 255, 1 };
    SlideNotes* slideNotesForSlideAtIndex(int64_t index) const;
    EmbeddedDocument* slideNotesDocumentForSlideAtIndex(int64_t index) const;
    // The strip's selected slide's, slide 0's when nothing is selected.
    EmbeddedDocument* currentSlideNotesDocument() const;
    // The panel's document handed to slide index when it was changed, the
    // strip's notes marker following.
    void updateNotesForSlideIfNecessary(int64_t index);
    void slideObjectAtIndex(int64_t index, bool hasSlideNotesDocument);
    void displaySlideNotesForCurrentlySelectedSlide();
    void showSlideNotesView();
    void showSlideNotesViewOnly();
    void hideSlideNotesView();
    void positionSlideNotes();
    // The notes panel's area, trimmed from the screen view's bounds in
    // this order.
    GraphicsRect trimAwayStatusBarFrom(GraphicsRect rect);
    GraphicsRect trimAwayNavigationBarFrom(GraphicsRect rect);
    GraphicsRect trimAwayScrollingSlideListFrom(GraphicsRect rect);
    GraphicsRect trimAwayToolbarFrom(GraphicsRect rect);
    GraphicsRect applyMarginForNotesFrame(GraphicsRect rect);
    static constexpr double kPhoneNotesStripTrim = 80;
    static constexpr double kPadNotesStripTrim = 140;
    static constexpr double kPhoneNotesToolbarTrim = 44;
    static void preventHorizontalScrollingInSlideNote(UIScrollView& view);
    void doneEditingPresenterNotes();
    bool editingPresenterNotes() const { return _editingPresenterNotes; }
    SlideNotesView* slideNotesView() const { return m_slideNotesView.get(); }
    void setTitleForEditingCurrentSlidePresenterNotes();
    void setupRightNavigationBarForEditingPresenterNotes();
    // The tools button: the tools menu in a popover (pad) or the
    // semi-modal panel (phone); nothing while notes are edited on the pad.
    void spannerButtonPressed(UIBarButtonItem* button);
    PresentationToolsPopOverTableView* toolsMenu() const { return m_toolsMenu.get(); }
    void selectedPresentationToolPopOverItem(int32_t row) override;
    void registerForKeyboardNotifications();
    void keyboardWasShown(const Notification& notification);
    void keyboardWasHidden(const Notification& notification);
    void showKeyboard();
    void showKeyboard(UIBarButtonItem* sender);
    bool hardwareKeyboardInUse() const { return _hardwareKeyboard; }
    bool keyboardVisible() const { return _keyboardVisible; }
    int32_t keyboardHeight() const { return _keyboardHeight; }
    UIBarButtonItem* showKeyboardButtonItem() const { return _showKeyboardButtonItem.get(); }
    UIBarButtonItem* spannerButtonItem() const { return _spannerButtonItem.get(); }

    // ---- Services for the presenter view ----
    UIImage* thumbnailForSlideAtIndex(int32_t index) const override;
    bool transitionEffectRequiredToMoveToSlide(int32_t index) const override;
    int32_t nextSlideIndexGivenIndex(int32_t index) const override;
    int32_t previousSlideIndexGivenIndex(int32_t index) const override;
    void refreshAnimationSchedulerForSlideView(SingleSlideView& view, int32_t index, bool ignorePeers) override;
    void stopAnimationsAndTransitionsOnSlide(SingleSlideView& view) override;
    Ref<UIImage> imageForSlideAtPosition(
        PresentersModeSlidePositioning position, GraphicsRect frame, float ratio, bool& wasBlank) override;
    Ref<UIImage> imageWithColor(const GraphicsColor& colour) const override;
    Ref<UIImage> referenceBlankImage() const override;
    Ref<UIImage> referenceBlackImage() const override;

    // ---- Presenter mode (PresentationViewControllerPresenter.cpp) ----
    RefPtr<PresentersModeState> _presentersModeState;
    RefPtr<PresentersModeView> _presentersModeViewController;
    RefPtr<UIViewController> _fixedOrientationController;
    int64_t _startingOrientation = 0;
    int64_t _returningOrientation = 0;
    void presentersModeStartRequest();
    void bootstrapReplacementViewControllerWithState(PresentersModeState& state, int64_t orientation) override;
    void presentersModeExitRequested() override;
    void relayoutWhenReturningFromPresentersMode();
    // The slide view cache stopped when it works for this screen (the
    // document closing): no later step reads the closed deck.
    void releasePresentersModeCache();
    void presentOnExternalScreenSlideAtIndex(int32_t index) override;
    void updateNotesForSlideAtIndex(int32_t index, UIRichTextView& notesView) override;
    void updatePresenterNotesInView(UIRichTextView& view, int32_t index) override;
    bool notesPresentInSlideAtIndex(int32_t index) const override;
    void startSlideViewCachingNotifyingWith(
        UIProgressView* progress, GraphicsRect area, std::function<void()> callback) override;
    void stopSlideViewCachingCallbackWhenComplete(std::function<void()> callback) override;
    void executeTransitionsOnSingleSlideView(SingleSlideView& view, PresentersModeSlidePositioning from, int32_t to,
        ViewTransitionDelegate* delegate) override;

    // ---- The paired watch ----
    void sendDistributedNotificationWithName(std::string_view name);
    void publishUserInterfaceAsModel(Dictionary& record) override;
    void handleWearableRequest(const Notification& notification);
    void handleExternalGesture(uint64_t kind);
    void handleExternalPresentersModeExitResponse(bool shouldExit);
    // Tests: the last record's hash forgotten.
    static void resetWatchStateForTesting();

private:
    friend class AbstractOfficeDocumentViewController;
    explicit PresentationViewController(Setup setup);
    double topGuide() { return m_setup.ownWindow ? 0 : getTopLayoutGuideHeight(); }
    void observeStrip();
    void end(int status);
    void restoreLayoutPolicy();
    void scheduleNextThumbnail();
    void takeKeys();
    // The strip's entries made again from the deck, index selected and
    // shown, thumbnails rendered anew.
    void reloadStripSelecting(int64_t index);
    void closeNewSlideChooser();
    // The selected slide copied in the deck's package and the deck read
    // again from it; false (nothing changed) where there is no package.
    bool duplicateInPackage(uint32_t index);
    // The deck's bytes as Control+S would write them; none for a protected
    // deck or a failed write.
    RefPtr<Data> writtenDeck();
    // The screen's deck replaced by the deck the bytes hold (of the slide
    // count asked, unless negative); false, nothing changed, otherwise.
    bool readDeckAgain(Data& bytes, int64_t expectedSlides);
    // A slide the package kept before its delete put back at index and read
    // into the model alone; false when it cannot be.
    bool restoreKeptSlide(PresentationDocument& deck, uint32_t index, Object& kept);
    void setSlideHiddenFromStrip(bool hidden);
    void updateStripDeletability();
    void closeStripMenu();
    struct SlideStep {
        std::function<int64_t()> undo;
        std::function<int64_t()> redo;
    };
    void recordStep(SlideStep step);
    // The shape at ordinal (the slide's own shapes and their groups'
    // members, depth first) of slide index given a copy of text; false when
    // either is gone.
    bool putShapeText(int64_t index, int64_t ordinal, Object& text);
    bool canEditSlides() const;
    void observePlay();
    // Moves the show's selection (strip and play position) to index.
    void selectPlayIndex(int32_t index);
    // The slide shown and its index, when slide edits are allowed.
    Slide* editableSlide(int64_t* index);
    // One undoable step of a slide-level edit: the deck's bytes before,
    // the deck as it is now after; slide index shown by both.
    // The deck's bytes after it (none: no step kept).
    RefPtr<Data> recordDeckStep(RefPtr<Data> before, int64_t index);
    class FormatTarget;
    RefPtr<Object> m_formatTarget;
    std::unique_ptr<PanelHost> m_formatHost;
    RefPtr<DorvelStylePanelBase> m_formatPanel;
    // The deck as the last step left it, while the panel is open.
    RefPtr<Data> m_formatBefore;
    void closeChooser();
    void fadeOutRulers();
    RefPtr<BackgroundImageOrColorViewController> m_backgroundChooser;
    RefPtr<UINavigationController> m_backgroundNavigation;
    RefPtr<SlideRuler> m_verticalRuler, m_horizontalRuler;
    RefPtr<SlideNotesView> m_slideNotesView;
    // The slide whose notes the panel shows.
    RefPtr<Slide> m_notesSlide;
    // The panel's notes stored into that slide when changed.
    void storeShownSlideNotes();
    RefPtr<PresentationToolsPopOverTableView> m_toolsMenu;
    RefPtr<UIBarButtonItem> m_notesDoneItem;
    bool m_keyboardObserved = false;

    Setup m_setup;
    RefPtr<NewSlideChooser> m_newSlideChooser;
    RefPtr<SlideStripMenuPopup> m_stripMenu;
    RefPtr<BasePopoverController> m_newSlidePopover;
    std::vector<SlideStep> m_undoSteps;
    std::vector<SlideStep> m_redoSteps;
    std::string m_failure;
    RefPtr<ZoomLabel> m_zoomLabel;
    double m_settledZoom = 1;
    double m_pendingSnap = 1;
    bool m_resettingZoom = false;
    bool m_snapZooming = false;
    RefPtr<UIToolbar> m_rightToolbar;
    RefPtr<UIBarButtonItem> m_closeItem;
    bool m_ended = false;
    bool m_saving = false;
    RefPtr<SlideTransitionPlayer> m_transitions;
    // The strip's selection when it holds no entries (a deck the strip has
    // not filled yet): play's own position.
    int32_t m_playIndex = -1;
    bool m_closingAfterPlay = false;
    RefPtr<UIView> m_printView;
};

} // namespace kelmo
