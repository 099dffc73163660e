#pragma once

// The spreadsheet editor screen on the editor base: the workbook's sheet in
// the grid inside its scroll view, the formula bar above it, on the phone
// the toolbar's slot at the bottom, on the pad the format bar's slot at the
// top and the sheet tab strip's slot (tag 104) at the bottom. The base's
// load timer loads the entry 0.1 s after the screen first shows; the grid
// and the formula bar fade in. The grid's share of the screen (selection,
// formula entry, commit, undo) is a WorkSheetViewController this screen
// owns; this class adds what needs the editor base: loading, the password
// prompt, "Load Failed", saving, closing and the desktop keys.

#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Worksheet/FormulaBar.h"
#include "App/Classes/UI/Worksheet/SortRegionViewController.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "Engine/DocumentService/DocumentService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelmo {

class Workbook;
class EditFormulaViewController;
class MenuItem;
class MenuToolbar;
class SlidingToolbar;
class UISegmentedControl;
class SheetCommandQueue;
class WorksheetTabs;
class GenericChooserViewController;
class MultipleWorksheetController;
class FontPicker;
class FormatCellTabController;
class iPadGenericViewContainer;
class PanelHost;
struct PanelReport;
class SearchBarView;
class SpreadsheetHyperlink;
class UIPrintInteractionController;

// The commands the phone toolbar and the pad format bar reach.
enum class SheetCommand {
    kSave,
    kSaveAs,
    kClose,
    kPrint,
    kSetBoldStyle,
    kSetItalicStyle,
    kFormatCells,
    kFontStyle,
    kLeftAlign,
    kCenterAlign,
    kRightAlign,
    kBorderNone,
    kBorderLeft,
    kBorderRight,
    kBorderBottom,
    kBorderTop,
    kBorderAll,
    kBorderFrame,
    kInsertCells,
    kClearSelectedCells,
    kCopyCells,
    kCutCells,
    kPasteCells,
    kFunctionCells,
    kSumCells,
    kSearch,
    kSort,
    kFreezePanes,
    kViewWorksheets,
    kToggleScreenEstate,
};

class WorkSheetEditorViewController : public AbstractOfficeDocumentViewController,
                                      public NewNoteObjectViewControllerDelegate,
                                      public PageableFillChooserViewDelegate {
public:
    enum : long {
        kFormatBarPlaceHolderTag = 101,
        kScrollingTabTag = 104,
        kWorksheetScrollViewTag = 10000,
    };
    // How the screen ended (for `kelmo view`): 0 closed, 3 the password
    // prompt cancelled, 4 "Load Failed" dismissed.
    enum : int { kEndedClosed = 0, kEndedPasswordCancelled = 3, kEndedLoadFailed = 4 };

    // Opens the document itself (password: the entry's, null when none);
    // without one the entry loads through its own load.
    using Opener = std::function<DocumentOpenResult(const String* password)>;
    struct Setup {
        Opener open;
        // Control+S: writes the workbook where its host keeps it; none:
        // the base's save of the entry.
        std::function<bool()> save;
        std::function<void(int status)> ended;
        // The screen fills a window of its own: no status bar above it.
        bool ownWindow = false;
    };

    static Ref<WorkSheetEditorViewController> init() { return create<WorkSheetEditorViewController>(Setup {}); }
    static Ref<WorkSheetEditorViewController> initWithSetup(Setup setup)
    {
        return create<WorkSheetEditorViewController>(std::move(setup));
    }
    ~WorkSheetEditorViewController() override;

    // ---- Views and parts (null until made)
    GridController* gridController() const { return m_gridController.get(); }
    WorkSheetViewController* sheetScreen() const { return m_sheetScreen.get(); }
    FormulaBar* formulaBarView() const { return m_formulaBar.get(); }
    WorksheetScrollView* worksheetScrollView() const { return m_scrollView.get(); }
    GridView* worksheetView() const { return m_scrollView ? &m_scrollView->worksheetView() : nullptr; }
    UIView* formatBarView() const { return m_formatBar.get(); }
    UIView* tabStripView() const { return m_tabStrip.get(); }
    // The sheets' changes and the pad's tab strip (WorksheetTabs.cpp).
    WorksheetTabs* sheetTabs() const { return m_sheetTabs.get(); }
    Workbook* workbook() const;
    // Why the last load failed (for the person, never the password).
    const std::string& lastFailure() const { return m_failure; }
    // The full-screen formula editor on show (null when none).
    EditFormulaViewController* formulaEditor() const;
    // The worksheet list on show (null when none).
    MultipleWorksheetController* worksheetList() const;
    // Opens the worksheet list over the screen, out of full screen.
    void viewWorksheets();
    // The tab strip's, the sheets' and the list's alerts, drawn in the
    // window: one without a delegate is a notice the editor answers;
    // another's delegate answers its own, the card going first.
    void presentSheetAlert(UIAlertView& alert);
    // How many times doLoadSheet built the grid.
    int loadCount() const { return m_loadCount; }

    // ---- Sizes (points)
    static double getFormulaBarHeight(bool) { return 28; }
    static double getFormatBarHeight(bool pad) { return pad ? 44 : 0; }
    static double getToolBarHeight(bool pad) { return pad ? 0 : 44; }
    static double getTabStripHeight(bool pad) { return pad ? 40 : 0; }
    static double GetToolbarButtonSpacing(bool pad) { return pad ? 35 : 15; }
    GraphicsRect getAppRect() override;
    void setToolbarRect(GraphicsRect rect);
    GraphicsRect toolbarViewRect() const { return m_toolbarViewRect; }
    // Lays the bars and the grid out for the view's size and idiom.
    void layoutViews();

    // ---- Full screen
    void toggleScreenEstate();
    void setFullScreenEstate();
    bool fullScreen() const { return m_fullScreen; }
    // A change of screen profile (the window's rotation): lays out again.
    void didRotateFromInterfaceOrientation();

    // ---- The editor interface
    UIView* toolBarView() override { return m_toolbar.get(); }
    void closeSheet() override;
    void hideKeyboard() override;
    void markClean() override;
    void saveWithDelay() override;
    bool save() override;
    void saveDocument() override { save(); }
    bool IsDirty() override;
    void loadSheet(bool now) override;
    using AbstractOfficeDocumentViewController::loadSheet;
    void doLoadSheet() override;
    void doCancelDocument() override;
    bool handleAlertView(UIAlertView& alert, long buttonIndex) override;
    // The grid as the print renderer draws it (WorkSheetEditorSearch.cpp).
    UIView* printableObject() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Local files over the base's size, and every local CSV file (read
    // whole before the grid shows).
    static bool shouldShowActivityScreen(const SpreadSheetObject& entry);
    void configureNavigationButtons();
    void showKeyboard();

    void imageAdded(UIImage& image) override;
    void tableChosen(const wp::TableProperties& properties) override;
    void shapeChosen(KelmoObjectBase& example) override;
    // Whether the workbook's file keeps new pictures and shapes; when it
    // does not, the refusal is said and false answered.
    bool acceptsNewObjects();

    // ---- The desktop keys through the base
    void editorSave() override;
    void editorUndo() override;
    void editorRedo() override;
    bool handleKeyCommand(const UIKeyCommand& command) override;

    // ---- Toolbars (WorkSheetEditorToolbar.cpp)
    enum : long {
        kSaveItemTag = 4841,
        kSaveMenuTag = 4842,
        kFormatMenuTag = 4843,
        kWorksheetsItemTag = 4844,
        kCellsMenuTag = 4845,
        kFunctionsMenuTag = 4846,
        kFullScreenItemTag = 4847,
        kFreezeItemTag = 4848,
        kToolsMenuTag = 4849,
        kSortItemTag = 4850,
        kBordersMenuTag = 4851,
        kSearchItemTag = 4852,
        kSaveControlTag = 3841,
        kFontControlTag = 3842,
        kCharacterStyleControlTag = 3843,
        kFunctionsControlTag = 3844,
        kSortSearchControlTag = 3845,
        kFreezeControlTag = 3846,
        kAlignmentControlTag = 3848,
        kBordersControlTag = 3848,
        kPrintControlTag = 3849,
    };
    static constexpr double kCommandDelay = 0.05;
    // The operation's name, and its deferred form's ("sortWithDelay").
    static const char* commandName(SheetCommand command);
    static std::string deferredName(SheetCommand command);
    // Whether the screen has the command yet (the items of the others show,
    // off).
    virtual bool commandAvailable(SheetCommand command) const;
    // Runs the command now (nothing on a closed screen, nothing for a
    // command that changes cells on a read-only screen).
    virtual void runSheetCommand(SheetCommand command);
    // The deferred form: runs the command 0.05 s from now on the run loop.
    void performWithDelay(SheetCommand command);
    bool commandChangesCells(SheetCommand command) const;
    // Editing refused: view-only, or read-only by the host.
    bool editingLocked() const { return readOnly || viewOnly; }
    bool printingAvailable() const;

    void setupToolbarItems();
    void setupFormatBarItems();
    UISegmentedControl& fontControl();
    void updateFontToolbar();
    int64_t indexInToolBarForTag(long tag) const;
    int32_t GetPasteButtonIndex() const;
    int32_t GetSortButtonIndex() const;
    void enableButtons();
    void iPadSaveChanged(UISegmentedControl& control);
    void iPadFontButtonsChanged(UISegmentedControl& control);
    void iPadCharacterStyleChanged(UISegmentedControl& control);
    void iPadFunctionButtonsChanged(UISegmentedControl& control);
    void iPadSortSearchChanged(UISegmentedControl& control);
    void iPadAlignmentChanged(UISegmentedControl& control);
    void iPadBorderCellItemsChanged(UISegmentedControl& control);
    MenuToolbar* menuToolbar() const;
    SlidingToolbar* slidingFormatBar() const { return m_slidingBar.get(); }
    bool mainToolbarShown() const { return m_mainToolbarShown; }
    // The Cells menu's sub-item that follows the pasteboard.
    MenuItem* pasteCellsItem() const;
    int32_t toolbarPage() const { return m_toolbarPage; }
    void prevPage();
    void nextPage();
    void toolButtonPressed() { }
    void infoButtonPressed() { }
    void setToolbarTintColor(const GraphicsColor& colour) override;
    void setToolbarButtonsTintColor(const GraphicsColor& colour) override;

    // ---- Closing, alerts and small commands (WorkSheetEditorClosing.cpp)
    enum : long { kNewSheetAlertTag = 0, kCancelChangesAlertTag = 2, kGotoCellAlertTag = 100 };
    // Alerts with nothing to do but go away.
    static constexpr long kNoticeAlertTag = 7;
    // An alert of the keys' texts with one OK.
    void showNotice(std::u16string_view titleKey, std::u16string_view messageKey);
    void cancelWorksheet();
    void doCancelWorksheet();
    // Saves, then closes; a failed save says "Save Failed" and the screen
    // stays with its edits.
    bool saveWorksheet();
    void serviceError(const std::string& error);
    UIAlertView* cancelChangesAlert() const { return m_cancelChanges.get(); }
    void coordTouched();
    // The text of "Goto Cell": an A1 reference ("$" allowed, a sheet name
    // before "!" switches sheets); false (with a message) when it is none.
    bool goToCell(std::u16string_view text);
    struct GotoTarget {
        std::u16string sheet;
        int32_t col = 0;
        int32_t row = 0;
    };
    static std::optional<GotoTarget> parseGotoText(std::u16string_view text);
    void tapped();
    const Region& pivotCell() const { return m_pivotCell; }
    static int32_t rowFromString(std::u16string_view text);
    // Column letters, "A" 0 to "XFD" 16383; -1 for anything else.
    static int32_t colFromString(std::u16string_view text);

    // ---- Cell commands (SheetCellCommands.cpp)
    static bool cellCommandAvailable(SheetCommand command);
    void runCellCommand(SheetCommand command);
    void editorCopy() override;
    void editorCut() override;
    void editorPaste() override;
    bool formulaFieldEditing() const;
    std::u16string cellClipboardFileName() const;
    void presentCellSheet(UIAlertView& prompt);
    void presentFunctionChooser(::kelmo::GenericChooserViewController& chooser);
    void closeFunctionChooser(::kelmo::GenericChooserViewController& chooser);

    // ---- Formatting choosers (WorkSheetEditorFormat.cpp)
    enum : long { kFontPickerTag = 105 };
    static constexpr double kMinimumScreenWidth = 320;
    static constexpr double kFontChooserHeight = 220;
    static bool formatCommandAvailable(SheetCommand command);
    void runFormatCommand(SheetCommand command);
    // The phone's picker under the grid (tag 105), Done and Cancel up.
    void fontStyle();
    void fontPickerDone();
    void fontPickerCancel();
    FontPicker* fontPicker() const;
    // The pad's chooser in a popover from the font control (tag 3842, the
    // font-style command on the pad), and its Apply.
    void showFontChooser();
    void OnFontChooserAppear(iPadGenericViewContainer& container);
    void fontChanged();
    FontPicker* fontChooser() const;
    void dismissPopover();
    void iPadTextColor(int32_t itemIndex, long segment);
    void iPadBackgroundColor(int32_t itemIndex, long segment);
    void iPadSetColor(int32_t itemIndex, int32_t kind, long segment);
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser) override;
    // The open colour chooser (none when none is open).
    FillColorViewController* colorChooser() const { return m_colorChooser.get(); }
    // The pad format bar's index of the item whose control carries tag.
    int64_t indexInFormatBarForTag(long tag) const;
    // The Format Cells panel on the selection: the phone's full-screen
    // modal screen (its exit redraws the grid), the pad's 320 x 460 popover
    // on page 0 Style, 1 Type, 2 Size or 3 Align from that segment of the
    // format-bar control with the tag (its exit closes the popover).
    void formatCells();
    void iPadShowCellTypeProperties(int32_t page, long tag, long segment);
    void refreshWorksheet();
    // The panel on show; null when none.
    FormatCellTabController* formatCellsPanel() const { return m_formatPanel.get(); }
    // A chooser's report on the selected cells through the panel host: one
    // step of the workbook's history; false (its refusal shown) when
    // refused.
    bool sendCellReport(const PanelReport& report);
    PanelHost* panelHost();

    // ---- Search, sort, panes, links and print (WorkSheetEditorSearch.cpp)
    // The bar (tag 20006) on show; null when none.
    SearchBarView* searchBar() const;
    void search();
    void searchWithDelay() { performWithDelay(SheetCommand::kSearch); }
    void showSearchBar(bool show);
    void repositionSearchBar();
    void registerForSearchBarNotifications();
    void deRegisterForSearchBarNotifications();
    void searchRemove();
    bool searchClicked() const { return m_isSearchClicked; }
    // Once the keyboard is up after the bar was asked for, the bar moves
    // above it.
    void searchKeyboardDidAppear();
    // What the bar holds now, for the grid's screen.
    std::optional<WorkSheetViewController::SearchRequest> searchRequest() const;
    void showSearchStatus(const std::u16string& text);
    void showReplaceAllReport(const WorkSheetViewController::ReplaceAllReport& report);
    void editorFind() override { search(); }
    bool editorCloseFindBar() override;
    // The sort panel for the selection: the pad's popover at segment 0 of
    // the Sort/Search control, the phone's push.
    void sort();
    void sortWithDelay() { performWithDelay(SheetCommand::kSort); }
    void sortDone();
    SortRegionViewController* sortPanel() const { return m_sortPanel.get(); }
    void freezePanes();
    void freezePanesWithDelay() { performWithDelay(SheetCommand::kFreezePanes); }
    void print();
    // The pad shows the print panel from the print control (tag 3849).
    bool presentPrintInteractionController(UIPrintInteractionController& controller) override;
    // Links the grid's screen leaves to the base (web and mail), and the
    // sheet a link switches to (false: it has no tab to show it).
    bool isBaseHyperlinkSupported(const SpreadsheetHyperlink& link);
    void launchBaseHyperlink(SpreadsheetHyperlink& link);
    bool showWorksheetForLink(int32_t index);
    static bool searchCommandAvailable(SheetCommand command);
    void runSearchCommand(SheetCommand command);

private:
    RefPtr<UIView> m_searchBar;
    bool m_searchObserved = false;
    bool m_bRemovingSearchBar = false;
    bool m_isSearchClicked = false;
    RefPtr<SortRegionViewController> m_sortPanel;
    RefPtr<FormatCellTabController> m_formatPanel;
    // The format-bar segment that asked for the panel last, and its page.
    struct FormatPanelAnchor {
        int32_t page = 0;
        long tag = kCharacterStyleControlTag;
        long segment = 5;
    } m_formatPanelAnchor;
    // The panel's Save through the grid's screen; the panel forgets the
    // editor when it goes.
    RefPtr<FormatCellTabController> makeFormatPanel();
    void dropFormatPanel(bool closing = false);
    // After a change of screen profile: the phone's full-screen panel takes
    // the new bounds; a popover (anchored on a bar laid out anew) or a
    // panel of the other idiom closes as Cancel.
    void formatPanelProfileChanged();
    // The idiom the panel was opened in (its way of showing and closing).
    bool m_formatPanelOnPad = false;
    RefPtr<UIView> m_printView;

protected:
    explicit WorkSheetEditorViewController(Setup setup);

private:
    friend class AbstractOfficeDocumentViewController;
    friend class SheetEditorGridHost;
    friend class SheetCommandQueue;
    class GenericChooserViewController;
    bool isPad() const;
    double topGuide() { return m_setup.ownWindow ? 0 : getTopLayoutGuideHeight(); }
    void end(int status);
    // Keys and taps wait while nothing is loaded or a prompt is up.
    bool takesInput() const;

    Setup m_setup;
    RefPtr<GridController> m_gridController;
    RefPtr<WorkSheetViewController> m_sheetScreen;
    RefPtr<FormulaBar> m_formulaBar;
    RefPtr<WorksheetScrollView> m_scrollView;
    RefPtr<UIView> m_formatBar, m_toolbar, m_tabStrip, m_busy;
    RefPtr<UIBarButtonItem> m_closeButton, m_doneButton, m_cancelButton, m_showKeyboardButton;
    GraphicsRect m_toolbarViewRect {};
    std::string m_failure;
    int m_loadCount = 0;
    bool m_fullScreen = false;
    bool m_ended = false;
    // ---- Toolbars and closing
    void buildToolbar(bool pad);
    void menuCommand(SheetCommand command, bool deferred);
    bool handleSheetAlert(UIAlertView& alert, long buttonIndex);
    void dropPendingCommands();
    void closeObjectChooser();
    void refocusGrid();
    RefPtr<SheetCommandQueue> m_commands;
    RefPtr<SlidingToolbar> m_slidingBar;
    RefPtr<UISegmentedControl> m_fontControl;
    RefPtr<UIAlertView> m_cancelChanges;
    Region m_pivotCell {};
    int32_t m_toolbarPage = 0;
    bool m_mainToolbarShown = false;
    bool m_closedSheet = false;
    RefPtr<WorksheetTabs> m_sheetTabs;
    // ---- Formatting choosers
    void restoreNavigationAfterFontPicker();
    // The shown bar takes the navigation item's new buttons.
    void navigationItemsChanged();
    RefPtr<FillColorViewController> m_colorChooser;
    bool m_fontChooserPreset = false;
    std::shared_ptr<PanelHost> m_panelHost;
    Workbook* m_panelHostBook = nullptr;
};

} // namespace kelmo
