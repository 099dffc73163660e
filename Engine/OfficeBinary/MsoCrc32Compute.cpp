#include "Engine/OfficeBinary/MsoCrc32Compute.h"

namespace kelmo {

namespace {

// Entry i: i << 24 shifted left eight times within 32 bits, XOR 0xAF after
// each bit shifted out, and only the low 16 bits kept.
constexpr MsoCrc32Compute::Table MakeMsoCrc32Table()
{
    MsoCrc32Compute::Table table {};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 0x80000000u) ? (value << 1) ^ 0xAFu : value << 1;
        table[i] = value & 0xFFFFu;
    }
    return table;
}

} // namespace

constinit const MsoCrc32Compute::Table MsoCrc32Compute::s_cache = MakeMsoCrc32Table();

uint32_t MsoCrc32Compute::CRC(uint32_t crc, const uint8_t* bytes, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i)
        crc = s_cache[(crc >> 24) ^ bytes[i]] ^ (crc << 8);
    return crc;
}

} // namespace kelmo
