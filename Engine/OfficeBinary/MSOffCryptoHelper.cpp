/*
 * Routes the encryption work on a compound file to its Standard or Agile implementation. The
 * encryption description is parsed from its stream into an EncryptionInfoBase, whose IsAgile
 * answer picks the cast and the function that checks, decrypts or sets the package. Calls given
 * only a file parse that stream again each time, while calls given an info reuse it. Nothing is
 * kept between calls: results come back as an OffCryptoCheck, as data that may be null, or as
 * false.
 */
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/OfficeBinary/EncryptionInfoAgile.h"
#include "Engine/OfficeBinary/EncryptionInfoStandard.h"
#include "Engine/OfficeBinary/OffCryptoLimits.h"
#include "Engine/OfficeBinary/OffCryptoPrivate.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

const String* MSOffCryptoHelper::EncryptionInfoPath()
{
    return KSTR("\\EncryptionInfo");
}

const String* MSOffCryptoHelper::EncryptedPackagePath()
{
    return KSTR("\\EncryptedPackage");
}

const String* MSOffCryptoHelper::DataSpaceMapPath()
{
    // The literal is split after the escape because a hex escape takes every hex digit that
    // follows: joined, the D and a of DataSpaces would become part of the character's value.
    return KSTR("\\\x06"
                "DataSpaces\\DataSpaceMap");
}

const String* MSOffCryptoHelper::DataSpaceInfoPath()
{
    // Split for the same reason as in DataSpaceMapPath.
    return KSTR("\\\x06"
                "DataSpaces\\DataSpaceInfo");
}

namespace offcrypto {

const uint8_t* StreamBytes(const CompoundFile& file, const String* path, uint32_t& length)
{
    length = 0;
    const uint8_t* bytes = file.GetStreamData(path, &length);
    // Keeps null paired with length 0, whatever the lookup left there.
    if (!bytes)
        length = 0;
    return bytes;
}

// Tells whether a declared size agrees with the encrypted bytes present, which come in blocks of
// 16. A size of 100 needs 112 bytes: a payload of 111 fails, 112 passes, and 120 passes only if
// the slack limit allows 8 spare bytes.
bool PackageSizeFits(uint64_t packageSize, uint64_t payload)
{
    if (packageSize == 0 || packageSize > payload)
        return false;
    uint64_t covered = RoundUp(packageSize, 16);
    // The comparison has to come first: with covered above payload the unsigned subtraction would
    // wrap to a huge number.
    return covered <= payload && payload - covered <= OffCryptoLimits::kMaxPackageSlack;
}

// Replaces the content of an existing stream and never adds one. When the path is missing or names
// a storage, the answer is false and bytes has not been moved from.
bool ReplaceStream(CompoundFile& file, const String* path, Ref<Data>&& bytes)
{
    CompoundFileObject* object = file.FindCompoundFileObject(path);
    if (!object || object->IsStorage())
        return false;
    return static_cast<CompoundFileStream*>(object)->SetData(std::move(bytes));
}

} // namespace offcrypto

namespace {

// The forms read here: Standard from version 3.2 or 4.2 (2.2 is refused),
// Agile from 4.4.
bool IsReadForm(const Version& version)
{
    switch (version.ClassifyEncryptionVersion()) {
    case EncryptionVersionKind::CryptoAPI:
        return version.vMajor != 2;
    case EncryptionVersionKind::Agile:
        return true;
    default:
        return false;
    }
}

} // namespace

// Null covers a missing stream, a version not read here and a malformed or truncated description
// alike; CheckPasswordOfCompoundFile tells these apart.
RefPtr<EncryptionInfoBase> MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(const CompoundFile& file)
{
    uint32_t length = 0;
    const uint8_t* bytes = offcrypto::StreamBytes(file, EncryptionInfoPath(), length);
    if (!bytes)
        return nullptr;
    try {
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, length);
        Version version;
        version.ReadFromStream(*stream);
        // The version was read only to choose the class; the info object reads the stream from its
        // start, version included.
        stream->SetOffset(0);
        if (!IsReadForm(version))
            return nullptr;
        RefPtr<EncryptionInfoBase> info;
        if (version.ClassifyEncryptionVersion() == EncryptionVersionKind::Agile)
            info = EncryptionInfoAgile::Create();
        else
            info = EncryptionInfoStandard::Create();
        if (!info->ReadFromStream(*stream))
            return nullptr;
        return info;
    } catch (const EngineException& e) {
        // Only running past the end counts as a damaged description; other engine exceptions go on
        // to the caller.
        if (e.Name() != EngineException::kReadError)
            throw;
        return nullptr;
    }
}

// Matches hash names: SHA1 gives 0, SHA512 gives 3, and null or another name, SHA256 included,
// gives -1.
int32_t MSOffCryptoHelper::GetAESTypeFromAESString(const String* name)
{
    if (!name)
        return -1;
    if (name->Equals(u"SHA1"))
        return 0;
    if (name->Equals(u"SHA512"))
        return 3;
    return -1;
}

uint32_t MSOffCryptoHelper::GetKeyBits(const EncryptionInfoStandard* info)
{
    return info ? info->EncryptionHeader_.KeySize : 128;
}

OffCryptoCheck MSOffCryptoHelper::CheckPassword(const EncryptionInfoBase& info, const String* password)
{
    // The casts are unchecked, so IsAgile must agree with the object's real class here and in the
    // other dispatching methods.
    if (info.IsAgile())
        return offcrypto::CheckAgile(static_cast<const EncryptionInfoAgile&>(info), password);
    return offcrypto::CheckStandard(static_cast<const EncryptionInfoStandard&>(info), password);
}

// Judges the description alone, so it needs no password.
OffCryptoCheck MSOffCryptoHelper::CheckEncryptionInfo(const EncryptionInfoBase& info)
{
    if (info.IsAgile())
        return offcrypto::ValidateAgile(static_cast<const EncryptionInfoAgile&>(info));
    return offcrypto::ValidateStandard(static_cast<const EncryptionInfoStandard&>(info));
}

OffCryptoCheck MSOffCryptoHelper::CheckEncryptionOfCompoundFile(const CompoundFile& file)
{
    // The null password is never looked at, since false selects CheckEncryptionInfo.
    return CheckPasswordOfCompoundFile(file, nullptr, false);
}

OffCryptoCheck MSOffCryptoHelper::CheckPasswordOfCompoundFile(const CompoundFile& file, const String* password)
{
    return CheckPasswordOfCompoundFile(file, password, true);
}

OffCryptoCheck MSOffCryptoHelper::CheckPasswordOfCompoundFile(
    const CompoundFile& file, const String* password, bool checkPassword)
{
    uint32_t length = 0;
    const uint8_t* bytes = offcrypto::StreamBytes(file, EncryptionInfoPath(), length);
    if (!bytes)
        return OffCryptoCheck::UnreadableEncryption;
    RefPtr<EncryptionInfoBase> info = ReadEncryptionInfoFromCompoundFile(file);
    if (!info) {
        // Tell an unknown version from a damaged description.
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, length);
        Version version;
        // No handler surrounds this second read, so a stream too short for a version is answered
        // here instead of raising Read Error to the caller.
        if (stream->GetBytesRemaining() < version.GetLength())
            return OffCryptoCheck::UnreadableEncryption;
        version.ReadFromStream(*stream);
        // A 4.4 stream with a broken description is unreadable, while version 2.2 is unsupported.
        return IsReadForm(version) ? OffCryptoCheck::UnreadableEncryption : OffCryptoCheck::UnsupportedEncryption;
    }
    return checkPassword ? CheckPassword(*info, password) : CheckEncryptionInfo(*info);
}

RefPtr<Data> MSOffCryptoHelper::DecryptPackage(const CompoundFile& file, const String* password, OffCryptoCheck& check)
{
    RefPtr<EncryptionInfoBase> info = ReadEncryptionInfoFromCompoundFile(file);
    if (!info) {
        // The failed parse gave no reason, so the file is examined again to put one in check; the
        // password plays no part.
        check = CheckEncryptionOfCompoundFile(file);
        return nullptr;
    }
    return DecryptPackage(*info, file, password, check);
}

RefPtr<Data> MSOffCryptoHelper::DecryptPackage(
    const EncryptionInfoBase& info, const CompoundFile& file, const String* password, OffCryptoCheck& check)
{
    if (info.IsAgile())
        return offcrypto::DecryptAgile(static_cast<const EncryptionInfoAgile&>(info), file, password, check);
    return offcrypto::DecryptStandard(static_cast<const EncryptionInfoStandard&>(info), file, password, check);
}

// checkFirst reaches only the Agile path; a Standard package is handled alike for either value.
bool MSOffCryptoHelper::DecryptPackageInPieces(const EncryptionInfoBase& info, const CompoundFile& file,
    const String* password, const PackageSink& sink, bool checkFirst, OffCryptoCheck& check)
{
    if (info.IsAgile())
        return offcrypto::DecryptAgileInPieces(
            static_cast<const EncryptionInfoAgile&>(info), file, password, sink, checkFirst, check);
    // Nothing but the size field guards a Standard package: it is checked
    // before the first piece.
    return offcrypto::DecryptStandardInPieces(
        static_cast<const EncryptionInfoStandard&>(info), file, password, sink, check);
}

// Drops the reason for a failure; a caller that has to report it uses DecryptPackage.
RefPtr<Data> MSOffCryptoHelper::GetDecryptedData(const CompoundFile& file, const String* password)
{
    OffCryptoCheck check;
    return DecryptPackage(file, password, check);
}

RefPtr<Data> MSOffCryptoHelper::GetDecryptedDataStandard(
    const EncryptionInfoStandard& info, const CompoundFile& file, const String* password)
{
    OffCryptoCheck check;
    return offcrypto::DecryptStandard(info, file, password, check);
}

RefPtr<Data> MSOffCryptoHelper::GetDecryptedDataAgile(
    const EncryptionInfoAgile& info, const CompoundFile& file, const String* password)
{
    OffCryptoCheck check;
    return offcrypto::DecryptAgile(info, file, password, check);
}

// The form, Standard or Agile, comes from the description already in the file, so a file without a
// readable one is refused.
bool MSOffCryptoHelper::SetDecryptedData(CompoundFile& file, const Data* package, const String* password)
{
    RefPtr<EncryptionInfoBase> info = ReadEncryptionInfoFromCompoundFile(file);
    if (!info)
        return false;
    if (info->IsAgile())
        return SetDecryptedDataAgile(static_cast<const EncryptionInfoAgile&>(*info), file, package, password);
    return SetDecryptedDataStandard(static_cast<const EncryptionInfoStandard&>(*info), file, package, password);
}

} // namespace kelmo
