#pragma once

// The word-processing editor screen on the editor base: made by the file
// browser's editor factory (init, then its entry and flags) or by
// `kelmo view` (init with a setup that opens the file itself). The base's
// load timer loads the entry; the page view (tag 20002) fades in over the
// screen's root view with the ruler, format bar and menu toolbar slots
// around it. Control+S saves through the base, Control+W closes through
// it; the close pops the screen and tells the browser.
//
// Views are found by tag, as the editors' callers expect, and held by
// member pointers too, so a nested view that reuses a tag (a ruler's guide
// line under 20001) is never taken for the screen's own.

#include "App/Classes/Animations/Jub/ToastLabel.h"
#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/DocumentEditor/DocumentNewToolsViewControllerDelegate.h"
#include "App/Classes/DocumentEditor/DocumentRulerEditor.h"
#include "App/Classes/DocumentEditor/WordCountLabel.h"
#include "App/Classes/UI/EditorBase/DocumentStatisticsViewController.h"
#include "App/Classes/UI/Choosers/QuickColorView.h"
#include "App/Classes/DocumentEditor/DocumentSearchFilter.h"
#include "App/Classes/DocumentEditor/InsertBreakViewController.h"
#include "App/Classes/DocumentEditor/InsertTextViewController.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIAlertController.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

class BaseOfficeDocumentFrameView;
class Document1;
class DocumentPosition;
class DocumentWordCount;
class FloatingItem;
class DocumentContent;
class DocumentRange;
class ColorChooserViewController;
class FontPicker;
class MenuItem;
class PaperInfo;
class SlidingToolbar;
class UISegmentedControl;
class VorlanToolbar;
class SearchBarView;
class UIPrintInteractionController;
class UITextField;

class DocumentViewController final : public AbstractOfficeDocumentViewController,
                                     public NewNoteObjectViewControllerDelegate,
                                     public CoreTextScrollViewDelegate,
                                     public UIScrollViewDelegate,
                                     public QuickColorViewDelegate,
                                     public DocumentNewToolsViewControllerDelegate,
                                     public WordCountLabelDelegate,
                                     public InsertBreakViewControllerDelegate,
                                     public InsertTextViewControllerDelegate,
                                     public DorvelImageStyleViewControllerDelegate {
public:
    // The screen's view tags.
    enum : long {
        kDimmingViewTag = 2001,
        kFontPickerTag = 3003,
        // What the quick palette's colour is for.
        kTextColorTarget = 3005,
        kBackgroundColorTarget = 3006,
        kShakePromptTag = 3200,
        // The question whether to leave screen layout for review.
        kPageLayoutPromptTag = 7,
        kZoomLabelTag = 20001,
        kPageViewTag = 20002,
        kRulerTag = 20003,
        kFormatBarTag = 20004,
        kWordCountLabelTag = 20005,
        kSearchBarTag = 20006,
        kMenuToolbarTag = 20007,
        kQuickMessageTag = 20008,
    };
    // How the screen ended (for `kelmo view`): 0 closed, 3 the password
    // prompt cancelled, 4 "Load Failed" dismissed.
    enum : int { kEndedClosed = 0, kEndedPasswordCancelled = 3, kEndedLoadFailed = 4 };
    static constexpr double kQuickMessageSeconds = 3;
    static constexpr double kScaleFactorWhenWrapping = 2.5;

    // Opens the document itself (password: the entry's, null when none);
    // without one the entry loads through the document service.
    using Opener = std::function<DocumentOpenResult(const String* password)>;
    struct Setup {
        Opener open;
        DocumentEditorScreen::Options screen;
        std::function<void(int status)> ended;
        // The screen fills a window of its own (`kelmo view`): no status
        // bar above it, so the pages start at the window's top.
        bool ownWindow = false;
        // The pad's format bar and the phone's menu toolbar (unset: built
        // unless the screen fills a window of its own, whose picture is
        // the pages alone).
        std::optional<bool> formatBars;
    };

    // The browser's form: the entry and flags are set by the factory.
    static Ref<DocumentViewController> init() { return create<DocumentViewController>(Setup {}); }
    static Ref<DocumentViewController> initWithSetup(Setup setup)
    {
        return create<DocumentViewController>(std::move(setup));
    }
    ~DocumentViewController() override;

    // ---- Paper presets of new documents ----
    // The preset of the "newDocumentPaperSize" value: 0 Letter, 1 Legal,
    // 2 A4, 3 A5; another value leaves width and height. Portrait always.
    static void SetPaperPropertiesFromSetting(PaperInfo& paper, int64_t setting);
    // The same from the setting (absent: 0).
    static void SetPaperPropertiesFromDefaultTemplate(PaperInfo& paper);
    // A word-processing document's default paper from the setting; any
    // other object is left alone.
    static void SetPaperSizeForNewDocument(Object* document);
    // The settings the screen reads (those of the settings screen):
    // "newDocumentPaperSize", "app_document_wrap_to_screen_width" (2 on,
    // 1 off, absent: on for the phone), "track_changes_author_name".
    static int64_t DefaultPaperSizeSetting();
    static bool WrapToScreenWidthSetting();
    static RefPtr<String> TrackChangesAuthorNameSetting();

    // ---- Fields ----
    int32_t m_iRulerTop = 0;
    bool m_bRulerVisible = false;
    bool m_bRotating = false;
    double m_fRememberedMinimumZoomScale = 1;
    double m_fRememberedMaximumZoomScale = 1;
    bool m_bRulerEditingMode = false;
    bool m_bTrackChangesReadOnly = false;
    bool m_bAskedToSwitchToPageLayout = false;
    bool m_bScrollViewZooming = false;
    bool m_bRemovingSearchBar = false;
    struct PageScrollInfo {
        int64_t page = 0;
        float percentage = 0;
        uint32_t documentOffset = 0;
    };
    PageScrollInfo m_previousScrollInfo;

    bool isLogicallyReadOnly() const { return readOnly || m_bTrackChangesReadOnly; }
    bool shouldShowTrackChanges() const override { return m_bShouldShowTrackChanges; }
    void setShouldShowTrackChanges(bool show) override;
    // Whether a revision or comment bubble is to be shown; NO (after the
    // assertion) when the page view shows no word-processing document.
    bool AnyTrackChangeBubblesToShow();

    // ---- Views (null until made) ----
    CoreTextScrollView* pageView() const { return m_screen ? &m_screen->pageView() : nullptr; }
    DocumentEditorScreen* screen() const { return m_screen.get(); }
    ZoomLabel* zoomLabel() const { return m_zoomLabel.get(); }
    ZoomLabel* wordCountLabel() const { return m_wordCountLabel.get(); }
    ZoomLabel* quickMessageLabel() const { return m_quickMessage.get(); }
    UIView* rulerView() const { return m_ruler.get(); }
    UIView* formatBar() const { return m_formatBar.get(); }
    UIView* menuToolbar() const { return m_menuToolbar.get(); }
    UIView* statisticsPanel() const { return m_statistics.get(); }
    DocumentStatisticsViewController* statisticsController() const { return m_statisticsController.get(); }
    // Why the last load failed (for the person, never the password).
    const std::string& lastFailure() const { return m_failure; }
    // The first section's paper width in inches (0 when there is none).
    static double FirstSectionPaperWidth(DocumentBase& document);
    // The device owner's name the document's revisions were given, or the
    // settings' author name.
    const std::u16string& authorName() const { return m_author; }

    // ---- The editor interface ----
    UIView* toolBarView() override { return isPad() ? m_formatBar.get() : m_menuToolbar.get(); }
    void closeSheet() override;
    void hideKeyboard() override;
    UIView* defaultKeyView() override;
    UIView* keyViewAfterPanel() override;
    void markClean() override;
    void saveWithDelay() override;
    bool IsDirty() override;
    bool save() override;
    bool savesOutsideEntry() const override;
    void saveDocument() override { save(); }
    void loadSheet(bool now) override;
    using AbstractOfficeDocumentViewController::loadSheet;
    void doLoadSheet() override;
    void doCancelDocument() override;
    void documentWillClose() override;
    bool handleAlertView(UIAlertView& alert, long buttonIndex) override;
    GraphicsRect rectOfVisibleView() override;
    UIView* printableObject() override { return pageView(); }
    void loadView() override;
    void viewDidLoad() override;
    void showKeyboard();
    void ClearDocumentInfoCache();
    void serviceError(const std::string& error);

    // ---- Inserting and arranging (DocumentViewControllerInsert.cpp) ----
    // Each insertion is one undo step; a refused one changes nothing and
    // says why ("Insert Failed").
    static constexpr double kInsertedPictureWidth = 500;
    static constexpr int32_t kInsertBreakSegmentIndex = -1;
    void imageAdded(UIImage& image) override;
    // A picked file that gives no picture: the reason, nothing inserted.
    void imageRefused(const std::string& path, const std::string& reason) override;
    void tableChosen(const wp::TableProperties& properties) override;
    void shapeChosen(KelmoObjectBase& shape) override;
    void iPadBreakChanged(UISegmentedControl& control);
    // 0 tab, 1 tab stop, 2 page, 3 column, 4 continuous and 5 next-page
    // section breaks at the caret; breaks go only into the body's own
    // paragraphs (not a table cell).
    void breakWasInserted(int32_t type) override;
    void InsertBreakOfType(int32_t type) override { breakWasInserted(type); }
    void showInsertEndFootnoteAt(const DocumentPosition& position, bool endnote) override;
    void showInsertCommentAt(const DocumentRange& range) override;
    // The panel's range clamped into the document as it is now.
    void didInsertTextItem(InsertTextViewController& item) override;
    InsertTextViewController* textPanel() const { return m_textPanel.get(); }
    InsertBreakViewController* breakPanel() const { return m_breakPanel.get(); }
    // The arrange pages' calls; a null frame stands for the selected
    // inline picture. A frame whose item is gone changes nothing.
    void TransparencyChanged(double opacity, BaseOfficeDocumentFrameView& frame) override;
    void SetZOrder(uint32_t index, BaseOfficeDocumentFrameView& frame) override;
    bool IsFloating(BaseOfficeDocumentFrameView& frame) override { return IsFloating(&frame); }
    bool IsFloating(BaseOfficeDocumentFrameView* frame) { return frame != nullptr; }
    void SetIsFloating(bool floating, BaseOfficeDocumentFrameView& frame, int32_t wrapType) override
    {
        SetIsFloating(floating, &frame, wrapType);
    }
    void SetIsFloating(bool floating, BaseOfficeDocumentFrameView* frame, int32_t wrapType);
    // -1 for no floating item.
    int32_t GetWrapType(BaseOfficeDocumentFrameView& frame) override;
    void SetWrapType(int32_t wrapType, BaseOfficeDocumentFrameView& frame) override;
    void propertiesChangedInDorvelShapeStyleViewController(SwitchableViewController& panel, uint32_t flags) override;

    // ---- Layout values (points) ----
    static double GetIPadToolbarHeight(bool pad) { return pad ? 44 : 0; }
    static double GetRulerHeight(bool wrap) { return wrap ? 0 : 40; }
    static double GetRulerTopWhenVisible(bool pad, double guide) { return pad ? guide - 2 : guide; }
    static double GetRulerTopWhenHidden(bool pad, double guide, bool wrap);
    static double GetRulerBottom(bool pad, double guide, bool pageViewFirstResponder, bool wrap);
    double GetRulerBottom();
    bool shouldShowIPhoneToolbar();
    void repositionView();
    void repositionViewMaintainingContentOffset();
    void repositionCoreTextScrollView();
    void repositionRuler();
    void repositioniPhoneToolbar();
    void SetupToolbarViewRect();
    GraphicsRect toolbarViewRect() const { return m_toolbarViewRect; }
    void ShowRulerBar(bool show);

    // Pixels per logical unit for a screen width over a paper width (1 for
    // a paper width that is 0 or not a usable number).
    static double PixelsPerLogicalUnitFor(double screenWidth, double paperWidth);
    void SetPixelsPerLogicalUnit();
    void SetRulerScaleFromPageDimensions();
    void SetRulerOffsetFromPage();
    // The document ruler (tag 20003) and its editing side, once a document
    // is shown; the ruler follows the selection's first paragraph.
    DocumentRuler* documentRuler() const { return m_documentRuler.get(); }
    void attachRuler();
    void updateRulerFromSelection();
    void rulerWasShown();

    // ---- Keyboard ----
    // The keyboard height from its end frame: converted (into the view),
    // the unconverted end frame's y, the screen's height, the bottom limit
    // of the external-keyboard test. Frames that are not finite, negative
    // or larger than the screen are clamped into it.
    static double KeyboardHeightFor(
        bool pad, GraphicsRect converted, double endY, double screenHeight, double bottomLimit);
    bool hasExternalKeyboard(GraphicsRect converted);
    double keyboardHeight() const { return m_keyboardHeight; }
    void registerForKeyboardNotifications();
    void deRegisterForKeyboardNotifications();
    void keyboardWasShown(const Notification& notification);
    void keyboardWillBeHidden(const Notification& notification);
    void keyboardWasHidden(const Notification& notification);

    // ---- Scrolling and zoom ----
    void scrollViewDidScroll(UIScrollView& view) override;
    UIView* viewForZoomingInScrollView(UIScrollView& view) override;
    void scrollViewWillBeginZooming(UIScrollView& view, UIView* zoomed) override;
    void scrollViewDidZoom(UIScrollView& view) override;
    void scrollViewDidEndZooming(UIScrollView& view, UIView* zoomed, double scale) override;
    PageScrollInfo GetPageScrollInfo();
    void SetPageScrollInfo(const PageScrollInfo& info);
    void ShowPage(int64_t page);
    // "%d%%" of the scale times 100, truncated toward zero.
    static std::u16string ZoomLabelText(double scale);
    void updateZoomLabel(double scale);
    void showZoomLabel(bool show);
    void updateWordCountLabel(int64_t count);
    void positionWordCountLabel(bool animated);
    void showStatistics();
    void showQuickMessage(const std::u16string& text);
    void willRotateToInterfaceOrientation(int orientation);
    void didRotateFromInterfaceOrientation(int fromOrientation);

    // ---- The page view's notices ----
    // Screen layout (wrap) or page layout; the setting is stored.
    void SetDocumentWrapToScreenWidth(bool wrap, bool animated) override;
    void SetDocumentWrapToScreenWidth(bool wrap) { SetDocumentWrapToScreenWidth(wrap, true); }
    void spaceInserted() override;
    void contentAdded() override;
    void contentDeleted() override;

    // ---- The desktop keys through the base ----
    void editorSave() override { save(); }
    void editorZoomByFactor(double factor, GraphicsPoint at) override;
    void editorUndo() override { DoUndo(); }
    void editorRedo() override { DoRedo(); }

    // ---- Undo and redo (DocumentViewControllerFormatting.cpp) ----
    // Closes the open step and opens the next: one tether stays open.
    void SetUndoBoundary();
    // Nothing to undo (or redo): nothing changes, no boundary is set.
    void DoUndo();
    void DoRedo();
    // A table row selects the table; a range of 0 or 1 glyphs leaves the
    // caret at its end, a longer one is selected. Ends are ordered and
    // kept inside the text.
    void SetSelectionFromUndoRedoCookieSelectionRange(const DocumentRange& range);
    // The document's open tethers (1 from load to close), -1 unloaded.
    int64_t undoTetherCount() const;
    void shakeGestureReceived() override;

    // ---- The page view's notices ----
    void selectionChanged() override;
    void touched() override;
    void returnInserted() override;
    void characterStyleDidChange() override;
    void coreTextScrollViewDidBecomeFirstResponder() override;
    void coreTextScrollViewDidResignFirstResponder() override;
    // Shown while the pages take the keys on the pad, while tabs and
    // margins are edited, and in view-only mode.
    void ShowRulerIfAppropriate();
    void subObjectDidBeginRotating() override;
    void subObjectDidFinishRotating() override;

    // ---- Format bar (pad) and menu toolbar (phone) ----
    static constexpr int32_t GetFontControlButtonIndex() { return 2; }
    static constexpr int32_t GetCharacterStyleControlButtonIndex() { return 4; }
    static constexpr int32_t GetInsertBreakButtonIndex() { return 6; }
    static double GetToolbarButtonSpacing(bool pad) { return pad ? 35 : 15; }
    void setupFormatBarItems();
    void setupToolbarItems();
    SlidingToolbar* formatToolbar() const { return m_formatToolbar.get(); }
    VorlanToolbar* vorlanToolbar() const { return m_vorlan.get(); }
    UISegmentedControl& GetFontControl();
    // The control of a format bar item (null for a space or no bar).
    UISegmentedControl* formatBarControl(size_t index) const;
    // "%d pt" of a size truncated toward zero (11 when not usable).
    static std::u16string FontSizeTitle(double points);
    // The image name of a trait's state: 1 "_on", -1 "_invalid".
    static std::string TraitImageName(const std::string& base, int32_t state);
    void updateFontToolbar();
    void updateFontStyleToolbar();
    // Bold, italic and underline as the character style control shows
    // them (1 on, 0 off, -1 mixed).
    const std::array<int32_t, 3>& formatBarTraitStates() const { return m_traitStates; }
    bool SaveAsDisabled() const override { return !supportsSaveAs; }
    void iPadSaveChanged(UISegmentedControl& control);
    void iPadCharacterStyleChanged(UISegmentedControl& control);
    void iPadAlignmentChanged(UISegmentedControl& control);
    void iPadBulletsAndNumberingChanged(UISegmentedControl& control);
    void iPadIndentChanged(UISegmentedControl& control);
    void iPadUndoRedoChanged(UISegmentedControl& control);
    void nonPrintableChanged(UISegmentedControl& control);
    // The font chooser popover (pad): segment 0 or 1 of the font control
    // opens it, registered under item 2; Apply sets the face, then the
    // size, each its own undo step.
    void iPadFontButtonsChanged(UISegmentedControl& control);
    void OnFontChooserAppear(FontPicker& picker);
    // With KELMO_REPORT_BAR_GEOMETRY set: the chooser's wheels (each
    // selected row's band, its rows' titles) and Apply, for window checks.
    static void ReportFontChooserGeometry(FontPicker& picker, UIBarButtonItem& apply);
    void iPadFontChanged();
    FontPicker* fontChooser() const { return m_fontChooser.get(); }
    // The character control's colour segments (pad): segment 3 the text
    // colour, 4 the highlight. The popover holds the quick palette,
    // given the caret's colour of that kind; a pick applies by the segment and closes
    // it, "More colors" goes on to the full chooser in the popover.
    static constexpr int32_t GetCharacterControlButtonIndex() { return 4; }
    void iPadSetColor(UISegmentedControl& control, int32_t barButtonIndex, long target, long segment);
    void iPadColorSelected();
    QuickColorView* padColorView() const { return m_padColorView.get(); }

    // Where a new tab stop goes (inches): from 0.25 in steps of 0.5 past
    // the stops there, restarting 0.2 further in at the printable width.
    // The result may lie beyond the width.
    static double NonConflictingTabStop(const std::vector<double>& stops, double printableWidth);

    // ---- Font picker wheel (phone) ----
    // The menu's "Font Style": the wheel (tag 3003) at the caret's font
    // and size, Done and Cancel in the navigation bar, the menu hidden.
    void fontStyle();
    // Nothing while no wheel is open.
    void updateFontPickerFromInsertionPoint();
    // The size, then the face (two undo steps); the wheel goes.
    void fontPickerDone();
    void fontPickerCancel();
    void SetFontPickerDoneButton();
    void SetFontPickerCancelButton();
    FontPicker* fontPickerWheel() const;
    void ShowiPhoneToolbar(bool show);

    // ---- Navigation bar ----
    // The insert-object and info buttons in a small toolbar (the pad: the
    // right item; the phone: the title view, none while tabs and margins
    // are edited). Built once; again only after infoButton is unset.
    void SetupRightNavigationBarToolbar();
    // Left: the host's substitute (pad) or Close (phone, none while the
    // ruler is edited); right: the ruler's Done, else the keyboard button
    // (one that never enables when the editor is logically read-only).
    void configureNavigationButtons();
    void SetKeyboardButton();
    void SetCloseButton();
    void SetRulerDoneButton();
    UIBarButtonItem* infoButton() const { return m_infoButton.get(); }
    UIBarButtonItem* insertObjectButton() const { return m_insertObjectButton.get(); }
    UIToolbar* navigationToolbar() const { return m_navigationToolbar.get(); }
    // Info: editable, no chart or diagram, and an object, the text, cells
    // or an inline picture to describe; insert: editable.
    void enableButtons();
    void floatingObjectSelected(Object* object) override;
    // Tabs and margins edited on the ruler (the phone's tools menu).
    void beginRulerEditing() override;
    void endRulerEditing();
    // The style panel of the selection: with no active frame the
    // paragraph chooser (presets first) in a popover from the button on
    // the pad, pushed semi-modally on the phone. Other selections have no
    // panel of their own yet: nothing opens.
    void infoButtonPressed(UIBarButtonItem& sender);
    void showNoteObjectChooser(UIBarButtonItem& sender);
    // The insert-object chooser offers tables in a word-processing document.
    bool newObjectChooserShouldIncludeTablePicker() override { return true; }
    // The bar's legacy tint (its pages and the ruler's background) and the
    // controls' (which shows nothing).
    void setToolbarTintColor(const GraphicsColor& colour);
    void setToolbarButtonsTintColor(const GraphicsColor& colour);
    static constexpr double kPadNavigationToolbarWidth = 66 + 3 * 35 + 22;
    static constexpr double kPhoneNavigationToolbarWidth = 160;

    // ---- Links ----
    // "_top" and a bookmark the document has are places in it; other links
    // go to the base (web and mail addresses).
    bool isHyperlinkSupported(Object* link) override;
    void launchHyperlink(Object* link) override;

    // ---- Style chooser and tab stops ----
    // The standalone style panel in a popover from item 4 (pad).
    void ShowCharacterStyleChooser();
    // A tab stop where none is, through the ruler's insertion.
    void insertNonConflictingTabStop();

    // ---- Quick colour palette (phone) ----
    static constexpr double kBulgeSeconds = 0.2;
    static constexpr double kBulgeScale = 1.2;
    QuickColorView* quickColorView() const { return m_quickColorView.get(); }
    ColorChooserViewController* moreColorsChooser() const { return m_moreColorsChooser.get(); }
    // The menu's "Text Color" and "Fill Color": the palette for 3005, 3006.
    void textColor();
    void fillColor();
    // Shows the palette for the target, or hides it when it is shown.
    void setColor(long target);
    void colorSelected();
    void moreColorsSelected();
    void colorSelectionCancelled() override;
    void hideQuickColorView();
    void animateColorViewBulgeAnimation();
    // The palette's colour cells in the window, one line each, named by the
    // prefix and the colour (for the window checks).
    static void ReportPaletteGeometry(const char* prefix, QuickColorView& palette);
    // With KELMO_REPORT_BAR_GEOMETRY set: each bar control's window rect
    // on stderr, for the window checks that press them.
    void reportBarGeometry();

    // ---- Find and replace (DocumentViewControllerFind.cpp) ----
    // search() is the Find command of the bars and of Control+F.
    void search();
    void searchForText(const std::u16string& text);
    void showSearchBar(bool show);
    void repositionSearchBar();
    void registerForSearchBarNotifications();
    void deRegisterForSearchBarNotifications();
    void startSearch();
    void searchNext();
    void searchPrevious();
    void searchReplaceNext();
    void searchReplaceAll();
    void searchFilterChanged();
    void searchFinished();
    void searchRemove();
    void ViewSearchResult(OfficeSearchResult* match);
    // The bar while it is shown (tag 20006), else null.
    SearchBarView* searchBar() const;
    DocumentSearchFilter::Options searchOptions() const;
    // The current match and its list (the bar's cookie and cookie2).
    DocSearchResult* currentSearchResult() const { return dynamic_cast<DocSearchResult*>(m_searchMatch.get()); }
    DocSearchResults* searchResults() const { return dynamic_cast<DocSearchResults*>(m_searchList.get()); }
    uint32_t lastReplaceAllCount() const { return m_lastReplaceAllCount; }
    void editorFind() override { search(); }
    bool editorCloseFindBar() override;

    // ---- Review (DocumentViewControllerReview.cpp) ----
    // Recording on or off (one undo step when the flag changes); the
    // document's flag.
    void setTrackChanges(bool on) override;
    bool trackChanges() const override;
    // The stored author name (empty when none); storing one makes it the
    // document's current author (empty: the device owner's name).
    RefPtr<String> GetTrackChangesAuthorName() override;
    void SetTrackChangesAuthorName(const String* name) override;
    // Every tracked change from the last to the first, comments left; the
    // changes and what came since the last boundary undo as one step.
    void AcceptAllTrackChanges() override;
    void RejectAllTrackChanges() override;
    void AcceptOrRejectAllTrackChanges(bool accept);
    // Whether the pages show the final document (YES, after the assertion,
    // when they show no word-processing document); the original view is
    // read-only.
    bool showFinalDocument() override;
    void setShowFinalDocument(bool final) override;
    void SetTrackChangesReadOnly(bool readOnlyForReview);
    // The markup with its comments panel, and the review zoom limits.
    void setShowTrackChanges(bool show) override;
    void ShowOrHideTrackChangeCommentsPanelAsNecessary();
    void PromptForBestViewForShowingTrackChanges();
    void SetupMinMaxZoomScalesForShowingTrackChanges();
    void SetupDefaultMinMaxZoomScales();
    // Undo boundaries around one change accepted or rejected by a bubble;
    // after it, the markup goes when no bubble is left.
    void trackChangeWillBeAcceptedOrRejected();
    void trackChangeWasAcceptedOrRejected();

    // ---- Tools (DocumentViewControllerTools.cpp) ----
    // The Tools menu: a popover from the button on the pad (item 6), pushed
    // on the phone.
    void toolButtonPressed(UIBarButtonItem& sender);
    UIBarButtonItem* toolsButton() const { return m_toolsButton.get(); }
    void spellCheckChanged(DocumentNewToolsViewController& menu) override;
    void wordCountChanged(DocumentNewToolsViewController& menu) override;
    void markersEnabledChanged(DocumentNewToolsViewController& menu) override;
    void wrapToScreenChanged(DocumentNewToolsViewController& menu) override;
    void searchChosen() override;
    void gotoChosen() override;
    void printChosen() override;
    void saveAs() override { AbstractOfficeDocumentViewController::saveAs(); }
    bool isSaveBack() const override { return AbstractOfficeDocumentViewController::isSaveBack(); }
    // The document's words (while the word count is on) on the label.
    void updateWordCountIfNecessary();
    uint32_t lastWordCount() const { return m_lastWordCount; }
    void wordCountLabelWasTouched() override;
    // The page number a go-to field's text gives: digits only, above 0,
    // saturating; none otherwise.
    static std::optional<int64_t> GotoPageNumber(std::u16string_view text);
    void gotoAlertTextFieldDidChange(UITextField& field);
    UIAlertController* gotoAlert() const { return m_gotoAlert.get(); }
    // Page n (from 1; past the end the last) shown with the caret on its
    // first line; false when the layout gives no page.
    bool GoToPage(int64_t n);
    CoreTextScrollView* printPageView() const { return m_printPageView.get(); }
    UIViewController* printInteractionControllerParentViewController(UIPrintInteractionController& controller);
    void pushSemiModalViewController(UIViewController& panel, bool interactive);
    void popSemiModalViewController();
    void didPushSemiModalViewController();
    void didPopSemiModalViewController();
    // The stored tool settings (the container's settings file).
    bool WordCountSetting() const;
    bool SpellCheckSetting() const;
    bool MarkersSetting() const;
    enum class ToolSetting { kWordCount, kSpellCheck, kMarkers, kWrapToScreen };
    void StoreToolSetting(ToolSetting setting, bool on);

private:
    friend class AbstractOfficeDocumentViewController;
    explicit DocumentViewController(Setup setup);
    bool isPad() const;
    DocumentContent* bodyContent() const;
    // The navigation bar shows the items set after it was first shown.
    void reloadNavigationItems();
    double topGuide() { return m_setup.ownWindow ? 0 : getTopLayoutGuideHeight(); }
    bool wrapsToScreenWidth() const;
    void end(int status);
    void removeQuickMessage();

    Setup m_setup;
    std::unique_ptr<DocumentEditorScreen> m_screen;
    RefPtr<ZoomLabel> m_zoomLabel, m_wordCountLabel, m_quickMessage;
    RefPtr<UIView> m_ruler, m_formatBar, m_menuToolbar, m_dimming, m_statistics;
    RefPtr<DocumentStatisticsViewController> m_statisticsController;
    RefPtr<DocumentRuler> m_documentRuler;
    std::unique_ptr<DocumentRulerEditor> m_rulerEditor;
    RefPtr<Timer> m_quickMessageTimer;
    RefPtr<SlidingToolbar> m_formatToolbar;
    RefPtr<VorlanToolbar> m_vorlan;
    bool m_formatBarsBuilt = false;
    RefPtr<UISegmentedControl> m_fontControl;
    UIBarButtonItemList m_formatItems;
    std::array<int32_t, 3> m_traitStates {};
    bool m_traitImagesShown = false;
    RefPtr<FontPicker> m_fontChooser;
    bool m_pagesHadKeysBeforeChooser = false;
    RefPtr<QuickColorView> m_quickColorView;
    RefPtr<QuickColorView> m_padColorView;
    RefPtr<UINavigationController> m_padColorNavigation;
    RefPtr<ColorChooserViewController> m_moreColorsChooser;
    RefPtr<UIBarButtonItem> m_infoButton, m_insertObjectButton;
    RefPtr<UIToolbar> m_navigationToolbar;
    void applyColor(long target, uint32_t colour);
    // A formatting command of the bars or menu: the screen's save sees
    // an edit, the base is told.
    void formatted();
    void undoOrRedo(bool back);
    GraphicsRect m_toolbarViewRect {};
    std::string m_failure;
    std::u16string m_author;
    double m_keyboardHeight = 0;
    bool m_bShouldShowTrackChanges = false;
    bool m_keyboardObserved = false;
    bool m_ended = false;
    bool m_folding = false;
    // Find and replace.
    void setSearchState(RefPtr<Object> list, RefPtr<Object> match);
    void stepSearch(bool forward);
    uint32_t replaceSearchRanges(
        const std::vector<std::pair<uint32_t, uint32_t>>& ranges, const std::u16string& replacement);
    RefPtr<UIView> m_searchBar;
    RefPtr<Object> m_searchList, m_searchMatch;
    uint32_t m_lastReplaceAllCount = 0;
    bool m_searchObserved = false;
    // Review.
    // The word-processing document, or null after the assertion.
    Document1* reviewDocument(const char* asker) const;
    // The settings' author, else the device owner's, as the current one.
    void applyTrackChangesAuthor(Document1& document);
    RefPtr<Timer> m_reviewZoomTimer;
    // Tools.
    RefPtr<UIBarButtonItem> m_toolsButton;
    RefPtr<UIAlertController> m_gotoAlert;
    RefPtr<CoreTextScrollView> m_printPageView;
    uint32_t m_lastWordCount = 0;
    // The count kept between typed spaces (the adaptor makes it).
    std::shared_ptr<DocumentWordCount> m_wordCounter;
    std::shared_ptr<bool> m_toolsAlive = std::make_shared<bool>(true);
    // Inserting.
    void closeInsertChooser();
    // The text panel of the type over range, pointing at at on the pad.
    void showTextPanel(int32_t type, const DocumentRange& range, const DocumentPosition& at);
    void insertFailed(std::u16string_view reason);
    FloatingItem* floatingItemOfFrame(BaseOfficeDocumentFrameView& frame);
    RefPtr<InsertTextViewController> m_textPanel;
    RefPtr<InsertBreakViewController> m_breakPanel;
};

} // namespace kelmo
