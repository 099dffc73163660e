#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formula/CellRange.h"
#include "Engine/Spreadsheet/Functions/FunctionHandler.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kelmo {

namespace {

double ReportMathsError(WorksheetError* errors, int32_t code)
{
    if (errors)
        errors->SetErrorType(code);
    return 0;
}

} // namespace

bool WorkbookHelper::IsFunctionName(const String* name, int32_t* function)
{
    FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName_(name);
    if (!handler)
        return false;
    if (function)
        *function = handler->GetFunction();
    return true;
}

Ref<String> WorkbookHelper::GetFunctionString(int32_t function)
{
    if (FunctionHandler* handler = FunctionHandler::FindFunctionHandler__(function)) {
        if (String* name = handler->GetName())
            return name->Copy();
    }
    return WorksheetError::GetInvalidFunctionString();
}

bool WorkbookHelper::IsMultiValueRange(CellContentBase* content, CellContext* context)
{
    auto* range = DynamicCast<CellRange>(content);
    return range && range->GetValueCount(context) > 1;
}

bool WorkbookHelper::HasNoValueToUse(CellContentBase* content, CellContext* context)
{
    if (!IsMultiValueRange(content, context))
        return false;
    Cell* cell = nullptr;
    return !static_cast<CellRange*>(content)->GetIntersectionCell(context, true, &cell, nullptr);
}

int32_t WorkbookHelper::SaturatingInt32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (x <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return int32_t(x);
}

double WorkbookHelper::Factorial(int32_t n, WorksheetError* errors)
{
    // 171! is past the largest double; answering #NUM! there also bounds
    // the loop, whatever the argument.
    constexpr int32_t kLargestFiniteFactorial = 170;
    if (n < 0 || n > kLargestFiniteFactorial)
        return ReportMathsError(errors, 6);
    double product = 1;
    for (int32_t i = 2; i <= n; ++i)
        product *= i;
    return product;
}

// The quotient of a multiple search, in doubles (a 32-bit quotient would
// cap CEILING(1e10+0.5,1) at 2^31); a quotient within a few units in the
// last place of a whole number is that number, so FLOOR(0.3,0.1) is 0.3
// although 0.3/0.1 is just below 3.
static double MultipleQuotient(double number, double significance)
{
    const double q = number / significance;
    const double nearest = std::round(q);
    return std::fabs(q - nearest) <= 1e-12 * std::max(1.0, std::fabs(q)) ? nearest : q;
}

double WorkbookHelper::Ceiling(double number, double significance, WorksheetError* errors)
{
    if (significance == 0)
        return 0;
    if (!((number >= 0 && significance > 0) || (number < 0 && significance < 0)))
        return ReportMathsError(errors, 6);
    // Away from zero: the multiple at or beyond the number.
    const double result = std::ceil(MultipleQuotient(number, significance)) * significance;
    return result == 0 ? 0.0 : result;
}

double WorkbookHelper::Floor(double number, double significance, WorksheetError* errors)
{
    // Nothing to round: 0 is a multiple of any significance, even 0.
    if (number == 0)
        return 0;
    if (significance == 0)
        return ReportMathsError(errors, 2);
    if (!(number < 0 || significance > 0))
        return ReportMathsError(errors, 6);
    // A positive significance rounds toward minus infinity (FLOOR(-2.5,1)
    // is -3); a negative one, with a negative number, toward zero.
    const double q = MultipleQuotient(number, significance);
    const double result = (significance > 0 ? std::floor(q) : std::trunc(q)) * significance;
    return result == 0 ? 0.0 : result;
}

double WorkbookHelper::NaturalLog(double x, WorksheetError* errors)
{
    if (!(x > 0))
        return ReportMathsError(errors, 6);
    return std::log(x);
}

double WorkbookHelper::BaseLog(double number, double base, WorksheetError* errors)
{
    const double lnNumber = NaturalLog(number, errors);
    if (errors && errors->HasError())
        return 0;
    const double lnBase = NaturalLog(base, errors);
    if (errors && errors->HasError())
        return 0;
    if (!(number > 0) || !(base > 0))
        return 0;
    if (lnBase == 0)
        return ReportMathsError(errors, 2);
    return lnNumber / lnBase;
}

double WorkbookHelper::Log10(double x, WorksheetError* errors)
{
    if (!(x > 0))
        return ReportMathsError(errors, 6);
    return std::log10(x);
}

double WorkbookHelper::ASinh(double x)
{
    return MobileHelper::ASinh(x);
}

double WorkbookHelper::ACosh(double x, WorksheetError* errors)
{
    if (MobileHelper::CompareDoubles(x, 1) < 0 || std::isnan(x))
        return ReportMathsError(errors, 6);
    return MobileHelper::ACosh(x);
}

double WorkbookHelper::ATanh(double x, WorksheetError* errors)
{
    if (MobileHelper::CompareDoubles(x, 1) >= 0 || MobileHelper::CompareDoubles(x, -1) <= 0 || std::isnan(x))
        return ReportMathsError(errors, 6);
    return MobileHelper::ATanh(x);
}

} // namespace kelmo
