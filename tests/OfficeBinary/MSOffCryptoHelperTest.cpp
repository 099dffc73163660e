// Standard and Agile encryption of OOXML packages: key derivation vectors,
// the corpus decrypted and re-encrypted, and hostile descriptions refused.

#include "OffCryptoTestSupport.h"

#include "Engine/Base/Helpers/Base64Helper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeBinary/EncryptionInfoAgile.h"
#include "Engine/OfficeBinary/EncryptionInfoStandard.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"
#include "Engine/OfficeBinary/OffCryptoLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A stream that is absent and one that holds no bytes both come back as an empty vector, so
// callers that must tell them apart assert on the size first. The bytes are copied because the
// tests compare them with the stream after the compound file has been written to.
std::vector<uint8_t> StreamOf(const CompoundFile& file, const String* path)
{
    uint32_t length = 0;
    const uint8_t* bytes = file.GetStreamData(path, &length);
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

// The length is narrowed to 32 bits for the hash call, so this suits packages below 4 GiB. The
// result is compared as text with the 40 hex digits that the expected-values file gives.
std::string Sha1Hex(const Data* data)
{
    RefPtr<MutableData> digest = MobileHelper::SHA1(data->Bytes(), static_cast<uint32_t>(data->Length()));
    return ToHexString(digest.get());
}

// "decrypted_sha1" of a generated file's expected values, or "".
std::string ExpectedDecryptedSha1(const CorpusFile& file)
{
    // The JSON is searched as plain text, not parsed: the keys must appear with exactly one space
    // after the colon. Any other layout, like a missing file, yields "" and the caller then skips
    // the hash comparison instead of failing.
    auto json = ReadFileBytes(CorpusDir() + "/" + file.path + ".expected.json");
    if (!json)
        return {};
    std::string text(json->begin(), json->end());
    const std::string key = "\"decrypted_sha1\": \"";
    size_t at = text.find(key);
    // The hash counts only where the file also says that the decrypted package equals its source.
    // The npos test stands before the sum, so the length check works on a real position and the 40
    // digits returned are never cut short.
    if (text.find("\"decrypted_equals_source\": true") == std::string::npos || at == std::string::npos
        || at + key.size() + 40 > text.size())
        return {};
    return text.substr(at + key.size(), 40);
}

// Tests for the signature of a ZIP local file header, with which a non-empty OOXML package begins.
// A null package is accepted and gives false, so a failed decryption can be passed in directly.
bool IsZipPackage(const Data* data)
{
    return data && data->Length() > 4 && std::memcmp(data->Bytes(), "PK\x03\x04", 4) == 0;
}

// The corpus row stays beside the opened file because a test that overwrites the compound file
// needs the row to open the untouched original again.
struct OpenedFile {
    CorpusFile file;
    Ref<CompoundFile> compound;
};

// The non-fuzzed OOXML files of the corpus with their passwords.
std::vector<OpenedFile> PasswordOOXMLFiles()
{
    std::vector<OpenedFile> opened;
    for (const CorpusFile& file : EncryptedCorpusFiles()) {
        // A file without a recorded password cannot be opened by these tests, and the fuzzed ones
        // are expected to fail, so they have a test of their own.
        if (!IsOOXMLScheme(file) || file.password.empty() || file.notes.find("fuzzed") != std::string::npos)
            continue;
        // A file that does not open is left out without a failure. An empty result therefore means
        // that nothing usable was found, and the tests skip on it.
        if (RefPtr<CompoundFile> compound = OpenCorpusCompoundFile(file))
            opened.push_back({ file, compound.releaseNonNull() });
    }
    return opened;
}

// Null means either that the corpus does not list the path or that the file could not be opened.
// Callers treat both as an absent corpus and skip, or pass on to their next carrier.
RefPtr<CompoundFile> OpenNamed(const std::string& path)
{
    for (const CorpusFile& file : EncryptedCorpusFiles()) {
        if (file.path == path)
            return OpenCorpusCompoundFile(file);
    }
    return nullptr;
}

// The salt and block key feed the fixed vectors below, so changing one byte of either invalidates
// the expected digests that use it.
const uint8_t kSalt[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
const uint8_t kKeyValueBlockKey[8] = { 0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6 };

} // namespace

// Pins the exact bytes of the derivation, since a change made alike in encryption and decryption
// would still pass a round trip but no longer open files from other programs. The last four
// arguments of the Agile derivation are hash type, spin count, hash size and key bits.
TEST(MSOffCryptoHelper, KeyDerivationVectors)
{
    Ref<String> pw = String::Create(u"pw");
    // SHA-1 with a 256-bit key: 20 digest bytes, then 0x36 bytes.
    RefPtr<MutableData> sha1Key
        = MSOffCryptoHelper::GenerateEncryptionKeyAgile(pw.get(), kSalt, 16, kKeyValueBlockKey, 8, 0, 10, 20, 256);
    // 256 bits are 32 bytes, and SHA-1 gives 20, so 12 bytes of padding follow the digest.
    EXPECT_EQ(ToHexString(sha1Key.get()), "0f35aeff80cc28c26d4a434ab16dc911d1bdd945363636363636363636363636");
    // SHA-512 with a 128-bit key: the whole digest, of which 16 bytes are used.
    RefPtr<MutableData> sha512Key
        = MSOffCryptoHelper::GenerateEncryptionKeyAgile(pw.get(), kSalt, 16, kKeyValueBlockKey, 8, 3, 10, 64, 128);
    // The result is 64 bytes although the key needs 16. Its length therefore says nothing about
    // the key size, and whoever uses it has to take the leading keyBits / 8 bytes.
    EXPECT_EQ(ToHexString(sha512Key.get()),
        "8bc919be779b2facc866f031ec162e980d92e9edd7a3fda18e14398f0cfbc03c220db8b02d6c1f61387b4fa0a90dfb4acde03523263a8e"
        "4fe519e772bdae3623");
    // An empty (or null) password hashes the salt alone.
    RefPtr<MutableData> empty
        = MSOffCryptoHelper::GenerateEncryptionKeyAgile(nullptr, kSalt, 16, kKeyValueBlockKey, 8, 0, 3, 20, 128);
    // Again the full 20-byte digest comes back for a 128-bit key. The null and the empty password
    // must agree byte for byte, or a file saved with one would not open with the other.
    EXPECT_EQ(ToHexString(empty.get()), "37b21aa9558efe619ee3cc042527c2932b79a16a");
    Ref<String> none = String::Create();
    EXPECT_EQ(ToHexString(MSOffCryptoHelper::GenerateEncryptionKeyAgile(
                  none.get(), kSalt, 16, kKeyValueBlockKey, 8, 0, 3, 20, 128)
                              .get()),
        ToHexString(empty.get()));

    Ref<String> secret = String::Create(u"secret");
    // The Standard derivation returns 40 bytes, twice the length of a SHA-1 digest and more than
    // the largest AES key of 32, so here too the key is a leading part of the result.
    EXPECT_EQ(ToHexString(MSOffCryptoHelper::GenerateEncryptionKeyStandard(secret.get(), kSalt, 16).get()),
        "09263449761bd5b7d5223a0cd1b0d7fe0ae3bd494305eb44b07ac6399bc03c662ea0ea95319b76c3");

    // The block key of a data segment is its index as four little-endian bytes, here segment 1.
    // The digest of hash type 3 has 64 bytes, but an AES initialisation vector must have 16, so
    // the expected value has 32 hex digits.
    const uint8_t segment1[4] = { 1, 0, 0, 0 };
    EXPECT_EQ(ToHexString(MSOffCryptoHelper::GetAgileIV(kSalt, 16, segment1, 4, 3).get()),
        "973b6d38872770a510139d8eeab971aa");
    // Without a block key: the salt, padded with 0x36 or cut to 16 bytes.
    EXPECT_EQ(
        ToHexString(MSOffCryptoHelper::GetAgileIV(kSalt, 4, nullptr, 0, 0).get()), "00010203363636363636363636363636");
    // Four bytes more than an AES block, to reach the cutting branch; the 4-byte salt above
    // reaches the padding one.
    uint8_t longSalt[20];
    std::memset(longSalt, 7, sizeof longSalt);
    EXPECT_EQ(MSOffCryptoHelper::GetAgileIV(longSalt, 20, nullptr, 0, 0)->Length(), 16u);

    // Refused parameters.
    struct Case {
        const char* what;
        int32_t hashType;
        uint32_t spinCount;
        uint32_t hashSize;
        uint32_t keyBits;
    };
    // Each row changes one value of a set that is otherwise accepted: hash type 0, spin count 10,
    // hash size 20, 128 key bits. A null result can then only come from that value. The huge spin
    // counts must be refused before hashing starts, or the test would run through billions of
    // rounds.
    const Case refused[] = {
        { "hash type -1", -1, 10, 20, 128 },
        { "hash size other than the digest", 3, 10, 20, 128 },
        { "hash size 0", 0, 10, 0, 128 },
        { "spin count 2^32 - 1", 0, 0xFFFFFFFFu, 20, 128 },
        { "spin count just above the cap", 0, OffCryptoLimits::kMaxSpinCount + 1, 20, 128 },
        { "key bits 0", 0, 10, 20, 0 },
        { "key bits 1000", 0, 10, 20, 1000 },
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MSOffCryptoHelper::GenerateEncryptionKeyAgile(
                      pw.get(), kSalt, 16, kKeyValueBlockKey, 8, c.hashType, c.spinCount, c.hashSize, c.keyBits),
            nullptr);
    }
    // These are the hash type numbers used in the vectors above: 0 for SHA-1, 3 for SHA-512. Names
    // are matched with their case, and an unknown or null name gives -1, which the key derivation
    // refuses, as the first refused row shows.
    EXPECT_EQ(MSOffCryptoHelper::GetAESTypeFromAESString(KSTR("SHA1")), 0);
    EXPECT_EQ(MSOffCryptoHelper::GetAESTypeFromAESString(KSTR("SHA512")), 3);
    EXPECT_EQ(MSOffCryptoHelper::GetAESTypeFromAESString(KSTR("SHA256")), -1);
    EXPECT_EQ(MSOffCryptoHelper::GetAESTypeFromAESString(KSTR("sha1")), -1);
    EXPECT_EQ(MSOffCryptoHelper::GetAESTypeFromAESString(nullptr), -1);
    // Null falls back to 128 bits and not to 0, a size that the derivation refuses.
    EXPECT_EQ(MSOffCryptoHelper::GetKeyBits(nullptr), 128u);
}

// Runs the right, a wrong and a null password against one opened file in turn, so a check that
// altered the file would show up in the steps after it.
TEST(MSOffCryptoHelper, CorpusPasswordsOpenAndWrongOnesDoNot)
{
    std::vector<OpenedFile> files = PasswordOOXMLFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found";
    Ref<String> wrong = String::Create(u"not the password");
    for (const OpenedFile& f : files) {
        SCOPED_TRACE(f.file.path);
        Ref<String> password = Password(f.file.password);
        EXPECT_EQ(MSOffCryptoHelper::CheckPasswordOfCompoundFile(*f.compound, password.get()),
            OffCryptoCheck::PasswordCorrect);
        EXPECT_EQ(
            MSOffCryptoHelper::CheckPasswordOfCompoundFile(*f.compound, wrong.get()), OffCryptoCheck::WrongPassword);
        // The files chosen here have a non-empty password, so a null one must count as wrong, not
        // as an unreadable description.
        EXPECT_EQ(MSOffCryptoHelper::CheckPasswordOfCompoundFile(*f.compound, nullptr), OffCryptoCheck::WrongPassword);
        RefPtr<Data> package = MSOffCryptoHelper::GetDecryptedData(*f.compound, password.get());
        ASSERT_TRUE(package);
        std::vector<uint8_t> stream = StreamOf(*f.compound, MSOffCryptoHelper::EncryptedPackagePath());
        // The stream opens with an 8-byte size field. This has to hold before the next lines index
        // into it, since a missing stream arrives as an empty vector.
        ASSERT_GE(stream.size(), 8u);
        // The low half of the little-endian size field is the exact package length: bytes 10 27 00
        // 00 (hex) mean 0x2710, or 10000. The decrypted data must have that length and not the
        // padded one, which is rounded up to whole AES blocks. The fourth byte is widened to
        // unsigned before the shift so that it cannot run into the sign bit of an int.
        EXPECT_EQ(
            package->Length(), uint32_t(stream[0] | stream[1] << 8 | stream[2] << 16 | uint32_t(stream[3]) << 24));
        EXPECT_TRUE(IsZipPackage(package.get()));
        std::string expected = ExpectedDecryptedSha1(f.file);
        if (!expected.empty()) {
            EXPECT_EQ(Sha1Hex(package.get()), expected);
        }
    }
}

// Saves an edited package into the opened file, writes the file out, reads it back and compares
// its description with that of the original. What the user chose must survive, namely password and
// algorithms, while the random parts must not.
TEST(MSOffCryptoHelper, ReEncryptionRoundTripsThroughTheKeptCompoundFile)
{
    std::vector<OpenedFile> files = PasswordOOXMLFiles();
    if (files.empty())
        GTEST_SKIP() << "corpus not found";
    for (OpenedFile& f : files) {
        SCOPED_TRACE(f.file.path);
        Ref<String> password = Password(f.file.password);
        RefPtr<Data> package = MSOffCryptoHelper::GetDecryptedData(*f.compound, password.get());
        ASSERT_TRUE(package);
        // A package of another length, so the old stream cannot pass for it.
        Ref<MutableData> edited = package->MutableCopy();
        // One byte more than a 4096-byte segment, so an Agile package gains at least one segment
        // and the changed length also has to reach the size field.
        edited->Append(std::vector<uint8_t>(4097, 0x5A));
        // Both streams are copied before the first write, because the refused calls below are
        // judged by comparing with them.
        std::vector<uint8_t> before = StreamOf(*f.compound, MSOffCryptoHelper::EncryptedPackagePath());
        std::vector<uint8_t> infoBefore = StreamOf(*f.compound, MSOffCryptoHelper::EncryptionInfoPath());

        // The wrong password changes nothing.
        Ref<String> wrong = String::Create(u"wrong");
        // Both writers have to test the password before they touch a stream. A save that failed
        // halfway would leave a package encrypted with a key that the description does not hold.
        EXPECT_FALSE(MSOffCryptoHelper::SetDecryptedData(*f.compound, edited.get(), wrong.get()));
        EXPECT_FALSE(MSOffCryptoHelper::SetHmac(*f.compound, wrong.get()));
        EXPECT_EQ(StreamOf(*f.compound, MSOffCryptoHelper::EncryptedPackagePath()), before);
        EXPECT_EQ(StreamOf(*f.compound, MSOffCryptoHelper::EncryptionInfoPath()), infoBefore);

        ASSERT_TRUE(MSOffCryptoHelper::SetDecryptedData(*f.compound, edited.get(), password.get()));
        bool agile = f.file.scheme == "Agile";
        // Only Agile descriptions have integrity values to renew, so for a Standard file the call
        // returns false even with the right password.
        EXPECT_EQ(MSOffCryptoHelper::SetHmac(*f.compound, password.get()), agile);
        std::vector<uint8_t> after = StreamOf(*f.compound, MSOffCryptoHelper::EncryptedPackagePath());
        // The stored stream is the 8-byte size field plus the package rounded up to whole 16-byte
        // blocks: 4097 bytes give (4097 + 15) / 16 * 16 = 4112, and 4120 in all.
        EXPECT_EQ(after.size(), 8 + (edited->Length() + 15) / 16 * 16);
        // The upper half of the 64-bit size must be written as zero and not left as it was, since
        // a size with that half set is refused on reading.
        EXPECT_EQ(after[4] | after[5] | after[6] | after[7], 0);

        // Written out and read back, the file opens with the same password.
        RefPtr<Data> written = CompoundFileHelper::WriteCompoundFileToData(*f.compound);
        ASSERT_TRUE(written);
        RefPtr<CompoundFile> reread = CompoundFileHelper::ReadCompoundFileFromData(written.get());
        ASSERT_TRUE(reread);
        EXPECT_EQ(
            MSOffCryptoHelper::CheckPasswordOfCompoundFile(*reread, password.get()), OffCryptoCheck::PasswordCorrect);
        RefPtr<Data> back = MSOffCryptoHelper::GetDecryptedData(*reread, password.get());
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->Equals(*edited));
        // The scheme is kept, its secrets are not: a new salt (and, for
        // Agile, a new package key and verifier) per save.
        RefPtr<EncryptionInfoBase> info = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*reread);
        // The original is opened again from the corpus, because the description in f.compound has
        // been replaced by the save above.
        RefPtr<EncryptionInfoBase> old
            = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*OpenCorpusCompoundFile(f.file));
        ASSERT_TRUE(info && old);
        ASSERT_EQ(info->IsAgile(), agile);
        uint32_t saltSize = 0;
        uint32_t oldSaltSize = 0;
        RefPtr<MutableData> salt = info->GetEncryptedKeySaltValue(saltSize);
        RefPtr<MutableData> oldSalt = old->GetEncryptedKeySaltValue(oldSaltSize);
        ASSERT_TRUE(salt && oldSalt);
        // The two accessors report the salt size through their argument. The size has to stay
        // while the salt itself changes.
        EXPECT_EQ(saltSize, oldSaltSize);
        EXPECT_FALSE(salt->Equals(*oldSalt));
        // The verifier input is random data encrypted under a key that depends on the new salt.
        // Equal bytes would mean that the old verifier had been carried over.
        EXPECT_FALSE(info->GetEncryptedKeyEncryptedVerifierHashInput()->Equals(
            *old->GetEncryptedKeyEncryptedVerifierHashInput()));
        EXPECT_EQ(info->GetEncryptedKeySpinCount(), old->GetEncryptedKeySpinCount());
        EXPECT_TRUE(info->GetEncryptedKeyHashAlgorithm()->Equals(*old->GetEncryptedKeyHashAlgorithm()));
        if (agile) {
            // The casts are unchecked. For the reread description the assertion on IsAgile above
            // makes them valid; the original is of the scheme that its corpus row names.
            auto& a = static_cast<EncryptionInfoAgile&>(*info);
            auto& o = static_cast<EncryptionInfoAgile&>(*old);
            EXPECT_FALSE(a.GetKeyDataSaltValue()->Equals(*o.GetKeyDataSaltValue()));
            EXPECT_EQ(a.GetKeySaltSize(), o.GetKeySaltSize());
            EXPECT_EQ(a.GetKeyBits(), o.GetKeyBits());
            EXPECT_EQ(a.GetKeyHashSize(), o.GetKeyHashSize());
            // The package key is unwrapped from both descriptions, since the encrypted values
            // would differ under a new salt even if the key inside were the same.
            RefPtr<MutableData> key = MSOffCryptoHelper::GetDecryptedPasswordKeyEncryptor(a, password.get());
            RefPtr<MutableData> oldKey = MSOffCryptoHelper::GetDecryptedPasswordKeyEncryptor(o, password.get());
            ASSERT_TRUE(key && oldKey);
            EXPECT_EQ(key->Length(), oldKey->Length());
            EXPECT_FALSE(key->Equals(*oldKey));
        } else {
            // Standard keeps its cipher choice in the binary header, so algorithm, key size and
            // flags are compared there.
            auto& a = static_cast<EncryptionInfoStandard&>(*info);
            auto& o = static_cast<EncryptionInfoStandard&>(*old);
            EXPECT_EQ(a.EncryptionHeader_.AlgID, o.EncryptionHeader_.AlgID);
            EXPECT_EQ(a.EncryptionHeader_.KeySize, o.EncryptionHeader_.KeySize);
            EXPECT_EQ(a.EncryptionHeader_Flags, o.EncryptionHeader_Flags);
        }
    }
}

// Saves the same plain package twice with the same password. An unchanged ciphertext, or an
// unchanged first block, would reveal that salt or key had been reused.
TEST(MSOffCryptoHelper, TwoSavesOfOnePackageShareNoSecrets)
{
    struct Case {
        const char* path;
        const char16_t* password;
    };
    for (const Case& c : { Case { "poi/poifs/protected_agile.docx", u"VelvetSweatshop" },
             Case { "poi/poifs/protect.xlsx", u"VelvetSweatshop" } }) {
        SCOPED_TRACE(c.path);
        RefPtr<CompoundFile> file = OpenNamed(c.path);
        // One missing file skips the whole test, even if the case before it has already passed.
        if (!file)
            GTEST_SKIP() << "corpus not found";
        Ref<String> password = String::Create(c.password);
        RefPtr<Data> package = MSOffCryptoHelper::GetDecryptedData(*file, password.get());
        ASSERT_TRUE(package);
        std::vector<std::vector<uint8_t>> infos;
        std::vector<std::vector<uint8_t>> streams;
        // The second save starts from the description that the first one wrote, as it does when a
        // user keeps saving an open document. Decrypting after each save shows that the streams
        // differ because of new secrets and not because one of them is broken.
        for (int save = 0; save < 2; ++save) {
            ASSERT_TRUE(MSOffCryptoHelper::SetDecryptedData(*file, package.get(), password.get()));
            infos.push_back(StreamOf(*file, MSOffCryptoHelper::EncryptionInfoPath()));
            streams.push_back(StreamOf(*file, MSOffCryptoHelper::EncryptedPackagePath()));
            RefPtr<Data> back = MSOffCryptoHelper::GetDecryptedData(*file, password.get());
            ASSERT_TRUE(back);
            EXPECT_TRUE(back->Equals(*package));
        }
        // Same plain package, same length: only new secrets make them differ.
        EXPECT_EQ(streams[0].size(), streams[1].size());
        EXPECT_NE(streams[0], streams[1]);
        EXPECT_NE(infos[0], infos[1]);
        // Equal first blocks would mean an equal key (Standard is ECB).
        EXPECT_FALSE(std::equal(streams[0].begin() + 8, streams[0].begin() + 24, streams[1].begin() + 8));
    }
}

// Covers the lengths around the 4096-byte segment and then the integrity values, which are renewed
// without touching the package.
TEST(MSOffCryptoHelper, AgileSegmentsAndIntegrityValues)
{
    RefPtr<CompoundFile> file = OpenNamed("poi/poifs/protected_agile.docx");
    if (!file)
        GTEST_SKIP() << "corpus not found";
    Ref<String> password = String::Create(u"VelvetSweatshop");
    struct Case {
        uint32_t length;
        uint32_t stored;
    };
    // 4097 bytes need 257 blocks, so 4112 are stored; 4096 fill their blocks exactly and get no
    // extra padding block; a single byte still takes a whole block of 16. The same file serves all
    // three, from long to short, so bytes left over from the longer stream before would show in
    // the stored size.
    for (const Case& c : { Case { 4097, 8 + 4112 }, Case { 4096, 8 + 4096 }, Case { 1, 8 + 16 } }) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> bytes(c.length);
        for (uint32_t i = 0; i < c.length; ++i)
            bytes[i] = uint8_t(i * 31 + 7);
        Ref<Data> package = Data::Create(std::move(bytes));
        ASSERT_TRUE(MSOffCryptoHelper::SetDecryptedData(*file, package.get(), password.get()));
        EXPECT_EQ(StreamOf(*file, MSOffCryptoHelper::EncryptedPackagePath()).size(), c.stored);
        RefPtr<Data> back = MSOffCryptoHelper::GetDecryptedData(*file, password.get());
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->Equals(*package));
    }
    // No package is empty: one is neither written nor read.
    Ref<Data> empty = Data::Create(std::vector<uint8_t>());
    // Reading refuses a size field of 0, so an empty package written here could not be opened
    // again.
    EXPECT_FALSE(MSOffCryptoHelper::SetDecryptedData(*file, empty.get(), password.get()));

    // Each save draws a new integrity salt.
    ASSERT_TRUE(MSOffCryptoHelper::SetHmac(*file, password.get()));
    RefPtr<EncryptionInfoBase> first = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*file);
    ASSERT_TRUE(MSOffCryptoHelper::SetHmac(*file, password.get()));
    RefPtr<EncryptionInfoBase> second = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*file);
    ASSERT_TRUE(first && second);
    // Reads the attribute from the parsed descriptor, as the Base64 text that was stored. The cast
    // holds only for an Agile description, which this carrier has.
    auto integrity = [](EncryptionInfoBase& info, const char16_t* name) {
        XMLTag* tag = static_cast<EncryptionInfoAgile&>(info).m_pXMLEncryptionDescriptor->GetRootTag()->FindSubTag(
            KSTR("dataIntegrity"), 0);
        Ref<String> attribute = String::Create(name);
        return tag->GetUnquotedAttributeValue(attribute.get());
    };
    RefPtr<String> key1 = integrity(*first, u"encryptedHmacKey");
    RefPtr<String> key2 = integrity(*second, u"encryptedHmacKey");
    ASSERT_TRUE(key1 && key2);
    EXPECT_FALSE(key1->Equals(*key2));
    // Required by the decoder as an output; the length checks use the returned data instead.
    uint32_t count = 0;
    // SHA-1 keyData: a 20-byte salt padded to 32 bytes, a 20-byte HMAC too.
    EXPECT_EQ(Base64Helper::DecodeBase64(key1.get(), count)->Length(), 32u);
    EXPECT_EQ(Base64Helper::DecodeBase64(integrity(*first, u"encryptedHmacValue").get(), count)->Length(), 32u);
}

// Pairs one valid description with streams of different lengths. As the password and the key are
// right in every case, the outcome depends on the bounds of the package alone.
TEST(MSOffCryptoHelper, StandardPackageBounds)
{
    RefPtr<CompoundFile> carrier = OpenNamed("poi/spreadsheet/protected_passtika.xlsx");
    if (!carrier)
        GTEST_SKIP() << "corpus not found";
    Ref<String> password = String::Create(u"tika");
    std::vector<uint8_t> info = StreamOf(*carrier, MSOffCryptoHelper::EncryptionInfoPath());
    std::vector<uint8_t> stream = StreamOf(*carrier, MSOffCryptoHelper::EncryptedPackagePath());
    // The low half of the size field; the cut and ragged streams are measured from it and not from
    // the stored length.
    uint32_t size = uint32_t(stream[0] | stream[1] << 8 | stream[2] << 16 | uint32_t(stream[3]) << 24);
    RefPtr<Data> reference = MSOffCryptoHelper::GetDecryptedData(*carrier, password.get());
    ASSERT_TRUE(reference);

    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        bool opens;
    };
    std::vector<uint8_t> bigger = stream;
    // The size field is set to the length of the whole stream, but 8 of those bytes are the field
    // itself. A stream of 1032 bytes would claim 1032 and hold only 1024.
    uint32_t tooBig = static_cast<uint32_t>(stream.size());
    std::memcpy(bigger.data(), &tooBig, 4);
    std::vector<uint8_t> ragged = stream;
    // With a size of 1000 the blocks cover 1008 bytes, so the stream becomes 8 + 1008 + 5 = 1021
    // bytes long. The 5 bytes form no whole block and have to be ignored, not refused.
    ragged.resize(8 + (size + 15) / 16 * 16 + 5); // a stray tail after the blocks
    std::vector<uint8_t> cut = stream;
    // With the same size of 1000 this leaves 1015 bytes, one short of the 1016 needed, so the last
    // block cannot be decrypted.
    cut.resize(8 + (size + 15) / 16 * 16 - 1);
    const Case cases[] = {
        { "as stored", stream, true },
        { "no bytes", {}, false },
        { "shorter than the size field", { 1, 2, 3, 4, 5, 6, 7 }, false },
        { "size beyond the data", bigger, false },
        { "partial block after the covered size", ragged, true },
        { "last block cut", cut, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<CompoundFile> file = MakeCompoundFile({ { u"EncryptionInfo", info }, { u"EncryptedPackage", c.stream } });
        RefPtr<Data> package = MSOffCryptoHelper::GetDecryptedData(*file, password.get());
        EXPECT_EQ(static_cast<bool>(package), c.opens);
        if (package) {
            // Opening is not enough: the stray tail must not leak into the package.
            EXPECT_TRUE(package->Equals(*reference));
        }
    }
    // With the description intact but no package stream, reading gives null, and saving must not
    // report success either.
    Ref<CompoundFile> noPackage = MakeCompoundFile({ { u"EncryptionInfo", info } });
    EXPECT_EQ(MSOffCryptoHelper::GetDecryptedData(*noPackage, password.get()), nullptr);
    EXPECT_FALSE(MSOffCryptoHelper::SetDecryptedData(*noPackage, reference.get(), password.get()));
    // A compound file without a description (a plain document) gets none.
    Ref<CompoundFile> plain = MakeCompoundFile({ { u"EncryptedPackage", stream } });
    EXPECT_FALSE(MSOffCryptoHelper::SetDecryptedData(*plain, reference.get(), password.get()));
    EXPECT_FALSE(MSOffCryptoHelper::SetHmac(*plain, password.get()));
    // Without a description there is nothing to test a password against, so the answer is neither
    // right nor wrong.
    EXPECT_EQ(
        MSOffCryptoHelper::CheckPasswordOfCompoundFile(*plain, password.get()), OffCryptoCheck::UnreadableEncryption);
}

// Overwrites one 32-bit field of a valid binary description per case. The password passed in is
// the right one, so a refusal can only come from the altered field.
TEST(MSOffCryptoHelper, HostileStandardDescriptionsAreRefused)
{
    RefPtr<CompoundFile> carrier = OpenNamed("poi/spreadsheet/protected_passtika.xlsx");
    if (!carrier)
        GTEST_SKIP() << "corpus not found";
    Ref<String> password = String::Create(u"tika");
    const std::vector<uint8_t> info = StreamOf(*carrier, MSOffCryptoHelper::EncryptionInfoPath());
    const std::vector<uint8_t> stream = StreamOf(*carrier, MSOffCryptoHelper::EncryptedPackagePath());
    // The description starts with 4 bytes of version and 4 of flags, followed by the header size
    // at offset 8 and the header at 12. The low two bytes are enough for the size of a real
    // header.
    uint32_t headerSize = info[8] | info[9] << 8;
    // Offsets within the header: the algorithm is its third 32-bit field (8) and the key size its
    // fifth (16). The verifier follows the header directly and begins with the salt size, hence 12
    // + headerSize.
    size_t keySize = 12 + 16;
    size_t algID = 12 + 8;
    size_t saltSize = 12 + headerSize;
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        OffCryptoCheck check;
    };
    // A well-formed description with a cipher that is not handled is reported as unsupported; a
    // value that cannot be right is unreadable. A header of 16 bytes ends just before its own key
    // size field. With a size of 2^32 - 1, adding the offset 12 in 32 bits would wrap round to 11
    // and seem to fit, so such sums must not decide the check.
    const Case cases[] = {
        { "key size 0", keySize, 0, OffCryptoCheck::UnreadableEncryption },
        { "key size 1000", keySize, 1000, OffCryptoCheck::UnreadableEncryption },
        { "salt size 8", saltSize, 8, OffCryptoCheck::UnreadableEncryption },
        { "salt size 2^32 - 1", saltSize, 0xFFFFFFFFu, OffCryptoCheck::UnreadableEncryption },
        { "RC4 algorithm", algID, 0x6801, OffCryptoCheck::UnsupportedEncryption },
        { "header size 2^32 - 1", 8, 0xFFFFFFFFu, OffCryptoCheck::UnreadableEncryption },
        { "header size below its fields", 8, 16, OffCryptoCheck::UnreadableEncryption },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = info;
        std::memcpy(bad.data() + c.offset, &c.value, 4);
        Ref<CompoundFile> file = MakeCompoundFile({ { u"EncryptionInfo", bad }, { u"EncryptedPackage", stream } });
        EXPECT_EQ(MSOffCryptoHelper::CheckPasswordOfCompoundFile(*file, password.get()), c.check);
        EXPECT_EQ(MSOffCryptoHelper::GetDecryptedData(*file, password.get()), nullptr);
        // A small valid package, so the save below fails because of the description and not
        // because of its data.
        Ref<Data> package = Data::Create(std::vector<uint8_t>(100, 1));
        EXPECT_FALSE(MSOffCryptoHelper::SetDecryptedData(*file, package.get(), password.get()));
        // A refused save must leave the old package bytes in place, or a file that another program
        // might read would be lost.
        EXPECT_EQ(StreamOf(*file, MSOffCryptoHelper::EncryptedPackagePath()), stream);
    }
}

// Edits the text of a valid XML descriptor, one change per case, and expects the same answer from
// the password check and from the calls that read or write.
TEST(MSOffCryptoHelper, HostileAgileDescriptionsAreRefused)
{
    RefPtr<CompoundFile> carrier = OpenNamed("poi/poifs/protected_agile.docx");
    if (!carrier)
        GTEST_SKIP() << "corpus not found";
    Ref<String> password = String::Create(u"VelvetSweatshop");
    const std::vector<uint8_t> info = StreamOf(*carrier, MSOffCryptoHelper::EncryptionInfoPath());
    const std::vector<uint8_t> stream = StreamOf(*carrier, MSOffCryptoHelper::EncryptedPackagePath());
    // The XML starts after 8 bytes of version and flags, which are put back unchanged in front of
    // each altered text.
    const std::string xml(info.begin() + 8, info.end());
    // Several attribute names occur in both elements, so a case names the element whose attribute
    // it means. The trailing space keeps the search from matching a longer element name.
    const std::string keyData = "<keyData ";
    const std::string encryptor = "<p:encryptedKey ";
    struct Case {
        const char* what;
        std::string element; // where the attribute lives
        std::string from; // text to replace after the element's start
        std::string to;
        OffCryptoCheck check;
    };
    // Unreadable stands for a malformed or contradictory value, unsupported for a description that
    // is readable but asks for something not handled.
    const OffCryptoCheck unreadable = OffCryptoCheck::UnreadableEncryption;
    const OffCryptoCheck unsupported = OffCryptoCheck::UnsupportedEncryption;
    // The spin counts show the line between the two answers: a plain decimal number above the cap
    // is unsupported, even past 32 bits, while a sign, a space, an exponent or a hex prefix makes
    // it unreadable. One row opens: without a saltSize the encryptor is taken to have 16 bytes.
    // The saltValue rows put foreign characters before valid Base64, including "-" and "_" from
    // its URL form. "AAAA" decodes to 3 bytes, less than one AES block.
    const Case cases[] = {
        { "blockSize 0", keyData, "blockSize=\"16\"", "blockSize=\"0\"", unreadable },
        { "blockSize absent", keyData, "blockSize=\"16\"", "", unreadable },
        { "blockSize 32", keyData, "blockSize=\"16\"", "blockSize=\"32\"", unreadable },
        { "hashSize 0", keyData, "hashSize=\"20\"", "hashSize=\"0\"", unreadable },
        { "hashSize absent", keyData, "hashSize=\"20\"", "", unreadable },
        { "hashSize larger than the digest", keyData, "hashSize=\"20\"", "hashSize=\"64\"", unreadable },
        { "encryptor hashSize larger than the digest", encryptor, "hashSize=\"20\"", "hashSize=\"64\"", unreadable },
        { "keyBits 0", keyData, "keyBits=\"128\"", "keyBits=\"0\"", unreadable },
        { "keyBits 1000", keyData, "keyBits=\"128\"", "keyBits=\"1000\"", unreadable },
        { "encryptor keyBits 1000", encryptor, "keyBits=\"128\"", "keyBits=\"1000\"", unreadable },
        { "saltSize larger than the salt", keyData, "saltSize=\"16\"", "saltSize=\"64\"", unreadable },
        { "encryptor saltSize smaller than the salt", encryptor, "saltSize=\"16\"", "saltSize=\"8\"", unreadable },
        { "encryptor saltSize absent (16)", encryptor, "saltSize=\"16\"", "", OffCryptoCheck::PasswordCorrect },
        { "salt of Base64 garbage", keyData, "saltValue=\"", "saltValue=\"!!", unreadable },
        { "encryptor salt of Base64 garbage", encryptor, "saltValue=\"", "saltValue=\"-_", unreadable },
        { "spinCount 2^32 - 1", encryptor, "spinCount=\"100000\"", "spinCount=\"4294967295\"", unsupported },
        { "spinCount beyond 2^32", encryptor, "spinCount=\"100000\"", "spinCount=\"99999999999\"", unsupported },
        // Read leniently these were small counts, and a wrong password.
        { "spinCount -1", encryptor, "spinCount=\"100000\"", "spinCount=\"-1\"", unreadable },
        { "spinCount 1e9", encryptor, "spinCount=\"100000\"", "spinCount=\"1e9\"", unreadable },
        { "spinCount 0x10", encryptor, "spinCount=\"100000\"", "spinCount=\"0x10\"", unreadable },
        { "spinCount +100000", encryptor, "spinCount=\"100000\"", "spinCount=\"+100000\"", unreadable },
        { "spinCount with a space", encryptor, "spinCount=\"100000\"", "spinCount=\" 100000\"", unreadable },
        { "spinCount empty", encryptor, "spinCount=\"100000\"", "spinCount=\"\"", unreadable },
        { "hash SHA256", encryptor, "hashAlgorithm=\"SHA1\"", "hashAlgorithm=\"SHA256\"", unsupported },
        { "keyData hash SHA384", keyData, "hashAlgorithm=\"SHA1\"", "hashAlgorithm=\"SHA384\"", unsupported },
        { "RC4 cipher", keyData, "cipherAlgorithm=\"AES\"", "cipherAlgorithm=\"RC4\"", unsupported },
        { "CFB chaining", encryptor, "cipherChaining=\"ChainingModeCBC\"", "cipherChaining=\"ChainingModeCFB\"",
            unsupported },
        { "verifier hash value too short", encryptor,
            "encryptedVerifierHashValue=\"7TLckOvX2YSa8eIF2fHTRvfECvZNBX/if5NP7vuGflo=\"",
            "encryptedVerifierHashValue=\"AAAA\"", unreadable },
        { "verifier hash input absent", encryptor, "encryptedVerifierHashInput=\"", "x=\"", unreadable },
        { "key value too short", encryptor, "encryptedKeyValue=\"wfNDVzdiM6q50li5LDKirg==\"",
            "encryptedKeyValue=\"AAAA\"", unreadable },
        { "no password encryptor", encryptor, "<p:encryptedKey ", "<c:encryptedKey ", unsupported },
        { "descriptor that is not XML", "<?xml", "<?xml", "<<<<>", unreadable },
        { "non-ASCII descriptor", keyData, "<keyData ", "<keyData \xC3\xA9=\"1\" ", unreadable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string mutated = xml;
        size_t element = mutated.find(c.element);
        // Both searches are asserted, because a text that no longer matches the carrier would
        // leave the descriptor unaltered and the case would test nothing.
        ASSERT_NE(element, std::string::npos);
        // Searching from the element onwards finds the first match after its start, which is why
        // the attribute of the later encryptor is not confused with that of keyData.
        size_t at = mutated.find(c.from, element);
        ASSERT_NE(at, std::string::npos);
        mutated.replace(at, c.from.size(), c.to);
        std::vector<uint8_t> bad(info.begin(), info.begin() + 8);
        bad.insert(bad.end(), mutated.begin(), mutated.end());
        Ref<CompoundFile> file = MakeCompoundFile({ { u"EncryptionInfo", bad }, { u"EncryptedPackage", stream } });
        EXPECT_EQ(MSOffCryptoHelper::CheckPasswordOfCompoundFile(*file, password.get()), c.check);
        // The accepted row leaves here, since the calls below expect a refusal and a save would
        // replace the stream.
        if (c.check == OffCryptoCheck::PasswordCorrect)
            continue;
        EXPECT_EQ(MSOffCryptoHelper::GetDecryptedData(*file, password.get()), nullptr);
        Ref<Data> package = Data::Create(std::vector<uint8_t>(100, 1));
        EXPECT_FALSE(MSOffCryptoHelper::SetDecryptedData(*file, package.get(), password.get()));
        // The integrity values are part of the description, so they too must not be rewritten in
        // one that was refused.
        EXPECT_FALSE(MSOffCryptoHelper::SetHmac(*file, password.get()));
        EXPECT_EQ(StreamOf(*file, MSOffCryptoHelper::EncryptedPackagePath()), stream);
    }
}

// A package altered after it was encrypted: the password still opens the
// description, but nothing may come back. Agile files carry an HMAC over
// the encrypted stream; for both schemes the stored size must fit it.
TEST(MSOffCryptoHelper, TamperedPackagesAreRefused)
{
    struct Carrier {
        const char* path;
        const char16_t* password;
    };
    const Carrier carriers[] = {
        { "poi/poifs/protected_agile.docx", u"VelvetSweatshop" }, // Agile, SHA-1
        { "generated/gen-enc-agile-officecrypto.docx", u"secret" }, // Agile, SHA-512
        { "poi/spreadsheet/protected_passtika.xlsx", u"tika" }, // Standard
    };
    // A missing carrier is passed over, and the test skips only if none was found, so part of the
    // corpus still gives a result.
    int seen = 0;
    for (const Carrier& carrier : carriers) {
        SCOPED_TRACE(carrier.path);
        RefPtr<CompoundFile> original = OpenNamed(carrier.path);
        if (!original)
            continue;
        ++seen;
        Ref<String> password = String::Create(carrier.password);
        const std::vector<uint8_t> info = StreamOf(*original, MSOffCryptoHelper::EncryptionInfoPath());
        const std::vector<uint8_t> stream = StreamOf(*original, MSOffCryptoHelper::EncryptedPackagePath());
        // The third byte is the low byte of the second version number, which is 4 in Agile
        // descriptions.
        const bool agile = info[2] == 4;
        const uint32_t size = uint32_t(stream[0] | stream[1] << 8 | stream[2] << 16 | uint32_t(stream[3]) << 24);
        ASSERT_GT(size, 4096u + 16);

        // Changes a single bit in a copy; the original stream is needed again for the other cases
        // and for the final round trip.
        auto flipped = [&](size_t at) {
            std::vector<uint8_t> s = stream;
            s[at] ^= 0x01;
            return s;
        };
        // Writes all 8 bytes, lowest first. The argument has 64 bits so that a case can set the
        // upper half as well.
        auto sized = [&](uint64_t newSize) {
            std::vector<uint8_t> s = stream;
            for (int i = 0; i < 8; ++i)
                s[i] = uint8_t(newSize >> (8 * i));
            return s;
        };
        std::string xml(info.begin() + 8, info.end());
        std::vector<uint8_t> noIntegrity = info;
        if (agile) {
            size_t at = xml.find("encryptedHmacValue=\"");
            ASSERT_NE(at, std::string::npos);
            // The new name has the same 18 characters, so the XML stays well formed and of equal
            // length, and the attribute merely can no longer be found under its name.
            xml.replace(at, 18, "unusedHmacValue123");
            noIntegrity.resize(8);
            noIntegrity.insert(noIntegrity.end(), xml.begin(), xml.end());
        }
        struct Case {
            const char* what;
            std::vector<uint8_t> info;
            std::vector<uint8_t> stream;
            // For a Standard file these changes go unnoticed: a flipped bit just decrypts to other
            // bytes, and a size one block short leaves a tail that is ignored. Such cases are
            // skipped there, which leaves the three about the size field.
            bool agileOnly; // caught only by the integrity values
        };
        // Adding 2^32 to the size leaves its low half correct, so only a check of the upper half
        // catches it. A cut of more than a segment leaves far more data than the size accounts
        // for, and that is refused without an HMAC.
        const Case cases[] = {
            { "a byte in the middle", info, flipped(8 + stream.size() / 2), true },
            { "a byte in the last block", info, flipped(stream.size() - 1), true },
            { "the size one block short", info, sized(size - 16), true },
            { "the size cut by more than a segment", info, sized(size - 4096 - 32), false },
            { "the size 0", info, sized(0), false },
            { "the size's upper half set", info, sized(size | uint64_t(1) << 32), false },
            { "the integrity value removed", noIntegrity, stream, true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.agileOnly && !agile)
                continue;
            Ref<CompoundFile> file
                = MakeCompoundFile({ { u"EncryptionInfo", c.info }, { u"EncryptedPackage", c.stream } });
            // The password is checked first, so a wrong one is still told.
            Ref<String> wrong = String::Create(u"wrong");
            // Set to something other than the expected answer before each group of calls, so a
            // result that was never written would be noticed.
            OffCryptoCheck check = OffCryptoCheck::PasswordCorrect;
            EXPECT_EQ(MSOffCryptoHelper::DecryptPackage(*file, wrong.get(), check), nullptr);
            EXPECT_EQ(check, OffCryptoCheck::WrongPassword);
            EXPECT_EQ(MSOffCryptoHelper::DecryptPackage(*file, password.get(), check), nullptr);
            EXPECT_EQ(check, OffCryptoCheck::DamagedPackage);
            // The short form without a check result must refuse the package as well; its callers
            // see nothing but the null.
            EXPECT_EQ(MSOffCryptoHelper::GetDecryptedData(*file, password.get()), nullptr);
            // In pieces: refused too, and with the check first nothing at
            // all reaches the sink.
            RefPtr<EncryptionInfoBase> description = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*file);
            // The description has to stay readable in every case, since the damage lies in the
            // package or in a missing integrity value and is found only on decrypting.
            ASSERT_TRUE(description);
            for (bool checkFirst : { false, true }) {
                SCOPED_TRACE(checkFirst ? "checked first" : "checked as read");
                // Counts the bytes given out before the refusal.
                size_t received = 0;
                check = OffCryptoCheck::PasswordCorrect;
                EXPECT_FALSE(MSOffCryptoHelper::DecryptPackageInPieces(
                    *description, *file, password.get(),
                    [&](std::span<const uint8_t> piece) {
                        received += piece.size();
                        return true;
                    },
                    checkFirst, check));
                EXPECT_EQ(check, OffCryptoCheck::DamagedPackage);
                // When an Agile package is checked while it is read, pieces may go out before the
                // HMAC over the whole stream is known, so the count is left open there. The
                // Standard cases that remain fail on the size, before the first piece.
                if (checkFirst || !agile) {
                    EXPECT_EQ(received, 0u);
                }
            }
        }
        // The untouched streams open, and re-encrypting stores integrity
        // values that hold for the new stream.
        Ref<CompoundFile> file = MakeCompoundFile({ { u"EncryptionInfo", info }, { u"EncryptedPackage", stream } });
        // Starts as a failure, so that the success expected below must have been written by the
        // call.
        OffCryptoCheck check = OffCryptoCheck::WrongPassword;
        RefPtr<Data> package = MSOffCryptoHelper::DecryptPackage(*file, password.get(), check);
        ASSERT_TRUE(package);
        EXPECT_EQ(check, OffCryptoCheck::PasswordCorrect);
        EXPECT_EQ(package->Length(), size);
        Ref<MutableData> edited = package->MutableCopy();
        edited->Append(std::vector<uint8_t>(100, 0x33));
        // There is no call to SetHmac here. The save alone must store matching integrity values,
        // or the decryption below would report a damaged package.
        ASSERT_TRUE(MSOffCryptoHelper::SetDecryptedData(*file, edited.get(), password.get()));
        RefPtr<Data> back = MSOffCryptoHelper::DecryptPackage(*file, password.get(), check);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->Equals(*edited));
    }
    if (!seen)
        GTEST_SKIP() << "corpus not found";
}

// A package decrypted piece by piece from a compound file left where it
// lies: the encrypted stream is read through its sector chain in pieces
// whose boundaries fall inside segments (the 8-byte size field shifts
// them), and the pieces joined are the package the whole read gives.
TEST(MSOffCryptoHelper, PackagesReadInPiecesFromTheSectorChain)
{
    struct Carrier {
        const char* path;
        const char16_t* password;
    };
    const Carrier carriers[] = {
        { "poi/poifs/protected_agile.docx", u"VelvetSweatshop" }, // Agile, SHA-1, AES-128
        { "generated/gen-enc-agile-officecrypto.docx", u"secret" }, // Agile, SHA-512, AES-256
        { "poi/spreadsheet/protected_passtika.xlsx", u"tika" }, // Standard
    };
    int seen = 0;
    for (const Carrier& carrier : carriers) {
        SCOPED_TRACE(carrier.path);
        RefPtr<CompoundFile> original = OpenNamed(carrier.path);
        if (!original)
            continue;
        ++seen;
        Ref<String> password = String::Create(carrier.password);
        Ref<String> wrong = String::Create(u"wrong");
        // Below a segment, exactly one, one past it, and several pieces of
        // the chain with a short last segment.
        for (uint32_t length : { 100u, 4096u, 4097u, (3u << 20) + 1234u }) {
            // The opened original is saved to again for each length, so every round also replaces
            // a stream of another size.
            SCOPED_TRACE(length);
            std::vector<uint8_t> bytes(length);
            for (uint32_t i = 0; i < length; ++i)
                bytes[i] = uint8_t(i * 2654435761u >> 11);
            Ref<Data> package = Data::Create(std::move(bytes));
            ASSERT_TRUE(MSOffCryptoHelper::SetDecryptedData(*original, package.get(), password.get()));
            RefPtr<Data> written = CompoundFileHelper::WriteCompoundFileToData(*original);
            ASSERT_TRUE(written);
            // Opening from an input stream, and not from the data in memory, is what makes the
            // reads below follow the sector chain.
            RefPtr<CompoundFile> file
                = CompoundFileHelper::OpenCompoundFileFromStream(MemoryInputStream::CreateWithData(*written));
            ASSERT_TRUE(file);
            RefPtr<EncryptionInfoBase> info = MSOffCryptoHelper::ReadEncryptionInfoFromCompoundFile(*file);
            ASSERT_TRUE(info);

            // Both modes must hand out the same bytes; they differ only in whether the integrity
            // check comes before the first piece.
            for (bool checkFirst : { false, true }) {
                SCOPED_TRACE(checkFirst ? "checked first" : "checked as read");
                std::vector<uint8_t> joined;
                size_t pieces = 0;
                OffCryptoCheck check = OffCryptoCheck::DamagedPackage;
                EXPECT_TRUE(MSOffCryptoHelper::DecryptPackageInPieces(
                    *info, *file, password.get(),
                    [&](std::span<const uint8_t> piece) {
                        // A sink may take an empty piece for the end, so none may be offered.
                        EXPECT_FALSE(piece.empty());
                        ++pieces;
                        joined.insert(joined.end(), piece.begin(), piece.end());
                        return true;
                    },
                    checkFirst, check));
                EXPECT_EQ(check, OffCryptoCheck::PasswordCorrect);
                EXPECT_TRUE(joined == package->Vector());
                // Only the length of 3 MiB and more is long enough to show that the package really
                // arrives in parts and is not gathered first.
                if (length > (2u << 20)) {
                    EXPECT_GT(pieces, 2u);
                }

                // A sink that refuses the second piece stops the read there;
                // the password was right. (A package of one piece is taken.)
                size_t offered = 0;
                check = OffCryptoCheck::DamagedPackage;
                // The counter grows with each offer: the first piece is accepted (1 < 2), the
                // second refused. A package of one piece therefore succeeds, and a longer one
                // returns false.
                EXPECT_EQ(MSOffCryptoHelper::DecryptPackageInPieces(
                              *info, *file, password.get(), [&](std::span<const uint8_t>) { return ++offered < 2; },
                              checkFirst, check),
                    pieces < 2);
                EXPECT_EQ(check, OffCryptoCheck::PasswordCorrect);
                // Exactly two offers for a longer package prove that nothing is handed out after a
                // refusal.
                EXPECT_EQ(offered, std::min<size_t>(pieces, 2));

                // A wrong password reaches no sink.
                check = OffCryptoCheck::PasswordCorrect;
                EXPECT_FALSE(MSOffCryptoHelper::DecryptPackageInPieces(
                    *info, *file, wrong.get(),
                    [&](std::span<const uint8_t>) {
                        ADD_FAILURE() << "a piece under a wrong password";
                        return true;
                    },
                    checkFirst, check));
                EXPECT_EQ(check, OffCryptoCheck::WrongPassword);
            }
            // The whole read of the same file, from the chain too.
            OffCryptoCheck check = OffCryptoCheck::DamagedPackage;
            // This overload takes the description already read, and must agree with the pieces
            // joined above.
            RefPtr<Data> whole = MSOffCryptoHelper::DecryptPackage(*info, *file, password.get(), check);
            ASSERT_TRUE(whole);
            EXPECT_EQ(check, OffCryptoCheck::PasswordCorrect);
            EXPECT_TRUE(whole->Equals(*package));

            // The file's last encrypted block altered where it lies: the
            // sector chain's last piece carries the damage.
            if (length > (2u << 20)) {
                // Reads the encrypted stream through the chain to learn which bytes to look for in
                // the written file.
                std::vector<uint8_t> stream = StreamOf(*file, MSOffCryptoHelper::EncryptedPackagePath());
                std::vector<uint8_t> altered = written->Vector();
                // Finds the end of the stream by its content, which works only if the 64 bytes lie
                // in one sector. The stream has 8 + 3146976 = 3146984 bytes, so its last sector
                // holds 232 bytes of 512, or 1256 of 4096, and both are more than 64.
                auto at = std::search(altered.begin(), altered.end(), stream.end() - 64, stream.end());
                ASSERT_NE(at, altered.end());
                // Byte 63 is the last of the stream and belongs to its last AES block, so the
                // damage appears only when the final piece is read.
                at[63] ^= 0x80;
                Ref<Data> alteredData = Data::Create(std::move(altered));
                RefPtr<CompoundFile> damaged
                    = CompoundFileHelper::OpenCompoundFileFromStream(MemoryInputStream::CreateWithData(alteredData));
                ASSERT_TRUE(damaged);
                bool agile = info->IsAgile();
                size_t received = 0;
                check = OffCryptoCheck::PasswordCorrect;
                // The description from the undamaged file can be reused, because the altered byte
                // lies in the package stream. The check comes first here, so an Agile file must be
                // read to its very end before a byte goes out.
                bool read = MSOffCryptoHelper::DecryptPackageInPieces(
                    *info, *damaged, password.get(),
                    [&](std::span<const uint8_t> piece) {
                        received += piece.size();
                        return true;
                    },
                    true, check);
                // Standard has no integrity values: the block decrypts to
                // other bytes, which only a reader of the package can tell.
                EXPECT_EQ(read, !agile);
                if (agile) {
                    EXPECT_EQ(check, OffCryptoCheck::DamagedPackage);
                    EXPECT_EQ(received, 0u);
                    EXPECT_EQ(MSOffCryptoHelper::DecryptPackage(*info, *damaged, password.get(), check), nullptr);
                    EXPECT_EQ(check, OffCryptoCheck::DamagedPackage);
                }
            }
        }
    }
    if (!seen)
        GTEST_SKIP() << "corpus not found";
}

// The data-space streams say which stream is encrypted and how. Each case combines them
// differently with the same description and package, so only their content decides whether the
// file opens.
TEST(MSOffCryptoHelper, DataSpaceMapNamesTheEncryptedStream)
{
    RefPtr<CompoundFile> carrier = OpenNamed("poi/poifs/protected_agile.docx");
    if (!carrier)
        GTEST_SKIP() << "corpus not found";
    Ref<String> password = String::Create(u"VelvetSweatshop");
    const std::vector<uint8_t> info = StreamOf(*carrier, MSOffCryptoHelper::EncryptionInfoPath());
    const std::vector<uint8_t> stream = StreamOf(*carrier, MSOffCryptoHelper::EncryptedPackagePath());
    const std::vector<uint8_t> map = StreamOf(*carrier, MSOffCryptoHelper::DataSpaceMapPath());
    // The literal is split after \x06 because a hex escape takes in every hex digit that follows,
    // and the "Da" of the name would become part of the character.
    Ref<String> definitionPath = String::Create(u"\\\x06"
                                                u"DataSpaces\\DataSpaceInfo\\StrongEncryptionDataSpace");
    const std::vector<uint8_t> definition = StreamOf(*carrier, definitionPath.get());
    // Both streams must be present in the carrier, since the next lines write at index 4 and a
    // later case takes the first 20 bytes of the map.
    ASSERT_FALSE(map.empty());
    ASSERT_FALSE(definition.empty());
    RefPtr<Data> reference = MSOffCryptoHelper::GetDecryptedData(*carrier, password.get());
    ASSERT_TRUE(reference);

    // After a 32-bit header length the second field is the number of entries, so byte 4 is its
    // lowest. Only the number is raised, with no entry added; the definition and its number of
    // transforms are treated in the same way.
    std::vector<uint8_t> twoEntries = map;
    twoEntries[4] = 2;
    std::vector<uint8_t> twoTransforms = definition;
    twoTransforms[4] = 2;
    struct Case {
        const char* what;
        std::vector<StreamEntry> streams;
        bool opens;
    };
    // Split for the same reason as the path above. The names handed to MakeCompoundFile have no
    // leading backslash.
    const std::u16string dataSpaces = u"\x06"
                                      u"DataSpaces\\";
    // A file without these streams still opens, so they are optional. Once a map is present,
    // though, it must be complete, have one entry and lead to a definition with one transform, or
    // the package is refused even with the right password.
    const Case cases[] = {
        { "map and definition as stored",
            { { dataSpaces + u"DataSpaceMap", map },
                { dataSpaces + u"DataSpaceInfo\\StrongEncryptionDataSpace", definition } },
            true },
        { "no data-space storage", {}, true },
        { "two map entries",
            { { dataSpaces + u"DataSpaceMap", twoEntries },
                { dataSpaces + u"DataSpaceInfo\\StrongEncryptionDataSpace", definition } },
            false },
        { "map without its definition", { { dataSpaces + u"DataSpaceMap", map } }, false },
        { "two transforms",
            { { dataSpaces + u"DataSpaceMap", map },
                { dataSpaces + u"DataSpaceInfo\\StrongEncryptionDataSpace", twoTransforms } },
            false },
        { "map cut short", { { dataSpaces + u"DataSpaceMap", std::vector<uint8_t>(map.begin(), map.begin() + 20) } },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is const, so the two common streams are added to a copy.
        std::vector<StreamEntry> streams = c.streams;
        streams.push_back({ u"EncryptionInfo", info });
        streams.push_back({ u"EncryptedPackage", stream });
        Ref<CompoundFile> file = MakeCompoundFile(streams);
        RefPtr<Data> package = MSOffCryptoHelper::GetDecryptedData(*file, password.get());
        EXPECT_EQ(static_cast<bool>(package), c.opens);
        if (package) {
            EXPECT_TRUE(package->Equals(*reference));
        }
    }
}

// The damaged files are tried with a few plausible passwords. Which error comes back is left open;
// what matters is that no password is reported as right and that nothing crashes.
TEST(MSOffCryptoHelper, FuzzedCorpusFilesFailCleanly)
{
    int seen = 0;
    for (const CorpusFile& file : EncryptedCorpusFiles()) {
        // Only files whose notes mention both the fuzzing and the encryption description are
        // wanted; damage elsewhere belongs to other tests.
        if (file.notes.find("fuzzed") == std::string::npos || file.notes.find("EncryptionInfo") == std::string::npos)
            continue;
        SCOPED_TRACE(file.path);
        RefPtr<CompoundFile> compound = OpenCorpusCompoundFile(file);
        // Damage may also keep the container from opening. Such files are not counted, so the test
        // skips when none gets as far as the description.
        if (!compound)
            continue;
        ++seen;
        for (const char16_t* attempt : { u"", u"VelvetSweatshop", u"password" }) {
            Ref<String> password = String::Create(attempt);
            OffCryptoCheck check = MSOffCryptoHelper::CheckPasswordOfCompoundFile(*compound, password.get());
            EXPECT_NE(check, OffCryptoCheck::PasswordCorrect);
            // Decrypting without a check must not crash either.
            RefPtr<Data> package = MSOffCryptoHelper::GetDecryptedData(*compound, password.get());
            (void)package;
        }
    }
    if (!seen)
        GTEST_SKIP() << "corpus not found";
}

// The fuzz seeds' descriptors were made by tools/dev/gen-offcrypto-seeds.py
// with another AES implementation: each opens with its password and yields
// the package key the generator encrypted (bytes 200, 201, ...).
TEST(MSOffCryptoHelper, GeneratedDescriptorsOpen)
{
    // The seeds are found from the source directory, so the test does not depend on the directory
    // it is started from.
    std::filesystem::path seeds
        = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / ".." / "fuzz" / "seeds" / "fuzz_agile_descriptor";
    // Unlike the corpus, the seeds are part of the source tree, so their absence is a failure and
    // not a reason to skip.
    ASSERT_TRUE(std::filesystem::is_directory(seeds));
    Ref<String> password = String::Create(u"kelmo");
    // Differs from the right password only in the case of the first letter, so a comparison that
    // folds case would be caught.
    Ref<String> wrong = String::Create(u"Kelmo");
    int opened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        SCOPED_TRACE(entry.path().filename().string());
        auto xml = ReadFileBytes(entry.path().string());
        ASSERT_TRUE(xml);
        // The seeds hold the XML alone, so the 8 bytes before it are supplied here: version
        // numbers 4 and 4 in two bytes each, then the flags 0x40 in four.
        std::vector<uint8_t> stream = { 4, 0, 4, 0, 0x40, 0, 0, 0 };
        stream.insert(stream.end(), xml->begin(), xml->end());
        Ref<EncryptionInfoAgile> info = EncryptionInfoAgile::Create();
        Ref<MemoryInputStream> in = MemoryInputStream::Create(stream.data(), static_cast<uint32_t>(stream.size()));
        ASSERT_TRUE(info->ReadFromStream(*in));
        EXPECT_EQ(MSOffCryptoHelper::CheckPassword(*info, password.get()), OffCryptoCheck::PasswordCorrect);
        EXPECT_EQ(MSOffCryptoHelper::CheckPassword(*info, wrong.get()), OffCryptoCheck::WrongPassword);
        RefPtr<MutableData> key = MSOffCryptoHelper::GetDecryptedPasswordKeyEncryptor(*info, password.get());
        ASSERT_TRUE(key);
        // The key must have the length that the descriptor states, for instance 16 bytes for 128
        // bits, which then run from 200 to 215. The decrypted value is not padded out beyond that.
        EXPECT_EQ(key->Length(), info->GetKeyBits() / 8);
        for (size_t i = 0; i < key->Length(); ++i)
            EXPECT_EQ(key->Bytes()[i], uint8_t(200 + i));
        ++opened;
    }
    // An empty directory would pass through the loop without testing anything, so a minimum number
    // of opened seeds is required.
    EXPECT_GE(opened, 4);
}
