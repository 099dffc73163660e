/*
 * Keeps one prototype handler per row of a static function table and finds prototypes by number or
 * by name regardless of case. The first lookup builds the registry: each row becomes either a real
 * handler from the switch on function numbers or a placeholder carrying the row's own data.
 * Handlers are kept in a list that owns them, while two maps point into it for lookup. Find calls
 * hand out the shared prototype, and GetFunctionHandler hands out a clone. The registry lives
 * until CleanUp, after which the next lookup builds a fresh one from the table.
 */
#include "Engine/Spreadsheet/FunctionRegistry.h"

#include "Engine/Spreadsheet/AndFunctionHandler.h"
#include "Engine/Spreadsheet/FalseFunctionHandler.h"
#include "Engine/Spreadsheet/FunctionHandler.h"
#include "Engine/Spreadsheet/IfErrorFunctionHandler.h"
#include "Engine/Spreadsheet/IfFunctionHandler.h"
#include "Engine/Spreadsheet/IntFunctionHandler.h"
#include "Engine/Spreadsheet/IsEvenFunctionHandler.h"
#include "Engine/Spreadsheet/IsOddFunctionHandler.h"
#include "Engine/Spreadsheet/LogFunctionHandler.h"
#include "Engine/Spreadsheet/MathFunctionHandler.h"
#include "Engine/Spreadsheet/ModulusFunctionHandler.h"
#include "Engine/Spreadsheet/NotFunctionHandler.h"
#include "Engine/Spreadsheet/OrFunctionHandler.h"
#include "Engine/Spreadsheet/PiFunctionHandler.h"
#include "Engine/Spreadsheet/PowerFunctionHandler.h"
#include "Engine/Spreadsheet/ProductFunctionHandler.h"
#include "Engine/Spreadsheet/RandFunctionHandler.h"
#include "Engine/Spreadsheet/SignFunctionHandler.h"
#include "Engine/Spreadsheet/SumFunctionHandler.h"
#include "Engine/Spreadsheet/TrueFunctionHandler.h"
#include "Engine/Spreadsheet/UnimplmenetedFunctionHandler.h"
// Trigonometry, pair statistics, combinatorics, engineering, SUBTOTAL and
// SUMPRODUCT.
#include "Engine/Spreadsheet/ATan2FunctionHandler.h"
#include "Engine/Spreadsheet/BaseConversionFunctionHandler.h"
#include "Engine/Spreadsheet/BesselFunctionHandler.h"
#include "Engine/Spreadsheet/CombinFunctionHandler.h"
#include "Engine/Spreadsheet/CorrelFunctionHandler.h"
#include "Engine/Spreadsheet/DegreesFunctionHandler.h"
#include "Engine/Spreadsheet/NormDistFunctionHandler.h"
#include "Engine/Spreadsheet/PermutFunctionHandler.h"
#include "Engine/Spreadsheet/RadiansFunctionHandler.h"
#include "Engine/Spreadsheet/SqrtPiFunctionHandler.h"
#include "Engine/Spreadsheet/SubtotalFunctionHandler.h"
#include "Engine/Spreadsheet/SumProductFunctionHandler.h"
#include "Engine/Spreadsheet/TrignometryFunctionHandler.h"
#include "Platform/Foundation/Unicode.h"

// Text, dates and times, rounding and information families.
#include "Engine/Spreadsheet/DateCalcFunctionHandler.h"
#include "Engine/Spreadsheet/DateTimeFunctionHandler.h"
#include "Engine/Spreadsheet/InformationFunctionHandler.h"
#include "Engine/Spreadsheet/RoundingFunctionHandler.h"
#include "Engine/Spreadsheet/TextConvertFunctionHandler.h"
#include "Engine/Spreadsheet/TextSearchFunctionHandler.h"

// Statistics, counting and extremes, criteria, lookup and reference
// functions.
#include "Engine/Spreadsheet/AddressFunctionHandler.h"
#include "Engine/Spreadsheet/ChooseFunctionHandler.h"
#include "Engine/Spreadsheet/CountFunctionHandler.h"
#include "Engine/Spreadsheet/CriteriaFunctionHandler.h"
#include "Engine/Spreadsheet/GeneralFunctionHandler.h"
#include "Engine/Spreadsheet/IndexFunctionHandler.h"
#include "Engine/Spreadsheet/LargeSmallFunctionHandler.h"
#include "Engine/Spreadsheet/MatchFunctionHandler.h"
#include "Engine/Spreadsheet/MinMaxFunctionHandler.h"
#include "Engine/Spreadsheet/OffsetFunctionHandler.h"
#include "Engine/Spreadsheet/RankFunctionHandler.h"
#include "Engine/Spreadsheet/RowsColsFunctionHandler.h"
#include "Engine/Spreadsheet/SampleStatsFunctionHandler.h"
#include "Engine/Spreadsheet/TableLookupFunctionHandler.h"
#include "Engine/Spreadsheet/TransposeFunctionHandler.h"

// Financial families: day counts, annuities, cash flows and coupons.
#include "Engine/Spreadsheet/AccrintMFunctionHandler.h"
#include "Engine/Spreadsheet/AnnuityFunctionHandler.h"
#include "Engine/Spreadsheet/CouponFunctionHandler.h"
#include "Engine/Spreadsheet/IRRFunctionHandler.h"
#include "Engine/Spreadsheet/NPVFunctionHandler.h"
#include "Engine/Spreadsheet/YearFracFunctionHandler.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kelmo {

namespace {

// Marks rows without an upper argument limit. Rows with a real cap spell it out, such as NPV with
// 2 to 255 arguments.
constexpr uint32_t kMany = FunctionHandler::kUnlimitedArgs;

// Registration order: implemented 1 to 177, AVERAGEIF and AVERAGEIFS,
// implemented 178 and 179, the unsupported FIXED, implemented 180, the
// unsupported INDIRECT to ERROR, implemented 181 and 182, the unsupported
// RANDBETWEEN to DSTDEVP.
constexpr FunctionRegistry::Entry kFunctionTable[] = {
    { 50, u"COUNT", 0, 1, kMany, 2 },
    { 51, u"ROW", 0, 0, 1, 2 },
    { 52, u"COLUMN", 0, 0, 1, 2 },
    { 75, u"ROWS", 0, 1, 1, 2 },
    { 76, u"COLUMNS", 0, 1, 1, 2 },
    { 81, u"ADDRESS", 0, 2, 5, 1 },
    { 0, u"SUM", 1, 1, kMany, -1 },
    { 1, u"MIN", 1, 1, kMany, 2 },
    { 445, u"MINA", 1, 1, kMany, 2 },
    { 2, u"MAX", 1, 1, kMany, 2 },
    { 444, u"MAXA", 1, 1, kMany, 2 },
    { 3, u"AVERAGE", 2, 1, kMany, 2 },
    { 22, u"MEDIAN", 2, 1, kMany, 2 },
    { 23, u"MODE", 2, 1, kMany, 2 },
    { 30, u"PRODUCT", 1, 1, kMany, 2 },
    { 31, u"SUMPRODUCT", 1, 1, kMany, -1 },
    { 53, u"N", 0, 1, 1, 2 },
    { 54, u"T", 0, 1, 1, 1 },
    { 100, u"LEFT", 4, 1, 2, 1 },
    { 101, u"RIGHT", 4, 1, 2, 1 },
    { 102, u"MID", 4, 3, 3, 1 },
    { 105, u"CONCATENATE", 4, 1, kMany, 1 },
    { 107, u"UPPER", 4, 1, 1, 1 },
    { 106, u"LOWER", 4, 1, 1, 1 },
    { 103, u"FIND", 4, 2, 3, 2 },
    { 104, u"SEARCH", 4, 2, 3, 2 },
    { 11, u"SQRT", 1, 1, 1, 2 },
    { 20, u"EXP", 1, 1, 1, 2 },
    { 14, u"ABS", 1, 1, 1, 2 },
    { 16, u"EVEN", 1, 1, 1, 2 },
    { 17, u"ODD", 1, 1, 1, 2 },
    { 21, u"FACT", 1, 1, 1, 2 },
    { 19, u"LOG10", 1, 1, 1, 2 },
    { 28, u"LN", 1, 1, 1, 2 },
    { 13, u"FLOOR", 1, 2, 2, 2 },
    { 12, u"CEILING", 1, 2, 2, 2 },
    { 15, u"ROUND", 1, 2, 2, 2 },
    { 10, u"POWER", 1, 2, 2, 2 },
    { 29, u"MOD", 1, 2, 2, 2 },
    { 18, u"LOG", 1, 1, 2, 2 },
    { 4, u"SIN", 3, 1, 1, 2 },
    { 5, u"COS", 3, 1, 1, 2 },
    { 6, u"TAN", 3, 1, 1, 2 },
    { 7, u"ASIN", 3, 1, 1, 2 },
    { 8, u"ACOS", 3, 1, 1, 2 },
    { 9, u"ATAN", 3, 1, 1, 2 },
    { 24, u"SINH", 3, 1, 1, 2 },
    { 25, u"COSH", 3, 1, 1, 2 },
    { 26, u"TANH", 3, 1, 1, 2 },
    { 704, u"ASINH", 3, 1, 1, 2 },
    { 705, u"ACOSH", 3, 1, 1, 2 },
    { 706, u"ATANH", 3, 1, 1, 2 },
    { 43, u"ATAN2", 3, 2, 2, 2 },
    { 32, u"INT", 1, 1, 1, 2 },
    { 33, u"TRUNC", 1, 1, 2, 2 },
    { 27, u"PI", 1, 0, 0, 2 },
    { 34, u"SQRTPI", 1, 1, 1, 2 },
    { 36, u"RADIANS", 3, 1, 1, 2 },
    { 35, u"DEGREES", 3, 1, 1, 2 },
    { 37, u"ROUNDDOWN", 1, 2, 2, 2 },
    { 38, u"ROUNDUP", 1, 2, 2, 2 },
    { 200, u"DATE", 6, 3, 3, 2 },
    { 201, u"TIME", 6, 3, 3, 2 },
    { 202, u"NOW", 6, 0, 0, 2 },
    { 203, u"TODAY", 6, 0, 0, 2 },
    { 204, u"YEAR", 6, 1, 1, 2 },
    { 205, u"MONTH", 6, 1, 1, 2 },
    { 1020, u"EOMONTH", 6, 2, 2, 2 },
    { 206, u"DAY", 6, 1, 1, 2 },
    { 207, u"HOUR", 6, 1, 1, 2 },
    { 208, u"MINUTE", 6, 1, 1, 2 },
    { 209, u"SECOND", 6, 1, 1, 2 },
    { 210, u"WEEKNUM", 6, 1, 2, 2 },
    { 211, u"WEEKDAY", 6, 1, 2, 2 },
    { 250, u"IF", 5, 2, 3, -1 },
    { 256, u"IFERROR", 5, 2, 2, -1 },
    { 251, u"AND", 5, 1, kMany, 6 },
    { 252, u"OR", 5, 1, kMany, 6 },
    { 253, u"NOT", 5, 1, 1, 6 },
    { 254, u"TRUE", 5, 0, 0, 6 },
    { 255, u"FALSE", 5, 0, 0, 6 },
    { 56, u"HLOOKUP", 0, 3, 4, -1 },
    { 55, u"VLOOKUP", 0, 3, 4, -1 },
    { 400, u"STDEV", 2, 1, kMany, 2 },
    { 402, u"STDEVP", 2, 1, kMany, 2 },
    { 401, u"STDEVA", 2, 1, kMany, 2 },
    { 403, u"STDEVPA", 2, 1, kMany, 2 },
    { 418, u"AVEDEV", 2, 1, kMany, 2 },
    { 408, u"VAR", 2, 1, kMany, 2 },
    { 413, u"VARP", 2, 1, kMany, 2 },
    { 414, u"VARA", 2, 1, kMany, 2 },
    { 415, u"VARPA", 2, 1, kMany, 2 },
    { 404, u"NORMDIST", 2, 4, 4, 2 },
    { 500, u"PMT", 7, 3, 5, 2 },
    { 501, u"PV", 7, 3, 5, 2 },
    { 502, u"FV", 7, 3, 5, 2 },
    { 503, u"RATE", 7, 3, 6, 2 },
    { 504, u"NPER", 7, 3, 5, 2 },
    { 453, u"RANK", 2, 1, 3, 2 },
    { 465, u"RANK.EQ", 2, 1, 3, 2 },
    { 466, u"RANK.AVG", 2, 1, 3, 2 },
    { 42, u"FIXED", 4, 1, 3, 1 },
    { 1052, u"MROUND", 1, 2, 2, 2 },
    { 1076, u"YEARFRAC", 6, 2, 3, 2 },
    { 1086, u"DAYS360", 6, 2, 3, 2 },
    { 226, u"DATEDIF", 6, 3, 3, 2 },
    { 424, u"CORREL", 2, 2, 2, 2 },
    { 1098, u"BESSELI", 10, 2, 2, 2 },
    { 1099, u"BESSELJ", 10, 2, 2, 2 },
    { 1100, u"BESSELK", 10, 2, 2, 2 },
    { 1101, u"BESSELY", 10, 2, 2, 2 },
    { 506, u"IRR", 7, 1, 2, 2 },
    { 1074, u"XIRR", 7, 2, 3, 2 },
    { 505, u"NPV", 7, 2, 255, 2 },
    { 1075, u"XNPV", 7, 3, 3, 2 },
    { 58, u"TEXT", 4, 2, 2, 1 },
    { 554, u"ACCRINTM", 7, 4, 5, 2 },
    { 1103, u"COUPDAYBS", 7, 3, 4, 2 },
    { 1104, u"COUPDAYS", 7, 3, 4, 2 },
    { 1105, u"COUPDAYSNC", 7, 3, 4, 2 },
    { 1106, u"COUPNCD", 7, 3, 4, 2 },
    { 1107, u"COUPNUM", 7, 3, 4, 2 },
    { 1108, u"COUPPCD", 7, 3, 4, 2 },
    { 63, u"CHOOSE", 11, 2, 255, 1 },
    { 78, u"OFFSET", 11, 3, 5, 1 },
    { 701, u"COUNTIFS", 2, 2, 254, 2 },
    { 39, u"SUBTOTAL", 1, 2, 255, 2 },
    { 700, u"SUMIFS", 1, 3, 255, 2 },
    { 57, u"TRANSPOSE", 11, 1, 1, 1 },
    { 1018, u"EDATE", 6, 2, 2, 2 },
    { 600, u"ISBLANK", 0, 1, 1, 6 },
    { 601, u"ISERR", 0, 1, 1, 6 },
    { 602, u"ISERROR", 0, 1, 1, 6 },
    { 603, u"ISLOGICAL", 0, 1, 1, 6 },
    { 604, u"ISNA", 0, 1, 1, 6 },
    { 605, u"ISNONTEXT", 0, 1, 1, 6 },
    { 606, u"ISNUMBER", 0, 1, 1, 6 },
    { 607, u"ISREF", 0, 1, 1, 6 },
    { 608, u"ISTEXT", 0, 1, 1, 6 },
    { 108, u"CLEAN", 4, 1, 1, 1 },
    { 109, u"TRIM", 4, 1, 1, 1 },
    { 66, u"INDEX", 0, 2, 4, -1 },
    { 71, u"MATCH", 0, 2, 3, 2 },
    { 44, u"SIGN", 1, 1, 1, 2 },
    { 62, u"DOLLAR", 4, 1, 2, 1 },
    { 70, u"RAND", 1, 0, 0, 2 },
    { 77, u"COUNTA", 0, 1, kMany, 2 },
    { 46, u"AVERAGEA", 2, 1, kMany, 2 },
    { 110, u"REPT", 4, 2, 2, 1 },
    { 111, u"CHAR", 4, 1, 1, 1 },
    { 112, u"PROPER", 4, 1, 1, 1 },
    { 113, u"LEN", 4, 1, 1, 2 },
    { 114, u"REPLACE", 4, 4, 4, 1 },
    { 115, u"SUBSTITUTE", 4, 3, 4, 1 },
    { 116, u"CODE", 4, 1, 1, 2 },
    { 224, u"DATEVALUE", 6, 1, 1, 2 },
    { 225, u"TIMEVALUE", 6, 1, 1, 2 },
    { 416, u"LARGE", 2, 2, 2, 2 },
    { 417, u"SMALL", 2, 2, 2, 2 },
    { 47, u"COMBIN", 3, 2, 2, 2 },
    { 48, u"PERMUT", 3, 2, 2, 2 },
    { 41, u"COUNTIF", 2, 2, 2, 2 },
    { 40, u"SUMIF", 1, 2, 3, 2 },
    { 703, u"COUNTBLANK", 0, 1, 1, 2 },
    { 72, u"EXACT", 4, 2, 2, 6 },
    { 305, u"BIN2DEC", 8, 1, 1, 2 },
    { 306, u"DEC2BIN", 8, 1, 1, 1 },
    { 307, u"HEX2DEC", 8, 1, 1, 2 },
    { 308, u"DEC2HEX", 8, 1, 1, 1 },
    { 309, u"HEX2BIN", 8, 1, 1, 1 },
    { 310, u"BIN2HEX", 8, 1, 1, 1 },
    { 311, u"DEC2OCT", 8, 1, 1, 1 },
    { 312, u"OCT2DEC", 8, 1, 1, 2 },
    { 313, u"HEX2OCT", 8, 1, 1, 1 },
    { 314, u"OCT2HEX", 8, 1, 1, 1 },
    { 315, u"BIN2OCT", 8, 1, 1, 1 },
    { 316, u"OCT2BIN", 8, 1, 1, 1 },
    { 45, u"AVERAGEIF", 9, 0, kMany, -1 },
    { 702, u"AVERAGEIFS", 9, 0, kMany, -1 },
    { 59, u"ERROR.TYPE", 0, 1, 1, 2 },
    { 60, u"NA", 0, 0, 0, 7 },
    { 42, u"FIXED", 9, 0, kMany, -1 },
    { 61, u"TYPE", 0, 1, 1, 2 },
    { 64, u"INDIRECT", 9, 0, kMany, -1 },
    { 65, u"LOOKUP", 9, 0, kMany, -1 },
    { 67, u"MDETERM", 9, 0, kMany, -1 },
    { 68, u"MINVERSE", 9, 0, kMany, -1 },
    { 69, u"MMULT", 9, 0, kMany, -1 },
    { 73, u"AREAS", 9, 0, kMany, -1 },
    { 74, u"VALUE", 9, 0, kMany, -1 },
    { 79, u"CELL", 9, 0, kMany, -1 },
    { 405, u"NORMINV", 9, 0, kMany, -1 },
    { 406, u"NORMSDIST", 9, 0, kMany, -1 },
    { 407, u"NORMSINV", 9, 0, kMany, -1 },
    { 409, u"LINEST", 9, 0, kMany, -1 },
    { 410, u"TREND", 9, 0, kMany, -1 },
    { 411, u"LOGEST", 9, 0, kMany, -1 },
    { 412, u"GROWTH", 9, 0, kMany, -1 },
    { 507, u"SLN", 9, 0, kMany, -1 },
    { 508, u"SYD", 9, 0, kMany, -1 },
    { 509, u"DDB", 9, 0, kMany, -1 },
    { 510, u"MIRR", 9, 0, kMany, -1 },
    { 551, u"IPMT", 9, 0, kMany, -1 },
    { 552, u"PPMT", 9, 0, kMany, -1 },
    { 553, u"ACCRINT", 9, 0, kMany, -1 },
    { 555, u"AMORDEGRC", 9, 0, kMany, -1 },
    { 556, u"AMORLINC", 9, 0, kMany, -1 },
    { 81, u"ADDRESS", 9, 0, kMany, -1 },
    { 117, u"ASC", 9, 0, kMany, -1 },
    { 419, u"BINOMDIST", 9, 0, kMany, -1 },
    { 420, u"CHIDIST", 9, 0, kMany, -1 },
    { 421, u"CHIINV", 9, 0, kMany, -1 },
    { 422, u"CHITEST", 9, 0, kMany, -1 },
    { 423, u"CONFIDENCE", 9, 0, kMany, -1 },
    { 425, u"COVAR", 9, 0, kMany, -1 },
    { 426, u"CRITBINOM", 9, 0, kMany, -1 },
    { 427, u"EXPONDIST", 9, 0, kMany, -1 },
    { 428, u"FDIST", 9, 0, kMany, -1 },
    { 429, u"FINV", 9, 0, kMany, -1 },
    { 430, u"FISHER", 9, 0, kMany, -1 },
    { 431, u"FISHERINV", 9, 0, kMany, -1 },
    { 432, u"FORECAST", 9, 0, kMany, -1 },
    { 433, u"FREQUENCY", 9, 0, kMany, -1 },
    { 434, u"FTEST", 9, 0, kMany, -1 },
    { 435, u"GAMMADIST", 9, 0, kMany, -1 },
    { 436, u"GAMMAINV", 9, 0, kMany, -1 },
    { 437, u"GAMMALN", 9, 0, kMany, -1 },
    { 438, u"GEOMEAN", 9, 0, kMany, -1 },
    { 439, u"HYPGEOMDIST", 9, 0, kMany, -1 },
    { 440, u"INTERCEPT", 9, 0, kMany, -1 },
    { 441, u"KURT", 9, 0, kMany, -1 },
    { 442, u"LOGINV", 9, 0, kMany, -1 },
    { 443, u"LOGNORMDIST", 9, 0, kMany, -1 },
    { 446, u"NEGBINOMDIST", 9, 0, kMany, -1 },
    { 447, u"PEARSON", 9, 0, kMany, -1 },
    { 448, u"PERCENTILE", 9, 0, kMany, -1 },
    { 449, u"PERCENTRANK", 9, 0, kMany, -1 },
    { 450, u"POISSON", 9, 0, kMany, -1 },
    { 451, u"PROB", 9, 0, kMany, -1 },
    { 452, u"QUARTILE", 9, 0, kMany, -1 },
    { 454, u"RSQ", 9, 0, kMany, -1 },
    { 455, u"SKEW", 9, 0, kMany, -1 },
    { 456, u"SLOPE", 9, 0, kMany, -1 },
    { 457, u"STANDARDIZE", 9, 0, kMany, -1 },
    { 458, u"STEYX", 9, 0, kMany, -1 },
    { 459, u"TDIST", 9, 0, kMany, -1 },
    { 460, u"TINV", 9, 0, kMany, -1 },
    { 461, u"TRIMMEAN", 9, 0, kMany, -1 },
    { 462, u"TTEST", 9, 0, kMany, -1 },
    { 463, u"WEIBULL", 9, 0, kMany, -1 },
    { 464, u"ZTEST", 9, 0, kMany, -1 },
    { 82, u"INFO", 9, 0, kMany, -1 },
    { 557, u"ISPMT", 9, 0, kMany, -1 },
    { 1080, u"PHONETIC", 9, 0, kMany, -1 },
    { 1081, u"SUMX2MY2", 9, 0, kMany, -1 },
    { 1082, u"SUMX2PY2", 9, 0, kMany, -1 },
    { 1083, u"SUMXMY2", 9, 0, kMany, -1 },
    { 1084, u"BETADIST", 9, 0, kMany, -1 },
    { 1085, u"BETAINV", 9, 0, kMany, -1 },
    { 1087, u"DB", 9, 0, kMany, -1 },
    { 1088, u"DEVSQ", 9, 0, kMany, -1 },
    { 1090, u"GETPIVOTDATA", 9, 0, kMany, -1 },
    { 1091, u"HARMEAN", 9, 0, kMany, -1 },
    { 1092, u"HYPERLINK", 9, 0, kMany, -1 },
    { 1093, u"ROMAN", 9, 0, kMany, -1 },
    { 1094, u"SUMSQ", 9, 0, kMany, -1 },
    { 1095, u"VDB", 9, 0, kMany, -1 },
    { 1109, u"ERROR", 9, 0, kMany, -1 },
    { 610, u"ISODD", 0, 1, 1, 6 },
    { 609, u"ISEVEN", 0, 1, 1, 6 },
    { 80, u"RANDBETWEEN", 9, 0, kMany, -1 },
    { 1000, u"CUBEKPIMEMBER", 9, 0, kMany, -1 },
    { 1001, u"CUBEMEMBER", 9, 0, kMany, -1 },
    { 1002, u"CUBEMEMBERPROPERTY", 9, 0, kMany, -1 },
    { 1003, u"CUBERANKEDMEMBER", 9, 0, kMany, -1 },
    { 1004, u"CUBESET", 9, 0, kMany, -1 },
    { 1005, u"CUBESETCOUNT", 9, 0, kMany, -1 },
    { 1006, u"CUBEVALUE", 9, 0, kMany, -1 },
    { 1097, u"BAHTTEXT", 9, 0, kMany, -1 },
    { 1102, u"COMPLEX", 9, 0, kMany, -1 },
    { 1096, u"CONVERT", 9, 0, kMany, -1 },
    { 1008, u"CUMIPMT", 9, 0, kMany, -1 },
    { 1009, u"CUMPRINC", 9, 0, kMany, -1 },
    { 1013, u"DELTA", 9, 0, kMany, -1 },
    { 1014, u"DISC", 9, 0, kMany, -1 },
    { 1015, u"DOLLARDE", 9, 0, kMany, -1 },
    { 1016, u"DOLLARFR", 9, 0, kMany, -1 },
    { 1017, u"DURATION", 9, 0, kMany, -1 },
    { 1019, u"EFFECT", 9, 0, kMany, -1 },
    { 1021, u"ERF", 9, 0, kMany, -1 },
    { 1022, u"ERFC", 9, 0, kMany, -1 },
    { 1023, u"FACTDOUBLE", 9, 0, kMany, -1 },
    { 1024, u"FVSCHEDULE", 9, 0, kMany, -1 },
    { 1025, u"GCD", 9, 0, kMany, -1 },
    { 1026, u"GESTEP", 9, 0, kMany, -1 },
    { 1030, u"IMABS", 9, 0, kMany, -1 },
    { 1031, u"IMAGINARY", 9, 0, kMany, -1 },
    { 1032, u"IMARGUMENT", 9, 0, kMany, -1 },
    { 1033, u"IMCONJUGATE", 9, 0, kMany, -1 },
    { 1034, u"IMCOS", 9, 0, kMany, -1 },
    { 1035, u"IMDIV", 9, 0, kMany, -1 },
    { 1036, u"IMEXP", 9, 0, kMany, -1 },
    { 1037, u"IMLN", 9, 0, kMany, -1 },
    { 1038, u"IMLOG10", 9, 0, kMany, -1 },
    { 1039, u"IMLOG2", 9, 0, kMany, -1 },
    { 1040, u"IMPOWER", 9, 0, kMany, -1 },
    { 1041, u"IMPRODUCT", 9, 0, kMany, -1 },
    { 1042, u"IMREAL", 9, 0, kMany, -1 },
    { 1043, u"IMSIN", 9, 0, kMany, -1 },
    { 1044, u"IMSQRT", 9, 0, kMany, -1 },
    { 1045, u"IMSUB", 9, 0, kMany, -1 },
    { 1046, u"IMSUM", 9, 0, kMany, -1 },
    { 1047, u"INTRATE", 9, 0, kMany, -1 },
    { 1050, u"LCM", 9, 0, kMany, -1 },
    { 1051, u"MDURATION", 9, 0, kMany, -1 },
    { 1053, u"MULTINOMIAL", 9, 0, kMany, -1 },
    { 1054, u"NETWORKDAYS", 9, 0, kMany, -1 },
    { 1055, u"NOMINAL", 9, 0, kMany, -1 },
    { 1059, u"ODDFPRICE", 9, 0, kMany, -1 },
    { 1060, u"ODDFYIELD", 9, 0, kMany, -1 },
    { 1061, u"ODDLPRICE", 9, 0, kMany, -1 },
    { 1062, u"ODDLYIELD", 9, 0, kMany, -1 },
    { 1063, u"PRICE", 9, 0, kMany, -1 },
    { 1064, u"PRICEDISC", 9, 0, kMany, -1 },
    { 1065, u"PRICEMAT", 9, 0, kMany, -1 },
    { 1066, u"QUOTIENT", 9, 0, kMany, -1 },
    { 1068, u"RECEIVED", 9, 0, kMany, -1 },
    { 1069, u"SERIESSUM", 9, 0, kMany, -1 },
    { 1070, u"TBILLEQ", 9, 0, kMany, -1 },
    { 1071, u"TBILLPRICE", 9, 0, kMany, -1 },
    { 1072, u"TBILLYIELD", 9, 0, kMany, -1 },
    { 1073, u"WORKDAY", 9, 0, kMany, -1 },
    { 1077, u"YIELD", 9, 0, kMany, -1 },
    { 1078, u"YIELDDISC", 9, 0, kMany, -1 },
    { 1079, u"YIELDMAT", 9, 0, kMany, -1 },
    { 2000, u"DCOUNT", 9, 0, kMany, -1 },
    { 2001, u"DSUM", 9, 0, kMany, -1 },
    { 2002, u"DAVERAGE", 9, 0, kMany, -1 },
    { 2003, u"DMIN", 9, 0, kMany, -1 },
    { 2004, u"DMAX", 9, 0, kMany, -1 },
    { 2005, u"DSTDEV", 9, 0, kMany, -1 },
    { 2006, u"DVAR", 9, 0, kMany, -1 },
    { 2007, u"DVARP", 9, 0, kMany, -1 },
    { 2008, u"DCOUNTA", 9, 0, kMany, -1 },
    { 2009, u"DSTDEVP", 9, 0, kMany, -1 },
};

// Catches a row added or lost by accident, so change the count together with the table. It counts
// rows, not distinct numbers: FIXED (42) and ADDRESS (81) each have two. It also does not notice a
// row whose number has no case in the switch below; such a row silently becomes a placeholder.
static_assert(std::size(kFunctionTable) == 345);

// The handler of a number that has one; none for the others.
RefPtr<FunctionHandler> MakeFunctionHandler(int32_t function)
{
    // Supporting a new function takes a table row outside group 9 and a case here. Classes that
    // serve several numbers receive the number, which is how an instance knows which function it
    // is. Classes that serve a single number are built without it and have to report the right one
    // from GetFunction, because the registry indexes by that answer.
    switch (function) {
    // SUM has number 0, so zero cannot stand for "no function"; a missing handler is expressed by
    // a null pointer instead.
    case 0:
        return adoptRef(new SumFunctionHandler());
    case 30:
        return adoptRef(new ProductFunctionHandler());
    // In label order these are SQRT, ABS, EVEN, ODD, LOG10, EXP, FACT and LN, and their table rows
    // take exactly one argument.
    case 11:
    case 14:
    case 16:
    case 17:
    case 19:
    case 20:
    case 21:
    case 28:
        return adoptRef(new MathFunctionHandler(function));
    case 10:
        return adoptRef(new PowerFunctionHandler());
    case 29:
        return adoptRef(new ModulusFunctionHandler());
    // LOG is separate from LOG10 and LN above: its row allows a second argument, while theirs take
    // just one.
    case 18:
        return adoptRef(new LogFunctionHandler());
    case 44:
        return adoptRef(new SignFunctionHandler());
    case 32:
        return adoptRef(new IntFunctionHandler());
    // 609 is ISEVEN and 610 is ISODD, although the table lists ISODD first. Swapping the two
    // classes would compile and give inverted answers.
    case 609:
        return adoptRef(new IsEvenFunctionHandler());
    case 610:
        return adoptRef(new IsOddFunctionHandler());
    // PI and RAND (70) below have rows with no arguments at all, so their handlers work without
    // any operand.
    case 27:
        return adoptRef(new PiFunctionHandler());
    case 70:
        return adoptRef(new RandFunctionHandler());
    // The logical functions have one class per number. IFERROR (256) follows FALSE in numbering
    // but sits next to IF in the table; only the number matters here, not the row position.
    case 250:
        return adoptRef(new IfFunctionHandler());
    case 251:
        return adoptRef(new AndFunctionHandler());
    case 252:
        return adoptRef(new OrFunctionHandler());
    case 253:
        return adoptRef(new NotFunctionHandler());
    case 254:
        return adoptRef(new TrueFunctionHandler());
    case 255:
        return adoptRef(new FalseFunctionHandler());
    case 256:
        return adoptRef(new IfErrorFunctionHandler());
        // Trigonometry, pair statistics, combinatorics, engineering, SUBTOTAL and
        // SUMPRODUCT.
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    // SINH, COSH and TANH. Their inverses ASINH, ACOSH and ATANH are 704 to 706, far away in
    // numbering but served by the same class.
    case 24:
    case 25:
    case 26:
    case 704:
    case 705:
    case 706:
        return adoptRef(new TrignometryFunctionHandler(function));
    // ATAN2 takes two arguments, unlike the single-argument functions of the class above, where
    // ATAN is number 9.
    case 43:
        return adoptRef(new ATan2FunctionHandler());
    // 35 is DEGREES and 36 is RADIANS, the reverse of their order in the table. Mixing them up
    // would convert in the wrong direction.
    case 35:
        return adoptRef(new DegreesFunctionHandler());
    case 36:
        return adoptRef(new RadiansFunctionHandler());
    case 34:
        return adoptRef(new SqrtPiFunctionHandler());
    case 424:
        return adoptRef(new CorrelFunctionHandler());
    case 404:
        return adoptRef(new NormDistFunctionHandler());
    // COMBIN and PERMUT (48) both take two arguments, but the order of the chosen items counts
    // only in PERMUT: for 4 and 2 they give 6 and 12.
    case 47:
        return adoptRef(new CombinFunctionHandler());
    case 48:
        return adoptRef(new PermutFunctionHandler());
    // The twelve conversions between binary, octal, decimal and hexadecimal. In the table the
    // three that end in decimal (305, 307 and 312) have base type 2 and the other nine have 1, so
    // the family does not share one base type.
    case 305:
    case 306:
    case 307:
    case 308:
    case 309:
    case 310:
    case 311:
    case 312:
    case 313:
    case 314:
    case 315:
    case 316:
        return adoptRef(new BaseConversionFunctionHandler(function));
    // The order is BESSELI, BESSELJ, BESSELK, BESSELY, alphabetical rather than by kind, so 1100
    // is K and 1101 is Y.
    case 1098:
    case 1099:
    case 1100:
    case 1101:
        return adoptRef(new BesselFunctionHandler(function));
    // SUBTOTAL needs at least two arguments because the first one is a code that selects the
    // aggregate to compute over the rest.
    case 39:
        return adoptRef(new SubtotalFunctionHandler());
    case 31:
        return adoptRef(new SumProductFunctionHandler());

    // Text, dates and times, rounding and information, one family per class.
    case 100: // LEFT
    case 101: // RIGHT
    case 102: // MID
    // One class spans three base types of the table: LEN, FIND and SEARCH have 2, EXACT has 6 and
    // the remaining labels of this group have 1.
    case 113: // LEN
    case 103: // FIND
    case 104: // SEARCH
    case 114: // REPLACE
    case 115: // SUBSTITUTE
    case 110: // REPT
    case 72: // EXACT
        return adoptRef(new TextSearchFunctionHandler(function));
    // FIXED has two table rows. The first, in group 4, reaches this case; the later one, in group
    // 9, is turned into a placeholder without coming here.
    case 42: // FIXED
    case 62: // DOLLAR
    case 58: // TEXT
    case 109: // TRIM
    case 108: // CLEAN
    case 116: // CODE
    case 111: // CHAR
    case 54: // T
    case 106: // LOWER
    case 107: // UPPER
    case 112: // PROPER
    case 105: // CONCATENATE
        return adoptRef(new TextConvertFunctionHandler(function));
    case 200: // DATE
    case 201: // TIME
    // NOW and TODAY take no arguments, and their results depend on the clock rather than on any
    // cell.
    case 202: // NOW
    case 203: // TODAY
    case 204: // YEAR
    case 205: // MONTH
    case 206: // DAY
    case 207: // HOUR
    case 208: // MINUTE
    case 209: // SECOND
    // DATEVALUE and TIMEVALUE parse text into a date or time. The next number, 226, is DATEDIF and
    // belongs to the class below, so the numeric run does not follow the class boundary.
    case 224: // DATEVALUE
    case 225: // TIMEVALUE
        return adoptRef(new DateTimeFunctionHandler(function));
    // EDATE and EOMONTH both shift a date by whole months. EDATE keeps the day where the target
    // month allows it, EOMONTH goes to the last day.
    case 1018: // EDATE
    case 1020: // EOMONTH
    case 226: // DATEDIF
    case 210: // WEEKNUM
    case 211: // WEEKDAY
        return adoptRef(new DateCalcFunctionHandler(function));
    case 15: // ROUND
    case 13: // FLOOR
    case 12: // CEILING
    // 38 is ROUNDUP and 37 is ROUNDDOWN, so these two labels run against the numeric order.
    case 38: // ROUNDUP
    case 37: // ROUNDDOWN
    case 1052: // MROUND
    // TRUNC belongs here because it takes an optional digit count, while INT (32) has a class of
    // its own. The two differ for negative numbers: INT(-2.5) is -3 and TRUNC(-2.5) is -2.
    case 33: // TRUNC
        return adoptRef(new RoundingFunctionHandler(function));
    // The IS functions of this class stop at 608. ISEVEN (609) and ISODD (610) already have cases
    // above, and repeating a label would not compile.
    case 600: // ISBLANK
    case 601: // ISERR
    case 602: // ISERROR
    case 603: // ISLOGICAL
    case 604: // ISNA
    case 605: // ISNONTEXT
    case 606: // ISNUMBER
    case 607: // ISREF
    case 608: // ISTEXT
    case 53: // N
    case 61: // TYPE
    case 59: // ERROR.TYPE
    // NA takes no arguments, unlike its neighbours in this class, whose rows require exactly one.
    case 60: // NA
        return adoptRef(new InformationFunctionHandler(function));

    // Statistics, counting and extremes, criteria, lookup and reference.
    case 3: // AVERAGE
    case 46: // AVERAGEA
    case 418: // AVEDEV
    case 22: // MEDIAN
    case 23: // MODE
    // 400 to 403 are STDEV, STDEVA, STDEVP and STDEVPA, but the variance functions are not
    // contiguous: VAR is 408 and the others are 413 to 415. The numbers 409 to 412 between them
    // belong to the unsupported LINEST, TREND, LOGEST and GROWTH, so the labels cannot be merged
    // into a range.
    case 400: // STDEV
    case 401: // STDEVA
    case 402: // STDEVP
    case 403: // STDEVPA
    case 408: // VAR
    case 413: // VARP
    case 414: // VARA
    case 415: // VARPA
        return adoptRef(new SampleStatsFunctionHandler(function));
    // Only the counts without a condition are built here. COUNTIF (41) and COUNTIFS (701) go to
    // the criteria class further down.
    case 50: // COUNT
    case 77: // COUNTA
    case 703: // COUNTBLANK
        return adoptRef(new CountFunctionHandler(function));
    // MIN comes before MAX here, but their A variants are numbered the other way round: MINA is
    // 445 and MAXA is 444.
    case 1: // MIN
    case 2: // MAX
    case 445: // MINA
    case 444: // MAXA
        return adoptRef(new MinMaxFunctionHandler(function));
    case 416: // LARGE
    case 417: // SMALL
        return adoptRef(new LargeSmallFunctionHandler(function));
    // RANK and RANK.EQ give tied values the same top rank, while RANK.AVG gives their average. Two
    // values tied for places 2 and 3 get 2 from the first two and 2.5 from the last.
    case 453: // RANK
    case 465: // RANK.EQ
    case 466: // RANK.AVG
        return adoptRef(new RankFunctionHandler(function));
    // AVERAGEIF (45) and AVERAGEIFS (702) have no case. Supporting them needs a case and also a
    // new group in their rows, because AddFunctions does not call this function for group 9.
    case 40: // SUMIF
    case 41: // COUNTIF
    case 700: // SUMIFS
    case 701: // COUNTIFS
        return adoptRef(new CriteriaFunctionHandler(function));
    // VLOOKUP searches the first column of its table and HLOOKUP the first row, so one class can
    // serve both with the axes exchanged.
    case 55: // VLOOKUP
    case 56: // HLOOKUP
        return adoptRef(new TableLookupFunctionHandler(function));
    case 71:
        return adoptRef(new MatchFunctionHandler());
    case 66:
        return adoptRef(new IndexFunctionHandler());
    case 78:
        return adoptRef(new OffsetFunctionHandler());
    // ADDRESS has two table rows, like FIXED. The one in group 0 comes first and is built here, so
    // it is also the one that lookups return.
    case 81:
        return adoptRef(new AddressFunctionHandler());
    case 63:
        return adoptRef(new ChooseFunctionHandler());
    // ROWS and COLUMNS measure the size of a range and require an argument. ROW and COLUMN below
    // give a position and may be called without one.
    case 75: // ROWS
    case 76: // COLUMNS
        return adoptRef(new RowsColsFunctionHandler(function));
    case 51: // ROW
    case 52: // COLUMN
        return adoptRef(new GeneralFunctionHandler(function));
    case 57:
        return adoptRef(new TransposeFunctionHandler());

    // Both functions count days under a day-count convention. On a 30/360 basis, 1 January to 1
    // July is 180 days, which YEARFRAC reports as 0.5.
    case 1076: // YEARFRAC
    case 1086: // DAYS360
        return adoptRef(new YearFracFunctionHandler(function));
    // These five solve the same annuity equation for different unknowns. RATE has no closed form
    // in general and may take a sixth argument, a starting guess; the other four stop at five.
    case 500: // PMT
    case 501: // PV
    case 502: // FV
    case 503: // RATE
    case 504: // NPER
        return adoptRef(new AnnuityFunctionHandler(function));
    // NPV assumes evenly spaced payments and accepts them as separate arguments. XNPV takes
    // exactly three: a rate, the values and their dates.
    case 505: // NPV
    case 1075: // XNPV
        return adoptRef(new NPVFunctionHandler(function));
    // The last argument of both is an optional starting guess, so IRR takes one or two arguments
    // and XIRR two or three.
    case 506: // IRR
    case 1074: // XIRR
        return adoptRef(new IRRFunctionHandler(function));
    // The coupon functions share their argument list, three required and one optional, and differ
    // in what they return: COUPNCD and COUPPCD a date, COUPNUM a number of coupons and the other
    // three a number of days.
    case 1103: // COUPDAYBS
    case 1104: // COUPDAYS
    case 1105: // COUPDAYSNC
    case 1106: // COUPNCD
    case 1107: // COUPNUM
    case 1108: // COUPPCD
        return adoptRef(new CouponFunctionHandler(function));
    // ACCRINTM covers interest paid at maturity. ACCRINT (553), for periodic interest, is in group
    // 9 and gets a placeholder.
    case 554: // ACCRINTM
        return adoptRef(new AccrintMFunctionHandler());
    // Null is a normal answer, not a failure: AddFunctions replaces it with a placeholder built
    // from the table row.
    default:
        return nullptr;
    }
}

// The list owns the handlers and the maps hold plain pointers to them, so a handler has to be in
// the list for as long as a map refers to it. Nothing is ever removed singly; the whole structure
// is destroyed at once.
struct Registry {
    // Kept in registration order, including handlers that neither map points to because an earlier
    // one has the same number and name.
    std::vector<Ref<FunctionHandler>> handlers;
    // First match of each number and of each case-folded name.
    std::unordered_map<int32_t, FunctionHandler*> byNumber;
    // Keys are folded on insertion, so a search has to fold its text in the same way or it will
    // miss.
    std::unordered_map<std::u16string, FunctionHandler*> byName;

    // emplace leaves an existing key alone, which makes the earliest registration win. When the
    // second ADDRESS row arrives with number 81, the entry of the real handler stays and the
    // placeholder is reachable only through the list.
    void Index(FunctionHandler* handler)
    {
        byNumber.emplace(handler->GetFunction(), handler);
        // A handler without a name can still be found by its number.
        if (String* name = handler->GetName())
            byName.emplace(Unicode::FoldCase(name->View()), handler);
    }
};

// Null before the first use and again after CleanUp. It is set only to a completely filled
// registry, so readers never see one under construction.
std::atomic<Registry*> s_registry { nullptr };
// Serialises building and CleanUp. Lookups on a finished registry do not take it.
std::mutex s_registryBuild;

// The common way in for the lookups: it builds the registry on demand, so callers need no separate
// start-up step.
Registry& GetRegistry()
{
    FunctionHandler::AddFunctions();
    // The acquire load pairs with the release store in AddFunctions, making the filled list and
    // maps visible to a thread that did not build them.
    return *s_registry.load(std::memory_order_acquire);
}

} // namespace

// Gives a view of the static table, valid for the life of the program. It neither builds the
// registry nor shows handlers added through AddFunction.
std::span<const FunctionRegistry::Entry> FunctionRegistry::GetEntries()
{
    return kFunctionTable;
}

bool FunctionRegistry::HasHandler(int32_t function)
{
    FunctionHandler* handler = FunctionHandler::FindFunctionHandler__(function);
    // A placeholder counts as no handler, although lookups do find it. INDIRECT (64) therefore
    // gives false here, just as an unknown number does, while ADDRESS (81) gives true because its
    // first row wins.
    return handler && !DynamicCast<UnimplmenetedFunctionHandler>(handler);
}

// Safe to repeat: once the registry exists, a call returns at the first test without locking.
void FunctionHandler::AddFunctions()
{
    if (s_registry.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> guard(s_registryBuild);
    // Another thread may have finished the build while this one waited for the lock. A relaxed
    // load is enough because the mutex already orders the two threads.
    if (s_registry.load(std::memory_order_relaxed))
        return;
    // Held by a unique_ptr until it is published, so an exception during the build frees the
    // partial registry and leaves s_registry null for another try. Handler constructors must not
    // look up functions: the pointer is still null, and they would try to lock the mutex this
    // thread already holds.
    auto registry = std::make_unique<Registry>();
    registry->handlers.reserve(std::size(kFunctionTable));
    for (const FunctionRegistry::Entry& entry : kFunctionTable) {
        // Real handlers receive nothing from the row but its number. Changing the name or argument
        // limits of a supported function in the table therefore does not reach its handler from
        // here; those fields are passed on only to placeholders.
        RefPtr<FunctionHandler> handler = entry.group == 9 ? nullptr : MakeFunctionHandler(entry.function);
        if (!handler)
            handler = adoptRef(new UnimplmenetedFunctionHandler(entry.function, String::CreateConstant(entry.name),
                entry.group, entry.minArgs, entry.maxArgs, entry.baseType));
        // The list takes its own reference before the local one ends with this loop pass; without
        // it the pointers stored by Index would dangle.
        registry->handlers.push_back(*handler);
        registry->Index(handler.get());
    }
    // Publishing comes last, after the whole table is indexed. From here on s_registry owns the
    // object, and CleanUp deletes it.
    s_registry.store(registry.release(), std::memory_order_release);
}

// The table is registered before the new handler, so a handler whose number or name is already
// taken joins the list without replacing the earlier one in that map.
void FunctionHandler::AddFunction(Ref<FunctionHandler> handler)
{
    Registry& registry = GetRegistry();
    // Indexing has to come before the move below, which empties the handler reference.
    registry.Index(handler.get());
    registry.handlers.push_back(std::move(handler));
}

// The list can hold several handlers for one number, so use the find methods to get the one in
// effect. The reference is valid until CleanUp, and AddFunction may invalidate iterators into it.
const std::vector<Ref<FunctionHandler>>& FunctionHandler::get_pFunctions()
{
    return GetRegistry().handlers;
}

// Returns the shared prototype, still owned by the registry, or null for an unknown number. An
// unsupported function from the table yields its placeholder, not null.
FunctionHandler* FunctionHandler::FindFunctionHandler__(int32_t function)
{
    Registry& registry = GetRegistry();
    auto found = registry.byNumber.find(function);
    return found == registry.byNumber.end() ? nullptr : found->second;
}

FunctionHandler* FunctionHandler::FindFunctionHandlerByName_(const String* name)
{
    if (!name)
        return nullptr;
    Registry& registry = GetRegistry();
    // Folding the text the way Index does lets "Geomean" and "GEOMEAN" meet at one key. Spaces are
    // not trimmed here.
    auto found = registry.byName.find(Unicode::FoldCase(name->View()));
    return found == registry.byName.end() ? nullptr : found->second;
}

// The caller gets a clone of its own, so changes to it do not touch the prototype that other
// lookups share. Placeholders are cloned as well; null means that the number is not registered.
RefPtr<FunctionHandler> FunctionHandler::GetFunctionHandler(int32_t function)
{
    FunctionHandler* prototype = FindFunctionHandler__(function);
    return prototype ? prototype->Clone() : nullptr;
}

// Invalidates prototypes and the list reference handed out earlier, unless the caller holds its
// own reference to a handler. Handlers added through AddFunction are lost, since a rebuild knows
// only the table.
void FunctionHandler::CleanUp()
{
    std::lock_guard<std::mutex> guard(s_registryBuild);
    // The exchange clears the pointer before the old registry is destroyed, so a later call starts
    // a new build. Calling this with no registry is harmless, because deleting null does nothing.
    delete s_registry.exchange(nullptr, std::memory_order_acq_rel);
}

} // namespace kelmo
