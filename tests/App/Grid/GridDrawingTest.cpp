// The grid's drawing: panes, fills and gridlines, merged blocks, text flow
// and its stops, the "#" run, fill padding, wrapping, decorations, borders
// and icons, read back from the facade's calls and the pixels drawn.

#include "GridTestSupport.h"

#include "../../XLSX/XLSXTestSupport.h"

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "App/Classes/UI/Grid/GridIconStrips.h"
#include "Engine/Spreadsheet/Formats/CellDisplayFormat.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"

#include <gtest/gtest.h>

namespace kelmo::gridtest {
namespace {

constexpr GraphicsPixel kGridLine { 0xc4, 0xc4, 0xc4, 0xff };
constexpr GraphicsPixel kWhite { 0xff, 0xff, 0xff, 0xff };

bool IsInk(const GraphicsPixel& p)
{
    return p.red < 0x90 && p.green < 0x90 && p.blue < 0x90;
}

// Whether any dark pixel lies in the rect (pixels).
bool HasInk(const GraphicsContext& image, const GraphicsRect& rect)
{
    for (int y = int(rect.y); y < int(rect.y + rect.height); ++y) {
        for (int x = int(rect.x); x < int(rect.x + rect.width); ++x) {
            if (IsInk(image.GetPixel(x, y)))
                return true;
        }
    }
    return false;
}

TEST(GridDrawing, FillHidesItsGridlinesAndTheNeighboursLeftLine)
{
    GridFixture grid;
    grid.Set(1, 1, u".");
    grid.sheet->SetCellBackgroundColor_(1, 1, 0xff0000ff);
    RefPtr<GraphicsContext> image = grid.Draw();
    const GraphicsRect b2 = grid.CellRect(1, 1);
    const GraphicsRect d2 = grid.CellRect(3, 1);
    // Centre, bottom edge and right edge (the left line of C2) are the fill.
    EXPECT_EQ(PixelAt(*image, b2.x + b2.width / 2, b2.y + b2.height / 2), (GraphicsPixel { 0xff, 0, 0, 0xff }));
    EXPECT_EQ(PixelAt(*image, b2.x + b2.width / 2, b2.y + b2.height - 1), (GraphicsPixel { 0xff, 0, 0, 0xff }));
    EXPECT_EQ(PixelAt(*image, b2.x + b2.width - 1, b2.y + b2.height / 2), (GraphicsPixel { 0xff, 0, 0, 0xff }));
    // A plain cell keeps its gridlines.
    EXPECT_EQ(PixelAt(*image, d2.x + d2.width / 2, d2.y + d2.height - 1), kGridLine);
    EXPECT_EQ(PixelAt(*image, d2.x - 1, d2.y + d2.height / 2), kGridLine);
}

TEST(GridDrawing, MergedBlockIsDrawnWholeWithoutInnerGridlines)
{
    GridFixture grid;
    grid.Set(1, 1, u"Block");
    grid.sheet->SetCellBackgroundColor_(1, 1, 0x00ff00ff);
    grid.sheet->MergeCells(1, 1, 2, 1); // B2:D3
    RefPtr<GraphicsContext> image = grid.Draw();
    const GraphicsRect c2 = grid.CellRect(2, 1), d3 = grid.CellRect(3, 2);
    // Where C2's and C3's own gridlines would be: the block's fill.
    EXPECT_EQ(PixelAt(*image, c2.x + 3, c2.y + c2.height - 1), (GraphicsPixel { 0, 0xff, 0, 0xff }));
    EXPECT_EQ(PixelAt(*image, c2.x, c2.y + c2.height / 2), (GraphicsPixel { 0, 0xff, 0, 0xff }));
    EXPECT_EQ(PixelAt(*image, d3.x + d3.width / 2, d3.y + d3.height / 2), (GraphicsPixel { 0, 0xff, 0, 0xff }));
    // The text once, in the block's bottom-left corner (bottom aligned).
    const CanvasRecord* text = grid.TextDrawn(u"Block");
    ASSERT_NE(text, nullptr);
    EXPECT_LT(text->a, c2.x);
    EXPECT_GT(text->b, d3.y);

    // Scrolled so that the block's first row is off the top: still drawn,
    // from the first visible cell of the block.
    grid.view->SetContentOffset({ 0, grid.view->getRowHeight(0) + grid.view->getRowHeight(1) / 2 });
    RefPtr<GraphicsContext> scrolled = grid.Draw();
    const double y = grid.view->YFromRow(2) - grid.view->GetContentOffset().y + 2;
    EXPECT_EQ(PixelAt(*scrolled, c2.x + 3, y), (GraphicsPixel { 0, 0xff, 0, 0xff }));
}

TEST(GridDrawing, TextFlowsIntoEmptyCellsAndStopsAtTheFirstFullOne)
{
    GridFixture grid;
    grid.sheet->SetColWidths(0, 8, 30, 1);
    grid.Set(0, 0, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWW"); // left: flows right
    grid.Set(2, 0, u"x"); // the stop
    grid.Set(7, 1, u"MMMMMMMMMMMMMMMMMMMMMMMM"); // right-aligned: flows left
    grid.sheet->SetCellHAlign(7, 1, 2);
    grid.Set(7, 2, u"12345678901"); // numbers never flow
    grid.sheet->SetCellCustomFormatType(7, 2, S(u"0").get());
    RefPtr<GraphicsContext> image = grid.Draw();
    const GraphicsRect b1 = grid.CellRect(1, 0), c1 = grid.CellRect(2, 0);
    EXPECT_TRUE(HasInk(*image, { b1.x + 2, b1.y + 2, b1.width - 4, b1.height - 4 }));
    // Past the stop's own text: nothing of the long text.
    EXPECT_FALSE(HasInk(*image, { c1.x + c1.width / 2, c1.y + 2, c1.width / 2 - 2, c1.height - 4 }));
    // The covered edge loses its gridline; the stop's left line stays.
    EXPECT_NE(PixelAt(*image, b1.x - 1, b1.y + 2), kGridLine);
    const GraphicsRect g2 = grid.CellRect(6, 1), f3 = grid.CellRect(5, 2);
    EXPECT_TRUE(HasInk(*image, { g2.x + 2, g2.y + 2, g2.width - 4, g2.height - 4 }));
    EXPECT_FALSE(HasInk(*image, { f3.x + 2, f3.y + 2, f3.width - 4, f3.height - 4 }));
    bool hashes = false;
    for (const CanvasRecord* text : grid.Texts())
        hashes |= !text->text.empty() && text->text.find_first_not_of(u'#') == std::u16string::npos;
    EXPECT_TRUE(hashes) << "the wide number shows a # run";
}

TEST(GridDrawing, NumbersThatDoNotFitShowHashesUpToThirteenNoneWhenOneDoesNotFit)
{
    struct Case {
        double width; // text units
        size_t least, most;
    };
    const Case cases[] = { { 200, 0, 0 }, { 30, 1, 12 }, { 60, 2, 13 }, { 2, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        GridFixture grid;
        grid.sheet->SetColWidths(0, 1, c.width, 1);
        grid.Set(0, 0, u"12345678901");
        grid.sheet->SetCellCustomFormatType(0, 0, S(u"0").get());
        grid.Draw();
        const CanvasRecord* hashes = nullptr;
        for (const CanvasRecord* text : grid.Texts()) {
            if (!text->text.empty() && text->text.find_first_not_of(u'#') == std::u16string::npos)
                hashes = text;
        }
        if (c.most == 0) {
            EXPECT_EQ(hashes, nullptr);
            continue;
        }
        ASSERT_NE(hashes, nullptr);
        EXPECT_GE(hashes->text.size(), c.least);
        EXPECT_LE(hashes->text.size(), c.most);
        // Centred in the cell.
        const GraphicsRect a1 = grid.CellRect(0, 0);
        EXPECT_NEAR((hashes->a + hashes->c) / 2, a1.x + a1.width / 2, 1.5);
    }
    // The value that fits draws unchanged.
    GridFixture wide;
    wide.sheet->SetColWidths(0, 1, 200, 1);
    wide.Set(0, 0, u"12345678901");
    wide.Draw();
    EXPECT_NE(wide.TextDrawn(u"12345678901"), nullptr);
}

TEST(GridDrawing, GeneralNumbersShortenToWhatTheirCellHolds)
{
    // Fewer decimals first, then the exponent form; "#" only when even
    // that does not fit. Other formats keep their text or show "#".
    struct Case {
        const char16_t* value;
        const char16_t* format; // null: General
        double width; // text units
        const char16_t* shown; // null: a "#" run
    };
    const Case cases[] = {
        { u"=1/3", nullptr, 200, u"0.333333333" },
        { u"=1/3", nullptr, 44, u"0.33333" },
        { u"=-2/3", nullptr, 44, u"-0.6667" },
        { u"123456.789", nullptr, 44, u"123457" },
        { u"12345678901", nullptr, 56, u"1.235E+10" },
        { u"12345678901", nullptr, 40, u"1E+10" },
        // A mantissa rounded up to 10 takes the next power of ten.
        { u"999999999", nullptr, 40, u"1E+09" },
        { u"-999999999", nullptr, 44, u"-1E+09" },
        { u"0.00000000000999999", nullptr, 40, u"1E-11" },
        // Where leading zeros would leave fewer digits, the exponent form.
        { u"0.0000123", nullptr, 44, u"1.2E-05" },
        { u"0.0000123", nullptr, 200, u"0.0000123" },
        { u"12345678901", nullptr, 20, nullptr },
        { u"=1/3", u"0.000000000", 44, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(S(c.value)->UTF8() + " @ " + std::to_string(c.width));
        GridFixture grid;
        grid.sheet->SetColWidths(0, 1, c.width, 1);
        grid.Set(0, 0, c.value);
        if (c.format)
            grid.sheet->SetCellCustomFormatType(0, 0, S(c.format).get());
        grid.Draw();
        const CanvasRecord* hashes = nullptr;
        for (const CanvasRecord* text : grid.Texts()) {
            if (!text->text.empty() && text->text.find_first_not_of(u'#') == std::u16string::npos)
                hashes = text;
        }
        if (!c.shown) {
            EXPECT_NE(hashes, nullptr);
            continue;
        }
        EXPECT_EQ(hashes, nullptr);
        std::string drawn;
        for (const CanvasRecord* text : grid.Texts())
            drawn += " \"" + S(text->text)->UTF8() + "\"";
        EXPECT_NE(grid.TextDrawn(c.shown), nullptr) << "drawn:" << drawn;
    }
}

TEST(GridDrawing, FillCharacterRepeatsWhileAnotherCopyFits)
{
    GridFixture grid;
    grid.sheet->SetColWidths(0, 1, 120, 1);
    grid.Set(0, 0, u"ab");
    grid.sheet->SetCellCustomFormatType(0, 0, S(u"@*.").get());
    grid.Draw();
    const CanvasRecord* padded = nullptr;
    for (const CanvasRecord* text : grid.Texts()) {
        if (text->text.rfind(u"ab.", 0) == 0)
            padded = text;
    }
    ASSERT_NE(padded, nullptr);
    const GraphicsRect a1 = grid.CellRect(0, 0);
    EXPECT_GT(padded->text.size(), 10u);
    EXPECT_EQ(padded->text.find_first_not_of(u'.', 2), std::u16string::npos);
    // Within the cell less its margins, and one more dot would not fit.
    Paint& paint = grid.view->setupPaintForCellFormat(grid.sheet->GetCellDisplayFormat(0, 0), nullptr);
    const double margin = GridView::getCellHorizontalMargins(paint);
    EXPECT_LE(padded->c, a1.x + a1.width - margin + 0.01);
    EXPECT_GT(padded->c + paint.measureText(u"."), a1.x + a1.width - margin - 0.01);
}

TEST(GridDrawing, WrappedTextBreaksLongWordsAndCountsLineEnds)
{
    Ref<Paint> paint = Paint::initWithContext(nullptr);
    paint->setFontFace("Liberation Sans", 15);
    const double line = paint->descent() - paint->ascent();
    const int32_t width = int32_t(paint->measureText(u"abcdef")) + 1;
    struct Case {
        const char16_t* text;
        int lines;
    };
    const Case cases[] = {
        { u"abc", 1 },
        { u"abc def", 2 },
        { u"abcdefabcdefabcdef", 3 }, // one word broken inside
        { u"ab\r\ncd", 2 }, // CR LF is one break
        { u"ab\n\ncd", 3 },
        { u"ab\n", 2 }, // a trailing newline adds an empty line
        { u"", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        const int32_t height = GridView::measureWrappedText(*paint, c.text, width, nullptr);
        EXPECT_NEAR(height, c.lines * line, 1.0);
    }
    // 32,767 characters of one word in a narrow cell end, line by line.
    const std::u16string huge(32767, u'w');
    EXPECT_GT(GridView::measureWrappedText(*paint, huge, 30, nullptr), 1000);
    EXPECT_GT(GridView::measureWrappedText(*paint, huge, 0, nullptr), 1000);
}

TEST(GridDrawing, AccountingUnderlineSpansTheCellAndScriptsShrink)
{
    GridFixture grid;
    grid.Set(1, 1, u"12");
    grid.sheet->SetCellUnderlineType(1, 1, 3);
    grid.Set(1, 3, u"x");
    grid.sheet->SetCellFontVertAlign(1, 3, 2);
    grid.Draw();
    const GraphicsRect b2 = grid.CellRect(1, 1);
    // From margin to margin of the cell, not under the text alone.
    const double m = GridView::getCellHorizontalMargins(
        grid.view->setupPaintForCellFormat(grid.sheet->GetCellDisplayFormat(1, 1), nullptr));
    bool spanning = false;
    for (const CanvasRecord& r : grid.records) {
        if (r.kind == CanvasRecord::kRect && r.b > b2.y && r.d < b2.y + b2.height && r.d - r.b <= 3)
            spanning |= std::abs(r.a - (b2.x + m)) < 1.5 && std::abs(r.c - (b2.x + b2.width - m)) < 1.5;
    }
    EXPECT_TRUE(spanning);
    const CanvasRecord* plain = grid.TextDrawn(u"12");
    const CanvasRecord* script = grid.TextDrawn(u"x");
    ASSERT_TRUE(plain && script);
    EXPECT_NEAR(script->fontSize, 0.65 * plain->fontSize, 0.01);
}

// A shared string's runs are drawn run by run, each in its font over the
// cell's: a superscript run at 0.65 of the size, keeping the top of the
// full-size text, and advancing by 0.65 of its width; a bold coloured run
// in its own weight and colour. The same text without runs is one draw.
// Wrapped, the runs' text breaks where the plain text would, a line
// holding parts of several runs.
TEST(GridDrawing, TextRunsAreDrawnEachInItsOwnFontAndScriptsRaised)
{
    const std::string strings = R"(<si><r><t>Insufficient</t></r><r><rPr><vertAlign val="superscript"/>)"
                                R"(<sz val="11"/></rPr><t>(2)</t></r><r><rPr><b/><color rgb="FF0000FF"/></rPr>)"
                                R"(<t xml:space="preserve"> data</t></r></si><si><t>Insufficient(2)</t></si>)"
                                R"(<si><r><t xml:space="preserve">alpha </t></r><r><rPr><b/></rPr><t>beta</t></r>)"
                                R"(<r><t xml:space="preserve"> gamma</t></r></si>)";
    const std::string cells = R"(<cols><col min="1" max="1" width="40" customWidth="1"/></cols><sheetData>)"
                              R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"
                              R"(<row r="2" ht="60" customHeight="1"><c r="B2" t="s"><v>2</v></c></row>)"
                              R"(<row r="3"><c r="A3" t="s"><v>1</v></c></row></sheetData>)";
    Ref<XLSXDocument> package
        = xlsxtest::ReadPackage(*xlsxtest::MakeZip(xlsxtest::MakeWorkbookEntries({ { "Sheet1", cells } }, strings)));
    RefPtr<Workbook> opened = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(opened);
    GridFixture grid(opened.releaseNonNull());
    const double u = grid.view->PixelsPerTextUnit();
    Ref<Paint> paint = Paint::initWithContext(nullptr);
    paint->setFontFace("Calibri", 11 * u);
    const double full = paint->measureText(u"Insufficient");
    const double mark = paint->measureText(u"(2)");
    const double ascent = paint->ascent();
    paint->setFontSize(0.65 * 11 * u);
    const double raise = ascent - paint->ascent();

    // B2 wraps in a column that holds "alpha beta" and not " gamma" after it.
    grid.sheet->SetCellWrap(1, 1, true);
    Ref<Paint> bold = Paint::initWithContext(nullptr);
    bold->setFontFace("Calibri", 11 * u, true, false);
    paint->setFontSize(11 * u);
    const double twoWords = paint->measureText(u"alpha ") + bold->measureText(u"beta");
    const double threeWords = twoWords + paint->measureText(u" gamma");
    const double margins = 2.0 * GridView::getCellHorizontalMargins(*paint);
    for (double width = 20; width < 200; width += 1) {
        grid.sheet->SetColWidths(1, 1, width, 1);
        grid.view->recalculateContentSize();
        const double room = std::trunc(grid.view->getColumnWidth(1)) - margins;
        if (room >= twoWords + 1 && room < threeWords - 1)
            break;
    }
    grid.Draw();

    const CanvasRecord* head = grid.TextDrawn(u"Insufficient");
    const CanvasRecord* raised = grid.TextDrawn(u"(2)");
    const CanvasRecord* tail = grid.TextDrawn(u" data");
    ASSERT_TRUE(head && raised && tail);
    EXPECT_NEAR(raised->a, head->a + full, 0.01);
    EXPECT_NEAR(raised->fontSize, 0.65 * head->fontSize, 0.01);
    EXPECT_NEAR(raised->b, head->b + raise, 0.01) << "the raised run keeps the top of the full-size text";
    EXPECT_LT(raised->b, head->b - 2);
    EXPECT_NEAR(tail->a, raised->a + 0.65 * mark, 0.01);
    EXPECT_DOUBLE_EQ(tail->b, head->b);
    EXPECT_EQ(tail->color, 0x0000FFFFu);
    EXPECT_EQ(head->color, 0x000000FFu);
    EXPECT_NE(grid.TextDrawn(u"Insufficient(2)"), nullptr) << "the plain entry is drawn whole";

    const CanvasRecord* alpha = grid.TextDrawn(u"alpha ");
    const CanvasRecord* beta = grid.TextDrawn(u"beta");
    const CanvasRecord* gamma = grid.TextDrawn(u"gamma");
    ASSERT_TRUE(alpha && beta && gamma);
    EXPECT_DOUBLE_EQ(beta->b, alpha->b);
    EXPECT_NEAR(beta->a, alpha->a + paint->measureText(u"alpha "), 0.01);
    EXPECT_DOUBLE_EQ(gamma->a, alpha->a);
    EXPECT_NEAR(gamma->b - alpha->b, paint->descent() - paint->ascent(), 0.01);
}

TEST(GridDrawing, DoubleBordersJoinByOneTextUnit)
{
    EXPECT_EQ(GridView::doubleLineAdjustment(nullptr, nullptr, 1.5), 0);
    GridFixture grid;
    grid.Set(1, 2, u"");
    grid.sheet->SetCellTopBorderStyle(1, 2, 6);
    grid.Draw();
    const double u = grid.view->PixelsPerTextUnit(), t = grid.view->gridLineThickness();
    const GraphicsRect b3 = grid.CellRect(1, 2);
    std::vector<const CanvasRecord*> lines;
    for (const CanvasRecord& r : grid.records) {
        if (r.kind == CanvasRecord::kPath && r.b == r.d && std::abs(r.b - (b3.y - t / 2)) <= u + 0.01)
            lines.push_back(&r);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0]->b, b3.y - t / 2 - u);
    EXPECT_DOUBLE_EQ(lines[1]->b, b3.y - t / 2 + u);
    // No line at the corners is double: plain edge positions.
    EXPECT_DOUBLE_EQ(lines[0]->a, b3.x - t / 2);
    EXPECT_DOUBLE_EQ(lines[0]->c, b3.x + b3.width - t / 2);

    // A double left edge below the corner shortens the upper line's start
    // and lengthens the lower one's.
    grid.sheet->SetCellLeftBorderStyle(1, 2, 6);
    grid.sheet->SetCellLeftBorderStyle(1, 1, 0);
    grid.Draw();
    lines.clear();
    for (const CanvasRecord& r : grid.records) {
        if (r.kind == CanvasRecord::kPath && r.b == r.d && std::abs(r.b - (b3.y - t / 2)) <= u + 0.01)
            lines.push_back(&r);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0]->a, b3.x - t / 2 - u);
    EXPECT_DOUBLE_EQ(lines[1]->a, b3.x - t / 2 + u);
}

TEST(GridDrawing, BorderStylesStrokeWithTheirWidthsAndDashes)
{
    struct Case {
        int32_t style;
        double width; // text units
        std::vector<double> dashes; // text units
    };
    const Case cases[] = { { 1, 1, {} }, { 2, 2, {} }, { 3, 1, { 4, 2 } }, { 7, 1, { 1, 1 } },
        { 10, 2, { 4, 4, 12, 4 } }, { 12, 2, { 4, 4, 4, 4, 12, 4 } }, { 14, 0, {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        GridFixture grid;
        const double u = grid.view->PixelsPerTextUnit();
        Paint& paint = grid.view->SetupContext(nullptr, c.style, 0x123456ff);
        EXPECT_DOUBLE_EQ(paint.strokeWidth(), c.width * u);
        std::vector<double> expected(c.dashes);
        for (double& d : expected)
            d *= u;
        EXPECT_EQ(paint.pathEffect() ? paint.pathEffect()->lengths() : std::vector<double> {}, expected);
        EXPECT_EQ(paint.color(), 0x123456ffu);
    }
}

TEST(GridDrawing, FrozenPanesKeepTheirCellsAndTitlesWhileScrolling)
{
    GridFixture grid;
    grid.Set(0, 0, u"Corner");
    grid.Set(3, 0, u"TopRow");
    grid.Set(0, 30, u"LeftCol");
    grid.Set(3, 30, u"Moving");
    grid.sheet->SetFrozenState(1, 1, 0, 0);
    grid.Draw(800, 400);
    const CanvasRecord* corner = grid.TextDrawn(u"Corner");
    ASSERT_NE(corner, nullptr);
    const double cornerX = corner->a, cornerY = corner->b;
    grid.view->SetContentOffset({ 40, 30 * grid.view->getRowHeight(0) - 100 });
    grid.Draw(800, 400);
    corner = grid.TextDrawn(u"Corner");
    ASSERT_NE(corner, nullptr);
    EXPECT_DOUBLE_EQ(corner->a, cornerX);
    EXPECT_DOUBLE_EQ(corner->b, cornerY);
    const CanvasRecord* top = grid.TextDrawn(u"TopRow");
    const CanvasRecord* left = grid.TextDrawn(u"LeftCol");
    const CanvasRecord* moving = grid.TextDrawn(u"Moving");
    ASSERT_TRUE(top && left && moving);
    EXPECT_DOUBLE_EQ(top->b, cornerY);
    EXPECT_DOUBLE_EQ(left->a, cornerX);
    EXPECT_DOUBLE_EQ(moving->a, top->a);
    EXPECT_DOUBLE_EQ(moving->b, left->b);
    // The frozen column's title stays; a scrolled title is drawn once.
    int titlesA = 0;
    for (const CanvasRecord* text : grid.Texts())
        titlesA += text->text == u"A";
    EXPECT_EQ(titlesA, 1);
}

TEST(GridDrawing, IconStripsHoldTheirSetsAndOthersDrawNothing)
{
    EXPECT_EQ(GridIconStrips::nameForType(1), "dir_arrow_color_3");
    EXPECT_EQ(GridIconStrips::nameForType(20), "rate_quadrant");
    for (int32_t type : { 0, -1, 21, 1000 }) {
        EXPECT_EQ(GridIconStrips::stripForType(type), nullptr);
        EXPECT_TRUE(GridIconStrips::nameForType(type).empty());
    }
    for (int32_t type = 1; type <= 20; ++type) {
        SCOPED_TRACE(type);
        RefPtr<GraphicsImage> strip = GridIconStrips::stripForType(type);
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->GetHeight(), GridIconStrips::kIconSide);
        EXPECT_EQ(strip->GetWidth(), GridIconStrips::iconCountForType(type) * GridIconStrips::kIconSide);
        // Every icon has something drawn.
        const std::vector<GraphicsPixel> pixels = strip->GetPixels();
        for (int32_t icon = 0; icon < GridIconStrips::iconCountForType(type); ++icon) {
            int painted = 0;
            for (int y = 0; y < strip->GetHeight(); ++y) {
                for (int x = icon * GridIconStrips::kIconSide; x < (icon + 1) * GridIconStrips::kIconSide; ++x)
                    painted += pixels[size_t(y * strip->GetWidth() + x)].alpha > 0;
            }
            EXPECT_GT(painted, 20) << "icon " << icon;
        }
    }
}

TEST(GridDrawing, PrintingLeavesOutHeadersAndGridlines)
{
    GridFixture grid;
    grid.Set(0, 0, u"Printed");
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(400, 200);
    image->Clear({ 1, 1, 1, 1 });
    grid.view->drawPage(0, *image, { 0, 0, 400, 200 });
    EXPECT_TRUE(grid.view->renderingForPrint());
    const GraphicsRect b2 = grid.CellRect(1, 1);
    EXPECT_EQ(PixelAt(*image, 5, 5), kWhite);
    EXPECT_EQ(PixelAt(*image, b2.x + 5, b2.y + b2.height - 1), kWhite);
    // The next screen draw clears printing.
    grid.Draw();
    EXPECT_FALSE(grid.view->renderingForPrint());
}

TEST(GridDrawing, TextPastTheClipIsLeftOutOfTheDrawnString)
{
    GridFixture grid;
    std::u16string text;
    for (int i = 0; i < 80; ++i)
        text += u"word ";
    grid.Set(0, 0, text);
    const auto drawnLength = [&](int width) {
        grid.Draw(width, 200);
        for (const CanvasRecord* record : grid.Texts())
            if (record->text.starts_with(u"word word"))
                return record->text.size();
        return size_t(0);
    };
    const size_t narrow = drawnLength(300), wide = drawnLength(700);
    EXPECT_GT(narrow, 10u);
    EXPECT_LT(narrow, wide);
    EXPECT_LT(wide, text.size());

    // Stopped by a value in B1, the text ends at A1's edge: a character is
    // drawn when at least half of it lies inside, at any column width.
    grid.Set(1, 0, u"x");
    for (double width : { 20.0, 23.5, 27.0, 31.0, 34.5 }) {
        SCOPED_TRACE(width);
        grid.sheet->SetColWidths(0, 1, width, 1);
        grid.view->recalculateContentSize();
        grid.Draw(800, 200);
        const CanvasRecord* drawn = nullptr;
        for (const CanvasRecord* record : grid.Texts())
            if (record->text.starts_with(u"wo"))
                drawn = record;
        ASSERT_NE(drawn, nullptr);
        const size_t n = drawn->text.size();
        ASSERT_LT(n, text.size());
        Paint& paint = grid.view->setupPaintForCellFormat(grid.sheet->GetCellDisplayFormat(0, 0), nullptr);
        const GraphicsRect a1 = grid.CellRect(0, 0);
        const auto middle = [&](size_t i) {
            return drawn->a + (paint.measureText(text, 0, i) + paint.measureText(text, 0, i + 1)) / 2;
        };
        EXPECT_LT(middle(n - 1), a1.x + a1.width);
        EXPECT_GE(middle(n), a1.x + a1.width);
    }
}

// Floating objects move with the pane they are drawn in: one over frozen
// rows stays put while the content scrolls, one below them scrolls as the
// cells do.
TEST(GridDrawing, FloatingObjectsStayWithTheirPane)
{
    GridFixture grid;
    GridView& view = *grid.view;
    const auto place = [&](double top) {
        Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, S(u"rect").get());
        shape->SetFillType_(1);
        shape->SetFillColor_(0x2040C0FF);
        shape->GetOrCreateFillStyle()->SetOpacity_(1);
        shape->SetExtent(1, top, 2, top + 0.25);
        EXPECT_TRUE(view.insertDorvelObject(shape.get()));
        return shape;
    };
    const double hw = view.getHeaderColumnWidth(), hh = view.getHeaderRowHeight();
    const double x = hw + view.UnitFromLogicalUnit(1.5);
    // Rows 0-2 are 90 units: 0.2 in is inside them, 2 in below.
    Ref<DorvelRectangle> fixed = place(0.2), scrolled = place(2);
    view.UpdateFloatingObjectsFromAnchor();
    const double fixedY = hh + view.UnitFromLogicalUnit(0.325), scrolledY = hh + view.UnitFromLogicalUnit(2.125);
    const auto inked = [](const GraphicsContext& image, double px, double py) {
        const GraphicsPixel p = image.GetPixel(int(px), int(py));
        return !(p == kWhite) && !(p == kGridLine);
    };
    RefPtr<GraphicsContext> before = grid.Draw(800, 400);
    ASSERT_TRUE(inked(*before, x, fixedY));
    ASSERT_TRUE(inked(*before, x, scrolledY));

    grid.sheet->SetFrozenState(3, 0, 0, 0);
    view.SetContentOffset({ 0, 60 });
    RefPtr<GraphicsContext> after = grid.Draw(800, 400);
    EXPECT_TRUE(inked(*after, x, fixedY));
    EXPECT_TRUE(inked(*after, x, scrolledY - 60));
    EXPECT_FALSE(inked(*after, x, scrolledY + 20));
}

// A rounded button 0.6 inch wide whose one bold word names no face, only
// the shape style's minor font: it is laid out in the workbook's minor
// font (Carlito for Calibri), where it fits its text frame on one line.
TEST(GridDrawing, AButtonsWordInTheThemesMinorFontStaysOnOneLine)
{
    const std::string drawing
        = std::string(R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")")
        + R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)"
          "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>219075</xdr:colOff><xdr:row>0</xdr:row>"
          "<xdr:rowOff>19050</xdr:rowOff></xdr:from><xdr:to><xdr:col>0</xdr:col><xdr:colOff>767715</xdr:colOff>"
          "<xdr:row>0</xdr:row><xdr:rowOff>168879</xdr:rowOff></xdr:to><xdr:sp><xdr:nvSpPr>"
          "<xdr:cNvPr id=\"2\" name=\"Button\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm>"
          "<a:off x=\"219075\" y=\"19050\"/><a:ext cx=\"548640\" cy=\"149829\"/></a:xfrm>"
          "<a:prstGeom prst=\"roundRect\"><a:avLst/></a:prstGeom></xdr:spPr><xdr:style>"
          "<a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr "
          "val=\"accent1\"/></a:fillRef><a:effectRef idx=\"0\"><a:schemeClr val=\"accent1\"/></a:effectRef>"
          "<a:fontRef idx=\"minor\"><a:schemeClr val=\"lt1\"/></a:fontRef></xdr:style><xdr:txBody>"
          "<a:bodyPr wrap=\"square\" rtlCol=\"0\" anchor=\"ctr\"><a:noAutofit/></a:bodyPr><a:lstStyle/>"
          "<a:p><a:pPr algn=\"ctr\"/><a:r><a:rPr lang=\"en-US\" sz=\"1100\" b=\"1\"/><a:t>Home</a:t></a:r></a:p>"
          "</xdr:txBody></xdr:sp><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";
    const std::string cols = R"(<cols><col min="1" max="1" width="17.28515625" customWidth="1"/></cols>)";
    xlsxtest::Entries entries
        = xlsxtest::MakeWorkbookEntries({ { "Sheet1", cols + R"(<sheetData/><drawing r:id="rD"/>)" } });
    for (auto& [name, text] : entries) {
        if (name == "[Content_Types].xml")
            text.insert(text.find("</Types>"),
                R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)");
        if (name == "xl/_rels/workbook.xml.rels")
            text.insert(text.find("</Relationships>"),
                std::string("<Relationship Id=\"rS\" Type=\"") + xlsxtest::kRel + "/styles\" Target=\"styles.xml\"/>");
    }
    entries.push_back({ "xl/styles.xml",
        std::string("<styleSheet xmlns=\"") + xlsxtest::kMain
            + "\"><fonts><font><sz val=\"11\"/><name val=\"Calibri\"/><scheme val=\"minor\"/></font></fonts>"
              "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\"/></cellXfs></styleSheet>" });
    entries.push_back({ "xl/worksheets/_rels/sheet1.xml.rels",
        std::string(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)")
            + "<Relationship Id=\"rD\" Type=\"" + xlsxtest::kRel
            + "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>" });
    entries.push_back({ "xl/drawings/drawing1.xml", drawing });
    Ref<XLSXDocument> package = xlsxtest::ReadPackage(*xlsxtest::MakeZip(entries));
    RefPtr<Workbook> opened = XLSXReaderWriter::WorkbookFromXLSXDocument(*package);
    ASSERT_TRUE(opened);
    GridFixture grid(opened.releaseNonNull());
    grid.view->UpdateFloatingObjectsFromAnchor();
    ASSERT_EQ(grid.view->viewObjects().size(), 1u);
    auto* frame = dynamic_cast<ShapeFrameView*>(grid.view->viewObjects()[0].get());
    ASSERT_TRUE(frame);
    ShapeTextView* text = frame->shapeTextView();
    ASSERT_TRUE(text);
    CoreTextPageInfo* page = text->getBackingPage();
    ASSERT_TRUE(page && !page->columnInfos().empty());
    const double line = text->TextUnitsToPixels(DocumentLayoutHelper::heightOfLastLineInFrame(
        CoreTextPageInfo::lastParagraphFrameForColumnInfo(*page->columnInfos().back())));
    ASSERT_GT(line, 0);
    // One line of text, not the word broken over two.
    EXPECT_LT(text->GetContentHeight(), 1.5 * line) << "line " << line;
}

// A sheet whose cells reach its far corner prints by its stored rows: both
// texts are drawn, and the formats of the empty positions the page crossed
// are let go row by row instead of kept for every address.
TEST(GridDrawing, AFarCornerPrintsByItsStoredRows)
{
    GridFixture grid;
    grid.Set(0, 0, u"first");
    grid.Set(GridView::kMaxColumns - 1, GridView::kMaxRows - 1, u"last");
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(pdf);
    grid.PrintPage(*pdf, Region {});
    int first = 0, last = 0;
    for (const CanvasRecord* record : grid.Texts()) {
        first += record->text == u"first";
        last += record->text == u"last";
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_LE(grid.sheet->GetCellDisplayFormatFactory()->GetEntryCount(), 2u * GridView::kMaxColumns + 65536u);
}

} // namespace
} // namespace kelmo::gridtest
