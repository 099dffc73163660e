#include "Engine/Base/Streams/MemoryOutputStream.h"

#include "Engine/Base/Helpers/malloc_safe.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <vector>

namespace kelmo {

namespace {

// The room kept past the bytes written: made again once less than half is
// left, so a long write zero-fills its buffer once, a little at a time, and
// a large capacity that is never reached is never touched.
constexpr size_t kWindowRoom = 64 * 1024;

} // namespace

Ref<MemoryOutputStream> MemoryOutputStream::Create(uint32_t capacity)
{
    return adoptRef(new MemoryOutputStream(MutableData::Create(capacity), capacity, false));
}

Ref<MemoryOutputStream> MemoryOutputStream::CreateWithData(RefPtr<MutableData> data)
{
    // A buffer beyond 4 GiB could not be addressed by positions.
    if (data && data->Length() > std::numeric_limits<uint32_t>::max())
        EngineException::RaiseOutOfMemory();
    if (!data)
        data = MutableData::Create();
    // A caller that kept a reference may look at the buffer between writes.
    bool shared = data->RefCount() > 1;
    return adoptRef(new MemoryOutputStream(std::move(data), 0, shared));
}

MutableData& MemoryOutputStream::EnsureData()
{
    if (!m_pData) {
        m_pData = MutableData::Create(m_uiCapacity);
        m_uiLength = 0;
    }
    return *m_pData;
}

uint32_t MemoryOutputStream::Length() const noexcept
{
    if (m_bShared)
        return m_pData ? static_cast<uint32_t>(m_pData->Length()) : 0;
    if (m_pWindow)
        return std::max(m_uiLength, static_cast<uint32_t>(m_pWindow - m_pData->Bytes()));
    return m_uiLength;
}

void MemoryOutputStream::TakeWindow() noexcept
{
    if (!m_pWindow)
        return;
    m_ulPosition = static_cast<uint32_t>(m_pWindow - m_pData->Bytes());
    m_uiLength = std::max(m_uiLength, m_ulPosition);
    m_pWindow = m_pWindowEnd = nullptr;
}

void MemoryOutputStream::OpenWindow() noexcept
{
    m_pWindow = m_pWindowEnd = nullptr;
    // A buffer someone else sees may change between writes.
    if (!m_pData || m_bShared)
        return;
    std::vector<uint8_t>& storage = m_pData->Storage();
    if (!m_bShared && storage.size() - m_uiLength < kWindowRoom / 2 && storage.size() < storage.capacity())
        storage.resize(std::min(storage.capacity(), size_t { m_uiLength } + kWindowRoom));
    // Positions stop at 4 GiB.
    size_t end = std::min(storage.size(), size_t { std::numeric_limits<uint32_t>::max() });
    if (m_ulPosition >= end)
        return;
    m_pWindowOrigin = storage.data();
    m_pWindow = storage.data() + m_ulPosition;
    m_pWindowEnd = storage.data() + end;
}

int64_t MemoryOutputStream::WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    TakeWindow();
    if (count == 0) {
        OpenWindow();
        return 0;
    }
    if (static_cast<uint64_t>(m_ulPosition) + count > std::numeric_limits<uint32_t>::max()) {
        OpenWindow();
        return -1;
    }
    std::vector<uint8_t>& storage = EnsureData().Storage();
    const uint8_t* source = bytes + offset;
    // Bytes taken from this stream's own buffer would move when it grows.
    std::vector<uint8_t> own;
    if (!storage.empty() && std::less_equal<const uint8_t*>()(storage.data(), source)
        && std::less<const uint8_t*>()(source, storage.data() + storage.size())) {
        own.assign(source, source + count);
        source = own.data();
    }
    if (m_bShared) {
        uint32_t length = static_cast<uint32_t>(storage.size());
        uint32_t overwrite = m_ulPosition < length ? std::min(count, length - m_ulPosition) : 0;
        try {
            if (overwrite)
                std::memcpy(storage.data() + m_ulPosition, source, overwrite);
            storage.insert(storage.end(), source + overwrite, source + count);
        } catch (const std::bad_alloc&) {
            EngineException::RaiseOutOfMemory();
        }
        m_ulPosition += count;
        return count;
    }
    const size_t end = size_t { m_ulPosition } + count;
    try {
        // Past the buffer's end (room included) it grows as for an append.
        if (end > storage.size())
            storage.resize(end);
    } catch (const std::bad_alloc&) {
        EngineException::RaiseOutOfMemory();
    }
    std::memcpy(storage.data() + m_ulPosition, source, count);
    m_ulPosition += count;
    m_uiLength = std::max(m_uiLength, m_ulPosition);
    OpenWindow();
    return count;
}

bool MemoryOutputStream::WriteByte(uint8_t byte)
{
    return WriteData(&byte, 0, 1) == 1;
}

uint32_t MemoryOutputStream::GetPosition()
{
    return m_pWindow ? static_cast<uint32_t>(m_pWindow - m_pData->Bytes()) : m_ulPosition;
}

bool MemoryOutputStream::SetPosition(uint32_t position)
{
    TakeWindow();
    bool moved = position <= Length();
    if (moved)
        m_ulPosition = position;
    OpenWindow();
    return moved;
}

MutableData* MemoryOutputStream::GetData() const noexcept
{
    // The caller may look at the buffer from now on: the room goes, and
    // comes back only with a buffer made after TakeData.
    if (m_pData && !m_bShared) {
        auto* self = const_cast<MemoryOutputStream*>(this);
        self->TakeWindow();
        m_pData->Storage().resize(m_uiLength);
        self->m_bShared = true;
    }
    return m_pData.get();
}

const uint8_t* MemoryOutputStream::GetBytes(uint32_t* count) const
{
    uint32_t length = Length();
    if (count)
        *count = length;
    return length ? m_pData->Bytes() : nullptr;
}

uint8_t* MemoryOutputStream::GetBytesCopy(uint32_t& count) const
{
    count = Length();
    if (count == 0)
        return nullptr;
    auto* copy = static_cast<uint8_t*>(malloc_safe(count));
    std::memcpy(copy, m_pData->Bytes(), count);
    return copy;
}

RefPtr<MutableData> MemoryOutputStream::TakeData()
{
    TakeWindow();
    if (m_pData && !m_bShared)
        m_pData->Storage().resize(m_uiLength);
    m_ulPosition = 0;
    m_uiLength = 0;
    m_bShared = false;
    return std::move(m_pData);
}

} // namespace kelmo
