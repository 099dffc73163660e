#pragma once

// The format of a cell, row or column: an immutable bundle of up to six
// components (number, alignment, font, border, fill, protection) plus the
// cell style it derives from. The workbook keeps formats in lists and
// holders refer to them by index; an edit takes the format into a
// MutableCellFormat, changes it and asks for a new CellFormat, which the
// workbook matches against its lists before adding it.
//
// CellFormatBase answers every single attribute from the components, with
// a fixed default where a component is missing; CellFormat and the display
// format of a position (CellDisplayFormat) derive from it.

#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellBorderFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellNumberFormat.h"
#include "Engine/Spreadsheet/Formats/CellProtectionFormat.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Cell;
class FmtDets;
class ObjectRef;

class CellFormatBase : public Object {
public:
    // The components, borrowed; none in the base.
    virtual CellNumberFormat* GetNumberFormat() const { return nullptr; }
    virtual CellBorderFormat* GetBorderFormat() const { return nullptr; }
    virtual CellFontFormat* GetFontFormat() const { return nullptr; }
    virtual CellAlignmentFormat* GetAlignmentFormat() const { return nullptr; }
    virtual CellProtectionFormat* GetProtectionFormat() const { return nullptr; }
    virtual CellFillFormat* GetFillFormat() const { return nullptr; }
    // Conditional-format icons and bars; none here.
    virtual bool GetCellIconDisplay(int32_t* iconsetType, int32_t* iconIndex) const;
    virtual bool GetShowText() const { return true; }
    virtual bool GetApplyIconsetAlignment() const { return true; }
    virtual bool GetApplyBorderFormatting() const { return true; }
    virtual bool IsNonStandardFont() const;

    // Single attributes; defaults where the component is missing.
    int32_t GetDisplayType() const;
    int32_t GetDecimalPlaces() const;
    // The colour of the code's section for the cell's value; 0xFFFFFF00 none.
    uint32_t GetNumFmtTxtColor(Cell* cell) const;
    bool GetThousandSeparator() const;
    int32_t GetNegativeStyle() const;
    int32_t GetCurrencyCode() const;
    String* GetDateTimeFormat() const;
    int32_t GetFractionType() const;
    String* GetCustomType() const;
    // "Helvetica" without a font or a name.
    String* GetFontName() const;
    double GetFontSize() const;
    int32_t GetFontFamily() const;
    int32_t GetCharset() const;
    bool GetBold() const;
    bool GetItalic() const;
    bool GetStrikethrough() const;
    bool GetOutline() const;
    bool GetShadow() const;
    int32_t GetUnderlineType() const;
    int32_t GetFontVertAlign() const;
    uint32_t GetTextColor_() const;
    uint32_t GetTextColor() const;
    uint32_t GetBackgroundColor_() const;
    uint32_t GetBackgroundColor() const;
    KelmoGradient* GetBackgroundGradient() const;
    CellBorderLineInfo* GetTopBorder() const;
    CellBorderLineInfo* GetLeftBorder() const;
    CellBorderLineInfo* GetBottomBorder() const;
    CellBorderLineInfo* GetRightBorder() const;
    int32_t GetTopBorderStyle() const;
    int32_t GetLeftBorderStyle() const;
    int32_t GetBottomBorderStyle() const;
    int32_t GetRightBorderStyle() const;
    uint32_t GetTopBorderColor_() const;
    uint32_t GetLeftBorderColor_() const;
    uint32_t GetBottomBorderColor_() const;
    uint32_t GetRightBorderColor_() const;
    int32_t GetHAlign() const;
    int32_t GetVAlign() const;
    uint32_t GetIndent() const;
    bool GetWrap() const;
    bool GetLocked() const;
    bool GetHidden() const;

    // One attribute (by its component code) compared with other's.
    bool MatchFormat(int32_t code, const CellFormatBase* other) const;

protected:
    CellFormatBase() = default;
};

class CellFormat final : public CellFormatBase {
public:
    // The empty format: no components, style 0xFFFF, not placed in a list.
    static Ref<CellFormat> Create() { return adoptRef(new CellFormat()); }
    // Takes over the components given.
    static Ref<CellFormat> Create(uint32_t originalIndex, RefPtr<CellNumberFormat> number,
        RefPtr<CellAlignmentFormat> alignment, RefPtr<CellFontFormat> font, RefPtr<CellBorderFormat> border,
        RefPtr<CellFillFormat> fill, RefPtr<CellProtectionFormat> protection, uint32_t styleXfId);
    static Ref<CellFormat> Create(uint32_t originalIndex, RefPtr<CellNumberFormat> number, uint32_t styleXfId)
    {
        return Create(originalIndex, std::move(number), nullptr, nullptr, nullptr, nullptr, nullptr, styleXfId);
    }
    // A deep copy, not placed in a list.
    static Ref<CellFormat> Create(const CellFormat& source);
    // The workbook's built-in default: a "Calibri" 11 font and nothing else.
    static Ref<CellFormat> CreateDefaultFormat();

    CellNumberFormat* GetNumberFormat() const override { return m_pNumberFormat.get(); }
    CellAlignmentFormat* GetAlignmentFormat() const override { return m_pAlignmentFormat.get(); }
    CellFontFormat* GetFontFormat() const override { return m_pFontFormat.get(); }
    CellBorderFormat* GetBorderFormat() const override { return m_pBorderFormat.get(); }
    CellFillFormat* GetFillFormat() const override { return m_pFillFormat.get(); }
    CellProtectionFormat* GetProtectionFormat() const override { return m_pProtectionFormat.get(); }
    bool GetApplyIconsetAlignment() const override { return false; }
    bool GetApplyBorderFormatting() const override { return false; }

    uint32_t GetStyleXfId() const { return m_styleXfId; }
    uint32_t GetListIndex_() const { return m_listIndex; }
    void SetListIndex_(uint32_t index) { m_listIndex = index; }
    uint32_t GetOriginalFormatIndex_() const { return m_originalFormatIndex; }
    void SetOriginalFormatIndex_(uint32_t index) { m_originalFormatIndex = index; }

    // A built-in number-format id, or -1 with the code in the box; 0
    // without a number component.
    int32_t GetNumberFormatId(ObjectRef* code) const;
    // The currency symbol of the number component (or of code 1).
    String* GetCurrencyString(bool* symbolBefore, bool* spaceBetween) const;
    // The value as display text, a new string; none when the code has no
    // section for the value.
    RefPtr<MutableString> GetDisplayNumberValue(FmtDets* details, double value, bool date1904) const;
    RefPtr<MutableString> GetDisplayNumberValue_(FmtDets* details, int32_t valueType, double value, const String* text,
        int32_t typeOverride, const String* pattern, bool date1904) const;

    // Equal components, group by group (no border and a border of four
    // style-0 sides are the same); style, list and original indexes take no
    // part.
    bool Match(const CellFormatBase* other) const;

    bool WriteToStream_(BaseBinaryOutputStream* stream) const;
    // None when the stream is cut inside the fixed fields.
    static RefPtr<CellFormat> CreateFromStream_(BaseBinaryInputStream* stream, int32_t version);

private:
    CellFormat() = default;

    RefPtr<CellNumberFormat> m_pNumberFormat;
    RefPtr<CellAlignmentFormat> m_pAlignmentFormat;
    RefPtr<CellFontFormat> m_pFontFormat;
    RefPtr<CellBorderFormat> m_pBorderFormat;
    RefPtr<CellFillFormat> m_pFillFormat;
    RefPtr<CellProtectionFormat> m_pProtectionFormat;
    uint32_t m_styleXfId = 0xFFFF;
    uint32_t m_listIndex = 0xFFFFFFFF;
    uint32_t m_originalFormatIndex = 0xFFFFFFFF;
};

// One group of a MutableCellFormat: the unchanged component or an editable
// copy, made on first write.
template <typename T, typename M> class CellFormatGroup {
public:
    T* Get() const { return m_editable ? static_cast<T*>(m_editable.get()) : m_fixed.get(); }
    M* GetMutable()
    {
        if (!m_editable) {
            m_editable = m_fixed ? M::Create(*m_fixed) : M::Create();
            m_fixed = nullptr;
        }
        return m_editable.get();
    }
    void Set(T* component)
    {
        if (component != m_fixed.get())
            m_fixed = component;
        m_editable = nullptr;
    }
    void SetMutable(M* component)
    {
        if (component != m_editable.get())
            m_editable = component;
        m_fixed = nullptr;
    }
    // The component for an immutable format: the unchanged one shared, or
    // an immutable copy of the editable one.
    RefPtr<T> Freeze() const
    {
        if (m_fixed)
            return m_fixed;
        if (m_editable)
            return T::Create(*m_editable);
        return nullptr;
    }

private:
    RefPtr<T> m_fixed;
    RefPtr<M> m_editable;
};

class MutableCellFormat final : public Object {
public:
    static Ref<MutableCellFormat> Create() { return adoptRef(new MutableCellFormat(nullptr)); }
    // From a format (none gives the empty state).
    static Ref<MutableCellFormat> Create(const CellFormat* format) { return adoptRef(new MutableCellFormat(format)); }

    // The group's component, borrowed: the editable one when set.
    CellNumberFormat* GetNumberFormat() const { return m_number.Get(); }
    CellAlignmentFormat* GetAlignmentFormat() const { return m_alignment.Get(); }
    CellFontFormat* GetFontFormat() const { return m_font.Get(); }
    CellBorderFormat* GetBorderFormat() const { return m_border.Get(); }
    CellFillFormat* GetFillFormat() const { return m_fill.Get(); }
    CellProtectionFormat* GetProtectionFormat() const { return m_protection.Get(); }
    // Copy on write: an editable copy of the unchanged component, or a new
    // default one; borrowed. These do not clear the cached format.
    MutableCellNumberFormat* GetMutableNumberFormat() { return m_number.GetMutable(); }
    MutableCellAlignmentFormat* GetMutableAlignmentFormat() { return m_alignment.GetMutable(); }
    MutableCellFontFormat* GetMutableFontFormat() { return m_font.GetMutable(); }
    MutableCellBorderFormat* GetMutableBorderFormat() { return m_border.GetMutable(); }
    MutableCellFillFormat* GetMutableFillFormat() { return m_fill.GetMutable(); }
    MutableCellProtectionFormat* GetMutableProtectionFormat() { return m_protection.GetMutable(); }
    void SetNumberFormat(CellNumberFormat* component) { m_number.Set(component), ClearCellFormat(); }
    void SetAlignmentFormat(CellAlignmentFormat* component) { m_alignment.Set(component), ClearCellFormat(); }
    void SetFontFormat(CellFontFormat* component) { m_font.Set(component), ClearCellFormat(); }
    void SetBorderFormat(CellBorderFormat* component) { m_border.Set(component), ClearCellFormat(); }
    void SetFillFormat(CellFillFormat* component) { m_fill.Set(component), ClearCellFormat(); }
    void SetProtectionFormat(CellProtectionFormat* component) { m_protection.Set(component), ClearCellFormat(); }
    void SetMutableNumberFormat(MutableCellNumberFormat* c) { m_number.SetMutable(c), ClearCellFormat(); }
    void SetMutableAlignmentFormat(MutableCellAlignmentFormat* c) { m_alignment.SetMutable(c), ClearCellFormat(); }
    void SetMutableFontFormat(MutableCellFontFormat* c) { m_font.SetMutable(c), ClearCellFormat(); }
    void SetMutableBorderFormat(MutableCellBorderFormat* c) { m_border.SetMutable(c), ClearCellFormat(); }
    void SetMutableFillFormat(MutableCellFillFormat* c) { m_fill.SetMutable(c), ClearCellFormat(); }
    void SetMutableProtectionFormat(MutableCellProtectionFormat* c) { m_protection.SetMutable(c), ClearCellFormat(); }

    uint32_t GetStyleXfId() const { return m_styleXfId; }
    void SetStyleXfId(uint32_t id) { m_styleXfId = id; }

    // The immutable form, cached until a setter or ClearCellFormat; borrowed.
    CellFormat* GetCellFormat();
    void ClearCellFormat() { m_pCellFormat = nullptr; }

    bool Match(const CellFormat* other) const;

private:
    explicit MutableCellFormat(const CellFormat* format);

    RefPtr<CellFormat> m_pCellFormat;
    CellFormatGroup<CellNumberFormat, MutableCellNumberFormat> m_number;
    CellFormatGroup<CellAlignmentFormat, MutableCellAlignmentFormat> m_alignment;
    CellFormatGroup<CellFontFormat, MutableCellFontFormat> m_font;
    CellFormatGroup<CellBorderFormat, MutableCellBorderFormat> m_border;
    CellFormatGroup<CellFillFormat, MutableCellFillFormat> m_fill;
    CellFormatGroup<CellProtectionFormat, MutableCellProtectionFormat> m_protection;
    uint32_t m_styleXfId = 0;
    uint32_t m_originalFormatIndex = 0xFFFFFFFF;
};

} // namespace kelmo
