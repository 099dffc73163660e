// A sheet's pages by its print settings: bands of columns and rows cut
// where they no longer fit at the scale or the fitting scale, at manual
// breaks, in either order; and the header and footer fields.

#include "App/Classes/Printing/SheetPrinting.h"
#include "Engine/Spreadsheet/SheetPageSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// (first row, rows, first column, columns) of each page.
struct Span {
    int32_t row, rows, col, cols;
    bool operator==(const Span&) const = default;
};

std::vector<Span> Spans(const std::vector<SheetPrintPage>& pages)
{
    std::vector<Span> out;
    for (const SheetPrintPage& page : pages)
        out.push_back({ page.cells.row, page.cells.rowExtent, page.cells.col, page.cells.colExtent });
    return out;
}

// Ten columns of 100 points and 200 rows of 20 points (1.5 grid units a
// point), from B3, on 540 x 720 points of paper.
std::vector<SheetPrintPage> Pages(const SheetPageSetup& setup, size_t most = 1000)
{
    const Region region = RegionMake(2, 1, 200, 10, false, false);
    return SheetPrintPages(
        region, std::vector<double>(10, 150), std::vector<double>(200, 30), setup, 1.5, 540, 720, most);
}

TEST(SheetPrintPages, BandsOfWhatFitsDownThenAcross)
{
    SheetPageSetup setup;
    const std::vector<SheetPrintPage> pages = Pages(setup);
    // Five columns and 36 rows a page: 2 x 6 pages, down the rows first.
    ASSERT_EQ(pages.size(), 12u);
    EXPECT_EQ(Spans(pages)[0], (Span { 2, 36, 1, 5 }));
    EXPECT_EQ(Spans(pages)[1], (Span { 38, 36, 1, 5 }));
    EXPECT_EQ(Spans(pages)[5], (Span { 182, 20, 1, 5 }));
    EXPECT_EQ(Spans(pages)[6], (Span { 2, 36, 6, 5 }));
    EXPECT_DOUBLE_EQ(pages[0].scale, 1 / 1.5);
    // Across first.
    setup.overThenDown = true;
    EXPECT_EQ(Spans(Pages(setup))[1], (Span { 2, 36, 6, 5 }));
}

TEST(SheetPrintPages, RepeatedTitlesTakeRoomOnThePagesPastThem)
{
    const Region region = RegionMake(2, 1, 200, 10, false, false);
    auto pages = [&](const SheetPrintTitles& titles) {
        return Spans(SheetPrintPages(region, std::vector<double>(10, 150), std::vector<double>(200, 30),
            SheetPageSetup(), 1.5, 540, 720, 1000, nullptr, 0, 0, titles));
    };
    // Rows 3 to 6 (80 points) repeated: the first page keeps its 36 rows,
    // each later one 32, so the 200 rows take 7 pages down, not 6.
    SheetPrintTitles rows;
    rows.rowEnd = 5;
    rows.height = 4 * 30;
    std::vector<Span> spans = pages(rows);
    ASSERT_EQ(spans.size(), 14u);
    EXPECT_EQ(spans[0], (Span { 2, 36, 1, 5 }));
    EXPECT_EQ(spans[1], (Span { 38, 32, 1, 5 }));
    // Titles above the printed cells (a print area below them) take room
    // on every page; a column repeated takes its width off the pages right
    // of it.
    rows.rowEnd = 0;
    EXPECT_EQ(pages(rows)[0], (Span { 2, 32, 1, 5 }));
    SheetPrintTitles cols;
    cols.colEnd = 1;
    cols.width = 150;
    spans = pages(cols);
    EXPECT_EQ(spans[0], (Span { 2, 36, 1, 5 }));
    EXPECT_EQ(spans[6], (Span { 2, 36, 6, 4 }));
    EXPECT_EQ(spans[12], (Span { 2, 36, 10, 1 }));
}

TEST(SheetPrintPages, ScaleFitAndManualBreaks)
{
    struct Case {
        const char* name;
        SheetPageSetup setup;
        size_t pages;
        Span first;
    };
    SheetPageSetup half;
    half.scale = 50;
    SheetPageSetup fitOne;
    fitOne.fitToPage = true;
    SheetPageSetup fitWide;
    fitWide.fitToPage = true;
    fitWide.fitHeight = 0;
    SheetPageSetup breaks;
    breaks.rowBreaks = { 12, 30 };
    breaks.colBreaks = { 3 };
    SheetPageSetup fitIgnoresBreaks = fitOne;
    fitIgnoresBreaks.rowBreaks = { 12 };
    SheetPageSetup headed;
    headed.headings = true;
    SheetPageSetup fitHeaded = fitWide;
    fitHeaded.headings = true;
    for (const Case& c : {
             Case { "half", half, 3, { 2, 72, 1, 10 } },
             // 4000 points down on one page: 12 % of a point a unit.
             Case { "fit one page", fitOne, 1, { 2, 200, 1, 10 } },
             Case { "fit the width", fitWide, 4, { 2, 66, 1, 10 } },
             // Row breaks before rows 13 and 31 (0-based 12, 30), a column
             // break before D.
             Case { "breaks", breaks, 21, { 2, 10, 1, 2 } },
             Case { "fit without breaks", fitIgnoresBreaks, 1, { 2, 200, 1, 10 } },
             // Bands of 45 points left (67.5 units) and 30 points above: 495 x
             // 690 points of cells, four columns and 34 rows a page.
             Case { "headings", headed, 18, { 2, 34, 1, 4 } },
             // The fitting scale leaves room for the band: 540 / (1500 + 67.5).
             Case { "fit with headings", fitHeaded, 3, { 2, 68, 1, 10 } },
         }) {
        SCOPED_TRACE(c.name);
        const std::vector<SheetPrintPage> pages
            = SheetPrintPages(RegionMake(2, 1, 200, 10, false, false), std::vector<double>(10, 150),
                std::vector<double>(200, 30), c.setup, 1.5, 540, 720, 1000, nullptr, 67.5, 45);
        ASSERT_EQ(pages.size(), c.pages);
        EXPECT_EQ(Spans(pages)[0], c.first);
    }
    // The breaks' bands: rows 2-11, 12-29, then 36 a page; columns B-C, D-H, I-K.
    const std::vector<Span> spans = Spans(Pages(breaks));
    EXPECT_EQ(spans[1], (Span { 12, 18, 1, 2 }));
    EXPECT_EQ(spans[2], (Span { 30, 36, 1, 2 }));
    EXPECT_EQ(spans[7], (Span { 2, 10, 3, 5 }));
}

// Settings no file should steer the printer with: scales out of range, a
// hundred thousand breaks, sizes that are not numbers, no cells.
TEST(SheetPrintPages, HostileSettingsAreBounded)
{
    SheetPageSetup tiny;
    tiny.scale = 0;
    SheetPageSetup huge;
    huge.scale = 1000000;
    // Held to 10 % and 400 %.
    EXPECT_DOUBLE_EQ(Pages(tiny)[0].scale, 0.1 / 1.5);
    EXPECT_DOUBLE_EQ(Pages(huge)[0].scale, 4 / 1.5);
    SheetPageSetup many;
    for (int32_t r = 1; r <= 100000; ++r)
        many.rowBreaks.push_back(r);
    const Region region = RegionMake(0, 0, 100000, 1, false, false);
    const std::vector<SheetPrintPage> pages = SheetPrintPages(
        region, std::vector<double>(1, 10), std::vector<double>(100000, 10), many, 1.5, 540, 720, 500);
    // Past the cap the answer says so (one more than it), without making
    // every page.
    EXPECT_EQ(pages.size(), 501u);
    const std::vector<double> odd = { NAN, -5, 1e300, 10 };
    EXPECT_FALSE(
        SheetPrintPages(RegionMake(0, 0, 4, 4, false, false), odd, odd, SheetPageSetup(), 1.5, 540, 720, 500).empty());
    EXPECT_TRUE(
        SheetPrintPages(RegionMake(0, 0, 0, 0, false, false), {}, {}, SheetPageSetup(), 1.5, 540, 720, 500).empty());
    EXPECT_TRUE(Pages(SheetPageSetup()).size() <= 1000);
}

TEST(SheetHeaderParts, SectionsAndFields)
{
    SheetPrintFields fields;
    fields.page = 3;
    fields.pages = 12;
    fields.date = u"12/31/2026";
    fields.time = u"01:30";
    fields.file = u"book.xlsx";
    fields.sheet = u"Data";
    struct Case {
        std::u16string text;
        std::array<std::u16string, 3> parts;
    };
    for (const Case& c : {
             Case { u"&LPage &P of &N&C&A&R&D &T", { u"Page 3 of 12", u"Data", u"12/31/2026 01:30" } },
             Case { u"plain &F && more", { u"", u"plain book.xlsx & more", u"" } },
             Case { u"&\"Arial,Bold\"&14&BTitle&B&P+2", { u"", u"Title5", u"" } },
             Case { u"&KFF0000red&Rend&", { u"", u"red", u"end&" } },
         }) {
        EXPECT_EQ(SheetHeaderParts(c.text, fields), c.parts);
    }
}

} // namespace
} // namespace kelmo
