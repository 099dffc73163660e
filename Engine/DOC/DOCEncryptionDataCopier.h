#pragma once

// The DOC half of block-wise RC4: the clear prefix of each stream (the
// first 68 bytes of the WordDocument stream, the encryption header of the
// table stream, whose length the FIB's lKey gives; none of the Data
// stream) and the key of each 512-byte block, from an RC4 or an RC4
// CryptoAPI header.

#include "Engine/Base/Crypto/EncryptionDataCopier.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"

namespace kelmo {

class DOCDocument;

class DOCEncryptionDataCopier final : public EncryptionDataCopier {
public:
    // The header is one of the two kinds; the copier keeps both alive.
    static Ref<DOCEncryptionDataCopier> init(
        DOCDocument& document, RefPtr<RC4_Encryption_Header> rc4, RefPtr<RC4_CryptoAPI_Encryption_Header> cryptoAPI)
    {
        return adoptRef(new DOCEncryptionDataCopier(document, std::move(rc4), std::move(cryptoAPI)));
    }
    // The clear bytes at the start of a stream (0 WordDocument, 1 table,
    // 2 Data).
    uint32_t GetClearPrefix(int32_t streamKind) const;
    void CopyDataToBuffer(const uint8_t* source, uint32_t sourceOffset, uint32_t length, const uint8_t* from,
        uint32_t fromOffset, uint8_t* to, uint32_t toOffset, int32_t streamKind) override;
    RefPtr<MutableData> GenerateEncryptionKey(const String* password, uint32_t block) override;

    static constexpr uint32_t kMainClearPrefix = 68;

private:
    DOCEncryptionDataCopier(
        DOCDocument& document, RefPtr<RC4_Encryption_Header> rc4, RefPtr<RC4_CryptoAPI_Encryption_Header> cryptoAPI)
        : m_pDocument(&document),
          m_pRC4Header(std::move(rc4)),
          m_pCryptoAPIHeader(std::move(cryptoAPI))
    {
    }
    DOCDocument* m_pDocument;
    RefPtr<RC4_Encryption_Header> m_pRC4Header;
    RefPtr<RC4_CryptoAPI_Encryption_Header> m_pCryptoAPIHeader;
};

} // namespace kelmo
