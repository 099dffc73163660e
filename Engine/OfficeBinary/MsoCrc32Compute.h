#pragma once

// MsoCrc32 (MS-OSHARED): the checksum of the cell-format checksum record of
// the binary spreadsheet format. Its table is made at compile time, so it
// needs no lock, no first-use step and no clean-up.

#include <array>
#include <cstdint>
#include <span>

namespace kelmo {

class MsoCrc32Compute final {
public:
    MsoCrc32Compute() = delete;

    using Table = std::array<uint32_t, 256>;

    // The checksum crc updated over the bytes; crc unchanged for none. Calls
    // chain over several buffers.
    static uint32_t CRC(uint32_t crc, const uint8_t* bytes, uint32_t length);
    static uint32_t CRC(uint32_t crc, std::span<const uint8_t> bytes)
    {
        return CRC(crc, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // The process-wide table, borrowed.
    static const Table& get_pCache() { return s_cache; }

private:
    static const Table s_cache;
};

} // namespace kelmo
