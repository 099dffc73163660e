#pragma once

// A1 references (column letters, cell and range texts). The operations are
// built with the A1 reference work; this header declares the one the cell
// model calls.

#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class SpreadsheetBaseHelper final {
public:
    SpreadsheetBaseHelper() = delete;

    // Reads a cell ("C3") or a range ("A1:B2") into its two corners (a cell
    // gives the same corner twice); false when the text is neither.
    static bool GetRangeIndexes(const String* text, int32_t* col1, int32_t* row1, int32_t* col2, int32_t* row2);
};

} // namespace kelmo
