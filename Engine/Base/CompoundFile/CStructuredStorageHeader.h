#pragma once

// The 512-byte compound-file header, fields named as the format names them.
// Decoded field by field through a stream (CompoundFileHelper), never cast
// from bytes.

#include "Engine/Base/CompoundFile/CompoundFileFormat.h"
#include "Engine/Base/Helpers/UID_CLASS.h"

#include <cstdint>

namespace kelmo {

struct CStructuredStorageHeader {
    static constexpr uint32_t kSize = CompoundFileFormat::kHeaderSize;

    uint8_t _abSig[8] = {}; // signature D0 CF 11 E0 A1 B1 1A E1
    UID_CLASS m_pCLSID; // class id; zero in files we write
    uint16_t _uMinorVersion = 0; // 0x003E
    uint16_t _uDllVersion = 0; // major version: 3 (512-byte sectors)
    uint16_t _uByteOrder = 0; // 0xFFFE
    uint16_t _uSectorShift = 0; // sector size is 2^shift: 9
    uint16_t _uMiniSectorShift = 0; // mini sector size is 2^shift: 6
    uint16_t _usReserved = 0;
    uint32_t _ulReserved1 = 0;
    uint32_t _ulReserved2 = 0;
    uint32_t _csectFat = 0; // number of FAT sectors
    uint32_t _sectDirStart = 0; // first directory sector
    uint32_t _signature = 0; // transaction signature, 0
    uint32_t _ulMiniSectorCutoff = 0; // streams below this size live in the mini stream: 4096
    uint32_t _sectMiniFatStart = 0; // first MiniFAT sector, ENDOFCHAIN when none
    uint32_t _csectMiniFat = 0; // number of MiniFAT sectors
    uint32_t _sectDifStart = 0; // first DIFAT sector, ENDOFCHAIN when none
    uint32_t _csectDif = 0; // number of DIFAT sectors
    uint32_t _sectFat[CompoundFileFormat::kHeaderFatEntries] = {}; // the first 109 FAT sector numbers

    void Output() const { }
};

} // namespace kelmo
