#pragma once

// One "fill" of the styles part: a pattern with foreground and background
// colours, or a gradient with its stops (XLSXGradientFill, XLSXStop, read
// only). A detached fill is built from a model fill: a solid colour, or the
// model's gradient with its stops.

#include "Engine/OpenXML/Styles_.h"
#include "Engine/XLSX/Styles/XLSXColorSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

class CellFillFormat;
class XLSXStyles;

class XLSXStop final : public Object {
public:
    // Bound to a "stop" (borrowed), or detached for null.
    static Ref<XLSXStop> Create(XMLTag* element, const XLSXStyles* styles)
    {
        return adoptRef(new XLSXStop(element, styles));
    }
    static Ref<XLSXStop> Create(double position, uint32_t rgba);
    double GetPosition() { return Setup(), m_dPosition; }
    XLSXColorSettings* GetColor() { return Setup(), m_Color.get(); }
    // Equal position, and this stop's colour (when it has one) equal.
    bool Match(XLSXStop* other);
    void Setup();

private:
    XLSXStop(XMLTag* element, const XLSXStyles* styles) : m_pXMLStyleTag(element), m_pStyles(styles), m_bSetup(!element)
    {
    }
    XMLTag* m_pXMLStyleTag;
    const XLSXStyles* m_pStyles;
    bool m_bSetup;
    double m_dPosition = 0;
    RefPtr<XLSXColorSettings> m_Color;
};

class XLSXGradientFill final : public Object {
public:
    static Ref<XLSXGradientFill> Create(XMLTag* element, const XLSXStyles* styles)
    {
        return adoptRef(new XLSXGradientFill(element, styles));
    }
    double GetBottom() { return Setup(), m_dBottom; }
    double GetDegree() { return Setup(), m_dDegree; }
    double GetLeft() { return Setup(), m_dLeft; }
    double GetRight() { return Setup(), m_dRight; }
    double GetTop() { return Setup(), m_dTop; }
    // 0 "linear", 1 "path".
    int32_t GetGradientType() { return Setup(), m_iType; }
    const std::vector<Ref<XLSXStop>>& GetStops() { return Setup(), m_aStops; }
    // Equal values and stop lists of one length whose every stop matches a
    // stop of the other, in any order.
    bool Match(XLSXGradientFill* other);
    void Setup();
    XMLTag* GetXMLStyleTag() const noexcept { return m_pXMLStyleTag; }

private:
    XLSXGradientFill(XMLTag* element, const XLSXStyles* styles)
        : m_pXMLStyleTag(element),
          m_pStyles(styles),
          m_bSetup(!element)
    {
    }
    XMLTag* m_pXMLStyleTag;
    const XLSXStyles* m_pStyles;
    bool m_bSetup;
    double m_dBottom = 0;
    double m_dDegree = 0;
    double m_dLeft = 0;
    double m_dRight = 0;
    double m_dTop = 0;
    int32_t m_iType = 0;
    std::vector<Ref<XLSXStop>> m_aStops;

    friend class XLSXFillStyle;
};

class XLSXFillStyle final : public OXMLStyle_ {
public:
    enum : uint32_t { kPattern = 0x1, kBgColor = 0x2, kFgColor = 0x4, kGradient = 0x8 };

    static Ref<XLSXFillStyle> Create(XLSXStyles* styles);
    // Detached: a solid fill of the model's colour, or its gradient.
    static Ref<XLSXFillStyle> Create(const CellFillFormat& format);

    int32_t GetPatternType() { return Setup(), m_ePatternType; }
    void SetPatternType(int32_t code);
    void SetSolidFillColor(uint32_t rgba);
    XLSXColorSettings* GetFgColorSettings() { return Setup(), m_pFgColorSettings.get(); }
    XLSXColorSettings* GetBgColorSettings() { return Setup(), m_pBgColorSettings.get(); }
    XLSXColorSettings* GetOrCreateFgColorSettings();
    XLSXColorSettings* GetOrCreateBgColorSettings();
    XLSXGradientFill* GetGradientFill() { return Setup(), m_pGradientFill.get(); }
    // Replaces the fill's content by a "gradientFill" carrying source's
    // values and stops.
    void SetGradientFill(XLSXGradientFill* source);

    void SetPresence(uint32_t bits, bool on) noexcept
    {
        m_dwPresenceMask = on ? m_dwPresenceMask | bits : m_dwPresenceMask & ~bits;
    }
    bool IsPresent(uint32_t bits) const noexcept { return (m_dwPresenceMask & bits) != 0; }
    uint32_t GetPresenceMask() { return Setup(), m_dwPresenceMask; }
    bool Match(XLSXFillStyle* other);
    void ApplyChange(XLSXFillStyle* other);
    std::u16string MatchKey();

private:
    explicit XLSXFillStyle(XLSXStyles* styles);
    void DoSetup() override;
    XLSXStyles* Owner() const;
    XMLTag* PatternTag();

    RefPtr<XLSXColorSettings> m_pFgColorSettings;
    RefPtr<XLSXColorSettings> m_pBgColorSettings;
    int32_t m_ePatternType = 0;
    RefPtr<XLSXGradientFill> m_pGradientFill;
    uint32_t m_dwPresenceMask = 0;
};

} // namespace kelmo
