// A plain-text document converted into an engine word-processing
// document: paragraphs, their formatting, tables with their cells' content.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <gtest/gtest.h>

namespace kelmo::wp {
namespace {

// Builds plain-text documents, converts them with Document1FromDocument() and compares the
// engine's tree with the values set on the source. Section() steps to the single section,
// EngineParagraph() picks one of its children by index, and RunTexts() joins the text of a
// paragraph's runs. The tests with tables of cases add one paragraph per case, convert once, and
// match case i with child i, so the converter has to keep the order and number of objects.
BaseChildObject1& Section(Document1& word)
{
    DocumentContent* content = word.GetDocumentContent();
    EXPECT_EQ(content->GetObjectCount(), 1u);
    return *content->GetObjectEx(0);
}

// The cast to Paragraph1 rests on the IsParagraph() check before it. The check is an EXPECT
// because ASSERT works only in functions returning void.
Paragraph1& EngineParagraph(Document1& word, uint32_t index)
{
    BaseChildObject1* node = Section(word).GetObjectEx(index);
    EXPECT_TRUE(node && node->IsParagraph());
    return *static_cast<Paragraph1*>(node);
}

// Children that are not text runs are skipped, and run boundaries do not show in the result. A
// test that cares how text was divided has to check the object count as well.
std::u16string RunTexts(BaseChildObject1& paragraph)
{
    std::u16string text;
    for (uint32_t i = 0; i < paragraph.GetObjectCount(); ++i) {
        if (auto* run = dynamic_cast<TextRunBase*>(paragraph.GetObjectEx(i)))
            text += run->GetText_()->View();
    }
    return text;
}

// The engine's section is never without a paragraph: an empty one is made
// when its children are first asked for.
TEST(PlainTextConversion, EmptyDocumentHasOneEmptySection)
{
    Ref<Document> document = Document::Create();
    Ref<Document1> word = Document1FromDocument(*document);
    ASSERT_EQ(Section(*word).GetObjectCount(), 1u);
    EXPECT_EQ(RunTexts(EngineParagraph(*word, 0)), u"");
}

// The number, not the bulleted flag, tells the two kinds of list apart: both have the flag set,
// but a number of 3 gives list style 2 and a number of 0 gives style 1. Source levels count from 1
// and engine levels from 0, so level 2 becomes indent level 1.
TEST(PlainTextConversion, ParagraphFormatting)
{
    Ref<Document> document = Document::Create();
    struct Case {
        const char* name;
        bool bulleted;
        int32_t number, level;
        int32_t listStyle;
        uint32_t indentLevel;
    };
    // Level 0 stays level 0 (an unsigned level - 1 would be the deepest),
    // and a plain paragraph is no list item at all.
    const Case cases[] = {
        { "numbered item", true, 3, 1, 2, 0 },
        { "bulleted item at level 2", true, 0, 2, 1, 1 },
        { "bulleted item at level 0", true, 0, 0, 1, 0 },
        { "plain paragraph", false, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        // Paragraphs are made in the order of the cases, since the loop after the conversion finds
        // them by the same index.
        Paragraph& paragraph = document->makeParagraph();
        paragraph.m_bBulleted = c.bulleted;
        paragraph.bulletNumber = c.number;
        paragraph.level = c.level;
    }
    Ref<Document1> word = Document1FromDocument(*document);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ParagraphStyleBase* style = EngineParagraph(*word, i).GetParagraphStyle();
        ASSERT_TRUE(style);
        EXPECT_EQ(style->GetListStyle(), cases[i].listStyle);
        EXPECT_EQ(style->GetListIndentLevel(), cases[i].indentLevel);
    }
}

// Multiplied spacing is in 240ths (360 / 240 = 1.5), while fixed spacing passes through as points.
// A view unit is 18 twips and an inch 1440, so 30 units are 540 twips or 0.375 inches. 1820 units
// make 32,760 twips, the last whole unit that still fits a signed 16-bit margin, and 2000 units go
// past it.
TEST(PlainTextConversion, SpacingMarginsAndAlignment)
{
    Ref<Document> document = Document::Create();
    struct Case {
        bool multiplier;
        uint32_t spacing;
        int32_t leftMargin; // view units
        int32_t alignment;
        double multiple, points, leftInches;
    };
    // 2,000 view units (36,000 twips) are held at the 16-bit margin's
    // largest value, not cut to a negative one.
    const Case cases[] = {
        { true, 360, 30, 1, 1.5, 0, 0.375 },
        { false, 12, 1820, 3, 0, 12, 22.75 },
        { true, 240, 2000, 2, 1.0, 0, 32767 / 1440.0 },
    };
    for (const Case& c : cases) {
        Paragraph& paragraph = document->makeParagraph();
        paragraph.lineSpacingIsMultiplier = c.multiplier;
        paragraph.lineSpacing = c.spacing;
        paragraph.leftMargin = c.leftMargin;
        paragraph.alignment = c.alignment;
    }
    Ref<Document1> word = Document1FromDocument(*document);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ParagraphStyleBase* style = EngineParagraph(*word, i).GetParagraphStyle();
        ASSERT_TRUE(style);
        EXPECT_EQ(style->GetAlignment_(), cases[i].alignment);
        LineSpacing* spacing = style->GetLineSpacingForWriting();
        ASSERT_TRUE(spacing);
        // Only the value that belongs to the chosen kind of spacing is compared; the unused one
        // stays 0 in the case table.
        if (cases[i].multiplier)
            EXPECT_DOUBLE_EQ(spacing->GetMultipler(), cases[i].multiple);
        else
            EXPECT_DOUBLE_EQ(spacing->GetPointSize(), cases[i].points);
        MarginInfo* margins = style->GetMarginInfoForWriting();
        ASSERT_TRUE(margins);
        EXPECT_NEAR(margins->GetLeftMargin(), cases[i].leftInches, 1e-9);
        // This catches wrapping: 36,000 cut to signed 16 bits would be -29,536.
        EXPECT_GT(margins->GetLeftMargin(), 0.0);
    }
}

TEST(PlainTextConversion, RunsTakeTheShownStyle)
{
    Ref<Document> document = Document::Create();
    Paragraph& paragraph = document->makeParagraph();
    auto* first = DynamicCast<TextBlock>(paragraph.objectAtIndex(0));
    first->setText(u"own");
    first->setStyle(StyleChange::initWithBold(true, true, false, 0, 14, 0x112233FF, 0xFFFF00FF));
    // A block without a style of its own shows the document's default.
    Ref<TextBlock> second = paragraph.makeTextBlock(true, false);
    second->setText(u"\tdefault\f\x01\x0B");
    ConversionReport report;
    Ref<Document1> word = Document1FromDocument(*document, &report);
    Paragraph1& converted = EngineParagraph(*word, 0);
    // One run per block: neither the tab nor the form feed splits the second block's text.
    ASSERT_EQ(converted.GetObjectCount(), 2u);
    EXPECT_EQ(RunTexts(converted), u"own\tdefault\f");
    // The controls a run holds no form for are left out, and counted.
    EXPECT_EQ(report.controlsLeftOut, 2u);
    // Gives null for a child that is not a TextRun, so both results are asserted before use.
    auto styleOf = [&](uint32_t index) {
        auto* run = dynamic_cast<TextRun*>(converted.GetObjectEx(index));
        return run ? run->GetCharacterStyle() : nullptr;
    };
    CharacterStyle* own = styleOf(0);
    CharacterStyle* standard = styleOf(1);
    ASSERT_TRUE(own && standard);
    EXPECT_TRUE(own->GetBold_());
    EXPECT_EQ(own->GetFontSize_(), 14.0);
    EXPECT_FALSE(standard->GetBold_());
    EXPECT_EQ(standard->GetFontSize_(), 10.0);
    ASSERT_TRUE(standard->GetFontName_());
    // The expected name is looked up from the default font's index, so the test holds when that
    // default changes.
    EXPECT_EQ(standard->GetFontName_()->View(), FontDisplayNameFromIndex(DefaultFontIndex())->View());
}

// Cells keep their text (a save as DOCX or DOC loses no table's content)
// and their background colours.
TEST(PlainTextConversion, TablesKeepCellContent)
{
    Ref<Document> document = Document::Create();
    Table& table = document->makeTable();
    // Letters run row by row over three columns, so row 0 holds "a" and "b" and row 1 "d" and "e".
    // The third cell of each row gets no paragraph at all.
    for (int r = 0; r < 2; ++r) {
        TableRow& row = table.addRow();
        for (int c = 0; c < 3; ++c) {
            TableCell& cell = row.addCell();
            // Only the first row is coloured, each cell differently (0x102030FF, 0x102031FF,
            // 0x102032FF), so a colour put on the wrong cell shows. The second row checks that a
            // cell without a colour gets no shading.
            if (r == 0)
                cell.SetCellBackgroundColor(0x102030FFu + static_cast<uint32_t>(c << 8));
            if (c < 2)
                DynamicCast<TextBlock>(cell.makeParagraph().objectAtIndex(0))
                    ->setText(std::u16string(1, static_cast<char16_t>(u'a' + r * 3 + c)));
        }
    }
    Ref<Document1> word = Document1FromDocument(*document);
    BaseChildObject1* converted = Section(*word).GetObjectEx(0);
    ASSERT_TRUE(converted && converted->IsTable());
    ASSERT_EQ(converted->GetObjectCount(), 2u);
    for (uint32_t r = 0; r < 2; ++r) {
        BaseChildObject1* row = converted->GetObjectEx(r);
        ASSERT_EQ(row->GetObjectCount(), 3u);
        for (uint32_t c = 0; c < 3; ++c) {
            auto* cell = dynamic_cast<TableCell1*>(row->GetObjectEx(c));
            ASSERT_TRUE(cell);
            DocumentShading* shading = cell->GetBackgroundShading_();
            if (r == 0) {
                ASSERT_TRUE(shading && shading->GetBackgroundColor());
                EXPECT_EQ(shading->GetBackgroundColor()->GetColor_(), 0x102030FFu + (c << 8));
            } else
                EXPECT_FALSE(shading);
            // The cells left without a paragraph arrive with at least one object, which the loop
            // reads as empty text.
            ASSERT_GE(cell->GetObjectCount(), 1u);
            std::u16string expected = c < 2 ? std::u16string(1, static_cast<char16_t>(u'a' + r * 3 + c)) : u"";
            EXPECT_EQ(RunTexts(*cell->GetObjectEx(0)), expected);
        }
    }
}

} // namespace
} // namespace kelmo::wp
