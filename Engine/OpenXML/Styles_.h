#pragma once

// The shared bases of the formats' style tables: Styles_, a list of styles
// bound to the package's styles tree, and OXMLStyle_, a style that reads its
// element once, on the first getter that needs it. Styles_ also creates the
// word-processing style elements ("w:style" with its name, basing, link and
// visibility children) under whatever prefix the styles part binds to the
// WordprocessingML namespace.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <vector>

namespace kelmo {

class OpenXMLDocument;
class Styles_;

class OXMLStyle_ : public Object {
public:
    // A style without a table, set up from the start.
    static Ref<OXMLStyle_> Create();
    // A style of that table (not owned), not yet set up.
    static Ref<OXMLStyle_> Create(Styles_* styles);

    // Reads the element into the fields once (DoSetup), on the first call.
    void Setup();
    // Whether the default flag is exactly "1" (after Setup).
    bool IsDefault();

    Styles_* GetStyles() const noexcept { return m_pStyles; }
    String* GetType() const noexcept { return m_psType.get(); }
    String* GetDefault() const noexcept { return m_psDefault.get(); }
    String* GetStyleId() const noexcept { return m_psStyleId.get(); }
    XMLTag* GetXMLStyleTag() const noexcept { return m_pXMLStyleTag; }
    bool IsSetup() const noexcept { return m_bSetup; }

    void SetType(const String* type) { m_psType = Copy(type); }
    void SetDefault(const String* flag) { m_psDefault = Copy(flag); }
    void SetStyleId(const String* id) { m_psStyleId = Copy(id); }
    // Borrowed from the styles tree, which the table keeps.
    void SetXMLStyleTag(XMLTag* tag) noexcept { m_pXMLStyleTag = tag; }

protected:
    explicit OXMLStyle_(Styles_* styles);
    // Each style class reads its element here; nothing in the base.
    virtual void DoSetup() { }
    static RefPtr<String> Copy(const String* text) { return text ? String::Create(text->View()) : RefPtr<String>(); }

    Styles_* m_pStyles;
    RefPtr<String> m_psType;
    RefPtr<String> m_psDefault;
    RefPtr<String> m_psStyleId;
    XMLTag* m_pXMLStyleTag = nullptr;
    bool m_bSetup;
};

class Styles_ : public Object {
public:
    // An empty list without a tree, for the package (not owned).
    static Ref<Styles_> Create(OpenXMLDocument* document);

    OpenXMLDocument* GetOpenXMLDocument() const noexcept { return m_pOpenXMLDocument; }
    // The styles tree, as the format or the package set it; null before.
    XMLDocument* GetXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    void SetXMLDocument(XMLDocument* document) { m_pXMLDocument = document; }

    uint32_t GetStyleCount() const noexcept { return static_cast<uint32_t>(m_pStyles_.size()); }
    OXMLStyle_* GetStyle(uint32_t index) const noexcept
    {
        return index < m_pStyles_.size() ? m_pStyles_[index].get() : nullptr;
    }
    void AddStyle(Ref<OXMLStyle_>&& style) { m_pStyles_.push_back(std::move(style)); }

    // A new style of the table's kind, owned by the caller.
    virtual Ref<OXMLStyle_> CreateStyle();
    // The first style whose id equals the given one exactly; null for a null
    // id or none.
    OXMLStyle_* FindStyle(const String* styleId) const;

    // A new "w:style" of that type appended to the styles root (see
    // DoCreateStyle); null without a tree. The style is not added to the
    // list.
    RefPtr<OXMLStyle_> CreateParagraphStyle(
        const String* styleId, const String* name, const String* basedOn, const String* link, bool unhideWhenUsed);
    RefPtr<OXMLStyle_> CreateCharacterStyle(
        const String* styleId, const String* name, const String* basedOn, const String* link, bool unhideWhenUsed);
    // Attributes type, default (when the style has one) and styleId; then
    // name, basedOn and link (each only when given) and uiPriority "99", each with
    // "val"; then an empty semiHidden, and unhideWhenUsed when asked.
    RefPtr<OXMLStyle_> DoCreateStyle(const String* type, const String* styleId, const String* name,
        const String* basedOn, const String* link, bool unhideWhenUsed);

protected:
    explicit Styles_(OpenXMLDocument* document) : m_pOpenXMLDocument(document) { }

    OpenXMLDocument* m_pOpenXMLDocument;
    std::vector<Ref<OXMLStyle_>> m_pStyles_;
    RefPtr<XMLDocument> m_pXMLDocument;
};

} // namespace kelmo
