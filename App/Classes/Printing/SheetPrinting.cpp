#include "App/Classes/Printing/SheetPrinting.h"

#include "App/Classes/Screens/DocumentScreens.h"

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelmo {

namespace {

// Sheets print on US Letter with half-inch margins, in points; a range on
// a page of its own size within quarter-inch margins.
constexpr GraphicsRect kLetter { 0, 0, 612, 792 };
constexpr GraphicsRect kLetterPrintable { 36, 36, 540, 720 };
constexpr double kRangeMargin = 18;
constexpr double kMaxPageSide = GraphicsLimits::kMaxPDFPageSide;

// The cells a sheet uses, at least A1.
Region UsedRegionOf(Worksheet& sheet)
{
    const int32_t cols = std::clamp(sheet.GetColCount(), 1, GridView::kMaxColumns);
    const int32_t rows = std::clamp(sheet.GetRowCount(), 1, GridView::kMaxRows);
    return RegionMake(0, 0, rows, cols, false, false);
}

// A range's page: the range and the header bands at one text unit a point,
// within margins, as large as a PDF page may be; a larger range is scaled
// down to that. The paper is rounded up to whole points; the printable
// area keeps the range's own size, so that the rounding leaves a sliver of
// paper blank instead of enlarging the cells.
GraphicsRect RangePaper(GridView& grid, const Region& region, GraphicsRect& printable)
{
    const double u = grid.PixelsPerTextUnit();
    const double width
        = (grid.XFromCol(region.col + region.colExtent) - grid.XFromCol(region.col) + grid.getHeaderColumnWidth()) / u;
    const double height
        = (grid.YFromRow(region.row + region.rowExtent) - grid.YFromRow(region.row) + grid.getHeaderRowHeight()) / u;
    const double side = kMaxPageSide - 2 * kRangeMargin;
    const double fit = std::min({ 1.0, side / std::max(width, 1.0), side / std::max(height, 1.0) });
    printable = { kRangeMargin, kRangeMargin, std::min(width * fit, side), std::min(height * fit, side) };
    // Rounding up must not pass the largest side.
    return { 0, 0, std::min(std::ceil(width * fit), side) + 2 * kRangeMargin,
        std::min(std::ceil(height * fit), side) + 2 * kRangeMargin };
}

// The sheet named in a notice.
std::string SheetPlace(Worksheet& sheet)
{
    return sheet.GetName_() ? "sheet '" + sheet.GetName_()->UTF8() + "'" : std::string("the sheet");
}

// Whether a sheet has nothing to print: no cell (a formatted empty cell
// counts), no merged block and no drawing.
bool SheetIsBlank(Worksheet& sheet)
{
    const std::vector<CellHolder>* merges = sheet.GetMergeInfo();
    return sheet.GetRowCount() == 0 && sheet.GetDrawingCount() == 0 && (!merges || merges->empty());
}

// onlyPage: the one page to print (a sheet's index), or -1 for all;
// sheets: the workbook whose sheets are the pages, none for a range.
void RenderPDF(GridView& grid, PrintOutput& output, int32_t onlyPage, GraphicsRect paper, GraphicsRect printable,
    Workbook* sheets, DrawingNoticeListener& notices)
{
    Ref<GraphicsContext> pdf = StartStreamedPDF(output, paper);
    grid.prepareForPrintRendering(printable);
    const int32_t pages = grid.numberOfPrintPages();
    // A sheet with nothing on it prints no page, unless no sheet has
    // anything (a PDF holds at least a page).
    std::vector<bool> blank(size_t(std::max(pages, 0)), false);
    bool anyShown = !sheets || onlyPage >= 0;
    for (int32_t page = 0; page < pages && sheets && onlyPage < 0; ++page) {
        Worksheet* sheet = sheets->FindWorksheetByIndex(uint32_t(page));
        blank[size_t(page)] = sheet && SheetIsBlank(*sheet);
        anyShown = anyShown || !blank[size_t(page)];
    }
    for (int32_t page = 0; page < pages; ++page) {
        if (onlyPage >= 0 && page != onlyPage)
            continue;
        if (blank[size_t(page)] && (anyShown || page > 0))
            continue;
        if (!pdf->BeginPage(&paper))
            throw PrintFailure { "page " + std::to_string(page + 1) + " could not be begun" };
        pdf->SaveState();
        // PDF space is y up; the grid draws y down, from the printable
        // area's corner.
        pdf->TranslateCTM(0, paper.height);
        pdf->ScaleCTM(1, -1);
        pdf->TranslateCTM(printable.x, printable.y);
        const GraphicsRect area { 0, 0, printable.width, printable.height };
        pdf->ClipToRect(area);
        grid.prepareForPrintPage(page, area, *pdf);
        if (Worksheet* shown = sheets ? sheets->FindWorksheetByIndex(uint32_t(page)) : nullptr)
            notices.setPlace(SheetPlace(*shown));
        grid.drawPage(page, *pdf, area);
        pdf->RestoreState();
        pdf->EndPage();
    }
    grid.finishPrintRendering();
    FinishStreamedPDF(pdf, output);
}

void RenderPNG(GridView& grid, const Region& region, double dpi, PrintOutput& output)
{
    if (!std::isfinite(dpi) || !(dpi > 0))
        throw PrintFailure { "--dpi takes a resolution above 0" };
    // The range's corner just below and right of the headers.
    const double hw = grid.getHeaderColumnWidth(), hh = grid.getHeaderRowHeight();
    const double x0 = grid.XFromCol(region.col), y0 = grid.YFromRow(region.row);
    const double width = grid.XFromCol(region.col + region.colExtent) - x0 + hw;
    const double height = grid.YFromRow(region.row + region.rowExtent) - y0 + hh;
    double scale = dpi / 96;
    const double sideCap = GraphicsLimits::kMaxImageSide / std::max(width, height);
    const double areaCap = std::sqrt(double(GraphicsLimits::kMaxImagePixels) / (width * height));
    const double cap = std::min(sideCap, areaCap) * 0.999;
    if (!(scale <= cap)) {
        const double capped = std::floor(cap * 96);
        if (!(capped >= 1))
            throw PrintFailure { "the range is larger than an image holds; name a smaller --range" };
        output.Notice(PrintNoticeText("%g dpi is more than the image holds; drawn at %g dpi", dpi, capped));
        scale = capped / 96;
    }
    const int pixelsWide = std::max(1, int(std::ceil(width * scale)));
    const int pixelsHigh = std::max(1, int(std::ceil(height * scale)));
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(pixelsWide, pixelsHigh);
    if (!image)
        throw PrintFailure { "the sheet image could not be made" };
    image->Clear({ 1, 1, 1, 1 });
    image->ScaleCTM(scale, scale);
    grid.SetContentOffset({ x0 - hw, y0 - hh });
    GraphicsContext::PushCurrent(*image);
    grid.drawRect({ 0, 0, width, height });
    GraphicsContext::PopCurrent();
    RefPtr<GraphicsImage> snapshot = image->CreateImageSnapshot();
    const std::vector<uint8_t> png = snapshot ? ImageDecoder::EncodePNG(*snapshot) : std::vector<uint8_t>();
    if (png.empty())
        throw PrintFailure { "the sheet image could not be encoded" };
    output.WriteWhole(0, png);
}

} // namespace

bool SheetPrintRangeOf(const std::string& text, Region& region)
{
    int32_t col1 = 0, row1 = 0, col2 = 0, row2 = 0;
    RefPtr<String> range = String::CreateFromUTF8(text);
    if (!range || !SpreadsheetBaseHelper::GetRangeIndexes(range.get(), &col1, &row1, &col2, &row2) || col1 < 0
        || row1 < 0 || col2 >= GridView::kMaxColumns || row2 >= GridView::kMaxRows)
        return false;
    if (col2 < col1)
        std::swap(col1, col2);
    if (row2 < row1)
        std::swap(row1, row2);
    region = RegionMake(row1, col1, row2 - row1 + 1, col2 - col1 + 1, false, false);
    return true;
}

void PrintSheet(Workbook& workbook, PrintOutput& output, PageOutputKind kind, const SheetPrintOptions& options)
{
    if (workbook.GetWorksheetCount() == 0)
        throw PrintFailure { "the workbook has no sheet to draw" };
    const int32_t index = options.sheet;
    SheetScreen screen = DocumentScreens::sheetView(&workbook, index, { 0, 0, 1024, 768 });
    Ref<GridView> grid = screen.grid;
    Worksheet* sheet = screen.controller->currentWorksheet();
    if (!sheet)
        throw PrintFailure { "the workbook has no sheet to draw" };
    DrawingNoticeListener notices(output);
    notices.setPlace(SheetPlace(*sheet));
    if (kind == PageOutputKind::PDF) {
        int32_t onlyPage = -1;
        GraphicsRect paper = kLetter, printable = kLetterPrintable;
        if (options.range) {
            const Region region = *options.range;
            grid->setSelectedRegion(region);
            paper = RangePaper(*grid, region, printable);
            // A one-cell range prints as its sheet's page (A1 alone is the
            // sheet's used range), on the range's paper.
            if (region.colExtent == 1 && region.rowExtent == 1)
                onlyPage = index;
        }
        RenderPDF(*grid, output, onlyPage, paper, printable, options.range ? nullptr : &workbook, notices);
        return;
    }
    RenderPNG(*grid, options.range ? *options.range : UsedRegionOf(*sheet), options.dpi, output);
}

} // namespace kelmo
