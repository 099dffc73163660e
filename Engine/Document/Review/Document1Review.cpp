// Document1: the review side (the declarations' block in Document1.h):
// the track-changes switch, accept and reject of all changes, the comment
// list and edits, and the original document.

#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Undo/DocReviewUndoActions.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Review/TrackChangeObject.h"
#include "Engine/OfficeDocument/InternalCallsScope.h"

#include <algorithm>

namespace kelmo {

Document1::~Document1() = default;

// ---- Tracked changes ----

void Document1::EnableTrackChanges(bool value)
{
    if (m_bTrackChanges == value)
        return;
    InternalCallsScope<DocumentBase> scope(*this);
    if (GetUndoEnabled()) {
        Ref<DocEnableTrackChangesUndoAction> action = DocEnableTrackChangesUndoAction::Create(this, value);
        RegisterUndoAction_(action.get());
    }
    DoEnableTrackChanges(value);
}

void Document1::DoEnableTrackChanges(bool value)
{
    EnableTrackChanges_(value);
    LowLevelEnableTrackChanges(value);
    SetDirty();
}

void Document1::LowLevelEnableTrackChanges(bool value)
{
    if (DocumentContent* content = GetDocumentContent())
        content->LowLevelEnableTrackChanges(value);
}

bool Document1::AnyTrackChanges()
{
    DocumentContent* content = GetDocumentContent();
    return content && content->DoAnyTrackChanges();
}

namespace {

void AcceptRejectAll(Document1& document, bool accept)
{
    DocumentContent* content = document.GetDocumentContent();
    if (!content)
        return;
    InternalCallsScope<DocumentBase> scope(document);
    std::vector<RefPtr<ParagraphObject>> objects;
    for (ParagraphObject* object : content->GetRevisedParagraphObjects())
        objects.push_back(object);
    // From the last to the first, so that earlier offsets stay put.
    for (size_t i = objects.size(); i-- > 0;) {
        ParagraphObject& object = *objects[i];
        if (object.GetDocumentContent() != content)
            continue;
        TrackChangeObject::Kind kind = TrackChangeObject::KindOf(object);
        if (kind == TrackChangeObject::Kind::kNone)
            continue;
        bool isDelete = kind == TrackChangeObject::Kind::kDelete;
        Ref<TrackChangeObject> change = TrackChangeObject::Create(&document, isDelete,
            isDelete ? object.m_pTrackDeleteInfo_.get() : object.m_pTrackInsertInfo.get(), &object);
        if (accept)
            change->AcceptChange();
        else
            change->RejectChange();
    }
}

} // namespace

void Document1::AcceptAllChanges()
{
    AcceptRejectAll(*this, true);
}

void Document1::RejectAllChanges()
{
    AcceptRejectAll(*this, false);
}

void Document1::GetReviewObjectsInRange(
    std::vector<Ref<ReviewObjectBase>>& list, uint32_t start, uint32_t end, BaseChildObject1* within)
{
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return;
    content->GetCommentsInRange(list, start, end);
    content->GetTrackChangesInRange(list, start, end, within);
}

// ---- Comments ----

uint32_t Document1::AddComment_(CommentX& comment)
{
    uint32_t start = comment.GetGlyphOffset();
    // The front first: a reader's comments all start at 0 until placed.
    size_t index = 0;
    if (!m_comments.empty() && m_comments.front()->GetGlyphOffset() < start)
        index
            = static_cast<size_t>(std::find_if(m_comments.begin(), m_comments.end(),
                                      [start](const Ref<CommentX>& other) { return other->GetGlyphOffset() >= start; })
                - m_comments.begin());
    m_comments.insert(m_comments.begin() + static_cast<std::ptrdiff_t>(index), Ref<CommentX>(comment));
    ++m_listedComments[&comment];
    CommentX::NoteChange();
    return static_cast<uint32_t>(index);
}

void Document1::AddCommentAt(CommentX& comment, uint32_t index)
{
    auto at = index < m_comments.size() ? m_comments.begin() + index : m_comments.end();
    m_comments.insert(at, Ref<CommentX>(comment));
    ++m_listedComments[&comment];
    CommentX::NoteChange();
}

void Document1::RemoveComment(const CommentX* comment)
{
    auto listed = m_listedComments.find(comment);
    if (listed == m_listedComments.end())
        return;
    auto at = std::find_if(
        m_comments.begin(), m_comments.end(), [comment](const Ref<CommentX>& c) { return c.get() == comment; });
    if (at != m_comments.end())
        m_comments.erase(at);
    CommentX::NoteChange();
    if (--listed->second == 0)
        m_listedComments.erase(listed);
}

bool Document1::HasComment(const CommentX* comment) const
{
    return m_listedComments.count(comment) != 0;
}

void Document1::RemoveUnreferencedComments()
{
    // One pass: erasing one at a time moves the rest each time.
    auto unreferenced = [this](const Ref<CommentX>& comment) {
        CommentReference* reference = comment->GetCommentReference();
        return !reference || reference->GetDocumentContent() != GetDocumentContent();
    };
    for (const Ref<CommentX>& comment : m_comments)
        if (unreferenced(comment))
            m_listedComments.erase(comment.get());
    m_comments.erase(std::remove_if(m_comments.begin(), m_comments.end(), unreferenced), m_comments.end());
    CommentX::NoteChange();
}

void Document1::SortComments_()
{
    std::stable_sort(m_comments.begin(), m_comments.end(),
        [](const Ref<CommentX>& a, const Ref<CommentX>& b) { return a->GetGlyphOffset() < b->GetGlyphOffset(); });
    CommentX::NoteChange();
}

CommentX* Document1::AddComment(uint32_t start, uint32_t end, const String* text)
{
    DocumentContent* content = GetDocumentContent();
    if (!content || end < start)
        return nullptr;
    InternalCallsScope<DocumentBase> scope(*this);
    RefPtr<DocAddCommentUndoAction> action;
    if (GetUndoEnabled()) {
        action = DocAddCommentUndoAction::Create(this, start, end, text);
        RegisterUndoAction_(action.get());
    }
    CommentX* comment = content->DoAddComment(start, end, text);
    if (action)
        action->SetComment(comment);
    return comment;
}

void Document1::DeleteComment(CommentX& comment)
{
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return;
    Ref<CommentX> kept(comment);
    InternalCallsScope<DocumentBase> scope(*this);
    if (GetUndoEnabled()) {
        Ref<DocDeleteCommentUndoAction> action = DocDeleteCommentUndoAction::Create(this, comment);
        RegisterUndoAction_(action.get());
    }
    // The step above undoes it all: the deletion below records nothing.
    bool recording = GetUndoManager()->SetEnabled(false);
    content->DoDeleteComment(comment);
    GetUndoManager()->SetEnabled(recording);
}

void Document1::SetCommentText(CommentX& comment, const String* text)
{
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return;
    InternalCallsScope<DocumentBase> scope(*this);
    if (GetUndoEnabled()) {
        Ref<DocSetCommentTextUndoAction> action = DocSetCommentTextUndoAction::Create(this, comment, text);
        RegisterUndoAction_(action.get());
    }
    content->DoSetCommentText(comment, text);
}

// ---- The original document ----

namespace {

// Insertions become deletions and deletions insertions, sharing their
// records; text inserted and then deleted stays hidden. Walked with an
// explicit stack, so any nesting is safe.
void SetupOriginalContent(BaseChildObject1& root)
{
    std::vector<BaseChildObject1*> work { &root };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        for (uint32_t i = 0; i < node->GetObjectCount(); ++i) {
            BaseChildObject1* child = node->GetObjectEx(i);
            if (!child)
                continue;
            if (child->IsKind(NodeKind::TextRun)) {
                auto* run = static_cast<TextRun*>(child);
                if (!run->m_pTrackInsertInfo)
                    continue;
                Ref<HiddenTextRun> hidden = HiddenTextRun::Create(run->GetText_()->View());
                hidden->SetStyleClone(run->GetCharacterStyle());
                hidden->SetOriginalObjectNumber(run->GetOriginalObjectNumber());
                hidden->m_pTrackDeleteInfo_ = run->m_pTrackInsertInfo;
                node->DeleteObject(i);
                node->AddObject_(std::move(hidden), i);
                continue;
            }
            if (child->IsKind(NodeKind::HiddenTextRun)) {
                auto* hidden = static_cast<HiddenTextRun*>(child);
                if (!hidden->m_pTrackDeleteInfo_ || hidden->m_pTrackInsertInfo)
                    continue;
                Ref<TextRun> run = hidden->CreateTextRun();
                run->SetOriginalObjectNumber(hidden->GetOriginalObjectNumber());
                run->m_pTrackInsertInfo = hidden->m_pTrackDeleteInfo_;
                node->DeleteObject(i);
                node->AddObject_(std::move(run), i);
                continue;
            }
            work.push_back(child);
        }
    }
}

} // namespace

Ref<Document1> Document1::GetOriginalDocument()
{
    InternalCallsScope<DocumentBase> scope(*this);
    Ref<Document1> original = CreateEmpty();
    InternalCallsScope<DocumentBase> copyScope(*original);
    original->m_authors = m_authors;
    original->m_uiAuthorIndex = m_uiAuthorIndex;
    original->m_uiNextTrackChangeNumber = m_uiNextTrackChangeNumber;
    original->m_bTrackChanges = m_bTrackChanges;
    // Styles and defaults stay this document's: the original keeps it
    // alive, so what its copied runs and paragraphs refer to stays valid.
    original->m_pFinalDocument = this;
    // The copied paragraphs and runs look their document defaults, named
    // styles, lists, theme fonts and drawing records up through the
    // document that holds them, so the original answers with this
    // document's: copies of the defaults (a document owns its own), the
    // same style sheet, list groups, theme font names and records.
    Copy(*original);
    original->SetDefaultTabStop_(GetDefaultTabStop_());
    original->SetAppVersion_(GetAppVersion());
    original->m_pDocumentInfo = m_pDocumentInfo;
    if (CharacterStyle* defaults = GetDocumentDefaultCharacterStyle())
        original->SetDefaultCharacterStyle(defaults->Clone());
    if (ParagraphStyleBase* defaults = GetDocumentDefaultParagraphStyle())
        original->SetDefaultParagraphStyle(defaults->Clone());
    original->m_namedStyles = m_namedStyles;
    original->m_listLevelGroups = m_listLevelGroups;
    original->m_bulletedListGroup = m_bulletedListGroup;
    original->m_numberedListGroup = m_numberedListGroup;
    original->m_bAdjustLineHeightInTable = m_bAdjustLineHeightInTable;
    DocumentContent* content = GetDocumentContent();
    DocumentContent* copy = original->GetDocumentContent();
    if (content && copy) {
        // Each section is copied detached: under this content as its parent,
        // every paragraph the copy takes would list its notes, comment
        // references and anchors here, among this document's own (each at
        // an offset summed over all the paragraphs before it). Entering the
        // copy's content lists them there, once, in text order.
        Ref<CopyParams> detached = CopyParams::Create();
        detached->m_bCopyParent = false;
        for (uint32_t i = 0; i < content->GetObjectCount(); ++i) {
            if (BaseChildObject1* child = content->GetObjectEx(i))
                copy->AddObject_(child->Clone(detached.get()), BaseChildObject1::kAppend);
        }
        copy->ClearCache();
        SetupOriginalContent(*copy);
        copy->ClearCache();
    }
    return original;
}

bool Document1::ShowAnyReviewObjectBubbles()
{
    if (IsFinalDocument() && AnyComments())
        return true;
    DocumentContent* content = GetDocumentContent();
    return content && BaseChildObject1::FindInSubtree(*content, [](BaseChildObject1& node) {
        return node.IsKind(NodeKind::HiddenTextRun);
    }) != nullptr;
}

} // namespace kelmo
