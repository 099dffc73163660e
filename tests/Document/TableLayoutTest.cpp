// Tables: the column grid and its layout, spans, vertical merges, lengths,
// text, the node form and copies, and hostile shapes and widths.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Tables/TableLimits.h"

#include "Document/TableTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

using namespace kelmo;
using kelmo::tabletest::TableDocument;

namespace tablelayout_test {

// Says which form of SetWidth_ a cell gets: Fixed passes twips, Percent passes a fraction such as
// 0.5, and Unsized skips the call, so the cell stays without a width of its own.
enum class CellWidth { Unsized, Fixed, Percent };

// Input and expected result of one layout of a one-row table. The grid is what the columns hold
// beforehand; an empty one means no column has an entry yet.
struct LayoutCase {
    const char* what;
    std::vector<int32_t> grid;
    // One row; each cell's width kind and value (twips, or a fraction).
    std::vector<std::pair<CellWidth, double>> cells;
    // In inches, while the grid is in twips: at 1440 twips to the inch, 6.5 becomes 9360.
    double maxWidth;
    std::vector<int32_t> expectedGrid;
    // The available width divided by the sum of the grid where the layout scales, otherwise 1.0.
    // Scaling affects only what is displayed; the stored grid keeps its values.
    double expectedScaling;
    // True when the layout has to work out the grid from the cells instead of keeping the one it
    // was given.
    bool derived;
};

TEST(TableLayout, GridDerivationAndScaling)
{
    // Three 2310 entries over unsized cells are replaced by equal shares, 9360 / 3 = 3120, while
    // 2310 and 1440 are kept and scaled. Fixed cells only shrink: 5760 / 6000 = 0.96 at 4 in, but
    // still 1.0 at 8 in. One percentage cell lets the row go both ways, 7200 / 8000 = 0.9 and 8640
    // / 8000 = 1.08. In the last case 0.25 of 11520 gives 2880 and the unsized column gets 1440.
    const LayoutCase cases[] = {
        { "placeholder grid of unsized cells at 6.5 in", { 2310, 2310, 2310 },
            { { CellWidth::Unsized, 0 }, { CellWidth::Unsized, 0 }, { CellWidth::Unsized, 0 } }, 6.5,
            { 3120, 3120, 3120 }, 1.0, true },
        { "a laid-out grid stays", { 2310, 1440 }, { { CellWidth::Unsized, 0 }, { CellWidth::Unsized, 0 } }, 6.5,
            { 2310, 1440 }, 9360.0 / 3750.0, false },
        { "an entry of 0 is derived again", { 2000, 0 }, { { CellWidth::Fixed, 2000 }, { CellWidth::Fixed, 3000 } },
            6.5, { 2000, 3000 }, 1.0, true },
        { "fixed cells fit at 5 in", { 2000, 2000, 2000 },
            { { CellWidth::Fixed, 2000 }, { CellWidth::Fixed, 2000 }, { CellWidth::Fixed, 2000 } }, 5.0,
            { 2000, 2000, 2000 }, 1.0, false },
        { "fixed cells shrink at 4 in", { 2000, 2000, 2000 },
            { { CellWidth::Fixed, 2000 }, { CellWidth::Fixed, 2000 }, { CellWidth::Fixed, 2000 } }, 4.0,
            { 2000, 2000, 2000 }, 0.96, false },
        { "fixed cells never stretch", { 2000, 2000, 2000 },
            { { CellWidth::Fixed, 2000 }, { CellWidth::Fixed, 2000 }, { CellWidth::Fixed, 2000 } }, 8.0,
            { 2000, 2000, 2000 }, 1.0, false },
        { "a percentage cell shrinks at 5 in", { 4000, 4000 },
            { { CellWidth::Percent, 0.5 }, { CellWidth::Fixed, 4000 } }, 5.0, { 4000, 4000 }, 0.9, false },
        { "a percentage cell stretches at 6 in", { 4000, 4000 },
            { { CellWidth::Percent, 0.5 }, { CellWidth::Fixed, 4000 } }, 6.0, { 4000, 4000 }, 1.08, false },
        { "a percentage cell derives its column", {}, { { CellWidth::Percent, 0.25 }, { CellWidth::Unsized, 0 } }, 8.0,
            { 2880, 1440 }, 11520.0 / 4320.0, true },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        TableDocument t(1, static_cast<uint32_t>(c.cells.size()));
        t.document->GetUndoManager()->SetEnabled(false);
        for (uint32_t i = 0; i < c.cells.size(); ++i) {
            // SetWidth_ takes the specified flag, the percentage flag, the twips and the fraction.
            // The value of the kind not in use is passed as 0, so a wrong choice between the two
            // would show in the grid.
            TableCell1& cell = t.Cell(0, i);
            if (c.cells[i].first == CellWidth::Fixed)
                cell.SetWidth_(true, false, static_cast<int32_t>(c.cells[i].second), 0);
            else if (c.cells[i].first == CellWidth::Percent)
                cell.SetWidth_(true, true, 0, c.cells[i].second);
        }
        // Drops any grid the fixture's table already has, so that the columns hold just the case's
        // entries, or none at all for the empty grid.
        t.table->ClearColumnInfo();
        for (uint32_t i = 0; i < c.grid.size(); ++i)
            t.table->SetColumnWidth_(i, c.grid[i]);
        t.table->LayoutTable(c.maxWidth);
        EXPECT_EQ(t.Grid(), c.expectedGrid);
        EXPECT_NEAR(t.table->GetDisplayColumnScaling(), c.expectedScaling, 1e-12);
        // The counter belongs to this case's own table, so it shows whether this one layout
        // derived the grid. That tells a kept grid from one derived again to the same numbers.
        EXPECT_EQ(t.table->GetGridDerivationCount(), c.derived ? 1u : 0u);
        // Laying out again leaves the grid as it is.
        t.table->LayoutTable(c.maxWidth);
        // An unchanged count means the second pass accepted the first one's result. A derived grid
        // must not look like a placeholder to the next layout, or each pass would do the work
        // again.
        EXPECT_EQ(t.table->GetGridDerivationCount(), c.derived ? 1u : 0u);
    }
}

TEST(TableLayout, ColumnsBeyondTheGridAndDisplayedWidths)
{
    TableDocument t(1, 2);
    t.SetGrid({ 2000, 4000 });
    // The percentage cell is what allows stretching here. With unscaled columns of 6000 twips in a
    // width of 7200, the scaling becomes 1.2, which the displayed widths below are multiplied by.
    t.Cell(0, 0).SetWidth_(true, true, 0, 0.5);
    t.table->LayoutTable(5.0);
    ASSERT_DOUBLE_EQ(t.table->GetDisplayColumnScaling(), 7200.0 / 6000.0);
    // Column 5 is past the two-entry grid and falls back to 1440 twips. The second argument asks
    // for the displayed width, 1440 * 1.2 = 1728.
    EXPECT_EQ(t.table->GetColumnWidthTWIPSEx(5, false), 1440);
    EXPECT_EQ(t.table->GetColumnWidthTWIPSEx(5, true), 1728);
    // The calls without that argument answer with displayed values: 4000 * 1.2 = 4800 twips, and
    // 2000 * 1.2 = 2400 twips turned into inches for column 0.
    EXPECT_EQ(t.table->GetColumnWidthTWIPS(1), 4800);
    EXPECT_DOUBLE_EQ(t.table->GetColumnWidth(0), 2400 / 1440.0);
    EXPECT_EQ(t.Cell(0, 1).CalculateWidthTWIPS(), 4800);
    // A cell's position is the displayed width of the columns before it, so it has to use the same
    // scaling as the widths or cells would overlap or leave gaps.
    EXPECT_DOUBLE_EQ(t.Cell(0, 1).GetPosition(), 2400 / 1440.0);
    // A newly inserted table spreads the width evenly and bakes it in.
    TableDocument fresh(2, 3, false);
    fresh.SetGrid({ 2310, 2310, 2310 });
    // With this flag the layout writes the shares into the grid itself: 6 in is 8640 twips, or
    // 2880 for each of three columns. It then clears the flag, so a later layout keeps these
    // widths, and scaling is 1.0 because the grid already fills the width.
    fresh.table->SetColumnWidthsWhenLayingOut(true);
    fresh.table->LayoutTable(6.0);
    EXPECT_EQ(fresh.Grid(), (std::vector<int32_t> { 2880, 2880, 2880 }));
    EXPECT_FALSE(fresh.table->GetSetColumnWidthsWhenLayingOut());
    EXPECT_EQ(fresh.table->GetDisplayColumnScaling(), 1.0);
}

TEST(TableRows, SpansFirstColumnsAndLookups)
{
    TableDocument t(1, 3);
    TableRow1& row = *t.table->GetRow(0);
    // The row now covers four columns with three cells: column 0, then columns 1 and 2 together,
    // then column 3. Cell indexes and column numbers differ from here on.
    t.Cell(0, 1).DoSetColSpan(2);
    const struct {
        uint32_t col;
        uint32_t index;
    } lookups[] = { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, TableRow1::kNoCell } };
    // Both columns of the spanning cell lead to index 1. Column 4 is past the row's end, where the
    // index lookup gives kNoCell and the cell lookup gives null.
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(lookup.col);
        EXPECT_EQ(row.GetCellIndex(lookup.col), lookup.index);
        EXPECT_EQ(row.GetCell(lookup.col), lookup.index == TableRow1::kNoCell ? nullptr : row.GetCellAt(lookup.index));
    }
    EXPECT_EQ(t.Cell(0, 0).GetFirstCol(), 0u);
    EXPECT_EQ(t.Cell(0, 1).GetFirstCol(), 1u);
    // The first column is the sum of the spans before the cell, 1 + 2 = 3, although its index is
    // 2.
    EXPECT_EQ(t.Cell(0, 2).GetFirstCol(), 3u);
    EXPECT_EQ(row.GetColumnCount(), 4u);
    EXPECT_EQ(t.table->GetMaxColumnCount(), 4u);
    // A stored span stays between 1 and kMaxColSpan: 0 is raised to 1 and a huge value is cut to
    // the cap, which keeps sums of spans small enough to count columns with.
    const struct {
        uint32_t asked;
        uint32_t stored;
    } spans[] = { { 0, 1 }, { 1, 1 }, { 3, 3 }, { 0x80000000u, TableLimits::kMaxColSpan } };
    for (const auto& span : spans) {
        SCOPED_TRACE(span.asked);
        t.Cell(0, 0).SetColSpan_(span.asked);
        EXPECT_EQ(t.Cell(0, 0).GetColSpan(), span.stored);
    }
}

TEST(TableRows, VerticalMergesAndRowSpans)
{
    TableDocument t(4, 2);
    // Together with the call after the loop this chains rows 1 to 3 of column 0 to the cell in row
    // 0. Each flag refers only to the cell directly above.
    for (uint32_t r = 1; r < 3; ++r)
        t.Cell(r, 0).SetMergedWithCellAbove_(true);
    t.Cell(3, 0).SetMergedWithCellAbove_(true);
    // GetCell follows the chain upwards to the cell that starts it. GetCellEx with false returns
    // the cell stored at the position, which is how a continuation itself can be reached.
    EXPECT_EQ(t.table->GetCell(3, 0), &t.Cell(0, 0));
    EXPECT_EQ(t.table->GetCellEx(3, 0, false), &t.Cell(3, 0));
    EXPECT_EQ(t.table->GetCell(3, 1), &t.Cell(3, 1));
    EXPECT_EQ(t.Cell(0, 0).GetRowSpan(), 4u);
    // The row span counts the cell and the continuations directly below it, even when asked of a
    // continuation: from row 2 that is rows 2 and 3.
    EXPECT_EQ(t.Cell(2, 0).GetRowSpan(), 2u);
    // Breaking the last link shortens every span that ran through it, from 4 to 3 for row 0 and
    // from 2 to 1 for row 2.
    t.Cell(3, 0).SetMergedWithCellAbove_(false);
    EXPECT_EQ(t.Cell(0, 0).GetRowSpan(), 3u);
    EXPECT_EQ(t.Cell(2, 0).GetRowSpan(), 1u);
    EXPECT_EQ(t.Cell(3, 1).GetRowSpan(), 1u);
    // A continuation in row 0 has nothing above: it is its own cell.
    t.Cell(0, 1).SetMergedWithCellAbove_(true);
    EXPECT_EQ(t.table->GetCell(0, 1), &t.Cell(0, 1));
    // Rows at or past the count have no cells.
    EXPECT_EQ(t.table->GetCell(4, 0), nullptr);
    // The largest row number must be caught by the range check as it stands; adding 1 to it first
    // would wrap to 0.
    EXPECT_EQ(t.table->GetCellEx(0xFFFFFFFFu, 0, false), nullptr);
    EXPECT_EQ(t.table->GetRow(4), nullptr);
}

TEST(TableRows, LengthsMarksAndText)
{
    TableDocument empty(1, 2, false);
    TableRow1& row = *empty.table->GetRow(0);
    EXPECT_EQ(empty.Cell(0, 0).GetGlyphLength(), 1u);
    // Two cells of one glyph each plus the mark that ends the row.
    EXPECT_EQ(row.GetGlyphLength(), 3u);
    // The last glyph of the row is its mark, read back as character 7. The mark still belongs to
    // row 0, while the offset after it is past this one-row table.
    uint32_t last = row.GetGlyphOffset() + row.GetGlyphLength() - 1;
    EXPECT_EQ(row.GetCharacterAtOffset(last), 7);
    EXPECT_EQ(empty.table->GetRowIndexFromOffset(last), 0u);
    EXPECT_EQ(empty.table->GetRowIndexFromOffset(last + 1), Table1::kNotFound);

    TableDocument t(2, 2);
    // Tabs stand between cells and a line break between rows, with neither after the last one. The
    // flag passed to AppendText below adds a tab after the row's last cell too.
    EXPECT_EQ(t.Text(), "r0c0\tr0c1\r\nr1c0\tr1c1");
    std::u16string flagged;
    t.table->GetRow(1)->AppendText(flagged, true);
    EXPECT_EQ(String::Create(flagged)->UTF8(), "r1c0\tr1c1\t");
}

TEST(TableRows, SplitKeepsTheRoomOfTheCell)
{
    const struct {
        const char* what;
        bool percentage;
        int32_t twips;
        double fraction;
        uint32_t parts;
        int32_t eachTwips;
        double eachFraction;
    } cases[] = {
        { "absolute", false, 3000, 0, 3, 1000, 0 },
        { "percentage", true, 0, 0.5, 2, 0, 0.25 },
        // Without a width of its own the cell is split by its computed
        // width, not into parts of width 0.
        { "unspecified", false, 0, 0, 2, 1200, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TableDocument t(1, 1);
        t.SetGrid({ 2400 });
        // The unspecified case has both values at 0 and skips the call, so the split has to use
        // the computed width of 2400 from the grid: 2400 / 2 = 1200 for each part.
        if (c.twips || c.fraction)
            t.Cell(0, 0).SetWidth_(true, c.percentage, c.twips, c.fraction);
        // Kept to show that the existing cell object survives the split and ends up last, with the
        // new cells inserted before it.
        TableCell1* original = &t.Cell(0, 0);
        t.table->GetRow(0)->SplitCells(0, c.parts);
        TableRow1& row = *t.table->GetRow(0);
        ASSERT_EQ(row.GetCellCount(), c.parts);
        EXPECT_EQ(row.GetCellAt(c.parts - 1), original);
        for (uint32_t i = 0; i < c.parts; ++i) {
            EXPECT_TRUE(row.GetCellAt(i)->GetWidthSpecified());
            EXPECT_EQ(row.GetCellAt(i)->GetWidthIsPercentage(), c.percentage);
            EXPECT_EQ(row.GetCellAt(i)->GetWidthTWIPS(), c.eachTwips);
            EXPECT_DOUBLE_EQ(row.GetCellAt(i)->GetWidthPercentage(), c.eachFraction);
        }
        // The new cells are empty, so the text is one tab fewer than there are parts, then the
        // original text: two tabs for three parts. The subtraction is unsigned and needs at least
        // 2 parts.
        EXPECT_EQ(t.Text(), "\t" + std::string(c.parts - 2, '\t') + "r0c0");
        // New cells and changed widths form a single undo action, so one undo takes back the whole
        // split.
        EXPECT_EQ(t.document->GetUndoManager()->GetUndoActionCount(), 1u);
    }
    // A split into 1, or of a cell that is not there, does nothing.
    TableDocument t(1, 2);
    t.table->GetRow(0)->SplitCells(0, 1);
    t.table->GetRow(0)->SplitCells(2, 2);
    // A count this large is refused too, before any cell is made; the cell count and the empty
    // undo list confirm it.
    t.table->GetRow(0)->SplitCells(0, 0xFFFFFFFFu);
    EXPECT_EQ(t.table->GetRow(0)->GetCellCount(), 2u);
    EXPECT_EQ(t.document->GetUndoManager()->GetUndoListLength(), 0u);
}

TEST(TableNodes, FormKeepsRowAndCellFieldsAndCopyKeepsEverything)
{
    TableDocument t(2, 2);
    t.SetGrid({ 1000, 3000 });
    TableRow1& row = *t.table->GetRow(0);
    row.SetHeight_(true, 0.75, true);
    Ref<DocumentTableRowProperties> rowProperties = DocumentTableRowProperties::Create();
    rowProperties->SetAlignmentType(DocumentTableRowProperties::kAlignCenter);
    row.SetTableRowProperties_(rowProperties.get());
    TableCell1& cell = t.Cell(0, 1);
    // Twips and fraction are both set, though only one is in use for a percentage width, so the
    // checks can tell that each field is written and read back on its own.
    cell.SetWidth_(true, true, 1234, 0.375);
    cell.SetMergedWithCellAbove_(true);
    // The span is set to show the difference between the two ways of copying: the node form reads
    // back 1, while Clone keeps 2.
    cell.DoSetColSpan(2);
    cell.DoSetBackgroundShading(DocumentShading::Create(0x000000FF, 0xFF0000FF, false, false, 1).get());
    Ref<DocumentTableProperties> properties = DocumentTableProperties::Create();
    properties->SetRowBandSize(2);
    properties->SetLook(DocumentTablePropLook::Create());
    t.table->SetTableProperties_(properties.get());

    // The node form: row and cell payloads come back, spans do not.
    Ref<DocSerializeHelper> writing = DocSerializeHelper::Create(t.document.get(), false);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(DocSerializeHelper::WriteNode(*t.table, *writing, bytes));
    Ref<DocSerializeHelper> reading = DocSerializeHelper::Create(t.document.get(), true);
    // ReadNode is told which kind of node to expect and returns null on failure. The downcast
    // below relies on both the kind and the check in between.
    RefPtr<BaseChildObject1> back
        = DocSerializeHelper::ReadNode(bytes.data(), bytes.size(), DocSerializeHelper::kTable, *reading);
    ASSERT_TRUE(back);
    auto& table = static_cast<Table1&>(*back);
    TableRow1& readRow = *table.GetRow(0);
    EXPECT_TRUE(readRow.GetHeightSpecified());
    EXPECT_EQ(readRow.GetHeight(), 0.75);
    EXPECT_TRUE(readRow.GetHeightExact());
    TableCell1& readCell = *readRow.GetCellAt(1);
    EXPECT_TRUE(readCell.GetWidthSpecified() && readCell.GetWidthIsPercentage());
    EXPECT_EQ(readCell.GetWidthTWIPS(), 1234);
    EXPECT_EQ(readCell.GetWidthPercentage(), 0.375);
    EXPECT_TRUE(readCell.GetMergedWithCellAbove());
    EXPECT_EQ(readCell.GetColSpan(), 1u);
    // The table fuzz target's seeds are this form: KELMO_WRITE_TABLE_SEEDS=DIR
    // writes it behind two choice bytes.
    if (const char* seeds = std::getenv("KELMO_WRITE_TABLE_SEEDS")) {
        for (char choice : { '\0', '\x05' }) {
            std::ofstream out(std::string(seeds) + "/table" + std::to_string(choice), std::ios::binary);
            out.put(choice);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    // A row holding anything but cells is malformed.
    Ref<TableRow1> stray = TableRow1::Create();
    // Writing such a row succeeds, so the refusal has to come from the reader, which checks the
    // kind of each child.
    stray->AddObject_(Paragraph1::Create(true), kEnd);
    std::vector<uint8_t> strayForm;
    ASSERT_TRUE(DocSerializeHelper::WriteNode(*stray, *writing, strayForm));
    EXPECT_FALSE(
        DocSerializeHelper::ReadNode(strayForm.data(), strayForm.size(), DocSerializeHelper::kTableRow, *reading));
    // Every truncation of the form fails cleanly.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(DocSerializeHelper::ReadNode(cut.data(), cut.size(), DocSerializeHelper::kTable, *reading))
            << size;
    }

    // A copy (undo of a deleted table, paste) keeps grid, properties,
    // heights, spans and cell properties, as copies of their own.
    RefPtr<BaseChildObject1> copy = t.table->Clone(CopyParams::Create().get());
    ASSERT_TRUE(copy);
    auto& copied = static_cast<Table1&>(*copy);
    EXPECT_EQ(copied.GetGridEntryCount(), 2u);
    EXPECT_EQ(copied.GetColumnWidthTWIPSEx(1, false), 3000);
    ASSERT_TRUE(copied.GetTableProperties());
    // Differing pointers matter as much as equal values: with shared properties, an edit to the
    // copy would change the original table too.
    EXPECT_NE(copied.GetTableProperties(), properties.get());
    EXPECT_EQ(copied.GetTableProperties()->GetRowBandSize(), 2);
    EXPECT_TRUE(copied.GetTableProperties()->GetLook());
    EXPECT_EQ(copied.GetRow(0)->GetHeight(), 0.75);
    ASSERT_TRUE(copied.GetRow(0)->GetTableRowProperties());
    EXPECT_NE(copied.GetRow(0)->GetTableRowProperties(), rowProperties.get());
    EXPECT_EQ(copied.GetRow(0)->GetTableRowProperties()->GetAlignmentType(), 2);
    TableCell1& copiedCell = *copied.GetRow(0)->GetCellAt(1);
    EXPECT_EQ(copiedCell.GetColSpan(), 2u);
    EXPECT_EQ(copiedCell.GetFirstCol(), 1u);
    ASSERT_TRUE(copiedCell.GetBackgroundShading_());
    EXPECT_NE(copiedCell.GetBackgroundShading_(), cell.GetBackgroundShading_());
    EXPECT_EQ(copiedCell.GetBackgroundShading_()->GetBackgroundColor()->GetColor_(), 0xFF0000FFu);
}

TEST(TableHostile, WidthsSpansAndShapes)
{
    // Rows of differing cell counts: the widest decides the columns, short
    // rows have no cell past their end.
    TableDocument ragged(3, 1);
    // Row 1 now has three cells while rows 0 and 2 have one. Column 2 therefore exists for the
    // table but not in those rows, where the queries below must give null or the default alignment
    // 4.
    ragged.table->GetRow(1)->NewCell(kEnd);
    ragged.table->GetRow(1)->NewCell(kEnd);
    ragged.table->LayoutTable(6.0);
    EXPECT_EQ(ragged.table->GetMaxColumnCount(), 3u);
    EXPECT_EQ(ragged.table->GetColumnCount(), 3u);
    EXPECT_EQ(ragged.table->GetCell(0, 2), nullptr);
    EXPECT_EQ(ragged.table->GetCellBackgroundShading(2, 2), nullptr);
    EXPECT_EQ(ragged.table->GetCellVAlignment(0, 2), 4);

    const struct {
        const char* what;
        double maxWidth;
        double scaling;
    } widths[] = {
        // 30 in is beyond 16-bit twips: the width is kept at 32,767 twips
        // instead of wrapping negative before the division.
        { "wider than 16 bits", 30.0, 1.0 },
        { "no width", 0.0, 1.0 },
        { "negative", -3.0, 1.0 },
        { "not a number", std::numeric_limits<double>::quiet_NaN(), 1.0 },
        { "infinite", std::numeric_limits<double>::infinity(), 1.0 },
    };
    for (const auto& w : widths) {
        SCOPED_TRACE(w.what);
        // The even spread is the path that writes the width into the grid, so a bad width would be
        // stored there and not just displayed.
        TableDocument t(1, 3, false);
        t.document->GetUndoManager()->SetEnabled(false);
        t.SetGrid({ 2310, 2310, 2310 });
        t.table->SetColumnWidthsWhenLayingOut(true);
        t.table->LayoutTable(w.maxWidth);
        for (int32_t width : t.Grid()) {
            EXPECT_GE(width, 0);
            EXPECT_LE(width, 32767);
        }
        // Both checks are needed: infinity would pass the comparison with 0 alone.
        EXPECT_TRUE(std::isfinite(t.table->GetDisplayColumnScaling()));
        EXPECT_GT(t.table->GetDisplayColumnScaling(), 0.0);
        // A column width set afterwards never divides by a scaling of 0.
        t.table->SetColumnWidth(0, 1.0);
        // One inch comes back as exactly 1440 twips, which also shows that each of these widths
        // left the scaling at 1.0.
        EXPECT_EQ(t.table->GetColumnWidthTWIPSEx(0, false), 1440);
    }
    TableDocument wide(1, 3, false);
    wide.SetGrid({ 2310, 2310, 2310 });
    wide.table->SetColumnWidthsWhenLayingOut(true);
    wide.table->LayoutTable(30.0);
    // The capped width is divided in whole twips: 32767 / 3 gives 10922, and the remainder is
    // dropped.
    EXPECT_EQ(wide.Grid(), (std::vector<int32_t> { 10922, 10922, 10922 }));

    // Percentages that are not fractions are refused; stored ones never
    // derive a column of their own.
    TableDocument percent(1, 2);
    for (double bad : { -0.5, 2.0, std::numeric_limits<double>::quiet_NaN(), 1e300 }) {
        percent.Cell(0, 0).SetPercentageWidth(bad);
        EXPECT_FALSE(percent.Cell(0, 0).GetWidthSpecified());
        // SetWidth_ stores the fraction without the check that SetPercentageWidth makes, so the
        // layout itself has to cope with it. Clearing the grid first forces it to derive the
        // columns from this cell.
        percent.Cell(0, 0).SetWidth_(true, true, 0, bad);
        percent.table->ClearColumnInfo();
        percent.table->LayoutTable(6.0);
        for (int32_t width : percent.Grid()) {
            EXPECT_GT(width, 0);
            EXPECT_LE(width, 32767);
        }
        // Back to no width; otherwise the specified flag would still be set when the next value is
        // tried.
        percent.Cell(0, 0).SetWidth_(false, false, 0, 0);
    }
    EXPECT_EQ(TableTwipsFromInches(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(TableTwipsFromInches(-1.0), -1440);
    // The helper returns 16-bit twips without a cap: 23 in is 33120, past 32767, and comes out as
    // -32416. The layout caps its width separately.
    EXPECT_EQ(TableTwipsFromInches(23.0), static_cast<int16_t>(33120));

    // A grid width set far past the cap is ignored.
    TableDocument capped(1, 1);
    // Growing the grid to reach this index would take billions of entries.
    capped.table->SetColumnWidth_(0xFFFFFFF0u, 100);
    EXPECT_LE(capped.table->GetGridEntryCount(), TableLimits::kMaxGridColumns);
}

TEST(TableHostile, TablesNestedAThousandDeep)
{
    TableDocument t(1, 1);
    TableCell1* cell = &t.Cell(0, 0);
    // Each step puts a one-cell table into the current cell and moves into it, so the loop ends
    // with the innermost cell of 1001 tables. Code that recurses per level is tested for stack
    // depth here.
    for (int depth = 0; depth < 1000; ++depth) {
        Table1* inner = cell->NewTable(kEnd);
        cell = inner->NewRow(kEnd)->NewCell(kEnd);
    }
    cell->NewParagraph(kEnd)->AddObject_(TextRun::Create(u"deep"), kEnd);
    // Keeps the queries below from being answered with values cached while the tables were being
    // built.
    t.Content().ClearCache();
    Table1* innermost = cell->GetTable();
    ASSERT_TRUE(innermost);
    innermost->LayoutTable(1.0);
    EXPECT_EQ(innermost->GetColumnCount(), 1u);
    EXPECT_EQ(cell->GetVAlignment(), 4);
    EXPECT_EQ(cell->CalculateWidthTWIPS(), 1440);
    // Each of the 1001 nested rows adds at least its own end mark, so the outer length must exceed
    // 1000 if all levels are counted.
    EXPECT_GT(t.table->GetGlyphLength(), 1000u);
}

} // namespace tablelayout_test
