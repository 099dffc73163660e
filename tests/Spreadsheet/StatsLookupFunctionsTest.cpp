// The statistics, counting and extremes, criteria, lookup and reference
// functions through the whole road (typed in file syntax, placed in a sheet
// and evaluated there), with their hostile arguments, and the wildcard
// matcher of criteria on its own.

#include "FunctionTestSupport.h"

#include "Engine/Spreadsheet/Functions/Statistics/CellCriteria.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo::sheettest {
namespace {

// Types formulas into new sheets, evaluates them there and compares the displayed result with an
// expected string. Most tests are tables of StatsCase rows, whose StatsInput entries fill cells
// before the formula is shown; RunStatsCases gives every row a sheet of its own. Tests that need a
// second sheet, a generated formula or very long text build a FunctionSheet themselves. The
// wildcard matcher is also called directly, without a sheet. A leading apostrophe in typed input
// makes text, so '5 is the text 5 and not a number, a difference that many rows turn on.
struct StatsInput {
    const char16_t* cell;
    const char16_t* typed;
};

// One row of a table: the formula, its shown result, the cells to fill first and the cell that
// holds the formula. Left out, the inputs mean an empty sheet, and Z100 keeps the formula away
// from the filled cells. Rows that depend on position, such as =ROW() or a range that reaches its
// own formula, give another cell. Expected text puts strings in quotes and arrays in braces, with
// commas between columns and semicolons between rows.
struct StatsCase {
    const char16_t* formula;
    const char* expected;
    std::vector<StatsInput> inputs = {};
    const char16_t* at = u"Z100";
};

// Stops the table at the first input a sheet refuses, since the result would then mean nothing,
// but carries on after a wrong result so that one run reports all mismatches. The formula is
// traced because the rows share one EXPECT line.
void RunStatsCases(const std::vector<StatsCase>& cases)
{
    LocaleScope locale;
    for (const StatsCase& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        // Built inside the loop so that cells filled for one row cannot reach the next.
        FunctionSheet sheet;
        for (const StatsInput& input : c.inputs)
            ASSERT_TRUE(sheet.Set(input.cell, input.typed));
        EXPECT_EQ(sheet.Show(c.formula, c.at), c.expected);
    }
}

// Separates the plain functions from their A forms. AVERAGE sees just the 1. AVERAGEA takes the
// text as 0 and TRUE as 1, giving 2 / 3, and STDEVPA over 1, 0, 1 is the root of 2 / 9, about
// 0.4714.
const std::vector<StatsInput> kOneTextTrue = { { u"A1", u"1" }, { u"A2", u"'5" }, { u"A3", u"TRUE" } };
const std::vector<StatsInput> kOneToFive
    = { { u"A1", u"1" }, { u"A2", u"2" }, { u"A3", u"3" }, { u"A4", u"4" }, { u"A5", u"5" } };
// Holds 3 twice to test ties. Downwards the order is 7, 5, 3, 3, 1, so 3 has rank 3, or 3.5 as the
// average of places 3 and 4; upwards it has rank 2, or 2.5.
const std::vector<StatsInput> kRankList
    = { { u"A1", u"5" }, { u"A2", u"3" }, { u"A3", u"3" }, { u"A4", u"1" }, { u"A5", u"7" } };

TEST(StatsFunctions, AveragesDeviationsAndVariances)
{
    // Text inside a range is skipped, but text given as an argument must read as a number: "4"
    // counts as 4 and "abc" is an error. For 1, 2, 3, 4 the squared deviations add to 5, so VAR is
    // 5 / 3 and VARP 5 / 4. VARA takes 'abc as 0: 2, 4, 0 give 8 / 2 = 4. The last row overflows
    // while summing, though the mean itself would fit in a double.
    RunStatsCases({
        { u"=AVERAGE(A1:A3)", "1", kOneTextTrue },
        { u"=AVERAGEA(A1:A3)", "0.6666666666666666", kOneTextTrue },
        { u"=AVERAGE(A1:A2)", "#DIV/0!", { { u"A1", u"'x" } } },
        { u"=AVERAGEA(A1:A2)", "0", { { u"A1", u"'x" } } },
        { u"=AVERAGE(A1:A2)", "4", { { u"A1", u"4" }, { u"A2", u"=\"\"" } } },
        { u"=AVERAGE(\"abc\")", "#VALUE!" },
        { u"=AVERAGE(\"4\",2)", "3" },
        { u"=AVERAGE(B1)", "#DIV/0!" },
        { u"=MEDIAN(B1)", "#NUM!" },
        { u"=MODE(B1)", "#VALUE!" },
        { u"=AVERAGE(A1:A2,B1)", "3", { { u"A1", u"2" }, { u"A2", u"4" } } },
        { u"=AVERAGE(A1:A2,\"x\")", "#VALUE!", { { u"A1", u"2" }, { u"A2", u"4" } } },
        { u"=AVERAGE(A1:A3)", "#N/A", { { u"A1", u"2" }, { u"A2", u"#N/A" } } },
        { u"=STDEV(5)", "#DIV/0!" },
        { u"=STDEVP(5)", "0" },
        { u"=VAR(1,2,3,4)", "1.6666666666666667" },
        { u"=VARP(1,2,3,4)", "1.25" },
        { u"=STDEV(1,2,3,4)", "1.2909944487358056" },
        { u"=STDEVPA(A1:A3)", "0.4714045207910317", kOneTextTrue },
        { u"=MODE(1,2,2,3,3)", "2" },
        { u"=MODE(5,6,7)", "#N/A" },
        { u"=MEDIAN(3,1,2,4)", "2.5" },
        { u"=MEDIAN(3,1,2)", "2" },
        { u"=AVEDEV(1,2,3)", "0.6666666666666666" },
        { u"=VARA(A1:A3)", "4", { { u"A1", u"2" }, { u"A2", u"4" }, { u"A3", u"'abc" } } },
        { u"=VARPA(A1:A3)", "2.6666666666666665", { { u"A1", u"2" }, { u"A2", u"4" }, { u"A3", u"'abc" } } },
        { u"=AVERAGE({1,\"x\",TRUE})", "1" },
        { u"=AVERAGEA({1,\"x\",TRUE})", "0.6666666666666666" },
        { u"=AVERAGE(SUM(1,2),3)", "3" },
        { u"=AVERAGE(1E+308,1E+308)", "#NUM!" },
    });
}

// Functions that read every sample fail cleanly when there are none.
TEST(StatsFunctions, NoSamples)
{
    // The error differs by function: #NUM! for the median, #DIV/0! for the deviations. MODE gives
    // #N/A for an empty range, while the single empty cell in the table above gives #VALUE!.
    RunStatsCases({
        { u"=MEDIAN(A1:A3)", "#NUM!", { { u"A1", u"'x" } } },
        { u"=MEDIAN(A1:A3)", "#NUM!" },
        { u"=MODE(A1:A3)", "#N/A" },
        { u"=STDEV(A1:A3)", "#DIV/0!" },
        { u"=AVEDEV(A1:A3)", "#NUM!" },
        { u"=VARPA(A1:A3)", "#DIV/0!" },
        { u"=LARGE(A1:A3,1)", "#NUM!" },
    });
}

TEST(StatsFunctions, CountsAndExtremes)
{
    // One cell of each kind: COUNT finds only the number, COUNTA takes all five, the error
    // included.
    const std::vector<StatsInput> mixed
        = { { u"A1", u"1" }, { u"A2", u"TRUE" }, { u"A3", u"'5" }, { u"A4", u"'abc" }, { u"A5", u"#DIV/0!" } };
    // MIN skips TRUE and the text, leaving 3. MINA reads the text '1 as 0, not as 1, and so
    // returns 0.
    const std::vector<StatsInput> threeTrueOne = { { u"A1", u"3" }, { u"A2", u"TRUE" }, { u"A3", u"'1" } };
    // A fractional place is cut down, so LARGE with 1.9 returns the largest value, while a place
    // given as text is refused. COUNTBLANK over ten cells with two filled gives 8. In the RANK row
    // over A1:A6 only 5, 3 and 1 take part, so 3 comes second; the text and the empty cells take
    // no place.
    RunStatsCases({
        { u"=COUNT(A1:A5)", "1", mixed },
        { u"=COUNTA(A1:A5)", "5", mixed },
        { u"=COUNT(1,\"x\",TRUE,1/0)", "2" },
        { u"=COUNT(A1)", "0" },
        { u"=COUNTA(A1)", "1", { { u"A1", u"=\"\"" } } },
        { u"=COUNTBLANK(A1:A10)", "8", { { u"A1", u"1" }, { u"A2", u"'x" } } },
        { u"=COUNTBLANK(A1)", "#ARG!" },
        { u"=COUNTBLANK(5)", "#ARG!" },
        { u"=MIN(A1:A3)", "3", threeTrueOne },
        { u"=MINA(A1:A3)", "0", threeTrueOne },
        { u"=MAX(A1:A3)", "3", threeTrueOne },
        { u"=MAXA(A1:A3)", "3", threeTrueOne },
        { u"=MIN(\"1\",5)", "1" },
        { u"=MIN(\"abc\",5)", "#VALUE!" },
        { u"=MIN(A1:A2)", "0", { { u"A1", u"'a" }, { u"A2", u"'b" } } },
        { u"=MIN({3,\"x\",TRUE})", "3" },
        { u"=MAX(A1:A3)", "#N/A", { { u"A1", u"1" }, { u"A3", u"#N/A" } } },
        { u"=MAX(-5,A1)", "-5" },
        { u"=LARGE(A1:A5,2)", "4", kOneToFive },
        { u"=SMALL(A1:A5,2)", "2", kOneToFive },
        { u"=LARGE(A1:A5,1.9)", "5", kOneToFive },
        { u"=LARGE(A1:A5,6)", "#NUM!", kOneToFive },
        { u"=LARGE(A1:A5,0)", "#NUM!", kOneToFive },
        { u"=LARGE(A1:A5,-1)", "#NUM!", kOneToFive },
        { u"=LARGE(A1:A5,\"2\")", "#NUM!", kOneToFive },
        { u"=LARGE(A1:A5,1E+18)", "#NUM!", kOneToFive },
        { u"=SMALL({9,7,8},3)", "9" },
        { u"=RANK(3,A1:A5)", "3", kRankList },
        { u"=RANK.EQ(3,A1:A5)", "3", kRankList },
        { u"=RANK.AVG(3,A1:A5)", "3.5", kRankList },
        { u"=RANK(3,A1:A5,1)", "2", kRankList },
        { u"=RANK.AVG(3,A1:A5,1)", "2.5", kRankList },
        { u"=RANK(3,A1:A5,-1)", "3", kRankList },
        { u"=RANK(4,A1:A5)", "#N/A", kRankList },
        { u"=RANK(3,A1:A6)", "2", { { u"A1", u"5" }, { u"A2", u"'x" }, { u"A4", u"3" }, { u"A5", u"1" } } },
        { u"=RANK(\"x\",A1:A5)", "#VALUE!", kRankList },
        { u"=RANK(3,{1,3})", "#VALUE!" },
    });
}

TEST(StatsFunctions, Criteria)
{
    // A number criterion such as "<>5" passes other numbers and empty cells but no text, so over
    // 5, 6, '5 and an empty cell it counts 2. A text criterion such as "<>apple" passes the number
    // 3 but not the empty cell. An empty criterion cell stands for 0. SUMIF pairs cells by their
    // offset: A1 and A3 pass and pick B5 and B7, 10 + 30 = 40, whatever the length of the sum
    // range. SUMIF ignores the text '5 in summed cells, where SUMIFS adds it as 5.
    RunStatsCases({
        { u"=COUNTIF(A1:A3,\"apple\")", "2", { { u"A1", u"'APPLE" }, { u"A2", u"'Apple" }, { u"A3", u"'pear" } } },
        { u"=COUNTIF(A1:A4,\"a*\")", "2",
            { { u"A1", u"'apple" }, { u"A2", u"'Avocado" }, { u"A3", u"'banana" }, { u"A4", u"5" } } },
        { u"=COUNTIF(A1:A3,\"~*\")", "1", { { u"A1", u"'*" }, { u"A2", u"'a*" }, { u"A3", u"'x" } } },
        { u"=COUNTIF(A1:A3,\"?\")", "2", { { u"A1", u"'a" }, { u"A2", u"'ab" }, { u"A3", u"'c" } } },
        { u"=COUNTIF(A1:A3,5)", "1", { { u"A1", u"5" }, { u"A2", u"'5" }, { u"A3", u"6" } } },
        { u"=COUNTIF(A1:A3,\"5\")", "1", { { u"A1", u"5" }, { u"A2", u"'5" }, { u"A3", u"6" } } },
        { u"=COUNTIF(A1:A3,\"=5\")", "1", { { u"A1", u"5" }, { u"A2", u"'5" }, { u"A3", u"6" } } },
        { u"=COUNTIF(A1:A4,\"<>5\")", "2", { { u"A1", u"5" }, { u"A2", u"6" }, { u"A3", u"'5" } } },
        { u"=COUNTIF(A1:A4,\"<>apple\")", "2", { { u"A1", u"'apple" }, { u"A2", u"'pear" }, { u"A3", u"3" } } },
        { u"=COUNTIF(A1:A2,\">1/1/2020\")", "1", { { u"A1", u"43983" }, { u"A2", u"43000" } } },
        { u"=COUNTIF(A1:A3,TRUE)", "1", { { u"A1", u"TRUE" }, { u"A2", u"1" }, { u"A3", u"FALSE" } } },
        { u"=COUNTIF(A1:A4,\"<>TRUE\")", "2", { { u"A1", u"TRUE" }, { u"A2", u"1" }, { u"A3", u"FALSE" } } },
        { u"=COUNTIF(A1:A3,\"#N/A\")", "1", { { u"A1", u"#N/A" }, { u"A2", u"#DIV/0!" }, { u"A3", u"1" } } },
        { u"=COUNTIF(A1:A4,\"<>#N/A\")", "2", { { u"A1", u"#N/A" }, { u"A2", u"#DIV/0!" }, { u"A3", u"1" } } },
        { u"=COUNTIF(A1:A3,\"\")", "3" },
        { u"=COUNTIF(5,1)", "#ARG!" },
        { u"=COUNTIF(A1:A3,\">=2\")", "2", { { u"A1", u"1" }, { u"A2", u"2" }, { u"A3", u"3" } } },
        { u"=COUNTIF(A1:A3,B1)", "1", { { u"A1", u"1" }, { u"A2", u"'x" }, { u"A3", u"0" } } },
        { u"=COUNTIF(A1:A3,\"<>\")", "2", { { u"A1", u"1" }, { u"A2", u"'x" } } },
        { u"=COUNTIF(A1:A3,\">=\")", "2", { { u"A1", u"1" }, { u"A2", u"-1" }, { u"A3", u"'x" } } },
        { u"=SUMIF(A1:A3,\">0\",B5:B99)", "40",
            { { u"A1", u"1" }, { u"A2", u"-1" }, { u"A3", u"2" }, { u"B5", u"10" }, { u"B6", u"20" }, { u"B7", u"30" },
                { u"B8", u"40" } } },
        { u"=SUMIF(A1:A3,\">1\")", "5", { { u"A1", u"1" }, { u"A2", u"2" }, { u"A3", u"3" } } },
        { u"=SUMIF(A1:A2,\">0\",B1:B2)", "3", { { u"A1", u"1" }, { u"A2", u"1" }, { u"B1", u"'5" }, { u"B2", u"3" } } },
        { u"=SUMIFS(B1:B2,A1:A2,\">0\")", "8",
            { { u"A1", u"1" }, { u"A2", u"1" }, { u"B1", u"'5" }, { u"B2", u"3" } } },
        { u"=SUMIF(5,1)", "#ARG!" },
        { u"=COUNTIFS(A1:A3,\">0\",B1:B4,\">0\")", "#VALUE!" },
        { u"=COUNTIFS(A1:A3,\">0\",B1:B3,\"x\")", "1",
            { { u"A1", u"1" }, { u"A2", u"2" }, { u"B1", u"'y" }, { u"B2", u"'X" } } },
        { u"=COUNTIFS(A1:A1,\">0\")", "1", { { u"A1", u"1" } } },
        { u"=COUNTIFS(A1:A3,\">0\",B1)", "#VALUE!" },
        { u"=SUMIFS(A1:A1,B1,1)", "#VALUE!", { { u"A1", u"5" }, { u"B1", u"1" } } },
        { u"=SUMIFS(A1,B1,1)", "5", { { u"A1", u"5" }, { u"B1", u"1" } } },
        { u"=SUMIFS(A1:A3,B1:B3,\"\",C1:C3,\"\")", "6",
            { { u"A1", u"1" }, { u"A2", u"2" }, { u"A3", u"3" }, { u"C9", u"1" } } },
    });
}

TEST(StatsFunctions, Lookup)
{
    // Column C is left empty on purpose: asking for column 3 of A1:C3 finds the row but meets an
    // empty cell, which gives #VALUE!, while column 4 lies outside the range and gives #REF!.
    const std::vector<StatsInput> sorted
        = { { u"A1", u"1" }, { u"A2", u"2" }, { u"A3", u"3" }, { u"B1", u"10" }, { u"B2", u"20" }, { u"B3", u"30" } };
    // Exact VLOOKUP ignores case, exact MATCH does not. An approximate search returns the last key
    // not above the value: 2.5 finds 2, and 0.5, below the first key, finds nothing. For the equal
    // keys 2, 2, 3, VLOOKUP answers from the first and MATCH with type 1 from the second. In the
    // unsorted keys 1, 5, 2, 3 a search for 4 ends at 1, before the larger 5, and gives 10. Column
    // numbers are cut down, so 2.9 reads column 2 and 0.9 becomes an invalid 0.
    RunStatsCases({
        { u"=VLOOKUP(\"apple\",A1:B2,2,FALSE)", "7", { { u"A1", u"'APPLE" }, { u"B1", u"7" } } },
        { u"=MATCH(\"apple\",A1:A2,0)", "#N/A", { { u"A1", u"'APPLE" } } },
        { u"=MATCH(\"APPLE\",A1:A2,0)", "1", { { u"A1", u"'APPLE" } } },
        { u"=VLOOKUP(2,A1:B3,2,FALSE)", "#N/A",
            { { u"A1", u"1" }, { u"A2", u"'2" }, { u"A3", u"3" }, { u"B2", u"20" } } },
        { u"=VLOOKUP(2.5,A1:B3,2)", "20", sorted },
        { u"=VLOOKUP(0.5,A1:B3,2)", "#N/A", sorted },
        { u"=VLOOKUP(9,A1:B3,2)", "30", sorted },
        { u"=VLOOKUP(4,A1:B4,2)", "10",
            { { u"A1", u"1" }, { u"A2", u"5" }, { u"A3", u"2" }, { u"A4", u"3" }, { u"B1", u"10" }, { u"B2", u"50" },
                { u"B3", u"20" }, { u"B4", u"30" } } },
        { u"=VLOOKUP(2,A1:B3,2)", "10",
            { { u"A1", u"2" }, { u"A2", u"2" }, { u"A3", u"3" }, { u"B1", u"10" }, { u"B2", u"20" } } },
        { u"=MATCH(2,A1:A3,1)", "2", { { u"A1", u"2" }, { u"A2", u"2" }, { u"A3", u"3" } } },
        { u"=VLOOKUP(2,A1:C3,2.9,FALSE)", "20", sorted },
        { u"=VLOOKUP(2,A1:C3,0.9,FALSE)", "#VALUE!", sorted },
        { u"=VLOOKUP(2,A1:C3,4,FALSE)", "#REF!", sorted },
        { u"=VLOOKUP(2,A1:C3,3,FALSE)", "#VALUE!", sorted },
        { u"=VLOOKUP(2,A1:C3,2^40,FALSE)", "#REF!", sorted },
        { u"=HLOOKUP(2,A1:C2,2,FALSE)", "\"b\"",
            { { u"A1", u"1" }, { u"B1", u"2" }, { u"A2", u"'a" }, { u"B2", u"'b" } } },
        { u"=VLOOKUP(TRUE,A1:B2,2,FALSE)", "5", { { u"A1", u"1" }, { u"A2", u"TRUE" }, { u"B2", u"5" } } },
        { u"=MATCH(0,A1:A2,0)", "1", { { u"A1", u"'x" } } },
        { u"=MATCH(0,{\"x\"},0)", "#N/A" },
        { u"=MATCH(1,A1:B2,0)", "#N/A", { { u"A1", u"1" } } },
        { u"=MATCH(3,{5,4,3,2},-1)", "3" },
        { u"=MATCH(2.5,{1,2,3},1)", "2" },
        { u"=MATCH(9,A1:A3)", "3", sorted },
        { u"=MATCH(B1,A1:A3,0)", "#N/A", sorted },
    });
}

TEST(StatsFunctions, References)
{
    // Filled row by row with 1 to 9, so a result shows which cell was read. Row 2 and column 2
    // both add to 15: 4 + 5 + 6 and 2 + 5 + 8.
    const std::vector<StatsInput> grid = { { u"A1", u"1" }, { u"B1", u"2" }, { u"C1", u"3" }, { u"A2", u"4" },
        { u"B2", u"5" }, { u"C2", u"6" }, { u"A3", u"7" }, { u"B3", u"8" }, { u"C3", u"9" } };
    // In INDEX a 0 selects the whole row or column. OFFSET rounds down and not towards zero: -1.5
    // from C3 moves two rows up to C1. A 2 by 2 block at C3 includes D4, so a formula standing
    // there refers to itself, while the same formula in E5 does not. Column letters have no zero
    // digit, hence 26 is Z, 27 is AA and 52 is AZ. CHOOSE cuts 2.7 down to 2.
    RunStatsCases({
        { u"=INDEX(A1:C3,2,3)", "6", grid },
        { u"=SUM(INDEX(A1:C3,0,2))", "15", grid },
        { u"=SUM(INDEX(A1:C3,2,0))", "15", grid },
        { u"=INDEX(A1:A5,4)", "4", kOneToFive },
        { u"=INDEX(A1:C1,0,2)", "2", grid },
        { u"=INDEX(A1:C1,1)", "#REF!", grid },
        { u"=INDEX(A1:C3,4,1)", "#REF!", grid },
        { u"=INDEX(A1:C3,-1,1)", "#VALUE!", grid },
        { u"=INDEX(A1:A5,2^40)", "#REF!", kOneToFive },
        { u"=INDEX(E1:F2,1,1)", "0" },
        { u"=INDEX(A1:B2,1,1)", "#N/A", { { u"A1", u"1" }, { u"B2", u"#N/A" } } },
        { u"=INDEX({1,2;3,4},2)", "{3,4}" },
        { u"=INDEX({1,2;3,4},2,2)", "4" },
        { u"=INDEX({1,2;3,4},0,2)", "{2;4}" },
        { u"=SUM(OFFSET(C3,1,1))", "9", { { u"D4", u"9" } } },
        { u"=OFFSET(C3,1,1)", "{9}", { { u"D4", u"9" } } },
        { u"=OFFSET(C1:C3,0,1)", "{1,3}", { { u"D1", u"1" }, { u"D3", u"3" } } },
        { u"=OFFSET(C3,0,0,2,2)", "#CIRC!", {}, u"D4" },
        { u"=OFFSET(C3,0,0,2,2)", "{5}", { { u"C3", u"5" } }, u"E5" },
        { u"=SUM(OFFSET(C3,-1.5,0))", "7", { { u"C1", u"7" } } },
        { u"=OFFSET(C3,\"x\",0)", "#VALUE!" },
        { u"=OFFSET(5,1,1)", "#VALUE!" },
        { u"=ADDRESS(1,1)", "\"$A$1\"" },
        { u"=ADDRESS(1,1,2)", "\"A$1\"" },
        { u"=ADDRESS(1,1,3)", "\"$A1\"" },
        { u"=ADDRESS(1,1,4)", "\"A1\"" },
        { u"=ADDRESS(1,26)", "\"$Z$1\"" },
        { u"=ADDRESS(1,27)", "\"$AA$1\"" },
        { u"=ADDRESS(1,52)", "\"$AZ$1\"" },
        { u"=ADDRESS(1,1,4,FALSE)", "\"R[1]C[1]\"" },
        { u"=ADDRESS(2,3,1,FALSE)", "\"R2C3\"" },
        { u"=ADDRESS(1,1,1,TRUE,\"Data\")", "\"Data!$A$1\"" },
        { u"=ADDRESS(0,1)", "#ARG!" },
        { u"=ADDRESS(1,1,0)", "#ARG!" },
        { u"=ADDRESS(1,1,5)", "#VALUE!" },
        { u"=ADDRESS(1.9,1)", "\"$A$1\"" },
        { u"=ADDRESS(\"1\",1)", "#VALUE!" },
        { u"=CHOOSE(2.7,\"a\",\"b\",\"c\")", "\"b\"" },
        { u"=CHOOSE(0,\"a\",\"b\")", "#VALUE!" },
        { u"=CHOOSE(3,\"a\",\"b\")", "#VALUE!" },
        { u"=CHOOSE({1,2},\"a\",\"b\")", "{\"a\",\"b\"}" },
        { u"=CHOOSE(1,1/0,2)", "#DIV/0!" },
        { u"=CHOOSE(2,A1,A2)", "5", { { u"A2", u"5" } } },
        { u"=ROW()", "5", {}, u"C5" },
        { u"=COLUMN()", "3", {}, u"C5" },
        { u"=ROW(B7)", "7" },
        { u"=COLUMN(C7:E7)", "{3,4,5}" },
        { u"=ROW(A2:B4)", "{2;3;4}" },
        { u"=ROW(5)", "#ARG!" },
        { u"=ROWS(A:A)", "1048576" },
        { u"=COLUMNS(1:1)", "16384" },
        { u"=ROWS(A1)", "1" },
        { u"=ROWS({1;2;3})", "3" },
        { u"=COLUMNS(5)", "#VALUE!" },
        { u"=TRANSPOSE({1,2;3,4})", "{1,3;2,4}" },
        { u"=TRANSPOSE({1,2,3})", "{1;2;3}" },
        { u"=TRANSPOSE(A1)", "7", { { u"A1", u"7" } } },
        { u"=TRANSPOSE(A1:B2)", "#VALUE!", { { u"A1", u"7" } } },
    });
}

// Sizes and counts far past the sheet answer with an error at once: no walk
// or allocation by them.
TEST(StatsFunctions, HostileSizes)
{
    // The sheet has 1048576 rows, so a block of exactly that height from row 1 is accepted and one
    // row more is #REF!. ROWS over the entire sheet still answers, as it needs just the bounds,
    // while TRANSPOSE of such a range is refused.
    RunStatsCases({
        { u"=OFFSET(A1,1E+9,0)", "#REF!" },
        { u"=OFFSET(A1,-1E+9,0)", "#REF!" },
        { u"=OFFSET(A1,0,1E+9)", "#REF!" },
        { u"=OFFSET(A1,0,0,1E+9,1E+4)", "#REF!" },
        { u"=OFFSET(A1,0,0,-1E+9,1)", "#N/A" },
        { u"=OFFSET(A1,0,0,1048577,1)", "#REF!" },
        { u"=OFFSET(B1,0,0,1048576,1)", "{1}", { { u"B1", u"1" } } },
        { u"=CHOOSE(1E+300,1,2)", "#VALUE!" },
        { u"=CHOOSE(-1E+300,1,2)", "#VALUE!" },
        { u"=ADDRESS(1,1E+9)", "#VALUE!" },
        { u"=ADDRESS(1E+9,1)", "#VALUE!" },
        { u"=INDEX({1,2},1,1E+18)", "#REF!" },
        { u"=TRANSPOSE(A:XFD)", "#VALUE!" },
        { u"=ROWS(A1:XFD1048576)", "1048576" },
    });
}

// Whole-sheet ranges on another sheet (the formula's own cell would be a
// circular reference): the places past the used part are counted at once.
TEST(StatsFunctions, WholeSheetRanges)
{
    LocaleScope locale;
    FunctionSheet sheet;
    // Three cells are filled: 5, the text x and, further down, 1. The totals below follow from
    // these and the count of places.
    Worksheet* data = sheet.AddSheet(u"Data");
    ASSERT_TRUE(sheet.Set(u"A1", u"5", data));
    ASSERT_TRUE(sheet.Set(u"B2", u"'x", data));
    ASSERT_TRUE(sheet.Set(u"C7", u"1", data));
    // Four places less the two filled.
    EXPECT_EQ(sheet.Show(u"=COUNTBLANK(Data!A1:B2)"), "2");
    // Nine places less the 5 and the text x, which a number criterion does not pass; C7 lies
    // outside the range.
    EXPECT_EQ(sheet.Show(u"=COUNTIF(Data!A1:C3,\"<>5\")"), "7");
    // Exactly 2^34 places, three of them filled.
    EXPECT_EQ(sheet.Show(u"=COUNTBLANK(Data!A:XFD)"), "17179869181");
    // 2^34 is 17179869184. The 5 and the text fail and the 1 passes along with the empty places,
    // so two are taken off, against three for COUNTBLANK.
    EXPECT_EQ(sheet.Show(u"=COUNTIF(Data!A:XFD,\"<>5\")"), "17179869182");
    // Empty places fail "<>x" (a text criterion skips empty cells).
    EXPECT_EQ(sheet.Show(u"=COUNTIFS(Data!A:XFD,\"<>5\",Data!A:XFD,\"<>x\")"), "1");
    // Both criteria are numeric, so empty places pass both and the bulk count remains. The three
    // filled cells each fail at least one: 5 and 1 by value, x by being text.
    EXPECT_EQ(sheet.Show(u"=COUNTIFS(Data!A:XFD,\"<>5\",Data!A:XFD,\"<>1\")"), "17179869181");
    EXPECT_EQ(sheet.Show(u"=SUMIF(Data!A:XFD,\"<>5\")"), "1");
    // Adds 5 and 1; unlike "<>5", the criterion ">0" lets the 5 in.
    EXPECT_EQ(sheet.Show(u"=SUMIFS(Data!A:XFD,Data!A:XFD,\">0\")"), "6");
    // The largest number is 5 and the smallest 1. If the empty places counted as 0, the sum would
    // be 5.
    EXPECT_EQ(sheet.Show(u"=MAX(Data!A:XFD)+MIN(Data!A:XFD)"), "6");
    EXPECT_EQ(sheet.Show(u"=AVERAGE(Data!A:XFD)"), "3");
    EXPECT_EQ(sheet.Show(u"=COUNT(Data!A:XFD)"), "2");
    EXPECT_EQ(sheet.Show(u"=TRANSPOSE(Data!A:XFD)"), "#VALUE!");
}

TEST(StatsFunctions, ManyCriteriaPairs)
{
    LocaleScope locale;
    FunctionSheet sheet;
    // These three cells pass ">0" and the -1 set below fails it, so a right answer is neither zero
    // nor the size of the range.
    for (const char16_t* cell : { u"A1", u"A2", u"A3" })
        ASSERT_TRUE(sheet.Set(cell, u"2"));
    ASSERT_TRUE(sheet.Set(u"A4", u"-1"));
    std::u16string formula = u"=COUNTIFS(";
    // Builds 127 pairs, 254 arguments, with a comma before every pair but the first. The pairs are
    // identical, so the count must stay 3 and not grow with their number.
    for (int pair = 0; pair < 127; ++pair)
        formula += std::u16string(pair ? u"," : u"") + u"A1:A4,\">0\"";
    formula += u")";
    EXPECT_EQ(sheet.Show(formula), "3");
}

// A criterion of many runs against a text of 32,767 units: the matcher keeps
// one resume point per run, so this answers at once (a matcher that tries
// every split of the runs would not finish).
TEST(StatsFunctions, ManyRunsAgainstLongTextsAnswer)
{
    LocaleScope locale;
    FunctionSheet sheet;
    // Ends as a hundred runs of "*a" followed by "*b", so a text passes only if it has at least a
    // hundred a's and ends in b.
    std::u16string pattern;
    for (int i = 0; i < 100; ++i)
        pattern += u"*a";
    pattern += u"*b";
    const std::u16string text(32767, u'a');
    // No b at the end, so the match must fail after the whole text has been considered. The next
    // cell differs by that one letter and is the single match counted.
    ASSERT_TRUE(sheet.Set(u"A1", u"'" + text));
    ASSERT_TRUE(sheet.Set(u"A2", u"'" + text + u"b"));
    // The pattern goes through a cell instead of standing as a literal in the formula; the
    // apostrophe keeps it as text.
    ASSERT_TRUE(sheet.Set(u"B1", u"'" + pattern));
    EXPECT_EQ(sheet.Show(u"=COUNTIF(A1:A2,B1)"), "1");
    // The same failing pair without the sheet, so that a fault in the matcher can be told from one
    // in COUNTIF.
    EXPECT_FALSE(WildcardPattern(pattern).Matches(text));
    // A criterion longer than any allowed is refused, not matched.
    ASSERT_TRUE(sheet.Set(u"B2", u"'" + std::u16string(300, u'?')));
    EXPECT_EQ(sheet.Show(u"=COUNTIF(A1:A2,B2)"), "#VALUE!");
}

TEST(StatsFunctions, WildcardPattern)
{
    struct PatternCase {
        const char16_t* pattern;
        const char16_t* text;
        bool matches;
    };
    // The rows cover places where a simple matcher goes wrong. In "ab*ba" the head and tail may
    // not share a letter, so "aba" fails. For "*aab*" against "aaab" the search must restart one
    // unit on, inside the part already compared. "*a?c*" fails at the first a of "xxabxabcx" and
    // succeeds at the second. A tilde makes the next wildcard literal, and one at the end of the
    // pattern is dropped. Case is ignored for accented letters too.
    const PatternCase cases[] = {
        { u"*B?", u"XBY", true },
        { u"A*C", u"ABC", true },
        { u"A*C", u"AC", true },
        { u"A*C", u"ACB", false },
        { u"a*", u"Apple", true },
        { u"~*", u"*", true },
        { u"~*", u"a", false },
        { u"~?", u"?", true },
        { u"~?", u"x", false },
        { u"?", u"", false },
        { u"?", u"\u00e9", true },
        { u"*", u"", true },
        { u"a~", u"a", true },
        { u"a*b*c", u"aXbYc", true },
        { u"a*b*c", u"acb", false },
        { u"ab*ba", u"aba", false },
        { u"*aab*", u"aaab", true },
        { u"*a?c*", u"xxabxabcx", true },
        { u"*a?c*", u"xxabxabx", false },
        { u"apple", u"APPLE", true },
        { u"\u00e9t\u00e9", u"\u00c9T\u00c9", true },
    };
    for (const PatternCase& c : cases) {
        // Both strings are traced, since several patterns occur in more than one row.
        SCOPED_TRACE(U8(S(c.pattern).get()) + " / " + U8(S(c.text).get()));
        EXPECT_EQ(WildcardPattern(c.pattern).Matches(c.text), c.matches);
    }
    // A segment longer than one word of the bit-parallel search.
    std::u16string longSegment = u"*" + std::u16string(100, u'a') + u"b*";
    // The segment of 101 units fits at offset 50, after the surplus a's, so its state must carry
    // over from one word to the next.
    EXPECT_TRUE(WildcardPattern(longSegment).Matches(std::u16string(150, u'a') + u"b"));
    // One a short of the segment. A search that compared only the units within a single word could
    // take this for a match.
    EXPECT_FALSE(WildcardPattern(longSegment).Matches(std::u16string(99, u'a') + u"b"));
}

} // namespace
} // namespace kelmo::sheettest
