/*
 * Copies a stream's bytes that lie behind its clear prefix and derives the RC4 key of a block. The
 * stream kind picks the prefix; the header that is set picks the key derivation, with the plain
 * RC4 header taken first.
 */
#include "Engine/DOC/DOCEncryptionDataCopier.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include <cstring>

namespace kelmo {

uint32_t DOCEncryptionDataCopier::GetClearPrefix(int32_t streamKind) const
{
    switch (streamKind) {
    case 0:
        return kMainClearPrefix;
    case 1:
        // A value that is not positive gives no prefix, so a negative one cannot turn into a huge
        // unsigned length.
        return m_pDocument->m_pFIB->lKey > 0 ? static_cast<uint32_t>(m_pDocument->m_pFIB->lKey) : 0;
    default:
        return 0;
    }
}

void DOCEncryptionDataCopier::CopyDataToBuffer(const uint8_t*, uint32_t, uint32_t length, const uint8_t* from,
    uint32_t fromOffset, uint8_t* to, uint32_t toOffset, int32_t streamKind)
{
    // The reader refuses a prefix longer than its stream; a shorter stream
    // here copies nothing rather than a negative length.
    const uint32_t prefix = GetClearPrefix(streamKind);
    if (prefix >= length)
        return;
    // The first prefix bytes of the target stay as they were. For the main stream and a length of
    // 512, 444 bytes move, from offset 68 on. memmove lets the two buffers overlap.
    std::memmove(to + toOffset + prefix, from + fromOffset + prefix, length - prefix);
}

RefPtr<MutableData> DOCEncryptionDataCopier::GenerateEncryptionKey(const String* password, uint32_t block)
{
    if (m_pRC4Header) {
        // The salt is handed on as a bare pointer, so its size has to be settled here.
        if (m_pRC4Header->Salt.size() != RC4_Encryption_Header::kFieldLength)
            return nullptr;
        return MobileHelper::GenerateEncryptionKey(password, m_pRC4Header->Salt.data(), block);
    }
    if (!m_pCryptoAPIHeader || m_pCryptoAPIHeader->EncryptionVerifier_.Salt.size() != 16)
        return nullptr;
    // KeySize 0 stands for 40 bits, as the password check takes it.
    const uint32_t bits
        = m_pCryptoAPIHeader->EncryptionHeader_.KeySize ? m_pCryptoAPIHeader->EncryptionHeader_.KeySize : 40;
    // The helper takes bytes: 128 bits give 16, the default 40 give 5.
    uint32_t keyLength = bits / 8;
    return MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(
        password, m_pCryptoAPIHeader->EncryptionVerifier_.Salt.data(), 16, block, keyLength);
}

} // namespace kelmo
