/*
 * Holds what spreadsheet functions share: argument checks, argument evaluation and a cache for one
 * result. GetCachedValue checks the argument count, then looks for errors in the arguments, and
 * only then calls DoSetupCache, which is expected to leave its result in m_pCachedValue with the
 * matching type in m_eBaseType. The callbacks at the end only read that cache, so an evaluation
 * has to come before them. The cache does not remember which arguments it was made from, so
 * ClearCache must run before a handler is used with others; GetType_ does this itself.
 */
#include "Engine/Spreadsheet/Functions/FunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

namespace kelmo {

namespace {

// Makes a new format for a kind from 1 to 9; any other kind has no preferred format and gives
// null. Date (4) and time (5) read their pattern at the moment of the call and also give null when
// there is no pattern, so callers must be ready for null.
RefPtr<CellNumberFormat> PreferredFormatOfKind(int32_t kind)
{
    switch (kind) {
    case 1:
        return CellNumberFormat::CreateNumberFormat(2, false, 1);
    case 2:
        return CellNumberFormat::CreateCurrencyFormat(2, 1, 1);
    case 3:
        return CellNumberFormat::CreateAccountingFormat(2, 1);
    case 4:
        if (RefPtr<String> pattern = MobileHelper::GetDateFormatString(1000))
            return CellNumberFormat::CreateDateFormat(pattern.get());
        return nullptr;
    case 5:
        if (RefPtr<String> pattern = MobileHelper::GetTimeFormatString(1002))
            return CellNumberFormat::CreateTimeFormat(pattern.get());
        return nullptr;
    case 6:
        return CellNumberFormat::CreatePercentageFormat(2);
    case 7:
        return CellNumberFormat::CreateFractionFormat(2);
    case 8:
        return CellNumberFormat::CreateScientificFormat(2);
    case 9:
        return CellNumberFormat::CreateTextFormat();
    default:
        return nullptr;
    }
}

} // namespace

// The name and description are held as given, without a copy, unlike in SetName and
// SetDescription. The base type is stored twice: m_eBaseType follows the latest result, and
// m_eNormalBaseType is what ClearCache restores.
FunctionHandler::FunctionHandler(int32_t group, int32_t function, String* name, int32_t baseType, int32_t formatKind,
    uint32_t minArgs, uint32_t maxArgs, String* description)
    : m_psName(name),
      m_psDescription(description),
      m_eFunctionGroup(group),
      m_eFunction(function),
      m_eNormalBaseType(baseType),
      m_eBaseType(baseType),
      m_pNumberFormat(PreferredFormatOfKind(formatKind)),
      m_eFormatKind(formatKind),
      m_uiMinArgs(minArgs),
      m_uiMaxArgs(maxArgs)
{
}

FunctionHandler::~FunctionHandler() = default;

// The strings are shared with the target, but the number format is duplicated so that each handler
// has its own. The cached result is left out, and the target also keeps its own evaluation
// strategy and error permissions, which a clone has from its constructor. A new member that can
// change after construction needs a line here to reach clones.
void FunctionHandler::Copy(FunctionHandler& target) const
{
    target.m_psName = m_psName;
    target.m_psDescription = m_psDescription;
    target.m_pNumberFormat
        = m_pNumberFormat ? RefPtr<CellNumberFormat>(CellNumberFormat::Create(*m_pNumberFormat)) : nullptr;
    target.m_eFormatKind = m_eFormatKind;
    target.m_eFunctionGroup = m_eFunctionGroup;
    target.m_eFunction = m_eFunction;
    target.m_eNormalBaseType = m_eNormalBaseType;
    target.m_eBaseType = m_eBaseType;
    target.m_uiMinArgs = m_uiMinArgs;
    target.m_uiMaxArgs = m_uiMaxArgs;
    target.m_bPassRangesAsIs = m_bPassRangesAsIs;
}

// CreateFunctionHandler supplies an object of the right class and Copy then fills in the shared
// state. The result is null when the subclass creates nothing.
RefPtr<FunctionHandler> FunctionHandler::Clone() const
{
    RefPtr<FunctionHandler> copy = CreateFunctionHandler();
    if (copy)
        Copy(*copy);
    return copy;
}

void FunctionHandler::SetName(const String* name)
{
    // Passing the handler's own string back changes nothing. Any other string is copied, so later
    // changes to the caller's string do not reach the handler, and null clears the name.
    if (name != m_psName.get())
        m_psName = name ? RefPtr<String>(name->Copy()) : nullptr;
}

void FunctionHandler::SetDescription(const String* description)
{
    if (description != m_psDescription.get())
        m_psDescription = description ? RefPtr<String>(description->Copy()) : nullptr;
}

RefPtr<CellNumberFormat> FunctionHandler::GetPreferredNumberFormat(const FunctionArguments&, CellContext*) const
{
    // Date and time formats follow the locale settings of the moment: the
    // registry's prototypes are made once per process, perhaps before any
    // date format was set.
    if (m_eFormatKind == 4 || m_eFormatKind == 5)
        return PreferredFormatOfKind(m_eFormatKind);
    // This is the handler's own format object, not a copy, so a change made through it would show
    // in later results too.
    return m_pNumberFormat;
}

// ---- Evaluation

int32_t FunctionHandler::GetArgumentEvaluationStrategyType(CellContentBase*, uint32_t) const
{
    return m_eArgumentEvluationStrategyType;
}

// Turns one argument into the value a function works on, guided by the strategy for that argument.
// Strategy 2 returns ranges and references untouched; otherwise they are resolved to one cell and
// that cell's value is returned. Arguments that are neither are evaluated directly. Null means a
// missing argument or an empty place, while a failed lookup comes back as error content, so
// callers must keep the two apart.
RefPtr<CellContentBase> FunctionHandler::EvaluateArgument(
    CellContext* context, CellContentBase* argument, uint32_t index, CellStack* stack)
{
    if (!argument)
        return nullptr;
    const int32_t strategy = GetArgumentEvaluationStrategyType(argument, index);
    Ref<WorksheetError> errors = WorksheetError::Create();
    Cell* cell = nullptr;
    bool cellLookedUp = false;
    if (auto* range = DynamicCast<CellRange>(argument)) {
        if (strategy == 2)
            return argument;
        cellLookedUp = true;
        const bool single
            = range->GetValid() && range->GetColumnCount(context) == 1 && range->GetRowCount(context) == 1;
        // A range of one cell is read directly, wherever the formula stands. Intersecting it with
        // the formula's row or column could miss it.
        if (single) {
            cell = range->GetCellInRangeRelative(0, 0, context, errors.get());
        } else if (!range->GetValid()) {
            errors->SetInvalidReference();
        } else if (strategy == 1) {
            // One value is wanted: the range stands for the cell where it
            // crosses the formula's row or column, as a reference to that
            // cell would.
            if (!range->GetIntersectionCell(context, true, &cell, nullptr))
                return adoptRef(new CellErrorContent(nullptr, m_errorArgumentError));
        } else {
            // Here a failed intersection is recorded in errors and becomes the result at the end,
            // whereas strategy 1 answers at once with m_errorArgumentError.
            range->GetIntersectionCell(context, strategy == 4, &cell, errors.get());
        }
    } else if (auto* reference = DynamicCast<CellReference>(argument)) {
        if (strategy == 2)
            return argument;
        cellLookedUp = true;
        cell = reference->GetReferenceCell(context, errors.get());
    } else if (strategy == 2 && DynamicCast<CellFunctionContent>(argument)
        && DynamicCast<CellFunctionContent>(argument)->GetFunction() == 66) {
        // stats: INDEX with a row or a column of 0 gives a range; a handler
        // that takes ranges as they are gets it as one, as if written.
        return argument->EvaluateToValueArrayOrRange(context, stack);
    } else {
        return argument->EvaluateToValue(context, stack, nullptr);
    }
    if (cell) {
        // The local stack is used only when the caller passed none.
        CellStack local;
        return cell->GetEvaluatedValue(stack ? stack : &local);
    }
    // Reached without a cell: a recorded error is the result, and with no error the place is
    // simply empty.
    if (cellLookedUp && errors->HasError())
        return adoptRef(new CellErrorContent(nullptr, errors->GetErrorType()));
    return nullptr;
}

// The type must be reset together with the value. After an error m_eBaseType is 7, and
// DoGetTypeMathsMultiArgs, which answers with m_eBaseType, would report an error for good
// arguments.
void FunctionHandler::ClearCache()
{
    m_eBaseType = m_eNormalBaseType;
    m_pCachedValue = nullptr;
}

int32_t FunctionHandler::GetType_(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors)
{
    // Clearing first forces a new evaluation on each call, so the type belongs to these arguments
    // and not to earlier ones. DoGetType_ is asked only when the evaluation left no cached value.
    ClearCache();
    if (CellContentBase* cached = GetCachedValue(context, arguments, stack))
        return cached->GetCellType(context, stack);
    return DoGetType_(context, arguments, stack, errors);
}

// Returns the code of the first error found in the range, or 0 when there is none. An invalid
// range is itself error 4.
int32_t FunctionHandler::FirstErrorInRange(CellRange& range, CellContext* context, CellStack* stack)
{
    if (!range.GetValid())
        return 4;
    // stats: only the cells that exist are read, row by row, so a whole-sheet
    // range over a sparse sheet costs its cells, not its places. Each cell's
    // value is cached on the cell, so the handler's own walk later reads it
    // again for free.
    // A range the workbook has summarised (a list of RANK, LARGE, SMALL)
    // knows its first error without a walk.
    Worksheet* sheet = range.GetRefWorksheet();
    if (Workbook* book = sheet ? sheet->GetWorkbook() : nullptr) {
        // The area takes sizes, while the range has inclusive bounds, hence the + 1: rows 2 to 5
        // are 5 - 2 + 1 = 4 rows.
        const CriteriaIndex::Area area { sheet, range.GetTop(), range.GetLeft(), range.GetBottom() - range.GetTop() + 1,
            range.GetRight() - range.GetLeft() + 1 };
        if (const CriteriaCellStats* stats = book->GetLookupIndex().GetCriteriaIndex().FindStats(area))
            return stats->firstError;
    }
    int32_t error = 0;
    CellStack local;
    ForEachExistingCell(range.GetRefWorksheet(), range.GetTop(), range.GetLeft(), range.GetBottom(), range.GetRight(),
        [&](int32_t, int32_t, Cell* cell) {
            CellContentBase* value = cell->GetEvaluatedValue(stack ? stack : &local);
            if (value && value->GetCellType(context, stack) == 7)
                error = value->GetErrorValue(context, stack);
            // Turns false at the first error, so that a later cell does not replace the code
            // already found.
            return error == 0;
        });
    return error;
}

// Goes through the arguments in order and returns the first error code that should become the
// function's result, or 0 to let the evaluation go on. Missing arguments are passed over.
int32_t FunctionHandler::FindArgumentError(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    for (const RefPtr<CellContentBase>& entry : arguments) {
        CellContentBase* argument = entry.get();
        if (!argument)
            continue;
        // A handler that accepts errors looks at them itself, so only a circular reference (100)
        // given directly as error content stops it here, unless that is allowed too. Ranges and
        // references are not opened in this mode.
        if (m_AllowErrorArgs) {
            auto* error = DynamicCast<CellErrorContent>(argument);
            if (error && error->GetValue() == 100 && !m_AllowCircularReferenceErrorArgs)
                return 100;
            continue;
        }
        if (auto* range = DynamicCast<CellRange>(argument)) {
            // With this permission neither ranges nor references are searched, but an error given
            // directly, or one produced by a nested expression, still ends the evaluation below.
            if (m_AllowReferencesToErrors)
                continue;
            if (const int32_t error = FirstErrorInRange(*range, context, stack))
                return error;
            continue;
        }
        if (m_AllowReferencesToErrors && DynamicCast<CellReference>(argument))
            continue;
        if (argument->GetCellType(context, stack) == 7)
            return argument->GetErrorValue(context, stack);
    }
    return 0;
}

// Returns the result, computing it on the first call after a clear. The handler owns the object,
// so the pointer holds only until the cache is cleared or replaced. It can be null when
// DoSetupCache stores nothing.
CellContentBase* FunctionHandler::GetCachedValue(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    if (m_pCachedValue)
        return m_pCachedValue.get();
    const size_t count = arguments.size();
    int32_t error = 0;
    // The count is tested before any argument is evaluated: with limits of 1 and 3, a fourth
    // argument gives 101 even if one of the four holds an error.
    if (count < m_uiMinArgs || count > m_uiMaxArgs)
        error = 101;
    else if (count > 0)
        error = FindArgumentError(context, arguments, stack);
    if (error != 0) {
        m_eBaseType = 7;
        m_pCachedValue = adoptRef(new CellErrorContent(nullptr, error));
        return m_pCachedValue.get();
    }
    // Subclasses can rely on the count being within the limits here, and on errors having been
    // filtered as their permissions ask.
    DoSetupCache(context, arguments, stack);
    return m_pCachedValue.get();
}

Ref<ArgumentIterator> FunctionHandler::newArgumentIterator(CellContext*, const FunctionArguments& arguments, uint32_t)
{
    // The argument list is passed by address, not copied, so it has to stay alive while the
    // iterator is in use.
    return adoptRef(new FunctionHandlerArgumentIterator(this, &arguments));
}

void FunctionHandler::SetCachedValue(RefPtr<CellContentBase> value, CellContext* context, CellStack* stack)
{
    m_pCachedValue = std::move(value);
    // The type is taken from the value itself, and null is recorded as empty (0). CacheNumber,
    // CacheError and CacheLogical know their type beforehand and need no context.
    m_eBaseType = m_pCachedValue ? m_pCachedValue->GetCellType(context, stack) : 0;
}

void FunctionHandler::CacheNumber(double value)
{
    m_pCachedValue = adoptRef(new CellNumberContent(nullptr, value, false));
    m_eBaseType = 2;
}

void FunctionHandler::CacheError(int32_t code)
{
    m_pCachedValue = adoptRef(new CellErrorContent(nullptr, code));
    m_eBaseType = 7;
}

void FunctionHandler::CacheLogical(bool value)
{
    m_pCachedValue = adoptRef(new CellLogicalContent(nullptr, value));
    m_eBaseType = 6;
}

// ---- Hooks

bool FunctionHandler::IsValidCellContent(
    CellContentBase*, CellContentBase* value, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    return WorkbookHelper::CanCellContentBeTreatedAsValue(value, context, true, stack, errors);
}

int32_t FunctionHandler::DoGetTypeMathsMultiArgs(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, WorksheetError* errors)
{
    // The answer starts as an error (7) and changes to the function's base type once some argument
    // offers a usable value; it never changes back. Unusable arguments therefore do not spoil a
    // usable one.
    int32_t answer = 7;
    for (const RefPtr<CellContentBase>& entry : arguments) {
        CellContentBase* argument = entry.get();
        if (auto* range = DynamicCast<CellRange>(argument)) {
            // A place without a cell, or beyond the sheet's extent, is an
            // empty value.
            if (range->GetUsedCellCount() < int64_t(range->GetColumnCount(context)) * range->GetRowCount(context)) {
                // Fewer used cells than places proves that at least one place is empty: a 3 by 2
                // range with 5 used cells has 5 < 6. The product is taken in 64 bits because a
                // whole sheet of 1048576 rows by 16384 columns does not fit in 32.
                answer = m_eBaseType;
                continue;
            }
            const int32_t columns = range->GetUsedColumnCount();
            const int32_t rows = range->GetUsedRowCount();
            bool found = false;
            for (int32_t r = 0; r < rows && !found; ++r) {
                for (int32_t c = 0; c < columns && !found; ++c) {
                    CellContentBase* value = range->GetCellValue(c, r, stack, nullptr);
                    // In a range, an empty value or text counts as usable even where
                    // IsValidCellContent would refuse it. The loop conditions end both loops at
                    // the first hit.
                    found = !value || IsValidCellContent(range, value, context, stack, errors)
                        || value->GetCellType(context, stack) == 1;
                }
            }
            if (found)
                answer = m_eBaseType;
        } else if (auto* array = DynamicCast<CellArray>(argument)) {
            // Array elements get no such allowance for text: IsValidCellContent alone decides.
            bool found = false;
            for (const CellArray::Row& row : array->GetRows()) {
                for (const RefPtr<CellContentBase>& element : row) {
                    if ((found = IsValidCellContent(array, element.get(), context, stack, errors)))
                        break;
                }
                if (found)
                    break;
            }
            if (found)
                answer = m_eBaseType;
        } else if (auto* reference = DynamicCast<CellReference>(argument)) {
            // A reference follows the same rule as a cell in a range, so an empty or text cell is
            // enough for the base type.
            CellContentBase* value = reference->GetReferencedValue(stack, nullptr);
            if (!value || IsValidCellContent(reference, value, context, stack, errors)
                || value->GetCellType(context, stack) == 1)
                return m_eBaseType;
        } else if (IsValidCellContent(argument, argument, context, stack, errors)) {
            return m_eBaseType;
        }
    }
    return answer;
}

// ---- Callbacks

void FunctionHandler::NumberFunctionCallback(CellContext* context, CellContentBase*, double* result, uint32_t, uint32_t,
    ArgumentIterator*, CellStack* stack, WorksheetError* errors)
{
    if (result)
        *result = WorkbookHelper::GetCellContentValueAsNumber(m_pCachedValue.get(), context, stack, errors);
}

void FunctionHandler::StringFunctionCallback(CellContext* context, CellContentBase*, MutableString* result, uint32_t,
    uint32_t, ArgumentIterator*, CellStack* stack, WorksheetError* errors)
{
    if (!result)
        return;
    RefPtr<String> text = WorkbookHelper::GetCellContentValueAsText(m_pCachedValue.get(), context, -1, stack, errors);
    // When the result has no text, the caller's string is set to empty, so nothing from before the
    // call remains in it.
    result->SetString(text ? text->View() : std::u16string_view());
}

void FunctionHandler::LogicalFunctionCallback(CellContext* context, CellContentBase*, bool* result, uint32_t, uint32_t,
    ArgumentIterator*, CellStack* stack, WorksheetError* errors)
{
    // No cached value reads as false.
    if (result)
        *result = m_pCachedValue && m_pCachedValue->GetLogicalValue(context, stack, errors);
}

void FunctionHandler::ErrorFunctionCallback(CellContext* context, CellContentBase*, int32_t* result, uint32_t, uint32_t,
    ArgumentIterator*, CellStack* stack, WorksheetError*)
{
    // Without a cached value the answer is error 3, not 0, so a missing result is not taken for
    // success.
    if (result)
        *result = m_pCachedValue ? m_pCachedValue->GetErrorValue(context, stack) : 3;
}

} // namespace kelmo
