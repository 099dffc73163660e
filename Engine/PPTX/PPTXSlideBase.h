#pragma once

// The slide-like parts of a presentation package: slides, slide masters,
// slide layouts, notes masters and notes slides. A part is known by its
// archive name (and, for list entries of the presentation part, its id and
// relationship id); its tree and its relationships are parsed on first use.
// Parsing is not an edit: only MarkChanged and MarkRelationshipsChanged (or
// handing the part a new tree or set) make a save write them from the tree.
//
// The links between parts (a slide's layout and notes slide, a layout's
// master, a notes slide's notes master) are found on first use and held;
// a look-up that finds nothing holds nothing and runs again next time.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/OpenXML/Relationships.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class OpenXMLDocument;
class PPTXDocument;
class XMLNamespaceScope;

enum class PPTXPartKind { Slide, SlideMaster, SlideLayout, NotesMaster, NotesSlide };

class PPTXSlideBase : public Object {
public:
    // A part of the kind's class (PPTXSlide, PPTXSlideLayout, ...).
    static Ref<PPTXSlideBase> Create(PPTXPartKind kind, Ref<String> partName);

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
    // The folder of the part name ("ppt/slides") and what follows it.
    std::u16string_view GetLocation() const noexcept;
    std::u16string_view GetLeafName() const noexcept;

    // Parsed from package on first use and kept; null when the part is
    // missing or not well formed (tried once).
    XMLDocument* GetXMLDocument(const OpenXMLDocument& package);
    XMLDocument* PeekXMLDocument() const noexcept { return m_pXMLDocument.get(); }
    // An unchanged tree let go: the next GetXMLDocument parses the part
    // again. A changed one (what a save writes) stays.
    void ForgetXMLDocument() noexcept
    {
        if (m_bChanged)
            return;
        m_pXMLDocument = nullptr;
        m_bTriedXML = false;
    }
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

    // A new part: its tree (and relationships) are what the save writes.
    void SetXMLDocument(Ref<XMLDocument> tree)
    {
        m_pXMLDocument = std::move(tree);
        m_bTriedXML = true;
        m_bChanged = true;
    }
    void SetRelationships(Ref<Relationships> relationships)
    {
        m_pRelationships = std::move(relationships);
        m_bTriedRelationships = true;
        m_bRelationshipsChanged = true;
    }

    // A slide master's layouts, in the order of its layout list (with their
    // ids), then any other layout its relationships name; read on first use.
    // Empty for other kinds.
    const std::vector<Ref<PPTXSlideBase>>& GetLayouts(const OpenXMLDocument& package);
    // A new layout part of this master, after those read; it names this
    // master as its own.
    void AddLayout(const OpenXMLDocument& package, const Ref<PPTXSlideBase>& layout);
    // An attribute of the part's root (a layout's "type"), decoded; null
    // when absent.
    RefPtr<String> GetRootAttribute(const OpenXMLDocument& package, const char16_t* name);
    // Decimal digits only, at most 4,294,967,295; 0 otherwise.
    static uint32_t ParseId(std::u16string_view text);

    // The part this one inherits from: a slide's layout, a layout's master,
    // a notes slide's notes master; null for the others. Borrowed.
    virtual PPTXSlideBase* GetParent(PPTXDocument&) { return nullptr; }
    // The root's own colour map, else the nearest parent's; null at the top.
    XMLTag* FindXMLClrMapTag(PPTXDocument& package);
    // The theme its own theme relationship names (a theme part of the
    // package of exactly that name), else its parent's; borrowed.
    XMLDocument* GetThemeXMLDocument(PPTXDocument& package);
    // The first direct "p:sp" child of the shape tree whose placeholder's
    // "type" equals type exactly; null for none.
    XMLTag* FindPlaceholderShapeXMLTagByType(const OpenXMLDocument& package, std::u16string_view type);
    // The direct "p:sp" children of the shape tree that have a placeholder,
    // in order, borrowed from the tree.
    std::vector<XMLTag*> GetPlaceholderShapes(const OpenXMLDocument& package);
    // The "p:ph" of a shape (under "p:nvSpPr"/"p:nvPr"), null for none; scope
    // is that of the shape's parent.
    static XMLTag* GetShapePlaceholderTag(XMLNamespaceScope& scope, XMLTag& shape);

protected:
    PPTXSlideBase(PPTXPartKind kind, Ref<String> partName) : m_kind(kind), m_psPartName(std::move(partName)) { }

private:
    // The shape tree ("p:cSld"/"p:spTree") of the root, with scope entered
    // down to it; null without one.
    XMLTag* GetShapeTree(const OpenXMLDocument& package, XMLNamespaceScope& scope);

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

class PPTXSlideLayout;
class PPTXNotesSlide;

class PPTXSlide final : public PPTXSlideBase {
public:
    // The layout its layout relationship names, among the layouts of the
    // presentation's masters (names compared exactly); borrowed.
    PPTXSlideLayout* GetSlideLayout(PPTXDocument& package);
    PPTXSlideBase* GetParent(PPTXDocument& package) override;
    // The notes slide its notes-slide relationship names, made and held on
    // first use (its tree still parsed lazily); borrowed.
    PPTXNotesSlide* GetNotesSlide(PPTXDocument& package);
    PPTXNotesSlide* PeekNotesSlide() const noexcept { return m_pNotesSlide.get(); }
    void SetNotesSlide(RefPtr<PPTXNotesSlide> notes);

private:
    friend class PPTXSlideBase;
    explicit PPTXSlide(Ref<String> partName) : PPTXSlideBase(PPTXPartKind::Slide, std::move(partName)) { }

    RefPtr<PPTXSlideLayout> m_pSlideLayout;
    RefPtr<PPTXNotesSlide> m_pNotesSlide;
};

class PPTXSlideLayout final : public PPTXSlideBase {
public:
    // The master whose layout list made it; not owned (the master owns it).
    PPTXSlideBase* GetSlideMaster() const noexcept { return m_pSlideMaster; }
    void SetSlideMaster(PPTXSlideBase* master) noexcept { m_pSlideMaster = master; }
    PPTXSlideBase* GetParent(PPTXDocument&) override { return m_pSlideMaster; }

private:
    friend class PPTXSlideBase;
    explicit PPTXSlideLayout(Ref<String> partName) : PPTXSlideBase(PPTXPartKind::SlideLayout, std::move(partName)) { }

    PPTXSlideBase* m_pSlideMaster = nullptr;
};

// Slide masters and notes masters.
class PPTXSlideMasterBase final : public PPTXSlideBase {
private:
    friend class PPTXSlideBase;
    PPTXSlideMasterBase(PPTXPartKind kind, Ref<String> partName) : PPTXSlideBase(kind, std::move(partName)) { }
};

class PPTXNotesSlide final : public PPTXSlideBase {
public:
    // The notes master its relationship names, when that is one of the
    // presentation's notes masters; else the presentation's first; borrowed.
    PPTXSlideBase* GetNotesMaster(PPTXDocument& package);
    void SetNotesMaster(RefPtr<PPTXSlideBase> master) { m_pNotesMaster = std::move(master); }
    PPTXSlideBase* GetParent(PPTXDocument& package) override { return GetNotesMaster(package); }
    // The slide it belongs to; not owned (the slide holds it).
    PPTXSlide* GetSlide() const noexcept { return m_pSlide; }
    void SetSlide(PPTXSlide* slide) noexcept { m_pSlide = slide; }

private:
    friend class PPTXSlideBase;
    explicit PPTXNotesSlide(Ref<String> partName) : PPTXSlideBase(PPTXPartKind::NotesSlide, std::move(partName)) { }

    RefPtr<PPTXSlideBase> m_pNotesMaster;
    PPTXSlide* m_pSlide = nullptr;
};

} // namespace kelmo
