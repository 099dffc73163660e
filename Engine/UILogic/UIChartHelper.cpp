/*
 * Draws a chart's element tree on a canvas. The main routine first resolves titles, fonts and
 * sizes, then computes one scale per element, lays out the frame, widens value steps until their
 * labels fit, builds bars as fractions of the plot area and paints back to front. Much of the
 * state describes the element at hand: SetChartAttributes must run first and LoadScale after it,
 * before any routine that reads the grid fields, and loops over elements restore the first one
 * afterwards. Colours are RGBA with alpha in the low byte, and positions across the plot are
 * fractions from 0 to 1.
 */
#include "Engine/UILogic/UIChartHelper.h"

#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Charts/KelmoChartLayout.h"
#include "Engine/OfficeDocument/Charts/KelmoDataSet.h"
#include "Engine/OfficeDocument/Drawing/KelmoRect.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OpenXML/Chart/OpenXML_21_2.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace kelmo {

namespace {

// The mark of "no value" as a float. It is 2 to the power 31, exact in single precision, so the
// loops that walk a series can compare with == and stop at it. It also seeds minimum and maximum
// searches.
constexpr float kNoData = 2147483648.0f;
// The widening loop ends well before this; a guard against a step that
// stops growing (a denormal, say).
constexpr int kMaxWidenings = 64;

// Only values held through a number reference are found. A series without one answers null, and
// the readers built on this then see a series without points.
const DML_21_2_cache_Base* ValueCache(const DML_21_2_ser_Base* series)
{
    if (!series || !series->m_pVal_Values)
        return nullptr;
    if (DML_21_2_numRef* ref = series->m_pVal_Values->m_pNumRef.get())
        return ref->m_pNumCache.get();
    return nullptr;
}

// k counts the cached points, not the categories. Past the end the answer is null, and this is
// what finally ends the open loops over a series.
const DML_21_2_pt_Numeric* NumericPoint(const DML_21_2_cache_Base* cache, uint32_t k)
{
    if (!cache || k >= cache->m_pPts_.size())
        return nullptr;
    return DynamicCast<DML_21_2_pt_Numeric>(cache->m_pPts_[k].get());
}

// Reads the number at the start of the text and ignores what follows it, so "385.9%" gives 385.9;
// LineDashes relies on this. An empty, unreadable, overflowing or infinite text gives the
// fallback.
double ReadNumber(const String* text, double fallback)
{
    if (!text)
        return fallback;
    const std::string bytes = text->UTF8();
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    // from_chars skips neither spaces nor a plus sign, so both are stepped over by hand.
    while (begin < end && *begin == ' ')
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0;
    auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return fallback;
    return value;
}

// A fixed value of a value axis's scaling or unit.
bool FixedValue(const DML_21_2_Base* element, float& out)
{
    if (!element)
        return false;
    // NAN serves as the fallback so that a missing number can be told from 0. The value must also
    // fit a float, as the scales are floats: 1e300 is finite here but infinite there, and then
    // counts as not fixed. out is written only on success.
    const double value = ReadNumber(element->GetStringValue(), NAN);
    if (!std::isfinite(value) || !std::isfinite(float(value)))
        return false;
    out = float(value);
    return true;
}

// The codes steer the layout: 1 bottom, 2 left, 3 top, 4 top right. Anything else, including a
// chart without a legend position, is 0, which the layout places on the right.
uint32_t LegendPosition(const KelmoChartBase* chart)
{
    DML_21_2_chartSpace* tree = chart ? chart->GetChartSpace() : nullptr;
    DML_21_2_chart_* root = tree ? tree->m_pChart_.get() : nullptr;
    DML_21_2_legendPos* pos = root && root->m_pLegend ? root->m_pLegend->m_pLegendPos.get() : nullptr;
    if (!pos)
        return 0;
    return pos->m_bBottom ? 1 : pos->m_bLeft ? 2 : pos->m_bTop ? 3 : pos->m_bTopRight ? 4 : 0;
}

// The three axis classes each hold their own copy of the common children, so this and the helpers
// below repeat the same casts. An axis of another class, or none, gives the neutral answer.
const DML_21_2_axPos* AxisPosition(const DML_21_2_Base* axis)
{
    if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        return cat->m_pAxPos.get();
    if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        return val->m_pAxPos.get();
    if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        return date->m_pAxPos.get();
    return nullptr;
}

bool AxisDeleted(const DML_21_2_Base* axis)
{
    const DML_21_2_delete* deleted = nullptr;
    if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        deleted = cat->m_pDelete.get();
    else if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        deleted = val->m_pDelete.get();
    else if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        deleted = date->m_pDelete.get();
    // A missing axis counts as deleted, so code that asks this first may use the axis afterwards
    // without a test for null.
    return !axis || (deleted && deleted->m_bDelete);
}

// A deleted axis, or one whose labels stand nowhere, shows no labels.
bool AxisLabelsHidden(const DML_21_2_Base* axis)
{
    const DML_21_2_tickLblPos* position = nullptr;
    if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        position = cat->m_pTickLblPos.get();
    else if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        position = val->m_pTickLblPos.get();
    else if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        position = date->m_pTickLblPos.get();
    return AxisDeleted(axis) || (position && position->m_bNone);
}

bool AxisReversed(const DML_21_2_Base* axis)
{
    const DML_21_2_scaling* scaling = nullptr;
    if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        scaling = cat->m_pScaling.get();
    else if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        scaling = val->m_pScaling.get();
    else if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        scaling = date->m_pScaling.get();
    // Only the orientation from maximum to minimum counts as reversed; an axis without scaling or
    // orientation runs the normal way.
    return scaling && scaling->m_pOrientation && scaling->m_pOrientation->m_bMaxMin;
}

const DML_21_2_majorGridlines* MajorGridlines(const DML_21_2_Base* axis)
{
    if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        return cat->m_pMajorGridlines.get();
    if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        return val->m_pMajorGridlines.get();
    if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        return date->m_pMajorGridlines.get();
    return nullptr;
}

// Answers 0 for no axis, for an axis without an id and for other axis classes. Elements without a
// value axis therefore fall into one group under 0 when scales are shared.
int32_t AxisId(const DML_21_2_Base* axis)
{
    const DML_21_2_axId* id = nullptr;
    if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        id = cat->m_pAxId.get();
    else if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        id = val->m_pAxId.get();
    else if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        id = date->m_pAxId.get();
    return id ? id->m_iAxId : 0;
}

// which is the place in the element's own list of axis ids. SetChartAttributes takes the first as
// the category axis and the second as the value axis; scatter charts have their x axis in the
// first place.
const DML_21_2_Base* FindAxis(const KelmoChartBase* chart, const DML_21_2_chart_Base* element, size_t which)
{
    DML_21_2_chartSpace* tree = chart ? chart->GetChartSpace() : nullptr;
    DML_21_2_chart_* root = tree ? tree->m_pChart_.get() : nullptr;
    DML_21_2_plotArea* plot = root ? root->m_pPlotArea.get() : nullptr;
    if (!plot || !element || which >= element->m_pAxIds.size())
        return nullptr;
    const int32_t id = element->m_pAxIds[which]->m_iAxId;
    for (const Ref<DML_21_2_Base>& axis : plot->m_pAxes) {
        // The class has to be tested besides the id: AxisId answers 0 for classes it does not
        // know, so an element id of 0 would otherwise match such an axis.
        if (AxisId(axis.get()) == id
            && (DynamicCast<DML_21_2_catAx>(axis.get()) || DynamicCast<DML_21_2_valAx>(axis.get())
                || DynamicCast<DML_21_2_dateAx>(axis.get())))
            return axis.get();
    }
    return nullptr;
}

String* NumberFormatCode(const DML_21_2_Base* axis)
{
    const DML_21_2_numFmt* format = nullptr;
    if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        format = val->m_pNumFmt.get();
    else if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        format = cat->m_pNumFmt.get();
    else if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        format = date->m_pNumFmt.get();
    return format ? format->m_psFormatCode.get() : nullptr;
}

// A tick of single-precision steps: 0.1 nine times makes 0.90000004, so
// the value keeps only the decimals a few places finer than the step's.
double TickValue(double value, float step)
{
    // For a step of 0.1 the logarithm's floor is -1, so four places are kept: 0.90000004 times
    // 10000 rounds to 9000 and comes back as 0.9. A step of 10000 gives -1 places and the value is
    // returned as it is.
    const double places = 3 - std::floor(std::log10(double(step)));
    if (!std::isfinite(places) || places < 0 || places > 300)
        return value;
    const double unit = std::pow(10.0, places);
    const double rounded = std::round(value * unit) / unit;
    return std::isfinite(rounded) ? rounded : value;
}

// A text's paragraphs, split at its line breaks.
std::vector<Ref<String>> TextLines(const String* text)
{
    std::vector<Ref<String>> lines;
    // The result holds at least one line, an empty one for an empty or missing text. AxisTitleFor
    // takes the front without looking at the size, so this must stay true.
    std::u16string_view rest = text ? text->View() : std::u16string_view();
    for (;;) {
        const size_t end = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, end);
        // A carriage return before the line break belongs to the break and is not drawn.
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        lines.push_back(String::Create(line));
        if (end == std::u16string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return lines;
}

// The value as the number format shows it; General for no code.
Ref<String> FormatNumber(double value, const String* code)
{
    static const Ref<String> general = String::Create(u"General");
    // An empty code is treated like a missing one. The two cases would otherwise ask for a format
    // with no sections.
    Ref<CellFormat> format = CellFormat::Create(
        0, CellNumberFormat::CreateUsingFormat(code && code->Length() ? code : general.get(), -1), 0);
    if (RefPtr<MutableString> text = format->GetDisplayNumberValue(nullptr, value, false))
        return String::Create(text->View());
    return String::Create();
}

// Whether a tag's name, less any prefix, is local.
bool HasLocalName(const XMLTag& tag, std::u16string_view local)
{
    const std::u16string_view name = tag.NameView();
    const size_t colon = name.find(u':');
    return (colon == std::u16string_view::npos ? name : name.substr(colon + 1)) == local;
}

// The first direct sub-tag of the local name, whatever its prefix.
XMLTag* SubTag(const XMLTag* tag, std::u16string_view local)
{
    // A null parent is accepted and gives null, so lookups can be nested, as in
    // SubTag(SubTag(paragraph, "pPr"), "defRPr"), without a test at each level.
    if (!tag)
        return nullptr;
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (child && HasLocalName(*child, local))
            return child;
    }
    return nullptr;
}

// The "val" of the first of an element's kept-whole children of the local
// name: null without such a child; found says whether there was one.
XMLAttribute* KeptChildValue(const std::vector<Ref<XMLTag>>& children, std::u16string_view local, bool& found)
{
    static const Ref<String> val = String::Create(u"val");
    for (const Ref<XMLTag>& child : children)
        if (HasLocalName(*child, local)) {
            // Present without a "val" and absent both return null; only found tells them apart.
            // ErrorBarCaps needs the difference, because a switch without a value means true.
            found = true;
            return child->FindAttribute(val.get());
        }
    found = false;
    return nullptr;
}

// The dash lengths of a line's preset or custom dash, in canvas units for
// a line of the given width (dashes scale with the line); none for a solid
// line. A custom dash gives each dash and space in thousandths of a
// percent of the width.
std::vector<float> LineDashes(const XMLTag* line, float width)
{
    std::vector<float> out;
    // The test is written so that a NaN width also ends here; with no width there is no length to
    // scale.
    if (!line || !(width > 0))
        return out;
    static const Ref<String> val = String::Create(u"val"), d = String::Create(u"d"), sp = String::Create(u"sp");
    // A preset wins over a custom dash. The table holds lengths in line widths, drawn and skipped
    // in turn: "dash" at a width of 0.75 gives 3 and 2.25. "solid" and names not in the table give
    // no dashes, which is a solid line.
    if (const XMLTag* preset = SubTag(line, u"prstDash")) {
        XMLAttribute* attribute = preset->FindAttribute(val.get());
        const Ref<String> name = attribute ? attribute->GetUnquotedValue(true) : String::Create();
        static const std::pair<std::u16string_view, std::vector<float>> kPresets[] = {
            { u"dot", { 1, 3 } },
            { u"dash", { 4, 3 } },
            { u"lgDash", { 8, 3 } },
            { u"dashDot", { 4, 3, 1, 3 } },
            { u"lgDashDot", { 8, 3, 1, 3 } },
            { u"lgDashDotDot", { 8, 3, 1, 3, 1, 3 } },
            { u"sysDash", { 3, 1 } },
            { u"sysDot", { 1, 1 } },
            { u"sysDashDot", { 3, 1, 1, 1 } },
            { u"sysDashDotDot", { 3, 1, 1, 1, 1, 1 } },
        };
        for (const auto& [preset_name, lengths] : kPresets)
            if (name->View() == preset_name)
                for (float length : lengths)
                    out.push_back(length * width);
        return out;
    }
    const XMLTag* custom = SubTag(line, u"custDash");
    // A few dozen stops are any real pattern; past that the file is unsound.
    constexpr uint32_t kMaxStops = 32;
    // Each stop adds two lengths, a dash and a space, so the limit is twice the number of stops.
    for (uint32_t i = 0; custom && i < custom->GetSubTagCount() && out.size() < 2 * kMaxStops; ++i) {
        const XMLTag* stop = custom->GetSubTag(i);
        if (!stop || !HasLocalName(*stop, u"ds"))
            continue;
        for (const Ref<String>& name : { d, sp }) {
            XMLAttribute* attribute = stop->FindAttribute(name.get());
            const Ref<String> text = attribute ? attribute->GetUnquotedValue(true) : String::Create();
            // The percentage form ("385.9%") of the strict schema too.
            const bool percent = !text->View().empty() && text->View().back() == u'%';
            const double value = ReadNumber(text.get(), 0) * (percent ? 1000 : 1);
            out.push_back(float(std::clamp(value / 100000, 0.0, 1000.0) * width));
        }
    }
    float total = 0;
    for (float length : out)
        total += length;
    // A pattern whose lengths are all zero would never advance along the line, so it is dropped
    // and the line drawn solid.
    if (!(total > 0))
        out.clear();
    return out;
}

// The default run properties of a text body's first paragraph that has
// them (a:p/a:pPr/a:defRPr), or none.
XMLTag* DefaultRun(const XMLTag* body)
{
    if (!body)
        return nullptr;
    for (uint32_t i = 0; i < body->GetSubTagCount(); ++i) {
        XMLTag* paragraph = body->GetSubTag(i);
        if (!paragraph)
            continue;
        // The whole name is compared here, so paragraphs are found with the prefix "a" or with
        // none.
        Ref<String> full = paragraph->GetName_();
        if (full->View() != u"a:p" && full->View() != u"p")
            continue;
        // Within one paragraph the default properties come before the first run's own, and an
        // earlier paragraph comes before a later one.
        if (XMLTag* defaults = SubTag(SubTag(paragraph, u"pPr"), u"defRPr"))
            return defaults;
        // A rich text's runs carry their own.
        if (XMLTag* run = SubTag(SubTag(paragraph, u"r"), u"rPr"))
            return run;
    }
    return nullptr;
}

// An attribute of a text body's default runs; when they leave it out, the
// first run's own (a rich title sized on its runs alone).
XMLAttribute* RunAttribute(const XMLTag* body, const String* name)
{
    // DefaultRun may already have answered a run's properties rather than defaults. The comparison
    // near the end then avoids asking the same element twice.
    XMLTag* defaults = DefaultRun(body);
    if (XMLAttribute* attribute = defaults ? defaults->FindAttribute(name) : nullptr)
        return attribute;
    // Only the first run with properties is asked. When it lacks the attribute the search ends;
    // later runs may be styled differently and do not speak for the whole text.
    for (uint32_t i = 0; body && i < body->GetSubTagCount(); ++i) {
        XMLTag* paragraph = body->GetSubTag(i);
        Ref<String> full = paragraph ? paragraph->GetName_() : String::Create();
        if (full->View() != u"a:p" && full->View() != u"p")
            continue;
        if (XMLTag* run = SubTag(SubTag(paragraph, u"r"), u"rPr"))
            return run == defaults ? nullptr : run->FindAttribute(name);
    }
    return nullptr;
}

// The size in points of a text body's default runs, or 0.
float BodySize(const XMLTag* body)
{
    static const Ref<String> sz = String::Create(u"sz");
    XMLAttribute* attribute = RunAttribute(body, sz.get());
    if (!attribute)
        return 0;
    // The attribute is in hundredths of a point, so 1200 is 12 points, and sizes from 1 to 400
    // points are accepted. The answer 0 means "unset" to the callers, who then take the chart's
    // size or a default.
    const double hundredths = ReadNumber(attribute->GetUnquotedValue(true).get(), 0);
    // Sizes of 0 or past any page are the file's mistakes.
    return hundredths >= 100 && hundredths <= 400 * 100 ? float(hundredths / 100) : 0;
}

float TextPropertiesSize(const DML_21_2_txPr* properties)
{
    return properties ? BodySize(properties->GetElement()) : 0;
}

// The text properties come before the rich text when a title holds both. Size, weight, face and
// colour of a title are all read from the body chosen here.
const XMLTag* TitleBody(const DML_21_2_title* title)
{
    if (!title)
        return nullptr;
    if (title->m_pTxPr)
        return title->m_pTxPr->GetElement();
    if (title->m_pTx_Chart && title->m_pTx_Chart->m_pRich)
        return title->m_pTx_Chart->m_pRich->GetElement();
    return nullptr;
}

bool BodyBold(const XMLTag* body)
{
    static const Ref<String> b = String::Create(u"b");
    XMLAttribute* attribute = RunAttribute(body, b.get());
    // Without the attribute the text is not bold. TitleBold answers the other way, so the two are
    // not interchangeable.
    if (!attribute)
        return false;
    Ref<String> value = attribute->GetUnquotedValue(true);
    return value->View() == u"1" || value->View() == u"true";
}

// A chart's title is bold unless its own text, else the chart's, says
// otherwise.
bool TitleBold(const DML_21_2_title* title, const DML_21_2_chartSpace* tree)
{
    static const Ref<String> b = String::Create(u"b");
    // The order is the title's own runs, then the chart's text properties, then bold. An explicit
    // "0" at either level therefore turns the weight off.
    XMLAttribute* attribute = RunAttribute(TitleBody(title), b.get());
    if (!attribute && tree && tree->m_pTxPr)
        attribute = RunAttribute(tree->m_pTxPr->GetElement(), b.get());
    if (!attribute)
        return true;
    Ref<String> value = attribute->GetUnquotedValue(true);
    return value->View() == u"1" || value->View() == u"true";
}

bool TextPropertiesBold(const DML_21_2_txPr* properties)
{
    return properties && BodyBold(properties->GetElement());
}

float TitleSize(const DML_21_2_title* title)
{
    return BodySize(TitleBody(title));
}

const DML_21_2_txPr* AxisTextProperties(const DML_21_2_Base* axis)
{
    if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        return cat->m_pTxPr.get();
    if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        return val->m_pTxPr.get();
    if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        return date->m_pTxPr.get();
    return nullptr;
}

const XMLTag* AxisBody(const DML_21_2_Base* axis)
{
    const DML_21_2_txPr* properties = AxisTextProperties(axis);
    return properties ? properties->GetElement() : nullptr;
}

// The turn a text body asks of its lines, in radians, from its body
// properties' rotation (60,000ths of a degree); 0 for none or past a
// quarter turn either way.
double BodyTurn(const XMLTag* body)
{
    static const Ref<String> rot = String::Create(u"rot");
    XMLTag* properties = SubTag(body, u"bodyPr");
    XMLAttribute* attribute = properties ? properties->FindAttribute(rot.get()) : nullptr;
    const double degrees = attribute ? ReadNumber(attribute->GetUnquotedValue(true).get(), 0) / 60000 : 0;
    // The sign is dropped: -2700000 and 2700000 are both 45 degrees and give 0.785. The category
    // labels are then drawn rising to the right for either sign.
    return std::isfinite(degrees) && std::fabs(degrees) <= 90 ? std::fabs(degrees) * 3.14159265358979323846 / 180 : 0;
}

// -1 when a text body turns its lines a quarter anticlockwise (reading
// upwards), 1 when a quarter clockwise, else 0.
int QuarterTurn(const XMLTag* body)
{
    static const Ref<String> rot = String::Create(u"rot");
    XMLTag* properties = SubTag(body, u"bodyPr");
    XMLAttribute* attribute = properties ? properties->FindAttribute(rot.get()) : nullptr;
    const double angle = attribute ? ReadNumber(attribute->GetUnquotedValue(true).get(), 0) : 0;
    // Only exactly 90 degrees either way counts, 5400000 being 90 times 60000. Other angles leave
    // value labels lying flat.
    return angle == -5400000 ? -1 : angle == 5400000 ? 1 : 0;
}

// The face a text body's runs name (a:latin), or none; a theme's face
// name ("+mn-lt") needs the host and reads as none here.
RefPtr<String> BodyFace(const XMLTag* body)
{
    static const Ref<String> typeface = String::Create(u"typeface");
    XMLTag* latin = SubTag(DefaultRun(body), u"latin");
    XMLAttribute* attribute = latin ? latin->FindAttribute(typeface.get()) : nullptr;
    if (!attribute)
        return nullptr;
    Ref<String> name = attribute->GetUnquotedValue(true);
    // An overlong name, past 64 characters, is refused like an empty one, and the caller's next
    // choice of face is used.
    if (!name->Length() || name->View().front() == u'+' || name->Length() > 64)
        return nullptr;
    return name;
}

const DML_21_2_spPr* AxisShape(const DML_21_2_Base* axis)
{
    if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        return cat->m_pSpPr.get();
    if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        return val->m_pSpPr.get();
    if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        return date->m_pSpPr.get();
    return nullptr;
}

// Tick marks stand on both axes unless the value axis asks for none.
bool TickMarksShown(const DML_21_2_Base* valueAxis)
{
    const DML_21_2_majorTickMark* mark = nullptr;
    if (auto* val = DynamicCast<DML_21_2_valAx>(valueAxis))
        mark = val->m_pMajorTickMark.get();
    else if (auto* cat = DynamicCast<DML_21_2_catAx>(valueAxis))
        mark = cat->m_pMajorTickMark.get();
    // An axis that does not say, or one of another class, has its marks drawn. The answer for the
    // value axis decides for both axes.
    return !(mark && mark->m_bNone);
}

// Major tick marks standing out of the plot area: "out", "cross", and the
// schema's default "cross" when the axis names none.
bool TickMarksOutside(const DML_21_2_Base* axis)
{
    const DML_21_2_majorTickMark* mark = nullptr;
    if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        mark = val->m_pMajorTickMark.get();
    else if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        mark = cat->m_pMajorTickMark.get();
    else if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        mark = date->m_pMajorTickMark.get();
    // Only the manual layout asks this, to know whether the outer box has to hold the marks beside
    // the labels.
    return !mark || mark->m_bOut || mark->m_bCross;
}

const DML_21_2_title* AxisTitle(const DML_21_2_Base* axis)
{
    if (auto* cat = DynamicCast<DML_21_2_catAx>(axis))
        return cat->m_pTitle.get();
    if (auto* val = DynamicCast<DML_21_2_valAx>(axis))
        return val->m_pTitle.get();
    if (auto* date = DynamicCast<DML_21_2_dateAx>(axis))
        return date->m_pTitle.get();
    return nullptr;
}

// The name of a series: its literal, else the first cached text.
String* SeriesName(const DML_21_2_ser_Base* series)
{
    const DML_21_2_tx_Series* tx = series ? series->m_pTx_Series.get() : nullptr;
    if (!tx)
        return nullptr;
    // The literal name wins over the reference. From the reference only the first cached point is
    // read, and a null answer leaves the caller to number the series.
    if (tx->m_pV_Numeric && tx->m_pV_Numeric->m_psV)
        return tx->m_pV_Numeric->m_psV.get();
    DML_21_2_strCache* cache = tx->m_pStrRef ? tx->m_pStrRef->m_pStrCache.get() : nullptr;
    auto* point = cache && !cache->m_pPts_.empty() ? DynamicCast<DML_21_2_pt_String>(cache->m_pPts_[0].get()) : nullptr;
    return point && point->m_pV_Text ? point->m_pV_Text->m_psV.get() : nullptr;
}

} // namespace

// Lines, areas, pies and scatter.
namespace {

const DML_21_2_numCache* NumberCache(const DML_21_2_numRef* ref)
{
    return ref ? ref->m_pNumCache.get() : nullptr;
}

// The k-th cached number of a scatter series' x or y values, or NaN.
double ScatterNumber(const DML_21_2_numCache* cache, uint32_t k)
{
    const DML_21_2_pt_Numeric* point = NumericPoint(cache, k);
    if (!point || !point->m_pV_Numeric)
        return NAN;
    // The value has to fit a float as well, since positions are computed in single precision. NaN
    // marks a point to leave out, unlike the sentinel that ends a walk over categories.
    const double value = ReadNumber(point->m_pV_Numeric->m_psV.get(), NAN);
    return std::isfinite(float(value)) ? value : NAN;
}

const DML_21_2_numCache* ScatterYCache(const DML_21_2_ser_Base* series)
{
    // Scatter and bubble series keep their y values in a field of their own, so the ordinary value
    // cache finds nothing for them.
    if (auto* scatter = DynamicCast<DML_21_2_ser_Scatter>(series))
        return scatter->m_pYVal ? NumberCache(scatter->m_pYVal->m_pNumRef.get()) : nullptr;
    if (auto* bubble = DynamicCast<DML_21_2_ser_Bubble>(series))
        return bubble->m_pYVal ? NumberCache(bubble->m_pYVal->m_pNumRef.get()) : nullptr;
    return nullptr;
}

const DML_21_2_numCache* BubbleSizes(const DML_21_2_ser_Base* series)
{
    auto* bubble = DynamicCast<DML_21_2_ser_Bubble>(series);
    return bubble && bubble->m_pBubbleSize ? NumberCache(bubble->m_pBubbleSize->m_pNumRef.get()) : nullptr;
}

// The x of the k-th point: its cached number, else (text or no x values)
// its place counted from 1.
double ScatterX(const DML_21_2_ser_Base* series, uint32_t k)
{
    const DML_21_2_xVal* values = nullptr;
    if (auto* scatter = DynamicCast<DML_21_2_ser_Scatter>(series))
        values = scatter->m_pXVal.get();
    else if (auto* bubble = DynamicCast<DML_21_2_ser_Bubble>(series))
        values = bubble->m_pXVal.get();
    const DML_21_2_numRef* ref = values ? values->m_pNumRef.get() : nullptr;
    // Without a number reference the points are numbered: the first has x 1, the second 2. With a
    // reference but no number at k the answer is NaN and the point is left out.
    if (!ref)
        return double(k) + 1;
    return ScatterNumber(ref->m_pNumCache.get(), k);
}

uint32_t ScatterPointCount(const DML_21_2_ser_Base* series)
{
    // The number of points follows the y values alone and is capped, which bounds the loops over
    // scatter and bubble points.
    const DML_21_2_numCache* cache = ScatterYCache(series);
    return cache ? uint32_t(std::min<size_t>(cache->m_pPts_.size(), UIChartHelper::kMaxCategories)) : 0;
}

const DML_21_2_spPr* SeriesProperties(const DML_21_2_ser_Base* series)
{
    return series ? series->m_pSpPr.get() : nullptr;
}

// The outline shape properties give a filled element: their line's solid
// fill; 0 without a line, for a line without a fill or an unseen one.
uint32_t OutlineColor(const KelmoChartBase* chart, const DML_21_2_spPr* properties)
{
    const XMLTag* line = properties ? SubTag(properties->GetElement(), u"ln") : nullptr;
    uint32_t color = 0;
    // A colour with alpha 0 also counts as no outline, so callers can test the result against 0
    // and skip the stroke.
    if (!line || !chart || !chart->GetResolvedFill(line, &color) || !(color & 0xFF))
        return 0;
    return color;
}

// The series' line: drawn unless its outline has no fill.
bool SeriesLineShown(const DML_21_2_ser_Base* series)
{
    // A series without properties or without an outline element still has its line; only an
    // explicit "no fill" hides it.
    const DML_21_2_spPr* properties = SeriesProperties(series);
    return !(properties && properties->m_pLn && properties->m_pLn->m_noFill);
}

// Line width in points: the outline's EMU, 2.25 points when it has none; a
// width past 20 points is the file's mistake.
float SeriesLineWidth(const DML_21_2_ser_Base* series)
{
    const DML_21_2_spPr* properties = SeriesProperties(series);
    const DML_20_1_2_2_ln* line = properties ? properties->m_pLn.get() : nullptr;
    // Widths are in EMU, 12700 to a point, so the default 28575 is 2.25 points. Zero, negative and
    // oversized widths fall back to the same 2.25.
    const double emu = line ? ReadNumber(line->m_psW.get(), 28575) : 28575;
    const double points = emu / 12700;
    return points > 0 && points <= 20 ? float(points) : 2.25f;
}

bool SeriesDotted(const DML_21_2_ser_Base* series)
{
    const DML_21_2_spPr* properties = SeriesProperties(series);
    const DML_20_1_2_2_ln* line = properties ? properties->m_pLn.get() : nullptr;
    const String* dash = line && line->m_prstDash ? line->m_prstDash->GetStringValue() : nullptr;
    // Only "sysDot" is recognised; a series line with another dash is drawn solid.
    return dash && dash->View() == u"sysDot";
}

bool SeriesSmooth(const DML_21_2_ser_Base* series)
{
    if (auto* scatter = DynamicCast<DML_21_2_ser_Scatter>(series))
        return scatter->m_pSmooth && scatter->m_pSmooth->m_bSmooth;
    if (auto* line = DynamicCast<DML_21_2_ser_Line>(series))
        return line->m_pSmooth && line->m_pSmooth->m_bSmooth;
    return false;
}

// Whether the element's series get markers at all: a line chart's marker
// flag, when present and clear, turns them off.
bool ElementMarkers(const DML_21_2_chart_Base* element)
{
    // A line chart without the flag gets markers; only a flag present and clear turns them off.
    if (auto* line = DynamicCast<DML_21_2_lineChart>(element))
        return !line->m_pMarker_Show || line->m_pMarker_Show->m_bMarker_Show;
    if (auto* scatter = DynamicCast<DML_21_2_scatterChart>(element)) {
        // Styles of lines alone draw markers only where a series asks.
        const int32_t style = scatter->m_pScatterStyle ? scatter->m_pScatterStyle->m_eScatterStyle : 2;
        return style != 1 && style != 4;
    }
    // Areas, bars and stock charts end here, without markers. Radars are decided in
    // SeriesMarkerShape instead.
    return false;
}

// Whether a radar element fills its series (its style "filled").
bool RadarFilled(const DML_21_2_chart_Base* element)
{
    auto* radar = DynamicCast<DML_21_2_radarChart>(element);
    return radar && radar->m_pRadarStyle && radar->m_pRadarStyle->m_eRadarStyle == 1;
}

// Whether a series' key shows its line and marker: those of line, scatter
// and radar elements that are not filled.
bool LinedKeys(const DML_21_2_chart_Base* element)
{
    return DynamicCast<DML_21_2_lineChart>(element) || DynamicCast<DML_21_2_scatterChart>(element)
        || (DynamicCast<DML_21_2_radarChart>(element) && !RadarFilled(element));
}

// The marker shape a series is drawn with: a radar's when its style is
// "marker" or the series names a symbol (never when filled); another
// element's when it draws markers at all.
int32_t SeriesMarkerShape(const DML_21_2_chart_Base* element, const DML_21_2_ser_Base* series, uint32_t i)
{
    if (auto* radar = DynamicCast<DML_21_2_radarChart>(element)) {
        const int32_t style = radar->m_pRadarStyle ? radar->m_pRadarStyle->m_eRadarStyle : 0;
        const bool named = series && series->m_pMarker_ && series->m_pMarker_->m_pSymbol;
        // Shape 1 draws nothing, so a filled radar (style 1) shows no markers, style 2 shows them
        // for each series, and another style shows them only where the series names a symbol.
        return style != 1 && (style == 2 || named) ? UIChartHelper::GetMarkerIndex(series, i) : 1;
    }
    return ElementMarkers(element) ? UIChartHelper::GetMarkerIndex(series, i) : 1;
}

// Marker size in points: the marker's own (2 to 72 in the schema), else 7.
float MarkerPoints(const DML_21_2_ser_Base* series)
{
    const DML_21_2_marker* marker = series ? series->m_pMarker_.get() : nullptr;
    if (!marker || !marker->m_pSize)
        return 7;
    return float(std::clamp<uint32_t>(marker->m_pSize->m_uiSize, 2, 72));
}

// Whether the series has a linear trendline (kept whole: its type is one
// of its children).
bool LinearTrend(const DML_21_2_ser_Base* series)
{
    const DML_21_2_trendline* trend = series ? series->m_pTrendline.get() : nullptr;
    if (!trend)
        return false;
    bool found = false;
    // The type is not a parsed field of the trendline but one of its children kept as a tag, so it
    // is looked up by name. Types other than "linear" are not drawn and get no legend key.
    XMLAttribute* type = KeptChildValue(trend->GetUnrecognisedSubTags(), u"trendlineType", found);
    return type && type->GetUnquotedValue(true)->View() == u"linear";
}

// Whether error bars end in caps: unless their noEndCap is set (kept
// whole among their children; a boolean without a value is true).
bool ErrorBarCaps(const DML_21_2_errBars* bars)
{
    bool found = false;
    XMLAttribute* attribute = KeptChildValue(bars->GetUnrecognisedSubTags(), u"noEndCap", found);
    // No child means caps; a child without a value means true, so no caps; otherwise the text
    // decides.
    if (!found)
        return true;
    if (!attribute)
        return false;
    const Ref<String> text = attribute->GetUnquotedValue(true);
    return text->View() != u"1" && text->View() != u"true";
}

// What a blank value does to a line: breaks it, is bridged by it, or is plotted at zero.
enum class Gaps { kGap, kSpan, kZero };

Gaps BlankPolicy(const KelmoChartBase* chart)
{
    DML_21_2_chartSpace* tree = chart ? chart->GetChartSpace() : nullptr;
    DML_21_2_chart_* root = tree ? tree->m_pChart_.get() : nullptr;
    const DML_21_2_dispBlanksAs* blanks = root ? root->m_pDispBlanksAs.get() : nullptr;
    if (!blanks)
        return Gaps::kGap;
    // A chart that does not say gets gaps, as does one that asks for something other than spanning
    // or zero.
    return blanks->m_bSpan ? Gaps::kSpan : blanks->m_bZero ? Gaps::kZero : Gaps::kGap;
}

bool PieFamily(const DML_21_2_chart_Base* element)
{
    return DynamicCast<DML_21_2_pie_chart_Base>(element) != nullptr;
}

constexpr double kTwoPi = 6.28318530717958647692;

// The share of the plot area a pie's radius takes: labels outside its end
// need a fifth of it.
double PieLabelRoom(const DML_21_2_chart_Base* element)
{
    const DML_21_2_ser_Base* series = element && !element->m_pSers.empty() ? element->m_pSers[0].get() : nullptr;
    const DML_21_2_dLbls* labels = series && series->m_pDLbls ? series->m_pDLbls.get() : element->m_pDLbls_.get();
    const String* position = labels && labels->m_pDLblPos ? labels->m_pDLblPos->GetStringValue() : nullptr;
    const bool shown = labels
        && ((labels->m_pShowVal && labels->m_pShowVal->m_bShowVal)
            || (labels->m_pShowPercent && labels->m_pShowPercent->m_bShowPercent)
            || (labels->m_pShowCatName && labels->m_pShowCatName->m_bShowCatName));
    // The factor is applied to the radius, so 0.9 leaves a tenth of it free on each side. Only
    // labels that are set to the outer end and have something to show shrink the pie.
    return shown && position && position->View() == u"outEnd" ? 0.9 : 1.0;
}

// The text size of the first series' labels (0 for the default) and
// whether they are bold.
float PieLabelPoints(const DML_21_2_chart_Base* element, bool& bold)
{
    const DML_21_2_ser_Base* series = element && !element->m_pSers.empty() ? element->m_pSers[0].get() : nullptr;
    const DML_21_2_dLbls* labels = series && series->m_pDLbls ? series->m_pDLbls.get() : element->m_pDLbls_.get();
    bold = labels && TextPropertiesBold(labels->m_pTxPr.get());
    return labels ? TextPropertiesSize(labels->m_pTxPr.get()) : 0;
}
// Canvas units beyond any page: points there are not drawn.
constexpr double kFarOut = 1e7;
// How far out from a radar's centre its names start, in radii.
constexpr double kRadarNamesOut = 1.16;

} // namespace

// ---- Scales ----

double UIChartHelper::adjustStepForMinMax(double minimum, double maximum)
{
    // Finds the smallest of 1, 2 or 5 times a power of ten that is at least a tenth of the range,
    // which gives at most ten divisions. For 0 to 30 the tenth is 3, the candidates are 10, 5 and
    // 20, and the step is 5.
    const double r = (maximum - minimum) / 10;
    // An empty, reversed or infinite range has no logarithm to use and gets a step of 1.
    if (!std::isfinite(r) || r <= 0)
        return 1;
    const double c1 = std::pow(10.0, std::ceil(std::log10(r)));
    const double c2 = std::pow(10.0, std::ceil(std::log10(2 * r))) * 0.5;
    const double c5 = std::pow(10.0, std::ceil(std::log10(5 * r))) / 5;
    const double step = std::min({ c1, c2, c5 });
    return step > 0 && std::isfinite(step) ? step : 1;
}

double UIChartHelper::adjustStep(double minimum, double maximum)
{
    const double range = maximum - minimum;
    const double r = range / 10;
    if (!std::isfinite(r) || r <= 0)
        return 1;
    double c[3] = { std::pow(10.0, std::ceil(std::log10(r))), std::pow(10.0, std::ceil(std::log10(2 * r))) * 0.5,
        std::pow(10.0, std::ceil(std::log10(5 * r))) / 5 };
    // The same three candidates as in adjustStepForMinMax, but chosen by the fraction of the
    // range. A whole range has fraction 0 and takes the smallest; a range of 1.5 has candidates
    // 0.2, 0.5 and 1, its fraction 0.5 is below neither of the first two, and 1 is taken.
    std::sort(c, c + 3);
    const double f = range - std::floor(range);
    return f < c[0] ? c[0] : f < c[1] ? c[1] : c[2];
}

namespace {

// The grouping of a line or area element.
const DML_21_2_grouping_* LineGrouping(const DML_21_2_chart_Base* element)
{
    if (auto* line = DynamicCast<DML_21_2_line_chart_Base>(element))
        return line->m_pGrouping_.get();
    if (auto* area = DynamicCast<DML_21_2_area_chart_Base>(element))
        return area->m_pGrouping__.get();
    return nullptr;
}

} // namespace

bool UIChartHelper::GetStackedGrouping(const DML_21_2_chart_Base* element)
{
    // 100 % stacking counts as stacked too, so code that needs plain stacking must also ask
    // GetPercentStackedGrouping. Lines and areas keep the grouping in another field than bars do.
    if (const DML_21_2_grouping_* grouping = LineGrouping(element))
        return grouping->m_bStacked || grouping->m_bPercentStacked;
    auto* bar = DynamicCast<DML_21_2_bar_chart_Base>(element);
    return bar && bar->m_pGrouping_Bar_
        && (bar->m_pGrouping_Bar_->m_bStacked || bar->m_pGrouping_Bar_->m_bPercentStacked);
}

bool UIChartHelper::GetPercentStackedGrouping(const DML_21_2_chart_Base* element)
{
    if (const DML_21_2_grouping_* grouping = LineGrouping(element))
        return grouping->m_bPercentStacked;
    auto* bar = DynamicCast<DML_21_2_bar_chart_Base>(element);
    return bar && bar->m_pGrouping_Bar_ && bar->m_pGrouping_Bar_->m_bPercentStacked;
}

bool UIChartHelper::GetHorizontal(const DML_21_2_chart_Base* element)
{
    // Only bar elements can lie; each other element has its values up the side.
    auto* bar = DynamicCast<DML_21_2_bar_chart_Base>(element);
    return bar && bar->m_pBarDir_ && bar->m_pBarDir_->m_bBar;
}

float UIChartHelper::adjustMin(const DML_21_2_chart_Base* element, float minimum, float maximum) const
{
    const bool lone
        = !m_bStacked && !m_bPercentStacked && m_uiChartCount == 1 && element && element->m_pSers.size() == 1;
    // A negative lower end is kept, as the axis has to reach it. Zero stays zero.
    if (minimum <= 0)
        return minimum < 0 ? minimum : 0;
    // Only one series alone may start above zero, and only when its values lie close together: 90
    // to 100 spans 10, no more than 90, and keeps 90, while 10 to 100 spans 90 and starts at 0.
    // Several series, several elements or stacks start at 0.
    if (lone)
        return (maximum - minimum) > minimum ? 0 : minimum;
    return 0;
}

Vector2 UIChartHelper::adjustMax(const KelmoChartBase* chart, float minimum, float maximum, float step) const
{
    const bool keep = m_bHorizontal && chart && chart->Get3D();
    // A twentieth of the range is added above the data so the highest point does not touch the
    // top. Lying 3-D bars do without it and end at the data's maximum.
    const float padded = maximum + (maximum - minimum) * 0.05f;
    const float target = keep ? maximum : padded;
    if (!(step > 0) || !std::isfinite(step))
        step = float(adjustStepForMinMax(minimum, target));
    if (keep)
        return { step, maximum };
    // The top goes to the next multiple of the step. For 0 to 42 the padded top is 44.1, the step
    // 5 and the quotient 8.82, so the axis ends at 45. A quotient that is whole already keeps the
    // padded value. The step comes back in x and the top in y.
    const float q = target / step;
    const float newMaximum = q - std::floor(q) < 0.0001f ? padded : step * (std::floor(q) + 1);
    return { step, newMaximum };
}

float UIChartHelper::getStep(const KelmoChartBase* chart, float minimum, float maximum, float step) const
{
    // A given positive step is returned unchanged. Otherwise the step is derived from the range
    // with the same twentieth on top, which a value axis on the right does without.
    if (step > 0 && std::isfinite(step))
        return step;
    const bool keep = m_bHorizontal && chart && chart->Get3D();
    const DML_21_2_axPos* pos = AxisPosition(m_pValAx);
    const float pad = pos && pos->m_bRight ? 0 : (maximum - minimum) * 0.05f;
    return float(adjustStep(minimum, keep ? maximum : maximum + pad));
}

// Works out minimum, maximum and step in x, y and z. Values the axis fixes are kept, and the rest
// is derived from the data in the order the branches need: a minimum, then a maximum built on it,
// then a step. It also sets m_bStaticGridScale, so a caller that wants the flag must read it
// before the next call.
Vector3 UIChartHelper::GetGridValuesForChart(const KelmoChartBase* chart, const DML_21_2_chart_Base* element, float lo,
    float hi, bool categoryDirection, const DML_21_2_Base* axis)
{
    // Without data the scale is built over 0 to 1.
    if (!(lo <= hi) || lo <= -kNoData || hi >= kNoData) {
        lo = 0;
        hi = 1;
    }
    const float dataMaximum = hi;
    float step = 0, fixedMin = 0, fixedMax = 0;
    bool stepFixed = false, minFixed = false, maxFixed = false;
    if (auto* val = DynamicCast<DML_21_2_valAx>(axis)) {
        // A unit that is not positive would divide by zero or draw without
        // end; a fixed range that runs backwards is not fixed.
        stepFixed = FixedValue(val->m_pMajorUnit.get(), step) && step > 0;
        if (val->m_pScaling) {
            minFixed = FixedValue(val->m_pScaling->m_pMin.get(), fixedMin);
            maxFixed = FixedValue(val->m_pScaling->m_pMax.get(), fixedMax);
        }
        if (minFixed && maxFixed && !(fixedMin < fixedMax))
            minFixed = maxFixed = false;
        // With only one end fixed, data lying wholly on its wrong side would make an empty range.
        // The free end is moved one unit past the fixed one instead.
        if (minFixed && !maxFixed && fixedMin >= hi)
            hi = fixedMin + 1;
        if (maxFixed && !minFixed && fixedMax <= lo)
            lo = fixedMax - 1;
    }
    if (!stepFixed)
        step = 0;
    if (minFixed)
        lo = fixedMin;
    if (maxFixed)
        hi = fixedMax;
    // A range fixed at both ends, or a fixed step, must not be changed by the later widening of
    // the steps; one fixed end alone does not prevent it.
    m_bStaticGridScale = (minFixed && maxFixed) || stepFixed;
    float minimum = lo, maximum = hi;
    // Whole steps are counted down from the fixed top: data from 7 under a top of 100 with a step
    // of 25 needs 3.72 steps, rounded up to 4, and the axis starts at 0. A top of exactly 1 takes
    // the range 0 to 1.
    if (stepFixed && !minFixed && maxFixed) {
        if (hi == 1) {
            minimum = 0;
            maximum = 1;
        } else {
            minimum = hi - step * std::ceil((hi - lo) / step);
            maximum = hi;
        }
    } else if (stepFixed && minFixed && !maxFixed) {
        minimum = lo;
        // The mirror of the case above: from a fixed 0 with a step of 20, data up to 90 needs 4.5
        // steps, rounded up to 5, and the axis ends at 100.
        maximum = lo + step * std::ceil((hi - lo) / step);
    } else if (stepFixed && minFixed && maxFixed) {
        // With all three fixed the top need not be a whole number of steps from the bottom; the
        // labels then stop below it.
        minimum = lo;
        maximum = hi;
    } else if (stepFixed) {
        // The minimum is taken down to a step before the maximum is worked out. Data from -7 to 42
        // with a step of 10 starts at -10; the padded top is 44.6 and goes up to 50.
        const float f = step * std::floor(lo / step);
        minimum = adjustMin(element, f, hi);
        maximum = adjustMax(chart, f, hi, step).y;
    } else if (maxFixed) {
        // The step comes from the first guess at the minimum, which is then lowered to a multiple
        // of that step. The fixed top stays as it is.
        minimum = adjustMin(element, lo, hi);
        step = float(adjustStepForMinMax(minimum, hi));
        minimum = std::floor(minimum / step) * step;
        maximum = hi;
    } else if (minFixed) {
        // The top is worked out first and the step from the new, longer range, so the two fit each
        // other rather than the raw data.
        maximum = adjustMax(chart, lo, hi, 0).y;
        step = adjustMax(chart, lo, maximum, 0).x;
        minimum = lo;
    } else if (m_bPercentStacked) {
        // Shares fill the axis: its top is the whole, 100 %.
        minimum = lo < 0 ? -1.0f : 0.0f;
        maximum = 1;
        step = float(adjustStepForMinMax(minimum, maximum));
    } else {
        // With nothing fixed, data from 5 to 42 in several series starts at 0, ends at 45 and has
        // a step of 5. The step is taken again from the rounded range, because rounding the top up
        // can call for a larger one.
        minimum = adjustMin(element, lo, hi);
        maximum = adjustMax(chart, minimum, hi, 0).y;
        step = categoryDirection ? getStep(chart, minimum, dataMaximum, 0) : adjustMax(chart, minimum, maximum, 0).x;
        // A scale that starts above zero is extended downwards to ten divisions. Data from 90 to
        // 100 gives a top of 102 and a step of 2, which is six divisions; four more steps take the
        // minimum to 82.
        if (minimum > 0)
            minimum = minimum - step * (10 - std::round((maximum - minimum) / step));
        // A negative minimum falls on a step, so that the ticks do.
        else if (minimum < 0 && step > 0)
            minimum = step * std::floor(minimum / step);
    }
    // The branches can leave no usable step, so one is derived here before it is used as a
    // divisor.
    if (!(step > 0) || !std::isfinite(step))
        step = float(adjustStepForMinMax(minimum, maximum));
    // A fixed unit far below the range would make millions of divisions.
    if ((maximum - minimum) / step > kMaxDivisions)
        step = float(adjustStepForMinMax(0, (maximum - minimum) * 10 / kMaxDivisions));
    // The last resort when single precision has overflowed or the ends have met. The drawing code
    // divides by the range, so what leaves here has a positive length.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(minimum < maximum)) {
        minimum = 0;
        maximum = 1;
        step = 0.2f;
    }
    return { minimum, maximum, step };
}

float UIChartHelper::GetExtremeValueInChart(const DML_21_2_chart_Base* element, bool maximum) const
{
    // Starts at the opposite sentinel. When no value is found the sentinel is returned, and
    // GetGridValuesForChart reads that as an element without data.
    float extreme = maximum ? -kNoData : kNoData;
    if (!element)
        return extreme;
    if (m_bPercentStacked)
        return maximum ? 1 : 0;
    // Stacks are measured at their running ends, not at single values: 30 and 20 in one category
    // reach 50. The category count must be set before, as it sizes those rows.
    if (m_bStacked) {
        for (const std::vector<float>& ends : GetCoordsFromStackedValues(element)) {
            for (float end : ends)
                extreme = maximum ? std::max(extreme, end) : std::min(extreme, end);
        }
        // Stacks start at zero.
        return maximum ? std::max(extreme, 0.0f) : std::min(extreme, 0.0f);
    }
    for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
        // The walk has no count of its own. It ends where no number is found, which is past the
        // last cached point but also at an unreadable point in the middle.
        for (uint32_t k = 0;; ++k) {
            const float v = float(GetDataValueFromSeries(series.get(), k));
            if (v == kNoData)
                break;
            // A point beyond the known categories is skipped, not taken as the end; later points
            // may carry smaller indexes.
            if (GetDataIndexFromSeries(series.get(), k) >= m_uiCategoriesCount)
                continue;
            extreme = maximum ? std::max(extreme, v) : std::min(extreme, v);
        }
    }
    return extreme;
}

// Coarsens the step until a division is at least need long, then leaves range, length and
// divisions consistent in the grid fields. LoadScale must have filled them, and the caller has to
// copy the result back into m_scales, since this changes only the loaded copy. For 0 to 100 by 10
// over 100 units with a need of 14, one round to 20 is enough.
void UIChartHelper::updateGridScale(float available, float need)
{
    // References, so one loop serves both directions and writes straight into the fields of the
    // value axis.
    float& minimum = m_bHorizontal ? m_fGridHorMinValue : m_fGridVerMinValue;
    float& maximum = m_bHorizontal ? m_fGridHorMaxValue : m_fGridVerMaxValue;
    float& step = m_bHorizontal ? m_fGridHorStep : m_fGridVerStep;
    float& length = m_bHorizontal ? m_fGridHorLength : m_fGridVerLength;
    float& divisions = m_bHorizontal ? m_fGridHorDivisions : m_fGridVerDivisions;
    const bool date = DynamicCast<DML_21_2_dateAx>(m_pCatAx) != nullptr;
    for (int round = 0; round < kMaxWidenings && available / (divisions > 0 ? divisions : 1) < need; ++round) {
        // One division cannot be thinned further, and a step that is not positive would not grow.
        if (!(step > 0) || divisions <= 1)
            break;
        // The leading digit keeps the steps in the series 1, 2, 5, 10: a step led by 2 is
        // multiplied by 2.5, the others by 2.
        const int lead = int(step / std::pow(10.0f, std::floor(std::log10(step))));
        step *= lead == 2 ? (date ? 3.5f : 2.5f) : 2.0f;
        const float q = maximum / step;
        const float r = date ? std::ceil(q) : std::floor(q);
        // The top is raised to a multiple of the new step unless it is one within rounding. With
        // 45 and a step grown from 5 to 10 the quotient is 4.5 and the top becomes 50.
        if (!(q - r < 0.0001f))
            maximum = (r + 1) * step;
        // The bottom is lowered to a multiple as well, so widening only extends the range and no
        // data falls outside.
        minimum = step * std::floor(minimum / step);
        length = maximum - minimum;
        divisions = length / (step != 0 ? step : 1);
    }
}

// ---- Series ----

double UIChartHelper::GetDataValueFromSeries(const DML_21_2_ser_Base* series, uint32_t k)
{
    const DML_21_2_pt_Numeric* point = NumericPoint(ValueCache(series), k);
    // A point without a value and one with unreadable text give the same answer as a position past
    // the end, so the walks over a series stop at either.
    if (!point || !point->m_pV_Numeric)
        return kMissingValue;
    const double value = ReadNumber(point->m_pV_Numeric->m_psV.get(), kMissingValue);
    // Beyond single precision a value cannot be placed.
    return std::isfinite(float(value)) ? value : kMissingValue;
}

// Positions and categories differ when the cache leaves out blank cells: points with the indexes
// 0, 1 and 3 stand at the positions 0, 1 and 2. Code that places a value needs this index; code
// that reads the cache again needs the position.
uint32_t UIChartHelper::GetDataIndexFromSeries(const DML_21_2_ser_Base* series, uint32_t k)
{
    const DML_21_2_pt_Numeric* point = NumericPoint(ValueCache(series), k);
    return point ? point->m_uiIdx : k;
}

// The count is the highest index plus one over names and values alike, so a category with only a
// name, or only a value, still gets its place. A lone index 9 makes ten categories.
uint32_t UIChartHelper::GetCategoriesCount(const DML_21_2_chart_Base* element)
{
    if (!element)
        return 0;
    uint32_t count = 0;
    auto take = [&count](const DML_21_2_cache_Base* cache) {
        if (!cache)
            return;
        for (const Ref<DML_21_2_Base>& point : cache->m_pPts_) {
            // A point of another class keeps this index, which the test below throws away. The
            // same test ignores indexes past the limit, since the count sizes vectors throughout
            // the drawing.
            uint32_t idx = kMaxCategories;
            if (auto* number = DynamicCast<DML_21_2_pt_Numeric>(point.get()))
                idx = number->m_uiIdx;
            else if (auto* text = DynamicCast<DML_21_2_pt_String>(point.get()))
                idx = text->m_uiIdx;
            if (idx < kMaxCategories)
                count = std::max(count, idx + 1);
        }
    };
    for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
        if (DML_21_2_cat* cat = series->m_pCat.get()) {
            if (cat->m_pStrRef)
                take(cat->m_pStrRef->m_pStrCache.get());
            if (cat->m_pNumRef)
                take(cat->m_pNumRef->m_pNumCache.get());
            if (cat->m_pMultiLvlStrRef && cat->m_pMultiLvlStrRef->m_pMultiLvlStrCache) {
                for (const Ref<DML_21_2_lvl>& level : cat->m_pMultiLvlStrRef->m_pMultiLvlStrCache->m_pLvls) {
                    for (const Ref<DML_21_2_pt_String>& text : level->m_pPts) {
                        if (text->m_uiIdx < kMaxCategories)
                            count = std::max(count, text->m_uiIdx + 1);
                    }
                }
            }
        }
        take(ValueCache(series.get()));
    }
    return count;
}

// Sums magnitudes, not values: 30 and -10 in one category give 40. This is the divisor for 100 %
// stacks, so each share stays within 1 in size.
std::vector<float> UIChartHelper::GetIndividualAcumulativeMax(const DML_21_2_chart_Base* element) const
{
    std::vector<float> sums(m_uiCategoriesCount, 0.0f);
    if (!element)
        return sums;
    for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
        for (uint32_t k = 0;; ++k) {
            const float v = float(GetDataValueFromSeries(series.get(), k));
            if (v == kNoData)
                break;
            const uint32_t c = GetDataIndexFromSeries(series.get(), k);
            if (c < sums.size())
                sums[c] += std::fabs(v);
        }
    }
    return sums;
}

// One row per series, each holding where its piece of the stack ends. Negative and positive values
// pile up separately: 3, -2 and 4 in one category end at 3, -2 and 7. A piece starts at its end
// less its value. A category without a value holds 0.
std::vector<std::vector<float>> UIChartHelper::GetCoordsFromStackedValues(const DML_21_2_chart_Base* element) const
{
    std::vector<std::vector<float>> ends;
    if (!element)
        return ends;
    std::vector<float> negative(m_uiCategoriesCount, 0.0f), positive(m_uiCategoriesCount, 0.0f);
    for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
        std::vector<float> own(m_uiCategoriesCount, 0.0f);
        for (uint32_t k = 0;; ++k) {
            const float v = float(GetDataValueFromSeries(series.get(), k));
            if (v == kNoData)
                break;
            const uint32_t c = GetDataIndexFromSeries(series.get(), k);
            if (c >= own.size())
                continue;
            own[c] = v < 0 ? (negative[c] += v) : (positive[c] += v);
        }
        // A row is added even for a series without points, so a row's index stays the series'
        // index in the element.
        ends.push_back(std::move(own));
    }
    return ends;
}

// Answers where a bar begins across the categories and how wide it is, both as fractions of the
// plot area. It needs the category and series counts and the stacking flags of the current
// element.
Vector2 UIChartHelper::GetBarHorizontalCoords(const DML_21_2_chart_Base* element, int32_t slot, int32_t category) const
{
    auto* bar = DynamicCast<DML_21_2_bar_chart_Base>(element);
    auto* flat = DynamicCast<DML_21_2_barChart>(element);
    // The schema's ranges: a gap of 0 to 500 %, an overlap of -100 to 100 %.
    // Without the element the gap is the schema's default of 150 %, not
    // bars that touch.
    const float g
        = bar && bar->m_pGapWidth_ ? float(std::min<uint32_t>(bar->m_pGapWidth_->m_uiGapWidth, 500)) / 100 : 1.5f;
    const float o
        = flat && flat->m_pOverlap ? float(std::clamp<int32_t>(flat->m_pOverlap->m_iOverlap, -100, 100)) / 100 : 0;
    const float C = float(std::max<uint32_t>(m_uiCategoriesCount, 1));
    // In a stack the series share one place, so only one bar per category counts for the width.
    const float L = m_bStacked ? 1.0f : float(std::max<uint32_t>(m_uiSeriesCount, 1));
    float t = float(slot), c = float(category);
    // A lying chart counts categories and series from the bottom, while canvas fractions run down,
    // so both indexes are turned round.
    if (m_bHorizontal) {
        t = (L - 1) - t;
        c = C - 1 - c;
    }
    if (DynamicCast<DML_21_2_bar3DChart>(element) && m_bStacked)
        t = 0;
    if (m_bStacked)
        t = 0;
    // T is the axis measured in bar widths: the bars, the gap of each category, less the overlaps.
    // With two categories, two series, a gap of 1.5 and no overlap it is 7: bars are 1/7 wide and
    // the first starts at 1.5/14, or 0.107, half a gap in.
    const float T = L * C + g * C + (1 - L) * o * C;
    return { c / C + g / (2 * T) + (1 - o) * t / T, 1 / T };
}

// Answers the two ends of a bar along the value axis as fractions, the larger in x and the smaller
// in y, whichever way the bar points. Callers subtract them for the length without a sign test.
Vector2 UIChartHelper::GetBarVerticalCoords(float start, float end, float total) const
{
    const float minimum = m_bHorizontal ? m_fGridHorMinValue : m_fGridVerMinValue;
    float length = m_bHorizontal ? m_fGridHorLength : m_fGridVerLength;
    if (!(length > 0))
        length = 1;
    // On a scale that starts above zero a bar grows from the scale's bottom; from zero it would
    // begin outside the plot area.
    if (minimum > 0 && std::fabs(double(start)) <= 0.001)
        start = minimum;
    float m = 1, d = 1;
    if (m_bStacked && m_bPercentStacked) {
        // A share is the value over the category's total of absolute
        // values; a total of zero has shares of zero.
        d = total > 0 ? total : 1;
        m = total > 0 ? 1 : 0;
    }
    float a = (start * m / d - minimum) / length;
    float b = (end * m / d - minimum) / length;
    // Canvas y runs downwards, so standing bars are mirrored: on a scale of 0 to 50 a bar from 0
    // to 20 has the ends 1 and 0.6.
    if (!m_bHorizontal) {
        a = 1 - a;
        b = 1 - b;
    }
    return { std::max(a, b), std::min(a, b) };
}

// ---- Drawing ----

bool UIChartHelper::TurnCategoryLabels(
    QuvCanvas& canvas, const std::vector<Ref<String>>& labels, const QuvFont* font, double cell, double* extent)
{
    // Labels turn when a word would not fit its cell; the extent is then the
    // turned labels' height, else the lines of the label that wraps into the
    // most.
    bool turn = false;
    double widest = 0, line = 0;
    // The most lines a label wraps into at the cell's width.
    uint32_t lines = 1;
    for (const Ref<String>& label : labels) {
        const QuvSize size = canvas.textSizeWithFont(label.get(), font);
        widest = std::max(widest, size.width);
        line = std::max(line, size.height);
        // A label that fits needs no wrapping. Once one word has been found too wide the labels
        // turn and wrapping no longer matters, but widths are still collected for the extent.
        if (turn || size.width <= cell)
            continue;
        std::u16string_view text = label->View();
        uint32_t count = 1;
        // A run of -1 means that no word stands on the line yet, so the first word goes there
        // without a space, however wide it is.
        double run = -1;
        const double space = canvas.textSizeWithFont(String::Create(u" ").get(), font).width;
        for (size_t start = 0; start <= text.size();) {
            size_t end = text.find(u' ', start);
            if (end == std::u16string_view::npos)
                end = text.size();
            Ref<String> word = String::Create(text.substr(start, end - start));
            const double width = canvas.textSizeWithFont(word.get(), font).width;
            if (width > cell)
                turn = true;
            // Words are taken greedily: the next one starts a new line as soon as it would pass
            // the cell's edge. The count feeds only the extent; the canvas does its own wrapping
            // when the names are drawn.
            if (run >= 0 && run + space + width > cell) {
                ++count;
                run = width;
            } else
                run = run < 0 ? width : run + space + width;
            start = end + 1;
        }
        lines = std::max(lines, count);
    }
    // At 45 degrees a label takes the sine of its width and of its height: 100 by 12 needs about
    // 79 units. The width is capped so that one very long name cannot claim the plot area.
    constexpr double kSine = 0.70710678;
    *extent = turn ? std::min(widest, 400.0) * kSine + line * kSine : lines * line;
    return turn;
}

// Null means that no title is drawn and no room kept. Otherwise the order is the title's own text,
// the name of the only series, then a fixed text.
RefPtr<String> UIChartHelper::GetTitleString(const KelmoChartBase* chart)
{
    DML_21_2_chartSpace* tree = chart ? chart->GetChartSpace() : nullptr;
    DML_21_2_chart_* root = tree ? tree->m_pChart_.get() : nullptr;
    if (!root)
        return nullptr;
    const std::vector<Ref<DML_21_2_chart_Base>>* elements = GetChartsFromPlotArea(chart);
    uint32_t seriesCount = 0;
    const DML_21_2_ser_Base* first = nullptr;
    if (elements) {
        for (const Ref<DML_21_2_chart_Base>& element : *elements) {
            for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
                if (!first)
                    first = series.get();
                ++seriesCount;
            }
        }
    }
    if (!root->m_pTitle) {
        // A chart of one series names it when its automatic title stays.
        const bool deleted = !root->m_pAutoTitleDeleted || root->m_pAutoTitleDeleted->m_bAutoTitleDeleted;
        String* name = SeriesName(first);
        return !deleted && seriesCount == 1 && name && name->Length() ? RefPtr<String>(name) : nullptr;
    }
    if (String* text = chart->GetTitle(); text && text->Length())
        return text;
    // Only a chart with exactly one series in all its elements may borrow a name; with several the
    // first one's name would mislead.
    String* name = seriesCount == 1 ? SeriesName(first) : nullptr;
    if (name && name->Length())
        return name;
    return String::Create(u"Chart Title");
}

const std::vector<Ref<DML_21_2_chart_Base>>* UIChartHelper::GetChartsFromPlotArea(const KelmoChartBase* chart)
{
    DML_21_2_chartSpace* tree = chart ? chart->GetChartSpace() : nullptr;
    DML_21_2_chart_* root = tree ? tree->m_pChart_.get() : nullptr;
    DML_21_2_plotArea* plot = root ? root->m_pPlotArea.get() : nullptr;
    return plot ? &plot->m_pCharts : nullptr;
}

// Loads the per-element state that most routines here read: stacking, direction, axes and their
// sides. The element must not be null. The order inside matters, as the direction decides which
// axis gives which inversion and on which side values stand. The category count and the scales are
// not touched.
void UIChartHelper::SetChartAttributes(const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    m_bStacked = GetStackedGrouping(element);
    m_bPercentStacked = GetPercentStackedGrouping(element);
    m_bHorizontal = GetHorizontal(element);
    m_uiSeriesCount = uint32_t(element->m_pSers.size());
    m_pCatAx = FindAxis(chart, element, 0);
    m_pValAx = FindAxis(chart, element, 1);
    // The flags speak of the screen, not of the axis kinds, so for lying bars the value axis gives
    // the horizontal one.
    m_bInvertedHorizontalAxis = AxisReversed(m_bHorizontal ? m_pValAx : m_pCatAx);
    m_bInvertedVerticalAxis = AxisReversed(m_bHorizontal ? m_pCatAx : m_pValAx);
    // Bubbles stand on two value scales as scatter points do.
    m_bScatter = DynamicCast<DML_21_2_scatter_chart_Base>(element) != nullptr
        || DynamicCast<DML_21_2_bubble_chart_Base>(element) != nullptr;
    // Values on top and on the right are for flat charts only; in 3-D the labels stay by the front
    // edges of the box.
    const DML_21_2_axPos* across = AxisPosition(m_pValAx);
    m_bValuesOnTop = m_bHorizontal && !(chart && chart->Get3D()) && across && across->m_bTop;
    const DML_21_2_valAx* value = DynamicCast<DML_21_2_valAx>(m_pValAx);
    m_bValuesOnRight = !m_bHorizontal && !(chart && chart->Get3D()) && value
        && ((across && across->m_bRight) || (value->m_pCrosses && value->m_pCrosses->m_bMax));
    // Says whether a category has a cell with its point in the middle, or is a point on the edge.
    // Bars and stock charts have cells in any case; others ask the value axis. CategoryPosition,
    // the ticks and the labels all follow this flag.
    m_bBetween = DynamicCast<DML_21_2_bar_chart_Base>(element) || DynamicCast<DML_21_2_stockChart>(element)
        || (value && value->m_pCrossBetween && value->m_pCrossBetween->m_bBetween);
    // A surface's points stand on the category edges whatever its axis says.
    if (DynamicCast<DML_21_2_surface_chart_Base>(element))
        m_bBetween = false;
}

// Copies a scale into the horizontal and vertical grid fields. SetChartAttributes must have run
// for the same element, because the direction decides which of them receives the value scale.
void UIChartHelper::LoadScale(const ElementScale& scale)
{
    const ChartScale& hor = m_bHorizontal ? scale.value : scale.category;
    const ChartScale& ver = m_bHorizontal ? scale.category : scale.value;
    m_fGridHorMinValue = hor.m_fMinValue;
    m_fGridHorMaxValue = hor.m_fMaxValue;
    m_fGridHorStep = hor.m_fStepValue;
    m_fGridHorLength = hor.m_fMaxValue - hor.m_fMinValue;
    // A step of zero is replaced by one so that the divisions stay finite.
    m_fGridHorDivisions = m_fGridHorLength / (hor.m_fStepValue != 0 ? hor.m_fStepValue : 1);
    m_fGridVerMinValue = ver.m_fMinValue;
    m_fGridVerMaxValue = ver.m_fMaxValue;
    m_fGridVerStep = ver.m_fStepValue;
    m_fGridVerLength = ver.m_fMaxValue - ver.m_fMinValue;
    m_fGridVerDivisions = m_fGridVerLength / (ver.m_fStepValue != 0 ? ver.m_fStepValue : 1);
}

RefPtr<QuvFont> UIChartHelper::Font(QuvCanvas& canvas, float points, bool bold, const String* face) const
{
    // The text's own face, else the chart's, else Calibri.
    static const Ref<String> family = String::Create(u"Calibri");
    const String* chosen = face ? face : m_psBaseFace ? m_psBaseFace.get() : family.get();
    // Points become canvas units before rounding, and the scale factor comes after it: 10 points
    // with 96 units to the inch round to 13, and a chart drawn at twice the scale uses 26. Layout
    // and drawing must both come through here to measure the same text.
    const float size = std::round(points * (m_fUnit > 0 ? m_fUnit : 72) / 72) * m_fScaleFactor;
    return canvas.makeFont(chosen, std::max(size, 1.0f), bold ? 2 : 0);
}

std::vector<Ref<String>> UIChartHelper::ValueLabels(bool percentShares) const
{
    std::vector<Ref<String>> labels;
    const float minimum = m_bHorizontal ? m_fGridHorMinValue : m_fGridVerMinValue;
    const float step = m_bHorizontal ? m_fGridHorStep : m_fGridVerStep;
    const float divisions = m_bHorizontal ? m_fGridHorDivisions : m_fGridVerDivisions;
    // An empty list is the answer for a scale that cannot be walked; callers then draw no labels
    // and keep no room for them.
    if (!(step > 0) || !(divisions >= 0) || divisions > kMaxDivisions)
        return labels;
    String* code = NumberFormatCode(m_pValAx);
    static const Ref<String> percent = String::Create(u"0%");
    // The small allowance rescues divisions such as 4.99999 that should be 5. One more label than
    // divisions is needed, for the two ends.
    const uint32_t count = uint32_t(std::floor(divisions + 0.0001f)) + 1;
    for (uint32_t i = 0; i < count; ++i) {
        // Each value is computed from the start rather than by adding steps, so the error does not
        // grow along the axis.
        double value = double(minimum) + double(step) * i;
        // Float steps leave dust on the way to zero.
        if (std::fabs(value) < std::fabs(double(step)) * 1e-6)
            value = 0;
        else
            value = TickValue(value, step);
        // Shares run from 0 to 1, so without a code of the axis's own 0.25 is shown as "25%".
        labels.push_back(FormatNumber(value, percentShares && !code ? percent.get() : code));
    }
    return labels;
}

std::vector<std::vector<std::pair<uint32_t, Ref<String>>>> UIChartHelper::OuterCategoryLevels(
    const DML_21_2_chart_Base* element) const
{
    // The levels of names outside the innermost, each a list of the
    // categories that start a group and the group's name; from the first
    // series that has several levels, at most three more.
    std::vector<std::vector<std::pair<uint32_t, Ref<String>>>> levels;
    for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
        DML_21_2_cat* cat = series->m_pCat.get();
        DML_21_2_multiLvlStrCache* cache
            = cat && cat->m_pMultiLvlStrRef ? cat->m_pMultiLvlStrRef->m_pMultiLvlStrCache.get() : nullptr;
        if (!cache || cache->m_pLvls.size() < 2)
            continue;
        for (size_t k = 1; k < cache->m_pLvls.size() && k <= 3; ++k) {
            // The map puts the group starts in category order, which DrawAxes needs to end each
            // group where the next begins. The first of several names with the same index is kept.
            std::map<uint32_t, Ref<String>> starts;
            for (const Ref<DML_21_2_pt_String>& text : cache->m_pLvls[k]->m_pPts)
                if (text->m_uiIdx < m_uiCategoriesCount && text->m_pV_Text && text->m_pV_Text->m_psV)
                    starts.emplace(text->m_uiIdx, *text->m_pV_Text->m_psV);
            // A level without a name shows nothing and takes no line.
            if (!starts.empty())
                levels.emplace_back(starts.begin(), starts.end());
        }
        // Only the first series with several levels is read, even when none of its levels has a
        // usable name.
        break;
    }
    return levels;
}

std::vector<Ref<String>> UIChartHelper::CategoryLabels(const DML_21_2_chart_Base* element) const
{
    // Label i names category i, whichever series holds the names.
    std::vector<Ref<String>> labels(m_uiCategoriesCount, String::Create());
    // Marks categories that have a name already. The first series to name one wins, and text is
    // read before numbers within a series, so later sources only fill holes.
    std::vector<bool> named(m_uiCategoriesCount, false);
    // Of names given as text, a category whose text is missing stays
    // unnamed; a text source naming none is numbered as if absent.
    bool textNames = false;
    for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
        DML_21_2_cat* cat = series->m_pCat.get();
        if (!cat)
            continue;
        textNames = textNames || cat->m_pStrRef || cat->m_pMultiLvlStrRef;
        if (DML_21_2_strCache* cache = cat->m_pStrRef ? cat->m_pStrRef->m_pStrCache.get() : nullptr) {
            for (const Ref<DML_21_2_Base>& point : cache->m_pPts_) {
                auto* text = DynamicCast<DML_21_2_pt_String>(point.get());
                if (text && text->m_uiIdx < labels.size() && !named[text->m_uiIdx] && text->m_pV_Text
                    && text->m_pV_Text->m_psV) {
                    labels[text->m_uiIdx] = *text->m_pV_Text->m_psV;
                    named[text->m_uiIdx] = true;
                }
            }
        }
        // Of several levels of names, the innermost names each category.
        if (DML_21_2_multiLvlStrCache* levels
            = cat->m_pMultiLvlStrRef ? cat->m_pMultiLvlStrRef->m_pMultiLvlStrCache.get() : nullptr) {
            if (!levels->m_pLvls.empty()) {
                // The first level in the cache is the innermost. The others are drawn in lines of
                // their own from OuterCategoryLevels.
                for (const Ref<DML_21_2_pt_String>& text : levels->m_pLvls.front()->m_pPts) {
                    if (text->m_uiIdx < labels.size() && !named[text->m_uiIdx] && text->m_pV_Text
                        && text->m_pV_Text->m_psV) {
                        labels[text->m_uiIdx] = *text->m_pV_Text->m_psV;
                        named[text->m_uiIdx] = true;
                    }
                }
            }
        }
        if (DML_21_2_numCache* cache = cat->m_pNumRef ? cat->m_pNumRef->m_pNumCache.get() : nullptr) {
            String* code = cache->m_pFormatCode ? cache->m_pFormatCode->m_psFormatCode.get() : nullptr;
            // The axis's format comes before the cached one, so dates or amounts used as names
            // follow what the axis asks for.
            if (String* axisCode = NumberFormatCode(m_pCatAx))
                code = axisCode;
            for (const Ref<DML_21_2_Base>& point : cache->m_pPts_) {
                auto* number = DynamicCast<DML_21_2_pt_Numeric>(point.get());
                if (!number || number->m_uiIdx >= labels.size() || named[number->m_uiIdx] || !number->m_pV_Numeric)
                    continue;
                const double value = ReadNumber(number->m_pV_Numeric->m_psV.get(), NAN);
                if (std::isfinite(value)) {
                    labels[number->m_uiIdx] = FormatNumber(value, code);
                    named[number->m_uiIdx] = true;
                } else if (cache->m_bFromCells && number->m_pV_Numeric->m_psV
                    && number->m_pV_Numeric->m_psV->Length()) {
                    // Read from the sheet, a cell of text names its category
                    // as the sheet shows it.
                    labels[number->m_uiIdx] = *number->m_pV_Numeric->m_psV;
                    named[number->m_uiIdx] = true;
                }
            }
        }
    }
    // Without names the categories are numbered from 1.
    if (textNames && std::find(named.begin(), named.end(), true) != named.end())
        return labels;
    // Only categories still unnamed get a number, by their place from 1, so numeric names with
    // holes keep their neighbours.
    for (uint32_t i = 0; i < labels.size(); ++i) {
        if (!named[i])
            labels[i] = String::CreateFromUTF8Lossy(std::to_string(i + 1));
    }
    return labels;
}

std::shared_ptr<const KelmoChartGradient> UIChartHelper::GetOwnGradient(
    const KelmoChartBase* chart, const DML_21_2_spPr* properties, bool reversed)
{
    if (!chart || !properties)
        return nullptr;
    const void* tag = properties->GetElement();
    uint32_t solid = 0;
    // A solid fill that resolves ends the search, so the callers try the gradient and, when it is
    // null, use their plain colour.
    if (chart->GetResolvedFill(tag, &solid))
        return nullptr;
    std::shared_ptr<const KelmoChartGradient> gradient = chart->GetResolvedGradient(tag);
    // Without stops the bar keeps its colour.
    if (gradient && (gradient->colors.empty() || gradient->colors.size() != gradient->locations.size()))
        return nullptr;
    if (!gradient || !reversed)
        return gradient;
    // The gradient is shared and constant, so the turned one is a copy. Only the positions are
    // reversed: colours at 0, 0.3 and 1 end up at 1, 0.3 and 0.
    KelmoChartGradient turned = *gradient;
    std::reverse(turned.locations.begin(), turned.locations.end());
    return std::make_shared<const KelmoChartGradient>(std::move(turned));
}

RefPtr<QuvGradient> UIChartHelper::MakeCanvasGradient(
    QuvCanvas& canvas, const KelmoChartGradient& gradient, float light)
{
    // Each colour needs its position, so lists of unequal length are refused rather than cut to
    // the shorter one.
    if (gradient.colors.empty() || gradient.colors.size() != gradient.locations.size())
        return nullptr;
    // Each channel cut to a byte; alpha is never shaded.
    auto channel = [light](uint32_t value) {
        const double v = std::clamp(double(light * (float(value & 0xFF) / 255.0f)), 0.0, 1.0) * 255;
        return uint32_t(std::isfinite(v) ? v : 0);
    };
    std::vector<RefPtr<QuvColor>> colors;
    colors.reserve(gradient.colors.size());
    for (uint32_t c : gradient.colors) {
        // With a light of exactly 1 the colour passes unchanged, which avoids losing a step to the
        // cut when a byte goes through a fraction and back.
        const uint32_t shaded = light == 1
            ? c
            : (channel(c >> 24) << 24) | (channel(c >> 16) << 16) | (channel(c >> 8) << 8) | (c & 0xFF);
        colors.push_back(canvas.makeColorR(shaded));
    }
    return canvas.makeGradient(colors, gradient.locations);
}

void UIChartHelper::FillWithGradient(QuvCanvas& canvas, const QuvPath* path, const KelmoChartGradient& gradient,
    float light, const QuvPoint& start, const QuvPoint& end)
{
    // Without usable stops nothing is painted and the canvas state is left alone.
    RefPtr<QuvGradient> made = MakeCanvasGradient(canvas, gradient, light);
    if (!made)
        return;
    // The gradient is set inside a saved state and also reset, so the plain fills that follow are
    // not painted with it.
    canvas.saveState();
    canvas.setLinearGradient(made.get(), start, end);
    canvas.fillPath(path);
    canvas.resetGradient();
    canvas.restoreState();
}

// Turns the values into bars measured as fractions of the plot area, and into solids for 3-D
// charts. It reads the scales in m_scales, so they must be final. The result stays valid when only
// the frame size changes, which is why nothing here uses canvas units.
void UIChartHelper::BuildBars(const KelmoChartBase* chart, const std::vector<Ref<DML_21_2_chart_Base>>& elements)
{
    m_bars.clear();
    m_polygons.clear();
    ++m_uiBarBuilds;
    // Counts series over all elements, including those passed over, because the chart's series are
    // looked up by this number when a series has no index of its own.
    uint32_t seriesPosition = 0;
    for (uint32_t e = 0; e < elements.size(); ++e) {
        const DML_21_2_chart_Base* element = elements[e].get();
        // Surfaces are built from here too, so they share the rebuild rules of the bars;
        // afterwards the element takes the path of those without bars.
        if (m_bSurface && DynamicCast<DML_21_2_surface_chart_Base>(element) && e < m_scales.size()) {
            SetChartAttributes(chart, element);
            LoadScale(m_scales[e]);
            BuildSurface(chart, element);
        }
        if (!DynamicCast<DML_21_2_bar_chart_Base>(element) || e >= m_scales.size()) {
            seriesPosition += uint32_t(element->m_pSers.size());
            continue;
        }
        SetChartAttributes(chart, element);
        LoadScale(m_scales[e]);
        // One lone series has nothing to stack on, so its bars start at zero and cones are not cut
        // to a stack.
        const bool single = chart->GetDataSeriesCount() == 1 && element->m_pSers.size() == 1;
        const std::vector<std::vector<float>> stacked = GetCoordsFromStackedValues(element);
        const std::vector<float> sums = GetIndividualAcumulativeMax(element);
        const float minimum = m_bHorizontal ? m_fGridHorMinValue : m_fGridVerMinValue;
        const bool inverted = m_bInvertedHorizontalAxis || m_bInvertedVerticalAxis;
        // A 3-D bar is cut where any bar of the element ends.
        std::vector<float> values;
        if (m_bBars3D) {
            for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
                for (uint32_t k = 0;; ++k) {
                    const float v = float(GetDataValueFromSeries(series.get(), k));
                    if (v == kNoData)
                        break;
                    values.push_back(v);
                }
            }
            // Sorted and without repeats, the values give the cuts in the order ConstructBar needs
            // and no pieces of zero length.
            std::sort(values.begin(), values.end());
            values.erase(std::unique(values.begin(), values.end()), values.end());
        }
        for (uint32_t i = 0; i < element->m_pSers.size(); ++i, ++seriesPosition) {
            const DML_21_2_ser_Base* series = element->m_pSers[i].get();
            // When an axis runs backwards the series inside a category change order along with the
            // categories, so the whole picture is mirrored.
            const int32_t slot = int32_t(inverted ? m_uiSeriesCount - 1 - i : i);
            // The chart object keeps its series by their indexes.
            KelmoDataSeries* data = chart->GetDataSeries(series->m_pIdx ? series->m_pIdx->m_uiIndex : seriesPosition);
            // The chart object's colour is used where it holds the series; otherwise a fixed blue,
            // which the other drawing code uses as well.
            const uint32_t color = data ? data->GetColor_() : 0x4472C4FF;
            // A flat bar takes its series' outline; a data point with shape
            // properties of its own takes its fill and outline from them.
            const bool flat = DynamicCast<DML_21_2_barChart>(element) != nullptr;
            const uint32_t outline = flat ? OutlineColor(chart, series->m_pSpPr.get()) : 0;
            // Horizontal bars pair the stops' colours with their positions
            // from the other end.
            const std::shared_ptr<const KelmoChartGradient> gradient
                = GetOwnGradient(chart, series->m_pSpPr.get(), m_bHorizontal);
            // The points with properties of their own are gathered once, so each bar finds its own
            // by category without a search through the list. The first entry for an index is kept.
            std::unordered_map<uint32_t, const DML_21_2_spPr*> points;
            for (const Ref<DML_21_2_dPt>& point : series->m_pDPts) {
                if (point->m_idx && point->m_spPr)
                    points.emplace(point->m_idx->m_uiIndex, point->m_spPr.get());
            }
            for (uint32_t k = 0;; ++k) {
                const float v = float(GetDataValueFromSeries(series, k));
                if (v == kNoData)
                    break;
                const uint32_t c = GetDataIndexFromSeries(series, k);
                // The rows and sums are as long as the category count, so a point beyond it must
                // be skipped before they are read.
                if (c >= m_uiCategoriesCount)
                    continue;
                float start = 0, end = v;
                if (m_bStacked && !single) {
                    // The piece of a stack begins where the one before ended: an end of 50 with a
                    // value of 20 starts at 30.
                    end = stacked[i][c];
                    start = end - v;
                }
                // On a scale that starts at zero a negative bar would lie wholly below the axis,
                // so none is made.
                if (v < 0 && minimum == 0 && !m_bStacked)
                    continue;
                const int32_t position = int32_t(inverted ? m_uiCategoriesCount - 1 - c : c);
                const Vector2 across = GetBarHorizontalCoords(element, slot, position);
                const Vector2 along = GetBarVerticalCoords(start, end, sums[c]);
                Bar bar;
                bar.element = e;
                bar.series = seriesPosition;
                bar.index = i;
                bar.category = c;
                bar.position = k;
                bar.value = v;
                bar.color = color;
                bar.outline = outline;
                bar.gradient = gradient;
                if (auto own = points.find(c); own != points.end()) {
                    // Its own solid fill, else its gradient, else none; with
                    // no fill of its own it is the series' colour.
                    const DML_21_2_spPr* properties = own->second;
                    uint32_t fill = 0;
                    // The series' gradient is dropped as soon as the point has properties, so the
                    // two are not mixed; the branches below may set the point's own.
                    bar.gradient = nullptr;
                    if (chart->GetResolvedFill(properties->GetElement(), &fill)) {
                        bar.color = fill;
                    } else {
                        bar.gradient = GetOwnGradient(chart, properties, m_bHorizontal);
                        if (!bar.gradient && properties->m_pNoFill)
                            bar.filled = false;
                    }
                    bar.outline = flat ? OutlineColor(chart, properties) : 0;
                }
                // The ends come as larger and smaller fraction, so their difference is a positive
                // length. Standing bars take it down the plot area, lying ones across it.
                if (m_bHorizontal)
                    bar.unit = { along.y, across.x, along.x - along.y, across.y };
                else
                    bar.unit = { across.x, along.y, across.y, along.x - along.y };
                m_bars.push_back(bar);
                // A solid without a fill shows nothing.
                if (m_bBars3D && bar.filled)
                    AddBar3D(element, e, bar, along, across, start, end, m_bStacked && !single ? sums[c] : 0, values);
            }
        }
    }
}

void UIChartHelper::DrawBackground(QuvCanvas& canvas, const KelmoChartBase* chart)
{
    // The chart area's own solid fill; none lets what is under it show, as
    // does a picture its holder painted; else white.
    const KelmoFillStyle* fill = chart->GetFillStyle();
    const int kind = fill ? fill->GetFillType() : -1;
    // Without a fill style the kind is -1, which is neither "none" nor "picture", and the area is
    // painted white.
    if (kind == KelmoFillStyle::kFillNone || (kind == KelmoFillStyle::kFillPicture && m_bAreaPicturePainted))
        return;
    const bool solid = kind == KelmoFillStyle::kFillSolid;
    canvas.setFillColorR(solid ? fill->GetColor_() : 0xFFFFFFFF);
    canvas.fillRect(m_rectInner);
}

void UIChartHelper::DrawBorder(QuvCanvas& canvas, KelmoChartBase* chart)
{
    if (!chart->HasLineStyle_() || !chart->GetLineStyle()->GetHasLine())
        return;
    KelmoLineStyle* line = chart->GetLineStyle();
    // The thickness is held between a quarter and 20 points before scaling, so a thickness of 0
    // still gives a visible line.
    const double width = std::clamp(line->GetThickness(), 0.25, 20.0) * m_fScaleFactor;
    canvas.setStrokeColorR(line->GetColor_());
    canvas.setLineWidth(float(width));
    const QuvRect& r = m_rectInner;
    // A stroke lies half on each side of its path. Moving the rectangle in by half the width keeps
    // the whole border inside the frame, where nothing clips it.
    canvas.strokeRect({ r.x + width / 2, r.y + width / 2, r.width - width, r.height - width });
}

float UIChartHelper::TurnedLabelsOverhang(
    QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element, float px, float pw, float left)
{
    // Flat columns whose names stand turned between the category edges.
    if (!m_bRotateHorizontalAxisLabels || m_bHorizontal || m_bScatter || !m_bBetween || !(pw > 0)
        || m_uiCategoriesCount == 0 || (chart && chart->Get3D()) || AxisLabelsHidden(m_pCatAx))
        return 0;
    RefPtr<QuvFont> font = Font(canvas, m_fCategoryPoints, m_bCategoryBold, m_psCategoryFace.get());
    // Without an angle of the axis's own the names stand at an eighth of a turn.
    const double turn = m_fCategoryTurn > 0 ? double(m_fCategoryTurn) : 0.78539816;
    const bool inverted = m_bInvertedHorizontalAxis || m_bInvertedVerticalAxis;
    const std::vector<Ref<String>> labels = CategoryLabels(element);
    const double n = double(m_uiCategoriesCount);
    // With the plot area moved in by d (and narrowed as much) a name's start
    // moves by d times its category's distance from the right end: the
    // least d that brings every start to the left bound.
    double shift = 0;
    for (uint32_t i = 0; i < labels.size(); ++i) {
        const QuvSize size = canvas.textSizeWithFont(labels[i].get(), font.get());
        // How far a name reaches left of its category: the width along the slope. A name turned by
        // the axis is centred on its end, so half its height reaches left as well.
        double reach = size.width * std::cos(turn);
        if (m_fCategoryTurn > 0)
            reach += size.height / 2 * std::sin(turn);
        const double share = ((inverted ? n - 1 - i : i) + 0.5) / n;
        const double start = px + pw * share - reach;
        // Moving the left edge in by d moves this start by d times 1 less the share, hence the
        // division: a name 4 units too far left at a share of 0.1 needs 4.44. The share is below 1
        // because of the added half.
        if (start < left)
            shift = std::max(shift, (left - start) / (1 - share));
    }
    // Never more than half the plot area.
    return float(std::min(shift, double(pw) / 2));
}

// Divides the frame into title, legend, axis labels, axis titles and plot area, and answers the
// plot area. Room is taken off from the outside in: the title, then the legend's side, then what
// the axes need; a manual layout may replace the result. Label extents and rectangles are left in
// members for the drawing code. It needs the scales, since the labels are measured from them.
QuvRect UIChartHelper::LayOut(
    QuvCanvas& canvas, const KelmoChartBase* chart, const std::vector<Ref<DML_21_2_chart_Base>>* elements)
{
    const float s = m_fScaleFactor;
    const float x = float(m_rectInner.x), y = float(m_rectInner.y), w = float(m_rectInner.width),
                h = float(m_rectInner.height);
    // These are results of the last layout; they are cleared so that a chart without turned names
    // does not inherit them.
    m_bRotateHorizontalAxisLabels = false;
    m_fCategoryTurn = 0;
    m_fInnerLabelsExtent = 0;
    // Title: centred at the top.
    m_titleRect = { x + w / 2, y, 0, 0 };
    m_bTitlePlaced = false;
    if (m_psTitle) {
        RefPtr<QuvFont> font = Font(canvas, m_fTitlePoints, m_bTitleBold, m_psTitleFace.get());
        double width = 0, height = 0;
        for (const Ref<String>& line : TextLines(m_psTitle.get())) {
            // Lines are measured at the width DrawTitle wraps them to, ten units in on each side.
            // The two must agree or the title's room is wrong.
            const QuvSize size = canvas.textSizeWithFont(line.get(), font.get(), { w - 20 * s, h }, 0);
            width = std::max(width, size.width);
            height += size.height;
        }
        m_titleRect = { x + (w - width) / 2, y + 6 * s, width, height };
        // A title placed by hand has its top left corner at its fractions
        // of the frame, each coordinate it gives.
        DML_21_2_chartSpace* tree = chart ? chart->GetChartSpace() : nullptr;
        const DML_21_2_title* title = tree && tree->m_pChart_ ? tree->m_pChart_->m_pTitle.get() : nullptr;
        const DML_21_2_manualLayout* placed
            = title && title->m_pLayout ? title->m_pLayout->m_pManualLayout.get() : nullptr;
        float fx = 0, fy = 0;
        // The fractions are taken one by one, so a title may fix only its height. Only a given x
        // counts as placed by hand, because it alone changes the centring.
        if (placed && placed->m_x && FixedValue(placed->m_x.get(), fx)) {
            m_titleRect.x = x + w * std::clamp(fx, 0.0f, 1.0f);
            m_bTitlePlaced = true;
        }
        if (placed && placed->m_y && FixedValue(placed->m_y.get(), fy))
            m_titleRect.y = y + h * std::clamp(fy, 0.0f, 1.0f);
    }
    // Legend: one entry per series.
    m_legendRect = {};
    m_iLegendPosition = int32_t(LegendPosition(chart));
    float D = 0, E = 0;
    const std::vector<LegendEntry> entries = LegendEntries(chart);
    if (chart->GetShowLegend() && !entries.empty()) {
        RefPtr<QuvFont> font = Font(canvas, m_fLegendPoints, m_bLegendBold, m_psLegendFace.get());
        const bool side = m_iLegendPosition == 0 || m_iLegendPosition == 2;
        float widest = 0, line = 0, row = 0;
        // Keys grow with large legend text. This is the part beyond 7 units, which the fixed
        // margins below already include.
        const float wider = LegendKeySize() - 7 * s;
        for (const LegendEntry& entry : entries) {
            const QuvSize size = canvas.textSizeWithFont(entry.label, font.get());
            widest = std::max(widest, float(size.width) + wider);
            line = std::max(line, float(size.height));
            row += float(size.width) + wider + 20 * s;
        }
        line = std::max(line, 1.0f);
        const float count = float(entries.size());
        // A legend at the side is as wide as its widest entry; one above or below is a single row,
        // cut to the frame's width.
        const float lw = side ? widest + 20 * s : std::min(row, w - 10 * s);
        const float lh = side ? count * line + 4 * s : line + 4 * s;
        // The starting place is centred at the bottom, right for position 1; the other positions
        // replace one or both coordinates.
        float lx = x + (w - lw) / 2, ly = y + h - lh - 6 * s;
        // A side legend stands 7 units in from its edge.
        if (m_iLegendPosition == 0)
            lx = x + w - lw - 7 * s, ly = y + (h - lh) / 2;
        else if (m_iLegendPosition == 2)
            lx = x + 7 * s, ly = y + (h - lh) / 2;
        else if (m_iLegendPosition == 3 || m_iLegendPosition == 4) {
            ly = float(m_titleRect.y + m_titleRect.height) + 6 * s;
            if (m_iLegendPosition == 4)
                lx = x + w - lw - 6 * s;
        }
        m_legendRect = { lx, ly, lw, lh };
        m_bLegendRow = !side;
        m_bLegendManual = false;
        bool placedAtPoint = false;
        // A legend placed by hand stands at its fractions of the frame, its
        // entries in a row when they fit across it.
        if (KelmoChartLayout* layout = chart->GetLegendArea(); layout && layout->GetArea()) {
            const KelmoRect* area = layout->GetArea();
            const QuvRect manual
                = { x + w * area->GetX(), y + h * area->GetY(), w * area->GetWidth(), h * area->GetHeight() };
            // A box placed by hand is used only when it is more than a unit in size and lies in
            // the frame, with one unit of slack for rounding. Otherwise the measured place stays.
            if (manual.width > 1 && manual.height > 1
                && std::isfinite(manual.x + manual.y + manual.width + manual.height) && manual.x >= x - 1
                && manual.y >= y - 1 && manual.x + manual.width <= x + w + 1 && manual.y + manual.height <= y + h + 1) {
                m_legendRect = manual;
                m_bLegendRow = row <= manual.width;
                m_bLegendManual = true;
            } else if (area->GetWidth() <= 0 && area->GetHeight() <= 0 && std::isfinite(manual.x + manual.y)
                && manual.x >= x - 1 && manual.y >= y - 1 && manual.x < x + w && manual.y < y + h) {
                // Placed at a point only: the measured legend stands there,
                // moved back in where it would cross the frame, and leaves
                // the plot area its room (the layout's size is none).
                const float at = std::min(float(manual.x), x + w - lw), down = std::min(float(manual.y), y + h - lh);
                m_legendRect = { std::max(at, x), std::max(down, y), lw, lh };
                placedAtPoint = true;
            }
        }
        // The room the plot area gives up: a width beside it or a height above or below. For a
        // legend above or below this is the measured height, also when its box was placed by hand.
        D = placedAtPoint ? 0 : side ? float(m_legendRect.width) : 0;
        E = placedAtPoint || side ? 0 : lh;
    }
    // A side legend keeps a gap of 20 units from the plot area when the
    // legend has a layout element of its own; one without keeps none. Keys
    // that are runs of a line stand wider than their box and keep the gap.
    const bool lineKeys = std::any_of(
        entries.begin(), entries.end(), [](const LegendEntry& entry) { return entry.line || entry.dashed; });
    const float g = m_legendRect.width > 0 && (m_iLegendPosition == 0 || m_iLegendPosition == 2)
            && (chart->GetLegendArea() || lineKeys)
        ? 20 * s
        : 0;
    // The four reserves hold the legend's share at the left, right, top and bottom. At most one of
    // them is more than nothing for a given position.
    const float L0 = x + (m_iLegendPosition == 2 ? g + D : 0);
    const float R0 = m_iLegendPosition == 0 ? g + D : 0;
    const float T0 = m_iLegendPosition == 3 || m_iLegendPosition == 4 ? E + 12 * s : 0;
    const float B0 = m_iLegendPosition == 1 ? E : 0;
    // Axis labels: the value labels' width on the value side, one line of
    // category text on the other.
    float leftLab = 3 * s, bottomLab = 3 * s, topLab = 0;
    // The height of the labels of a vertical value axis, half of which
    // stands above the plot area at its top.
    float verticalValueLabels = 0;
    // Half the widths of a scatter chart's end x labels, centred on the
    // plot area's edges.
    float scatterLeft = 0, scatterRight = 0;
    if (elements && !elements->empty() && !m_scales.empty()) {
        const DML_21_2_chart_Base* first = (*elements)[0].get();
        // The first element alone decides the label room on the left and below; axes on the right
        // are measured in a loop of their own further down.
        SetChartAttributes(chart, first);
        LoadScale(m_scales[0]);
        RefPtr<QuvFont> font = Font(canvas, m_fValuePoints, m_bValueBold, m_psValueFace.get());
        const bool valueShown = !AxisLabelsHidden(m_pValAx), categoryShown = !AxisLabelsHidden(m_pCatAx);
        float widest = 0, high = 0;
        for (const Ref<String>& label : ValueLabels(m_bPercentStacked)) {
            const QuvSize size = canvas.textSizeWithFont(label.get(), font.get());
            widest = std::max(widest, float(size.width));
            high = std::max(high, float(size.height));
        }
        RefPtr<QuvFont> categoryFont = Font(canvas, m_fCategoryPoints, m_bCategoryBold, m_psCategoryFace.get());
        // The height of one line is measured on a fixed word, so empty or unusual names do not
        // change the spacing.
        const float line = float(canvas.textSizeWithFont(String::Create(u"LABEL").get(), categoryFont.get()).height);
        if (m_bHorizontal) {
            if (categoryShown) {
                widest = 0;
                for (const Ref<String>& label : CategoryLabels(first))
                    widest = std::max(widest, float(canvas.textSizeWithFont(label.get(), categoryFont.get()).width));
                // Names beside lying bars may take a third of the frame at most. The 11 units are
                // the 8 of the gap to the axis and 3 of margin.
                leftLab = std::min(widest, w / 3) + 11 * s;
            }
            if (valueShown && m_bValuesOnTop)
                topLab = high + 8 * s;
            else if (valueShown)
                bottomLab = high + 11 * s;
        } else if (DynamicCast<DML_21_2_radarChart>(first)) {
            // A radar's names stand round its web and its values up a
            // spoke, inside the plot area: no side keeps room for them.
        } else {
            // A flat surface is seen from above: its values have no axis.
            if (valueShown && !m_bFlatSurface && !m_bValuesOnRight)
                leftLab = widest + 11 * s;
            if (valueShown && !m_bFlatSurface)
                verticalValueLabels = high;
            if (categoryShown && m_bScatter) {
                // The x axis of a scatter chart: one line of numbers.
                bottomLab = line + 11 * s;
                const std::vector<Ref<String>> ends = ScatterXLabels();
                if (!ends.empty()) {
                    scatterLeft = float(canvas.textSizeWithFont(ends.front().get(), categoryFont.get()).width) / 2;
                    scatterRight = float(canvas.textSizeWithFont(ends.back().get(), categoryFont.get()).width) / 2;
                    if (m_bInvertedHorizontalAxis)
                        std::swap(scatterLeft, scatterRight);
                }
            } else if (categoryShown) {
                // The width names can use is estimated from what is known so far, as turning them
                // changes the height but the plot area is not settled yet. Titles and axes on the
                // right are not taken off here.
                const float width = (x + w) - (L0 + leftLab) - 3 * s - R0 - (R0 > 0 ? 0 : 6 * s);
                double extent = 0;
                m_bRotateHorizontalAxisLabels = TurnCategoryLabels(canvas, CategoryLabels(first), categoryFont.get(),
                    width / float(std::max<uint32_t>(m_uiCategoriesCount, 1)), &extent);
                // Labels the axis turns itself stand at its angle.
                m_fCategoryTurn = float(BodyTurn(AxisBody(m_pCatAx)));
                if (m_fCategoryTurn > 0) {
                    m_bRotateHorizontalAxisLabels = true;
                    double widest = 0;
                    for (const Ref<String>& label : CategoryLabels(first))
                        widest = std::max(widest, canvas.textSizeWithFont(label.get(), categoryFont.get()).width);
                    // For an angle of the axis's own the height is the sloping width's rise plus
                    // the line's own share: 100 by 12 at 30 degrees needs 50 and about 10.4. The
                    // width is capped as in TurnCategoryLabels.
                    extent = std::min(widest, 400.0) * std::sin(double(m_fCategoryTurn))
                        + line * std::cos(double(m_fCategoryTurn));
                }
                // Names may take half the frame's height at most. The drawing uses this stored
                // value for its text box and for the start of the outer levels.
                m_fInnerLabelsExtent = std::min(float(extent), h / 2);
                // Each outer level of names a line of its own below.
                bottomLab = m_fInnerLabelsExtent + float(OuterCategoryLevels(first).size()) * line + 11 * s;
            }
        }
    }
    // Axis titles: the vertical one turned left of the labels, the other
    // under them, each with room of its height and a margin.
    float leftTit = 0, bottomTit = 0;
    // Kept for DrawAxisTitles, which has to put the titles outside the labels without measuring
    // them again.
    m_fAxisLabelsLeft = leftLab;
    m_fAxisLabelsBottom = bottomLab;
    if (elements && !elements->empty()) {
        SetChartAttributes(chart, (*elements)[0].get());
        const AxisTitleText across = AxisTitleFor(canvas, m_bHorizontal ? m_pValAx : m_pCatAx);
        const AxisTitleText down = AxisTitleFor(canvas, m_bHorizontal ? m_pCatAx : m_pValAx);
        // A value axis on the right has its title there, so no room is kept on the left for it.
        if (down.text && !(m_bValuesOnRight && !m_bHorizontal))
            leftTit = float(canvas.textSizeWithFont(down.text.get(), down.font.get()).height) + 15 * s;
        if (across.text)
            bottomTit = float(canvas.textSizeWithFont(across.text.get(), across.font.get()).height) + 15 * s;
    }
    // Value axes on the right: the widest labels of any of them, and the
    // tallest title, as on the left.
    float rightLab = 0, rightTit = 0;
    if (elements && m_scales.size() >= elements->size()) {
        for (uint32_t e = 0; e < elements->size(); ++e) {
            // The loop changes the current element and scale, so the first element's state is put
            // back after it for the code that follows.
            SetChartAttributes(chart, (*elements)[e].get());
            if (!m_bValuesOnRight || m_bFlatSurface)
                continue;
            LoadScale(m_scales[e]);
            if (!AxisLabelsHidden(m_pValAx)) {
                RefPtr<QuvFont> font = ValueAxisFont(canvas);
                float widest = 0;
                for (const Ref<String>& label : ValueLabels(m_bPercentStacked))
                    widest = std::max(widest, float(canvas.textSizeWithFont(label.get(), font.get()).width));
                rightLab = std::max(rightLab, widest + 11 * s);
            }
            if (const AxisTitleText title = AxisTitleFor(canvas, m_pValAx); title.text)
                rightTit = std::max(
                    rightTit, float(canvas.textSizeWithFont(title.text.get(), title.font.get()).height) + 15 * s);
        }
        if (!elements->empty()) {
            SetChartAttributes(chart, (*elements)[0].get());
            if (!m_scales.empty())
                LoadScale(m_scales[0]);
        }
    }
    m_fAxisLabelsRight = rightLab;
    const float titleBottom = float(m_titleRect.y + m_titleRect.height);
    // From the outside in: legend, axis title, labels. The right edge is worked out the same way,
    // and the width is what lies between.
    float px = L0 + leftTit + leftLab;
    // The right reserve: 3 units of label room and a right legend's with its
    // gap; without one, room for the last label across to stand out.
    const float edge = R0 > 0 || rightLab > 0 ? 0 : 6 * s;
    float pw = (x + w) - px - (rightLab > 0 ? rightLab : 3 * s) - rightTit - R0 - edge;
    if (elements && !elements->empty()) {
        // Turned names reach left from their categories: the plot area
        // moves in until the longest of them starts inside the frame.
        const float shift = TurnedLabelsOverhang(canvas, chart, (*elements)[0].get(), px, pw, x + 3 * s);
        // Moved and narrowed by the same amount, so the right edge stays where it is.
        px += shift;
        pw -= shift;
    }
    const float py = titleBottom + 12 * s + T0 + 3 * s + topLab;
    const float ph = (y + h) - py - bottomLab - bottomTit - B0;
    // A frame too small for its parts still gives a plot area of at least one unit, since later
    // code divides by its sides.
    QuvRect plot = { px, py, std::max(pw, 1.0f), std::max(ph, 1.0f) };
    // A manual layout places the plot area by fractions of the frame: the
    // inner box itself, or the outer one with the axis labels and titles
    // inside it.
    if (KelmoChartLayout* layout = chart->GetPlotArea(); layout && layout->GetArea()) {
        const KelmoRect* area = layout->GetArea();
        float mx = x + w * float(area->GetX()), my = y + h * float(area->GetY());
        float mw = w * float(area->GetWidth()), mh = h * float(area->GetHeight());
        // A layout that does not name the inner box means the outer one: the room for labels,
        // marks and titles is taken out of it here, while the inner box is used as it stands
        // unless its labels would leave the frame.
        if (!layout->GetInner()) {
            // The outer box holds the plot area, its tick marks and labels:
            // beside and below the plot area the labels with a gap of 1.5
            // units, and the tick marks' room when they stand out; above it
            // the part of the top value label that stands over its edge.
            const DML_21_2_Base* horizontalAxis = m_bHorizontal ? m_pValAx : m_pCatAx;
            const DML_21_2_Base* verticalAxis = m_bHorizontal ? m_pCatAx : m_pValAx;
            // The kept room holds 11 units beyond the label; taking 9.5 off leaves the 1.5 of the
            // gap. Marks that stand out add 6.5. Where there are no labels only the 3 units of
            // margin were kept, and they go.
            const float labels = leftLab > 3 * s ? leftLab - 9.5f * s + (TickMarksOutside(verticalAxis) ? 6.5f * s : 0)
                                                 : leftLab - 3 * s;
            // The axis titles stand outside it, as far as the frame lets them.
            const float across = leftTit > 0 ? std::max(labels, x + 2 * s - mx + leftLab + (leftTit - 15 * s)) : labels;
            const float above = topLab > 0 ? 3 * s + topLab : std::max(3 * s, 0.37f * verticalValueLabels);
            const float below = bottomLab > 3 * s
                ? bottomLab - 9.5f * s + (TickMarksOutside(horizontalAxis) ? 4.5f * s : 0)
                : bottomLab;
            // A scatter chart's end x labels stand inside the box.
            const float left = std::max(across, scatterLeft);
            const float right = std::max(rightLab, scatterRight);
            // The box's own left edge is remembered, since turned names must not start before it.
            const float box = mx;
            mx += left;
            mw -= left + right;
            if (rightTit > 0)
                mw = std::min(mw, x + w - 2 * s - mx - std::max(rightLab, 3 * s) - 3 * s - (rightTit - 15 * s));
            // Turned names stay in the box too.
            const float shift = elements && !elements->empty()
                ? TurnedLabelsOverhang(canvas, chart, (*elements)[0].get(), mx, mw, std::max(box, x + 3 * s))
                : 0;
            mx += shift;
            mw -= shift;
            my += above;
            mh -= above + below;
            if (bottomTit > 0)
                mh = std::min(mh, y + h - 2 * s - my - bottomLab - (bottomTit - 15 * s));
        } else {
            // Labels that would stand outside the frame push the box in.
            if (mx - leftLab - leftTit < x)
                mx = x + leftTit + leftLab;
            if (rightLab > 0 && mx + mw + rightLab + rightTit > x + w)
                mw = x + w - mx - rightLab - rightTit;
            if (topLab > 0 && my - topLab < y) {
                mh -= y + topLab - my;
                my = y + topLab;
            }
            if (my + mh + bottomLab + bottomTit > y + h)
                mh = y + h - my - bottomLab - bottomTit;
        }
        // The box is cut to the frame on all sides, with the left and top settled first because
        // the sizes depend on them.
        mx = std::max(mx, x);
        my = std::max(my, y);
        mw = std::min(mw, x + w - mx);
        mh = std::min(mh, y + h - my);
        // A box with no usable size after the cuts leaves the automatic plot area in place.
        if (mw > 1 && mh > 1 && std::isfinite(mx + my + mw + mh))
            plot = { mx, my, mw, mh };
    }
    return plot;
}

void UIChartHelper::DrawGrid(QuvCanvas& canvas, const DML_21_2_chart_Base*)
{
    const QuvRect& r = m_plotAreaRect;
    const float width = 0.75f * m_fScaleFactor;
    canvas.setLineWidth(width);
    // Gridlines in their own outline colour, light grey without one, and
    // their own dashes; none for an outline without a fill.
    auto shown = [&](const DML_21_2_Base* axis) {
        uint32_t color = 0;
        const XMLTag* line = nullptr;
        if (!GridlineLook(axis, &color, &line))
            return false;
        canvas.setStrokeColorR(color);
        const std::vector<float> dashes = LineDashes(line, width);
        canvas.setLineDash(0, dashes.empty() ? nullptr : dashes.data(), dashes.size());
        return (color & 0xFF) != 0;
    };
    if (shown(m_pValAx)) {
        const float divisions = m_bHorizontal ? m_fGridHorDivisions : m_fGridVerDivisions;
        // The small allowance turns 4.99999 divisions into 5. Outside the accepted range the count
        // is 0 and only the first line is drawn.
        const uint32_t count = divisions > 0 && divisions <= kMaxDivisions ? uint32_t(divisions + 0.0001f) : 0;
        for (uint32_t i = 0; i <= count; ++i) {
            // Dividing by the divisions, not the count, keeps the lines on their values when the
            // top is not a whole number of steps away.
            const double f = double(i) / (divisions > 0 ? divisions : 1);
            if (m_bHorizontal)
                canvas.drawLine({ r.x + r.width * f, r.y }, { r.x + r.width * f, r.y + r.height });
            else
                canvas.drawLine({ r.x, r.y + r.height * (1 - f) }, { r.x + r.width, r.y + r.height * (1 - f) });
        }
    }
    const bool across = shown(m_pCatAx);
    if (across && m_bScatter) {
        // The x axis of a scatter chart is a value scale.
        const float divisions = m_fGridHorDivisions;
        const uint32_t count = divisions > 0 && divisions <= kMaxDivisions ? uint32_t(divisions + 0.0001f) : 0;
        for (uint32_t i = 0; i <= count; ++i) {
            const double f = double(i) / (divisions > 0 ? divisions : 1);
            canvas.drawLine({ r.x + r.width * f, r.y }, { r.x + r.width * f, r.y + r.height });
        }
    } else if (across) {
        // Category lines stand on the cell edges, one more than there are categories; a chart
        // without categories gets the line at 0.
        const uint32_t count = std::min<uint32_t>(m_uiCategoriesCount, kMaxCategories);
        for (uint32_t i = 0; i <= count; ++i) {
            const double f = count ? double(i) / count : 0;
            if (m_bHorizontal)
                canvas.drawLine({ r.x, r.y + r.height * f }, { r.x + r.width, r.y + r.height * f });
            else
                canvas.drawLine({ r.x + r.width * f, r.y }, { r.x + r.width * f, r.y + r.height });
        }
    }
    // The dashes are canvas state and would carry over to the bars, lines and axes drawn next.
    canvas.setLineDash(0, nullptr, 0);
}

void UIChartHelper::DrawBars(QuvCanvas& canvas)
{
    const QuvRect& r = m_plotAreaRect;
    for (const Bar& bar : m_bars) {
        // A value past a fixed end of the scale stops at the plot area's edge.
        const double x0 = std::max(r.x, r.x + r.width * bar.unit.x);
        const double y0 = std::max(r.y, r.y + r.height * bar.unit.y);
        const double x1 = std::min(r.x + r.width, r.x + r.width * (bar.unit.x + bar.unit.width));
        const double y1 = std::min(r.y + r.height, r.y + r.height * (bar.unit.y + bar.unit.height));
        // A bar wholly outside ends up with its corners crossed and is skipped; the form of the
        // test also drops NaN.
        if (!(x1 >= x0 && y1 >= y0))
            continue;
        if (bar.filled && bar.gradient) {
            // Down the whole bar, from its top edge to its bottom one.
            Ref<QuvPath> path = canvas.makePath();
            path->moveTo(float(x0), float(y0));
            path->lineTo(float(x1), float(y0));
            path->lineTo(float(x1), float(y1));
            path->lineTo(float(x0), float(y1));
            path->closeSubPath();
            // A bar past a fixed end of the scale still runs its whole
            // gradient, within reason.
            const double xm = (x0 + x1) / 2;
            // The gradient keeps the uncut ends, so the visible part of a cut bar shows the same
            // colours as it would in the whole one.
            const double top = std::clamp(r.y + r.height * bar.unit.y, -kFarOut, kFarOut);
            const double bottom = std::clamp(r.y + r.height * (bar.unit.y + bar.unit.height), -kFarOut, kFarOut);
            FillWithGradient(canvas, path.get(), *bar.gradient, 1, { xm, top }, { xm, bottom });
        } else if (bar.filled) {
            canvas.setFillColorR(bar.color);
            canvas.fillRect({ x0, y0, x1 - x0, y1 - y0 });
        }
        // An outline of 0 means none, as OutlineColor answers it. A bar without a fill can still
        // have one.
        if (bar.outline) {
            canvas.saveState();
            canvas.setLineWidth(m_fScaleFactor);
            canvas.setStrokeColorR(bar.outline);
            canvas.strokeRect({ x0, y0, x1 - x0, y1 - y0 });
            canvas.restoreState();
        }
    }
}

// Draws lines, ticks and labels of the axes for the first element; value axes on the right have
// their own routine. Flat charts get their lines here, while 3-D charts get only labels, placed
// through the camera. The axis line at zero is drawn before the lines at the edges.
void UIChartHelper::DrawAxes(QuvCanvas& canvas, const DML_21_2_chart_Base* element)
{
    const QuvRect& r = m_plotAreaRect;
    const float s = m_fScaleFactor;
    RefPtr<QuvFont> font = Font(canvas, m_fValuePoints, m_bValueBold, m_psValueFace.get());
    canvas.setStrokeColorR(0xBFBFBFFF);
    canvas.setLineWidth(0.75f * s);
    // The category axis crosses the value axis at zero, or at its nearer end.
    const float minimum = m_bHorizontal ? m_fGridHorMinValue : m_fGridVerMinValue;
    const float length = m_bHorizontal ? m_fGridHorLength : m_fGridVerLength;
    // A scale from -20 over a length of 100 has its zero at 0.2. A scale wholly above or below
    // zero puts the line at its nearer end.
    float zero = length > 0 ? std::clamp(-minimum / length, 0.0f, 1.0f) : 0;
    // 3-D bars have their axis lines and ticks among their faces; their
    // labels stand by the box's front.
    const float front = m_bSurface ? 0.0f : -m_fDepth / 2;
    bool across = !AxisDeleted(m_pCatAx) && !m_bBars3D;
    if (across && m_bScatter) {
        // A scatter chart's x axis is a value axis with an outline of its
        // own: that outline's colour, and no line for one without a fill.
        const DML_21_2_spPr* shape = AxisShape(m_pCatAx);
        uint32_t color = 0;
        if (shape && SubTag(shape->GetElement(), u"ln")) {
            // Replaces the grey set above. The answer false means an outline without a fill and
            // turns the line off.
            across = AxisLineColor(m_pCatAx, &color);
            canvas.setStrokeColorR(color);
        }
    }
    if (across) {
        if (m_bHorizontal)
            canvas.drawLine({ r.x + r.width * zero, r.y }, { r.x + r.width * zero, r.y + r.height });
        else
            canvas.drawLine({ r.x, r.y + r.height * (1 - zero) }, { r.x + r.width, r.y + r.height * (1 - zero) });
    }
    if (!m_bScatter && !m_bBars3D)
        DrawAxisLineAndTicks(canvas);
    uint32_t valueLine = 0;
    if (m_bScatter && !AxisDeleted(m_pValAx) && !m_bValuesOnRight && AxisLineColor(m_pValAx, &valueLine)) {
        // The y axis of points: its line at the left edge, its ticks at the
        // value steps.
        canvas.setStrokeColorR(valueLine);
        canvas.setLineWidth(0.75f * s);
        canvas.drawLine({ r.x, r.y }, { r.x, r.y + r.height });
        const float divisions = m_fGridVerDivisions;
        const uint32_t count = divisions > 0 && divisions <= kMaxDivisions ? uint32_t(divisions + 0.0001f) : 0;
        for (uint32_t i = 0; count && i <= count && TickMarksShown(m_pValAx); ++i) {
            const double y = r.y + r.height * (1 - double(i) / divisions);
            canvas.drawLine({ r.x - 3 * s, y }, { r.x, y });
        }
    }
    canvas.setFillColorR(TextColor(AxisBody(m_pValAx)));
    // Labels of a value axis on the right are left to DrawRightValueAxis, and a surface seen from
    // above has no value axis to label.
    if (!AxisLabelsHidden(m_pValAx) && !m_bFlatSurface && !m_bValuesOnRight) {
        const std::vector<Ref<String>> labels = ValueLabels(m_bPercentStacked);
        const float divisions = m_bHorizontal ? m_fGridHorDivisions : m_fGridVerDivisions;
        // Labels up the left side may be turned a quarter by their text's
        // body properties (60,000ths of a degree; -90 reads upwards).
        const int turn = QuarterTurn(AxisBody(m_pValAx));
        for (uint32_t i = 0; i < labels.size(); ++i) {
            const double f = double(i) / (divisions > 0 ? divisions : 1);
            const QuvSize size = canvas.textSizeWithFont(labels[i].get(), font.get());
            // ThroughCamera gives the same point back for a flat chart, so one set of formulas
            // serves both. The label is then placed from its measured size, on top, below, turned
            // or to the left.
            if (m_bValuesOnTop) {
                const QuvPoint at = ThroughCamera(r.x + r.width * f, r.y, front);
                canvas.drawTextAtPoint(
                    labels[i].get(), { at.x - size.width / 2, at.y - 5 * s - size.height }, font.get());
            } else if (m_bHorizontal) {
                const QuvPoint at = ThroughCamera(r.x + r.width * f, r.y + r.height, front);
                canvas.drawTextAtPoint(labels[i].get(), { at.x - size.width / 2, at.y + 5 * s }, font.get());
            } else if (turn != 0) {
                // Turned a quarter either way: the label's foot 8 units left
                // of the axis, centred on its step.
                const QuvPoint at = ThroughCamera(r.x, r.y + r.height * (1 - f), front);
                // A text turned anticlockwise grows upwards from its origin and to the right, one
                // turned clockwise downwards and to the left. The two origins are chosen so that
                // both end 8 units from the axis and are centred on the step.
                const double ax = turn < 0 ? at.x - 8 * s - size.height : at.x - 8 * s;
                const double ay = turn < 0 ? at.y + size.width / 2 : at.y - size.width / 2;
                canvas.saveState();
                canvas.translateCTM(float(ax), float(ay));
                canvas.rotateCTM(turn < 0 ? -1.57079633f : 1.57079633f);
                canvas.drawTextAtPoint(labels[i].get(), { 0, 0 }, font.get());
                canvas.restoreState();
            } else {
                const QuvPoint at = ThroughCamera(r.x, r.y + r.height * (1 - f), front);
                canvas.drawTextAtPoint(
                    labels[i].get(), { at.x - 8 * s - size.width, at.y - size.height / 2 }, font.get());
            }
        }
    }
    if (m_bScatter) {
        DrawScatterAxes(canvas, element);
    } else if (!AxisLabelsHidden(m_pCatAx) && m_uiCategoriesCount) {
        font = Font(canvas, m_fCategoryPoints, m_bCategoryBold, m_psCategoryFace.get());
        canvas.setFillColorR(TextColor(AxisBody(m_pCatAx)));
        const std::vector<Ref<String>> labels = CategoryLabels(element);
        const double cell = (m_bHorizontal ? r.height : r.width) / m_uiCategoriesCount;
        // How many categories to advance from one label to the next; 1 shows them all.
        uint32_t skip = 1;
        if (auto* cat = DynamicCast<DML_21_2_catAx>(m_pCatAx); cat && cat->m_pTickLblSkip) {
            // A skip below one would never move on.
            skip = std::max<uint32_t>(1, uint32_t(std::max<int32_t>(1, cat->m_pTickLblSkip->GetNumberValue())));
        } else if ((m_bHorizontal || m_bRotateHorizontalAxisLabels) && labels.size() > 1) {
            // Stacked or turned labels closer than a line of text lie over
            // each other: keep one a line apart. A lone far index makes tens
            // of thousands of categories, each a turned text otherwise.
            const double line = canvas.textSizeWithFont(String::Create(u"LABEL").get(), font.get()).height;
            // Parallel lines of text turned by an angle lie apart by the pitch times its sine, so
            // the pitch needed is the line's height over the sine. At 45 degrees that is 1.414
            // lines. Very small angles take the same figure, since the quotient would grow without
            // bound.
            const double pitch = m_bHorizontal ? line
                : m_fCategoryTurn > 0.1f       ? line / std::sin(double(m_fCategoryTurn))
                                               : line * 1.41421356;
            // With a line of 12 units and cells of 5 the quotient is 2.4, and one label in three
            // is drawn. The limit keeps the skip within the number of labels, so the first is
            // still shown.
            if (cell > 0 && cell < pitch)
                skip = uint32_t(std::min<double>(std::ceil(pitch / cell), double(labels.size())));
        }
        const bool inverted = m_bInvertedHorizontalAxis || m_bInvertedVerticalAxis;
        // The label's index and its place differ on a reversed axis; the skip counts names, so the
        // first name is kept either way.
        for (uint32_t i = 0; i < labels.size(); i += skip) {
            const uint32_t position = inverted ? m_uiCategoriesCount - 1 - i : i;
            // Categories on the edges (a line's or an area's) label their points.
            const double centre = m_bBetween ? cell * (position + 0.5) : r.width * CategoryPosition(i);
            if (m_bHorizontal) {
                // Lying bars have their first category at the bottom, so the cell is measured up
                // from there.
                const QuvPoint at = ThroughCamera(r.x, r.y + r.height - cell * (position + 0.5), front);
                const QuvSize size = canvas.textSizeWithFont(labels[i].get(), font.get());
                canvas.drawTextAtPoint(
                    labels[i].get(), { at.x - 8 * s - size.width, at.y - size.height / 2 }, font.get());
            } else if (m_bRotateHorizontalAxisLabels) {
                // Turned an eighth of a turn, ending under the category.
                const QuvSize size = canvas.textSizeWithFont(labels[i].get(), font.get());
                const QuvPoint at = ThroughCamera(r.x + centre, r.y + r.height, front);
                canvas.saveState();
                // The origin is moved under the category and turned, and the text is drawn ending
                // at the origin, which makes it rise towards its category from the lower left.
                canvas.translateCTM(float(at.x), float(at.y + 5 * s));
                if (m_fCategoryTurn > 0) {
                    // The axis's own angle, each label centred on its end.
                    canvas.rotateCTM(-m_fCategoryTurn);
                    canvas.drawTextAtPoint(labels[i].get(), { -size.width, -size.height / 2 }, font.get());
                } else {
                    canvas.rotateCTM(-0.78539816f);
                    canvas.drawTextAtPoint(labels[i].get(), { -size.width, 0 }, font.get());
                }
                canvas.restoreState();
            } else {
                const QuvPoint at = ThroughCamera(r.x + centre, r.y + r.height, front);
                // Names of more than two lines take the room the layout kept.
                const double room = 2.6 * m_fCategoryPoints * s;
                const QuvRect box = { at.x - cell / 2, at.y + 5 * s, cell,
                    m_fInnerLabelsExtent > room ? double(m_fInnerLabelsExtent) : room };
                canvas.drawTextInRect(labels[i].get(), box, font.get(), 0, QuvCanvas::kAlignCenter);
            }
        }
        // Outer names are drawn only for standing charts with cells in normal order, where a group
        // is a run of cells from left to right.
        if (!m_bHorizontal && !inverted && m_bBetween) {
            // Outer levels: each name centred under the categories of its group.
            const double line = canvas.textSizeWithFont(String::Create(u"LABEL").get(), font.get()).height;
            double y = r.y + r.height + 5 * s + m_fInnerLabelsExtent;
            for (const auto& level : OuterCategoryLevels(element)) {
                for (size_t g = 0; g < level.size(); ++g) {
                    const double from = level[g].first;
                    // A group runs to the start of the next one, and the last to the end of the
                    // axis: starts 0 and 3 with five categories give groups of three and two
                    // cells.
                    const double to = g + 1 < level.size() ? level[g + 1].first : double(m_uiCategoriesCount);
                    const QuvRect box = { r.x + cell * from, y, cell * (to - from), line };
                    canvas.drawTextInRect(level[g].second.get(), box, font.get(), 0, QuvCanvas::kAlignCenter);
                }
                y += line;
            }
        }
    }
}

uint32_t UIChartHelper::TextColor(const XMLTag* body) const
{
    // The text's own colour, else the chart's, else black.
    uint32_t color = 0;
    // Works only after drawOther has stored the chart in m_pDrawn; without it the text is black.
    if (m_pDrawn && m_pDrawn->GetResolvedFill(DefaultRun(body), &color))
        return color;
    DML_21_2_chartSpace* tree = m_pDrawn ? m_pDrawn->GetChartSpace() : nullptr;
    if (tree && tree->m_pTxPr && m_pDrawn->GetResolvedFill(DefaultRun(tree->m_pTxPr->GetElement()), &color))
        return color;
    return 0x000000FF;
}

bool UIChartHelper::AxisLineColor(const DML_21_2_Base* axis, uint32_t* color) const
{
    // The axis's own outline, dark grey without one; none for an outline
    // without a fill.
    const DML_21_2_spPr* shape = AxisShape(axis);
    const XMLTag* line = shape ? SubTag(shape->GetElement(), u"ln") : nullptr;
    // An outline that says "no fill" hides the line. This is tested before the colour, because an
    // outline without any fill would otherwise fall to the default grey and look visible.
    if (line && SubTag(line, u"noFill"))
        return false;
    if (!(m_pDrawn && m_pDrawn->GetResolvedFill(line, color)))
        *color = 0x4C4C4CFF;
    // A resolved colour with alpha 0 counts as no line as well. The colour has been written by
    // then, so callers look at the answer first.
    return (*color & 0xFF) != 0;
}

void UIChartHelper::DrawAxisLineAndTicks(QuvCanvas& canvas)
{
    const QuvRect& r = m_plotAreaRect;
    const float s = m_fScaleFactor;
    const DML_21_2_Base* down = m_bHorizontal ? m_pCatAx : m_pValAx;
    const DML_21_2_Base* across = m_bHorizontal ? m_pValAx : m_pCatAx;
    // One answer serves both axes; it is taken from the value axis.
    const bool ticks = TickMarksShown(m_pValAx);
    // Fractions along an axis: the value steps, or the category edges (the
    // points when the value axis crosses on them).
    auto stops = [this](bool values) {
        std::vector<double> at;
        if (values) {
            const float divisions = m_bHorizontal ? m_fGridHorDivisions : m_fGridVerDivisions;
            const uint32_t count = divisions > 0 && divisions <= kMaxDivisions ? uint32_t(divisions + 0.0001f) : 0;
            for (uint32_t i = 0; i <= count && count; ++i)
                at.push_back(double(i) / divisions);
        } else {
            const uint32_t count = std::min<uint32_t>(m_uiCategoriesCount, kMaxCategories);
            // Categories in cells have ticks at the cell edges, one more than their number.
            // Categories on the edges have a tick at each point: four points make three cells and
            // four ticks. A single point has none.
            const uint32_t cells = m_bBetween ? count : count > 1 ? count - 1 : 0;
            for (uint32_t i = 0; i <= cells && cells; ++i)
                at.push_back(double(i) / cells);
        }
        return at;
    };
    canvas.setLineWidth(0.75f * s);
    uint32_t color = 0;
    if (!AxisDeleted(down) && !(m_bValuesOnRight && !m_bHorizontal) && AxisLineColor(down, &color)) {
        canvas.setStrokeColorR(color);
        canvas.drawLine({ r.x, r.y }, { r.x, r.y + r.height });
        if (ticks)
            for (double f : stops(!m_bHorizontal))
                canvas.drawLine({ r.x - 3 * s, r.y + r.height * (1 - f) }, { r.x, r.y + r.height * (1 - f) });
    }
    if (ticks && !AxisDeleted(across) && AxisLineColor(across, &color)) {
        canvas.setStrokeColorR(color);
        // The bottom edge gets only ticks here; the line across is drawn by DrawAxes, at zero.
        for (double f : stops(m_bHorizontal))
            canvas.drawLine({ r.x + r.width * f, r.y + r.height }, { r.x + r.width * f, r.y + r.height + 3 * s });
    }
}

// Answers text and font together, so layout and drawing measure the same thing. An empty text
// means that there is no title and no room to keep.
UIChartHelper::AxisTitleText UIChartHelper::AxisTitleFor(QuvCanvas& canvas, const DML_21_2_Base* axis) const
{
    AxisTitleText out;
    const DML_21_2_title* title = AxisTitle(axis);
    if (!title)
        return out;
    // Its first paragraph; a title of a cell's text shows its cached text,
    // and one without text the fixed "Axis Title", as a chart's own title
    // without text shows "Chart Title".
    static const Ref<String> fixed = String::Create(u"Axis Title");
    const DML_21_2_tx_Chart* tx = title->m_pTx_Chart.get();
    RefPtr<String> text;
    if (tx && tx->m_pRich) {
        // TextLines answers at least one line, so the front exists even for an empty text, which
        // the test below then drops.
        text = TextLines(tx->m_pRich->GetString().get()).front();
    } else if (tx && tx->m_pStrRef) {
        DML_21_2_strCache* cache = tx->m_pStrRef->m_pStrCache.get();
        auto* point
            = cache && !cache->m_pPts_.empty() ? DynamicCast<DML_21_2_pt_String>(cache->m_pPts_[0].get()) : nullptr;
        if (point && point->m_pV_Text && point->m_pV_Text->m_psV)
            text = TextLines(point->m_pV_Text->m_psV.get()).front();
    } else
        text = fixed.get();
    if (!text || !text->Length())
        return out;
    const float own = TitleSize(title);
    out.text = text;
    // The title's own size comes before the chart's base size. The axis labels' size is not used
    // for it.
    out.font
        = Font(canvas, own > 0 ? own : m_fBasePoints, BodyBold(TitleBody(title)), BodyFace(TitleBody(title)).get());
    return out;
}

void UIChartHelper::DrawAxisTitles(QuvCanvas& canvas)
{
    const QuvRect& r = m_plotAreaRect;
    const AxisTitleText across = AxisTitleFor(canvas, m_bHorizontal ? m_pValAx : m_pCatAx);
    const AxisTitleText down = AxisTitleFor(canvas, m_bHorizontal ? m_pCatAx : m_pValAx);
    canvas.saveState();
    // Centred under the plot area, below the label room that the layout stored.
    if (across.text) {
        canvas.setFillColorR(TextColor(TitleBody(AxisTitle(m_bHorizontal ? m_pValAx : m_pCatAx))));
        const QuvSize size = canvas.textSizeWithFont(across.text.get(), across.font.get());
        canvas.drawTextAtPoint(across.text.get(),
            { r.x + (r.width - size.width) / 2, r.y + r.height + m_fAxisLabelsBottom }, across.font.get());
    }
    if (down.text && !(m_bValuesOnRight && !m_bHorizontal)) {
        canvas.setFillColorR(TextColor(TitleBody(AxisTitle(m_bHorizontal ? m_pCatAx : m_pValAx))));
        // Reading upwards, centred on the plot area's height.
        const QuvSize size = canvas.textSizeWithFont(down.text.get(), down.font.get());
        // Turned anticlockwise, the text runs upwards from its origin. The origin therefore stands
        // below the middle by half the text's width, and one text height left of the label room.
        const double ax = r.x - m_fAxisLabelsLeft - size.height, ay = r.y + r.height - (r.height - size.width) / 2;
        canvas.saveState();
        canvas.translateCTM(float(ax), float(ay));
        canvas.rotateCTM(-1.57079633f);
        canvas.drawTextAtPoint(down.text.get(), { 0, 0 }, down.font.get());
        canvas.restoreState();
    }
    canvas.restoreState();
}

RefPtr<QuvFont> UIChartHelper::ValueAxisFont(QuvCanvas& canvas) const
{
    // Reads the current value axis, so SetChartAttributes must have run for the element that owns
    // it. The shared fields for value text belong to the first element only and would be wrong
    // here.
    const float own = TextPropertiesSize(AxisTextProperties(m_pValAx));
    return Font(canvas, own > 0 ? own : m_fBasePoints, TextPropertiesBold(AxisTextProperties(m_pValAx)),
        BodyFace(AxisBody(m_pValAx)).get());
}

// Draws one axis on the right for the current element and its loaded scale. The caller makes sure
// that elements sharing the axis draw it once.
void UIChartHelper::DrawRightValueAxis(QuvCanvas& canvas)
{
    if (!m_bValuesOnRight || AxisDeleted(m_pValAx))
        return;
    const QuvRect& r = m_plotAreaRect;
    const float s = m_fScaleFactor;
    const double right = r.x + r.width;
    const float divisions = m_fGridVerDivisions;
    // Same count as for the gridlines, so the ticks meet them when the axes share their divisions.
    const uint32_t count = divisions > 0 && divisions <= kMaxDivisions ? uint32_t(divisions + 0.0001f) : 0;
    canvas.saveState();
    canvas.setLineWidth(0.75f * s);
    uint32_t color = 0;
    if (AxisLineColor(m_pValAx, &color)) {
        canvas.setStrokeColorR(color);
        canvas.drawLine({ right, r.y }, { right, r.y + r.height });
        if (TickMarksShown(m_pValAx))
            for (uint32_t i = 0; i <= count && count; ++i) {
                const double y = r.y + r.height * (1 - double(i) / divisions);
                canvas.drawLine({ right, y }, { right + 3 * s, y });
            }
    }
    if (!AxisLabelsHidden(m_pValAx)) {
        RefPtr<QuvFont> font = ValueAxisFont(canvas);
        canvas.setFillColorR(TextColor(AxisBody(m_pValAx)));
        const std::vector<Ref<String>> labels = ValueLabels(m_bPercentStacked);
        for (uint32_t i = 0; i < labels.size(); ++i) {
            const double f = double(i) / (divisions > 0 ? divisions : 1);
            const QuvSize size = canvas.textSizeWithFont(labels[i].get(), font.get());
            const double y = r.y + r.height * (m_bInvertedVerticalAxis ? f : 1 - f);
            canvas.drawTextAtPoint(labels[i].get(), { right + 8 * s, y - size.height / 2 }, font.get());
        }
    }
    if (const AxisTitleText title = AxisTitleFor(canvas, m_pValAx); title.text) {
        // Reading upwards beside the labels, centred on the plot area's height.
        canvas.setFillColorR(TextColor(TitleBody(AxisTitle(m_pValAx))));
        const QuvSize size = canvas.textSizeWithFont(title.text.get(), title.font.get());
        // Beyond the widest labels of all axes on the right, not only this one's, so that titles
        // stand in one line.
        const double ax = right + std::max(m_fAxisLabelsRight, 3 * s) + 3 * s,
                     ay = r.y + r.height - (r.height - size.width) / 2;
        canvas.translateCTM(float(ax), float(ay));
        canvas.rotateCTM(-1.57079633f);
        canvas.drawTextAtPoint(title.text.get(), { 0, 0 }, title.font.get());
    }
    canvas.restoreState();
}

float UIChartHelper::LegendKeySize() const
{
    const float points = std::isfinite(m_fLegendPoints) ? m_fLegendPoints : 0;
    // Keys grow with the text once it passes about 12 points: at 10 points they are 7 units, at 20
    // points 12. A size that is not finite counts as 0.
    return std::max(7.0f, 0.6f * points) * m_fScaleFactor;
}

// Draws the entries in the box the layout left. It has three arrangements: a column, a measured
// row and a row or column placed by hand, which spreads over its box. Font and key size must be
// those used by the layout, or the entries leave the box.
void UIChartHelper::DrawLegend(QuvCanvas& canvas, const KelmoChartBase* chart)
{
    if (!(m_legendRect.width > 0))
        return;
    const float s = m_fScaleFactor;
    RefPtr<QuvFont> font = Font(canvas, m_fLegendPoints, m_bLegendBold, m_psLegendFace.get());
    const bool side = !m_bLegendRow;
    // A side legend lists the series top down as the plot shows them: a
    // stacked column's from its top, a horizontal bar's side by side bars
    // from the top bar (the last series); a horizontal stack runs across.
    const bool reversed = side && m_bStacked != m_bHorizontal;
    const std::vector<LegendEntry> entries = LegendEntries(chart);
    const uint32_t count = uint32_t(entries.size());
    DML_21_2_chartSpace* tree = chart->GetChartSpace();
    DML_21_2_legend* legend = tree && tree->m_pChart_ ? tree->m_pChart_->m_pLegend.get() : nullptr;
    const XMLTag* legendBody = legend && legend->m_pTxPr ? legend->m_pTxPr->GetElement() : nullptr;
    // The legend's own outline round its box.
    if (const uint32_t outline = legend ? OutlineColor(chart, legend->m_pSpPr.get()) : 0;
        outline && m_legendRect.width > 0 && m_legendRect.height > 0) {
        canvas.saveState();
        canvas.setLineWidth(0.75f * s);
        canvas.setStrokeColorR(outline);
        canvas.strokeRect(m_legendRect);
        canvas.restoreState();
    }
    // A side legend's keys stand 7 units in, clear of a plot area that
    // reaches into its box.
    double px = m_legendRect.x + (side && !m_bLegendManual ? 7 : 2) * s, py = m_legendRect.y + 2 * s;
    // Keys placed by hand stand in the middle of their box's height: a row
    // at once, a column spread over the box, each key in the middle of an
    // equal share of it.
    double share = 0;
    // A first pass measures the entries that will be shown. In a column the heights add up; in a
    // row the tallest one counts.
    if (m_bLegendManual) {
        double down = 0;
        uint32_t shown = 0;
        for (const LegendEntry& entry : entries) {
            if (!entry.label && !entry.color)
                continue;
            const double height = canvas.textSizeWithFont(entry.label, font.get()).height;
            down = side ? down + height : std::max(down, height);
            ++shown;
        }
        // Shares are used only when the column is lower than its box. A taller one keeps its
        // natural spacing and starts at the top.
        if (side && shown && down < m_legendRect.height)
            share = m_legendRect.height / shown;
        py = std::max(py, m_legendRect.y + (m_legendRect.height - down) / 2);
    }
    uint32_t slot = 0;
    // A row placed by hand shares its spare width into equal gaps.
    double spread = 0;
    if (!side && m_bLegendManual) {
        double across = 0;
        uint32_t shown = 0;
        for (const LegendEntry& entry : entries)
            if (entry.label || entry.color) {
                across += canvas.textSizeWithFont(entry.label, font.get()).width + LegendKeySize() + 4 * s;
                ++shown;
            }
        // One gap more than there are entries, so the ends get one too: 140 units of entries in a
        // box of 200 leave 60, and with two entries each gap is 20.
        spread = std::max(0.0, (m_legendRect.width - across) / (shown + 1));
        px = m_legendRect.x + spread;
    }
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t i = reversed ? count - 1 - n : n;
        const LegendEntry& entry = entries[i];
        // An entry with neither text nor colour is a placeholder for a series the chart lacks and
        // takes no room. The measuring passes above skip the same ones.
        if (!entry.label && !entry.color)
            continue;
        const QuvSize size = canvas.textSizeWithFont(entry.label, font.get());
        // slot advances only for entries that are shown, so placeholders do not use up a share.
        if (share > 0)
            py = m_legendRect.y + share * (slot++ + 0.5) - size.height / 2;
        const double marker = 7 * s, key = LegendKeySize();
        // Trendlines: a dashed run without a marker, three units longer than a key on either side.
        // The dashes are cleared again because the text and keys that follow use the same canvas.
        if (entry.dashed) {
            const float my = float(py + size.height / 2);
            const float dash[] = { 2 * s, 2 * s };
            canvas.setLineWidth(1.5f * s);
            canvas.setStrokeColorR(entry.color);
            canvas.setLineDash(0, dash, 2);
            canvas.drawLine({ px - 3 * s, my }, { px + marker + 3 * s, my });
            canvas.setLineDash(0, nullptr, 0);
        } else if (entry.line) {
            // A short run of the line with its marker in the middle.
            const float my = float(py + size.height / 2);
            if (entry.stroked) {
                canvas.setStrokeColorR(entry.color);
                canvas.setLineWidth(2.25f * s);
                canvas.drawLine({ px - 3 * s, my }, { px + marker + 3 * s, my });
            }
            // Marker colours of 0 mean unset and fall back to the entry's colour.
            drawMarker(canvas, float(px + marker / 2), my, entry.markerFill ? entry.markerFill : entry.color,
                entry.markerLine ? entry.markerLine : entry.color, entry.shape, float(marker));
        } else if (entry.gradient) {
            // Down the key from its top edge.
            const float top = float(py + (size.height - key) / 2);
            Ref<QuvPath> path = canvas.makePath();
            path->moveTo(float(px), top);
            path->lineTo(float(px + key), top);
            path->lineTo(float(px + key), float(top + key));
            path->lineTo(float(px), float(top + key));
            path->closeSubPath();
            FillWithGradient(
                canvas, path.get(), *entry.gradient, 1, { px + key / 2, top }, { px + key / 2, top + key });
            if (entry.outline) {
                canvas.saveState();
                canvas.setLineWidth(s);
                canvas.setStrokeColorR(entry.outline);
                canvas.strokeRect({ px, top, key, key });
                canvas.restoreState();
            }
        } else {
            canvas.setFillColorR(entry.color);
            canvas.fillRect({ px, py + (size.height - key) / 2, key, key });
            if (entry.outline) {
                canvas.saveState();
                canvas.setLineWidth(s);
                canvas.setStrokeColorR(entry.outline);
                canvas.strokeRect({ px, py + (size.height - key) / 2, key, key });
                canvas.restoreState();
            }
        }
        canvas.setFillColorR(TextColor(legendBody));
        canvas.drawTextAtPoint(entry.label, { px + key + 4 * s, py }, font.get());
        // A column moves down by the text's height. A spread column overwrites this on the next
        // round, and a row moves on by text, key and gap.
        if (side)
            py += size.height;
        else if (m_bLegendManual)
            px += size.width + key + 4 * s + spread;
        else
            px += size.width + key - marker + 20 * s;
    }
}

void UIChartHelper::DrawTitle(QuvCanvas& canvas, const KelmoChartBase* chart)
{
    if (!m_psTitle)
        return;
    RefPtr<QuvFont> font = Font(canvas, m_fTitlePoints, m_bTitleBold, m_psTitleFace.get());
    DML_21_2_chartSpace* tree = chart->GetChartSpace();
    canvas.setFillColorR(TextColor(TitleBody(tree && tree->m_pChart_ ? tree->m_pChart_->m_pTitle.get() : nullptr)));
    // Each paragraph on lines of its own.
    const double s = m_fScaleFactor;
    const QuvRect& r = m_rectInner;
    double y = m_titleRect.y;
    for (const Ref<String>& line : TextLines(m_psTitle.get())) {
        // Measured with the same width as in the layout, so the lines break in the same places and
        // the box holds them.
        const QuvSize size = canvas.textSizeWithFont(line.get(), font.get(), { r.width - 20 * s, r.height }, 0);
        // Centred on the frame, or on its own box when placed by hand.
        // (a unit of slack either side keeps its measured lines whole).
        const QuvRect box = m_bTitlePlaced ? QuvRect { m_titleRect.x - s, y, m_titleRect.width + 2 * s, size.height }
                                           : QuvRect { r.x + 10 * s, y, r.width - 20 * s, size.height };
        canvas.drawTextInRect(line.get(), box, font.get(), 0, QuvCanvas::kAlignCenter);
        y += size.height;
    }
}

// Draws the whole chart. The order is fixed by what each step needs: fonts before measuring,
// scales before the layout, the layout before the steps can be widened to fit, and final scales
// before the bars are built. Then the parts are painted from the background to the border.
// m_rectInner must be set by the caller.
void UIChartHelper::drawOther(KelmoChartBase* chart, QuvCanvas& canvas, float scale)
{
    if (!chart)
        return;
    // A scale that is zero, negative or not finite is read as 1, since widths and fonts are
    // multiplied by it.
    m_fScaleFactor = std::isfinite(scale) && scale > 0 ? scale : 1;
    // Colours of text, axes and gridlines are resolved through this pointer, so it has to be set
    // before anything is measured or drawn.
    m_pDrawn = chart;
    // Flags from an earlier drawing with the same object are cleared; ThroughCamera would
    // otherwise project the points of a flat chart.
    m_bPie3D = false;
    m_bBars3D = false;
    canvas.setLineWidth(m_fScaleFactor);
    const std::vector<Ref<DML_21_2_chart_Base>>* elements = GetChartsFromPlotArea(chart);
    // Only the first element decides whether the chart is a surface.
    m_bSurface = elements && !elements->empty() && DynamicCast<DML_21_2_surface_chart_Base>((*elements)[0].get());
    m_bFlatSurface = m_bSurface && !chart->Get3D();
    // Text sizes: each part's own, else the chart's, else the defaults.
    DML_21_2_chartSpace* tree = chart->GetChartSpace();
    DML_21_2_chart_* root = tree ? tree->m_pChart_.get() : nullptr;
    const float base = tree ? TextPropertiesSize(tree->m_pTxPr.get()) : 0;
    // A part's own size, then the chart's, then a default. Sizes of 0 mean unset.
    auto pick = [base](float own, float fallback) { return own > 0 ? own : base > 0 ? base : fallback; };
    m_psTitle = GetTitleString(chart);
    // A title without a size of its own stands a fifth above the chart's.
    const float titleSize = TitleSize(root ? root->m_pTitle.get() : nullptr);
    m_fTitlePoints = titleSize > 0 ? titleSize : base > 0 ? base * 1.2f : 21;
    m_bTitleBold = TitleBold(root ? root->m_pTitle.get() : nullptr, tree);
    m_psBaseFace = tree && tree->m_pTxPr ? BodyFace(tree->m_pTxPr->GetElement()) : nullptr;
    m_psTitleFace = BodyFace(TitleBody(root ? root->m_pTitle.get() : nullptr));
    m_psLegendFace = root && root->m_pLegend && root->m_pLegend->m_pTxPr
        ? BodyFace(root->m_pLegend->m_pTxPr->GetElement())
        : nullptr;
    m_psValueFace = m_psCategoryFace = nullptr;
    m_bLegendBold = root && root->m_pLegend && TextPropertiesBold(root->m_pLegend->m_pTxPr.get());
    m_fLegendPoints = pick(root && root->m_pLegend ? TextPropertiesSize(root->m_pLegend->m_pTxPr.get()) : 0, 10);
    // Defaults for a chart without elements; the block below replaces them once an axis is known.
    m_fValuePoints = m_fCategoryPoints = m_fBasePoints = pick(0, 10);
    m_bValueBold = m_bCategoryBold = false;
    if (elements && !elements->empty()) {
        SetChartAttributes(chart, (*elements)[0].get());
        m_fValuePoints = pick(TextPropertiesSize(AxisTextProperties(m_pValAx)), 10);
        m_fCategoryPoints = pick(TextPropertiesSize(AxisTextProperties(m_pCatAx)), 10);
        m_bValueBold = TextPropertiesBold(AxisTextProperties(m_pValAx));
        m_bCategoryBold = TextPropertiesBold(AxisTextProperties(m_pCatAx));
        m_psValueFace = BodyFace(AxisBody(m_pValAx));
        m_psCategoryFace = BodyFace(AxisBody(m_pCatAx));
    }
    // Scales: elements sharing a value axis share one.
    m_scales.clear();
    m_uiCategoriesCount = 0;
    if (elements) {
        m_uiChartCount = uint32_t(elements->size());
        // All elements share one set of categories, as many as the longest of them needs. This
        // must be done before the scales, because the extremes look only at known categories.
        for (const Ref<DML_21_2_chart_Base>& element : *elements)
            m_uiCategoriesCount = std::max(m_uiCategoriesCount, GetCategoriesCount(element.get()));
        std::map<int32_t, std::vector<uint32_t>> groups;
        for (uint32_t e = 0; e < elements->size(); ++e) {
            const DML_21_2_chart_Base* element = (*elements)[e].get();
            SetChartAttributes(chart, element);
            ElementScale scale;
            // The category scale counts cells: five categories run from 0 to 5 in steps of 1.
            // Scatter charts replace it below.
            scale.category = ChartScale::init(0, float(m_uiCategoriesCount), 1);
            scale.horizontal = m_bHorizontal;
            float lo = GetExtremeValueInChart(element, false), hi = GetExtremeValueInChart(element, true);
            if (m_bScatter) {
                // Both axes are value scales: x over the x values.
                float xlo = kNoData, xhi = -kNoData;
                // The general search reads category values, which scatter series do not have, so
                // both ranges are collected here from the points that have an x and a y.
                lo = kNoData;
                hi = -kNoData;
                for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
                    const DML_21_2_numCache* ys = ScatterYCache(series.get());
                    for (uint32_t k = 0; k < ScatterPointCount(series.get()); ++k) {
                        const double x = ScatterX(series.get(), k), y = ScatterNumber(ys, k);
                        if (std::isnan(x) || std::isnan(y))
                            continue;
                        xlo = std::min(xlo, float(x));
                        xhi = std::max(xhi, float(x));
                        lo = std::min(lo, float(y));
                        hi = std::max(hi, float(y));
                    }
                }
                // The x scale is worked out before the value scale. Each call sets
                // m_bStaticGridScale, and the flag stored below must be the value axis's.
                const Vector3 across = GetGridValuesForChart(chart, element, xlo, xhi, false, m_pCatAx);
                scale.category = ChartScale::init(across.x, across.y, across.z);
            }
            const Vector3 grid = GetGridValuesForChart(chart, element, lo, hi, false, m_pValAx);
            scale.value = ChartScale::init(grid.x, grid.y, grid.z);
            scale.fixed = m_bStaticGridScale;
            m_scales.push_back(scale);
            groups[AxisId(m_pValAx)].push_back(e);
        }
        // Elements on the same value axis get the lowest minimum, the highest maximum and the
        // largest step, so bars and a line over them can be read on one scale. Whether it is fixed
        // stays as each element found it.
        for (auto& [id, members] : groups) {
            ChartScale merged = m_scales[members[0]].value;
            for (uint32_t e : members) {
                merged.m_fMinValue = std::min(merged.m_fMinValue, m_scales[e].value.m_fMinValue);
                merged.m_fMaxValue = std::max(merged.m_fMaxValue, m_scales[e].value.m_fMaxValue);
                merged.m_fStepValue = std::max(merged.m_fStepValue, m_scales[e].value.m_fStepValue);
            }
            for (uint32_t e : members)
                m_scales[e].value = merged;
        }
    }
    m_plotAreaRect = LayOut(canvas, chart, elements);
    // A 3-D bar chart is seen through its camera, its box fitted into the
    // plot area.
    if (elements && !elements->empty() && chart->Get3D() && DynamicCast<DML_21_2_bar3DChart>((*elements)[0].get())) {
        const Vector3 view = BarView(chart);
        DML_21_2_view3D* view3D = root ? root->m_pView3D.get() : nullptr;
        // With right angles asked for, the camera keeps upright edges upright and uses no
        // perspective.
        const bool rightAngle = view3D && view3D->m_pRAngAx && view3D->m_pRAngAx->m_bRAngAx;
        m_barCamera = GetModelView({ 0, 0, 0 }, view.z, rightAngle, view.x, view.y);
        m_fDepth = 0.2f;
        // The eye must be placed before the box is measured, as the box is what that camera sees.
        // The solid is one unit wide and high and centred on depth 0.
        KeepEyeOutside(m_barCamera, { 0, 0, -m_fDepth / 2 }, { 1, 1, m_fDepth });
        m_box = Get2DBoundingBox({ 0, 0, -m_fDepth / 2 }, { 1, 1, m_fDepth }, m_barCamera);
        m_bBars3D = true;
    } else if (m_bSurface) {
        // A surface stands in the whole cube; a flat one is seen from
        // straight above, whatever its view says.
        const Vector3 view = BarView(chart);
        DML_21_2_view3D* view3D = root ? root->m_pView3D.get() : nullptr;
        const bool rightAngle = !m_bFlatSurface && view3D && view3D->m_pRAngAx && view3D->m_pRAngAx->m_bRAngAx;
        // Seen from above, the angles are fixed, so rotation and perspective in the file have no
        // effect on a flat surface.
        m_barCamera = m_bFlatSurface ? GetModelView({ 0, 0, 0 }, 0, false, 6.2831855f, 1.5707964f)
                                     : GetModelView({ 0, 0, 0 }, view.z, rightAngle, view.x, view.y);
        KeepEyeOutside(m_barCamera, { 0, 0, 0 }, { 1, 1, 1 });
        m_box = Get2DBoundingBox({ 0, 0, 0 }, { 1, 1, 1 }, m_barCamera);
        m_bBars3D = true;
    }
    // The value labels need room: widen the first element's step until
    // they fit, keeping the scale the others read.
    if (elements && !elements->empty()) {
        // Layout and scales have been using other elements; the first is loaded again, as its
        // labels are the ones to fit.
        SetChartAttributes(chart, (*elements)[0].get());
        LoadScale(m_scales[0]);
        // Each element's own axis says whether it is fixed.
        if (!m_scales[0].fixed) {
            RefPtr<QuvFont> font = Font(canvas, m_fValuePoints, m_bValueBold, m_psValueFace.get());
            const float line = float(canvas.textSizeWithFont(String::Create(u"LABEL").get(), font.get()).height);
            float widest = 0;
            for (const Ref<String>& label : ValueLabels(m_bPercentStacked))
                widest = std::max(widest, float(canvas.textSizeWithFont(label.get(), font.get()).width));
            // Labels up the side need 1.15 times a line's height per step. Labels across need the
            // same factor three times over, applied to the widest one, so that they stand well
            // apart.
            const float factor = 1.15f * (m_bHorizontal ? 3 : 1);
            float available = float(m_bHorizontal ? m_plotAreaRect.width : m_plotAreaRect.height);
            // A radar's value labels run up one spoke, from the centre to
            // the rim.
            if (DynamicCast<DML_21_2_radarChart>((*elements)[0].get()))
                available = float(RadarRadius());
            // Seen through the camera, the value axis is as long as the
            // shortest of the box's four edges along it.
            if (m_bBars3D && !m_bFlatSurface) {
                float shortest = INFINITY;
                for (uint32_t i = 0; i < 4; ++i) {
                    // The four edges along the value axis are numbered by two bits, one for the
                    // side and one for front or back.
                    const float a = i & 1 ? 1.0f : 0.0f;
                    const float z = m_bSurface ? (i & 2 ? 1.0f : 0.0f) : i & 2 ? m_fDepth / 2 : -m_fDepth / 2;
                    const QuvPoint from = GetProjectedPoint(m_bHorizontal ? Vector3 { 0, a, z } : Vector3 { a, 0, z });
                    const QuvPoint to = GetProjectedPoint(m_bHorizontal ? Vector3 { 1, a, z } : Vector3 { a, 1, z });
                    const double extent = m_bHorizontal ? std::fabs(to.x - from.x) : std::fabs(to.y - from.y);
                    if (std::isfinite(extent))
                        shortest = std::min(shortest, float(extent));
                }
                if (std::isfinite(shortest))
                    available = shortest;
            }
            // Changes only the loaded fields; the lines below carry the result back into m_scales,
            // where the drawing reads it.
            updateGridScale(available, factor * (m_bHorizontal ? widest : line));
            ChartScale& value = m_scales[0].value;
            const ChartScale widened = m_bHorizontal
                ? ChartScale::init(m_fGridHorMinValue, m_fGridHorMaxValue, m_fGridHorStep)
                : ChartScale::init(m_fGridVerMinValue, m_fGridVerMaxValue, m_fGridVerStep);
            const int32_t id = AxisId(m_pValAx);
            // The same widened scale goes to each element on this axis, so the gridlines still fit
            // all of them.
            for (uint32_t e = 0; e < elements->size(); ++e) {
                SetChartAttributes(chart, (*elements)[e].get());
                if (e == 0 || AxisId(m_pValAx) == id)
                    m_scales[e].value = widened;
            }
            value = widened;
        }
        // A value axis of its own on the right widens its step for its
        // labels as well, unless the file fixes it.
        SetChartAttributes(chart, (*elements)[0].get());
        const int32_t first = AxisId(m_pValAx);
        // Seeded with the first element's axis, which has been dealt with. Inserting an id tells
        // at once whether the axis is new, so each is widened once.
        std::set<int32_t> widened { first };
        for (uint32_t e = 0; e < elements->size() && e < m_scales.size() && !m_bBars3D; ++e) {
            SetChartAttributes(chart, (*elements)[e].get());
            const int32_t id = AxisId(m_pValAx);
            if (!m_bValuesOnRight || !widened.insert(id).second)
                continue;
            if (m_scales[e].fixed)
                continue;
            LoadScale(m_scales[e]);
            RefPtr<QuvFont> font = ValueAxisFont(canvas);
            const float line = float(canvas.textSizeWithFont(String::Create(u"LABEL").get(), font.get()).height);
            updateGridScale(float(m_plotAreaRect.height), 1.15f * line);
            const ChartScale own = ChartScale::init(m_fGridVerMinValue, m_fGridVerMaxValue, m_fGridVerStep);
            // Starts at e, since an earlier element with this axis would have been handled on its
            // own turn.
            for (uint32_t other = e; other < elements->size() && other < m_scales.size(); ++other) {
                SetChartAttributes(chart, (*elements)[other].get());
                if (AxisId(m_pValAx) == id)
                    m_scales[other].value = own;
            }
        }
    }
    // The bars are fractions of the plot area: a new frame size alone keeps
    // them; a new chart, tree or scale rebuilds them.
    const float divisions = m_scales.empty() ? 0
        : m_scales[0].value.m_fStepValue > 0
        ? (m_scales[0].value.m_fMaxValue - m_scales[0].value.m_fMinValue) / m_scales[0].value.m_fStepValue
        : 0;
    // Bars are rebuilt for another chart or tree, when the divisions of the first scale change, or
    // on a switch between flat and 3-D. Clearing m_bBarsBuilt forces it.
    if (!m_bBarsBuilt || m_pBuiltFor != chart || m_pBuiltTree != tree || divisions != m_fLastGridVerDivisions
        || m_bBars3D != m_bBuilt3D) {
        m_bBuilt3D = m_bBars3D;
        if (elements) {
            BuildBars(chart, *elements);
        } else {
            m_bars.clear();
            m_polygons.clear();
        }
        m_bBarsBuilt = true;
        m_pBuiltFor = chart;
        m_pBuiltTree = tree;
        m_fLastGridVerDivisions = divisions;
    }
    // Painting starts here and goes from back to front; what is drawn later covers what came
    // before.
    DrawBackground(canvas, chart);
    // The plot area's own solid fill under the grid.
    if (DML_21_2_plotArea* plot = tree && tree->m_pChart_ ? tree->m_pChart_->m_pPlotArea.get() : nullptr) {
        uint32_t fill = 0;
        // A fill with alpha 0 is treated as none.
        if (plot->m_pSpPr && chart->GetResolvedFill(plot->m_pSpPr->GetElement(), &fill) && (fill & 0xFF)) {
            canvas.setFillColorR(fill);
            canvas.fillRect(m_plotAreaRect);
        }
    }
    if (elements && !elements->empty()) {
        const DML_21_2_chart_Base* first = (*elements)[0].get();
        SetChartAttributes(chart, first);
        LoadScale(m_scales[0]);
        canvas.setLineJoin(2);
        canvas.setLineCap(0);
        // The first element's kind decides. Pies and radars draw only that element and have no
        // grid or axes of the common sort; the others share the three passes below.
        if (DynamicCast<DML_21_2_pie3DChart>(first) && chart->Get3D()) {
            DrawPie3D(canvas, chart, first);
        } else if (DynamicCast<DML_21_2_ofPieChart>(first) && DynamicCast<KelmoOfPieChart>(chart)) {
            drawOfPieChart(canvas, m_plotAreaRect, chart, first);
        } else if (PieFamily(first)) {
            DrawPie(canvas, chart, first);
        } else if (DynamicCast<DML_21_2_radarChart>(first)) {
            DrawRadar(canvas, chart, first);
        } else {
            if (!m_bBars3D)
                DrawGrid(canvas, first);
            // Areas behind bars, lines and points in front.
            for (uint32_t pass = 0; pass < 3; ++pass) {
                if (pass == 1 && m_bBars3D)
                    DrawBars3D(canvas);
                else if (pass == 1)
                    DrawBars(canvas);
                // Bars have been placed by BuildBars already, but the other kinds compute
                // positions while drawing, so each needs its own attributes and scale loaded
                // first.
                for (uint32_t e = 0; e < elements->size() && e < m_scales.size(); ++e) {
                    const DML_21_2_chart_Base* element = (*elements)[e].get();
                    SetChartAttributes(chart, element);
                    LoadScale(m_scales[e]);
                    if (pass == 0 && DynamicCast<DML_21_2_area_chart_Base>(element))
                        DrawAreas(canvas, chart, element);
                    else if (pass == 2 && DynamicCast<DML_21_2_lineChart>(element))
                        DrawLines(canvas, chart, element);
                    else if (pass == 2 && DynamicCast<DML_21_2_stockChart>(element))
                        DrawStock(canvas, chart, element);
                    else if (pass == 2 && DynamicCast<DML_21_2_bubble_chart_Base>(element))
                        DrawBubbles(canvas, chart, element);
                    else if (pass == 2 && m_bScatter)
                        DrawScatter(canvas, chart, element);
                }
            }
            // The passes leave the last element loaded; the axes belong to the first.
            SetChartAttributes(chart, first);
            LoadScale(m_scales[0]);
            DrawAxes(canvas, first);
            DrawAxisTitles(canvas);
            // Each value axis on the right once, on its own element's scale.
            std::set<int32_t> drawn;
            // An axis shared by several elements is drawn for the first of them only. 3-D charts
            // keep their labels at the box and skip this.
            for (uint32_t e = 0; e < elements->size() && e < m_scales.size() && !m_bBars3D; ++e) {
                SetChartAttributes(chart, (*elements)[e].get());
                if (!m_bValuesOnRight || !drawn.insert(AxisId(m_pValAx)).second)
                    continue;
                LoadScale(m_scales[e]);
                DrawRightValueAxis(canvas);
            }
            SetChartAttributes(chart, first);
            LoadScale(m_scales[0]);
        }
        // After the axes, so labels are not crossed by lines. For pies and of-pies it uses the
        // radius and anchors the drawing has just left.
        DrawDataLabels(canvas, chart, *elements);
        // DrawDataLabels has moved on through the elements; the legend reads the first one's
        // stacking and direction.
        SetChartAttributes(chart, first);
        LoadScale(m_scales[0]);
    }
    if (chart->GetShowLegend())
        DrawLegend(canvas, chart);
    DrawTitle(canvas, chart);
    DrawBorder(canvas, chart);
}

void UIChartHelper::drawChart(KelmoChartBase* chart, QuvCanvas& canvas, const QuvRect& rect)
{
    // A fresh object for each call, so nothing is carried over between charts; the bars are built
    // anew each time.
    UIChartHelper renderer;
    renderer.m_rectInner = rect;
    renderer.drawOther(chart, canvas, 1);
}

// Writes the result of the last drawing as text: plot area, scales and, in 3-D, camera and fit. It
// is meaningful only after drawOther has run.
std::string UIChartHelper::LayoutText() const
{
    auto n = [](double value) {
        char buffer[32];
        // The value is written as a float in its shortest exact form, with "." whatever the
        // locale, so equal layouts give equal text.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, float(value));
        return std::string(buffer, result.ptr);
    };
    std::string out = "plot " + n(m_plotAreaRect.x) + " " + n(m_plotAreaRect.y) + " " + n(m_plotAreaRect.width) + " "
        + n(m_plotAreaRect.height) + "\n";
    for (size_t i = 0; i < m_scales.size(); ++i) {
        // The scales are stored as category and value; here they are turned into horizontal and
        // vertical by each element's own direction.
        const bool across = m_scales[i].horizontal;
        const ChartScale& hor = across ? m_scales[i].value : m_scales[i].category;
        const ChartScale& ver = across ? m_scales[i].category : m_scales[i].value;
        out += "scale " + std::to_string(i) + " hor " + n(hor.m_fMinValue) + " " + n(hor.m_fMaxValue) + " "
            + n(hor.m_fStepValue) + " ver " + n(ver.m_fMinValue) + " " + n(ver.m_fMaxValue) + " " + n(ver.m_fStepValue)
            + "\n";
    }
    // A 3-D pie's camera and its fit into the plot area: canvas point =
    // fit origin + fit scale x camera point.
    if (m_bPie3D && m_fFitScale > 0) {
        out += "camera";
        for (const Vector3* v :
            { &m_camera.plane, &m_camera.normal, &m_camera.origin, &m_camera.x, &m_camera.y, &m_camera.eye })
            out += " " + n(v->x) + " " + n(v->y) + " " + n(v->z);
        out += "\nfit " + n(m_fFitScale) + " " + n(m_fitOrigin.x) + " " + n(m_fitOrigin.y) + "\n";
    }
    // A 3-D bar chart's camera and its box's fit: canvas point = plot
    // origin + plot size x box scale x (box offset + camera point).
    if (m_bBars3D) {
        out += "camera";
        for (const Vector3* v : { &m_barCamera.plane, &m_barCamera.normal, &m_barCamera.origin, &m_barCamera.x,
                 &m_barCamera.y, &m_barCamera.eye })
            out += " " + n(v->x) + " " + n(v->y) + " " + n(v->z);
        out += "\nbox " + n(m_box.x) + " " + n(m_box.y) + " " + n(m_box.width) + " " + n(m_box.height) + "\n";
    }
    return out;
}

// ---- Lines, areas, pies, scatter and markers ----

int32_t UIChartHelper::GetMarkerIndex(const DML_21_2_ser_Base* series, uint32_t i)
{
    // Shapes are single bits, which drawMarker tests. The table turns the symbol numbers 1 to 10
    // into them; other numbers give 1, which draws nothing.
    static constexpr int32_t kStyles[] = { 256, 2048, 8, 1024, 1, 512, 16, 128, 32, 64 };
    const DML_21_2_marker* marker = series ? series->m_pMarker_.get() : nullptr;
    int32_t shape;
    if (marker && marker->m_pSymbol) {
        const int32_t style = marker->m_pSymbol->m_eMarkerStyle;
        shape = style >= 1 && style <= 10 ? kStyles[style - 1] : 1;
    } else {
        // A series without a symbol takes a shape by its place: the first gets 8, a diamond, the
        // second 16, a square, the third 32, a triangle, and after ten the shapes repeat.
        shape = int32_t(1) << ((i + 3) % 10);
    }
    return shape > 2048 ? 1 : shape;
}

// Answers false where there is nothing to draw: an axis without major gridlines, or gridlines
// whose outline has no fill. Otherwise it gives the colour and the outline tag, from which the
// caller reads the dashes.
bool UIChartHelper::GridlineLook(const DML_21_2_Base* axis, uint32_t* color, const XMLTag** line) const
{
    const DML_21_2_majorGridlines* lines = MajorGridlines(axis);
    if (!lines)
        return false;
    *line = lines->m_pSpPr ? SubTag(lines->m_pSpPr->GetElement(), u"ln") : nullptr;
    if (*line && SubTag(*line, u"noFill"))
        return false;
    if (!(m_pDrawn && m_pDrawn->GetResolvedFill(*line, color)))
        *color = 0xD9D9D9FF;
    return true;
}

std::pair<uint32_t, uint32_t> UIChartHelper::MarkerColors(const DML_21_2_ser_Base* series, uint32_t color) const
{
    // The marker's own fill, else the series colour; its own outline, else
    // the series' fill (a series drawn as a line that sets only a fill
    // keeps its style's colour for the line), else the marker's fill.
    const DML_21_2_marker* marker = series ? series->m_pMarker_.get() : nullptr;
    const XMLTag* properties = marker && marker->m_pSpPr ? marker->m_pSpPr->GetElement() : nullptr;
    // The fill starts as the series colour, so a marker without properties matches its line.
    uint32_t fill = color;
    if (m_pDrawn && properties)
        m_pDrawn->GetResolvedFill(properties, &fill);
    uint32_t outline = fill;
    // The marker's own outline ends the search. What follows is only for markers that leave it
    // out.
    if (m_pDrawn && properties && m_pDrawn->GetResolvedFill(SubTag(properties, u"ln"), &outline))
        return { fill, outline };
    const DML_21_2_spPr* own = SeriesProperties(series);
    const XMLTag* shape = own ? own->GetElement() : nullptr;
    const XMLTag* line = SubTag(shape, u"ln");
    // The chain tries the series' line and then its fill, and goes back to the marker's fill when
    // neither resolves. A line that says "no fill" stops the chain, so the outline stays as it
    // was.
    if (m_pDrawn && shape && !SubTag(line, u"noFill") && !m_pDrawn->GetResolvedFill(line, &outline)
        && !m_pDrawn->GetResolvedFill(shape, &outline))
        outline = fill;
    return { fill, outline };
}

void UIChartHelper::drawMarker(
    QuvCanvas& canvas, float x, float y, uint32_t fill, uint32_t outline, int32_t shape, float d)
{
    // A size of zero and coordinates that are not finite are dropped here, so callers need not
    // test each point.
    if (!(d > 0) || !std::isfinite(x + y + d))
        return;
    float e = d / 2;
    const float c = m_fScaleFactor;
    canvas.setFillColorR(fill);
    canvas.setStrokeColorR(outline);
    // A thick short line through the point, one and a half half-sizes to either side. The shape
    // has no other bit, so it ends at the return below.
    if (shape & 4) {
        canvas.setLineWidth(3 * c);
        canvas.drawLine({ x - 1.5 * e, y }, { x + 1.5 * e, y });
        e *= 0.75f;
    }
    canvas.setLineWidth(c);
    Ref<QuvPath> path = canvas.makePath();
    bool filled = true, stroked = false;
    // The bits are tested from here on in a fixed order, and the first that matches is drawn.
    if (shape & 16) {
        path->addRect({ x - e, y - e, 2 * e, 2 * e }, true);
        stroked = true;
    } else if (shape & 8) {
        path->moveTo(x - e, y);
        path->lineTo(x, y - e);
        path->lineTo(x + e, y);
        path->lineTo(x, y + e);
        path->closeSubPath();
    } else if (shape & 32) {
        path->moveTo(x - e, y + e);
        path->lineTo(x + e, y + e);
        path->lineTo(x, y - e);
        path->closeSubPath();
    } else if (shape & (64 | 128 | 512)) {
        // Cross, plus and star are open shapes made of lines: they are stroked, not filled, and
        // their stroke takes the fill colour instead of the outline's.
        filled = false;
        stroked = true;
        if (shape & 512) {
            path->moveTo(x - e, y);
            path->lineTo(x + e, y);
            path->moveTo(x, y - e);
            path->lineTo(x, y + e);
        } else {
            path->moveTo(x - e, y - e);
            path->lineTo(x + e, y + e);
            path->moveTo(x - e, y + e);
            path->lineTo(x + e, y - e);
            if (shape & 128) {
                path->moveTo(x, y - e);
                path->lineTo(x, y + e);
            }
        }
        canvas.setStrokeColorR(fill);
    } else if (shape & 1024) {
        // A short bar to the right of the point; the shape after it runs to both sides.
        path->addRect({ x, y - e / 4, e, e / 2 }, true);
    } else if (shape & 2048) {
        path->addRect({ x - e, y - e / 4, 2 * e, e / 2 }, true);
    } else if (shape & 256) {
        path->moveTo(x + e, y);
        path->arcTo(x, y, e, 0, float(kTwoPi));
        path->closeSubPath();
        stroked = true;
    } else {
        // Shapes 1, 2 and 4 end here without a path, which is how "no marker" is drawn.
        return;
    }
    if (filled)
        canvas.fillPath(path.get());
    // White with alpha 0 stands for no outline and is not stroked.
    if (stroked && outline != 0xFFFFFF00)
        canvas.strokePath(path.get());
}

// The points of a category series with three things apart: the category that places it, the value,
// and the position in the cache that finds its exact number and error amounts again.
std::vector<UIChartHelper::SeriesPoint> UIChartHelper::SeriesPoints(const DML_21_2_ser_Base* series) const
{
    std::vector<SeriesPoint> points;
    for (uint32_t k = 0;; ++k) {
        const float v = float(GetDataValueFromSeries(series, k));
        if (v == kNoData)
            break;
        const uint32_t c = GetDataIndexFromSeries(series, k);
        if (c < m_uiCategoriesCount)
            points.push_back({ c, v, k });
    }
    return points;
}

float UIChartHelper::CategoryPosition(uint32_t category) const
{
    const float count = float(m_uiCategoriesCount);
    float x;
    // With four categories in cells the points stand at 0.125, 0.375, 0.625 and 0.875; on the
    // edges at 0, 1/3, 2/3 and 1. One category on the edges stands in the middle, where the
    // division would be by zero.
    if (m_bBetween)
        x = count > 0 ? (float(category) + 0.5f) / count : 0.5f;
    else
        x = count > 1 ? float(category) / (count - 1) : 0.5f;
    return m_bInvertedHorizontalAxis ? 1 - x : x;
}

// Answers a fraction from the top, since canvas y runs down. Values outside the scale give
// fractions below 0 or above 1, and callers clip or clamp as they need.
float UIChartHelper::ValuePosition(float value) const
{
    const float length = m_fGridVerLength != 0 ? m_fGridVerLength : 1;
    const float f = (value - m_fGridVerMinValue) / length;
    return m_bInvertedVerticalAxis ? f : 1 - f;
}

// Gives each series the heights that are drawn: the values themselves, running sums when stacked,
// or shares of the category's total. Values 30 and 10 in a 100 % stack are drawn at 0.75 and 1. A
// category without a value is NaN, so a gap can be told from zero.
std::vector<std::vector<float>> UIChartHelper::PlottedValues(const DML_21_2_chart_Base* element) const
{
    std::vector<std::vector<float>> plotted;
    const std::vector<float> totals = GetIndividualAcumulativeMax(element);
    std::vector<float> sums(m_uiCategoriesCount, 0.0f);
    for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
        std::vector<float> own(m_uiCategoriesCount, NAN);
        for (const SeriesPoint& point : SeriesPoints(series.get())) {
            float v = point.value;
            if (m_bStacked || m_bPercentStacked)
                v = sums[point.category] += point.value;
            if (m_bPercentStacked)
                v = totals[point.category] > 0 ? v / totals[point.category] : 0;
            own[point.category] = v;
        }
        plotted.push_back(std::move(own));
    }
    return plotted;
}

uint32_t UIChartHelper::SeriesColor(
    const KelmoChartBase* chart, const DML_21_2_ser_Base* series, uint32_t position) const
{
    // The series' own index finds it in the chart; the caller's place is only for a series without
    // one.
    KelmoDataSeries* data = chart->GetDataSeries(series && series->m_pIdx ? series->m_pIdx->m_uiIndex : position);
    if (data)
        return data->GetColor_();
    // A series the chart holds no entry for (a scatter beside bars) shows
    // its own colours: a line its outline's, else its fill's.
    const XMLTag* shape = series && series->m_pSpPr ? series->m_pSpPr->GetElement() : nullptr;
    const bool lined = DynamicCast<DML_21_2_ser_Line>(series) || DynamicCast<DML_21_2_ser_Scatter>(series)
        || DynamicCast<DML_21_2_ser_Radar>(series);
    uint32_t color = 0;
    if (m_pDrawn && shape
        && ((lined && m_pDrawn->GetResolvedFill(SubTag(shape, u"ln"), &color))
            || m_pDrawn->GetResolvedFill(shape, &color)))
        return color;
    return 0x4472C4FF;
}

void UIChartHelper::DrawErrorBar(QuvCanvas& canvas, const DML_21_2_ser_Base* series, uint32_t k, float x, float y)
{
    const DML_21_2_errBars* bars = series ? series->m_pErrBars.get() : nullptr;
    if (!bars)
        return;
    // Error amounts are magnitudes, so a negative number reads as its size. A missing or
    // unreadable one is 0 and draws nothing on that side.
    auto amount = [k](const DML_21_2_numRef* ref) {
        const double v = ScatterNumber(NumberCache(ref), k);
        return std::isfinite(v) ? float(std::fabs(v)) : 0.0f;
    };
    const float plus = amount(bars->m_pPlus ? bars->m_pPlus->m_pNumRef.get() : nullptr);
    const float minus = amount(bars->m_pMinus ? bars->m_pMinus->m_pNumRef.get() : nullptr);
    if (plus == 0 && minus == 0)
        return;
    const float length = m_fGridVerLength != 0 ? m_fGridVerLength : 1;
    const float h = float(m_plotAreaRect.height);
    // Amounts are in value units and become canvas units by the plot height over the scale's
    // length: 5 on a scale of 50 over 200 units is 20 up.
    const float top = y - h * plus / length, bottom = y + h * minus / length;
    if (!std::isfinite(top + bottom))
        return;
    // Half the width of a cap, 2.8 points in canvas units. It is fixed and does not follow the
    // marker's size.
    const float w = 7 * 0.4f * m_fScaleFactor * m_fUnit / 72;
    canvas.setLineWidth(m_fScaleFactor);
    canvas.setStrokeColorR(0x000000FF);
    canvas.drawLine({ x, bottom }, { x, top });
    if (!ErrorBarCaps(bars))
        return;
    canvas.drawLine({ x - w, bottom }, { x + w, bottom });
    canvas.drawLine({ x - w, top }, { x + w, top });
}

// Draws line series one by one, each with its line, trend, error bars and markers, so a later
// series covers an earlier one. Stock charts use it for their series too. Line style and dashes
// are restored at the end for the axes.
void UIChartHelper::DrawLines(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    const QuvRect& r = m_plotAreaRect;
    const float s = m_fScaleFactor;
    const Gaps gaps = BlankPolicy(chart);
    const std::vector<std::vector<float>> plotted = PlottedValues(element);
    const bool markers = ElementMarkers(element);
    canvas.saveState();
    canvas.setLineCap(1);
    canvas.setLineJoin(1);
    for (uint32_t i = 0; i < element->m_pSers.size(); ++i) {
        const DML_21_2_ser_Base* series = element->m_pSers[i].get();
        const uint32_t color = SeriesColor(chart, series, i);
        // The points drawn: a value's own category; a gap breaks the line
        // unless the chart spans it or reads it as zero.
        std::vector<std::pair<uint32_t, float>> points;
        // Walking the categories rather than the cached points puts them in order and shows the
        // gaps. Zero is put in for a blank only when nothing is stacked.
        for (uint32_t c = 0; c < m_uiCategoriesCount; ++c) {
            const float v = plotted[i][c];
            if (std::isnan(v) && gaps == Gaps::kZero && !m_bStacked && !m_bPercentStacked)
                points.push_back({ c, 0.0f });
            else if (!std::isnan(v))
                points.push_back({ c, v });
        }
        // Positions are clamped far outside the canvas, so a line to an extreme value still leaves
        // in the right direction without overflowing.
        auto at = [&](const std::pair<uint32_t, float>& point) {
            const double y = r.y + r.height * ValuePosition(point.second);
            return QuvPoint { r.x + r.width * CategoryPosition(point.first),
                std::clamp(std::isfinite(y) ? y : 0.0, -kFarOut, kFarOut) };
        };
        if (SeriesLineShown(series) && points.size() > 1) {
            Ref<QuvPath> path = canvas.makePath();
            for (size_t j = 0; j < points.size(); ++j) {
                const QuvPoint p = at(points[j]);
                // Neighbouring categories are joined. Across a gap the line goes on only when
                // blanks are spanned or have been filled with zero; otherwise a new piece starts,
                // and a point between two gaps shows only its marker.
                const bool joined = j > 0 && (points[j].first == points[j - 1].first + 1 || gaps != Gaps::kGap);
                if (joined)
                    path->lineTo(float(p.x), float(p.y));
                else
                    path->moveTo(float(p.x), float(p.y));
            }
            if (SeriesDotted(series)) {
                const float dash[] = { 2 * s, 3 * s };
                // Dots are cleared again after the stroke, as the trendline and the error bars set
                // or expect dashes of their own.
                canvas.setLineDash(0, dash, 2);
            } else {
                canvas.setLineDash(0, nullptr, 0);
            }
            canvas.setLineWidth(SeriesLineWidth(series) * s * m_fUnit / 72);
            canvas.setStrokeColorR(color);
            canvas.strokePath(path.get());
            canvas.setLineDash(0, nullptr, 0);
        }
        if (LinearTrend(series) && points.size() > 1) {
            // Least squares over x = 1 ... n (the categories counted from 1),
            // drawn between its fitted values at the first and last category.
            double sx = 0, sy = 0, sxy = 0, sxx = 0;
            const double n = double(points.size());
            for (const auto& [category, value] : points) {
                const double x = double(category) + 1;
                sx += x;
                sy += value;
                sxy += x * value;
                sxx += x * x;
            }
            // For x 1, 2, 3 and values 2, 4, 6 the sums are 6, 12, 28 and 14, d is 6, the slope 2
            // and the intercept 0. With a single x d is zero, and the slope is taken as 0, which
            // leaves the mean.
            const double d = n * sxx - sx * sx;
            const double b = d != 0 ? (n * sxy - sx * sy) / d : 0, a = (sy - b * sx) / n;
            const uint32_t first = points.front().first, last = points.back().first;
            const float dash[] = { 2 * s, 2 * s };
            canvas.setLineDash(0, dash, 2);
            canvas.setLineWidth(1.5f * s);
            canvas.setStrokeColorR(color);
            // The fitted values are placed like ordinary points, so the trend follows the scale
            // and a reversed axis.
            canvas.drawLine(at({ first, float(a + b * (first + 1)) }), at({ last, float(a + b * (last + 1)) }));
            canvas.setLineDash(0, nullptr, 0);
        }
        const int32_t shape = markers ? GetMarkerIndex(series, i) : 1;
        const float size = MarkerPoints(series) * s * m_fUnit / 72;
        // Markers come after the lines so that they cover the joins. The marker stands at the
        // plotted height, which in a stack is the sum, while the position finds the point's own
        // error amounts.
        for (const SeriesPoint& point : SeriesPoints(series)) {
            const float v = plotted[i][point.category];
            if (std::isnan(v))
                continue;
            const QuvPoint p = at({ point.category, v });
            DrawErrorBar(canvas, series, point.position, float(p.x), float(p.y));
            const auto [fill, outline] = MarkerColors(series, color);
            drawMarker(canvas, float(p.x), float(p.y), fill, outline, shape, size);
        }
    }
    canvas.restoreState();
}

void UIChartHelper::DrawAreas(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    const QuvRect& r = m_plotAreaRect;
    const std::vector<std::vector<float>> plotted = PlottedValues(element);
    // Areas stand on zero, or on the end of the scale nearest to it when zero is not on the scale.
    const float base = std::clamp(0.0f, m_fGridVerMinValue, m_fGridVerMinValue + m_fGridVerLength);
    for (uint32_t i = 0; i < element->m_pSers.size(); ++i) {
        const DML_21_2_ser_Base* series = element->m_pSers[i].get();
        // A series ends at its first missing value, as a line does.
        uint32_t end = 0;
        while (end < m_uiCategoriesCount && !std::isnan(plotted[i][end]))
            ++end;
        // One point has no width to fill.
        if (end < 2)
            continue;
        const bool onPrevious = (m_bStacked || m_bPercentStacked) && i > 0;
        // In a stack the lower edge is the plotted line of the series before. Where that has no
        // value the area goes down to the base.
        auto lower = [&](uint32_t c) {
            const float v = onPrevious ? plotted[i - 1][c] : base;
            return std::isnan(v) ? base : v;
        };
        auto y = [&](float value) {
            const double at = r.y + r.height * ValuePosition(value);
            return float(std::clamp(std::isfinite(at) ? at : 0.0, -kFarOut, kFarOut));
        };
        Ref<QuvPath> path = canvas.makePath();
        for (uint32_t c = 0; c < end; ++c) {
            const float x = float(r.x + r.width * CategoryPosition(c));
            if (c == 0)
                path->moveTo(x, y(plotted[i][c]));
            else
                path->lineTo(x, y(plotted[i][c]));
        }
        // The path goes along the values from left to right and back along the lower edge. The
        // loop counts down with an unsigned index, so the test comes before the step.
        for (uint32_t c = end; c-- > 0;)
            path->lineTo(float(r.x + r.width * CategoryPosition(c)), y(lower(c)));
        path->closeSubPath();
        if (std::shared_ptr<const KelmoChartGradient> gradient = GetOwnGradient(chart, series->m_pSpPr.get(), false)) {
            // Down the area, from its highest point to the lowest.
            float top = y(lower(0)), bottom = top;
            for (uint32_t c = 0; c < end; ++c)
                for (float at : { y(plotted[i][c]), y(lower(c)) }) {
                    top = std::min(top, at);
                    bottom = std::max(bottom, at);
                }
            const double middle = r.x + r.width / 2;
            FillWithGradient(canvas, path.get(), *gradient, 1, { middle, top }, { middle, bottom });
            continue;
        }
        canvas.setFillColorR(SeriesColor(chart, series, i));
        canvas.fillPath(path.get());
    }
}

void UIChartHelper::DrawScatter(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    const QuvRect& r = m_plotAreaRect;
    const float s = m_fScaleFactor;
    const float xlen = m_fGridHorLength != 0 ? m_fGridHorLength : 1;
    const bool markers = ElementMarkers(element);
    // The x axis of a scatter chart is a value scale, so x is placed by the horizontal grid
    // fields, which LoadScale filled from the category half of the scale.
    auto at = [&](double x, double y) {
        float fx = float((x - m_fGridHorMinValue) / xlen);
        if (m_bInvertedHorizontalAxis)
            fx = 1 - fx;
        return QuvPoint { r.x + r.width * fx, r.y + r.height * ValuePosition(float(y)) };
    };
    canvas.saveState();
    // Points outside fixed ends are not filtered by the scale, so the clip cuts lines and markers
    // at the plot area's edge.
    canvas.clipToRect(r);
    canvas.setLineCap(1);
    canvas.setLineJoin(1);
    for (uint32_t i = 0; i < element->m_pSers.size(); ++i) {
        const DML_21_2_ser_Base* series = element->m_pSers[i].get();
        const uint32_t color = SeriesColor(chart, series, i);
        const DML_21_2_numCache* ys = ScatterYCache(series);
        std::vector<QuvPoint> points;
        // Points may be left out, so the index in this list and the position in the cache differ;
        // the error bars need the latter.
        std::vector<uint32_t> positions;
        for (uint32_t k = 0; k < ScatterPointCount(series); ++k) {
            const double x = ScatterX(series, k), y = ScatterNumber(ys, k);
            if (std::isnan(x) || std::isnan(y))
                continue;
            // A point a canvas cannot place (past single precision, or so far
            // out that a tangent through it overflows) is left out.
            const QuvPoint p = at(x, y);
            if (!(std::fabs(p.x) < kFarOut && std::fabs(p.y) < kFarOut))
                continue;
            points.push_back(p);
            positions.push_back(k);
        }
        if (SeriesLineShown(series) && points.size() > 1) {
            Ref<QuvPath> path = canvas.makePath();
            path->moveTo(float(points[0].x), float(points[0].y));
            if (SeriesSmooth(series) && points.size() > 2) {
                // Each inner point's tangent is the mean direction of its
                // two chords; control points stand 0.07 of the width along it.
                const float d = 0.07f * float(r.width);
                // The control point after a point is kept for the next segment. It begins at the
                // first point itself, and at the last point both control points fall on it, so the
                // curve's ends have no overshoot.
                QuvPoint after = points[0];
                for (size_t j = 1; j < points.size(); ++j) {
                    const QuvPoint& b = points[j];
                    QuvPoint before = b, next = b;
                    if (j + 1 < points.size()) {
                        const QuvPoint& a = points[j - 1];
                        const QuvPoint& c = points[j + 1];
                        const double ab = std::atan2(b.y - a.y, b.x - a.x == 0 ? 1 : b.x - a.x);
                        const double bc = std::atan2(c.y - b.y, c.x - b.x == 0 ? 1 : c.x - b.x);
                        const double angle = (ab + bc) / 2;
                        // Both control points lie on one line through the point, on either side of
                        // it, which makes the curve pass without a corner.
                        before = { b.x - d * std::cos(angle), b.y - d * std::sin(angle) };
                        next = { b.x + d * std::cos(angle), b.y + d * std::sin(angle) };
                    }
                    path->cubicTo(
                        float(after.x), float(after.y), float(before.x), float(before.y), float(b.x), float(b.y));
                    after = next;
                }
            } else {
                for (size_t j = 1; j < points.size(); ++j)
                    path->lineTo(float(points[j].x), float(points[j].y));
            }
            canvas.setLineDash(0, nullptr, 0);
            canvas.setLineWidth(SeriesLineWidth(series) * s * m_fUnit / 72);
            canvas.setStrokeColorR(color);
            canvas.strokePath(path.get());
        }
        // Shape 1 draws nothing, so a style without markers still runs through the loop for the
        // error bars.
        const int32_t shape = markers ? GetMarkerIndex(series, i) : 1;
        const float size = MarkerPoints(series) * s * m_fUnit / 72;
        for (size_t j = 0; j < points.size(); ++j) {
            DrawErrorBar(canvas, series, positions[j], float(points[j].x), float(points[j].y));
            const auto [fill, outline] = MarkerColors(series, color);
            drawMarker(canvas, float(points[j].x), float(points[j].y), fill, outline, shape, size);
        }
    }
    canvas.restoreState();
}

namespace {

// A pie's first series by walk position, up to its first missing value:
// each point's category and |value|, their sum into total.
std::vector<std::pair<uint32_t, double>> PieValues(const DML_21_2_ser_Base* series, uint32_t categories, double& total)
{
    std::vector<std::pair<uint32_t, double>> values;
    total = 0;
    for (uint32_t k = 0;; ++k) {
        const double v = UIChartHelper::GetDataValueFromSeries(series, k);
        if (float(v) == kNoData)
            break;
        // The category is kept with the value, since colours, labels and explosions are looked up
        // by it and not by place.
        const uint32_t c = UIChartHelper::GetDataIndexFromSeries(series, k);
        if (c >= categories)
            continue;
        // Negative values are drawn by their size, and the total is the sum of sizes, so the
        // shares add up to the full circle.
        values.push_back({ c, std::fabs(v) });
        total += std::fabs(v);
    }
    return values;
}

} // namespace

// Turns values into start angles and sweeps in radians. Only the first series counts. An empty
// list is the answer when there is nothing positive to share out, so callers draw no pie.
std::vector<UIChartHelper::Slice> UIChartHelper::PieSlices(const DML_21_2_chart_Base* element, uint32_t categories)
{
    std::vector<Slice> slices;
    const DML_21_2_ser_Base* series = element && !element->m_pSers.empty() ? element->m_pSers[0].get() : nullptr;
    if (!series)
        return slices;
    uint32_t degrees = 0;
    if (auto* pie = DynamicCast<DML_21_2_pieChart>(element); pie && pie->m_pFirstSliceAng)
        degrees = pie->m_pFirstSliceAng->m_uiFirstSliceAng;
    else if (auto* ring = DynamicCast<DML_21_2_doughnutChart>(element); ring && ring->m_pFirstSliceAng)
        degrees = ring->m_pFirstSliceAng->m_uiFirstSliceAng;
    // The schema's range is 0 to 360 degrees.
    double angle = double(std::min<uint32_t>(degrees, 360)) * kTwoPi / 360 - kTwoPi / 4;
    // Canvas angles start at the right, so a quarter turn was taken off to begin at the top. This
    // brings the start back into 0 to a full turn: an angle of 0 in the file becomes 270 degrees.
    angle = std::fmod(angle + kTwoPi, kTwoPi);
    double total = 0;
    const std::vector<std::pair<uint32_t, double>> values = PieValues(series, categories, total);
    if (!(total > 0) || !std::isfinite(total))
        return slices;
    for (const auto& [category, value] : values) {
        if (!(value > 0))
            continue;
        // Values 1 and 3 get a quarter and three quarters of the turn. Zero values get no slice
        // but keep their category, so the next slice keeps its own colour.
        const double sweep = value * kTwoPi / total;
        slices.push_back({ category, value, angle, sweep });
        angle += sweep;
    }
    return slices;
}

std::vector<double> UIChartHelper::SliceExplosions(
    const KelmoChartBase* chart, const DML_21_2_chart_Base* element, const std::vector<Slice>& slices) const
{
    const DML_21_2_ser_Base* series = element->m_pSers.empty() ? nullptr : element->m_pSers[0].get();
    auto* pieSeries = DynamicCast<DML_21_2_ser_Pie>(series);
    auto* pieChart = DynamicCast<KelmoPieChart>(chart);
    // The series' explosion is in percent of the radius and holds for each slice; a point's own
    // replaces it, also with 0.
    double shared = pieSeries && pieSeries->m_pExplosion ? pieSeries->m_pExplosion->m_uiExplosion / 100.0 : 0;
    // A chart marked as exploded but without an amount pushes its slices out by a quarter.
    if (shared == 0 && pieChart && pieChart->GetExploded())
        shared = 0.25;
    std::map<uint32_t, double> own;
    if (series) {
        for (const Ref<DML_21_2_dPt>& point : series->m_pDPts) {
            if (point->m_idx && point->m_explosion)
                own[point->m_idx->m_uiIndex] = point->m_explosion->m_uiExplosion / 100.0;
        }
    }
    std::vector<double> out;
    out.reserve(slices.size());
    for (const Slice& slice : slices) {
        auto found = own.find(slice.category);
        // The schema allows any percentage; past 400 % the pie would vanish.
        out.push_back(std::clamp(found != own.end() ? found->second : shared, 0.0, 4.0));
    }
    return out;
}

std::shared_ptr<const KelmoChartGradient> UIChartHelper::PointGradient(
    const KelmoChartBase* chart, const DML_21_2_chart_Base* element, uint32_t category)
{
    if (!element || element->m_pSers.empty())
        return nullptr;
    const DML_21_2_spPr* found = nullptr;
    // The last entry for the category wins, as with the labels of single points.
    for (const Ref<DML_21_2_dPt>& point : element->m_pSers[0]->m_pDPts)
        if (point->m_idx && point->m_idx->m_uiIndex == category && point->m_spPr)
            found = point->m_spPr.get();
    return GetOwnGradient(chart, found, false);
}

void UIChartHelper::DrawPie(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    const QuvRect& r = m_plotAreaRect;
    const std::vector<Slice> slices = PieSlices(element, m_uiCategoriesCount);
    const std::vector<double> explosions = SliceExplosions(chart, element, slices);
    double widest = 0;
    // The farthest push decides the size for all slices, so the pie stays one circle when they are
    // put together.
    for (double push : explosions)
        widest = std::max(widest, push);
    const double side = std::min(r.width, r.height);
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    // The radius and the push together must fit half the shorter side: 200 units with a push of
    // 0.25 give a radius of 80, and 80 plus 20 is 100.
    double radius = side / 2 / (1 + widest) * PieLabelRoom(element);
    if (PieLabelRoom(element) < 1) {
        // Labels outside stand 1.1 radii out and a line beyond: the pie
        // leaves them room above and below within the frame.
        bool bold = false;
        const float points = PieLabelPoints(element, bold);
        RefPtr<QuvFont> font = Font(canvas, points > 0 ? points : m_fValuePoints, bold, nullptr);
        const double line = canvas.textSizeWithFont(String::Create(u"LABEL").get(), font.get()).height;
        // The room is measured from the centre to the nearer of the frame's top and bottom, less
        // one line for the label.
        const double room = std::min(cy - m_rectInner.y, m_rectInner.y + m_rectInner.height - cy) - line;
        const double fits = room / 1.1 / (1 + widest);
        if (std::isfinite(fits))
            radius = std::clamp(fits, radius * 0.8 / 0.9, radius);
    }
    // DrawDataLabels places its labels by this radius and runs later, so it must be set here.
    m_fPieRadius = float(radius);
    double hole = 0;
    // A hole of 50 % is assumed when the file gives none, and the schema's range of 10 to 90 keeps
    // a visible ring.
    if (auto* ring = DynamicCast<DML_21_2_doughnutChart>(element))
        hole = std::clamp<uint32_t>(ring->m_pHoleSize ? ring->m_pHoleSize->m_uiHoleSize : 50, 10, 90) / 100.0;
    canvas.setStrokeColorR(0xFFFFFFFF);
    canvas.setLineWidth(m_fScaleFactor);
    for (size_t i = 0; i < slices.size(); ++i) {
        const Slice& slice = slices[i];
        const double middle = slice.start + slice.sweep / 2;
        // The slice moves along its middle angle, by its share of the radius; its own centre is
        // then used for the whole path.
        const double push = explosions[i] * radius;
        const float x = float(cx + push * std::cos(middle)), y = float(cy + push * std::sin(middle));
        Ref<QuvPath> path = canvas.makePath();
        if (hole > 0) {
            const double inner = radius * hole;
            // A ring piece goes along the outer arc, in to the inner radius, and back along the
            // inner arc with the sweep negated, so the path closes on itself.
            path->moveTo(float(x + radius * std::cos(slice.start)), float(y + radius * std::sin(slice.start)));
            path->arcTo(x, y, float(radius), float(slice.start), float(slice.sweep));
            path->lineTo(float(x + inner * std::cos(slice.start + slice.sweep)),
                float(y + inner * std::sin(slice.start + slice.sweep)));
            path->arcTo(x, y, float(inner), float(slice.start + slice.sweep), float(-slice.sweep));
        } else {
            path->moveTo(x, y);
            path->arcTo(x, y, float(radius), float(slice.start), float(slice.sweep));
        }
        path->closeSubPath();
        KelmoDataCategory* category = chart->GetDataCategory(slice.category);
        // A point's own gradient runs up the whole pie, from its bottom.
        if (std::shared_ptr<const KelmoChartGradient> gradient = PointGradient(chart, element, slice.category))
            FillWithGradient(canvas, path.get(), *gradient, 1, { x, y + radius }, { x, y - radius });
        else {
            canvas.setFillColorR(category ? category->GetColor_() : 0x4472C4FF);
            canvas.fillPath(path.get());
        }
        // The white stroke set before the loop separates neighbouring slices.
        canvas.strokePath(path.get());
    }
}

// ---- Of-pie charts ----

std::vector<UIChartHelper::OfPiePoint> UIChartHelper::OfPiePoints(
    const KelmoChartBase* chart, const DML_21_2_chart_Base* element, uint32_t categories)
{
    std::vector<OfPiePoint> points;
    const DML_21_2_ser_Base* series = element && !element->m_pSers.empty() ? element->m_pSers[0].get() : nullptr;
    if (!series)
        return points;
    double total = 0;
    for (const auto& [category, value] : PieValues(series, categories, total))
        points.push_back({ category, value, false });
    auto* ofPie = DynamicCast<KelmoOfPieChart>(chart);
    if (!ofPie || points.empty() || !std::isfinite(total))
        return points;
    const double position = ofPie->GetSplitPosition();
    const size_t count = points.size();
    switch (ofPie->GetSplitType()) {
    case KelmoOfPieChart::kSplitValue:
        // Points below the position go to the second plot; with a position that is NaN the
        // comparison is false and none does.
        for (OfPiePoint& point : points)
            point.second = point.value < position;
        break;
    case KelmoOfPieChart::kSplitPercent:
        // The comparison is in percent: 5 of 80 is 6.25 and goes over for a position of 10.
        for (OfPiePoint& point : points)
            point.second = total > 0 && point.value / total * 100 < position;
        break;
    case KelmoOfPieChart::kSplitCustom: {
        auto* of = DynamicCast<DML_21_2_ofPieChart>(element);
        const XMLTag* split = of && of->m_pCustSplit ? of->m_pCustSplit->GetElement() : nullptr;
        static const Ref<String> val = String::Create(u"val");
        std::vector<bool> listed(count, false);
        // The listed numbers are places in the list of points. Those outside it are ignored, as
        // are children with another name.
        for (uint32_t i = 0; split && i < split->GetSubTagCount(); ++i) {
            const XMLTag* listedPoint = split->GetSubTag(i);
            Ref<String> full = listedPoint ? listedPoint->GetName_() : String::Create();
            const std::u16string_view name = full->View();
            const size_t colon = name.find(u':');
            if ((colon == std::u16string_view::npos ? name : name.substr(colon + 1)) != u"secondPiePt")
                continue;
            XMLAttribute* attribute = listedPoint->FindAttribute(val.get());
            const double index = attribute ? ReadNumber(attribute->GetUnquotedValue(true).get(), -1) : -1;
            if (index >= 0 && index < double(count))
                listed[size_t(index)] = true;
        }
        for (size_t k = 0; k < count; ++k)
            points[k].second = listed[k];
        break;
    }
    default: {
        // By position: the last n points; "auto" without a position takes
        // the last third.
        size_t n = 0;
        // The number of points is cut to what there is. Without a usable position only the
        // automatic split moves points: of nine the last three.
        if (std::isfinite(position) && position > 0)
            n = size_t(std::min(position, double(count)));
        else if (ofPie->GetSplitType() == KelmoOfPieChart::kSplitAuto)
            n = count / 3;
        // The count is at most the number of points, so the start cannot fall below 0.
        for (size_t k = count - n; k < count; ++k)
            points[k].second = true;
        break;
    }
    }
    return points;
}

// Draws one slice and answers where it ends, which is where the caller begins the next. A value of
// zero draws nothing and answers the start unchanged, so the chain goes on.
double UIChartHelper::drawPie(QuvCanvas& canvas, uint32_t category, double value, double total, double start, double x,
    double y, double radius, const KelmoChartBase* chart, bool positive)
{
    if (!(value > 0) || !(total > 0) || value == kMissingValue)
        return start;
    // The direction is the sign of the sweep: clockwise on the canvas when positive, the other way
    // round when not.
    const double sweep = (positive ? 1 : -1) * value * kTwoPi / total;
    Ref<QuvPath> path = canvas.makePath();
    path->moveTo(float(x), float(y));
    path->arcTo(float(x), float(y), float(radius), float(start), float(sweep));
    path->closeSubPath();
    KelmoDataCategory* data = chart->GetDataCategory(category);
    canvas.setFillColorR(data ? data->GetColor_() : 0x4472C4FF);
    canvas.fillPath(path.get());
    canvas.strokePath(path.get());
    return start + sweep;
}

void UIChartHelper::drawBarChartOfChart(
    QuvCanvas& canvas, const QuvRect& bar, std::vector<OfPiePoint> points, const KelmoChartBase* chart)
{
    double sum = 0;
    for (const OfPiePoint& point : points)
        sum += point.value;
    if (points.empty() || !(sum > 0))
        return;
    // The largest segment comes first, at the top. The sort is stable, so equal values keep their
    // order in the file.
    std::stable_sort(
        points.begin(), points.end(), [](const OfPiePoint& a, const OfPiePoint& b) { return a.value > b.value; });
    double top = bar.y;
    // Labels of thin segments are pushed down to stay apart.
    double lastY = bar.y;
    for (const OfPiePoint& point : points) {
        // Heights are shares of the second plot's own sum, so the segments fill the bar exactly.
        const double height = bar.height * point.value / sum;
        if (height > 0) {
            Ref<QuvPath> path = canvas.makePath();
            path->moveTo(float(bar.x), float(top));
            path->lineTo(float(bar.x + bar.width), float(top));
            path->lineTo(float(bar.x + bar.width), float(top + height));
            path->lineTo(float(bar.x), float(top + height));
            path->closeSubPath();
            KelmoDataCategory* data = chart->GetDataCategory(point.category);
            canvas.setFillColorR(data ? data->GetColor_() : 0x4472C4FF);
            canvas.fillPath(path.get());
            canvas.strokePath(path.get());
        }
        // Each label stands at its segment's middle, but at least 0.075 of the bar's height below
        // the one before: in a bar of 100 units they are 7.5 or more apart.
        lastY = std::max(top + height / 2, lastY + 0.075 * bar.height);
        // The anchor is kept by category, because the segments were sorted and the labels are
        // drawn later in another order.
        m_ofPieDataLabelsCoords.push_back({ point.category, { { bar.x + 1.05 * bar.width, lastY }, true } });
        top += height;
    }
}

void UIChartHelper::drawOfPieChart(
    QuvCanvas& canvas, const QuvRect& rect, const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    // The anchors belong to the last drawing. They are cleared before the early return, so a chart
    // without values leaves no labels behind.
    m_ofPieDataLabelsCoords.clear();
    auto* ofPie = DynamicCast<KelmoOfPieChart>(chart);
    const std::vector<OfPiePoint> points = OfPiePoints(chart, element, m_uiCategoriesCount);
    double total = 0, second = 0;
    for (const OfPiePoint& point : points) {
        total += point.value;
        second += point.second ? point.value : 0;
    }
    if (!ofPie || !(total > 0) || !std::isfinite(total))
        return;
    const bool bar = ofPie->GetCalloutIsBar();
    // The schema's ranges: a second plot of 5 to 200 % of the main pie,
    // gaps of 0 to 500 %.
    const double size = ofPie->GetSecondPlotSize(), gap = ofPie->GetGapWidth();
    const double zf = std::isfinite(size) ? std::clamp(size, 5.0, 200.0) / 100 : 0.75;
    const double g = std::isfinite(gap) ? std::clamp(gap, 0.0, 500.0) : 150;
    // The main pie's radius as a share of the height. It gets smaller as the second plot grows, to
    // leave the larger second plot some room.
    double t = rect.height * (zf < 1 ? 0.43 : 0.695 - 0.215 * zf);
    // The second plot counts with one radius of width as a bar and with two as a pie.
    const double k = bar ? 1 : 2;
    // A plot too narrow for both plots and the gap shrinks them to fit.
    const double needed = t * zf * k + t * (g / 100 * k / 2 + 2);
    // The needed width grows in step with the radius, so one factor makes both plots and the gap
    // fit together.
    if (needed > rect.width && needed > 0)
        t *= rect.width / needed;
    const double o = zf * t;
    // What is left of the width is shared equally to both sides, so the pair is centred.
    const double margin = std::max(0.0, (rect.width - (o * k + t * (g / 100 * k / 2 + 2))) / 2);
    const double cx = rect.x + margin + t, cy = rect.y + rect.height / 2;
    const double x2 = rect.x + rect.width - margin - o;
    m_fPieRadius = float(t);
    const double f = second / total;
    // The combined slice is centred on the second plot's direction.
    const double i0 = std::fmod(kTwoPi - f * kTwoPi / 2 + kTwoPi, kTwoPi);
    canvas.setStrokeColorR(0xFFFFFFFF);
    canvas.setLineWidth(m_fScaleFactor);
    // The combined slice stands for several points and borrows the colour of the second category,
    // or of the first when there is only one.
    const uint32_t combined = m_uiCategoriesCount > 1 ? 1 : 0;
    const double b0 = drawPie(canvas, combined, second, total, i0, cx, cy, t, chart, true);
    // The connector lines from the combined slice's edges to the second
    // plot's top and bottom.
    if (second > 0) {
        canvas.setStrokeColorR(0x000000FF);
        Ref<QuvPath> lines = canvas.makePath();
        // The lines leave from both edges of the combined slice, so its end angle had to be kept.
        // The stroke is set back to white for the slices that follow.
        lines->moveTo(float(cx + t * std::cos(i0)), float(cy + t * std::sin(i0)));
        lines->lineTo(float(x2), float(cy - o));
        lines->moveTo(float(cx + t * std::cos(b0)), float(cy + t * std::sin(b0)));
        lines->lineTo(float(x2), float(cy + o));
        canvas.strokePath(lines.get());
        canvas.setStrokeColorR(0xFFFFFFFF);
    }
    // The main pie from the combined slice's start, the other way round.
    double angle = i0;
    // Points of the second plot are put aside in order, while the others are drawn at once.
    std::vector<OfPiePoint> rest;
    for (const OfPiePoint& point : points) {
        if (point.second) {
            rest.push_back(point);
            continue;
        }
        const double end = drawPie(canvas, point.category, point.value, total, angle, cx, cy, t, chart, false);
        const double middle = (angle + end) / 2;
        // The label's anchor is half a radius out on the slice's middle direction. The slices run
        // backwards, but the mean of the two ends is the middle either way.
        m_ofPieDataLabelsCoords.push_back(
            { point.category, { { cx + t / 2 * std::cos(middle), cy + t / 2 * std::sin(middle) }, false } });
        angle = end;
    }
    if (bar) {
        drawBarChartOfChart(canvas, { x2, cy - o, o, 2 * o }, std::move(rest), chart);
        return;
    }
    // The second pie: the shares of the second plot's points in it.
    for (const OfPiePoint& point : rest) {
        // The shares here are of the second plot's sum, not of the whole, so these points fill a
        // circle of their own.
        const double end = drawPie(canvas, point.category, point.value, second, angle, x2, cy, o, chart, false);
        const double middle = (angle + end) / 2;
        m_ofPieDataLabelsCoords.push_back(
            { point.category, { { x2 + o / 2 * std::cos(middle), cy + o / 2 * std::sin(middle) }, false } });
        angle = end;
    }
}

// ---- 3-D pies ----

namespace {

Vector3 Sub(const Vector3& a, const Vector3& b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
Vector3 Add(const Vector3& a, const Vector3& b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
Vector3 Times(float k, const Vector3& a)
{
    return { k * a.x, k * a.y, k * a.z };
}
float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}
Vector3 Unit(const Vector3& a)
{
    // A vector without length is returned as it is, so a degenerate face has a zero normal instead
    // of NaN.
    const float length = std::sqrt(Dot(a, a));
    return length > 0 ? Times(1 / length, a) : a;
}
bool Same(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A face's normal from its first corners; a corner given twice (a
// triangle written as four corners) takes the others.
Vector3 FaceNormal(const std::vector<Vector3>& p)
{
    if (p.size() < 3)
        return {};
    const Vector3& last = p.size() > 3 ? p[3] : p[2];
    // Three corners give the normal. When two of them coincide the cross product is zero, so the
    // last corner takes the place of the repeated one. The order of the corners decides the side
    // the normal points to, which the culling depends on.
    Vector3 n = Cross(Sub(p[1], p[0]), Sub(p[2], p[0]));
    if (Same(p[0], p[1]))
        n = Cross(Sub(last, p[0]), Sub(p[2], p[0]));
    if (Same(p[1], p[2]) || Same(p[2], last))
        n = Cross(Sub(p[1], p[0]), Sub(last, p[0]));
    return Unit(n);
}

// The disc lies in the x-z plane between these heights, radius 0.5 about
// (0.5, 0.5).
constexpr float kPieBottom = 0.425f, kPieTop = 0.575f;
// Rim bands per full turn.
constexpr double kPiecesPerTurn = 130;
// A disc of more faces than this is drawn with fewer pieces per slice.
constexpr size_t kMaxPieFaces = 20000;

uint32_t Shaded(uint32_t rgba, float k)
{
    auto channel = [k](uint32_t value) {
        // A light above 1 or below 0 may take a channel out of its range, so it is held to a byte.
        // Alpha passes through unshaded.
        const float v = std::round(float(value & 0xFF) * k);
        return uint32_t(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 255.0f));
    };
    return (channel(rgba >> 24) << 24) | (channel(rgba >> 16) << 16) | (channel(rgba >> 8) << 8) | (rgba & 0xFF);
}

} // namespace

// Builds a camera that looks at the target from two angles. R and U are unit vectors at right
// angles, and W completes them. The view plane lies one unit from the target along the normal,
// with its axes along R and W. The origin is half a unit back on both, so the plane's own point
// projects to 0.5 and 0.5.
UIChartHelper::Camera UIChartHelper::GetModelView(
    const Vector3& target, float perspective, bool rightAngle, float angleH, float angleV)
{
    const Vector3 R = { -std::cos(angleH), 0, -std::sin(angleH) };
    const float turned = angleH + 1.570796326794895f;
    const Vector3 U = { std::cos(turned) * std::cos(angleV), std::sin(angleV), std::cos(angleV) * std::sin(turned) };
    const Vector3 W = Cross(R, U);
    // With right angles the y axis is tilted so that its x part becomes zero, which keeps upright
    // edges upright. Otherwise the angle is a quarter turn and y is W itself.
    const float A = rightAngle && W.x != 0 ? std::atan(-R.x / W.x) : 1.5707963705062866f;
    Camera camera;
    camera.y = Add(Times(std::cos(A), R), Times(std::sin(A), W));
    camera.normal = Unit(Times(-1, U));
    camera.plane = Add(target, camera.normal);
    const Vector3 half = Sub(R, W);
    camera.origin = { float(double(camera.plane.x) + double(half.x) / 2),
        float(double(camera.plane.y) + double(half.y) / 2), float(double(camera.plane.z) + double(half.z) / 2) };
    camera.x = Times(-1, R);
    // A strong perspective would bring the eye into the box (past about 202
    // the distance turns negative): it stays at least a tenth beyond the
    // plane, which lies a whole unit from the target.
    float distance = 100;
    // Without perspective the eye is 100 units away, nearly parallel. A perspective of 0.15 gives
    // 1 / 0.25 - 0.9, or 3.1; larger ones come closer, down to 0.1.
    if (perspective != 0 && !rightAngle && std::isfinite(perspective))
        distance = std::max(1 / (std::max(perspective, 0.0f) + 0.1f) - 0.9f, 0.1f);
    camera.eye = Add(camera.plane, Times(distance, camera.normal));
    return camera;
}

// Follows the ray from the eye through the point to the view plane and measures the hit in the
// plane's own axes. A point at the eye's own depth has no such hit and answers NaN, so callers
// must test the result before using it.
Vector2 UIChartHelper::p3Dto2D(const Vector3& point, const Camera& camera)
{
    const float down = Dot(camera.normal, Sub(point, camera.eye));
    const float t = Dot(camera.normal, Sub(camera.plane, camera.eye)) / down;
    if (down == 0 || !std::isfinite(t))
        return { NAN, NAN };
    const Vector3 onPlane = Add(camera.eye, Times(t, Sub(point, camera.eye)));
    const Vector3 from = Sub(onPlane, camera.origin);
    return { Dot(from, camera.x), Dot(from, camera.y) };
}

namespace {

// A chart's 3-D view in degrees and its perspective over 200, in the
// schema's ranges (X from -90 to 90, Y from 0 to 360, perspective to 240),
// with the rotations a chart kind takes when they are left unsaid.
struct ViewAngles {
    int32_t rotX, rotY;
    float perspective;
};

ViewAngles ViewAnglesOf(const KelmoChartBase* chart, int32_t unsaidRotY)
{
    DML_21_2_chartSpace* tree = chart ? chart->GetChartSpace() : nullptr;
    const DML_21_2_view3D* view = tree && tree->m_pChart_ ? tree->m_pChart_->m_pView3D.get() : nullptr;
    // Out of range angles are clamped rather than wrapped. A perspective of 30 becomes 0.15, the
    // form GetModelView takes.
    const int32_t rotX = view && view->m_pRotX ? std::clamp(view->m_pRotX->m_iRotX, -90, 90) : 15;
    const int32_t rotY = view && view->m_pRotY ? std::clamp(view->m_pRotY->m_iRotY, 0, 360) : unsaidRotY;
    const uint32_t perspective
        = view && view->m_pPerspective ? std::min(view->m_pPerspective->m_uiPerspective, 240u) : 0;
    return { rotX, rotY, float(perspective) / 200 };
}

constexpr double kDegree = 3.14159265358979 / 180;

} // namespace

Vector3 UIChartHelper::PieView(const KelmoChartBase* chart)
{
    const ViewAngles view = ViewAnglesOf(chart, 0);
    // The pie and the bars use different zero directions for the same angles, so their views are
    // not interchangeable with one another.
    return { float((2 - view.rotY) * kDegree), float((view.rotX + 180) * kDegree), view.perspective };
}

QuvPoint UIChartHelper::Pie3DPoint(const Vector3& point) const
{
    // The camera's coordinates get one scale for both directions, so the disc is not distorted,
    // and are moved by the fitted origin. Both are set in the middle of DrawPie3D; before that the
    // points are meaningless.
    const Vector2 at = p3Dto2D(point, m_camera);
    return { m_fitOrigin.x + double(m_fFitScale) * at.x, m_fitOrigin.y + double(m_fFitScale) * at.y };
}

// Builds the disc from flat faces, fits their projection into the plot area, drops the faces that
// are turned away and paints the rest from back to front. The camera, fit and explosions stay in
// members, because the data labels are placed with them afterwards.
void UIChartHelper::DrawPie3D(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    const std::vector<Slice> slices = PieSlices(element, m_uiCategoriesCount);
    m_pieExplosions = SliceExplosions(chart, element, slices);
    const Vector3 view = PieView(chart);
    DML_21_2_chartSpace* tree = chart->GetChartSpace();
    const DML_21_2_view3D* view3D = tree && tree->m_pChart_ ? tree->m_pChart_->m_pView3D.get() : nullptr;
    const bool rightAngle = view3D && view3D->m_pRAngAx && view3D->m_pRAngAx->m_bRAngAx;
    m_camera = GetModelView({ 0.5f, 0.5f, 0.5f }, view.z, rightAngle, view.x, view.y);
    m_bPie3D = true;
    // The labels and LayoutText take a scale of 0 as "not drawn", so it stays 0 until the fit has
    // succeeded.
    m_fFitScale = 0;
    // Many slices share the disc's faces out: past the cap each slice gets
    // fewer rim bands, at least one.
    size_t bands = 0;
    // Counts the faces beforehand with the rule used below, so that the thinning is known before
    // the first face is made.
    for (const Slice& slice : slices)
        bands += size_t(std::max(std::round(std::fabs(slice.sweep) * kPiecesPerTurn / kTwoPi) - 1, 1.0));
    const double thinning = bands * 4 > kMaxPieFaces ? double(kMaxPieFaces) / double(bands * 4) : 1.0;
    std::vector<Face> faces;
    auto add = [&faces](std::vector<Vector3> corners, uint32_t color, bool cap) {
        Face face;
        face.normal = FaceNormal(corners);
        Vector3 sum;
        for (const Vector3& corner : corners)
            sum = Add(sum, corner);
        face.centroid = Times(1.0f / float(corners.size()), sum);
        face.corners = std::move(corners);
        face.color = color;
        face.cap = cap;
        faces.push_back(std::move(face));
    };
    for (size_t i = 0; i < slices.size(); ++i) {
        const Slice& slice = slices[i];
        KelmoDataCategory* category = chart->GetDataCategory(slice.category);
        const uint32_t color = category ? category->GetColor_() : 0x4472C4FF;
        const double a = slice.start, b = slice.start + slice.sweep, middle = slice.start + slice.sweep / 2;
        // A pushed-out slice moves along its middle direction; the radius is
        // 0.5, so the push is half the fraction.
        const float e = float(m_pieExplosions[i] * 0.5);
        // The disc is 1 wide and lies in x and z, with y as its height; the centre's own y is not
        // used, as rim and axis put theirs in.
        const Vector3 centre = { 0.5f + e * float(std::cos(middle)), 0, 0.5f + e * float(std::sin(middle)) };
        auto rim = [&centre](double u, float y) {
            return Vector3 { centre.x + 0.5f * float(std::cos(u)), y, centre.z + 0.5f * float(std::sin(u)) };
        };
        auto axis = [&centre](float y) { return Vector3 { centre.x, y, centre.z }; };
        // A slice that is the whole disc has no cut sides, and two walls at the same angle would
        // show as a seam.
        const bool whole = slice.sweep >= kTwoPi - 1e-9;
        // Every slice gets at least one band, also one too thin for the
        // pieces per turn: it is still seen.
        const double counted = std::round(std::fabs(slice.sweep) * kPiecesPerTurn / kTwoPi) - 1;
        const uint32_t pieces = uint32_t(std::max(std::floor(std::max(counted, 1.0) * thinning), 1.0));
        // The walls at the start and the end list their corners in opposite order, so that both
        // normals point to the same side of the solid.
        if (!whole)
            add({ axis(kPieBottom), rim(a, kPieBottom), rim(a, kPieTop), axis(kPieTop) }, color, false);
        std::vector<Vector3> top = { axis(kPieTop) }, bottom = { axis(kPieBottom) };
        for (uint32_t l = 0; l < pieces; ++l) {
            // The angles are computed from the slice's ends, so the last band meets the next slice
            // exactly.
            const double r = a + (b - a) * l / pieces, s = a + (b - a) * (l + 1) / pieces;
            add({ rim(r, kPieBottom), rim(s, kPieBottom), rim(s, kPieTop), rim(r, kPieTop) }, color, false);
            // The first band adds both its ends to the cap and the others only their far one, so
            // no rim corner is repeated.
            if (l == 0)
                top.push_back(rim(r, kPieTop));
            top.push_back(rim(s, kPieTop));
        }
        // The bottom takes the same rim backwards, which turns its normal the other way.
        for (auto k = top.size(); k-- > 1;)
            bottom.push_back({ top[k].x, kPieBottom, top[k].z });
        add(std::move(top), color, true);
        add(std::move(bottom), color, true);
        if (!whole)
            add({ axis(kPieTop), rim(b, kPieTop), rim(b, kPieBottom), axis(kPieBottom) }, color, false);
    }
    // The fit: the drawn extent, at one scale across and down, centred in
    // the plot area, with a fifth kept for labels outside the ends.
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const Face& face : faces) {
        for (const Vector3& corner : face.corners) {
            // Corners that do not project are left out of the extent; a face with one of them is
            // skipped when painting.
            const Vector2 at = p3Dto2D(corner, m_camera);
            if (!std::isfinite(at.x) || !std::isfinite(at.y))
                continue;
            minX = std::min(minX, at.x);
            maxX = std::max(maxX, at.x);
            minY = std::min(minY, at.y);
            maxY = std::max(maxY, at.y);
        }
    }
    const QuvRect& r = m_plotAreaRect;
    const double across = double(maxX) - minX, down = double(maxY) - minY;
    // Without an extent there is nothing to fit, and the fit scale stays 0, which later keeps the
    // labels away.
    if (!(across > 0) || !(down > 0) || !std::isfinite(across + down))
        return;
    // The smaller of the two scales is taken, so the disc fits both ways.
    const double scale = std::min(r.width / across, r.height / down) * PieLabelRoom(element);
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    m_fFitScale = float(scale);
    m_fitOrigin = { r.x + r.width / 2 - scale * (double(minX) + across / 2),
        r.y + r.height / 2 - scale * (double(minY) + down / 2) };
    // Faces turned away are not seen; those left are painted farthest
    // first, the caps last: nothing of the disc stands above its top (nor,
    // seen from below, under its bottom).
    const Vector3& eye = m_camera.eye;
    const Vector3 light = Sub(Sub(m_camera.plane, m_camera.x), m_camera.y);
    const Vector3 lightTarget = { 0.5f, 0.5f, 0.5f };
    std::vector<std::pair<float, const Face*>> order;
    for (const Face& face : faces) {
        const Vector3 toEye = Unit(Sub(eye, face.centroid));
        // The faces are wound so that the normals of those facing the eye point away from it; a
        // product of zero or more is therefore a hidden face.
        if (Dot(face.normal, toEye) >= 0)
            continue;
        const Vector3 d = Sub(eye, face.centroid);
        order.push_back({ std::sqrt(Dot(d, d)), &face });
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& p, const auto& q) {
        // Sides come before caps, and within each group the farther face is painted first.
        // Distances are taken to the middle of the face.
        if (p.second->cap != q.second->cap)
            return q.second->cap;
        return p.first > q.first;
    });
    canvas.setLineWidth(m_fScaleFactor);
    for (const auto& [distance, face] : order) {
        Ref<QuvPath> path = canvas.makePath();
        bool first = true, finite = true;
        for (const Vector3& corner : face->corners) {
            const QuvPoint at = Pie3DPoint(corner);
            if (!std::isfinite(at.x) || !std::isfinite(at.y) || std::fabs(at.x) > kFarOut
                || std::fabs(at.y) > kFarOut) {
                // One corner beyond the canvas range spoils the whole face, as a cut polygon would
                // show a wrong edge.
                finite = false;
                break;
            }
            if (first)
                path->moveTo(float(at.x), float(at.y));
            else
                path->lineTo(float(at.x), float(at.y));
            first = false;
        }
        if (!finite)
            continue;
        // Only the caps are closed. On the sides the stroke would otherwise run along the fourth
        // edge too.
        if (face->cap)
            path->closeSubPath();
        // Lit from one light: the shading is not bounded to a range.
        const uint32_t color
            = Shaded(face->color, 0.8f + 0.19999999999999996f * Dot(face->normal, Sub(lightTarget, light)));
        // The face's own colour round its edges closes the seams between
        // neighbours.
        canvas.setFillColorR(color);
        canvas.fillPath(path.get());
        canvas.setStrokeColorR(color);
        canvas.strokePath(path.get());
    }
}

std::vector<Ref<String>> UIChartHelper::ScatterXLabels() const
{
    std::vector<Ref<String>> labels;
    // The same limits as for the value labels. The layout measures the first and last of this
    // list, so its ends must be the ends of the axis.
    if (AxisLabelsHidden(m_pCatAx) || !(m_fGridHorStep > 0) || !(m_fGridHorDivisions >= 0)
        || m_fGridHorDivisions > kMaxDivisions)
        return labels;
    String* code = NumberFormatCode(m_pCatAx);
    const uint32_t count = uint32_t(std::floor(m_fGridHorDivisions + 0.0001f)) + 1;
    for (uint32_t i = 0; i < count; ++i) {
        double value = double(m_fGridHorMinValue) + double(m_fGridHorStep) * i;
        if (std::fabs(value) < std::fabs(double(m_fGridHorStep)) * 1e-6)
            value = 0;
        else
            value = TickValue(value, m_fGridHorStep);
        labels.push_back(FormatNumber(value, code));
    }
    return labels;
}

void UIChartHelper::DrawScatterAxes(QuvCanvas& canvas, const DML_21_2_chart_Base*)
{
    const std::vector<Ref<String>> labels = ScatterXLabels();
    if (labels.empty())
        return;
    const QuvRect& r = m_plotAreaRect;
    const float s = m_fScaleFactor;
    RefPtr<QuvFont> font = Font(canvas, m_fCategoryPoints, m_bCategoryBold, m_psCategoryFace.get());
    canvas.setFillColorR(TextColor(AxisBody(m_pCatAx)));
    for (uint32_t i = 0; i < labels.size(); ++i) {
        const Ref<String>& label = labels[i];
        // Fractions are divided by the divisions, like the gridlines, so the labels stand under
        // them.
        float f = m_fGridHorDivisions > 0 ? float(i) / m_fGridHorDivisions : 0;
        if (m_bInvertedHorizontalAxis)
            f = 1 - f;
        const QuvSize size = canvas.textSizeWithFont(label.get(), font.get());
        // An end label wider than the room beside the plot area is moved in
        // rather than cut by the frame.
        const double x
            = std::max(std::min(r.x + r.width * f - size.width / 2, m_rectInner.x + m_rectInner.width - size.width),
                m_rectInner.x);
        canvas.drawTextAtPoint(label.get(), { x, r.y + r.height + 5 * s }, font.get());
    }
}

// Lists the legend's keys: for pies one per category, else one per series in the file's order,
// with trendlines after the keys of their element and series unknown to the chart at the end.
// Layout and drawing both call it, so it must give the same list each time. A null chart is not
// expected.
std::vector<UIChartHelper::LegendEntry> UIChartHelper::LegendEntries(const KelmoChartBase* chart) const
{
    std::vector<LegendEntry> entries;
    const std::vector<Ref<DML_21_2_chart_Base>>* elements = GetChartsFromPlotArea(chart);
    const DML_21_2_chart_Base* first = elements && !elements->empty() ? (*elements)[0].get() : nullptr;
    if (PieFamily(first)) {
        for (uint32_t i = 0; i < chart->GetDataCategoryCount(); ++i) {
            if (KelmoDataCategory* category = chart->GetDataCategory(i)) {
                entries.push_back({ category->GetLabel(), category->GetColor_(), false, 1 });
                // The position in the chart's category list serves as the category index for the
                // point's own gradient.
                entries.back().gradient = PointGradient(chart, first, i);
            }
        }
        return entries;
    }
    // Series keys: a line series shows its line and marker.
    std::vector<std::pair<bool, int32_t>> looks(chart->GetDataSeriesCount(), { false, 1 });
    // Names and marker looks from the part where the chart's series lack them.
    std::vector<const DML_21_2_ser_Base*> parts(chart->GetDataSeriesCount(), nullptr);
    std::vector<uint32_t> within(chart->GetDataSeriesCount(), 0);
    // A flat bar series' key is outlined as its bars are.
    std::vector<uint32_t> outlines(chart->GetDataSeriesCount(), 0);
    // A filled series' key takes its gradient, as its bars do.
    std::vector<std::shared_ptr<const KelmoChartGradient>> gradients(chart->GetDataSeriesCount());
    // A bubble series' key is a disc of its colour, without a line.
    std::vector<bool> discs(chart->GetDataSeriesCount(), false);
    // A series without a name is numbered by its place among all the
    // part's series, whatever element holds it.
    auto numbered = [](uint32_t i) { return String::CreateFromUTF8Lossy("Series" + std::to_string(i + 1)); };
    // Counts series over all elements and replaces a missing index. It is set back to 0 before
    // each of the passes below, which have to count alike.
    uint32_t position = 0;
    for (size_t e = 0; elements && e < elements->size(); ++e) {
        const DML_21_2_chart_Base* element = (*elements)[e].get();
        const bool lined = LinedKeys(element);
        for (uint32_t i = 0; i < element->m_pSers.size(); ++i, ++position) {
            const DML_21_2_ser_Base* series = element->m_pSers[i].get();
            // An index is read from the file and may exceed the chart's list, so it is compared
            // with the size before each use.
            const uint32_t index = series->m_pIdx ? series->m_pIdx->m_uiIndex : position;
            if (lined && index < looks.size())
                looks[index] = { true, SeriesMarkerShape(element, series, i) };
            if (DynamicCast<DML_21_2_bubble_chart_Base>(element) && index < looks.size()) {
                looks[index] = { true, 256 };
                discs[index] = true;
            }
            // The first series with an index owns its name, outline and gradient; a later one with
            // the same index does not replace them.
            if (index < parts.size() && !parts[index]) {
                parts[index] = series;
                within[index] = position;
                if (DynamicCast<DML_21_2_barChart>(element))
                    outlines[index] = OutlineColor(chart, series->m_pSpPr.get());
                if (!lined)
                    gradients[index] = GetOwnGradient(chart, series->m_pSpPr.get(),
                        DynamicCast<DML_21_2_bar_chart_Base>(element) && GetHorizontal(element));
            }
        }
    }
    // The keys follow the part's series, element by element, whatever
    // their indexes; series the part does not list come after.
    std::vector<uint32_t> order;
    std::vector<bool> listed(chart->GetDataSeriesCount(), false);
    // Where each element's keys end in that order: its trendlines follow.
    std::vector<size_t> ends;
    position = 0;
    for (size_t e = 0; elements && e < elements->size(); ++e) {
        for (const Ref<DML_21_2_ser_Base>& series : (*elements)[e]->m_pSers) {
            const uint32_t index = series->m_pIdx ? series->m_pIdx->m_uiIndex : position;
            ++position;
            if (index < listed.size() && !listed[index]) {
                listed[index] = true;
                order.push_back(index);
            }
        }
        // After each element the number of keys so far is noted; trendlinesUpTo compares against
        // it to know when an element's keys are complete.
        ends.push_back(order.size());
    }
    // The drawn trendlines of an element (linear ones of its line series),
    // each named after its series.
    auto trendlines = [&](size_t e) {
        const DML_21_2_chart_Base* element = (*elements)[e].get();
        // Only line charts draw trendlines, so only they get keys for them.
        if (!DynamicCast<DML_21_2_lineChart>(element))
            return;
        for (uint32_t i = 0; i < element->m_pSers.size(); ++i) {
            const DML_21_2_ser_Base* series = element->m_pSers[i].get();
            if (!LinearTrend(series))
                continue;
            const String* name = SeriesName(series);
            // In the colour its line is drawn in.
            LegendEntry entry { nullptr, SeriesColor(chart, series, i), true, 1 };
            entry.made = String::Create(u"Linear (" + std::u16string(name ? name->View() : u"") + u")");
            entry.label = entry.made.get();
            entry.dashed = true;
            entries.push_back(entry);
        }
    };
    size_t boundary = 0;
    // Writes the trendlines of each element whose last key has been reached. boundary only moves
    // forward, so an element's trendlines are written once, also for elements without keys of
    // their own.
    auto trendlinesUpTo = [&](size_t keys) {
        for (; boundary < ends.size() && ends[boundary] <= keys; ++boundary)
            trendlines(boundary);
    };
    for (uint32_t i = 0; i < listed.size(); ++i) {
        if (!listed[i])
            order.push_back(i);
    }
    // Elements at the front that added no key are finished before the first key.
    trendlinesUpTo(0);
    size_t keys = 0;
    for (const uint32_t i : order) {
        KelmoDataSeries* series = chart->GetDataSeries(i);
        if (!series) {
            // An empty entry keeps the count of keys in step with the order; measuring and drawing
            // skip it.
            entries.push_back({});
            trendlinesUpTo(keys += 1);
            continue;
        }
        LegendEntry entry { series->GetLabel(), series->GetColor_(), looks[i].first, looks[i].second };
        // The chart's label comes first, then the name in the part, then a number. The made-up
        // text is held by the entry itself, because label only borrows it.
        if ((!entry.label || !entry.label->Length()) && parts[i])
            entry.label = SeriesName(parts[i]);
        if ((!entry.label || !entry.label->Length()) && parts[i]) {
            entry.made = numbered(within[i]);
            entry.label = entry.made.get();
        }
        if (entry.line && parts[i]) {
            // A series that sets a fill and no outline shows that fill in
            // its key (its line keeps its style's colour in the plot).
            const XMLTag* shape = parts[i]->m_pSpPr ? parts[i]->m_pSpPr->GetElement() : nullptr;
            const XMLTag* outline = SubTag(shape, u"ln");
            uint32_t color = 0, fill = 0;
            const bool outlined
                = outline && !SubTag(outline, u"noFill") && m_pDrawn && m_pDrawn->GetResolvedFill(outline, &color);
            // Only the key changes colour; MarkerColors below gets the changed one, so the marker
            // in the key agrees with it.
            if (!outlined && shape && m_pDrawn && m_pDrawn->GetResolvedFill(shape, &fill) && (fill & 0xFF))
                entry.color = fill;
            // A disc for a bubble series has no line through it, and neither has a series whose
            // outline is hidden.
            entry.stroked = !discs[i] && SeriesLineShown(parts[i]);
            std::tie(entry.markerFill, entry.markerLine) = MarkerColors(parts[i], entry.color);
        } else {
            entry.outline = outlines[i];
            entry.gradient = gradients[i];
        }
        entries.push_back(entry);
        trendlinesUpTo(keys += 1);
    }
    trendlinesUpTo(order.size());
    // Series of the part the chart holds no entry for (a line beside bars)
    // follow, as the part lists them.
    position = 0;
    for (size_t e = 0; elements && e < elements->size(); ++e) {
        const DML_21_2_chart_Base* element = (*elements)[e].get();
        const bool lined = LinedKeys(element);
        for (uint32_t i = 0; i < element->m_pSers.size(); ++i, ++position) {
            const DML_21_2_ser_Base* series = element->m_pSers[i].get();
            const uint32_t index = series->m_pIdx ? series->m_pIdx->m_uiIndex : position;
            // Series with an entry in the chart have been listed above. The others get the colour
            // that the drawing uses for them as well.
            if (index < parts.size() && chart->GetDataSeries(index))
                continue;
            const uint32_t color = SeriesColor(chart, series, position);
            LegendEntry entry { SeriesName(series), color, lined, lined ? SeriesMarkerShape(element, series, i) : 1 };
            if (!entry.label || !entry.label->Length()) {
                entry.made = numbered(position);
                entry.label = entry.made.get();
            }
            if (lined) {
                entry.stroked = SeriesLineShown(series);
                std::tie(entry.markerFill, entry.markerLine) = MarkerColors(series, color);
            } else {
                if (DynamicCast<DML_21_2_barChart>(element))
                    entry.outline = OutlineColor(chart, series->m_pSpPr.get());
                entry.gradient = GetOwnGradient(chart, series->m_pSpPr.get(),
                    DynamicCast<DML_21_2_bar_chart_Base>(element) && GetHorizontal(element));
            }
            entries.push_back(entry);
        }
    }
    return entries;
}

namespace {

// The labels of a series: its own settings, else its element's.
const DML_21_2_dLbls* LabelSettings(const DML_21_2_chart_Base* element, const DML_21_2_ser_Base* series)
{
    // Settings are taken whole from the series or whole from the element; the two are not merged
    // switch by switch.
    if (series && series->m_pDLbls)
        return series->m_pDLbls.get();
    return element ? element->m_pDLbls_.get() : nullptr;
}

// The point's own label: the last whose index is the category.
const DML_21_2_dLbl* PointLabel(const DML_21_2_dLbls* settings, uint32_t category)
{
    const DML_21_2_dLbl* found = nullptr;
    // The search does not stop at the first match, so the last label with this index wins.
    for (const Ref<DML_21_2_dLbl>& label : settings ? settings->m_pDLbls : std::vector<Ref<DML_21_2_dLbl>>())
        if (label->m_idx && label->m_idx->m_uiIndex == category)
            found = label.get();
    return found;
}

// A switch of the point's label, else of the settings.
template <typename Switch> bool Shown(const Switch* own, const Switch* shared, bool (*value)(const Switch&))
{
    // A switch present on the point decides even when it is off; only a missing one falls back to
    // the shared setting.
    if (own)
        return value(*own);
    return shared && value(*shared);
}

const String* LabelPosition(const DML_21_2_dLbls* settings, const DML_21_2_dLbl* point)
{
    if (point && point->m_pDLblPos)
        return point->m_pDLblPos->GetStringValue();
    return settings && settings->m_pDLblPos ? settings->m_pDLblPos->GetStringValue() : nullptr;
}

} // namespace

Ref<String> UIChartHelper::LabelText(const DML_21_2_chart_Base* element, const DML_21_2_ser_Base* series,
    uint32_t category, double value, double total, const String* categoryName)
{
    // Finds the point's label and hands on without a share, so a percentage is then computed from
    // value and total. The label drawing uses the other form, with labels collected beforehand.
    return LabelText(element, series, PointLabel(LabelSettings(element, series), category), value, total, categoryName);
}

// Rounds shares to whole percents that add up to 100. Each is cut down first, and the missing
// points go to the largest remainders: three equal values give 33 each, 99 in all, and the first
// is raised to 34. The answers are fractions, here 0.34, 0.33 and 0.33.
std::vector<double> UIChartHelper::WholeShares(const std::vector<double>& values)
{
    double total = 0;
    for (double v : values)
        total += std::fabs(v);
    std::vector<double> shares(values.size(), 0);
    // Without a positive total the shares stay 0, one for each value, so callers can still index
    // the list.
    if (!(total > 0) || !std::isfinite(total))
        return shares;
    std::vector<std::pair<double, size_t>> rest;
    double given = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double exact = std::fabs(values[i]) * 100 / total;
        shares[i] = std::floor(exact);
        given += shares[i];
        rest.push_back({ exact - shares[i], i });
    }
    // The sort is stable, so equal remainders favour the earlier value and the result does not
    // change between runs.
    std::stable_sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < rest.size() && given < 100; ++k, ++given)
        shares[rest[k].second] += 1;
    for (double& share : shares)
        share /= 100;
    return shares;
}

// Puts a label together from the parts that are switched on: series, category, value, percentage,
// in this order with the separator between. An empty text means no label. The total is 0 for
// charts without percentages.
Ref<String> UIChartHelper::LabelText(const DML_21_2_chart_Base* element, const DML_21_2_ser_Base* series,
    const DML_21_2_dLbl* point, double value, double total, const String* categoryName, double share)
{
    const DML_21_2_dLbls* settings = LabelSettings(element, series);
    // Deleting the shared settings hides only points without a label of their own; a point's label
    // hides itself by its own flag.
    if (!settings || (settings->m_pDelete && settings->m_pDelete->m_bDelete && !point)
        || (point && point->m_pDelete && point->m_pDelete->m_bDelete))
        return String::Create();
    // A label's own text stands as it is.
    if (point && point->m_pTx_Chart && point->m_pTx_Chart->m_pRich)
        return point->m_pTx_Chart->m_pRich->GetString();
    // Point and settings are different classes with fields of the same meaning, so each switch is
    // given as a pair of member pointers and a reader.
    auto flag = [&](auto pointSwitch, auto sharedSwitch, auto read) {
        return Shown(point ? (point->*pointSwitch).get() : nullptr, (settings->*sharedSwitch).get(), read);
    };
    const bool showValue = flag(
        &DML_21_2_dLbl::m_pShowVal, &DML_21_2_dLbls::m_pShowVal,
        +[](const DML_21_2_showVal& s) { return s.m_bShowVal; });
    const bool showCategory = flag(
        &DML_21_2_dLbl::m_pShowCatName, &DML_21_2_dLbls::m_pShowCatName,
        +[](const DML_21_2_showCatName& s) { return s.m_bShowCatName; });
    const bool showSeries = flag(
        &DML_21_2_dLbl::m_pShowSerName, &DML_21_2_dLbls::m_pShowSerName,
        +[](const DML_21_2_showSerName& s) { return s.m_bShowSerName; });
    const bool showPercent = PieFamily(element)
        && flag(
            &DML_21_2_dLbl::m_pShowPercent, &DML_21_2_dLbls::m_pShowPercent,
            +[](const DML_21_2_showPercent& s) { return s.m_bShowPercent; });
    std::u16string text;
    const String* separator = point && point->m_pSeparator ? point->m_pSeparator->m_psSeparator.get()
        : settings->m_pSeparator                           ? settings->m_pSeparator->m_psSeparator.get()
                                                           : nullptr;
    static const Ref<String> comma = String::Create(u", ");
    // The separator goes in only between parts that have text, so a missing name leaves no stray
    // comma.
    auto add = [&](const String* part) {
        if (!part || !part->Length())
            return;
        if (!text.empty())
            text += (separator ? separator : comma.get())->View();
        text += part->View();
    };
    if (showSeries)
        add(SeriesName(series));
    if (showCategory)
        add(categoryName);
    // A format linked to the source is the cache's: the label's copy of it
    // stands only where the cache has none, and is not a percentage's own.
    const DML_21_2_numFmt* format = point && point->m_pNumFmt ? point->m_pNumFmt.get() : settings->m_pNumFmt.get();
    const bool linked = format && format->m_bSourceLinked;
    if (showValue) {
        // The order is the label's own unlinked format, the cache's, then the linked copy.
        // FormatNumber takes General when all are missing.
        const String* code = format && !linked ? format->m_psFormatCode.get() : nullptr;
        if (!code) {
            const DML_21_2_numCache* cache
                = NumberCache(series && series->m_pVal_Values ? series->m_pVal_Values->m_pNumRef.get() : nullptr);
            code = cache && cache->m_pFormatCode ? cache->m_pFormatCode->m_psFormatCode.get() : nullptr;
        }
        if (!code && format)
            code = format->m_psFormatCode.get();
        add(FormatNumber(value, code).get());
    }
    if (showPercent && total > 0) {
        // A percentage code of the label's own shows the share; else whole
        // percents.
        static const Ref<String> percent = String::Create(u"0%");
        const String* code = format && !linked ? format->m_psFormatCode.get() : nullptr;
        // Only a code with a percent sign can show a share; a code such as "0.00" is meant for the
        // value and is passed over here.
        const bool own = code && code->View().find(u'%') != std::u16string_view::npos;
        const double exact = std::fabs(value) / total;
        // The label's own code gets the exact share, to show its decimals. Otherwise the share
        // rounded beforehand is used, so that the percents of a pie add up to 100; a share that is
        // not finite means none was given.
        add(FormatNumber(own ? exact : std::isfinite(share) ? share : exact, own ? code : percent.get()).get());
    }
    return String::Create(text);
}

// Answers whether a label fits inside its slice when it is centred on the slice's middle
// direction, at the fraction along of the radius. Coordinates are relative to the centre, so a
// slice pushed out gives the same answer.
bool UIChartHelper::PieLabelFits(double start, double sweep, double radius, double along, const QuvSize& size)
{
    if (!(radius > 0) || !(sweep > 0) || !std::isfinite(start + sweep + radius + size.width + size.height))
        return false;
    const double a = start + sweep / 2;
    const double cx = radius * along * std::cos(a), cy = radius * along * std::sin(a);
    // Every corner of the label's box within the disc and the slice's angle.
    for (const double dx : { -0.5, 0.5 }) {
        for (const double dy : { -0.5, 0.5 }) {
            const double x = cx + dx * size.width, y = cy + dy * size.height;
            if (std::hypot(x, y) > radius)
                return false;
            if (sweep < kTwoPi - 1e-9) {
                // The corner's angle is taken from the slice's start. Four full turns are added
                // first, because fmod keeps the sign and a negative angle would pass the test
                // below. A full circle has no edges to cross and skips this.
                const double turn = std::fmod(std::atan2(y, x) - start + 4 * kTwoPi, kTwoPi);
                if (turn > sweep)
                    return false;
            }
        }
    }
    return true;
}

// Answers how far to move the box and adds the place taken to the list, so the order of the calls
// matters: earlier labels keep their place and later ones move. The frame is never left unless the
// box is larger than it.
QuvPoint UIChartHelper::ClearOfLabels(
    std::vector<QuvRect>& taken, const QuvRect& box, double angle, const QuvRect& frame, float scale)
{
    // The nearest place, in steps of a fifth of its height, where the box
    // covers no other and stays within the frame: along the pie's edge
    // first (across near its top and bottom, where the slices' labels
    // stand side by side, else up or down), away from the centre before
    // towards it; then straight away from the pie, never into it. Without
    // one it stays, within the frame.
    const double gap = scale;
    auto free = [&](const QuvRect& a) {
        if (a.x < frame.x || a.y < frame.y || a.x + a.width > frame.x + frame.width
            || a.y + a.height > frame.y + frame.height)
            return false;
        // Boxes may touch from above and below, but side by side they keep a gap, so that two
        // labels do not read as one.
        for (const QuvRect& b : taken)
            if (a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height && b.y < a.y + a.height)
                return false;
        return true;
    };
    // Near the top and bottom the sine is the larger, and neighbouring labels stand side by side
    // there, so the search goes across first.
    const bool across = std::fabs(std::sin(angle)) > std::fabs(std::cos(angle));
    const double step = std::max(box.height / 5, 1.0);
    // Each direction is signed to lead away from the pie's centre; the second way is the one back.
    const double sx = std::cos(angle) < 0 ? -step : step, sy = std::sin(angle) < 0 ? -step : step;
    const QuvPoint ways[3] = { across ? QuvPoint { sx, 0 } : QuvPoint { 0, sy },
        across ? QuvPoint { -sx, 0 } : QuvPoint { 0, -sy }, across ? QuvPoint { 0, sy } : QuvPoint { sx, 0 } };
    QuvRect at = box;
    // Past a few score labels a pie's slivers are beyond sorting out, and
    // the search would grow with the square of their number.
    constexpr size_t kMaxSearched = 128;
    if (taken.size() <= kMaxSearched && !free(at)) {
        // A frame's worth of steps bounds the search.
        const int steps = int(std::min(400.0, (frame.width + frame.height) / step));
        bool found = false;
        // For each distance the three ways are tried before the next distance, so the nearest free
        // place is found, and at equal distance the order of the ways decides.
        for (int k = 1; k <= steps && !found; ++k)
            for (const QuvPoint& way : ways) {
                const QuvRect moved { box.x + way.x * k, box.y + way.y * k, box.width, box.height };
                if (free(moved)) {
                    at = moved;
                    found = true;
                    break;
                }
            }
    }
    // Also applied when no free place was found: the label may then cover another one, but stays
    // inside the frame. A box wider than the frame is left alone, as the clamp would have crossed
    // limits.
    if (at.width <= frame.width)
        at.x = std::clamp(at.x, frame.x, frame.x + frame.width - at.width);
    if (at.height <= frame.height)
        at.y = std::clamp(at.y, frame.y, frame.y + frame.height - at.height);
    // The final box is recorded, not the wanted one, so the next label avoids what is really
    // drawn.
    taken.push_back(at);
    return { at.x - box.x, at.y - box.y };
}

// Answers a new text with line breaks put in where the next word would pass the width. Breaks
// already there are kept. A single word wider than the limit stays whole on its own line.
Ref<String> UIChartHelper::WrapLabel(QuvCanvas& canvas, const String* text, const QuvFont* font, double width)
{
    const std::u16string_view all = text ? text->View() : std::u16string_view();
    if (!(width > 0) || all.empty())
        return String::Create(all);
    std::u16string out;
    // Each line of the text on its own: its words while they fit.
    for (size_t from = 0; from <= all.size();) {
        size_t to = all.find(u'\n', from);
        if (to == std::u16string_view::npos)
            to = all.size();
        const std::u16string_view line = all.substr(from, to - from);
        std::u16string current;
        for (size_t at = 0; at <= line.size();) {
            size_t end = line.find(u' ', at);
            if (end == std::u16string_view::npos)
                end = line.size();
            const std::u16string_view word = line.substr(at, end - at);
            // The longer line is measured as a whole instead of adding up word widths, so spaces
            // and kerning are counted.
            std::u16string longer = current.empty() ? std::u16string(word) : current + u' ' + std::u16string(word);
            if (!current.empty()
                && canvas.textSizeWithFont(String::Create(std::u16string(longer)).get(), font).width > width) {
                out += current + u'\n';
                current = std::u16string(word);
            } else
                current = std::move(longer);
            // The start moves one past the end of the text after the last word, and that ends the
            // loop; the last line is then added below.
            at = end + 1;
        }
        out += current;
        if (to < all.size())
            out += u'\n';
        from = to + 1;
    }
    return String::Create(std::move(out));
}

// Writes the labels of each element after the drawing, using what it left behind: bars, the pie's
// radius or camera, the anchors of the of-pie. Each kind of element has its own branch, and all
// end in place, which takes an anchor and a shift in units of the label's size. It leaves the last
// element loaded.
void UIChartHelper::DrawDataLabels(
    QuvCanvas& canvas, const KelmoChartBase* chart, const std::vector<Ref<DML_21_2_chart_Base>>& elements)
{
    const float s = m_fScaleFactor;
    const QuvRect& r = m_plotAreaRect;
    canvas.setFillColorR(0x404040FF);
    // A separator may break the label: each line centred on its own.
    auto breakLines
        = [&](const String* text, const QuvFont* font, std::vector<Ref<String>>& lines, std::vector<QuvSize>& sizes) {
              QuvSize whole = { 0, 0 };
              const std::u16string_view all = text->View();
              for (size_t from = 0; from <= all.size();) {
                  size_t to = all.find(u'\n', from);
                  if (to == std::u16string_view::npos)
                      to = all.size();
                  std::u16string_view piece = all.substr(from, to - from);
                  if (!piece.empty() && piece.back() == u'\r')
                      piece.remove_suffix(1);
                  lines.push_back(String::Create(piece));
                  sizes.push_back(canvas.textSizeWithFont(lines.back().get(), font));
                  whole.width = std::max(whole.width, sizes.back().width);
                  whole.height += sizes.back().height;
                  from = to + 1;
              }
              return whole;
          };
    auto place = [&](const String* text, const QuvFont* font, double x, double y, double dx, double dy) {
        // Labels that are switched off arrive as empty texts and end here.
        if (!text->Length() || !std::isfinite(x + y))
            return;
        std::vector<Ref<String>> lines;
        std::vector<QuvSize> sizes;
        const QuvSize whole = breakLines(text, font, lines, sizes);
        const double width = whole.width, height = whole.height;
        // dx, dy: which way the label stands off its anchor, in its own sizes.
        double top = y - height / 2 + dy * height;
        for (size_t k = 0; k < lines.size(); ++k) {
            if (lines[k]->Length())
                canvas.drawTextAtPoint(lines[k].get(), { x - sizes[k].width / 2 + dx * width, top }, font);
            top += sizes[k].height;
        }
    };
    for (uint32_t e = 0; e < elements.size() && e < m_scales.size(); ++e) {
        const DML_21_2_chart_Base* element = elements[e].get();
        SetChartAttributes(chart, element);
        LoadScale(m_scales[e]);
        // Points of a scatter chart have no category names, and their index is not a category, so
        // the list stays empty and no name is shown.
        const std::vector<Ref<String>> names = m_bScatter ? std::vector<Ref<String>>() : CategoryLabels(element);
        auto name = [&](uint32_t c) { return c < names.size() ? names[c].get() : nullptr; };
        for (uint32_t i = 0; i < element->m_pSers.size(); ++i) {
            const DML_21_2_ser_Base* series = element->m_pSers[i].get();
            const DML_21_2_dLbls* settings = LabelSettings(element, series);
            if (!settings)
                continue;
            // Each point's own label, the last of its index (read once: a
            // part may hold a hundred thousand).
            std::unordered_map<uint32_t, const DML_21_2_dLbl*> own;
            // Later entries replace earlier ones, which gives the same answer as PointLabel
            // without a search for each point.
            for (const Ref<DML_21_2_dLbl>& label : settings->m_pDLbls)
                if (label->m_idx)
                    own[label->m_idx->m_uiIndex] = label.get();
            auto pointLabel = [&own](uint32_t c) -> const DML_21_2_dLbl* {
                auto found = own.find(c);
                return found == own.end() ? nullptr : found->second;
            };
            float points = TextPropertiesSize(settings->m_pTxPr.get());
            RefPtr<QuvFont> font
                = Font(canvas, points > 0 ? points : m_fValuePoints, TextPropertiesBold(settings->m_pTxPr.get()),
                    BodyFace(settings->m_pTxPr ? settings->m_pTxPr->GetElement() : nullptr).get());
            canvas.setFillColorR(TextColor(settings->m_pTxPr ? settings->m_pTxPr->GetElement() : nullptr));
            // A label shows the cached number, not its single-precision
            // copy (0.6 rather than 0.600000024).
            auto Cached = [series](uint32_t position, float plotted) {
                const double value = GetDataValueFromSeries(series, position);
                // The exact number is used only when it still matches the plotted one, which
                // guards against a position that does not belong to the value.
                return value != kMissingValue && float(value) == plotted ? value : double(plotted);
            };
            auto position = [&](uint32_t c, const char16_t* fallback) {
                const String* given = LabelPosition(settings, pointLabel(c));
                // Copied into a string of its own, because it is compared several times and may be
                // changed to "outEnd" on the way.
                return std::u16string(given ? given->View() : std::u16string_view(fallback));
            };
            if (PieFamily(element)) {
                // Only the first series is drawn, so only it is labelled.
                if (i > 0)
                    break;
                if (DynamicCast<DML_21_2_ofPieChart>(element) && DynamicCast<KelmoOfPieChart>(chart)) {
                    // At the anchors the drawing left, by category.
                    const std::vector<OfPiePoint> points = OfPiePoints(chart, element, m_uiCategoriesCount);
                    std::vector<double> values;
                    double total = 0;
                    for (const OfPiePoint& point : points) {
                        values.push_back(point.value);
                        total += point.value;
                    }
                    const std::vector<double> shares = WholeShares(values);
                    // The anchors are in drawing order and the points in the file's order, so each
                    // is matched by its category.
                    for (const auto& [category, anchor] : m_ofPieDataLabelsCoords) {
                        auto found = std::find_if(points.begin(), points.end(),
                            [category = category](const OfPiePoint& point) { return point.category == category; });
                        if (found == points.end())
                            continue;
                        const size_t k = size_t(found - points.begin());
                        Ref<String> text = LabelText(
                            element, series, pointLabel(category), found->value, total, name(category), shares[k]);
                        // Beside the bar the label starts at the anchor; on a slice it is centred
                        // there.
                        place(text.get(), font.get(), anchor.at.x, anchor.at.y, anchor.beside ? 0.5 : 0, 0);
                    }
                    continue;
                }
                const std::vector<Slice> slices = PieSlices(element, m_uiCategoriesCount);
                double total = 0;
                for (const Slice& slice : slices)
                    total += slice.value;
                const double radius = m_fPieRadius;
                std::vector<double> values;
                for (const Slice& slice : slices)
                    values.push_back(slice.value);
                // One share per slice, in the slices' order, so that the whole percents of the pie
                // add up to 100.
                const std::vector<double> shares = WholeShares(values);
                // The boxes of the labels standing outside so far: a label
                // that would cover one moves off along the pie's edge.
                std::vector<QuvRect> outside;
                // A 3-D pie as drawn: its top and bottom rims as ellipses
                // (centre, radii) through the camera, the sides between.
                struct Rim {
                    double cx = 0, cy = 0, rx = 0, ry = 0;
                } top, bottom;
                // Only needed for 3-D pies that were really drawn; otherwise both rims stay at
                // zero and coversPie answers false.
                if (m_bPie3D && m_fFitScale > 0) {
                    double most = 0;
                    for (double e : m_pieExplosions)
                        most = std::max(most, std::isfinite(e) ? std::clamp(e, 0.0, 4.0) : 0.0);
                    auto rim = [&](float y) {
                        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
                        for (int k = 0; k < 64; ++k) {
                            // Sampled on the circle that holds the farthest exploded slice, so
                            // labels keep clear of slices that are pushed out too.
                            const double u = k * M_PI / 32, radius = 0.5 * (1 + most);
                            const QuvPoint p = Pie3DPoint(
                                { float(0.5 + radius * std::cos(u)), y, float(0.5 + radius * std::sin(u)) });
                            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                        }
                        Rim out;
                        if (std::isfinite(x0 + x1 + y0 + y1))
                            out = { (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2 };
                        return out;
                    };
                    top = rim(kPieTop);
                    bottom = rim(kPieBottom);
                }
                auto coversPie = [&](const QuvRect& box) {
                    if (top.rx <= 0 || top.ry <= 0 || bottom.rx <= 0 || bottom.ry <= 0)
                        return false;
                    auto inside = [](const Rim& e, double x, double y) {
                        const double u = (x - e.cx) / e.rx, v = (y - e.cy) / e.ry;
                        return u * u + v * v <= 1;
                    };
                    // The box is tested on a grid of five by five points, edges included, which is
                    // fine enough to catch a pie reaching between its corners.
                    for (int i = 0; i <= 4; ++i) {
                        for (int j = 0; j <= 4; ++j) {
                            const double x = box.x + box.width * i / 4, y = box.y + box.height * j / 4;
                            // Between the rims the side wall is taken as a band whose centre and
                            // half width change evenly from top to bottom. With both centres at
                            // one height there is no wall to test, and -1 puts the point outside
                            // it.
                            const double t = bottom.cy != top.cy ? (y - top.cy) / (bottom.cy - top.cy) : -1;
                            const bool between = t >= 0 && t <= 1
                                && std::fabs(x - (top.cx + t * (bottom.cx - top.cx)))
                                    <= top.rx + t * (bottom.rx - top.rx);
                            if (inside(top, x, y) || inside(bottom, x, y) || between)
                                return true;
                        }
                    }
                    return false;
                };
                for (const Slice& slice : slices) {
                    // Wrapped at word breaks to a fifth of the frame, as
                    // the peers wrap a slice's label.
                    Ref<String> text = WrapLabel(canvas,
                        LabelText(element, series, pointLabel(slice.category), slice.value, total, name(slice.category),
                            shares[size_t(&slice - slices.data())])
                            .get(),
                        font.get(), m_rectInner.width / 5);
                    // A label moved by hand stands off the slice's outer end
                    // by its fractions of the frame.
                    double movedX = 0, movedY = 0;
                    const DML_21_2_dLbl* own = pointLabel(slice.category);
                    const DML_21_2_manualLayout* moved
                        = own && own->m_pLayout ? own->m_pLayout->m_pManualLayout.get() : nullptr;
                    // Placed at the frame's fractions ("edge"), its top left
                    // corner stands there, across or down.
                    bool edgeX = false, edgeY = false;
                    if (moved) {
                        auto fraction = [](const DML_21_2_Base* value) {
                            // Fractions past the frame's size are cut to one frame either way, so
                            // a wild number cannot carry the label off.
                            const double f = value ? ReadNumber(value->GetStringValue(), 0) : 0;
                            return std::isfinite(f) ? std::clamp(f, -1.0, 1.0) : 0.0;
                        };
                        auto edge = [](const DML_21_2_Base* mode) {
                            const String* value = mode ? mode->GetStringValue() : nullptr;
                            return value && value->View() == u"edge";
                        };
                        edgeX = edge(moved->m_xMode.get());
                        edgeY = edge(moved->m_yMode.get());
                        // The meaning follows the mode: an offset from the usual place, or for
                        // "edge" a distance from the frame's corner.
                        movedX = fraction(moved->m_x.get()) * m_rectInner.width;
                        movedY = fraction(moved->m_y.get()) * m_rectInner.height;
                    }
                    auto placeMoved = [&](double x, double y, double dx, double dy) {
                        // With "edge" a shift of 0.5 makes the anchor the label's left or upper
                        // side, so its corner stands at the given fraction. Each direction is
                        // decided on its own.
                        if (edgeX)
                            x = m_rectInner.x + std::max(movedX, 0.0), dx = 0.5;
                        else
                            x += movedX;
                        if (edgeY)
                            y = m_rectInner.y + std::max(movedY, 0.0), dy = 0.5;
                        else
                            y += movedY;
                        if (!m_bPie3D) {
                            place(text.get(), font.get(), x, y, dx, dy);
                            return;
                        }
                        // A 3-D pie's label is kept whole inside the frame,
                        // however it was moved.
                        std::vector<Ref<String>> lines;
                        std::vector<QuvSize> sizes;
                        const QuvSize size = breakLines(text.get(), font.get(), lines, sizes);
                        double left = x - size.width / 2 + dx * size.width,
                               top = y - size.height / 2 + dy * size.height;
                        if (size.width <= m_rectInner.width)
                            left = std::clamp(left, m_rectInner.x, m_rectInner.x + m_rectInner.width - size.width);
                        if (size.height <= m_rectInner.height)
                            top = std::clamp(top, m_rectInner.y, m_rectInner.y + m_rectInner.height - size.height);
                        // The block's centre is given with no shift, since the clamped corner
                        // already fixes its place.
                        place(text.get(), font.get(), left + size.width / 2, top + size.height / 2, 0, 0);
                    };
                    // A moved label is measured from the slice's outer end, so its position
                    // setting is not used. Without a setting the best fit is tried: inside when it
                    // fits, else outside.
                    std::u16string where = moved ? u"outEnd" : position(slice.category, u"bestFit");
                    const double a = slice.start + slice.sweep / 2;
                    // The test uses 0.65 of the radius, the same distance at which an inside label
                    // is drawn below, so what was tested is what is drawn.
                    if (where == u"bestFit" && !m_bPie3D && text->Length()) {
                        std::vector<Ref<String>> lines;
                        std::vector<QuvSize> sizes;
                        const QuvSize size = breakLines(text.get(), font.get(), lines, sizes);
                        if (!PieLabelFits(slice.start, slice.sweep, radius, 0.65, size))
                            where = u"outEnd";
                    }
                    // A 3-D label fits on its slice's top as a 2-D one does
                    // on its slice, the top's squash taken out of its height.
                    if (where == u"bestFit" && m_bPie3D && text->Length() && top.rx > 0 && top.ry > 0) {
                        std::vector<Ref<String>> lines;
                        std::vector<QuvSize> sizes;
                        QuvSize size = breakLines(text.get(), font.get(), lines, sizes);
                        // The top of the disc is a circle seen as an ellipse. Stretching the
                        // label's height by the ratio of its radii lets the flat test be used:
                        // with radii 100 and 50 a label 12 high counts as 24.
                        size.height *= top.rx / top.ry;
                        if (!PieLabelFits(slice.start, slice.sweep, top.rx, 0.65, size))
                            where = u"outEnd";
                    }
                    // Distance of the anchor from the centre in radii, by position name. Outside
                    // labels stand a tenth beyond the rim and are shifted by half their own size
                    // away from it.
                    const double f = where == u"outEnd" ? 1.1 : where == u"ctr" ? 0.5 : where == u"inEnd" ? 0.8 : 0.65;
                    const double out = where == u"outEnd" ? 0.5 : 0;
                    if (m_bPie3D) {
                        // On the slice's top, pushed out with it; outside
                        // labels stand off along the drawn radius.
                        if (!(m_fFitScale > 0))
                            continue;
                        // The slice's index is its offset in the list, which the shares and the
                        // explosions share.
                        const size_t k = size_t(&slice - slices.data());
                        const float push = k < m_pieExplosions.size() ? float(m_pieExplosions[k] * 0.5) : 0;
                        const float cx = 0.5f + push * float(std::cos(a)), cz = 0.5f + push * float(std::sin(a));
                        // The height 0.575 is the disc's top face, so the label lies on top of it.
                        const QuvPoint centre = Pie3DPoint({ cx, 0.575f, cz });
                        const QuvPoint at = Pie3DPoint(
                            { cx + float(0.5 * f * std::cos(a)), 0.575f, cz + float(0.5 * f * std::sin(a)) });
                        const double dx = at.x - centre.x, dy = at.y - centre.y, length = std::hypot(dx, dy);
                        const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
                        // Moved labels and those on the slice are placed at once; only labels
                        // outside go through the search for a free place.
                        if (where != u"outEnd" || moved || !text->Length()) {
                            placeMoved(at.x, at.y, out * ux, out * uy);
                            continue;
                        }
                        // Outside: the box's near edge at the anchor, the
                        // way the slice points; pushed on while it covers
                        // the drawn pie, then kept clear of the other
                        // outside labels and inside the frame.
                        std::vector<Ref<String>> lines;
                        std::vector<QuvSize> sizes;
                        const QuvSize size = breakLines(text.get(), font.get(), lines, sizes);
                        const double major = std::max(std::fabs(ux), std::fabs(uy));
                        // Scaled by the larger part, the shift reaches half a box in the main
                        // direction, so the near edge rather than the centre meets the anchor. A
                        // slice pointing straight at the viewer has no direction and is not
                        // shifted.
                        const double ox = major > 0 ? 0.5 * ux / major : 0, oy = major > 0 ? 0.5 * uy / major : 0;
                        QuvRect box { at.x + ox * size.width - size.width / 2,
                            at.y + oy * size.height - size.height / 2, size.width, size.height };
                        const double step = std::max(1.0, 2.0 * double(s));
                        // Bounded, since a label without a direction would not move at all and
                        // would cover the pie for ever.
                        for (int k = 0; k < 200 && coversPie(box); ++k) {
                            box.x += ux * step;
                            box.y += uy * step;
                        }
                        const QuvPoint shift = ClearOfLabels(outside, box, a, m_rectInner, s);
                        place(text.get(), font.get(), box.x + shift.x + size.width / 2,
                            box.y + shift.y + size.height / 2, 0, 0);
                        continue;
                    }
                    double x = r.x + r.width / 2 + radius * f * std::cos(a);
                    double y = r.y + r.height / 2 + radius * f * std::sin(a);
                    // The box handed over is where placeMoved would put the label; the answer is
                    // added to the anchor, so the same shift by half a size still applies
                    // afterwards.
                    if (where == u"outEnd" && !moved && text->Length()) {
                        std::vector<Ref<String>> lines;
                        std::vector<QuvSize> sizes;
                        const QuvSize size = breakLines(text.get(), font.get(), lines, sizes);
                        const QuvPoint shift = ClearOfLabels(outside,
                            { x + out * std::cos(a) * size.width - size.width / 2,
                                y + out * std::sin(a) * size.height - size.height / 2, size.width, size.height },
                            a, m_rectInner, s);
                        x += shift.x;
                        y += shift.y;
                    }
                    placeMoved(x, y, out * std::cos(a), out * std::sin(a));
                }
                continue;
            }
            if (DynamicCast<DML_21_2_bar_chart_Base>(element)) {
                for (const Bar& bar : m_bars) {
                    // The bars of all elements are in one list, so those of this element and
                    // series are picked out.
                    if (bar.element != e || bar.index != i)
                        continue;
                    Ref<String> text = LabelText(element, series, pointLabel(bar.category),
                        Cached(bar.position, bar.value), 0, name(bar.category));
                    // Labels of stacked bars stand in the middle by default, where the next piece
                    // cannot cover them; others stand beyond the end.
                    const std::u16string where = position(bar.category, m_bStacked ? u"ctr" : u"outEnd");
                    const double x0 = r.x + r.width * bar.unit.x, y0 = r.y + r.height * bar.unit.y;
                    const double w = r.width * bar.unit.width, h = r.height * bar.unit.height;
                    const bool up = bar.value >= 0;
                    if (m_bHorizontal) {
                        // The end is the right edge for a positive value.
                        const double end = up ? x0 + w : x0, base = up ? x0 : x0 + w, cy = y0 + h / 2;
                        // The sign turns the shifts round for negative bars. A shift of 0.6 is
                        // half the label plus a tenth of its width as a gap, away from the end, or
                        // back into the bar when negated.
                        const double sign = up ? 1 : -1;
                        const QuvPoint atEnd = ThroughCamera(end, cy, 0), atBase = ThroughCamera(base, cy, 0);
                        if (where == u"outEnd")
                            place(text.get(), font.get(), atEnd.x, atEnd.y, 0.5 * sign + 0.1 * sign, 0);
                        else if (where == u"inEnd")
                            place(text.get(), font.get(), atEnd.x, atEnd.y, -0.6 * sign, 0);
                        else if (where == u"inBase")
                            place(text.get(), font.get(), atBase.x, atBase.y, 0.6 * sign, 0);
                        else {
                            const QuvPoint at = ThroughCamera(x0 + w / 2, cy, 0);
                            place(text.get(), font.get(), at.x, at.y, 0, 0);
                        }
                    } else {
                        const double end = up ? y0 : y0 + h, base = up ? y0 + h : y0, cx = x0 + w / 2;
                        // Up is negative on the canvas. A shift of 0.8 of the height leaves 0.3 of
                        // a line between the label and the bar's end.
                        const double sign = up ? -1 : 1;
                        // A 3-D bar's label stands by its middle depth.
                        const QuvPoint atEnd = ThroughCamera(cx, end, 0), atBase = ThroughCamera(cx, base, 0);
                        if (where == u"outEnd")
                            place(text.get(), font.get(), atEnd.x, atEnd.y, 0, 0.8 * sign);
                        else if (where == u"inEnd")
                            place(text.get(), font.get(), atEnd.x, atEnd.y, 0, -0.8 * sign);
                        else if (where == u"inBase")
                            place(text.get(), font.get(), atBase.x, atBase.y, 0, 0.8 * sign);
                        else {
                            const QuvPoint at = ThroughCamera(cx, y0 + h / 2, 0);
                            place(text.get(), font.get(), at.x, at.y, 0, 0);
                        }
                    }
                }
                continue;
            }
            // Points of lines, areas and scatter: at the point, beside it
            // as the position says (above without one), clear of its marker
            // when one is drawn (bits 1 and 2 draw nothing).
            const int32_t shape = ElementMarkers(element) ? GetMarkerIndex(series, i) : 1;
            // Shapes with only the bits 1 and 2 draw no marker, so no room is kept for one.
            const float marker = (shape & ~3) != 0 ? MarkerPoints(series) * s * m_fUnit / 72 : 0;
            auto label = [&](double x, double y, uint32_t c, double value) {
                Ref<String> text = LabelText(element, series, pointLabel(c), value, 0, name(c));
                const std::u16string where = position(c, u"t");
                const QuvSize size = canvas.textSizeWithFont(text.get(), font.get());
                // place takes shifts in the label's own size, so the gap in units is divided by
                // it. A marker of 7 needs 5.5 units; for a label 11 high that is 0.5, and the
                // whole shift is one height.
                const double gapX = size.width > 0 ? (marker / 2 + 2 * s) / size.width : 0;
                const double gapY = size.height > 0 ? (marker / 2 + 2 * s) / size.height : 0;
                if (where == u"ctr")
                    place(text.get(), font.get(), x, y, 0, 0);
                else if (where == u"b")
                    place(text.get(), font.get(), x, y, 0, 0.5 + gapY);
                else if (where == u"l")
                    place(text.get(), font.get(), x, y, -0.5 - gapX, 0);
                else if (where == u"r")
                    place(text.get(), font.get(), x, y, 0.5 + gapX, 0);
                else
                    place(text.get(), font.get(), x, y, 0, -0.5 - gapY);
            };
            if (DynamicCast<DML_21_2_radarChart>(element)) {
                // On its spoke, as the web draws it.
                for (const SeriesPoint& point : SeriesPoints(series)) {
                    const QuvPoint at = RadarPoint(point.category, point.value);
                    label(at.x, at.y, point.category, Cached(point.position, point.value));
                }
                // A radar's points lie on spokes, so the category positions used further down do
                // not apply to it.
                continue;
            }
            if (m_bScatter) {
                const DML_21_2_numCache* ys = ScatterYCache(series);
                const float xlen = m_fGridHorLength != 0 ? m_fGridHorLength : 1;
                for (uint32_t k = 0; k < ScatterPointCount(series); ++k) {
                    const double x = ScatterX(series, k), y = ScatterNumber(ys, k);
                    if (std::isnan(x) || std::isnan(y))
                        continue;
                    // The position in the cache is handed over as the index, since a scatter
                    // point's label is found by it.
                    label(r.x + r.width * ((x - m_fGridHorMinValue) / xlen), r.y + r.height * ValuePosition(float(y)),
                        k, y);
                }
                continue;
            }
            const std::vector<std::vector<float>> plotted = PlottedValues(element);
            for (const SeriesPoint& point : SeriesPoints(series)) {
                // The label stands at the plotted height, a sum or a share in a stack, but shows
                // the point's own value.
                const float v = plotted[i][point.category];
                if (!std::isnan(v))
                    label(r.x + r.width * CategoryPosition(point.category), r.y + r.height * ValuePosition(v),
                        point.category, Cached(point.position, point.value));
            }
        }
    }
}

// Places a value on its category's spoke: the angle goes clockwise from the top in equal parts,
// and the distance is the value's fraction of the scale. Four categories stand at the top, right,
// bottom and left.
QuvPoint UIChartHelper::RadarPoint(uint32_t category, double value) const
{
    const QuvRect& r = m_plotAreaRect;
    const double radius = RadarRadius();
    const float length = m_fGridVerLength != 0 ? m_fGridVerLength : 1;
    const double a = double(category) / std::max<uint32_t>(m_uiCategoriesCount, 1) * kTwoPi - kTwoPi / 4;
    // The fraction is bounded: values far under the scale are mirrored through the centre by one
    // radius at most, and those far above go no further than four radii out.
    const double f = std::clamp((value - m_fGridVerMinValue) / length, -1.0, 4.0);
    return { r.x + r.width / 2 + radius * f * std::cos(a), r.y + r.height / 2 + radius * f * std::sin(a) };
}

double UIChartHelper::RadarRadius() const
{
    // The names stand kRadarNamesOut radii out, a line of text beyond that
    // within the plot area.
    const QuvRect& r = m_plotAreaRect;
    // With a plot area of 200 by 200 and 10 point names the radius is (100 - 12) / 1.16, or about
    // 76. It stays at least 1, so a tiny frame does not turn the web inside out.
    return std::max(1.0, (std::min(r.width, r.height) / 2 - 1.2 * m_fCategoryPoints * m_fScaleFactor) / kRadarNamesOut);
}

// Draws rings, value labels, spokes with names and then the series, so the data covers the web.
// Positions all come from RadarPoint, which needs the vertical grid fields and the category count.
void UIChartHelper::DrawRadar(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    const QuvRect& r = m_plotAreaRect;
    const float s = m_fScaleFactor;
    const uint32_t count = m_uiCategoriesCount;
    if (count == 0)
        return;
    RefPtr<QuvFont> font = Font(canvas, m_fCategoryPoints, m_bCategoryBold, m_psCategoryFace.get());
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    const float length = m_fGridVerLength != 0 ? m_fGridVerLength : 1;
    auto at = [this](uint32_t k, double value) { return RadarPoint(k, value); };
    // The rings in the value gridlines' own colour and the spokes in the
    // value axis's, dark grey without them; an outline without a fill
    // hides them.
    uint32_t ring = 0x4C4C4CFF, spoke = 0;
    // The value axis supplies both colours: its gridlines for the rings and its own line for the
    // spokes. 0 means that a part is hidden.
    const DML_21_2_majorGridlines* gridlines = MajorGridlines(m_pValAx);
    const XMLTag* ringLine
        = gridlines && gridlines->m_pSpPr ? SubTag(gridlines->m_pSpPr->GetElement(), u"ln") : nullptr;
    if (ringLine && SubTag(ringLine, u"noFill"))
        ring = 0;
    else if (m_pDrawn)
        m_pDrawn->GetResolvedFill(ringLine, &ring);
    if (!AxisLineColor(m_pValAx, &spoke))
        spoke = 0;
    canvas.setStrokeColorR(ring);
    canvas.setLineWidth(0.75f * s);
    const uint32_t rings
        = m_fGridVerDivisions > 0 && m_fGridVerDivisions <= kMaxDivisions ? uint32_t(m_fGridVerDivisions + 0.0001f) : 0;
    // The ring at the minimum is the centre itself, so the rings start with the first step. They
    // are polygons with a corner on each spoke, not circles.
    for (uint32_t n = 1; ring && n <= rings; ++n) {
        Ref<QuvPath> path = canvas.makePath();
        const double value = m_fGridVerMinValue + double(m_fGridVerStep) * n;
        for (uint32_t k = 0; k < count; ++k) {
            const QuvPoint p = at(k, value);
            if (k == 0)
                path->moveTo(float(p.x), float(p.y));
            else
                path->lineTo(float(p.x), float(p.y));
        }
        path->closeSubPath();
        canvas.strokePath(path.get());
    }
    // The value labels stand up the first spoke, right-aligned 15 units
    // left of it.
    if (!AxisLabelsHidden(m_pValAx)) {
        RefPtr<QuvFont> valueFont = Font(canvas, m_fValuePoints, m_bValueBold, m_psValueFace.get());
        canvas.setFillColorR(TextColor(AxisBody(m_pValAx)));
        // Shares are not shown as percents here, so the flag is off. The labels stop with the last
        // ring.
        const std::vector<Ref<String>> values = ValueLabels(false);
        for (uint32_t i = 0; i < values.size() && i <= rings; ++i) {
            const QuvPoint p = at(0, m_fGridVerMinValue + double(m_fGridVerStep) * i);
            const QuvSize size = canvas.textSizeWithFont(values[i].get(), valueFont.get());
            canvas.drawTextAtPoint(
                values[i].get(), { p.x - 15 * s - size.width, p.y - size.height / 2 }, valueFont.get());
        }
    }
    const std::vector<Ref<String>> names = CategoryLabels(element);
    canvas.setFillColorR(TextColor(AxisBody(m_pCatAx)));
    canvas.setStrokeColorR(spoke);
    for (uint32_t k = 0; k < count; ++k) {
        // The spokes end at the scale's maximum, which may lie beyond the last ring when the top
        // is not on a step.
        const QuvPoint rim = at(k, m_fGridVerMinValue + length);
        if (spoke)
            canvas.drawLine({ cx, cy }, rim);
        if (k < names.size()) {
            const QuvSize size = canvas.textSizeWithFont(names[k].get(), font.get());
            const QuvPoint out = at(k, m_fGridVerMinValue + length * kRadarNamesOut);
            const double a = double(k) / count * kTwoPi - kTwoPi / 4;
            // The name is shifted by the direction of its spoke: its lower middle is at the anchor
            // at the top, its left middle at the right, and so on round, so no name runs into the
            // web.
            QuvPoint corner { out.x - size.width / 2 + std::cos(a) * size.width / 2,
                out.y - size.height / 2 + std::sin(a) * size.height / 2 };
            // A name beside a narrow web stays within the frame.
            const QuvRect& frame = m_rectInner;
            if (size.width <= frame.width)
                corner.x = std::clamp(corner.x, frame.x, frame.x + frame.width - size.width);
            if (size.height <= frame.height)
                corner.y = std::clamp(corner.y, frame.y, frame.y + frame.height - size.height);
            canvas.drawTextAtPoint(names[k].get(), corner, font.get());
        }
    }
    const bool filled = RadarFilled(element);
    for (uint32_t i = 0; i < element->m_pSers.size(); ++i) {
        const DML_21_2_ser_Base* series = element->m_pSers[i].get();
        const uint32_t color = SeriesColor(chart, series, i);
        std::vector<std::pair<uint32_t, QuvPoint>> points;
        for (const SeriesPoint& point : SeriesPoints(series))
            points.push_back({ point.category, at(point.category, point.value) });
        // One point gives neither a line nor an area.
        if (points.size() < 2)
            continue;
        Ref<QuvPath> path = canvas.makePath();
        for (size_t j = 0; j < points.size(); ++j) {
            if (j == 0)
                path->moveTo(float(points[j].second.x), float(points[j].second.y));
            else
                path->lineTo(float(points[j].second.x), float(points[j].second.y));
        }
        // Closed, so the last category joins the first. Missing categories are passed over by a
        // straight line.
        path->closeSubPath();
        if (filled) {
            canvas.setFillColorR(color);
            canvas.fillPath(path.get());
            // A filled series has neither line nor markers, so nothing more is done for it.
            continue;
        }
        if (SeriesLineShown(series)) {
            canvas.setLineWidth(SeriesLineWidth(series) * s * m_fUnit / 72);
            canvas.setStrokeColorR(color);
            canvas.strokePath(path.get());
        }
        // A filled radar shows no markers; a plain one its series' own.
        const int32_t shape = SeriesMarkerShape(element, series, i);
        const float size = MarkerPoints(series) * s * m_fUnit / 72;
        const auto [fill, outline] = MarkerColors(series, color);
        for (const auto& [category, p] : points)
            drawMarker(canvas, float(p.x), float(p.y), fill, outline, shape, size);
    }
}

void UIChartHelper::DrawBubbles(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    const QuvRect& r = m_plotAreaRect;
    const float xlen = m_fGridHorLength != 0 ? m_fGridHorLength : 1;
    // Areas follow the sizes; the largest bubble spans a quarter of the
    // plot area's shorter side at the default scale of 100 %.
    double largest = 0;
    for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
        // The largest size over all series is found first, so bubbles of different series can be
        // compared with each other.
        const DML_21_2_numCache* sizes = BubbleSizes(series.get());
        for (uint32_t k = 0; sizes && k < ScatterPointCount(series.get()); ++k) {
            const double z = ScatterNumber(sizes, k);
            if (z > largest && std::isfinite(z))
                largest = z;
        }
    }
    // Without a positive size there is no scale to draw by.
    if (!(largest > 0))
        return;
    auto* bubbles = DynamicCast<DML_21_2_bubbleChart>(element);
    const double scale = bubbles && bubbles->m_pBubbleScale
        ? std::min<uint32_t>(bubbles->m_pBubbleScale->m_uiBubbleScale, 300) / 100.0
        : 1.0;
    // An eighth of the shorter side as the radius is a quarter as the diameter. The chart's own
    // scale is held to 300 %.
    const double widest = std::min(r.width, r.height) / 8 * scale;
    canvas.saveState();
    canvas.clipToRect(r);
    for (uint32_t i = 0; i < element->m_pSers.size(); ++i) {
        const DML_21_2_ser_Base* series = element->m_pSers[i].get();
        const DML_21_2_numCache* ys = ScatterYCache(series);
        const DML_21_2_numCache* sizes = BubbleSizes(series);
        canvas.setFillColorR(SeriesColor(chart, series, i));
        for (uint32_t k = 0; k < ScatterPointCount(series); ++k) {
            const double x = ScatterX(series, k), y = ScatterNumber(ys, k), z = ScatterNumber(sizes, k);
            // A size that is not positive has no bubble.
            if (std::isnan(x) || std::isnan(y) || !(z > 0))
                continue;
            // x is placed on the horizontal value scale as in DrawScatter, including a reversed
            // axis.
            float fx = float((x - m_fGridHorMinValue) / xlen);
            if (m_bInvertedHorizontalAxis)
                fx = 1 - fx;
            const double cx = r.x + r.width * fx, cy = r.y + r.height * ValuePosition(float(y));
            // The square root makes the area follow the size: a size of 25 where the largest is
            // 100 gives half the radius and a quarter of the area.
            const double radius = widest * std::sqrt(z / largest);
            // Written so that NaN fails as well; clipping alone does not help against coordinates
            // past the canvas range.
            if (!(std::fabs(cx) < kFarOut && std::fabs(cy) < kFarOut))
                continue;
            Ref<QuvPath> path = canvas.makePath();
            path->moveTo(float(cx + radius), float(cy));
            path->arcTo(float(cx), float(cy), float(radius), 0, float(kTwoPi));
            path->closeSubPath();
            canvas.fillPath(path.get());
        }
    }
    canvas.restoreState();
}

void UIChartHelper::DrawStock(QuvCanvas& canvas, const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    const QuvRect& r = m_plotAreaRect;
    const size_t count = element->m_pSers.size();
    // Four series are open, high, low and close; three high, low and close.
    if (count >= 3 && m_uiCategoriesCount) {
        // The series are taken by their order alone, so the names in the file play no part.
        const size_t high = count >= 4 ? 1 : 0, low = high + 1, close = count >= 4 ? 3 : 2;
        std::vector<std::vector<float>> values;
        for (const Ref<DML_21_2_ser_Base>& series : element->m_pSers) {
            // NaN marks a day without a value, so each part of the day's mark can be left out on
            // its own.
            std::vector<float> own(m_uiCategoriesCount, NAN);
            for (const SeriesPoint& point : SeriesPoints(series.get()))
                own[point.category] = point.value;
            values.push_back(std::move(own));
        }
        auto y = [&](float v) {
            const double at = r.y + r.height * ValuePosition(v);
            return std::clamp(std::isfinite(at) ? at : 0.0, -kFarOut, kFarOut);
        };
        auto* stock = DynamicCast<DML_21_2_stockChart>(element);
        // High-low lines are drawn when asked for, and also when there are no up-down bars, so the
        // chart is not left empty.
        const bool lines = !stock || stock->m_pHiLowLines || !stock->m_pUpDownBars;
        canvas.setLineWidth(m_fScaleFactor);
        canvas.setStrokeColorR(0x000000FF);
        const double cell = r.width / m_uiCategoriesCount;
        for (uint32_t c = 0; c < m_uiCategoriesCount; ++c) {
            const double x = r.x + r.width * CategoryPosition(c);
            const float hi = values[high][c], lo = values[low][c];
            // A day missing its high or low has no line.
            if (lines && !std::isnan(hi) && !std::isnan(lo))
                canvas.drawLine({ x, y(lo) }, { x, y(hi) });
            // Bars need an opening value, so they appear only with four series and when the file
            // asks for them.
            if (count < 4 || !stock || !stock->m_pUpDownBars)
                continue;
            const float open = values[0][c], shut = values[close][c];
            if (std::isnan(open) || std::isnan(shut))
                continue;
            // The two values come in either order; the rectangle needs the upper one first. A day
            // without a change still gets a bar one unit high.
            const double top = std::min(y(open), y(shut)), bottom = std::max(y(open), y(shut));
            const QuvRect bar = { x - cell / 8, top, cell / 4, std::max(bottom - top, 1.0) };
            // A rising day is light, a falling one dark.
            canvas.setFillColorR(shut > open ? 0xC4C4C4FF : 0x808080FF);
            canvas.fillRect(bar);
            canvas.setStrokeColorR(0x7F7F7FFF);
            canvas.strokeRect(bar);
            // Set back for the next day's line, which shares the canvas colour.
            canvas.setStrokeColorR(0x000000FF);
        }
    }
    // The series themselves follow as lines, over the marks. Those whose outline has no fill show
    // nothing.
    DrawLines(canvas, chart, element);
}

// ---- 3-D bars ----

UIChartHelper::Polygon3D UIChartHelper::MakeFace(
    const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, uint32_t color, bool edged)
{
    Polygon3D face;
    face.p[0] = a;
    face.p[1] = b;
    face.p[2] = c;
    face.p[3] = d;
    // The corners must be given in the winding the culling expects; their order fixes the normal.
    // A triangle is passed with one corner twice.
    face.normal = FaceNormal({ a, b, c, d });
    face.centroid = Times(0.25f, Add(Add(a, b), Add(c, d)));
    face.color = color;
    face.edged = edged;
    return face;
}

UIChartHelper::Polygon3D UIChartHelper::MakeLine(const Vector3& a, const Vector3& b, uint32_t color)
{
    Polygon3D line;
    // A line is a polygon with its corners folded in pairs, so it can be sorted along with the
    // faces. The drawing uses only the first and the last corner. It has no normal and is not
    // culled.
    line.p[0] = line.p[1] = a;
    line.p[2] = line.p[3] = b;
    line.centroid = Times(0.5f, Add(a, b));
    line.color = color;
    line.line = true;
    return line;
}

Vector3 UIChartHelper::BarView(const KelmoChartBase* chart)
{
    // Bars and surfaces are turned by 20 degrees when the file does not say, pies by 0.
    const ViewAngles view = ViewAnglesOf(chart, 20);
    return { float(view.rotY * kDegree), float(view.rotX * kDegree), view.perspective };
}

// Projects the eight corners of a solid and answers an offset and a scale that GetProjectedPoint
// applies to points of the same camera. Corners that do not project are passed over.
QuvRect UIChartHelper::Get2DBoundingBox(const Vector3& corner, const Vector3& size, const Camera& camera)
{
    float minX = 1, minY = 1, maxX = 0, maxY = 0;
    // The three bits of the counter choose the near or the far side in x, y and z.
    for (uint32_t i = 0; i < 8; ++i) {
        const Vector3 at
            = { corner.x + (i & 1 ? size.x : 0), corner.y + (i & 2 ? size.y : 0), corner.z + (i & 4 ? size.z : 0) };
        const Vector2 seen = p3Dto2D(at, camera);
        if (!std::isfinite(seen.x) || !std::isfinite(seen.y))
            continue;
        minX = std::min(minX, seen.x);
        minY = std::min(minY, seen.y);
        maxX = std::max(maxX, seen.x);
        maxY = std::max(maxY, seen.y);
    }
    const float kx = 1 / (maxX - minX), ky = 1 / (maxY - minY);
    // Both directions end up with the same scale: an extent of 2 by 1 has the factors 0.5 and 1,
    // the second is halved, and both are 0.5. This keeps the solid's proportions.
    const float fx = kx >= ky ? std::fabs((maxX - minX) / (maxY - minY)) : 1;
    const float fy = ky >= kx ? std::fabs((maxY - minY) / (maxX - minX)) : 1;
    QuvRect box = { (1 - fx) / 2 - minX, (1 - fy) / 2 - minY, fx * kx, fy * ky };
    // A box seen edge on (or not at all) keeps the plain square.
    if (!std::isfinite(box.x + box.y + box.width + box.height) || !(box.width > 0) || !(box.height > 0))
        box = { 0, 0, 1, 1 };
    return box;
}

// An eye inside the solid would see faces behind it projected wrongly. It is moved along the
// normal to a tenth beyond the farthest corner when it stands closer than that; an eye far enough
// away is not touched. Only the eye changes, so plane and axes stay as they were.
void UIChartHelper::KeepEyeOutside(Camera& camera, const Vector3& corner, const Vector3& size)
{
    float farthest = -INFINITY;
    for (uint32_t i = 0; i < 8; ++i) {
        const Vector3 at
            = { corner.x + (i & 1 ? size.x : 0), corner.y + (i & 2 ? size.y : 0), corner.z + (i & 4 ? size.z : 0) };
        farthest = std::max(farthest, Dot(camera.normal, Sub(at, camera.plane)));
    }
    const float distance = Dot(camera.normal, Sub(camera.eye, camera.plane));
    if (std::isfinite(farthest) && distance < farthest + 0.1f)
        camera.eye = Add(camera.plane, Times(farthest + 0.1f, camera.normal));
}

QuvPoint UIChartHelper::GetProjectedPoint(const Vector3& point) const
{
    const Vector2 at = p3Dto2D(point, m_barCamera);
    const QuvRect& r = m_plotAreaRect;
    // The camera's coordinates are shifted and scaled by the box and then spread over the plot
    // area, in the same way for faces, gridlines and labels, so that they stay together.
    return { r.x + r.width * m_box.width * (m_box.x + at.x), r.y + r.height * m_box.height * (m_box.y + at.y) };
}

QuvPoint UIChartHelper::ThroughCamera(double x, double y, float z) const
{
    const QuvRect& r = m_plotAreaRect;
    // For a flat chart, or a plot area without size, the point is returned as it came, so callers
    // need no branch of their own.
    if (!m_bBars3D || !(r.width > 0) || !(r.height > 0))
        return { x, y };
    return GetProjectedPoint({ float((x - r.x) / r.width), float((y - r.y) / r.height), z });
}

// Adds the faces of one solid to the list: a box, a cylinder, a cone, a pyramid or a cut cone in a
// stack. The coordinates are fractions of the plot area with y downwards, so the base side w0 is
// the larger one. The corner order of each face matters to the culling.
void UIChartHelper::ConstructBar(std::vector<Polygon3D>& out, const BarSolid& bar)
{
    // Built standing up; a horizontal bar is the same solid turned a
    // quarter round the front, its base on the left.
    auto at = [&bar](float x, float y, float z) {
        return bar.horizontal ? Vector3 { 1 - y, x, z } : Vector3 { x, y, z };
    };
    const uint32_t color = bar.color;
    const float u0 = bar.a0, u1 = bar.a1, w0 = bar.p, w1 = bar.q, z0 = bar.z0, z1 = bar.z1;
    // The faces of the bar's own fill take its gradient, along the range
    // when one is given; the edges keep the colour.
    auto face = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, bool edged,
                    const Vector3* from = nullptr, const Vector3* to = nullptr) {
        // Caps and other edged faces stay in the plain colour; only faces of the bar's body carry
        // the gradient.
        out.push_back(MakeFace(a, b, c, d, color, edged));
        if (edged || !bar.gradient)
            return;
        Polygon3D& made = out.back();
        made.gradient = bar.gradient;
        if (from && to) {
            made.ranged = true;
            made.from = *from;
            made.to = *to;
        }
    };
    if (bar.shape == 0) {
        // Pieces from the base side to the far end, cut where other bars end.
        std::vector<float> ends = { w0 };
        for (float cut : bar.cuts)
            if (cut < ends.back() && cut > w1)
                ends.push_back(cut);
        ends.push_back(w1);
        // A gradient runs down the whole bar on the screen, also when it is
        // cut: along the value extent standing up, across the bar lying.
        const float um = (u0 + u1) / 2, zm = (z0 + z1) / 2;
        for (size_t k = 0; k + 1 < ends.size(); ++k) {
            const float yA = ends[k], yB = ends[k + 1], ym = (yA + yB) / 2;
            Vector3 from[2], to[2];
            for (uint32_t side = 0; side < 2; ++side) {
                const float z = side ? z1 : z0;
                // The gradient's ends are those of the whole bar, not of the piece, so
                // neighbouring pieces continue each other's colours.
                from[side] = bar.horizontal ? at(u0, ym, z) : at(um, w1, z);
                to[side] = bar.horizontal ? at(u1, ym, z) : at(um, w0, z);
            }
            const Vector3 leftFrom = at(u0, w1, zm), leftTo = at(u0, w0, zm);
            const Vector3 rightFrom = at(u1, w1, zm), rightTo = at(u1, w0, zm);
            // Front, back and the two sides of this piece, then outside the loop the base and the
            // end. Cutting the walls lets the depth sort place a long bar piece by piece against
            // its neighbours.
            face(at(u0, yA, z0), at(u0, yB, z0), at(u1, yB, z0), at(u1, yA, z0), false, &from[0], &to[0]);
            face(at(u0, yB, z1), at(u0, yA, z1), at(u1, yA, z1), at(u1, yB, z1), false, &from[1], &to[1]);
            face(at(u0, yA, z1), at(u0, yB, z1), at(u0, yB, z0), at(u0, yA, z0), bar.horizontal, &leftFrom, &leftTo);
            face(at(u1, yA, z0), at(u1, yB, z0), at(u1, yB, z1), at(u1, yA, z1), bar.horizontal, &rightFrom, &rightTo);
        }
        face(at(u0, w0, z1), at(u0, w0, z0), at(u1, w0, z0), at(u1, w0, z1), true);
        face(at(u0, w1, z0), at(u0, w1, z1), at(u1, w1, z1), at(u1, w1, z0), true);
        return;
    }
    const float r = (u1 - u0) / 2, axis = u0 + r;
    // Points of a circle round the bar's axis, at depth 0 in the middle of the solid. A lying bar
    // turns them through at like the corners of a box.
    auto ring = [&](double angle, float radius, float y) {
        return at(axis + radius * float(std::cos(angle)), y, radius * float(std::sin(angle)));
    };
    // A lying round or pointed bar's sides run their gradient across it at
    // the middle of its length; standing, down each face.
    const Vector3 sideFrom = at(u0 - r, (w0 + w1) / 2, -r), sideTo = at(u0 + r, (w0 + w1) / 2, -r);
    const Vector3* rangeFrom = bar.horizontal ? &sideFrom : nullptr;
    const Vector3* rangeTo = bar.horizontal ? &sideTo : nullptr;
    if (bar.shape == 3) {
        // A thirtieth of a full turn, so the thirty bands close the cylinder.
        constexpr float kStep = 0.20943952f;
        float a = 0;
        for (uint32_t k = 0; k < 30; ++k, a += kStep) {
            const float b = a + kStep;
            // The end is a fan of triangles, each with its last corner given twice; FaceNormal
            // handles that.
            face(ring(b, r, w1), ring(a, r, w1), at(axis, w1, 0), at(axis, w1, 0), true);
            face(ring(a, r, w0), ring(a, r, w1), ring(b, r, w1), ring(b, r, w0), false, rangeFrom, rangeTo);
            face(ring(a, r, w0), ring(b, r, w0), at(axis, w0, 0), at(axis, w0, 0), false);
        }
        return;
    }
    // Shapes other than these add no faces.
    if (bar.shape != 1 && bar.shape != 4)
        return;
    // A cone and a pyramid are the same solid with 30 and 4 sides. Starting at an eighth of a turn
    // puts the pyramid's edges at the corners, so its sides face front, back, left and right.
    const uint32_t n = bar.shape == 4 ? 4 : 30;
    const double step = 6.28318530717958 / n;
    double a = 0.7853982;
    for (uint32_t k = 0; k < n; ++k, a += step) {
        const double b = a + step;
        if (bar.frustum) {
            // In a stack the piece is cut at both ends: its radii are the fractions found in
            // AddBar3D, and the pieces above go on from them to the point.
            const float rB = r * bar.baseRadius, rT = r * bar.endRadius;
            face(ring(a, rB, w0), ring(a, rT, w1), ring(b, rT, w1), ring(b, rB, w0), bar.horizontal);
            face(ring(a, rB, w0), ring(b, rB, w0), at(axis, w0, 0), at(axis, w0, 0), false);
        } else {
            face(ring(a, r, w0), at(axis, w1, 0), ring(b, r, w0), ring(b, r, w0), false, rangeFrom, rangeTo);
            face(ring(a, r, w0), ring(b, r, w0), at(axis, w0, 0), at(axis, w0, 0), false);
        }
    }
}

// Describes one bar as a solid and hands it on. along and across are the fractions from the flat
// computation, values the sorted distinct values of the element for the cuts, and total the
// stack's sum, or 0 when the bar stands alone.
void UIChartHelper::AddBar3D(const DML_21_2_chart_Base* element, uint32_t index, const Bar& bar, const Vector2& along,
    const Vector2& across, float start, float end, float total, const std::vector<float>& values)
{
    // So many faces are not worth cutting further: past this the bars
    // stand whole.
    constexpr size_t kMaxFaces = 200000;
    constexpr size_t kMaxCuts = 64;
    BarSolid solid;
    solid.horizontal = m_bHorizontal;
    solid.color = bar.color;
    solid.gradient = bar.gradient;
    solid.a0 = across.x;
    solid.a1 = across.x + across.y;
    // Seen standing up, the base side is the larger coordinate.
    solid.p = m_bHorizontal ? 1 - along.y : along.x;
    // along has the larger fraction in x. For lying bars the fractions run from the left, so they
    // are turned round to keep the base at the larger coordinate.
    solid.q = m_bHorizontal ? 1 - along.x : along.y;
    // Half the box's depth, centred on its middle. Each further element is a thousandth nearer to
    // the front, so that faces of two elements do not lie in one plane.
    solid.z0 = float(-0.25 * double(m_fDepth) - 0.001 * double(index));
    solid.z1 = float(double(solid.z0) + 0.5 * double(m_fDepth));
    const DML_21_2_shape* shape = nullptr;
    // A series' own shape comes before the chart's. Without either the bar is a box, shape 0.
    if (auto* own = DynamicCast<DML_21_2_ser_Bar>(element->m_pSers[bar.index].get()); own && own->m_pShape)
        shape = own->m_pShape.get();
    else if (auto* chart3D = DynamicCast<DML_21_2_bar3DChart>(element); chart3D && chart3D->m_pShape)
        shape = chart3D->m_pShape.get();
    solid.shape = shape ? shape->m_eShape : 0;
    // Stacked with other series: a cone or pyramid narrows over the whole
    // stack, to a point at the category's total.
    if (total > 0 && (solid.shape == 1 || solid.shape == 4)) {
        solid.frustum = true;
        // The radius falls evenly from the whole at the base of the stack to nothing at the total:
        // a piece from 20 to 50 of 100 has the radii 0.8 and 0.5.
        solid.baseRadius = std::clamp(1 - std::fabs(start) / total, 0.0f, 1.0f);
        solid.endRadius = std::clamp(1 - std::fabs(end) / total, 0.0f, 1.0f);
        // A negative piece has its base and its end on the other sides, so the radii change
        // places.
        if (bar.value < 0)
            std::swap(solid.baseRadius, solid.endRadius);
    }
    const float minimum = m_bHorizontal ? m_fGridHorMinValue : m_fGridVerMinValue;
    const float length = m_bHorizontal ? m_fGridHorLength : m_fGridVerLength;
    if (solid.shape == 0 && !m_bStacked && length > 0 && m_polygons.size() < kMaxFaces) {
        // Rising values come from the base side onwards.
        for (float v : values) {
            // Turned into the coordinates of the solid, a larger value lies at a smaller fraction;
            // with the values sorted upwards the cuts come in the falling order ConstructBar asks
            // for.
            const float cut = 1 - (v - minimum) / length;
            if (cut < solid.p && cut > solid.q)
                solid.cuts.push_back(cut);
        }
        // With too many cuts the bar is left whole rather than cut at some arbitrary ones.
        if (solid.cuts.size() > kMaxCuts)
            solid.cuts.clear();
    }
    ConstructBar(m_polygons, solid);
}

// Gives the polygons in painting order. Each list is sorted by itself, farthest first, and the
// lists follow one another as given, so a whole list lies in front of the one before it. The
// pointers refer to the caller's lists, which must not change while the result is in use.
std::vector<std::pair<float, const UIChartHelper::Polygon3D*>> UIChartHelper::DepthOrder(
    const std::vector<const std::vector<Polygon3D>*>& lists, const Vector3& eye, bool cull)
{
    std::vector<std::pair<float, const Polygon3D*>> order;
    size_t total = 0;
    for (const std::vector<Polygon3D>* list : lists)
        total += list->size();
    order.reserve(total);
    for (const std::vector<Polygon3D>* list : lists) {
        const size_t from = order.size();
        for (const Polygon3D& polygon : *list) {
            const Vector3 toEye = Sub(eye, polygon.centroid);
            // A face is hidden when its normal does not point away from the eye, the same rule as
            // for pies. Lines are seen from both sides.
            if (cull && !polygon.line && Dot(polygon.normal, Unit(toEye)) >= 0)
                continue;
            order.push_back({ std::sqrt(Dot(toEye, toEye)), &polygon });
        }
        // Only the part added for this list is sorted. Stable, so faces at equal distance keep the
        // order in which they were built.
        std::stable_sort(order.begin() + std::ptrdiff_t(from), order.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    return order;
}

// Paints the walls' gridlines, the solids or the surface, and then the axis lines at the front, in
// that order. Solids come from BuildBars; lines are made here for each drawing, as they depend on
// the canvas size and the colours.
void UIChartHelper::DrawBars3D(QuvCanvas& canvas)
{
    const QuvRect& r = m_plotAreaRect;
    const float s = m_fScaleFactor;
    // A surface's box runs from the front at 0 to the back at 1.
    const float zf = m_bSurface ? 0.0f : -m_fDepth / 2, zb = m_bSurface ? 1.0f : m_fDepth / 2,
                depth = m_bSurface ? 1.0f : m_fDepth;
    std::vector<Polygon3D> frame;
    // Gridlines on the back wall and on the side wall (lines across) or
    // the floor (lines down), each cut in four so that the sort can put the
    // bars in front of or behind each piece.
    // The gridlines' own dashes, as the flat grid draws them.
    std::shared_ptr<const std::vector<float>> dashes;
    // The dashes of the axis at hand are shared by its pieces, so gridColor must run before the
    // lines of an axis are made.
    auto gridLine = [&](const Vector3& a, const Vector3& b, uint32_t color) {
        Polygon3D line = MakeLine(a, b, color);
        line.dashes = dashes;
        frame.push_back(line);
    };
    auto across = [&](float y, uint32_t color) {
        for (uint32_t j = 0; j < 4; ++j)
            gridLine({ 0.25f * j, y, zb }, { 0.25f * (j + 1), y, zb }, color);
        for (uint32_t j = 0; j < 4; ++j)
            gridLine({ 0, y, zf + depth * 0.25f * j }, { 0, y, zf + depth * 0.25f * (j + 1) }, color);
    };
    auto down = [&](float x, uint32_t color) {
        for (uint32_t j = 0; j < 4; ++j)
            gridLine({ x, 0.25f * j, zb }, { x, 0.25f * (j + 1), zb }, color);
        for (uint32_t j = 0; j < 4; ++j)
            gridLine({ x, 1, zf + depth * 0.25f * j }, { x, 1, zf + depth * 0.25f * (j + 1) }, color);
    };
    // Answers whether lines are to be drawn and leaves the dashes behind for gridLine. They are
    // cleared first, so the second axis does not inherit those of the first.
    auto gridColor = [&](const DML_21_2_Base* axis, uint32_t* color) {
        dashes = nullptr;
        const XMLTag* line = nullptr;
        if (!GridlineLook(axis, color, &line))
            return false;
        if (std::vector<float> own = LineDashes(line, 0.75f * s); !own.empty())
            dashes = std::make_shared<const std::vector<float>>(std::move(own));
        return (*color & 0xFF) != 0;
    };
    // Fractions along the value steps, and the category edges.
    const float divisions = m_bHorizontal ? m_fGridHorDivisions : m_fGridVerDivisions;
    // The same count as on a flat grid, except that without usable divisions there are no lines at
    // all.
    const uint32_t steps = divisions > 0 && divisions <= kMaxDivisions ? uint32_t(divisions + 0.0001f) : 0;
    const uint32_t count = std::min<uint32_t>(m_uiCategoriesCount, kMaxCategories);
    // A surface's categories stand on the edges: one cell fewer.
    const uint32_t cells = m_bSurface ? (count > 1 ? count - 1 : 0) : count;
    std::vector<float> valueStops, categoryStops;
    for (uint32_t i = 0; i <= steps && steps; ++i)
        valueStops.push_back(float(double(i) / divisions));
    for (uint32_t i = 0; i <= cells && cells; ++i)
        categoryStops.push_back(float(double(i) / cells));
    uint32_t color = 0;
    if (gridColor(m_pValAx, &color))
        for (float f : valueStops)
            m_bHorizontal ? down(f, color) : across(1 - f, color);
    if (gridColor(m_pCatAx, &color))
        for (float f : categoryStops)
            m_bHorizontal ? across(f, color) : down(f, color);
    // The category axis at zero along the front and back along the right
    // (the top) side; the other axis's line and the ticks at the front.
    std::vector<Polygon3D> front;
    const float minimum = m_bHorizontal ? m_fGridHorMinValue : m_fGridVerMinValue;
    const float length = m_bHorizontal ? m_fGridHorLength : m_fGridVerLength;
    // Zero's place on the value axis, held to the box, as for the flat axis.
    const float zero = length > 0 ? std::clamp(-minimum / length, 0.0f, 1.0f) : 0;
    if (!AxisDeleted(m_pCatAx)) {
        if (m_bHorizontal) {
            front.push_back(MakeLine({ zero, 0, zf }, { zero, 1, zf }, 0xBFBFBFFF));
            front.push_back(MakeLine({ zero, 0, zb }, { zero, 0, zf }, 0xBFBFBFFF));
        } else {
            front.push_back(MakeLine({ 0, 1 - zero, zf }, { 1, 1 - zero, zf }, 0xBFBFBFFF));
            front.push_back(MakeLine({ 1, 1 - zero, zb }, { 1, 1 - zero, zf }, 0xBFBFBFFF));
        }
    }
    const bool ticks = TickMarksShown(m_pValAx);
    // Ticks are 3 units long on the canvas; divided by the plot area's sides they become fractions
    // of the box, which the camera then projects with the rest.
    const float tx = r.width > 0 ? float(3 * s / r.width) : 0, ty = r.height > 0 ? float(3 * s / r.height) : 0;
    const DML_21_2_Base* vertical = m_bHorizontal ? m_pCatAx : m_pValAx;
    const DML_21_2_Base* horizontal = m_bHorizontal ? m_pValAx : m_pCatAx;
    if (!AxisDeleted(vertical) && AxisLineColor(vertical, &color)) {
        front.push_back(MakeLine({ 0, 0, zf }, { 0, 1, zf }, color));
        if (ticks)
            for (float f : m_bHorizontal ? categoryStops : valueStops)
                front.push_back(MakeLine({ -tx, 1 - f, zf }, { 0, 1 - f, zf }, color));
    }
    if (ticks && !AxisDeleted(horizontal) && AxisLineColor(horizontal, &color))
        for (float f : m_bHorizontal ? valueStops : categoryStops)
            front.push_back(MakeLine({ f, 1, zf }, { f, 1 + ty, zf }, color));
    // The walls' lines lie behind every bar and the front's before them all:
    // each set is painted on its own, so that a line is never sorted over a
    // bar by the middle of a long face. A surface is seen from both sides:
    // none of its faces is culled.
    const std::vector<std::pair<float, const Polygon3D*>> order
        = DepthOrder({ &frame, &m_polygons, &front }, m_barCamera.eye, !m_bSurface);
    const Vector3 light = Sub(Sub(m_barCamera.plane, m_barCamera.x), m_barCamera.y);
    // A fixed direction for all faces, so equal faces have equal shades wherever they stand.
    const Vector3 toLight = Sub({ 0.5f, 0.5f, 0 }, light);
    canvas.setLineWidth(s);
    for (const auto& [distance, polygon] : order) {
        QuvPoint at[4];
        bool finite = true;
        for (uint32_t k = 0; k < 4; ++k) {
            at[k] = GetProjectedPoint(polygon->p[k]);
            finite = finite && std::isfinite(at[k].x) && std::isfinite(at[k].y) && std::fabs(at[k].x) <= kFarOut
                && std::fabs(at[k].y) <= kFarOut;
        }
        // A face with a corner out of range is left out whole; the other faces are still drawn.
        if (!finite)
            continue;
        Ref<QuvPath> path = canvas.makePath();
        path->moveTo(float(at[0].x), float(at[0].y));
        if (polygon->line) {
            // A line's two ends are the first and the last corner.
            path->lineTo(float(at[3].x), float(at[3].y));
            canvas.saveState();
            canvas.setLineWidth(0.75f * s);
            canvas.setStrokeColorR(polygon->color);
            if (polygon->dashes)
                canvas.setLineDash(0, polygon->dashes->data(), polygon->dashes->size());
            canvas.strokePath(path.get());
            if (polygon->dashes)
                canvas.setLineDash(0, nullptr, 0);
            canvas.restoreState();
            continue;
        }
        for (uint32_t k = 1; k < 4; ++k)
            path->lineTo(float(at[k].x), float(at[k].y));
        // Only edged faces are closed, so the others have no stroke along their last edge, where
        // the next piece joins.
        if (polygon->edged)
            path->closeSubPath();
        // One light, not bounded to a range; each channel cut to a byte.
        const float k = 0.8f + float(0.19999999999999996 * double(Dot(polygon->normal, toLight)));
        auto channel = [k](uint32_t value) {
            const double v = std::clamp(double(k * (float(value & 0xFF) / 255.0f)), 0.0, 1.0) * 255;
            return uint32_t(std::isfinite(v) ? v : 0);
        };
        if (polygon->gradient) {
            Vector3 from = polygon->from, to = polygon->to;
            // Faces without a range take their own highest and lowest corner; y grows downwards,
            // so the smallest y is the top.
            if (!polygon->ranged) {
                // Down the face, from its highest corner to its lowest.
                float low = polygon->p[0].y, high = low, x = 0, z = 0;
                for (const Vector3& p : polygon->p) {
                    low = std::min(low, p.y);
                    high = std::max(high, p.y);
                    x += p.x / 4;
                    z += p.z / 4;
                }
                from = { x, low, z };
                to = { x, high, z };
            }
            QuvPoint start = GetProjectedPoint(from), end = GetProjectedPoint(to);
            if (!(std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(end.x) && std::isfinite(end.y)))
                continue;
            // A bar far outside the scale may end beyond the canvas range; the clamp keeps the
            // gradient's direction roughly and its numbers usable.
            for (QuvPoint* point : { &start, &end }) {
                point->x = std::clamp(point->x, -kFarOut, kFarOut);
                point->y = std::clamp(point->y, -kFarOut, kFarOut);
            }
            FillWithGradient(canvas, path.get(), *polygon->gradient, k, start, end);
            continue;
        }
        const uint32_t c = polygon->color;
        const uint32_t shaded
            = (channel(c >> 24) << 24) | (channel(c >> 16) << 16) | (channel(c >> 8) << 8) | (c & 0xFF);
        // Its own colour round its edges closes the seams between faces.
        canvas.setFillColorR(shaded);
        canvas.fillPath(path.get());
        canvas.setStrokeColorR(shaded);
        canvas.strokePath(path.get());
    }
}

} // namespace kelmo

// ---- Surfaces ----

namespace kelmo {

namespace {

// The y of band j's lower edge (j from 0) and so of band j - 1's upper one.
float BandEdge(uint32_t j)
{
    // The five bands split the height evenly: band 0 lies at the bottom between 1 and 0.8, band 4
    // at the top between 0.2 and 0.
    return 1.0f - float(j) / 5.0f;
}

// Whether p lies on the line through d0 and d1 seen from above (x and z),
// within a ten-thousandth of a cell.
bool OnDiagonal(const Vector3& p, const Vector3& d0, const Vector3& d1)
{
    const float dx = d1.x - d0.x, dz = d1.z - d0.z;
    // The cross product of the direction and the offset is zero on the line. It is compared with
    // the cell's area, so the tolerance does not depend on the number of cells.
    const float cross = dx * (p.z - d0.z) - dz * (p.x - d0.x);
    return std::fabs(cross) <= 1e-4f * std::fabs(dx * dz);
}

// The polygon's part on the side of the plane y = at that keeps says.
template <typename Keeps> std::vector<Vector3> ClipAtHeight(const std::vector<Vector3>& in, float at, Keeps keeps)
{
    std::vector<Vector3> out;
    // Walks the polygon's edges: corners on the kept side are copied, and where an edge crosses
    // the plane the crossing is added. The result may be empty, or hold a corner twice when one
    // lies exactly on the plane.
    for (size_t i = 0; i < in.size(); ++i) {
        const Vector3& p = in[i];
        const Vector3& q = in[(i + 1) % in.size()];
        const bool pIn = keeps(p.y), qIn = keeps(q.y);
        if (pIn)
            out.push_back(p);
        if (pIn != qIn) {
            const float t = (at - p.y) / (q.y - p.y);
            // The height is set to the plane's own value instead of being computed, so that
            // neighbouring bands meet without a gap.
            out.push_back({ p.x + t * (q.x - p.x), at, p.z + t * (q.z - p.z) });
        }
    }
    return out;
}

} // namespace

float UIChartHelper::SurfaceHeight(float value, float minimum, float length)
{
    // Without a usable scale the surface is either at the top or at the bottom. Otherwise the
    // minimum is at 1 and the maximum at 0, as heights run down.
    if (!(length > 0) || !std::isfinite(length))
        return value > minimum ? 0.0f : 1.0f;
    return 1 - (value - minimum) / length;
}

// Adds the part of one triangle that lies in one colour band, as faces or, for a wireframe, as
// lines. d0 and d1 are the ends of the cell's diagonal, which is only a cut of the computation and
// must not be drawn. Bands past the fifth add nothing.
void UIChartHelper::AddSurfaceBand(std::vector<Polygon3D>& out, const Vector3 (&corners)[3], uint32_t band,
    bool wireframe, const Vector3& d0, const Vector3& d1)
{
    if (band > 4)
        return;
    const float a = BandEdge(band), b = BandEdge(band + 1);
    const uint32_t color = kSurfaceBands[band];
    std::vector<Vector3> points;
    // A level triangle lies in one plane, so clipping could give it to two bands or to none. The
    // test takes the lower edge in and leaves the upper out, except for the top band, which has no
    // band above.
    if (corners[0].y == corners[1].y && corners[1].y == corners[2].y) {
        // Level: whole, in the one band holding its height.
        const float y = corners[0].y;
        if (!(y <= a && (y > b || (band == 4 && y >= b))))
            return;
        points.assign(corners, corners + 3);
    } else {
        // First everything above the band's lower edge, then from that everything below its upper
        // one; larger y is lower.
        points = ClipAtHeight({ corners[0], corners[1], corners[2] }, a, [a](float y) { return y <= a; });
        points = ClipAtHeight(points, b, [b](float y) { return y >= b; });
        // Clipping through a corner repeats it. Repeats are removed, also between the last and the
        // first, so that normals and line pieces have a length.
        std::vector<Vector3> distinct;
        for (const Vector3& p : points)
            if (distinct.empty() || !Same(p, distinct.back()))
                distinct.push_back(p);
        while (distinct.size() > 1 && Same(distinct.front(), distinct.back()))
            distinct.pop_back();
        points = std::move(distinct);
        if (points.size() < 3)
            return;
        float low = points[0].y, high = points[0].y;
        for (const Vector3& p : points) {
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        // A part without height is only an edge on the border of the band; the neighbouring band
        // has the area.
        if (!(high > low))
            return;
    }
    // Clockwise seen from above, so that every face's normal points the
    // same way.
    float twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3& p = points[i];
        const Vector3& q = points[(i + 1) % points.size()];
        // The sum is twice the signed area over x and z. Its sign tells the direction of the
        // corners, which is turned when it is positive.
        twice += p.x * q.z - q.x * p.z;
    }
    if (twice > 0)
        std::reverse(points.begin(), points.end());
    const size_t n = points.size();
    if (wireframe) {
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = points[i];
            const Vector3& q = points[(i + 1) % n];
            // Lines along the diagonal are left out, so the mesh shows the cells and the borders
            // between bands but not the triangles.
            if (OnDiagonal(p, d0, d1) && OnDiagonal(q, d0, d1))
                continue;
            out.push_back(MakeLine(p, q, color));
        }
        return;
    }
    // A triangle cut by two parallel planes has five corners at most, so one face of four and a
    // triangle are enough. A missing fourth corner is filled with the first.
    out.push_back(MakeFace(points[0], points[1], points[2], n > 3 ? points[3] : points[0], color));
    if (n == 5)
        out.push_back(MakeFace(points[3], points[4], points[0], points[0], color));
}

// Covers the grid of heights with two triangles per cell and each triangle with its bands. The
// first index runs over the series, from front to back, the second over the categories. Rows may
// be shorter than the longest; what is missing counts as no value.
void UIChartHelper::ConstructSurface(
    std::vector<Polygon3D>& out, const std::vector<std::vector<float>>& heights, bool wireframe)
{
    const size_t S = heights.size();
    size_t C = 0;
    for (const std::vector<float>& row : heights)
        C = std::max(C, row.size());
    // A surface needs at least two series and two categories. The product is taken in 64 bits, so
    // large counts cannot wrap below the limit.
    if (S < 2 || C < 2 || uint64_t(S - 1) * uint64_t(C - 1) > kMaxSurfaceCells)
        return;
    auto at = [&](size_t n, size_t i) {
        const float y = i < heights[n].size() ? heights[n][i] : NAN;
        return Vector3 { float(double(i) / double(C - 1)), y, float(double(n) / double(S - 1)) };
    };
    for (size_t n = 0; n + 1 < S; ++n) {
        for (size_t i = 0; i + 1 < C; ++i) {
            const Vector3 p00 = at(n, i), p01 = at(n, i + 1), p10 = at(n + 1, i), p11 = at(n + 1, i + 1);
            // One missing corner leaves the whole cell open; adding the four heights tests them
            // together.
            if (!std::isfinite(p00.y + p01.y + p10.y + p11.y))
                continue;
            // Cut along the diagonal whose ends stand higher on average
            // (heights run down as values rise).
            const bool main = p00.y + p11.y <= p10.y + p01.y;
            // With the main diagonal the triangles are 00, 10, 11 and 00, 11, 01; with the other
            // 10, 01, 00 and 10, 11, 01. Both pairs share the diagonal as an edge, so the halves
            // fit together.
            const Vector3 first[3] = { main ? p00 : p10, main ? p10 : p01, main ? p11 : p00 };
            const Vector3 second[3] = { main ? p00 : p10, p11, p01 };
            const Vector3& d0 = main ? p00 : p10;
            const Vector3& d1 = main ? p11 : p01;
            // Each triangle is offered to all five bands, and a band that it does not touch adds
            // nothing.
            for (uint32_t band = 0; band < 5; ++band) {
                AddSurfaceBand(out, first, band, wireframe, d0, d1);
                AddSurfaceBand(out, second, band, wireframe, d0, d1);
            }
        }
    }
}

void UIChartHelper::BuildSurface(const KelmoChartBase* chart, const DML_21_2_chart_Base* element)
{
    const size_t categories = std::min<uint32_t>(m_uiCategoriesCount, kMaxCategories);
    const size_t S = element->m_pSers.size();
    // The same limits as in ConstructSurface, tested before the heights are allocated.
    if (S < 2 || categories < 2 || uint64_t(S - 1) * uint64_t(categories - 1) > kMaxSurfaceCells)
        return;
    // NaN stands for a missing value and leaves holes instead of falling to the minimum.
    std::vector<std::vector<float>> heights(S, std::vector<float>(categories, NAN));
    for (size_t n = 0; n < S; ++n) {
        const DML_21_2_ser_Base* series = element->m_pSers[n].get();
        for (uint32_t k = 0;; ++k) {
            const float v = float(GetDataValueFromSeries(series, k));
            if (v == kNoData)
                break;
            const uint32_t c = GetDataIndexFromSeries(series, k);
            // Heights are fractions of the vertical scale, so LoadScale must have run for this
            // element, and a changed scale needs the surface built again.
            if (c < categories)
                heights[n][c] = SurfaceHeight(v, m_fGridVerMinValue, m_fGridVerLength);
        }
    }
    bool wireframe = false;
    // The chart object's own setting comes first, and the file's flag is asked only when the chart
    // is of another class.
    if (auto* surface = DynamicCast<KelmoSurfaceChart>(chart))
        wireframe = surface->GetWireframe();
    else if (auto* own = DynamicCast<DML_21_2_surface_chart_Base>(element); own && own->m_pWireframe)
        wireframe = own->m_pWireframe->m_bWireframe;
    ConstructSurface(m_polygons, heights, wireframe);
}

} // namespace kelmo
