#pragma once

// The styles part: one DOCXStyle per "w:style", the document defaults
// ("w:docDefaults") and the default style of each type. Style values are
// read from the style's own element; no basing chain is followed here.

#include "Engine/DOCX/DOCXParagraphProperties.h"
#include "Engine/DOCX/DOCXPart.h"
#include "Engine/OpenXML/Styles_.h"

namespace kelmo {

class DOCXStyles;

class DOCXDocumentDefaults : public Object {
public:
    static Ref<DOCXDocumentDefaults> Create(DOCXPart* part, XMLTag* docDefaults);
    // Set up on first request; none without "rPrDefault"/"pPrDefault".
    DOCXRunProperties* GetDOCXRunProperties() const { return m_pRunProperties.get(); }
    DOCXParagraphProperties* GetDOCXParagraphProperties() const { return m_pParagraphProperties.get(); }

private:
    DOCXDocumentDefaults() = default;
    RefPtr<DOCXRunProperties> m_pRunProperties;
    RefPtr<DOCXParagraphProperties> m_pParagraphProperties;
};

class DOCXStyle : public OXMLStyle_ {
public:
    static Ref<DOCXStyle> Create(DOCXStyles* styles);

    // 0 paragraph, 1 character, 2 table, 3 numbering.
    int32_t GetStyleType();
    String* GetName();
    String* GetBasedOn();
    String* GetNextParagraph();
    String* GetLink();
    DOCXParagraphProperties* GetParagraphProperties();
    DOCXRunProperties* GetRunProperties();

    String* GetAlign(bool* present);
    int16_t GetFirstLeftMargin(bool* present);
    int16_t GetLeftMargin(bool* present);
    int16_t GetRightMargin(bool* present);
    int16_t GetTopMargin(bool* present);
    int16_t GetBottomMargin(bool* present);
    int32_t GetSpacingLine(bool* present);
    int32_t GetSpacingLineRule(bool* present);
    bool GetKeepNext(bool* present);
    bool GetPageBreakBefore(bool* present);
    bool GetKeepLines(bool* present);
    // On (1) for a style without paragraph properties.
    bool GetWidowControl(bool* present);

protected:
    explicit DOCXStyle(DOCXStyles* styles);
    void DoSetup() override;

private:
    DOCXPart* Part() const;

    int32_t m_type = 0;
    RefPtr<String> m_psName, m_psBasedOn, m_psNext, m_psLink, m_psPriority;
    XMLTag* m_pParagraphPropertiesTag = nullptr;
    XMLTag* m_pRunPropertiesTag = nullptr;
    RefPtr<DOCXParagraphProperties> m_pParagraphProperties;
    RefPtr<DOCXRunProperties> m_pRunProperties;
};

class DOCXStyles : public Styles_ {
public:
    static Ref<DOCXStyles> Create(OpenXMLDocument* package) { return adoptRef(new DOCXStyles(package)); }

    // Binds the styles tree and reads its defaults and styles.
    void ReadFromPart(Ref<DOCXPart> part);
    DOCXPart* GetPart() const noexcept { return m_pPart.get(); }

    Ref<OXMLStyle_> CreateStyle() override;
    void AddStyleFromXML(XMLTag* element);
    void AddDOCXStyle(Ref<DOCXStyle> style);
    DOCXStyle* FindDOCXStyle(const String* id) const;

    DOCXDocumentDefaults* GetDocDefaults() const noexcept { return m_pDocDefaults.get(); }
    DOCXStyle* GetDefaultParagraphStyle() const noexcept { return m_pDefaultParagraphStyle; }
    DOCXStyle* GetDefaultCharacterStyle() const noexcept { return m_pDefaultCharacterStyle; }
    DOCXStyle* GetDefaultTableStyle() const noexcept { return m_pDefaultTableStyle; }
    DOCXStyle* GetDefaultNumberingStyle() const noexcept { return m_pDefaultNumberingStyle; }

private:
    explicit DOCXStyles(OpenXMLDocument* package) : Styles_(package) { }

    RefPtr<DOCXPart> m_pPart;
    RefPtr<DOCXDocumentDefaults> m_pDocDefaults;
    DOCXStyle* m_pDefaultParagraphStyle = nullptr;
    DOCXStyle* m_pDefaultCharacterStyle = nullptr;
    DOCXStyle* m_pDefaultTableStyle = nullptr;
    DOCXStyle* m_pDefaultNumberingStyle = nullptr;
};

} // namespace kelmo
