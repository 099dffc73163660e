/*
 * Computes the worksheet functions that convert or tidy text, with one function number per handler
 * object. The constructor fixes how arguments arrive, DoSetupCache picks a Setup method by number,
 * and that method reads its arguments through WorkbookHelper and finishes by caching one text,
 * number or error. Most methods keep the same order: refuse an argument that has no value to use,
 * fetch the value, then convert it. FixedFormat and Trim touch no cells or handler state, so they
 * can be called without a handler.
 */
#include "Engine/Spreadsheet/Functions/Text/TextConvertFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formats/NumberFormatter.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Platform/Foundation/Unicode.h"

#include <charconv>
#include <cmath>

namespace kelmo {

namespace {

// These are the numbers DoSetupCache dispatches on, so a new function needs a case in both places.
// An unknown number gives null here and #VALUE! there.
String* TextConvertDescription(int32_t function)
{
    switch (function) {
    case 42:
        return KSTR("The FIXED() function rounds a number to the specified number of decimals, formats the number in "
                    "decimal format using a period and commas, and returns the result as text.");
    case 62:
        return KSTR("The DOLLAR() function returns the number argument formatted as a currency text string.");
    case 58:
        return KSTR("The TEXT() function converts a value to text in a specific number format.");
    case 109:
        return KSTR("The TRIM() function removes all spaces from a text string except single spaces between words.");
    case 108:
        return KSTR("The CLEAN() function removes non-printable characters.");
    case 116:
        return KSTR("The CODE() function returns the ASCII code of the first character of the text argument.");
    case 111:
        return KSTR("The CHAR() function returns a text that is the character of the ASCII code argument.");
    case 54:
        return KSTR("The T() function checks whether a value is text and returns the text if it is and the empty "
                    "string if it is not.");
    case 106:
        return KSTR("The LOWER() function converts all the letters in a text string to lower case.");
    case 107:
        return KSTR("The UPPER() function converts all the letters in a text string to upper case.");
    case 112:
        return KSTR("The PROPER() function converts the first letter of each word to upper case and the rest to lower "
                    "case.");
    case 105:
        return KSTR("The CONCATENATE() function joins text together.");
    default:
        return nullptr;
    }
}

// The number rounded to decimals places, half away from zero, on its
// 15-digit decimal form; decimals below 1 round to tens, hundreds and on.
double TextConvertRound(double number, int32_t decimals)
{
    // The largest double is about 1.8e308, less than half of 1e309, so rounding to 309 or more
    // places left of the point gives 0 for any finite number.
    if (decimals < -308)
        return 0;
    // With decimals of -2, 1250 becomes 1300. Rounding up near the top of the range can leave the
    // doubles altogether, as 1.7e308 at -308 would be 2e308, which is why callers test the result
    // for being finite.
    return MobileHelper::RoundDecimal(number, decimals, 0);
}

} // namespace

// CreateFunctionHandler builds new handlers through this constructor, so the argument settings
// must follow from the function number alone.
TextConvertFunctionHandler::TextConvertFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, 0, TextConvertDescription(function))
{
    // TEXT alone leaves ranges to the call node; CLEAN and T take ranges and
    // references as nodes, CHAR a one-row or one-column range as the cell in
    // the formula's column or row.
    m_bPassRangesAsIs = function != 58;
    if (function == 108 || function == 54)
        m_eArgumentEvluationStrategyType = 2;
    else if (function == 111)
        m_eArgumentEvluationStrategyType = 4;
}

void TextConvertFunctionHandler::DoSetupCache(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    switch (m_eFunction) {
    case 42:
        return SetupFixed(context, arguments, stack);
    case 62:
        return SetupDollar(context, arguments, stack);
    case 58:
        return SetupText(context, arguments, stack);
    // These five share SetupOneText, which switches on m_eFunction again. PROPER is its default
    // branch, so a number added to this group without a case of its own there would be
    // proper-cased.
    case 109:
    case 108:
    case 106:
    case 107:
    case 112:
        return SetupOneText(context, arguments, stack);
    case 116:
        return SetupCode(context, arguments, stack);
    case 111:
        return SetupChar(context, arguments, stack);
    case 54:
        return SetupT(context, arguments, stack);
    case 105:
        return SetupConcatenate(context, arguments, stack);
    default:
        return CacheError(3);
    }
}

// Rounds first, prints with a plain point, then rebuilds the text with the locale's separators
// unless noCommas is set. errors may be null; a null return marks the failure either way.
RefPtr<String> TextConvertFunctionHandler::FixedFormat(
    double number, int32_t decimals, bool noCommas, WorksheetError* errors)
{
    // Only the upper side is capped, and it must be tested before printing because the buffer
    // below is sized for the capped decimals. Negative decimals are valid and round to tens,
    // hundreds and on.
    if (decimals > SpreadsheetLimits::kMaxFixedDecimals) {
        if (errors)
            errors->SetInvalidValue();
        return nullptr;
    }
    const double rounded = TextConvertRound(number, decimals);
    // The number itself is tested too, because TextConvertRound answers 0 for decimals below -308
    // whatever number it gets, which would hide an infinite or NaN input.
    if (!std::isfinite(number) || !std::isfinite(rounded)) {
        if (errors)
            errors->SetInvalidNumber();
        return nullptr;
    }
    // 309 integer digits, a sign, a point and the capped decimals.
    char printed[512];
    // to_chars ignores the locale and writes "." as the point, which both the noCommas result and
    // the split below rely on. It adds no terminator, so the length comes from end. Decimals below
    // 1 print no fraction: 1234.5 at -2 gives "1200".
    const auto [end, failure] = std::to_chars(
        printed, printed + sizeof printed, rounded, std::chars_format::fixed, decimals >= 1 ? decimals : 0);
    if (failure != std::errc()) {
        if (errors)
            errors->SetInvalidNumber();
        return nullptr;
    }
    const std::string_view text(printed, size_t(end - printed));
    std::u16string out;
    if (noCommas) {
        out.assign(text.begin(), text.end());
        return String::Create(std::move(out));
    }
    // Without a fraction this is npos, and substr(0, npos) then takes the whole text.
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const size_t digitsStart = !whole.empty() && whole[0] == '-' ? 1 : 0;
    // The sign is left out of the count so that it cannot shift the groups or get a separator
    // after it: -123456 has 6 digits and becomes "-123,456" with a comma as separator.
    const size_t digits = whole.size() - digitsStart;
    out.reserve(text.size() + digits / 3 + 1);
    if (digitsStart)
        out.push_back(u'-');
    for (size_t i = 0; i < digits; ++i) {
        // A separator goes before a digit when the digits left, itself included, are a multiple of
        // 3. For 1234567 that holds at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567. The
        // test on i keeps 123 from starting with one.
        if (i && (digits - i) % 3 == 0)
            out.push_back(MobileHelper::get_cThousandSeparator());
        out.push_back(char16_t(whole[digitsStart + i]));
    }
    if (point != std::string_view::npos) {
        // The fraction is copied ungrouped; only its point changes to the locale's.
        out.push_back(MobileHelper::get_cDecimalSeparator());
        for (char c : text.substr(point + 1))
            out.push_back(char16_t(c));
    }
    return String::Create(std::move(out));
}

void TextConvertFunctionHandler::SetupFixed(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // Goes over the arguments actually given, before any is converted, so one without a usable
    // value gives #VALUE! whatever the others hold.
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (WorkbookHelper::HasNoValueToUse(ArgumentAt(arguments, i), context))
            return CacheError(3);
    }
    RefPtr<CellContentBase> numberValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 0), context);
    RefPtr<CellContentBase> decimalsValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 1), context);
    RefPtr<CellContentBase> commasValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 2), context);
    // The default of 2 holds only when no second argument is written. Once one is, its own value
    // decides, and 0 is just a starting value for the conversion.
    double number = 0, decimals = arguments.size() >= 2 ? 0 : 2;
    if (!WorkbookHelper::ArgumentAsNumber(numberValue.get(), context, stack, &number)
        || (arguments.size() >= 2 && !WorkbookHelper::ArgumentAsNumber(decimalsValue.get(), context, stack, &decimals))
        || !WorkbookHelper::CanCellContentBeTreatedAsLogical(commasValue.get(), context, stack, nullptr))
        return CacheError(3);
    // The third argument asks for no separators: TRUE gives 1234.50 and FALSE gives 1,234.50 where
    // the locale groups with a comma.
    const bool noCommas = WorkbookHelper::GetCellContentValueAsLogical(commasValue.get(), context, stack, nullptr);
    Ref<WorksheetError> errors = WorksheetError::Create();
    // Saturating keeps an extreme count extreme: 1e12 decimals must fail the cap and not wrap
    // round to some small number.
    RefPtr<String> text = FixedFormat(number, WorkbookHelper::SaturatingInt32(decimals), noCommas, errors.get());
    // The sink's code is preferred, as it tells #VALUE! from #NUM!; a missing text without a code
    // falls back to #VALUE!.
    if (errors->HasError() || !text)
        return CacheError(errors->HasError() ? errors->GetErrorType() : 3);
    CacheText(text.get());
}

// Follows FIXED's steps of cap, rounding and finite test, but leaves the layout to the currency
// format.
void TextConvertFunctionHandler::SetupDollar(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    if (WorkbookHelper::HasNoValueToUse(ArgumentAt(arguments, 0), context))
        return CacheError(3);
    RefPtr<CellContentBase> numberValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 0), context);
    double number = 0, decimals = 2;
    if (!WorkbookHelper::ArgumentAsNumber(numberValue.get(), context, stack, &number))
        return CacheError(3);
    if (arguments.size() == 2) {
        RefPtr<CellContentBase> decimalsValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 1), context);
        if (!WorkbookHelper::ArgumentAsNumber(decimalsValue.get(), context, stack, &decimals))
            return CacheError(3);
    }
    const int32_t places = WorkbookHelper::SaturatingInt32(decimals);
    // Tested before rounding, as in FixedFormat, so too many decimals give #VALUE! even for an
    // amount that would overflow.
    if (places > SpreadsheetLimits::kMaxFixedDecimals)
        return CacheError(3);
    const double rounded = TextConvertRound(number, places);
    // Rounding up may have passed the largest double, which is #NUM!.
    if (!std::isfinite(rounded))
        return CacheError(6);
    Ref<MutableString> text = MutableString::Create();
    // A negative amount in brackets, as the currency format writes it.
    CellNumberFormat::DoGetNumberValue(*text, nullptr, rounded, 2, places >= 1 ? places : 0, true, false, true,
        MobileHelper::GetDefaultCurrencyCode(), nullptr);
    CacheText(std::u16string(text->View()));
}

// Splits on whether the value is a number: numbers go through the code's number formatting, text
// and logicals through its text section. The first argument is used as it arrives, without
// GetValueToUse, and one that is still a range or an array is refused.
void TextConvertFunctionHandler::SetupText(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    if (DynamicCast<CellRange>(argument) || DynamicCast<CellArray>(argument))
        return CacheError(3);
    const int32_t type = WorkbookHelper::GetCellContentType(argument, context, stack);
    double number = 0;
    // Logicals are kept out by type, so TRUE is shown as its word and not formatted as a number.
    const bool numeric = type != 6 && WorkbookHelper::ArgumentAsNumber(argument, context, stack, &number);
    RefPtr<CellContentBase> formatValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 1), context);
    Ref<String> code = WorkbookHelper::ArgumentValueText(formatValue.get(), context, stack);
    Ref<NumberFormatter> formatter = NumberFormatter::Create(code.get());
    if (!numeric) {
        // Text (and a logical value's word) goes through the code's text
        // section, when it has one: ";;;-@-" shows "a" as "-a-".
        Ref<String> value = WorkbookHelper::ArgumentValueText(argument, context, stack);
        RefPtr<String> shown = formatter->GetFmtTextString(nullptr, value.get());
        // Literal characters in the format code can make the shown text longer than the value, so
        // the formatted text is measured against the cell limit.
        if (shown && shown->Length() > SpreadsheetLimits::kMaxTextResultLength)
            return CacheError(3);
        // Without a formatted text the value is cached unchanged.
        return CacheText(shown ? shown.get() : value.get());
    }
    // The workbook's date system goes along because date codes read the number as a day count, and
    // the same count means dates about four years apart in the 1900 and 1904 systems.
    RefPtr<MutableString> text
        = formatter->GetFmtNumberString(number, nullptr, 11, 2, WorkbookHelper::Use1904DateSystemOf(context));
    if (text && text->Length() > SpreadsheetLimits::kMaxTextResultLength)
        return CacheError(3);
    CacheText(text ? std::u16string(text->View()) : std::u16string());
}

// The ends are trimmed first, so the loop has inner runs left to shrink. It drops a space that has
// another space after it and so keeps the last of a run: "a   b" skips two spaces, keeps the third
// and gives "a b".
std::u16string TextConvertFunctionHandler::Trim(std::u16string_view text)
{
    Ref<MutableString> trimmed = MutableString::Create(text);
    MobileHelper::TrimMutableString(*trimmed);
    const std::u16string_view units = trimmed->View();
    std::u16string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u' ' && i + 1 < units.size() && units[i + 1] == u' ')
            continue;
        out.push_back(units[i]);
    }
    return out;
}

// Fetches the one argument as text, whatever its type, and then applies the conversion that
// m_eFunction names.
void TextConvertFunctionHandler::SetupOneText(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return CacheError(3);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    Ref<String> text = WorkbookHelper::ArgumentValueText(value.get(), context, stack);
    switch (m_eFunction) {
    case 109:
        return CacheText(Trim(text->View()));
    case 108: {
        std::u16string out;
        out.reserve(text->Length());
        for (char16_t unit : text->View()) {
            // Drops the control codes 0 to 31, tabs and line feeds among them, so two lines are
            // joined with nothing between. Codes from 127 up stay, and surrogate pairs pass whole
            // because both halves are above 31.
            if (unit > 31)
                out.push_back(unit);
        }
        return CacheText(std::move(out));
    }
    case 106:
        return CacheText(Unicode::ToLower(text->View()));
    case 107:
        return CacheText(Unicode::ToUpper(text->View()));
    default: {
        // MakeProperCase changes its string in place, so it works on a mutable copy and not on the
        // argument's text.
        Ref<MutableString> proper = MutableString::Create(text->View());
        MobileHelper::MakeProperCase(proper.get());
        return CacheText(std::u16string(proper->View()));
    }
    }
}

void TextConvertFunctionHandler::SetupCode(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return CacheError(3);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    Ref<String> text = WorkbookHelper::ArgumentValueText(value.get(), context, stack);
    // There is no first character to read in an empty text, so this must come before CharAt.
    if (text->IsEmpty())
        return CacheError(3);
    // The result is the first UTF-16 unit, not limited to 255: "A" gives 65 and the euro sign
    // 8364, a code that CHAR refuses. A character stored as a surrogate pair gives the code of its
    // first half.
    CacheNumber(text->CharAt(0));
}

void TextConvertFunctionHandler::SetupChar(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return CacheError(3);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    double number = 0;
    if (!WorkbookHelper::ArgumentAsNumber(value.get(), context, stack, &number))
        return CacheError(3);
    // A character code is 1 to 255: CHAR(0), CHAR(-1) and CHAR(256) have
    // no character.
    const int64_t code = WorkbookHelper::SaturatingInt64(number);
    // Compared as a 64-bit integer, so that a huge number is refused here and not cut down to a
    // valid code by the cast below.
    if (code < 1 || code > 255)
        return CacheError(3);
    // The code is taken directly as a UTF-16 unit: 65 gives "A" and 233 gives "é".
    CacheText(std::u16string(1, char16_t(code)));
}

void TextConvertFunctionHandler::SetupT(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // T reads the reference it is given: a range stands for its first cell
    // wherever the formula is, not for the cell in the formula's row.
    CellContentBase* argument = ArgumentAt(arguments, 0);
    auto* range = DynamicCast<CellRange>(argument);
    RefPtr<CellContentBase> value
        = range ? range->GetCellValue(0, 0, stack, nullptr) : WorkbookHelper::GetValueToUse(argument, context);
    const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
    // Errors are answered before the text test, which would otherwise turn them into an empty
    // text.
    if (type == 7)
        return CacheError(value->GetErrorValue(context, stack));
    // Numbers, logicals and empty cells give an empty text, not an error.
    if (type != 1)
        return CacheText(std::u16string());
    CacheText(WorkbookHelper::ArgumentValueText(value.get(), context, stack).get());
}

// Joins the arguments left to right. One that is refused ends the call and the text joined so far
// is dropped.
void TextConvertFunctionHandler::SetupConcatenate(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    std::u16string out;
    for (const RefPtr<CellContentBase>& argument : arguments) {
        if (WorkbookHelper::HasNoValueToUse(argument.get(), context))
            return CacheError(3);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument.get(), context);
        // An argument that yields no value adds nothing to the text.
        if (!value)
            continue;
        Ref<String> text = WorkbookHelper::ArgumentValueText(value.get(), context, stack);
        // Tested before appending, so out stays within the cell limit and an overlong join stops
        // without reading the remaining arguments.
        if (out.size() + text->Length() > SpreadsheetLimits::kMaxTextResultLength)
            return CacheError(3);
        out.append(text->View());
    }
    CacheText(std::move(out));
}

} // namespace kelmo
