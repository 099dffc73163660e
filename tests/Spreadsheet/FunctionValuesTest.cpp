// Values of the logical (IF, AND, OR, NOT, IFERROR, TRUE, FALSE) and basic
// maths functions through the whole road: the text parsed in file syntax,
// placed in a sheet and evaluated there.

#include "FunctionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelmo::sheettest {
namespace {

// One cell filled before the formula is evaluated. The text is in the form FunctionSheet::Set
// takes, so "5" is parsed into a value while "'5" stores the text 5. Both pointers are borrowed
// and are meant for literals.
struct Input {
    const char16_t* cell;
    const char16_t* typed;
};

// The expected text is in ShowValue's form: a text result keeps its quotes and a logical has none,
// so the text "TRUE" and the logical TRUE don't pass for each other.
struct ValueCase {
    const char16_t* formula;
    const char* expected;
    // The default lets a case leave the inputs out; its formula then sees an empty sheet.
    std::vector<Input> inputs = {};
};

// Each case gets a new FunctionSheet, so no cell or cached result carries over to the next one and
// cases can be added or reordered freely.
void RunCases(const std::vector<ValueCase>& cases)
{
    LocaleScope locale;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        FunctionSheet sheet;
        // Set returns null for a reference it can't read. The assertion then leaves RunCases, so
        // the cases after it are not run.
        for (const Input& input : c.inputs)
            ASSERT_TRUE(sheet.Set(input.cell, input.typed));
        // Show places the formula at Z100, so inputs should stay clear of that cell. Numbers are
        // printed in the shortest form that reads back to the same double, which makes this an
        // exact comparison.
        EXPECT_EQ(sheet.Show(c.formula), c.expected);
    }
}

// Points that are easy to break: an absent argument differs from an empty one (IF(FALSE,1) is
// FALSE, IF(FALSE,1,) is 0), an error in the branch not taken stays unseen, and AND reads "TRUE"
// given directly but skips text in cells, with #VALUE! when nothing else is left.
TEST(FunctionValues, Logical)
{
    // With an array condition the result takes the condition's size: {TRUE,FALSE} with {10,20,30}
    // gives {10,0} and drops the 30, while {TRUE,TRUE} with {10} has no second element and gives
    // {10,#N/A}.
    RunCases({
        { u"=IF(TRUE,1,2)", "1" },
        { u"=IF(FALSE,1)", "FALSE" },
        { u"=IF(FALSE,1,)", "0" },
        { u"=IF(TRUE,,2)", "0" },
        { u"=IF(\"TRUE\",1,2)", "1" },
        { u"=IF(\"abc\",1,2)", "#VALUE!" },
        { u"=IF(A1,1,2)", "2" },
        { u"=IF(1/0,1,2)", "#DIV/0!" },
        { u"=IF(TRUE,1,1/0)", "1" },
        { u"=IF(FALSE,1/0,3)", "3" },
        { u"=IF({TRUE,FALSE},1,2)", "{1,2}" },
        { u"=IF({TRUE,FALSE},{10,20,30},0)", "{10,0}" },
        { u"=IF({TRUE,TRUE},{10},0)", "{10,#N/A}" },
        { u"=IF({TRUE,FALSE},1)", "{1,FALSE}" },
        { u"=IF({\"x\",TRUE},1,2)", "{#VALUE!,1}" },
        { u"=IF(A1>0,\"yes\",\"no\")", "\"yes\"", { { u"A1", u"3" } } },
        { u"=IF(A1,\"t\")", "\"t\"", { { u"A1", u"2" } } },
        { u"=IF(TRUE,A1,0)", "0" },
        { u"=AND(TRUE,1)", "TRUE" },
        { u"=AND(TRUE,0)", "FALSE" },
        { u"=OR(FALSE,0)", "FALSE" },
        { u"=OR(0,2)", "TRUE" },
        { u"=AND(A1:A3)", "TRUE", { { u"A1", u"TRUE" }, { u"A2", u"'x" } } },
        { u"=AND(A1:A3)", "#VALUE!", { { u"A1", u"'x" } } },
        { u"=AND(\"TRUE\",1)", "TRUE" },
        { u"=AND(\"x\",TRUE)", "#VALUE!" },
        { u"=AND(A1)", "#VALUE!", { { u"A1", u"'TRUE" } } },
        { u"=AND(TRUE,1/0)", "#DIV/0!" },
        { u"=AND(A1:A2)", "#N/A", { { u"A1", u"TRUE" }, { u"A2", u"#N/A" } } },
        { u"=OR({0,0,1})", "TRUE" },
        { u"=NOT(0)", "TRUE" },
        { u"=NOT(2)", "FALSE" },
        { u"=NOT(\"FALSE\")", "TRUE" },
        { u"=NOT(\"abc\")", "#VALUE!" },
        { u"=NOT(A1)", "TRUE" },
        { u"=NOT(1/0)", "#DIV/0!" },
        { u"=NOT(A1:A2)", "#VALUE!", { { u"A1", u"1" }, { u"A2", u"0" } } },
        { u"=IFERROR(1/0,5)", "5" },
        { u"=IFERROR(3,5)", "3" },
        { u"=IFERROR(,5)", "0" },
        { u"=IFERROR(1/0,)", "0" },
        { u"=IFERROR(A1,\"caught\")", "\"caught\"", { { u"A1", u"#N/A" } } },
        { u"=TRUE()", "TRUE" },
        { u"=FALSE()", "FALSE" },
        // Wrong argument counts.
        { u"=IF(TRUE)", "#ARG!" },
        { u"=IF(TRUE,1,2,3)", "#ARG!" },
        { u"=NOT(1,2)", "#ARG!" },
        { u"=IFERROR(1)", "#ARG!" },
        { u"=TRUE(1)", "#ARG!" },
        { u"=AND()", "#ARG!" },
    });
}

// MOD takes the divisor's sign: -7 - 3 * floor(-7/3) is -7 + 9 = 2, and 7 with -3 gives 7 - 9 =
// -2. EVEN and ODD round away from zero, and the values above 3000000000 fail if a number passes
// through a 32-bit integer.
TEST(FunctionValues, Maths)
{
    RunCases({
        { u"=SUM(A1:A3)*2", "12", { { u"A1", u"1" }, { u"A2", u"2" }, { u"A3", u"3" } } },
        { u"=SUM(TRUE,1)", "2" },
        { u"=SUM(\"5\",1)", "6" },
        { u"=SUM(\"\",1)", "1" },
        { u"=SUM(\"abc\",1)", "#VALUE!" },
        { u"=SUM(A1)", "0", { { u"A1", u"'5" } } },
        // A one-cell range reads numeric text where a reference skips it.
        { u"=SUM(A1:A1)", "5", { { u"A1", u"'5" } } },
        { u"=SUM(A1:A1)", "#VALUE!", { { u"A1", u"'abc" } } },
        { u"=SUM(A1:A2)", "0", { { u"A1", u"'x" }, { u"A2", u"TRUE" } } },
        { u"=SUM(1,,2)", "3" },
        { u"=SUM({1,2,3;4,5,6})", "21" },
        { u"=SUM(A1:B2)", "#N/A", { { u"A1", u"1" }, { u"B2", u"#N/A" } } },
        { u"=PRODUCT(A1:C1)", "6", { { u"A1", u"2" }, { u"C1", u"3" } } },
        { u"=PRODUCT(A1:C1)", "6", { { u"A1", u"2" }, { u"B1", u"'x" }, { u"C1", u"3" } } },
        { u"=PRODUCT(2,3,0.5)", "3" },
        { u"=PRODUCT(\"x\")", "#VALUE!" },
        { u"=EVEN(1.5)", "2" },
        { u"=EVEN(3)", "4" },
        { u"=EVEN(-1)", "-2" },
        { u"=EVEN(0)", "0" },
        { u"=EVEN(3000000002)", "3000000002" },
        { u"=ODD(0)", "1" },
        { u"=ODD(2)", "3" },
        { u"=ODD(-0.5)", "-1" },
        { u"=FACT(5.9)", "120" },
        { u"=FACT(0)", "1" },
        { u"=FACT(170)", "7.257415615307994e+306" },
        { u"=FACT(171)", "#NUM!" },
        { u"=FACT(-1)", "#NUM!" },
        { u"=SQRT(A1)", "0" },
        { u"=LN(A1)", "#NUM!" },
        { u"=SQRT(-4)", "#NUM!" },
        { u"=SQRT(\"16\")", "4" },
        { u"=SQRT(A1)", "3", { { u"A1", u"'9" } } },
        { u"=SQRT(A1:A2)", "#VALUE!", { { u"A1", u"4" }, { u"A2", u"9" } } },
        { u"=ABS(-7.25)", "7.25" },
        { u"=EXP(1)", "2.718281828459045" },
        { u"=EXP(1000)", "#NUM!" },
        { u"=LOG10(1000)", "3" },
        { u"=LOG10(0)", "#NUM!" },
        { u"=POWER(2,10)", "1024" },
        { u"=POWER(\"2\",3)", "8" },
        { u"=POWER(0,0)", "#NUM!" },
        { u"=POWER(0,-1)", "#DIV/0!" },
        { u"=POWER(-8,1/3)", "#NUM!" },
        { u"=MOD(-7,3)", "2" },
        { u"=MOD(7,-3)", "-2" },
        { u"=MOD(5.5,2)", "1.5" },
        { u"=MOD(1,0)", "#DIV/0!" },
        { u"=MOD(10,3)", "1" },
        { u"=LOG(100)", "2" },
        { u"=LOG(8,2)", "3" },
        { u"=LOG(8,1)", "#DIV/0!" },
        { u"=LOG(8,0)", "#NUM!" },
        { u"=LOG(0,2)", "#NUM!" },
        { u"=INT(-2.5)", "-3" },
        { u"=INT(\"7.9\")", "7" },
        { u"=INT(\"x\")", "#VALUE!" },
        { u"=SIGN(-0.001)", "-1" },
        { u"=SIGN(0)", "0" },
        { u"=SIGN(\"x\")", "#VALUE!" },
        { u"=ISEVEN(\"4\")", "TRUE" },
        { u"=ISEVEN(TRUE)", "#VALUE!" },
        { u"=ISODD(-3.7)", "TRUE" },
        { u"=ISEVEN(2.9)", "TRUE" },
        { u"=ISEVEN(3000000001)", "FALSE" },
        { u"=ISODD(\"x\")", "#VALUE!" },
        { u"=ISODD(1/0)", "#DIV/0!" },
        { u"=PI()", "3.14159265358979" },
        { u"=PI(1)", "#ARG!" },
        { u"=SUM()", "#ARG!" },
    });
}

TEST(FunctionValues, PiTimesTwoIsTheFifteenDigitConstantDoubled)
{
    LocaleScope locale;
    FunctionSheet sheet;
    CellContentBase* value = sheet.Eval(u"=PI()*2");
    // Eval returns null when the cell could not be placed. Otherwise the value is borrowed from
    // the cell, so the sheet must outlive it.
    ASSERT_TRUE(value);
    // Exact equality is right here, since doubling a double loses nothing.
    EXPECT_EQ(value->GetNumberValue(nullptr, nullptr, nullptr), 6.28318530717958);
    // The two differ by only about 6e-15, so a comparison with a usual tolerance would not tell
    // them apart.
    EXPECT_NE(value->GetNumberValue(nullptr, nullptr, nullptr), 2 * M_PI);
}

TEST(FunctionValues, RandLiesInTheUnitInterval)
{
    LocaleScope locale;
    FunctionSheet sheet;
    double previous = -1;
    bool changed = false;
    // Each pass places a new formula cell at Z100, replacing the last one, so the number is copied
    // out before the next round.
    for (int i = 0; i < 200; ++i) {
        CellContentBase* value = sheet.Eval(u"=RAND()");
        ASSERT_EQ(WorkbookHelper::GetCellContentType(value, nullptr, nullptr), 2);
        const double x = value->GetNumberValue(nullptr, nullptr, nullptr);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 1);
        // The starting -1 marks that there is no earlier draw, so the first one never counts as a
        // change. Draws of 0.3, 0.3, 0.7 leave the flag false, false, then true.
        changed = changed || (previous >= 0 && x != previous);
        previous = x;
    }
    // One difference in 200 draws is enough; two equal neighbours are no failure.
    EXPECT_TRUE(changed);
}

// NaN and infinities reach a function only from outside (a value a back-end
// stored); every maths function answers #NUM! for them.
TEST(FunctionValues, NonFiniteNumbersFromCellsAreNumErrors)
{
    LocaleScope locale;
    const double strange[] = { std::nan(""), INFINITY, -INFINITY };
    // Some of these have an ordinary answer when simply computed, such as 0 for the exponential of
    // minus infinity, so the argument has to be checked and not just the result.
    const char16_t* formulas[] = { u"=SUM(A1)+0", u"=SUM(A1:A2)", u"=PRODUCT(A1,2)", u"=SQRT(A1)", u"=ABS(A1)",
        u"=EVEN(A1)", u"=ODD(A1)", u"=LOG10(A1)", u"=EXP(A1)", u"=FACT(A1)", u"=LN(A1)", u"=POWER(A1,2)", u"=MOD(A1,3)",
        u"=LOG(A1,2)", u"=SIGN(A1)", u"=INT(A1)", u"=ISEVEN(A1)", u"=ISODD(A1)" };
    for (double x : strange) {
        for (const char16_t* formula : formulas) {
            SCOPED_TRACE(U8(S(formula).get()) + " with " + ShowNumber(x));
            FunctionSheet sheet;
            Ref<Cell> cell = Cell::Create(sheet.GetSheet());
            // The cell is built by hand, as the number is to reach it without being parsed from
            // text. adoptRef takes over the new object's first reference.
            auto number = adoptRef(new CellNumberContent(nullptr, x, false));
            cell->SetContent(number.get(), false);
            // Column 0, row 0 is A1, which all the formulas read; it has to be in place before
            // Show evaluates.
            sheet.GetSheet()->AddOrReplaceCell(0, 0, cell.get());
            EXPECT_EQ(sheet.Show(formula), "#NUM!");
        }
    }
}

} // namespace
} // namespace kelmo::sheettest
