// The function registry: lookups by number and by name, the picker's
// lists, and the whole catalogue against the published tables (name,
// number, group, argument range, result type, in registration order).

#include "FunctionTestSupport.h"

#include "Engine/Spreadsheet/Functions/FunctionHandler.h"
#include "Engine/Spreadsheet/Functions/FunctionRegistry.h"
#include "Engine/Spreadsheet/Functions/UnimplmenetedFunctionHandler.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kelmo::sheettest {
namespace {

// "NAME number group min max type", max "+" for no limit, in registration
// order.
const char* const kCatalogue[] = {
    "COUNT 50 0 1 + 2",
    "ROW 51 0 0 1 2",
    "COLUMN 52 0 0 1 2",
    "ROWS 75 0 1 1 2",
    "COLUMNS 76 0 1 1 2",
    "ADDRESS 81 0 2 5 1",
    "SUM 0 1 1 + -1",
    "MIN 1 1 1 + 2",
    "MINA 445 1 1 + 2",
    "MAX 2 1 1 + 2",
    "MAXA 444 1 1 + 2",
    "AVERAGE 3 2 1 + 2",
    "MEDIAN 22 2 1 + 2",
    "MODE 23 2 1 + 2",
    "PRODUCT 30 1 1 + 2",
    "SUMPRODUCT 31 1 1 + -1",
    "N 53 0 1 1 2",
    "T 54 0 1 1 1",
    "LEFT 100 4 1 2 1",
    "RIGHT 101 4 1 2 1",
    "MID 102 4 3 3 1",
    "CONCATENATE 105 4 1 + 1",
    "UPPER 107 4 1 1 1",
    "LOWER 106 4 1 1 1",
    "FIND 103 4 2 3 2",
    "SEARCH 104 4 2 3 2",
    "SQRT 11 1 1 1 2",
    "EXP 20 1 1 1 2",
    "ABS 14 1 1 1 2",
    "EVEN 16 1 1 1 2",
    "ODD 17 1 1 1 2",
    "FACT 21 1 1 1 2",
    "LOG10 19 1 1 1 2",
    "LN 28 1 1 1 2",
    "FLOOR 13 1 2 2 2",
    "CEILING 12 1 2 2 2",
    "ROUND 15 1 2 2 2",
    "POWER 10 1 2 2 2",
    "MOD 29 1 2 2 2",
    "LOG 18 1 1 2 2",
    "SIN 4 3 1 1 2",
    "COS 5 3 1 1 2",
    "TAN 6 3 1 1 2",
    "ASIN 7 3 1 1 2",
    "ACOS 8 3 1 1 2",
    "ATAN 9 3 1 1 2",
    "SINH 24 3 1 1 2",
    "COSH 25 3 1 1 2",
    "TANH 26 3 1 1 2",
    "ASINH 704 3 1 1 2",
    "ACOSH 705 3 1 1 2",
    "ATANH 706 3 1 1 2",
    "ATAN2 43 3 2 2 2",
    "INT 32 1 1 1 2",
    "TRUNC 33 1 1 2 2",
    "PI 27 1 0 0 2",
    "SQRTPI 34 1 1 1 2",
    "RADIANS 36 3 1 1 2",
    "DEGREES 35 3 1 1 2",
    "ROUNDDOWN 37 1 2 2 2",
    "ROUNDUP 38 1 2 2 2",
    "DATE 200 6 3 3 2",
    "TIME 201 6 3 3 2",
    "NOW 202 6 0 0 2",
    "TODAY 203 6 0 0 2",
    "YEAR 204 6 1 1 2",
    "MONTH 205 6 1 1 2",
    "EOMONTH 1020 6 2 2 2",
    "DAY 206 6 1 1 2",
    "HOUR 207 6 1 1 2",
    "MINUTE 208 6 1 1 2",
    "SECOND 209 6 1 1 2",
    "WEEKNUM 210 6 1 2 2",
    "WEEKDAY 211 6 1 2 2",
    "IF 250 5 2 3 -1",
    "IFERROR 256 5 2 2 -1",
    "AND 251 5 1 + 6",
    "OR 252 5 1 + 6",
    "NOT 253 5 1 1 6",
    "TRUE 254 5 0 0 6",
    "FALSE 255 5 0 0 6",
    "HLOOKUP 56 0 3 4 -1",
    "VLOOKUP 55 0 3 4 -1",
    "STDEV 400 2 1 + 2",
    "STDEVP 402 2 1 + 2",
    "STDEVA 401 2 1 + 2",
    "STDEVPA 403 2 1 + 2",
    "AVEDEV 418 2 1 + 2",
    "VAR 408 2 1 + 2",
    "VARP 413 2 1 + 2",
    "VARA 414 2 1 + 2",
    "VARPA 415 2 1 + 2",
    "NORMDIST 404 2 4 4 2",
    "PMT 500 7 3 5 2",
    "PV 501 7 3 5 2",
    "FV 502 7 3 5 2",
    "RATE 503 7 3 6 2",
    "NPER 504 7 3 5 2",
    "RANK 453 2 1 3 2",
    "RANK.EQ 465 2 1 3 2",
    "RANK.AVG 466 2 1 3 2",
    "FIXED 42 4 1 3 1",
    "MROUND 1052 1 2 2 2",
    "YEARFRAC 1076 6 2 3 2",
    "DAYS360 1086 6 2 3 2",
    "DATEDIF 226 6 3 3 2",
    "CORREL 424 2 2 2 2",
    "BESSELI 1098 10 2 2 2",
    "BESSELJ 1099 10 2 2 2",
    "BESSELK 1100 10 2 2 2",
    "BESSELY 1101 10 2 2 2",
    "IRR 506 7 1 2 2",
    "XIRR 1074 7 2 3 2",
    "NPV 505 7 2 255 2",
    "XNPV 1075 7 3 3 2",
    "TEXT 58 4 2 2 1",
    "ACCRINTM 554 7 4 5 2",
    "COUPDAYBS 1103 7 3 4 2",
    "COUPDAYS 1104 7 3 4 2",
    "COUPDAYSNC 1105 7 3 4 2",
    "COUPNCD 1106 7 3 4 2",
    "COUPNUM 1107 7 3 4 2",
    "COUPPCD 1108 7 3 4 2",
    "CHOOSE 63 11 2 255 1",
    "OFFSET 78 11 3 5 1",
    "COUNTIFS 701 2 2 254 2",
    "SUBTOTAL 39 1 2 255 2",
    "SUMIFS 700 1 3 255 2",
    "TRANSPOSE 57 11 1 1 1",
    "EDATE 1018 6 2 2 2",
    "ISBLANK 600 0 1 1 6",
    "ISERR 601 0 1 1 6",
    "ISERROR 602 0 1 1 6",
    "ISLOGICAL 603 0 1 1 6",
    "ISNA 604 0 1 1 6",
    "ISNONTEXT 605 0 1 1 6",
    "ISNUMBER 606 0 1 1 6",
    "ISREF 607 0 1 1 6",
    "ISTEXT 608 0 1 1 6",
    "CLEAN 108 4 1 1 1",
    "TRIM 109 4 1 1 1",
    "INDEX 66 0 2 4 -1",
    "MATCH 71 0 2 3 2",
    "SIGN 44 1 1 1 2",
    "DOLLAR 62 4 1 2 1",
    "RAND 70 1 0 0 2",
    "COUNTA 77 0 1 + 2",
    "AVERAGEA 46 2 1 + 2",
    "REPT 110 4 2 2 1",
    "CHAR 111 4 1 1 1",
    "PROPER 112 4 1 1 1",
    "LEN 113 4 1 1 2",
    "REPLACE 114 4 4 4 1",
    "SUBSTITUTE 115 4 3 4 1",
    "CODE 116 4 1 1 2",
    "DATEVALUE 224 6 1 1 2",
    "TIMEVALUE 225 6 1 1 2",
    "LARGE 416 2 2 2 2",
    "SMALL 417 2 2 2 2",
    "COMBIN 47 3 2 2 2",
    "PERMUT 48 3 2 2 2",
    "COUNTIF 41 2 2 2 2",
    "SUMIF 40 1 2 3 2",
    "COUNTBLANK 703 0 1 1 2",
    "EXACT 72 4 2 2 6",
    "BIN2DEC 305 8 1 1 2",
    "DEC2BIN 306 8 1 2 1",
    "HEX2DEC 307 8 1 1 2",
    "DEC2HEX 308 8 1 2 1",
    "HEX2BIN 309 8 1 2 1",
    "BIN2HEX 310 8 1 2 1",
    "DEC2OCT 311 8 1 2 1",
    "OCT2DEC 312 8 1 1 2",
    "HEX2OCT 313 8 1 2 1",
    "OCT2HEX 314 8 1 2 1",
    "BIN2OCT 315 8 1 2 1",
    "OCT2BIN 316 8 1 2 1",
    "AVERAGEIF 45 9 0 + -1",
    "AVERAGEIFS 702 9 0 + -1",
    "ERROR.TYPE 59 0 1 1 2",
    "NA 60 0 0 0 7",
    "FIXED 42 9 0 + -1",
    "TYPE 61 0 1 1 2",
    "INDIRECT 64 9 0 + -1",
    "LOOKUP 65 9 0 + -1",
    "MDETERM 67 9 0 + -1",
    "MINVERSE 68 9 0 + -1",
    "MMULT 69 9 0 + -1",
    "AREAS 73 9 0 + -1",
    "VALUE 74 9 0 + -1",
    "CELL 79 9 0 + -1",
    "NORMINV 405 9 0 + -1",
    "NORMSDIST 406 9 0 + -1",
    "NORMSINV 407 9 0 + -1",
    "LINEST 409 9 0 + -1",
    "TREND 410 9 0 + -1",
    "LOGEST 411 9 0 + -1",
    "GROWTH 412 9 0 + -1",
    "SLN 507 9 0 + -1",
    "SYD 508 9 0 + -1",
    "DDB 509 9 0 + -1",
    "MIRR 510 9 0 + -1",
    "IPMT 551 9 0 + -1",
    "PPMT 552 9 0 + -1",
    "ACCRINT 553 9 0 + -1",
    "AMORDEGRC 555 9 0 + -1",
    "AMORLINC 556 9 0 + -1",
    "ADDRESS 81 9 0 + -1",
    "ASC 117 9 0 + -1",
    "BINOMDIST 419 9 0 + -1",
    "CHIDIST 420 9 0 + -1",
    "CHIINV 421 9 0 + -1",
    "CHITEST 422 9 0 + -1",
    "CONFIDENCE 423 9 0 + -1",
    "COVAR 425 9 0 + -1",
    "CRITBINOM 426 9 0 + -1",
    "EXPONDIST 427 9 0 + -1",
    "FDIST 428 9 0 + -1",
    "FINV 429 9 0 + -1",
    "FISHER 430 9 0 + -1",
    "FISHERINV 431 9 0 + -1",
    "FORECAST 432 9 0 + -1",
    "FREQUENCY 433 9 0 + -1",
    "FTEST 434 9 0 + -1",
    "GAMMADIST 435 9 0 + -1",
    "GAMMAINV 436 9 0 + -1",
    "GAMMALN 437 9 0 + -1",
    "GEOMEAN 438 9 0 + -1",
    "HYPGEOMDIST 439 9 0 + -1",
    "INTERCEPT 440 9 0 + -1",
    "KURT 441 9 0 + -1",
    "LOGINV 442 9 0 + -1",
    "LOGNORMDIST 443 9 0 + -1",
    "NEGBINOMDIST 446 9 0 + -1",
    "PEARSON 447 9 0 + -1",
    "PERCENTILE 448 9 0 + -1",
    "PERCENTRANK 449 9 0 + -1",
    "POISSON 450 9 0 + -1",
    "PROB 451 9 0 + -1",
    "QUARTILE 452 9 0 + -1",
    "RSQ 454 9 0 + -1",
    "SKEW 455 9 0 + -1",
    "SLOPE 456 9 0 + -1",
    "STANDARDIZE 457 9 0 + -1",
    "STEYX 458 9 0 + -1",
    "TDIST 459 9 0 + -1",
    "TINV 460 9 0 + -1",
    "TRIMMEAN 461 9 0 + -1",
    "TTEST 462 9 0 + -1",
    "WEIBULL 463 9 0 + -1",
    "ZTEST 464 9 0 + -1",
    "INFO 82 9 0 + -1",
    "ISPMT 557 9 0 + -1",
    "PHONETIC 1080 9 0 + -1",
    "SUMX2MY2 1081 9 0 + -1",
    "SUMX2PY2 1082 9 0 + -1",
    "SUMXMY2 1083 9 0 + -1",
    "BETADIST 1084 9 0 + -1",
    "BETAINV 1085 9 0 + -1",
    "DB 1087 9 0 + -1",
    "DEVSQ 1088 9 0 + -1",
    "GETPIVOTDATA 1090 9 0 + -1",
    "HARMEAN 1091 9 0 + -1",
    "HYPERLINK 1092 9 0 + -1",
    "ROMAN 1093 9 0 + -1",
    "SUMSQ 1094 9 0 + -1",
    "VDB 1095 9 0 + -1",
    "ERROR 1109 9 0 + -1",
    "ISODD 610 0 1 1 6",
    "ISEVEN 609 0 1 1 6",
    "RANDBETWEEN 80 9 0 + -1",
    "CUBEKPIMEMBER 1000 9 0 + -1",
    "CUBEMEMBER 1001 9 0 + -1",
    "CUBEMEMBERPROPERTY 1002 9 0 + -1",
    "CUBERANKEDMEMBER 1003 9 0 + -1",
    "CUBESET 1004 9 0 + -1",
    "CUBESETCOUNT 1005 9 0 + -1",
    "CUBEVALUE 1006 9 0 + -1",
    "BAHTTEXT 1097 9 0 + -1",
    "COMPLEX 1102 9 0 + -1",
    "CONVERT 1096 9 0 + -1",
    "CUMIPMT 1008 9 0 + -1",
    "CUMPRINC 1009 9 0 + -1",
    "DELTA 1013 9 0 + -1",
    "DISC 1014 9 0 + -1",
    "DOLLARDE 1015 9 0 + -1",
    "DOLLARFR 1016 9 0 + -1",
    "DURATION 1017 9 0 + -1",
    "EFFECT 1019 9 0 + -1",
    "ERF 1021 9 0 + -1",
    "ERFC 1022 9 0 + -1",
    "FACTDOUBLE 1023 9 0 + -1",
    "FVSCHEDULE 1024 9 0 + -1",
    "GCD 1025 9 0 + -1",
    "GESTEP 1026 9 0 + -1",
    "IMABS 1030 9 0 + -1",
    "IMAGINARY 1031 9 0 + -1",
    "IMARGUMENT 1032 9 0 + -1",
    "IMCONJUGATE 1033 9 0 + -1",
    "IMCOS 1034 9 0 + -1",
    "IMDIV 1035 9 0 + -1",
    "IMEXP 1036 9 0 + -1",
    "IMLN 1037 9 0 + -1",
    "IMLOG10 1038 9 0 + -1",
    "IMLOG2 1039 9 0 + -1",
    "IMPOWER 1040 9 0 + -1",
    "IMPRODUCT 1041 9 0 + -1",
    "IMREAL 1042 9 0 + -1",
    "IMSIN 1043 9 0 + -1",
    "IMSQRT 1044 9 0 + -1",
    "IMSUB 1045 9 0 + -1",
    "IMSUM 1046 9 0 + -1",
    "INTRATE 1047 9 0 + -1",
    "LCM 1050 9 0 + -1",
    "MDURATION 1051 9 0 + -1",
    "MULTINOMIAL 1053 9 0 + -1",
    "NETWORKDAYS 1054 9 0 + -1",
    "NOMINAL 1055 9 0 + -1",
    "ODDFPRICE 1059 9 0 + -1",
    "ODDFYIELD 1060 9 0 + -1",
    "ODDLPRICE 1061 9 0 + -1",
    "ODDLYIELD 1062 9 0 + -1",
    "PRICE 1063 9 0 + -1",
    "PRICEDISC 1064 9 0 + -1",
    "PRICEMAT 1065 9 0 + -1",
    "QUOTIENT 1066 9 0 + -1",
    "RECEIVED 1068 9 0 + -1",
    "SERIESSUM 1069 9 0 + -1",
    "TBILLEQ 1070 9 0 + -1",
    "TBILLPRICE 1071 9 0 + -1",
    "TBILLYIELD 1072 9 0 + -1",
    "WORKDAY 1073 9 0 + -1",
    "YIELD 1077 9 0 + -1",
    "YIELDDISC 1078 9 0 + -1",
    "YIELDMAT 1079 9 0 + -1",
    "DCOUNT 2000 9 0 + -1",
    "DSUM 2001 9 0 + -1",
    "DAVERAGE 2002 9 0 + -1",
    "DMIN 2003 9 0 + -1",
    "DMAX 2004 9 0 + -1",
    "DSTDEV 2005 9 0 + -1",
    "DVAR 2006 9 0 + -1",
    "DVARP 2007 9 0 + -1",
    "DCOUNTA 2008 9 0 + -1",
    "DSTDEVP 2009 9 0 + -1",
};

// Rows and handlers are matched by position, so a function registered in the middle needs its row
// at the same place in kCatalogue; otherwise that row and the ones after it are compared with
// their neighbours. After the walk, three totals tie the handler classes, the unsupported group
// and the registry's size together.
TEST(FunctionRegistry, CatalogueMatchesThePublishedTablesInOrder)
{
    const std::vector<Ref<FunctionHandler>>& handlers = FunctionHandler::get_pFunctions();
    // The loop indexes handlers by row number, so a shorter list has to stop the test here. A
    // longer list passes this check; the size of the entry table is pinned by the last
    // expectation.
    ASSERT_GE(handlers.size(), std::size(kCatalogue));
    size_t built = 0;
    for (size_t i = 0; i < std::size(kCatalogue); ++i) {
        // The checks in the loop carry on after a failure, so the row's text is attached to each
        // message to tell which function differs.
        SCOPED_TRACE(kCatalogue[i]);
        std::istringstream row(kCatalogue[i]);
        std::string name, max;
        int32_t number = 0, group = 0, type = 0;
        uint32_t min = 0;
        // Fields are split at blanks: "ROUND 15 1 2 2 2" gives name ROUND, number 15, group 1, min
        // 2, max "2" and type 2. The max is read as text because "+" would fail as a number and
        // leave the stream unable to read the type after it. The type is signed since rows may
        // hold -1.
        row >> name >> number >> group >> min >> max >> type;
        FunctionHandler* handler = handlers[i].get();
        EXPECT_EQ(U8(handler->GetName()), name);
        EXPECT_EQ(handler->GetFunction(), number);
        EXPECT_EQ(handler->GetFunctionGroup(), group);
        EXPECT_EQ(handler->GetMinArgs(), min);
        // A "+" stands for kUnlimitedArgs. The condition keeps std::stoul away from it, which
        // would throw on text without digits; for COUNTIFS the text "254" becomes 254.
        EXPECT_EQ(handler->GetMaxArgs(), max == "+" ? FunctionHandler::kUnlimitedArgs : uint32_t(std::stoul(max)));
        EXPECT_EQ(handler->GetNormalBaseType(), type);
        // Counts by the handler's class and not by its group: the cast gives null for a handler
        // that is not an UnimplmenetedFunctionHandler, and that adds 1.
        built += DynamicCast<UnimplmenetedFunctionHandler>(handler) ? 0 : 1;
    }
    // The logical and basic maths functions (26), the text, date and time,
    // rounding and information functions (59), the trigonometric,
    // pair-statistics, combinatoric and engineering ones with SUBTOTAL and
    // SUMPRODUCT (38), the statistics, counting, criteria, lookup and
    // reference functions (41) and the financial ones (18) have handlers.
    EXPECT_EQ(built, 26u + 59u + 38u + 41u + 18u);
    // This count goes over the registry's own entries, not over the handlers or kCatalogue. FIXED
    // and ADDRESS are part of it through their later rows, although both also have an earlier row
    // in another group.
    size_t unsupported = 0;
    // The comparison yields 0 or 1, so each entry of group 9 adds one.
    for (const FunctionRegistry::Entry& entry : FunctionRegistry::GetEntries())
        unsupported += entry.group == 9;
    // Giving an unsupported function a real handler in place lowers this number by one and raises
    // the built total by one, while the size below stays the same.
    EXPECT_EQ(unsupported, 163u);
    // The totals fit together: 26 + 59 + 38 + 41 + 18 is 182 built, and 182 with the 163
    // unsupported makes 345. A wholly new entry changes this number and one of the other two.
    EXPECT_EQ(FunctionRegistry::GetEntries().size(), 345u);
}

// Both lookups hand back borrowed handler pointers and answer null when nothing matches. The test
// also checks that they agree with each other, and with the WorkbookHelper functions that turn a
// number into a name and a name into a number.
TEST(FunctionRegistry, LookupsByNameAndNumber)
{
    // Letter case must not matter for a name, so the three spellings have to reach the same
    // function.
    for (const char16_t* name : { u"sum", u"Sum", u"SUM" }) {
        FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName_(S(name).get());
        // SUM's number is 0, so a found function can't be told from a missing one by its number;
        // the pointer is what has to be tested, and before it is used.
        ASSERT_TRUE(handler);
        EXPECT_EQ(handler->GetFunction(), 0);
    }
    // The whole name has to match. SUM is the beginning of SUMX, and SUMX is the beginning of
    // SUMX2MY2, yet neither may be returned for it.
    EXPECT_FALSE(FunctionHandler::FindFunctionHandlerByName_(S(u"SUMX").get()));
    EXPECT_FALSE(FunctionHandler::FindFunctionHandlerByName_(S(u"").get()));
    // A null name is an accepted input and finds nothing, so callers may pass one on without a
    // check of their own.
    EXPECT_FALSE(FunctionHandler::FindFunctionHandlerByName_(nullptr));
    // The first entry of a number or name wins: FIXED and ADDRESS are found
    // as the implemented entries, not the later unsupported ones.
    FunctionHandler* fixed = FunctionHandler::FindFunctionHandlerByName_(S(u"FIXED").get());
    // Stops the test before the pointer is used below.
    ASSERT_TRUE(fixed);
    // Compares pointers, not fields: the name and the number must lead to the very same handler
    // object. With two rows for 42, a lookup that let the later one win would return another
    // object here.
    EXPECT_EQ(fixed, FunctionHandler::FindFunctionHandler__(42));
    // The earlier FIXED row is in group 4 and the later one in group 9, so the group shows which
    // row was found.
    EXPECT_EQ(fixed->GetFunctionGroup(), 4);
    // The same check for ADDRESS, by number: its first row has group 0, its second group 9.
    EXPECT_EQ(FunctionHandler::FindFunctionHandler__(81)->GetFunctionGroup(), 0);
    struct Unsupported {
        const char16_t* name;
        int32_t number;
    };
    // The first element names its type so that the type of the braced list can be deduced; the
    // bare pairs after it are then converted to it. At least one element has to keep the name.
    for (Unsupported u : { Unsupported { u"AVERAGEIF", 45 }, { u"LOOKUP", 65 }, { u"RANDBETWEEN", 80 } }) {
        SCOPED_TRACE(U8(S(u.name).get()));
        FunctionHandler* byName = FunctionHandler::FindFunctionHandlerByName_(S(u.name).get());
        ASSERT_TRUE(byName);
        // An unsupported function is still a known one: it is found by name and by number, unlike
        // 9999 below, for which there is no entry at all.
        EXPECT_EQ(byName, FunctionHandler::FindFunctionHandler__(u.number));
        EXPECT_EQ(byName->GetFunctionGroup(), 9);
        // The group and the class are checked separately, since the group is data in the entry
        // while the class decides how the handler behaves.
        EXPECT_TRUE(DynamicCast<UnimplmenetedFunctionHandler>(byName));
    }
    EXPECT_FALSE(FunctionHandler::FindFunctionHandler__(9999));
    // Where the handler lookup gives null for an unknown number, the name lookup gives the error
    // text, so a caller gets something it can show.
    EXPECT_EQ(U8(WorkbookHelper::GetFunctionString(9999).get()), "#NAME?");
    EXPECT_EQ(U8(WorkbookHelper::GetFunctionString(610).get()), "ISODD");
    // Starts at a number that no row of the catalogue uses, so a call that returns true without
    // filling it in fails the next check.
    int32_t number = -1;
    // The dot belongs to the name. Cutting it off there would find RANK, which is 453, instead of
    // RANK.EQ with 465. The lower case shows that this path ignores case as well.
    EXPECT_TRUE(WorkbookHelper::IsFunctionName(S(u"rank.eq").get(), &number));
    EXPECT_EQ(number, 465);
}

// The picker shows less than the registry holds, and in another order: group 9 is left out, and
// functions are sorted by name rather than listed as registered.
TEST(FunctionRegistry, PickerListsGroupsAndSortedFunctions)
{
    std::vector<Ref<FunctionGroup>> groups = Workbook::GetFunctionGroupRecords();
    // The numbers are joined into one text, each followed by a blank, so a single comparison
    // covers membership, order and duplicates.
    std::string numbers;
    for (const Ref<FunctionGroup>& group : groups)
        numbers += std::to_string(group->GetFunctionGroup()) + " ";
    // There is no 9 between 8 and 10. Position and group number therefore agree only up to 8; the
    // group at position 9 is number 10.
    EXPECT_EQ(numbers, "0 1 2 3 4 5 6 7 8 10 11 ");
    // Position 5 is group 5 because the groups from 0 to 8 come without a gap.
    EXPECT_EQ(U8(groups[5]->GetName()), "Logical Functions");
    std::string logical;
    for (const Ref<FunctionDetails>& details : Workbook::GetGroupFunctions(5))
        logical += U8(details->GetName()) + " ";
    // Registration order is IF, IFERROR, AND, OR, NOT, TRUE, FALSE, so this text only comes out
    // right if the list was sorted by name.
    EXPECT_EQ(logical, "AND FALSE IF IFERROR NOT OR TRUE ");
    // Asking for the unsupported group directly also gives nothing, although the registry has 163
    // entries in it.
    EXPECT_TRUE(Workbook::GetGroupFunctions(9).empty());
    std::vector<Ref<FunctionDetails>> maths = Workbook::GetGroupFunctions(1);
    // Calling front() on an empty vector is undefined, so the test stops here if the group came
    // back empty.
    ASSERT_FALSE(maths.empty());
    // SUM is the first function registered in group 1; ABS in front again shows the sorting.
    EXPECT_EQ(U8(maths.front()->GetName()), "ABS");
    EXPECT_EQ(U8(maths.front()->GetDescription()), "The ABS() function returns the absolute value of a number.");
}

} // namespace
} // namespace kelmo::sheettest
