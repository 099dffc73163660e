// DocumentContent: the review side of the content root (the declarations'
// block in DocumentContent.h): listing tracked changes and comments, the
// backing's side of accepting and rejecting, and the comment edits.

#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Undo/DocReviewUndoActions.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

#include <algorithm>

namespace kelmo {

namespace {

// Looks at the direct parent only: an object whose parent is not a paragraph gives null, which
// ReviewDOCXParagraph passes on as a null element with offset 0.
Paragraph1* ReviewParagraphOf(BaseChildObject1& object)
{
    BaseChildObject1* parent = object.GetParent();
    return parent && parent->IsParagraph() ? static_cast<Paragraph1*>(parent) : nullptr;
}

// The object's DOCX paragraph element and its offset inside the paragraph.
Object* ReviewDOCXParagraph(BaseChildObject1& object, uint32_t* inside)
{
    Paragraph1* paragraph = ReviewParagraphOf(object);
    *inside = paragraph ? object.GetGlyphOffset() - paragraph->GetGlyphOffset() : 0;
    return paragraph ? paragraph->GetDOCXDocumentObject() : nullptr;
}

// Children are in offset order: the first whose offset does not pass the
// test, found by halving (a slot left empty stops the halving there, so
// the walk looks at the children from there on itself).
template <typename Before> uint32_t FirstChildNotBefore(BaseChildObject1& node, uint32_t low, Before before)
{
    // Half-open halving: everything below low has passed the test, so an early return at an empty
    // slot skips no child that matters. If every child passes, the result is the slot count.
    uint32_t high = node.GetChildSlotCount();
    while (low < high) {
        uint32_t middle = low + (high - low) / 2;
        BaseChildObject1* child = node.GetChildSlot(middle);
        if (!child)
            return low;
        // With children ending at 3, 7 and 12 and a test for ending before 5, middle 1 fails and
        // high becomes 1, then middle 0 passes and low becomes 1: the result is 1.
        if (before(*child))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

// Returns the objects with an insert or delete record in document order, walking with its own
// stack instead of recursion. The pointers are borrowed, so a caller that changes the tree while
// going through them has to hold references, as AcceptRejectAll does.
std::vector<ParagraphObject*> DocumentContent::GetRevisedParagraphObjects(
    uint32_t start, uint32_t end, BaseChildObject1* within)
{
    std::vector<ParagraphObject*> found;
    // The full range needs no offsets at all, so the walk then skips both the halving and the
    // range tests.
    bool whole = start == 0 && end == UINT32_MAX;
    // A child's subtree lies inside its own offsets, so one that ends before
    // start or begins at or past end holds nothing in range.
    std::vector<BaseChildObject1*> work { within ? within : this };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        // An object with a record does not end the descent: its own child slots are still walked
        // below.
        if (auto* object = dynamic_cast<ParagraphObject*>(node)) {
            if ((object->m_pTrackInsertInfo || object->m_pTrackDeleteInfo_) && (whole || object->InRange(start, end)))
                found.push_back(object);
        }
        uint32_t first = 0;
        uint32_t last = node->GetChildSlotCount();
        if (!whole) {
            // The test is strict, so a child ending exactly at start stays in the walk and InRange
            // decides about the object itself.
            first = FirstChildNotBefore(
                *node, 0, [start](BaseChildObject1& child) { return child.GetGlyphOffsetAfterObject() < start; });
            // The children from past on begin at or after end when the
            // halving reached past; a slot left empty stops it short, and
            // the checks below then skip what lies past end.
            uint32_t past = FirstChildNotBefore(
                *node, first, [end](BaseChildObject1& child) { return child.GetGlyphOffset() < end; });
            // The bound is lowered only when the child at past really begins at or after end. If
            // the halving stopped at an empty slot, last stays at the slot count, so that later
            // children still in range are not lost.
            if (past < last && node->GetChildSlot(past) && node->GetChildSlot(past)->GetGlyphOffset() >= end)
                last = past;
        }
        // Pushed from last to first, so that the stack hands out the first child first.
        // GetTrackChangesInRange needs this order to see adjacent changes one after the other.
        for (uint32_t i = last; i-- > first;) {
            BaseChildObject1* child = node->GetChildSlot(i);
            if (!child)
                continue;
            if (!whole && (child->GetGlyphOffset() >= end || child->GetGlyphOffsetAfterObject() < start))
                continue;
            work.push_back(child);
        }
    }
    return found;
}

// Appends to the list one entry for each stretch of touching changes of one kind and author. The
// group variable and the list hold the same object, so a group goes on growing after it was
// listed.
void DocumentContent::GetTrackChangesInRange(
    std::vector<Ref<ReviewObjectBase>>& list, uint32_t start, uint32_t end, BaseChildObject1* within)
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!document)
        return;
    RefPtr<TrackChangeObject> group;
    uint32_t previousEnd = 0;
    bool previousDelete = false;
    uint32_t previousAuthor = 0;
    for (ParagraphObject* object : GetRevisedParagraphObjects(start, end, within)) {
        // An object may carry a record and still be no change to KindOf. Skipping it leaves
        // previousEnd as it was, so the next change joins the group only if it starts right where
        // the last counted one ended.
        TrackChangeObject::Kind kind = TrackChangeObject::KindOf(*object);
        if (kind == TrackChangeObject::Kind::kNone)
            continue;
        bool isDelete = kind == TrackChangeObject::Kind::kDelete;
        Quv_TrackChangeInfo* info = isDelete ? object->m_pTrackDeleteInfo_.get() : object->m_pTrackInsertInfo.get();
        uint32_t offset = object->GetGlyphOffset();
        // Adjacent changes of one kind and one author list as one; numbers
        // and times play no part.
        if (group && previousEnd == offset && previousDelete == isDelete && previousAuthor == info->GetAuthorIndex()) {
            // A one-object change made only to hand its object over to the group; it is not listed
            // itself.
            Ref<TrackChangeObject> single = TrackChangeObject::Create(document, isDelete, info, object);
            group->AddParagraphObjects(*single);
        } else {
            group = TrackChangeObject::Create(document, isDelete, info, object);
            list.push_back(*group);
        }
        previousEnd = object->GetGlyphOffsetAfterObject();
        previousDelete = isDelete;
        previousAuthor = info->GetAuthorIndex();
    }
}

// Comments are in order of start, but their ends are in no order, so the ends cannot be searched
// directly. The cached reach is the largest end so far, which never falls and so allows a binary
// search for the first comment that may touch the range.
void DocumentContent::GetCommentsInRange(std::vector<Ref<ReviewObjectBase>>& list, uint32_t start, uint32_t end)
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!document)
        return;
    const std::deque<Ref<CommentX>>& comments = document->GetComments();
    // Both counters are read before the ends are taken, so that a change caused by taking them
    // shows up in the comparison after the loop.
    uint64_t epoch = OffsetEpoch();
    uint64_t changes = CommentX::Changes();
    // Any one difference makes the cache stale: the number of comments, the offsets' epoch, or the
    // count of changes to starts, references and lists.
    if (m_commentReach.size() != comments.size() || m_commentReachEpoch != epoch || m_commentReachChanges != changes) {
        m_commentReach.clear();
        m_commentReach.reserve(comments.size());
        uint32_t reach = 0;
        for (const Ref<CommentX>& comment : comments) {
            // Ends of 20, 8 and 30 give reaches of 20, 20 and 30. A query from 15 then starts at
            // the first comment, one from 25 at the third.
            reach = std::max(reach, comment->GetGlyphOffsetAfterObject());
            m_commentReach.push_back(reach);
        }
        // Offsets settled on the way may start a new epoch: the ends hold
        // for this query, and the next one takes them again.
        bool settled = OffsetEpoch() == epoch && CommentX::Changes() == changes;
        m_commentReachEpoch = settled ? epoch : 0;
        m_commentReachChanges = changes;
    }
    // Every comment before the first whose reach gets to start ends before
    // start, so none of them touches the range.
    size_t first = static_cast<size_t>(
        std::lower_bound(m_commentReach.begin(), m_commentReach.end(), start) - m_commentReach.begin());
    for (size_t i = first; i < comments.size(); ++i) {
        const Ref<CommentX>& comment = comments[i];
        uint32_t offset = comment->GetGlyphOffset();
        // Stopping here relies on the list being in order of start: each later comment begins at
        // or past end too.
        if (offset >= end)
            break;
        uint32_t after = comment->GetGlyphOffsetAfterObject();
        // A comment that ends exactly at start is left out unless it has no length. For the range
        // 10 to 20, a comment over 5 to 10 is not listed, but one without length at 10 is.
        if (start < after || (comment->GetGlyphLength() == 0 && after == start))
            list.push_back(*comment);
    }
}

// Tests the records themselves and not KindOf, so an object that GetTrackChangesInRange skips as
// no change still counts here.
bool DocumentContent::DoAnyTrackChanges()
{
    return FindInSubtree(*this, [](BaseChildObject1& node) {
        auto* object = dynamic_cast<ParagraphObject*>(&node);
        return object && (object->m_pTrackInsertInfo || object->m_pTrackDeleteInfo_);
    }) != nullptr;
}

// Writes the switch to the file's side only; the document's own flag is set by
// DoEnableTrackChanges. The DOC backing goes first, and without either backing nothing happens.
void DocumentContent::LowLevelEnableTrackChanges(bool value)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->EnableTrackChanges(value);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->EnableTrackChanges(value);
}

namespace {

// The DOC character place of the paragraph's mark; kNoDOCPlace without one.
uint32_t DOCPlaceOfMark(DocumentContent& content, Paragraph1& paragraph)
{
    DocumentBase* document = content.GetDocument();
    // The test for length 0 also keeps the subtraction below from wrapping.
    if (!document || !paragraph.HasEndMarker() || paragraph.GetGlyphLength() == 0)
        return DocumentBase::kNoDOCPlace;
    // The mark is the paragraph's last glyph: a paragraph at 40 with 6 glyphs has it at 45. The
    // DOC side counts in its own places, so the glyph offset has to be converted.
    const uint32_t mark = paragraph.GetGlyphOffset() + paragraph.GetGlyphLength() - 1;
    Ref<DocumentPosition> at = DocumentPosition::Create(&content, static_cast<int32_t>(mark));
    return document->ConvertPositionToDOCOffset(*at);
}

} // namespace

// Moves are handled for DOCX alone: this and the two methods below treat a DOC backing as having
// no modifier. The result is then null, which tells the caller that there is nothing to keep.
RefPtr<Object> DocumentContent::LowLevelCopyParagraphMoves(Paragraph1& paragraph)
{
    DocumentModifier* modifier = GetDOCBacking() ? nullptr : GetDOCXModifier();
    return modifier ? modifier->CopyParagraphMoves(paragraph.GetDOCXDocumentObject()) : nullptr;
}

bool DocumentContent::LowLevelClearMoveRanges(Paragraph1& paragraph)
{
    DocumentModifier* modifier = GetDOCBacking() ? nullptr : GetDOCXModifier();
    return modifier && modifier->ClearMoveRanges(paragraph.GetDOCXDocumentObject());
}

bool DocumentContent::LowLevelRestoreParagraphContent(Paragraph1& paragraph, Object* copy)
{
    DocumentModifier* modifier = GetDOCBacking() ? nullptr : GetDOCXModifier();
    // On failure the paragraph's links stay as they are; they are dropped only once the content
    // has really been replaced.
    if (!modifier || !modifier->RestoreParagraphContent(paragraph.GetDOCXDocumentObject(), copy))
        return false;
    // The links point into the content that went.
    for (uint32_t i = 0; i < paragraph.GetChildSlotCount(); ++i) {
        // An empty slot gives a null cast and is passed over. Only the paragraph's direct children
        // are visited.
        if (auto* object = dynamic_cast<ParagraphObject*>(paragraph.GetChildSlot(i)))
            object->SetDOCXParagraphObject(nullptr, nullptr);
    }
    return true;
}

// Takes the records off the mark but leaves the mark in place, for accepting and rejecting alike.
// Whether the paragraph then joins the next one is decided in ResolveParagraphMarkChanges, which
// deletes the mark in a step of its own.
void DocumentContent::LowLevelClearParagraphMarkRevisions(Paragraph1& paragraph)
{
    if (!paragraph.HasEndMarker() || paragraph.GetGlyphLength() == 0)
        return;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        const uint32_t cp = DOCPlaceOfMark(*this, paragraph);
        if (cp == DocumentBase::kNoDOCPlace)
            return;
        // Accepting an insertion and rejecting a deletion both keep the character, so this pair
        // clears either record without losing the mark. The records are passed as null because
        // ResolveParagraphMarkChanges has already taken them off the paragraph.
        doc->AcceptTrackInsertTextChange(nullptr, cp, 1);
        doc->RejectTrackDeleteContentChange(nullptr, cp, 1);
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (modifier && paragraph.GetDOCXDocumentObject())
        modifier->ClearParagraphMarkRevisions(paragraph.GetDOCXDocumentObject());
}

// Writes the paragraph's present mark records back to the file's side, so they have to be set on
// the paragraph before this call.
void DocumentContent::LowLevelRestoreParagraphMarkRevisions(Paragraph1& paragraph)
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!document)
        return;
    Quv_TrackChangeInfo* inserted = paragraph.m_pMarkInsertInfo.get();
    Quv_TrackChangeInfo* deleted = paragraph.m_pMarkDeleteInfo.get();
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        // The mark's character takes its records again.
        const uint32_t cp = DOCPlaceOfMark(*this, paragraph);
        if (cp == DocumentBase::kNoDOCPlace)
            return;
        // A mark can be inserted and deleted at once, so the two records are tested separately and
        // both may be written.
        if (inserted)
            doc->TrackInsertTextChange(cp, 1, inserted, GetAuthor(inserted));
        if (deleted)
            doc->TrackDeleteContentChange(deleted, cp, 1, GetAuthor(deleted));
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier || !paragraph.GetDOCXDocumentObject())
        return;
    // A missing record gives a null author, so that GetAuthor is not asked about a null record.
    auto author = [this](const Quv_TrackChangeInfo* info) { return info ? GetAuthor(info) : nullptr; };
    modifier->RestoreParagraphMarkRevisions(
        paragraph.GetDOCXDocumentObject(), inserted, author(inserted), deleted, author(deleted));
}

// Changes only the file's side, not the tree. It reads the object's record, offset and links, so
// it has to run while the object still has its record and its place in the paragraph.
void DocumentContent::LowLevelAcceptTrackChange(ParagraphObject& object, bool isDelete)
{
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        if (isDelete)
            doc->AcceptTrackDeleteContentChange(
                object.m_pTrackDeleteInfo_.get(), object.GetDOCOffset(), object.GetDOCLength());
        else
            doc->AcceptTrackInsertTextChange(
                object.m_pTrackInsertInfo.get(), object.GetDOCOffset(), object.GetDOCLength());
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    uint32_t inside = 0;
    Object* element = ReviewDOCXParagraph(object, &inside);
    if (isDelete) {
        // Only text runs have a text length; any other deleted object passes 0 and is found by its
        // links and offset.
        auto* run = dynamic_cast<TextRunBase*>(&object);
        modifier->AcceptTrackDeleteContentChangeAt(element, object.GetDOCXParagraphObject(), object.GetDOCXRunContent(),
            inside, run ? run->GetTextLength() : 0);
        // Accepting the deletion takes the content out of the DOCX paragraph, so the object must
        // not keep links to it. LowLevelRejectTrackChange leaves the links, since there the
        // content stays.
        object.SetDOCXParagraphObject(nullptr, nullptr);
    } else {
        modifier->AcceptTrackInsertTextChange(
            element, inside, object.GetGlyphLength(), object.m_pTrackInsertInfo.get());
    }
}

// Mirror of LowLevelAcceptTrackChange, with the same needs: the record, the offsets and the links
// are read here and have to be still in place.
void DocumentContent::LowLevelRejectTrackChange(ParagraphObject& object, bool isDelete)
{
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        if (isDelete)
            doc->RejectTrackDeleteContentChange(
                object.m_pTrackDeleteInfo_.get(), object.GetDOCOffset(), object.GetDOCLength());
        else
            doc->RejectTrackInsertTextChange(
                object.m_pTrackInsertInfo.get(), object.GetDOCOffset(), object.GetDOCLength());
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    uint32_t inside = 0;
    Object* element = ReviewDOCXParagraph(object, &inside);
    if (isDelete) {
        auto* run = dynamic_cast<TextRunBase*>(&object);
        modifier->RejectTrackDeleteContentChange(element, object.GetDOCXParagraphObject(), object.GetDOCXRunContent(),
            inside, run ? run->GetTextLength() : 0);
    } else {
        modifier->RejectTrackInsertTextChange(
            element, inside, object.GetGlyphLength(), object.m_pTrackInsertInfo.get());
    }
}

// ---- Comments ----

CommentX* DocumentContent::DoAddComment(uint32_t start, uint32_t end, const String* text, const String* initials)
{
    // The tree comes first: the file's side is then given a comment that already has its reference
    // and place, and when the tree refuses the comment the file is left untouched.
    CommentX* comment = HighLevelAddComment(start, end, text, initials);
    if (!comment)
        return nullptr;
    LowLevelAddComment(*comment);
    SetDirty(true, false);
    return comment;
}

// Puts the comment and its reference into the tree without touching the file's side. Null means no
// document of this kind, a reversed range, or no paragraph at the end offset.
CommentX* DocumentContent::HighLevelAddComment(uint32_t start, uint32_t end, const String* text, const String* initials)
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!document || end < start)
        return nullptr;
    // Positions are signed, so an end above INT32_MAX is capped before the cast, which would
    // otherwise make it negative.
    Ref<DocumentPosition> at = DocumentPosition::Create(this, static_cast<int32_t>(std::min<uint32_t>(end, INT32_MAX)));
    // Splitting first puts a boundary between children at the end offset, so that the reference
    // can stand there without cutting a run.
    Paragraph1* paragraph = SplitTextRun(*at);
    if (!paragraph)
        return nullptr;
    Ref<CommentX> comment = CommentX::Create(document, start);
    comment->Setup(document->GetAuthorIndex());
    comment->SetText(text);
    comment->SetStoredInitials(initials);
    // CommentReferenceEntered adds only a comment that the list lacks, so listing it before its
    // reference goes in leaves a single entry.
    document->AddComment_(*comment);
    // The mark goes in front of the child whose glyphs hold the end.
    uint32_t index = BaseChildObject1::kAppend;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
        BaseChildObject1* child = paragraph->GetObjectEx(i);
        if (!child)
            continue;
        uint32_t offset = child->GetGlyphOffset();
        // With children over 0 to 8 and 8 to 12 and an end of 8, the first fails and the second
        // gives index 1. A child without glyphs never matches, and an end behind the last child
        // leaves the index at append.
        if (offset <= end && end < offset + child->GetGlyphLength()) {
            index = i;
            break;
        }
    }
    Ref<CommentReference> reference = CommentReference::Create();
    // Both links are set before the reference enters the paragraph. The reference keeps the
    // comment alive, while the comment only borrows the reference.
    reference->m_pComment_ = comment.get();
    comment->SetCommentReference(reference.get());
    paragraph->AddObject_(reference, index);
    // The reference is itself one glyph, so the lengths and the bookmarks have to count it before
    // the caches are dropped.
    paragraph->ContentLengthChanged(end, 1, false, true);
    BookmarksGlyphsInserted(end, 1);
    ClearCache();
    return comment.get();
}

void DocumentContent::LowLevelAddComment(CommentX& comment)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->AddComment(&comment);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->AddComment(&comment);
}

void DocumentContent::DoDeleteComment(CommentX& comment)
{
    // Deleting the reference drops the comment from the document's list.
    Ref<CommentX> kept(comment);
    // A comment without a reference skips the tree part, so this call then leaves the document's
    // list as it is.
    if (CommentReference* reference = comment.GetCommentReference())
        DoDeleteParagraphObject(*reference);
    if (!GetDOCBacking())
        if (DocumentModifier* modifier = GetDOCXModifier())
            modifier->DeleteComment(&comment);
}

// Deletes the object as a glyph range through the ordinary content deletion. An object at 12 with
// one glyph gives the range 12 to 13; an object of another content is ignored.
void DocumentContent::DoDeleteParagraphObject(BaseChildObject1& object)
{
    if (object.GetDocumentContent() != this)
        return;
    uint32_t offset = object.GetGlyphOffset();
    auto level = static_cast<int32_t>(object.GetTableLevel());
    Ref<DocumentPosition> start = DocumentPosition::Create(this, static_cast<int32_t>(offset));
    Ref<DocumentPosition> end
        = DocumentPosition::Create(this, static_cast<int32_t>(offset + std::max<uint32_t>(object.GetGlyphLength(), 1)));
    // The positions are made from offsets alone, so both ends are given the object's own table
    // level before the deletion.
    start->SetTableLevel(level);
    end->SetTableLevel(level);
    DoDeleteSectionContent(*start, *end, nullptr);
}

void DocumentContent::DoSetCommentText(CommentX& comment, const String* text)
{
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->SetCommentText(&comment, text);
    else if (DocumentModifier* modifier = GetDOCXModifier())
        modifier->SetCommentText(&comment, text);
    // Set after the file's side, which gets the new text as an argument while the comment still
    // holds the old one.
    comment.SetText(text);
    SetDirty(true, false);
}

// Has to run once the offsets in the tree already include the new glyphs, because the test below
// compares the reference's present offset with offset plus count.
void DocumentContent::CommentsGlyphsInserted(uint32_t offset, uint32_t count)
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!document || count == 0)
        return;
    for (const Ref<CommentX>& comment : document->GetComments()) {
        uint32_t start = comment->GetGlyphOffset();
        // A comment without a range stays at its reference, which text
        // typed just before it pushed on; a range starting there takes the
        // text.
        CommentReference* reference = comment->GetCommentReference();
        // For 3 glyphs put in at 10, a comment at 10 whose reference is now at 13 moves to 13,
        // while one whose reference is at 18 keeps its start and grows. The sum is taken in 64
        // bits so that it cannot wrap.
        const bool point = start == offset && reference && reference->GetParent()
            && reference->GetGlyphOffset() == static_cast<uint64_t>(offset) + count;
        if (start > offset || point)
            comment->SetGlyphOffset_(start > UINT32_MAX - count ? UINT32_MAX : start + count);
    }
}

// Moves starts without changing their relative order, so the list needs no new sort. Each start
// set also counts as a change, which makes GetCommentsInRange take its reaches again.
void DocumentContent::CommentsGlyphsDeleted(uint32_t offset, uint32_t count)
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!document || count == 0)
        return;
    uint64_t end = static_cast<uint64_t>(offset) + count;
    for (const Ref<CommentX>& comment : document->GetComments()) {
        uint32_t start = comment->GetGlyphOffset();
        // Deleting 5 glyphs at 10 moves a start of 12 to 10 and one of 20 to 15; a start at or
        // before 10 stays. The subtraction cannot wrap, since it is reached only for starts past
        // the deleted end.
        if (start > offset)
            comment->SetGlyphOffset_(start <= end ? offset : static_cast<uint32_t>(start - count));
    }
}

// CommentsGlyphsDeleted can fold several starts into one offset, which arithmetic cannot undo, so
// the starts need an undo step of their own. Without comments none is registered.
void DocumentContent::RegisterCommentStartsUndo()
{
    auto* document = dynamic_cast<Document1*>(GetDocument());
    if (document && document->GetUndoEnabled() && document->AnyComments())
        document->RegisterUndoAction_(DocCommentStartsUndoAction::Create(document).get());
}

// Links and lists a comment again when its reference comes into this content. AddComment_ places
// it by its start, so the start has to be right by then.
void DocumentContent::CommentReferenceEntered(CommentReference& reference)
{
    auto* comment = dynamic_cast<CommentX*>(reference.m_pComment_.get());
    auto* document = dynamic_cast<Document1*>(GetDocument());
    // A copy in another document (the original view) leaves the comment
    // with its own document.
    if (!comment || !document || comment->GetDocument() != document)
        return;
    comment->SetCommentReference(&reference);
    if (!document->HasComment(comment))
        document->AddComment_(*comment);
}

void DocumentContent::CommentReferenceLeft(CommentReference& reference)
{
    auto* comment = dynamic_cast<CommentX*>(reference.m_pComment_.get());
    auto* document = dynamic_cast<Document1*>(GetDocument());
    // Only the reference that the comment points to now may take it off the list; another
    // reference to the same comment can leave without effect.
    if (!comment || !document || comment->GetCommentReference() != &reference)
        return;
    document->RemoveComment(comment);
}

} // namespace kelmo
