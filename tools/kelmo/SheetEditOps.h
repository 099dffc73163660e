#pragma once

// The operations `kelmo edit -e OP` applies to a workbook. Each lives in the
// file of its area and registers itself with a static SheetEditRegistration;
// the help text lists them in registration order within each file.

#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo::tool {

// One operation as given: its whole text and its blank-separated words
// (words[0] is the verb).
struct SheetEditArgs {
    const std::string& operation;
    const std::vector<std::string>& words;
};

struct SheetEditOperation {
    const char* verb;
    // Help lines: "verb ARGS   what it does", continuation lines indented.
    const char* help;
    // Applies the operation; throws CommandError with the reason when refused.
    void (*apply)(Workbook& workbook, const SheetEditArgs& args);
};

struct SheetEditRegistration {
    explicit SheetEditRegistration(const SheetEditOperation& operation);
};

const std::vector<SheetEditOperation>& SheetEditOperations();

// Applies one operation; throws CommandError for an unknown or refused one.
void ApplySheetOperation(Workbook& workbook, const std::string& operation);

// Asks the sheet whether the operation is allowed (protection, array
// formulas, data and pivot tables); throws CommandError with the reason when
// refused. Operations without a check pass.
void CheckSheetPermission(Workbook& workbook, const SheetEditArgs& args);

// The help lines of every registered operation.
std::string SheetEditHelp();

// Shared argument readers; each throws CommandError naming the operation.
std::vector<std::string> SplitWords(const std::string& text);
int32_t ParseIndex(const std::string& text, const std::string& operation);
Ref<String> StringOf(const std::string& utf8);
int32_t SheetIndex(Workbook& workbook, const std::string& name, const std::string& operation);
// The sheet a target without a sheet's name names: the one the workbook
// shows (its active tab), else the first; null without sheets.
Worksheet* UnnamedTargetSheet(Workbook& workbook);
// [Sheet!]A1 or [Sheet!]A1:B2: the sheet (UnnamedTargetSheet without a
// name) and the corners of the range.
Worksheet& ParseTarget(Workbook& workbook, const std::string& target, const std::string& operation, int32_t* col1,
    int32_t* row1, int32_t* col2, int32_t* row2);
void RequireCount(const std::vector<std::string>& words, size_t low, size_t high, const std::string& operation);
// The text after the first `skip` words of the operation, from one blank past
// the last of them (so inner and trailing blanks are kept).
std::string TextAfterWords(const SheetEditArgs& args, size_t skip);

} // namespace kelmo::tool
