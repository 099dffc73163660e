/*
 * Works out the result of a function call node by passing its arguments to a handler looked up by
 * function number. On the value path a request first tries to spread the call over array
 * arguments, then asks the handler for a cached value, and last walks the arguments through an
 * iterator's callbacks. The scalar getters ask the handler for a type or a cached value and then
 * run the walk that fits the wanted kind of result. Resolved and evaluated argument lists are
 * filled on first use and kept until ClearOwnCache, so code that changes the argument nodes must
 * clear them before the next evaluation.
 */
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"
#include "Engine/Spreadsheet/Functions/FunctionRegistry.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellIndirectContent.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string_view>

namespace kelmo {

namespace {

// The functions each of whose arguments is one value: given an array, they
// give the array of their results element by element, as an operator does.
// Functions that read ranges or arrays whole (SUM, INDEX, N, T, ISBLANK of
// a cell...) are not among them.
constexpr std::u16string_view kSingleValueFunctions[] = { u"ABS", u"SQRT", u"INT", u"SIGN", u"LN", u"LOG10", u"LOG",
    u"EXP", u"SIN", u"COS", u"TAN", u"ASIN", u"ACOS", u"ATAN", u"ATAN2", u"SINH", u"COSH", u"TANH", u"ASINH", u"ACOSH",
    u"ATANH", u"ROUND", u"ROUNDUP", u"ROUNDDOWN", u"TRUNC", u"MOD", u"POWER", u"DEGREES", u"RADIANS", u"EVEN", u"ODD",
    u"CEILING", u"FLOOR", u"FACT", u"COMBIN", u"PERMUT", u"SQRTPI", u"LEN", u"LEFT", u"RIGHT", u"MID", u"UPPER",
    u"LOWER", u"TRIM", u"PROPER", u"CLEAN", u"CODE", u"CHAR", u"EXACT", u"FIND", u"SEARCH", u"SUBSTITUTE", u"REPT",
    u"REPLACE", u"TEXT", u"FIXED", u"DOLLAR", u"CONCATENATE", u"ISNUMBER", u"ISTEXT", u"ISNONTEXT", u"ISERROR",
    u"ISERR", u"ISNA", u"ISLOGICAL", u"ISEVEN", u"ISODD", u"NOT", u"ERROR.TYPE", u"DAY", u"MONTH", u"YEAR", u"HOUR",
    u"MINUTE", u"SECOND", u"WEEKDAY", u"WEEKNUM", u"DATE", u"TIME", u"EDATE", u"EOMONTH", u"DEC2BIN", u"DEC2OCT",
    u"DEC2HEX", u"BIN2DEC", u"BIN2OCT", u"BIN2HEX", u"OCT2DEC", u"OCT2BIN", u"OCT2HEX", u"HEX2DEC", u"HEX2BIN",
    u"HEX2OCT" };

// Matches the registry's names against the list above once, under call_once, and keeps the outcome
// in a table indexed by function number. Later calls cost one lookup, and the table does not
// change after it is built.
bool TakesSingleValues(int32_t function)
{
    static std::vector<bool> table;
    static std::once_flag built;
    std::call_once(built, [] {
        for (const FunctionRegistry::Entry& entry : FunctionRegistry::GetEntries()) {
            if (entry.function < 0 || !entry.make
                || std::find(std::begin(kSingleValueFunctions), std::end(kSingleValueFunctions),
                       std::u16string_view(entry.name))
                    == std::end(kSingleValueFunctions))
                continue;
            // Numbers may come in any order, so the table grows to fit: an entry numbered 30 makes
            // an empty table 31 places long, with the places before it false.
            if (size_t(entry.function) >= table.size())
                table.resize(size_t(entry.function) + 1, false);
            table[size_t(entry.function)] = true;
        }
    });
    // The range test covers the -1 of an unknown name as well as numbers above the highest listed
    // function, for which the table has no place.
    return function >= 0 && size_t(function) < table.size() && table[size_t(function)];
}

} // namespace

CellFunctionContent::CellFunctionContent(Object* parent) : CellContentBase(parent) { }

CellFunctionContent::CellFunctionContent(Object* parent, int32_t function, FunctionArguments arguments)
    : CellContentBase(parent),
      m_function(function),
      m_pArguments(std::move(arguments))
{
    // Null entries stay in the list, because an argument's position is its meaning: dropping an
    // omitted second argument would hand the third to the handler as the second.
    for (RefPtr<CellContentBase>& argument : m_pArguments) {
        if (argument)
            argument->SetParent(this);
    }
}

CellFunctionContent::CellFunctionContent(Object* parent, const String* unknownName, FunctionArguments arguments)
    : CellFunctionContent(parent, -1, std::move(arguments))
{
    // The number stays -1, so GetFunctionHandler finds nothing and evaluation gives an error,
    // while DoGetEditString writes this name.
    if (unknownName)
        m_psUnknownName = unknownName->Copy();
}

CellFunctionContent::CellFunctionContent(Object* parent, const CellFunctionContent* source)
    : CellContentBase(parent, source)
{
    // A null source leaves a call with number -1 and no arguments, the same state as the plain
    // constructor's.
    if (!source)
        return;
    m_function = source->m_function;
    // The string is shared with the source, while the argument nodes below are cloned, since each
    // node has one parent.
    m_psUnknownName = source->m_psUnknownName;
    m_pArguments.reserve(source->m_pArguments.size());
    for (const RefPtr<CellContentBase>& argument : source->m_pArguments)
        m_pArguments.push_back(argument ? argument->CloneWithParent(this) : nullptr);
}

// The children are moved out first, so that they are let go through ReleaseChildContents and not
// by the destructors of the member lists.
CellFunctionContent::~CellFunctionContent()
{
    std::vector<RefPtr<CellContentBase>> children;
    TakeChildContents(children);
    ReleaseChildContents(std::move(children));
}

// Moves the argument nodes and the evaluated values into one flat list and leaves the node without
// either. Afterwards the call has no arguments, so this suits only a node that is being taken
// apart.
void CellFunctionContent::TakeChildContents(std::vector<RefPtr<CellContentBase>>& out)
{
    for (RefPtr<CellContentBase>& argument : m_pArguments) {
        if (argument)
            out.push_back(std::move(argument));
    }
    m_pArguments.clear();
    if (m_pEvaluatedArguments) {
        for (RefPtr<CellContentBase>& value : *m_pEvaluatedArguments) {
            if (value)
                out.push_back(std::move(value));
        }
        m_pEvaluatedArguments.reset();
    }
}

// The pointers are borrowed, and omitted arguments are skipped, so a place in the list is not an
// argument's index: for IF(A1,,3) the 3 is the second child but the third argument. Evaluated
// values are not reported.
void CellFunctionContent::GetChildContents(std::vector<CellContentBase*>& out) const
{
    for (const RefPtr<CellContentBase>& argument : m_pArguments) {
        if (argument)
            out.push_back(argument.get());
    }
}

RefPtr<FunctionHandler> CellFunctionContent::GetFunctionHandler() const
{
    if (m_function < 0)
        return nullptr;
    return FunctionHandler::GetFunctionHandler(m_function);
}

// ---- Arguments

const FunctionArguments& CellFunctionContent::GetEvaluatedArguments(
    CellContext* context, CellStack* stack, FunctionHandler* handler)
{
    // A list that exists is returned whatever context, stack or handler is passed now, so a change
    // to any of these takes effect only after ClearOwnCache.
    if (m_pEvaluatedArguments)
        return *m_pEvaluatedArguments;
    const FunctionArguments& arguments = ArgumentsAt(context);
    auto values = std::make_unique<FunctionArguments>();
    values->reserve(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        // One entry is added per argument, null for an omitted one, so indexes agree with those of
        // m_pArguments. LiftedValue relies on this when it pairs a value with its node. The index
        // also goes to the handler, which can treat positions differently.
        CellContentBase* argument = arguments[i].get();
        values->push_back(
            argument && handler ? handler->EvaluateArgument(context, argument, uint32_t(i), stack) : nullptr);
    }
    m_pEvaluatedArguments = std::move(values);
    return *m_pEvaluatedArguments;
}

// Appends to out without clearing it. A range A1:B2 followed by a two-column array whose second
// row has one element adds eight entries: A1, B1, A2, B2, the two elements of the first row, the
// one of the second, and a null. On failure the cells of earlier arguments remain in out.
bool CellFunctionContent::GetArgumentCells(const FunctionArguments& arguments, FunctionArguments& out,
    CellContext* context, CellStack*, WorksheetError* errors)
{
    for (const RefPtr<CellContentBase>& entry : arguments) {
        CellContentBase* argument = entry.get();
        if (auto* range = DynamicCast<CellRange>(argument)) {
            if (!range->GetCellsInRange(out, context, errors))
                return false;
        } else if (auto* array = DynamicCast<CellArray>(argument)) {
            const int32_t columns = array->GetColumnCount(context);
            for (const CellArray::Row& row : array->GetRows()) {
                for (int32_t c = 0; c < columns; ++c)
                    out.push_back(size_t(c) < row.size() ? row[size_t(c)] : nullptr);
            }
        } else {
            // An omitted argument arrives here as null and is kept, so it still gets its own
            // callback and counts in the total.
            out.push_back(entry);
        }
    }
    return true;
}

// Returns the nodes themselves unless at least one is a CellIndirectContent. The reference may
// point into the cached list, so it must not be used after ClearOwnCache.
const FunctionArguments& CellFunctionContent::ArgumentsAt(CellContext* context)
{
    if (m_pResolvedArguments)
        return *m_pResolvedArguments;
    bool indirect = false;
    for (const RefPtr<CellContentBase>& argument : m_pArguments)
        indirect = indirect || DynamicCast<CellIndirectContent>(argument.get());
    if (!indirect)
        return m_pArguments;
    // Once one argument is indirect, each one that is present goes through GetArgumentReference.
    // The new list has the same length and order as the nodes, so indexes stay valid.
    auto resolved = std::make_unique<FunctionArguments>();
    resolved->reserve(m_pArguments.size());
    for (const RefPtr<CellContentBase>& argument : m_pArguments)
        resolved->push_back(argument ? WorkbookHelper::GetArgumentReference(argument.get(), context) : nullptr);
    m_pResolvedArguments = std::move(resolved);
    return *m_pResolvedArguments;
}

// Counts the arguments as written, omitted ones included, and not the cells they spread to:
// SUM(A1:A3, 2) counts as 2 although the walk may see 4 entries.
bool CellFunctionContent::ArgumentCountFits(FunctionHandler* handler) const
{
    const size_t count = m_pArguments.size();
    return count >= handler->GetMinArgs() && count <= handler->GetMaxArgs();
}

// The pointer returned is never null. It leads either to the node's own list or to the caller's
// spread, which must therefore outlive the walk. Failure shows only in the sink.
const FunctionArguments* CellFunctionContent::ArgumentsToWalk(
    FunctionHandler* handler, FunctionArguments& spread, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    if (handler->GetPassRangesAsIs())
        return &ArgumentsAt(context);
    // A list spread halfway is emptied. Callers must test the sink before walking, since an empty
    // list otherwise looks like a call without arguments and would get the single callback meant
    // for that case.
    if (!GetArgumentCells(ArgumentsAt(context), spread, context, stack, errors))
        spread.clear();
    return &spread;
}

// ---- The four iterations

double CellFunctionContent::IterateNumberFunctionArgs(
    CellContext* context, CellStack* stack, FunctionHandler* handler, WorksheetError* errors)
{
    if (!ArgumentCountFits(handler)) {
        errors->SetInvalidArgs();
        return 0;
    }
    FunctionArguments spread;
    const FunctionArguments* list = ArgumentsToWalk(handler, spread, context, stack, errors);
    // The sink belongs to the request, so an error recorded before this call, such as one from
    // DoGetType_ in IteratedValue, also ends it here.
    if (errors->HasError())
        return 0;
    handler->GetCachedValue(context, ArgumentsAt(context), stack);
    Ref<ArgumentIterator> iterator = handler->newArgumentIterator(context, *list, uint32_t(list->size()));
    double result = 0;
    const uint32_t count = uint32_t(list->size());
    // With nothing to walk, the iterator still gets one callback with a null argument, index 0 and
    // count 0. Without it a function that takes no arguments could not deliver a result.
    if (count == 0)
        iterator->IterateNumeric(context, nullptr, &result, 0, 0, stack, errors);
    // The callbacks share result and build it up step by step. For SUM(A1:A3, 2) with the range
    // spread, i runs from 0 to 3 with count 4; when the handler takes ranges as they are, i runs
    // from 0 to 1 with count 2. After an error the number may be half built, so callers look at
    // the sink.
    for (uint32_t i = 0; i < count && !errors->HasError(); ++i)
        iterator->IterateNumeric(context, (*list)[i].get(), &result, i, count, stack, errors);
    return result;
}

Ref<String> CellFunctionContent::IterateStringFunctionArgs(
    CellContext* context, CellStack* stack, FunctionHandler* handler, WorksheetError* errors)
{
    if (!ArgumentCountFits(handler)) {
        errors->SetInvalidArgs();
        // The error's text is returned as an ordinary string, so only the sink tells a caller that
        // this is a failure and not a text result.
        return WorksheetError::GetInvalidArgsString();
    }
    FunctionArguments spread;
    const FunctionArguments* list = ArgumentsToWalk(handler, spread, context, stack, errors);
    if (errors->HasError())
        return errors->GetErrorValue();
    Ref<ArgumentIterator> iterator = handler->newArgumentIterator(context, *list, uint32_t(list->size()));
    Ref<MutableString> result = MutableString::Create();
    const uint32_t count = uint32_t(list->size());
    if (count == 0)
        iterator->IterateString(context, nullptr, result.get(), 0, 0, stack, errors);
    for (uint32_t i = 0; i < count && !errors->HasError(); ++i)
        iterator->IterateString(context, (*list)[i].get(), result.get(), i, count, stack, errors);
    // If a callback recorded an error, this is the text gathered up to that point. IteratedValue
    // then discards it in favour of the error.
    return result;
}

bool CellFunctionContent::IterateLogicalFunctionArgs(
    CellContext* context, CellStack* stack, FunctionHandler* handler, WorksheetError* errors)
{
    if (!ArgumentCountFits(handler)) {
        errors->SetInvalidArgs();
        // This false looks the same as a real FALSE result; the sink holds the difference.
        return false;
    }
    FunctionArguments spread;
    const FunctionArguments* list = ArgumentsToWalk(handler, spread, context, stack, errors);
    if (errors->HasError())
        return false;
    Ref<ArgumentIterator> iterator = handler->newArgumentIterator(context, *list, uint32_t(list->size()));
    bool result = false;
    const uint32_t count = uint32_t(list->size());
    if (count == 0)
        iterator->IterateLogical(context, nullptr, &result, 0, 0, stack, errors);
    for (uint32_t i = 0; i < count && !errors->HasError(); ++i)
        iterator->IterateLogical(context, (*list)[i].get(), &result, i, count, stack, errors);
    return result;
}

int32_t CellFunctionContent::IterateErrorFunctionArgs(
    CellContext* context, CellStack* stack, FunctionHandler* handler, WorksheetError* errors)
{
    if (!ArgumentCountFits(handler)) {
        errors->SetInvalidArgs();
        // IteratedValue and DoGetErrorValue prefer the sink's error to this number, and the sink
        // has just been given one.
        return 101;
    }
    FunctionArguments spread;
    const FunctionArguments* list = ArgumentsToWalk(handler, spread, context, stack, errors);
    if (errors->HasError())
        return 0;
    Ref<ArgumentIterator> iterator = handler->newArgumentIterator(context, *list, uint32_t(list->size()));
    const uint32_t count = uint32_t(list->size());
    // A handler that accepts error arguments skips this scan and sees them in its callbacks. For
    // the others the scan runs in list order, so the leftmost error wins.
    if (!handler->GetAllowErrorArgs()) {
        // The first error among the entries answers without a callback.
        for (const RefPtr<CellContentBase>& entry : *list) {
            CellContentBase* argument = entry.get();
            // A range is still whole here only when the handler takes ranges as they are;
            // otherwise ArgumentsToWalk has already spread it into single cells.
            if (auto* range = DynamicCast<CellRange>(argument)) {
                if (handler->GetAllowReferencesToErrors())
                    continue;
                // The used cells are visited row by row. With 3 used columns, index 4 gives column
                // 4 % 3 = 1 and row 4 / 3 = 1, counted from 0. A range with no used cells skips
                // the loop, so the division is not reached.
                const int64_t cells = range->GetUsedCellCount();
                for (int64_t index = 0; index < cells; ++index) {
                    const int32_t columns = range->GetUsedColumnCount();
                    CellContentBase* value
                        = range->GetCellValue(int32_t(index % columns), int32_t(index / columns), stack, nullptr);
                    if (value && value->GetCellType(context, stack) == 7)
                        return value->GetErrorValue(context, stack);
                }
                continue;
            }
            // Where references to errors are allowed, only an argument that is itself a reference
            // is passed over. An error that comes from a nested call or stands as a literal still
            // answers below.
            if (!argument || (handler->GetAllowReferencesToErrors() && DynamicCast<CellReference>(argument)))
                continue;
            if (argument->GetCellType(context, stack) == 7)
                return argument->GetErrorValue(context, stack);
        }
    }
    int32_t result = 0;
    if (count == 0)
        iterator->IterateError(context, nullptr, &result, 0, 0, stack, errors);
    for (uint32_t i = 0; i < count && !errors->HasError(); ++i)
        iterator->IterateError(context, (*list)[i].get(), &result, i, count, stack, errors);
    return result;
}

// ---- Value path

RefPtr<CellContentBase> CellFunctionContent::IteratedValue(
    CellContext* context, CellStack* stack, FunctionHandler* handler, const FunctionArguments& arguments)
{
    // The value path reports failure through its result, not through a caller's sink, so a sink of
    // its own collects errors and is turned into an error content at the end.
    Ref<WorksheetError> sink = WorksheetError::Create();
    // The type is judged from the list passed in, which may hold evaluated values, while the walks
    // below go back to the argument nodes. The types handled are 1 for text, 2 for a number, 6 for
    // a logical value and 7 for an error.
    const int32_t type = handler->DoGetType_(context, arguments, stack, sink.get());
    RefPtr<CellContentBase> result;
    switch (type) {
    case 1: {
        Ref<String> text = IterateStringFunctionArgs(context, stack, handler, sink.get());
        result = adoptRef(new CellStringContent(nullptr, text.get(), false));
        break;
    }
    case 2: {
        const double number = IterateNumberFunctionArgs(context, stack, handler, sink.get());
        // No infinity or NaN leaves a call: they are #NUM!.
        if (!std::isfinite(number) && !sink->HasError())
            sink->SetInvalidNumber();
        result = adoptRef(new CellNumberContent(nullptr, number, false));
        break;
    }
    case 6:
        result = adoptRef(
            new CellLogicalContent(nullptr, IterateLogicalFunctionArgs(context, stack, handler, sink.get())));
        break;
    case 7:
        result = adoptRef(new CellErrorContent(nullptr, IterateErrorFunctionArgs(context, stack, handler, sink.get())));
        break;
    default:
        break;
    }
    // Tested after the switch, so that an error from the type request or from the middle of a walk
    // replaces whatever value was built. Without an error, a type outside the four cases gives
    // null.
    if (sink->HasError())
        return adoptRef(new CellErrorContent(nullptr, sink->GetErrorType()));
    return result;
}

RefPtr<CellContentBase> CellFunctionContent::LiftedValue(
    CellContext* context, CellStack* stack, const FunctionArguments& arguments)
{
    // Null means that there is nothing to spread, and the callers then go on with the ordinary
    // evaluation.
    if (!TakesSingleValues(m_function))
        return nullptr;
    // The arrays among the values set the result's shape: the largest rows
    // and columns; an array of one row or one column repeats along it, and
    // places past an array's end are #N/A.
    int32_t rows = 0, columns = 0;
    // Each array's size once: counting an array's columns walks its rows.
    std::vector<std::pair<int32_t, int32_t>> sizes(arguments.size(), { 0, 0 });
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (auto* array = DynamicCast<CellArray>(arguments[i].get())) {
            // Both dimensions take their maximum separately: POWER of a 3 by 1 array and a 1 by 2
            // array gives a result of 3 rows and 2 columns.
            sizes[i] = { array->GetRowCount(context), array->GetColumnCount(context) };
            rows = std::max(rows, sizes[i].first);
            columns = std::max(columns, sizes[i].second);
        }
    }
    if (rows == 0 || columns == 0)
        return nullptr;
    auto elementOf = [&](CellArray* array, size_t i, int32_t r, int32_t c) -> RefPtr<CellContentBase> {
        // In a 3 by 2 result, place row 2, column 1 reads row 2, column 0 of a 3 by 1 array and
        // row 0, column 1 of a 1 by 2 array. A 2 by 2 array has no row 2, so it gives the error
        // there.
        const auto [arrayRows, arrayColumns] = sizes[i];
        const int32_t row = arrayRows == 1 ? 0 : r;
        const int32_t column = arrayColumns == 1 ? 0 : c;
        if (row >= arrayRows || column >= arrayColumns)
            return adoptRef(new CellErrorContent(nullptr, 7));
        const CellArray::Row* line = array->GetRow(row);
        CellContentBase* element = line && size_t(column) < line->size() ? (*line)[size_t(column)].get() : nullptr;
        // A clone is needed because the element gets the call node as its parent, while the
        // original stays in its array. A gap in a short row gives null, which the call sees as an
        // omitted argument.
        return element ? element->Clone_() : nullptr;
    };
    // One call node serves every place: the arguments that are no arrays are
    // copied into it once, the arrays' elements put in for each place.
    FunctionArguments fixed;
    fixed.reserve(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        const bool array = DynamicCast<CellArray>(arguments[i].get());
        // The copies are made from the argument nodes and not from their evaluated values, so the
        // call evaluates them by the handler's own strategy. Array positions start as null and are
        // filled for each place.
        fixed.push_back(!array && m_pArguments.size() > i && m_pArguments[i] ? m_pArguments[i]->Clone_() : nullptr);
    }
    Ref<CellFunctionContent> call = adoptRef(new CellFunctionContent(nullptr, m_function, std::move(fixed)));
    std::vector<CellArray::Row> result(static_cast<size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
        result[size_t(r)].reserve(size_t(columns));
        for (int32_t c = 0; c < columns; ++c) {
            for (size_t i = 0; i < arguments.size(); ++i) {
                if (auto* array = DynamicCast<CellArray>(arguments[i].get())) {
                    RefPtr<CellContentBase> element = elementOf(array, i, r, c);
                    if (element)
                        element->SetParent(call.get());
                    call->m_pArguments[i] = std::move(element);
                }
            }
            // Must come after the elements are put in and before the evaluation. Otherwise the
            // call would reuse the arguments evaluated for the first place, and ABS({-1,2}) would
            // give 1 twice.
            call->ClearOwnCache();
            result[size_t(r)].push_back(call->DoEvaluateToValue(context, stack, nullptr));
        }
    }
    return adoptRef(new CellArray(nullptr, std::move(result)));
}

RefPtr<CellContentBase> CellFunctionContent::DoEvaluateToValue(CellContext* context, CellStack* stack, WorksheetError*)
{
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    if (!handler)
        return adoptRef(new CellErrorContent(nullptr, 5));
    // GetEvaluatedArguments evaluates the whole list up front. A handler that evaluates its own
    // arguments gets the nodes, so an argument it does not choose need not be evaluated.
    const FunctionArguments& arguments = handler->EvaluatesOwnArguments()
        ? ArgumentsAt(context)
        : GetEvaluatedArguments(context, stack, handler.get());
    // Comes before the cached value, because a function of single values has to be run once per
    // element and not once with the whole array.
    if (RefPtr<CellContentBase> lifted = LiftedValue(context, stack, arguments))
        return lifted;
    if (CellContentBase* cached = handler->GetCachedValue(context, arguments, stack)) {
        // The cached content is a borrowed pointer obtained from the handler, so it is evaluated
        // while the local handler is still held.
        RefPtr<CellContentBase> value = cached->EvaluateToValue(context, stack, nullptr);
        auto* number = DynamicCast<CellNumberContent>(value.get());
        // Applies the same rule as IteratedValue to values that did not come through a walk: an
        // infinite or NaN number leaves as an error.
        if (number && !std::isfinite(number->GetValue()))
            return adoptRef(new CellErrorContent(nullptr, 6));
        return value;
    }
    return IteratedValue(context, stack, handler.get(), arguments);
}

RefPtr<CellContentBase> CellFunctionContent::EvaluateToValueArrayOrRange(CellContext* context, CellStack* stack)
{
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    // The function is tested before its arguments are evaluated, so that other functions do not
    // have their arguments evaluated just to learn that they cannot be spread.
    if (handler && TakesSingleValues(m_function)) {
        if (RefPtr<CellContentBase> lifted
            = LiftedValue(context, stack, GetEvaluatedArguments(context, stack, handler.get())))
            return lifted;
    }
    if (handler) {
        // The handler gets the argument nodes here, not evaluated values, and the cached content
        // is asked for its array or range form, where DoEvaluateToValue asks for a plain value.
        if (CellContentBase* cached = handler->GetCachedValue(context, ArgumentsAt(context), stack))
            return cached->EvaluateToValueArrayOrRange(context, stack);
    }
    // A handler that answers through its callbacks still has a value.
    return DoEvaluateToValue(context, stack, nullptr);
}

// ---- Scalar path

int32_t CellFunctionContent::GetFunctionBaseType(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    if (!handler) {
        if (errors)
            errors->SetInvalidName();
        return 7;
    }
    return handler->GetType_(context, ArgumentsAt(context), stack, errors);
}

int32_t CellFunctionContent::DoGetCellType(CellContext* context, CellStack* stack)
{
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    if (!handler)
        return 7;
    Ref<WorksheetError> sink = WorksheetError::Create();
    const int32_t type = handler->GetType_(context, ArgumentsAt(context), stack, sink.get());
    // Finding the type can mean doing the whole calculation: a number that overflows must report
    // 7, in line with the error that DoEvaluateToValue gives. When the handler already holds a
    // value the walk is skipped and type 2 stands.
    if (type == 2 && !handler->GetCachedValue_()) {
        // A number that comes out infinite or NaN is #NUM!.
        const double number = IterateNumberFunctionArgs(context, stack, handler.get(), sink.get());
        if (sink->HasError() || !std::isfinite(number))
            return 7;
    }
    return type;
}

double CellFunctionContent::DoGetNumberValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Ref<WorksheetError> local = WorksheetError::Create();
    // With a local sink the tests below need no null checks. A caller that passes null sees only
    // the 0 and cannot tell it from a real zero.
    WorksheetError* sink = errors ? errors : local.get();
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    if (!handler) {
        sink->SetInvalidName();
        return 0;
    }
    const int32_t type = handler->GetType_(context, ArgumentsAt(context), stack, sink);
    if (sink->HasError())
        return 0;
    // A text result is read as a number, so "12" gives 12. Text that is no number gives 0, and no
    // error is recorded for it here.
    if (type == 1) {
        RefPtr<String> text = GetValueAsText_(context, -1, stack, sink);
        double number = 0;
        return WorkbookHelper::NumberFromString(text.get(), &number) ? number : 0;
    }
    const double number = IterateNumberFunctionArgs(context, stack, handler.get(), sink);
    if (!std::isfinite(number)) {
        sink->SetInvalidNumber();
        return 0;
    }
    return number;
}

RefPtr<String> CellFunctionContent::DoGetTextValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Ref<WorksheetError> local = WorksheetError::Create();
    WorksheetError* sink = errors ? errors : local.get();
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    if (!handler) {
        sink->SetInvalidName();
        return sink->GetErrorValue();
    }
    const int32_t type = handler->GetType_(context, ArgumentsAt(context), stack, sink);
    if (sink->HasError())
        return sink->GetErrorValue();
    switch (type) {
    // Type 0 answers with null and not with an empty string, so callers must be ready for a null
    // text.
    case 0:
        return nullptr;
    case 1:
        return IterateStringFunctionArgs(context, stack, handler.get(), sink);
    case 6:
        return WorkbookHelper::GetLogicalValueText(IterateLogicalFunctionArgs(context, stack, handler.get(), sink));
    case 7:
        return WorksheetError::GetErrorTypeString(GetErrorValue(context, stack));
    // Numbers are written in the general format. The cell's own number format plays no part in
    // this text.
    default: {
        Ref<MutableString> text = MutableString::Create();
        WorkbookHelper::FormatNumberAsGeneralText(*text, GetNumberValue(context, stack, sink), true);
        return text;
    }
    }
}

bool CellFunctionContent::DoGetLogicalValue(CellContext* context, CellStack* stack, WorksheetError* errors)
{
    Ref<WorksheetError> local = WorksheetError::Create();
    WorksheetError* sink = errors ? errors : local.get();
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    if (!handler) {
        sink->SetInvalidValue();
        return false;
    }
    // Unlike the number and text getters, this one does not ask for the type first: a cached value
    // of whatever type converts itself, and the logical walk runs only when nothing is cached.
    if (CellContentBase* cached = handler->GetCachedValue(context, ArgumentsAt(context), stack))
        return cached->GetLogicalValue(context, stack, sink);
    return IterateLogicalFunctionArgs(context, stack, handler.get(), sink);
}

int32_t CellFunctionContent::DoGetErrorValue(CellContext* context, CellStack* stack)
{
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    if (!handler)
        return 5;
    if (CellContentBase* cached = handler->GetCachedValue(context, ArgumentsAt(context), stack))
        return cached->GetErrorValue(context, stack);
    Ref<WorksheetError> sink = WorksheetError::Create();
    const int32_t type = handler->DoGetType_(context, ArgumentsAt(context), stack, sink.get());
    if (type == 2) {
        // Only a number that is not finite makes a numeric call an error.
        IterateNumberFunctionArgs(context, stack, handler.get(), sink.get());
        // The number itself is not examined: without a recorded error the answer is 6 even if the
        // walk came out finite. The result therefore has meaning only for a call already known to
        // be an error.
        return sink->HasError() ? sink->GetErrorType() : 6;
    }
    const int32_t code = IterateErrorFunctionArgs(context, stack, handler.get(), sink.get());
    return sink->HasError() ? sink->GetErrorType() : code;
}

// ---- Formats, text, structure

RefPtr<CellNumberFormat> CellFunctionContent::GetPreferredNumberFormat(CellContext* context) const
{
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    // Uses the nodes as written, because ArgumentsAt fills a cache and cannot be called from a
    // const method.
    return handler ? handler->GetPreferredNumberFormat(m_pArguments, context) : nullptr;
}

RefPtr<String> CellFunctionContent::DoGetEditString(bool localised) const
{
    Ref<MutableString> text = MutableString::Create();
    if (m_psUnknownName)
        text->Append(*m_psUnknownName);
    else
        text->Append(*WorkbookHelper::GetFunctionString(m_function));
    text->AppendChar(u'(');
    // The localised form uses the separator from MobileHelper, and the other form always uses a
    // comma. With a semicolon as list separator the same call reads SUM(A1;2) when localised and
    // SUM(A1,2) otherwise.
    const char16_t separator = localised ? MobileHelper::GetListSeparator() : u',';
    for (size_t i = 0; i < m_pArguments.size(); ++i) {
        if (i > 0)
            text->AppendChar(separator);
        // An omitted argument writes back as nothing between separators.
        if (CellContentBase* argument = m_pArguments[i].get()) {
            if (RefPtr<String> part = argument->GetEditString(localised))
                text->Append(*part);
        }
    }
    text->AppendChar(u')');
    return text;
}

void CellFunctionContent::DoGetDependantCells(
    std::vector<RefPtr<Cell>>& cells, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    // From the argument nodes, so that a chain of calls is pre-evaluated
    // from the bottom up rather than by nested evaluation. ROW, COLUMN,
    // ROWS, COLUMNS, AREAS and ISREF read only where their references are,
    // never the cells' values, so a reference to their own cell is no cycle.
    switch (m_function) {
    case 51:
    case 52:
    case 73:
    case 75:
    case 76:
    case 607:
        // Returning here also leaves out whatever is nested in the arguments, so cells read by a
        // call inside such a function are not collected through it.
        return;
    default:
        break;
    }
    // Each argument adds to the same list, and a nested call repeats this walk for its own
    // arguments, so the whole subtree is gathered in one pass.
    for (const RefPtr<CellContentBase>& argument : m_pArguments) {
        if (argument)
            argument->DoGetDependantCells(cells, context, stack, errors);
    }
}

void CellFunctionContent::InvalidateReferenceToWorksheet(Worksheet* worksheet)
{
    for (const RefPtr<CellContentBase>& argument : m_pArguments) {
        if (argument)
            argument->InvalidateReferenceToWorksheet(worksheet);
    }
}

CellContentBase* CellFunctionContent::ConvertRangesToArrays(
    CellContext* context, CellStack* stack, WorksheetError* errors)
{
    RefPtr<FunctionHandler> handler = GetFunctionHandler();
    // The arguments of an unknown name keep their ranges, since there is no handler to say which
    // may be converted.
    if (!handler)
        return this;
    for (size_t i = 0; i < m_pArguments.size(); ++i) {
        RefPtr<CellContentBase>& argument = m_pArguments[i];
        if (!argument || !handler->ConvertRangeArgumentToArray(argument.get(), uint32_t(i)))
            continue;
        CellContentBase* converted = argument->ConvertRangesToArrays(context, stack, errors);
        // The same pointer back means that the argument stays as it was. Otherwise the new node
        // takes the slot in m_pArguments and needs this call as its parent; a null result leaves
        // an omitted argument.
        if (converted != argument.get()) {
            argument = converted;
            if (converted)
                converted->SetParent(this);
        }
    }
    // Lists resolved or evaluated earlier may still hold the nodes and values from before the
    // conversion, so they are dropped and built again on the next request.
    ClearOwnCache();
    return this;
}

} // namespace kelmo
