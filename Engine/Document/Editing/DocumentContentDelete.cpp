// DocumentContent: deleting content (the declarations' block in
// DocumentContent.h). The range is cut at section breaks, whole tables and
// paragraph marks; each piece registers its own undo step (when recording)
// before it changes, mirrors into the backing on the unchanged tree and
// then changes the model. Every loop ends when a pass removes nothing.

#include "Engine/Document/DocumentContent.h"

#include "Engine/Document/Undo/DocDeleteUndoActions.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"

#include <algorithm>

namespace kelmo {

namespace {

uint32_t DeleteOffsetAt(const DocumentPosition& position)
{
    int64_t offset = position.GetGlyphOffset();
    return offset < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(offset, UINT32_MAX));
}

Paragraph1* DeleteParagraphOf(const DocumentPosition& position)
{
    Paragraph1* paragraph = position.GetParagraphEx(false, true);
    return paragraph ? paragraph : position.GetParagraphEx(false, false);
}

// The table a paragraph (or, without one, the position at its level) is in.
Table1* EnclosingTable(Paragraph1* paragraph, const DocumentPosition& position)
{
    if (paragraph)
        return paragraph->GetParentTable();
    int32_t level = position.GetTableLevel();
    return level >= 1 ? position.GetTable_(static_cast<uint32_t>(level)) : nullptr;
}

// The story a deletion counts its offsets in: the header or footer the
// edit runs in, else the content root.
BaseChildObject1& DeleteStoryRoot(DocumentContent& content)
{
    BaseChildObject1* story = content.GetEditStory();
    return story ? *story : content;
}

Ref<DocumentPosition> DeletePositionAt(BaseChildObject1& root, uint32_t offset, int32_t level)
{
    Ref<DocumentPosition> position
        = DocumentPosition::Create(&root, static_cast<int32_t>(std::min<uint32_t>(offset, INT32_MAX)));
    position->SetTableLevel(level);
    return position;
}

bool SameRevision(const ParagraphObject& a, const ParagraphObject& b)
{
    return a.m_pTrackInsertInfo == b.m_pTrackInsertInfo && a.m_pTrackDeleteInfo_ == b.m_pTrackDeleteInfo_;
}

bool SameStyle(const CharacterStyle* a, const CharacterStyle* b)
{
    if (!a || !b)
        return !a && !b;
    return a->Match(*b);
}

} // namespace

// ---- The whole range ----

void DocumentContent::DoDeleteContent(DocumentPosition& start, DocumentPosition& end)
{
    DocumentBase* document = GetDocument();
    if (m_pEditStory) {
        // A header or footer has no section breaks, and the main story's
        // bookmarks keep their places.
        DeleteSectionContent(start, end);
        start.ClearCache();
        end.ClearCache();
        return;
    }
    if (document && document->GetUndoEnabled() && !m_bookmarks.empty()) {
        int64_t a = std::max<int64_t>(0, start.GetGlyphOffset());
        int64_t b = std::max<int64_t>(a, end.GetGlyphOffset());
        document->RegisterUndoAction_(DocBookmarkDeleteContentUndoAction::Create(document,
            static_cast<uint32_t>(std::min<int64_t>(a, UINT32_MAX)),
            static_cast<uint32_t>(std::min<int64_t>(b, UINT32_MAX)))
                                          .get());
    }
    RegisterCommentStartsUndo();
    BaseChildObject1* first = start.GetSection();
    if (first && first == end.GetSection()) {
        DeleteSectionContent(start, end);
    } else {
        uint32_t b = DeleteOffsetAt(start);
        int64_t left = end.GetGlyphOffset() - start.GetGlyphOffset();
        while (left > 0) {
            start.ClearCache();
            BaseChildObject1* section = start.GetSection();
            if (!section)
                break;
            uint32_t sectionEnd = section->GetGlyphOffsetAfterContent();
            int64_t done = 0;
            if (section->HasEndMarker() && b == sectionEnd) {
                // The break glyph: the next section's content joins.
                RefPtr<DocDeleteSectionBreakUndoAction> action;
                if (document && document->GetUndoEnabled()) {
                    action = DocDeleteSectionBreakUndoAction::Create(document, start);
                    document->RegisterUndoAction_(action.get());
                }
                SectionJoin join = HighLevelDeleteSectionBreak(start);
                if (action)
                    action->SetJoin(join);
                done = join.section ? 1 : 0;
            } else {
                uint64_t pieceEnd = std::min<uint64_t>(static_cast<uint64_t>(b) + left, sectionEnd);
                Ref<DocumentPosition> piece = DeletePositionAt(*this, static_cast<uint32_t>(pieceEnd), 0);
                uint32_t before = GetGlyphLength();
                if (pieceEnd > b)
                    DeleteSectionContent(start, *piece);
                uint32_t after = GetGlyphLength();
                done = after < before ? before - after : 0;
            }
            if (done <= 0)
                break;
            left -= done;
            start.SetTableLevel(0);
        }
        end.Copy(start);
    }
    start.ClearCache();
    end.ClearCache();
}

bool DocumentContent::ValidateDeleteContentArguments(DocumentPosition& start, DocumentPosition& end)
{
    if (end.GetGlyphOffset() <= start.GetGlyphOffset())
        return false;
    Paragraph1* r = DeleteParagraphOf(start);
    Paragraph1* s = DeleteParagraphOf(end);
    Table1* c = EnclosingTable(r, start);
    Table1* d = EnclosingTable(s, end);
    if (c != d) {
        // A whole table from its start: only ranges that begin at the
        // outermost table's start and end outside, or the reverse.
        auto outermost = [](Table1* table) {
            for (Table1* up = table; up; up = up->GetParentTable())
                table = up;
            return table;
        };
        Table1* oc = c ? outermost(c) : nullptr;
        Table1* od = d ? outermost(d) : nullptr;
        if (oc && !d && oc->GetGlyphOffset() == DeleteOffsetAt(start)) {
            start.SetTableLevel(0);
            end.SetTableLevel(0);
            return true;
        }
        if (od && !c && od->GetGlyphOffset() == DeleteOffsetAt(end)) {
            start.SetTableLevel(0);
            end.SetTableLevel(0);
            return true;
        }
        return false;
    }
    if (c && (!r || !s || r->GetParent() != s->GetParent()))
        return false;
    int32_t level = r ? static_cast<int32_t>(r->GetTableLevel()) : 0;
    start.SetTableLevel(level);
    end.SetTableLevel(level);
    return true;
}

void DocumentContent::DeleteSectionContent(DocumentPosition& start, DocumentPosition& end)
{
    if (ValidateDeleteContentArguments(start, end))
        DoDeleteSectionContent(start, end, nullptr);
    start.ClearCache();
    end.ClearCache();
}

void DocumentContent::DoDeleteSectionContent(DocumentPosition& start, DocumentPosition& end, NodeList* removed)
{
    uint32_t b = DeleteOffsetAt(start);
    int64_t left = end.GetGlyphOffset() - start.GetGlyphOffset();
    if (left <= 0)
        return;
    Paragraph1* first = DeleteParagraphOf(start);
    if (first && first == DeleteParagraphOf(end)) {
        DeleteParagraphContent(start, end, removed);
        end.MoveTo(b);
        return;
    }
    left -= DoDeleteContainedTables(start, end);
    // Each pass deletes one piece and counts what the tree lost; a pass
    // that removes nothing ends the deletion.
    while (left > 0) {
        start.ClearCache();
        Paragraph1* paragraph = DeleteParagraphOf(start);
        if (!paragraph)
            break;
        uint32_t before = DeleteStoryRoot(*this).GetGlyphLength();
        uint32_t contentEnd = paragraph->GetGlyphOffsetAfterContent();
        if (paragraph->HasEndMarker() && b == contentEnd) {
            // The mark: the next paragraph joins this one. A paragraph with
            // text before a table keeps its mark, and nothing more can go.
            BaseChildObject1* next = paragraph->GetNextPeerObject();
            if (next && !next->IsParagraph() && paragraph->GetChildSlotCount() != 0)
                break;
            DeleteParagraphBreak(start);
        } else if (contentEnd > b) {
            uint32_t pieceEnd = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(b) + left, contentEnd));
            Ref<DocumentPosition> piece = DeletePositionAt(DeleteStoryRoot(*this), pieceEnd, start.GetTableLevel());
            DeleteParagraphContent(start, *piece, removed);
        }
        uint32_t after = DeleteStoryRoot(*this).GetGlyphLength();
        if (after >= before)
            break;
        left -= before - after;
    }
    end.MoveTo(b);
    start.ClearCache();
    end.ClearCache();
}

uint32_t DocumentContent::DoDeleteContainedTables(DocumentPosition& start, DocumentPosition& end)
{
    uint32_t a = DeleteOffsetAt(start);
    uint32_t b = DeleteOffsetAt(end);
    BaseChildObject1* from = start.GetDocumentObject();
    BaseChildObject1* container = from ? from->GetParent() : nullptr;
    if (!container)
        return 0;
    std::vector<Ref<Table1>> tables;
    for (uint32_t i = static_cast<uint32_t>(std::max(0, container->GetObjectIndex(from)));
         i < container->GetChildSlotCount(); ++i) {
        BaseChildObject1* child = container->GetChildSlot(i);
        if (!child)
            continue;
        uint32_t offset = child->GetGlyphOffset();
        if (offset >= b)
            break;
        if (child->IsTable() && offset >= a && static_cast<uint64_t>(offset) + child->GetGlyphLength() <= b)
            tables.push_back(*static_cast<Table1*>(child));
    }
    DocumentBase* document = GetDocument();
    int32_t level = start.GetTableLevel();
    uint32_t sum = 0;
    for (size_t i = tables.size(); i-- > 0;) {
        Table1& table = *tables[i];
        uint32_t offset = table.GetGlyphOffset();
        uint32_t length = table.GetGlyphLength();
        if (document && document->GetUndoEnabled()) {
            Ref<DocumentPosition> from = DeletePositionAt(DeleteStoryRoot(*this), offset, level);
            Ref<DocumentPosition> to = DeletePositionAt(DeleteStoryRoot(*this), offset + length, level);
            document->RegisterUndoAction_(DocDeleteContentUndoAction::Create(document, *from, *to).get());
        }
        DoLowLevelDeleteContent(offset, offset + length);
        table.DeleteObjectFromParent(true);
        BookmarksGlyphsDeleted(offset, length);
        sum += length;
    }
    if (sum) {
        start.ClearCache();
        end.ClearCache();
        SetDirty(true, false);
    }
    return sum;
}

// ---- One piece ----

void DocumentContent::DeleteParagraphContent(DocumentPosition& start, DocumentPosition& end, NodeList* removed)
{
    DocumentBase* document = GetDocument();
    RefPtr<DocDeleteContentUndoAction> action;
    if (document && document->GetUndoEnabled()) {
        action = DocDeleteContentUndoAction::Create(document, start, end);
        document->RegisterUndoAction_(action.get());
    }
    NodeList local;
    NodeList* list = removed ? removed : &local;
    size_t before = list->size();
    DoDeleteParagraphContent(start, end, list);
    if (action) {
        NodeList mine(list->begin() + static_cast<std::ptrdiff_t>(before), list->end());
        action->FixupDeletedContent(mine);
    }
}

uint32_t DocumentContent::DoDeleteParagraphContent(DocumentPosition& start, DocumentPosition& end, NodeList* removed)
{
    SplitTextRun(start);
    SplitTextRun(end);
    start.ClearCache();
    end.ClearCache();
    uint32_t offset = DeleteOffsetAt(start);
    LowLevelDeleteParagraphContent(start, end);
    uint32_t count = HighLevelDeleteParagraphContent(start, end, removed);
    CoalesceRunsAt(offset);
    BookmarksGlyphsDeleted(offset, count);
    SetDirty(true, false);
    return count;
}

uint32_t DocumentContent::HighLevelDeleteParagraphContent(
    DocumentPosition& start, DocumentPosition& end, NodeList* removed)
{
    uint32_t o = DeleteOffsetAt(start);
    int64_t n = end.GetGlyphOffset() - start.GetGlyphOffset();
    uint32_t total = 0;
    while (n > 0) {
        start.ClearCache();
        uint32_t k = 0;
        if (start.IsAtEndOfParagraph()) {
            if (!MergeParagraphs(start, &k))
                break;
        } else {
            Paragraph1* paragraph = DeleteParagraphOf(start);
            if (!paragraph)
                break;
            k = paragraph->DeleteContent(o, static_cast<uint32_t>(std::min<int64_t>(n, UINT32_MAX)), removed);
        }
        if (k == 0)
            break;
        total += k;
        n -= k;
    }
    start.ClearCache();
    end.MoveTo(o);
    end.ClearCache();
    return total;
}

void DocumentContent::LowLevelDeleteParagraphContent(DocumentPosition& start, DocumentPosition& end)
{
    uint32_t a = DeleteOffsetAt(start);
    uint32_t b = DeleteOffsetAt(end);
    if (!TrackChangesEnabled()) {
        DoLowLevelDeleteContent(a, b);
        return;
    }
    // Tracked: text stays in the backing marked deleted; what is not text
    // goes plainly (the model keeps no deleted form of it). Walked from the
    // end so that plain deletions do not move the runs still to mark.
    Paragraph1* paragraph = DeleteParagraphOf(start);
    std::vector<TextRun*> runs;
    if (paragraph) {
        for (uint32_t i = 0; i < paragraph->GetChildSlotCount(); ++i) {
            BaseChildObject1* child = paragraph->GetChildSlot(i);
            if (!child || !child->IsKind(NodeKind::TextRun))
                continue;
            uint32_t e = child->GetGlyphOffset();
            if (e >= a && static_cast<uint64_t>(e) + child->GetGlyphLength() <= b && child->GetGlyphLength())
                runs.push_back(static_cast<TextRun*>(child));
        }
    }
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    for (size_t i = runs.size(); i-- > 0;) {
        TextRun* run = runs[i];
        uint32_t e = run->GetGlyphOffset();
        uint32_t g = e + run->GetGlyphLength();
        if (g < b)
            DoLowLevelDeleteContent(g, b);
        // The current author's own tracked insertion simply goes.
        bool own = !m_bDeleteKeepsOwnInsertions && run->m_pTrackInsertInfo && document
            && run->m_pTrackInsertInfo->GetAuthorIndex() == document->GetAuthorIndex();
        if (own) {
            DoLowLevelDeleteContent(e, g);
        } else {
            run->SetupTrackDeleteInfo();
            if (DocumentDOCBacking* doc = GetDOCBacking()) {
                // The run's own first cp, after any hidden characters
                // before it.
                const std::vector<std::pair<uint32_t, uint32_t>> spans = document
                    ? document->ConvertGlyphRangeToDOCSpans(e, g)
                    : std::vector<std::pair<uint32_t, uint32_t>>();
                if (!spans.empty())
                    doc->TrackDeleteContentChange(
                        run->m_pTrackDeleteInfo_.get(), spans.front().first, g - e, GetAuthor());
            } else if (DocumentModifier* modifier = GetDOCXModifier(); modifier && document) {
                RefPtr<Object> element;
                uint32_t inside = document->ConvertGlyphOffsetToDOCXOffset(e, element);
                if (inside != DocumentBase::kNoDOCXPlace && element)
                    modifier->TrackDeleteContentChange(
                        element.get(), inside, g - e, run->m_pTrackDeleteInfo_.get(), GetAuthor());
            }
        }
        b = e;
    }
    if (a < b)
        DoLowLevelDeleteContent(a, b);
}

void DocumentContent::DoLowLevelDeleteContent(uint32_t start, uint32_t end)
{
    DocumentBase* document = GetDocument();
    if (end <= start || !document)
        return;
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        // Last span first: the earlier ones keep their cps.
        const std::vector<std::pair<uint32_t, uint32_t>> spans = document->ConvertGlyphRangeToDOCSpans(start, end);
        if (spans.empty())
            doc->TextEditNotPlaced("a deletion");
        for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
            if (span->second)
                doc->DeleteContent(span->first, span->second);
        }
        return;
    }
    DocumentModifier* modifier = GetDOCXModifier();
    if (!modifier)
        return;
    RefPtr<Object> first;
    RefPtr<Object> last;
    uint32_t firstOffset = document->ConvertGlyphOffsetToDOCXOffset(start, first);
    uint32_t lastOffset = document->ConvertGlyphOffsetToDOCXOffset(end, last);
    // An end inside a table the last deleted glyph is not in (the mark of
    // a paragraph before a table) is no place of that paragraph's element:
    // take the place after the last glyph, as at the document's end.
    BaseChildObject1& story = DeleteStoryRoot(*this);
    Paragraph1* lastIn = story.GetParagraphAtOffset(end - 1);
    Paragraph1* endIn = story.GetParagraphAtOffset(end);
    if (lastIn && endIn && lastIn != endIn && lastIn->GetTableLevel() != endIn->GetTableLevel())
        lastOffset = DocumentBase::kNoDOCXPlace;
    if (lastOffset == DocumentBase::kNoDOCXPlace || !last) {
        // The end just past a paragraph's mark or a table: the place after
        // the last glyph in.
        lastOffset = document->ConvertGlyphOffsetToDOCXOffset(end - 1, last);
        if (lastOffset != DocumentBase::kNoDOCXPlace)
            ++lastOffset;
    }
    if (firstOffset == DocumentBase::kNoDOCXPlace || !first || lastOffset == DocumentBase::kNoDOCXPlace || !last)
        return;
    modifier->DeleteContent(first.get(), firstOffset, last.get(), lastOffset, end - start);
}

// ---- Marks and sections ----

void DocumentContent::DeleteParagraphBreak(DocumentPosition& position)
{
    DocumentBase* document = GetDocument();
    if (document && document->GetUndoEnabled())
        document->RegisterUndoAction_(DocDeleteParagraphBreakUndoAction::Create(document, position).get());
    DoDeleteParagraphBreak(position);
}

uint32_t DocumentContent::DoDeleteParagraphBreak(DocumentPosition& position)
{
    position.ClearCache();
    Paragraph1* paragraph = DeleteParagraphOf(position);
    BaseChildObject1* next = paragraph ? paragraph->GetNextPeerObject() : nullptr;
    // A paragraph with text before a table keeps its mark: deleting it
    // forward neither joins the table nor removes it.
    if (!paragraph || (next && !next->IsParagraph() && paragraph->GetChildSlotCount() != 0))
        return 0;
    uint32_t offset = DeleteOffsetAt(position);
    // The backing deletes the mark plainly, also while tracking.
    DoLowLevelDeleteContent(offset, offset + 1);
    uint32_t count = 0;
    MergeParagraphs(position, &count);
    // The runs the mark separated join when nothing else tells them apart.
    CoalesceRunsAt(offset);
    BookmarksGlyphsDeleted(offset, count);
    SetDirty(true, false);
    position.ClearCache();
    return count;
}

bool DocumentContent::MergeParagraphs(DocumentPosition& position, uint32_t* count)
{
    *count = 0;
    Paragraph1* p = DeleteParagraphOf(position);
    if (!p)
        return false;
    uint32_t offset = DeleteOffsetAt(position);
    BaseChildObject1* next = p->GetNextPeerObject();
    if (!next) {
        if (!p->HasEndMarker())
            return false;
        p->SetHasEndMarker(false);
        *count = 1;
        position.ClearCache();
        return true;
    }
    if (!next->IsParagraph()) {
        if (p->GetChildSlotCount() != 0)
            return false;
        *count = p->HasEndMarker() ? 1 : 0;
        p->DeleteObjectFromParent(true);
        position.ClearCache();
        return true;
    }
    auto* q = static_cast<Paragraph1*>(next);
    bool hadMark = p->HasEndMarker();
    // q's children join p in order; p keeps its own styles and backing
    // element (the backing's merge keeps the first paragraph too) and takes
    // q's end-marker state.
    while (q->GetChildSlotCount() != 0)
        q->MoveObject(q->GetChildSlot(0), 0, p, kAppend);
    p->SetHasEndMarker_(q->HasEndMarker());
    q->RemoveObjectFromParent(false);
    p->DoClearCache();
    p->ContentLengthChanged(offset, hadMark ? -1 : 0, true, false);
    *count = hadMark ? 1 : 0;
    position.ClearCache();
    return true;
}

DocumentContent::SectionJoin DocumentContent::HighLevelDeleteSectionBreak(DocumentPosition& position)
{
    SectionJoin join;
    BaseChildObject1* section = position.GetSection();
    BaseChildObject1* next = section ? section->GetNextPeerObject() : nullptr;
    if (!section || !next || section->GetParent() != this)
        return join;
    uint32_t offset = DeleteOffsetAt(position);
    if (DocumentDOCBacking* doc = GetDOCBacking()) {
        uint32_t cp = section->GetDOCOffset() + section->GetDOCLength() - 1;
        doc->DeleteContent(cp, 1);
    } else if (DocumentModifier* modifier = GetDOCXModifier()) {
        // The paragraph whose properties end the section: the one the
        // section names, else its last paragraph's element.
        auto* ending = dynamic_cast<Section1*>(section);
        Object* element = ending ? ending->GetDOCXParagraph() : nullptr;
        if (auto* last = !element && ending ? dynamic_cast<Paragraph1*>(ending->GetLastObject()) : nullptr)
            element = last->GetDOCXDocumentObject();
        if (element)
            modifier->DeleteSectionBreak(element);
    }
    join.index = static_cast<uint32_t>(GetObjectIndex(section));
    uint32_t count = section->GetChildSlotCount();
    for (uint32_t i = count; i-- > 0;)
        section->MoveObject(section->GetChildSlot(i), i, next, 0);
    join.moved = count;
    // The break stood for the mark of a mark-less last paragraph: it joins
    // the paragraph that follows.
    BaseChildObject1* last = count ? next->GetChildSlot(count - 1) : nullptr;
    BaseChildObject1* following = next->GetChildSlot(count);
    if (last && last->IsParagraph() && !static_cast<Paragraph1*>(last)->HasEndMarker() && following
        && following->IsParagraph()) {
        auto* into = static_cast<Paragraph1*>(last);
        auto* from = static_cast<Paragraph1*>(following);
        join.kept = into->GetGlyphLength();
        while (from->GetChildSlotCount() != 0)
            from->MoveObject(from->GetChildSlot(0), 0, into, kAppend);
        into->SetHasEndMarker_(from->HasEndMarker());
        join.paragraph = from->RemoveObjectFromParent(false);
    }
    join.section = section->RemoveObjectFromParent(false);
    ClearCache();
    BookmarksGlyphsDeleted(offset, 1);
    SetDirty(true, false);
    position.ClearCache();
    return join;
}

// ---- Runs and bookmarks ----

bool DocumentContent::BackingHoldsInOneRun(Paragraph1& paragraph, BaseChildObject1& left, BaseChildObject1& right)
{
    DocumentModifier* modifier = GetDOCBacking() ? nullptr : GetDOCXModifier();
    Object* element = paragraph.GetDOCXDocumentObject();
    if (!modifier || !element || left.GetGlyphLength() == 0 || right.GetGlyphLength() == 0)
        return false;
    uint32_t start = paragraph.GetGlyphOffset();
    return modifier->SameRunAt(element, left.GetGlyphOffset() - start, right.GetGlyphOffset() - start);
}

void DocumentContent::CoalesceRunsAt(uint32_t offset)
{
    Ref<DocumentPosition> at = DeletePositionAt(DeleteStoryRoot(*this), offset, 0);
    Paragraph1* paragraph = DeleteParagraphOf(*at);
    if (!paragraph)
        return;
    for (uint32_t i = 1; i < paragraph->GetChildSlotCount(); ++i) {
        BaseChildObject1* left = paragraph->GetChildSlot(i - 1);
        BaseChildObject1* right = paragraph->GetChildSlot(i);
        if (!left || !right || !left->IsKind(NodeKind::TextRun) || !right->IsKind(NodeKind::TextRun))
            continue;
        if (right->GetGlyphOffset() != offset)
            continue;
        auto* a = static_cast<TextRun*>(left);
        auto* b = static_cast<TextRun*>(right);
        if (!SameRevision(*a, *b) || !SameStyle(a->GetCharacterStyle(), b->GetCharacterStyle())
            || a->GetHyperlink() != b->GetHyperlink())
            continue;
        // Runs with the same bindings join. Others (the tail of a split has
        // none) join when the backing holds both texts in one run now; the
        // joined run keeps the run binding and is found by place inside it.
        bool sameLinks = a->GetDOCXParagraphObject() == b->GetDOCXParagraphObject()
            && a->GetDOCXRunContent() == b->GetDOCXRunContent();
        if (!sameLinks) {
            if (!BackingHoldsInOneRun(*paragraph, *a, *b))
                continue;
            Object* run = a->GetDOCXParagraphObject() ? a->GetDOCXParagraphObject() : b->GetDOCXParagraphObject();
            a->SetDOCXParagraphObject(run, nullptr);
        }
        a->InsertText(a->GetTextLength(), b->GetText_()->View());
        paragraph->RemoveObject(i);
        paragraph->DoClearCache();
        paragraph->ContentLengthChanged(offset, 0, false, false);
        return;
    }
}

void DocumentContent::BookmarksGlyphsInserted(uint32_t offset, uint32_t count)
{
    // Bookmarks and comments count in the main story.
    if (count == 0 || m_pEditStory)
        return;
    for (const Ref<DocumentBookmark>& bookmark : m_bookmarks) {
        if (bookmark->GetStartGlyphOffset() > offset)
            bookmark->SetStartGlyphOffset(bookmark->GetStartGlyphOffset() + count);
        if (bookmark->GetEndGlyphOffset() > offset)
            bookmark->SetEndGlyphOffset(bookmark->GetEndGlyphOffset() + count);
    }
    CommentsGlyphsInserted(offset, count);
}

void DocumentContent::BookmarksGlyphsDeleted(uint32_t offset, uint32_t count)
{
    // Bookmarks and comments count in the main story.
    if (count == 0 || m_pEditStory)
        return;
    uint32_t p = offset;
    uint32_t q = static_cast<uint32_t>(std::min<uint64_t>(static_cast<uint64_t>(offset) + count, UINT32_MAX));
    // From the last to the first; the covered ones go in one pass at the
    // end (a large table of contents deletes many at once).
    std::vector<bool> removed(m_bookmarks.size(), false);
    bool anyRemoved = false;
    for (size_t i = m_bookmarks.size(); i-- > 0;) {
        Ref<DocumentBookmark> bookmark = m_bookmarks[i];
        uint32_t s = bookmark->GetStartGlyphOffset();
        uint32_t e = std::max(bookmark->GetEndGlyphOffset(), s);
        bool moved = true;
        if (s == e && (s == p || s == q)) {
            // A point beside the deleted text (a reference target) stays,
            // at the place the text closed up.
            bookmark->SetStartGlyphOffset(p);
            bookmark->SetEndGlyphOffset(p);
            moved = s != p;
        } else if (p <= s && e <= q) {
            LowLevelDeleteBookmark(*bookmark);
            removed[i] = true;
            anyRemoved = true;
            continue;
        } else if (s <= p && q <= e) {
            bookmark->SetEndGlyphOffset(e - count);
        } else if (p <= s && s < q && e > q) {
            bookmark->SetStartGlyphOffset(p);
            bookmark->SetEndGlyphOffset(e - count);
        } else if (s < p && p < e && e <= q) {
            bookmark->SetEndGlyphOffset(p);
        } else if (s >= q) {
            bookmark->SetStartGlyphOffset(s - count);
            bookmark->SetEndGlyphOffset(e - count);
            moved = false;
        } else {
            moved = false;
        }
        if (moved) {
            // The markers are rebuilt where the bookmark now stands.
            LowLevelDeleteBookmark(*bookmark);
            LowLevelInsertBookmark(*bookmark);
        }
    }
    CommentsGlyphsDeleted(offset, count);
    if (!anyRemoved)
        return;
    size_t kept = 0;
    for (size_t i = 0; i < m_bookmarks.size(); ++i) {
        if (!removed[i])
            m_bookmarks[kept++] = m_bookmarks[i];
    }
    m_bookmarks.erase(m_bookmarks.begin() + static_cast<std::ptrdiff_t>(kept), m_bookmarks.end());
}

} // namespace kelmo
