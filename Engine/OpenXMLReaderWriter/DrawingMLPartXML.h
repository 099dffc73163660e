#pragma once

// Element access for the edits written into a DrawingML part's XML (a
// slide-like part, a worksheet's drawing part): the qualified names of the
// part's own prefixes for its shape vocabulary, DrawingML and
// relationships, direct-child look-ups and get-or-create at the place a
// schema sequence gives a new element.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kelmo {

class DrawingMLPartXML {
public:
    static constexpr std::u16string_view kSpreadsheetDrawing
        = u"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";

    // Prefixes bound on root, the shape elements' by shapeNamespace; with
    // declare, a missing one is declared there (an edit that writes such
    // elements), else the usual prefix is only assumed (a read, which must
    // leave the tree as it was). Edits that name no relationship leave the
    // relationships prefix undeclared (declareRelationships false).
    DrawingMLPartXML(
        XMLTag& root, std::u16string_view shapeNamespace, bool declare = true, bool declareRelationships = true);
    // The prefixes as given.
    DrawingMLPartXML(std::u16string p, std::u16string a, std::u16string r)
        : m_p(std::move(p)),
          m_a(std::move(a)),
          m_r(std::move(r))
    {
    }
    // The prefix of an element's own name ("" without one).
    static std::u16string PrefixOf(const XMLTag& tag);

    // Names in the shape vocabulary ("p:", "xdr:"), DrawingML and
    // relationships.
    std::u16string P(std::u16string_view local) const { return Join(m_p, local); }
    std::u16string A(std::u16string_view local) const { return Join(m_a, local); }
    std::u16string R(std::u16string_view local) const { return Join(m_r, local); }

    static XMLTag* Child(const XMLTag& parent, std::u16string_view name);
    // The local name of an element ("spPr" of "p:spPr").
    static std::u16string_view Local(const XMLTag& tag);
    // The first child whose local name is one of locals.
    static XMLTag* ChildByLocal(const XMLTag& parent, std::span<const std::u16string_view> locals);
    using Order = std::initializer_list<std::initializer_list<std::u16string_view>>;
    // The child of that qualified name, else a new one placed before the
    // first child that comes after it in order (the parent's sequence by
    // local names, a group of alternatives per entry); at the end when none
    // does.
    static XMLTag* GetOrCreate(XMLTag& parent, std::u16string_view name, Order order = {});
    // Removes every child whose local name is one of locals, except keep.
    static void RemoveChildren(XMLTag& parent, std::span<const std::u16string_view> locals, XMLTag* keep);
    static void SetAttribute(XMLTag& tag, std::u16string_view name, std::u16string_view value);
    static void SetAttribute(XMLTag& tag, std::u16string_view name, int64_t value);
    static void RemoveAttribute(XMLTag& tag, std::u16string_view name);
    static std::u16string Hex(uint32_t color);

    // The DrawingML fill choice and colour choice, by local name.
    static constexpr std::u16string_view kFills[]
        = { u"noFill", u"solidFill", u"gradFill", u"blipFill", u"pattFill", u"grpFill" };
    static constexpr std::u16string_view kColors[]
        = { u"srgbClr", u"schemeClr", u"scrgbClr", u"hslClr", u"sysClr", u"prstClr" };
    // Writes the DrawingML fill of that local name (get or create) into
    // parent at its place in order, removing the other fills there.
    XMLTag* WriteFill(XMLTag& parent, std::u16string_view fillLocal, Order order) const;
    // An "a:srgbClr" of colour in parent, the other colour elements removed.
    XMLTag* WriteRGB(XMLTag& parent, uint32_t color) const;

private:
    static std::u16string_view DefaultShapePrefix(std::u16string_view shapeNamespace);
    static std::u16string Join(const std::u16string& prefix, std::u16string_view local);
    std::u16string m_p;
    std::u16string m_a;
    std::u16string m_r;
};

} // namespace kelmo
