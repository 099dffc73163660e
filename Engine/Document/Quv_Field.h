#pragma once

// A field inside a paragraph: its instructions and its result, each a
// field content of paragraphs. The glyph stream shows the result only (none
// without one); the DOC text holds a begin mark, the instructions, a
// separator, the result and an end mark (no separator without a result).

#include "Engine/Document/DocumentObjectContainer1.h"
#include "Engine/Document/ParagraphObject.h"

namespace kelmo {

class FieldContent;

class Quv_Field : public ParagraphObject {
public:
    static Ref<Quv_Field> Create() { return adoptRef(new Quv_Field()); }
    NodeKind GetKind() const override { return NodeKind::Field; }

    FieldContent* GetInstructions() const { return m_pInstructions; }
    FieldContent* GetResult() const { return m_pResult; }
    // Makes the instructions or result content when missing and answers
    // it; the caller reports the change of length.
    FieldContent* GetOrCreateInstructions_();
    FieldContent* GetOrCreateResult_();

    BaseChildObject1* GetBaseChildObjectAtOffsetEx(uint32_t offset, BaseChildObject1* after, int mode) override;

    // The field's kind; 2 is a table of contents.
    static constexpr int32_t kTableOfContents = 2;
    int32_t GetFieldType() const { return m_lFieldType; }
    void SetFieldType_(int32_t type) { m_lFieldType = type; }
    bool IsTableOfContentsField() const override { return m_lFieldType == kTableOfContents; }

protected:
    Quv_Field() = default;
    bool GetOwnLength(bool, uint32_t*) override { return false; }
    bool GetOwnCharacterAtOffset(uint32_t, char16_t*) override { return false; }
    bool AppendOwnText(std::u16string&) override { return false; }
    bool CountsChildGlyphs(uint32_t index) const override;
    uint64_t LengthFromChildren(bool doc, uint64_t sum) override { return doc ? sum + (m_pResult ? 3 : 2) : sum; }
    BaseChildObject1* GetResultContent(uint32_t* docPrefix) override;
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;

private:
    FieldContent* m_pInstructions = nullptr;
    FieldContent* m_pResult = nullptr;
    int32_t m_lFieldType = 0;
};

// The instructions or the result of a field: it starts where its field
// starts in the glyph stream, and after the field's marks in cp.
class FieldContent : public DocumentObjectContainer1 {
public:
    static Ref<FieldContent> Create() { return adoptRef(new FieldContent()); }
    NodeKind GetKind() const override { return NodeKind::FieldContent; }

protected:
    FieldContent() : DocumentObjectContainer1(false) { }
    bool GetOffsetInParent(bool doc, uint32_t* offset) override;
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;
};

} // namespace kelmo
