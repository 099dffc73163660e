#pragma once

// The bytes of one ZIP entry as stored in the archive (compressed or not).
// They are either a buffer of their own or a view of a range of the
// archive's bytes: an entry read from an archive in memory keeps a reference
// to the archive's Data and copies nothing until it is decompressed.

#include "Platform/Foundation/Data.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace kelmo {

class ZipFileData : public Object {
public:
    static Ref<ZipFileData> Create() { return adoptRef(new ZipFileData()); }

    // The stored bytes become all of data, whose reference is taken over
    // (null clears them).
    void SetData(RefPtr<Data>&& data)
    {
        m_uiLength = data ? static_cast<uint32_t>(std::min<size_t>(data->Length(), UINT32_MAX)) : 0;
        m_uiOffset = 0;
        m_pData = std::move(data);
    }
    // The stored bytes become the length bytes at offset of source, which is
    // kept alive; nothing is copied. False, and nothing changes, when the
    // range does not lie within source.
    bool SetView(Ref<Data>&& source, uint32_t offset, uint32_t length)
    {
        if (offset > source->Length() || length > source->Length() - offset)
            return false;
        m_pData = std::move(source);
        m_uiOffset = offset;
        m_uiLength = length;
        return true;
    }

    // The stored bytes, valid while this object lives; empty when there are
    // none.
    std::span<const uint8_t> GetBytes() const noexcept
    {
        return m_pData ? m_pData->Span().subspan(m_uiOffset, m_uiLength) : std::span<const uint8_t>();
    }
    uint32_t GetLength() const noexcept { return m_uiLength; }
    bool HasBytes() const noexcept { return m_pData != nullptr; }
    // The buffer the stored bytes lie in, borrowed: exactly the stored bytes
    // unless IsView, when it is the whole archive. Null when there are none.
    Data* GetSource() const noexcept { return m_pData.get(); }
    // True when the stored bytes are a part of a larger buffer.
    bool IsView() const noexcept { return m_pData && (m_uiOffset != 0 || m_uiLength != m_pData->Length()); }

private:
    ZipFileData() = default;
    RefPtr<Data> m_pData;
    uint32_t m_uiOffset = 0;
    uint32_t m_uiLength = 0;
};

} // namespace kelmo
