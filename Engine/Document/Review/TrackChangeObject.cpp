/*
 * Accepts or rejects a tracked insertion or deletion spread over a list of paragraph objects, and
 * answers the review pane's questions from that same list. The public calls register an undo
 * action when undo is on, then hand the edit to DoAcceptChange or DoRejectChange. Accepting a
 * deletion and rejecting an insertion take objects out; rejecting a deletion swaps each hidden run
 * for a visible one; accepting an insertion keeps the object and clears its record. The list holds
 * references, so objects outlive their removal from the tree, and UpdateObjectNumber puts
 * replacements into it.
 */
#include "Engine/Document/Review/TrackChangeObject.h"

#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Undo/DocReviewUndoActions.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

namespace kelmo {

TrackChangeObject::TrackChangeObject(Document1* document, bool isDelete, Quv_TrackChangeInfo* info)
    : ReviewObjectBase(document),
      m_bDelete(isDelete),
      m_pTrackChangeInfo(info)
{
}

// A null info is allowed: the change then has no author and no time. Without a first object the
// list starts empty, and place and length are 0.
Ref<TrackChangeObject> TrackChangeObject::Create(
    Document1* document, bool isDelete, Quv_TrackChangeInfo* info, ParagraphObject* first)
{
    Ref<TrackChangeObject> change = adoptRef(new TrackChangeObject(document, isDelete, info));
    if (first)
        change->m_pParagraphObjects.push_back(first);
    return change;
}

TrackChangeObject::Kind TrackChangeObject::KindOf(const ParagraphObject& object)
{
    // Tested first, so a hidden run with both records counts as a deletion. Its insertion record
    // matters again once the run is made visible.
    if (object.m_pTrackDeleteInfo_ && object.IsKind(NodeKind::HiddenTextRun))
        return Kind::kDelete;
    if (object.m_pTrackInsertInfo && !object.IsKind(NodeKind::HiddenTextRun))
        return Kind::kInsert;
    // A hidden run with only an insertion record is no change of its own:
    // nothing shows of it.
    return Kind::kNone;
}

void TrackChangeObject::AddParagraphObjects(const TrackChangeObject& other)
{
    m_pParagraphObjects.insert(
        m_pParagraphObjects.end(), other.m_pParagraphObjects.begin(), other.m_pParagraphObjects.end());
}

void TrackChangeObject::SetParagraphObject_(size_t index, ParagraphObject* object)
{
    if (index < m_pParagraphObjects.size())
        m_pParagraphObjects[index] = object;
}

void TrackChangeObject::RemoveParagraphObject_(size_t index)
{
    if (index < m_pParagraphObjects.size())
        m_pParagraphObjects.erase(m_pParagraphObjects.begin() + static_cast<std::ptrdiff_t>(index));
}

uint32_t TrackChangeObject::GetGlyphOffset() const
{
    // The first object gives the place of the whole change, so offset and length describe one
    // stretch of text only while the objects are in text order and adjacent.
    return m_pParagraphObjects.empty() ? 0 : m_pParagraphObjects.front()->GetGlyphOffset();
}

uint32_t TrackChangeObject::GetGlyphLength() const
{
    uint64_t sum = 0;
    for (const RefPtr<ParagraphObject>& object : m_pParagraphObjects)
        sum += object->GetGlyphLength();
    return sum > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(sum);
}

uint32_t TrackChangeObject::GetAuthorIndex() const
{
    return m_pTrackChangeInfo ? m_pTrackChangeInfo->GetAuthorIndex() : kNoAuthor;
}

Date* TrackChangeObject::GetTimestamp() const
{
    return m_pTrackChangeInfo ? m_pTrackChangeInfo->GetTimestamp() : nullptr;
}

RefPtr<String> TrackChangeObject::GetDescription(uint32_t maximum) const
{
    if (m_pParagraphObjects.empty())
        return nullptr;
    std::u16string text;
    for (const RefPtr<ParagraphObject>& object : m_pParagraphObjects) {
        // Objects other than text runs add nothing, so a change made only of those gives an empty
        // string, not null.
        if (auto* run = dynamic_cast<TextRunBase*>(object.get()))
            text.append(run->GetText_()->View());
        // With maximum 5, runs "abc" and "def" give "abcde", and later runs are not read.
        if (text.size() > maximum) {
            text.resize(maximum);
            break;
        }
    }
    return String::Create(std::move(text));
}

void TrackChangeObject::AcceptChange()
{
    if (!m_pDocument)
        return;
    InternalCallsScope<DocumentBase> scope(*m_pDocument);
    if (m_pDocument->GetUndoEnabled()) {
        // Built while the objects still have their records and places, which DoAcceptChange then
        // clears or removes.
        Ref<DocAcceptTrackChangeUndoAction> action = DocAcceptTrackChangeUndoAction::Create(m_pDocument, *this);
        m_pDocument->RegisterUndoAction_(action.get());
    }
    DoAcceptChange();
}

void TrackChangeObject::RejectChange()
{
    if (!m_pDocument)
        return;
    InternalCallsScope<DocumentBase> scope(*m_pDocument);
    if (m_pDocument->GetUndoEnabled()) {
        // Also built before the edit, since afterwards the rejected objects have left their
        // paragraphs.
        Ref<DocRejectTrackChangeUndoAction> action = DocRejectTrackChangeUndoAction::Create(m_pDocument, *this);
        m_pDocument->RegisterUndoAction_(action.get());
    }
    DoRejectChange();
}

void TrackChangeObject::RejectChangeWhole()
{
    // Each object's place: the run that comes back stands there.
    std::vector<std::pair<BaseChildObject1*, int32_t>> places;
    for (const RefPtr<ParagraphObject>& object : m_pParagraphObjects) {
        // Rejecting a deletion of text that was itself inserted only makes it an insertion again,
        // so those places are noted for a second reject. The index is kept rather than the object,
        // because RejectChange puts a new run there.
        BaseChildObject1* paragraph = object->GetParent();
        if (m_bDelete && object->m_pTrackInsertInfo && paragraph)
            places.emplace_back(paragraph, paragraph->GetObjectIndex(object.get()));
    }
    RejectChange();
    // From the last place, so that the earlier ones stay.
    for (auto place = places.rbegin(); place != places.rend(); ++place) {
        // With places 2 and 3 in one paragraph, rejecting 3 first leaves 2 valid; the other way
        // round, the run at 3 would have slid to 2.
        auto [paragraph, index] = *place;
        auto* back = index >= 0 ? dynamic_cast<ParagraphObject*>(paragraph->GetObjectEx(static_cast<uint32_t>(index)))
                                : nullptr;
        // A place whose hidden run was skipped still counts as a deletion and is left alone. Each
        // reject here registers its own undo action when undo is on.
        if (back && KindOf(*back) == Kind::kInsert)
            Create(m_pDocument, false, back->m_pTrackInsertInfo.get(), back)->RejectChange();
    }
}

void TrackChangeObject::DoAcceptChange()
{
    DocumentContent* content = m_pDocument ? m_pDocument->GetDocumentContent() : nullptr;
    if (!content)
        return;
    for (const RefPtr<ParagraphObject>& held : m_pParagraphObjects) {
        ParagraphObject& object = *held;
        // An object whose content root is not the document's, such as one already taken out, is
        // passed over without stopping the rest.
        if (object.GetDocumentContent() != content)
            continue;
        if (m_bDelete) {
            // The content is told while the object still stands in the tree; the next step removes
            // it.
            content->LowLevelAcceptTrackChange(object, true);
            object.DeleteObjectFromParent(true);
        } else {
            content->LowLevelAcceptTrackChange(object, false);
            // Without this record KindOf no longer sees a visible object as a change, so it
            // becomes ordinary text.
            object.m_pTrackInsertInfo = nullptr;
        }
    }
    content->SetDirty(true, false);
}

void TrackChangeObject::DoRejectChange()
{
    DocumentContent* content = m_pDocument ? m_pDocument->GetDocumentContent() : nullptr;
    if (!content)
        return;
    for (const RefPtr<ParagraphObject>& held : m_pParagraphObjects) {
        ParagraphObject& object = *held;
        // The parent is needed to swap a run in place, so an object without one is skipped.
        BaseChildObject1* paragraph = object.GetParent();
        if (object.GetDocumentContent() != content || !paragraph)
            continue;
        if (m_bDelete) {
            auto* hidden = dynamic_cast<HiddenTextRun*>(&object);
            if (!hidden)
                continue;
            // Both values are read before the swap, because the steps after it still need them
            // when the hidden run is out of the paragraph.
            uint32_t length = hidden->GetTextLength();
            uint32_t offset = hidden->GetGlyphOffset();
            content->LowLevelRejectTrackChange(object, true);
            // The new run goes in at the index the hidden one leaves, so the neighbours keep their
            // order.
            int32_t index = paragraph->GetObjectIndex(hidden);
            Ref<TextRun> run = hidden->CreateTextRun();
            // A deleted insertion is an insertion again.
            run->m_pTrackInsertInfo = hidden->m_pTrackInsertInfo;
            run->SetDOCXParagraphObject(hidden->GetDOCXParagraphObject(), hidden->GetDOCXRunContent());
            paragraph->RemoveObject(static_cast<uint32_t>(index));
            paragraph->AddObject_(run, static_cast<uint32_t>(index));
            // A later step on the text that came back (rejecting a deleted
            // insertion whole) holds this run when redone.
            if (OfficeUndoManager* manager = m_pDocument->GetUndoManager())
                manager->UpdateObjectNumber(hidden->GetObjectNumber(), run->GetObjectNumber(), run.get(), true);
            paragraph->ContentLengthChanged(offset, length, false, true);
            // A comment starting at the hidden run's place starts after the
            // text that comes back.
            std::vector<CommentX*> atOffset;
            // Gathered before the shift below, while offsets can still be compared with the old
            // place. For 4 units coming back at offset 10, a comment at 10 ends up at 14.
            for (const Ref<CommentX>& comment : m_pDocument->GetComments()) {
                if (comment->GetGlyphOffset() == offset)
                    atOffset.push_back(comment.get());
            }
            content->BookmarksGlyphsInserted(offset, length);
            for (CommentX* comment : atOffset)
                comment->SetGlyphOffset_(offset + length);
        } else {
            // Measured before the removal, so that bookmarks are adjusted for the span the object
            // used to fill: offset 10 and length 4 mean 10 up to 14.
            uint32_t offset = object.GetGlyphOffset();
            uint32_t length = object.GetGlyphLength();
            content->LowLevelRejectTrackChange(object, false);
            object.DeleteObjectFromParent(true);
            content->BookmarksGlyphsDeleted(offset, length);
        }
    }
    content->SetDirty(true, false);
}

// Keeps the list current when one object takes another's place, as on redo. Entries are matched by
// the old number; the second number is not read, and a new object that is null or no paragraph
// object changes nothing.
void TrackChangeObject::UpdateObjectNumber(uint32_t oldNumber, uint32_t, Object* newObject)
{
    auto* replacement = dynamic_cast<ParagraphObject*>(newObject);
    // A deletion's objects stay deleted ones: the run that took a rejected
    // deletion's place is not its object.
    if (!replacement || (m_bDelete && replacement->IsKind(NodeKind::TextRun)))
        return;
    for (RefPtr<ParagraphObject>& object : m_pParagraphObjects) {
        // Replaced in position, so the list keeps its order and size.
        if (object->GetObjectNumber() == oldNumber)
            object = replacement;
    }
}

} // namespace kelmo
