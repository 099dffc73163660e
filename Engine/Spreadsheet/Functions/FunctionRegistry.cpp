/*
 * Builds the table of spreadsheet functions into a process-wide registry and answers lookups in it
 * by number or by name. The first lookup walks the constant table under a mutex, turns each row
 * into one handler object and publishes the finished registry through an atomic pointer; later
 * lookups read that pointer without locking. The registry owns the handlers, while its two indexes
 * and the find methods only lend pointers to them, which is why evaluation asks for a clone
 * instead. Cleaning up deletes the registry and so ends the borrowed pointers, and the next lookup
 * starts again from the table alone.
 */
#include "Engine/Spreadsheet/Functions/FunctionRegistry.h"

#include "Engine/Spreadsheet/Functions/Logical/AndFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Logical/FalseFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/FunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Logical/IfErrorFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Logical/IfFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/IntFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Logical/IsEvenFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Logical/IsOddFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/LogFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/MathFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/ModulusFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Logical/NotFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Logical/OrFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/PiFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/PowerFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/ProductFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/RandFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/SignFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/SumFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Logical/TrueFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/UnimplmenetedFunctionHandler.h"
// Trigonometry, pair statistics, combinatorics, engineering, SUBTOTAL and
// SUMPRODUCT.
#include "Engine/Spreadsheet/Functions/Maths/ATan2FunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/BaseConversionFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/BesselFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/CombinFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Statistics/CorrelFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/DegreesFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Statistics/NormDistFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/PermutFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/RadiansFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/SqrtPiFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/SubtotalFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/SumProductFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/TrignometryFunctionHandler.h"
#include "Platform/Foundation/Unicode.h"

// Text, dates and times, rounding and information families.
#include "Engine/Spreadsheet/Functions/DateTime/DateCalcFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/DateTime/DateTimeFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Logical/InformationFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/RoundingFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Text/TextConvertFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Text/TextSearchFunctionHandler.h"

// Statistics, counting and extremes, criteria, lookup and reference
// functions.
#include "Engine/Spreadsheet/Functions/Lookup/AddressFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Lookup/ChooseFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Statistics/CountFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Statistics/CriteriaFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Lookup/GeneralFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Lookup/IndexFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Statistics/LargeSmallFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Lookup/MatchFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Statistics/MinMaxFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Lookup/OffsetFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Statistics/RankFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Lookup/RowsColsFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Statistics/SampleStatsFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Lookup/TableLookupFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Lookup/TransposeFunctionHandler.h"

// Financial families: day counts, annuities, cash flows and coupons.
#include "Engine/Spreadsheet/Functions/Financial/AccrintMFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Financial/AnnuityFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Financial/CouponFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Financial/IRRFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Financial/NPVFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Financial/YearFracFunctionHandler.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace kelmo {

namespace {

// Short form for the table's rows. A row with a real upper limit states it as a number instead, as
// NPV does with 255 and COUNTIFS with 254.
constexpr uint32_t kMany = FunctionHandler::kUnlimitedArgs;

// A row's factory: a handler serving a family of functions is told which
// one it is; a handler of one function needs no number.
template <class Handler> RefPtr<FunctionHandler> NewHandler(int32_t function)
{
    // The choice is made at compile time, and the branch not taken is discarded, so a handler
    // needs only one of the two constructors to be usable in a row. A constructor taking anything
    // an int32_t converts to also counts as taking the number, and it wins over a default
    // constructor when a class has both. Giving a one-function handler such a parameter for
    // another purpose would therefore hand it the function number. adoptRef takes over the
    // reference the new object starts with, so no extra count is left behind.
    if constexpr (std::is_constructible_v<Handler, int32_t>)
        return adoptRef(new Handler(function));
    else
        return adoptRef(new Handler());
}

// Registration order: implemented 1 to 177, AVERAGEIF and AVERAGEIFS,
// implemented 178 and 179, the unsupported FIXED, implemented 180, the
// unsupported INDIRECT to ERROR, implemented 181 and 182, the unsupported
// RANDBETWEEN to DSTDEVP.
constexpr FunctionRegistry::Entry kFunctionTable[] = {
    { 50, u"COUNT", 0, 1, kMany, 2, NewHandler<CountFunctionHandler> },
    { 51, u"ROW", 0, 0, 1, 2, NewHandler<GeneralFunctionHandler> },
    { 52, u"COLUMN", 0, 0, 1, 2, NewHandler<GeneralFunctionHandler> },
    { 75, u"ROWS", 0, 1, 1, 2, NewHandler<RowsColsFunctionHandler> },
    { 76, u"COLUMNS", 0, 1, 1, 2, NewHandler<RowsColsFunctionHandler> },
    { 81, u"ADDRESS", 0, 2, 5, 1, NewHandler<AddressFunctionHandler> },
    { 0, u"SUM", 1, 1, kMany, -1, NewHandler<SumFunctionHandler> },
    { 1, u"MIN", 1, 1, kMany, 2, NewHandler<MinMaxFunctionHandler> },
    { 445, u"MINA", 1, 1, kMany, 2, NewHandler<MinMaxFunctionHandler> },
    { 2, u"MAX", 1, 1, kMany, 2, NewHandler<MinMaxFunctionHandler> },
    { 444, u"MAXA", 1, 1, kMany, 2, NewHandler<MinMaxFunctionHandler> },
    { 3, u"AVERAGE", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 22, u"MEDIAN", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 23, u"MODE", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 30, u"PRODUCT", 1, 1, kMany, 2, NewHandler<ProductFunctionHandler> },
    { 31, u"SUMPRODUCT", 1, 1, kMany, -1, NewHandler<SumProductFunctionHandler> },
    { 53, u"N", 0, 1, 1, 2, NewHandler<InformationFunctionHandler> },
    { 54, u"T", 0, 1, 1, 1, NewHandler<TextConvertFunctionHandler> },
    { 100, u"LEFT", 4, 1, 2, 1, NewHandler<TextSearchFunctionHandler> },
    { 101, u"RIGHT", 4, 1, 2, 1, NewHandler<TextSearchFunctionHandler> },
    { 102, u"MID", 4, 3, 3, 1, NewHandler<TextSearchFunctionHandler> },
    { 105, u"CONCATENATE", 4, 1, kMany, 1, NewHandler<TextConvertFunctionHandler> },
    { 107, u"UPPER", 4, 1, 1, 1, NewHandler<TextConvertFunctionHandler> },
    { 106, u"LOWER", 4, 1, 1, 1, NewHandler<TextConvertFunctionHandler> },
    { 103, u"FIND", 4, 2, 3, 2, NewHandler<TextSearchFunctionHandler> },
    { 104, u"SEARCH", 4, 2, 3, 2, NewHandler<TextSearchFunctionHandler> },
    { 11, u"SQRT", 1, 1, 1, 2, NewHandler<MathFunctionHandler> },
    { 20, u"EXP", 1, 1, 1, 2, NewHandler<MathFunctionHandler> },
    { 14, u"ABS", 1, 1, 1, 2, NewHandler<MathFunctionHandler> },
    { 16, u"EVEN", 1, 1, 1, 2, NewHandler<MathFunctionHandler> },
    { 17, u"ODD", 1, 1, 1, 2, NewHandler<MathFunctionHandler> },
    { 21, u"FACT", 1, 1, 1, 2, NewHandler<MathFunctionHandler> },
    { 19, u"LOG10", 1, 1, 1, 2, NewHandler<MathFunctionHandler> },
    { 28, u"LN", 1, 1, 1, 2, NewHandler<MathFunctionHandler> },
    { 13, u"FLOOR", 1, 2, 2, 2, NewHandler<RoundingFunctionHandler> },
    { 12, u"CEILING", 1, 2, 2, 2, NewHandler<RoundingFunctionHandler> },
    { 15, u"ROUND", 1, 2, 2, 2, NewHandler<RoundingFunctionHandler> },
    { 10, u"POWER", 1, 2, 2, 2, NewHandler<PowerFunctionHandler> },
    { 29, u"MOD", 1, 2, 2, 2, NewHandler<ModulusFunctionHandler> },
    { 18, u"LOG", 1, 1, 2, 2, NewHandler<LogFunctionHandler> },
    { 4, u"SIN", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 5, u"COS", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 6, u"TAN", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 7, u"ASIN", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 8, u"ACOS", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 9, u"ATAN", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 24, u"SINH", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 25, u"COSH", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 26, u"TANH", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 704, u"ASINH", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 705, u"ACOSH", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 706, u"ATANH", 3, 1, 1, 2, NewHandler<TrignometryFunctionHandler> },
    { 43, u"ATAN2", 3, 2, 2, 2, NewHandler<ATan2FunctionHandler> },
    { 32, u"INT", 1, 1, 1, 2, NewHandler<IntFunctionHandler> },
    { 33, u"TRUNC", 1, 1, 2, 2, NewHandler<RoundingFunctionHandler> },
    { 27, u"PI", 1, 0, 0, 2, NewHandler<PiFunctionHandler> },
    { 34, u"SQRTPI", 1, 1, 1, 2, NewHandler<SqrtPiFunctionHandler> },
    { 36, u"RADIANS", 3, 1, 1, 2, NewHandler<RadiansFunctionHandler> },
    { 35, u"DEGREES", 3, 1, 1, 2, NewHandler<DegreesFunctionHandler> },
    { 37, u"ROUNDDOWN", 1, 2, 2, 2, NewHandler<RoundingFunctionHandler> },
    { 38, u"ROUNDUP", 1, 2, 2, 2, NewHandler<RoundingFunctionHandler> },
    { 200, u"DATE", 6, 3, 3, 2, NewHandler<DateTimeFunctionHandler> },
    { 201, u"TIME", 6, 3, 3, 2, NewHandler<DateTimeFunctionHandler> },
    { 202, u"NOW", 6, 0, 0, 2, NewHandler<DateTimeFunctionHandler> },
    { 203, u"TODAY", 6, 0, 0, 2, NewHandler<DateTimeFunctionHandler> },
    { 204, u"YEAR", 6, 1, 1, 2, NewHandler<DateTimeFunctionHandler> },
    { 205, u"MONTH", 6, 1, 1, 2, NewHandler<DateTimeFunctionHandler> },
    { 1020, u"EOMONTH", 6, 2, 2, 2, NewHandler<DateCalcFunctionHandler> },
    { 206, u"DAY", 6, 1, 1, 2, NewHandler<DateTimeFunctionHandler> },
    { 207, u"HOUR", 6, 1, 1, 2, NewHandler<DateTimeFunctionHandler> },
    { 208, u"MINUTE", 6, 1, 1, 2, NewHandler<DateTimeFunctionHandler> },
    { 209, u"SECOND", 6, 1, 1, 2, NewHandler<DateTimeFunctionHandler> },
    { 210, u"WEEKNUM", 6, 1, 2, 2, NewHandler<DateCalcFunctionHandler> },
    { 211, u"WEEKDAY", 6, 1, 2, 2, NewHandler<DateCalcFunctionHandler> },
    { 250, u"IF", 5, 2, 3, -1, NewHandler<IfFunctionHandler> },
    { 256, u"IFERROR", 5, 2, 2, -1, NewHandler<IfErrorFunctionHandler> },
    { 251, u"AND", 5, 1, kMany, 6, NewHandler<AndFunctionHandler> },
    { 252, u"OR", 5, 1, kMany, 6, NewHandler<OrFunctionHandler> },
    { 253, u"NOT", 5, 1, 1, 6, NewHandler<NotFunctionHandler> },
    { 254, u"TRUE", 5, 0, 0, 6, NewHandler<TrueFunctionHandler> },
    { 255, u"FALSE", 5, 0, 0, 6, NewHandler<FalseFunctionHandler> },
    { 56, u"HLOOKUP", 0, 3, 4, -1, NewHandler<TableLookupFunctionHandler> },
    { 55, u"VLOOKUP", 0, 3, 4, -1, NewHandler<TableLookupFunctionHandler> },
    { 400, u"STDEV", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 402, u"STDEVP", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 401, u"STDEVA", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 403, u"STDEVPA", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 418, u"AVEDEV", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 408, u"VAR", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 413, u"VARP", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 414, u"VARA", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 415, u"VARPA", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 404, u"NORMDIST", 2, 4, 4, 2, NewHandler<NormDistFunctionHandler> },
    { 500, u"PMT", 7, 3, 5, 2, NewHandler<AnnuityFunctionHandler> },
    { 501, u"PV", 7, 3, 5, 2, NewHandler<AnnuityFunctionHandler> },
    { 502, u"FV", 7, 3, 5, 2, NewHandler<AnnuityFunctionHandler> },
    { 503, u"RATE", 7, 3, 6, 2, NewHandler<AnnuityFunctionHandler> },
    { 504, u"NPER", 7, 3, 5, 2, NewHandler<AnnuityFunctionHandler> },
    { 453, u"RANK", 2, 1, 3, 2, NewHandler<RankFunctionHandler> },
    { 465, u"RANK.EQ", 2, 1, 3, 2, NewHandler<RankFunctionHandler> },
    { 466, u"RANK.AVG", 2, 1, 3, 2, NewHandler<RankFunctionHandler> },
    { 42, u"FIXED", 4, 1, 3, 1, NewHandler<TextConvertFunctionHandler> },
    { 1052, u"MROUND", 1, 2, 2, 2, NewHandler<RoundingFunctionHandler> },
    { 1076, u"YEARFRAC", 6, 2, 3, 2, NewHandler<YearFracFunctionHandler> },
    { 1086, u"DAYS360", 6, 2, 3, 2, NewHandler<YearFracFunctionHandler> },
    { 226, u"DATEDIF", 6, 3, 3, 2, NewHandler<DateCalcFunctionHandler> },
    { 424, u"CORREL", 2, 2, 2, 2, NewHandler<CorrelFunctionHandler> },
    { 1098, u"BESSELI", 10, 2, 2, 2, NewHandler<BesselFunctionHandler> },
    { 1099, u"BESSELJ", 10, 2, 2, 2, NewHandler<BesselFunctionHandler> },
    { 1100, u"BESSELK", 10, 2, 2, 2, NewHandler<BesselFunctionHandler> },
    { 1101, u"BESSELY", 10, 2, 2, 2, NewHandler<BesselFunctionHandler> },
    { 506, u"IRR", 7, 1, 2, 2, NewHandler<IRRFunctionHandler> },
    { 1074, u"XIRR", 7, 2, 3, 2, NewHandler<IRRFunctionHandler> },
    { 505, u"NPV", 7, 2, 255, 2, NewHandler<NPVFunctionHandler> },
    { 1075, u"XNPV", 7, 3, 3, 2, NewHandler<NPVFunctionHandler> },
    { 58, u"TEXT", 4, 2, 2, 1, NewHandler<TextConvertFunctionHandler> },
    { 554, u"ACCRINTM", 7, 4, 5, 2, NewHandler<AccrintMFunctionHandler> },
    { 1103, u"COUPDAYBS", 7, 3, 4, 2, NewHandler<CouponFunctionHandler> },
    { 1104, u"COUPDAYS", 7, 3, 4, 2, NewHandler<CouponFunctionHandler> },
    { 1105, u"COUPDAYSNC", 7, 3, 4, 2, NewHandler<CouponFunctionHandler> },
    { 1106, u"COUPNCD", 7, 3, 4, 2, NewHandler<CouponFunctionHandler> },
    { 1107, u"COUPNUM", 7, 3, 4, 2, NewHandler<CouponFunctionHandler> },
    { 1108, u"COUPPCD", 7, 3, 4, 2, NewHandler<CouponFunctionHandler> },
    { 63, u"CHOOSE", 11, 2, 255, 1, NewHandler<ChooseFunctionHandler> },
    { 78, u"OFFSET", 11, 3, 5, 1, NewHandler<OffsetFunctionHandler> },
    { 701, u"COUNTIFS", 2, 2, 254, 2, NewHandler<CriteriaFunctionHandler> },
    { 39, u"SUBTOTAL", 1, 2, 255, 2, NewHandler<SubtotalFunctionHandler> },
    { 700, u"SUMIFS", 1, 3, 255, 2, NewHandler<CriteriaFunctionHandler> },
    { 57, u"TRANSPOSE", 11, 1, 1, 1, NewHandler<TransposeFunctionHandler> },
    { 1018, u"EDATE", 6, 2, 2, 2, NewHandler<DateCalcFunctionHandler> },
    { 600, u"ISBLANK", 0, 1, 1, 6, NewHandler<InformationFunctionHandler> },
    { 601, u"ISERR", 0, 1, 1, 6, NewHandler<InformationFunctionHandler> },
    { 602, u"ISERROR", 0, 1, 1, 6, NewHandler<InformationFunctionHandler> },
    { 603, u"ISLOGICAL", 0, 1, 1, 6, NewHandler<InformationFunctionHandler> },
    { 604, u"ISNA", 0, 1, 1, 6, NewHandler<InformationFunctionHandler> },
    { 605, u"ISNONTEXT", 0, 1, 1, 6, NewHandler<InformationFunctionHandler> },
    { 606, u"ISNUMBER", 0, 1, 1, 6, NewHandler<InformationFunctionHandler> },
    { 607, u"ISREF", 0, 1, 1, 6, NewHandler<InformationFunctionHandler> },
    { 608, u"ISTEXT", 0, 1, 1, 6, NewHandler<InformationFunctionHandler> },
    { 108, u"CLEAN", 4, 1, 1, 1, NewHandler<TextConvertFunctionHandler> },
    { 109, u"TRIM", 4, 1, 1, 1, NewHandler<TextConvertFunctionHandler> },
    { 66, u"INDEX", 0, 2, 4, -1, NewHandler<IndexFunctionHandler> },
    { 71, u"MATCH", 0, 2, 3, 2, NewHandler<MatchFunctionHandler> },
    { 44, u"SIGN", 1, 1, 1, 2, NewHandler<SignFunctionHandler> },
    { 62, u"DOLLAR", 4, 1, 2, 1, NewHandler<TextConvertFunctionHandler> },
    { 70, u"RAND", 1, 0, 0, 2, NewHandler<RandFunctionHandler> },
    { 77, u"COUNTA", 0, 1, kMany, 2, NewHandler<CountFunctionHandler> },
    { 46, u"AVERAGEA", 2, 1, kMany, 2, NewHandler<SampleStatsFunctionHandler> },
    { 110, u"REPT", 4, 2, 2, 1, NewHandler<TextSearchFunctionHandler> },
    { 111, u"CHAR", 4, 1, 1, 1, NewHandler<TextConvertFunctionHandler> },
    { 112, u"PROPER", 4, 1, 1, 1, NewHandler<TextConvertFunctionHandler> },
    { 113, u"LEN", 4, 1, 1, 2, NewHandler<TextSearchFunctionHandler> },
    { 114, u"REPLACE", 4, 4, 4, 1, NewHandler<TextSearchFunctionHandler> },
    { 115, u"SUBSTITUTE", 4, 3, 4, 1, NewHandler<TextSearchFunctionHandler> },
    { 116, u"CODE", 4, 1, 1, 2, NewHandler<TextConvertFunctionHandler> },
    { 224, u"DATEVALUE", 6, 1, 1, 2, NewHandler<DateTimeFunctionHandler> },
    { 225, u"TIMEVALUE", 6, 1, 1, 2, NewHandler<DateTimeFunctionHandler> },
    { 416, u"LARGE", 2, 2, 2, 2, NewHandler<LargeSmallFunctionHandler> },
    { 417, u"SMALL", 2, 2, 2, 2, NewHandler<LargeSmallFunctionHandler> },
    { 47, u"COMBIN", 3, 2, 2, 2, NewHandler<CombinFunctionHandler> },
    { 48, u"PERMUT", 3, 2, 2, 2, NewHandler<PermutFunctionHandler> },
    { 41, u"COUNTIF", 2, 2, 2, 2, NewHandler<CriteriaFunctionHandler> },
    { 40, u"SUMIF", 1, 2, 3, 2, NewHandler<CriteriaFunctionHandler> },
    { 703, u"COUNTBLANK", 0, 1, 1, 2, NewHandler<CountFunctionHandler> },
    { 72, u"EXACT", 4, 2, 2, 6, NewHandler<TextSearchFunctionHandler> },
    { 305, u"BIN2DEC", 8, 1, 1, 2, NewHandler<BaseConversionFunctionHandler> },
    { 306, u"DEC2BIN", 8, 1, 2, 1, NewHandler<BaseConversionFunctionHandler> },
    { 307, u"HEX2DEC", 8, 1, 1, 2, NewHandler<BaseConversionFunctionHandler> },
    { 308, u"DEC2HEX", 8, 1, 2, 1, NewHandler<BaseConversionFunctionHandler> },
    { 309, u"HEX2BIN", 8, 1, 2, 1, NewHandler<BaseConversionFunctionHandler> },
    { 310, u"BIN2HEX", 8, 1, 2, 1, NewHandler<BaseConversionFunctionHandler> },
    { 311, u"DEC2OCT", 8, 1, 2, 1, NewHandler<BaseConversionFunctionHandler> },
    { 312, u"OCT2DEC", 8, 1, 1, 2, NewHandler<BaseConversionFunctionHandler> },
    { 313, u"HEX2OCT", 8, 1, 2, 1, NewHandler<BaseConversionFunctionHandler> },
    { 314, u"OCT2HEX", 8, 1, 2, 1, NewHandler<BaseConversionFunctionHandler> },
    { 315, u"BIN2OCT", 8, 1, 2, 1, NewHandler<BaseConversionFunctionHandler> },
    { 316, u"OCT2BIN", 8, 1, 2, 1, NewHandler<BaseConversionFunctionHandler> },
    { 45, u"AVERAGEIF", 9, 0, kMany, -1, nullptr },
    { 702, u"AVERAGEIFS", 9, 0, kMany, -1, nullptr },
    { 59, u"ERROR.TYPE", 0, 1, 1, 2, NewHandler<InformationFunctionHandler> },
    { 60, u"NA", 0, 0, 0, 7, NewHandler<InformationFunctionHandler> },
    { 42, u"FIXED", 9, 0, kMany, -1, nullptr },
    { 61, u"TYPE", 0, 1, 1, 2, NewHandler<InformationFunctionHandler> },
    { 64, u"INDIRECT", 9, 0, kMany, -1, nullptr },
    { 65, u"LOOKUP", 9, 0, kMany, -1, nullptr },
    { 67, u"MDETERM", 9, 0, kMany, -1, nullptr },
    { 68, u"MINVERSE", 9, 0, kMany, -1, nullptr },
    { 69, u"MMULT", 9, 0, kMany, -1, nullptr },
    { 73, u"AREAS", 9, 0, kMany, -1, nullptr },
    { 74, u"VALUE", 9, 0, kMany, -1, nullptr },
    { 79, u"CELL", 9, 0, kMany, -1, nullptr },
    { 405, u"NORMINV", 9, 0, kMany, -1, nullptr },
    { 406, u"NORMSDIST", 9, 0, kMany, -1, nullptr },
    { 407, u"NORMSINV", 9, 0, kMany, -1, nullptr },
    { 409, u"LINEST", 9, 0, kMany, -1, nullptr },
    { 410, u"TREND", 9, 0, kMany, -1, nullptr },
    { 411, u"LOGEST", 9, 0, kMany, -1, nullptr },
    { 412, u"GROWTH", 9, 0, kMany, -1, nullptr },
    { 507, u"SLN", 9, 0, kMany, -1, nullptr },
    { 508, u"SYD", 9, 0, kMany, -1, nullptr },
    { 509, u"DDB", 9, 0, kMany, -1, nullptr },
    { 510, u"MIRR", 9, 0, kMany, -1, nullptr },
    { 551, u"IPMT", 9, 0, kMany, -1, nullptr },
    { 552, u"PPMT", 9, 0, kMany, -1, nullptr },
    { 553, u"ACCRINT", 9, 0, kMany, -1, nullptr },
    { 555, u"AMORDEGRC", 9, 0, kMany, -1, nullptr },
    { 556, u"AMORLINC", 9, 0, kMany, -1, nullptr },
    { 81, u"ADDRESS", 9, 0, kMany, -1, nullptr },
    { 117, u"ASC", 9, 0, kMany, -1, nullptr },
    { 419, u"BINOMDIST", 9, 0, kMany, -1, nullptr },
    { 420, u"CHIDIST", 9, 0, kMany, -1, nullptr },
    { 421, u"CHIINV", 9, 0, kMany, -1, nullptr },
    { 422, u"CHITEST", 9, 0, kMany, -1, nullptr },
    { 423, u"CONFIDENCE", 9, 0, kMany, -1, nullptr },
    { 425, u"COVAR", 9, 0, kMany, -1, nullptr },
    { 426, u"CRITBINOM", 9, 0, kMany, -1, nullptr },
    { 427, u"EXPONDIST", 9, 0, kMany, -1, nullptr },
    { 428, u"FDIST", 9, 0, kMany, -1, nullptr },
    { 429, u"FINV", 9, 0, kMany, -1, nullptr },
    { 430, u"FISHER", 9, 0, kMany, -1, nullptr },
    { 431, u"FISHERINV", 9, 0, kMany, -1, nullptr },
    { 432, u"FORECAST", 9, 0, kMany, -1, nullptr },
    { 433, u"FREQUENCY", 9, 0, kMany, -1, nullptr },
    { 434, u"FTEST", 9, 0, kMany, -1, nullptr },
    { 435, u"GAMMADIST", 9, 0, kMany, -1, nullptr },
    { 436, u"GAMMAINV", 9, 0, kMany, -1, nullptr },
    { 437, u"GAMMALN", 9, 0, kMany, -1, nullptr },
    { 438, u"GEOMEAN", 9, 0, kMany, -1, nullptr },
    { 439, u"HYPGEOMDIST", 9, 0, kMany, -1, nullptr },
    { 440, u"INTERCEPT", 9, 0, kMany, -1, nullptr },
    { 441, u"KURT", 9, 0, kMany, -1, nullptr },
    { 442, u"LOGINV", 9, 0, kMany, -1, nullptr },
    { 443, u"LOGNORMDIST", 9, 0, kMany, -1, nullptr },
    { 446, u"NEGBINOMDIST", 9, 0, kMany, -1, nullptr },
    { 447, u"PEARSON", 9, 0, kMany, -1, nullptr },
    { 448, u"PERCENTILE", 9, 0, kMany, -1, nullptr },
    { 449, u"PERCENTRANK", 9, 0, kMany, -1, nullptr },
    { 450, u"POISSON", 9, 0, kMany, -1, nullptr },
    { 451, u"PROB", 9, 0, kMany, -1, nullptr },
    { 452, u"QUARTILE", 9, 0, kMany, -1, nullptr },
    { 454, u"RSQ", 9, 0, kMany, -1, nullptr },
    { 455, u"SKEW", 9, 0, kMany, -1, nullptr },
    { 456, u"SLOPE", 9, 0, kMany, -1, nullptr },
    { 457, u"STANDARDIZE", 9, 0, kMany, -1, nullptr },
    { 458, u"STEYX", 9, 0, kMany, -1, nullptr },
    { 459, u"TDIST", 9, 0, kMany, -1, nullptr },
    { 460, u"TINV", 9, 0, kMany, -1, nullptr },
    { 461, u"TRIMMEAN", 9, 0, kMany, -1, nullptr },
    { 462, u"TTEST", 9, 0, kMany, -1, nullptr },
    { 463, u"WEIBULL", 9, 0, kMany, -1, nullptr },
    { 464, u"ZTEST", 9, 0, kMany, -1, nullptr },
    { 82, u"INFO", 9, 0, kMany, -1, nullptr },
    { 557, u"ISPMT", 9, 0, kMany, -1, nullptr },
    { 1080, u"PHONETIC", 9, 0, kMany, -1, nullptr },
    { 1081, u"SUMX2MY2", 9, 0, kMany, -1, nullptr },
    { 1082, u"SUMX2PY2", 9, 0, kMany, -1, nullptr },
    { 1083, u"SUMXMY2", 9, 0, kMany, -1, nullptr },
    { 1084, u"BETADIST", 9, 0, kMany, -1, nullptr },
    { 1085, u"BETAINV", 9, 0, kMany, -1, nullptr },
    { 1087, u"DB", 9, 0, kMany, -1, nullptr },
    { 1088, u"DEVSQ", 9, 0, kMany, -1, nullptr },
    { 1090, u"GETPIVOTDATA", 9, 0, kMany, -1, nullptr },
    { 1091, u"HARMEAN", 9, 0, kMany, -1, nullptr },
    { 1092, u"HYPERLINK", 9, 0, kMany, -1, nullptr },
    { 1093, u"ROMAN", 9, 0, kMany, -1, nullptr },
    { 1094, u"SUMSQ", 9, 0, kMany, -1, nullptr },
    { 1095, u"VDB", 9, 0, kMany, -1, nullptr },
    { 1109, u"ERROR", 9, 0, kMany, -1, nullptr },
    { 610, u"ISODD", 0, 1, 1, 6, NewHandler<IsOddFunctionHandler> },
    { 609, u"ISEVEN", 0, 1, 1, 6, NewHandler<IsEvenFunctionHandler> },
    { 80, u"RANDBETWEEN", 9, 0, kMany, -1, nullptr },
    { 1000, u"CUBEKPIMEMBER", 9, 0, kMany, -1, nullptr },
    { 1001, u"CUBEMEMBER", 9, 0, kMany, -1, nullptr },
    { 1002, u"CUBEMEMBERPROPERTY", 9, 0, kMany, -1, nullptr },
    { 1003, u"CUBERANKEDMEMBER", 9, 0, kMany, -1, nullptr },
    { 1004, u"CUBESET", 9, 0, kMany, -1, nullptr },
    { 1005, u"CUBESETCOUNT", 9, 0, kMany, -1, nullptr },
    { 1006, u"CUBEVALUE", 9, 0, kMany, -1, nullptr },
    { 1097, u"BAHTTEXT", 9, 0, kMany, -1, nullptr },
    { 1102, u"COMPLEX", 9, 0, kMany, -1, nullptr },
    { 1096, u"CONVERT", 9, 0, kMany, -1, nullptr },
    { 1008, u"CUMIPMT", 9, 0, kMany, -1, nullptr },
    { 1009, u"CUMPRINC", 9, 0, kMany, -1, nullptr },
    { 1013, u"DELTA", 9, 0, kMany, -1, nullptr },
    { 1014, u"DISC", 9, 0, kMany, -1, nullptr },
    { 1015, u"DOLLARDE", 9, 0, kMany, -1, nullptr },
    { 1016, u"DOLLARFR", 9, 0, kMany, -1, nullptr },
    { 1017, u"DURATION", 9, 0, kMany, -1, nullptr },
    { 1019, u"EFFECT", 9, 0, kMany, -1, nullptr },
    { 1021, u"ERF", 9, 0, kMany, -1, nullptr },
    { 1022, u"ERFC", 9, 0, kMany, -1, nullptr },
    { 1023, u"FACTDOUBLE", 9, 0, kMany, -1, nullptr },
    { 1024, u"FVSCHEDULE", 9, 0, kMany, -1, nullptr },
    { 1025, u"GCD", 9, 0, kMany, -1, nullptr },
    { 1026, u"GESTEP", 9, 0, kMany, -1, nullptr },
    { 1030, u"IMABS", 9, 0, kMany, -1, nullptr },
    { 1031, u"IMAGINARY", 9, 0, kMany, -1, nullptr },
    { 1032, u"IMARGUMENT", 9, 0, kMany, -1, nullptr },
    { 1033, u"IMCONJUGATE", 9, 0, kMany, -1, nullptr },
    { 1034, u"IMCOS", 9, 0, kMany, -1, nullptr },
    { 1035, u"IMDIV", 9, 0, kMany, -1, nullptr },
    { 1036, u"IMEXP", 9, 0, kMany, -1, nullptr },
    { 1037, u"IMLN", 9, 0, kMany, -1, nullptr },
    { 1038, u"IMLOG10", 9, 0, kMany, -1, nullptr },
    { 1039, u"IMLOG2", 9, 0, kMany, -1, nullptr },
    { 1040, u"IMPOWER", 9, 0, kMany, -1, nullptr },
    { 1041, u"IMPRODUCT", 9, 0, kMany, -1, nullptr },
    { 1042, u"IMREAL", 9, 0, kMany, -1, nullptr },
    { 1043, u"IMSIN", 9, 0, kMany, -1, nullptr },
    { 1044, u"IMSQRT", 9, 0, kMany, -1, nullptr },
    { 1045, u"IMSUB", 9, 0, kMany, -1, nullptr },
    { 1046, u"IMSUM", 9, 0, kMany, -1, nullptr },
    { 1047, u"INTRATE", 9, 0, kMany, -1, nullptr },
    { 1050, u"LCM", 9, 0, kMany, -1, nullptr },
    { 1051, u"MDURATION", 9, 0, kMany, -1, nullptr },
    { 1053, u"MULTINOMIAL", 9, 0, kMany, -1, nullptr },
    { 1054, u"NETWORKDAYS", 9, 0, kMany, -1, nullptr },
    { 1055, u"NOMINAL", 9, 0, kMany, -1, nullptr },
    { 1059, u"ODDFPRICE", 9, 0, kMany, -1, nullptr },
    { 1060, u"ODDFYIELD", 9, 0, kMany, -1, nullptr },
    { 1061, u"ODDLPRICE", 9, 0, kMany, -1, nullptr },
    { 1062, u"ODDLYIELD", 9, 0, kMany, -1, nullptr },
    { 1063, u"PRICE", 9, 0, kMany, -1, nullptr },
    { 1064, u"PRICEDISC", 9, 0, kMany, -1, nullptr },
    { 1065, u"PRICEMAT", 9, 0, kMany, -1, nullptr },
    { 1066, u"QUOTIENT", 9, 0, kMany, -1, nullptr },
    { 1068, u"RECEIVED", 9, 0, kMany, -1, nullptr },
    { 1069, u"SERIESSUM", 9, 0, kMany, -1, nullptr },
    { 1070, u"TBILLEQ", 9, 0, kMany, -1, nullptr },
    { 1071, u"TBILLPRICE", 9, 0, kMany, -1, nullptr },
    { 1072, u"TBILLYIELD", 9, 0, kMany, -1, nullptr },
    { 1073, u"WORKDAY", 9, 0, kMany, -1, nullptr },
    { 1077, u"YIELD", 9, 0, kMany, -1, nullptr },
    { 1078, u"YIELDDISC", 9, 0, kMany, -1, nullptr },
    { 1079, u"YIELDMAT", 9, 0, kMany, -1, nullptr },
    { 2000, u"DCOUNT", 9, 0, kMany, -1, nullptr },
    { 2001, u"DSUM", 9, 0, kMany, -1, nullptr },
    { 2002, u"DAVERAGE", 9, 0, kMany, -1, nullptr },
    { 2003, u"DMIN", 9, 0, kMany, -1, nullptr },
    { 2004, u"DMAX", 9, 0, kMany, -1, nullptr },
    { 2005, u"DSTDEV", 9, 0, kMany, -1, nullptr },
    { 2006, u"DVAR", 9, 0, kMany, -1, nullptr },
    { 2007, u"DVARP", 9, 0, kMany, -1, nullptr },
    { 2008, u"DCOUNTA", 9, 0, kMany, -1, nullptr },
    { 2009, u"DSTDEVP", 9, 0, kMany, -1, nullptr },
};

// Stops the build when a row is lost or added by accident; adding a function on purpose means
// raising this number too. It counts rows, not distinct functions: 42 (FIXED) and 81 (ADDRESS) are
// each listed twice, so the indexes end up with fewer entries than the handler list.
static_assert(std::size(kFunctionTable) == 345);

// Everything that is built and dropped as one unit. The vector holds the references that keep the
// handlers alive, and the maps hold plain pointers to the same objects, so a handler must not
// leave the vector while a map still names it. The pointers lead to the handler objects and not to
// the vector's elements, so they stay good when the vector grows and moves its contents.
struct Registry {
    std::vector<Ref<FunctionHandler>> handlers;
    // First match of each number and of each case-folded name.
    std::unordered_map<int32_t, FunctionHandler*> byNumber;
    // The key is a folded copy of the name, owned by the map, so a search has to fold its text in
    // the same way before it can match.
    std::unordered_map<std::u16string, FunctionHandler*> byName;

    // Enters a handler under its number and its name without taking ownership; the caller must
    // also put it in the handler list. Both keys come from the handler object itself, not from the
    // table row, so a handler that reports another number or name than its row is found under what
    // it reports.
    void Index(FunctionHandler* handler)
    {
        // emplace leaves an existing entry alone, which is what makes the first registration win.
        // For number 42 the row with a TextConvertFunctionHandler comes first, so the later FIXED
        // row without a factory joins the handler list but does not replace it here. Assigning
        // with operator[] would turn this round and make the last row win. Number and name are
        // settled separately: a handler with a new number but a name already taken can be found by
        // number only. One without a name is also left to its number.
        byNumber.emplace(handler->GetFunction(), handler);
        if (String* name = handler->GetName())
            byName.emplace(Unicode::FoldCase(name->View()), handler);
    }
};

// Null means that no registry exists, either before the first lookup or after CleanUp. A non-null
// pointer is stored only once the table has been read to its end, so a reader doesn't meet a
// half-filled registry.
std::atomic<Registry*> s_registry { nullptr };
// Held while the registry is built and while it is taken down, so two threads can't both build one
// and a teardown can't fall in the middle of a build. Lookups in a finished registry don't take
// it.
std::mutex s_registryBuild;

// The common way in for the lookups and for AddFunction: it makes sure the registry exists and
// then returns it. The reference is valid until CleanUp deletes the object, so it should be used
// at once and not stored.
Registry& GetRegistry()
{
    // Costs a single atomic load once the registry is there, so calling it on each lookup is
    // cheap. It has to come before the load below, which dereferences the pointer without a null
    // test.
    FunctionHandler::AddFunctions();
    return *s_registry.load(std::memory_order_acquire);
}

} // namespace

// Gives the raw rows without building the registry or creating a handler. The rows have static
// storage, so the span outlives CleanUp. It shows the table as written: both rows of 42 and of 81
// are in it, and handlers added through AddFunction are not.
std::span<const FunctionRegistry::Entry> FunctionRegistry::GetEntries()
{
    return kFunctionTable;
}

// Tells whether a number has a real implementation, which a plain lookup can't: a function without
// a factory, such as INDIRECT (64), is registered too and gives a non-null handler.
bool FunctionRegistry::HasHandler(int32_t function)
{
    FunctionHandler* handler = FunctionHandler::FindFunctionHandler__(function);
    return handler && !DynamicCast<UnimplmenetedFunctionHandler>(handler);
}

// Creates the registry from the table if there is none, and does nothing otherwise, so it may be
// called any number of times. The pointer is tested twice, once without the lock for the usual
// case and once with it for threads that arrived during the first build.
void FunctionHandler::AddFunctions()
{
    // Acquire pairs with the release store at the end of this function: a thread that sees the
    // pointer also sees the filled vector and maps behind it. With a relaxed load here it could
    // see the pointer before the contents.
    if (s_registry.load(std::memory_order_acquire))
        return;
    // From here to the store, handler constructors run with the mutex held and with s_registry
    // still null. A constructor that looked up another function would come back into AddFunctions
    // and try to lock the same non-recursive mutex, so constructors reached from the table must
    // stay away from the registry.
    std::lock_guard<std::mutex> guard(s_registryBuild);
    // Several threads can pass the first test together; those that waited for the lock find the
    // registry already built and leave. Without this test each would build its own and overwrite
    // the pointer, leaking the earlier one. Relaxed is enough, as the mutex already orders this
    // load after the store made by the thread that held it before.
    if (s_registry.load(std::memory_order_relaxed))
        return;
    // Held locally until it is complete. If an allocation or a constructor throws, the partial
    // registry is freed, s_registry stays null and the next lookup tries again from the first row.
    auto registry = std::make_unique<Registry>();
    // Room for all 345 rows at once, so the vector doesn't reallocate while the table is read.
    registry->handlers.reserve(std::size(kFunctionTable));
    // Row order matters here, since it decides which of two rows with the same number or name the
    // lookups return and in which order get_pFunctions lists them. Moving the later ADDRESS row
    // above the first would make lookups of 81 give the unsupported version.
    for (const FunctionRegistry::Entry& entry : kFunctionTable) {
        // Only the function number goes to the factory. For a row with a factory, the group,
        // argument counts and base type written in the table don't reach the handler; they are set
        // by its own constructor. Changing the limits of ROUND, for example, takes a change in
        // RoundingFunctionHandler, and editing the row alone leaves the handler's behaviour as it
        // was.
        RefPtr<FunctionHandler> handler = entry.make ? entry.make(entry.function) : nullptr;
        // Rows without a factory still get an object, so the function's number and name can be
        // found and HasHandler can tell it from an unknown one. Here the row's data is used in
        // full: INDIRECT becomes a handler with number 64, group 9, 0 to kMany arguments and base
        // type -1. The arguments follow this class's own order, number first and group third, and
        // not that of the FunctionHandler constructor, which starts with the group; several are
        // plain integers, so a swap would compile.
        if (!handler)
            handler = adoptRef(new UnimplmenetedFunctionHandler(entry.function, String::CreateConstant(entry.name),
                entry.group, entry.minArgs, entry.maxArgs, entry.baseType));
        // The list takes its own reference to the object, and the local one is given up at the end
        // of the turn. That leaves the list's reference to keep alive what the indexes point to.
        registry->handlers.push_back(*handler);
        registry->Index(handler.get());
    }
    // The last step, since other threads may use the registry without the lock from this moment
    // on. release() gives up the unique_ptr's ownership, and from then on CleanUp is what deletes
    // the object.
    s_registry.store(registry.release(), std::memory_order_release);
}

// Registers one more handler behind those of the table. If its number or name is already taken,
// the earlier handler keeps that key and the new one is reachable through the other key, if that
// is free, and through the list. The addition lives in the current registry only: after CleanUp
// the rebuild reads just the table, so it would have to be added again.
void FunctionHandler::AddFunction(Ref<FunctionHandler> handler)
{
    // Building the table first, even when this is the first call of all, keeps the table's rows
    // ahead of added handlers. An added handler with number 0 therefore doesn't take the place of
    // SUM.
    Registry& registry = GetRegistry();
    // Has to come before the push_back, because the move there empties the handler reference. The
    // plain pointer stored here stays valid, as the move passes on the same object.
    registry.Index(handler.get());
    registry.handlers.push_back(std::move(handler));
}

// Lists the handlers in registration order, including those the lookups pass over: 42 and 81 each
// appear twice, so code that builds a list of functions from it has to expect repeated numbers and
// names. The reference lasts until CleanUp, and an AddFunction may move the elements, which makes
// iterators taken earlier invalid.
const std::vector<Ref<FunctionHandler>>& FunctionHandler::get_pFunctions()
{
    return GetRegistry().handlers;
}

// Answers the shared prototype and not a copy, so a caller may read its catalogue data but should
// take a clone to evaluate a call; the cached value and current base type are stored in the
// handler itself.
FunctionHandler* FunctionHandler::FindFunctionHandler__(int32_t function)
{
    Registry& registry = GetRegistry();
    auto found = registry.byNumber.find(function);
    // Null is the only sign of an unknown number. Zero can't serve as one, because 0 is the number
    // of SUM.
    return found == registry.byNumber.end() ? nullptr : found->second;
}

// Finds the shared prototype for a name as written in a formula. The whole name has to match, so
// RANK and RANK.EQ are two different entries, and a function without an implementation is found as
// well; HasHandler on its number tells the two kinds apart.
FunctionHandler* FunctionHandler::FindFunctionHandlerByName_(const String* name)
{
    if (!name)
        return nullptr;
    Registry& registry = GetRegistry();
    // Uses the same folding as Index does for its keys. A different conversion on one side, such
    // as upper-casing, would make names miss although they are registered.
    auto found = registry.byName.find(Unicode::FoldCase(name->View()));
    return found == registry.byName.end() ? nullptr : found->second;
}

RefPtr<FunctionHandler> FunctionHandler::GetFunctionHandler(int32_t function)
{
    FunctionHandler* prototype = FindFunctionHandler__(function);
    return prototype ? prototype->Clone() : nullptr;
}

void FunctionHandler::CleanUp()
{
    // Waits for a build in progress, so that the registry it has just published is removed too and
    // not left behind.
    std::lock_guard<std::mutex> guard(s_registryBuild);
    // The pointer is set to null in the same step that fetches the old one, so the registry is
    // deleted once even when CleanUp is called again. With none built, the exchange gives null and
    // delete does nothing. Prototype pointers from earlier lookups and the reference from
    // get_pFunctions end here, while copies from GetFunctionHandler belong to their callers and
    // live on.
    delete s_registry.exchange(nullptr, std::memory_order_acq_rel);
}

} // namespace kelmo
