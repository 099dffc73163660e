#pragma once

// A sheet printed to PNG (the grid of one sheet, headers included, at a
// resolution) or PDF (every sheet's pages by its page setup, or a range of
// one sheet scaled to one page), through the worksheet grid.

#include "App/Classes/Printing/PagePrinting.h"
#include "App/Classes/UI/Grid/Region.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <functional>
#include <utility>
#include <vector>

namespace kelmo {

class DrawingNoticeListener;
class GridView;
class Workbook;

// A chart sheet, printed on a page of its own that its chart fills, after
// `after` of the workbook's worksheets.
struct SheetChartSheet {
    uint32_t after = 0;
    RefPtr<KelmoChartBase> chart;
};

struct SheetPrintOptions {
    // The sheet's index in the workbook.
    int32_t sheet = 0;
    // Null: the sheet's used range (PNG) or every sheet (PDF).
    const Region* range = nullptr;
    double dpi = 96;
    // The file's name, for a page header's &F.
    std::u16string fileName;
    // The workbook's chart sheets (PDF of every sheet).
    std::vector<SheetChartSheet> chartSheets;
};

// One printed page of a sheet: its cells and the scale they print at
// (points of paper a grid unit).
struct SheetPrintPage {
    Region cells;
    double scale = 1;
};

struct SheetPageSetup;

// The pages of the region by the setup on paper of the printable size
// (points): cut where the columns and rows no longer fit at the setup's
// scale (or the fitting scale) and at the manual breaks; down the rows
// first unless the setup says across. widths and heights are the region's
// columns and rows in grid units. At most maxPages pages (more: maxPages + 1
// pages are answered). With `filled`, only the pages it names are kept: it
// gets the first column of every band of columns and the first row of every
// band of rows, and answers the (column band, row band) pairs that hold
// something, so a sparse sheet never has its empty pages enumerated.
// headingWidth and headingHeight (grid units) are the row numbers' band left
// of every page's cells and the column letters' band above them, when the
// setup prints headings.
using SheetFilledBands = std::function<std::vector<std::pair<size_t, size_t>>(
    const std::vector<int32_t>& columnStarts, const std::vector<int32_t>& rowStarts)>;
// The rows and columns repeated atop and left of every page that starts
// past them (their last row and column, -1 for none) and their sizes in
// grid units: each such page has that much less room.
struct SheetPrintTitles {
    int32_t rowEnd = -1, colEnd = -1;
    double height = 0, width = 0;
};
std::vector<SheetPrintPage> SheetPrintPages(const Region& region, const std::vector<double>& widths,
    const std::vector<double>& heights, const SheetPageSetup& setup, double unitsPerPoint, double printableWidth,
    double printableHeight, size_t maxPages, const SheetFilledBands& filled = nullptr, double headingWidth = 0,
    double headingHeight = 0, const SheetPrintTitles& titles = {});

// A header or footer text's three parts (left, centre, right) with its
// fields filled: &P page, &N pages, &D date, &T time, &F file, &A sheet, &&
// an ampersand; font and size codes are dropped.
struct SheetPrintFields {
    int32_t page = 1, pages = 1;
    std::u16string date, time, file, sheet;
};
std::array<std::u16string, 3> SheetHeaderParts(std::u16string_view text, const SheetPrintFields& fields);

// The pages a workbook prints on: every visible sheet's pages within its
// print area (else from A1 to the last cell that shows on paper), on its
// paper and margins, with its header and footer, page numbers counted over
// the whole print. Planned and drawn through a grid showing the workbook,
// at zoom 1 whatever the screen's; the grid's sheet, zoom, scroll and
// selection are put back after planning and after finish(). kelmo
// convert's sheet PDF and the sheet editor's print are these pages.
class SheetPagePlan final {
public:
    // PrintFailure when the workbook has no sheet or prints on more than
    // kMaxPages pages. fileName fills a header's &F.
    // Each chart sheet prints on a landscape Letter page of its own.
    SheetPagePlan(
        Workbook& workbook, GridView& grid, std::u16string fileName, std::vector<SheetChartSheet> chartSheets = {});
    ~SheetPagePlan();
    SheetPagePlan(const SheetPagePlan&) = delete;
    SheetPagePlan& operator=(const SheetPagePlan&) = delete;

    static constexpr size_t kMaxPages = 20000;

    size_t pageCount() const { return m_pages.size(); }
    // The page's paper in points, upright or turned; empty past the end.
    GraphicsRect paper(size_t page) const;
    // Where the page's cells go on its paper (within its margins).
    GraphicsRect printable(size_t page) const;
    // Draws the page into context, y down in points from the paper's top
    // left; notices, when given, are told the sheet drawn. The grid is
    // held for printing from the first page drawn until finish().
    void drawPage(size_t page, GraphicsContext& context, DrawingNoticeListener* notices = nullptr);
    void finish();

private:
    struct Sheet;
    struct Page {
        uint32_t sheet;
        Region cells;
        double scale;
        // An index into m_charts; -1 for a page of cells.
        int32_t chart = -1;
    };
    void begin();
    void end();

    GridView& m_grid;
    std::vector<Sheet> m_sheets;
    std::vector<Page> m_pages;
    std::vector<SheetChartSheet> m_charts;
    std::u16string m_fileName, m_date, m_time;
    bool m_drawing = false;
    int32_t m_drawnSheet = -1;
    // A sheet's floating objects were loaded into the grid for its pages:
    // the grid loads its own sheet's again when the print ends.
    bool m_reloadedObjects = false;
    Region m_previousSelection {};
};

// The range's cells within the grid's limits, or false.
bool SheetPrintRangeOf(const std::string& text, Region& region);

// The sheet to output; PrintFailure with one line on failure.
void PrintSheet(Workbook& workbook, PrintOutput& output, PageOutputKind kind, const SheetPrintOptions& options);

} // namespace kelmo
