// Shape property edits written into a drawing object's element: fill,
// outline, arrowheads, geometry adjustments, frame, hidden flag and text
// anchor. Each element goes where its parent's schema sequence puts it;
// elements already there keep their places.

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/OpenXMLReaderWriter/DrawingMLShapeEdits.h"
#include "Engine/PPTX/PPTXSlideBase.h"
#include "Engine/PPTXReaderWriter/PPTXHelper.h"
#include "Engine/PPTXReaderWriter/PPTXSlideXML.h"
#include "Platform/Foundation/Unicode.h"

#include <cmath>
#include <memory>

namespace kelmo {

namespace {

// The part's prefixes, or none when its tree is not loaded.
std::unique_ptr<PPTXSlideXML> ShapeNames(PPTXSlideBase& part)
{
    // A tree that is not loaded, a missing root or a root without a name all end in null, which
    // the setters below turn into false without touching the shape.
    XMLDocument* tree = part.PeekXMLDocument();
    XMLTag* root = tree ? tree->GetRootTag() : nullptr;
    if (!root || !root->HasName())
        return nullptr;
    return std::make_unique<PPTXSlideXML>(*root);
}

// The part marked changed when the edit was made.
bool Marked(PPTXSlideBase& part, bool made)
{
    // The argument made is worked out before this runs. Callers pass "names && Edit(...)", so when
    // names is null the edit is skipped, the part stays unmarked and false comes back.
    if (made)
        part.MarkChanged();
    return made;
}

// The transform: a graphic frame's "p:xfrm", else "a:xfrm" of its shape
// properties.
XMLTag* ShapeTransform(const PPTXSlideXML& names, XMLTag& shape, bool create)
{
    // A graphic frame holds its transform as a direct child in the presentation namespace. The
    // other kinds hold it one level down, in the drawing namespace, so the two cases need
    // different prefixes and different sequences.
    if (PPTXSlideXML::Local(shape) == u"graphicFrame") {
        XMLTag* found = PPTXSlideXML::Child(shape, names.P(u"xfrm"));
        return found || !create ? found
                                : PPTXSlideXML::GetOrCreate(shape, names.P(u"xfrm"), DrawingMLShapeEdits::ShapeOrder());
    }
    std::u16string_view local = PPTXSlideXML::Local(shape);
    // These two kinds get no transform even with create set, so the callers refuse them instead of
    // adding a properties element to them.
    if (local == u"AlternateContent" || local == u"contentPart")
        return nullptr;
    // Groups name their properties element "grpSpPr"; the remaining kinds are taken to use "spPr".
    std::u16string propertiesName = names.P(local == u"grpSp" ? u"grpSpPr" : u"spPr");
    // Without create, a missing element ends in null and nothing is added. GetShapeFrame depends
    // on this to read a shape without changing its tree.
    XMLTag* properties = create ? PPTXSlideXML::GetOrCreate(shape, propertiesName, DrawingMLShapeEdits::ShapeOrder())
                                : PPTXSlideXML::Child(shape, propertiesName);
    if (!properties)
        return nullptr;
    XMLTag* found = PPTXSlideXML::Child(*properties, names.A(u"xfrm"));
    return found || !create
        ? found
        : PPTXSlideXML::GetOrCreate(*properties, names.A(u"xfrm"), DrawingMLShapeEdits::PropertiesOrder());
}

// The guide "adj" of the preset geometry: set to ratio, or removed.
void ShapeSetGuide(const PPTXSlideXML& names, XMLTag& geometry, std::u16string_view guide, const double* ratio)
{
    // The list is made even when the guide is to be removed. An empty "avLst" is valid and leaves
    // the preset at its built-in adjustment values.
    XMLTag* list = PPTXSlideXML::GetOrCreate(geometry, names.A(u"avLst"));
    // Going from the end keeps the indexes still to be visited valid after a deletion. The test
    // comes before the decrement, so an empty list ends at once and the unsigned index is not used
    // after wrapping.
    for (uint32_t i = list->GetSubTagCount(); i-- > 0;) {
        XMLTag* child = list->GetSubTag(i);
        RefPtr<String> name = child->GetUnquotedAttributeValue(KSTR("name"));
        // The child's name is folded before the comparison but guide is not, so callers must pass
        // guide in folded form, such as "adj" or "adj1".
        if (PPTXSlideXML::Local(*child) != u"gd" || !name || Unicode::FoldCase(name->View()) != guide)
            continue;
        // Removal goes on through the list, so duplicate entries of the guide go too. Setting a
        // value returns at the first match found from the end.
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
    // Reached only when a ratio was given and no entry matched: a preset at its default values has
    // no "gd" for the guide yet.
    XMLTag* entry = list->CreateSubTag(String::Create(names.A(u"gd")).get(), false);
    PPTXSlideXML::SetAttribute(*entry, u"name", guide);
    PPTXSlideXML::SetAttribute(*entry, u"fmla",
        u"val "
            + std::u16string(String::CreateFromLatin1(std::to_string(PPTXHelper::PercentageValue(*ratio)))->View()));
}

// Reads a decimal attribute without failing: a missing tag or attribute, empty text, a stray
// character or more than 18 characters all give 0. Eighteen digits stay below the int64_t limit of
// about 9.22e18, so the sum cannot overflow. "-914400" gives -914400, while "+5" and "1.5" give 0.
int64_t ShapeIntAttribute(const XMLTag* tag, const char16_t* name)
{
    RefPtr<String> value = tag ? tag->GetUnquotedAttributeValue(String::Create(name).get()) : nullptr;
    if (!value || value->IsEmpty() || value->Length() > 18)
        return 0;
    std::u16string_view text = value->View();
    bool negative = text.front() == u'-';
    int64_t number = 0;
    // Only a leading minus is skipped. For "-" alone nothing is left to read, and the result is 0.
    for (char16_t c : text.substr(negative ? 1 : 0)) {
        if (c < u'0' || c > u'9')
            return 0;
        number = number * 10 + (c - u'0');
    }
    return negative ? -number : number;
}

} // namespace

// Gives the tag that RestoreShapeProperties later takes as kept. The part is not marked changed
// here, and the result is null when the part has no usable root.
RefPtr<XMLTag> PPTXHelper::KeepShapeProperties(PPTXSlideBase& part, XMLTag& shape)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    return names ? DrawingMLShapeEdits::Keep(*names, shape) : nullptr;
}

bool PPTXHelper::RestoreShapeProperties(PPTXSlideBase& part, XMLTag& shape, const XMLTag& kept)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    // The null test comes first, so names is dereferenced only when it exists. The other one-line
    // setters use the same form.
    return Marked(part, names && DrawingMLShapeEdits::Restore(*names, shape, kept));
}

bool PPTXHelper::SetShapeNoFill(PPTXSlideBase& part, XMLTag& shape)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    return Marked(part, names && DrawingMLShapeEdits::SetNoFill(*names, shape));
}

// Neither color nor opacity is checked here; both go unchanged to SetSolidFill, and its result
// decides whether the part is marked.
bool PPTXHelper::SetShapeFillColorWithOpacity(PPTXSlideBase& part, XMLTag& shape, uint32_t color, double opacity)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    return Marked(part, names && DrawingMLShapeEdits::SetSolidFill(*names, shape, color, opacity));
}

bool PPTXHelper::SetImageOpacity(PPTXSlideBase& part, XMLTag& picture, double opacity)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    // The fill and the blip must already be there. Unlike SetBlipColorChange, this method creates
    // neither, so a picture without them is refused unchanged.
    XMLTag* fill = names ? PPTXSlideXML::Child(picture, names->P(u"blipFill")) : nullptr;
    XMLTag* blip = fill ? PPTXSlideXML::Child(*fill, names->A(u"blip")) : nullptr;
    if (!blip || !std::isfinite(opacity))
        return false;
    // Effects keep the order they were added in; "a:extLst" stays last.
    XMLTag* modifier
        = PPTXSlideXML::GetOrCreate(*blip, names->A(u"alphaModFix"), { { u"alphaModFix" }, { u"extLst" } });
    // An "alphaModFix" already in the blip is reused, so a second call replaces the opacity and
    // does not multiply it with the first.
    PPTXSlideXML::SetAttribute(*modifier, u"amt", PercentageValue(opacity));
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetShapeNoLine(PPTXSlideBase& part, XMLTag& shape)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    return Marked(part, names && DrawingMLShapeEdits::SetNoLine(*names, shape));
}

bool PPTXHelper::SetShapeLineWidth(PPTXSlideBase& part, XMLTag& shape, double width)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    return Marked(part, names && DrawingMLShapeEdits::SetLineWidth(*names, shape, width));
}

bool PPTXHelper::SetShapeLineDash(PPTXSlideBase& part, XMLTag& shape, int style)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    return Marked(part, names && DrawingMLShapeEdits::SetLineDash(*names, shape, style));
}

// The width goes first, and the dash is tried only if the width was accepted. Each of the two
// calls looks up the prefixes and marks the part for itself.
bool PPTXHelper::SetShapeLineStyleAndThickness(PPTXSlideBase& part, XMLTag& shape, int style, double width)
{
    return SetShapeLineWidth(part, shape, width) && SetShapeLineDash(part, shape, style);
}

bool PPTXHelper::SetShapeLineColorWithOpacity(PPTXSlideBase& part, XMLTag& shape, uint32_t color, double opacity)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    return Marked(part, names && DrawingMLShapeEdits::SetLineColor(*names, shape, color, opacity));
}

// In DrawingML "headEnd" is the decoration at the start of the line and "tailEnd" the one at its
// finish, so the start arrow is written as the head and SetEndArrow writes the tail.
bool PPTXHelper::SetStartArrow(PPTXSlideBase& part, XMLTag& shape, int style, double width, double length)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    return Marked(part, names && DrawingMLShapeEdits::SetLineEnd(*names, shape, u"headEnd", style, width, length));
}

bool PPTXHelper::SetEndArrow(PPTXSlideBase& part, XMLTag& shape, int style, double width, double length)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    return Marked(part, names && DrawingMLShapeEdits::SetLineEnd(*names, shape, u"tailEnd", style, width, length));
}

bool PPTXHelper::SetRoundedRect(PPTXSlideBase& part, XMLTag& shape, double ratio)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? DrawingMLShapeEdits::Properties(*names, shape) : nullptr;
    // Custom and preset geometry exclude each other in the schema, so a shape with "custGeom" is
    // refused before a "prstGeom" could be put beside it.
    if (!properties || !std::isfinite(ratio) || PPTXSlideXML::Child(*properties, names->A(u"custGeom")))
        return false;
    XMLTag* geometry
        = PPTXSlideXML::GetOrCreate(*properties, names->A(u"prstGeom"), DrawingMLShapeEdits::PropertiesOrder());
    // Whatever preset the shape had becomes "roundRect", and "adj" then holds the corner ratio.
    // Guides with other names stay in the list.
    PPTXSlideXML::SetAttribute(*geometry, u"prst", u"roundRect");
    ShapeSetGuide(*names, *geometry, u"adj", &ratio);
    part.MarkChanged();
    return true;
}

// Does not check that the shape was a rounded rectangle: any preset becomes "rect", and a missing
// geometry is created.
bool PPTXHelper::UnsetRoundedRect(PPTXSlideBase& part, XMLTag& shape)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? DrawingMLShapeEdits::Properties(*names, shape) : nullptr;
    if (!properties || PPTXSlideXML::Child(*properties, names->A(u"custGeom")))
        return false;
    XMLTag* geometry
        = PPTXSlideXML::GetOrCreate(*properties, names->A(u"prstGeom"), DrawingMLShapeEdits::PropertiesOrder());
    PPTXSlideXML::SetAttribute(*geometry, u"prst", u"rect");
    // "rect" has no adjustments, so the corner guide left from "roundRect" has to go with the
    // change of preset.
    ShapeSetGuide(*names, *geometry, u"adj", nullptr);
    part.MarkChanged();
    return true;
}

// Only the guide is written; the preset is neither checked nor changed. The caller must know that
// the shape is a triangle, because "adj" means something else in other presets, such as the corner
// size in "roundRect".
bool PPTXHelper::SetTriangleApexRatio(PPTXSlideBase& part, XMLTag& shape, double ratio)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? DrawingMLShapeEdits::Properties(*names, shape) : nullptr;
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
    XMLTag* properties = names ? DrawingMLShapeEdits::Properties(*names, shape) : nullptr;
    XMLTag* geometry = properties ? PPTXSlideXML::Child(*properties, names->A(u"prstGeom")) : nullptr;
    if (!geometry)
        return false;
    PPTXSlideXML::SetAttribute(*geometry, u"prst", u"line");
    // "adj1" is the guide SetConnector writes for a bend. A straight line has no bend, so the
    // guide is dropped when the preset becomes "line".
    ShapeSetGuide(*names, *geometry, u"adj1", nullptr);
    part.MarkChanged();
    return true;
}

bool PPTXHelper::SetConnector(PPTXSlideBase& part, XMLTag& shape, std::u16string_view prst, double ratio)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* properties = names ? DrawingMLShapeEdits::Properties(*names, shape) : nullptr;
    XMLTag* geometry = properties ? PPTXSlideXML::Child(*properties, names->A(u"prstGeom")) : nullptr;
    // The preset name is checked only for being empty and is written as given, so the caller has
    // to pass a valid DrawingML name.
    if (!geometry || prst.empty() || !std::isfinite(ratio))
        return false;
    PPTXSlideXML::SetAttribute(*geometry, u"prst", prst);
    ShapeSetGuide(*names, *geometry, u"adj1", &ratio);
    part.MarkChanged();
    return true;
}

// Writes one half of a color replacement: the color to look for, or with to set, the color that
// takes its place. A full replacement takes two calls, in either order, since both share one
// "clrChange".
bool PPTXHelper::SetBlipColorChange(PPTXSlideBase& part, XMLTag& picture, uint32_t color, bool to)
{
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    if (!names || PPTXSlideXML::Local(picture) != u"pic")
        return false;
    // Missing "blipFill" and "blip" elements are created on the way down, each placed by the
    // sequence of its parent.
    XMLTag* fill = PPTXSlideXML::GetOrCreate(picture, names->P(u"blipFill"), DrawingMLShapeEdits::ShapeOrder());
    XMLTag* blip
        = PPTXSlideXML::GetOrCreate(*fill, names->A(u"blip"), { { u"blip" }, { u"srcRect" }, { u"tile", u"stretch" } });
    XMLTag* change = PPTXSlideXML::GetOrCreate(*blip, names->A(u"clrChange"), { { u"clrChange" }, { u"extLst" } });
    // The sequence keeps "clrFrom" ahead of "clrTo" even when the target color is set first.
    XMLTag* end
        = PPTXSlideXML::GetOrCreate(*change, names->A(to ? u"clrTo" : u"clrFrom"), { { u"clrFrom" }, { u"clrTo" } });
    XMLTag* rgb = names->WriteRGB(*end, color);
    // The low byte of color is its alpha.
    uint32_t alpha = color & 0xFF;
    static constexpr std::u16string_view kAlpha[] = { u"alpha" };
    // A color without an "alpha" child is opaque, so full alpha removes the child. Other values
    // are scaled from 0-255 to 0-100000 and rounded down: 0x80 gives 128 * 100000 / 255 = 50196.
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
    // "txBox" belongs to the non-visual properties of a plain shape, so pictures, connectors,
    // groups and frames are refused.
    if (!names || PPTXSlideXML::Local(shape) != u"sp")
        return false;
    XMLTag* nonVisual = PPTXSlideXML::GetOrCreate(shape, names->P(u"nvSpPr"), DrawingMLShapeEdits::ShapeOrder());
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
    // All four numbers are converted and checked before the tree is touched, so a refused value
    // leaves the shape as it was. Left and top may be negative, for a shape that begins off the
    // slide; width and height may not.
    if (!EMUFromInches(left, &values[0]) || !EMUFromInches(top, &values[1]) || !EMUFromInches(width, &values[2])
        || !EMUFromInches(height, &values[3]) || values[2] < 0 || values[3] < 0)
        return false;
    std::unique_ptr<PPTXSlideXML> names = ShapeNames(part);
    XMLTag* transform = names ? ShapeTransform(*names, shape, true) : nullptr;
    if (!transform)
        return false;
    // "chOff" and "chExt" occur in groups and follow the frame. They are not changed here, so a
    // group's children are scaled to its new size through the old child coordinates.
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
    // Graphic frames are refused before ShapeTransform is called, so no transform gets created in
    // them.
    if (!names || !std::isfinite(degrees) || PPTXSlideXML::Local(shape) == u"graphicFrame")
        return false;
    XMLTag* transform = ShapeTransform(*names, shape, true);
    if (!transform)
        return false;
    PPTXSlideXML::SetAttribute(*transform, u"rot", AngleValue(degrees));
    // Both flips are written each time, "0" included, so a flip from an earlier call does not
    // survive.
    PPTXSlideXML::SetAttribute(*transform, u"flipH", flipH ? u"1" : u"0");
    PPTXSlideXML::SetAttribute(*transform, u"flipV", flipV ? u"1" : u"0");
    part.MarkChanged();
    return true;
}

// Reads what SetShapeExtent and SetShapeXFrm write, in inches and degrees. All seven output
// pointers must be valid, and they are written only when the result is true. A transform without
// "off" or "ext" still counts as found and gives zeros for the missing values.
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
    // XML booleans may be spelled "1" or "true", and files use both. A missing attribute means no
    // flip.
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
    // The non-visual wrapper is named after the kind of shape, though the "cNvPr" inside has the
    // same name in all of them. A kind not listed here has no known wrapper and is refused.
    const char16_t* holder = local == u"pic" ? u"nvPicPr"
        : local == u"cxnSp"                  ? u"nvCxnSpPr"
        : local == u"grpSp"                  ? u"nvGrpSpPr"
        : local == u"graphicFrame"           ? u"nvGraphicFramePr"
        : local == u"sp"                     ? u"nvSpPr"
                                             : nullptr;
    if (!holder)
        return false;
    XMLTag* nonVisual = PPTXSlideXML::GetOrCreate(shape, names->P(holder), DrawingMLShapeEdits::ShapeOrder());
    XMLTag* drawing = PPTXSlideXML::GetOrCreate(*nonVisual, names->P(u"cNvPr"), { { u"cNvPr" } });
    // Shapes are visible by default, so showing one removes the attribute and does not write "0".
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
    XMLTag* body = PPTXSlideXML::GetOrCreate(shape, names->P(u"txBody"), DrawingMLShapeEdits::ShapeOrder());
    // The schema requires at least one paragraph in a text body, so a body without one, such as a
    // body just created, gets an empty paragraph. "bodyPr" is then placed ahead of it by
    // bodyOrder.
    if (!PPTXSlideXML::Child(*body, names->A(u"p")))
        body->CreateSubTag(String::Create(names->A(u"p")).get(), false);
    XMLTag* properties = PPTXSlideXML::GetOrCreate(*body, names->A(u"bodyPr"), bodyOrder);
    // A value outside 0 to 5 falls back to 0, top without centering. This also keeps the index
    // into kAnchors in range.
    if (alignment < 0 || alignment > 5)
        alignment = 0;
    static constexpr std::u16string_view kAnchors[] = { u"t", u"ctr", u"b" };
    // The remainder by 3 picks top, middle or bottom, and values from 3 up add horizontal
    // centering. For 4, 4 % 3 = 1 gives "ctr", and "anchorCtr" is "1".
    PPTXSlideXML::SetAttribute(*properties, u"anchor", kAnchors[alignment % 3]);
    PPTXSlideXML::SetAttribute(*properties, u"anchorCtr", alignment >= 3 ? u"1" : u"0");
    part.MarkChanged();
    return true;
}

} // namespace kelmo
