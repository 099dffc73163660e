#pragma once

// The paragraph object that carries a note's content: paragraphs and
// tables in a NoteContent whose parent is the note. The note reference
// (FootEndNote) derives from it.

#include "Engine/Document/Tree/ParagraphObject.h"

#include <string>
#include <string_view>

namespace kelmo {

class NoteContent;
class Paragraph1;

class Note1 : public ParagraphObject {
public:
    // The content, borrowed; with create, made first when missing (with one
    // empty paragraph).
    NoteContent* GetNoteContent(bool create);
    // The content's first paragraph, borrowed; with create, made first when
    // the note has none.
    Paragraph1* GetNoteText(bool create);
    // Replaces the content by a new paragraph holding one run of the text.
    void SetText_(const String& text);
    // Appends a character of 8-bit text (mapped as TextRunBase::AppendChar)
    // to the last run of the content's last paragraph, or to a new run when
    // that paragraph has none.
    void AppendChar(uint16_t code);
    // The content's paragraphs (tables' included), one line each: the text
    // of their runs, U+2028 between paragraphs.
    std::u16string GetContentText();
    // Types text (no paragraph marks) at a glyph offset of the content's
    // own stream, into the paragraph there; a DOCX backing gets it in the
    // note's element. False when no paragraph holds the offset, for marks,
    // while changes are tracked (the note text has no revisions of its own
    // yet) and under a DOC backing.
    bool InsertContentText(uint32_t offset, std::u16string_view text);
    // Replaces the content (none drops it); the note becomes its parent.
    void SetNoteContent_(RefPtr<NoteContent> content);

    // The base copy; the target's content becomes a full copy of this one's.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    // Payload: 1 byte content flag, then the content. Flag 1: the one
    // paragraph's form (no kind byte), for a note whose content is a single
    // paragraph; 2: the content's container form (its children with their
    // kind bytes); 0: no content.
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;

    static constexpr uint8_t kNoContent = 0;
    static constexpr uint8_t kOneParagraph = 1;
    static constexpr uint8_t kBlocks = 2;

protected:
    Note1();
    ~Note1() override;

private:
    // The flag the content is written with.
    uint8_t ContentForm();

    RefPtr<NoteContent> m_pContent;
};

} // namespace kelmo
