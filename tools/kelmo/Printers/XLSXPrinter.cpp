// The XLSX printer. dump FILE styles: the styles part's nine lists as the
// XLSX classes read them, then each cell format resolved through its ids;
// dump FILE shapes: the worksheet drawings with their anchors; extract
// --pictures: the picture parts the sheets show.

#include "FormatPrinter.h"

#include "Command.h"
#include "OutputQuoting.h"
#include "ShapeViews.h"

#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/XLSX/XLSXDocument.h"
#include "Engine/XLSX/XLSXDrawingAnchor.h"
#include "Engine/XLSX/XLSXHelper.h"
#include "Engine/XLSX/XLSXSetupShapeHelper.h"
#include "Engine/XLSX/XLSXSheet.h"
#include "Engine/XLSX/XLSXWorkbook.h"
#include "Engine/XLSX/Styles/XLSXStyles.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelmo::tool {

namespace {

// std::to_chars without a precision gives the shortest digits that read back as the same double,
// whatever the locale: 11.0 prints as "11" and 0.1 as "0.1". No such text of a double needs more
// than 24 characters, so the buffer cannot run out. to_chars writes no terminating null, which is
// why the string is built from the end pointer.
std::string Real(double value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Hex(uint32_t value)
{
    // Room for "0x", the eight digits of the largest uint32_t and the null; leading zeros are not
    // printed, so 26 gives "0x1A".
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

// The kinds a colour states: auto:B, rgb:RRGGBB, theme:N, indexed:N,
// tint:X, joined with ","; "none" for no colour, "-" for no attribute.
std::string Color(XLSXColorSettings* color)
{
    if (!color)
        return "none";
    std::string out;
    // Puts the comma before each part but the first, so a colour with theme 4 and tint 0.5 reads
    // "theme:4,tint:0.5".
    auto add = [&](const std::string& part) { out += (out.empty() ? "" : ",") + part; };
    if (color->IsPresent(XLSXColorSettings::kAuto))
        add(std::string("auto:") + (color->GetAuto() ? "1" : "0"));
    if (color->IsPresent(XLSXColorSettings::kRGB)) {
        char buffer[16];
        // The shift drops the low byte, the alpha, and leaves RRGGBB: 0x1F497DFF prints as
        // "rgb:1F497D". Six digits are forced so that a dark colour keeps its leading zeros.
        std::snprintf(buffer, sizeof buffer, "rgb:%06X", color->GetRGBA() >> 8);
        add(buffer);
    }
    if (color->IsPresent(XLSXColorSettings::kTheme))
        add("theme:" + std::to_string(color->GetTheme()));
    if (color->IsPresent(XLSXColorSettings::kIndexed))
        add("indexed:" + std::to_string(color->GetIndexed()));
    if (color->IsPresent(XLSXColorSettings::kTint))
        add("tint:" + Real(color->GetTint()));
    return out.empty() ? "-" : out;
}

// Gives one line's worth of text without the newline, which callers add. Fill and Border differ
// here: they can span several lines and end each one themselves.
std::string Font(XLSXFontStyle& font)
{
    return "b=" + std::to_string(font.GetBold()) + " i=" + std::to_string(font.GetItalic())
        + " u=" + std::to_string(font.GetUnderline()) + " strike=" + std::to_string(font.GetStrike())
        + " sz=" + Real(font.GetFontSize()) + " name=" + PlainQuoted(font.GetFontName(), "none")
        + " family=" + std::to_string(font.GetFamily()) + " scheme=" + std::to_string(font.GetScheme())
        + " charset=" + std::to_string(font.GetCharset()) + " vertAlign=" + std::to_string(font.GetVertAlign())
        + " outline=" + std::to_string(font.GetOutline()) + " shadow=" + std::to_string(font.GetShadow())
        + " condense=" + std::to_string(font.GetCondense()) + " extend=" + std::to_string(font.GetExtend())
        + " color=" + Color(font.GetColorSettings()) + " presence=" + Hex(font.GetPresenceMask());
}

// The indent is put before the continuation lines only, since the first line follows a label the
// caller has already written. Callers must not add a newline of their own.
std::string Fill(XLSXFillStyle& fill, const std::string& indent)
{
    std::string out = "pattern=" + std::to_string(fill.GetPatternType()) + " fg=" + Color(fill.GetFgColorSettings())
        + " bg=" + Color(fill.GetBgColorSettings()) + " presence=" + Hex(fill.GetPresenceMask()) + "\n";
    // Without a gradient the fill is the one line above; with one, the gradient's line and its
    // stops follow.
    if (XLSXGradientFill* gradient = fill.GetGradientFill()) {
        out += indent + "gradient type=" + std::to_string(gradient->GetGradientType())
            + " degree=" + Real(gradient->GetDegree()) + " left=" + Real(gradient->GetLeft())
            + " right=" + Real(gradient->GetRight()) + " top=" + Real(gradient->GetTop())
            + " bottom=" + Real(gradient->GetBottom()) + "\n";
        for (const Ref<XLSXStop>& stop : gradient->GetStops())
            out += indent + "  stop position=" + Real(stop->GetPosition()) + " color=" + Color(stop->GetColor()) + "\n";
    }
    return out;
}

// Writes the two diagonal flags to finish the caller's line, then an indented line for each side
// that has settings. As with Fill, the text ends with its own newline.
std::string Border(XLSXBorderStyle& border, const std::string& indent)
{
    std::string out = "diagonalUp=" + std::to_string(border.GetDiagonalUp())
        + " diagonalDown=" + std::to_string(border.GetDiagonalDown()) + "\n";
    struct Side {
        const char* name;
        int32_t side;
    };
    // The fixed table sets the order of the output, so two dumps can be compared line by line.
    const Side sides[]
        = { { "left", XLSXBorderStyle::kLeft }, { "right", XLSXBorderStyle::kRight }, { "top", XLSXBorderStyle::kTop },
              { "bottom", XLSXBorderStyle::kBottom }, { "diagonal", XLSXBorderStyle::kDiagonal },
              { "horizontal", XLSXBorderStyle::kHorizontal }, { "vertical", XLSXBorderStyle::kVertical } };
    for (const Side& side : sides) {
        // The side is looked up twice with different flags. One found with true but not with false
        // is still printed, marked empty=1; one not found even with true gets no line.
        XLSXBorderSettings* settings = border.GetBorderSettings(side.side, true);
        if (!settings)
            continue;
        bool empty = !border.GetBorderSettings(side.side, false);
        XLSXColorSettings* color = settings->GetColorSettings();
        // A side without a "color" child has the automatic colour.
        bool own = color && color->GetXMLStyleTag();
        out += indent + side.name + " style=" + std::to_string(settings->GetStyle())
            + " color=" + (own ? Color(color) : std::string("none")) + " empty=" + std::to_string(empty) + "\n";
    }
    return out;
}

// Prints the ids as the format holds them, unresolved. DumpXfList adds what they lead to, so a
// wrong id can be told from a wrong list item.
std::string Xf(XLSXXfStyle& xf)
{
    return "numFmtId=" + std::to_string(xf.GetNumberFormatId()) + " fontId=" + std::to_string(xf.GetFontId())
        + " fillId=" + std::to_string(xf.GetFillId()) + " borderId=" + std::to_string(xf.GetBorderId())
        + " xfId=" + std::to_string(xf.GetXfId()) + " applyNumberFormat=" + std::to_string(xf.GetApplyNumberFormat())
        + " applyFont=" + std::to_string(xf.GetApplyFont()) + " applyFill=" + std::to_string(xf.GetApplyFill())
        + " applyBorder=" + std::to_string(xf.GetApplyBorder()) + " applyAlignment="
        + std::to_string(xf.GetApplyAlignment()) + " applyProtection=" + std::to_string(xf.GetApplyProtection())
        + " quotePrefix=" + std::to_string(xf.GetQuotePrefix()) + " pivotButton=" + std::to_string(xf.GetPivotButton())
        + " presence=" + Hex(xf.GetPresenceMask());
}

// Appends a heading with the count and then one numbered record per format. With resolve set,
// lines starting with "  = " follow each record and show the number format, font, fill and border
// its ids lead to.
void DumpXfList(
    std::string& out, XLSXStyles& styles, const char* name, const std::vector<Ref<XLSXXfStyle>>& list, bool resolve)
{
    out += "# " + std::string(name) + " " + std::to_string(list.size()) + "\n";
    for (size_t i = 0; i < list.size(); ++i) {
        XLSXXfStyle& xf = *list[i];
        out += "xf " + std::to_string(i) + " " + Xf(xf) + "\n";
        if (!resolve)
            continue;
        // In SpreadsheetML a numFmtId names a number format by its id, not by its place in the
        // numFmts list, while fontId, fillId and borderId are places in their lists, counted from
        // 0. The RefPtr keeps the code alive while it is quoted.
        RefPtr<String> code = styles.ResolveNumFmtCode(xf.GetNumberFormatId());
        out += "  = numFmt " + PlainQuoted(code.get(), "none") + "\n";
        // An id that leads to nothing prints "none" and the dump goes on, so a file with broken
        // references can still be looked at. The fill and border lookups below do the same.
        if (XLSXFontStyle* font = styles.GetXLSXFontStyle(xf.GetFontId()))
            out += "  = font " + Font(*font) + "\n";
        else
            out += "  = font none\n";
        if (XLSXFillStyle* fill = styles.GetXLSXFillStyle(xf.GetFillId()))
            out += "  = fill " + Fill(*fill, "    ");
        else
            out += "  = fill none\n";
        if (XLSXBorderStyle* border = styles.GetXLSXBorderStyle(xf.GetBorderId()))
            out += "  = border " + Border(*border, "    ");
        else
            out += "  = border none\n";
        // Alignment and protection are read from the format itself, not through an id, so these
        // two lines have no "none" case.
        out += "  = alignment horizontal=" + std::to_string(xf.GetHorizontalAlignment())
            + " vertical=" + std::to_string(xf.GetVerticalAlignment()) + " indent=" + std::to_string(xf.GetIndent())
            + " wrap=" + std::to_string(xf.GetWrapText()) + " rotation=" + std::to_string(xf.GetTextRotation())
            + " shrink=" + std::to_string(xf.GetShrinkToFit()) + " readingOrder=" + std::to_string(xf.GetReadingOrder())
            + " justifyLastLine=" + std::to_string(xf.GetJustifyLastLine()) + "\n";
        out += "  = protection locked=" + std::to_string(xf.GetLocked()) + " hidden=" + std::to_string(xf.GetHidden())
            + "\n";
    }
}

// Each list gets its "# name count" line even when it is empty, as in "# dxfs 0", and its items
// are numbered from 0. Those numbers are what the ids in the xf records count by, except for
// number formats, which are found by the id printed beside them.
std::string DumpXLSXStyles(XLSXStyles& styles)
{
    std::string out;
    const auto& numFmts = styles.GetXLSXNumFmtStyles();
    out += "# numFmts " + std::to_string(numFmts.size()) + "\n";
    for (size_t i = 0; i < numFmts.size(); ++i)
        out += "numFmt " + std::to_string(i) + " id=" + std::to_string(numFmts[i]->GetNumFmtId())
            + " code=" + PlainQuoted(numFmts[i]->GetFormatCode(), "none") + "\n";
    const auto& fonts = styles.GetXLSXFontStyles();
    out += "# fonts " + std::to_string(fonts.size()) + "\n";
    for (size_t i = 0; i < fonts.size(); ++i)
        out += "font " + std::to_string(i) + " " + Font(*fonts[i]) + "\n";
    const auto& fills = styles.GetXLSXFillStyles();
    out += "# fills " + std::to_string(fills.size()) + "\n";
    for (size_t i = 0; i < fills.size(); ++i)
        out += "fill " + std::to_string(i) + " " + Fill(*fills[i], "  ");
    const auto& borders = styles.GetXLSXBorderStyles();
    out += "# borders " + std::to_string(borders.size()) + "\n";
    for (size_t i = 0; i < borders.size(); ++i)
        out += "border " + std::to_string(i) + " " + Border(*borders[i], "  ");
    // These formats are listed with their ids only; the resolved lines are written for cellXfs,
    // the list that cells refer to.
    DumpXfList(out, styles, "cellStyleXfs", styles.GetXLSXCellStyleXfs(), false);
    DumpXfList(out, styles, "cellXfs", styles.GetXLSXCellXfs(), true);
    // The xfId of a named cell style points into cellStyleXfs, not into cellXfs.
    const auto& cellStyles = styles.GetXLSXCellStyles();
    out += "# cellStyles " + std::to_string(cellStyles.size()) + "\n";
    for (size_t i = 0; i < cellStyles.size(); ++i) {
        XLSXCellStyle& style = *cellStyles[i];
        out += "cellStyle " + std::to_string(i) + " name=" + PlainQuoted(style.GetName(), "none")
            + " xfId=" + std::to_string(style.GetXfId()) + " builtinId=" + std::to_string(style.GetBuiltinId())
            + " iLevel=" + std::to_string(style.GetiLevel()) + " hidden=" + std::to_string(style.GetHidden())
            + " customBuiltin=" + std::to_string(style.GetCustomBuiltin()) + "\n";
    }
    const auto& dxfs = styles.GetXLSXDxfStyles();
    out += "# dxfs " + std::to_string(dxfs.size()) + "\n";
    // A dxf holds only the properties it changes, so a part it lacks gets no line at all, unlike
    // the "none" of a resolved cell format. The printed presence masks are raw bits.
    for (size_t i = 0; i < dxfs.size(); ++i) {
        XLSXDxfStyle& dxf = *dxfs[i];
        out += "dxf " + std::to_string(i) + " presence=" + Hex(dxf.GetPresenceMask()) + "\n";
        if (XLSXNumFmtStyle* numFmt = dxf.GetNumFmtStyle())
            out += "  numFmt id=" + std::to_string(numFmt->GetNumFmtId())
                + " code=" + PlainQuoted(numFmt->GetFormatCode(), "none") + "\n";
        if (XLSXFontStyle* font = dxf.GetFontStyle())
            out += "  font " + Font(*font) + "\n";
        if (XLSXFillStyle* fill = dxf.GetFillStyle())
            out += "  fill " + Fill(*fill, "    ");
        if (XLSXBorderStyle* border = dxf.GetBorderStyle())
            out += "  border " + Border(*border, "    ");
        if (XLSXAlignment* alignment = dxf.GetAlignment())
            out += "  alignment horizontal=" + std::to_string(alignment->GetHorizontal()) + " vertical="
                + std::to_string(alignment->GetVertical()) + " indent=" + std::to_string(alignment->GetIndent())
                + " wrap=" + std::to_string(alignment->GetWrapText()) + " presence=" + Hex(alignment->GetPresenceMask())
                + "\n";
    }
    const auto& tableStyles = styles.GetXLSXTableStyles();
    out += "# tableStyles " + std::to_string(tableStyles.size()) + "\n";
    for (size_t i = 0; i < tableStyles.size(); ++i)
        out += "tableStyle " + std::to_string(i) + " name=" + PlainQuoted(tableStyles[i]->GetName(), "none") + "\n";
    return out;
}

// The column and its offset come first, then the row and its offset: column 1, offset 0, row 4,
// offset 12700 gives "1,0,4,12700".
std::string MarkerText(const XLSXCellMarker& marker)
{
    return std::to_string(marker.col) + "," + std::to_string(marker.colOff) + "," + std::to_string(marker.row) + ","
        + std::to_string(marker.rowOff);
}

// A worksheet drawing: before the objects of each anchor, a line
// "anchor kind=two from=COL,COLOFF,ROW,ROWOFF to=..." ("kind=one from=...
// ext=CX,CY", "kind=absolute pos=X,Y ext=CX,CY"), cells from 0, EMU.
// The points an anchor spans, across and down: its size, or for a two-cell
// anchor the columns and rows between its corners with their offsets. The
// walk is held to the sheet's bounds.
std::pair<double, double> AnchorSize(const XLSXDrawingAnchor& anchor, const Worksheet* sheet)
{
    // An inch is 914400 EMU and 72 points, and 914400 / 72 = 12700.
    constexpr double kEMUPerPoint = 12700;
    // One-cell and absolute anchors carry their own extent, so neither cells nor a sheet are
    // needed for them.
    if (anchor.kind != XLSXDrawingAnchor::Kind::TwoCell)
        return { double(anchor.cx) / kEMUPerPoint, double(anchor.cy) / kEMUPerPoint };
    // Without the sheet there are no column widths to add up. The zero size makes
    // SizeChartsByAnchors leave the chart as it is.
    if (!sheet)
        return { 0, 0 };
    // Adds the whole cells from the first corner up to, but not including, the second, then
    // corrects by the offsets. From column 1 at 127000 EMU to column 3 at 254000, with columns 50
    // points wide, this is 50 + 50 + 127000 / 12700 = 110 points. Corners in the same cell add no
    // cell and leave the offsets' difference. Reversed corners can give a negative length, which
    // the caller rejects.
    auto span = [](int64_t from, int64_t fromOff, int64_t to, int64_t toOff, int64_t limit, auto size) {
        // Indexes come from the file, so both are clamped before the loop: a huge one would
        // otherwise keep it running for a very long time and overflow the int32_t cast. The
        // largest index passed to size is limit - 1.
        from = std::clamp<int64_t>(from, 0, limit);
        to = std::clamp<int64_t>(to, 0, limit);
        double length = 0;
        for (int64_t i = from; i < to; ++i)
            length += size(int32_t(i));
        return length + double(toOff - fromOff) / kEMUPerPoint;
    };
    // 16384 columns and, below, 1048576 rows are the bounds of an XLSX worksheet.
    const double width = span(anchor.from.col, anchor.from.colOff, anchor.to.col, anchor.to.colOff, 16384,
        [sheet](int32_t col) { return sheet->GetColWidth(col); });
    const double height = span(anchor.from.row, anchor.from.rowOff, anchor.to.row, anchor.to.rowOff, 1048576,
        [sheet](int32_t row) { return sheet->GetRowHeight(row); });
    return { width, height };
}

// A sheet's chart frames hold no size of their own: the anchors give it.
void SizeChartsByAnchors(const XLSXSetupShapeHelper::ReadDrawing& drawing, const Workbook* workbook)
{
    // The sheet stays null when there is no workbook or no worksheet of that name. Two-cell
    // anchors then give no size, while the other kinds can still size their charts.
    const Worksheet* sheet = workbook ? workbook->FindWorksheetByName(drawing.sheetName.get()) : nullptr;
    for (const XLSXDrawingAnchor& anchor : drawing.anchors) {
        // An anchor owns objectCount objects from firstObject on. The second test stops at the end
        // of the group if the range reaches past it. Only direct members of the group are looked
        // at, not charts inside nested groups.
        for (uint32_t i = anchor.firstObject;
             i < anchor.firstObject + anchor.objectCount && i < drawing.shapes->GetSubObjectCount(); ++i) {
            auto* chart = DynamicCast<KelmoChartBase>(drawing.shapes->GetObjectAtIndex(i));
            double left = 0, top = 0, right = 0, bottom = 0;
            if (!chart)
                continue;
            // A chart whose extent already has a width and a height keeps it; the anchor is only a
            // fallback for an empty one.
            chart->GetExtent(&left, &top, &right, &bottom);
            if (right - left > 0 && bottom - top > 0)
                continue;
            const auto [width, height] = AnchorSize(anchor, sheet);
            // Zero, negative, NaN and infinite sizes are dropped here and the chart stays unsized.
            // Dividing by 72 turns points into inches, so 144 points become 2; the left and top
            // already there are kept.
            if (width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height))
                chart->SetExtent_(left, top, left + width / 72, top + height / 72);
        }
    }
}

// Merges two sequences, the group's objects and the anchors, into one listing. With five objects
// and one anchor that has firstObject 1 and objectCount 2, the output is object 0, the anchor
// line, objects 1 and 2, then objects 3 and 4. The anchors are taken in the order given and should
// be ascending by firstObject, or objects appear under the wrong line.
std::string DumpSheetDrawing(const KelmoObjectGroup& container, const std::vector<XLSXDrawingAnchor>& anchors)
{
    std::string out;
    uint32_t count = container.GetSubObjectCount();
    uint32_t next = 0;
    // Prints objects from the shared cursor up to end. The cursor only moves forward, so no index
    // is printed twice even if anchors overlap, and an end past the group is cut at count.
    auto objectsUpTo = [&](uint32_t end) {
        for (; next < end && next < count; ++next) {
            if (KelmoObjectBase* object = container.GetObjectAtIndex(next))
                out += DumpShapeObject(*object, 0);
        }
    };
    for (const XLSXDrawingAnchor& anchor : anchors) {
        // Objects before this anchor's first one that no earlier anchor claimed are written ahead
        // of its line.
        objectsUpTo(anchor.firstObject);
        // Used by the one-cell and absolute kinds only; a two-cell anchor's size follows from its
        // two corners.
        std::string extent = " ext=" + std::to_string(anchor.cx) + "," + std::to_string(anchor.cy);
        switch (anchor.kind) {
        case XLSXDrawingAnchor::Kind::TwoCell:
            out += "anchor kind=two from=" + MarkerText(anchor.from) + " to=" + MarkerText(anchor.to) + "\n";
            break;
        case XLSXDrawingAnchor::Kind::OneCell:
            out += "anchor kind=one from=" + MarkerText(anchor.from) + extent + "\n";
            break;
        case XLSXDrawingAnchor::Kind::Absolute:
            out += "anchor kind=absolute pos=" + std::to_string(anchor.x) + "," + std::to_string(anchor.y) + extent
                + "\n";
            break;
        }
        objectsUpTo(anchor.firstObject + anchor.objectCount);
    }
    // Whatever the anchors left over is still listed, and with no anchors this prints the whole
    // group.
    objectsUpTo(count);
    return out;
}

// Keeps no state, so one const instance serves every call. The methods return false, with the
// output untouched, when the package is not an XLSX one; text and lists are appended to what the
// caller already has.
class XLSXFormatPrinter final : public FormatPrinter {
public:
    bool PrintStyles(ServiceDocument& document, const std::string& path, std::string& out) const override
    {
        auto* xlsx = DynamicCast<XLSXDocument>(document.GetPackage());
        if (!xlsx)
            return false;
        XLSXWorkbook* workbook = xlsx->GetXLSXWorkbook();
        // The package is known to be XLSX by now, so a missing workbook is reported as an error
        // and not as the false that means another format.
        if (!workbook)
            throw CommandError { path + ": the workbook part cannot be read" };
        out += DumpXLSXStyles(*workbook->GetXLSXStyles());
        return true;
    }
    bool PrintShapes(ServiceDocument& document, const std::string&, std::string& out) const override
    {
        auto* xlsx = DynamicCast<XLSXDocument>(document.GetPackage());
        if (!xlsx)
            return false;
        // The workbook model too: chart categories read its cells.
        for (const XLSXSetupShapeHelper::ReadDrawing& drawing :
            XLSXSetupShapeHelper::ReadWorksheetDrawings(*xlsx, document.GetWorkbook()))
            out += "# part " + drawing.part->UTF8() + "\n" + DumpSheetDrawing(drawing.shapes, drawing.anchors);
        return true;
    }
    bool PrintCharts(ServiceDocument& document, std::string& out) const override
    {
        auto* xlsx = DynamicCast<XLSXDocument>(document.GetPackage());
        if (!xlsx)
            return false;
        // Declared outside the loop, so the count is not started anew for each sheet's drawing.
        uint32_t number = 0;
        for (const XLSXSetupShapeHelper::ReadDrawing& drawing :
            XLSXSetupShapeHelper::ReadWorksheetDrawings(*xlsx, document.GetWorkbook())) {
            // Changes the chart objects in place, so it has to run before they are dumped.
            // PrintShapes does not do this and shows the frames as they were read.
            SizeChartsByAnchors(drawing, document.GetWorkbook());
            DumpChartsOf(drawing.shapes, "sheet:" + drawing.sheetName->UTF8(), number, out);
        }
        return true;
    }
    bool ListSheetPictures(ServiceDocument& document, std::vector<Ref<String>>& parts) const override
    {
        auto* xlsx = DynamicCast<XLSXDocument>(document.GetPackage());
        // Another format and an unreadable workbook both answer false here; PrintStyles throws for
        // the second.
        XLSXWorkbook* workbook = xlsx ? xlsx->GetXLSXWorkbook() : nullptr;
        if (!workbook)
            return false;
        for (uint32_t i = 0; i < workbook->GetSheetCount(); ++i) {
            if (XLSXSheet* sheet = workbook->GetSheet(i)) {
                // Parts are appended in sheet order with no check for repeats: one listed by two
                // sheets is added twice.
                for (const Ref<String>& part : sheet->GetPictureParts())
                    parts.push_back(part);
            }
        }
        return true;
    }
    // Finds the chart sheets by elimination and records each with the number of worksheets that
    // stand before it. It needs both the workbook's XML, which names all sheets in order, and the
    // cell model, which knows the worksheets; without either it answers false.
    bool ChartSheets(ServiceDocument& document, std::vector<ChartSheetPage>& pages) const override
    {
        auto* xlsx = DynamicCast<XLSXDocument>(document.GetPackage());
        Workbook* cells = document.GetWorkbook();
        XMLDocument* tree = xlsx ? xlsx->GetWorkbookXMLDocument() : nullptr;
        XMLTag* root = tree ? tree->GetRootTag() : nullptr;
        if (!root || !cells)
            return false;
        // A sheet the workbook holds no worksheet of, whose drawing holds a
        // chart, is a chart sheet. The drawings are read only for a
        // workbook that names such a sheet.
        std::vector<XLSXSetupShapeHelper::ReadDrawing> drawings;
        bool read = false;
        // Answers the first chart directly in the drawing of the named sheet, or null. The
        // drawings are read at the first call and kept for later ones, so several chart sheets
        // cost one reading.
        auto chartOf = [&](const String& name) -> RefPtr<KelmoChartBase> {
            if (!read) {
                drawings = XLSXSetupShapeHelper::ReadWorksheetDrawings(*xlsx, cells);
                read = true;
            }
            for (const XLSXSetupShapeHelper::ReadDrawing& drawing : drawings) {
                if (drawing.sheetName->View() != name.View())
                    continue;
                for (uint32_t i = 0; i < drawing.shapes->GetSubObjectCount(); ++i)
                    if (auto* chart = DynamicCast<KelmoChartBase>(drawing.shapes->GetObjectAtIndex(i)))
                        return chart;
            }
            return nullptr;
        };
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i) {
            XMLTag* sheets = root->GetSubTag(i);
            if (DrawingMLScope::Local(sheets) != u"sheets")
                continue;
            // Counts the worksheets passed so far, which gives a chart sheet its place. For the
            // sheets Data, Chart1, More, Chart2 the pages are Chart1 with 1 and Chart2 with 2;
            // chart sheets do not raise the count.
            uint32_t worksheets = 0;
            for (uint32_t k = 0; k < sheets->GetSubTagCount(); ++k) {
                XMLTag* sheet = sheets->GetSubTag(k);
                RefPtr<String> name = DrawingMLScope::Attr(sheet, u"name");
                if (!name)
                    continue;
                // This comes before the test of the state, so hidden worksheets are counted too.
                // Leaving them out would shift the place of every later chart sheet.
                if (cells->FindWorksheetByName(name.get())) {
                    ++worksheets;
                    continue;
                }
                // A hidden chart sheet yields no page. A sheet without the attribute is visible.
                RefPtr<String> state = DrawingMLScope::Attr(sheet, u"state");
                if (state && (state->View() == u"hidden" || state->View() == u"veryHidden"))
                    continue;
                // A sheet that is neither a worksheet nor has a chart is passed over without an
                // error.
                if (RefPtr<KelmoChartBase> chart = chartOf(*name))
                    pages.push_back({ worksheets, chart.releaseNonNull() });
            }
            // Only the first "sheets" element is used.
            break;
        }
        // True also when no chart sheet was found; pages then gets nothing new.
        return true;
    }
};

} // namespace

const FormatPrinter& XLSXPrinter()
{
    // Built at the first call, which C++ makes safe between threads, and the reference stays valid
    // until static destruction.
    static const XLSXFormatPrinter kPrinter;
    return kPrinter;
}

} // namespace kelmo::tool
