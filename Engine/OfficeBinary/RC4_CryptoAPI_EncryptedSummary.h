#pragma once

// The RC4 CryptoAPI encrypted summary (MS-OFFCRYPTO 2.3.5.4): the property
// streams of a protected binary file kept in one stream, "EncryptedSummary".
// Its first 8 bytes (where the descriptor array lies and how long it is)
// form one RC4 run under the key of block 0; the array (its count, then the
// descriptors) another; each property stream a run of its own under the key
// of its descriptor's block. The class holds the summary in clear: a read
// decrypts, a write lays it out afresh and encrypts.

#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <functional>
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
    // stored form. Read Error when the stream ends first; false when the
    // unit after the name is not zero.
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;
    // Its stored length: 16 bytes, the name and its zero unit.
    uint32_t GetLength() const { return 18 + 2 * uint32_t { NameSize }; }

    uint32_t StreamOffset = 0;
    uint32_t StreamSize = 0;
    uint16_t Block = 0;
    uint8_t NameSize = 0;
    bool fStream = false;
    // The seven bits after fStream and the 4 reserved bytes, kept as read.
    uint8_t Unused = 0;
    uint32_t Reserved2 = 0;
    std::u16string StreamName;
    // The property stream in clear (set by the summary's Read, taken by its
    // Write); null until then.
    RefPtr<Data> StreamData;

private:
    RC4_CryptoAPI_EncryptedStreamDescriptor() = default;
};

class RC4_CryptoAPI_EncryptedSummary final : public Object {
public:
    static Ref<RC4_CryptoAPI_EncryptedSummary> Create() { return adoptRef(new RC4_CryptoAPI_EncryptedSummary()); }

    // Transforms length bytes in place with one fresh RC4 key stream under
    // the key of block (the same call encrypts and decrypts); false when no
    // key can be made.
    using BlockCipher = std::function<bool(uint32_t block, uint8_t* bytes, uint32_t length)>;

    // The summary decrypted through cipher: the array's place, its
    // descriptors and each stream's clear bytes. False (reason says why,
    // nothing kept) when the array or a stream lies outside the bytes, the
    // count is more than the array can hold, a name runs unterminated, two
    // descriptors name one stream, or cipher fails.
    bool Read(const uint8_t* bytes, uint32_t length, const BlockCipher& cipher, std::string* reason = nullptr);
    // The stream laid out afresh from the descriptors' StreamData: the
    // streams one after another from offset 8, each under a block of its
    // own (its index, so no two share a key stream), then the array, all
    // encrypted through cipher. Null when a descriptor has no data, the
    // summary would pass 4 GiB or cipher fails.
    RefPtr<MutableData> Write(const BlockCipher& cipher);
    // The descriptor of the stream named name (StreamName), or none.
    RC4_CryptoAPI_EncryptedStreamDescriptor* Find(std::u16string_view name) const;

    uint32_t StreamDescriptorArrayOffset = 0;
    uint32_t StreamDescriptorArraySize = 0;
    uint32_t EncryptedStreamDescriptorCount = 0;
    // RC4_CryptoAPI_EncryptedStreamDescriptor records.
    Ref<MutableArray> EncryptedStreamDescriptorArray;

private:
    RC4_CryptoAPI_EncryptedSummary() : EncryptedStreamDescriptorArray(MutableArray::Create()) { }
};

} // namespace kelmo
