// OpenXMLReaderWriter: charts. A graphic frame's "c:chart" names a chart
// part by relationship; the first chart element of its plot area picks the
// chart kind, and the title, legend, layouts, categories, series with their
// cached values, style and colours are read into the chart object. Every
// index that would grow the chart's arrays is paid for from a budget tied to
// the points the part really holds, so a few kilobytes naming index 65,534
// of 65,534 series cannot allocate billions of entries. A chart on a
// worksheet takes its categories (and series names without caches) from
// the workbook's cells.

#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include "Engine/Base/Drawing/ColorTransformHelper.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/OfficeDocument/Drawing/DrawingLimits.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXML/A4_1_CT_TextBody.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLLimits.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLShapeProperties.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Drawings/SpreadsheetGraphicWrapper.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/SpreadsheetBase/SpreadsheetReference.h"

#include "Engine/Base/Helpers/MobileHelper.h"

#include <algorithm>

#include <charconv>
#include <cmath>
#include <string>

namespace kelmo {

using Ns = DrawingMLScope::Ns;

namespace {

constexpr std::u16string_view kChartKinds[] = { u"barChart", u"bar3DChart", u"lineChart", u"line3DChart", u"areaChart",
    u"area3DChart", u"pieChart", u"pie3DChart", u"ofPieChart", u"doughnutChart", u"scatterChart", u"surfaceChart",
    u"surface3DChart", u"radarChart", u"bubbleChart", u"stockChart" };

// Entries the chart may still make: each index past the end of an array
// costs the entries it adds.
class ChartBudget {
public:
    explicit ChartBudget(uint64_t entries) : m_left(entries) { }
    // Whether growing an array of size to hold index is paid for.
    bool Take(uint32_t size, uint64_t index)
    {
        if (index < size)
            return true;
        uint64_t cost = index + 1 - size;
        if (index >= DrawingMLLimits::kMaxChartIndex || cost > m_left)
            return false;
        m_left -= cost;
        return true;
    }

private:
    uint64_t m_left;
};

// An "idx" attribute as a whole number; -1 when absent, negative or not a
// number, so a point without a usable index is skipped.
int64_t IndexOf(const XMLTag* tag, const char16_t* name = u"idx")
{
    RefPtr<String> value = DrawingMLScope::Attr(tag, name);
    double number = value ? OpenXMLHelper::RealFromString(value.get()) : -1;
    return std::isfinite(number) && number >= 0 && number < 9e15 ? static_cast<int64_t>(number) : -1;
}

RefPtr<String> ValueText(const DrawingMLScope& scope, const XMLTag* point)
{
    XMLTag* v = scope.Child(point, Ns::C, u"v");
    return v ? RefPtr<String>(v->GetCText(true)) : RefPtr<String>();
}

// The number as the shortest text that reads back the same.
Ref<String> NumberText(double value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::u16string text(buffer, result.ptr);
    return String::Create(text);
}

// The string cache's first point ("c:strRef"/"c:strCache"), else a
// literal's.
RefPtr<String> FirstCachedString(const DrawingMLScope& scope, const XMLTag* holder)
{
    XMLTag* cache = scope.Child(scope.Child(holder, Ns::C, u"strRef"), Ns::C, u"strCache");
    if (!cache)
        cache = scope.Child(holder, Ns::C, u"strLit");
    XMLTag* point = scope.Child(cache, Ns::C, u"pt");
    return point ? ValueText(scope, point) : nullptr;
}

// The text of every run and field of a rich text ("c:rich"), paragraphs
// joined by line breaks. The typed paragraph holds the runs; its fields stay
// in its tag, whose children give the order of both.
Ref<String> RichText(const DrawingMLScope& scope, XMLTag* rich)
{
    if (!rich)
        return String::Create(u"");
    Ref<OpenXMLParseContext> context = OpenXMLParseContext::CreateForScope(scope);
    Ref<A4_1_CT_TextBody> body = A4_1_CT_TextBody::Create();
    for (uint32_t i = 0; i < rich->GetSubTagCount(); ++i) {
        if (XMLTag* child = rich->GetSubTag(i))
            body->ParseSubTag(*child, context.get());
    }
    return String::Create(body->RunsAndFieldsText(u'\n'));
}

// The cells a chart reference ("c:f") names on the chart's workbook.
class ChartSheetCells {
public:
    explicit ChartSheetCells(Workbook* workbook) : m_workbook(workbook) { }

    // Visits the text of every existing cell of the reference, column by
    // column, each from its first row to its last; false when the formula
    // names no worksheet of the workbook. The walk is clipped to the
    // sheet's used rows and columns and to kMaxChartCellVisits slots.
    template <typename Visit> bool Walk(String* formula, Visit visit) const
    {
        if (!m_workbook || !formula)
            return false;
        RefPtr<SpreadsheetReference> reference = SpreadsheetReference::ParseReference(false, formula);
        if (!reference || !reference->IsValid() || !reference->GetWorksheetName())
            return false;
        Worksheet* sheet = m_workbook->FindWorksheetByName(reference->GetWorksheetName());
        if (!sheet)
            return false;
        int64_t colFirst = std::min(reference->GetColMin(), reference->GetColMax());
        int64_t colLast = std::min<int64_t>(
            std::max(reference->GetColMin(), reference->GetColMax()), int64_t(sheet->GetColExtent()) - 1);
        int64_t rowFirst = std::min(reference->GetRowMin(), reference->GetRowMax());
        int64_t rowLast = std::min<int64_t>(
            std::max(reference->GetRowMin(), reference->GetRowMax()), int64_t(sheet->GetRowExtent()) - 1);
        uint64_t visits = 0;
        for (int64_t col = std::max<int64_t>(colFirst, 0); col <= colLast; ++col) {
            for (int64_t row = std::max<int64_t>(rowFirst, 0); row <= rowLast; ++row) {
                if (++visits > DrawingMLLimits::kMaxChartCellVisits)
                    return true;
                Cell* cell = sheet->GetCell(int32_t(col), int32_t(row));
                if (!cell)
                    continue;
                if (!visit(CellText(*sheet, *cell, int32_t(col), int32_t(row))))
                    return true;
            }
        }
        return true;
    }

    // A cache of the cells the reference names: every slot of the range is
    // counted, column by column, and every existing cell is a point at its
    // slot; numbers take the first cell's format code. Null when the
    // formula names no worksheet of the workbook.
    RefPtr<DML_21_2_cache_Base> MakeCache(String* formula, bool numbers) const
    {
        if (!m_workbook || !formula)
            return nullptr;
        RefPtr<SpreadsheetReference> reference = SpreadsheetReference::ParseReference(false, formula);
        if (!reference || !reference->IsValid() || !reference->GetWorksheetName())
            return nullptr;
        Worksheet* sheet = m_workbook->FindWorksheetByName(reference->GetWorksheetName());
        if (!sheet)
            return nullptr;
        int64_t colFirst = std::max<int64_t>(std::min(reference->GetColMin(), reference->GetColMax()), 0);
        int64_t colLast = std::max(reference->GetColMin(), reference->GetColMax());
        int64_t rowFirst = std::max<int64_t>(std::min(reference->GetRowMin(), reference->GetRowMax()), 0);
        int64_t rowLast = std::max(reference->GetRowMin(), reference->GetRowMax());
        uint64_t slots = uint64_t(std::max<int64_t>(colLast - colFirst + 1, 0))
            * uint64_t(std::max<int64_t>(rowLast - rowFirst + 1, 0));
        Ref<DML_21_2_cache_Base> cache = numbers ? Ref<DML_21_2_cache_Base>(DML_21_2_numCache::Create())
                                                 : Ref<DML_21_2_cache_Base>(DML_21_2_strCache::Create());
        cache->m_bFromCells = true;
        Ref<DML_21_2_ptCount> count = DML_21_2_ptCount::Create();
        count->m_uiPointCount = uint32_t(std::min<uint64_t>(slots, UINT32_MAX));
        cache->m_pPtCount_ = count.get();
        RefPtr<String> formatCode;
        const int64_t usedCols = int64_t(sheet->GetColExtent()) - 1;
        const int64_t usedRows = int64_t(sheet->GetRowExtent()) - 1;
        uint64_t visits = 0;
        for (int64_t col = colFirst; col <= std::min(colLast, usedCols); ++col) {
            for (int64_t row = rowFirst; row <= std::min(rowLast, usedRows); ++row) {
                if (++visits > DrawingLimits::kMaxChartDataCount)
                    break;
                Cell* cell = sheet->GetCell(int32_t(col), int32_t(row));
                if (!cell)
                    continue;
                const uint32_t index = uint32_t((col - colFirst) * (rowLast - rowFirst + 1) + (row - rowFirst));
                Ref<String> text = CellText(*sheet, *cell, int32_t(col), int32_t(row));
                if (numbers) {
                    Ref<DML_21_2_pt_Numeric> point = DML_21_2_pt_Numeric::Create();
                    point->m_uiIdx = index;
                    Ref<DML_21_2_v_Numeric> value = DML_21_2_v_Numeric::Create();
                    value->m_psV = text.get();
                    point->m_pV_Numeric = value.get();
                    cache->m_pPts_.push_back(point);
                    if (!formatCode) {
                        CellFormat* format = sheet->GetCellFormat(int32_t(col), int32_t(row));
                        String* custom = format ? format->GetCustomType() : nullptr;
                        formatCode = custom && custom->Length() ? RefPtr<String>(custom) : String::Create(u"General");
                    }
                } else {
                    Ref<DML_21_2_pt_String> point = DML_21_2_pt_String::Create();
                    point->m_uiIdx = index;
                    Ref<DML_21_2_v_Text> value = DML_21_2_v_Text::Create();
                    value->m_psV = text.get();
                    point->m_pV_Text = value.get();
                    cache->m_pPts_.push_back(point);
                }
            }
        }
        if (auto* numeric = DynamicCast<DML_21_2_numCache>(cache.get())) {
            Ref<DML_21_2_formatCode> code = DML_21_2_formatCode::Create();
            code->m_psFormatCode = formatCode ? formatCode : String::Create(u"General");
            numeric->m_pFormatCode = code.get();
        }
        return cache;
    }

    // The first existing cell's text, or none.
    RefPtr<String> FirstText(String* formula) const
    {
        RefPtr<String> first;
        Walk(formula, [&](Ref<String> text) {
            first = std::move(text);
            return false;
        });
        return first;
    }

private:
    // A number cell shows its value as a plain number; any other its
    // displayed value.
    static Ref<String> CellText(Worksheet& sheet, Cell& cell, int32_t col, int32_t row)
    {
        if (cell.GetCellType_() == 2) {
            Ref<MutableString> text = MutableString::Create();
            MobileHelper::FormatDoubleString(*text, cell.GetValueAsNumber(nullptr));
            return text;
        }
        return sheet.GetCellValue(col, row);
    }

    Workbook* m_workbook;
};

// The workbook of the sheet the chart lies on: its parent chain's wrapper's
// when there is one, else the one the read names.
Workbook* ChartWorkbook(OpenXMLSetupShapeHelper& setup, Object* parent)
{
    Object* root = parent;
    if (auto* object = DynamicCast<KelmoObjectBase>(parent))
        root = object->GetRootParent();
    if (auto* wrapper = DynamicCast<SpreadsheetGraphicWrapper>(root)) {
        if (wrapper->GetWorksheet() && wrapper->GetWorksheet()->GetWorkbook())
            return wrapper->GetWorksheet()->GetWorkbook();
    }
    return setup.GetChartWorkbook();
}

// The formula text of a reference element ("c:f"), or none.
RefPtr<String> FormulaOf(const DrawingMLScope& scope, const XMLTag* reference)
{
    XMLTag* f = scope.Child(reference, Ns::C, u"f");
    return f ? RefPtr<String>(f->GetCText(true)) : RefPtr<String>();
}

// A series name ("c:tx"): its cached string or plain value, else on a
// worksheet the first cell its string reference names when that has no
// cache.
RefPtr<String> SeriesName(const DrawingMLScope& scope, const XMLTag* tx, const ChartSheetCells& cells)
{
    if (RefPtr<String> cached = FirstCachedString(scope, tx))
        return cached;
    // A name written as a plain value.
    if (XMLTag* v = scope.Child(tx, Ns::C, u"v"))
        return RefPtr<String>(v->GetCText(true));
    XMLTag* reference = scope.Child(tx, Ns::C, u"strRef");
    if (!reference || scope.Child(reference, Ns::C, u"strCache"))
        return nullptr;
    return cells.FirstText(FormulaOf(scope, reference).get());
}

// The colour override a chart part names by a theme-override
// relationship: the package's theme part at that path, borrowed from the
// package; none when the part names none, or a target outside the package.
XMLDocument* ChartThemeOverride(OpenXMLDocument& package, const String* part)
{
    RefPtr<Relationships> relationships = package.ReadPartRelationships(part);
    constexpr std::u16string_view kType = u"/themeOverride";
    for (uint32_t i = 0; relationships && i < relationships->GetCount(); ++i) {
        Relationship* relationship = relationships->GetRelationshipAt(i);
        String* type = relationship->GetType();
        if (!type || !type->View().ends_with(kType) || relationship->IsExternal())
            continue;
        RefPtr<String> target = OpenXMLDocument::ResolveTarget(part, *relationship);
        if (!target)
            continue;
        for (uint32_t t = 0; t < package.GetThemeCount(); ++t) {
            OXMLTheme* theme = package.GetTheme(t);
            String* path = theme ? theme->GetPartName() : nullptr;
            if (path && OpenXMLHelper::WithoutLeadingSlash(path->View()) == target->View())
                return theme->GetThemeXMLDocument();
        }
    }
    return nullptr;
}

RefPtr<String> ValAttr(const DrawingMLScope& scope, const XMLTag* parent, std::u16string_view local)
{
    return DrawingMLScope::Attr(scope.Child(parent, Ns::C, local), u"val");
}

bool BoolVal(const DrawingMLScope& scope, const XMLTag* parent, std::u16string_view local, bool absent)
{
    XMLTag* element = scope.Child(parent, Ns::C, local);
    if (!element)
        return absent;
    RefPtr<String> value = DrawingMLScope::Attr(element, u"val");
    // A boolean element without "val" means true.
    return !value || OpenXMLHelper::BoolFromString(value.get());
}

// Every c:pt below holder, counted for the budget.
uint64_t CountPoints(const DrawingMLScope& scope, const XMLTag* tag, uint32_t depth = 0)
{
    if (!tag || depth > 16)
        return 0;
    uint64_t count = scope.Is(tag, Ns::C, u"pt") || scope.Is(tag, Ns::C, u"ser") ? 1 : 0;
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
        count += CountPoints(scope, tag->GetSubTag(i), depth + 1);
    return count;
}

} // namespace

RefPtr<KelmoChartLayout> OpenXMLReaderWriter::ChartLayoutFromLayout(const DrawingMLScope& scope, XMLTag* layout)
{
    if (!layout)
        return nullptr;
    Ref<KelmoChartLayout> area = KelmoChartLayout::Create();
    SetupChartLayout(scope, layout, area.get());
    return area;
}

void OpenXMLReaderWriter::SetupChartLayout(const DrawingMLScope& scope, XMLTag* layout, KelmoChartLayout* area)
{
    area->SetLayoutElement_(layout);
    if (XMLTag* manual = scope.Child(layout, Ns::C, u"manualLayout")) {
        auto edge = [&](std::u16string_view local) {
            RefPtr<String> mode = ValAttr(scope, manual, local);
            return !mode || mode->View() != u"factor";
        };
        area->SetXModeEdge_(edge(u"xMode"));
        area->SetYModeEdge_(edge(u"yMode"));
        area->SetWModeEdge_(edge(u"wMode"));
        area->SetHModeEdge_(edge(u"hMode"));
        // Without a target the box is the outer one, axis labels inside it.
        RefPtr<String> target = ValAttr(scope, manual, u"layoutTarget");
        area->SetInner_(target && target->View() == u"inner");
        auto number = [&](std::u16string_view local, double absent) {
            RefPtr<String> value = ValAttr(scope, manual, local);
            double read = value ? OpenXMLHelper::RealFromString(value.get()) : absent;
            return std::isfinite(read) ? read : absent;
        };
        area->SetLayout_(number(u"x", 0), number(u"y", 0), number(u"w", 1), number(u"h", 1));
    }
}

int OpenXMLReaderWriter::GetStyleFillPattern(uint32_t style, int* accent)
{
    *accent = 0;
    switch (style) {
    case 1:
    case 9:
    case 17:
    case 25:
    case 33:
        return 1;
    case 2:
    case 10:
    case 18:
    case 26:
    case 34:
    case 42:
        return 2;
    case 41:
        return 4;
    default:
        // Styles 3-8 give accents 1-6, and so on in every row of eight;
        // style 0 and the row ends give no accent of their own.
        *accent = static_cast<int>((style + 7) % 8) - 1;
        return 0;
    }
}

uint32_t OpenXMLReaderWriter::GetDataPointColor(
    OpenXMLSetupShapeHelper& setup, uint32_t index, uint32_t count, uint32_t style, const XMLDocument* themeOverride)
{
    int accent = 0;
    int pattern = GetStyleFillPattern(style, &accent);
    uint32_t color;
    if (pattern == 0) {
        // An accent outside 1-6 (style 0, 8, 16 ...) falls back to accent 1.
        int slot = accent >= 1 && accent <= 6 ? accent : 1;
        color = GetThemeColor_(setup, 3 + slot, themeOverride);
    } else if (pattern == 2) {
        color = GetThemeColor_(setup, 4 + static_cast<int>(index % 6), themeOverride);
    } else {
        static constexpr double kGreys[2][6]
            = { { 0.885, 0.55, 0.78, 0.925, 0.7, 0.3 }, { 0.05, 0.55, 0.78, 0.15, 0.7, 0.3 } };
        color = ColorTransformHelper::ApplyTint(
            GetThemeColorByName_(setup, u"dk1", themeOverride), kGreys[pattern == 4 ? 1 : 0][index % 6]);
    }
    uint32_t cycles = pattern == 0 ? count : (count == 0 ? 0 : (count - 1) / 6 + 1);
    uint32_t cycle = pattern == 0 ? index : index / 6;
    if (cycles < 2)
        return color;
    // A ramp from shaded to tinted over the cycles.
    double q = static_cast<double>(cycle) / (cycles - 1);
    double v = q * 1.4 - 0.7;
    if (v < 0)
        return ColorTransformHelper::ApplyShade(color, -v);
    return v > 0 ? ColorTransformHelper::ApplyTint(color, v) : color;
}

namespace {

// The chart area's own solid fill and outline, from the chart space's shape
// properties.
void SetupChartArea(OpenXMLSetupShapeHelper& setup, XMLTag* root, KelmoChartBase& chart)
{
    DrawingMLScope& scope = setup.GetScope();
    XMLTag* properties = scope.Child(root, Ns::C, u"spPr");
    if (!properties)
        return;
    uint32_t color = 0;
    if (scope.Child(properties, Ns::A, u"solidFill")
        && OpenXMLReaderWriter::GetSolidFillColor(setup, properties, nullptr, nullptr, &color)) {
        chart.SetFillType_(KelmoFillStyle::kFillSolid);
        chart.SetFillColor_(color);
    } else if (scope.Child(properties, Ns::A, u"noFill")) {
        // What lies under the chart shows through.
        chart.SetFillType_(KelmoFillStyle::kFillNone);
    }
    XMLTag* line = scope.Child(properties, Ns::A, u"ln");
    if (line && scope.Child(line, Ns::A, u"solidFill")
        && OpenXMLReaderWriter::GetSolidFillColor(setup, line, nullptr, nullptr, &color)) {
        KelmoLineStyle* style = chart.GetLineStyle();
        style->SetHasLine_(true);
        style->SetColor_(color);
        // EMU; a width past a few points is the file's mistake.
        RefPtr<String> width = DrawingMLScope::Attr(line, u"w");
        const double points = width ? OpenXMLHelper::RealFromString(width.get()) / 12700 : 0.75;
        style->SetThickness_(std::isfinite(points) && points > 0 && points <= 20 ? points : 0.75);
    }
}

// A shape's gradient fill, its stops resolved as solid fills are: a stop
// whose colour cannot be found has none; positions are held to 0 to 1.
void ResolveChartGradient(OpenXMLSetupShapeHelper& setup, XMLTag* properties, KelmoChartBase& chart)
{
    // More stops than this are the file's mistake.
    constexpr size_t kMaxStops = 256;
    DrawingMLScope& scope = setup.GetScope();
    XMLTag* list = scope.Path(properties, { u"gradFill", u"gsLst" });
    if (!list)
        return;
    KelmoChartGradient gradient;
    for (uint32_t i = 0; i < list->GetSubTagCount() && gradient.colors.size() < kMaxStops; ++i) {
        XMLTag* stop = list->GetSubTag(i);
        if (!scope.Is(stop, Ns::A, u"gs"))
            continue;
        uint32_t color = OpenXMLReaderWriter::kUnresolvedColor;
        if (!OpenXMLReaderWriter::DoGetSolidFillColor(setup, stop, nullptr, nullptr, &color))
            color = OpenXMLReaderWriter::kUnresolvedColor;
        RefPtr<String> position = DrawingMLScope::Attr(stop, u"pos");
        const double at = position ? OpenXMLHelper::RealFromString(position.get()) / 100000 : 0;
        gradient.colors.push_back(color);
        gradient.locations.push_back(std::isfinite(at) ? float(std::clamp(at, 0.0, 1.0)) : 0.0f);
    }
    if (!gradient.colors.empty())
        chart.SetResolvedGradient_(properties, std::move(gradient));
}

// Each solid fill of the part's shape, line and run properties resolved
// against the host's theme now, for the renderer that has no host; a walk
// of the part's tags, each seen once.
void ResolveChartFills(OpenXMLSetupShapeHelper& setup, XMLTag* root, KelmoChartBase& chart)
{
    DrawingMLScope& scope = setup.GetScope();
    std::vector<XMLTag*> pending { root };
    while (!pending.empty()) {
        XMLTag* tag = pending.back();
        pending.pop_back();
        if (!tag)
            continue;
        std::u16string_view local = DrawingMLScope::Local(tag);
        uint32_t color = 0;
        if ((local == u"spPr" || local == u"ln" || local == u"defRPr" || local == u"rPr")
            && scope.Child(tag, Ns::A, u"solidFill")
            && OpenXMLReaderWriter::GetSolidFillColor(setup, tag, nullptr, nullptr, &color))
            chart.SetResolvedFill_(tag, color);
        else if (local == u"spPr")
            ResolveChartGradient(setup, tag, chart);
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
            pending.push_back(tag->GetSubTag(i));
    }
}

// The chart area's picture fill, its picture named through the chart
// part's own relationships (not the host part's); stretched or tiled as a
// shape's picture fill is.
void SetupChartAreaPicture(OpenXMLSetupShapeHelper& setup, XMLTag* root, const String& part, KelmoChartBase& chart)
{
    DrawingMLScope& scope = setup.GetScope();
    XMLTag* blipFill = scope.Child(scope.Child(root, Ns::C, u"spPr"), Ns::A, u"blipFill");
    RefPtr<String> id = scope.AttrNs(scope.Child(blipFill, Ns::A, u"blip"), Ns::R, u"embed");
    if (!id)
        return;
    RefPtr<Relationships> relationships = setup.GetPartRelationships(&part);
    Relationship* relationship = relationships ? relationships->FindRelationshipForID(id.get()) : nullptr;
    if (!relationship || relationship->IsExternal())
        return;
    RefPtr<String> path = OpenXMLDocument::ResolveTarget(&part, *relationship);
    RefPtr<Data> bytes = path ? setup.GetPictureBytes(path.get()) : nullptr;
    if (!bytes)
        return;
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    image->m_type = OpenXMLHelper::ImageTypeFromFilename(path.get());
    image->SetData(bytes.get());
    KelmoFillStyle* fill = chart.GetOrCreateFillStyle();
    fill->SetImage_(image.get());
    OpenXMLReaderWriter::ReadPictureFillPlacement(setup, blipFill, *fill);
}

} // namespace

RefPtr<KelmoChartBase> OpenXMLReaderWriter::ChartFromChartSpace(
    OpenXMLSetupShapeHelper& setup, Object* parent, XMLDocument& chartSpace, XMLDocument* themeOverride)
{
    DrawingMLScope& scope = setup.GetScope();
    scope.AddDocument(&chartSpace);
    XMLTag* root = chartSpace.GetRootTag();
    XMLTag* chartElement = scope.Child(root, Ns::C, u"chart");
    XMLTag* plotArea = scope.Child(chartElement, Ns::C, u"plotArea");
    XMLTag* kind = nullptr;
    for (uint32_t i = 0; plotArea && i < plotArea->GetSubTagCount() && !kind; ++i) {
        XMLTag* child = plotArea->GetSubTag(i);
        for (std::u16string_view name : kChartKinds) {
            if (scope.Is(child, Ns::C, name)) {
                kind = child;
                break;
            }
        }
    }
    if (!kind) {
        // A plot area without a chart kind still shows its frame and title.
        if (!plotArea)
            return nullptr;
        Ref<KelmoChartBase> plain = KelmoChartBase::Create(parent);
        Ref<OpenXMLParseContext> plainContext = OpenXMLParseContext::CreateForScope(scope);
        RefPtr<DML_21_2_chartSpace> plainTree = DML_21_2_chartSpace::ParseChartSpace(&chartSpace, plainContext.get());
        plain->SetChartSpace_(plainTree.get());
        plain->SetThemeOverrideXMLDocument_(themeOverride);
        if (XMLTag* title = scope.Child(chartElement, Ns::C, u"title")) {
            XMLTag* tx = scope.Child(title, Ns::C, u"tx");
            RefPtr<String> text;
            if (XMLTag* rich = scope.Child(tx, Ns::C, u"rich"))
                text = RichText(scope, rich);
            if (!text || text->View().empty())
                text = FirstCachedString(scope, tx);
            if (text && !text->View().empty())
                plain->SetTitle_(text.get());
        }
        plain->SetShowLegend_(scope.Child(chartElement, Ns::C, u"legend") != nullptr);
        SetupChartArea(setup, root, *plain);
        ResolveChartFills(setup, root, *plain);
        return plain;
    }
    std::u16string_view name = DrawingMLScope::Local(kind);
    Ref<String> kindName = String::Create(name);
    RefPtr<KelmoChartBase> chart = KelmoChartBase::CreateForChartElement(kindName.get(), parent);
    if (!chart)
        return nullptr;
    // The typed tree, read once from the same document; it holds the
    // document, so the kept tags outlive the package.
    Ref<OpenXMLParseContext> treeContext = OpenXMLParseContext::CreateForScope(scope);
    RefPtr<DML_21_2_chartSpace> tree = DML_21_2_chartSpace::ParseChartSpace(&chartSpace, treeContext.get());
    // A worksheet chart whose references carry no cache (as some producers
    // write them) would draw empty: its references get caches of the cells.
    if (tree) {
        ChartSheetCells sheetCells(ChartWorkbook(setup, parent));
        ForEachChartElement(*tree, [&](const OpenXMLBase& element) {
            if (auto* number = DynamicCast<DML_21_2_numRef>(const_cast<OpenXMLBase*>(&element))) {
                if (!number->m_pNumCache && number->m_pF) {
                    RefPtr<DML_21_2_cache_Base> cache = sheetCells.MakeCache(number->m_pF->m_psCText.get(), true);
                    number->m_pNumCache = static_cast<DML_21_2_numCache*>(cache.get());
                }
            } else if (auto* text = DynamicCast<DML_21_2_strRef>(const_cast<OpenXMLBase*>(&element))) {
                if (!text->m_pStrCache && text->m_pF) {
                    RefPtr<DML_21_2_cache_Base> cache = sheetCells.MakeCache(text->m_pF->m_psCText.get(), false);
                    text->m_pStrCache = static_cast<DML_21_2_strCache*>(cache.get());
                }
            }
        });
    }
    chart->SetChartSpace_(tree.get());
    chart->SetThemeOverrideXMLDocument_(themeOverride);
    ResolveChartFills(setup, root, *chart);
    if (tree && tree->m_pChart_ && tree->m_pChart_->m_pPlotArea && !tree->m_pChart_->m_pPlotArea->m_pCharts.empty())
        tree->m_pChart_->m_pPlotArea->m_pCharts.front()->m_themeOverrideXMLDocument = themeOverride;

    // Kind settings.
    RefPtr<String> grouping = ValAttr(scope, kind, u"grouping");
    if (grouping) {
        chart->SetStacked_(grouping->View() == u"stacked" || grouping->View() == u"percentStacked");
        chart->Set100Percent_(grouping->View() == u"percentStacked");
    }
    XMLTag* firstSeries = scope.Child(kind, Ns::C, u"ser");
    if (auto* bar = DynamicCast<KelmoBarChart>(chart.get())) {
        RefPtr<String> direction = ValAttr(scope, kind, u"barDir");
        bar->SetVertical_(!direction || direction->View() != u"bar");
        bar->SetClustered_(!grouping || grouping->View() == u"clustered");
        bar->SetGroupBySeries_(false);
        if (chart->Get3D()) {
            if (RefPtr<String> shape = ValAttr(scope, kind, u"shape"))
                bar->SetBarType_(KelmoBarChart::BarTypeFromString(shape.get()));
        }
    } else if (auto* line = DynamicCast<KelmoLineChart>(chart.get())) {
        if (!chart->Get3D() && name == u"lineChart") {
            if (scope.Child(kind, Ns::C, u"marker"))
                line->SetMarked_(BoolVal(scope, kind, u"marker", false));
            if (scope.Child(kind, Ns::C, u"smooth"))
                line->SetSmoothLine_(BoolVal(scope, kind, u"smooth", false));
        }
    } else if (auto* pie = DynamicCast<KelmoPieChart>(chart.get())) {
        RefPtr<String> explosion = ValAttr(scope, firstSeries, u"explosion");
        pie->SetExploded_(explosion && OpenXMLHelper::RealFromString(explosion.get()) > 0);
        if (RefPtr<String> hole = ValAttr(scope, kind, u"holeSize")) {
            double size = OpenXMLHelper::RealFromString(hole.get());
            pie->SetDoughnutHole_(std::isfinite(size) ? size / 100 : 0);
        }
        if (auto* ofPie = DynamicCast<KelmoOfPieChart>(pie)) {
            RefPtr<String> type = ValAttr(scope, kind, u"ofPieType");
            ofPie->SetCalloutIsBar_(type && type->View() == u"bar");
            int split = KelmoOfPieChart::SplitTypeFromString(ValAttr(scope, kind, u"splitType").get());
            ofPie->SetSplitType_(split < 0 ? 0 : split);
            if (RefPtr<String> position = ValAttr(scope, kind, u"splitPos"))
                ofPie->SetSplitPosition_(OpenXMLHelper::RealFromString(position.get()));
            if (RefPtr<String> size = ValAttr(scope, kind, u"secondPieSize"))
                ofPie->SetSecondPlotSize_(OpenXMLHelper::NumberFromString(size.get()));
            if (RefPtr<String> gap = ValAttr(scope, kind, u"gapWidth"))
                ofPie->SetGapWidth_(OpenXMLHelper::NumberFromString(gap.get()));
        }
    } else if (auto* scatter = DynamicCast<KelmoScatterChart>(chart.get())) {
        scatter->SetScatterStyleFromString_(ValAttr(scope, kind, u"scatterStyle").get());
    } else if (auto* surface = DynamicCast<KelmoSurfaceChart>(chart.get())) {
        surface->SetWireframe_(BoolVal(scope, kind, u"wireframe", false));
    } else if (auto* radar = DynamicCast<KelmoRadarChart>(chart.get())) {
        radar->SetRadarStyleFromString_(ValAttr(scope, kind, u"radarStyle").get());
    } else if (DynamicCast<KelmoBubbleChart>(chart.get())) {
        chart->Set3D_(BoolVal(scope, kind, u"bubble3D", false));
    }

    ChartSheetCells cells(ChartWorkbook(setup, parent));

    // Title.
    if (XMLTag* title = scope.Child(chartElement, Ns::C, u"title")) {
        if (XMLTag* layout = scope.Child(title, Ns::C, u"layout"))
            SetupChartLayout(scope, layout, chart->GetOrCreateTitleArea());
        XMLTag* tx = scope.Child(title, Ns::C, u"tx");
        RefPtr<String> text;
        if (XMLTag* rich = scope.Child(tx, Ns::C, u"rich"))
            text = RichText(scope, rich);
        if (!text || text->View().empty())
            text = FirstCachedString(scope, tx);
        if (text && !text->View().empty())
            chart->SetTitle_(text.get());
    }
    if (!chart->GetTitle()
        && (DynamicCast<KelmoPieChart>(chart.get()) || DynamicCast<KelmoScatterChart>(chart.get()))) {
        if (RefPtr<String> name = SeriesName(scope, scope.Child(firstSeries, Ns::C, u"tx"), cells))
            chart->SetTitle_(name.get());
    }

    // Legend and plot area.
    XMLTag* legend = scope.Child(chartElement, Ns::C, u"legend");
    chart->SetShowLegend_(legend != nullptr);
    if (XMLTag* layout = scope.Child(legend, Ns::C, u"layout")) {
        KelmoChartLayout* area = chart->GetOrCreateLegendArea();
        SetupChartLayout(scope, layout, area);
        // A legend placed at a point only keeps its measured size: no size.
        XMLTag* manual = scope.Child(layout, Ns::C, u"manualLayout");
        if (manual && area->GetArea() && !scope.Child(manual, Ns::C, u"w") && !scope.Child(manual, Ns::C, u"h"))
            area->SetLayout_(area->GetArea()->GetX(), area->GetArea()->GetY(), 0, 0);
    }
    if (XMLTag* layout = scope.Child(plotArea, Ns::C, u"layout"))
        SetupChartLayout(scope, layout, chart->GetOrCreatePlotArea());

    // Data: series, categories and cached values, within the budget.
    ChartBudget budget(2 * CountPoints(scope, kind) + DrawingMLLimits::kChartEntrySlack);
    uint32_t seriesRead = 0;
    // Series with shape properties of their own, by series index.
    std::vector<std::pair<uint32_t, XMLTag*>> ownProperties;
    for (uint32_t s = 0; s < kind->GetSubTagCount(); ++s) {
        XMLTag* ser = kind->GetSubTag(s);
        if (!scope.Is(ser, Ns::C, u"ser"))
            continue;
        // A series without its "idx" takes its place among the series.
        XMLTag* idx = scope.Child(ser, Ns::C, u"idx");
        int64_t seriesIndex = idx ? IndexOf(idx, u"val") : seriesRead;
        ++seriesRead;
        if (seriesIndex < 0 || !budget.Take(chart->GetDataSeriesCount(), static_cast<uint64_t>(seriesIndex)))
            continue;
        KelmoDataSeries* series = chart->GetOrCreateDataSeries(static_cast<uint32_t>(seriesIndex));
        if (!series)
            continue;
        if (RefPtr<String> label = SeriesName(scope, scope.Child(ser, Ns::C, u"tx"), cells))
            series->SetLabel(label.get());
        if (XMLTag* properties = scope.Child(ser, Ns::C, u"spPr"))
            ownProperties.emplace_back(static_cast<uint32_t>(seriesIndex), properties);

        XMLTag* cat = scope.Child(ser, Ns::C, u"cat");
        XMLTag* strRef = scope.Child(cat, Ns::C, u"strRef");
        XMLTag* numRef = scope.Child(cat, Ns::C, u"numRef");
        XMLTag* strCache = scope.Child(strRef, Ns::C, u"strCache");
        if (!strCache)
            strCache = scope.Child(
                scope.Child(scope.Child(cat, Ns::C, u"multiLvlStrRef"), Ns::C, u"multiLvlStrCache"), Ns::C, u"lvl");
        XMLTag* numCache = scope.Child(numRef, Ns::C, u"numCache");
        XMLTag* categoryCache = strCache ? strCache : numCache;
        // On a worksheet a number reference reads its cells; a string
        // reference does when it has no cache. Each existing cell gives the
        // next category; the cache stands in when the cells gave none.
        XMLTag* sheetReference = numRef ? numRef : (strRef && !strCache ? strRef : nullptr);
        if (sheetReference) {
            uint32_t next = 0;
            bool walked = cells.Walk(FormulaOf(scope, sheetReference).get(), [&](Ref<String> text) {
                if (!budget.Take(chart->GetDataCategoryCount(), next))
                    return false;
                if (KelmoDataCategory* category = chart->GetOrCreateDataCategory(next))
                    category->SetLabel(text.get());
                ++next;
                return true;
            });
            if (walked && chart->GetDataCategoryCount() != 0)
                categoryCache = nullptr;
        }
        for (uint32_t p = 0; categoryCache && p < categoryCache->GetSubTagCount(); ++p) {
            XMLTag* point = categoryCache->GetSubTag(p);
            int64_t at = IndexOf(point);
            if (!scope.Is(point, Ns::C, u"pt") || at < 0
                || !budget.Take(chart->GetDataCategoryCount(), static_cast<uint64_t>(at)))
                continue;
            KelmoDataCategory* category = chart->GetOrCreateDataCategory(static_cast<uint32_t>(at));
            RefPtr<String> text = ValueText(scope, point);
            if (!category || !text)
                continue;
            if (strCache) {
                category->SetLabel(text.get());
            } else {
                Ref<String> formatted = NumberText(OpenXMLHelper::RealFromString(text.get()));
                category->SetLabel(formatted.get());
            }
        }

        XMLTag* values
            = scope.Child(scope.Child(scope.Child(ser, Ns::C, u"val"), Ns::C, u"numRef"), Ns::C, u"numCache");
        // The declared count bounds the indexes too.
        RefPtr<String> declared = ValAttr(scope, values, u"ptCount");
        double limit = declared ? OpenXMLHelper::RealFromString(declared.get()) : -1;
        for (uint32_t p = 0; values && p < values->GetSubTagCount(); ++p) {
            XMLTag* point = values->GetSubTag(p);
            int64_t at = IndexOf(point);
            if (!scope.Is(point, Ns::C, u"pt") || at < 0 || (limit >= 0 && at >= limit)
                || !budget.Take(series->GetDataValueCount(), static_cast<uint64_t>(at)))
                continue;
            KelmoDataValue* value = series->GetOrCreateDataValue(static_cast<uint32_t>(at));
            RefPtr<String> text = ValueText(scope, point);
            if (!value || !text)
                continue;
            double number = OpenXMLHelper::RealFromString(text.get());
            value->SetYValue_(std::isfinite(number) ? number : 0);
            value->SetCategory_(chart->GetDataCategory(static_cast<uint32_t>(at)));
        }

        // Markers and line of the series.
        if (XMLTag* marker = scope.Child(ser, Ns::C, u"marker")) {
            RefPtr<String> symbol = ValAttr(scope, marker, u"symbol");
            if (symbol && symbol->View() == u"none")
                series->SetMarkers_(false);
        }
        XMLTag* line = scope.Child(scope.Child(ser, Ns::C, u"spPr"), Ns::A, u"ln");
        if (scope.Child(line, Ns::A, u"noFill"))
            series->SetLine_(false);
    }

    // Style and colours: points of a pie, series of every other kind.
    XMLTag* styleElement = scope.Child(root, Ns::C, u"style");
    if (!styleElement) {
        XMLTag* alternate = scope.Child(root, Ns::MC, u"AlternateContent");
        styleElement = scope.Child(scope.Child(alternate, Ns::MC, u"Fallback"), Ns::C, u"style");
    }
    uint32_t style = 2;
    if (RefPtr<String> value = DrawingMLScope::Attr(styleElement, u"val")) {
        int32_t number = OpenXMLHelper::NumberFromString(value.get());
        number = number > 100 ? number - 100 : number;
        // Styles run from 1 to 48; others read as the default.
        style = number >= 1 && number <= 48 ? static_cast<uint32_t>(number) : 2;
    }
    chart->SetStyleId_(style);
    bool byPoint = DynamicCast<KelmoPieChart>(chart.get()) != nullptr;
    // A pie without category names still has a slice, a colour and a legend
    // entry per point, numbered from 1.
    if (KelmoDataSeries* first = byPoint ? chart->GetDataSeries(0) : nullptr) {
        for (uint32_t i = chart->GetDataCategoryCount(); i < first->GetDataValueCount(); ++i) {
            KelmoDataCategory* category = chart->GetOrCreateDataCategory(i);
            if (category && !category->GetLabel())
                category->SetLabel(String::CreateFromUTF8Lossy(std::to_string(i + 1)).get());
        }
    }
    uint32_t count = byPoint ? chart->GetDataCategoryCount() : chart->GetDataSeriesCount();
    for (uint32_t i = 0; i < count; ++i) {
        KelmoDataSetBase* item = byPoint ? static_cast<KelmoDataSetBase*>(chart->GetDataCategory(i))
                                         : static_cast<KelmoDataSetBase*>(chart->GetDataSeries(i));
        if (item)
            item->SetColor_(GetDataPointColor(setup, i, count, style, themeOverride));
    }
    SetupChartArea(setup, root, *chart);
    // A series' own solid fill wins over its style's colour; a series drawn
    // as a line takes its outline's, and keeps its style's colour when only
    // its fill is set (the fill colours its markers' outlines alone).
    const bool lined = scope.Is(kind, Ns::C, u"lineChart") || scope.Is(kind, Ns::C, u"scatterChart")
        || scope.Is(kind, Ns::C, u"radarChart") || scope.Is(kind, Ns::C, u"stockChart");
    if (!byPoint) {
        for (const auto& [index, properties] : ownProperties) {
            uint32_t color = 0;
            KelmoDataSeries* series = chart->GetDataSeries(index);
            XMLTag* outline = scope.Child(properties, Ns::A, u"ln");
            if (series && lined && outline && scope.Child(outline, Ns::A, u"solidFill")
                && GetSolidFillColor(setup, outline, nullptr, nullptr, &color))
                series->SetColor_(color);
            else if (series && !lined && GetSolidFillColor(setup, properties, nullptr, nullptr, &color))
                series->SetColor_(color);
        }
    } else if (XMLTag* first = scope.Child(kind, Ns::C, u"ser")) {
        // A pie's slices take the fills of the first series' data points.
        for (uint32_t i = 0; i < first->GetSubTagCount(); ++i) {
            XMLTag* point = first->GetSubTag(i);
            if (!scope.Is(point, Ns::C, u"dPt"))
                continue;
            RefPtr<String> idx = ValAttr(scope, point, u"idx");
            const int32_t at = idx ? OpenXMLHelper::NumberFromString(idx.get()) : -1;
            KelmoDataCategory* category = at >= 0 ? chart->GetDataCategory(static_cast<uint32_t>(at)) : nullptr;
            XMLTag* properties = scope.Child(point, Ns::C, u"spPr");
            uint32_t color = 0;
            if (category && properties && scope.Child(properties, Ns::A, u"solidFill")
                && GetSolidFillColor(setup, properties, nullptr, nullptr, &color))
                category->SetColor_(color);
        }
    }
    return chart;
}

KelmoObjectBase* OpenXMLReaderWriter::AddChartToContainer(OpenXMLSetupShapeHelper& setup, XMLTag* frame,
    XMLTag* chartTag, KelmoObjectGroup& container, const OpenXMLGrpXfrm& transform)
{
    const DrawingMLScope& scope = setup.GetScope();
    OpenXMLDocument* package = setup.GetOpenXMLDocument();
    RefPtr<String> id = scope.AttrNs(chartTag, Ns::R, u"id");
    RefPtr<Relationships> relationships = setup.GetRelationships();
    Relationship* relationship = id && relationships ? relationships->FindRelationshipForID(id.get()) : nullptr;
    String* source = setup.GetXMLDocumentPath();
    if (!package || !relationship || relationship->IsExternal() || !source)
        return nullptr;
    RefPtr<String> part = OpenXMLDocument::ResolveTarget(source, *relationship);
    RefPtr<XMLDocument> chartSpace = part ? package->GetXMLDocumentFromZippedFile(part.get()) : nullptr;
    if (!chartSpace || !chartSpace->GetRootTag()) {
        if (part)
            package->NoteUnreadablePart(*part);
        return nullptr;
    }
    RefPtr<KelmoChartBase> chart
        = ChartFromChartSpace(setup, &container, *chartSpace, ChartThemeOverride(*package, part.get()));
    if (!chart)
        return nullptr;
    SetupChartAreaPicture(setup, chartSpace->GetRootTag(), *part, *chart);
    chart->m_pXMLGraphicFrameTag = RefPtr<Object>(frame);
    chart->SetChartPartName_(part.get());
    chart->SetExtent_(transform.GetLeft(), transform.GetTop(), transform.GetRight(), transform.GetBottom());
    KelmoChartBase* made = chart.get();
    container.AddObject(Ref<KelmoObjectBase>(*made));
    return made;
}

} // namespace kelmo
