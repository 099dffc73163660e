/*
 * Undoes and redoes review work: the recording switch, accepted and rejected changes,
 * paragraph-mark revisions, moves and comments. Putting text back or deleting it again makes new
 * runs, so the accept and reject steps announce each replacement to the undo manager and store the
 * new run in their change. ReviewStateScope sets recording and author for such a replay and
 * restores them after it. Paragraph steps keep the mark's glyph offset and find the paragraph
 * again when applied, so they rely on steps being undone in reverse order. Comment steps swap the
 * comment they hold whenever one is made anew.
 */
#include "Engine/Document/Undo/DocReviewUndoActions.h"

#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>

namespace kelmo {

namespace {

// Saves the root document's recording flag and current author, and puts
// them back when the replay is done.
class ReviewStateScope {
public:
    // Reads both settings before the replay touches them; Record may then be called as often as
    // needed without losing the saved pair.
    explicit ReviewStateScope(Document1& document)
        : m_document(document),
          m_bTrack(document.TrackChangesEnabled()),
          m_uiAuthor(document.GetAuthorIndex())
    {
    }
    // Restoring in the destructor means that a return from the middle of a replay cannot leave
    // recording on or another author current.
    ~ReviewStateScope()
    {
        m_document.EnableTrackChanges_(m_bTrack);
        m_document.SetAuthorIndex(m_uiAuthor);
    }
    // Not copyable, since a second copy would restore the saved state again over whatever was set
    // in between.
    ReviewStateScope(const ReviewStateScope&) = delete;
    ReviewStateScope& operator=(const ReviewStateScope&) = delete;

    void Record(bool on, uint32_t author)
    {
        m_document.EnableTrackChanges_(on);
        m_document.SetAuthorIndex(author);
    }

private:
    Document1& m_document;
    bool m_bTrack;
    uint32_t m_uiAuthor;
};

Ref<DocumentPosition> ReviewPositionAt(DocumentContent& content, uint32_t offset)
{
    // The position takes a signed offset, so one past INT32_MAX is held at that limit instead of
    // turning negative.
    return DocumentPosition::Create(&content, static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX)));
}

// Announces that the replacement has taken over from the old object, so that steps holding the old
// number can move to the new object; UpdateObjectNumber of the accept and reject steps is one
// receiver. Without an undo manager nothing happens.
void ReviewRenumber(DocumentBase& document, BaseChildObject1& old, BaseChildObject1& replacement)
{
    if (OfficeUndoManager* manager = document.GetUndoManager())
        manager->UpdateObjectNumber(old.GetObjectNumber(), replacement.GetObjectNumber(), &replacement, true);
}

// Deletes [start, end) again with recording on; answers the hidden runs
// that took the deleted text runs' places, in order. The steps holding a
// deleted text run hold its hidden run from then on.
std::vector<HiddenTextRun*> ReviewDeleteAgain(DocumentContent& content, uint32_t start, uint32_t end)
{
    std::vector<HiddenTextRun*> hidden;
    if (end <= start)
        return hidden;
    Ref<DocumentPosition> from = ReviewPositionAt(content, start);
    Ref<DocumentPosition> to = ReviewPositionAt(content, end);
    // A range the content refuses gives the same empty answer as an empty range, so callers have
    // to test the vector.
    if (!content.ValidateDeleteContentArguments(*from, *to))
        return hidden;
    NodeList removed;
    // The deleted text comes back deleted, its author's insertions too.
    content.SetDeleteKeepsOwnInsertions(true);
    // Recording has to be on by now, which the callers see to with Record(true, ...); hidden runs
    // then take the places of the deleted text. The flag set above covers this one deletion and is
    // switched off right after it.
    content.DoDeleteSectionContent(*from, *to, &removed);
    content.SetDeleteKeepsOwnInsertions(false);
    for (const RefPtr<BaseChildObject1>& node : removed) {
        // Counts just the text runs that a hidden run replaced. Other removed nodes are passed
        // over, so the answer can be shorter than the list of removed nodes.
        if (node && node->IsKind(NodeKind::TextRun) && node->GetReplacedBy()
            && node->GetReplacedBy()->IsKind(NodeKind::HiddenTextRun)) {
            hidden.push_back(static_cast<HiddenTextRun*>(node->GetReplacedBy()));
            if (DocumentBase* document = content.GetRootDocument())
                ReviewRenumber(*document, *node, *hidden.back());
        }
    }
    return hidden;
}

// The paragraph of the main text whose mark stands at the glyph offset,
// or null.
Paragraph1* ReviewParagraphAtMark(Document1& document, uint32_t mark)
{
    DocumentContent* content = document.GetDocumentContent();
    if (!content || mark >= content->GetGlyphLength())
        return nullptr;
    Ref<DocumentPosition> at = DocumentPosition::Create(content, static_cast<int32_t>(mark));
    Paragraph1* paragraph = at->GetParagraph();
    // The mark is the paragraph's last glyph: a paragraph at offset 10 with length 5 has its mark
    // at 14, so asking for 12 answers null. Length 0 is ruled out first, because the subtraction
    // would then name a glyph before the paragraph.
    if (!paragraph || !paragraph->HasEndMarker() || paragraph->GetGlyphLength() == 0
        || paragraph->GetGlyphOffset() + paragraph->GetGlyphLength() - 1 != mark)
        return nullptr;
    return paragraph;
}

// Each paragraph of the main text with its mark, tables' included, in no
// particular order.
template <typename Visit> void ReviewEachParagraph(DocumentContent& content, Visit visit)
{
    // An explicit stack replaces recursion, so deep nesting does not deepen the call stack. It
    // holds raw pointers, so visit must not take nodes out of the tree.
    std::vector<BaseChildObject1*> work { &content };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (auto* paragraph = dynamic_cast<Paragraph1*>(node)) {
            if (paragraph->HasEndMarker() && paragraph->GetGlyphLength() > 0)
                visit(*paragraph);
            // The search does not go into a paragraph's own children.
            continue;
        }
        // The test comes before the decrement, so the unsigned index ends at 0 and a node without
        // slots makes no pass. Empty slots are skipped.
        for (uint32_t i = node->GetChildSlotCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
        }
    }
}

// A missing record gives kNoAuthor, so callers can hand the answer to Record without a null test.
uint32_t ReviewAuthorOf(const Quv_TrackChangeInfo* info)
{
    return info ? info->GetAuthorIndex() : Quv_TrackChangeInfo::kNoAuthor;
}

} // namespace

// ---- The switch ----

Ref<DocEnableTrackChangesUndoAction> DocEnableTrackChangesUndoAction::Create(DocumentBase* document, bool value)
{
    return adoptRef(new DocEnableTrackChangesUndoAction(document, value));
}

// Undo sets the opposite of the recorded value and keeps no earlier one, so the step fits only a
// switch that really changed the setting.
bool DocEnableTrackChangesUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    Document1* document = GetRootDocument();
    if (document)
        document->DoEnableTrackChanges(!m_bEnable);
    return document != nullptr;
}

bool DocEnableTrackChangesUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    Document1* document = GetRootDocument();
    if (document)
        document->DoEnableTrackChanges(m_bEnable);
    return document != nullptr;
}

// ---- Accept and reject ----

DocAcceptRejectTrackChangeUndoActionBase::DocAcceptRejectTrackChangeUndoActionBase(
    DocumentBase* document, TrackChangeObject& change)
    : DocUndoAction(document),
      m_pTrackChange(change),
      m_ulOffset(change.GetGlyphOffset())
{
}

// The constructor accepts nothing but a TrackChangeObject, so the downcast of the stored object
// holds.
TrackChangeObject& DocAcceptRejectTrackChangeUndoActionBase::GetChange() const
{
    return static_cast<TrackChangeObject&>(*m_pTrackChange);
}

// Passes the replacement on to the change. Without this, a run replaced by another step's replay
// would stay in the change after it had left the document.
void DocAcceptRejectTrackChangeUndoActionBase::UpdateObjectNumber(
    uint32_t oldNumber, uint32_t newNumber, Object* object, bool)
{
    GetChange().UpdateObjectNumber(oldNumber, newNumber, object);
}

Ref<DocAcceptTrackChangeUndoAction> DocAcceptTrackChangeUndoAction::Create(
    DocumentBase* document, TrackChangeObject& change)
{
    return adoptRef(new DocAcceptTrackChangeUndoAction(document, change));
}

bool DocAcceptTrackChangeUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    Document1* document = GetRootDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content)
        return false;
    TrackChangeObject& change = GetChange();
    // A copy, because the code below edits the change's own list while walking this one. It also
    // keeps the old runs alive until their texts and records have been read.
    std::vector<RefPtr<ParagraphObject>> objects = change.GetParagraphObjects();
    // Undoing an accepted insertion moves no text: each object gets the change's record back, and
    // text runs of this content are also tracked again over their glyphs. That is why this branch
    // needs no ReviewStateScope.
    if (!change.IsDelete()) {
        for (const RefPtr<ParagraphObject>& object : objects) {
            object->m_pTrackInsertInfo = change.GetTrackChangeInfo();
            if (auto* run = dynamic_cast<TextRun*>(object.get()); run && run->GetDocumentContent() == content)
                content->LowLevelTrackInsertTextChange(run, run->GetGlyphOffset(), run->GetGlyphLength());
        }
        return true;
    }
    // Each text goes back after the one before it, so that a change of
    // several runs comes back in its order; then the whole stretch is
    // deleted again under the change's author.
    ReviewStateScope state(*document);
    // Grows by each text that really went in. Texts of length 3 and 4 with a start of 20 go in at
    // 20 and 23 and leave running at 27, so [20, 27) is deleted below.
    uint32_t running = m_ulOffset;
    for (const RefPtr<ParagraphObject>& object : objects) {
        auto* run = dynamic_cast<TextRunBase*>(object.get());
        if (!run || run->GetTextLength() == 0)
            continue;
        // A text that was itself a tracked insertion goes in recorded under its own author, so
        // that it comes back as an insertion. Other text goes in with recording off.
        if (object->m_pTrackInsertInfo)
            state.Record(true, object->m_pTrackInsertInfo->GetAuthorIndex());
        else
            state.Record(false, document->GetAuthorIndex());
        Ref<DocumentPosition> at = ReviewPositionAt(*content, running);
        if (content->DoInsertParagraphText(*at, run->GetText_()->View()))
            running += run->GetTextLength();
    }
    // The loop leaves recording and author as the last text needed them, so both are set anew for
    // the deletion.
    state.Record(true, change.GetAuthorIndex());
    std::vector<HiddenTextRun*> hidden = ReviewDeleteAgain(*content, m_ulOffset, running);
    // The deletion can give more or fewer hidden runs than the change had objects. Matching pairs
    // are swapped in place. With 3 objects and 2 hidden runs the third slot is removed; with 2
    // objects and 3 hidden runs the third run is added.
    size_t count = std::min(hidden.size(), objects.size());
    for (size_t i = 0; i < count; ++i) {
        // The deleted insertion keeps its own record.
        if (objects[i]->m_pTrackInsertInfo && !hidden[i]->m_pTrackInsertInfo)
            hidden[i]->m_pTrackInsertInfo = objects[i]->m_pTrackInsertInfo;
        ReviewRenumber(*document, *objects[i], *hidden[i]);
        change.SetParagraphObject_(i, hidden[i]);
    }
    // Goes from the back, so that the indexes still to be removed stay valid.
    for (size_t i = objects.size(); i-- > count;)
        change.RemoveParagraphObject_(i);
    // AddParagraphObjects takes a change, not a run, so each extra hidden run is wrapped in a
    // deletion change of its own.
    for (size_t i = count; i < hidden.size(); ++i)
        change.AddParagraphObjects(*TrackChangeObject::Create(document, true, nullptr, hidden[i]));
    return true;
}

bool DocAcceptTrackChangeUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    // Works on the runs the change holds now. After an undo these are the new ones, which is why
    // undo has to store its replacements in the change.
    GetChange().DoAcceptChange();
    return true;
}

Ref<DocRejectTrackChangeUndoAction> DocRejectTrackChangeUndoAction::Create(
    DocumentBase* document, TrackChangeObject& change)
{
    return adoptRef(new DocRejectTrackChangeUndoAction(document, change));
}

bool DocRejectTrackChangeUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    Document1* document = GetRootDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content)
        return false;
    TrackChangeObject& change = GetChange();
    std::vector<RefPtr<ParagraphObject>> objects = change.GetParagraphObjects();
    ReviewStateScope state(*document);
    uint32_t running = m_ulOffset;
    // The slot in the change's live list. It is counted apart from the loop, which walks the copy,
    // because the live list gets shorter when two texts end up in one run.
    size_t place = 0;
    for (const RefPtr<ParagraphObject>& object : objects) {
        auto* run = dynamic_cast<TextRunBase*>(object.get());
        if (!run || run->GetTextLength() == 0) {
            ++place;
            continue;
        }
        uint32_t length = run->GetTextLength();
        // A rejected deletion left its text in the document, so the text is deleted again under
        // the author of its record. running stays put, since hidden text no longer takes up
        // glyphs: runs of length 3 and 4 from 20 are deleted as [20, 23) and then [20, 24).
        if (change.IsDelete()) {
            state.Record(true, ReviewAuthorOf(object->m_pTrackDeleteInfo_.get()));
            std::vector<HiddenTextRun*> hidden = ReviewDeleteAgain(*content, running, running + length);
            // If the deletion gave no hidden run, the slot keeps the object it had.
            if (!hidden.empty()) {
                // The deletion gets its own record back.
                hidden.front()->m_pTrackDeleteInfo_ = object->m_pTrackDeleteInfo_;
                ReviewRenumber(*document, *object, *hidden.front());
                change.SetParagraphObject_(place, hidden.front());
            }
            ++place;
            continue;
        }
        // A rejected insertion took its text out, so the text is inserted again with recording on,
        // under the author of its record.
        state.Record(true, ReviewAuthorOf(object->m_pTrackInsertInfo.get()));
        Ref<DocumentPosition> at = ReviewPositionAt(*content, running);
        TextRun* inserted = content->DoInsertParagraphText(*at, run->GetText_()->View());
        if (inserted) {
            ReviewRenumber(*document, *object, *inserted);
            // Text inserted right behind the previous one can join that run. The slot before
            // already holds it, so this slot is removed and place does not move; otherwise the
            // change would list the run twice. Two texts joined this way leave one slot.
            if (place > 0 && change.GetParagraphObjects()[place - 1].get() == inserted) {
                change.RemoveParagraphObject_(place);
            } else {
                // The old record replaces the one the insertion just made, so the run carries the
                // same record as before the rejection.
                inserted->m_pTrackInsertInfo = object->m_pTrackInsertInfo;
                change.SetParagraphObject_(place, inserted);
                ++place;
            }
            // Moves on only past text that went in, so after a failed insertion the next text
            // takes the same offset.
            running += length;
        } else {
            ++place;
        }
    }
    return true;
}

bool DocRejectTrackChangeUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    GetChange().DoRejectChange();
    return true;
}

// ---- Comments ----

// ---- Paragraph marks ----

DocParagraphMarkRevisionsUndoAction::DocParagraphMarkRevisionsUndoAction(DocumentBase* document, Paragraph1& paragraph)
    : DocUndoAction(document),
      m_ulMarkOffset(paragraph.GetGlyphOffset() + paragraph.GetGlyphLength() - 1),
      m_pInsertInfo(paragraph.m_pMarkInsertInfo),
      m_pDeleteInfo(paragraph.m_pMarkDeleteInfo)
{
}

// Has to be called before the records are cleared, as the constructor reads both of them from the
// paragraph. The paragraph must hold its mark, because the stored offset is that of its last
// glyph.
Ref<DocParagraphMarkRevisionsUndoAction> DocParagraphMarkRevisionsUndoAction::Create(
    DocumentBase* document, Paragraph1& paragraph)
{
    return adoptRef(new DocParagraphMarkRevisionsUndoAction(document, paragraph));
}

// Searches anew on each call, so the step does not depend on the paragraph object it was made
// from. When no mark stands at the offset, undo and redo both answer false and change nothing.
Paragraph1* DocParagraphMarkRevisionsUndoAction::ParagraphAtMark() const
{
    Document1* document = GetRootDocument();
    return document ? ReviewParagraphAtMark(*document, m_ulMarkOffset) : nullptr;
}

bool DocParagraphMarkRevisionsUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    Paragraph1* paragraph = ParagraphAtMark();
    DocumentContent* content = paragraph ? paragraph->GetDocumentContent() : nullptr;
    if (!content)
        return false;
    // The records go onto the paragraph before the low-level call, which is handed nothing but the
    // paragraph. A null record is put back as null.
    paragraph->m_pMarkInsertInfo = m_pInsertInfo;
    paragraph->m_pMarkDeleteInfo = m_pDeleteInfo;
    content->LowLevelRestoreParagraphMarkRevisions(*paragraph);
    return true;
}

bool DocParagraphMarkRevisionsUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    Paragraph1* paragraph = ParagraphAtMark();
    DocumentContent* content = paragraph ? paragraph->GetDocumentContent() : nullptr;
    if (!content)
        return false;
    // Clearing the paragraph's pointers loses nothing: the step holds its own references to both
    // records for the next undo.
    paragraph->m_pMarkInsertInfo = nullptr;
    paragraph->m_pMarkDeleteInfo = nullptr;
    content->LowLevelClearParagraphMarkRevisions(*paragraph);
    return true;
}

// ---- Moves of accept and reject all ----

DocParagraphMovesUndoAction::DocParagraphMovesUndoAction(Document1& document) : DocUndoAction(&document)
{
    DocumentContent* content = document.GetDocumentContent();
    if (!content)
        return;
    // The copies are taken while the step is being made, so it has to be created before the moves
    // are cleared. Paragraphs for which no copy comes back get no entry; the others are kept under
    // the offset of their mark.
    ReviewEachParagraph(*content, [&](Paragraph1& paragraph) {
        if (RefPtr<Object> copy = content->LowLevelCopyParagraphMoves(paragraph))
            m_copies.emplace_back(paragraph.GetGlyphOffset() + paragraph.GetGlyphLength() - 1, *copy);
    });
}

DocMoveRangesUndoAction::DocMoveRangesUndoAction(Document1& document) : DocUndoAction(&document) { }

Ref<DocMoveRangesUndoAction> DocMoveRangesUndoAction::Create(Document1& document)
{
    return adoptRef(new DocMoveRangesUndoAction(document));
}

bool DocMoveRangesUndoAction::Clear()
{
    Document1* document = GetRootDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    bool any = false;
    // The |= still calls LowLevelClearMoveRanges after an earlier paragraph answered true, so the
    // clearing reaches each visited paragraph. A short-circuiting || would stop at the first.
    if (content)
        ReviewEachParagraph(
            *content, [&](Paragraph1& paragraph) { any |= content->LowLevelClearMoveRanges(paragraph); });
    return any;
}

Ref<DocParagraphMovesUndoAction> DocParagraphMovesUndoAction::Create(Document1& document)
{
    return adoptRef(new DocParagraphMovesUndoAction(document));
}

bool DocParagraphMovesUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    Document1* document = GetRootDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    if (!content)
        return false;
    bool all = true;
    for (const auto& [mark, copy] : m_copies) {
        Paragraph1* paragraph = ReviewParagraphAtMark(*document, mark);
        // The &= goes on after a failure, so one paragraph that cannot be restored does not hold
        // back the rest. A mark that is no longer found skips the restore and makes the answer
        // false.
        all &= paragraph && content->LowLevelRestoreParagraphContent(*paragraph, copy.get());
    }
    return all;
}

// Redo has no change of its own to repeat. The step is a snapshot, and the copies from its
// constructor serve the next undo as well.
bool DocParagraphMovesUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    return true;
}

Ref<DocCommentStartsUndoAction> DocCommentStartsUndoAction::Create(DocumentBase* document)
{
    return adoptRef(new DocCommentStartsUndoAction(document));
}

void DocCommentStartsUndoAction::DoSetup()
{
    // Redo calls this again, so the earlier starts have to go first or each comment would be
    // listed twice.
    m_starts.clear();
    if (Document1* document = GetRootDocument()) {
        for (const Ref<CommentX>& comment : document->GetComments())
            m_starts.emplace_back(Ref<Object>(*comment), comment->GetGlyphOffset());
    }
}

bool DocCommentStartsUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    for (const auto& [comment, start] : m_starts)
        static_cast<CommentX&>(*comment).SetGlyphOffset_(start);
    // Sorting comes after all the starts are set, since the restored starts can change the
    // comments' order.
    if (Document1* document = GetRootDocument())
        document->SortComments_();
    return true;
}

// Reads the starts anew because the comments may be other objects by now: undoing a deletion or
// redoing an addition makes a new CommentX.
bool DocCommentStartsUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    // The deletion's own steps, redone after this one, move them again.
    DoSetup();
    return true;
}

CommentX* DocCommentUndoAction::GetComment() const
{
    return static_cast<CommentX*>(m_pComment.get());
}

// Null is allowed: the add step drops its comment that way on undo, until redo stores a new one.
void DocCommentUndoAction::SetComment(CommentX* comment)
{
    m_pComment = comment;
}

// Answers kNoAuthor when there is no root document; SetAuthorIndex then does nothing, so a save
// and restore pair does no harm.
uint32_t DocCommentUndoAction::GetAuthorIndex() const
{
    Document1* document = GetRootDocument();
    return document ? document->GetAuthorIndex() : ReviewObjectBase::kNoAuthor;
}

// const because the document changes here and the step does not, which lets it pair with
// GetAuthorIndex.
void DocCommentUndoAction::SetAuthorIndex(uint32_t index) const
{
    if (Document1* document = GetRootDocument())
        document->SetAuthorIndex(index);
}

String* DocCommentUndoAction::DoGetDescription() const
{
    if (!m_psDefaultDescription)
        m_psDefaultDescription = Bundle::LocalizedString(m_name, u"Quv_Localizable");
    return m_psDefaultDescription.get();
}

DocAddCommentUndoAction::DocAddCommentUndoAction(
    DocumentBase* document, uint32_t start, uint32_t end, const String* text)
    : DocCommentUndoAction(document, u"Add Comment"),
      m_ulStart(start),
      m_ulEnd(end),
      m_psText(text ? RefPtr<String>(String::Create(text->View())) : nullptr),
      m_uiAuthorIndex(GetAuthorIndex())
{
}

// The constructor copies the text, so later changes to the caller's string do not reach the step,
// and it keeps the author current at that moment for redo.
Ref<DocAddCommentUndoAction> DocAddCommentUndoAction::Create(
    DocumentBase* document, uint32_t start, uint32_t end, const String* text)
{
    return adoptRef(new DocAddCommentUndoAction(document, start, end, text));
}

bool DocAddCommentUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content || !GetComment())
        return false;
    content->DoDeleteComment(*GetComment());
    // Let go after the deletion, which still needs the comment. From here on a second undo without
    // a redo answers false.
    SetComment(nullptr);
    return true;
}

bool DocAddCommentUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    uint32_t saved = GetAuthorIndex();
    // The comment is added under the author it was first made by, not the one current at redo. The
    // current author is put back even when the addition fails.
    SetAuthorIndex(m_uiAuthorIndex);
    SetComment(content->DoAddComment(m_ulStart, m_ulEnd, m_psText.get()));
    SetAuthorIndex(saved);
    return GetComment() != nullptr;
}

DocDeleteCommentUndoAction::DocDeleteCommentUndoAction(DocumentBase* document, CommentX& comment)
    : DocCommentUndoAction(document, u"Delete Comment"),
      m_uiLength(comment.GetGlyphLength())
{
    SetComment(&comment);
}

// Has to be called while the comment still has its range, because the constructor reads the length
// from it.
Ref<DocDeleteCommentUndoAction> DocDeleteCommentUndoAction::Create(DocumentBase* document, CommentX& comment)
{
    return adoptRef(new DocDeleteCommentUndoAction(document, comment));
}

bool DocDeleteCommentUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    CommentX* old = GetComment();
    if (!content || !old)
        return false;
    // The range the comment had when it was deleted: its start and the
    // place its reference stood at (the reference's glyph is gone).
    uint32_t start = old->GetGlyphOffset();
    // The start comes from the deleted comment and the length from the step: a comment at 40 with
    // length 6 is added again over 40 to 46.
    uint32_t end = start + m_uiLength;
    uint32_t saved = GetAuthorIndex();
    SetAuthorIndex(old->GetAuthorIndex());
    RefPtr<String> text = old->GetDescription(0x7FFFFFFF);
    // The new comment takes the old one's place in the step. old stays valid through the call, as
    // the step's reference to it is replaced only after DoAddComment has returned.
    SetComment(content->DoAddComment(start, end, text.get(), old->GetStoredInitials()));
    SetAuthorIndex(saved);
    return GetComment() != nullptr;
}

bool DocDeleteCommentUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content || !GetComment())
        return false;
    // Measured again before the deletion, since the comment held now may be one that undo made,
    // and the next undo needs its length.
    m_uiLength = GetComment()->GetGlyphLength();
    // Unlike the add step, this one keeps the comment after deleting it: undo reads its start,
    // author, text and initials from it.
    content->DoDeleteComment(*GetComment());
    return true;
}

DocSetCommentTextUndoAction::DocSetCommentTextUndoAction(DocumentBase* document, CommentX& comment, const String* text)
    : DocCommentUndoAction(document, u"Set Comment Text"),
      m_psText(text ? RefPtr<String>(String::Create(text->View())) : nullptr),
      m_psOldText(comment.GetText() ? RefPtr<String>(String::Create(comment.GetText()->View())) : nullptr)
{
    SetComment(&comment);
}

// Has to be called before the new text is set, because the constructor copies the comment's
// current text as the old one. A missing text is kept as null on either side.
Ref<DocSetCommentTextUndoAction> DocSetCommentTextUndoAction::Create(
    DocumentBase* document, CommentX& comment, const String* text)
{
    return adoptRef(new DocSetCommentTextUndoAction(document, comment, text));
}

bool DocSetCommentTextUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content || !GetComment())
        return false;
    // A comment that had no text is given null here. The same comment object stays in the step, so
    // redo can set the new text on it.
    content->DoSetCommentText(*GetComment(), m_psOldText.get());
    return true;
}

bool DocSetCommentTextUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content || !GetComment())
        return false;
    content->DoSetCommentText(*GetComment(), m_psText.get());
    return true;
}

} // namespace kelmo
