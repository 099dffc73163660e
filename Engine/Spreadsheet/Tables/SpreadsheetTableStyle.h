#pragma once

// A table style: a named list of elements, each giving one part of a table
// (whole table, header row, totals row, first or last column, a row or
// column stripe) a differential format. Styles come from the loaded file
// and are not changed once sorted.

#include "Engine/SpreadsheetBase/FormatInfo.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

// Element types: 0 wholeTable, 3/4 first/second column stripe, 5/6
// first/second row stripe, 7 lastColumn, 8 firstColumn, 9 headerRow,
// 10 totalRow; the other types up to 27 never apply.
class SpreadsheetTableStyleElement final : public Object {
public:
    // Takes over the format (none: an element that formats nothing).
    static Ref<SpreadsheetTableStyleElement> Create(RefPtr<FormatInfo> formatInfo, uint32_t size, int32_t type)
    {
        return adoptRef(new SpreadsheetTableStyleElement(std::move(formatInfo), size, type));
    }
    FormatInfo* GetFormatInfo() const { return m_pFormatInfo.get(); }
    uint32_t GetSize() const { return m_uiSize; }
    int32_t GetStyleType() const { return m_eType; }

private:
    SpreadsheetTableStyleElement(RefPtr<FormatInfo> formatInfo, uint32_t size, int32_t type)
        : m_pFormatInfo(std::move(formatInfo)),
          m_uiSize(size),
          m_eType(type)
    {
    }
    RefPtr<FormatInfo> m_pFormatInfo;
    uint32_t m_uiSize;
    int32_t m_eType;
};

class SpreadsheetTableStyle final : public Object {
public:
    // A style with the name (none: nameless), no elements and stripes of 1.
    static Ref<SpreadsheetTableStyle> Create(const String* name) { return adoptRef(new SpreadsheetTableStyle(name)); }
    String* GetName() const { return m_psName.get(); }
    const std::vector<RefPtr<SpreadsheetTableStyleElement>>& GetTableStyleElements() const
    {
        return m_SpreadsheetTableStyleElements;
    }
    uint32_t GetFirstRowStripeSize() const { return m_uiFirstRowStripeSize; }
    uint32_t GetSecondRowStripeSize() const { return m_uiSecondRowStripeSize; }
    uint32_t GetFirstColumnStripeSize() const { return m_uiFirstColumnStripeSize; }
    uint32_t GetSecondColumnStripeSize() const { return m_uiSecondColumnStripeSize; }
    // Appends the element; a stripe element also sets its stripe's size.
    void AddTableStyleElement(SpreadsheetTableStyleElement* element);
    // Highest type first, so every walk meets a higher type before a lower
    // one; equal types keep their order.
    void SortTableStyleElements();

private:
    explicit SpreadsheetTableStyle(const String* name) : m_psName(name ? RefPtr<String>(name->Copy()) : nullptr) { }
    RefPtr<String> m_psName;
    std::vector<RefPtr<SpreadsheetTableStyleElement>> m_SpreadsheetTableStyleElements;
    uint32_t m_uiFirstRowStripeSize = 1;
    uint32_t m_uiSecondRowStripeSize = 1;
    uint32_t m_uiFirstColumnStripeSize = 1;
    uint32_t m_uiSecondColumnStripeSize = 1;
};

} // namespace kelmo
