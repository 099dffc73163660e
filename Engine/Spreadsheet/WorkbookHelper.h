#pragma once

// Class operations shared by the cell model and the formula engine: typed
// reads of a content or cell, the texts of logical and error values, number
// and logical recognition in text, the evaluation stack, and the small text
// edits of typed entry.

#include "Engine/Spreadsheet/CellContentBase.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class Cell;
class CellFormat;
class FmtDets;
class Object;
class WorksheetError;

class WorkbookHelper final {
public:
    WorkbookHelper() = delete;

    static uint16_t get_usDefaultCountryCode() { return s_usDefaultCountryCode; }
    static void set_usDefaultCountryCode(uint16_t code) { s_usDefaultCountryCode = code; }

    // 0 for no content, else the content's type.
    static int32_t GetCellContentType(CellContentBase* content, CellContext* context, CellStack* stack);
    static double GetCellContentValueAsNumber(
        CellContentBase* content, CellContext* context, CellStack* stack, WorksheetError* errors);
    // A new reference, or none for no content.
    static RefPtr<String> GetCellContentValueAsText(
        CellContentBase* content, CellContext* context, int32_t localised, CellStack* stack, WorksheetError* errors);
    // 0 for a null cell, else the cell's type.
    static int32_t GetCellType(Cell* cell);

    // "TRUE" or "FALSE", a new string.
    static Ref<String> GetLogicalValueText(bool value);
    // The error's text, a new string; none for a code without text.
    static RefPtr<String> StringFromErrorType(int32_t code);

    // The number as display text: through the format's number component
    // when the position has one, else General; a new string owned by the
    // caller. date1904 selects the workbook's date system.
    static Ref<MutableString> GetNumericValue(FmtDets* details, const CellFormat* format, double number, bool date1904);
    // The text as display text; a new reference.
    static RefPtr<String> GetTextValue(FmtDets* details, const CellFormat* format, const String* text);
    // The General text of a number (general form, locale separator when
    // localised) into target.
    static void FormatNumberAsGeneralText(MutableString& target, double number, bool localised);

    // A range or array result resolved to the one value for the context's
    // position; a reference for the caller.
    static RefPtr<CellContentBase> GetValueToUse(CellContentBase* value, CellContext* context);

    // True when the text is "true" or "false" without regard to case; flag
    // receives true only for "true".
    static bool LogicalValueFromString(const String* text, bool* flag);
    // Whether the text is a number (the locale's decimal separator, an
    // optional sign and exponent); number is written only on success. A
    // number too large for a double is not a number.
    static bool NumberFromString(const String* text, double* number);

    // Pushes the cell unless it is already on the stack (by identity) or the
    // stack is at its depth cap; answers whether it was pushed.
    static bool PushCell(CellStack* stack, Cell* cell);
    static void PopCell(CellStack* stack, Cell* cell);

    // Text edits of typed entry, each a new editable copy.
    static Ref<MutableString> RemoveBrackets(const String* text);
    static Ref<MutableString> RemoveCurrencySymbol(const String* text);
    static Ref<MutableString> RemovePercentageSymbol(const String* text);
    static bool IsCurrencySymbol(char16_t unit);

    // ---- Number formats: rendering a value by one section of a format
    // code (NumberFormatter splits codes and picks the section). Results
    // are new strings owned by the caller.
    // A number or a date by a number or date-time section. With an error
    // sink (codes typed by the user) the section is checked and a bad one
    // marks the sink and gives the empty text; details, when given, receive
    // the pad and character-space positions; minus asks for a leading "-".
    static Ref<MutableString> GetFormattedNumberString(
        double value, const String* section, bool date1904, WorksheetError* errors, FmtDets* details, bool minus);
    // A text by a text section ("@" stands for the text).
    static Ref<MutableString> GetFormattedTextString(
        const String* text, const String* section, Object* unused, FmtDets* details);
    // The General text: the exponent form from 1e11 and below 1e-9, else
    // up to 15 significant digits and 9 decimals.
    static Ref<MutableString> GetGeneralNumberFormatString(double value, bool date1904);
    // Whether a thousands separator follows a digit placeholder before any
    // decimal separator (quoted and escaped text skipped).
    static bool HasThousandSeparator(std::u16string_view section, char16_t decimal, char16_t thousands);
    // The closest fraction to remainder (0 <= r < 1) with a denominator of
    // at most digits digits; false when none but a whole number is closest
    // (whole is then raised by one when the closest is 1/1).
    static bool GetNumeratorDenominatorFromRemAndDecPlaces(
        double remainder, int32_t digits, double* whole, uint64_t* numerator, uint64_t* denominator);
    // The closest numerator over a fixed denominator; ties go to the larger.
    static bool GetNumeratorFromDenominator(double remainder, uint64_t denominator, double* whole, uint64_t* numerator);
    // The floor of the decimal logarithm of a positive finite value; 0 for
    // 0 and for values that are not finite.
    static int32_t Pow10(double value);
    // The decimal text of value, padded on the left with fill to width.
    static Ref<MutableString> FormattedMidIntWithPrefixChrs(int64_t value, int32_t width, char16_t fill);
    static bool IsAM(int32_t hour) { return ((hour % 24) + 24) % 24 < 12; }

private:
    static inline uint16_t s_usDefaultCountryCode = 1;
};

} // namespace kelmo
