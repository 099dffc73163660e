// Tracked changes in the kept package: typed text wrapped in "w:ins",
// deleted content moved into "w:del", and the accept and reject of both.
// Runs are cut at the range's ends first, so a revision holds whole runs.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXHelper.h"

#include "Engine/DOCX/DOCXParagraph.h"
#include "Engine/DOCX/DOCXParagraphWalker.h"
#include "Engine/Document/Review/Quv_TrackChangeInfo.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Platform/Foundation/Unicode.h"

#include <string>
#include <vector>

namespace kelmo {

namespace {

// The WordprocessingML name with the paragraph's own prefix.
Ref<String> RevisionName(const XMLTag& paragraph, std::u16string_view local)
{
    // The names take the paragraph's prefix because that prefix is known to be bound where the new
    // element goes. A paragraph "w:p" gives "w:ins"; a paragraph "p" in a default namespace gives
    // plain "ins", with no colon.
    std::u16string_view prefix = XMLNamespaceScope::Prefix(paragraph.NameView());
    std::u16string name(prefix);
    if (!name.empty())
        name += u':';
    name += local;
    return String::Create(name);
}

// Compares the local name and ignores the prefix, so "w:ins" and "x:ins" both match "ins". No
// namespace is resolved here; DeletionsOf does that with a scope instead.
bool RevisionLocalIs(const XMLTag& tag, std::u16string_view local)
{
    return XMLNamespaceScope::LocalName(tag.NameView()) == local;
}

// Returns the first attribute with this local name whatever its prefix, or null when there is
// none. Callers must tell null from an empty value.
RefPtr<String> RevisionAttribute(const XMLTag& tag, std::u16string_view local)
{
    for (uint32_t i = 0; i < tag.GetAttributeCount(); ++i) {
        const XMLAttribute* attribute = tag.GetAttribute(i);
        if (attribute && XMLNamespaceScope::LocalName(attribute->NameView()) == local)
            return attribute->GetUnquotedValue(true);
    }
    return nullptr;
}

// A new revision element at the index of parent: id, author and date, in
// that order, the author escaped as any attribute value is.
XMLTag* NewRevision(const XMLTag& paragraph, XMLTag& parent, uint32_t index, bool deletion,
    const Quv_TrackChangeInfo* info, const String* author)
{
    Ref<XMLTag> made = XMLTag::Create(RevisionName(paragraph, deletion ? u"del" : u"ins").get(), false, false);
    // The raw pointer is taken before the reference is moved into the parent. From then on the
    // tree owns the element, and the returned pointer lives only as long as the element stays in
    // it.
    XMLTag* raw = made.get();
    parent.InsertTag(std::move(made), index, true);
    // Without change info the revision is still written, with id "0" and no date.
    uint32_t number = info ? info->GetTrackChangeNumber() : 0;
    raw->AddAttributeEx(
        RevisionName(paragraph, u"id").get(), String::CreateFromLatin1(std::to_string(number)).get(), true, true);
    // A missing author is written as an empty attribute rather than left out.
    Ref<String> name = author ? Ref<String>(*const_cast<String*>(author)) : String::Create(u"");
    raw->AddAttributeEx(RevisionName(paragraph, u"author").get(), name.get(), true, true);
    if (info && info->GetTimestamp())
        raw->AddAttributeEx(RevisionName(paragraph, u"date").get(),
            OpenXMLHelper::StringFromDate(info->GetTimestamp()).get(), true, true);
    return raw;
}

// Moves the child into the parent at the index (the same tag object, so
// links to it stay valid).
void MoveTag(XMLTag& child, XMLTag& to, uint32_t index)
{
    XMLTag* from = nullptr;
    // The caller passes a tag whose parent it knows is in the tree.
    (void)from;
    // The child must already be out of its old parent, since nothing here detaches it. Callers
    // pair this with RemoveFrom.
    to.InsertTag(child, index, true);
}

void RemoveFrom(XMLTag& parent, XMLTag& child, std::vector<RefPtr<XMLTag>>& keep)
{
    // The reference goes into keep because the parent may have held the last one. Without it the
    // raw child pointer could dangle between the removal and the MoveTag that follows.
    keep.push_back(parent.RemoveSubTag(&child));
}

// The run's text as deleted text (or back), names resolved in the
// paragraph's scope.
void RenameTexts(const DOCXDocumentObject& element, XMLTag& run, bool deleted)
{
    // Prefixes are usually declared on the root, so the scope is built along the path from the
    // root down to the paragraph. A paragraph that is itself the root, or has no tree, brings just
    // its own declarations.
    XMLNamespaceScope scope;
    XMLTag* p = element.GetElement();
    if (XMLDocument* tree = element.GetXMLDocument(); tree && tree->GetRootTag() && tree->GetRootTag() != p)
        scope.EnterPath(*tree->GetRootTag(), *p);
    else if (p)
        scope.Enter(*p);
    if (deleted)
        DOCXHelper::ConvertDOCXRunToDeleted(scope, run);
    else
        DOCXHelper::ConvertDOCXRunToUndeleted(scope, run);
}

// Callers may pass a link object or the bare tag; both come down to the tag.
XMLTag* ElementOfLink(Object* link)
{
    if (auto* element = DynamicCast<DOCXDocumentObject>(link))
        return element->GetElement();
    return DynamicCast<XMLTag>(link);
}

// A copy of the revision element's start tag (its attributes), empty.
Ref<XMLTag> EmptyCopy(const XMLTag& revision)
{
    // The copy keeps the id, author and date, so the pieces of a split revision still read as the
    // same change.
    Ref<XMLTag> copy = revision.Clone();
    copy->DeleteAllSubTags();
    return copy;
}

// Splits the revision (a direct child of parent) so that the runs given,
// consecutive children of it, stand alone in it: the children before go to
// a copy placed before, those after to a copy placed after.
void IsolateInRevision(XMLTag& parent, XMLTag& revision, XMLTag* firstRun, XMLTag* lastRun)
{
    // With children A B C D E and the range B to C, first is 1 and last is 2. D and E go to a copy
    // after, then A to a copy before, leaving [A] [B C] [D E]. The original object keeps the
    // middle part, so callers' pointers to the revision and its runs stay good.
    int32_t first = revision.GetSubTagIndex(firstRun);
    int32_t last = revision.GetSubTagIndex(lastRun);
    // A run that is not a direct child has index -1, and a reversed pair has last below first.
    // Either leaves the tree as it was.
    if (first < 0 || last < first)
        return;
    if (static_cast<uint32_t>(last) + 1 < revision.GetSubTagCount()) {
        Ref<XMLTag> after = EmptyCopy(revision);
        // The child at last + 1 is taken again and again, because the ones behind it move down.
        // Cutting the tail first also leaves the index in first valid for the second cut.
        while (revision.GetSubTagCount() > static_cast<uint32_t>(last) + 1) {
            RefPtr<XMLTag> moved = revision.RemoveSubTag(revision.GetSubTag(static_cast<uint32_t>(last) + 1));
            after->AddTag(*moved, true);
        }
        parent.InsertTag(std::move(after), static_cast<uint32_t>(parent.GetSubTagIndex(&revision)) + 1, true);
    }
    if (first > 0) {
        Ref<XMLTag> before = EmptyCopy(revision);
        for (int32_t i = 0; i < first; ++i) {
            RefPtr<XMLTag> moved = revision.RemoveSubTag(revision.GetSubTag(0));
            before->AddTag(*moved, true);
        }
        // Inserting at the revision's own index pushes the revision one place to the right, so the
        // copy ends up directly before it.
        parent.InsertTag(std::move(before), static_cast<uint32_t>(parent.GetSubTagIndex(&revision)), true);
    }
}

// Text moved here is inserted text.
bool IsInsertion(const XMLTag& tag)
{
    return RevisionLocalIs(tag, u"ins") || RevisionLocalIs(tag, u"moveTo");
}

// Deletes the revision emptied of its runs from holder, and each holder
// above it that is a revision left empty, up to the paragraph.
void DeleteEmptiedRevision(XMLTag& p, XMLTag& holder, XMLTag& revision)
{
    // A revision that still holds something, such as a nested deletion or a bookmark, stays as it
    // is, and so do its holders.
    if (revision.GetSubTagCount() != 0)
        return;
    holder.DeleteSubTag(&revision);
    XMLTag* emptied = &holder;
    // The climb ends at the paragraph, at a holder with other content, or at an element that is no
    // revision: a hyperlink left empty is kept. For a deletion alone inside an insertion, both go.
    while (emptied != &p && emptied->GetSubTagCount() == 0
        && (IsInsertion(*emptied) || RevisionLocalIs(*emptied, u"del") || RevisionLocalIs(*emptied, u"moveFrom"))) {
        XMLTag* above = nullptr;
        // FindSubTagIndex searches below the paragraph and hands back the direct parent, which has
        // to be known before the emptied element is deleted.
        if (p.FindSubTagIndex(emptied, above) < 0 || !above)
            return;
        above->DeleteSubTag(emptied);
        emptied = above;
    }
}

// The runs of [offset, offset + length) that stand in insertions placed
// directly in the paragraph, grouped by insertion in document order.
struct InsertionRuns {
    // Borrowed from the tree. A group is made just before its first run is added, so runs is not
    // empty and callers may use front and back.
    XMLTag* insertion;
    std::vector<XMLTag*> runs;
};

std::vector<InsertionRuns> RunsInInsertions(DOCXParagraph& paragraph, uint32_t offset, uint32_t length)
{
    std::vector<InsertionRuns> groups;
    XMLTag* p = paragraph.GetElement();
    // Runs are cut only when an insertion holds part of the range.
    bool any = false;
    for (XMLTag* run : paragraph.RunsIn(offset, offset + length, false)) {
        XMLTag* parent = paragraph.GetRunParent(run);
        any |= parent && parent != p && IsInsertion(*parent);
    }
    if (!any)
        return groups;
    // Isolating can cut runs, so the runs of the first pass may reach beyond the range and are not
    // reused.
    for (XMLTag* run : paragraph.IsolateRuns(offset, offset + length)) {
        XMLTag* parent = paragraph.GetRunParent(run);
        // Callers edit the insertion as a direct child of the paragraph, so an insertion inside a
        // hyperlink or another container is passed over.
        if (!parent || parent == p || !IsInsertion(*parent) || p->GetSubTagIndex(parent) < 0)
            continue;
        // Comparing with the last group is enough because the runs come in document order. Runs a
        // and b in one insertion, c in plain text and d in a second insertion give the groups [a,
        // b] and [d].
        if (groups.empty() || groups.back().insertion != parent)
            groups.push_back({ parent, {} });
        groups.back().runs.push_back(run);
    }
    return groups;
}

} // namespace

bool DOCXDocument::TrackInsertTextChange(
    DOCXDocumentObject* element, uint32_t offset, uint32_t length, Object* insertInfo)
{
    if (!element || !element->GetElement() || length == 0)
        return false;
    auto* info = DynamicCast<Quv_TrackChangeInfo>(insertInfo);
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    XMLTag* p = element->GetElement();
    std::vector<XMLTag*> runs = paragraph->RunsIn(offset, offset + length, false);
    if (runs.empty())
        return false;
    // Already inside insertions of this change: nothing to add (and no run
    // is cut).
    bool tracked = info != nullptr;
    // One run outside a matching insertion is enough to clear the flag. With change number 7, two
    // runs inside "w:ins" with id "7" end the call here, while a run in plain text or in id "3"
    // sends it on.
    for (XMLTag* run : runs) {
        XMLTag* parent = paragraph->GetRunParent(run);
        RefPtr<String> id
            = parent && parent != p && RevisionLocalIs(*parent, u"ins") ? RevisionAttribute(*parent, u"id") : nullptr;
        tracked &= id && info
            && id->View() == String::CreateFromLatin1(std::to_string(info->GetTrackChangeNumber()))->View();
    }
    if (tracked)
        return true;
    // Fetched again after the cut, since the earlier runs may hold text outside the range.
    runs = paragraph->IsolateRuns(offset, offset + length);
    // Runs standing in the paragraph, from the first on; one inside a
    // hyperlink, field or revision ends the collection.
    std::vector<XMLTag*> collected;
    for (XMLTag* run : runs) {
        if (paragraph->GetRunParent(run) != p)
            break;
        collected.push_back(run);
    }
    if (collected.empty()) {
        // Typed inside another change's insertion: that part of it becomes
        // an insertion of this change.
        XMLTag* holder = paragraph->GetRunParent(runs.front());
        if (!holder || holder == p || !RevisionLocalIs(*holder, u"ins") || p->GetSubTagIndex(holder) < 0)
            return false;
        // The runs must share one insertion, because a single element is split and replaced below.
        // A range that leaves it is refused before any revision is changed.
        for (XMLTag* run : runs) {
            if (paragraph->GetRunParent(run) != holder)
                return false;
        }
        // When change 5 types "cd" inside the insertion "abcdef" of change 3, the result is "ab"
        // for 3, "cd" for 5 and "ef" for 3. The outer parts are the copies made here, which keep
        // the old attributes.
        IsolateInRevision(*p, *holder, runs.front(), runs.back());
        for (uint32_t i = holder->GetAttributeCount(); i-- > 0;)
            holder->DeleteAttribute(holder->GetAttribute(i));
        // The new insertion goes in at the holder's index, directly before it, so it has the right
        // place once the emptied holder is deleted.
        XMLTag* fresh = NewRevision(
            *p, *p, static_cast<uint32_t>(p->GetSubTagIndex(holder)), false, info, m_pRevisionAuthor.get());
        std::vector<RefPtr<XMLTag>> kept;
        while (holder->GetSubTagCount() > 0) {
            XMLTag* child = holder->GetSubTag(0);
            RemoveFrom(*holder, *child, kept);
            MoveTag(*child, *fresh, fresh->GetSubTagCount());
        }
        p->DeleteSubTag(holder);
        MarkPartChanged(element->GetXMLDocument());
        return true;
    }
    // Read before any run is detached: the insertion takes the first run's slot, and the runs are
    // then pulled out from behind it.
    int32_t index = p->GetSubTagIndex(collected.front());
    XMLTag* insertion = NewRevision(*p, *p, static_cast<uint32_t>(index), false, info, m_pRevisionAuthor.get());
    std::vector<RefPtr<XMLTag>> keep;
    for (XMLTag* run : collected) {
        RemoveFrom(*p, *run, keep);
        MoveTag(*run, *insertion, insertion->GetSubTagCount());
    }
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

bool DOCXDocument::TrackDeleteContentChange(
    DOCXDocumentObject* element, uint32_t offset, uint32_t length, Object* deleteInfo, const String* author)
{
    if (!element || !element->GetElement() || length == 0)
        return false;
    auto* info = DynamicCast<Quv_TrackChangeInfo>(deleteInfo);
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    XMLTag* p = element->GetElement();
    std::vector<XMLTag*> runs = paragraph->IsolateRuns(offset, offset + length);
    if (runs.empty())
        return false;
    std::vector<RefPtr<XMLTag>> keep;
    XMLTag* current = nullptr;
    for (XMLTag* run : runs) {
        // Looked up afresh for each run, since earlier rounds of the loop have already moved or
        // deleted siblings.
        XMLTag* parent = paragraph->GetRunParent(run);
        if (!parent)
            continue;
        if (parent != p && RevisionLocalIs(*parent, u"ins")) {
            // Authors are compared with case folded. If the insertion names no author or the
            // caller gives none, the text counts as another person's and is wrapped in a deletion
            // instead of removed.
            RefPtr<String> by = RevisionAttribute(*parent, u"author");
            if (by && author && Unicode::FoldCase(by->View()) == Unicode::FoldCase(author->View())) {
                // One's own insertion simply goes.
                parent->DeleteSubTag(run);
                XMLTag* holder = nullptr;
                // The insertion may sit inside another container, so its holder is searched for
                // before the empty element is deleted.
                if (parent->GetSubTagCount() == 0 && p->FindSubTagIndex(parent, holder) >= 0 && holder)
                    holder->DeleteSubTag(parent);
                current = nullptr;
                continue;
            }
        }
        int32_t index = parent->GetSubTagIndex(run);
        // Neighbouring runs share one deletion. Deleting A and B of [A] [B] [C] first gives [del
        // A] [B] [C]; B then finds that deletion just before it and joins it, giving [del A B]
        // [C]. Anything standing between two runs starts a new deletion. The test must come before
        // the run is detached, while its index still holds.
        bool follows = current && index > 0 && parent->GetSubTag(static_cast<uint32_t>(index) - 1) == current;
        RemoveFrom(*parent, *run, keep);
        // The deletion is made in the run's own parent, not in the paragraph. Text of another
        // author's insertion therefore becomes a "w:del" inside that "w:ins", and both changes can
        // still be resolved separately.
        if (!follows)
            current = NewRevision(*p, *parent, static_cast<uint32_t>(index), true, info, author);
        MoveTag(*run, *current, current->GetSubTagCount());
        // WordprocessingML keeps deleted text in "w:delText", and AcceptTrackDeleteContentChange
        // looks for that name.
        RenameTexts(*element, *run, true);
    }
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

bool DOCXDocument::AcceptTrackInsertTextChange(DOCXDocumentObject* element, uint32_t offset, uint32_t length, Object*)
{
    if (!element || !element->GetElement() || length == 0)
        return false;
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    XMLTag* p = element->GetElement();
    std::vector<InsertionRuns> groups = RunsInInsertions(*paragraph, offset, length);
    std::vector<RefPtr<XMLTag>> keep;
    for (InsertionRuns& group : groups) {
        // Text of the insertion outside the range moves to copies and stays tracked. Whatever
        // stands between the first and last run, such as a nested deletion, is carried out along
        // with them.
        IsolateInRevision(*p, *group.insertion, group.runs.front(), group.runs.back());
        // Its children take its place, in their order.
        uint32_t at = static_cast<uint32_t>(p->GetSubTagIndex(group.insertion));
        // Children are placed behind the insertion with a rising index: with the insertion at 2
        // they land at 3 and 4, and deleting it brings them to 2 and 3.
        while (group.insertion->GetSubTagCount() > 0) {
            XMLTag* child = group.insertion->GetSubTag(0);
            RemoveFrom(*group.insertion, *child, keep);
            MoveTag(*child, *p, ++at);
        }
        p->DeleteSubTag(group.insertion);
    }
    // No group means no run was cut either, so the part is not marked as changed.
    if (groups.empty())
        return false;
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

namespace {

// Whether a move or a move's range mark stands in the tag's content, to a
// fixed depth.
bool HoldsMoves(const XMLTag& tag, uint32_t depth)
{
    if (depth > 32)
        return false;
    for (uint32_t i = 0; i < tag.GetSubTagCount(); ++i) {
        const XMLTag& child = *tag.GetSubTag(i);
        const std::u16string_view local = XMLNamespaceScope::LocalName(child.NameView());
        // These are prefix tests, so one pair covers "moveFrom" and "moveTo" as well as their
        // range start and end marks.
        if (local.rfind(u"moveFrom", 0) == 0 || local.rfind(u"moveTo", 0) == 0)
            return true;
        // Properties are not entered: a move recorded on the paragraph mark is not moved content.
        if (local != u"pPr" && local != u"rPr" && HoldsMoves(child, depth + 1))
            return true;
    }
    return false;
}

} // namespace

RefPtr<XMLTag> DOCXDocument::CopyParagraphMoves(DOCXDocumentObject* element)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    // The copy can be handed to RestoreParagraphContent later. Null means the paragraph holds no
    // moves and there is nothing to put back.
    if (!p || !HoldsMoves(*p, 0))
        return nullptr;
    return p->Clone();
}

namespace {

bool IsMoveRangeMark(std::u16string_view local)
{
    // "moveFrom" and "moveTo" themselves are left out because they wrap content, which removing
    // marks must not take away.
    return local == u"moveFromRangeStart" || local == u"moveFromRangeEnd" || local == u"moveToRangeStart"
        || local == u"moveToRangeEnd";
}

// Removes the range marks below tag, to a fixed depth; answers whether any
// went.
bool RemoveMoveRangeMarks(XMLTag& tag, uint32_t depth)
{
    if (depth > 32)
        return false;
    bool removed = false;
    // Walks backwards so that a deletion does not shift the children still to be visited.
    for (uint32_t i = tag.GetSubTagCount(); i-- > 0;) {
        XMLTag& child = *tag.GetSubTag(i);
        const std::u16string_view local = XMLNamespaceScope::LocalName(child.NameView());
        if (IsMoveRangeMark(local)) {
            tag.DeleteSubTagAtIndex(i);
            removed = true;
        } else if (local != u"pPr" && local != u"rPr") {
            removed |= RemoveMoveRangeMarks(child, depth + 1);
        }
    }
    return removed;
}

} // namespace

bool DOCXDocument::ClearMoveRanges(DOCXDocumentObject* element)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    if (!p || !HoldsMoves(*p, 0))
        return false;
    // Moved text still there keeps its ranges.
    Ref<XMLTag> probe = p->Clone();
    // The marks are removed from the copy first to see what would be left. If a "w:moveFrom" or
    // "w:moveTo" remains there, the call ends with the real paragraph untouched; if just marks
    // were found, the same removal is run on it.
    RemoveMoveRangeMarks(*probe, 0);
    if (HoldsMoves(*probe, 0) || !RemoveMoveRangeMarks(*p, 0))
        return false;
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

bool DOCXDocument::RestoreParagraphContent(DOCXDocumentObject* element, XMLTag* copy)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    // The names must agree with their prefixes, so a copy of a table or of a differently prefixed
    // paragraph is refused before anything is deleted.
    if (!p || !copy || copy->NameView() != p->NameView())
        return false;
    // The children go, properties included, while the paragraph element and its attributes stay.
    // Links to the paragraph remain valid, but links to its former runs do not lead to the
    // restored ones.
    p->DeleteAllSubTags();
    for (uint32_t i = 0; i < copy->GetSubTagCount(); ++i)
        p->AddTag(*copy->GetSubTag(i), false);
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

bool DOCXDocument::ClearParagraphMarkRevisions(DOCXDocumentObject* element)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    if (!p)
        return false;
    bool changed = false;
    for (uint32_t i = 0; i < p->GetSubTagCount(); ++i) {
        XMLTag* pPr = p->GetSubTag(i);
        if (!RevisionLocalIs(*pPr, u"pPr"))
            continue;
        // Deleting the properties at j steps j back so that the next child is not skipped. At
        // index 0 the unsigned value wraps and the loop's increment brings it to 0 again; the
        // outer loop does the same with i.
        for (uint32_t j = 0; j < pPr->GetSubTagCount(); ++j) {
            XMLTag* rPr = pPr->GetSubTag(j);
            if (!RevisionLocalIs(*rPr, u"rPr"))
                continue;
            for (uint32_t k = rPr->GetSubTagCount(); k-- > 0;) {
                const XMLTag& mark = *rPr->GetSubTag(k);
                // Inside the paragraph's own run properties these elements record a change of the
                // paragraph mark, not of text.
                if (RevisionLocalIs(mark, u"ins") || RevisionLocalIs(mark, u"del") || RevisionLocalIs(mark, u"moveTo")
                    || RevisionLocalIs(mark, u"moveFrom")) {
                    rPr->DeleteSubTagAtIndex(k);
                    changed = true;
                }
            }
            // Properties left holding nothing go with them.
            if (changed && rPr->GetSubTagCount() == 0 && rPr->GetAttributeCount() == 0)
                pPr->DeleteSubTagAtIndex(j--);
        }
        if (changed && pPr->GetSubTagCount() == 0 && pPr->GetAttributeCount() == 0)
            p->DeleteSubTagAtIndex(i--);
    }
    if (changed)
        MarkPartChanged(element->GetXMLDocument());
    return changed;
}

bool DOCXDocument::RestoreParagraphMarkRevisions(DOCXDocumentObject* element, Object* insertInfo,
    const String* insertAuthor, Object* deleteInfo, const String* deleteAuthor)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    auto* inserted = DynamicCast<Quv_TrackChangeInfo>(insertInfo);
    auto* deleted = DynamicCast<Quv_TrackChangeInfo>(deleteInfo);
    if (!p || (!inserted && !deleted))
        return false;
    // w:pPr is the paragraph's first child; w:rPr stands before a section
    // break and the properties' own change record.
    XMLTag* pPr = p->GetSubTagCount() > 0 && RevisionLocalIs(*p->GetSubTag(0), u"pPr") ? p->GetSubTag(0) : nullptr;
    // Properties are looked for in first place only. When new ones are made they go to index 0,
    // ahead of the runs.
    if (!pPr) {
        p->InsertTag(XMLTag::Create(RevisionName(*p, u"pPr").get(), false, false), 0, true);
        pPr = p->GetSubTag(0);
    }
    XMLTag* rPr = nullptr;
    // Starts as the end and is lowered if an element that must come later is met. Properties
    // holding [jc, sectPr] give 1, so the result is [jc, rPr, sectPr].
    uint32_t at = pPr->GetSubTagCount();
    for (uint32_t i = 0; i < pPr->GetSubTagCount(); ++i) {
        XMLTag& child = *pPr->GetSubTag(i);
        if (RevisionLocalIs(child, u"rPr")) {
            rPr = &child;
            break;
        }
        if (RevisionLocalIs(child, u"sectPr") || RevisionLocalIs(child, u"pPrChange")) {
            at = i;
            break;
        }
    }
    if (!rPr) {
        pPr->InsertTag(XMLTag::Create(RevisionName(*p, u"rPr").get(), false, false), at, true);
        rPr = pPr->GetSubTag(at);
    }
    // The schema wants these marks ahead of the formatting in "w:rPr", the insertion before the
    // deletion. With both they take 0 and 1; a deletion alone takes 0.
    uint32_t index = 0;
    if (inserted)
        NewRevision(*p, *rPr, index++, false, inserted, insertAuthor);
    if (deleted)
        NewRevision(*p, *rPr, index, true, deleted, deleteAuthor);
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

bool DOCXDocument::RejectTrackInsertTextChange(DOCXDocumentObject* element, uint32_t offset, uint32_t length, Object*)
{
    if (!element || !element->GetElement() || length == 0)
        return false;
    Ref<DOCXParagraph> paragraph = ParagraphOf(element);
    XMLTag* p = element->GetElement();
    std::vector<InsertionRuns> groups = RunsInInsertions(*paragraph, offset, length);
    for (InsertionRuns& group : groups) {
        // Isolating first means that an insertion left with a nested deletion covers just this
        // stretch. Rejecting [a, del b, c] leaves the insertion holding [del b].
        IsolateInRevision(*p, *group.insertion, group.runs.front(), group.runs.back());
        // The inserted runs go; a deletion nested in it stays, and so does
        // the insertion that holds it.
        for (XMLTag* run : group.runs)
            group.insertion->DeleteSubTag(run);
        if (group.insertion->GetSubTagCount() == 0)
            p->DeleteSubTag(group.insertion);
    }
    if (groups.empty())
        return false;
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

bool DOCXDocument::AcceptTrackDeleteContentChange(DOCXDocumentObject* element, Object* run, Object* runContent)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    XMLTag* r = ElementOfLink(run);
    XMLTag* content = ElementOfLink(runContent);
    // The linked run may no longer hold the content after a split or a revision. The content
    // element is the lasting link, so its present parent is then used as the run.
    if (p && content && (!r || r->GetSubTagIndex(content) < 0)) {
        XMLTag* holder = nullptr;
        r = p->FindSubTagIndex(content, holder) >= 0 ? holder : nullptr;
    }
    if (!p || !r || !content)
        return false;
    XMLTag* deletion = nullptr;
    // Only deleted content inside a deletion of this paragraph goes.
    if (p->FindSubTagIndex(r, deletion) < 0 || !deletion || !RevisionLocalIs(*deletion, u"del")
        || r->GetSubTagIndex(content) < 0 || !RevisionLocalIs(*content, u"delText"))
        return false;
    r->DeleteSubTag(content);
    // Formatting alone does not keep a run. [rPr, delText] leaves [rPr] and the run goes, while
    // [rPr, delText, tab] keeps its run for the tab.
    bool counted = false;
    for (uint32_t i = 0; i < r->GetSubTagCount(); ++i)
        counted |= !RevisionLocalIs(*r->GetSubTag(i), u"rPr");
    if (!counted)
        deletion->DeleteSubTag(r);
    XMLTag* holder = nullptr;
    // A deletion emptied inside an insertion can empty that too, so the cleanup climbs from the
    // deletion's holder.
    if (deletion->GetSubTagCount() == 0 && p->FindSubTagIndex(deletion, holder) >= 0 && holder)
        DeleteEmptiedRevision(*p, *holder, *deletion);
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

bool DOCXDocument::RejectTrackDeleteContentChange(
    DOCXDocumentObject* element, Object* run, Object* runContent, uint32_t, uint32_t)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    XMLTag* r = ElementOfLink(run);
    if (XMLTag* content = ElementOfLink(runContent); content && p && (!r || r->GetSubTagIndex(content) < 0)) {
        XMLTag* holder = nullptr;
        // If the content is not found in the paragraph, the run passed in is still tried;
        // accepting gives up in that case.
        if (p->FindSubTagIndex(content, holder) >= 0)
            r = holder;
    }
    if (!p || !r)
        return false;
    XMLTag* deletion = nullptr;
    if (p->FindSubTagIndex(r, deletion) < 0 || !deletion || !RevisionLocalIs(*deletion, u"del"))
        return false;
    XMLTag* holder = nullptr;
    // The holder may be an insertion rather than the paragraph. The run goes back into it and so
    // remains inserted text.
    if (p->FindSubTagIndex(deletion, holder) < 0 || !holder)
        return false;
    // Other runs of the deletion move to copies and stay deleted. What comes back is the whole
    // run, not just the linked element.
    IsolateInRevision(*holder, *deletion, r, r);
    std::vector<RefPtr<XMLTag>> keep;
    uint32_t at = static_cast<uint32_t>(holder->GetSubTagIndex(deletion));
    RemoveFrom(*deletion, *r, keep);
    // Placed behind the deletion, which is deleted below, so the run ends up in its place. The tag
    // object is the same one, and links to it hold.
    MoveTag(*r, *holder, at + 1);
    RenameTexts(*element, *r, false);
    holder->DeleteSubTag(deletion);
    MarkPartChanged(element->GetXMLDocument());
    return true;
}

namespace {

// The deletions of the paragraph (not nested in another) with the glyph
// offset each stands at, in document order; containers are entered down
// to a fixed depth.
void DeletionsOf(const XMLNamespaceScope& scope, XMLTag& parent, uint32_t& offset,
    std::vector<std::pair<XMLTag*, uint32_t>>& found, uint32_t depth)
{
    if (depth > 32)
        return;
    for (uint32_t i = 0; i < parent.GetSubTagCount(); ++i) {
        XMLTag* child = parent.GetSubTag(i);
        if (DOCXNameIsW(scope, *child, u"del") || DOCXNameIsW(scope, *child, u"moveFrom")) {
            // Deleted content adds nothing to the offset. With "ab", a deleted "c" and then "de",
            // the deletion is recorded at 2, and a further one right behind "de" at 4.
            found.emplace_back(child, offset);
        } else if (DOCXNameIsW(scope, *child, u"r")) {
            offset += DOCXParagraphWalker::GetRunLength(scope, child);
        } else if (DOCXParagraphWalker::IsRunContainer(scope, *child)) {
            // The container's namespace declarations go into a copy of the scope, so they do not
            // leak to its siblings. The offset is shared by reference and keeps counting through
            // the nested runs.
            XMLNamespaceScope inner = scope;
            inner.Enter(*child);
            DeletionsOf(inner, *child, offset, found, depth + 1);
        }
    }
}

uint32_t DeletedLength(XMLTag& run)
{
    uint32_t length = 0;
    for (uint32_t i = 0; i < run.GetSubTagCount(); ++i) {
        XMLTag* child = run.GetSubTag(i);
        // Both names count because text moved away can still be held in "w:t". Formatting counts
        // nothing and any other child counts one: [rPr, delText "abc", tab] is 4 long.
        if (RevisionLocalIs(*child, u"delText") || RevisionLocalIs(*child, u"t"))
            length += DOCXParagraphWalker::GetTextLength(*child);
        else if (!RevisionLocalIs(*child, u"rPr"))
            ++length;
    }
    return length;
}

// Text moved away may hold an insertion of its own (w:moveFrom holding
// w:ins): such a child stands for its runs as one piece.
bool IsNestedInsertion(XMLTag& child)
{
    return RevisionLocalIs(child, u"ins");
}

uint32_t PieceLength(XMLTag& child)
{
    if (!IsNestedInsertion(child))
        return DeletedLength(child);
    uint32_t length = 0;
    // Just the direct runs are added up, so an insertion with runs of 3 and 2 is 5 long.
    for (uint32_t i = 0; i < child.GetSubTagCount(); ++i)
        if (RevisionLocalIs(*child.GetSubTag(i), u"r"))
            length += DeletedLength(*child.GetSubTag(i));
    return length;
}

} // namespace

bool DOCXDocument::ResolveDeletionAt(DOCXDocumentObject* element, uint32_t offset, uint32_t length, bool accept)
{
    XMLTag* p = element ? element->GetElement() : nullptr;
    if (!p || length == 0)
        return false;
    XMLNamespaceScope scope;
    if (XMLDocument* tree = element->GetXMLDocument(); tree && tree->GetRootTag() && tree->GetRootTag() != p)
        scope.EnterPath(*tree->GetRootTag(), *p);
    else
        scope.Enter(*p);
    std::vector<std::pair<XMLTag*, uint32_t>> found;
    uint32_t at = 0;
    // Places are gathered before any edit. A rejected deletion gives its text a width again, which
    // would shift the offsets of the deletions behind it if they were worked out during the loop.
    DeletionsOf(scope, *p, at, found, 0);
    uint32_t left = length;
    bool changed = false;
    std::vector<RefPtr<XMLTag>> keep;
    for (auto& [deletion, place] : found) {
        // Several deletions can stand at one offset, and they use up the length together in
        // document order.
        if (place != offset || left == 0)
            continue;
        XMLTag* holder = nullptr;
        if (p->FindSubTagIndex(deletion, holder) < 0 || !holder)
            continue;
        // Whole runs, from the first, while deleted text is left to take.
        std::vector<XMLTag*> runs;
        for (uint32_t i = 0; i < deletion->GetSubTagCount() && left > 0; ++i) {
            XMLTag* run = deletion->GetSubTag(i);
            if (!RevisionLocalIs(*run, u"r") && !IsNestedInsertion(*run))
                continue;
            uint32_t l = PieceLength(*run);
            // The subtraction is capped so the unsigned count stops at 0. With length 5 and runs
            // of 3 and 4, the first leaves 2 and the second is still taken whole, so more than the
            // length may be resolved.
            left -= std::min(left, l);
            runs.push_back(run);
        }
        if (runs.empty())
            continue;
        // Runs beyond the length move to a copy and stay deleted. Other children between the
        // chosen runs stay in this element, which then outlasts the cleanup below.
        IsolateInRevision(*holder, *deletion, runs.front(), runs.back());
        if (accept) {
            for (XMLTag* run : runs)
                deletion->DeleteSubTag(run);
        } else {
            // The increment before each use puts the pieces behind the deletion in their order.
            uint32_t index = static_cast<uint32_t>(holder->GetSubTagIndex(deletion));
            for (XMLTag* run : runs) {
                RemoveFrom(*deletion, *run, keep);
                MoveTag(*run, *holder, ++index);
                // A nested insertion comes back as an insertion, so its text is still tracked; its
                // runs have their texts renamed one by one.
                if (!IsNestedInsertion(*run)) {
                    RenameTexts(*element, *run, false);
                    continue;
                }
                for (uint32_t i = 0; i < run->GetSubTagCount(); ++i)
                    if (RevisionLocalIs(*run->GetSubTag(i), u"r"))
                        RenameTexts(*element, *run->GetSubTag(i), false);
            }
        }
        // After a reject the holder has the returned runs, so the deletion alone can go. After an
        // accept, an enclosing revision may have been emptied too.
        DeleteEmptiedRevision(*p, *holder, *deletion);
        changed = true;
    }
    if (changed)
        MarkPartChanged(element->GetXMLDocument());
    return changed;
}

} // namespace kelmo
