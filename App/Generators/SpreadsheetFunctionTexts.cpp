/*
 * Builds the text of a strings file from the function rows, letting a real workbook compute what
 * each example gives. StringsFile walks the rows once: ExampleText parses and evaluates the row's
 * formula, with ParseA1 placing the cells it reads, and Quoted escapes each part for its entry. A
 * failure does not stop the walk. It becomes a message and the row is written all the same, so a
 * caller has to look at the problems before using the text.
 */
#include "App/Generators/SpreadsheetFunctionTexts.h"

#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Foundation/String.h"

#include <set>
#include <string_view>

namespace kelmo::SpreadsheetFunctionTexts {

namespace {

// "B12" to (column 1, row 11); false for anything else.
bool ParseA1(std::string_view ref, int32_t& col, int32_t& row)
{
    size_t i = 0;
    int64_t c = 0, r = 0;
    // Letters count in base 26 without a zero: "AA" is 1 * 26 + 1 = 27, so column 26. The bound on
    // c keeps a long run of letters from overflowing; a letter left over then fails the digit test
    // below.
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && c < 100000)
        c = c * 26 + (ref[i++] - 'A' + 1);
    if (i == 0 || i == ref.size())
        return false;
    for (; i < ref.size(); ++i) {
        // r is tested before it grows, so it ends at 100000009 at most and fits the int32_t cast.
        if (ref[i] < '0' || ref[i] > '9' || r > 10000000)
            return false;
        r = r * 10 + (ref[i] - '0');
    }
    // "A0" gets this far with r = 0; rows count from 1 in the text.
    if (c < 1 || r < 1)
        return false;
    col = int32_t(c - 1);
    row = int32_t(r - 1);
    return true;
}

} // namespace

std::string ExampleText(const char* formula, const char* cells, std::string* problem)
{
    const std::string text = formula ? formula : "";
    if (text.empty())
        return {};
    // A fresh workbook per example, so no example sees another's cells.
    Ref<Workbook> workbook = Workbook::Create();
    Ref<String> sheetName = String::Create(u"Sheet1");
    Worksheet* sheet = workbook->CreateEmptyWorksheet(sheetName.get());
    Ref<String> source = String::CreateFromUTF8Lossy(text);
    RefPtr<Cell> cell;
    if (sheet)
        cell = BNFHelper::CellFromText(sheet, source.get(), nullptr, false);
    if (!cell) {
        if (problem)
            *problem = "cannot be read: " + text;
        return {};
    }
    std::string given;
    for (std::string_view rest = cells ? cells : ""; !rest.empty();) {
        const size_t end = rest.find(';');
        const std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // The first '=' splits, so "A1==B1" gives A1 the value "=B1". An empty item, as in
        // "A1=1;;A2=2", has none and is refused, while one trailing ';' just ends the loop.
        const size_t eq = item.find('=');
        int32_t col = 0, row = 0;
        if (eq == std::string_view::npos || !sheet || !ParseA1(item.substr(0, eq), col, row)) {
            if (problem)
                *problem = "bad cell " + std::string(item);
            return {};
        }
        Ref<String> value = String::CreateFromUTF8Lossy(item.substr(eq + 1));
        sheet->AddOrReplaceCell(col, row, BNFHelper::CellFromText(sheet, value.get(), nullptr, false).get());
        given
            += (given.empty() ? "" : ", ") + std::string(item.substr(0, eq)) + " = " + std::string(item.substr(eq + 1));
    }
    // Far from A1:ZZ5, which the examples read as empty cells.
    sheet->AddOrReplaceCell(100, 1000, cell.get());
    // Asked for only now, when the given cells and the formula's own cell are all in the sheet.
    RefPtr<String> shown = cell->GetValueString();
    const std::string result = shown ? shown->UTF8() : std::string();
    // Error values such as #NAME? start with '#', so a text result that starts with one counts as
    // a failure too. The sentence is returned either way; only problem tells them apart.
    if (problem && (result.empty() || result[0] == '#'))
        *problem = text + " gives " + (result.empty() ? "nothing" : result);
    return text + " gives " + result + (given.empty() ? "" : " (with " + given + ")");
}

// Adds no surrounding quotes: StringsFile writes those. A line break becomes a backslash and an n,
// which keeps each entry on one line.
std::string Quoted(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string StringsFile(std::vector<std::string>* problems)
{
    std::string out = "/* The help texts of the spreadsheet functions, table \"Spreadsheet_functions\".\n"
                      "   Made by kelmo_function_texts_generator from App/Generators/SpreadsheetFunctionRows.cpp;\n"
                      "   edit that table, not this file. Each example's result is the engine's. */\n";
    std::set<std::string> seen;
    for (const SpreadsheetFunctionText& row : Rows()) {
        const std::string name = row.name;
        // The insert comes first in the test, so names are recorded even when problems is null.
        if (!seen.insert(name).second && problems)
            problems->push_back(name + " has two rows");
        std::string problem;
        const std::string example = ExampleText(row.example, row.cells, &problem);
        if (!problem.empty() && problems)
            problems->push_back(name + ": example " + problem);
        out += "\"FUNCTION_" + Quoted(name) + "_SYNTAX\" = \"" + Quoted(row.syntax) + "\";\n";
        out += "\"FUNCTION_" + Quoted(name) + "_DESC\" = \"" + Quoted(row.description) + "\";\n";
        out += "\"FUNCTION_" + Quoted(name) + "_EXAMPLE\" = \"" + Quoted(example) + "\";\n";
    }
    return out;
}

} // namespace kelmo::SpreadsheetFunctionTexts
