/*
 * Reads cash flows, and for function 1074 their dates, and searches for the rate at which the
 * discounted flows sum to zero. Each function has its own setup method to gather the lists and the
 * guess; both end in FillCell, which runs CalculateIRR and caches the rate or an error code. The
 * search advances a derivative step and, where the ends differ in sign, a bracket in the same
 * rounds, and the first to converge supplies the rate. An empty date list marks undated flows
 * throughout and selects the periods, the tolerance and the round limit.
 */
#include "Engine/Spreadsheet/Functions/Financial/IRRFunctionHandler.h"

#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/CellReference.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/Spreadsheet/Functions/Financial/FinanceLimits.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace kelmo {

namespace {

String* IRRDescription(int32_t function)
{
    if (function == 1074)
        return KSTR("The XIRR() function returns the internal rate of return for a schedule of cash flows.");
    return KSTR("The IRR() function returns the internal rate of return for a series of cash flows.");
}

// The discount periods of the flows: i + 1 without dates, else whole days
// from the first date over 365.
std::vector<double> IRRPeriods(size_t count, const std::vector<double>& dates)
{
    // Without dates the first flow is already discounted by one period. That scales the whole sum
    // by 1 / (1 + rate) and leaves its root where it was. With dates the first flow has period 0,
    // and one 73 days later has 0.2. A nonempty date list must be at least as long as the flows.
    std::vector<double> periods(count);
    const double day0 = dates.empty() ? 0 : std::floor(dates[0]);
    for (size_t i = 0; i < count; ++i)
        periods[i] = dates.empty() ? double(i + 1) : (std::floor(dates[i]) - day0) / 365;
    return periods;
}

// Flows of -100 and 110 at periods 1 and 2 sum to zero at a rate of 0.1, since 100 / 1.1 equals
// 110 / 1.21. A rate of -1 would divide by zero for positive periods, so callers handle it first.
double IRRPresentValue(const std::vector<double>& values, const std::vector<double>& periods, double rate)
{
    double sum = 0;
    for (size_t i = 0; i < values.size(); ++i)
        sum += values[i] / std::pow(1 + rate, periods[i]);
    return sum;
}

} // namespace

IRRFunctionHandler::IRRFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, 0, IRRDescription(function))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    // The setup methods inspect error arguments themselves and choose the code: IRR answers 3 for
    // an error inside its range, while XIRR passes on the error's own code.
    SetAllowErrorArgs(true);
    if (function == 506)
        m_pNumberFormat = CellNumberFormat::CreatePercentageFormat(0);
}

void IRRFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    if (m_eFunction == 1074)
        return SetupXIRR(context, arguments, stack);
    SetupIRR(context, arguments, stack);
}

double IRRFunctionHandler::CalculateNPV(
    const std::vector<double>& values, const std::vector<double>& dates, double rate)
{
    // The 0 stands in for a sum that has no value at this rate; it does not mean that -1 is a
    // root.
    if (rate == -1)
        return 0;
    return IRRPresentValue(values, IRRPeriods(values.size(), dates), rate);
}

// On failure the guess comes back unchanged with a nonzero code in *error, so the code must be
// tested before the result is used. Among the opening checks a later one overwrites an earlier
// one: a guess of -1 gives 3 even when the flows are also unusable.
double IRRFunctionHandler::CalculateIRR(
    const std::vector<double>& values, const std::vector<double>& dates, double guess, int32_t* error)
{
    *error = 0;
    const bool dated = !dates.empty();
    for (double date : dates) {
        // Only the first date has to be the earliest; the rest may come in any order, since each
        // period is measured from the first.
        if (std::floor(date) < std::floor(dates[0]))
            *error = 6;
    }
    bool positive = false, negative = false;
    for (double value : values) {
        positive = positive || value > 0;
        negative = negative || value < 0;
    }
    // Flows of one sign keep the sum on one side of zero for every rate above -1. Zero flows count
    // for neither sign.
    if (!positive || !negative)
        *error = 6;
    if (guess == -1)
        *error = 3;
    if (!std::isfinite(guess))
        *error = 6;
    if (*error)
        return guess;

    // The same number bounds two different things below: the width of the bracket, in rate, and
    // the remaining present value, in money.
    const double tolerance = dated ? 1e-8 : 1e-7;
    const uint32_t limit = dated ? FinanceLimits::kXIRRIterationLimit : FinanceLimits::kIRRIterationLimit;
    const std::vector<double> periods = IRRPeriods(values.size(), dates);
    bool hitMinusOne = false;
    // The flag stays set once the bracket search touches -1, and the check after the loop then
    // refuses the result even if the search went on to converge.
    auto presentValue = [&](double rate) {
        if (rate == -1) {
            hitMinusOne = true;
            return 0.0;
        }
        return IRRPresentValue(values, periods, rate);
    };

    // Brent's bracket: just above -1 (where the flows weigh most) to the
    // guess, or the guess to just below -1.
    double a = -0.9999999999999998, b = guess;
    if (guess < -1) {
        a = guess;
        b = -1.0000000000000002;
    }
    double fa = presentValue(a), fb = presentValue(b);
    // A NaN at either end makes this false, and the search then relies on the derivative steps
    // alone.
    const bool bracket = fa * fb < 0;
    double c = 0, fc = 0;
    if (bracket) {
        // Throughout the search b is kept as the end whose value is nearer zero, which makes it
        // the best estimate.
        if (std::fabs(fa) < std::fabs(fb)) {
            std::swap(a, b);
            std::swap(fa, fb);
        }
        c = a;
        fc = fa;
    }
    bool bisected = true;
    // This starting value never decides anything: e is read only after a round that did not
    // bisect, and by then it has been assigned.
    double e = DBL_MAX;
    // The 1 is a placeholder above both tolerances, so the loop cannot stop before a value has
    // been computed.
    double x = guess, fx = 1;
    bool newton = true;
    bool atB = false;
    for (uint32_t iteration = 0;;) {
        // This is tested even without a bracket, so a guess that is exactly a root is returned at
        // once.
        if (fb == 0 || (bracket && std::fabs(a - b) <= tolerance)) {
            atB = true;
            break;
        }
        // fx belongs to the rate before the latest step, so the x returned has been refined once
        // more than the value tested here.
        if (std::fabs(fx) <= tolerance)
            break;
        // Convergence is tested first, so a rate reached in the last permitted round is still
        // accepted.
        if (++iteration >= limit) {
            *error = 6;
            return guess;
        }
        // Neither method can continue; the check after the loop turns this into error 6.
        if (!newton && !bracket)
            break;
        if (newton) {
            if (x == -1) {
                newton = false;
            } else {
                // The value, its first derivative and a second-order term
                // of the Halley step, in one pass.
                double sum = 0, first = 0, second = 0;
                for (size_t i = 0; i < values.size() && newton; ++i) {
                    const double p = periods[i];
                    const double discounted = values[i] * std::pow(1 + x, -(p + 1));
                    sum += values[i] * std::pow(1 + x, -p);
                    first += -p * discounted;
                    second += (p * p / (1 + x) - 1) * discounted;
                    // A rate below -1 raised to a fractional period gives NaN, and a rate near -1
                    // can overflow. Either one ends the derivative search for good, leaving only
                    // the bracket.
                    newton = std::isfinite(sum) && std::isfinite(first) && std::isfinite(second);
                }
                if (!newton) {
                    // Resetting fx keeps an earlier value from being taken for convergence.
                    fx = 1;
                } else {
                    fx = sum;
                    x -= 2 * fx * first / (2 * first * first - fx * second);
                }
            }
        }
        if (bracket) {
            double s = 0;
            // Three distinct values allow inverse quadratic interpolation; with two equal, that
            // formula would divide by zero, so a secant step is used.
            if (fa != fc && fb != fc)
                s = a * fb * fc / ((fa - fb) * (fa - fc)) + b * fa * fc / ((fb - fa) * (fb - fc))
                    + c * fa * fb / ((fc - fa) * (fc - fb));
            else
                s = b - fb * (b - a) / (fb - fa);
            // The interpolated point must fall in the three quarters of the bracket next to b.
            // With a = 0 and b = 1 it has to lie between 0.25 and 1.
            const double low = (3 * a + b) / 4;
            const bool outside = !((s > std::min(low, b)) && (s < std::max(low, b)));
            // Bisection also takes over when the new step is not under half of an earlier one, or
            // when that earlier step was already below the tolerance, so slow interpolation cannot
            // stall the search.
            if (outside || (bisected && std::fabs(s - b) >= std::fabs(b - c) / 2)
                || (!bisected && std::fabs(s - b) >= std::fabs(c - e) / 2) || (bisected && std::fabs(b - c) < tolerance)
                || (!bisected && std::fabs(c - e) < tolerance)) {
                s = (a + b) / 2;
                bisected = true;
            } else {
                bisected = false;
            }
            const double fs = presentValue(s);
            // The order matters: e takes the old c before c takes the old b, which gives the next
            // round its two earlier steps to compare.
            e = c;
            c = b;
            fc = fb;
            // The half with the sign change is kept. An exact zero goes to a, and the swap below
            // then moves it to b, where the test at the top of the loop finds it.
            if (fa * fs < 0) {
                b = s;
                fb = fs;
            } else {
                a = s;
                fa = fs;
            }
            if (std::fabs(fa) < std::fabs(fb)) {
                std::swap(a, b);
                std::swap(fa, fb);
            }
        }
    }
    if (hitMinusOne || (!newton && !bracket)) {
        *error = 6;
        return guess;
    }
    const double rate = atB ? b : x;
    // For undated flows, an x that runs off to infinity discounts every flow to 0 and so passes
    // for a root; this refuses it.
    if (!std::isfinite(rate)) {
        *error = 6;
        return guess;
    }
    return rate;
}

// A missing argument succeeds and leaves the caller's default in *guess. Both callers ignore the
// returned bool and rely on *error, so every failing path has to set it.
bool IRRFunctionHandler::ReadGuess(
    CellContentBase* argument, CellContext* context, CellStack* stack, double* guess, int32_t* error)
{
    if (!argument)
        return true;
    if (WorkbookHelper::HasNoValueToUse(argument, context)) {
        *error = 3;
        return false;
    }
    RefPtr<CellContentBase> value = WorkbookHelper::GetValueToUse(argument, context);
    if (!WorkbookHelper::NumericValueOf(value.get(), context, stack, guess)) {
        *error = 5;
        return false;
    }
    return true;
}

void IRRFunctionHandler::FillCell(const std::vector<double>& values, const std::vector<double>& dates, double guess)
{
    int32_t error = 0;
    const double rate = CalculateIRR(values, dates, guess, &error);
    if (error)
        return CacheError(error);
    CacheNumber(rate);
}

void IRRFunctionHandler::SetupIRR(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    CellContentBase* argument = ArgumentAt(arguments, 0);
    CellContentBase* target = WorkbookHelper::GetArgumentReference(argument, context);
    std::vector<double> values;
    int32_t error = 0;
    if (target && WorkbookHelper::IsRangeOrArray(target, context)) {
        // A single flow cannot have both signs, so it fails without a search; only the code
        // depends on its content.
        if (target->GetValueCount(context) == 1) {
            CellContentBase* only = WorkbookHelper::GetNthListValue(target, 0, context, stack);
            error = WorkbookHelper::GetCellContentType(only, context, stack) == 7 ? 3 : 6;
        } else {
            const int64_t extent = WorkbookHelper::GetListExtent(target, context);
            for (int64_t i = 0; i < extent && !error; ++i) {
                CellContentBase* value = WorkbookHelper::GetNthListValue(target, i, context, stack);
                const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
                double number = 0;
                // Content of type 1 that reads as a number enters as 0, so it takes up a period
                // without adding an amount. Entries that match no branch are skipped, and the
                // flows after them move one period earlier.
                if (type == 7)
                    error = 3;
                else if (type == 2)
                    values.push_back(WorkbookHelper::GetCellContentValueAsNumber(value, context, stack, nullptr));
                else if (type == 1 && WorkbookHelper::NumericValueOf(value, context, stack, &number))
                    values.push_back(0);
                if (int64_t(values.size()) > FinanceLimits::kMaxCashFlows)
                    error = 6;
            }
        }
    } else if (DynamicCast<CellReference>(target)) {
        error = 6;
    } else if (WorkbookHelper::GetCellContentType(argument, context, stack) == 7) {
        error = argument->GetErrorValue(context, stack);
    } else {
        error = 3;
    }
    double guess = 0.1;
    // The guess is read even when the flows have already failed, so a bad guess replaces their
    // error code.
    ReadGuess(ArgumentAt(arguments, 1), context, stack, &guess, &error);
    if (error)
        return CacheError(error);
    FillCell(values, {}, guess);
}

void IRRFunctionHandler::SetupXIRR(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    int32_t error = 0;
    std::vector<double> lists[2];
    for (size_t which = 0; which < 2 && !error; ++which) {
        CellContentBase* argument = ArgumentAt(arguments, which);
        CellContentBase* target = WorkbookHelper::GetArgumentReference(argument, context);
        // The dates are refused with 7 whatever the single value holds; for the flows the code
        // depends on the content.
        if (!target || !WorkbookHelper::IsRangeOrArray(target, context)) {
            const int32_t type = WorkbookHelper::GetCellContentType(argument, context, stack);
            double number = 0;
            if (which == 1)
                error = 7;
            else if (type == 7)
                error = argument->GetErrorValue(context, stack);
            else if (type == 6)
                error = 3;
            else if (type == 1)
                error = WorkbookHelper::NumericValueOf(argument, context, stack, &number) ? 7 : 3;
            else
                error = 7;
            break;
        }
        const int64_t extent = WorkbookHelper::GetListExtent(target, context);
        for (int64_t i = 0; i < extent && !error; ++i) {
            CellContentBase* value = WorkbookHelper::GetNthListValue(target, i, context, stack);
            const int32_t type = WorkbookHelper::GetCellContentType(value, context, stack);
            double number = 0;
            // Skipping an entry in only one list leaves the lengths unequal, which is refused
            // after the loop.
            if (type == 0)
                continue;
            if (type == 7)
                error = value->GetErrorValue(context, stack);
            else if (type == 2 || type == 1)
                if (WorkbookHelper::NumericValueOf(value, context, stack, &number))
                    lists[which].push_back(number);
                else
                    error = 7;
            else
                error = 3;
            // Tested after each addition, so a list stops growing one entry past the limit.
            if (int64_t(lists[which].size()) > FinanceLimits::kMaxCashFlows)
                error = 6;
        }
    }
    double guess = 0.1;
    // Unlike in IRR, an error in the lists takes precedence over one in the guess.
    if (!error)
        ReadGuess(ArgumentAt(arguments, 2), context, stack, &guess, &error);
    // Flows and dates are paired by index further on, so equal lengths are required before the
    // search starts.
    if (!error && lists[0].size() != lists[1].size())
        error = 6;
    if (error)
        return CacheError(error);
    FillCell(lists[0], lists[1], guess);
}

} // namespace kelmo
