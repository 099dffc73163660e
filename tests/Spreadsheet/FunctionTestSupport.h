#pragma once

// A scratch workbook for function-call tests: cells set as typed (a leading
// "'" keeps text), formulas placed at a cell and evaluated there, and values
// shown as short texts ("12", "TRUE", "#N/A", "\"abc\"", "{10,0;1,2}").

#include "SpreadsheetTestSupport.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <charconv>
#include <string>
#include <string_view>

namespace kelmo::sheettest {

inline std::string ShowNumber(double value)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "?";
}

// A value as a short text; an array as {row;row} with "," between elements.
inline std::string ShowValue(CellContentBase* value)
{
    if (auto* array = DynamicCast<CellArray>(value)) {
        std::string out = "{";
        for (int32_t r = 0; r < array->GetRowCount(nullptr); ++r) {
            if (r)
                out += ';';
            const CellArray::Row* row = array->GetRow(r);
            for (size_t c = 0; row && c < row->size(); ++c)
                out += (c ? "," : "") + ShowValue((*row)[c].get());
        }
        return out + "}";
    }
    switch (WorkbookHelper::GetCellContentType(value, nullptr, nullptr)) {
    case 0:
        return "";
    case 1:
        return "\"" + U8(value->GetTextValue(nullptr, nullptr, nullptr).get()) + "\"";
    case 2:
        return ShowNumber(value->GetNumberValue(nullptr, nullptr, nullptr));
    case 6:
        return value->GetLogicalValue(nullptr, nullptr, nullptr) ? "TRUE" : "FALSE";
    case 7:
        return U8(WorkbookHelper::StringFromErrorType(value->GetErrorValue(nullptr, nullptr)).get());
    default:
        return "?";
    }
}

class FunctionSheet {
public:
    FunctionSheet() : m_workbook(Workbook::Create()) { m_sheet = m_workbook->CreateEmptyWorksheet(S(u"Sheet1").get()); }

    Workbook* GetWorkbook() const { return m_workbook.get(); }
    Worksheet* GetSheet() const { return m_sheet; }
    Worksheet* AddSheet(const char16_t* name) { return m_workbook->CreateEmptyWorksheet(S(name).get()); }

    // The cell at a reference such as "C3", made by parsing the text in file
    // syntax (a leading "'" keeps the rest as text).
    Cell* Set(std::u16string_view reference, std::u16string_view typed, Worksheet* sheet = nullptr)
    {
        sheet = sheet ? sheet : m_sheet;
        int32_t col = 0, row = 0;
        Ref<String> place = String::Create(reference);
        if (!SpreadsheetBaseHelper::GetColRowIndexes(place.get(), &col, &row))
            return nullptr;
        Ref<Cell> cell = Cell::Create(sheet);
        if (!typed.empty() && typed[0] == u'\'') {
            Ref<String> text = String::Create(typed.substr(1));
            cell->SetValue(text.get(), nullptr, 1, 0);
        } else {
            Ref<String> text = String::Create(typed);
            cell = BNFHelper::CellFromText(sheet, text.get(), nullptr, false);
        }
        sheet->AddOrReplaceCell(col, row, cell.get());
        return sheet->GetCell(col, row);
    }

    // The formula placed at the cell and evaluated there; borrowed from the
    // cell.
    CellContentBase* Eval(std::u16string_view formula, std::u16string_view at = u"Z100")
    {
        Cell* cell = Set(at, formula);
        if (!cell)
            return nullptr;
        CellStack stack;
        return cell->GetEvaluatedValue(&stack);
    }
    std::string Show(std::u16string_view formula, std::u16string_view at = u"Z100")
    {
        return ShowValue(Eval(formula, at));
    }

private:
    Ref<Workbook> m_workbook;
    Worksheet* m_sheet = nullptr;
};

} // namespace kelmo::sheettest
