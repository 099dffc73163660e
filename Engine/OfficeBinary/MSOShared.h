#pragma once

// The smart-tag property bag structures and the envelope identifier of
// MS-OSHARED that the presentation records hold. Only Property is read and
// written; the others keep their fields for the records that carry them, and
// their reads consume nothing, so a record holding them skips the rest of
// its own body by its length.

#include "Engine/Base/Helpers/UID_CLASS.h"
#include "Platform/Foundation/Data.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// One key and value of a bag, as indexes into the store's string table.
struct Property {
    uint32_t keyIndex = 0;
    uint32_t valueIndex = 0;

    // Read Error when the stream ends first.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }
};

struct PropertyBag {
    uint16_t id_ = 0;
    uint16_t cProp = 0;
    std::vector<Property> properties;

    bool ReadFromStream(BaseBinaryInputStream*) { return true; }
    bool WriteToStream(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 0; }
};

struct PropertyBagStore {
    uint32_t cFactoidType = 0;
    std::vector<RefPtr<Data>> factoidTypes;
    uint16_t cbHdr = 0;
    uint16_t sVer = 0;
    uint32_t cfactoid = 0;
    uint32_t cste = 0;
    std::vector<RefPtr<Data>> stringTable;

    bool ReadFromStream(BaseBinaryInputStream*) { return true; }
    bool WriteToStream(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 0; }
};

struct MsoEnvelopeCLSID {
    UID_CLASS CLSID_;
    // Absent when new.
    RefPtr<Data> EnvelopeData;

    bool ReadFromStream(BaseBinaryInputStream*) { return true; }
    bool WriteToStream(BaseBinaryOutputStream*) const { return true; }
    static uint32_t GetLength() { return 0; }
};

} // namespace kelmo
