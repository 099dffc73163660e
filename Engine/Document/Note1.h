#pragma once

// The paragraph object that carries a note's text: one paragraph (with a
// mark) whose parent is the note. The note reference (FootEndNote) derives
// from it.

#include "Engine/Document/ParagraphObject.h"

namespace kelmo {

class Paragraph1;

class Note1 : public ParagraphObject {
public:
    // The text paragraph, borrowed; with create, made first when missing.
    Paragraph1* GetNoteText(bool create);
    // Replaces the text by a new paragraph holding one run of the text.
    void SetText_(const String& text);
    // Appends a character of 8-bit text (mapped as TextRunBase::AppendChar)
    // to the text's last run, or to a new run when it has none.
    void AppendChar(uint16_t code);

    // The base copy; the target's text becomes a full copy of this one's.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    // Payload: 1 byte text flag, then the paragraph's form (no kind byte).
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;

protected:
    Note1();
    ~Note1() override;

private:
    void SetNoteText_(RefPtr<Paragraph1> paragraph);

    RefPtr<Paragraph1> m_pText;
};

} // namespace kelmo
