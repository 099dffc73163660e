// The text edits of the record model: characters put into or taken out of
// the text buffer, with every run, piece, section and position table that
// holds a position behind the edit moved in the same call. The table-stream
// position tables the read keeps as their bytes are changed in those bytes:
// their CP arrays lead the block, the elements follow.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOCTableStructure.h"

#include "Engine/Base/Helpers/MobileHelperDates.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/DOC/SmallRecords.h"
#include "Engine/DOC/Spa.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Tree/ParagraphObject.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>

namespace kelmo {

namespace {

// The model's line break inside a comment's text.
constexpr char16_t kLineSeparator = 0x2028;
// The top three bits of an opcode give the size of its operand in the Word format, so a property
// has to be built with the matching initialiser. 0x2416 >> 13 is 1, a one-byte operand, and 0x6649
// >> 13 is 3, a four-byte one; SetParagraphTableLevel therefore makes the first with initWithByte
// and the second with initWithDWord.
constexpr uint16_t sprmCFSpec = 0x0855;
constexpr uint16_t sprmCPicLocation = 0x6A03;
constexpr uint16_t sprmCFNoProof = 0x0875;
constexpr uint16_t sprmCIss = 0x2A48;
constexpr uint16_t sprmCSymbol = 0x6A09;
constexpr uint16_t sprmCFRMarkIns = 0x0801;
constexpr uint16_t sprmCIbstRMark = 0x4804;
constexpr uint16_t sprmCDttmRMark = 0x6805;
constexpr uint16_t sprmCFRMarkDel = 0x0800;
constexpr uint16_t sprmCIbstRMarkDel = 0x4863;
constexpr uint16_t sprmCDttmRMarkDel = 0x6864;
constexpr uint16_t sprmPFInTable = 0x2416;
constexpr uint16_t sprmPItap = 0x6649;
constexpr uint16_t sprmPFInnerTableCell = 0x244B;

// The most characters the text may hold: positions stay signed 32-bit.
constexpr uint64_t kMaxTextLength = 0x7FFFFFFE;
// Counted in bytes from the start of the file, not in characters. InsertTextIntoTextBuffer
// measures the grown text at two bytes a character, so at most about 536 million characters fit
// under this bound, and it refuses a text long before kMaxTextLength would.
constexpr uint64_t kMaxTextPosition = 0x3FFFFFFF;

// How a table's entries inside a deleted range go.
enum class Contraction : uint8_t {
    // Entries cover ranges: those wholly inside go, one survives at the
    // range start.
    kRanges,
    // One entry per character: those of deleted characters go.
    kCharacters,
    // Bookmark ends whose partner indexes point at them: every entry stays,
    // its position clamped to the range start.
    kPositions,
};

// A threshold no CP reaches: an entry at the insertion point stays.
constexpr uint32_t kNeverAtPoint = UINT32_MAX;

// One row serves both directions: DoInsertedDocumentContent hands pair, elementLength and
// threshold to ExpandRawTable, and DoDeleteDocumentText hands pair, elementLength and contraction
// to ContractRawTable. Tables whose positions count from the start of a story do not belong here;
// the story edits move those with story-relative positions.
struct MainTable {
    // Index into m_pRawBlocks, and also into FIB::kPairNames when a table is reported as
    // unreadable.
    uint32_t pair;
    // Bytes of one element without its four-byte CP; 0 for a table that is nothing but positions.
    // The value decides where the elements begin and how many entries a block holds, so it has to
    // match the format exactly.
    uint32_t elementLength;
    // Whether an entry at the insertion point moves behind the new text
    // (threshold 0) or, except at CP 0, stays (threshold 1).
    uint32_t threshold;
    // ContractRawTable receives this as a plain uint8_t and casts it back. Text that is deleted
    // and inserted again does not bring back entries dropped by kRanges or kCharacters.
    Contraction contraction;
};

// The table-stream tables whose positions count over the whole text, in
// the order an insertion shifts them.
constexpr MainTable kMainTables[] = {
    { 55, 2, 1, Contraction::kRanges }, // Plcfspl
    { 90, 2, 1, Contraction::kRanges }, // Plcfgram
    { 98, 2, 1, Contraction::kRanges }, // Plcflad
    { 132, 2, 0, Contraction::kRanges }, // Plcffactoid
    { FIB::kPlcffldMom, 2, 0, Contraction::kCharacters }, { 40, 26, 0, Contraction::kCharacters }, // PlcspaMom
    // A comment range starting at the insertion point takes the new text,
    // as the model grows it.
    { 42, 4, kNeverAtPoint, Contraction::kPositions }, // PlcfAtnbkf
    { 43, 0, 0, Contraction::kPositions }, // PlcfAtnbkl
    { 22, 4, 0, Contraction::kPositions }, // Plcfbkf
    { 23, 0, 0, Contraction::kPositions }, // Plcfbkl
    { 10, 0, 0, Contraction::kRanges }, // Plcfglsy
    { FIB::kPlcffndRef, 2, 0, Contraction::kCharacters }, { FIB::kPlcfandRef, 30, 0, Contraction::kCharacters },
    { FIB::kPlcfendRef, 2, 0, Contraction::kCharacters }, { 89, 4, 0, Contraction::kRanges }, // PlcfAsumy
    { 101, 16, 0, Contraction::kRanges }, // PlcfcookieOld
    { 110, 20, 0, Contraction::kRanges }, // Plcfuim
    { 116, 10, 0, Contraction::kRanges }, // Plcfcookie
    { 115, 6, 0, Contraction::kPositions }, // PlcfBkfFactoid
    { 117, 4, 0, Contraction::kPositions }, // PlcfBklFactoid
    { 121, 6, 0, Contraction::kPositions }, // PlcfBkfFcc
    { 122, 4, 0, Contraction::kPositions }, // PlcfBklFcc
    { 124, 4, 0, Contraction::kPositions }, // PlcfbkfBPRepairs
    { 125, 0, 0, Contraction::kPositions }, // PlcfbklBPRepairs
    { 138, 10, 0, Contraction::kPositions }, // PlcfBkfSdt
    { 139, 8, 0, Contraction::kPositions }, // PlcfBklSdt
    { 142, 6, 0, Contraction::kPositions }, // PlcfBkfProt
    { 143, 4, 0, Contraction::kPositions }, // PlcfBklProt
    { 93, 4, 1, Contraction::kRanges }, // PlcfTch
};

// A position table kept as its bytes: n + 1 CPs then n elements.
class RawTable {
public:
    // The table stays invalid, with a count of 0, when the block is missing, when its bytes differ
    // in number from its declared length, or when they do not divide into n + 1 CPs and n
    // elements. Three entries of 2 bytes take 4 * 4 + 3 * 2 = 22 bytes. Callers ask IsValid()
    // before CP() or Element(), since m_block may be null.
    RawTable(GenericUnknown* block, uint32_t elementLength) : m_block(block), m_length(elementLength)
    {
        if (!block || block->m_pData.size() != block->m_ulDataLength)
            return;
        m_valid = PositionTableCount(block->m_pData.size(), elementLength, m_count);
    }
    bool IsValid() const { return m_valid; }
    uint32_t Count() const { return m_count; }
    // Index i runs up to and including Count(), because the closing CP is one more than the
    // entries. Neither this nor SetCP checks the index or the order of the positions; both are up
    // to the caller.
    uint32_t CP(uint32_t i) const { return LittleEndian::LoadU32(m_block->m_pData.data() + 4 * i); }
    void SetCP(uint32_t i, uint32_t cp) { LittleEndian::StoreU32(m_block->m_pData.data() + 4 * i, cp); }
    // Removes CP i and element i (the element before the last CP when i is
    // the last).
    void Remove(uint32_t i)
    {
        // An index equal to the count is accepted and takes the closing CP together with the last
        // element, since there is no element of that number.
        if (m_count == 0 || i > m_count)
            return;
        std::vector<uint8_t>& data = m_block->m_pData;
        const uint32_t element = std::min(i, m_count - 1);
        // The element is erased before the CP because it lies behind the CP array, so the CP's own
        // offset still holds afterwards. With three 2-byte entries and i = 1, bytes 18 and 19 go
        // first, then bytes 4 to 7; 16 bytes remain, which is 3 CPs and 2 elements.
        const size_t at = 4 * static_cast<size_t>(m_count + 1) + static_cast<size_t>(element) * m_length;
        data.erase(
            data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + m_length));
        data.erase(
            data.begin() + 4 * static_cast<std::ptrdiff_t>(i), data.begin() + 4 * static_cast<std::ptrdiff_t>(i) + 4);
        --m_count;
        m_block->m_ulDataLength = static_cast<uint32_t>(data.size());
    }
    // A CP at index i and an element (elementLength bytes) at index i, the
    // later ones after them.
    void Insert(uint32_t i, uint32_t cp, const uint8_t* element)
    {
        // Index m_count + 1 would put a CP behind the closing one; anything further is ignored.
        // The new CP goes before the one now at i and no other position changes, so callers shift
        // the later CPs themselves.
        if (i > m_count + 1)
            return;
        std::vector<uint8_t>& data = m_block->m_pData;
        // As in Remove, the element goes in first so that the CP offset stays right. The pointer
        // may be null only where the element length is 0, because then no byte is read from it.
        const size_t at = 4 * static_cast<size_t>(m_count + 1) + static_cast<size_t>(std::min(i, m_count)) * m_length;
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), element, element + m_length);
        uint8_t bytes[4];
        LittleEndian::StoreU32(bytes, cp);
        data.insert(data.begin() + 4 * static_cast<std::ptrdiff_t>(i), bytes, bytes + 4);
        ++m_count;
        m_block->m_ulDataLength = static_cast<uint32_t>(data.size());
    }
    // Points into the block's own bytes, so it is good until the next Insert or Remove on that
    // block. The elements start after m_count + 1 CPs, which means the same entry sits at another
    // offset once the count changes.
    uint8_t* Element(uint32_t i)
    {
        return m_block->m_pData.data() + 4 * static_cast<size_t>(m_count + 1) + static_cast<size_t>(i) * m_length;
    }

private:
    // Borrowed: the wrapper takes no reference, and the block lives as long as its owner, as a
    // rule the slot in m_pRawBlocks, keeps it. Setting that slot to null ends the use of the
    // wrapper.
    GenericUnknown* m_block;
    uint32_t m_length;
    // Entries, not CPs. It is read once when the wrapper is built and kept in step by this
    // wrapper's own Insert and Remove.
    uint32_t m_count = 0;
    bool m_valid = false;
};

// A property that is absent and one whose operand is zero both count as off, so callers need not
// tell them apart.
bool TableHasOpcodeByte(const PX& px, uint16_t opcode)
{
    const SPRM* sprm = px.FindSPRM(opcode);
    return sprm && sprm->m_cbParam != 0;
}

// The in-table flag is asked first: a depth left on a run whose flag is absent or zero counts for
// nothing. MergeParagraphs and JoinsAcrossTables compare these depths to decide whether two
// paragraphs may become one.
uint32_t TableDepth(const PX& px)
{
    if (!TableHasOpcodeByte(px, sprmPFInTable))
        return 0;
    const SPRM* itap = px.FindSPRM(sprmPItap);
    return itap ? itap->m_dwParam : 0;
}

// Takes out the first property with this opcode and leaves the order of the rest alone; a run
// without it is left as it is.
void RemoveSPRM(PX& px, uint16_t opcode)
{
    auto at = std::find_if(
        px.m_pSPRMs.begin(), px.m_pSPRMs.end(), [opcode](const Ref<SPRM>& s) { return s->m_usOpCode == opcode; });
    if (at != px.m_pSPRMs.end())
        px.m_pSPRMs.erase(at);
}

// Replacing in place keeps the property's position in the list and avoids a second entry of the
// same opcode. The order counts because modifiers apply one after another, the later over the
// earlier.
void PutSPRM(PX& px, Ref<SPRM> sprm)
{
    for (Ref<SPRM>& existing : px.m_pSPRMs) {
        if (existing->m_usOpCode == sprm->m_usOpCode) {
            existing = std::move(sprm);
            return;
        }
    }
    px.m_pSPRMs.push_back(std::move(sprm));
}

// An index past the end gives null, which lets SplitFKPAndPX and MergeParagraphs ask for the page
// after the last one without a test of their own. The cast is unchecked: the table must hold FKP
// pages.
FKP* PageAt(PLC& pages, uint32_t i)
{
    return i < pages.m_pElements.size() ? static_cast<FKP*>(pages.m_pElements[i].get()) : nullptr;
}

// The lookups here go by each page's m_fcMin and m_fcMax and not by m_pCPs, so of that array only
// the length is kept in step, at no more than one above the page count.
void RemovePage(PLC& pages, uint32_t i)
{
    pages.m_pElements.erase(pages.m_pElements.begin() + i);
    pages.m_uiElements = static_cast<uint32_t>(pages.m_pElements.size());
    if (pages.m_pCPs.size() > pages.m_pElements.size() + 1)
        pages.m_pCPs.resize(pages.m_pElements.size() + 1);
}

} // namespace

// ---- Positions and lookups ----

uint32_t DOCDocument::FCOf(uint32_t cp)
{
    // Multiplied in 64 bits and held at UINT32_MAX, so a far cp cannot wrap round to a low
    // position. With a text start of 1536, cp 10 is at 1546 in 8-bit text and at 1556 in 16-bit
    // text; a value taken before ConvertToUnicode is therefore wrong after it.
    const uint64_t fc = static_cast<uint64_t>(GetTextStart()) + static_cast<uint64_t>(cp) * BytesPerCharacter();
    return fc > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(fc);
}

// Overwrites one character and moves no position, so run, piece and section tables stay as they
// are. A cp outside the text or the buffer is ignored. In 8-bit text only the low byte of c is
// written, so the caller has to pass a character that such text can hold.
void DOCDocument::SetTextChar(uint32_t cp, char16_t c)
{
    if (cp >= m_cpFullTextLength)
        return;
    const size_t at = static_cast<size_t>(cp) * BytesPerCharacter();
    if (at + BytesPerCharacter() > m_szTextBuffer.size())
        return;
    // Comes after both range checks, so a call that changes nothing drops nothing.
    DropTableWalks();
    m_szTextBuffer[at] = static_cast<uint8_t>(c & 0xFF);
    if (m_bUnicodeText)
        m_szTextBuffer[at + 1] = static_cast<uint8_t>(c >> 8);
}

// Looks at the first CP of each section and leaves out the closing CP, because i stops short of
// the element count. IsStartOfParagraph uses it to tell a section mark from a page break, as both
// are character 12.
bool DOCDocument::IsInSectionTable(uint32_t cp) const
{
    const PLC_SED& sections = *m_pSectionTable;
    const uint32_t count = sections.GetElementCount();
    for (uint32_t i = 0; i < count && i < sections.m_pCPs.size(); ++i) {
        if (sections.m_pCPs[i] == cp)
            return true;
    }
    return false;
}

// The start of the text and any place at or past its end count as starts. After a paragraph mark
// (13) or a cell mark (7) the answer is plain; character 12 ends a paragraph only where a section
// begins right behind it, so a page break inside a paragraph gives false.
bool DOCDocument::IsStartOfParagraph(uint32_t cp) const
{
    if (cp == 0 || cp >= m_cpFullTextLength)
        return true;
    const char16_t before = GetCharacter(cp - 1);
    if (before == 13 || before == 7)
        return true;
    return before == 12 && IsInSectionTable(cp);
}

// Finds the run whose half-open range holds cp, so at a boundary it is the run that begins there,
// not the one that ends there. The two indexes are written only on a hit. Null means that no page
// or no run covers the place, which can be so at the end of the text.
PX* DOCDocument::GetPXAtOffset(PLC& pages, uint32_t cp, uint32_t* pageIndex, uint32_t* runIndex)
{
    if (cp > m_cpFullTextLength)
        return nullptr;
    const uint32_t fc = FCOf(cp);
    for (uint32_t p = 0; p < pages.m_pElements.size(); ++p) {
        FKP* page = PageAt(pages, p);
        if (!page || fc < page->m_fcMin || fc >= page->m_fcMax)
            continue;
        for (uint32_t r = 0; r < page->m_pPXs.size(); ++r) {
            PX& px = *page->m_pPXs[r];
            if (px.m_fcMin <= fc && fc < px.m_fcMax) {
                if (pageIndex)
                    *pageIndex = p;
                if (runIndex)
                    *runIndex = r;
                return &px;
            }
        }
        // The first page that covers the position decides: if none of its runs does, no later page
        // is tried.
        return nullptr;
    }
    return nullptr;
}

// Gives back the run that begins at fc, cutting run r only when fc lies strictly inside it. At the
// start of the page or of the run the existing run serves, and at the run's end the following one
// does, taken from the next page if need be. Null comes back when there is no such run or fc is
// outside run r.
PX* DOCDocument::SplitFKPAndPX(PLC& pages, uint32_t p, uint32_t r, uint32_t fc)
{
    FKP* page = PageAt(pages, p);
    if (!page || r >= page->m_pPXs.size())
        return nullptr;
    if (page->m_fcMin == fc)
        return page->m_pPXs.front().get();
    PX& run = *page->m_pPXs[r];
    if (run.m_fcMin == fc)
        return &run;
    if (run.m_fcMax == fc) {
        // The run behind this one may be the first of the next page; at the end of the last page
        // there is none.
        if (r + 1 < page->m_pPXs.size())
            return page->m_pPXs[r + 1].get();
        FKP* next = PageAt(pages, p + 1);
        return next && !next->m_pPXs.empty() ? next->m_pPXs.front().get() : nullptr;
    }
    if (fc < run.m_fcMin || fc > run.m_fcMax)
        return nullptr;
    // Both halves keep the properties, because the clone carries all of them and only the ranges
    // differ. Cutting [1536, 1560) at 1546 leaves [1536, 1546) in place and adds [1546, 1560)
    // right behind it.
    RefPtr<PX> made = run.Clone();
    if (!made)
        return nullptr;
    made->m_fcMin = fc;
    made->m_fcMax = run.m_fcMax;
    run.m_fcMax = fc;
    // As at the other places that call AddPX, GetExtraData comes first. MergeParagraphs addresses
    // that data by run index, so it has to keep step with the list of runs.
    page->GetExtraData();
    page->AddPX(*made, r + 1);
    return made.get();
}

// Used after a paragraph mark has gone in, with the position behind the mark: a break put at cp 5
// is followed by a split at cp 6. Where no paragraph run covers cp nothing happens, and a run that
// already begins there is not cut again.
void DOCDocument::SplitParagraphFKPAndPXAtOffset(uint32_t cp)
{
    uint32_t p = 0;
    uint32_t r = 0;
    if (GetPXAtOffset(*m_pPAPXFKPs_, cp, &p, &r))
        SplitFKPAndPX(*m_pPAPXFKPs_, p, r, FCOf(cp));
}

// Taking the property out is not the same as writing zero: without it the run falls back to what
// its style gives. The runs at the edges of the range are cut so that neighbours outside it keep
// theirs.
void DOCDocument::DeleteCharacterProperty(uint32_t cp, uint32_t count, uint16_t opcode)
{
    // Only the runs that carry it are cut.
    ForRunsOfRange(
        *m_pCHPXFKPs_, cp, count, [opcode](PX& run) { RemoveSPRM(run, opcode); },
        [opcode](const PX& run) { return run.FindSPRM(opcode) != nullptr; });
}

// Acts on the whole paragraph run that holds cp, so a new paragraph has to be split off first;
// InsertParagraphMark calls this after the split. A negative level means leave the table
// properties alone.
void DOCDocument::SetParagraphTableLevel(uint32_t cp, int32_t level)
{
    uint32_t p = 0;
    uint32_t r = 0;
    PX* run = GetPXAtOffset(*m_pPAPXFKPs_, cp, &p, &r);
    if (!run || level < 0)
        return;
    DropTableWalks();
    if (level == 0) {
        RemoveSPRM(*run, sprmPFInTable);
        RemoveSPRM(*run, sprmPItap);
        return;
    }
    PutSPRM(*run, SPRM::initWithByte(sprmPFInTable, 1));
    PutSPRM(*run, SPRM::initWithDWord(sprmPItap, static_cast<uint32_t>(level)));
    if (level > 1)
        PutSPRM(*run, SPRM::initWithByte(sprmPFInnerTableCell, 1));
}

// ---- The text buffer ----

void DOCDocument::ConvertToUnicode()
{
    // A second pass would stretch every position again, so text that is already wide must return
    // here.
    if (m_bUnicodeText)
        return;
    const uint32_t start = GetTextStart();
    // The two spare bytes stay zero behind the text; InsertTextIntoTextBuffer keeps the same
    // margin.
    std::vector<uint8_t> wide(2 * static_cast<size_t>(m_cpFullTextLength) + 2, 0);
    for (uint32_t i = 0; i < m_cpFullTextLength && i < m_szTextBuffer.size(); ++i) {
        const char16_t c = CharacterOfCompressedByte(m_szTextBuffer[i]);
        wide[2 * static_cast<size_t>(i)] = static_cast<uint8_t>(c & 0xFF);
        wide[2 * static_cast<size_t>(i) + 1] = static_cast<uint8_t>(c >> 8);
    }
    m_szTextBuffer = std::move(wide);
    // Each FC keeps its distance from the text start in characters.
    auto widen = [start](uint32_t fc) -> uint32_t {
        if (fc < start)
            return fc;
        // The same as start + 2 * (fc - start). With the text at 1536, position 1546 is 10
        // characters in and becomes 2 * 1546 - 1536 = 1556. A position before the text start is no
        // text position and keeps its value.
        const uint64_t value = 2 * static_cast<uint64_t>(fc) - start;
        return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
    };
    for (PLC* bins : { static_cast<PLC*>(m_pPAPXFKPs_.get()), static_cast<PLC*>(m_pCHPXFKPs_.get()) }) {
        for (const RefPtr<PLCElement>& element : bins->m_pElements) {
            auto* page = static_cast<FKP*>(element.get());
            page->m_fcMin = widen(page->m_fcMin);
            page->m_fcMax = widen(page->m_fcMax);
            for (const Ref<PX>& px : page->m_pPXs) {
                px->m_fcMin = widen(px->m_fcMin);
                px->m_fcMax = widen(px->m_fcMax);
            }
        }
    }
    PLC_PCD& pieces = m_pCLX->GetPieces();
    for (uint32_t i = 0; i < pieces.GetElementCount(); ++i) {
        if (PCD* piece = pieces.GetPiece(i)) {
            // The position is read while the compressed flag still stands and written once it is
            // cleared, because the format stores the position of a compressed piece in another
            // form than that of a wide one.
            const uint32_t fc = piece->m_pFCCompressed->GetFC();
            piece->m_pFCCompressed->m_bCompressed = false;
            piece->m_pFCCompressed->SetFC(widen(fc));
        }
    }
    // Set last: runs, pages and pieces have their new positions by now, and from here on FCOf and
    // the other byte offsets count two bytes a character.
    m_bUnicodeText = true;
}

// Changes the buffer and the text length and nothing else. A caller that gets true has to follow
// with DoInsertedDocumentContent and raise the story's character count, or the runs and tables no
// longer fit the text. Each refusal comes before the first change, so false means that the
// document is as it was.
bool DOCDocument::InsertTextIntoTextBuffer(std::u16string_view text, uint32_t cp)
{
    // Written as a subtraction so that a huge text size cannot overflow the sum.
    if (cp > m_cpFullTextLength || text.size() > kMaxTextLength - m_cpFullTextLength)
        return false;
    // Every position of the grown text must stay a file position a piece
    // can name (30 bits), so no run or page position wraps.
    const uint64_t end = GetTextStart() + 2 * (static_cast<uint64_t>(m_cpFullTextLength) + text.size());
    if (end > kMaxTextPosition)
        return false;
    // Done for any accepted text, even one that 8 bits could hold, because the bytes written below
    // are two a character, low byte first.
    ConvertToUnicode();
    const uint32_t n = static_cast<uint32_t>(text.size());
    const size_t at = 2 * static_cast<size_t>(cp);
    if (m_szTextBuffer.size() < 2 * static_cast<size_t>(m_cpFullTextLength) + 2)
        m_szTextBuffer.resize(2 * static_cast<size_t>(m_cpFullTextLength) + 2, 0);
    std::vector<uint8_t> bytes(2 * static_cast<size_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        bytes[2 * static_cast<size_t>(i)] = static_cast<uint8_t>(text[i] & 0xFF);
        bytes[2 * static_cast<size_t>(i) + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    m_szTextBuffer.insert(m_szTextBuffer.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin(), bytes.end());
    m_cpFullTextLength += n;
    DropTableWalks();
    return true;
}

// The counterpart of InsertTextIntoTextBuffer: only the buffer and the length shrink, and the
// count is cut to what the text still holds. DoDeleteDocumentText wraps it with the changes to
// runs, pieces and tables.
void DOCDocument::DeleteFromTextBuffer(uint32_t cp, uint32_t count)
{
    if (cp >= m_cpFullTextLength)
        return;
    count = std::min(count, m_cpFullTextLength - cp);
    const size_t width = BytesPerCharacter();
    const size_t from = cp * width;
    // The buffer may hold fewer bytes than the length calls for; the erase stops at its end, while
    // the text length below still drops by the full count.
    const size_t to = std::min(m_szTextBuffer.size(), (static_cast<size_t>(cp) + count) * width);
    if (from < to)
        m_szTextBuffer.erase(m_szTextBuffer.begin() + static_cast<std::ptrdiff_t>(from),
            m_szTextBuffer.begin() + static_cast<std::ptrdiff_t>(to));
    m_cpFullTextLength -= count;
    DropTableWalks();
}

// ---- Insertion ----

void DOCDocument::MovePXs(FKP& page, uint32_t first, uint32_t delta)
{
    // An index equal to the number of runs moves nothing, so a run added at the end of the page
    // needs no case of its own.
    for (size_t i = first; i < page.m_pPXs.size(); ++i) {
        page.m_pPXs[i]->m_fcMin += delta;
        page.m_pPXs[i]->m_fcMax += delta;
    }
}

void DOCDocument::ExpandPXCPs(PLC& pages, uint32_t cp, uint32_t count, RunMode mode)
{
    // Taken after the text went in, so both are in the widened measure: with a text start of 1536,
    // three characters at cp 10 give f = 1556 and d = 6. The modes differ only for text that meets
    // a run boundary or, for kRunOwn, would fall inside a run.
    const uint32_t f = FCOf(cp);
    const uint32_t d = BytesPerCharacter() * count;
    FKP* previousPage = nullptr;
    PX* previousRun = nullptr;
    const uint32_t pageCount = static_cast<uint32_t>(pages.m_pElements.size());
    for (uint32_t p = 0; p < pageCount; ++p) {
        FKP* page = PageAt(pages, p);
        if (!page)
            continue;
        // The page lies wholly behind the insertion: it moves with all its runs and none of them
        // grows.
        if (f < page->m_fcMin) {
            MovePXs(*page, 0, d);
            page->m_fcMin += d;
            page->m_fcMax += d;
            continue;
        }
        if (f < page->m_fcMax) {
            // The run that has to grow is the last one of the page before, so that page and that
            // run are stretched and this page moves as a whole. Its start moves here and its end
            // with the common step after the branch.
            if (mode == kRunBefore && page->m_fcMin == f) {
                if (previousPage)
                    previousPage->m_fcMax += d;
                if (previousRun)
                    previousRun->m_fcMax += d;
                page->m_fcMin += d;
                MovePXs(*page, 0, d);
            } else {
                // Take runs [1536, 1546) and [1546, 1560) with f = 1546 and d = 4. kRunBefore
                // gives [1536, 1550) and [1550, 1564); kRunAt leaves the first and makes the
                // second [1546, 1564); kRunOwn puts an empty [1546, 1550) between [1536, 1546) and
                // [1550, 1564).
                for (uint32_t j = 0; j < page->m_pPXs.size(); ++j) {
                    PX& run = *page->m_pPXs[j];
                    if (f < run.m_fcMin) {
                        run.m_fcMin += d;
                        run.m_fcMax += d;
                    } else if (run.m_fcMin == f) {
                        if (mode == kRunBefore) {
                            if (previousRun)
                                previousRun->m_fcMax += d;
                            run.m_fcMin += d;
                            run.m_fcMax += d;
                        } else if (mode == kRunAt) {
                            run.m_fcMax += d;
                        } else {
                            // A new run of no properties before this one.
                            RefPtr<PX> made = run.Clone();
                            made->m_fcMin = f;
                            made->m_fcMax = f + d;
                            made->Empty();
                            page->GetExtraData();
                            page->AddPX(*made, j);
                            MovePXs(*page, j + 1, d);
                            // MovePXs has already shifted every run behind the new one; going on
                            // with the loop would shift them a second time.
                            break;
                        }
                    } else if (run.m_fcMax > f) {
                        if (mode == kRunOwn) {
                            // Cuts the run in three. The right part is cloned before the run is
                            // shortened, while the old end is still there. Both are added at j +
                            // 1, so the later one, the new run, ends up in front. From [1536,
                            // 1560) with f = 1546 and d = 4 come [1536, 1546), the empty [1546,
                            // 1550) and [1550, 1564).
                            RefPtr<PX> right = run.Clone();
                            right->m_fcMin = f;
                            run.m_fcMax = f;
                            RefPtr<PX> made = run.Clone();
                            made->m_fcMin = f;
                            made->m_fcMax = f + d;
                            made->Empty();
                            page->GetExtraData();
                            page->AddPX(*right, j + 1);
                            page->AddPX(*made, j + 1);
                            MovePXs(*page, j + 2, d);
                            break;
                        }
                        // Text strictly inside a run takes that run's properties, whether the mode
                        // is kRunBefore or kRunAt.
                        run.m_fcMax += d;
                    }
                    previousRun = &run;
                }
            }
            page->m_fcMax += d;
            continue;
        }
        // The insertion is at or behind this page's end and more pages follow. Page and run are
        // remembered, because text at the very start of the next page may have to extend them.
        if (p + 1 < pageCount) {
            previousPage = page;
            if (!page->m_pPXs.empty())
                previousRun = page->m_pPXs.back().get();
            continue;
        }
        // Appended after every run.
        if (mode == kRunBefore) {
            // Nothing begins at the end of all runs, so kRunBefore stretches the last one, while
            // the other two modes add a run without properties, provided the last run really ends
            // at f.
            if (!page->m_pPXs.empty())
                page->m_pPXs.back()->m_fcMax += d;
        } else if (!page->m_pPXs.empty() && page->m_pPXs.back()->m_fcMax == f) {
            RefPtr<PX> made = page->m_pPXs.back()->Clone();
            made->m_fcMin = f;
            made->m_fcMax = f + d;
            made->Empty();
            page->GetExtraData();
            page->AddPX(*made, static_cast<uint32_t>(page->m_pPXs.size()));
        }
        page->m_fcMax += d;
    }
}

// Reads the text length and the 8-bit flag, so it has to run after the buffer has changed. The old
// table is replaced as a whole, and a PCD taken from it before is no longer part of the document.
void DOCDocument::ResetPieces()
{
    // The buffer is the text in CP order from the text start: one piece
    // says so (the save lays its own the same way).
    const uint32_t start = GetTextStart();
    Ref<PLC_PCD> table = PLC_PCD::Create();
    table->m_pCPs.assign(1, 0);
    table->m_bHasCPs = true;
    // An empty text leaves a table of the single CP 0 and no piece.
    if (m_cpFullTextLength) {
        Ref<PCD> piece = PCD::init();
        piece->m_pFCCompressed->m_bCompressed = !m_bUnicodeText;
        piece->m_pFCCompressed->SetFC(start);
        table->m_pCPs.push_back(m_cpFullTextLength);
        table->AddElement(std::move(piece), 0);
    }
    m_pCLX->m_pPCDT->m_pPlcPcd = std::move(table);
}

// Both cp and the table's positions must count from the same origin: the whole text for
// kMainTables, the story's start for a story's own tables. A missing table is no fault and is
// passed over, while one that does not read is left untouched and the document is marked, since
// its positions would now be stale.
void DOCDocument::ExpandRawTable(uint32_t pair, uint32_t elementLength, uint32_t cp, uint32_t count, uint32_t threshold)
{
    GenericUnknown* block = pair < m_pRawBlocks.size() ? m_pRawBlocks[pair].get() : nullptr;
    if (!block)
        return;
    RawTable table(block, elementLength);
    if (!table.IsValid()) {
        MarkUnmirrored(std::string("the table ") + FIB::kPairNames[pair] + " does not read as a position table");
        return;
    }
    for (uint32_t i = 0; i <= table.Count(); ++i) {
        const uint32_t at = table.CP(i);
        // An entry right at the insertion point moves when cp reaches the threshold. With
        // threshold 0 it moves at any cp, with 1 it stays only at CP 0, and with kNeverAtPoint it
        // stays, so that a range starting there grows. Three characters at CP 8 send an entry at 8
        // to 11 in the first case and leave it at 8 in the last.
        if (at > cp || (at == cp && cp >= threshold))
            table.SetCP(i, at + count);
    }
}

void DOCDocument::ExpandSections(uint32_t cp, uint32_t count)
{
    PLC_SED& sections = *m_pSectionTable;
    // The index of the closing CP, or of the last CP present if the array is shorter than it
    // should be.
    const size_t last = std::min<size_t>(sections.GetElementCount(), sections.m_pCPs.size() - 1);
    if (sections.m_pCPs.empty())
        return;
    // A section boundary at the insertion point stays: the text joins the
    // section that begins there; text at the very end stays in the last.
    for (size_t i = 0; i <= last; ++i) {
        // With CPs 0, 20 and 50, five characters at 20 give 0, 20 and 55, and five at 50 also give
        // 0, 20 and 55, because the closing CP alone moves when the insertion is right at it.
        uint32_t& at = sections.m_pCPs[i];
        if (at > cp || (at == cp && i == last && i > 0))
            at += count;
    }
}

// The second half of each insertion: it expects the text to be in the buffer already and moves
// everything that counts over the whole text. Story sizes and story-relative tables are left to
// the caller. Paragraph runs take kRunAt whatever the mode, since text at the start of a paragraph
// belongs to that paragraph.
void DOCDocument::DoInsertedDocumentContent(uint32_t cp, uint32_t count, RunMode mode)
{
    ExpandPXCPs(*m_pPAPXFKPs_, cp, count, kRunAt);
    // At the start of a paragraph the run before is the previous paragraph's mark, whose look the
    // new text must not take. The test reads the character before cp, which the insertion has not
    // moved.
    if (mode == kRunBefore && IsStartOfParagraph(cp))
        mode = kRunAt;
    ExpandPXCPs(*m_pCHPXFKPs_, cp, count, mode);
    ResetPieces();
    ExpandSections(cp, count);
    for (const MainTable& table : kMainTables)
        ExpandRawTable(table.pair, table.elementLength, cp, count, table.threshold);
}

// Without text, or without both kinds of run pages, there is nothing an insertion could extend;
// the edits then mark the document and leave the records alone.
bool DOCDocument::CanMirrorText() const
{
    return m_cpFullTextLength > 0 && m_pFIB->ccpText > 0 && !m_pCHPXFKPs_->m_pElements.empty()
        && !m_pPAPXFKPs_->m_pElements.empty();
}

// The first reason is kept and later ones are dropped, as the first edit that failed is the one
// from which the records and the model part. GetUnmirroredEditReason hands it out.
void DOCDocument::MarkUnmirrored(std::string reason)
{
    if (m_unmirroredReason.empty())
        m_unmirroredReason = std::move(reason);
}

bool DOCDocument::IsInFieldInstructions(uint32_t cp) const
{
    return IsInFieldInstructions(cp, FIB::kPlcffldMom, 0);
}

// Walks the field marks in front of the position and keeps a stack of the fields still open; the
// innermost one decides. With a begin mark at 4, a separator at 10 and an end at 15, positions 5
// to 10 are in the instructions, while 4 and 11 to 15 are not. A missing or unreadable table gives
// false.
bool DOCDocument::IsInFieldInstructions(uint32_t position, uint32_t pair, uint32_t offset) const
{
    GenericUnknown* block = pair < m_pRawBlocks.size() ? m_pRawBlocks[pair].get() : nullptr;
    RawTable fields(block, 2);
    if (!fields.IsValid() || position < offset)
        return false;
    // A story's field table counts from the start of that story, the main table from 0.
    const uint32_t cp = position - offset;
    // The begin marks still open, each with whether its separator came.
    std::vector<std::pair<uint32_t, bool>> open;
    for (uint32_t i = 0; i < fields.Count(); ++i) {
        const uint32_t at = fields.CP(i);
        // The first mark at or behind the position settles it, because the marks are in ascending
        // order and no later one can open a field around the position.
        if (at >= cp && !open.empty() && !open.back().second)
            return true;
        if (at >= cp)
            return false;
        // Only the low five bits carry the kind of mark; the rest of the byte is masked off before
        // the comparison with 0x13, 0x14 and 0x15.
        switch (fields.Element(i)[0] & 0x1F) {
        case 0x13:
            open.push_back({ at, false });
            break;
        case 0x14:
            if (!open.empty())
                open.back().second = true;
            break;
        case 0x15:
            if (!open.empty())
                open.pop_back();
            break;
        default:
            break;
        }
    }
    return !open.empty() && !open.back().second;
}

// Has to be asked before the text goes in, because it looks at the character and the run now at
// cp. InsertMainDocumentText and InsertStoryText both do so. A paragraph mark takes kRunAt.
DOCDocument::RunMode DOCDocument::TypedRunMode(uint32_t cp, bool split)
{
    if (split)
        return kRunAt;
    // Typed at the start of a paragraph that begins with no text (its mark,
    // a field's codes, a picture or other special character), text has no
    // properties of its own in the model: a run of its own.
    if (IsStartOfParagraph(cp)) {
        const char16_t at = GetCharacter(cp);
        PX* run = GetPXAtOffset(*m_pCHPXFKPs_, cp, nullptr, nullptr);
        const SPRM* special = run ? run->FindSPRM(sprmCFSpec) : nullptr;
        if (at == 13 || at == 7 || at == 0x13 || (special && special->m_cbParam))
            return kRunOwn;
    }
    // After a note's own mark leading its paragraph, which the model shows
    // no glyph of: the text joins the run it is typed before, as there.
    if (cp > 0 && GetCharacter(cp - 1) == 2 && IsStartOfParagraph(cp - 1))
        return kRunAt;
    // The ordinary case: text typed behind a bold word stays bold. DoInsertedDocumentContent still
    // turns this into kRunAt at the start of a paragraph.
    return kRunBefore;
}

bool DOCDocument::InsertMainDocumentText(std::u16string_view text, uint32_t cp, bool split)
{
    // The main story's final paragraph mark stays last; the model shows no
    // field instructions, so text bound there is at a place it never meant.
    if (text.empty() || cp >= m_pFIB->ccpText || IsInFieldInstructions(cp))
        return false;
    const uint32_t n = static_cast<uint32_t>(text.size());
    // Read before the buffer changes; afterwards the character at cp would be the new text itself.
    const RunMode mode = TypedRunMode(cp, split);
    if (!InsertTextIntoTextBuffer(text, cp))
        return false;
    // Runs and tables move before ccpText grows and before the split. The paragraph run has by
    // then taken the mark in, so that cutting it at cp + n gives two paragraphs with the same
    // properties.
    DoInsertedDocumentContent(cp, n, mode);
    m_pFIB->ccpText += n;
    if (split)
        SplitParagraphFKPAndPXAtOffset(cp + n);
    return true;
}

void DOCDocument::InsertText(uint32_t cp, std::u16string_view text)
{
    if (text.empty())
        return;
    // The anchors of the model's shapes move whether or not the records can take the text.
    ShiftShapeAnchors(cp, static_cast<int64_t>(text.size()));
    // A place behind the main story is offered to the other stories. If they refuse it,
    // InsertMainDocumentText refuses it too, as cp is not below ccpText, and the edit ends as
    // unmirrored.
    const bool placed = CanMirrorText()
        && ((cp >= m_pFIB->ccpText && InsertStoryText(text, cp, false)) || InsertMainDocumentText(text, cp, false));
    if (!placed) {
        MarkUnmirrored("a text insertion outside the stories' text or inside a field's instructions");
        return;
    }
    // Typed text takes none of a special character's properties (a
    // picture's, a note or comment mark's superscript) nor revision marks,
    // nor a symbol's font character from its neighbour; a superscript run
    // of plain text stays superscript, as the model shows it.
    const uint32_t n = static_cast<uint32_t>(text.size());
    PX* run = GetPXAtOffset(*m_pCHPXFKPs_, cp, nullptr, nullptr);
    // Asked while the new text still carries what it took from its neighbour. The loop further
    // down removes sprmCFSpec, and after that a superscript that came from a note mark could not
    // be told from one of plain text.
    const SPRM* special = run ? run->FindSPRM(sprmCFSpec) : nullptr;
    if (special && special->m_cbParam) {
        DeleteCharacterProperty(cp, n, sprmCIss);
        DeleteCharacterProperty(cp, n, sprmCFNoProof);
    }
    static constexpr uint16_t kDropped[] = { sprmCFSpec, sprmCPicLocation, sprmCSymbol, sprmCFRMarkIns, sprmCIbstRMark,
        sprmCDttmRMark, sprmCFRMarkDel, sprmCIbstRMarkDel, sprmCDttmRMarkDel };
    // The removal covers just the n new characters, so the picture, mark or revision they were
    // typed beside keeps its properties.
    for (uint16_t opcode : kDropped)
        DeleteCharacterProperty(cp, n, opcode);
}

void DOCDocument::InsertParagraphBreak(uint32_t cp, int32_t tableLevel)
{
    InsertParagraphMark(cp, tableLevel, u'\r');
}

// Takes a paragraph mark to whichever story holds cp, and any other mark to the main story alone.
// On false the text is unchanged and the document is marked. On true the mark is at cp and the
// paragraph behind it has a run of its own.
bool DOCDocument::InsertParagraphMark(uint32_t cp, int32_t tableLevel, char16_t mark)
{
    const std::u16string text(1, mark);
    ShiftShapeAnchors(cp, 1);
    // A section's mark belongs to the main story only.
    const bool inStory = mark == u'\r' && CanMirrorText() && cp >= m_pFIB->ccpText && InsertStoryText(text, cp, true);
    if (!inStory && (!CanMirrorText() || !InsertMainDocumentText(text, cp, true))) {
        MarkUnmirrored(mark == u'\r'
                ? "a paragraph break outside the stories' text or inside a field's instructions"
                : "a section break outside the main story's text or inside a field's instructions");
        return false;
    }
    DropMarkCharacterProperties(cp, 1);
    // A table depth is set for the main story only; in another story the new paragraph keeps what
    // the split gave it.
    if (!inStory)
        SetParagraphTableLevel(cp, tableLevel);
    return true;
}

// AddComment and MirrorNoteInsert call this on a new reference mark and set sprmCFSpec afterwards.
// The order matters, because this call takes that property out.
void DOCDocument::DropMarkCharacterProperties(uint32_t cp, uint32_t count)
{
    static constexpr uint16_t kDropped[] = { sprmCFSpec, sprmCFRMarkIns, sprmCIbstRMark, sprmCDttmRMark, sprmCFRMarkDel,
        sprmCIbstRMarkDel, sprmCDttmRMarkDel };
    for (uint16_t opcode : kDropped)
        DeleteCharacterProperty(cp, count, opcode);
}

// ---- Deletion ----

void DOCDocument::ContractPXCPs(PLC& pages, uint32_t cp, uint32_t count)
{
    // The deleted range is [f, e) in file positions; the width of a character must still be the
    // one the runs were written in.
    const uint32_t f = FCOf(cp);
    const uint32_t d = BytesPerCharacter() * count;
    const uint32_t e = f + d;
    // Returns false for a range that is wholly deleted. With f = 100 and e = 110, [90, 105)
    // becomes [90, 100), [90, 120) becomes [90, 110), [105, 120) becomes [100, 110), [120, 130)
    // becomes [110, 120), and [102, 108) goes. A range that ends before f must not be passed in,
    // since its end would be pulled up to f; the two skips below see to that.
    auto contract = [&](uint32_t& min, uint32_t& max) -> bool {
        if (min < f) {
            max = max < e ? f : max - d;
        } else if (min < e) {
            if (max <= e)
                return false;
            min = f;
            max -= d;
        } else {
            min -= d;
            max -= d;
        }
        return true;
    };
    // Backwards, because removing a page or a run shifts the indexes of those behind it.
    for (uint32_t p = static_cast<uint32_t>(pages.m_pElements.size()); p-- > 0;) {
        FKP* page = PageAt(pages, p);
        if (!page || page->m_fcMax < f)
            continue;
        if (!contract(page->m_fcMin, page->m_fcMax)) {
            RemovePage(pages, p);
            continue;
        }
        for (uint32_t r = static_cast<uint32_t>(page->m_pPXs.size()); r-- > 0;) {
            PX& run = *page->m_pPXs[r];
            if (run.m_fcMax < f)
                continue;
            if (!contract(run.m_fcMin, run.m_fcMax))
                page->DeletePXAtIndex(r);
        }
        // A page whose every run went is no page.
        if (page->m_pPXs.empty())
            RemovePage(pages, p);
    }
}

// The counterpart of ExpandRawTable, with the same rule that cp and the table share an origin.
// When the last entry of a kRanges or kCharacters table goes, its slot in m_pRawBlocks becomes
// null, so a block has to be looked up again after this call.
void DOCDocument::ContractRawTable(
    uint32_t pair, uint32_t elementLength, uint32_t cp, uint32_t count, uint8_t contraction)
{
    GenericUnknown* block = pair < m_pRawBlocks.size() ? m_pRawBlocks[pair].get() : nullptr;
    if (!block)
        return;
    RawTable table(block, elementLength);
    if (!table.IsValid()) {
        MarkUnmirrored(std::string("the table ") + FIB::kPairNames[pair] + " does not read as a position table");
        return;
    }
    // In 64 bits, so that cp + count cannot wrap and turn the range inside out.
    const uint64_t e = static_cast<uint64_t>(cp) + count;
    switch (static_cast<Contraction>(contraction)) {
    case Contraction::kPositions:
        // Deleting [10, 15) turns 12 into 10, 15 into 10 and 20 into 15, while 8 stays. Entries
        // may end up on the same position; none is removed, because the indexes that starts hold
        // of their ends must stay right.
        for (uint32_t i = 0; i <= table.Count(); ++i) {
            const uint32_t at = table.CP(i);
            if (at >= e)
                table.SetCP(i, at - count);
            else if (at > cp)
                table.SetCP(i, cp);
        }
        // Leaves the method instead of the switch, so the drop of empty tables at the end does not
        // apply and the table keeps its slot.
        return;
    case Contraction::kCharacters:
        // Runs from the end, so a removal does not disturb the entries still to be visited, and
        // stops at the first CP in front of the range, which relies on ascending positions.
        for (uint32_t i = table.Count() + 1; i-- > 0;) {
            const uint32_t at = table.CP(i);
            if (at >= e) {
                table.SetCP(i, at - count);
            } else if (at >= cp) {
                // The closing CP stays, at the range start.
                if (i == table.Count())
                    table.SetCP(i, cp);
                else
                    table.Remove(i);
            } else {
                break;
            }
        }
        break;
    case Contraction::kRanges: {
        // Entries wholly inside go; the first that began inside survives
        // from the range start unless one comes down there from its end.
        std::vector<bool> gone(static_cast<size_t>(table.Count()) + 1, false);
        // Deleting [10, 15) from CPs 5, 12, 14 and 30 gives 5, 10 and 25: 12 comes first inside
        // and survives at 10, and 14 goes. Were there also an entry at 15, it would come down to
        // 10 itself, and the one from 12 would go in its favour.
        int64_t firstInside = -1;
        bool sawAfter = false;
        for (uint32_t i = 0; i <= table.Count(); ++i) {
            const uint32_t at = table.CP(i);
            if (at < cp)
                continue;
            if (at < e) {
                if (firstInside < 0) {
                    firstInside = i;
                    table.SetCP(i, cp);
                } else {
                    gone[i] = true;
                }
                continue;
            }
            table.SetCP(i, at - count);
            if (!sawAfter && at - count == cp && firstInside >= 0)
                gone[static_cast<size_t>(firstInside)] = true;
            sawAfter = true;
        }
        // The closing CP stays, at the range start when it was inside.
        if (gone[table.Count()]) {
            gone[table.Count()] = false;
            table.SetCP(table.Count(), cp);
        }
        // The entries are taken out after the marking pass and from the end, so the indexes in
        // gone stay right.
        for (uint32_t i = table.Count() + 1; i-- > 0;) {
            if (gone[i])
                table.Remove(i);
        }
        break;
    }
    }
    // A reference table left without entries goes whole.
    if (table.Count() == 0)
        m_pRawBlocks[pair] = nullptr;
}

// Has to run while the section marks are still in the text positions. CP i lies one behind the
// mark that ends section i - 1, hence the test on at - 1. With CPs 0, 20 and 50, deleting the
// character at 19 removes the entry of the first section and leaves 0 and 49. The closing CP is
// moved but not removed.
void DOCDocument::DeleteSections(uint32_t cp, uint32_t count)
{
    PLC_SED& sections = *m_pSectionTable;
    const uint32_t n = sections.GetElementCount();
    if (n == 0 || sections.m_pCPs.size() < static_cast<size_t>(n) + 1)
        return;
    const uint64_t e = static_cast<uint64_t>(cp) + count;
    for (uint32_t i = n; i >= 1; --i) {
        uint32_t& at = sections.m_pCPs[i];
        if (i < n && at >= 1 && at - 1 >= cp && at - 1 < e) {
            // The mark ending section i - 1 goes: its text joins section i,
            // which keeps its properties, as the model joins them, and its
            // headers and footers unless it only took those before it.
            bool ownStories = false;
            // GetHeaderFooterStart gives kNoStory for an empty slot, so one filled slot of the six
            // is enough for section i to count as having stories of its own.
            for (uint32_t slot = 0; slot < 6; ++slot)
                ownStories = ownStories || GetHeaderFooterStart(i, slot, nullptr) != kNoStory;
            // Done before the section entry goes, while section numbers still match the header
            // table's groups of six. Deleting header text leads back through DoDeleteDocumentText
            // with a range behind the main story.
            RemoveSectionHeadersAndFooters(ownStories ? i - 1 : i);
            sections.m_pElements.erase(sections.m_pElements.begin() + (i - 1));
            sections.m_pCPs.erase(sections.m_pCPs.begin() + i);
            --sections.m_uiElements;
            if (i < m_pSections.size())
                m_pSections.erase(m_pSections.begin() + (i - 1));
            continue;
        }
        if (at >= e)
            at -= count;
        else if (at > cp)
            at = cp;
    }
}

// Takes out the section's six entries of the header table and the story text they cover. A missing
// or unreadable table, or one too short to hold the section, is left alone.
void DOCDocument::RemoveSectionHeadersAndFooters(uint32_t section)
{
    GenericUnknown* block = FIB::kPlcfhdd < m_pRawBlocks.size() ? m_pRawBlocks[FIB::kPlcfhdd].get() : nullptr;
    if (!block)
        return;
    RawTable stories(block, 0);
    if (!stories.IsValid())
        return;
    // The first six entries are not a section's, so section 1 has entries 12 to 17, and its text
    // runs from CP 12 to CP 18.
    const uint64_t h = 6 * (static_cast<uint64_t>(section) + 1);
    if (h + 6 > stories.Count())
        return;
    const uint32_t from = stories.CP(static_cast<uint32_t>(h));
    const uint32_t to = stories.CP(static_cast<uint32_t>(h + 6));
    const uint32_t offset = GetStoryOffset(kHeaderStory);
    if (to > from && to - from <= m_pFIB->ccpHdd) {
        const uint32_t delta = to - from;
        // The header story's fields go with the section's stories; its
        // drawings' anchors are the drawing edits' to remove.
        if (RawTable anchors(41u < m_pRawBlocks.size() ? m_pRawBlocks[41].get() : nullptr, 26); anchors.IsValid()) {
            for (uint32_t i = 0; i < anchors.Count(); ++i) {
                if (anchors.CP(i) >= from && anchors.CP(i) < to)
                    MarkUnmirrored("a deleted section's headers hold drawings");
            }
        }
        // The header fields count from the story's start and take from as it is; the text deletion
        // works on the whole document and needs the story's offset added. The offset was read
        // before ccpHdd shrinks.
        ContractRawTable(FIB::kPlcffldHdr, 2, from, delta, static_cast<uint8_t>(Contraction::kCharacters));
        DoDeleteDocumentText(offset + from, delta);
        m_pFIB->ccpHdd -= delta;
        // The same index six times over, because each removal brings the next entry down to it.
        for (uint32_t k = 0; k < 6; ++k)
            stories.Remove(static_cast<uint32_t>(h));
        // The entries behind the removed group now begin at h, and their text moved forward by
        // delta.
        for (uint32_t k = static_cast<uint32_t>(h); k <= stories.Count(); ++k)
            stories.SetCP(k, stories.CP(k) - delta);
        AddOrDeleteDocumentTerminatorAsNecessary();
        return;
    }
    // The slots hold no text, or a size that does not fit the story: only the entries go and no
    // position moves.
    for (uint32_t k = 0; k < 6; ++k)
        stories.Remove(static_cast<uint32_t>(h));
}

// Prepares the paragraph runs for a deletion and has to see the marks still in the text. For each
// deleted mark that ends a run, the run behind is drawn back over the one in front, so that after
// ContractPXCPs the joined paragraph is one run ending in the surviving mark.
void DOCDocument::MergeParagraphs(uint32_t cp, uint32_t count)
{
    if (!count || cp > UINT32_MAX - count)
        return;
    DropTableWalks();
    PLC& pages = *m_pPAPXFKPs_;
    for (uint32_t c = cp; c < cp + count; ++c) {
        const char16_t ch = GetCharacter(c);
        if (ch != 13 && ch != 12)
            continue;
        uint32_t p = 0;
        uint32_t r = 0;
        PX* run = GetPXAtOffset(pages, c, &p, &r);
        // A character 12 that is only a page break does not end its run, and is passed over here.
        if (!run || run->m_fcMax != FCOf(c + 1))
            continue;
        FKP* page = PageAt(pages, p);
        uint32_t np = p;
        uint32_t nr = r + 1;
        if (nr >= page->m_pPXs.size()) {
            ++np;
            nr = 0;
        }
        FKP* nextPage = PageAt(pages, np);
        if (!nextPage || nr >= nextPage->m_pPXs.size())
            continue;
        PX& next = *nextPage->m_pPXs[nr];
        // Paragraphs at different table depths stay apart. DeleteContent refuses such a range
        // before it comes this far, but the other callers do not ask.
        if (TableDepth(*run) != TableDepth(next))
            continue;
        // A paragraph whose text stays ahead of the range gives the merged
        // paragraph its properties, as the model keeps them; one deleted
        // from its start leaves the next paragraph's.
        if (run->m_fcMin < FCOf(cp)) {
            // With paragraphs [0, 6) and [6, 12) in 8-bit text starting at 0, deleting the mark at
            // 5 leaves text of the first, so its properties are copied over and the run becomes
            // [0, 12), later [0, 11). Deleting all of 0 to 5 skips the copy, and the second
            // paragraph keeps its own.
            auto& target = static_cast<PAPX&>(next);
            target.m_pSPRMs.clear();
            run->Copy(target);
            // The extra data has skip bytes for each run and belongs to the paragraph's
            // properties, so it goes along with them. The copy needs such data on both pages and
            // room for both runs.
            if (page->m_ulSkipBetweenPageNumbers && nextPage->m_ulSkipBetweenPageNumbers) {
                const uint32_t skip = page->m_ulSkipBetweenPageNumbers;
                std::vector<uint8_t>& from = page->GetExtraData();
                std::vector<uint8_t>& to = nextPage->GetExtraData();
                if (from.size() >= (r + 1) * skip && to.size() >= (nr + 1) * skip)
                    std::copy_n(from.begin() + r * skip, skip, to.begin() + nr * skip);
            }
        }
        next.m_fcMin = run->m_fcMin;
        page->DeletePXAtIndex(r);
        // The two runs were on different pages. The joined one lives on the later page, so the
        // boundary between the pages moves back to its start, and an earlier page left without
        // runs is removed.
        if (np != p) {
            nextPage->m_fcMin = next.m_fcMin;
            page->m_fcMax = next.m_fcMin;
            if (page->m_pPXs.empty())
                RemovePage(pages, p);
        }
    }
}

// A look ahead that changes nothing. It is true for any cell or row mark in the range and for a
// paragraph mark with a different table depth behind it. The last character of the main story is
// not looked at, since it has no successor there.
bool DOCDocument::JoinsAcrossTables(uint32_t cp, uint32_t count)
{
    PLC& pages = *m_pPAPXFKPs_;
    for (uint32_t c = cp; c < cp + count && c + 1 < m_pFIB->ccpText; ++c) {
        const char16_t ch = GetCharacter(c);
        if (ch == 7)
            return true;
        if (ch != 13 && ch != 12)
            continue;
        PX* run = GetPXAtOffset(pages, c, nullptr, nullptr);
        PX* next = GetPXAtOffset(pages, c + 1, nullptr, nullptr);
        if (run && next && run != next && TableDepth(*run) != TableDepth(*next))
            return true;
    }
    return false;
}

// Removes text and moves all that counts over the whole document. It does not touch the ccp counts
// in the FIB or the story-relative tables, which each caller has to adjust by the same number of
// characters.
void DOCDocument::DoDeleteDocumentText(uint32_t cp, uint32_t count)
{
    if (cp >= m_cpFullTextLength)
        return;
    count = std::min(count, m_cpFullTextLength - cp);
    if (!count)
        return;
    // Sections and paragraphs go first because both depend on the marks in the range: after the
    // buffer has shrunk, the characters that say where paragraphs end are gone.
    DeleteSections(cp, count);
    MergeParagraphs(cp, count);
    // Positions are taken before the buffer shrinks.
    ContractPXCPs(*m_pPAPXFKPs_, cp, count);
    ContractPXCPs(*m_pCHPXFKPs_, cp, count);
    DeleteFromTextBuffer(cp, count);
    ResetPieces();
    for (const MainTable& table : kMainTables)
        ContractRawTable(table.pair, table.elementLength, cp, count, static_cast<uint8_t>(table.contraction));
}

// Removes the story text of each note whose reference mark lies in the range. The reference
// entries stay for now; they go with their characters when the main text itself is deleted,
// through kMainTables. A document without the pair of tables has no such notes and is left alone.
void DOCDocument::DeleteNotesIn(uint32_t refPair, uint32_t textPair, Story story, uint32_t cp, uint32_t count)
{
    GenericUnknown* refs = refPair < m_pRawBlocks.size() ? m_pRawBlocks[refPair].get() : nullptr;
    GenericUnknown* texts = textPair < m_pRawBlocks.size() ? m_pRawBlocks[textPair].get() : nullptr;
    if (!refs || !texts)
        return;
    RawTable references(refs, 2);
    RawTable stories(texts, 0);
    if (!references.IsValid() || !stories.IsValid()) {
        MarkUnmirrored("a note table does not read as a position table");
        return;
    }
    const uint64_t e = static_cast<uint64_t>(cp) + count;
    const uint32_t offset = GetStoryOffset(story);
    uint32_t& size = story == kFootnoteStory ? m_pFIB->ccpFtn : m_pFIB->ccpEdn;
    // From the last reference back, so that the story ranges still to be removed keep their
    // indexes and positions.
    for (uint32_t i = references.Count(); i-- > 0;) {
        const uint32_t at = references.CP(i);
        if (at < cp || at >= e || i + 1 > stories.Count())
            continue;
        const uint32_t f = stories.CP(i);
        const uint32_t g = stories.CP(i + 1);
        // A range that runs backwards or past the story is not touched, as there is no telling
        // which text it means.
        if (g < f || g > size)
            continue;
        // With story CPs 0, 10, 25 and 26, removing note 0 leaves 10, 25 and 26, and taking off
        // its 10 characters gives 0, 15 and 16. The text goes next, at the story's offset in the
        // whole document.
        stories.Remove(i);
        for (uint32_t k = i; k <= stories.Count(); ++k)
            stories.SetCP(k, stories.CP(k) - (g - f));
        DoDeleteDocumentText(offset + f, g - f);
        ContractRawTable(
            story == kFootnoteStory ? 18 : 48, 2, f, g - f, static_cast<uint8_t>(Contraction::kCharacters));
        // A reference to ccpFtn or ccpEdn, so the FIB follows at once and the next turn checks
        // against the new size.
        size -= g - f;
    }
    // Only the terminator left: the story goes, and with it its tables.
    if (size == 1) {
        DoDeleteDocumentText(offset, 1);
        size = 0;
    }
    if (size == 0) {
        m_pRawBlocks[textPair] = nullptr;
    }
}

namespace {

// A comment reference's ATRD: the range bookmark's tag after the initials,
// the author and two unused words; -1 for a comment without a range.
constexpr uint32_t kATRDTagOffset = 26;
constexpr uint32_t kNoCommentRange = UINT32_MAX;

// A comment range's end: the one the start's ibkl names, or the start's
// own index where ibkl names none.
uint32_t CommentRangeEnd(RawTable& starts, const RawTable& ends, uint32_t i)
{
    const uint16_t ibkl = LittleEndian::LoadU16(starts.Element(i));
    // The result may equal ends.Count(). CP() still reads that as the closing position, but it
    // names no entry, which is why RemoveCommentBookmark tests it before removing an end.
    return ibkl < ends.Count() ? ibkl : std::min(i, ends.Count());
}

GenericUnknown* RawBlock(const std::vector<RefPtr<GenericUnknown>>& blocks, uint32_t pair)
{
    return pair < blocks.size() ? blocks[pair].get() : nullptr;
}

// A comment's extras entry goes: the later replies' parent offsets follow
// it, and replies to it hang from its parent (or none), a level up with
// their own replies.
void RemoveCommentExtra(AtrdExtra& extras, uint32_t removed)
{
    // The index must lie inside the tree; DeleteCommentsIn checks that. Entries are matched to
    // comments by position, so exactly one goes for each comment.
    std::vector<ATRDPost10>& tree = extras.commentTree;
    const size_t count = tree.size();
    // Each entry's parent index before the removal; -1 for none.
    std::vector<int64_t> parents(count, -1);
    // The distance to the parent may be stored with either sign, and both are read: entry 5 with
    // -2 or with 2 has parent 3. A parent is accepted only in front of its reply, and anything
    // else counts as none.
    for (size_t k = 0; k < count; ++k) {
        const int64_t offset = static_cast<int32_t>(tree[k].diatrdParent);
        const int64_t back = static_cast<int64_t>(k) + offset;
        const int64_t forth = static_cast<int64_t>(k) - offset;
        if (offset != 0 && back >= 0 && back < static_cast<int64_t>(k))
            parents[k] = back;
        else if (offset != 0 && forth >= 0 && forth < static_cast<int64_t>(k))
            parents[k] = forth;
    }
    std::vector<bool> lifted(count, false);
    // One pass forward is enough, because a parent comes before its replies: by the time a reply
    // is reached, it is known whether its parent was lifted.
    for (size_t k = removed + 1; k < count; ++k) {
        const int64_t parent = parents[k];
        if (parent < 0)
            continue;
        ATRDPost10& entry = tree[k];
        if (parent == removed || lifted[static_cast<size_t>(parent)]) {
            lifted[k] = true;
            entry.cDepth = entry.cDepth ? entry.cDepth - 1 : 0;
        }
        if (parent == removed) {
            // Its reply hangs from its own parent now, or from none.
            const int64_t grandparent = parents[removed];
            const int32_t offset = static_cast<int32_t>(entry.diatrdParent);
            // The entry's index once the removal is done. The grandparent lies in front of the
            // removed entry and keeps its index. With entry 2 replying to 1 and 1 to 0, removing 1
            // puts the reply at 1 and its distance to 0 is again 1, in the sign it had.
            const int64_t at = static_cast<int64_t>(k) - 1;
            entry.diatrdParent = grandparent < 0
                ? 0
                : static_cast<uint32_t>(static_cast<int32_t>(offset < 0 ? grandparent - at : at - grandparent));
        } else if (parent < removed) {
            // One nearer its parent, in the entry's own sign.
            const int32_t offset = static_cast<int32_t>(entry.diatrdParent);
            // Removing entry 2 brings entry 4 to index 3 while its parent 1 stays, so a distance
            // of 3 becomes 2. Where the parent lies behind the removed entry both move together
            // and the distance holds.
            entry.diatrdParent = static_cast<uint32_t>(offset < 0 ? offset + 1 : offset - 1);
        }
    }
    tree.erase(tree.begin() + removed);
}

} // namespace

// The tag links a comment's record to its range: the index found in the name table is also the
// index of the range's start. UINT32_MAX means that no entry has the tag or that the name table is
// not there as its class.
uint32_t DOCDocument::FindBkfIndexByTagBkmk(uint32_t tag) const
{
    const auto* names = FIB::kSttbfAtnbkmk < m_pStructures.size()
        ? dynamic_cast<const DOCStringTable*>(m_pStructures[FIB::kSttbfAtnbkmk].get())
        : nullptr;
    ATNBE atnbe;
    for (uint32_t j = 0; names && j < names->GetEntryCount(); ++j) {
        if (names->GetATNBE(j, &atnbe) && atnbe.lTag == tag)
            return j;
    }
    return UINT32_MAX;
}

// Takes a comment range out of three tables at once: the starts and the names by index i, the ends
// by the number the start holds. The comment's own record is not changed, so a caller that keeps
// the comment has to clear its tag.
void DOCDocument::RemoveCommentBookmark(uint32_t i)
{
    RawTable starts(RawBlock(m_pRawBlocks, FIB::kPlcfAtnbkf), FBKF::kLength);
    RawTable ends(RawBlock(m_pRawBlocks, FIB::kPlcfAtnbkl), 0);
    if (!starts.IsValid() || !ends.IsValid() || i >= starts.Count())
        return;
    // Read before the start is removed, since the number of the end is in the start's element.
    const uint32_t end = CommentRangeEnd(starts, ends, i);
    starts.Remove(i);
    if (end < ends.Count()) {
        ends.Remove(end);
        // The starts hold their ends by number, so each number above the removed one drops by one:
        // with end 1 gone, 2 becomes 1 and 3 becomes 2.
        for (uint32_t k = 0; k < starts.Count(); ++k) {
            const uint16_t ibkl = LittleEndian::LoadU16(starts.Element(k));
            if (ibkl > end)
                LittleEndian::StoreU16(starts.Element(k), static_cast<uint16_t>(ibkl - 1));
        }
    }
    if (auto* names = FIB::kSttbfAtnbkmk < m_pStructures.size()
            ? dynamic_cast<DOCStringTable*>(m_pStructures[FIB::kSttbfAtnbkmk].get())
            : nullptr;
        names && i < names->m_entries.size()) {
        names->m_entries.erase(names->m_entries.begin() + i);
        if (names->m_entries.empty())
            m_pStructures[FIB::kSttbfAtnbkmk] = nullptr;
    }
    // Starts and ends go together; a table of one kind without the other would not read as ranges.
    if (starts.Count() == 0) {
        m_pRawBlocks[FIB::kPlcfAtnbkf] = nullptr;
        m_pRawBlocks[FIB::kPlcfAtnbkl] = nullptr;
    }
}

// Notes, before a deletion, which comment ranges hold any text. A range that was already empty is
// recorded as false and so is not taken for one the deletion has emptied. The result is empty when
// the tables are missing or do not read.
std::vector<bool> DOCDocument::CommentRangesHeld() const
{
    std::vector<bool> held;
    RawTable starts(RawBlock(m_pRawBlocks, FIB::kPlcfAtnbkf), FBKF::kLength);
    RawTable ends(RawBlock(m_pRawBlocks, FIB::kPlcfAtnbkl), 0);
    if (!starts.IsValid() || !ends.IsValid())
        return held;
    for (uint32_t i = 0; i < starts.Count(); ++i)
        held.push_back(starts.CP(i) < ends.CP(CommentRangeEnd(starts, ends, i)));
    return held;
}

void DOCDocument::RemoveEmptiedCommentRanges(const std::vector<bool>& held)
{
    RawTable starts(RawBlock(m_pRawBlocks, FIB::kPlcfAtnbkf), FBKF::kLength);
    RawTable ends(RawBlock(m_pRawBlocks, FIB::kPlcfAtnbkl), 0);
    // The flags are matched to the ranges by index, so they are of use only while the number of
    // ranges is the same as when they were taken.
    if (!starts.IsValid() || !ends.IsValid() || starts.Count() != held.size())
        return;
    const auto* names = FIB::kSttbfAtnbkmk < m_pStructures.size()
        ? dynamic_cast<const DOCStringTable*>(m_pStructures[FIB::kSttbfAtnbkmk].get())
        : nullptr;
    GenericUnknown* refBlock = RawBlock(m_pRawBlocks, FIB::kPlcfandRef);
    RawTable references(refBlock, ATRDPre10::kLength);
    for (uint32_t i = starts.Count(); i-- > 0;) {
        if (!held[i] || starts.CP(i) != ends.CP(CommentRangeEnd(starts, ends, i)))
            continue;
        // The comment keeps its place, now without a range.
        ATNBE atnbe;
        // The tag is read from name entry i before RemoveCommentBookmark erases that entry, and
        // the record that carries the tag is then set to name no range.
        if (names && names->GetATNBE(i, &atnbe) && references.IsValid()) {
            for (uint32_t k = 0; k < references.Count(); ++k) {
                uint8_t* atrd = references.Element(k);
                if (LittleEndian::LoadU32(atrd + kATRDTagOffset) == atnbe.lTag) {
                    LittleEndian::StoreU32(atrd + kATRDTagOffset, kNoCommentRange);
                    break;
                }
            }
        }
        RemoveCommentBookmark(i);
    }
}

// Removes the story text, ranges and extras of the comments whose marks lie in the range. False
// means that tables were found which cannot be changed, and nothing has been done yet. The
// reference records themselves go later, with their characters in DoDeleteDocumentText.
bool DOCDocument::DeleteCommentsIn(uint32_t cp, uint32_t count)
{
    GenericUnknown* refBlock = RawBlock(m_pRawBlocks, FIB::kPlcfandRef);
    if (!refBlock)
        return true;
    RawTable references(refBlock, ATRDPre10::kLength);
    GenericUnknown* textBlock = RawBlock(m_pRawBlocks, FIB::kPlcfandTxt);
    RawTable stories(textBlock, 0);
    const uint64_t e = static_cast<uint64_t>(cp) + count;
    std::vector<uint32_t> doomed;
    for (uint32_t i = 0; references.IsValid() && i < references.Count(); ++i) {
        if (references.CP(i) >= cp && references.CP(i) < e)
            doomed.push_back(i);
    }
    if (doomed.empty())
        return true;
    // Each comment needs its text range; its bookmark and extras, when the
    // file has them, must be in their classes to be taken out.
    const bool bookmarks = RawBlock(m_pRawBlocks, FIB::kPlcfAtnbkf) != nullptr;
    const bool names = FIB::kSttbfAtnbkmk < m_pStructures.size()
        && dynamic_cast<DOCStringTable*>(m_pStructures[FIB::kSttbfAtnbkmk].get());
    auto* extras = FIB::kAtrdExtra < m_pStructures.size()
        ? dynamic_cast<AtrdExtra*>(m_pStructures[FIB::kAtrdExtra].get())
        : nullptr;
    const bool rawExtras = RawBlock(m_pRawBlocks, FIB::kAtrdExtra) != nullptr;
    // Tested before the first change, so that a refusal leaves no comment half removed. The story
    // needs one range more than there are comments, for its closing mark.
    if (!references.IsValid() || !stories.IsValid() || stories.Count() < references.Count() + 1 || (bookmarks && !names)
        || rawExtras)
        return false;
    const uint32_t offset = GetStoryOffset(kAnnotationStory);
    // Highest index first: story ranges and extras entries behind a removed one move down, and the
    // lower indexes still waiting stay right.
    for (auto i = doomed.rbegin(); i != doomed.rend(); ++i) {
        const uint32_t tag = LittleEndian::LoadU32(references.Element(*i) + kATRDTagOffset);
        if (tag != kNoCommentRange) {
            if (const uint32_t j = FindBkfIndexByTagBkmk(tag); j != UINT32_MAX)
                RemoveCommentBookmark(j);
        }
        const uint32_t f = stories.CP(*i);
        const uint32_t g = stories.CP(*i + 1);
        // The same step as for notes: the entry goes, the later ones move forward, then the text
        // and the story's field marks, and last the count in the FIB.
        if (g >= f && g <= m_pFIB->ccpAtn) {
            stories.Remove(*i);
            for (uint32_t k = *i; k <= stories.Count(); ++k)
                stories.SetCP(k, stories.CP(k) - (g - f));
            DoDeleteDocumentText(offset + f, g - f);
            ContractRawTable(FIB::kPlcffldAtn, 2, f, g - f, static_cast<uint8_t>(Contraction::kCharacters));
            m_pFIB->ccpAtn -= g - f;
        }
        if (extras && *i < extras->commentTree.size())
            RemoveCommentExtra(*extras, *i);
    }
    // Only the terminator left: the story goes, and with it its tables.
    if (m_pFIB->ccpAtn == 1) {
        DoDeleteDocumentText(offset, 1);
        m_pFIB->ccpAtn = 0;
    }
    if (m_pFIB->ccpAtn == 0) {
        m_pRawBlocks[FIB::kPlcfandTxt] = nullptr;
        if (FIB::kPlcffldAtn < m_pRawBlocks.size())
            m_pRawBlocks[FIB::kPlcffldAtn] = nullptr;
    }
    // Trailing data keeps the structure alive even without entries.
    if (extras && extras->commentTree.empty() && extras->m_pTrailing.empty())
        m_pStructures[FIB::kAtrdExtra] = nullptr;
    return true;
}

// Any story besides the main one calls for one further character behind all of them. With ccpText
// 100 and 20 characters of notes the text must be 121 long: at 120 a paragraph mark is added at
// 120. With no other story, a text longer than ccpText loses its last character. A call on text
// that already fits changes nothing.
void DOCDocument::AddOrDeleteDocumentTerminatorAsNecessary()
{
    const FIB& fib = *m_pFIB;
    const uint64_t others = static_cast<uint64_t>(fib.ccpFtn) + fib.ccpHdd + fib.ccpMcr + fib.ccpAtn + fib.ccpEdn
        + fib.ccpTxbx + fib.ccpHdrTxbx;
    if (others > 0 && fib.ccpText + others >= m_cpFullTextLength) {
        const uint32_t at = static_cast<uint32_t>(fib.ccpText + others);
        if (InsertTextIntoTextBuffer(u"\r", at)) {
            // The new mark first joins the run before it and is then split off, so that it is a
            // paragraph of its own with that paragraph's properties.
            DoInsertedDocumentContent(at, 1, kRunBefore);
            SplitParagraphFKPAndPXAtOffset(at);
        }
    } else if (others == 0 && fib.ccpText < m_cpFullTextLength) {
        // The runs and a section closed at the end of all the text lose
        // the character too.
        const uint32_t at = m_cpFullTextLength - 1;
        ContractPXCPs(*m_pPAPXFKPs_, at, 1);
        ContractPXCPs(*m_pCHPXFKPs_, at, 1);
        // A section that closed behind the character steps back by one; boundaries at or in front
        // of it stay.
        for (uint32_t& cp : m_pSectionTable->m_pCPs) {
            if (cp > at)
                --cp;
        }
        DeleteFromTextBuffer(at, 1);
        ResetPieces();
    }
}

// Sends a deletion to the story it begins in. The shape anchors of the model are dropped first,
// whatever becomes of the records; a range that the records cannot give up marks the document and
// leaves the text as it was.
void DOCDocument::DeleteContent(uint32_t cp, uint32_t length)
{
    if (!length)
        return;
    DropShapeAnchors(cp, length);
    if (CanMirrorText() && cp >= m_pFIB->ccpText) {
        if (!DeleteStoryText(cp, length))
            MarkUnmirrored("a deletion outside one story's text, or of its marks");
        return;
    }
    if (!CanMirrorText()) {
        MarkUnmirrored("a deletion outside the main story's text");
        return;
    }
    const uint64_t e = static_cast<uint64_t>(cp) + length;
    // Cell and row marks are the table edits' to remove, and a paragraph
    // does not join one at another table depth: such a range is not
    // mirrored (a save then refuses), so no run is left ending inside a
    // paragraph.
    if (JoinsAcrossTables(cp, static_cast<uint32_t>(std::min<uint64_t>(e, m_pFIB->ccpText) - cp))) {
        MarkUnmirrored("a deletion of a table's cell marks or into a table");
        return;
    }
    DeleteMainStoryText(cp, length);
}

// Expects cp inside the main story. Comments and notes go first: their texts lie behind the main
// story, so removing them does not move cp, while their reference entries are still there to lead
// to them.
void DOCDocument::DeleteMainStoryText(uint32_t cp, uint32_t length)
{
    const uint64_t e = static_cast<uint64_t>(cp) + length;
    if (!DeleteCommentsIn(cp, length)) {
        MarkUnmirrored("a deletion of a comment whose tables do not read");
        return;
    }
    DeleteNotesIn(FIB::kPlcffndRef, FIB::kPlcffndTxt, kFootnoteStory, cp, length);
    DeleteNotesIn(FIB::kPlcfendRef, FIB::kPlcfendTxt, kEndnoteStory, cp, length);
    // If the notes or comments just removed were the last text outside the main story, the closing
    // character behind the stories goes here, before the main text is cut.
    AddOrDeleteDocumentTerminatorAsNecessary();
    // The main story's final paragraph mark stays.
    uint32_t n = length;
    // A range that reaches the story's end gives up its last character: with ccpText 100, deleting
    // 10 from 90 removes 9, and deleting from 99 removes none.
    if (e >= m_pFIB->ccpText)
        n = m_pFIB->ccpText - cp - 1;
    if (n > 0) {
        // Taken before the text goes and compared after it, since only the difference tells which
        // ranges this deletion has emptied.
        const std::vector<bool> held = CommentRangesHeld();
        RemoveAnchoredShapes(cp, n);
        DoDeleteDocumentText(cp, n);
        m_pFIB->ccpText -= n;
        RemoveEmptiedCommentRanges(held);
    }
    AddOrDeleteDocumentTerminatorAsNecessary();
}

// ---- The other stories ----

// Its text table (a range per note, comment or header story, then one for
// the story's closing mark), its fields and, for headers, its shape
// anchors.
struct DOCDocument::StoryTables {
    DOCDocument::Story story;
    uint32_t textPair;
    uint32_t fieldPair;
    uint32_t anchorPair;
    // A pointer to the FIB's count for this story, so one piece of code reads and changes the
    // right field for any story through (*m_pFIB).*size.
    uint32_t FIB::*size;
    // The text table's element length; for text boxes, their break table,
    // whose positions move as the text table's do.
    uint32_t textLength = 0;
    uint32_t breakPair = UINT32_MAX;
};

namespace {

// Larger than any slot, so the usual test against m_pRawBlocks.size() treats it as a missing
// table.
constexpr uint32_t kNoPair = UINT32_MAX;
constexpr uint32_t kTextBoxBreakPair = 75;
constexpr uint32_t kHeaderTextBoxBreakPair = 76;
constexpr uint32_t kBreakLength = 6;

// TextBoxTables picks the last two rows by number, 4 for the main text boxes and 5 for those of
// headers, so rows must not be added in front of them or reordered.
constexpr DOCDocument::StoryTables kStoryTables[] = {
    { DOCDocument::kFootnoteStory, FIB::kPlcffndTxt, FIB::kPlcffldFtn, kNoPair, &FIB::ccpFtn },
    { DOCDocument::kHeaderStory, FIB::kPlcfhdd, FIB::kPlcffldHdr, 41, &FIB::ccpHdd },
    { DOCDocument::kAnnotationStory, FIB::kPlcfandTxt, FIB::kPlcffldAtn, kNoPair, &FIB::ccpAtn },
    { DOCDocument::kEndnoteStory, FIB::kPlcfendTxt, FIB::kPlcffldEdn, kNoPair, &FIB::ccpEdn },
    { DOCDocument::kTextboxStory, FIB::kPlcftxbxTxt, FIB::kPlcffldTxbx, kNoPair, &FIB::ccpTxbx, 22, kTextBoxBreakPair },
    { DOCDocument::kHeaderTextboxStory, FIB::kPlcfHdrtxbxTxt, FIB::kPlcffldHdrTxbx, kNoPair, &FIB::ccpHdrTxbx, 22,
        kHeaderTextBoxBreakPair },
};

} // namespace

// On success offset is the story's start in the whole text, while from and to are relative to that
// start. On null the three outputs mean nothing, as offset is overwritten for each story tried.
const DOCDocument::StoryTables* DOCDocument::FindStoryTables(
    uint32_t cp, uint32_t& offset, uint32_t& from, uint32_t& to) const
{
    for (const StoryTables& tables : kStoryTables) {
        offset = GetStoryOffset(tables.story);
        const uint32_t size = GetStorySize(tables.story);
        if (cp < offset || cp - offset >= size)
            continue;
        GenericUnknown* block = tables.textPair < m_pRawBlocks.size() ? m_pRawBlocks[tables.textPair].get() : nullptr;
        RawTable ranges(block, tables.textLength);
        // Fewer than two ranges means at most the closing one, which leaves no place for text.
        if (!ranges.IsValid() || ranges.Count() < 2)
            return nullptr;
        // The range holding the place; the last one is the story's
        // closing mark, which takes no text.
        const uint32_t rel = cp - offset;
        // With CPs 0, 10, 25 and 26 there are three ranges, and the loop looks at the first two.
        // Place 10 belongs to the second, as ranges are half open, and place 25, the closing mark,
        // finds none.
        for (uint32_t k = 0; k + 1 < ranges.Count(); ++k) {
            if (ranges.CP(k) <= rel && rel < ranges.CP(k + 1) && ranges.CP(k + 1) <= size) {
                from = ranges.CP(k);
                to = ranges.CP(k + 1);
                return &tables;
            }
        }
        return nullptr;
    }
    return nullptr;
}

// A check that changes nothing and gives one line for each broken rule: a table that does not
// read, positions that descend, or a closing CP past the story's size. An empty string means that
// none was found.
std::string DOCDocument::StoryTableFaults() const
{
    std::string out;
    for (const StoryTables& tables : kStoryTables) {
        const uint32_t size = GetStorySize(tables.story);
        const std::pair<uint32_t, uint32_t> kinds[] = { { tables.textPair, tables.textLength }, { tables.fieldPair, 2 },
            { tables.anchorPair, 26 }, { tables.breakPair, kBreakLength } };
        for (const auto& [pair, length] : kinds) {
            GenericUnknown* block = pair < m_pRawBlocks.size() ? m_pRawBlocks[pair].get() : nullptr;
            if (!block)
                continue;
            RawTable table(block, length);
            const std::string name = FIB::kPairNames[pair];
            if (!table.IsValid()) {
                out += name + " is not a position table of its element size\n";
                continue;
            }
            for (uint32_t i = 0; i <= table.Count(); ++i) {
                if (i && table.CP(i) < table.CP(i - 1))
                    out += name + " CP " + std::to_string(i) + " descends\n";
            }
            if (table.CP(table.Count()) > size)
                out += name + " closes at " + std::to_string(table.CP(table.Count())) + ", past its story's "
                    + std::to_string(size) + " characters\n";
        }
    }
    return out;
}

// The counterpart of InsertMainDocumentText for the other stories, with cp counted over the whole
// text. A place outside a story's ranges, on its closing mark or among a field's instructions is
// refused before anything changes.
bool DOCDocument::InsertStoryText(std::u16string_view text, uint32_t cp, bool split)
{
    uint32_t offset = 0, from = 0, to = 0;
    const StoryTables* tables = FindStoryTables(cp, offset, from, to);
    if (!tables || text.empty() || IsInFieldInstructions(cp, tables->fieldPair, offset))
        return false;
    const uint32_t n = static_cast<uint32_t>(text.size());
    const uint32_t size = (*m_pFIB).*(tables->size);
    const RunMode mode = TypedRunMode(cp, split);
    if (size > UINT32_MAX - n || !InsertTextIntoTextBuffer(text, cp))
        return false;
    DoInsertedDocumentContent(cp, n, mode);
    (*m_pFIB).*(tables->size) = size + n;
    const uint32_t rel = cp - offset;
    // The CP at the insertion point is where the range begins, so it must stay while the later
    // ones move: three characters at 10 turn 0, 10, 25 and 26 into 0, 10, 28 and 29. Field marks
    // and anchors use threshold 0 instead, since they stand for a character that is pushed back.
    ExpandRawTable(tables->textPair, tables->textLength, rel, n, kNeverAtPoint);
    ExpandRawTable(tables->fieldPair, 2, rel, n, 0);
    if (tables->anchorPair != kNoPair)
        ExpandRawTable(tables->anchorPair, 26, rel, n, 0);
    if (tables->breakPair != kNoPair)
        ExpandRawTable(tables->breakPair, kBreakLength, rel, n, kNeverAtPoint);
    if (split)
        SplitParagraphFKPAndPXAtOffset(cp + n);
    return true;
}

// The result and end are positions in the whole text, not in the header story. An empty slot gives
// kNoStory just as a missing table does, and DeleteSections relies on that. The last entry of the
// table is the story's closing range and is not taken for a slot.
uint32_t DOCDocument::GetHeaderFooterStart(uint32_t section, uint32_t slot, uint32_t* end) const
{
    GenericUnknown* block = FIB::kPlcfhdd < m_pRawBlocks.size() ? m_pRawBlocks[FIB::kPlcfhdd].get() : nullptr;
    RawTable stories(block, 0);
    // Six separator stories come first, then six slots a section.
    const uint64_t h = 6 * (static_cast<uint64_t>(section) + 1) + slot;
    if (!stories.IsValid() || slot >= 6 || section >= m_pSectionTable->m_uiElements || h + 1 >= stories.Count())
        return kNoStory;
    const uint32_t from = stories.CP(static_cast<uint32_t>(h));
    const uint32_t to = stories.CP(static_cast<uint32_t>(h + 1));
    if (to <= from || to > GetStorySize(kHeaderStory))
        return kNoStory;
    if (end)
        *end = GetStoryOffset(kHeaderStory) + to;
    return GetStoryOffset(kHeaderStory) + from;
}

// Matches the reference position exactly: a cp beside the mark finds no note. The positions given
// back count over the whole text; end lies behind the note's closing paragraph mark.
uint32_t DOCDocument::GetNoteStart(uint32_t referenceCP, bool endnote, uint32_t* end) const
{
    auto block = [this](uint32_t pair) { return pair < m_pRawBlocks.size() ? m_pRawBlocks[pair].get() : nullptr; };
    RawTable references(block(endnote ? FIB::kPlcfendRef : FIB::kPlcffndRef), 2);
    RawTable texts(block(endnote ? FIB::kPlcfendTxt : FIB::kPlcffndTxt), 0);
    const Story story = endnote ? kEndnoteStory : kFootnoteStory;
    if (!references.IsValid() || !texts.IsValid())
        return kNoStory;
    for (uint32_t i = 0; i < references.Count(); ++i) {
        if (references.CP(i) != referenceCP)
            continue;
        if (i + 1 >= texts.Count() || texts.CP(i + 1) <= texts.CP(i) || texts.CP(i + 1) > GetStorySize(story))
            return kNoStory;
        // The note's own mark leads its text and is no glyph of the model's.
        uint32_t from = GetStoryOffset(story) + texts.CP(i);
        const uint32_t to = GetStoryOffset(story) + texts.CP(i + 1);
        // Stops one short of the range's end, so at least one character is left even if the text
        // is all marks.
        while (from + 1 < to && GetCharacter(from) == 2)
            ++from;
        if (end)
            *end = to;
        return from;
    }
    return kNoStory;
}

// Replaces the text between the comment's leading mark and its last paragraph mark, both of which
// stay. The comment is found through the document position of its reference mark, whose index is
// also that of its text range.
void DOCDocument::SetCommentText(Object* comment, const String* text)
{
    auto* model = dynamic_cast<CommentX*>(comment);
    CommentReference* reference = model ? model->GetCommentReference() : nullptr;
    GenericUnknown* refs = FIB::kPlcfandRef < m_pRawBlocks.size() ? m_pRawBlocks[FIB::kPlcfandRef].get() : nullptr;
    GenericUnknown* ranges = FIB::kPlcfandTxt < m_pRawBlocks.size() ? m_pRawBlocks[FIB::kPlcfandTxt].get() : nullptr;
    RawTable references(refs, 30);
    RawTable texts(ranges, 0);
    uint32_t index = UINT32_MAX;
    if (reference && reference->GetParent() && references.IsValid() && texts.IsValid()) {
        const uint32_t cp = reference->GetDOCOffset();
        for (uint32_t i = 0; i < references.Count() && index == UINT32_MAX; ++i)
            index = references.CP(i) == cp ? i : index;
    }
    if (!CanMirrorText() || index == UINT32_MAX || index + 1 >= texts.Count()) {
        MarkUnmirrored("a comment's text where the file holds no text for that comment");
        return;
    }
    // The comment's own mark leads its text and its last paragraph mark
    // closes it: what lies between is replaced, a line a paragraph.
    const uint32_t offset = GetStoryOffset(kAnnotationStory);
    uint32_t from = offset + texts.CP(index);
    const uint32_t to = offset + texts.CP(index + 1);
    while (from + 1 < to && GetCharacter(from) == 5)
        ++from;
    // An empty comment has nothing between the two marks and skips the deletion. The mark at to -
    // 1 is left out of the count, since DeleteStoryText would refuse the range with it.
    if (to <= from || (to - 1 > from && !DeleteStoryText(from, to - 1 - from))) {
        MarkUnmirrored("a comment's text holding fields, notes or its range's marks");
        return;
    }
    std::u16string_view view = text ? text->View() : std::u16string_view();
    uint32_t at = from;
    while (true) {
        // Two lines go in as the first line, a paragraph mark and the second line; the mark that
        // was kept closes the last one, so there is one mark fewer to insert than there are lines.
        // The position at runs along behind what has been put in.
        const size_t end = view.find(kLineSeparator);
        std::u16string_view line = view.substr(0, end);
        if (!line.empty() && !InsertStoryText(line, at, false)) {
            MarkUnmirrored("a comment's text the file could not take");
            return;
        }
        at += static_cast<uint32_t>(line.size());
        if (end == std::u16string_view::npos)
            break;
        if (!InsertStoryText(u"\r", at, true)) {
            MarkUnmirrored("a comment's text the file could not take");
            return;
        }
        ++at;
        view.remove_prefix(end + 1);
    }
    // Typed text takes nothing of the comment mark's look.
    if (at > from) {
        for (uint16_t opcode : { sprmCFSpec, sprmCFRMarkIns, sprmCIbstRMark, sprmCDttmRMark })
            DeleteCharacterProperty(from, at - from, opcode);
    }
}

namespace {

// A time as its DTTM, in UTC and to the minute; 0 (none) without one.
uint32_t PackedDTTM(const Date* date)
{
    if (!date)
        return 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    MobileHelperDates::GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, nullptr, true);
    // The year is stored as its distance from 1900 in nine bits, so 2024 is 124 and a year outside
    // 1900 to 2411 is held at the nearer end.
    return DTTM::init(static_cast<uint16_t>(minute), static_cast<uint16_t>(hour), static_cast<uint16_t>(day),
        static_cast<uint16_t>(month), static_cast<uint16_t>(std::clamp(year - 1900, 0, 511)))
        .ToDWORD();
}

// A position table of no entries whose closing CP is cp.
Ref<GenericUnknown> EmptyPositionTable(uint32_t cp)
{
    // Four bytes are the least that reads as a position table: no entries and the closing CP, in
    // front of which RawTable::Insert puts the first entry.
    Ref<GenericUnknown> made = GenericUnknown::init();
    made->m_pData.assign(4, 0);
    LittleEndian::StoreU32(made->m_pData.data(), cp);
    made->m_ulDataLength = 4;
    return made;
}

} // namespace

// Brings a comment of the model into the records in this order: the checks, the author, the
// reference mark, the range with its name, the record, the story text and the time. Each later
// step relies on positions that the earlier ones have already moved.
void DOCDocument::AddComment(Object* comment)
{
    auto* model = dynamic_cast<CommentX*>(comment);
    CommentReference* reference = model ? model->GetCommentReference() : nullptr;
    Document1* owner = model ? model->GetDocument() : nullptr;
    if (!reference || !owner || !reference->GetParent() || !CanMirrorText()) {
        MarkUnmirrored("a new comment without its place in the text");
        return;
    }
    // The range's start skips empty objects; its end is where the
    // reference mark goes.
    const uint32_t e = reference->GetDOCOffset();
    // A start behind the mark would make the range run backwards, so it is held at e, where it
    // counts as no range.
    const uint32_t s = std::min(owner->ConvertGlyphOffsetToDOCOffset(model->GetGlyphOffset(), nullptr, true), e);
    const size_t pairs = std::max<size_t>(m_pFIB->GetPairCount(), FIB::kAtrdExtra + 1);
    // Both arrays are brought to full length here, so the slots can be indexed below without a
    // test.
    if (m_pRawBlocks.size() < pairs)
        m_pRawBlocks.resize(pairs);
    if (m_pStructures.size() < pairs)
        m_pStructures.resize(pairs);
    GenericUnknown* refs = m_pRawBlocks[FIB::kPlcfandRef].get();
    GenericUnknown* texts = m_pRawBlocks[FIB::kPlcfandTxt].get();
    const uint32_t storySize = m_pFIB->ccpAtn;
    // No comment tables and no comment text at all. If only some of these are missing the document
    // is not fresh, and the test for soundness then turns it down.
    const bool fresh = !refs && !texts && storySize == 0;
    RawTable references(refs, ATRDPre10::kLength);
    RawTable stories(texts, 0);
    const bool sound = fresh
        || (references.IsValid() && stories.IsValid() && stories.Count() == references.Count() + 1
            && stories.CP(stories.Count()) == storySize && storySize > 0);
    // The tables a comment adds to must read as their classes, or be
    // missing together.
    auto* authors = dynamic_cast<GrpXstAtnOwners*>(m_pStructures[FIB::kGrpXstAtnOwners].get());
    auto* names = dynamic_cast<DOCStringTable*>(m_pStructures[FIB::kSttbfAtnbkmk].get());
    auto* extras = dynamic_cast<AtrdExtra*>(m_pStructures[FIB::kAtrdExtra].get());
    GenericUnknown* startBlock = m_pRawBlocks[FIB::kPlcfAtnbkf].get();
    GenericUnknown* endBlock = m_pRawBlocks[FIB::kPlcfAtnbkl].get();
    RawTable starts(startBlock, FBKF::kLength);
    RawTable ends(endBlock, 0);
    // A comment whose range is empty gets no bookmark, and its record keeps the tag that stands
    // for none.
    const bool ranged = s < e;
    const bool bookmarksSound = !ranged || (!startBlock && !endBlock && !names && !m_pRawBlocks[FIB::kSttbfAtnbkmk])
        || (starts.IsValid() && ends.IsValid() && names && names->GetEntryCount() == starts.Count());
    const bool authorsSound = authors || !m_pRawBlocks[FIB::kGrpXstAtnOwners];
    const bool extrasSound
        = !m_pRawBlocks[FIB::kAtrdExtra] && (!extras || fresh || extras->commentTree.size() == references.Count());
    const String* authorName = model->GetAuthor();
    const std::u16string_view name = authorName ? authorName->View() : std::u16string_view();
    std::u16string story16 = u"\x05";
    if (const String* text = model->GetText()) {
        for (char16_t ch : text->View())
            story16 += ch == kLineSeparator || ch == u'\n' ? u'\r' : ch;
    }
    story16 += u'\r';
    // All refusals that can be foreseen are gathered here, before the first change to the text or
    // a comment table.
    if (!sound || !bookmarksSound || !authorsSound || !extrasSound || e >= m_pFIB->ccpText || IsInFieldInstructions(e)
        || name.size() > 0x7FFF || story16.size() > kMaxTextPosition
        || (authors && authors->m_pAuthors.size() >= 0xFFFF)) {
        MarkUnmirrored("a new comment where the text or the comment tables cannot take it");
        return;
    }
    // The author, by name ignoring case.
    if (!authors) {
        Ref<GrpXstAtnOwners> made = GrpXstAtnOwners::Create();
        authors = made.get();
        m_pStructures[FIB::kGrpXstAtnOwners] = std::move(made);
    }
    uint32_t ibst = 0;
    // A name not yet listed ends the loop at the size of the list, which is then its index once it
    // has been added.
    while (ibst < authors->m_pAuthors.size() && !Unicode::EqualsIgnoringCase(authors->m_pAuthors[ibst], name))
        ++ibst;
    if (ibst == authors->m_pAuthors.size())
        authors->m_pAuthors.emplace_back(name);
    // The reference mark: a special character of its own run.
    ShiftShapeAnchors(e, 1);
    if (!InsertMainDocumentText(u"\x05", e, false)) {
        MarkUnmirrored("a new comment where the text cannot take it");
        return;
    }
    // Clears what the mark took from its neighbour; the special flag is set after it, because this
    // call would remove it.
    DropMarkCharacterProperties(e, 1);
    SetCharacterProperty(e, 1, sprmCFSpec, 1);
    // Its range, when it has one: a bookmark whose name entry carries the
    // tag the comment's record names, one more than any tag in use.
    uint32_t tag = kNoCommentRange;
    if (ranged) {
        tag = 0;
        RawTable held(refs, ATRDPre10::kLength);
        for (uint32_t i = 0; !fresh && i < held.Count(); ++i) {
            const uint32_t used = LittleEndian::LoadU32(held.Element(i) + kATRDTagOffset);
            // The upper limit leaves out kNoCommentRange, so a comment without a range does not
            // push the tag over the top. With tags 0 and 3 in use the new one is 4. The name table
            // is searched as well, as it may hold a tag that no record has.
            if (used < 0x7FFFFFFF && used >= tag)
                tag = used + 1;
        }
        ATNBE atnbe;
        for (uint32_t j = 0; names && j < names->GetEntryCount(); ++j) {
            if (names->GetATNBE(j, &atnbe) && atnbe.lTag < 0x7FFFFFFF && atnbe.lTag >= tag)
                tag = atnbe.lTag + 1;
        }
        if (!startBlock) {
            m_pRawBlocks[FIB::kPlcfAtnbkf] = EmptyPositionTable(m_pFIB->ccpText);
            m_pRawBlocks[FIB::kPlcfAtnbkl] = EmptyPositionTable(m_pFIB->ccpText);
            Ref<DOCStringTable> made = DOCStringTable::Create("SttbfAtnBkmk");
            made->m_bExtended = true;
            made->m_cbExtra = ATNBE::kLength;
            names = made.get();
            m_pStructures[FIB::kSttbfAtnbkmk] = std::move(made);
        }
        RawTable startTable(m_pRawBlocks[FIB::kPlcfAtnbkf].get(), FBKF::kLength);
        RawTable endTable(m_pRawBlocks[FIB::kPlcfAtnbkl].get(), 0);
        // The end before those past e (moved on by the mark); the starts
        // naming later ends follow them.
        uint32_t k = 0;
        // Ends that were at e have been moved to e + 1 by the insertion of the mark, so those
        // counted here lie in front of it.
        while (k < endTable.Count() && endTable.CP(k) <= e)
            ++k;
        endTable.Insert(k, e, nullptr);
        for (uint32_t i = 0; i < startTable.Count(); ++i) {
            const uint16_t ibkl = LittleEndian::LoadU16(startTable.Element(i));
            // The new end took number k, so each start that named end k or a later one now has to
            // name the one after.
            if (ibkl >= k)
                LittleEndian::StoreU16(startTable.Element(i), static_cast<uint16_t>(ibkl + 1));
        }
        uint32_t j = 0;
        while (j < startTable.Count() && startTable.CP(j) <= s)
            ++j;
        uint8_t fbkf[FBKF::kLength] = {};
        // The start names its end by number; the two tables need not be in the same order.
        LittleEndian::StoreU16(fbkf, static_cast<uint16_t>(k));
        startTable.Insert(j, s, fbkf);
        std::vector<uint8_t> extra(std::max<size_t>(names->m_cbExtra, ATNBE::kLength), 0);
        LittleEndian::StoreU16(extra.data(), 0x0100);
        LittleEndian::StoreU32(extra.data() + 2, tag);
        LittleEndian::StoreU32(extra.data() + 6, 0xFFFFFFFF);
        // At the same index as the start, because names and starts are matched by position.
        names->m_entries.insert(
            names->m_entries.begin() + static_cast<std::ptrdiff_t>(j), { std::u16string(), std::move(extra) });
    }
    // The comment's record among the others, in the order of their marks.
    if (fresh) {
        m_pRawBlocks[FIB::kPlcfandRef] = EmptyPositionTable(m_pFIB->ccpText);
        Ref<GenericUnknown> ranges = GenericUnknown::init();
        // Two CPs of 0, the one range of the closing mark. The new comment goes in front of it and
        // the closing CP is set once the text is in.
        ranges->m_pData.assign(8, 0);
        ranges->m_ulDataLength = 8;
        m_pRawBlocks[FIB::kPlcfandTxt] = std::move(ranges);
    }
    RawTable refTable(m_pRawBlocks[FIB::kPlcfandRef].get(), ATRDPre10::kLength);
    RawTable textTable(m_pRawBlocks[FIB::kPlcfandTxt].get(), 0);
    uint32_t m = 0;
    while (m < refTable.Count() && refTable.CP(m) < e)
        ++m;
    uint8_t atrd[ATRDPre10::kLength] = {};
    const Ref<String> initials = model->GetAuthorInitials();
    // Cut to what the record has room for; the length comes first and the characters follow it.
    const std::u16string_view initials16 = initials->View().substr(0, LPXCharBuffer9::kMaxUnits);
    LittleEndian::StoreU16(atrd, static_cast<uint16_t>(initials16.size()));
    for (size_t i = 0; i < initials16.size(); ++i)
        LittleEndian::StoreU16(atrd + 2 + 2 * i, initials16[i]);
    LittleEndian::StoreU16(atrd + LPXCharBuffer9::kLength, static_cast<uint16_t>(ibst));
    LittleEndian::StoreU32(atrd + kATRDTagOffset, tag);
    refTable.Insert(m, e, atrd);
    // Its text in the comment story: its mark, the text (a paragraph a
    // line) and its paragraph mark; a new story also its closing mark.
    const uint32_t n = static_cast<uint32_t>(story16.size());
    const uint32_t at = textTable.CP(m);
    const uint32_t offset = GetStoryOffset(kAnnotationStory);
    const std::u16string inserted = fresh ? story16 + u"\r" : story16;
    if (!InsertTextIntoTextBuffer(inserted, offset + at)) {
        MarkUnmirrored("a new comment whose text the file cannot take");
        return;
    }
    const uint32_t total = static_cast<uint32_t>(inserted.size());
    // A run of its own keeps the comment's text from taking the look of the comment beside it.
    DoInsertedDocumentContent(offset + at, total, kRunOwn);
    m_pFIB->ccpAtn = storySize + total;
    ExpandRawTable(FIB::kPlcffldAtn, 2, at, total, 0);
    // Here the shift comes first and the new entry second. With CPs 0, 10 and 11, m = 1 and n = 4
    // the table becomes 0, 14 and 15, and the entry at 10 makes it 0, 10, 14 and 15.
    for (uint32_t k = m; k <= textTable.Count(); ++k)
        textTable.SetCP(k, textTable.CP(k) + n);
    textTable.Insert(m, at, nullptr);
    if (fresh)
        textTable.SetCP(textTable.Count(), storySize + total);
    FinishStoryTextInsert(offset + at, inserted);
    // The comment's time, where the file keeps its comments' extras (or
    // this is its first comment).
    if (!extras && fresh) {
        Ref<AtrdExtra> made = AtrdExtra::Create();
        extras = made.get();
        m_pStructures[FIB::kAtrdExtra] = std::move(made);
    }
    if (extras) {
        ATRDPost10 entry;
        entry.dttm = PackedDTTM(model->GetTimestamp());
        // At the index of the new record, since extras and records are matched by position.
        extras->commentTree.insert(
            extras->commentTree.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(m, extras->commentTree.size())),
            entry);
    }
}

void DOCDocument::AddFootnote(uint32_t cp, std::u16string_view text)
{
    MirrorNoteInsert(cp, text, false);
}

void DOCDocument::AddEndnote(uint32_t cp, std::u16string_view text)
{
    MirrorNoteInsert(cp, text, true);
}

// Footnotes and endnotes differ only in their tables, their story and their count. The order is
// the one AddComment keeps: checks first, then the mark in the main text, the reference entry, the
// story text and its range. After a refusal by the checks, text and tables are as before.
void DOCDocument::MirrorNoteInsert(uint32_t cp, std::u16string_view text, bool endnote)
{
    const std::string what = endnote ? "a new endnote" : "a new footnote";
    const uint32_t refPair = endnote ? FIB::kPlcfendRef : FIB::kPlcffndRef;
    const uint32_t textPair = endnote ? FIB::kPlcfendTxt : FIB::kPlcffndTxt;
    const uint32_t fieldPair = endnote ? FIB::kPlcffldEdn : FIB::kPlcffldFtn;
    const Story story = endnote ? kEndnoteStory : kFootnoteStory;
    uint32_t FIB::*size = endnote ? &FIB::ccpEdn : &FIB::ccpFtn;
    if (m_pRawBlocks.size() <= std::max(refPair, textPair))
        m_pRawBlocks.resize(std::max<size_t>(m_pFIB->GetPairCount(), std::max(refPair, textPair) + 1));
    GenericUnknown* refs = m_pRawBlocks[refPair].get();
    GenericUnknown* texts = m_pRawBlocks[textPair].get();
    const uint32_t storySize = (*m_pFIB).*size;
    // The note's story text: its mark, a space, the text (a paragraph a
    // line) and its paragraph mark.
    std::u16string story16 = u"\x02 ";
    // A line break of the model becomes a paragraph mark, and FinishStoryTextInsert later splits
    // the paragraphs at these marks.
    for (char16_t ch : text)
        story16 += ch == kLineSeparator || ch == u'\n' ? u'\r' : ch;
    story16 += u'\r';
    const bool fresh = !refs && !texts && storySize == 0;
    RawTable references(refs, 2);
    RawTable stories(texts, 0);
    // Each note has its text range, and the story its closing mark.
    const bool sound = fresh
        || (references.IsValid() && stories.IsValid() && stories.Count() == references.Count() + 1
            && stories.CP(stories.Count()) == storySize && storySize > 0);
    if (!CanMirrorText() || cp >= m_pFIB->ccpText || IsInFieldInstructions(cp) || !sound
        || story16.size() > 0x7FFFFFFF) {
        MarkUnmirrored(what + " where the text or the note tables cannot take it");
        return;
    }
    // The reference mark in the main story: a special character of its
    // own run; the tables after it move.
    ShiftShapeAnchors(cp, 1);
    if (!InsertMainDocumentText(u"\x02", cp, false)) {
        MarkUnmirrored(what + " where the text cannot take it");
        return;
    }
    DropMarkCharacterProperties(cp, 1);
    SetCharacterProperty(cp, 1, sprmCFSpec, 1);
    if (fresh) {
        Ref<GenericUnknown> made = GenericUnknown::init();
        made->m_pData.assign(4, 0);
        // Read after the mark went in, so the closing CP of the new reference table already counts
        // it.
        LittleEndian::StoreU32(made->m_pData.data(), m_pFIB->ccpText);
        made->m_ulDataLength = 4;
        refs = made.get();
        m_pRawBlocks[refPair] = std::move(made);
        Ref<GenericUnknown> ranges = GenericUnknown::init();
        ranges->m_pData.assign(8, 0);
        ranges->m_ulDataLength = 8;
        texts = ranges.get();
        m_pRawBlocks[textPair] = std::move(ranges);
    }
    RawTable refTable(refs, 2);
    RawTable textTable(texts, 0);
    // Its place among the notes: after every reference before it (those at
    // cp moved on by the mark).
    uint32_t index = 0;
    // Equal positions cannot occur in front of the new entry: a reference that stood at cp was
    // moved to cp + 1 with the text.
    while (index < refTable.Count() && refTable.CP(index) < cp)
        ++index;
    // Numbered automatically.
    const uint8_t frd[2] = { 1, 0 };
    refTable.Insert(index, cp, frd);
    const uint32_t n = static_cast<uint32_t>(story16.size());
    // The new note takes the place of the note that follows it, or of the closing range when it is
    // the last.
    const uint32_t at = textTable.CP(index);
    const uint32_t offset = GetStoryOffset(story);
    // A new story also gets its closing mark.
    const std::u16string inserted = fresh ? story16 + u"\r" : story16;
    if (!InsertTextIntoTextBuffer(inserted, offset + at)) {
        MarkUnmirrored(what + " whose text the file cannot take");
        return;
    }
    const uint32_t total = static_cast<uint32_t>(inserted.size());
    DoInsertedDocumentContent(offset + at, total, kRunOwn);
    (*m_pFIB).*size = storySize + total;
    ExpandRawTable(fieldPair, 2, at, total, 0);
    // A first note with n = 5 starts from CPs 0 and 0: the shift gives 5 and 5, the entry at 0
    // makes it 0, 5 and 5, and the closing CP is then set to 6 to cover the closing mark.
    for (uint32_t k = index; k <= textTable.Count(); ++k)
        textTable.SetCP(k, textTable.CP(k) + n);
    // The table's elements have no length, so this byte is not written; it only gives Insert a
    // pointer.
    const uint8_t none[1] = { 0 };
    textTable.Insert(index, at, none);
    if (fresh)
        textTable.SetCP(textTable.Count(), storySize + total);
    // Each paragraph of the note (and the closing mark) its own, taking
    // the story's plain properties; the note's mark special.
    FinishStoryTextInsert(offset + at, inserted);
}

bool DOCDocument::DeleteStoryText(uint32_t cp, uint32_t count)
{
    uint32_t offset = 0, from = 0, to = 0;
    // The range's last character must stay: in a range [0, 10) a deletion from 4 may take at most
    // five characters. The bounds are relative to the story, while cp counts over the whole text.
    const StoryTables* tables = FindStoryTables(cp, offset, from, to);
    // Inside one note, comment or header story, its closing mark kept; no
    // cell mark or note reference goes with it (their tables are the
    // structure edits' to keep), and field marks only as whole fields,
    // whose entries the field table drops with their characters.
    if (!tables || !count || count > to - 1 - (cp - offset) || cp - offset >= to - 1)
        return false;
    // Counts the fields open at each character. A separator or an end without its begin in the
    // range, or a begin without its end, means that the range cuts a field, and nothing is
    // deleted.
    uint32_t depth = 0;
    for (uint32_t c = cp; c < cp + count; ++c) {
        const char16_t ch = GetCharacter(c);
        if (ch == 0x13)
            ++depth;
        else if ((ch == 0x14 || ch == 0x15) && !depth)
            return false;
        else if (ch == 0x15)
            --depth;
        if (ch == 7 || ch == 2 || ch == 5)
            return false;
    }
    if (depth)
        return false;
    const uint32_t rel = cp - offset;
    // A header's drawn objects go from the header drawing with their
    // characters.
    if (tables->story == kHeaderStory)
        RemoveHeaderAnchoredShapes(rel, count);
    // The text goes while offset and rel still hold; the story's count and its own tables follow.
    // Text and break tables are clamped and keep their entries, since the range they describe
    // still has its closing mark, while field and anchor entries go with their characters.
    DoDeleteDocumentText(cp, count);
    (*m_pFIB).*(tables->size) -= count;
    ContractRawTable(tables->textPair, tables->textLength, rel, count, static_cast<uint8_t>(Contraction::kPositions));
    ContractRawTable(tables->fieldPair, 2, rel, count, static_cast<uint8_t>(Contraction::kCharacters));
    if (tables->anchorPair != kNoPair)
        ContractRawTable(tables->anchorPair, 26, rel, count, static_cast<uint8_t>(Contraction::kCharacters));
    if (tables->breakPair != kNoPair)
        ContractRawTable(tables->breakPair, kBreakLength, rel, count, static_cast<uint8_t>(Contraction::kPositions));
    return true;
}

// ---- Text-box stories ----

namespace {

// Where an FTXBXS keeps its words: a story's box count (a free slot's next
// free slot, and the closing entry's first one), whether it is a free
// slot, the next box of a chain and the shape it belongs to.
constexpr size_t kFtxbxsFirstWord = 0;
constexpr size_t kFtxbxsReusable = 8;
constexpr size_t kFtxbxsDest = 10;
constexpr size_t kFtxbxsLid = 14;
// A break entry's box number; Word sets the fUnk bit on a box's own.
constexpr size_t kTbkdBox = 0;
constexpr uint16_t kTbkdOwnBox = 0x0800;

const DOCDocument::StoryTables& TextBoxTables(bool headers)
{
    // The numbers are the places of the two text-box rows in kStoryTables.
    return kStoryTables[headers ? 5 : 4];
}

} // namespace

// Removes box story k with its text, its breaks and its fields, and renumbers what names a box by
// index. The last entry is the closing one and cannot be removed. A false result comes before any
// change.
bool DOCDocument::RemoveTextBoxStory(bool headers, uint32_t k)
{
    const StoryTables& tables = TextBoxTables(headers);
    auto block = [this](uint32_t pair) { return pair < m_pRawBlocks.size() ? m_pRawBlocks[pair].get() : nullptr; };
    RawTable stories(block(tables.textPair), tables.textLength);
    GenericUnknown* breakBlock = block(tables.breakPair);
    RawTable breaks(breakBlock, kBreakLength);
    uint32_t& size = (*m_pFIB).*(tables.size);
    // Story k and the closing entry after it.
    if (!CanMirrorText() || !stories.IsValid() || k + 1 >= stories.Count() || (breakBlock && !breaks.IsValid()))
        return false;
    const uint32_t a = stories.CP(k);
    const uint32_t b = stories.CP(k + 1);
    // An empty range, one past the story or a slot that is already free is refused.
    if (a >= b || b > size || LittleEndian::LoadU16(stories.Element(k) + kFtxbxsReusable) != 0)
        return false;
    const uint32_t offset = GetStoryOffset(tables.story);
    // Note and comment marks have tables of their own to keep.
    for (uint32_t c = a; c < b; ++c) {
        const char16_t ch = GetCharacter(offset + c);
        if (ch == 2 || ch == 5)
            return false;
    }
    const uint32_t n = b - a;
    DoDeleteDocumentText(offset + a, n);
    size -= n;
    ContractRawTable(tables.fieldPair, 2, a, n, static_cast<uint8_t>(Contraction::kCharacters));
    // The entry and its range go; the range before it ends where the next
    // now begins.
    stories.Remove(k);
    // With CPs 0, 8, 20 and 21, removing story 1 leaves 0, 20 and 21; its 12 characters come off,
    // giving 0, 8 and 9.
    for (uint32_t i = k; i <= stories.Count(); ++i) {
        const uint32_t at = stories.CP(i);
        stories.SetCP(i, at >= b ? at - n : std::min(at, a));
    }
    // Free slots and the closing entry name free slots by number.
    for (uint32_t i = 0; i < stories.Count(); ++i) {
        uint8_t* element = stories.Element(i);
        const bool free = LittleEndian::LoadU16(element + kFtxbxsReusable) != 0 || i + 1 == stories.Count();
        // Signed, so that the -1 which ends the chain of free slots stays below k and is not
        // counted down.
        const auto next = static_cast<int32_t>(LittleEndian::LoadU32(element + kFtxbxsFirstWord));
        if (free && next > static_cast<int32_t>(k))
            LittleEndian::StoreU32(element + kFtxbxsFirstWord, static_cast<uint32_t>(next - 1));
    }
    if (breakBlock) {
        for (uint32_t i = breaks.Count(); i-- > 0;) {
            if (breaks.CP(i) >= a && breaks.CP(i) < b)
                breaks.Remove(i);
        }
        for (uint32_t i = 0; i <= breaks.Count(); ++i) {
            const uint32_t at = breaks.CP(i);
            breaks.SetCP(i, at >= b ? at - n : std::min(at, a));
        }
        for (uint32_t i = 0; i < breaks.Count(); ++i) {
            // Signed for the same reason: the closing break's box is 0xFFFF, read as -1, and must
            // stay as it is, while a box number above k drops by one.
            const auto box = static_cast<int16_t>(LittleEndian::LoadU16(breaks.Element(i) + kTbkdBox));
            if (box > static_cast<int32_t>(k))
                LittleEndian::StoreU16(breaks.Element(i) + kTbkdBox, static_cast<uint16_t>(box - 1));
        }
    }
    // Only the closing entry left, and no free slot: the story goes, and
    // with it its tables.
    if (stories.Count() == 1 && size <= 1) {
        if (size == 1)
            DoDeleteDocumentText(offset, 1);
        size = 0;
        // The FIB count is 0 by now, so all tables of the story go with it and the next
        // AddTextBoxStory starts afresh.
        for (uint32_t pair : { tables.textPair, tables.breakPair, tables.fieldPair }) {
            if (pair < m_pRawBlocks.size())
                m_pRawBlocks[pair] = nullptr;
        }
    }
    AddOrDeleteDocumentTerminatorAsNecessary();
    return true;
}

// Adds a story of one paragraph a line and returns its index, which the break entry also carries,
// or UINT32_MAX when the document cannot take it; on that result the text is unchanged.
uint32_t DOCDocument::AddTextBoxStory(bool headers, const std::vector<std::u16string>& lines, uint32_t lid)
{
    constexpr uint32_t kNone = UINT32_MAX;
    const StoryTables& tables = TextBoxTables(headers);
    const size_t pairs = std::max({ tables.textPair, tables.breakPair, tables.fieldPair }) + size_t { 1 };
    std::u16string text;
    for (const std::u16string& line : lines) {
        text += line;
        text += u'\r';
    }
    // The FIB must have room for the numbers of all three tables, since a table it cannot name
    // could not be found again in the file.
    if (!CanMirrorText() || m_pFIB->GetPairCount() < pairs || text.empty() || text.size() > kMaxTextPosition)
        return kNone;
    if (m_pRawBlocks.size() < pairs)
        m_pRawBlocks.resize(pairs);
    uint32_t& size = (*m_pFIB).*(tables.size);
    GenericUnknown* storyBlock = m_pRawBlocks[tables.textPair].get();
    GenericUnknown* breakBlock = m_pRawBlocks[tables.breakPair].get();
    RawTable stories(storyBlock, tables.textLength);
    RawTable breaks(breakBlock, kBreakLength);
    // A first story also makes the story's closing range and its tables.
    const bool fresh = size == 0 && !storyBlock && !breakBlock;
    if (!fresh
        && (!stories.IsValid() || !breaks.IsValid() || stories.Count() < 1 || stories.CP(stories.Count() - 1) >= size
            || size > kMaxTextPosition - text.size() - 1))
        return kNone;
    // New stories go before the closing range.
    const uint32_t b = fresh ? 0 : stories.CP(stories.Count() - 1);
    const uint32_t offset = GetStoryOffset(tables.story);
    const std::u16string inserted = fresh ? text + u"\r" : text;
    if (!InsertTextIntoTextBuffer(inserted, offset + b))
        return kNone;
    const auto c = static_cast<uint32_t>(text.size());
    const auto total = static_cast<uint32_t>(inserted.size());
    DoInsertedDocumentContent(offset + b, total, kRunOwn);
    size += total;
    ExpandRawTable(tables.fieldPair, 2, b, total, 0);
    uint8_t story[FTXBXS::kLength] = {};
    LittleEndian::StoreU32(story + kFtxbxsFirstWord, 1);
    LittleEndian::StoreU32(story + kFtxbxsDest, 0xFFFFFFFF);
    LittleEndian::StoreU32(story + kFtxbxsLid, lid);
    uint8_t closing[FTXBXS::kLength] = {};
    // The closing entry names the first free slot; -1 says there is none.
    LittleEndian::StoreU32(closing + kFtxbxsFirstWord, 0xFFFFFFFF);
    uint32_t index = 0;
    if (fresh) {
        Ref<GenericUnknown> made = GenericUnknown::init();
        made->m_pData.assign(4, 0);
        LittleEndian::StoreU32(made->m_pData.data(), total);
        made->m_ulDataLength = 4;
        Ref<GenericUnknown> madeBreaks = GenericUnknown::init();
        madeBreaks->m_pData = made->m_pData;
        madeBreaks->m_ulDataLength = 4;
        m_pRawBlocks[tables.textPair] = made;
        m_pRawBlocks[tables.breakPair] = madeBreaks;
        RawTable newStories(made.get(), tables.textLength);
        // Entries go in back to front. For a text of 3 characters the table starts with the
        // closing CP 4; the closing entry makes it 3 and 4, and the story in front makes it 0, 3
        // and 4.
        newStories.Insert(0, c, closing);
        newStories.Insert(0, 0, story);
        RawTable newBreaks(madeBreaks.get(), kBreakLength);
        const uint8_t closingBreak[kBreakLength] = { 0xFF, 0xFF, 0, 0, 0, 0 };
        uint8_t own[kBreakLength] = {};
        LittleEndian::StoreU16(own + 4, kTbkdOwnBox);
        newBreaks.Insert(0, c, closingBreak);
        newBreaks.Insert(0, 0, own);
    } else {
        index = stories.Count() - 1;
        // With CPs 0, 8 and 9 and three new characters, the closing range moves to 11 and 12, and
        // the new entry at 8 gives 0, 8, 11 and 12.
        for (uint32_t i = index; i <= stories.Count(); ++i)
            stories.SetCP(i, stories.CP(i) + c);
        stories.Insert(index, b, story);
        // The box's break entry before the one of the closing range.
        uint32_t j = 0;
        while (j < breaks.Count() && breaks.CP(j) < b)
            ++j;
        for (uint32_t i = j; i <= breaks.Count(); ++i)
            breaks.SetCP(i, breaks.CP(i) + c);
        uint8_t own[kBreakLength] = {};
        LittleEndian::StoreU16(own + kTbkdBox, static_cast<uint16_t>(index));
        LittleEndian::StoreU16(own + 4, kTbkdOwnBox);
        breaks.Insert(j, b, own);
    }
    // Each paragraph its own, from the story's start on.
    SplitParagraphFKPAndPXAtOffset(offset + b);
    for (uint32_t k = 0; k < total; ++k) {
        if (inserted[k] == u'\r' && offset + b + k + 1 < m_cpFullTextLength)
            SplitParagraphFKPAndPXAtOffset(offset + b + k + 1);
    }
    AddOrDeleteDocumentTerminatorAsNecessary();
    return index;
}

// ---- What a save cannot keep ----

void DOCDocument::TextEditNotPlaced(const char* what)
{
    // A null argument still gives a readable reason.
    MarkUnmirrored(std::string(what ? what : "an edit")
        + " at a place the records do not hold: outside the stories' text, or in a story holding characters the model"
          " does not show");
}

// A text edit that failed comes first and is not cleared here. Without one, the drawing and
// shape-text edits are asked, which may still be waiting to be written. An empty string means that
// the records hold every edit.
std::string DOCDocument::GetUnmirroredEditReason() const
{
    if (!m_unmirroredReason.empty())
        return m_unmirroredReason;
    const bool drawingsWritten
        = std::all_of(m_itemEdits.begin(), m_itemEdits.end(), [](const ItemEdit& edit) { return edit.written; });
    if (!drawingsWritten || !ShapeTextsWritten())
        return "drawing edits";
    return std::string();
}

// Story text just inserted at start (a note's or a comment's: its mark, then
// paragraphs): each paragraph gets its own properties, the mark is special.
void DOCDocument::FinishStoryTextInsert(uint32_t start, std::u16string_view inserted)
{
    // The bound keeps the last mark of the whole text from asking for a split behind the end. The
    // first character of inserted must be the note's or comment's mark, because the special flag
    // is set on it whatever it is.
    for (uint32_t k = 0; k < inserted.size(); ++k) {
        if (inserted[k] == u'\r' && start + k + 1 < m_cpFullTextLength)
            SplitParagraphFKPAndPXAtOffset(start + k + 1);
    }
    SetCharacterProperty(start, 1, sprmCFSpec, 1);
    AddOrDeleteDocumentTerminatorAsNecessary();
}

} // namespace kelmo
