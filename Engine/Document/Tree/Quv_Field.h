#pragma once

// A field inside a paragraph: its instructions and its result, each a
// field content of paragraphs. The glyph stream shows the result only (none
// without one), after a check box's own glyph; the DOC text holds a begin
// mark, the instructions, a separator, the result and an end mark (no
// separator without a result).

#include "Engine/Document/DocumentHyperlink.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/ParagraphObject.h"

#include <functional>
#include <optional>

namespace kelmo {

class CharacterStyle;
class FieldContent;
class Paragraph1;
class TextRun;

// A legacy check-box form field's data, as its file gives it.
struct FormCheckBox {
    bool checked = false;
    // Whether the state is given apart from the default.
    bool hasChecked = false;
    bool defaultChecked = false;
    // In half-points; 0 sizes the box as the text it stands in.
    uint32_t size = 0;
    bool enabled = false;
    bool calcOnExit = false;
    bool hasCalcOnExit = false;
    RefPtr<String> name;

    // What the box shows: its own state, else its default.
    bool IsShownChecked() const { return hasChecked ? checked : defaultChecked; }
};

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

    // The field's kind, recognised from the instructions at the separator.
    static constexpr int32_t kOther = 0;
    static constexpr int32_t kHyperlink = 1;
    static constexpr int32_t kTableOfContents = 2;
    static constexpr int32_t _FT_PAGE_NUMBER = 4;
    static constexpr int32_t kPageReference = 5;
    static constexpr int32_t kReference = 6;
    // The document's page count, and the page count of the section the
    // field's page belongs to.
    static constexpr int32_t kPageCount = 7;
    static constexpr int32_t kSectionPageCount = 8;
    int32_t GetFieldType() const { return m_lFieldType; }
    // Also drops the cached glyph length.
    void SetFieldType_(int32_t type)
    {
        m_lFieldType = type;
        SetGlyphLength(0, false);
    }
    bool IsTableOfContentsField() const override { return m_lFieldType == kTableOfContents; }
    // Whether text begins with the upper-case ASCII keyword, ignoring
    // case: how an instruction names its field.
    static bool StartsWithKeyword(std::u16string_view text, std::u16string_view keyword);
    // The number format a field's general switch (\* roman, \* ALPHABETIC,
    // \* Arabic, ...) asks for, as a document list type (DocumentHelper);
    // 0 when the instructions name none. An upper-case first letter asks for
    // upper-case roman numerals and letters.
    static int32_t NumberFormatOfSwitch(std::u16string_view instructions);

    // ---- Check box ----
    // A check box shows one glyph of its own at the field's start, before
    // its result; text typed after it goes after the field, and deleting
    // that glyph deletes the whole field. None for other fields.
    const FormCheckBox* GetCheckBox() const { return m_checkBox ? &*m_checkBox : nullptr; }
    // The caller reports the change of length.
    void SetCheckBox_(std::optional<FormCheckBox> box)
    {
        m_checkBox = std::move(box);
        SetGlyphLength(0, false);
    }
    // The formatting of the run the box stands in (a clone is kept, owned
    // by the field); none: the paragraph's.
    CharacterStyle* GetCheckBoxStyle() const { return m_checkBoxStyle.get(); }
    void SetCheckBoxStyleClone(const CharacterStyle* style);
    // Formatting given to a range holding the box, as a run takes it.
    void ModifyCheckBoxStyle(const CharacterStyle* style, bool overwriteAll);

    // ---- Instructions, result and target ----
    // The instructions, made empty when missing.
    FieldContent* GetInstructionsForWriting() { return GetOrCreateInstructions_(); }
    // Replaces the instructions by one paragraph without a mark holding
    // one run with the text.
    void SetInstructionsText_(const String& text);
    // The instruction text (marks dropped); empty without instructions.
    Ref<String> GetInstructionsText();
    // At the separator: a new empty result replaces any previous one and
    // the type (and a hyperlink target) is recognised from the trimmed
    // instructions; answers the result, which the reader then fills.
    FieldContent* SeparatorRead();
    FieldContent* GetFieldContent() const { return m_pResult; }
    // The result's first child, or a new paragraph without a mark in it
    // (the result made when missing); borrowed.
    BaseChildObject1* GetOrCreateFirstParagraph();
    bool HasHyperlink() const { return m_hyperlink != nullptr; }
    DocumentHyperlink* GetHyperlink() const { return m_hyperlink.get(); }
    void SetHyperlink_(RefPtr<DocumentHyperlink> hyperlink)
    {
        if (hyperlink.get() != m_hyperlink.get())
            m_hyperlink = std::move(hyperlink);
    }
    // Drops the target; a non-empty name becomes a bookmark target.
    void SetReferenceBookmarkName(const String* name);
    // For a page field: a run showing n in decimal, parented to the result's
    // first paragraph but not one of its children, with a clone of that
    // paragraph's first run style; none for other types. The caller owns it.
    RefPtr<TextRun> CreatePageNumberTextRun(uint32_t pageNumber);
    // A paragraph break n glyphs into a link's shown text: this link keeps
    // the text before, and the answered copy (same target, instructions and
    // tip, not yet in a paragraph) holds the rest. None, nothing changed,
    // for other fields (their instructions would run twice), a result of
    // more than one paragraph, n at either end, or n inside an object
    // other than a text run.
    RefPtr<Quv_Field> SplitLinkAt(uint32_t n);
    // A plain run holding the field's shown text (copies of content that
    // lies wholly inside a field).
    Ref<TextRun> CreateNonFieldObject();
    // Type, clones of both contents (made by clone, which runs the node copy
    // with the copy's parameters) parented to target, and a clone of the
    // hyperlink.
    void CopyFieldFields_(Quv_Field& target, const std::function<RefPtr<FieldContent>(FieldContent&)>& clone) const;

    // ---- Copy and node form ----
    RefPtr<BaseChildObject1> CreateObject() override { return Create(); }
    // The base copy without the contents, then CopyFieldFields_ with each
    // content cloned under the same parameters.
    void Copy_(BaseChildObject1& destination, const CopyParams* params) override;
    // The contents are carried by the payload, not as children: the base
    // part is a count of 0 (a field holding any other child cannot be
    // written, and a form whose count is not 0 does not read).
    uint32_t GetLength(DocSerializeHelper& context) override;
    bool Write(BaseBinaryOutputStream& stream, DocSerializeHelper& context) override;
    bool Read(BaseBinaryInputStream& stream, DocSerializeHelper& context) override;

    // Payload after the base part: a presence byte and the instruction
    // content's node form, then a presence byte and the result's. Neither
    // type nor hyperlink is in the form. The caller hands in how a
    // content's own form is measured, written and read.
    struct ContentForm {
        std::function<uint32_t(FieldContent&)> length;
        std::function<bool(FieldContent&, BaseBinaryOutputStream&)> write;
        std::function<bool(FieldContent&, BaseBinaryInputStream&)> read;
    };
    uint32_t GetFieldPayloadLength(const ContentForm& contents) const;
    bool WriteFieldPayload(BaseBinaryOutputStream& stream, const ContentForm& contents) const;
    bool ReadFieldPayload(BaseBinaryInputStream& stream, const ContentForm& contents);

protected:
    Quv_Field() = default;
    bool GetOwnLength(bool, uint32_t*) override { return false; }
    // The box is an object: no character, like a picture's.
    bool GetOwnCharacterAtOffset(uint32_t offset, char16_t* unit) override;
    bool AppendOwnText(std::u16string&) override { return false; }
    bool CountsChildGlyphs(uint32_t index) const override;
    uint64_t LengthFromChildren(bool doc, uint64_t sum) override
    {
        return doc ? sum + (m_pResult ? 3 : 2) : sum + (m_checkBox ? 1 : 0);
    }
    BaseChildObject1* GetResultContent(uint32_t* docPrefix) override;
    uint32_t GetLeadingOwnGlyphs() const override { return m_checkBox ? 1 : 0; }
    RefPtr<BaseChildObject1> newPlaceholderImpl() override;

private:
    // Whether every child slot is one of the two contents.
    bool HoldsOnlyContents() const;
    // Removes one content from the child slots.
    void DropContent(FieldContent*& content);

    FieldContent* m_pInstructions = nullptr;
    FieldContent* m_pResult = nullptr;
    int32_t m_lFieldType = 0;
    RefPtr<DocumentHyperlink> m_hyperlink;
    std::optional<FormCheckBox> m_checkBox;
    RefPtr<CharacterStyle> m_checkBoxStyle;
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
