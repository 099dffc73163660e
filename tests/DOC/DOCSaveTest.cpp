// Saving a DOC as a new file: small files built here gain a section table
// with its properties and a structure kept as bytes, are saved plain and
// protected and read back; broken sections, blocks outside the table
// stream fail or are dropped as they should, and the drawing's pictures
// move with the save.

#include "DOC/DOCTestSupport.h"
#include "OfficeBinary/OffCryptoTestSupport.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCStoryText.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/DocParseState.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelmo {
// Named, so that the unity build keeps these helpers apart from the
// reader tests' ones.
namespace docsave {

using doctest::BuildFixture;
using doctest::CompoundFileOf;
using doctest::Fixture;
using doctest::StoreU32;

// The Dop's place holds these bytes, kept raw.
const std::vector<uint8_t> kDopBytes = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
// A section's modifiers: sprmSBkc 2, sprmSXaPage 12240.
const std::vector<uint8_t> kSepx = { 0x09, 0x30, 0x02, 0x1F, 0xB0, 0xD0, 0x2F };

struct Built {
    Fixture fixture;
    uint32_t sed = 0; // the SED's offset in the table stream
    uint32_t sepx = 0; // the SEPX's offset in the WordDocument stream
};

// The fixture with one section over the text whose SEPX follows the pages,
// and the Dop kept as bytes.
Built BuildWithSections(const std::u16string& text, bool compressed)
{
    Built built { BuildFixture(text, compressed) };
    Fixture& f = built.fixture;
    built.sepx = static_cast<uint32_t>(f.word.size());
    f.word.push_back(static_cast<uint8_t>(kSepx.size()));
    f.word.push_back(0);
    f.word.insert(f.word.end(), kSepx.begin(), kSepx.end());
    const uint32_t plc = static_cast<uint32_t>(f.table.size());
    f.table.resize(plc + 8 + 12);
    StoreU32(f.table, plc, 0);
    StoreU32(f.table, plc + 4, static_cast<uint32_t>(text.size()));
    built.sed = plc + 8;
    StoreU32(f.table, built.sed + 2, built.sepx);
    StoreU32(f.word, Fixture::PairOffset(FIB::kPlcfsed), plc);
    StoreU32(f.word, Fixture::PairOffset(FIB::kPlcfsed) + 4, 20);
    const uint32_t dop = static_cast<uint32_t>(f.table.size());
    f.table.insert(f.table.end(), kDopBytes.begin(), kDopBytes.end());
    StoreU32(f.word, Fixture::PairOffset(FIB::kDop), dop);
    StoreU32(f.word, Fixture::PairOffset(FIB::kDop) + 4, static_cast<uint32_t>(kDopBytes.size()));
    return built;
}

RefPtr<DOCDocument> Read(Ref<Data> bytes, std::string* reason = nullptr, const char16_t* password = nullptr)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    if (password)
        ui->SetPassword(String::Create(password));
    DOCReadFailure failure;
    RefPtr<DOCDocument> document
        = DocHelper::ReadDOCDocumentFromDOCData(std::move(bytes), error.get(), nullptr, ui.get(), &failure);
    if (reason)
        *reason = failure.reason;
    return document;
}

RefPtr<Data> Save(DOCDocument& document, std::string* reason = nullptr, const char16_t* password = nullptr)
{
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    if (password)
        ui->SetPassword(String::Create(password));
    return DocHelper::WriteDOCDocumentToDOCData(document, nullptr, ui.get(), reason);
}

std::vector<std::u16string> Paragraphs(DOCDocument& document)
{
    std::vector<std::u16string> texts;
    for (const DOCStoryText::Paragraph& p : DOCStoryText::ReadStory(document, DOCDocument::kMainStory).paragraphs)
        texts.push_back(p.text);
    return texts;
}

std::vector<uint8_t> StreamOf(const Data& file, const char16_t* name)
{
    RefPtr<CompoundFile> compound = CompoundFileHelper::ReadCompoundFileFromData(&file);
    if (!compound)
        return {};
    Ref<String> path = String::Create(name);
    uint32_t length = 0;
    const uint8_t* bytes = compound->GetStreamData(path.get(), &length);
    return bytes ? std::vector<uint8_t>(bytes, bytes + length) : std::vector<uint8_t>();
}

// The runs' properties by cp: each CHPX's modifiers.
std::vector<std::pair<uint32_t, size_t>> CharacterRuns(DOCDocument& document)
{
    std::vector<std::pair<uint32_t, size_t>> runs;
    const uint32_t width = document.m_bUnicodeText ? 2 : 1;
    for (const RefPtr<PLCElement>& element : document.m_pCHPXFKPs_->m_pElements) {
        for (const Ref<PX>& px : static_cast<FKP*>(element.get())->m_pPXs)
            runs.emplace_back((px->m_fcMin - document.GetTextStart()) / width, px->m_pSPRMs.size());
    }
    return runs;
}

TEST(DOCSave, SavedFileReadsBackTheSame)
{
    for (bool compressed : { true, false }) {
        SCOPED_TRACE(compressed ? "compressed text" : "Unicode text");
        const std::u16string text = compressed ? u"First line\rSecond one\r" : u"Eins \u00E4\u00F6\u00FC\r\u0416\r";
        Built built = BuildWithSections(text, compressed);
        std::string reason;
        RefPtr<DOCDocument> source = Read(CompoundFileOf(built.fixture), &reason);
        ASSERT_TRUE(source) << reason;
        const std::vector<std::u16string> paragraphs = Paragraphs(*source);
        const auto runs = CharacterRuns(*source);
        RefPtr<Data> saved = Save(*source, &reason);
        ASSERT_TRUE(saved) << reason;

        RefPtr<DOCDocument> again = Read(saved.releaseNonNull(), &reason);
        ASSERT_TRUE(again) << reason;
        EXPECT_EQ(Paragraphs(*again), paragraphs);
        EXPECT_EQ(CharacterRuns(*again), runs);
        ASSERT_EQ(again->m_pSections.size(), 1u);
        ASSERT_TRUE(again->m_pSections[0]);
        EXPECT_EQ(again->m_pSections[0]->m_pGrpprl, kSepx);
        EXPECT_EQ(again->m_pSections[0]->m_pSPRMs.size(), 2u);
        EXPECT_EQ(again->m_pSectionTable->m_pCPs, (std::vector<uint32_t> { 0, static_cast<uint32_t>(text.size()) }));
        EXPECT_EQ(DocHelper::GetBlockBytes(*again, FIB::kDop), kDopBytes);
    }
}

// Each section's properties start on a 512-byte page of their own: the
// sections of corpus files with 8 and 15 of them, saved, sit one page
// apart and read back with their modifiers.
TEST(DOCSave, SectionPropertiesStartOnPageBoundaries)
{
    uint32_t checked = 0;
    for (const char* name : { "poi/document/Bug53380_3.doc", "poi/document/ProblemExtracting.doc" }) {
        SCOPED_TRACE(name);
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + name);
        if (!bytes)
            continue;
        std::string reason;
        RefPtr<DOCDocument> source = Read(Data::Create(std::move(*bytes)), &reason);
        ASSERT_TRUE(source) << reason;
        RefPtr<Data> saved = Save(*source, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = Read(saved.releaseNonNull(), &reason);
        ASSERT_TRUE(again) << reason;
        const PLC_SED& sections = *again->m_pSectionTable;
        ASSERT_EQ(sections.GetElementCount(), source->m_pSectionTable->GetElementCount());
        int64_t previous = -1;
        for (uint32_t i = 0; i < sections.GetElementCount(); ++i) {
            const SED* sed = sections.GetSED(i);
            ASSERT_TRUE(sed);
            ASSERT_TRUE(again->m_pSections[i] && source->m_pSections[i]);
            EXPECT_EQ(again->m_pSections[i]->m_pGrpprl, source->m_pSections[i]->m_pGrpprl) << i;
            if (sed->fcSepx == SED::kNoSepx)
                continue;
            EXPECT_EQ(sed->fcSepx % 512, 0u) << i;
            if (previous >= 0) {
                EXPECT_EQ(int64_t(sed->fcSepx) - previous, 512) << i;
            }
            previous = sed->fcSepx;
            ++checked;
        }
    }
    if (!checked)
        GTEST_SKIP() << "the corpus is absent";
    EXPECT_GE(checked, 20u);
}

TEST(DOCSave, StreamsPaddedAndCbMacPatched)
{
    Built built = BuildWithSections(u"Padded text\r", true);
    RefPtr<DOCDocument> source = Read(CompoundFileOf(built.fixture));
    ASSERT_TRUE(source);
    RefPtr<Data> saved = Save(*source);
    ASSERT_TRUE(saved);
    const std::vector<uint8_t> word = StreamOf(*saved, u"\\WordDocument");
    const std::vector<uint8_t> table = StreamOf(*saved, u"\\1Table");
    ASSERT_FALSE(word.empty());
    EXPECT_EQ(word.size() % 4096, 0u);
    EXPECT_EQ(table.size() % 4096, 0u);
    // cbMac: the main stream before its last padding, where the FIB says.
    const uint32_t cbMac = LittleEndian::LoadU32(word.data() + source->m_pFIB->m_ulCBMacPosition);
    EXPECT_GT(cbMac, 1024u);
    EXPECT_LE(cbMac, word.size());
    EXPECT_GT(cbMac + 4096, word.size());
    // The SEPX at its new place, the SED pointing at it.
    const uint32_t plc = LittleEndian::LoadU32(word.data() + Fixture::PairOffset(FIB::kPlcfsed));
    const uint32_t fcSepx = LittleEndian::LoadU32(table.data() + plc + 8 + 2);
    ASSERT_LT(fcSepx + 2 + kSepx.size(), word.size());
    EXPECT_EQ(std::vector<uint8_t>(word.begin() + fcSepx + 2, word.begin() + fcSepx + 2 + kSepx.size()), kSepx);
    // The old first-page fields name the pages written: pnChpFirst and
    // cpnBteChp, pnPapFirst and cpnBtePap (after cbMac and ten more values).
    const uint32_t pnBte = source->m_pFIB->m_ulCBMacPosition + 44;
    const uint32_t chpx = LittleEndian::LoadU32(word.data() + Fixture::PairOffset(FIB::kPlcfbteChpx));
    const uint32_t papx = LittleEndian::LoadU32(word.data() + Fixture::PairOffset(FIB::kPlcfbtePapx));
    EXPECT_EQ(LittleEndian::LoadU32(word.data() + pnBte + 4), LittleEndian::LoadU32(table.data() + chpx + 8));
    EXPECT_EQ(LittleEndian::LoadU32(word.data() + pnBte + 8), 1u);
    EXPECT_EQ(LittleEndian::LoadU32(word.data() + pnBte + 16), LittleEndian::LoadU32(table.data() + papx + 8));
    EXPECT_EQ(LittleEndian::LoadU32(word.data() + pnBte + 20), 1u);
    // No Data stream for a document without one.
    EXPECT_TRUE(StreamOf(*saved, u"\\Data").empty());
}

// The text goes to the first 512-byte boundary at or after both the FIB's
// end and the old start, and the runs move with it.
TEST(DOCSave, TextStartNeverInsideTheFIB)
{
    struct Case {
        uint32_t oldStart;
        uint32_t expected;
    } cases[] = { { 1024, 1024 }, { 100, 1024 }, { 1500, 1536 }, { 2048, 2048 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldStart);
        RefPtr<DOCDocument> document = Read(CompoundFileOf(BuildFixture(u"Moved text\r", true)));
        ASSERT_TRUE(document);
        const auto runs = CharacterRuns(*document);
        const int64_t delta = int64_t { c.oldStart } - document->GetTextStart();
        for (PLC* bins :
            { static_cast<PLC*>(document->m_pCHPXFKPs_.get()), static_cast<PLC*>(document->m_pPAPXFKPs_.get()) }) {
            for (const RefPtr<PLCElement>& element : bins->m_pElements) {
                for (const Ref<PX>& px : static_cast<FKP*>(element.get())->m_pPXs) {
                    px->m_fcMin = static_cast<uint32_t>(px->m_fcMin + delta);
                    px->m_fcMax = static_cast<uint32_t>(px->m_fcMax + delta);
                }
            }
        }
        document->m_pCLX->GetPieces().GetPiece(0)->m_pFCCompressed->SetFC(c.oldStart);
        document->m_fcTextStart_ = 0;
        std::string reason;
        ASSERT_TRUE(DocHelper::PlaceText(*document, &reason)) << reason;
        EXPECT_EQ(document->GetTextStart(), c.expected);
        EXPECT_EQ(document->GetTextPosition(0), c.expected);
        EXPECT_EQ(CharacterRuns(*document), runs);
        RefPtr<Data> saved = Save(*document, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = Read(saved.releaseNonNull(), &reason);
        ASSERT_TRUE(again) << reason;
        EXPECT_EQ(Paragraphs(*again), (std::vector<std::u16string> { u"Moved text" }));
    }
}

TEST(DOCSave, ProtectedSavesUnderTheirPasswordWithNewSalts)
{
    Built built = BuildWithSections(u"Secret words\r", true);
    RefPtr<DOCDocument> source = Read(CompoundFileOf(built.fixture));
    ASSERT_TRUE(source);
    struct Scheme {
        const char* what;
        bool cryptoAPI;
    } schemes[] = { { "RC4", false }, { "RC4 CryptoAPI", true } };
    for (const Scheme& scheme : schemes) {
        SCOPED_TRACE(scheme.what);
        source->m_pReadRC4Header_ = nullptr;
        source->m_pReadCryptoAPIHeader_ = nullptr;
        if (scheme.cryptoAPI)
            source->m_pReadCryptoAPIHeader_ = RC4_CryptoAPI_Encryption_Header::Create();
        std::string reason;
        RefPtr<Data> first = Save(*source, &reason, u"pass word");
        RefPtr<Data> second = Save(*source, &reason, u"pass word");
        ASSERT_TRUE(first && second) << reason;
        const std::vector<uint8_t> table1 = StreamOf(*first, u"\\1Table");
        const std::vector<uint8_t> table2 = StreamOf(*second, u"\\1Table");
        ASSERT_GT(table1.size(), 64u);
        EXPECT_EQ(LittleEndian::LoadU16(table1.data()), scheme.cryptoAPI ? 4 : 1);
        // The salts differ between two saves of the same document.
        const size_t salt = scheme.cryptoAPI ? 12 + LittleEndian::LoadU32(table1.data() + 8) + 4 : 4;
        EXPECT_NE(std::vector<uint8_t>(table1.begin() + salt, table1.begin() + salt + 16),
            std::vector<uint8_t>(table2.begin() + salt, table2.begin() + salt + 16));
        EXPECT_FALSE(Read(Ref<Data>(*first), &reason, nullptr));
        EXPECT_FALSE(Read(Ref<Data>(*first), &reason, u"wrong"));
        RefPtr<DOCDocument> again = Read(Ref<Data>(*first), &reason, u"pass word");
        ASSERT_TRUE(again) << reason;
        EXPECT_EQ(Paragraphs(*again), (std::vector<std::u16string> { u"Secret words" }));
        EXPECT_EQ(DocHelper::GetBlockBytes(*again, FIB::kDop), kDopBytes);
        EXPECT_EQ(bool(again->m_pReadCryptoAPIHeader_), scheme.cryptoAPI);
    }
    // Without a password the save is plain again.
    RefPtr<Data> plain = Save(*source);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(Read(plain.releaseNonNull()));
}

// A JPEG BLIP record: header, rgbUid1, tag, then the picture's bytes.
std::vector<uint8_t> JpegBlip(uint8_t fill)
{
    std::vector<uint8_t> blip = { 0xA0, 0x46, 0x1D, 0xF0 };
    blip.resize(8 + 17 + 3, fill);
    LittleEndian::StoreU32(blip.data() + 4, 17 + 3);
    return blip;
}

// An OfficeArt drawing group whose store holds one picture entry: with the
// BLIP at foDelay of the WordDocument stream or embedded in the entry.
std::vector<uint8_t> DrawingGroup(bool embedded, uint32_t foDelay, uint32_t blipLength = 8 + 17 + 3)
{
    std::vector<uint8_t> fbse(36, 0);
    fbse[0] = fbse[1] = 5; // JPEG
    LittleEndian::StoreU32(fbse.data() + 20, blipLength); // size
    LittleEndian::StoreU32(fbse.data() + 24, 1); // cRef
    LittleEndian::StoreU32(fbse.data() + 28, embedded ? 0 : foDelay);
    if (embedded) {
        const std::vector<uint8_t> blip = JpegBlip(0xFF);
        fbse.insert(fbse.end(), blip.begin(), blip.end());
    }
    auto record = [](uint16_t verInstance, uint16_t type, const std::vector<uint8_t>& body) {
        std::vector<uint8_t> out(8);
        LittleEndian::StoreU16(out.data(), verInstance);
        LittleEndian::StoreU16(out.data() + 2, type);
        LittleEndian::StoreU32(out.data() + 4, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    std::vector<uint8_t> entry = record(0x0052, 0xF007, fbse);
    std::vector<uint8_t> store = record(0x001F, 0xF001, entry);
    return record(0x000F, 0xF000, store);
}

// The picture of the drawing's one store entry as a reader finds it: the
// embedded BLIP, or the BLIP record at foDelay of the WordDocument stream.
TEST(DOCSave, DrawingPicturesMoveWithTheSave)
{
    enum class Picture { kEmbedded, kDelayed, kPastTheStream, kSizeOf4GB, kDrawingUnreadable };
    for (Picture kind : { Picture::kEmbedded, Picture::kDelayed, Picture::kPastTheStream, Picture::kSizeOf4GB,
             Picture::kDrawingUnreadable }) {
        SCOPED_TRACE(static_cast<int>(kind));
        Built built = BuildWithSections(u"With a drawing\r", true);
        Fixture& f = built.fixture;
        const std::vector<uint8_t> blip = JpegBlip(0x5A);
        const uint32_t foDelay = kind == Picture::kPastTheStream ? 0x7FFFFFF0 : static_cast<uint32_t>(f.word.size());
        f.word.insert(f.word.end(), blip.begin(), blip.end());
        std::vector<uint8_t> group = kind == Picture::kSizeOf4GB ? DrawingGroup(false, foDelay, 0xFFFFFFFF)
                                                                 : DrawingGroup(kind == Picture::kEmbedded, foDelay);
        // Bytes after the group that are no drawing: the drawing stays raw.
        if (kind == Picture::kDrawingUnreadable)
            group.insert(group.end(), { 0, 1, 2 });
        const uint32_t at = static_cast<uint32_t>(f.table.size());
        f.table.insert(f.table.end(), group.begin(), group.end());
        StoreU32(f.word, Fixture::PairOffset(FIB::kDggInfo), at);
        StoreU32(f.word, Fixture::PairOffset(FIB::kDggInfo) + 4, static_cast<uint32_t>(group.size()));
        std::string reason;
        RefPtr<DOCDocument> document = Read(CompoundFileOf(f), &reason);
        ASSERT_TRUE(document) << reason;
        RefPtr<Data> saved = Save(*document, &reason);
        if (kind == Picture::kDrawingUnreadable) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(reason, "the drawing of floating pictures could not be read");
            continue;
        }
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = Read(saved.releaseNonNull(), &reason);
        ASSERT_TRUE(again && again->m_pOAContent) << reason;
        OfficeArtFBSE* fbse = again->m_pOAContent->GetFBSE(1);
        ASSERT_TRUE(fbse);
        std::vector<uint8_t> scratch;
        const std::span<const uint8_t> found = again->m_pOAContent->GetBlipRecord(1, scratch);
        const std::vector<uint8_t> record(found.begin(), found.end());
        switch (kind) {
        case Picture::kEmbedded:
            EXPECT_EQ(record, JpegBlip(0xFF));
            break;
        case Picture::kDelayed:
            // At its new foDelay, inside the main stream's meaningful bytes.
            EXPECT_EQ(record, blip);
            EXPECT_LE(fbse->foDelay + blip.size(), static_cast<uint32_t>(again->m_pFIB->cbMac));
            break;
        default:
            // Not there to read: marked empty, never written as zeros.
            EXPECT_TRUE(record.empty());
            EXPECT_EQ(fbse->foDelay, 0xFFFFFFFFu);
            break;
        }
    }
}

TEST(DOCSave, HostileSectionsAndBlocks)
{
    struct Case {
        const char* what;
        std::function<void(Built&)> breakIt;
        bool reads;
    } cases[] = {
        { "fcSepx past the stream", [](Built& b) { StoreU32(b.fixture.table, b.sed + 2, 0x7FFFFFF0); }, false },
        { "fcSepx at the stream's last byte",
            [](Built& b) { StoreU32(b.fixture.table, b.sed + 2, static_cast<uint32_t>(b.fixture.word.size() - 1)); },
            false },
        { "SEPX size negative",
            [](Built& b) {
                b.fixture.word[b.sepx] = 0x00;
                b.fixture.word[b.sepx + 1] = 0x80;
            },
            false },
        { "SEPX size past the stream",
            [](Built& b) {
                b.fixture.word[b.sepx] = 0xFF;
                b.fixture.word[b.sepx + 1] = 0x7F;
            },
            false },
        { "SEPX size 0", [](Built& b) { b.fixture.word[b.sepx] = 0; }, true },
        { "no SEPX", [](Built& b) { StoreU32(b.fixture.table, b.sed + 2, 0xFFFFFFFF); }, true },
        { "section table lcb of 4 GB",
            [](Built& b) { StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kPlcfsed) + 4, 0xFFFFFFFF); }, false },
        { "a kept block past the table stream",
            [](Built& b) { StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kDop), 0xFFFFFF00); }, true },
        { "a kept block longer than the table stream",
            [](Built& b) { StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kDop) + 4, 0x7FFFFFFF); }, true },
        { "no DOP", [](Built& b) { StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kDop) + 4, 0); }, true },
        { "a DOP of 300 bytes, kept as its bytes",
            [](Built& b) {
                const uint32_t at = static_cast<uint32_t>(b.fixture.table.size());
                b.fixture.table.resize(at + 300, 0x5A);
                StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kDop), at);
                StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kDop) + 4, 300);
            },
            true },
        { "a list table whose levels run past the stream",
            [](Built& b) {
                // cLst 1, a simple list, then half a level.
                const uint32_t at = static_cast<uint32_t>(b.fixture.table.size());
                b.fixture.table.resize(at + 2 + 28 + 14, 0);
                b.fixture.table[at] = 1;
                b.fixture.table[at + 2 + 26] = 1;
                StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kPlfLst), at);
                StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kPlfLst) + 4, 30);
            },
            true },
        { "lfoMac 0xFFFFFFFF over 100 bytes",
            [](Built& b) {
                const uint32_t at = static_cast<uint32_t>(b.fixture.table.size());
                b.fixture.table.resize(at + 104, 0x11);
                StoreU32(b.fixture.table, at, 0xFFFFFFFF);
                StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kPlfLfo), at);
                StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kPlfLfo) + 4, 104);
            },
            true },
        { "a drawing group that does not read",
            [](Built& b) {
                const uint32_t at = static_cast<uint32_t>(b.fixture.table.size());
                const uint8_t broken[] = { 0x0F, 0x00, 0x00, 0xF0, 0xFF, 0xFF, 0x00, 0x00, 1, 2 };
                b.fixture.table.insert(b.fixture.table.end(), std::begin(broken), std::end(broken));
                StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kDggInfo), at);
                StoreU32(b.fixture.word, Fixture::PairOffset(FIB::kDggInfo) + 4, sizeof broken);
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Built built = BuildWithSections(u"Hostile\r", true);
        c.breakIt(built);
        std::string reason;
        RefPtr<DOCDocument> document = Read(CompoundFileOf(built.fixture), &reason);
        EXPECT_EQ(bool(document), c.reads) << reason;
        if (!document) {
            EXPECT_FALSE(reason.empty());
            continue;
        }
        // What reads saves, and reads back.
        RefPtr<Data> saved = Save(*document, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = Read(saved.releaseNonNull(), &reason);
        ASSERT_TRUE(again) << reason;
        EXPECT_EQ(Paragraphs(*again), (std::vector<std::u16string> { u"Hostile" }));
        // A DOP absent or dropped is written as a new document's; a block
        // that did not read into its class is written back as its bytes.
        if (!DocHelper::GetBlockBytes(*document, FIB::kDop)) {
            EXPECT_EQ(DocHelper::GetBlockBytes(*again, FIB::kDop), DOP::CreateNew()->GetBytes());
            EXPECT_EQ(DocHelper::GetRecordViews(*again).dxaTab, 720u);
        } else {
            EXPECT_EQ(DocHelper::GetBlockBytes(*again, FIB::kDop), DocHelper::GetBlockBytes(*document, FIB::kDop));
        }
        for (uint32_t pair : { uint32_t(FIB::kPlfLst), uint32_t(FIB::kPlfLfo) })
            EXPECT_EQ(DocHelper::GetBlockBytes(*again, pair), DocHelper::GetBlockBytes(*document, pair)) << pair;
    }
}

} // namespace docsave
} // namespace kelmo

namespace kelmo {
namespace docsave {

// A new document: the 31 slots in their order, one font, a Dop2007 and the
// paragraphs, saved and read back.
TEST(DOCSave, NewDocumentSavesItsFixedParts)
{
    Ref<DOCDocument> made = DocHelper::NewDocument({ u"First paragraph", u"Zweiter \u00C4bsatz" }).releaseNonNull();
    std::string reason;
    RefPtr<Data> saved = Save(*made, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<DOCDocument> again = Read(saved.releaseNonNull(), &reason);
    ASSERT_TRUE(again) << reason;
    EXPECT_EQ(Paragraphs(*again), (std::vector<std::u16string> { u"First paragraph", u"Zweiter \u00C4bsatz" }));
    EXPECT_EQ(again->m_pFIB->nFibNew_, 268);
    EXPECT_EQ(again->m_pFIB->nProduct, 0x6071);
    ASSERT_EQ(again->m_pSTDs.size(), 31u);
    EXPECT_EQ(again->m_pSTSHI->cstd, 31);
    EXPECT_EQ(again->m_pSTSHI->cbSTDBaseInFile, 18);
    EXPECT_EQ(again->m_ulDamagedStyles_, 0u);
    const std::pair<size_t, const char16_t*> named[] = { { 0, u"Normal" }, { 10, u"Default Paragraph Font" },
        { 11, u"Table Normal" }, { 12, u"No List" }, { 15, u"Table Grid" }, { 16, u"Hyperlink" }, { 30, u"Li" } };
    size_t filled = 0;
    // A character style's table and paragraph UPXs are never written.
    made->m_pSTDs[16]->m_pTableUPX = nullptr;
    made->m_pSTDs[16]->m_pParagraphUPX = nullptr;
    for (const auto& [istd, name] : named) {
        SCOPED_TRACE(istd);
        ASSERT_TRUE(again->m_pSTDs[istd]);
        EXPECT_EQ(again->m_pSTDs[istd]->m_psName, name);
        // Each definition's size word equals what it holds.
        EXPECT_EQ(again->m_pSTDs[istd]->stdfBase.bchUpe, again->m_pSTDs[istd]->GetDefinitionLength());
        EXPECT_TRUE(again->m_pSTDs[istd]->Match(*made->m_pSTDs[istd]));
    }
    for (const RefPtr<DOC_STD>& std : again->m_pSTDs)
        filled += std ? 1 : 0;
    EXPECT_EQ(filled, std::size(named));
    // Table Grid: sprmTIstd 15 and six single borders.
    const UPX* grid = again->m_pSTDs[15]->m_pTableUPX.get();
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->m_sprms.size(), 2u);
    EXPECT_EQ(grid->m_sprms[1]->GetData().size(), 48u);
    // The Dop as a Dop2007, the font table's one entry for Times New Roman.
    ASSERT_TRUE(DocHelper::GetBlockBytes(*again, FIB::kDop));
    EXPECT_EQ(DocHelper::GetBlockBytes(*again, FIB::kDop)->size(), DocHelper::kDop2007Length);
    ASSERT_TRUE(DocHelper::GetBlockBytes(*again, FIB::kSttbfffn));
    const std::vector<uint8_t> fonts = *DocHelper::GetBlockBytes(*again, FIB::kSttbfffn);
    ASSERT_EQ(fonts.size(), 4u + 72u);
    EXPECT_EQ(fonts[4], 71);
    EXPECT_EQ(fonts[5], 0x16);
    ASSERT_EQ(again->m_pSections.size(), 1u);
    EXPECT_TRUE(again->m_pSections[0]);
}

// A paragraph of cell marks is a table row: each cell a paragraph in the
// table, the row's end mark carrying the row's modifiers; a row wider than
// a row holds refuses the document.
TEST(DOCSave, NewDocumentRowsReadBackAsCellsAndRowEnds)
{
    for (uint32_t columns : { 1u, 3u, 7u }) {
        SCOPED_TRACE(columns);
        std::u16string row;
        std::vector<std::u16string> expected { u"Before" };
        for (uint32_t c = 0; c < columns; ++c) {
            row += u"cell " + std::u16string(1, static_cast<char16_t>(u'A' + c)) + DocHelper::kCellMark;
            expected.push_back(u"cell " + std::u16string(1, static_cast<char16_t>(u'A' + c)));
        }
        expected.push_back(u"After");
        std::string reason;
        RefPtr<DOCDocument> made = DocHelper::NewDocument({ u"Before", row, u"After" }, &reason);
        ASSERT_TRUE(made) << reason;
        RefPtr<Data> saved = Save(*made, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = Read(saved.releaseNonNull(), &reason);
        ASSERT_TRUE(again) << reason;
        // The row's end mark is no paragraph of the text.
        std::vector<std::u16string> texts;
        for (const DOCStoryText::Paragraph& p : DOCStoryText::ReadStory(*again, DOCDocument::kMainStory).paragraphs)
            texts.push_back(p.text);
        EXPECT_EQ(texts, expected);
        // Paragraph runs: before, each cell, the row's end, after.
        Ref<DocParseState> state = DocParseState::init();
        const std::vector<Ref<PX>>& runs = state->GetPAPXs(*again);
        ASSERT_EQ(runs.size(), columns + 3);
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            uint32_t inTable = 0, rowEnd = 0;
            size_t columnsDefined = 0;
            const bool cell = i >= 1 && i <= columns + 1;
            EXPECT_EQ(DocHelper::GetSPRMValue(runs[i]->m_pSPRMs, 0x2416, &inTable) && inTable == 1, cell);
            EXPECT_EQ(DocHelper::GetSPRMValue(runs[i]->m_pSPRMs, 0x2417, &rowEnd) && rowEnd == 1, i == columns + 1);
            for (const Ref<SPRM>& sprm : runs[i]->m_pSPRMs) {
                // n sits before the n + 1 edges and the n 20-byte cell records.
                const std::vector<uint8_t> def = sprm->GetData();
                if (sprm->m_usOpCode == SPRM::sprmTDefTable && def.size() > 22 * columns + 2)
                    columnsDefined = def[def.size() - 22 * columns - 3];
            }
            EXPECT_EQ(columnsDefined, i == columns + 1 ? columns : 0u);
        }
    }
    std::string reason;
    EXPECT_FALSE(DocHelper::NewDocument({ std::u16string(64, DocHelper::kCellMark) }, &reason));
    EXPECT_NE(reason.find("1 to 63 columns"), std::string::npos) << reason;
}

// A definition too large for its slot's size word fails the save with a
// reason rather than writing its size alone.
TEST(DOCSave, OversizedStyleRefusesTheSave)
{
    Ref<DOCDocument> made = DocHelper::NewDocument({ u"Text" }).releaseNonNull();
    struct Case {
        size_t nameLength;
        bool saves;
    } cases[] = { { 100, true }, { 16300, true }, { 16400, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameLength);
        made->m_pSTDs[0]->m_psName.assign(c.nameLength, u'N');
        std::string reason;
        RefPtr<Data> saved = Save(*made, &reason);
        EXPECT_EQ(bool(saved), c.saves) << reason;
        if (!c.saves) {
            EXPECT_NE(reason.find("too large"), std::string::npos) << reason;
        }
    }
}

} // namespace docsave
} // namespace kelmo

namespace kelmo {
namespace docsave {

// The row-end modifiers: the edges of 3 and 7 columns, the nesting flags,
// and rows of no columns or more than the colour lists hold refused.
TEST(DOCSave, RowEndProperties)
{
    struct Case {
        uint32_t columns;
        uint32_t itap;
        std::vector<int16_t> edges; // empty: refused
    } cases[] = {
        { 3, 1, { -108, 2732, 5572, 8414 } },
        { 7, 2, { -108, 1109, 2326, 3543, 4760, 5977, 7194, 8414 } },
        { 1, 1, { -108, 8414 } },
        { 63, 1, {} },
        { 0, 1, {} },
        { 64, 1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        Ref<PAPX> papx = PAPX::init(0, 2);
        std::string reason;
        const bool made = DocHelper::SetupRowEndParagraphProperties1(*papx, c.itap, c.columns, &reason);
        EXPECT_EQ(made, c.columns >= 1 && c.columns <= 63) << reason;
        if (!made) {
            EXPECT_FALSE(reason.empty());
            EXPECT_TRUE(papx->m_pSPRMs.empty());
            continue;
        }
        // Written and read back as the page would hold it.
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
        for (const Ref<SPRM>& sprm : papx->m_pSPRMs)
            ASSERT_TRUE(sprm->Write(*out));
        std::vector<uint8_t> bytes = doctest::Bytes(*out);
        Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        SPRMList read;
        PrcData::ReadSPRMs(*in, static_cast<uint32_t>(bytes.size()), read);
        ASSERT_EQ(read.size(), papx->m_pSPRMs.size());
        uint32_t value = 0;
        EXPECT_TRUE(DocHelper::GetSPRMValue(read, c.itap == 1 ? 0x2417 : 0x244C, &value));
        EXPECT_EQ(value, 1u);
        std::vector<uint8_t> def;
        for (const Ref<SPRM>& sprm : read) {
            if (sprm->m_usOpCode == SPRM::sprmTDefTable)
                def = sprm->GetData();
            if (sprm->m_usOpCode == 0xD61A) {
                EXPECT_EQ(sprm->GetData().size(), 4 * c.columns);
            }
        }
        if (c.edges.empty())
            continue;
        // The operand: n, the n + 1 edges, then a 20-byte TC80 per column.
        ASSERT_GE(def.size(), 1 + 2 * c.edges.size() + 20 * c.columns);
        const size_t at = def.size() - 20 * c.columns - 2 * c.edges.size();
        EXPECT_EQ(def[at - 1], c.columns);
        for (size_t i = 0; i < c.edges.size(); ++i)
            EXPECT_EQ(static_cast<int16_t>(LittleEndian::LoadU16(def.data() + at + 2 * i)), c.edges[i]) << i;
    }
}

} // namespace docsave
} // namespace kelmo

namespace kelmo {
namespace docsave {

// A style sheet of one header and slots built here: the slots start where
// the header's size says, a longer fixed part is skipped by its size, a
// slot smaller than its parts keeps what it holds, and slots the bytes
// cannot hold are not made.
std::vector<uint8_t> Sheet(uint16_t cbStshi, uint16_t cstd, uint16_t cbSTDBase, const std::vector<uint8_t>& slots)
{
    std::vector<uint8_t> out(2 + cbStshi, 0);
    LittleEndian::StoreU16(out.data(), cbStshi);
    LittleEndian::StoreU16(out.data() + 2, cstd);
    LittleEndian::StoreU16(out.data() + 4, cbSTDBase);
    out.insert(out.end(), slots.begin(), slots.end());
    return out;
}

// One paragraph style named "Ab" with a fixed part of base bytes.
std::vector<uint8_t> Slot(uint16_t base, uint16_t sizeOverride = 0)
{
    std::vector<uint8_t> body(base, 0);
    LittleEndian::StoreU16(body.data() + 0, 1); // sti 1
    LittleEndian::StoreU16(body.data() + 2, 1 | (4095 << 4)); // paragraph, no base
    body.insert(body.end(), { 2, 0, 'A', 0, 'b', 0, 0, 0 });
    body.insert(body.end(), { 2, 0, 0, 0 }); // paragraph UPX: istd 0
    body.insert(body.end(), { 0, 0 }); // character UPX: empty
    std::vector<uint8_t> slot(2);
    LittleEndian::StoreU16(slot.data(), sizeOverride ? sizeOverride : static_cast<uint16_t>(body.size()));
    slot.insert(slot.end(), body.begin(), body.end());
    return slot;
}

TEST(DOCSave, HostileStyleSheets)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> sheet;
        size_t slots;
        const char16_t* name; // of slot 0, null when it is not read whole
        uint32_t damaged;
    } cases[] = {
        { "an 18-byte header, 10-byte fixed parts", Sheet(18, 1, 10, Slot(10)), 1, u"Ab", 0 },
        { "a header longer than its parts", Sheet(40, 1, 10, Slot(10)), 1, u"Ab", 0 },
        { "fixed parts of 18 bytes", Sheet(18, 1, 18, Slot(18)), 1, u"Ab", 0 },
        { "fixed parts longer than known", Sheet(18, 1, 24, Slot(24)), 1, u"Ab", 0 },
        { "a slot smaller than its parts", Sheet(18, 1, 10, Slot(10, 12)), 1, nullptr, 1 },
        { "cstd huge", Sheet(18, 0xFFFF, 10, Slot(10)), 1, u"Ab", 0 },
        { "a slot past the sheet",
            Sheet(18, 2, 10,
                [] {
                    std::vector<uint8_t> s = Slot(10);
                    s.insert(s.end(), { 0xFF, 0x7F, 1, 2 });
                    return s;
                }()),
            1, u"Ab", 1 },
        { "a header size past the sheet", Sheet(18, 1, 10, {}), 0, nullptr, 0 },
    };
    cases[7].sheet[0] = 0xF0;
    cases[7].damaged = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<DOCDocument> document = DOCDocument::Create();
        document->m_pFIB->GetPair(FIB::kStshf) = { 0, static_cast<uint32_t>(c.sheet.size()) };
        Ref<MemoryInputStream> in = MemoryInputStream::Create(c.sheet.data(), static_cast<uint32_t>(c.sheet.size()));
        ASSERT_TRUE(DocHelper::ReadStyleSheet(*in, *document));
        EXPECT_EQ(document->m_pSTDs.size(), c.slots);
        EXPECT_EQ(document->m_ulDamagedStyles_, c.damaged);
        if (c.name) {
            ASSERT_FALSE(document->m_pSTDs.empty());
            ASSERT_TRUE(document->m_pSTDs[0]);
            EXPECT_EQ(document->m_pSTDs[0]->m_psName, c.name);
            EXPECT_EQ(document->m_pSTDs[0]->stdfBase.stk, 1);
            EXPECT_TRUE(document->m_pSTDs[0]->m_pParagraphUPX);
        }
    }
}

} // namespace docsave
} // namespace kelmo
