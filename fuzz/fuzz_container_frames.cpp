// The bus's frame reader over arbitrary bytes, fed whole and in pieces of
// 1 and 7 bytes. Checked: no crash, the same frames and the same fault
// whatever the pieces, and every frame a JSON value that writes and reads
// back as itself.

#include "Platform/Container/ContainerBus.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

std::vector<std::string> Read(const uint8_t* data, size_t size, size_t step, std::string& fault)
{
    ContainerFrameReader reader;
    std::vector<std::string> frames;
    fault.clear();
    for (size_t at = 0; at < size && fault.empty(); at += step) {
        reader.append({ data + at, std::min(step, size - at) });
        for (;;) {
            JSONValue message;
            if (reader.next(message, fault) != ContainerFrameReader::Result::Frame)
                break;
            std::string text = message.Serialize();
            std::optional<JSONValue> again = JSONValue::Parse(text);
            if (!again || again->Serialize() != text)
                std::abort();
            frames.push_back(text);
        }
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string wholeFault;
    std::vector<std::string> whole = Read(data, size, size ? size : 1, wholeFault);
    for (size_t step : { size_t(1), size_t(7) }) {
        std::string fault;
        if (Read(data, size, step, fault) != whole || fault != wholeFault)
            std::abort();
    }
    return 0;
}
