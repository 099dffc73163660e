#pragma once

// Text inside a paragraph. A visible run counts one glyph per UTF-16 unit
// of its text; a hidden run (hidden or tracked-deleted text) counts none but
// keeps its cp, as the DOC text holds it.

#include "Engine/Document/CharacterStyle.h"
#include "Engine/Document/ParagraphObject.h"

#include <string_view>

namespace kelmo {

class TextRunBase : public ParagraphObject {
public:
    // The run's text, borrowed.
    String* GetText_() const { return m_psText.get(); }
    uint32_t GetTextLength() const { return m_psText->Length(); }
    // Replaces the text in the model only; the caller reports the change.
    void SetText_(const String& text) { m_psText = text.Copy(); }
    // Inserts text at a unit inside the run (clamped to its end) and reports
    // the change of length upward.
    void InsertText_(uint32_t at, std::u16string_view text);

    // The run's own character formatting, borrowed; made (owned by the run)
    // on first write.
    CharacterStyle* GetCharacterStyle() const { return m_pCharacterStyle.get(); }
    CharacterStyle* GetOrCreateCharacterStyle()
    {
        if (!m_pCharacterStyle)
            m_pCharacterStyle = CharacterStyle::Create(this);
        return m_pCharacterStyle.get();
    }
    // Takes the style and becomes its owner.
    void SetCharacterStyle_(RefPtr<CharacterStyle> style)
    {
        m_pCharacterStyle = std::move(style);
        if (m_pCharacterStyle)
            m_pCharacterStyle->SetOwner(this);
    }

protected:
    TextRunBase() = default;

    RefPtr<CharacterStyle> m_pCharacterStyle;

    Ref<String> m_psText = String::Create();
};

class TextRun : public TextRunBase {
public:
    static Ref<TextRun> Create(std::u16string_view text = {})
    {
        Ref<TextRun> run = adoptRef(new TextRun());
        run->m_psText = String::Create(text);
        return run;
    }
    NodeKind GetKind() const override { return NodeKind::TextRun; }

protected:
    TextRun() = default;
    bool GetOwnLength(bool, uint32_t* length) override
    {
        if (length)
            *length = GetTextLength();
        return true;
    }
    bool GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit) override;
    bool AppendOwnText(std::u16string& text) override
    {
        text.append(m_psText->View());
        return true;
    }
    void LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* docx) override;
};

class HiddenTextRun final : public TextRunBase {
public:
    static Ref<HiddenTextRun> Create(std::u16string_view text = {})
    {
        Ref<HiddenTextRun> run = adoptRef(new HiddenTextRun());
        run->m_psText = String::Create(text);
        return run;
    }
    NodeKind GetKind() const override { return NodeKind::HiddenTextRun; }

protected:
    bool GetOwnLength(bool doc, uint32_t* length) override
    {
        if (length)
            *length = doc ? GetTextLength() : 0;
        return true;
    }

private:
    HiddenTextRun() = default;
};

} // namespace kelmo
