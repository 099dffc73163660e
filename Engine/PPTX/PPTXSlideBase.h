#pragma once

// One slide-like part of a presentation package: a slide, slide master,
// slide layout, notes master or notes slide. The part is known by its
// archive name (and, for list entries of the presentation part, its id and
// relationship id); its tree and its relationships are parsed on first use.
// Parsing is not an edit: only MarkChanged and MarkRelationshipsChanged make
// a save write the part (or its relationships) from the tree.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/Relationships.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class OpenXMLDocument;

enum class PPTXPartKind { Slide, SlideMaster, SlideLayout, NotesMaster, NotesSlide };

class PPTXSlideBase : public Object {
public:
    static Ref<PPTXSlideBase> Create(PPTXPartKind kind, Ref<String> partName)
    {
        return adoptRef(new PPTXSlideBase(kind, std::move(partName)));
    }

    PPTXPartKind GetKind() const noexcept { return m_kind; }
    // The archive name, without a leading "/".
    String* GetPartName() const noexcept { return m_psPartName.get(); }
    // The list entry's "id" (0 when it had none in range) and "r:id".
    uint32_t GetId() const noexcept { return m_uiId; }
    String* GetRelationshipId() const noexcept { return m_psRelationshipId.get(); }
    void SetupFromIdEntry(uint32_t id, RefPtr<String> relationshipId)
    {
        m_uiId = id;
        m_psRelationshipId = std::move(relationshipId);
    }

    // Parsed from package on first use and kept; null when the part is
    // missing or not well formed (tried once).
    XMLDocument* GetXMLDocument(const OpenXMLDocument& package);
    XMLDocument* PeekXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    // The part's relationships, parsed on first use; an empty set when it
    // has none; null when its relationships part is unreadable.
    Relationships* GetRelationships(const OpenXMLDocument& package);
    Relationships* PeekRelationships() const noexcept { return m_pRelationships.get(); }

    // The archive name of the first relationship of the type (the full
    // relationship-type URI), resolved against this part's folder; null when
    // there is none or it leaves the package.
    RefPtr<String> GetRelatedPartName(const OpenXMLDocument& package, std::u16string_view type);
    // The same for every relationship of the type, in order.
    std::vector<Ref<String>> GetRelatedPartNames(const OpenXMLDocument& package, std::u16string_view type);

    bool IsChanged() const noexcept { return m_bChanged; }
    bool AreRelationshipsChanged() const noexcept { return m_bRelationshipsChanged; }
    void MarkChanged() noexcept { m_bChanged = true; }
    void MarkRelationshipsChanged() noexcept { m_bRelationshipsChanged = true; }

    // A new part: its tree is what the save writes.
    void SetXMLDocument(Ref<XMLDocument> tree)
    {
        m_pXMLDocument = std::move(tree);
        m_bTriedXML = true;
        m_bChanged = true;
    }

    // A slide master's layouts, in the order of its layout list (with their
    // ids), then any other layout its relationships name; read on first use.
    const std::vector<Ref<PPTXSlideBase>>& GetLayouts(const OpenXMLDocument& package);
    // An attribute of the part's root (a layout's "type"), decoded; null
    // when absent.
    RefPtr<String> GetRootAttribute(const OpenXMLDocument& package, const char16_t* name);
    // Decimal digits only, at most 4,294,967,295; 0 otherwise.
    static uint32_t ParseId(std::u16string_view text);

private:
    PPTXSlideBase(PPTXPartKind kind, Ref<String> partName) : m_kind(kind), m_psPartName(std::move(partName)) { }

    PPTXPartKind m_kind;
    Ref<String> m_psPartName;
    uint32_t m_uiId = 0;
    RefPtr<String> m_psRelationshipId;
    RefPtr<XMLDocument> m_pXMLDocument;
    RefPtr<Relationships> m_pRelationships;
    bool m_bTriedXML = false;
    bool m_bTriedRelationships = false;
    bool m_bChanged = false;
    bool m_bRelationshipsChanged = false;
    bool m_bLayoutsRead = false;
    std::vector<Ref<PPTXSlideBase>> m_layouts;
};

} // namespace kelmo
