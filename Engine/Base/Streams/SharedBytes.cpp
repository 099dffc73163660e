#include "Engine/Base/Streams/SharedBytes.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

SharedBytes SharedBytes::Read(BaseBinaryInputStream& stream, uint32_t count)
{
    if (count > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    SharedBytes bytes;
    if (!count)
        return bytes;
    if (auto* memory = dynamic_cast<MemoryInputStream*>(&stream)) {
        RefPtr<Object> owner;
        std::span<const uint8_t> view;
        if (memory->ShareBytes(count, view, owner)) {
            bytes.m_pOwner = std::move(owner);
            bytes.m_view = view;
            return bytes;
        }
    }
    bytes.m_owned.resize(count);
    stream.ReadDataEx(bytes.m_owned.data(), 0, count, true);
    return bytes;
}

bool operator==(const SharedBytes& a, const SharedBytes& b) noexcept
{
    std::span<const uint8_t> x = a.Span(), y = b.Span();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
}

} // namespace kelmo
