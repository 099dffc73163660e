// The property-set reader over arbitrary bytes taken as a property-set
// stream: read, written, read again. A read must fail cleanly or succeed;
// a stream that read must write, and its rewrite must read to the same
// values. The summary classes read the same bytes.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/MSOLEPS.h"
#include "Engine/OfficeBinary/SummaryInformation.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// What a set holds, value by value, as text to compare.
std::vector<std::u16string> Values(const PropertySet& set)
{
    std::vector<std::u16string> values;
    for (size_t i = 0; i < set.properties.size(); ++i) {
        uint32_t id = set.propertyIdentifierAndOffsets[i].PropertyIdentifier_;
        const TypedPropertyValue& value = *set.properties[i];
        std::u16string text = std::u16string(1, static_cast<char16_t>(id)) + static_cast<char16_t>(value.Type_);
        RefPtr<String> string = set.GetStringProperty(id);
        if (string && set.GetProperty(id) == &value)
            text += string->View();
        text += static_cast<char16_t>(value.nValue) + static_cast<char16_t>(value.lValue);
        // Bytes kept as read take their room, which the rewrite pads to 4.
        text += static_cast<char16_t>(value.aVectorObjects.size())
            + static_cast<char16_t>((value.m_rawValue.size() + 3) / 4);
        values.push_back(text);
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Ref<MemoryInputStream> input = MemoryInputStream::Create(data, static_cast<uint32_t>(size));
    PropertySetStream stream;
    bool read = stream.Read(input.get());

    SummaryInformation summary;
    summary.Read(data, static_cast<uint32_t>(size));
    DocumentSummaryInformation documentSummary;
    documentSummary.Read(data, static_cast<uint32_t>(size));
    uint32_t count = 0;
    summary.Write(count);
    documentSummary.Write(count);
    if (!read)
        return 0;

    Ref<MemoryOutputStream> output = MemoryOutputStream::Create(256);
    if (!stream.Write(output.get()))
        std::abort();
    uint32_t length = 0;
    const uint8_t* bytes = output->GetBytes(&length);
    if (length != stream.GetLength())
        std::abort();
    std::vector<uint8_t> written(bytes, bytes + length);
    Ref<MemoryInputStream> again = MemoryInputStream::Create(written.data(), length);
    PropertySetStream second;
    if (!second.Read(again.get()))
        std::abort();
    if (Values(second.PropertySet0) != Values(stream.PropertySet0))
        std::abort();
    return 0;
}
