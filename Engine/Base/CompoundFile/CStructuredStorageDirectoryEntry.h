#pragma once

// The 128-byte directory entry of a compound file and its FILETIME stamps,
// fields named as the format names them.

#include "Engine/Base/CompoundFile/CompoundFileFormat.h"
#include "Engine/Base/Helpers/UID_CLASS.h"

#include <cstdint>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// A FILETIME: two 32-bit words, low first.
struct TIME_T_CLASS {
    uint32_t m_dwLowDateTime = 0;
    uint32_t m_dwHighDateTime = 0;

    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;
    bool IsZero() const { return !m_dwLowDateTime && !m_dwHighDateTime; }
    void Output() const { }
};

struct CStructuredStorageDirectoryEntry {
    static constexpr uint32_t kSize = CompoundFileFormat::kDirectoryEntrySize;

    char16_t _ab[32] = {}; // the name in UTF-16 units, zero-filled
    uint16_t _cb = 0; // name length in bytes, terminating zero unit included
    uint8_t _mse = CompoundFileFormat::STGTY_INVALID; // 0 empty, 1 storage, 2 stream, 5 root
    uint8_t _bflags = CompoundFileFormat::DE_RED; // tree colour: 0 red, 1 black
    uint32_t _sidLeftSib = NOSTREAM;
    uint32_t _sidRightSib = NOSTREAM;
    uint32_t _sidChild = NOSTREAM; // root of the children's tree (storage, root)
    UID_CLASS m_pCLSID; // class id
    uint32_t _dwUserFlags = 0; // user flags (state bits)
    TIME_T_CLASS m_pTimeCreated;
    TIME_T_CLASS m_pTimeModified;
    uint32_t _sectStart = 0; // first sector (mini sector for a mini stream)
    uint32_t _ulSize = 0; // stream size in bytes
    uint16_t _dptPropType = 0; // property type, 0
    // Two bytes of padding follow: ignored on reading, zeros on writing.

    void Output() const { }
};

} // namespace kelmo
