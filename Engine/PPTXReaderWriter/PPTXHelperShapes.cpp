// Shape property edits written into a drawing object's element: fill,
// outline, arrowheads, geometry adjustments, frame, hidden flag and text
// anchor. Each element goes where its parent's schema sequence puts it;
// elements already there keep their places.

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/PPTX/PPTXSlideBase.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXSlideXML.h"
#include "Platform/Foundation/Unicode.h"

#include <cmath>
#include <memory>

namespace kelmo {

namespace {

constexpr std::initializer_list<std::u16string_view> kShapeFillGroup
    = { u"noFill", u"solidFill", u"gradFill", u"blipFill", u"pattFill", u"grpFill" };
constexpr std::initializer_list<std::u16string_view> kShapeNonVisual
    = { u"nvSpPr", u"nvPicPr", u"nvCxnSpPr", u"nvGrpSpPr", u"nvGraphicFramePr" };
const PPTXSlideXML::Order kShapeOrder = { kShapeNonVisual, { u"blipFill" }, { u"spPr", u"grpSpPr", u"xfrm" },
    { u"style" }, { u"txBody" }, { u"extLst" } };
const PPTXSlideXML::Order kPropertiesOrder = { { u"xfrm" }, { u"custGeom", u"prstGeom" }, kShapeFillGroup, { u"ln" },
    { u"effectLst", u"effectDag" }, { u"scene3d" }, { u"sp3d" }, { u"extLst" } };
const PPTXSlideXML::Order kLineOrder = { kShapeFillGroup, { u"prstDash", u"custDash" },
    { u"round", u"bevel", u"miter" }, { u"headEnd" }, { u"tailEnd" }, { u"extLst" } };

// The part's prefixes, or none when its tree is not loaded.
std::unique_ptr<PPTXSlideXML> ShapeNames(PPTXSlideBase& part)
{
    XMLDocument* tree = part.PeekXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return nullptr;
    return std::make_unique<PPTXSlideXML>(*root);
}

// The element's shape properties ("p:spPr", a group's "p:grpSpPr"); null
// for a graphic frame, which has none.
XMLTag* ShapeProperties(const PPTXSlideXML& names, XMLTag& shape)
{
    std::u16string_view local = PPTXSlideXML::Local(shape);
    if (local == u"graphicFrame" || local == u"AlternateContent" || local == u"contentPart")
        return nullptr;
    return PPTXSlideXML::GetOrCreate(shape, names.P(local == u"grpSp" ? u"grpSpPr" : u"spPr"), kShapeOrder);
}

XMLTag* ShapeLine(const PPTXSlideXML& names, XMLTag& shape)
{
    std::u16string_view local = PPTXSlideXML::Local(shape);
    if (local == u"grpSp")
        return nullptr;
    XMLTag* properties = ShapeProperties(names, shape);
    return properties ? PPTXSlideXML::GetOrCreate(*properties, names.A(u"ln"), kPropertiesOrder) : nullptr;
}

// The transform: a graphic frame's "p:xfrm", else "a:xfrm" of its shape
// properties.
XMLTag* ShapeTransform(const PPTXSlideXML& names, XMLTag& shape, bool create)
{
    if (PPTXSlideXML::Local(shape) == u"graphicFrame") {
        XMLTag* found = PPTXSlideXML::Child(shape, names.P(u"xfrm"));
        return found || !create ? found : PPTXSlideXML::GetOrCreate(shape, names.P(u"xfrm"), kShapeOrder);
    }
    std::u16string_view local = PPTXSlideXML::Local(shape);
    if (local == u"AlternateContent" || local == u"contentPart")
        return nullptr;
    std::u16string propertiesName = names.P(local == u"grpSp" ? u"grpSpPr" : u"spPr");
    XMLTag* properties = create ? PPTXSlideXML::GetOrCreate(shape, propertiesName, kShapeOrder)
                                : PPTXSlideXML::Child(shape, propertiesName);
    if (!properties)
        return nullptr;
    XMLTag* found = PPTXSlideXML::Child(*properties, names.A(u"xfrm"));
    return found || !create ? found : PPTXSlideXML::GetOrCreate(*properties, names.A(u"xfrm"), kPropertiesOrder);
}

void SetShapeAlpha(const PPTXSlideXML& names, XMLTag& color, double opacity)
{
    XMLTag* alpha = PPTXSlideXML::GetOrCreate(color, names.A(u"alpha"));
    PPTXSlideXML::SetAttribute(*alpha, u"val", PPTXHelper::PercentageValue(opacity));
}

bool ShapeDoSetArrow(
    PPTXSlideBase& part, XMLTag& shape, std::u16string_view which, int style, double width, double length)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* line = names ? ShapeLine(*names, shape) : nullptr;
    if (!line)
        return false;
    part.MarkChanged();
    if (style == 0) {
        std::u16string_view locals[] = { which };
        PPTXSlideXML::RemoveChildren(*line, locals, nullptr);
        return true;
    }
    XMLTag* end = PPTXSlideXML::GetOrCreate(*line, names->A(which), kLineOrder);
    static constexpr std::u16string_view kTypes[] = { u"arrow", u"stealth", u"diamond", u"oval", u"none", u"triangle" };
    if (style >= 1 && style <= 6)
        PPTXSlideXML::SetAttribute(*end, u"type", kTypes[style - 1]);
    else
        PPTXSlideXML::RemoveAttribute(*end, u"type");
    auto dimension = [](double size) -> std::u16string_view {
        if (!std::isfinite(size) || size < 0.3)
            return u"sm";
        return size < 0.6 ? u"med" : u"lg";
    };
    PPTXSlideXML::SetAttribute(*end, u"w", dimension(width));
    PPTXSlideXML::SetAttribute(*end, u"len", dimension(length));
    return true;
}

// The guide "adj" of the preset geometry: set to ratio, or removed.
void ShapeSetGuide(const PPTXSlideXML& names, XMLTag& geometry, std::u16string_view guide, const double* ratio)
{
    XMLTag* list = PPTXSlideXML::GetOrCreate(geometry, names.A(u"avLst"));
    for (uint32_t i = list->GetSubTagCount(); i-- > 0;) {
        XMLTag* child = list->GetSubTag(i);
        RefPtr<String> name = child->GetUnquotedAttributeValue(KSTR("name"));
        if (PPTXSlideXML::Local(*child) != u"gd" || !name || Unicode::FoldCase(name->View()) != guide)
            continue;
        if (!ratio) {
            list->DeleteSubTagAtIndex(i);
            continue;
        }
        PPTXSlideXML::SetAttribute(*child, u"fmla",
            u"val "
                + std::u16string(
                    String::CreateFromLatin1(std::to_string(PPTXHelper::PercentageValue(*ratio)))->View()));
        return;
    }
    if (!ratio)
        return;
    XMLTag* entry = list->CreateSubTag(String::Create(names.A(u"gd")).get(), false);
    PPTXSlideXML::SetAttribute(*entry, u"name", guide);
    PPTXSlideXML::SetAttribute(*entry, u"fmla",
        u"val "
            + std::u16string(String::CreateFromLatin1(std::to_string(PPTXHelper::PercentageValue(*ratio)))->View()));
}

int64_t ShapeIntAttribute(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> value = tag ? tag->GetUnquotedAttributeValue(String::Create(name).get()) : nullptr;
    if (!value || value->IsEmpty() || value->Length() > 18)
        return 0;
    std::u16string_view text = value->View();
    bool negative = text.front() == u'-';
    int64_t number = 0;
    for (char16_t c : text.substr(negative ? 1 : 0)) {
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c - u'0');
    }
    return negative ? -number : number;
}

} // namespace

namespace {

// The properties element itself, never made.
XMLTag* ExistingShapeProperties(const PPTXSlideXML& names, const XMLTag& shape)
{
    std::u16string_view local = PPTXSlideXML::Local(shape);
    if (local == u"graphicFrame" || local == u"AlternateContent" || local == u"contentPart")
        return nullptr;
    return PPTXSlideXML::Child(shape, names.P(local == u"grpSp" ? u"grpSpPr" : u"spPr"));
}

} // namespace

RefPtr<XMLTag> PPTXHelper::KeepShapeProperties(PPTXSlideBase& part, XMLTag& shape)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? ExistingShapeProperties(*names, shape) : nullptr;
    if (!properties)
        return nullptr;
    return properties->Clone();
}

bool PPTXHelper::RestoreShapeProperties(PPTXSlideBase& part, XMLTag& shape, const XMLTag& kept)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? ExistingShapeProperties(*names, shape) : nullptr;
    const int32_t index = properties ? shape.GetSubTagIndex(properties) : -1;
    if (index < 0)
        return false;
    shape.DeleteSubTagAtIndex(uint32_t(index));
    shape.InsertTag(kept.Clone(), uint32_t(index), true);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeNoFill(PPTXSlideBase& part, XMLTag& shape)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? ShapeProperties(*names, shape) : nullptr;
    if (!properties)
        return false;
    names->WriteFill(*properties, u"noFill", kPropertiesOrder);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeFillColorWithOpacity(PPTXSlideBase& part, XMLTag& shape, uint32_t color, double opacity)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? ShapeProperties(*names, shape) : nullptr;
    if (!properties || !std::isfinite(opacity))
        return false;
    XMLTag* fill = names->WriteFill(*properties, u"solidFill", kPropertiesOrder);
    XMLTag* rgb = names->WriteRGB(*fill, color);
    // An opaque fill states no alpha, as the source of an opaque pick does.
    if (opacity >= 1) {
        std::u16string_view locals[] = { u"alpha" };
        PPTXSlideXML::RemoveChildren(*rgb, locals, nullptr);
    } else {
        SetShapeAlpha(*names, *rgb, opacity);
    }
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetImageOpacity(PPTXSlideBase& part, XMLTag& picture, double opacity)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* fill = names ? PPTXSlideXML::Child(picture, names->P(u"blipFill")) : nullptr;
    XMLTag* blip = fill ? PPTXSlideXML::Child(*fill, names->A(u"blip")) : nullptr;
    if (!blip || !std::isfinite(opacity))
        return false;
    // Effects keep the order they were added in; "a:extLst" stays last.
    XMLTag* modifier
        = PPTXSlideXML::GetOrCreate(*blip, names->A(u"alphaModFix"), { { u"alphaModFix" }, { u"extLst" } });
    PPTXSlideXML::SetAttribute(*modifier, u"amt", PercentageValue(opacity));
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeNoLine(PPTXSlideBase& part, XMLTag& shape)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* line = names ? ShapeLine(*names, shape) : nullptr;
    if (!line)
        return false;
    names->WriteFill(*line, u"noFill", kLineOrder);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeLineWidth(PPTXSlideBase& part, XMLTag& shape, double width)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* line = names ? ShapeLine(*names, shape) : nullptr;
    if (!line || !std::isfinite(width) || width < 0 || width > 1584)
        return false;
    PPTXSlideXML::SetAttribute(*line, u"w", static_cast<int64_t>(std::round(width * 12700.0)));
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeLineDash(PPTXSlideBase& part, XMLTag& shape, int style)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* line = names ? ShapeLine(*names, shape) : nullptr;
    if (!line)
        return false;
    static constexpr std::u16string_view kDashes[] = { u"solid", u"dot", u"dash", u"lgDash", u"sysDot" };
    static constexpr std::u16string_view kCustom[] = { u"custDash" };
    PPTXSlideXML::RemoveChildren(*line, kCustom, nullptr);
    XMLTag* dash = PPTXSlideXML::GetOrCreate(*line, names->A(u"prstDash"), kLineOrder);
    PPTXSlideXML::SetAttribute(*dash, u"val", kDashes[style >= 1 && style <= 4 ? style : 0]);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeLineStyleAndThickness(PPTXSlideBase& part, XMLTag& shape, int style, double width)
{
    return SetShapeLineWidth(part, shape, width) && SetShapeLineDash(part, shape, style);
}

bool PPTXHelper::SetShapeLineColorWithOpacity(PPTXSlideBase& part, XMLTag& shape, uint32_t color, double opacity)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* line = names ? ShapeLine(*names, shape) : nullptr;
    if (!line || !std::isfinite(opacity))
        return false;
    XMLTag* fill = names->WriteFill(*line, u"solidFill", kLineOrder);
    SetShapeAlpha(*names, *names->WriteRGB(*fill, color), opacity);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetStartArrow(PPTXSlideBase& part, XMLTag& shape, int style, double width, double length)
{
    return ShapeDoSetArrow(part, shape, u"headEnd", style, width, length);
}

bool PPTXHelper::SetEndArrow(PPTXSlideBase& part, XMLTag& shape, int style, double width, double length)
{
    return ShapeDoSetArrow(part, shape, u"tailEnd", style, width, length);
}

bool PPTXHelper::SetRoundedRect(PPTXSlideBase& part, XMLTag& shape, double ratio)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? ShapeProperties(*names, shape) : nullptr;
    if (!properties || !std::isfinite(ratio) || PPTXSlideXML::Child(*properties, names->A(u"custGeom")))
        return false;
    XMLTag* geometry = PPTXSlideXML::GetOrCreate(*properties, names->A(u"prstGeom"), kPropertiesOrder);
    PPTXSlideXML::SetAttribute(*geometry, u"prst", u"roundRect");
    ShapeSetGuide(*names, *geometry, u"adj", &ratio);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::UnsetRoundedRect(PPTXSlideBase& part, XMLTag& shape)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? ShapeProperties(*names, shape) : nullptr;
    if (!properties || PPTXSlideXML::Child(*properties, names->A(u"custGeom")))
        return false;
    XMLTag* geometry = PPTXSlideXML::GetOrCreate(*properties, names->A(u"prstGeom"), kPropertiesOrder);
    PPTXSlideXML::SetAttribute(*geometry, u"prst", u"rect");
    ShapeSetGuide(*names, *geometry, u"adj", nullptr);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetTriangleApexRatio(PPTXSlideBase& part, XMLTag& shape, double ratio)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? ShapeProperties(*names, shape) : nullptr;
    XMLTag* geometry = properties ? PPTXSlideXML::Child(*properties, names->A(u"prstGeom")) : nullptr;
    if (!geometry || !std::isfinite(ratio))
        return false;
    ShapeSetGuide(*names, *geometry, u"adj", &ratio);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetStraightLine(PPTXSlideBase& part, XMLTag& shape)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? ShapeProperties(*names, shape) : nullptr;
    XMLTag* geometry = properties ? PPTXSlideXML::Child(*properties, names->A(u"prstGeom")) : nullptr;
    if (!geometry)
        return false;
    PPTXSlideXML::SetAttribute(*geometry, u"prst", u"line");
    ShapeSetGuide(*names, *geometry, u"adj1", nullptr);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetConnector(PPTXSlideBase& part, XMLTag& shape, std::u16string_view prst, double ratio)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? ShapeProperties(*names, shape) : nullptr;
    XMLTag* geometry = properties ? PPTXSlideXML::Child(*properties, names->A(u"prstGeom")) : nullptr;
    if (!geometry || prst.empty() || !std::isfinite(ratio))
        return false;
    PPTXSlideXML::SetAttribute(*geometry, u"prst", prst);
    ShapeSetGuide(*names, *geometry, u"adj1", &ratio);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetBlipColorChange(PPTXSlideBase& part, XMLTag& picture, uint32_t color, bool to)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    if (!names || PPTXSlideXML::Local(picture) != u"pic")
        return false;
    XMLTag* fill = PPTXSlideXML::GetOrCreate(picture, names->P(u"blipFill"), kShapeOrder);
    XMLTag* blip
        = PPTXSlideXML::GetOrCreate(*fill, names->A(u"blip"), { { u"blip" }, { u"srcRect" }, { u"tile", u"stretch" } });
    XMLTag* change = PPTXSlideXML::GetOrCreate(*blip, names->A(u"clrChange"), { { u"clrChange" }, { u"extLst" } });
    XMLTag* end
        = PPTXSlideXML::GetOrCreate(*change, names->A(to ? u"clrTo" : u"clrFrom"), { { u"clrFrom" }, { u"clrTo" } });
    XMLTag* rgb = names->WriteRGB(*end, color);
    uint32_t alpha = color & 0xFF;
    static constexpr std::u16string_view kAlpha[] = { u"alpha" };
    if (alpha == 0xFF)
        PPTXSlideXML::RemoveChildren(*rgb, kAlpha, nullptr);
    else
        PPTXSlideXML::SetAttribute(
            *PPTXSlideXML::GetOrCreate(*rgb, names->A(u"alpha")), u"val", static_cast<int64_t>(alpha) * 100000 / 255);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetRectangleTextBox(PPTXSlideBase& part, XMLTag& shape, bool textBox)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    if (!names || PPTXSlideXML::Local(shape) != u"sp")
        return false;
    XMLTag* nonVisual = PPTXSlideXML::GetOrCreate(shape, names->P(u"nvSpPr"), kShapeOrder);
    XMLTag* properties
        = PPTXSlideXML::GetOrCreate(*nonVisual, names->P(u"cNvSpPr"), { { u"cNvPr" }, { u"cNvSpPr" }, { u"nvPr" } });
    PPTXSlideXML::SetAttribute(*properties, u"txBox", textBox ? u"1" : u"0");
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeExtent(
    PPTXSlideBase& part, XMLTag& shape, double left, double top, double width, double height)
{
    int64_t values[4];
    if (!EMUFromInches(left, &values[0]) || !EMUFromInches(top, &values[1]) || !EMUFromInches(width, &values[2])
        || !EMUFromInches(height, &values[3]) || values[2] < 0 || values[3] < 0)
        return false;
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* transform = names ? ShapeTransform(*names, shape, true) : nullptr;
    if (!transform)
        return false;
    const PPTXSlideXML::Order order = { { u"off" }, { u"ext" }, { u"chOff" }, { u"chExt" } };
    XMLTag* offset = PPTXSlideXML::GetOrCreate(*transform, names->A(u"off"), order);
    PPTXSlideXML::SetAttribute(*offset, u"x", values[0]);
    PPTXSlideXML::SetAttribute(*offset, u"y", values[1]);
    XMLTag* extent = PPTXSlideXML::GetOrCreate(*transform, names->A(u"ext"), order);
    PPTXSlideXML::SetAttribute(*extent, u"cx", values[2]);
    PPTXSlideXML::SetAttribute(*extent, u"cy", values[3]);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeXFrm(PPTXSlideBase& part, XMLTag& shape, double degrees, bool flipH, bool flipV)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    if (!names || !std::isfinite(degrees) || PPTXSlideXML::Local(shape) == u"graphicFrame")
        return false;
    XMLTag* transform = ShapeTransform(*names, shape, true);
    if (!transform)
        return false;
    PPTXSlideXML::SetAttribute(*transform, u"rot", AngleValue(degrees));
    PPTXSlideXML::SetAttribute(*transform, u"flipH", flipH ? u"1" : u"0");
    PPTXSlideXML::SetAttribute(*transform, u"flipV", flipV ? u"1" : u"0");
    part.MarkChanged();
    return true;
}

bool PPTXHelper::GetShapeFrame(PPTXSlideBase& part, XMLTag& shape, double* left, double* top, double* width,
    double* height, double* degrees, bool* flipH, bool* flipV)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* transform = names ? ShapeTransform(*names, shape, false) : nullptr;
    if (!transform)
        return false;
    XMLTag* offset = PPTXSlideXML::Child(*transform, names->A(u"off"));
    XMLTag* extent = PPTXSlideXML::Child(*transform, names->A(u"ext"));
    *left = static_cast<double>(ShapeIntAttribute(offset, u"x")) / 914400.0;
    *top = static_cast<double>(ShapeIntAttribute(offset, u"y")) / 914400.0;
    *width = static_cast<double>(ShapeIntAttribute(extent, u"cx")) / 914400.0;
    *height = static_cast<double>(ShapeIntAttribute(extent, u"cy")) / 914400.0;
    *degrees = static_cast<double>(ShapeIntAttribute(transform, u"rot")) / 60000.0;
    RefPtr<String> h = transform->GetUnquotedAttributeValue(KSTR("flipH"));
    RefPtr<String> v = transform->GetUnquotedAttributeValue(KSTR("flipV"));
    *flipH = h && (h->View() == u"1" || h->View() == u"true");
    *flipV = v && (v->View() == u"1" || v->View() == u"true");
    return true;
}

bool PPTXHelper::SetShapeHidden(PPTXSlideBase& part, XMLTag& shape, bool hidden)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    if (!names)
        return false;
    std::u16string_view local = PPTXSlideXML::Local(shape);
    const char16_t* holder = local == u"pic" ? u"nvPicPr"
        : local == u"cxnSp"                  ? u"nvCxnSpPr"
        : local == u"grpSp"                  ? u"nvGrpSpPr"
        : local == u"graphicFrame"           ? u"nvGraphicFramePr"
        : local == u"sp"                     ? u"nvSpPr"
                                             : nullptr;
    if (!holder)
        return false;
    XMLTag* nonVisual = PPTXSlideXML::GetOrCreate(shape, names->P(holder), kShapeOrder);
    XMLTag* drawing = PPTXSlideXML::GetOrCreate(*nonVisual, names->P(u"cNvPr"), { { u"cNvPr" } });
    if (hidden)
        PPTXSlideXML::SetAttribute(*drawing, u"hidden", u"1");
    else
        PPTXSlideXML::RemoveAttribute(*drawing, u"hidden");
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetTextAlignment(PPTXSlideBase& part, XMLTag& shape, int alignment)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    if (!names || PPTXSlideXML::Local(shape) != u"sp")
        return false;
    const PPTXSlideXML::Order bodyOrder = { { u"bodyPr" }, { u"lstStyle" }, { u"p" } };
    XMLTag* body = PPTXSlideXML::GetOrCreate(shape, names->P(u"txBody"), kShapeOrder);
    if (!PPTXSlideXML::Child(*body, names->A(u"p")))
        body->CreateSubTag(String::Create(names->A(u"p")).get(), false);
    XMLTag* properties = PPTXSlideXML::GetOrCreate(*body, names->A(u"bodyPr"), bodyOrder);
    if (alignment < 0 || alignment > 5)
        alignment = 0;
    static constexpr std::u16string_view kAnchors[] = { u"t", u"ctr", u"b" };
    PPTXSlideXML::SetAttribute(*properties, u"anchor", kAnchors[alignment % 3]);
    PPTXSlideXML::SetAttribute(*properties, u"anchorCtr", alignment >= 3 ? u"1" : u"0");
    part.MarkChanged();
    return true;
}

} // namespace kelmo
