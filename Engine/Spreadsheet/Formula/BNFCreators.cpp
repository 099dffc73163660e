/*
 * Builds the content tree of a parsed entry from the bottom up. A creator gets one match, asks
 * ValueOf for the contents of the sub-results it needs and wraps them in a node of its own or
 * passes them on. A null means that no node could be made, and mostly travels upward until the
 * entry as a whole has none. Sub-results are largely picked by position, so a grammar rule and its
 * creator have to change together. The creators keep no state; what they learn besides the value
 * goes into the cookie handed down with the calls.
 */
#include "Engine/Spreadsheet/Formula/BNFCreators.h"

#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellOperationContent.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseBNF.h"

#include <cmath>

namespace kelmo {

namespace {

SpreadsheetBNFCreateObjectCookie* AsCookie(BNFCreateObjectCookie* cookie)
{
    return DynamicCast<SpreadsheetBNFCreateObjectCookie>(cookie);
}

// The step down to a part of the match. A missing sub-result and an object that is not a cell
// content both come back as null, so callers need a single test.
RefPtr<CellContentBase> ValueOf(BNFResult* result, const String* text, BNFCreateObjectCookie* cookie)
{
    if (!result)
        return nullptr;
    return DynamicCast<CellContentBase>(result->CreateObject(text, cookie));
}

bool RuleIs(const BNFResult* result, std::u16string_view name)
{
    return result && result->m_pNode && result->m_pNode->NameIs(name);
}

Ref<String> TrimmedText(const BNFResult* result, const String* text)
{
    Ref<String> covered = result->GetResultText(text);
    return MobileHelper::TrimString(covered.get());
}

// The number of a covered text: white space between a sign and the digits
// dropped, then read as far as it forms a number.
double NumberOfText(std::u16string_view covered)
{
    // White space before the sign goes as well, so " - 12" is read as "-12". What follows the
    // first digit is copied unchanged.
    std::u16string compact;
    size_t i = 0;
    while (i < covered.size() && BNFStream::IsWhitespace(covered[i]))
        ++i;
    if (i < covered.size() && (covered[i] == u'+' || covered[i] == u'-')) {
        compact.push_back(covered[i++]);
        while (i < covered.size() && BNFStream::IsWhitespace(covered[i]))
            ++i;
    }
    compact.append(covered.substr(i));
    Ref<String> value = String::Create(compact);
    return MobileHelper::DoubleValue(value.get());
}

RefPtr<CellContentBase> NumberContent(double value)
{
    // An infinity or a NaN never becomes a number content. The error content made instead is not a
    // CellNumberContent, so the percentage and currency creators pass it on without scaling or
    // formatting it.
    if (!std::isfinite(value))
        return adoptRef(new CellErrorContent(nullptr, 6));
    return adoptRef(new CellNumberContent(nullptr, value, false));
}

} // namespace

RefPtr<Object> FormulaCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    RefPtr<CellContentBase> value = ValueOf(result->GetLastSubResult(), text, cookie);
    // The mark is set even when the value is null, so the cookie still tells that the text was a
    // formula after its content failed.
    if (SpreadsheetBNFCreateObjectCookie* own = AsCookie(cookie))
        own->SetFormula(true);
    return value;
}

RefPtr<Object> FormulaExpressionCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    const uint32_t count = result->GetSubResultCount();
    if (count == 0)
        return nullptr;
    // A lone term is handed on as it is, with no operation node around it.
    RefPtr<CellContentBase> first = ValueOf(result->GetSubResult(0), text, cookie);
    if (count == 1 || !first)
        return first;
    // The operator at ops[i] stands between operands[i] and operands[i + 1], so there is one
    // operand more than operators. For 1+2*3 the lists are 1, 2, 3 and +, *; the top node then
    // gets 1 on the left, + as operator and the node of 2*3 on the right.
    std::vector<RefPtr<CellContentBase>> operands;
    std::vector<int32_t> ops;
    operands.reserve(count);
    ops.reserve(count - 1);
    operands.push_back(std::move(first));
    for (uint32_t i = 1; i < count; ++i) {
        BNFResult* part = result->GetSubResult(i);
        int32_t code = 0;
        // Each repeat holds the operator at 0 and its term at 1. The operator's match may cover
        // white space around the sign, which has to go before the lookup.
        Ref<String> operatorText = TrimmedText(part->GetSubResult(0), text);
        if (!WorkbookHelper::IsOperatorString(operatorText.get(), &code))
            return nullptr;
        ops.push_back(code);
        operands.push_back(ValueOf(part->GetSubResult(1), text, cookie));
        // An operand that makes no node (a table column that is not there)
        // fails the expression, as it does standing alone; it is not an
        // empty value.
        if (!operands.back())
            return nullptr;
    }
    RefPtr<CellContentBase> lhs, rhs;
    int32_t op = -1;
    WorkbookHelper::BuildOperatorTree(operands, ops, &lhs, &op, &rhs);
    return adoptRef(new CellOperationContent(nullptr, std::move(lhs), op, std::move(rhs)));
}

RefPtr<Object> BracketedCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    // The value stands between the brackets, hence sub-result 1. The brackets add no node; they
    // survive only as the mark on the value's own node.
    RefPtr<CellContentBase> value = ValueOf(result->GetSubResult(1), text, cookie);
    if (value)
        value->SetBracketed(true);
    return value;
}

RefPtr<Object> UnaryEquationCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    int32_t code = 0;
    Ref<String> operatorText = TrimmedText(result->GetSubResult(0), text);
    if (!WorkbookHelper::IsUnaryOperatorString(operatorText.get(), &code))
        return nullptr;
    RefPtr<CellContentBase> operand = ValueOf(result->GetSubResult(1), text, cookie);
    if (!operand)
        return nullptr;
    // A unary node has no left side: its operand is the right one, and the null on the left is
    // intended.
    return adoptRef(new CellOperationContent(nullptr, nullptr, code, std::move(operand)));
}

RefPtr<Object> ArrayCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    // ARRAY_ROWS: ARRAY_ROW then (";", ARRAY_ROW) repeats; ARRAY_ROW holds
    // ARRAY_VALUES when not empty: ARRAY_VALUE then (separator,
    // ARRAY_VALUE) repeats.
    std::vector<CellArray::Row> rows;
    BNFResult* list = result->GetSubResult(1);
    auto addRow = [&](BNFResult* row) {
        CellArray::Row values;
        // An empty row has no sub-result 0 and still adds a row with no values, so the rows after
        // it keep their index.
        if (BNFResult* items = row ? row->GetSubResult(0) : nullptr) {
            for (uint32_t i = 0; i < items->GetSubResultCount(); ++i) {
                BNFResult* item = items->GetSubResult(i);
                // A repeat wraps the separator together with the value, and the value comes last;
                // the first item of a row stands unwrapped. Rows follow the same pattern below.
                if (RuleIs(item, u"ARRAY_VALUES_X"))
                    item = item->GetLastSubResult();
                // An item that makes no node stays as a null entry, so the values after it do not
                // move to another column.
                values.push_back(ValueOf(item, text, cookie));
            }
        }
        rows.push_back(std::move(values));
    };
    for (uint32_t i = 0; list && i < list->GetSubResultCount(); ++i) {
        BNFResult* row = list->GetSubResult(i);
        addRow(RuleIs(row, u"ARRAY_ROWS_X") ? row->GetLastSubResult() : row);
    }
    return adoptRef(new CellArray(nullptr, std::move(rows)));
}

RefPtr<Object> QuotedStringConstantCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    return ValueOf(result->GetSubResult(1), text, cookie);
}

RefPtr<Object> StringConstantCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie*)
{
    const std::u16string_view covered = result->GetResultView(text);
    std::u16string value;
    value.reserve(covered.size());
    for (size_t i = 0; i < covered.size(); ++i) {
        value.push_back(covered[i]);
        // The first quote of a pair is already copied and the second is skipped, so pairs are
        // taken from left to right: a""b gives a"b, and four quotes in a row give two. A single
        // quote is kept.
        if (covered[i] == u'"' && i + 1 < covered.size() && covered[i + 1] == u'"')
            ++i;
    }
    Ref<String> string = String::Create(value);
    return adoptRef(new CellStringContent(nullptr, string.get(), true));
}

RefPtr<Object> LogicalConstantCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie*)
{
    bool value = false;
    Ref<String> trimmed = TrimmedText(result, text);
    WorkbookHelper::LogicalValueFromString(trimmed.get(), &value);
    return adoptRef(new CellLogicalContent(nullptr, value));
}

RefPtr<Object> ErrorCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie*)
{
    Ref<String> trimmed = TrimmedText(result, text);
    return adoptRef(new CellErrorContent(nullptr, WorkbookHelper::ErrorTypeFromString(trimmed.get())));
}

RefPtr<Object> NumberConstantCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    RefPtr<CellContentBase> value = NumberContent(NumberOfText(result->GetResultView(text)));
    SpreadsheetBNFCreateObjectCookie* own = AsCookie(cookie);
    // Several rules share this creator, so the rule that matched decides whether a format is
    // implied. A cookie that keeps number-like formats is left as it is.
    if (own && RuleIs(result, u"ENGINEERING_CONST") && !own->KeepsNumberLikeFormat())
        own->SetFormat(CellNumberFormat::CreateScientificFormat(2).get());
    return value;
}

RefPtr<Object> PercentageConstantCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    RefPtr<CellContentBase> value = ValueOf(result->GetSubResult(0), text, cookie);
    auto* number = DynamicCast<CellNumberContent>(value.get());
    if (!number)
        return value;
    // The number as typed is kept because the format depends on its decimals, not on those of the
    // stored value. 50% stores 0.5 and gets 0 decimals, while counting on 0.5 would give 2; 12.5%
    // stores 0.125 and gets 2.
    const double x = number->GetValue();
    number->SetValue(x / 100.0);
    number->SetPercentage(true);
    SpreadsheetBNFCreateObjectCookie* own = AsCookie(cookie);
    if (own && !own->KeepsNumberLikeFormat())
        own->SetFormat(CellNumberFormat::CreatePercentageFormat(MobileHelper::DecimalPlaces(x) > 0 ? 2 : 0).get());
    return value;
}

RefPtr<Object> CurrencyConstantCellCreator::CreateObject(
    const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    BNFResult* alternative = result->GetSubResult(0);
    if (!alternative)
        return nullptr;
    char16_t symbol = 0;
    bool before = true;
    RefPtr<CellContentBase> value;
    // The three shapes differ in where the symbol stands: symbol then number, sign then symbol
    // then number, and number then symbol.
    if (RuleIs(alternative, u"CRNCY_CONST_1")) {
        symbol = alternative->GetSubResult(0)->m_c;
        value = ValueOf(alternative->GetSubResult(1), text, cookie);
    } else if (RuleIs(alternative, u"CRNCY_CONST_2")) {
        BNFResult* sign = alternative->GetSubResult(0);
        // The sign stands before the symbol, outside the number's own match, so it is applied by
        // hand: for -$5 the number is built as 5 and then turned into -5. A plus changes nothing.
        const bool negative = sign && sign->GetSubResult(0) && sign->GetSubResult(0)->m_c == u'-';
        symbol = alternative->GetSubResult(1)->m_c;
        value = ValueOf(alternative->GetSubResult(2), text, cookie);
        auto* number = DynamicCast<CellNumberContent>(value.get());
        if (number && negative)
            number->SetValue(-number->GetValue());
    } else {
        value = ValueOf(alternative->GetSubResult(0), text, cookie);
        symbol = alternative->GetSubResult(1)->m_c;
        before = false;
    }
    auto* number = DynamicCast<CellNumberContent>(value.get());
    SpreadsheetBNFCreateObjectCookie* own = AsCookie(cookie);
    if (own && number) {
        const int32_t decimals = MobileHelper::DecimalPlaces(number->GetValue()) > 0 ? 2 : 0;
        // The side on which the symbol stood is part of the lookup, so before must be false for
        // the trailing shape.
        const int32_t code = MobileHelper::CurrencyCodeFromCurrencySymbol(symbol, before);
        own->SetFormat(CellNumberFormat::CreateCurrencyFormat(decimals, code, 4).get());
    }
    return value;
}

RefPtr<Object> DateCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    // The date system and the place for the format both come from the cookie, so without one no
    // date is made.
    SpreadsheetBNFCreateObjectCookie* own = AsCookie(cookie);
    if (!own)
        return nullptr;
    Ref<String> covered = TrimmedText(result, text);
    int32_t kind = -1;
    ObjectRef format;
    RefPtr<Date> value = WorkbookHelper::DateTimeFromString(covered.get(), &kind, &format);
    if (!value)
        return nullptr;
    Worksheet* sheet = own->GetWorksheet();
    // With no sheet the 1904 system is not used. The test below is written as a negation so that a
    // NaN, which fails every comparison, is refused along with negative serials.
    const double serial = MobileHelper::DateAsNumber(value.get(), sheet && sheet->Use1904DateSystem());
    // A date before the workbook's first day (before 1904 in that date
    // system) has no serial: the entry stays text.
    if (!(serial >= 0))
        return nullptr;
    auto number = adoptRef(new CellNumberContent(nullptr, serial, false));
    // Without the locale's default formats the entry has no format text:
    // an ISO date and a 24-hour time then show it.
    if (MobileHelper::IsEmptySafe(format.Str())) {
        std::u16string_view fallback = kind == 4 ? u"{yyyy}-{mm}-{dd}" : u"{HH}:{MM}:{ss}";
        format.SetRef(String::Create(fallback));
    }
    // Read only after the fallback is in place, so the date and time marks and the cell format
    // come from the same text. Both marks can be set at once if that text has date and time parts.
    String* formatText = format.Str();
    number->SetDateTime(
        MobileHelper::DateTimeFormatContainsDate(formatText), MobileHelper::DateTimeFormatContainsTime(formatText));
    own->SetFormat(kind == 4 ? CellNumberFormat::CreateDateFormat(formatText).get()
                             : CellNumberFormat::CreateTimeFormat(formatText).get());
    return number;
}

// ---- funcs: function calls

namespace {

// The arguments of an ARGUMENT_LIST (an optional ARGUMENT, then repeats of
// a separator and an optional ARGUMENT), flat and in order; a place with
// no ARGUMENT is an omitted argument. False when an ARGUMENT makes no node.
bool AddArgumentListArguments(
    const String* text, BNFResult* list, FunctionArguments& arguments, BNFCreateObjectCookie* cookie)
{
    // An empty list gives no arguments at all, not one omitted argument.
    const uint32_t count = list->GetSubResultCount();
    if (count == 0)
        return true;
    bool built = true;
    auto add = [&](BNFResult* argument) {
        RefPtr<CellContentBase> value = RuleIs(argument, u"ARGUMENT") ? ValueOf(argument, text, cookie) : nullptr;
        // Each argument is a tree of its own, so precedence is settled inside it and never across
        // a separator.
        if (value)
            WorkbookHelper::SetupCellContentOperatorPrecedences(value.get());
        else if (RuleIs(argument, u"ARGUMENT") && TrimmedText(argument, text)->Length() != 0)
            built = false;
        // The entry is added even when it is null, since a function finds its arguments by
        // position. Only an ARGUMENT that covers some text and makes no node counts as a failure;
        // one covering nothing but white space is an omitted argument.
        arguments.push_back(std::move(value));
    };
    // If the list opens with a separator, the first place was left out: a null is added and i
    // stays at 0, so that the repeat is still read. With commas as separators, ",2" gives null, 2
    // and "1,,3" gives 1, null, 3.
    uint32_t i = 0;
    if (RuleIs(list->GetSubResult(0), u"ARGUMENT"))
        add(list->GetSubResult(i++));
    else
        arguments.push_back(nullptr);
    for (; i < count; ++i) {
        BNFResult* more = list->GetSubResult(i);
        if (RuleIs(more, u"ARGUMENT_LIST_X"))
            add(more->GetLastSubResult());
    }
    return built;
}

} // namespace

RefPtr<Object> FunctionCellCreator::CreateObject(const String* text, BNFResult* result, BNFCreateObjectCookie* cookie)
{
    BNFResult* name = nullptr;
    BNFResult* list = nullptr;
    // The parts are found by rule name instead of position, so brackets and other matches between
    // them are passed over. A call without an ARGUMENT_LIST keeps its arguments empty.
    for (uint32_t i = 0; i < result->GetSubResultCount(); ++i) {
        BNFResult* part = result->GetSubResult(i);
        if (!name && RuleIs(part, u"FUNCTION_NAME"))
            name = part;
        else if (RuleIs(part, u"ARGUMENT_LIST"))
            list = part;
    }
    if (!name)
        return nullptr;
    Ref<String> nameText = TrimmedText(name, text);
    FunctionArguments arguments;
    // One argument that cannot be built fails the whole call, so no function is made with an
    // argument silently taken as omitted.
    if (list && !AddArgumentListArguments(text, list, arguments, cookie))
        return nullptr;
    int32_t function = -1;
    // The arguments are moved inside the return, so they are still whole for the call by name
    // below when the lookup fails.
    if (WorkbookHelper::IsFunctionName(nameText.get(), &function))
        return adoptRef(new CellFunctionContent(nullptr, function, std::move(arguments)));
    return adoptRef(new CellFunctionContent(nullptr, nameText.get(), std::move(arguments)));
}

} // namespace kelmo
