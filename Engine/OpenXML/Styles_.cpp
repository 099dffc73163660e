/*
 * Looks styles up by id, delays reading a style's element until it is needed, and builds new
 * word-processing style elements in the styles tree. CreateParagraphStyle and CreateCharacterStyle
 * differ only in the type they hand to DoCreateStyle, which appends the element and returns a
 * style object pointing at it. FindStyle searches the list alone, so a created style is found only
 * once the caller has passed it to AddStyle.
 */
#include "Engine/OpenXML/Styles_.h"

#include "Engine/Base/XML/XMLNamespaceScope.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

namespace kelmo {

// A style without a table counts as set up already, so Setup never calls DoSetup for it.
OXMLStyle_::OXMLStyle_(Styles_* styles) : m_pStyles(styles), m_bSetup(!styles) { }

Ref<OXMLStyle_> OXMLStyle_::Create()
{
    return adoptRef(new OXMLStyle_(nullptr));
}

Ref<OXMLStyle_> OXMLStyle_::Create(Styles_* styles)
{
    return adoptRef(new OXMLStyle_(styles));
}

void OXMLStyle_::Setup()
{
    if (m_bSetup)
        return;
    // Set before DoSetup runs, so a call back into Setup from there returns at once instead of
    // recursing.
    m_bSetup = true;
    DoSetup();
}

bool OXMLStyle_::IsDefault()
{
    Setup();
    return m_psDefault && m_psDefault->View() == u"1";
}

Ref<Styles_> Styles_::Create(OpenXMLDocument* document)
{
    return adoptRef(new Styles_(document));
}

Ref<OXMLStyle_> Styles_::CreateStyle()
{
    return OXMLStyle_::Create(this);
}

OXMLStyle_* Styles_::FindStyle(const String* styleId) const
{
    if (!styleId)
        return nullptr;
    for (const Ref<OXMLStyle_>& style : m_pStyles_) {
        String* id = style->GetStyleId();
        if (id && id->View() == styleId->View())
            return style.get();
    }
    return nullptr;
}

RefPtr<OXMLStyle_> Styles_::CreateParagraphStyle(
    const String* styleId, const String* name, const String* basedOn, const String* link, bool unhideWhenUsed)
{
    return DoCreateStyle(KSTR("paragraph"), styleId, name, basedOn, link, unhideWhenUsed);
}

RefPtr<OXMLStyle_> Styles_::CreateCharacterStyle(
    const String* styleId, const String* name, const String* basedOn, const String* link, bool unhideWhenUsed)
{
    return DoCreateStyle(KSTR("character"), styleId, name, basedOn, link, unhideWhenUsed);
}

RefPtr<OXMLStyle_> Styles_::DoCreateStyle(const String* type, const String* styleId, const String* name,
    const String* basedOn, const String* link, bool unhideWhenUsed)
{
    if (!m_pXMLDocument)
        return nullptr;
    XMLTag* root = m_pXMLDocument->GetRootTag();
    // CreateStyle is virtual: a derived table supplies its own kind of style, and a default flag
    // set there is written below.
    Ref<OXMLStyle_> style = CreateStyle();
    style->SetType(type);
    style->SetStyleId(styleId);

    // New elements take the prefix the part binds to WordprocessingML.
    XMLNamespaceScope scope;
    // The root's declarations must be entered before the look-ups. The transitional namespace is
    // tried first, then the strict one; with neither bound, "w" stays.
    scope.Enter(*root);
    std::u16string_view prefix = u"w";
    std::u16string_view bound;
    if (scope.PrefixForURI(OpenXMLNamespaces::kWordprocessingML, bound)
        || scope.PrefixForURI(OpenXMLNamespaces::kWordprocessingMLStrict, bound))
        prefix = bound;
    Ref<String> prefixString = String::Create(prefix);
    auto qualified = [&](std::u16string_view local) {
        return OpenXMLHelper::CreateXMLTagName(prefixString.get(), String::Create(local).get());
    };

    XMLTag* element = root->CreateSubTag(qualified(u"style").get(), false);
    style->SetXMLStyleTag(element);
    OpenXMLHelper::SetAttributeValue(element, qualified(u"type").get(), String::Create(type->View()).get());
    if (String* flag = style->GetDefault())
        OpenXMLHelper::SetAttributeValue(element, qualified(u"default").get(), flag);
    // A null id is written as an empty attribute, while the style object keeps null, which
    // FindStyle skips.
    OpenXMLHelper::SetAttributeValue(
        element, qualified(u"styleId").get(), String::Create(styleId ? styleId->View() : u"").get());
    Ref<String> val = qualified(u"val");
    auto child = [&](std::u16string_view local, const String* value) {
        XMLTag* tag = element->CreateSubTag(qualified(local).get(), false);
        OpenXMLHelper::SetAttributeValue(tag, val.get(), String::Create(value ? value->View() : u"").get());
    };
    // Written even for a null name, with an empty val.
    child(u"name", name);
    if (basedOn)
        child(u"basedOn", basedOn);
    if (link)
        child(u"link", link);
    child(u"uiPriority", KSTR("99"));
    element->CreateSubTag(qualified(u"semiHidden").get(), false);
    if (unhideWhenUsed)
        element->CreateSubTag(qualified(u"unhideWhenUsed").get(), false);
    return style;
}

} // namespace kelmo
