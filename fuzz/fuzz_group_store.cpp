// The group store's JSON reader and the watch request frames over
// arbitrary bytes. Checked: no crash; what reads writes back as text that
// reads again to the same text; a frame accepted has request text within
// its cap and an integer salt.

#include "Platform/Container/ObjectJSON.h"
#include "Platform/Container/WatchChannel.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (RefPtr<Object> value = ObjectJSON::Parse(text)) {
        const std::optional<std::string> written = ObjectJSON::Serialize(*value);
        // Text that read is within the caps it is written under.
        if (!written)
            std::abort();
        RefPtr<Object> again = ObjectJSON::Parse(*written);
        if (!again || ObjectJSON::Serialize(*again) != written)
            std::abort();
    }
    if (RefPtr<Dictionary> request = WatchChannel::ParseRequestFrame(text)) {
        auto* words = DynamicCast<String>(request->Find(WatchChannel::kRequestKey));
        auto* salt = DynamicCast<Number>(request->Find(WatchChannel::kSaltKey));
        if (!words || words->Length() == 0 || words->Length() > WatchChannel::kMaxRequestUnits || !salt
            || salt->GetKind() != Number::Kind::Integer)
            std::abort();
    }
    return 0;
}
