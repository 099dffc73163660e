#pragma once

// The parts of the binary encryption headers (MS-OFFCRYPTO 2.3.1 to 2.3.3):
// the flags word, the EncryptionHeader with its CSP name, and the
// EncryptionVerifier, whose hash is 20 bytes under RC4 and 32 otherwise.
//
// Inside an enclosing structure the header is read within the
// EncryptionHeaderSize that precedes it: the CSP name runs to its zero unit
// or to the end of that size, whichever comes first, and what follows
// begins after the size. Writers of such files leave the name without its
// zero unit, or out altogether, and the verifier still sits after the size.

#include "Platform/Foundation/String.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class EncryptionHeaderFlags {
public:
    static constexpr uint32_t kCryptoAPI = 0x04;
    static constexpr uint32_t kDocProps = 0x08;
    static constexpr uint32_t kExternal = 0x10;
    static constexpr uint32_t kAES = 0x20;

    uint32_t GetLength() const { return 4; }
    // Bits other than the four are dropped on read and written as 0.
    bool ReadFromStream(BaseBinaryInputStream& stream);
    bool WriteToStream(BaseBinaryOutputStream& stream) const;
    uint32_t GetValue() const;
    void SetValue(uint32_t value);

    bool fCryptoAPI = false;
    bool fDocProps = false;
    bool fExternal = false;
    bool fAES = false;
};

class EncryptionHeader {
public:
    static constexpr int32_t kAlgIDRC4 = 0x6801;
    static constexpr int32_t kAlgIDAES128 = 0x660E;
    static constexpr int32_t kAlgIDAES192 = 0x660F;
    static constexpr int32_t kAlgIDAES256 = 0x6610;
    static constexpr int32_t kAlgIDHashSHA1 = 0x8004;
    // Bytes before the CSP name.
    static constexpr uint32_t kFixedLength = 32;

    // 34 + 2 x the units of the CSP name (its zero unit counted once).
    uint32_t GetLength() const;
    // Reads the fixed fields and the CSP name up to and including its zero
    // unit (Read Error when the stream ends before it).
    bool ReadFromStream(BaseBinaryInputStream& stream);
    // Reads the header within headerSize bytes and leaves the stream after
    // them. False for a size below the fixed fields; Read Error when the
    // stream holds fewer bytes than the size.
    bool ReadFromStream(BaseBinaryInputStream& stream, uint32_t headerSize);
    // The CSP name is written followed by one zero unit. After a failed
    // write the further fields are skipped, except the three reserved
    // fields, which are written regardless.
    bool WriteToStream(BaseBinaryOutputStream& stream) const;

    EncryptionHeaderFlags Flags;
    int32_t AlgID = 0;
    int32_t AlgIDHash = 0;
    // Key size in bits.
    uint32_t KeySize = 0;
    uint32_t ProviderType = 0;
    // Null when the header has no name.
    RefPtr<String> m_psCSPName;

private:
    void ReadFixedFields(BaseBinaryInputStream& stream);
};

class EncryptionVerifier {
public:
    static constexpr uint32_t kVerifierLength = 16;

    // Bytes of EncryptedVerifierHash: 20 under RC4, 32 under any other
    // algorithm, whatever VerifierHashSize says.
    static uint32_t GetVerifierHashLength(int32_t algID) { return algID == EncryptionHeader::kAlgIDRC4 ? 20 : 32; }

    uint32_t GetLength(int32_t algID) const { return 8 + SaltSize + kVerifierLength + GetVerifierHashLength(algID); }
    // Read Error when the stream ends first (the salt is sized only after
    // the stream was found to hold it).
    bool ReadFromStream(BaseBinaryInputStream& stream, int32_t algID);
    // False when a buffer is missing or shorter than its field.
    bool WriteToStream(BaseBinaryOutputStream& stream, int32_t algID) const;

    uint32_t SaltSize = 0;
    std::vector<uint8_t> Salt;
    std::vector<uint8_t> EncryptedVerifier;
    uint32_t VerifierHashSize = 0;
    std::vector<uint8_t> EncryptedVerifierHash;
};

} // namespace kelmo
