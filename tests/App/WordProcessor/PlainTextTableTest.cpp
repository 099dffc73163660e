// Plain-text tables: widths, heights and the top-level inset, hit testing,
// caret steps across cells, the style inferred from colours and applied as a
// whole, the shape changes that follow it, and the clipboard's table records.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Table.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace kelmo::wp {
namespace {

// Colours are packed as red, green, blue and alpha from the high byte down, so the final FF makes
// each of these opaque.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0x0000FFFF;
constexpr uint32_t kGreen = 0x00FF00FF;
constexpr uint32_t kYellow = 0xFFFF00FF;
constexpr uint32_t kGrey = 0x808080FF;

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    // The low byte goes first: 1 becomes 01 00 00 00.
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

class PlainTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        document->registerView(&view);
        // With an inset of 25 on either side, 351 leaves 301 for a top-level table, a number that
        // neither 2 nor 3 divides, so the tests also see how the remainder is handled.
        document->width = 351;
    }
    // The document was given the view's address, and the view, declared after it, is destroyed
    // first. Unregistering here keeps the document from holding a dead pointer.
    void TearDown() override { document->unregisterView(&view); }

    Paragraph& add(std::u16string_view text, DocumentObjectContainer& into)
    {
        Paragraph& p = into.makeParagraph();
        // This relies on a new paragraph having a TextBlock as its first object.
        DynamicCast<TextBlock>(p.objectAtIndex(0))->setText(text);
        return p;
    }
    // A table of rows x columns, each cell one paragraph of its text "rc".
    Table& table(DocumentObjectContainer& into, int rows, int columns)
    {
        Table& t = into.makeTable();
        for (int r = 0; r < rows; ++r) {
            TableRow& row = t.addRow();
            for (int c = 0; c < columns; ++c) {
                TableCell& cell = row.addCell();
                // The casts are needed because u'0' + r is an int and a braced list refuses the
                // narrowing. Row 1, column 0 reads "1a"; past row 9 the first character would no
                // longer be a digit.
                const std::u16string text { static_cast<char16_t>(u'0' + r), static_cast<char16_t>(u'a' + c) };
                add(text, cell);
            }
        }
        return t;
    }
    // One colour a row, every cell.
    static void colour(Table& t, const std::vector<uint32_t>& rows)
    {
        // The table must have at least as many rows as there are colours; rows beyond the list
        // keep what they had.
        for (size_t r = 0; r < rows.size(); ++r)
            t.rowAtIndex(static_cast<int64_t>(r))->SetBackgroundColor(rows[r]);
    }
    void layout()
    {
        // The width has to be set before the lines are recalculated. Tests call this after
        // building their content and before reading positions or shared-out widths.
        document->setWidth(document->width);
        document->recalculateLines();
    }
    static std::string text(const TableCell& cell)
    {
        auto* p = DynamicCast<Paragraph>(cell.firstDocumentObject());
        // Only the cell's first object is read, and "-" stands for a cell that starts with
        // something other than a paragraph, such as a nested table.
        return p ? String::Create(p->textFromDocumentObject())->UTF8() : std::string("-");
    }

    Ref<Document> document = Document::Create();
    FixedMetricView view { 1.0 };
};

TEST_F(PlainTables, WidthsAreSharedOutAndNeverNegative)
{
    // Sharing 301 among three cells gives 100 each and leaves 1 over, which goes to no cell.
    Table& t = table(*document, 1, 3);
    layout();
    // 351 less the inset on both sides: 301, of which each cell gets 100.
    EXPECT_EQ(t.width, 301);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(t.rowAtIndex(0)->cellAtIndex(c)->width, 100);
    // The row's right edges for hit testing: 100, 200 and 300 from its x.
    TableRow& row = *t.rowAtIndex(0);
    const double x0 = row.XOffsetFromTopLevel();
    EXPECT_EQ(x0, 25);
    struct Probe {
        double x;
        int cell; // -1: none
    };
    // A right edge belongs to the next cell: 99 is still in cell 0 and 100 is in cell 1. Left of
    // the row counts as cell 0, but right of the last cell is nothing. Offset 300 lies inside the
    // 301 wide table and still finds no cell, because it falls on the remainder.
    for (Probe p : { Probe { x0 - 5, 0 }, Probe { x0 + 99, 0 }, Probe { x0 + 100, 1 }, Probe { x0 + 299, 2 },
             Probe { x0 + 300, -1 }, Probe { x0 + 305, -1 } }) {
        SCOPED_TRACE(p.x);
        TableCell* found = row.cellFromX(p.x);
        EXPECT_EQ(found, p.cell < 0 ? nullptr : row.cellAtIndex(p.cell));
    }
    // Documents 0 or -20 wide and a hundred more columns leave no width
    // below 0.
    for (int32_t width : { 0, -20 }) {
        document->setWidth(width);
        // The columns pile up over both passes, from 3 to 103 and then to 203, so each cell's
        // share falls to nothing while the count grows.
        for (int k = 0; k < 100; ++k)
            ASSERT_TRUE(t.NewColumnBasedOnTableProperties());
        t.recalculateLines();
        EXPECT_GE(t.width, 0);
        for (const Ref<BaseChildObject>& cell : row.objects())
            EXPECT_GE(cell->width, 0);
    }
}

TEST_F(PlainTables, HeightsCountTheInsetOnlyAtTheTopLevel)
{
    // Cells without content are as high as their margins.
    const auto rows = [](Table& t, std::vector<std::vector<int32_t>> heights) {
        // Each inner list is one row and each number one cell's top margin, which is the whole
        // height of a cell with no content.
        for (const auto& cells : heights) {
            TableRow& row = t.addRow();
            for (int32_t h : cells)
                row.addCell().topMargin = h;
        }
    };
    Table& top = document->makeTable();
    rows(top, { { 40, 52 }, { 30 } });
    // A row is as high as its highest cell, here the larger of 40 and 52.
    EXPECT_EQ(top.rowAtIndex(0)->rowHeight(), 52);
    // The inset is counted once, at the top: 25 + 52 + 30 = 107. This is read before row 1
    // receives the nested table, so only margins enter the sum.
    EXPECT_EQ(top.height(), 25 + 52 + 30);
    TableCell& holder = top.rowAtIndex(1)->addCell();
    Table& nested = holder.makeTable();
    rows(nested, { { 40, 52 }, { 30 } });
    // The same rows one level down give 82, because a nested table has no inset.
    EXPECT_EQ(nested.height(), 52 + 30);
    EXPECT_EQ(nested.inset(), 0);
    EXPECT_EQ(top.tableLevel(), 1);
    EXPECT_EQ(nested.tableLevel(), 2);
    // The first row starts 25 below the top-level table's y.
    layout();
    EXPECT_EQ(top.rowAtIndex(0)->layoutY, top.layoutY + 25);
    EXPECT_EQ(top.rowAtIndex(0)->cellAtIndex(0)->layoutX, 25);
}

TEST_F(PlainTables, RowHeightsPastThirtyTwoBits)
{
    Table& t = document->makeTable();
    // Each row is as high as a 32-bit margin can be, so the second row's bottom is already past
    // what an int32_t holds. The sums must therefore be made in double, which is still exact at
    // this size.
    for (int r = 0; r < 3; ++r)
        t.addRow().addCell().topMargin = INT32_MAX;
    layout();
    // The comparison can be strict because the top inset comes on top of the three margins.
    EXPECT_GT(t.height(), 3.0 * INT32_MAX);
    EXPECT_GT(t.rowAtIndex(2)->layoutY, 2.0 * INT32_MAX);
    EXPECT_EQ(t.rowFromY(3.5 * INT32_MAX), nullptr);
    // Two and a half row heights fall in the middle of the third row.
    EXPECT_EQ(t.rowFromY(2.5 * INT32_MAX), t.rowAtIndex(2));
}

TEST_F(PlainTables, HitTestsClampBeforeTruncating)
{
    // The paragraph pushes the table down, so a test that mistook table-relative y for document y
    // would show.
    add(u"above", *document);
    Table& t = table(*document, 2, 2);
    layout();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // The first row's top: the table's y plus the inset.
    const double top = t.layoutY + 25;
    // A y above the table gives the first row; at or below the last row's
    // bottom, none.
    EXPECT_EQ(t.rowFromY(-inf), t.rowAtIndex(0));
    EXPECT_EQ(t.rowFromY(-std::ldexp(1.0, 40)), t.rowAtIndex(0));
    // The table's height includes the inset that top has already added, so 25 comes off again and
    // the y is exactly the last row's bottom.
    EXPECT_EQ(t.rowFromY(top + t.height() - 25), nullptr);
    EXPECT_EQ(t.rowFromY(inf), nullptr);
    EXPECT_EQ(t.rowFromY(std::ldexp(1.0, 40)), nullptr);
    // NaN compares false with everything, so it needs a defined answer, and that answer is the
    // first row.
    EXPECT_EQ(t.rowFromY(nan), t.rowAtIndex(0));
    // 2^40 does not fit 32 bits, and converting it, an infinity or NaN straight to an int is
    // undefined in C++. The position has to be limited while it is still a double.
    for (double x : { nan, inf, -inf, std::ldexp(1.0, 40), -std::ldexp(1.0, 40) }) {
        SCOPED_TRACE(x);
        const LayoutPoint point { x, top + 1 };
        DocumentObjectContainer* hit = t.documentObjectContainerFromPoint(point);
        // NaN > 0 is false, so NaN takes the other branch and is expected to land in the first
        // cell, like the far left.
        if (x > 0)
            EXPECT_EQ(hit, nullptr);
        else
            EXPECT_EQ(hit, t.topLeftCell());
    }
    // Right of a row and below the table: no cell, so the caret stays.
    const LayoutPoint right { 25.0 + t.width + 5, top + 1 };
    EXPECT_EQ(t.documentObjectContainerFromPoint(right), nullptr);
    InsertionPoint ip;
    // Here the document does the hit testing, and x 30 is 5 into the first cell.
    document->updateInsertionPoint(ip, LayoutPoint { 30, top + 1 });
    ASSERT_TRUE(ip.paragraph);
    EXPECT_EQ(ip.paragraph->parent(), t.topLeftCell());
}

TEST_F(PlainTables, CaretStepsCrossEveryCellOnce)
{
    add(u"ab", *document);
    Table& t = table(*document, 2, 2);
    // A cell whose first child is a table is entered through that table.
    TableCell& holder = *t.rowAtIndex(1)->cellAtIndex(0);
    // This drops the "1a" paragraph, so that the nested table comes first in the cell and "after"
    // follows it.
    holder.removeAllObjects();
    Table& inner = table(holder, 1, 2);
    add(u"after", holder);
    add(u"cd", *document);
    layout();

    InsertionPoint ip;
    DynamicCast<Paragraph>(document->firstDocumentObject())->updateInsertionPoint(ip, 0);
    std::vector<std::string> visited;
    std::set<std::pair<Paragraph*, uint32_t>> seen;
    // With a place before each character and one at the end, the eight paragraphs have 27 places,
    // so 200 is ample and only bounds a walk that fails to end.
    for (int step = 0; step < 200; ++step) {
        auto* container = DynamicCast<DocumentObjectContainer>(ip.paragraph->parent());
        ASSERT_TRUE(container);
        // The paragraph's address is part of the key because the outer and the inner table both
        // hold cells reading "0a" and "0b".
        const std::pair<Paragraph*, uint32_t> here { ip.paragraph.get(), ip.paragraph->charIndexOfInsertionPoint(ip) };
        ASSERT_TRUE(seen.insert(here).second) << "a step came back to a place";
        visited.push_back(String::Create(ip.paragraph->textFromDocumentObject())->UTF8());
        // The step is asked of the innermost container around the caret, so getting out of a cell
        // or a nested table is part of what is tested. False means that the document's end is
        // reached.
        if (!container->moveForwards(ip))
            break;
    }
    // Every paragraph, each entered at its start and left at its end.
    std::string order;
    for (const std::string& each : visited) {
        // Repeated steps within one paragraph collapse to one name by comparing with the part
        // after the last slash. This works because no two neighbouring paragraphs have the same
        // text.
        if (order.empty() || order.substr(order.rfind('/') + 1) != each)
            order += "/" + each;
    }
    EXPECT_EQ(order, "/ab/0a/0b/0a/0b/after/1b/cd");
    EXPECT_EQ(inner.topLeftCell()->parentTable(), &inner);

    // The last cell's end answers false and leaves the caret there.
    InsertionPoint end;
    // Asked of the table itself, a step past its last cell is not the table's to make; its
    // container has to go on from there.
    t.bottomRightCell()->moveInsertionPointToEnd(end);
    const Paragraph* before = end.paragraph.get();
    bool moved = false;
    EXPECT_FALSE(t.moveForwards(end, &moved));
    EXPECT_EQ(end.paragraph.get(), before);
    // At a row's last cell's end the caret goes on to the next row.
    InsertionPoint rowEnd;
    t.rowAtIndex(0)->cellAtIndex(1)->moveInsertionPointToEnd(rowEnd);
    EXPECT_TRUE(t.moveForwards(rowEnd, &moved));
    EXPECT_TRUE(moved);
    // Row 1 begins with the cell that holds the nested table, so the caret arrives in that table's
    // first cell, not in the outer cell.
    EXPECT_EQ(rowEnd.paragraph->parent(), inner.topLeftCell());
}

TEST_F(PlainTables, EnteringFromBelowAndFindingTheCell)
{
    Table& t = table(*document, 2, 2);
    TableCell& last = *t.bottomRightCell();
    // The last cell now holds "1b" and then the nested table, so its end lies inside the nested
    // table.
    Table& inner = table(last, 1, 2);
    Paragraph& after = add(u"after", *document);
    layout();
    // From just below, the caret goes to the end of the bottom-right cell's
    // trailing nested table.
    InsertionPoint ip;
    after.updateInsertionPoint(ip, 0);
    EXPECT_TRUE(t.moveBackwards(ip));
    ASSERT_TRUE(ip.paragraph);
    EXPECT_EQ(ip.paragraph->parent(), inner.bottomRightCell());
    // The outer table names the outer cell; a paragraph outside names none.
    EXPECT_EQ(t.cellFromInsertionPoint(ip), &last);
    EXPECT_EQ(inner.cellFromInsertionPoint(ip), inner.bottomRightCell());
    InsertionPoint outside;
    after.updateInsertionPoint(outside, 1);
    EXPECT_EQ(t.cellFromInsertionPoint(outside), nullptr);
}

TEST_F(PlainTables, RecordLengthOfATwoByTwoTable)
{
    Ref<Table> t = Table::Create();
    for (int r = 0; r < 2; ++r) {
        TableRow& row = t->addRow();
        row.addCellWithParagraph();
        row.addCellWithParagraph();
    }
    Ref<Paragraph> empty = Paragraph::initWithText(u"");
    // The 16 bytes taken off are the list's own version, count and closing colour, 12 together,
    // and the 4 of the object's tag. What remains is the bare paragraph record.
    const size_t paragraph = document->dataFromDocumentObjects({ empty })->Length() - 16;
    const size_t list = document->dataFromDocumentObjects({ t })->Length() - 16;
    // The table record has 21 fixed bytes and a 4-byte row count. Each row adds a 4-byte cell
    // count, and each cell a list of its own with the same 12 + 4 bytes around its paragraph.
    EXPECT_EQ(list, 21 + 4 + 2 * (4 + 2 * (12 + 4 + paragraph)));
}

TEST_F(PlainTables, BackspaceInAnEmptyCellMovesWithoutDeleting)
{
    Table& t = table(*document, 1, 3);
    for (int c = 0; c < 3; ++c) {
        auto* p = DynamicCast<Paragraph>(t.rowAtIndex(0)->cellAtIndex(c)->firstDocumentObject());
        DynamicCast<TextBlock>(p->objectAtIndex(0))->setText(c == 0 ? u"x" : u"");
    }
    layout();
    InsertionPoint ip;
    t.rowAtIndex(0)->cellAtIndex(2)->moveInsertionPointToStart(ip);
    // From the empty third cell the caret moves back to the second. True reports the move; the row
    // keeps its three cells and the "x" stays.
    EXPECT_TRUE(t.deleteCharacterBeforeInsertionPoint(ip));
    EXPECT_EQ(ip.paragraph->parent(), t.rowAtIndex(0)->cellAtIndex(1));
    EXPECT_EQ(t.rowAtIndex(0)->objectCount(), 3u);
    EXPECT_EQ(text(*t.topLeftCell()), "x");
    // The top-left cell's start: nothing to go to.
    InsertionPoint first;
    // The first cell is emptied too, so that the refusal below comes from the caret's position and
    // not from text in the cell.
    DynamicCast<TextBlock>(DynamicCast<Paragraph>(t.topLeftCell()->firstDocumentObject())->objectAtIndex(0))
        ->setText(u"");
    t.topLeftCell()->moveInsertionPointToStart(first);
    EXPECT_FALSE(t.deleteCharacterBeforeInsertionPoint(first));
}

TEST_F(PlainTables, NumberingRunsOnThroughTheCells)
{
    Table& t = table(*document, 2, 2);
    // Extra paragraphs for each cell in reading order: the cells end up with 2, 1, 1 and 3
    // paragraphs, 7 in all.
    const int extra[4] = { 1, 0, 0, 2 };
    for (int k = 0; k < 4; ++k) {
        TableCell& cell = *t.rowAtIndex(k / 2)->cellAtIndex(k % 2);
        for (int i = 0; i < extra[k]; ++i)
            add(u"more", cell);
        for (const Ref<BaseChildObject>& child : cell.objects())
            DynamicCast<Paragraph>(child.get())->setBulletedNumber(true, 1);
    }
    // Renumbering starts from the number the first paragraph already has, so 3 leads to 3 through
    // 9.
    t.firstParagraph()->SetBulletNumber(3);
    t.renumberParagraphs();
    std::vector<int32_t> numbers;
    for (TableCell* cell : t.cells()) {
        for (const Ref<BaseChildObject>& child : cell->objects())
            numbers.push_back(DynamicCast<Paragraph>(child.get())->GetBulletNumber());
    }
    EXPECT_EQ(numbers, (std::vector<int32_t> { 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ(t.GetBulletNumberIncrement(), 7u);
    EXPECT_EQ(t.bulletNumberIncrement(), 7u);
    // Plain paragraphs in the cells take no number and no step.
    Table& plain = table(*document, 1, 3);
    EXPECT_EQ(plain.bulletNumberIncrement(), 0u);
}

TEST_F(PlainTables, IndentStaysFiveInsideTheCell)
{
    Table& t = table(*document, 1, 1);
    t.width = 120;
    t.updateColumnWidths();
    // Ten steps of 30 would reach 300 in a cell only 120 wide. The margin must stop at 115, which
    // leaves 5 for the text, although the limit passed in is far larger.
    for (int k = 0; k < 10; ++k)
        t.indentBy(30, 0, 100000);
    auto* p = DynamicCast<Paragraph>(t.topLeftCell()->firstDocumentObject());
    EXPECT_LE(p->leftMargin, 115);
    EXPECT_GT(p->leftMargin, 0);
}

TEST_F(PlainTables, StylesInferredFromColours)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> rows;
        int header, footer, normal;
        bool alternate;
        uint32_t rowColor, alternateColor;
    };
    // In the five-row case red is met only at the top and yellow only at the bottom, which makes
    // them header and footer. The three rows between alternate, and the first of them, blue, gives
    // the row colour. With four equal or uncoloured rows, all four count as normal.
    const Case cases[] = {
        { "three rows show no style", { kRed, kBlue, kGreen }, 0, 0, 0, false, kNoTableColor, kNoTableColor },
        { "header, alternation and footer", { kRed, kBlue, kGreen, kBlue, kYellow }, 1, 1, 3, true, kBlue, kGreen },
        { "no colours", { kNoTableColor, kNoTableColor, kNoTableColor, kNoTableColor }, 0, 0, 4, false, kNoTableColor,
            kNoTableColor },
        { "one colour throughout", { kGrey, kGrey, kGrey, kGrey }, 0, 0, 4, false, kGrey, kGrey },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->removeAllObjects();
        Table& t = table(*document, static_cast<int>(c.rows.size()), 2);
        colour(t, c.rows);
        const TableProperties p = t.calculatedTableProperties();
        EXPECT_EQ(p.numberOfHeaderRows, c.header);
        EXPECT_EQ(p.numberOfFooterRows, c.footer);
        EXPECT_EQ(p.numberOfNormalRows, c.normal);
        EXPECT_EQ(p.alternatingRowColors, c.alternate);
        EXPECT_EQ(p.rowColor, c.rowColor);
        EXPECT_EQ(p.rowColorAlternate, c.alternateColor);
    }
}

TEST_F(PlainTables, ARowWithoutCellsHasNoColour)
{
    Table& t = table(*document, 4, 2);
    colour(t, { kRed, kBlue, kGreen, kBlue });
    // A row's colour lives in its cells, so taking the cells away takes the red with them.
    t.rowAtIndex(0)->removeAllObjects();
    EXPECT_FALSE(t.rowAtIndex(0)->HasBackgroundColor());
    EXPECT_EQ(t.rowAtIndex(0)->GetBackgroundColor(), kNoTableColor);
    EXPECT_EQ(t.calculatedTableProperties().numberOfHeaderRows, 0);
    // Removing a one-cell row's last column is refused.
    Table& single = table(*document, 2, 1);
    EXPECT_FALSE(single.DeleteColumnBasedOnTableProperties());
    // The refusal leaves both rows with their one cell.
    EXPECT_EQ(single.GetCellCount(), 2u);
}

TEST_F(PlainTables, ApplyingARecordSetsFlagsColoursAndText)
{
    Table& t = table(*document, 5, 3);
    TableProperties p;
    p.numberOfHeaderRows = 1;
    p.numberOfFooterRows = 1;
    p.numberOfHeaderColumns = 1;
    p.alternatingRowColors = true;
    p.headerRowColor = kRed;
    p.rowColor = kBlue;
    p.rowColorAlternate = kGreen;
    p.footerColor = kYellow;
    p.headerColumnColor = kGrey;
    // The mask tells which attributes of the style are to be applied; bold is set together with
    // its bit.
    p.headerRowProperties.characterStyle->bold = true;
    p.headerRowProperties.characterStyle->mask = StyleChange::kBold;
    t.updateFromProperties(p);
    // Wanted colours of the first and the last column. Header and footer rows win over the header
    // column, so grey appears only in rows 1 to 3. Alternation counts from the first body row:
    // blue, green, blue.
    const uint32_t want[5][2]
        = { { kRed, kRed }, { kGrey, kBlue }, { kGrey, kGreen }, { kGrey, kBlue }, { kYellow, kYellow } };
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        TableRow& row = *t.rowAtIndex(r);
        EXPECT_EQ(row.cellAtIndex(0)->m_colBackground, want[r][0]);
        EXPECT_EQ(row.cellAtIndex(2)->m_colBackground, want[r][1]);
        EXPECT_EQ(row.headerRow, r == 0);
        EXPECT_EQ(row.footerRow, r == 4);
        auto* p0 = DynamicCast<Paragraph>(row.cellAtIndex(1)->firstDocumentObject());
        auto* run = DynamicCast<TextBlock>(p0->objectAtIndex(0));
        // A run may have no style at all, so the pointer is tested before bold is read.
        EXPECT_EQ(run->style() && run->style()->bold, r == 0);
    }
    // The inference gives the record's rows back.
    const TableProperties back = t.calculatedTableProperties();
    EXPECT_EQ(back.numberOfHeaderRows, 1);
    EXPECT_EQ(back.numberOfFooterRows, 1);
    EXPECT_EQ(back.numberOfHeaderColumns, 1);
    EXPECT_EQ(back.headerColumnColor, kGrey);
    EXPECT_TRUE(back.alternatingRowColors);
    // Re-styling without header or footer clears both flags of every row.
    TableProperties plain;
    // A default record has no header or footer rows, so flags left from the first styling must go.
    t.updateFromProperties(plain);
    for (const Ref<BaseChildObject>& row : t.objects()) {
        EXPECT_FALSE(DynamicCast<TableRow>(row.get())->headerRow);
        EXPECT_FALSE(DynamicCast<TableRow>(row.get())->footerRow);
    }
    // Counts above the row count make every row a header row.
    TableProperties many;
    many.numberOfHeaderRows = 9;
    many.numberOfFooterRows = 9;
    many.headerRowColor = kRed;
    // With 9 of each asked for and only 5 rows, the header takes them all before the footer gets
    // any.
    t.updateFromProperties(many);
    for (const Ref<BaseChildObject>& row : t.objects())
        EXPECT_TRUE(DynamicCast<TableRow>(row.get())->headerRow);
}

TEST_F(PlainTables, RecordCopiesKeepTheirOwnStyles)
{
    TableProperties source;
    source.headerRowTextColor = 0xFF0000FF;
    source.lineColor = kGrey;
    source.bodyRowProperties.characterStyle->bold = true;
    source.bodyRowProperties.characterStyle->mask = StyleChange::kBold;
    TableProperties target;
    target.bodyRowProperties.characterStyle->color = kRed;
    target.bodyRowProperties.characterStyle->mask = StyleChange::kColor;
    target.fromTableProperties(source);
    // The header text colour is not carried over: the target keeps its 0 while the line colour
    // beside it is taken.
    EXPECT_EQ(target.headerRowTextColor, 0u);
    EXPECT_EQ(target.lineColor, kGrey);
    // The source's style replaces the target's and is not merged with it, so the colour bit is
    // gone.
    EXPECT_EQ(target.bodyRowProperties.characterStyle->mask, StyleChange::kBold);
    EXPECT_TRUE(target.bodyRowProperties.characterStyle->bold);
    // The two records must not share one style object, or a later change to one would show in the
    // other.
    EXPECT_NE(target.bodyRowProperties.characterStyle.get(), source.bodyRowProperties.characterStyle.get());
    TableProperties defaults;
    EXPECT_EQ(defaults.lineThickness, 1);
    EXPECT_EQ(defaults.footerColor, kNoTableColor);
}

TEST_F(PlainTables, ShapeChangesFollowTheStyleTheColoursShow)
{
    Table& t = table(*document, 6, 3);
    colour(t, { kRed, kBlue, kGreen, kBlue, kGreen, kYellow });
    layout();
    TableRow* added = t.makeRowBasedOnTableProperties();
    ASSERT_TRUE(added);
    ASSERT_EQ(t.objectCount(), 7u);
    // The new row goes in front of the yellow footer. Body rows 1 to 4 run blue, green, blue,
    // green, so the fifth is blue and the next one after it green.
    EXPECT_EQ(t.indexOfObject(added), 5);
    EXPECT_EQ(t.rowAtIndex(6)->GetBackgroundColor(), kYellow);
    EXPECT_EQ(added->GetBackgroundColor(), kBlue);
    EXPECT_EQ(added->objectCount(), 3u);
    EXPECT_EQ(added->width, t.width);
    added = t.makeRowBasedOnTableProperties();
    EXPECT_EQ(t.indexOfObject(added), 6);
    EXPECT_EQ(added->GetBackgroundColor(), kGreen);
    // The last body row goes, the footer stays last.
    ASSERT_TRUE(t.DeleteRowBasedOnTableProperties());
    EXPECT_EQ(t.objectCount(), 7u);
    EXPECT_EQ(t.rowAtIndex(6)->GetBackgroundColor(), kYellow);
    // The row removed was the last one added, so the original body row 4 still has its text.
    EXPECT_EQ(text(*t.rowAtIndex(4)->cellAtIndex(0)), "4a");

    // A column copies each row's last colour; 300 over 4 is 75.
    Table& narrow = table(*document, 3, 3);
    narrow.width = 300;
    narrow.updateColumnWidths();
    // Only the first cell is grey. The new cell takes after the row's last cell, which has no
    // colour, so grey must not spread to it.
    narrow.rowAtIndex(1)->cellAtIndex(0)->m_colBackground = kGrey;
    ASSERT_TRUE(narrow.NewColumnBasedOnTableProperties());
    EXPECT_EQ(narrow.rowAtIndex(1)->objectCount(), 4u);
    EXPECT_EQ(narrow.rowAtIndex(1)->cellAtIndex(3)->width, 75);
    EXPECT_EQ(narrow.rowAtIndex(1)->cellAtIndex(3)->m_colBackground, kNoTableColor);
    // Three rows show no style: a row goes last, uncoloured.
    TableRow* plain = narrow.makeRowBasedOnTableProperties();
    EXPECT_EQ(narrow.indexOfObject(plain), 3);
    EXPECT_EQ(plain->GetBackgroundColor(), kNoTableColor);
    ASSERT_TRUE(narrow.DeleteColumnBasedOnTableProperties());
    // The column removed is the last one, so the grey first cell stays.
    EXPECT_EQ(narrow.rowAtIndex(1)->cellAtIndex(0)->m_colBackground, kGrey);
    EXPECT_EQ(narrow.rowAtIndex(1)->objectCount(), 3u);

    // A table's only row stays.
    Table& one = table(*document, 1, 2);
    EXPECT_FALSE(one.DeleteRowBasedOnTableProperties());
    EXPECT_EQ(one.objectCount(), 1u);
}

TEST_F(PlainTables, CopiesTakeRowsCellsColoursButNoFlags)
{
    Table& t = table(*document, 2, 2);
    Table& inner = table(*t.rowAtIndex(1)->cellAtIndex(1), 1, 1);
    (void)inner;
    t.rowAtIndex(0)->headerRow = true;
    t.rowAtIndex(0)->cellAtIndex(1)->m_colBackground = kRed;
    layout();
    RefPtr<BaseChildObject> copied = t.copyObject();
    auto* copy = DynamicCast<Table>(copied.get());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->rowAtIndex(0)->headerRow);
    EXPECT_EQ(copy->rowAtIndex(0)->cellAtIndex(1)->m_colBackground, kRed);
    EXPECT_EQ(copy->rowAtIndex(0)->width, t.width);
    // A copied cell must point to the row of the copy, not to the row it was copied from.
    EXPECT_EQ(copy->rowAtIndex(0)->cellAtIndex(0)->parent(), copy->rowAtIndex(0));
    EXPECT_EQ(text(*copy->rowAtIndex(1)->cellAtIndex(0)), "1a");
    EXPECT_TRUE(DynamicCast<Table>(copy->rowAtIndex(1)->cellAtIndex(1)->lastDocumentObject()));
    // The structural copy gives its rows the copied width.
    Ref<Table> structural = Table::Create();
    t.Copy(*structural);
    EXPECT_EQ(structural->rowAtIndex(0)->width, t.width);
    // Integer division again: 301 over two cells is 150 each.
    EXPECT_EQ(structural->rowAtIndex(0)->cellAtIndex(0)->width, t.width / 2);
}

// One table record: width, row count, then each row's cells, each an empty
// cell list of its version (with its 4 bytes at version 0) and colour.
std::vector<uint8_t> TableList(int32_t width, const std::vector<uint32_t>& cellsPerRow, uint32_t cellVersion = 1)
{
    std::vector<uint8_t> b;
    // The first word is the list's version, the second its object count, and the third stands
    // directly before the table's own bytes.
    PutU32(b, 1);
    PutU32(b, 1);
    PutU32(b, 1);
    PutU32(b, static_cast<uint32_t>(width));
    // The width and these 17 bytes make up the 21 fixed bytes of the table record.
    b.insert(b.end(), 17, 0);
    PutU32(b, static_cast<uint32_t>(cellsPerRow.size()));
    for (uint32_t cells : cellsPerRow) {
        PutU32(b, cells);
        for (uint32_t c = 0; c < cells; ++c) {
            PutU32(b, cellVersion);
            // Only version 0 has 4 more bytes between the version and the count; a reader that did
            // not skip them would take them for the count.
            if (cellVersion == 0)
                PutU32(b, 0xABABABAB);
            PutU32(b, 0);
            PutU32(b, kGreen);
        }
    }
    // The list closes with its own colour, after all its objects.
    PutU32(b, kNoTableColor);
    return b;
}

TEST_F(PlainTables, ClipboardTableRecords)
{
    // Rows without cells are dropped; empty cells get a paragraph.
    std::vector<Ref<DocumentObject>> list = document->documentObjectsFromData(TableList(100, { 2, 0, 1 }));
    ASSERT_EQ(list.size(), 1u);
    auto* read = DynamicCast<Table>(list[0].get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->objectCount(), 2u);
    EXPECT_EQ(read->topLeftCell()->objectCount(), 1u);
    EXPECT_EQ(read->topLeftCell()->m_colBackground, kGreen);
    // Version 0 cells read with their 4 bytes; without them the list fails.
    EXPECT_EQ(document->documentObjectsFromData(TableList(100, { 1 }, 0)).size(), 1u);
    std::vector<uint8_t> short0 = TableList(100, { 1 }, 1);
    // The offset passes three words, the 21 fixed bytes, the row count and the cell count: 12 + 21
    // + 4 + 4 = 41, the low byte of the cell's version. As version 0 the cell reads its count as
    // the bytes to skip, and the list ends up 4 bytes short.
    short0[4 * 3 + 21 + 4 + 4] = 0;
    EXPECT_TRUE(document->documentObjectsFromData(short0).empty());
    // The envelope of version 0 skips its 4 bytes too.
    std::vector<uint8_t> envelope = TableList(100, { 1 });
    envelope[0] = 0;
    envelope.insert(envelope.begin() + 4, 4, 0xCD);
    EXPECT_EQ(document->documentObjectsFromData(envelope).size(), 1u);

    // A pasted table takes the width of where it stands, whatever its record
    // says.
    for (int32_t width : { -1, INT32_MIN, INT32_MAX, 0 }) {
        SCOPED_TRACE(width);
        document->removeAllObjects();
        Paragraph& p = add(u"ab", *document);
        layout();
        InsertionPoint ip;
        // The caret stands between "a" and "b", so the paste happens in the middle of a paragraph.
        p.updateInsertionPoint(ip, 1);
        std::vector<Ref<DocumentObject>> pasting = document->documentObjectsFromData(TableList(width, { 2, 2 }));
        ASSERT_EQ(pasting.size(), 1u);
        // The table is pasted between two empty paragraphs, in the order paragraph, table,
        // paragraph.
        pasting.push_back(Paragraph::initWithText(u""));
        pasting.insert(pasting.begin(), Paragraph::initWithText(u""));
        document->pasteArray(pasting, ip);
        layout();
        Table* pasted = nullptr;
        // Once a table is found it is kept, so this gives the first one in the document.
        for (const Ref<BaseChildObject>& child : document->objects())
            pasted = pasted ? pasted : DynamicCast<Table>(child.get());
        ASSERT_TRUE(pasted);
        EXPECT_EQ(pasted->width, 301);
        EXPECT_EQ(pasted->topLeftCell()->width, 150);
    }

    // A shaded cell reading a paste keeps its own shading.
    Table& t = table(*document, 1, 1);
    TableCell& cell = *t.topLeftCell();
    cell.m_colBackground = kRed;
    std::vector<uint8_t> list2;
    PutU32(list2, 1);
    PutU32(list2, 0);
    // The record's own colour is none, and reading it must not wipe the red.
    PutU32(list2, kNoTableColor);
    cell.documentObjectsFromData(list2);
    EXPECT_EQ(cell.m_colBackground, kRed);
}

TEST_F(PlainTables, HostileTableRecordsPasteNothing)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b = TableList(0, {});
        // The last 8 bytes are the row count of 0 and the closing colour; cutting them off lets
        // the test write a row count of its own.
        b.resize(b.size() - 8);
        PutU32(b, 0xFFFFFFFF); // rows, then nothing
        cases.push_back({ "a row count of 2^32 - 1 with no bytes left", b });
    }
    {
        std::vector<uint8_t> b = TableList(0, {});
        b.resize(b.size() - 8);
        PutU32(b, 1);
        PutU32(b, 100000); // cells claimed, few present
        // One cell version is all that follows the claim of 100,000 cells.
        PutU32(b, 1);
        cases.push_back({ "10^5 cells in a row", b });
    }
    {
        std::vector<uint8_t> b;
        PutU32(b, 1);
        for (int depth = 0; depth < 10000; ++depth) {
            PutU32(b, 1);
            PutU32(b, 0xFFFFFFFF); // kind tag: a table
            b.insert(b.end(), 21, 0);
            PutU32(b, 1);
            PutU32(b, 1);
            // This word is the cell's list version, and so also the version of the next level's
            // list. That is why the loop writes no version at its start and the outermost one is
            // written before it. Each level takes 41 bytes, about 410,000 in all.
            PutU32(b, 1);
        }
        cases.push_back({ "tables nested 10,000 deep", b });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading is all or nothing: a record that breaks off yields an empty list, not the part
        // read so far.
        EXPECT_TRUE(document->documentObjectsFromData(c.bytes).empty());
    }
}

} // namespace
} // namespace kelmo::wp
