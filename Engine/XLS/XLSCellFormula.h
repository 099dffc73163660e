#pragma once

// The formula of one Formula cell of a worksheet, as the model takes it:
// its kind, the range it covers, its text relative to the cell. A shared
// formula's member renders the sheet's ShrFmla moved by its distance from
// the master; the first cell of an array formula renders its Array record;
// a data table reports its range and input cells. A formula without a text
// form gives none and a reason: the cell keeps its stored result.

#include "Engine/SpreadsheetBase/FormulaInfo.h"
#include "Engine/XLS/XLSFormulaParser.h"

#include <string>

namespace kelmo {

class Lbl;
class XLSCell;
class XLSFormulaNames;
class XLSWorksheet;

class XLSCellFormula {
public:
    struct Reading {
        // None when the formula has no text form here.
        RefPtr<FormulaInfo> info;
        // The tokens rendered: the cell's own, its shared formula's or its
        // array formula's; none when they do not parse.
        RefPtr<XLSParsedFormula> tokens;
        const char* kind = "normal";
        std::string reason;
    };
    static Reading Read(const XLSFormulaNames& names, const XLSWorksheet& sheet, const XLSCell& cell);
    // The one call a reader makes per formula cell.
    static RefPtr<FormulaInfo> GetFormulaInfo(
        const XLSFormulaNames& names, const XLSWorksheet& sheet, const XLSCell& cell)
    {
        return Read(names, sheet, cell).info;
    }
    // A defined name's formula text (its 3-D references' relative parts
    // read against A1); false with a reason when it has none.
    static bool GetNameFormulaText(
        const XLSFormulaNames& names, const Lbl& name, std::u16string& text, std::string* reason = nullptr);
};

} // namespace kelmo
