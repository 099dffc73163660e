#pragma once

// The bytes of one ZIP entry as stored in the archive (compressed or not).

#include "Platform/Foundation/Data.h"

#include <cstdint>

namespace kelmo {

class ZipFileData : public Object {
public:
    static Ref<ZipFileData> Create() { return adoptRef(new ZipFileData()); }

    // Takes over the caller's reference (null clears the data).
    void SetData(RefPtr<Data>&& data) { m_pData = std::move(data); }
    // The stored bytes, borrowed; null for an entry with no stored bytes.
    Data* GetData() const noexcept { return m_pData.get(); }
    uint32_t GetLength() const noexcept { return m_pData ? static_cast<uint32_t>(m_pData->Length()) : 0; }

private:
    ZipFileData() = default;
    RefPtr<Data> m_pData;
};

} // namespace kelmo
