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

} // namespace
} // namespace kelmo::sheettest
