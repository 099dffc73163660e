#include "Engine/Document/Paragraph1.h"

#include "Engine/Document/DocumentParagraphStyle.h"
#include "Engine/Document/Placeholders.h"
#include "Engine/Document/TextRun.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/OfficeDefaults.h"

#include <algorithm>

namespace kelmo {

bool Paragraph1::GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
{
    if (!m_bHasEndMarker)
        return false;
    uint32_t after = GetGlyphOffsetAfterObject();
    if (after == 0 || offset != after - 1)
        return false;
    *unit = 13;
    return true;
}

RefPtr<BaseChildObject1> Paragraph1::newPlaceholderImpl()
{
    return Paragraph1Placeholder::Create();
}

void Paragraph1::LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* modifier)
{
    if (doc) {
        doc->SetParagraphRTL(GetDOCOffset(), GetDOCLength(), value);
        return;
    }
    if (modifier)
        modifier->SetParagraphRTL(m_pDOCXDocumentObject_.get(), value);
}

uint32_t Paragraph1::DeleteContent(uint32_t offset, uint32_t length, Object*)
{
    uint64_t end = static_cast<uint64_t>(offset) + length;
    uint64_t deleted = 0;
    uint32_t changeAt = UINT32_MAX;
    for (uint32_t i = 0; i < GetChildSlotCount();) {
        BaseChildObject1* child = GetChildSlot(i);
        if (!child) {
            ++i;
            continue;
        }
        uint64_t a = child->GetGlyphOffset();
        uint64_t l = child->GetGlyphLength();
        if (a >= end)
            break;
        if (l == 0 || a + l <= offset) {
            ++i;
            continue;
        }
        uint64_t from = std::max<uint64_t>(a, offset);
        uint64_t to = std::min<uint64_t>(a + l, end);
        changeAt = std::min<uint32_t>(changeAt, static_cast<uint32_t>(from));
        if (child->IsKind(NodeKind::TextRun) && (from > a || to < a + l)) {
            auto* run = static_cast<TextRunBase*>(child);
            std::u16string text(run->GetText_()->View());
            text.erase(static_cast<size_t>(from - a), static_cast<size_t>(to - from));
            run->SetText_(*String::Create(std::move(text)));
            deleted += to - from;
            ++i;
            continue;
        }
        // The whole object lies in the range.
        deleted += l;
        DeleteObject(i);
    }
    if (deleted)
        ContentLengthChanged(changeAt, -static_cast<int64_t>(deleted), true, false);
    return Saturate(deleted);
}

ParagraphStyleBase* Paragraph1::GetOrCreateParagraphStyle()
{
    if (!m_pParagraphStyle) {
        DocumentBase* document = GetDocument();
        RefPtr<ParagraphStyleBase> style = document ? document->CreateParagraphStyle() : nullptr;
        SetParagraphStyle_(style ? std::move(style) : RefPtr<ParagraphStyleBase>(DocumentParagraphStyle::Create()));
    }
    return m_pParagraphStyle.get();
}

void Paragraph1::SetParagraphStyle_(RefPtr<ParagraphStyleBase> style)
{
    m_pParagraphStyle = std::move(style);
    if (m_pParagraphStyle)
        m_pParagraphStyle->SetOwner(this);
}

CharacterStyle* Paragraph1::GetOrCreateCharacterStyle()
{
    if (!m_pCharacterStyle)
        m_pCharacterStyle = CharacterStyle::Create(this);
    return m_pCharacterStyle.get();
}

double Paragraph1::GetLargestFontSize() const
{
    double largest = 0;
    for (uint32_t i = 0; i < GetChildSlotCount(); ++i) {
        auto* run = dynamic_cast<TextRunBase*>(GetChildSlot(i));
        if (!run)
            continue;
        double size = run->GetCharacterStyle() ? run->GetCharacterStyle()->GetFontSize() : 0;
        if (!run->GetCharacterStyle() && m_pCharacterStyle)
            size = m_pCharacterStyle->GetFontSize();
        if (!run->GetCharacterStyle() && !m_pCharacterStyle)
            size = OfficeDefaults::GetOfficeDefaults()->GetFontSize();
        largest = std::max(largest, size);
    }
    return largest;
}

} // namespace kelmo
