/*
 * Turns drawing objects held in memory into indented text, one line per object, with two spaces
 * for each level of depth. A recursive walk classifies an object, writes its geometry, fill and
 * outline, adds the finer model values on the same line and then descends into text, chart data,
 * table cells or members. Helpers return text fragments or append to one output string passed by
 * reference, so the order of the calls is the order of the output. A second walk looks only for
 * charts, numbers them and can hand each one to a visitor kept in a file-wide pointer. That
 * pointer is set and restored by a scope object, and the rest keeps no state between calls.
 */
#include "ShapeViews.h"

#include "OutputQuoting.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Lists/ListLevelStyle.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoGraduationColor.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelmo::tool {

namespace {

// Converts inches to whole EMU, 914400 to the inch, so 1.5 inches gives 1371600.
long long EMU(double inches)
{
    double emu = std::round(inches * 914400);
    // The cast to long long is undefined for values it cannot hold, so the bound of 9e18 stays
    // just under the type's maximum of about 9.22e18. NaN, infinity and anything larger become 0.
    return std::isfinite(emu) && std::fabs(emu) < 9e18 ? static_cast<long long>(emu) : 0;
}

// Drops the lowest byte of the colour and prints the upper three as RRGGBB: 0xFF000080 gives
// "FF0000". Use Rgba where the alpha byte matters.
std::string Hex(uint32_t color)
{
    // Six digits and the terminating zero need seven bytes, and the mask keeps the number from
    // growing past six digits.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(color >> 8 & 0xFFFFFF));
    return buffer;
}

// Three decimals at a fixed width after the point, so 0.5 prints as "0.500". NaN and infinity
// print as "0.000", which keeps platform spellings such as "inf" out of the output.
std::string FixedThree(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", std::isfinite(value) ? value : 0.0);
    return buffer;
}

// The short fill field shared by objects, table cells and page backgrounds. A null fill means the
// object has no fill style of its own and prints "default", which is distinct from type 0, an
// explicit "none".
std::string FillText(const KelmoFillStyle* fill)
{
    if (!fill)
        return "fill=default";
    switch (fill->GetFillType()) {
    case 0:
        return "fill=none";
    case 1: {
        std::string text = "fill=solid:" + Hex(fill->GetColor_());
        if (fill->GetOpacity() < 1)
            text += "@" + FixedThree(fill->GetOpacity());
        return text;
    }
    case 2:
        return "fill=picture";
    case 3:
        return "fill=gradient";
    case 4:
        return "fill=pattern";
    default:
        // A type without a name here still prints its number, so it stays visible in the dump.
        return "fill=" + std::to_string(fill->GetFillType());
    }
}

// Inches with four decimals; anything not finite prints as 0.
std::string Inches(double value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.4f", std::isfinite(value) ? value : 0.0);
    return buffer;
}

// Prints all four bytes, alpha last, so 0xFF000080 gives "FF000080" where Hex would give "FF0000".
std::string Rgba(uint32_t color)
{
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(color));
    return buffer;
}

// What the model holds beyond the file's own values: the box in inches,
// the fill's colours (RRGGBBAA), stops or crop, the line's points, colour,
// dash and arrowheads, the 3-D bevels, depth and contour, and the adjust
// values.
std::string ModelDetail(KelmoGraphicObjectBase& graphic)
{
    // The model stores the start and end edges, so width and height are end minus start. Edges at
    // 1 and 2.5 inches print a position of 1.0000 and a size of 1.5000.
    double x = graphic.GetPositionX_(), y = graphic.GetPositionY_();
    std::string text = " box=" + Inches(x) + "," + Inches(y) + "," + Inches(graphic.GetEndX_() - x) + ","
        + Inches(graphic.GetEndY_() - y);
    // The type numbers are those FillText names: 1 is solid, 2 a picture and 3 a gradient. Other
    // types have no detail to add, and an object without a fill style adds nothing.
    if (const KelmoFillStyle* fill = graphic.GetFillStyle()) {
        switch (fill->GetFillType()) {
        case 1:
            text += " fillRGBA=" + Rgba(fill->GetColor_());
            break;
        case 2: {
            // The crop values start at 0 so that the line has defined numbers whatever GetCropInfo
            // fills in.
            double l = 0, t = 0, r = 0, b = 0;
            fill->GetCropInfo(&l, &t, &r, &b);
            text += " crop=" + FixedThree(l) + "," + FixedThree(t) + "," + FixedThree(r) + "," + FixedThree(b);
            break;
        }
        case 3:
            if (KelmoGradient* gradient = fill->GetGradient()) {
                // Stops are written as position:RRGGBBAA with semicolons between them, for example
                // "stops=0.000:FF0000FF;1.000:0000FFFF". The field stays empty when the gradient
                // has no stop array, and the angle follows in either case.
                text += " stops=";
                MutableArray* stops = gradient->GetGraduationColors();
                for (uint32_t i = 0; stops && i < stops->Count(); ++i) {
                    if (auto* stop = stops->At<KelmoGraduationColor>(i))
                        text += (i ? ";" : "") + FixedThree(stop->GetPercentage()) + ":" + Rgba(stop->GetColor_());
                }
                text += " angle=" + FixedThree(gradient->GetAngle());
            }
            break;
        default:
            break;
        }
    }
    // The first test must come before the second, which already reads the line style. The
    // thickness is printed in points as the model holds it, while the "line=" field of DumpObject
    // gives the same thickness in EMU.
    if (graphic.HasLineStyle_() && graphic.GetLineStyle()->GetHasLine()) {
        KelmoLineStyle* line = graphic.GetLineStyle();
        text += " linePt=" + FixedThree(line->GetThickness()) + " lineRGBA=" + Rgba(line->GetColor_())
            + " dash=" + std::to_string(line->GetStyle());
    }
    // Arrowheads exist only on shapes of this class, so other objects skip the block. Each end is
    // tested on its own, and the fields read style:length:width:angle.
    if (auto* withLine = DynamicCast<KelmoComplexShapeWithLine>(&graphic)) {
        auto arrow = [](const char* name, const DorvelArrowhead& head) {
            return std::string(" ") + name + "=" + std::to_string(head.GetStyle()) + ":"
                + FixedThree(head.GetSideLength()) + ":" + FixedThree(head.GetWidth()) + ":"
                + FixedThree(head.GetAngle());
        };
        if (withLine->HasStartArrowhead_())
            text += arrow("head", *withLine->GetStartArrowhead());
        if (withLine->HasEndArrowhead_())
            text += arrow("tail", *withLine->GetEndArrowhead());
    }
    if (graphic.Has3DFormatStyle_()) {
        // Bevels as kind:width:height in points, only those that are set.
        Kelmo3DFormatStyle* format = graphic.Get3DFormatStyle();
        if (format->GetBevelTopStyle())
            text += " bevelT=" + std::to_string(format->GetBevelTopStyle()) + ":"
                + FixedThree(format->GetBevelTopWidth()) + ":" + FixedThree(format->GetBevelTopHeight());
        if (format->GetBevelBottomStyle())
            text += " bevelB=" + std::to_string(format->GetBevelBottomStyle()) + ":"
                + FixedThree(format->GetBevelBottomWidth()) + ":" + FixedThree(format->GetBevelBottomHeight());
        // Depth, contour and surface angle are written only when they differ from their neutral
        // value of 0, which keeps plain shapes short.
        if (format->GetDepth() > 0)
            text += " depthPt=" + FixedThree(format->GetDepth());
        if (format->GetSize() > 0)
            text += " contourPt=" + FixedThree(format->GetSize());
        if (format->HasSurfaceLighting())
            text += " lightRig=" + std::to_string(format->GetSurfaceLighting());
        if (format->GetAngleSurface() != 0)
            text += " surfaceAngle=" + FixedThree(format->GetAngleSurface());
    }
    if (auto* shape = DynamicCast<KelmoComplexShape>(&graphic); shape && shape->GetAdjustors()) {
        // Collected apart from the line so that " adj=" appears only when at least one adjustor
        // was found. An array that is empty, or holds no adjustors, leaves no trace.
        std::string values;
        for (const RefPtr<Object>& element : shape->GetAdjustors()->Elements()) {
            if (auto* adjustor = DynamicCast<KelmoAdjustor>(element.get())) {
                char buffer[64];
                // Values are rounded to whole numbers. Adjustors 0 and 1 with 50000 and 25000 give
                // "adj=0:50000;1:25000". The separator depends on the text gathered so far, so a
                // skipped element leaves no stray semicolon.
                std::snprintf(buffer, sizeof buffer, "%s%u:%.0f", values.empty() ? "" : ";",
                    static_cast<unsigned>(adjustor->m_uiAdjId),
                    std::isfinite(adjustor->m_dAdjust) ? adjustor->m_dAdjust : 0.0);
                values += buffer;
            }
        }
        if (!values.empty())
            text += " adj=" + values;
    }
    return text;
}

// ---- Shape text (text bodies) ----
// Under a shape, one line per paragraph ("para algn=N lvl=N list=TYPE
// start=N bullet=C"), then one per run ("run "TEXT" b= i= u= sz= color=
// font="), each value only when the run's own style sets it.
// A slide's line separator reads as the same line break as a vertical tab.
std::u16string ShapeViewText(const String* text)
{
    // A null string becomes an empty one, so callers may pass optional text directly. The copy is
    // needed because the replacement works in place.
    std::u16string value(text ? text->View() : std::u16string_view());
    std::replace(value.begin(), value.end(), u'\u2028', u'\v');
    return value;
}

// Writes one run line at the given depth. A run without a character style still gets its quoted
// text.
void DumpRun(const TextRun& run, int depth, std::string& out)
{
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += "run " + PlainQuotedKeepingTabs(ShapeViewText(run.GetText_()));
    if (CharacterStyle* style = run.GetCharacterStyle()) {
        // One flag serves bold and then italic. The return value says whether the style sets the
        // property and the flag holds its value, so "b=0" means explicitly not bold, while a
        // missing field means the run does not decide it.
        bool flag = false;
        if (style->GetBold(&flag))
            out += std::string(" b=") + (flag ? "1" : "0");
        if (style->GetItalic(&flag))
            out += std::string(" i=") + (flag ? "1" : "0");
        if (style->HasBits(CharacterStyle::kUnderline))
            out += std::string(" u=") + (style->GetUnderline_() ? "1" : "0");
        if (style->HasBits(CharacterStyle::kFontSize))
            out += " sz=" + FixedThree(style->GetFontSize_());
        uint32_t color = 0;
        // Both conditions are needed: the style must set a colour, and that colour must resolve to
        // a value. If either fails, no colour is printed rather than the initial 0, which would
        // read as black.
        if (style->HasBits(CharacterStyle::kTextColor) && style->GetTextColorInternalEx(&color, false))
            out += " color=" + Hex(color);
        // An explicit font name wins. The theme markers, +mj for headings and +mn for body text,
        // are considered only without one, so at most one font field appears.
        if (style->GetFontName_())
            out += " font=" + PlainQuotedKeepingTabs(ShapeViewText(style->GetFontName_()));
        else if (style->GetUseThemeHeadingFont_())
            out += " font=+mj";
        else if (style->GetUseThemeBodyFont_())
            out += " font=+mn";
    }
    out += "\n";
}

// Follows the chain from the shape to its text object, embedded document, content and first
// section. Every link may be missing, and then nothing is written. Called for plain shapes and for
// the rectangle of a table cell.
void DumpText(KelmoGraphicObjectBase& shape, int depth, std::string& out)
{
    // The reference is held until the function returns, while the raw pointers below are reached
    // through it.
    RefPtr<KelmoDocumentObject> text = shape.GetEmbeddedText(false);
    auto* document = text ? DynamicCast<EmbeddedDocument>(text->GetEmbeddedDocument()) : nullptr;
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // Only the first object of the content is read, and it must be a section.
    auto* section = content ? DynamicCast<Section1>(content->GetObject(0)) : nullptr;
    if (!section)
        return;
    for (uint32_t i = 0; i < section->GetObjectCount(); ++i) {
        // Objects of the section that are not paragraphs are skipped without a line.
        auto* paragraph = DynamicCast<Paragraph1>(section->GetObject(i));
        if (!paragraph)
            continue;
        out.append(static_cast<size_t>(depth) * 2, ' ');
        out += "para";
        if (ParagraphStyleBase* style = paragraph->GetParagraphStyle()) {
            if (style->HasBits(ParagraphStyleBase::kAlignment))
                out += " algn=" + std::to_string(style->GetAlignment_());
            out += " lvl=" + std::to_string(style->GetListIndentLevel_());
            if (auto* level = DynamicCast<NonDocumentListLevelStyle>(style->GetListLevelStyle())) {
                out += " list=" + std::to_string(level->GetListType());
                // The start number is written only for list types from 3 upwards; lower types show
                // just the type and, when there is one, the bullet.
                if (level->GetListType() >= 3)
                    out += " start=" + std::to_string(level->GetStartAt());
                if (level->GetBulletChar())
                    out += " bullet=" + PlainQuotedKeepingTabs(ShapeViewText(level->GetBulletChar()));
            }
        }
        out += "\n";
        for (uint32_t r = 0; r < paragraph->GetObjectCount(); ++r) {
            // Runs go one level below their paragraph. Other inline objects are left out.
            if (auto* run = DynamicCast<TextRun>(paragraph->GetObject(r)))
                DumpRun(*run, depth + 1, out);
        }
    }
}

// ---- Charts ----
// "plot kind=KIND style=N legend=0|1 title="TEXT"", then one line per
// series slot: "series idx=N name="NAME" color=RRGGBB" followed by
// "cats=A|B|C" (the chart's categories) and "vals=1|2|3" (empty slots
// empty).
std::string ChartKind(const KelmoChartBase& chart)
{
    // The first matching cast decides, so a more specific class has to be told apart inside the
    // branch of its base or tested before it.
    if (auto* bar = DynamicCast<KelmoBarChart>(&chart))
        return bar->GetVertical() ? "col" : "bar";
    // The of-pie test sits inside the pie branch and comes before the doughnut flag, so an of-pie
    // chart is never reported as a pie or doughnut.
    if (auto* pie = DynamicCast<KelmoPieChart>(&chart))
        return DynamicCast<KelmoOfPieChart>(&chart) ? "ofPie" : pie->GetDoughnut() ? "doughnut" : "pie";
    if (auto* line = DynamicCast<KelmoLineChart>(&chart))
        return line->GetArea() ? "area" : "line";
    if (DynamicCast<KelmoScatterChart>(&chart))
        return "scatter";
    if (DynamicCast<KelmoSurfaceChart>(&chart))
        return "surface";
    if (DynamicCast<KelmoRadarChart>(&chart))
        return "radar";
    if (DynamicCast<KelmoBubbleChart>(&chart))
        return "bubble";
    if (DynamicCast<KelmoStockChart>(&chart))
        return "stock";
    return "chart";
}

std::string ChartNumber(double value)
{
    // The shortest text that reads back as the same number.
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer is large enough and
    // the error code needs no check. to_chars writes no terminating zero, hence the string is
    // built from the end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::isfinite(value) ? value : 0.0);
    return std::string(buffer, result.ptr);
}

// Writes the plot line and then one line per series slot, all at the same depth.
void DumpChart(const KelmoChartBase& chart, int depth, std::string& out)
{
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += "plot kind=" + ChartKind(chart) + " style=" + std::to_string(chart.GetStyleId());
    out += std::string(" legend=") + (chart.GetShowLegend() ? "1" : "0");
    if (chart.Get3D())
        out += " 3d=1";
    if (chart.GetTitle())
        out += " title=" + PlainQuotedKeepingTabs(ShapeViewText(chart.GetTitle()));
    out += "\n";
    // The categories belong to the chart, so they are joined once and repeated on each series
    // line.
    std::string categories;
    for (uint32_t c = 0; c < chart.GetDataCategoryCount(); ++c) {
        KelmoDataCategory* category = chart.GetDataCategory(c);
        // The separator goes in even when a category has no label, which keeps positions aligned
        // with the values: labels A, none and C give "A||C".
        if (c)
            categories += "|";
        if (category && category->GetLabel())
            categories += category->GetLabel()->UTF8();
    }
    for (uint32_t i = 0; i < chart.GetDataSeriesCount(); ++i) {
        KelmoDataSeries* series = chart.GetDataSeries(i);
        out.append(static_cast<size_t>(depth) * 2, ' ');
        out += "series idx=" + std::to_string(i);
        // An empty series slot still prints its index, so the numbering of later series matches
        // the chart's own.
        if (series) {
            if (series->GetLabel())
                out += " name=" + PlainQuotedKeepingTabs(ShapeViewText(series->GetLabel()));
            out += " color=" + Hex(series->GetColor_());
            out += " cats=" + PlainQuotedKeepingTabs(ShapeViewText(String::CreateFromUTF8Lossy(categories).get()));
            std::string values;
            for (uint32_t v = 0; v < series->GetDataValueCount(); ++v) {
                if (v)
                    values += "|";
                // A missing value leaves its place empty, so 1, nothing and 3 give "1||3", which
                // differs from a value of 0.
                if (KelmoDataValue* value = series->GetDataValue(v))
                    values += ChartNumber(value->GetYValue());
            }
            out += " vals=" + values;
        }
        out += "\n";
    }
}

// The recursive core behind DumpShapeObject and DumpShapes. It finishes the object's own line
// first and then writes its contents one level deeper. Objects that are not graphic objects leave
// no output at all.
void DumpObject(KelmoObjectBase& object, int depth, std::string& out)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(&object);
    if (!graphic)
        return;
    out.append(static_cast<size_t>(depth) * 2, ' ');
    auto* group = DynamicCast<KelmoObjectGroup>(&object);
    auto* table = DynamicCast<KelmoTable>(&object);
    auto* chart = DynamicCast<KelmoChartBase>(&object);
    auto* diagram = DynamicCast<KelmoDiagram>(&object);
    // The order of the tests decides the name when an object would match more than one class, and
    // "shape" is what remains when none fits.
    const char* kind = group               ? "group"
        : diagram                          ? "diagram"
        : table                            ? "table"
        : chart                            ? "chart"
        : DynamicCast<KelmoImage>(&object) ? "picture"
        : DynamicCast<KelmoLine>(&object)  ? "line"
                                           : "shape";
    out += kind;
    if (auto* preset = DynamicCast<KelmoComplexShape>(&object)) {
        String* name = preset->GetPresetShapeType();
        // A complex shape without a preset name is shown as "custom".
        out += " prst=" + (name ? name->UTF8() : std::string("custom"));
    }
    double x = graphic->GetPositionX_(), y = graphic->GetPositionY_();
    out += " off=" + std::to_string(EMU(x)) + "," + std::to_string(EMU(y));
    // The size is rounded from the difference in inches, not taken as the difference of two
    // rounded edges, so offset plus extent can miss the rounded end edge by one EMU.
    out += " ext=" + std::to_string(EMU(graphic->GetEndX_() - x)) + "," + std::to_string(EMU(graphic->GetEndY_() - y));
    // The model keeps rotation in radians. Dividing by a full turn and multiplying by 360 gives
    // degrees, so about 1.5708 prints as 90.000.
    out += " rot=" + FixedThree(graphic->GetRotation() / 6.28318530717958 * 360);
    out += std::string(" flipH=") + (graphic->GetFlipX() ? "1" : "0");
    out += std::string(" flipV=") + (graphic->GetFlipY() ? "1" : "0");
    if (graphic->GetHidden())
        out += " hidden=1";
    out += " " + FillText(graphic->GetFillStyle());
    // Three outcomes are kept apart: no field when the object has no line style, "line=none" when
    // the style switches the line off, and colour with width otherwise. Thickness is in points,
    // and 1 point divided by 72 comes out as 12700 EMU.
    if (graphic->HasLineStyle_()) {
        KelmoLineStyle* line = graphic->GetLineStyle();
        if (line->GetHasLine())
            out += " line=" + Hex(line->GetColor_()) + ":" + std::to_string(EMU(line->GetThickness() / 72));
        else
            out += " line=none";
    }
    if (group) {
        // The child space is stored as two corners, so its extent is the end corner minus the
        // start corner.
        DorvelPosition* chPos = group->GetChPos_();
        DorvelPosition* chEnd = group->GetChEnd_();
        out += " chOff=" + std::to_string(EMU(chPos->GetX())) + "," + std::to_string(EMU(chPos->GetY()));
        out += " chExt=" + std::to_string(EMU(chEnd->GetX() - chPos->GetX())) + ","
            + std::to_string(EMU(chEnd->GetY() - chPos->GetY()));
    }
    // A type of 0 means the object is no placeholder, and then the parent is not looked up either.
    if (graphic->GetShapeType_() != 0) {
        out += " ph=" + std::to_string(graphic->GetShapeType_());
        if (KelmoGraphicObjectBase* parent = graphic->GetPlaceholderParent())
            out += " phParent=" + std::to_string(parent->GetShapeType_());
    }
    out += ModelDetail(*graphic);
    out += "\n";
    // Groups, tables, charts and diagrams write their contents in the blocks below; any other
    // object can only have text of its own.
    if (!group && !table && !chart && !diagram)
        DumpText(*graphic, depth + 1, out);
    // A diagram's shapes, one level down.
    for (uint32_t i = 0; diagram && i < diagram->GetGroup()->GetSubObjectCount(); ++i) {
        if (KelmoObjectBase* member = diagram->GetGroup()->GetObjectAtIndex(i))
            DumpObject(*member, depth + 1, out);
    }
    if (chart)
        DumpChart(*chart, depth + 1, out);
    // A table: one line per cell (row, index, spans, merges, the cell
    // rectangle's fill and four borders), then its text.
    for (uint32_t r = 0; table && r < table->GetRowCount(); ++r) {
        KelmoRow* row = table->GetRow(r);
        for (uint32_t c = 0; c < row->GetCellCount(); ++c) {
            KelmoCell* cell = row->GetCell(c);
            out.append(static_cast<size_t>(depth + 1) * 2, ' ');
            out += "cell at=" + std::to_string(r) + "," + std::to_string(c);
            // Spans are written only above 1, the value of an ordinary cell.
            if (cell->GetGridSpan() > 1)
                out += " gridSpan=" + std::to_string(cell->GetGridSpan());
            if (cell->GetRowSpan() > 1)
                out += " rowSpan=" + std::to_string(cell->GetRowSpan());
            if (cell->IsHMerge())
                out += " hMerge=1";
            if (cell->IsVMerge())
                out += " vMerge=1";
            KelmoGraphicObjectBase* box = cell->GetRectangle();
            if (box) {
                out += " " + FillText(box->GetFillStyle());
                // A label's position is also the index given to GetBorder, so this order must
                // match the border order of the cell.
                static constexpr const char* kSides[] = { "T", "B", "L", "R" };
                for (uint32_t side = 0; side < 4; ++side) {
                    // A null border is left out, while an existing border without a line prints
                    // "none".
                    if (KelmoLineStyle* border = cell->GetBorder(side))
                        out += std::string(" ln") + kSides[side] + "="
                            + (border->GetHasLine()
                                    ? Hex(border->GetColor_()) + ":" + std::to_string(EMU(border->GetThickness() / 72))
                                    : std::string("none"));
                }
            }
            out += "\n";
            // The cell line must be ended before its text starts. The text goes two levels below
            // the table, one below the cell.
            if (box)
                DumpText(*box, depth + 2, out);
        }
    }
    if (group) {
        for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
            if (KelmoObjectBase* member = group->GetObjectAtIndex(i))
                DumpObject(*member, depth + 1, out);
        }
    }
}

} // namespace

std::string DumpShapeObject(KelmoObjectBase& object, int depth)
{
    std::string out;
    DumpObject(object, depth, out);
    return out;
}

// Null yields an empty string without a line break, so the result can be appended unconditionally.
// FillText's "default" therefore cannot appear in a background line.
std::string BackgroundLine(const KelmoFillStyle* fill)
{
    if (!fill)
        return std::string();
    std::string line = "background " + FillText(fill);
    if (KelmoGradient* gradient
        = fill->GetFillType() == KelmoFillStyle::kFillGradient ? fill->GetGradient() : nullptr) {
        line += " style=" + std::to_string(gradient->GetGradientStyle()) + " angle=" + FixedThree(gradient->GetAngle())
            + " stops=";
        std::string stops;
        for (const RefPtr<Object>& element : gradient->GetGraduationColors()->Elements()) {
            // Only the colours of the stops are listed here, without positions or alpha. The comma
            // depends on what was already written, so a skipped element adds none.
            if (auto* stop = DynamicCast<KelmoGraduationColor>(element.get()))
                stops += (stops.empty() ? "" : ",") + Hex(stop->GetColor_());
        }
        line += stops;
    }
    return line + "\n";
}

// Empty slots of the container are passed over, and its members start at depth 0. The container
// itself gets no line.
std::string DumpShapes(const KelmoObjectGroup& container)
{
    std::string out;
    for (uint32_t i = 0; i < container.GetSubObjectCount(); ++i) {
        if (KelmoObjectBase* object = container.GetObjectAtIndex(i))
            DumpObject(*object, 0, out);
    }
    return out;
}

namespace {
// Points to the visitor in force, or null when none is. It is not owned.
const ChartVisitor* s_chartVisitor = nullptr;
} // namespace

// Remembers the previous visitor so that scopes can nest. Only the address is kept, so the visitor
// must outlive the scope: pass a named ChartVisitor, because a lambda written directly in the call
// becomes a temporary that is gone after the declaration.
ChartVisitScope::ChartVisitScope(const ChartVisitor& visitor) : m_previous(s_chartVisitor)
{
    s_chartVisitor = &visitor;
}

ChartVisitScope::~ChartVisitScope()
{
    // Restores the outer visitor, which is right only if scopes end in the reverse order of their
    // creation, as local variables do.
    s_chartVisitor = m_previous;
}

// Searches groups depth first, in member order. The counter is the caller's and runs on across
// calls, so several slides or sheets can share one numbering. An object that is neither a group
// nor a chart writes nothing and uses no number.
void DumpChartsOf(KelmoObjectBase& object, const std::string& host, uint32_t& number, std::string& out)
{
    if (auto* group = DynamicCast<KelmoObjectGroup>(&object)) {
        for (uint32_t i = 0; i < group->GetSubObjectCount(); ++i) {
            if (KelmoObjectBase* member = group->GetObjectAtIndex(i))
                DumpChartsOf(*member, host, number, out);
        }
        return;
    }
    auto* chart = DynamicCast<KelmoChartBase>(&object);
    if (!chart)
        return;
    double left = 0, top = 0, right = 0, bottom = 0;
    chart->GetExtent(&left, &top, &right, &bottom);
    // The model holds inches; the frame is shown in points.
    char frame[64];
    // Inches times 72 gives points: a frame of 5 by 3 inches prints as 360.00×216.00.
    std::snprintf(frame, sizeof frame, "%.2f\u00D7%.2f", (right - left) * 72, (bottom - top) * 72);
    String* part = chart->GetChartPartName();
    // The counter is raised before use, so a caller starting with 0 gets 1 for the first chart and
    // afterwards holds the number last given out. A chart without a part name shows "-".
    out += "chart " + std::to_string(++number) + " " + (part ? part->UTF8() : std::string("-")) + " host=" + host
        + " frame=" + frame + "\n";
    // Runs after the number is assigned, so the visitor receives the same number as the printed
    // line, with the frame unrounded.
    if (s_chartVisitor)
        (*s_chartVisitor)(*chart, number, (right - left) * 72, (bottom - top) * 72);
    if (DML_21_2_chartSpace* tree = chart->GetChartSpace())
        DumpChartElements(*tree, out, 1);
}

} // namespace kelmo::tool
