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
    // override, its part and relationships entries, and its notes slide.
    bool DeleteSlide(uint32_t index);

    bool IsChanged() const noexcept { return m_bChanged; }

private:
    PPTXPresentation(PPTXDocument& package, XMLDocument& tree) : m_package(package), m_tree(tree) { }

    XMLTag* GetSlideIdList() const;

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
