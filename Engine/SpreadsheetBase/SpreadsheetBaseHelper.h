#pragma once

// A1 text of zero-based cell indexes: column letters (A, Z, AA, XFD), row
// numbers, cell and range text with "$" markers, and whether a sheet name
// must be quoted. The text builders take the row before the column.
//
// Letters and row numbers past the sheet's last column and row (XFD and
// 1048576, or IV and 65536 with xlsLimits) do not read as references: the
// accumulation stops there instead of wrapping into a valid-looking index.
// Every string returned is new and owned by the caller; out-pointers may be
// null.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class SpreadsheetBaseHelper {
public:
    SpreadsheetBaseHelper() = delete;

    // Letters of a column index (bijective base 26): 0 A, 25 Z, 26 AA,
    // 16383 XFD. A negative index has no letters (empty text).
    static Ref<MutableString> GetColumnString(int32_t column);
    static Ref<MutableString> GetColumnStringEx(int32_t column, bool fixed);
    // The row number, row + 1, in decimal.
    static Ref<MutableString> GetRowString(int32_t row);
    static Ref<MutableString> GetRowStringEx(int32_t row, bool fixed);
    // Cell text, B7 for row 6, column 1.
    static Ref<MutableString> GetReferenceString(int32_t row, int32_t column);
    static Ref<MutableString> GetReferenceStringEx(int32_t row, int32_t column, bool rowFixed, bool columnFixed);
    static Ref<MutableString> GetRangeString(int32_t row1, int32_t column1, int32_t row2, int32_t column2);
    static Ref<MutableString> GetRangeStringEx(int32_t row1, int32_t column1, int32_t row2, int32_t column2,
        bool row1Fixed, bool column1Fixed, bool row2Fixed, bool column2Fixed);
    // The cell text when both corners are one cell, else the range text.
    static Ref<MutableString> GetRangeOrReferenceString(int32_t row1, int32_t column1, int32_t row2, int32_t column2);

    // The index of the letters at the start of the text (A 0, AA 26); 0 for
    // null or empty text or text that does not start with a letter; -1 when
    // the letters go past the last column.
    static int32_t GetColIndex(const String* text, bool xlsLimits = false);
    // The decimal integer at the start of the text (leading blanks and a sign
    // allowed), less one when above 0; 0 for empty text. Saturates at the
    // 32-bit range.
    static int32_t GetRowIndex(const String* text);
    // An optional "$" then letters only, within the column limit.
    static bool GetColIndexEx(const String* text, int32_t* column, bool* fixed, bool xlsLimits = false);
    // An optional "$" then digits only, a row number from 1 to the row limit.
    static bool GetRowIndexEx(const String* text, int32_t* row, bool* fixed, bool xlsLimits = false);
    // A cell text: [$]letters[$]digits, row number from 1, both within limits.
    static bool GetColRowIndexes(const String* text, int32_t* column, int32_t* row, bool xlsLimits = false);
    static bool GetColRowIndexesEx(
        const String* text, int32_t* column, int32_t* row, bool* columnFixed, bool* rowFixed, bool xlsLimits = false);
    // A cell or a range of two cells joined by ":"; for a cell the second
    // corner (and its "$" flags) copies the first.
    static bool GetRangeIndexes(
        const String* text, int32_t* column1, int32_t* row1, int32_t* column2, int32_t* row2, bool xlsLimits = false);
    static bool GetRangeIndexesEx(const String* text, int32_t* column1, int32_t* row1, int32_t* column2, int32_t* row2,
        bool* column1Fixed, bool* row1Fixed, bool* column2Fixed, bool* row2Fixed, bool xlsLimits = false);

    // The same over plain text, for callers that hold no String.
    static bool ParseCell(std::u16string_view text, int32_t* column, int32_t* row, bool* columnFixed, bool* rowFixed,
        bool xlsLimits = false);

    // True when the name must be written in single quotes: it does not start
    // with an ASCII letter or ".", holds a character other than an ASCII
    // letter, digit, "_" or ".", or reads as a column or a cell (one to three
    // letters, then digits only or nothing).
    static bool SheetNameNeedsEncoding(const String* name);
    // The name as it goes before "!": in single quotes with inner quotes
    // doubled when it needs them, else as it is.
    static Ref<MutableString> EncodeSheetName(const String* name);

    // True when the four characters at position are "#,##".
    static bool ThousandSeparatorAtPosition(const String* format, uint32_t position);
};

} // namespace kelmo
