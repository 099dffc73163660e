#pragma once

// A node that holds block-level nodes: a section, header/footer, table
// cell, field content or comment text. Most kinds must never be seen empty:
// asking for their children first gives them one empty paragraph.

#include "Engine/Document/Tree/BaseChildObject1.h"

namespace kelmo {

class Paragraph1;
class Table1;
class BorderLineInfo;
class DocumentTableBorderInfo;

class DocumentObjectContainer1 : public BaseChildObject1 {
public:
    uint32_t GetObjectCount() override
    {
        EnsureHasAParagraph();
        return BaseChildObject1::GetObjectCount();
    }
    BaseChildObject1* GetObject(uint32_t index) override
    {
        EnsureHasAParagraph();
        return BaseChildObject1::GetObject(index);
    }
    void EnsureHasAParagraph() { EnsureHasAParagraphEx(true); }
    void EnsureHasAParagraphEx(bool hasEndMarker);
    bool GetRequiresParagraph() const { return m_bRequiresParagraph; }

    // A new paragraph (with a mark unless told otherwise) at the index,
    // kAppend appending; owned by the container.
    Paragraph1* NewParagraph(uint32_t index) { return NewParagraphEx(index, true); }
    Paragraph1* NewParagraphEx(uint32_t index, bool hasEndMarker);
    // A new table without rows, with six opaque black border lines (top,
    // bottom, left, right, inside horizontal, inside vertical).
    Table1* NewTable(uint32_t index);
    static Ref<BorderLineInfo> CreateAndInitializeTableBorderlineInfo(DocumentTableBorderInfo* owner);

    // Asks every paragraph that overlaps [offset, offset + length) to delete
    // its part (the last first, so the offsets of the others hold); answers
    // the glyphs deleted. Removed objects go to removed when given.
    uint32_t DeleteContent(uint32_t offset, uint32_t length, NodeList* removed);

    // The container's DOCX element, shared.
    RefPtr<Object> m_pDOCXDocumentObjectContainer_;
    RefPtr<Object> GetLowLevelCookie() const override { return m_pDOCXDocumentObjectContainer_; }

protected:
    explicit DocumentObjectContainer1(bool requiresParagraph = true) : m_bRequiresParagraph(requiresParagraph) { }

    bool m_bRequiresParagraph;
};

} // namespace kelmo
