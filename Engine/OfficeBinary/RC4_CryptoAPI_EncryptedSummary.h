#pragma once

// The RC4 CryptoAPI encrypted summary (MS-OFFCRYPTO 2.3.5.4): a stream
// descriptor per encrypted property stream. The summary itself is neither
// parsed nor produced: Read keeps nothing and Write hands back a one-byte
// placeholder.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class RC4_CryptoAPI_EncryptedStreamDescriptor final : public Object {
public:
    static Ref<RC4_CryptoAPI_EncryptedStreamDescriptor> Create()
    {
        return adoptRef(new RC4_CryptoAPI_EncryptedStreamDescriptor());
    }

    // StreamName holds NameSize units and is followed by a zero unit in the
    // stored form. Read Error when the stream ends first.
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    uint32_t StreamOffset = 0;
    uint32_t StreamSize = 0;
    uint16_t Block = 0;
    uint8_t NameSize = 0;
    bool fStream = false;
    std::u16string StreamName;

private:
    RC4_CryptoAPI_EncryptedStreamDescriptor() = default;
};

class RC4_CryptoAPI_EncryptedSummary final : public Object {
public:
    static Ref<RC4_CryptoAPI_EncryptedSummary> Create() { return adoptRef(new RC4_CryptoAPI_EncryptedSummary()); }

    // Sets the array fields and the count to 0 and succeeds without parsing.
    bool Read(const uint8_t* bytes, uint32_t length);
    // A new one-byte buffer; length receives 1.
    Ref<MutableData> Write(uint32_t& length) const;

    uint32_t StreamDescriptorArrayOffset = 0;
    uint32_t StreamDescriptorArraySize = 0;
    RefPtr<Data> EncryptedStreamData;
    uint32_t EncryptedStreamDescriptorCount = 0;
    // RC4_CryptoAPI_EncryptedStreamDescriptor records.
    Ref<MutableArray> EncryptedStreamDescriptorArray;

private:
    RC4_CryptoAPI_EncryptedSummary() : EncryptedStreamDescriptorArray(MutableArray::Create()) { }
};

} // namespace kelmo
