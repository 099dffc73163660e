// A new DOC record model from a word-processing document: the steps of
// DocHelper1, in the order DOCReaderWriter::DOCDocumentFromDocument runs
// them.

#include "Engine/DOC/DOCPicture.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOCWriterWalks.h"
#include "Engine/DOC/DOP.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOC/GenericUnknown.h"
#include "Engine/DOC/PlfLst.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/NamedStyle.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Tree/Section1.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// Section modifiers.
constexpr uint16_t sprmSBkc = 0x3009;
constexpr uint16_t sprmSFTitlePage = 0x300A;
constexpr uint16_t sprmSNfcPgn = 0x300E;
constexpr uint16_t sprmSFPgnRestart = 0x3011;
constexpr uint16_t sprmSPgnStart = 0x501C;
constexpr uint16_t sprmSCcolumns = 0x500B;
constexpr uint16_t sprmSDxaColumns = 0x900C;
constexpr uint16_t sprmSDyaHdrTop = 0xB017;
constexpr uint16_t sprmSDyaHdrBottom = 0xB018;
constexpr uint16_t sprmSLBetween = 0x3019;
constexpr uint16_t sprmSBOrientation = 0x301D;
constexpr uint16_t sprmSXaPage = 0xB01F;
constexpr uint16_t sprmSYaPage = 0xB020;
constexpr uint16_t sprmSDxaLeft = 0xB021;
constexpr uint16_t sprmSDxaRight = 0xB022;
constexpr uint16_t sprmSDyaTop = 0x9023;
constexpr uint16_t sprmSDyaBottom = 0x9024;
constexpr uint16_t sprmSDzaGutter = 0xB025;
constexpr uint16_t sprmSDyaLinePitch = 0x9031;
constexpr uint16_t sprmSClm = 0x5032;
constexpr uint16_t sprmSDxtCharSpace = 0x7030;

void AddWord(SEPX& sepx, uint16_t opcode, uint16_t value)
{
    for (uint16_t v : { opcode, value }) {
        sepx.m_pGrpprl.push_back(static_cast<uint8_t>(v));
        sepx.m_pGrpprl.push_back(static_cast<uint8_t>(v >> 8));
    }
}

// The top three bits of an opcode fix the size of its operand, so the helper must suit the opcode:
// those starting with 0x3 take a byte here, those with 0x5, 0x9 or 0xB a word through AddWord. A
// wrong size would shift every modifier after it.
void AddByte(SEPX& sepx, uint16_t opcode, uint8_t value)
{
    sepx.m_pGrpprl.push_back(static_cast<uint8_t>(opcode));
    sepx.m_pGrpprl.push_back(static_cast<uint8_t>(opcode >> 8));
    sepx.m_pGrpprl.push_back(value);
}

// Margins, header distances, column spacing and the line pitch pass through here; the page's sides
// use PageTwips for its wider range. One inch is 1440 twips.
uint16_t Twips(double inches)
{
    return static_cast<uint16_t>(DocHelper::TwipsFromInches(inches));
}

// A page side: the section's 16-bit word is read unsigned, so paper past
// 32,767 twips (A1, A0) keeps its size up to 65,535 instead of becoming
// a 22.75-inch square; larger paper is cut to that.
uint16_t PageTwips(double inches)
{
    const double twips = std::round(inches * 1440.0);
    // Written as a negated test so that NaN also ends up as 1, along with zero and negative sizes.
    if (!(twips >= 1))
        return 1;
    // The cap comes before the cast, since converting a double outside the 16-bit range is
    // undefined. 33.1 inches gives 47664; 46.8 inches would be 67392 and becomes 65535.
    return twips > 65535.0 ? 65535 : static_cast<uint16_t>(twips);
}

// The sections of the content, in order.
std::vector<Section1*> SectionsOf(DocumentContent& content)
{
    // The pointers are borrowed from the content and hold only as long as its objects do. Objects
    // of other kinds, and null ones, fail the cast and are passed over.
    std::vector<Section1*> sections;
    for (uint32_t i = 0; i < content.GetObjectCount(); ++i) {
        if (auto* section = dynamic_cast<Section1*>(content.GetObjectEx(i)))
            sections.push_back(section);
    }
    return sections;
}

// Makes the structure the sole source for its pair: raw bytes held for the same pair are dropped,
// so the two can't disagree. The document needs its FIB by now, and pair must lie below
// GetPairCount(), because that count sets the size of both arrays.
void SetPair(DOCDocument& document, uint32_t pair, RefPtr<DOCTableStructure> structure)
{
    if (document.m_pStructures.size() <= pair)
        document.m_pStructures.resize(document.m_pFIB->GetPairCount());
    if (document.m_pRawBlocks.size() <= pair)
        document.m_pRawBlocks.resize(document.m_pFIB->GetPairCount());
    document.m_pStructures[pair] = std::move(structure);
    document.m_pRawBlocks[pair] = nullptr;
}

} // namespace

// A model without content leaves the stream untouched and still counts as success; otherwise the
// result is that of the walk.
bool DocHelper1::SetupDataStream(Document1& model, MemoryOutputStream& data)
{
    DocumentContent* content = model.GetDocumentContent();
    if (!content)
        return true;
    DataStreamDocumentIterator1 walk(data);
    return content->Iterate(walk);
}

// Works in two walks: the first counts the characters and learns whether they need 16 bits, the
// second copies them into a buffer of exactly that size. The length and width set here are what
// the section, formatting, field and DOP steps build on, so this runs before them. The reason may
// be null, as it is from GetDocumentStats.
bool DocHelper1::SetupDocumentText(DOCDocument& document, Document1& model, std::string* reason)
{
    DocumentContent* content = model.GetDocumentContent();
    TextLengthDocumentIterator1 length;
    if (content)
        content->Iterate(length);
    // The length walk saturates: anything near that is refused before a
    // byte is allocated.
    if (length.m_ulTextLength > kMaxTextLength) {
        if (reason)
            *reason
                = "the text holds " + std::to_string(length.m_ulTextLength) + " characters, more than a DOC file holds";
        return false;
    }
    // A model with no text at all still gives a DOC its one paragraph
    // mark: a main story ends with one.
    if (length.m_ulTextLength == 0) {
        // The byte 13 is the paragraph mark, and the two zeros are the same spare bytes the longer
        // buffer gets below. The length counts the mark alone.
        document.m_bUnicodeText = false;
        document.m_cpFullTextLength = 1;
        document.m_szTextBuffer = { 13, 0, 0 };
        return true;
    }
    // One width holds for the whole text, so a character's byte position is its index times this
    // width.
    const uint32_t width = length.m_bUnicode ? 2 : 1;
    document.m_bUnicodeText = length.m_bUnicode;
    document.m_cpFullTextLength = length.m_ulTextLength;
    // The product is taken in size_t so that it can't wrap at 32 bits. The last two bytes stay
    // zero and are kept out of the copy's limit: five 16-bit characters make a buffer of 12 bytes,
    // of which the copy may fill 10.
    document.m_szTextBuffer.assign(static_cast<size_t>(length.m_ulTextLength) * width + 2, 0);
    if (content) {
        TextCopyDocumentIterator1 copy(
            length.m_bUnicode, document.m_szTextBuffer.data(), document.m_szTextBuffer.size() - 2);
        content->Iterate(copy);
        // The offset is compared in characters, not bytes. A copy that stops short would leave
        // zeros inside the text, and the positions counted from the first walk would no longer
        // match it.
        if (copy.Failed() || copy.GetOffset() != length.m_ulTextLength) {
            if (reason)
                *reason = "the document's text changed while it was copied";
            return false;
        }
    }
    return true;
}

void DocHelper1::SetupFontTable(DOCDocument& document)
{
    document.SetupBuiltInFontTable();
}

// Builds the section table as one more position than there are sections, the last being the text's
// end, with one SED and one SEPX for each section. Sections at 0 and 120 in a text of 300
// characters give the positions 0, 120, 300. The text length and the sections' DOC offsets must be
// settled before this runs.
void DocHelper1::SetupSectionTable(DOCDocument& document, Document1& model)
{
    Ref<PLC_SED> table = PLC_SED::Create();
    table->m_bHasCPs = true;
    document.m_pSections.clear();
    DocumentContent* content = model.GetDocumentContent();
    const std::vector<Section1*> sections = content ? SectionsOf(*content) : std::vector<Section1*>();
    // A start past the text's end is pulled back to it, so no section begins beyond the closing
    // position.
    for (Section1* section : sections)
        table->m_pCPs.push_back(std::min(section->GetDOCOffset(), document.m_cpFullTextLength));
    table->m_pCPs.push_back(document.m_cpFullTextLength);
    // Without a model section the text still gets one: a Letter page
    // with inch margins.
    const size_t count = std::max<size_t>(sections.size(), 1);
    // At this point the list holds only the end position; the 0 in front turns it into one section
    // over the whole text.
    if (sections.empty())
        table->m_pCPs.insert(table->m_pCPs.begin(), 0);
    for (size_t i = 0; i < count; ++i) {
        Section1* section = i < sections.size() ? sections[i] : nullptr;
        // The SED at index i and the SEPX at index i of m_pSections describe the same section, so
        // each pass must add exactly one of both.
        table->AddElement(SED::init(), static_cast<uint32_t>(i));
        Ref<SEPX> sepx = SEPX::init();
        // The section's line grid, or a pitch of 18 pt that places nothing;
        // the file counts lines only as 2, lines and characters as 1.
        const SectionGridInfo* grid = section ? section->GetGridInfo() : nullptr;
        const double pitch = grid ? grid->GetLinePitch() : 0;
        // The pitch is in points, hence the division by 72: 12 pt is a sixth of an inch, or 240
        // twips. Zero, negative, infinite and NaN pitches all take the 360 of 18 pt.
        AddWord(*sepx, sprmSDyaLinePitch,
            pitch > 0 && std::isfinite(pitch) ? std::clamp<uint16_t>(Twips(pitch / 72), 1, 31680) : 360);
        // Indexed by the model's grid type, so 1 is written as 2, 2 as 1, and 3 unchanged. Type 0
        // and unknown types write no modifier at all.
        static constexpr uint16_t kClm[] = { 0, 2, 1, 3 };
        const int32_t gridType = grid ? grid->GetGridType() : 0;
        if (gridType >= 1 && gridType <= 3)
            AddWord(*sepx, sprmSClm, kClm[gridType]);
        // The characters' pitch over the default size, in 4096ths of a point.
        const double charSpace = grid ? grid->GetCharSpace() : 0;
        if (charSpace != 0 && std::isfinite(charSpace)) {
            // The value is clamped as a double first, because casting one outside the int32 range
            // is undefined. Going through int32_t keeps the sign in two's complement: -0.5 pt is
            // -2048, written as 0xFFFFF800.
            const auto units = static_cast<uint32_t>(
                static_cast<int32_t>(std::clamp(std::round(charSpace * 4096), double(INT32_MIN), double(INT32_MAX))));
            // This modifier's operand has four bytes. AddWord writes the opcode and the lower two,
            // and the two pushes after it complete the operand, so nothing may come between them.
            AddWord(*sepx, sprmSDxtCharSpace, static_cast<uint16_t>(units));
            sepx->m_pGrpprl.push_back(static_cast<uint8_t>(units >> 16));
            sepx->m_pGrpprl.push_back(static_cast<uint8_t>(units >> 24));
        }
        RefPtr<PaperInfo> paper = section ? section->GetPaperInfo() : nullptr;
        RefPtr<MarginInfo> margins = section ? section->GetMarginInfo() : nullptr;
        // A page without a size of its own or a default is Letter.
        const double width = paper && paper->GetWidth() > 0 ? paper->GetWidth() : 8.5;
        const double height = paper && paper->GetHeight() > 0 ? paper->GetHeight() : 11;
        AddWord(*sepx, sprmSXaPage, PageTwips(width));
        AddWord(*sepx, sprmSYaPage, PageTwips(height));
        // The inch applies only when there is no MarginInfo at all; a margin of zero in an
        // existing one is kept. Likewise the gutter of 0 and the header and footer distances of
        // half an inch stand in only for a missing section.
        AddWord(*sepx, sprmSDxaLeft, Twips(margins ? margins->GetLeftMargin() : 1));
        AddWord(*sepx, sprmSDxaRight, Twips(margins ? margins->GetRightMargin() : 1));
        AddWord(*sepx, sprmSDyaTop, Twips(margins ? margins->GetTopMargin() : 1));
        AddWord(*sepx, sprmSDyaBottom, Twips(margins ? margins->GetBottomMargin() : 1));
        AddWord(*sepx, sprmSDzaGutter, Twips(section ? section->GetGutterMargin() : 0));
        AddWord(*sepx, sprmSDyaHdrTop, Twips(section ? section->GetHeaderDistance() : 0.5));
        AddWord(*sepx, sprmSDyaHdrBottom, Twips(section ? section->GetFooterDistance() : 0.5));
        AddWord(*sepx, sprmSDxaColumns, Twips(section ? section->GetColumnSpacing() : Section1::kDefaultColumnSpacing));
        // What a page-only section record would lose: how the section
        // starts, its columns, a landscape page, a first page of its own.
        if (!section) {
            // The record has to be stored before the loop moves on, or m_pSections would fall out
            // of step with the table.
            document.m_pSections.push_back(sepx.get());
            continue;
        }
        // A next-page break is what a reader assumes when the modifier is absent, so it is left
        // out. Other values in range are written unchanged, which ties the model's numbering to
        // the file's.
        const int32_t breakType = section->GetBreakType();
        if (breakType >= Section1::kContinuous && breakType <= Section1::kOddPage && breakType != Section1::kNextPage)
            AddByte(*sepx, sprmSBkc, static_cast<uint8_t>(breakType));
        if (section->GetColumnCount() > 1) {
            // The file stores the number of columns less one: three columns are written as 2, and
            // anything above 45 as 44. A single column needs no modifier, and the line between
            // columns is considered only when there are several.
            AddWord(*sepx, sprmSCcolumns, static_cast<uint16_t>(std::min<uint32_t>(section->GetColumnCount(), 45) - 1));
            if (section->GetColumnSep())
                AddByte(*sepx, sprmSLBetween, 1);
        }
        // This only marks the page as landscape. The width and height were written above as the
        // paper gives them, and are not swapped here.
        if (paper && !paper->GetPortrait())
            AddByte(*sepx, sprmSBOrientation, 2);
        if (section->GetDifferentFirstPage())
            AddByte(*sepx, sprmSFTitlePage, 1);
        // Page numbering: its format and a restart at the section.
        if (section->GetPageNumberFormat() != Section1::kDecimalPageNumbers)
            AddByte(*sepx, sprmSNfcPgn, ListTypeToNFC(section->GetPageNumberFormat()));
        if (section->GetPageNumberRestart()) {
            // The flag and the start number go together: without a restart neither is written. The
            // number is capped at 32767.
            AddByte(*sepx, sprmSFPgnRestart, 1);
            AddWord(*sepx, sprmSPgnStart, static_cast<uint16_t>(std::min<uint32_t>(section->GetPageNumber(), 0x7FFF)));
        }
        document.m_pSections.push_back(sepx.get());
    }
    document.m_pSectionTable = std::move(table);
}

// Gives model styles their slots in the style sheet and returns the map that both formatting walks
// use to find them. The keys are borrowed pointers into the model. The character walk is passed in
// for its conversion of run properties, so it needs its document set before this call, while its
// slot map can only be set afterwards.
std::map<const NamedStyle*, uint16_t> DocHelper1::SetupNamedStyles(
    DOCDocument& document, Document1& model, CHPXDocumentIterator1& characters)
{
    // The model's paragraph and character styles follow the fixed slots;
    // those the fixed slots already name keep them.
    constexpr uint16_t kNormal = 0;
    constexpr uint16_t kDefaultParagraphFont = 10;
    constexpr uint16_t kHyperlink = 16;
    constexpr uint16_t kBulletList = 30;
    // istds are 12 bits, and 4095 means none.
    constexpr size_t kMostSlots = 4000;
    std::map<const NamedStyle*, uint16_t> slots;
    // Holds just the styles that got a new slot, for the second pass below. Bases wait until then
    // because a style may be based on one that comes later in the model's list.
    std::vector<const NamedStyle*> added;
    for (const Ref<NamedStyle>& style : model.GetNamedStyles()) {
        const int32_t type = style->GetStyleType();
        if (type != NamedStyle::kParagraph && type != NamedStyle::kCharacter)
            continue;
        const std::u16string name(style->GetName()->View());
        // A style that matches a fixed slot is only mapped to it; its own properties are not
        // converted, and the slot keeps the definition it has.
        if (type == NamedStyle::kParagraph && (name == u"Normal" || name == u"Li")) {
            slots[style.get()] = name == u"Normal" ? kNormal : kBulletList;
            continue;
        }
        if (type == NamedStyle::kCharacter && (name == u"Default Paragraph Font" || name == u"Hyperlink")) {
            slots[style.get()] = name == u"Hyperlink" ? kHyperlink : kDefaultParagraphFont;
            continue;
        }
        // A style without a name, or one that comes when the sheet is full, gets no place in the
        // map. A style based on it then keeps the default base given when it was added.
        if (name.empty() || document.m_pSTDs.size() >= kMostSlots)
            continue;
        SPRMList paragraph;
        if (const DocumentParagraphStyle* values = style->GetParagraphStyle();
            values && type == NamedStyle::kParagraph) {
            // The PAPX covers no text. It serves only to collect the modifiers, which are then
            // moved out of it.
            Ref<PAPX> made = PAPX::init(0, 0);
            PAPXDocumentIterator1::AddParagraphProperties(*made, *values);
            paragraph = std::move(made->m_pSPRMs);
        }
        SPRMList character;
        // Not limited to character styles: a paragraph style can carry run properties too, and
        // both lists go into its entry.
        if (const CharacterStyle* values = style->GetCharacterStyle())
            characters.AddCharacterProperties(character, *values);
        const uint16_t stk = type == NamedStyle::kParagraph ? 1 : 2;
        const uint16_t base = type == NamedStyle::kParagraph ? kNormal : kDefaultParagraphFont;
        slots[style.get()]
            = DocHelper::AddUserStyleSheetEntry(document, name, stk, base, std::move(paragraph), std::move(character));
        added.push_back(style.get());
    }
    // Each added style is based on its model style's slot where the sheet
    // has one of the same kind.
    for (const NamedStyle* style : added) {
        // If A is based on B and B stands later in the list, the first pass gave A the base
        // Normal, and here it gets B's slot. Fixed slots are in the map as well and can serve as
        // bases. A base of the other kind, or one without a slot, leaves the default in place.
        const NamedStyle* base = style->GetBasedOnStyle();
        auto found = base ? slots.find(base) : slots.end();
        DOC_STD* entry = document.m_pSTDs[slots[style]].get();
        if (found != slots.end() && base->GetStyleType() == style->GetStyleType() && entry)
            entry->stdfBase.istdBase = found->second;
    }
    return slots;
}

// Turns the content into character and paragraph runs measured in file bytes from the text's
// start, which SetupFormattingFKPs later packs. It relies on the text's width and length being
// set. Without content both lists are left as they came.
void DocHelper1::SetupFormatting(
    DOCDocument& document, Document1& model, std::vector<Ref<PX>>& chpxs, std::vector<Ref<PX>>& papxs)
{
    DocumentContent* content = model.GetDocumentContent();
    if (!content)
        return;
    const uint32_t start = document.GetTextStart();
    std::vector<Ref<CHPX>> characters;
    CHPXDocumentIterator1 chpxWalk(characters, start, document.m_bUnicodeText, &document.m_pFontNames_);
    chpxWalk.SetDOCDocument(&document);
    // The map has to outlive both walks, as each is given its address and not a copy.
    const std::map<const NamedStyle*, uint16_t> slots = SetupNamedStyles(document, model, chpxWalk);
    chpxWalk.SetStyleSlots(&slots);
    content->Iterate(chpxWalk);
    std::vector<Ref<PAPX>> paragraphs;
    PAPXDocumentIterator1 papxWalk(paragraphs, start, document.m_bUnicodeText);
    papxWalk.SetStyleSlots(&slots);
    content->Iterate(papxWalk);
    // Whatever the caller's lists held is replaced, and the elements become references to the
    // common base PX.
    chpxs.assign(characters.begin(), characters.end());
    papxs.assign(paragraphs.begin(), paragraphs.end());
    // The paragraph mark of a model without text: one run, one paragraph.
    if (chpxs.empty() && document.m_cpFullTextLength) {
        // Run bounds are byte offsets, so the length is multiplied by the character width. For the
        // lone 8-bit paragraph mark the end is start + 1.
        const uint32_t end = start + document.m_cpFullTextLength * document.BytesPerCharacter();
        chpxs.push_back(CHPX::init(start, end));
        papxs.push_back(PAPX::init(start, end));
    }
}

void DocHelper1::SetupAssociatedStrings(DOCDocument& document)
{
    Ref<DOCStringTable> strings = DOCStringTable::Create("SttbfAssoc");
    strings->m_bExtended = true;
    // These strings are known by their position, so all 18 entries are present even though each is
    // empty.
    strings->m_entries.resize(18);
    SetPair(document, FIB::kSttbfAssoc, strings);
}

// Fills the document properties from fixed defaults and from counts taken over the text buffer, so
// SetupDocumentText must have run first. The record is handed to the document only once it is
// complete.
void DocHelper1::SetupDop(DOCDocument& document)
{
    Ref<DOP> made = DOP::CreateNew();
    DOP2007* dop = &made->m_pDOP;
    DocHelper::TextStats stats;
    DocHelper::GetTextStats(document.m_szTextBuffer, document.m_cpFullTextLength, document.m_bUnicodeText, stats);
    dop->m_usFlags0 = static_cast<uint16_t>(1 << 5); // fpc 1: notes at the page's end
    dop->m_usFtn = static_cast<uint16_t>(1 << 2); // nFtn 1
    dop->m_usEdn = static_cast<uint16_t>(1 << 2); // nEdn 1
    dop->m_usEpc = 3; // endnotes at the document's end
    dop->dxaTab = 720;
    dop->dxaHotZ = 360;
    dop->nRevision = 1;
    dop->tmEdited = 1;
    dop->cWords = dop->cWordsWithSubdocs = static_cast<int32_t>(stats.wordCount);
    dop->cCh = dop->cChWithSubdocs = static_cast<int32_t>(stats.nonWSCharCount);
    dop->cParas = dop->cParasWithSubdocs = static_cast<int32_t>(stats.paragraphs);
    // No layout is done here, so lines are taken as one for each paragraph, with at least one, and
    // the page count is set to 1.
    dop->cLines = dop->cLinesWithSubdocs = static_cast<int32_t>(std::max<uint32_t>(stats.paragraphs, 1));
    dop->cPg = dop->cPgWithSubdocs = 1;
    dop->m_usView = static_cast<uint16_t>(1 | (200 << 3)); // wvkoSaved 1, pctWwdSaved 200
    // fHyphCapitals, fPagResults, fRMView, fRMPrint.
    dop->m_ulFlags1 = (1u << 11) | (1u << 19) | (1u << 27) | (1u << 28);
    // Added with an OR because the low bits already hold the endnote position set above; a plain
    // assignment would erase it.
    dop->m_usEpc |= 1u << 12; // fShadeFormData
    // fLeaveBackslashAlone, fExpShRtn, fDntULTrlSpc, fDntBlnSbDbWid, in
    // each edition's copy of the options.
    dop->pCopts60.m_usWord = 0xF000;
    // Each edition's options are copied from the one before, so an option set in the first reaches
    // all three. The copies must therefore stay after the assignments they read from.
    dop->pCopts80.m_usWord = dop->pCopts60.m_usWord;
    dop->pCopts80.m_usWord80 = 1u << 4; // fDontMakeSpaceForUL
    dop->pCopts.m_usWord = dop->pCopts80.m_usWord;
    dop->pCopts.m_usWord80 = dop->pCopts80.m_usWord80;
    dop->pCopts.m_ulWord1 = 1u << 3; // fDontAdjustLineHeightInTable
    dop->pDoptypography.m_usFlags = 1; // fKerningPunct
    dop->pDogrid.xaGrid = 1800;
    dop->pDogrid.yaGrid = 1440;
    dop->pDogrid.dxaGrid = 180;
    dop->pDogrid.dyaGrid = 180;
    dop->pDogrid.m_usDisplay = static_cast<uint16_t>(1 | (1 << 8) | (1 << 15)); // one line each, fFollowMargins
    // lvlDop 9, fDiskLvcInvalid, fIncludeHeader, fIncludeFooter.
    dop->m_usFlags97 = static_cast<uint16_t>((9 << 1) | (1 << 10) | (1 << 12) | (1 << 13));
    // Characters with spaces are the sum of two separate counts, whereas cCh above leaves the
    // spaces out.
    dop->cChWS = dop->cChWSWithSubdocs = static_cast<int32_t>(stats.nonWSCharCount + stats.spaceCharCount);
    dop->nfcEdnRef = 2;
    // fRelyOnCSS_WebOpt, screenSize_WebOpt 3; fOrganizeInFolder_WebOpt,
    // fUseLongFileNames_WebOpt, 96 pixels an inch, fWebOptionsInit.
    dop->m_usFlags2000a = static_cast<uint16_t>((1 << 9) | (3 << 12));
    dop->m_usFlags2000b = static_cast<uint16_t>(1 | (1 << 1) | (96 << 2) | (1 << 12));
    dop->m_usFlags2000c
        = static_cast<uint16_t>((1 << 6) | (1 << 12) | (1 << 14)); // fSaveUim, fValidateXML, fShowXMLErrors
    // fDoNotEmbedSystemFont, fEmbedFactoids and the four markup views.
    dop->m_usFlags2002 = static_cast<uint16_t>(1 | (1 << 3) | (0xF << 12));
    // This is 4095, the style index that means none, so no default table style is named.
    dop->istdTableDflt = 0x0FFF;
    dop->verCompat = 1;
    dop->grfFmtFilter = 0x3F01;
    dop->cpgText = 1252;
    // No revision marks yet in any story.
    dop->cpMinRMText = dop->cpMinRMFtn = dop->cpMinRMHdd = dop->cpMinRMAtn = dop->cpMinRMEdn = dop->cpMinRmTxbx
        = dop->cpMinRmHdrTxbx = 0x7FFFFFFF;
    dop->rsidRoot = 0x00DE32B6;
    dop->m_usProtection |= 1u << 1; // fAcetateShowInkAtn
    SetPair(document, FIB::kDop, made);
}

void DocHelper1::SetupRevisionMarks(DOCDocument& document)
{
    Ref<DOCStringTable> authors = DOCStringTable::Create("SttbfRMark");
    authors->m_bExtended = true;
    // Revision marks refer to their author by index in this table, and this entry takes index 0.
    authors->m_entries.push_back({ u"Unknown", {} });
    SetPair(document, FIB::kSttbfRMark, authors);
}

// Collects the field marks in one walk and lays them out as finished table bytes. Without any
// marks the document is left alone, so no empty table is written.
void DocHelper1::SetupFieldInfo(DOCDocument& document, Document1& model)
{
    DocumentContent* content = model.GetDocumentContent();
    if (!content)
        return;
    DOCWriterTables tables;
    FieldSetupDocumentIterator1 walk(tables);
    content->Iterate(walk);
    // Has to come after the walk and before the tables are read.
    walk.Finish();
    if (tables.fields.empty())
        return;
    // n + 1 positions (the last the text's end), then a FLD per mark.
    std::vector<uint8_t> bytes;
    // Writes the value low byte first, independent of the host's byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // All positions come before the first FLD, hence two loops over the same entries. Three marks
    // give four positions of 4 bytes and three FLDs of 2, 22 bytes in all. Positions past the
    // text's end are cut to it.
    for (const FieldTableEntry& entry : tables.fields)
        u32(std::min(entry.cp, document.m_cpFullTextLength));
    u32(document.m_cpFullTextLength);
    for (const FieldTableEntry& entry : tables.fields) {
        bytes.push_back(entry.fld.fldch_);
        bytes.push_back(entry.fld.grffld);
    }
    Ref<GenericUnknown> block = GenericUnknown::init();
    // The size is taken before the bytes are moved away on the next line.
    block->m_ulDataLength = static_cast<uint32_t>(bytes.size());
    block->m_pData = std::move(bytes);
    // The table is already in its file form, so it goes into the raw blocks and not through
    // SetPair, which stores a structure and clears the raw block.
    if (document.m_pRawBlocks.size() <= FIB::kPlcffldMom)
        document.m_pRawBlocks.resize(document.m_pFIB->GetPairCount());
    document.m_pRawBlocks[FIB::kPlcffldMom] = std::move(block);
}

void DocHelper1::SetupListInfo(DOCDocument& document, Document1& model)
{
    DocumentContent* content = model.GetDocumentContent();
    if (!content)
        return;
    DOCWriterTables tables;
    ListFormattingDocumentIterator1 walk(tables);
    content->Iterate(walk);
    // Without list definitions neither pair is set, so the document gets both tables or none of
    // them.
    if (tables.lstfs.empty())
        return;
    Ref<PlfLst> lists = PlfLst::Create();
    lists->rgLstf = std::move(tables.lstfs);
    lists->m_bLevelsRead = true;
    SetPair(document, FIB::kPlfLst, lists);
    Ref<PlfLfo> overrides = PlfLfo::Create();
    overrides->rgLfo = std::move(tables.lfos);
    // The overrides and their data come from the same walk and must stay together in the order it
    // gave them.
    overrides->rgLfoData = std::move(tables.lfoData);
    SetPair(document, FIB::kPlfLfo, overrides);
}

// Packs the runs from SetupFormatting into the document's two sets of formatting pages, which must
// already exist. Only the paragraph side is given the data bytes.
void DocHelper1::SetupFormattingFKPs(DOCDocument& document, const std::vector<Ref<PX>>& chpxs,
    const std::vector<Ref<PX>>& papxs, std::vector<uint8_t>& data)
{
    DocHelper::SetupCHPXFKPs(chpxs, *document.m_pCHPXFKPs_);
    DocHelper::SetupPAPXFKPs(papxs, *document.m_pPAPXFKPs_, data);
}

// Counts over a scratch document built by the same text step as a real one, so a text too long for
// a DOC file fails here too. The counting runs only if the text was built, and on failure the
// outputs keep their old values.
bool DocHelper1::GetDocumentStats(Document1& model, uint32_t& words, uint32_t& characters, uint32_t& spaces,
    uint32_t& paragraphs, uint32_t& fifth, bool marksAreText)
{
    Ref<DOCDocument> scratch = DOCDocument::Create();
    DocHelper::TextStats stats;
    if (!SetupDocumentText(*scratch, model, nullptr)
        || !DocHelper::GetTextStats(
            scratch->m_szTextBuffer, scratch->m_cpFullTextLength, scratch->m_bUnicodeText, stats, marksAreText))
        return false;
    words = stats.wordCount;
    characters = stats.nonWSCharCount;
    spaces = stats.spaceCharCount;
    paragraphs = stats.paragraphs;
    // This output is always zero on success.
    fifth = 0;
    return true;
}

} // namespace kelmo
