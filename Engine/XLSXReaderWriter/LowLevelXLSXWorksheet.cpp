/*
 * Carries edits of one model worksheet into its XLSX sheet part, and fills the model from that
 * part at the start. Initialize does the filling with this back-end detached from the model, then
 * attaches it again so that later edits reach the part. Many edits pass straight through, while
 * cell values go through WriteCellValue, which writes the formula or typed value, has
 * WriteFormulaResult store the computed result, and binds the cell to its record with a new
 * LowLevelXLSXCell. Column and row sizes are turned into twentieths of a point on the way.
 * Questions about filters, conditional formats and colours are answered from the part or its
 * package.
 */
#include "Engine/XLSXReaderWriter/LowLevelXLSXWorksheet.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Functions/FunctionRegistry.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/FormatInfo.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Engine/XLSX/XLSXLimits.h"
#include "Engine/XLSX/XLSXXMLHelper.h"
#include "Engine/XLSXReaderWriter/LowLevelXLSXCell.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Engine/XLSXReaderWriter/XLSXSpreadsheetModifier.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace kelmo {

namespace {

// A size in points as twentieths, to the nearest (halves away from 0),
// within [0, limit points].
int32_t Twentieths(double points, double limit)
{
    // Written as a negated comparison so that NaN, which compares false with everything, ends as 0
    // along with zero and negative sizes.
    if (!(points > 0))
        return 0;
    // The limit is applied before scaling, so even an infinite size gives a finite product for the
    // integer conversion. For example, 12.75 points gives 255, and 500 points under a limit of 409
    // gives 8180.
    return int32_t(std::lround(std::min(points, limit) * 20.0));
}

// Whether the tree calls a function this engine does not compute.
bool CallsFunctionWithoutHandler(CellContentBase* content)
{
    // The tree is walked with an explicit stack rather than recursion, so a deeply nested formula
    // does not use up the call stack.
    std::vector<CellContentBase*> pending { content };
    while (!pending.empty()) {
        CellContentBase* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        // One call without a handler decides the answer, wherever it sits in the tree, so the walk
        // stops there.
        if (auto* call = DynamicCast<CellFunctionContent>(node);
            call && !FunctionRegistry::HasHandler(call->GetFunction()))
            return true;
        node->GetChildContents(pending);
    }
    return false;
}

// Whether a #NAME? result is the workbook's own answer (an unknown name, a
// typed #NAME?) rather than this engine's lack of a function, in the cell
// or in any cell it reads #NAME? from.
bool NameErrorIsWorkbooks(Cell& cell)
{
    // The starting cell counts as seen from the outset, so formulas that refer back to it, or to
    // each other, cannot keep the walk going for ever.
    std::set<const Cell*> seen { &cell };
    std::vector<Cell*> pending { &cell };
    while (!pending.empty()) {
        Cell* next = pending.back();
        pending.pop_back();
        CellContentBase* content = next->GetCellContent_();
        // A cell that holds #NAME? without a formula has nothing further to trace, and counts as
        // the workbook's own answer.
        if (!content || !next->IsFormula())
            continue;
        // If A1 is =B1 and B1 calls a function with no handler, A1 itself passes this test, B1 is
        // queued as its input, and the next round returns false for A1.
        if (CallsFunctionWithoutHandler(content))
            return false;
        CellStack stack;
        for (const RefPtr<Cell>& input : content->GetDependantCells(next->GetContext(), &stack, nullptr)) {
            // Only inputs that themselves show #NAME? (type 7, code 5) are followed, as others
            // cannot have passed that error on. The insert comes last in the condition, so a cell
            // is queued only the first time it qualifies.
            if (input && input->GetCellType_() == 7 && input->GetErrorValue_() == 5 && seen.insert(input.get()).second)
                pending.push_back(input.get());
        }
    }
    return true;
}

} // namespace

Ref<LowLevelXLSXWorksheet> LowLevelXLSXWorksheet::Create(
    XLSXSpreadsheetModifier* modifier, Worksheet* worksheet, XLSXSheet* part)
{
    return adoptRef(new LowLevelXLSXWorksheet(modifier, worksheet, part));
}

LowLevelXLSXWorksheet::LowLevelXLSXWorksheet(XLSXSpreadsheetModifier* modifier, Worksheet* worksheet, XLSXSheet* part)
    : LowLevelWorksheet(modifier, worksheet),
      m_pXLSXWorksheet(part)
{
}

XLSXSpreadsheetModifier* LowLevelXLSXWorksheet::Modifier() const
{
    // The constructor accepts nothing but an XLSXSpreadsheetModifier and hands it to the base
    // class, which is what this unchecked downcast relies on.
    return static_cast<XLSXSpreadsheetModifier*>(m_pSpreadsheetModifier);
}

void LowLevelXLSXWorksheet::Initialize()
{
    // Without a model sheet or a part there is nothing to fill, and the model's back-end is left
    // as it was.
    if (!m_pWorksheet || !m_pXLSXWorksheet)
        return;
    // The set-up only reads the part: the model is filled with this
    // back-end set aside, so nothing goes back into it.
    Ref<LowLevelWorksheet> keep(*this);
    // The reference in keep holds this object alive across the detach, even if the worksheet held
    // the only other one.
    m_pWorksheet->SetLowLevelWorksheet(nullptr);
    // The back-end is passed explicitly because the worksheet cannot supply it while detached.
    XLSXReaderWriter::SetupWorksheetFromXLSXWorksheet(*m_pWorksheet, *m_pXLSXWorksheet, this);
    m_pWorksheet->SetLowLevelWorksheet(this);
}

void LowLevelXLSXWorksheet::SetName(const String* name)
{
    m_pXLSXWorksheet->SetName(name);
}

void LowLevelXLSXWorksheet::SetColor(uint32_t rgba)
{
    m_pXLSXWorksheet->SetColor(rgba);
}

void LowLevelXLSXWorksheet::SetSelected(bool selected)
{
    m_pXLSXWorksheet->SetTabSelected(selected);
}

void LowLevelXLSXWorksheet::SetShowGridlines(bool show)
{
    m_pXLSXWorksheet->SetShowGridlines(show);
}

void LowLevelXLSXWorksheet::SetShowRowColHeaders(bool show)
{
    m_pXLSXWorksheet->SetShowRowColHeaders(show);
}

void LowLevelXLSXWorksheet::InsertRows(int32_t row, int32_t count)
{
    m_pXLSXWorksheet->InsertRows(row, count);
}

void LowLevelXLSXWorksheet::InsertCols(int32_t col, int32_t count)
{
    m_pXLSXWorksheet->InsertColumns(col, count);
}

void LowLevelXLSXWorksheet::DeleteRows(int32_t row, int32_t count)
{
    m_pXLSXWorksheet->DeleteRows(row, count);
}

void LowLevelXLSXWorksheet::DeleteCols(int32_t col, int32_t count)
{
    m_pXLSXWorksheet->DeleteColumns(col, count);
}

void LowLevelXLSXWorksheet::MovedCells(
    int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow, int32_t cols, int32_t rows)
{
    m_pXLSXWorksheet->MovedCells(fromCol, fromRow, toCol, toRow, cols, rows);
}

void LowLevelXLSXWorksheet::EmptiedCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    m_pXLSXWorksheet->DeleteTablesInRange(col1, row1, col2, row2);
}

void LowLevelXLSXWorksheet::RearrangeRows(
    const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    m_pXLSXWorksheet->RearrangeRows(order, col1, row1, col2, row2);
}

void LowLevelXLSXWorksheet::RearrangeCols(
    const std::vector<int32_t>& order, int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    m_pXLSXWorksheet->RearrangeCols(order, col1, row1, col2, row2);
}

int32_t LowLevelXLSXWorksheet::CanEditCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    return m_pXLSXWorksheet->CanEditCells(col1, row1, col2, row2);
}

int32_t LowLevelXLSXWorksheet::CanDeleteCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2)
{
    return m_pXLSXWorksheet->CanDeleteCells(col1, row1, col2, row2);
}

int32_t LowLevelXLSXWorksheet::CanInsertCols(int32_t col, int32_t count)
{
    return m_pXLSXWorksheet->CanInsertCols(col, count);
}

int32_t LowLevelXLSXWorksheet::CanInsertRows(int32_t row, int32_t count)
{
    return m_pXLSXWorksheet->CanInsertRows(row, count);
}

void LowLevelXLSXWorksheet::SetColWidth(int32_t col, int32_t count, double size, int32_t bestFit)
{
    // The column limit is a multiple of the normal font's width, so it differs between workbooks,
    // unlike the fixed row limit. The product must be in points, since Twentieths compares it
    // directly with the size.
    const double limit = XLSXLimits::kMaxColumnWidth * m_pXLSXWorksheet->GetNormalFontWidth();
    m_pXLSXWorksheet->SetColWidth(col, count, Twentieths(size, limit), bestFit);
}

void LowLevelXLSXWorksheet::SetRowHeight(int32_t row, int32_t count, double size, int32_t customHeight)
{
    m_pXLSXWorksheet->SetRowHeight(row, count, Twentieths(size, XLSXLimits::kMaxRowHeight), customHeight);
}

// The size given last is ignored: the part's own width or height is cleared rather than replaced
// by it.
void LowLevelXLSXWorksheet::ClearRowColSizes(int32_t first, int32_t count, bool cols, double)
{
    if (cols)
        m_pXLSXWorksheet->ClearColWidth(first, count);
    else
        m_pXLSXWorksheet->ClearRowHeight(first, count);
}

void LowLevelXLSXWorksheet::SetHideCol(int32_t col, int32_t count, bool hidden)
{
    m_pXLSXWorksheet->SetHideCol(col, count, hidden);
}

void LowLevelXLSXWorksheet::SetHideRow(int32_t row, int32_t count, bool hidden)
{
    m_pXLSXWorksheet->SetHideRow(row, count, hidden);
}

void LowLevelXLSXWorksheet::SetCellValue(int32_t col, int32_t row, Cell* cell)
{
    // A null cell empties the record. The edit is noted and the conditional format rules are
    // marked only after the write, whether or not it produced a record.
    WriteCellValue(col, row, cell, true);
    Modifier()->NoteCellEdited(m_pWorksheet, col, row);
    m_pXLSXWorksheet->MarkCFRulesForValueChange();
}

bool LowLevelXLSXWorksheet::GetFilteringRows(int32_t* first, int32_t* last)
{
    // The autoFilter element keeps its range current through edits.
    XMLTag* filter = m_pXLSXWorksheet->FindRootChild(u"autoFilter");
    if (!filter)
        return false;
    // An autoFilter element may carry a range and no conditions. Only a filterColumn child shows
    // that rows are being filtered, and one is enough to end the search.
    bool criteria = false;
    for (uint32_t i = 0, count = filter->GetSubTagCount(); i < count && !criteria; ++i)
        criteria = XMLNamespaceScope::LocalName(filter->GetSubTag(i)->NameView()) == u"filterColumn";
    RefPtr<String> ref = XLSXXMLHelper::DecodedValue(*filter, u"ref");
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // The outputs are written only past this point, so a caller's values stay untouched on false.
    // The rows reported cover the whole ref, including its header row, and are put in ascending
    // order even if the ref names its lower corner first.
    if (!criteria || !ref || !SpreadsheetBaseHelper::GetRangeIndexes(ref.get(), &c1, &r1, &c2, &r2))
        return false;
    *first = std::min(r1, r2);
    *last = std::max(r1, r2);
    return true;
}

std::vector<Ref<SpreadsheetReference>> LowLevelXLSXWorksheet::GetAllCFRuleReferences()
{
    return m_pXLSXWorksheet->GetAllCFRuleReferences();
}

bool LowLevelXLSXWorksheet::GetCellCFRulePriority(int32_t col, int32_t row, int32_t typeMask, uint32_t kind,
    int64_t minPriority, int32_t* priority, uint32_t* updateCount)
{
    return m_pXLSXWorksheet->GetCellCFRulePriority(col, row, typeMask, kind, minPriority, priority, updateCount);
}

bool LowLevelXLSXWorksheet::GetCellCFRuleInfo(int32_t priority, std::vector<Ref<SpreadsheetReference>>* references,
    int32_t* type, RefPtr<Object>* info, bool* pivot)
{
    return m_pXLSXWorksheet->GetCellCFRuleInfo(priority, references, type, info, pivot);
}

void LowLevelXLSXWorksheet::ResetCFRuleUpdateCount(int32_t priority)
{
    m_pXLSXWorksheet->ResetCFRuleUpdateCount(priority);
}

bool LowLevelXLSXWorksheet::MoveFloatingObject(
    uint32_t index, int32_t col, int64_t colOffset, int32_t row, int64_t rowOffset)
{
    return m_pXLSXWorksheet->MoveDrawingAnchor(index, col, colOffset, row, rowOffset);
}

// Returns the record written, or null when the part gave none or the cell's type has no written
// form here. Callers need the model cell to hold its new content already, as the text, type and
// result are read from it.
XLSXCell* LowLevelXLSXWorksheet::WriteCellValue(int32_t col, int32_t row, Cell* cell, bool withResult)
{
    XLSXSheet& part = *m_pXLSXWorksheet;
    XLSXCell* record = nullptr;
    if (cell && cell->IsFormula()) {
        CellContentBase* content = cell->GetCellContent_();
        // The file's grammar ("," and "."), whatever the engine's settings.
        RefPtr<String> text = content ? content->GetEditString(false) : nullptr;
        Ref<FormulaInfo> info = FormulaInfo::Create();
        // Formula state 1 marks an array formula, stored as type 1; other states are written as
        // type 0, so a former shared formula goes out with its own text.
        info->Settype(cell->GetFormulaState() == 1 ? 1 : 0);
        // An array formula needs a ref, and the one given names just this cell. The helper takes
        // the row before the column, the reverse of the order used around it.
        if (info->Gettype() == 1)
            info->Setref(SpreadsheetBaseHelper::GetReferenceString(row, col).get());
        info->SetformulaText(text.get());
        record = part.SetCellFormulaInfo(col, row, *info);
        // The result can only follow the formula, as it is set on the record that call returns. A
        // result that cannot be stored does not undo the formula.
        if (record && withResult)
            WriteFormulaResult(*record, *cell);
    } else {
        // A missing cell is treated as type 0, so it clears the record in the same way as an empty
        // one.
        switch (cell ? cell->GetCellType_() : 0) {
        case 0:
            record = part.SetCellEmpty(col, row);
            break;
        case 1: {
            RefPtr<String> text = cell->GetTextValue_(nullptr);
            record = part.SetCellTextValue(col, row, text ? text.get() : KSTR(""));
            break;
        }
        case 2:
            record = part.SetCellNumericValue(col, row, cell->GetNumberValue_(nullptr));
            break;
        case 6:
            record = part.SetCellBoolValue(col, row, cell->GetLogicalValue_(nullptr));
            break;
        case 7: {
            // The code the file needs, whatever the engine shows.
            const char16_t* code = XLSXReaderWriter::ErrorCodeText(cell->GetErrorValue_());
            // A typed error must be written as some error, so a code without file text becomes
            // #VALUE!. A formula's result has no such fallback: WriteFormulaResult stores nothing
            // for that code.
            Ref<String> text = String::Create(code ? code : u"#VALUE!");
            record = part.SetCellErrorValue(col, row, text.get());
            break;
        }
        // Other types leave the record null, so neither the sheet's dimension nor the cell's
        // binding changes below.
        default:
            break;
        }
    }
    if (record)
        part.ExtendDimension(col, row);
    // The binding comes after the writes because LowLevelXLSXCell takes the record's update count
    // when constructed. Built earlier, it could mistake this write for a later rewrite of the
    // formula by the package and have the cell read its formula again.
    if (cell && record)
        cell->SetLowLevelCell(LowLevelXLSXCell::Create(this, cell, record).get());
    return record;
}

// Returns false without touching the record when the computed value has no form the file can hold
// or should not be stored.
bool LowLevelXLSXWorksheet::WriteFormulaResult(XLSXCell& record, Cell& cell)
{
    Ref<WorksheetError> errors = WorksheetError::Create();
    const int32_t type = cell.GetCellType_();
    switch (type) {
    case 1: {
        RefPtr<String> text = cell.GetTextValue_(errors.get());
        if (!text)
            return false;
        record.SetFormulaResult(XLSXCell::kFormulaString, text.get());
        return true;
    }
    case 2: {
        const double value = cell.GetNumberValue_(errors.get());
        // Infinity and NaN cannot be written as a cell number, so the formula gets no result from
        // here.
        if (!std::isfinite(value))
            return false;
        // -0 is written as 0, as every reader shows it.
        record.SetFormulaNumberResult(value == 0 ? 0.0 : value);
        return true;
    }
    case 6:
        record.SetFormulaResult(XLSXCell::kBoolean, cell.GetLogicalValue_(errors.get()) ? KSTR("1") : KSTR("0"));
        return true;
    case 7: {
        const int32_t code = cell.GetErrorValue_();
        // A circular chain and a function this engine does not compute
        // give no result a reader could trust.
        const char16_t* text = XLSXReaderWriter::ErrorCodeText(code);
        // Code 5 is #NAME?. It is stored when it comes from an unknown name, but not when this
        // formula, or one it reads the error from, calls a function without a handler.
        if (!text || (code == 5 && !NameErrorIsWorkbooks(cell)))
            return false;
        Ref<String> value = String::Create(text);
        record.SetFormulaResult(XLSXCell::kError, value.get());
        return true;
    }
    default:
        return false;
    }
}

void LowLevelXLSXWorksheet::ClearCellFormat(int32_t col, int32_t row)
{
    // The lookup does not create a record, so clearing the format of a cell the part lacks adds
    // nothing. Index -1 stands for no style of its own.
    if (XLSXCell* record = m_pXLSXWorksheet->GetXLSXCell(col, row))
        record->SetStyleIndex(-1);
}

void LowLevelXLSXWorksheet::SetCellStyleId(int32_t col, int32_t row, uint32_t style)
{
    XLSXCell* record = m_pXLSXWorksheet->GetXLSXCell(col, row);
    // A style 0 on a cell the part does not hold changes nothing.
    if (!record && style == 0)
        return;
    if (!record)
        record = m_pXLSXWorksheet->GetOrCreateXLSXCell(col, row);
    // An unset index (below 0) and style 0 count as equal, so setting 0 over -1 writes nothing,
    // while setting 0 over 5 does.
    if (record && record->GetStyleIndex() != int32_t(style) && !(style == 0 && record->GetStyleIndex() < 0))
        record->SetStyleIndex(int32_t(style));
}

void LowLevelXLSXWorksheet::SetColStyleId(int32_t col, uint32_t style)
{
    m_pXLSXWorksheet->SetColStyleIndex(col, int32_t(style));
}

void LowLevelXLSXWorksheet::SetSheetStyleId(uint32_t style)
{
    // A whole-sheet format is written as every column's style, as the
    // format has no sheet-wide style of its own.
    m_pXLSXWorksheet->SetColStyleIndex(0, int32_t(style), XLSXLimits::kMaxColumns);
}

void LowLevelXLSXWorksheet::SetRowStyleId(int32_t row, uint32_t style)
{
    m_pXLSXWorksheet->SetRowStyleIndex(row, int32_t(style));
}

void LowLevelXLSXWorksheet::UnfreezePane()
{
    m_pXLSXWorksheet->UnfreezePane();
}

void LowLevelXLSXWorksheet::FreezePane(int32_t col, int32_t row, int32_t topLeftCol, int32_t topLeftRow)
{
    m_pXLSXWorksheet->FreezePane(col, row, topLeftCol, topLeftRow);
}

void LowLevelXLSXWorksheet::MergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows)
{
    // The counts are added to the first corner to give the opposite one: col 1, row 2 with cols 3,
    // rows 4 passes the corners (1, 2) and (4, 6).
    m_pXLSXWorksheet->MergeCells(col, row, col + cols, row + rows, true);
}

void LowLevelXLSXWorksheet::SetProtection(bool isProtected, uint32_t flags)
{
    m_pXLSXWorksheet->SetProtection(isProtected, flags);
}

void LowLevelXLSXWorksheet::UnMergeCell(int32_t col, int32_t row)
{
    // Only a merge starting at the cell goes: a value set anywhere else
    // leaves the part's merges as they are.
    m_pXLSXWorksheet->UnmergeCell(col, row);
}

FormulaInfo* LowLevelXLSXWorksheet::GetCellFormulaInfo(int32_t col, int32_t row)
{
    XLSXCell* record = m_pXLSXWorksheet->GetXLSXCell(col, row);
    // Null covers both a cell without a record and a record without a formula.
    return record ? record->GetFormulaInfo() : nullptr;
}

void LowLevelXLSXWorksheet::SetCellFormulaInfo(int32_t col, int32_t row, FormulaInfo* info)
{
    if (!info)
        return;
    // The model's own formula, in the file's grammar, when the cell holds
    // one: the text handed in is the one a user would see.
    Cell* cell = m_pWorksheet ? m_pWorksheet->GetCell(col, row) : nullptr;
    if (cell && cell->IsFormula()) {
        // This also stores the computed result and binds the cell to the record again, which the
        // direct call below does not do.
        WriteCellValue(col, row, cell, true);
        return;
    }
    m_pXLSXWorksheet->SetCellFormulaInfo(col, row, *info);
}

void LowLevelXLSXWorksheet::DeleteSharedFormula(int32_t, int32_t)
{
    // The master's own edit follows: its record hands the formula over to
    // the cells still sharing it.
}

uint32_t LowLevelXLSXWorksheet::GetRGBAColorFromSpreadsheetColor(Object* color)
{
    auto* record = DynamicCast<SpreadsheetColor>(color);
    XLSXDocument* package = Modifier()->GetXLSXDocument();
    // The package is required even for a plain RGB colour, since this test precedes the choice of
    // type. A missing colour, a missing package and an unlisted type all give the same fallback
    // value.
    if (!record || !package)
        return 0xFFFFFF00u;
    switch (record->GetColorType()) {
    case 1:
        return record->GetRGBColor();
    case 2:
        // Theme and indexed colours hold only a position, so they are resolved against this
        // package and can differ between workbooks. The tint adjusts the theme colour and plays no
        // part in the other two cases.
        return XLSXReaderWriter::GetThemeRGBAColor(*package, record->GetTheme(), record->GetTint());
    case 3:
        return package->GetIndexedColor(record->GetIndex());
    default:
        return 0xFFFFFF00u;
    }
}

} // namespace kelmo
