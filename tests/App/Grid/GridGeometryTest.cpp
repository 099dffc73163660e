// The grid's geometry: counts, sizes, the row and column mapping with hidden
// runs and frozen panes, the content size, units and print fitting.

#include "GridTestSupport.h"

#include "../../XLSX/XLSXTestSupport.h"

#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"

#include <gtest/gtest.h>

namespace kelmo::gridtest {
namespace {

TEST(GridGeometry, CountsFollowTheUsedAreaAndStopAtTheSheetsEnd)
{
    struct Case {
        const char* name;
        int32_t lastCol, lastRow; // -1: nothing stored
        int32_t columns, rows;
    };
    const Case cases[] = {
        { "empty sheet", -1, -1, 200, 999 },
        { "1,000 used rows", 0, 999, 201, 1200 },
        { "used columns past the minimum", 99, 0, 300, 999 },
        // Used count + 200 would pass the sheet's last row and column.
        { "last row and column used", 16383, 1048575, 16384, 1048576 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture grid;
        if (c.lastCol >= 0)
            grid.Set(c.lastCol, c.lastRow, u"x");
        EXPECT_EQ(grid.view->GetColumnCount(), c.columns);
        EXPECT_EQ(grid.view->GetRowCount(), c.rows);
    }
    // Without a controller: 200 columns of 84 text units, 999 rows of 20.
    Ref<GridView> bare = GridView::initWithFrame({ 0, 0, 100, 100 });
    EXPECT_EQ(bare->GetColumnCount(), 200);
    EXPECT_EQ(bare->GetRowCount(), 999);
    EXPECT_DOUBLE_EQ(bare->getColumnWidth(3), 84 * 1.5);
    EXPECT_DOUBLE_EQ(bare->getRowHeight(3), 20 * 1.5);
    EXPECT_EQ(bare->GetFrozenRows(), 0);
    EXPECT_EQ(bare->GetCellMergeInfo(0, 0), nullptr);
}

TEST(GridGeometry, HiddenColumnTakesNoRoomButCountsInTheContentSize)
{
    GridFixture grid;
    grid.sheet->SetColWidths(0, 3, 40, 1);
    const double u = grid.view->PixelsPerTextUnit();
    const double before = grid.view->XFromColNormalised(3);
    const double contentBefore = grid.view->getTotalColumnsWidth();
    grid.sheet->SetHideCols(1, 1, true);
    grid.view->recalculateContentSize();
    EXPECT_EQ(grid.view->getColumnWidth(1), 0);
    EXPECT_DOUBLE_EQ(grid.view->XFromColNormalised(3), before - 40 * u);
    EXPECT_DOUBLE_EQ(grid.view->getTotalColumnsWidth(), contentBefore);
    EXPECT_DOUBLE_EQ(grid.view->contentSize().width, contentBefore);
    // A point in the first visible column after the hidden one maps to it.
    EXPECT_EQ(grid.view->colFromXNormalised(40 * u), 2);
}

TEST(GridGeometry, RowFromYAtBoundariesAndOutside)
{
    GridFixture grid;
    const double u = grid.view->PixelsPerTextUnit();
    const double rowHeight = grid.sheet->GetRowHeight(0) * u;
    struct Case {
        double y;
        int32_t row;
    };
    const Case cases[] = {
        { -50, 0 },
        { 0, 0 },
        { rowHeight - 0.01, 0 },
        // A y on a boundary belongs to the row below.
        { 4 * rowHeight, 4 },
        { 1e12, 0xFFFFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(grid.view->rowFromYNormalised(c.y), c.row);
    }
    EXPECT_EQ(grid.view->colFromXNormalised(1e12), 0x3FFF);
    EXPECT_DOUBLE_EQ(grid.view->YFromRowNormalised(-3), 0);
}

TEST(GridGeometry, FrozenRowsStayWhileTheContentScrolls)
{
    GridFixture grid;
    grid.sheet->SetFrozenState(5, 0, 0, 0);
    const double hh = grid.view->getHeaderRowHeight();
    grid.view->SetContentOffset({ 0, 100 });
    EXPECT_DOUBLE_EQ(grid.view->YFromRow(2, true), grid.view->YFromRow(2) + 100);
    // A row of the scrolling pane below the split is not moved.
    EXPECT_DOUBLE_EQ(grid.view->YFromRow(40, true), grid.view->YFromRow(40));
    EXPECT_EQ(grid.view->rowFromY(100 + hh + 1), 0);
    EXPECT_EQ(grid.view->rowFromY(100 + hh + 1, false), grid.view->rowFromYNormalised(100 + 1));
}

TEST(GridGeometry, FrozenStartPutsItsRowBelowTheHeader)
{
    GridFixture grid;
    grid.sheet->SetFrozenState(5, 0, 3, 0);
    const double hh = grid.view->getHeaderRowHeight();
    EXPECT_DOUBLE_EQ(grid.view->YFromRow(3), hh);
    EXPECT_LT(grid.view->YFromRow(2), hh);
    EXPECT_EQ(grid.view->rowFromY(hh + 1), 3);
}

TEST(GridGeometry, UnitsHeadersAndScale)
{
    GridFixture grid;
    EXPECT_DOUBLE_EQ(grid.view->getHeaderRowHeight(), 14 * 1.5);
    EXPECT_DOUBLE_EQ(grid.view->headerRowHeight(), 13);
    EXPECT_DOUBLE_EQ(grid.view->getHeaderColumnWidth(), 22 * 1.5);
    EXPECT_DOUBLE_EQ(grid.view->UnitFromLogicalUnit(1), 108);
    grid.view->setScaleFactor(2);
    EXPECT_DOUBLE_EQ(grid.view->UnitFromLogicalUnit(1), 216);
    EXPECT_DOUBLE_EQ(grid.view->LogicalUnitFromUnit(216), 1);
    // Scales that are not positive finite numbers are refused.
    for (double bad : { 0.0, -1.0, std::nan("") })
        grid.view->setScaleFactor(bad);
    EXPECT_DOUBLE_EQ(grid.view->getScaleFactor(), 2);
}

TEST(GridGeometry, RegionsAndRectsMapBothWays)
{
    GridFixture grid;
    const Region region = RegionMake(2, 1, 3, 2, false, false);
    const GraphicsRect rect = grid.view->rectFromRegion(region);
    EXPECT_DOUBLE_EQ(rect.x, grid.view->XFromCol(1));
    EXPECT_DOUBLE_EQ(rect.width, grid.view->XFromCol(3) - grid.view->XFromCol(1));
    const Region back = grid.view->regionFromRect({ rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2 });
    EXPECT_TRUE(IsRegionSame(back, region));
    // Extents past the sheet's end stop at it; a huge region is no crash.
    const GraphicsRect huge = grid.view->rectFromRegion(RegionMake(0, 0, INT32_MAX, INT32_MAX, false, false));
    EXPECT_GT(huge.width, 0);
    EXPECT_TRUE(grid.view->headerColumnClicked({ 5, 300 }));
    EXPECT_FALSE(grid.view->headerColumnClicked({ grid.view->getHeaderColumnWidth(), 300 }));
}

TEST(GridGeometry, MergeInfoOfBlockCells)
{
    GridFixture grid;
    grid.sheet->MergeCells(1, 1, 2, 1); // B2:D3
    struct Case {
        int32_t col, row;
        bool merged, covered;
    };
    const Case cases[] = { { 1, 1, true, false }, { 3, 2, true, true }, { 2, 1, true, true }, { 4, 1, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        std::unique_ptr<CellMergeInfo> info = grid.view->GetCellMergeInfo(c.col, c.row);
        ASSERT_EQ(info != nullptr, c.merged);
        if (!info)
            continue;
        EXPECT_EQ(info->coveredByMerge, c.covered);
        EXPECT_EQ(info->coveringCol, 1u);
        EXPECT_EQ(info->coveringRow, 1u);
        EXPECT_EQ(info->mergeCols, 2u);
        EXPECT_EQ(info->mergeRows, 1u);
    }
    EXPECT_EQ(CellMergeInfo::GetCellMergeInfo(nullptr, 1, 1), nullptr);
}

TEST(GridGeometry, HostileSizesAndFrozenValuesStayUsable)
{
    GridFixture grid;
    grid.sheet->SetFrozenState(3, 2, 50000, 9000); // starts past the used range
    EXPECT_GE(grid.view->YFromRow(50000), 0);
    EXPECT_EQ(grid.view->rowFromY(grid.view->getHeaderRowHeight() + 1), 50000);
    EXPECT_EQ(grid.view->colFromX(grid.view->getHeaderColumnWidth() + 1), 9000);
}

TEST(GridPrinting, SheetsPrintOnePageEachAndARangeOnOne)
{
    GridFixture grid(3);
    grid.Set(0, 0, u"one");
    grid.view->setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
    EXPECT_EQ(grid.view->numberOfPrintPages(), 3);
    grid.view->setSelectedRegion(RegionMake(2, 2, 8, 3, false, false)); // C3:E10
    EXPECT_EQ(grid.view->numberOfPrintPages(), 1);

    RefPtr<GraphicsContext> page = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(page);
    page->BeginPage();
    grid.controller->setWorksheetIndex(1);
    grid.view->SetContentOffset({ 7, 9 });
    grid.view->prepareForPrintRendering({ 0, 0, 540, 720 });
    grid.view->prepareForPrintPage(0, { 0, 0, 540, 720 }, *page);
    // The grid stays at zoom 1; the range and a header column fill the
    // page's width at the page's scale.
    EXPECT_DOUBLE_EQ(grid.view->getScaleFactor(), 1);
    const double s = grid.view->printScale();
    const double width = grid.view->XFromCol(5) - grid.view->XFromCol(2) + grid.view->getHeaderColumnWidth();
    EXPECT_NEAR(width * s, 540, 1e-6);
    EXPECT_LT(s, 10);
    grid.view->finishPrintRendering();
    EXPECT_DOUBLE_EQ(grid.view->getScaleFactor(), 1);
    EXPECT_EQ(grid.controller->currentWorksheetIndex(), 1);
    EXPECT_EQ(grid.view->GetContentOffset(), (GraphicsPoint { 7, 9 }));
    page->EndPage();
    page->ClosePDF();
}

// A range taller than its page is scaled so that the header band and every
// row fit: fitted by the rows alone, the band pushed the last rows off the
// page. Both a page the range's height binds and one its width binds by a
// hair (a page sized to the range, its width rounded up) are shown.
TEST(GridPrinting, ATallRangeKeepsItsLastRowsOnThePage)
{
    GridFixture grid;
    const double hw = grid.view->getHeaderColumnWidth(), hh = grid.view->getHeaderRowHeight();
    const Region region = RegionMake(0, 0, 400, 2, false, false); // A1:B400
    const double width = grid.view->XFromCol(2) - grid.view->XFromCol(0) + hw;
    const double height = grid.view->YFromRow(400) - grid.view->YFromRow(0);
    struct Case {
        const char* name;
        GraphicsRect page;
    } const cases[] = {
        { "the height binds", { 0, 0, 540, 720 } },
        { "the width binds by a hair", { 0, 0, width * 1.005, height + hh } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.view->setSelectedRegion(region);
        RefPtr<GraphicsContext> page = GraphicsContext::CreatePDFData();
        ASSERT_TRUE(page);
        page->BeginPage();
        grid.view->prepareForPrintRendering(c.page);
        grid.view->prepareForPrintPage(0, c.page, *page);
        const double s = grid.view->printScale();
        EXPECT_LE((height + hh) * s, c.page.height * (1 + 1e-9));
        EXPECT_LE(width * s, c.page.width * (1 + 1e-9));
        grid.view->finishPrintRendering();
        page->EndPage();
        page->ClosePDF();
    }
}

// A page scaled far down shows what the sheet shows at zoom 1: margins and
// whole-unit cell edges shrink with the cells, so a number that fits its
// cell on screen is not turned into "#" (or nothing) on the page.
TEST(GridPrinting, AShrunkPageShowsTheCellsAsTheSheetDoes)
{
    GridFixture grid;
    grid.Set(0, 0, u"12345");
    grid.Set(119, 1, u"far");
    grid.Draw();
    ASSERT_NE(grid.TextDrawn(u"12345"), nullptr);

    grid.view->setSelectedRegion(RegionMake(0, 0, 2, 120, false, false)); // A1:DP2
    RefPtr<GraphicsContext> page = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(page);
    page->BeginPage();
    grid.view->prepareForPrintRendering({ 0, 0, 540, 720 });
    grid.view->prepareForPrintPage(0, { 0, 0, 540, 720 }, *page);
    EXPECT_LT(grid.view->printScale(), 0.1);
    grid.view->finishPrintRendering();
    page->EndPage();
    grid.PrintPage(*page, RegionMake(0, 0, 2, 120, false, false));
    std::vector<std::u16string> printed;
    for (const CanvasRecord* text : grid.Texts())
        printed.push_back(text->text);
    EXPECT_NE(std::find(printed.begin(), printed.end(), u"12345"), printed.end());
    EXPECT_NE(std::find(printed.begin(), printed.end(), u"far"), printed.end());
    EXPECT_DOUBLE_EQ(grid.view->printScale(), 1);

    // A range of the whole sheet walks only the used cells: it ends, and
    // shows them.
    grid.PrintPage(*page, RegionMake(0, 0, GridView::kMaxRows, GridView::kMaxColumns, false, false));
    page->ClosePDF();
    const auto texts = grid.Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const CanvasRecord* t) { return t->text == u"far"; }));
}

// A printed range wider than the used columns shows the empty columns past
// them: a row's last text flows on into them as it does on screen, and ends
// at the range's edge. A text stopped by its neighbour, or right-aligned,
// does not.
TEST(GridPrinting, TextFlowsOnIntoThePrintedColumnsPastTheUsedOnes)
{
    GridFixture grid;
    const std::u16string flowing = u"a text that runs over four or five columns";
    grid.Set(0, 0, flowing);
    grid.Set(0, 1, u"stopped by the value right of it, whatever the range");
    grid.Set(1, 1, u"x");
    grid.Set(1, 2, u"right-aligned, it flows left only");
    grid.sheet->SetCellHAlign(1, 2, 2);
    ASSERT_EQ(grid.sheet->GetColCount(), 2);
    RefPtr<GraphicsContext> page = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(page);
    const auto printed = [&](int32_t cols, std::u16string_view start) {
        grid.PrintPage(*page, RegionMake(0, 0, 4, cols, false, false));
        for (const CanvasRecord* text : grid.Texts())
            if (text->text.starts_with(start))
                return text->text;
        return std::u16string();
    };
    EXPECT_EQ(printed(8, u"a text"), flowing);
    const std::u16string cut = printed(3, u"a text");
    EXPECT_GT(cut.size(), 0u);
    EXPECT_LT(cut.size(), flowing.size());
    EXPECT_TRUE(flowing.starts_with(cut));
    EXPECT_EQ(printed(8, u"stopped"), printed(2, u"stopped"));
    EXPECT_EQ(printed(8, u"right-aligned"), printed(2, u"right-aligned"));

    // The columns the flow reaches are found with the width the text pass
    // draws: an indent pushing the text past further columns takes them in,
    // so a wide range shows it whole.
    const std::u16string indented = u"indented, it flows past the indent's width too";
    grid.Set(0, 3, indented);
    grid.sheet->SetCellIndent(0, 3, 40);
    EXPECT_EQ(printed(24, u"indented"), indented);
    const std::u16string short_ = printed(4, u"indented");
    EXPECT_LT(short_.size(), indented.size()) << "four columns hold the indent and part of the text";
    EXPECT_TRUE(indented.starts_with(short_));
    page->ClosePDF();
}

// A page does not scroll: a sheet's frozen panes are set aside while it
// prints, so a range shows its own first row and column (not the frozen ones
// over them) and a block across a pane's edge prints its text once. A whole
// sheet still marks its freeze; a range does not.
TEST(GridPrinting, FrozenPanesAreSetAsideOnThePage)
{
    GridFixture grid;
    grid.Set(0, 0, u"corner");
    grid.Set(3, 0, u"top");
    grid.Set(1, 1, u"first");
    grid.Set(2, 2, u"second");
    grid.Set(0, 3, u"merged");
    grid.sheet->MergeCells(0, 3, 2, 0); // A4:C4, across the frozen column's edge
    grid.sheet->SetFrozenState(1, 1, 0, 0); // frozen at B2
    RefPtr<GraphicsContext> page = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(page);
    auto print = [&](Region region) {
        grid.PrintPage(*page, region);
        std::vector<std::u16string> printed;
        for (const CanvasRecord* text : grid.Texts())
            printed.push_back(text->text);
        return printed;
    };
    auto count = [](const std::vector<std::u16string>& texts, std::u16string_view text) {
        return std::count(texts.begin(), texts.end(), text);
    };
    auto separators = [&] {
        return std::count_if(grid.records.begin(), grid.records.end(), [](const CanvasRecord& r) {
            return r.kind == CanvasRecord::kRect && r.color == 0x000000ffu && (r.c - r.a == 1 || r.d - r.b == 1);
        });
    };

    const auto range = print(RegionMake(1, 1, 2, 2, false, false)); // B2:C3
    EXPECT_EQ(count(range, u"first"), 1);
    EXPECT_EQ(count(range, u"second"), 1);
    EXPECT_EQ(count(range, u"corner"), 0);
    EXPECT_EQ(separators(), 0);

    const auto whole = print(RegionMake(0, 0, 1, 1, false, false));
    EXPECT_EQ(count(whole, u"merged"), 1);
    EXPECT_EQ(count(whole, u"corner"), 1);
    EXPECT_EQ(count(whole, u"top"), 1);
    EXPECT_EQ(separators(), 2);
    page->ClosePDF();

    // The screen keeps its panes.
    EXPECT_EQ(grid.view->GetFrozenCols(), 1);
    EXPECT_EQ(grid.view->GetFrozenRows(), 1);
}

} // namespace
// The mappings keep running sums of sizes; every change of a size, a hidden
// flag, a default, the rows or columns present, or the scale must reach
// them, so each answer equals a walk over the sizes from 0.
TEST(GridGeometry, MappingsFollowEverySizeChange)
{
    GridFixture grid;
    GridView& view = *grid.view;
    Worksheet& sheet = *grid.sheet;
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        double y = 0;
        for (int32_t r = 0; r <= 60; ++r) {
            EXPECT_EQ(view.YFromRowNormalised(r), y) << "row " << r;
            if (view.getRowHeight(r) > 0) {
                EXPECT_EQ(view.rowFromYNormalised(y + view.getRowHeight(r) / 2), r) << "row " << r;
            }
            y += view.getRowHeight(r);
        }
        double x = 0;
        for (int32_t c = 0; c <= 40; ++c) {
            EXPECT_EQ(view.XFromColNormalised(c), x) << "column " << c;
            if (view.getColumnWidth(c) > 0) {
                EXPECT_EQ(view.colFromXNormalised(x + view.getColumnWidth(c) / 2), c) << "column " << c;
            }
            x += view.getColumnWidth(c);
        }
    };
    check("fresh sheet");
    sheet.SetRowHeights(3, 4, 41.5, 0);
    check("row heights");
    sheet.SetHideRows(10, 2, true);
    check("hidden rows");
    sheet.SetColWidths(2, 3, 120, 0);
    check("column widths");
    sheet.SetHideCols(20, 1, true);
    check("hidden column");
    sheet.InsertRows(0, 5);
    check("rows inserted above the sized ones");
    sheet.DeleteRows(2, 4);
    check("rows deleted");
    sheet.InsertCols(1, 2);
    check("columns inserted");
    sheet.DeleteCols(0, 3);
    check("columns deleted");
    sheet.SetDefaultRowHeight(30);
    sheet.SetDefaultColWidth(70);
    check("defaults");
    view.setScaleFactor(2);
    check("scale");
    // Far rows: a sum past the first steps of growth.
    sheet.SetRowHeights(700000, 1, 200, 0);
    const double far = view.YFromRowNormalised(700000);
    EXPECT_EQ(view.rowFromYNormalised(far + 1), 700000);
    EXPECT_EQ(view.rowFromYNormalised(far - 0.5), 699999);
    EXPECT_EQ(view.YFromRowNormalised(700001), far + view.getRowHeight(700000));
}

namespace {

// A group's members are placed from the group's anchor: the anchor's cell
// edge plus each member's place in the group.
TEST(GridGeometry, GroupedObjectsArePlacedFromTheGroupsAnchor)
{
    const auto member = [](const char* id, int64_t x, int64_t y) {
        return std::string("<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"") + id + "\" name=\"R" + id
            + "\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\""
            + std::to_string(y)
            + "\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
              "</a:prstGeom></xdr:spPr></xdr:sp>";
    };
    // A group from C4 to G10 (after a wide column A); its members fill its
    // top-left and bottom-right quarters. Its own offset, where the file
    // puts the group on the sheet, is no part of its place: the anchor is.
    for (const int64_t offset : { int64_t(0), int64_t(3429000) }) {
        SCOPED_TRACE(offset);
        const std::string off = std::to_string(offset);
        const std::string drawing
            = std::string(
                  R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")")
            + R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)"
            + "<xdr:twoCellAnchor><xdr:from><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>3</xdr:row>"
              "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>6</xdr:col><xdr:colOff>0</xdr:colOff>"
              "<xdr:row>9</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
              "<xdr:grpSp><xdr:nvGrpSpPr><xdr:cNvPr id=\"1\" name=\"G\"/><xdr:cNvGrpSpPr/></xdr:nvGrpSpPr>"
              "<xdr:grpSpPr><a:xfrm><a:off x=\""
            + off + "\" y=\"" + off + "\"/><a:ext cx=\"1828800\" cy=\"914400\"/><a:chOff x=\"" + off + "\" y=\"" + off
            + "\"/><a:chExt cx=\"1828800\" cy=\"914400\"/></a:xfrm></xdr:grpSpPr>" + member("2", offset, offset)
            + member("3", offset + 914400, offset + 457200)
            + "</xdr:grpSp><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";
        const std::string cols = R"(<cols><col min="1" max="1" width="30" customWidth="1"/></cols>)";
        xlsxtest::Entries entries
            = xlsxtest::MakeWorkbookEntries({ { "Sheet1", cols + R"(<sheetData/><drawing r:id="rD"/>)" } });
        entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
            std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
                + "<Relationship Id=\"rD\" Type=\"" + xlsxtest::kRel
                + "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>" });
        entries.push_back({ "xl/drawings/drawing1.xml", drawing });
        Ref<XLSXDocument> package = xlsxtest::ReadPackage(*xlsxtest::MakeZip(entries));
        RefPtr<Workbook> opened = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
        ASSERT_TRUE(opened);
        GridFixture grid(opened.releaseNonNull());
        GridView& view = *grid.view;
        view.UpdateFloatingObjectsFromAnchor();

        std::vector<KelmoObjectBase*> members;
        for (const auto& frame : view.viewObjects())
            members.push_back(frame->dorvelItem());
        ASSERT_EQ(members.size(), 2u);
        SpreadsheetGraphicWrapper* anchor = GridView::getAnchor(members[0]);
        ASSERT_NE(anchor, nullptr);
        // The group fills its two-cell anchor's box, measured from column 0
        // and row 0 (the headers are no part of it); the members its
        // quarters.
        const double x0 = view.XFromColNormalised(2), y0 = view.YFromRowNormalised(3);
        ASSERT_GT(x0, 2 * view.getColumnWidth(1));
        const double w = view.UnitFromLogicalUnit(anchor->GetWidth()) / 2;
        const double h = view.UnitFromLogicalUnit(anchor->GetHeight()) / 2;
        ASSERT_NEAR(2 * w, view.XFromColNormalised(6) - x0, 0.5);
        const GraphicsRect a = view.GetObjectBaseRect(members[0]), b = view.GetObjectBaseRect(members[1]);
        EXPECT_NEAR(a.x, x0, 0.5);
        EXPECT_NEAR(a.y, y0, 0.5);
        EXPECT_NEAR(a.width, w, 0.5);
        EXPECT_NEAR(a.height, h, 0.5);
        EXPECT_NEAR(b.x, x0 + w, 0.5);
        EXPECT_NEAR(b.y, y0 + h, 0.5);
    }
}

} // namespace
} // namespace kelmo::gridtest
