#include "Engine/Spreadsheet/Functions/Maths/BesselFunctionHandler.h"

#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

struct BesselMember {
    int32_t function;
    String* (*name)();
    String* (*description)();
};

const BesselMember* FindBesselMember(int32_t function)
{
    static const BesselMember kMembers[] = {
        { 1098, [] { return KSTR("BESSELI"); },
            [] {
                return KSTR("The BESSELI() function returns the Bessel function In(x), which is equivalent to the "
                            "Bessel functions evaluated for purely imaginary arguments.");
            } },
        { 1099, [] { return KSTR("BESSELJ"); },
            [] { return KSTR("The BESSELJ() function returns the Bessel function Jn(x)."); } },
        { 1100, [] { return KSTR("BESSELK"); },
            [] {
                return KSTR("The BESSELK() function returns the modified Bessel function Kn(x), which is equivalent "
                            "to the Bessel functions evaluated for purely imaginary arguments.");
            } },
        { 1101, [] { return KSTR("BESSELY"); },
            [] {
                return KSTR("The BESSELY() function returns the Bessel function Yn(x), which is also called the "
                            "Weber function or the Neumann function.");
            } },
    };
    for (const BesselMember& member : kMembers) {
        if (member.function == function)
            return &member;
    }
    return nullptr;
}

// c[0] + c[1] t + c[2] t^2 + ...
template <size_t N> double Polynomial(const double (&c)[N], double t)
{
    // Horner's scheme from the highest coefficient down: with c = {1, 2, 3} and t = 2 the value
    // goes 3, 8, 17, which is 1 + 4 + 12.
    double value = 0;
    for (size_t i = N; i-- > 0;)
        value = value * t + c[i];
    return value;
}

// The 0 returned is only a filler, since 0 is also a genuine result such as I1(0); the recorded
// error tells them apart.
double RecordNumError(WorksheetError* errors)
{
    if (errors)
        errors->SetInvalidNumber();
    return 0;
}

} // namespace

BesselFunctionHandler::BesselFunctionHandler(int32_t function)
    : FunctionHandler(10, function, nullptr, 2, 0, 2, 2, nullptr)
{
    if (const BesselMember* member = FindBesselMember(function)) {
        SetName(member->name());
        SetDescription(member->description());
    }
    m_bPassRangesAsIs = true;
}

double BesselFunctionHandler::BesselI0(double x)
{
    const double ax = std::fabs(x);
    // Two fits meet at 3.75: a series in (x / 3.75)^2 below it, and from there on a correction to
    // e^ax / sqrt(ax) in powers of 3.75 / ax, so the polynomial's argument stays within 0 to 1 in
    // both.
    if (ax < 3.75) {
        static const double c[] = { 1.0, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813 };
        const double t = (x / 3.75) * (x / 3.75);
        return Polynomial(c, t);
    }
    static const double c[] = { 0.39894228, 0.01328592, 0.00225319, -0.00157565, 0.00916281, -0.02057706, 0.02635537,
        -0.01647633, 0.00392377 };
    return std::exp(ax) / std::sqrt(ax) * Polynomial(c, 3.75 / ax);
}

double BesselFunctionHandler::BesselI1(double x)
{
    const double ax = std::fabs(x);
    double value;
    if (ax < 3.75) {
        static const double c[] = { 0.5, 0.87890594, 0.51498869, 0.15084934, 0.02658733, 0.00301532, 0.00032411 };
        const double t = (x / 3.75) * (x / 3.75);
        value = ax * Polynomial(c, t);
    } else {
        static const double c[] = { 0.39894228, -0.03988024, -0.00362018, 0.00163801, -0.01031555, 0.02282967,
            -0.02895312, 0.01787654, -0.00420059 };
        value = std::exp(ax) / std::sqrt(ax) * Polynomial(c, 3.75 / ax);
    }
    // I1 is odd: both branches work on |x| and the sign returns here.
    return x < 0 ? -value : value;
}

double BesselFunctionHandler::BesselK0(double x)
{
    // x must be above 0 for the logarithm and the square root; BesselKN turns away 0 and
    // CalculateBessel negative values. K0 grows like -log(x / 2) near 0, so the small-x form
    // splits that term off and fits only the smooth remainder.
    if (x <= 2) {
        static const double c[]
            = { -0.57721566, 0.42278420, 0.23069756, 0.03488590, 0.00262698, 0.00010750, 0.00000740 };
        return -std::log(x / 2) * BesselI0(x) + Polynomial(c, x * x / 4);
    }
    static const double c[] = { 1.25331414, -0.07832358, 0.02189568, -0.01062446, 0.00587872, -0.00251540, 0.00053208 };
    return std::exp(-x) / std::sqrt(x) * Polynomial(c, 2 / x);
}

double BesselFunctionHandler::BesselK1(double x)
{
    if (x <= 2) {
        static const double c[] = { 1.0, 0.15443144, -0.67278579, -0.18156897, -0.01919402, -0.00110404, -0.00004686 };
        // K1 grows like 1 / x near 0, which is why the polynomial is divided by x here and not in
        // BesselK0.
        return std::log(x / 2) * BesselI1(x) + Polynomial(c, x * x / 4) / x;
    }
    static const double c[] = { 1.25331414, 0.23498619, -0.03655620, 0.01504268, -0.00780353, 0.00325614, -0.00068245 };
    return std::exp(-x) / std::sqrt(x) * Polynomial(c, 2 / x);
}

double BesselFunctionHandler::BesselIN(uint32_t order, double x)
{
    if (order == 0)
        return BesselI0(x);
    if (order == 1)
        return BesselI1(x);
    // Orders above 0 vanish at 0, and 2 / |x| below would divide by zero.
    if (x == 0)
        return 0;
    // Past about 713 every order overflows a double.
    if (std::fabs(x) > 750)
        return x < 0 && (order & 1) ? -HUGE_VAL : HUGE_VAL;
    // Downward recurrence from well above both the order and x, rescaled as
    // it grows; the ratio to I0 gives the result. Starting above the order
    // alone loses three digits by x = 100.
    const double twoOverX = 2 / std::fabs(x);
    // For order 5 and x = 1 this gives above = 5 and start = 2 * (5 + 14) = 38. The 64-bit type
    // keeps the doubling from wrapping for a large uint32_t order.
    const uint64_t above = std::max<uint64_t>(order, uint64_t(std::ceil(std::fabs(x))));
    const uint64_t start = 2 * (above + uint64_t(std::sqrt(40.0 * double(above))));
    double b = 1, previous = 0, answer = 0;
    // Each pass steps from I(j+1) and I(j) to I(j-1) = I(j+1) + (2j / |x|) I(j), all off by one
    // common factor because the start values 0 and 1 are arbitrary.
    for (uint64_t j = start; j > 0; --j) {
        const double next = previous + double(j) * twoOverX * b;
        previous = b;
        b = next;
        if (std::fabs(b) > 1e10) {
            b *= 1e-10;
            previous *= 1e-10;
            // The saved answer shrinks with the pair, or its ratio to b would change.
            answer *= 1e-10;
        }
        // previous now holds the term of order j, taken after any rescaling so that it shares b's
        // scale.
        if (j == order)
            answer = previous;
    }
    // b has reached order 0, so I0(x) / b is the missing common factor.
    const double value = answer * BesselI0(x) / b;
    return x < 0 && (order & 1) ? -value : value;
}

double BesselFunctionHandler::BesselKN(uint32_t order, double x, WorksheetError* errors)
{
    if (x == 0)
        return RecordNumError(errors);
    if (order == 0)
        return BesselK0(x);
    if (order == 1)
        return BesselK1(x);
    const double twoOverX = 2 / x;
    double before = BesselK0(x), current = BesselK1(x);
    // Going upward is stable for K, whose terms grow with the order. Order 3 takes two passes: j =
    // 1 gives K2 and j = 2 gives K3.
    for (uint32_t j = 1; j < order; ++j) {
        const double next = before + j * twoOverX * current;
        before = current;
        current = next;
        // Past the double range every later term is too.
        if (!std::isfinite(current))
            break;
    }
    return current;
}

double BesselFunctionHandler::CalculateBessel(int32_t function, uint32_t order, WorksheetError* errors, double x)
{
    switch (function) {
    case 1098:
        return BesselIN(order, x);
    case 1099:
        return order == 0 ? j0(x) : order == 1 ? j1(x) : jn(int(order), x);
    case 1100:
        // K has no real value left of 0.
        if (x < 0)
            return RecordNumError(errors);
        return BesselKN(order, x, errors);
    case 1101:
        // Nor has Y, and at 0 it is unbounded.
        if (x <= 0)
            return RecordNumError(errors);
        return order == 0 ? y0(x) : order == 1 ? y1(x) : yn(int(order), x);
    default:
        return 0;
    }
}

void BesselFunctionHandler::DoSetupCache(CellContext* context, const FunctionArguments& arguments, CellStack* stack)
{
    double values[2] = { 0, 0 };
    // A range of more than one cell, a logical and a text that is no
    // number are #VALUE!, whichever argument holds it.
    for (size_t i = 0; i < 2; ++i) {
        int32_t error = 0, type = 0;
        CellContentBase* argument = i < arguments.size() ? arguments[i].get() : nullptr;
        if (!WorkbookHelper::GetScalarArgumentNumber(argument, context, stack, &values[i], &error, &type))
            return CacheError(error);
        if (type == 6)
            return CacheError(3);
    }
    const double x = values[0], n = values[1];
    // The tests precede the cast because converting a double outside the range of uint32_t is
    // undefined. The sign is tested before truncation, the limit after it: -0.5 is refused, 2.9
    // becomes order 2 and 100000.5 still passes as 100000.
    if (!std::isfinite(x) || !std::isfinite(n) || n < 0 || std::trunc(n) > kMaxOrder)
        return CacheError(6);
    Ref<WorksheetError> errors = WorksheetError::Create();
    const double result = CalculateBessel(m_eFunction, uint32_t(std::trunc(n)), errors.get(), x);
    if (errors->HasError() || !std::isfinite(result))
        return CacheError(6);
    CacheNumber(result);
}

} // namespace kelmo
