// Whole-document passes over the plain-text tree: the walk's order and
// levels, the width pass and the normalising passes.

#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo::wp {
namespace {

// Needs a paragraph whose first child is a text block, since the result is dereferenced unchecked.
// A paragraph fresh from makeParagraph has one; after RemoveEmptyTextBlocks it may have none.
TextBlock& FirstBlock(Paragraph& paragraph)
{
    return *DynamicCast<TextBlock>(paragraph.objectAtIndex(0));
}

// What the walk calls, one line each.
class Recorder final : public DocumentIterator {
public:
    // Start lines carry the level, the child's index and the number of siblings, as in "1 0/2".
    // End lines keep just the level, enough to show the nesting closing in order.
    void HandleObjectStart(BaseChildObject& node, int32_t level, int32_t index, int32_t count) override
    {
        calls.push_back(
            Name(node) + " start " + std::to_string(level) + " " + std::to_string(index) + "/" + std::to_string(count));
    }
    void HandleObjectEnd(BaseChildObject& node, int32_t level, int32_t, int32_t) override
    {
        calls.push_back(Name(node) + " end " + std::to_string(level));
    }
    void HandleLeaf(Block&, int32_t level) override { calls.push_back("block " + std::to_string(level)); }
    // Tries one type after another and takes whatever is left for a cell, so a new kind of
    // container would be recorded as "cell" until it gets a test of its own here.
    static std::string Name(BaseChildObject& node)
    {
        if (DynamicCast<Document>(&node))
            return "document";
        if (DynamicCast<Paragraph>(&node))
            return "paragraph";
        if (DynamicCast<Table>(&node))
            return "table";
        if (DynamicCast<TableRow>(&node))
            return "row";
        return "cell";
    }
    std::vector<std::string> calls;
};

TEST(PlainTextPasses, TheWalkVisitsInDocumentOrder)
{
    Ref<Document> document = Document::Create();
    document->makeParagraph();
    // The chain puts one row, one cell and one paragraph in the table. Each step down adds a
    // level, and a block counts one more than its paragraph: 2 under the paragraph at 1, 5 under
    // the one at 4.
    document->makeTable().addRow().addCell().makeParagraph();
    Recorder recorder;
    EXPECT_TRUE(document->Iterate(recorder));
    const std::vector<std::string> expected {
        "document start 0 0/1",
        "paragraph start 1 0/2",
        "block 2",
        "paragraph end 1",
        "table start 1 1/2",
        "row start 2 0/1",
        "cell start 3 0/1",
        "paragraph start 4 0/1",
        "block 5",
        "paragraph end 4",
        "cell end 3",
        "row end 2",
        "table end 1",
        "document end 0",
    };
    EXPECT_EQ(recorder.calls, expected);
}

TEST(PlainTextPasses, WidthsComeFromTheParents)
{
    Ref<Document> document = Document::Create();
    Table& table = document->makeTable();
    TableRow& row = table.addRow();
    TableCell& left = row.addCell();
    TableCell& right = row.addCell();
    Paragraph& paragraph = document->makeParagraph();
    paragraph.leftMargin = 10;
    paragraph.rightMargin = 20;
    // The width travels down from the document: 651 - 50 = 601 for the table, the same for its
    // row, then 601 / 2 = 300 for each cell.
    document->setWidth(651);
    EXPECT_EQ(table.width, 601); // a table in the document: 50 less
    EXPECT_EQ(row.width, 601);
    EXPECT_EQ(left.width, 300);
    EXPECT_EQ(right.width, 300);
    // A paragraph made in a container scales its side margins by the view's
    // zoom, which is 0 until a view is registered.
    EXPECT_TRUE(paragraph.scaleLeftAndRightMargins);
    EXPECT_EQ(paragraph.width, 651);
    paragraph.scaleLeftAndRightMargins = false;
    // Clearing the flag recomputes nothing by itself. Setting the same width again must run the
    // whole pass, not return early, to give 651 - 10 - 20 = 621.
    document->setWidth(651);
    EXPECT_EQ(paragraph.width, 621);

    Ref<Document> nested = Document::Create();
    TableCell& outer = nested->makeTable().addRow().addCell();
    Table& inner = outer.makeTable();
    inner.leftMargin = 10;
    inner.rightMargin = 20;
    Table& top = nested->makeTable();
    top.leftMargin = 10;
    top.rightMargin = 20;
    // The 50 comes off only for a table directly in the document: 350 - 50 = 300 for the outer
    // cell, then 300 - 10 - 20 = 270 for the table inside it.
    nested->setWidth(350);
    EXPECT_EQ(outer.width, 300);
    EXPECT_EQ(inner.width, 270);
    // The top table loses both the 50 and its margins: 700 - 50 - 30 = 620. Once its margins are
    // scaled by 0, only the 50 is left to take off, which gives 650.
    nested->setWidth(700);
    EXPECT_EQ(top.width, 620);
    // Without a view the scale is 0: scaled margins count nothing.
    top.scaleLeftAndRightMargins = true;
    nested->setWidth(700);
    EXPECT_EQ(top.width, 650);
}

TEST(PlainTextPasses, NormalisingPasses)
{
    Ref<Document> document = Document::Create();
    Table& table = document->makeTable();
    // One call fills every level below the table: a row, in it a cell, in that a paragraph, and in
    // that a block. The document itself is exempt and stays without children.
    document->EnsureNoEmptyContainers();
    ASSERT_EQ(table.objectCount(), 1u);
    BaseChildObject* row = table.objectAtIndex(0);
    ASSERT_EQ(row->objectCount(), 1u);
    BaseChildObject* cell = row->objectAtIndex(0);
    ASSERT_EQ(cell->objectCount(), 1u);
    EXPECT_EQ(cell->objectAtIndex(0)->objectCount(), 1u);
    Ref<Document> empty = Document::Create();
    empty->EnsureNoEmptyContainers();
    EXPECT_EQ(empty->objectCount(), 0u);

    Ref<Document> text = Document::Create();
    Paragraph& quoted = text->makeParagraph();
    FirstBlock(quoted).setText(u"\u0091X\u0092 a\u00A0b \u2019");
    // The two control codes become plain apostrophes and the no-break space a plain space, while
    // the real curly quote U+2019 is kept.
    text->EnsurePrintableCharacters();
    EXPECT_EQ(FirstBlock(quoted).view(), u"'X' a b \u2019");

    Paragraph& spaces = text->makeParagraph();
    FirstBlock(spaces).setText(u"   ");
    spaces.makeTextBlock(true, false);
    Paragraph& tab = text->makeParagraph();
    FirstBlock(tab).setText(u"\t");
    // A block of nothing but spaces is emptied, yet it stays in the paragraph, which still has
    // two. A tab does not count as such a space.
    text->EnsureValidDocumentOnSave();
    EXPECT_EQ(FirstBlock(spaces).view(), u"");
    EXPECT_EQ(spaces.objectCount(), 2u);
    EXPECT_EQ(FirstBlock(tab).view(), u"\t");

    Paragraph& lone = text->makeParagraph();
    // Both blocks of the spaces paragraph go only because the save pass above has emptied the
    // first. Even a sole block is removed, so FirstBlock must not be called on these paragraphs
    // from here on.
    text->RemoveEmptyTextBlocks();
    EXPECT_EQ(lone.objectCount(), 0u);
    EXPECT_EQ(spaces.objectCount(), 0u);

    Paragraph& padded = text->makeParagraph();
    FirstBlock(padded).setText(u"\u2002 \t word \r\n");
    // The en space, tab, spaces, carriage return and line feed about the word are all trimmed.
    text->SplitTextBlockParagraphs();
    EXPECT_EQ(FirstBlock(padded).view(), u"word");
}

} // namespace
} // namespace kelmo::wp
