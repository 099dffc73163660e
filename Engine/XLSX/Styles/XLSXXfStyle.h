#pragma once

// One "xf" of the styles part: a cell format of "cellXfs" or a cell style
// format of "cellStyleXfs". The ids of its font, fill, border and number
// format, its cell style format ("xfId"), the tri-state apply flags, and
// the protection and alignment kept in its "protection" and "alignment"
// children. Presence bits say which items the element carries and double
// as the item bits of Match.

#include "Engine/OpenXML/Styles_.h"

#include <cstdint>
#include <string_view>

namespace kelmo {

class XLSXStyles;

class XLSXXfStyle final : public OXMLStyle_ {
public:
    enum : uint32_t {
        kBorderId = 0x1,
        kFillId = 0x2,
        kFontId = 0x4,
        kNumberFormatId = 0x8,
        kXfId = 0x10,
        kHidden = 0x20,
        kLocked = 0x40,
        kPivotButton = 0x80,
        kQuotePrefix = 0x100,
        kIndent = 0x200,
        kJustifyLastLine = 0x400,
        kReadingOrder = 0x800,
        kShrinkToFit = 0x1000,
        kTextRotation = 0x2000,
        kHorizontal = 0x4000,
        kVertical = 0x8000,
        kWrapText = 0x10000,
        kAllButNumberFormat = 0x1FFF7,
    };

    static Ref<XLSXXfStyle> Create(XLSXStyles* styles);

    int32_t GetBorderId() { return Setup(), m_iBorderId; }
    int32_t GetFillId() { return Setup(), m_iFillId; }
    int32_t GetFontId() { return Setup(), m_iFontId; }
    int32_t GetNumberFormatId() { return Setup(), m_iNumberFormatId; }
    int32_t GetXfId() { return Setup(), m_iXfId; }
    int32_t GetApplyBorder() { return Setup(), m_b3ApplyBorder; }
    int32_t GetApplyFill() { return Setup(), m_b3ApplyFill; }
    int32_t GetApplyFont() { return Setup(), m_b3ApplyFont; }
    int32_t GetApplyNumberFormat() { return Setup(), m_b3ApplyNumberFormat; }
    int32_t GetApplyAlignment() { return Setup(), m_b3ApplyAlignment; }
    int32_t GetApplyProtection() { return Setup(), m_b3ApplyProtection; }
    int32_t GetHidden() { return Setup(), m_b3Hidden; }
    int32_t GetLocked() { return Setup(), m_b3Locked; }
    bool GetPivotButton() { return Setup(), m_bPivotButton; }
    bool GetQuotePrefix() { return Setup(), m_bQuotePrefix; }
    uint32_t GetIndent() { return Setup(), m_uiIndent; }
    bool GetJustifyLastLine() { return Setup(), m_bJustifyLastLine; }
    uint32_t GetReadingOrder() { return Setup(), m_uiReadingOrder; }
    bool GetShrinkToFit() { return Setup(), m_bShrinkToFit; }
    uint32_t GetTextRotation() { return Setup(), m_uiTextRotation; }
    int32_t GetHorizontalAlignment() { return Setup(), m_eHorizontalAlignment; }
    int32_t GetVerticalAlignment() { return Setup(), m_eVerticalAlignment; }
    bool GetWrapText() { return Setup(), m_bWrapText; }

    // An id above 0 writes it with its apply flag "1"; 0 or less writes "0"
    // and drops the apply flag.
    void SetBorderId(int32_t id);
    void SetFillId(int32_t id);
    void SetFontId(int32_t id);
    void SetNumberFormatId(int32_t id);
    void SetXfId(int32_t id);
    // -1 removes the attribute; 1 writes "1"; others "0".
    void SetApplyBorder(int32_t value);
    void SetApplyFill(int32_t value);
    void SetApplyFont(int32_t value);
    void SetApplyNumberFormat(int32_t value);
    void SetApplyAlignment(int32_t value);
    void SetApplyProtection(int32_t value);
    void SetHidden(int32_t value);
    void SetLocked(int32_t value);
    void SetPivotButton(bool value);
    void SetQuotePrefix(bool value);
    void SetIndent(uint32_t value);
    void SetJustifyLastLine(bool value);
    void SetReadingOrder(uint32_t value);
    void SetShrinkToFit(bool value);
    void SetTextRotation(uint32_t value);
    void SetHorizontalAlignment(int32_t code);
    void SetVerticalAlignment(int32_t code);
    void SetWrapText(bool value);
    // Drop an empty "alignment" / "protection" and set the apply flag to
    // match (-1 gone, 1 kept).
    void SyncAlignmentTagAndApply();
    void SyncProtectionTagAndApply();

    void SetPresence(uint32_t bits, bool on) noexcept
    {
        m_dwPresenceMask = on ? m_dwPresenceMask | bits : m_dwPresenceMask & ~bits;
    }
    bool IsPresent(uint32_t bits) const noexcept { return (m_dwPresenceMask & bits) != 0; }
    uint32_t GetPresenceMask() { return Setup(), m_dwPresenceMask; }
    // Agreement on every item of mask; null is a new xf. Apply flags aside.
    bool Match(XLSXXfStyle* other, uint32_t mask);

private:
    explicit XLSXXfStyle(XLSXStyles* styles);
    void DoSetup() override;
    XLSXStyles* Owner() const;
    void SetStyleId(std::u16string_view applyName, std::u16string_view idName, int32_t id, int32_t& field,
        int32_t& apply, uint32_t bit);
    void SetApply(std::u16string_view name, int32_t value, int32_t& field);
    // The "alignment" or "protection" child, made at its place; null when
    // detached.
    XMLTag* ChildTag(std::u16string_view local);
    void SyncChild(std::u16string_view local, std::u16string_view applyName, int32_t& apply);

    int32_t m_iBorderId = 0;
    int32_t m_b3ApplyBorder = -1;
    int32_t m_iFillId = 0;
    int32_t m_b3ApplyFill = -1;
    int32_t m_iFontId = 0;
    int32_t m_b3ApplyFont = -1;
    int32_t m_iNumberFormatId = 0;
    int32_t m_b3ApplyNumberFormat = -1;
    int32_t m_iXfId = 0;
    int32_t m_b3ApplyProtection = -1;
    int32_t m_b3Hidden = -1;
    int32_t m_b3Locked = -1;
    bool m_bPivotButton = false;
    bool m_bQuotePrefix = false;
    int32_t m_b3ApplyAlignment = -1;
    uint32_t m_uiIndent = 0;
    bool m_bJustifyLastLine = false;
    uint32_t m_uiReadingOrder = 0;
    bool m_bShrinkToFit = false;
    uint32_t m_uiTextRotation = 0;
    int32_t m_eHorizontalAlignment = 0;
    int32_t m_eVerticalAlignment = 2;
    bool m_bWrapText = false;
    uint32_t m_dwPresenceMask = 0;
};

} // namespace kelmo
