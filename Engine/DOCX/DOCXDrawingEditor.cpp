/*
 * Edits the look, geometry and text of a run's drawing directly in its XML, in DrawingML and in
 * VML. ResolveShapes turns the drawing element into Shape records, those of the preferred
 * alternate branch first, so that a setter applied to each record keeps the branches in step.
 * Elements are handled together with the namespace scope in force inside them, which Into builds
 * on the way down. Where the schema fixes a sequence, new children are placed by rank tables. The
 * setters return false when the shape cannot take the change, and text given as a string or as
 * paragraphs ends in SetBlocks, which rebuilds the text box from the formatting it had.
 */
#include "Engine/DOCX/DOCXDrawingEditor.h"

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXHelper.h"

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinition.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

namespace kelmo {

namespace {

// An element name: namespace, the prefix a new element takes when the part
// binds none to it, and the local name.
struct Name {
    // Elements are matched by namespace and local name alone; the prefix matters only when one is
    // created.
    std::u16string_view uri;
    std::u16string_view prefix;
    std::u16string_view local;
};

constexpr Name A(std::u16string_view local)
{
    return { OpenXMLNamespaces::kDrawingML, u"a", local };
}
constexpr Name WPS(std::u16string_view local)
{
    return { OpenXMLNamespaces::kWordprocessingShape, u"wps", local };
}
constexpr Name W(std::u16string_view local)
{
    return { OpenXMLNamespaces::kWordprocessingML, u"w", local };
}
constexpr Name V(std::u16string_view local)
{
    return { OpenXMLNamespaces::kVML, u"v", local };
}
constexpr Name WP(std::u16string_view local)
{
    return { OpenXMLNamespaces::kWordprocessingDrawing, u"wp", local };
}
constexpr Name PIC(std::u16string_view local)
{
    return { OpenXMLNamespaces::kPicture, u"pic", local };
}
constexpr Name WPG(std::u16string_view local)
{
    return { OpenXMLNamespaces::kWordprocessingGroup, u"wpg", local };
}
constexpr Name MC(std::u16string_view local)
{
    return { OpenXMLNamespaces::kMarkupCompatibility, u"mc", local };
}

using Names = std::initializer_list<Name>;

// An element with the declarations in force inside it.
struct Here {
    // The scope already includes the tag's own declarations, so it is the right one for reading
    // the names of the tag's children.
    XMLTag* tag;
    XMLNamespaceScope scope;
};

Here Into(const XMLNamespaceScope& outer, XMLTag* tag)
{
    // The outer scope is copied, so the caller's stays as it was and no matching Leave is needed.
    Here here { tag, outer };
    here.scope.Enter(*tag);
    return here;
}

// Whether a child of an element (the scope that inside the element) has
// the name.
bool Is(const XMLNamespaceScope& scope, const XMLTag& tag, const Name& name)
{
    return DOCXNameIs(scope, tag, name.uri, name.local);
}

bool IsOneOf(const XMLNamespaceScope& scope, const XMLTag& tag, Names names)
{
    for (const Name& name : names) {
        if (Is(scope, tag, name))
            return true;
    }
    return false;
}

// Position of an element in its parent's schema sequence.
struct Rank {
    Name name;
    // Lower ranks come first. Alternatives of one choice share a rank, as custGeom and prstGeom do
    // with 1.
    int rank;
};

// Shape properties (and group shape properties, a subset in the same order).
constexpr Rank kShapePropertiesOrder[] = {
    { A(u"xfrm"), 0 },
    { A(u"custGeom"), 1 },
    { A(u"prstGeom"), 1 },
    { A(u"noFill"), 2 },
    { A(u"solidFill"), 2 },
    { A(u"gradFill"), 2 },
    { A(u"blipFill"), 2 },
    { A(u"pattFill"), 2 },
    { A(u"grpFill"), 2 },
    { A(u"ln"), 3 },
    { A(u"effectLst"), 4 },
    { A(u"effectDag"), 4 },
    { A(u"scene3d"), 5 },
    { A(u"sp3d"), 6 },
    { A(u"extLst"), 7 },
};
// An outline's children run fill, dash, join, head end, tail end, extensions.
constexpr Rank kLineOrder[] = {
    { A(u"noFill"), 0 },
    { A(u"solidFill"), 0 },
    { A(u"gradFill"), 0 },
    { A(u"pattFill"), 0 },
    { A(u"prstDash"), 1 },
    { A(u"custDash"), 1 },
    { A(u"round"), 2 },
    { A(u"bevel"), 2 },
    { A(u"miter"), 2 },
    { A(u"headEnd"), 3 },
    { A(u"tailEnd"), 4 },
    { A(u"extLst"), 5 },
};
// Here the extension list stands before the text box and the body properties, not last as in the
// two lists above.
constexpr Rank kWordShapeOrder[] = {
    { WPS(u"cNvPr"), 0 },
    { WPS(u"cNvSpPr"), 1 },
    { WPS(u"cNvCnPr"), 1 },
    { WPS(u"spPr"), 2 },
    { WPS(u"style"), 3 },
    { WPS(u"extLst"), 4 },
    { WPS(u"txbx"), 5 },
    { WPS(u"linkedTxbx"), 5 },
    { WPS(u"bodyPr"), 6 },
};

constexpr Names kShapeFills
    = { A(u"noFill"), A(u"solidFill"), A(u"gradFill"), A(u"blipFill"), A(u"pattFill"), A(u"grpFill") };
// An outline has no picture or group fill, so this is shorter than the shape's choice.
constexpr Names kLineFills = { A(u"noFill"), A(u"solidFill"), A(u"gradFill"), A(u"pattFill") };
// The forms a DrawingML colour can take. A fill, a gradient stop or a style reference holds one of
// them, so the first match is the colour.
constexpr Names kColors = { A(u"scrgbClr"), A(u"srgbClr"), A(u"hslClr"), A(u"sysClr"), A(u"schemeClr"), A(u"prstClr") };

// A full-strength DrawingML percentage (opacity 1).
constexpr int32_t kOpaqueAlpha = 100000;

bool IsOneOf(std::u16string_view name, std::initializer_list<std::u16string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The result is the first matching child in document order, whatever the order of the names in the
// list.
XMLTag* FindChild(const Here& parent, Names names)
{
    uint32_t count = parent.tag->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* child = parent.tag->GetSubTag(i);
        if (IsOneOf(parent.scope, *child, names))
            return child;
    }
    return nullptr;
}

XMLTag* FindChild(const Here& parent, const Name& name)
{
    return FindChild(parent, { name });
}

void DeleteChildren(const Here& parent, Names names)
{
    // Backwards, because a deletion shifts only the children after it, which have been seen
    // already.
    for (uint32_t i = parent.tag->GetSubTagCount(); i-- > 0;) {
        if (IsOneOf(parent.scope, *parent.tag->GetSubTag(i), names))
            parent.tag->DeleteSubTagAtIndex(i);
    }
}

// A new element at index (at or past the end: appended) under the prefix
// the part binds to its namespace, declaring the usual one when it binds
// none.
Here CreateChild(const Here& parent, const Name& name, uint32_t index = UINT32_MAX)
{
    Ref<String> qualified = OpenXMLHelper::NameForNewTag(parent.scope, name.uri, name.prefix, name.local);
    XMLTag* child = parent.tag->CreateSubTagEx(qualified.get(), false, index);
    OpenXMLHelper::DeclareIfUnbound(parent.scope, child, name.uri, name.prefix);
    // The scope is built after the declaration is written, so children made under the new element
    // find the prefix bound and need not declare it again.
    return Into(parent.scope, child);
}

// A missing child is appended with no regard to sequence; GetOrCreateOrdered is the one that
// places it by rank.
Here GetOrCreateChild(const Here& parent, const Name& name)
{
    if (XMLTag* found = FindChild(parent, name))
        return Into(parent.scope, found);
    return CreateChild(parent, name);
}

// Before the first child that the sequence puts after the new element;
// children it does not know are stepped over.
Here InsertOrdered(const Here& parent, const Name& name, std::span<const Rank> order)
{
    // A name that is not in the table keeps rank 0 and so goes before the first child of any
    // higher rank.
    int rank = 0;
    for (const Rank& entry : order) {
        if (entry.name.uri == name.uri && entry.name.local == name.local)
            rank = entry.rank;
    }
    uint32_t count = parent.tag->GetSubTagCount();
    uint32_t index = count;
    // Adding ln (rank 3) to xfrm, prstGeom, effectLst stops at effectLst (rank 4), so index
    // becomes 2. With no higher rank among the children, index stays at count and the element is
    // appended.
    for (uint32_t i = 0; i < count && index == count; ++i) {
        XMLTag* child = parent.tag->GetSubTag(i);
        for (const Rank& entry : order) {
            if (entry.rank > rank && Is(parent.scope, *child, entry.name)) {
                index = i;
                break;
            }
        }
    }
    return CreateChild(parent, name, index);
}

Here GetOrCreateOrdered(const Here& parent, const Name& name, std::span<const Rank> order)
{
    if (XMLTag* found = FindChild(parent, name))
        return Into(parent.scope, found);
    return InsertOrdered(parent, name, order);
}

// Replaces every element of a choice group by one new element.
Here ReplaceChoice(const Here& parent, Names group, const Name& name, std::span<const Rank> order)
{
    // The old elements go first, since the place of the new one is worked out from the children
    // that remain. Their content is lost with them, so a caller reads what it wants to keep
    // beforehand, as SetFillColor does with the alpha.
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

// Each char is widened as it is, which is right for the ASCII that std::to_chars writes and for
// nothing beyond it.
std::u16string ASCII(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

std::u16string IntegerText(int64_t value)
{
    // The longest int64_t takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char buffer[24];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ASCII(std::string_view(buffer, result.ptr - buffer));
}

// Fixed notation without trailing zeros, independent of the process locale.
std::u16string DecimalText(double value, int places)
{
    // The largest double has 309 digits in fixed notation; the rest leaves room for the sign, the
    // point and the few places asked for.
    char buffer[400];
    std::to_chars_result result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
    std::string_view text(buffer, result.ec == std::errc() ? result.ptr - buffer : 0);
    // Zeros are trimmed only behind a point, so "100" keeps its own. "1.50000" becomes "1.5" and
    // "2.0000" becomes "2"; the point ends the loop before the text can run empty.
    if (text.find('.') != std::string_view::npos) {
        while (text.back() == '0')
            text.remove_suffix(1);
        if (text.back() == '.')
            text.remove_suffix(1);
    }
    // A small negative value rounds to minus zero: -0.00001 at 4 places is "-0.0000", trimmed to
    // "-0". A failed conversion left the text empty and also ends as "0".
    if (text == "-0" || text.empty())
        text = "0";
    return ASCII(text);
}

// "RRGGBB" of an engine colour (RGBA); the alpha byte is not part of it.
std::u16string HexRGB(uint32_t color)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::u16string text(6, u'0');
    // The shift drops the alpha byte: 0x336699FF leaves 0x336699. The digits are then filled in
    // from the last to the first, one per four bits, so leading zeros are kept.
    uint32_t rgb = color >> 8;
    for (int i = 5; i >= 0; --i, rgb >>= 4)
        text[i] = kDigits[rgb & 0xF];
    return text;
}

} // namespace

int32_t DOCXDrawingEditor::ClampToInt32(double value)
{
    // NaN and values beyond the range are dealt with before the cast, because converting them to
    // int32_t is undefined in C++.
    if (std::isnan(value))
        return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    double rounded = std::round(value);
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

namespace {

// Opacity is held to 0 to 1 before scaling, so 0.5 gives 50000 and 1.7 gives 100000.
int32_t AlphaFromOpacity(double opacity)
{
    return DOCXDrawingEditor::ClampToInt32(std::clamp(opacity, 0.0, 1.0) * kOpaqueAlpha);
}

// Sets (or, at full strength, removes) the alpha of a DrawingML colour.
void SetColorAlpha(const Here& color, int32_t alpha)
{
    // A colour without an alpha element is opaque, so full strength is written by taking the
    // element away. GetColorAlpha reads the absence back as the same value.
    if (alpha >= kOpaqueAlpha) {
        DeleteChildren(color, { A(u"alpha") });
        return;
    }
    XMLTag* element = GetOrCreateChild(color, A(u"alpha")).tag;
    SetAttribute(element, KSTR("val"), IntegerText(alpha));
}

int32_t GetColorAlpha(const Here& color)
{
    const XMLTag* element = FindChild(color, A(u"alpha"));
    if (!element)
        return kOpaqueAlpha;
    XMLAttribute* value = element->FindAttribute(KSTR("val"));
    // An alpha element without a value counts as opaque, and a value out of range is brought back
    // to 0 to 100000.
    return value ? std::clamp(value->GetIntValue(), 0, kOpaqueAlpha) : kOpaqueAlpha;
}

// A solid fill holding just an sRGB colour with its alpha.
void SetSolidColor(const Here& solidFill, uint32_t color, int32_t alpha)
{
    // This also drops the modifiers nested in the old colour, such as a tint, which would
    // otherwise change the new one.
    solidFill.tag->DeleteAllSubTags();
    Here rgb = CreateChild(solidFill, A(u"srgbClr"));
    SetAttribute(rgb.tag, KSTR("val"), HexRGB(color));
    SetColorAlpha(rgb, alpha);
}

bool IsDrawingML(const DOCXDrawingEditor::Shape& shape)
{
    // Only DrawingML shapes have a properties element; the resolver leaves the pointer null for
    // VML, whose settings are on the node itself.
    return shape.properties;
}

Here NodeOf(const DOCXDrawingEditor::Shape& shape)
{
    return { shape.node, shape.scope };
}

// The properties must not be null, since Into reads the tag. Callers test shape.properties or
// HasOwnLook first.
Here PropertiesOf(const DOCXDrawingEditor::Shape& shape)
{
    return Into(shape.scope, shape.properties);
}

// A shape or picture with an outline and a fill of its own (not a group).
bool HasOwnLook(const DOCXDrawingEditor::Shape& shape)
{
    // This is false for VML too, which is why the setters deal with kVML before they ask. A VML
    // group falls through to here and is refused.
    return IsDrawingML(shape) && shape.kind != DOCXDrawingEditor::ShapeKind::kGroup;
}

// VML ------------------------------------------------------------------------

std::u16string GetStyleValue(const XMLTag* tag, std::u16string_view name)
{
    // A missing attribute and a missing declaration both come back as an empty string.
    RefPtr<String> style = tag->GetUnquotedAttributeValue(KSTR("style"));
    return style ? DOCXHelper::GetStyleValue(name, style->View()).value_or(std::u16string()) : std::u16string();
}

// Sets one declaration (an empty value removes it), keeping the others,
// through the package's one style writer.
void SetStyleValue(XMLTag* tag, std::u16string_view name, std::u16string_view value)
{
    RefPtr<String> style = tag->GetUnquotedAttributeValue(KSTR("style"));
    // The view points into style, which has to stay alive until the new text is made.
    std::u16string_view old = style ? style->View() : std::u16string_view();
    std::u16string text
        = value.empty() ? DOCXDocument::ClearStyle(old, name) : DOCXDocument::SetStyle(old, name, value);
    // Once the last declaration is gone the attribute goes too, rather than staying behind empty.
    if (text.empty())
        DeleteAttribute(tag, KSTR("style"));
    else
        SetAttribute(tag, KSTR("style"), text);
}

void SetVMLOpacity(XMLTag* tag, double opacity)
{
    // An absent opacity means opaque, so full strength removes the attribute. Below that a plain
    // fraction is written, 0.5 as "0.5", and a negative value as "0".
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

void AddDrawingMLShape(const Here& drawing, std::vector<DOCXDrawingEditor::Shape>& shapes)
{
    // The way down is the frame, a:graphic, a:graphicData, then the shape. Each level is entered,
    // because a part may declare the prefixes on any of them, and a level that is missing adds no
    // shape.
    XMLTag* frame = FindChild(drawing, { WP(u"anchor"), WP(u"inline") });
    if (!frame)
        return;
    Here inFrame = Into(drawing.scope, frame);
    XMLTag* graphic = FindChild(inFrame, A(u"graphic"));
    if (!graphic)
        return;
    Here inGraphic = Into(inFrame.scope, graphic);
    XMLTag* data = FindChild(inGraphic, A(u"graphicData"));
    if (!data)
        return;
    Here inData = Into(inGraphic.scope, data);
    struct Kind {
        Name node;
        Name properties;
        DOCXDrawingEditor::ShapeKind kind;
    };
    static constexpr Kind kKinds[] = {
        { WPS(u"wsp"), WPS(u"spPr"), DOCXDrawingEditor::ShapeKind::kShape },
        { PIC(u"pic"), PIC(u"spPr"), DOCXDrawingEditor::ShapeKind::kPicture },
        { WPG(u"wgp"), WPG(u"grpSpPr"), DOCXDrawingEditor::ShapeKind::kGroup },
    };
    uint32_t count = data->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* node = data->GetSubTag(i);
        for (const Kind& kind : kKinds) {
            if (!Is(inData.scope, *node, kind.node))
                continue;
            Here inNode = Into(inData.scope, node);
            // A node without its properties element is not reported, so the DrawingML shapes added
            // here have non-null properties. The search ends at the first node of a known kind
            // either way.
            if (XMLTag* properties = FindChild(inNode, kind.properties))
                shapes.push_back({ kind.kind, node, properties, inNode.scope });
            return;
        }
    }
}

void AddVMLShape(const Here& picture, std::vector<DOCXDrawingEditor::Shape>& shapes)
{
    uint32_t count = picture.tag->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* node = picture.tag->GetSubTag(i);
        // A shapetype is a definition that shapes refer to and is not drawn itself. It may stand
        // before the shape, so it is stepped over, as are children from other namespaces, such as
        // the OLE data of a "w:object".
        if (!OpenXMLNamespaces::IsNamespace(picture.scope.NamespaceOf(*node), OpenXMLNamespaces::kVML)
            || Is(picture.scope, *node, V(u"shapetype")))
            continue;
        // A group takes only its placement: VML gives groups no stroke or fill.
        bool group = Is(picture.scope, *node, V(u"group"));
        // The scope stored is the one inside the node, as for DrawingML, so NodeOf can pair the
        // two without entering the node again.
        shapes.push_back({ group ? DOCXDrawingEditor::ShapeKind::kVMLGroup : DOCXDrawingEditor::ShapeKind::kVML, node,
            nullptr, Into(picture.scope, node).scope });
        return;
    }
}

// The scope is that of the element's parent.
void AddShapes(const XMLNamespaceScope& scope, XMLTag* element, std::vector<DOCXDrawingEditor::Shape>& shapes)
{
    // Other elements in a branch add nothing, so a drawing can resolve to no shape at all.
    if (Is(scope, *element, W(u"drawing")))
        AddDrawingMLShape(Into(scope, element), shapes);
    else if (Is(scope, *element, W(u"pict")) || Is(scope, *element, W(u"object")))
        AddVMLShape(Into(scope, element), shapes);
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

// The same style numbers as in ArrowName, in VML's words: 2 is "stealth" there and "classic" here.
// A style added to one switch needs its counterpart in the other, or the branches of one drawing
// would show different arrowheads.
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
    // The result indexes the three-entry size tables of both line-end writers. The limits belong
    // to the larger size: 0.3 gives 1 and 0.6 gives 2.
    return value < 0.3 ? 0 : value < 0.6 ? 1 : 2;
}

void SetLineEnd(const Here& line, const Name& name, int style, double length, double width)
{
    static constexpr std::u16string_view kSizes[] = { u"sm", u"med", u"lg" };
    // The element is kept for a line without an arrowhead too and says "none" explicitly.
    XMLTag* end = GetOrCreateOrdered(line, name, kLineOrder).tag;
    std::u16string_view type = ArrowName(style);
    SetAttribute(end, KSTR("type"), type);
    // Without an arrowhead the sizes have no meaning, so those left by an earlier one are cleared.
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
    // VML keeps both ends as attributes of the one stroke element, so start selects which set of
    // three names is written.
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

// Keep the cases in step with DashName, so that both branches of a drawing show the same dash.
// Style 4 is "sysDot" there and "shortDot" here.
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
    // The views point into the caller's text and must not outlive it.
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c != u'\n' && c != u'\r' && c != u'\u2029')
            continue;
        lines.push_back(text.substr(start, i - start));
        // A carriage return with its line feed ends one line, not two: "a\r\nb\n" gives "a", "b"
        // and an empty last line.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The rest is added even when empty, so the result has at least one line and an empty text
    // gives one empty paragraph.
    lines.push_back(text.substr(start));
    return lines;
}

// A text box's paragraph as it was: its properties, and each run's
// properties by the text offset the run starts at.
struct OldParagraph {
    // The "w:p" entered.
    Here here { nullptr, {} };
    // The properties here and in the runs are clones and outlive the paragraph when FillTextBox
    // empties the box. The tag in here is the live element and must not be used after that.
    RefPtr<XMLTag> properties;
    // In ascending order of offset, as the runs were met; the pointer is null for a run without
    // properties.
    std::vector<std::pair<uint64_t, RefPtr<XMLTag>>> runs;

    // The properties of the run holding offset (the first run's before
    // it); none without runs.
    RefPtr<XMLTag> RunPropertiesAt(uint64_t offset) const
    {
        RefPtr<XMLTag> found;
        for (const auto& [start, properties] : runs) {
            if (found && start > offset)
                break;
            found = properties;
        }
        return found;
    }
};

// The text a run's element counts for, as the model reads it: text, and
// one for a tab or a break.
uint64_t RunTextLength(const Here& run)
{
    // Lengths are in UTF-16 units, the same measure by which WriteTextRuns advances through the
    // new text. The two must agree for old offsets to be compared with new ones.
    uint64_t length = 0;
    for (uint32_t i = 0; i < run.tag->GetSubTagCount(); ++i) {
        XMLTag* child = run.tag->GetSubTag(i);
        if (Is(run.scope, *child, W(u"t")))
            length += child->GetCText(true)->View().size();
        else if (IsOneOf(run.scope, *child, { W(u"tab"), W(u"br"), W(u"cr") }))
            ++length;
    }
    return length;
}

// The paragraphs under a text box's content in document order (those of
// tables too, and of what wraps them), without entering nested drawings;
// tables says whether it holds one. Walked without recursion.
std::vector<OldParagraph> OldParagraphs(const Here& content, bool& tables)
{
    std::vector<OldParagraph> found;
    tables = false;
    std::vector<Here> stack;
    // Children are pushed last to first, so the first is popped first and the walk keeps document
    // order. The nested loops below do the same.
    for (uint32_t i = content.tag->GetSubTagCount(); i-- > 0;)
        stack.push_back(Into(content.scope, content.tag->GetSubTag(i)));
    while (!stack.empty()) {
        Here here = std::move(stack.back());
        stack.pop_back();
        // here.scope is inside the tag; its name is read in its parent's,
        // which binds the same prefixes for these names.
        if (Is(here.scope, *here.tag, W(u"tbl")))
            tables = true;
        if (IsOneOf(here.scope, *here.tag, { W(u"drawing"), W(u"pict"), W(u"object") }))
            continue;
        if (!Is(here.scope, *here.tag, W(u"p"))) {
            for (uint32_t i = here.tag->GetSubTagCount(); i-- > 0;)
                stack.push_back(Into(here.scope, here.tag->GetSubTag(i)));
            continue;
        }
        OldParagraph paragraph;
        // Copied rather than moved, since here is still read below.
        paragraph.here = here;
        if (XMLTag* properties = FindChild(here, W(u"pPr")))
            paragraph.properties = properties->Clone();
        // Runs directly in the paragraph or in what wraps them there
        // (hyperlinks, fields, insertions...).
        uint64_t offset = 0;
        std::vector<Here> runs;
        for (uint32_t i = here.tag->GetSubTagCount(); i-- > 0;)
            runs.push_back(Into(here.scope, here.tag->GetSubTag(i)));
        while (!runs.empty()) {
            Here run = std::move(runs.back());
            runs.pop_back();
            // Text deleted or moved away under tracked changes is no longer part of the paragraph;
            // counting it would push the offsets of the later runs too far.
            if (IsOneOf(run.scope, *run.tag, { W(u"pPr"), W(u"del"), W(u"moveFrom") }))
                continue;
            if (!Is(run.scope, *run.tag, W(u"r"))) {
                for (uint32_t i = run.tag->GetSubTagCount(); i-- > 0;)
                    runs.push_back(Into(run.scope, run.tag->GetSubTag(i)));
                continue;
            }
            XMLTag* properties = FindChild(run, W(u"rPr"));
            // The entry is made before the offset advances, so it holds where the run starts: runs
            // of "ab", one tab and "c" are recorded at 0, 2 and 3.
            paragraph.runs.emplace_back(offset, properties ? RefPtr<XMLTag>(properties->Clone()) : nullptr);
            offset += RunTextLength(run);
        }
        found.push_back(std::move(paragraph));
    }
    return found;
}

// Bold, italic and underline in their schema order, those the kept
// properties had replaced.
void WriteRunFlags(const Here& properties, const DOCXDrawingEditor::TextRun& piece)
{
    // All three are removed first, so a flag that is off in the new text also switches off what
    // the old run had.
    DeleteChildren(properties, { W(u"b"), W(u"i"), W(u"u") });
    // The style and font elements precede the flags, so bold starts right after the last of them.
    // With rFonts alone in the properties, bold goes to 1 and italic to 2.
    uint32_t at = 0;
    for (uint32_t i = 0; i < properties.tag->GetSubTagCount(); ++i) {
        if (IsOneOf(properties.scope, *properties.tag->GetSubTag(i), { W(u"rStyle"), W(u"rFonts") }))
            at = i + 1;
    }
    if (piece.bold)
        CreateChild(properties, W(u"b"), at++);
    if (piece.italic)
        CreateChild(properties, W(u"i"), at++);
    if (!piece.underline)
        return;
    // Underline belongs further back, before the first child that has to follow it; when none of
    // those is present it is appended.
    uint32_t index = properties.tag->GetSubTagCount();
    for (uint32_t i = 0; i < properties.tag->GetSubTagCount(); ++i) {
        if (IsOneOf(properties.scope, *properties.tag->GetSubTag(i),
                { W(u"effect"), W(u"bdr"), W(u"shd"), W(u"fitText"), W(u"vertAlign"), W(u"rtl"), W(u"cs"), W(u"em"),
                    W(u"lang"), W(u"eastAsianLayout"), W(u"specVanish"), W(u"oMath") })) {
            index = i;
            break;
        }
    }
    XMLTag* underline = CreateChild(properties, W(u"u"), index).tag;
    // WordprocessingML attributes carry a namespace, unlike the DrawingML ones written elsewhere
    // here, so the name takes the prefix the new element was given.
    std::u16string_view prefix = XMLNamespaceScope::Prefix(underline->NameView());
    Ref<String> name = String::Create(std::u16string(prefix.empty() ? u"w" : prefix) + u":val");
    SetAttribute(underline, name.get(), u"single");
}

// The runs of one paragraph of the text box into the "w:p", each from the
// properties of the old paragraph's run its text starts in (fallback
// when the old paragraph has none), then formatted.
void WriteTextRuns(const Here& paragraph, const DOCXDrawingEditor::TextParagraph& text, const OldParagraph* old,
    const RefPtr<XMLTag>& fallback, DOCXDrawingEditor::TextFormatter* formatter)
{
    uint64_t offset = 0;
    for (const DOCXDrawingEditor::TextRun& piece : text.runs) {
        // An empty piece makes no run, so an empty line ends up as a paragraph without any.
        if (piece.text.empty())
            continue;
        // The whole piece takes the properties found at its first character. With old runs at 0
        // and 5, both with properties, new pieces of 7 and 1 units start at 0 and 7 and take those
        // of the first and the second run.
        RefPtr<XMLTag> kept = old && !old->runs.empty() ? old->RunPropertiesAt(offset) : fallback;
        offset += piece.text.size();
        Here run = CreateChild(paragraph, W(u"r"));
        // A piece with a style leaves its look to the formatter, and its own bold, italic and
        // underline flags are then not written.
        const bool formatted = formatter && piece.style;
        // The properties element is made only when something goes into it, and before the text,
        // because it has to be the first child of the run.
        if (kept || (!formatted && (piece.bold || piece.italic || piece.underline))) {
            Here properties { nullptr, {} };
            if (kept) {
                // Cloned once more, because the same old properties can serve several new runs.
                Ref<XMLTag> copy = kept->Clone();
                // The pointer is taken before the move, which leaves copy empty.
                XMLTag* held = copy.get();
                run.tag->AddTag(std::move(copy), true);
                properties = Into(run.scope, held);
            } else {
                properties = CreateChild(run, W(u"rPr"));
            }
            if (!formatted)
                WriteRunFlags(properties, piece);
        }
        XMLTag* textTag = CreateChild(run, W(u"t")).tag;
        // Without this a reader may drop the spaces at either end of the piece, and with them the
        // gap between two words split over runs.
        SetAttribute(textTag, KSTR("xml:space"), u"preserve");
        Ref<String> value = String::Create(piece.text);
        textTag->SetCText(value.get());
        // FormatRun gets a run that already has its text and any kept properties. ClearRun is
        // called only where old properties were carried over.
        if (formatted)
            formatter->FormatRun(*run.tag, *piece.style);
        else if (formatter && kept)
            formatter->ClearRun(*run.tag);
    }
    // The paragraph's style is applied last, once its runs are in place.
    if (formatter && text.style)
        formatter->FormatParagraph(*paragraph.tag, *text.style);
}

// One "w:p" of the text box, from the old paragraph's properties (or the
// fallback's).
void WriteTextParagraph(const Here& parent, const DOCXDrawingEditor::TextParagraph& text, const OldParagraph* old,
    const RefPtr<XMLTag>& paragraphProperties, const RefPtr<XMLTag>& runProperties,
    DOCXDrawingEditor::TextFormatter* formatter)
{
    Here paragraph = CreateChild(parent, W(u"p"));
    // An old paragraph decides even when it had no properties: the new one then has none either
    // and does not take the fallback.
    const RefPtr<XMLTag>& properties = old ? old->properties : paragraphProperties;
    // Added before the runs, because the paragraph's properties must be its first child.
    if (properties)
        paragraph.tag->AddTag(*properties, false);
    WriteTextRuns(paragraph, text, old, runProperties, formatter);
}

// A "w:tbl" of even auto-width columns, as many as the widest row, with
// single borders; every cell ends with a paragraph.
void WriteTextTable(const Here& parent, const DOCXDrawingEditor::TextTable& table, const RefPtr<XMLTag>& runProperties,
    DOCXDrawingEditor::TextFormatter* formatter)
{
    // Starting from 1 gives a table without any cells one grid column all the same.
    size_t columns = 1;
    for (const std::vector<DOCXDrawingEditor::TextCell>& row : table.rows)
        columns = std::max(columns, row.size());
    Here tbl = CreateChild(parent, W(u"tbl"));
    Here properties = CreateChild(tbl, W(u"tblPr"));
    // Attributes of these elements carry a namespace, so their names take the prefix the element
    // was created with.
    auto setValue = [](XMLTag* tag, std::u16string_view local, std::u16string_view value) {
        std::u16string_view prefix = XMLNamespaceScope::Prefix(tag->NameView());
        Ref<String> name
            = String::Create(std::u16string(prefix.empty() ? u"w" : prefix) + u":" + std::u16string(local));
        SetAttribute(tag, name.get(), value);
    };
    XMLTag* width = CreateChild(properties, W(u"tblW")).tag;
    // A width of 0 with type "auto" leaves the size to the table layout.
    setValue(width, u"w", u"0");
    setValue(width, u"type", u"auto");
    Here borders = CreateChild(properties, W(u"tblBorders"));
    for (std::u16string_view side : { u"top", u"left", u"bottom", u"right", u"insideH", u"insideV" }) {
        XMLTag* border = CreateChild(borders, W(side)).tag;
        setValue(border, u"val", u"single");
        // Border sizes count eighths of a point, so this is half a point.
        setValue(border, u"sz", u"4");
        setValue(border, u"space", u"0");
        setValue(border, u"color", u"auto");
    }
    Here grid = CreateChild(tbl, W(u"tblGrid"));
    for (size_t i = 0; i < columns; ++i)
        CreateChild(grid, W(u"gridCol"));
    for (const std::vector<DOCXDrawingEditor::TextCell>& cells : table.rows) {
        Here row = CreateChild(tbl, W(u"tr"));
        // Short rows are filled up to the full width: with rows of 3 and 1 cells, the second row
        // still gets 3, the last two with an empty paragraph.
        for (size_t i = 0; i < columns; ++i) {
            Here cell = CreateChild(row, W(u"tc"));
            XMLTag* cellWidth = CreateChild(CreateChild(cell, W(u"tcPr")), W(u"tcW")).tag;
            setValue(cellWidth, u"w", u"0");
            setValue(cellWidth, u"type", u"auto");
            bool wrote = false;
            if (i < cells.size()) {
                for (const DOCXDrawingEditor::TextParagraph& text : cells[i].paragraphs) {
                    // No old paragraph is passed for a cell, so it starts without paragraph
                    // properties, and its runs take the fallback of the text box.
                    WriteTextParagraph(cell, text, nullptr, nullptr, runProperties, formatter);
                    wrote = true;
                }
            }
            // A cell must contain a paragraph to be valid, so a filled-up cell, or one given no
            // paragraphs, gets an empty one.
            if (!wrote)
                CreateChild(cell, W(u"p"));
        }
    }
}

void FillTextBox(const Here& content, const std::vector<DOCXDrawingEditor::TextBlock>& blocks,
    DOCXDrawingEditor::TextFormatter* formatter)
{
    bool oldTables = false;
    // Read before anything is deleted, since the new text takes its formatting from this.
    std::vector<OldParagraph> old = OldParagraphs(content, oldTables);
    RefPtr<XMLTag> paragraphProperties = old.empty() ? nullptr : old.front().properties;
    RefPtr<XMLTag> runProperties;
    // The fallback comes from the first paragraph that has runs, so an empty opening line is
    // skipped. It stays null when that paragraph's first run has no properties.
    for (const OldParagraph& paragraph : old) {
        if (!paragraph.runs.empty()) {
            runProperties = paragraph.runs.front().second;
            break;
        }
    }
    const bool tables = std::any_of(blocks.begin(), blocks.end(), [](const auto& block) { return block.table; });
    // The paragraphs stay in place only when neither side has a table and the counts agree, as
    // with 3 old and 3 new. That keeps each "w:p" with its attributes and whatever wraps it; 3 old
    // and 4 new take the rebuild below.
    if (!tables && !oldTables && !old.empty() && old.size() == blocks.size()) {
        // Paragraph for paragraph: each refilled where it stands, its
        // properties kept.
        for (size_t i = 0; i < old.size(); ++i) {
            const Here& paragraph = old[i].here;
            XMLTag* tag = paragraph.tag;
            // Everything but the properties goes, from the end backwards so that the remaining
            // indexes stay valid.
            for (uint32_t k = tag->GetSubTagCount(); k-- > 0;) {
                if (!Is(paragraph.scope, *tag->GetSubTag(k), W(u"pPr")))
                    tag->DeleteSubTagAtIndex(k);
            }
            WriteTextRuns(paragraph, blocks[i].paragraph, &old[i], runProperties, formatter);
        }
        return;
    }
    // The old paragraph tags are gone from here on; only the cloned properties in old may still be
    // read.
    content.tag->DeleteAllSubTags();
    size_t written = 0;
    for (const DOCXDrawingEditor::TextBlock& block : blocks) {
        if (!block.table) {
            // Paragraphs beyond the old ones repeat the last one's formatting: with 2 old and 4
            // new they take 0, 1, 1, 1. Tables do not advance written, so the paragraph after one
            // continues the count.
            const OldParagraph* from = old.empty() ? nullptr : &old[std::min(written, old.size() - 1)];
            ++written;
            WriteTextParagraph(content, block.paragraph, from, paragraphProperties, runProperties, formatter);
            continue;
        }
        WriteTextTable(content, *block.table, runProperties, formatter);
    }
    // A table must not end the text box: a paragraph follows it.
    if (!blocks.empty() && blocks.back().table)
        CreateChild(content, W(u"p"));
}

} // namespace

std::vector<DOCXDrawingEditor::Shape> DOCXDrawingEditor::ResolveShapes(const XMLNamespaceScope& scope, XMLTag* drawing)
{
    std::vector<Shape> shapes;
    if (!drawing)
        return shapes;
    // A drawing that is not an alternate block gives one shape at most.
    if (!Is(scope, *drawing, MC(u"AlternateContent"))) {
        AddShapes(scope, drawing, shapes);
        return shapes;
    }
    // The preferred branch first, then the others kept in step.
    XMLTag* preferred = DOCXParagraphWalker::GetPreferredBranch(scope, *drawing);
    Here block = Into(scope, drawing);
    std::vector<XMLTag*> branches;
    // When there is no preferred branch, or it holds no known shape, the first shape returned
    // comes from one of the others.
    if (preferred)
        branches.push_back(preferred);
    uint32_t count = drawing->GetSubTagCount();
    for (uint32_t i = 0; i < count; ++i) {
        XMLTag* branch = drawing->GetSubTag(i);
        // Comparing the pointers keeps the preferred branch from being listed twice.
        if (branch != preferred && IsOneOf(block.scope, *branch, { MC(u"Choice"), MC(u"Fallback") }))
            branches.push_back(branch);
    }
    for (XMLTag* branch : branches) {
        // Each branch is entered from the block's scope, so declarations made on one do not carry
        // over to the next.
        Here inBranch = Into(block.scope, branch);
        uint32_t children = branch->GetSubTagCount();
        for (uint32_t i = 0; i < children; ++i)
            AddShapes(inBranch.scope, branch->GetSubTag(i), shapes);
    }
    return shapes;
}

std::vector<DOCXDrawingEditor::Shape> DOCXDrawingEditor::ResolveShapes(XMLTag* drawing)
{
    // Starts from a fresh scope, so prefixes bound on the drawing's ancestors are not known here.
    // Use the other overload for an element that relies on them.
    return ResolveShapes(XMLNamespaceScope(), drawing);
}

int32_t DOCXDrawingEditor::RotationFromRadians(double radians)
{
    // Angles are counted in 60000ths of a degree, and 360 of those degrees make this number.
    constexpr double kFull = 21600000.0;
    // The remainder keeps the sign of the angle: half pi gives 5400000, and minus half pi gives
    // -5400000, which the full turn added below brings to 16200000.
    double value = std::fmod(radians * (180.0 / std::numbers::pi) * 60000.0, kFull);
    // The remainder of an infinite angle is NaN as well, so both count as no rotation.
    if (std::isnan(value))
        return 0;
    if (value < 0)
        value += kFull;
    int32_t result = ClampToInt32(value);
    // Rounding can reach the full turn, as from 21599999.7, which is the same as 0. The result
    // therefore lies from 0 up to but not including 21600000.
    return result >= static_cast<int32_t>(kFull) ? 0 : result;
}

bool DOCXDrawingEditor::SetRotation(const Shape& shape, double radians)
{
    int32_t rotation = RotationFromRadians(radians);
    if (shape.kind == ShapeKind::kVML || shape.kind == ShapeKind::kVMLGroup) {
        // VML takes degrees, so 5400000 becomes "90". No rotation passes an empty value, which
        // removes the declaration.
        SetStyleValue(shape.node, u"rotation", rotation ? DecimalText(rotation / 60000.0, 4) : std::u16string());
        return true;
    }
    if (!shape.properties)
        return false;
    // A missing transform is created for the attribute; one that is there keeps its offset and
    // extent.
    XMLTag* transform = GetOrCreateOrdered(PropertiesOf(shape), A(u"xfrm"), kShapePropertiesOrder).tag;
    if (rotation)
        SetAttribute(transform, KSTR("rot"), IntegerText(rotation));
    else
        DeleteAttribute(transform, KSTR("rot"));
    return true;
}

bool DOCXDrawingEditor::SetFlip(const Shape& shape, bool horizontal, bool flag)
{
    if (shape.kind == ShapeKind::kVML || shape.kind == ShapeKind::kVMLGroup) {
        // VML holds both directions in one declaration, so the other one is read and written back:
        // "x" with the vertical flip set becomes "x y". When both are off, the empty value removes
        // the declaration.
        std::u16string flip = GetStyleValue(shape.node, u"flip");
        bool x = flip.find(u'x') != std::u16string::npos;
        bool y = flip.find(u'y') != std::u16string::npos;
        (horizontal ? x : y) = flag;
        SetStyleValue(shape.node, u"flip", x && y ? u"x y" : x ? u"x" : y ? u"y" : u"");
        return true;
    }
    if (!shape.properties)
        return false;
    XMLTag* transform = GetOrCreateOrdered(PropertiesOf(shape), A(u"xfrm"), kShapePropertiesOrder).tag;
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
        // Switched on explicitly, because RemoveBorder leaves "f" here and the colour and weight
        // would then not show.
        SetAttribute(shape.node, KSTR("stroked"), u"t");
        SetAttribute(shape.node, KSTR("strokecolor"), VMLColor(color));
        // Taken from the clamped and rounded EMU width, so both formats get the same line: 1.5
        // points is 19050 and comes back as "1.5pt".
        SetAttribute(shape.node, KSTR("strokeweight"), DecimalText(width / 12700.0, 4) + u"pt");
        XMLTag* stroke = GetOrCreateChild(NodeOf(shape), V(u"stroke")).tag;
        SetAttribute(stroke, KSTR("dashstyle"), VMLDashName(dashStyle));
        SetVMLOpacity(stroke, opacity);
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    // An existing outline is reused, so its joins and line ends survive; only the width, fill and
    // dash are replaced.
    Here line = GetOrCreateOrdered(PropertiesOf(shape), A(u"ln"), kShapePropertiesOrder);
    SetAttribute(line.tag, KSTR("w"), IntegerText(width));
    SetSolidColor(ReplaceChoice(line, kLineFills, A(u"solidFill"), kLineOrder), color, AlphaFromOpacity(opacity));
    // A custom dash is removed too, because it is the alternative to a preset one and the two
    // cannot stand together.
    XMLTag* dash = ReplaceChoice(line, { A(u"prstDash"), A(u"custDash") }, A(u"prstDash"), kLineOrder).tag;
    SetAttribute(dash, KSTR("val"), DashName(dashStyle));
    return true;
}

bool DOCXDrawingEditor::RemoveBorder(const Shape& shape)
{
    if (shape.kind == ShapeKind::kVML) {
        // The colour and weight stay on the shape and are merely not drawn.
        SetAttribute(shape.node, KSTR("stroked"), u"f");
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    // The outline is kept, or made, to say "no fill" explicitly. Without an outline element the
    // line of the shape's style could still show.
    Here line = GetOrCreateOrdered(PropertiesOf(shape), A(u"ln"), kShapePropertiesOrder);
    ReplaceChoice(line, kLineFills, A(u"noFill"), kLineOrder);
    return true;
}

bool DOCXDrawingEditor::SetFillOpacity(const Shape& shape, double opacity)
{
    if (shape.kind == ShapeKind::kVML) {
        SetVMLOpacity(GetOrCreateChild(NodeOf(shape), V(u"fill")).tag, opacity);
        return true;
    }
    if (shape.kind == ShapeKind::kPicture) {
        // A picture's transparency is its blip's: a fixed alpha, none at
        // full strength.
        XMLTag* fillTag = FindChild(NodeOf(shape), PIC(u"blipFill"));
        XMLTag* blip = fillTag ? FindChild(Into(shape.scope, fillTag), A(u"blip")) : nullptr;
        if (!blip)
            return false;
        Here inBlip = Into(Into(shape.scope, fillTag).scope, blip);
        // As with a colour's alpha, the absence of the element means full strength.
        if (opacity >= 1) {
            DeleteChildren(inBlip, { A(u"alphaModFix") });
        } else {
            Here modulation = GetOrCreateChild(inBlip, A(u"alphaModFix"));
            // The amount is cut off rather than rounded as in AlphaFromOpacity: 0.123456 gives
            // 12345 here and 12346 there.
            int64_t amount = static_cast<int64_t>(std::trunc(std::max(opacity, 0.0) * 100000));
            SetAttribute(modulation.tag, KSTR("amt"), IntegerText(amount));
        }
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    int32_t alpha = AlphaFromOpacity(opacity);
    Here properties = PropertiesOf(shape);
    XMLTag* fill = FindChild(properties, kShapeFills);
    if (!fill && shape.kind == ShapeKind::kShape) {
        // The fill comes from the shape's style: make it explicit so that
        // it can carry the alpha. A style fill of index 0 is no fill.
        XMLTag* style = FindChild(NodeOf(shape), WPS(u"style"));
        Here inStyle = style ? Into(shape.scope, style) : Here { nullptr, {} };
        XMLTag* reference = style ? FindChild(inStyle, A(u"fillRef")) : nullptr;
        XMLAttribute* index = reference ? reference->FindAttribute(KSTR("idx")) : nullptr;
        XMLTag* color = reference ? FindChild(Into(inStyle.scope, reference), kColors) : nullptr;
        // All of this is checked before the fill is created, so a style without a usable colour
        // leaves the shape as it was.
        if (!color || !index || index->GetIntValue() == 0)
            return false;
        // The copied colour keeps its qualified name: only a prefix the
        // shape properties see too may travel.
        std::u16string_view prefix;
        if (!properties.scope.PrefixForURI(OpenXMLNamespaces::kDrawingML, prefix)
            || prefix != XMLNamespaceScope::Prefix(color->NameView()))
            return false;
        Here made = InsertOrdered(properties, A(u"solidFill"), kShapePropertiesOrder);
        // The solid fill gets the colour of the style reference, and the code below then sets its
        // alpha as for a fill that was explicit from the start.
        made.tag->AddTag(*color, false);
        fill = made.tag;
    }
    if (!fill)
        return false;
    Here inFill = Into(properties.scope, fill);
    // Only the alpha changes; the colour keeps its form, such as a theme colour, and its other
    // modifiers.
    if (Is(properties.scope, *fill, A(u"solidFill"))) {
        XMLTag* color = FindChild(inFill, kColors);
        if (!color)
            return false;
        SetColorAlpha(Into(inFill.scope, color), alpha);
        return true;
    }
    if (Is(properties.scope, *fill, A(u"gradFill"))) {
        XMLTag* stops = FindChild(inFill, A(u"gsLst"));
        Here inStops = stops ? Into(inFill.scope, stops) : Here { nullptr, {} };
        bool changed = false;
        for (uint32_t i = 0; stops && i < stops->GetSubTagCount(); ++i) {
            XMLTag* stop = stops->GetSubTag(i);
            if (!Is(inStops.scope, *stop, A(u"gs")))
                continue;
            Here inStop = Into(inStops.scope, stop);
            if (XMLTag* color = FindChild(inStop, kColors)) {
                // Every stop with a colour gets the same alpha, so stops that faded differently
                // before are evened out.
                SetColorAlpha(Into(inStop.scope, color), alpha);
                changed = true;
            }
        }
        // A gradient in which no stop has a known colour reports that nothing was set.
        return changed;
    }
    // Picture, pattern and group fills and an explicit "no fill" are not handled and stay
    // unchanged.
    return false;
}

bool DOCXDrawingEditor::SetFillColor(const Shape& shape, uint32_t color)
{
    if (shape.kind == ShapeKind::kVML) {
        // An opacity on the "v:fill" child is not touched, so VML keeps its transparency when
        // recoloured, as the alpha is kept below.
        SetAttribute(shape.node, KSTR("filled"), u"t");
        SetAttribute(shape.node, KSTR("fillcolor"), VMLColor(color));
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    int32_t alpha = kOpaqueAlpha;
    Here properties = PropertiesOf(shape);
    // The alpha is read before the old fill is replaced, so a fill at 40000 stays at 40000 in the
    // new colour. A fill that is not solid has no single alpha to take over, and the new one is
    // opaque.
    if (XMLTag* old = FindChild(properties, A(u"solidFill"))) {
        Here inOld = Into(properties.scope, old);
        if (XMLTag* oldColor = FindChild(inOld, kColors))
            alpha = GetColorAlpha(Into(inOld.scope, oldColor));
    }
    SetSolidColor(ReplaceChoice(properties, kShapeFills, A(u"solidFill"), kShapePropertiesOrder), color, alpha);
    return true;
}

bool DOCXDrawingEditor::SetFillType(const Shape& shape, int type, uint32_t color, double opacity)
{
    // 0 is no fill and 1 a solid one; other types are refused before anything is touched.
    if (type != 0 && type != 1)
        return false;
    if (shape.kind == ShapeKind::kVML) {
        SetAttribute(shape.node, KSTR("filled"), type ? u"t" : u"f");
        if (type) {
            SetAttribute(shape.node, KSTR("fillcolor"), VMLColor(color));
            SetVMLOpacity(GetOrCreateChild(NodeOf(shape), V(u"fill")).tag, opacity);
        }
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    if (type == 0) {
        // Written as an element, because a shape with no fill of its own can still take one from
        // its style.
        ReplaceChoice(PropertiesOf(shape), kShapeFills, A(u"noFill"), kShapePropertiesOrder);
        return true;
    }
    // The opacity is the caller's here; the alpha of the previous fill is not carried over as in
    // SetFillColor.
    SetSolidColor(ReplaceChoice(PropertiesOf(shape), kShapeFills, A(u"solidFill"), kShapePropertiesOrder), color,
        AlphaFromOpacity(opacity));
    return true;
}

bool DOCXDrawingEditor::SetArrows(const Shape& shape, int startStyle, double startLength, double startWidth,
    int endStyle, double endLength, double endWidth)
{
    if (shape.kind == ShapeKind::kVML) {
        XMLTag* stroke = GetOrCreateChild(NodeOf(shape), V(u"stroke")).tag;
        SetVMLLineEnd(stroke, true, startStyle, startLength, startWidth);
        SetVMLLineEnd(stroke, false, endStyle, endLength, endWidth);
        return true;
    }
    if (!HasOwnLook(shape))
        return false;
    // The existing outline is reused, so changing the arrows leaves its width, colour and dash
    // alone.
    Here line = GetOrCreateOrdered(PropertiesOf(shape), A(u"ln"), kShapePropertiesOrder);
    // In DrawingML the head is the start of the line and the tail its end, so the start values go
    // to headEnd, matching "startarrow" in VML.
    SetLineEnd(line, A(u"headEnd"), startStyle, startLength, startWidth);
    SetLineEnd(line, A(u"tailEnd"), endStyle, endLength, endWidth);
    return true;
}

bool DOCXDrawingEditor::SetPresetAdjustment(const Shape& shape, std::initializer_list<std::u16string_view> accepted,
    std::u16string_view newPreset, int32_t value, bool clearAdjustments)
{
    if (!HasOwnLook(shape))
        return false;
    Here properties = PropertiesOf(shape);
    // Adjust values are set only on preset geometry, so a custom one is refused.
    XMLTag* geometry = FindChild(properties, A(u"prstGeom"));
    if (!geometry)
        return false;
    RefPtr<String> preset = geometry->GetUnquotedAttributeValue(KSTR("prst"));
    std::u16string_view name = preset ? preset->View() : std::u16string_view();
    // An empty list accepts any preset; otherwise the current one must be listed, or nothing is
    // changed.
    if (accepted.size() && !IsOneOf(name, accepted))
        return false;
    // Changing the preset keeps the guides already there unless they are cleared below.
    if (!newPreset.empty() && newPreset != name) {
        SetAttribute(geometry, KSTR("prst"), newPreset);
        name = newPreset;
    }
    Here list = GetOrCreateChild(Into(properties.scope, geometry), A(u"avLst"));
    // With the list empty the preset's own defaults apply, and value is not used.
    if (clearAdjustments) {
        list.tag->DeleteAllSubTags();
        return true;
    }
    // Only the first guide is rewritten, under the name it has; further ones stay as they are.
    XMLTag* guide = FindChild(list, A(u"gd"));
    if (!guide) {
        // Connectors number their adjust values from 1; the other presets
        // have a single "adj".
        bool connector = name.starts_with(u"bentConnector") || name.starts_with(u"curvedConnector");
        guide = CreateChild(list, A(u"gd")).tag;
        SetAttribute(guide, KSTR("name"), connector ? u"adj1" : u"adj");
    }
    // Guides are formulas, and "val" is the one that gives a constant, so 50000 is written as "val
    // 50000".
    SetAttribute(guide, KSTR("fmla"), u"val " + IntegerText(value));
    return true;
}

bool DOCXDrawingEditor::SetPresetAdjustValues(const Shape& shape, const std::vector<int32_t>& values)
{
    if (!HasOwnLook(shape) || values.empty())
        return false;
    Here properties = PropertiesOf(shape);
    XMLTag* geometry = FindChild(properties, A(u"prstGeom"));
    RefPtr<String> preset = geometry ? geometry->GetUnquotedAttributeValue(KSTR("prst")) : nullptr;
    PresetShapeDefinition* definition
        = preset ? PresetShapeDefinitionsHandler::FindPresetShapeDefinitionByName(preset.get()) : nullptr;
    const std::vector<Ref<Guide>>* adjustors = definition ? definition->GetAdjustorValueList() : nullptr;
    // An unknown preset, or more values than it has adjust values, is refused before the list is
    // emptied. Fewer are accepted, and those not given fall back to the preset's defaults.
    if (!adjustors || values.size() > adjustors->size())
        return false;
    Here list = GetOrCreateChild(Into(properties.scope, geometry), A(u"avLst"));
    list.tag->DeleteAllSubTags();
    for (size_t i = 0; i < values.size(); ++i) {
        XMLTag* guide = CreateChild(list, A(u"gd")).tag;
        // Values are matched by position, so they must come in the order in which the preset's
        // definition lists its adjust values.
        SetAttribute(guide, KSTR("name"), (*adjustors)[i]->m_psName ? (*adjustors)[i]->m_psName->View() : u"adj");
        SetAttribute(guide, KSTR("fmla"), u"val " + IntegerText(values[i]));
    }
    return true;
}

bool DOCXDrawingEditor::SetPreset(const Shape& shape, const String& preset)
{
    if (!HasOwnLook(shape) || preset.Length() == 0)
        return false;
    Here properties = PropertiesOf(shape);
    XMLTag* geometry = FindChild(properties, A(u"prstGeom"));
    if (!geometry) {
        // Custom and preset geometry exclude each other, so the old one makes way before the
        // preset is placed.
        DeleteChildren(properties, { A(u"custGeom") });
        geometry = InsertOrdered(properties, A(u"prstGeom"), kShapePropertiesOrder).tag;
    }
    // Read before the new name is written, so that setting the same preset again keeps its adjust
    // values.
    RefPtr<String> old = geometry->GetUnquotedAttributeValue(KSTR("prst"));
    XMLTag* list = GetOrCreateChild(Into(properties.scope, geometry), A(u"avLst")).tag;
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
    // The value indexes both name tables, so anything outside 0 to 2 must stop here.
    if (alignment < 0 || alignment > 2)
        return false;
    if (shape.kind == ShapeKind::kVML) {
        // The text box is made when missing, as the text's is.
        XMLTag* textBox = GetOrCreateChild(NodeOf(shape), V(u"textbox")).tag;
        SetStyleValue(textBox, u"v-text-anchor", kVMLAnchors[alignment]);
        // A shape's own anchoring (a new shape has one) must not say
        // otherwise.
        if (!GetStyleValue(shape.node, u"v-text-anchor").empty())
            SetStyleValue(shape.node, u"v-text-anchor", kVMLAnchors[alignment]);
        return true;
    }
    // Pictures and groups have no text body to anchor.
    if (shape.kind != ShapeKind::kShape)
        return false;
    XMLTag* body = GetOrCreateOrdered(NodeOf(shape), WPS(u"bodyPr"), kWordShapeOrder).tag;
    SetAttribute(body, KSTR("anchor"), kAnchors[alignment]);
    return true;
}

bool DOCXDrawingEditor::SetTextBox(const Shape& shape, bool flag)
{
    // cNvCnPr marks a connector and stands where cNvSpPr would. The schema allows one of the two,
    // so a connector cannot be made a text box.
    if (shape.kind != ShapeKind::kShape || FindChild(NodeOf(shape), WPS(u"cNvCnPr")))
        return false;
    XMLTag* nonVisual = GetOrCreateOrdered(NodeOf(shape), WPS(u"cNvSpPr"), kWordShapeOrder).tag;
    if (flag)
        SetAttribute(nonVisual, KSTR("txBox"), u"1");
    else
        DeleteAttribute(nonVisual, KSTR("txBox"));
    return true;
}

bool DOCXDrawingEditor::SetText(const Shape& shape, const String& text)
{
    std::vector<TextParagraph> paragraphs;
    // Each line is copied into a plain run without a style, so the paragraphs do not depend on
    // text.
    for (std::u16string_view line : SplitLines(text.View()))
        paragraphs.push_back({ { TextRun { std::u16string(line), false, false, false } } });
    return SetParagraphs(shape, paragraphs);
}

bool DOCXDrawingEditor::SetParagraphs(const Shape& shape, const std::vector<TextParagraph>& paragraphs)
{
    std::vector<TextBlock> blocks;
    blocks.reserve(paragraphs.size());
    // The empty second member marks the block as a paragraph; SetBlocks takes a block for a table
    // when it is set.
    for (const TextParagraph& paragraph : paragraphs)
        blocks.push_back({ paragraph, std::nullopt });
    return SetBlocks(shape, blocks);
}

std::optional<DOCXDrawingEditor::Shape> DOCXDrawingEditor::GroupMember(
    const Shape& group, const std::vector<uint32_t>& path)
{
    // The elements the reader makes members of, in DrawingML and in VML.
    static constexpr std::u16string_view kMembers[]
        = { u"sp", u"cxnSp", u"pic", u"wsp", u"grpSp", u"wgp", u"graphicFrame" };
    static constexpr std::u16string_view kVMLMembers[]
        = { u"shape", u"rect", u"roundrect", u"oval", u"line", u"polyline", u"curve", u"arc", u"image", u"group" };
    // Each entry of the path counts among the members of the group reached so far: { 2, 0 } is the
    // first member of the third member. An empty path gives the group itself.
    Shape at = group;
    for (uint32_t index : path) {
        const bool vml = at.kind == ShapeKind::kVMLGroup;
        // The path goes on, but only a group has members, so an entry after a plain shape or
        // picture leads nowhere.
        if (at.kind != ShapeKind::kGroup && !vml)
            return std::nullopt;
        Here inside { at.node, at.scope };
        XMLTag* found = nullptr;
        uint32_t seen = 0;
        for (uint32_t i = 0; i < at.node->GetSubTagCount() && !found; ++i) {
            XMLTag* child = at.node->GetSubTag(i);
            // DrawingML members are counted by local name alone, since they come from several
            // namespaces; VML ones must also be in the VML namespace.
            std::u16string_view local = XMLNamespaceScope::LocalName(child->NameView());
            const bool shapeElement = vml
                ? OpenXMLNamespaces::IsNamespace(at.scope.NamespaceOf(*child), OpenXMLNamespaces::kVML)
                    && std::find(std::begin(kVMLMembers), std::end(kVMLMembers), local) != std::end(kVMLMembers)
                : std::find(std::begin(kMembers), std::end(kMembers), local) != std::end(kMembers);
            // The count moves only for member elements, so the group's own properties and other
            // children do not use up an index.
            if (shapeElement && seen++ == index)
                found = child;
        }
        if (!found)
            return std::nullopt;
        Here member = Into(inside.scope, found);
        if (vml) {
            at = { Is(inside.scope, *found, V(u"group")) ? ShapeKind::kVMLGroup : ShapeKind::kVML, found, nullptr,
                member.scope };
            continue;
        }
        // Only these three can be returned as shapes. Others, such as a graphicFrame, still take
        // an index, so that the members after them keep theirs, but a path that ends on or passes
        // through one gives nothing.
        if (Is(inside.scope, *found, WPS(u"wsp")))
            at = { ShapeKind::kShape, found, FindChild(member, WPS(u"spPr")), member.scope };
        else if (Is(inside.scope, *found, PIC(u"pic")))
            at = { ShapeKind::kPicture, found, FindChild(member, PIC(u"spPr")), member.scope };
        else if (Is(inside.scope, *found, WPG(u"grpSp")))
            at = { ShapeKind::kGroup, found, FindChild(member, WPG(u"grpSpPr")), member.scope };
        else
            return std::nullopt;
        // The DrawingML setters rely on the properties, so a member without them is refused, as
        // AddDrawingMLShape does for a top-level shape.
        if (!at.properties)
            return std::nullopt;
    }
    return at;
}

bool DOCXDrawingEditor::SetBlocks(const Shape& shape, const std::vector<TextBlock>& blocks, TextFormatter* formatter)
{
    Here textBox { nullptr, {} };
    if (shape.kind == ShapeKind::kVML) {
        // A new shape has no text box yet.
        textBox = GetOrCreateChild(NodeOf(shape), V(u"textbox"));
    } else if (shape.kind == ShapeKind::kShape) {
        // A linked text box shows another shape's text.
        if (FindChild(NodeOf(shape), WPS(u"linkedTxbx")))
            return false;
        // Made at its place in the sequence when missing, before any body properties already
        // there.
        textBox = GetOrCreateOrdered(NodeOf(shape), WPS(u"txbx"), kWordShapeOrder);
    }
    // Still null for pictures and groups, which take no text.
    if (!textBox.tag)
        return false;
    // The text lies one level down, in a content element that both formats share, so from here on
    // DrawingML and VML are filled by the same code.
    FillTextBox(GetOrCreateChild(textBox, W(u"txbxContent")), blocks, formatter);
    return true;
}

} // namespace kelmo
