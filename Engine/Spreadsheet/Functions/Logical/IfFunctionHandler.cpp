/*
 * Evaluates the condition, picks the second or third argument by it and caches the picked value.
 * DoSetupCache works through small local helpers that evaluate an argument on first use and
 * remember the outcome, so a branch that is not picked is never computed. An array condition takes
 * its own path, which decides element by element and caches an array; any other condition is first
 * reduced to one value and gives one result.
 */
#include "Engine/Spreadsheet/Functions/Logical/IfFunctionHandler.h"

#include "Engine/Spreadsheet/Functions/ArgumentIterator.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

namespace kelmo {

IfFunctionHandler::IfFunctionHandler()
    : FunctionHandler(5, 250, KSTR("IF"), -1, 0, 2, 3,
        KSTR("The IF() function returns the second argument if the first evaluates to true and the third argument "
             "otherwise."))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 3;
    // Errors are let in because one in the branch that is not picked must not decide the result;
    // an error in the condition is passed on by DoSetupCache.
    m_AllowErrorArgs = true;
}

Ref<ArgumentIterator> IfFunctionHandler::newArgumentIterator(CellContext*, const FunctionArguments& arguments, uint32_t)
{
    return adoptRef(new IfArgumentIterator(this, &arguments));
}

void IfFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    const size_t count = arguments.size();
    // Each argument is evaluated at most once, and only when chosen.
    RefPtr<CellContentBase> evaluated[3];
    // Kept apart from the pointers because an evaluation can itself give null, and testing the
    // pointer would then run it again for each element of an array condition.
    bool done[3] = { false, false, false };
    auto present = [&](size_t index) { return index < count && arguments[index]; };
    // Returns a borrowed pointer that stays valid until DoSetupCache returns, as the evaluated
    // array holds the reference. The index must be 0 to 2.
    auto value = [&](size_t index) -> CellContentBase* {
        if (!done[index] && present(index))
            evaluated[index] = EvaluateArgument(context, arguments[index].get(), uint32_t(index), stack);
        done[index] = true;
        return evaluated[index].get();
    };
    auto isError
        = [&](CellContentBase* content) { return WorkbookHelper::GetCellContentType(content, context, stack) == 7; };
    auto canBeLogical = [&](CellContentBase* content) {
        return WorkbookHelper::CanCellContentBeTreatedAsLogical(content, context, stack, nullptr);
    };
    auto isTrue = [&](CellContentBase* content) {
        return WorkbookHelper::GetCellContentValueAsLogical(content, context, stack, nullptr);
    };
    // An empty choice: FALSE for a two-argument IF whose condition is FALSE,
    // else 0.
    auto emptyChoice = [&](bool condition) -> Ref<CellContentBase> {
        // IF(FALSE, 5) gives FALSE, while IF(FALSE, 5, ) has three arguments, the last one empty,
        // and gives 0.
        if (count == 2 && !condition)
            return adoptRef(new CellLogicalContent(nullptr, false));
        return adoptRef(new CellNumberContent(nullptr, 0, false));
    };

    CellContentBase* condition = value(0);
    // The result has the shape of the condition, and an error in one element stays in that
    // element. With {TRUE,FALSE}, {10,20} and {30,40} the first element takes 10 and the second
    // 40, giving {10,40}.
    if (auto* conditions = DynamicCast<CellArray>(condition)) {
        std::vector<CellArray::Row> rows;
        rows.reserve(conditions->GetRows().size());
        int32_t r = 0;
        for (const CellArray::Row& row : conditions->GetRows()) {
            CellArray::Row out;
            out.reserve(row.size());
            int32_t c = 0;
            for (const RefPtr<CellContentBase>& element : row) {
                RefPtr<CellContentBase> result;
                if (isError(element.get())) {
                    result = adoptRef(new CellErrorContent(nullptr, element->GetErrorValue(context, stack)));
                } else if (!canBeLogical(element.get())) {
                    result = adoptRef(new CellErrorContent(nullptr, 3));
                } else {
                    const bool flag = isTrue(element.get());
                    const size_t index = flag ? 1 : 2;
                    if (!present(index)) {
                        result = emptyChoice(flag);
                    } else if (auto* choices = DynamicCast<CellArray>(value(index))) {
                        // The element at the same place, #N/A beyond the
                        // chosen array.
                        const CellArray::Row* line = choices->GetRow(r);
                        CellContentBase* picked = line && size_t(c) < line->size() ? (*line)[size_t(c)].get() : nullptr;
                        result = picked ? picked->Clone_() : nullptr;
                        if (!result)
                            result = adoptRef(new CellErrorContent(nullptr, 7));
                    } else if (CellContentBase* chosen = value(index)) {
                        RefPtr<CellContentBase> single = chosen->EvaluateToValue(context, stack, nullptr);
                        // One chosen value can fill many elements, so each place takes its own
                        // clone.
                        result = single ? single->Clone_() : nullptr;
                    }
                    // Null gets here only from a chosen argument that is not an array and came out
                    // empty; the array case has already put #N/A in its place.
                    if (!result)
                        result = adoptRef(new CellNumberContent(nullptr, 0, false));
                }
                out.push_back(std::move(result));
                ++c;
            }
            rows.push_back(std::move(out));
            ++r;
        }
        SetCachedValue(adoptRef(new CellArray(nullptr, std::move(rows))), context, stack);
        return;
    }

    RefPtr<CellContentBase> use = WorkbookHelper::GetValueToUse(condition, context);
    RefPtr<CellContentBase> result;
    // Comes before the logical test so that the condition keeps its own error code; the last
    // branch would replace it with #VALUE!.
    if (isError(use.get())) {
        result = adoptRef(new CellErrorContent(nullptr, use->GetErrorValue(context, stack)));
    } else if (canBeLogical(use.get())) {
        const bool flag = isTrue(use.get());
        const size_t index = flag ? 1 : 2;
        if (!present(index)) {
            result = emptyChoice(flag);
        } else {
            if (CellContentBase* chosen = value(index))
                result = chosen->EvaluateToValue(context, stack, nullptr);
            if (!result)
                result = adoptRef(new CellNumberContent(nullptr, 0, false));
        }
    } else {
        result = adoptRef(new CellErrorContent(nullptr, 3));
    }
    SetCachedValue(std::move(result), context, stack);
}

} // namespace kelmo
