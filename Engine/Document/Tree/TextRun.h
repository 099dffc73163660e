#pragma once

// Text inside a paragraph. A visible run counts one glyph per UTF-16 unit
// of its text; a hidden run (tracked-deleted text) counts none but keeps
// its text and its cp, as the DOC text holds it. Both count one cp per
// unit.

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/ParagraphObject.h"

#include <string_view>

namespace kelmo {

class DocumentPosition;

class TextRunBase : public ParagraphObject {
public:
    // The run's text, borrowed (never null; empty for no text).
    String* GetText_() const { return m_psText.get(); }
    uint32_t GetTextLength() const { return m_psText->Length(); }
    // Replaces the text in the model only; the caller reports the change.
    void SetText_(const String& text) { m_psText = MutableString::Create(text.View()); }
    // Null clears the text.
    void SetText(const String* text) { m_psText = MutableString::Create(text ? text->View() : std::u16string_view()); }
    // Inserts text at a unit inside the run (clamped to its end) and reports
    // the change of length upward.
    void InsertText_(uint32_t at, std::u16string_view text);
    // Inserts text at a unit (clamped) without reporting: the paragraph
    // reports it.
    void InsertText(uint32_t at, std::u16string_view text);
    // Appends one character of 8-bit text: 0x80-0x9F are taken as
    // Windows-1252 and mapped to their Unicode characters.
    void AppendChar(uint16_t code);
    static char16_t MapWindows1252(uint16_t code);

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
    // Keeps a clone (owner: the run) unless it is the run's own; null
    // clears.
    void SetStyleClone(const CharacterStyle* style)
    {
        SetCharacterStyle_(style ? RefPtr<CharacterStyle>(style->Clone()) : nullptr);
    }
    void SetStyle_(const CharacterStyle* style)
    {
        if (style != m_pCharacterStyle.get())
            SetStyleClone(style);
    }
    // The own style, else (inherit) the paragraph's resolved one.
    CharacterStyle* GetCharacterStyleEx(bool inherit) const;
    // The run's own formatting before a tracked formatting change, as the
    // file records it (none: unchanged); the original view shows it.
    // Cloned by copies and splits.
    CharacterStyle* GetFormerCharacterStyle() const { return m_pFormerCharacterStyle.get(); }
    void SetFormerCharacterStyleClone(const CharacterStyle* style)
    {
        m_pFormerCharacterStyle = style ? RefPtr<CharacterStyle>(style->Clone()) : nullptr;
    }

    // The run's hyperlink (a KelmoHyperlink), shared; not copied.
    Object* GetHyperlink() const { return m_hyperlink.get(); }
    void SetHyperlink(Object* link) { m_hyperlink = link; }

    // The base copy, then clones of the styles and a copy of the text.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    // Payload: 32-bit byte length of the text, the UTF-16LE text, 1 byte
    // style flag, the character style's form.
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;

protected:
    TextRunBase() = default;

    RefPtr<CharacterStyle> m_pCharacterStyle;
    RefPtr<CharacterStyle> m_pFormerCharacterStyle;
    Ref<MutableString> m_psText = MutableString::Create();
    RefPtr<Object> m_hyperlink;
};

class TextRun : public TextRunBase {
public:
    static Ref<TextRun> Create(std::u16string_view text = {})
    {
        Ref<TextRun> run = adoptRef(new TextRun());
        run->m_psText = MutableString::Create(text);
        return run;
    }
    NodeKind GetKind() const override { return NodeKind::TextRun; }
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }
    bool IsEmpty() const { return GetTextLength() == 0; }

    // Without an own style the run takes a clone; otherwise the style is
    // merged into its own.
    void ModifyStyle(const CharacterStyle* style, bool overwriteAll);
    // A new run (to be inserted by the caller) with the text from unit n
    // on, a clone of the style and the shared insertion record; this run
    // keeps the text before n. Cached glyph and cp values of both halves
    // are kept.
    Ref<TextRun> Split(uint32_t n);
    // Mirrors a style change of the run into the backing: the DOC range of
    // the run, or the DOCX paragraphs and offsets of [start, end).
    void LowLevelSetCharacterStyles(
        const DocumentPosition& start, const DocumentPosition& end, const CharacterStyle* style);
    void LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object> cookie) override;
    // A run placeholder with a clone of the own style and the glyph length.
    void CopyCharacterStyles(const DocumentPosition& start, const DocumentPosition& end, NodeList& records) override;
    // The record at index: mirrored into the backing, then its style copied
    // into the own style (a clone when there is none; no style clears it);
    // the text's length counts against the record.
    void SetCharacterStyles(const DocumentPosition& start, const DocumentPosition& end, const NodeList& records,
        uint32_t& index, uint32_t& consumed) override;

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
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
    void LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* docx) override;
};

// Deleted text kept while the deletion is tracked: no glyphs, its cp.
class HiddenTextRun final : public TextRunBase {
public:
    static Ref<HiddenTextRun> Create(std::u16string_view text = {})
    {
        Ref<HiddenTextRun> run = adoptRef(new HiddenTextRun());
        run->m_psText = MutableString::Create(text);
        return run;
    }
    NodeKind GetKind() const override { return NodeKind::HiddenTextRun; }
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }
    bool IsEmpty() const { return GetTextLength() == 0; }

    // A visible run (owned by the caller) with a copy of the text, a clone
    // of the style, this run's number as its original number and its
    // glyph offset and text length as loaded caches.
    Ref<TextRun> CreateTextRun();
    // Mirrors nothing: the backing still holds the deleted text.
    void LowLevelInsertObjectContent(const DocumentPosition&, RefPtr<Object>) override { }

protected:
    bool GetOwnLength(bool doc, uint32_t* length) override
    {
        if (length)
            *length = doc ? GetTextLength() : 0;
        return true;
    }

private:
    HiddenTextRun() { InitDeleted_(); }
};

} // namespace kelmo
