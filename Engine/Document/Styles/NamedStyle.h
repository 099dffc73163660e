#pragma once

// One entry of a document's style sheet: a paragraph (1), character (2),
// table (3) or numbering (4) style, or none (0), with its name, its based-on
// and next-paragraph links and the part objects that hold its formatting.
// The based-on chain is kept finite and free of loops: SetBasedOnStyle
// refuses a link that would close a loop or make the chain longer than
// StyleLimits::kMaxBasedOnChainLength.

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/DocumentBase/DocumentTableConditionalFormat.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Platform/Foundation/String.h"

namespace kelmo {

class DOC_STD;

class NamedStyle : public Object {
public:
    enum Type : int32_t { kNone = 0, kParagraph = 1, kCharacter = 2, kTable = 3, kNumbering = 4 };

    // document is borrowed: its style sheet owns the style.
    static Ref<NamedStyle> Create(DocumentBase* document) { return adoptRef(new NamedStyle(document)); }

    DocumentBase* GetDocument() const { return m_Document; }
    void SetDocument(DocumentBase* document) { m_Document = document; }
    // Never null.
    String* GetName() const { return m_psName.get(); }
    // Stores a copy; null stores the empty string.
    void SetName(const String* name) { m_psName = name ? name->Copy() : String::Create(); }

    int32_t GetStyleType() const { return m_type; }
    // Stores the type and makes that type's parts afresh, owned by and
    // linked to this style.
    void SetStyleType(int32_t type);

    NamedStyle* GetBasedOnStyle() const { return m_BasedOnStyle; }
    // False, leaving the link as it was, when the link would close a loop
    // or make the chain too long. Null always succeeds.
    bool SetBasedOnStyle(NamedStyle* style);
    NamedStyle* GetNextParagraphStyle() const { return m_NextParagraphStyle; }
    void SetNextParagraphStyle(NamedStyle* style) { m_NextParagraphStyle = style; }

    // Parts, borrowed; the setters take over the given object (null
    // releases) and link it to this style.
    CharacterStyle* GetCharacterStyle() const { return m_CharacterStyle.get(); }
    void SetCharacterStyle(RefPtr<CharacterStyle> style);
    void ReleaseCharacterStyle() { m_CharacterStyle = nullptr; }
    DocumentParagraphStyle* GetParagraphStyle() const { return m_ParagraphStyle.get(); }
    void SetParagraphStyle(RefPtr<DocumentParagraphStyle> style);
    void ReleaseParagraphStyle() { m_ParagraphStyle = nullptr; }
    DocumentTableProperties* GetTableProperties() const { return m_TableProperties.get(); }
    void SetTableProperties(RefPtr<DocumentTableProperties> properties);
    void ReleaseTableProperties() { m_TableProperties = nullptr; }

    // ---- Table style parts (the table work) ----
    // A table style's conditional formats and its row and cell properties,
    // borrowed; none until set. The setters take the part (null releases).
    DocumentTableConditionalFormatList* GetTableConditionalFormats() const { return m_TableConditionalFormats.get(); }
    void SetTableConditionalFormats(RefPtr<DocumentTableConditionalFormatList> formats)
    {
        m_TableConditionalFormats = std::move(formats);
    }
    DocumentTableRowProperties* GetTableRowProperties() const { return m_TableRowProperties.get(); }
    void SetTableRowProperties(RefPtr<DocumentTableRowProperties> properties)
    {
        m_TableRowProperties = std::move(properties);
    }
    DocumentTableCellProperties* GetTableCellProperties() const { return m_TableCellProperties.get(); }
    void SetTableCellProperties(RefPtr<DocumentTableCellProperties> properties)
    {
        m_TableCellProperties = std::move(properties);
    }
    // ---- end of table style parts ----

    // The backings' style records this style was read from, borrowed.
    DOC_STD* GetSTD() const { return m_STD; }
    void SetSTD(DOC_STD* record) { m_STD = record; }
    Object* GetDOCXStyle() const { return m_DOCXStyle; }
    void SetDOCXStyle(Object* element) { m_DOCXStyle = element; }

    // A new style of the same document holding a copy (no links).
    Ref<NamedStyle> Clone() const;
    void Copy(NamedStyle& target) const;

private:
    explicit NamedStyle(DocumentBase* document) : m_Document(document) { }

    int32_t m_type = kNone;
    DocumentBase* m_Document;
    Ref<String> m_psName = String::Create();
    NamedStyle* m_BasedOnStyle = nullptr;
    NamedStyle* m_NextParagraphStyle = nullptr;
    RefPtr<CharacterStyle> m_CharacterStyle;
    RefPtr<DocumentParagraphStyle> m_ParagraphStyle;
    RefPtr<DocumentTableProperties> m_TableProperties;
    // Table style parts (the table work).
    RefPtr<DocumentTableConditionalFormatList> m_TableConditionalFormats;
    RefPtr<DocumentTableRowProperties> m_TableRowProperties;
    RefPtr<DocumentTableCellProperties> m_TableCellProperties;
    DOC_STD* m_STD = nullptr;
    Object* m_DOCXStyle = nullptr;
};

} // namespace kelmo
