#pragma once

// Fixed numbers of the compound-file layout the engine writes: version 3,
// 512-byte sectors, 64-byte mini sectors, little-endian. The reader also
// takes version 4's 4096-byte sectors.

#include <cstdint>

namespace kelmo {

// Special sector numbers in the FAT, the DIFAT and the header.
constexpr uint32_t FREESECT = 0xFFFFFFFFu; // unused sector
constexpr uint32_t ENDOFCHAIN = 0xFFFFFFFEu; // last sector of a chain
constexpr uint32_t FATSECT = 0xFFFFFFFDu; // sector holds part of the FAT
constexpr uint32_t DIFSECT = 0xFFFFFFFCu; // sector holds part of the DIFAT
// Highest number that names a real sector.
constexpr uint32_t MAXREGSECT = 0xFFFFFFFAu;
// Entry number (SID) that names no directory entry.
constexpr uint32_t NOSTREAM = 0xFFFFFFFFu;

namespace CompoundFileFormat {

constexpr uint32_t kHeaderSize = 512;
constexpr uint32_t kDirectoryEntrySize = 128;
constexpr uint16_t kSectorShift = 9;
constexpr uint16_t kSectorShiftVersion4 = 12;
constexpr uint16_t kMiniSectorShift = 6;
constexpr uint32_t kSectorSize = 1u << kSectorShift; // 512
constexpr uint32_t kMiniSectorSize = 1u << kMiniSectorShift; // 64
constexpr uint32_t kMiniSectorCutoff = 4096;
constexpr uint32_t kFatEntriesPerSector = kSectorSize / 4; // 128
constexpr uint32_t kDifEntriesPerSector = kSectorSize / 4 - 1; // 127, then the next DIFAT sector
constexpr uint32_t kHeaderFatEntries = 109;
constexpr uint32_t kEntriesPerDirectorySector = kSectorSize / kDirectoryEntrySize; // 4
constexpr uint16_t kMajorVersion3 = 3;
constexpr uint16_t kMinorVersion = 0x003E;
constexpr uint16_t kByteOrder = 0xFFFE;
// A name holds at most 31 UTF-16 units and its terminating zero unit.
constexpr uint32_t kMaxNameUnits = 31;

// Directory entry types (_mse).
constexpr uint8_t STGTY_INVALID = 0;
constexpr uint8_t STGTY_STORAGE = 1;
constexpr uint8_t STGTY_STREAM = 2;
constexpr uint8_t STGTY_LOCKBYTES = 3;
constexpr uint8_t STGTY_PROPERTY = 4;
constexpr uint8_t STGTY_ROOT = 5;

// Tree colours (_bflags).
constexpr uint8_t DE_RED = 0;
constexpr uint8_t DE_BLACK = 1;

// The standard signature, and the one of pre-release files read alike.
constexpr uint8_t kSignature[8] = { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 };
constexpr uint8_t kOldSignature[8] = { 0x0E, 0x11, 0xFC, 0x0D, 0xD0, 0xCF, 0x11, 0xE0 };

// Whole units needed to hold value bytes.
constexpr uint64_t DivideRoundingUp(uint64_t value, uint64_t unit)
{
    return (value + unit - 1) / unit;
}

} // namespace CompoundFileFormat

} // namespace kelmo
