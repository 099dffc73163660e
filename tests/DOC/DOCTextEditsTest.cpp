// Text edits mirrored into the DOC records: the run a typed character
// joins, paragraph breaks and their table depth, deletions across marks,
// the limits of the buffer operations, and on the corpus seeded edits
// through the model with the records' invariants checked after each, then
// saved and read back.

#include "DOC/DOCTestSupport.h"
#include "OfficeBinary/OffCryptoTestSupport.h"

#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/GenericUnknown.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/NoteContent.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>
#include <set>
#include <string>

namespace kelmo {
namespace {

using doctest::BuildFixture;
using doctest::CompoundFileOf;

RefPtr<DOCDocument> ReadRecords(Ref<Data> bytes, const char16_t* password = nullptr)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    if (password)
        ui->SetPassword(String::Create(password));
    DOCReadFailure failure;
    return DocHelper::ReadDOCDocumentFromDOCData(std::move(bytes), error.get(), nullptr, ui.get(), &failure);
}

std::u16string MainText(DOCDocument& document)
{
    std::u16string text;
    for (uint32_t cp = 0; cp < document.m_pFIB->ccpText; ++cp)
        text += document.GetCharacter(cp);
    return text;
}

// The character run holding cp: whether it is bold (sprmCFBold 1).
bool BoldAt(DOCDocument& document, uint32_t cp)
{
    PX* run = document.GetPXAtOffset(*document.m_pCHPXFKPs_, cp, nullptr, nullptr);
    const SPRM* bold = run ? run->FindSPRM(0x0835) : nullptr;
    return bold && bold->m_cbParam == 1;
}

uint32_t ParagraphRunCount(DOCDocument& document)
{
    uint32_t count = 0;
    for (const RefPtr<PLCElement>& page : document.m_pPAPXFKPs_->m_pElements)
        count += static_cast<uint32_t>(static_cast<FKP*>(page.get())->m_pPXs.size());
    return count;
}

// "Bold text plain" then a second paragraph: the fixture's first half is
// bold, the rest plain.
RefPtr<DOCDocument> TwoParagraphs(bool compressed = true)
{
    return ReadRecords(CompoundFileOf(BuildFixture(u"Bold text\rplain text\r", compressed)));
}

TEST(DOCTextEdits, TypedCharactersJoinTheRunTheModelGivesThem)
{
    struct Case {
        const char* name;
        uint32_t cp;
        const char16_t* text;
        bool bold;
    };
    // The bold run covers CPs 0 to 10 (half of 20 characters).
    const Case cases[] = {
        { "inside the bold run: it extends", 3, u"xy", true },
        { "at the start of a later paragraph: the plain run that begins there", 10, u"xy", false },
        { "at the start of a paragraph: the run that begins there", 0, u"xy", true },
        { "inside the plain run", 14, u"xy", false },
        { "a character beyond one byte converts the buffer", 2, u"\u20AC\u0416", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = TwoParagraphs();
        ASSERT_TRUE(document);
        ASSERT_EQ(document->CheckConsistency_(), "");
        const std::u16string before = MainText(*document);
        document->InsertText(c.cp, c.text);
        EXPECT_EQ(document->CheckConsistency_(), "");
        std::u16string expected = before;
        expected.insert(c.cp, c.text);
        EXPECT_EQ(MainText(*document), expected);
        EXPECT_EQ(BoldAt(*document, c.cp), c.bold);
        EXPECT_TRUE(document->m_bUnicodeText);
        EXPECT_EQ(document->GetUnmirroredEditReason(), "");
    }
}

TEST(DOCTextEdits, ParagraphBreaksSplitTheParagraphAndSetItsTableDepth)
{
    struct Case {
        int32_t level;
        bool inTable;
        uint32_t itap;
        bool inner;
    };
    const Case cases[]
        = { { -1, false, 0, false }, { 0, false, 0, false }, { 1, true, 1, false }, { 2, true, 2, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        RefPtr<DOCDocument> document = TwoParagraphs(false);
        const uint32_t runs = ParagraphRunCount(*document);
        document->InsertParagraphBreak(4, c.level);
        EXPECT_EQ(document->CheckConsistency_(), "");
        EXPECT_EQ(MainText(*document), u"Bold\r text\rplain text\r");
        EXPECT_EQ(ParagraphRunCount(*document), runs + 1);
        PX* before = document->GetPXAtOffset(*document->m_pPAPXFKPs_, 0, nullptr, nullptr);
        ASSERT_TRUE(before);
        EXPECT_EQ(before->m_fcMax, document->FCOf(5));
        const SPRM* inTable = before->FindSPRM(0x2416);
        const SPRM* itap = before->FindSPRM(0x6649);
        EXPECT_EQ(inTable != nullptr, c.inTable);
        EXPECT_EQ(itap ? itap->m_dwParam : 0u, c.itap);
        EXPECT_EQ(before->FindSPRM(0x244B) != nullptr, c.inner);
        // The paragraph after the break is not in the table.
        PX* after = document->GetPXAtOffset(*document->m_pPAPXFKPs_, 5, nullptr, nullptr);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->FindSPRM(0x2416), nullptr);
    }
}

TEST(DOCTextEdits, DeletionsContractRunsAndMergeParagraphs)
{
    struct Case {
        const char* name;
        uint32_t cp;
        uint32_t count;
        const char16_t* text;
        uint32_t paragraphs;
    };
    const Case cases[] = {
        { "inside a run", 1, 3, u"B text\rplain text\r", 2 },
        { "across the first paragraph mark", 7, 4, u"Bold telain text\r", 1 },
        { "the whole first paragraph", 0, 10, u"plain text\r", 1 },
        { "the whole main story keeps its final mark", 0, 21, u"\r", 1 },
        { "past the end is cut at the final mark", 15, 100, u"Bold text\rplain\r", 2 },
        { "at the final mark nothing goes", 20, 1, u"Bold text\rplain text\r", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = TwoParagraphs();
        document->DeleteContent(c.cp, c.count);
        EXPECT_EQ(document->CheckConsistency_(), "");
        EXPECT_EQ(MainText(*document), c.text);
        EXPECT_EQ(ParagraphRunCount(*document), c.paragraphs);
        EXPECT_EQ(document->m_cpFullTextLength, document->m_pFIB->ccpText);
    }
}

TEST(DOCTextEdits, EditsOutsideTheTextAreRefusedAndASaveSaysSo)
{
    RefPtr<DOCDocument> document = TwoParagraphs();
    const std::u16string before = MainText(*document);
    // After the final paragraph mark, and far past the text.
    document->InsertText(21, u"x");
    document->InsertText(0xFFFFFFF0u, u"x");
    document->SetTextChar(500, u'z');
    EXPECT_EQ(MainText(*document), before);
    EXPECT_EQ(document->CheckConsistency_(), "");
    EXPECT_FALSE(document->InsertTextIntoTextBuffer(u"x", document->m_cpFullTextLength + 1));
    EXPECT_NE(document->GetUnmirroredEditReason(), "");

    // A model save refuses while the records miss an edit.
    RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*TwoParagraphs());
    ASSERT_TRUE(model);
    DOCDocument* records = DOCReaderWriter::GetDOCDocument(model.get());
    records->EditNotHeld("a bookmark");
    std::string reason;
    EXPECT_FALSE(DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason));
    EXPECT_NE(reason.find("not in the DOC records"), std::string::npos) << reason;
}

TEST(DOCTextEdits, SavedEditsReadBackAsTheRecordsHeldThem)
{
    RefPtr<DOCDocument> document = TwoParagraphs();
    document->InsertText(4, u" and more");
    document->InsertParagraphBreak(2, -1);
    document->DeleteContent(12, 3);
    ASSERT_EQ(document->CheckConsistency_(), "");
    RefPtr<Data> bytes = DocHelper::WriteDOCDocumentToDOCData(*document, nullptr, nullptr, nullptr);
    ASSERT_TRUE(bytes);
    RefPtr<DOCDocument> again = ReadRecords(*bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(MainText(*again), MainText(*document));
    EXPECT_EQ(again->CheckConsistency_(), "");
    EXPECT_EQ(BoldAt(*again, 5), true);
}

// A position table of these CPs and elements of length bytes each (the
// element i filled with its index), as the read keeps it.
RefPtr<GenericUnknown> RawTable(const std::vector<uint32_t>& cps, uint32_t length)
{
    Ref<GenericUnknown> block = GenericUnknown::init();
    for (uint32_t cp : cps)
        for (int b = 0; b < 4; ++b)
            block->m_pData.push_back(static_cast<uint8_t>(cp >> (8 * b)));
    for (size_t i = 0; i + 1 < cps.size(); ++i)
        for (uint32_t b = 0; b < length; ++b)
            block->m_pData.push_back(b == 0 ? static_cast<uint8_t>(i) : 0);
    block->m_ulDataLength = static_cast<uint32_t>(block->m_pData.size());
    return block;
}

std::vector<uint32_t> CPsOf(const GenericUnknown* block, uint32_t length)
{
    std::vector<uint32_t> cps;
    if (!block)
        return cps;
    const uint32_t count = static_cast<uint32_t>((block->m_pData.size() - 4) / (4 + length));
    for (uint32_t i = 0; i <= count; ++i)
        cps.push_back(LittleEndian::LoadU32(block->m_pData.data() + 4 * i));
    return cps;
}

TEST(DOCTextEdits, PositionTablesMoveWithTheText)
{
    constexpr uint32_t kBkf = 22;
    constexpr uint32_t kBkl = 23;
    constexpr uint32_t kSpl = 55;
    struct Case {
        const char* name;
        bool insert;
        uint32_t cp;
        uint32_t count;
        std::vector<uint32_t> starts;
        std::vector<uint32_t> ends;
        std::vector<uint32_t> fields;
        std::vector<uint32_t> spelling;
    };
    // Bookmarks start at 0 and 4 and end at 6 and 12; field marks at 2, 3
    // and 5; spelling states change at 0, 4, 8 and 12 over the 21 characters.
    const Case cases[] = {
        { "insertion at CP 0 moves a bookmark starting there, not a state", true, 0, 2, { 2, 6, 23 }, { 8, 14, 23 },
            { 4, 5, 7, 23 }, { 0, 6, 10, 14, 23 } },
        { "insertion inside a bookmark moves only what follows", true, 5, 1, { 0, 4, 22 }, { 7, 13, 22 },
            { 2, 3, 6, 22 }, { 0, 4, 9, 13, 22 } },
        // Both bookmark ends stay, clamped, so every start keeps its end;
        // the deleted field marks go; states wholly inside go.
        { "deletion over bookmark ends and field marks", false, 3, 8, { 0, 3, 13 }, { 3, 4, 13 }, { 2, 13 },
            { 0, 3, 4, 13 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = TwoParagraphs();
        document->m_pRawBlocks.resize(FIB::kPairs97);
        document->m_pRawBlocks[kBkf] = RawTable({ 0, 4, 21 }, 4);
        // Each start's ibkl (its element's first byte) names its end.
        document->m_pRawBlocks[kBkl] = RawTable({ 6, 12, 21 }, 0);
        document->m_pRawBlocks[FIB::kPlcffldMom] = RawTable({ 2, 3, 5, 21 }, 2);
        document->m_pRawBlocks[kSpl] = RawTable({ 0, 4, 8, 12, 21 }, 2);
        ASSERT_EQ(document->CheckConsistency_(), "");
        if (c.insert)
            document->InsertText(c.cp, std::u16string(c.count, u'n'));
        else
            document->DeleteContent(c.cp, c.count);
        EXPECT_EQ(document->CheckConsistency_(), "");
        EXPECT_EQ(CPsOf(document->m_pRawBlocks[kBkf].get(), 4), c.starts);
        EXPECT_EQ(CPsOf(document->m_pRawBlocks[kBkl].get(), 0), c.ends);
        EXPECT_EQ(CPsOf(document->m_pRawBlocks[FIB::kPlcffldMom].get(), 2), c.fields);
        EXPECT_EQ(CPsOf(document->m_pRawBlocks[kSpl].get(), 2), c.spelling);
    }
}

TEST(DOCTextEdits, SectionsKeepTheirBoundariesAndMergeWhenTheirMarkGoes)
{
    struct Case {
        const char* name;
        bool insert;
        uint32_t cp;
        uint32_t count;
        std::vector<uint32_t> cps;
    };
    // Two sections: CPs 0 to 10 (ending at the first mark) and 10 to 21.
    const Case cases[] = {
        { "text at a boundary joins the section that begins there", true, 10, 3, { 0, 10, 24 } },
        { "text before the boundary moves it", true, 2, 3, { 0, 13, 24 } },
        { "deleting the first section's mark merges the two", false, 8, 4, { 0, 17 } },
        { "a deletion inside one section shortens it", false, 12, 3, { 0, 10, 18 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = TwoParagraphs();
        PLC_SED& sections = *document->m_pSectionTable;
        sections.m_pCPs = { 0, 10, 21 };
        sections.m_bHasCPs = true;
        sections.AddElement(SED::init(), 0);
        sections.AddElement(SED::init(), 1);
        document->m_pSections.assign(2, nullptr);
        ASSERT_EQ(document->CheckConsistency_(), "");
        if (c.insert)
            document->InsertText(c.cp, std::u16string(c.count, u's'));
        else
            document->DeleteContent(c.cp, c.count);
        EXPECT_EQ(document->CheckConsistency_(), "");
        EXPECT_EQ(sections.m_pCPs, c.cps);
        EXPECT_EQ(document->m_pSections.size(), c.cps.size() - 1);
    }
}

// Records whose structures disagree with their text: every edit either
// keeps them sound or is refused, never read or written past a buffer.
TEST(DOCTextEdits, DamagedRecordsRefuseOrStaySound)
{
    struct Case {
        const char* name;
        void (*damage)(DOCDocument&);
    };
    const Case cases[] = {
        { "a main story longer than the text", [](DOCDocument& d) { d.m_pFIB->ccpText = 1000; } },
        { "no main story", [](DOCDocument& d) { d.m_pFIB->ccpText = 0; } },
        { "no character pages", [](DOCDocument& d) { d.m_pCHPXFKPs_->m_pElements.clear(); } },
        { "no paragraph pages", [](DOCDocument& d) { d.m_pPAPXFKPs_->m_pElements.clear(); } },
        { "a bookmark table of no whole entry",
            [](DOCDocument& d) {
                d.m_pRawBlocks.resize(FIB::kPairs97);
                Ref<GenericUnknown> block = GenericUnknown::init();
                block->m_pData = { 1, 2, 3, 4, 5, 6, 7 };
                block->m_ulDataLength = 7;
                d.m_pRawBlocks[22] = block;
            } },
        { "a field table ending past the text",
            [](DOCDocument& d) {
                d.m_pRawBlocks.resize(FIB::kPairs97);
                d.m_pRawBlocks[FIB::kPlcffldMom] = RawTable({ 3, 0xFFFFFFF0u }, 2);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> document = TwoParagraphs();
        c.damage(*document);
        for (uint32_t cp : { 0u, 5u, 20u, 21u, 999u, 0xFFFFFFFFu }) {
            document->InsertText(cp, u"ab");
            document->InsertParagraphBreak(cp, 1);
            document->DeleteContent(cp, 0xFFFFFFFFu);
            document->SetTextChar(cp, u'q');
        }
        EXPECT_LE(document->m_cpFullTextLength * document->BytesPerCharacter(), document->m_szTextBuffer.size());
        if (document->GetUnmirroredEditReason().empty()) {
            EXPECT_EQ(document->CheckConsistency_(), "");
        }
    }
}

// The last note of the only story beside the main one deleted: the note
// story and then the document's terminator go, with the runs over them.
TEST(DOCTextEditsCorpus, DeletingTheLastNoteEmptiesItsStoryAndTheTerminator)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/endingnote.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::move(*bytes)));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->CheckConsistency_(), "");
    ASSERT_GT(records->m_pFIB->ccpEdn, 0u);
    const std::u16string main = MainText(*records);
    const uint32_t reference = static_cast<uint32_t>(main.find(u'\x02'));
    ASSERT_LT(reference, main.size());
    records->DeleteContent(reference, 1);
    EXPECT_EQ(records->CheckConsistency_(), "");
    EXPECT_EQ(records->m_pFIB->ccpEdn, 0u);
    EXPECT_EQ(records->m_cpFullTextLength, records->m_pFIB->ccpText);
    EXPECT_FALSE(records->m_pRawBlocks[FIB::kPlcfendRef]);
    EXPECT_FALSE(records->m_pRawBlocks[FIB::kPlcfendTxt]);
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*records, nullptr, nullptr, nullptr);
    ASSERT_TRUE(saved);
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->CheckConsistency_(), "");
    EXPECT_EQ(MainText(*again), std::u16string(main).erase(reference, 1));
}

// Comment ranges paired by their starts' end indexes: deleting the text of
// an inner range of two nested ones takes the inner bookmark (start, the
// end its ibkl names, name entry) and leaves the outer one whole.
TEST(DOCTextEdits, AnEmptiedCommentRangeGoesWithItsOwnEnd)
{
    RefPtr<DOCDocument> document = TwoParagraphs();
    ASSERT_TRUE(document);
    const uint32_t end = document->m_cpFullTextLength;
    // Outer range [0, 14), inner [5, 9): ends in CP order, so the outer
    // start names end 1 and the inner start end 0.
    RefPtr<GenericUnknown> starts = RawTable({ 0, 5, end }, 4);
    starts->m_pData[12 + 0] = 1;
    starts->m_pData[12 + 4] = 0;
    document->m_pRawBlocks[FIB::kPlcfAtnbkf] = starts;
    document->m_pRawBlocks[FIB::kPlcfAtnbkl] = RawTable({ 9, 14, end }, 0);
    Ref<DOCStringTable> names = DOCStringTable::Create("SttbfAtnBkmk");
    names->m_cbExtra = ATNBE::kLength;
    for (uint32_t tag : { 100u, 200u }) {
        std::vector<uint8_t> extra = { 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF };
        LittleEndian::StoreU32(extra.data() + 2, tag);
        names->m_entries.push_back({ u"", extra });
    }
    document->m_pStructures[FIB::kSttbfAtnbkmk] = names;
    ASSERT_EQ(document->CheckConsistency_(), "");
    document->DeleteContent(5, 4);
    EXPECT_EQ(document->GetUnmirroredEditReason(), "");
    EXPECT_EQ(document->CheckConsistency_(), "");
    EXPECT_EQ(CPsOf(document->m_pRawBlocks[FIB::kPlcfAtnbkf].get(), 4), (std::vector<uint32_t> { 0, end - 4 }));
    EXPECT_EQ(CPsOf(document->m_pRawBlocks[FIB::kPlcfAtnbkl].get(), 0), (std::vector<uint32_t> { 10, end - 4 }));
    EXPECT_EQ(LittleEndian::LoadU16(document->m_pRawBlocks[FIB::kPlcfAtnbkf]->m_pData.data() + 8), 0u);
    ATNBE kept;
    ASSERT_EQ(names->GetEntryCount(), 1u);
    ASSERT_TRUE(names->GetATNBE(0, &kept));
    EXPECT_EQ(kept.lTag, 100u);
}

// ---- The corpus ----

// Seeded inserts, paragraph breaks and deletes through the model of every
// corpus DOC whose records are sound when read, the records checked after
// each; the save then reads back with the main text the records held.
TEST(DOCTextEditsCorpus, SeededEditsKeepTheRecordsSoundAndSave)
{
    uint32_t files = 0;
    uint32_t edited = 0;
    for (const test::ManifestRow& row : test::ManifestRows()) {
        if (row.format != "doc" || (row.encrypted && row.password.empty()))
            continue;
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + row.path);
        if (!bytes)
            continue;
        SCOPED_TRACE(row.path);
        const std::u16string password(row.password.begin(), row.password.end());
        RefPtr<DOCDocument> records
            = ReadRecords(Data::Create(std::move(*bytes)), row.password.empty() ? nullptr : password.c_str());
        if (!records)
            continue;
        ++files;
        // Files whose read records already break an invariant are not the
        // edits' to mend.
        if (!records->CheckConsistency_().empty())
            continue;
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*records);
        if (!model)
            continue;
        std::mt19937 random(static_cast<uint32_t>(row.path.size() * 7919));
        for (int step = 0; step < 40; ++step) {
            const uint32_t length = model->GetGlyphLength();
            if (length < 2)
                break;
            const uint32_t at = static_cast<uint32_t>(random() % (length - 1));
            RefPtr<DocumentPosition> position = model->GetOffsetPosition(at);
            if (!position)
                continue;
            switch (random() % 3) {
            case 0:
                model->InsertText(*position, u"ab");
                break;
            case 1:
                model->InsertText(*position, u"\r");
                break;
            default: {
                RefPtr<DocumentPosition> end = model->GetOffsetPosition(
                    std::min<uint32_t>(length - 1, at + 1 + static_cast<uint32_t>(random() % 4)));
                if (end)
                    model->DeleteContent(*position, *end);
                break;
            }
            }
            const std::string faults = records->CheckConsistency_();
            ASSERT_EQ(faults, "") << "after step " << step;
        }
        if (!records->GetUnmirroredEditReason().empty())
            continue;
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*records, nullptr, nullptr, nullptr);
        if (!saved)
            continue;
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(MainText(*again), MainText(*records));
        ++edited;
    }
    if (!files)
        GTEST_SKIP() << "the corpus is absent";
    EXPECT_GT(edited, 0u) << "of " << files;
}

// A thousand seeded inserts, breaks and deletions straight into the main
// story's records of every corpus DOC that is sound when read, the records
// checked after each; the save reads back with the text they held.
TEST(DOCTextEditsCorpus, AThousandRecordEditsKeepTheRecordsSound)
{
    uint32_t edited = 0;
    for (const test::ManifestRow& row : test::ManifestRows()) {
        if (row.format != "doc" || (row.encrypted && row.password.empty()))
            continue;
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + row.path);
        if (!bytes)
            continue;
        SCOPED_TRACE(row.path);
        const std::u16string password(row.password.begin(), row.password.end());
        const char16_t* key = row.password.empty() ? nullptr : password.c_str();
        RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::vector<uint8_t>(*bytes)), key);
        if (!records || !records->CheckConsistency_().empty())
            continue;
        // A file the save refuses unedited (pictures kept in the main
        // stream) is not the edits' to save.
        RefPtr<DOCDocument> probe = ReadRecords(Data::Create(std::move(*bytes)), key);
        const bool saves = probe && DocHelper::WriteDOCDocumentToDOCData(*probe, nullptr, nullptr, nullptr);
        std::mt19937 random(static_cast<uint32_t>(row.path.size() * 104729));
        for (int step = 0; step < 1000; ++step) {
            const uint32_t length = records->m_pFIB->ccpText;
            const uint32_t at = static_cast<uint32_t>(random() % length);
            switch (random() % 3) {
            case 0:
                records->InsertText(at, u"xyz");
                break;
            case 1:
                records->InsertParagraphBreak(at, -1);
                break;
            default:
                records->DeleteContent(at, 1 + static_cast<uint32_t>(random() % 3));
                break;
            }
            const std::string faults = records->CheckConsistency_();
            ASSERT_EQ(faults, "") << "after step " << step;
        }
        if (!records->GetUnmirroredEditReason().empty() || !saves)
            continue;
        std::string reason;
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*records, nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(MainText(*again), MainText(*records));
        EXPECT_EQ(again->CheckConsistency_(), "");
        ++edited;
    }
    if (!edited)
        GTEST_SKIP() << "the corpus is absent";
}

std::u16string StoryText(const DOCDocument& document, DOCDocument::Story story)
{
    std::u16string text;
    const uint32_t offset = document.GetStoryOffset(story);
    for (uint32_t cp = offset; cp < offset + document.GetStorySize(story); ++cp)
        text += document.GetCharacter(cp);
    return text;
}

// The CPs of a story's text ranges as kept.
std::vector<uint32_t> RangeCPs(const DOCDocument& document, uint32_t pair)
{
    std::vector<uint32_t> cps;
    const GenericUnknown* block = pair < document.m_pRawBlocks.size() ? document.m_pRawBlocks[pair].get() : nullptr;
    for (size_t i = 0; block && i + 4 <= block->m_pData.size(); i += 4)
        cps.push_back(LittleEndian::LoadU32(block->m_pData.data() + i));
    return cps;
}

TEST(DOCTextEditsCorpus, StoryEditsKeepTheirNoteRanges)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/footnote.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    struct Case {
        const char* name;
        DOCDocument::Story story;
        uint32_t pair;
        // Where, from the story's start: CP `range` of the text ranges
        // plus `delta`.
        uint32_t range;
        int32_t delta;
        bool insert;
        bool done;
    };
    const Case cases[] = {
        { "typed at a footnote's start: its range grows", DOCDocument::kFootnoteStory, FIB::kPlcffndTxt, 0, 0, true,
            true },
        { "typed before a footnote's mark", DOCDocument::kFootnoteStory, FIB::kPlcffndTxt, 1, -1, true, true },
        { "into the story's closing range: refused", DOCDocument::kFootnoteStory, FIB::kPlcffndTxt, 1, 0, true, false },
        { "a footnote's own mark: refused", DOCDocument::kFootnoteStory, FIB::kPlcffndTxt, 1, -1, false, false },
        { "a character of an endnote after its reference mark", DOCDocument::kEndnoteStory, FIB::kPlcfendTxt, 0, 1,
            false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::vector<uint8_t>(*bytes)));
        ASSERT_TRUE(records);
        const std::vector<uint32_t> before = RangeCPs(*records, c.pair);
        ASSERT_GE(before.size(), 3u);
        const uint32_t size = records->GetStorySize(c.story);
        const uint32_t at = records->GetStoryOffset(c.story) + static_cast<uint32_t>(before[c.range] + c.delta);
        const bool done = c.insert ? records->InsertStoryText(u"ab", at, false) : records->DeleteStoryText(at, 1);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(records->CheckConsistency_(), "");
        const std::vector<uint32_t> after = RangeCPs(*records, c.pair);
        const int32_t grown = !done ? 0 : c.insert ? 2 : -1;
        EXPECT_EQ(records->GetStorySize(c.story), size + grown);
        // Ranges starting at or before the place stay; those after move.
        const uint32_t rel = at - records->GetStoryOffset(c.story);
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i] > rel ? before[i] + grown : before[i]) << "CP " << i;
    }
}

// A thousand seeded inserts, breaks and deletions spread over the main,
// footnote, endnote, comment and header stories of every corpus DOC that
// is sound when read and has one of them, the records checked after each;
// the save reads back with every story as the records held it.
TEST(DOCTextEditsCorpus, AThousandRecordEditsOverEveryStory)
{
    using Story = DOCDocument::Story;
    constexpr Story kStories[] = { DOCDocument::kMainStory, DOCDocument::kFootnoteStory, DOCDocument::kEndnoteStory,
        DOCDocument::kAnnotationStory, DOCDocument::kHeaderStory };
    uint32_t files = 0;
    uint32_t storyEdits = 0;
    for (const test::ManifestRow& row : test::ManifestRows()) {
        if (row.format != "doc" || (row.encrypted && row.password.empty()))
            continue;
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + row.path);
        if (!bytes)
            continue;
        SCOPED_TRACE(row.path);
        const std::u16string password(row.password.begin(), row.password.end());
        const char16_t* key = row.password.empty() ? nullptr : password.c_str();
        RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::vector<uint8_t>(*bytes)), key);
        if (!records || !records->CheckConsistency_().empty())
            continue;
        std::vector<Story> stories;
        for (Story story : kStories) {
            if (records->GetStorySize(story) > 1)
                stories.push_back(story);
        }
        if (stories.size() < 2)
            continue;
        RefPtr<DOCDocument> probe = ReadRecords(Data::Create(std::move(*bytes)), key);
        const bool saves = probe && DocHelper::WriteDOCDocumentToDOCData(*probe, nullptr, nullptr, nullptr);
        ++files;
        std::mt19937 random(static_cast<uint32_t>(row.path.size() * 7907));
        for (int step = 0; step < 1000; ++step) {
            const Story story = stories[random() % stories.size()];
            const uint32_t offset = records->GetStoryOffset(story);
            const uint32_t size = records->GetStorySize(story);
            if (size < 2)
                continue;
            const uint32_t at = offset + static_cast<uint32_t>(random() % (size - 1));
            const uint32_t kind = random() % 3;
            const uint32_t count = 1 + static_cast<uint32_t>(random() % 3);
            if (story == DOCDocument::kMainStory) {
                if (kind == 0)
                    records->InsertText(at, u"xyz");
                else if (kind == 1)
                    records->InsertParagraphBreak(at, -1);
                else
                    records->DeleteContent(at, count);
            } else {
                // The story operations refuse what they cannot place (a
                // closing mark, a field's instructions), changing nothing.
                const std::u16string before = StoryText(*records, story);
                const bool done = kind == 2 ? records->DeleteStoryText(at, count)
                                            : records->InsertStoryText(kind == 0 ? u"xyz" : u"\r", at, kind == 1);
                if (done)
                    ++storyEdits;
                else
                    ASSERT_EQ(StoryText(*records, story), before) << "a refused edit changed the story";
            }
            const std::string faults = records->CheckConsistency_();
            ASSERT_EQ(faults, "") << "after step " << step << " in story " << story;
        }
        if (!records->GetUnmirroredEditReason().empty() || !saves)
            continue;
        std::string reason;
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*records, nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        for (Story story : kStories)
            EXPECT_EQ(StoryText(*again, story), StoryText(*records, story)) << "story " << story;
        EXPECT_EQ(again->CheckConsistency_(), "");
    }
    if (!files)
        GTEST_SKIP() << "the corpus is absent";
    EXPECT_GT(storyEdits, 0u);
}

// The faults of a records check with their figures left out, one a line.
std::set<std::string> FaultKinds(const std::string& faults)
{
    std::set<std::string> kinds;
    std::string line;
    for (char c : faults) {
        if (c == '\n') {
            kinds.insert(line);
            line.clear();
        } else if (!(c >= '0' && c <= '9') || line.empty() || line.back() != '#') {
            line.push_back(c >= '0' && c <= '9' ? '#' : c);
        }
    }
    return kinds;
}

// The model's stories other than the main one, in reading order: each
// section's own headers and footers, then the notes' texts.
std::vector<BaseChildObject1*> ModelStories(DocumentContent& content)
{
    std::vector<BaseChildObject1*> stories;
    for (uint32_t s = 0; s < content.GetChildSlotCount(); ++s) {
        auto* section = dynamic_cast<Section1*>(content.GetChildSlot(s));
        for (int32_t slot = 0; section && slot < Section1::kSlotCount; ++slot) {
            HeaderFooter1* story = section->GetHeaderFooter(slot);
            if (story && !story->GetInheritFrom() && story->GetObjectCount())
                stories.push_back(story);
        }
    }
    std::vector<BaseChildObject1*> work { &content };
    std::vector<BaseChildObject1*> notes;
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (auto* note = dynamic_cast<FootEndNote*>(node); note && note->GetNoteContent(false))
            notes.push_back(note->GetNoteContent(false));
        for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
            if (BaseChildObject1* child = node->GetObjectEx(i))
                work.push_back(child);
        }
    }
    stories.insert(stories.end(), notes.begin(), notes.end());
    return stories;
}

std::u16string ModelText(BaseChildObject1& story)
{
    std::u16string text;
    for (uint32_t i = 0; i < story.GetObjectCount(); ++i) {
        if (BaseChildObject1* child = story.GetObjectEx(i))
            text += child->GetText()->View();
    }
    return text;
}

// Every story's text: the main one's, then each other story's.
std::vector<std::u16string> ModelTexts(Document1& model)
{
    DocumentContent* content = model.GetDocumentContent();
    std::vector<std::u16string> texts { ModelText(*content) };
    for (BaseChildObject1* story : ModelStories(*content))
        texts.push_back(ModelText(*story));
    for (const Ref<CommentX>& comment : model.GetComments())
        texts.push_back(comment->GetText() ? std::u16string(comment->GetText()->View()) : std::u16string());
    return texts;
}

// Every text run of the main story with its resolved size and weight:
// what an edit elsewhere must leave as it was.
std::vector<std::string> MainRunLooks(Document1& model)
{
    std::vector<std::string> looks;
    BaseChildObject1::FindInSubtree(*model.GetDocumentContent(), [&](BaseChildObject1& node) {
        if (!node.IsKind(NodeKind::TextRun) || node.GetTopLevelParent_() != model.GetDocumentContent())
            return false;
        auto& run = static_cast<TextRun&>(node);
        CharacterStyle* style = run.GetCharacterStyleEx(true);
        std::string text;
        for (char16_t unit : run.GetText_()->View())
            text += unit < 0x80 ? static_cast<char>(unit) : '?';
        looks.push_back(text + (style ? " sz=" + std::to_string(style->GetFontSize()) : std::string())
            + (style && style->GetBold() ? " b" : ""));
        return false;
    });
    return looks;
}

RefPtr<Document1> ReadModel(Data& bytes)
{
    RefPtr<DOCDocument> records = ReadRecords(bytes);
    return records ? DOCReaderWriter::DocumentFromDOCDocument(*records) : nullptr;
}

// Every corpus DOC's model places land on the file's own characters: the
// place after each run's first and last glyph just after its character,
// after each paragraph's mark just after a mark, in the main story and
// every header, footer and note. Field codes and marks the model does not
// show must still count their cps, or every place after one maps short.
TEST(DOCTextEditsCorpus, ModelPlacesMapOntoTheFilesCharacters)
{
    uint32_t files = 0;
    std::string failures;
    for (const test::ManifestRow& row : test::ManifestRows()) {
        if (row.format != "doc" || (row.encrypted && row.password.empty()))
            continue;
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + row.path);
        if (!bytes)
            continue;
        const std::u16string password(row.password.begin(), row.password.end());
        RefPtr<DOCDocument> records
            = ReadRecords(Data::Create(std::move(*bytes)), row.password.empty() ? nullptr : password.c_str());
        RefPtr<Document1> model = records ? DOCReaderWriter::DocumentFromDOCDocument(*records) : nullptr;
        if (!model)
            continue;
        ++files;
        DocumentContent* content = model->GetDocumentContent();
        std::vector<BaseChildObject1*> stories = ModelStories(*content);
        stories.insert(stories.begin(), content);
        std::string fault;
        auto cpOf = [&](BaseChildObject1& story, uint32_t offset) {
            Ref<DocumentPosition> at = DocumentPosition::Create(&story, static_cast<int32_t>(offset));
            return model->ConvertPositionToDOCOffset(*at);
        };
        // The cp of the character just before the place at offset.
        auto charBefore = [&](BaseChildObject1& story, uint32_t offset) {
            const uint32_t cp = cpOf(story, offset);
            return cp == DocumentBase::kNoDOCPlace || cp == 0 ? DocumentBase::kNoDOCPlace : cp - 1;
        };
        // The file's characters about cp, controls by number.
        auto around = [&](uint32_t cp) {
            if (cp == DocumentBase::kNoDOCPlace)
                return std::string("[no place] ");
            std::string out = "[";
            for (uint32_t q = cp > 6 ? cp - 6 : 0; q < cp + 6 && q < records->m_cpFullTextLength; ++q) {
                const char16_t h = records->GetCharacter(q);
                out += h < 32 ? "<" + std::to_string(h) + ">" : h < 127 ? std::string(1, char(h)) : "?";
            }
            return out + "] ";
        };
        for (size_t s = 0; s < stories.size() && fault.empty(); ++s) {
            BaseChildObject1& story = *stories[s];
            std::vector<BaseChildObject1*> work { &story };
            while (!work.empty() && fault.empty()) {
                BaseChildObject1* node = work.back();
                work.pop_back();
                for (uint32_t i = node->GetObjectCount(); i-- > 0;) {
                    BaseChildObject1* child = node->GetObjectEx(i);
                    // A field's code shows no glyphs of the story.
                    if (child && !child->IsKind(NodeKind::FootEndNote)
                        && !(node->IsKind(NodeKind::Field) && child != static_cast<Quv_Field*>(node)->GetResult()))
                        work.push_back(child);
                }
                const uint32_t glyphs = node->GetGlyphLength();
                if (node->IsKind(NodeKind::Field) && static_cast<Quv_Field*>(node)->GetCheckBox()) {
                    // A check box's glyph is its whole field: before it the
                    // begin mark, after it the end mark.
                    const uint32_t at = cpOf(story, node->GetGlyphOffset());
                    const uint32_t last = charBefore(story, node->GetGlyphOffset() + 1);
                    const char16_t begin = at == DocumentBase::kNoDOCPlace ? 0 : records->GetCharacter(at);
                    const char16_t end = last == DocumentBase::kNoDOCPlace ? 0 : records->GetCharacter(last);
                    if (begin != 19 || end != 21)
                        fault = around(at) + "story " + std::to_string(s) + " check box at glyph "
                            + std::to_string(node->GetGlyphOffset()) + " spans characters " + std::to_string(begin)
                            + " to " + std::to_string(end);
                } else if (node->IsKind(NodeKind::TextRun) && glyphs) {
                    const std::u16string_view text = static_cast<TextRunBase&>(*node).GetText_()->View();
                    for (uint32_t k : { 0u, glyphs - 1 }) {
                        const uint32_t cp = charBefore(story, node->GetGlyphOffset() + k + 1);
                        const char16_t c = cp == DocumentBase::kNoDOCPlace ? 0 : records->GetCharacter(cp);
                        // Shown otherwise: a symbol's character, a non-breaking
                        // hyphen, a line break.
                        const bool same = c == text[k] || (c == 40 && text[k] >= 0xF000)
                            || (c == 30 && text[k] == 0x2011) || ((c == 11 || c == 14) && text[k] == 0x2028);
                        if (!same)
                            fault = around(cp) + "story " + std::to_string(s) + " glyph "
                                + std::to_string(node->GetGlyphOffset() + k) + " at cp " + std::to_string(cp) + " is "
                                + std::to_string(c) + ", not " + std::to_string(text[k]);
                    }
                } else if (node->IsParagraph() && node->HasEndMarker() && glyphs
                    && node->GetGlyphOffset() + glyphs < story.GetGlyphLength()
                    && !(node->IsLastObjectInParent() && node->GetParent() != &story)) {
                    // (A container's last mark may be followed by a
                    // section's or row's own glyph, with no place to type.)
                    const uint32_t cp = charBefore(story, node->GetGlyphOffset() + glyphs);
                    const char16_t c = cp == DocumentBase::kNoDOCPlace ? 0 : records->GetCharacter(cp);
                    if (c != 13 && c != 7 && c != 12)
                        fault = around(cp) + "story " + std::to_string(s) + " paragraph mark at glyph "
                            + std::to_string(node->GetGlyphOffset() + glyphs - 1) + " maps to cp " + std::to_string(cp)
                            + ", character " + std::to_string(c);
                }
            }
        }
        if (!fault.empty())
            failures += row.path + ": " + fault + "\n";
    }
    if (!files)
        GTEST_SKIP() << "the corpus is absent";
    EXPECT_EQ(failures, "") << "of " << files << " files";
}

// Edits through the model in a header, a footer, a footnote, an endnote
// and a comment of real files: each reaches its story's records, and the
// saved file reads back with the text the model showed.
TEST(DOCTextEditsCorpus, ModelEditsInTheOtherStoriesSave)
{
    enum Where { kHeader, kFooter, kNote, kComment };
    struct Case {
        const char* name;
        const char* file;
        // The first section's default header or footer, the first note's
        // text or the first comment.
        Where where;
        uint32_t at;
        const char16_t* insert;
        // Deleted after the insertion, from at + skipped.
        uint32_t deleted;
        uint32_t skipped = 0;
    };
    const Case cases[] = {
        { "typed at a header's start", "poi/document/ThreeColHeadFoot.doc", kHeader, 0, u"Kw ", 0 },
        { "a break inside a header", "poi/document/ThreeColHeadFoot.doc", kHeader, 5, u"\r", 0 },
        { "typed and deleted in a footer", "poi/document/ThreeColHeadFoot.doc", kFooter, 1, u"Fz", 3 },
        { "a deletion across a tab in a later section's header", "poi/document/PageSpecificHeadFoot.doc", kHeader, 3,
            u"x", 6 },
        { "typed at a footnote's start", "poi/document/footnote.doc", kNote, 0, u"Nq ", 0 },
        { "a break and a deletion in a note", "poi/document/footnote.doc", kNote, 3, u"\r", 2 },
        { "typed into an endnote", "poi/document/endingnote.doc", kNote, 0, u"En ", 0 },
        // A picture, a table and a page field: characters the model does
        // not show still count their places.
        { "typed at the start of a header holding a picture", "poi/document/header_image.doc", kHeader, 0, u"Kw ", 0 },
        { "typed before a header's page field, a deletion across its codes", "poi/document/header_image.doc", kHeader,
            7, u"xy", 2, 1 },
        { "a comment's text replaced", "poi/document/footnote.doc", kComment, 0, nullptr, 0 },
    };
    uint32_t run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + c.file);
        if (!bytes)
            continue;
        RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::move(*bytes)));
        ASSERT_TRUE(records);
        const std::set<std::string> read = FaultKinds(records->CheckConsistency_());
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*records);
        ASSERT_TRUE(model);
        DocumentContent* content = model->GetDocumentContent();
        const std::vector<std::u16string> before = ModelTexts(*model);
        const std::vector<std::string> mainLooks = MainRunLooks(*model);
        if (c.where == kComment) {
            ASSERT_FALSE(model->GetComments().empty());
            model->SetCommentText(*model->GetComments()[0], String::Create(u"New words\x2028second line").get());
        } else {
            BaseChildObject1* story = nullptr;
            if (c.where == kNote) {
                for (BaseChildObject1* s : ModelStories(*content))
                    story = !story && s->IsKind(NodeKind::NoteContent) ? s : story;
            } else {
                auto* section = static_cast<Section1*>(content->GetChildSlot(0));
                story = section->GetHeaderFooter(c.where == kHeader ? 1 : 3);
            }
            ASSERT_TRUE(story) << "the file has no such story";
            Ref<DocumentPosition> at = DocumentPosition::Create(story, static_cast<int32_t>(c.at));
            ASSERT_TRUE(model->InsertText(*at, c.insert));
            if (c.deleted) {
                const uint32_t first = c.at + c.skipped;
                Ref<DocumentPosition> from = DocumentPosition::Create(story, static_cast<int32_t>(first));
                Ref<DocumentPosition> to = DocumentPosition::Create(story, static_cast<int32_t>(first + c.deleted));
                ASSERT_TRUE(model->DeleteContent(*from, *to));
            }
        }
        const std::vector<std::u16string> edited = ModelTexts(*model);
        EXPECT_NE(edited, before);
        EXPECT_EQ(FaultKinds(records->CheckConsistency_()), read);
        ASSERT_EQ(records->GetUnmirroredEditReason(), "");
        std::string reason;
        RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<Document1> again = ReadModel(*saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(ModelTexts(*again), edited);
        // What was typed in another story took no formatting to the main
        // text's characters at the same places.
        EXPECT_EQ(MainRunLooks(*again), mainLooks);
        ++run;
    }
    if (!run)
        GTEST_SKIP() << "the corpus is absent";
}

// A new comment or note on a file that has notes of its own reaches the
// records: the save reads back with the new text in its story beside the
// file's own notes, and the records stay sound.
TEST(DOCTextEditsCorpus, NewCommentsAndNotesSaveBesideTheFilesOwn)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/footnote.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    const DOCDocument::Story stories[]
        = { DOCDocument::kAnnotationStory, DOCDocument::kFootnoteStory, DOCDocument::kEndnoteStory };
    auto storyText = [](DOCDocument& records, DOCDocument::Story story) {
        std::u16string text;
        const uint32_t offset = records.GetStoryOffset(story);
        for (uint32_t cp = 0; cp < records.GetStorySize(story); ++cp)
            text += records.GetCharacter(offset + cp);
        return text;
    };
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::vector<uint8_t>(*bytes)));
        ASSERT_TRUE(records);
        const std::string faults = records->CheckConsistency_();
        const std::u16string before = storyText(*records, stories[kind]);
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*records);
        ASSERT_TRUE(model);
        Ref<DocumentPosition> at = DocumentPosition::Create(model->GetDocumentContent(), 2);
        if (kind == 0)
            ASSERT_TRUE(model->AddComment(1, 3, String::Create(u"added").get()));
        else
            (kind == 1 ? model->AddFootnote(*at, u"added") : model->AddEndnote(*at, u"added"));
        EXPECT_EQ(records->GetUnmirroredEditReason(), "");
        std::string reason;
        RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        const std::u16string after = storyText(*again, stories[kind]);
        EXPECT_NE(after.find(u"added\r"), std::u16string::npos);
        // The file's own keep their text: only the new one is added (its
        // mark, for a note a space, the text and its paragraph mark; a new
        // story also its closing mark).
        const size_t added = (kind == 0 ? 7 : 8) + (before.empty() ? 1 : 0);
        EXPECT_EQ(after.size(), before.size() + added);
        EXPECT_EQ(std::regex_replace(again->CheckConsistency_(), std::regex("[0-9]+"), "N"),
            std::regex_replace(faults, std::regex("[0-9]+"), "N"));
    }
}

// A new comment where the file's comment tables do not read as they must
// (the text table out of step with the references, the extras kept as
// bytes, the range bookmarks without their names): refused with its reason,
// the records as they were.
TEST(DOCTextEditsCorpus, NewCommentsOnUnreadableCommentTablesAreRefused)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/generated/gen-docx-lo.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    struct Case {
        const char* name;
        std::function<void(DOCDocument&)> spoil;
    };
    const Case cases[] = {
        { "a text table one range short",
            [](DOCDocument& d) {
                GenericUnknown& block = *d.m_pRawBlocks[FIB::kPlcfandTxt];
                block.m_pData.resize(block.m_pData.size() - 4);
                block.m_ulDataLength = static_cast<uint32_t>(block.m_pData.size());
            } },
        { "extras kept as bytes",
            [](DOCDocument& d) {
                Ref<GenericUnknown> raw = GenericUnknown::init();
                raw->m_pData.assign(18, 0);
                raw->m_ulDataLength = 18;
                d.m_pRawBlocks[FIB::kAtrdExtra] = std::move(raw);
            } },
        { "range bookmarks without their names",
            [](DOCDocument& d) { d.m_pStructures[FIB::kSttbfAtnbkmk] = nullptr; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::vector<uint8_t>(*bytes)));
        ASSERT_TRUE(records);
        ASSERT_GT(records->m_pRawBlocks.size(), static_cast<size_t>(FIB::kAtrdExtra));
        ASSERT_GT(records->m_pStructures.size(), static_cast<size_t>(FIB::kAtrdExtra));
        ASSERT_TRUE(records->m_pRawBlocks[FIB::kPlcfandTxt]);
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*records);
        ASSERT_TRUE(model);
        c.spoil(*records);
        const uint32_t text = records->m_pFIB->ccpText;
        const uint32_t comments = records->m_pFIB->ccpAtn;
        ASSERT_TRUE(model->AddComment(1, 3, String::Create(u"added").get()));
        EXPECT_NE(records->GetUnmirroredEditReason().find("comment tables"), std::string::npos)
            << records->GetUnmirroredEditReason();
        EXPECT_EQ(records->m_pFIB->ccpText, text);
        EXPECT_EQ(records->m_pFIB->ccpAtn, comments);
        std::string reason;
        EXPECT_FALSE(DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason));
    }
}

// Seeded inserts, breaks and deletions through the model spread over the
// main story, the headers and footers and the notes of every sound corpus
// DOC holding one of them, the records checked after each; the save reads
// back with every story as the model showed it.
TEST(DOCTextEditsCorpus, SeededModelEditsOverEveryStory)
{
    uint32_t files = 0;
    uint32_t saved = 0;
    uint32_t storyEdits = 0;
    for (const test::ManifestRow& row : test::ManifestRows()) {
        if (row.format != "doc" || (row.encrypted && row.password.empty()))
            continue;
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + row.path);
        if (!bytes)
            continue;
        SCOPED_TRACE(row.path);
        const std::u16string password(row.password.begin(), row.password.end());
        RefPtr<DOCDocument> records
            = ReadRecords(Data::Create(std::move(*bytes)), row.password.empty() ? nullptr : password.c_str());
        if (!records)
            continue;
        // Real files' tables often close a character or two past the text:
        // the edits must bring no fault of another kind.
        const std::set<std::string> read = FaultKinds(records->CheckConsistency_());
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*records);
        if (!model)
            continue;
        DocumentContent* content = model->GetDocumentContent();
        if (ModelStories(*content).empty())
            continue;
        ++files;
        std::mt19937 random(static_cast<uint32_t>(row.path.size() * 7901));
        for (int step = 0; step < 200; ++step) {
            // A deletion in the main story may take a note with it.
            std::vector<BaseChildObject1*> stories = ModelStories(*content);
            stories.push_back(content);
            Ref<BaseChildObject1> story(*stories[random() % stories.size()]);
            const uint32_t length = story->GetGlyphLength();
            if (length < 2)
                continue;
            const uint32_t at = static_cast<uint32_t>(random() % (length - 1));
            Ref<DocumentPosition> position = DocumentPosition::Create(story.get(), static_cast<int32_t>(at));
            bool done = false;
            switch (random() % 3) {
            case 0:
                done = model->InsertText(*position, u"ab");
                break;
            case 1:
                done = model->InsertText(*position, u"\r");
                break;
            default: {
                const uint32_t end = std::min<uint32_t>(length - 1, at + 1 + static_cast<uint32_t>(random() % 4));
                Ref<DocumentPosition> last = DocumentPosition::Create(story.get(), static_cast<int32_t>(end));
                done = model->DeleteContent(*position, *last);
                break;
            }
            }
            if (done && story.get() != content)
                ++storyEdits;
            for (const std::string& fault : FaultKinds(records->CheckConsistency_()))
                ASSERT_TRUE(read.count(fault)) << fault << " after step " << step;
        }
        if (!records->GetUnmirroredEditReason().empty())
            continue;
        const std::vector<std::u16string> edited = ModelTexts(*model);
        std::string reason;
        RefPtr<Data> out = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
        if (!out)
            continue;
        RefPtr<Document1> again = ReadModel(*out);
        ASSERT_TRUE(again);
        EXPECT_EQ(ModelTexts(*again), edited);
        ++saved;
    }
    if (!files)
        GTEST_SKIP() << "the corpus is absent";
    EXPECT_GT(storyEdits, 0u);
    EXPECT_GT(saved, 0u) << "of " << files;
    std::printf(
        "model edits over every story: %u of %u files saved and read back, %u story edits\n", saved, files, storyEdits);
}

} // namespace
// Deleting text that holds comment references, through the model, on the
// corpus files with comments: each deleted comment's text, range and date
// entry go, the others keep theirs (date and text by comment), the records
// stay sound, and the save reads back with the comments the model kept.
TEST(DOCTextEditsCorpus, DeletingCommentsTakesTheirTextRangeAndDate)
{
    struct Case {
        const char* path;
        // Which comment's reference the deletion holds, and how many
        // characters before it the deletion starts.
        uint32_t comment;
        uint32_t before;
    };
    static const Case kCases[] = {
        { "poi/document/MarkAuthorsTable.doc", 1, 0 },
        { "poi/document/MarkAuthorsTable.doc", 0, 3 },
        { "poi/document/test-fields.doc", 0, 2 },
        { "poi/document/FloatingPictures.doc", 0, 0 },
        { "poi/document/footnote.doc", 0, 0 },
        { "generated/gen-docx-lo.doc", 0, 1 },
    };
    uint32_t done = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.path) + " comment " + std::to_string(c.comment));
        auto bytes = test::ReadFileBytes(test::CorpusDir() + "/" + c.path);
        if (!bytes)
            continue;
        RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::move(*bytes)));
        ASSERT_TRUE(records);
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*records);
        ASSERT_TRUE(model);
        const std::string readFaults = records->CheckConsistency_();
        std::vector<Ref<CommentX>> comments(model->GetComments().begin(), model->GetComments().end());
        ASSERT_LT(c.comment, comments.size());
        auto* extras = dynamic_cast<AtrdExtra*>(records->m_pStructures[FIB::kAtrdExtra].get());
        std::vector<uint32_t> dates;
        for (size_t i = 0; extras && i < extras->commentTree.size(); ++i) {
            if (i != c.comment)
                dates.push_back(extras->commentTree[i].dttm);
        }
        std::vector<std::u16string> texts;
        for (size_t i = 0; i < comments.size(); ++i) {
            if (i != c.comment)
                texts.push_back(std::u16string(comments[i]->GetText() ? comments[i]->GetText()->View() : u""));
        }
        const uint32_t annotations = records->m_pFIB->ccpAtn;
        CommentReference* reference = comments[c.comment]->GetCommentReference();
        ASSERT_TRUE(reference);
        const uint32_t at = reference->GetGlyphOffset();
        ASSERT_GE(at, c.before);
        RefPtr<DocumentPosition> from = model->GetOffsetPosition(at - c.before);
        RefPtr<DocumentPosition> to = model->GetOffsetPosition(at + 1);
        ASSERT_TRUE(from && to);
        model->DeleteContent(*from, *to);
        EXPECT_EQ(records->GetUnmirroredEditReason(), "");
        // No fault the read did not have (the last comment's going can
        // mend some).
        const std::set<std::string> read = FaultKinds(readFaults);
        for (const std::string& fault : FaultKinds(records->CheckConsistency_()))
            EXPECT_TRUE(read.count(fault)) << fault;
        EXPECT_EQ(model->GetComments().size(), comments.size() - 1);
        EXPECT_LT(records->m_pFIB->ccpAtn, annotations);
        if (extras && records->m_pStructures[FIB::kAtrdExtra]) {
            std::vector<uint32_t> left;
            for (const ATRDPost10& entry : extras->commentTree)
                left.push_back(entry.dttm);
            EXPECT_EQ(left, dates);
        }
        std::string reason;
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*records, nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<Document1> again = ReadModel(*saved);
        ASSERT_TRUE(again);
        std::vector<std::u16string> readTexts;
        for (const Ref<CommentX>& comment : again->GetComments())
            readTexts.push_back(std::u16string(comment->GetText() ? comment->GetText()->View() : u""));
        EXPECT_EQ(readTexts, texts);
        EXPECT_EQ(ModelTexts(*again), ModelTexts(*model));
        ++done;
    }
    if (!done)
        GTEST_SKIP() << "the corpus is absent";
}

// Replies follow the deleted comment's extras entry: the file's three
// comments made a reply tree, the middle one deleted; its reply hangs from
// the deleted one's parent (or none), a reply to the first keeps it.
TEST(DOCTextEditsCorpus, RepliesFollowADeletedCommentsExtras)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/MarkAuthorsTable.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    struct Entry {
        int32_t parent;
        uint32_t depth;
    };
    struct Case {
        const char* name;
        Entry before[3];
        Entry after[2];
    };
    static const Case kCases[] = {
        { "the reply to the deleted reply hangs from the first", { { 0, 0 }, { -1, 1 }, { -1, 2 } },
            { { 0, 0 }, { -1, 1 } } },
        { "the reply to the deleted comment stands alone", { { 0, 0 }, { 0, 0 }, { -1, 1 } }, { { 0, 0 }, { 0, 0 } } },
        { "a reply to the first keeps it", { { 0, 0 }, { 0, 0 }, { -2, 1 } }, { { 0, 0 }, { -1, 1 } } },
        { "no tree, nothing moves", { { 0, 0 }, { 0, 0 }, { 0, 0 } }, { { 0, 0 }, { 0, 0 } } },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::vector<uint8_t>(*bytes)));
        ASSERT_TRUE(records);
        auto* extras = dynamic_cast<AtrdExtra*>(records->m_pStructures[FIB::kAtrdExtra].get());
        ASSERT_TRUE(extras);
        ASSERT_EQ(extras->commentTree.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            extras->commentTree[i].diatrdParent = static_cast<uint32_t>(c.before[i].parent);
            extras->commentTree[i].cDepth = c.before[i].depth;
        }
        const uint32_t dates[] = { extras->commentTree[0].dttm, extras->commentTree[2].dttm };
        const std::vector<uint32_t> references = CPsOf(records->m_pRawBlocks[FIB::kPlcfandRef].get(), 30);
        ASSERT_EQ(references.size(), 4u);
        records->DeleteContent(references[1], 1);
        EXPECT_EQ(records->GetUnmirroredEditReason(), "");
        ASSERT_EQ(extras->commentTree.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(static_cast<int32_t>(extras->commentTree[i].diatrdParent), c.after[i].parent) << i;
            EXPECT_EQ(extras->commentTree[i].cDepth, c.after[i].depth) << i;
            EXPECT_EQ(extras->commentTree[i].dttm, dates[i]) << i;
        }
    }
}

// Undoing a deletion that took a comment brings the comment back in the
// model only: the records cannot hold it yet, so the save refuses with the
// reason instead of saving the text shifted and the comment lost.
TEST(DOCTextEditsCorpus, AnUndoneCommentDeletionRefusesTheSave)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/footnote.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    RefPtr<DOCDocument> records = ReadRecords(Data::Create(std::move(*bytes)));
    ASSERT_TRUE(records);
    RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*records);
    ASSERT_TRUE(model && model->GetUndoEnabled());
    RefPtr<DocumentPosition> from = model->GetOffsetPosition(0);
    RefPtr<DocumentPosition> to = model->GetOffsetPosition(3);
    ASSERT_TRUE(from && to);
    model->DeleteContent(*from, *to);
    ASSERT_EQ(records->GetUnmirroredEditReason(), "");
    ASSERT_TRUE(model->GetUndoManager()->Undo(nullptr));
    EXPECT_EQ(model->GetComments().size(), 1u);
    EXPECT_NE(records->GetUnmirroredEditReason().find("a comment put back"), std::string::npos);
    std::string reason;
    EXPECT_FALSE(DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason));
    EXPECT_NE(reason, "");
}

// Text typed just before a comment without a range stays out of it: the
// comment keeps its place at its reference, as the records hold it.
TEST(DOCTextEditsCorpus, TextBeforeACommentWithoutARangeStaysOutOfIt)
{
    auto bytes = test::ReadFileBytes(test::CorpusDir() + "/poi/document/footnote.doc");
    if (!bytes)
        GTEST_SKIP() << "the corpus is absent";
    RefPtr<Document1> model = ReadModel(*Data::Create(std::move(*bytes)));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GetComments().size(), 1u);
    CommentX& comment = *model->GetComments().front();
    ASSERT_TRUE(comment.GetCommentReference());
    const uint32_t at = comment.GetCommentReference()->GetGlyphOffset();
    ASSERT_EQ(comment.GetGlyphOffset(), at);
    RefPtr<DocumentPosition> place = model->GetOffsetPosition(at);
    ASSERT_TRUE(place);
    model->InsertText(*place, u"xyz");
    EXPECT_EQ(comment.GetCommentReference()->GetGlyphOffset(), at + 3);
    EXPECT_EQ(comment.GetGlyphOffset(), at + 3);
    EXPECT_EQ(comment.GetGlyphLength(), 0u);
}

} // namespace kelmo
