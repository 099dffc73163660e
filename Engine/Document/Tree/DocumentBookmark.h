#pragma once

// A named range of the main text's glyph stream, kept by the document
// content. A bookmark whose end the reader never meets keeps its end at its
// start.

#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class DocumentBookmark final : public Object {
public:
    static Ref<DocumentBookmark> Create() { return adoptRef(new DocumentBookmark()); }

    uint32_t GetID() const { return m_id; }
    void SetID(uint32_t id) { m_id = id; }
    // Borrowed; null when unnamed.
    String* GetName() const { return m_name.get(); }
    // Keeps a copy.
    void SetName(const String* name) { m_name = name ? RefPtr<String>(name->Copy()) : nullptr; }
    uint32_t GetStartGlyphOffset() const { return m_startOffset; }
    void SetStartGlyphOffset(uint32_t offset) { m_startOffset = offset; }
    uint32_t GetEndGlyphOffset() const { return m_endOffset; }
    void SetEndGlyphOffset(uint32_t offset) { m_endOffset = offset; }

    Ref<DocumentBookmark> Clone() const
    {
        Ref<DocumentBookmark> copy = Create();
        copy->m_id = m_id;
        copy->SetName(m_name.get());
        copy->m_startOffset = m_startOffset;
        copy->m_endOffset = m_endOffset;
        return copy;
    }

private:
    DocumentBookmark() = default;

    uint32_t m_id = 0;
    RefPtr<String> m_name;
    uint32_t m_startOffset = 0;
    uint32_t m_endOffset = 0;
};

} // namespace kelmo
