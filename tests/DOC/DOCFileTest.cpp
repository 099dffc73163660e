// Reading DOC files: small files built here (their text, paragraphs and
// row ends, every prefix, one broken field at a time) and every DOC file of
// the corpus (text, FIB, formatting pages and piece table written and read
// back; the protected ones with and without their passwords).

#include "DOC/DOCTestSupport.h"
#include "OfficeBinary/OffCryptoTestSupport.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCEncryptionDataCopier.h"
#include "Engine/DOC/DOCStoryText.h"
#include "Engine/DOC/DocParseState.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kelmo {
namespace {

using doctest::BuildFixture;
using doctest::CompoundFileOf;
using doctest::Fixture;
using doctest::StoreU32;

// What one read gave. A failed read leaves document null; reason tells why in words, and code can
// still be 0 then, as it is for a missing table stream.
struct ReadResult {
    RefPtr<DOCDocument> document;
    int32_t code = 0;
    std::string reason;
};

// A null password sets nothing in ui, while an empty one is set as a password that was tried: the
// protected files answer the first with kErrorPasswordNeeded and the second with
// kErrorWrongPassword.
ReadResult Read(Ref<Data> bytes, const char16_t* password = nullptr)
{
    ReadResult result;
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    if (password)
        ui->SetPassword(String::Create(password));
    DOCReadFailure failure;
    result.document = DocHelper::ReadDOCDocumentFromDOCData(std::move(bytes), error.get(), nullptr, ui.get(), &failure);
    result.code = error->GetErrorCode();
    result.reason = failure.reason;
    return result;
}

std::vector<std::u16string> MainParagraphs(DOCDocument& document)
{
    std::vector<std::u16string> texts;
    for (const DOCStoryText::Paragraph& p : DOCStoryText::ReadStory(document, DOCDocument::kMainStory).paragraphs)
        texts.push_back(p.text);
    return texts;
}

TEST(DOCRead, SmallFilesGiveTheirParagraphs)
{
    // compressed stores the text in 8 bits a character; in the case with rowEnd the last mark
    // gives no paragraph. In the nested case a, b, c and d all lie in the outer field's
    // instructions, the inner result included, so x, e and y remain. Field marks without a partner
    // vanish and the text around them stays. 0x1E becomes U+2011 and 0x1F is dropped.
    struct Case {
        const char* what;
        std::u16string text;
        bool compressed;
        bool rowEnd;
        std::vector<std::u16string> paragraphs;
    } cases[] = {
        { "8-bit", u"Hello\rworld\r", true, false, { u"Hello", u"world" } },
        { "16-bit", u"\u0416\u0417\rx\x0Cy\r", false, false, { u"\u0416\u0417", u"x", u"y" } },
        { "cell and row marks",
            u"a\x07"
            u"b\x07\x07",
            true, true, { u"a", u"b" } },
        { "field instructions out, results kept",
            u"x\x13 PAGE \x14"
            u"3\x15y\r",
            true, false, { u"x3y" } },
        { "nested fields",
            u"x\x13"
            u"a\x13"
            u"b\x14"
            u"c\x15"
            u"d\x14"
            u"e\x15y\r",
            true, false, { u"xey" } },
        { "marks without their field",
            u"a\x15"
            u"b\x14"
            u"c\r",
            true, false, { u"abc" } },
        { "tab, breaks and hyphens",
            u"a\tb\x0B"
            u"c\x1E"
            u"d\x1F"
            u"e\r",
            true, false,
            { u"a\tb\x0B"
              u"c\u2011de" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture fixture = BuildFixture(c.text, c.compressed, c.rowEnd);
        ReadResult read = Read(CompoundFileOf(fixture));
        ASSERT_TRUE(read.document) << read.reason;
        EXPECT_EQ(read.document->m_bUnicodeText, !c.compressed);
        EXPECT_EQ(MainParagraphs(*read.document), c.paragraphs);
        // The first half is bold: its CHPX holds the run's modifier.
        Ref<DocParseState> state = DocParseState::init();
        const std::vector<Ref<PX>>& chpxs = state->GetCHPXs(*read.document);
        ASSERT_EQ(chpxs.size(), 2u);
        EXPECT_TRUE(DocHelper::GetPropertyByte(chpxs[0].get(), 0x0835, nullptr));
        // A CHPX bounds its run by byte offsets into the WordDocument stream, not by character
        // positions, so the first begins where the text begins.
        EXPECT_EQ(chpxs[0]->m_fcMin, read.document->GetTextStart());
    }
}

TEST(DOCRead, StreamsAndVersions)
{
    Fixture fixture = BuildFixture(u"One\r", true);
    // Both "Main" and "WordDocument": the first is read.
    {
        Fixture other = BuildFixture(u"Two\r", true);
        Ref<MutableArray> objects = MutableArray::Create();
        Ref<String> main = String::Create(u"Main");
        Ref<String> word = String::Create(u"WordDocument");
        Ref<String> table = String::Create(u"1Table");
        Ref<CompoundFileStream> a
            = CompoundFileStream::Create(fixture.word.data(), uint32_t(fixture.word.size()), main.get());
        Ref<CompoundFileStream> b
            = CompoundFileStream::Create(other.word.data(), uint32_t(other.word.size()), word.get());
        Ref<CompoundFileStream> t
            = CompoundFileStream::Create(fixture.table.data(), uint32_t(fixture.table.size()), table.get());
        objects->Add(a.get());
        objects->Add(b.get());
        objects->Add(t.get());
        RefPtr<Data> bytes = CompoundFileHelper::WriteCompoundFileToDataEx(2, nullptr, -1, nullptr, *objects);
        ASSERT_TRUE(bytes);
        ReadResult read = Read(bytes.releaseNonNull());
        ASSERT_TRUE(read.document) << read.reason;
        EXPECT_EQ(MainParagraphs(*read.document), std::vector<std::u16string> { u"One" });
    }
    // The named table stream missing.
    ReadResult missing = Read(CompoundFileOf(fixture, u"WordDocument", u"0Table"));
    // The FIB asks for 1Table while the file holds 0Table. The reader does not fall back to the
    // other table, and it reports this by reason alone, leaving the code 0.
    EXPECT_FALSE(missing.document);
    EXPECT_NE(missing.reason.find("1Table, which is missing"), std::string::npos) << missing.reason;
    EXPECT_EQ(missing.code, 0);
    // Word 6.0/95.
    Fixture old = fixture;
    // nFib is the 16-bit value at offset 2, low byte first, so these two bytes make it 104.
    old.word[2] = 104;
    old.word[3] = 0;
    ReadResult refused = Read(CompoundFileOf(old));
    EXPECT_FALSE(refused.document);
    EXPECT_EQ(refused.reason, "Word 6.0/95 document (nFib 104), which this build does not read");
    // Names in another case.
    ReadResult lower = Read(CompoundFileOf(fixture, u"worddocument", u"1TABLE"));
    EXPECT_TRUE(lower.document) << lower.reason;
}

// A document whose table-stream structures are all empty saves an empty
// table stream, which is there though it has no bytes; a stream missing
// altogether still fails. The file is a fuzz seed that found it.
TEST(DOCRead, AnEmptyTableStreamIsThere)
{
    std::ifstream in(
        std::string(KELMO_TEST_SOURCE_DIR) + "/../fuzz/seeds/fuzz_doc_save/no_table_structures.doc", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    ReadResult first = Read(Data::Create(std::move(bytes)), u"password");
    ASSERT_TRUE(first.document) << first.reason;
    std::string why;
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*first.document, nullptr, nullptr, &why);
    ASSERT_TRUE(saved) << why;
    RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFileFromStream(
        MemoryInputStream::CreateWithData(Ref<Data>(*saved)), nullptr, nullptr);
    ASSERT_TRUE(file);
    auto* table = DynamicCast<CompoundFileStream>(file->FindCompoundFileObject(String::Create(u"\\1Table").get()));
    // Being there and being empty are tested apart: a lost stream fails here, an empty one passes
    // and has length 0 in the next check.
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetDataLength(), 0u);
    ReadResult again = Read(saved.releaseNonNull());
    EXPECT_TRUE(again.document) << again.reason;
    EXPECT_EQ(MainParagraphs(*again.document), MainParagraphs(*first.document));
}

// One field of a valid file broken at a time; each fails with a reason
// (or, for damage with a sound reading, reads).
TEST(DOCRead, HostileFields)
{
    const std::u16string text = u"Some text here\rAnd more\r";
    Fixture base = BuildFixture(text, true);
    // The Clx is 1 + 4 + (2 CPs) + one PCD: CPs at clx + 5, the PCD's fc at
    // clx + 13 + 2.
    struct Case {
        // In a PCD's fc the bit 0x40000000 marks 8-bit text, whose byte offset is stored doubled:
        // 0x100000 << 1 stands for offset 0x100000, a megabyte into a file of a few pages. A crun
        // of 255 needs 256 FCs of 4 bytes, 1024 in a page of 512. Page 0x3FFFFF would begin near 2
        // GB.
        const char* what;
        std::function<void(Fixture&)> breakIt;
        // The one case that reads is the bin table whose second FC falls back to 10: the bin still
        // names its page.
        bool reads;
    } cases[] = {
        { "piece past the stream", [](Fixture& f) { StoreU32(f.table, f.clx + 15, 0x40000000 | (0x100000 << 1)); },
            false },
        { "piece at fc 0", [](Fixture& f) { StoreU32(f.table, f.clx + 15, 0x40000000); }, false },
        { "CPs that do not ascend",
            [](Fixture& f) {
                // CPs 9 then 0: a piece must end after it starts, or its length would be negative.
                StoreU32(f.table, f.clx + 9, 0);
                StoreU32(f.table, f.clx + 5, 9);
            },
            false },
        { "Clx lcb of 4 GB", [](Fixture& f) { StoreU32(f.word, Fixture::PairOffset(FIB::kClx) + 4, 0xFFFFFFFF); },
            false },
        { "PlcPcd lcb of 4 GB", [](Fixture& f) { StoreU32(f.table, f.clx + 1, 0xFFFFFFF0); }, false },
        { "bin table lcb of 4 GB",
            [](Fixture& f) { StoreU32(f.word, Fixture::PairOffset(FIB::kPlcfbteChpx) + 4, 0xFFFFFFFF); }, false },
        { "page number past the stream", [](Fixture& f) { StoreU32(f.table, f.chpxBins + 8, 0x3FFFFF); }, false },
        { "bin FCs that fall back", [](Fixture& f) { StoreU32(f.table, f.papxBins + 4, 10); }, true },
        { "crun 255", [](Fixture& f) { f.word[f.chpxPage * 512 + 511] = 255; }, false },
        { "body past the page",
            [](Fixture& f) {
                const uint32_t page = f.papxPage * 512;
                // Two paragraphs take three FCs, 12 bytes, and the next byte is the first
                // paragraph's offset in 2-byte units. 255 points to byte 510, where the count 200
                // claims 2 * 200 - 1 = 399 bytes, though the page ends at 512.
                f.word[page + 4 * 3] = 255;
                f.word[page + 510] = 200;
            },
            false },
        { "cbRgFcLcb huge",
            [](Fixture& f) {
                // cbRgFcLcb at offset 152 counts pairs of 8 bytes, so 0xFFFF asks for 524280
                // bytes, far more than so small a file has.
                f.word[152] = 0xFF;
                f.word[153] = 0xFF;
            },
            false },
        { "csw huge",
            [](Fixture& f) {
                // csw follows the 32-byte FibBase and counts 16-bit values, so 0xFFFF asks for
                // 131070 bytes before the next count can be found.
                f.word[32] = 0xFF;
                f.word[33] = 0xFF;
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture broken = base;
        c.breakIt(broken);
        ReadResult read = Read(CompoundFileOf(broken));
        EXPECT_EQ(bool(read.document), c.reads) << read.reason;
        if (!c.reads) {
            EXPECT_FALSE(read.reason.empty());
        }
    }
}

// The path variants read the same document; the one that opens the
// compound file once keeps it for a later save.
TEST(DOCRead, FromAPath)
{
    Fixture fixture = BuildFixture(u"On disk\r", true);
    Ref<Data> bytes = CompoundFileOf(fixture);
    const std::string path = ::testing::TempDir() + "/doc-read-path.doc";
    {
        // The inner scope closes the stream, which flushes it, before the file is opened for
        // reading.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->Bytes()), static_cast<std::streamsize>(bytes->Length()));
    }
    Ref<String> name = String::CreateFromUTF8Lossy(path);
    RefPtr<DOCDocument> each = DocHelper::ReadDOCDocumentFromDOCFile(name.get(), nullptr, nullptr, nullptr);
    // Both readers must agree on the text; they differ in what is kept, so m_pCompoundFile_ is
    // null for the first and set for the second.
    RefPtr<DOCDocument> once = DocHelper::ReadDOCDocumentFromDOCFileNew(name.get(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(each && once);
    EXPECT_EQ(MainParagraphs(*each), std::vector<std::u16string> { u"On disk" });
    EXPECT_EQ(MainParagraphs(*once), MainParagraphs(*each));
    EXPECT_FALSE(each->m_pCompoundFile_);
    EXPECT_TRUE(once->m_pCompoundFile_);
    std::remove(path.c_str());
}

// A protected file whose clear prefixes do not fit their streams (lKey
// past the table stream, or not positive) is refused as unreadable
// encryption before any block is decrypted.
TEST(DOCRead, EncryptionPrefixesOutsideTheirStreams)
{
    Fixture base = BuildFixture(u"Secret\r", true);
    // 0 and -4 are not positive, and 0x7FFFFFFF lies far past the table stream yet is still
    // positive as a signed value, so both ends of the check are met.
    for (int32_t lKey : { 0, -4, 0x7FFFFFFF }) {
        SCOPED_TRACE(lKey);
        Fixture broken = base;
        // The flags are the 16-bit value at offset 10, so bit 0 of byte 11 is flag 0x0100. lKey
        // follows at offset 14 and gives the length of the encryption header at the start of the
        // table stream.
        broken.word[11] |= 0x01; // fEncrypted
        StoreU32(broken.word, 14, static_cast<uint32_t>(lKey));
        ReadResult read = Read(CompoundFileOf(broken), u"password");
        EXPECT_FALSE(read.document);
        EXPECT_EQ(read.code, ErrorOb::kErrorEncryptionUnreadable);
    }
    // XOR obfuscation is not read.
    Fixture xored = base;
    // 0x80 in this byte is flag 0x8000, which beside fEncrypted selects the XOR method. The lKey
    // of 16 is positive, so the answer is about the method and not about a bad length.
    xored.word[11] |= 0x81;
    StoreU32(xored.word, 14, 16);
    ReadResult read = Read(CompoundFileOf(xored), u"password");
    EXPECT_FALSE(read.document);
    EXPECT_EQ(read.code, ErrorOb::kErrorEncryptionUnsupported);
}

// The RC4 CryptoAPI key of a header whose KeySize is 0 is the 40-bit key,
// as the password check derives it.
TEST(DOCRead, CryptoAPIKeySizeZeroMeansFortyBits)
{
    Ref<DOCDocument> document = DOCDocument::Create();
    Ref<RC4_CryptoAPI_Encryption_Header> zero = RC4_CryptoAPI_Encryption_Header::Create();
    zero->EncryptionVerifier_.Salt.assign(16, 7);
    zero->EncryptionHeader_.KeySize = 0;
    Ref<RC4_CryptoAPI_Encryption_Header> forty = RC4_CryptoAPI_Encryption_Header::Create();
    forty->EncryptionVerifier_.Salt.assign(16, 7);
    forty->EncryptionHeader_.KeySize = 40;
    Ref<String> password = String::Create(u"pw");
    RefPtr<MutableData> a
        = DOCEncryptionDataCopier::init(*document, nullptr, zero)->GenerateEncryptionKey(password.get(), 3);
    RefPtr<MutableData> b
        = DOCEncryptionDataCopier::init(*document, nullptr, forty)->GenerateEncryptionKey(password.get(), 3);
    ASSERT_TRUE(a && b);
    // Comparing whole vectors compares the lengths as well. 40 bits are bytes 0 to 4, so byte 5 is
    // the first that must be zero.
    EXPECT_EQ(std::vector<uint8_t>(a->Bytes(), a->Bytes() + a->Length()),
        std::vector<uint8_t>(b->Bytes(), b->Bytes() + b->Length()));
    // Five key bytes, then zeros.
    EXPECT_EQ(a->Bytes()[5], 0);
}

// Every prefix of the WordDocument and table streams fails cleanly (only
// the full length reads).
TEST(DOCRead, EveryPrefixFailsCleanly)
{
    Fixture base = BuildFixture(u"Short\rtext\r", true);
    for (int stream = 0; stream < 2; ++stream) {
        const std::vector<uint8_t>& whole = stream ? base.table : base.word;
        // WordDocument is cut at 0, 7, 14 and so on, the table at each length. The full length is
        // left out by the bound, since it would read.
        for (size_t length = 0; length < whole.size(); length += stream ? 1 : 7) {
            Fixture cut = base;
            (stream ? cut.table : cut.word).resize(length);
            ReadResult read = Read(CompoundFileOf(cut));
            // The pages lie after the text: a WordDocument stream cut there
            // still holds the text but not its pages.
            EXPECT_FALSE(read.document) << "stream " << stream << " length " << length;
        }
    }
}

// ---- The corpus ----

struct CorpusDOC {
    std::string path;
    std::string password;
};

// Lists the manifest's doc rows that a test can open. A protected file without a known password is
// left out, as is one missing from the disk or shorter than four bytes. An absent corpus thus
// gives an empty list, which the caller takes as its sign to skip.
std::vector<CorpusDOC> CorpusWord97Files()
{
    std::vector<CorpusDOC> files;
    for (const test::ManifestRow& row : test::ManifestRows()) {
        if (row.format != "doc" || (row.encrypted && row.password.empty()))
            continue;
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + row.path);
        if (!bytes || bytes->size() < 4)
            continue;
        files.push_back({ row.path, row.password });
    }
    return files;
}

std::u16string Utf16(const std::string& ascii)
{
    // Each char is widened by itself, which is right for ASCII; a UTF-8 sequence of several bytes
    // would become as many characters.
    return std::u16string(ascii.begin(), ascii.end());
}

// Every Word 97-2003 file: its FIB written and read back matches; its bin
// tables laid out over pages, written with the pages and read back give the
// same PX lists; its piece table rebuilt as one piece, written with the
// text and read back gives the same text.
TEST(DOCCorpus, StructuresWriteAndReadBack)
{
    std::vector<CorpusDOC> files = CorpusWord97Files();
    if (files.empty())
        GTEST_SKIP() << "the corpus is absent";
    uint32_t opened = 0;
    for (const CorpusDOC& file : files) {
        SCOPED_TRACE(file.path);
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + file.path);
        const std::u16string password = Utf16(file.password);
        ReadResult read = Read(Data::Create(std::move(*bytes)), file.password.empty() ? nullptr : password.c_str());
        if (!read.document)
            continue;
        // Files that do not open are passed over here; the floor on opened at the end keeps that
        // from hiding a reader that refuses too many.
        ++opened;
        DOCDocument& document = *read.document;

        // The style sheet written typed reads back as every definition read.
        if (document.m_ulDamagedStyles_ == 0) {
            Ref<MemoryOutputStream> sheetOut = MemoryOutputStream::Create(4096);
            std::string why;
            // The offset and length of the style sheet, in both FIB pairs that locate one, are put
            // aside and restored after the check, so that the FIB compared below holds the values
            // read from the file.
            const FC_LCB kept = document.m_pFIB->GetPair(FIB::kStshf);
            const FC_LCB keptOrig = document.m_pFIB->GetPair(0);
            ASSERT_TRUE(DocHelper::WriteStyleSheet(document, *sheetOut, &why)) << why;
            std::vector<uint8_t> sheet = doctest::Bytes(*sheetOut);
            Ref<DOCDocument> copy = DOCDocument::Create();
            copy->m_pFIB->GetPair(FIB::kStshf) = { 0, static_cast<uint32_t>(sheet.size()) };
            Ref<MemoryInputStream> sheetIn = MemoryInputStream::Create(sheet.data(), uint32_t(sheet.size()));
            ASSERT_TRUE(DocHelper::ReadStyleSheet(*sheetIn, *copy));
            EXPECT_EQ(copy->m_ulDamagedStyles_, 0u);
            EXPECT_TRUE(copy->m_pSTSHI->Match(*document.m_pSTSHI));
            ASSERT_EQ(copy->m_pSTDs.size(), document.m_pSTDs.size());
            for (size_t i = 0; i < copy->m_pSTDs.size(); ++i) {
                const DOC_STD* a = document.m_pSTDs[i].get();
                const DOC_STD* b = copy->m_pSTDs[i].get();
                // Paragraphs refer to a style by its index, so an empty slot must stay empty at
                // the same index and not close up.
                ASSERT_EQ(bool(a), bool(b)) << "istd " << i;
                if (a) {
                    EXPECT_TRUE(a->Match(*b)) << "istd " << i;
                }
            }
            document.m_pFIB->GetPair(FIB::kStshf) = kept;
            document.m_pFIB->GetPair(0) = keptOrig;
        }

        Ref<MemoryOutputStream> fibOut = MemoryOutputStream::Create(2048);
        ASSERT_TRUE(document.m_pFIB->Write(*fibOut));
        std::vector<uint8_t> fibBytes = doctest::Bytes(*fibOut);
        Ref<FIB> again = FIB::init();
        Ref<MemoryInputStream> fibIn = MemoryInputStream::Create(fibBytes.data(), uint32_t(fibBytes.size()));
        // The base comes first and ReadRest goes on from where it left the stream, so the two
        // cannot change places.
        again->ReadFibBase(*fibIn);
        again->ReadRest(*fibIn);
        EXPECT_TRUE(again->Match(*document.m_pFIB));

        Ref<DocParseState> before = DocParseState::init();
        const std::vector<Ref<PX>> chpxs = before->GetCHPXs(document);
        const std::vector<Ref<PX>> papxs = before->GetPAPXs(document);
        // The text at its start, then the pages, as a save lays them out.
        const uint32_t start = document.GetTextStart();
        Ref<MemoryOutputStream> table = MemoryOutputStream::Create(4096);
        Ref<MemoryOutputStream> main = MemoryOutputStream::Create(4096);
        // CHPX and PAPX bounds are byte offsets into this stream. Padding up to the old text start
        // puts the text back at its old offset, so the lists can be compared without shifting
        // them.
        ASSERT_TRUE(main->Pad(start));
        ASSERT_TRUE(DocHelper::WriteText(document, *main));
        // Takes what WritePAPXs moves out of the pages, as properties too long for a 512-byte page
        // go to the data stream; reread gets it before its formatting is read.
        std::vector<uint8_t> data;
        ASSERT_TRUE(DocHelper::WriteFormatting(document, *table));
        ASSERT_TRUE(DocHelper::WriteCHPXs(document, *main, *table));
        ASSERT_TRUE(DocHelper::WritePAPXs(document, *main, *table, data));
        // The one piece has to exist before WriteClx puts it into the table stream. The text was
        // written above as one run, which is what a single piece describes.
        DocHelper::SetupClx(document);
        ASSERT_TRUE(DocHelper::WriteClx(document, *table));
        std::vector<uint8_t> tableBytes = doctest::Bytes(*table);
        std::vector<uint8_t> word = doctest::Bytes(*main);

        Ref<DOCDocument> reread = DOCDocument::Create();
        reread->m_pFIB = again;
        // The writers leave the new places of their structures in document's FIB, whereas again
        // still has those of the original file. These three pairs are carried over so that the
        // readers look in the right places of the new table stream.
        reread->m_pFIB->GetPair(FIB::kPlcfbteChpx) = document.m_pFIB->GetPair(FIB::kPlcfbteChpx);
        reread->m_pFIB->GetPair(FIB::kPlcfbtePapx) = document.m_pFIB->GetPair(FIB::kPlcfbtePapx);
        reread->m_pFIB->GetPair(FIB::kClx) = document.m_pFIB->GetPair(FIB::kClx);
        reread->SetDataStream(data);
        Ref<MemoryInputStream> wordIn = MemoryInputStream::Create(word.data(), uint32_t(word.size()));
        Ref<MemoryInputStream> tableIn = MemoryInputStream::Create(tableBytes.data(), uint32_t(tableBytes.size()));
        ASSERT_TRUE(DocHelper::ReadFormattingInfo(*wordIn, *tableIn, *reread));
        Ref<DocParseState> after = DocParseState::init();
        const std::vector<Ref<PX>>& chpxsAgain = after->GetCHPXs(*reread);
        const std::vector<Ref<PX>>& papxsAgain = after->GetPAPXs(*reread);
        ASSERT_EQ(chpxsAgain.size(), chpxs.size());
        ASSERT_EQ(papxsAgain.size(), papxs.size());
        for (size_t i = 0; i < chpxs.size(); ++i)
            EXPECT_TRUE(chpxsAgain[i]->Match(*chpxs[i])) << "chpx " << i;
        for (size_t i = 0; i < papxs.size(); ++i)
            EXPECT_TRUE(papxsAgain[i]->Match(*papxs[i])) << "papx " << i;
        // reread is put together by hand and not by the whole-file reader, so its FIB length has
        // to be given here before the Clx is read.
        reread->m_ulFIBLength = 512;
        ASSERT_TRUE(DocHelper::ReadClx(*tableIn, *reread));
        ASSERT_TRUE(DocHelper::ReadText(*wordIn, *reread, nullptr));
        EXPECT_EQ(reread->m_cpFullTextLength, document.m_cpFullTextLength);
        EXPECT_EQ(reread->m_szTextBuffer, document.m_szTextBuffer);
    }
    EXPECT_GE(opened, 95u);
}

TEST(DOCCorpus, ProtectedFilesOpenOnlyWithTheirPasswords)
{
    // A null starts means that no document may come back, and code says why. Otherwise the
    // decrypted text must begin with starts, which a wrong key would not give.
    struct Case {
        const char* path;
        const char16_t* password;
        int32_t code;
        const char16_t* starts;
    } cases[] = {
        { "poi/document/password_password_cryptoapi.doc", u"password", 0, u"This is a test" },
        { "poi/document/password_tika_binaryrc4.doc", u"tika", 0, u"This is an encrypted Word 2007 File" },
        { "poi/document/password_tika_binaryrc4.doc", u"", ErrorOb::kErrorWrongPassword, nullptr },
        { "poi/document/password_password_cryptoapi.doc", nullptr, ErrorOb::kErrorPasswordNeeded, nullptr },
        { "poi/document/PasswordProtected.doc", nullptr, ErrorOb::kErrorPasswordNeeded, nullptr },
        { "poi/document/PasswordProtected.doc", u"wrong", ErrorOb::kErrorWrongPassword, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + c.path);
        if (!bytes)
            GTEST_SKIP() << "the corpus is absent";
        ReadResult read = Read(Data::Create(std::move(*bytes)), c.password);
        EXPECT_EQ(read.code, c.code);
        EXPECT_EQ(bool(read.document), c.starts != nullptr) << read.reason;
        if (read.document) {
            std::vector<std::u16string> paragraphs = MainParagraphs(*read.document);
            ASSERT_FALSE(paragraphs.empty());
            // rfind from position 0 can match at the start alone, so this is a starts-with test;
            // the paragraph may go on after it.
            EXPECT_EQ(paragraphs[0].rfind(c.starts, 0), 0u);
        }
    }
}

} // namespace
} // namespace kelmo
