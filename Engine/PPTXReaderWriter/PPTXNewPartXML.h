#pragma once

// Small tag builders for the parts of new packages: names and constant
// values go in as they stand, text from outside through the escaping form.

#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"

#include <string_view>

namespace kelmo::PPTXNewPartXML {

// The root's prefixes are declared in the order the part lists them.
inline constexpr std::u16string_view kPresentationMLURI = OpenXMLNamespaces::kPresentationML;
inline constexpr std::u16string_view kDrawingMLURI = OpenXMLNamespaces::kDrawingML;
inline constexpr std::u16string_view kRelationshipsURI = OpenXMLNamespaces::kRelationships;

inline XMLTag* Sub(XMLTag* parent, std::u16string_view name)
{
    return parent->CreateSubTag(String::Create(name).get(), false);
}

// A constant value, written unescaped.
inline XMLTag* Attr(XMLTag* tag, std::u16string_view name, std::u16string_view value)
{
    tag->AddAttribute(String::Create(name).get(), String::Create(value).get());
    return tag;
}

// Outside text, escaped when written.
inline XMLTag* EscapedAttr(XMLTag* tag, std::u16string_view name, const String* value)
{
    tag->AddAttributeEx(String::Create(name).get(), String::Create(value ? value->View() : u"").get(), true, true);
    return tag;
}

inline XMLTag* OptionalAttr(XMLTag* tag, std::u16string_view name, std::u16string_view value)
{
    if (!value.empty())
        Attr(tag, name, value);
    return tag;
}

// Character text, escaped when written.
inline XMLTag* Text(XMLTag* tag, std::u16string_view text)
{
    tag->SetCText(String::Create(text).get());
    return tag;
}

inline Ref<XMLDocument> NewPart(std::u16string_view rootName)
{
    return OpenXMLHelper::CreateXMLDocument(String::Create(rootName).get());
}

inline void DeclarePresentationNamespaces(XMLTag* root, std::u16string_view order)
{
    for (char16_t prefix : order) {
        if (prefix == u'p')
            Attr(root, u"xmlns:p", kPresentationMLURI);
        else if (prefix == u'a')
            Attr(root, u"xmlns:a", kDrawingMLURI);
        else if (prefix == u'r')
            Attr(root, u"xmlns:r", kRelationshipsURI);
    }
}

inline std::u16string Decimal(uint64_t value)
{
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value);
    return text;
}

// The title placeholder's prompt paragraph (masters and layouts).
inline void AddTitlePromptParagraph(XMLTag* textBody)
{
    XMLTag* paragraph = Sub(textBody, u"a:p");
    XMLTag* run = Sub(paragraph, u"a:r");
    Attr(Attr(Sub(run, u"a:rPr"), u"lang", u"en-US"), u"smtClean", u"0");
    Text(Sub(run, u"a:t"), u"Click to edit Master title style");
    Attr(Sub(paragraph, u"a:endParaRPr"), u"lang", u"en-GB");
}

} // namespace kelmo::PPTXNewPartXML
