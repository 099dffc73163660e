// Element access for edits written into a DrawingML part's XML: the
// qualified names of the part's own prefixes for its shape vocabulary
// (PresentationML, SpreadsheetML drawing), DrawingML and relationships,
// direct-child look-ups and get-or-create at the place a schema sequence
// gives a new element.

#include "Engine/OpenXMLReaderWriter/DrawingMLPartXML.h"

#include "Engine/Base/XML/XMLAttribute.h"
#include "Engine/Base/XML/XMLNamespaceScope.h"

#include <string>

namespace kelmo {

namespace {

constexpr std::u16string_view kDrawingMLURI = u"http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::u16string_view kRelationshipsURI
    = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The prefix root binds to uri, declared on root (as fallback, or a free
// variant of it) when none is.
std::u16string BoundPrefix(XMLTag& root, std::u16string_view uri, std::u16string_view fallback, bool declare)
{
    // The search goes by URI, not by prefix, and looks at the root's attributes alone. The first
    // declaration in attribute order wins when several bind the same URI.
    for (uint32_t i = 0; i < root.GetAttributeCount(); ++i) {
        XMLAttribute* attribute = root.GetAttribute(i);
        std::u16string_view name = attribute->NameView();
        if (XMLAttribute::Unquote(attribute->ValueView()) != uri)
            continue;
        // A default namespace gives an empty prefix, which Join turns into names without a colon.
        if (name == u"xmlns")
            return std::u16string();
        if (name.substr(0, 6) == u"xmlns:")
            return std::u16string(name.substr(6));
    }
    std::u16string prefix(fallback);
    // Without leave to declare, the fallback is returned although the root does not bind it, and
    // the tree stays unchanged.
    if (!declare)
        return prefix;
    // A prefix already declared here belongs to another URI. With "a" taken the loop tries "a0",
    // then "a1", building each from the fallback so that digits do not pile up.
    for (int n = 0; root.FindAttribute(String::Create(u"xmlns:" + prefix).get()); ++n)
        prefix = std::u16string(fallback) + std::u16string(String::CreateFromLatin1(std::to_string(n))->View());
    root.AddAttributeEx(String::Create(u"xmlns:" + prefix).get(), String::Create(uri).get(), true, true);
    return prefix;
}

} // namespace

// Construction can change the tree: each namespace the root lacks may add a declaration to it. The
// relationships namespace is added only when both flags are set.
DrawingMLPartXML::DrawingMLPartXML(
    XMLTag& root, std::u16string_view shapeNamespace, bool declare, bool declareRelationships)
    : m_p(BoundPrefix(root, shapeNamespace, DefaultShapePrefix(shapeNamespace), declare)),
      m_a(BoundPrefix(root, kDrawingMLURI, u"a", declare)),
      m_r(BoundPrefix(root, kRelationshipsURI, u"r", declare && declareRelationships))
{
}

std::u16string_view DrawingMLPartXML::DefaultShapePrefix(std::u16string_view shapeNamespace)
{
    return shapeNamespace == kSpreadsheetDrawing ? u"xdr" : u"p";
}

std::u16string DrawingMLPartXML::Join(const std::u16string& prefix, std::u16string_view local)
{
    if (prefix.empty())
        return std::u16string(local);
    std::u16string name = prefix;
    name += u':';
    name += local;
    return name;
}

std::u16string DrawingMLPartXML::PrefixOf(const XMLTag& tag)
{
    return std::u16string(XMLNamespaceScope::Prefix(tag.NameView()));
}

std::u16string_view DrawingMLPartXML::Local(const XMLTag& tag)
{
    return XMLNamespaceScope::LocalName(tag.NameView());
}

// Compares the whole qualified name, so the same local name under another prefix is no match;
// ChildByLocal ignores the prefix.
XMLTag* DrawingMLPartXML::Child(const XMLTag& parent, std::u16string_view name)
{
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        XMLTag* child = parent.GetSubTag(i);
        if (child->NameView() == name)
            return child;
    }
    return nullptr;
}

XMLTag* DrawingMLPartXML::ChildByLocal(const XMLTag& parent, std::span<const std::u16string_view> locals)
{
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        XMLTag* child = parent.GetSubTag(i);
        // Document order decides, not the order of locals: the first child matching any of them is
        // returned.
        for (std::u16string_view local : locals) {
            if (Local(*child) == local)
                return child;
        }
    }
    return nullptr;
}

XMLTag* DrawingMLPartXML::GetOrCreate(XMLTag& parent, std::u16string_view name, Order order)
{
    if (XMLTag* found = Child(parent, name))
        return found;
    // The rank is the index of the group holding the name, so alternatives in one group share a
    // place; -1 means the sequence does not list it.
    auto rank = [&](std::u16string_view local) -> int {
        int r = 0;
        for (const auto& group : order) {
            for (std::u16string_view member : group) {
                if (member == local)
                    return r;
            }
            ++r;
        }
        return -1;
    };
    int own = rank(XMLNamespaceScope::LocalName(name));
    uint32_t at = parent.GetSubTagCount();
    // The new element goes before the first child of a higher rank. With groups {a}, {b, c}, {d}
    // and children a, d, a new c has rank 1, d has rank 2, and c is inserted at index 1. Unlisted
    // children rank -1 and never stop the search; an unlisted new element goes last.
    if (own >= 0) {
        for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
            if (rank(Local(*parent.GetSubTag(i))) > own) {
                at = i;
                break;
            }
        }
    }
    return parent.CreateSubTagEx(String::Create(name).get(), false, at);
}

void DrawingMLPartXML::RemoveChildren(XMLTag& parent, std::span<const std::u16string_view> locals, XMLTag* keep)
{
    // Runs backwards so that a deletion does not shift the indexes still to be visited. A null
    // keep spares no child.
    for (uint32_t i = parent.GetSubTagCount(); i-- > 0;) {
        XMLTag* child = parent.GetSubTag(i);
        if (child == keep)
            continue;
        for (std::u16string_view local : locals) {
            if (Local(*child) == local) {
                parent.DeleteSubTagAtIndex(i);
                // The child is gone after the deletion, so its name must not be compared again.
                break;
            }
        }
    }
}

void DrawingMLPartXML::SetAttribute(XMLTag& tag, std::u16string_view name, std::u16string_view value)
{
    tag.SetAttributeEx(String::Create(name).get(), String::Create(value).get(), true, true);
}

void DrawingMLPartXML::SetAttribute(XMLTag& tag, std::u16string_view name, int64_t value)
{
    tag.SetAttributeEx(String::Create(name).get(), String::CreateFromLatin1(std::to_string(value)).get(), true, true);
}

void DrawingMLPartXML::RemoveAttribute(XMLTag& tag, std::u16string_view name)
{
    tag.DeleteAttributeByName(String::Create(name).get());
}

std::u16string DrawingMLPartXML::Hex(uint32_t color)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text;
    // Takes the upper 24 bits, highest digit first, and drops the low byte: 0x12AB34FF gives
    // "12AB34".
    for (int shift = 28; shift >= 8; shift -= 4)
        text += kDigits[(color >> shift) & 0xF];
    return text;
}

XMLTag* DrawingMLPartXML::WriteFill(XMLTag& parent, std::u16string_view fillLocal, Order order) const
{
    XMLTag* fill = GetOrCreate(parent, A(fillLocal), order);
    // The other fills go only after the wanted one exists, and keep protects it by pointer. A fill
    // that was already there is reused with its attributes and children, so the caller must
    // replace what should not remain.
    RemoveChildren(parent, kFills, fill);
    return fill;
}

XMLTag* DrawingMLPartXML::WriteRGB(XMLTag& parent, uint32_t color) const
{
    XMLTag* rgb = GetOrCreate(parent, A(u"srgbClr"));
    RemoveChildren(parent, kColors, rgb);
    // Only val is overwritten; children of a reused srgbClr stay and still apply to the new
    // colour.
    SetAttribute(*rgb, u"val", Hex(color));
    return rgb;
}

} // namespace kelmo
