#pragma once

// The word-processing clipboard data: detached copies of paragraphs,
// tables, rows or cells (what a copy makes and a paste consumes), and its
// two byte forms for the pasteboard.
//
// The document form (little-endian): 01 00, the 16-byte identity of the
// data's document, the type (u16), the object count (u32), per object a
// kind byte (0 paragraph, 1 table, 2 row, 3 cell) and the node's form,
// then the terminator flag byte. The text form is UTF-16LE: each object's
// text followed by CR LF (a paragraph's own mark is CR LF too).
//
// The document form comes from any app: the reader checks every count
// against the bytes left, caps nesting (the node form's depth cap), rejects
// unknown kinds and stray bytes, and answers none on any fault, so nothing
// of a failed read is pasted.

#include "Engine/Document/Tree/BaseChildObject1.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kelmo {

class DocumentBase;

class DocData final : public Object {
public:
    enum Type : uint16_t { kRange = 0, kTableRow = 1, kTableCell = 2 };
    enum EntryKind : uint8_t { kParagraph = 0, kTable = 1, kRow = 2, kCell = 3 };

    // document may be null (data not bound to a document).
    static Ref<DocData> Create(DocumentBase* document, uint16_t type) { return adoptRef(new DocData(document, type)); }

    DocumentBase* GetDocument() const { return m_pDocument.get(); }
    uint16_t GetType() const { return m_iType; }
    // Appends the node, taking it over. Only paragraphs, tables, rows and
    // cells are kept.
    void AddDataObject(Ref<BaseChildObject1> node);
    const std::vector<Ref<BaseChildObject1>>& GetData() const { return m_data; }
    bool GetAddParagraphTerminator() const { return m_bAddParagraphTerminator; }
    void SetAddParagraphTerminator(bool value) { m_bAddParagraphTerminator = value; }
    // Whether the data was read from a document form made by its own
    // document.
    bool GetIsReadingFromSource() const { return m_bReadFromSource; }

    // The document form (flag set) or the text form; none when a node
    // cannot be written.
    RefPtr<Data> ConvertToNSData(bool documentForm);
    static RefPtr<DocData> ConvertFromNSData(DocumentBase* document, std::span<const uint8_t> bytes, bool documentForm);
    RefPtr<Data> ConvertToDocumentNSData();
    // None for a malformed form (see above).
    static RefPtr<DocData> ConvertFromDocumentNSData(DocumentBase* document, std::span<const uint8_t> bytes);
    Ref<String> ConvertToText();
    Ref<Data> ConvertToTextNSData();
    // One paragraph per line; a line ends at CR, LF or CR LF; a break at
    // the very end makes no further paragraph. An odd last byte is left.
    static Ref<DocData> ConvertFromTextNSData(DocumentBase* document, std::span<const uint8_t> bytes);

    // Caps of the document form: objects per form.
    static constexpr uint32_t kMaxObjects = 1u << 20;

private:
    DocData(DocumentBase* document, uint16_t type);
    static int EntryKindOf(const BaseChildObject1& node);

    RefPtr<DocumentBase> m_pDocument;
    uint16_t m_iType;
    std::vector<Ref<BaseChildObject1>> m_data;
    bool m_bAddParagraphTerminator = false;
    bool m_bReadFromSource = false;
};

} // namespace kelmo
