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

Ref<MemoryOutputStream> MemoryOutputStream::Create(uint32_t capacity)
{
    return adoptRef(new MemoryOutputStream(MutableData::Create(capacity), capacity));
}

Ref<MemoryOutputStream> MemoryOutputStream::CreateWithData(RefPtr<MutableData> data)
{
    // A buffer beyond 4 GiB could not be addressed by positions.
    if (data && data->Length() > std::numeric_limits<uint32_t>::max())
        EngineException::RaiseOutOfMemory();
    if (!data)
        data = MutableData::Create();
    return adoptRef(new MemoryOutputStream(std::move(data), 0));
}

MutableData& MemoryOutputStream::EnsureData()
{
    if (!m_pData)
        m_pData = MutableData::Create(m_uiCapacity);
    return *m_pData;
}

int64_t MemoryOutputStream::WriteData(const uint8_t* bytes, uint32_t offset, uint32_t count)
{
    if (count == 0)
        return 0;
    if (static_cast<uint64_t>(m_ulPosition) + count > std::numeric_limits<uint32_t>::max())
        return -1;
    std::vector<uint8_t>& storage = EnsureData().Storage();
    const uint8_t* source = bytes + offset;
    // Bytes taken from this stream's own buffer would move when it grows.
    std::vector<uint8_t> own;
    if (!storage.empty() && std::less_equal<const uint8_t*>()(storage.data(), source)
        && std::less<const uint8_t*>()(source, storage.data() + storage.size())) {
        own.assign(source, source + count);
        source = own.data();
    }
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

bool MemoryOutputStream::WriteByte(uint8_t byte)
{
    return WriteData(&byte, 0, 1) == 1;
}

bool MemoryOutputStream::SetPosition(uint32_t position)
{
    if (position > Length())
        return false;
    m_ulPosition = position;
    return true;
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
    m_ulPosition = 0;
    return std::move(m_pData);
}

} // namespace kelmo
