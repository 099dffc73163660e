/*
 * Reads a cell into a plain value: a kind, its data and a text in which numbers ignore their
 * number format. Of picks the getter by cell type, and ErrorCode supplies the text for known
 * errors.
 */
#include "Engine/Spreadsheet/CellUnformattedValue.h"

#include "Engine/Spreadsheet/Cell.h"

#include <charconv>
#include <cmath>

namespace kelmo {

namespace {

// Cell::GetCellType_ answers these for values.
constexpr int32_t kTextType = 1;
constexpr int32_t kNumberType = 2;
constexpr int32_t kLogicalType = 6;
constexpr int32_t kErrorType = 7;

std::u16string ShortestNumberText(double value)
{
    char buffer[32];
    // Negative zero becomes plain zero so that it does not print as -0. to_chars writes the
    // shortest digits that read back to the same double and no terminator, so result.ptr marks the
    // end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0 : value);
    return std::u16string(buffer, result.ptr);
}

} // namespace

const char16_t* CellUnformattedValue::ErrorCode(int32_t code)
{
    static constexpr const char16_t* kCodes[]
        = { u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!", u"#N/A", u"#GETTING_DATA" };
    // Codes count from 1 and the table from 0: code 4 reads kCodes[3], #REF!.
    if (code >= 1 && code <= 8)
        return kCodes[code - 1];
    if (code == 101)
        return u"#VALUE!";
    return nullptr;
}

CellUnformattedValue CellUnformattedValue::Of(Cell& cell)
{
    CellUnformattedValue value;
    // An empty cell gives the default-constructed value.
    if (!cell.GetCellContent_())
        return value;
    switch (cell.GetCellType_()) {
    case kTextType: {
        RefPtr<String> text = cell.GetTextValue_(nullptr);
        value.kind = Kind::Text;
        value.text = text ? std::u16string(text->View()) : std::u16string();
        return value;
    }
    case kNumberType:
        value.kind = Kind::Number;
        value.number = cell.GetNumberValue_(nullptr);
        // A number that is not finite keeps its kind and value; only the text becomes #NUM!.
        value.text = std::isfinite(value.number) ? ShortestNumberText(value.number) : u"#NUM!";
        return value;
    case kLogicalType:
        value.kind = Kind::Logical;
        value.logical = cell.GetLogicalValue_(nullptr);
        value.text = value.logical ? u"TRUE" : u"FALSE";
        return value;
    case kErrorType: {
        value.kind = Kind::Error;
        // A code that ErrorCode does not know falls back to the cell's own value string.
        if (const char16_t* code = ErrorCode(cell.GetErrorValue_())) {
            value.text = code;
        } else {
            RefPtr<String> shown = cell.GetValueString();
            value.text = shown ? std::u16string(shown->View()) : std::u16string();
        }
        return value;
    }
    default:
        return value;
    }
}

} // namespace kelmo
