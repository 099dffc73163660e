// The sheet editor's bars: the phone's paged menu toolbar and the pad's
// sliding format bar of segmented controls, both routed to the screen's
// commands. A toolbar command runs 0.05 s after the tap through one
// perform on a queue object of its own, so the base's save (which cancels
// the editor's own performs) never drops a pending command, and a closed
// screen drops them all.

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/SpreadsheetToolbar.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/SheetEditor/SheetCommandQueue.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UISegmentedControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace kelmo {

namespace {

// Looks the key up in the Quv_Localizable table and returns its own string copy, so callers can
// keep the text after the looked-up object is gone.
std::u16string ToolbarText(std::u16string_view key)
{
    return Bundle::LocalizedString(key, u"Quv_Localizable")->Str();
}

// enableButtons turns Paste on only while the general pasteboard offers this type, so text alone,
// without it, leaves Paste off.
constexpr const char* kSheetPasteboardType = "com.vantrel.sheet2.1";

// Pairs a command with the text name that commandName reports for it.
struct CommandEntry {
    SheetCommand command;
    const char* name;
};

// The names are not always the enumerator's spelling: kClose maps to closeDocument. commandName
// takes the first match, so a second row for the same command would never be reached. A new
// command needs a row here to have a name, though runSheetCommand works without one.
constexpr CommandEntry kCommandNames[] = {
    { SheetCommand::kSave, "save" },
    { SheetCommand::kSaveAs, "saveAs" },
    { SheetCommand::kClose, "closeDocument" },
    { SheetCommand::kPrint, "print" },
    { SheetCommand::kSetBoldStyle, "setBoldStyle" },
    { SheetCommand::kSetItalicStyle, "setItalicStyle" },
    { SheetCommand::kFormatCells, "formatCells" },
    { SheetCommand::kFontStyle, "fontStyle" },
    { SheetCommand::kLeftAlign, "leftAlign" },
    { SheetCommand::kCenterAlign, "centerAlign" },
    { SheetCommand::kRightAlign, "rightAlign" },
    { SheetCommand::kBorderNone, "borderNone" },
    { SheetCommand::kBorderLeft, "borderLeft" },
    { SheetCommand::kBorderRight, "borderRight" },
    { SheetCommand::kBorderBottom, "borderBottom" },
    { SheetCommand::kBorderTop, "borderTop" },
    { SheetCommand::kBorderAll, "borderAll" },
    { SheetCommand::kBorderFrame, "borderFrame" },
    { SheetCommand::kInsertCells, "insertCells" },
    { SheetCommand::kClearSelectedCells, "clearSelectedCells" },
    { SheetCommand::kCopyCells, "copyCells" },
    { SheetCommand::kCutCells, "cutCells" },
    { SheetCommand::kPasteCells, "pasteCells" },
    { SheetCommand::kFunctionCells, "functionCells" },
    { SheetCommand::kSumCells, "sumCells" },
    { SheetCommand::kSearch, "search" },
    { SheetCommand::kSort, "sort" },
    { SheetCommand::kFreezePanes, "freezePanes" },
    { SheetCommand::kViewWorksheets, "viewWorksheets" },
    { SheetCommand::kToggleScreenEstate, "toggleScreenEstate" },
};

// The selection test of the bars: a block of cells, or whole rows or
// columns.
bool SelectionTest(const Region& region)
{
    // Both extents must be positive for a block to count: colExtent 2 with rowExtent 0 and neither
    // flag set fails. A whole row or column passes on its flag alone, whatever the extents say.
    return (region.colExtent > 0 && region.rowExtent > 0) || region.colSelected || region.rowSelected;
}

} // namespace

// Walks the table in order. The pointer refers to a string literal, so it stays valid for the life
// of the program and must not be freed. It is never null, even for a command with no row, which
// lets deferredName build a string from it without a check.
const char* WorkSheetEditorViewController::commandName(SheetCommand command)
{
    for (const CommandEntry& entry : kCommandNames)
        if (entry.command == command)
            return entry.name;
    return "";
}

// Adds a suffix to the plain name, so kSaveAs gives saveAsWithDelay and the deferred form can be
// told apart from the immediate one.
std::string WorkSheetEditorViewController::deferredName(SheetCommand command)
{
    return std::string(commandName(command)) + "WithDelay";
}

// Lists the commands that may still run while editing is locked; runSheetCommand and the phone
// bar's item builder both ask it.
bool WorkSheetEditorViewController::commandChangesCells(SheetCommand command) const
{
    switch (command) {
    case SheetCommand::kSave:
    case SheetCommand::kSaveAs:
    case SheetCommand::kClose:
    case SheetCommand::kPrint:
    case SheetCommand::kCopyCells:
    case SheetCommand::kFunctionCells:
    case SheetCommand::kSearch:
    case SheetCommand::kFreezePanes:
    case SheetCommand::kViewWorksheets:
    case SheetCommand::kToggleScreenEstate:
        return false;
    // A command that is not listed counts as changing cells, so a newly added one is blocked
    // during a lock until it is put in the list above. Sort, Paste, Format Cells and the border
    // commands all land here.
    default:
        return true;
    }
}

// Tells whether this screen can carry out a command at all, apart from any editing lock. The bars
// use it to grey items out, and runSheetCommand asks again before acting, so an item left enabled
// by mistake still does nothing.
bool WorkSheetEditorViewController::commandAvailable(SheetCommand command) const
{
    switch (command) {
    case SheetCommand::kSave:
    case SheetCommand::kClose:
    case SheetCommand::kPrint:
    case SheetCommand::kToggleScreenEstate:
    case SheetCommand::kViewWorksheets:
        return true;
    // Save As depends on a setting of the screen, and the phone bar also leaves its item out when
    // that setting is off.
    case SheetCommand::kSaveAs:
        return supportsSaveAs;
    default:
        // The cell, formatting, function, search, sort, pane and worksheet
        // commands come with their own screens.
        return cellCommandAvailable(command) || formatCommandAvailable(command) || searchCommandAvailable(command);
    }
}

// The common gate for bar commands: it checks the screen's state, then availability, then the
// lock, and only then dispatches. A refused command returns silently, with no message or result to
// the caller.
void WorkSheetEditorViewController::runSheetCommand(SheetCommand command)
{
    // The screen may have closed between the tap and this call, so its state is tested before
    // anything touches the sheet.
    if (hasLeftScreen() || m_closedSheet || !commandAvailable(command))
        return;
    // With editing locked, Copy still runs because it leaves the cells alone, while Cut and Paste
    // stop here.
    if (editingLocked() && commandChangesCells(command))
        return;
    switch (command) {
    case SheetCommand::kSave:
        save();
        break;
    case SheetCommand::kSaveAs:
        saveAs();
        break;
    case SheetCommand::kClose:
        closeDocument();
        break;
    case SheetCommand::kPrint:
        print();
        break;
    case SheetCommand::kToggleScreenEstate:
        toggleScreenEstate();
        break;
    case SheetCommand::kViewWorksheets:
        viewWorksheets();
        break;
    default:
        // The order decides who handles a command that more than one group claims: format first,
        // then search, then cells. The last branch needs no test of its own, since
        // commandAvailable has already passed and the other two groups have declined.
        if (formatCommandAvailable(command))
            runFormatCommand(command);
        else if (searchCommandAvailable(command))
            runSearchCommand(command);
        else
            runCellCommand(command);
        break;
    }
}

// Only the screen's state is tested here; availability and the editing lock are not, so a
// scheduled command has not yet been cleared to run.
void WorkSheetEditorViewController::performWithDelay(SheetCommand command)
{
    if (hasLeftScreen() || m_closedSheet)
        return;
    // The queue is made on the first deferred command and then reused, so a screen that never
    // defers anything has none.
    if (!m_commands)
        m_commands = SheetCommandQueue::Create(*this);
    m_commands->schedule(command);
}

// Does nothing if no command was ever deferred. The queue is detached but the pointer is kept, so
// m_commands being set does not mean that something is pending.
void WorkSheetEditorViewController::dropPendingCommands()
{
    if (m_commands)
        m_commands->detach();
}

// Every command item on the phone bar ends up here. The deferred flag was fixed when the item was
// built and picks between the queue and a direct run.
void WorkSheetEditorViewController::menuCommand(SheetCommand command, bool deferred)
{
    if (deferred)
        performWithDelay(command);
    else
        runSheetCommand(command);
}

bool WorkSheetEditorViewController::printingAvailable() const
{
    return UIPrintInteractionController::isPrintingAvailable();
}

// Yields null when there is no toolbar or when it is of another kind, as dynamic_cast does for
// both. Callers have to test the result before use.
MenuToolbar* WorkSheetEditorViewController::menuToolbar() const
{
    return dynamic_cast<MenuToolbar*>(m_toolbar.get());
}

// ---- The phone toolbar ----

void WorkSheetEditorViewController::setupToolbarItems()
{
    MenuToolbar* bar = menuToolbar();
    if (!bar)
        return;
    // enableButtons returns at once until this is set, so it must be true before the items get
    // their finer state.
    m_mainToolbarShown = true;
    // The handlers keep this plain pointer and do not own the controller, so they must not fire
    // after it has been destroyed.
    WorkSheetEditorViewController* self = this;
    // A command item: deferred forms wait 0.05 s; an item whose command the
    // screen lacks yet shows, off.
    auto command = [&](const char* image, std::u16string_view key, SheetCommand which, bool deferred) {
        // An empty key becomes no title at all, rather than a lookup of an empty key; the
        // worksheet, full screen, freeze and sort items are image-only for that reason.
        Ref<MenuItem> item = MenuItem::itemWithImageNamed(image,
            key.empty() ? std::optional<std::u16string>() : std::optional<std::u16string>(ToolbarText(key)),
            UIBarButtonItem::Style::kPlain, self,
            [self, which, deferred](UIBarButtonItem&) { self->menuCommand(which, deferred); });
        // The item is switched off, not left out, so positions on the bar stay the same. This is a
        // snapshot taken at build time: a lock that starts or ends later shows only after the bar
        // is built again or the item is updated.
        if (!commandAvailable(which) || (editingLocked() && commandChangesCells(which)))
            item->setEnabled(false);
        return item;
    };
    // A menu head has no target and no handler of its own; it only carries the items added beneath
    // it.
    auto menu = [&](const char* image) {
        return MenuItem::itemWithImageNamed(image, std::nullopt, UIBarButtonItem::Style::kPlain, nullptr, nullptr);
    };

    // Decides both the title and the place of the save item: Save Back stands directly on the bar,
    // while Save sits in a menu together with Save As and Close.
    const bool saveBack = isSaveBack();
    Ref<MenuItem> saveItem = command("save.png", saveBack ? u"Save Back" : u"Save", SheetCommand::kSave, false);
    Ref<MenuItem> saveMenu = menu("save.png");
    Ref<MenuItem> format = menu("color_text.png");
    Ref<MenuItem> worksheets = command("worksheet.png", {}, SheetCommand::kViewWorksheets, true);
    Ref<MenuItem> cells = menu("copy.png");
    Ref<MenuItem> functions = menu("function.png");
    Ref<MenuItem> fullScreen = command("fullscreen.png", {}, SheetCommand::kToggleScreenEstate, true);
    Ref<MenuItem> freeze = command("freeze.png", {}, SheetCommand::kFreezePanes, true);
    Ref<MenuItem> search = command("search.png", u"Search", SheetCommand::kSearch, true);
    // The tag is set before the editable test because both layouts use this item, on the bar
    // itself when read-only and under the tools menu otherwise.
    search->tag = kSearchItemTag;
    Ref<MenuItem> tools = menu("tools.png");
    Ref<MenuItem> sort = command("sort.png", {}, SheetCommand::kSort, true);
    Ref<MenuItem> borders = menu("border_none.png");

    // All items have to be added between this call and endMenuDefinition, in the order they should
    // appear.
    bar->startMenuDefinition();
    const bool editable = !viewOnly && !readOnly;
    if (showSaveButton() && editable) {
        if (saveBack) {
            bar->addMenuItem(*saveItem);
        } else {
            bar->addMenuItem(*saveMenu);
            bar->addMenuItem(*saveItem, saveMenu.get());
            if (supportsSaveAs)
                bar->addMenuItem(*command("saveas.png", u"Save As", SheetCommand::kSaveAs, false), saveMenu.get());
            bar->addMenuItem(*command("close.png", u"Close", SheetCommand::kClose, false), saveMenu.get());
        }
    }
    // The save items are already on the bar by now, but the bar and these references share the
    // same objects, so the tags still reach them. Later lookups go by tag because indexes shift
    // with the save button and the layout.
    saveItem->tag = kSaveItemTag;
    saveMenu->tag = kSaveMenuTag;
    format->tag = kFormatMenuTag;
    worksheets->tag = kWorksheetsItemTag;
    cells->tag = kCellsMenuTag;
    functions->tag = kFunctionsMenuTag;
    fullScreen->tag = kFullScreenItemTag;
    freeze->tag = kFreezeItemTag;
    tools->tag = kToolsMenuTag;
    sort->tag = kSortItemTag;
    borders->tag = kBordersMenuTag;

    // A read-only screen gets the view-only bar: nothing on it changes
    // cells.
    if (!editable) {
        bar->setNumberOfPages(1);
        // The spacers push Search and Worksheets to opposite ends. No menu is added in this
        // layout, so code looking for the cells or sort item must cope with finding none.
        bar->addMenuItems({ *search, *MenuItem::itemWithFlexibleSpacer(), *MenuItem::itemWithFlexibleSpacer(),
            *MenuItem::itemWithFlexibleSpacer(), *worksheets });
    } else {
        bar->setNumberOfPages(2);
        bar->addMenuItem(*format);
        // The last field chooses a direct or a deferred run for each entry: Bold, Italic and
        // Format Cells wait, while the three alignments and Font Style run at once.
        const struct {
            const char* image;
            std::u16string_view key;
            SheetCommand command;
            bool deferred;
        } kFormat[] = {
            { "left.png", u"Left Align", SheetCommand::kLeftAlign, false },
            { "center.png", u"Middle Align", SheetCommand::kCenterAlign, false },
            { "right.png", u"Right Align", SheetCommand::kRightAlign, false },
            { "bold.png", u"Bold", SheetCommand::kSetBoldStyle, true },
            { "Italicised.png", u"Italic", SheetCommand::kSetItalicStyle, true },
            { "font_style.png", u"Font Style", SheetCommand::kFontStyle, false },
            { "settings.png", u"Format Cells", SheetCommand::kFormatCells, true },
        };
        for (const auto& entry : kFormat)
            bar->addMenuItem(*command(entry.image, entry.key, entry.command, entry.deferred), format.get());
        bar->addMenuItem(*worksheets);
        bar->addMenuItem(*cells);
        // The order matters beyond looks: pasteCellsItem takes the fifth sub-item, index 4, as
        // Paste. Insert is 0, Clear 1, Copy 2, Cut 3 and Paste 4, so adding or moving an entry
        // before Paste means changing that index too.
        const struct {
            const char* image;
            std::u16string_view key;
            SheetCommand command;
        } kCells[] = {
            { "insert.png", u"Insert Cells", SheetCommand::kInsertCells },
            { "clear.png", u"Clear Cells", SheetCommand::kClearSelectedCells },
            { "copy.png", u"Copy Cells", SheetCommand::kCopyCells },
            { "cut.png", u"Cut Cells", SheetCommand::kCutCells },
            { "paste.png", u"Paste Cells", SheetCommand::kPasteCells },
        };
        for (const auto& entry : kCells)
            bar->addMenuItem(*command(entry.image, entry.key, entry.command, true), cells.get());
        bar->addMenuItem(*functions);
        bar->addMenuItem(*command("function.png", u"Function", SheetCommand::kFunctionCells, true), functions.get());
        bar->addMenuItem(*command("sum.png", u"AUTO_SUM", SheetCommand::kSumCells, true), functions.get());
        bar->addMenuItem(*fullScreen);
        bar->addMenuItem(*freeze);
        bar->addMenuItem(*tools);
        bar->addMenuItem(*search, tools.get());
        // Where printing is not possible the item is omitted altogether, unlike unavailable
        // commands, which are shown switched off.
        if (printingAvailable())
            bar->addMenuItem(*command("print.png", u"Print", SheetCommand::kPrint, false), tools.get());
        bar->addMenuItem(*sort);
        bar->addMenuItem(*borders);
        const struct {
            const char* image;
            std::u16string_view key;
            SheetCommand command;
        } kBorders[] = {
            { "border_none.png", u"No Borders", SheetCommand::kBorderNone },
            { "border_left.png", u"Left Border", SheetCommand::kBorderLeft },
            { "border_right.png", u"Right Border", SheetCommand::kBorderRight },
            { "border_bottom.png", u"Bottom Border", SheetCommand::kBorderBottom },
            { "border_top.png", u"Top Border", SheetCommand::kBorderTop },
            { "border_all.png", u"All Borders", SheetCommand::kBorderAll },
            { "border_frame.png", u"Outer Borders", SheetCommand::kBorderFrame },
        };
        for (const auto& entry : kBorders)
            bar->addMenuItem(*command(entry.image, entry.key, entry.command, true), borders.get());
    }
    bar->endMenuDefinition();
}

// Gives -1 when there is no phone bar, and callers treat any negative index as not found.
int64_t WorkSheetEditorViewController::indexInToolBarForTag(long tag) const
{
    MenuToolbar* bar = menuToolbar();
    return bar ? bar->indexOfMenuItemWithTag(tag) : -1;
}

// The index is that of the cells menu, which holds Paste, and not of Paste itself; pasteCellsItem
// makes the second step into the menu.
int32_t WorkSheetEditorViewController::GetPasteButtonIndex() const
{
    const int64_t index = indexInToolBarForTag(kCellsMenuTag);
    // An index too large for 32 bits is reported as -1 as well, so the cast cannot wrap round to a
    // wrong position.
    return index < 0 || index > INT32_MAX ? -1 : int32_t(index);
}

int32_t WorkSheetEditorViewController::GetSortButtonIndex() const
{
    const int64_t index = indexInToolBarForTag(kSortItemTag);
    return index < 0 || index > INT32_MAX ? -1 : int32_t(index);
}

// Goes from the cells menu to its fifth sub-item and returns null if any step fails: no bar, no
// such menu, an index past the end, an item of another type or fewer than five sub-items. The
// pointer does not own the item. Fetch it afresh after each setupToolbarItems, which builds new
// items and makes an earlier result stale.
MenuItem* WorkSheetEditorViewController::pasteCellsItem() const
{
    MenuToolbar* bar = menuToolbar();
    const int32_t index = GetPasteButtonIndex();
    if (!bar || index < 0)
        return nullptr;
    const UIBarButtonItemList items = bar->items();
    if (size_t(index) >= items.size())
        return nullptr;
    auto* cells = dynamic_cast<MenuItem*>(items[size_t(index)].get());
    if (!cells || cells->subItems().size() < 5)
        return nullptr;
    return cells->subItems()[4].get();
}

void WorkSheetEditorViewController::enableButtons()
{
    // During a lock the items keep the state they got when built, so this update cannot switch
    // Paste or Sort back on.
    if (!m_mainToolbarShown || editingLocked())
        return;
    MenuToolbar* bar = menuToolbar();
    GridView* grid = worksheetView();
    if (!bar || !grid)
        return;
    // Paste follows what the pasteboard holds (the formula region records
    // a copy's source, which starts empty and would keep Copy off until a
    // copy had happened); Copy follows the selection like every other item.
    if (MenuItem* paste = pasteCellsItem())
        paste->setEnabled(commandAvailable(SheetCommand::kPasteCells)
            && UIPasteboard::generalPasteboard().containsPasteboardTypes({ kSheetPasteboardType }));
    // Sort needs both an available command and a selection. The bounds test covers bars without a
    // sort item, where the index is negative.
    const int32_t sortIndex = GetSortButtonIndex();
    const UIBarButtonItemList items = bar->items();
    if (sortIndex >= 0 && size_t(sortIndex) < items.size())
        items[size_t(sortIndex)]->setEnabled(
            commandAvailable(SheetCommand::kSort) && SelectionTest(grid->selectedRegion()));
}

// The page number stops at 0, and the bar is rebuilt even when the number does not change.
void WorkSheetEditorViewController::prevPage()
{
    m_toolbarPage = std::max(m_toolbarPage - 1, 0);
    setupToolbarItems();
    // Has to follow the rebuild: the new items know about availability and the lock, but not yet
    // about the pasteboard or the selection.
    enableButtons();
}

void WorkSheetEditorViewController::nextPage()
{
    m_toolbarPage = std::min(m_toolbarPage + 1, 2);
    setupToolbarItems();
    // As in prevPage, the fresh items need their pasteboard and selection state applied again.
    enableButtons();
}

// ---- The pad format bar ----

UISegmentedControl& WorkSheetEditorViewController::fontControl()
{
    if (!m_fontControl)
        m_fontControl = UISegmentedControl::Create();
    return *m_fontControl;
}

void WorkSheetEditorViewController::updateFontToolbar()
{
    // Titles can only be set on segments that exist, so both must have been inserted first. Before
    // the pad bar is built, and on the phone, this returns without doing anything.
    if (!m_fontControl || m_fontControl->numberOfSegments() < 2)
        return;
    GridView* grid = worksheetView();
    GridController* controller = gridController();
    // Dashes stand in for whatever cannot be read: no grid, no workbook, an empty font name or a
    // size of -1. Name and size fall back separately, so one can show a value while the other
    // shows dashes.
    std::u16string name = ToolbarText(u"--"), size = ToolbarText(u"--");
    if (grid && controller && controller->workbook()) {
        const Region& region = grid->selectedRegion();
        if (RefPtr<String> font = controller->fontNameAtRegion(region); font && !font->IsEmpty())
            name = font->Str();
        const int32_t points = controller->fontSizeAtRegion(region);
        if (points != -1) {
            char text[32];
            // A size of 12 gives "12 pt". Even the longest int with its sign fits well within the
            // 32 bytes.
            std::snprintf(text, sizeof text, "%d pt", int(points));
            size = String::CreateFromUTF8Lossy(text)->Str();
        }
    }
    m_fontControl->setTitle(name, 0);
    m_fontControl->setTitle(size, 1);
}

void WorkSheetEditorViewController::setupFormatBarItems()
{
    // The sliding bar must exist before this call, which is why buildToolbar creates it first.
    if (!m_slidingBar)
        return;
    WorkSheetEditorViewController* self = this;
    using Handler = std::function<void(UISegmentedControl&)>;
    // Turns a member function into a plain handler, so that control can take member functions and
    // lambdas alike.
    auto member = [self](void (WorkSheetEditorViewController::*handler)(UISegmentedControl&)) {
        return Handler([self, handler](UISegmentedControl& control) { (self->*handler)(control); });
    };
    // Builds one segmented control from image names and widths and wraps it as a bar item. The
    // handler is copied into the target's closure, so it outlives this function.
    auto control = [&](long tag, const std::vector<std::pair<std::string, double>>& segments, Handler handler) {
        std::vector<std::string> names;
        for (const auto& segment : segments)
            names.push_back(segment.first);
        Ref<UISegmentedControl> made = segmentsWithImageNames(names);
        made->setSegmentedControlStyle(UISegmentedControlStyle::kBar);
        // A momentary control does not keep a segment selected, so the same button can be tapped
        // twice in a row and report both taps. It also means that the bar does not show whether a
        // cell is already bold.
        made->setMomentary(true);
        double width = 0;
        for (size_t i = 0; i < segments.size(); ++i) {
            // A width of 0 is not passed on and adds nothing to the total. Four alignment segments
            // of 45 give a frame 180 wide, and seven border segments of 40 give 280.
            if (segments[i].second > 0)
                made->setWidth(segments[i].second, i);
            width += segments[i].second;
        }
        made->setFrame({ 0, 0, width, 30 });
        made->setTag(tag);
        made->addTarget(
            self, [handler](UIControl& sender, UIEvent*) { handler(static_cast<UISegmentedControl&>(sender)); },
            kUIControlEventValueChanged);
        return UIBarButtonItem::itemWithCustomView(*made);
    };
    Ref<UIBarButtonItem> flexible = UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFlexibleSpace);
    Ref<UIBarButtonItem> fixed = UIBarButtonItem::itemWithBarButtonSystemItem(kUIBarButtonSystemItemFixedSpace);
    fixed->width = 0;
    UIBarButtonItemList items;
    items.reserve(20);
    const bool editable = !viewOnly && !readOnly;

    Ref<UIBarButtonItem> saveItem
        = control(kSaveControlTag, { { "save.png", 40 } }, member(&WorkSheetEditorViewController::iPadSaveChanged));
    UISegmentedControl& font = fontControl();
    // This control survives from one build to the next, so its old targets and segments have to go
    // first. Otherwise a second build would add another handler, and each tap would run
    // iPadFontButtonsChanged twice.
    font.removeTarget(nullptr);
    font.removeAllSegments();
    font.insertSegmentWithTitle(std::u16string(), 0, false);
    font.insertSegmentWithTitle(std::u16string(), 1, false);
    font.setSegmentedControlStyle(UISegmentedControlStyle::kBar);
    // Each rebuild sets white again, so a tint given earlier through setToolbarButtonsTintColor
    // has to be applied once more afterwards.
    font.setTintColor(GraphicsColor { 1, 1, 1, 1 });
    font.setMomentary(true);
    font.setWidth(120, 0);
    font.setWidth(40, 1);
    // The frame width is the sum of the two segment widths, 120 and 40; change them together.
    font.setFrame({ 0, 0, 160, 30 });
    font.addTarget(
        self,
        [self](UIControl& sender, UIEvent*) { self->iPadFontButtonsChanged(static_cast<UISegmentedControl&>(sender)); },
        kUIControlEventValueChanged);
    font.setTag(kFontControlTag);
    // Must come after the two segments are inserted, since the titles are empty until now and the
    // update ignores a control with fewer than two segments.
    updateFontToolbar();
    Ref<UIBarButtonItem> fontItem = UIBarButtonItem::itemWithCustomView(font);
    Ref<UIBarButtonItem> alignment = control(kAlignmentControlTag,
        { { "left.png", 45 }, { "center.png", 45 }, { "right.png", 45 }, { "dotdotdot.png", 45 } },
        member(&WorkSheetEditorViewController::iPadAlignmentChanged));
    Ref<UIBarButtonItem> freeze = control(kFreezeControlTag, { { "freeze.png", 45 } },
        [self](UISegmentedControl&) { self->runSheetCommand(SheetCommand::kFreezePanes); });
    Ref<UIBarButtonItem> print = control(kPrintControlTag, { { "print.png", 45 } },
        [self](UISegmentedControl&) { self->runSheetCommand(SheetCommand::kPrint); });
    Ref<UIBarButtonItem> sortSearch
        = control(kSortSearchControlTag, { { "sort.png", 45 }, { "search.png", viewOnly ? 0.0 : 45.0 } },
            member(&WorkSheetEditorViewController::iPadSortSearchChanged));
    Ref<UIBarButtonItem> character = control(kCharacterStyleControlTag,
        { { "bold.png", 50 }, { "Italicised.png", 50 }, { "color_text.png", 50 }, { "color_fill.png", 50 },
            { "format_number.png", 50 }, { "dotdotdot.png", 50 } },
        member(&WorkSheetEditorViewController::iPadCharacterStyleChanged));
    Ref<UIBarButtonItem> borders = control(kBordersControlTag,
        { { "border_none.png", 40 }, { "border_left.png", 40 }, { "border_right.png", 40 }, { "border_bottom.png", 40 },
            { "border_top.png", 40 }, { "border_all.png", 40 }, { "border_frame.png", 40 } },
        member(&WorkSheetEditorViewController::iPadBorderCellItemsChanged));
    Ref<UIBarButtonItem> functions = control(kFunctionsControlTag, { { "sum.png", 60 }, { "function.png", 60 } },
        member(&WorkSheetEditorViewController::iPadFunctionButtonsChanged));

    if (showSaveButton() && editable) {
        items.push_back(saveItem);
        items.push_back(flexible);
    }
    if (!editable) {
        // A read-only pad bar has a plain Search button and no segmented controls. It is the one
        // item here switched off when its command is unavailable; the segments stay enabled, and
        // their commands are refused when run.
        Ref<UIBarButtonItem> searchButton = itemWithImageNamed("search.png", UIBarButtonItem::Style::kPlain,
            [self](UIBarButtonItem&) { self->runSheetCommand(SheetCommand::kSearch); });
        searchButton->setEnabled(commandAvailable(SheetCommand::kSearch));
        items.push_back(searchButton);
        items.push_back(flexible);
    } else {
        // The one flexible spacer object is listed repeatedly instead of a new one being made for
        // each gap. A full editable bar comes to 17 entries: 2 for save, 11 here, 2 for print and
        // 2 for borders, within the 20 reserved.
        for (const Ref<UIBarButtonItem>& item : { fontItem, character, flexible, functions, fixed, fixed, freeze,
                 flexible, sortSearch, flexible, alignment })
            items.push_back(item);
    }
    if (printingAvailable() && editable) {
        items.push_back(flexible);
        items.push_back(print);
    }
    if (editable) {
        items.push_back(flexible);
        items.push_back(borders);
    }
    m_slidingBar->setNumberOfPages(editable ? 2 : 1);
    m_slidingBar->setItems(items, true);
}

void WorkSheetEditorViewController::iPadSaveChanged(UISegmentedControl&)
{
    // This path calls the save prompt directly and not through runSheetCommand, so it needs its
    // own state checks. It also refuses during a lock, where kSave sent through runSheetCommand
    // would pass.
    if (hasLeftScreen() || m_closedSheet || editingLocked())
        return;
    doSaveWithPrompt();
}

void WorkSheetEditorViewController::iPadCharacterStyleChanged(UISegmentedControl& control)
{
    // Entries 2 and 3 are never run, because those segments return earlier. They hold the places
    // so that segments 4 and 5 still find kFormatCells at their own index.
    static constexpr SheetCommand kSegments[] = { SheetCommand::kSetBoldStyle, SheetCommand::kSetItalicStyle,
        SheetCommand::kFontStyle, SheetCommand::kFontStyle, SheetCommand::kFormatCells, SheetCommand::kFormatCells };
    const long segment = control.selectedSegmentIndex();
    // Segments 2 and 3 open the text and fill colour choosers.
    if (segment == 2 || segment == 3) {
        // The colour choosers bypass runSheetCommand, so its checks on the screen and the lock are
        // repeated here.
        if (hasLeftScreen() || m_closedSheet || editingLocked())
            return;
        const int32_t index = int32_t(indexInFormatBarForTag(kCharacterStyleControlTag));
        if (segment == 2)
            iPadTextColor(index, segment);
        else
            iPadBackgroundColor(index, segment);
        return;
    }
    // Segments 4 and 5 open the Format Cells panel on its Type and Style
    // pages.
    if (segment == 4 || segment == 5)
        m_formatPanelAnchor = { segment == 4 ? 1 : 0, kCharacterStyleControlTag, segment };
    // A negative index, as when no segment is selected, is ignored, and so is one past the table.
    if (segment >= 0 && size_t(segment) < std::size(kSegments))
        runSheetCommand(kSegments[segment]);
}

void WorkSheetEditorViewController::iPadFunctionButtonsChanged(UISegmentedControl& control)
{
    const long segment = control.selectedSegmentIndex();
    if (segment == 0) {
        // Open popovers are closed before the sum is run, whether or not the command is then
        // accepted.
        dismissExistingPopovers();
        runSheetCommand(SheetCommand::kSumCells);
    } else if (segment == 1) {
        runSheetCommand(SheetCommand::kFunctionCells);
    }
}

void WorkSheetEditorViewController::iPadSortSearchChanged(UISegmentedControl& control)
{
    const long segment = control.selectedSegmentIndex();
    if (viewOnly)
        runSheetCommand(SheetCommand::kSearch);
    else if (segment == 0)
        runSheetCommand(SheetCommand::kSort);
    else if (segment == 1)
        runSheetCommand(SheetCommand::kSearch);
}

void WorkSheetEditorViewController::iPadAlignmentChanged(UISegmentedControl& control)
{
    static constexpr SheetCommand kSegments[] = { SheetCommand::kLeftAlign, SheetCommand::kCenterAlign,
        SheetCommand::kRightAlign, SheetCommand::kFormatCells };
    const long segment = control.selectedSegmentIndex();
    // The last segment opens the Format Cells panel on its Align page.
    if (segment == 3)
        m_formatPanelAnchor = { 3, kAlignmentControlTag, segment };
    if (segment >= 0 && size_t(segment) < std::size(kSegments))
        runSheetCommand(kSegments[segment]);
}

void WorkSheetEditorViewController::iPadBorderCellItemsChanged(UISegmentedControl& control)
{
    if (!isPad())
        return;
    // The order must match the images given to the borders control in setupFormatBarItems, since
    // the segment number is the only link between them.
    static constexpr SheetCommand kSegments[] = { SheetCommand::kBorderNone, SheetCommand::kBorderLeft,
        SheetCommand::kBorderRight, SheetCommand::kBorderBottom, SheetCommand::kBorderTop, SheetCommand::kBorderAll,
        SheetCommand::kBorderFrame };
    const long segment = control.selectedSegmentIndex();
    if (segment >= 0 && size_t(segment) < std::size(kSegments))
        runSheetCommand(kSegments[segment]);
}

// ---- Tints ----

void WorkSheetEditorViewController::setToolbarTintColor(const GraphicsColor& given)
{
    const GraphicsColor colour = SafeTint(given);
    // The sliding bar takes precedence, and the phone bar is coloured only when there is none.
    // With neither, the call has no effect.
    if (m_slidingBar) {
        m_slidingBar->setLegacyTintColor(colour);
        m_slidingBar->setToolbarThemeForSDKWithTintColor(colour);
    } else if (MenuToolbar* bar = menuToolbar()) {
        bar->setLegacyTintColor(colour);
        bar->setToolbarThemeForSDKWithTintColor(colour);
    }
}

void WorkSheetEditorViewController::setToolbarButtonsTintColor(const GraphicsColor& given)
{
    const GraphicsColor colour = SafeTint(given);
    if (m_slidingBar) {
        // Only items that wrap a segmented control are coloured. Spacers and the plain Search
        // button of the read-only bar fail the cast and are skipped.
        for (const Ref<UIBarButtonItem>& item : m_slidingBar->items())
            if (auto* segments = dynamic_cast<UISegmentedControl*>(item->customView.get()))
                segments->setTintColor(colour);
    } else if (MenuToolbar* bar = menuToolbar()) {
        for (const Ref<UIBarButtonItem>& item : bar->items())
            item->tintColor = colour;
    }
}

// ---- Building ----

void WorkSheetEditorViewController::buildToolbar(bool pad)
{
    // The phone branch only fills a toolbar that is already in place; if m_toolbar is not a
    // MenuToolbar, nothing is built.
    if (!pad) {
        setupToolbarItems();
        return;
    }
    // Without the host view no sliding bar is made here, and the format items are not set up.
    if (!m_formatBar)
        return;
    m_slidingBar = SlidingToolbar::initWithFrame(m_formatBar->bounds());
    // The bar starts at the host's bounds and the mask makes it follow later size changes, such as
    // a rotation.
    m_slidingBar->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    m_formatBar->addSubview(*m_slidingBar);
    // Comes last because it returns early without m_slidingBar.
    setupFormatBarItems();
}

} // namespace kelmo
