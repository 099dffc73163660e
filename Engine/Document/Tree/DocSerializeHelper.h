#pragma once

// The context of every GetLength, Read and Write of the node form: the
// document the form is read into or written from, the direction, whether
// the data came from this same document, and the nesting depth of the
// walk (capped by NodeFormLimits). It also holds the kind table: the byte
// that precedes each child in the form, and the node a reader makes for it.

#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Engine/Document/Tree/NodeFormLimits.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelmo {

class DocSerializeHelper final : public Object {
public:
    // document is borrowed and may be null.
    static Ref<DocSerializeHelper> Create(DocumentBase* document, bool reading)
    {
        return adoptRef(new DocSerializeHelper(document, reading));
    }

    DocumentBase* GetDocument() const { return m_document; }
    bool GetIsReading() const { return m_bReading; }
    bool GetIsReadingFromSource() const { return m_bReadingFromSource; }
    void SetIsReadingFromSource(bool value) { m_bReadingFromSource = value; }

    // Kind bytes (0: an empty slot, and any class not in the table).
    enum Kind : uint8_t {
        kEmpty = 0,
        kSection = 1,
        kParagraph = 2,
        kTable = 3,
        kTableRow = 4,
        kTableCell = 5,
        kTextRun = 6,
        kInlineItem = 7,
        kField = 8,
        kFootEndNote = 9,
        kCommentReference = 11,
        kPageBreak = 12,
        kColumnBreak = 13,
        kLine = 14,
        kObjectAnchor = 15,
        kHeaderFooter = 16,
        kFieldContent = 17,
        kHiddenTextRun = 18,
        kDeletedContent = 19,
        kDocumentContent = 20,
        kDataAnchor = 21,
    };
    // The byte written before the node (kEmpty for null and for kinds the
    // table lacks, placeholders included).
    static uint8_t KindOf(const BaseChildObject1* node);
    // The node a reader makes for a kind byte; none for 0, 10 and unknown
    // bytes (an empty slot).
    static RefPtr<BaseChildObject1> CreateNodeOfKind(uint8_t kind);

    // The whole form of a node (no kind byte before it), sized once by
    // GetLength; false when the node cannot be written.
    static bool WriteNode(BaseChildObject1& node, DocSerializeHelper& context, std::vector<uint8_t>& out);
    // A node of the kind read from exactly the bytes given (a root of kind
    // 0 is a plain node); none when the form is malformed, is followed by
    // stray bytes, or raises a Read Error. Nothing of a failed read
    // survives.
    static RefPtr<BaseChildObject1> ReadNode(
        const uint8_t* bytes, size_t size, uint8_t kind, DocSerializeHelper& context);

    // Nesting of the current walk: Enter answers false beyond the cap (and
    // then does not count the level).
    bool Enter()
    {
        if (m_depth >= m_maxDepth)
            return false;
        ++m_depth;
        return true;
    }
    void Leave() { --m_depth; }
    // A context for a form read inside another's: it starts at that one's
    // depth, under the same cap.
    void ContinueNestingOf(const DocSerializeHelper& enclosing)
    {
        m_depth = enclosing.m_depth;
        m_maxDepth = enclosing.m_maxDepth;
    }
    // For tests that reach the cap with small trees.
    void SetMaxDepth(uint32_t depth) { m_maxDepth = depth; }

private:
    DocSerializeHelper(DocumentBase* document, bool reading) : m_document(document), m_bReading(reading) { }

    DocumentBase* m_document;
    bool m_bReading;
    bool m_bReadingFromSource = false;
    uint32_t m_depth = 0;
    uint32_t m_maxDepth = NodeFormLimits::kMaxNodeDepth;
};

} // namespace kelmo
