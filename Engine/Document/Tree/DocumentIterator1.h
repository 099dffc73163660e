#pragma once

// Walks over the word-processing tree. A walk visits a subtree in document
// order and calls a visitor at the start and end of every container and at
// every paragraph object (a leaf). The walk keeps its own stack, so a tree
// nested thousands of tables deep is walked without deep native recursion;
// a visitor cannot stop it.
//
// The DOC text that the writer's walks share comes from one rule
// (DOCTextRule): what a leaf writes and which container ends write a
// paragraph-end character. Every walk that counts characters counts them
// through it, so the text, the character and paragraph property runs and
// the field table cannot drift apart.

#include "Engine/Document/Tree/BaseChildObject1.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class Quv_Field;
class TextRunBase;

class DocumentIterator1 {
public:
    virtual ~DocumentIterator1() = default;

    // index and count: the node's place among its parent's children.
    virtual void HandleObjectStart(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count)
    {
        (void)node, (void)depth, (void)index, (void)count;
    }
    virtual void HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count)
    {
        (void)node, (void)depth, (void)index, (void)count;
    }
    virtual void HandleLeaf(BaseChildObject1& node, uint32_t depth) { (void)node, (void)depth; }

    void SetUpdateIfSet(bool value) { m_bUpdateIfSet = value; }
    bool GetUpdateIfSet() const { return m_bUpdateIfSet; }

    // Whether the node's end puts a paragraph-end character into the DOC
    // text: a row, a cell, the content root, and a paragraph or section
    // that is not its parent's last child (the last one's end comes from
    // its container).
    static bool EmitEndParagraph(const BaseChildObject1& node, uint32_t index, uint32_t count);

    // Walks root (the child index of count at depth) with the visitor. A
    // paragraph object is a leaf wherever it stands, root included.
    static void DoIterate(
        BaseChildObject1& root, uint32_t depth, uint32_t index, uint32_t count, DocumentIterator1& visitor);
    // The whole subtree from depth 0, as the content root is walked.
    static void Iterate(BaseChildObject1& root, DocumentIterator1& visitor) { DoIterate(root, 0, 0, 1, visitor); }

    static bool IsLeaf(const BaseChildObject1& node);

protected:
    bool m_bUpdateIfSet = true;
};

// The characters of the DOC text, one rule for every walk of the writer.
class DOCTextRule {
public:
    static constexpr char16_t kCellEnd = 0x07;
    static constexpr char16_t kParagraphEnd = 0x0D;
    static constexpr char16_t kFieldBegin = 0x13;
    static constexpr char16_t kFieldSeparator = 0x14;
    static constexpr char16_t kFieldEnd = 0x15;
    // Fields inside field contents deeper than this write their begin and
    // end marks only; every walk sees the same characters.
    static constexpr uint32_t kMaxFieldNesting = 32;

    // Where a field's marks fall in a leaf's text (nested fields too).
    struct FieldMark {
        uint32_t offset;
        char16_t mark;
        int32_t fieldType;
    };

    // The character a container end writes (0 for none): 0x07 for the cell
    // and row ends of a top-level table (cells at depth 4, rows at 3),
    // 0x0D for every other end that EmitEndParagraph names.
    static char16_t EndCharacter(const BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count);
    // The leaf's characters: a run's own text (a view of it), else built
    // in scratch. marks, when given, receives the leaf's field marks with
    // offsets from the leaf's start.
    static std::u16string_view LeafText(
        BaseChildObject1& leaf, uint32_t depth, std::u16string& scratch, std::vector<FieldMark>* marks = nullptr);
    // How many characters the leaf writes; no text is built for a run.
    static uint32_t LeafLength(BaseChildObject1& leaf, uint32_t depth);
};

// Counts the DOC text and decides whether it needs 16-bit units (any
// character above 255).
class TextLengthDocumentIterator1 final : public DocumentIterator1 {
public:
    void HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override;
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

    bool m_bUnicode = false;
    // Saturates at 0xFFFFFFFF.
    uint32_t m_ulTextLength = 0;

private:
    void Add(uint64_t count);
    std::u16string m_scratch;
};

// Writes the DOC text into a buffer the caller sized from the length walk:
// one byte per character (the low byte), or two, low byte first. Every
// write is checked: what does not fit is not written and the walk is
// marked failed.
class TextCopyDocumentIterator1 final : public DocumentIterator1 {
public:
    TextCopyDocumentIterator1(bool unicode, uint8_t* buffer, size_t capacity)
        : m_bUnicode(unicode),
          m_szTextBuffer(buffer),
          m_capacity(capacity)
    {
    }

    void HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override;
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

    // False when the buffer could not take the character.
    bool AddCharacter(char16_t unit);
    bool AddString(std::u16string_view text);

    bool Failed() const { return m_bFailed; }
    // Characters written (not bytes).
    uint32_t GetOffset() const { return m_ulOffset; }

private:
    bool m_bUnicode;
    uint8_t* m_szTextBuffer;
    size_t m_capacity;
    uint32_t m_ulOffset = 0;
    bool m_bFailed = false;
    std::u16string m_scratch;
};

// Counts the fields the DOC text holds, nested fields included.
class FieldCountDocumentIterator1 final : public DocumentIterator1 {
public:
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;
    uint32_t m_uiFieldCount = 0;

private:
    std::u16string m_scratch;
    std::vector<DOCTextRule::FieldMark> m_marks;
};

// The searchable text: one unit per glyph of the walked tree, so a match
// maps straight onto glyphs. A run gives its text, a field its result,
// every other glyph (an object, a paragraph, row or section mark) a space,
// and what has no glyph (hidden runs, deleted-content markers, field
// instructions) nothing. Each paragraph starts a boundary.
class ParagraphBoundaryDocumentIterator final : public DocumentIterator1 {
public:
    struct Boundary {
        uint32_t textOffset;
        BaseChildObject1* paragraph;
    };

    void HandleObjectStart(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override;
    void HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override;
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

    const std::u16string& GetText() const { return m_text; }
    const std::vector<Boundary>& GetBoundaries() const { return m_boundaries; }

private:
    // Pads the text with spaces up to start + length.
    void PadTo(uint64_t start, uint32_t length);
    // A field's result, walked in place (fields nested beyond the cap
    // show spaces).
    void AppendField(Quv_Field& field);

    std::u16string m_text;
    std::vector<Boundary> m_boundaries;
    std::vector<uint64_t> m_starts;
    uint32_t m_nesting = 0;
};

// Set a value on the character style of every visible text run.
class SetBoldDocumentIterator final : public DocumentIterator1 {
public:
    explicit SetBoldDocumentIterator(bool bold) : m_bBold(bold) { }
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

private:
    bool m_bBold;
};

class SetItalicDocumentIterator final : public DocumentIterator1 {
public:
    explicit SetItalicDocumentIterator(bool italic) : m_bItalic(italic) { }
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

private:
    bool m_bItalic;
};

// With update-if-set off, a run whose own style sets a colour keeps it.
class SetTextColorDocumentIterator final : public DocumentIterator1 {
public:
    explicit SetTextColorDocumentIterator(uint32_t color) : m_color(color) { }
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

private:
    uint32_t m_color;
};

// The glyph offsets of page or column breaks, in the order appended
// (document order), growing by doubling from 100 entries.
class OffsetCache {
public:
    static constexpr uint32_t kInitialCapacity = 100;
    // No entry in the range: distinct from a break at glyph 0.
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    OffsetCache();

    void AppendOffset(uint32_t offset);
    // The first entry e with from <= e <= to, kNone when there is none.
    // The entries are in ascending order, so the search is binary.
    uint32_t GetOffsetOfFirstEntryFromOffset(uint32_t from, uint32_t to) const;

    uint32_t GetCount() const { return m_uiOffsets; }
    uint32_t GetCapacity() const { return m_uiOffsetCapactiy; }
    uint32_t GetOffsetAt(uint32_t index) const { return index < m_uiOffsets ? m_pOffsets[index] : kNone; }

    // Appends the glyph offset of every page (or column) break of the
    // subtree, in document order.
    static void SetupPageBreakOffsets(BaseChildObject1& root, OffsetCache& cache);
    static void SetupColumnBreakOffsets(BaseChildObject1& root, OffsetCache& cache);

private:
    std::unique_ptr<uint32_t[]> m_pOffsets;
    uint32_t m_uiOffsets = 0;
    uint32_t m_uiOffsetCapactiy = kInitialCapacity;
};

} // namespace kelmo
