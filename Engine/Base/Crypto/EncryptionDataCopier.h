#pragma once

// The per-format half of block-wise RC4 (MobileHelper::DecryptBytes and
// EncryptBytes): which bytes of a stream are encrypted, and the key of each
// block. The binary formats derive their own copiers; this base copies
// nothing and gives no key.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>

namespace kelmo {

class EncryptionDataCopier : public Object {
public:
    static Ref<EncryptionDataCopier> Create() { return adoptRef(new EncryptionDataCopier()); }

    // Copies from from+fromOffset to to+toOffset every byte of the
    // length-byte range that the format encrypts, leaving the other bytes of
    // the destination untouched. source+sourceOffset is where the range
    // starts in the stream (still as stored), for formats that read record
    // headers to tell the encrypted bytes. The stream kind is the format's
    // own number (DOC: 0 WordDocument, 1 table, 2 data; XLS: 0).
    virtual void CopyDataToBuffer(const uint8_t* source, uint32_t sourceOffset, uint32_t length, const uint8_t* from,
        uint32_t fromOffset, uint8_t* to, uint32_t toOffset, int32_t streamKind);
    // A new 16-byte RC4 key for the block, or null.
    virtual RefPtr<MutableData> GenerateEncryptionKey(const String* password, uint32_t block);

protected:
    EncryptionDataCopier() = default;
};

} // namespace kelmo
