#pragma once

// Parsing typed text into a cell.
//
// Interim: the formula grammar lands with the formula engine, which replaces
// this body. Until then CellFromText recognises numbers in the locale's form
// (with a trailing "%" as a percentage), TRUE and FALSE, and the error texts;
// everything else, formulas included, is text.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class Cell;
class CellNumberFormat;
class Worksheet;

class BNFHelper final {
public:
    BNFHelper() = delete;

    // A new free cell of the sheet holding what the text means, owned by the
    // caller. An empty (or all-space) text is kept untrimmed as text. A
    // recognised number format (a percentage) is the cell's own format.
    static Ref<Cell> CellFromText(Worksheet* sheet, const String* text, CellNumberFormat* numberFormat, bool forLocale);
};

} // namespace kelmo
