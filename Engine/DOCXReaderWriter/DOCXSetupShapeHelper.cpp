#include "Engine/DOCXReaderWriter/DOCXSetupShapeHelper.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

namespace kelmo {

DOCXSetupShapeHelper::DOCXSetupShapeHelper(DOCXDocument& package, const String* partName) : m_package(package)
{
    SetPart(partName);
}

RefPtr<OpenXMLShapeProperties> DOCXSetupShapeHelper::SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr&)
{
    return OpenXMLShapeProperties::CreateFlatShapeProperties(GetScope(), shape);
}

bool DOCXSetupShapeHelper::SetupShapeTransform(KelmoObjectBase* object, XMLTag* shape, OpenXMLNvSpPr&)
{
    return OpenXMLReaderWriter::SetupShapeTransform(GetScope(), object, shape);
}

XMLDocument* DOCXSetupShapeHelper::GetThemeXMLDocument()
{
    if (!m_bThemeRead) {
        m_bThemeRead = true;
        m_pTheme = m_package.GetThemeXMLDocument_(0);
        GetScope().AddDocument(m_pTheme.get());
    }
    return m_pTheme.get();
}

void DOCXSetupShapeHelper::ShapeObjectRead(XMLTag* shape, KelmoObjectBase* object)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    if (!shape || !graphic || !m_textBoxReader || DrawingMLScope::Local(shape) != u"wsp")
        return;
    XMLTag* box = GetScope().OwnChild(shape, u"txbx");
    XMLTag* content = nullptr;
    for (uint32_t i = 0; box && i < box->GetSubTagCount() && !content; ++i) {
        if (DrawingMLScope::Local(box->GetSubTag(i)) == u"txbxContent")
            content = box->GetSubTag(i);
    }
    if (content)
        m_textBoxReader(*content, *graphic);
}

} // namespace kelmo
