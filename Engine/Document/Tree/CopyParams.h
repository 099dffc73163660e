#pragma once

// The options of a node copy (Copy_, Clone) and of a content copy
// (DoCopyContent).

#include "Platform/Foundation/Object.h"

namespace kelmo {

class CopyParams final : public Object {
public:
    // The defaults.
    static Ref<CopyParams> Create() { return adoptRef(new CopyParams()); }
    // Those four set; the other four at their defaults.
    static Ref<CopyParams> Create(bool copySubObjects, bool setupGlyphOffsets, bool setupDOCOffsets, bool copyStyle)
    {
        Ref<CopyParams> params = Create();
        params->m_bCopySubObjects = copySubObjects;
        params->m_bSetupGlyphOffsets = setupGlyphOffsets;
        params->m_bSetupDOCOffsets = setupDOCOffsets;
        params->m_copyStyle = copyStyle;
        return params;
    }
    // The four of the second form and the two content-copy flags; the copy
    // of low-level objects and of the parent at their defaults.
    Ref<CopyParams> Clone() const
    {
        Ref<CopyParams> params = Create(m_bCopySubObjects, m_bSetupGlyphOffsets, m_bSetupDOCOffsets, m_copyStyle);
        params->m_bConvertHiddenToActualText = m_bConvertHiddenToActualText;
        params->m_bExcludeDeletedObjects = m_bExcludeDeletedObjects;
        return params;
    }

    // Copy_ copies the children too.
    bool m_bCopySubObjects = true;
    // The copy's glyph (DOC) offset and length are the source's computed
    // values, loaded; otherwise the raw caches are copied.
    bool m_bSetupGlyphOffsets = false;
    bool m_bSetupDOCOffsets = false;
    // A content copy turns hidden runs into text runs, or leaves them out.
    bool m_bConvertHiddenToActualText = false;
    bool m_bExcludeDeletedObjects = false;
    // A document copy also copies the backing.
    bool m_bCopyLowLevelObjects = false;
    // Copy_ gives the copy the source's parent (without inserting it).
    bool m_bCopyParent = true;
    // Paragraphs copy their styles.
    bool m_copyStyle = true;
    // The copy stays with documents sharing the source's named styles (a
    // view of it): shape text is copied as nodes, its styles kept.
    bool m_bSameNamedStyles = false;

private:
    CopyParams() = default;
};

} // namespace kelmo
