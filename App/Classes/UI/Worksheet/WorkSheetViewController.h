#pragma once

// The worksheet editor screen as the grid sees it: header titles, where a
// selection ends up, the edits the grid's commands hand over, and the
// formula bar's hand-over of text between the selection and the cells
// (selection, formula entry by typing and by taps on cells, commit, undo
// and redo). The editor screen (over the editor base, a room above) owns
// one of these and overrides the hooks that reach the base: the document
// changed, the formula editor, the refusal alerts.

#include "App/Classes/UI/Grid/Region.h"
#include "App/Classes/UI/Worksheet/FormulaBar.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelmo {

class GridController;
class Worksheet;
class Data;
class GridView;
class SpreadsheetHyperlink;
class EditFormulaViewController;
class UINavigationItem;
class UIAlertView;
class GenericChooserViewController;
class Workbook;

enum class GridCommand { kInsert, kClear, kDelete };

class WorkSheetViewController : public Object {
public:
    // "A" to "Z" for 0 to 25, then "AA" for 26 and on; empty for negatives.
    static Ref<String> columnTitleAtIndex(int32_t index);
    // The one-based row number.
    static Ref<String> rowTitleAtIndex(int32_t index);

    static Ref<WorkSheetViewController> Create(GridController* controller, GridView* grid);
    ~WorkSheetViewController() override;

    GridView* gridView() const { return m_grid; }
    GridController* gridController() const { return m_controller.get(); }

    // The formula region while a tap goes into the formula being edited,
    // else the selection.
    virtual void doSelectRegion(const Region& region);
    // Clear empties the region's cells, delete removes its whole rows or
    // columns (a plain range is only emptied); insert is the grid
    // controller's. With perform NO only the refusal code is answered.
    virtual int32_t perform(GridCommand command, bool perform, const Region& region);
    virtual void copyCells();
    virtual void cutCells() { cutCells(true); }
    virtual void pasteCells();
    virtual void showKeyboard() { }
    virtual void hideKeyboard() { }
    // A tap on the grid: the arrow keys move on from the tapped selection.
    virtual void tapped();
    // Links to places in the workbook; defined names are not followed.
    virtual bool isHyperlinkSupported(const SpreadsheetHyperlink* link) const;
    virtual void launchHyperlink(SpreadsheetHyperlink* link);

    // ---- Selection and formula entry
    FormulaBar* formulaBarView() const { return m_formulaBar.get(); }
    void setFormulaBarView(FormulaBar* bar);
    // The formula bar's text when the cell was selected or last committed
    // (absent: none yet).
    const std::optional<std::u16string>& prevEditString() const { return m_prevEditString; }
    // Selects without the formula test, then loads the formula bar.
    void setSelectedRegion(const Region& region);
    void didChangeCellSelection();
    void willChangeCellSelection();
    void updateFormulaFromCellTap();
    static size_t getCountOfCharacter(char16_t character, std::u16string_view text);
    static bool formulaNeedsCloseParenthesis(std::u16string_view text);
    // Commits the formula bar's text to its cell; moveDown after Return or
    // leaving the cell. False when the entry was refused (the bar keeps
    // the text typed, the selection stays).
    bool cellFormulaChanged(bool moveDown);
    void collapseFormulaRegion();
    void ensureColumnWidthAfterCellChange();
    void ensureColumnHeightAfterCellChange();
    void worksheetDidChange();
    Region getRegionForSelectedWorksheet() const;
    // One workbook step back or forward; the grid redraws and the formula
    // bar shows the selection's text again when it did something.
    bool performUndo();
    bool performRedo();

    // ---- The formula editor hand-over
    // Opens the full-screen formula editor on the formula bar's text (not
    // on a read-only screen).
    virtual void editFormula();
    // The formula editor's Done: its text goes to the bar and is committed
    // without moving.
    void formulaUpdatedFromController(EditFormulaViewController& controller);
    // Whether a tap on the grid goes into the formula being typed.
    bool updatingFormula() const;
    void setUpdatingFormula(bool on) { m_updatingFormula = on; }

    // ---- Hooks of the editor screen
    // The cell reference label was tapped (the go-to prompt).
    virtual void coordTouched() { }
    // The screen's navigation bar is hidden (full screen).
    virtual bool navigationBarHidden() const { return false; }
    // A commit changed the document.
    virtual void documentChanged() { }
    // The toolbar buttons follow the selection.
    virtual void enableButtons() { }
    // Shows the formula editor (made by editFormula).
    virtual void presentFormulaEditor(EditFormulaViewController&) { }
    // An alert with an empty title, message and an OK button.
    virtual void showMessage(const std::u16string& message);
    // The message of the last refusal shown (for the person and tests).
    const std::u16string& lastMessage() const { return m_lastMessage; }
    bool viewOnly() const { return m_viewOnly; }
    void setViewOnly(bool on) { m_viewOnly = on; }
    bool keyboardVisible() const { return m_keyboardVisible; }
    void setKeyboardVisible(bool on) { m_keyboardVisible = on; }
    bool hardwareKeyboardInUse() const { return m_hardwareKeyboard; }
    void setHardwareKeyboardInUse(bool on) { m_hardwareKeyboard = on; }

    // ---- Keys and the keyboard (WorkSheetViewControllerKeys.cpp)
    // The trapper's keys, Page Down/Up, typed text and the keyboard's
    // notifications reach the operations below while registered.
    void registerForKeyboardNotifications();
    void unRegisterForKeyboardNotifications();
    bool observingKeys() const { return m_observingKeys; }
    // The moving end of the selection for the arrow keys.
    const Region& pivotCell() const { return m_pivotCell; }
    void setPivotCell(const Region& cell) { m_pivotCell = cell; }
    void cursorUp(bool extend);
    void cursorDown(bool extend);
    void cursorLeft(bool extend);
    void cursorRight(bool extend);
    void moveCursor(bool vertical, bool forward, bool extend);
    void cursorUp() { cursorUp(false); }
    void cursorDown() { cursorDown(false); }
    void cursorLeft() { cursorLeft(false); }
    void cursorRight() { cursorRight(false); }
    void cursorShiftUp() { cursorUp(true); }
    void cursorShiftDown() { cursorDown(true); }
    void cursorShiftLeft() { cursorLeft(true); }
    void cursorShiftRight() { cursorRight(true); }
    // Editing of the selected cell begins in the formula bar.
    void returnPressed();
    // A printable text typed while the grid holds the keys: editing of the
    // selected cell begins with that text in place of the cell's.
    void typedIntoCell(const std::u16string& text);
    // With a hardware keyboard, the grid takes the keys back from the
    // formula field (after a commit that moved down).
    void returnKeysToGrid();
    // By the rows that fill the grid's height, never past the sheet.
    void pageDown();
    void pageUp();
    // The show-keyboard item's action: hides when shown, else shows.
    void toggleKeyboard();
    // The keyboard's end frame height, in the grid's points; clamped to
    // 0 ... the grid's height (a NaN counts as 0).
    void keyboardWasShown(double endFrameHeight);
    void keyboardWasHidden();
    // "keyboard.png" or "keyboard_pressed.png": what the toggle shows.
    const std::string& showKeyboardButtonImage() const { return m_showKeyboardButtonImage; }
    // Hooks of the editor screen for the keyboard's coming and going: the
    // toggle's image, the toolbar's sub-menu and its rect, the search bar,
    // the navigation items.
    virtual void keyboardButtonImageChanged() { }
    // False while the screen takes no keys (loading, a prompt or an alert
    // up): the trapper's keys then move and edit nothing.
    virtual bool takesKeys() const { return true; }
    virtual void keyboardDidAppear() { }
    virtual void keyboardDidDisappear() { }

    // ---- The two-line title (WorkSheetViewControllerTitle.cpp)
    // A new title view in the navigation item, framed x 85, y 0, the bar's
    // width less 170, the bar's height; its upper line the override or the
    // entry's name.
    void setTitleView();
    // Kept as the override and shown above, when a title view is up.
    void setTitle(const std::u16string& title);
    void setWorksheetTitleName(const std::u16string& name);
    // A new title view with the entry's name above, the shown sheet's below.
    void handleNameChange();
    // The formula bar takes the focus.
    void titleTouched();
    // The frame of setTitleView for the bar's present size (a rotation).
    void layoutTitleView();
    const std::optional<std::u16string>& titleOverride() const { return m_titleOverride; }
    // Hooks of the editor screen: its navigation item, its bar's size and
    // the entry's name (none, 0 x 0 and empty without a screen).
    virtual UINavigationItem* titleNavigationItem() { return nullptr; }
    virtual GraphicsSize titleNavigationBarSize() { return {}; }
    virtual std::u16string entryName() const { return {}; }
    // Whether the bar is light (the title then takes dark text).
    virtual bool titleBarIsLight() { return false; }
    // The navigation item's title view changed: the bar shows it again.
    virtual void titleNavigationItemChanged() { }

    // ---- Cell commands, the clipboard and functions
    // (WorkSheetViewControllerCells.cpp, WorkSheetViewControllerFunctions.cpp)
    enum : long { kInsertSheetTag = 3201, kClearSheetTag = 3202 };
    static constexpr const char* kSheetClipboardType = "com.vantrel.sheet2.1";
    static constexpr const char* kDocClipboardType = "com.vantrel.doc2.1";
    static constexpr const char* kFileClipboardType = "com.vantrel.file";
    // 0 none, 1 copy, 2 the insert sheet shown, 3 a cut pending or the
    // clear sheet shown.
    int32_t lastCommand() const { return m_lastCommand; }
    void setLastCommand(int32_t command) { m_lastCommand = command; }
    void sumCells();
    int32_t canInsertCells();
    void insertCells();
    void doInsertCells();
    RefPtr<Data> workbookClipboardFormatFromSelection(const Region& region);
    RefPtr<Data> docClipboardFormatWithSelection(const Region& region);
    // True for a cut, false for a clear (its sheet).
    void cutCells(bool cut);
    void clearSelectedCells() { cutCells(false); }
    int32_t canCutCells();
    int32_t canClearCells();
    void clearCells();
    void deleteCells();
    // The insert and clear sheets' dismissal; false for another sheet.
    bool actionSheet(UIAlertView& sheet, long buttonIndex);
    int32_t performPasteCells(bool perform);
    // The verdict's message (0 shows nothing).
    void showDisallowedError(int32_t verdict);
    // A copy or cut taken from a worksheet no longer in the workbook is
    // forgotten (the paste then reads the pasteboard's bytes).
    void forgetGoneClipboardSource();
    // The sheet on show (null when none): for tests and the person.
    UIAlertView* cellSheet() const { return m_cellSheet.get(); }
    // The file name a copy records (empty: none, or in-memory data).
    virtual std::u16string clipboardFileName() const { return {}; }
    // Shows an insert or clear sheet; by default on the application's list
    // with actionSheet as its handler.
    virtual void presentCellSheet(UIAlertView& sheet);

    static bool IsRangeFunction(int32_t id);
    static void performSpecialProcessing(std::u16string& text, int32_t id);
    void applyFunction(const std::u16string& name, int32_t id);
    bool selectSuitableFormulaRange();
    bool findRangeAboveStartingAt(int32_t col, int32_t row, int32_t& firstRow, int32_t& lastRow);
    bool findRangeToTheLeftStartingAt(int32_t col, int32_t row, int32_t& firstCol, int32_t& lastCol);
    Ref<GenericChooserViewController> functionCellsViewController(bool headersOnlyOnFirstPage);
    // A row picked in the chooser (its name and id).
    void afterFunctionCells(GenericChooserViewController& chooser);
    // Opens the chooser (the screen pushes it or shows it in a popover).
    void functionCells();
    virtual void presentFunctionChooser(GenericChooserViewController&) { }
    virtual void closeFunctionChooser(GenericChooserViewController&) { }
    // The open chooser no longer reaches this screen.
    void detachFunctionChooser();

    // ---- Formatting commands (WorkSheetViewControllerFormat.cpp), each on
    // the grid's selection; a sheet whose protection forbids formatting
    // shows its refusal and changes nothing.
    enum : int32_t { kTextColorKind = 102, kBackgroundColorKind = 103 };
    enum : int32_t { kLeftAlignCode = 3, kCenterAlignCode = 1, kRightAlignCode = 2 };
    static constexpr size_t kMaxFontNameLength = 255;
    static constexpr int32_t kMaxFontSize = 409;
    // 0 when the selection may be formatted; else the verdict (shown), -1
    // without a sheet or on a view-only screen.
    int32_t canFormatSelection();
    // A selection wholly bold becomes wholly not, any other wholly bold.
    void setBoldStyle();
    void setItalicStyle();
    // None, thin, medium, none; the bottom border leaves a style it does
    // not write (a dashed one from a file) as it is.
    void borderLeft();
    void borderRight();
    void borderTop();
    void borderBottom();
    void borderAll();
    void borderFrame();
    void borderNone();
    void leftAlign() { setHAlign(kLeftAlignCode); }
    void centerAlign() { setHAlign(kCenterAlignCode); }
    void rightAlign() { setHAlign(kRightAlignCode); }
    void setHAlign(int32_t code);
    // The picker's Done and the chooser's Apply: the name (none, empty or
    // longer than a file keeps: unchanged), then the size (outside 1 to
    // 409: unchanged); the rows refit. False when refused.
    bool setSelectionFont(const String* name, int32_t size);
    // kind 102 the text colour, any other the fill (0xRRGGBBAA).
    bool setSelectionColor(int32_t kind, uint32_t color);
    // A chooser's font or colour on its way to the cells: the editor screen
    // hands it to its panel host (one undo step) and answers whether it was
    // applied; without one (nullopt) it is written here.
    virtual std::optional<bool> sendFontToHost(const String*, int32_t) { return std::nullopt; }
    virtual std::optional<bool> sendColorToHost(int32_t, uint32_t) { return std::nullopt; }
    void stepBorder(int32_t (GridController::*read)(const Region&) const,
        void (GridController::*write)(int32_t, const Region&), bool bottom);
    // The Format Cells panel's Save: writes runs over region as one step of
    // the workbook's history (each cell's whole format before and after,
    // for a block of cells), then the columns widen and the grid redraws.
    // False, nothing written, when the sheet's protection refuses.
    // widen false: a width the user just set is kept as set.
    bool formatCellsStep(const Region& region, const std::function<void()>& writes, bool widen = true);
    // Widens columns, refits rows, redraws and marks the document changed.
    void formatted(bool widen, bool refitRows);
    // Runs edit as one step of the workbook's history keeping the
    // attributes' values over the selection (widened by a line around it
    // for borders, whose edges the neighbours share) before and after.
    template <typename Edit> void recordFormatStep(const std::vector<const void*>& attributes, bool widen, Edit edit);

    // ---- Search and replace, sort, panes and links
    // (WorkSheetViewControllerSearch.cpp, WorkSheetViewControllerPanes.cpp)
    enum : long { kSearchBarTag = 20006 };
    // What the search bar holds when a step runs: its two texts and the
    // selected items of its three option sections.
    struct SearchRequest {
        std::u16string text;
        std::u16string replacement;
        bool caseSensitive = false;
        // 0 "Contains", 1 "Begins With", 2 "Ends With", 3 "Whole Word".
        int32_t typeIndex = 0;
        // 0 "Value and Formula", 1 "Value only", 2 "Formula only".
        int32_t locationIndex = 0;
    };
    // The bar's request now; none while no bar is up (the steps then do
    // nothing).
    virtual std::optional<SearchRequest> searchRequest() const { return std::nullopt; }
    // The bar's items as the worksheet's search numbers them (-1: none).
    static int32_t searchMatchKind(int32_t typeIndex);
    static int32_t searchLookIn(int32_t locationIndex);
    // Where the next Next or Previous begins (-1: before column A).
    int32_t searchColStart() const { return m_searchColStart; }
    int32_t searchRowStart() const { return m_searchRowStart; }
    // A new search: counts the matches, then selects the first from A1.
    // Answers the count.
    int64_t searchDone();
    // One step; false (nothing changes) when no match lies that way.
    bool searchNext();
    bool searchPrevious();
    bool searchFilterChanged() { return searchNext(); }
    // The replace test: whether a cell's text passes under the bar's type
    // item (not the search's code) and case flag.
    static bool IsCellTextMatch(
        const String* cellText, std::u16string_view text, int32_t typeIndex, bool caseSensitive);
    // The cell text with the matched part replaced (every occurrence under
    // "Contains", the start, the end or the whole for the others); none
    // when the text does not pass.
    static std::optional<std::u16string> replacedText(std::u16string_view cellText, const SearchRequest& request);
    // The new edit text of a cell under the request: a constant changes
    // where its text matched, a formula only where its formula text did
    // and the location looks at formulas. None: the cell stays.
    std::optional<std::u16string> replacementForCell(
        Worksheet& sheet, int32_t col, int32_t row, const SearchRequest& request) const;
    // Replaces the selected cell when it passes, then steps on. True when
    // the cell changed.
    bool searchReplaceNext();
    struct ReplaceAllReport {
        int64_t replaced = 0;
        // Cells that matched but the sheet does not let change (locked,
        // array formulas, tables).
        int64_t refused = 0;
    };
    // One pass over the used area from the selected cell on, back round to
    // it: each cell replaced at most once, as one undo step.
    ReplaceAllReport searchReplaceAll();
    // The last new search's text for the person ("FOUND_MATCHES" ...).
    const std::u16string& searchStatus() const { return m_searchStatus; }
    // Hooks of the editor screen: the status text, the Replace All report,
    // a refused Replace.
    virtual void showSearchStatus(const std::u16string&) { }
    virtual void showReplaceAllReport(const ReplaceAllReport&) { }

    // Narrows whole columns (rows) to the sheet's used rows (columns).
    void adjustSortRegion(Region& region) const;
    // Sorts the block through the worksheet as one undo step: false with
    // the refusal shown when the block holds merged cells or cells the
    // sheet does not let change.
    bool sortRegion(const Region& block, int32_t sortType, int32_t keyOffset, bool ascending);

    // Freezes the rows above and the columns left of the selected cell, or
    // unfreezes a frozen sheet.
    void freezePanes();
    // Hooks of the editor screen for links: the base's answer for links
    // that are not places in the workbook, and the sheet switch (false: the
    // sheet cannot be shown, the link is not followed).
    virtual bool isOtherHyperlinkSupported(const SpreadsheetHyperlink&) const { return false; }
    virtual void launchOtherHyperlink(SpreadsheetHyperlink&) { }
    virtual bool showWorksheetForLink(int32_t index);

private:
    // The search's shared start (signed: a step back from column A leaves
    // -1) and the last status text.
    int32_t m_searchColStart = 0;
    int32_t m_searchRowStart = 0;
    std::u16string m_searchStatus;
    // A Next step (resetAtEnd) puts the start back at A1 after the last
    // match; a new search does not.
    bool searchStep(bool backwards, bool resetAtEnd);

protected:
    WorkSheetViewController(GridController* controller, GridView* grid);
    void recordMessage(const std::u16string& message) { m_lastMessage = message; }

private:
    RefPtr<GridController> m_controller;
    GridView* m_grid;
    bool m_updatingFormula = false;
    RefPtr<FormulaBar> m_formulaBar;
    std::optional<std::u16string> m_prevEditString;
    std::u16string m_lastMessage;
    bool m_viewOnly = false;
    bool m_keyboardVisible = false;
    bool m_hardwareKeyboard = false;
    Region m_pivotCell = RegionMake(0, 0, 1, 1, false, false);
    bool m_observingKeys = false;
    std::string m_showKeyboardButtonImage = "keyboard.png";
    std::optional<std::u16string> m_titleOverride;
    // The cell commands' state: the source of the last copy or cut (kept
    // alive, checked against the workbook at the paste) and the
    // pasteboard's change count right after it was put there.
    int32_t m_lastCommand = 0;
    RefPtr<Worksheet> m_clipboardSource;
    Region m_clipboardRegion {};
    long m_clipboardChangeCount = -1;
    // Records what a copy or cut just put on the pasteboard.
    void clipboardFilledFrom(Worksheet& sheet, const Region& region);
    RefPtr<UIAlertView> m_cellSheet;
    RefPtr<Object> m_functionDelegate;
    // A range found for this cell by the automatic range (or tapped into
    // the formula): only then does a function take the formula region.
    bool m_formulaRangeFound = false;
};

} // namespace kelmo
