/*
 * Sets up a workbook whose sheets write to an in-memory back-end and provides the views a test
 * compares. StoredWorkbook installs the modifier before it creates sheets, because the modifier
 * supplies a sheet's storing back-end. The stores append to one log owned by that modifier, so
 * calls on different sheets keep their relative order, but an entry does not name its sheet. A
 * test usually fills cells, makes one edit, then checks the log and compares a sheet's store with
 * Model(), which has the same map type. ShiftRecordingContent stands apart from the stores and
 * counts the reference shifts applied to a formula node.
 */
#pragma once

// The back-end the structure tests run against: every structural call is
// logged, and the cells it is sent are kept in a store that follows its own
// row and column insertions and deletions, as a file back-end's would, so a
// test can compare what would be saved with the model.

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"

#include <map>
#include <string>
#include <utility>

namespace kelmo::sheettest {

class StoringLowLevelWorksheet final : public LowLevelWorksheet {
public:
    static Ref<StoringLowLevelWorksheet> Create(SpreadsheetModifier* modifier, Worksheet* sheet, BackEndLog* log)
    {
        return adoptRef(new StoringLowLevelWorksheet(modifier, sheet, log));
    }
    // Column comes before row, so column 1, row 6 gives "1,6". The log also uses this form for
    // sizes, as columns then rows.
    static std::string At(int32_t col, int32_t row) { return std::to_string(col) + "," + std::to_string(row); }

    void InsertRows(int32_t row, int32_t count) override
    {
        m_log->Add("InsertRows " + std::to_string(row) + " " + std::to_string(count));
        // The row at the insertion point moves too: with row 2 and count 3, row 2 becomes 5 and
        // row 1 stays.
        Shift([&](int32_t c, int32_t r) { return std::make_pair(c, r >= row ? r + count : r); });
    }
    void DeleteRows(int32_t row, int32_t count) override
    {
        m_log->Add("DeleteRows " + std::to_string(row) + " " + std::to_string(count));
        Shift([&](int32_t c, int32_t r) {
            // Deleting 3 rows at row 2 drops rows 2 to 4 and moves row 5 to 2. The end of the
            // range is computed in 64 bits, since row + count could overflow 32 bits for a count
            // that reaches past the last row.
            if (r >= row && int64_t(r) < int64_t(row) + count)
                return std::make_pair(-1, -1);
            return std::make_pair(c, r >= row ? r - count : r);
        });
    }
    void InsertCols(int32_t col, int32_t count) override
    {
        m_log->Add("InsertCols " + std::to_string(col) + " " + std::to_string(count));
        Shift([&](int32_t c, int32_t r) { return std::make_pair(c >= col ? c + count : c, r); });
    }
    void DeleteCols(int32_t col, int32_t count) override
    {
        m_log->Add("DeleteCols " + std::to_string(col) + " " + std::to_string(count));
        Shift([&](int32_t c, int32_t r) {
            if (c >= col && int64_t(c) < int64_t(col) + count)
                return std::make_pair(-1, -1);
            return std::make_pair(c >= col ? c - count : c, r);
        });
    }
    void SetCellValue(int32_t col, int32_t row, Cell* cell) override
    {
        m_log->Add("SetCellValue " + At(col, row) + (cell ? " " + U8(cell->GetEditString().get()) : " none"));
        // A null cell means the position is now empty, so its entry is erased rather than kept as
        // empty text; a comparison with Model() would see the difference.
        if (cell)
            m_cells[{ col, row }] = U8(cell->GetEditString().get());
        else
            m_cells.erase({ col, row });
    }
    void EmptiedCells(int32_t col1, int32_t row1, int32_t col2, int32_t row2) override
    {
        // Logged without touching m_cells; within this class the store changes through
        // SetCellValue and the four row and column calls.
        m_log->Add("EmptiedCells " + At(col1, row1) + " " + At(col2, row2));
    }
    void MovedCells(int32_t srcCol, int32_t srcRow, int32_t dstCol, int32_t dstRow, int32_t cols, int32_t rows) override
    {
        m_log->Add("MovedCells " + At(srcCol, srcRow) + " " + At(dstCol, dstRow) + " " + At(cols, rows));
    }
    void MergeCells(int32_t col, int32_t row, int32_t cols, int32_t rows) override
    {
        m_log->Add("MergeCells " + At(col, row) + " " + At(cols, rows));
    }
    void UnMergeCell(int32_t col, int32_t row) override { m_log->Add("UnMergeCell " + At(col, row)); }
    FormulaInfo* GetCellFormulaInfo(int32_t col, int32_t row) override
    {
        auto it = m_formulas.find({ col, row });
        // A lookup is not logged, so reading formula info leaves the expected call list unchanged.
        // The map keeps ownership of what is returned.
        return it == m_formulas.end() ? nullptr : it->second.get();
    }
    void SetCellFormulaInfo(int32_t col, int32_t row, FormulaInfo* info) override
    {
        m_log->Add("SetCellFormulaInfo " + At(col, row));
        m_formulas[{ col, row }] = info;
    }
    void DeleteSharedFormula(int32_t col, int32_t row) override { m_log->Add("DeleteSharedFormula " + At(col, row)); }

    // (col, row) -> edit text, as the back-end would save it.
    std::map<std::pair<int32_t, int32_t>, std::string> m_cells;
    std::map<std::pair<int32_t, int32_t>, RefPtr<FormulaInfo>> m_formulas;

private:
    StoringLowLevelWorksheet(SpreadsheetModifier* modifier, Worksheet* sheet, BackEndLog* log)
        : LowLevelWorksheet(modifier, sheet),
          m_log(log)
    {
    }
    // Rekeys the store through map, which takes (col, row) and returns the new pair. A negative
    // column drops the cell, and that is the one part tested, so row deletions return -1 there as
    // well. The result goes into a second map because moving in place could overwrite a neighbour
    // not yet moved: row 2 going to 3 would replace the old row 3.
    template <typename Map> void Shift(Map map)
    {
        std::map<std::pair<int32_t, int32_t>, std::string> moved;
        for (auto& [at, text] : m_cells) {
            auto to = map(at.first, at.second);
            if (to.first >= 0)
                moved[to] = text;
        }
        m_cells.swap(moved);
    }
    BackEndLog* m_log;
};

class StoringModifier final : public SpreadsheetModifier {
public:
    static Ref<StoringModifier> Create(Workbook* workbook) { return adoptRef(new StoringModifier(workbook)); }
    RefPtr<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet* sheet) override
    {
        return StoringLowLevelWorksheet::Create(this, sheet, &log);
    }
    // The worksheets hold a plain pointer to this member, so the modifier has to outlive any call
    // they log.
    BackEndLog log;

private:
    explicit StoringModifier(Workbook* workbook) : SpreadsheetModifier(workbook) { }
};

// A workbook whose sheets have the storing back-end.
struct StoredWorkbook {
    Ref<Workbook> workbook = Workbook::Create();
    StoringModifier* modifier;
    explicit StoredWorkbook(std::initializer_list<const char16_t*> names)
    {
        Ref<StoringModifier> created = StoringModifier::Create(workbook.get());
        // The plain pointer is taken before the move below hands ownership to the workbook; it
        // stays usable as long as the workbook keeps this modifier.
        modifier = created.get();
        workbook->m_pOfficeDocumentModifier = std::move(created);
        for (const char16_t* name : names)
            workbook->CreateEmptyWorksheet(S(name).get());
        Reset();
    }
    Worksheet* Sheet(uint32_t index) const { return workbook->FindWorksheetByIndex(index); }
    StoringLowLevelWorksheet* Store(uint32_t index) const
    {
        // The cast is unchecked and relies on the sheet having been created through
        // StoringModifier. The index must name an existing sheet.
        return static_cast<StoringLowLevelWorksheet*>(Sheet(index)->GetLowLevelWorksheet());
    }
    BackEndLog& Log() { return modifier->log; }
    void Reset()
    {
        // Only the record of calls and the dirty state are reset; the stored cells stay, so later
        // edits start from filled sheets.
        modifier->log.calls.clear();
        workbook->SetClean(true);
    }
    // Sets texts through the public edit and then forgets the calls.
    void Fill(uint32_t sheet, std::initializer_list<std::tuple<int32_t, int32_t, const char16_t*>> cells)
    {
        for (const auto& [col, row, text] : cells)
            Sheet(sheet)->SetCellValue(col, row, S(text).get(), nullptr);
        Reset();
    }
    // What the model holds, in the back-end store's form.
    std::map<std::pair<int32_t, int32_t>, std::string> Model(uint32_t index) const
    {
        std::map<std::pair<int32_t, int32_t>, std::string> cells;
        Worksheet* sheet = Sheet(index);
        for (int32_t row = 0; row < sheet->GetRowExtent(); ++row) {
            WorksheetRow* rowObject = sheet->GetRow_(row);
            // A row without an object has no cells to list, so it adds nothing to the map.
            if (!rowObject)
                continue;
            for (const auto& slot : rowObject->GetOccupiedCells())
                cells[{ int32_t(slot.first), row }] = U8(slot.second->GetEditString().get());
        }
        return cells;
    }
};

// The text of a cell, "" for none.
inline std::string TextAt(Worksheet* sheet, int32_t col, int32_t row)
{
    Cell* cell = sheet->GetCell(col, row);
    return cell ? U8(cell->GetEditString().get()) : std::string();
}

// A hand-built reference node: its value is its target position's text as
// a number, and it records the shift a copy gave it.
class ShiftRecordingContent final : public CellContentBase {
public:
    ShiftRecordingContent() : CellContentBase(nullptr) { }
    RefPtr<CellContentBase> Clone_() const override
    {
        // The copy starts from the source's totals, so a shift applied to it adds to those already
        // recorded.
        auto copy = adoptRef(new ShiftRecordingContent());
        copy->m_shiftX = m_shiftX;
        copy->m_shiftY = m_shiftY;
        copy->m_shifts = m_shifts;
        return copy;
    }
    void ShiftReferences(ShiftReferencesContext* context) override
    {
        m_shiftX += context->GetShiftX();
        m_shiftY += context->GetShiftY();
        ++m_shifts;
    }
    RefPtr<String> DoGetEditString(bool) const override
    {
        // Each shift is written as one character counted up from '0', so it reads as a digit for 0
        // to 9 only: shifts 3 and 1 give "=REF(3,1)".
        return String::Create(u"=REF(" + std::u16string(1, char16_t(u'0' + m_shiftX)) + u","
            + std::u16string(1, char16_t(u'0' + m_shiftY)) + u")");
    }
    int32_t m_shiftX = 0;
    int32_t m_shiftY = 0;
    int32_t m_shifts = 0;
};

} // namespace kelmo::sheettest
