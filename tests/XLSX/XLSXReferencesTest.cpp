// References found in formula texts and reference lists, and their
// splicing after a structural edit.

#include "XLSXTestSupport.h"

#include "Engine/XLSX/XLSXCell.h"
#include "Engine/XLSX/XLSXFormulaToken.h"
#include "Engine/XLSX/XLSXReferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace xlsxtest;

// Cuts each reference out of the parsed formula by its offset and length, so a position that is
// off shows as a wrong text in the caller's comparison.
std::vector<std::string> Found(const std::string& formula)
{
    Ref<XLSXReferences> references = XLSXReferences::Create(S(formula).get());
    std::vector<std::string> texts;
    std::u16string_view text = references->GetFormula()->View();
    for (uint32_t i = 0; i < references->GetReferenceCount(); ++i) {
        SpreadsheetReference* ref = references->GetReference(i);
        texts.push_back(String::Create(text.substr(ref->GetOffset(), ref->GetLength()))->UTF8());
    }
    return texts;
}

TEST(XLSXReferencesTest, FindsReferencesAndNothingElse)
{
    // Quoted strings hide what looks like a cell, and a doubled quote doesn't end them. LOG10 has
    // the shape of a cell but is followed by a bracket, so it is no reference. XFD1048576 is the
    // sheet's last cell; one column or one row further finds nothing.
    struct Case {
        const char* formula;
        std::vector<std::string> references;
    } cases[] = {
        { "SUM(Sheet1!A1:C3)", { "Sheet1!A1:C3" } },
        { "\"a,b C9\"&C5", { "C5" } },
        { "\"say \"\"hi\"\" A1\"&D7", { "D7" } },
        { "'Q1 ''24'!A1+1", { "'Q1 ''24'!A1" } },
        { "TRUE+SUM(1.5,10)", {} },
        { "SUM(A:A,3:3)", { "A:A", "3:3" } },
        { "{1,2}*E4", { "E4" } },
        { "LOG10(A1)+ATAN2(B2,C3)", { "A1", "B2", "C3" } },
        { "A1\tB2\r\nC3+$D$4", { "A1", "B2", "C3", "$D$4" } },
        { "XFD1048576+XFE1+A1048577", { "XFD1048576" } },
        { "MyName*2", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Found(c.formula), c.references);
    }
    Ref<XLSXReferences> quoted = XLSXReferences::Create(S("'Q1 ''24'!A1+1").get());
    // The reference's own text keeps its quotes, while the sheet name comes without them and with
    // '' as one apostrophe.
    EXPECT_EQ(Text(quoted->GetReference(0)->GetWorksheetName()), "Q1 '24");
}

TEST(XLSXReferencesTest, UpdatesSpliceOnlyTheChangedReferences)
{
    // In these cases kind 1 inserts count rows and kind 2 deletes count columns, with position
    // counted from 0: inserting at 1 moves B2, whose row index is 1, to B3. Other!A5 stays because
    // the edited sheet is passed as Mine, while the bare A5 moves two rows to A7.
    struct Case {
        const char* text;
        bool list;
        int32_t kind, position, count;
        const char* result;
    } cases[] = {
        // Insert a row before row 2: references at or below move.
        { "A1 + B2*SUM( C3:C9 )", false, 1, 1, 1, "A1 + B3*SUM( C4:C10 )" },
        // Delete column B: a reference into it becomes #REF! in a formula.
        { "B1+C1", false, 2, 1, 1, "#REF!+B1" },
        // In a list, a removed reference takes one separator with it.
        { "A1 B1 C1", true, 2, 0, 1, "A1 B1" },
        { "B1 C1 D1", true, 2, 2, 1, "B1 C1" },
        { "A1 B1 C1", true, 2, 1, 1, "A1 B1" },
        { "B1", true, 2, 1, 1, "" },
        { "Other!A5+A5", false, 1, 0, 2, "Other!A5+A7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<XLSXReferences> references = XLSXReferences::Create(S(c.text).get(), c.list);
        bool changed = references->UpdateReferences(c.kind, c.position, c.count, true, S("Mine").get());
        // The return value must be true exactly when the text came out different.
        EXPECT_EQ(changed, std::string(c.text) != c.result);
        EXPECT_EQ(Text(references->GetFormula()), c.result);
    }
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    Ref<XLSXReferences> bounds = XLSXReferences::Create(S("A1:B3 C7").get(), true);
    EXPECT_TRUE(bounds->GetBounds(&c1, &r1, &c2, &r2));
    // One box around the whole list, counted from 0: A1:B3 reaches column 1 and row 2, C7 is
    // column 2 and row 6.
    EXPECT_EQ((std::vector<int32_t> { c1, r1, c2, r2 }), (std::vector<int32_t> { 0, 0, 2, 6 }));
}

TEST(XLSXReferencesTest, FormulaTokensFollowAReplacement)
{
    std::vector<Ref<XLSXFormulaToken>> tokens;
    XLSXFormulaToken::ParseReferences(S("A1+B2").get(), tokens);
    // The plus sign gives no token but still counts for positions, which puts B2 at offset 3.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0]->GetTokenType(), XLSXFormulaToken::kReference);
    EXPECT_EQ(Text(tokens[1]->GetString()), "B2");
    EXPECT_EQ(tokens[1]->GetOffset(), 3u);
}

TEST(XLSXReferencesTest, FormulaTextsTokenizeIntoTypedPieces)
{
    // Each token as type:text; 0 punctuation, 1 letters then digits, 2
    // string, 3 digits, 4 name, 5 sheet separator.
    struct Case {
        // Pieces are typed by their characters alone, so LOG10 is type 1 even before a bracket,
        // and 1A2B, which starts with a digit, is a name. White space, U+2003 included, parts
        // tokens and gives none; an unclosed string runs to the end.
        const char* formula;
        std::vector<std::string> tokens;
    } cases[] = {
        { "SUM(Sheet1!A1:C3)", { "4:SUM", "0:(", "4:Sheet1", "5:!", "1:A1", "0::", "1:C3", "0:)" } },
        { "\"ab\" x", { "2:\"ab\"", "4:x" } },
        { "\"a\"\"b\"&C1", { "2:\"a\"\"b\"", "0:&", "1:C1" } },
        { "'My Sheet'!$B$2*1.5", { "4:'My Sheet'", "5:!", "0:$", "4:B", "0:$", "3:2", "0:*", "3:1", "0:.", "3:5" } },
        { "LOG10(A1)", { "1:LOG10", "0:(", "1:A1", "0:)" } },
        { "A1\t+\r\nB2\u2003C3", { "1:A1", "0:+", "1:B2", "1:C3" } },
        { "1A2B", { "4:1A2B" } },
        { "\"open", { "2:\"open" } },
        { "!A1", { "5:!", "1:A1" } },
        { "", {} },
        { "   ", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        std::vector<Ref<XLSXFormulaToken>> tokens;
        XLSXCell::TokenizeFormula(S(c.formula).get(), tokens);
        std::vector<std::string> texts;
        for (const Ref<XLSXFormulaToken>& token : tokens)
            texts.push_back(std::to_string(token->GetType()) + ":" + Text(token->GetString()));
        EXPECT_EQ(texts, c.tokens);
    }
    // Tokens point into the text: offsets and lengths cover what they show.
    std::vector<Ref<XLSXFormulaToken>> tokens;
    XLSXCell::TokenizeFormula(S("IF(A1>0,\"y\",B7)").get(), tokens);
    // Stops the test before the indexing below could pass the end. The string "y" covers offsets 8
    // to 10 with its quotes, so the second comma, token 7, is at 11 and B7 at 12.
    ASSERT_EQ(tokens.size(), 10u);
    EXPECT_EQ(tokens[7]->GetOffset(), 11u);
    EXPECT_EQ(tokens[7]->GetLength(), 1u);
    EXPECT_EQ(tokens[8]->GetOffset(), 12u);
}

} // namespace
} // namespace kelmo
