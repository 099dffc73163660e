// The OOXML value codecs and the look-ups over attribute text: every reader
// is given the input as text (UTF-8, and as raw UTF-16 units) and must
// answer a finite value; every written form must read back to what was
// written. The input also runs as an element's XML through the attribute
// getters, the alternate-content look-ups and the schema element base.

#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLParser.h"
#include "Engine/OpenXML/OpenXMLBase.h"
#include "Engine/OpenXML/OpenXMLHelper.h"
#include "Engine/OpenXML/OpenXMLNamespaces.h"
#include "Platform/Foundation/String.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace kelmo;

void Check(bool condition)
{
    if (!condition)
        abort();
}

void Codecs(const String* text)
{
    Check(std::isfinite(OpenXMLHelper::RealFromString(text)));
    double percentage = OpenXMLHelper::PercentageFromString(text);
    Check(std::isfinite(percentage));
    double angle = OpenXMLHelper::AngleFromString(text);
    Check(std::isfinite(angle));
    int32_t number = OpenXMLHelper::NumberFromString(text);
    Check(OpenXMLHelper::NumberFromString(OpenXMLHelper::StringFromNumber(number).get()) == number);
    OpenXMLHelper::BoolFromString(text);
    Ref<Date> date = OpenXMLHelper::DateFromString(text);
    Check(std::isfinite(date->SecondsSince1970()));
    Ref<String> written = OpenXMLHelper::StringFromDate(date.get());
    // A written date reads back to itself.
    Check(OpenXMLHelper::StringFromDate(OpenXMLHelper::DateFromString(written.get()).get())->View() == written->View());
    // A written percentage or angle is an integer that reads back to itself.
    Ref<String> percentText = OpenXMLHelper::StringFromPercentage(percentage);
    Check(OpenXMLHelper::StringFromPercentage(OpenXMLHelper::PercentageFromString(percentText.get()))->View()
        == percentText->View());
    Ref<String> angleText = OpenXMLHelper::StringFromAngle(angle);
    Check(OpenXMLHelper::StringFromAngle(OpenXMLHelper::AngleFromString(angleText.get()))->View() == angleText->View());
    OpenXMLHelper::StringFromReal(OpenXMLHelper::RealFromString(text));
    OpenXMLHelper::StringFromRealForAttribute(OpenXMLHelper::RealFromString(text));
    int32_t type = OpenXMLHelper::ImageTypeFromFilename(text);
    Check(type >= 0 && type <= 8);
    OpenXMLHelper::RelTargetFromTarget(text);
}

void Element(const uint8_t* data, size_t size)
{
    Ref<XMLParserOptions> options = XMLParserOptions::Create();
    RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(data, size, options);
    if (!document)
        return;
    XMLTag* root = document->GetRootTag();
    for (const String* name : { KSTR("val"), KSTR("w"), KSTR("a:b") }) {
        OpenXMLHelper::GetAttributeBooleanEx(root, name);
        OpenXMLHelper::GetAttributeNumberEx(root, name, 7);
        Check(std::isfinite(OpenXMLHelper::GetAttributeRealEx(root, name, 0)));
    }
    XMLNamespaceScope scope;
    scope.Enter(*root);
    constexpr std::u16string_view kW = OpenXMLNamespaces::kWordprocessingML;
    OpenXMLHelper::FindAlternateContentChildTag(scope, root, kW, u"drawing", KSTR("wps"));
    OpenXMLHelper::FindSubTagOrFallback(scope, root, kW, u"pict");
    OpenXMLHelper::ReplaceAlternateContentChildTag(scope, root, kW, u"drawing");
    Check(scope.Depth() == 1);
    OpenXMLHelper::GetAppVersion(document.get());
    Ref<OpenXMLBase> element = OpenXMLBase::CreateKeepingName(root);
    element->Parse(nullptr);
    element->ParseCText(nullptr);
    Ref<XMLDocument> target = OpenXMLHelper::CreateXMLDocument(KSTR("out"));
    element->CreateXMLTag(*target->GetRootTag());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ref<String> utf8 = String::CreateFromUTF8Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
    Codecs(utf8.get());
    std::u16string units(size / 2, u'\0');
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * 2);
    Codecs(String::Create(units).get());
    Element(data, size);
    return 0;
}
