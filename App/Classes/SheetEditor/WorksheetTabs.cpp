/*
 * Keeps the pad's tab strip, the workbook's sheets and the grid in step. Strip notifications reach
 * the handlers, which turn a tab position into a workbook index, change the workbook and then move
 * the grid; openWorksheet, worksheetsChanged and showAdjacentVisibleSheet work the other way and
 * bring the strip up to date. Tab positions count visible sheets only, while workbook indexes
 * count hidden ones too, so a position must go through the mapping functions before it reaches the
 * workbook. Text still being typed in the formula bar is committed before the sheets change, while
 * the grid's index still names its sheet. After stop() the editor is null, which makes workbook()
 * null and locked() true, and the operations then do nothing.
 */
#include "App/Classes/SheetEditor/WorksheetTabs.h"

#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Grid/ScrollingTabView.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIApplication.h"

#include <algorithm>

namespace kelmo {

namespace {

std::string Text(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->UTF8();
}

} // namespace

Ref<WorksheetTabs> WorksheetTabs::Create(WorkSheetEditorViewController& editor, ScrollingTabView* strip)
{
    return adoptRef(new WorksheetTabs(editor, strip));
}

WorksheetTabs::WorksheetTabs(WorkSheetEditorViewController& editor, ScrollingTabView* strip)
    : m_editor(&editor),
      m_strip(strip)
{
    // Without a strip nothing is observed; sheets can still be added, renamed, moved and deleted
    // by direct calls, which test m_strip before they draw.
    if (!strip)
        return;
    NotificationCenter& centre = NotificationCenter::Default();
    centre.AddObserver(this, &ScrollingTabView::kTabSelectionChanged(), nullptr,
        [this](const Notification&) { worksheetTabChanged(); });
    centre.AddObserver(
        this, &ScrollingTabView::kNewTab(), nullptr, [this](const Notification&) { worksheetTabAdded(); });
    centre.AddObserver(this, &ScrollingTabView::kTabsOrderChanged(), nullptr,
        [this](const Notification& n) { worksheetTabOrderChanged(n); });
    centre.AddObserver(
        this, &ScrollingTabView::kTabRenamed(), nullptr, [this](const Notification& n) { worksheetTabRenamed(n); });
    centre.AddObserver(
        this, &ScrollingTabView::kTabDeleted(), nullptr, [this](const Notification&) { worksheetTabDeleted(); });
}

WorksheetTabs::~WorksheetTabs()
{
    stop();
}

// May run more than once: the destructor calls it again after an explicit stop. Cancelling the
// performs drops a "newSheet" still waiting out its delay.
void WorksheetTabs::stop()
{
    NotificationCenter::Default().RemoveObserver(this);
    UIApplication::runLoop().CancelPerforms(*this);
    if (m_prompt) {
        // The delegate goes before the dismissal, so that closing the prompt here cannot come back
        // as a button press.
        m_prompt->setDelegate(nullptr);
        m_prompt->dismiss();
        m_prompt = nullptr;
    }
    m_editor = nullptr;
}

void WorksheetTabs::commitTyping()
{
    // Only text typed into the bar and not yet in its cell, as a save
    // commits it: a plain switch writes nothing (a protected sheet would
    // refuse it).
    WorkSheetViewController* screen = m_editor ? m_editor->sheetScreen() : nullptr;
    FormulaBar* bar = m_editor ? m_editor->formulaBarView() : nullptr;
    // prevEditString is the text the edit started from; when it is null or equals the field's text
    // there is nothing to commit.
    if (screen && bar && screen->prevEditString() && *screen->prevEditString() != bar->formulaField().text())
        screen->cellFormulaChanged(false);
}

Workbook* WorksheetTabs::workbook() const
{
    return m_editor ? m_editor->workbook() : nullptr;
}

// A missing editor counts as locked, so a method that has passed this test may use m_editor
// without testing it again.
bool WorksheetTabs::locked() const
{
    return !m_editor || m_editor->editingLocked();
}

// Title and message are string keys, looked up here. The alert has no delegate, which leaves its
// answer to the editor; after stop() the notice is dropped.
void WorksheetTabs::notice(std::u16string_view title, std::u16string_view message)
{
    const std::string ok = Text(u"OK");
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(Text(title), Text(message), nullptr, &ok, {});
    alert->setTag(kNoticeAlertTag);
    if (m_editor)
        m_editor->presentSheetAlert(*alert);
}

// ---- Index mapping

int32_t WorksheetTabs::numberOfHiddenTabsBeforeIndex(const Workbook& book, int32_t index)
{
    int32_t hidden = 0;
    for (int32_t i = 0; i < index && uint32_t(i) < book.GetWorksheetCount(); ++i) {
        if (book.FindWorksheetByIndex(uint32_t(i))->GetVisibleState() != 0)
            ++hidden;
    }
    return hidden;
}

int32_t WorksheetTabs::GetWorksheetVisibleCount(const Workbook& book)
{
    int32_t visible = 0;
    for (uint32_t i = 0; i < book.GetWorksheetCount(); ++i) {
        if (book.FindWorksheetByIndex(i)->GetVisibleState() == 0)
            ++visible;
    }
    return visible;
}

// The inverse of the hidden count: the counter rises on visible sheets only, so it first equals
// tab on the visible sheet wanted. With visible, hidden, visible, tab 1 passes indexes 0 and 1
// with the counter at 0 and returns 2. A tab past the last visible sheet gives kNoWorksheet.
uint32_t WorksheetTabs::WorksheetIndexFromTabIndex(const Workbook& book, int32_t tab)
{
    int32_t counter = -1;
    for (uint32_t i = 0; i < book.GetWorksheetCount(); ++i) {
        if (book.FindWorksheetByIndex(i)->GetVisibleState() == 0)
            ++counter;
        // The counter starts at -1, so without the tab >= 0 test a selection of -1 would match a
        // hidden first sheet.
        if (counter == tab && tab >= 0)
            return i;
    }
    return kNoWorksheet;
}

// The colour is packed as red, green, blue, alpha from the high byte down: 0xFF8000FF gives 1,
// 0.502, 0, 1. Zero alpha means no colour set and gives the light grey that a new sheet's tab also
// gets.
GraphicsColor WorksheetTabs::tabColour(const Worksheet& sheet)
{
    const uint32_t v = sheet.GetColor();
    if ((v & 0xFF) == 0)
        return { 0.9, 0.9, 0.9, 1 };
    return { float(v >> 24) / 255.0f, float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f,
        float(v & 0xFF) / 255.0f };
}

// ---- The strip

void WorksheetTabs::setupWorksheetTabs(ScrollingTabView& strip)
{
    Workbook* book = workbook();
    // A strip already set up is left as it is, so callers that rebuild it call removeAllTabs
    // first.
    if (!book || strip.isSetup())
        return;
    for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i) {
        Worksheet* sheet = book->FindWorksheetByIndex(i);
        if (sheet->GetVisibleState() != 0)
            continue;
        RefPtr<String> name = book->GetSheetName(i);
        strip.addTab(name.get(), tabColour(*sheet), sheet->IsProtected());
    }
}

void WorksheetTabs::selectShownTab()
{
    Workbook* book = workbook();
    if (!m_strip || !book || !m_editor->gridController())
        return;
    const int32_t shown = m_editor->gridController()->currentWorksheetIndex();
    m_strip->setSelectedTabIndex(shown - numberOfHiddenTabsBeforeIndex(*book, shown));
    m_strip->setNeedsDisplay();
}

void WorksheetTabs::didLoad()
{
    if (!m_strip)
        return;
    m_strip->setReadOnly(locked());
    setupWorksheetTabs(*m_strip);
    selectShownTab();
}

// The strip has already moved its own selection; the grid follows it here.
void WorksheetTabs::worksheetTabChanged()
{
    Workbook* book = workbook();
    if (!m_strip || !book)
        return;
    const uint32_t index = WorksheetIndexFromTabIndex(*book, m_strip->selectedTabIndex());
    if (index != kNoWorksheet)
        showWorksheet(index);
    m_strip->setNeedsDisplay();
}

void WorksheetTabs::worksheetTabAdded()
{
    if (locked())
        return;
    // The prompt opens 0.1 s later from the run loop, outside the strip's notification. newSheet
    // tests the lock again, since it may have changed meanwhile.
    UIApplication::runLoop().PerformAfterDelay(
        *this, "newSheet", 0.1, [](Object& self) { static_cast<WorksheetTabs&>(self).newSheet(); });
}

void WorksheetTabs::worksheetTabOrderChanged(const Notification& notification)
{
    Workbook* book = workbook();
    Dictionary* info = notification.UserInfo();
    if (!book || !info)
        return;
    auto* initial = dynamic_cast<Number*>(info->Find(ScrollingTabView::kInitialIndexKey));
    auto* final = dynamic_cast<Number*>(info->Find(ScrollingTabView::kFinalIndexKey));
    if (!initial || !final)
        return;
    // Both positions are mapped on the order before the move. With only the second of four sheets
    // hidden, dragging tab 0 to tab 2 moves index 0 to index 3.
    const uint32_t from = WorksheetIndexFromTabIndex(*book, int32_t(initial->IntegerValue()));
    const uint32_t to = WorksheetIndexFromTabIndex(*book, int32_t(final->IntegerValue()));
    const bool moved = !locked() && from != kNoWorksheet && to != kNoWorksheet && moveWorksheet(from, to);
    // The strip shows the workbook's order (its own, refused, goes back).
    if (m_strip) {
        // Read before the tabs are removed, so that the selection can be put back on the rebuilt
        // strip.
        const int32_t selected = m_strip->selectedTabIndex();
        m_strip->removeAllTabs();
        setupWorksheetTabs(*m_strip);
        if (moved)
            m_strip->setSelectedTabIndex(selected);
        else
            selectShownTab();
        m_strip->setNeedsDisplay();
    }
}

void WorksheetTabs::worksheetTabRenamed(const Notification& notification)
{
    Workbook* book = workbook();
    Dictionary* info = notification.UserInfo();
    if (!m_strip || !book || !info)
        return;
    auto* name = dynamic_cast<String*>(info->Find(ScrollingTabView::kTabNameKey));
    // The notification is read for the new name only; the selected tab tells which sheet it is
    // for.
    const uint32_t index = WorksheetIndexFromTabIndex(*book, m_strip->selectedTabIndex());
    if (!name || name->View().empty() || index == kNoWorksheet)
        return;
    // The tab takes the name only once the workbook has accepted it.
    if (renameWorksheet(index, name))
        m_strip->renameTab(name);
}

void WorksheetTabs::worksheetTabDeleted()
{
    Workbook* book = workbook();
    if (!m_strip || !book)
        return;
    const uint32_t index = WorksheetIndexFromTabIndex(*book, m_strip->selectedTabIndex());
    if (index == kNoWorksheet || !deleteWorksheet(index)) {
        // Nothing was deleted, so the strip is rebuilt from the workbook and shows the tab again.
        m_strip->removeAllTabs();
        setupWorksheetTabs(*m_strip);
        selectShownTab();
        return;
    }
    // Deleting the last of three tabs can leave position 2 with two visible sheets, and the clamp
    // makes it 1. The upper bound stays at 0 or more because deleteWorksheet refuses the last
    // visible sheet. This position, not the sheet deleteWorksheet moved to, decides what the grid
    // shows in the end.
    m_strip->setSelectedTabIndex(std::clamp(m_strip->selectedTabIndex(), 0, GetWorksheetVisibleCount(*book) - 1));
    const uint32_t shown = WorksheetIndexFromTabIndex(*book, m_strip->selectedTabIndex());
    if (shown != kNoWorksheet) {
        showWorksheet(shown);
        book->SetActiveWorksheetIndex(shown);
    }
    m_strip->setNeedsDisplay();
}

// ---- Sheet changes

std::u16string WorksheetTabs::getNewWorksheetName() const
{
    return FirstFreeSheetName(workbook());
}

void WorksheetTabs::newSheet()
{
    if (locked() || !workbook())
        return;
    if (m_prompt)
        m_prompt->dismiss();
    const std::string cancel = Text(u"Cancel");
    m_prompt = UITextAlert::initWithTitle(
        Text(u"Sheet Name"), Text(u"Enter a name for the new sheet"), this, &cancel, { Text(u"OK") });
    m_prompt->setTag(kNewSheetAlertTag);
    if (UITextField* field = UITextAlert::textField(*m_prompt)) {
        field->setTextAlignment(StringDrawing::Alignment::kLeft);
        field->setPlaceholder(
            std::u16string(Bundle::LocalizedString(u"<Enter sheet name>", u"Quv_Localizable")->View()));
        // A free name is filled in, so OK can be pressed at once.
        field->setText(getNewWorksheetName());
    }
    m_editor->presentSheetAlert(*m_prompt);
    if (UITextField* field = UITextAlert::textField(*m_prompt))
        field->becomeFirstResponder();
}

// An empty name, or a refusal by the workbook itself, returns false without a notice; an invalid
// or taken name says why.
bool WorksheetTabs::newSheetWithName(const String* name)
{
    Workbook* book = workbook();
    if (locked() || !book || !name || name->View().empty())
        return false;
    if (!Workbook::IsValidSheetName(name)) {
        notice(u"Error", u"INVALID_SHEET_NAME");
        return false;
    }
    if (book->FindWorksheetByName(name)) {
        notice(u"Error", u"Failed to create the worksheet. A worksheet already exists with this name.");
        return false;
    }
    commitTyping();
    if (!book->CreateEmptyWorksheet(name))
        return false;
    // Counts on the new sheet being the last and visible: with four sheets, one of them hidden, it
    // gets index 4 and tab 3.
    showWorksheet(book->GetWorksheetCount() - 1);
    if (m_strip) {
        m_strip->addTab(name, { 0.9, 0.9, 0.9, 1 }, false);
        m_strip->setSelectedTabIndex(GetWorksheetVisibleCount(*book) - 1);
        m_strip->setNeedsDisplay();
    }
    return true;
}

bool WorksheetTabs::renameWorksheet(uint32_t index, const String* name)
{
    Workbook* book = workbook();
    Worksheet* sheet = book ? book->FindWorksheetByIndex(index) : nullptr;
    if (locked() || !sheet || !name || name->View().empty())
        return false;
    if (!Workbook::IsValidSheetName(name)) {
        notice(u"Rename Failed", u"INVALID_SHEET_NAME");
        return false;
    }
    if (book->FindWorksheetByName(name)) {
        notice(u"Rename Failed", u"WORKSHEET_ALREADY_EXISTS");
        return false;
    }
    if (!book->RenameWorksheet(index, name))
        return false;
    // The grid's screen needs telling only when the renamed sheet is the one it shows.
    if (WorkSheetViewController* screen = m_editor->sheetScreen();
        screen && int32_t(index) == m_editor->gridController()->currentWorksheetIndex())
        screen->handleNameChange();
    return true;
}

bool WorksheetTabs::deleteWorksheet(uint32_t index)
{
    Workbook* book = workbook();
    Worksheet* sheet = book ? book->FindWorksheetByIndex(index) : nullptr;
    if (locked() || !sheet)
        return false;
    // A workbook keeps a sheet to show: the last visible one stays.
    if (sheet->GetVisibleState() == 0 && GetWorksheetVisibleCount(*book) < 2) {
        notice(u"Delete Failed", u"FAILED_TO_DELETE_TAB");
        return false;
    }
    // Must come before the deletion, while the grid's index still names the sheet the text was
    // typed for.
    commitTyping();
    const int32_t shown = m_editor->gridController()->currentWorksheetIndex();
    if (!book->DeleteWorksheet(index)) {
        notice(u"Delete Failed", u"FAILED_TO_DELETE_TAB");
        return false;
    }
    // The grid leaves the deleted sheet at once: the sheet that took its
    // place, or the new last one, else the one it showed (moved up one).
    // Its index may name another sheet now, so it moves there without
    // committing the formula bar's text.
    uint32_t next = uint32_t(shown);
    if (uint32_t(shown) == index) {
        // The search goes forward to a visible sheet first, then back. If visible, hidden, hidden
        // remain and index 1 was deleted, next goes from 1 to 2, finds no visible sheet and comes
        // back to 0.
        next = std::min(index, book->GetWorksheetCount() - 1);
        while (next + 1 < book->GetWorksheetCount() && book->FindWorksheetByIndex(next)->GetVisibleState() != 0)
            ++next;
        while (next > 0 && book->FindWorksheetByIndex(next)->GetVisibleState() != 0)
            --next;
    } else if (uint32_t(shown) > index) {
        next = uint32_t(shown) - 1;
    }
    // showWorksheet commits typing only when the index differs from the grid's; setting it first
    // makes them equal and skips that commit.
    m_editor->gridController()->setWorksheetIndex(int32_t(next));
    showWorksheet(next);
    return true;
}

bool WorksheetTabs::moveWorksheet(uint32_t from, uint32_t to)
{
    Workbook* book = workbook();
    if (locked() || !book)
        return false;
    commitTyping();
    // The sheet is remembered by pointer, since the move can change its index, even when another
    // sheet is the one moved.
    Worksheet* shown = m_editor->gridController()->currentWorksheet();
    if (!book->MoveWorksheet(from, to))
        return false;
    // The grid keeps showing the same sheet at its new index.
    const int32_t at = book->FindWorksheetIndex(shown);
    if (at >= 0 && at != m_editor->gridController()->currentWorksheetIndex())
        m_editor->gridController()->setWorksheetIndex(at);
    return true;
}

// Also serves as a refresh: for the sheet already shown, the commit and the index change are
// skipped, but the scroll view, selection and screen are still updated. The strip's selection is
// left to the caller.
void WorksheetTabs::showWorksheet(uint32_t index)
{
    Workbook* book = workbook();
    GridController* controller = m_editor ? m_editor->gridController() : nullptr;
    WorkSheetViewController* screen = m_editor ? m_editor->sheetScreen() : nullptr;
    if (!book || !controller || !screen || index >= book->GetWorksheetCount())
        return;
    if (int32_t(index) != controller->currentWorksheetIndex()) {
        // The commit writes to the sheet on show, so it must precede the index change.
        commitTyping();
        controller->setWorksheetIndex(int32_t(index));
    }
    if (WorksheetScrollView* scroll = m_editor->worksheetScrollView())
        scroll->worksheetDidLoad();
    screen->setSelectedRegion(screen->getRegionForSelectedWorksheet());
    screen->worksheetDidChange();
    // The keys stay with the grid on the sheet shown now.
    if (GridView* grid = m_editor->worksheetView(); grid && !locked() && !grid->isFirstResponder())
        grid->becomeFirstResponder();
}

// For switches that do not start in the strip, whose selected tab must then follow.
void WorksheetTabs::openWorksheet(uint32_t index)
{
    showWorksheet(index);
    selectShownTab();
}

void WorksheetTabs::worksheetsChanged()
{
    if (!m_strip || !workbook())
        return;
    m_strip->removeAllTabs();
    setupWorksheetTabs(*m_strip);
    selectShownTab();
}

bool WorksheetTabs::showAdjacentVisibleSheet(int direction)
{
    Workbook* book = workbook();
    GridController* controller = m_editor ? m_editor->gridController() : nullptr;
    // A direction of 0 would never leave the loop when the current sheet is hidden.
    if (!book || !controller || direction == 0)
        return false;

    // Signed 64-bit steps let the index fall below 0 and end the loop instead of wrapping round.
    // Hidden sheets are passed over: with visible, hidden, visible, +1 from index 0 shows index 2.
    // At either end it returns false and does not go round.
    for (int64_t i = int64_t(controller->currentWorksheetIndex()) + direction;
         i >= 0 && i < int64_t(book->GetWorksheetCount()); i += direction) {
        if (book->FindWorksheetByIndex(uint32_t(i))->GetVisibleState() == 0) {
            showWorksheet(uint32_t(i));
            selectShownTab();
            return true;
        }
    }
    return false;
}

void WorksheetTabs::alertViewClickedButtonAtIndex(UIAlertView& alert, long index)
{
    if (&alert != m_prompt.get())
        return;
    // m_prompt may hold the last reference, and the alert's field is still read below.
    Ref<UIAlertView> keep(alert);
    m_prompt = nullptr;
    // Button 0 is Cancel and 1 is OK.
    if (index != 1)
        return;
    UITextField* field = UITextAlert::textField(alert);
    // A missing field gives an empty name, which newSheetWithName refuses.
    Ref<String> name = String::Create(field ? field->text() : std::u16string());
    newSheetWithName(name.get());
}

} // namespace kelmo
