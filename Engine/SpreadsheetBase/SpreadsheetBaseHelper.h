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

#include "Engine/Spreadsheet/Formats/NumberFormatter.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class ObjectRef;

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
    // with an ASCII letter, holds a character other than an ASCII
    // letter, digit, "_" or ".", or reads as a column or a cell (one to three
    // letters, then digits only or nothing).
    static bool SheetNameNeedsEncoding(const String* name);
    // The name as it goes before "!": in single quotes with inner quotes
    // doubled when it needs them, else as it is.
    static Ref<MutableString> EncodeSheetName(const String* name);

    // True when the four characters at position are "#,##".
    static bool ThousandSeparatorAtPosition(const String* format, uint32_t position);

    // ---- Number formats: built-in format ids 0 to 49 and their codes, the
    // builders from display settings to an id or a code, currency tokens,
    // the split of a code into sections and the reading of settings from a
    // code. A builder answers a built-in id, or -1 after placing a new code
    // in its out box (which may be null).
    static int32_t GetNumberNumberFormat(int32_t decimals, bool thousands, int32_t negativeStyle, ObjectRef* code);
    static int32_t GetCurrencyNumberFormat(
        int32_t decimals, bool thousands, int32_t negativeStyle, int32_t currency, ObjectRef* code);
    static int32_t GetAccountingNumberFormat(int32_t decimals, int32_t currency, ObjectRef* code);
    static int32_t GetPercentageNumberFormat(int32_t decimals, ObjectRef* code);
    static int32_t GetEngineeringNumberFormat(int32_t decimals, ObjectRef* code);
    static int32_t GetDateNumberFormat(const String* pattern, ObjectRef* code);
    static int32_t GetTimeNumberFormat(const String* pattern, ObjectRef* code);
    static int32_t GetFractionNumberFormat(int32_t fractionType, ObjectRef* code);
    static int32_t GetTextNumberFormat() { return 49; }
    static int32_t GetCustomNumberFormat(const String* custom, ObjectRef* code);
    // The builder over every display setting at once: it has no built-in
    // answer for any combination, so it always answers -1 and leaves code
    // untouched; callers use the builder of the display type instead.
    static int32_t GetNumberFormat(int32_t displayType, int32_t decimals, bool thousands, int32_t negativeStyle,
        int32_t currency, const String* datePattern, const String* timePattern, int32_t fractionType,
        const String* custom, ObjectRef* code);
    // The code of a built-in id (new), or null for General and ids without
    // a code.
    static RefPtr<String> FormatStringFromFormatType(int32_t id);
    // 0 for null, empty or "General"; the id of an equal built-in code; -1.
    static int32_t FormatTypeFromFormatString(const String* code);
    // The display type of a built-in id with its settings; -1 for ids
    // without settings. Every out argument given is written.
    static int32_t SetupFormatSettingsFromFormatType(int32_t id, int32_t* decimals, bool* thousands,
        int32_t* negativeStyle, int32_t* currency, ObjectRef* pattern, int32_t* fractionType);
    static Ref<MutableString> GetNumberFormatString(int32_t decimals, bool thousands, int32_t negativeStyle);
    // The brace pattern ("{yyyy}-{mm}-{dd}") as a code; null for null.
    static RefPtr<MutableString> GetDateTimeNumberFormatString(const String* pattern);
    static int32_t GetFormatDecimalPlaces(const String* code);
    static bool GetFormatNegativeSymbol(const String* code);
    static bool GetFormatBracketNegatives(const String* code);
    // The section without its "_x" and "*x" pairs and escapes; null for an
    // empty one.
    static RefPtr<MutableString> UnmodifyFormatPart(const String* section);

    // The token a code writes for a currency ("[$€-2]", or the quoted
    // symbol of the default currency); a constant, null for none.
    static String* GetCurrencyCodeFormatString(int32_t currency);
    // The currency a token or a whole code names; -1 for none.
    static int32_t GetFormatCurrencyCode(const String* text);
    static Ref<MutableString> GetCurrencyFormatString(
        int32_t decimals, bool thousands, int32_t negativeStyle, int32_t currency);
    static Ref<MutableString> GetAccountingFormatString(int32_t decimals, int32_t currency);

    // Cuts a code at each ";" outside quotes and escapes; always at least
    // one part.
    static void SplitCustomFormatStrIntoArray(const String* code, std::vector<Ref<String>>& parts);
    // One section: its colour and condition taken off, its tags rewritten.
    static NumFmtObj ProcessNumFmtPart(const String* section, int32_t defaultOperator);
    // "[Red]" (any letter case) and "[ColorN]" (N from 1 to 56).
    static bool ProcessNumFmtColorPart(std::u16string_view bracket, uint32_t* color);
    // "[>=100]" and the like; "=" and "<>" included.
    static bool ProcessNumFmtOperatorPart(std::u16string_view bracket, double* value, int32_t* op);
    // The display type and settings a code (with its file format id)
    // expresses; formatter receives a new NumberFormatter for the code.
    static int32_t SetupFormatSettingsFromFormatString(const String* code, int32_t formatId, ObjectRef* formatter,
        int32_t* decimals, bool* thousands, int32_t* negativeStyle, int32_t* currency, int32_t* fractionType,
        ObjectRef* pattern);
};

} // namespace kelmo
