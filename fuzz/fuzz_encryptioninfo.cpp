// Fuzz target: the "\EncryptionInfo" stream of an encrypted OOXML package,
// read through the compound-file entry point and directly as each form,
// and the binary-format headers and data-space records over the same bytes.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/DataSpaceMap.h"
#include "Engine/OfficeBinary/EncryptionInfoAgile.h"
#include "Engine/OfficeBinary/EncryptionInfoStandard.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"
#include "Engine/OfficeBinary/TransformInfoHeader.h"
#include "Platform/Foundation/Exception.h"

#include <cstdint>
#include <cstdlib>

using namespace kelmo;

namespace {

template<typename Record>
void ReadAndWrite(const uint8_t* data, size_t size)
{
    try {
        Ref<Record> record = Record::Create();
        Ref<MemoryInputStream> in = MemoryInputStream::Create(data, static_cast<uint32_t>(size));
        if (record->ReadFromStream(*in)) {
            Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
            record->WriteToStream(*out);
        }
    } catch (const EngineException& e) {
        if (e.Name() != EngineException::kReadError)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    ReadAndWrite<EncryptionInfoStandard>(data, size);
    ReadAndWrite<EncryptionInfoAgile>(data, size);
    ReadAndWrite<RC4_Encryption_Header>(data, size);
    ReadAndWrite<RC4_CryptoAPI_Encryption_Header>(data, size);
    ReadAndWrite<DataSpaceMap>(data, size);
    ReadAndWrite<DataSpaceDefinition>(data, size);
    ReadAndWrite<DataSpaceVersionInfo>(data, size);
    ReadAndWrite<IRMDSTransformInfo>(data, size);

    // Through the entry point, with a package stream cut from the input.
    Ref<CompoundFile> file = CompoundFile::Create();
    Ref<String> infoName = String::Create(u"EncryptionInfo");
    Ref<String> packageName = String::Create(u"EncryptedPackage");
    file->CreateCompoundFileStream(infoName.get())->SetData(Data::Create(std::span<const uint8_t>(data, size)));
    size_t half = size / 2;
    file->CreateCompoundFileStream(packageName.get())->SetData(Data::Create(std::span<const uint8_t>(data ? data + half : data, size - half)));
    RefPtr<EncryptionInfoBase> info = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*file);
    OffCryptoCheck check = MSOffCryptoHelper::CheckEncryptionOfCompoundFile(*file);
    if (info) {
        uint32_t saltSize = 0;
        info->GetEncryptedKeySaltValue(saltSize);
        info->GetEncryptedKeyEncryptedVerifierHashInput();
        info->GetEncryptedKeyEncryptedVerifierHashValue();
        info->GetEncryptedKeyHashAlgorithm();
        // Only cheap descriptions go through the password path.
        if (check == OffCryptoCheck::PasswordNeeded && info->IsAgile() && info->GetEncryptedKeySpinCount() <= 64) {
            Ref<String> password = String::Create(u"kelmo");
            MSOffCryptoHelper::CheckPasswordOfCompoundFile(*file, password.get());
            OffCryptoCheck decrypted = OffCryptoCheck::UnreadableEncryption;
            RefPtr<Data> package = MSOffCryptoHelper::DecryptPackage(*file, password.get(), decrypted);
            if (package && decrypted != OffCryptoCheck::PasswordCorrect)
                std::abort(); // a package only with every check passed
        }
    }
    return 0;
}
