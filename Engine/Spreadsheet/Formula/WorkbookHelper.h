#pragma once

// Class operations shared by the cell model and the formula engine: typed
// reads of a content or cell, the texts of logical and error values, number
// and logical recognition in text, the evaluation stack, and the small text
// edits of typed entry.

#include "Engine/Spreadsheet/Formula/CellContentBase.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class Cell;
class DefinedName;
class CellFormat;
class CellFormatBase;
class FmtDets;
class FormatGradientInfo;
class KelmoGradient;
class Object;
class SpreadsheetColor;
class Worksheet;
class WorksheetError;
class ObjectRef;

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
    // ---- Colours and gradients of exchange records (WorkbookHelperFormat.cpp)
    // The engine colour of a file colour: type 1 its own value, the others
    // through the sheet's back-end; 0xFFFFFF00 (no colour) for none, for
    // type 0 and without a back-end.
    static uint32_t GetRGBAColorFromSpreadsheetColor(const SpreadsheetColor* color, Worksheet* worksheet);
    // A new drawing gradient from a file gradient: linear gives style 0,
    // path style 3; the fill-to rectangle picks a direction (0.5 all round
    // 2, all 0 0, 1 1 0 0 1, 0 0 1 1 3, all 1 4; else the default); the
    // stops in order, as many as the record really holds.
    static Ref<KelmoGradient> GetKelmoGradientFromFormatGradientInfo(
        const FormatGradientInfo* info, Worksheet* worksheet);

    // 0 for a null cell, else the cell's type.
    static int32_t GetCellType(Cell* cell);

    // "TRUE" or "FALSE", a new string.
    static Ref<String> GetLogicalValueText(bool value);
    // The error's text, a new string; none for a code without text.
    static RefPtr<String> StringFromErrorType(int32_t code);

    // The number as display text: through the format's number component
    // (a stored format, or a position's display format) when the position
    // has one, else General; a new string owned by the
    // caller. date1904 selects the workbook's date system.
    static Ref<MutableString> GetNumericValue(
        FmtDets* details, const CellFormatBase* format, double number, bool date1904);
    // The text as display text; a new reference.
    static RefPtr<String> GetTextValue(FmtDets* details, const CellFormatBase* format, const String* text);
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
    // The number a text stands for where a value is wanted: what
    // NumberFromString reads, or that written with spaces around, the
    // locale's currency symbol before or after, thousands separators
    // between groups of three digits, or a closing percent sign (50% is
    // 0.5).
    static bool NumberFromValueText(const String* text, double* number);
    // What a text gives where an operator or a function wants a number:
    // what NumberFromValueText reads, a negative number in brackets
    // ("(5)" is -5), or a date, a time, or a date and a time as typed
    // entry reads them (their serial in the date system given).
    static bool NumberFromTextOperand(const String* text, bool is1904, double* number);
    // The serial of a date written with its month's name, as typed entry
    // takes it: "18-Jan-2019", "18 January 2019", "Jan 18, 2019", "Jan-2019"
    // (its first day); two-digit years 0 to 29 are 2000 to 2029, 30 to 99
    // 1930 to 1999. Names in English or the locale's, any letter case.
    static bool SerialFromMonthNameDate(const String* text, bool is1904, double* serial);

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
    // The plain text of a content by its type (WorkbookHelperDisplayString.cpp):
    // empty content sets output to empty; a text, a number (up to 15
    // significant digits, the exponent form below 1e-19 and from 1e20) or
    // TRUE/FALSE is appended; other types append nothing. stack and errors
    // go to the content's value getters.
    static void DisplayStringFromCellBase(CellContentBase* content, CellContext* context, MutableString& output,
        CellStack* stack, WorksheetError* errors);

    // ---- formula: coercions, error texts, operators and precedence,
    // date and time entry (WorkbookHelperEvaluation.cpp)

    // The code of an error text (any letter case) among #NULL! to
    // #GETTING_DATA (1 to 8); 0 for any other text.
    static int32_t ErrorTypeFromString(const String* text);
    // Whether a content counts as a number (YES for no content); the allow
    // flag lets a reference's text or logical count.
    static bool CanCellContentBeTreatedAsValue(
        CellContentBase* content, CellContext* context, bool allowReference, CellStack* stack, WorksheetError* errors);
    static bool CanCellContentBeTreatedAsLogical(
        CellContentBase* content, CellContext* context, CellStack* stack, WorksheetError* errors);
    static bool GetCellContentValueAsLogical(
        CellContentBase* content, CellContext* context, CellStack* stack, WorksheetError* errors);
    static bool IsNumeric(int32_t type) { return type == 2; }
    static bool IsNumericOrEmpty(int32_t type) { return type == 2 || type == 0; }
    static bool IsNumericLogicalOrEmpty(int32_t type) { return type == 2 || type == 6 || type == 0; }

    // Operator texts: "&" 18, "*" 4, "+" 2, "-" 3, "/" 5, "=" 7, "^" 14,
    // "<>" 8, "<=" 12, "<" 9, ">=" 11, ">" 10; twoChars tells a two-unit
    // form. The outputs are written only when given.
    static bool IsOperator(char16_t c, char16_t next, int32_t* code, bool* twoChars);
    // "-" 16, "+" 17.
    static bool IsUnaryOperator(char16_t c, int32_t* code);
    static bool IsOperatorString(const String* text, int32_t* code);
    static bool IsUnaryOperatorString(const String* text, int32_t* code);
    static bool IsEquationType(int32_t code, bool includeUnary);
    // The binding level of a code, tightest first: 0 unary, 1 power,
    // 2 multiplication and division, 3 addition and subtraction,
    // 4 concatenation, 5 comparisons (and unknown codes).
    static int32_t GetOperatorLevel(int32_t code);
    // The operands of an operator chain: a side that is absent or bracketed
    // counts one; 1 for a content that is not an operator node.
    static uint32_t CountEquationNodes(CellContentBase* content);
    // Re-shapes an operator chain in place by precedence: unary operators
    // bind tightest (right to left), then power, multiplication and
    // division, addition and subtraction, concatenation and comparisons,
    // each left to right; bracketed operands are atoms re-shaped on their
    // own. Linear in the chain's length and without recursion along it.
    static void SetupCellContentOperatorPrecedences(CellContentBase* content);
    // The tree of operands[0] ops[0] operands[1] ... by the same rules; the
    // top operator is handed back through the three outputs instead of being
    // made into a node (none when there is no operator). Operands may be
    // none (the left side of a unary operator).
    static void BuildOperatorTree(std::vector<RefPtr<CellContentBase>>& operands, const std::vector<int32_t>& ops,
        RefPtr<CellContentBase>* lhs, int32_t* op, RefPtr<CellContentBase>* rhs);
    // The depth of a content tree (1 for a leaf), counted without
    // recursion; stops counting past limit.
    static uint32_t GetContentDepth(CellContentBase* content, uint32_t limit);

    // Dates and times typed as text (the locale's separators): a new date
    // value or none. The box, when given, receives the format typed.
    static RefPtr<Date> DateFromString(const String* text, bool withSingle, ObjectRef* format);
    // A time of 24 hours or more gets an elapsed-hours format.
    static RefPtr<Date> TimeFromString(const String* text, bool withSingle, ObjectRef* format);
    // A date, a time, or a date and a time after a space; kind (in: the
    // kind to report when nothing is read) receives 4 for a date, 5 for a
    // time.
    static RefPtr<Date> DateTimeFromString(const String* text, int32_t* kind, ObjectRef* format);

    // ---- funcs: function calls (function names, ranges as values) and the
    // shared maths of the function handlers (WorkbookHelperMaths.cpp)

    // Whether the name (any letter case) is a registered function, supported
    // or not; the number is written only when it is.
    static bool IsFunctionName(const String* name, int32_t* function);
    // The registered name of the number, a new string; "#NAME?" for a number
    // nobody registered.
    static Ref<String> GetFunctionString(int32_t function);
    // Whether the content is a range of more than one cell.
    static bool IsMultiValueRange(CellContentBase* content, CellContext* context);
    // Whether a one-value argument stands for no value: a range of more than
    // one cell that the formula's row (a one-column range) or column (a
    // one-row range) does not cross. Any other range stands for the cell
    // GetValueToUse picks, as a typed-in reference to that cell would.
    static bool HasNoValueToUse(CellContentBase* content, CellContext* context);
    // x truncated toward zero to 32 bits, saturating at the limits; NaN
    // gives 0. The plain cast is undefined outside the range.
    static int32_t SaturatingInt32(double x);
    // The numeric routines below record a domain error in the sink (none
    // drops it) and then answer 0.
    // n!; #NUM! below 0 and above 170, whose factorial is no finite double.
    static double Factorial(int32_t n, WorksheetError* errors);
    static double Ceiling(double number, double significance, WorksheetError* errors);
    static double Floor(double number, double significance, WorksheetError* errors);
    static double NaturalLog(double x, WorksheetError* errors);
    static double BaseLog(double number, double base, WorksheetError* errors);
    static double Log10(double x, WorksheetError* errors);
    static double ASinh(double x);
    static double ACosh(double x, WorksheetError* errors);
    static double ATanh(double x, WorksheetError* errors);

    // ---- engfuncs: one-value arguments of the numeric handlers
    // (WorkbookHelperScalars.cpp)
    // The number of an argument that must give one value: a range of more
    // than one cell and a value that is not numeric-like give false with
    // #VALUE! (3) in error, an error value gives false with its own code.
    // The value's type (0 empty, 1 text, 2 number, 6 logical, 7 error) comes
    // back when asked, for handlers that also refuse logicals.
    static bool GetScalarArgumentNumber(CellContentBase* argument, CellContext* context, CellStack* stack,
        double* number, int32_t* error, int32_t* type = nullptr);

    // ---- refs: references, defined names and table references
    // (WorkbookHelperEvaluation.cpp)

    // Makes every relative reference and range of the tree absolute for
    // the context (a defined name's copy before its use); iterative.
    static void MakeReferencesAbsolute(CellContentBase* content, CellContext* context);
    // The guard of defined names being evaluated: the record entered for
    // the cell of the context. False, entering nothing, when the record is
    // already inside its own evaluation for that cell, or when names nest
    // deeper than SpreadsheetLimits::kMaxNameNesting.
    static bool PushDefinedName(const DefinedName* record, CellContext* context);
    static void PopDefinedName();
    // The node a function's argument stands for: the reference or range
    // behind a defined name or a table reference, else the argument.
    static CellContentBase* GetArgumentReference(CellContentBase* argument, CellContext* context);

    // ---- textfuncs: arguments as the text, date and time, rounding and
    // information functions read them (WorkbookHelperText.cpp)

    // Whether the context's worksheet counts serials in the 1904 system;
    // false without a worksheet.
    static bool Use1904DateSystemOf(CellContext* context);
    // The value text of a value (GetCellContentValueAsText, the locale's
    // separator): empty for no value, never none.
    static Ref<String> ArgumentValueText(CellContentBase* value, CellContext* context, CellStack* stack);
    // The display text of a value (DisplayStringFromCellBase).
    static Ref<String> ArgumentDisplayText(CellContentBase* value, CellContext* context, CellStack* stack);
    // Whether the value is numeric-like (a number, a logical, no value, or
    // a text that is empty or reads as a number); its number is written then.
    static bool ArgumentAsNumber(CellContentBase* value, CellContext* context, CellStack* stack, double* number);
    // x truncated toward zero to 64 bits, saturating; NaN gives 0.
    static int64_t SaturatingInt64(double x);

    // ---- finfuncs: day-count bases of the financial functions
    // (WorkbookHelperFinance.cpp). Dates are serials of the date system
    // is1904 selects, read to the whole day's fields; serials that are
    // negative, not numbers or beyond the calendar read as 31 December 1899
    // (callers refuse them first).

    // The day count (days set) or the year fraction of the convention:
    // 0 US 30/360, 1 actual/actual, 2 actual/360, 3 actual/365, 4 European
    // 30/360; 0 for any other basis. Signed: an end before the start counts
    // down.
    static double Basis(double start, double end, int32_t basis, bool days, bool is1904);
    // The 30/360 day counts, US (NASD month ends) and European, or that
    // count over 360.
    static double Basis0(double start, double end, bool days, bool is1904);
    static double Basis4(double start, double end, bool days, bool is1904);
    // The actual/actual year fraction, a magnitude: the dates are taken in
    // order, so swapping them changes nothing.
    static double Basis1(double start, double end, bool is1904);
    // Whether the content (a defined name resolved) is a range or an array:
    // the lists of cash flows and dates.
    static bool IsRangeOrArray(CellContentBase* content, CellContext* context);
    // The index-th value of a range (row by row, evaluated) or an array,
    // borrowed; none for an empty cell or past the end. Any other content
    // has only itself, at index 0.
    static CellContentBase* GetNthListValue(
        CellContentBase* list, int64_t index, CellContext* context, CellStack* stack);
    // The number of places of a list GetNthListValue can find a value in: a
    // range's rows down to its last used row (a whole column of an empty
    // sheet has none); 1 for any other content.
    static int64_t GetListExtent(CellContentBase* list, CellContext* context);
    // The number of a value that is a number, or text that reads as one.
    static bool NumericValueOf(CellContentBase* value, CellContext* context, CellStack* stack, double* number);

private:
    static inline uint16_t s_usDefaultCountryCode = 1;
};

} // namespace kelmo
