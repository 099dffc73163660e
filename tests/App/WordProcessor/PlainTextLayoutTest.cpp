// Line breaking, container geometry, caret placement and caret movement of
// the plain-text model, measured in fixed metrics: at 10 pt and zoom 1
// every UTF-16 unit is 5 wide, a line of text 12.5 high, the descender 2.5.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Graphics/GraphicsImage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kelmo::wp {
namespace {

// Runs the layout in fixed metrics, so that expected widths and heights can be worked out by hand.
// Tests add paragraphs with AddParagraph, then either lay one out with Break or have the document
// lay out everything, and read the lines through LinesOf and Shown or from their fields. Caret
// tests start from PointAt and compare the block and index reached. The order matters: a view must
// be registered before a pass, and a pass must have run before taps and caret positions mean
// anything. A LineCase names a line by block and index, its end being just past the last
// character.
struct LineCase {
    uint64_t startBlock;
    uint32_t start;
    uint64_t endBlock;
    uint32_t end;
};

class PlainTextLayout : public ::testing::Test {
protected:
    PlainTextLayout() : view(1.0) { document->registerView(&view); }
    // Takes out the fixture's own view, so a test that swaps in another one puts this one back
    // before it ends.
    ~PlainTextLayout() override { document->unregisterView(&view); }

    // A paragraph of the document holding one text block per piece.
    Paragraph& AddParagraph(std::vector<std::u16string> pieces)
    {
        // An empty list gives a paragraph without blocks, which the geometry test uses for a
        // paragraph whose height is its margins alone. A single empty string gives one empty
        // block, which is laid out as one line.
        Ref<Paragraph> paragraph = Paragraph::init();
        for (const std::u16string& piece : pieces)
            paragraph->addTextBlockWithText(piece, nullptr, true);
        Paragraph& added = *paragraph;
        document->addDocumentObject(std::move(paragraph));
        return added;
    }

    // Lays out this paragraph alone, without positions in the document. A fromLine above 0 resumes
    // an earlier pass at that line, and whether anything changed is not reported to the caller.
    static void Break(Paragraph& paragraph, double width, int32_t fromLine = 0)
    {
        bool changed = false;
        paragraph.recalculateLines(LayoutRect { 0, 0, width, 0 }, &changed, fromLine);
    }

    static std::vector<LineCase> LinesOf(const Paragraph& paragraph)
    {
        std::vector<LineCase> out;
        for (const Ref<Line>& line : paragraph.lines())
            out.push_back({ line->indexOfStartBlock, line->uiStartIndexWithinBlock, line->indexOfEndBlock,
                line->uiEndIndexWithinBlock });
        return out;
    }

    // Comparing text spares LineCase an equality operator and makes a failure readable: two lines
    // may show as 0:0-0:8 0:8-0:11.
    static std::string Shown(const std::vector<LineCase>& lines)
    {
        std::string out;
        for (const LineCase& l : lines)
            out += std::to_string(l.startBlock) + ":" + std::to_string(l.start) + "-" + std::to_string(l.endBlock) + ":"
                + std::to_string(l.end) + " ";
        return out;
    }

    // Sets the place in the text but not the point on the page; that takes a call of
    // updateInsertionPointPosition.
    static InsertionPoint PointAt(Paragraph& paragraph, uint64_t block, uint32_t index)
    {
        InsertionPoint ip;
        ip.paragraph = &paragraph;
        ip.block = DynamicCast<Block>(paragraph.objectAtIndex(static_cast<int64_t>(block)));
        ip.uiBlockIndex = index;
        return ip;
    }

    FixedMetricView view;
    Ref<Document> document = Document::Create();
};

TEST_F(PlainTextLayout, BreaksAsThePartCasesSay)
{
    // A line's end is the next line's start. A hard break character therefore opens the line after
    // it: abc, tab, def gives 0 to 3 and 3 to 7, with the tab at index 3.
    struct Case {
        const char* what;
        std::vector<std::u16string> blocks;
        double width;
        std::vector<LineCase> lines;
    };
    // At 5 a character, a width of 45 holds the 8 of "abc def " but not the 11 with "ghi". A cut
    // word keeps strictly below the width: of ten letters at 20 the first lines take 3, though 4
    // would fill it exactly, while the final 4 stay together. At 22, "abcd" fits with 20 but not
    // with its space, so the space starts the next line.
    const Case cases[] = {
        { "the spaces belong to the words before them", { u"abc def ghi" }, 45, { { 0, 0, 0, 8 }, { 0, 8, 0, 11 } } },
        { "a word wider than the line is cut where it fits", { u"abcdefghij" }, 20,
            { { 0, 0, 0, 3 }, { 0, 3, 0, 6 }, { 0, 6, 0, 10 } } },
        { "a character wider than the line still goes on one", { u"abc" }, 3,
            { { 0, 0, 0, 1 }, { 0, 1, 0, 2 }, { 0, 2, 0, 3 } } },
        { "a word that fits only without its space", { u"abcd efg" }, 22, { { 0, 0, 0, 4 }, { 0, 4, 0, 8 } } },
        { "a vertical tab after a word", { u"abc\vdef" }, 100, { { 0, 0, 0, 3 }, { 0, 3, 0, 7 } } },
        { "a line separator with the word before it", { u"abc\u2028def" }, 100, { { 0, 0, 0, 3 }, { 0, 3, 0, 7 } } },
        { "a hard break ending the paragraph", { u"abc\v" }, 100, { { 0, 0, 0, 3 }, { 0, 3, 0, 4 } } },
        { "the pass resumes at the break in an earlier block", { u"ab cd", u"efgh" }, 40,
            { { 0, 0, 0, 3 }, { 0, 3, 1, 4 } } },
        { "an empty block gives one line", { u"" }, 100, { { 0, 0, 0, 0 } } },
        { "a no-break space joins its words", { u"ab\u00A0cd ef" }, 30, { { 0, 0, 0, 6 }, { 0, 6, 0, 8 } } },
        { "line feed and carriage return held in a block end lines", { u"ab\ncd\ref" }, 100,
            { { 0, 0, 0, 2 }, { 0, 2, 0, 5 }, { 0, 5, 0, 8 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paragraph& paragraph = AddParagraph(c.blocks);
        Break(paragraph, c.width);
        std::vector<LineCase> got = LinesOf(paragraph);
        EXPECT_EQ(Shown(got), Shown(c.lines));
    }
}

TEST_F(PlainTextLayout, HardBreaksMeasureTheirLines)
{
    Paragraph& tab = AddParagraph({ u"abc\vdef" });
    Break(tab, 100);
    ASSERT_EQ(tab.lines().size(), 2u);
    EXPECT_TRUE(tab.lines()[0]->endsWithHardBreak);
    EXPECT_FALSE(tab.lines()[1]->endsWithHardBreak);
    // Three letters of 5; the break character is not measured into the line it ends.
    EXPECT_EQ(tab.lines()[0]->width, 15u);

    Paragraph& last = AddParagraph({ u"abc\v" });
    Break(last, 100);
    ASSERT_EQ(last.lines().size(), 2u);
    // A line holding just the break keeps a width of 1 and the height of a text line, so it does
    // not vanish from the layout.
    EXPECT_EQ(last.lines()[1]->width, 1u);
    EXPECT_EQ(last.lines()[1]->height, 12.5);

    // Restarted at an earlier block, the overflowing line keeps the width
    // it had at its last break.
    Paragraph& blocks = AddParagraph({ u"ab cd", u"efgh" });
    Break(blocks, 40);
    ASSERT_EQ(blocks.lines().size(), 2u);
    // "ab " is 3 * 5 = 15. The other line starts in the first block and runs through the second:
    // "cdefgh" is 6 * 5 = 30.
    EXPECT_EQ(blocks.lines()[0]->width, 15u);
    EXPECT_EQ(blocks.lines()[1]->width, 30u);
}

TEST_F(PlainTextLayout, LineSpacingAndJustification)
{
    Paragraph& spaced = AddParagraph({ u"abc def ghi" });
    // Spacing counts 240 as single, so 360 is one and a half: 12.5 * 1.5 = 18.75.
    spaced.lineSpacing = 360;
    Break(spaced, 45);
    for (const Ref<Line>& line : spaced.lines())
        EXPECT_EQ(line->height, 18.75);
    Paragraph& empty = AddParagraph({ u"" });
    empty.lineSpacing = 360;
    Break(empty, 45);
    ASSERT_EQ(empty.lines().size(), 1u);
    // An empty paragraph takes its height from another base: 18 is 12 * 1.5, not 12.5 * 1.5.
    EXPECT_EQ(empty.lines()[0]->height, 18.0);

    // Every line but the last spreads the spare pixels; the last is drawn
    // and measured as it is.
    Paragraph& justified = AddParagraph({ u"abc def ghi jkl" });
    justified.alignment = 3;
    // "abc def " takes 40 of the 47, which leaves 7 to spread over the first line; "ghi jkl"
    // becomes the last line.
    Break(justified, 47);
    ASSERT_EQ(justified.lines().size(), 2u);
    const Line& first = *justified.lines()[0];
    int32_t spread = 0;
    for (int32_t extra : first.extraWidths)
        spread += extra;
    EXPECT_EQ(spread, 47 - static_cast<int32_t>(first.width));
    EXPECT_TRUE(justified.lines()[1]->extraWidths.empty());
    // A caret on the last line measures without extras.
    const Line& lastLine = *justified.lines()[1];
    Block& block = *DynamicCast<Block>(justified.objectAtIndex(0));
    EXPECT_EQ(document->widthBetweenStart(8, 10, block, lastLine), 10);
    // Five characters are 25 wide without extras, so some of the spare pixels must lie among the
    // first five.
    EXPECT_GT(document->widthBetweenStart(0, 5, block, first), 25);
}

TEST_F(PlainTextLayout, LineGeometry)
{
    Paragraph& paragraph = AddParagraph({ u"abc def ghi" });
    Paragraph& other = AddParagraph({ u"xyz" });
    Break(paragraph, 45);
    Break(other, 45);
    EXPECT_EQ(paragraph.height(), 25.0);
    // Lines are half open: 12.5 already belongs to the second. At or below the bottom edge the
    // last line answers, so the result is null just for a paragraph without lines.
    EXPECT_EQ(paragraph.lineFromY(25.0), paragraph.lastLine());
    EXPECT_EQ(paragraph.lineFromY(12.4), paragraph.firstLine());
    EXPECT_EQ(paragraph.lineFromY(12.5), paragraph.lastLine());
    // A line of another paragraph gives 0, the same as the first line, so the result does not tell
    // whether the line belongs here.
    EXPECT_EQ(paragraph.YFromLine(other.firstLine()), 0.0);
    EXPECT_EQ(paragraph.YFromLine(paragraph.lastLine()), 12.5);
    Ref<Paragraph> none = Paragraph::init();
    EXPECT_EQ(none->lineFromY(0), nullptr);
    EXPECT_EQ(none->height(), 0.0);

    EXPECT_EQ(paragraph.findIndexOfPreviousLineEndingWithHardBreakStartingFromLine(0), -1);
    // With a hard break on line 0 only, a pass from any line rebuilds all.
    Paragraph& tab = AddParagraph({ u"abc\vdef ghi jkl" });
    Break(tab, 45);
    ASSERT_GE(tab.lines().size(), 3u);
    const Line* kept = tab.lines()[0].get();
    Break(tab, 45, 2);
    EXPECT_NE(tab.lines()[0].get(), kept);
}

TEST_F(PlainTextLayout, APassFromAnyLineGivesTheFullPassLines)
{
    // Between them these hold breaks in a row, a break at the start and at the end of a block, an
    // empty block between full ones, and words longer than the narrow widths.
    const std::vector<std::vector<std::u16string>> paragraphs = {
        { u"one two\vthree four five six\u2028seven eight nine ten eleven\vtwelve" },
        { u"ab\v", u"cd ef gh", u"\vij kl mn op" },
        { u"\v\vab cd\v", u"ef", u"", u"gh ij kl mn op qr st uv" },
        { u"abcdefghijklmnop\vqrstuvwxyz\v" },
    };
    for (const auto& blocks : paragraphs) {
        Paragraph& paragraph = AddParagraph(blocks);
        for (double width : { 12.0, 30.0, 47.0, 200.0 }) {
            Break(paragraph, width);
            const std::string full = Shown(LinesOf(paragraph));
            const auto count = static_cast<int32_t>(paragraph.lines().size());
            // Each pass resumes on the lines left by the one before, so a small error would carry
            // on and show. The bound is inclusive: starting one past the last line must work too.
            for (int32_t k = 0; k <= count; ++k) {
                Break(paragraph, width, k);
                EXPECT_EQ(Shown(LinesOf(paragraph)), full) << "from line " << k << " at " << width;
            }
        }
    }
}

TEST_F(PlainTextLayout, LinesOpenedInLaterBlocksKnowTheirBlock)
{
    Paragraph& paragraph = AddParagraph({ u"abc ", u"def ghi ", u"jkl" });
    Break(paragraph, 25);
    for (const Ref<Line>& line : paragraph.lines()) {
        // A line keeps its blocks both as pointers and as indexes, and the two must name the same
        // block.
        EXPECT_EQ(paragraph.indexOfObject(line->startBlock), static_cast<int64_t>(line->indexOfStartBlock));
        EXPECT_EQ(paragraph.indexOfObject(line->endBlock), static_cast<int64_t>(line->indexOfEndBlock));
    }
    // The caret measured from its own block, not from the first.
    document->setWidth(25);
    document->layoutDocumentObjects();
    InsertionPoint ip = PointAt(paragraph, 2, 1);
    document->updateInsertionPointPosition(ip);
    // "ghi jkl" would need 35 of the 25, so "jkl" opens a line of its own and the place after its
    // first letter is 5 from the left.
    EXPECT_EQ(ip.pt.x, 5.0);
}

TEST_F(PlainTextLayout, RefusedWithoutAViewOrAZoom)
{
    Paragraph& paragraph = AddParagraph({ u"abc def" });
    document->unregisterView(&view);
    Break(paragraph, 100);
    EXPECT_TRUE(paragraph.lines().empty());
    // Not-a-number fails each comparison, so a test for zero or below would let it through; it has
    // to be refused as well.
    for (double scale : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() }) {
        FixedMetricView odd(scale);
        document->registerView(&odd);
        Break(paragraph, 100);
        EXPECT_TRUE(paragraph.lines().empty()) << scale;
        document->unregisterView(&odd);
    }
    // The same paragraph lays out once a usable view is back, so a refused pass leaves nothing
    // behind that blocks later ones. The destructor also expects this view to be registered.
    document->registerView(&view);
    Break(paragraph, 100);
    EXPECT_EQ(paragraph.lines().size(), 1u);
}

// A view without a font for bold styles: those blocks measure as nothing.
class BoldlessView final : public RegisteredDocumentView {
public:
    double getScaleFactor() const override { return 1; }
    RefPtr<ViewFont> FontFromStyle(const StyleObject& style) override
    {
        // A null font stands for a style that the view cannot supply; other styles get the fixed
        // metrics.
        return style.bold ? nullptr : m_fixed.FontFromStyle(style);
    }

private:
    FixedMetricView m_fixed { 1.0 };
};

TEST_F(PlainTextLayout, NullFontsMeasureNothingAndResizingKeepsBreaks)
{
    BoldlessView boldless;
    document->unregisterView(&view);
    document->registerView(&boldless);
    Paragraph& paragraph = AddParagraph({ u"abc def ", u"ghi jkl" });
    Ref<StyleChange> bold = StyleChange::Create();
    bold->bold = true;
    DynamicCast<Block>(paragraph.objectAtIndex(1))->setStyle(bold);
    // "abc def " needs 40 of the 30, so "def " opens the second line. The bold block adds no
    // width, so all 7 of its characters follow there.
    Break(paragraph, 30);
    ASSERT_EQ(paragraph.lines().size(), 2u);
    EXPECT_EQ(paragraph.lines()[1]->uiEndIndexWithinBlock, 7u);
    EXPECT_EQ(paragraph.lines()[1]->indexOfEndBlock, 1u);
    document->unregisterView(&boldless);
    document->registerView(&view);

    // Re-measured at another zoom, the lines keep their ends and take the
    // new widths.
    Paragraph& words = AddParagraph({ u"abc def ghi" });
    Break(words, 45);
    const std::string before = Shown(LinesOf(words));
    FixedMetricView doubled(2.0);
    document->unregisterView(&view);
    document->registerView(&doubled);
    // Measures again without breaking again: the first line becomes 8 * 10 = 80 wide, well over
    // the 45 it was broken for, and keeps its end.
    words.resizeLines();
    EXPECT_EQ(Shown(LinesOf(words)), before);
    EXPECT_EQ(words.lines()[0]->width, 80u);
    EXPECT_EQ(words.lines()[0]->height, 25.0);
    EXPECT_EQ(words.lines()[0]->maxdescender, 5.0);
    document->unregisterView(&doubled);
    document->registerView(&view);
}

TEST_F(PlainTextLayout, ContainerGeometry)
{
    Ref<DocumentObjectContainer> empty = DocumentObjectContainer::Create();
    empty->topMargin = 3;
    empty->bottomMargin = 4;
    document->addObject2(empty);
    EXPECT_EQ(empty->contentHeight(), 0.0);
    // Margins count towards the height but not the content height: 3 + 4 = 7.
    EXPECT_EQ(empty->height(), 7.0);
    EXPECT_EQ(empty->documentObjectFromY(0), nullptr);
    EXPECT_EQ(empty->documentObjectContainerFromPoint({ 0, 0 }), empty.get());
    EXPECT_EQ(empty->lineFromY(0), nullptr);
    EXPECT_EQ(empty->firstLine(), nullptr);
    EXPECT_EQ(empty->lastLine(), nullptr);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(empty->containsTable());
    document->removeAllObjects();

    // Bands of 20 and 30 from offset 0.
    Paragraph& a = AddParagraph({});
    a.topMargin = 20;
    Paragraph& b = AddParagraph({});
    b.topMargin = 10;
    b.bottomMargin = 20;
    // Bands include their top and exclude their bottom, so 20 is already the second one. Above the
    // first band the first object answers, below the last none does.
    EXPECT_EQ(document->documentObjectFromY(19.9), &a);
    EXPECT_EQ(document->documentObjectFromY(20), &b);
    EXPECT_EQ(document->documentObjectFromY(49.9), &b);
    EXPECT_EQ(document->documentObjectFromY(50), nullptr);
    EXPECT_EQ(document->documentObjectFromY(-5), &a);
    // The last bottom margin is in the band, not in the content height.
    EXPECT_EQ(document->contentHeight(), 30.0);
    document->layoutDocumentObjects();
    // layoutY is where the content starts, below the top margin: 20 for the first and 20 + 10 = 30
    // for the second. YFromDocumentObject gives the top of the band instead.
    EXPECT_EQ(a.layoutY, 20.0);
    EXPECT_EQ(b.layoutY, 30.0);
    EXPECT_EQ(document->YFromDocumentObject(&b), 20.0);
    EXPECT_EQ(document->YFromDocumentObject(&b), b.layoutY - b.topMargin);
}

TEST_F(PlainTextLayout, TablesInTheBands)
{
    Table& table = document->makeTable();
    TableRow& row = table.addRow();
    TableCell& left = row.addCell();
    TableCell& right = row.addCell();
    left.makeParagraph();
    right.makeParagraph();
    DynamicCast<Paragraph>(right.objectAtIndex(0))->addText(u"cell");
    document->width = 200;
    // The table gets its column widths from the document's width first, and the lines are then
    // broken within the cells.
    document->fitContentToWidth();
    document->recalculateLines();
    // The two ends differ: the first line does not look into a leading table, while the last line
    // goes down into its last cell.
    EXPECT_EQ(document->firstLine(), nullptr);
    ASSERT_NE(document->lastLine(), nullptr);
    EXPECT_EQ(document->lastLine(), right.lastLine());
    const double inside = table.layoutY + 1;
    EXPECT_EQ(document->documentObjectFromY(inside), &table);
    EXPECT_EQ(document->lineFromY(inside), nullptr);
    EXPECT_EQ(document->documentObjectContainerFromPoint({ 150, inside }), &right);
    EXPECT_EQ(document->documentObjectContainerFromPoint({ 50, inside }), &left);

    // Two points in different cells of one table are in no order.
    InsertionPoint one = PointAt(*DynamicCast<Paragraph>(left.objectAtIndex(0)), 0, 0);
    InsertionPoint two = PointAt(*DynamicCast<Paragraph>(right.objectAtIndex(0)), 0, 0);
    // False both ways means undecided, not equal, so a caller cannot order points in different
    // cells with this comparison.
    EXPECT_FALSE(document->insertionPoint1(one, two));
    EXPECT_FALSE(document->insertionPoint1(two, one));
    EXPECT_FALSE(document->insertionPoint1(one, one));
}

TEST_F(PlainTextLayout, TapsPlaceTheCaret)
{
    // A first character 10 wide starting at x 100.
    Paragraph& paragraph = AddParagraph({ u"abcd" });
    paragraph.leftMargin = 100;
    StyleChange* style = DynamicCast<Block>(paragraph.objectAtIndex(0))->style();
    Ref<StyleChange> big = StyleChange::initWithStyleObject(style);
    big->fontSize = 20;
    DynamicCast<Block>(paragraph.objectAtIndex(0))->setStyle(big);
    Paragraph& blank = AddParagraph({ u"" });
    document->setWidth(300);
    document->recalculateLines();
    struct Tap {
        double x, y;
        const Paragraph* paragraph;
        uint32_t index;
    };
    // The line's own x: past a character's middle the caret moves past it.
    for (auto [x, index] : { std::pair { 104.0, 0u }, std::pair { 105.5, 1u }, std::pair { 114.0, 1u } }) {
        InsertionPoint ip;
        document->insertionPoint(ip, *paragraph.firstLine(), x);
        EXPECT_EQ(ip.uiBlockIndex, index) << x;
        EXPECT_EQ(ip.pt.x, 100 + 10.0 * index) << x;
    }
    // A tap's x is taken in whole points.
    const Tap taps[] = {
        { 104, 1, &paragraph, 0 }, { 106, 1, &paragraph, 1 }, { 290, 1, &paragraph, 4 }, // right of the line's end
        { 250, 30, &blank, 0 }, // a blank line, whatever the x
        { 0, 500, &blank, 0 }, // below the last line: its end
    };
    // The line is 25 high, so a tap at 30 falls on the blank paragraph and one at 500 lies below
    // everything.
    for (const Tap& tap : taps) {
        InsertionPoint ip;
        document->updateInsertionPoint(ip, { tap.x, tap.y });
        EXPECT_EQ(ip.paragraph, tap.paragraph) << tap.x << "," << tap.y;
        EXPECT_EQ(ip.uiBlockIndex, tap.index) << tap.x << "," << tap.y;
    }
}

TEST_F(PlainTextLayout, TapsKeepSurrogatePairsAndReachTheEnd)
{
    AddParagraph({ u"a\U0001F600b" });
    document->setWidth(300);
    document->recalculateLines();
    std::set<uint32_t> reached;
    // Half-point steps past the end of the line try every place a tap could give. Index 2 lies
    // between the halves of the surrogate pair and must not turn up.
    for (double x = 0; x < 40; x += 0.5) {
        InsertionPoint ip;
        document->updateInsertionPoint(ip, { x, 1 });
        reached.insert(ip.uiBlockIndex);
    }
    EXPECT_EQ(reached, (std::set<uint32_t> { 0, 1, 3, 4 }));
    // Below the last line: after its last character, whatever the widths'
    // truncation left of the line's width.
    FixedMetricView thirds(1.0, { 1.0 / 3, 1.25, 0.25 });
    document->unregisterView(&view);
    document->registerView(&thirds);
    Paragraph& words = AddParagraph({ u"a b c d e f g h i j k l" });
    document->recalculateLines();
    InsertionPoint ip;
    document->updateInsertionPoint(ip, { 0, 1000 });
    EXPECT_EQ(ip.paragraph, &words);
    // Twelve letters and eleven spaces make 23, the end of the line.
    EXPECT_EQ(ip.uiBlockIndex, 23u);
    document->unregisterView(&thirds);
    document->registerView(&view);
}

TEST_F(PlainTextLayout, AlignedCaretsShift)
{
    Paragraph& paragraph = AddParagraph({ u"abcdefghijklmnopqr" });
    paragraph.leftMargin = 10;
    document->setWidth(300);
    for (auto [alignment, shift] : { std::pair { 2, 200.0 }, std::pair { 1, 100.0 }, std::pair { 0, 0.0 } }) {
        paragraph.alignment = alignment;
        document->recalculateLines();
        ASSERT_EQ(paragraph.lines().size(), 1u);
        EXPECT_EQ(paragraph.lines()[0]->width, 90u);
        InsertionPoint ip = PointAt(paragraph, 0, 0);
        document->updateInsertionPointPosition(ip);
        EXPECT_EQ(ip.pt.x, 10 + shift) << alignment;
        // A tap on the shifted caret finds the same character.
        InsertionPoint tapped;
        // The tap has to undo the same shift that placed the caret, or it would land on another
        // character.
        document->updateInsertionPoint(tapped, { ip.pt.x + 1, ip.pt.y + 1 });
        EXPECT_EQ(tapped.uiBlockIndex, 0u) << alignment;
    }
    // An empty container moves nothing.
    Ref<DocumentObjectContainer> empty = DocumentObjectContainer::Create();
    InsertionPoint ip = PointAt(paragraph, 0, 3);
    empty->moveInsertionPointToStart(ip);
    empty->moveInsertionPointToEnd(ip);
    EXPECT_EQ(ip.uiBlockIndex, 3u);
    EXPECT_FALSE(empty->insertionPointIsAtBeginning(ip));
}

TEST_F(PlainTextLayout, CaretSteps)
{
    Paragraph& two = AddParagraph({ u"ab", u"cd" });
    Break(two, 100);
    InsertionPoint ip = PointAt(two, 0, 2);
    // The end of one block and the start of the next are the same place, so a step forwards from
    // there passes "c" and ends at index 1. Backwards from the start of the second block it passes
    // "b" in the same way.
    EXPECT_TRUE(two.moveForwards(ip));
    EXPECT_EQ(ip.block, two.objectAtIndex(1));
    EXPECT_EQ(ip.uiBlockIndex, 1u);
    ip = PointAt(two, 1, 0);
    EXPECT_TRUE(two.moveBackwards(ip));
    EXPECT_EQ(ip.block, two.objectAtIndex(0));
    EXPECT_EQ(ip.uiBlockIndex, 1u);

    struct Place {
        uint32_t charIndex;
        uint64_t block;
        uint32_t index;
    };
    // Index 2 lies on the border and goes to the start of the later block. Index 9 is past the end
    // and is held at the last place, 4.
    for (Place p : { Place { 2, 1, 0 }, Place { 4, 1, 2 }, Place { 9, 1, 2 }, Place { 1, 0, 1 } }) {
        InsertionPoint placed;
        two.updateInsertionPoint(placed, p.charIndex);
        EXPECT_EQ(placed.block, two.objectAtIndex(static_cast<int64_t>(p.block))) << p.charIndex;
        EXPECT_EQ(placed.uiBlockIndex, p.index) << p.charIndex;
    }

    // An empty block between two, after a pass.
    Paragraph& gap = AddParagraph({ u"ab", u"", u"cd" });
    Break(gap, 100);
    ip = PointAt(gap, 2, 0);
    // Going back jumps over the empty block to the text before it, while going forwards stops in
    // the empty block at index 0.
    EXPECT_TRUE(gap.moveBackwards(ip));
    EXPECT_EQ(ip.block, gap.objectAtIndex(0));
    ip = PointAt(gap, 0, 2);
    EXPECT_TRUE(gap.moveForwards(ip));
    EXPECT_EQ(ip.block, gap.objectAtIndex(1));
    EXPECT_EQ(ip.uiBlockIndex, 0u);

    // Positions in and out of the paragraph.
    Paragraph& other = AddParagraph({ u"xyz" });
    InsertionPoint foreign = PointAt(other, 0, 1);
    // A point from another paragraph gives the full length, 4, the same as this paragraph's own
    // end, so the caller has to know where the point belongs.
    EXPECT_EQ(two.charIndexOfInsertionPoint(foreign), 4u);
    EXPECT_FALSE(two.insertionPointIsAtBeginning(foreign));
    EXPECT_FALSE(two.insertionPointIsAtEnd(foreign));
    EXPECT_EQ(two.getCharacterAtInsertionPoint(PointAt(two, 1, 2)), 0);
    // At the end of a block the character comes from the next one; at the end of the paragraph
    // there is none and the answer is 0.
    EXPECT_EQ(two.getCharacterAtInsertionPoint(PointAt(two, 0, 2)), u'c');

    // At the beginning past an empty block measured at width 0, not past
    // one that holds text.
    Paragraph& leading = AddParagraph({ u"", u"cd" });
    Break(leading, 100);
    // The empty block's width of 0 comes from the pass, so the paragraph must be laid out before
    // this is asked.
    EXPECT_TRUE(leading.insertionPointIsAtBeginning(PointAt(leading, 1, 0)));
    EXPECT_FALSE(two.insertionPointIsAtBeginning(PointAt(two, 1, 0)));

    // The last block has no next block: the point stays.
    ip = PointAt(two, 1, 1);
    two.moveInsertionPointToNextBlock(ip, DynamicCast<Block>(two.objectAtIndex(1)));
    EXPECT_EQ(ip.block, two.objectAtIndex(1));
    EXPECT_EQ(ip.uiBlockIndex, 1u);
    // Another paragraph's point does not move (and does not loop).
    foreign = PointAt(other, 0, 2);
    two.moveToEndOfPreviousWord(foreign);
    EXPECT_EQ(foreign.uiBlockIndex, 2u);
}

TEST_F(PlainTextLayout, WordBoundaries)
{
    struct Case {
        const char16_t* text;
        uint32_t from;
        bool forward;
        uint32_t to;
    };
    const Case cases[] = {
        { u"hello", 2, false, 0 }, // middle of a word: its start
        { u"ab  cd", 4, false, 1 }, // before the last letter of the word before
        { u"ab cd", 2, true, 3 }, // before a space: the next word's start
        { u"abc de", 1, true, 3 }, // inside a word: just after it
        { u"\u00E9t\u00E9 2024", 0, true, 3 }, // letters with accents, then digits
    };
    for (const Case& c : cases) {
        Paragraph& paragraph = AddParagraph({ c.text });
        InsertionPoint ip = PointAt(paragraph, 0, c.from);
        if (c.forward)
            paragraph.moveInsertionPointToNextWordBoundary(ip);
        else
            paragraph.moveInsertionPointToPreviousWordBoundary(ip);
        EXPECT_EQ(ip.uiBlockIndex, c.to) << std::string(c.text, c.text + 2) << " from " << c.from;
    }
    Paragraph& words = AddParagraph({ u"one two" });
    InsertionPoint ip = PointAt(words, 0, 7);
    // From the end of the text the previous word is "two", which starts at 4. From 0 the next
    // word's end is 3, just after "one".
    words.moveInsertionPointToStartOfPreviousWord(ip);
    EXPECT_EQ(ip.uiBlockIndex, 4u);
    ip = PointAt(words, 0, 0);
    words.moveInsertionPointToEndOfNextWord(ip);
    EXPECT_EQ(ip.uiBlockIndex, 3u);
    EXPECT_TRUE(words.insertionPointIsAtStartOfWord(PointAt(words, 0, 4)));
    EXPECT_FALSE(words.insertionPointIsAtStartOfWord(PointAt(words, 0, 5)));
    ip = PointAt(words, 0, 5);
    // Starting inside "two", the end of the word before is 3, not the end of the word the caret is
    // in.
    words.moveToEndOfPreviousWord(ip);
    EXPECT_EQ(ip.uiBlockIndex, 3u);
}

} // namespace
} // namespace kelmo::wp
