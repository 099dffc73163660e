#pragma once

// The properties wrappers' base, one border line, and the run properties
// ("w:rPr" of a run, a style or the document defaults). A wrapper reads the
// children it understands once (Setup_) and patches the part's tree when a
// setter runs; children it does not know stay as they are. A new child goes
// to its place in the schema order of its parent, so the properties stay
// valid for strict consumers. Without a part (or an element to create the
// properties in) the setters change the kept values only.

#include "Engine/Base/XML/XMLTag.h"
#include "Engine/DOCX/DOCXPart.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class DOCXPropertiesBase : public Object {
public:
    // Reads the element once, or again when forced.
    void Setup_(bool force);
    virtual bool HasProperties() const { return m_pXMLPropertiesTag != nullptr; }
    XMLTag* GetXMLPropertiesTag() const noexcept { return m_pXMLPropertiesTag; }
    void SetXMLPropertiesTag(XMLTag* tag) noexcept { m_pXMLPropertiesTag = tag; }
    DOCXPart* GetPart() const noexcept { return m_pPart; }

    // -1 without "bidi"; 1 when its val is missing, empty or not "0"; else 0.
    int32_t GetRTL() const;
    // 1 on, -1 removes, anything else off.
    void SetRTL(int32_t state);

protected:
    // part and owner (the element the properties element lives in) are
    // borrowed; either may be null.
    DOCXPropertiesBase(DOCXPart* part, XMLTag* owner) : m_pPart(part), m_pOwnerTag(owner) { }

    virtual void DoSetup() { }
    // Makes the properties element when missing; false when it cannot.
    virtual bool SetupXMLPropertiesTag() { return m_pXMLPropertiesTag != nullptr; }
    // Makes the properties element of that local name as the first child of
    // the owner.
    bool CreatePropertiesTagInOwner(std::u16string_view local);
    // The child of that name: the held one, or one made at its schema place.
    XMLTag* EnsureChild(XMLTag*& held, std::u16string_view local);
    void RemoveChild(XMLTag*& held);
    virtual std::span<const std::u16string_view> ChildOrder() const { return {}; }
    bool NameIs(const XMLTag& tag, std::u16string_view local) const { return m_pPart && m_pPart->Is(tag, local); }
    RefPtr<String> Val(const XMLTag* tag) const { return m_pPart ? m_pPart->GetAttribute(tag, u"val") : nullptr; }
    // Present without val is on; otherwise the on/off value.
    bool OnOff(const XMLTag* tag) const;

    DOCXPart* m_pPart;
    XMLTag* m_pOwnerTag;
    XMLTag* m_pXMLPropertiesTag = nullptr;
    XMLTag* m_pXMLRTLTag = nullptr;
    bool m_bSetup = false;
};

class DOCXBorderLineProperty : public Object {
public:
    static Ref<DOCXBorderLineProperty> Create(DOCXPart* part, XMLTag* element)
    {
        return adoptRef(new DOCXBorderLineProperty(part, element));
    }
    void DoSetup();

    // The border style number (DOCXHelper's table).
    int32_t GetStyle() const;
    String* GetColor() const noexcept { return m_psColor.get(); }
    bool GetShadow() const noexcept { return m_bShadow; }
    bool GetFrame() const noexcept { return m_bFrame; }
    uint32_t GetThickness() const noexcept { return m_ulThickness; }
    uint32_t GetSpace() const noexcept { return m_ulSpace; }
    String* GetThemeColor() const noexcept { return m_psThemeColor.get(); }
    uint8_t GetThemeTint() const noexcept { return m_ThemeTint; }
    uint8_t GetThemeShade() const noexcept { return m_ThemeShade; }
    XMLTag* GetXMLBorderLineTag() const noexcept { return m_pXMLBorderLineTag; }

private:
    DOCXBorderLineProperty(DOCXPart* part, XMLTag* element) : m_pPart(part), m_pXMLBorderLineTag(element) { }

    DOCXPart* m_pPart;
    XMLTag* m_pXMLBorderLineTag;
    bool m_bSetup = false;
    RefPtr<String> m_psStyle;
    RefPtr<String> m_psColor;
    bool m_bShadow = false;
    bool m_bFrame = false;
    uint32_t m_ulThickness = 0;
    uint32_t m_ulSpace = 0;
    RefPtr<String> m_psThemeColor;
    uint8_t m_ThemeTint = 0;
    uint8_t m_ThemeShade = 0;
};

// What ModifyCharacterStyle writes: the set fields of a character style
// (mask bits 0x01 bold, 0x02 italic, 0x04 underline, 0x08 colour, 0x10
// highlight, 0x20 size, 0x40 font, 0x80 strike, 0x100 vertical alignment,
// 0x200 underline colour, 0x400 caps, 0x800 hidden). Colours are engine
// RGBA; the underline is a DOCX underline kind; strike 1 single, 2 double;
// caps 1 small, 2 all; vertical alignment 1 superscript, 2 subscript.
struct DOCXCharacterStyleValues {
    uint32_t mask = 0;
    bool useThemeBodyFont = false;
    bool useThemeHeadingFont = false;
    RefPtr<String> fontName;
    double fontSize = 0;
    uint32_t textColor = 0;
    uint32_t highlightColor = 0;
    int32_t underline = 0;
    uint32_t underlineColor = 0;
    bool bold = false;
    bool italic = false;
    int32_t strike = 0;
    int32_t caps = 0;
    int32_t superSubscript = 0;
    bool hidden = false;
};

class DOCXRunProperties : public DOCXPropertiesBase {
public:
    // run: the "w:r" the properties belong to (null for a style's or the
    // defaults'); properties: its "w:rPr" when it has one.
    static Ref<DOCXRunProperties> Create(DOCXPart* part, XMLTag* run, XMLTag* properties)
    {
        Ref<DOCXRunProperties> made = adoptRef(new DOCXRunProperties(part, run));
        made->SetXMLPropertiesTag(properties);
        made->Setup_(false);
        return made;
    }

    bool HasProperties() const override;

    RefPtr<String> GetFont_() const { return m_psFont; }
    bool GetUseThemeBodyFont_() const noexcept { return m_useThemeBodyFont; }
    bool GetUseThemeHeadingFont_() const noexcept { return m_useThemeHeadingFont; }
    double GetFontSize(bool* present = nullptr);
    bool GetBold(bool* present = nullptr) const { return Flag(m_pXMLBoldTag, m_bBold, present); }
    bool GetItalic(bool* present = nullptr) const { return Flag(m_pXMLItalicTag, m_bItalic, present); }
    bool GetNoProof(bool* present = nullptr) const { return Flag(m_pXMLNoProofTag, m_bNoProof, present); }
    bool GetStrikethrough(bool* present = nullptr) const
    {
        return Flag(m_pXMLStrikethroughTag, m_bStrikethrough, present);
    }
    bool GetDoubleStrikethrough(bool* present = nullptr) const;
    bool GetCaps(bool* present = nullptr) const { return Flag(m_pXMLCapsTag, m_bCaps, present); }
    bool GetSmallCaps(bool* present = nullptr) const { return Flag(m_pXMLSmallCapsTag, m_bSmallCaps, present); }
    bool GetHidden(bool* present = nullptr) const { return Flag(m_pXMLHiddenTag, m_bHidden, present); }
    // 0 without the out flag, or when absent.
    int32_t GetUnderlineStyle(bool* present) const;
    int32_t GetSuperSubscript(bool* present) const;
    RefPtr<String> GetUnderlineColor_() const { return m_psUnderlineColor; }
    RefPtr<String> GetColor_() const { return m_psColor; }
    RefPtr<String> GetHighlight_() const { return m_psHighlight; }
    RefPtr<String> GetCharacterStyle_() const { return m_psCharacterStyle; }
    // The shading's fill as engine RGBA ("auto" or none: white, alpha 0);
    // false without "shd".
    bool GetShadingColor_(uint32_t* color) const;
    DOCXBorderLineProperty* GetBorderLineProperty(bool* present = nullptr) const;

    void SetFont(const String* name);
    void SetUseThemeBodyFont();
    void SetUseThemeHeadingFont();
    void SetFontSize(double points);
    // explicitOff: false is written as w:val="0", not by leaving the element out.
    void SetBold(bool flag, bool explicitOff = false);
    void SetItalic(bool flag, bool explicitOff = false);
    void SetUnderlineStyle(int32_t style);
    void SetUnderlineColor(const String* color);
    void SetColor(const String* color);
    void SetHighlight(const String* name);
    void SetNoProof(bool flag);
    void SetRunRTL(bool flag);
    // 1 single, 2 double, 0 neither.
    void SetStrikethroughStyle(int32_t style);
    // 1 small capitals, 2 all capitals, 0 neither.
    void SetCapsStyle(int32_t style);
    void SetHidden(bool flag);
    // 1 superscript, 2 subscript, 0 the baseline.
    void SetSuperSubscript(int32_t style);
    // Writes the set fields; with replace, clears the others.
    void ModifyCharacterStyle(const DOCXCharacterStyleValues* style, bool replace);

protected:
    DOCXRunProperties(DOCXPart* part, XMLTag* run) : DOCXPropertiesBase(part, run) { }
    void DoSetup() override;
    bool SetupXMLPropertiesTag() override;
    std::span<const std::u16string_view> ChildOrder() const override;

private:
    static bool Flag(const XMLTag* tag, bool value, bool* present)
    {
        if (present)
            *present = tag != nullptr;
        return tag && value;
    }
    void SetOnOff(XMLTag*& held, bool& value, std::u16string_view local, bool flag, bool explicitOff = false);
    void SetThemeFont(bool body);

    XMLTag* m_pXMLFontsTag = nullptr;
    XMLTag* m_pXMLSzTag = nullptr;
    XMLTag* m_pXMLSzCsTag = nullptr;
    XMLTag* m_pXMLBoldTag = nullptr;
    XMLTag* m_pXMLItalicTag = nullptr;
    XMLTag* m_pXMLUnderlineTag = nullptr;
    XMLTag* m_pXMLColorTag = nullptr;
    XMLTag* m_pXMLHighlightTag = nullptr;
    XMLTag* m_pXMLShadingTag = nullptr;
    XMLTag* m_pXMLNoProofTag = nullptr;
    XMLTag* m_pXMLSuperSubScriptTag = nullptr;
    XMLTag* m_pXMLStrikethroughTag = nullptr;
    XMLTag* m_pXMLDoubleStrikethroughTag = nullptr;
    XMLTag* m_pXMLCapsTag = nullptr;
    XMLTag* m_pXMLSmallCapsTag = nullptr;
    XMLTag* m_pXMLHiddenTag = nullptr;
    XMLTag* m_pXMLBorderLineTag = nullptr;
    RefPtr<DOCXBorderLineProperty> m_BorderLineProperty;

    RefPtr<String> m_psFont;
    bool m_useThemeBodyFont = false;
    bool m_useThemeHeadingFont = false;
    int32_t m_b3FontSizeSetup = -1;
    double m_fontSize_ = 0;
    bool m_bBold = false;
    bool m_bItalic = false;
    RefPtr<String> m_psUnderline;
    RefPtr<String> m_psUnderlineColor;
    RefPtr<String> m_psColor;
    RefPtr<String> m_psHighlight;
    bool m_bNoProof = false;
    RefPtr<String> m_psSuperSubscript;
    bool m_bStrikethrough = false;
    bool m_bDoubleStrikethrough = false;
    bool m_bCaps = false;
    bool m_bSmallCaps = false;
    bool m_bHidden = false;
    RefPtr<String> m_psCharacterStyle;
};

} // namespace kelmo
