/*
 * Edits a paragraph by glyph offset over a list of children such as runs, fields, breaks and
 * notes. A lookup turns an offset into a child, runs are split at the ends of a range so that
 * deletion and styling meet whole runs, and changes of length are reported so that cached offsets
 * stay right; offsets read after a change rely on that report. The end marker is not a child but a
 * flag that counts as one glyph. Under tracked changes, deleted text can stay behind as a hidden
 * run.
 */
#include "Engine/Document/Tree/Paragraph1.h"

#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Document/Tree/CopyParams.h"
#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Placeholders.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentDOCBacking.h"
#include "Engine/DocumentBase/DocumentModifier.h"
#include "Engine/OfficeDocument/OfficeDefaults.h"

#include <algorithm>

namespace kelmo {

bool Paragraph1::GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit)
{
    if (!m_bHasEndMarker)
        return false;
    // The marker is the paragraph's last glyph: when the paragraph ends before offset 12, only
    // offset 11 answers. The test for 0 keeps after - 1 from wrapping to the largest offset.
    uint32_t after = GetGlyphOffsetAfterObject();
    if (after == 0 || offset != after - 1)
        return false;
    *unit = 13;
    return true;
}

RefPtr<BaseChildObject1> Paragraph1::newPlaceholderImpl()
{
    return Paragraph1Placeholder::Create();
}

void Paragraph1::LowLevelSetRTLOne(bool value, DocumentDOCBacking* doc, DocumentModifier* modifier)
{
    // A DOC backing is addressed by text range and goes first if both are given; a modifier is
    // addressed by the paragraph's element. The tree's own style is not changed here.
    if (doc) {
        doc->SetParagraphRTL(GetDOCOffset(), GetDOCLength(), value);
        return;
    }
    if (modifier)
        modifier->SetParagraphRTL(m_pDOCXDocumentObject_.get(), value);
}

void Paragraph1::SetHasEndMarker(bool value)
{
    if (value == m_bHasEndMarker)
        return;
    // The old length has to be read before the flag changes, and only if it is already cached,
    // since otherwise there is no stored length to correct. Adding a marker to length 5 reports +1
    // at relative offset 5; removing it from length 6 reports -1 at 5.
    bool cached = GetGlyphLengthLoaded();
    uint32_t oldLength = cached ? GetGlyphLength() : 0;
    m_bHasEndMarker = value;
    if (cached)
        ContentLengthChangedAtRelativeOffset(value ? oldLength : oldLength - 1, value ? 1 : -1, !value);
}

// ---- Children ----

template <typename T> T* Paragraph1::AddChild(Ref<T> child, uint32_t index)
{
    // The raw pointer is taken before the reference is moved into the tree. Offset and length are
    // asked for only after the insertion, because the offset depends on the child's place. The
    // returned pointer is borrowed from the paragraph.
    T* raw = child.get();
    AddObject_(std::move(child), index);
    ContentLengthChanged(raw->GetGlyphOffset(), raw->GetGlyphLength(), false, false);
    return raw;
}

TextRun* Paragraph1::NewTextRun(uint32_t index)
{
    return AddChild(TextRun::Create(), index);
}

HiddenTextRun* Paragraph1::NewHiddenTextRun(uint32_t index)
{
    return AddChild(HiddenTextRun::Create(), index);
}

InlineItem* Paragraph1::NewInlineItem(uint32_t index)
{
    return AddChild(InlineItem::Create(), index);
}

ColumnBreak* Paragraph1::NewColumnBreak(uint32_t index)
{
    return AddChild(ColumnBreak::Create(), index);
}

PageBreak* Paragraph1::NewPageBreak(uint32_t index)
{
    return AddChild(PageBreak::Create(), index);
}

Quv_Field* Paragraph1::NewField()
{
    return AddChild(Quv_Field::Create(), kAppend);
}

FootEndNote* Paragraph1::NewFootEndNote(bool isEndNote)
{
    return AddChild(FootEndNote::Create(isEndNote), kAppend);
}

void CommentReference::LowLevelInsertObjectContent(const DocumentPosition&, RefPtr<Object>)
{
    // Nothing is written to a backing here; a DOC backing is only told of the edit.
    if (DocumentDOCBacking* doc = GetDOCBacking())
        doc->EditNotHeld("a comment put back");
}

CommentReference* Paragraph1::NewCommentReference()
{
    return AddChild(CommentReference::Create(), kAppend);
}

Line1* Paragraph1::NewLine(bool isLong)
{
    return AddChild(Line1::Create(isLong), kAppend);
}

ObjectAnchor* Paragraph1::NewObjectAnchor()
{
    return AddChild(ObjectAnchor::Create(), kAppend);
}

// ---- Lookups ----

BaseChildObject1* Paragraph1::DoGetParagraphObjectAtOffsetEx(
    uint32_t offset, bool intoFields, BaseChildObject1* after, bool skip)
{
    Paragraph1* paragraph = this;
    // Fields nest paragraphs; each level goes one field deeper.
    for (uint32_t depth = 0; depth < 64; ++depth) {
        // With after given, matching begins behind that child: the flag is set at the end of its
        // turn, so after itself is never returned.
        bool eligible = after == nullptr;
        BaseChildObject1* match = nullptr;
        for (uint32_t i = 0; i < paragraph->GetChildSlotCount(); ++i) {
            BaseChildObject1* child = paragraph->GetChildSlot(i);
            if (!child)
                continue;
            uint32_t o = child->GetGlyphOffset();
            // Children stand in offset order, so nothing further on can hold the offset. Leaving
            // here also keeps offset - o from wrapping.
            if (offset < o)
                break;
            uint32_t l = child->GetGlyphLength();
            // A zero-length child covers no offset and matches only where it stands, and only
            // without skip. With an empty run at 5 and a run over 5 to 8, offset 5 gives the empty
            // run, or the second one with skip. An offset just behind the last child gives no
            // match.
            if (eligible && (offset - o < l || (o == offset && !skip))) {
                match = child;
                break;
            }
            if (child == after)
                eligible = true;
        }
        if (!match || !intoFields || !match->IsKind(NodeKind::Field))
            return match;
        // A field with no result, or with no result paragraph at the offset, is itself the answer.
        FieldContent* result = static_cast<Quv_Field*>(match)->GetResult();
        Paragraph1* inner = result ? result->GetParagraphAtOffsetEx(offset, false, skip ? 1 : 0) : nullptr;
        if (!inner)
            return match;
        paragraph = inner;
        // The given child belongs to the outer paragraph. Kept for the inner one, it would never
        // be met and nothing would match.
        after = nullptr;
    }
    return nullptr;
}

Quv_Field* Paragraph1::DoGetFieldAtOffsetEx(uint32_t offset, bool intoFields, BaseChildObject1* after, bool skip)
{
    // Asked for without entering fields, so that the outermost field is found first. The loop
    // below then goes inwards and keeps the last field it reached, also when the depth limit stops
    // it.
    BaseChildObject1* match = DoGetParagraphObjectAtOffsetEx(offset, false, after, skip);
    if (!match || !match->IsKind(NodeKind::Field))
        return nullptr;
    auto* field = static_cast<Quv_Field*>(match);
    for (uint32_t depth = 0; intoFields && depth < 64; ++depth) {
        FieldContent* result = field->GetResult();
        Paragraph1* inner = result ? result->GetParagraphAtOffsetEx(offset, false, skip ? 1 : 0) : nullptr;
        BaseChildObject1* next = inner ? inner->DoGetParagraphObjectAtOffsetEx(offset, false, nullptr, skip) : nullptr;
        if (!next || !next->IsKind(NodeKind::Field))
            break;
        field = static_cast<Quv_Field*>(next);
    }
    return field;
}

bool Paragraph1::TrackChangesOn() const
{
    // The cast gives null for a missing root as well as for one of another type; both count as not
    // tracking.
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    return document && document->TrackChangesEnabled();
}

bool Paragraph1::TextRunTrackStateMatch(const TextRun& run) const
{
    auto* document = dynamic_cast<Document1*>(GetRootDocument());
    if (!document)
        return false;
    bool tracking = document->TrackChangesEnabled();
    // Unless the run has insert info and tracking is on, the two must agree: a plain run matches
    // with tracking off, while a plain run under tracking, or an inserted run without it, does
    // not. When both are there, the authors decide.
    if (!run.m_pTrackInsertInfo || !tracking)
        return !run.m_pTrackInsertInfo == !tracking;
    return run.m_pTrackInsertInfo->GetAuthorIndex() == document->GetAuthorIndex();
}

bool Paragraph1::IsTextBeforeRun(const BaseChildObject1& run) const
{
    int32_t index = GetObjectIndex(&run);
    for (int32_t i = 0; i + 1 < index; ++i) {
        BaseChildObject1* child = GetChildSlot(static_cast<uint32_t>(i));
        if (child && child->IsKind(NodeKind::TextRun) && child->GetGlyphLength() != 0)
            return true;
    }
    return false;
}

// ---- Text edits ----

TextRun* Paragraph1::InsertText(const DocumentPosition& position, std::u16string_view text)
{
    int64_t at = std::max<int64_t>(0, position.GetGlyphOffset());
    uint32_t off = Saturate(static_cast<uint64_t>(at));
    bool skip = position.SkipZeroLengthObjects();
    // From here on s is the object standing at the offset, which fixes the place for a new run,
    // and t is the object that should take the text. They differ when the text continues what
    // comes before the offset.
    BaseChildObject1* s = DoGetParagraphObjectAtOffsetEx(off, true, nullptr, skip);
    BaseChildObject1* t = s;
    // Between two objects the earlier one is preferred. With runs over 0 to 3 and 3 to 6, typing
    // at 3 finds the second as s, but the lookup at 2 makes the first one t, and the text is added
    // at its end.
    if (off > GetGlyphOffset() && (!s || s->GetGlyphOffset() == off)) {
        BaseChildObject1* own = DoGetParagraphObjectAtOffsetEx(off, false, nullptr, false);
        // With skip set, s and own differ when s lies inside a field or an empty object stands at
        // the offset. Then t stays s and the text does not go to what comes before.
        if (!(skip && s != own))
            t = DoGetParagraphObjectAtOffsetEx(off - 1, true, nullptr, true);
    } else if (off == GetGlyphOffset() && s && !GetDOCXDocumentObject()) {
        // At the paragraph's start the text goes before a field there, not
        // into the text it shows (a package's paragraph keeps its element's
        // way: into the field's first run).
        BaseChildObject1* own = DoGetParagraphObjectAtOffsetEx(off, false, nullptr, skip);
        if (own && own != s && own->IsKind(NodeKind::Field) && own->GetGlyphOffset() == off)
            s = t = own;
    }
    TextRun* run = nullptr;
    bool isNew = false;
    // No object takes the text, as in an empty paragraph: it goes to the last child if that is a
    // run, else to a new run at the end.
    if (!t) {
        BaseChildObject1* last = GetLastObject();
        if (last && last->IsKind(NodeKind::TextRun)) {
            run = static_cast<TextRun*>(last);
        } else {
            run = NewTextRun(kAppend);
            isNew = true;
        }
    } else if (t->IsKind(NodeKind::TextRun)) {
        run = static_cast<TextRun*>(t);
    } else {
        // A neighbour that is no text run cannot take text, so a new run is put directly before s,
        // in the parent of s, which may be a field's paragraph. With a page break at 4 and a run
        // at 5, typing at 5 lands between them. Without s the run goes to the end.
        BaseChildObject1* home = s && s->GetParent() ? s->GetParent() : this;
        int32_t index = s ? home->GetObjectIndex(s) : -1;
        Ref<TextRun> made = TextRun::Create();
        run = made.get();
        home->AddObject_(std::move(made), index < 0 ? kAppend : static_cast<uint32_t>(index));
        isNew = true;
    }
    uint32_t runStart = run->GetGlyphOffset();
    uint32_t i = off > runStart ? off - runStart : 0;
    // Text whose tracking state differs from the run's needs a run of its own. Inserting at 2 in
    // "abcdef" splits off "cdef", then splits "ab" again at its end for an empty middle run,
    // giving "ab", "", "cdef". At the run's end the empty tail is used, and at its start the
    // emptied original.
    if (!isNew && !TextRunTrackStateMatch(*run)) {
        BaseChildObject1* home = run->GetParent();
        uint32_t index = static_cast<uint32_t>(home->GetObjectIndex(run));
        Ref<TextRun> tail = run->Split(i);
        bool tailEmpty = tail->IsEmpty();
        TextRun* tailRaw = tail.get();
        home->AddObject_(std::move(tail), index + 1);
        if (i != 0 && !tailEmpty) {
            Ref<TextRun> middle = run->Split(i);
            TextRun* middleRaw = middle.get();
            home->AddObject_(std::move(middle), index + 1);
            run = middleRaw;
        } else if (i != 0) {
            run = tailRaw;
        }
        // The chosen piece comes from the old run and must not carry that run's insert info over
        // to the new text.
        run->m_pTrackInsertInfo = nullptr;
        i = 0;
    }
    run->InsertText(i, text);
    // Reported after the text is in the run, and with the offset where it was typed, not the run's
    // start.
    run->ContentLengthChanged(off, static_cast<int64_t>(text.size()), false, false);
    // Formatting reaches no note's text in a backing, nor a DOC header's
    // or footer's: typed text there keeps its story's looks, as the file
    // will.
    BaseChildObject1* story = GetTopLevelParent_();
    // The main content takes the style with any backing, a note's story only with neither backing,
    // and other stories unless the backing is DOC.
    const bool styledThere = !story || story == GetDocumentContent()
        || (story->IsKind(NodeKind::NoteContent) ? !GetDOCBacking() && !GetDOCXModifier() : !GetDOCBacking());
    // Only a run made here takes the initial style; a run that was already there keeps its own
    // look. The range for the backing is read after the insertion, so it covers the typed text.
    if (isNew && m_pInitialCharacterStyle && styledThere && !IsTextBeforeRun(*run)) {
        run->SetStyleClone(m_pInitialCharacterStyle.get());
        if (DocumentContent* content = GetDocumentContent()) {
            uint32_t start = run->GetGlyphOffset();
            content->ApplyLowLevelStyle(run->GetCharacterStyle(), start, start + run->GetGlyphLength(), false);
        }
    }
    return run;
}

// Cuts a text run in two and puts the tail right behind it; the total length stays the same, so no
// change is reported. Only offsets strictly inside count, which avoids empty halves: a run over 10
// to 15 can be cut at 11 to 14, and a cut at 13 leaves 3 glyphs in front and 2 behind. False means
// nothing was changed.
bool Paragraph1::SplitRunAt(uint32_t index, uint32_t offset)
{
    BaseChildObject1* child = GetChildSlot(index);
    if (!child || !child->IsKind(NodeKind::TextRun))
        return false;
    uint32_t start = child->GetGlyphOffset();
    uint32_t length = child->GetGlyphLength();
    if (offset <= start || offset - start >= length)
        return false;
    Ref<TextRun> tail = static_cast<TextRun*>(child)->Split(offset - start);
    AddObject_(std::move(tail), index + 1);
    return true;
}

// Removes a child and, for a text run under tracked changes, puts a hidden run in its place. True
// means that the slot is filled again and the caller must step past it; false means that the next
// child has moved into it. The caller reports the length change.
bool Paragraph1::ObjectDeleted(uint32_t index, NodeList* removed)
{
    // The reference keeps the removed child alive, as its text and styles are still read below.
    RefPtr<BaseChildObject1> child = RemoveObject(index);
    if (!child)
        return false;
    if (removed)
        removed->push_back(child);
    if (!child->IsKind(NodeKind::TextRun) || !TrackChangesOn())
        return false;
    auto* run = static_cast<TextRun*>(child.get());
    DocumentContent* content = GetDocumentContent();
    const bool keepOwn = content && content->DeleteKeepsOwnInsertions();
    // Text whose recorded insertion and deletion have the same author leaves no hidden run, unless
    // the content keeps own insertions.
    if (!keepOwn && run->m_pTrackInsertInfo && run->m_pTrackDeleteInfo_
        && run->m_pTrackInsertInfo->GetAuthorIndex() == run->m_pTrackDeleteInfo_->GetAuthorIndex())
        return false;
    // The plain cast holds because TrackChangesOn has already found a Document1 at the root.
    auto* document = static_cast<Document1*>(GetRootDocument());
    // Text typed by the current author while tracking and deleted by that
    // author simply goes.
    if (!keepOwn && run->m_pTrackInsertInfo && run->m_pTrackInsertInfo->GetAuthorIndex() == document->GetAuthorIndex())
        return false;
    // The hidden run takes over text, styles, object number and revision info, so that it can
    // stand for the run that left the tree.
    Ref<HiddenTextRun> hidden = HiddenTextRun::Create(run->GetText_()->View());
    hidden->SetStyleClone(run->GetCharacterStyle());
    hidden->SetFormerCharacterStyleClone(run->GetFormerCharacterStyle());
    hidden->SetOriginalObjectNumber(run->GetObjectNumber());
    hidden->m_pTrackInsertInfo = run->m_pTrackInsertInfo;
    hidden->m_pTrackDeleteInfo_ = run->m_pTrackDeleteInfo_;
    HiddenTextRun* raw = hidden.get();
    AddObject_(std::move(hidden), index);
    raw->SetupTrackDeleteInfo();
    run->SetReplacedBy(raw);
    return true;
}

uint32_t Paragraph1::DeleteContent(uint32_t offset, uint32_t length, NodeList* removed)
{
    if (GetChildSlotCount() == 0 || length == 0)
        return 0;
    // Kept in 64 bits because offset plus length can pass the 32-bit limit; in that case no run is
    // split at the end.
    uint64_t end = static_cast<uint64_t>(offset) + length;
    // Runs straddling either end are split there first, so that what lies
    // inside is whole objects.
    for (uint32_t i = 0; i < GetChildSlotCount(); ++i) {
        BaseChildObject1* child = GetChildSlot(i);
        if (!child)
            continue;
        uint64_t a = child->GetGlyphOffset();
        if (a >= end)
            break;
        // After a split the tail is the next child, and the next turn can cut it at the other end.
        // Deleting 4 glyphs at 13 from a run over 10 to 20 first gives 10 to 13 and 13 to 20, then
        // 13 to 17 and 17 to 20.
        if (SplitRunAt(i, offset))
            continue;
        if (end <= UINT32_MAX)
            SplitRunAt(i, static_cast<uint32_t>(end));
    }
    // Deleting a child moves the next into its place: the range's end
    // comes down by what was deleted. Each removal is reported at once, so
    // the offsets read next are the current ones.
    uint64_t remaining = end - offset;
    uint64_t deleted = 0;
    for (uint32_t i = 0; i < GetChildSlotCount() && remaining > 0;) {
        BaseChildObject1* child = GetChildSlot(i);
        if (!child) {
            ++i;
            continue;
        }
        uint64_t a = child->GetGlyphOffset();
        uint64_t l = child->GetGlyphLength();
        // Recomputed on each turn. For a range of 4 at 13 holding two runs of 2, the first removal
        // leaves 2 and a range end of 15, and the second run has by then moved from 15 to 13.
        uint64_t rangeEnd = static_cast<uint64_t>(offset) + remaining;
        if (a >= rangeEnd)
            break;
        // Hidden runs and deleted-content markers keep the DOC text's
        // alignment; they stay.
        if (child->IsDeleted() || a < offset) {
            ++i;
            continue;
        }
        // A check box the range takes goes whole, its result with it.
        if (child->IsKind(NodeKind::Field) && a + l > rangeEnd && !static_cast<Quv_Field*>(child)->GetCheckBox()) {
            // A field the range enters and leaves inside: its result's
            // paragraphs delete their part and report it.
            auto* result = static_cast<Quv_Field*>(child)->GetResult();
            deleted += result ? result->DeleteContent(Saturate(a), Saturate(rangeEnd - a), removed) : 0;
            break;
        }
        deleted += l;
        remaining -= std::min(remaining, l);
        // A hidden run now fills this slot and must not be visited again.
        if (ObjectDeleted(i, removed))
            ++i;
        // The report brings down the offsets of what follows. A child without length changes no
        // total, so offsets are only reset.
        if (l)
            ContentLengthChanged(Saturate(a), -static_cast<int64_t>(l), true, false);
        else
            ResetOffset();
    }
    return Saturate(deleted);
}

// Divides the paragraph at a glyph offset and returns the new second half, which stands right
// behind this one in the same container; null if the parent is no such container. With
// afterObject, that child and those before it stay in the first half, which matters when
// zero-length children share the offset.
Paragraph1* Paragraph1::Split(uint32_t offset, BaseChildObject1* afterObject)
{
    auto* container = dynamic_cast<DocumentObjectContainer1*>(GetParent());
    if (!container)
        return nullptr;
    int32_t myIndex = container->GetObjectIndex(this);
    Paragraph1* next = container->NewParagraphEx(static_cast<uint32_t>(myIndex + 1), m_bHasEndMarker);
    Ref<CopyParams> params = CopyParams::Create(false, false, false, true);
    params->m_bCopyParent = false;
    // Has to run before the lines below: the copy hands the mark's revision info to the second
    // half while this paragraph still has it, and its end marker flag must be read before it is
    // forced on here. A paragraph without a marker thus gives a first half with one and a second
    // half without.
    Copy_(*next, params.get());
    m_bHasEndMarker = true;
    // The mark read with the file ends the second half.
    m_pMarkInsertInfo = nullptr;
    m_pMarkDeleteInfo = nullptr;
    // The split child: the first whose range holds the offset, or a
    // zero-length one standing at it.
    uint32_t count = GetChildSlotCount();
    // Stays at count when no child holds the offset, as at the end of the text; then nothing moves
    // and the second half has no children.
    uint32_t splitIndex = count;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetChildSlot(i);
        if (!child)
            continue;
        uint32_t o = child->GetGlyphOffset();
        uint32_t l = child->GetGlyphLength();
        if ((o <= offset && offset - o < l) || (l == 0 && o == offset)) {
            splitIndex = i;
            break;
        }
    }
    if (splitIndex < count) {
        int32_t afterIndex = afterObject ? GetObjectIndex(afterObject) : -1;
        BaseChildObject1* child = GetChildSlot(splitIndex);
        uint32_t o = child->GetGlyphOffset();
        // By default the split child stays whole in the first half and moving begins behind it.
        // That also covers an object that starts before the offset and cannot be divided.
        uint32_t first = splitIndex + 1;
        std::vector<RefPtr<BaseChildObject1>> moving;
        RefPtr<Quv_Field> linkTail;
        if (o < offset && child->IsKind(NodeKind::TextRun)) {
            moving.push_back(static_cast<TextRun*>(child)->Split(offset - o));
        } else if (o < offset && child->IsKind(NodeKind::Field)
            && (linkTail = static_cast<Quv_Field*>(child)->SplitLinkAt(offset - o))) {
            // A break inside a link leaves a link on each side.
            moving.push_back(std::move(linkTail));
        } else if (o == offset && static_cast<int32_t>(splitIndex) > afterIndex) {
            // The child begins exactly at the offset and is not held back by afterObject, so it
            // moves whole.
            first = splitIndex;
        }
        first = std::max<int64_t>(first, afterIndex + 1);
        // The index stays fixed, since each removal brings the next child into it. The list holds
        // the references while the children are in neither paragraph. Splitting "abcd" plus a
        // field at offset 2 moves "cd" first and then the field.
        while (GetChildSlotCount() > first)
            moving.push_back(RemoveObject(first));
        // Insert in order at the start of the new paragraph.
        uint32_t at = 0;
        for (RefPtr<BaseChildObject1>& node : moving)
            next->AddObject_(std::move(node), at++);
    }
    // Both halves measure afresh (the new one holds caches copied from
    // this one); the report clears what follows.
    DoClearCache();
    next->DoClearCache();
    container->ChildrenLengthChanged({ this, next }, offset, false, false);
    return next;
}

void Paragraph1::SetTextStyle(uint32_t start, uint32_t count, const CharacterStyle* style, bool overwriteAll)
{
    uint64_t end = static_cast<uint64_t>(start) + count;
    for (uint32_t i = 0; i < GetChildSlotCount(); ++i) {
        BaseChildObject1* child = GetChildSlot(i);
        if (!child)
            continue;
        uint64_t a = child->GetGlyphOffset();
        // The exception lets a style be set with a count of 0 on an empty run standing at the
        // start offset.
        if (a >= end && !(count == 0 && a == start && child->GetGlyphLength() == 0))
            break;
        // The part before the range keeps its look; the tail is the next child and is styled on
        // the next turn.
        if (SplitRunAt(i, start))
            continue;
        if (a < start)
            continue;
        // The child keeps the front part when it is cut here, so the style below reaches only text
        // inside the range.
        if (end <= UINT32_MAX)
            SplitRunAt(i, static_cast<uint32_t>(end));
        if (child->IsKind(NodeKind::TextRun))
            static_cast<TextRun*>(child)->ModifyStyle(style, overwriteAll);
        else if (child->IsKind(NodeKind::Field) && a < end && static_cast<Quv_Field*>(child)->GetCheckBox())
            static_cast<Quv_Field*>(child)->ModifyCheckBoxStyle(style, overwriteAll);
    }
    if (m_bHasEndMarker) {
        // The marker is the last glyph: for a paragraph at 10 with length 6 it is at 15. A range
        // from 10 with end 15 leaves it alone, end 16 styles it, and a range that starts at 12
        // does not style it whatever its end.
        uint64_t mark = static_cast<uint64_t>(GetGlyphOffset()) + GetGlyphLength() - 1;
        // Only a range through the mark itself styles the mark.
        if (GetGlyphOffset() >= start && end > mark)
            ModifyInitialCharacterStyle(style, overwriteAll);
    }
}

void Paragraph1::SetFullTextStyle(const CharacterStyle* style)
{
    // The length includes the end marker, so the marker's style is changed along with the text.
    SetTextStyle(GetGlyphOffset(), GetGlyphLength(), style, false);
}

// ---- Formatting ----

ParagraphStyleBase* Paragraph1::GetOrCreateParagraphStyle()
{
    // The document is asked first, so that it can supply its own kind of style; a paragraph
    // without a document, or a document that supplies none, gets the general one.
    if (!m_pParagraphStyle) {
        DocumentBase* document = GetDocument();
        RefPtr<ParagraphStyleBase> style = document ? document->CreateParagraphStyle() : nullptr;
        SetParagraphStyle_(style ? std::move(style) : RefPtr<ParagraphStyleBase>(DocumentParagraphStyle::Create()));
    }
    return m_pParagraphStyle.get();
}

// Takes the style object itself, not a copy, and makes this paragraph its owner. A style that
// belongs to another paragraph has to be cloned first, as Copy_ does.
void Paragraph1::SetParagraphStyle_(RefPtr<ParagraphStyleBase> style)
{
    m_pParagraphStyle = std::move(style);
    if (m_pParagraphStyle)
        m_pParagraphStyle->SetOwner(this);
}

CharacterStyle* Paragraph1::GetOrCreateCharacterStyle()
{
    if (!m_pCharacterStyle)
        m_pCharacterStyle = CharacterStyle::Create(this);
    return m_pCharacterStyle.get();
}

CharacterStyle* Paragraph1::GetOrCreateInitialCharacterStyle()
{
    if (!m_pInitialCharacterStyle)
        m_pInitialCharacterStyle = CharacterStyle::Create(this);
    return m_pInitialCharacterStyle.get();
}

void Paragraph1::SetInitialCharacterStyleClone(const CharacterStyle* style)
{
    // Cloned so that later changes to the caller's style do not show here; null drops the present
    // one.
    m_pInitialCharacterStyle = style ? RefPtr<CharacterStyle>(style->Clone()) : nullptr;
    if (m_pInitialCharacterStyle)
        m_pInitialCharacterStyle->SetOwner(this);
}

void Paragraph1::ModifyInitialCharacterStyle(const CharacterStyle* style, bool overwriteAll)
{
    if (style)
        GetOrCreateInitialCharacterStyle()->ModifyStyle(style, overwriteAll);
}

RefPtr<CharacterStyle> Paragraph1::CreateMarkStyle() const
{
    // Without an initial style there is no mark style, even if the paragraph has a character
    // style.
    if (!m_pInitialCharacterStyle)
        return nullptr;
    // Works on a clone, so that the named style filled in below does not end up in the stored
    // initial style. A named style that the clone already has is kept.
    Ref<CharacterStyle> mark = m_pInitialCharacterStyle->Clone();
    mark->SetOwner(const_cast<Paragraph1*>(this));
    if (!mark->GetParentNamedStyle() && m_pCharacterStyle && m_pCharacterStyle->GetParentNamedStyle())
        mark->SetParentNamedStyle(m_pCharacterStyle->GetParentNamedStyle());
    return mark;
}

CharacterStyle* Paragraph1::GetInheritedCharacterStyle() const
{
    const BaseChildObject1* at = this;
    // Bounded: a tree is no deeper than this in any file we read.
    for (int depth = 0; depth < 256; ++depth) {
        // The cast relies on at being a paragraph in each round: it starts as this one and is
        // replaced only after host has passed IsParagraph.
        auto* paragraph = static_cast<const Paragraph1*>(at);
        if (paragraph->m_pCharacterStyle)
            return paragraph->m_pCharacterStyle.get();
        BaseChildObject1* content = at->GetParent();
        // Only a field's content passes the search on to the paragraph around it. In any other
        // parent, such as a table cell, the search ends without a style.
        if (!content || !content->IsKind(NodeKind::FieldContent))
            return nullptr;
        // The field may sit inside another object of its paragraph.
        BaseChildObject1* host = content->GetParent();
        for (int up = 0; host && !host->IsParagraph() && up < 16; ++up)
            host = host->GetParent();
        if (!host || !host->IsParagraph())
            return nullptr;
        at = host;
    }
    return nullptr;
}

double Paragraph1::GetLargestFontSize() const
{
    double largest = 0;
    for (uint32_t i = 0; i < GetChildSlotCount(); ++i) {
        auto* run = dynamic_cast<TextRunBase*>(GetChildSlot(i));
        if (!run)
            continue;
        // The run's own style decides if there is one, then the paragraph's character style, then
        // the office default. Only direct children are measured, so text within a field does not
        // count, and a paragraph without runs gives 0.
        double size = run->GetCharacterStyle() ? run->GetCharacterStyle()->GetFontSize() : 0;
        if (!run->GetCharacterStyle() && m_pCharacterStyle)
            size = m_pCharacterStyle->GetFontSize();
        if (!run->GetCharacterStyle() && !m_pCharacterStyle)
            size = OfficeDefaults::GetOfficeDefaults()->GetFontSize();
        largest = std::max(largest, size);
    }
    return largest;
}

// ---- Copy and node form ----

void Paragraph1::Copy_(BaseChildObject1& destination, const CopyParams* params)
{
    DocumentObject1::Copy_(destination, params);
    auto* target = dynamic_cast<Paragraph1*>(&destination);
    if (!target)
        return;
    // The mark's revision info is shared with the target, not cloned, and is handed over even when
    // the params leave out styles.
    target->m_pMarkInsertInfo = m_pMarkInsertInfo;
    target->m_pMarkDeleteInfo = m_pMarkDeleteInfo;
    // Leaving out styles also leaves the target's end marker flag as it was, since that is copied
    // last.
    if (params && !params->m_copyStyle)
        return;
    target->m_pFormerParagraphStyle
        = m_pFormerParagraphStyle ? RefPtr<ParagraphStyleBase>(m_pFormerParagraphStyle->Clone()) : nullptr;
    // Each half of such a copy must be free to change its own style, hence the clone; the setter
    // makes the target its owner.
    target->SetParagraphStyle_(m_pParagraphStyle ? RefPtr<ParagraphStyleBase>(m_pParagraphStyle->Clone()) : nullptr);
    target->m_pCharacterStyle = m_pCharacterStyle ? RefPtr<CharacterStyle>(m_pCharacterStyle->Clone()) : nullptr;
    if (target->m_pCharacterStyle)
        target->m_pCharacterStyle->SetOwner(target);
    target->SetInitialCharacterStyleClone(m_pInitialCharacterStyle.get());
    target->m_bHasEndMarker = m_bHasEndMarker;
}

uint32_t Paragraph1::GetLength(DocSerializeHelper& context)
{
    // The 2 bytes are the flag for a style and the end marker flag, which Write puts out around
    // the optional style. Without a style the size is the base part plus 2.
    uint64_t length = static_cast<uint64_t>(BaseChildObject1::GetLength(context)) + 2;
    if (m_pParagraphStyle)
        length += m_pParagraphStyle->GetLength(&context);
    return Saturate(length);
}

bool Paragraph1::Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context)
{
    if (!BaseChildObject1::Write(stream, context) || !MobileHelperBinary::WriteByte(&stream, m_pParagraphStyle ? 1 : 0))
        return false;
    if (m_pParagraphStyle && !m_pParagraphStyle->Write(stream, &context))
        return false;
    return MobileHelperBinary::WriteByte(&stream, m_bHasEndMarker ? 1 : 0);
}

bool Paragraph1::Read(BaseBinaryInputStream& stream, DocSerializeHelper& context)
{
    uint8_t hasStyle = 0;
    if (!BaseChildObject1::Read(stream, context) || !MobileHelperBinary::ReadByte(&stream, &hasStyle))
        return false;
    // The style is read into a new object and attached only when complete, so a failed read does
    // not replace the paragraph's present style.
    if (hasStyle) {
        DocumentBase* document = context.GetDocument();
        RefPtr<ParagraphStyleBase> style = document ? document->CreateParagraphStyle() : nullptr;
        if (!style)
            style = DocumentParagraphStyle::Create();
        style->SetOwner(this);
        if (!style->Read(stream, &context))
            return false;
        SetParagraphStyle_(std::move(style));
    }
    uint8_t mark = 0;
    if (!MobileHelperBinary::ReadByte(&stream, &mark))
        return false;
    // Any value other than 0 counts as a marker, though Write puts out only 0 or 1.
    m_bHasEndMarker = mark != 0;
    return true;
}

void Paragraph1::LowLevelInsertObjectContent(const DocumentPosition& position, RefPtr<Object>)
{
    BaseChildObject1* parent = GetParent();
    // The last paragraph of a table cell gets no new element here, and neither does one without an
    // end marker or outside a document content. The base call at the end runs in all these cases.
    bool lastInCell = parent && parent->IsKind(NodeKind::TableCell) && IsLastObjectInParent();
    DocumentContent* content = GetDocumentContent();
    if (!lastInCell && content) {
        if (m_bHasEndMarker) {
            RefPtr<Object> made = content->LowLevelCreateParagraph(this, position);
            if (made)
                SetDOCXDocumentObject(made.get());
        }
    }
    BaseChildObject1::LowLevelInsertObjectContent(position, nullptr);
}

// ---- Style records ----

void Paragraph1::CopyParagraphStyles(const DocumentPosition&, const DocumentPosition&, NodeList& records)
{
    // The length goes into the record because the text may be divided differently when the style
    // is put back; SetParagraphStyles counts against it.
    Ref<Paragraph1Placeholder> record = Paragraph1Placeholder::Create();
    record->SetStyleClone(m_pParagraphStyle.get());
    record->SetRecordedLength(GetGlyphLength());
    records.push_back(std::move(record));
}

void Paragraph1::SetParagraphStyles(
    const DocumentPosition&, const DocumentPosition&, const NodeList& records, uint32_t& index, uint32_t& consumed)
{
    if (index >= records.size())
        return;
    BaseChildObject1* entry = records[index].get();
    // An entry of another kind is stepped over and this paragraph keeps its style; the count
    // starts again with the next record.
    if (!entry || !entry->IsKind(NodeKind::ParagraphPlaceholder)) {
        ++index;
        consumed = 0;
        return;
    }
    auto* record = static_cast<Paragraph1Placeholder*>(entry);
    ParagraphStyleBase* style = record->GetStyle();
    // The backing gets the recorded style before the tree takes its clone. A record without a
    // style clears the paragraph's.
    if (DocumentBase* document = GetDocument())
        document->LowLevelSetParagraphStyle(*this, style, true);
    SetParagraphStyle_(style ? RefPtr<ParagraphStyleBase>(style->Clone()) : nullptr);
    // One record can serve several paragraphs until their lengths add up to the recorded one. For
    // a record of 10 and paragraphs of 4 and 6, the first leaves consumed at 4 and the index in
    // place; the second reaches 10, so the index moves on and consumed returns to 0.
    uint64_t used = static_cast<uint64_t>(consumed) + GetGlyphLength();
    if (used >= record->GetRecordedLength()) {
        consumed = 0;
        ++index;
    } else {
        consumed = static_cast<uint32_t>(used);
    }
}

} // namespace kelmo
