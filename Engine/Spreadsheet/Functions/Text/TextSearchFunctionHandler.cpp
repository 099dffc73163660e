/*
 * Cuts, measures, searches and rewrites text for the worksheet functions, with one function number
 * per handler object. DoSetupCache picks the Setup method, which turns arguments into text and
 * numbers through WorkbookHelper and caches one result or error. LEFT, RIGHT, MID and LEN work on
 * ArgumentDisplayText, the others on ArgumentValueText. Positions count from 1 in the worksheet
 * and from 0 in the code, and lengths are in UTF-16 units. Results that can grow are measured
 * against the cell text limit before they are built.
 */
#include "Engine/Spreadsheet/Functions/Text/TextSearchFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// The numbers match the cases of DoSetupCache, and a new function needs an entry in both. An
// unknown number has no description.
String* TextSearchDescription(int32_t function)
{
    switch (function) {
    case 100:
        return KSTR("The LEFT() function returns the specified number of characters from the start of a text string.");
    case 101:
        return KSTR("The RIGHT() function returns the specified number of characters from the end of a text string.");
    case 102:
        return KSTR("The MID() function returns the characters from the middle of a text string, given a starting "
                    "position and length.");
    case 113:
        return KSTR("The LEN() function returns the length of the text argument.");
    case 103:
        return KSTR("The FIND() function returns the starting position of one text string within another. FIND() is "
                    "case sensitive.");
    case 104:
        return KSTR("The SEARCH() function returns the starting position of one text string within another, "
                    "ignoring case.");
    case 114:
        return KSTR("The REPLACE() function replaces specified characters with a text string.");
    case 115:
        return KSTR("The SUBSTITUTE() function replaces an occurrence of one string with another.");
    case 110:
        return KSTR("The REPT() function repeats the text argument a number of times.");
    case 72:
        return KSTR("The EXACT() function returns TRUE if the two text arguments are identical (case-sensitive).");
    default:
        return nullptr;
    }
}

// The number of a count or start (LEFT, RIGHT, MID), read as any one
// number is: an empty cell is 0, a logical 1 or 0, a text that reads as a
// number that number. False for any other value or a negative number.
bool TextSearchCountOf(CellContentBase* argument, CellContext* context, CellStack* stack, double* number)
{
    int32_t error = 0;
    // The code in error goes no further, since the callers answer #VALUE! for any failure. The
    // comparison is also false for NaN.
    return WorkbookHelper::GetScalarArgumentNumber(argument, context, stack, number, &error) && *number >= 0;
}

// Truncated toward zero to an unsigned 32-bit count: negatives give 0.
uint32_t TextSearchUnsigned(double x)
{
    // Written as a negated test so that NaN gives 0 too. Converting NaN or a value out of range to
    // an unsigned integer is undefined in C++, so both ends are handled before the cast: 2.9 gives
    // 2, 0.9 gives 0 and 5e9 gives 4294967295.
    if (!(x > 0))
        return 0;
    return x >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(x);
}

} // namespace

TextSearchFunctionHandler::TextSearchFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, 0, TextSearchDescription(function))
{
    m_bPassRangesAsIs = true;
    // FIND, REPLACE, SUBSTITUTE and REPT take a one-row or one-column range
    // as the cell in the formula's column or row.
    if (function == 103 || function == 114 || function == 115 || function == 110)
        m_eArgumentEvluationStrategyType = 4;
}

// LEFT and RIGHT share a method, as do FIND and SEARCH; those methods look at m_eFunction again to
// tell the two apart.
void TextSearchFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    switch (m_eFunction) {
    case 100:
    case 101:
        return SetupLeftRight(context, arguments, stack);
    case 102:
        return SetupMid(context, arguments, stack);
    case 113:
        return SetupLen(context, arguments, stack);
    case 103:
    case 104:
        return SetupFind(context, arguments, stack);
    case 114:
        return SetupReplace(context, arguments, stack);
    case 115:
        return SetupSubstitute(context, arguments, stack);
    case 110:
        return SetupRept(context, arguments, stack);
    case 72:
        return SetupExact(context, arguments, stack);
    default:
        return CacheError(3);
    }
}

void TextSearchFunctionHandler::SetupLeftRight(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return CacheError(3);
    // Without a second argument one character is taken, so LEFT of "abc" is "a" and RIGHT is "c".
    double count = 1;
    if (arguments.size() >= 2 && !TextSearchCountOf(ArgumentAt(arguments, 1), context, stack, &count))
        return CacheError(3);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    Ref<String> text = WorkbookHelper::ArgumentDisplayText(value.get(), context, stack);
    // units points into text, so text has to live until the copy is made for the cache.
    const std::u16string_view units = text->View();
    // The clamp matters most for RIGHT, where size minus n would wrap below zero: 5 characters of
    // "abc" becomes n = 3 and gives the whole text. A count of 0 gives an empty text for both
    // functions.
    const size_t n = std::min<size_t>(TextSearchUnsigned(count), units.size());
    CacheText(std::u16string(m_eFunction == 100 ? units.substr(0, n) : units.substr(units.size() - n)));
}

// All three arguments must be usable, and the start and the count are read before the text is
// fetched.
void TextSearchFunctionHandler::SetupMid(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    double start = 0, count = 0;
    if (WorkbookHelper::HasNoValueToUse(argument, context)
        || !TextSearchCountOf(ArgumentAt(arguments, 1), context, stack, &start)
        || !TextSearchCountOf(ArgumentAt(arguments, 2), context, stack, &count))
        return CacheError(3);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    Ref<String> text = WorkbookHelper::ArgumentDisplayText(value.get(), context, stack);
    const std::u16string_view units = text->View();
    // A start of 0 acts as 1; a start past the end gives an empty text.
    const uint32_t skip = std::max<uint32_t>(TextSearchUnsigned(start), 1) - 1;
    // substr throws when its start lies beyond the end, so this case is answered first.
    if (skip >= units.size())
        return CacheText(std::u16string());
    // substr shortens a count that runs past the end: from "abcdef", start 3 and count 10 skip 2
    // characters and give "cdef".
    CacheText(std::u16string(units.substr(skip, TextSearchUnsigned(count))));
}

void TextSearchFunctionHandler::SetupLen(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    if (WorkbookHelper::HasNoValueToUse(argument, context))
        return CacheError(3);
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    // The length is in UTF-16 units, so a character stored as a surrogate pair, such as most
    // emoji, counts as 2.
    CacheNumber(WorkbookHelper::ArgumentDisplayText(value.get(), context, stack)->Length());
}

// Handles FIND and SEARCH, which differ here only in the search call at the end. Whatever goes
// wrong, including a text that is not found, gives #VALUE!.
void TextSearchFunctionHandler::SetupFind(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* findArgument = ArgumentAt(arguments, 0);
    CellContentBase* withinArgument = ArgumentAt(arguments, 1);
    if (WorkbookHelper::HasNoValueToUse(findArgument, context)
        || WorkbookHelper::HasNoValueToUse(withinArgument, context))
        return CacheError(3);
    const bool startGiven = arguments.size() >= 3;
    double start = 1;
    if (startGiven) {
        RefPtr<CellContentBase> startValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 2), context);
        if (!WorkbookHelper::ArgumentAsNumber(startValue.get(), context, stack, &start))
            return CacheError(3);
    }
    RefPtr<CellContentBase> findValue = WorkbookHelper::GetValueToUse(findArgument, context);
    RefPtr<CellContentBase> withinValue = WorkbookHelper::GetValueToUse(withinArgument, context);
    Ref<String> find = WorkbookHelper::ArgumentValueText(findValue.get(), context, stack);
    Ref<String> within = WorkbookHelper::ArgumentValueText(withinValue.get(), context, stack);
    // A fraction is cut off, so a start of 2.7 searches from 2, while 0.5 becomes 0 and is refused
    // below.
    const uint32_t position = startGiven ? TextSearchUnsigned(start) : 1;
    // A given start must lie on a character of the text: in "abc", 4 is refused. Without a given
    // start the test is skipped, and an empty text simply has no match.
    if (startGiven && (position < 1 || position > within->Length()))
        return CacheError(3);
    // An empty text to find is never found.
    if (find->IsEmpty())
        return CacheError(3);
    // The worksheet's position becomes an index by taking 1 off. Looking for "b" in "abcb" from
    // position 3 searches from index 2 and finds index 3.
    const int32_t found = m_eFunction == 103
        ? MobileHelper::FindStringFrom(within.get(), find.get(), position - 1)
        : MobileHelper::FindStringFromNoCase(within.get(), find.get(), position - 1);
    if (found < 0)
        return CacheError(3);
    // The index counts from the beginning of the text, not from the start position, so adding 1 is
    // enough: index 3 is cached as 4.
    CacheNumber(double(found) + 1);
}

// Works out the cut as an offset and a length, checks the size of the result, then joins the part
// before, the replacement and the part after.
void TextSearchFunctionHandler::SetupReplace(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    RefPtr<CellContentBase> oldValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 0), context);
    RefPtr<CellContentBase> startValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 1), context);
    RefPtr<CellContentBase> countValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 2), context);
    RefPtr<CellContentBase> newValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 3), context);
    double start = 0, count = 0;
    // The start must come to at least 1 after truncation, because 1 is taken off the unsigned
    // value below and 0 would wrap to the largest count. A negative count is accepted and cuts
    // nothing, which makes the call a plain insertion.
    if (!WorkbookHelper::ArgumentAsNumber(startValue.get(), context, stack, &start) || TextSearchUnsigned(start) == 0
        || !WorkbookHelper::ArgumentAsNumber(countValue.get(), context, stack, &count))
        return CacheError(3);
    Ref<String> old = WorkbookHelper::ArgumentValueText(oldValue.get(), context, stack);
    Ref<String> replacement = WorkbookHelper::ArgumentValueText(newValue.get(), context, stack);
    const std::u16string_view text = old->View();
    // A start past the end is moved to the end, so the replacement is appended.
    const size_t at = std::min<size_t>(TextSearchUnsigned(start) - 1, text.size());
    // Limited to what follows the offset, so the subtraction in the length cannot go below zero.
    // For "abcdef" with start 3, count 2 and "X", the offset is 2, the cut 2, the length 6 - 2 + 1
    // = 5 and the result "abXef".
    const size_t cut = std::min<size_t>(TextSearchUnsigned(count), text.size() - at);
    const size_t length = text.size() - cut + replacement->Length();
    if (length > SpreadsheetLimits::kMaxTextResultLength)
        return CacheError(3);
    std::u16string result;
    result.reserve(length);
    result.append(text.substr(0, at)).append(replacement->View()).append(text.substr(at + cut));
    CacheText(std::move(result));
}

// Replaces every match when instance is 0 or less, otherwise only the match with that number.
// False means the result would be longer than limit, and *result is then left as it was.
bool TextSearchFunctionHandler::Substitute(std::u16string_view text, std::u16string_view old,
    std::u16string_view replacement, int64_t instance, size_t limit, std::u16string* result)
{
    // An empty old text would match at the same place again and again without moving on, so the
    // text is returned unchanged.
    if (old.empty()) {
        if (text.size() > limit)
            return false;
        result->assign(text);
        return true;
    }
    // First the matches, so the result is sized once.
    std::vector<size_t> matches;
    int64_t seen = 0;
    // The search goes on after the end of a match, so matches do not overlap: "aa" in "aaaa" is
    // found at 0 and 2, not at 1.
    for (size_t at = text.find(old); at != std::u16string_view::npos; at = text.find(old, at + old.size())) {
        // seen counts the matches met, while matches holds those to replace. If the text has fewer
        // matches than instance asks for, the list stays empty and the text comes back whole.
        ++seen;
        if (instance <= 0 || seen == instance)
            matches.push_back(at);
        if (instance > 0 && seen == instance)
            break;
        // Every match adds the same amount: stop as soon as the total is
        // known to exceed the limit.
        if (replacement.size() > old.size() && text.size() + matches.size() * (replacement.size() - old.size()) > limit)
            return false;
    }
    // Matches do not overlap, so what is taken off is at most the text itself and the unsigned
    // subtraction cannot wrap. Replacing "-" by "::" in "a-b-c" gives 5 - 2 + 4 = 7.
    const size_t length = text.size() - matches.size() * old.size() + matches.size() * replacement.size();
    if (length > limit)
        return false;
    // The three views must not point into *result, because it is emptied before they are copied
    // from.
    result->clear();
    result->reserve(length);
    size_t from = 0;
    // Copies the stretch between the last match and this one, then the replacement, and moves from
    // past the match.
    for (size_t at : matches) {
        result->append(text.substr(from, at - from)).append(replacement);
        from = at + old.size();
    }
    // The tail after the last match, or the whole text when nothing matched.
    result->append(text.substr(from));
    return true;
}

void TextSearchFunctionHandler::SetupSubstitute(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // 0 asks Substitute for all matches and stands only for a missing fourth argument; a given
    // instance has to be 1 or more.
    int64_t instance = 0;
    if (arguments.size() >= 4) {
        RefPtr<CellContentBase> instanceValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 3), context);
        double number = 0;
        // A logical is refused by its type before the conversion to a number is tried, so TRUE
        // does not pass as instance 1.
        if (WorkbookHelper::GetCellContentType(instanceValue.get(), context, stack) == 6
            || !WorkbookHelper::ArgumentAsNumber(instanceValue.get(), context, stack, &number))
            return CacheError(3);
        instance = WorkbookHelper::SaturatingInt32(number);
        if (instance < 1)
            return CacheError(3);
    }
    RefPtr<CellContentBase> textValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 0), context);
    RefPtr<CellContentBase> oldValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 1), context);
    RefPtr<CellContentBase> newValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 2), context);
    Ref<String> text = WorkbookHelper::ArgumentValueText(textValue.get(), context, stack);
    Ref<String> old = WorkbookHelper::ArgumentValueText(oldValue.get(), context, stack);
    Ref<String> replacement = WorkbookHelper::ArgumentValueText(newValue.get(), context, stack);
    std::u16string result;
    // False here has one meaning, a result over the cell limit.
    if (!Substitute(
            text->View(), old->View(), replacement->View(), instance, SpreadsheetLimits::kMaxTextResultLength, &result))
        return CacheError(3);
    CacheText(std::move(result));
}

void TextSearchFunctionHandler::SetupRept(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    RefPtr<CellContentBase> countValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 1), context);
    double number = 0;
    if (!WorkbookHelper::ArgumentAsNumber(countValue.get(), context, stack, &number))
        return CacheError(3);
    // Held in 64 bits so that the product with the text's length below does not wrap: even
    // 2147483647 repeats of a million characters fit.
    const int64_t count = WorkbookHelper::SaturatingInt32(number);
    if (count < 0)
        return CacheError(3);
    RefPtr<CellContentBase> textValue = WorkbookHelper::GetValueToUse(ArgumentAt(arguments, 0), context);
    Ref<String> text = WorkbookHelper::ArgumentValueText(textValue.get(), context, stack);
    const std::u16string_view units = text->View();
    // The size is tested before memory is reserved. An empty text passes with any count, since its
    // result is empty.
    if (!units.empty() && uint64_t(count) * units.size() > SpreadsheetLimits::kMaxTextResultLength)
        return CacheError(3);
    std::u16string result;
    result.reserve(units.empty() ? 0 : size_t(count) * units.size());
    // The test for an empty text ends the loop at once; without it a count of two billion would be
    // run through to append nothing.
    for (int64_t i = 0; i < count && !units.empty(); ++i)
        result.append(units);
    CacheText(std::move(result));
}

// Compares the arguments as texts and not by type, so the number 1 and the text "1" count as
// identical.
void TextSearchFunctionHandler::SetupExact(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    Ref<String> texts[2] = { String::Create(), String::Create() };
    for (size_t i = 0; i < 2; ++i) {
        CellContentBase* argument = ArgumentAt(arguments, i);
        if (WorkbookHelper::HasNoValueToUse(argument, context))
            return CacheError(3);
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        // The arguments are handled in order, so an error in the first is answered before the
        // second is looked at.
        if (WorkbookHelper::GetCellContentType(value.get(), context, stack) == 7)
            return CacheError(value->GetErrorValue(context, stack));
        texts[i] = WorkbookHelper::ArgumentValueText(value.get(), context, stack);
    }
    CacheLogical(MobileHelper::MatchString(texts[0].get(), texts[1].get()));
}

} // namespace kelmo
