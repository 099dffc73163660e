// Fuzz target: the XML descriptor of Agile encryption, read behind a 4.4
// version, looked up, checked, changed and written back; a description
// with a small spin count is tried with the password "kelmo" (the seeds'
// password), so the key, verifier and package paths run too.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/EncryptionInfoAgile.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Platform/Foundation/Exception.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<uint8_t> stream = { 4, 0, 4, 0, 0x40, 0, 0, 0 };
    if (size)
        stream.insert(stream.end(), data, data + size);
    Ref<EncryptionInfoAgile> info = EncryptionInfoAgile::Create();
    try {
        Ref<MemoryInputStream> in = MemoryInputStream::Create(stream.data(), static_cast<uint32_t>(stream.size()));
        info->ReadFromStream(*in);
    } catch (const EngineException&) {
        std::abort(); // the reserved word and the descriptor cannot run short
    }
    uint32_t saltSize = 0;
    info->GetEncryptedKeySaltValue(saltSize);
    info->GetEncryptedKeyEncryptedVerifierHashInput();
    info->GetEncryptedKeyEncryptedVerifierHashValue();
    info->GetEncryptedKeyEncryptedKeyValue();
    info->GetEncryptedKeySpinCount();
    info->GetEncryptedKeyHashAlgorithm();
    info->GetKeyBlockSize();
    info->GetKeyHashSize();
    info->GetKeySaltSize();
    info->GetKeyBits();
    info->GetKeyDataSaltValue();
    info->GetDataIntegrityAttribute(KSTR("encryptedHmacKey"));

    Ref<String> password = String::Create(u"kelmo");
    if (MSOffCryptoHelper::CheckEncryptionInfo(*info) == OffCryptoCheck::PasswordNeeded && info->GetEncryptedKeySpinCount() <= 64) {
        MSOffCryptoHelper::CheckPassword(*info, password.get());
        MSOffCryptoHelper::GetDecryptedPasswordKeyEncryptor(*info, password.get());
    }
    Ref<String> key = String::Create(u"S2V5");
    Ref<String> value = String::Create(u"VmFsdWU=");
    info->SetEncryptedHmac(key.get(), value.get());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(4096);
    info->WriteToStream(*out);
    return 0;
}
