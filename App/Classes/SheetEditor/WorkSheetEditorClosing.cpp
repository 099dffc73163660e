// The sheet editor's closing roads ("Cancel Changes", the tear-down), the
// alerts it answers, going to a typed cell, the insert chooser's answers
// and a tap on the grid.

#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/SheetEditor/WorksheetTabs.h"
#include "App/Classes/UI/Choosers/MenuToolbar.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"

namespace kelmo {

namespace {

// Returns UTF-8 because the alerts take std::string; callers that need UTF-16 for a field or a
// message convert it back.
std::string ClosingText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

// A text longer than any reference with a sheet name is none.
constexpr size_t kMaxGotoText = 300;
// The two limits count differently: the column is an index from 0 (XFD is 16383), the row is the
// number as typed, from 1.
constexpr int32_t kLastColumn = 16383;
constexpr int64_t kLastRowNumber = 1048576;

// Only ASCII letters and digits are accepted here and below, since the parsers turn characters
// into values by subtracting 'A', 'a' or '0'.
bool IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The result points into the caller's text, so that text must outlive it. Text of nothing but
// spaces and tabs comes back empty.
std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && (text.front() == u' ' || text.front() == u'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

// ---- Small operations ----

int32_t WorkSheetEditorViewController::rowFromString(std::u16string_view text)
{
    return SpreadsheetBaseHelper::GetRowIndex(String::Create(std::u16string(text)).get());
}

// Reads letters as a number in base 26 whose digits run from 1 to 26, then takes 1 off: "AB" is 1,
// then 1 * 26 + 2 = 28, so index 27. Empty text gives column 0, which is why parseGotoText reads
// "12" as row 12 of the first column. A character that is no letter gives -1.
int32_t WorkSheetEditorViewController::colFromString(std::u16string_view text)
{
    // Letters of any length, as the engine reads column names; past the
    // last column is none.
    int64_t index = 0;
    for (char16_t c : text) {
        if (!IsAsciiLetter(c))
            return -1;
        const int64_t letter = (c >= u'a' ? c - u'a' : c - u'A') + 1;
        index = index * 26 + letter;
        // Tested after each letter, so a long run of letters stops here before index can overflow.
        // "XFD" passes with 16383 and "XFE" gives -1.
        if (index - 1 > kLastColumn)
            return -1;
    }
    return text.empty() ? 0 : int32_t(index - 1);
}

// Splits off a sheet name, then reads optional letters and required digits, each with an optional
// "$", up to the very end of the text. "'It''s'!$B$45" gives sheet It's, column 1 and row 44. It
// checks form and the largest possible size only; whether the sheet exists and the cell lies in
// the grid is for goToCell to find out.
std::optional<WorkSheetEditorViewController::GotoTarget> WorkSheetEditorViewController::parseGotoText(
    std::u16string_view given)
{
    std::u16string_view text = Trimmed(given);
    if (text.empty() || text.size() > kMaxGotoText)
        return std::nullopt;
    GotoTarget target;
    // The last "!" is the separator, so a sheet name may hold one itself.
    if (const size_t bang = text.rfind(u'!'); bang != std::u16string_view::npos) {
        std::u16string_view name = text.substr(0, bang);
        text = text.substr(bang + 1);
        if (name.size() >= 2 && name.front() == u'\'' && name.back() == u'\'') {
            name = name.substr(1, name.size() - 2);
            // Inside a quoted name two quotes stand for one, and a single quote on its own refuses
            // the whole text.
            for (size_t i = 0; i < name.size(); ++i) {
                if (name[i] == u'\'') {
                    if (i + 1 >= name.size() || name[i + 1] != u'\'')
                        return std::nullopt;
                    ++i;
                }
                target.sheet.push_back(name[i]);
            }
        } else {
            target.sheet = std::u16string(name);
        }
        // An empty sheet means "the current sheet" to goToCell, so "!B4" must be refused here and
        // not passed on as a plain "B4".
        if (target.sheet.empty())
            return std::nullopt;
        for (char16_t c : target.sheet)
            if (c < 0x20)
                return std::nullopt;
    }
    size_t at = 0;
    if (at < text.size() && text[at] == u'$')
        ++at;
    const size_t lettersStart = at;
    while (at < text.size() && IsAsciiLetter(text[at]))
        ++at;
    const std::u16string_view letters = text.substr(lettersStart, at - lettersStart);
    // "$" marks a column or row that follows it.
    if (lettersStart > 0 && letters.empty())
        return std::nullopt;
    if (at < text.size() && text[at] == u'$') {
        if (letters.empty())
            return std::nullopt;
        ++at;
    }
    const size_t digitsStart = at;
    while (at < text.size() && IsAsciiDigit(text[at]))
        ++at;
    const std::u16string_view digits = text.substr(digitsStart, at - digitsStart);
    // Anything left over, such as the ":C3" of "B2:C3", refuses the text. Seven digits are enough
    // for the last row, 1048576, and keep the sum below small.
    if (at != text.size() || digits.empty() || digits.size() > 7)
        return std::nullopt;
    int64_t number = 0;
    for (char16_t c : digits)
        number = number * 10 + (c - u'0');
    if (number > kLastRowNumber)
        return std::nullopt;
    const int32_t col = colFromString(letters);
    if (col < 0)
        return std::nullopt;
    target.col = col;
    // Row 0 is read as the first row, as the prompt always has.
    target.row = number > 0 ? int32_t(number - 1) : 0;
    return target;
}

// ---- Going to a cell ----

void WorkSheetEditorViewController::coordTouched()
{
    if (!takesInput())
        return;
    hideKeyboard();
    const std::string cancel = ClosingText(u"Cancel");
    Ref<UIAlertView> alert = UITextAlert::initWithTitle(ClosingText(u"Goto Cell"),
        ClosingText(u"Enter the cell that you wish to go to. e.g. B45"), this, &cancel, { ClosingText(u"OK") });
    // The tag is how handleSheetAlert tells this prompt from the screen's other alerts once it is
    // dismissed.
    alert->setTag(kGotoCellAlertTag);
    if (UITextField* field = UITextAlert::textField(*alert)) {
        field->autocapitalizationType = UITextAutocapitalizationType::kNone;
        field->setTextAlignment(StringDrawing::Alignment::kCenter);
        field->setPlaceholder(String::CreateFromUTF8Lossy(ClosingText(u"<Enter cell>"))->Str());
    }
    presentAlert(*alert);
}

// Returns true only when the selection has moved. Blank text is dropped without a message; the
// other failures go through refuse, which shows one.
bool WorkSheetEditorViewController::goToCell(std::u16string_view text)
{
    if (Trimmed(text).empty())
        return false;
    GridView* grid = worksheetView();
    Workbook* book = workbook();
    auto refuse = [&] {
        if (m_sheetScreen)
            m_sheetScreen->showMessage(String::CreateFromUTF8Lossy(ClosingText(u"GOTO_CELL_NOT_A_CELL"))->Str());
        return false;
    };
    std::optional<GotoTarget> target = parseGotoText(text);
    if (!target || !grid || !book || !m_gridController)
        return refuse();
    if (!target->sheet.empty()) {
        Ref<String> name = String::Create(target->sheet);
        Worksheet* wanted = book->FindWorksheetByName(name.get());
        if (!wanted)
            return refuse();
        int32_t index = -1;
        // The workbook and the controller are switched by index, so the sheet found by name is
        // looked up again by identity to get its position.
        for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i)
            if (book->FindWorksheetByIndex(i) == wanted)
                index = int32_t(i);
        if (index < 0)
            return refuse();
        if (index != m_gridController->currentWorksheetIndex()) {
            // The order matters: cellFormulaChanged runs while the old sheet is still current,
            // then the workbook and the controller get the same index, and only then is the scroll
            // view told that a sheet has loaded.
            m_sheetScreen->cellFormulaChanged(false);
            book->SetActiveWorksheetIndex(uint32_t(index));
            m_gridController->setWorksheetIndex(index);
            m_scrollView->worksheetDidLoad();
        }
    }
    // Row and column count from 0, so a value equal to the count is already outside. The test
    // follows the switch so that it concerns the wanted sheet.
    if (target->row >= grid->GetRowCount() || target->col >= grid->GetColumnCount())
        return refuse();
    m_sheetScreen->setSelectedRegion(RegionMake(target->row, target->col, 1, 1, false, false));
    // The arrow keys go on from the cell gone to, as after a tap.
    m_sheetScreen->setPivotCell(grid->selectedRegion());
    grid->scrollToSelection();
    grid->redraw();
    hideKeyboard();
    return true;
}

// ---- Alerts ----

void WorkSheetEditorViewController::showNotice(std::u16string_view titleKey, std::u16string_view messageKey)
{
    const std::string ok = ClosingText(u"OK");
    // The screen is the delegate, so the dismissed notice stops holding
    // the keys.
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(ClosingText(titleKey), ClosingText(messageKey), this, &ok, {});
    alert->setTag(kNoticeAlertTag);
    presentAlert(*alert);
}

void WorkSheetEditorViewController::refocusGrid()
{
    // The alert's panel held the keys; they go back to the grid.
    if (GridView* grid = worksheetView(); grid && !hasLeftScreen() && !presentedAlert() && m_loadCount > 0)
        grid->becomeFirstResponder();
}

// Returns true for the three tags handled here and false for others, so the caller can pass those
// on. Button 1 is the "Yes" or "OK" listed after the cancel button; other buttons only give the
// keys back to the grid.
bool WorkSheetEditorViewController::handleSheetAlert(UIAlertView& alert, long buttonIndex)
{
    switch (alert.tag()) {
    case kCancelChangesAlertTag:
        if (buttonIndex == 1) {
            doCancelWorksheet();
            end(kEndedClosed);
        } else {
            refocusGrid();
        }
        return true;
    case kNoticeAlertTag:
        refocusGrid();
        return true;
    case kGotoCellAlertTag:
        if (buttonIndex == 1) {
            UITextField* field = UITextAlert::textField(alert);
            // The text is copied out now and captured by value, because the delayed call must not
            // depend on the alert or its field still being there.
            const std::u16string text = field ? field->text() : std::u16string();
            // The alert is gone before a refusal shows its own.
            UIApplication::runLoop().PerformAfterDelay(*this, "goToCell", 0, [text](Object& editor) {
                auto& self = static_cast<WorkSheetEditorViewController&>(editor);
                self.goToCell(text);
                // Runs after goToCell whatever its result; refocusGrid does nothing if an alert is
                // presented by then.
                self.refocusGrid();
            });
        } else {
            refocusGrid();
        }
        return true;
    default:
        return false;
    }
}

// ---- Closing ----

void WorkSheetEditorViewController::cancelWorksheet()
{
    // Once the screen has been left, a repeated request ends here and the tear-down is not run
    // twice by this road.
    if (hasLeftScreen())
        return;
    // The alert is made once and kept, so the comparison below can tell that the question is
    // already showing and not present it again.
    if (!m_cancelChanges) {
        const std::string no = ClosingText(u"No");
        m_cancelChanges = UIAlertView::alertWithTitle(ClosingText(u"Cancel Changes"),
            ClosingText(u"Are you sure you wish to cancel changes made to this worksheet?"), this, &no,
            { ClosingText(u"Yes") });
        m_cancelChanges->setTag(kCancelChangesAlertTag);
    }
    // Only unsaved changes in a sheet that can be written raise the question; its "Yes" then takes
    // the same two closing steps through handleSheetAlert. Otherwise the sheet closes at once.
    if (IsDirty() && !readOnly) {
        if (presentedAlert() != m_cancelChanges.get())
            presentAlert(*m_cancelChanges);
        return;
    }
    doCancelWorksheet();
    end(kEndedClosed);
}

// Tears the screen down without asking or saving. Sources of further work go first (pending
// commands, tabs, notifications), then the links from view to controller to workbook are cut, and
// the sheet is unloaded last, so that nothing still attached reaches into an unloaded workbook.
void WorkSheetEditorViewController::doCancelWorksheet()
{
    // Leaving the screen may drop the last outside reference, so this one keeps the editor alive
    // to the end of the method.
    Ref<WorkSheetEditorViewController> protect(*this);
    dropPendingCommands();
    m_closedSheet = true;
    if (m_sheetTabs)
        m_sheetTabs->stop();
    NotificationCenter::Default().RemoveObserver(this);
    if (m_sheetScreen)
        NotificationCenter::Default().RemoveObserver(m_sheetScreen.get());
    hideKeyboard();
    if (MenuToolbar* bar = menuToolbar())
        bar->hideSubMenu();
    if (m_scrollView) {
        GridView& grid = m_scrollView->worksheetView();
        if (grid.isFirstResponder())
            grid.resignFirstResponder();
        grid.RemoveCursorTrapper();
        // Both the grid and its scroll view are given the controller elsewhere, so both must let
        // go of it before its workbook is taken away.
        grid.setController(nullptr);
        m_scrollView->setController(nullptr);
    }
    if (m_gridController)
        m_gridController->setWorkbook(nullptr);
    if (sheet && sheet->isLoaded())
        sheet->unLoad();
    // The pad's split shell replaces the screen without an animation.
    leaveScreenOnce(!isPad());
}

// True means the save succeeded, not that the screen has closed: with a service it stays up behind
// the activity screen until the reply. On false the screen stays open.
bool WorkSheetEditorViewController::saveWorksheet()
{
    if (hasLeftScreen() || !sheet)
        return false;
    Ref<WorkSheetEditorViewController> protect(*this);
    if (!save()) {
        // The base may have said why already; otherwise say it here.
        if (!presentedAlert())
            showNotice(u"Save Failed", u"ERROR_SAVING_WORKBOOK");
        return false;
    }
    if (sheet->service) {
        // The service's reply closes the screen.
        showActivityScreen(true);
        return true;
    }
    closeSheet();
    return true;
}

void WorkSheetEditorViewController::serviceError(const std::string& error)
{
    // The error is stored before closing begins. Unsaved changes still bring up the question, so
    // the screen may stay open after this call.
    m_failure = error;
    cancelWorksheet();
}

// ---- The insert chooser's answers ----

void WorkSheetEditorViewController::closeObjectChooser()
{
    if (isPad()) {
        dismissExistingPopovers();
        return;
    }
    // Only a chooser pushed over this screen is popped, never the screen.
    if (UINavigationController* navigation = navigationController())
        if (navigation->topViewController() && navigation->topViewController() != this)
            navigation->popViewControllerAnimated(true);
}

void WorkSheetEditorViewController::imageAdded(UIImage& image)
{
    // A screen that takes no input or is locked drops the picture silently; the later refusals
    // each show a notice. The format is asked before the picture is shrunk, so no work is done for
    // a workbook that would not keep it.
    if (!takesInput() || editingLocked())
        return;
    if (!IsFeatureEnabled(kFeatureInsertPhoto)) {
        showNotice(u"Feature disabled", u"IMPORT_PHOTOS_DISABLED");
        return;
    }
    if (!acceptsNewObjects())
        return;
    GridView* grid = worksheetView();
    RefPtr<GraphicsImage> shrunk = ShrinkImage(image.GetCGImage(), 500);
    RefPtr<BaseOfficeDocumentFrameView> frame;
    // frame stays null when there is no grid, when shrinking fails or when the grid refuses the
    // picture, so one test below covers all three.
    if (grid && shrunk)
        frame = grid->insertImage(*UIImage::Create(*shrunk));
    if (!frame) {
        // A picture of no pixels, or one that cannot be stored.
        showNotice(u"Insert Failed", u"IMPORT_PHOTO_FAILED");
        return;
    }
    // Reached only after a successful insert: a failure neither reports a change nor closes the
    // chooser. shapeChosen keeps the same rule.
    notifyDocumentChanged(0);
    closeObjectChooser();
}

void WorkSheetEditorViewController::shapeChosen(KelmoObjectBase& example)
{
    if (!takesInput() || editingLocked())
        return;
    if (!acceptsNewObjects())
        return;
    GridView* grid = worksheetView();
    // The example stays the chooser's: the sheet takes a copy of its own.
    RefPtr<KelmoObjectBase> shape = example.Clone();
    if (!grid || !shape || !grid->insertDorvelObjectFromObject(shape.get())) {
        showNotice(u"Insert Failed", u"INSERT_SHAPE_FAILED");
        return;
    }
    notifyDocumentChanged(0);
    closeObjectChooser();
}

// Shows the refusal notice itself, so callers just return on false. No workbook, or one without a
// modifier, counts as a refusal.
bool WorkSheetEditorViewController::acceptsNewObjects()
{
    // Asked of the backing: an XLS or CSV workbook would lose them at save.
    Workbook* book = workbook();
    SpreadsheetModifier* backing = book ? book->GetSpreadsheetModifier() : nullptr;
    if (backing && backing->KeepsFloatingObjects())
        return true;
    showNotice(u"Insert Failed", u"OBJECTS_NOT_KEPT_IN_FORMAT");
    return false;
}

void WorkSheetEditorViewController::tableChosen(const wp::TableProperties&)
{
    // A worksheet takes no table object: the chooser only closes.
    closeObjectChooser();
}

// ---- A tap on the grid ----

void WorkSheetEditorViewController::tapped()
{
    if (MenuToolbar* bar = menuToolbar())
        bar->hideSubMenu();
    GridView* grid = worksheetView();
    // The tapped selection becomes the new pivot; without a grid it is reset to an empty region,
    // so no old cell lingers.
    m_pivotCell = grid ? grid->selectedRegion() : Region {};
}

} // namespace kelmo
