#include "Engine/Document/DocumentContent.h"

#include "Engine/Document/DocumentObject1.h"
#include "Engine/Document/FootEndNote.h"
#include "Engine/Document/MarginInfo.h"
#include "Engine/Document/ObjectAnchor.h"
#include "Engine/Document/PaperInfo.h"
#include "Engine/Document/Section1.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

#include <algorithm>

namespace kelmo {

Section1* DocumentContent::NewSection_(uint32_t index)
{
    Ref<Section1> section = Section1::Create();
    Section1* raw = section.get();
    AddObject_(std::move(section), index);
    return raw;
}

// ---- Page set-up defaults ----

PaperInfo* DocumentContent::GetOrCreateDefaultPaperInfo()
{
    if (!m_pDefaultPaperInfo) {
        m_pDefaultPaperInfo = PaperInfo::Create(this);
        m_pDefaultPaperInfo->SetWidth_(8);
        m_pDefaultPaperInfo->SetHeight_(12);
        m_pDefaultPaperInfo->SetPortrait_(true);
    }
    return m_pDefaultPaperInfo.get();
}

MarginInfo* DocumentContent::GetOrCreateDefaultMarginInfo()
{
    if (!m_pDefaultMarginInfo) {
        m_pDefaultMarginInfo = MarginInfo::Create(this);
        m_pDefaultMarginInfo->SetupPageDefaults();
    }
    return m_pDefaultMarginInfo.get();
}

void DocumentContent::AddedFootEndNoteAtLocation(FootEndNote* note, uint32_t offset)
{
    if (!note)
        return;
    Ref<FootEndNote> kept = *note;
    auto at = std::find_if(m_notes.begin(), m_notes.end(), [&](const Ref<FootEndNote>& n) { return n.get() == note; });
    if (at != m_notes.end())
        m_notes.erase(at);
    auto place = std::find_if(
        m_notes.begin(), m_notes.end(), [&](const Ref<FootEndNote>& n) { return n->GetGlyphOffset() > offset; });
    m_notes.insert(place, std::move(kept));
    m_listed.insert(note);
    RenumberNotes();
}

void DocumentContent::AddedCommentReferenceAtLocation(CommentReference* reference, uint32_t offset)
{
    if (!reference)
        return;
    auto place = std::find_if(m_commentReferences.begin(), m_commentReferences.end(),
        [&](const Ref<CommentReference>& r) { return r->GetGlyphOffset() > offset; });
    m_commentReferences.insert(place, Ref<CommentReference>(*reference));
    m_listed.insert(reference);
}

void DocumentContent::AddedObjectAnchor(ObjectAnchor* anchor)
{
    if (!anchor)
        return;
    m_objectAnchors.push_back(*anchor);
    m_listed.insert(anchor);
}

void DocumentContent::RenumberNotes()
{
    uint32_t footnotes = 0;
    uint32_t endnotes = 0;
    uint32_t index = 0;
    for (const Ref<FootEndNote>& note : m_notes) {
        // Index over both kinds, note index (from 0) and number (from 1)
        // within its own kind.
        uint32_t& ofKind = note->IsEndnote() ? endnotes : footnotes;
        note->SetIndex_(index++);
        note->SetNoteIndex_(ofKind);
        note->SetNumber_(++ofKind);
    }
}

void DocumentContent::RegisterEntering(BaseChildObject1& subtree)
{
    FindInSubtree(subtree, [this](BaseChildObject1& entering) {
        BaseChildObject1* node = &entering;
        if (m_listed.count(node))
            return false;
        switch (node->GetKind()) {
        case NodeKind::FootEndNote:
            AddedFootEndNoteAtLocation(static_cast<FootEndNote*>(node), node->GetGlyphOffset());
            break;
        case NodeKind::CommentReference:
            AddedCommentReferenceAtLocation(static_cast<CommentReference*>(node), node->GetGlyphOffset());
            CommentReferenceEntered(static_cast<CommentReference&>(*node));
            break;
        case NodeKind::ObjectAnchor:
            AddedObjectAnchor(static_cast<ObjectAnchor*>(node));
            break;
        default:
            break;
        }
        return false;
    });
}

void DocumentContent::UnregisterLeaving(BaseChildObject1& subtree)
{
    if (m_listed.empty())
        return;
    bool notes = false;
    FindInSubtree(subtree, [this, &notes](BaseChildObject1& leaving) {
        BaseChildObject1* node = &leaving;
        if (!m_listed.erase(node))
            return false;
        auto drop = [node](auto& list) {
            list.erase(std::remove_if(list.begin(), list.end(), [node](const auto& n) { return n.get() == node; }),
                list.end());
        };
        switch (node->GetKind()) {
        case NodeKind::FootEndNote:
            static_cast<FootEndNote*>(node)->SetNumber_(0);
            drop(m_notes);
            notes = true;
            break;
        case NodeKind::CommentReference:
            drop(m_commentReferences);
            CommentReferenceLeft(static_cast<CommentReference&>(*node));
            break;
        case NodeKind::ObjectAnchor:
            drop(m_objectAnchors);
            break;
        default:
            break;
        }
        return false;
    });
    if (notes)
        RenumberNotes();
}

void DocumentContent::LowLevelSetTabStops(BaseChildObject1* paragraph, const TabInfo* tabs)
{
    if (!paragraph)
        return;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        doc->SetParagraphTabStops(paragraph->GetDOCOffset(), tabs);
        return;
    }
    auto* block = dynamic_cast<DocumentObject1*>(paragraph);
    if (DocumentModifier* modifier = GetDOCXModifier(); modifier && block && block->GetDOCXDocumentObject())
        modifier->SetParagraphTabStops(block->GetDOCXDocumentObject(), tabs);
}

} // namespace kelmo
