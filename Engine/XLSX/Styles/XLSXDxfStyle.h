#pragma once

// One "dxf": the partial format conditional-formatting rules and table
// style elements point to. It owns its components, each an entry of its
// class bound to the child and parsed on its own first use.

#include "Engine/OpenXML/Styles_.h"
#include "Engine/XLSX/Styles/XLSXAlignment.h"
#include "Engine/XLSX/Styles/XLSXBorderStyle.h"
#include "Engine/XLSX/Styles/XLSXFillStyle.h"
#include "Engine/XLSX/Styles/XLSXFontStyle.h"
#include "Engine/XLSX/Styles/XLSXNumFmtStyle.h"

#include <cstdint>

namespace kelmo {

class XLSXStyles;

class XLSXDxfStyle final : public OXMLStyle_ {
public:
    enum : uint32_t { kAlignment = 0x1, kBorder = 0x2, kFill = 0x4, kFont = 0x8, kNumFmt = 0x10 };

    static Ref<XLSXDxfStyle> Create(XLSXStyles* styles);

    XLSXAlignment* GetAlignment() { return Setup(), m_pAlignment.get(); }
    XLSXBorderStyle* GetBorderStyle() { return Setup(), m_pBorderStyle.get(); }
    XLSXFillStyle* GetFillStyle() { return Setup(), m_pFillStyle.get(); }
    XLSXFontStyle* GetFontStyle() { return Setup(), m_pFontStyle.get(); }
    XLSXNumFmtStyle* GetNumFmtStyle() { return Setup(), m_pNumFmtStyle.get(); }
    void SetPresence(uint32_t bits, bool on) noexcept
    {
        m_dwPresenceMask = on ? m_dwPresenceMask | bits : m_dwPresenceMask & ~bits;
    }
    bool IsPresent(uint32_t bits) const noexcept { return (m_dwPresenceMask & bits) != 0; }
    uint32_t GetPresenceMask() { return Setup(), m_dwPresenceMask; }
    // The component of the lowest bit of mask decides; false when this
    // format lacks it; true for a mask of none of the bits.
    bool Match(XLSXDxfStyle* other, uint32_t mask);

private:
    explicit XLSXDxfStyle(XLSXStyles* styles);
    void DoSetup() override;

    RefPtr<XLSXAlignment> m_pAlignment;
    RefPtr<XLSXBorderStyle> m_pBorderStyle;
    RefPtr<XLSXFillStyle> m_pFillStyle;
    RefPtr<XLSXFontStyle> m_pFontStyle;
    RefPtr<XLSXNumFmtStyle> m_pNumFmtStyle;
    uint32_t m_dwPresenceMask = 0;
};

} // namespace kelmo
