#include "Engine/DOCXReaderWriter/DOCXSetupShapeHelper.h"

#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"

#include <cmath>

namespace kelmo {

DOCXSetupShapeHelper::DOCXSetupShapeHelper(DOCXDocument& package, const String* partName) : m_package(package)
{
    SetPart(partName);
}

RefPtr<OpenXMLShapeProperties> DOCXSetupShapeHelper::SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr&)
{
    Ref<OpenXMLShapeProperties> properties = OpenXMLShapeProperties::CreateFlatShapeProperties(GetScope(), shape);
    // A picture whose fill stands in alternative content (a choice that a
    // later reader may take, a fallback for others) keeps both: the
    // fallback's picture shows when the choice's is of no known kind.
    properties->TakeAlternateContentBlipFills();
    return properties;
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

namespace {

constexpr double kEMUPerInch = 914400;

// A Word shape's "bodyPr" sits beside its text box, not in a text body:
// its anchoring, insets, direction, wrapping and upright flag. Its "rot" is
// not read: a Word text box's text turns with the shape and by its
// direction, never by a turn of the body of its own.
void ReadWordShapeBodyProperties(const DrawingMLScope& scope, XMLTag* shape, KelmoGraphicObjectBase& graphic)
{
    XMLTag* body = scope.OwnChild(shape, u"bodyPr");
    if (!body)
        return;
    KelmoTextBoxInfo* info = graphic.GetTextBoxInfo();
    auto number = [&](const char16_t* name, double* out) {
        RefPtr<String> value = DrawingMLScope::Attr(body, name);
        if (!value)
            return false;
        const double v = OpenXMLHelper::NumberFromString(value.get());
        if (!std::isfinite(v))
            return false;
        *out = v;
        return true;
    };
    struct Inset {
        const char16_t* name;
        void (KelmoTextBoxInfo::*info)(double);
        void (KelmoDocumentObject::*text)(double);
    };
    static constexpr Inset kInsets[] = {
        { u"lIns", &KelmoTextBoxInfo::SetInternalMarginLeft_, &KelmoDocumentObject::SetLeftInset_ },
        { u"tIns", &KelmoTextBoxInfo::SetInternalMarginTop_, &KelmoDocumentObject::SetTopInset_ },
        { u"rIns", &KelmoTextBoxInfo::SetInternalMarginRight_, &KelmoDocumentObject::SetRightInset_ },
        { u"bIns", &KelmoTextBoxInfo::SetInternalMarginBottom_, &KelmoDocumentObject::SetBottomInset_ },
    };
    RefPtr<KelmoDocumentObject> text = graphic.GetEmbeddedText(true);
    for (const Inset& inset : kInsets) {
        double emu = 0;
        if (number(inset.name, &emu)) {
            (info->*inset.info)(emu / kEMUPerInch);
            (text.get()->*inset.text)(emu / kEMUPerInch);
        }
    }
    RefPtr<String> anchor = DrawingMLScope::Attr(body, u"anchor");
    RefPtr<String> centred = DrawingMLScope::Attr(body, u"anchorCtr");
    info->SetVerticalAlignmentFromString_(anchor.get());
    int alignment = info->GetVerticalAlignment();
    if (!anchor)
        alignment = 0;
    if (centred && OpenXMLHelper::BoolFromString(centred.get()))
        alignment += 3;
    text->SetTextAlignment_(alignment);
    if (RefPtr<String> vert = DrawingMLScope::Attr(body, u"vert"))
        info->SetTextDirectionFromString_(vert.get());
    if (RefPtr<String> wrap = DrawingMLScope::Attr(body, u"wrap"))
        info->SetWrapTextInShape_(wrap->View() != u"none");
    if (RefPtr<String> upright = DrawingMLScope::Attr(body, u"upright"))
        info->SetDoNotRotateText_(OpenXMLHelper::BoolFromString(upright.get()));
}

} // namespace

void DOCXSetupShapeHelper::ShapeObjectRead(XMLTag* shape, KelmoObjectBase* object)
{
    auto* graphic = DynamicCast<KelmoGraphicObjectBase>(object);
    if (!shape || !graphic || DrawingMLScope::Local(shape) != u"wsp")
        return;
    ReadWordShapeBodyProperties(GetScope(), shape, *graphic);
    if (!m_textBoxReader)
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
