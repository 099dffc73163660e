#pragma once

// The presentation part of a PPTX package and the part tree under it: the
// slide masters (each with its layouts), the notes masters and the slides,
// in the order of their lists in the presentation tree. Entries of those
// lists whose relationship names nothing, another kind of part, the
// presentation part or a part an earlier entry named stay in the tree but
// are not modelled.
//
// Slides are added, moved and deleted here; each edit patches the
// presentation tree, its relationships and the package's content types in
// place and notes what it changed, so a save writes only that.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/PPTX/PPTXSlideBase.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class PPTXDocument;

class PPTXPresentation : public Object {
public:
    // package is borrowed: it owns the presentation.
    static RefPtr<PPTXPresentation> CreateFromXML(PPTXDocument& package, XMLDocument& tree);

    uint32_t GetSlideMasterCount() const noexcept { return static_cast<uint32_t>(m_masters.size()); }
    PPTXSlideBase* GetSlideMaster(uint32_t index) const noexcept
    {
        return index < m_masters.size() ? m_masters[index].get() : nullptr;
    }
    uint32_t GetNotesMasterCount() const noexcept { return static_cast<uint32_t>(m_notesMasters.size()); }
    PPTXSlideBase* GetNotesMaster(uint32_t index) const noexcept
    {
        return index < m_notesMasters.size() ? m_notesMasters[index].get() : nullptr;
    }
    uint32_t GetSlideCount() const noexcept { return static_cast<uint32_t>(m_slides.size()); }
    PPTXSlideBase* GetSlide(uint32_t index) const noexcept
    {
        return index < m_slides.size() ? m_slides[index].get() : nullptr;
    }

    // The id a new slide gets: one more than the largest in the list, at
    // least 256; past the largest id allowed, the smallest free one from
    // 256. 0 when every id is taken.
    uint32_t GetNextSlideId() const;
    static constexpr uint32_t kFirstSlideId = 256;
    static constexpr uint32_t kLastSlideId = 2147483647;

    // Moves the slide at index to stand before the slide that is at
    // newIndex now (past the end: last). Moving to its own index or the next
    // changes nothing. False for an index out of range.
    bool MoveSlide(uint32_t index, uint32_t newIndex);
    // Removes the slide: its list entry, its relationship, its content-type
    // override, its part and relationships entries, its notes slide, and
    // the other slides' links to it.
    bool DeleteSlide(uint32_t index);
    // Whether another slide of the list links to the slide (a delete drops
    // those links).
    bool IsLinkedFromOtherSlides(PPTXSlideBase& slide);
    // A slide deleted from the list put back before the slide now at index
    // (past the end: last) with the tree and relationships it holds, and
    // its notes slide with theirs, under their own part names; false when
    // one of those names has been taken since or the trees are not held.
    bool RestoreSlide(uint32_t index, PPTXSlideBase& slide);

    // Index of the part in the slide list by identity, or by leaf name
    // (exact); -1 when not there.
    int64_t FindSlideIndex(const PPTXSlideBase* slide) const;
    int64_t FindSlideIndexByLeafName(std::u16string_view leafName) const;

    // A new slide part before the slide now at index (past the end: last),
    // linked to the layout (none: the first master's first layout) by the
    // layout part's own name; with copyPlaceholders, the layout's direct
    // placeholder shapes other than date, footer and slide number are
    // copied (their non-visual properties only). Borrowed (the list owns
    // it); null when no part name, id or relationship id is free.
    PPTXSlide* NewSlide(uint32_t index, PPTXSlideBase* layout, bool copyPlaceholders);
    // A new notes master with the given tree, listed at index of the notes
    // master list (made right after the slide master list when missing).
    // Borrowed; null when no name or relationship id is free.
    PPTXSlideBase* NewNotesMaster(uint32_t index, Ref<XMLDocument> tree);
    // A notes master part found through a part's relationship rather than
    // the presentation's list; listed last.
    void AddFoundNotesMaster(Ref<PPTXSlideBase> master) { m_notesMasters.push_back(std::move(master)); }
    // The slide's notes slide: its own when it has one, else a new one with
    // the three placeholders of a fresh notes page, tied to the notes master
    // (none: the presentation's first). Borrowed; null when none can be made.
    PPTXNotesSlide* NewNotesSlide(PPTXSlide& slide, PPTXSlideBase* notesMaster);
    // The slide's notes slide leaves the package with its relationship.
    bool DeleteNotesSlide(PPTXSlide& slide);

    // The trees of new parts.
    static RefPtr<XMLDocument> CreateSlideDocument(
        const OpenXMLDocument& package, PPTXSlideBase* layout, bool copyPlaceholders);
    static RefPtr<XMLDocument> CreateNotesSlideDocument();

    bool IsChanged() const noexcept { return m_bChanged; }

private:
    PPTXPresentation(PPTXDocument& package, XMLDocument& tree) : m_package(package), m_tree(tree) { }

    XMLTag* GetSlideIdList() const;
    // The list element, made at its place among the root's children when
    // missing.
    XMLTag* GetOrCreateRootList(std::u16string_view local);
    // A new id entry ("p:sldId" and the like) at position of list, with
    // "id" (when id is not 0) and "r:id".
    // Other slides' links to a deleted slide go: their slide relationships
    // naming it, and the hyperlinks that used those.
    void DropLinksTo(const String* deleted);
    XMLTag* CreateIdEntry(XMLTag& list, std::u16string_view local, uint32_t at, uint32_t id, String* relationshipId);

    PPTXDocument& m_package;
    Ref<XMLDocument> m_tree;
    std::vector<Ref<PPTXSlideBase>> m_masters;
    std::vector<Ref<PPTXSlideBase>> m_notesMasters;
    std::vector<Ref<PPTXSlideBase>> m_slides;
    // The "p:sldId" element of each slide, borrowed from the tree.
    std::vector<XMLTag*> m_slideTags;
    bool m_bChanged = false;
};

} // namespace kelmo
