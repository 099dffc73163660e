#include "Engine/Base/Streams/SharedBytes.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

SharedBytes::SharedBytes(std::vector<uint8_t> bytes)
{
    if (bytes.empty())
        return;
    Ref<Data> own = Data::Create(std::move(bytes));
    m_view = own->Span();
    m_pOwner = std::move(own);
}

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
            bytes.m_bShared = true;
            return bytes;
        }
    }
    std::vector<uint8_t> own(count);
    stream.ReadDataEx(own.data(), 0, count, true);
    return SharedBytes(std::move(own));
}

bool operator==(const SharedBytes& a, const SharedBytes& b) noexcept
{
    std::span<const uint8_t> x = a.Span(), y = b.Span();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
}

} // namespace kelmo
