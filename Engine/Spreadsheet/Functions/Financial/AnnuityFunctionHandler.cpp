#include "Engine/Spreadsheet/Functions/Financial/AnnuityFunctionHandler.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include <cmath>

namespace kelmo {

namespace {

String* AnnuityDescription(int32_t function)
{
    switch (function) {
    case 500:
        return KSTR("The PMT() function calculates the payment value for a loan based on constant payments and a "
                    "constant interest rate.");
    case 501:
        return KSTR("The PV() function returns the present value of an investment (i.e. the total amount that a "
                    "series of future payments is worth now).");
    case 502:
        return KSTR("The FV() function returns the future value of an investment.");
    case 503:
        return KSTR("The RATE() function returns the interest rate per period of a loan or an investment.");
    default:
        return KSTR("The NPER() function returns the number of periods for an investment based on periodic "
                    "constant payments and a constant interest rate.");
    }
}

} // namespace

AnnuityFunctionHandler::AnnuityFunctionHandler(int32_t function)
    : CatalogueFunctionHandler(function, 0, AnnuityDescription(function))
{
    m_bPassRangesAsIs = true;
    m_eArgumentEvluationStrategyType = 2;
    if (function == 503)
        m_pNumberFormat = CellNumberFormat::CreatePercentageFormat(0);
}

double AnnuityFunctionHandler::NumberOfPeriods(
    double rate, double payment, double presentValue, double futureValue, bool type, int32_t* error)
{
    *error = 0;
    if (rate == 0) {
        if (payment == 0) {
            *error = 2;
            return 0;
        }
        return (-presentValue - futureValue) / payment;
    }
    if (!(rate > -1)) {
        *error = 6;
        return 0;
    }
    const double g = payment * (rate * (type ? 1 : 0) + 1);
    const double d = rate * presentValue + g;
    if (d == 0) {
        *error = 2;
        return 0;
    }
    const double m = g - rate * futureValue;
    if (m == 0 || (d < 0 && m > 0) || (d > 0 && m < 0)) {
        *error = 6;
        return 0;
    }
    // ln(m / d) with m / d = 1 + (m - d) / d taken through log1p: near a
    // zero rate the quotient rounds to 1 and the count would come out 0.
    return std::log1p(-rate * (presentValue + futureValue) / d) / std::log1p(rate);
}

void AnnuityFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    // Values by position; omitted trailing arguments stay 0.
    double values[6] = { 0, 0, 0, 0, 0, 0 };
    for (size_t i = 0; i < arguments.size() && i < 6; ++i) {
        if (!arguments[i])
            continue;
        int32_t error = 0;
        if (!WorkbookHelper::GetScalarArgumentNumber(arguments[i].get(), context, stack, &values[i], &error))
            return CacheError(error);
    }
    const bool type = values[4] == 1;
    double result = 0;
    switch (m_eFunction) {
    case 500: // PMT(rate, periods, pv, fv, type)
        if (values[1] == 0)
            return CacheError(6);
        result = MobileHelper::Payment(values[0], values[1], values[2], values[3], type);
        break;
    case 501: // PV(rate, periods, payment, fv, type)
        // No periods: nothing is paid or discounted, so the value today
        // balances the future value alone.
        result = values[1] == 0 ? -values[3]
                                : MobileHelper::PrincipleValue(values[0], values[1], values[2], values[3], type);
        break;
    case 502: // FV(rate, periods, payment, pv, type)
        result
            = values[1] == 0 ? -values[3] : MobileHelper::FutureValue(values[0], values[1], values[2], values[3], type);
        break;
    case 503: // RATE(periods, payment, pv, fv, type, guess)
        if (values[0] == 0)
            return CacheError(6);
        // The search is bounded and answers NaN when it finds no rate.
        result = MobileHelper::RateValue(values[0], values[1], values[2], values[3], type, values[5]);
        // It also stops where a step no longer moves the rate (a guess far
        // out, a flat payment curve): only a rate whose payment meets the
        // one asked for is an answer.
        if (std::isfinite(result)) {
            const double reached = MobileHelper::Payment(result, values[0], values[2], values[3], type);
            const double scale = 1 + std::fabs(values[1]) + std::fabs(values[2]) + std::fabs(values[3]);
            if (!(std::fabs(reached - values[1]) <= 1e-7 * scale))
                return CacheError(6);
        }
        break;
    default: { // NPER(rate, payment, pv, fv, type)
        int32_t error = 0;
        result = NumberOfPeriods(values[0], values[1], values[2], values[3], type, &error);
        if (error)
            return CacheError(error);
        break;
    }
    }
    if (!std::isfinite(result))
        return CacheError(6);
    CacheNumber(result + 0.0);
}

} // namespace kelmo
