#pragma once

// Copiers of the binary formats as tests need them until the DOC and XLS
// readers bring their own: which bytes of a stream are encrypted, and the
// key of each block. Also the finders of the encryption headers in DOC, XLS
// and PPT files.

#include "Engine/Base/Crypto/EncryptionDataCopier.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kelmo::test {

// DOC: WordDocument (kind 0) keeps its first 68 bytes plain, the table
// stream (kind 1) its first lKey bytes (the encryption header), the data
// stream (kind 2) nothing. Keys come from the RC4 header's salt, or are RC4
// CryptoAPI keys asked for at 20 bytes (the derivation caps them at 16).
class TestDOCEncryptionDataCopier final : public EncryptionDataCopier {
public:
    static Ref<TestDOCEncryptionDataCopier> Create(
        RefPtr<RC4_Encryption_Header> rc4, RefPtr<RC4_CryptoAPI_Encryption_Header> cryptoAPI, uint32_t lKey)
    {
        return adoptRef(new TestDOCEncryptionDataCopier(std::move(rc4), std::move(cryptoAPI), lKey));
    }

    void CopyDataToBuffer(const uint8_t*, uint32_t sourceOffset, uint32_t length, const uint8_t* from,
        uint32_t fromOffset, uint8_t* to, uint32_t toOffset, int32_t streamKind) override
    {
        uint32_t plain = streamKind == 0 ? 68 : streamKind == 1 ? m_lKey : 0;
        for (uint32_t i = 0; i < length; ++i) {
            if (sourceOffset + i >= plain)
                to[toOffset + i] = from[fromOffset + i];
        }
    }

    RefPtr<MutableData> GenerateEncryptionKey(const String* password, uint32_t block) override
    {
        if (m_rc4)
            return MobileHelper::GenerateEncryptionKey(password, m_rc4->Salt.data(), block);
        uint32_t keyLength = 20;
        const std::vector<uint8_t>& salt = m_cryptoAPI->EncryptionVerifier_.Salt;
        return MobileHelper::GenerateKeyForRC4CryptoAPI(
            password, salt.data(), static_cast<uint32_t>(salt.size()), block, keyLength);
    }

private:
    TestDOCEncryptionDataCopier(
        RefPtr<RC4_Encryption_Header> rc4, RefPtr<RC4_CryptoAPI_Encryption_Header> cryptoAPI, uint32_t lKey)
        : m_rc4(std::move(rc4)),
          m_cryptoAPI(std::move(cryptoAPI)),
          m_lKey(lKey)
    {
    }
    RefPtr<RC4_Encryption_Header> m_rc4;
    RefPtr<RC4_CryptoAPI_Encryption_Header> m_cryptoAPI;
    uint32_t m_lKey;
};

// XLS (RC4 only): record headers stay plain, and so do the data of the
// records MS-XLS leaves unencrypted (BOF, FILEPASS, UsrExcl, FileLock,
// InterfaceHdr, RRDInfo, RRDHead) and the stream position at the start of
// BoundSheet8. Records are walked from the stream's start.
class TestXLSEncryptionDataCopier final : public EncryptionDataCopier {
public:
    static Ref<TestXLSEncryptionDataCopier> Create(const uint8_t* salt)
    {
        return adoptRef(new TestXLSEncryptionDataCopier(salt));
    }

    void CopyDataToBuffer(const uint8_t* source, uint32_t sourceOffset, uint32_t length, const uint8_t* from,
        uint32_t fromOffset, uint8_t* to, uint32_t toOffset, int32_t) override
    {
        uint64_t end = uint64_t(sourceOffset) + length;
        uint64_t position = 0;
        while (position + 4 <= end) {
            uint16_t type = uint16_t(source[position] | source[position + 1] << 8);
            uint32_t size = uint32_t(source[position + 2] | source[position + 3] << 8);
            uint64_t data = position + 4;
            uint64_t plainUntil = data;
            if (type == 0x0809 || type == 0x002F || type == 0x0194 || type == 0x0195 || type == 0x00E1 || type == 0x0196
                || type == 0x0138)
                plainUntil = data + size;
            else if (type == 0x0085)
                plainUntil = data + 4;
            for (uint64_t p = std::max<uint64_t>(plainUntil, sourceOffset); p < std::min<uint64_t>(data + size, end);
                 ++p)
                to[toOffset + (p - sourceOffset)] = from[fromOffset + (p - sourceOffset)];
            position = data + size;
        }
    }

    RefPtr<MutableData> GenerateEncryptionKey(const String* password, uint32_t block) override
    {
        return MobileHelper::GenerateEncryptionKey(password, m_salt, block);
    }

private:
    explicit TestXLSEncryptionDataCopier(const uint8_t* salt) { std::memcpy(m_salt, salt, 16); }
    uint8_t m_salt[16];
};

// The encryption header at the start of bytes: RC4 for version 1.1, RC4
// CryptoAPI for x.2. False when neither reads.
inline bool ReadBinaryEncryptionHeader(const uint8_t* bytes, uint32_t length, RefPtr<RC4_Encryption_Header>& rc4,
    RefPtr<RC4_CryptoAPI_Encryption_Header>& cryptoAPI)
{
    if (length < 4)
        return false;
    uint16_t major = uint16_t(bytes[0] | bytes[1] << 8);
    uint16_t minor = uint16_t(bytes[2] | bytes[3] << 8);
    try {
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes, length);
        if (major == 1 && minor == 1) {
            Ref<RC4_Encryption_Header> header = RC4_Encryption_Header::Create();
            if (!header->ReadFromStream(*in))
                return false;
            rc4 = std::move(header);
            return true;
        }
        if (minor == 2 && major >= 2 && major <= 4) {
            Ref<RC4_CryptoAPI_Encryption_Header> header = RC4_CryptoAPI_Encryption_Header::Create();
            if (!header->ReadFromStream(*in))
                return false;
            cryptoAPI = std::move(header);
            return true;
        }
    } catch (const EngineException&) {
    }
    return false;
}

// The FILEPASS record of an XLS workbook stream: offset of its data (after
// wEncryptionType) and the data's length; false when there is none.
inline bool FindFilePass(const std::vector<uint8_t>& workbook, uint32_t& offset, uint32_t& length)
{
    size_t position = 0;
    while (position + 4 <= workbook.size()) {
        uint16_t type = uint16_t(workbook[position] | workbook[position + 1] << 8);
        uint32_t size = uint32_t(workbook[position + 2] | workbook[position + 3] << 8);
        if (type == 0x002F && size >= 2 && position + 4 + size <= workbook.size()) {
            offset = static_cast<uint32_t>(position + 6);
            length = size - 2;
            return true;
        }
        position += 4 + size;
    }
    return false;
}

// The CryptSession10Container of a PPT document stream, found by its
// record header (version 15, type 0x2F14): offset and length of its data.
inline bool FindCryptSession(const std::vector<uint8_t>& document, uint32_t& offset, uint32_t& length)
{
    for (size_t i = 0; i + 8 <= document.size(); ++i) {
        if (document[i] == 0x0F && document[i + 1] == 0x00 && document[i + 2] == 0x14 && document[i + 3] == 0x2F) {
            uint32_t size = uint32_t(
                document[i + 4] | document[i + 5] << 8 | document[i + 6] << 16 | uint32_t(document[i + 7]) << 24);
            if (size <= document.size() - i - 8) {
                offset = static_cast<uint32_t>(i + 8);
                length = size;
                return true;
            }
        }
    }
    return false;
}

} // namespace kelmo::test
