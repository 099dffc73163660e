#pragma once

// What kelmo eval and kelmo dump --new xlsx formula print of a formula: the
// parsed tree, one node a line, and the value as text or JSON.

#include "Engine/Spreadsheet/CellContentBase.h"

#include <string>

namespace kelmo::tool {

// One node a line, two spaces per level: the node's kind and, for an
// operator its code and text, for a constant its value.
std::string DumpFormulaTree(CellContentBase* content);

// {"kind": ..., "value": ..., "text": ...}: kind is empty, number, text,
// logical, error or array; numbers in shortest round-trip form; an array's
// value is its rows.
std::string ValueJson(CellContentBase* value, const std::string& shown);

} // namespace kelmo::tool
