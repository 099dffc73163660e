#pragma once

// What kelmo eval and kelmo dump --new xlsx formula print of a formula: the
// parsed tree, one node a line, and the value as text or JSON.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Engine/Spreadsheet/Workbook.h"

#include <string>

namespace kelmo::tool {

// One node a line, two spaces per level: the node's kind and, for an
// operator its code and text, for a constant its value.
std::string DumpFormulaTree(CellContentBase* content);

// The formula parsed in file syntax on Sheet1 of a scratch workbook that
// also has every sheet the text names (Data!A1, 'My Sheet'!A1), so
// references keep their sheets; the workbook is handed back in workbook and
// must outlive the content. None when the text is no formula or constant.
RefPtr<CellContentBase> ParseOnScratchWorkbook(const String* text, RefPtr<Workbook>* workbook);

// {"kind": ..., "value": ..., "text": ...}: kind is empty, number, text,
// logical, error or array; numbers in shortest round-trip form; an array's
// value is its rows.
std::string ValueJson(CellContentBase* value, const std::string& shown);

} // namespace kelmo::tool
