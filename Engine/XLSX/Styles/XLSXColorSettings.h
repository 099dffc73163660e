#pragma once

// One colour element of the styles part ("color", "fgColor", "bgColor", a
// stop's "color"), or a detached colour built from the model. The element
// is borrowed and parsed on first use; setters write straight into it.
//
// "rgb" is ARGB text; the colour is kept as engine RGBA (red in the top
// byte). The alpha digits of "rgb" are not honoured: readers of the format
// show the colour opaque whatever they hold (writers put "00" there), so
// the colour reads opaque and an unedited attribute keeps its text.

#include "Engine/Base/XML/XMLTag.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>

namespace kelmo {

class XLSXColorSettings final : public Object {
public:
    enum : uint32_t { kAuto = 0x2, kIndexed = 0x4, kRGB = 0x8, kTheme = 0x10, kTint = 0x20 };
    static constexpr uint32_t kDefaultIndexed = 64;
    static constexpr uint32_t kDefaultTheme = 1;

    // Bound to element (borrowed), or detached for null.
    static Ref<XLSXColorSettings> Create(XMLTag* element) { return adoptRef(new XLSXColorSettings(element)); }

    XMLTag* GetXMLStyleTag() const noexcept { return m_pXMLStyleTag; }
    bool GetAuto() { return Setup(), m_bAuto; }
    uint32_t GetIndexed() { return Setup(), m_uiIndexed; }
    uint32_t GetRGBA() { return Setup(), m_rgbaColor; }
    uint32_t GetTheme() { return Setup(), m_uiTheme; }
    double GetTint() { return Setup(), m_dTint; }
    void SetAuto(bool value);
    void SetIndexed(uint32_t index);
    void SetRGBA(uint32_t rgba);
    void SetTheme(uint32_t theme);
    void SetTint(double tint);

    // Every field to its default, every colour attribute removed.
    void Clear();
    // Exactly the other's present items; nothing for null.
    void Copy(XLSXColorSettings* other);
    // Equal values (presence aside); null stands for the defaults.
    bool Match(XLSXColorSettings* other);

    void SetPresence(uint32_t bits, bool on) noexcept
    {
        m_dwPresenceMask = on ? m_dwPresenceMask | bits : m_dwPresenceMask & ~bits;
    }
    bool IsPresent(uint32_t bits) { return Setup(), (m_dwPresenceMask & bits) != 0; }
    uint32_t GetPresenceMask() { return Setup(), m_dwPresenceMask; }
    void Setup();

private:
    explicit XLSXColorSettings(XMLTag* element) : m_pXMLStyleTag(element), m_bSetup(!element) { }

    XMLTag* m_pXMLStyleTag;
    bool m_bAuto = false;
    uint32_t m_uiIndexed = kDefaultIndexed;
    uint32_t m_rgbaColor = 0;
    uint32_t m_uiTheme = kDefaultTheme;
    double m_dTint = 0;
    uint32_t m_dwPresenceMask = 0;
    bool m_bSetup;
};

} // namespace kelmo
