#include "Engine/Base/Streams/SharedBytes.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/BlockArena.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace kelmo {

namespace {

// Bytes copied out of a stream, in the same block as their owner: a deck
// read from borrowed bytes copies thousands of blobs, one block each rather
// than two, cut from the read's arena with its records when one is open.
class CopiedBytes final : public Object {
public:
    static Ref<CopiedBytes> Create(size_t count)
    {
        if (count > SIZE_MAX - sizeof(CopiedBytes))
            throw std::bad_alloc();
        void* block = BlockArena::Allocate(sizeof(CopiedBytes) + count);
        return adoptRef(new (block) CopiedBytes());
    }
    static void operator delete(void* block) noexcept { BlockArena::Free(block); }

    uint8_t* Bytes() noexcept { return reinterpret_cast<uint8_t*>(this + 1); }

private:
    CopiedBytes() = default;
};

} // namespace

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
    if (auto* memory = FinalCast<MemoryInputStream>(&stream)) {
        RefPtr<Object> owner;
        std::span<const uint8_t> view;
        if (memory->ShareBytes(count, view, owner)) {
            bytes.m_pOwner = std::move(owner);
            bytes.m_view = view;
            bytes.m_bShared = true;
            return bytes;
        }
    }
    Ref<CopiedBytes> own = CopiedBytes::Create(count);
    stream.ReadDataEx(own->Bytes(), 0, count, true);
    bytes.m_view = std::span<const uint8_t>(own->Bytes(), count);
    bytes.m_pOwner = std::move(own);
    return bytes;
}

bool operator==(const SharedBytes& a, const SharedBytes& b) noexcept
{
    std::span<const uint8_t> x = a.Span(), y = b.Span();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
}

} // namespace kelmo
