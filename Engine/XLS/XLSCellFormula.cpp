/*
 * Turns a worksheet's formula cell into the model's formula description, and a defined name's
 * token bytes into text. Read parses the cell's own tokens first, then looks for an array, table
 * or shared-formula record that holds the real formula, after this cell, after the cell it points
 * at or through the sheet. The chosen tokens are rendered last, except for a data table, which
 * returns early with its range and inputs. The info is handed out only when complete; the other
 * exits leave it null.
 */
#include "Engine/XLS/XLSCellFormula.h"

#include "Engine/XLS/XLSCellTable.h"
#include "Engine/XLS/XLSFormulaNames.h"
#include "Engine/XLS/XLSNameRecords.h"
#include "Engine/XLS/XLSSubFormula.h"
#include "Engine/XLS/XLSWorksheet.h"
#include "Engine/XLS/XLS_2_5/PtgRecords.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

namespace {

// Returns the first record of type T that follows the cell, or null. The pointer is borrowed from
// the cell's records.
template <typename T> T* FollowingRecord(const XLSCell& cell)
{
    for (const Ref<XLSDocumentRecord>& record : cell.GetFollowingRecords()) {
        if (T* found = DynamicCast<T>(record->GetXLSRecord()))
            return found;
    }
    return nullptr;
}

Ref<String> RangeText(uint32_t col1, uint32_t row1, uint32_t col2, uint32_t row2)
{
    std::u16string text;
    XLSReferenceText::AppendCell(text, col1, row1, false, false);
    // A single cell is written once, as B2 and not B2:B2.
    if (col1 != col2 || row1 != row2) {
        text += u':';
        XLSReferenceText::AppendCell(text, col2, row2, false, false);
    }
    return String::Create(text);
}

RefPtr<XLSParsedFormula> Parse(const XLSFormulaBlock& block, std::string& reason)
{
    return XLSFormulaParser::ParseFormulaData(block.Getformula(), block.GetformulaLength(), &reason);
}

} // namespace

XLSCellFormula::Reading XLSCellFormula::Read(
    const XLSFormulaNames& names, const XLSWorksheet& sheet, const XLSCell& cell)
{
    Reading reading;
    const Formula* formula = DynamicCast<Formula>(cell.GetCellValue());
    if (!formula) {
        reading.reason = "not a formula cell";
        return reading;
    }
    // BIFF5 tokens (16-bit references with the flags in the row word, the
    // older 3-D and name forms) read as BIFF8 ones would name other cells.
    if (sheet.GetReadWriteHelper() && !sheet.GetReadWriteHelper()->IsBiff8()) {
        reading.reason = "a BIFF5 formula, whose tokens are not decoded";
        return reading;
    }
    const uint16_t col = formula->Getcol();
    const uint16_t row = formula->Getrw();
    Ref<FormulaInfo> info = FormulaInfo::Create();
    reading.tokens = Parse(*formula, reading.reason);
    // Starts as the cell's own position and is replaced when the tokens only point at another
    // cell.
    uint16_t originCol = col;
    uint16_t originRow = row;
    const bool pointer = reading.tokens && reading.tokens->GetFormulaOrigin(&originCol, &originRow);
    const bool table = reading.tokens && !reading.tokens->GetRgce().empty()
        && reading.tokens->GetRgce().front()->GetptgRecordNumber() == 2;
    if (table) {
        // The cast is unchecked and rests on the record number tested just above.
        const PtgExp& tbl = static_cast<const PtgExp&>(*reading.tokens->GetRgce().front());
        originCol = tbl.Getcol();
        originRow = tbl.Getrow();
    }

    // Tested before the pointer branch, which would describe this first cell as a mere member with
    // isMasterFormula false. The Array record's tokens then replace the cell's own.
    if (const XLS_Array* array = FollowingRecord<XLS_Array>(cell)) {
        reading.kind = "array";
        info->Settype(1);
        info->Setref(
            RangeText(array->GetcolFirst(), array->GetrwFirst(), array->GetcolLast(), array->GetrwLast()).get());
        info->SetmasterCol(col);
        info->SetmasterRow(row);
        reading.tokens = Parse(*array, reading.reason);
    } else if (const Table_* data = FollowingRecord<Table_>(cell); data || table) {
        // The table's first cell holds the Table record; its other cells
        // point there with PtgTbl.
        reading.kind = "table";
        info->Settype(2);
        // This cell holds only the pointer token, so the Table record is looked up at the cell the
        // token names. No such cell, or no Table record after it, leaves data null and ends the
        // read below.
        if (!data) {
            const XLSCell* master = sheet.GetCell(originCol, originRow);
            data = master ? FollowingRecord<Table_>(*master) : nullptr;
            info->SetisMasterFormula(false);
        }
        if (!data) {
            reading.info = nullptr;
            reading.reason = "a data-table cell without its Table record";
            return reading;
        }
        info->Setref(RangeText(data->GetcolFirst(), data->GetrwFirst(), data->GetcolLast(), data->GetrwLast()).get());
        // The input cells: the row input first; a one-input table keeps
        // its one in r1.
        auto input = [](uint16_t r, int16_t c) {
            std::u16string text;
            XLSReferenceText::AppendCell(text, static_cast<uint16_t>(c), r, false, false);
            return String::Create(text);
        };
        // A deleted input gets its flag but no cell text.
        if (!data->HasFlag(Table_::kfDeleted1))
            info->Setr1(input(data->GetrwInpRw(), data->GetcolInpRw()).get());
        info->Setdel1(data->HasFlag(Table_::kfDeleted1));
        if (data->HasFlag(Table_::kfTbl2)) {
            if (!data->HasFlag(Table_::kfDeleted2))
                info->Setr2(input(data->GetrwInpCol(), data->GetcolInpCol()).get());
            info->Setdel2(data->HasFlag(Table_::kfDeleted2));
        }
        info->SetmasterCol(data->GetcolFirst());
        info->SetmasterRow(data->GetrwFirst());
        // Returns before rendering: tokens stays the cell's own parse and no formula text is set.
        reading.info = info;
        return reading;
    } else if (formula->HasFlag(Formula::kfShrFmla) || pointer) {
        const XLSCell* master = pointer ? sheet.GetCell(originCol, originRow) : nullptr;
        // With a pointer token the search starts from the origin it names; a cell with only the
        // flag is looked up by its own position.
        ShrFmla* shared = pointer ? sheet.FindSharedFormulaFrom(originCol, originRow, col, row)
                                  : sheet.FindSharedFormulaForCell(col, row);
        const XLS_Array* masterArray = master ? FollowingRecord<XLS_Array>(*master) : nullptr;
        // An array at the origin wins unless the cell has the shared flag and a shared formula was
        // found. Without the flag, the cell counts as an array member even if a shared formula was
        // found too.
        if (masterArray && !(formula->HasFlag(Formula::kfShrFmla) && shared)) {
            // A member of an array formula: the master holds the text.
            reading.kind = "array";
            info->Settype(1);
            info->SetisMasterFormula(false);
            info->SetmasterCol(originCol);
            info->SetmasterRow(originRow);
            info->Setref(RangeText(masterArray->GetcolFirst(), masterArray->GetrwFirst(), masterArray->GetcolLast(),
                masterArray->GetrwLast())
                             .get());
            reading.tokens = Parse(*masterArray, reading.reason);
        } else if (shared) {
            // Every member renders the shared tokens itself, so a master
            // overwritten by a value takes none of its members with it.
            reading.kind = "shared";
            info->Settype(3);
            info->Setref(
                RangeText(shared->GetcolFirst(), shared->GetrwFirst(), shared->GetcolLast(), shared->GetrwLast())
                    .get());
            // Only the first cell of the shared range is the master. For C2:C5, held as column 2
            // and rows 1 to 4, the cell at row 1 is the master and the one at row 3 is not, though
            // both render text.
            info->SetisMasterFormula(col == shared->GetcolFirst() && row == shared->GetrwFirst());
            info->SetmasterCol(shared->GetcolFirst());
            info->SetmasterRow(shared->GetrwFirst());
            reading.tokens = Parse(*shared, reading.reason);
        } else if (pointer) {
            // A pointer token is no formula in itself, so with nothing found at the origin there
            // is nothing to render.
            reading.info = nullptr;
            reading.reason = "points at column " + std::to_string(originCol) + ", row " + std::to_string(originRow)
                + ", which holds no shared or array formula";
            return reading;
        }
        // A shared flag without a shared formula and tokens of its own:
        // the tokens are the cell's formula.
    }
    if (!reading.tokens)
        return reading;
    std::u16string text;
    const XLSPtgRenderContext context { &names, false };
    // Rendered from this cell's position and not the master's, so that a shared formula's relative
    // parts come out right for each member.
    if (!reading.tokens->GetAsText(context, col, row, text, &reading.reason))
        return reading;
    info->SetformulaText(String::Create(text).get());
    reading.info = info;
    return reading;
}

bool XLSCellFormula::GetNameFormulaText(
    const XLSFormulaNames& names, const Lbl& name, std::u16string& text, std::string* reason)
{
    const XLSSubFormula* formula = name.GetNameParsedFormula();
    if (!formula || formula->GetCCE() == 0) {
        if (reason)
            *reason = "no formula";
        return false;
    }
    const std::vector<uint8_t>& bytes = formula->GetBytes();
    // The caller may pass no reason, so the message is gathered here and copied out only on
    // failure.
    std::string why;
    // The tokens come first in the bytes and their extra data after them: GetCCE gives the length
    // of the first part, the full size bounds both.
    RefPtr<XLSParsedFormula> tokens = XLSFormulaParser::ParseRgceAndRgcb(
        bytes.data(), 0, static_cast<uint32_t>(bytes.size()), formula->GetCCE(), &why);
    const XLSPtgRenderContext context { &names, true };
    if (!tokens || !tokens->GetAsText(context, 0, 0, text, &why)) {
        if (reason)
            *reason = why;
        return false;
    }
    return true;
}

} // namespace kelmo
