#pragma once

// ECMA-376 Standard encryption parameters (MS-OFFCRYPTO 2.3.4.5): version
// 3.2 or 4.2, a copy of the header's flags, EncryptionHeaderSize, the
// header and the verifier. The verifier is read after EncryptionHeaderSize
// bytes of header (see EncryptionHeader).

#include "Engine/OfficeBinary/EncryptionHeader.h"
#include "Engine/OfficeBinary/EncryptionInfoBase.h"

namespace kelmo {

class EncryptionInfoStandard final : public EncryptionInfoBase {
public:
    static Ref<EncryptionInfoStandard> Create() { return adoptRef(new EncryptionInfoStandard()); }

    uint32_t GetLength() const override;
    bool ReadFromStream(BaseBinaryInputStream& stream) override;
    // EncryptionHeaderSize is written as the header's own length, so what
    // is written always reads back.
    bool WriteToStream(BaseBinaryOutputStream& stream) override;

    // The first 16 bytes of the salt (null when it holds fewer: such a salt
    // is not supported); saltSize receives SaltSize.
    RefPtr<MutableData> GetEncryptedKeySaltValue(uint32_t& saltSize) const override;
    // The 16-byte encrypted verifier and the 32-byte encrypted verifier hash.
    RefPtr<MutableData> GetEncryptedKeyEncryptedVerifierHashInput() const override;
    RefPtr<MutableData> GetEncryptedKeyEncryptedVerifierHashValue() const override;
    // 100000, whatever the file holds.
    uint32_t GetEncryptedKeySpinCount() const override { return 100000; }
    // "SHA1".
    RefPtr<String> GetEncryptedKeyHashAlgorithm() const override;

    uint32_t EncryptionHeader_Flags = 0;
    uint32_t EncryptionHeaderSize = 0;
    EncryptionHeader EncryptionHeader_;
    EncryptionVerifier EncryptionVerifier_;

private:
    EncryptionInfoStandard() = default;
};

} // namespace kelmo
