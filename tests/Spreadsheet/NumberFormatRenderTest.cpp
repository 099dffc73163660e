// Rendering values through format codes: one section at a time (the
// renderer), whole codes (section choice, colours, conditions, tags), and
// codes and values from hostile files.

#include "Engine/Spreadsheet/Formats/FmtDets.h"
#include "Engine/Spreadsheet/Formats/NumberFormatter.h"
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "SpreadsheetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kelmo {
namespace {

using sheettest::LocaleScope;
using sheettest::U8;

// Renders one section on its own, so no section choice, colour or condition takes part. With minus
// false the sign is left out: -1234.5 through "#,##0.00" gives "1,234.50" instead of "-1,234.50".
std::string RenderSection(
    const char16_t* section, double value, bool minus = true, FmtDets* details = nullptr, bool date1904 = false)
{
    // Stands in when the caller passes no details, so the renderer is handed a fresh object on
    // every call made through here.
    FmtDets own;
    Ref<String> code = String::Create(section);
    // The null fourth argument is the error sink. Without one a malformed section is still
    // rendered: "0 d" turns 5 into "5 d", while the same section with a sink yields empty text and
    // an error.
    Ref<MutableString> text = WorkbookHelper::GetFormattedNumberString(
        value, code.get(), date1904, nullptr, details ? details : &own, minus);
    return U8(text.get());
}

// Takes the longer path through NumberFormatter, which splits the code into sections, picks one
// for the value and takes out tags before rendering. Unlike RenderSection, it passes a null
// details pointer on as it is.
std::string RenderCode(const char16_t* code, double value, FmtDets* details = nullptr, bool date1904 = false)
{
    Ref<String> text = String::Create(code);
    Ref<NumberFormatter> formatter = NumberFormatter::Create(text.get());
    RefPtr<MutableString> out = formatter->GetFmtNumberString(value, details, 0, 2, date1904);
    // A null result becomes a marker, so a row that expects "" fails if the formatter gives no
    // string at all. The code "[" relies on this: it must give a string, and an empty one.
    return out ? U8(out.get()) : std::string("<none>");
}

// One row of the number and date tables. Both loops render it with minus left at true, so a
// negative value's expected text includes its sign.
struct RenderCase {
    const char16_t* section;
    double value;
    const char* expected;
};

TEST(NumberFormatRender, NumberSections)
{
    // Must be a named local so that it lasts to the end of the test; an unnamed temporary would be
    // destroyed at the end of this statement, before anything is rendered.
    LocaleScope locale;
    // Some question marks are written as an escaped \? because two of them followed by a slash
    // form a trigraph, which older language modes turn into a backslash. A whole number keeps the
    // width of its missing fraction: 3 in "# ?/8" is "3" plus four blanks, for the literal space,
    // the numerator, the slash and the denominator. Without a whole part the fraction is improper,
    // so 2.5 in "?/8" is "20/8".
    const RenderCase cases[] = {
        { u"#,##0.00", 1234.5, "1,234.50" },
        { u"#,##0.00", -1234.5, "-1,234.50" },
        { u"0.00", 2.675, "2.68" },
        { u"0.00", 1.005, "1.01" },
        { u"0.00", 0.5, "0.50" },
        { u"#", 0, "" },
        { u"#", 0.7, "" },
        { u"0", 0, "0" },
        { u"#.00", 0.5, ".50" },
        { u"0%", 0.125, "13%" },
        { u"0.0%", -0.125, "-12.5%" },
        { u"0.00E+00", 12345, "1.23E+04" },
        { u"0.00E+00", 0.00012345, "1.23E-04" },
        { u"0.00E+00", 9.999, "1.00E+01" },
        // The ends of the double range, where 10^exponent is not a double.
        { u"0.00E+00", 5e-324, "4.94E-324" },
        { u"0.00E+00", 2.2250738585072014e-308, "2.23E-308" },
        { u"0.00E+00", 1.7976931348623157e308, "1.80E+308" },
        { u"0.00E-00", 12345, "1.23E04" },
        { u"000,000", 5, "000005" },
        { u"000,000", 12, "000,012" },
        { u"#,##0", 1234567, "1,234,567" },
        { u"#,##0", 999, "999" },
        // Separators after the last placeholder divide by 1000 each.
        { u"0,", 1234567, "1235" },
        { u"0,", -1234567, "-1235" },
        { u"#,,", 1234567, "1" },
        { u"0.#,", 1234567, "1234.6" },
        { u"#,.#,", 1234567, "1.2" },
        { u"#,##0,", 1234567, "1,235" },
        { u"#,##0,,\"M\"", 2600000, "3M" },
        { u"0.0,,", 1234567, "1.2" },
        { u"# ?/?", 3.5, "3 1/2" },
        { u"?/?", 2.5, "5/2" },
        { u"# ?\?/?\?", 0.75, "  3/ 4" },
        { u"# ?/8", 2.5, "2 4/8" },
        { u"# ?/8", 3, "3    " },
        { u"?/8", 2.5, "20/8" },
        { u"# ?/?", 0, "0    " },
        { u"# ?/?", 0.999, "1    " },
        // Literals between the numerator and the slash, or inside the whole part.
        { u"#\\:#=/=#", 23.75, "23:3=/=4" },
        { u"#\\:? ?=/=#", 23.75, "2:3 3=/=4" },
        { u"#_#/#", 3.75, "15 /4" },
        { u"\"Total: \"0", 7, "Total: 7" },
        { u"0\\ \\k\\g", 3, "3 kg" },
        { u"", -2, "-" },
        { u"", 2, "" },
        { u".00", 1.5, "1.50" },
    };
    for (const RenderCase& c : cases) {
        // All rows share one expectation, so the trace is what tells which section and value
        // failed.
        SCOPED_TRACE(U8(String::Create(c.section).get()) + " @ " + std::to_string(c.value));
        EXPECT_EQ(RenderSection(c.section, c.value), c.expected);
    }
    EXPECT_EQ(RenderSection(u"#,##0.00", -1234.5, false), "1,234.50");
}

// Positions are indexes into the rendered text. They let a caller widen or fill a blank later
// without parsing the section again.
TEST(NumberFormatRender, FractionSpacesAndPaddingAreReported)
{
    LocaleScope locale;
    FmtDets details;
    EXPECT_EQ(RenderSection(u"# ?/?", 3, true, &details), "3    ");
    // Stops the test on a wrong count, because the lines below index the arrays without a check of
    // their own.
    ASSERT_EQ(details.GetcharacterSpaceCount(), 2u);
    // In "3    " index 1 is the literal space, 2 the numerator's place, 3 the slash's and 4 the
    // denominator's. Just the two digit places, 2 and 4, are reported, with '0' as the character
    // whose width they take.
    EXPECT_EQ(details.GetcharacterSpacePositions()[0], 2u);
    EXPECT_EQ(details.GetcharacterSpaceCharacters()[0], u'0');
    EXPECT_EQ(details.GetcharacterSpacePositions()[1], 4u);
    // -1 means that the section has no "*" fill.
    EXPECT_EQ(details.GetpadPosition(), -1);

    FmtDets accounting;
    EXPECT_EQ(RenderSection(u"_(* #,##0_)", 5, true, &accounting), " 5 ");
    // The fill adds no character to the text. In " 5 " index 0 is the blank for "_(", and position
    // 1 marks where the repeated character belongs, just before the 5.
    EXPECT_EQ(accounting.GetpadPosition(), 1);
    EXPECT_EQ(accounting.GetpadCharacter(), u' ');
    ASSERT_EQ(accounting.GetcharacterSpaceCount(), 2u);
    EXPECT_EQ(accounting.GetcharacterSpacePositions()[0], 0u);
    EXPECT_EQ(accounting.GetcharacterSpaceCharacters()[0], u'(');
    EXPECT_EQ(accounting.GetcharacterSpacePositions()[1], 2u);
    EXPECT_EQ(accounting.GetcharacterSpaceCharacters()[1], u')');

    FmtDets trailing;
    EXPECT_EQ(RenderSection(u"#,##0_)", 1.5, true, &trailing), "2 ");
    ASSERT_EQ(trailing.GetcharacterSpaceCount(), 1u);
    EXPECT_EQ(trailing.GetcharacterSpacePositions()[0], 1u);
    EXPECT_EQ(trailing.GetcharacterSpaceCharacters()[0], u')');
    EXPECT_TRUE(FmtDets().ValuesAreDefaults());
}

// A serial counts days and its fraction is the time of day. Bracketed units show the whole elapsed
// span instead: 0.001 of a day is 86.4 seconds, shown as "86", and 2958465.5 days are 2958465 * 24
// + 12 = 71003172 hours. Without brackets "mm" is minutes beside "ss" but the month in
// "yyyy-mm-dd".
TEST(NumberFormatRender, DateTimeSections)
{
    LocaleScope locale;
    const RenderCase cases[] = {
        { u"yyyy-mm-dd", 1, "1900-01-01" },
        { u"yyyy-mm-dd", 45000, "2023-03-15" },
        { u"h:mm AM/PM", 0.75, "6:00 PM" },
        { u"h:mm a/p", 0.25, "6:00 a" },
        { u"hh:mm:ss", 0.5, "12:00:00" },
        { u"[h]:mm:ss", 1.5, "36:00:00" },
        { u"[ss]", 0.001, "86" },
        { u"[m]", 3.0 / 1440, "3" },
        { u"[mm]", 3.0 / 1440, "03" },
        { u"[mm]:ss.00", 3.0 / 1440, "03:00.00" },
        { u"[h]:mm", 2958465.5, "71003172:00" },
        { u"mm:ss.0", 1.5 / 86400, "00:01.5" },
        { u"mmm", 45, "Feb" },
        { u"mmmmm", 45, "F" },
        { u"mmmm d, yyyy", 45000, "March 15, 2023" },
        { u"dddd", 45000, "Wednesday" },
        { u"ddd d/m/yy", 45000, "Wed 15/3/23" },
        { u"h:mm", 0.5 + 1.0 / 1440, "12:01" },
        { u"m/d/yy h:mm", 45000.25, "3/15/23 6:00" },
        { u"[$-409]yyyy", 45000, "2023" },
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(U8(String::Create(c.section).get()) + " @ " + std::to_string(c.value));
        EXPECT_EQ(RenderSection(c.section, c.value), c.expected);
    }
    // The 1904 system counts from 1904-01-01.
    EXPECT_EQ(RenderSection(u"yyyy-mm-dd", 1, true, nullptr, true), "1904-01-02");
    // The same serial falls 1462 days later than in the 1900 system, which is four years and a
    // day: 45000 is 2023-03-15 there and 2027-03-16 here.
    EXPECT_EQ(RenderSection(u"yyyy-mm-dd", 45000, true, nullptr, true), "2027-03-16");
}

// A value outside the calendar gives empty text plus a '#' fill at position 0, so a caller that
// looks at the text alone would take the cell for blank.
TEST(NumberFormatRender, ValuesWithoutADateFillTheCell)
{
    LocaleScope locale;
    // One day before the range, one day past its last serial (2958465, which is 9999-12-31), and a
    // value far too large for any integer day count.
    for (double value : { -1.0, 2958466.0, 1e308 }) {
        for (const char16_t* section : { u"dd/mm/yy", u"[h]:mm", u"[s]" }) {
            // A leading bracket marks the elapsed sections. They accept negative values, so those
            // pairs are left out here and checked after the loop.
            if (value < 0 && section[0] == u'[')
                continue;
            SCOPED_TRACE(U8(String::Create(section).get()) + " @ " + std::to_string(value));
            FmtDets details;
            EXPECT_EQ(RenderSection(section, value, true, &details), "");
            EXPECT_EQ(details.GetpadPosition(), 0);
            EXPECT_EQ(details.GetpadCharacter(), u'#');
        }
    }
    EXPECT_EQ(RenderSection(u"yyyy-mm-dd", 2958465), "9999-12-31");
    // An elapsed span below zero keeps its sign.
    EXPECT_EQ(RenderSection(u"[h]:mm", -1.5), "-36:00");
    EXPECT_EQ(RenderSection(u"[s]", -1), "-86400");
    // With minus false the span is shown by size alone: 1.5 days are 36 hours.
    EXPECT_EQ(RenderSection(u"[h]:mm", -1.5, false), "36:00");
}

// Both twelve-digit values switch to an exponent, 123456789012 being cut to six significant
// digits, while 1/3 stays in plain notation with nine decimals.
TEST(NumberFormatRender, GeneralText)
{
    LocaleScope locale;
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        { 0, "0" },
        { 0.1, "0.1" },
        { 123456789012.0, "1.23457E+11" },
        { 1e11, "1E+11" },
        { 1.0 / 3, "0.333333333" },
        { -5, "-5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(U8(WorkbookHelper::GetGeneralNumberFormatString(c.value, false).get()), c.expected);
    }
}

// The rejected rows mix digits with date letters, give an exponent no sign, leave a quote or
// bracket open, end on an escape, "_" or "*" with nothing after it, or have a second slash or no
// numerator.
TEST(NumberFormatRender, TypedSectionsAreCheckedWithAnErrorSink)
{
    LocaleScope locale;
    const struct {
        const char16_t* section;
        bool invalid;
    } cases[] = {
        { u"0 d", true },
        { u"0E0", true },
        { u"\"open", true },
        { u"0.00\\", true },
        { u"0_", true },
        { u"0*", true },
        { u"# ?/?/?", true },
        { u"/0", true },
        { u"[h:mm", true },
        { u"0.00", false },
        { u"# ?/8", false },
        { u"[h]:mm", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(String::Create(c.section).get()));
        // Made anew for every row; a shared object could carry an earlier row's error into a valid
        // one.
        Ref<WorksheetError> errors = WorksheetError::Create();
        Ref<String> code = String::Create(c.section);
        Ref<MutableString> text
            = WorkbookHelper::GetFormattedNumberString(1, code.get(), false, errors.get(), nullptr, true);
        EXPECT_EQ(errors->HasError(), c.invalid);
        if (c.invalid) {
            EXPECT_EQ(text->Length(), 0u);
        }
    }
    // Without a sink the same section renders as a number section.
    EXPECT_EQ(RenderSection(u"0 d", 5), "5 d");
}

// Looks for the closest fraction whose denominator has at most the given number of digits. The
// result is false when no fraction is left to show: with one digit 0.01 is nearer to 0 than to
// 1/9, and 0.999 is nearer to 1 than to 8/9.
TEST(NumberFormatRender, FractionSearch)
{
    struct {
        double remainder;
        int32_t digits;
        bool shown;
        uint64_t numerator;
        // Zero in a row that expects true is a marker: that row checks closeness instead of an
        // exact fraction.
        uint64_t denominator;
        // The carry into the whole part. 0.999 leaves 1 here, which is why "# ?/?" shows it as "1
        // ".
        double whole;
    } cases[] = {
        { 0.5, 1, true, 1, 2, 0 },
        { 0.75, 2, true, 3, 4, 0 },
        { 0.333333, 1, true, 1, 3, 0 },
        { 0.999, 1, false, 0, 1, 1 },
        { 0.01, 1, false, 0, 1, 0 },
        { 0.3141592653589793, 3, true, 71, 226, 0 },
        { 0.14159265358979312, 5, true, 14093, 99532, 0 },
        { 0.14159265358979312, 6, true, 140914, 995207, 0 },
        { 0.14159265358979312, 15, true, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.remainder) + " k=" + std::to_string(c.digits));
        double whole = 0;
        uint64_t numerator = 0;
        uint64_t denominator = 0;
        EXPECT_EQ(WorkbookHelper::GetNumeratorDenominatorFromRemAndDecPlaces(
                      c.remainder, c.digits, &whole, &numerator, &denominator),
            c.shown);
        if (c.shown && c.denominator == 0) {
            // Fifteen digits: the approximation is closer than any shorter one.
            EXPECT_LT(
                std::fabs(static_cast<double>(numerator) / static_cast<double>(denominator) - c.remainder), 1e-12);
        } else if (c.shown) {
            // Exact comparison also demands lowest terms: 0.75 with two digits must be 3/4, not
            // 75/100.
            EXPECT_EQ(numerator, c.numerator);
            EXPECT_EQ(denominator, c.denominator);
        }
        EXPECT_EQ(whole, c.whole);
    }
}

// A section's own condition decides before its position does: with "[>=100]", "[<0]" and a plain
// third section, 150 takes the first, -1 the second and 7 the last. A quoted or escaped semicolon
// does not split the code, so "0\;0" is one section that spreads 12 over its two digits as "1;2".
TEST(NumberFormatCode, SectionChoiceColoursAndConditions)
{
    LocaleScope locale;
    const struct {
        const char16_t* code;
        double value;
        const char* expected;
    } cases[] = {
        { u"#,##0_);(#,##0)", -5, "(5)" },
        { u"#,##0_);(#,##0)", 5, "5 " },
        { u"0;-0;\"zero\"", 0, "zero" },
        { u"0;-0;\"zero\";@", 0, "zero" },
        { u"@", 5, "5" },
        { u"General", 1234.5, "1234.5" },
        { u"[Red]General", -3, "-3" },
        { u"[$€-2] #,##0.00", 1234.5, "€ 1,234.50" },
        { u"#,##0.00 [$€-1]", 1234.5, "1,234.50 €" },
        { u"[$-409]#,##0", 1234, "1,234" },
        { u"[$USD] 0", 5, "USD 5" },
        { u"[>=100]\"big\";[<0]\"neg\";0", 150, "big" },
        { u"[>=100]\"big\";[<0]\"neg\";0", -1, "neg" },
        { u"[>=100]\"big\";[<0]\"neg\";0", 7, "7" },
        { u"[=1]\"one\";0", 1, "one" },
        { u"[=1]\"one\";0", 2, "2" },
        { u"[<>1]\"other\";0", 2, "other" },
        // A value no condition takes shows in General.
        { u"[<10]0\" Wow\"", 12.5, "12.5" },
        { u"[=-10]0\" Wow\"", -9, "-9" },
        { u"[==1]\"one\";0", 1, "one" },
        { u"[RED]0.0", 1.25, "1.3" },
        { u"[Color10]0", 4, "4" },
        { u"\"a;b\"0", 1, "a;b1" },
        { u"0\\;0", 12, "1;2" },
        { u"[Blue][>0]0;[Red]0", -2, "2" },
        { u"[", 1, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(String::Create(c.code).get()) + " @ " + std::to_string(c.value));
        EXPECT_EQ(RenderCode(c.code, c.value), c.expected);
    }
}

TEST(NumberFormatCode, SectionsParse)
{
    const struct {
        const char16_t* code;
        uint32_t sections;
        uint32_t index;
        // The section text after parsing: colour and condition tags are gone and a currency tag
        // has become a quoted literal. A tag that is not recognised stays, as "[Color57]0" shows.
        const char* format;
        // Packed as red, green, blue, alpha from the high byte down, so opaque red is 0xFF0000FF.
        uint32_t color;
        // Sections without a written condition get one from their position. The first of two takes
        // zero as well (>= 0), the first of three does not (> 0) because the third is there for
        // it, and a fourth is for text.
        int32_t op;
        double value;
    } cases[] = {
        { u"#,##0_);[Red](#,##0)", 2, 1, "(#,##0)", 0xFF0000FF, NumFmtObj::kAny, 0 },
        { u"#,##0_);[Red](#,##0)", 2, 0, "#,##0_)", NumFmtObj::kNoColor, NumFmtObj::kGreaterOrEqual, 0 },
        { u"0;0;0", 3, 2, "0", NumFmtObj::kNoColor, NumFmtObj::kAny, 0 },
        { u"0;0;0", 3, 0, "0", NumFmtObj::kNoColor, NumFmtObj::kGreater, 0 },
        { u"_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", 4, 3, "_(@_)", NumFmtObj::kNoColor, NumFmtObj::kText, 0 },
        { u"[=100]0", 1, 0, "0", NumFmtObj::kNoColor, NumFmtObj::kEqual, 100 },
        { u"[==100]0", 1, 0, "0", NumFmtObj::kNoColor, NumFmtObj::kEqual, 100 },
        { u"[<>100]0", 1, 0, "0", NumFmtObj::kNoColor, NumFmtObj::kNotEqual, 100 },
        { u"[red]0", 1, 0, "0", 0xFF0000FF, NumFmtObj::kAny, 0 },
        { u"[Color3]0", 1, 0, "0", 0xFF0000FF, NumFmtObj::kAny, 0 },
        { u"[Color10]0", 1, 0, "0", 0x008000FF, NumFmtObj::kAny, 0 },
        { u"[Color57]0", 1, 0, "[Color57]0", NumFmtObj::kNoColor, NumFmtObj::kAny, 0 },
        { u"[$€-2] 0", 1, 0, "\"€\" 0", NumFmtObj::kNoColor, NumFmtObj::kAny, 0 },
        { u"0;", 2, 1, "", NumFmtObj::kNoColor, NumFmtObj::kAny, 0 },
        { u"", 1, 0, "", NumFmtObj::kNoColor, NumFmtObj::kAny, 0 },
        { u"\\;;0", 2, 0, "\\;", NumFmtObj::kNoColor, NumFmtObj::kGreaterOrEqual, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(String::Create(c.code).get()));
        Ref<NumberFormatter> formatter = NumberFormatter::Create(String::Create(c.code).get());
        ASSERT_EQ(formatter->GetFmtDetsCount(), c.sections);
        const NumFmtObj* section = formatter->GetFmtDetsObj(c.index);
        EXPECT_EQ(U8(section->GetFormatString()), c.format);
        EXPECT_EQ(section->GetColor(), c.color);
        EXPECT_EQ(section->GetOperator(), c.op);
        EXPECT_EQ(section->GetValue(), c.value);
    }
    // The long system date replaces a "[$-F800]" date code whole.
    LocaleScope locale;
    Ref<NumberFormatter> longDate = NumberFormatter::Create(String::Create(u"[$-F800]dddd, mmmm dd, yyyy").get());
    // Nothing of the written code survives: the weekday and the two-digit day are both gone.
    EXPECT_EQ(U8(longDate->GetFmtDetsObj(0)->GetFormatString()), "mmmm d, yyyy");
}

// A single section containing "@" also serves as the text section. When the code has none, as with
// "0.00", the text comes back unchanged and without a colour.
TEST(NumberFormatCode, TextValuesUseTheTextSection)
{
    const struct {
        const char16_t* code;
        const char* expected;
        uint32_t color;
    } cases[] = {
        { u"0;0;0;\"<\"@\">\"", "<abc>", NumFmtObj::kNoColor },
        { u"0;0;0;[Blue]@", "abc", 0x0000FFFF },
        { u"@\" units\"", "abc units", NumFmtObj::kNoColor },
        { u"0.00", "abc", NumFmtObj::kNoColor },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(String::Create(c.code).get()));
        Ref<NumberFormatter> formatter = NumberFormatter::Create(String::Create(c.code).get());
        RefPtr<String> text = formatter->GetFmtTextString(nullptr, String::Create(u"abc").get());
        EXPECT_EQ(U8(text.get()), c.expected);
        EXPECT_EQ(formatter->GetColorForText(), c.color);
    }
}

// The check has to come before section choice, since even "@" and General must give "#NUM!" and no
// section may see a value it cannot turn into digits or a date.
TEST(NumberFormatHostile, NonFiniteValuesNeverReachASection)
{
    LocaleScope locale;
    const double values[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity() };
    for (const char16_t* code :
        { u"General", u"0.00", u"0.00E+00", u"# ?/?", u"yyyy-mm-dd", u"[h]:mm", u"0%", u"@", u"0;-0;0;@" }) {
        for (double value : values) {
            SCOPED_TRACE(U8(String::Create(code).get()) + " @ " + std::to_string(value));
            EXPECT_EQ(RenderCode(code, value), "#NUM!");
        }
    }
    // An infinite exponent gives 0, not infinity, so the result stays finite.
    EXPECT_EQ(WorkbookHelper::Pow10(std::numeric_limits<double>::infinity()), 0);
}

// No exact text is expected here. The test holds if each render returns and its length stays in
// proportion to the code.
TEST(NumberFormatHostile, HostileCodesEndQuicklyWithBoundedText)
{
    LocaleScope locale;
    std::u16string longCode(1u << 20, u'0');
    std::u16string manySections;
    for (int i = 0; i < 10000; ++i)
        manySections += u"0;";
    std::u16string nested(10000, u'[');
    nested += u"0";
    std::u16string decimals = u"0." + std::u16string(10000, u'0');
    std::u16string longTag = u"[$" + std::u16string(1u << 20, u'x') + u"-409]0";
    // The short codes aim at number limits: a zero denominator, one of 23 digits that exceeds 64
    // bits, a condition value of 1e400 that exceeds a double, and a locale tag with all 32 bits
    // set.
    const std::u16string codes[] = {
        longCode,
        manySections,
        nested,
        decimals,
        u"\"unclosed",
        u"[Red",
        u"0\\",
        u"0_",
        u"0*",
        u"0E",
        u"0E+",
        u"# " + std::u16string(15, u'?') + u"/" + std::u16string(15, u'?'),
        u"# ?/0",
        u"# ?/1000000000000000",
        u"# ?/99999999999999999999999",
        u"[<1e400]0;0",
        u"[$-FFFFFFFF]0",
        u"[$-FFFFFFFF]yyyy",
        longTag,
        u"[hhhhhhhhhhhhhhhhhhhhhhhhhhhhhh]",
    };
    for (const std::u16string& code : codes) {
        // Long codes are named by length, which keeps a million characters out of the failure
        // message.
        SCOPED_TRACE(code.size() > 60 ? std::to_string(code.size()) + " units" : U8(String::Create(code).get()));
        for (double value : { 0.0, -1.5, 3.14159, 1e300, 45000.5 }) {
            Ref<NumberFormatter> formatter = NumberFormatter::Create(String::Create(code).get());
            FmtDets details;
            RefPtr<MutableString> text = formatter->GetFmtNumberString(value, &details, 0, 2, false);
            if (text) {
                // The fixed allowance covers digits that come from the value and not from the
                // code: 1e300 needs 301 digits even in a one-digit section.
                EXPECT_LE(text->Length(), code.size() + 2000);
            }
        }
    }
}

} // namespace
} // namespace kelmo
