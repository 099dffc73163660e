#pragma once

// A note reference in the text: one glyph. The content root keeps the
// document's notes in text order and numbers each kind from 1. (So far what
// that bookkeeping needs; the notes work adds their text.)

#include "Engine/Document/Note1.h"

namespace kelmo {

class FootEndNote final : public Note1 {
public:
    static Ref<FootEndNote> Create(bool endnote) { return adoptRef(new FootEndNote(endnote)); }
    NodeKind GetKind() const override { return NodeKind::FootEndNote; }

    bool IsEndnote() const { return m_bEndnote; }
    // 1-based among the document's notes of the same kind; 0 outside one.
    uint32_t GetNumber() const { return m_ulNumber; }
    void SetNumber_(uint32_t number) { m_ulNumber = number; }

private:
    explicit FootEndNote(bool endnote) : m_bEndnote(endnote) { }

    bool m_bEndnote;
    uint32_t m_ulNumber = 0;
};

} // namespace kelmo
