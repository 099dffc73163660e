// The XML reader and writer on arbitrary bytes. Each input is read with
// every combination of the reader's options, through the byte entry point,
// the UTF-16 buffer entry point and the UTF-8 string entry point; every
// tree read is walked, cloned, matched and written back in each mode.
//
// Checked beyond "no crash": a tree read strictly writes a text that is
// read strictly again, to a tree that writes the same bytes.

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLDocument.h"
#include "Engine/Base/XML/XMLHelper.h"
#include "Engine/Base/XML/XMLTag.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::string Write(XMLDocument& document, int32_t mode)
{
    Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(256);
    if (!document.WriteToStream(stream, mode))
        abort();
    uint32_t count = 0;
    const uint8_t* bytes = stream->GetBytes(&count);
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

// Reads every text and value of the tree the ways callers do.
void Walk(const XMLTag& root)
{
    std::vector<const XMLTag*> stack { &root };
    size_t units = 0;
    while (!stack.empty()) {
        const XMLTag* tag = stack.back();
        stack.pop_back();
        units += tag->GetCText(true)->Length() + tag->GetCTextWithLeadingWhitespace(true)->Length();
        for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
            const XMLAttribute* attribute = tag->GetAttribute(i);
            units += attribute->GetUnquotedValue(true)->Length() + attribute->GetValue_(true)->Length();
            units += static_cast<size_t>(attribute->GetIntValue() & 1) + (attribute->GetRealValue() > 0);
            units += attribute->MatchValue(KSTR("preserve"));
        }
        units += tag->GetBoolAttributeValue(KSTR("val"), false);
        for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i)
            stack.push_back(tag->GetSubTag(i));
    }
    if (units == SIZE_MAX)
        abort();
}

void Exercise(XMLDocument& document, bool strict, bool preserve)
{
    Walk(*document.GetRootTag());
    Ref<XMLTag> clone = document.GetRootTag()->Clone();
    if (!clone->Match(*document.GetRootTag()))
        abort();
    Write(document, 0);
    Write(document, 1);
    std::string text = Write(document, -1);
    if (!strict)
        return;
    Ref<XMLParserOptions> again = XMLParserOptions::Create();
    again->m_bStrict = true;
    again->m_bDefaultPreserveSpaces = preserve;
    RefPtr<XMLDocument> reread = XMLHelper::ParseXMLData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), again);
    if (!reread || Write(*reread, -1) != text)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    for (int variant = 0; variant < 4; ++variant) {
        bool strict = variant & 1;
        bool preserve = variant & 2;
        Ref<XMLParserOptions> options = XMLParserOptions::Create();
        options->m_bStrict = strict;
        options->m_bDefaultPreserveSpaces = preserve;
        if (RefPtr<XMLDocument> document = XMLHelper::ParseXMLData(data, size, options))
            Exercise(*document, strict, preserve);
        else if (!options->m_pszError)
            abort();
    }

    // The same bytes taken as UTF-16 units, handed over to the reader.
    size_t units = size / 2;
    auto* buffer = static_cast<char16_t*>(std::malloc((units ? units : 1) * sizeof(char16_t)));
    if (units)
        std::memcpy(buffer, data, units * sizeof(char16_t));
    if (RefPtr<XMLDocument> document = XMLHelper::ParseXML(buffer, static_cast<uint32_t>(units), true, false))
        Exercise(*document, false, false);

    // And as a string of one byte per unit, with the UTF-8 flag.
    std::u16string bytes(data, data + size);
    Ref<String> text = String::Create(std::move(bytes));
    if (RefPtr<XMLDocument> document = XMLHelper::ParseXML(text.get(), true, true))
        Exercise(*document, false, true);
    return 0;
}
