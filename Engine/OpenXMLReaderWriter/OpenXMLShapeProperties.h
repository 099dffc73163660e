#pragma once

// The small records the shape reader builds for one element:
// - OpenXMLShapeProperties: a flat view of a shape's property elements
//   (spPr or grpSpPr, style, blipFill), with a parent chain through which a
//   placeholder inherits what its layout's and master's placeholders say;
// - OpenXMLNvSpPr: the non-visual properties (placeholder element, text-box
//   flag);
// - OpenXMLGrpXfrm: a group's or graphic frame's transform in inches.
// The element references are borrowed from trees that outlive the records.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OpenXML/DrawingMLScope.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class OpenXMLShapeProperties : public Object {
public:
    // Bits of the ignore flags that widen one search.
    static constexpr uint32_t kEnterLine = 2; // enter "ln"
    static constexpr uint32_t kEnterExtList = 4; // enter "extLst"

    // The element and its spPr (else grpSpPr), style and blipFill children,
    // in the element's own namespace.
    static Ref<OpenXMLShapeProperties> CreateFlatShapeProperties(const DrawingMLScope& scope, XMLTag* shape);
    // Only the spPr.
    static Ref<OpenXMLShapeProperties> CreateFlatShapePropertiesFromSpPrTag(const DrawingMLScope& scope, XMLTag* spPr);

    OpenXMLShapeProperties* GetParent() const { return m_parent.get(); }
    // Takes over the parent (the chain is owned from the child end).
    void SetParent(RefPtr<OpenXMLShapeProperties> parent) { m_parent = std::move(parent); }

    XMLTag* GetRootShapeTag() const { return m_shapeTag; }
    XMLTag* GetShapePropertiesTag() const { return m_shapePropertiesTag; }
    // The typed properties of this level, parsed once when the record is
    // made (spPr, or a group's grpSpPr); null when the element has none.
    const DML_20_1_2_2_SpPrBase* GetSpPr() const { return m_spPr.get(); }
    // The same as a shape's properties; null for a group's.
    const DML_20_1_2_2_spPr* GetShapeSpPr() const { return DynamicCast<DML_20_1_2_2_spPr>(m_spPr.get()); }
    // The element of a typed child (a fill, the line...), null without one.
    static XMLTag* TagOf(const OpenXMLBase* object) { return object ? object->GetXMLTag() : nullptr; }
    XMLTag* GetShapeStyleTag() const { return m_shapeStyleTag; }
    XMLTag* GetBlipFillTag() const { return m_blipFillTag; }
    XMLTag* GetAltBlipFillTag() const { return m_altBlipFillTag; }
    void SetAltBlipFillTag(XMLTag* tag) { m_altBlipFillTag = tag; }
    // A shape without a blipFill of its own may hold its picture in an
    // "mc:AlternateContent" child: the blipFill of its first "mc:Choice"
    // becomes the picture fill and that of its "mc:Fallback" the
    // alternative, taken when the first gives no usable picture. Nothing
    // changes when the shape has its own blipFill or no such child.
    void TakeAlternateContentBlipFills();
    // The element's own txBody, else the parents'.
    XMLTag* GetTxBodyTag() const;

    // Depth-first, pre-order search of spPr, then style, then blipFill for
    // a DrawingML element, not entering "ln" or "extLst" unless the flags
    // say so; then the parent's answer. inherited tells whether a parent
    // answered.
    XMLTag* FindXMLTag(std::u16string_view local) const
    {
        bool inherited = false;
        return FindXMLTagResolved(local, inherited);
    }
    XMLTag* FindXMLTagResolved(std::u16string_view local, bool& inherited) const;
    // The same search on this record alone.
    XMLTag* FindXMLTagOnLevel(std::u16string_view local) const;
    // The attribute of the first such element, on this level or up the
    // chain, that carries it; an element without it lets the search go on.
    RefPtr<String> FindXMLAttribute(std::u16string_view element, const char16_t* attribute) const;

    // On this record and every parent.
    void SetIgnoreFlags(uint32_t flags);
    const DrawingMLScope& GetScope() const { return m_scope; }

private:
    OpenXMLShapeProperties(const DrawingMLScope& scope) : m_scope(scope) { }
    XMLTag* SearchLevel(std::u16string_view local, const XMLTag* root) const;
    bool ShouldRecurseIntoTag(const XMLTag* child) const;

    // Parses the properties element into m_spPr.
    void ParseProperties();

    const DrawingMLScope& m_scope;
    RefPtr<OpenXMLShapeProperties> m_parent;
    RefPtr<DML_20_1_2_2_SpPrBase> m_spPr;
    XMLTag* m_shapeTag = nullptr;
    XMLTag* m_shapePropertiesTag = nullptr;
    XMLTag* m_shapeStyleTag = nullptr;
    XMLTag* m_blipFillTag = nullptr;
    XMLTag* m_altBlipFillTag = nullptr;
    uint32_t m_ignoreFlags = 0;
};

class OpenXMLNvSpPr {
public:
    OpenXMLNvSpPr(const DrawingMLScope& scope, XMLTag* shape, const OpenXMLNvSpPr* overriding = nullptr)
        : m_scope(scope),
          m_pXMLGroupOrShapeTag(shape),
          m_pOverridingOpenXMLNvSpPr(overriding)
    {
    }
    XMLTag* GetShapeTag() const { return m_pXMLGroupOrShapeTag; }
    // The own "ph", else the overriding record's.
    XMLTag* GetPlaceholderTag();
    // -1 not given, 0 false, 1 true; the overriding record's explicit value
    // wins.
    int DoIsTextBox();
    bool IsTextBox() { return DoIsTextBox() == 1; }

private:
    void Setup();

    const DrawingMLScope& m_scope;
    XMLTag* m_pXMLGroupOrShapeTag;
    const OpenXMLNvSpPr* m_pOverridingOpenXMLNvSpPr;
    bool m_bSetup = false;
    XMLTag* m_pXMLPlaceholderTag_ = nullptr;
    int m_b3TxBox = -1;
};

class OpenXMLGrpXfrm {
public:
    explicit OpenXMLGrpXfrm(const OpenXMLGrpXfrm* parent = nullptr) : m_pOpenXMLGrpXfrm(parent) { }

    void SetExtent(double x, double y, double cx, double cy)
    {
        m_xOffset = x;
        m_yOffset = y;
        m_cxExt = cx;
        m_cyExt = cy;
    }
    void SetChildExtent(double x, double y, double cx, double cy)
    {
        m_xChOffset = x;
        m_yChOffset = y;
        m_cxChExt = cx;
        m_cyChExt = cy;
    }
    double GetLeft() const { return m_xOffset; }
    double GetTop() const { return m_yOffset; }
    double GetRight() const { return m_xOffset + m_cxExt; }
    double GetBottom() const { return m_yOffset + m_cyExt; }
    double GetWidth() const { return m_cxExt; }
    double GetHeight() const { return m_cyExt; }
    const OpenXMLGrpXfrm* GetParent() const { return m_pOpenXMLGrpXfrm; }
    void SetAnchor(bool anchor) { m_bAnchor = anchor; }
    bool IsAnchor() const { return m_bAnchor; }

    const OpenXMLGrpXfrm* m_pOpenXMLGrpXfrm;
    bool m_bFlipH = false;
    bool m_bFlipV = false;
    double m_degRotation = 0;
    double m_xOffset = 0;
    double m_yOffset = 0;
    double m_cxExt = 0;
    double m_cyExt = 0;
    double m_xChOffset = 0;
    double m_yChOffset = 0;
    double m_cxChExt = 0;
    double m_cyChExt = 0;
    bool m_bAnchor = false;
};

} // namespace kelmo
