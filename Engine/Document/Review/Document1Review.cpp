// Document1: the review side (the declarations' block in Document1.h):
// the track-changes switch, accept and reject of all changes, the comment
// list and edits, and the original document.

#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Undo/DocReviewUndoActions.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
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
    document.KeepMovesForUndo();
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
            change->RejectChangeWhole();
    }
    document.ResolveParagraphMarkChanges(accept);
    document.ClearMoveRanges();
}

} // namespace

void Document1::ResolveParagraphMarkChanges(bool accept)
{
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return;
    InternalCallsScope<DocumentBase> scope(*this);
    // The marked paragraphs in document order (the paragraphs of fields and
    // shapes are not walked).
    std::vector<RefPtr<Paragraph1>> marked;
    std::vector<BaseChildObject1*> work { content };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (auto* paragraph = dynamic_cast<Paragraph1*>(node)) {
            if (paragraph->m_pMarkInsertInfo || paragraph->m_pMarkDeleteInfo)
                marked.push_back(paragraph);
            continue;
        }
        for (uint32_t i = node->GetChildSlotCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
        }
    }
    // From the last to the first: a join leaves the marks before it alone.
    std::reverse(marked.begin(), marked.end());
    const bool recording = TrackChangesEnabled();
    EnableTrackChanges_(false);
    for (const RefPtr<Paragraph1>& paragraph : marked) {
        const bool joins = accept ? paragraph->m_pMarkDeleteInfo != nullptr : paragraph->m_pMarkInsertInfo != nullptr;
        // Registered before the join, so that undo splits the paragraph
        // again first and then gives its mark back its records.
        if (GetUndoEnabled())
            RegisterUndoAction_(DocParagraphMarkRevisionsUndoAction::Create(this, *paragraph).get());
        paragraph->m_pMarkInsertInfo = nullptr;
        paragraph->m_pMarkDeleteInfo = nullptr;
        content->LowLevelClearParagraphMarkRevisions(*paragraph);
        BaseChildObject1* parent = paragraph->GetParent();
        const int32_t index = parent ? parent->GetObjectIndex(paragraph.get()) : -1;
        BaseChildObject1* next = index >= 0 && static_cast<uint32_t>(index) + 1 < parent->GetChildSlotCount()
            ? parent->GetChildSlot(static_cast<uint32_t>(index) + 1)
            : nullptr;
        if (!joins || !paragraph->HasEndMarker() || !next || !next->IsKind(NodeKind::Paragraph)
            || paragraph->GetDocumentContent() != content)
            continue;
        const uint32_t mark = paragraph->GetGlyphOffset() + paragraph->GetGlyphLength() - 1;
        Ref<DocumentPosition> start = DocumentPosition::Create(content, static_cast<int32_t>(mark));
        Ref<DocumentPosition> end = DocumentPosition::Create(content, static_cast<int32_t>(mark + 1));
        DeleteContent(*start, *end);
    }
    EnableTrackChanges_(recording);
}

void Document1::KeepMovesForUndo()
{
    if (!GetUndoEnabled())
        return;
    InternalCallsScope<DocumentBase> scope(*this);
    Ref<DocParagraphMovesUndoAction> action = DocParagraphMovesUndoAction::Create(*this);
    if (!action->IsEmpty())
        RegisterUndoAction_(action.get());
}

void Document1::ClearMoveRanges()
{
    InternalCallsScope<DocumentBase> scope(*this);
    Ref<DocMoveRangesUndoAction> action = DocMoveRangesUndoAction::Create(*this);
    if (action->Clear() && GetUndoEnabled())
        RegisterUndoAction_(action.get());
}

void Document1::AcceptAllChanges()
{
    AcceptRejectAll(*this, true);
}

void Document1::RejectAllChanges()
{
    AcceptRejectAll(*this, false);
}

void Document1::AcceptOrRejectListedChanges(bool accept)
{
    DocumentContent* content = GetDocumentContent();
    if (!content)
        return;
    // The document's own end: a fixed large bound would leave a longer
    // text's tail unreviewed.
    std::vector<Ref<ReviewObjectBase>> list;
    GetReviewObjectsInRange(list, 0, content->GetGlyphLength());
    KeepMovesForUndo();
    // From the end, so the offsets of the changes still to come stay.
    for (size_t i = list.size(); i-- > 0;) {
        auto* change = dynamic_cast<TrackChangeObject*>(list[i].get());
        if (!change)
            continue;
        if (accept)
            change->AcceptChange();
        else
            change->RejectChangeWhole();
    }
    // Tracked paragraph marks go as the views join them, so that no
    // revision is left in the saved file.
    ResolveParagraphMarkChanges(accept);
    ClearMoveRanges();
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
            if (auto* run = dynamic_cast<TextRunBase*>(child); run && run->GetFormerCharacterStyle()) {
                run->SetStyleClone(run->GetFormerCharacterStyle());
                run->SetFormerCharacterStyleClone(nullptr);
            }
            // Sections and tables take their set-up and properties from
            // before their tracked changes.
            if (child->IsKind(NodeKind::Section))
                static_cast<Section1*>(child)->RestoreFormerSetup_();
            if (auto* table = dynamic_cast<Table1*>(child); table && table->m_pFormerTableProperties) {
                RefPtr<DocumentTableProperties> former = std::move(table->m_pFormerTableProperties);
                table->SetTableProperties_(former.get());
            }
            if (auto* row = dynamic_cast<TableRow1*>(child); row && row->m_pFormerRow) {
                std::unique_ptr<TableRow1::FormerRow> former = std::move(row->m_pFormerRow);
                row->SetTableRowProperties_(std::move(former->properties));
                row->SetHeight_(former->heightSpecified, former->height, former->heightExact);
            }
            if (auto* cell = dynamic_cast<TableCell1*>(child); cell && cell->m_pFormerCellProperties)
                cell->SetTableCellProperties_(std::move(cell->m_pFormerCellProperties));
            if (auto* paragraph = dynamic_cast<Paragraph1*>(child); paragraph && paragraph->m_pFormerParagraphStyle) {
                RefPtr<ParagraphStyleBase> former = std::move(paragraph->m_pFormerParagraphStyle);
                // The mark inherits the named style the paragraph had.
                if (NamedStyle* named = former->GetParentNamedStyle())
                    paragraph->GetOrCreateCharacterStyle()->SetParentNamedStyle(named);
                paragraph->SetParagraphStyle_(std::move(former));
            }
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

// Moves every child of from to the end of into, in order, in time linear
// in their number: each enters into first, so that leaving from (from
// its end) asks for no search. Slots, not objects: a container asked
// for its objects makes a paragraph when it has none.
void MoveChildren(BaseChildObject1& from, BaseChildObject1& into)
{
    const uint32_t count = from.GetChildSlotCount();
    for (uint32_t k = 0; k < count; ++k)
        into.AddObject_(RefPtr<BaseChildObject1>(from.GetChildSlot(k)), BaseChildObject1::kAppend);
    while (from.GetChildSlotCount())
        from.RemoveObject(from.GetChildSlotCount() - 1);
}

// Joins each paragraph whose mark the view leaves out (inserted marks in
// the original view, deleted ones in the final) to the paragraph after it
// in its container: its objects go to the front of that paragraph, whose
// mark and formatting stay. A paragraph before a table, at its container's
// end or standing for a section break stays; a run of such paragraphs
// joins into the one after the last. A container with joins is rebuilt in
// one pass, so that long runs cost no more than their objects. Walked with
// an explicit stack.
void JoinParagraphsAtMarks(BaseChildObject1& root, bool inserted)
{
    auto leftOut = [inserted](BaseChildObject1* node) {
        auto* paragraph = dynamic_cast<Paragraph1*>(node);
        return paragraph && paragraph->HasEndMarker()
            && (inserted ? paragraph->m_pMarkInsertInfo : paragraph->m_pMarkDeleteInfo);
    };
    auto joins = [&leftOut](BaseChildObject1& node, uint32_t i) {
        BaseChildObject1* next = i + 1 < node.GetChildSlotCount() ? node.GetChildSlot(i + 1) : nullptr;
        return next && next->IsKind(NodeKind::Paragraph) && leftOut(node.GetChildSlot(i));
    };
    std::vector<BaseChildObject1*> work { &root };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        bool any = false;
        for (uint32_t i = 0; i < node->GetChildSlotCount() && !any; ++i)
            any = joins(*node, i);
        if (any) {
            Ref<Paragraph1> children = Paragraph1::Create();
            Ref<Paragraph1> held = Paragraph1::Create();
            Ref<Paragraph1> dropped = Paragraph1::Create();
            MoveChildren(*node, *children);
            for (uint32_t i = 0; i < children->GetChildSlotCount(); ++i) {
                RefPtr<BaseChildObject1> child = children->GetChildSlot(i);
                if (joins(*children, i)) {
                    MoveChildren(*child, *held);
                    dropped->AddObject_(std::move(child), BaseChildObject1::kAppend);
                    continue;
                }
                if (held->GetChildSlotCount() && child && child->IsKind(NodeKind::Paragraph)) {
                    MoveChildren(*child, *held);
                    MoveChildren(*held, *child);
                }
                node->AddObject_(std::move(child), BaseChildObject1::kAppend);
            }
            // Every child has entered the node or the dropped list.
            while (children->GetChildSlotCount())
                children->RemoveObject(children->GetChildSlotCount() - 1);
        }
        for (uint32_t i = 0; i < node->GetChildSlotCount(); ++i)
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
    }
}

bool AnyParagraphMarkDeleted(BaseChildObject1& root)
{
    return BaseChildObject1::FindInSubtree(root, [](BaseChildObject1& node) {
        auto* paragraph = dynamic_cast<Paragraph1*>(&node);
        return paragraph && paragraph->m_pMarkDeleteInfo;
    }) != nullptr;
}

} // namespace

Ref<Document1> Document1::GetOriginalDocument()
{
    return CopyForView(true);
}

RefPtr<Document1> Document1::GetJoinedFinalDocument()
{
    DocumentContent* content = GetDocumentContent();
    if (!content || !IsFinalDocument() || !AnyParagraphMarkDeleted(*content))
        return nullptr;
    return CopyForView(false);
}

Ref<Document1> Document1::CopyForView(bool original)
{
    InternalCallsScope<DocumentBase> scope(*this);
    Ref<Document1> view = CreateEmpty();
    InternalCallsScope<DocumentBase> copyScope(*view);
    view->m_authors = m_authors;
    view->m_uiAuthorIndex = m_uiAuthorIndex;
    view->m_uiNextTrackChangeNumber = m_uiNextTrackChangeNumber;
    view->m_bTrackChanges = m_bTrackChanges;
    // Styles and defaults stay this document's: the copy keeps it alive,
    // so what its copied runs and paragraphs refer to stays valid.
    view->m_pViewSource = this;
    if (original)
        view->m_pFinalDocument = this;
    // The copied paragraphs and runs look their document defaults, named
    // styles, lists, theme fonts and drawing records up through the
    // document that holds them, so the copy answers with this
    // document's: copies of the defaults (a document owns its own), the
    // same style sheet, list groups, theme font names and records.
    Copy(*view);
    view->SetDefaultTabStop_(GetDefaultTabStop_());
    view->SetAppVersion_(GetAppVersion());
    view->m_pDocumentInfo = m_pDocumentInfo;
    if (CharacterStyle* defaults = GetDocumentDefaultCharacterStyle())
        view->SetDefaultCharacterStyle(defaults->Clone());
    if (ParagraphStyleBase* defaults = GetDocumentDefaultParagraphStyle())
        view->SetDefaultParagraphStyle(defaults->Clone());
    view->m_namedStyles = m_namedStyles;
    view->m_listLevelGroups = m_listLevelGroups;
    view->m_bulletedListGroup = m_bulletedListGroup;
    view->m_numberedListGroup = m_numberedListGroup;
    view->m_bAdjustLineHeightInTable = m_bAdjustLineHeightInTable;
    DocumentContent* content = GetDocumentContent();
    DocumentContent* copy = view->GetDocumentContent();
    if (content && copy) {
        // Each section is copied detached: under this content as its parent,
        // every paragraph the copy takes would list its notes, comment
        // references and anchors here, among this document's own (each at
        // an offset summed over all the paragraphs before it). Entering the
        // copy's content lists them there, once, in text order.
        Ref<CopyParams> detached = CopyParams::Create();
        detached->m_bCopyParent = false;
        // The copy keeps this document's named styles: shape text keeps
        // its styles too.
        detached->m_bSameNamedStyles = true;
        // Paragraphs join while detached too, so that what they hold is
        // listed once, where it ends up.
        for (uint32_t i = 0; i < content->GetObjectCount(); ++i) {
            if (BaseChildObject1* child = content->GetObjectEx(i)) {
                RefPtr<BaseChildObject1> section = child->Clone(detached.get());
                JoinParagraphsAtMarks(*section, original);
                copy->AddObject_(std::move(section), BaseChildObject1::kAppend);
            }
        }
        copy->ClearCache();
        if (original) {
            SetupOriginalContent(*copy);
            copy->ClearCache();
        }
    }
    return view;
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
