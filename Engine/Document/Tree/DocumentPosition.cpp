/*
 * Keeps a place in the glyph stream as a start node plus a signed offset from it, and answers what
 * lies there. The two add up to one glyph offset, so the start can be changed for an ancestor
 * without moving the position. Lookups go down from the top-level parent by that glyph offset and
 * remember the paragraph and tables found; moves then drop remembered nodes that no longer hold
 * the offset. Word, sentence and paragraph moves step glyph by glyph with the tests, and ranges
 * are built by walking clones, so the position itself stays put.
 */
#include "Engine/Document/Tree/DocumentPosition.h"

#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>

namespace kelmo {

namespace {

// One slot per nesting level up to this, then the innermost table's; deeper
// levels are looked up without caching.
constexpr uint32_t kCachedTableLevels = 16;

uint32_t TableSlot(uint32_t level)
{
    return level == BaseChildObject1::kInnermostTable ? kCachedTableLevels : level;
}

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

DocumentPosition::DocumentPosition(BaseChildObject1* start, int32_t offset) : m_start(start), m_lOffset(offset) { }

DocumentPosition::~DocumentPosition() = default;

Ref<DocumentPosition> DocumentPosition::Clone() const
{
    // The caches are left behind, so the clone finds its own paragraph and tables at its first
    // lookup.
    Ref<DocumentPosition> copy = Create(m_start, m_lOffset);
    copy->m_uiTableLevel = m_uiTableLevel;
    copy->m_bAllowOutsideDocument = m_bAllowOutsideDocument;
    copy->m_pAfterParagraphObject = m_pAfterParagraphObject;
    copy->m_bSkipZeroLengthObjects = m_bSkipZeroLengthObjects;
    return copy;
}

Ref<DocumentPosition> DocumentPosition::CloneRelativeToTopLevelParent() const
{
    Ref<DocumentPosition> copy = Clone();
    copy->StartRelativeToTopLevelParent();
    return copy;
}

void DocumentPosition::Copy(const DocumentPosition& other)
{
    ClearCache();
    m_start = other.m_start;
    m_lOffset = other.m_lOffset;
    // The caches can come along because both positions now stand at the same glyph offset.
    m_pParagraphCache = other.m_pParagraphCache;
    m_tablesCache = other.m_tablesCache;
    m_tablesCacheFilled = other.m_tablesCacheFilled;
    m_bAllowOutsideDocument = other.m_bAllowOutsideDocument;
}

Ref<DocumentPosition> DocumentPosition::NewDocumentPosition(int32_t delta, int outside) const
{
    Ref<DocumentPosition> copy = Clone();
    // Only 0 and 1 override the setting; with another value the copy keeps the one it was cloned
    // with.
    if (outside == 0 || outside == 1)
        copy->m_bAllowOutsideDocument = outside == 1;
    copy->Move(delta);
    return copy;
}

void DocumentPosition::SetAfterParagraphObject(ParagraphObject* object)
{
    m_pAfterParagraphObject = object;
}

void DocumentPosition::ClearCache()
{
    // Meant for changes of start or offset that do not go through Move, which drops only the nodes
    // the position has left.
    m_pParagraphCache = nullptr;
    m_tablesCache.clear();
    m_tablesCacheFilled.clear();
}

int64_t DocumentPosition::GetGlyphOffset() const
{
    // Added in 64 bits. The sum can be negative, as the offset is signed, so lookups test for that
    // before they cast to unsigned.
    return static_cast<int64_t>(m_start ? m_start->GetGlyphOffset() : 0) + m_lOffset;
}

uint32_t DocumentPosition::GetDOCOffsetEx(bool) const
{
    BaseChildObject1* top = GetTopLevelParent();
    if (!top || !top->IsKind(NodeKind::DocumentContent))
        return 0;
    // A position before the stream counts as glyph 0, since the conversion takes an unsigned
    // offset.
    int64_t offset = std::max<int64_t>(0, GetGlyphOffset());
    return top->GetDOCOffset() + top->GlyphOffsetToDOCOffsetRelative(static_cast<uint32_t>(offset));
}

BaseChildObject1* DocumentPosition::GetTopLevelParent() const
{
    return m_start ? m_start->GetTopLevelParent_() : nullptr;
}

DocumentBase* DocumentPosition::GetDocument() const
{
    BaseChildObject1* top = GetTopLevelParent();
    return top ? top->GetDocument() : nullptr;
}

uint32_t DocumentPosition::StreamLength() const
{
    BaseChildObject1* top = GetTopLevelParent();
    return top ? top->GetGlyphLength() : 0;
}

char16_t DocumentPosition::CharacterAt(int64_t offset) const
{
    BaseChildObject1* top = GetTopLevelParent();
    // Off either end the answer is 0, which CharIsSpace counts as a space, so the edges of the
    // stream bound words like any blank.
    if (!top || offset < 0 || offset >= top->GetGlyphLength())
        return 0;
    return top->GetCharacterAtOffset(static_cast<uint32_t>(offset));
}

// ---- Moves ----

void DocumentPosition::DropCachesOutside()
{
    // A cached node is kept while the offset lies in its half-open range: a paragraph at 10 with 5
    // glyphs stays for offset 14 and is dropped at 15. An empty paragraph holds no offset and is
    // dropped after any move.
    int64_t offset = GetGlyphOffset();
    if (m_pParagraphCache) {
        int64_t start = m_pParagraphCache->GetGlyphOffset();
        if (offset < start || offset >= start + m_pParagraphCache->GetGlyphLength())
            m_pParagraphCache = nullptr;
    }
    for (size_t i = 0; i < m_tablesCache.size(); ++i) {
        Table1* table = m_tablesCache[i].get();
        if (!table)
            continue;
        int64_t start = table->GetGlyphOffset();
        if (offset < start || offset >= start + table->GetGlyphLength()) {
            // Pointer and flag are reset together: GetTable_ trusts the flag and would answer null
            // for a slot that is still marked filled.
            m_tablesCache[i] = nullptr;
            m_tablesCacheFilled[i] = false;
        }
    }
}

void DocumentPosition::Move(int32_t delta)
{
    if (!m_start)
        return;
    if (delta >= 0) {
        // A forward step keeps the start node even when the offset runs past its end; the glyph
        // offset is still right, and only that is used for lookups from the top.
        m_lOffset = ClampToInt32(static_cast<int64_t>(m_lOffset) + delta);
        // Still inside the paragraph found last: inside the stream too, and
        // the stream's length (a sum over the whole top level) is not
        // needed.
        bool inside = false;
        if (m_pParagraphCache) {
            int64_t start = m_pParagraphCache->GetGlyphOffset();
            int64_t offset = GetGlyphOffset();
            inside = offset >= start && offset < start + m_pParagraphCache->GetGlyphLength();
        }
        if (!m_bAllowOutsideDocument && !inside) {
            BaseChildObject1* top = GetTopLevelParent();
            uint32_t length = top->GetGlyphLength();
            // An offset equal to the length is allowed, one past the last glyph. In a stream of 20
            // glyphs that starts at 0, a move from 18 by 5 reaches 23 and is set back to 20,
            // relative to the top-level parent.
            if (GetGlyphOffset() > length) {
                m_start = top;
                m_lOffset = ClampToInt32(static_cast<int64_t>(length) - top->GetGlyphOffset());
            }
        }
    } else {
        // Negated in 64 bits, because the smallest 32-bit value has no positive counterpart in 32
        // bits.
        int64_t back = -static_cast<int64_t>(delta);
        // Climbs until the offset within the start covers the step. From offset 2 in a paragraph
        // at glyph 10, going back 5 first turns into offset 12 in a parent at glyph 0, then
        // becomes 7.
        while (m_lOffset < back && !m_start->IsTopLevelParent())
            StartRelativeToParent();
        int64_t moved = static_cast<int64_t>(m_lOffset) + delta;
        // A step that would pass glyph 0 stops there: the offset becomes the negative of the
        // start's own glyph offset, so that the two add up to 0.
        if (!m_bAllowOutsideDocument && GetGlyphOffset() + delta < 0)
            moved = -static_cast<int64_t>(m_start->GetGlyphOffset());
        m_lOffset = ClampToInt32(moved);
    }
    // Has to come last, since it compares the cached nodes with the final offset.
    DropCachesOutside();
}

void DocumentPosition::MoveTo(uint32_t offset)
{
    StartRelativeToTopLevelParent();
    // Changing the start to the top leaves the glyph offset alone, so when the target is already
    // reached the caches still hold. The target is not limited to the stream, whatever the setting
    // for positions outside it.
    if (m_start && GetGlyphOffset() != offset) {
        m_lOffset = ClampToInt32(static_cast<int64_t>(offset) - m_start->GetGlyphOffset());
        ClearCache();
    }
}

void DocumentPosition::MoveToStart()
{
    if (!m_start)
        return;
    if (!m_start->IsKind(NodeKind::DocumentContent)) {
        // A section is passed over in favour of the top-level parent, so the move goes to the
        // start of the whole content and not of one section. Another kind of container keeps the
        // position within itself.
        BaseChildObject1* container = m_start->GetTopLevelContainer();
        if (!container || container->IsKind(NodeKind::Section))
            container = m_start->GetTopLevelParent_();
        m_start = container;
    }
    m_lOffset = 0;
    ClearCache();
}

void DocumentPosition::MoveToEnd()
{
    if (!m_start)
        return;
    m_start = m_start->GetTopLevelParent_();
    // Goes down through the last children, so the start becomes the deepest last block. It stops
    // above paragraph objects and above an empty last child, which has no glyph to stand on.
    while (m_start->GetChildSlotCount() > 0) {
        BaseChildObject1* last = m_start->GetChildSlot(m_start->GetChildSlotCount() - 1);
        if (!last || last->GetGlyphLength() == 0 || dynamic_cast<ParagraphObject*>(last))
            break;
        m_start = last;
    }
    // Stands on the last glyph, not after it, which is where IsAtEndOfDocument begins to hold.
    m_lOffset = ClampToInt32(static_cast<int64_t>(m_start->GetGlyphLength()) - 1);
    ClearCache();
}

void DocumentPosition::LimitToEndOfDocument()
{
    // In a stream of 20 glyphs offset 19 is left alone, while 20 is already beyond the end and is
    // brought back.
    if (IsBeyondEndOfDocument())
        MoveToEnd();
}

void DocumentPosition::StartRelativeToParent()
{
    if (!m_start || m_start->IsKind(NodeKind::DocumentContent) || !m_start->GetParent() || m_start->IsTopLevelParent())
        return;
    BaseChildObject1* parent = m_start->GetParent();
    // Keeps the glyph offset: offset 4 in a paragraph at 30 becomes offset 24 in a parent at 10,
    // and both mean glyph 34. Caches therefore need no clearing here.
    m_lOffset = ClampToInt32(
        static_cast<int64_t>(m_lOffset) + m_start->GetGlyphOffset() - static_cast<int64_t>(parent->GetGlyphOffset()));
    m_start = parent;
}

void DocumentPosition::StartRelativeToTopLevelParent()
{
    while (m_start && !m_start->IsTopLevelParent())
        StartRelativeToParent();
}

// ---- Words ----

bool DocumentPosition::CharIsSpace(char16_t code, bool strict)
{
    // These codes part words in both modes. Code 0 is also what CharacterAt gives outside the
    // stream; 0x2002 and 0x2003 are the en and em space.
    switch (code) {
    case 0:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 32:
    case 0x2002:
    case 0x2003:
        return true;
    default:
        break;
    }
    // Without strict, punctuation belongs to the word it touches: "well-known" is one word, while
    // strict splits it at the hyphen.
    if (!strict)
        return false;
    if (code <= 127)
        return !((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9'));
    return !(Unicode::IsLetter(code) || Unicode::IsDigit(code));
}

bool DocumentPosition::IsAtStartOfWord(bool strict) const
{
    int64_t offset = GetGlyphOffset();
    if (CharIsSpace(CharacterAt(offset), strict))
        return false;
    // Offset 0 needs no blank before it. In "ab cd" the starts are offsets 0 and 3.
    return offset == 0 || CharIsSpace(CharacterAt(offset - 1), strict);
}

bool DocumentPosition::IsAtEndOfWord(bool strict) const
{
    int64_t offset = GetGlyphOffset();
    if (offset <= 0)
        return false;
    // Past the last glyph a word always counts as ended, even when that glyph is a space.
    if (offset >= StreamLength())
        return true;
    // The glyph before must not be a blank, or each place in a run of spaces would be a word end.
    // Punctuation is not in this list, so strict finds two ends in "a, b", at offsets 1 and 2,
    // where the loose test finds only 2.
    switch (CharacterAt(offset - 1)) {
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 32:
    case 0x2002:
    case 0x2003:
        return false;
    default:
        break;
    }
    return CharIsSpace(CharacterAt(offset), strict);
}

bool DocumentPosition::IsAtEndOfSentence() const
{
    if (IsAtEndOfDocument() || IsAtEndOfParagraph())
        return true;
    const int64_t offset = GetGlyphOffset();
    // The position is just after the period, and a blank must follow: in "3.14" the place after
    // the period is no word end, so the sentence goes on. Other closing marks, such as a question
    // mark, do not end a sentence.
    return offset > 0 && CharacterAt(offset - 1) == u'.' && IsAtEndOfWord(false);
}

bool DocumentPosition::IsAtStartOfSentence() const
{
    if (IsAtStartOfDocument() || IsAtStartOfParagraph())
        return true;
    // Paragraph and document starts were answered above, so here a word must begin and the last
    // glyph before the blanks must be a period.
    return IsAtStartOfWord(false) && previousNonWhitespaceCharacterIsPeriod();
}

bool DocumentPosition::previousNonWhitespaceCharacterIsPeriod() const
{
    int64_t offset = GetGlyphOffset() - 1;
    if (offset < 0)
        return false;
    // Stops at glyph 0 even if that is a blank, which then fails the comparison with the period.
    while (offset > 0 && CharIsSpace(CharacterAt(offset), false))
        --offset;
    return CharacterAt(offset) == u'.';
}

void DocumentPosition::MoveToSentenceEnd(bool backward)
{
    // Each step moves one glyph toward an end of the document, where the
    // test holds, so the walk ends.
    if (backward) {
        while (!IsAtStartOfSentence() && GetGlyphOffset() > 0)
            Move(-1);
    } else {
        int64_t last = -1;
        // Comparing with the previous offset ends the loop when Move could not advance.
        while (!IsAtEndOfSentence() && GetGlyphOffset() != last) {
            last = GetGlyphOffset();
            Move(1);
        }
    }
}

bool DocumentPosition::IsInWord(bool preferStart, bool strict) const
{
    int64_t offset = GetGlyphOffset();
    bool c = CharIsSpace(CharacterAt(offset), strict);
    // Glyph 0 has no glyph before it, so it can only be the start of a word, never its end.
    if (offset <= 0)
        return preferStart && !c;
    bool p = CharIsSpace(CharacterAt(offset - 1), strict);
    if (!c && !p)
        return true;
    // At the edge of a word the caller's preference decides. In "ab cd" offset 3, the start of
    // "cd", counts only with preferStart, and offset 2, just after "ab", only without it.
    if (p && !c)
        return preferStart;
    if (c && !p)
        return !preferStart;
    return false;
}

bool DocumentPosition::MoveToWordEnd(bool toStart)
{
    if (toStart) {
        // From a blank this walks back over the gap to the start of the word before it. A false
        // answer means the document's start came first; the position has been moved there all the
        // same.
        while (!IsAtStartOfWord(false)) {
            if (IsAtStartOfDocument() || GetGlyphOffset() < 0)
                return false;
            Move(-1);
        }
        return true;
    }
    while (!IsAtEndOfWord(false)) {
        if (IsAtEndOfDocument())
            return false;
        Move(1);
    }
    return true;
}

int64_t DocumentPosition::MoveWord(int32_t count, bool toStart)
{
    int64_t before = GetGlyphOffset();
    // First lines up with a word edge, whichever way count points. That move does not count as a
    // word but is part of the returned distance.
    MoveToWordEnd(toStart);
    int32_t step = count >= 0 ? 1 : -1;
    for (int64_t words = 0; words < std::abs(static_cast<int64_t>(count));) {
        // Runs out at the document's edge, so fewer words than asked may be passed and the caller
        // can tell only by the distance.
        if (step > 0 ? IsAtEndOfDocument() : IsAtStartOfDocument())
            break;
        Move(step);
        // Paragraph edges count as words too. In "ab cd ef", count 1 with toStart from offset 1
        // goes back to 0 and on to 3, and the answer is 2.
        bool boundary = toStart ? (IsAtStartOfWord(false) || IsAtStartOfParagraph())
                                : (IsAtEndOfWord(false) || IsAtEndOfParagraph());
        if (boundary)
            ++words;
    }
    return GetGlyphOffset() - before;
}

int64_t DocumentPosition::MoveWordBoundary(bool forward)
{
    int64_t before = GetGlyphOffset();
    while (forward ? !IsAtEndOfDocument() : !IsAtStartOfDocument()) {
        // Moves before it tests, so a position already on a boundary goes on to the next one. Word
        // starts and paragraph edges stop it in both directions; word ends do not. The answer is
        // negative when going back.
        Move(forward ? 1 : -1);
        if (IsAtStartOfWord(false) || IsAtStartOfParagraph() || IsAtEndOfParagraph())
            break;
    }
    return GetGlyphOffset() - before;
}

void DocumentPosition::MoveToParagraphEnd(bool toStart)
{
    if (toStart) {
        while (!IsAtStartOfParagraph() && !IsAtStartOfDocument())
            Move(-1);
        return;
    }
    // The end is the place of the paragraph's mark, not the one after it, as IsAtEndOfParagraph
    // tells it.
    while (!IsAtEndOfParagraph() && !IsAtEndOfDocument())
        Move(1);
}

// ---- Ranges ----

namespace {

RefPtr<DocumentRange> RangeBetween(DocumentPosition& from, DocumentPosition& to)
{
    // Both offsets of a range count from one start node. Clones of one position can end with
    // different starts, because moving back may climb to a parent; both are then counted from the
    // top-level parent.
    if (from.GetStart() == to.GetStart())
        return DocumentRange::Create(from.GetStart(), from.GetOffsetFromStart(), to.GetOffsetFromStart());
    BaseChildObject1* top = from.GetTopLevelParent();
    return DocumentRange::Create(top, ClampToInt32(from.GetGlyphOffset() - top->GetGlyphOffset()),
        ClampToInt32(to.GetGlyphOffset() - top->GetGlyphOffset()));
}

} // namespace

RefPtr<DocumentRange> DocumentPosition::GetWordRange(bool preferStart, bool strict) const
{
    if (!m_start || !IsInWord(preferStart, strict))
        return nullptr;
    // Each end is walked on a clone of its own, so this position and its caches are not moved.
    Ref<DocumentPosition> from = Clone();
    from->MoveToWordEnd(true);
    Ref<DocumentPosition> to = Clone();
    to->MoveToWordEnd(false);
    return RangeBetween(*from, *to);
}

RefPtr<DocumentRange> DocumentPosition::GetParagraphRange() const
{
    if (!m_start)
        return nullptr;
    Ref<DocumentPosition> from = Clone();
    from->MoveToParagraphEnd(true);
    Ref<DocumentPosition> to = Clone();
    to->MoveToParagraphEnd(false);
    return RangeBetween(*from, *to);
}

RefPtr<DocumentRange> DocumentPosition::GetRangeToEndOfParagraph() const
{
    if (!m_start || IsAtEndOfDocument() || IsAtEndOfParagraph())
        return nullptr;
    // Looks into fields as well, so inside a field's content the range ends with the inner
    // paragraph.
    Paragraph1* paragraph = GetParagraphEx(true, true);
    if (!paragraph)
        return nullptr;
    BaseChildObject1* top = GetTopLevelParent();
    // The mark is left out: a paragraph at 10 with 6 glyphs ends at 15 when it has a mark and at
    // 16 when it has none.
    int64_t end = static_cast<int64_t>(paragraph->GetGlyphOffset()) + paragraph->GetGlyphLength()
        - (paragraph->HasEndMarker() ? 1 : 0);
    return DocumentRange::Create(
        top, ClampToInt32(GetGlyphOffset() - top->GetGlyphOffset()), ClampToInt32(end - top->GetGlyphOffset()));
}

RefPtr<DocumentRange> DocumentPosition::GetRangeFromStartOfParagraph() const
{
    // At the paragraph's start there is nothing before the position to cover, so there is no
    // range.
    if (!m_start || IsAtStartOfParagraph())
        return nullptr;
    Ref<DocumentPosition> from = Clone();
    from->MoveToParagraphEnd(true);
    BaseChildObject1* top = GetTopLevelParent();
    return DocumentRange::Create(top, ClampToInt32(from->GetGlyphOffset() - top->GetGlyphOffset()),
        ClampToInt32(GetGlyphOffset() - top->GetGlyphOffset()));
}

// ---- Lookups ----

Paragraph1* DocumentPosition::GetParagraph() const
{
    Paragraph1* paragraph = GetParagraphEx(false, m_bSkipZeroLengthObjects);
    // When empty paragraphs are to be skipped but nothing else is found, a second lookup accepts
    // an empty one.
    if (!paragraph && m_bSkipZeroLengthObjects)
        paragraph = GetParagraphEx(false, false);
    return paragraph;
}

Paragraph1* DocumentPosition::GetParagraphEx(bool intoFields, bool skip) const
{
    // The cache does not record which flags it was filled with, so the paragraph itself is
    // checked: whether it sits directly in field content must match intoFields, and whether it has
    // glyphs must match skip. Any mismatch costs a new lookup.
    if (m_pParagraphCache) {
        BaseChildObject1* parent = m_pParagraphCache->GetParent();
        bool inField = parent && parent->IsKind(NodeKind::FieldContent);
        bool nonEmpty = m_pParagraphCache->GetGlyphLength() != 0;
        if (inField == intoFields && nonEmpty == skip)
            return m_pParagraphCache.get();
        m_pParagraphCache = nullptr;
    }
    BaseChildObject1* top = GetTopLevelParent();
    int64_t offset = GetGlyphOffset();
    if (!top || offset < 0)
        return nullptr;
    Paragraph1* found = top->GetParagraphAtOffsetEx(static_cast<uint32_t>(offset), intoFields, skip ? 1 : 0);
    m_pParagraphCache = found;
    return found;
}

BaseChildObject1* DocumentPosition::GetParagraphObjectEx(bool intoFields, BaseChildObject1* after, bool skip) const
{
    int64_t offset = GetGlyphOffset();
    if (offset < 0)
        return nullptr;
    // The paragraph is always sought outside fields; the flag for going into fields is applied by
    // the paragraph's own search.
    Paragraph1* paragraph = GetParagraphEx(false, skip);
    if (!paragraph && skip)
        paragraph = GetParagraphEx(false, false);
    if (!paragraph)
        return nullptr;
    return paragraph->DoGetParagraphObjectAtOffsetEx(static_cast<uint32_t>(offset), intoFields, after, skip);
}

BaseChildObject1* DocumentPosition::GetParagraphObject() const
{
    BaseChildObject1* object = GetParagraphObjectEx(false, m_pAfterParagraphObject.get(), m_bSkipZeroLengthObjects);
    // The remembered object picks one among several at the same offset. If nothing follows it
    // here, the search is repeated without it.
    if (!object && m_pAfterParagraphObject)
        object = GetParagraphObjectEx(false, nullptr, m_bSkipZeroLengthObjects);
    return object;
}

BaseChildObject1* DocumentPosition::GetNonHiddenParagraphObject() const
{
    BaseChildObject1* object = GetParagraphObjectEx(false, nullptr, false);
    // Objects without glyphs share their offset with the next one, so one offset can hold several.
    // Passing the last find as after steps to the next of them until a visible one or none is
    // left.
    while (object && (object->IsKind(NodeKind::HiddenTextRun) || object->IsKind(NodeKind::DeletedContent)))
        object = GetParagraphObjectEx(false, object, false);
    return object;
}

TextRun* DocumentPosition::GetTextRunAtDocumentPosition() const
{
    BaseChildObject1* object = GetParagraphObjectEx(false, nullptr, false);
    // Steps through the objects at this offset in the same way, and answers null when none of them
    // is a text run.
    while (object && !object->IsKind(NodeKind::TextRun))
        object = GetParagraphObjectEx(false, object, false);
    return static_cast<TextRun*>(object);
}

HiddenTextRun* DocumentPosition::GetHiddenTextRunAtDocumentPosition() const
{
    BaseChildObject1* object = GetParagraphObjectEx(false, nullptr, false);
    while (object && !object->IsKind(NodeKind::HiddenTextRun))
        object = GetParagraphObjectEx(false, object, false);
    return static_cast<HiddenTextRun*>(object);
}

ObjectAnchor* DocumentPosition::GetObjectAnchorAtDocumentPosition() const
{
    BaseChildObject1* object = GetParagraphObjectEx(false, nullptr, true);
    return object && object->IsKind(NodeKind::ObjectAnchor) ? static_cast<ObjectAnchor*>(object) : nullptr;
}

InlineItem* DocumentPosition::GetInlineItemAtDocumentPosition() const
{
    BaseChildObject1* object = GetParagraphObject();
    return object && object->IsKind(NodeKind::InlineItem) ? static_cast<InlineItem*>(object) : nullptr;
}

Quv_Field* DocumentPosition::GetFieldAtDocumentPosition() const
{
    return GetFieldAtDocumentPositionEx(false, nullptr, m_bSkipZeroLengthObjects);
}

Quv_Field* DocumentPosition::GetFieldAtDocumentPositionEx(bool intoFields, BaseChildObject1* after, bool skip) const
{
    int64_t offset = GetGlyphOffset();
    // Unlike the object lookup, this one does not try again with empty paragraphs when skip is
    // set.
    Paragraph1* paragraph = GetParagraphEx(false, skip);
    if (!paragraph || offset < 0)
        return nullptr;
    return paragraph->DoGetFieldAtOffsetEx(static_cast<uint32_t>(offset), intoFields, after, skip);
}

Object* DocumentPosition::GetHyperlinkAtDocumentPosition() const
{
    // Starts inside the field contents and climbs through the parents, so with nested fields the
    // nearest one that has a hyperlink wins. The text run's own hyperlink is asked only when no
    // field gave one.
    for (BaseChildObject1* node = GetFieldAtDocumentPositionEx(true, nullptr, m_bSkipZeroLengthObjects); node;
         node = node->GetParent()) {
        if (node->IsKind(NodeKind::Field)) {
            if (auto* field = static_cast<Quv_Field*>(node); field->HasHyperlink())
                return field->GetHyperlink();
        }
    }
    TextRun* run = GetTextRunAtDocumentPosition();
    return run ? run->GetHyperlink() : nullptr;
}

Table1* DocumentPosition::GetTable_(uint32_t level) const
{
    BaseChildObject1* top = GetTopLevelParent();
    int64_t offset = GetGlyphOffset();
    if (!top || offset < 0)
        return nullptr;
    uint32_t slot = TableSlot(level);
    if (slot > kCachedTableLevels)
        return top->GetTableAtOffset(static_cast<uint32_t>(offset), level);
    // Sized at first use, and again after ClearCache has emptied both lists.
    if (m_tablesCache.size() <= kCachedTableLevels) {
        m_tablesCache.resize(kCachedTableLevels + 1);
        m_tablesCacheFilled.resize(kCachedTableLevels + 1, false);
    }
    // The flag is kept apart from the pointer so that an answer of no table is remembered too.
    if (!m_tablesCacheFilled[slot]) {
        m_tablesCache[slot] = top->GetTableAtOffset(static_cast<uint32_t>(offset), level);
        m_tablesCacheFilled[slot] = true;
    }
    return m_tablesCache[slot].get();
}

BaseChildObject1* DocumentPosition::GetDocumentObject(int32_t level) const
{
    Paragraph1* paragraph = GetParagraph();
    if (!paragraph)
        return nullptr;
    // A paragraph no deeper than level is the block itself; otherwise the block is the table one
    // level further in. For a paragraph at table level 2, level 0 answers the table of level 1.
    if (static_cast<int64_t>(paragraph->GetTableLevel()) <= level)
        return paragraph;
    return GetTable_(static_cast<uint32_t>(level) + 1);
}

BaseChildObject1* DocumentPosition::GetObjectAtLevel(int32_t level) const
{
    BaseChildObject1* object = nullptr;
    // A position that starts at a note works from the note's text, or from the note itself when it
    // has no text, instead of looking up a paragraph by offset.
    if (m_start && m_start->IsKind(NodeKind::FootEndNote)) {
        auto* note = static_cast<Note1*>(m_start);
        object = note->GetNoteText(false);
        if (!object)
            object = note;
    } else {
        object = GetParagraphEx(true, m_bSkipZeroLengthObjects);
    }
    // Climbs out of nested tables until the node is no deeper than asked; null if the parents run
    // out first.
    while (object && static_cast<int64_t>(object->GetTableLevel()) > level)
        object = object->GetParent();
    return object;
}

BaseChildObject1* DocumentPosition::GetSection() const
{
    if (!m_start)
        return nullptr;
    BaseChildObject1* node = m_start->GetTopLevelParentEx_(3);
    if (!node)
        return nullptr;
    if (node->IsKind(NodeKind::Section))
        return node;
    int64_t offset = GetGlyphOffset();
    if (offset < 0)
        return nullptr;
    BaseChildObject1* section = node->GetBaseChildObjectAtOffset_(static_cast<uint32_t>(offset));
    // A position at or past the end has no child at its offset, so it is given to the last one.
    if (!section && offset >= node->GetGlyphLength())
        section = node->GetLastObject();
    // The child found need not be a section, so its kind is checked before it is answered.
    return section && section->IsKind(NodeKind::Section) ? section : nullptr;
}

BaseChildObject1* DocumentPosition::GetTopLevelDocumentObjectContainer() const
{
    if (!m_start)
        return nullptr;
    // Document content holds the sections, so the one at the offset is looked up; other starts
    // find their container among their own ancestors.
    if (m_start->IsKind(NodeKind::DocumentContent))
        return GetSection();
    return m_start->GetTopLevelParentEx_(2 | 4);
}

BaseChildObject1* DocumentPosition::GetTopLevelParentEx(uint32_t flags) const
{
    // Tries the object at the position's table level, then the table of that level, then the
    // section; the first one found has its ancestors searched with the flags.
    if (BaseChildObject1* object = GetObjectAtLevel(m_uiTableLevel))
        return object->GetTopLevelParentEx_(flags);
    if (m_uiTableLevel >= 1) {
        if (Table1* table = GetTable_(static_cast<uint32_t>(m_uiTableLevel)))
            return table->GetTopLevelParentEx_(flags);
    }
    BaseChildObject1* section = GetSection();
    return section ? section->GetTopLevelParentEx_(flags) : nullptr;
}

CharacterStyle* DocumentPosition::GetCharacterStyle_() const
{
    // At a paragraph's start the glyph before belongs to another paragraph, so the style comes
    // from the text run here or from the paragraph's initial style.
    if (IsAtStartOfParagraph()) {
        if (TextRun* run = GetTextRunAtDocumentPosition())
            return run->GetCharacterStyleEx(true);
        Paragraph1* paragraph = GetParagraph();
        return paragraph ? paragraph->GetInitialCharacterStyle() : nullptr;
    }
    Ref<DocumentPosition> before = Clone();
    // Elsewhere the glyph before decides: at offset 5 it is the run that holds glyph 4. If that
    // glyph is not text there is no answer, and GetCharacterStyle looks further back.
    before->Move(-1);
    BaseChildObject1* object = before->GetParagraphObjectEx(false, nullptr, true);
    if (object && object->IsKind(NodeKind::TextRun))
        return static_cast<TextRun*>(object)->GetCharacterStyleEx(true);
    return nullptr;
}

CharacterStyle* DocumentPosition::GetCharacterStyle() const
{
    int64_t offset = GetGlyphOffset();
    if (offset < 0)
        return nullptr;
    Ref<DocumentPosition> probe = Clone();
    // Goes back a glyph at a time until some place gives a style. From offset 3 it tries 3, 2, 1
    // and 0 at most, so the loop ends even if Move stops moving.
    for (int64_t tries = 0; tries <= offset; ++tries) {
        if (CharacterStyle* style = probe->GetCharacterStyle_())
            return style;
        if (probe->GetGlyphOffset() <= 0)
            break;
        probe->Move(-1);
    }
    return nullptr;
}

void DocumentPosition::UpdateObjectNumber(uint32_t oldNumber, uint32_t, BaseChildObject1* newObject)
{
    // The cached paragraph is matched by object number, so it can be exchanged for its replacement
    // without a new lookup. It is let go when the replacement is not a paragraph.
    if (m_pParagraphCache && m_pParagraphCache->GetObjectNumber() == oldNumber)
        m_pParagraphCache = newObject && newObject->IsParagraph() ? static_cast<Paragraph1*>(newObject) : nullptr;
    for (RefPtr<Table1>& table : m_tablesCache) {
        if (table && table->GetObjectNumber() == oldNumber)
            table = newObject && newObject->IsTable() ? static_cast<Table1*>(newObject) : nullptr;
    }
}

// ---- Tests ----

bool DocumentPosition::IsAtEndOfDocument() const
{
    // Standing on the last glyph is already the end: offset 19 of 20. An empty stream is at its
    // end at offset 0, since the length is made signed before 1 is taken off.
    return GetGlyphOffset() >= static_cast<int64_t>(StreamLength()) - 1;
}

bool DocumentPosition::IsBeyondEndOfDocument() const
{
    return GetGlyphOffset() > static_cast<int64_t>(StreamLength()) - 1;
}

bool DocumentPosition::IsAtStartOfParagraph() const
{
    Paragraph1* paragraph = GetParagraph();
    return paragraph && paragraph->GetGlyphOffset() == GetGlyphOffset();
}

bool DocumentPosition::IsAtEndOfParagraph() const
{
    Paragraph1* paragraph = GetParagraph();
    // Holds on the mark itself: a paragraph at 10 with 6 glyphs ends at offset 15. A paragraph
    // without a mark has no such place.
    return paragraph && paragraph->HasEndMarker()
        && static_cast<int64_t>(paragraph->GetGlyphOffset()) + paragraph->GetGlyphLength() == GetGlyphOffset() + 1;
}

bool DocumentPosition::IsAtStartOfSection() const
{
    BaseChildObject1* section = GetSection();
    // Where no section is found, glyph 0 stands in for the section's start.
    return GetGlyphOffset() == (section ? section->GetGlyphOffset() : 0);
}

bool DocumentPosition::IsAtEndOfSection() const
{
    BaseChildObject1* section = GetSection();
    return section && GetGlyphOffset() == section->GetGlyphOffsetAfterContent();
}

bool DocumentPosition::IsAtStartOfCell() const
{
    Paragraph1* paragraph = GetParagraph();
    // The cell must be the paragraph's direct parent, so a paragraph in a nested table is tested
    // against the inner cell.
    BaseChildObject1* cell = paragraph ? paragraph->GetParent() : nullptr;
    return cell && cell->IsKind(NodeKind::TableCell) && GetGlyphOffset() == cell->GetGlyphOffset();
}

bool DocumentPosition::IsAtEndOfCell() const
{
    Paragraph1* paragraph = GetParagraph();
    BaseChildObject1* cell = paragraph ? paragraph->GetParent() : nullptr;
    // The cell's last glyph is its end: a cell at 20 with 8 glyphs ends at offset 27.
    return cell && cell->IsKind(NodeKind::TableCell)
        && GetGlyphOffset() + 1 == static_cast<int64_t>(cell->GetGlyphOffset()) + cell->GetGlyphLength();
}

bool DocumentPosition::IsAtEndOfRow() const
{
    BaseChildObject1* top = GetTopLevelParent();
    int64_t offset = GetGlyphOffset();
    if (!top || offset < 0)
        return false;
    // Looked up afresh: the innermost answer must not fill a level's slot.
    Table1* table = top->GetTableAtOffset(static_cast<uint32_t>(offset), BaseChildObject1::kInnermostTable);
    if (!table)
        return false;
    for (uint32_t i = 0; i < table->GetChildSlotCount(); ++i) {
        BaseChildObject1* row = table->GetChildSlot(i);
        // Compares with the last glyph of each row: a row at 40 with 8 glyphs ends at 47. Only
        // rows of the innermost table are tested.
        if (row && static_cast<int64_t>(row->GetGlyphOffset()) + row->GetGlyphLength() == offset + 1)
            return true;
    }
    return false;
}

bool DocumentPosition::IsAtStartOfTable() const
{
    // Level 0 means outside any table. Nested tables can start at the same glyph, so the
    // position's level says which of them is meant.
    if (m_uiTableLevel <= 0)
        return false;
    Table1* table = GetTable_(static_cast<uint32_t>(m_uiTableLevel));
    return table && table->GetGlyphOffset() == GetGlyphOffset();
}

bool DocumentPosition::IsInMainBody() const
{
    // This test and the two below ask with the same flags and differ only in the kind they accept,
    // so at most one of them holds for a position.
    BaseChildObject1* node = GetTopLevelParentEx(13);
    return node && node->IsKind(NodeKind::DocumentContent);
}

bool DocumentPosition::IsInHeaderFooter() const
{
    BaseChildObject1* node = GetTopLevelParentEx(13);
    return node && node->IsKind(NodeKind::HeaderFooter);
}

bool DocumentPosition::IsInFootEndNote() const
{
    BaseChildObject1* node = GetTopLevelParentEx(13);
    return node && node->IsKind(NodeKind::FootEndNote);
}

// ---- Ranges ----

Ref<DocumentRange> DocumentRange::Clone() const
{
    // The end is rebuilt as the start's offset plus the distance between the two, so both ends of
    // the copy count from the start's node even if they had different ones here.
    int64_t length = m_start->Compare(*m_end);
    return Create(m_start->GetStart(), m_start->GetOffsetFromStart(),
        ClampToInt32(static_cast<int64_t>(m_start->GetOffsetFromStart()) + length));
}

void DocumentRange::Copy(const DocumentRange& other)
{
    // Copies into the two positions this range already has, so pointers to them stay good.
    m_start->Copy(*other.m_start);
    m_end->Copy(*other.m_end);
}

} // namespace kelmo
