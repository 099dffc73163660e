#include "Engine/DOCX/DOCXDrawingEditor.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

namespace kelmo {

namespace {

using Names = std::initializer_list<std::u16string_view>;

// Position of an element in its parent's schema sequence.
struct Rank {
    std::u16string_view name;
    int rank;
};

// Shape properties (and group shape properties, a subset in the same order).
constexpr Rank kShapePropertiesOrder[] = {
    { u"a:xfrm", 0 },
    { u"a:custGeom", 1 },
    { u"a:prstGeom", 1 },
    { u"a:noFill", 2 },
    { u"a:solidFill", 2 },
    { u"a:gradFill", 2 },
    { u"a:blipFill", 2 },
    { u"a:pattFill", 2 },
    { u"a:grpFill", 2 },
    { u"a:ln", 3 },
    { u"a:effectLst", 4 },
    { u"a:effectDag", 4 },
    { u"a:scene3d", 5 },
    { u"a:sp3d", 6 },
    { u"a:extLst", 7 },
};
constexpr Rank kLineOrder[] = {
    { u"a:noFill", 0 },
    { u"a:solidFill", 0 },
    { u"a:gradFill", 0 },
    { u"a:pattFill", 0 },
    { u"a:prstDash", 1 },
    { u"a:custDash", 1 },
    { u"a:round", 2 },
    { u"a:bevel", 2 },
    { u"a:miter", 2 },
    { u"a:headEnd", 3 },
    { u"a:tailEnd", 4 },
    { u"a:extLst", 5 },
};
constexpr Rank kWordShapeOrder[] = {
    { u"wps:cNvPr", 0 },
    { u"wps:cNvSpPr", 1 },
    { u"wps:cNvCnPr", 1 },
    { u"wps:spPr", 2 },
    { u"wps:style", 3 },
    { u"wps:extLst", 4 },
    { u"wps:txbx", 5 },
    { u"wps:linkedTxbx", 5 },
    { u"wps:bodyPr", 6 },
};

constexpr Names kShapeFills
    = { u"a:noFill", u"a:solidFill", u"a:gradFill", u"a:blipFill", u"a:pattFill", u"a:grpFill" };
constexpr Names kLineFills = { u"a:noFill", u"a:solidFill", u"a:gradFill", u"a:pattFill" };
constexpr Names kColors = { u"a:scrgbClr", u"a:srgbClr", u"a:hslClr", u"a:sysClr", u"a:schemeClr", u"a:prstClr" };

// A full-strength DrawingML percentage (opacity 1).
constexpr int32_t kOpaqueAlpha = 100000;

bool IsOneOf(std::u16string_view name, Names names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

XMLTag* FindChild(const XMLTag* parent, Names names)
{
    uint32_t count = parent->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = parent->GetSubTag(i);
        if (IsOneOf(child->NameView(), names))
            return child;
    }
    return nullptr;
}

XMLTag* FindChild(const XMLTag* parent, std::u16string_view name)
{
    return FindChild(parent, { name });
}

void DeleteChildren(XMLTag* parent, Names names)
{
    for (uint32_t i = parent->GetSubTagCount(); i-- > 0;) {
        if (IsOneOf(parent->GetSubTag(i)->NameView(), names))
            parent->DeleteSubTagAtIndex(i);
    }
}

// Before the first child that the sequence puts after the new element;
// children it does not know are stepped over.
XMLTag* InsertOrdered(XMLTag* parent, const String* name, std::span<const Rank> order)
{
    int rank = 0;
    for (const Rank& entry : order) {
        if (entry.name == name->View())
            rank = entry.rank;
    }
    uint32_t count = parent->GetSubTagCount();
    uint32_t index = count;
    for (uint32_t i = 0; i < count && index == count; ++i) {
        std::u16string_view childName = parent->GetSubTag(i)->NameView();
        for (const Rank& entry : order) {
            if (entry.name == childName && entry.rank > rank) {
                index = i;
                break;
            }
        }
    }
    return parent->CreateSubTagEx(name, false, index);
}

XMLTag* GetOrCreateOrdered(XMLTag* parent, const String* name, std::span<const Rank> order)
{
    if (XMLTag* found = FindChild(parent, name->View()))
        return found;
    return InsertOrdered(parent, name, order);
}

// Replaces every element of a choice group by one new element.
XMLTag* ReplaceChoice(XMLTag* parent, Names group, const String* name, std::span<const Rank> order)
{
    DeleteChildren(parent, group);
    return InsertOrdered(parent, name, order);
}

void SetAttribute(XMLTag* tag, const String* name, std::u16string_view value)
{
    Ref<String> text = String::Create(value);
    tag->SetAttributeEx(name, text.get(), true, true);
}

void DeleteAttribute(XMLTag* tag, const String* name)
{
    tag->DeleteAttributeByName(name);
}

std::u16string ASCII(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

std::u16string IntegerText(int64_t value)
{
    char buffer[24];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ASCII(std::string_view(buffer, result.ptr - buffer));
}

// Fixed notation without trailing zeros, independent of the process locale.
std::u16string DecimalText(double value, int places)
{
    char buffer[400];
    std::to_chars_result result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    std::string_view text(buffer, result.ec == std::errc() ? result.ptr - buffer : 0);
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0')
            text.remove_suffix(1);
        if (text.back() == '.')
            text.remove_suffix(1);
    }
    if (text == "-0" || text.empty())
        text = "0";
    return ASCII(text);
}

// "RRGGBB" of an engine colour (RGBA); the alpha byte is not part of it.
std::u16string HexRGB(uint32_t color)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::u16string text(6, u'0');
    uint32_t rgb = color >> 8;
    for (int i = 5; i >= 0; --i, rgb >>= 4)
        text[i] = kDigits[rgb & 0xF];
    return text;
}

} // namespace

int32_t DOCXDrawingEditor::ClampToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    double rounded = std::round(value);
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

namespace {

int32_t AlphaFromOpacity(double opacity)
{
    return DOCXDrawingEditor::ClampToInt32(std::clamp(opacity, 0.0, 1.0) * kOpaqueAlpha);
}

// Sets (or, at full strength, removes) the alpha of a DrawingML colour.
void SetColorAlpha(XMLTag* color, int32_t alpha)
{
    if (alpha >= kOpaqueAlpha) {
        DeleteChildren(color, { u"a:alpha" });
        return;
    }
    XMLTag* element = FindChild(color, u"a:alpha");
    if (!element)
        element = color->CreateSubTag(KSTR("a:alpha"), false);
    SetAttribute(element, KSTR("val"), IntegerText(alpha));
}

int32_t GetColorAlpha(const XMLTag* color)
{
    const XMLTag* element = FindChild(color, u"a:alpha");
    if (!element)
        return kOpaqueAlpha;
    XMLAttribute* value = element->FindAttribute(KSTR("val"));
    return value ? std::clamp(value->GetIntValue(), 0, kOpaqueAlpha) : kOpaqueAlpha;
}

// A solid fill holding just an sRGB colour with its alpha.
void SetSolidColor(XMLTag* solidFill, uint32_t color, int32_t alpha)
{
    solidFill->DeleteAllSubTags();
    XMLTag* rgb = solidFill->CreateSubTag(KSTR("a:srgbClr"), false);
    SetAttribute(rgb, KSTR("val"), HexRGB(color));
    SetColorAlpha(rgb, alpha);
}

bool IsDrawingML(const DOCXDrawingEditor::Shape& shape)
{
    return shape.properties;
}

// A shape or picture with an outline and a fill of its own (not a group).
bool HasOwnLook(const DOCXDrawingEditor::Shape& shape)
{
    return IsDrawingML(shape) && shape.kind != DOCXDrawingEditor::ShapeKind::kGroup;
}

// VML ------------------------------------------------------------------------

// The declarations of a VML "style" attribute, in order.
struct StyleDeclaration {
    std::u16string name;
    std::u16string value;
};

std::u16string_view Trim(std::u16string_view text)
{
    while (!text.empty() && XMLHelper::IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && XMLHelper::IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<StyleDeclaration> ReadStyle(const XMLTag* tag)
{
    std::vector<StyleDeclaration> result;
    RefPtr<String> style = tag->GetUnquotedAttributeValue(KSTR("style"));
    if (!style)
        return result;
    std::u16string_view rest = style->View();
    while (!rest.empty()) {
        size_t end = rest.find(u';');
        std::u16string_view item = rest.substr(0, end);
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        size_t colon = item.find(u':');
        if (colon == std::u16string_view::npos) {
            if (!Trim(item).empty())
                result.push_back({ std::u16string(Trim(item)), std::u16string() });
            continue;
        }
        result.push_back({ std::u16string(Trim(item.substr(0, colon))), std::u16string(Trim(item.substr(colon + 1))) });
    }
    return result;
}

std::u16string GetStyleValue(const XMLTag* tag, std::u16string_view name)
{
    for (const StyleDeclaration& declaration : ReadStyle(tag)) {
        if (declaration.name == name)
            return declaration.value;
    }
    return std::u16string();
}

// Sets one declaration (an empty value removes it), keeping the others.
void SetStyleValue(XMLTag* tag, std::u16string_view name, std::u16string_view value)
{
    std::vector<StyleDeclaration> declarations = ReadStyle(tag);
    std::erase_if(declarations, [&](const StyleDeclaration& declaration) { return declaration.name == name; });
    if (!value.empty())
        declarations.push_back({ std::u16string(name), std::u16string(value) });
    std::u16string text;
    for (const StyleDeclaration& declaration : declarations) {
        if (!text.empty())
            text += u';';
        text += declaration.name;
        if (!declaration.value.empty())
            text += u':' + declaration.value;
    }
    if (text.empty())
        DeleteAttribute(tag, KSTR("style"));
    else
        SetAttribute(tag, KSTR("style"), text);
}

void SetVMLOpacity(XMLTag* tag, double opacity)
{
    if (opacity >= 1)
        DeleteAttribute(tag, KSTR("opacity"));
    else
        SetAttribute(tag, KSTR("opacity"), DecimalText(std::max(opacity, 0.0), 5));
}

std::u16string VMLColor(uint32_t color)
{
    return u"#" + HexRGB(color);
}

// Drawing resolution ---------------------------------------------------------

void AddDrawingMLShape(XMLTag* drawing, std::vector<DOCXDrawingEditor::Shape>& shapes)
{
    XMLTag* frame = FindChild(drawing, { u"wp:anchor", u"wp:inline" });
    XMLTag* graphic = frame ? FindChild(frame, u"a:graphic") : nullptr;
    XMLTag* data = graphic ? FindChild(graphic, u"a:graphicData") : nullptr;
    if (!data)
        return;
    uint32_t count = data->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* node = data->GetSubTag(i);
        if (DOCXNameIs(*node, u"wps:wsp")) {
            if (XMLTag* properties = FindChild(node, u"wps:spPr"))
                shapes.push_back({ DOCXDrawingEditor::ShapeKind::kShape, node, properties });
            return;
        }
        if (DOCXNameIs(*node, u"pic:pic")) {
            if (XMLTag* properties = FindChild(node, u"pic:spPr"))
                shapes.push_back({ DOCXDrawingEditor::ShapeKind::kPicture, node, properties });
            return;
        }
        if (DOCXNameIs(*node, u"wpg:wgp")) {
            if (XMLTag* properties = FindChild(node, u"wpg:grpSpPr"))
                shapes.push_back({ DOCXDrawingEditor::ShapeKind::kGroup, node, properties });
            return;
        }
    }
}

void AddVMLShape(XMLTag* picture, std::vector<DOCXDrawingEditor::Shape>& shapes)
{
    uint32_t count = picture->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* node = picture->GetSubTag(i);
        std::u16string_view name = node->NameView();
        if (name.starts_with(u"v:") && name != u"v:shapetype") {
            // A group takes only its placement: VML gives groups no stroke or fill.
            bool group = name == u"v:group";
            shapes.push_back({ group ? DOCXDrawingEditor::ShapeKind::kVMLGroup : DOCXDrawingEditor::ShapeKind::kVML,
                node, nullptr });
            return;
        }
    }
}

void AddShapes(XMLTag* element, std::vector<DOCXDrawingEditor::Shape>& shapes)
{
    if (DOCXNameIs(*element, u"w:drawing"))
        AddDrawingMLShape(element, shapes);
    else if (DOCXNameIs(*element, u"w:pict") || DOCXNameIs(*element, u"w:object"))
        AddVMLShape(element, shapes);
}

// Line ends ------------------------------------------------------------------

// The line-end names of the engine's arrowhead styles; 0, 5 and unknown
// styles have no arrowhead.
std::u16string_view ArrowName(int style)
{
    switch (style) {
    case 1:
        return u"arrow";
    case 2:
        return u"stealth";
    case 3:
        return u"diamond";
    case 4:
        return u"oval";
    case 6:
        return u"triangle";
    default:
        return u"none";
    }
}

std::u16string_view VMLArrowName(int style)
{
    switch (style) {
    case 1:
        return u"open";
    case 2:
        return u"classic";
    case 3:
        return u"diamond";
    case 4:
        return u"oval";
    case 6:
        return u"block";
    default:
        return u"none";
    }
}

// Arrowhead lengths and widths are fractions: small below 0.3, medium below
// 0.6, large otherwise.
int ArrowSize(double value)
{
    return value < 0.3 ? 0 : value < 0.6 ? 1 : 2;
}

void SetLineEnd(XMLTag* line, const String* name, int style, double length, double width)
{
    static constexpr std::u16string_view kSizes[] = { u"sm", u"med", u"lg" };
    XMLTag* end = GetOrCreateOrdered(line, name, kLineOrder);
    std::u16string_view type = ArrowName(style);
    SetAttribute(end, KSTR("type"), type);
    if (type == u"none") {
        DeleteAttribute(end, KSTR("w"));
        DeleteAttribute(end, KSTR("len"));
        return;
    }
    SetAttribute(end, KSTR("w"), kSizes[ArrowSize(width)]);
    SetAttribute(end, KSTR("len"), kSizes[ArrowSize(length)]);
}

void SetVMLLineEnd(XMLTag* stroke, bool start, int style, double length, double width)
{
    static constexpr std::u16string_view kLengths[] = { u"short", u"medium", u"long" };
    static constexpr std::u16string_view kWidths[] = { u"narrow", u"medium", u"wide" };
    std::u16string_view type = VMLArrowName(style);
    SetAttribute(stroke, start ? KSTR("startarrow") : KSTR("endarrow"), type);
    const String* lengthName = start ? KSTR("startarrowlength") : KSTR("endarrowlength");
    const String* widthName = start ? KSTR("startarrowwidth") : KSTR("endarrowwidth");
    if (type == u"none") {
        DeleteAttribute(stroke, lengthName);
        DeleteAttribute(stroke, widthName);
        return;
    }
    SetAttribute(stroke, lengthName, kLengths[ArrowSize(length)]);
    SetAttribute(stroke, widthName, kWidths[ArrowSize(width)]);
}

// Dash presets of the engine's dash styles: 0 solid, 1 dot, 2 dash, 3 long
// dash, 4 round dot; other styles are drawn solid.
std::u16string_view DashName(int style)
{
    switch (style) {
    case 1:
        return u"dot";
    case 2:
        return u"dash";
    case 3:
        return u"lgDash";
    case 4:
        return u"sysDot";
    default:
        return u"solid";
    }
}

std::u16string_view VMLDashName(int style)
{
    switch (style) {
    case 1:
        return u"dot";
    case 2:
        return u"dash";
    case 3:
        return u"longDash";
    case 4:
        return u"shortDot";
    default:
        return u"solid";
    }
}

// Text -----------------------------------------------------------------------

std::vector<std::u16string_view> SplitLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c != u'\n' && c != u'\r' && c != u'\u2029')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The first element of that name below the tag, depth-first.
XMLTag* FindDescendant(XMLTag* tag, std::u16string_view name)
{
    std::vector<XMLTag*> stack { tag };
    while (!stack.empty()) {
        XMLTag* current = stack.back();
        stack.pop_back();
        if (current != tag && current->NameView() == name)
            return current;
        for (uint32_t i = current->GetSubTagCount(); i-- > 0;)
            stack.push_back(current->GetSubTag(i));
    }
    return nullptr;
}

// Replaces the content of a "w:txbxContent" by one paragraph per line,
// keeping the first paragraph's properties and its first run's.
void FillTextBox(XMLTag* content, const String& text)
{
    RefPtr<XMLTag> paragraphProperties;
    RefPtr<XMLTag> runProperties;
    if (XMLTag* first = FindDescendant(content, u"w:p")) {
        if (XMLTag* properties = FindChild(first, u"w:pPr"))
            paragraphProperties = properties->Clone();
        if (XMLTag* run = FindDescendant(first, u"w:r")) {
            if (XMLTag* properties = FindChild(run, u"w:rPr"))
                runProperties = properties->Clone();
        }
    }
    content->DeleteAllSubTags();
    for (std::u16string_view line : SplitLines(text.View())) {
        XMLTag* paragraph = content->CreateSubTag(KSTR("w:p"), false);
        if (paragraphProperties)
            paragraph->AddTag(*paragraphProperties, false);
        if (line.empty())
            continue;
        XMLTag* run = paragraph->CreateSubTag(KSTR("w:r"), false);
        if (runProperties)
            run->AddTag(*runProperties, false);
        XMLTag* textTag = run->CreateSubTag(KSTR("w:t"), false);
        SetAttribute(textTag, KSTR("xml:space"), u"preserve");
        Ref<String> value = String::Create(line);
        textTag->SetCText(value.get());
    }
}

} // namespace

std::vector<DOCXDrawingEditor::Shape> DOCXDrawingEditor::ResolveShapes(XMLTag* drawing)
{
    std::vector<Shape> shapes;
    if (!drawing)
        return shapes;
    if (!DOCXNameIs(*drawing, u"mc:AlternateContent")) {
        AddShapes(drawing, shapes);
        return shapes;
    }
    // The preferred branch first, then the others kept in step.
    XMLTag* preferred = DOCXParagraphWalker::GetPreferredBranch(*drawing);
    std::vector<XMLTag*> branches;
    if (preferred)
        branches.push_back(preferred);
    uint32_t count = drawing->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* branch = drawing->GetSubTag(i);
        if (branch != preferred && (DOCXNameIs(*branch, u"mc:Choice") || DOCXNameIs(*branch, u"mc:Fallback")))
            branches.push_back(branch);
    }
    for (XMLTag* branch : branches) {
        uint32_t children = branch->GetSubTagCount();
        for (uint32_t i = 0; i < children; ++i)
            AddShapes(branch->GetSubTag(i), shapes);
    }
    return shapes;
}

int32_t DOCXDrawingEditor::RotationFromRadians(double radians)
{
    constexpr double kFull = 21600000.0;
    double value = std::fmod(radians * (180.0 / std::numbers::pi) * 60000.0, kFull);
    if (std::isnan(value))
        return 0;
    if (value < 0)
        value += kFull;
    int32_t result = ClampToInt32(value);
    return result >= static_cast<int32_t>(kFull) ? 0 : result;
}

bool DOCXDrawingEditor::SetRotation(const Shape& shape, double radians)
{
    int32_t rotation = RotationFromRadians(radians);
    if (shape.kind == ShapeKind::kVML || shape.kind == ShapeKind::kVMLGroup) {
        SetStyleValue(shape.node, u"rotation", rotation ? DecimalText(rotation / 60000.0, 4) : std::u16string());
        return true;
    }
    if (!shape.properties)
        return false;
    XMLTag* transform = GetOrCreateOrdered(shape.properties, KSTR("a:xfrm"), kShapePropertiesOrder);
    if (rotation)
        SetAttribute(transform, KSTR("rot"), IntegerText(rotation));
    else
        DeleteAttribute(transform, KSTR("rot"));
    return true;
}

bool DOCXDrawingEditor::SetFlip(const Shape& shape, bool horizontal, bool flag)
{
    if (shape.kind == ShapeKind::kVML || shape.kind == ShapeKind::kVMLGroup) {
        std::u16string flip = GetStyleValue(shape.node, u"flip");
        bool x = flip.find(u'x') != std::u16string::npos;
        bool y = flip.find(u'y') != std::u16string::npos;
        (horizontal ? x : y) = flag;
        SetStyleValue(shape.node, u"flip", x && y ? u"x y" : x ? u"x" : y ? u"y" : u"");
        return true;
    }
    if (!shape.properties)
        return false;
    XMLTag* transform = GetOrCreateOrdered(shape.properties, KSTR("a:xfrm"), kShapePropertiesOrder);
    const String* name = horizontal ? KSTR("flipH") : KSTR("flipV");
    if (flag)
        SetAttribute(transform, name, u"1");
    else
        DeleteAttribute(transform, name);
    return true;
}

bool DOCXDrawingEditor::SetBorder(const Shape& shape, uint32_t color, double points, int dashStyle, double opacity)
{
    // ST_LineWidth allows 0 to 20116800 EMU (1584 points).
    int32_t width = ClampToInt32(std::clamp(points, 0.0, 1584.0) * 12700);
    if (shape.kind == ShapeKind::kVML) {
        SetAttribute(shape.node, KSTR("stroked"), u"t");
        SetAttribute(shape.node, KSTR("strokecolor"), VMLColor(color));
        SetAttribute(shape.node, KSTR("strokeweight"), DecimalText(width / 12700.0, 4) + u"pt");
        XMLTag* stroke = shape.node->GetOrCreateSubTag(KSTR("v:stroke"), false);
        SetAttribute(stroke, KSTR("dashstyle"), VMLDashName(dashStyle));
        SetVMLOpacity(stroke, opacity);
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    XMLTag* line = GetOrCreateOrdered(shape.properties, KSTR("a:ln"), kShapePropertiesOrder);
    SetAttribute(line, KSTR("w"), IntegerText(width));
    SetSolidColor(ReplaceChoice(line, kLineFills, KSTR("a:solidFill"), kLineOrder), color, AlphaFromOpacity(opacity));
    XMLTag* dash = ReplaceChoice(line, { u"a:prstDash", u"a:custDash" }, KSTR("a:prstDash"), kLineOrder);
    SetAttribute(dash, KSTR("val"), DashName(dashStyle));
    return true;
}

bool DOCXDrawingEditor::RemoveBorder(const Shape& shape)
{
    if (shape.kind == ShapeKind::kVML) {
        SetAttribute(shape.node, KSTR("stroked"), u"f");
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    XMLTag* line = GetOrCreateOrdered(shape.properties, KSTR("a:ln"), kShapePropertiesOrder);
    ReplaceChoice(line, kLineFills, KSTR("a:noFill"), kLineOrder);
    return true;
}

bool DOCXDrawingEditor::SetFillOpacity(const Shape& shape, double opacity)
{
    if (shape.kind == ShapeKind::kVML) {
        SetVMLOpacity(shape.node->GetOrCreateSubTag(KSTR("v:fill"), false), opacity);
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    int32_t alpha = AlphaFromOpacity(opacity);
    XMLTag* fill = FindChild(shape.properties, kShapeFills);
    if (!fill && shape.kind == ShapeKind::kShape) {
        // The fill comes from the shape's style: make it explicit so that
        // it can carry the alpha. A style fill of index 0 is no fill.
        XMLTag* style = FindChild(shape.node, u"wps:style");
        XMLTag* reference = style ? FindChild(style, u"a:fillRef") : nullptr;
        XMLAttribute* index = reference ? reference->FindAttribute(KSTR("idx")) : nullptr;
        XMLTag* color = reference ? FindChild(reference, kColors) : nullptr;
        if (!color || !index || index->GetIntValue() == 0)
            return false;
        fill = InsertOrdered(shape.properties, KSTR("a:solidFill"), kShapePropertiesOrder);
        fill->AddTag(*color, false);
    }
    if (!fill)
        return false;
    if (DOCXNameIs(*fill, u"a:solidFill")) {
        XMLTag* color = FindChild(fill, kColors);
        if (!color)
            return false;
        SetColorAlpha(color, alpha);
        return true;
    }
    if (DOCXNameIs(*fill, u"a:gradFill")) {
        XMLTag* stops = FindChild(fill, u"a:gsLst");
        bool changed = false;
        for (uint32_t i = 0; stops && i < stops->GetSubTagCount(); ++i) {
            XMLTag* stop = stops->GetSubTag(i);
            if (XMLTag* color = DOCXNameIs(*stop, u"a:gs") ? FindChild(stop, kColors) : nullptr) {
                SetColorAlpha(color, alpha);
                changed = true;
            }
        }
        return changed;
    }
    return false;
}

bool DOCXDrawingEditor::SetFillColor(const Shape& shape, uint32_t color)
{
    if (shape.kind == ShapeKind::kVML) {
        SetAttribute(shape.node, KSTR("filled"), u"t");
        SetAttribute(shape.node, KSTR("fillcolor"), VMLColor(color));
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    int32_t alpha = kOpaqueAlpha;
    if (XMLTag* old = FindChild(shape.properties, u"a:solidFill")) {
        if (XMLTag* oldColor = FindChild(old, kColors))
            alpha = GetColorAlpha(oldColor);
    }
    SetSolidColor(
        ReplaceChoice(shape.properties, kShapeFills, KSTR("a:solidFill"), kShapePropertiesOrder), color, alpha);
    return true;
}

bool DOCXDrawingEditor::SetFillType(const Shape& shape, int type, uint32_t color, double opacity)
{
    if (type != 0 && type != 1)
        return false;
    if (shape.kind == ShapeKind::kVML) {
        SetAttribute(shape.node, KSTR("filled"), type ? u"t" : u"f");
        if (type) {
            SetAttribute(shape.node, KSTR("fillcolor"), VMLColor(color));
            SetVMLOpacity(shape.node->GetOrCreateSubTag(KSTR("v:fill"), false), opacity);
        }
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    if (type == 0) {
        ReplaceChoice(shape.properties, kShapeFills, KSTR("a:noFill"), kShapePropertiesOrder);
        return true;
    }
    SetSolidColor(ReplaceChoice(shape.properties, kShapeFills, KSTR("a:solidFill"), kShapePropertiesOrder), color,
        AlphaFromOpacity(opacity));
    return true;
}

bool DOCXDrawingEditor::SetArrows(const Shape& shape, int startStyle, double startLength, double startWidth,
    int endStyle, double endLength, double endWidth)
{
    if (shape.kind == ShapeKind::kVML) {
        XMLTag* stroke = shape.node->GetOrCreateSubTag(KSTR("v:stroke"), false);
        SetVMLLineEnd(stroke, true, startStyle, startLength, startWidth);
        SetVMLLineEnd(stroke, false, endStyle, endLength, endWidth);
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    XMLTag* line = GetOrCreateOrdered(shape.properties, KSTR("a:ln"), kShapePropertiesOrder);
    SetLineEnd(line, KSTR("a:headEnd"), startStyle, startLength, startWidth);
    SetLineEnd(line, KSTR("a:tailEnd"), endStyle, endLength, endWidth);
    return true;
}

bool DOCXDrawingEditor::SetPresetAdjustment(const Shape& shape, std::initializer_list<std::u16string_view> accepted,
    std::u16string_view newPreset, int32_t value, bool clearAdjustments)
{
    if (!HasOwnLook(shape))
        return false;
    XMLTag* geometry = FindChild(shape.properties, u"a:prstGeom");
    if (!geometry)
        return false;
    RefPtr<String> preset = geometry->GetUnquotedAttributeValue(KSTR("prst"));
    std::u16string_view name = preset ? preset->View() : std::u16string_view();
    if (accepted.size() && !IsOneOf(name, accepted))
        return false;
    if (!newPreset.empty() && newPreset != name) {
        SetAttribute(geometry, KSTR("prst"), newPreset);
        name = newPreset;
    }
    XMLTag* list = geometry->GetOrCreateSubTag(KSTR("a:avLst"), false);
    if (clearAdjustments) {
        list->DeleteAllSubTags();
        return true;
    }
    XMLTag* guide = FindChild(list, u"a:gd");
    if (!guide) {
        // Connectors number their adjust values from 1; the other presets
        // have a single "adj".
        bool connector = name.starts_with(u"bentConnector") || name.starts_with(u"curvedConnector");
        guide = list->CreateSubTag(KSTR("a:gd"), false);
        SetAttribute(guide, KSTR("name"), connector ? u"adj1" : u"adj");
    }
    SetAttribute(guide, KSTR("fmla"), u"val " + IntegerText(value));
    return true;
}

bool DOCXDrawingEditor::SetPreset(const Shape& shape, const String& preset)
{
    if (!HasOwnLook(shape) || preset.Length() == 0)
        return false;
    XMLTag* geometry = FindChild(shape.properties, u"a:prstGeom");
    if (!geometry) {
        DeleteChildren(shape.properties, { u"a:custGeom" });
        geometry = InsertOrdered(shape.properties, KSTR("a:prstGeom"), kShapePropertiesOrder);
    }
    RefPtr<String> old = geometry->GetUnquotedAttributeValue(KSTR("prst"));
    XMLTag* list = geometry->GetOrCreateSubTag(KSTR("a:avLst"), false);
    // Adjust values belong to the preset they were made for.
    if (!old || old->View() != preset.View())
        list->DeleteAllSubTags();
    SetAttribute(geometry, KSTR("prst"), preset.View());
    return true;
}

bool DOCXDrawingEditor::SetTextAnchor(const Shape& shape, int alignment)
{
    static constexpr std::u16string_view kAnchors[] = { u"t", u"ctr", u"b" };
    static constexpr std::u16string_view kVMLAnchors[] = { u"top", u"middle", u"bottom" };
    if (alignment < 0 || alignment > 2)
        return false;
    if (shape.kind == ShapeKind::kVML) {
        XMLTag* textBox = FindChild(shape.node, u"v:textbox");
        if (!textBox)
            return false;
        SetStyleValue(textBox, u"v-text-anchor", kVMLAnchors[alignment]);
        return true;
    }
    if (shape.kind != ShapeKind::kShape)
        return false;
    XMLTag* body = GetOrCreateOrdered(shape.node, KSTR("wps:bodyPr"), kWordShapeOrder);
    SetAttribute(body, KSTR("anchor"), kAnchors[alignment]);
    return true;
}

bool DOCXDrawingEditor::SetTextBox(const Shape& shape, bool flag)
{
    if (shape.kind != ShapeKind::kShape || FindChild(shape.node, u"wps:cNvCnPr"))
        return false;
    XMLTag* nonVisual = GetOrCreateOrdered(shape.node, KSTR("wps:cNvSpPr"), kWordShapeOrder);
    if (flag)
        SetAttribute(nonVisual, KSTR("txBox"), u"1");
    else
        DeleteAttribute(nonVisual, KSTR("txBox"));
    return true;
}

bool DOCXDrawingEditor::SetText(const Shape& shape, const String& text)
{
    XMLTag* textBox = nullptr;
    if (shape.kind == ShapeKind::kVML) {
        textBox = FindChild(shape.node, u"v:textbox");
    } else if (shape.kind == ShapeKind::kShape) {
        // A linked text box shows another shape's text.
        if (FindChild(shape.node, u"wps:linkedTxbx"))
            return false;
        textBox = GetOrCreateOrdered(shape.node, KSTR("wps:txbx"), kWordShapeOrder);
    }
    if (!textBox)
        return false;
    FillTextBox(textBox->GetOrCreateSubTag(KSTR("w:txbxContent"), false), text);
    return true;
}

} // namespace kelmo
