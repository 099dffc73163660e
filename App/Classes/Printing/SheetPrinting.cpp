#include "App/Classes/Printing/SheetPrinting.h"

#include "App/Classes/UI/Canvas/UIChart.h"

#include "App/Classes/Screens/DocumentScreens.h"

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Drawings/Drawing.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/ExistingCellWalk.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetBaseHelper.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"

#include <ctime>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kelmo {

namespace {

// Sheets print on US Letter with half-inch margins, in points; a range on
// a page of its own size within quarter-inch margins.
constexpr GraphicsRect kLetter { 0, 0, 612, 792 };
constexpr GraphicsRect kLetterPrintable { 36, 36, 540, 720 };
constexpr double kRangeMargin = 18;
constexpr double kMaxPageSide = GraphicsLimits::kMaxPDFPageSide;
// The most pages one print makes: a sheet of many manual breaks or a tiny
// scale stops there with an error instead of a file of millions of pages.
constexpr size_t kMaxSheetPrintPages = SheetPagePlan::kMaxPages;
// The columns past the last one of a value that a running text may add to
// the printed range.
constexpr int32_t kMaxRunColumns = 64;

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
    RefPtr<GraphicsImage> snapshot = image->CreateSharedImage();
    const std::vector<uint8_t> png = snapshot ? ImageDecoder::EncodePNG(*snapshot) : std::vector<uint8_t>();
    if (png.empty())
        throw PrintFailure { "the sheet image could not be encoded" };
    output.WriteWhole(0, png);
}

// Whether the cell shows a value (its content read from the back end
// first: a cell not yet read holds none).
bool HoldsValue(Cell& cell)
{
    return cell.GetCellContent_() && !cell.IsEmpty();
}

// Whether the cell shows on paper: a value, a border or a fill (a cell of
// another format alone, such as a font, shows nothing).
bool Prints(Cell& cell)
{
    if (HoldsValue(cell))
        return true;
    const CellFormat* format = cell.GetFormat();
    if (!format)
        return false;
    if (const CellBorderFormat* border = format->GetBorderFormat(); border && !border->AreAllBordersNone())
        return true;
    const CellFillFormat* fill = format->GetFillFormat();
    return fill && (fill->GetBackgroundGradient() || fill->GetBackgroundColor_() != CellFillFormat::kNoFill);
}

// The cells the sheet's anchored drawings (charts, pictures, shapes)
// cover, first and last row and column; they print as values do. A corner
// on its cell's far edge touches the next cell, whose page it reaches.
std::vector<std::array<int32_t, 4>> DrawingCells(Worksheet& sheet, GridView& grid)
{
    // Offsets are inches, the grid's sizes its units.
    const double unitsPerInch = grid.PixelsPerTextUnit() * 72;
    // (within the rounding of the reader's sizes to the grid's)
    auto pastEdge = [&](double offset, double size) { return size > 0 && offset * unitsPerInch >= size * (1 - 5e-4); };
    std::vector<std::array<int32_t, 4>> out;
    for (uint32_t d = 0; d < sheet.GetDrawingCount(); ++d) {
        Drawing* drawing = sheet.GetDrawing(d);
        for (uint32_t w = 0; drawing && w < drawing->GetGraphicWrapperCount() && out.size() < 10000; ++w) {
            const SpreadsheetGraphicWrapper* shape = drawing->GetGraphicWrapper(w);
            if (!shape || !shape->GetFrom_())
                continue;
            const int32_t r0 = int32_t(std::min<uint32_t>(shape->GetFromRow_(), GridView::kMaxRows - 1));
            const int32_t c0 = int32_t(std::min<uint32_t>(shape->GetFromCol_(), GridView::kMaxColumns - 1));
            int32_t r1 = r0, c1 = c0;
            if (shape->GetAnchorType() == SpreadsheetGraphicWrapper::kAnchorTwoCell && shape->GetTo_()) {
                r1 = std::clamp(int32_t(std::min<uint32_t>(shape->GetToRow_(), GridView::kMaxRows - 1)), r0,
                    GridView::kMaxRows - 1);
                c1 = std::clamp(int32_t(std::min<uint32_t>(shape->GetToCol_(), GridView::kMaxColumns - 1)), c0,
                    GridView::kMaxColumns - 1);
                if (r1 + 1 < GridView::kMaxRows && pastEdge(shape->GetToOffsetY_(), grid.getRowHeight(r1)))
                    ++r1;
                if (c1 + 1 < GridView::kMaxColumns && pastEdge(shape->GetToOffsetX_(), grid.getColumnWidth(c1)))
                    ++c1;
            }
            out.push_back({ r0, c0, r1, c1 });
        }
    }
    return out;
}

// The paper of a page setup's code, in points, upright; Letter for codes
// not listed here.
GraphicsRect PaperOf(int32_t code)
{
    switch (code) {
    case 5: // Legal
        return { 0, 0, 612, 1008 };
    case 8: // A3
        return { 0, 0, 841.89, 1190.55 };
    case 9: // A4
        return { 0, 0, 595.28, 841.89 };
    case 11: // A5
        return { 0, 0, 419.53, 595.28 };
    case 13: // B5
        return { 0, 0, 498.9, 708.66 };
    default:
        return kLetter;
    }
}

// The formula (without its "=") of the built-in name local to the sheet
// ("_xlnm." prefix or not); none without it.
std::optional<std::u16string_view> BuiltInNameFormula(Workbook& workbook, int32_t index, std::u16string_view wanted)
{
    for (uint32_t i = 0; i < workbook.GetDefinedNameCount(); ++i) {
        DefinedName* name = workbook.GetDefinedName(i);
        if (!name || name->GetLocalSheetIndex() != index || !name->GetName() || !name->GetFormula())
            continue;
        std::u16string_view n = name->GetName()->View();
        if (n.rfind(u"_xlnm.", 0) == 0)
            n.remove_prefix(6);
        if (n != wanted)
            continue;
        std::u16string_view f = name->GetFormula()->View();
        if (!f.empty() && f.front() == u'=')
            f.remove_prefix(1);
        return f;
    }
    return std::nullopt;
}

// The print area a defined name gives the sheet ("Print_Area", local to
// it): its first range, within the grid's limits.
bool PrintAreaOf(Workbook& workbook, int32_t index, Region& region)
{
    if (std::optional<std::u16string_view> formula = BuiltInNameFormula(workbook, index, u"Print_Area")) {
        std::u16string_view f = *formula;
        f = f.substr(0, f.find(u','));
        const size_t bang = f.rfind(u'!');
        if (bang != std::u16string_view::npos)
            f.remove_prefix(bang + 1);
        std::u16string plain;
        for (char16_t c : f)
            if (c != u'$')
                plain += c;
        std::string text;
        for (char16_t c : plain)
            text += c < 0x80 ? char(c) : '?';
        if (text.find(':') == std::string::npos)
            text += ":" + text;
        return SheetPrintRangeOf(text, region);
    }
    return false;
}

// The rows and columns a defined name ("Print_Titles", local to the sheet)
// repeats on every page: first and last of each, -1 for none. Its parts
// are whole rows ($1:$3), whole columns ($A:$B) or areas spanning the
// sheet's width or height, as the binary format writes them.
void PrintTitlesOf(Workbook& workbook, int32_t index, std::array<int32_t, 2>& rows, std::array<int32_t, 2>& cols)
{
    rows = cols = { -1, -1 };
    if (std::optional<std::u16string_view> formula = BuiltInNameFormula(workbook, index, u"Print_Titles")) {
        std::u16string_view f = *formula;
        for (int part = 0; part < 2 && !f.empty(); ++part) {
            const size_t comma = f.find(u',');
            std::u16string_view one = f.substr(0, comma);
            f = comma == std::u16string_view::npos ? std::u16string_view() : f.substr(comma + 1);
            if (const size_t bang = one.rfind(u'!'); bang != std::u16string_view::npos)
                one.remove_prefix(bang + 1);
            std::string text;
            for (char16_t c : one)
                if (c != u'$')
                    text += c < 0x80 ? char(c) : '?';
            const size_t colon = text.find(':');
            if (colon == std::string::npos || text.empty())
                continue;
            const std::string a = text.substr(0, colon), b = text.substr(colon + 1);
            auto digits = [](const std::string& t) {
                return !t.empty() && t.size() <= 7 && t.find_first_not_of("0123456789") == std::string::npos;
            };
            auto letters = [](const std::string& t) {
                return !t.empty() && t.size() <= 3
                    && t.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") == std::string::npos;
            };
            Region area {};
            if (digits(a) && digits(b)) {
                const int32_t r0 = std::stoi(a) - 1, r1 = std::stoi(b) - 1;
                if (r0 >= 0 && r1 >= r0 && r1 < GridView::kMaxRows)
                    rows = { r0, r1 };
            } else if (letters(a) && letters(b)) {
                if (SheetPrintRangeOf(a + "1:" + b + "1", area))
                    cols = { area.col, area.col + area.colExtent - 1 };
            } else if (SheetPrintRangeOf(text, area)) {
                // An area as wide as the sheet (256 columns in the binary
                // format) repeats its rows; as tall, its columns.
                if (area.col == 0 && area.colExtent >= 256)
                    rows = { area.row, area.row + area.rowExtent - 1 };
                else if (area.row == 0 && area.rowExtent >= 65536)
                    cols = { area.col, area.col + area.colExtent - 1 };
            }
        }
    }
}

// The sheet's pages within its print area (else its used range) on its
// paper, each drawn at its scale with the header and footer texts, page
// numbers counted over the whole print from first.
struct SheetPrintJob {
    GraphicsRect paper;
    GraphicsRect printable;
    std::vector<SheetPrintPage> pages;
    double headerY = 0, footerY = 0;
    std::u16string header, footer, name;
    bool headings = false;
    // The rows and columns repeated on every page past them (first, last;
    // -1 for none) and their sizes in grid units.
    std::array<int32_t, 2> titleRows { -1, -1 }, titleCols { -1, -1 };
    double titleHeight = 0, titleWidth = 0;
};

SheetPrintJob PlanSheet(Workbook& workbook, int32_t index, GridView& grid, Worksheet& sheet)
{
    const SheetPageSetup& setup = sheet.GetPageSetup();
    SheetPrintJob job;
    GraphicsRect paper = PaperOf(setup.paperSize);
    if (setup.landscape)
        std::swap(paper.width, paper.height);
    job.paper = paper;
    const double l = setup.left * 72, r = setup.right * 72, t = setup.top * 72, b = setup.bottom * 72;
    // Margins that leave no room keep an inch of paper.
    const double width = std::max(paper.width - l - r, 72.0), height = std::max(paper.height - t - b, 72.0);
    job.printable = { std::min(l, paper.width - width), std::min(t, paper.height - height), width, height };
    job.headerY = setup.header * 72;
    job.footerY = paper.height - setup.footer * 72;
    job.header = setup.headerText;
    job.footer = setup.footerText;
    job.name = sheet.GetName()->Str();
    job.headings = setup.headings;
    // Without a print area: from A1 to the last row and column that shows
    // on paper (cells of a font or number format alone print no page).
    Region region;
    // Text running on past its cell: row, its cell's column and the last
    // column it reaches. Those columns print, and their pages with them.
    std::vector<std::array<int32_t, 3>> runs;
    if (!PrintAreaOf(workbook, index, region)) {
        const Region used = UsedRegionOf(sheet);
        int32_t lastRow = 0, lastCol = 0;
        // Each row's last cell of a value: only its text can run on past
        // the last column (any other stops at the next value).
        std::vector<std::pair<int32_t, int32_t>> rowEnds;
        ForEachExistingCell(&sheet, used.row, used.col, used.row + used.rowExtent - 1, used.col + used.colExtent - 1,
            [&](int32_t r, int32_t c, Cell* cell) {
                if (Prints(*cell)) {
                    lastRow = std::max(lastRow, used.row + r);
                    lastCol = std::max(lastCol, used.col + c);
                }
                if (HoldsValue(*cell)) {
                    if (!rowEnds.empty() && rowEnds.back().first == used.row + r)
                        rowEnds.back().second = std::max(rowEnds.back().second, used.col + c);
                    else
                        rowEnds.push_back({ used.row + r, used.col + c });
                }
                return true;
            });
        for (const auto& cells : DrawingCells(sheet, grid)) {
            lastRow = std::max(lastRow, cells[2]);
            lastCol = std::max(lastCol, cells[3]);
        }
        const int32_t dataCol = lastCol;
        for (const auto& [row, col] : rowEnds) {
            const double reach = grid.textRunEnd(col, row);
            if (!(reach > grid.XFromColNormalised(dataCol + 1)))
                continue;
            // A text of thousands of words would else print a row of pages
            // for each of its lines' rows, each laying the whole text out.
            const int32_t last = std::min<int32_t>(GridView::kMaxColumns - 1, dataCol + kMaxRunColumns);
            int32_t end = dataCol;
            while (end < last && grid.XFromColNormalised(end + 1) < reach)
                ++end;
            runs.push_back({ row, col, end });
            lastCol = std::max(lastCol, end);
        }
        region = RegionMake(0, 0, lastRow + 1, lastCol + 1, false, false);
    }
    // Each size on its own: the grid's running sums start again whenever
    // a size is read afresh, which made this walk quadratic.
    std::vector<double> widths(size_t(std::max(region.colExtent, 0))), heights(size_t(std::max(region.rowExtent, 0)));
    for (int32_t c = 0; c < region.colExtent; ++c)
        widths[size_t(c)] = grid.getColumnWidth(region.col + c);
    for (int32_t k = 0; k < region.rowExtent; ++k)
        heights[size_t(k)] = grid.getRowHeight(region.row + k);
    // A page without a value, border, fill or drawing is left out, as the peers leave
    // out empty pages: a sheet of none prints nothing. The filled bands
    // come from the stored cells and the drawings, never from every page.
    auto filled = [&](const std::vector<int32_t>& cols, const std::vector<int32_t>& rows) {
        auto band = [](const std::vector<int32_t>& starts, int32_t at) {
            return size_t(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
        };
        std::vector<std::pair<size_t, size_t>> out;
        ForEachExistingCell(&sheet, region.row, region.col, region.row + region.rowExtent - 1,
            region.col + region.colExtent - 1, [&](int32_t r, int32_t c, Cell* cell) {
                if (Prints(*cell)) {
                    const std::pair<size_t, size_t> at { band(cols, region.col + c), band(rows, region.row + r) };
                    if (out.empty() || out.back() != at)
                        out.push_back(at);
                }
                return out.size() <= kMaxSheetPrintPages * 64;
            });
        for (const auto& [row, col, end] : runs) {
            if (row < region.row || row >= region.row + region.rowExtent)
                continue;
            for (size_t a = band(cols, col); a <= band(cols, end) && out.size() <= kMaxSheetPrintPages * 64; ++a)
                out.push_back({ a, band(rows, row) });
        }
        // A drawing prints on every page it reaches.
        for (const auto& cells : DrawingCells(sheet, grid)) {
            const int32_t r0 = std::max(cells[0], region.row), c0 = std::max(cells[1], region.col);
            const int32_t r1 = std::min(cells[2], region.row + region.rowExtent - 1);
            const int32_t c1 = std::min(cells[3], region.col + region.colExtent - 1);
            if (r0 > r1 || c0 > c1)
                continue;
            for (size_t a = band(cols, c0); a <= band(cols, c1) && out.size() <= kMaxSheetPrintPages * 64; ++a)
                for (size_t b = band(rows, r0); b <= band(rows, r1) && out.size() <= kMaxSheetPrintPages * 64; ++b)
                    out.push_back({ a, b });
        }
        return out;
    };
    PrintTitlesOf(workbook, index, job.titleRows, job.titleCols);
    SheetPrintTitles titles;
    if (job.titleRows[0] >= 0 && job.titleRows[1] - job.titleRows[0] < 10000) {
        for (int32_t r = job.titleRows[0]; r <= job.titleRows[1]; ++r)
            job.titleHeight += grid.getRowHeight(r);
        titles.rowEnd = job.titleRows[1];
        titles.height = job.titleHeight;
    }
    if (job.titleCols[0] >= 0 && job.titleCols[1] - job.titleCols[0] < 10000) {
        for (int32_t c = job.titleCols[0]; c <= job.titleCols[1]; ++c)
            job.titleWidth += grid.getColumnWidth(c);
        titles.colEnd = job.titleCols[1];
        titles.width = job.titleWidth;
    }
    job.pages = SheetPrintPages(region, widths, heights, setup, grid.PixelsPerTextUnit(), width, height,
        kMaxSheetPrintPages, filled, grid.getHeaderColumnWidth(), grid.getHeaderRowHeight(), titles);
    return job;
}

void DrawHeaderText(GraphicsContext& pdf, const std::u16string& text, const SheetPrintJob& job, double y, bool below,
    const SheetPrintFields& fields)
{
    if (text.empty())
        return;
    const std::array<std::u16string, 3> parts = SheetHeaderParts(text, fields);
    static const Ref<Font> font = Font::CreateWithUTF8("Liberation Sans", 10);
    const double left = job.printable.x, right = job.printable.x + job.printable.width;
    for (size_t k = 0; k < 3; ++k) {
        if (parts[k].empty())
            continue;
        // Each line of a part on its own, the footer's last on its line.
        std::vector<std::u16string> lines(1);
        for (char16_t c : parts[k]) {
            if (c == u'\n')
                lines.emplace_back();
            else if (c != u'\r')
                lines.back() += c;
        }
        const double line = StringDrawing::SizeOnOneLine(*font, u"Ag").height;
        double top = below ? y - line * double(lines.size()) : y;
        for (const std::u16string& one : lines) {
            const double w = StringDrawing::SizeOnOneLine(*font, one).width;
            const double x = k == 0 ? left : k == 1 ? (left + right - w) / 2 : right - w;
            StringDrawing::DrawAtPoint(pdf, *font, one, { x, top });
            top += line;
        }
    }
}

// Today's date and time as a header's &D and &T show them.
void PrintClock(std::u16string& date, std::u16string& time)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char day[32], clock[32];
    std::strftime(day, sizeof day, "%m/%d/%Y", &local);
    std::strftime(clock, sizeof clock, "%H:%M", &local);
    for (const char* c = day; *c; ++c)
        date += char16_t(*c);
    for (const char* c = clock; *c; ++c)
        time += char16_t(*c);
}

void RenderSheetPages(Workbook& workbook, SheetScreen& screen, PrintOutput& output, const SheetPrintOptions& options,
    DrawingNoticeListener& notices)
{
    SheetPagePlan plan(workbook, *screen.grid, options.fileName, options.chartSheets);
    Ref<GraphicsContext> pdf = StartStreamedPDF(output, kLetter);
    for (size_t page = 0; page < plan.pageCount(); ++page) {
        GraphicsRect paper = plan.paper(page);
        if (!pdf->BeginPage(&paper))
            throw PrintFailure { "page " + std::to_string(page + 1) + " could not be begun" };
        pdf->SaveState();
        // PDF space is y up; the plan draws y down from the paper's top.
        pdf->TranslateCTM(0, paper.height);
        pdf->ScaleCTM(1, -1);
        plan.drawPage(page, *pdf, &notices);
        pdf->RestoreState();
        pdf->EndPage();
    }
    plan.finish();
    FinishStreamedPDF(pdf, output);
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
    if (kind == PageOutputKind::PDF && !options.range) {
        RenderSheetPages(workbook, screen, output, options, notices);
        return;
    }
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

struct SheetPagePlan::Sheet {
    SheetPrintJob job;
};

SheetPagePlan::SheetPagePlan(
    Workbook& workbook, GridView& grid, std::u16string fileName, std::vector<SheetChartSheet> chartSheets)
    : m_grid(grid),
      m_fileName(std::move(fileName))
{
    for (SheetChartSheet& sheet : chartSheets)
        if (sheet.chart)
            m_charts.push_back(std::move(sheet));
    // In the workbook's order: each chart sheet before the worksheet that
    // follows it.
    size_t nextChart = 0;
    auto chartsUpTo = [&](uint32_t worksheets) {
        for (; nextChart < m_charts.size() && m_charts[nextChart].after <= worksheets; ++nextChart)
            m_pages.push_back({ 0, RegionMake(0, 0, 1, 1, false, false), 1, int32_t(nextChart) });
    };
    GridController* controller = grid.gridController();
    if (!controller || workbook.GetWorksheetCount() == 0)
        throw PrintFailure { "the workbook has no sheet to print" };
    // Planned at zoom 1: the grid's sizes follow its scale.
    begin();
    try {
        for (uint32_t i = 0; i < workbook.GetWorksheetCount(); ++i) {
            chartsUpTo(i);
            controller->setWorksheetIndex(int32_t(i));
            Worksheet* sheet = controller->currentWorksheet();
            m_sheets.push_back({});
            if (!sheet || sheet->GetVisibleState() != 0)
                continue;
            m_sheets.back().job = PlanSheet(workbook, int32_t(i), grid, *sheet);
            std::vector<SheetPrintPage>& pages = m_sheets.back().job.pages;
            if (m_pages.size() + pages.size() > kMaxPages)
                throw PrintFailure { "the workbook prints on more than " + std::to_string(kMaxPages) + " pages" };
            for (const SheetPrintPage& page : pages)
                m_pages.push_back({ i, page.cells, page.scale });
            pages = {};
        }
        chartsUpTo(UINT32_MAX);
        if (m_pages.size() > kMaxPages)
            throw PrintFailure { "the workbook prints on more than " + std::to_string(kMaxPages) + " pages" };
        // A workbook of empty sheets prints one empty page of its first
        // shown sheet.
        for (uint32_t i = 0; m_pages.empty() && i < m_sheets.size(); ++i)
            if (m_sheets[i].job.paper.width > 0)
                m_pages.push_back({ i, RegionMake(0, 0, 1, 1, false, false), 1 / grid.PixelsPerTextUnit() });
        if (m_pages.empty())
            throw PrintFailure { "the workbook has no sheet to print" };
    } catch (...) {
        end();
        throw;
    }
    end();
    PrintClock(m_date, m_time);
}

SheetPagePlan::~SheetPagePlan()
{
    finish();
}

// A chart sheet's page: landscape Letter within the default margins
// (0.7 in left and right, 0.75 in top and bottom).
constexpr GraphicsRect kChartPaper { 0, 0, 792, 612 };
constexpr GraphicsRect kChartPrintable { 50.4, 54, 792 - 100.8, 612 - 108 };

GraphicsRect SheetPagePlan::paper(size_t page) const
{
    if (page >= m_pages.size())
        return {};
    return m_pages[page].chart >= 0 ? kChartPaper : m_sheets[m_pages[page].sheet].job.paper;
}

GraphicsRect SheetPagePlan::printable(size_t page) const
{
    if (page >= m_pages.size())
        return {};
    return m_pages[page].chart >= 0 ? kChartPrintable : m_sheets[m_pages[page].sheet].job.printable;
}

void SheetPagePlan::begin()
{
    m_previousSelection = m_grid.selectedRegion();
    m_grid.prepareForPrintRendering({});
    m_grid.setScaleFactor(1);
}

void SheetPagePlan::end()
{
    m_grid.finishPrintRendering();
    if (m_reloadedObjects) {
        m_grid.worksheetDidLoad();
        m_reloadedObjects = false;
    }
    m_grid.setSelectedRegion(m_previousSelection);
}

void SheetPagePlan::drawPage(size_t index, GraphicsContext& pdf, DrawingNoticeListener* notices)
{
    if (index >= m_pages.size())
        return;
    const Page& page = m_pages[index];
    if (page.chart >= 0) {
        UIChart::DrawChartInRect(pdf, m_charts[size_t(page.chart)].chart.get(), kChartPrintable);
        return;
    }
    const SheetPrintJob& job = m_sheets[page.sheet].job;
    if (!m_drawing) {
        begin();
        m_drawing = true;
    }
    GridController* controller = m_grid.gridController();
    if (controller && m_drawnSheet != int32_t(page.sheet)) {
        const bool switched = controller->currentWorksheetIndex() != int32_t(page.sheet);
        controller->setWorksheetIndex(int32_t(page.sheet));
        m_drawnSheet = int32_t(page.sheet);
        // The grid holds the floating objects of the sheet it was shown
        // with: another sheet's pictures and charts are loaded for its pages.
        if (switched) {
            m_grid.worksheetDidLoad();
            m_reloadedObjects = true;
        }
    }
    if (notices)
        if (Worksheet* shown = controller ? controller->currentWorksheet() : nullptr)
            notices->setPlace(SheetPlace(*shown));
    SheetPrintFields fields;
    fields.page = int32_t(index + 1);
    fields.pages = int32_t(m_pages.size());
    fields.file = m_fileName;
    fields.date = m_date;
    fields.time = m_time;
    fields.sheet = job.name;
    const double hw = m_grid.getHeaderColumnWidth(), hh = m_grid.getHeaderRowHeight();
    pdf.SaveState();
    pdf.SaveState();
    pdf.TranslateCTM(job.printable.x, job.printable.y);
    // The grid fits its range and header band to the area given: an area
    // of their size at the page's scale keeps that scale, and the band
    // stands left of and above the clip. The sheet's first column and row
    // keep the borders drawn just outside them; a page further on shows
    // none of the cells before it.
    const double s = page.scale;
    const double reach = GridView::kPrintBorderReach * m_grid.PixelsPerTextUnit() * s;
    // With headings the band prints inside the page's room, before its cells.
    const double left = page.cells.col == 0 && !job.headings ? reach : 0;
    const double top = page.cells.row == 0 && !job.headings ? reach : 0;
    pdf.ClipToRect({ -left, -top, job.printable.width + left, job.printable.height + top });
    // The cells of a region drawn with their top left at (x, y).
    auto drawCells = [&](Region cells, double x, double y, bool headings, bool title) {
        pdf.SaveState();
        // The grid takes one cell for the whole sheet: a title of one cell
        // is drawn as two, clipped to the first.
        if (title && cells.rowExtent == 1 && cells.colExtent == 1) {
            pdf.ClipToRect({ x, y, m_grid.getColumnWidth(cells.col) * s, m_grid.getRowHeight(cells.row) * s });
            cells.colExtent = 2;
        }
        const double w = m_grid.XFromCol(cells.col + cells.colExtent) - m_grid.XFromCol(cells.col);
        const double h = m_grid.YFromRow(cells.row + cells.rowExtent) - m_grid.YFromRow(cells.row);
        pdf.TranslateCTM(x, y);
        if (!headings)
            pdf.TranslateCTM(-hw * s, -hh * s);
        m_grid.setPrintHeadings(headings);
        const GraphicsRect area { 0, 0, (w + hw) * s, (h + hh) * s };
        m_grid.setSelectedRegion(cells);
        // The page's own sheet: a one-cell page is not a range to the
        // grid, which then shows the sheet of the page number it is given.
        m_grid.prepareForPrintPage(int32_t(page.sheet), area, pdf);
        m_grid.drawPage(int32_t(page.sheet), pdf, area);
        pdf.RestoreState();
    };
    // A page past the repeated titles shows them above and left of its cells.
    const bool rowTitles = job.titleRows[0] >= 0 && page.cells.row > job.titleRows[1];
    const bool colTitles = job.titleCols[0] >= 0 && page.cells.col > job.titleCols[1];
    const double ty = rowTitles ? job.titleHeight * s : 0, tx = colTitles ? job.titleWidth * s : 0;
    const Region titleRows = RegionMake(
        job.titleRows[0], page.cells.col, job.titleRows[1] - job.titleRows[0] + 1, page.cells.colExtent, false, false);
    const Region titleCols = RegionMake(
        page.cells.row, job.titleCols[0], page.cells.rowExtent, job.titleCols[1] - job.titleCols[0] + 1, false, false);
    if (rowTitles)
        drawCells(titleRows, tx, 0, false, true);
    if (colTitles)
        drawCells(titleCols, 0, ty, false, true);
    if (rowTitles && colTitles)
        drawCells(
            RegionMake(job.titleRows[0], job.titleCols[0], titleRows.rowExtent, titleCols.colExtent, false, false), 0,
            0, false, true);
    drawCells(page.cells, tx, ty, job.headings, false);
    pdf.RestoreState();
    pdf.SetFillColor({ 0, 0, 0, 1 });
    DrawHeaderText(pdf, job.header, job, job.headerY, false, fields);
    DrawHeaderText(pdf, job.footer, job, job.footerY, true, fields);
    pdf.RestoreState();
}

void SheetPagePlan::finish()
{
    if (!m_drawing)
        return;
    m_drawing = false;
    m_drawnSheet = -1;
    end();
}

std::vector<SheetPrintPage> SheetPrintPages(const Region& region, const std::vector<double>& widths,
    const std::vector<double>& heights, const SheetPageSetup& setup, double unitsPerPoint, double printableWidth,
    double printableHeight, size_t maxPages, const SheetFilledBands& filled, double headingWidth, double headingHeight,
    const SheetPrintTitles& titles)
{
    std::vector<SheetPrintPage> pages;
    if (widths.empty() || heights.empty() || !(unitsPerPoint > 0) || !(printableWidth > 0) || !(printableHeight > 0))
        return pages;
    auto sum = [](const std::vector<double>& sizes) {
        double total = 0;
        for (double v : sizes)
            total += std::isfinite(v) && v > 0 ? v : 0;
        return total;
    };
    // Without headings the bands take no room.
    const double bandWidth = setup.headings && std::isfinite(headingWidth) && headingWidth > 0 ? headingWidth : 0;
    const double bandHeight = setup.headings && std::isfinite(headingHeight) && headingHeight > 0 ? headingHeight : 0;
    // Points of paper a grid unit.
    double scale = std::clamp(setup.scale, 10, 400) / 100.0 / unitsPerPoint;
    if (setup.fitToPage) {
        // The one scale that fits the cells on so many pages across and
        // down (0: any number), never above 100 % nor below 10 %.
        double fit = 1 / unitsPerPoint;
        const double across = sum(widths), down = sum(heights);
        // Every page repeats the headings' bands.
        if (setup.fitWidth > 0 && across > 0)
            fit = std::min(fit, printableWidth * setup.fitWidth / (across + bandWidth * setup.fitWidth));
        if (setup.fitHeight > 0 && down > 0)
            fit = std::min(fit, printableHeight * setup.fitHeight / (down + bandHeight * setup.fitHeight));
        scale = std::max(fit, 0.1 / unitsPerPoint);
    }
    // Bands of columns or rows: a new one where the next would pass the
    // room, or where a manual break falls (not under fit to page). Every
    // band is made when only the filled pages are kept (a band holds at
    // least one column or row, so they are bounded by the sheet).
    const size_t bandLimit = filled ? SIZE_MAX : maxPages;
    // A band that starts past the repeated titles has their size less room.
    auto bands = [&](const std::vector<double>& sizes, int32_t first, const std::vector<int32_t>& breaks, double room,
                     int32_t titleEnd, double titleSize) {
        std::vector<std::pair<int32_t, int32_t>> out; // (first, count)
        size_t next = size_t(std::lower_bound(breaks.begin(), breaks.end(), first + 1) - breaks.begin());
        int32_t start = 0;
        double used = 0;
        const double title = std::isfinite(titleSize) && titleSize > 0 ? titleSize * scale : 0;
        for (int32_t k = 0; k < int32_t(sizes.size()); ++k) {
            const double size
                = (std::isfinite(sizes[size_t(k)]) && sizes[size_t(k)] > 0 ? sizes[size_t(k)] : 0) * scale;
            const double bandRoom = first + start > titleEnd && titleEnd >= 0 ? room - title : room;
            bool cut = k > start && used + size > bandRoom + 1e-6;
            if (!setup.fitToPage) {
                while (next < breaks.size() && breaks[next] < first + k)
                    ++next;
                if (next < breaks.size() && breaks[next] == first + k && k > start)
                    cut = true;
            }
            if (cut) {
                out.push_back({ first + start, k - start });
                start = k;
                used = 0;
                if (out.size() > bandLimit)
                    return out;
            }
            used += size;
        }
        out.push_back({ first + start, int32_t(sizes.size()) - start });
        return out;
    };
    // The headings' bands come off every page's room (a band wider than the
    // page leaves room for one column or row a page).
    const auto columns = bands(widths, region.col, setup.colBreaks, std::max(printableWidth - bandWidth * scale, 0.0),
        titles.colEnd, titles.width);
    const auto rows = bands(heights, region.row, setup.rowBreaks, std::max(printableHeight - bandHeight * scale, 0.0),
        titles.rowEnd, titles.height);
    auto add = [&](const std::pair<int32_t, int32_t>& c, const std::pair<int32_t, int32_t>& r) {
        pages.push_back({ RegionMake(r.first, c.first, r.second, c.second, false, false), scale });
    };
    if (filled) {
        std::vector<int32_t> columnStarts, rowStarts;
        for (const auto& c : columns)
            columnStarts.push_back(c.first);
        for (const auto& r : rows)
            rowStarts.push_back(r.first);
        std::vector<std::pair<size_t, size_t>> kept = filled(columnStarts, rowStarts);
        // In print order: down the rows first unless across is asked.
        if (setup.overThenDown) {
            for (auto& [a, b] : kept)
                std::swap(a, b);
        }
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        for (auto [first, second] : kept) {
            if (pages.size() > maxPages)
                break;
            if (setup.overThenDown)
                std::swap(first, second);
            if (first < columns.size() && second < rows.size())
                add(columns[first], rows[second]);
        }
        return pages;
    }
    if (columns.size() * rows.size() > maxPages) {
        pages.resize(maxPages + 1);
        return pages;
    }
    if (setup.overThenDown) {
        for (const auto& r : rows)
            for (const auto& c : columns)
                add(c, r);
    } else {
        for (const auto& c : columns)
            for (const auto& r : rows)
                add(c, r);
    }
    return pages;
}

std::array<std::u16string, 3> SheetHeaderParts(std::u16string_view text, const SheetPrintFields& fields)
{
    std::array<std::u16string, 3> parts;
    // Without a section code the text is centred.
    size_t part = 1;
    auto number = [](int32_t n) {
        std::u16string out;
        for (char c : std::to_string(n))
            out += char16_t(c);
        return out;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'&' || i + 1 >= text.size()) {
            parts[part] += c;
            continue;
        }
        const char16_t code = text[++i];
        switch (code) {
        case u'L':
        case u'l':
            part = 0;
            break;
        case u'C':
        case u'c':
            part = 1;
            break;
        case u'R':
        case u'r':
            part = 2;
            break;
        case u'P':
        case u'p': {
            // &P+n and &P-n offset the number.
            int32_t n = fields.page;
            if (i + 1 < text.size() && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
                const int32_t sign = text[i + 1] == u'+' ? 1 : -1;
                int32_t offset = 0;
                size_t k = i + 2;
                for (; k < text.size() && text[k] >= u'0' && text[k] <= u'9' && offset < 100000; ++k)
                    offset = offset * 10 + (text[k] - u'0');
                if (k > i + 2) {
                    n += sign * offset;
                    i = k - 1;
                }
            }
            parts[part] += number(n);
            break;
        }
        case u'N':
        case u'n':
            parts[part] += number(fields.pages);
            break;
        case u'D':
        case u'd':
            parts[part] += fields.date;
            break;
        case u'T':
        case u't':
            parts[part] += fields.time;
            break;
        case u'F':
        case u'f':
            parts[part] += fields.file;
            break;
        case u'A':
        case u'a':
            parts[part] += fields.sheet;
            break;
        case u'Z':
        case u'z':
            break;
        case u'&':
            parts[part] += u'&';
            break;
        case u'"': {
            // A font name and style: passed over to its closing quote.
            const size_t end = text.find(u'"', i + 1);
            i = end == std::u16string_view::npos ? text.size() : end;
            break;
        }
        default:
            // A size (digits) is passed over; B, I, U, S, X, Y, K... toggle
            // styles the page does not draw.
            if (code >= u'0' && code <= u'9') {
                while (i + 1 < text.size() && text[i + 1] >= u'0' && text[i + 1] <= u'9')
                    ++i;
            } else if (code == u'K' || code == u'k') {
                // &K followed by six hex digits (or a theme colour).
                i = std::min(text.size() - 1, i + 6);
            }
            break;
        }
    }
    return parts;
}

} // namespace kelmo
