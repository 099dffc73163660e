// The function chooser and the automatic range: a function picked from
// the grouped list starts a formula in the selected cell, a range function
// with the filled block above (or else to the left) as its argument.

#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/FunctionHelpViewController.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "Engine/Spreadsheet/Functions/FunctionDetails.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>

namespace kelmo {

namespace {

// The cell type that ends a block in the range search: a filled cell of this type never becomes
// part of a range.
constexpr int32_t kTextCellType = 7;

// The chooser's delegate and exit target: it outlives neither the screen
// (detached in its destructor) nor the chooser's use.
class FunctionChooserDelegate final : public Object, public GenericChooserViewControllerDelegate {
public:
    static Ref<FunctionChooserDelegate> Create(WorkSheetViewController& screen)
    {
        return adoptRef(new FunctionChooserDelegate(screen));
    }
    // Clears the back pointer while the chooser may still hold this object. From then on
    // AfterFunctionCells finds a null screen and returns without acting on the choice.
    void detach() { m_screen = nullptr; }
    WorkSheetViewController* screen() const { return m_screen; }
    bool shouldShowAccessoryButtonInGenericChooserViewController(GenericChooserViewController&) override
    {
        return true;
    }
    // The row's value is the function id that functionCellsViewController stored in it, so the
    // help page is looked up by that id. A chooser outside a navigation controller ignores the
    // tap.
    void accessoryButtonWasTapped(SelectionObject& row, GenericChooserViewController& chooser) override
    {
        UINavigationController* navigation = chooser.navigationController();
        if (!navigation)
            return;
        Ref<FunctionHelpViewController> help = FunctionHelpViewController::controllerWithCellFunction(row.value());
        navigation->pushViewController(*help, true);
    }

private:
    explicit FunctionChooserDelegate(WorkSheetViewController& screen) : m_screen(&screen) { }
    // Not owning; null once detached, so test it before each use.
    WorkSheetViewController* m_screen;
};

// The chooser keeps its delegate (and exit target) alive for as long as
// it is shown; the screen detaches it when it goes first.
class FunctionChooserViewController final : public GenericChooserViewController {
public:
    static Ref<FunctionChooserViewController> Create(Ref<FunctionChooserDelegate> delegate)
    {
        return adoptRef(new FunctionChooserViewController(std::move(delegate)));
    }

private:
    explicit FunctionChooserViewController(Ref<FunctionChooserDelegate> delegate) : m_delegate(std::move(delegate))
    {
        setExitPageTarget(m_delegate.get());
        setDelegate(m_delegate.get());
    }
    Ref<FunctionChooserDelegate> m_delegate;
};

// Plain function used as the chooser's exit action; it turns the untyped target back into the
// delegate. A null target, one of another class, or a detached delegate ends the call here.
void AfterFunctionCells(Object* target, GenericChooserViewController& chooser)
{
    auto* delegate = dynamic_cast<FunctionChooserDelegate*>(target);
    if (!delegate || !delegate->screen())
        return;
    // Holds a reference for the whole call, so the screen stays alive even if closing the chooser
    // releases other references to it.
    Ref<WorkSheetViewController> keep(*delegate->screen());
    keep->afterFunctionCells(chooser);
}

} // namespace

// Ids listed here make afterFunctionCells search for a range before the formula is built; any
// other id goes straight to applyFunction.
bool WorkSheetViewController::IsRangeFunction(int32_t id)
{
    static constexpr int32_t kRange[] = { 0, 1, 2, 3, 22, 23, 30, 50, 400, 401, 402, 403 };
    return std::find(std::begin(kRange), std::end(kRange), id) != std::end(kRange);
}

// Closes the parenthesis for the listed ids, so "=NAME(" becomes "=NAME()". For other ids the text
// stays open, ready for arguments to be typed.
void WorkSheetViewController::performSpecialProcessing(std::u16string& text, int32_t id)
{
    static constexpr int32_t kNoArguments[] = { 27, 51, 52, 202, 203, 254, 255 };
    if (std::find(std::begin(kNoArguments), std::end(kNoArguments), id) != std::end(kNoArguments))
        text += u")";
}

namespace {

bool CellIsEmpty(Worksheet& sheet, int32_t col, int32_t row)
{
    return sheet.GetCellValue(col, row)->IsEmpty();
}

// Takes column before row, while RegionMake takes row before column; keep the swap when editing.
bool CellIsText(GridController& controller, int32_t col, int32_t row)
{
    return controller.cellTypeAtRegion(RegionMake(row, col, 1, 1, false, false), nullptr) == kTextCellType;
}

// One scan along a line of cells towards index 0: the near end is the
// cell next to the start, the far end the last filled, non-Text cell of
// the first block met. Cells past the sheet's used extent are empty, so
// the scan starts no further out than that extent.
template <typename At>
bool FindRange(int32_t start, int32_t extent, At isEmptyOrText, int32_t& nearEnd, int32_t& farEnd)
{
    // The first row or column has nothing before it to scan.
    if (start <= 0)
        return false;
    // With start 10 and extent 5 the scan begins at index 4. An extent of 0 gives -1, which skips
    // the loop and reports no range.
    int32_t index = std::min(start - 1, extent - 1);
    // Steps over the gap of empty cells between the start and the nearest filled one.
    while (index >= 0 && isEmptyOrText(index).first)
        --index;
    // Text as the first filled cell means failure; the scan does not look beyond it for numbers.
    if (index < 0 || isEmptyOrText(index).second)
        return false;
    int32_t stop = index - 1;
    while (stop >= 0) {
        const auto [empty, text] = isEmptyOrText(stop);
        if (empty || text)
            break;
        --stop;
    }
    // The near end is the neighbour of the start, not the first filled cell, so a gap is included.
    // With start 6, cell 5 empty, 4 to 2 filled and 1 Text, the scan stops at 1 and yields near
    // end 5 and far end 2.
    nearEnd = start - 1;
    farEnd = stop + 1;
    return true;
}

} // namespace

// firstRow receives the row just above the start and lastRow the topmost row of the block, so
// firstRow is never less than lastRow. Both are left untouched when the result is false.
bool WorkSheetViewController::findRangeAboveStartingAt(int32_t col, int32_t row, int32_t& firstRow, int32_t& lastRow)
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet || col < 0 || col >= GridView::kMaxColumns || row >= GridView::kMaxRows)
        return false;
    GridController& controller = *m_controller;
    return FindRange(
        row, sheet->GetRowExtent(),
        [&](int32_t r) {
            // Emptiness is tested first, so the cell type is asked for only when the cell is
            // filled.
            const bool empty = CellIsEmpty(*sheet, col, r);
            return std::pair { empty, !empty && CellIsText(controller, col, r) };
        },
        firstRow, lastRow);
}

// The same search along a row: firstCol is the column next to the start and lastCol the leftmost
// one of the block.
bool WorkSheetViewController::findRangeToTheLeftStartingAt(
    int32_t col, int32_t row, int32_t& firstCol, int32_t& lastCol)
{
    Worksheet* sheet = m_controller ? m_controller->currentWorksheet() : nullptr;
    if (!sheet || row < 0 || row >= GridView::kMaxRows || col >= GridView::kMaxColumns)
        return false;
    GridController& controller = *m_controller;
    return FindRange(
        col, std::max(sheet->GetColExtent(), 0),
        [&](int32_t c) {
            const bool empty = CellIsEmpty(*sheet, c, row);
            return std::pair { empty, !empty && CellIsText(controller, c, row) };
        },
        firstCol, lastCol);
}

// A block above wins over one to the left. Near end 5 and far end 2 make a region that starts at 2
// and spans 5 - 2 + 1 = 4 cells. The found flag is set only after the region is in the grid, and
// tells applyFunction that the region belongs to this cell.
bool WorkSheetViewController::selectSuitableFormulaRange()
{
    m_formulaRangeFound = false;
    if (!m_grid)
        return false;
    const Region& selected = m_grid->selectedRegion();
    const int32_t col = selected.col, row = selected.row;
    int32_t nearEnd = 0, farEnd = 0;
    Region range;
    if (findRangeAboveStartingAt(col, row, nearEnd, farEnd))
        range = RegionMake(farEnd, col, nearEnd - farEnd + 1, 1, false, false);
    else if (findRangeToTheLeftStartingAt(col, row, nearEnd, farEnd))
        range = RegionMake(row, farEnd, 1, nearEnd - farEnd + 1, false, false);
    else
        return false;
    m_grid->setSelectedFormulaRegion(range);
    m_grid->setSelectedFormulaRegionVisible(true);
    m_formulaRangeFound = true;
    return true;
}

void WorkSheetViewController::applyFunction(const std::u16string& name, int32_t id)
{
    if (!m_grid || !m_formulaBar || m_viewOnly)
        return;
    const Region& range = m_grid->selectedFormulaRegion();
    // Only a range found for this cell is the argument: a copy's marker
    // still showing names cells (maybe of another sheet) the formula
    // cannot mean, and is hidden instead.
    const bool withRange
        = m_formulaRangeFound && m_grid->selectedFormulaRegionVisible() && range.rowExtent > 0 && range.colExtent > 0;
    // The flag serves one formula only; the next one needs a new search.
    m_formulaRangeFound = false;
    if (!withRange && m_grid->selectedFormulaRegionVisible())
        collapseFormulaRegion();
    std::u16string text = u"=" + name + u"(";
    std::u16string argument;
    if (withRange) {
        // The sum is done in 64 bits so that a huge extent cannot overflow, then cut to the grid's
        // last row. Row 2 with extent 4 ends at row 5.
        const int64_t lastRow = std::min<int64_t>(int64_t(range.row) + range.rowExtent - 1, GridView::kMaxRows - 1);
        const int64_t lastCol = std::min<int64_t>(int64_t(range.col) + range.colExtent - 1, GridView::kMaxColumns - 1);
        // The argument brings its own closing parenthesis, so performSpecialProcessing is called
        // only in the other branch.
        argument = std::u16string(columnTitleAtIndex(range.col)->View())
            + std::u16string(rowTitleAtIndex(range.row)->View()) + u":"
            + std::u16string(columnTitleAtIndex(int32_t(lastCol))->View())
            + std::u16string(rowTitleAtIndex(int32_t(lastRow))->View()) + u")";
    } else {
        performSpecialProcessing(text, id);
    }
    m_formulaBar->setFormula(text);
    if (withRange)
        m_formulaBar->appendFormula(argument);
    m_formulaBar->setFocus();
    m_grid->redraw();
}

Ref<GenericChooserViewController> WorkSheetViewController::functionCellsViewController(bool headersOnlyOnFirstPage)
{
    // Must come before m_functionDelegate is replaced: afterwards the screen could no longer reach
    // the older delegate, which would keep pointing at it.
    if (m_functionDelegate)
        static_cast<FunctionChooserDelegate&>(*m_functionDelegate).detach();
    Ref<FunctionChooserDelegate> delegate = FunctionChooserDelegate::Create(*this);
    m_functionDelegate = delegate;
    Ref<GenericChooserViewController> chooser = FunctionChooserViewController::Create(delegate);
    chooser->navigationItem().title = Bundle::LocalizedString(u"Choose Function", u"Quv_Localizable")->UTF8();
    // Starts with no function chosen; as long as no function has the id -1, leaving without a pick
    // matches no row in afterFunctionCells.
    chooser->setValue(-1);
    chooser->setHeadersOnlyOnFirstPage(headersOnlyOnFirstPage);
    chooser->setExitPageAction(&AfterFunctionCells);
    std::vector<Ref<SelectionObject>> rows;
    for (const auto& [group, groupName] : Workbook::GetFunctionGroups()) {
        rows.push_back(SelectionObject::selectionObjectWithSectionName(*groupName));
        // Functions without a name are skipped, since the name is dereferenced here and later
        // becomes the formula text.
        for (const Ref<FunctionDetails>& function : Workbook::GetGroupFunctions(group))
            if (function->GetName())
                rows.push_back(
                    SelectionObject::selectionObjectWithName(*function->GetName(), function->GetFunction(), nullptr));
    }
    chooser->setSelections(std::move(rows));
    return chooser;
}

void WorkSheetViewController::functionCells()
{
    if (!m_grid || m_viewOnly)
        return;
    Ref<GenericChooserViewController> chooser = functionCellsViewController(false);
    presentFunctionChooser(*chooser);
}

void WorkSheetViewController::afterFunctionCells(GenericChooserViewController& chooser)
{
    // The chooser is still needed while it is being closed, so a reference is held until the end.
    Ref<GenericChooserViewController> keep(chooser);
    const int32_t id = chooser.value();
    // The picked row's name (its table row is already deselected).
    std::u16string name;
    // Headings are passed over because their value is not a function id. The first row with the id
    // supplies the name.
    for (const Ref<SelectionObject>& row : chooser.selections())
        if (!row->heading() && row->value() == id) {
            name = row->desc().Str();
            break;
        }
    if (m_grid && !name.empty()) {
        const Region& selected = m_grid->selectedRegion();
        // A formula is started only in a single cell; for a block or a whole row or column the
        // chooser just closes.
        if (selected.rowExtent == 1 && selected.colExtent == 1 && !selected.rowSelected && !selected.colSelected) {
            // Clears a result left from an earlier search, which applyFunction could otherwise
            // take as the argument of a function that takes no range.
            m_formulaRangeFound = false;
            if (IsRangeFunction(id))
                selectSuitableFormulaRange();
            applyFunction(name, id);
        }
    }
    closeFunctionChooser(chooser);
}

// The delegate itself stays in m_functionDelegate; only its pointer to the screen is cleared, so
// repeated calls do no harm.
void WorkSheetViewController::detachFunctionChooser()
{
    if (m_functionDelegate)
        static_cast<FunctionChooserDelegate&>(*m_functionDelegate).detach();
}

} // namespace kelmo
