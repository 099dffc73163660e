#pragma once

// The DOCX set-up object of the shared DrawingML reader: the package, the
// part being read (a header's pictures resolve in the header's
// relationships), "/word" as the root folder, the package's first theme and
// flat shape properties (Word's shapes have no placeholders). A Word shape's
// own text box ("wps:txbx" holding "w:txbxContent") is handed to the text
// reader the document reader gives.

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"

#include <functional>

namespace kelmo {

class KelmoGraphicObjectBase;

class DOCXSetupShapeHelper : public OpenXMLSetupShapeHelper {
public:
    // partName: the archive name of the part whose drawings are read
    // ("word/document.xml").
    static Ref<DOCXSetupShapeHelper> Create(DOCXDocument& package, const String* partName)
    {
        return adoptRef(new DOCXSetupShapeHelper(package, partName));
    }

    OpenXMLDocument* GetOpenXMLDocument() override { return &m_package; }
    DOCXDocument& GetPackage() { return m_package; }
    const char16_t* GetRootStartPath() override { return u"/word"; }
    RefPtr<OpenXMLShapeProperties> SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr& nv) override;
    bool SetupShapeTransform(KelmoObjectBase* object, XMLTag* shape, OpenXMLNvSpPr& nv) override;
    XMLDocument* GetThemeXMLDocument() override;
    void ShapeObjectRead(XMLTag* shape, KelmoObjectBase* object) override;

    // The part whose drawings are read from now on.
    void SetPart(const String* partName)
    {
        SetXMLDocumentPath(partName ? RefPtr<String>(String::Create(partName->View())) : nullptr);
    }

    // Reads a "w:txbxContent" (its scope: the declarations in force inside
    // it) into the shape's text; unset, Word shapes keep no text.
    using TextBoxReader = std::function<void(XMLTag& content, KelmoGraphicObjectBase& shape)>;
    void SetTextBoxReader(TextBoxReader reader) { m_textBoxReader = std::move(reader); }
    const TextBoxReader& GetTextBoxReader() const { return m_textBoxReader; }

private:
    DOCXSetupShapeHelper(DOCXDocument& package, const String* partName);

    DOCXDocument& m_package;
    RefPtr<XMLDocument> m_pTheme;
    bool m_bThemeRead = false;
    TextBoxReader m_textBoxReader;
};

} // namespace kelmo
