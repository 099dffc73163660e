// The container's JSON reader (container.json and the bus's frames) over
// arbitrary bytes, then the policy read from the same text. Checked: no
// crash; a value read is written and reads back as the same text; the
// policy's answers are those of a readable file or fail closed.

#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/ContainerPolicy.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<JSONValue> value = JSONValue::Parse(text, &error);
    if (value) {
        std::string written = value->Serialize();
        std::optional<JSONValue> again = JSONValue::Parse(written);
        if (!again || again->Serialize() != written)
            std::abort();
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    ContainerSettings settings = ContainerPolicy::Interpret(&text);
    if (!value || !value->isObject()) {
        // Unreadable: every value closed.
        if (settings.copyPasteOn != 1 || settings.allowPrinting != 0 || settings.enableInsertPhoto
            || settings.enableSaveAs || settings.problems.empty())
            std::abort();
    }
    return 0;
}
