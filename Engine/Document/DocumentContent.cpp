#include "Engine/Document/DocumentContent.h"

#include "Engine/Document/Tree/DocumentObject1.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Drawings/FloatingItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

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

namespace {

// Puts a note or comment reference at its place in text order; one already
// listed (moved by being inserted at its new place before it leaves the old
// one) first leaves its old place, which `left` receives. A reader adds them
// in text order, so appending is checked first and costs nothing.
template <class Node>
size_t PlaceInTextOrder(std::vector<Ref<Node>>& list, Node* node, uint32_t offset, bool listed, size_t& left)
{
    left = SIZE_MAX;
    if (listed) {
        auto at = std::find_if(list.begin(), list.end(), [&](const Ref<Node>& n) { return n.get() == node; });
        if (at != list.end()) {
            left = static_cast<size_t>(at - list.begin());
            list.erase(at);
        }
    }
    // The list is in text order: a copied document's references, each
    // entering before the last one listed, find their place in a few steps.
    size_t place = list.size();
    if (!list.empty() && list.back()->GetGlyphOffset() > offset)
        place = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), offset,
                                        [](uint32_t at, const Ref<Node>& n) { return at < n->GetGlyphOffset(); })
            - list.begin());
    list.insert(list.begin() + static_cast<ptrdiff_t>(place), Ref<Node>(*node));
    return place;
}

} // namespace

void DocumentContent::AddedFootEndNoteAtLocation(FootEndNote* note, uint32_t offset)
{
    if (!note)
        return;
    size_t left = SIZE_MAX;
    const size_t place = PlaceInTextOrder(m_notes, note, offset, m_listed.count(note) != 0, left);
    m_listed.insert(note);
    // The notes between the old and the new place changed numbers too.
    RenumberNotes(std::min(place, left));
}

void DocumentContent::AddedCommentReferenceAtLocation(CommentReference* reference, uint32_t offset)
{
    if (!reference)
        return;
    size_t left = SIZE_MAX;
    PlaceInTextOrder(m_commentReferences, reference, offset, m_listed.count(reference) != 0, left);
    m_listed.insert(reference);
}

// Below-text anchors first, then the others, each group by ascending
// z-order.
static bool AnchorDrawsBefore(const ObjectAnchor& a, const ObjectAnchor& b)
{
    bool belowA = a.GetBelowText();
    bool belowB = b.GetBelowText();
    if (belowA != belowB)
        return belowA;
    return a.GetZOrder() < b.GetZOrder();
}

void DocumentContent::AddedObjectAnchor(ObjectAnchor* anchor)
{
    if (!anchor)
        return;
    // In drawing order: after every anchor that draws below or level with it.
    auto place = std::upper_bound(m_objectAnchors.begin(), m_objectAnchors.end(), anchor,
        [](const ObjectAnchor* entering, const Ref<ObjectAnchor>& listed) {
            return AnchorDrawsBefore(*entering, *listed);
        });
    m_objectAnchors.insert(place, *anchor);
    m_listed.insert(anchor);
}

void DocumentContent::ReorderLoadedObjectAnchors()
{
    std::stable_sort(m_objectAnchors.begin(), m_objectAnchors.end(),
        [](const Ref<ObjectAnchor>& a, const Ref<ObjectAnchor>& b) { return AnchorDrawsBefore(*a, *b); });
}

void DocumentContent::RenumberNotes(size_t from)
{
    // Notes before `from` keep their numbers; the one just before tells how
    // many of each kind precede.
    uint32_t footnotes = 0;
    uint32_t endnotes = 0;
    from = std::min(from, m_notes.size());
    if (from > 0) {
        const FootEndNote& before = *m_notes[from - 1];
        const uint32_t sameKind = before.GetNoteIndex() + 1;
        const uint32_t otherKind = static_cast<uint32_t>(from) - sameKind;
        footnotes = before.IsEndnote() ? otherKind : sameKind;
        endnotes = before.IsEndnote() ? sameKind : otherKind;
    }
    uint32_t index = static_cast<uint32_t>(from);
    for (size_t i = from; i < m_notes.size(); ++i) {
        FootEndNote& note = *m_notes[i];
        // Index over both kinds, note index (from 0) and number (from 1)
        // within its own kind.
        uint32_t& ofKind = note.IsEndnote() ? endnotes : footnotes;
        note.SetIndex_(index++);
        note.SetNoteIndex_(ofKind);
        note.SetNumber_(++ofKind);
    }
}

void DocumentContent::RegisterEntering(BaseChildObject1& subtree)
{
    FindInSubtree(subtree, [this](BaseChildObject1& entering) {
        BaseChildObject1* node = &entering;
        if (m_listed.count(node)) {
            // Moved: listed already, but its place in text order changed.
            if (node->GetKind() == NodeKind::FootEndNote)
                AddedFootEndNoteAtLocation(static_cast<FootEndNote*>(node), node->GetGlyphOffset());
            else if (node->GetKind() == NodeKind::CommentReference)
                AddedCommentReferenceAtLocation(static_cast<CommentReference*>(node), node->GetGlyphOffset());
            return false;
        }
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
    // Collected first and dropped in one pass per list: a leaving subtree
    // can hold thousands of notes.
    std::unordered_set<const BaseChildObject1*> leaving;
    std::vector<CommentReference*> references;
    bool notes = false;
    bool anchors = false;
    FindInSubtree(subtree, [&](BaseChildObject1& child) {
        BaseChildObject1* node = &child;
        if (!m_listed.erase(node))
            return false;
        leaving.insert(node);
        switch (node->GetKind()) {
        case NodeKind::FootEndNote:
            static_cast<FootEndNote*>(node)->SetNumber_(0);
            notes = true;
            break;
        case NodeKind::CommentReference:
            references.push_back(static_cast<CommentReference*>(node));
            break;
        case NodeKind::ObjectAnchor:
            anchors = true;
            break;
        default:
            break;
        }
        return false;
    });
    auto drop = [&leaving](auto& list) {
        size_t first = list.size();
        for (size_t i = 0; i < list.size() && first == list.size(); ++i)
            if (leaving.count(list[i].get()))
                first = i;
        list.erase(std::remove_if(list.begin() + static_cast<ptrdiff_t>(first), list.end(),
                       [&leaving](const auto& n) { return leaving.count(n.get()) != 0; }),
            list.end());
        return first;
    };
    if (notes)
        RenumberNotes(drop(m_notes));
    if (!references.empty())
        drop(m_commentReferences);
    if (anchors)
        drop(m_objectAnchors);
    for (CommentReference* reference : references)
        CommentReferenceLeft(*reference);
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
