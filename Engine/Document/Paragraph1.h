#pragma once

// A paragraph: its paragraph objects in text order, then its mark (one
// glyph, character 13) unless the section break that follows stands for it.
// (So far what the lengths, lookups and right-to-left need; the paragraph
// work completes it.)

#include "Engine/Document/CharacterStyle.h"
#include "Engine/Document/DocumentObject1.h"
#include "Engine/Document/ParagraphStyleBase.h"

namespace kelmo {

class Paragraph1 : public DocumentObject1 {
public:
    static Ref<Paragraph1> Create(bool hasEndMarker = true) { return adoptRef(new Paragraph1(hasEndMarker)); }
    NodeKind GetKind() const override { return NodeKind::Paragraph; }

    bool HasEndMarker() override { return m_bHasEndMarker; }
    // Model only; the caller reports the change of length.
    void SetHasEndMarker_(bool value) { m_bHasEndMarker = value; }

    // Deletes the text of its runs and the one-glyph objects that lie in
    // [offset, offset + length) (not its mark); answers the glyphs deleted.
    uint32_t DeleteContent(uint32_t offset, uint32_t length, Object* context);

    // The paragraph's own formatting, borrowed. The paragraph style is made
    // on first write by the document (its kind), the character style (of
    // the paragraph mark, inherited by the runs) as a plain one.
    ParagraphStyleBase* GetParagraphStyle() const override { return m_pParagraphStyle.get(); }
    ParagraphStyleBase* GetOrCreateParagraphStyle();
    // Takes the style and becomes its owner.
    void SetParagraphStyle_(RefPtr<ParagraphStyleBase> style);
    CharacterStyle* GetCharacterStyle() const { return m_pCharacterStyle.get(); }
    CharacterStyle* GetOrCreateCharacterStyle();
    // The largest resolved font size of the text runs (0 without any).
    double GetLargestFontSize() const;

protected:
    explicit Paragraph1(bool hasEndMarker) : m_bHasEndMarker(hasEndMarker) { }
    uint64_t LengthFromChildren(bool, uint64_t sum) override { return sum + (m_bHasEndMarker ? 1 : 0); }
    bool GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit) override;
    char16_t GetClosingMark() override { return m_bHasEndMarker ? 13 : 0; }
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
    void LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* docx) override;

private:
    bool m_bHasEndMarker;
    RefPtr<ParagraphStyleBase> m_pParagraphStyle;
    RefPtr<CharacterStyle> m_pCharacterStyle;
};

} // namespace kelmo
