/*
 * Writes fill, outline and line-end edits in two steps: find or make the properties element (and
 * the "ln" in it), then set the wanted child at the place the order tables give. Numbers that an
 * edit refuses are tested before the first step, so a refused edit adds no empty elements. No
 * state is held between calls; a caller that wants to go back takes a copy with Keep before the
 * edit and hands it to Restore.
 */
#include "Engine/OpenXMLReaderWriter/DrawingMLShapeEdits.h"

#include "Engine/OfficeBinary/OfficeBinaryHelper.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// An initializer_list does not own its elements. At namespace scope the arrays last as long as the
// program, which the tables below and the references given out by the accessors rely on.
constexpr std::initializer_list<std::u16string_view> kShapeFillGroup
    = { u"noFill", u"solidFill", u"gradFill", u"blipFill", u"pattFill", u"grpFill" };
constexpr std::initializer_list<std::u16string_view> kShapeNonVisual
    = { u"nvSpPr", u"nvPicPr", u"nvCxnSpPr", u"nvGrpSpPr", u"nvGraphicFramePr" };
// One sequence serves shapes, pictures and groups, as entries a parent lacks are passed over. A
// new "spPr" in a shape holding "nvSpPr" and "txBody" goes before "txBody".
const DrawingMLPartXML::Order kShapeOrder = { kShapeNonVisual, { u"blipFill" }, { u"spPr", u"grpSpPr", u"xfrm" },
    { u"style" }, { u"txBody" }, { u"extLst" } };
// The fill belongs between geometry and outline: with "xfrm" and "ln" present, a new "solidFill"
// lands between them.
const DrawingMLPartXML::Order kPropertiesOrder = { { u"xfrm" }, { u"custGeom", u"prstGeom" }, kShapeFillGroup,
    { u"ln" }, { u"effectLst", u"effectDag" }, { u"scene3d" }, { u"sp3d" }, { u"extLst" } };
const DrawingMLPartXML::Order kLineOrder = { kShapeFillGroup, { u"prstDash", u"custDash" },
    { u"round", u"bevel", u"miter" }, { u"headEnd" }, { u"tailEnd" }, { u"extLst" } };

bool HasNoProperties(std::u16string_view local)
{
    // A graphic frame carries its "xfrm" directly and AlternateContent only wraps other elements,
    // so a properties element made here would break the schema.
    return local == u"graphicFrame" || local == u"AlternateContent" || local == u"contentPart";
}

void SetAlpha(const DrawingMLPartXML& names, XMLTag& color, double opacity)
{
    // No order is passed, so a new alpha goes after the colour's other children; one already there
    // is reused.
    XMLTag* alpha = DrawingMLPartXML::GetOrCreate(color, names.A(u"alpha"));
    DrawingMLPartXML::SetAttribute(*alpha, u"val", DrawingMLShapeEdits::PercentageValue(opacity));
}

} // namespace

const DrawingMLPartXML::Order& DrawingMLShapeEdits::ShapeOrder()
{
    return kShapeOrder;
}

const DrawingMLPartXML::Order& DrawingMLShapeEdits::PropertiesOrder()
{
    return kPropertiesOrder;
}

const DrawingMLPartXML::Order& DrawingMLShapeEdits::LineOrder()
{
    return kLineOrder;
}

int64_t DrawingMLShapeEdits::PercentageValue(double fraction)
{
    // Catches NaN and infinity too, which have no integer value to convert to.
    if (!std::isfinite(fraction) || fraction <= 0)
        return 0;
    // The cap keeps the product at 1e14, well inside int64_t. Shares above 1 are not cut to 1 (1.5
    // gives 150000), and the cast drops the fraction: 0.123456 gives 12345.
    return static_cast<int64_t>(std::min(fraction, 1e9) * 100000.0);
}

XMLTag* DrawingMLShapeEdits::Properties(const DrawingMLPartXML& names, XMLTag& shape)
{
    std::u16string_view local = DrawingMLPartXML::Local(shape);
    if (HasNoProperties(local))
        return nullptr;
    return DrawingMLPartXML::GetOrCreate(shape, names.P(local == u"grpSp" ? u"grpSpPr" : u"spPr"), kShapeOrder);
}

XMLTag* DrawingMLShapeEdits::ExistingProperties(const DrawingMLPartXML& names, const XMLTag& shape)
{
    std::u16string_view local = DrawingMLPartXML::Local(shape);
    if (HasNoProperties(local))
        return nullptr;
    // The name has to be chosen as in Properties, or Keep and Restore would miss the element the
    // edits write to.
    return DrawingMLPartXML::Child(shape, names.P(local == u"grpSp" ? u"grpSpPr" : u"spPr"));
}

XMLTag* DrawingMLShapeEdits::Line(const DrawingMLPartXML& names, XMLTag& shape)
{
    // Tested before Properties is called, so that asking for a group's outline does not leave a
    // new "grpSpPr" behind.
    if (DrawingMLPartXML::Local(shape) == u"grpSp")
        return nullptr;
    XMLTag* properties = Properties(names, shape);
    return properties ? DrawingMLPartXML::GetOrCreate(*properties, names.A(u"ln"), kPropertiesOrder) : nullptr;
}

RefPtr<XMLTag> DrawingMLShapeEdits::Keep(const DrawingMLPartXML& names, XMLTag& shape)
{
    XMLTag* properties = ExistingProperties(names, shape);
    // Null also when the shape merely has no properties yet; there is then no copy to give to
    // Restore.
    if (!properties)
        return nullptr;
    return properties->Clone();
}

// Puts in a clone of kept, so the same copy can be restored again. Pointers got earlier from
// Properties or Line no longer lead into the shape afterwards.
bool DrawingMLShapeEdits::Restore(const DrawingMLPartXML& names, XMLTag& shape, const XMLTag& kept)
{
    XMLTag* properties = ExistingProperties(names, shape);
    const int32_t index = properties ? shape.GetSubTagIndex(properties) : -1;
    if (index < 0)
        return false;
    // In place: the white space around the element stays as it was.
    shape.ReplaceSubTagAtIndex(uint32_t(index), kept.Clone());
    return true;
}

bool DrawingMLShapeEdits::SetNoFill(const DrawingMLPartXML& names, XMLTag& shape)
{
    XMLTag* properties = Properties(names, shape);
    if (!properties)
        return false;
    names.WriteFill(*properties, u"noFill", kPropertiesOrder);
    return true;
}

bool DrawingMLShapeEdits::SetSolidFill(const DrawingMLPartXML& names, XMLTag& shape, uint32_t color, double opacity)
{
    // Tested first so that a NaN opacity does not make an empty "spPr".
    XMLTag* properties = std::isfinite(opacity) ? Properties(names, shape) : nullptr;
    if (!properties)
        return false;
    XMLTag* fill = names.WriteFill(*properties, u"solidFill", kPropertiesOrder);
    XMLTag* rgb = names.WriteRGB(*fill, color);
    // An opaque fill states no alpha, as the source of an opaque pick does.
    if (opacity >= 1) {
        std::u16string_view locals[] = { u"alpha" };
        // The colour element may be left from an earlier, translucent fill and still hold its
        // alpha.
        DrawingMLPartXML::RemoveChildren(*rgb, locals, nullptr);
    } else {
        SetAlpha(names, *rgb, opacity);
    }
    return true;
}

bool DrawingMLShapeEdits::SetNoLine(const DrawingMLPartXML& names, XMLTag& shape)
{
    XMLTag* line = Line(names, shape);
    if (!line)
        return false;
    // An explicit "noFill" is needed: without it the outline could still come from the shape's
    // style. Width and dash stay in the "ln".
    names.WriteFill(*line, u"noFill", kLineOrder);
    return true;
}

bool DrawingMLShapeEdits::SetLineWidth(const DrawingMLPartXML& names, XMLTag& shape, double width)
{
    // ST_LineWidth: 0 to 20116800 EMU.
    XMLTag* line = std::isfinite(width) && width >= 0 && width <= 1584 ? Line(names, shape) : nullptr;
    if (!line)
        return false;
    // 12700 EMU make a point: 0.75 gives 9525, and the largest width let through, 1584, gives
    // exactly 20116800.
    DrawingMLPartXML::SetAttribute(*line, u"w", static_cast<int64_t>(std::round(width * 12700.0)));
    return true;
}

bool DrawingMLShapeEdits::SetLineDash(const DrawingMLPartXML& names, XMLTag& shape, int style)
{
    XMLTag* line = Line(names, shape);
    if (!line)
        return false;
    static constexpr std::u16string_view kDashes[] = { u"solid", u"dot", u"dash", u"lgDash", u"sysDot" };
    static constexpr std::u16string_view kCustom[] = { u"custDash" };
    // Preset and custom dash are alternatives, and GetOrCreate looks for the one name only, so the
    // other is taken out first.
    DrawingMLPartXML::RemoveChildren(*line, kCustom, nullptr);
    XMLTag* dash = DrawingMLPartXML::GetOrCreate(*line, names.A(u"prstDash"), kLineOrder);
    // A style outside 1 to 4 reads as solid: 3 gives "lgDash", 9 gives "solid".
    DrawingMLPartXML::SetAttribute(*dash, u"val", kDashes[style >= 1 && style <= 4 ? style : 0]);
    return true;
}

bool DrawingMLShapeEdits::SetLineColor(const DrawingMLPartXML& names, XMLTag& shape, uint32_t color, double opacity)
{
    XMLTag* line = std::isfinite(opacity) ? Line(names, shape) : nullptr;
    if (!line)
        return false;
    XMLTag* fill = names.WriteFill(*line, u"solidFill", kLineOrder);
    // Unlike SetSolidFill, this writes the alpha at full opacity too, as 100000.
    SetAlpha(names, *names.WriteRGB(*fill, color), opacity);
    return true;
}

bool DrawingMLShapeEdits::SetLineEnd(
    const DrawingMLPartXML& names, XMLTag& shape, std::u16string_view which, int style, double width, double length)
{
    XMLTag* line = Line(names, shape);
    if (!line)
        return false;
    if (style == 0) {
        std::u16string_view locals[] = { which };
        DrawingMLPartXML::RemoveChildren(*line, locals, nullptr);
        return true;
    }
    XMLTag* end = DrawingMLPartXML::GetOrCreate(*line, names.A(which), kLineOrder);
    static constexpr std::u16string_view kTypes[] = { u"arrow", u"stealth", u"diamond", u"oval", u"none", u"triangle" };
    // Styles count from 1 and the table from 0: 1 is "arrow", 6 is "triangle". Any other style
    // drops the type but still gets its sizes below.
    if (style >= 1 && style <= 6)
        DrawingMLPartXML::SetAttribute(*end, u"type", kTypes[style - 1]);
    else
        DrawingMLPartXML::RemoveAttribute(*end, u"type");
    // The size's class, whichever reader filled it.
    auto dimension = [](double size) -> std::u16string_view {
        static constexpr std::u16string_view kSizes[] = { u"sm", u"med", u"lg" };
        // The class is used as an index unchecked, so it has to be 0, 1 or 2.
        return kSizes[OfficeBinaryHelper::ArrowSizeClass(size)];
    };
    DrawingMLPartXML::SetAttribute(*end, u"w", dimension(width));
    DrawingMLPartXML::SetAttribute(*end, u"len", dimension(length));
    return true;
}

} // namespace kelmo
