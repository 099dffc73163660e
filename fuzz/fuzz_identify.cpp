// Identifying a file from arbitrary bytes: ZIP packages and their content
// types, compound files and the protection records of their document
// streams, and text. The identity must be consistent with itself, and the
// password checks that cost little run on whatever header was found.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Lower caps keep each input cheap.
    static const bool s_lowered = [] {
        ZipLimits& limits = ZipLimits::Current();
        limits.maxInflatedSize = 8u << 20;
        limits.inflateRatioGrace = 1u << 20;
        limits.maxEntries = 20000;
        return true;
    }();
    (void)s_lowered;
    if (size > (16u << 20))
        return 0;

    Ref<String> csvName = String::Create(u"input.csv");
    for (const String* name : { static_cast<const String*>(nullptr), static_cast<const String*>(csvName.get()) }) {
        Ref<OfficeFileIdentity> identity
            = OfficeFileIdentifier::IdentifyData(Data::Create(std::span<const uint8_t>(data, size)), name);
        Check(identity->GetData()->Length() == size);
        switch (identity->GetContainer()) {
        case OfficeFileContainer::Zip:
            Check(!identity->GetCompoundFile());
            Check(!identity->GetZipFile() == (identity->GetFailure() != nullptr));
            Check(!identity->GetZipFile() == (identity->GetKind() == OfficeFileKind::Unknown));
            break;
        case OfficeFileContainer::CompoundFile:
            Check(!identity->GetZipFile());
            Check(!identity->GetCompoundFile() == (identity->GetFailure() != nullptr));
            Check(!identity->GetCompoundFile() == (identity->GetKind() == OfficeFileKind::Unknown));
            break;
        case OfficeFileContainer::None:
            Check(!identity->GetZipFile() && !identity->GetCompoundFile() && !identity->GetFailure());
            Check(identity->GetKind() == OfficeFileKind::Unknown || identity->GetKind() == OfficeFileKind::Text
                || identity->GetKind() == OfficeFileKind::CSV);
            break;
        }
        Check(!identity->GetMainContentType() || identity->GetZipFile());
        Check(!identity->GetRC4Header() || identity->GetProtection() == OfficeFileProtection::RC4);
        Check(!identity->GetRC4CryptoAPIHeader() || identity->GetProtection() == OfficeFileProtection::RC4CryptoAPI);
        (void)identity->GetFileType();
        OffCryptoCheck check = identity->CheckEncryption();
        Check(identity->IsEncrypted() || check == OffCryptoCheck::PasswordCorrect);
        // The binary formats' checks are one or two digests; an encrypted
        // package's key derivation may ask for millions.
        if (identity->GetKind() != OfficeFileKind::EncryptedPackage) {
            Ref<String> password = String::Create(u"VelvetSweatshop");
            OffCryptoCheck result = identity->CheckPassword(password.get());
            Check(check != OffCryptoCheck::PasswordNeeded || result == OffCryptoCheck::PasswordCorrect
                || result == OffCryptoCheck::WrongPassword);
        }
    }
    return 0;
}
