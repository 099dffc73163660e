// The DrawingML shape reader over one part of arbitrary bytes: a slide, a
// layout, a worksheet drawing (with its anchors) or a bare shape tree. Bytes before a first
// zero byte, when there is one, are the theme the part's colours and style
// references resolve through (so a theme that refers to itself is reached).
// Every object read has its preset guides written back, and its paths
// evaluated; nothing may crash, hang or give a non-finite box.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLReaderWriter.h"
#include "Engine/OpenXMLReaderWriter/OpenXMLSetupShapeHelper.h"
#include "Engine/XLSX/XLSXDrawingAnchor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace kelmo;

namespace {

class FuzzSetup : public OpenXMLSetupShapeHelper {
public:
    static Ref<FuzzSetup> Create(RefPtr<XMLDocument> theme) { return adoptRef(new FuzzSetup(std::move(theme))); }
    RefPtr<OpenXMLShapeProperties> SetupShapeProperties(XMLTag* shape, OpenXMLNvSpPr&) override
    {
        Ref<OpenXMLShapeProperties> properties = OpenXMLShapeProperties::CreateFlatShapeProperties(GetScope(), shape);
        properties->TakeAlternateContentBlipFills();
        return properties;
    }
    bool SetupShapeTransform(KelmoObjectBase* object, XMLTag* shape, OpenXMLNvSpPr&) override
    {
        return OpenXMLReaderWriter::SetupShapeTransform(GetScope(), object, shape);
    }
    XMLDocument* GetThemeXMLDocument() override { return m_theme.get(); }

private:
    explicit FuzzSetup(RefPtr<XMLDocument> theme) : m_theme(std::move(theme)) { GetScope().AddDocument(m_theme.get()); }
    RefPtr<XMLDocument> m_theme;
};

RefPtr<XMLDocument> Parse(const uint8_t* data, size_t size)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    return XMLHelper::ParseXMLData(data, size, options);
}

void Check(KelmoObjectGroup& group, const DrawingMLScope& scope, uint32_t depth)
{
    for (uint32_t i = 0; i < group.GetSubObjectCount(); ++i) {
        auto* object = DynamicCast<KelmoGraphicObjectBase>(group.GetObjectAtIndex(i));
        if (!object)
            std::abort();
        if (!std::isfinite(object->GetRotation()))
            std::abort();
        if (auto* inner = DynamicCast<KelmoObjectGroup>(object)) {
            Check(*inner, scope, depth + 1);
            continue;
        }
        auto* tag = DynamicCast<XMLTag>(object->m_pXMLGroupOrShapeTag.get());
        if (auto* shape = DynamicCast<KelmoComplexShape>(object)) {
            shape->GetPaths();
            if (tag)
                OpenXMLReaderWriter::SetAdjust(scope, tag, i % 14, -8333);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!data || size == 0 || size > (1u << 20))
        return 0;
    RefPtr<XMLDocument> theme;
    const void* zero = std::memchr(data, 0, size);
    if (zero) {
        size_t split = static_cast<const uint8_t*>(zero) - data;
        theme = Parse(data, split);
        data += split + 1;
        size -= split + 1;
    }
    RefPtr<XMLDocument> part = Parse(data, size);
    if (!part || !part->GetRootTag())
        return 0;
    Ref<FuzzSetup> setup = FuzzSetup::Create(theme);
    setup->GetScope().AddDocument(part.get());
    Ref<KelmoObjectGroup> container = KelmoObjectGroup::Create(nullptr, true);
    XMLTag* root = part->GetRootTag();
    // A slide's tree, a worksheet drawing's anchors, or the root itself.
    XMLTag* tree = setup->GetScope().Path(root, { u"cSld", u"spTree" }, DrawingMLScope::Ns::P);
    if (tree) {
        OpenXMLReaderWriter::AddShapesToContainer(*setup, tree, *container, nullptr);
    } else {
        OpenXMLReaderWriter::AddShapesToContainer(*setup, root, *container, nullptr);
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i)
            OpenXMLReaderWriter::AddShapesToContainer(*setup, root->GetSubTag(i), *container, nullptr);
        Ref<SML_wsDr> drawing = SML_wsDr::ParseSML_wsDr(root, nullptr, true);
        for (const Ref<SML_anchor_Base>& anchor : drawing->m_pAnchors) {
            XLSXDrawingAnchor::FromAnchor(*anchor);
            XLSXDrawingAnchor::FirstObjectTag(*anchor);
        }
    }
    Check(*container, setup->GetScope(), 0);
    for (int index = -1; index < 14; ++index)
        OpenXMLReaderWriter::GetThemeColor_(*setup, index, nullptr);
    return 0;
}
