#pragma once

// The help texts of the spreadsheet functions: one row per function the
// registry lists, written by hand, from which the "Spreadsheet_functions"
// table is generated. An example is a formula only: its result is what the
// engine computes for it when the table is generated, so no written result
// can be wrong.

#include <span>
#include <string>
#include <vector>

namespace kelmo {

struct SpreadsheetFunctionText {
    const char* name;
    const char* syntax;
    const char* description;
    // A formula of constants, or empty for a function without an example.
    const char* example;
    // Cells the example reads, "A1=1;A2=2" (values as typed), or none.
    const char* cells = nullptr;
};

namespace SpreadsheetFunctionTexts {

std::span<const SpreadsheetFunctionText> Rows();

// The example's text: the formula and the engine's displayed result
// ("=ROUND(2.567, 1) gives 2.6"); empty for an empty formula. A formula the
// engine does not know (#NAME?) or cannot read is reported in problem.
// With cells, the text ends with what they hold: "(with A1 = 1, A2 = 2)".
std::string ExampleText(const char* formula, const char* cells, std::string* problem);

// The strings file: a heading comment, then the three keys of every row in
// the rows' order, quotes and backslashes escaped. Problems (an example
// that fails, a row twice) are appended to problems.
std::string StringsFile(std::vector<std::string>* problems);

// The text escaped for a quoted value of a strings file.
std::string Quoted(const std::string& text);

} // namespace SpreadsheetFunctionTexts

} // namespace kelmo
