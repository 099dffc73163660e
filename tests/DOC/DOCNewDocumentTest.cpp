// New DOC record models built from a word-processing document: the fixed
// blocks (fonts, style slots, FIB, sections, strings), the text and its
// pieces, the counts, the font lookups and the equality checks; and new
// documents edited through the model, saved and read back.

#include "DOC/DOCTestSupport.h"

#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/DOCPicture.h"
#include "Engine/DOC/STTB_FontTable.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Helpers/MobileHelperDates.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/DocumentHelper.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {
namespace {

// Parses bytes into records only, with no document model on top, so a test can look at what a file
// holds. The error, UI info and failure objects are local and dropped: the caller learns of a
// failed read from a null result alone, which is why the tests assert on it before going on.
RefPtr<DOCDocument> ReadRecords(Ref<Data> bytes)
{
    Ref<ErrorOb> error = ErrorOb::Create();
    Ref<OfficeUIInfo> ui = OfficeUIInfo::Create();
    DOCReadFailure failure;
    return DocHelper::ReadDOCDocumentFromDOCData(std::move(bytes), error.get(), nullptr, ui.get(), &failure);
}

// Walks ccpText, the length of the main story, and so leaves out text of other stories. The
// closing paragraph mark is part of that count, hence the "\r" the tests add to the text they
// typed.
std::u16string MainText(const DOCDocument& document)
{
    std::u16string text;
    for (uint32_t cp = 0; cp < document.m_pFIB->ccpText; ++cp)
        text += document.GetCharacter(cp);
    return text;
}

// The reference is to the records attached to the document, not a copy. A test can take it once
// and go on editing: later insertions, deletions and comments show through it as they are
// mirrored.
DOCDocument& RecordsOf(Document1& document)
{
    DOCDocument* records = DOCReaderWriter::GetDOCDocument(&document);
    EXPECT_TRUE(records);
    return *records;
}

// The operand word of a section modifier, or -1 when absent.
int32_t SectionWord(const SEPX& sepx, uint16_t opcode)
{
    const std::vector<uint8_t>& g = sepx.m_pGrpprl;
    // The bound i + 2 leaves room for a two-byte opcode and at least one operand byte. The bytes
    // must be walked modifier by modifier from the start, since an operand's bytes could look like
    // the opcode sought.
    for (size_t i = 0; i + 2 < g.size();) {
        const uint16_t op = static_cast<uint16_t>(g[i] | g[i + 1] << 8);
        // The top three bits of an opcode tell the size of its operand. 0xB01F >> 13 is 5, so two
        // bytes follow; 0x3009 >> 13 is 1, so one byte follows.
        const uint32_t spra = op >> 13;
        const size_t size = spra == 0 || spra == 1 ? 1 : spra == 2 || spra == 4 || spra == 5 ? 2 : spra == 3 ? 4 : 3;
        // The operand is returned unsigned, so a stored 0xFFFF comes back as 65535 and cannot be
        // taken for the -1 that means absent. Of a four-byte operand only the low word would be
        // returned.
        if (op == opcode)
            return size == 1 ? g[i + 2] : static_cast<int32_t>(g[i + 2] | g[i + 3] << 8);
        i += 2 + size;
    }
    return -1;
}

// Returns void because the ASSERT macros can only be used in such a function. A failed assertion
// leaves this helper but not the test that called it.
void Type(Document1& document, uint32_t at, const std::u16string& text)
{
    RefPtr<DocumentPosition> position = document.GetOffsetPosition(at);
    ASSERT_TRUE(position);
    document.InsertText(*position, text);
}

// Compares the font table of a new document with a fixed list, entry by entry. The order counts as
// much as the content, because styles and runs name a font by its index here.
TEST(DOCNewDocument, TheFontTableStartsWithTheFourteenBuiltInFaces)
{
    Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC();
    STTB_FontTable& fonts = RecordsOf(*document).GetOrCreateFontTable();
    // Must be an ASSERT: the loop below indexes the table by row and would run past the end of a
    // shorter one.
    ASSERT_EQ(fonts.m_pEntries.size(), DOCDocument::kBuiltInFontCount);
    EXPECT_EQ(fonts.m_usExtraData, 0);
    struct Row {
        const char16_t* name;
        uint8_t prq;
        bool trueType;
        uint8_t ff;
        uint8_t chs;
        uint8_t panose0, panose1;
        uint8_t signature0; // usb0's low byte
        uint8_t csb0; // csb0's low byte
    };
    // Rows stand in index order. Row 11 is Calibri, the index the style sheet's ftcAsci holds in a
    // new document, so moving a row would change the default face. The last two rows are the ones
    // not marked as TrueType.
    const Row rows[] = {
        { u"Times New Roman", 2, true, 1, 0, 2, 2, 0x87, 0xFF },
        { u"Symbol", 2, true, 1, 2, 5, 5, 0x00, 0x00 },
        { u"Arial", 2, true, 2, 0, 2, 11, 0x87, 0xFF },
        { u"Cambria", 2, true, 1, 0, 2, 4, 0xEF, 0x9F },
        { u"Courier New", 1, true, 3, 0, 2, 7, 0xFF, 0xFF },
        { u"Monotype Corsiva", 2, true, 4, 0, 3, 1, 0x87, 0x9F },
        { u"Tahoma", 2, true, 2, 0, 2, 11, 0xFF, 0xFF },
        { u"Wingdings", 2, true, 0, 2, 5, 0, 0x00, 0x00 },
        { u"Georgia", 2, true, 1, 0, 2, 4, 0x87, 0x9F },
        { u"Trebuchet MS", 2, true, 2, 0, 2, 11, 0x87, 0x9F },
        { u"Verdana", 2, true, 2, 0, 2, 11, 0xFF, 0x9F },
        { u"Calibri", 2, true, 2, 0, 2, 15, 0xEF, 0x9F },
        { u"Helvetica", 2, false, 2, 0, 2, 11, 0x03, 0x01 },
        { u"Hiragino Mincho ProN", 0, false, 0, 0, 0, 0, 0x03, 0x01 },
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const FontTableEntry& entry = *fonts.m_pEntries[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(entry.GetName(), rows[i].name);
        EXPECT_EQ(entry.GetPRQ(), rows[i].prq);
        EXPECT_EQ(entry.IsTrueType(), rows[i].trueType);
        EXPECT_EQ(entry.GetFF(), rows[i].ff);
        EXPECT_EQ(entry.m_cbChs, rows[i].chs);
        EXPECT_EQ(entry.m_nWeight, 400);
        EXPECT_EQ(entry.m_cbIxchSzAlt, 0);
        EXPECT_EQ(entry.m_pPanose.m_bytes[0], rows[i].panose0);
        EXPECT_EQ(entry.m_pPanose.m_bytes[1], rows[i].panose1);
        EXPECT_EQ(entry.m_pFontSignature[0], rows[i].signature0);
        // The signature is four 32-bit usb words followed by the csb words, little-endian, so csb0
        // begins at byte 4 * 4 = 16 and its low byte comes first.
        EXPECT_EQ(entry.m_pFontSignature[16], rows[i].csb0);
    }
    // Times New Roman's usb1 is 0x80000000: its high byte is byte 7.
    EXPECT_EQ(fonts.m_pEntries[0]->m_pFontSignature[7], 0x80);
}

// Looking up a font by name also adds it when it is missing, so the calls below depend on their
// order: each new name takes the next index, and a repeated one gives back the index it had.
TEST(DOCNewDocument, FontsAreLookedUpBeforeTheyAreAppended)
{
    Ref<DOCDocument> records = DOCDocument::Create();
    // Fills index 0, so that the first name looked up and not found is appended at 1.
    records->AddBuiltInFontTableEntry(0);
    // Known faces come in as their built-in entry, other names plain; a
    // name already there (any case) is not added again.
    EXPECT_EQ(records->GetFontIndex(u"helvetica"), 1);
    const FontTableEntry& helvetica = *records->GetOrCreateFontTable().m_pEntries[1];
    EXPECT_FALSE(helvetica.IsTrueType());
    EXPECT_EQ(helvetica.GetFF(), 2);
    EXPECT_EQ(records->GetFontIndex(u"HELVETICA"), 1);
    EXPECT_EQ(records->GetFontIndex(u"Kelmo Sans"), 2);
    const FontTableEntry& plain = *records->GetOrCreateFontTable().m_pEntries[2];
    EXPECT_EQ(plain.GetName(), u"Kelmo Sans");
    EXPECT_EQ(plain.m_ucFlags, 0);
    EXPECT_EQ(plain.m_pPanose.m_bytes[0], 0);
    // An absent name: an entry without name data.
    EXPECT_EQ(records->AddFontTableEntry(nullptr), 3);
    EXPECT_TRUE(records->GetOrCreateFontTable().m_pEntries[3]->m_xszFfn.empty());
    // A name longer than an entry holds is cut to fit, and still saves.
    const std::u16string longName(400, u'x');
    // 400 UTF-16 units take 800 bytes before the entry's other fields are counted. The index
    // returned is used to find the entry, so the check does not depend on how many fonts were
    // added before it.
    const uint16_t index = records->GetFontIndex(longName);
    EXPECT_LE(records->GetOrCreateFontTable().m_pEntries[index]->GetLength(), FontTableEntry::kMaxEntryLength);
}

// Equality is by position: slot against slot for styles, page against page for formatting. Two
// empty sets match, two new documents match, and a differing count or a slot filled on one side
// only does not.
TEST(DOCNewDocument, StyleDefinitionsAndPagesMatchPairwise)
{
    Ref<DOCDocument> empty1 = DOCDocument::Create();
    Ref<DOCDocument> empty2 = DOCDocument::Create();
    EXPECT_TRUE(empty1->MatchSTDs(*empty2));
    Ref<Document1> a = DOCReaderWriter::NewDocumentForDOC();
    Ref<Document1> b = DOCReaderWriter::NewDocumentForDOC();
    EXPECT_TRUE(RecordsOf(*a).MatchSTDs(RecordsOf(*b)));
    EXPECT_FALSE(RecordsOf(*a).MatchSTDs(*empty1));
    // An empty slot against a defined one.
    RecordsOf(*b).m_pSTDs[1] = RecordsOf(*b).m_pSTDs[0];
    // Slot 1 is empty in a new document. Putting the definition of slot 0 there leaves both sheets
    // with the same number of slots, so only the comparison of the slots themselves can find the
    // difference.
    EXPECT_FALSE(RecordsOf(*a).MatchSTDs(RecordsOf(*b)));
    EXPECT_TRUE(
        DOCDocument::MatchFKPs(RecordsOf(*a).m_pCHPXFKPs_->m_pElements, RecordsOf(*b).m_pCHPXFKPs_->m_pElements));
    Type(*a, 0, u"x");
    // The lists are passed directly, so {} stands for a document with no paragraph pages at all,
    // against the pages of a document that has text.
    EXPECT_FALSE(DOCDocument::MatchFKPs(RecordsOf(*a).m_pPAPXFKPs_->m_pElements, {}));
}

// Checks the records a new document carries before any edit or save: first the header, then the
// style slots, the section, the string tables and last the document properties, which are compared
// as written bytes.
TEST(DOCNewDocument, TheFixedBlocksOfANewDocument)
{
    Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC();
    DOCDocument& records = RecordsOf(*document);
    // The FIB.
    const FIB& fib = *records.m_pFIB;
    // The version numbers are written in decimal here: 193 is 0xC1, 191 is 0xBF and 268 is 0x010C.
    EXPECT_EQ(fib.m_nFibVer, 193);
    EXPECT_EQ(fib.nProduct, 0x6071);
    EXPECT_EQ(fib.Lid, 1033);
    EXPECT_TRUE(fib.fWhichTblStm);
    EXPECT_TRUE(fib.fExtChar);
    EXPECT_EQ(fib.nFibBack, 191);
    EXPECT_EQ(fib.cQuickSaves, 15);
    EXPECT_EQ(fib.flags2, 0x10);
    EXPECT_EQ(fib.nFibNew_, 268);
    // The main story's length equals the length of the whole text, so no other story, such as
    // footnotes or headers, adds characters to a new document.
    EXPECT_EQ(fib.ccpText, records.m_cpFullTextLength);
    // The style slots: istd, sti (4096 for an empty slot).
    const struct {
        // A style's sti is a 12-bit field, at most 4095, so 4096 can mark an empty slot without
        // clashing with a real one. A null name means that the name is not compared.
        uint16_t istd;
        uint16_t sti;
        const char16_t* name;
    } slots[] = { { 0, 0, u"Normal" }, { 1, 4096, nullptr }, { 10, 65, u"Default Paragraph Font" },
        { 11, 105, u"Table Normal" }, { 12, 107, u"No List" }, { 13, 4096, nullptr }, { 15, 154, u"Table Grid" },
        { 16, 85, u"Hyperlink" }, { 29, 4096, nullptr }, { 30, DOC_STD::kUserStyle, nullptr } };
    // 31 slots are numbered 0 to 30, and the table above looks at slot 30, so a shorter sheet has
    // to stop the test here. The header's own count, cstd, must agree with it.
    ASSERT_EQ(records.m_pSTDs.size(), 31u);
    EXPECT_EQ(records.m_pSTSHI->cstd, 31);
    EXPECT_EQ(records.m_pSTSHI->ftcAsci, 11);
    for (const auto& slot : slots) {
        SCOPED_TRACE(slot.istd);
        const RefPtr<DOC_STD>& std = records.m_pSTDs[slot.istd];
        // An empty slot is a null pointer that still takes its place in the list, which keeps the
        // indices of the styles after it. The continue keeps the checks below from following that
        // pointer.
        if (slot.sti == 4096) {
            EXPECT_FALSE(std);
            continue;
        }
        ASSERT_TRUE(std);
        EXPECT_EQ(std->GetSti(), slot.sti);
        if (slot.name) {
            EXPECT_EQ(std->m_psName, slot.name);
        }
    }
    // One section over the text: A4 by default, inch margins, the header
    // and footer 708 twips from the edge.
    ASSERT_EQ(records.m_pSections.size(), 1u);
    const SEPX& sepx = *records.m_pSections[0];
    // Lengths are in twips, 1440 to the inch. A4 is 210 mm wide, and 210 / 25.4 * 1440 is 11905.5,
    // rounded to 11906; 297 mm gives 16838. The three rows with -1 expect no modifier at all:
    // break, columns and orientation are left at what a section has by default. A continuous
    // break, a second column or a landscape page does write them, as the next test shows.
    const struct {
        uint16_t opcode;
        int32_t value;
    } section[] = { { 0x9031, 360 }, { 0xB01F, 11906 }, { 0xB020, 16838 }, { 0xB021, 1440 }, { 0xB022, 1440 },
        { 0x9023, 1440 }, { 0x9024, 1440 }, { 0xB025, 0 }, { 0xB017, 708 }, { 0xB018, 708 }, { 0x900C, 708 },
        { 0x3009, -1 }, { 0x500B, -1 }, { 0x301D, -1 } };
    for (const auto& s : section)
        EXPECT_EQ(SectionWord(sepx, s.opcode), s.value) << std::hex << s.opcode;
    // A table of positions holds one more position than it has elements, so one section has two:
    // its start and its end. The end has to reach the full text length, or the last characters
    // would belong to no section.
    ASSERT_EQ(records.m_pSectionTable->m_pCPs.size(), 2u);
    EXPECT_EQ(records.m_pSectionTable->m_pCPs.back(), records.m_cpFullTextLength);
    // The associated strings: 18 entries, none claiming a title or author
    // the document does not have; one revision author.
    auto* strings = dynamic_cast<DOCStringTable*>(records.m_pStructures[FIB::kSttbfAssoc].get());
    // The structures are stored by their FIB index under a common base type. The cast gives null
    // both for an absent structure and for one of another type, and the assertion catches either.
    ASSERT_TRUE(strings);
    ASSERT_EQ(strings->GetEntryCount(), 18u);
    for (uint32_t i = 0; i < 18; ++i)
        EXPECT_EQ(strings->GetString(i), u"") << i;
    auto* authors = dynamic_cast<DOCStringTable*>(records.m_pStructures[FIB::kSttbfRMark].get());
    ASSERT_TRUE(authors);
    EXPECT_EQ(authors->GetString(0), u"Unknown");
    // The document properties count the text it has.
    auto* dop = dynamic_cast<DOP*>(records.m_pStructures[FIB::kDop].get());
    ASSERT_TRUE(dop);
    EXPECT_EQ(dop->m_pDOP.dxaTab, 720);
    EXPECT_EQ(dop->m_pDOP.dxaHotZ, 360);
    EXPECT_EQ(dop->m_pDOP.nFtn(), 1u);
    // The text is a lone paragraph mark, which counts as no word.
    EXPECT_EQ(dop->m_pDOP.cWords, 0);
    // The fixed settings, read at their offsets in the bytes written (a
    // field's word or dword, masked to its bits).
    struct DopField {
        // The mask takes out the bits that this test does not fix. A value must have no bit
        // outside its mask, or the row could never match.
        const char* name;
        size_t offset;
        uint32_t width;
        uint32_t mask;
        uint32_t value;
    };
    // The rows follow the order of the bytes. Values that pack several fields are given as the
    // whole word: 1 | 200 << 3 is 0x0641, a 1 in the low three bits and 200 in the bits above
    // them.
    static const DopField kDopFields[] = {
        { "fpc, fFacingPages, fPMHMainDoc", 0, 2, 0x0065, 0x0020 },
        { "rncFtn, nFtn", 2, 2, 0xFFFF, 0x0004 },
        { "flags: fHyphCapitals, fPagResults, fRMView, fRMPrint only", 4, 4, 0xFFFFFFC0, 0x18080800 },
        { "Copts60", 8, 2, 0xFDFF, 0xF000 },
        { "dxaTab", 10, 2, 0xFFFF, 720 },
        { "dxaHotZ", 14, 2, 0xFFFF, 360 },
        { "nRevision", 32, 2, 0xFFFF, 1 },
        { "tmEdited", 34, 4, 0xFFFFFFFF, 1 },
        { "cPg", 46, 2, 0xFFFF, 1 },
        { "rncEdn, nEdn", 52, 2, 0xFFFF, 0x0004 },
        { "epc, form data flags", 54, 2, 0xBC03, 0x1003 },
        { "wvkoSaved, pctWwdSaved", 82, 2, 0x0FFF, 1 | 200 << 3 },
        { "Copts80's Copts60", 84, 2, 0xFDFF, 0xF000 },
        { "Copts80: fDontMakeSpaceForUL", 86, 2, 0xFFFF, 0x0010 },
        { "adt", 88, 2, 0xFFFF, 0 },
        { "typography: fKerningPunct", 90, 2, 0x07FF, 0x0001 },
        { "xaGrid", 400, 2, 0xFFFF, 1800 },
        { "yaGrid", 402, 2, 0xFFFF, 1440 },
        { "dxaGrid", 404, 2, 0xFFFF, 180 },
        { "dyaGrid", 406, 2, 0xFFFF, 180 },
        { "grid display, fFollowMargins", 408, 2, 0xFFFF, 0x8101 },
        { "lvlDop 9, fDiskLvcInvalid, fIncludeHeader, fIncludeFooter", 410, 2, 0x3EFE, 0x3412 },
        { "Asumyi flags", 414, 2, 0x001F, 0 },
        { "nfcFtnRef", 492, 2, 0xFFFF, 0 },
        { "nfcEdnRef", 494, 2, 0xFFFF, 2 },
        { "web options: fRelyOnCSS, screenSize 3", 504, 2, 0xFF0F, 0x3200 },
        { "web options: folder, long names, 96 ppi, init", 506, 2, 0x7FFF, 0x1183 },
        { "Copts's Copts60", 508, 2, 0xFDFF, 0xF000 },
        { "Copts's Copts80 word", 510, 2, 0xFFFF, 0x0010 },
        { "Copts: fDontAdjustLineHeightInTable only", 512, 4, 0xFFFFFFFF, 0x00000008 },
        { "fSaveUim, fValidateXML, fShowXMLErrors", 542, 2, 0xF6D1, 0x5040 },
        { "fDoNotEmbedSystemFont, fEmbedFactoids, the markup views", 548, 2, 0xFFFF, 0xF009 },
        { "istdTableDflt", 550, 2, 0xFFFF, 0x0FFF },
        { "verCompat", 552, 2, 0xFFFF, 1 },
        { "grfFmtFilter", 554, 2, 0xFFFF, 0x3F01 },
        { "cpgText", 558, 4, 0xFFFFFFFF, 1252 },
        { "cpMinRMText", 562, 4, 0xFFFFFFFF, 0x7FFFFFFF },
        { "cpMinRmHdrTxbx", 586, 4, 0xFFFFFFFF, 0x7FFFFFFF },
        { "rsidRoot", 590, 4, 0xFFFFFFFF, 0x00DE32B6 },
        { "Dop2003 locks", 594, 4, 0x1DFF, 0 },
        { "fAcetateShowInkAtn, iDocProtCur 3", 598, 2, 0x00FF, 0x0032 },
    };
    const std::vector<uint8_t> dopBytes = dop->GetBytes();
    // The exact size is asserted first because the loop reads at fixed offsets. The last row ends
    // at byte 600, well inside 674.
    ASSERT_EQ(dopBytes.size(), 674u);
    for (const DopField& field : kDopFields) {
        uint32_t word = 0;
        // Bytes are put together low byte first. For dxaTab, byte 10 is 0xD0 and byte 11 is 0x02,
        // which gives 0x02D0, or 720.
        for (uint32_t i = 0; i < field.width; ++i)
            word |= static_cast<uint32_t>(dopBytes[field.offset + i]) << (8 * i);
        EXPECT_EQ(word & field.mask, field.value) << field.name;
    }
    // Building the records does not count as an edit, so a document nobody has touched is not
    // reported as changed.
    EXPECT_EQ(document->IsDirty(), false);
    EXPECT_EQ(records.CheckConsistency_(), "");
}

// Gives the section values that differ from the defaults and checks that each one gets a modifier
// of its own when records are built from the model.
TEST(DOCNewDocument, LetterPaperAndSectionsOfTheirOwnKind)
{
    Ref<PaperInfo> letter = PaperInfo::Create(nullptr);
    // Paper is measured in inches: 8.5 * 1440 is 12240 twips and 11 * 1440 is 15840. Landscape
    // does not swap the two in the records; it is written as a modifier beside them.
    letter->SetWidth_(8.5);
    letter->SetHeight_(11);
    letter->SetPortrait_(false);
    Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC(letter.get());
    auto* section = dynamic_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
    ASSERT_TRUE(section);
    section->SetBreakType_(Section1::kContinuous);
    section->SetColumnCount_(2);
    section->SetColumnSep_(true);
    // The section was changed after the new document got its records, so the checks run on a set
    // built anew from the model.
    Ref<DOCDocument> rebuilt = DOCReaderWriter::DOCDocumentFromDocument(*document).releaseNonNull();
    ASSERT_EQ(rebuilt->m_pSections.size(), 1u);
    const SEPX& sepx = *rebuilt->m_pSections[0];
    EXPECT_EQ(SectionWord(sepx, 0xB01F), 12240);
    EXPECT_EQ(SectionWord(sepx, 0xB020), 15840);
    // The break, the columns and the landscape page are not lost.
    EXPECT_EQ(SectionWord(sepx, 0x3009), 0);
    // The modifier holds the number of columns less one, so two columns are written as 1. A single
    // column writes none.
    EXPECT_EQ(SectionWord(sepx, 0x500B), 1);
    EXPECT_EQ(SectionWord(sepx, 0x3019), 1);
    EXPECT_EQ(SectionWord(sepx, 0x301D), 2);
}

// Takes each numbering through the model, the section modifiers, the file's bytes and back to a
// model, so a value lost at either conversion is found.
TEST(DOCNewDocument, SectionsKeepTheirPageNumbering)
{
    struct Case {
        const char* name;
        int32_t format;
        bool restart;
        uint32_t start;
        // sprmSNfcPgn, sprmSFPgnRestart and sprmSPgnStart as written (-1:
        // none).
        int32_t nfc, restartFlag, startWord;
    };
    // Decimal numbers that run on from the section before need no modifier, so the first row
    // expects none. The number format and the restart are independent: the third row writes both,
    // the sixth only the restart. A start of 100000 is cut to 0x7FFF, which is 32767.
    const Case cases[] = {
        { "decimal, numbering goes on", Section1::kDecimalPageNumbers, false, 0, -1, -1, -1 },
        { "lower roman", DocumentHelper::kListTypeLowerRoman, false, 0, 2, -1, -1 },
        { "upper roman from 3", DocumentHelper::kListTypeUpperRoman, true, 3, 1, 1, 3 },
        { "lower letters", DocumentHelper::kListTypeLowerLetter, false, 0, 4, -1, -1 },
        { "upper letters", DocumentHelper::kListTypeUpperLetter, false, 0, 3, -1, -1 },
        { "a restart at 1", Section1::kDecimalPageNumbers, true, 1, -1, 1, 1 },
        { "a start past what the file holds", Section1::kDecimalPageNumbers, true, 100000, -1, 1, 0x7FFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC(nullptr);
        auto* section = dynamic_cast<Section1*>(document->GetDocumentContent()->GetObjectEx(0));
        ASSERT_TRUE(section);
        section->SetPageNumberFormat_(c.format);
        section->SetPageNumberRestart_(c.restart);
        section->SetPageNumber_(c.start);
        Ref<DOCDocument> rebuilt = DOCReaderWriter::DOCDocumentFromDocument(*document).releaseNonNull();
        ASSERT_EQ(rebuilt->m_pSections.size(), 1u);
        const SEPX& sepx = *rebuilt->m_pSections[0];
        EXPECT_EQ(SectionWord(sepx, 0x300E), c.nfc);
        EXPECT_EQ(SectionWord(sepx, 0x3011), c.restartFlag);
        EXPECT_EQ(SectionWord(sepx, 0x501C), c.startWord);
        // Read back from the file's bytes.
        std::string why;
        // The records are turned into bytes and parsed again, so the model read below cannot share
        // anything with the one the section was set on.
        RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*rebuilt, nullptr, nullptr, &why);
        ASSERT_TRUE(saved) << why;
        RefPtr<Document1> back = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
        ASSERT_TRUE(back);
        auto* read = dynamic_cast<Section1*>(back->GetDocumentContent()->GetObjectEx(0));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetPageNumberFormat(), c.format);
        EXPECT_EQ(read->GetPageNumberRestart(), c.restart);
        // The start number is compared only with a restart, as no start is written without one.
        // The expected value is cut in the same way as the written one: 100000 reads back as
        // 32767.
        if (c.restart) {
            EXPECT_EQ(read->GetPageNumber(), std::min<uint32_t>(c.start, 0x7FFF));
        }
    }
}

TEST(DOCNewDocument, ParagraphSpacesThatAddUpSetTheirOption)
{
    // fDontUseHTMLParagraphAutoSpacing, bit 2 of the options' first dword,
    // beside the fixed fDontAdjustLineHeightInTable.
    for (bool added : { false, true }) {
        SCOPED_TRACE(added);
        Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC(nullptr);
        document->GetDocumentContent()->SetParagraphSpacesAdded_(added);
        Ref<DOCDocument> rebuilt = DOCReaderWriter::DOCDocumentFromDocument(*document).releaseNonNull();
        auto* dop = dynamic_cast<DOP*>(rebuilt->m_pStructures[FIB::kDop].get());
        ASSERT_TRUE(dop);
        // The whole dword is compared, not just the one bit: 0x0C is bit 2 (4) together with the
        // fixed bit 3 (8). A build that set one and cleared the other would pass the accessor
        // check below but fail here.
        EXPECT_EQ(dop->m_pDOP.pCopts.m_ulWord1, added ? 0x0000000Cu : 0x00000008u);
        EXPECT_EQ(dop->m_pDOP.pCopts.fDontUseHTMLParagraphAutoSpacing(), added);
    }
}

TEST(DOCNewDocument, PaperKeepsItsSizeUpToWhatAPageWordHolds)
{
    // The page words are read unsigned: paper past 32,767 twips keeps its
    // size (it became a 22.75-inch square), past 65,535 it is cut to that.
    struct Case {
        const char* name;
        double width, height;
        int32_t wantWidth, wantHeight;
    };
    // Inches are rounded to the nearest twip: 8.27 * 1440 is 11908.8, so 11909, and not the 11906
    // of the default A4. Each side is cut by itself: A0's height of 67408 becomes 65535 while its
    // width stays, and 60 inches, 86400 twips, becomes 65535 beside an untouched 57600.
    const Case cases[] = {
        { "A4", 8.27, 11.69, 11909, 16834 },
        { "A1", 33676 / 1440.0, 47679 / 1440.0, 33676, 47679 },
        { "A0", 47679 / 1440.0, 67408 / 1440.0, 47679, 65535 },
        { "60 x 40 in", 60, 40, 65535, 57600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PaperInfo> paper = PaperInfo::Create(nullptr);
        paper->SetWidth_(c.width);
        paper->SetHeight_(c.height);
        Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC(paper.get());
        Ref<DOCDocument> rebuilt = DOCReaderWriter::DOCDocumentFromDocument(*document).releaseNonNull();
        ASSERT_EQ(rebuilt->m_pSections.size(), 1u);
        EXPECT_EQ(SectionWord(*rebuilt->m_pSections[0], 0xB01F), c.wantWidth);
        EXPECT_EQ(SectionWord(*rebuilt->m_pSections[0], 0xB020), c.wantHeight);
    }
}

// Goes round twice. The first save is of the document that was typed into; the second is built
// from a model read back from that file. Both must give the same text.
TEST(DOCNewDocument, TypedTextIsMirroredSavedAndReadBack)
{
    struct Case {
        const char* name;
        std::u16string text;
        bool wide;
    };
    // The e with an acute accent is 0xE9 and still fits one byte; the euro sign, 0x20AC, does not,
    // and one such character is enough to widen the whole text.
    const Case cases[] = {
        { "8-bit text: one compressed piece", u"Hello world", false },
        { "a character above 255 makes the whole text 16-bit", u"caf\u00E9 \u20AC5", true },
        { "paragraphs", u"one\rtwo\rthree", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC();
        // Offset 0 lies before the paragraph mark that the new document already has, so the mark
        // ends up after the typed text.
        Type(*document, 0, c.text);
        DOCDocument& records = RecordsOf(*document);
        ASSERT_EQ(records.CheckConsistency_(), "");
        std::string reason;
        RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(document.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        // A successful save clears the changed flag that the typing set.
        EXPECT_FALSE(document->IsDirty());
        RefPtr<DOCDocument> again = ReadRecords(*saved);
        ASSERT_TRUE(again);
        EXPECT_EQ(MainText(*again), c.text + u"\r");
        // A model read from it again builds the same file.
        RefPtr<Document1> model = DOCReaderWriter::DocumentFromDOCDocument(*again);
        ASSERT_TRUE(model);
        // With its records taken away, the model has nothing ready to write, so the save has to
        // build every record from the model itself.
        model->m_pDOCDocument = nullptr;
        RefPtr<Data> first = DOCReaderWriter::DocumentToDOCData(model.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(first) << reason;
        RefPtr<DOCDocument> built = ReadRecords(*first);
        ASSERT_TRUE(built);
        EXPECT_EQ(MainText(*built), c.text + u"\r");
        // Built afresh: one piece, compressed unless a character needs two
        // bytes (typing into records widens them at the first insertion).
        ASSERT_EQ(built->m_piecesRead_.size(), 1u);
        EXPECT_EQ(built->m_piecesRead_[0].compressed, !c.wide);
    }
}

// The model's named styles follow the fixed slots, with the values they
// give; paragraphs and runs of those styles name their slot, and a reader
// of the file finds the styles by name.
TEST(DOCNewDocument, NamedStylesFollowTheFixedSlots)
{
    Ref<Document1> model = DOCReaderWriter::NewDocumentForDOC();
    // "Title" and its mark take offsets 0 to 5 and "body" begins at 6. The property lookups
    // further down use offset 0 for the title and 7, inside "body", for the second paragraph.
    Type(*model, 0, u"Title\rbody");
    NamedStyle* heading = model->AddNamedStyle(*String::Create(u"Custom Heading"), NamedStyle::kParagraph);
    NamedStyle* strong = model->AddNamedStyle(*String::Create(u"Custom Strong"), NamedStyle::kCharacter);
    ASSERT_TRUE(heading && strong);
    // Each style object is filled in and then handed to the named style. The heading gets
    // paragraph and character values, the strong style character values only, so that both kinds
    // of property lists in a style slot are covered.
    Ref<DocumentParagraphStyle> centred = DocumentParagraphStyle::Create(heading);
    centred->SetAlignment_(1);
    heading->SetParagraphStyle(centred);
    Ref<CharacterStyle> big = CharacterStyle::Create(heading);
    big->SetBold_(true);
    big->SetFontSize_(16, 1);
    heading->SetCharacterStyle(big);
    Ref<CharacterStyle> slanted = CharacterStyle::Create(strong);
    slanted->SetItalic_(true);
    strong->SetCharacterStyle(slanted);
    auto* section = dynamic_cast<Section1*>(model->GetDocumentContent()->GetObjectEx(0));
    ASSERT_TRUE(section);
    auto* title = dynamic_cast<Paragraph1*>(section->GetObjectEx(0));
    ASSERT_TRUE(title);
    // The paragraph and the run are linked to the styles by reference and get no formatting of
    // their own. What the build has to write for them is the slot number.
    title->GetOrCreateParagraphStyle()->SetParentNamedStyle(heading);
    auto* run = dynamic_cast<TextRun*>(title->GetObjectEx(0));
    ASSERT_TRUE(run);
    run->GetOrCreateCharacterStyle()->SetParentNamedStyle(strong);
    RefPtr<DOCDocument> built = DOCReaderWriter::DOCDocumentFromDocument(*model);
    ASSERT_TRUE(built);
    // The 31 fixed slots come first, so the two styles added take 31 and 32, in the order they
    // were added.
    ASSERT_EQ(built->m_pSTDs.size(), 33u);
    EXPECT_EQ(built->m_pSTSHI->cstd, 33);
    const DOC_STD* headingSlot = built->m_pSTDs[31].get();
    const DOC_STD* strongSlot = built->m_pSTDs[32].get();
    ASSERT_TRUE(headingSlot && strongSlot);
    EXPECT_EQ(headingSlot->m_psName, u"Custom Heading");
    // stk is 1 for a paragraph style and 2 for a character style. Each is based on the fixed slot
    // of its kind: 0 is Normal, 10 is Default Paragraph Font.
    EXPECT_EQ(headingSlot->stdfBase.stk, 1);
    EXPECT_EQ(headingSlot->stdfBase.istdBase, 0);
    EXPECT_EQ(strongSlot->m_psName, u"Custom Strong");
    EXPECT_EQ(strongSlot->stdfBase.stk, 2);
    EXPECT_EQ(strongSlot->stdfBase.istdBase, 10);
    uint32_t value = 0;
    ASSERT_TRUE(headingSlot->m_pParagraphUPX && headingSlot->m_pCharacterUPX && strongSlot->m_pCharacterUPX);
    EXPECT_EQ(headingSlot->m_pParagraphUPX->m_usParaISTD, 31);
    // GetSPRMValue reports whether the modifier is there and fills value, which is reused from
    // line to line. The && makes sure that a value left by an earlier call is not compared when
    // the modifier is missing.
    EXPECT_TRUE(DocHelper::GetSPRMValue(headingSlot->m_pParagraphUPX->m_sprms, 0x2461, &value) && value == 1);
    EXPECT_TRUE(DocHelper::GetSPRMValue(headingSlot->m_pCharacterUPX->m_sprms, 0x0835, &value) && value == 1);
    // The size is stored in half-points, so 16 points are written as 32.
    EXPECT_TRUE(DocHelper::GetSPRMValue(headingSlot->m_pCharacterUPX->m_sprms, 0x4A43, &value) && value == 32);
    EXPECT_TRUE(DocHelper::GetSPRMValue(strongSlot->m_pCharacterUPX->m_sprms, 0x0836, &value) && value == 1);
    // The title paragraph and its run name their slots; the body names
    // Normal and no character style.
    const auto* titleRun = static_cast<PAPX*>(built->GetPXAtOffset(*built->m_pPAPXFKPs_, 0, nullptr, nullptr));
    const auto* bodyRun = static_cast<PAPX*>(built->GetPXAtOffset(*built->m_pPAPXFKPs_, 7, nullptr, nullptr));
    ASSERT_TRUE(titleRun && bodyRun);
    EXPECT_EQ(titleRun->m_usISTD, 31);
    EXPECT_EQ(bodyRun->m_usISTD, 0);
    PX* characters = built->GetPXAtOffset(*built->m_pCHPXFKPs_, 0, nullptr, nullptr);
    ASSERT_TRUE(characters);
    EXPECT_TRUE(DocHelper::GetSPRMValue(characters->m_pSPRMs, 0x4A30, &value) && value == 32);
    PX* body = built->GetPXAtOffset(*built->m_pCHPXFKPs_, 7, nullptr, nullptr);
    // Plain text may have no character properties at all, so a null result passes too. What must
    // not happen is a character style named on the body.
    EXPECT_FALSE(body && DocHelper::GetSPRMValue(body->m_pSPRMs, 0x4A30, &value));
    // Saved and read back, the model finds the paragraph's style by name.
    RefPtr<Data> saved = DocHelper::WriteDOCDocumentToDOCData(*built, nullptr, nullptr, nullptr);
    ASSERT_TRUE(saved);
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->m_pSTDs.size(), built->m_pSTDs.size());
    for (size_t i : { 31, 32 })
        EXPECT_TRUE(DOCDocument::MatchSTD(again->m_pSTDs[i].get(), built->m_pSTDs[i].get())) << "slot " << i;
    RefPtr<Document1> read = DOCReaderWriter::DocumentFromDOCDocument(*again);
    ASSERT_TRUE(read);
    auto* readSection = dynamic_cast<Section1*>(read->GetDocumentContent()->GetObjectEx(0));
    // A missing section leads to a null title, which the next assertion reports, instead of a call
    // through a null pointer.
    auto* readTitle = readSection ? dynamic_cast<Paragraph1*>(readSection->GetObjectEx(0)) : nullptr;
    ASSERT_TRUE(readTitle && readTitle->GetParagraphStyle());
    String* name = readTitle->GetParagraphStyle()->GetParentStyleName();
    ASSERT_TRUE(name);
    EXPECT_EQ(std::u16string(name->View()), u"Custom Heading");
    // A model read from such a file builds the same sheet again: the
    // fixed slots' styles are not added a second time.
    RefPtr<DOCDocument> rebuilt = DOCReaderWriter::DOCDocumentFromDocument(*read);
    ASSERT_TRUE(rebuilt);
    // 33 is again 31 fixed and 2 added slots. Were the styles read from the fixed slots taken for
    // added ones, the sheet would grow with each read and build.
    EXPECT_EQ(rebuilt->m_pSTDs.size(), 33u);
}

TEST(DOCNewDocument, AFreshBuildHasOnePieceOfTheRightForm)
{
    for (bool wide : { false, true }) {
        SCOPED_TRACE(wide);
        Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC();
        // 0x0100 is the first character that does not fit in one byte, so this is the smallest
        // step that changes the form of the text.
        Type(*document, 0, wide ? u"\u0100bc" : u"abc");
        RefPtr<DOCDocument> built = DOCReaderWriter::DOCDocumentFromDocument(*document);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->m_bUnicodeText, wide);
        const PLC_PCD& pieces = *built->m_pCLX->m_pPCDT->m_pPlcPcd;
        ASSERT_EQ(pieces.m_pCPs.size(), 2u);
        EXPECT_EQ(pieces.m_pCPs[1], built->m_cpFullTextLength);
        // For a text of 4 characters, "abc" and its mark, the buffer is 4 * 1 + 2 = 6 bytes in the
        // narrow form and 4 * 2 + 2 = 10 in the wide one.
        EXPECT_EQ(built->m_szTextBuffer.size(), built->m_cpFullTextLength * (wide ? 2u : 1u) + 2);
        EXPECT_EQ(built->CheckConsistency_(), "");
        // No pictures: an empty data stream, not a padded one.
        EXPECT_TRUE(built->GetDataStream().empty());
    }
}

TEST(DOCNewDocument, AModelWithoutSectionsOrTextGetsOneParagraph)
{
    // Nothing under the content root: the main story still ends with its
    // paragraph mark, in one run, one paragraph and one section.
    Ref<Document1> empty = Document1::CreateEmpty();
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(empty.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again) << "a file this writer made does not read";
    EXPECT_EQ(MainText(*again), u"\r");
    EXPECT_EQ(again->m_pSections.size(), 1u);
    EXPECT_EQ(again->CheckConsistency_(), "");
}

TEST(DOCNewDocument, TheCountsOfTheDocumentsText)
{
    Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC();
    Type(*document, 0, u"Hello  world");
    // The counts start at 9, not 0, so that one the function fails to set shows up. This matters
    // most for the fifth, whose expected value is 0.
    uint32_t words = 9, characters = 9, spaces = 9, paragraphs = 9, fifth = 9;
    ASSERT_TRUE(DocHelper1::GetDocumentStats(*document, words, characters, spaces, paragraphs, fifth));
    // The paragraph mark counts as white space.
    EXPECT_EQ(words, 2u);
    EXPECT_EQ(characters, 10u);
    EXPECT_EQ(spaces, 3u);
    EXPECT_EQ(paragraphs, 1u);
    EXPECT_EQ(fifth, 0u);
}

// A new file's first comment makes its comment extras, which lie past the
// pairs a new FIB starts with: the save widens the FIB so that the
// comment's time is written, and read back to the minute.
TEST(DOCNewDocument, AFirstCommentKeepsItsTimeInTheSave)
{
    Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC();
    Type(*document, 0, u"First words here");
    Ref<String> words = String::Create(u"A remark");
    CommentX* made = document->AddComment(0, 5, words.get());
    ASSERT_TRUE(made && made->GetTimestamp());
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(document.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<DOCDocument> again = ReadRecords(*saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->CheckConsistency_(), "");
    // The list of structures may be shorter than the index of the comment extras, so its size is
    // checked before the element is read. Both a short list and a structure of another type end as
    // null.
    const auto* extras = FIB::kAtrdExtra < again->m_pStructures.size()
        ? dynamic_cast<const AtrdExtra*>(again->m_pStructures[FIB::kAtrdExtra].get())
        : nullptr;
    ASSERT_TRUE(extras);
    ASSERT_EQ(extras->commentTree.size(), 1u);
    EXPECT_NE(extras->commentTree[0].dttm, 0u);
    RefPtr<Document1> reread = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->GetComments().size(), 1u);
    Date* shown = reread->GetComments()[0]->GetTimestamp();
    ASSERT_TRUE(shown);
    // Dates are compared as text down to the minute, because the file's packed time has no
    // seconds. The null pointer skips them.
    auto minutes = [](Date* date) {
        int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
        MobileHelperDates::GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, nullptr, true);
        return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day) + " "
            + std::to_string(hour) + ":" + std::to_string(minute);
    };
    EXPECT_EQ(minutes(shown), minutes(made->GetTimestamp()));
}

// Comments on ranges take the tags after the highest in use: 0 and 1, then
// 2 once the first is deleted; a comment whose range ends inside another's
// moves that one's bookmark end, and every range still reads back over its
// own words.
TEST(DOCNewDocument, CommentTagsAndRangesFollowTheComments)
{
    Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC();
    Type(*document, 0, u"The quick brown fox jumps over the lazy dog");
    auto comment = [&](uint32_t start, uint32_t end, const char16_t* text) {
        Ref<String> words = String::Create(text);
        return document->AddComment(start, end, words.get());
    };
    // The tags of the records' comments, in the order of their marks.
    auto tags = [](DOCDocument& records) {
        std::vector<int32_t> out;
        const GenericUnknown* refs
            = FIB::kPlcfandRef < records.m_pRawBlocks.size() ? records.m_pRawBlocks[FIB::kPlcfandRef].get() : nullptr;
        // The size is unsigned, so subtracting 4 from a smaller one would wrap round to a huge
        // count.
        if (!refs || refs->m_pData.size() < 4)
            return out;
        // The block is count + 1 positions of 4 bytes followed by count elements, so its size less
        // one position is divided by the bytes a comment takes. With elements of 30 bytes, two
        // comments make 12 + 60 = 72 bytes, and 68 / 34 is 2.
        const size_t count = (refs->m_pData.size() - 4) / (4 + ATRDPre10::kLength);
        const uint8_t* elements = refs->m_pData.data() + 4 * (count + 1);
        // The tag is the last dword of an element, at byte 26. It is read as signed so that the
        // 0xFFFFFFFF of a comment without a range comes out as -1.
        for (size_t i = 0; i < count; ++i)
            out.push_back(static_cast<int32_t>(LittleEndian::LoadU32(elements + ATRDPre10::kLength * i + 26)));
        return out;
    };
    // The end is exclusive: 4 to 9 covers the five characters of "quick".
    ASSERT_TRUE(comment(4, 9, u"first"));
    ASSERT_TRUE(comment(10, 15, u"second"));
    DOCDocument& records = RecordsOf(*document);
    EXPECT_EQ(tags(records), (std::vector<int32_t> { 0, 1 }));
    document->DeleteComment(*document->GetComments()[0]);
    // Inside the second's range, ending before its end.
    ASSERT_TRUE(comment(11, 13, u"third"));
    // The order is that of the marks in the text: the third comment's mark lies inside the
    // second's range, so its tag comes first. The freed tag 0 is not given out again; the new one
    // is the highest in use, 1, plus one.
    EXPECT_EQ(tags(records), (std::vector<int32_t> { 2, 1 }));
    // At a point: no range, no tag.
    ASSERT_TRUE(comment(20, 20, u"fourth"));
    EXPECT_EQ(tags(records), (std::vector<int32_t> { 2, 1, -1 }));
    // An empty reason means that every edit so far was carried over into the records, so they
    // still describe the model.
    EXPECT_EQ(records.GetUnmirroredEditReason(), "");
    EXPECT_EQ(records.CheckConsistency_(), "");
    std::string reason;
    RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(document.get(), nullptr, nullptr, &reason);
    ASSERT_TRUE(saved) << reason;
    RefPtr<Document1> reread = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(reread);
    // Each comment's text and the words its range covers, as the model
    // has them and as read back.
    auto ranges = [](Document1& from) {
        // The start is held to the text's length because substr throws when it begins past the
        // end; a length that is too long it cuts by itself. The pairs are sorted so that the order
        // in which the comments are kept does not matter.
        const std::u16string text(from.GetDocumentContent()->GetText()->View());
        std::vector<std::pair<std::u16string, std::u16string>> out;
        for (const Ref<CommentX>& read : from.GetComments())
            out.push_back({ std::u16string(read->GetText() ? read->GetText()->View() : u""),
                text.substr(std::min<size_t>(read->GetGlyphOffset(), text.size()), read->GetGlyphLength()) });
        std::sort(out.begin(), out.end());
        return out;
    };
    // The model's own ranges are checked against fixed words first. Comparing only the model with
    // the file read back would also pass if both were wrong in the same way.
    const auto expected = ranges(*document);
    EXPECT_EQ(expected,
        (std::vector<std::pair<std::u16string, std::u16string>> {
            { u"fourth", u"" }, { u"second", u" brown" }, { u"third", u"ro" } }));
    EXPECT_EQ(ranges(*reread), expected);
}

// A tracked deletion of text its own author inserted under tracking takes
// the characters at once; text another author inserted stays, marked
// deleted; read back, the text and its marks are the model's.
TEST(DOCNewDocument, TrackedDeletionsOfTrackedInsertionsFollowTheirAuthor)
{
    struct Case {
        const char* name;
        const char16_t* deleter;
        const char16_t* shown; // the text after the deletion, marked text included
    };
    // The range 1 to 3 of "Hello" is "el". Taken out at once it leaves "Hlo"; for another author
    // the letters stay in the text and carry a deletion mark.
    const Case cases[] = {
        { "the same author", u"Ann", u"HloPlain words" },
        { "another author", u"Bob", u"HelloPlain words" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document1> document = DOCReaderWriter::NewDocumentForDOC();
        // Typed before tracking is switched on, so these words are not an insertion of anyone's
        // and only "Hello" is.
        Type(*document, 0, u"Plain words");
        document->EnableTrackChanges(true);
        document->SetAuthorIndex(document->GetOrAddAuthor(*String::Create(u"Ann")));
        Type(*document, 0, u"Hello");
        // For "Ann" this finds the author added above and gives the same index; for "Bob" it adds
        // a second one. That index is what decides between the two outcomes.
        document->SetAuthorIndex(document->GetOrAddAuthor(*String::Create(c.deleter)));
        RefPtr<DocumentPosition> from = document->GetOffsetPosition(1);
        RefPtr<DocumentPosition> to = document->GetOffsetPosition(3);
        ASSERT_TRUE(from && to);
        document->DeleteContent(*from, *to);
        DOCDocument& records = RecordsOf(*document);
        EXPECT_EQ(records.GetUnmirroredEditReason(), "");
        EXPECT_EQ(records.CheckConsistency_(), "");
        // Only the beginning is compared, as the main text goes on with its closing paragraph
        // mark.
        EXPECT_EQ(MainText(records).substr(0, std::u16string(c.shown).size()), c.shown);
        std::string reason;
        RefPtr<Data> saved = DOCReaderWriter::DocumentToDOCData(document.get(), nullptr, nullptr, &reason);
        ASSERT_TRUE(saved) << reason;
        RefPtr<Document1> reread = DOCReaderWriter::DocumentFromDOCData(saved.get(), nullptr, nullptr);
        ASSERT_TRUE(reread);
        // Changes remain in both cases: after Ann's own deletion the rest of her insertion is
        // still marked, and after Bob's the whole insertion is, with his deletion on part of it.
        EXPECT_TRUE(document->AnyTrackChanges());
        EXPECT_TRUE(reread->AnyTrackChanges());
        EXPECT_EQ(std::u16string(reread->GetDocumentContent()->GetText()->View()),
            std::u16string(document->GetDocumentContent()->GetText()->View()));
    }
}

} // namespace
} // namespace kelmo
