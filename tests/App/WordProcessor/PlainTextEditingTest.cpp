// Editing the plain-text model: a paragraph's own edits, edits across
// paragraphs and tables, character styles over ranges and paragraph
// formatting over selections.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <gtest/gtest.h>

#include <variant>

namespace kelmo::wp {
namespace {

// A block of a test paragraph: text, or a 40 by 40 picture without pixels.
struct Picture40 { };
using Piece = std::variant<std::u16string, Picture40>;

// Fixture for edits on a document 320 units wide with a fixed-metric view. The tests write a
// paragraph's blocks as pieces, place a caret with at() or atBlock(), edit, and compare the
// outcome as a string from shape() or texts(). The view is registered by address, so it comes off
// again in TearDown while both it and the document are alive.
class Editing : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = Document::Create();
        document->registerView(&view);
        document->width = 320;
    }
    void TearDown() override { document->unregisterView(&view); }

    // The block that makeParagraph() supplies is removed first, so the paragraph holds exactly the
    // given pieces: add({}) gives no blocks at all, add({ u"" }) one empty text block.
    Paragraph& add(std::initializer_list<Piece> pieces, DocumentObjectContainer* into = nullptr)
    {
        Paragraph& p = (into ? *into : static_cast<DocumentObjectContainer&>(*document)).makeParagraph();
        p.removeAllBlocks();
        for (const Piece& piece : pieces) {
            if (auto* text = std::get_if<std::u16string>(&piece))
                p.addObject2(TextBlockOf(*text));
            else
                p.addObject2(ImageBlock::initWithImage(nullptr, StyleChange::Create()));
        }
        return p;
    }
    // The block gets a style object of its own, so a test may change ownStyle() of one block
    // without touching another's. Two blocks made with the same arguments have equal values and
    // can be merged.
    static Ref<TextBlock> TextBlockOf(std::u16string_view text, bool bold = false)
    {
        Ref<TextBlock> block = TextBlock::Create();
        block->setText(text);
        Ref<StyleChange> style = StyleChange::Create();
        style->bold = bold;
        block->setStyle(style);
        return block;
    }
    // Each cell holds one paragraph with one letter, counted row by row: a 2 by 2 table reads A B,
    // then C D.
    Table& table(int rows, int cols)
    {
        Table& t = document->makeTable();
        for (int r = 0; r < rows; ++r) {
            TableRow& row = t.addRow();
            for (int c = 0; c < cols; ++c) {
                TableCell& cell = row.addCell();
                add({ std::u16string(1, char16_t(u'A' + r * cols + c)) }, &cell);
            }
        }
        return t;
    }
    // Tests that use at() or edit through the document lay out first; several that edit a
    // paragraph directly with atBlock() do without.
    void layout()
    {
        document->setWidth(320);
        document->recalculateLines();
    }
    static InsertionPoint at(Paragraph& p, uint32_t index)
    {
        InsertionPoint ip;
        p.updateInsertionPoint(ip, index);
        return ip;
    }
    // Names the block and the index within it outright, where at() takes an index over the whole
    // paragraph. The two sides of a boundary can thus be told apart: in "ab|cd", character 2 is
    // both block 0 at index 2 and block 1 at index 0.
    static InsertionPoint atBlock(Paragraph& p, size_t block, uint32_t index)
    {
        InsertionPoint ip;
        ip.paragraph = &p;
        ip.block = DynamicCast<Block>(p.objectAtIndex(static_cast<int64_t>(block)));
        ip.uiBlockIndex = index;
        return ip;
    }
    // The blocks as "text|text|#" (# a picture).
    static std::string shape(const Paragraph& p)
    {
        // An empty block after other content shows as nothing beside its bar, as in "xy|". An
        // empty first block leaves no mark, because a bar is added only once there is text before
        // it.
        std::string out;
        for (const Ref<BaseChildObject>& child : p.objects()) {
            if (!out.empty())
                out += '|';
            if (auto* text = DynamicCast<TextBlock>(child.get()))
                out += String::Create(text->view())->UTF8();
            else
                out += '#';
        }
        return out;
    }
    std::string texts()
    {
        std::string out;
        for (const Ref<BaseChildObject>& child : document->objects()) {
            if (auto* p = DynamicCast<Paragraph>(child.get()))
                out += shape(*p) + "/";
            else
                out += "[table]/";
        }
        return out;
    }

    Ref<Document> document = Document::Create();
    FixedMetricView view { 1.0 };
};

TEST_F(Editing, ParagraphEditsAtPointsAndRanges)
{
    struct Case {
        const char* name;
        // The list's backing array lives as long as the braced array of cases that it initializes.
        // Copying a case elsewhere would copy only a pointer to it.
        std::initializer_list<Piece> blocks;
        // The lambdas below capture nothing, which lets them convert to this plain function
        // pointer.
        void (*edit)(Paragraph&, InsertionPoint&);
        size_t block;
        uint32_t index;
        const char* shape;
        size_t caretBlock;
        uint32_t caretIndex;
    };
    // insertString() leaves the caret in front of what was typed, as the first two cases show;
    // writeCharacter() on the document moves it on. A backspace can return true and remove
    // nothing: a picture that begins its paragraph stays, and the caret merely steps from behind
    // it to before it.
    const Case cases[] = {
        { "typing after a picture that ends the paragraph", { u"ab", Picture40 {} },
            [](Paragraph& p, InsertionPoint& ip) { p.insertString(u"xy", ip); }, 1, 1, "ab|#|xy|", 2, 0 },
        { "typing before a picture", { Picture40 {} },
            [](Paragraph& p, InsertionPoint& ip) { p.insertString(u"xy", ip); }, 0, 0, "xy|#", 0, 0 },
        { "backspace at the start of the second block", { u"ab", u"cd" },
            [](Paragraph& p, InsertionPoint& ip) { EXPECT_TRUE(p.deleteCharacterBeforeInsertionPoint(ip)); }, 1, 0,
            "a|cd", 1, 0 },
        { "backspace empties a one-character first block", { u"a" },
            [](Paragraph& p, InsertionPoint& ip) { EXPECT_TRUE(p.deleteCharacterBeforeInsertionPoint(ip)); }, 0, 1, "",
            0, 0 },
        { "backspace after a picture that begins its paragraph keeps it", { Picture40 {}, u"ab" },
            [](Paragraph& p, InsertionPoint& ip) { EXPECT_TRUE(p.deleteCharacterBeforeInsertionPoint(ip)); }, 0, 1,
            "#|ab", 0, 0 },
        { "backspace at the very start does nothing", { u"ab" },
            [](Paragraph& p, InsertionPoint& ip) { EXPECT_FALSE(p.deleteCharacterBeforeInsertionPoint(ip)); }, 0, 0,
            "ab", 0, 0 },
        { "backspace removes a picture after text", { u"ab", Picture40 {} },
            [](Paragraph& p, InsertionPoint& ip) { EXPECT_TRUE(p.deleteCharacterBeforeInsertionPoint(ip)); }, 1, 1,
            "ab", 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->removeAllObjects();
        Paragraph& p = add(c.blocks);
        InsertionPoint ip = atBlock(p, c.block, c.index);
        c.edit(p, ip);
        EXPECT_EQ(shape(p), c.shape);
        // Compares the block itself, not its text, so a caret still holding a block that the edit
        // took out of the paragraph fails here.
        EXPECT_EQ(ip.block.get(), p.objectAtIndex(static_cast<int64_t>(c.caretBlock)));
        EXPECT_EQ(ip.uiBlockIndex, c.caretIndex);
    }
}

TEST_F(Editing, RangesDeleteCopyAndReadAsText)
{
    Paragraph& p = add({ u"abcde", u"fgh", u"ijk" });
    // The range takes "cde" from the first block, all of "fgh" and "i" from the third. The same
    // range is read, copied and then deleted, in that order, since the deletion changes the blocks
    // its ends refer to.
    SelectionRange range(atBlock(p, 0, 2), atBlock(p, 2, 1));
    EXPECT_EQ(String::Create(p.textFromSelection(range))->UTF8(), "cdefghi");
    Ref<Paragraph> copy = Paragraph::init();
    p.copySelection(range, *copy);
    // The copy keeps the block boundaries, so each piece can keep its own style.
    EXPECT_EQ(shape(*copy), "cde|fgh|i");
    EXPECT_TRUE(p.deleteCharactersInRange(range));
    // The middle block disappears, but the two remaining parts stay separate blocks.
    EXPECT_EQ(shape(p), "ab|jk");

    // The whole only block: emptied, in the document's default style.
    Paragraph& q = add({ u"xyz" });
    // A size other than the default's 10, so the check below can tell the old style from the
    // default one.
    DynamicCast<TextBlock>(q.objectAtIndex(0))->ownStyle()->fontSize = 20;
    q.deleteCharactersInRange(SelectionRange(atBlock(q, 0, 0), atBlock(q, 0, 3)));
    EXPECT_EQ(shape(q), "");
    EXPECT_EQ(DynamicCast<TextBlock>(q.objectAtIndex(0))->style()->fontSize, 10);

    // Pictures read as one space; a range ending before one holds none.
    Paragraph& r = add({ u"ab", Picture40 {}, u"cdefg" });
    // Two letters, one space for the picture and five letters make 8.
    EXPECT_EQ(r.textFromDocumentObject().size(), 8u);
    EXPECT_EQ(String::Create(r.textFromSelection(SelectionRange(atBlock(r, 0, 0), atBlock(r, 1, 0))))->UTF8(), "ab");
    EXPECT_EQ(String::Create(r.textFromSelection(SelectionRange(atBlock(r, 0, 0), atBlock(r, 1, 1))))->UTF8(), "ab ");
}

TEST_F(Editing, SplittingHandsTheRestOver)
{
    Paragraph& p = add({ u"abc" });
    Ref<Paragraph> target = Paragraph::initWithText(u"old");
    // The split point is the paragraph's end, so nothing is left to hand over. The target's old
    // text must go all the same, or the new paragraph would start with "old".
    p.splitParagraphInto(*target, atBlock(p, 0, 3));
    EXPECT_EQ(shape(p), "abc");
    EXPECT_EQ(shape(*target), "");
}

TEST_F(Editing, TypingBreaksAndDeletesAcrossParagraphs)
{
    Paragraph& a = add({ u"hello" });
    add({ u"middle" });
    Paragraph& c = add({ u"world" });
    layout();
    InsertionPoint ip = at(a, 3);
    document->writeCharacter(u"X", ip);
    EXPECT_EQ(texts(), "helXlo/middle/world/");
    EXPECT_EQ(a.charIndexOfInsertionPoint(ip), 4u);
    // The caret goes with the text behind the break, to index 0 of the new paragraph "lo".
    document->writeCharacter(u"\n", ip);
    EXPECT_EQ(texts(), "helX/lo/middle/world/");
    EXPECT_EQ(ip.paragraph->charIndexOfInsertionPoint(ip), 0u);
    // From the middle of one paragraph into the middle of another: those
    // between go, the rest joins.
    SelectionRange range(at(a, 2), at(c, 2));
    document->deleteCharactersInRange(range, false);
    EXPECT_EQ(texts(), "herld/");
    // The range is changed by the call: its end pointed into a paragraph that is now gone and is
    // moved to the join, after "he".
    EXPECT_EQ(range.ipend.paragraph->charIndexOfInsertionPoint(range.ipend), 2u);
    // A point left on a removed paragraph still names a live node.
    EXPECT_TRUE(range.ipend.paragraph.get() == &a);
    // Backspace at a paragraph's start joins it to the one before.
    InsertionPoint start = at(a, 2);
    document->writeCharacter(u"\n", start);
    layout();
    // start was moved into the new paragraph by the break, so this backspace stands at that
    // paragraph's index 0 and undoes the split.
    document->deleteCharacterBeforeInsertionPoint(start);
    EXPECT_EQ(texts(), "herld/");
    EXPECT_EQ(start.paragraph->charIndexOfInsertionPoint(start), 2u);
}

TEST_F(Editing, SelectionsOverTables)
{
    // The outcome depends on where the range starts and ends and on whether a backspace caused it.
    // A range from one cell to another removes the table on a plain delete and changes nothing on
    // a backspace. When just one end lies in text, that paragraph's selected part goes ("after"
    // becomes "ter", "before" becomes "bef"). A range running from text into the table leaves the
    // table whole.
    struct Case {
        const char* name;
        bool tableFirst; // the selection starts in the table's first cell
        bool acrossCells; // ends in the table's last cell
        bool backspace;
        const char* after;
    };
    const Case cases[] = {
        { "table to paragraph, deleted", true, false, false, "before/ter/" },
        { "table to paragraph, backspace keeps the table", true, false, true, "before/[table]/ter/" },
        { "between two cells: the whole table goes", true, true, false, "before/after/" },
        { "between two cells with backspace: nothing", true, true, true, "before/[table]/after/" },
        { "paragraph into the table: the table stays whole", false, false, false, "bef/[table]/after/" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->removeAllObjects();
        Paragraph& before = add({ u"before" });
        Table& t = table(2, 2);
        Paragraph& after = add({ u"after" });
        layout();
        auto cellParagraph = [&](TableCell* cell) { return DynamicCast<Paragraph>(cell->firstDocumentObject()); };
        SelectionRange range;
        if (c.tableFirst) {
            // Starts before the first cell's letter and ends either behind the last cell's letter
            // or at index 2 of "after".
            range.ipstart = at(*cellParagraph(t.topLeftCell()), 0);
            range.ipend = c.acrossCells ? at(*cellParagraph(t.bottomRightCell()), 1) : at(after, 2);
        } else {
            range.ipstart = at(before, 3);
            range.ipend = at(*cellParagraph(t.bottomRightCell()), 1);
        }
        document->deleteCharactersInRange(range, c.backspace);
        EXPECT_EQ(texts(), c.after);
        // The caret stands in the tree.
        ASSERT_TRUE(range.ipstart.paragraph);
        // When the table is deleted, the paragraph that the range started in goes with it, so the
        // caret must have been moved to one still in the document.
        EXPECT_FALSE(range.ipstart.paragraph->isOrphan());
    }
}

TEST_F(Editing, StepsCrossObjects)
{
    Paragraph& a = add({ u"ab" });
    Table& t = table(1, 2);
    add({ u"cd" });
    layout();
    InsertionPoint ip = at(a, 2);
    bool moved = false;
    // From the end of "ab" one step leads into the first cell, not past the table.
    EXPECT_TRUE(document->moveForwards(ip, &moved));
    EXPECT_EQ(ip.paragraph->parent(), t.topLeftCell());
    InsertionPoint first = at(a, 0);
    // At the very first position there is nowhere to go, which the return value reports.
    EXPECT_FALSE(document->moveBackwards(first, &moved));
    // Every character and join once: a, b, join, A, next cell, B, join, c, d.
    InsertionPoint end;
    document->moveInsertionPointToEnd(end);
    EXPECT_EQ(document->charactersInSelectionRange(SelectionRange(first, end)), 9u);
    // A range with equal ends counts nothing, not even the position it stands on.
    EXPECT_EQ(document->charactersInSelectionRange(SelectionRange(end, end)), 0u);
}

TEST_F(Editing, ListBreaksAndRenumbering)
{
    struct Case {
        const char* name;
        uint32_t at; // in item 3 ("three")
        const char* numbers; // of the paragraphs after the break
    };
    // In the first case "three" splits into "th" and "ree", the second half becomes item 4 and
    // "four" moves up to 5. At index 0 the item before the break is left empty but keeps its
    // number 3.
    const Case cases[] = {
        { "a break in the middle of item 3 gives item 4", 2, "1 2 3 4 5" },
        { "a break at the start of a non-empty item keeps both items", 0, "1 2 3 4 5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->removeAllObjects();
        const char16_t* words[] = { u"one", u"two", u"three", u"four" };
        for (int i = 0; i < 4; ++i) {
            Paragraph& p = add({ words[i] });
            p.m_bBulleted = true;
            p.bulletNumber = i + 1;
        }
        layout();
        InsertionPoint ip = at(*DynamicCast<Paragraph>(document->objectAtIndex(2)), c.at);
        document->writeCharacter(u"\n", ip);
        std::string numbers;
        for (const Ref<BaseChildObject>& child : document->objects()) {
            auto* p = DynamicCast<Paragraph>(child.get());
            // A plain paragraph is written as 0, so an item that lost its bullet shows up in the
            // string.
            numbers += (numbers.empty() ? "" : " ") + std::to_string(p->isBulleted() ? p->bulletNumber : 0);
        }
        EXPECT_EQ(numbers, c.numbers);
    }
    // A break on an empty item ends the list.
    document->removeAllObjects();
    Paragraph& empty = add({ u"" });
    empty.m_bBulleted = true;
    empty.leftMargin = 30;
    layout();
    InsertionPoint ip = at(empty, 0);
    document->writeCharacter(u"\n", ip);
    EXPECT_FALSE(empty.isBulleted());
    // The break still makes a second paragraph, and that one is plain as well.
    EXPECT_FALSE(DynamicCast<Paragraph>(document->objectAtIndex(1))->isBulleted());
}

TEST_F(Editing, BreakBeforeAnOpeningTableOpensALine)
{
    Table& t = table(1, 1);
    layout();
    InsertionPoint ip = at(*DynamicCast<Paragraph>(t.topLeftCell()->firstDocumentObject()), 0);
    // The break is sent to the cell, yet it does not split the cell's text. With the table first
    // in the document, an empty paragraph is put before it and the caret moves there, out of the
    // cell and into the document itself.
    EXPECT_TRUE(t.topLeftCell()->writeCharacter(u"\n", ip));
    EXPECT_EQ(texts(), "/[table]/");
    EXPECT_EQ(ip.paragraph->parent(), document.get());
}

TEST_F(Editing, StylesOverRanges)
{
    Ref<StyleChange> bold = StyleChange::Create();
    bold->bold = true;
    bold->mask = StyleChange::kBold;
    Paragraph& p = add({ u"0123456789" });
    p.updateStyle(*bold, SelectionRange(atBlock(p, 0, 2), atBlock(p, 0, 5)));
    // The range is cut out of its block: "01" stays, "234" turns bold, and "56789" becomes a block
    // of its own that is not bold but carries the same mask bit.
    EXPECT_EQ(shape(p), "01|234|56789");
    auto styleOf = [&](size_t k) { return DynamicCast<Block>(p.objectAtIndex(int64_t(k)))->ownStyle(); };
    EXPECT_TRUE(styleOf(1)->bold);
    EXPECT_EQ(styleOf(1)->mask, 1);
    EXPECT_FALSE(styleOf(2)->bold);
    EXPECT_EQ(styleOf(2)->mask, 1);
    // Equal values merge back.
    Ref<StyleChange> plain = StyleChange::Create();
    plain->mask = StyleChange::kBold;
    // With bold off again, all three neighbours have equal values, and the update joins them back
    // into one block.
    EXPECT_TRUE(p.updateStyle(*plain, SelectionRange(atBlock(p, 1, 0), atBlock(p, 1, 3))));
    EXPECT_EQ(shape(p), "0123456789");
    // At a caret: an empty block in the new style takes the caret.
    layout();
    InsertionPoint ip = atBlock(p, 0, 4);
    p.applyStyle(*bold, ip);
    // The two bars show the new empty block between head and tail. The caret sits inside it, so
    // text typed next goes into a bold block without changing the text around it.
    EXPECT_EQ(shape(p), "0123||456789");
    EXPECT_EQ(ip.block.get(), p.objectAtIndex(1));
    EXPECT_TRUE(ip.block->ownStyle()->bold);
}

TEST_F(Editing, LinksMergeOnlyWithTheirOwnKind)
{
    // Starts without blocks so that the link is block 0.
    Paragraph& p = add({});
    Ref<HyperTextBlock> link = HyperTextBlock::Create();
    link->setText(u"site");
    link->setStyle(StyleChange::Create());
    link->urlString = String::Create(u"http://a.example/");
    p.addObject2(link);
    p.addObject2(TextBlockOf(u" after"));
    // The two styles have equal values, which alone would allow a merge. The kinds differ, and
    // joining them would lose the URL or stretch the link over " after".
    EXPECT_FALSE(p.combineBlocks());
    EXPECT_EQ(shape(p), "site| after");
    EXPECT_EQ(String::Create(DynamicCast<HyperTextBlock>(p.objectAtIndex(0))->urlString->View())->UTF8(),
        "http://a.example/");
}

TEST_F(Editing, ParagraphFormatting)
{
    Paragraph& a = add({ u"aaa" });
    Paragraph& b = add({ u"bbb" });
    layout();
    SelectionRange range(at(a, 1), at(b, 1));
    // Spacing is stored in 240ths of a line: 1.5 gives 360, and 1.2 gives 288.
    document->setLineSpacingMultiplier(1.5, range);
    EXPECT_EQ(a.lineSpacing, 360u);
    document->setLineSpacingMultiplier(1.2, range);
    EXPECT_EQ(b.lineSpacing, 288u);
    // The fraction is dropped, not rounded, and a value too large for the field is held at its
    // maximum.
    document->setParagraphTopMargin(12.9, range);
    EXPECT_EQ(a.topMargin, 12);
    document->setParagraphTopMargin(1e300, range);
    EXPECT_EQ(b.topMargin, INT32_MAX);
    InsertionPoint ip = at(a, 0);
    for (int32_t expected : { 30, 60 }) {
        document->indentRightAtInsertionPoint(ip);
        EXPECT_EQ(a.leftMargin, expected);
    }
    // A step that would pass the limit is not taken at all; the margin does not stop at 315 but
    // stays at 300.
    a.leftMargin = 300;
    document->indentRightAtInsertionPoint(ip);
    EXPECT_EQ(a.leftMargin, 300); // 330 is past 315
    // To the left the margin does stop at the limit: 10 less 30 gives 0, not -20.
    a.leftMargin = 10;
    document->indentLeftAtInsertionPoint(ip);
    EXPECT_EQ(a.leftMargin, 0);
    // The same call works as a switch: on plain paragraphs it sets the bullet and indents by 30,
    // and repeated on bulleted ones it takes both back.
    document->bullet(true, range, false, true);
    EXPECT_TRUE(a.isBulleted() && b.isBulleted());
    EXPECT_EQ(b.leftMargin, 30);
    document->bullet(true, range, false, true);
    EXPECT_FALSE(a.isBulleted() || b.isBulleted());
    EXPECT_EQ(b.leftMargin, 0);
}

TEST_F(Editing, IndentingANumberedItemRenumbersBothLists)
{
    for (int i = 0; i < 3; ++i) {
        Paragraph& p = add({ u"item" });
        p.m_bBulleted = true;
        p.bulletNumber = i + 1;
    }
    layout();
    auto item = [&](int k) { return DynamicCast<Paragraph>(document->objectAtIndex(k)); };
    InsertionPoint ip = at(*item(1), 0);
    document->indentRightAtInsertionPoint(ip);
    EXPECT_EQ(item(1)->level, 1);
    // The second of three items starts a deeper list at 1, and the third closes the gap it left,
    // going from 3 to 2.
    EXPECT_EQ(item(1)->bulletNumber, 1);
    EXPECT_EQ(item(2)->bulletNumber, 2);
}

TEST_F(Editing, InsertingBlocks)
{
    // One block of the caret's style: its text goes into the caret's block.
    Paragraph& p = add({ u"abcde" });
    InsertionPoint ip = atBlock(p, 0, 2);
    // Equal style values let "XY" go straight into "abcde" at index 2, without a new block.
    p.insertBlocks({ TextBlockOf(u"XY") }, ip);
    EXPECT_EQ(shape(p), "abXYcde");
    // Of another style: head, copy, tail.
    InsertionPoint again = atBlock(p, 0, 2);
    p.insertBlocks({ TextBlockOf(u"B", true) }, again);
    EXPECT_EQ(shape(p), "ab|B|XYcde");
    // After an insert that splits the block, the caret is still in the head "ab", not in the
    // inserted "B".
    EXPECT_EQ(again.block.get(), p.objectAtIndex(0));
    // Nothing is copied from the start to before a picture that opens it.
    Paragraph& q = add({ Picture40 {}, u"zz" });
    Ref<Paragraph> target = Paragraph::init();
    q.copyFromStartToInsertionPoint(atBlock(q, 0, 0), *target);
    // No block at all, not even an empty one, since the target began with none.
    EXPECT_EQ(target->objectCount(), 0u);
}

TEST_F(Editing, StyleCases)
{
    struct Case {
        const char* name;
        std::initializer_list<Piece> blocks;
        size_t startBlock;
        uint32_t startIndex;
        size_t endBlock;
        uint32_t endIndex;
        const char* shape;
        const char* bold; // per block, 1 bold
    };
    // A range that matches a block exactly must leave no empty head or tail behind. Across three
    // blocks, "de", "fg" and "hi" become bold and, now equal, merge into "defghi", while "abc" and
    // "jk" keep the old style.
    const Case cases[] = {
        { "a whole block: no new block", { u"abc", u"def" }, 0, 0, 0, 3, "abc|def", "10" },
        { "a whole picture", { u"ab", Picture40 {} }, 1, 0, 1, 1, "ab|#", "01" },
        { "across three blocks", { u"abcde", u"fg", u"hijk" }, 0, 3, 2, 2, "abc|defghi|jk", "010" },
    };
    Ref<StyleChange> bold = StyleChange::Create();
    bold->bold = true;
    bold->mask = StyleChange::kBold;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->removeAllObjects();
        Paragraph& p = add(c.blocks);
        p.updateStyle(
            *bold, SelectionRange(atBlock(p, c.startBlock, c.startIndex), atBlock(p, c.endBlock, c.endIndex)));
        EXPECT_EQ(shape(p), c.shape);
        std::string flags;
        for (const Ref<BaseChildObject>& child : p.objects())
            flags += DynamicCast<Block>(child.get())->style()->bold ? '1' : '0';
        EXPECT_EQ(flags, c.bold);
    }
    // At a caret at index 0 after a block of equal values: the empty head
    // merges back and the caret lands again at its character.
    document->removeAllObjects();
    Paragraph& p = add({ u"ab", u"cd" });
    layout();
    InsertionPoint ip = atBlock(p, 1, 0);
    p.applyStyle(*bold, ip);
    // The index is checked, not the block: merging may change which block the caret is in, but it
    // must still stand between "ab" and "cd".
    EXPECT_EQ(p.charIndexOfInsertionPoint(ip), 2u);
}

TEST_F(Editing, TableSelectionsFormatTheWholeTable)
{
    Table& t = table(2, 2);
    layout();
    auto first = [](TableCell* cell) { return DynamicCast<Paragraph>(cell->firstDocumentObject()); };
    // The ends lie in the first and last cells, A and D. The loop below covers all four, so B and
    // C must have been formatted too.
    SelectionRange range(at(*first(t.topLeftCell()), 0), at(*first(t.bottomRightCell()), 1));
    Ref<StyleChange> bold = StyleChange::Create();
    bold->bold = true;
    bold->mask = StyleChange::kBold;
    document->applyStyle(*bold, range);
    document->setAlignment(2, range);
    // Adds 30 to margins that start at 0, within the limits 0 and 315.
    document->indent(30, range, 0, 315);
    for (TableCell* cell : t.cells()) {
        Paragraph* p = first(cell);
        EXPECT_TRUE(DynamicCast<Block>(p->objectAtIndex(0))->style()->bold);
        EXPECT_EQ(p->alignment, 2);
        EXPECT_EQ(p->leftMargin, 30);
    }
}

TEST_F(Editing, RightToLeftBreaksAlignRight)
{
    Paragraph& p = add({ u"abcd" });
    layout();
    // This hook is static and so shared by every test in the program; it is cleared right after
    // the break so that later tests do not inherit it.
    DocumentObjectContainer::inputLanguageIsRTL = [] { return true; };
    InsertionPoint ip = at(p, 2);
    document->writeCharacter(u"\n", ip);
    DocumentObjectContainer::inputLanguageIsRTL = nullptr;
    // Only the paragraph opened by the break is aligned right; the one that was split keeps its
    // alignment.
    EXPECT_EQ(p.alignment, 0);
    EXPECT_EQ(ip.paragraph->alignment, 2);
}

TEST_F(Editing, RenumberingOverLevels)
{
    struct Item {
        int level;
        int number; // 0: a plain paragraph
    };
    struct Case {
        std::vector<Item> items;
        int third;
    };
    // A deeper item does not interrupt its outer list: after 1, the third item becomes 2 and loses
    // its 9. A plain paragraph at the same level does end the list, so the item behind it keeps
    // its 9.
    for (const Case& c :
        { Case { { { 1, 1 }, { 2, 1 }, { 1, 9 } }, 2 }, Case { { { 1, 1 }, { 1, 0 }, { 1, 9 } }, 9 } }) {
        document->removeAllObjects();
        for (const Item& item : c.items) {
            Paragraph& p = add({ u"x" });
            p.level = item.level;
            p.m_bBulleted = item.number > 0;
            p.bulletNumber = item.number;
        }
        // Starts from the first paragraph, whose own number is the base for those that follow.
        document->renumberFollowingParagraphs(*DynamicCast<DocumentObject>(document->objectAtIndex(0)));
        EXPECT_EQ(DynamicCast<DocumentObject>(document->objectAtIndex(2))->bulletNumber, c.third);
    }
}

} // namespace
} // namespace kelmo::wp
