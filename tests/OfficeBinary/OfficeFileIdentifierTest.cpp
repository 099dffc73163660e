// Identifying files: every corpus file against the kind and scheme its
// manifest row gives, and hand-built packages, compound files and text for
// each way the identity is decided, damaged or hostile ones included.

#include "OffCryptoTestSupport.h"

#include "Base/CountingInputStream.h"

#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipFile.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Engine/Base/Zip/ZippedFile.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"
#include "Engine/OfficeBinary/OfficeFileLimits.h"
#include "Engine/OfficeBinary/Version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>

using namespace kelmo;
using namespace kelmo::test;

namespace {

bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Rows whose bytes are not what the format column (the file's extension)
// says, with what they are.
const std::map<std::string, OfficeFileKind> kNotWhatTheirNameSays = {
    // A Word document in a compound file, named .docm.
    { "poi/document/cpansearch.perl.org_src_tobyink_acme-rundoc-0.001_word-lib_hello_world.docm", OfficeFileKind::DOC },
    // A workbook ("Book" and "Workbook" streams) named .doc.
    { "poi/hpsf/TestRobert_Flaherty.doc", OfficeFileKind::XLS },
    // A ZIP without entries.
    { "poi/openxml4j/invalid.xlsx", OfficeFileKind::OtherPackage },
    // An older presentation format: a "PP40" stream, no "PowerPoint Document".
    { "poi/slideshow/pp40only.ppt", OfficeFileKind::OtherCompoundFile },
    // Cut off inside the central directory.
    { "poi/document/truncated62886.docx", OfficeFileKind::Unknown },
    // Its FAT names sectors past the end of the file.
    { "poi/poifs/ReferencesInvalidSectors.mpp", OfficeFileKind::Unknown },
};

// The kind the row's format and notes call for.
OfficeFileKind ExpectedKind(const ManifestRow& row)
{
    // The path table is asked first, so a listed row overrides its own encryption, notes and
    // format columns. For poi/openxml4j/invalid.xlsx the format column alone would give XLSX, but
    // the entry makes the expected kind OtherPackage.
    if (auto found = kNotWhatTheirNameSays.find(row.path); found != kNotWhatTheirNameSays.end())
        return found->second;
    // An Agile or Standard row hides its document inside an encrypted compound file, so the
    // extension cannot be confirmed from outside. Rows with RC4 or XOR fall through to the format
    // table, because a protected DOC or XLS keeps its own streams and is still recognised as such.
    if (row.encrypted && (row.scheme == "Agile" || row.scheme == "Standard"))
        return OfficeFileKind::EncryptedPackage;
    // This must come before the format lookup. The extension of such a row names a format that its
    // bytes do not have.
    if (Contains(row.notes, "not an OLE2 file"))
        return OfficeFileKind::Unknown;
    // The keys are compared exactly, in lower case. An extension missing here makes the expected
    // kind Unknown, so a corpus file of a new format needs an entry or its row fails as soon as it
    // is identified properly.
    static const std::map<std::string, OfficeFileKind> kByFormat = {
        { "docx", OfficeFileKind::DOCX },
        { "xlsx", OfficeFileKind::XLSX },
        { "pptx", OfficeFileKind::PPTX },
        { "doc", OfficeFileKind::DOC },
        { "xls", OfficeFileKind::XLS },
        { "ppt", OfficeFileKind::PPT },
        { "ole2", OfficeFileKind::OtherCompoundFile },
        { "csv", OfficeFileKind::CSV },
        { "txt", OfficeFileKind::Text },
        { "emf", OfficeFileKind::Unknown },
        { "wmf", OfficeFileKind::Unknown },
    };
    auto found = kByFormat.find(row.format);
    return found == kByFormat.end() ? OfficeFileKind::Unknown : found->second;
}

OfficeFileProtection ExpectedProtection(const ManifestRow& row)
{
    // A row without encryption expects None whatever its scheme column holds.
    if (!row.encrypted)
        return OfficeFileProtection::None;
    // The keys must match the manifest's scheme spelling letter for letter. An encrypted row whose
    // scheme is not listed expects Unknown, which differs from None: the file is protected, but by
    // something that has no name here.
    static const std::map<std::string, OfficeFileProtection> kByScheme = {
        { "Agile", OfficeFileProtection::Agile },
        { "Standard", OfficeFileProtection::Standard },
        { "RC4", OfficeFileProtection::RC4 },
        { "RC4 CryptoAPI", OfficeFileProtection::RC4CryptoAPI },
        { "XOR obfuscation", OfficeFileProtection::XORObfuscation },
    };
    auto found = kByScheme.find(row.scheme);
    return found == kByScheme.end() ? OfficeFileProtection::Unknown : found->second;
}

std::string Describe(const OfficeFileIdentity& identity)
{
    return std::string(OfficeFileIdentity::DescribeKind(identity.GetKind())) + " / "
        + OfficeFileIdentity::DescribeProtection(identity.GetProtection());
}

Ref<OfficeFileIdentity> Identify(std::vector<uint8_t> bytes, const char16_t* name = nullptr)
{
    // Without a name a null string is passed on, so the bytes alone must decide the kind. This
    // matters mostly for text, where the extension separates CSV from Text.
    RefPtr<String> fileName = name ? RefPtr<String>(String::Create(name)) : nullptr;
    return OfficeFileIdentifier::IdentifyData(Data::Create(std::move(bytes)), fileName.get());
}

std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    // Low byte first, the order of the binary formats built below: 0x0809 is written as 09 08. The
    // casts drop the higher bits on purpose.
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    // The low half goes first to keep the whole value little-endian: 0xF3D1C4DF is written as DF
    // C4 D1 F3.
    Put16(out, uint16_t(value));
    Put16(out, uint16_t(value >> 16));
}

// A compound file written to bytes by the engine's writer.
std::vector<uint8_t> CompoundBytes(const std::vector<StreamEntry>& streams)
{
    Ref<CompoundFile> file = MakeCompoundFile(streams);
    RefPtr<Data> written = CompoundFileHelper::WriteCompoundFileToData(*file);
    // An EXPECT is used because the fatal ASSERT macros need a function returning void. After a
    // failure the function goes on and returns an empty vector, so a caller that indexes or cuts
    // the result must allow for that.
    EXPECT_TRUE(written);
    return written ? std::vector<uint8_t>(written->Span().begin(), written->Span().end()) : std::vector<uint8_t>();
}

// A ZIP package of the named parts, written by the engine's writer.
std::vector<uint8_t> PackageBytes(const std::vector<std::pair<std::u16string, std::string>>& parts)
{
    // Entries are added in the order given and names are not checked for duplicates. A test can
    // therefore decide which part comes first, and an empty list gives a package without entries.
    Ref<MutableArray> entries = MutableArray::Create();
    for (const auto& [name, text] : parts) {
        Ref<String> path = String::Create(name);
        std::vector<uint8_t> bytes = Bytes(text);
        RefPtr<ZippedFile> entry = ZipHelper::CreateZippedFile(path.get(), bytes, true);
        EXPECT_TRUE(entry);
        entries->Add(entry.get());
    }
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
    EXPECT_TRUE(ZipHelper::WriteZipFileToStream(out.get(), entries.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    // The bytes are copied into a vector so that the result does not depend on the stream, which
    // is released when this function returns.
    return std::vector<uint8_t>(bytes, bytes + count);
}

// Content types for the main part of a package. The tests expect the spreadsheet template to count
// as XLSX and the macro-enabled slideshow as PPTM, while the binary workbook type is reported as
// found but leaves the kind at OtherPackage.
const std::string kWordMain = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
const std::string kWordMacro = "application/vnd.ms-word.document.macroEnabled.main+xml";
const std::string kSheetTemplate = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
const std::string kSheetBinary = "application/vnd.ms-excel.sheet.binary.macroEnabled.main";
const std::string kShowMacro = "application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml";
const std::string kOfficeDocument
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

std::string ContentTypes(const std::string& body)
{
    // Only the rels extension gets a Default here. A part ending in .xml therefore has a type only
    // if the body brings an Override for it, and with an empty body no main part can be found.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        + body + "</Types>";
}

std::string Relationships(const std::string& type, const std::string& target)
{
    // The core-properties relationship stands before the one asked for, so a reader that took the
    // first entry without looking at its type would end up at docProps/core.xml. The target is
    // inserted as given, which lets a test use relative, absolute and dotted forms.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/"
           "metadata/core-properties\" Target=\"docProps/core.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\""
        + type + "\" Target=\"" + target + "\"/></Relationships>";
}

std::string Override(const std::string& part, const std::string& type)
{
    // Both values are inserted without XML escaping, so they must not contain quotes, ampersands
    // or angle brackets. Part names are given with their leading slash.
    return "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\"/>";
}

// The XLS workbook stream: BOF of the given version, the records given,
// EOF.
std::vector<uint8_t> Workbook(
    uint16_t biffVersion, const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& records)
{
    std::vector<uint8_t> out;
    // Each record is a 16-bit type, a 16-bit body length and the body. This is the BOF record; it
    // has to be first because its version tells how a later FILEPASS is laid out.
    Put16(out, 0x0809);
    Put16(out, 16);
    Put16(out, biffVersion);
    Put16(out, 0x0005); // workbook globals
    // The declared 16 bytes are the version (2), the substream type (2) and these 12 zeros. BOF
    // takes 20 bytes with its record header, so a workbook without further records is 24 bytes
    // long once EOF is added.
    out.resize(out.size() + 12);
    for (const auto& [type, body] : records) {
        Put16(out, type);
        // The length field has 16 bits, so a body must stay below 65536 bytes or the record would
        // declare less than it holds.
        Put16(out, uint16_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    // EOF has no body and takes exactly 4 bytes. The workbook test relies on this when it cuts off
    // the last 4 bytes to put another record there.
    Put16(out, 0x000A);
    Put16(out, 0);
    return out;
}

// An RC4 header (1.1: salt, verifier, verifier hash) or the start of one of
// another version.
std::vector<uint8_t> RC4Header(uint16_t major, uint16_t minor, size_t length = 52)
{
    std::vector<uint8_t> out;
    // The version takes the first 4 bytes. The default length of 52 is those 4 plus three fields
    // of 16 bytes each: salt, verifier and verifier hash.
    Put16(out, major);
    Put16(out, minor);
    // The filler is fixed and depends on the position, so runs are repeatable: byte 4 is 28, byte
    // 5 is 35, and so on modulo 256. It is not made from a password, so tests with this header ask
    // whether one is needed, not whether one fits.
    for (size_t i = out.size(); i < length; ++i)
        out.push_back(uint8_t(i * 7));
    // The loop already reaches any length of 4 or more. For a smaller length it does not run, and
    // this cuts the version itself short.
    out.resize(length);
    return out;
}

// A whole RC4 CryptoAPI header (4.2) as written by the engine.
std::vector<uint8_t> CryptoAPIHeader()
{
    // Going through the engine's own header class keeps the layout and size out of this test.
    // Callers take the length from the returned vector instead of assuming a number.
    Ref<RC4_CryptoAPI_Encryption_Header> header = RC4_CryptoAPI_Encryption_Header::Create();
    // Salt and encrypted verifier take 16 bytes each and the encrypted hash 20, the length of a
    // SHA-1 digest. The contents are filler, enough for the header to be read back but not tied to
    // any password.
    header->EncryptionVerifier_.Salt.assign(16, 0x11);
    header->EncryptionVerifier_.EncryptedVerifier.assign(16, 0x22);
    header->EncryptionVerifier_.EncryptedVerifierHash.assign(20, 0x33);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
    EXPECT_TRUE(header->WriteToStream(*out));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return std::vector<uint8_t>(bytes, bytes + count);
}

std::vector<uint8_t> FilePass(uint16_t type, const std::vector<uint8_t>& header)
{
    // The body of a BIFF8 FILEPASS record: a 16-bit type, then the header. The header's version
    // therefore starts at offset 2, and type 1 with the default RC4 header gives 54 bytes.
    std::vector<uint8_t> body;
    Put16(body, type);
    body.insert(body.end(), header.begin(), header.end());
    return body;
}

// A WordDocument stream whose FIB base has these flags and lKey.
std::vector<uint8_t> WordDocument(uint16_t flags, uint32_t lKey, size_t length = 1024)
{
    // The field order fixes the offsets: wIdent at 0, nFib at 2, lid at 6, flags at 10, nFibBack
    // at 12 and lKey at 14 to 17. Inserting or dropping a field would move the flags and lKey, and
    // the test would then check other bytes than it means to.
    std::vector<uint8_t> out;
    Put16(out, 0xA5EC); // wIdent
    Put16(out, 0x00C1); // nFib
    Put16(out, 0);
    Put16(out, 0x0409); // lid
    Put16(out, 0);
    Put16(out, flags);
    Put16(out, 0x00BF); // nFibBack
    Put32(out, lKey);
    // This pads with zeros or cuts, depending on the length. With 31 the flags and lKey are still
    // there, but the stream is one byte short of the 32-byte FIB base.
    out.resize(length);
    return out;
}

// The Current User stream: a CurrentUserAtom with that header token.
std::vector<uint8_t> CurrentUser(uint32_t token)
{
    // An 8-byte record header comes first: version and instance 0, type 0x0FF6, length 24. The
    // body begins with its size field 0x14, which puts the token at offsets 12 to 15 of the
    // stream.
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 0x0FF6);
    Put32(out, 24);
    Put32(out, 0x14);
    Put32(out, token);
    // The record header of 8 bytes and the declared body of 24 make 32. What follows the token
    // stays zero.
    out.resize(32);
    return out;
}

} // namespace

TEST(OfficeFileIdentifier, EveryCorpusFileIsWhatItsManifestSays)
{
    // The rows come from the manifest, so corpus files are added there and not here. Without a
    // corpus the test is skipped rather than failed, and the tests on hand-built bytes still run.
    std::vector<ManifestRow> rows = ManifestRows();
    if (rows.empty())
        GTEST_SKIP() << "corpus not found";
    // Files are counted by the kind found, not the kind expected. A kind that was never found
    // reads as 0 through operator[] in the closing loop and fails there, so a shrunken corpus does
    // not pass unnoticed.
    std::map<OfficeFileKind, int> seen;
    // Password checks happen only under several conditions, so they are counted. The closing check
    // wants at least 4, two schemes in two formats; without it a condition that stopped holding
    // would silently drop the checks.
    int passwordsChecked = 0;
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row.path);
        // The file is identified by its path, not from loaded bytes, so its extension is
        // available. The csv rows depend on that.
        Ref<String> path = String::CreateFromUTF8Lossy(CorpusDir() + "/" + row.path);
        RefPtr<OfficeFileIdentity> identity = OfficeFileIdentifier::IdentifyFile(path.get());
        // A null result means the file could not be read at all. Being fatal, this ends the test
        // at that row, because the lines below dereference the identity.
        ASSERT_TRUE(identity);
        OfficeFileKind kind = ExpectedKind(row);
        OfficeFileProtection protection = ExpectedProtection(row);
        // Packages that name one part twice are malformed and refused as such.
        bool fuzzed = Contains(row.notes, "fuzzed") || row.path == "poi/spreadsheet/duplicate-filename.xlsx";
        // Unknown alone is not enough for an Unknown row. If the bytes were recognised as a ZIP or
        // compound file, a failure text must say why it went no further; only input without a
        // container may be Unknown without a reason.
        bool asExpected = identity->GetKind() == kind && identity->GetProtection() == protection
            && (kind != OfficeFileKind::Unknown || identity->GetContainer() == OfficeFileContainer::None
                || identity->GetFailure());
        // A damaged container may fail to open; it may not pass for
        // another kind.
        bool refused = identity->GetKind() == OfficeFileKind::Unknown && identity->GetFailure();
        // An ordinary row has to match exactly. A fuzzed row may either match or be refused with a
        // reason, but being identified as a different known kind fails for both.
        if (!(asExpected || (fuzzed && refused)))
            ADD_FAILURE() << "identified as " << Describe(*identity) << ", manifest says "
                          << OfficeFileIdentity::DescribeKind(kind) << " / "
                          << OfficeFileIdentity::DescribeProtection(protection) << " "
                          << (identity->GetFailure() ? identity->GetFailure() : "");
        seen[identity->GetKind()]++;
        // The corpus' binary passwords open what they protect, and only they.
        if (asExpected && !fuzzed && !row.password.empty() && kind != OfficeFileKind::EncryptedPackage
            && identity->CheckEncryption() == OffCryptoCheck::PasswordNeeded) {
            // The wrong password is the right one with an x added, so it differs for every row.
            // Rows reach this point only if CheckEncryption asks for a password, which leaves out
            // protection that is recognised but cannot be opened, such as XOR.
            Ref<String> password = Password(row.password);
            Ref<String> wrong = Password(row.password + "x");
            EXPECT_EQ(identity->CheckPassword(password.get()), OffCryptoCheck::PasswordCorrect);
            EXPECT_EQ(identity->CheckPassword(wrong.get()), OffCryptoCheck::WrongPassword);
            ++passwordsChecked;
        }
    }
    // RC4 and RC4 CryptoAPI, in DOC and XLS.
    EXPECT_GE(passwordsChecked, 4);
    // The corpus holds every kind it is used for here.
    for (OfficeFileKind kind : { OfficeFileKind::DOCX, OfficeFileKind::XLSX, OfficeFileKind::PPTX, OfficeFileKind::DOC,
             OfficeFileKind::XLS, OfficeFileKind::PPT, OfficeFileKind::EncryptedPackage,
             OfficeFileKind::OtherCompoundFile, OfficeFileKind::CSV, OfficeFileKind::Text })
        EXPECT_GT(seen[kind], 0) << OfficeFileIdentity::DescribeKind(kind);
}

TEST(OfficeFileIdentifier, VersionsAreClassifiedOnce)
{
    struct Case {
        uint16_t major;
        uint16_t minor;
        EncryptionVersionKind kind;
    };
    // Both numbers count. Minor 2 means CryptoAPI only with major 2, 3 or 4, minor 3 means
    // Extensible only with 3 or 4, and 1.1 and 4.4 stand alone. The Unknown rows are close
    // neighbours such as 2.3 and 4.5. The last has 2 in the low byte of its major number, so
    // comparing only 8 bits would take it for 2.2.
    const Case cases[] = {
        { 1, 1, EncryptionVersionKind::RC4 },
        { 2, 2, EncryptionVersionKind::CryptoAPI },
        { 3, 2, EncryptionVersionKind::CryptoAPI },
        { 4, 2, EncryptionVersionKind::CryptoAPI },
        { 3, 3, EncryptionVersionKind::Extensible },
        { 4, 3, EncryptionVersionKind::Extensible },
        { 4, 4, EncryptionVersionKind::Agile },
        { 0, 0, EncryptionVersionKind::Unknown },
        { 1, 2, EncryptionVersionKind::Unknown },
        { 2, 1, EncryptionVersionKind::Unknown },
        { 2, 3, EncryptionVersionKind::Unknown },
        { 2, 4, EncryptionVersionKind::Unknown },
        { 5, 2, EncryptionVersionKind::Unknown },
        { 4, 5, EncryptionVersionKind::Unknown },
        { 0x0102, 0x0002, EncryptionVersionKind::Unknown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        EXPECT_EQ(Version(c.major, c.minor).ClassifyEncryptionVersion(), c.kind);
    }
}

TEST(OfficeFileIdentifier, TextIsWhatIsLeft)
{
    // The name is part of the input because two cases may hold the same bytes and differ only in
    // it.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char16_t* name;
        OfficeFileKind kind;
    };
    // The text "a,b" and a line feed in UTF-16, low byte first, after the mark FF FE. Half of its
    // bytes after the mark are zero, which would rule out text if the mark were not looked at
    // first.
    std::vector<uint8_t> utf16 = { 0xFF, 0xFE, 'a', 0, ',', 0, 'b', 0, '\n', 0 };
    // Given the name x.csv below. The zeros must outweigh the extension: a name only chooses
    // between CSV and Text once the bytes count as text.
    std::vector<uint8_t> binary = { 0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 1, 2 };
    // Three control characters in 200 bytes are 1.5 percent and make the input Unknown, while the
    // single one in the next vector is 0.5 percent and is tolerated. The limit lies between the
    // two, and these cases hold it there.
    std::vector<uint8_t> controls = Bytes(std::string(200, 'a'));
    controls[10] = 0x01;
    controls[20] = 0x02;
    controls[30] = 0x1F;
    std::vector<uint8_t> oneControl = Bytes(std::string(200, 'a'));
    oneControl[10] = 0x07;
    // The 0xE9 followed by a tab is not valid UTF-8, so this passes only if plain 8-bit text is
    // accepted. Tab, form feed, 0x1A and line ends must not count as stray controls: in 9 bytes
    // even one would be 11 percent.
    std::vector<uint8_t> latin1 = { 'c', 'a', 'f', 0xE9, '\t', 0x0C, 0x1A, '\r', '\n' };
    // Past the sample, zeros do not count: the decision is the start's.
    std::vector<uint8_t> longText = Bytes(std::string(OfficeFileLimits::kTextSampleLength, 'x'));
    // This zero has the index kTextSampleLength, the first position after the sample, so the case
    // also fails if the sample reaches one byte too far.
    longText.push_back(0);
    // Only the last extension counts and its case does not: table.CSV is CSV but table.csv.txt is
    // Text. Empty input is Text, since nothing in it speaks against that.
    const Case cases[] = {
        { "csv by name", Bytes("a,b\n1,2\n"), u"table.CSV", OfficeFileKind::CSV },
        { "text by name", Bytes("a,b\n1,2\n"), u"table.txt", OfficeFileKind::Text },
        { "text without a name", Bytes("a,b\n1,2\n"), nullptr, OfficeFileKind::Text },
        { "csv as part of the name", Bytes("a,b\n"), u"table.csv.txt", OfficeFileKind::Text },
        { "empty", {}, nullptr, OfficeFileKind::Text },
        { "UTF-16 with its mark", utf16, u"x.csv", OfficeFileKind::CSV },
        { "UTF-8 with its mark", { 0xEF, 0xBB, 0xBF, 'h', 'i' }, nullptr, OfficeFileKind::Text },
        { "8-bit text and text controls", latin1, nullptr, OfficeFileKind::Text },
        { "one stray control in 200", oneControl, nullptr, OfficeFileKind::Text },
        { "three controls in 200", controls, nullptr, OfficeFileKind::Unknown },
        { "a zero byte", binary, u"x.csv", OfficeFileKind::Unknown },
        { "a BIFF4 stream", { 0x09, 0x04, 0x06, 0, 0, 0, 0x10, 0 }, nullptr, OfficeFileKind::Unknown },
        { "zero past the sample", longText, nullptr, OfficeFileKind::Text },
        { "two controls in 200", { 'a', 0x03 }, nullptr, OfficeFileKind::Unknown },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<OfficeFileIdentity> identity = Identify(c.bytes, c.name);
        // Text and unrecognised bytes both report no container, so None here does not mean that
        // the kind is unknown.
        EXPECT_EQ(identity->GetContainer(), OfficeFileContainer::None);
        EXPECT_EQ(identity->GetKind(), c.kind);
        EXPECT_FALSE(identity->IsEncrypted());
        // The identity keeps the whole input, even if it was decided from a sample or is Unknown.
        EXPECT_EQ(identity->GetData()->Length(), c.bytes.size());
    }
}

TEST(OfficeFileIdentifier, PackageKindComesFromItsMainPart)
{
    using Parts = std::vector<std::pair<std::u16string, std::string>>;
    // The content type is checked beside the kind because they can differ in what they know: a
    // main part may be found whose type belongs to no listed kind.
    struct Case {
        const char* what;
        // A list of pairs, not a map, so the parts are written in the order in which a case gives
        // them.
        Parts parts;
        OfficeFileKind kind;
        const char* contentType; // null: none found
    };
    const std::string docOverride = Override("/word/document.xml", kWordMain);
    // The target has no leading slash while the Override's part name has one. They match only
    // after the target is resolved against the package root, giving /word/document.xml.
    const std::string rels = Relationships(kOfficeDocument, "word/document.xml");
    // The cases fix an order of decision. The target of the officeDocument relationship is looked
    // up among the Overrides, then among the Defaults by extension; without a usable relationship
    // the first Override with a main type is taken. Most cases do not contain the main part
    // itself, so the kind must follow from the two XML parts alone. An external target is passed
    // over, and the fallback then still finds DOCX.
    const Case cases[] = {
        { "relationship and override",
            { { u"[Content_Types].xml", ContentTypes(docOverride) }, { u"_rels/.rels", rels },
                { u"word/document.xml", "<w:document/>" } },
            OfficeFileKind::DOCX, kWordMain.c_str() },
        { "macro-enabled",
            { { u"[Content_Types].xml", ContentTypes(Override("/word/document.xml", kWordMacro)) },
                { u"_rels/.rels", rels } },
            OfficeFileKind::DOCM, kWordMacro.c_str() },
        // The relationship wins over an earlier override of another main type.
        { "the related part's type wins",
            { { u"[Content_Types].xml",
                  ContentTypes(
                      Override("/ppt/presentation.xml", kShowMacro) + Override("/x/book.xml", kSheetTemplate)) },
                { u"_rels/.rels", Relationships(kOfficeDocument, "/x/book.xml") } },
            OfficeFileKind::XLSX, kSheetTemplate.c_str() },
        { "part names compare without case",
            { { u"[Content_Types].xml", ContentTypes(Override("/Word/Document.XML", kWordMain)) },
                { u"_rels/.rels", rels } },
            OfficeFileKind::DOCX, kWordMain.c_str() },
        { "the default of the part's extension",
            { { u"[Content_Types].xml",
                  ContentTypes("<Default Extension=\"bin\" ContentType=\"" + kSheetBinary + "\"/>") },
                { u"_rels/.rels", Relationships(kOfficeDocument, "xl/workbook.bin") } },
            OfficeFileKind::OtherPackage, kSheetBinary.c_str() },
        { "strict relationship, prefixed names",
            { { u"[Content_Types].xml",
                  "<ct:Types xmlns:ct=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<ct:Override PartName=\"/ppt/p.xml\" ContentType=\""
                      + kShowMacro + "\"/></ct:Types>" },
                { u"_rels/.rels",
                    Relationships(
                        "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument", "./ppt/p.xml") } },
            OfficeFileKind::PPTM, kShowMacro.c_str() },
        { "no relationships: the first main override",
            { { u"[Content_Types].xml",
                ContentTypes(Override("/a.xml", "application/xml") + Override("/word/document.xml", kWordMain)) } },
            OfficeFileKind::DOCX, kWordMain.c_str() },
        { "an external target is not the document",
            { { u"[Content_Types].xml", ContentTypes(docOverride) },
                { u"_rels/.rels",
                    "<Relationships><Relationship Type=\"" + kOfficeDocument
                        + "\" Target=\"http://x/y.xml\" TargetMode=\"External\"/></Relationships>" } },
            OfficeFileKind::DOCX, kWordMain.c_str() },
        { "content types without a main part",
            { { u"[Content_Types].xml", ContentTypes(Override("/a.xml", "application/xml")) },
                { u"_rels/.rels", rels } },
            OfficeFileKind::OtherPackage, nullptr },
        { "no content types", { { u"mimetype", "application/vnd.oasis.opendocument.text" } },
            OfficeFileKind::OtherPackage, nullptr },
        { "content types not well formed",
            { { u"[Content_Types].xml", "<Types><Override PartName=\"/w.xml\"" }, { u"_rels/.rels", rels } },
            OfficeFileKind::OtherPackage, nullptr },
        { "another root element", { { u"[Content_Types].xml", "<Relationships>" + docOverride + "</Relationships>" } },
            OfficeFileKind::OtherPackage, nullptr },
        { "empty package", {}, OfficeFileKind::OtherPackage, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No file name is passed, so the kind cannot come from an extension.
        Ref<OfficeFileIdentity> identity = Identify(PackageBytes(c.parts));
        EXPECT_EQ(identity->GetContainer(), OfficeFileContainer::Zip);
        EXPECT_EQ(identity->GetKind(), c.kind);
        // Fatal, because the next line dereferences the archive. It must be there for OtherPackage
        // too, including the package without entries, where the count is 0.
        ASSERT_TRUE(identity->GetZipFile());
        EXPECT_EQ(identity->GetZipFile()->GetCount(), c.parts.size());
        // Unusable content types are not a failure. The ZIP itself opened, so the answer is
        // OtherPackage without a failure text.
        EXPECT_EQ(identity->GetFailure(), nullptr);
        String* contentType = identity->GetMainContentType();
        // A null on either side becomes "(none)", because a std::string must not be built from a
        // null pointer and the message stays readable when the two differ.
        EXPECT_EQ(contentType ? contentType->UTF8() : std::string("(none)"),
            c.contentType ? std::string(c.contentType) : std::string("(none)"));
    }
}

TEST(OfficeFileIdentifier, FileTypeCodesFollowTheKind)
{
    // Kinds without a code of their own share -1, so the code alone cannot tell an encrypted
    // package from an unknown file. A new kind with a code needs a row here and sample bytes in
    // the map below.
    const std::pair<OfficeFileKind, int32_t> cases[] = {
        { OfficeFileKind::XLS, 0 },
        { OfficeFileKind::CSV, 2 },
        { OfficeFileKind::DOC, 4 },
        { OfficeFileKind::Text, 5 },
        { OfficeFileKind::PPT, 6 },
        { OfficeFileKind::DOCX, 9 },
        { OfficeFileKind::PPTX, 10 },
        { OfficeFileKind::XLSX, 11 },
        { OfficeFileKind::XLSM, 12 },
        { OfficeFileKind::DOCM, 13 },
        { OfficeFileKind::PPTM, 14 },
        { OfficeFileKind::EncryptedPackage, -1 },
        { OfficeFileKind::OtherPackage, -1 },
        { OfficeFileKind::OtherCompoundFile, -1 },
        { OfficeFileKind::Unknown, -1 },
    };
    // Each kind made for real, so the code is the one of a real identity.
    const std::string show = "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
    // Each sample holds only what its kind requires. The packages have no relationships and rely
    // on the first main Override, the encrypted package needs both of its streams, and the DOC has
    // no flags set. A kind listed above but missing here makes at() throw, which fails the test.
    const std::map<OfficeFileKind, std::vector<uint8_t>> made = {
        { OfficeFileKind::XLS, CompoundBytes({ { u"Workbook", Workbook(0x0600, {}) } }) },
        { OfficeFileKind::CSV, Bytes("a,b") },
        { OfficeFileKind::DOC, CompoundBytes({ { u"WordDocument", WordDocument(0, 0) } }) },
        { OfficeFileKind::Text, Bytes("ab") },
        { OfficeFileKind::PPT, CompoundBytes({ { u"PowerPoint Document", { 0, 0, 0, 0 } } }) },
        { OfficeFileKind::DOCX,
            PackageBytes({ { u"[Content_Types].xml", ContentTypes(Override("/d.xml", kWordMain)) } }) },
        { OfficeFileKind::PPTX, PackageBytes({ { u"[Content_Types].xml", ContentTypes(Override("/p.xml", show)) } }) },
        { OfficeFileKind::XLSX,
            PackageBytes({ { u"[Content_Types].xml", ContentTypes(Override("/x.xml", kSheetTemplate)) } }) },
        { OfficeFileKind::XLSM,
            PackageBytes({ { u"[Content_Types].xml",
                ContentTypes(Override("/x.xml", "application/vnd.ms-excel.sheet.macroEnabled.main+xml")) } }) },
        { OfficeFileKind::DOCM,
            PackageBytes({ { u"[Content_Types].xml", ContentTypes(Override("/d.xml", kWordMacro)) } }) },
        { OfficeFileKind::PPTM,
            PackageBytes({ { u"[Content_Types].xml", ContentTypes(Override("/p.xml", kShowMacro)) } }) },
        { OfficeFileKind::EncryptedPackage,
            CompoundBytes({ { u"EncryptionInfo", RC4Header(4, 4, 8) }, { u"EncryptedPackage", { 8, 0, 0, 0 } } }) },
        { OfficeFileKind::OtherPackage, PackageBytes({ { u"a.txt", "a" } }) },
        { OfficeFileKind::OtherCompoundFile, CompoundBytes({ { u"Other", { 1 } } }) },
        { OfficeFileKind::Unknown, { 0, 1, 2, 3 } },
    };
    for (const auto& [kind, code] : cases) {
        SCOPED_TRACE(OfficeFileIdentity::DescribeKind(kind));
        // CSV is the one kind here that needs a name; the same bytes without it would be Text,
        // with code 5 instead of 2.
        Ref<OfficeFileIdentity> identity = Identify(made.at(kind), kind == OfficeFileKind::CSV ? u"a.csv" : nullptr);
        // The kind is checked before the code, so a sample that is misidentified shows as such and
        // not just as a wrong number.
        EXPECT_EQ(identity->GetKind(), kind);
        EXPECT_EQ(identity->GetFileType(), code);
    }
}

TEST(OfficeFileIdentifier, EncryptedPackageSchemeIsItsVersion)
{
    struct Case {
        std::vector<uint8_t> info;
        OfficeFileProtection protection;
        // Without a password, where the version alone decides it (the
        // encryption tests check the descriptions themselves).
        std::optional<OffCryptoCheck> check;
    };
    // Each 8-byte info is a version and 4 bytes of filler, enough to name the scheme but not to
    // describe it. Version 1.1 is known elsewhere as RC4 but is no scheme for a package, so it
    // gives Unknown. The 3-byte and empty streams cannot hold the 4-byte version and are therefore
    // unreadable rather than unsupported.
    const Case cases[] = {
        { RC4Header(4, 4, 8), OfficeFileProtection::Agile, std::nullopt },
        { RC4Header(3, 2, 8), OfficeFileProtection::Standard, std::nullopt },
        { RC4Header(4, 2, 8), OfficeFileProtection::Standard, std::nullopt },
        // Standard by its version; a form this system does not read.
        { RC4Header(2, 2, 8), OfficeFileProtection::Standard, OffCryptoCheck::UnsupportedEncryption },
        { RC4Header(3, 3, 8), OfficeFileProtection::Extensible, OffCryptoCheck::UnsupportedEncryption },
        { RC4Header(4, 3, 8), OfficeFileProtection::Extensible, OffCryptoCheck::UnsupportedEncryption },
        { RC4Header(1, 1, 8), OfficeFileProtection::Unknown, OffCryptoCheck::UnsupportedEncryption },
        { { 4, 0, 4 }, OfficeFileProtection::Unknown, OffCryptoCheck::UnreadableEncryption },
        { {}, OfficeFileProtection::Unknown, OffCryptoCheck::UnreadableEncryption },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.info));
        // The second stream needs no meaningful content. Its presence beside EncryptionInfo is
        // what makes the file an encrypted package.
        Ref<OfficeFileIdentity> identity
            = Identify(CompoundBytes({ { u"EncryptionInfo", c.info }, { u"EncryptedPackage", { 1, 0, 0, 0 } } }));
        EXPECT_EQ(identity->GetKind(), OfficeFileKind::EncryptedPackage);
        EXPECT_EQ(identity->GetProtection(), c.protection);
        if (c.check) {
            EXPECT_EQ(identity->CheckEncryption(), *c.check);
        } else {
            // For these versions the outcome depends on how the rest of the description is read.
            // Fixed here is only that a stub must not lead to a password prompt.
            EXPECT_NE(identity->CheckEncryption(), OffCryptoCheck::PasswordNeeded);
        }
        // No code even when the scheme is known: whether a document, workbook or presentation is
        // inside cannot be told before decryption.
        EXPECT_EQ(identity->GetFileType(), -1);
        ASSERT_TRUE(identity->GetCompoundFile());
        // The opened compound file stays available through the identity and holds exactly the two
        // streams written above.
        EXPECT_EQ(identity->GetCompoundFile()->GetObjectCount(), 2u);
    }
    // The description alone is no package.
    Ref<OfficeFileIdentity> alone = Identify(CompoundBytes({ { u"EncryptionInfo", RC4Header(4, 4, 8) } }));
    // Both streams are required. With EncryptionInfo alone the file is an ordinary compound file,
    // and the valid 4.4 version in it must not turn into a protection.
    EXPECT_EQ(alone->GetKind(), OfficeFileKind::OtherCompoundFile);
    EXPECT_FALSE(alone->IsEncrypted());
}

TEST(OfficeFileIdentifier, WorkbookFilePassNamesTheProtection)
{
    struct Case {
        const char* what;
        std::u16string stream;
        std::vector<uint8_t> bytes;
        OfficeFileProtection protection;
        OffCryptoCheck check;
        // Whether a parsed header object is expected. It is there only if the header was read
        // completely: an RC4 header of 30 bytes still names RC4 by its version but leaves this
        // false.
        bool rc4Header;
        bool cryptoAPIHeader;
    };
    // The type 0 stands for XOR, followed by two 16-bit values, 0x1234 and 0x5678, stored low byte
    // first.
    const std::vector<uint8_t> xorBody = { 0, 0, 0x34, 0x12, 0x78, 0x56 };
    std::vector<uint8_t> sizePastEnd = Workbook(0x0600, {});
    // Removes the 4-byte EOF, leaving the 20 bytes of BOF, so that the record added next is
    // reached by the scan.
    sizePastEnd.resize(sizePastEnd.size() - 4);
    Put16(sizePastEnd, 0x002F);
    // The record claims 60 bytes but only the 2 of its type follow. It must be ignored as a whole,
    // so the expected protection is None although the type says RC4.
    Put16(sizePastEnd, 60);
    Put16(sizePastEnd, 1);
    // The version in BOF decides the layout, not the stream's name. The body 1, 0, 2, 0 would
    // begin with type 1 in BIFF8, but with 0x0500 there is no type field and it is XOR in both
    // streams. A BIFF8 body too short for its type or version is still protected, only with a
    // scheme that stays Unknown.
    const Case cases[] = {
        { "plain", u"Workbook", Workbook(0x0600, { { 0x005C, std::vector<uint8_t>(112, ' ') } }),
            OfficeFileProtection::None, OffCryptoCheck::PasswordCorrect, false, false },
        { "XOR", u"Workbook", Workbook(0x0600, { { 0x002F, xorBody } }), OfficeFileProtection::XORObfuscation,
            OffCryptoCheck::UnsupportedEncryption, false, false },
        { "BIFF5 book: XOR whatever the first field", u"Book", Workbook(0x0500, { { 0x002F, { 1, 0, 2, 0 } } }),
            OfficeFileProtection::XORObfuscation, OffCryptoCheck::UnsupportedEncryption, false, false },
        { "BIFF5 in a Workbook stream", u"Workbook", Workbook(0x0500, { { 0x002F, { 1, 0, 2, 0 } } }),
            OfficeFileProtection::XORObfuscation, OffCryptoCheck::UnsupportedEncryption, false, false },
        { "RC4", u"Workbook", Workbook(0x0600, { { 0x002F, FilePass(1, RC4Header(1, 1)) } }), OfficeFileProtection::RC4,
            OffCryptoCheck::PasswordNeeded, true, false },
        { "RC4 CryptoAPI", u"Workbook",
            Workbook(0x0600, { { 0x0042, { 0xE4, 0x04 } }, { 0x002F, FilePass(1, CryptoAPIHeader()) } }),
            OfficeFileProtection::RC4CryptoAPI, OffCryptoCheck::PasswordNeeded, false, true },
        { "RC4 header cut short", u"Workbook", Workbook(0x0600, { { 0x002F, FilePass(1, RC4Header(1, 1, 30)) } }),
            OfficeFileProtection::RC4, OffCryptoCheck::UnreadableEncryption, false, false },
        { "CryptoAPI header cut short", u"Workbook", Workbook(0x0600, { { 0x002F, FilePass(1, RC4Header(4, 2, 40)) } }),
            OfficeFileProtection::RC4CryptoAPI, OffCryptoCheck::UnreadableEncryption, false, false },
        { "unknown version", u"Workbook", Workbook(0x0600, { { 0x002F, FilePass(1, RC4Header(4, 4)) } }),
            OfficeFileProtection::Unknown, OffCryptoCheck::UnsupportedEncryption, false, false },
        { "unknown type", u"Workbook", Workbook(0x0600, { { 0x002F, FilePass(2, RC4Header(1, 1)) } }),
            OfficeFileProtection::Unknown, OffCryptoCheck::UnsupportedEncryption, false, false },
        { "no room for the type", u"Workbook", Workbook(0x0600, { { 0x002F, { 1 } } }), OfficeFileProtection::Unknown,
            OffCryptoCheck::UnsupportedEncryption, false, false },
        { "no room for the version", u"Workbook", Workbook(0x0600, { { 0x002F, { 1, 0, 1 } } }),
            OfficeFileProtection::Unknown, OffCryptoCheck::UnsupportedEncryption, false, false },
        { "FILEPASS past EOF is another substream's", u"Workbook",
            [&] {
                // A plain workbook of 24 bytes, then a second one with a FILEPASS. The scan has to
                // stop at the first EOF, at offset 20; if it ran on, it would report XOR for a
                // workbook that is not protected.
                std::vector<uint8_t> bytes = Workbook(0x0600, {});
                std::vector<uint8_t> more = Workbook(0x0600, { { 0x002F, xorBody } });
                bytes.insert(bytes.end(), more.begin(), more.end());
                return bytes;
            }(),
            OfficeFileProtection::None, OffCryptoCheck::PasswordCorrect, false, false },
        { "record running past the stream", u"Workbook", sizePastEnd, OfficeFileProtection::None,
            OffCryptoCheck::PasswordCorrect, false, false },
        { "empty stream", u"Workbook", {}, OfficeFileProtection::None, OffCryptoCheck::PasswordCorrect, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<OfficeFileIdentity> identity = Identify(CompoundBytes({ { c.stream, c.bytes } }));
        EXPECT_EQ(identity->GetKind(), OfficeFileKind::XLS);
        EXPECT_EQ(identity->GetProtection(), c.protection);
        EXPECT_EQ(identity->CheckEncryption(), c.check);
        // The two header checks are separate, so a header put under the wrong scheme fails even
        // when the protection name is right.
        EXPECT_EQ(identity->GetRC4Header() != nullptr, c.rc4Header);
        EXPECT_EQ(identity->GetRC4CryptoAPIHeader() != nullptr, c.cryptoAPIHeader);
        if (c.check != OffCryptoCheck::PasswordNeeded) {
            // If no password is called for, asking with one changes nothing: the same result comes
            // back, even for null. A plain workbook answers PasswordCorrect, an XOR one
            // UnsupportedEncryption.
            EXPECT_EQ(identity->CheckPassword(nullptr), c.check);
        }
    }
}

TEST(OfficeFileIdentifier, WordFibNamesTheProtection)
{
    constexpr uint16_t kEncrypted = 0x0100;
    constexpr uint16_t kTable1 = 0x0200;
    constexpr uint16_t kObfuscated = 0x8000;
    struct Case {
        const char* what;
        std::vector<StreamEntry> streams;
        OfficeFileProtection protection;
        OffCryptoCheck check;
        // The version read from the table stream, or the default if none was read. It is kept even
        // for an unknown one: 2.1 is reported with protection Unknown.
        Version version;
    };
    std::vector<uint8_t> cryptoAPI = CryptoAPIHeader();
    std::vector<uint8_t> cryptoAPITable = cryptoAPI;
    // The header is at the front of a 600-byte table stream, as in a real document. Its real
    // length is passed as lKey, which must come from the vector before this padding.
    cryptoAPITable.resize(600);
    // lKey is the length of the header in the table stream. Against a 600-byte table, 601 is too
    // long, and 40 is less than the 52 that RC4 needs; both still name RC4 by version but are
    // unreadable. With 0 not even the version is read. In the 1Table case the other table holds a
    // 4.2 header, so choosing the wrong one would show up as RC4 CryptoAPI. The plain case has a
    // valid header and lKey, but without the encrypted flag they mean nothing.
    const Case cases[] = {
        { "plain", { { u"WordDocument", WordDocument(kTable1, 52) }, { u"1Table", RC4Header(1, 1, 600) } },
            OfficeFileProtection::None, OffCryptoCheck::PasswordCorrect, {} },
        { "XOR", { { u"WordDocument", WordDocument(kEncrypted | kObfuscated, 10) } },
            OfficeFileProtection::XORObfuscation, OffCryptoCheck::UnsupportedEncryption, {} },
        { "RC4 in 1Table",
            { { u"WordDocument", WordDocument(kEncrypted | kTable1, 52) }, { u"0Table", RC4Header(4, 2, 600) },
                { u"1Table", RC4Header(1, 1, 600) } },
            OfficeFileProtection::RC4, OffCryptoCheck::PasswordNeeded, { 1, 1 } },
        { "RC4 CryptoAPI in 0Table",
            { { u"WordDocument", WordDocument(kEncrypted, uint32_t(cryptoAPI.size())) },
                { u"0Table", cryptoAPITable } },
            OfficeFileProtection::RC4CryptoAPI, OffCryptoCheck::PasswordNeeded, { 4, 2 } },
        { "lKey past the table",
            { { u"WordDocument", WordDocument(kEncrypted, 601) }, { u"0Table", RC4Header(1, 1, 600) } },
            OfficeFileProtection::RC4, OffCryptoCheck::UnreadableEncryption, { 1, 1 } },
        { "lKey shorter than the header",
            { { u"WordDocument", WordDocument(kEncrypted, 40) }, { u"0Table", RC4Header(1, 1, 600) } },
            OfficeFileProtection::RC4, OffCryptoCheck::UnreadableEncryption, { 1, 1 } },
        { "lKey of 0", { { u"WordDocument", WordDocument(kEncrypted, 0) }, { u"0Table", RC4Header(1, 1, 600) } },
            OfficeFileProtection::Unknown, OffCryptoCheck::UnsupportedEncryption, {} },
        { "lKey of 0xFFFFFFFF",
            { { u"WordDocument", WordDocument(kEncrypted, 0xFFFFFFFF) }, { u"0Table", RC4Header(1, 1, 600) } },
            OfficeFileProtection::RC4, OffCryptoCheck::UnreadableEncryption, { 1, 1 } },
        { "table missing",
            { { u"WordDocument", WordDocument(kEncrypted | kTable1, 52) }, { u"0Table", RC4Header(1, 1, 600) } },
            OfficeFileProtection::Unknown, OffCryptoCheck::UnsupportedEncryption, {} },
        { "unknown header version",
            { { u"WordDocument", WordDocument(kEncrypted, 52) }, { u"0Table", RC4Header(2, 1, 600) } },
            OfficeFileProtection::Unknown, OffCryptoCheck::UnsupportedEncryption, { 2, 1 } },
        { "FIB cut short",
            { { u"WordDocument", WordDocument(kEncrypted, 52, 31) }, { u"0Table", RC4Header(1, 1, 600) } },
            OfficeFileProtection::None, OffCryptoCheck::PasswordCorrect, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<OfficeFileIdentity> identity = Identify(CompoundBytes(c.streams));
        // The kind is DOC in every case. A missing table or a FIB that is too short affects only
        // the protection.
        EXPECT_EQ(identity->GetKind(), OfficeFileKind::DOC);
        EXPECT_EQ(identity->GetProtection(), c.protection);
        EXPECT_EQ(identity->CheckEncryption(), c.check);
        EXPECT_EQ(identity->GetEncryptionVersion().vMajor, c.version.vMajor);
        EXPECT_EQ(identity->GetEncryptionVersion().vMinor, c.version.vMinor);
    }
}

TEST(OfficeFileIdentifier, PresentationTokenTellsEncryption)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> user;
        OfficeFileProtection protection;
    };
    std::vector<uint8_t> cut = CurrentUser(0xF3D1C4DF);
    // The token takes bytes 12 to 15, so 15 bytes leave three of its four. The value could still
    // be guessed from them, but it must count as absent.
    cut.resize(15);
    // The token is the only signal. One value marks an encrypted presentation, and the ordinary
    // value or an incomplete one gives None.
    const Case cases[] = {
        { "encrypted", CurrentUser(0xF3D1C4DF), OfficeFileProtection::RC4CryptoAPI },
        { "plain", CurrentUser(0xE391C05F), OfficeFileProtection::None },
        { "token cut short", cut, OfficeFileProtection::None },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<OfficeFileIdentity> identity
            = Identify(CompoundBytes({ { u"PowerPoint Document", { 0, 0, 0, 0 } }, { u"Current User", c.user } }));
        EXPECT_EQ(identity->GetKind(), OfficeFileKind::PPT);
        EXPECT_EQ(identity->GetProtection(), c.protection);
        // The PPT header lies past what identification reads.
        if (identity->IsEncrypted()) {
            // The scheme is named but no header is at hand, so no password can be checked. The
            // answer must be Unsupported and not PasswordNeeded.
            EXPECT_EQ(identity->CheckEncryption(), OffCryptoCheck::UnsupportedEncryption);
        }
    }
    // The Current User stream is optional for the kind. Without it there is no token, so the
    // presentation counts as unprotected.
    Ref<OfficeFileIdentity> noUser = Identify(CompoundBytes({ { u"PowerPoint Document", { 0, 0, 0, 0 } } }));
    EXPECT_EQ(noUser->GetKind(), OfficeFileKind::PPT);
    EXPECT_FALSE(noUser->IsEncrypted());
}

TEST(OfficeFileIdentifier, DamagedContainersSayWhy)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        OfficeFileContainer container;
    };
    std::vector<uint8_t> cfbHeaderOnly = CompoundBytes({ { u"Workbook", Workbook(0x0600, {}) } });
    // The first 512 bytes are the header alone. It names sectors for the tables and directory that
    // are no longer in the input.
    cfbHeaderOnly.resize(512);
    std::vector<uint8_t> zipCut = PackageBytes({ { u"[Content_Types].xml", ContentTypes("") } });
    // A ZIP is opened from the end record behind its last entry. Half the file keeps the signature
    // at the front but loses that record.
    zipCut.resize(zipCut.size() / 2);
    // A document stream whose chain starts past the input: its directory
    // entry's start sector (offset 116) points far away.
    std::vector<uint8_t> brokenChain = CompoundBytes({ { u"WordDocument", std::vector<uint8_t>(8192, 0) } });
    // The start of the stream's name as the directory stores it, two bytes per character with the
    // low byte first. The search finds offset 0 of the entry, because the name is its first field.
    const std::vector<uint8_t> entryName = { 'W', 0, 'o', 0, 'r', 0, 'd', 0, 'D', 0 };
    auto entry = std::search(brokenChain.begin(), brokenChain.end(), entryName.begin(), entryName.end());
    // Without a match the index below would lie past the end of the vector, so the test has to
    // stop here.
    ASSERT_NE(entry, brokenChain.end());
    const size_t start = size_t(entry - brokenChain.begin()) + 116;
    // The start sector is a little-endian 32-bit field, so its third byte counts in steps of
    // 65536. The stream of 8192 bytes fills 16 sectors of 512, so such a sector is far outside the
    // file. The size also matters: streams below 4096 bytes are kept in the mini stream, where the
    // number would mean something else.
    brokenChain[start + 2] = 0x01; // sector 65536 and up
    const Case cases[] = {
        { "ZIP signature only", Bytes("PK\x03\x04"), OfficeFileContainer::Zip },
        { "ZIP cut in half", zipCut, OfficeFileContainer::Zip },
        { "compound-file header only", cfbHeaderOnly, OfficeFileContainer::CompoundFile },
        { "compound-file signature only", { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 },
            OfficeFileContainer::CompoundFile },
        { "damaged document stream", brokenChain, OfficeFileContainer::CompoundFile },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<OfficeFileIdentity> identity = Identify(c.bytes);
        // The signature is enough to name the container, so the caller learns what the file tried
        // to be even if nothing in it could be opened.
        EXPECT_EQ(identity->GetContainer(), c.container);
        EXPECT_EQ(identity->GetKind(), OfficeFileKind::Unknown);
        EXPECT_NE(identity->GetFailure(), nullptr);
        // No partly opened container is handed out. With a failure set, both accessors give null.
        EXPECT_FALSE(identity->GetZipFile());
        EXPECT_FALSE(identity->GetCompoundFile());
    }
}

// Every prefix of a protected workbook, copied to the end of its own heap
// buffer so a read past it shows: only the whole file opens.
TEST(OfficeFileIdentifier, EveryPrefixOfAWorkbookIsRefusedCleanly)
{
    std::vector<uint8_t> whole
        = CompoundBytes({ { u"Workbook", Workbook(0x0600, { { 0x002F, FilePass(1, RC4Header(1, 1)) } }) } });
    // An empty vector would let the loop below pass without a single check.
    ASSERT_FALSE(whole.empty());
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        Ref<OfficeFileIdentity> identity = Identify(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
        // Only XLS is ruled out, because the other answer changes with the length: the empty
        // prefix is Text, while longer ones begin with the compound-file signature.
        EXPECT_NE(identity->GetKind(), OfficeFileKind::XLS);
    }
    Ref<OfficeFileIdentity> identity = Identify(whole);
    // The counterpart to the loop. It shows that the prefixes were refused for being cut and not
    // because the workbook was unusable from the start.
    EXPECT_EQ(identity->GetKind(), OfficeFileKind::XLS);
    EXPECT_EQ(identity->GetProtection(), OfficeFileProtection::RC4);
}

TEST(OfficeFileIdentifier, FilesAreReadWhole)
{
    std::filesystem::path path = std::filesystem::temp_directory_path() / "kelmo-identify-test.csv";
    {
        // Binary mode keeps each line feed a single byte on Windows too, so the file has exactly
        // the 8 bytes checked below. The stream's scope ends before the file is identified, which
        // flushes and closes it.
        std::ofstream out(path, std::ios::binary);
        out << "a;b\n1;2\n";
    }
    Ref<String> name = String::CreateFromUTF8Lossy(path.string());
    RefPtr<OfficeFileIdentity> identity = OfficeFileIdentifier::IdentifyFile(name.get());
    ASSERT_TRUE(identity);
    // The fields are separated by semicolons, so the kind must come from the .csv name and the
    // bytes being text, not from finding commas.
    EXPECT_EQ(identity->GetKind(), OfficeFileKind::CSV);
    EXPECT_EQ(identity->GetData()->Length(), 8u);
    std::filesystem::remove(path);
    // The same path after removal: a file that cannot be opened gives null rather than an identity
    // of kind Unknown. A null path is answered the same way.
    EXPECT_FALSE(OfficeFileIdentifier::IdentifyFile(name.get()));
    EXPECT_FALSE(OfficeFileIdentifier::IdentifyFile(nullptr));
}

namespace {

using CountingInput = testsupport::CountingInputStream;

// A compound file holding one stream of that name and size whose bytes
// begin with head.
std::vector<uint8_t> OneStreamFile(const char16_t* name, size_t size, std::vector<uint8_t> head)
{
    std::vector<uint8_t> stream(size, 0x5A);
    // The head must not be longer than the size, because the copy does not check it. An empty head
    // leaves the stream all filler.
    std::copy(head.begin(), head.end(), stream.begin());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(static_cast<uint32_t>(size + 65536));
    EXPECT_TRUE(CompoundFileHelper::WriteDataToCompoundFileStream(
        *out, 0, stream.data(), static_cast<uint32_t>(stream.size()), String::Create(name).get()));
    RefPtr<MutableData> bytes = out->TakeData();
    // An empty vector signals failure. The caller's check that the file is larger than its stream
    // then stops the test.
    return bytes ? bytes->Vector() : std::vector<uint8_t>();
}

} // namespace

// Identifying a compound file reads its tables and directory and at most
// the start of its document stream, never a large stream whole; a file on
// disk is left where it lies and its streams are read when asked for.
TEST(OfficeFileIdentifier, CompoundFilesAreIdentifiedWithoutReadingTheirStreams)
{
    // 8 MiB, or 8388608 bytes. In sectors of 512 bytes that is 16384 sectors with a 4-byte FAT
    // entry each, which gives the 64 KiB of tables allowed for in the read limit below.
    constexpr size_t kLarge = 8u << 20;
    // BOF (BIFF8, workbook globals), then EOF: an XLS without protection.
    std::vector<uint8_t> globals = { 0x09, 0x08, 4, 0, 0x00, 0x06, 0x05, 0x00, 0x0A, 0x00, 0, 0 };
    struct Case {
        const char* what;
        const char16_t* name;
        std::vector<uint8_t> head;
        OfficeFileKind kind;
    } cases[] = {
        { "a large stream of no known kind", u"Big", {}, OfficeFileKind::OtherCompoundFile },
        { "a large workbook", u"Workbook", globals, OfficeFileKind::XLS },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = OneStreamFile(c.name, kLarge, c.head);
        // The file must really contain the whole stream, or a low count of bytes read would prove
        // nothing.
        ASSERT_GT(file.size(), kLarge);
        // The test keeps its own reference to the counter, so the bytes read can still be asked
        // for after the identifier has been given the stream.
        Ref<CountingInput> counter = CountingInput::Create(file);
        Ref<OfficeFileIdentity> identity
            = OfficeFileIdentifier::IdentifyCompoundFileStream(Ref<BaseBinaryInputStream>(*counter.get()));
        EXPECT_EQ(identity->GetKind(), c.kind);
        EXPECT_FALSE(identity->IsEncrypted());
        ASSERT_TRUE(identity->GetCompoundFile());
        // The file holds a single stream, so index 0 is that stream. The cast gives null for any
        // other kind of object, which the next check catches.
        auto* stream = DynamicCast<CompoundFileStream>(identity->GetCompoundFile()->GetObjectAt(0));
        ASSERT_TRUE(stream);
        // The full length is known although the content has not been read, so a length says
        // nothing about whether the bytes are loaded.
        EXPECT_EQ(stream->GetReadableLength(), kLarge);
        // The FAT of an 8 MiB stream is 64 KiB; the tables, the directory and
        // the workbook's globals together stay far below the stream.
        EXPECT_LT(counter->BytesRead(), 2u * OfficeFileLimits::kWorkbookGlobalsPrefix + 128 * 1024);

        // The same from disk: no whole-file copy, and the stream read on demand.
        std::filesystem::path path = std::filesystem::temp_directory_path() / "kelmo-identify-lazy.cfb";
        {
            // The inner scope closes the file before it is identified. Otherwise part of the 8 MiB
            // could still be in the writer's buffer and the file would look cut off.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        }
        RefPtr<OfficeFileIdentity> fromDisk
            = OfficeFileIdentifier::IdentifyFile(String::CreateFromUTF8Lossy(path.string()).get());
        ASSERT_TRUE(fromDisk && fromDisk->GetCompoundFile());
        EXPECT_EQ(fromDisk->GetKind(), c.kind);
        // No data object for a compound file on disk, unlike the CSV file above, whose identity
        // carries its bytes. Callers of IdentifyFile must therefore expect null here.
        EXPECT_EQ(fromDisk->GetData(), nullptr);
        uint32_t length = 0;
        // Streams are addressed by a path from the root, so the name gets a leading backslash:
        // \Big or \Workbook.
        std::u16string streamPath = std::u16string(u"\\") + c.name;
        // The stream's content is loaded at this point, after identification has finished. The
        // file must therefore still exist, which is why it is removed only at the end.
        const uint8_t* bytes = fromDisk->GetCompoundFile()->GetStreamData(String::Create(streamPath).get(), &length);
        ASSERT_TRUE(bytes);
        ASSERT_EQ(length, kLarge);
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), bytes));
        // The last byte is the filler, so together with the length and the head this shows that
        // the chain was followed to its end and not just through the first sectors.
        EXPECT_EQ(bytes[kLarge - 1], 0x5A);
        std::filesystem::remove(path);
    }
}
