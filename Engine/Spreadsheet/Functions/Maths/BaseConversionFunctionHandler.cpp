/*
 * Converts numbers between binary, octal, decimal and hexadecimal notation for twelve functions
 * that share one handler. The function number picks a row of kConversions, which names the source
 * and target notation. DoSetupCache checks the argument, reads its digits into a 64-bit integer (a
 * decimal source is taken as the number it is) and writes the target digits, padded with zeros if
 * a places count is given. Ten digits are the longest text and carry the sign as two's complement.
 * Failed digit checks are recorded in a WorksheetError, which has to be looked at before the
 * number is used.
 */
#include "Engine/Spreadsheet/Functions/Maths/BaseConversionFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <cmath>

namespace kelmo {

namespace {

enum Notation { kBinary, kOctal, kDecimal, kHexadecimal };

struct Conversion {
    int32_t function;
    const char16_t* name;
    Notation from;
    Notation to;
};

// The constructor and DoSetupCache both search this table. A function number without a row gets no
// name and answers error 6.
constexpr Conversion kConversions[] = {
    { 305, u"BIN2DEC", kBinary, kDecimal },
    { 306, u"DEC2BIN", kDecimal, kBinary },
    { 307, u"HEX2DEC", kHexadecimal, kDecimal },
    { 308, u"DEC2HEX", kDecimal, kHexadecimal },
    { 309, u"HEX2BIN", kHexadecimal, kBinary },
    { 310, u"BIN2HEX", kBinary, kHexadecimal },
    { 311, u"DEC2OCT", kDecimal, kOctal },
    { 312, u"OCT2DEC", kOctal, kDecimal },
    { 313, u"HEX2OCT", kHexadecimal, kOctal },
    { 314, u"OCT2HEX", kOctal, kHexadecimal },
    { 315, u"BIN2OCT", kBinary, kOctal },
    { 316, u"OCT2BIN", kOctal, kBinary },
};

const Conversion* FindConversion(int32_t function)
{
    for (const Conversion& conversion : kConversions) {
        if (conversion.function == function)
            return &conversion;
    }
    return nullptr;
}

// Bits per digit and the two's-complement width of each notation.
struct NotationShape {
    // The base itself: 2, 8 or 16.
    int64_t radix;
    // The width of ten digits: 10 times 1, 3 or 4 bits.
    int bits;
};

// Decimal would fall into the hexadecimal case, so callers pass only the other three notations.
NotationShape ShapeOf(Notation notation)
{
    switch (notation) {
    case kBinary:
        return { 2, 10 };
    case kOctal:
        return { 8, 30 };
    default:
        return { 16, 40 };
    }
}

int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    // Above every radix in use, so the comparison in CheckDigits refuses the character.
    return 99;
}

// An empty text passes and later reads as 0. The limit of ten digits keeps every value within 40
// bits, so ReadDigits cannot overflow.
bool CheckDigits(const std::u16string& text, int radix, WorksheetError* errors)
{
    bool valid = text.size() <= 10;
    for (size_t i = 0; valid && i < text.size(); ++i)
        valid = DigitValue(text[i]) < radix;
    if (!valid && errors)
        errors->SetInvalidNumber();
    return valid;
}

// A checked text of the notation as a number; ten digits are two's
// complement over the notation's width.
int64_t ReadDigits(const std::u16string& text, Notation notation)
{
    const NotationShape shape = ShapeOf(notation);
    int64_t value = 0;
    for (char16_t c : text)
        value = value * shape.radix + DigitValue(c);
    // Binary 1111111110 is 1022 with bit 9 set, so 1024 is subtracted and the result is -2. Nine
    // digits or fewer are never negative: 111111111 is 511.
    if (text.size() == 10 && (value >> (shape.bits - 1)) & 1)
        value -= int64_t(1) << shape.bits;
    return value;
}

std::optional<std::u16string> WriteDigits(double number, Notation notation, WorksheetError* errors)
{
    const NotationShape shape = ShapeOf(notation);
    // For binary the limit is 512: -512 and 511.9 pass, 512 does not, and -512.5 is refused
    // although its whole part would fit.
    const double limit = double(int64_t(1) << (shape.bits - 1));
    // The whole value is tested before it is truncated.
    if (!std::isfinite(number) || number >= limit || number < -limit) {
        if (errors)
            errors->SetInvalidNumber();
        return std::nullopt;
    }
    int64_t value = int64_t(std::trunc(number));
    // In binary, -2 becomes 1022 and is written 1111111110. The sum has its top bit set, so a
    // negative number comes out with exactly ten digits.
    if (value < 0)
        value += int64_t(1) << shape.bits;
    // The loop below would produce no digit at all for zero.
    if (value == 0)
        return std::u16string(u"0");
    std::u16string digits;
    while (value > 0) {
        // Digits come out lowest first, so each goes in front of the ones before it.
        digits.insert(digits.begin(), u"0123456789ABCDEF"[value % shape.radix]);
        value /= shape.radix;
    }
    return digits;
}

// Looks at the decimal digits of a number that is meant to be read in another notation: 102 fails
// for binary because of its 2. Zero and negative numbers skip the loop and pass, so the caller has
// to test the sign itself.
bool CheckNumberDigits(double number, int maxDigit)
{
    // The negated test also refuses NaN. 10000000000 passes here, but its eleven digits fail the
    // length check in CheckDigits.
    if (!(number <= 10000000000.0))
        return false;
    while (number > 0) {
        if (std::fmod(std::floor(number), 10) > maxDigit)
            return false;
        number = std::floor(number / 10);
    }
    return true;
}

// The argument as digits: a text as it stands, a number by the decimal
// digits of its whole part ("0" for none).
std::u16string ArgumentDigits(CellContentBase* value, CellContext* context, CellStack* stack)
{
    // A text keeps its leading zeros, and they count towards the ten digits allowed.
    if (WorkbookHelper::GetCellContentType(value, context, stack) == 1) {
        RefPtr<String> text = WorkbookHelper::GetCellContentValueAsText(value, context, -1, stack, nullptr);
        return text ? std::u16string(text->View()) : std::u16string();
    }
    const double number = std::trunc(WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr));
    // Past 10^19 no notation could take the digits anyway.
    if (!std::isfinite(number) || std::fabs(number) >= 1e19)
        return u"99999999999";
    std::string ascii = std::to_string(int64_t(number));
    return std::u16string(ascii.begin(), ascii.end());
}

// True for functions that write digits as text; only these accept a second argument, the places
// count.
bool ToText(int32_t function)
{
    const Conversion* conversion = FindConversion(function);
    return conversion && conversion->to != kDecimal;
}

// The places count: 0 when the argument is omitted, else 1 to 10 after
// truncation, or the error code it gives (#VALUE! for a logical or a text
// that is no number, #NUM! out of range, an empty cell being 0).
int32_t ReadPlaces(CellContentBase* argument, CellContext* context, CellStack* stack, int32_t* places)
{
    *places = 0;
    if (!argument)
        return 0;
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return 3;
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
    if (type == 7)
        return value->GetErrorValue(context, stack);
    if (type == 6 || !WorkbookHelper::CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr))
        return 3;
    const double count
        = std::trunc(type == 0 ? 0 : WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr));
    // 10.9 is cut to 10 and passes, 0.9 becomes 0 and fails. The negation refuses NaN too.
    if (!(count >= 1 && count <= 10))
        return 6;
    *places = int32_t(count);
    return 0;
}

} // namespace

BaseConversionFunctionHandler::BaseConversionFunctionHandler(int32_t function)
    : FunctionHandler(8, function, nullptr, ToText(function) ? 1 : 2, 0, 1, ToText(function) ? 2 : 1, nullptr)
{
    // The base class was given a null name, so the name is set from the table here.
    if (const Conversion* conversion = FindConversion(function)) {
        Ref<String> name = String::Create(conversion->name);
        SetName(name.get());
    }
    m_bPassRangesAsIs = true;
}

// Refused text gives 0, just like a real zero, so callers must check errors to tell them apart.
// Ten binary digits span -512 to 511 and fit the return type easily.
int32_t BaseConversionFunctionHandler::Bin2Dec(const std::u16string& text, WorksheetError* errors)
{
    return CheckBinaryString(text, errors) ? int32_t(ReadDigits(text, kBinary)) : 0;
}

int32_t BaseConversionFunctionHandler::Oct2Dec(const std::u16string& text, WorksheetError* errors)
{
    return CheckOctalString(text, errors) ? int32_t(ReadDigits(text, kOctal)) : 0;
}

// Needs 64 bits, since ten hexadecimal digits are 40 bits wide.
int64_t BaseConversionFunctionHandler::Hex2Dec(const std::u16string& text, WorksheetError* errors)
{
    if (!CheckHexadecimalString(text, nullptr)) {
        if (errors)
            errors->SetInvalidNumber();
        return 0;
    }
    return ReadDigits(text, kHexadecimal);
}

// An empty optional means the number is outside the range that ten digits can hold.
std::optional<std::u16string> BaseConversionFunctionHandler::Dec2Bin(double number, WorksheetError* errors)
{
    return WriteDigits(number, kBinary, errors);
}

std::optional<std::u16string> BaseConversionFunctionHandler::Dec2Oct(double number, WorksheetError* errors)
{
    return WriteDigits(number, kOctal, errors);
}

std::optional<std::u16string> BaseConversionFunctionHandler::Dec2Hex(double number, WorksheetError* errors)
{
    return WriteDigits(number, kHexadecimal, errors);
}

bool BaseConversionFunctionHandler::CheckBinaryString(const std::u16string& text, WorksheetError* errors)
{
    return CheckDigits(text, 2, errors);
}

bool BaseConversionFunctionHandler::CheckOctalString(const std::u16string& text, WorksheetError* errors)
{
    return CheckDigits(text, 8, errors);
}

bool BaseConversionFunctionHandler::CheckHexadecimalString(const std::u16string& text, WorksheetError* errors)
{
    return CheckDigits(text, 16, errors);
}

bool BaseConversionFunctionHandler::CheckBinaryNumber(double number)
{
    return CheckNumberDigits(number, 1);
}

bool BaseConversionFunctionHandler::CheckOctalNumber(double number)
{
    return CheckNumberDigits(number, 7);
}

void BaseConversionFunctionHandler::DoSetupCache(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    const Conversion* conversion = FindConversion(m_eFunction);
    if (!conversion)
        return CacheError(6);
    CellContentBase* argument = arguments.empty() ? nullptr : arguments[0].get();
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return CacheError(3);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
    // Logicals are turned away here, before the numeric test could accept them.
    if (type == 6)
        return CacheError(3);
    if (type == 7)
        return CacheError(value->GetErrorValue(context, stack));
    const bool numericLike = WorkbookHelper::CanCellContentBeTreatedAsValue(value.get(), context, true, stack, nullptr);
    // The 0 for a value that is not numeric is only a filler, so every use of number must go with
    // a test of numericLike.
    const double number
        = numericLike ? WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr) : 0;

    Ref<WorksheetError> errors = WorksheetError::Create();
    int64_t decimal = 0;
    switch (conversion->from) {
    case kDecimal:
        // A non-numeric decimal source gives error 3, whereas binary and octal sources give error
        // 6 for the same input.
        if (!numericLike)
            return CacheError(3);
        break;
    case kBinary:
    case kOctal: {
        const bool digitsOk = conversion->from == kBinary ? CheckBinaryNumber(number) : CheckOctalNumber(number);
        // The number must be whole, not negative and made of allowed digits. Its length is checked
        // only afterwards, on the text, by Bin2Dec or Oct2Dec.
        if (!numericLike || !(number >= 0) || MobileHelper::DecimalPlaces(number) != 0 || !digitsOk)
            return CacheError(6);
        const std::u16string digits = ArgumentDigits(value.get(), context, stack);
        decimal = conversion->from == kBinary ? Bin2Dec(digits, errors.get()) : Oct2Dec(digits, errors.get());
        break;
    }
    case kHexadecimal: {
        // A text such as "FF" is not numeric and goes straight to the digit check. Other values
        // must be whole and not negative, and the number 10 is then read as the digits 10, giving
        // 16.
        if (type != 1 && (!numericLike || !(number >= 0) || MobileHelper::DecimalPlaces(number) != 0))
            return CacheError(6);
        decimal = Hex2Dec(ArgumentDigits(value.get(), context, stack), errors.get());
        break;
    }
    }
    // A failed read left 0 in decimal; without this test it would pass for a real zero.
    if (errors->HasError())
        return CacheError(errors->GetErrorType());

    // Returns before the places count is read, as a number has no padding.
    if (conversion->to == kDecimal)
        return CacheNumber(double(decimal));
    int32_t places = 0;
    if (const int32_t error = ReadPlaces(arguments.size() > 1 ? arguments[1].get() : nullptr, context, stack, &places))
        return CacheError(error);
    // A decimal source keeps its fraction, because WriteDigits tests the range before cutting it
    // off.
    const double source = conversion->from == kDecimal ? number : double(decimal);
    std::optional<std::u16string> text = WriteDigits(source, conversion->to, errors.get());
    if (!text)
        return CacheError(errors->HasError() ? errors->GetErrorType() : 6);
    // A negative number keeps its ten digits whatever the count.
    if (places > 0 && std::trunc(source) >= 0) {
        // With the number 5 in binary, "101" and 8 places, five zeros are put in front to give
        // "00000101"; with 2 places the digits do not fit and the result is error 6.
        if (text->size() > size_t(places))
            return CacheError(6);
        text->insert(0, size_t(places) - text->size(), u'0');
    }
    Ref<String> result = String::Create(*text);
    SetCachedValue(adoptRef(new CellStringContent(nullptr, result.get())), context, stack);
}

} // namespace kelmo
