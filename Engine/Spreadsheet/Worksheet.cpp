/*
 * Keeps a sheet's cells in rows found by row number and answers what stands, shows or is formatted
 * at a position. Property edits change the model held here first and then pass the change to the
 * back-end sheet when one is attached. Row and column counts are lazy: kNoIndex in m_uiRows and a
 * set m_bColumnsStale ask for a recount on the next read. Cache clearing goes through the workbook
 * when there is one, otherwise through the sheet's own generation number. Format indexes use
 * 0xFFFFFFFF for "none", and an index into the new-format list wins over one into the file's list.
 */
#include "Engine/Spreadsheet/ConditionalFormats/CFRuleManager.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/LowLevelCell.h"
#include "Engine/Spreadsheet/LowLevelWorksheet.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <algorithm>

namespace kelmo {

Ref<Worksheet> Worksheet::worksheetWithName(
    Workbook* workbook, const String* name, uint32_t cellCapacity, uint32_t rowCount)
{
    // The constructor is private, so sheets are made here; adoptRef takes over the new object's
    // first reference instead of adding one.
    return adoptRef(new Worksheet(workbook, name, cellCapacity, rowCount));
}

Worksheet::Worksheet(Workbook* workbook, const String* name, uint32_t cellCapacity, uint32_t rowCount)
    : m_psName(name ? name->Copy() : String::Create()),
      m_pWorkbook(workbook)
{
    rowCount = std::min<uint32_t>(rowCount, SpreadsheetLimits::kMaxSheetRows);
    // With a cellCapacity of 0 no row is made and rowCount has no effect; rows then appear one at
    // a time through GetOrCreateRow.
    if (cellCapacity > 0)
        InitializeColumnCapacities(cellCapacity, rowCount);
    // The manager gets a pointer back to this sheet, not a share in its ownership, which is why
    // the destructor has to reset it.
    m_pCFRuleManager = CFRuleManager::Create(this);
    // A sheet made where another was answers no running sums kept for it.
    SheetSizesEpoch::NoteChange();
}

Worksheet::~Worksheet()
{
    // Column infos and default sizes go with the sheet, so sums worked out from them must not be
    // used again.
    SheetSizesEpoch::NoteChange();
    // Per-cell results may outlive the sheet and keep the manager.
    if (m_pCFRuleManager)
        m_pCFRuleManager->SetWorksheet(nullptr);
    for (WorksheetRow* row : m_pRows__)
        row->Empty();
}

void Worksheet::InitializeColumnCapacities(uint32_t cellCapacity, uint32_t rowCount)
{
    // Clamped here as well as in the constructor, because this method is public and can be called
    // directly with larger numbers.
    rowCount = std::min<uint32_t>(rowCount, SpreadsheetLimits::kMaxSheetRows);
    cellCapacity = std::min<uint32_t>(cellCapacity, SpreadsheetLimits::kMaxSheetCols);
    if (m_pRows__.size() < rowCount)
        m_pRows__.Resize(rowCount);
    for (uint32_t r = 0; r < rowCount; ++r) {
        // Rows that already exist are kept with their cells; only the gaps are filled, so a second
        // call does not empty the sheet.
        if (!m_pRows__.Get(r))
            m_pRows__.Set(r, WorksheetRow::Create(this, cellCapacity));
    }
}

void Worksheet::SetLowLevelWorksheet(LowLevelWorksheet* lowLevel)
{
    m_pLowLevelWorksheet = lowLevel;
}

void Worksheet::DetachLowLevelWorksheet()
{
    // Cells let go of their back-end cells first, since dropping the sheet's reference below may
    // be what ends the back-end.
    for (WorksheetRow* row : m_pRows__) {
        if (!row)
            continue;
        for (const auto& slot : row->GetOccupiedCells())
            slot.second->DetachLowLevelCell();
    }
    m_pLowLevelWorksheet = nullptr;
}

// ---- Rows, column infos and cells

WorksheetRow* Worksheet::GetRow_(int32_t row) const
{
    // Checked before the cast: -1 as a size_t would turn into a huge index.
    if (row < 0)
        return nullptr;
    return m_pRows__.Get(size_t(row));
}

RefPtr<WorksheetRow> Worksheet::GetOrCreateRow(int32_t row)
{
    // Column 0 stands in for the column, so only the row number is tested against the grid.
    if (!IsInsideGrid(0, row))
        return nullptr;
    if (WorksheetRow* existing = m_pRows__.Get(size_t(row)))
        return existing;
    RefPtr<WorksheetRow> created = WorksheetRow::Create(this);
    m_pRows__.Set(size_t(row), created);
    return created;
}

WorksheetColInfo* Worksheet::GetColInfo_(int32_t col) const
{
    if (col < 0 || size_t(col) >= m_pColInfo.size())
        return nullptr;
    return m_pColInfo[size_t(col)].get();
}

// The list is indexed by column number and grows to reach col, so asking for column 9 on an empty
// list leaves ten slots, nine of them null. Readers of m_pColInfo must therefore expect null
// entries.
RefPtr<WorksheetColInfo> Worksheet::GetOrCreateColInfo(int32_t col)
{
    if (!IsInsideGrid(col, 0))
        return nullptr;
    if (size_t(col) >= m_pColInfo.size())
        m_pColInfo.resize(size_t(col) + 1);
    RefPtr<WorksheetColInfo>& slot = m_pColInfo[size_t(col)];
    if (!slot) {
        slot = WorksheetColInfo::Create();
        // Noted only when a record is really made; asking for an existing one changes no size.
        SheetSizesEpoch::NoteChange();
    }
    return slot;
}

Cell* Worksheet::GetCell(int32_t col, int32_t row) const
{
    WorksheetRow* rowObject = GetRow_(row);
    return rowObject ? rowObject->GetCell(col) : nullptr;
}

// Only ever raises the count: with 3 columns, col 5 gives 6 and col 1 leaves 3. While the count is
// stale nothing is done, because RecalculateColumns will work it out from the rows anyway.
void Worksheet::RaiseColumns(int32_t col)
{
    if (!m_bColumnsStale)
        m_uiColumns = std::max(m_uiColumns, col + 1);
}

RefPtr<Cell> Worksheet::GetOrCreateCell(int32_t col, int32_t row, bool* created)
{
    if (created)
        *created = false;
    if (!IsInsideGrid(col, row))
        return nullptr;
    RefPtr<WorksheetRow> rowObject = GetOrCreateRow(row);
    return DoGetOrCreateCell(rowObject.get(), col, row, created);
}

// The caller must pass the row object that belongs to row: the cell is stored by column in
// rowObject, while its context records the row number given, and nothing here compares the two.
RefPtr<Cell> Worksheet::DoGetOrCreateCell(WorksheetRow* rowObject, int32_t col, int32_t row, bool* created)
{
    if (created)
        *created = false;
    if (!rowObject || !IsInsideGrid(col, row))
        return nullptr;
    if (Cell* cell = rowObject->GetCell(col))
        return cell;
    Ref<Cell> cell = Cell::Create(this);
    // A cell learns its sheet and position from its context, so every placing gives it one before
    // the row takes it; SetCell does the same for a cell that comes from elsewhere.
    cell->SetContext(CellContext::Create(this, col, row));
    rowObject->SetCell(cell.get(), col);
    RaiseColumns(col);
    if (created)
        *created = true;
    return cell;
}

void Worksheet::SetCell(int32_t col, int32_t row, Cell* cell)
{
    if (!IsInsideGrid(col, row))
        return;
    RefPtr<WorksheetRow> rowObject = GetOrCreateRow(row);
    if (cell)
        cell->SetContext(CellContext::Create(this, col, row));
    rowObject->SetCell(cell, col);
    // The last used row may have moved either way, as a null cell empties the slot, so the row
    // count is thrown away. The column count is only raised and may stay too high until it is
    // recounted.
    m_uiRows = SpreadsheetLimits::kNoIndex;
    RaiseColumns(col);
}

// ---- Presentation

RefPtr<Cell> Worksheet::GetShownCell(int32_t col, int32_t row)
{
    Cell* cell = GetCell(col, row);
    // Without a workbook that shows stored results, the cell itself is the answer and the map of
    // kept cells is not touched.
    if (!cell || !m_pWorkbook || !m_pWorkbook->GetShowStoredResults())
        return cell;
    // One key for each position: with C columns in the grid, column 2 of row 3 gives 3 * C + 2,
    // which no other position shares because col is below C. The row is widened first so that the
    // product cannot overflow 32 bits.
    const int64_t place = int64_t(row) * SpreadsheetLimits::kMaxSheetCols + col;
    if (m_shownCellsScopes > 0) {
        auto kept = m_shownCells.find(place);
        if (kept != m_shownCells.end())
            return kept->second;
    }
    // The back-end's record decides: a formula this engine does not parse
    // still shows the result its file stores.
    LowLevelCell* record = cell->GetLowLevelCell();
    RefPtr<Cell> stored = record ? record->CreateStoredResultCell() : nullptr;
    RefPtr<Cell> shown = stored ? stored : RefPtr<Cell>(cell);
    // The fallback to the cell itself is kept too, so a position without a stored result is not
    // looked up in the back-end again within the scope.
    if (m_shownCellsScopes > 0)
        m_shownCells.emplace(place, shown);
    return shown;
}

Worksheet::ShownCellsScope::ShownCellsScope(Worksheet& sheet) : m_sheet(sheet)
{
    ++m_sheet.m_shownCellsScopes;
}

Worksheet::ShownCellsScope::~ShownCellsScope()
{
    // Scopes may nest. With two alive the count goes 2, 1, 0, and only the last one to end clears
    // the map, so an inner scope does not take away cells the outer one relies on.
    if (--m_sheet.m_shownCellsScopes == 0)
        m_sheet.m_shownCells.clear();
}

Ref<String> Worksheet::GetCellValue(int32_t col, int32_t row)
{
    InternalCallsScope<Worksheet> scope(*this);
    // Held in a RefPtr because a stored result may be a free cell that nothing else keeps alive
    // while its text is read.
    RefPtr<Cell> cell = GetShownCell(col, row);
    RefPtr<String> text = cell ? cell->GetValueString() : nullptr;
    return text ? text.releaseNonNull() : String::Create();
}

Worksheet::RowReading::RowReading(const Worksheet& sheet, int32_t row)
{
    WorksheetRow* rowObject = sheet.GetRow_(row);
    if (!rowObject)
        return;
    // Asked before the cells are walked, so it records the state this reading found; a row whose
    // cells were already made is not let go afterwards.
    if (rowObject->HasSource() && !rowObject->CellsMade())
        m_pMade = rowObject;
    for (const auto& slot : rowObject->GetOccupiedCells()) {
        // Only cells without a value at the start are remembered, so values read earlier survive.
        // The pointers are borrowed, and the row must keep these cells until the reading ends.
        if (slot.second && !slot.second->GetValueSet())
            m_unread.push_back(slot.second.get());
    }
}

Worksheet::RowReading::RowReading(const Worksheet& sheet, int32_t row, UnmadeOnly)
{
    WorksheetRow* rowObject = sheet.GetRow_(row);
    if (rowObject && rowObject->HasSource() && !rowObject->CellsMade())
        m_pMade = rowObject;
}

Worksheet::RowReading::~RowReading()
{
    // Must come before the row lets its made cells go: m_unread may point at those same cells,
    // which could be gone afterwards.
    for (Cell* cell : m_unread)
        cell->ReleaseStoredValue_();
    if (m_pMade)
        m_pMade->LetMadeCellsGo();
}

// Reads the cell itself, not the shown one, so editing starts from the real content even while
// stored results are displayed. The flag has no effect.
Ref<String> Worksheet::GetEditStringEx(int32_t col, int32_t row, bool)
{
    Cell* cell = GetCell(col, row);
    return cell ? cell->GetEditString() : String::Create();
}

// ---- Default formats

CellFormat* Worksheet::GetDefaultCellFormat() const
{
    if (CellFormat* own = GetSheetDefaultFormat_())
        return own;
    return m_pWorkbook ? m_pWorkbook->GetDefaultFormat() : nullptr;
}

CellFormat* Worksheet::GetSheetDefaultFormat_() const
{
    if (!m_pWorkbook)
        return nullptr;
    // The new-list index is tried first because it stands for a change not yet given a file index;
    // UpdateNewCellFormatIndices later turns it into one. Rows and columns below follow the same
    // order.
    if (m_sheetDefaultNewFormatIndex != 0xFFFFFFFF)
        return m_pWorkbook->GetNewCellFormat(m_sheetDefaultNewFormatIndex);
    if (m_sheetDefaultFormatIndex != 0xFFFFFFFF)
        return m_pWorkbook->GetCellFormat(m_sheetDefaultFormatIndex);
    return nullptr;
}

// Null means the row has no format of its own, which lets callers choose the next fallback; the
// form without the underscore goes straight to the sheet's default.
CellFormat* Worksheet::GetRowDefaultFormat_(int32_t row) const
{
    WorksheetRow* rowObject = GetRow_(row);
    if (!rowObject || !m_pWorkbook)
        return nullptr;
    if (rowObject->GetNewFormatIndex() != 0xFFFFFFFF)
        return m_pWorkbook->GetNewCellFormat(rowObject->GetNewFormatIndex());
    if (rowObject->GetDefaultFormatIndex() != 0xFFFFFFFF)
        return m_pWorkbook->GetCellFormat(rowObject->GetDefaultFormatIndex());
    return nullptr;
}

CellFormat* Worksheet::GetColDefaultFormat_(int32_t col) const
{
    WorksheetColInfo* info = GetColInfo_(col);
    if (!info || !m_pWorkbook)
        return nullptr;
    if (info->GetNewFormatIndex() != 0xFFFFFFFF)
        return m_pWorkbook->GetNewCellFormat(info->GetNewFormatIndex());
    if (info->GetDefaultFormatIndex() != 0xFFFFFFFF)
        return m_pWorkbook->GetCellFormat(info->GetDefaultFormatIndex());
    return nullptr;
}

CellFormat* Worksheet::GetRowDefaultFormat(int32_t row) const
{
    CellFormat* format = GetRowDefaultFormat_(row);
    return format ? format : GetDefaultCellFormat();
}

CellFormat* Worksheet::GetColDefaultFormat(int32_t col) const
{
    CellFormat* format = GetColDefaultFormat_(col);
    return format ? format : GetDefaultCellFormat();
}

// A row's format wins over a column's, and the sheet's default comes last: where formatted row 4
// crosses formatted column 2, row 4 decides. The underscore forms are needed here, since
// GetRowDefaultFormat would answer with the sheet's default and the column would not be asked.
CellFormat* Worksheet::GetDefaultFormat(int32_t col, int32_t row) const
{
    if (CellFormat* format = GetRowDefaultFormat_(row))
        return format;
    if (CellFormat* format = GetColDefaultFormat_(col))
        return format;
    return GetDefaultCellFormat();
}

CellFormat* Worksheet::DoGetCellFormat_(int32_t col, int32_t row) const
{
    Cell* cell = GetCell(col, row);
    return cell ? cell->GetFormat() : GetDefaultFormat(col, row);
}

CellFormat* Worksheet::GetCellFormat(int32_t col, int32_t row)
{
    InternalCallsScope<Worksheet> scope(*this);
    return DoGetCellFormat_(col, row);
}

void Worksheet::LimitDefaultColumnFormats(uint32_t count)
{
    // Whole column records go, not just their formats: a count of 3 with five records keeps
    // columns 0 to 2, and the sizes of the others are lost with them.
    if (m_pColInfo.size() > count) {
        m_pColInfo.resize(count);
        SheetSizesEpoch::NoteChange();
    }
}

// ---- Counts and caches

int32_t Worksheet::GetRowCount()
{
    if (m_uiRows != SpreadsheetLimits::kNoIndex)
        return m_uiRows;
    // Answers the last used row plus one, not the number of used rows: cells in rows 0 and 4 alone
    // give 5. Set to 0 first so that a sheet without cells keeps 0 as a valid count instead of
    // searching again.
    m_uiRows = 0;
    for (size_t r = m_pRows__.size(); r-- > 0;) {
        if (m_pRows__.Get(r) && m_pRows__.Get(r)->GetActualCellCount() > 0) {
            m_uiRows = int32_t(r + 1);
            break;
        }
    }
    return m_uiRows;
}

int32_t Worksheet::GetColCount()
{
    if (m_bColumnsStale)
        RecalculateColumns();
    return m_uiColumns;
}

// Reaches past the cells to columns that only have a record, such as a width or a format.
int32_t Worksheet::GetColExtent()
{
    return std::max(GetColCount(), int32_t(m_pColInfo.size()));
}

void Worksheet::RecalculateColumns()
{
    uint32_t columns = 0;
    // Rows after the last one with cells are left out, and GetRowCount may itself run a recount
    // here.
    int32_t rows = GetRowCount();
    for (int32_t r = 0; r < rows; ++r) {
        if (WorksheetRow* row = m_pRows__.Get(size_t(r)))
            columns = std::max(columns, row->GetCellCount());
    }
    m_uiColumns = int32_t(columns);
    m_bColumnsStale = false;
}

// Walks from the last row up. Every row loses its trailing empty slots, but rows are removed only
// while nothing worth keeping has been met, because a row's place in the store is its number. If
// only row 0 has cells and rows 1 to 3 are missing or plain, those three are popped and row 0
// stays.
void Worksheet::Shrink()
{
    m_uiColumns = 0;
    m_bColumnsStale = false;
    bool trimming = true;
    for (size_t r = m_pRows__.size(); r-- > 0;) {
        WorksheetRow* row = m_pRows__.Get(r);
        if (!row) {
            if (trimming)
                m_pRows__.PopBack();
            continue;
        }
        row->TrimTrailingEmptySlots();
        m_uiColumns = std::max(m_uiColumns, int32_t(row->GetCellCount()));
        // An empty row with formatting or a height of its own still matters to the sheet, so it
        // ends the trimming just as a row with cells does.
        if (trimming && row->GetCellCount() == 0 && !row->HasFormatting() && row->GetHeight() == 0) {
            m_pRows__.PopBack();
            continue;
        }
        // From here on gaps stay, but the walk continues so that the rows above are trimmed and
        // counted into m_uiColumns.
        trimming = false;
    }
}

bool Worksheet::EnableCaching(bool enabled)
{
    bool previous = m_bCacheEnabled;
    if (previous == enabled)
        return previous;
    // ClearCache does nothing while caching is off, so the flag falls after the clear here and
    // rises before it in the other branch. Swapping either pair would leave old values in place.
    // The previous state is returned so a caller can restore it.
    if (!enabled) {
        ClearCache();
        m_bCacheEnabled = false;
    } else {
        m_bCacheEnabled = true;
        ClearCache();
    }
    return previous;
}

void Worksheet::ClearCache()
{
    if (!m_bCacheEnabled)
        return;
    if (m_pWorkbook) {
        m_pWorkbook->ClearCacheOf_(*this);
        return;
    }
    // The counter skips 0: after 0xFFFFFFFF it wraps and restarts at 1. Numbers used long ago then
    // come round again and an old cached value could pass for current, so every cell is cleared
    // directly at that moment.
    if (++m_uiOwnCacheGeneration == 0) {
        m_uiOwnCacheGeneration = 1;
        ClearAllCellCachesNow();
    }
    DoClearCache();
}

void Worksheet::DoClearCache()
{
    // The counts are recounted on their next read; the cells' caches go by
    // the generation the workbook raised.
    m_uiRows = SpreadsheetLimits::kNoIndex;
    m_bColumnsStale = true;
    if (m_pDisplayFormatFactory)
        m_pDisplayFormatFactory->ClearCache();
    // Any value may have changed: conditional results recompute when next
    // read, and rules recompute their range data when next used.
    if (m_pCFRuleManager)
        m_pCFRuleManager->ValuesChanged();
}

// Lighter than DoClearCache: the row and column counts stay valid, because only values have
// changed and no cell has come or gone.
void Worksheet::ConditionalValuesChanged()
{
    if (!m_pCFRuleManager)
        return;
    if (m_pDisplayFormatFactory)
        m_pDisplayFormatFactory->ClearCache();
    m_pCFRuleManager->ValuesChanged();
}

uint32_t Worksheet::GetCacheGeneration() const
{
    return m_pWorkbook ? m_pWorkbook->GetCacheGeneration() : m_uiOwnCacheGeneration;
}

void Worksheet::ClearAllCellCachesNow()
{
    for (WorksheetRow* row : m_pRows__) {
        if (!row)
            continue;
        for (const auto& slot : row->GetOccupiedCells())
            slot.second->ClearCache_();
    }
}

// ---- Sheet properties

void Worksheet::SetName(const String* name)
{
    InternalCallsScope<Worksheet> scope(*this);
    // An empty name is ignored without an error. DoSetName does not repeat the check, so callers
    // that go straight to it must.
    if (MobileHelper::IsEmptySafe(name))
        return;
    DoSetName(name);
}

void Worksheet::DoSetName(const String* name)
{
    HighLevelSetName(name);
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetName(name);
    SetDirty();
}

void Worksheet::HighLevelSetName(const String* name)
{
    // A copy is kept, so later changes to the caller's string do not rename the sheet.
    m_psName = name ? name->Copy() : String::Create();
}

void Worksheet::SetColor(uint32_t color)
{
    InternalCallsScope<Worksheet> scope(*this);
    m_tabColor = color;
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetColor(color);
    SetDirty();
}

void Worksheet::SetShowGridlines(bool show)
{
    InternalCallsScope<Worksheet> scope(*this);
    m_bShowGridlines = show;
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetShowGridlines(show);
    SetDirty();
}

void Worksheet::SetShowRowColHeaders(bool show)
{
    InternalCallsScope<Worksheet> scope(*this);
    m_bShowRowColHeaders = show;
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetShowRowColHeaders(show);
    SetDirty();
}

// Selecting a sheet leaves the workbook's dirty mark alone, unlike the property setters above.
void Worksheet::SetSelected(bool selected)
{
    InternalCallsScope<Worksheet> scope(*this);
    HighLevelSetSelected(selected);
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetSelected(selected);
}

bool Worksheet::IsActive() const
{
    return m_pWorkbook && m_pWorkbook->FindWorksheetIndex(this) == int32_t(m_pWorkbook->GetActiveWorksheetIndex());
}

void Worksheet::SetFrozenState(int32_t rows, int32_t cols, int32_t rowStart, int32_t colStart)
{
    InternalCallsScope<Worksheet> scope(*this);
    // Setting the same state again returns early, so the workbook is not marked dirty and the
    // back-end is not called.
    if (rows == m_uiFrozenRows && cols == m_uiFrozenCols && rowStart == m_uiFrozenRowStart
        && colStart == m_uiFrozenColStart)
        return;
    DoSetFrozenState(rows, cols, rowStart, colStart, false);
}

void Worksheet::DoSetFrozenState(int32_t rows, int32_t cols, int32_t rowStart, int32_t colStart, bool skipBackEnd)
{
    m_uiFrozenRows = rows, m_uiFrozenCols = cols, m_uiFrozenRowStart = rowStart, m_uiFrozenColStart = colStart;
    if (!skipBackEnd && m_pLowLevelWorksheet) {
        // The back-end takes columns before rows, the reverse of this method: 2 rows and 1 column
        // from the start become FreezePane(1, 2, 0, 0). With both counts 0 the pane is unfrozen,
        // whatever the start positions say.
        if (rows != 0 || cols != 0)
            m_pLowLevelWorksheet->FreezePane(cols, rows, colStart, rowStart);
        else
            m_pLowLevelWorksheet->UnfreezePane();
    }
    SetDirty();
}

bool Worksheet::Use1904DateSystem() const
{
    return m_pWorkbook && m_pWorkbook->Use1904DateSystem();
}

void Worksheet::SetDirty()
{
    if (m_pWorkbook)
        m_pWorkbook->MarkDirty_();
}

bool Worksheet::InternalCallsAllowed() const
{
    // A sheet without a workbook has no flag to consult, so internal calls count as allowed.
    return !m_pWorkbook || m_pWorkbook->InternalCallsAllowed();
}

bool Worksheet::SetInternalCallsAllowed(bool allowed)
{
    return !m_pWorkbook || m_pWorkbook->SetInternalCallsAllowed(allowed);
}

void Worksheet::InvalidateReferenceToWorksheet(Worksheet* worksheet)
{
    for (WorksheetRow* row : m_pRows__) {
        if (!row)
            continue;
        for (const auto& slot : row->GetOccupiedCells())
            slot.second->InvalidateReferenceToWorksheet(worksheet);
    }
    // Conditional format rules are held apart from the cells, so the walk above does not reach
    // them.
    if (m_pCFRuleManager)
        m_pCFRuleManager->InvalidateReferenceToWorksheet(worksheet);
}

// ---- Back-end format steps

void Worksheet::LowLevelSetCellFormatIndex(int32_t col, int32_t row, uint32_t index)
{
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetCellStyleId(col, row, index);
}

void Worksheet::LowLevelSetRowFormatIndex(int32_t row, uint32_t index)
{
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetRowStyleId(row, index);
}

void Worksheet::LowLevelSetColFormatIndex(int32_t col, uint32_t index)
{
    if (m_pLowLevelWorksheet)
        m_pLowLevelWorksheet->SetColStyleId(col, index);
}

void Worksheet::GetUsedNewCellFormatIndices(std::vector<uint32_t>& indices) const
{
    // Adds to what the list already holds, each index once, so one list can be passed from sheet
    // to sheet. Each look-up runs through the list, which costs little while few formats are in
    // use.
    auto add = [&](uint32_t index) {
        if (index != 0xFFFFFFFF && std::find(indices.begin(), indices.end(), index) == indices.end())
            indices.push_back(index);
    };
    add(m_sheetDefaultNewFormatIndex);
    for (const RefPtr<WorksheetColInfo>& info : m_pColInfo) {
        if (info)
            add(info->GetNewFormatIndex());
    }
    for (WorksheetRow* row : m_pRows__) {
        if (!row)
            continue;
        add(row->GetNewFormatIndex());
        for (const auto& slot : row->GetOccupiedCells())
            add(slot.second->GetNewFormatIndex());
    }
}

void Worksheet::UpdateNewCellFormatIndices(const std::vector<uint32_t>& fileIndexOfNew)
{
    // Position in the table is the new-list index, the entry is the file index: with {7, 9}, index
    // 1 becomes 9, and index 2, past the end, becomes "none".
    auto mapped
        = [&](uint32_t index) { return index < fileIndexOfNew.size() ? fileIndexOfNew[index] : uint32_t(0xFFFFFFFF); };
    if (m_sheetDefaultNewFormatIndex != 0xFFFFFFFF) {
        m_sheetDefaultFormatIndex = mapped(m_sheetDefaultNewFormatIndex);
        // Cleared once mapped: while it is set, the look-up would go on using the new list, and a
        // second call would map it again.
        m_sheetDefaultNewFormatIndex = 0xFFFFFFFF;
        if (m_pLowLevelWorksheet && m_sheetDefaultFormatIndex != 0xFFFFFFFF)
            m_pLowLevelWorksheet->SetSheetStyleId(m_sheetDefaultFormatIndex);
    }
    for (size_t c = 0; c < m_pColInfo.size(); ++c) {
        WorksheetColInfo* info = m_pColInfo[c].get();
        if (!info || info->GetNewFormatIndex() == 0xFFFFFFFF)
            continue;
        info->SetDefaultFormatIndex(mapped(info->GetNewFormatIndex()));
        info->SetNewFormatIndex(0xFFFFFFFF);
        LowLevelSetColFormatIndex(int32_t(c), info->GetDefaultFormatIndex());
    }
    for (auto it = m_pRows__.begin(); it != m_pRows__.end(); ++it) {
        // The iterator's index is the sheet's row number, which the back-end calls below need
        // along with the column in slot.first.
        const size_t r = it.Index();
        WorksheetRow* row = *it;
        if (!row)
            continue;
        if (row->GetNewFormatIndex() != 0xFFFFFFFF) {
            row->SetDefaultFormatIndex(mapped(row->GetNewFormatIndex()));
            row->SetNewFormatIndex(0xFFFFFFFF);
            LowLevelSetRowFormatIndex(int32_t(r), row->GetDefaultFormatIndex());
        }
        for (const auto& slot : row->GetOccupiedCells()) {
            Cell* cell = slot.second.get();
            if (cell->GetNewFormatIndex() == 0xFFFFFFFF)
                continue;
            cell->SetFormatIndex(mapped(cell->GetNewFormatIndex()));
            LowLevelSetCellFormatIndex(int32_t(slot.first), int32_t(r), cell->GetFormatIndex());
        }
    }
}

} // namespace kelmo
