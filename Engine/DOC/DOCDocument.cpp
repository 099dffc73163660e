#include "Engine/DOC/DOCDocument.h"

#include "Engine/Document/CharacterStyle.h"
#include "Engine/Document/TabInfo.h"

#include <algorithm>

namespace kelmo {

void DOCDocument::SetShapeText(OfficeArtSpContainer* container, Object* textDocument)
{
    if (!container)
        return;
    auto at = std::find_if(m_shapeTexts.begin(), m_shapeTexts.end(),
        [container](const ShapeText& entry) { return entry.container.get() == container; });
    if (!textDocument) {
        if (at != m_shapeTexts.end())
            m_shapeTexts.erase(at);
        return;
    }
    if (at != m_shapeTexts.end())
        at->textDocument = *textDocument;
    else
        m_shapeTexts.push_back({ *container, *textDocument });
}

Object* DOCDocument::GetShapeText(const OfficeArtSpContainer* container) const
{
    for (const ShapeText& entry : m_shapeTexts) {
        if (entry.container.get() == container)
            return entry.textDocument.get();
    }
    return nullptr;
}

void DOCDocument::SetSectionRTL(uint32_t cp, uint32_t length, bool value)
{
    m_propertyChanges.push_back({ PropertyChange::kSectionRTL, cp, length, 0, value });
}

void DOCDocument::SetParagraphRTL(uint32_t cp, uint32_t length, bool value)
{
    m_propertyChanges.push_back({ PropertyChange::kParagraphRTL, cp, length, 0, value });
}

void DOCDocument::SetTableRTL(uint32_t cp, uint32_t tableLevel, uint32_t rowCount, bool value)
{
    if (rowCount == 0)
        return;
    m_propertyChanges.push_back({ PropertyChange::kTableRTL, cp, tableLevel, rowCount, value });
}

// ---- Paragraph formatting ----

void DOCDocument::SetParagraphStyle(uint32_t cp, uint32_t length, const ParagraphStyleBase* style, bool replace)
{
    RefPtr<ParagraphStyleBase> copy = style ? RefPtr<ParagraphStyleBase>(style->Clone()) : nullptr;
    // The copy outlives the paragraph it came from: it keeps no owner.
    if (copy)
        copy->SetOwner(nullptr);
    m_paragraphStyleChanges.push_back({ cp, length, std::move(copy), replace });
}

void DOCDocument::SetParagraphTabStops(uint32_t cp, const TabInfo* tabs)
{
    TabsChange change { cp, {} };
    if (tabs && tabs->GetTabStops()) {
        for (const Ref<TabStop1>& stop : *tabs->GetTabStops())
            change.stops.push_back(
                { stop->GetPosition(), stop->GetTabStopType(), stop->GetLeaderType(), stop->m_bIgnoreStop });
    }
    for (TabsChange& existing : m_tabsChanges) {
        if (existing.cp == cp) {
            existing = std::move(change);
            return;
        }
    }
    m_tabsChanges.push_back(std::move(change));
}

// ---- Text edits ----

void DOCDocument::InsertText(uint32_t cp, std::u16string_view text)
{
    if (!text.empty())
        m_textEdits.push_back(
            { TextEdit::kInsertText, cp, static_cast<uint32_t>(text.size()), std::u16string(text), nullptr, false });
}

void DOCDocument::InsertParagraphBreak(uint32_t cp, int32_t tableLevel)
{
    m_textEdits.push_back(
        { TextEdit::kInsertParagraphBreak, cp, static_cast<uint32_t>(tableLevel), u"\r", nullptr, false });
}

void DOCDocument::DeleteContent(uint32_t cp, uint32_t length)
{
    if (length)
        m_textEdits.push_back({ TextEdit::kDeleteContent, cp, length, {}, nullptr, false });
}

void DOCDocument::TrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length)
{
    if (length)
        m_textEdits.push_back({ TextEdit::kTrackDelete, cp, length, {}, deleteInfo, false });
}

void DOCDocument::ModifyCharacterStyle(uint32_t cp, uint32_t length, const CharacterStyle* style, bool writeAll)
{
    RefPtr<Object> kept = style ? RefPtr<Object>(style->Clone()) : nullptr;
    m_textEdits.push_back({ TextEdit::kModifyCharacterStyle, cp, length, {}, std::move(kept), writeAll });
}

void DOCDocument::RejectTrackDeleteContentChange(Object* deleteInfo, uint32_t cp, uint32_t length)
{
    m_textEdits.push_back({ TextEdit::kRejectTrackDelete, cp, length, {}, deleteInfo, false });
}

void DOCDocument::TrackInsertTextChange(uint32_t cp, uint32_t length, Object* insertInfo)
{
    m_textEdits.push_back({ TextEdit::kTrackInsert, cp, length, {}, insertInfo, false });
}

} // namespace kelmo
