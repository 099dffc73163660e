// kelmo eval [-c CELL=VALUE]... [--at CELL] [--name NAME=FORMULA]...
// [--table NAME=RANGE]... [--typed] [--json] [--1904] FORMULA: parses a
// formula (or a constant) as a file stores it, or as typed under the locale
// settings, evaluates it on a scratch workbook and prints its displayed
// value. Cells may be on any sheet ('My Sheet'!A1); naming a sheet makes it.

#include "Command.h"
#include "EntryFormats.h"
#include "FormulaViews.h"
#include "SheetEditOps.h"

#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"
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

// A cell written as [SHEET!]CELL, the sheet quoted or not: the sheet
// (made when absent, Sheet1 without a prefix) and the position.
struct Place {
    Worksheet* sheet = nullptr;
    int32_t col = 0;
    int32_t row = 0;
};

Worksheet* SheetNamed(Workbook& workbook, const std::string& name)
{
    Ref<String> text = StringOf(name);
    if (Worksheet* sheet = workbook.FindWorksheetByName(text.get()))
        return sheet;
    Worksheet* sheet = workbook.CreateEmptyWorksheet(text.get());
    if (!sheet)
        throw UsageError { "no sheet can be named '" + name + "'" };
    return sheet;
}

// Splits "[SHEET!]REST" into the sheet name (empty without one) and REST.
std::pair<std::string, std::string> SplitSheet(const std::string& text, const char* option)
{
    if (!text.empty() && text[0] == '\'') {
        std::string name;
        size_t i = 1;
        for (; i < text.size(); ++i) {
            if (text[i] == '\'') {
                if (i + 1 < text.size() && text[i + 1] == '\'') {
                    name += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            name += text[i];
        }
        if (i + 1 >= text.size() || text[i + 1] != '!')
            throw UsageError { std::string(option) + ": '" + text + "' has no closing quote and '!'" };
        return { name, text.substr(i + 2) };
    }
    const size_t bang = text.find('!');
    if (bang == std::string::npos)
        return { std::string(), text };
    return { text.substr(0, bang), text.substr(bang + 1) };
}

Place PlaceOf(Workbook& workbook, const std::string& text, const char* option)
{
    auto [sheetName, cellText] = SplitSheet(text, option);
    Place place;
    place.sheet = SheetNamed(workbook, sheetName.empty() ? std::string("Sheet1") : sheetName);
    Ref<String> reference = StringOf(cellText);
    if (!SpreadsheetBaseHelper::GetColRowIndexes(reference.get(), &place.col, &place.row) || place.col < 0
        || place.row < 0 || place.col >= SheetLimits::kMaxColumns || place.row >= SheetLimits::kMaxRows)
        throw UsageError { std::string(option) + ": '" + text + "' is no cell" };
    return place;
}

// The first "=" after the cell part (a quoted sheet name may hold one).
size_t AssignmentEquals(const std::string& text)
{
    size_t from = 0;
    if (!text.empty() && text[0] == '\'') {
        for (from = 1; from < text.size(); ++from) {
            if (text[from] == '\'' && !(from + 1 < text.size() && text[from + 1] == '\''))
                break;
            if (text[from] == '\'')
                ++from;
        }
    }
    return text.find('=', from);
}

// CELL=VALUE as typed: a leading "'" keeps the rest as text; anything else
// goes through the parse (numbers, logicals, "=" formulas, else text).
Place SetTypedCell(Workbook& workbook, const std::string& assignment, bool typed)
{
    const size_t equals = AssignmentEquals(assignment);
    if (equals == std::string::npos || equals == 0)
        throw UsageError { "-c takes CELL=VALUE, not '" + assignment + "'" };
    Place place = PlaceOf(workbook, assignment.substr(0, equals), "-c");
    Worksheet& sheet = *place.sheet;
    const std::string value = assignment.substr(equals + 1);
    if (!value.empty() && value[0] == '\'') {
        Ref<Cell> cell = Cell::Create(&sheet);
        Ref<String> text = StringOf(value.substr(1));
        cell->SetValue(text.get(), nullptr, 1, 0);
        sheet.AddOrReplaceCell(place.col, place.row, cell.get());
        return place;
    }
    Ref<String> text = StringOf(value);
    Ref<Cell> cell = BNFHelper::CellFromText(&sheet, text.get(), nullptr, typed);
    sheet.AddOrReplaceCell(place.col, place.row, cell.get());
    return place;
}

// NAME=FORMULA, or SHEET:NAME=FORMULA for a name only that sheet sees.
void AddName(Workbook& workbook, const std::string& definition)
{
    const size_t equals = definition.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError { "--name takes NAME=FORMULA, not '" + definition + "'" };
    std::string name = definition.substr(0, equals);
    int32_t local = -1;
    if (const size_t colon = name.rfind(':'); colon != std::string::npos) {
        local = workbook.FindWorksheetIndex(SheetNamed(workbook, name.substr(0, colon)));
        name = name.substr(colon + 1);
    }
    Ref<String> nameText = StringOf(name);
    Ref<String> formula = StringOf(definition.substr(equals + 1));
    if (!workbook.AddDefinedName(nameText.get(), formula.get(), local))
        throw UsageError { "--name: '" + definition + "' names nothing" };
}

// NAME=[SHEET!]RANGE: a table whose first row holds the headers (each
// column named by its header cell's shown text, Column1... for an empty
// one) and whose other rows are data.
void AddTable(Workbook& workbook, const std::string& definition)
{
    const size_t equals = definition.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError { "--table takes NAME=RANGE, not '" + definition + "'" };
    auto [sheetName, rangeText] = SplitSheet(definition.substr(equals + 1), "--table");
    Worksheet* sheet = SheetNamed(workbook, sheetName.empty() ? std::string("Sheet1") : sheetName);
    Ref<String> range = StringOf(rangeText);
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    if (!SpreadsheetBaseHelper::GetRangeIndexes(range.get(), &col1, &row1, &col2, &row2) || col1 > col2 || row1 > row2
        || col2 >= SheetLimits::kMaxColumns || row2 >= SheetLimits::kMaxRows || col2 - col1 >= 16384)
        throw UsageError { "--table: '" + rangeText + "' is no range" };
    Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
    Ref<String> name = StringOf(definition.substr(0, equals));
    table->Setname(name.get());
    table->SetdisplayName(name.get());
    table->Setref(range.get());
    for (int32_t col = col1; col <= col2; ++col) {
        Cell* header = sheet->GetCell(col, row1);
        RefPtr<String> shown = header ? header->GetValueString() : nullptr;
        Ref<String> columnName
            = shown && !shown->IsEmpty() ? Ref<String>(*shown) : StringOf("Column" + std::to_string(col - col1 + 1));
        Ref<String> id = StringOf(std::to_string(col - col1 + 1));
        table->AddTableColumn(id.get(), columnName.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    sheet->AddTable(table.get());
}

int RunEval(const std::vector<std::string>& args)
{
    bool typed = false;
    bool json = false;
    bool use1904 = false;
    std::vector<std::string> assignments;
    std::vector<std::string> names;
    std::vector<std::string> tables;
    std::string at;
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
        } else if (args[i] == "--at" || args[i] == "--name" || args[i] == "--table") {
            if (i + 1 >= args.size())
                throw UsageError { args[i] + " needs a value" };
            const std::string& option = args[i++];
            (option == "--at" ? (void)(at = args[i]) : (option == "--name" ? names : tables).push_back(args[i]));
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
    std::vector<Place> used;
    for (const std::string& assignment : assignments)
        used.push_back(SetTypedCell(*workbook, assignment, typed));
    for (const std::string& table : tables)
        AddTable(*workbook, table);
    for (const std::string& name : names)
        AddName(*workbook, name);

    // The formula sits at --at, or else in the first sheet's last cell that
    // no -c uses (the last cell itself unless -c set it).
    Place place { sheet, SheetLimits::kMaxColumns - 1, SheetLimits::kMaxRows - 1 };
    if (!at.empty()) {
        place = PlaceOf(*workbook, at, "--at");
    } else {
        auto taken = [&](const Place& p) {
            for (const Place& u : used) {
                if (u.sheet == p.sheet && u.col == p.col && u.row == p.row)
                    return true;
            }
            return false;
        };
        while (taken(place))
            --place.col;
    }
    Ref<String> formula = StringOf(rest[0]);
    Ref<Cell> cell = BNFHelper::CellFromText(place.sheet, formula.get(), nullptr, typed);
    place.sheet->AddOrReplaceCell(place.col, place.row, cell.get());
    RefPtr<String> shown = cell->GetValueString();
    const std::string text = shown ? shown->UTF8() : std::string();
    if (!json) {
        std::printf("%s\n", text.c_str());
        return kExitOK;
    }
    // The cell's value, as a recalculated workbook holds it (a formula that
    // reads an empty cell is 0).
    CellStack stack;
    RefPtr<CellContentBase> value = cell->GetCellContent_() ? cell->GetEvaluatedValue(&stack) : nullptr;
    std::fputs(ValueJson(value.get(), text).c_str(), stdout);
    return kExitOK;
}

const KelmoCommandRegistration s_evalCommand({
    "eval",
    "[-c CELL=VALUE]... [--at CELL] [--name NAME=FORMULA]... [--table NAME=RANGE]... [--typed] [--json] [--1904] "
    "FORMULA",
    "evaluate a formula or constant and print its displayed value",
    RunEval,
    "Options:\n"
    "  -c CELL=VALUE  set a cell first, as if VALUE were typed into it: numbers,\n"
    "                 TRUE/FALSE, a leading = makes a formula, a leading ' keeps\n"
    "                 the rest as text, anything else is text; CELL may name a\n"
    "                 sheet (Data!A1, 'My Sheet'!A1), which is made if absent\n"
    "  --at CELL      where the formula sits ([SHEET!]CELL; default: a cell of\n"
    "                 Sheet1 that no -c uses, at the sheet's far corner)\n"
    "  --name NAME=FORMULA\n"
    "                 a name of the workbook (formula as a file stores it, the\n"
    "                 leading = optional, references relative unless $-fixed);\n"
    "                 SHEET:NAME=FORMULA makes a name only that sheet sees\n"
    "  --table NAME=RANGE\n"
    "                 a table over [SHEET!]RANGE (after the -c cells): its first\n"
    "                 row holds the headers that name its columns\n"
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
