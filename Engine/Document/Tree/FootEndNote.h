#pragma once

// A note reference in the text: one glyph. The content root keeps the
// document's notes in text order and numbers each kind from 1. (So far what
// that bookkeeping needs; the notes work adds their text.)

#include "Engine/Document/Tree/Note1.h"

namespace kelmo {

class FootEndNote final : public Note1 {
public:
    static Ref<FootEndNote> Create(bool endnote) { return adoptRef(new FootEndNote(endnote)); }
    NodeKind GetKind() const override { return NodeKind::FootEndNote; }

    bool IsEndnote() const { return m_bEndnote; }
    // 1-based among the document's notes of the same kind; 0 outside one.
    uint32_t GetNumber() const { return m_ulNumber; }
    void SetNumber_(uint32_t number) { m_ulNumber = number; }

    // ---- Note kind, positions and style ----
    bool GetEndnote() const { return m_bEndnote; }
    void SetEndNote(bool value) { m_bEndnote = value; }
    static constexpr uint32_t kNoIndex = 0xFFFFFFFF;
    // Position among all notes in text order, and among the notes of its
    // own kind from 0; kNoIndex until the content or a reader sets them.
    uint32_t GetIndex() const { return m_uiIndex; }
    uint32_t GetNoteIndex() const { return m_uiNoteIndex; }
    void SetIndex_(uint32_t index) { m_uiIndex = index; }
    void SetNoteIndex_(uint32_t index) { m_uiNoteIndex = index; }
    // The named style of the note's text.
    const char16_t* GetParagraphStyleName() const { return m_bEndnote ? u"Endnote Text" : u"Footnote Text"; }
    // The kind and both positions onto target (the note text is the
    // Note1 copy's).
    void CopyNoteFields_(FootEndNote& target) const
    {
        target.m_bEndnote = m_bEndnote;
        target.m_uiIndex = m_uiIndex;
        target.m_uiNoteIndex = m_uiNoteIndex;
    }
    // Gives the note's first paragraph the document's note text style
    // ("footnote text" or "endnote text"), made when the document lacks it
    // the way a DOCX package makes it: 10 pt, based on "Normal". Nothing
    // outside a word-processing document.
    void ApplyNoteTextStyle_();
    // ---- Copy and node form ----
    // A note of the same kind.
    RefPtr<BaseChildObject1> CreateObject() override { return Create(m_bEndnote); }
    // The Note1 copy (the text cloned), then the kind and both positions.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    // The Note1 form, then the note payload.
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;
    // Node form payload after the Note1 form: one byte, 1 for an endnote
    // (any non-zero byte reads as an endnote). The positions are not in it.
    static constexpr uint32_t kPayloadLength = 1;
    bool WriteNotePayload(BaseBinaryOutputStream& stream) const;
    bool ReadNotePayload(BaseBinaryInputStream& stream);

private:
    explicit FootEndNote(bool endnote) : m_bEndnote(endnote) { }

    bool m_bEndnote;
    uint32_t m_ulNumber = 0;
    uint32_t m_uiIndex = kNoIndex;
    uint32_t m_uiNoteIndex = kNoIndex;
};

} // namespace kelmo
