// The stored encryption structures: sizes, round trips, the choice of form
// by version, the Agile descriptor look-ups, and hostile lengths.

#include "OffCryptoTestSupport.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/XML/XMLTag.h"
#include "Engine/OfficeBinary/DataSpaceMap.h"
#include "Engine/OfficeBinary/EncryptionHeader.h"
#include "Engine/OfficeBinary/EncryptionInfoAgile.h"
#include "Engine/OfficeBinary/EncryptionInfoStandard.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/OffCryptoLimits.h"
#include "Engine/OfficeBinary/RC4_CryptoAPI_EncryptedSummary.h"
#include "Engine/OfficeBinary/RC4_Encryption_Header.h"
#include "Engine/OfficeBinary/TransformInfoHeader.h"
#include "Engine/OfficeBinary/UNICODE_LP_P4.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

using namespace kelmo;
using namespace kelmo::test;

namespace {

std::vector<uint8_t> Written(const std::function<bool(BaseBinaryOutputStream&)>& write)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    EXPECT_TRUE(write(*out));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return bytes ? std::vector<uint8_t>(bytes, bytes + count) : std::vector<uint8_t>();
}

void PutLE32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

void PutLE16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

void PutText(std::vector<uint8_t>& bytes, std::u16string_view text)
{
    for (char16_t unit : text)
        PutLE16(bytes, unit);
}

// An EncryptionInfo of the Standard form: header of headerSize bytes (the
// CSP name fills it, with or without a terminator), then the verifier.
std::vector<uint8_t> StandardInfo(
    uint16_t major, std::u16string_view csp, bool terminator, uint32_t saltSize = 16, uint32_t keySize = 128)
{
    std::vector<uint8_t> header;
    PutLE32(header, 0x24); // flags
    PutLE32(header, 0); // SizeExtra
    PutLE32(header, 0x660E); // AES-128
    PutLE32(header, 0x8004); // SHA-1
    PutLE32(header, keySize);
    PutLE32(header, 0x18);
    PutLE32(header, 0);
    PutLE32(header, 0);
    PutText(header, csp);
    if (terminator)
        PutLE16(header, 0);
    std::vector<uint8_t> info;
    PutLE16(info, major);
    PutLE16(info, 2);
    PutLE32(info, 0x24);
    PutLE32(info, static_cast<uint32_t>(header.size()));
    info.insert(info.end(), header.begin(), header.end());
    PutLE32(info, saltSize);
    for (uint32_t i = 0; i < saltSize; ++i)
        info.push_back(uint8_t(0xA0 + i));
    for (int i = 0; i < 16; ++i)
        info.push_back(uint8_t(0xB0 + i));
    PutLE32(info, 20);
    for (int i = 0; i < 32; ++i)
        info.push_back(uint8_t(0xC0 + i));
    return info;
}

std::vector<uint8_t> AgileInfo(std::string_view xml)
{
    std::vector<uint8_t> info;
    PutLE16(info, 4);
    PutLE16(info, 4);
    PutLE32(info, 0x40);
    info.insert(info.end(), xml.begin(), xml.end());
    return info;
}

const char* const kDescriptor
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
      "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<keyData saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" cipherAlgorithm=\"AES\" "
      "cipherChaining=\"ChainingModeCBC\" "
      "hashAlgorithm=\"SHA512\" saltValue=\"AAECAwQFBgcICQoLDA0ODw==\"/>"
      "<dataIntegrity encryptedHmacKey=\"AAAA\" encryptedHmacValue=\"BBBB\"/>"
      "<keyEncryptors><keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<p:encryptedKey spinCount=\"1000\" saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" "
      "cipherAlgorithm=\"AES\" "
      "cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" saltValue=\"EBESExQVFhcYGRobHB0eHw==\" "
      "encryptedVerifierHashInput=\"ICEiIyQlJicoKSorLC0uLw==\" encryptedVerifierHashValue=\"MDEy\" "
      "encryptedKeyValue=\"QEFC\"/>"
      "</keyEncryptor></keyEncryptors></encryption>";

template <typename T> bool ReadAll(T& record, const std::vector<uint8_t>& bytes)
{
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return record.ReadFromStream(*in);
}

bool RaisesReadError(const std::function<void()>& read)
{
    try {
        read();
    } catch (const EngineException& e) {
        return e.Name() == EngineException::kReadError;
    }
    return false;
}

} // namespace

TEST(OffCryptoStructures, LengthPrefixedStringsPadToFourBytes)
{
    struct Case {
        std::u16string text;
        uint32_t stored;
    };
    for (const Case& c : { Case { u"abc", 12 }, Case { u"abcd", 12 }, Case { u"", 4 }, Case { u"a", 8 } }) {
        SCOPED_TRACE(c.stored);
        Ref<UNICODE_LP_P4> s = UNICODE_LP_P4::Create(c.text);
        EXPECT_EQ(s->GetLength(), c.stored);
        std::vector<uint8_t> bytes = Written([&](BaseBinaryOutputStream& out) { return s->WriteToStream(out); });
        EXPECT_EQ(bytes.size(), c.stored);
        Ref<UNICODE_LP_P4> back = UNICODE_LP_P4::Create();
        EXPECT_TRUE(ReadAll(*back, bytes));
        EXPECT_TRUE(back->GetString()->Equals(c.text));
        EXPECT_EQ(back->GetLength(), c.stored);
    }

    for (uint32_t length : { 5u, 0u, 4u, 7u }) {
        SCOPED_TRACE(length);
        UTF_8_LP_P4 s;
        s.Length = length;
        s.m_bytes.assign(length, 'x');
        uint32_t stored = 4 + length + (4 - length % 4) % 4;
        EXPECT_EQ(s.GetLength(), stored);
        std::vector<uint8_t> bytes = Written([&](BaseBinaryOutputStream& out) { return s.WriteToStream(out); });
        EXPECT_EQ(bytes.size(), stored);
        UTF_8_LP_P4 back;
        EXPECT_TRUE(ReadAll(back, bytes));
        EXPECT_EQ(back.m_bytes, s.m_bytes);
    }
}

TEST(OffCryptoStructures, HostileLengthsRaiseReadErrorWithoutSizingABuffer)
{
    std::vector<uint8_t> huge;
    PutLE32(huge, 0xFFFFFFF0u);
    huge.insert(huge.end(), 8, 'a');
    Ref<UNICODE_LP_P4> unicode = UNICODE_LP_P4::Create();
    EXPECT_TRUE(RaisesReadError([&] { ReadAll(*unicode, huge); }));
    UTF_8_LP_P4 utf8;
    EXPECT_TRUE(RaisesReadError([&] { ReadAll(utf8, huge); }));

    // A map claiming 2^32 - 1 entries in a few bytes ends with the bytes.
    std::vector<uint8_t> map;
    PutLE32(map, 8);
    PutLE32(map, 0xFFFFFFFFu);
    PutLE32(map, 12);
    PutLE32(map, 0xFFFFFFFFu);
    Ref<DataSpaceMap> dataSpaceMap = DataSpaceMap::Create();
    EXPECT_TRUE(RaisesReadError([&] { ReadAll(*dataSpaceMap, map); }));

    // A verifier whose salt size passes the stream.
    std::vector<uint8_t> verifier;
    PutLE32(verifier, 0x7FFFFFFFu);
    verifier.insert(verifier.end(), 40, 1);
    EncryptionVerifier v;
    EXPECT_TRUE(RaisesReadError([&] {
        Ref<MemoryInputStream> in = MemoryInputStream::Create(verifier.data(), static_cast<uint32_t>(verifier.size()));
        v.ReadFromStream(*in, 0x660E);
    }));
}

TEST(OffCryptoStructures, DataSpaceRecordsRoundTripWithTheirCounts)
{
    Ref<DataSpaceMap> map = DataSpaceMap::Create();
    map->HeaderLength = 8;
    map->EntryCount = 1;
    Ref<DataSpaceMapEntry> entry = DataSpaceMapEntry::Create();
    entry->ReferenceComponentCount = 1;
    Ref<DataSpaceReferenceComponent> component = DataSpaceReferenceComponent::Create();
    component->ReferenceComponent = UNICODE_LP_P4::Create(u"EncryptedPackage");
    entry->ReferenceComponents->Add(component.get());
    entry->DataSpaceName = UNICODE_LP_P4::Create(u"StrongEncryptionDataSpace");
    entry->Length = entry->GetLength();
    map->MapEntries->Add(entry.get());
    EXPECT_EQ(map->GetLength(), 8u + 8u + (4u + 4u + 32u) + (4u + 50u + 2u));
    std::vector<uint8_t> bytes = Written([&](BaseBinaryOutputStream& out) { return map->WriteToStream(out); });
    EXPECT_EQ(bytes.size(), map->GetLength());
    Ref<DataSpaceMap> back = DataSpaceMap::Create();
    ASSERT_TRUE(ReadAll(*back, bytes));
    ASSERT_EQ(back->MapEntries->Count(), 1u);
    DataSpaceMapEntry* read = back->MapEntries->At<DataSpaceMapEntry>(0);
    EXPECT_TRUE(read->DataSpaceName->GetString()->Equals(u"StrongEncryptionDataSpace"));
    EXPECT_TRUE(read->ReferenceComponents->At<DataSpaceReferenceComponent>(0)->ReferenceComponent->GetString()->Equals(
        u"EncryptedPackage"));
    EXPECT_EQ(Written([&](BaseBinaryOutputStream& out) { return back->WriteToStream(out); }), bytes);

    // A capped read refuses a longer list before making any record of it,
    // at the map's level and at its entries'.
    map->EntryCount = 2;
    map->MapEntries->Add(entry.get());
    std::vector<uint8_t> two = Written([&](BaseBinaryOutputStream& out) { return map->WriteToStream(out); });
    Ref<DataSpaceMap> capped = DataSpaceMap::Create();
    Ref<MemoryInputStream> twoIn = MemoryInputStream::Create(two.data(), static_cast<uint32_t>(two.size()));
    EXPECT_FALSE(capped->ReadFromStream(*twoIn, 1));
    EXPECT_EQ(capped->MapEntries->Count(), 0u);
    ASSERT_TRUE(ReadAll(*capped, two));
    EXPECT_EQ(capped->MapEntries->Count(), 2u);
    map->EntryCount = 1;
    map->MapEntries->Remove(1);
    entry->ReferenceComponentCount = 2;
    entry->ReferenceComponents->Add(component.get());
    std::vector<uint8_t> twoComponents = Written([&](BaseBinaryOutputStream& out) { return map->WriteToStream(out); });
    Ref<MemoryInputStream> componentsIn
        = MemoryInputStream::Create(twoComponents.data(), static_cast<uint32_t>(twoComponents.size()));
    EXPECT_FALSE(DataSpaceMap::Create()->ReadFromStream(*componentsIn, 1));
    entry->ReferenceComponentCount = 1;
    entry->ReferenceComponents->Remove(1);

    // Counts go back as read, even when the list disagrees.
    map->EntryCount = 7;
    std::vector<uint8_t> stale = Written([&](BaseBinaryOutputStream& out) { return map->WriteToStream(out); });
    EXPECT_EQ(stale[4], 7);

    Ref<DataSpaceDefinition> definition = DataSpaceDefinition::Create();
    definition->HeaderLength = 8;
    definition->TransformReferenceCount = 1;
    definition->TransformReferences->Add(UNICODE_LP_P4::Create(u"StrongEncryptionTransform").get());
    bytes = Written([&](BaseBinaryOutputStream& out) { return definition->WriteToStream(out); });
    EXPECT_EQ(bytes.size(), definition->GetLength());
    Ref<DataSpaceDefinition> definitionBack = DataSpaceDefinition::Create();
    ASSERT_TRUE(ReadAll(*definitionBack, bytes));
    EXPECT_EQ(definitionBack->TransformReferences->Count(), 1u);

    Ref<EncryptionTransformInfo> transform = EncryptionTransformInfo::Create();
    transform->EncryptionName.Length = 0;
    transform->EncryptionBlockSize = 16;
    bytes = Written([&](BaseBinaryOutputStream& out) { return transform->WriteToStream(out); });
    EXPECT_EQ(bytes.size(), 16u);
    EXPECT_EQ(transform->GetLength(), 16u);

    Ref<DataSpaceVersionInfo> version = DataSpaceVersionInfo::Create();
    version->FeatureIdentifier = UNICODE_LP_P4::Create(u"Microsoft.Container.DataSpaces");
    version->ReaderVersion = Version(1, 0);
    bytes = Written([&](BaseBinaryOutputStream& out) { return version->WriteToStream(out); });
    EXPECT_EQ(bytes.size(), version->GetLength());
    Ref<DataSpaceVersionInfo> versionBack = DataSpaceVersionInfo::Create();
    ASSERT_TRUE(ReadAll(*versionBack, bytes));
    EXPECT_EQ(versionBack->ReaderVersion.vMajor, 1);

    Ref<IRMDSTransformInfo> irm = IRMDSTransformInfo::Create();
    irm->TransformInfoHeader_->TransformName = UNICODE_LP_P4::Create(u"DRM");
    bytes = Written([&](BaseBinaryOutputStream& out) { return irm->WriteToStream(out); });
    EXPECT_EQ(bytes.size(), irm->GetLength());
}

TEST(OffCryptoStructures, HeaderFlagsKeepFourBits)
{
    std::vector<uint8_t> bytes = StandardInfo(4, u"CSP", true);
    std::fill(bytes.begin() + 12, bytes.begin() + 16, 0xFF); // the header's own flags
    Ref<EncryptionInfoStandard> info = EncryptionInfoStandard::Create();
    ASSERT_TRUE(ReadAll(*info, bytes));
    EXPECT_TRUE(info->EncryptionHeader_.Flags.fAES && info->EncryptionHeader_.Flags.fCryptoAPI);
    std::vector<uint8_t> header
        = Written([&](BaseBinaryOutputStream& out) { return info->EncryptionHeader_.WriteToStream(out); });
    ASSERT_GE(header.size(), 4u);
    EXPECT_EQ(header[0], 0x3C);
    EXPECT_EQ(header[1] | header[2] | header[3], 0);
}

TEST(OffCryptoStructures, VerifierHashLengthFollowsTheAlgorithm)
{
    std::vector<uint8_t> bytes;
    PutLE32(bytes, 16);
    bytes.insert(bytes.end(), 32, 0x11);
    PutLE32(bytes, 20); // says 20
    bytes.insert(bytes.end(), 32, 0x22);
    EncryptionVerifier aes;
    {
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_TRUE(aes.ReadFromStream(*in, 0x660E));
        EXPECT_EQ(in->GetOffset(), bytes.size());
    }
    EXPECT_EQ(aes.EncryptedVerifierHash.size(), 32u);
    EXPECT_EQ(aes.GetLength(0x660E), 56u + 16u);
    EncryptionVerifier rc4;
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(rc4.ReadFromStream(*in, 0x6801));
    EXPECT_EQ(rc4.EncryptedVerifierHash.size(), 20u);
    EXPECT_EQ(rc4.GetLength(0x6801), 44u + 16u);
}

TEST(OffCryptoStructures, StandardHeaderIsReadWithinItsDeclaredSize)
{
    struct Case {
        const char* what;
        std::u16string csp;
        bool terminator;
        const char16_t* name;
    };
    const Case cases[] = {
        { "terminated name", u"Microsoft Enhanced RSA and AES Cryptographic Provider", true,
            u"Microsoft Enhanced RSA and AES Cryptographic Provider" },
        { "name without its zero unit", u"Provider ", false, u"Provider " },
        { "no name at all", u"", false, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = StandardInfo(4, c.csp, c.terminator);
        Ref<EncryptionInfoStandard> info = EncryptionInfoStandard::Create();
        ASSERT_TRUE(ReadAll(*info, bytes));
        EXPECT_TRUE(info->EncryptionHeader_.m_psCSPName->Equals(c.name));
        // The verifier after the header is found whatever the name did.
        EXPECT_EQ(info->EncryptionVerifier_.SaltSize, 16u);
        EXPECT_EQ(info->EncryptionVerifier_.Salt[0], 0xA0);
        EXPECT_EQ(info->EncryptionVerifier_.EncryptedVerifierHash[31], 0xC0 + 31);
        uint32_t saltSize = 0;
        RefPtr<MutableData> salt = info->GetEncryptedKeySaltValue(saltSize);
        ASSERT_TRUE(salt);
        EXPECT_EQ(saltSize, 16u);
        EXPECT_EQ(info->GetEncryptedKeyEncryptedVerifierHashValue()->Length(), 32u);
        EXPECT_EQ(info->GetEncryptedKeySpinCount(), 100000u);
        EXPECT_TRUE(info->GetEncryptedKeyHashAlgorithm()->Equals(u"SHA1"));
        // What is written reads back the same.
        std::vector<uint8_t> written = Written([&](BaseBinaryOutputStream& out) { return info->WriteToStream(out); });
        EXPECT_EQ(written.size(), info->GetLength());
        Ref<EncryptionInfoStandard> again = EncryptionInfoStandard::Create();
        ASSERT_TRUE(ReadAll(*again, written));
        EXPECT_EQ(again->EncryptionVerifier_.Salt, info->EncryptionVerifier_.Salt);
        EXPECT_EQ(again->EncryptionVerifier_.EncryptedVerifierHash, info->EncryptionVerifier_.EncryptedVerifierHash);
    }
    // A declared size below the fixed fields is refused.
    std::vector<uint8_t> small = StandardInfo(4, u"", false);
    small[8] = 20;
    Ref<EncryptionInfoStandard> info = EncryptionInfoStandard::Create();
    EXPECT_FALSE(ReadAll(*info, small));
    // A short salt is not handed out as 16 bytes.
    Ref<EncryptionInfoStandard> shortSalt = EncryptionInfoStandard::Create();
    ASSERT_TRUE(ReadAll(*shortSalt, StandardInfo(4, u"x", true, 8)));
    uint32_t saltSize = 0;
    EXPECT_EQ(shortSalt->GetEncryptedKeySaltValue(saltSize), nullptr);
    EXPECT_EQ(saltSize, 8u);
}

TEST(OffCryptoStructures, EveryTruncationOfAStandardInfoFails)
{
    const std::vector<uint8_t> full = StandardInfo(3, u"Provider", true);
    for (size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        // At the end of a heap block, so an over-read is caught.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[length ? length : 1]);
        if (length)
            std::memcpy(copy.get(), full.data(), length);
        Ref<EncryptionInfoStandard> info = EncryptionInfoStandard::Create();
        bool ok = true;
        try {
            Ref<MemoryInputStream> in = MemoryInputStream::Create(copy.get(), static_cast<uint32_t>(length));
            ok = info->ReadFromStream(*in);
        } catch (const EngineException& e) {
            EXPECT_EQ(e.Name(), EngineException::kReadError);
            ok = false;
        }
        EXPECT_FALSE(ok);
    }
    Ref<EncryptionInfoStandard> info = EncryptionInfoStandard::Create();
    EXPECT_TRUE(ReadAll(*info, full));
}

TEST(OffCryptoStructures, FormIsChosenByVersion)
{
    struct Case {
        uint16_t major;
        uint16_t minor;
        const char* form;
    };
    const Case cases[] = {
        { 3, 2, "standard" },
        { 4, 2, "standard" },
        { 4, 4, "agile" },
        { 2, 2, "none" },
        { 3, 3, "none" },
        { 4, 3, "none" },
        { 4, 5, "none" },
        { 1, 1, "none" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        std::vector<uint8_t> bytes = c.minor == 4 ? AgileInfo(kDescriptor) : StandardInfo(c.major, u"CSP", true);
        bytes[0] = uint8_t(c.major);
        bytes[2] = uint8_t(c.minor);
        Ref<CompoundFile> file = MakeCompoundFile({ { u"EncryptionInfo", bytes } });
        RefPtr<EncryptionInfoBase> info = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*file);
        std::string form = !info ? "none" : info->IsAgile() ? "agile" : "standard";
        EXPECT_EQ(form, c.form);
        if (info) {
            EXPECT_EQ(info->EncryptionVersionInfo.vMajor, c.major);
            EXPECT_EQ(info->EncryptionVersionInfo.vMinor, c.minor);
        }
    }
    Ref<CompoundFile> empty = MakeCompoundFile({ { u"Other", { 1, 2, 3 } } });
    EXPECT_EQ(MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*empty), nullptr);
    // A description cut short is not handed out half read.
    std::vector<uint8_t> cut = StandardInfo(4, u"CSP", true);
    cut.resize(cut.size() - 5);
    Ref<CompoundFile> truncated = MakeCompoundFile({ { u"EncryptionInfo", cut } });
    EXPECT_EQ(MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*truncated), nullptr);
    EXPECT_EQ(
        MSOffCryptoHelper::CheckPasswordOfCompoundFile(*truncated, nullptr), OffCryptoCheck::UnreadableEncryption);
    std::vector<uint8_t> extensible = StandardInfo(4, u"CSP", true);
    extensible[2] = 3;
    Ref<CompoundFile> unknown = MakeCompoundFile({ { u"EncryptionInfo", extensible } });
    EXPECT_EQ(MSOffCryptoHelper::CheckPasswordOfCompoundFile(*unknown, nullptr), OffCryptoCheck::UnsupportedEncryption);
}

TEST(OffCryptoStructures, AgileDescriptorLookUps)
{
    Ref<EncryptionInfoAgile> info = EncryptionInfoAgile::Create();
    ASSERT_TRUE(ReadAll(*info, AgileInfo(kDescriptor)));
    ASSERT_TRUE(info->m_pXMLEncryptionDescriptor);
    EXPECT_EQ(info->XMLLength, std::strlen(kDescriptor));
    EXPECT_EQ(info->GetLength(), 8 + std::strlen(kDescriptor));
    EXPECT_EQ(info->GetKeyBlockSize(), 16u);
    EXPECT_EQ(info->GetKeyHashSize(), 64u);
    EXPECT_EQ(info->GetKeySaltSize(), 16u);
    EXPECT_EQ(info->GetKeyBits(), 256u);
    EXPECT_EQ(ToHexString(info->GetKeyDataSaltValue().get()), "000102030405060708090a0b0c0d0e0f");
    uint32_t saltSize = 0;
    EXPECT_EQ(ToHexString(info->GetEncryptedKeySaltValue(saltSize).get()), "101112131415161718191a1b1c1d1e1f");
    EXPECT_EQ(saltSize, 16u);
    EXPECT_EQ(ToHexString(info->GetEncryptedKeyEncryptedVerifierHashInput().get()), "202122232425262728292a2b2c2d2e2f");
    EXPECT_EQ(ToHexString(info->GetEncryptedKeyEncryptedVerifierHashValue().get()), "303132");
    EXPECT_EQ(ToHexString(info->GetEncryptedKeyEncryptedKeyValue().get()), "404142");
    EXPECT_EQ(info->GetEncryptedKeySpinCount(), 1000u);
    EXPECT_TRUE(info->GetEncryptedKeyHashAlgorithm()->Equals(u"SHA512"));
    EXPECT_EQ(MSOffCryptoHelper::GetAESTypeFromAESString(info->GetEncryptedKeyHashAlgorithm().get()), 3);

    // Defaults: no spinCount, no hashAlgorithm, no saltSize.
    std::string bare = kDescriptor;
    auto remove = [&](const std::string& what, const std::string& with) {
        size_t at = bare.rfind(what);
        ASSERT_NE(at, std::string::npos);
        bare.replace(at, what.size(), with);
    };
    remove("spinCount=\"1000\" ", "");
    remove("hashAlgorithm=\"SHA512\" saltValue=\"EB", "saltValue=\"EB");
    Ref<EncryptionInfoAgile> defaults = EncryptionInfoAgile::Create();
    ASSERT_TRUE(ReadAll(*defaults, AgileInfo(bare)));
    EXPECT_EQ(defaults->GetEncryptedKeySpinCount(), 100000u);
    EXPECT_TRUE(defaults->GetEncryptedKeyHashAlgorithm()->Equals(u"SHA1"));

    // A certificate encryptor first: the password look-ups find nothing.
    std::string certificate = kDescriptor;
    certificate.replace(certificate.find("<keyEncryptors>") + 15, 0,
        "<keyEncryptor "
        "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/certificate\"><c:encryptedKey/></keyEncryptor>");
    Ref<EncryptionInfoAgile> cert = EncryptionInfoAgile::Create();
    ASSERT_TRUE(ReadAll(*cert, AgileInfo(certificate)));
    EXPECT_EQ(cert->GetEncryptedKeySaltValue(saltSize), nullptr);
    EXPECT_EQ(cert->GetEncryptedKeyEncryptedVerifierHashInput(), nullptr);
    EXPECT_EQ(cert->GetEncryptedKeyHashAlgorithm(), nullptr);
    EXPECT_EQ(cert->GetEncryptedKeySpinCount(), 100000u);

    // Non-ASCII text leaves no tree.
    std::string accented = kDescriptor;
    accented.insert(accented.find("</encryption>"), "\xC3\xA9");
    Ref<EncryptionInfoAgile> nonAscii = EncryptionInfoAgile::Create();
    ASSERT_TRUE(ReadAll(*nonAscii, AgileInfo(accented)));
    EXPECT_FALSE(nonAscii->m_pXMLEncryptionDescriptor);
    EXPECT_EQ(nonAscii->GetKeyBits(), 0u);
    EXPECT_EQ(nonAscii->GetKeyDataSaltValue(), nullptr);

    // A descriptor past the cap is kept as bytes but not parsed.
    std::string huge = kDescriptor;
    huge.insert(huge.find("</encryption>"), std::string(OffCryptoLimits::kMaxAgileDescriptorLength, ' '));
    Ref<EncryptionInfoAgile> large = EncryptionInfoAgile::Create();
    ASSERT_TRUE(ReadAll(*large, AgileInfo(huge)));
    EXPECT_FALSE(large->m_pXMLEncryptionDescriptor);
    EXPECT_EQ(large->XMLLength, huge.size());
    EXPECT_EQ(MSOffCryptoHelper::CheckEncryptionInfo(*large), OffCryptoCheck::UnreadableEncryption);
}

TEST(OffCryptoStructures, NumbersAreLeadingIntegers)
{
    struct Case {
        const char16_t* text;
        uint32_t value;
    };
    const Case cases[] = {
        { u"16", 16 },
        { u" 42abc", 42 },
        { u"+7", 7 },
        { u"-5", 0 },
        { u"abc", 0 },
        { u"", 0 },
        { u"4294967295", 0xFFFFFFFFu },
        { u"99999999999999999999", 0xFFFFFFFFu },
    };
    for (const Case& c : cases) {
        Ref<String> text = String::Create(c.text);
        EXPECT_EQ(EncryptionInfoAgile::ParseLeadingInteger(text.get()), c.value) << text->UTF8();
    }
    EXPECT_EQ(EncryptionInfoAgile::ParseLeadingInteger(nullptr), 0u);
}

TEST(OffCryptoStructures, SetEncryptedHmacIsWrittenBack)
{
    Ref<EncryptionInfoAgile> info = EncryptionInfoAgile::Create();
    ASSERT_TRUE(ReadAll(*info, AgileInfo(kDescriptor)));
    Ref<String> key = String::Create(u"S2V5S2V5");
    Ref<String> value = String::Create(u"VmFsdWU=");
    ASSERT_TRUE(info->SetEncryptedHmac(key.get(), value.get()));
    std::vector<uint8_t> written = Written([&](BaseBinaryOutputStream& out) { return info->WriteToStream(out); });
    ASSERT_GT(written.size(), 8u);
    EXPECT_EQ(written[0], 4);
    EXPECT_EQ(written[2], 4);
    EXPECT_EQ(written[4], 0x40);
    Ref<EncryptionInfoAgile> back = EncryptionInfoAgile::Create();
    ASSERT_TRUE(ReadAll(*back, written));
    ASSERT_TRUE(back->m_pXMLEncryptionDescriptor);
    XMLTag* integrity = back->m_pXMLEncryptionDescriptor->GetRootTag()->FindSubTag(KSTR("dataIntegrity"), 0);
    ASSERT_TRUE(integrity);
    EXPECT_TRUE(integrity->GetUnquotedAttributeValue(KSTR("encryptedHmacKey"))->Equals(u"S2V5S2V5"));
    EXPECT_TRUE(integrity->GetUnquotedAttributeValue(KSTR("encryptedHmacValue"))->Equals(u"VmFsdWU="));
    // Everything else survives the trip.
    EXPECT_EQ(back->GetEncryptedKeySpinCount(), 1000u);
    EXPECT_EQ(ToHexString(back->GetKeyDataSaltValue().get()), "000102030405060708090a0b0c0d0e0f");

    // Without a dataIntegrity element nothing is set.
    std::string without = kDescriptor;
    size_t at = without.find("<dataIntegrity");
    without.erase(at, without.find("/>", at) + 2 - at);
    Ref<EncryptionInfoAgile> none = EncryptionInfoAgile::Create();
    ASSERT_TRUE(ReadAll(*none, AgileInfo(without)));
    EXPECT_FALSE(none->SetEncryptedHmac(key.get(), value.get()));
}

TEST(OffCryptoStructures, NewBinaryFormatHeaders)
{
    Ref<RC4_CryptoAPI_Encryption_Header> header = RC4_CryptoAPI_Encryption_Header::Create();
    EXPECT_EQ(header->EncryptionHeaderSize, 126u);
    EXPECT_EQ(header->GetLength(), 198u);
    EXPECT_EQ(header->EncryptionVersionInfo.vMajor, 4);
    EXPECT_EQ(header->EncryptionVersionInfo.vMinor, 2);
    EXPECT_EQ(header->EncryptionHeader_Flags, 0x0Cu);
    // Unset buffers are not written as if they were zeros.
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
    EXPECT_FALSE(header->WriteToStream(*out));
    header->EncryptionVerifier_.Salt.assign(16, 1);
    header->EncryptionVerifier_.EncryptedVerifier.assign(16, 2);
    header->EncryptionVerifier_.EncryptedVerifierHash.assign(20, 3);
    std::vector<uint8_t> bytes = Written([&](BaseBinaryOutputStream& o) { return header->WriteToStream(o); });
    EXPECT_EQ(bytes.size(), 198u);
    Ref<RC4_CryptoAPI_Encryption_Header> back = RC4_CryptoAPI_Encryption_Header::Create();
    ASSERT_TRUE(ReadAll(*back, bytes));
    EXPECT_TRUE(back->EncryptionHeader_.m_psCSPName->Equals(u"Microsoft Enhanced Cryptographic Provider v1.0"));
    EXPECT_EQ(back->EncryptionHeader_.KeySize, 128u);
    EXPECT_EQ(back->EncryptionVerifier_.EncryptedVerifierHash, header->EncryptionVerifier_.EncryptedVerifierHash);

    Ref<RC4_Encryption_Header> rc4 = RC4_Encryption_Header::Create();
    EXPECT_EQ(rc4->GetLength(), 52u);
    EXPECT_TRUE(rc4->EncryptionVersionInfo.Is(1, 1));
    Ref<MemoryOutputStream> rc4Out = MemoryOutputStream::Create(64);
    EXPECT_FALSE(rc4->WriteToStream(*rc4Out));
    rc4->Salt.assign(16, 4);
    rc4->EncryptedVerifier.assign(16, 5);
    rc4->EncryptedVerifierHash.assign(16, 6);
    bytes = Written([&](BaseBinaryOutputStream& o) { return rc4->WriteToStream(o); });
    EXPECT_EQ(bytes.size(), 52u);
    Ref<RC4_Encryption_Header> rc4Back = RC4_Encryption_Header::Create();
    ASSERT_TRUE(ReadAll(*rc4Back, bytes));
    EXPECT_EQ(rc4Back->EncryptedVerifierHash, rc4->EncryptedVerifierHash);
}

TEST(OffCryptoStructures, EncryptedStreamDescriptorRoundTrip)
{
    Ref<RC4_CryptoAPI_EncryptedStreamDescriptor> descriptor = RC4_CryptoAPI_EncryptedStreamDescriptor::Create();
    descriptor->StreamOffset = 0x100;
    descriptor->StreamSize = 0x40;
    descriptor->Block = 3;
    descriptor->StreamName = u"\x05SummaryInformation";
    descriptor->NameSize = static_cast<uint8_t>(descriptor->StreamName.size());
    descriptor->fStream = true;
    descriptor->Unused = 0x15;
    descriptor->Reserved2 = 0x01C8096C;
    std::vector<uint8_t> stored = Written([&](BaseBinaryOutputStream& o) { return descriptor->WriteToStream(o); });
    EXPECT_EQ(stored.size(), 16u + 2u * (descriptor->NameSize + 1u));
    Ref<RC4_CryptoAPI_EncryptedStreamDescriptor> back = RC4_CryptoAPI_EncryptedStreamDescriptor::Create();
    ASSERT_TRUE(ReadAll(*back, stored));
    EXPECT_EQ(back->StreamName, descriptor->StreamName);
    EXPECT_TRUE(back->fStream);
    EXPECT_EQ(back->Block, 3);
    // Unused bits and reserved bytes come back as read.
    EXPECT_EQ(back->Unused, 0x15);
    EXPECT_EQ(back->Reserved2, 0x01C8096Cu);
    // A name whose zero unit is missing is refused.
    stored[stored.size() - 2] = 'x';
    Ref<RC4_CryptoAPI_EncryptedStreamDescriptor> unterminated = RC4_CryptoAPI_EncryptedStreamDescriptor::Create();
    EXPECT_FALSE(ReadAll(*unterminated, stored));
}

TEST(OffCryptoStructures, CorpusEncryptionInfoFormsMatchTheManifest)
{
    std::vector<CorpusFile> files = EncryptedCorpusFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found";
    int seen = 0;
    for (const CorpusFile& file : files) {
        if (!IsOOXMLScheme(file) || file.notes.find("fuzzed") != std::string::npos)
            continue;
        SCOPED_TRACE(file.path);
        RefPtr<CompoundFile> compound = OpenCorpusCompoundFile(file);
        if (!compound) {
            // The compound-file reader's own verdict; listed, not judged here.
            std::printf("compound-file reader refuses %s\n", file.path.c_str());
            continue;
        }
        RefPtr<EncryptionInfoBase> info = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*compound);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->IsAgile(), file.scheme == "Agile");
        if (info->IsAgile()) {
            auto& agile = static_cast<EncryptionInfoAgile&>(*info);
            EXPECT_TRUE(agile.m_pXMLEncryptionDescriptor);
            EXPECT_EQ(agile.GetKeyBlockSize(), 16u);
            EXPECT_NE(agile.GetEncryptedKeyEncryptedKeyValue(), nullptr);
        } else {
            uint32_t saltSize = 0;
            EXPECT_NE(info->GetEncryptedKeySaltValue(saltSize), nullptr);
            EXPECT_EQ(saltSize, 16u);
        }
        ++seen;
    }
    EXPECT_GE(seen, 15);
}
