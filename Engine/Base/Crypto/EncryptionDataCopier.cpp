/*
 * Inert defaults: with this base copier, block-wise RC4 of a non-empty range fails for lack of a
 * key.
 */
#include "Engine/Base/Crypto/EncryptionDataCopier.h"

namespace kelmo {

void EncryptionDataCopier::CopyDataToBuffer(
    const uint8_t*, uint32_t, uint32_t, const uint8_t*, uint32_t, uint8_t*, uint32_t, int32_t)
{
}

RefPtr<MutableData> EncryptionDataCopier::GenerateEncryptionKey(const String*, uint32_t)
{
    return nullptr;
}

} // namespace kelmo
