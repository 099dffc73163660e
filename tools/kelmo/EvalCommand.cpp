// kelmo eval [-c CELL=VALUE]... [--typed] [--json] [--1904] FORMULA: parses a formula
// (or a constant) as a file stores it, or as typed under the locale
// settings, evaluates it on a scratch sheet and prints its displayed value.

#include "Command.h"
#include "EntryFormats.h"
#include "FormulaViews.h"
#include "SheetEditOps.h"

#include "Engine/Spreadsheet/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellValueContents.h"
#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SheetLimits.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kelmo::tool {

namespace {

// The scratch workbook's back-end: it answers only which date system the
// workbook counts serials in.
class DateSystemModifier final : public SpreadsheetModifier {
public:
    static Ref<DateSystemModifier> Create(Workbook* workbook, bool use1904)
    {
        return adoptRef(new DateSystemModifier(workbook, use1904));
    }
    bool Use1904DateSystem() override { return m_b1904; }

private:
    DateSystemModifier(Workbook* workbook, bool use1904) : SpreadsheetModifier(workbook), m_b1904(use1904) { }
    bool m_b1904;
};

// CELL=VALUE as typed: a leading "'" keeps the rest as text; anything else
// goes through the parse (numbers, logicals, "=" formulas, else text).
void SetTypedCell(Worksheet& sheet, const std::string& assignment, bool typed)
{
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError { "-c takes CELL=VALUE, not '" + assignment + "'" };
    Ref<String> reference = StringOf(assignment.substr(0, equals));
    int32_t col = 0, row = 0;
    if (!SpreadsheetBaseHelper::GetColRowIndexes(reference.get(), &col, &row))
        throw UsageError { "-c: '" + assignment.substr(0, equals) + "' is no cell" };
    const std::string value = assignment.substr(equals + 1);
    if (!value.empty() && value[0] == '\'') {
        Ref<Cell> cell = Cell::Create(&sheet);
        Ref<String> text = StringOf(value.substr(1));
        cell->SetValue(text.get(), nullptr, 1, 0);
        sheet.AddOrReplaceCell(col, row, cell.get());
        return;
    }
    Ref<String> text = StringOf(value);
    Ref<Cell> cell = BNFHelper::CellFromText(&sheet, text.get(), nullptr, typed);
    sheet.AddOrReplaceCell(col, row, cell.get());
}

int RunEval(const std::vector<std::string>& args)
{
    bool typed = false;
    bool json = false;
    bool use1904 = false;
    std::vector<std::string> assignments;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--typed") {
            typed = true;
        } else if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--1904") {
            use1904 = true;
        } else if (args[i] == "-c") {
            if (i + 1 >= args.size())
                throw UsageError { "-c needs CELL=VALUE" };
            assignments.push_back(args[++i]);
        } else if (args[i] == "--") {
            rest.insert(rest.end(), args.begin() + long(i) + 1, args.end());
            break;
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() != 1)
        throw UsageError { "expected one FORMULA" };

    UseDayFirstEntryFormats();
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> sheetName = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(sheetName.get());
    if (!sheet)
        throw CommandError { "no sheet to evaluate on" };
    if (use1904)
        workbook->SetOfficeDocumentModifier(DateSystemModifier::Create(workbook.get(), true));
    for (const std::string& assignment : assignments)
        SetTypedCell(*sheet, assignment, typed);

    // The formula sits in the sheet's last cell, clear of the -c cells.
    Ref<String> formula = StringOf(rest[0]);
    Ref<Cell> cell = BNFHelper::CellFromText(sheet, formula.get(), nullptr, typed);
    sheet->AddOrReplaceCell(SheetLimits::kMaxColumns - 1, SheetLimits::kMaxRows - 1, cell.get());
    RefPtr<String> shown = cell->GetValueString();
    const std::string text = shown ? shown->UTF8() : std::string();
    if (!json) {
        std::printf("%s\n", text.c_str());
        return kExitOK;
    }
    CellContentBase* content = cell->GetCellContent_();
    RefPtr<CellContentBase> value = content ? content->EvaluateToValue(nullptr, nullptr, nullptr) : nullptr;
    std::fputs(ValueJson(value.get(), text).c_str(), stdout);
    return kExitOK;
}

const KelmoCommandRegistration s_evalCommand({
    "eval",
    "[-c CELL=VALUE]... [--typed] [--json] [--1904] FORMULA",
    "evaluate a formula or constant and print its displayed value",
    RunEval,
    "Options:\n"
    "  -c CELL=VALUE  set a cell first, as if VALUE were typed into it: numbers,\n"
    "                 TRUE/FALSE, a leading = makes a formula, a leading ' keeps\n"
    "                 the rest as text, anything else is text\n"
    "  --typed        parse as typed under the locale settings (default: as a\n"
    "                 file stores it, with \",\" between arguments and \".\" as\n"
    "                 decimal separator); dates are read day first\n"
    "  --json         {\"kind\", \"value\", \"text\"}: kind empty, number, text,\n"
    "                 logical, error or array; numbers in shortest round-trip\n"
    "                 form, arrays as rows\n"
    "  --1904         count date serials from 1 January 1904 (0), as a workbook\n"
    "                 of that date system does, instead of from 1900\n"
    "\n"
    "A formula error (#DIV/0! and the like) is a value: the status is 0.\n",
});

} // namespace

} // namespace kelmo::tool
