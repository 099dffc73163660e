#pragma once

// The XLS half of block-wise RC4: which bytes of a Workbook stream are
// encrypted (XLSReaderWriter::CopyXLSDataToBuffer) and the key of each
// 1024-byte block. The truncated hash the block keys start from is made
// once per password, so a block costs one short digest.

#include "Engine/Base/Crypto/EncryptionDataCopier.h"

#include <array>

namespace kelmo {

class XLSEncryptionDataCopier final : public EncryptionDataCopier {
public:
    static constexpr uint32_t kSaltLength = 16;

    // The salt is copied.
    static Ref<XLSEncryptionDataCopier> Create(const uint8_t* salt)
    {
        return adoptRef(new XLSEncryptionDataCopier(salt));
    }
    ~XLSEncryptionDataCopier() override;

    void CopyDataToBuffer(const uint8_t* source, uint32_t sourceOffset, uint32_t length, const uint8_t* from,
        uint32_t fromOffset, uint8_t* to, uint32_t toOffset, int32_t streamKind) override;
    RefPtr<MutableData> GenerateEncryptionKey(const String* password, uint32_t block) override;

private:
    explicit XLSEncryptionDataCopier(const uint8_t* salt);
    void Forget();

    std::array<uint8_t, kSaltLength> m_salt {};
    // The password the base was made for, and the base.
    std::u16string m_password;
    RefPtr<MutableData> m_pKeyBase;
    bool m_bHasPassword = false;
};

} // namespace kelmo
