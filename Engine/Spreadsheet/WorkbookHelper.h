#pragma once

// Class operations shared by the cell model and the formula engine: typed
// reads of a content or cell, the texts of logical and error values, number
// and logical recognition in text, the evaluation stack, and the small text
// edits of typed entry.

#include "Engine/Spreadsheet/CellContentBase.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class Cell;
class CellFormat;
class FmtDets;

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

private:
    static inline uint16_t s_usDefaultCountryCode = 1;
};

} // namespace kelmo
