// The table chooser: the 24 records against the table of layouts and
// colours (header text bold and white), taps on any ended touch, records
// handed over as constants the receiver copies, the drawing steps against
// an SVG the test writes from them (rendered by rsvg-convert), records no
// preview can draw (no rows, no columns, 10,000 rows, any line thickness
// and alpha), the variant without a page control, and pictures against
// goldens. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests --gtest_filter='TableChooser*'

#include "App/Classes/UI/Choosers/TableChooserView.h"

#include "Graphics/RasterCompare.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Stores both the address and a copy of each record. The addresses let a test check identity, and
// the overwritten copies let it check that the chooser's record stays as it was.
class RecordingTableDelegate final : public PageableTableChooserViewDelegate {
public:
    void tableWasSelected(const wp::TableProperties& record) override
    {
        // Only the address is kept, so an entry may be dereferenced only while the preview that
        // owns the record is alive.
        seen.push_back(&record);
        wp::TableProperties copy;
        copy.fromTableProperties(record);
        kept.push_back(copy);
        // The receiver changes its own copy only.
        kept.back().rowColor = 0x12345678;
    }
    std::vector<const wp::TableProperties*> seen;
    std::vector<wp::TableProperties> kept;
};

// Puts a chooser in the harness window with its layout already done, and takes it out again on
// destruction. The harness has to be declared before the pane, because the destructor still works
// on a view inside the harness window.
struct TablePane {
    explicit TablePane(UITestHarness& harness, GraphicsRect frame = { 0, 0, 320, 480 })
        : chooser(PageableTableChooserView::init(frame))
    {
        harness.window().addSubview(*chooser);
        // The outer view is laid out before the inner chooser, so the previews are placed within
        // the size the inner chooser ends up with.
        chooser->setNeedsLayout();
        chooser->layoutIfNeeded();
        chooser->tableChooser().setNeedsLayout();
        chooser->tableChooser().layoutIfNeeded();
        harness.advance(1);
    }
    ~TablePane()
    {
        // The delegate is cleared first, so a chooser that someone else still holds cannot call a
        // receiver that is gone.
        chooser->setDelegate(nullptr);
        chooser->removeFromSuperview();
    }
    Ref<PageableTableChooserView> chooser;
};

// Packs a pixel without alpha: { 255, 128, 0 } becomes 0xFF8000. Results are therefore compared
// with six-digit values such as 0xFFFFFF, not with the eight-digit colours of the records.
uint32_t TableRgb(const std::array<uint8_t, 3>& p)
{
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// One expected style. Layout A has a header row and a header column, B a header row only, C no
// header at all, D both headers and a footer. Colours are written 0xRRGGBBAA. The alternate colour
// is checked even where alternating is false.
struct StyleRow {
    char layout;
    bool alternating;
    uint32_t body, alternate, headerRow, headerColumn, footer, lines;
};

// The styles in display order, as the table of styles gives them.
const StyleRow kStyles[24] = {
    { 'A', false, 0xFFFFFFFF, 0xC4C4C4FF, 0xA0A0A0FF, 0xDCDCDCFF, 0xA0A0A0FF, 0x606060FF },
    { 'B', false, 0xFFFFFFFF, 0xC4C4C4FF, 0xA0A0A0FF, 0xDCDCDCFF, 0xA0A0A0FF, 0x606060FF },
    { 'C', false, 0xFFFFFFFF, 0xC4C4C4FF, 0xA0A0A0FF, 0xDCDCDCFF, 0xA0A0A0FF, 0x606060FF },
    { 'D', false, 0xFFFFFFFF, 0xC4C4C4FF, 0xA0A0A0FF, 0xDCDCDCFF, 0xA0A0A0FF, 0x606060FF },
    { 'A', true, 0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, 0x606060FF, 0x808080FF, 0x606060FF },
    { 'B', true, 0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, 0x606060FF, 0x808080FF, 0x606060FF },
    { 'C', true, 0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, 0x606060FF, 0x808080FF, 0x606060FF },
    { 'D', true, 0xFFFFFFFF, 0xC4C4C4FF, 0x808080FF, 0x606060FF, 0x808080FF, 0x606060FF },
    { 'A', true, 0xFFFFFFFF, 0xDCDCDCFF, 0x000080FF, 0x408040FF, 0x000080FF, 0xFFFFFFFF },
    { 'B', true, 0xFFFFFFFF, 0xDCDCDCFF, 0x000080FF, 0x408040FF, 0x000080FF, 0xFFFFFFFF },
    { 'C', true, 0xDCDCDCFF, 0xC4C4C4FF, 0x000080FF, 0x408040FF, 0x000080FF, 0xFFFFFFFF },
    { 'D', true, 0xFFFFFFFF, 0xDCDCDCFF, 0x000080FF, 0x408040FF, 0x000080FF, 0xFFFFFFFF },
    { 'A', true, 0xFFFFFFFF, 0xDCDCFFFF, 0x000080FF, 0x000080FF, 0x000080FF, 0x808080FF },
    { 'B', true, 0xFFFFFFFF, 0xDCDCFFFF, 0x000080FF, 0x408040FF, 0x000080FF, 0x808080FF },
    { 'C', true, 0xFFFFFFFF, 0xDCDCFFFF, 0x000080FF, 0x408040FF, 0x000080FF, 0x808080FF },
    { 'D', true, 0xFFFFFFFF, 0xDCDCFFFF, 0x000080FF, 0x000080FF, 0x0000FFFF, 0x808080FF },
    { 'A', true, 0xFFFFFFFF, 0xDCFFDCFF, 0x408040FF, 0x008000FF, 0x408040FF, 0xC4C4C4FF },
    { 'B', true, 0xFFFFFFFF, 0xDCFFDCFF, 0x408040FF, 0x008000FF, 0x408040FF, 0xC4C4C4FF },
    { 'C', true, 0xFFFFFFFF, 0xDCFFDCFF, 0x408040FF, 0x008000FF, 0x408040FF, 0xC4C4C4FF },
    { 'D', true, 0xFFFFFFFF, 0xDCFFDCFF, 0x408040FF, 0x008000FF, 0x408040FF, 0xC4C4C4FF },
    { 'A', true, 0xFFFFFFFF, 0xC4C4C4FF, 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF, 0x808080FF },
    { 'B', true, 0xFFFFFFFF, 0xC4C4C4FF, 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF, 0x808080FF },
    { 'C', true, 0xFFFFFFFF, 0xC4C4C4FF, 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF, 0x808080FF },
    { 'D', true, 0xFFFFFFFF, 0xC4C4C4FF, 0xFF8000FF, 0xFF8000FF, 0xFFFFFFFF, 0x808080FF },
};

TEST(TableChooser, TheTwentyFourStylesFollowTheTable)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    TablePane pane(harness);
    const std::vector<ExampleTable*> previews = pane.chooser->tableChooser().previews();
    // An assertion that stops the test, because the loop below indexes 24 entries and would read
    // past the end of a shorter list.
    ASSERT_EQ(previews.size(), 24u);
    for (size_t i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const StyleRow& s = kStyles[i];
        const wp::TableProperties& t = previews[i]->tableProperties();
        // The previews report to the inner chooser, not to the outer view that the test sets its
        // delegate on.
        EXPECT_EQ(previews[i]->delegate(), &pane.chooser->tableChooser());
        EXPECT_EQ(t.numberOfHeaderRows, s.layout == 'C' ? 0 : 1);
        EXPECT_EQ(t.numberOfHeaderColumns, s.layout == 'A' || s.layout == 'D' ? 1 : 0);
        // Layout C trades its header row for a fourth body row, so A, B and C all come to four
        // rows; D comes to five with its footer.
        EXPECT_EQ(t.numberOfNormalRows, s.layout == 'C' ? 4 : 3);
        EXPECT_EQ(t.numberOfNormalColumns, 3);
        EXPECT_EQ(t.numberOfFooterRows, s.layout == 'D' ? 1 : 0);
        EXPECT_EQ(t.alternatingRowColors, s.alternating);
        EXPECT_EQ(t.rowColor, s.body);
        EXPECT_EQ(t.rowColorAlternate, s.alternate);
        EXPECT_EQ(t.headerRowColor, s.headerRow);
        EXPECT_EQ(t.headerColumnColor, s.headerColumn);
        EXPECT_EQ(t.footerColor, s.footer);
        EXPECT_EQ(t.lineColor, s.lines);
        EXPECT_EQ(t.lineThickness, 1);
        const wp::StyleChange& header = *t.headerRowProperties.characterStyle;
        EXPECT_EQ(header.mask, 0x21);
        EXPECT_TRUE(header.bold);
        EXPECT_EQ(header.color, 0xFFFFFFFFu);
    }
    // The golden test steps through the same six pages, so a change in the page count has to be
    // made in both places.
    EXPECT_EQ(pane.chooser->pageControl()->numberOfPages(), 6);
    // Each record owns its header style: no two previews share one.
    EXPECT_NE(previews[0]->tableProperties().headerRowProperties.characterStyle.get(),
        previews[1]->tableProperties().headerRowProperties.characterStyle.get());
}

TEST(TableChooser, NewPreviewAndCopy)
{
    Ref<ExampleTable> fresh = ExampleTable::init();
    const wp::TableProperties& t = fresh->tableProperties();
    EXPECT_EQ(t.numberOfHeaderRows + t.numberOfHeaderColumns + t.numberOfFooterRows, 0);
    // With no rows and no columns there is nothing to divide the area by; this is the "new record"
    // case that draws the frame alone further down.
    EXPECT_EQ(t.numberOfNormalRows + t.numberOfNormalColumns, 0);
    EXPECT_EQ(t.lineThickness, 1);
    EXPECT_EQ(t.lineColor, 0xC0C0C0A0u);
    RecordingTableDelegate unused;
    Ref<TableChooserView> chooser = TableChooserView::init();
    // Entry 15 is the only style whose footer is 0x0000FFFF, so finding that colour in the copy
    // shows it came from this record and not from a default or a neighbour.
    ExampleTable& source = *chooser->previews()[15];
    Ref<ExampleTable> copy = source.copy();
    // The delegate is not carried over, so a tap on a copy does not reach the chooser of the
    // source.
    EXPECT_EQ(copy->delegate(), nullptr);
    EXPECT_EQ(copy->tableProperties().footerColor, 0x0000FFFFu);
    EXPECT_EQ(copy->tableProperties().headerRowProperties.characterStyle->mask, 0x21);
    copy->mutableTableProperties().footerColor = 1;
    // Writes through the copy's style pointer. If copy and source shared one style object, the
    // source's bold flag would turn false too and the last check would fail.
    copy->mutableTableProperties().headerRowProperties.characterStyle->bold = false;
    EXPECT_EQ(source.tableProperties().footerColor, 0x0000FFFFu);
    EXPECT_TRUE(source.tableProperties().headerRowProperties.characterStyle->bold);
}

// A touch ending anywhere on a preview picks it, whatever its tap count;
// the receiver gets the chooser's record as a constant and changes only
// its copy; two taps report the same record twice.
TEST(TableChooser, TapsHandTheRecordOverAndTheChooserKeepsItsOwn)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    TablePane pane(harness);
    RecordingTableDelegate delegate;
    pane.chooser->setDelegate(&delegate);
    const std::vector<ExampleTable*> previews = pane.chooser->tableChooser().previews();
    // The point is given in the preview's own coordinates and converted for the harness. { 5, 5 }
    // lies near the corner, { 60, 40 } well inside, and both must count as a pick.
    harness.tap(harness.pointInView(*previews[3], { 5, 5 }));
    harness.tap(harness.pointInView(*previews[3], { 60, 40 }), 2);
    harness.advance(0.5);
    ASSERT_EQ(delegate.seen.size(), 2u + 1u) << "a double tap ends two touches";
    // Comparing addresses shows that the receiver was given the preview's own record and not a
    // temporary copy.
    EXPECT_EQ(delegate.seen[0], &previews[3]->tableProperties());
    EXPECT_EQ(delegate.seen[1], delegate.seen[0]);
    // By now the receiver has written 0x12345678 into its copy three times; the preview must still
    // have the white body colour of its style.
    EXPECT_EQ(previews[3]->tableProperties().rowColor, 0xFFFFFFFFu);
    // Between the previews, nothing.
    harness.tap(harness.pointInView(*pane.chooser, { 10, 100 }));
    // A NaN coordinate must hit no preview, so the count below stays at three.
    harness.tap(harness.pointInView(*pane.chooser, { std::numeric_limits<double>::quiet_NaN(), 10 }));
    harness.advance(0.5);
    EXPECT_EQ(delegate.seen.size(), 3u);
}

// The variant without a page control: the chooser over all but the lowest
// 20 points, its picks passed on.
TEST(TableChooser, StyleChooserWithoutPageControl)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<TableStyleChooserView> view = TableStyleChooserView::init({ 0, 0, 320, 300 });
    harness.window().addSubview(*view);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    // 300 points less the 20 at the bottom leaves 280.
    EXPECT_EQ(view->tableChooser().frame().height, 280);
    EXPECT_EQ(view->tableChooser().tag(), 10002);
    EXPECT_EQ(view->viewWithTag(10001), nullptr);
    RecordingTableDelegate delegate;
    view->setViewDelegate(&delegate);
    view->tableChooser().layoutIfNeeded();
    harness.advance(1);
    harness.tap(harness.pointInView(*view->tableChooser().previews()[0], { 30, 30 }));
    harness.advance(0.5);
    ASSERT_EQ(delegate.seen.size(), 1u);
    EXPECT_EQ(delegate.seen[0]->headerRowColor, 0xA0A0A0FFu);
    // The delegate is declared after the view and so is destroyed before it; clearing it here
    // keeps the view from holding a dangling pointer.
    view->setViewDelegate(nullptr);
    // Heights 0 and 10 are less than the 20 points held back, so plain subtraction would give -20
    // and -10. The chooser's height must stay finite and not negative for these, for NaN and for a
    // huge height.
    for (double h : { 0.0, 10.0, std::numeric_limits<double>::quiet_NaN(), 1e9 }) {
        view->setFrame({ 0, 0, 320, h });
        view->layoutIfNeeded();
        const GraphicsRect f = view->tableChooser().frame();
        EXPECT_TRUE(std::isfinite(f.height));
        EXPECT_GE(f.height, 0);
    }
    view->removeFromSuperview();
}

// Splits 0xRRGGBBAA into the two attributes SVG needs. 0x00008080 gives fill '#000080' with
// opacity 128 / 255, written 0.5020.
std::string TableSvgColour(uint32_t rgba)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "fill='#%06X' fill-opacity='%.4f'", rgba >> 8, (rgba & 0xFF) / 255.0);
    return buffer;
}

std::string TableSvgStroke(uint32_t rgba, double width)
{
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "stroke='#%06X' stroke-opacity='%.4f' stroke-width='%g'", rgba >> 8,
        (rgba & 0xFF) / 255.0, width);
    return buffer;
}

std::string TableSvgNumber(double v)
{
    char buffer[32];
    // Six significant digits are enough here: the largest coordinate is 24 x 130 = 3120, and the
    // half-point offset of the header column still fits.
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// Steps 6 to 10 of the drawing for one record in rect, written as SVG (the
// shadow left out: the comparison skips the frame's edge).
std::string TableSvg(const wp::TableProperties& t, GraphicsRect rect)
{
    // The table lies 4 points inside the cell on every side, so a 130 x 86 cell leaves 122 x 78.
    const double x = rect.x + 4, y = rect.y + 4, w = rect.width - 8, h = rect.height - 8;
    const int n = t.numberOfHeaderRows + t.numberOfNormalRows + t.numberOfFooterRows;
    const int cols = t.numberOfHeaderColumns + t.numberOfNormalColumns;
    // Sizes are cut to whole points. Layout A has four rows and four columns, so a row is int(78 /
    // 4) = 19 and a column int(122 / 4) = 30. Both counts must be above zero, which holds for the
    // 24 styles.
    const int RH = int(h / n), CW = int(w / cols);
    std::string s;
    const auto rectangle = [&](double rx, double ry, double rw, double rh, uint32_t colour) {
        s += "<rect x='" + TableSvgNumber(rx) + "' y='" + TableSvgNumber(ry) + "' width='" + TableSvgNumber(rw)
            + "' height='" + TableSvgNumber(rh) + "' " + TableSvgColour(colour) + " shape-rendering='crispEdges'/>";
    };
    const auto line = [&](double x1, double y1, double x2, double y2, uint32_t colour, double width) {
        s += "<line x1='" + TableSvgNumber(x1) + "' y1='" + TableSvgNumber(y1) + "' x2='" + TableSvgNumber(x2)
            + "' y2='" + TableSvgNumber(y2) + "' " + TableSvgStroke(colour, width) + " shape-rendering='crispEdges'/>";
    };
    // The header column is one rectangle beside the body rows only. In layout A it starts at 4 +
    // 19 + 0.5 = 23.5 and is 3 x 19 = 57 high.
    if (t.numberOfHeaderColumns > 0)
        rectangle(x, y + RH * t.numberOfHeaderRows + 0.5, CW * t.numberOfHeaderColumns, RH * t.numberOfNormalRows,
            t.headerColumnColor);
    double Y = int(y);
    // Q is the colour of the next row that is not a header. It starts at the body colour, so the
    // first body row never gets the alternate one.
    uint32_t Q = t.rowColor;
    std::string lines;
    for (int i = 0; i < n; ++i) {
        if (i < t.numberOfHeaderRows) {
            rectangle(x, Y, w, RH, t.headerRowColor);
            Q = t.rowColor;
        } else {
            // With five rows and one footer, only index 4 is a footer.
            const bool footer = i >= n - t.numberOfFooterRows;
            if (footer)
                Q = t.footerColor;
            // The last row takes what rounding left over. In layout A the rows start at 4, 23, 42
            // and 61, and the last is 82 - 61 = 21 high instead of 19.
            const double height = i == n - 1 ? int(y + h - Y) : RH;
            // Body rows start to the right of the header column, so they do not paint over it; a
            // footer covers the full width.
            rectangle(footer ? x : x + CW * t.numberOfHeaderColumns, Y, footer ? w : w - CW * t.numberOfHeaderColumns,
                height, Q);
            // The colour changes after the row is drawn, so three body rows come out as body,
            // alternate, body.
            if (!footer && t.alternatingRowColors)
                Q = Q == t.rowColor ? t.rowColorAlternate : t.rowColor;
        }
        Y += RH;
    }
    // The lines need a second pass from the top, after all fills; drawn in the first pass, they
    // would be partly covered by the next row.
    Y = int(y);
    for (int i = 0; i < n; ++i) {
        // There is no line along the top edge: four rows give three lines, at 23, 42 and 61 in
        // layout A.
        if (i > 0)
            line(x, Y, x + w, Y, t.lineColor, t.lineThickness);
        Y += RH;
    }
    // Unlike the rows, the columns also get a line at their first edge. Layout A has them at 4,
    // 34, 64 and 94, and none at the right edge.
    double column = int(x);
    for (int i = 0; i < cols; ++i) {
        line(column, y, column, y + h - 1, t.lineColor, t.lineThickness);
        column += CW;
    }
    return s;
}

// Each style drawn at 130 x 86 against the SVG of its drawing steps,
// rendered by rsvg-convert; the outer two points, where the shadow and
// the frame lie, are left out.
TEST(TableChooser, EachPreviewMatchesAnSVGOfItsDrawingSteps)
{
    // A missing converter skips the test instead of failing it, since there is then nothing to
    // compare with.
    if (!RasterCompare::HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "app-table-chooser";
    std::filesystem::create_directories(dir);
    Ref<TableChooserView> chooser = TableChooserView::init();
    const std::vector<ExampleTable*> previews = chooser->previews();
    // All 24 previews go side by side into one picture of 3120 x 86, so the converter runs once.
    const double W = 130, H = 86;
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + TableSvgNumber(W * 24) + "' height='"
        + TableSvgNumber(H) + "'><rect x='0' y='0' width='" + TableSvgNumber(W * 24) + "' height='" + TableSvgNumber(H)
        + "' fill='white'/>";
    RefPtr<GraphicsContext> ours = GraphicsContext::CreateImageContext({ W * 24, H }, 1);
    ASSERT_TRUE(ours);
    // Both pictures start from opaque white, so pixels that neither drawing touches agree.
    ours->SetFillColor({ 1, 1, 1, 1 });
    ours->FillRect({ 0, 0, W * 24, H });
    for (size_t i = 0; i < previews.size(); ++i) {
        const GraphicsRect cell { W * double(i), 0, W, H };
        svg += TableSvg(previews[i]->tableProperties(), cell);
        ExampleTable::drawTable(*ours, previews[i]->tableProperties(), cell);
    }
    svg += "</svg>";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the converter reads it. A named stream would have to be closed first.
    std::ofstream(dir / "tables.svg") << svg;
    ASSERT_TRUE(RasterCompare::RunQuietly(
        "rsvg-convert -o '" + (dir / "tables-rsvg.png").string() + "' '" + (dir / "tables.svg").string() + "'"));
    ASSERT_TRUE(ours->WritePNG((dir / "tables-ours.png").string()));
    RasterCompare::RGBImage mine = RasterCompare::FromContext(*ours);
    RasterCompare::RGBImage theirs = RasterCompare::ReadPNG(dir / "tables-rsvg.png");
    // The sizes must match before the loop below, which runs over the bounds of one picture and
    // writes into both.
    ASSERT_EQ(theirs.width, mine.width);
    ASSERT_EQ(theirs.height, mine.height);
    // Blank out the frame's band (shadow and outline) in both.
    for (int py = 0; py < mine.height; ++py)
        for (int px = 0; px < mine.width; ++px) {
            // Column within the cell: at scale 1 a point is a pixel, so px 135 is column 5 of the
            // second cell.
            const int cx = px % int(W);
            // The band is six pixels wide on each side: the 4-point inset and the first two points
            // of the table. That leaves 118 x 74 pixels of each cell to compare.
            const bool band = cx < 6 || cx >= int(W) - 6 || py < 6 || py >= int(H) - 6;
            if (band) {
                mine.pixels[size_t(py) * size_t(mine.width) + size_t(px)] = { 255, 255, 255 };
                theirs.pixels[size_t(py) * size_t(theirs.width) + size_t(px)] = { 255, 255, 255 };
            }
        }
    const RasterCompare::Counts counts = RasterCompare::Compare(mine, theirs, dir / "tables-diff.png");
    EXPECT_EQ(counts.asCoverage, 0) << "see " << (dir / "tables-diff.png");
}

// Records no preview can draw as a table: the frame alone, never a crash,
// a division by zero or a loop over rows that cannot show.
TEST(TableChooser, RecordsThatCannotBeDrawnAsATable)
{
    // One record with the result expected of it; frameOnly means that the middle of the picture
    // must stay white. The 10,000 rows would each be less than a point high. The negative counts
    // must act as zero, since their three body rows still have to show. In "all of int" the sum of
    // the counts does not fit an int.
    struct Case {
        const char* what;
        int headerRows, bodyRows, headerColumns, bodyColumns, footerRows, thickness;
        uint32_t colour;
        bool frameOnly;
    } const cases[] = {
        { "new record", 0, 0, 0, 0, 0, 1, 0xC0C0C0A0, true },
        { "no columns", 1, 3, 0, 0, 0, 1, 0x000080FF, true },
        { "no rows", 0, 0, 1, 3, 0, 1, 0x000080FF, true },
        { "10,000 rows", 1, 10000, 1, 3, 0, 1, 0x000080FF, true },
        { "negative counts", -5, 3, -1, 3, -2, 1, 0x000080FF, false },
        { "all of int", 2147483647, 2147483647, 2147483647, 2147483647, 2147483647, 1, 0x000080FF, true },
        { "line thickness 0", 1, 3, 1, 3, 0, 0, 0x000080FF, false },
        { "line thickness 10^9", 1, 3, 1, 3, 0, 1000000000, 0x000080FF, false },
        { "see-through", 1, 3, 1, 3, 1, 1, 0x00008000, false },
        { "half alpha", 1, 3, 1, 3, 1, 1, 0x00008080, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<ExampleTable> preview = ExampleTable::init({ 0, 0, 130, 86 });
        wp::TableProperties& t = preview->mutableTableProperties();
        t.numberOfHeaderRows = c.headerRows;
        t.numberOfNormalRows = c.bodyRows;
        t.numberOfHeaderColumns = c.headerColumns;
        t.numberOfNormalColumns = c.bodyColumns;
        t.numberOfFooterRows = c.footerRows;
        t.lineThickness = c.thickness;
        // All fills get the same colour, so the check of the middle pixel does not depend on which
        // kind of cell lies there.
        t.headerRowColor = t.rowColor = t.rowColorAlternate = t.headerColumnColor = t.footerColor = c.colour;
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 130, 86 }, 1);
        ASSERT_TRUE(image);
        image->SetFillColor({ 1, 1, 1, 1 });
        image->FillRect({ 0, 0, 130, 86 });
        ExampleTable::drawTable(*image, t, preview->bounds());
        const RasterCompare::RGBImage drawn = RasterCompare::FromContext(*image);
        // The middle of the table: white when only the frame is drawn.
        const uint32_t middle = TableRgb(drawn.At(65, 50));
        // Only opaque colours are required to show. A fill with alpha 0, as in "see-through", can
        // leave the middle white, so the two cases with lower alpha are checked for their frame
        // alone.
        if (c.frameOnly) {
            EXPECT_EQ(middle, 0xFFFFFFu);
        } else if ((c.colour & 0xFF) == 0xFF) {
            EXPECT_NE(middle, 0xFFFFFFu);
        }
        // The frame is there in every case.
        EXPECT_TRUE(TableRgb(drawn.At(3, 50)) == 0 || TableRgb(drawn.At(4, 50)) == 0);
        // These sizes have no expected picture; the calls only have to return. They come after the
        // pixel checks, so whatever they paint cannot affect them.
        for (double bad : { 0.0, std::numeric_limits<double>::quiet_NaN(), 1e7 })
            ExampleTable::drawTable(*image, t, { 0, 0, bad, bad });
    }
}

// Renders the window and compares it with the stored picture. A failed assertion in here leaves
// only this function, so the caller goes on to the next page.
void ExpectTableGolden(UITestHarness& harness, const std::string& stem)
{
    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-table-chooser";
    std::filesystem::create_directories(out);
    const std::string name = stem + "@1x.png";
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    // The picture is written before any comparison, so it is there to look at when the comparison
    // fails.
    ASSERT_TRUE(image->WritePNG((out / name).string()));
    // Only the presence of the variable counts; any value, even 0, overwrites the goldens and
    // skips the comparison.
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image->WritePNG((golden / name).string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
    // A width of zero is taken to mean that there is no golden to read.
    ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / (stem + "@1x-diff.png"));
    EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
}

TEST(TableChooser, PagesMatchTheirGoldens)
{
    // The pad case shows the chooser in a fixed 320 x 480 frame, the phone case over the whole
    // window.
    struct Case {
        const char* stem;
        UIScreenProfile profile;
        bool pad;
    } const cases[] = {
        { "table-chooser-pad", UIScreenProfile::Tablet(), true },
        { "table-chooser-phone", UIScreenProfile::Phone(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        UITestHarness harness(c.profile);
        const GraphicsRect window = harness.window().bounds();
        TablePane pane(
            harness, c.pad ? GraphicsRect { 0, 0, 320, 480 } : GraphicsRect { 0, 0, window.width, window.height });
        TableChooserView& grid = pane.chooser->tableChooser();
        const double w = grid.bounds().width;
        for (int page = 0; page < 6; ++page) {
            grid.setContentOffset({ page * w, 0 });
            // The offset is set directly and no scroll takes place, so the end-of-scroll callback
            // is called by hand to bring the page control up to date.
            pane.chooser->scrollViewDidEndDecelerating(grid);
            // Stops the test before a picture is stored or compared under the wrong page number.
            ASSERT_EQ(pane.chooser->pageControl()->currentPage(), page);
            harness.advance(0.5);
            ExpectTableGolden(harness, std::string(c.stem) + "-page" + std::to_string(page + 1));
        }
    }
}

TEST(TableChooser, UnusableSizesFreedDelegateAndChooser)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    for (double w : { 0.0, std::numeric_limits<double>::quiet_NaN(), 1e7 }) {
        SCOPED_TRACE(w);
        // The pane lives for one pass of the loop, so each odd size gets a fresh chooser and also
        // runs through its removal.
        TablePane pane(harness, { 0, 0, w, w });
        for (ExampleTable* preview : pane.chooser->tableChooser().previews()) {
            EXPECT_TRUE(std::isfinite(preview->frame().width));
            EXPECT_GE(preview->frame().width, 0);
        }
        ASSERT_TRUE(harness.render(1));
    }
    // Declared outside the block below, so that this reference keeps one preview alive after the
    // pane and its chooser are gone.
    RefPtr<ExampleTable> kept;
    {
        TablePane pane(harness);
        {
            // The inner block ends the receiver's life while the chooser lives on; it is unset
            // first, so no pointer to it remains.
            RecordingTableDelegate delegate;
            pane.chooser->setDelegate(&delegate);
            pane.chooser->setDelegate(nullptr);
        }
        kept = pane.chooser->tableChooser().previews()[0];
    }
    // The preview outlives its chooser: its delegate was cleared.
    EXPECT_EQ(kept->delegate(), nullptr);
    // The orphaned preview goes into the window by itself and is tapped. There is no one to tell,
    // so the test passes if the touch is handled without a delegate.
    harness.window().addSubview(*kept);
    kept->setFrame({ 0, 0, 130, 86 });
    harness.tap(harness.pointInView(*kept, { 30, 30 }));
    harness.advance(0.5);
    kept->removeFromSuperview();
}

} // namespace
} // namespace kelmo
