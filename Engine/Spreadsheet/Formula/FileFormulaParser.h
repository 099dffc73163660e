#pragma once

// A direct reader of the formulas files hold ("=SUM(A1:B2)*2", the fixed ","
// and "." separators, no white space between tokens). It builds the same
// tree the formula grammar builds, through the same node builders, for the
// common shapes: operator chains, unary signs, brackets, numbers (percent
// and exponent forms included), strings, logicals, error constants, cell
// references and ranges (whole columns too) on this or a named sheet,
// defined names and function calls. Anything else, and any doubt (white
// space, arrays, tables, whole rows, a token followed by something the
// grammar might read another way, nesting past its own small depth), it
// leaves to the grammar by answering that it did not handle the text.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"

#include <string_view>

namespace kelmo {

class SpreadsheetBNFCreateObjectCookie;

class FileFormulaParser final {
public:
    FileFormulaParser() = delete;

    // The tree of a trimmed formula text starting with "=", made on the
    // cookie's sheet and marking the cookie as the grammar's creators do.
    // False when the text is left to the grammar (also where a builder
    // makes no node); then the cookie's format and formula flag are as
    // they were.
    static bool Parse(
        std::u16string_view text, SpreadsheetBNFCreateObjectCookie& cookie, RefPtr<CellContentBase>* content);
};

} // namespace kelmo
