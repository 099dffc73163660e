#pragma once

// A cell's value as programs exchange it, without its number format: the
// kind of value and its plain text. Numbers are the shortest text that
// reads back as the same number (dates as serials, -0 as 0), logicals TRUE
// or FALSE, errors their interchange code, texts as they are.

#include <cstdint>
#include <string>

namespace kelmo {

class Cell;

struct CellUnformattedValue {
    enum class Kind { None, Text, Number, Logical, Error };

    Kind kind = Kind::None;
    std::u16string text;
    // Set for Kind::Number and Kind::Logical.
    double number = 0;
    bool logical = false;

    // The value of the cell (evaluated for a formula).
    static CellUnformattedValue Of(Cell& cell);
    // The code other programs read for an engine error code ("#DIV/0!"); an
    // argument the engine refuses is a wrong value to them. Null for a code
    // of the engine's own (a circular reference).
    static const char16_t* ErrorCode(int32_t code);
};

} // namespace kelmo
