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

constexpr MsoCrc32Compute::Table kTable = MakeMsoCrc32Table();

// The update is linear in the checksum and the byte (every entry is an XOR
// of shifted bits of its index), so four bytes go at once: table k gives
// byte i followed by k zero bytes.
struct SlicedTables {
    uint32_t t[4][256];
};

constexpr SlicedTables MakeSlicedTables()
{
    SlicedTables tables {};
    for (uint32_t i = 0; i < 256; ++i) {
        tables.t[0][i] = kTable[i];
        for (int k = 1; k < 4; ++k) {
            uint32_t previous = tables.t[k - 1][i];
            tables.t[k][i] = (previous << 8) ^ kTable[previous >> 24];
        }
    }
    return tables;
}

constexpr SlicedTables kSliced = MakeSlicedTables();

} // namespace

constinit const MsoCrc32Compute::Table MsoCrc32Compute::s_cache = kTable;

uint32_t MsoCrc32Compute::CRC(uint32_t crc, const uint8_t* bytes, uint32_t length)
{
    uint32_t i = 0;
    for (; length - i >= 4; i += 4) {
        uint32_t x = crc
            ^ (uint32_t(bytes[i]) << 24 | uint32_t(bytes[i + 1]) << 16 | uint32_t(bytes[i + 2]) << 8 | bytes[i + 3]);
        crc = kSliced.t[3][x >> 24] ^ kSliced.t[2][(x >> 16) & 0xFF] ^ kSliced.t[1][(x >> 8) & 0xFF]
            ^ kSliced.t[0][x & 0xFF];
    }
    for (; i < length; ++i)
        crc = kTable[(crc >> 24) ^ bytes[i]] ^ (crc << 8);
    return crc;
}

} // namespace kelmo
