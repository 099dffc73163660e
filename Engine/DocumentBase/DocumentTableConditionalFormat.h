#pragma once

// The conditional formats of a table style: the formatting it applies to one
// region of a table (first row, banded rows, corner cells...), and the list
// of one optional format per region. Types 0, 1, 4, 6 are row regions, 2,
// 3, 5, 7 column regions, 8 to 11 corners.

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/DocumentBase/DocumentTableProperties.h"
#include "Engine/DocumentBase/DocumentTableRowCellProperties.h"

namespace kelmo {

class DocumentTableConditionalFormat final : public Object {
public:
    enum Type : int32_t {
        kFirstRow = 0,
        kLastRow = 1,
        kFirstColumn = 2,
        kLastColumn = 3,
        kOddHBand = 4,
        kOddVBand = 5,
        kEvenHBand = 6,
        kEvenVBand = 7,
        kFirstRowFirstColumn = 8,
        kFirstRowLastColumn = 9,
        kLastRowFirstColumn = 10,
        kLastRowLastColumn = 11,
        kTypeCount = 12,
    };

    static Ref<DocumentTableConditionalFormat> Create(int32_t type)
    {
        return adoptRef(new DocumentTableConditionalFormat(type));
    }

    int32_t GetFormatType() const { return m_FormatType; }
    static bool IsRowRegion(int32_t type) { return type == 0 || type == 1 || type == 4 || type == 6; }
    static bool IsColumnRegion(int32_t type) { return type == 2 || type == 3 || type == 5 || type == 7; }

    // Parts, borrowed; setters take the part (null releases).
    CharacterStyle* GetCharacterStyle() const { return m_CharacterStyle.get(); }
    void SetCharacterStyle(RefPtr<CharacterStyle> style) { m_CharacterStyle = std::move(style); }
    DocumentParagraphStyle* GetParagraphStyle() const { return m_ParagraphStyle.get(); }
    void SetParagraphStyle(RefPtr<DocumentParagraphStyle> style) { m_ParagraphStyle = std::move(style); }
    DocumentTableProperties* GetTableProperties() const { return m_TableProperties.get(); }
    void SetTableProperties(RefPtr<DocumentTableProperties> properties) { m_TableProperties = std::move(properties); }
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

private:
    explicit DocumentTableConditionalFormat(int32_t type) : m_FormatType(type) { }

    int32_t m_FormatType;
    RefPtr<CharacterStyle> m_CharacterStyle;
    RefPtr<DocumentParagraphStyle> m_ParagraphStyle;
    RefPtr<DocumentTableProperties> m_TableProperties;
    RefPtr<DocumentTableRowProperties> m_TableRowProperties;
    RefPtr<DocumentTableCellProperties> m_TableCellProperties;
};

// One optional format per region, indexed by format type. It has no Copy.
class DocumentTableConditionalFormatList final : public Object {
public:
    static Ref<DocumentTableConditionalFormatList> Create()
    {
        return adoptRef(new DocumentTableConditionalFormatList());
    }

    // Borrowed; none for an empty slot or a type outside 0..11.
    DocumentTableConditionalFormat* GetFormat(int32_t type) const
    {
        return type >= 0 && type < DocumentTableConditionalFormat::kTypeCount ? m_formats[type].get() : nullptr;
    }
    // Stores the format in the slot of its type (null clears nothing).
    void SetFormat(RefPtr<DocumentTableConditionalFormat> format)
    {
        if (!format)
            return;
        int32_t type = format->GetFormatType();
        if (type >= 0 && type < DocumentTableConditionalFormat::kTypeCount)
            m_formats[type] = std::move(format);
    }
    // The slot's format, made with its type when missing.
    DocumentTableConditionalFormat* GetOrCreateFormat(int32_t type)
    {
        if (type < 0 || type >= DocumentTableConditionalFormat::kTypeCount)
            return nullptr;
        if (!m_formats[type])
            m_formats[type] = DocumentTableConditionalFormat::Create(type);
        return m_formats[type].get();
    }
    void ReleaseFormat(int32_t type)
    {
        if (type >= 0 && type < DocumentTableConditionalFormat::kTypeCount)
            m_formats[type] = nullptr;
    }

private:
    DocumentTableConditionalFormatList() = default;

    RefPtr<DocumentTableConditionalFormat> m_formats[DocumentTableConditionalFormat::kTypeCount];
};

} // namespace kelmo
