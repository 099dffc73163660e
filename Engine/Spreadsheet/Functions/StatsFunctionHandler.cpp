/*
 * Turns the arguments of a statistics call into one flat list of doubles and passes it to the
 * concrete handler's SetCachedNumber. DoSetupCacheStats makes a SampleArgumentIterator for the
 * evaluation, CollectSamples walks the arguments in order, AddArgumentSamples resolves one
 * argument to a range, an array, a reference or a single value, and IsValidCellContent applies the
 * sample rule to a value. Codes travel back up the same path: 0 lets the calculation run, another
 * code is cached as the error.
 */
#include "Engine/Spreadsheet/Functions/StatsFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

namespace kelmo {

SampleArgumentIterator::SampleArgumentIterator(
    FunctionHandler* handler, const FunctionArguments* arguments, uint32_t capacity)
    : FunctionHandlerArgumentIterator(handler, arguments)
{
    // A hint only: the count comes from the call's entries, not from cells.
    m_pValues.reserve(std::min<size_t>(capacity, 4096));
}

Ref<ArgumentIterator> StatsFunctionHandler::newArgumentIterator(
    CellContext*, const FunctionArguments& arguments, uint32_t count)
{
    return adoptRef(new SampleArgumentIterator(this, &arguments, count));
}

bool StatsFunctionHandler::IsValidCellContent(
    CellContentBase* container, CellContentBase* value, CellContext* context, CellStack* stack, WorksheetError* errors)
{
    const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
    // A written argument is passed as its own container, so container != value marks a value that
    // was found inside a range, an array or a reference.
    const bool inside = container != value
        && (DynamicCast<CellRange>(container) || DynamicCast<CellArray>(container)
            || DynamicCast<CellReference>(container));
    switch (GetSampleRule()) {
    case SampleRule::OnlyNumbers:
        return type == 2;
    case SampleRule::Numbers:
        // A cell or an array element counts only as a number; a typed
        // argument also as a logical or a text that reads as a number.
        if (inside)
            return type == 2;
        return WorkbookHelper::CanCellContentBeTreatedAsValue(value, context, true, stack, errors);
    case SampleRule::AllValues:
        // Text in a cell or an array counts as 0; an error only inside an
        // array (a range's errors end the call first).
        if (inside && (type == 1 || type == 7 || type == 6))
            return type != 7 || DynamicCast<CellArray>(container);
        // Numbers and empty values found inside come here too, along with whatever was typed as
        // the argument.
        return WorkbookHelper::CanCellContentBeTreatedAsValue(value, context, true, stack, errors);
    }
    return false;
}

// On a nonzero code, direct tells CollectSamples what to do with it: true ends the call at once,
// false leaves the code to be outweighed by samples from other arguments. Under OnlyNumbers it
// starts as true, so there the first code from an argument is the answer.
int32_t StatsFunctionHandler::AddArgumentSamples(
    CellContentBase* argument, CellContext* context, CellStack* stack, SampleArgumentIterator& samples, bool* direct)
{
    const bool strict = GetSampleRule() == SampleRule::OnlyNumbers;
    *direct = strict;
    CellContentBase* node = WorkbookHelper::GetArgumentReference(argument, context);
    // Holds the evaluated result for the rest of the method, because node is a plain pointer into
    // it.
    RefPtr<CellContentBase> keep;
    if (!DynamicCast<CellRange>(node) && !DynamicCast<CellReference>(node) && !DynamicCast<CellArray>(node)) {
        // A computed argument may itself give a range or an array.
        keep = node->EvaluateToValueArrayOrRange(context, stack);
        node = keep.get();
        if (!node) {
            *direct = true;
            return NonNumericCellError();
        }
    }
    auto take = [&](CellContentBase* container, CellContentBase* value) {
        if (IsValidCellContent(container, value, context, stack, nullptr)
            && (GetSampleRule() != SampleRule::AllValues || samples.GetCount() < kMaxSamples)) {
            // A text in a cell or an array is 0, even one that reads as a
            // number.
            const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
            samples.AddSample(type == 7 || (type == 1 && container != value)
                    ? 0
                    : WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr));
        }
    };
    // Under OnlyNumbers an error met inside a range or an array answers.
    int32_t inner = 0;
    // Remembers the first error and keeps returning it, which is how the loops below know to stop.
    // Under the other rules it returns 0 and errors are left to IsValidCellContent.
    auto errorOf = [&](CellContentBase* value) {
        if (strict && !inner && WorkbookHelper::GetCellContentType(value, context, stack) == 7)
            inner = value->GetErrorValue(context, stack);
        return inner;
    };
    if (auto* range = DynamicCast<CellRange>(node)) {
        if (!range->GetValid())
            return 4;
        // Stands in for the whole walk when the caller passed no stack.
        CellStack local;
        ForEachExistingCell(range->GetRefWorksheet(), range->GetTop(), range->GetLeft(), range->GetBottom(),
            range->GetRight(), [&](int32_t, int32_t, Cell* cell) {
                CellContentBase* value = cell->GetEvaluatedValue(stack ? stack : &local);
                if (errorOf(value))
                    return false;
                // A cell that exists but evaluates to empty is no sample under any rule.
                if (WorkbookHelper::GetCellContentType(value, context, stack) != 0)
                    take(range, value);
                // Under Numbers and OnlyNumbers the walk takes one sample more than the limit
                // before it stops, and that extra one is what lets CollectSamples see a count
                // above kMaxSamples.
                return samples.GetCount() <= kMaxSamples;
            });
        return inner;
    }
    if (auto* array = DynamicCast<CellArray>(node)) {
        const int32_t columns = array->GetColumnCount(context);
        for (const CellArray::Row& row : array->GetRows()) {
            for (int32_t c = 0; c < columns && !inner; ++c) {
                // A row may hold fewer elements than the array has columns; the places it lacks
                // are handled as null values.
                CellContentBase* value = size_t(c) < row.size() ? row[size_t(c)].get() : nullptr;
                if (!errorOf(value))
                    take(array, value);
            }
        }
        return inner;
    }
    if (auto* reference = DynamicCast<CellReference>(node)) {
        // A sink of its own keeps a failed lookup apart from a lookup that worked and found an
        // error value in the cell.
        Ref<WorksheetError> errors = WorksheetError::Create();
        CellContentBase* value = reference->GetReferencedValue(context, stack, errors.get());
        if (errors->HasError())
            return errors->GetErrorType();
        if (errorOf(value))
            return inner;
        if (!value || WorkbookHelper::GetCellContentType(value, context, stack) == 0)
            return EmptyReferenceError();
        if (!IsValidCellContent(reference, value, context, stack, nullptr))
            return NonNumericReferenceError();
        samples.AddSample(WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr));
        return 0;
    }
    if (WorkbookHelper::GetCellContentType(node, context, stack) == 7)
        return node->GetErrorValue(context, stack);
    // Passing node as both container and value selects the looser test for typed arguments.
    if (!IsValidCellContent(node, node, context, stack, nullptr)) {
        *direct = true;
        return NonNumericCellError();
    }
    samples.AddSample(WorkbookHelper::GetCellContentValueAsNumber(node, context, stack, nullptr));
    return 0;
}

// Adds samples argument by argument and settles which code wins. With an empty A1 and a typed 5
// under Numbers, A1 leaves a reference refusal, the 5 becomes a sample, and the call returns 0 so
// that the calculation runs on the 5.
int32_t StatsFunctionHandler::CollectSamples(
    CellContext* context, const FunctionArguments& arguments, CellStack* stack, SampleArgumentIterator& samples)
{
    int32_t referenceError = 0;
    for (const RefPtr<CellContentBase>& entry : arguments) {
        if (!entry) {
            // An omitted argument is the value 0 written out.
            samples.AddSample(0);
            continue;
        }
        bool direct = false;
        const int32_t code = AddArgumentSamples(entry.get(), context, stack, samples, &direct);
        if (code && direct)
            return code;
        if (code)
            referenceError = code;
        // Tested after each argument, so an oversized one gives #NUM! before later arguments are
        // evaluated.
        if (samples.GetCount() > kMaxSamples)
            return 6;
    }
    // With neither samples nor a refusal, as for a range holding only text under Numbers, this is
    // 0 and the calculation receives an empty list.
    return samples.GetCount() == 0 ? referenceError : 0;
}

void StatsFunctionHandler::DoSetupCacheStats(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    SampleArgumentIterator samples(this, &arguments, uint32_t(arguments.size()));
    if (const int32_t code = CollectSamples(context, arguments, stack, samples))
        return CacheError(code);
    // A 7 with nothing cached would leave the call without an answer, so #VALUE! is cached; an
    // answer already in m_pCachedValue stays.
    if (SetCachedNumber(samples.GetValues()) == 7 && !m_pCachedValue)
        CacheError(3);
}

} // namespace kelmo
