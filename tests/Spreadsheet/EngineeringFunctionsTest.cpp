// Trigonometry, CORREL, NORMDIST, PERMUT and COMBIN, the base conversions
// and the Bessel functions through the whole road: the formula parsed in
// file syntax, placed in a sheet and evaluated there.

#include "FunctionTestSupport.h"

#include "Engine/Spreadsheet/Functions/Maths/BaseConversionFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/BesselFunctionHandler.h"
#include "Engine/Spreadsheet/Functions/Maths/CombinFunctionHandler.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"
#include "Engine/Spreadsheet/Tables/SpreadsheetTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

// Checks worksheet functions by evaluating formulas in a sheet and comparing what is shown, as
// text or within a tolerance. RunEngineeringCases serves the table-driven tests and gives each
// case a sheet of its own, so a case depends on its own inputs alone. The first SUBTOTAL test
// instead fills one sheet and reads all its cases from it, while the filter test builds a new
// sheet and table for each case. ConversionsMatchTwosComplement calls the conversion handler
// directly, and the last test places number contents in A1 itself.
struct Input {
    const char16_t* cell;
    // Goes through FunctionSheet::Set: a leading apostrophe makes the rest text, as in 'x, and a
    // leading equals sign makes a formula, as in =1/0.
    const char16_t* typed;
};

// expected is the shown value, or a number compared within tolerance when
// tolerance is set.
struct EngineeringCase {
    const char16_t* formula;
    const char* expected;
    // Set in order before the formula is evaluated. A case that needs a tolerance but no inputs
    // has to write {} here, because the members are filled by position.
    std::vector<Input> inputs = {};
    // An absolute distance, so it has to grow with the result: 1e286 on COMBIN(1000,500), about
    // 2.7e+299, still asks for some 13 matching digits. At 0 the shown text must match to the last
    // character.
    double tolerance = 0;
};

// A failed ASSERT returns from this function, so the cases after it do not run; a failed EXPECT
// reports its case and the loop goes on.
void RunEngineeringCases(const std::vector<EngineeringCase>& cases)
{
    LocaleScope locale;
    for (const EngineeringCase& c : cases) {
        // All cases fail at the same few source lines, so the trace is what tells which formula
        // was being checked.
        SCOPED_TRACE(U8(S(c.formula).get()));
        // A new sheet for each case keeps cells from leaking: one SIN case puts 1 in A1, and the
        // next one relies on A1 being empty and counting as 0.
        FunctionSheet sheet;
        for (const Input& input : c.inputs)
            ASSERT_TRUE(sheet.Set(input.cell, input.typed));
        const std::string shown = sheet.Show(c.formula);
        if (c.tolerance > 0) {
            char* end = nullptr;
            const double got = std::strtod(shown.c_str(), &end);
            // strtod returns 0 for text such as #NUM!, which could pass as a value near 0, so the
            // whole text must be used up. An empty text also leaves end on the terminator, hence
            // the separate check for it.
            ASSERT_TRUE(end && *end == 0 && !shown.empty()) << shown;
            EXPECT_NEAR(got, std::strtod(c.expected, nullptr), c.tolerance) << shown;
        } else {
            EXPECT_EQ(shown, c.expected);
        }
    }
}

TEST(EngineeringFunctions, Trigonometry)
{
    // Comparisons such as SIN("0.5")=SIN(0.5) are decided inside the sheet and show TRUE, so no
    // digits need to be written out. ATAN2 takes x first and y second: ATAN2(0,5) is a quarter
    // turn and ATAN2(-1,0) is pi. Logical arguments differ by function: SIN takes TRUE as 1,
    // SQRTPI answers #VALUE!.
    RunEngineeringCases({
        { u"=SIN(PI()/2)", "1" },
        { u"=SIN(30)", "-0.9880316240928618" },
        { u"=SIN(\"0.5\")=SIN(0.5)", "TRUE" },
        { u"=SIN(TRUE)=SIN(1)", "TRUE" },
        { u"=SIN(\"abc\")", "#VALUE!" },
        { u"=SIN(A1:A2)", "#VALUE!", { { u"A1", u"1" }, { u"A2", u"2" } } },
        { u"=SIN(A1)", "0" },
        { u"=COS(0)", "1" },
        { u"=TAN(0)", "0" },
        { u"=ASIN(1.0000001)", "#NUM!" },
        { u"=ACOS(-2)", "#NUM!" },
        { u"=ASIN(1)", "1.5707963267948966" },
        { u"=ATAN(1)", "0.7853981633974483" },
        { u"=ACOSH(1)", "0" },
        { u"=ACOSH(0.5)", "#NUM!" },
        { u"=ATANH(1)", "#NUM!" },
        { u"=ATANH(-1)", "#NUM!" },
        { u"=ATANH(0.5)", "0.5493061443340549", {}, 1e-15 },
        { u"=ASINH(0)", "0" },
        { u"=SINH(0)", "0" },
        { u"=COSH(0)", "1" },
        { u"=TANH(1000)", "1" },
        // Overflow is no number a cell can show.
        { u"=SINH(1000)", "#NUM!" },
        { u"=COSH(-1000)", "#NUM!" },
        { u"=SIN(1/0)", "#DIV/0!" },
        { u"=ATAN2(1,1)", "0.7853981633974483" },
        // The quadrant follows both signs.
        { u"=ATAN2(-1,-1)", "-2.356194490192345" },
        { u"=ATAN2(0,5)", "1.5707963267948966" },
        { u"=ATAN2(0,-5)", "-1.5707963267948966" },
        { u"=ATAN2(-1,0)", "3.141592653589793" },
        { u"=ATAN2(0,0)", "#DIV/0!" },
        { u"=ATAN2(\"abc\",5)", "#VALUE!" },
        { u"=ATAN2(1)", "#ARG!" },
        { u"=DEGREES(PI())", "180" },
        { u"=RADIANS(180)=PI()", "TRUE" },
        { u"=DEGREES(\"x\")", "#VALUE!" },
        { u"=SQRTPI(1)=SQRT(PI())", "TRUE" },
        { u"=SQRTPI(TRUE)", "#VALUE!" },
        { u"=SQRTPI(-1)", "#NUM!" },
        { u"=SQRTPI(A1)", "0" },
    });
}

TEST(EngineeringFunctions, CorrelNormDistAndCombinatorics)
{
    // B4 holds text and A4 stays empty, so the fourth pair tests what is dropped and what counts
    // as 0.
    const std::vector<Input> pairs = {
        { u"A1", u"1" },
        { u"A2", u"2" },
        { u"A3", u"3" },
        { u"B1", u"2" },
        { u"B2", u"4" },
        { u"B3", u"7" },
        { u"B4", u"'x" },
    };
    // Over whole columns the empty rows join as pairs of 0 and 0, which moves the coefficient from
    // about 0.993 for the three pairs alone to about 0.997, hence FALSE. The cumulative NORMDIST
    // at 0 is pinned to its approximation: an exact 0.5 lies 1.5e-8 away and would fail the 1e-8
    // tolerance. PERMUT and COMBIN cut fractions off, so 5.9 and 2.9 give 5*4 = 20.
    RunEngineeringCases({
        { u"=CORREL({1,2,3},{2,4,6})", "1", {}, 1e-12 },
        { u"=CORREL({1,2,3},{3,2,1})", "-1", {}, 1e-12 },
        { u"=CORREL(A1:A3,B1:B4)", "#N/A", pairs },
        { u"=CORREL(5,B1:B3)", "#N/A", pairs },
        { u"=CORREL(5,B1)", "#DIV/0!", pairs },
        { u"=CORREL(5,6)", "#DIV/0!" },
        { u"=CORREL(\"a\",B1:B3)", "#VALUE!", pairs },
        // The empty A4 counts 0 but the text in B4 drops the pair: the
        // coefficient of (1,2), (2,4), (3,7).
        { u"=CORREL(A1:A4,B1:B4)=CORREL({1,2,3},{2,4,7})", "TRUE", pairs },
        { u"=CORREL(A1:A3,B1:B3)", "#DIV/0!", { { u"A1", u"1" }, { u"A2", u"=1/0" }, { u"B1", u"1" } } },
        { u"=CORREL({1,1,1},{2,2,2})", "#DIV/0!" },
        // One pair left once the text drops the other; the empty places of
        // a pair take part as 0.
        { u"=CORREL(A1:A2,B1:B2)", "#DIV/0!", { { u"A1", u"1" }, { u"B1", u"2" }, { u"A2", u"'x" } } },
        { u"=CORREL(A1:A2,B1:B2)", "1", { { u"A1", u"1" }, { u"B1", u"2" } } },
        // Two whole columns pass; a whole sheet is refused, not buffered.
        { u"=CORREL(A:A,B:B)=CORREL({1,2,3},{2,4,7})", "FALSE", pairs },
        { u"=CORREL(A:XFD,A:XFD)", "#NUM!", pairs },
        { u"=NORMDIST(0,0,1,FALSE)", "0.398942280", {}, 1e-9 },
        { u"=NORMDIST(0,0,1,TRUE)", "0.500000015", {}, 1e-8 },
        { u"=NORMDIST(1,0,0,TRUE)", "#NUM!" },
        { u"=NORMDIST(\"a\",0,1,TRUE)", "#VALUE!" },
        { u"=NORMDIST(1,0,1,2)=NORMDIST(1,0,1,TRUE)", "TRUE" },
        { u"=PERMUT(5,2)", "20" },
        { u"=COMBIN(5,2)", "10" },
        { u"=PERMUT(5.9,2.9)", "20" },
        { u"=COMBIN(2,5)", "#NUM!" },
        { u"=COMBIN(-1,0)", "#NUM!" },
        { u"=COMBIN(\"a\",1)", "#VALUE!" },
        // A range stands for the cell in the formula's row, as everywhere.
        { u"=COMBIN(A1:A3,1)", "#VALUE!", pairs },
        // Products of k factors, not quotients of overflowing factorials.
        { u"=COMBIN(200,2)", "19900" },
        { u"=PERMUT(200,2)", "39800" },
        { u"=COMBIN(1000,500)", "2.7028824094543644e+299", {}, 1e286 },
        { u"=COMBIN(2147483647,1)", "2147483647" },
        { u"=COMBIN(2147483647,1000000000)", "#NUM!" },
        { u"=PERMUT(1E+300,2)", "#NUM!" },
        { u"=COMBIN(0,0)", "1" },
    });
}

TEST(EngineeringFunctions, BaseConversions)
{
    // A text of ten digits carries the sign in its top bit, a shorter one is positive: FFFFFFFE00
    // is -512 and fits ten binary digits, FFFFFFFDFF is -513 and does not. The places argument
    // pads a positive result and fails when it is too small, but a negative result keeps its ten
    // digits: DEC2BIN(-5,3) is 1024-5 = 1019 in binary. Text results are shown in quotes, decimal
    // ones are plain numbers.
    RunEngineeringCases({
        { u"=BIN2DEC(\"1111111111\")", "-1" },
        { u"=BIN2DEC(\"0111111111\")", "511" },
        { u"=BIN2DEC(101)", "5" },
        { u"=BIN2DEC(\"2\")", "#NUM!" },
        { u"=BIN2DEC(\"11111111111\")", "#NUM!" },
        { u"=BIN2DEC(A1)", "0" },
        { u"=BIN2DEC(TRUE)", "#VALUE!" },
        { u"=DEC2BIN(-1)", "\"1111111111\"" },
        { u"=DEC2BIN(511)", "\"111111111\"" },
        { u"=DEC2BIN(-512)", "\"1000000000\"" },
        { u"=DEC2BIN(512)", "#NUM!" },
        { u"=DEC2BIN(3.9)", "\"11\"" },
        { u"=DEC2BIN(TRUE)", "#VALUE!" },
        { u"=DEC2BIN(\"abc\")", "#VALUE!" },
        { u"=DEC2BIN(2^32+5)", "#NUM!" },
        { u"=DEC2BIN(A1:A2)", "#VALUE!", { { u"A1", u"1" }, { u"A2", u"2" } } },
        { u"=DEC2BIN(1,2)", "\"01\"" },
        { u"=DEC2BIN(5,2)", "#NUM!" },
        { u"=DEC2BIN(-5,3)", "\"1111111011\"" },
        { u"=DEC2HEX(255,1000000)", "#NUM!" },
        { u"=DEC2OCT(8,-1)", "#NUM!" },
        { u"=HEX2BIN(\"F\",TRUE)", "#VALUE!" },
        { u"=DEC2OCT(-1)", "\"7777777777\"" },
        { u"=DEC2HEX(-1)", "\"FFFFFFFFFF\"" },
        { u"=DEC2HEX(255)", "\"FF\"" },
        { u"=DEC2HEX(-549755813888)", "\"8000000000\"" },
        { u"=DEC2HEX(1E+300)", "#NUM!" },
        { u"=HEX2DEC(\"ff\")", "255" },
        { u"=HEX2DEC(\"FFFFFFFFFF\")", "-1" },
        { u"=HEX2DEC(\"G1\")", "#NUM!" },
        { u"=HEX2DEC(\" 1\")", "#NUM!" },
        { u"=HEX2BIN(\"1FF\")", "\"111111111\"" },
        { u"=HEX2BIN(\"200\")", "#NUM!" },
        { u"=HEX2BIN(\"FFFFFFFE00\")", "\"1000000000\"" },
        { u"=HEX2BIN(\"FFFFFFFDFF\")", "#NUM!" },
        { u"=HEX2OCT(\"1FFFFFFF\")", "\"3777777777\"" },
        { u"=OCT2HEX(7777777777)", "\"FFFFFFFFFF\"" },
        { u"=BIN2HEX(\"1111111111\")", "\"FFFFFFFFFF\"" },
        { u"=OCT2DEC(7777777777)", "-1" },
        { u"=OCT2DEC(\"7777777777\")", "-1" },
        { u"=OCT2DEC(8)", "#NUM!" },
        { u"=OCT2BIN(\"7777777000\")", "\"1000000000\"" },
        { u"=BIN2OCT(\"1000000000\")", "\"7777777000\"" },
        { u"=BIN2DEC(\"-0\")", "#NUM!" },
        { u"=BIN2DEC(1.5)", "#NUM!" },
    });
}

// Every ten-digit binary text and a spread of octal and hexadecimal ones
// against the two's-complement reading.
TEST(EngineeringFunctions, ConversionsMatchTwosComplement)
{
    // One error object is passed to every call below, so a failure recorded in either loop is
    // still seen by the check after them.
    Ref<WorksheetError> errors = WorksheetError::Create();
    for (int32_t bits = 0; bits < 1024; ++bits) {
        std::u16string text;
        for (int b = 9; b >= 0; --b)
            text += (bits >> b) & 1 ? u'1' : u'0';
        // The top bit weighs -512 instead of 512: 1000000000 reads as -512 and 1111111111 as -1.
        const int32_t expected = bits >= 512 ? bits - 1024 : bits;
        ASSERT_EQ(BaseConversionFunctionHandler::Bin2Dec(text, errors.get()), expected);
        std::optional<std::u16string> back = BaseConversionFunctionHandler::Dec2Bin(expected, errors.get());
        ASSERT_TRUE(back);
        std::u16string padded = *back;
        // Dec2Bin writes a value from 0 up without leading zeros, so 5 comes back as 101 and needs
        // seven zeros to match the ten-digit text. Negative values already fill all ten digits.
        if (expected >= 0)
            padded.insert(0, 10 - padded.size(), u'0');
        ASSERT_EQ(padded, text);
    }
    // A fixed start makes each run check the same numbers. It must not be 0, since the shifts and
    // XORs below would then yield 0 for ever.
    uint64_t seed = 88172645463325252ull;
    for (int i = 0; i < 10000; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        // Keeps the low 40 bits, which is what ten hexadecimal digits of four bits hold.
        const int64_t hex = int64_t(seed & ((int64_t(1) << 40) - 1));
        // From 2^39 up the sign bit is set, so 2^40 is taken off: 2^40-1 becomes -1. All these
        // values are exact in the double passed to Dec2Hex.
        const int64_t signedHex = hex >= (int64_t(1) << 39) ? hex - (int64_t(1) << 40) : hex;
        std::optional<std::u16string> text = BaseConversionFunctionHandler::Dec2Hex(double(signedHex), errors.get());
        ASSERT_TRUE(text);
        ASSERT_EQ(BaseConversionFunctionHandler::Hex2Dec(*text, errors.get()), signedHex);
        // The shift leaves 30 bits, the content of ten octal digits. Taking off 2^29 spreads them
        // over -2^29 to 2^29-1, the full signed range.
        const int32_t oct = int32_t(seed >> 34) - (1 << 29);
        std::optional<std::u16string> octal = BaseConversionFunctionHandler::Dec2Oct(oct, errors.get());
        ASSERT_TRUE(octal);
        ASSERT_EQ(BaseConversionFunctionHandler::Oct2Dec(*octal, errors.get()), oct);
    }
    // Has to stand before the refused text below, which sets an error on this same object.
    EXPECT_FALSE(errors->HasError());
    // Ten thousand digits are refused at once.
    EXPECT_FALSE(BaseConversionFunctionHandler::CheckHexadecimalString(std::u16string(10000, u'F'), errors.get()));
    // The refusal must be recorded as an error as well as returned as false.
    EXPECT_TRUE(errors->HasError());
}

TEST(EngineeringFunctions, Bessel)
{
    // The order loses its fraction, so 1.9 acts as 1, yet -0.5 is refused rather than cut to 0.
    // BESSELK and BESSELY need x above 0. For negative x, BESSELI changes sign with an odd order
    // and not with an even one. Large orders part ways: at x = 1, BESSELI sinks to 0 at order
    // 100000, while BESSELK outgrows a double at 10000 and gives #NUM!.
    RunEngineeringCases({
        { u"=BESSELJ(1.5,1.9)=BESSELJ(1.5,1)", "TRUE" },
        { u"=BESSELJ(1.5,-0.5)", "#NUM!" },
        { u"=BESSELJ(0,0)", "1" },
        { u"=BESSELI(0,0)", "1" },
        { u"=BESSELI(0,2)", "0" },
        { u"=BESSELI(-2,3)=-BESSELI(2,3)", "TRUE" },
        { u"=BESSELI(-2,2)=BESSELI(2,2)", "TRUE" },
        { u"=BESSELK(0,1)", "#NUM!" },
        { u"=BESSELY(0,0)", "#NUM!" },
        { u"=BESSELK(-1,1)", "#NUM!" },
        { u"=BESSELY(-1,1)", "#NUM!" },
        { u"=BESSELJ(A1,0)", "1" },
        { u"=BESSELJ(\"3\",0)=BESSELJ(3,0)", "TRUE" },
        { u"=BESSELJ(TRUE,0)", "#VALUE!" },
        { u"=BESSELJ(1,TRUE)", "#VALUE!" },
        { u"=BESSELJ(A1:A2,1)", "#VALUE!" },
        // Published values, within the approximations' accuracy.
        { u"=BESSELI(1.5,1)", "0.981666428", {}, 1e-7 },
        { u"=BESSELI(5,0)", "27.23987182", {}, 1e-5 },
        { u"=BESSELJ(1.9,2)", "0.329925727692387", {}, 1e-12 },
        { u"=BESSELK(1.5,1)", "0.277387804", {}, 1e-7 },
        { u"=BESSELK(3,2)", "0.061510458", {}, 1e-7 },
        { u"=BESSELY(2.5,1)", "0.145918137966786", {}, 1e-12 },
        // The recurrence starts above x as well as the order.
        { u"=BESSELI(100,3)", "1.02627401756519e+42", {}, 1e36 },
        { u"=BESSELI(800,1)", "#NUM!" },
        // Orders past the cap answer at once.
        { u"=BESSELI(1,1E+9)", "#NUM!" },
        { u"=BESSELK(1,2147483648)", "#NUM!" },
        { u"=BESSELK(1,10000)", "#NUM!" },
        { u"=BESSELI(1,100000)", "0" },
    });
}

} // namespace
} // namespace kelmo::sheettest

namespace kelmo::sheettest {
namespace {

// Has no inputs of its own, because all cases read the one sheet filled before them.
struct SubtotalCase {
    const char16_t* formula;
    const char* expected;
};

// A1:A5 hold 1 to 5 with row 2 hidden; C1:C3 hold 1, the text 5 and TRUE;
// D1:D3 hold texts only; E1:E3 4, 5, 6 and F2 a text.
TEST(EngineeringFunctions, SubtotalAndSumProduct)
{
    LocaleScope locale;
    FunctionSheet sheet;
    // Column H is left empty for SUMPRODUCT(H1), and E4 exists only as part of a range of the
    // wrong length. G1 comes to 3, as code 9 counts the hidden A2; with A3 the outer SUBTOTAL
    // gives 6.
    const Input inputs[] = {
        { u"A1", u"1" },
        { u"A2", u"2" },
        { u"A3", u"3" },
        { u"A4", u"4" },
        { u"A5", u"5" },
        { u"C1", u"1" },
        { u"C2", u"'5" },
        { u"C3", u"TRUE" },
        { u"D1", u"'a" },
        { u"D2", u"'b" },
        { u"E1", u"4" },
        { u"E2", u"5" },
        { u"E3", u"6" },
        { u"F1", u"4" },
        { u"F2", u"'x" },
        { u"F3", u"6" },
        { u"G1", u"=SUBTOTAL(9,A1:A2)" },
    };
    for (const Input& input : inputs)
        ASSERT_TRUE(sheet.Set(input.cell, input.typed));
    // Rows are counted from 0 here, so this hides sheet row 2. Code 9 over A1:A5 still gives 15,
    // while 109 leaves out the 2 and gives 13.
    sheet.GetSheet()->GetOrCreateRow(1)->SetHidden(true);
    // Text that reads as a number counts in C1:C3 and TRUE does not: the sum is 1+5 = 6 and the
    // count 2. With no numbers at all, the product is 1, the maximum 0 and the average #DIV/0!.
    // SUMPRODUCT takes text and TRUE as 0, so 1:99 with itself adds the squares of the numbers: 55
    // in A, 1 in C, 77 in E, 52 in F and 9 in G, together 194.
    const SubtotalCase cases[] = {
        { u"=SUBTOTAL(9,A1:A5)", "15" },
        { u"=SUBTOTAL(109,A1:A5)", "13" },
        { u"=SUBTOTAL(109,A2)", "0" },
        { u"=SUBTOTAL(9,A2)", "2" },
        { u"=SUBTOTAL(109,A:A)", "13" },
        { u"=SUBTOTAL(2,C1:C3)", "2" },
        { u"=SUBTOTAL(3,C1:C3)", "3" },
        { u"=SUBTOTAL(9,C1:C3)", "6" },
        { u"=SUBTOTAL(6,D1:D3)", "1" },
        { u"=SUBTOTAL(4,D1:D3)", "0" },
        { u"=SUBTOTAL(1,D1:D3)", "#DIV/0!" },
        { u"=SUBTOTAL(9.7,C1:C3)", "6" },
        { u"=SUBTOTAL(12,C1:C3)", "#VALUE!" },
        { u"=SUBTOTAL(100,C1:C3)", "#VALUE!" },
        { u"=SUBTOTAL(0.5,C1:C3)", "#VALUE!" },
        { u"=SUBTOTAL(A1:A1,C1:C3)", "#VALUE!" },
        { u"=SUBTOTAL(9,5)", "#VALUE!" },
        { u"=SUBTOTAL(7,A1)", "#DIV/0!" },
        { u"=SUBTOTAL(8,A1)", "0" },
        { u"=SUBTOTAL(1,A1:A5)", "3" },
        { u"=SUBTOTAL(4,A1:A5)", "5" },
        { u"=SUBTOTAL(105,A1:A5)", "1" },
        { u"=SUBTOTAL(10,A1:A5)", "2.5" },
        { u"=SUBTOTAL(11,A1:A5)", "2" },
        // A cell holding a SUBTOTAL adds its value too.
        { u"=SUBTOTAL(9,G1:G1,A3)", "6" },
        { u"=SUMPRODUCT(A1:A3,E1:E3)", "32" },
        { u"=SUMPRODUCT(A1:A3,F1:F3)", "22" },
        { u"=SUMPRODUCT(A1:A3,E1:E4)", "#VALUE!" },
        { u"=SUMPRODUCT(A1:A3)", "6" },
        { u"=SUMPRODUCT(H1)", "#VALUE!" },
        { u"=SUMPRODUCT(5)", "5" },
        { u"=SUMPRODUCT(\"a\")", "#VALUE!" },
        { u"=SUMPRODUCT({1,2},{3,4})", "11" },
        { u"=SUMPRODUCT(A:A,E:E)", "32" },
        // Whole rows across every column: only the used part is walked.
        { u"=SUMPRODUCT(1:99,1:99)", "194" },
        { u"=SUMPRODUCT((A1:A5>1)*(A1:A5<5))", "3" },
        { u"=SUMPRODUCT(A1:A3*2,E1:E3)", "64" },
        { u"=SUMPRODUCT(A1:A3,#N/A)", "#N/A" },
        { u"=SUMPRODUCT({1,2}*{3,4})", "11" },
    };
    for (const SubtotalCase& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        EXPECT_EQ(sheet.Show(c.formula), c.expected);
    }
}

// A table over A1:B6 (header row 1, data rows 2 to 6, B holding 10 to 50)
// with rows 3 and 5 hidden, and a second column of numbers in D1:D8
// beside it. While the table's filter has criteria its hidden rows are
// rows the filter leaves out, which every code skips (1 to 11 too), in
// any range that crosses them; a hidden row outside it counts for 1 to 11.
TEST(EngineeringFunctions, SubtotalLeavesOutRowsAFilterHides)
{
    LocaleScope locale;
    struct FilterCase {
        // Handed to the table's SetFiltering. The hidden rows are the same either way, so a
        // different answer to the same formula comes from this flag.
        bool filtering;
        const char16_t* formula;
        const char* expected;
    };
    // Without rows 3 and 5, column B adds 10+30+50 = 90. D1:D8 adds up to 36, less 3 and 5 for the
    // filtered rows is 28, and less 8 for the row hidden outside the table is 20.
    const FilterCase cases[] = {
        { true, u"=SUBTOTAL(9,B2:B6)", "90" },
        { true, u"=SUBTOTAL(109,B2:B6)", "90" },
        { true, u"=SUBTOTAL(2,B2:B6)", "3" },
        { true, u"=SUBTOTAL(1,B2:B6)", "30" },
        { true, u"=SUBTOTAL(9,B3)", "0" },
        { true, u"=SUBTOTAL(9,Sales[Amount])", "90" },
        // D3 and D5 are in the table's rows: their row is filtered out.
        { true, u"=SUBTOTAL(9,D1:D8)", "28" },
        // Row 8 is hidden outside the table: only 101 to 111 skip it.
        { true, u"=SUBTOTAL(109,D1:D8)", "20" },
        { false, u"=SUBTOTAL(9,B2:B6)", "150" },
        { false, u"=SUBTOTAL(109,B2:B6)", "90" },
        { false, u"=SUBTOTAL(9,B3)", "20" },
        { false, u"=SUBTOTAL(9,D1:D8)", "36" },
    };
    // Widens char by char, which is right for ASCII alone; the cell names and digits passed to it
    // are nothing else.
    auto wide = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()) + (c.filtering ? " filtering" : " not filtering"));
        FunctionSheet sheet;
        Ref<SpreadsheetTable> table = SpreadsheetTable::Create(nullptr);
        table->Setname(S(u"Sales").get());
        // The range includes the header row, so the data that Sales[Amount] stands for starts in
        // row 2.
        table->Setref(S(u"A1:B6").get());
        table->AddTableColumn(S(u"1").get(), S(u"Item").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        // Added second, so it belongs to column B. The name is what Sales[Amount] looks up, and it
        // matches the header typed into B1.
        table->AddTableColumn(S(u"2").get(), S(u"Amount").get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        table->SetFiltering(c.filtering);
        sheet.GetSheet()->AddTable(table.get());
        ASSERT_TRUE(sheet.Set(u"A1", u"'Item"));
        ASSERT_TRUE(sheet.Set(u"B1", u"'Amount"));
        for (int row = 2; row <= 6; ++row)
            ASSERT_TRUE(sheet.Set(wide("B" + std::to_string(row)), wide(std::to_string((row - 1) * 10))));
        // Each cell holds its own row number, so the amount missing from a sum tells which rows
        // were skipped.
        for (int row = 1; row <= 8; ++row)
            ASSERT_TRUE(sheet.Set(wide("D" + std::to_string(row)), wide(std::to_string(row))));
        // Counted from 0: these are sheet rows 3 and 5 inside the table and row 8 below it.
        for (int32_t row : { 2, 4, 7 })
            sheet.GetSheet()->GetOrCreateRow(row)->SetHidden(true);
        // F1 lies outside columns B and D, which the formulas read, and in a row that is not
        // hidden.
        EXPECT_EQ(sheet.Show(c.formula, u"F1"), c.expected);
    }
}

TEST(EngineeringFunctions, NonFiniteNumbersAreNumErrors)
{
    LocaleScope locale;
    const double strange[] = { std::nan(""), INFINITY, -INFINITY };
    // A1 takes the place of different arguments in turn, such as the deviation of NORMDIST, the
    // count of COMBIN and the order of BESSELK. Some of these would have a finite result, as
    // ATAN2(1,A1) does with infinity, so looking at the result alone would not be enough to give
    // #NUM!.
    const char16_t* formulas[] = { u"=SIN(A1)", u"=COS(A1)", u"=TAN(A1)", u"=ASIN(A1)", u"=SINH(A1)", u"=ATANH(A1)",
        u"=ASINH(A1)", u"=ATAN2(A1,1)", u"=ATAN2(1,A1)", u"=DEGREES(A1)", u"=RADIANS(A1)", u"=SQRTPI(A1)",
        u"=NORMDIST(A1,0,1,TRUE)", u"=NORMDIST(0,A1,1,FALSE)", u"=NORMDIST(0,0,A1,TRUE)", u"=PERMUT(A1,2)",
        u"=COMBIN(5,A1)", u"=DEC2BIN(A1)", u"=DEC2HEX(A1)", u"=BIN2DEC(A1)", u"=HEX2DEC(A1)", u"=BESSELI(A1,1)",
        u"=BESSELJ(A1,1)", u"=BESSELK(1,A1)", u"=BESSELY(A1,0)", u"=SUBTOTAL(9,A1)", u"=SUMPRODUCT(A1,2)" };
    for (double x : strange) {
        for (const char16_t* formula : formulas) {
            // The formula text is the same for all three values, so the trace names the value too.
            SCOPED_TRACE(U8(S(formula).get()) + " with " + ShowNumber(x));
            FunctionSheet sheet;
            Ref<Cell> cell = Cell::Create(sheet.GetSheet());
            // The number is built as cell content directly, so the exact double, NaN or infinity,
            // reaches the cell without being typed and parsed.
            auto number = adoptRef(new CellNumberContent(nullptr, x, false));
            cell->SetContent(number.get(), false);
            // Column 0 and row 0 are A1, the cell every formula in the list reads.
            sheet.GetSheet()->AddOrReplaceCell(0, 0, cell.get());
            EXPECT_EQ(sheet.Show(formula), "#NUM!");
        }
    }
}

} // namespace
} // namespace kelmo::sheettest
