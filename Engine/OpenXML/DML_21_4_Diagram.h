#pragma once

// The four definition parts of a diagram, each the parsed tree of its part:
// the data model ("dataModel"), the layout ("layoutDef"), the style
// ("styleDef") and the colours ("colorsDef"). A diagram owns the ones its
// frame names; a part that is missing, unreadable or has another root
// element gives none, so a holder never carries a tree of the wrong kind.

#include "Engine/Base/XML/XMLDocument.h"
#include "Platform/Foundation/Object.h"

#include <string_view>

namespace kelmo {

class DML_21_4_DiagramPart : public Object {
public:
    // The part's tree (its buffer stays alive with it).
    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    XMLTag* GetRootTag() const noexcept { return m_pXMLDocument->GetRootTag(); }

protected:
    explicit DML_21_4_DiagramPart(XMLDocument& tree) : m_pXMLDocument(tree) { }
    // Whether tree's root element has the local name.
    static bool HasRoot(const XMLDocument* tree, std::u16string_view local);

private:
    Ref<XMLDocument> m_pXMLDocument;
};

// Each kind: From(tree) holds tree when its root is the kind's element,
// else answers none.
template <typename Kind> class DML_21_4_DiagramPartOf : public DML_21_4_DiagramPart {
public:
    static RefPtr<Kind> From(XMLDocument* tree)
    {
        if (!HasRoot(tree, Kind::kRootName))
            return nullptr;
        return adoptRef(new Kind(*tree));
    }

protected:
    using DML_21_4_DiagramPart::DML_21_4_DiagramPart;
};

class DML_21_4_dataModel final : public DML_21_4_DiagramPartOf<DML_21_4_dataModel> {
public:
    static constexpr std::u16string_view kRootName = u"dataModel";

private:
    friend class DML_21_4_DiagramPartOf<DML_21_4_dataModel>;
    using DML_21_4_DiagramPartOf::DML_21_4_DiagramPartOf;
};

class DML_21_4_layoutDef final : public DML_21_4_DiagramPartOf<DML_21_4_layoutDef> {
public:
    static constexpr std::u16string_view kRootName = u"layoutDef";

private:
    friend class DML_21_4_DiagramPartOf<DML_21_4_layoutDef>;
    using DML_21_4_DiagramPartOf::DML_21_4_DiagramPartOf;
};

class DML_21_4_styleDef final : public DML_21_4_DiagramPartOf<DML_21_4_styleDef> {
public:
    static constexpr std::u16string_view kRootName = u"styleDef";

private:
    friend class DML_21_4_DiagramPartOf<DML_21_4_styleDef>;
    using DML_21_4_DiagramPartOf::DML_21_4_DiagramPartOf;
};

class DML_21_4_colorsDef final : public DML_21_4_DiagramPartOf<DML_21_4_colorsDef> {
public:
    static constexpr std::u16string_view kRootName = u"colorsDef";

private:
    friend class DML_21_4_DiagramPartOf<DML_21_4_colorsDef>;
    using DML_21_4_DiagramPartOf::DML_21_4_DiagramPartOf;
};

} // namespace kelmo
