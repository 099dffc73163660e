/*
 * Handles the DrawingML attributes and writers that need code of their own. Each attribute hook
 * gets the object being filled and one attribute, and returns true when it has taken the attribute
 * or false to leave it unclaimed. A hook that keeps something stores it on the object, as value
 * text, a packed colour or a component child, while the declaration hooks and the blip hook only
 * answer true or false. The casts to concrete classes are unchecked, so a hook may be attached
 * only to the class it casts to or one derived from it.
 */
#include "Engine/OpenXML/OpenXML_20_1_Hooks.h"

#include "Engine/Base/Helpers/MobileHelperStrings.h"
#include "Engine/OpenXML/OpenXML_20_1.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <initializer_list>

namespace kelmo {

namespace {

// The attribute is exactly the unprefixed name.
bool Named(const XMLAttribute& attribute, std::u16string_view name)
{
    return attribute.NameView() == name;
}

// A component transform made over the colour's own element, holding the
// attribute's text as its value; it replaces an earlier one.
template <typename Component>
void TakeComponent(DrawingMLChild<Component>& field, OpenXMLBase& colour, XMLAttribute& attribute)
{
    // Make returns the general base type, so the single reference is leaked and adopted again
    // under the component type. The count stays balanced, and the downcast holds only while
    // Component::Make builds a Component.
    Ref<OpenXMLBase> made = Component::Make(colour.GetXMLTag());
    RefPtr<Component> component = adoptRef(static_cast<Component*>(made.leakRef()));
    component->SetValueText(attribute.GetUnquotedValue(true));
    field = std::move(component);
}

} // namespace

bool ColorBaseAttribute(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext&)
{
    auto& colour = static_cast<DML_20_1_2_3_ColorBase&>(object);
    if (Named(attribute, u"r"))
        TakeComponent(colour.m_red, object, attribute);
    else if (Named(attribute, u"g"))
        TakeComponent(colour.m_green, object, attribute);
    else if (Named(attribute, u"b"))
        TakeComponent(colour.m_blue, object, attribute);
    else
        return false;
    return true;
}

bool SrgbValue(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext&)
{
    if (!Named(attribute, u"val"))
        return false;
    auto& colour = static_cast<DML_20_1_2_3_srgbClr&>(object);
    // For example, "FF8000" read as 0x00FF8000 shifts to 0xFF800000 and ends as 0xFF8000FF. The
    // number must be taken before the text is moved into the value below.
    Ref<String> text = attribute.GetUnquotedValue(true);
    // 0x00RRGGBB rotated to 0xRRGGBB00, then full alpha: a leading alpha
    // pair of eight digits drops out.
    colour.m_rgbaColor = (MobileHelperStrings::HexValue(text.get()) << 8) | 0xFFu;
    colour.SetValueText(std::move(text));
    return true;
}

bool RedValue(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext&)
{
    if (!Named(attribute, u"r"))
        return false;
    // Here the component has an element of its own and keeps the channel as its value text, the
    // same place TakeComponent puts it for a colour that carries all three channels as attributes.
    static_cast<DrawingMLBase&>(object).SetValueText(attribute.GetUnquotedValue(true));
    return true;
}

bool GreenValue(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext&)
{
    if (!Named(attribute, u"g"))
        return false;
    static_cast<DrawingMLBase&>(object).SetValueText(attribute.GetUnquotedValue(true));
    return true;
}

bool BlueValue(OpenXMLBase& object, XMLAttribute& attribute, OpenXMLParseContext&)
{
    if (!Named(attribute, u"b"))
        return false;
    static_cast<DrawingMLBase&>(object).SetValueText(attribute.GetUnquotedValue(true));
    return true;
}

bool BlipAttribute(OpenXMLBase&, XMLAttribute& attribute, OpenXMLParseContext&)
{
    // The relationships declaration is taken and dropped.
    return Named(attribute, u"xmlns:r");
}

namespace {

// The attribute declares a prefix for one of the URIs.
bool Declares(const XMLAttribute& attribute, std::initializer_list<std::u16string_view> uris)
{
    std::u16string_view prefix;
    // A declaration with an empty prefix is refused even if its URI is in the list.
    if (!XMLNamespaceScope::DeclaredPrefix(attribute.NameView(), prefix) || prefix.empty())
        return false;
    Ref<String> value = attribute.GetUnquotedValue(true);
    for (std::u16string_view uri : uris) {
        // The match is on the exact URI text, and the prefix chosen by the document plays no part.
        if (value->View() == uri)
            return true;
    }
    return false;
}

} // namespace

bool DiagramRootDeclaration(OpenXMLBase&, XMLAttribute& attribute, OpenXMLParseContext&)
{
    using N = OpenXMLNamespaces;
    return Declares(attribute, { N::kDiagram, N::kDiagramStrict, N::kDrawingML, N::kDrawingMLStrict });
}

bool DiagramShapeDeclaration(OpenXMLBase&, XMLAttribute& attribute, OpenXMLParseContext&)
{
    using N = OpenXMLNamespaces;
    return Declares(attribute, { N::kRelationships, N::kRelationshipsStrict });
}

void EffectDagWriter(OpenXMLBase& object, XMLTag& parent)
{
    static_cast<DML_20_1_8_effectDag&>(object).TakeWrittenElement(parent.CreateSubTag(KSTR("c:effectDag"), false));
}

void GenericWriter(OpenXMLBase& object, XMLTag& parent)
{
    // Naming the base class fixes the call to the OpenXMLBase version, even for an object whose
    // class has its own CreateXMLTag.
    object.OpenXMLBase::CreateXMLTag(parent);
}

// Searches in list order, so the first of several styles with a matching id wins. The result is
// borrowed from the list, which keeps its reference, and is null when nothing matches.
DML_20_1_4_2_tblStyle* DML_20_1_4_2_tblStyleLst::FindTblStyle(const String* styleId) const
{
    for (const Ref<DML_20_1_4_2_tblStyle>& style : m_pTblStyles) {
        if (MobileHelperStrings::MatchString(style->m_psStyleId.get(), styleId))
            return style.get();
    }
    return nullptr;
}

} // namespace kelmo
