#pragma once

// One "font" of the styles part (an entry of "fonts" or a differential
// format's font), or a detached font built from a model font so that the
// part can find an equal one or copy it in. Each value is a child element
// whose "val" holds it; "color" holds a colour.

#include "Engine/OpenXML/Styles_.h"
#include "Engine/XLSX/Styles/XLSXColorSettings.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelmo {

class CellFontFormat;
class XLSXStyles;

class XLSXFontStyle final : public OXMLStyle_ {
public:
    enum : uint32_t {
        kBold = 0x1,
        kItalic = 0x2,
        kUnderline = 0x4,
        kName = 0x8,
        kSize = 0x10,
        kColor = 0x20,
        kScheme = 0x40,
        kFamily = 0x80,
        kCharset = 0x100,
        kCondense = 0x200,
        kExtend = 0x400,
        kOutline = 0x800,
        kShadow = 0x1000,
        kStrike = 0x2000,
        kVertAlign = 0x4000,
    };

    // An entry of styles (not owned), bound with SetXMLStyleTag.
    static Ref<XLSXFontStyle> Create(XLSXStyles* styles);
    // Detached, from a model font.
    static Ref<XLSXFontStyle> Create(const CellFontFormat& format);
    // Whether an element has that local name in the part's namespace.
    using NameTest = std::function<bool(const XMLTag&, std::u16string_view)>;
    // Detached, from a text run's properties ("rPr": the font's values,
    // "rFont" for its name); keeps nothing of the element.
    static Ref<XLSXFontStyle> CreateFromRunProperties(const XMLTag& properties, const NameTest& is);

    bool GetBold() { return Setup(), m_bBold; }
    bool GetItalic() { return Setup(), m_bItalic; }
    bool GetExtend() { return Setup(), m_bExtend; }
    bool GetCondense() { return Setup(), m_bCondense; }
    int32_t GetUnderline() { return Setup(), m_eUnderline; }
    String* GetFontName() { return Setup(), m_psFontName.get(); }
    double GetFontSize() { return Setup(), m_dFontSize; }
    uint32_t GetFamily() { return Setup(), m_uiFamily; }
    int32_t GetScheme() { return Setup(), m_eScheme; }
    uint32_t GetCharset() { return Setup(), m_uiCharset; }
    bool GetOutline() { return Setup(), m_bOutline; }
    bool GetShadow() { return Setup(), m_bShadow; }
    bool GetStrike() { return Setup(), m_bStrike; }
    int32_t GetVertAlign() { return Setup(), m_eVertAlign; }
    // Borrowed; null without a colour.
    XLSXColorSettings* GetColorSettings() { return Setup(), m_pXLSXColorSettings.get(); }

    void SetBold(bool value);
    void SetItalic(bool value);
    void SetExtend(bool value);
    void SetCondense(bool value);
    void SetUnderline(int32_t code);
    // Also drops family and scheme: a renamed font is no theme font.
    void SetFontName(const String* name);
    void SetFontSize(double points);
    void SetFamily(uint32_t family);
    void SetScheme(int32_t code);
    void SetCharset(uint32_t charset);
    void SetOutline(bool value);
    void SetShadow(bool value);
    void SetStrike(bool value);
    void SetVertAlign(int32_t code);
    void ClearScheme();
    void ClearFamily();

    // A new "color" child with "theme" "1" when there is none; borrowed.
    XLSXColorSettings* GetOrCreateColorSettings();
    void SetRGBAColor(uint32_t rgba);
    uint32_t GetRGBAColor();

    void SetPresence(uint32_t bits, bool on) noexcept
    {
        m_dwPresenceMask = on ? m_dwPresenceMask | bits : m_dwPresenceMask & ~bits;
    }
    bool IsPresent(uint32_t bits) const noexcept { return (m_dwPresenceMask & bits) != 0; }
    uint32_t GetPresenceMask() { return Setup(), m_dwPresenceMask; }

    // Every value and the colour (presence aside); null is the default font.
    bool Match(XLSXFontStyle* other);
    // Sets every item present in other.
    void ApplyChange(XLSXFontStyle* other);
    // What Match compares, as text: equal fonts give equal keys.
    std::u16string MatchKey();

private:
    explicit XLSXFontStyle(XLSXStyles* styles);
    void DoSetup() override;
    // The values among the element's children; a detached style copies its
    // colour out of the tree.
    void ReadValues(const XMLTag& element, const NameTest& is, bool detached);
    // The child of that name, made (appended) when missing; null detached.
    XMLTag* ValueTag(std::u16string_view local);
    void WriteVal(std::u16string_view local, std::u16string_view value);
    XLSXStyles* Owner() const;

    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bExtend = false;
    bool m_bCondense = false;
    int32_t m_eUnderline = 0;
    RefPtr<String> m_psFontName;
    double m_dFontSize = 12.0;
    uint32_t m_uiFamily = 2;
    int32_t m_eScheme = 2;
    uint32_t m_uiCharset = 0;
    bool m_bOutline = false;
    bool m_bShadow = false;
    bool m_bStrike = false;
    int32_t m_eVertAlign = 0;
    RefPtr<XLSXColorSettings> m_pXLSXColorSettings;
    uint32_t m_dwPresenceMask = 0;
};

} // namespace kelmo
