/*
 * Discounts cash flows to one present value and leaves that number, or an error code, in the
 * handler's cache. DoSetupCache picks the path by function number: SetupNPV runs the numbers of
 * all arguments through one lambda that takes the first as the rate, while SetupXNPV takes a rate,
 * a list of values and a list of dates by position and pairs the lists by index. Both need ranges
 * and references to arrive unevaluated, because text written in the formula may count as a number
 * where text read through a reference to one cell is an error.
 */
#include "Engine/Spreadsheet/Functions/Financial/NPVFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Functions/Financial/FinanceLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

namespace {

String* NPVDescription(int32_t function)
{
    if (function == 1075)
        return KSTR("The XNPV() function returns the net present value for a schedule of cash flows.");
    return KSTR("The NPV() function returns the net present value of an investment based on a discount rate and a "
                "series of future payments (negative values) and income (positive values).");
}

// Whether the argument reads a cell: a reference, or a range of one cell.
bool NPVIsCellReference(CellContentBase* argument, CellContext* context)
{
    // The size of a range is not tested here, so a larger range passes too. SetupNPV asks only
    // after it has dealt with arguments that hold several values.
    CellContentBase* target = WorkbookHelper::GetArgumentReference(argument, context);
    return DynamicCast<CellReference>(target) || DynamicCast<CellRange>(target);
}

} // namespace

NPVFunctionHandler::NPVFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, function == 505 ? 2 : 0, NPVDescription(function))
{
    // Strategy 2 makes EvaluateArgument hand over ranges and references as they are. With
    // evaluated arguments the setup methods could neither walk a list nor tell a cell's text from
    // text given directly.
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
}

void NPVFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    if (m_eFunction == 1075)
        return SetupXNPV(context, arguments, stack);
    SetupNPV(context, arguments, stack);
}

void NPVFunctionHandler::SetupNPV(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    bool haveRate = false;
    double rate = 0, sum = 0, period = 0;
    // The first number to arrive becomes the rate and uses up no period; each later one is a flow
    // one period further on. For 0.1, 110, 121 the sum is 110 / 1.1 + 121 / 1.21 = 200. The order
    // of the calls is therefore the order of the periods.
    auto addFlow = [&](double flow) {
        if (!haveRate) {
            haveRate = true;
            rate = flow;
            return;
        }
        period += 1;
        sum += flow / std::pow(1 + rate, period);
    };
    for (const RefPtr<CellContentBase>& entry : arguments) {
        CellContentBase* argument = entry.get();
        CellContentBase* target = WorkbookHelper::GetArgumentReference(argument, context);
        if (target && target->GetValueCount(context) > 1
            && (DynamicCast<CellRange>(target) || DynamicCast<CellArray>(target))) {
            const int64_t extent = WorkbookHelper::GetListExtent(target, context);
            // An entry that gives no number is passed over without a call to addFlow, so it does
            // not use up a period: 110, a skipped cell and 121 are discounted over 1 and 2
            // periods, not 1 and 3.
            for (int64_t i = 0; i < extent; ++i) {
                double flow = 0;
                if (WorkbookHelper::NumericValueOf(
                        WorkbookHelper::GetNthListValue(target, i, context, stack), context, stack, &flow))
                    addFlow(flow);
            }
            continue;
        }
        RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
        const int32_t type = WorkbookHelper::GetCellContentType(value.get(), context, stack);
        double flow = 0;
        // Empty (0), number (2) and logical (6) values are converted and counted, so a reference
        // to an empty cell is a flow of 0 that still moves the later flows one period on. Text (1)
        // passes only when it is given directly and reads as a number; what is left is error 3.
        if (type == 0 || type == 2 || type == 6)
            flow = WorkbookHelper::GetCellContentValueAsNumber(value.get(), context, stack, nullptr);
        else if (type != 1 || NPVIsCellReference(argument, context)
            || !WorkbookHelper::NumericValueOf(value.get(), context, stack, &flow))
            return CacheError(3);
        addFlow(flow);
    }
    // A rate of -1 discounts by a factor of 0.
    if (rate == -1 && period > 0)
        return CacheError(2);
    // Very large flows, or a rate so close to -1 that the power underflows to 0, can push the sum
    // out of range. With a rate and no flows the sum is still 0, and that is the result.
    if (!std::isfinite(sum))
        return CacheError(6);
    CacheNumber(sum);
}

void NPVFunctionHandler::SetupXNPV(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* rateArgument = ArgumentAt(arguments, 0);
    CellContentBase* values = ArgumentAt(arguments, 1);
    CellContentBase* dates = ArgumentAt(arguments, 2);
    // A missing rate is error 3, while a rate that is present but empty is error 6 below, so the
    // two tests cannot be merged.
    if (WorkbookHelper::HasNoValueToUse(rateArgument, context))
        return CacheError(3);
    RefPtr<CellContentBase> rateValue = WorkbookHelper::GetValueToUse(rateArgument, context);
    const int32_t rateType = WorkbookHelper::GetCellContentType(rateValue.get(), context, stack);
    if (!rateValue || rateType == 0)
        return CacheError(6);
    double rate = 0;
    // A logical rate is refused here, although SetupNPV accepts one as a number.
    if (rateType == 2)
        rate = WorkbookHelper::GetCellContentValueAsNumber(rateValue.get(), context, stack, nullptr);
    else if (rateType != 1 || NPVIsCellReference(rateArgument, context)
        || !WorkbookHelper::NumericValueOf(rateValue.get(), context, stack, &rate))
        return CacheError(3);
    const double base = 1 + rate;

    // Pairs are matched by index, so both lists must have the same number of places, counted
    // before any entry is skipped.
    const int64_t count = values ? values->GetValueCount(context) : 0;
    if (!dates || count != dates->GetValueCount(context) || count > FinanceLimits::kMaxCashFlows)
        return CacheError(6);
    // The values given as a reference to a text cell cannot be summed.
    auto isTextReference = [&](CellContentBase* argument) {
        return !WorkbookHelper::IsRangeOrArray(argument, context) && NPVIsCellReference(argument, context)
            && WorkbookHelper::GetCellContentType(argument, context, stack) == 1;
    };
    if (isTextReference(values) || isTextReference(dates))
        return CacheError(3);
    // The first place of the date list has to hold a number even if its own pair is skipped later,
    // since every exponent is measured from it. It is the first in the list and need not be the
    // earliest: a flow dated before it gets a negative exponent and grows instead of shrinking.
    double first = 0;
    if (!WorkbookHelper::NumericValueOf(
            WorkbookHelper::GetNthListValue(dates, 0, context, stack), context, stack, &first))
        return CacheError(3);
    const double day0 = std::floor(first);
    // Places past both lists' last used rows hold no pair.
    const int64_t extent = std::min(
        count, std::min(WorkbookHelper::GetListExtent(values, context), WorkbookHelper::GetListExtent(dates, context)));
    double sum = 0;
    // A pair counts only when both its value and its date are numbers; otherwise the whole pair is
    // dropped and the others keep their own dates.
    for (int64_t i = 0; i < extent; ++i) {
        double value = 0, date = 0;
        if (!WorkbookHelper::NumericValueOf(
                WorkbookHelper::GetNthListValue(values, i, context, stack), context, stack, &value)
            || !WorkbookHelper::NumericValueOf(
                WorkbookHelper::GetNthListValue(dates, i, context, stack), context, stack, &date))
            continue;
        // Times of day are cut off before subtracting. With a rate of 0.1, a first date of 1000.75
        // and a flow of 110 on 1365.25, the exponent is (1365 - 1000) / 365 = 1 and the flow adds
        // 100.
        sum += value / std::pow(base, (std::floor(date) - day0) / 365);
    }
    // This also catches rates of -1 and below. At -1 the base is 0, and a later date divides by 0;
    // at -2 the base is -1, and a fractional exponent such as 30 / 365 gives NaN.
    if (!std::isfinite(sum))
        return CacheError(6);
    CacheNumber(sum);
}

} // namespace kelmo
