// The password to open of XLS workbooks: which bytes RC4 covers, where the
// FilePass record goes, the codes a FilePass answers with each password,
// and protected workbooks opened, saved and refused through the reader.

#include "XLSTestSupport.h"
#include "XLSWorkbookBuilder.h"

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Crypto/MobileHelperCrypto.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// The default salt of both RC4FilePass and Encrypted. A test stream opens because its FilePass
// stores the salt its bodies were encrypted under. A fixed value also gives the same keystream on
// each run.
constexpr uint8_t kSalt[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };

// A 54-byte RC4 FilePass body for the password and salt.
std::vector<uint8_t> RC4FilePass(const char16_t* password, const uint8_t* salt = kSalt)
{
    Ref<String> text = String::Create(password);
    RefPtr<MutableData> key = MobileHelperCrypto::GenerateEncryptionKey(text.get(), salt, 0);
    // The first 16 bytes are the verifier. The rest start as zeros and then take its MD5 hash.
    uint8_t both[32] = { 7, 7, 7, 7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2 };
    RefPtr<MutableData> hash = MobileHelperCrypto::Digest_MD5_Data(both, 16);
    std::memcpy(both + 16, hash->Bytes(), 16);
    // One RC4 call covers all 32 bytes, so the hash is encrypted with the keystream that follows
    // the verifier's. Starting the keystream afresh for the hash would give one that does not
    // check.
    MobileHelperCrypto::RC4InPlace(key->Bytes(), 16, 32, both, 0);
    // Three little-endian 16-bit values: type 1, then version 1.1. The salt follows at offset 6,
    // the verifier at 22 and the hash at 38, which makes 6 + 16 + 32 = 54 bytes. The tests below
    // patch and slice the body at these offsets.
    std::vector<uint8_t> body = { 1, 0, 1, 0, 1, 0 };
    body.insert(body.end(), salt, salt + 16);
    body.insert(body.end(), both, both + 32);
    return body;
}

// An RC4 CryptoAPI FilePass body: version 4.2, the header (CSP name of
// cspChars characters claimed), a salt of saltSize.
std::vector<uint8_t> CryptoAPIFilePass(uint32_t keySize = 128, uint32_t saltSize = 16, bool cutShort = false)
{
    std::vector<uint8_t> body = { 1, 0, 4, 0, 2, 0 };
    PutU32(body, 0x04); // flags
    // Built apart because its size is written before it: eight 32-bit values and a name of two
    // 16-bit units make 32 + 4 = 36 bytes.
    std::vector<uint8_t> header;
    for (uint32_t v : { 0x04u, 0u, 0x6801u, 0x8004u, keySize, 1u, 0u, 0u })
        PutU32(header, v);
    PutU16(header, 'C');
    PutU16(header, 0);
    PutU32(body, static_cast<uint32_t>(header.size()));
    body.insert(body.end(), header.begin(), header.end());
    PutU32(body, saltSize);
    // One loop writes the salt and the 16-byte verifier after it. A saltSize of 20 thus gives 36
    // bytes, so the body still agrees with the size it claims and the salt size itself is what
    // gets refused.
    for (uint32_t i = 0; i < saltSize + 16; ++i)
        body.push_back(static_cast<uint8_t>(i));
    PutU32(body, 20);
    for (uint32_t i = 0; i < 20; ++i)
        body.push_back(static_cast<uint8_t>(i));
    // With the default sizes the body is 110 bytes and the cut leaves 80. The verifier would end
    // at 86, so its last 6 bytes, the hash size and the hash are gone.
    if (cutShort)
        body.resize(body.size() - 30);
    return body;
}

// A workbook of one sheet with the globals' extra records before the
// BoundSheet8 (the FilePass among them), as a compound file.
std::vector<uint8_t> Stream(std::vector<Rec> extra, std::vector<Rec> sheet = { NumberRec(0, 0) })
{
    // The sheet's own records follow Dimensions0. With the default NumberRec(0, 0), A1 reads back
    // as 1, the value the test that opens protected workbooks expects.
    std::vector<Rec> inner { Dimensions0() };
    inner.insert(inner.end(), sheet.begin(), sheet.end());
    return BuildWorkbook(extra, { BoundSheetRec("S") }, {}, { SheetRecords(std::move(inner)) });
}

// Gives an empty vector when the compound file cannot be read or has no such stream. The bytes are
// copied out, so the result does not depend on the compound object, which goes out of scope on
// return.
std::vector<uint8_t> WorkbookStreamOf(const Data& file)
{
    RefPtr<CompoundFile> compound = CompoundFileHelper::ReadCompoundFileFromData(&file, nullptr);
    if (!compound)
        return {};
    uint32_t length = 0;
    const uint8_t* bytes = compound->GetStreamData(String::Create(u"\\Workbook").get(), &length);
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

// The stream with the bodies after its FilePass encrypted under the salt.
std::vector<uint8_t> Encrypted(std::vector<uint8_t> plain, const char16_t* password, const uint8_t* salt = kSalt)
{
    // EncryptXLSData works in place, so it gets a copy. The stream must already hold its FilePass,
    // made from this same password and salt, or the reader could not open the result.
    Ref<MutableData> data = MutableData::Create(std::span<const uint8_t>(plain));
    Ref<String> text = String::Create(password);
    // EXPECT and not ASSERT: the ASSERT macros of gtest return without a value, which does not
    // compile in a function that returns a vector.
    EXPECT_TRUE(XLSReaderWriter::EncryptXLSData(*data, salt, text.get()));
    return std::vector<uint8_t>(data->Bytes(), data->Bytes() + data->Length());
}

// The outcome of one open. The workbook is null when the file is refused, and the reason is empty
// when the error holds no string.
struct Read {
    RefPtr<Workbook> workbook;
    int32_t code;
    std::string reason;
};

Read Open(const Data& file, const char16_t* password, bool withUIInfo = true)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    // A null password leaves the UI info without one, which differs from setting an empty one: the
    // reader tries its default password in the first case and the empty text in the second. With
    // withUIInfo false the reader gets no UI info, whatever the password.
    if (password)
        uiInfo->SetPassword(String::Create(password));
    RefPtr<Workbook> workbook
        = XLSReaderWriter::WorkbookFromXLSData(&file, error.get(), withUIInfo ? uiInfo.get() : nullptr);
    String* reason = error->ErrorString();
    return { workbook, error->GetErrorCode(), reason ? reason->UTF8() : std::string() };
}

double A1(Workbook& workbook)
{
    RefPtr<Cell> cell = workbook.FindWorksheetByIndex(0)->GetCell(0, 0);
    // A missing cell gives -1, which cannot pass for the 1 or 42 that the tests look for.
    return cell ? cell->GetValueAsNumber(nullptr) : -1;
}

} // namespace

// Which bytes stay clear: every header, the records up to the FilePass,
// the bodies the format never encrypts, lbPlyPos; the rest changes, and
// decrypting gives the stream back.
TEST(XLSEncryption, TheClearPartsOfAnEncryptedStream)
{
    std::vector<uint8_t> filler(40);
    for (size_t i = 0; i < filler.size(); ++i)
        filler[i] = static_cast<uint8_t>(i * 7);
    struct Case {
        const char* name;
        Rec record;
        bool clear; // the body after the FilePass
    };
    const std::vector<Case> cases = {
        { "InterfaceHdr", { 0x00E1, { 0xB0, 0x04 } }, true },
        { "UsrExcl", { 0x0194, filler }, true },
        { "FileLock", { 0x0195, filler }, true },
        { "RRDInfo", { 0x0196, filler }, true },
        { "RRDHead", { 0x0138, filler }, true },
        { "CodePage", { 0x0042, { 0xE4, 0x04 } }, false },
        { "WriteAccess", { 0x005C, filler }, false },
    };
    // The 0x0086 record puts a body with content ahead of the FilePass, so the loop can check that
    // earlier bodies stay clear.
    std::vector<Rec> extra { { 0x0086, { 0, 0 } }, { 0x002F, RC4FilePass(u"pw") } };
    for (const Case& c : cases)
        extra.push_back(c.record);
    std::vector<uint8_t> plain = Stream(extra);
    std::vector<uint8_t> encrypted = Encrypted(plain, u"pw");
    ASSERT_EQ(encrypted.size(), plain.size());

    // Only the plain stream is parsed. Its offsets serve for both vectors, because encryption
    // changes neither the sizes nor the headers.
    std::vector<RecordRead> records = ReadSubstream(plain, 0);
    bool after = false;
    for (const RecordRead& record : records) {
        SCOPED_TRACE(record.number);
        // A record header is four bytes, a 16-bit number and a 16-bit length, so the single GetU32
        // below compares both.
        const size_t body = record.offset + 4;
        EXPECT_EQ(GetU32(encrypted, record.offset), GetU32(plain, record.offset)) << "header";
        auto same = [&](size_t from, size_t to) {
            return std::equal(plain.begin() + from, plain.begin() + to, encrypted.begin() + from);
        };
        if (!after) {
            EXPECT_TRUE(same(body, body + record.body.size())) << "before or at the FilePass";
            // Set after the comparison, so the FilePass body itself is still held to be clear. The
            // reader needs its salt and verifier before it can have a key.
            after = record.number == 0x002F;
            continue;
        }
        if (record.number == 0x0085) {
            EXPECT_TRUE(same(body, body + 4)) << "lbPlyPos";
            EXPECT_FALSE(same(body + 4, body + record.body.size()));
            continue;
        }
        // An empty body (EOF) is the same either way.
        bool clear = record.body.empty();
        // Records are matched by number. One with a body that no case marks as clear must come out
        // changed.
        for (const Case& c : cases)
            clear = clear || (c.record.number == record.number && c.clear);
        EXPECT_EQ(same(body, body + record.body.size()), clear);
    }
    // A BoundSheet8's lbPlyPos patched after encryption decrypts as patched.
    const size_t bound = ReadSubstream(plain, 0)[2 + cases.size() + 1].offset;
    ASSERT_EQ(GetU16(plain, bound), 0x0085);
    // The same bit is flipped in both vectors, so the patched plain stream is what decrypting must
    // give.
    encrypted[bound + 4] ^= 0x10;
    plain[bound + 4] ^= 0x10;
    Ref<String> password = String::Create(u"pw");
    // DecryptXLS works in place. The comparison after it takes in the whole stream: headers, clear
    // bodies and the sheet's records.
    ASSERT_TRUE(XLSReaderWriter::DecryptXLS(encrypted.data(), uint32_t(encrypted.size()), kSalt, password.get()));
    EXPECT_EQ(encrypted, plain);
}

// Copies stop at the buffer's end and a BoundSheet8 shorter than its
// lbPlyPos copies nothing.
TEST(XLSEncryption, CopiesStayInsideTheBuffer)
{
    std::vector<uint8_t> stream;
    // The FilePass fills offsets 0 to 57, the short BoundSheet8 58 to 63, and the last record
    // starts at 64. After the cut its body runs from 68 to 72.
    Append(stream, { 0x002F, RC4FilePass(u"pw") });
    Append(stream, { 0x0085, { 1, 2 } });
    Append(stream, { 0x0042, { 1, 2, 3, 4, 5, 6, 7, 8 } });
    // Its length says 8 bytes: 5 remain.
    stream.resize(stream.size() - 3);
    // None of the bodies checked below contains 0xAA, so a byte that still has this value was not
    // written.
    std::vector<uint8_t> to(stream.size(), 0xAA);
    XLSReaderWriter::CopyXLSDataToBuffer(stream.data(), 0, uint32_t(stream.size()), stream.data(), 0, to.data(), 0);
    const size_t short_ = 4 + 54;
    EXPECT_EQ(to[short_ + 4], 0xAA);
    EXPECT_EQ(to[short_ + 5], 0xAA);
    const size_t cut = short_ + 6;
    // Runs over offsets 68 to 72. The five bytes that remain are copied although the header claims
    // eight.
    for (size_t i = cut + 4; i < stream.size(); ++i)
        EXPECT_EQ(to[i], stream[i]) << i;
    // A length below a header walks nothing.
    XLSReaderWriter::CopyXLSDataToBuffer(stream.data(), 0, 3, stream.data(), 0, to.data(), 0);
}

// Where a save's FilePass goes, and that a null password removes it.
TEST(XLSEncryption, TheFilePassGoesAfterWriteProtectElseAfterTheBOF)
{
    struct Case {
        const char* name;
        std::vector<Rec> globals;
        int32_t at;
    };
    // Indexes count the BOF as 0. Without a 0x0086 record the FilePass takes index 1, ahead of
    // 0x0042. With 0x0042 at 1 and 0x0086 at 2 it goes to 3.
    const std::vector<Case> cases = {
        { "no WriteProtect", { { 0x0042, { 0xE4, 0x04 } } }, 1 },
        { "WriteProtect", { { 0x0042, { 0xE4, 0x04 } }, { 0x0086, {} } }, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<XLSDocument> document = XLSDocument::Create();
        ASSERT_TRUE(document->ReadWorkbookStream(Stream(c.globals)));
        // SetPassword draws the salt and hands it back here. It must be the one stored in the
        // FilePass, since the bodies have to be encrypted under it.
        RefPtr<MutableData> salt;
        Ref<String> password = String::Create(u"new");
        ASSERT_TRUE(document->SetPassword(password.get(), salt));
        ASSERT_TRUE(salt);
        XLSGlobalSubstream* globals = document->GetGlobalSubstream();
        EXPECT_EQ(globals->GetRecordIndex(0x002F), c.at);
        const std::vector<uint8_t>& body = globals->GetRecordAt(uint32_t(c.at))->GetRawData();
        ASSERT_EQ(body.size(), 54u);
        EXPECT_TRUE(std::equal(body.begin() + 6, body.begin() + 22, salt->Bytes()));
        EXPECT_TRUE(MobileHelperCrypto::CheckPasswordWithStandardEncryption(
            password.get(), body.data() + 6, body.data() + 22, body.data() + 38));
        // A second password replaces it; null removes it.
        RefPtr<MutableData> second;
        // The password is the same as before, so the different salt shows that a new one is drawn
        // on each call.
        ASSERT_TRUE(document->SetPassword(password.get(), second));
        EXPECT_EQ(globals->GetNumRecords(0x002F), 1u);
        EXPECT_NE(std::memcmp(second->Bytes(), salt->Bytes(), 16), 0);
        // Removal counts as success and also clears the salt pointer, which still held the salt of
        // the previous call.
        ASSERT_TRUE(document->SetPassword(nullptr, second));
        EXPECT_FALSE(second);
        EXPECT_EQ(globals->GetRecordIndex(0x002F), -1);
    }
}

// The code each FilePass answers with each password.
TEST(XLSEncryption, TheCodesOfEachFilePassAndPassword)
{
    // The password tried when UI info is given but holds no password.
    const char16_t* kDefault = u"VelvetSweatshop";
    struct Case {
        const char* name;
        std::vector<uint8_t> filePass;
        uint16_t vers;
        const char16_t* password; // null: none given
        bool uiInfo;
        int32_t code;
        const char* reason;
    };
    const std::vector<uint8_t> xor_ = { 0, 0, 0x34, 0x12, 0x78, 0x56 };
    std::vector<uint8_t> shortRC4 = RC4FilePass(u"pw");
    // 38 bytes keep the type, version, salt and verifier and lose the 16-byte hash.
    shortRC4.resize(38);
    std::vector<uint8_t> unknown = RC4FilePass(u"pw");
    // Bytes 2 and 4 are the low bytes of the two version numbers, so this reads as 4.4 while the
    // type stays 1.
    unknown[2] = 4;
    unknown[4] = 4;
    std::vector<uint8_t> type2 = RC4FilePass(u"pw");
    type2[0] = 2;
    // The rows fix an order of checks. An unknown version answers 0x8001 even without a password,
    // so the format is judged first. A well-formed CryptoAPI body without a password answers
    // 0x8000, and with one 0x8003. Missing UI info answers 0x8003 although the default password
    // would have opened that body.
    const std::vector<Case> cases = {
        { "right password", RC4FilePass(u"pw"), 0x0600, u"pw", true, 0, "" },
        { "wrong password", RC4FilePass(u"pw"), 0x0600, u"Pw", true, 0x8002, "wrong password" },
        { "empty password, tried as given", RC4FilePass(kDefault), 0x0600, u"", true, 0x8002, "wrong password" },
        { "no password, the default opens", RC4FilePass(kDefault), 0x0600, nullptr, true, 0, "" },
        { "no password, the default fails", RC4FilePass(u"pw"), 0x0600, nullptr, true, 0x8000, "password required" },
        { "no UI info", RC4FilePass(kDefault), 0x0600, nullptr, false, 0x8003, "no password" },
        { "XOR with a password", xor_, 0x0600, u"pw", true, 0x8001, "XOR obfuscation" },
        { "XOR without one", xor_, 0x0600, nullptr, true, 0x8001, "XOR obfuscation" },
        { "before BIFF8", RC4FilePass(u"pw"), 0x0500, u"pw", true, 0x8001, "XOR obfuscation" },
        { "CryptoAPI with a password", CryptoAPIFilePass(), 0x0600, u"pw", true, 0x8003, "RC4 CryptoAPI" },
        { "CryptoAPI without one", CryptoAPIFilePass(), 0x0600, nullptr, true, 0x8000, "password required" },
        { "CryptoAPI cut short", CryptoAPIFilePass(128, 16, true), 0x0600, u"pw", true, 0x8001, "header 4.2" },
        { "CryptoAPI salt of 20", CryptoAPIFilePass(128, 20), 0x0600, u"pw", true, 0x8001, "header 4.2" },
        { "CryptoAPI KeySize 0", CryptoAPIFilePass(0), 0x0600, u"pw", true, 0x8001, "header 4.2" },
        { "CryptoAPI KeySize 256", CryptoAPIFilePass(256), 0x0600, u"pw", true, 0x8001, "header 4.2" },
        { "unknown version", unknown, 0x0600, u"pw", true, 0x8001, "unknown encryption header 4.4" },
        { "unknown version, no password", unknown, 0x0600, nullptr, true, 0x8001, "4.4" },
        { "unknown type", type2, 0x0600, u"pw", true, 0x8001, "encryption type 2" },
        { "RC4 body of 38 bytes", shortRC4, 0x0600, u"pw", true, 0x8001, "38 bytes" },
        { "empty body", {}, 0x0600, u"pw", true, 0x8001, "0 bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ErrorOb> error = ErrorOb::Create();
        Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
        if (c.password)
            uiInfo->SetPassword(String::Create(c.password));
        RefPtr<MutableData> salt;
        const bool opened = XLSReaderWriter::HandleFilePass(c.uiInfo ? uiInfo.get() : nullptr, c.vers,
            c.filePass.data(), uint32_t(c.filePass.size()), error.get(), salt);
        EXPECT_EQ(opened, c.code == 0);
        EXPECT_EQ(error->GetErrorCode(), c.code);
        // The salt is handed out only on success, so a caller cannot go on to decrypt with the
        // salt of a refused FilePass.
        EXPECT_EQ(static_cast<bool>(salt), opened);
        // Several refusals share 0x8001, so part of the message is compared too. Each refused case
        // must set an error string, as it is dereferenced here.
        if (c.code) {
            EXPECT_NE(error->ErrorString()->UTF8().find(c.reason), std::string::npos) << error->ErrorString()->UTF8();
        }
        // The default that opened the body is left in the UI info, which is also where
        // WorkbookToXLSData takes the password of a save from.
        if (opened && !c.password) {
            EXPECT_EQ(uiInfo->GetPassword()->View(), kDefault);
        }
    }
}

// A protected workbook opens with its password only, a wrong password
// stops before any record is read, and a second FilePass is refused.
TEST(XLSEncryption, ProtectedWorkbooksOpenWithTheirPassword)
{
    std::vector<uint8_t> plain = Stream({ { 0x002F, RC4FilePass(u"pw") } });
    Ref<Data> file = CompoundFileOf(Encrypted(plain, u"pw"));
    Read right = Open(*file, u"pw");
    ASSERT_TRUE(right.workbook) << right.reason;
    EXPECT_EQ(A1(*right.workbook), 1.0);
    EXPECT_TRUE(XLSReaderWriter::IsEncrypted(*right.workbook));
    Read wrong = Open(*file, u"nope");
    EXPECT_FALSE(wrong.workbook);
    EXPECT_EQ(wrong.code, 0x8002);
    // UI info without a password means the default is tried and fails, which asks for a password.
    // Without UI info the answer is a different code.
    EXPECT_EQ(Open(*file, nullptr).code, 0x8000);
    EXPECT_EQ(Open(*file, nullptr, false).code, 0x8003);

    std::vector<uint8_t> twice = Stream({ { 0x002F, RC4FilePass(u"pw") }, { 0x002F, RC4FilePass(u"pw") } });
    Read second = Open(*CompoundFileOf(Encrypted(twice, u"pw")), u"pw");
    EXPECT_FALSE(second.workbook);
    EXPECT_EQ(second.code, 0x8001);
    // The text is checked because 0x8001 alone would also fit an unsupported or damaged FilePass.
    EXPECT_NE(second.reason.find("second FilePass"), std::string::npos);
    // One inside a sheet substream is a second one too.
    std::vector<uint8_t> inSheet
        = Stream({ { 0x002F, RC4FilePass(u"pw") } }, { NumberRec(0, 0), { 0x002F, RC4FilePass(u"pw") } });
    EXPECT_EQ(Open(*CompoundFileOf(Encrypted(inSheet, u"pw")), u"pw").code, 0x8001);
}

// Saves: the workbook's password with a fresh salt each time; a save given
// no password writes it plain; decrypted and re-encrypted files round-trip.
TEST(XLSEncryption, SavesEncryptWithAFreshSaltEachTime)
{
    Ref<Data> file = CompoundFileOf(Encrypted(Stream({ { 0x002F, RC4FilePass(u"pw") } }), u"pw"));
    Ref<OfficeUIInfo> uiInfo = OfficeUIInfo::Create();
    uiInfo->SetPassword(String::Create(u"pw"));
    Ref<ErrorOb> error = ErrorOb::Create();
    RefPtr<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSData(file.get(), error.get(), uiInfo.get());
    ASSERT_TRUE(workbook);
    // The edit replaces the 1 in A1, so a 42 read back proves that the saved file holds the edited
    // workbook and not the bytes it was opened from.
    workbook->FindWorksheetByIndex(0)->SetCellValue(0, 0, KSTR("42"), nullptr);
    std::vector<std::vector<uint8_t>> salts;
    for (int i = 0; i < 2; ++i) {
        RefPtr<Data> saved = XLSReaderWriter::WorkbookToXLSData(*workbook, uiInfo.get(), error.get());
        ASSERT_TRUE(saved);
        std::vector<uint8_t> stream = WorkbookStreamOf(*saved);
        // Guards the fixed offsets below: the BOF takes 20 bytes and the FilePass 4 + 54, so it
        // ends at 78.
        ASSERT_GT(stream.size(), 80u);
        ASSERT_EQ(GetU16(stream, 20), 0x002F);
        // The FilePass body starts at 20 + 4 = 24 and its salt 6 bytes later, at 30 to 45.
        salts.emplace_back(stream.begin() + 30, stream.begin() + 46);
        Read again = Open(*saved, u"pw");
        ASSERT_TRUE(again.workbook) << again.reason;
        EXPECT_EQ(A1(*again.workbook), 42.0);
        EXPECT_EQ(Open(*saved, u"wrong").code, 0x8002);
    }
    EXPECT_NE(salts[0], salts[1]);

    // No password: written in the clear, without FilePass.
    RefPtr<Data> clear = XLSReaderWriter::WorkbookToXLSData(*workbook, nullptr, error.get());
    ASSERT_TRUE(clear);
    Read plain = Open(*clear, nullptr);
    ASSERT_TRUE(plain.workbook) << plain.reason;
    EXPECT_FALSE(XLSReaderWriter::IsEncrypted(*plain.workbook));
    EXPECT_EQ(A1(*plain.workbook), 42.0);

    // Decrypted to a plain file, then protected again.
    Ref<OfficeUIInfo> asked = OfficeUIInfo::Create();
    asked->SetPassword(String::Create(u"pw"));
    // Works on the original file, not on the edited workbook, and needs the password in the UI
    // info.
    RefPtr<Data> decrypted = XLSReaderWriter::DecryptXLSFileData(file.get(), asked.get(), error.get());
    ASSERT_TRUE(decrypted);
    std::vector<uint8_t> stream = WorkbookStreamOf(*decrypted);
    EXPECT_EQ(XLSDocument::Create()->ReadWorkbookStream(stream), true);
    // The FilePass was the one record between the BOF and the BoundSheet8, so taking it out moves
    // the BoundSheet8 up to offset 20.
    EXPECT_EQ(GetU16(stream, 20), 0x0085) << "the FilePass record is gone";
    bool notEncrypted = false;
    // A plain file gives null like a failure does. The flag lets a caller tell the two apart.
    EXPECT_FALSE(XLSReaderWriter::DecryptXLSFileData(decrypted.get(), asked.get(), error.get(), &notEncrypted));
    EXPECT_TRUE(notEncrypted);
    Ref<String> other = String::Create(u"other");
    RefPtr<Data> protectedAgain = XLSReaderWriter::EncryptXLSFileData(decrypted.get(), other.get(), error.get());
    ASSERT_TRUE(protectedAgain);
    EXPECT_TRUE(Open(*protectedAgain, u"other").workbook);
    // A file that is already protected is refused, even with its own password, so changing a
    // password this way means decrypting first.
    EXPECT_FALSE(XLSReaderWriter::EncryptXLSFileData(protectedAgain.get(), other.get(), error.get()));
}
