// The formula grammar: which texts each root accepts, the token terminals,
// separators kept by a built root, and failing matches that stay linear.

#include "SpreadsheetTestSupport.h"

#include "Engine/Base/Grammar/BNFParseState.h"
#include "Engine/Base/Grammar/BNFResult.h"
#include "Engine/Base/Grammar/BNFStream.h"
#include "Engine/Spreadsheet/Formula/BNFHelper.h"
#include "Engine/Spreadsheet/Formula/CellValueContents.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseBNF.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo::sheettest {
namespace {

// Runs the formula grammar over literal texts and checks either plain acceptance or the exact span
// a token covers. Matches picks one of the shared root nodes by two flags and reports accept or
// reject, while TerminalCovers drives a single token node through a parse state of its own. Built
// roots are shared between calls and keep the separators they were built with, so a locale change
// shows only after Reset. The last tests feed unbalanced brackets, where a match must end in a
// real failure and not in an exhausted step budget.
struct GrammarFixture : ::testing::Test {
    LocaleScope locale;
    // This body runs before the locale member is destroyed. Without the Reset, a root built under
    // one test's separators would go on answering for the next test.
    ~GrammarFixture() override { BNFHelper::Reset(); }

    // The first flag chooses between the locale's separators and file syntax, the second takes the
    // root for defined names. Text left over counts as a reject: =(1)) fails although =(1) alone
    // would be complete.
    static bool Matches(bool forLocale, bool definedName, std::u16string_view text)
    {
        Ref<String> value = String::Create(text);
        return BNFHelper::MatchesRoot(BNFHelper::GetBNFRootNode(forLocale, definedName), value.get());
    }
};

TEST_F(GrammarFixture, CellTextRootAcceptsAndRejects)
{
    struct Case {
        const char16_t* text;
        bool accepted;
    };
    // Only acceptance is checked, not what a text was read as. =ABCD1 passes although four letters
    // are too many for a cell reference (AAAA1 fails the reference token further down). A range
    // needs two ends of one kind, so A:C and 1:3 pass while A1:C and A:1 do not.
    const Case cases[] = {
        { u"=1 2", false },
        { u"=A1&", false },
        { u"={A1}", false },
        { u"= SUM ( 1 , 2 )", true },
        { u"=SUM()", true },
        // Omitted arguments, as files hold them.
        { u"=SUM(1,,2)", true },
        { u"=SUM(1,)", true },
        { u"=SUM(,)", true },
        { u"=@SUM(A1:A3)", true },
        { u"=$A$1:$C$3", true },
        { u"=A:C", true },
        { u"=1:3", true },
        { u"=Sheet1!A:A", true },
        { u"=A1:C", false },
        { u"=A:1", false },
        { u"='It''s'!A1", true },
        { u"=''!A1", false },
        { u"=Table1[]", true },
        { u"=Table1[Col]", true },
        { u"=Table1[#Totals]", true },
        { u"=Table1[[#This Row],[Col]]", true },
        { u"=Table1[[Col1]:[Col2]]", true },
        { u"=Table1[[#Headers],[A]:[C]]", true },
        { u"=Table1[Col", false },
        { u"={1,2;3,4}", true },
        { u"={}", true },
        { u"={-1}", true },
        { u"=LOG10(100)", true },
        { u"=TAX2020", true },
        { u"=ABCD1", true },
        { u"=TRUEX", true },
        { u"=#n/a", true },
        { u"=\"a\"\"b\"", true },
        { u"=\"abc", false },
        { u"='Sheet", false },
        { u"=A1 B1", false },
        { u"=((1)", false },
        { u"=(1))", false },
        { u"A1+1", false },
        { u"12abc", false },
        { u"12", true },
        { u"-12", true },
        { u"50%", true },
        { u"1e3", true },
        { u"1 E5", true },
        { u"$12", true },
        { u"-$12.50", true },
        { u"$-12", true },
        { u"12\u20AC", true },
        { u"TRUE", true },
        { u"false", true },
        { u"#DIV/0!", true },
        { u"31/12/2015", true },
        { u"2015/12/31", true },
        { u"31/12", true },
        { u"1/2/201", false },
        { u"31/12/2015  10:30", true },
        { u"10 am", true },
        { u"10:30:15", true },
        { u"10:30 PM", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.text).get()));
        EXPECT_EQ(Matches(false, false, c.text), c.accepted);
    }
}

TEST_F(GrammarFixture, DefinedNameRootTakesFormulasOnly)
{
    // The cell root above also takes 12 and TRUE as typed constants; this root wants the leading
    // equals sign.
    EXPECT_TRUE(Matches(false, true, u"=1+2"));
    EXPECT_FALSE(Matches(false, true, u"12"));
    EXPECT_FALSE(Matches(false, true, u"TRUE"));
}

TEST_F(GrammarFixture, LocaleSeparatorsAreTakenWhenTheRootIsBuilt)
{
    // The third argument is the decimal separator and the last one stands between arguments. The
    // call has to come before the first locale match, because that match builds the root.
    MobileHelper::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    EXPECT_TRUE(Matches(true, false, u"=SUM(1;2)"));
    // Cell references are used here because a comma between them cannot be taken for a decimal
    // point, as it is in the next check.
    EXPECT_FALSE(Matches(true, false, u"=SUM(A1,B1)"));
    // Under a comma decimal, SUM(1,2) is a call with the one number 1,2.
    EXPECT_TRUE(Matches(true, false, u"=SUM(1,2)"));
    EXPECT_TRUE(Matches(true, false, u"1,5"));
    // File syntax keeps "," and ".": 1,5 is a number and a separator.
    EXPECT_FALSE(Matches(false, false, u"1,5"));
    EXPECT_TRUE(Matches(false, false, u"=SUM(1,5)"));

    // ={1;2} under ";" is one row of two values.
    bool formula = false;
    // The first true selects locale syntax. In file syntax the same text would be two rows of one
    // value, since ";" separates rows there.
    RefPtr<CellContentBase> content
        = BNFHelper::ContentFromText(nullptr, S(u"={1;2}").get(), nullptr, true, &formula, nullptr);
    auto* array = DynamicCast<CellArray>(content.get());
    // Stops the test here when the text was not read as an array, because the next lines
    // dereference the pointer.
    ASSERT_TRUE(array);
    EXPECT_EQ(array->GetRowCount(nullptr), 1);
    EXPECT_EQ(array->GetColumnCount(nullptr), 2);

    // The built root keeps ";" after the locale changes, until Reset.
    MobileHelper::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
    EXPECT_TRUE(Matches(true, false, u"=SUM(1;2)"));
    EXPECT_FALSE(Matches(true, false, u"=SUM(A1,B1)"));
    // After this the next locale match builds a new root from the current settings, so the two
    // answers swap.
    BNFHelper::Reset();
    EXPECT_FALSE(Matches(true, false, u"=SUM(1;2)"));
    EXPECT_TRUE(Matches(true, false, u"=SUM(A1,B1)"));
}

TEST_F(GrammarFixture, SettingARootReleasesTheOneItReplaces)
{
    // The replaced root's cycles are broken; without that, leak checking
    // reports the whole graph.
    Ref<BNFNode> first = BNFHelper::SetupBNFEx(false, false);
    // The local Ref keeps the first graph alive after it is replaced, which is what allows its
    // count to be read below.
    BNFHelper::set_pRootLocaleAgnostic(first.get());
    EXPECT_EQ(BNFHelper::GetBNFRootNode(false, false), first.get());
    Ref<BNFNode> second = BNFHelper::SetupBNFEx(false, false);
    BNFHelper::set_pRootLocaleAgnostic(second.get());
    // Zero shows that replacing the root took the first graph apart, even though this test still
    // holds its top node.
    EXPECT_EQ(first->GetCircularReferenceCount(), 0u);
    EXPECT_EQ(BNFHelper::GetBNFRootNode(false, false), second.get());
    // The second root has to work after the first was taken apart; a node shared between the two
    // graphs would break it.
    EXPECT_TRUE(Matches(false, false, u"=1+2"));
}

// ---- Token terminals

bool TerminalCovers(BNFBase& node, std::u16string_view text, std::u16string_view covered)
{
    // A match is judged by the covered text, and a refusal by the marker <no match>. If a node
    // matches where the marker is expected, the comparison at the end fails, because the view is
    // not the marker.
    Ref<String> value = String::Create(text);
    Ref<BNFStream> stream = BNFStream::Create(value.get());
    BNFStack stack;
    Ref<BNFResult> result = BNFResult::Create();
    BNFParseState state(stream.get(), &stack, result.get(), -1, true);
    if (!node.Match(state))
        return covered == u"<no match>";
    // The view leaves out leading spaces, so "  $A$1+" covers $A$1. The stream must also stand
    // exactly where the result says the token ends, or the next node would start at the wrong
    // place.
    return result->GetResultView(value.get()) == covered && stream->GetPosition() == result->m_uiAfter;
}

TEST(SpreadsheetTerminals, TokensCoverWhatTheyRead)
{
    Ref<BNFLocalRef> ref = BNFLocalRef::Create(nullptr);
    Ref<BNFCol> col = BNFCol::Create(nullptr);
    Ref<BNFRow> row = BNFRow::Create(nullptr);
    Ref<BNFNumber> number = BNFNumber::Create(nullptr, false, true, false);
    Ref<BNFString> string = BNFString::Create(nullptr);
    Ref<BNFCanonicalName> name = BNFCanonicalName::Create(nullptr);
    // Differs from the plain name node in its last flag: it refuses TRUE and False but still takes
    // TRUE1.
    Ref<BNFCanonicalName> reserved = BNFCanonicalName::Create(nullptr, false, true);
    Ref<String> escaped = String::Create(u"[]");
    // The apostrophe escapes the two bracket characters. In A'[1']] the escaped pair belongs to
    // the name and the last, bare bracket ends it.
    Ref<BNFCanonicalName> bracketed = BNFCanonicalName::CreateBracketed(nullptr, true, escaped.get(), u'\'');
    struct Case {
        BNFBase* node;
        const char16_t* text;
        const char16_t* covered;
    };
    // References limit the number of letters and digits, not the sheet size: ZZZ9999999 passes,
    // AAAA1 does not. Column and row tokens stop at their limit instead of failing, so ABCD covers
    // ABC. The string token starts after the opening quote and runs to the end when no closing
    // quote comes; the root is what rejects ="abc.
    const Case cases[] = {
        { ref.get(), u"A1", u"A1" },
        { ref.get(), u"  $A$1+", u"$A$1" },
        { ref.get(), u"a1", u"a1" },
        { ref.get(), u"ZZZ9999999", u"ZZZ9999999" },
        { ref.get(), u"AAAA1", u"<no match>" },
        { ref.get(), u"A0", u"<no match>" },
        { ref.get(), u"A01", u"<no match>" },
        { ref.get(), u"A12345678", u"<no match>" },
        { ref.get(), u"A1B", u"<no match>" },
        { ref.get(), u"$$A1", u"<no match>" },
        { ref.get(), u"A 1", u"<no match>" },
        { col.get(), u"ABCD", u"ABC" },
        { col.get(), u"$C:", u"$C" },
        { row.get(), u"12345678", u"1234567" },
        { row.get(), u"0", u"<no match>" },
        { number.get(), u"1.5x", u"1.5" },
        { number.get(), u"- 5", u"- 5" },
        { number.get(), u".5", u".5" },
        { number.get(), u"5.", u"5." },
        { number.get(), u".", u"." },
        { number.get(), u"1,5", u"1" },
        { number.get(), u"x", u"<no match>" },
        { string.get(), u"\"", u"" },
        { string.get(), u"a\"\"b\"c", u"a\"\"b" },
        { string.get(), u"abc", u"abc" },
        { name.get(), u"My.Name+1", u"My.Name" },
        { name.get(), u"_x", u"_x" },
        { name.get(), u"\u00E9t\u00E9", u"\u00E9t\u00E9" },
        { name.get(), u"1Sheet", u"<no match>" },
        { name.get(), u".x", u"<no match>" },
        { reserved.get(), u"TRUE", u"<no match>" },
        { reserved.get(), u"False", u"<no match>" },
        { reserved.get(), u"TRUE1", u"TRUE1" },
        { bracketed.get(), u"#This Row]", u"#This Row" },
        { bracketed.get(), u"It''s]", u"It''s" },
        { bracketed.get(), u"A'[1']]", u"A'[1']" },
        { bracketed.get(), u"[x]", u"<no match>" },
        { bracketed.get(), u"to the end", u"to the end" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(S(c.text).get()));
        EXPECT_TRUE(TerminalCovers(*c.node, c.text, c.covered));
    }
    Ref<BNFNumber> decimalComma = BNFNumber::Create(nullptr, false, true, false);
    // The separator is a field of the node. With the one it is created with, 1,5 covers just the
    // 1, as the table shows.
    decimalComma->m_decimalSeparator = u',';
    EXPECT_TRUE(TerminalCovers(*decimalComma, u"1,5", u"1,5"));
}

// ---- Failing matches stay linear

TEST_F(GrammarFixture, UnbalancedBracketsFailFast)
{
    for (int depth : { 30, 1000, 10000 }) {
        SCOPED_TRACE(depth);
        std::u16string text = u"=" + std::u16string(size_t(depth), u'(') + u"1";
        // Bounded work, not a clock: FailureIsDecidedWithoutTheStepBudget
        // shows the failure is decided before the step budget runs out.
        EXPECT_FALSE(Matches(false, false, text));
    }
}

TEST_F(GrammarFixture, FailureIsDecidedWithoutTheStepBudget)
{
    // Twenty open brackets and one missing close: a plain backtracking match
    // tries each level twice (2^20 attempts). The match must end as a clean
    // failure, not by running out of steps.
    std::u16string text = u"=" + std::u16string(20, u'(') + u"1" + std::u16string(19, u')');
    Ref<String> value = String::Create(text);
    Ref<BNFStream> stream = BNFStream::Create(value.get());
    BNFStack stack;
    BNFParseState state(stream.get(), &stack, nullptr, 1, true);
    // The state is built by hand because Matches gives back only a bool, and an aborted match
    // would look like any other reject. The stream tells the two apart.
    EXPECT_FALSE(BNFHelper::GetBNFRootNode(false, false)->Match(state));
    EXPECT_FALSE(stream->IsAborted());
}

} // namespace
} // namespace kelmo::sheettest
