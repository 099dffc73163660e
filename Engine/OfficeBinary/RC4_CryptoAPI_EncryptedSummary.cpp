/*
 * Reads and writes a block-encrypted summary: an 8-byte header, the bytes of the streams, and an
 * array of descriptors that says where each stream lies. Reading goes from the header to the array
 * to the streams, decrypting copies through the caller's cipher and checking each offset and size
 * before it is used. Writing lays everything out in clear text first and encrypts it in place at
 * the end. Header and array use block 0 in two separate cipher calls, and each stream uses the
 * block its descriptor names, so both directions must make matching calls.
 */
#include "Engine/OfficeBinary/RC4_CryptoAPI_EncryptedSummary.h"

#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/OffCryptoIO.h"

#include <unordered_set>
#include <vector>

namespace kelmo {

namespace {

// The fixed part of a descriptor and its name's zero unit.
constexpr uint32_t kDescriptorMinimum = 18;

bool Fail(std::string* reason, const char* why)
{
    if (reason)
        *reason = why;
    return false;
}

} // namespace

// Returns false when the unit after the name is not zero. The caller must also expect an
// EngineException from a stream that runs short.
bool RC4_CryptoAPI_EncryptedStreamDescriptor::ReadFromStream(BaseBinaryInputStream& stream)
{
    StreamOffset = stream.ReadUInt();
    StreamSize = stream.ReadUInt();
    Block = stream.ReadUShort();
    NameSize = stream.ReadByte();
    uint8_t flags = stream.ReadByte();
    // Bit 0 is fStream and the upper seven bits are kept in Unused, so WriteToStream can restore
    // the byte: 5 gives fStream 1 and Unused 2, and 1 | (2 << 1) is 5 again.
    fStream = flags & 1;
    Unused = flags >> 1;
    Reserved2 = stream.ReadUInt();
    // NameSize counts 16-bit units without the closing zero, so a name of 3 units needs (3 + 1) *
    // 2 = 8 bytes.
    offcrypto::RequireBytes(stream, (uint32_t(NameSize) + 1) * 2);
    StreamName.resize(NameSize);
    for (uint32_t i = 0; i < NameSize; ++i)
        StreamName[i] = static_cast<char16_t>(stream.ReadUShort());
    return stream.ReadUShort() == 0;
}

// NameSize, not the length of StreamName, decides how many units are written: a shorter name is
// padded with zeros and a longer one is cut. Write sets NameSize from the name beforehand.
bool RC4_CryptoAPI_EncryptedStreamDescriptor::WriteToStream(BaseBinaryOutputStream& stream) const
{
    bool ok = offcrypto::WriteU32(stream, StreamOffset) && offcrypto::WriteU32(stream, StreamSize)
        && offcrypto::WriteU16(stream, Block) && offcrypto::WriteU8(stream, NameSize)
        && offcrypto::WriteU8(stream, static_cast<uint8_t>((fStream ? 1 : 0) | (Unused << 1)))
        && offcrypto::WriteU32(stream, Reserved2);
    for (uint32_t i = 0; ok && i < NameSize; ++i)
        ok = offcrypto::WriteU16(stream, i < StreamName.size() ? StreamName[i] : 0);
    return ok && offcrypto::WriteU16(stream, 0);
}

bool RC4_CryptoAPI_EncryptedSummary::Read(
    const uint8_t* bytes, uint32_t length, const BlockCipher& cipher, std::string* reason)
{
    // Cleared before the first check, so a failed read leaves zeros here. The new list is built
    // aside and stored only after every stream was read.
    StreamDescriptorArrayOffset = 0;
    StreamDescriptorArraySize = 0;
    EncryptedStreamDescriptorCount = 0;
    Ref<MutableArray> descriptors = MutableArray::Create();
    if (!bytes || length < 8)
        return Fail(reason, "the encrypted summary is shorter than its header");
    uint8_t head[8];
    std::copy(bytes, bytes + 8, head);
    if (!cipher(0, head, 8))
        return Fail(reason, "no key for the encrypted summary");
    uint32_t arrayOffset = LittleEndian::LoadU32(head);
    uint32_t arraySize = LittleEndian::LoadU32(head + 4);
    // The order matters: arrayOffset <= length must hold before the subtraction, which would wrap
    // otherwise. The array needs at least the 4 bytes of its count.
    if (arrayOffset < 8 || arrayOffset > length || arraySize > length - arrayOffset || arraySize < 4)
        return Fail(reason, "the encrypted summary's descriptor array lies outside the stream");
    std::vector<uint8_t> array(bytes + arrayOffset, bytes + arrayOffset + arraySize);
    if (!cipher(0, array.data(), arraySize))
        return Fail(reason, "no key for the encrypted summary");
    uint32_t count = LittleEndian::LoadU32(array.data());
    // Dividing avoids the overflow that count * 18 could cause. An array of 40 bytes has 36 after
    // the count, so it can hold at most 2 descriptors.
    if (count > (arraySize - 4) / kDescriptorMinimum)
        return Fail(reason, "the encrypted summary counts more descriptors than its array holds");
    Ref<MemoryInputStream> in = MemoryInputStream::Create(array.data() + 4, arraySize - 4);
    std::unordered_set<std::u16string> names;
    for (uint32_t i = 0; i < count; ++i) {
        Ref<RC4_CryptoAPI_EncryptedStreamDescriptor> descriptor = RC4_CryptoAPI_EncryptedStreamDescriptor::Create();
        bool read = false;
        try {
            // The minimum covers a descriptor with an empty name; a longer name is checked in
            // ReadFromStream, whose exception becomes an ordinary failure here.
            read = in->GetBytesRemaining() >= kDescriptorMinimum && descriptor->ReadFromStream(*in);
        } catch (const EngineException&) {
            read = false;
        }
        if (!read)
            return Fail(reason, "an encrypted summary descriptor runs past its array or its name is unterminated");
        // Offsets count from the start of the summary, so a stream cannot begin inside the 8-byte
        // header. An empty stream may sit exactly at the end.
        if (descriptor->StreamOffset < 8 || descriptor->StreamOffset > length
            || descriptor->StreamSize > length - descriptor->StreamOffset)
            return Fail(reason, "an encrypted summary stream lies outside the summary");
        if (!names.insert(descriptor->StreamName).second)
            return Fail(reason, "the encrypted summary holds one stream twice");
        std::vector<uint8_t> clear(
            bytes + descriptor->StreamOffset, bytes + descriptor->StreamOffset + descriptor->StreamSize);
        if (!clear.empty() && !cipher(descriptor->Block, clear.data(), descriptor->StreamSize))
            return Fail(reason, "no key for an encrypted summary stream");
        descriptor->StreamData = Data::Create(std::move(clear));
        descriptors->Add(descriptor.get());
    }
    StreamDescriptorArrayOffset = arrayOffset;
    StreamDescriptorArraySize = arraySize;
    EncryptedStreamDescriptorCount = count;
    EncryptedStreamDescriptorArray = std::move(descriptors);
    return true;
}

// Recomputes the offset, size, block and name size of the descriptors from their data and names,
// overwriting what they held, even if a later step returns null.
RefPtr<MutableData> RC4_CryptoAPI_EncryptedSummary::Write(const BlockCipher& cipher)
{
    uint32_t count = EncryptedStreamDescriptorArray->Count();
    // The index of a descriptor becomes its 16-bit Block.
    if (count > UINT16_MAX)
        return nullptr;
    // Streams follow the header in list order and the array comes last: streams of 10 and 20 bytes
    // get offsets 8 and 18, and the array starts at 38.
    uint64_t offset = 8;
    uint64_t arraySize = 4;
    for (uint32_t i = 0; i < count; ++i) {
        auto* descriptor = EncryptedStreamDescriptorArray->At<RC4_CryptoAPI_EncryptedStreamDescriptor>(i);
        if (!descriptor || !descriptor->StreamData || descriptor->StreamName.size() > UINT8_MAX)
            return nullptr;
        descriptor->NameSize = static_cast<uint8_t>(descriptor->StreamName.size());
        descriptor->StreamOffset = static_cast<uint32_t>(offset);
        descriptor->StreamSize = static_cast<uint32_t>(descriptor->StreamData->Length());
        descriptor->Block = static_cast<uint16_t>(i);
        offset += descriptor->StreamData->Length();
        arraySize += descriptor->GetLength();
        // Checked in every round, so a size or offset cut to 32 bits above never reaches the
        // output.
        if (offset > UINT32_MAX)
            return nullptr;
    }
    if (offset + arraySize > UINT32_MAX)
        return nullptr;
    StreamDescriptorArrayOffset = static_cast<uint32_t>(offset);
    StreamDescriptorArraySize = static_cast<uint32_t>(arraySize);
    EncryptedStreamDescriptorCount = count;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(offset + arraySize));
    bool ok = offcrypto::WriteU32(*out, StreamDescriptorArrayOffset)
        && offcrypto::WriteU32(*out, StreamDescriptorArraySize);
    for (uint32_t i = 0; ok && i < count; ++i) {
        const Data& data = *EncryptedStreamDescriptorArray->At<RC4_CryptoAPI_EncryptedStreamDescriptor>(i)->StreamData;
        ok = data.IsEmpty() || out->WriteData(data.Bytes(), 0, static_cast<uint32_t>(data.Length())) >= 0;
    }
    ok = ok && offcrypto::WriteU32(*out, count);
    for (uint32_t i = 0; ok && i < count; ++i)
        ok = EncryptedStreamDescriptorArray->At<RC4_CryptoAPI_EncryptedStreamDescriptor>(i)->WriteToStream(*out);
    RefPtr<MutableData> bytes = ok ? out->TakeData() : nullptr;
    // Catches a descriptor whose GetLength differs from what WriteToStream wrote, which would make
    // the array size in the header wrong.
    if (!bytes || bytes->Length() != offset + arraySize)
        return nullptr;
    uint8_t* at = bytes->MutableBytes();
    // Encryption waits until all clear bytes are in place. The positions come from the fields, not
    // from the buffer, whose header is already encrypted by the second call.
    if (!cipher(0, at, 8) || !cipher(0, at + StreamDescriptorArrayOffset, StreamDescriptorArraySize))
        return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const auto* descriptor = EncryptedStreamDescriptorArray->At<RC4_CryptoAPI_EncryptedStreamDescriptor>(i);
        if (descriptor->StreamSize && !cipher(descriptor->Block, at + descriptor->StreamOffset, descriptor->StreamSize))
            return nullptr;
    }
    return bytes;
}

// Compares names exactly, case included, and gives the first match or null. After a successful
// Read at most one can match, since duplicates are refused there.
RC4_CryptoAPI_EncryptedStreamDescriptor* RC4_CryptoAPI_EncryptedSummary::Find(std::u16string_view name) const
{
    for (uint32_t i = 0; i < EncryptedStreamDescriptorArray->Count(); ++i) {
        auto* descriptor = EncryptedStreamDescriptorArray->At<RC4_CryptoAPI_EncryptedStreamDescriptor>(i);
        if (descriptor && descriptor->StreamName == name)
            return descriptor;
    }
    return nullptr;
}

} // namespace kelmo
