// RC4 and RC4 CryptoAPI of the binary formats: key derivation, password
// checks over the corpus, new verifiers, and block-wise decryption through
// the test copiers compared with an independent decryption.

#include "OffCryptoTestSupport.h"
#include "TestEncryptionDataCopiers.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeBinary/MSOffCryptoHelper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Checks RC4 from the key bytes upward: fixed vectors first, then verifiers that are created and
// checked again, then whole buffers taken through a copier, then real files. The synthetic tests
// share this salt, and RecordingCopier derives its keys from it too, so a test can rebuild a
// block's key stream by itself and compare. The corpus tests go through FindHeader, which fills a
// BinaryHeader from the right stream, and then hand that header to CheckPassword or to the
// copiers. Corpus tests skip when no files are present, while the synthetic ones need nothing from
// disk.
const uint8_t kRC4Salt[16] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };

// Wraps the raw bytes in a Data because ToHexString takes one; the digits come out in lower case,
// as the expected strings are written.
std::string Hex(const uint8_t* bytes, size_t count)
{
    Ref<Data> data = Data::Create(std::span<const uint8_t>(bytes, count));
    return ToHexString(data.get());
}

// Copies the stream, so the result can be changed in place without touching the compound file. A
// missing stream and one of length 0 both give an empty vector, so callers cannot tell them apart.
std::vector<uint8_t> Stream(const CompoundFile& file, const char16_t* path)
{
    Ref<String> name = String::Create(path);
    uint32_t length = 0;
    const uint8_t* bytes = file.GetStreamData(name.get(), &length);
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

// Records the blocks asked for and the lengths each block's range covers.
class RecordingCopier final : public EncryptionDataCopier {
public:
    // With giveKeys false, block 0 still gets its key and block 1 is refused, which places the
    // failure in the middle of a range.
    static Ref<RecordingCopier> Create(uint32_t plain, bool giveKeys)
    {
        return adoptRef(new RecordingCopier(plain, giveKeys));
    }
    // Positions below m_plain are not written, so the destination keeps what it already held
    // there. With m_plain 68, a call for offset 0 and length 512 copies positions 68 to 511, and
    // one for offset 512 copies everything.
    void CopyDataToBuffer(const uint8_t*, uint32_t sourceOffset, uint32_t length, const uint8_t* from,
        uint32_t fromOffset, uint8_t* to, uint32_t toOffset, int32_t) override
    {
        for (uint32_t i = 0; i < length; ++i) {
            if (sourceOffset + i >= m_plain)
                to[toOffset + i] = from[fromOffset + i];
        }
    }
    // The block is recorded before the refusal below, so m_blocks also lists a block that got no
    // key.
    RefPtr<MutableData> GenerateEncryptionKey(const String* password, uint32_t block) override
    {
        m_blocks.push_back(block);
        if (!m_giveKeys && block == 1)
            return nullptr;
        return MobileHelper::GenerateEncryptionKey(password, kRC4Salt, block);
    }
    // In the order asked for, and not cleared between calls: a copier used for several operations
    // collects the blocks of all of them.
    std::vector<uint32_t> m_blocks;

private:
    RecordingCopier(uint32_t plain, bool giveKeys) : m_plain(plain), m_giveKeys(giveKeys) { }
    uint32_t m_plain;
    bool m_giveKeys;
};

// After FindHeader succeeds exactly one of rc4 and cryptoAPI is set. lKey and table are filled for
// DOC files alone and stay 0 and empty for the other formats.
struct BinaryHeader {
    RefPtr<RC4_Encryption_Header> rc4;
    RefPtr<RC4_CryptoAPI_Encryption_Header> cryptoAPI;
    uint32_t lKey = 0;
    std::u16string table;
};

// The encryption header of a DOC, XLS or PPT corpus file.
bool FindHeader(const CorpusFile& file, const CompoundFile& compound, BinaryHeader& header)
{
    // The fields read here lie in the first 68 bytes of WordDocument, which stay plain in an
    // encrypted file, so they can be read before there is a key.
    if (file.format == "doc") {
        std::vector<uint8_t> word = Stream(compound, u"\\WordDocument");
        if (word.size() < 68)
            return false;
        // Little-endian, so the 0x0200 tested below is bit 1 of word[11]: bytes 00 02 give 0x0200
        // and select \1Table.
        uint16_t flags = uint16_t(word[10] | word[11] << 8);
        // The top byte is widened to unsigned before its shift, because 0x80 or more shifted by 24
        // would not fit a signed int.
        header.lKey = uint32_t(word[14] | word[15] << 8 | word[16] << 16 | uint32_t(word[17]) << 24);
        header.table = (flags & 0x0200) ? u"\\1Table" : u"\\0Table";
        std::vector<uint8_t> table = Stream(compound, header.table.c_str());
        // lKey comes from the file and is passed on as the length to read, so it must be checked
        // against the table stream first; otherwise the reader could run past the vector.
        return header.lKey <= table.size()
            && ReadBinaryEncryptionHeader(table.data(), header.lKey, header.rc4, header.cryptoAPI);
    }
    uint32_t offset = 0;
    uint32_t length = 0;
    if (file.format == "xls") {
        std::vector<uint8_t> workbook = Stream(compound, u"\\Workbook");
        // The offset already lies behind the 4-byte record header and the 2-byte encryption type,
        // so the version number is the first thing read there.
        return FindFilePass(workbook, offset, length)
            && ReadBinaryEncryptionHeader(workbook.data() + offset, length, header.rc4, header.cryptoAPI);
    }
    if (file.format == "ppt") {
        std::vector<uint8_t> document = Stream(compound, u"\\PowerPoint Document");
        return FindCryptSession(document, offset, length)
            && ReadBinaryEncryptionHeader(document.data() + offset, length, header.rc4, header.cryptoAPI);
    }
    return false;
}

// Needs a header that FindHeader has accepted: when rc4 is null, cryptoAPI is dereferenced without
// a check.
bool CheckPassword(const BinaryHeader& header, const String* password)
{
    if (header.rc4)
        return MobileHelper::CheckPasswordWithStandardEncryption(password, header.rc4->Salt.data(),
            header.rc4->EncryptedVerifier.data(), header.rc4->EncryptedVerifierHash.data());
    return MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(password, *header.cryptoAPI);
}

} // namespace

TEST(RC4Encryption, KeyDerivationVectors)
{
    Ref<String> password = String::Create(u"password");
    EXPECT_EQ(ToHexString(MobileHelper::GenerateEncryptionKey(password.get(), kRC4Salt, 0).get()),
        "d17084ef80dfaade760e9be2fe9b8d19");
    // Same password and salt as above; the block number alone gives a different key.
    EXPECT_EQ(ToHexString(MobileHelper::GenerateEncryptionKey(password.get(), kRC4Salt, 1).get()),
        "0d3ec553cde81b8881f25b9ef8b1bb61");

    // RC4 CryptoAPI: 40-bit keys are 5 hash bytes and 11 zeros, used as 16.
    uint32_t keyLength = 5;
    // The arguments after the salt are its length, the block number and the key length, which is
    // passed by reference and may come back changed.
    RefPtr<MutableData> key40
        = MSOffCryptoHelper::GenerateKeyForRC4CryptoAPI(password.get(), kRC4Salt, 16, 0, keyLength);
    EXPECT_EQ(ToHexString(key40.get()), "c25141865f0000000000000000000000");
    // 5 went in and 16 came out: the caller must use the returned length, since the 11 zeros are
    // part of the RC4 key and change its stream.
    EXPECT_EQ(keyLength, 16u);
    keyLength = 16;
    RefPtr<MutableData> key128 = MobileHelper::GenerateKeyForRC4CryptoAPI(password.get(), kRC4Salt, 16, 3, keyLength);
    EXPECT_EQ(ToHexString(key128.get()), "66c8a31c6640e7f00c096ca7d65c692a");
    EXPECT_EQ(keyLength, 16u);
    keyLength = 20; // capped
    RefPtr<MutableData> key160 = MobileHelper::GenerateKeyForRC4CryptoAPI(password.get(), kRC4Salt, 16, 3, keyLength);
    // The same bytes as for 16 above, so asking for 20 changes nothing but the returned length.
    EXPECT_EQ(ToHexString(key160.get()), "66c8a31c6640e7f00c096ca7d65c692a");
    EXPECT_EQ(keyLength, 16u);
    // Lengths other than 5 are not widened here: 7 comes back as 7.
    keyLength = 7;
    MobileHelper::GenerateKeyForRC4CryptoAPI(password.get(), kRC4Salt, 16, 3, keyLength);
    EXPECT_EQ(keyLength, 7u);

    // The engine's own key stream agrees with RFC 6229.
    const uint8_t rfcKey[5] = { 1, 2, 3, 4, 5 };
    uint8_t stream[32];
    MSOffCryptoHelper::GenerateRC4Key(rfcKey, 5, 32, stream);
    EXPECT_EQ(Hex(stream, 32), "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919");
    // 4 guard bytes and 32 zeros. RC4 combines by XOR, so zeros turn into the key stream itself,
    // and the guard shows that the offset is respected.
    uint8_t buffer[36] = {};
    MobileHelper::RC4InPlace(rfcKey, 5, 32, buffer, 4);
    EXPECT_EQ(Hex(buffer + 4, 32), Hex(stream, 32));
    EXPECT_EQ(Hex(buffer, 4), "00000000");

    // Through the platform, in place; a failure leaves the bytes alone.
    uint8_t inPlace[8] = {};
    // Here the order is length 4, offset 2, then the buffer, while RC4InPlace above takes the
    // buffer before the offset. Bytes 2 to 5 become b2396305, the start of the key stream, and two
    // zeros stay on either side.
    MobileHelper::RC4EncryptInPlace(rfcKey, 5, 4, 2, inPlace);
    EXPECT_EQ(Hex(inPlace, 8), "0000b23963050000");
    // XOR with the same stream a second time gives the zeros back.
    MobileHelper::RC4DecryptInPlace(rfcKey, 5, 4, 2, inPlace);
    EXPECT_EQ(Hex(inPlace, 8), "0000000000000000");
    // A nonzero byte, so that an untouched buffer differs from one that was cleared. The key
    // length of 0 in the next call is what makes it fail.
    inPlace[0] = 0x42;
    MobileHelper::RC4DecryptInPlace(rfcKey, 0, 4, 0, inPlace);
    EXPECT_EQ(inPlace[0], 0x42);
}

TEST(RC4Encryption, NewVerifiersVerify)
{
    // Characters outside ASCII take the password through its Unicode form; the other password
    // differs from it in a single letter.
    Ref<String> password = String::Create(u"pässwörd€");
    Ref<String> other = String::Create(u"passwörd€");
    RefPtr<MutableData> salt1, verifier1, hash1, salt2, verifier2, hash2;
    ASSERT_TRUE(MobileHelper::CreateRC4SaltAndVerifier(password.get(), salt1, verifier1, hash1));
    ASSERT_TRUE(MobileHelper::CreateRC4SaltAndVerifier(password.get(), salt2, verifier2, hash2));
    ASSERT_TRUE(salt1 && verifier1 && hash1 && salt2);
    EXPECT_EQ(salt1->Length(), 16u);
    EXPECT_EQ(verifier1->Length(), 16u);
    EXPECT_EQ(hash1->Length(), 16u);
    // Two calls for one password must not share a salt, or equal passwords would give equal keys.
    EXPECT_FALSE(salt1->Equals(*salt2));
    EXPECT_TRUE(MobileHelper::CheckPasswordWithStandardEncryption(
        password.get(), salt1->Bytes(), verifier1->Bytes(), hash1->Bytes()));
    EXPECT_TRUE(MobileHelper::CheckPasswordWithStandardEncryption(
        password.get(), salt2->Bytes(), verifier2->Bytes(), hash2->Bytes()));
    EXPECT_FALSE(MobileHelper::CheckPasswordWithStandardEncryption(
        other.get(), salt1->Bytes(), verifier1->Bytes(), hash1->Bytes()));
    // The salt takes part in the key, so the right password fails when verifier and hash belong to
    // another salt.
    EXPECT_FALSE(MobileHelper::CheckPasswordWithStandardEncryption(
        password.get(), salt2->Bytes(), verifier1->Bytes(), hash1->Bytes()));

    // Key lengths are in bytes here but KeySize below is in bits: 16 gives 128 and 5 gives 40. The
    // 5-byte case also exercises the widening to 16 bytes.
    for (uint32_t keyLength : { 16u, 5u }) {
        SCOPED_TRACE(keyLength);
        RefPtr<MutableData> salt, verifier, hash;
        ASSERT_TRUE(MobileHelper::CreateRC4CryptoAPISaltAndVerifier(password.get(), keyLength, salt, verifier, hash));
        EXPECT_EQ(verifier->Length(), 16u);
        // RC4 adds no padding, so the enciphered SHA-1 hash keeps its 20 bytes, against 16 for the
        // MD5 hash of the older scheme above.
        EXPECT_EQ(hash->Length(), 20u);
        Ref<RC4_CryptoAPI_Encryption_Header> header = RC4_CryptoAPI_Encryption_Header::Create();
        header->EncryptionHeader_.KeySize = keyLength * 8;
        header->EncryptionVerifier_.Salt = salt->Vector();
        header->EncryptionVerifier_.EncryptedVerifier = verifier->Vector();
        header->EncryptionVerifier_.EncryptedVerifierHash = hash->Vector();
        EXPECT_TRUE(MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(password.get(), *header));
        EXPECT_FALSE(MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(other.get(), *header));
        // Written and read back, the header still verifies.
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
        ASSERT_TRUE(header->WriteToStream(*out));
        uint32_t count = 0;
        const uint8_t* bytes = out->GetBytes(&count);
        RefPtr<RC4_Encryption_Header> none;
        RefPtr<RC4_CryptoAPI_Encryption_Header> back;
        // The reader picks the header type from the version bytes, so back is set only if the
        // header was written with a version that means CryptoAPI.
        ASSERT_TRUE(ReadBinaryEncryptionHeader(bytes, count, none, back));
        ASSERT_TRUE(back);
        EXPECT_TRUE(MSOffCryptoHelper::RC4CryptoAPIPasswordVerify(password.get(), *back));
    }
}

TEST(RC4Encryption, BlockWiseDecryption)
{
    Ref<String> password = String::Create(u"password");
    // 1300 is no multiple of 512, so the last block is a short one. The factor 13 is odd, so the
    // pattern runs through all 256 byte values before it repeats.
    std::vector<uint8_t> plain(1300);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = uint8_t(i * 13 + 5);

    // Blocks 0, 1 and 2 cover 512, 512 and 276 bytes; the first 68 bytes
    // stay plain but still take their places in block 0's key stream.
    Ref<RecordingCopier> copier = RecordingCopier::Create(68, true);
    std::vector<uint8_t> bytes = plain;
    // The arguments after the buffer are offset, length, password, block size, copier and stream
    // kind; RecordingCopier ignores the kind.
    ASSERT_TRUE(MobileHelper::EncryptBytes(bytes.data(), 0, 1300, password.get(), 512, copier.get(), 0));
    EXPECT_EQ(copier->m_blocks, (std::vector<uint32_t> { 0, 1, 2 }));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 68, plain.begin()));
    for (uint32_t block = 0; block < 3; ++block) {
        SCOPED_TRACE(block);
        RefPtr<MutableData> key = MobileHelper::GenerateEncryptionKey(password.get(), kRC4Salt, block);
        uint32_t start = block * 512;
        // For block 2 the start is 1024 and 276 bytes are left, so the count is 276 instead of
        // 512.
        uint32_t count = std::min<uint32_t>(512, 1300 - start);
        std::vector<uint8_t> stream(count);
        MSOffCryptoHelper::GenerateRC4Key(key->Bytes(), 16, count, stream.data());
        // In block 0 the first enciphered byte is 68 and must match stream[68]. A cipher that
        // started its stream after the plain bytes would use stream[0] there and fail.
        uint32_t first = block == 0 ? 68 : 0;
        EXPECT_EQ(bytes[start + first], plain[start + first] ^ stream[first]);
        EXPECT_EQ(bytes[start + count - 1], plain[start + count - 1] ^ stream[count - 1]);
    }
    // Must keep the same 68 bytes plain as the encrypting copier, or the two passes would not
    // cancel out.
    Ref<RecordingCopier> decrypter = RecordingCopier::Create(68, true);
    ASSERT_TRUE(MobileHelper::DecryptBytes(bytes.data(), 0, 1300, password.get(), 512, decrypter.get(), 0));
    EXPECT_EQ(bytes, plain);

    // The range may start inside a buffer.
    std::vector<uint8_t> framed(10, 0xEE);
    framed.insert(framed.end(), plain.begin(), plain.end());
    ASSERT_TRUE(MobileHelper::EncryptBytes(framed.data(), 10, 1300, password.get(), 512, copier.get(), 0));
    // The last byte before the range; the 10 bytes of 0xEE stand for data that belongs to somebody
    // else.
    EXPECT_EQ(framed[9], 0xEE);
    ASSERT_TRUE(MobileHelper::DecryptBytes(framed.data(), 10, 1300, password.get(), 512, copier.get(), 0));
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), framed.begin() + 10));

    // Length 0 derives no key.
    Ref<RecordingCopier> idle = RecordingCopier::Create(0, true);
    EXPECT_TRUE(MobileHelper::DecryptBytes(bytes.data(), 0, 0, password.get(), 512, idle.get(), 0));
    EXPECT_TRUE(idle->m_blocks.empty());

    // A block without a key fails and leaves every byte as it was.
    Ref<RecordingCopier> keyless = RecordingCopier::Create(0, false);
    std::vector<uint8_t> untouched = plain;
    EXPECT_FALSE(MobileHelper::DecryptBytes(untouched.data(), 0, 1300, password.get(), 512, keyless.get(), 0));
    EXPECT_EQ(untouched, plain);
    // So does the base copier, which gives no key, and a block size of 0.
    Ref<EncryptionDataCopier> base = EncryptionDataCopier::Create();
    EXPECT_FALSE(MobileHelper::DecryptBytes(untouched.data(), 0, 1300, password.get(), 512, base.get(), 0));
    EXPECT_FALSE(MobileHelper::DecryptBytes(untouched.data(), 0, 1300, password.get(), 0, copier.get(), 0));
    EXPECT_EQ(untouched, plain);

    // Data and stream forms.
    Ref<MutableData> data = MutableData::Create(plain);
    ASSERT_TRUE(MobileHelper::EncryptData(data.get(), password.get(), 1024, copier.get(), 0));
    Ref<MemoryInputStream> input
        = MemoryInputStream::Create(data->MutableBytes(), 0, static_cast<uint32_t>(data->Length()));
    // The read position is moved off the start on purpose: the whole buffer must still be
    // deciphered, not just the part from 700 on.
    input->SetOffset(700);
    ASSERT_TRUE(MobileHelper::DecryptInputStream(input.get(), password.get(), 1024, copier.get(), 0));
    // The stream was created over data's own bytes and is deciphered in place, so the result shows
    // up in data.
    EXPECT_EQ(data->Vector(), plain);
    Ref<MemoryOutputStream> output = MemoryOutputStream::Create(16);
    // Nothing has been written yet, and an empty stream counts as success.
    EXPECT_TRUE(MobileHelper::EncryptOutputStream(output.get(), password.get(), 1024, copier.get(), 0));
    ASSERT_TRUE(MobileHelper::WriteData(output.get(), plain.data(), 0, 1300));
    ASSERT_TRUE(MobileHelper::EncryptOutputStream(output.get(), password.get(), 1024, copier.get(), 0));
    ASSERT_TRUE(MobileHelper::DecryptData(output->GetData(), password.get(), 1024, copier.get(), 0));
    EXPECT_EQ(output->GetData()->Vector(), plain);
    Ref<MutableData> empty = MutableData::Create();
    // The base copier gives no key, yet this succeeds because empty data has no block to ask for.
    EXPECT_TRUE(MobileHelper::EncryptData(empty.get(), password.get(), 1024, base.get(), 0));
}

TEST(RC4Encryption, CorpusPasswordChecks)
{
    int checked = 0;
    Ref<String> wrong = String::Create(u"definitely wrong");
    for (const CorpusFile& file : EncryptedCorpusFiles()) {
        if ((file.scheme != "RC4" && file.scheme != "RC4 CryptoAPI") || file.notes.find("fuzzed") != std::string::npos)
            continue;
        SCOPED_TRACE(file.path);
        RefPtr<CompoundFile> compound = OpenCorpusCompoundFile(file);
        ASSERT_TRUE(compound);
        BinaryHeader header;
        ASSERT_TRUE(FindHeader(file, *compound, header));
        // The kind of header found must agree with the scheme the corpus list gives, so a file
        // read as the wrong kind is noticed before its password is tried.
        EXPECT_EQ(static_cast<bool>(header.rc4), file.scheme == "RC4");
        EXPECT_FALSE(CheckPassword(header, wrong.get()));
        if (file.password.empty()) {
            // Password unknown: the default one, at least, is refused.
            Ref<String> velvet = String::Create(u"VelvetSweatshop");
            EXPECT_FALSE(CheckPassword(header, velvet.get()));
            continue;
        }
        Ref<String> password = Password(file.password);
        EXPECT_TRUE(CheckPassword(header, password.get()));
        // Counts files with a known password; those that were only refused above do not help to
        // reach the minimum below.
        ++checked;
    }
    if (!checked)
        GTEST_SKIP() << "corpus not found";
    EXPECT_GE(checked, 10);
}

// Block-wise decryption of every stream through the test copiers against
// msoffcrypto-tool's decryption of the whole file, stream by stream.
TEST(RC4Encryption, DecryptedStreamsMatchAnIndependentDecryption)
{
    if (EncryptedCorpusFiles().empty())
        GTEST_SKIP() << "corpus not found";
    const std::string script = std::string(KELMO_TEST_SOURCE_DIR) + "/OfficeBinary/msoffcrypto_streams.py";
    int compared = 0;
    for (const CorpusFile& file : EncryptedCorpusFiles()) {
        bool doc = file.format == "doc" && (file.scheme == "RC4" || file.scheme == "RC4 CryptoAPI");
        // CryptoAPI workbooks are left out because the XLS copier takes the salt of an RC4 header
        // and derives only that scheme's keys.
        bool xls = file.format == "xls" && file.scheme == "RC4";
        if (!(doc || xls) || file.password.empty() || file.notes.find("fuzzed") != std::string::npos)
            continue;
        SCOPED_TRACE(file.path);
        // The process id keeps test runs side by side apart, and the counter separates the files
        // within one run.
        std::filesystem::path dir = std::filesystem::temp_directory_path()
            / ("kelmo-rc4-" + std::to_string(::getpid()) + "-" + std::to_string(compared));
        std::filesystem::create_directories(dir);
        std::string command = "/usr/bin/python3 '" + script + "' '" + CorpusDir() + "/" + file.path + "' '"
            + file.password + "' '" + dir.string() + "'";
        int status = std::system(command.c_str());
        // The script ends with 77 when its Python modules are missing. The directory goes first
        // because GTEST_SKIP leaves the function.
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 77) {
            std::filesystem::remove_all(dir);
            GTEST_SKIP() << "msoffcrypto-tool or olefile missing";
        }
        ASSERT_EQ(WEXITSTATUS(status), 0);
        RefPtr<CompoundFile> compound = OpenCorpusCompoundFile(file);
        ASSERT_TRUE(compound);
        BinaryHeader header;
        ASSERT_TRUE(FindHeader(file, *compound, header));
        Ref<String> password = Password(file.password);

        struct Target {
            std::u16string stream;
            std::string independent;
            // Passed to the copier as the stream kind, which decides how many bytes at the start
            // stay plain; the XLS copier ignores it.
            int32_t kind;
        };
        std::vector<Target> targets;
        if (doc) {
            targets = { { u"\\WordDocument", "WordDocument", 0 },
                { header.table, header.table == u"\\1Table" ? "1Table" : "0Table", 1 }, { u"\\Data", "Data", 2 } };
        } else {
            targets = { { u"\\Workbook", "Workbook", 0 } };
        }
        for (const Target& target : targets) {
            SCOPED_TRACE(target.independent);
            std::vector<uint8_t> bytes = Stream(*compound, target.stream.c_str());
            auto theirs = ReadFileBytes((dir / target.independent).string());
            // A document need not have a data stream. It is passed over only when both sides lack
            // it; a stream found here but not by the other tool fails below.
            if (bytes.empty() && !theirs) {
                continue; // no data stream
            }
            ASSERT_TRUE(theirs);
            ASSERT_EQ(bytes.size(), theirs->size());
            // Kept because decryption overwrites bytes; the plain ranges and the FILEPASS search
            // below need the stored form.
            std::vector<uint8_t> stored = bytes;
            Ref<EncryptionDataCopier> copier = doc
                ? Ref<EncryptionDataCopier>(
                    TestDOCEncryptionDataCopier::Create(header.rc4, header.cryptoAPI, header.lKey))
                : Ref<EncryptionDataCopier>(TestXLSEncryptionDataCopier::Create(header.rc4->Salt.data()));
            // The block size belongs to the format, 512 for DOC and 1024 for XLS. A wrong one
            // would change keys at the wrong places and garble everything after the first switch.
            ASSERT_TRUE(MobileHelper::DecryptBytes(bytes.data(), 0, static_cast<uint32_t>(bytes.size()), password.get(),
                doc ? 512 : 1024, copier.get(), target.kind));
            // Where the copier keeps bytes plain they are as stored; there
            // the other tool differs on purpose (it clears the FIB's
            // encryption fields, decrypts the table stream's header, blanks
            // FILEPASS), so those ranges are compared with the stored bytes.
            size_t from = 0;
            if (doc && target.kind == 0) {
                from = 68;
                for (size_t i = 0; i < 68; ++i) {
                    // Leaves out byte 11, the high half of the flags, and bytes 14 to 17, which
                    // hold lKey; the other 63 of the 68 must agree.
                    if (i != 11 && (i < 14 || i > 17)) {
                        EXPECT_EQ(bytes[i], (*theirs)[i]) << "FIB byte " << i;
                    }
                }
            } else if (doc && target.kind == 1) {
                from = header.lKey;
            }
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + from, stored.begin()));
            size_t blankFrom = 0;
            size_t blankTo = 0;
            uint32_t filePass = 0;
            uint32_t filePassLength = 0;
            if (xls && FindFilePass(stored, filePass, filePassLength)) {
                // FindFilePass returns the offset after header and type, so 6 less is the record's
                // start. A record at 20 with size 54 gives offset 26 and length 52, hence the
                // range 20 to 78, end not included.
                blankFrom = filePass - 6;
                blankTo = filePass + filePassLength;
            }
            // Counted rather than expected byte by byte, so a wrong key gives one failure per
            // stream with the number of differing bytes.
            size_t mismatches = 0;
            for (size_t i = from; i < bytes.size(); ++i) {
                if (bytes[i] != (*theirs)[i] && (i < blankFrom || i >= blankTo))
                    ++mismatches;
            }
            EXPECT_EQ(mismatches, 0u);
        }
        std::filesystem::remove_all(dir);
        ++compared;
    }
    // Guards against a corpus that is present but whose files were nearly all filtered out, which
    // would otherwise pass with little compared.
    EXPECT_GE(compared, 3);
}
