/*
 * Implements the undo and redo of deleted text, paragraph marks, section breaks and the bookmarks
 * around them. A step holds places and nodes across edits, so its methods clear the cached
 * resolution of a place before using it and again after the tree changes. Steps that may lie in a
 * header or footer first find their story and enter it, then resolve the place once more inside
 * that scope. Redo of content and of a paragraph break captures the tree afresh and then deletes,
 * because the nodes may differ from those of the first deletion. When one step's redo makes new
 * hidden runs, it tells the undo manager, and UpdateObjectNumber swaps the references that other
 * steps hold.
 */
#include "Engine/Document/Undo/DocDeleteUndoActions.h"

#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Undo/DocumentUndoCookie.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Platform/Foundation/Bundle.h"

#include <algorithm>

namespace kelmo {

namespace {

// The string is looked up on the first call and held by the caller's cache; the returned pointer
// is borrowed from it.
String* Named(RefPtr<String>& cache, std::u16string_view key)
{
    if (!cache)
        cache = Bundle::LocalizedString(key, u"Quv_Localizable");
    return cache.get();
}

// Clamps the signed glyph offset to the unsigned range: -1 gives 0, and anything above UINT32_MAX
// gives UINT32_MAX.
uint32_t UndoOffsetOf(const DocumentPosition& position)
{
    int64_t offset = position.GetGlyphOffset();
    return offset < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(offset, UINT32_MAX));
}

// The lookup runs with the second flag on and, if that finds nothing, with it off. Null comes back
// when both fail, so callers must test for it.
Paragraph1* UndoParagraphAt(const DocumentPosition& position)
{
    Paragraph1* paragraph = position.GetParagraphEx(false, true);
    return paragraph ? paragraph : position.GetParagraphEx(false, false);
}

// A detached paragraph with the paragraph's styles and mark flag.
RefPtr<BaseChildObject1> StylesOf(Paragraph1* paragraph)
{
    if (!paragraph)
        return nullptr;
    Ref<Paragraph1> copy = Paragraph1::Create(paragraph->HasEndMarker());
    Ref<CopyParams> params = CopyParams::Create(false, false, false, true);
    // Without a parent the copy stays outside the tree, so it can be kept for as long as the step
    // lives.
    params->m_bCopyParent = false;
    paragraph->Copy_(*copy, params.get());
    return copy;
}

// Gives the paragraph the kept styles and mark flag; its identity,
// binding and caches stay its own.
void RestoreStyles(BaseChildObject1* kept, Paragraph1* paragraph)
{
    if (!kept || !paragraph)
        return;
    // The number and the mark flag are read before the copy and set again after it, so whatever
    // Copy_ writes to them, the paragraph ends with the values it had on entry.
    uint32_t original = paragraph->GetOriginalObjectNumber();
    bool mark = paragraph->HasEndMarker();
    Ref<CopyParams> params = CopyParams::Create(false, false, false, true);
    params->m_bCopyParent = false;
    kept->Copy_(*paragraph, params.get());
    paragraph->SetOriginalObjectNumber(original);
    paragraph->SetHasEndMarker_(mark);
    // Cached values may rest on the old styles, so they are dropped once the copy is complete.
    paragraph->DoClearCache();
}

// Depth first through placeholders: the first copy standing for the
// object of that number.
BaseChildObject1* FindCopy(const NodeList& list, uint32_t number)
{
    for (const RefPtr<BaseChildObject1>& entry : list) {
        if (!entry)
            continue;
        // A copy is matched by its original number, which names the node it was copied from, not
        // by its own number.
        BaseChildObject1* found = BaseChildObject1::FindInSubtree(*entry, [number](BaseChildObject1& node) {
            return !node.IsPlaceholder() && node.GetOriginalObjectNumber() == number;
        });
        if (found)
            return found;
    }
    return nullptr;
}

} // namespace

// ---- DocDeleteContentUndoAction ----

DocDeleteContentUndoAction::DocDeleteContentUndoAction(
    DocumentBase* document, const DocumentPosition& start, const DocumentPosition& end)
    : DocUndoAction(document),
      m_pLocation1(start.CloneRelativeToTopLevelParent()),
      m_pLocation2(end.CloneRelativeToTopLevelParent())
{
}

DocDeleteContentUndoAction::~DocDeleteContentUndoAction() = default;

Ref<DocDeleteContentUndoAction> DocDeleteContentUndoAction::Create(
    DocumentBase* document, const DocumentPosition& start, const DocumentPosition& end)
{
    return adoptRef(new DocDeleteContentUndoAction(document, start, end));
}

// The place is held as a plain Object; the cast is valid because the constructor fills the member
// with a cloned position and nothing replaces it.
DocumentPosition& DocDeleteContentUndoAction::Location1() const
{
    return static_cast<DocumentPosition&>(*m_pLocation1);
}

DocumentPosition& DocDeleteContentUndoAction::Location2() const
{
    return static_cast<DocumentPosition&>(*m_pLocation2);
}

// Runs before the first deletion and again from redo, so copies from an earlier pass are dropped
// first.
void DocDeleteContentUndoAction::DoSetup()
{
    m_copies.clear();
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return;
    Location1().ClearCache();
    Location2().ClearCache();
    // Cutting at both ends makes the range start and stop on run boundaries. To delete units 2 to
    // 5 of "abcdefg", the run becomes "ab", "cde" and "fg", and the copy holds just "cde" as a
    // whole run whose number can be matched later.
    content->SplitTextRun(Location1());
    content->SplitTextRun(Location2());
    Ref<CopyParams> params = CopyParams::Create();
    params->m_bExcludeDeletedObjects = true;
    // Copied from the story the deletion counts in (a header's own).
    BaseChildObject1* story = content->GetEditStory() ? content->GetEditStory() : content;
    story->Copy(Location1(), Location2(), m_copies, params.get());
}

// Must follow the deletion, since the link from a removed run to its hidden run is made there. A
// removed node without a replacement is skipped, so a deletion that is not tracked leaves m_hidden
// empty.
void DocDeleteContentUndoAction::FixupDeletedContent(const NodeList& removed)
{
    m_hidden.clear();
    for (const RefPtr<BaseChildObject1>& node : removed) {
        BaseChildObject1* replacement = node ? node->GetReplacedBy() : nullptr;
        if (!replacement || !node->IsKind(NodeKind::TextRun))
            continue;
        if (BaseChildObject1* copy = FindCopy(m_copies, node->GetObjectNumber())) {
            copy->SetReplacedBy(replacement);
            auto* run = dynamic_cast<ParagraphObject*>(copy);
            auto* hidden = dynamic_cast<ParagraphObject*>(replacement);
            // The copy shares the hidden run's deletion record, and undo later recognises the run
            // by that same record. A record the copy already has is left alone.
            if (run && hidden && !run->m_pTrackDeleteInfo_)
                run->m_pTrackDeleteInfo_ = hidden->m_pTrackDeleteInfo_;
        }
        // Added even when no copy matched, so the list keeps the order of the removed runs; redo
        // pairs old and new entries by index.
        m_hidden.push_back(replacement);
    }
}

bool DocDeleteContentUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    // A step in a header or footer resolves its places there again.
    Location1().ClearCache();
    DocumentContent::EditStoryScope inStory(*content, content->StoryOf(Location1()));
    // StoryOf resolved the place outside the story's scope, so that result is dropped before the
    // place is used inside it.
    Location1().ClearCache();
    // The copies go in at a run boundary.
    content->SplitTextRun(Location1());
    Location1().ClearCache();
    // Taken before the insertion, as one of the two offsets where runs are joined afterwards.
    uint32_t start = UndoOffsetOf(Location1());
    BaseChildObject1* story = content->GetEditStory() ? content->GetEditStory() : content;
    // The result is the glyph offset just behind the inserted content; it marks the second seam
    // and the end of the selection.
    uint32_t after = story->InsertContent(Location1(), m_copies);
    // A run put back in its hidden run's place carried the deletion record
    // to the backing (which takes the deletion back); the model's run is
    // plain text again.
    std::vector<const Object*> records;
    // The records are compared by address alone, which tells this step's deletion from others that
    // are still tracked in the same story.
    for (const RefPtr<BaseChildObject1>& hidden : m_hidden) {
        if (auto* run = dynamic_cast<ParagraphObject*>(hidden.get()); run && run->m_pTrackDeleteInfo_)
            records.push_back(run->m_pTrackDeleteInfo_.get());
    }
    if (!records.empty()) {
        // The callback returns false for each node, so the search never stops early and serves as
        // a walk over the whole story. Visible runs with one of the collected records lose it;
        // hidden runs and runs with another record keep theirs.
        BaseChildObject1::FindInSubtree(*story, [&](BaseChildObject1& node) {
            auto* run = node.IsKind(NodeKind::TextRun) ? static_cast<TextRun*>(&node) : nullptr;
            if (run && run->m_pTrackDeleteInfo_
                && std::find(records.begin(), records.end(), run->m_pTrackDeleteInfo_.get()) != records.end())
                run->m_pTrackDeleteInfo_ = nullptr;
            return false;
        });
    }
    // The runs an edit cut join again.
    content->CoalesceRunsAt(after);
    // There is one seam at each end. With "cde" put back between "ab" and "fg", after is 5 and
    // start is 2, and joining at both can give "abcdefg" again.
    content->CoalesceRunsAt(start);
    Location1().ClearCache();
    Location2().ClearCache();
    m_pDocument->SetDirty();
    // The selection runs from the place to the end of the restored content, so the user sees what
    // came back.
    Ref<DocumentPosition> end = Location1().Clone();
    end->MoveTo(after);
    cookie.SetSelection(DocumentRange::Create(Location1(), *end));
    return true;
}

bool DocDeleteContentUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    // A step in a header or footer resolves its places there again.
    Location1().ClearCache();
    DocumentContent::EditStoryScope inStory(*content, content->StoryOf(Location1()));
    // The copies must come from the tree as it is now: the nodes to be deleted may carry other
    // numbers than last time, and FixupDeletedContent matches by number.
    DoSetup();
    std::vector<RefPtr<BaseChildObject1>> old = std::move(m_hidden);
    m_hidden.clear();
    // The deletion gets clones, so the step's own places do not depend on what it does to the
    // positions it is given.
    Ref<DocumentPosition> start = Location1().Clone();
    Ref<DocumentPosition> end = Location2().Clone();
    NodeList removed;
    content->DoDeleteSectionContent(*start, *end, &removed);
    FixupDeletedContent(removed);
    // Later steps that held the hidden runs of the first deletion now hold
    // this one's.
    if (m_pUndoManager && old.size() == m_hidden.size()) {
        for (size_t k = 0; k < old.size(); ++k) {
            if (old[k] && m_hidden[k] && old[k] != m_hidden[k])
                m_pUndoManager->UpdateObjectNumber(
                    old[k]->GetObjectNumber(), m_hidden[k]->GetObjectNumber(), m_hidden[k].get(), true);
        }
    }
    Location1().ClearCache();
    Location2().ClearCache();
    if (cookie)
        cookie->SetSelection(DocumentRange::Create(*start, *start));
    return true;
}

// A replaced node can be referenced from three places: the two locations, the replaced-by links
// inside the copies, and m_hidden. Without a node only the locations are told, as the others need
// an object to point at.
void DocDeleteContentUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool)
{
    auto* node = DynamicCast<BaseChildObject1>(object);
    Location1().UpdateObjectNumber(oldNumber, newNumber, node);
    Location2().UpdateObjectNumber(oldNumber, newNumber, node);
    if (!node)
        return;
    for (const RefPtr<BaseChildObject1>& entry : m_copies) {
        if (!entry)
            continue;
        BaseChildObject1::FindInSubtree(*entry, [&](BaseChildObject1& copy) {
            if (copy.GetReplacedBy() && copy.GetReplacedBy()->GetObjectNumber() == oldNumber)
                copy.SetReplacedBy(node);
            return false;
        });
    }
    for (RefPtr<BaseChildObject1>& hidden : m_hidden) {
        if (hidden && hidden->GetObjectNumber() == oldNumber)
            hidden = node;
    }
}

String* DocDeleteContentUndoAction::DoGetDescription() const
{
    return Named(m_psDefaultDescription, u"Delete Content");
}

// ---- DocDeleteParagraphBreakUndoAction ----

DocDeleteParagraphBreakUndoAction::DocDeleteParagraphBreakUndoAction(
    DocumentBase* document, const DocumentPosition& position)
    : DocUndoAction(document),
      m_pLocation(position.CloneRelativeToTopLevelParent())
{
}

DocDeleteParagraphBreakUndoAction::~DocDeleteParagraphBreakUndoAction() = default;

Ref<DocDeleteParagraphBreakUndoAction> DocDeleteParagraphBreakUndoAction::Create(
    DocumentBase* document, const DocumentPosition& position)
{
    return adoptRef(new DocDeleteParagraphBreakUndoAction(document, position));
}

DocumentPosition& DocDeleteParagraphBreakUndoAction::Location() const
{
    return static_cast<DocumentPosition&>(*m_pLocation);
}

void DocDeleteParagraphBreakUndoAction::DoSetup()
{
    Location().ClearCache();
    Paragraph1* paragraph = UndoParagraphAt(Location());
    // The last child is kept as a node because a glyph offset can be ambiguous: a hidden run has
    // no glyphs, so it shares its offset with what follows it. An empty paragraph gives null.
    m_pAfterParagraphObject = paragraph && paragraph->GetChildSlotCount()
        ? paragraph->GetChildSlot(paragraph->GetChildSlotCount() - 1)
        : nullptr;
    m_pFirstStyles = StylesOf(paragraph);
    BaseChildObject1* next = paragraph ? paragraph->GetNextPeerObject() : nullptr;
    // What follows the mark decides how undo works. With no next peer the mark is simply set
    // again; before a table one paragraph gets its styles back; before a paragraph both halves do.
    m_bLastInParent = paragraph && !next;
    m_bBeforeTable = next && !next->IsParagraph();
    m_pSecondStyles = next && next->IsParagraph() ? StylesOf(static_cast<Paragraph1*>(next)) : nullptr;
}

bool DocDeleteParagraphBreakUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    // A step in a header or footer resolves its places there again.
    Location().ClearCache();
    DocumentContent::EditStoryScope inStory(*content, content->StoryOf(Location()));
    Location().ClearCache();
    // Read before the mark returns, because the DOC position below is worked out from it.
    uint32_t offset = UndoOffsetOf(Location());
    if (m_bLastInParent) {
        // The last paragraph of its container lost its mark: it gets it
        // back.
        Paragraph1* paragraph = UndoParagraphAt(Location());
        if (!paragraph)
            return false;
        paragraph->SetHasEndMarker(true);
        if (DocumentDOCBacking* doc = content->GetDocument() ? content->GetDocument()->m_pDOCDocument.get() : nullptr) {
            uint32_t cp = m_pDocument->ConvertGlyphOffsetToDOCOffset(offset, nullptr, false);
            // Skipped when the glyph offset has no counterpart in the DOC text; the model keeps
            // its restored mark either way.
            if (cp != DocumentBase::kNoDOCPlace)
                doc->InsertParagraphBreak(cp, -1);
        }
    } else {
        Ref<DocumentPosition> at = Location().Clone();
        // Set on a clone, so the step's own place does not carry the extra node. It makes the
        // split fall behind that child, so hidden runs at the seam stay in the first half.
        at->SetAfterParagraphObject(dynamic_cast<ParagraphObject*>(m_pAfterParagraphObject.get()));
        if (!content->DoCreateParagraph(*at))
            return false;
        // The split changed the tree, so the place must be resolved again to find the first half.
        Location().ClearCache();
        RestoreStyles(m_pFirstStyles.get(), UndoParagraphAt(Location()));
        if (!m_bBeforeTable) {
            // The second half begins one glyph on, behind the restored mark.
            Ref<DocumentPosition> second = Location().NewDocumentPosition(1, -1);
            RestoreStyles(m_pSecondStyles.get(), UndoParagraphAt(*second));
        }
    }
    content->ClearCache();
    Location().ClearCache();
    Ref<DocumentPosition> end = Location().NewDocumentPosition(1, -1);
    cookie.SetSelection(DocumentRange::Create(Location(), *end));
    return true;
}

bool DocDeleteParagraphBreakUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    // A step in a header or footer resolves its places there again.
    Location().ClearCache();
    DocumentContent::EditStoryScope inStory(*content, content->StoryOf(Location()));
    // Captured before the break goes: once the paragraphs are joined, the first one's last child
    // and the second one's styles can no longer be read.
    DoSetup();
    Ref<DocumentPosition> at = Location().Clone();
    content->DoDeleteParagraphBreak(*at);
    Location().ClearCache();
    if (cookie)
        cookie->SetSelection(DocumentRange::Create(Location(), Location()));
    return true;
}

void DocDeleteParagraphBreakUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool)
{
    auto* node = DynamicCast<BaseChildObject1>(object);
    Location().UpdateObjectNumber(oldNumber, newNumber, node);
    // If the kept child was replaced by another step, its successor takes over; otherwise the next
    // undo would ask to split after a node that has left the tree.
    if (node && m_pAfterParagraphObject && m_pAfterParagraphObject->GetObjectNumber() == oldNumber)
        m_pAfterParagraphObject = node;
}

String* DocDeleteParagraphBreakUndoAction::DoGetDescription() const
{
    return Named(m_psDefaultDescription, u"Delete Paragraph Break");
}

// ---- DocDeleteSectionBreakUndoAction ----

DocDeleteSectionBreakUndoAction::DocDeleteSectionBreakUndoAction(
    DocumentBase* document, const DocumentPosition& position)
    : DocUndoAction(document),
      m_pLocation(position.CloneRelativeToTopLevelParent())
{
}

DocDeleteSectionBreakUndoAction::~DocDeleteSectionBreakUndoAction() = default;

Ref<DocDeleteSectionBreakUndoAction> DocDeleteSectionBreakUndoAction::Create(
    DocumentBase* document, const DocumentPosition& position)
{
    return adoptRef(new DocDeleteSectionBreakUndoAction(document, position));
}

DocumentPosition& DocDeleteSectionBreakUndoAction::Location() const
{
    return static_cast<DocumentPosition&>(*m_pLocation);
}

// There is nothing to capture up front. What undo needs is the record of the join, which arrives
// through SetJoin or is returned by the deletion that redo runs.
void DocDeleteSectionBreakUndoAction::DoSetup()
{
    Location().ClearCache();
}

bool DocDeleteSectionBreakUndoAction::DoApplyUndo(DocumentUndoCookie& cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    BaseChildObject1* joined = content ? content->GetChildSlot(m_join.index) : nullptr;
    BaseChildObject1* section = m_join.section.get();
    // A section that already has a parent is back in a tree, so a second undo without a redo
    // between them is refused. This check and the one on the joined paragraph come before any node
    // moves, so a refused undo changes no structure.
    if (!joined || !section || section->GetParent() || m_join.index >= content->GetChildSlotCount()
        || joined->GetChildSlotCount() < m_join.moved)
        return false;
    // The very nodes go back: first the paragraph joined across the break,
    // then the section with the children it gave.
    if (BaseChildObject1* paragraph = m_join.paragraph.get(); paragraph && m_join.moved) {
        // The joined paragraph is the last of the children the section gave. With moved at 3 they
        // sit in slots 0 to 2, and this is slot 2.
        auto* into = dynamic_cast<Paragraph1*>(joined->GetChildSlot(m_join.moved - 1));
        if (!into || into->GetGlyphLength() < m_join.kept)
            return false;
        // What came after the kept glyphs goes back (runs joined since are
        // cut there first).
        uint32_t cut = into->GetGlyphOffset() + m_join.kept;
        content->SplitTextRun(*DocumentPosition::Create(content, static_cast<int32_t>(cut)));
        // The mark now at the end of the joined paragraph belongs to its second half, so it is
        // handed over and the first half ends without one.
        static_cast<Paragraph1*>(paragraph)->SetHasEndMarker_(into->HasEndMarker());
        into->SetHasEndMarker_(false);
        // Starting from the child count means that nothing moves when no child lies behind the
        // cut.
        uint32_t from = into->GetChildSlotCount();
        for (uint32_t i = 0; i < into->GetChildSlotCount(); ++i) {
            BaseChildObject1* child = into->GetChildSlot(i);
            // Picks the first child that belongs to the second half. With the cut at 105, a hidden
            // run at 105 has no glyphs and stays, while a visible run at 105 moves, along with
            // everything behind it.
            if (child && child->GetGlyphOffset() >= cut && (child->GetGlyphLength() || child->GetGlyphOffset() > cut)) {
                from = i;
                break;
            }
        }
        // The index stays the same because each move brings the next child into that slot;
        // appending keeps their order.
        while (into->GetChildSlotCount() > from)
            into->MoveObject(into->GetChildSlot(from), from, paragraph, BaseChildObject1::kAppend);
        into->DoClearCache();
        paragraph->DoClearCache();
        // It goes in right behind the children about to leave, at slot 3 when moved is 3, and so
        // becomes the first child of the later section after the loop below.
        joined->AddObject_(m_join.paragraph, m_join.moved);
    }
    // Slot 0 is taken each time because the remaining children shift down; the section receives
    // them in their old order.
    for (uint32_t i = 0; i < m_join.moved; ++i)
        joined->MoveObject(joined->GetChildSlot(0), 0, section, BaseChildObject1::kAppend);
    content->AddObject_(m_join.section, m_join.index);
    content->ClearCache();
    // The DOC offset and length are read after the section is back in the tree and the caches are
    // cleared. The form feed, the section break character of DOC text, goes in at the section's
    // last position: offset 200 and length 50 give 249.
    if (DocumentDOCBacking* doc = m_pDocument->m_pDOCDocument.get())
        doc->InsertText(section->GetDOCOffset() + section->GetDOCLength() - 1, u"\f");
    m_pDocument->SetDirty();
    Location().ClearCache();
    Ref<DocumentPosition> end = Location().NewDocumentPosition(1, -1);
    cookie.SetSelection(DocumentRange::Create(Location(), *end));
    return true;
}

bool DocDeleteSectionBreakUndoAction::DoApplyRedo(DocumentUndoCookie* cookie)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    Location().ClearCache();
    Ref<DocumentPosition> at = Location().Clone();
    // The join record is replaced, so the next undo puts back the nodes that this deletion took
    // out, not those of an earlier one.
    m_join = content->HighLevelDeleteSectionBreak(*at);
    Location().ClearCache();
    if (cookie)
        cookie->SetSelection(DocumentRange::Create(Location(), Location()));
    return true;
}

void DocDeleteSectionBreakUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object, bool)
{
    Location().UpdateObjectNumber(oldNumber, newNumber, DynamicCast<BaseChildObject1>(object));
}

String* DocDeleteSectionBreakUndoAction::DoGetDescription() const
{
    return Named(m_psDefaultDescription, u"Delete Section Break");
}

// ---- DocBookmarkDeleteContentUndoAction ----

Ref<DocBookmarkDeleteContentUndoAction> DocBookmarkDeleteContentUndoAction::Create(
    DocumentBase* document, uint32_t start, uint32_t end)
{
    return adoptRef(new DocBookmarkDeleteContentUndoAction(document, start, end));
}

// Must run while the bookmarks still have their old places. The references kept here also hold a
// covered bookmark alive after the deletion takes it off the list.
void DocBookmarkDeleteContentUndoAction::DoSetup()
{
    m_deleted.clear();
    m_moved.clear();
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return;
    for (const Ref<DocumentBookmark>& bookmark : content->GetBookmarks()) {
        Kept kept { bookmark, bookmark->GetStartGlyphOffset(), bookmark->GetEndGlyphOffset() };
        bool point = kept.start == kept.end;
        // For the range 10 to 20, bookmarks at 12-18 and 10-20 are covered, and so is a point at
        // 15. A point exactly at 10 or 20 survives the deletion and counts as moved, as does 5-15.
        // One at 5-8 ends before the range and is not kept at all.
        if (kept.start >= m_start && kept.end <= m_end && !(point && (kept.start == m_start || kept.start == m_end)))
            m_deleted.push_back(std::move(kept));
        else if (kept.end >= m_start)
            m_moved.push_back(std::move(kept));
    }
}

// The kept offsets count glyphs as they were before the deletion, so they fit only once the text
// is back. The step is redone ahead of the deletion's other steps and, in reverse order, undone
// after them.
bool DocBookmarkDeleteContentUndoAction::DoApplyUndo(DocumentUndoCookie&)
{
    DocumentContent* content = m_pDocument->GetDocumentContent();
    if (!content)
        return false;
    for (const Kept& kept : m_deleted) {
        // The place is set before the bookmark is listed again, so the adding sees the restored
        // range. One that is already listed is not added a second time.
        kept.bookmark->SetStartGlyphOffset(kept.start);
        kept.bookmark->SetEndGlyphOffset(kept.end);
        const auto& listed = content->GetBookmarks();
        if (std::none_of(listed.begin(), listed.end(),
                [&kept](const Ref<DocumentBookmark>& b) { return b.get() == kept.bookmark.get(); }))
            content->DoAddBookmark(kept.bookmark);
    }
    for (const Kept& kept : m_moved) {
        // One another edit removed since stays removed.
        const auto& listed = content->GetBookmarks();
        if (std::none_of(listed.begin(), listed.end(),
                [&kept](const Ref<DocumentBookmark>& b) { return b.get() == kept.bookmark.get(); }))
            continue;
        kept.bookmark->SetStartGlyphOffset(kept.start);
        kept.bookmark->SetEndGlyphOffset(kept.end);
        // Taken out and put in again once both offsets are set, so the insertion works from the
        // restored place.
        content->LowLevelDeleteBookmark(*kept.bookmark);
        content->LowLevelInsertBookmark(*kept.bookmark);
    }
    return true;
}

bool DocBookmarkDeleteContentUndoAction::DoApplyRedo(DocumentUndoCookie*)
{
    // The deletion's own steps, redone after this one, remove and move
    // them again; what they touch is taken afresh.
    DoSetup();
    return true;
}

} // namespace kelmo
