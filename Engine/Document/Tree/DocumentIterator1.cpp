/*
 * Walks a node tree depth first and reports container starts, container ends and leaves to a
 * visitor; the other classes are visitors over that walk. DOCTextRule decides which characters an
 * end or a leaf stands for, and the length, copy and field-count visitors share it, so that a
 * measured length matches what is copied. The search-text visitor instead follows glyph lengths,
 * keeping each text index equal to a glyph offset. Break offsets are gathered by one walk and then
 * answered from a sorted cache held by the content root.
 */
#include "Engine/Document/Tree/DocumentIterator1.h"

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/TextRun.h"

#include <algorithm>
#include <cstring>

namespace kelmo {

// ---- The walk ----

bool DocumentIterator1::IsLeaf(const BaseChildObject1& node)
{
    // A field counts as a leaf, so DoIterate does not enter its instructions or result. A visitor
    // that needs them has to start a nested walk itself.
    return dynamic_cast<const ParagraphObject*>(&node) != nullptr;
}

// The last paragraph or section among its siblings gives no mark, because the enclosing cell, row
// or content gives its own. In a cell with two paragraphs, index 0 passes (1 < 2), index 1 does
// not (2 < 2), and the cell's end adds the second mark. index and count include empty slots, so a
// paragraph followed only by an empty slot is not the last.
bool DocumentIterator1::EmitEndParagraph(const BaseChildObject1& node, uint32_t index, uint32_t count)
{
    switch (node.GetKind()) {
    case NodeKind::TableRow:
    case NodeKind::TableCell:
    case NodeKind::DocumentContent:
        return true;
    case NodeKind::Paragraph:
    case NodeKind::Section:
        return index + 1 < count;
    default:
        return false;
    }
}

// Uses its own stack rather than recursion, so a deep tree does not exhaust the call stack. A root
// that is a leaf gets a single HandleLeaf and no start or end; for containers every start is
// matched by an end.
void DocumentIterator1::DoIterate(
    BaseChildObject1& root, uint32_t depth, uint32_t index, uint32_t count, DocumentIterator1& visitor)
{
    if (IsLeaf(root)) {
        visitor.HandleLeaf(root, depth);
        return;
    }
    struct Frame {
        BaseChildObject1* node;
        uint32_t depth;
        uint32_t index;
        uint32_t count;
        uint32_t next;
        uint32_t children;
    };
    std::vector<Frame> stack;
    visitor.HandleObjectStart(root, depth, index, count);
    // The child count is read once, after HandleObjectStart has run. Children appended by that
    // callback are visited; those appended later in the walk are not.
    stack.push_back({ &root, depth, index, count, 0, root.GetObjectCount() });
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.children) {
            // Copied because pop_back destroys the frame that top refers to.
            Frame done = top;
            stack.pop_back();
            visitor.HandleObjectEnd(*done.node, done.depth, done.index, done.count);
            continue;
        }
        // Advanced before any push, while top is still valid, so the walk resumes at the next
        // sibling when this child is done.
        uint32_t i = top.next++;
        BaseChildObject1* child = top.node->GetObject(i);
        if (!child)
            continue;
        uint32_t childDepth = top.depth + 1;
        uint32_t siblings = top.children;
        if (IsLeaf(*child)) {
            visitor.HandleLeaf(*child, childDepth);
            continue;
        }
        visitor.HandleObjectStart(*child, childDepth, i, siblings);
        // top may move when the stack grows.
        stack.push_back({ child, childDepth, i, siblings, 0, child->GetObjectCount() });
    }
}

// ---- The DOC text ----

namespace {

// Collects the DOC text of a field content, nested fields included.
class DOCContentTextCollector final : public DocumentIterator1 {
public:
    // Nested collectors append to the same string and mark list as the outer one, so mark
    // positions stay offsets into the whole text of the outermost field.
    DOCContentTextCollector(std::u16string& out, std::vector<DOCTextRule::FieldMark>* marks, uint32_t nesting)
        : m_out(out),
          m_marks(marks),
          m_nesting(nesting)
    {
    }
    void HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count) override
    {
        // The walk's root is the field content, which has no end mark, so content of two
        // paragraphs adds one mark: the first paragraph's.
        if (char16_t end = DOCTextRule::EndCharacter(node, depth, index, count))
            m_out.push_back(end);
    }
    void HandleLeaf(BaseChildObject1& node, uint32_t depth) override;

    std::u16string& m_out;
    std::vector<DOCTextRule::FieldMark>* m_marks;
    uint32_t m_nesting;
};

// Declared ahead because the two call each other: the collector passes its leaves here, and a
// field met here starts new collectors.
void AppendDOCLeafText(BaseChildObject1& leaf, uint32_t depth, std::u16string& out,
    std::vector<DOCTextRule::FieldMark>* marks, uint32_t nesting);

void DOCContentTextCollector::HandleLeaf(BaseChildObject1& node, uint32_t depth)
{
    AppendDOCLeafText(node, depth, m_out, m_marks, m_nesting);
}

void AppendDOCLeafText(BaseChildObject1& leaf, uint32_t depth, std::u16string& out,
    std::vector<DOCTextRule::FieldMark>* marks, uint32_t nesting)
{
    switch (leaf.GetKind()) {
    case NodeKind::TextRun:
    case NodeKind::HiddenTextRun:
        out.append(static_cast<TextRunBase&>(leaf).GetText_()->View());
        return;
    case NodeKind::Field: {
        auto& field = static_cast<Quv_Field&>(leaf);
        auto mark = [&](char16_t unit) {
            // The size is taken before the push, so the recorded position is that of the mark
            // itself.
            if (marks)
                marks->push_back({ static_cast<uint32_t>(out.size()), unit, field.GetFieldType() });
            out.push_back(unit);
        };
        mark(DOCTextRule::kFieldBegin);
        // At the nesting cap the contents are dropped but the marks are still written, so begin
        // and end stay paired. Below it, instructions PAGE with result 7 give begin, PAGE,
        // separator, 7, end: 8 units.
        bool inside = nesting < DOCTextRule::kMaxFieldNesting;
        if (inside && field.GetInstructions()) {
            DOCContentTextCollector collector(out, marks, nesting + 1);
            DocumentIterator1::DoIterate(*field.GetInstructions(), depth + 1, 0, 1, collector);
        }
        // No separator without a result, as the field's cp length counts.
        if (field.GetResult()) {
            mark(DOCTextRule::kFieldSeparator);
            if (inside) {
                DOCContentTextCollector collector(out, marks, nesting + 1);
                DocumentIterator1::DoIterate(*field.GetResult(), depth + 1, 0, 1, collector);
            }
        }
        mark(DOCTextRule::kFieldEnd);
        return;
    }
    case NodeKind::InlineItem:
    case NodeKind::Line:
        // Objects, notes, references and breaks each take exactly one unit, whatever they contain.
        out.push_back(0x01);
        return;
    case NodeKind::FootEndNote:
        out.push_back(0x02);
        return;
    case NodeKind::CommentReference:
        out.push_back(0x05);
        return;
    case NodeKind::ObjectAnchor:
    case NodeKind::DataAnchor:
        out.push_back(0x08);
        return;
    case NodeKind::PageBreak:
        out.push_back(0x0C);
        return;
    case NodeKind::ColumnBreak:
        out.push_back(0x0E);
        return;
    default:
        // Deleted-content markers and placeholders stand for nothing a
        // new DOC text holds.
        return;
    }
}

} // namespace

// Answers 0 when the node adds nothing. The depths are those the walk was started with: with the
// content root at 0, a section is 1, a table 2, its rows 3 and its cells 4. Cells of a table
// nested in such a cell lie deeper and get kParagraphEnd, so starting a walk at another depth
// changes the marks.
char16_t DOCTextRule::EndCharacter(const BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count)
{
    if (!DocumentIterator1::EmitEndParagraph(node, index, count))
        return 0;
    if (node.IsKind(NodeKind::TableCell) && depth == 4)
        return kCellEnd;
    if (node.IsKind(NodeKind::TableRow) && depth == 3)
        return kCellEnd;
    return kParagraphEnd;
}

// The view points into the run's own text or into scratch, so it must be used before either
// changes. marks is only appended to, and only for fields; a caller that reuses the vector clears
// it first.
std::u16string_view DOCTextRule::LeafText(
    BaseChildObject1& leaf, uint32_t depth, std::u16string& scratch, std::vector<FieldMark>* marks)
{
    if (leaf.IsKind(NodeKind::TextRun) || leaf.IsKind(NodeKind::HiddenTextRun))
        return static_cast<TextRunBase&>(leaf).GetText_()->View();
    scratch.clear();
    AppendDOCLeafText(leaf, depth, scratch, marks, 0);
    return scratch;
}

uint32_t DOCTextRule::LeafLength(BaseChildObject1& leaf, uint32_t depth)
{
    std::u16string scratch;
    return static_cast<uint32_t>(std::min<size_t>(LeafText(leaf, depth, scratch).size(), UINT32_MAX));
}

// ---- Text length and copy ----

void TextLengthDocumentIterator1::Add(uint64_t count)
{
    // The sum is made in 64 bits and stops at UINT32_MAX instead of wrapping to a small length.
    m_ulTextLength = static_cast<uint32_t>(std::min<uint64_t>(m_ulTextLength + count, UINT32_MAX));
}

void TextLengthDocumentIterator1::HandleObjectEnd(
    BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count)
{
    if (DOCTextRule::EndCharacter(node, depth, index, count))
        Add(1);
}

void TextLengthDocumentIterator1::HandleLeaf(BaseChildObject1& node, uint32_t depth)
{
    std::u16string_view text = DOCTextRule::LeafText(node, depth, m_scratch);
    // Once set, the flag stays set and later leaves are not scanned. A unit of 0x00E9 keeps the
    // text at one byte per character; 0x20AC switches it to two.
    if (!m_bUnicode)
        m_bUnicode = std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit > 0xFF; });
    Add(text.size());
}

bool TextCopyDocumentIterator1::AddCharacter(char16_t unit)
{
    size_t width = m_bUnicode ? 2 : 1;
    size_t at = static_cast<size_t>(m_ulOffset) * width;
    // m_ulOffset counts characters, not bytes: at offset 3 with two-byte units, at is 6 and the
    // capacity must be at least 8. Testing at > m_capacity first keeps the subtraction from
    // wrapping. A failure is sticky, so nothing is written after the first character that did not
    // fit.
    if (m_bFailed || !m_szTextBuffer || at > m_capacity || m_capacity - at < width || m_ulOffset == UINT32_MAX) {
        m_bFailed = true;
        return false;
    }
    // Low byte first. With m_bUnicode off the high byte is dropped, so the flag has to come from a
    // measurement of the same text.
    m_szTextBuffer[at] = static_cast<uint8_t>(unit & 0xFF);
    if (m_bUnicode)
        m_szTextBuffer[at + 1] = static_cast<uint8_t>(unit >> 8);
    ++m_ulOffset;
    return true;
}

bool TextCopyDocumentIterator1::AddString(std::u16string_view text)
{
    for (char16_t unit : text) {
        // Characters stored before the failure remain in the buffer; m_bFailed tells the caller
        // that the text is incomplete.
        if (!AddCharacter(unit))
            return false;
    }
    return true;
}

void TextCopyDocumentIterator1::HandleObjectEnd(BaseChildObject1& node, uint32_t depth, uint32_t index, uint32_t count)
{
    if (char16_t end = DOCTextRule::EndCharacter(node, depth, index, count))
        AddCharacter(end);
}

void TextCopyDocumentIterator1::HandleLeaf(BaseChildObject1& node, uint32_t depth)
{
    AddString(DOCTextRule::LeafText(node, depth, m_scratch));
}

void FieldCountDocumentIterator1::HandleLeaf(BaseChildObject1& node, uint32_t depth)
{
    if (!node.IsKind(NodeKind::Field))
        return;
    m_marks.clear();
    // The text is built only for its marks. Counting the begin marks includes nested fields: a
    // field with another in its result adds 2.
    DOCTextRule::LeafText(node, depth, m_scratch, &m_marks);
    m_uiFieldCount += static_cast<uint32_t>(std::count_if(
        m_marks.begin(), m_marks.end(), [](const auto& m) { return m.mark == DOCTextRule::kFieldBegin; }));
}

// ---- Search text ----

void ParagraphBoundaryDocumentIterator::PadTo(uint64_t start, uint32_t length)
{
    // Pads but never cuts: with start 10, length 3 and 11 units present, two spaces are added;
    // with 14 present, nothing happens.
    uint64_t target = start + length;
    if (m_text.size() < target)
        m_text.append(static_cast<size_t>(target - m_text.size()), u' ');
}

void ParagraphBoundaryDocumentIterator::HandleObjectStart(BaseChildObject1& node, uint32_t, uint32_t, uint32_t)
{
    if (node.IsParagraph())
        m_boundaries.push_back({ static_cast<uint32_t>(std::min<size_t>(m_text.size(), UINT32_MAX)), &node });
    // Pushed for every container, not just paragraphs, since each HandleObjectEnd pops one entry.
    m_starts.push_back(m_text.size());
}

void ParagraphBoundaryDocumentIterator::HandleObjectEnd(BaseChildObject1& node, uint32_t, uint32_t, uint32_t)
{
    uint64_t start = m_starts.back();
    m_starts.pop_back();
    // Marks and minimum lengths (an empty cell) as spaces.
    PadTo(start, node.GetGlyphLength());
}

// Only the result enters the search text, not the instructions. A field without a result, or
// beyond the nesting cap, becomes spaces for its full glyph length.
void ParagraphBoundaryDocumentIterator::AppendField(Quv_Field& field)
{
    uint64_t start = m_text.size();
    FieldContent* result = field.GetResult();
    if (result && m_nesting < DOCTextRule::kMaxFieldNesting) {
        // The result's own walk; its paragraphs bound nothing new.
        ParagraphBoundaryDocumentIterator inner;
        inner.m_nesting = m_nesting + 1;
        // The text is lent to the inner walk and taken back afterwards, so the result is appended
        // in place without a copy.
        inner.m_text.swap(m_text);
        DoIterate(*result, 1, 0, 1, inner);
        m_text.swap(inner.m_text);
    }
    PadTo(start, field.GetGlyphLength());
}

void ParagraphBoundaryDocumentIterator::HandleLeaf(BaseChildObject1& node, uint32_t)
{
    uint64_t start = m_text.size();
    uint32_t glyphs = node.GetGlyphLength();
    if (node.IsKind(NodeKind::TextRun)) {
        std::u16string_view text = static_cast<TextRun&>(node).GetText_()->View();
        // Text goes in only when it has one unit per glyph; a run of 5 units and 4 glyphs becomes
        // 4 spaces. Otherwise every later boundary would drift from its glyph offset.
        if (text.size() == glyphs) {
            m_text.append(text);
            return;
        }
    } else if (node.IsKind(NodeKind::Field)) {
        AppendField(static_cast<Quv_Field&>(node));
        return;
    }
    PadTo(start, glyphs);
}

// ---- Setting walks ----

void SetBoldDocumentIterator::HandleLeaf(BaseChildObject1& node, uint32_t)
{
    // Runs inside a field are not reached, as the field itself is the leaf. Hidden runs are
    // another kind and are left alone.
    if (node.IsKind(NodeKind::TextRun))
        static_cast<TextRun&>(node).GetOrCreateCharacterStyle()->SetBold_(m_bBold);
}

void SetItalicDocumentIterator::HandleLeaf(BaseChildObject1& node, uint32_t)
{
    if (node.IsKind(NodeKind::TextRun))
        static_cast<TextRun&>(node).GetOrCreateCharacterStyle()->SetItalic_(m_bItalic);
}

void SetTextColorDocumentIterator::HandleLeaf(BaseChildObject1& node, uint32_t)
{
    if (!node.IsKind(NodeKind::TextRun))
        return;
    CharacterStyle* style = static_cast<TextRun&>(node).GetOrCreateCharacterStyle();
    // Without m_bUpdateIfSet, a run whose style already sets a text color keeps it, and only the
    // others receive m_color.
    if (!m_bUpdateIfSet && (style->GetMask() & CharacterStyle::kTextColor))
        return;
    style->SetTextColor_(m_color);
}

// ---- Break offsets ----

OffsetCache::OffsetCache() : m_pOffsets(new uint32_t[kInitialCapacity]) { }

// Capacity doubles, limited to UINT32_MAX; at that limit further offsets are dropped. Offsets are
// stored in the order given, and the lookup depends on that order being ascending.
void OffsetCache::AppendOffset(uint32_t offset)
{
    if (m_uiOffsets == m_uiOffsetCapactiy) {
        uint32_t capacity = m_uiOffsetCapactiy > UINT32_MAX / 2 ? UINT32_MAX : m_uiOffsetCapactiy * 2;
        if (capacity == m_uiOffsets)
            return;
        std::unique_ptr<uint32_t[]> grown(new uint32_t[capacity]);
        std::memcpy(grown.get(), m_pOffsets.get(), sizeof(uint32_t) * m_uiOffsets);
        m_pOffsets = std::move(grown);
        m_uiOffsetCapactiy = capacity;
    }
    m_pOffsets[m_uiOffsets++] = offset;
}

// Both ends are inclusive. With 10, 40 and 90 stored, 20 to 40 answers 40, while 41 to 80 finds
// 90, which is past the end, and answers kNone.
uint32_t OffsetCache::GetOffsetOfFirstEntryFromOffset(uint32_t from, uint32_t to) const
{
    const uint32_t* begin = m_pOffsets.get();
    const uint32_t* end = begin + m_uiOffsets;
    const uint32_t* first = std::lower_bound(begin, end, from);
    if (first == end || *first > to)
        return kNone;
    return *first;
}

namespace {

// Serves both break kinds. Leaves arrive in document order, which gives the cache its ascending
// offsets; breaks inside fields are not seen.
class BreakOffsetCollector final : public DocumentIterator1 {
public:
    BreakOffsetCollector(NodeKind kind, OffsetCache& cache) : m_kind(kind), m_cache(cache) { }
    void HandleLeaf(BaseChildObject1& node, uint32_t) override
    {
        if (node.IsKind(m_kind))
            m_cache.AppendOffset(node.GetGlyphOffset());
    }

private:
    NodeKind m_kind;
    OffsetCache& m_cache;
};

} // namespace

// Appends without clearing, so it expects an empty cache.
void OffsetCache::SetupPageBreakOffsets(BaseChildObject1& root, OffsetCache& cache)
{
    BreakOffsetCollector collector(NodeKind::PageBreak, cache);
    DocumentIterator1::Iterate(root, collector);
}

void OffsetCache::SetupColumnBreakOffsets(BaseChildObject1& root, OffsetCache& cache)
{
    BreakOffsetCollector collector(NodeKind::ColumnBreak, cache);
    DocumentIterator1::Iterate(root, collector);
}

// ---- The content root's walks ----

bool DocumentContent::Iterate(DocumentIterator1& visitor)
{
    DocumentIterator1::Iterate(*this, visitor);
    return true;
}

uint32_t DocumentContent::GetOffsetOfFirstPageBreakFromOffset(uint32_t from, uint32_t to)
{
    // Built on the first query and then reused, so breaks added or moved later show up only after
    // m_pPageBreakOffsets is reset.
    if (!m_pPageBreakOffsets) {
        auto cache = std::make_unique<OffsetCache>();
        OffsetCache::SetupPageBreakOffsets(*this, *cache);
        // Stored only once the walk is complete; an exception on the way leaves the member null,
        // and the next query starts over.
        m_pPageBreakOffsets = std::move(cache);
    }
    return m_pPageBreakOffsets->GetOffsetOfFirstEntryFromOffset(from, to);
}

uint32_t DocumentContent::GetOffsetOfFirstColumnBreakFromOffset(uint32_t from, uint32_t to)
{
    // Kept apart from the page-break cache, so a change to the tree has to reset both.
    if (!m_pColumnBreakOffsets) {
        auto cache = std::make_unique<OffsetCache>();
        OffsetCache::SetupColumnBreakOffsets(*this, *cache);
        m_pColumnBreakOffsets = std::move(cache);
    }
    return m_pColumnBreakOffsets->GetOffsetOfFirstEntryFromOffset(from, to);
}

} // namespace kelmo
