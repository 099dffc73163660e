/*
 * Reads contents, cells and typed text as numbers, logicals, dates or display text, and guards
 * evaluation against cycles. The text readers build on one another: NumberFromTextOperand tries
 * NumberFromValueText, which itself starts with NumberFromString, and only then turns to brackets
 * and dates, with SerialFromMonthNameDate as the last resort. They report failure through the
 * return value and write the result only on success. PushCell and PopCell have to be paired around
 * an evaluation, since they share a mark kept in the cell itself.
 */
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/SpreadsheetBase/SpreadsheetValueText.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

int32_t WorkbookHelper::GetCellContentType(CellContentBase* content, CellContext* context, CellStack* stack)
{
    return content ? content->GetCellType(context, stack) : 0;
}

// No content reads as 0 and records nothing in errors, so a caller that must tell empty from zero
// has to ask GetCellContentType.
double WorkbookHelper::GetCellContentValueAsNumber(
    CellContentBase* content, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    return content ? content->GetValueAsNumber_(context, stack, errors) : 0;
}

RefPtr<String> WorkbookHelper::GetCellContentValueAsText(
    CellContentBase* content, CellContext* context, int32_t localised, CellStack* stack, WorksheetError* errors)
{
    return content ? content->GetValueAsText_(context, localised, stack, errors) : nullptr;
}

int32_t WorkbookHelper::GetCellType(Cell* cell)
{
    return cell ? cell->GetCellType_() : 0;
}

Ref<String> WorkbookHelper::GetLogicalValueText(bool value)
{
    return String::Create(value ? u"TRUE" : u"FALSE");
}

RefPtr<String> WorkbookHelper::StringFromErrorType(int32_t code)
{
    switch (code) {
    case 1:
        return String::Create(u"#NULL!");
    case 2:
        return String::Create(u"#DIV/0!");
    case 3:
        return String::Create(u"#VALUE!");
    case 4:
        return String::Create(u"#REF!");
    case 5:
        return String::Create(u"#NAME?");
    case 6:
        return String::Create(u"#NUM!");
    case 7:
        return String::Create(u"#N/A");
    case 8:
        return String::Create(u"#GETTING_DATA");
    case 100:
        return String::Create(u"#CIRC!");
    case 101:
        return String::Create(u"#ARG!");
    default:
        return nullptr;
    }
}

Ref<MutableString> WorkbookHelper::GetNumericValue(
    FmtDets* details, const CellFormatBase* format, double number, bool date1904)
{
    CellNumberFormat* numberFormat = format ? format->GetNumberFormat() : nullptr;
    if (numberFormat) {
        // No section of the code for the value shows nothing.
        RefPtr<MutableString> text = numberFormat->GetNumberValue(details, 2, number, nullptr, -1, date1904);
        // The return type cannot hold null, so a format that gives no text becomes an empty string
        // here.
        return text ? text.releaseNonNull() : MutableString::Create();
    }
    return CellNumberFormat::DoGetNumberAsText(
        details, 2, number, nullptr, 0, 2, false, true, false, 1, nullptr, date1904, nullptr, nullptr);
}

RefPtr<String> WorkbookHelper::GetTextValue(FmtDets* details, const CellFormatBase* format, const String* text)
{
    if (CellNumberFormat* numberFormat = format ? format->GetNumberFormat() : nullptr)
        return numberFormat->GetTextValue(details, text);
    // The same string object goes back with one more reference, not a copy, so an edit through the
    // result would change the caller's text.
    return const_cast<String*>(text);
}

void WorkbookHelper::FormatNumberAsGeneralText(MutableString& target, double number, bool localised)
{
    Ref<MutableString> text = SpreadsheetValueText::GetGeneralNumberString(number, localised);
    target.SetString(text->View());
}

RefPtr<CellContentBase> WorkbookHelper::GetValueToUse(CellContentBase* value, CellContext* context)
{
    // refs: a range stands for the cell where it meets the formula's row or
    // column (#VALUE! where it meets neither), read through that cell's own
    // evaluated value, never its tree in the caller's context.
    if (auto* range = DynamicCast<CellRange>(value)) {
        Cell* cell = nullptr;
        Ref<WorksheetError> errors = WorksheetError::Create();
        if (!range->GetIntersectionCell(context, true, &cell, errors.get()))
            return adoptRef(new CellErrorContent(nullptr, errors->GetErrorType()));
        // The range meets a place without a cell: null stands for empty, not for an error.
        if (!cell)
            return nullptr;
        // The read starts on a stack of its own. PushCell knows a cell under evaluation by the
        // mark on the cell rather than by searching the stack, so the mark still tells across
        // separate stacks.
        CellStack local;
        return cell->GetEvaluatedValue(&local);
    }
    if (auto* array = DynamicCast<CellArray>(value)) {
        // An array with no element for this position becomes code 4, #REF!.
        if (CellContentBase* element = array->GetCellToUse(context, nullptr))
            return element;
        return adoptRef(new CellErrorContent(nullptr, 4));
    }
    return value;
}

// The whole text has to match, so surrounding spaces make it fail. flag may be null when only the
// test is wanted, and it keeps its old value when the answer is false.
bool WorkbookHelper::LogicalValueFromString(const String* text, bool* flag)
{
    if (!text)
        return false;
    if (Unicode::EqualsIgnoringCase(text->View(), u"true")) {
        if (flag)
            *flag = true;
        return true;
    }
    if (Unicode::EqualsIgnoringCase(text->View(), u"false")) {
        if (flag)
            *flag = false;
        return true;
    }
    return false;
}

bool WorkbookHelper::NumberFromString(const String* text, double* number)
{
    if (MobileHelper::IsEmptySafe(text))
        return false;
    // Digits, one decimal separator (the locale's), and an exponent; the
    // sign goes first. Translated to ASCII for the locale-free parser.
    const char16_t point = MobileHelper::get_cDecimalSeparator();
    // Only characters that passed the tests below get in here. Where the decimal separator is a
    // comma, 1,5 becomes 1.5.
    std::string ascii;
    ascii.reserve(text->Length());
    bool digits = false;
    bool seenPoint = false;
    bool seenExponent = false;
    bool exponentDigits = false;
    std::u16string_view view = text->View();
    for (size_t i = 0; i < view.size(); ++i) {
        char16_t unit = view[i];
        if (unit >= u'0' && unit <= u'9') {
            ascii.push_back(char(unit));
            (seenExponent ? exponentDigits : digits) = true;
        } else if ((unit == u'+' || unit == u'-')
            && (i == 0 || (seenExponent && (view[i - 1] == u'e' || view[i - 1] == u'E')))) {
            // A plus is accepted but not copied, as from_chars refuses one at the front: +2e+3
            // becomes 2e3.
            if (unit == u'-')
                ascii.push_back('-');
        } else if (unit == point && !seenPoint && !seenExponent) {
            seenPoint = true;
            ascii.push_back('.');
        } else if ((unit == u'e' || unit == u'E') && digits && !seenExponent) {
            seenExponent = true;
            ascii.push_back('e');
        } else {
            return false;
        }
    }
    // A separator or a sign alone has no digit, and 1e has no exponent digits; both stop here,
    // before the parse.
    if (!digits || (seenExponent && !exponentDigits))
        return false;
    double value = 0;
    auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // The parse must use up every character, and a value out of range such as 1e999 counts as no
    // number.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return false;
    if (number)
        *number = value;
    return true;
}

bool WorkbookHelper::NumberFromValueText(const String* text, double* number)
{
    if (NumberFromString(text, number))
        return true;
    if (MobileHelper::IsEmptySafe(text))
        return false;
    std::u16string_view view = text->View();
    // A word has no digit: no need to look for the written forms.
    if (std::none_of(view.begin(), view.end(), [](char16_t unit) { return unit >= u'0' && unit <= u'9'; }))
        return false;
    while (!view.empty() && view.front() == u' ')
        view.remove_prefix(1);
    while (!view.empty() && view.back() == u' ')
        view.remove_suffix(1);
    bool negative = false;
    // The parts come off from the outside in, and this order decides what is accepted: sign, then
    // percent or currency symbol, then grouping. With a dollar locale, -$1,234.50 loses the minus,
    // the dollar sign and the comma in turn and gives -1234.5.
    if (!view.empty() && (view.front() == u'-' || view.front() == u'+')) {
        negative = view.front() == u'-';
        view.remove_prefix(1);
    }
    bool percent = false;
    if (!view.empty() && view.back() == u'%') {
        percent = true;
        view.remove_suffix(1);
    }
    // A text that had a percent sign keeps its currency symbol and is therefore refused further
    // down.
    if (const String* symbol = MobileHelper::GetCurrencySymbol(MobileHelper::GetDefaultCurrencyCode());
        symbol && !symbol->IsEmpty() && !percent) {
        const std::u16string_view sign = symbol->View();
        // The size test leaves at least one character, so a lone symbol is not stripped to
        // nothing.
        if (view.size() > sign.size() && view.substr(0, sign.size()) == sign)
            view.remove_prefix(sign.size());
        else if (view.size() > sign.size() && view.substr(view.size() - sign.size()) == sign)
            view.remove_suffix(sign.size());
        while (!view.empty() && view.front() == u' ')
            view.remove_prefix(1);
        while (!view.empty() && view.back() == u' ')
            view.remove_suffix(1);
    }
    // Thousands separators only between groups of three digits before the
    // decimal separator.
    const char16_t point = MobileHelper::get_cDecimalSeparator();
    const char16_t comma = MobileHelper::get_cThousandSeparator();
    // find gives npos when there is no decimal separator, and min turns that into the full length.
    const size_t integerEnd = std::min(view.find(point), view.size());
    std::u16string plain;
    plain.reserve(view.size());
    // run counts the digits since the last separator. The first group may have one to three, each
    // later one exactly three: 12,345 passes, while 1234,567 fails at its comma and 12,34,567 at
    // its second one.
    size_t run = 0;
    bool grouped = false;
    for (size_t i = 0; i < view.size(); ++i) {
        const char16_t unit = view[i];
        if (i < integerEnd && unit == comma && comma != point) {
            if (run == 0 || run > 3 || (grouped && run != 3))
                return false;
            grouped = true;
            run = 0;
            continue;
        }
        // Past the decimal separator run stands still, so 1,234.5 still ends with 3 for the check
        // after the loop, where 1,23 fails.
        if (i < integerEnd)
            run = unit >= u'0' && unit <= u'9' ? run + 1 : 0;
        plain.push_back(unit);
    }
    if (grouped && run != 3)
        return false;
    // The sign was taken off above. NumberFromString would accept another one, so --5, or $-5 in a
    // dollar locale, has to stop here.
    if (plain.empty() || plain.front() == u'-' || plain.front() == u'+')
        return false;
    Ref<String> rest = String::Create(std::move(plain));
    double value = 0;
    if (!NumberFromString(rest.get(), &value))
        return false;
    value = negative ? -value : value;
    if (number)
        *number = percent ? value / 100 : value;
    return true;
}

bool WorkbookHelper::NumberFromTextOperand(const String* text, bool is1904, double* number)
{
    if (NumberFromValueText(text, number))
        return true;
    if (MobileHelper::IsEmptySafe(text))
        return false;
    std::u16string_view view = text->View();
    // Dates, times and bracketed numbers all hold a digit.
    if (std::none_of(view.begin(), view.end(), [](char16_t unit) { return unit >= u'0' && unit <= u'9'; }))
        return false;
    while (!view.empty() && view.front() == u' ')
        view.remove_prefix(1);
    while (!view.empty() && view.back() == u' ')
        view.remove_suffix(1);
    if (view.size() > 2 && view.front() == u'(' && view.back() == u')') {
        Ref<String> inner = String::Create(view.substr(1, view.size() - 2));
        double value = 0;
        // Brackets already mean minus, so (-5) is refused. The size test above leaves inner at
        // least one character, which front() needs.
        if (inner->View().front() == u'-' || inner->View().front() == u'+' || !NumberFromValueText(inner.get(), &value))
            return false;
        if (number)
            *number = -value;
        return true;
    }
    // Typed-entry lengths: nothing longer is a date or a time.
    if (view.size() > 64)
        return false;
    // -1 is neither of the accepted kinds, so when nothing is read the text goes on to the
    // month-name form.
    int32_t kind = -1;
    RefPtr<Date> date = DateTimeFromString(text, &kind, nullptr);
    if (!date || (kind != 4 && kind != 5))
        return SerialFromMonthNameDate(text, is1904, number);
    double serial = MobileHelper::DateAsNumber(date.get(), is1904);
    if (!std::isfinite(serial) || serial < 0)
        return false;
    // A time alone is a fraction of a day, whatever day the reading took.
    if (kind == 5 && serial >= 1)
        serial -= std::floor(serial);
    if (number)
        *number = serial;
    return true;
}

namespace {

// The month (1 to 12) a word names, in full or in three letters; 0 for
// none.
int32_t MonthOfName(std::u16string_view word)
{
    // Fewer than three characters match no month, even where the locale's short name is that
    // short.
    if (word.size() < 3)
        return 0;
    for (int32_t month = 1; month <= 12; ++month) {
        // The locale's full and short names and the English short name are tried together for one
        // month before the next, and the first month with a match wins.
        for (RefPtr<String> name : { MobileHelper::GetMonthName(month), MobileHelper::GetShortMonthName(month),
                 MobileHelper::GetShortMonthNameEnu(month) }) {
            if (name && Unicode::EqualsIgnoringCase(name->View(), word))
                return month;
        }
        // The English full names, whatever the locale.
        static constexpr std::u16string_view kEnglish[] = { u"January", u"February", u"March", u"April", u"May",
            u"June", u"July", u"August", u"September", u"October", u"November", u"December" };
        if (Unicode::EqualsIgnoringCase(kEnglish[month - 1], word))
            return month;
    }
    return 0;
}

} // namespace

// Cuts the text into at most three tokens, matches their order against the shapes below, and
// checks the day against the month's length. Any failure answers false and leaves serial
// untouched.
bool WorkbookHelper::SerialFromMonthNameDate(const String* text, bool is1904, double* serial)
{
    if (MobileHelper::IsEmptySafe(text) || text->Length() > 64)
        return false;
    // Words and numbers, apart by spaces, hyphens or a comma after the day.
    struct Token {
        // A view into the caller's text, not a copy.
        std::u16string_view text;
        bool digits;
    };
    std::vector<Token> tokens;
    const std::u16string_view view = text->View();
    size_t i = 0;
    while (i < view.size()) {
        const char16_t unit = view[i];
        if (unit == u' ' || unit == u'-' || unit == u',') {
            ++i;
            continue;
        }
        // A change between digits and other characters ends a token just as a separator does, so
        // 18Jan2019 also gives 18, Jan and 2019.
        const bool digit = unit >= u'0' && unit <= u'9';
        size_t end = i;
        while (end < view.size() && view[end] != u' ' && view[end] != u'-' && view[end] != u','
            && ((view[end] >= u'0' && view[end] <= u'9') == digit))
            ++end;
        // A fourth token fits none of the shapes below, so the reading stops at once.
        if (end == i || tokens.size() == 3)
            return false;
        tokens.push_back({ view.substr(i, end - i), digit });
        i = end;
    }
    if (tokens.size() < 2)
        return false;
    // The uses below pass four digits at most, so the value cannot overflow.
    auto number = [](std::u16string_view digits) {
        int32_t value = 0;
        for (char16_t unit : digits)
            value = value * 10 + (unit - u'0');
        return value;
    };
    auto year = [&](const Token& token, int32_t* value) {
        // One, two or four digits make a year, three do not. 29 gives 2029 and 30 gives 1930,
        // while a written-out 1899 fails the range test.
        if (!token.digits || (token.text.size() != 2 && token.text.size() != 4 && token.text.size() != 1))
            return false;
        *value = number(token.text);
        if (token.text.size() < 4)
            *value += *value < 30 ? 2000 : 1900;
        return *value >= 1900 && *value <= 9999;
    };
    // d starts at 1 for the form that names no day.
    int32_t y = 0, m = 0, d = 1;
    if (tokens.size() == 3 && tokens[0].digits && !tokens[1].digits) {
        // 18-Jan-2019, 18 January 2019
        m = MonthOfName(tokens[1].text);
        // A day of more than two digits becomes 0, which the test on d below refuses.
        d = tokens[0].text.size() <= 2 ? number(tokens[0].text) : 0;
        if (!year(tokens[2], &y))
            return false;
    } else if (tokens.size() == 3 && !tokens[0].digits && tokens[1].digits) {
        // Jan 18, 2019
        m = MonthOfName(tokens[0].text);
        d = tokens[1].text.size() <= 2 ? number(tokens[1].text) : 0;
        if (!year(tokens[2], &y))
            return false;
    } else if (tokens.size() == 2 && !tokens[0].digits && tokens[1].digits && tokens[1].text.size() == 4) {
        // Jan-2019: the first of the month
        m = MonthOfName(tokens[0].text);
        if (!year(tokens[1], &y))
            return false;
    } else {
        // Jan-19 ends up here, because a year without a day must have four digits.
        return false;
    }
    // Testing the month first also means that GetLastDayOfMonth gets only 1 to 12.
    if (m == 0 || d < 1)
        return false;
    // The 1900 date system gives serial 60 to a 29 February 1900 that the calendar never had. That
    // day would fail the month-length check, so it goes around both the check and the conversion.
    const bool leapDay1900 = !is1904 && y == 1900 && m == 2 && d == 29;
    if (!leapDay1900 && d > MobileHelper::GetLastDayOfMonth(m, y))
        return false;
    // With is1904 set, the years 1900 to 1903 pass the year test although they come before the
    // date system starts; the test for a negative value below refuses such dates.
    double value = 0;
    if (leapDay1900)
        value = 60;
    else if (!MobileHelper::SerialFromCivil(y, m, d, 0, is1904, &value) || value < 0)
        return false;
    if (serial)
        *serial = value;
    return true;
}

// Without a stack the answer is true and nothing is marked, so no cycle is looked for. On false
// neither the stack nor the mark has changed, and the caller must not call PopCell for that push.
bool WorkbookHelper::PushCell(CellStack* stack, Cell* cell)
{
    if (!stack)
        return true;
    if (stack->size() >= SpreadsheetLimits::kMaxEvaluationDepth)
        return false;
    // The cell marks itself while on a stack: the test costs nothing
    // however deep the stack.
    if (cell->IsOnEvaluationStack_())
        return false;
    // Mark and entry belong together: a mark left behind would make every later push of this cell
    // onto a stack fail.
    cell->SetOnEvaluationStack_(true);
    stack->push_back(cell);
    return true;
}

// The entry removed is the last one, whichever cell is named, so pops must come in the reverse
// order of pushes. Otherwise one cell's mark would be cleared while another's entry goes.
void WorkbookHelper::PopCell(CellStack* stack, Cell* cell)
{
    if (!stack || stack->empty())
        return;
    (cell ? cell : stack->back())->SetOnEvaluationStack_(false);
    stack->pop_back();
}

Ref<MutableString> WorkbookHelper::RemoveBrackets(const String* text)
{
    Ref<MutableString> copy = MutableString::Create(text ? text->View() : std::u16string_view());
    uint32_t length = copy->Length();
    if (length >= 2 && copy->CharAt(0) == u'(' && copy->CharAt(length - 1) == u')') {
        // The closing bracket goes first, while its index still holds. (12) becomes -12.
        copy->DeleteRange(length - 1, 1);
        copy->DeleteRange(0, 1);
        copy->Insert(0, u"-");
    }
    return copy;
}

// The set is fixed and does not follow the locale, unlike the symbol that NumberFromValueText
// looks for. It tests one character, so symbols made of several are not covered.
bool WorkbookHelper::IsCurrencySymbol(char16_t unit)
{
    switch (unit) {
    case u'$':
    case u'\u00A2': // cent
    case u'\u00A3': // pound
    case u'\u00A4': // generic currency sign
    case u'\u00A5': // yen
    case u'\u20AC': // euro
    case u'\u20A9': // won
    case u'\u20B9': // rupee
    case u'\u20BD': // rouble
        return true;
    default:
        return false;
    }
}

Ref<MutableString> WorkbookHelper::RemoveCurrencySymbol(const String* text)
{
    Ref<MutableString> copy = MutableString::Create(text ? text->View() : std::u16string_view());
    for (uint32_t i = 0; i < copy->Length(); ++i) {
        if (IsCurrencySymbol(copy->CharAt(i))) {
            copy->DeleteRange(i, 1);
            // Only the first symbol goes: $5$ becomes 5$.
            break;
        }
    }
    return copy;
}

Ref<MutableString> WorkbookHelper::RemovePercentageSymbol(const String* text)
{
    Ref<MutableString> copy = MutableString::Create(text ? text->View() : std::u16string_view());
    for (uint32_t i = 0; i < copy->Length(); ++i) {
        // The first percent sign goes and the digits stay as they are: 50% becomes 50, so any
        // division by 100 is left to the caller.
        if (copy->CharAt(i) == u'%') {
            copy->DeleteRange(i, 1);
            break;
        }
    }
    return copy;
}

} // namespace kelmo
