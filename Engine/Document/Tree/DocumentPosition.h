#pragma once

// A place in the word-processing tree: a start node and a signed glyph
// offset relative to that node's glyph offset, with the table level it
// speaks for, the zero-length object it lies after (when several start at
// its offset) and two flags: skip zero-length objects in lookups, allow
// moves outside the document. The start node is borrowed: a position must
// not outlive it. Each top-level parent (the document content, a header or
// footer) has its own glyph stream starting at 0.
//
// A position keeps the paragraph and the tables it last found; they are
// hints, dropped when the offset leaves them. Nothing here fails: lookups
// give null, tests false, and moves clamp to the stream unless outside
// positions are allowed.

#include "Engine/Document/Tree/BaseChildObject1.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class CharacterStyle;
class DocumentRange;
class ParagraphObject;
class Quv_Field;
class TextRun;
class HiddenTextRun;
class InlineItem;
class ObjectAnchor;

class DocumentPosition final : public Object {
public:
    static Ref<DocumentPosition> Create(BaseChildObject1* start, int32_t offset)
    {
        return adoptRef(new DocumentPosition(start, offset));
    }
    // Same start, offset, table level, after-object and flags; no caches.
    Ref<DocumentPosition> Clone() const;
    Ref<DocumentPosition> CloneRelativeToTopLevelParent() const;
    // Takes the other's start, offset, caches and allow-outside flag; the
    // table level, after-object and skip flag stay.
    void Copy(const DocumentPosition& other);
    // A clone moved by delta; outside 0 or 1 sets its allow-outside flag.
    Ref<DocumentPosition> NewDocumentPosition(int32_t delta, int outside) const;

    BaseChildObject1* GetStart() const { return m_start; }
    int32_t GetOffsetFromStart() const { return m_lOffset; }
    void SetOffsetFromStart(int32_t offset) { m_lOffset = offset; }
    int32_t GetTableLevel() const { return m_uiTableLevel; }
    void SetTableLevel(int32_t level) { m_uiTableLevel = level; }
    ParagraphObject* GetAfterParagraphObject() const { return m_pAfterParagraphObject.get(); }
    void SetAfterParagraphObject(ParagraphObject* object);
    bool SkipZeroLengthObjects() const { return m_bSkipZeroLengthObjects; }
    void SetSkipZeroLengthObjects(bool value) { m_bSkipZeroLengthObjects = value; }
    bool GetAllowOutsideDocument() const { return m_bAllowOutsideDocument; }
    void SetAllowOutsideDocument(bool value) { m_bAllowOutsideDocument = value; }
    void ClearCache();

    // ---- Offsets ----
    // The absolute glyph offset in the stream (may be negative outside).
    int64_t GetGlyphOffset() const;
    // The other's offset minus this one's.
    int64_t GetCharacterOffset(const DocumentPosition& other) const
    {
        return other.GetGlyphOffset() - GetGlyphOffset();
    }
    int64_t Compare(const DocumentPosition& other) const { return GetCharacterOffset(other); }
    // The DOC cp of the position in the main text; 0 elsewhere.
    uint32_t GetDOCOffset() const { return GetDOCOffsetEx(m_bSkipZeroLengthObjects); }
    uint32_t GetDOCOffsetEx(bool skip) const;

    // ---- Moves ----
    void Move(int32_t delta);
    void MoveTo(uint32_t offset);
    void MoveToStart();
    void MoveToEnd();
    void LimitToEndOfDocument();
    void StartRelativeToParent();
    void StartRelativeToTopLevelParent();
    // Words: see the word tests below. Each answers whether it got there,
    // or the distance moved.
    bool MoveToWordEnd(bool toStart);
    int64_t MoveWord(int32_t count, bool toStart);
    int64_t MoveWordBoundary(bool forward);
    void MoveToParagraphEnd(bool toStart);

    // ---- Ranges (owned by the caller; null where none) ----
    RefPtr<DocumentRange> GetWordRange(bool preferStart, bool strict) const;
    RefPtr<DocumentRange> GetParagraphRange() const;
    RefPtr<DocumentRange> GetRangeToEndOfParagraph() const;
    RefPtr<DocumentRange> GetRangeFromStartOfParagraph() const;

    // ---- What is at the position (borrowed) ----
    BaseChildObject1* GetTopLevelParent() const;
    DocumentBase* GetDocument() const;
    Paragraph1* GetParagraph() const;
    Paragraph1* GetParagraphEx(bool intoFields, bool skip) const;
    BaseChildObject1* GetParagraphObjectEx(bool intoFields, BaseChildObject1* after, bool skip) const;
    BaseChildObject1* GetParagraphObject() const;
    BaseChildObject1* GetNonHiddenParagraphObject() const;
    TextRun* GetTextRunAtDocumentPosition() const;
    HiddenTextRun* GetHiddenTextRunAtDocumentPosition() const;
    // The object at the position (no zero-length ones) when it is an
    // anchor; the position's object when it is an inline item.
    ObjectAnchor* GetObjectAnchorAtDocumentPosition() const;
    InlineItem* GetInlineItemAtDocumentPosition() const;
    Quv_Field* GetFieldAtDocumentPosition() const;
    Quv_Field* GetFieldAtDocumentPositionEx(bool intoFields, BaseChildObject1* after, bool skip) const;
    // The link of the innermost field around the position that has one,
    // else the text run's link (a KelmoHyperlink); none when neither.
    Object* GetHyperlinkAtDocumentPosition() const;
    // Level 0x7FFFFFFF: the innermost table.
    Table1* GetTable_(uint32_t level) const;
    BaseChildObject1* GetDocumentObject() const { return GetDocumentObject(m_uiTableLevel); }
    BaseChildObject1* GetDocumentObject(int32_t level) const;
    BaseChildObject1* GetObjectAtLevel(int32_t level) const;
    // The section that holds the position (a header's or footer's owner).
    BaseChildObject1* GetSection() const;
    BaseChildObject1* GetTopLevelDocumentObjectContainer() const;
    BaseChildObject1* GetTopLevelParentEx(uint32_t flags) const;
    // The style typed text would take here, or the nearest before it.
    CharacterStyle* GetCharacterStyle_() const;
    CharacterStyle* GetCharacterStyle() const;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, BaseChildObject1* newObject);

    // ---- Tests ----
    bool IsAtStartOfDocument() const { return GetGlyphOffset() == 0; }
    bool IsAtEndOfDocument() const;
    bool IsBeyondEndOfDocument() const;
    bool IsAtStartOfParagraph() const;
    bool IsAtEndOfParagraph() const;
    bool IsAtStartOfSection() const;
    bool IsAtEndOfSection() const;
    bool IsAtStartOfCell() const;
    bool IsAtEndOfCell() const;
    bool IsAtEndOfRow() const;
    bool IsAtStartOfTable() const;
    bool IsAtStartOfWord(bool strict) const;
    bool IsAtEndOfWord(bool strict) const;
    bool IsInWord(bool preferStart, bool strict) const;
    // Sentences end only at a full stop that ends a word, and at the ends
    // of paragraphs and of the document.
    bool IsAtEndOfSentence() const;
    bool IsAtStartOfSentence() const;
    bool previousNonWhitespaceCharacterIsPeriod() const;
    // Glyph by glyph to the sentence's start (backward) or end; a position
    // on the boundary stays.
    void MoveToSentenceEnd(bool backward);
    bool IsInMainBody() const;
    bool IsInHeaderFooter() const;
    bool IsInFootEndNote() const;

    // Spaces: 0, 7, 9-13, 32, en and em space; strict adds every code that
    // is not a letter or digit.
    static bool CharIsSpace(char16_t code, bool strict);

private:
    // Out of line: the caches hold types this header only names.
    DocumentPosition(BaseChildObject1* start, int32_t offset);
    ~DocumentPosition() override;
    // The character at an absolute offset of the stream (0 outside it).
    char16_t CharacterAt(int64_t offset) const;
    uint32_t StreamLength() const;
    void DropCachesOutside();

    BaseChildObject1* m_start;
    int32_t m_lOffset;
    int32_t m_uiTableLevel = 0;
    RefPtr<ParagraphObject> m_pAfterParagraphObject;
    bool m_bSkipZeroLengthObjects = true;
    mutable RefPtr<Paragraph1> m_pParagraphCache;
    // Slot = level; the last slot is the innermost table's.
    mutable std::vector<RefPtr<Table1>> m_tablesCache;
    mutable std::vector<bool> m_tablesCacheFilled;
    bool m_bAllowOutsideDocument = false;
};

// Two positions, each owned by the range. Callers keep start at or before
// end.
class DocumentRange final : public Object {
public:
    static Ref<DocumentRange> Create(BaseChildObject1* node, int32_t start, int32_t end)
    {
        return adoptRef(new DocumentRange(DocumentPosition::Create(node, start), DocumentPosition::Create(node, end)));
    }
    static Ref<DocumentRange> Create(const DocumentPosition& start, const DocumentPosition& end)
    {
        return adoptRef(new DocumentRange(start.Clone(), end.Clone()));
    }
    Ref<DocumentRange> Clone() const;
    void Copy(const DocumentRange& other);
    void SetStart(const DocumentPosition& position) { m_start->Copy(position); }
    void SetEnd(const DocumentPosition& position) { m_end->Copy(position); }
    DocumentPosition* GetStart() const { return m_start.get(); }
    DocumentPosition* GetEnd() const { return m_end.get(); }
    DocumentBase* GetDocument() const { return m_start->GetDocument(); }
    bool IsEmpty() const { return m_start->Compare(*m_end) == 0; }
    void ClearCache()
    {
        m_start->ClearCache();
        m_end->ClearCache();
    }
    void SetTableLevel(int32_t level)
    {
        m_start->SetTableLevel(level);
        m_end->SetTableLevel(level);
    }

private:
    DocumentRange(Ref<DocumentPosition> start, Ref<DocumentPosition> end)
        : m_start(std::move(start)),
          m_end(std::move(end))
    {
    }

    Ref<DocumentPosition> m_start;
    Ref<DocumentPosition> m_end;
};

} // namespace kelmo
