// Function calls from hostile text: very long argument lists (matched by a
// repeat, built and summed without recursion per argument), unknown and
// very long names, prefixed names, and arguments that would make a naive
// handler loop or overflow.

#include "FunctionTestSupport.h"

#include "Engine/Base/Grammar/BNFParseState.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Spreadsheet/Formula/CellFunctionContent.h"

#include <gtest/gtest.h>

namespace kelmo::sheettest {
namespace {

std::u16string SumOfOnes(size_t count)
{
    std::u16string text = u"=SUM(";
    for (size_t i = 0; i < count; ++i)
        text += i ? u",1" : u"1";
    return text + u")";
}

// The file-syntax root's match and creators, without the cell's cap on the
// text length, so argument lists longer than a cell takes reach the call
// node.
RefPtr<CellContentBase> ParseUncapped(Worksheet* sheet, const std::u16string& formula)
{
    Ref<String> text = String::Create(formula);
    BNFNode* root = BNFHelper::GetBNFRootNode(false, false);
    Ref<BNFStream> stream = BNFStream::Create(text.get());
    BNFStack stack;
    Ref<BNFResult> result = BNFResult::Create();
    BNFParseState state(stream.get(), &stack, result.get(), 1, true);
    if (!root->Match(state) || stream->IsAborted())
        return nullptr;
    result->m_pNode = root;
    Ref<SpreadsheetBNFCreateObjectCookie> cookie = SpreadsheetBNFCreateObjectCookie::Create(sheet, nullptr, false);
    return DynamicCast<CellContentBase>(result->CreateObject(text.get(), cookie.get()));
}

TEST(FunctionHostile, LongArgumentListsAreParsedAndSummed)
{
    LocaleScope locale;
    FunctionSheet sheet;
    EXPECT_EQ(sheet.Show(SumOfOnes(255)), "255");
    EXPECT_EQ(sheet.Show(SumOfOnes(256)), "256");
    // Beyond the cell's text cap the parse goes through the root directly.
    for (size_t count : { size_t(10000), size_t(100000) }) {
        SCOPED_TRACE(count);
        RefPtr<CellContentBase> content = ParseUncapped(sheet.GetSheet(), SumOfOnes(count));
        auto* call = DynamicCast<CellFunctionContent>(content.get());
        ASSERT_TRUE(call);
        EXPECT_EQ(call->GetArguments().size(), count);
        Ref<Cell> cell = Cell::Create(sheet.GetSheet());
        cell->SetContent(content.get(), true);
        sheet.GetSheet()->AddOrReplaceCell(3, 3, cell.get());
        CellStack stack;
        EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), ShowNumber(double(count)));
        EXPECT_EQ(cell->GetEditString()->Length(), count * 2 - 1 + 6);
    }
    // A handler's maximum still holds: NOT takes one argument.
    EXPECT_EQ(sheet.Show(u"=NOT(1,1,1,1)"), "#ARG!");
}

TEST(FunctionHostile, UnknownLongAndPrefixedNames)
{
    LocaleScope locale;
    FunctionSheet sheet;
    EXPECT_EQ(sheet.Show(u"=NOSUCHFUNC(1,2)"), "#NAME?");
    std::u16string longName(10 * 1024, u'Q');
    Cell* cell = sheet.Set(u"A1", u"=" + longName + u"(1)");
    ASSERT_TRUE(cell);
    CellStack stack;
    const std::string shown = ShowValue(cell->GetEvaluatedValue(&stack));
    EXPECT_TRUE(shown == "#NAME?" || shown == "\"=" + std::string(10 * 1024, 'Q') + "(1)\"") << shown.substr(0, 20);
    EXPECT_EQ(U8(cell->GetEditString().get()), "=" + std::string(10 * 1024, 'Q') + "(1)");
    // A prefix the registry does not know keeps the call as written.
    cell = sheet.Set(u"A2", u"=_xlfn.RANK.EQ(1,B1:B3)");
    EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), "#NAME?");
    EXPECT_EQ(U8(cell->GetEditString().get()), "=_xlfn.RANK.EQ(1,B1:B3)");
    // "@" is dropped; the call is SUM.
    cell = sheet.Set(u"A3", u"=@SUM(1,2)");
    EXPECT_EQ(ShowValue(cell->GetEvaluatedValue(&stack)), "3");
    EXPECT_EQ(U8(cell->GetEditString().get()), "=SUM(1,2)");
}

TEST(FunctionHostile, HugeFactorialsAnswerAtOnce)
{
    LocaleScope locale;
    FunctionSheet sheet;
    EXPECT_EQ(sheet.Show(u"=FACT(2147483647)"), "#NUM!");
    EXPECT_EQ(sheet.Show(u"=FACT(1e300)"), "#NUM!");
    EXPECT_EQ(sheet.Show(u"=FACT(-1e300)"), "#NUM!");
}

TEST(FunctionHostile, CircularCallsAreCircularReferences)
{
    LocaleScope locale;
    FunctionSheet sheet;
    Cell* a1 = sheet.Set(u"A1", u"=SUM(A1:A2)+1");
    Cell* b1 = sheet.Set(u"B1", u"=IF(TRUE,B1,0)");
    CellStack stack;
    EXPECT_EQ(ShowValue(a1->GetEvaluatedValue(&stack)), "#CIRC!");
    EXPECT_EQ(ShowValue(b1->GetEvaluatedValue(&stack)), "#CIRC!");
}

TEST(FunctionHostile, DeepNestingOfCallsStaysWithinTheDepthCap)
{
    LocaleScope locale;
    FunctionSheet sheet;
    std::u16string text = u"=";
    const int depth = 400;
    for (int i = 0; i < depth; ++i)
        text += u"ABS(";
    text += u"-1";
    for (int i = 0; i < depth; ++i)
        text += u")";
    const std::string shown = sheet.Show(text);
    // Either the parse refuses the nesting (text) or the value is 1.
    EXPECT_TRUE(shown == "1" || shown[0] == '"') << shown.substr(0, 20);
}

// Where one value is wanted: a text of 32,767 units (letters, digits that
// would overflow) reads as no number, and spaces before a digit as that
// digit, after one pass; a range of 2^20 rows stands for one cell or is
// #VALUE!, read without a walk of its places; AND and OR pass over 255
// empty arguments.
TEST(FunctionHostile, OneValueArgumentsTakeHostileValuesAtOnce)
{
    LocaleScope locale;
    FunctionSheet sheet;
    const std::u16string letters(32767, u'x');
    ASSERT_TRUE(sheet.Set(u"B1", u"'" + letters));
    ASSERT_TRUE(sheet.Set(u"B2", u"'" + std::u16string(32767, u'9')));
    ASSERT_TRUE(sheet.Set(u"B3", u"'" + std::u16string(32766, u' ') + u"1"));
    ASSERT_TRUE(sheet.Set(u"A1", u"'x"));
    ASSERT_TRUE(sheet.Set(u"A5", u"65"));
    ASSERT_TRUE(sheet.Set(u"A1048576", u"3"));
    const std::u16string empties(254, u',');
    struct Case {
        std::u16string formula;
        const char* value;
    } cases[] = {
        { u"=ABS(B1)", "#VALUE!" },
        { u"=ABS(B2)", "#VALUE!" },
        { u"=ABS(B3)", "1" },
        { u"=B2+1", "#VALUE!" },
        { u"=-B3", "-1" },
        { u"=ROUND(B2,1)", "#VALUE!" },
        { u"=DATE(B2,1,1)", "#VALUE!" },
        { u"=LEFT(\"abc\",B2)", "#VALUE!" },
        { u"=REPT(\"a\",B2)", "#VALUE!" },
        { u"=DEC2HEX(B2)", "#VALUE!" },
        { u"=LEN(B1)", "32767" },
        // A whole column stands for the cell in the formula's row.
        { u"=ABS(A1:A1048576)", "65" },
        { u"=ROUND(A1:A1048576,1)", "65" },
        { u"=POWER(A:A,2)", "4225" },
        { u"=UPPER(A:A)", "\"65\"" },
        { u"=ABS(A1:B1048576)", "#VALUE!" },
        { u"=UPPER(A:B)", "#VALUE!" },
        { u"=CHAR(A1:A1048576)", "\"A\"" },
        { u"=T(A1:A1048576)", "\"x\"" },
        { u"=A:A+1", "66" },
        // Each empty argument is a FALSE of its own.
        { u"=AND(" + empties + u")", "FALSE" },
        { u"=OR(" + empties + u")", "FALSE" },
        { u"=AND(TRUE" + empties + u")", "FALSE" },
        { u"=OR(TRUE" + empties + u")", "TRUE" },
        { u"=COUNTA(" + empties + u")", "255" },
        { u"=OR(" + empties + u"1/0)", "#DIV/0!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula.substr(0, 40).c_str()).get()));
        EXPECT_EQ(sheet.Show(c.formula, u"D5"), c.value);
    }
}

// Ten thousand "*" as the text SEARCH and FIND look for (they know no
// wildcards) in a text that almost holds it at every place, and as the
// value MATCH compares: each answers after one pass over the text.
// A long column read as an array: operators and functions of single values
// take each element in turn, in time that grows with the column (reading
// an array's size once, not once per element), and the base conversions'
// places counts out of range are #NUM! at once.
TEST(FunctionHostile, LongArraysAndPlacesCountsAnswerAtOnce)
{
    LocaleScope locale;
    FunctionSheet sheet;
    ASSERT_TRUE(sheet.Set(u"A1", u"'abc"));
    ASSERT_TRUE(sheet.Set(u"A5", u"'de"));
    ASSERT_TRUE(sheet.Set(u"B7", u"3"));
    // The sheet reaches row 100,000, so the arrays are that long.
    ASSERT_TRUE(sheet.Set(u"A100000", u"'f"));
    ASSERT_TRUE(sheet.Set(u"B100000", u"1"));
    const struct {
        const char16_t* formula;
        const char* value;
    } cases[] = {
        { u"=SUMPRODUCT(LEN(A1:A100000))", "6" },
        { u"=SUMPRODUCT(B1:B100000*2)", "8" },
        { u"=SUMPRODUCT(ABS(B1:B100000-1))/8", "12500" },
        { u"=DEC2BIN(5,1000000)", "#NUM!" },
        { u"=DEC2BIN(5,-1E+300)", "#NUM!" },
        { u"=DEC2HEX(-1,1E+300)", "#NUM!" },
        { u"=DEC2BIN(512,10)", "#NUM!" },
        { u"=DEC2OCT(1,10)", "\"0000000001\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        EXPECT_EQ(sheet.Show(c.formula, u"D5"), c.value);
    }
}

TEST(FunctionHostile, ManyStarsInSearchedTextsAnswerAfterOnePass)
{
    LocaleScope locale;
    FunctionSheet sheet;
    const std::u16string stars(10000, u'*');
    std::u16string nearly;
    for (int i = 0; i < 3; ++i)
        nearly += std::u16string(9999, u'*') + u'a';
    ASSERT_TRUE(sheet.Set(u"A1", u"'" + nearly + std::u16string(2767, u'*')));
    ASSERT_TRUE(sheet.Set(u"A2", u"'" + nearly + stars));
    ASSERT_TRUE(sheet.Set(u"A3", u"'" + stars));
    ASSERT_TRUE(sheet.Set(u"B1", u"'" + stars));
    struct Case {
        const char16_t* formula;
        const char* value;
    } cases[] = {
        { u"=SEARCH(B1,A1)", "#VALUE!" },
        { u"=FIND(B1,A1)", "#VALUE!" },
        { u"=SEARCH(B1,A2)", "30001" },
        { u"=FIND(B1,A2)", "30001" },
        { u"=SEARCH(B1,A2,30002)", "#VALUE!" },
        { u"=MATCH(B1,A1:A3,0)", "3" },
        { u"=COUNTIF(A1:A3,B1)", "#VALUE!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.formula).get()));
        EXPECT_EQ(sheet.Show(c.formula, u"D5"), c.value);
    }
}

// Texts of 32,767 units read where a number is wanted: digits past the
// largest double, a date's shape repeated, brackets and month names, and a
// criterion that long. Each reading is one pass (or none past typed-entry
// lengths) and gives #VALUE!.
TEST(FunctionHostile, LongTextOperandsAreReadInOnePass)
{
    LocaleScope locale;
    FunctionSheet sheet;
    auto repeat = [](std::u16string_view unit, size_t length) {
        std::u16string text;
        while (text.size() + unit.size() <= length)
            text += unit;
        return text;
    };
    const std::u16string texts[] = {
        repeat(u"9", 32767),
        repeat(u"2024-03-15 ", 32767),
        u"(" + repeat(u"1", 32765) + u")",
        repeat(u"15-Mar-", 32767),
        repeat(u"1:", 32767),
        repeat(u"((", 32767),
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(U8(S(text.substr(0, 12).c_str()).get()));
        ASSERT_TRUE(sheet.Set(u"A1", u"'" + text));
        EXPECT_EQ(sheet.Show(u"=A1+1", u"D5"), "#VALUE!");
        EXPECT_EQ(sheet.Show(u"=DAY(A1)", u"D5"), "#VALUE!");
        EXPECT_EQ(sheet.Show(u"=WEEKNUM(A1,21)", u"D5"), "#VALUE!");
        EXPECT_EQ(sheet.Show(u"=COUNTIF(B1:B3,A1)", u"D5"), "#VALUE!");
    }
}

} // namespace
} // namespace kelmo::sheettest
