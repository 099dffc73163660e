#pragma once

// The "alignment" of a differential format, read only. Unlike the cell
// format record it tells an absent attribute from one that states the
// default, and its presence bits are its own.

#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class XLSXAlignment final : public Object {
public:
    enum : uint32_t {
        kHorizontal = 0x1,
        kIndent = 0x2,
        kJustifyLastLine = 0x4,
        kReadingOrder = 0x8,
        kRelativeIndent = 0x10,
        kShrinkToFit = 0x20,
        kTextRotation = 0x40,
        kVertical = 0x80,
        kWrapText = 0x100,
    };
    static Ref<XLSXAlignment> Create(XMLTag* element) { return adoptRef(new XLSXAlignment(element)); }

    void Setup();
    int32_t GetHorizontal() { return Setup(), m_iHorizontal; }
    uint32_t GetIndent() { return Setup(), m_uiIndent; }
    bool GetJustifyLastLine() { return Setup(), m_bJustifyLastLine; }
    uint32_t GetReadingOrder() { return Setup(), m_uiReadingOrder; }
    int32_t GetRelativeIndent() { return Setup(), m_lRelativeIndent; }
    bool GetShrinkToFit() { return Setup(), m_bShrinkToFit; }
    uint32_t GetTextRotation() { return Setup(), m_uiTextRotation; }
    int32_t GetVertical() { return Setup(), m_iVertical; }
    bool GetWrapText() { return Setup(), m_bWrapText; }
    uint32_t GetPresenceMask() { return Setup(), m_dwPresenceMask; }
    bool IsPresent(uint32_t bits) const noexcept { return (m_dwPresenceMask & bits) != 0; }
    void SetPresence(uint32_t bits, bool on) noexcept
    {
        m_dwPresenceMask = on ? m_dwPresenceMask | bits : m_dwPresenceMask & ~bits;
    }
    // -1 present in both (the values decide), 0 in one only, 1 in neither.
    int32_t MatchItem(XLSXAlignment* other, uint32_t bit);
    bool Match(XLSXAlignment* other);

private:
    explicit XLSXAlignment(XMLTag* element) : m_pXMLStyleTag(element), m_bSetup(!element) { }
    bool ValueEqual(XLSXAlignment& other, uint32_t bit) const;

    XMLTag* m_pXMLStyleTag;
    uint32_t m_dwPresenceMask = 0;
    bool m_bSetup;
    int32_t m_iHorizontal = 0;
    uint32_t m_uiIndent = 0;
    bool m_bJustifyLastLine = false;
    uint32_t m_uiReadingOrder = 0;
    int32_t m_lRelativeIndent = 0;
    bool m_bShrinkToFit = false;
    uint32_t m_uiTextRotation = 0;
    int32_t m_iVertical = 2;
    bool m_bWrapText = false;
};

} // namespace kelmo
