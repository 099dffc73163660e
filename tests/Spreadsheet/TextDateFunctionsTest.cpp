// The text, date and time, rounding and information functions beyond the
// fixture's single values: serial splitting against the engine's date
// objects, locale separators, cells in a cycle, the scalar path of a call
// inside an operator, the current date in a zone far from UTC, and hostile
// sizes that must give an error after bounded work.

#include "FunctionTestSupport.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Functions/DateTime/DateCalcFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/DateTime/DateTimeFunctionHandler.h"
#include "Engine/Spreadsheet/SpreadsheetModifier.h"
#include "Engine/Spreadsheet/Functions/Text/TextConvertFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Text/TextSearchFunctionHandler.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>
#include <string>

namespace kelmo::sheettest {
namespace {

class TextDateSystem1904 final : public SpreadsheetModifier {
public:
    explicit TextDateSystem1904(Workbook* workbook) : SpreadsheetModifier(workbook) { }
    bool Use1904DateSystem() override { return true; }
};

TEST(TextDateFunctions, SerialSplitAgreesWithTheDateObjects)
{
    // Civil arithmetic must read every serial as NumberAsDate and the
    // calendar do, in both systems (from 1 March 1900 on in the 1900
    // system, where the two agree), and SerialFromCivil must give the
    // serial back to the second.
    std::mt19937_64 random(47);
    for (bool is1904 : { false, true }) {
        std::uniform_real_distribution<double> serials(is1904 ? 1 : 61, 2958465);
        for (int i = 0; i < 4000; ++i) {
            double serial = serials(random);
            if (i % 3 == 0)
                serial = std::floor(serial);
            SCOPED_TRACE(std::to_string(serial) + (is1904 ? " 1904" : " 1900"));
            MobileHelper::SerialFields fields;
            ASSERT_TRUE(MobileHelper::SplitSerial(serial, is1904, &fields));
            RefPtr<Date> date = MobileHelper::NumberAsDate(serial, is1904);
            ASSERT_TRUE(date);
            int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
            MobileHelper::GetDateTimeInfo(date.get(), &year, &month, &day, &hour, &minute, &second, true);
            EXPECT_EQ(fields.year, year);
            EXPECT_EQ(fields.month, month);
            EXPECT_EQ(fields.day, day);
            EXPECT_EQ(fields.hour, hour);
            EXPECT_EQ(fields.minute, minute);
            EXPECT_EQ(fields.second, second);
            EXPECT_EQ(fields.weekday, MobileHelper::GetWeekday(date.get(), true));
            double back = 0;
            ASSERT_TRUE(MobileHelper::SerialFromCivil(fields.year, fields.month, fields.day,
                fields.hour * 3600.0 + fields.minute * 60.0 + fields.second, is1904, &back));
            EXPECT_NEAR(back, serial, 0.5 / 86400 + 1e-9);
        }
    }
}

TEST(TextDateFunctions, SerialEdges)
{
    struct Case {
        double serial;
        bool is1904;
        bool ok;
        int64_t year;
        int32_t month, day, hour, weekday;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { 0, false, true, 1899, 12, 31, 0, 1 },
        { 0.5, false, true, 1899, 12, 31, 12, 1 },
        // Rounds to midnight of the next day.
        { 0.99999999, false, true, 1900, 1, 1, 0, 2 },
        { 1, false, true, 1900, 1, 1, 0, 2 },
        { 59, false, true, 1900, 2, 28, 0, 4 },
        { 60, false, true, 1900, 2, 29, 0, 4 },
        { 60.75, false, true, 1900, 2, 29, 18, 4 },
        { 61, false, true, 1900, 3, 1, 0, 5 },
        { 0, true, true, 1899, 12, 31, 0, 1 },
        { 1, true, true, 1904, 1, 2, 0, 7 },
        { 60, true, true, 1904, 3, 1, 0, 3 },
        { -1, false, false, 0, 0, 0, 0, 0 },
        { -0.0001, true, false, 0, 0, 0, 0, 0 },
        { nan, false, false, 0, 0, 0, 0, 0 },
        { 1e300, false, false, 0, 0, 0, 0, 0 },
        { -1e300, true, false, 0, 0, 0, 0, 0 },
        { std::numeric_limits<double>::infinity(), false, false, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.serial) + (c.is1904 ? " 1904" : " 1900"));
        MobileHelper::SerialFields fields;
        ASSERT_EQ(MobileHelper::SplitSerial(c.serial, c.is1904, &fields), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(fields.year, c.year);
        EXPECT_EQ(fields.month, c.month);
        EXPECT_EQ(fields.day, c.day);
        EXPECT_EQ(fields.hour, c.hour);
        EXPECT_EQ(fields.weekday, c.weekday);
    }
    // Fields outside their ranges carry; the 1900 system counts its
    // 29 February; years far beyond the calendar fail.
    struct Build {
        int64_t year, month, day;
        bool is1904;
        bool ok;
        double serial;
    };
    const Build builds[] = {
        { 1900, 2, 29, false, true, 60 },
        { 1900, 3, 0, false, true, 60 },
        { 1900, 2, 30, false, true, 61 },
        { 2020, 13, 1, false, true, 44197 },
        { 2020, 0, 1, false, true, 43800 },
        { 2020, -12, 1, false, true, 43435 },
        { 1904, 1, 1, true, true, 0 },
        { 1903, 12, 31, true, true, -1 },
        { 2147483647, 1, 1, false, false, 0 },
        { -2147483648LL, 1, 1, true, false, 0 },
        { 2020, int64_t(1) << 50, 1, false, false, 0 },
    };
    for (const Build& b : builds) {
        SCOPED_TRACE(std::to_string(b.year) + "-" + std::to_string(b.month) + "-" + std::to_string(b.day));
        double serial = 0;
        ASSERT_EQ(MobileHelper::SerialFromCivil(b.year, b.month, b.day, 0, b.is1904, &serial), b.ok);
        if (b.ok) {
            EXPECT_EQ(serial, b.serial);
        }
    }
}

TEST(TextDateFunctions, DecimalRoundingOnFifteenDigits)
{
    // Rounding works on the decimal a cell shows, so binary values just off
    // a decimal boundary round as the decimal does, at any magnitude.
    struct Case {
        double x;
        int32_t places, mode;
        double expected;
    };
    const Case cases[] = {
        { 2.675, 2, 0, 2.68 },
        { 1.005, 2, 0, 1.01 },
        { 0.285, 2, 0, 0.29 },
        { -2.5, 0, 0, -3 },
        { -1.25, 1, 0, -1.3 },
        { 9.995, 2, 0, 10 },
        { 0.1 + 0.2, 1, 1, 0.3 },
        { 0.29, 2, 2, 0.29 },
        { 645463.7, 4, 2, 645463.7 },
        { 930.94, 7, 1, 930.94 },
        { -227.809405, 5, 0, -227.80941 },
        { -173392.531, 3, 2, -173392.531 },
        { 1234.5, -2, 0, 1200 },
        { 1250, -2, 0, 1300 },
        { 1234, -2, 1, 1300 },
        { 1299, -2, 2, 1200 },
        { 0.0001, 2, 1, 0.01 },
        { 0.0001, 2, 0, 0 },
        { 5, -1, 0, 10 },
        { 4, -1, 0, 0 },
        { 4, -3, 1, 1000 },
        { 1e308, -308, 0, 1e308 },
        { 1.7e308, -308, 1, std::numeric_limits<double>::infinity() },
        { 123456789012345678.0, 2, 0, 123456789012345678.0 },
        { 0.123456789, 20, 2, 0.123456789 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.places) + " mode " + std::to_string(c.mode));
        const double rounded = MobileHelper::RoundDecimal(c.x, c.places, c.mode);
        EXPECT_EQ(rounded, c.expected);
        EXPECT_FALSE(rounded == 0 && std::signbit(rounded));
    }
    EXPECT_FALSE(std::signbit(MobileHelper::RoundDecimal(-0.4, 0, 0)));
    EXPECT_TRUE(std::isnan(MobileHelper::RoundDecimal(std::numeric_limits<double>::quiet_NaN(), 2, 0)));
}

TEST(TextDateFunctions, FixedAndDollarFollowTheLocaleSeparators)
{
    LocaleScope locale;
    struct Case {
        const char16_t* formula;
        const char* comma;
        const char* point;
    };
    // The same formulas under "," thousands and "." decimals, then under
    // "." thousands and "," decimals; FIXED's no-commas text keeps ".".
    const Case cases[] = {
        { u"=FIXED(1234.5,1)", "\"1,234.5\"", "\"1.234,5\"" },
        { u"=FIXED(1234.5,1,TRUE)", "\"1234.5\"", "\"1234.5\"" },
        { u"=FIXED(-1234567.891,2)", "\"-1,234,567.89\"", "\"-1.234.567,89\"" },
        { u"=FIXED(-999,0)", "\"-999\"", "\"-999\"" },
    };
    for (bool commaLocale : { false, true }) {
        if (commaLocale)
            MobileHelper::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
        for (const Case& c : cases) {
            SCOPED_TRACE(U8(S(c.formula).get()));
            FunctionSheet sheet;
            EXPECT_EQ(sheet.Show(c.formula), commaLocale ? c.point : c.comma);
        }
    }
    // The helper itself: decimals above the cap and numbers that are not
    // finite give no text and record the error.
    Ref<WorksheetError> errors = WorksheetError::Create();
    EXPECT_FALSE(TextConvertFunctionHandler::FixedFormat(1, 128, false, errors.get()));
    EXPECT_EQ(errors->GetErrorType(), 3);
    errors = WorksheetError::Create();
    EXPECT_FALSE(
        TextConvertFunctionHandler::FixedFormat(std::numeric_limits<double>::infinity(), 2, false, errors.get()));
    EXPECT_EQ(errors->GetErrorType(), 6);
    RefPtr<String> huge = TextConvertFunctionHandler::FixedFormat(-1.7e308, 127, true, nullptr);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->Length(), 1u + 309 + 1 + 127);
}

TEST(TextDateFunctions, InformationOfACellInACycle)
{
    // A1 and B1 refer to each other, so each evaluates to #CIRC!.
    FunctionSheet sheet;
    sheet.Set(u"A1", u"=B1");
    sheet.Set(u"B1", u"=A1");
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    const Case cases[] = {
        { u"=ISERR(A1)", "TRUE" },
        { u"=ISERROR(A1)", "TRUE" },
        { u"=ISNA(A1)", "FALSE" },
        { u"=ISNUMBER(A1)", "#CIRC!" },
        { u"=ISTEXT(A1)", "#CIRC!" },
        { u"=ERROR.TYPE(A1)", "#CIRC!" },
        { u"=N(A1)", "#CIRC!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        EXPECT_EQ(sheet.Show(c.formula), c.shown);
    }
}

TEST(TextDateFunctions, CallsInsideOperatorsAndDisplayedValues)
{
    // A call read in place by an operator (the scalar path) gives what its
    // own cell shows, and the preferred formats show dates and times.
    LocaleScope locale;
    FunctionSheet sheet;
    sheet.Set(u"A1", u"'hello");
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    const Case cases[] = {
        { u"=LEFT(A1,2)&MID(A1,3,3)&\"!\"", "hello!" },
        { u"=LEN(A1)*2", "10" },
        { u"=ROUND(2.675,2)+0", "2.68" },
        { u"=DATE(2024,2,29)+1", "3/1/2024" },
        { u"=YEAR(DATE(2024,2,29))+1", "2025" },
        { u"=ISNUMBER(A1)=FALSE", "TRUE" },
        { u"=TIME(13,30,0)", "1:30 PM" },
        { u"=DATE(2024,2,29)", "2/29/2024" },
        { u"=\"[\"&TEXT(3,\"0.00\")&\"]\"", "[3.00]" },
        // Text and logical values go through the code's text section.
        { u"=TEXT(A1,\";;;-@-@\")", "-hello-hello" },
        { u"=TEXT(TRUE,\"\\@@\")", "@TRUE" },
        { u"=TEXT(A1,\"0.00\")", "hello" },
        { u"=-N(TRUE)", "-1" },
    };
    int32_t row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        // A cell of its own per case: a replaced cell keeps its format.
        const std::string place = "C" + std::to_string(++row);
        Cell* cell = sheet.Set(std::u16string(place.begin(), place.end()), c.formula);
        ASSERT_TRUE(cell);
        RefPtr<String> shown = cell->GetValueString();
        EXPECT_EQ(U8(shown.get()), c.shown);
    }
}

// The registry's prototypes are made once per process, perhaps before any
// date format is set: DATE still prefers the date format set afterwards.
TEST(TextDateFunctions, DateResultsFollowFormatsSetAfterTheHandler)
{
    MobileHelper::SetDefaultDateTimeFormats(nullptr, nullptr, nullptr, nullptr);
    DateTimeFunctionHandler date(200);
    LocaleScope locale;
    const FunctionArguments none;
    EXPECT_TRUE(date.GetPreferredNumberFormat(none, nullptr));
    RefPtr<FunctionHandler> copy = date.Clone();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetPreferredNumberFormat(none, nullptr));
    FunctionSheet sheet;
    Cell* cell = sheet.Set(u"C1", u"=DATE(2024,2,29)+1");
    ASSERT_TRUE(cell);
    EXPECT_EQ(U8(cell->GetValueString().get()), "3/1/2024");
}

TEST(TextDateFunctions, TodayAndNowUseTheLocalWallClock)
{
    // Far from UTC the local date often differs from the UTC date; TODAY is
    // the local one and NOW - TODAY stays within the day.
    const char* saved = std::getenv("TZ");
    const std::string restore = saved ? saved : "";
    for (const char* zone : { "UTC", "Pacific/Kiritimati", "Etc/GMT+12" }) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        FunctionSheet sheet;
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        ASSERT_TRUE(localtime_r(&now, &local));
        double expected = 0;
        ASSERT_TRUE(MobileHelper::SerialFromCivil(
            int64_t(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday, 0, false, &expected));
        CellContentBase* today = sheet.Eval(u"=TODAY()");
        ASSERT_EQ(WorkbookHelper::GetCellContentType(today, nullptr, nullptr), 2);
        // The day may turn between the two reads.
        EXPECT_NEAR(today->GetNumberValue(nullptr, nullptr, nullptr), expected, 1);
        EXPECT_EQ(sheet.Show(u"=AND(NOW()-TODAY()>=0,NOW()-TODAY()<1)"), "TRUE");
    }
    if (saved)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(TextDateFunctions, DateFunctionsCountInTheWorkbooksSystem)
{
    FunctionSheet sheet;
    sheet.GetWorkbook()->SetOfficeDocumentModifier(adoptRef(new TextDateSystem1904(sheet.GetWorkbook())));
    ASSERT_TRUE(sheet.GetSheet()->Use1904DateSystem());
    struct Case {
        const char16_t* formula;
        const char* shown;
    };
    // Every function that builds a serial and every one that reads it
    // agree on the system, so a round trip keeps the date.
    const Case cases[] = {
        { u"=DATE(2020,1,1)", "42369" },
        { u"=YEAR(DATE(2020,1,1))", "2020" },
        { u"=DAY(EOMONTH(DATE(2020,2,10),0))", "29" },
        { u"=DATEDIF(DATE(2020,3,15),DATE(2021,3,14),\"YD\")", "364" },
        { u"=EDATE(DATE(2020,1,31),1)-DATE(2020,2,29)", "0" },
        { u"=WEEKDAY(DATE(2024,3,15))", "6" },
        { u"=WEEKNUM(DATE(2024,12,31),2)", "53" },
        { u"=DATEVALUE(\"2020-01-01\")", "42369" },
        { u"=YEAR(TODAY())>=2024", "TRUE" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        EXPECT_EQ(sheet.Show(c.formula), c.shown);
    }
}

TEST(TextDateFunctions, HostileSizesGiveErrorsAfterBoundedWork)
{
    FunctionSheet sheet;
    // A cell holding the longest text a cell holds, and one more unit
    // through the functions that build text.
    std::u16string longest(32767, u'a');
    sheet.Set(u"A1", u"'" + longest);
    sheet.Set(u"A2", u"'b");
    struct Case {
        std::u16string formula;
        const char* shown;
    };
    const Case cases[] = {
        { u"=LEN(CONCATENATE(A1))", "32767" },
        { u"=CONCATENATE(A1,A2)", "#VALUE!" },
        { u"=SUBSTITUTE(A1,\"a\",\"bb\")", "#VALUE!" },
        { u"=LEN(SUBSTITUTE(A1,\"a\",\"\"))", "0" },
        { u"=LEN(SUBSTITUTE(A1,\"\",\"x\"))", "32767" },
        { u"=REPLACE(A1,1,0,A2)", "#VALUE!" },
        { u"=LEN(REPLACE(A1,1,1,A2))", "32767" },
        { u"=REPT(A1,2)", "#VALUE!" },
        { u"=REPT(\"ab\",2147483647)", "#VALUE!" },
        { u"=FIXED(1,1E9)", "#VALUE!" },
        { u"=FIXED(1E308,127)=\"\"", "FALSE" },
        { u"=MID(\"a\",1099511627776,1)", "\"\"" },
        { u"=MID(A1,32767,1E300)", "\"a\"" },
        { u"=DATE(2147483647,1,1)", "#NUM!" },
        { u"=DATE(1,2147483647,2147483647)", "#NUM!" },
        { u"=EDATE(1,1E18)", "#NUM!" },
        { u"=EOMONTH(1,-1E18)", "#NUM!" },
        { u"=YEAR(1E300)", "#NUM!" },
        { u"=WEEKNUM(1E300)", "#NUM!" },
        { u"=TRUNC(1E300,300)", "1e+300" },
        { u"=ROUND(1E308,-308)", "1e+308" },
        { u"=ROUNDUP(1E308,-400)", "0" },
        { u"=CHAR(1E300)", "#VALUE!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(String::Create(c.formula).get()));
        EXPECT_EQ(sheet.Show(c.formula), c.shown);
    }
    // Format codes of 10 KB, unclosed brackets and quotes render without
    // failing the call.
    std::u16string code(10240, u'0');
    for (const std::u16string& format : { code, u"[" + code, u"\"" + code, u"0.0" + code + u";[Red" }) {
        CellContentBase* value = sheet.Eval(u"=TEXT(1.5,\"" + format + u"\")");
        const int32_t type = WorkbookHelper::GetCellContentType(value, nullptr, nullptr);
        EXPECT_TRUE(type == 1 || type == 7) << ShowValue(value).substr(0, 80);
    }
}

TEST(TextDateFunctions, SubstituteAndTrimHelpers)
{
    struct Case {
        std::u16string text, old, replacement;
        int64_t instance;
        size_t limit;
        bool ok;
        std::u16string result;
    };
    const Case cases[] = {
        { u"a-b-c", u"-", u"+", 0, 100, true, u"a+b+c" },
        { u"a-b-c", u"-", u"+", 2, 100, true, u"a-b+c" },
        { u"a-b-c", u"-", u"+", 3, 100, true, u"a-b-c" },
        { u"aaaa", u"aa", u"b", 2, 100, true, u"aab" },
        { u"aaa", u"a", u"aa", 0, 6, true, u"aaaaaa" },
        { u"aaa", u"a", u"aa", 0, 5, false, u"" },
        { u"abc", u"", u"x", 0, 100, true, u"abc" },
        { u"abc", u"", u"x", 0, 2, false, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            U8(String::Create(c.text).get()) + " " + std::to_string(c.instance) + " " + std::to_string(c.limit));
        std::u16string result;
        ASSERT_EQ(
            TextSearchFunctionHandler::Substitute(c.text, c.old, c.replacement, c.instance, c.limit, &result), c.ok);
        if (c.ok) {
            EXPECT_EQ(result, c.result);
        }
    }
    EXPECT_EQ(TextConvertFunctionHandler::Trim(u"  a   b\t"), u"a b");
    EXPECT_EQ(TextConvertFunctionHandler::Trim(u"\u2003x  \ty \u2002"), u"x \ty");
    EXPECT_EQ(TextConvertFunctionHandler::Trim(u"    "), u"");
}

} // namespace
} // namespace kelmo::sheettest
