#pragma once

// The format of a cell, row or column: an immutable bundle of components
// plus the cell style it derives from. The workbook keeps formats in lists
// and holders refer to them by index; an edit takes the format into a
// MutableCellFormat, changes it and asks for a new CellFormat, which the
// workbook matches against its lists before adding it.
//
// Interim: only the number component exists so far; the alignment, font,
// border, fill and protection groups join with their component classes, and
// until then read as absent (their defaults).

#include "Engine/Spreadsheet/CellNumberFormat.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class CellFormat final : public Object {
public:
    // The empty format: no components, style 0xFFFF, not placed in a list.
    static Ref<CellFormat> Create() { return adoptRef(new CellFormat()); }
    // Takes over the component given.
    static Ref<CellFormat> Create(uint32_t originalIndex, RefPtr<CellNumberFormat> number, uint32_t styleXfId)
    {
        Ref<CellFormat> format = Create();
        format->m_originalFormatIndex = originalIndex;
        format->m_pNumberFormat = std::move(number);
        format->m_styleXfId = styleXfId;
        return format;
    }
    // A deep copy, not placed in a list.
    static Ref<CellFormat> Create(const CellFormat& source);
    // The workbook's built-in default.
    static Ref<CellFormat> CreateDefaultFormat() { return Create(); }

    // The number component, borrowed; none for General with defaults.
    CellNumberFormat* GetNumberFormat() const { return m_pNumberFormat.get(); }
    int32_t GetDisplayType() const { return m_pNumberFormat ? m_pNumberFormat->GetDisplayType() : 0; }
    uint32_t GetStyleXfId() const { return m_styleXfId; }
    uint32_t GetListIndex_() const { return m_listIndex; }
    void SetListIndex_(uint32_t index) { m_listIndex = index; }
    uint32_t GetOriginalFormatIndex_() const { return m_originalFormatIndex; }
    void SetOriginalFormatIndex_(uint32_t index) { m_originalFormatIndex = index; }

    // Equal components, group by group; the style, list and original
    // indexes take no part.
    bool Match(const CellFormat* other) const;

private:
    CellFormat() = default;

    RefPtr<CellNumberFormat> m_pNumberFormat;
    uint32_t m_styleXfId = 0xFFFF;
    uint32_t m_listIndex = 0xFFFFFFFF;
    uint32_t m_originalFormatIndex = 0xFFFFFFFF;
};

// The editable form of a format for the length of one edit: each group holds
// either the unchanged component or an editable copy, made on first write.
class MutableCellFormat final : public Object {
public:
    static Ref<MutableCellFormat> Create() { return adoptRef(new MutableCellFormat(nullptr)); }
    // From a format (none gives the empty state).
    static Ref<MutableCellFormat> Create(const CellFormat* format) { return adoptRef(new MutableCellFormat(format)); }

    // The group's component, borrowed: the editable one when set.
    CellNumberFormat* GetNumberFormat() const
    {
        return m_pMutableNumberFormat ? m_pMutableNumberFormat.get() : m_pNumberFormat.get();
    }
    // Copy on write: an editable copy of the unchanged component, or a new
    // default one; borrowed.
    MutableCellNumberFormat* GetMutableNumberFormat();
    void SetNumberFormat(CellNumberFormat* component);
    void SetMutableNumberFormat(MutableCellNumberFormat* component);

    uint32_t GetStyleXfId() const { return m_styleXfId; }
    void SetStyleXfId(uint32_t id) { m_styleXfId = id; }

    // The immutable form, cached until a setter or ClearCellFormat; borrowed.
    CellFormat* GetCellFormat();
    void ClearCellFormat() { m_pCellFormat = nullptr; }

    bool Match(const CellFormat* other) const;

private:
    explicit MutableCellFormat(const CellFormat* format);

    RefPtr<CellFormat> m_pCellFormat;
    RefPtr<CellNumberFormat> m_pNumberFormat;
    RefPtr<MutableCellNumberFormat> m_pMutableNumberFormat;
    uint32_t m_styleXfId = 0;
    uint32_t m_originalFormatIndex = 0xFFFFFFFF;
};

} // namespace kelmo
