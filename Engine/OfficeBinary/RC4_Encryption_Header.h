#pragma once

// The encryption headers the binary formats embed: RC4 (MS-OFFCRYPTO
// 2.3.6.1, version 1.1: salt, encrypted verifier, encrypted verifier hash,
// 16 bytes each) and RC4 CryptoAPI (2.3.5.1: version, flags, header size,
// EncryptionHeader, RC4 verifier). A new header carries the defaults of a
// new document; its buffers are empty until set, and writing a header
// whose buffers are not set answers false.

#include "Engine/OfficeBinary/EncryptionHeader.h"
#include "Engine/OfficeBinary/Version.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class RC4_Encryption_Header final : public Object {
public:
    static constexpr uint32_t kFieldLength = 16;

    // Version 1.1, no buffers.
    static Ref<RC4_Encryption_Header> Create() { return adoptRef(new RC4_Encryption_Header()); }

    uint32_t GetLength() const { return 4 + 3 * kFieldLength; }
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    Version EncryptionVersionInfo { 1, 1 };
    std::vector<uint8_t> Salt;
    std::vector<uint8_t> EncryptedVerifier;
    std::vector<uint8_t> EncryptedVerifierHash;

private:
    RC4_Encryption_Header() = default;
};

class RC4_CryptoAPI_Encryption_Header final : public Object {
public:
    // Version 4.2; fCryptoAPI and fDocProps; RC4 with SHA-1, 128-bit key,
    // provider type 1 and the enhanced provider's name; a 16-byte salt and
    // a 20-byte verifier hash to come.
    static Ref<RC4_CryptoAPI_Encryption_Header> Create() { return adoptRef(new RC4_CryptoAPI_Encryption_Header()); }
    // A header for a new encryption under password: the version, flags,
    // key size and provider of parameters (a new header's when none) with a
    // fresh random salt and verifier, so no two saves share a key stream.
    // Null when the secure random source fails.
    static RefPtr<RC4_CryptoAPI_Encryption_Header> CreateRenewed(
        const RC4_CryptoAPI_Encryption_Header* parameters, const String* password);

    uint32_t GetLength() const
    {
        return 4 + 4 + 4 + EncryptionHeader_.GetLength() + EncryptionVerifier_.GetLength(EncryptionHeader_.AlgID);
    }
    // The header is read within EncryptionHeaderSize bytes, the verifier
    // after them.
    bool ReadFromStream(BaseBinaryInputStream& stream);
    // EncryptionHeaderSize is written as the header's own length.
    bool WriteToStream(BaseBinaryOutputStream& stream);

    Version EncryptionVersionInfo { 4, 2 };
    uint32_t EncryptionHeader_Flags = 0;
    uint32_t EncryptionHeaderSize = 0;
    EncryptionHeader EncryptionHeader_;
    EncryptionVerifier EncryptionVerifier_;

private:
    RC4_CryptoAPI_Encryption_Header();
};

} // namespace kelmo
