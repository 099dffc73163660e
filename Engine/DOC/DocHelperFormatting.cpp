/*
 * Reads, edits and writes the formatting pages (FKPs) that give character and paragraph properties
 * for ranges of file positions. A bin table, kept in memory as a PLC of FKP elements, lists the
 * pages, and each page holds PX runs. DoUpdatePXs flattens the pages into one run list, changes it
 * and puts it back as a single page of any size; RedistributeFKPs later cuts that up for the file.
 * Writing takes two passes: WriteFormatting first leaves zero page numbers in the table stream,
 * then WriteCHPXs and WritePAPXs write the pages and patch the numbers in.
 */
#include "Engine/DOC/DocHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/DocParseState.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

namespace {

// The most pages a bin-table entry can number (22 bits).
constexpr uint32_t kMaxPageNumber = 0x3FFFFF;

// The table is n + 1 file positions followed by n page numbers, 4 bytes each, so a length of 20
// gives (20 - 4) / 8 = 2 pages. bins must create FKP elements, as they are cast without a test. A
// table or page outside its stream raises a read error; a page that cannot be parsed returns
// false.
bool ReadBinTable(BaseBinaryInputStream& main, BaseBinaryInputStream& table, const FC_LCB& pair, PLC& bins,
    std::span<const uint8_t> data, std::vector<DOCDocument::PageRead>& pagesRead, bool paragraphs)
{
    bins.m_pElements.clear();
    bins.m_uiElements = 0;
    if (pair.m_lcb == 0)
        return true;
    if (pair.m_fc > table.GetLength() || pair.m_lcb > table.GetLength() - pair.m_fc)
        EngineException::RaiseReadError();
    if (pair.m_lcb < 12)
        return true;
    const uint32_t n = (pair.m_lcb - 4) / 8;
    table.SetOffset(pair.m_fc);
    std::vector<uint32_t> fcs(static_cast<size_t>(n) + 1);
    for (uint32_t& fc : fcs)
        fc = MobileHelper::ReadUIntX(&table);
    // Damaged FCs that fall back are taken as the one before (an empty page).
    for (uint32_t k = 0; k < n; ++k)
        fcs[k + 1] = std::max(fcs[k + 1], fcs[k]);
    std::vector<uint32_t> pages(n);
    for (uint32_t& pn : pages) {
        pn = MobileHelper::ReadUIntX(&table) & kMaxPageNumber;
        // Widened to 64 bits before multiplying. Page 4 lies at 2048 and needs a stream of at
        // least 2560 bytes. Every number is tested before the first page is parsed.
        if ((static_cast<uint64_t>(pn) + 1) * FKP::kPageSize > main.GetLength())
            EngineException::RaiseReadError();
    }
    for (uint32_t k = 0; k < n; ++k) {
        RefPtr<PLCElement> element = bins.CreateElement();
        auto* page = static_cast<FKP*>(element.get());
        page->m_fcMin = fcs[k];
        page->m_fcMax = fcs[k + 1];
        main.SetOffset(pages[k] * FKP::kPageSize);
        if (!page->Read(main, data))
            return false;
        pagesRead.push_back({ paragraphs, pages[k], fcs[k], fcs[k + 1], static_cast<uint32_t>(page->m_pPXs.size()) });
        bins.m_pElements.push_back(std::move(element));
        ++bins.m_uiElements;
    }
    return true;
}

// Units of a piece's characters in the file: 1 compressed, else 2.
uint32_t PieceWidth(const PCD& piece)
{
    return piece.m_pFCCompressed->m_bCompressed ? 1 : 2;
}

} // namespace

bool DocHelper::ReadFormattingInfo(BaseBinaryInputStream& main, BaseBinaryInputStream& table, DOCDocument& document)
{
    const std::span<const uint8_t> data(document.GetDataStream());
    document.m_pagesRead_.clear();
    return ReadBinTable(main, table, document.m_pFIB->GetPair(FIB::kPlcfbteChpx), *document.m_pCHPXFKPs_, data,
               document.m_pagesRead_, false)
        && ReadBinTable(main, table, document.m_pFIB->GetPair(FIB::kPlcfbtePapx), *document.m_pPAPXFKPs_, data,
            document.m_pagesRead_, true);
}

// Joins the PXs of all pages into one list, in page order, with skip bytes in extraData for each
// PX at the same index. writeEmpty and skip come from the first page; with no page they keep the
// caller's values.
std::vector<Ref<PX>> DocHelper::GetFKPPXs(
    const PLC& table, bool& writeEmpty, uint32_t& skip, std::vector<uint8_t>& extraData)
{
    std::vector<Ref<PX>> pxs;
    extraData.clear();
    bool first = true;
    for (const RefPtr<PLCElement>& element : table.m_pElements) {
        auto* page = static_cast<FKP*>(element.get());
        if (!page)
            continue;
        if (first) {
            writeEmpty = page->m_bWriteEmptyPXs;
            skip = page->m_ulSkipBetweenPageNumbers;
            first = false;
        }
        for (size_t i = 0; i < page->m_pPXs.size(); ++i) {
            pxs.push_back(page->m_pPXs[i]);
            if (!skip)
                continue;
            const size_t at = i * skip;
            // A page whose extra data is too short gives zeros, so later indexing by PX number
            // stays in step.
            if (page->m_pExtraData__.size() >= at + skip)
                extraData.insert(extraData.end(), page->m_pExtraData__.begin() + static_cast<std::ptrdiff_t>(at),
                    page->m_pExtraData__.begin() + static_cast<std::ptrdiff_t>(at + skip));
            else
                extraData.insert(extraData.end(), skip, 0);
        }
    }
    return pxs;
}

// Replaces the table's contents by a single page holding the whole list, however large. The range
// is taken from the first and last PX, so the list must be in order. An empty list leaves the
// table as it was.
void DocHelper::CreateFKPForPXs(
    PLC& table, const std::vector<Ref<PX>>& pxs, std::vector<uint8_t> extraData, uint32_t skip, bool writeEmpty)
{
    if (pxs.empty())
        return;
    RefPtr<PLCElement> element = table.CreateElement();
    auto* page = static_cast<FKP*>(element.get());
    page->m_bWriteEmptyPXs = writeEmpty;
    page->m_ulSkipBetweenPageNumbers = skip;
    page->m_fcMin = pxs.front()->m_fcMin;
    page->m_fcMax = pxs.back()->m_fcMax;
    if (skip)
        page->SetExtraData(std::move(extraData));
    page->m_pPXs = pxs;
    table.Empty();
    table.m_pElements.push_back(std::move(element));
    table.m_uiElements = 1;
}

// Moves the runs from the positions the text was read at to those it has when laid out as one
// block. With the first piece at 2048 and two-byte text, a run over characters 2 to 8 gets
// positions 2052 to 2064. The piece table must still describe the old layout.
void DocHelper::DoUpdatePXs(DOCDocument& document, PLC& table)
{
    bool writeEmpty = false;
    uint32_t skip = 0;
    std::vector<uint8_t> extra;
    std::vector<Ref<PX>> pxs = GetFKPPXs(table, writeEmpty, skip, extra);
    const PLC_PCD& pieces = document.m_pCLX->GetPieces();
    const uint32_t count = pieces.GetElementCount();
    if (pxs.empty() || count == 0 || !pieces.GetPiece(0))
        return;
    // Each piece in CP order takes the parts of the PXs over its own file
    // range, laid out in the text's encoding from the first piece's
    // position; pieces stored out of file order (fast saves) included. A
    // PX split over pieces that are not neighbours becomes one copy per
    // part; PXs over no text drop out.
    const uint32_t base = pieces.GetPiece(0)->m_pFCCompressed->GetFC();
    const uint32_t width = document.m_bUnicodeText ? 2 : 1;
    // A stretch of characters that one PX covers. index is the PX's place in the flat list; it
    // finds the extra bytes and shows when neighbouring parts stem from one PX.
    struct Part {
        Ref<PX> px;
        uint32_t index;
        uint32_t cpMin;
        uint32_t cpMax;
    };
    std::vector<Part> parts;
    std::vector<bool> used(pxs.size());
    for (uint32_t i = 0; i < count; ++i) {
        const PCD* piece = pieces.GetPiece(i);
        if (!piece)
            continue;
        const uint64_t start = piece->m_pFCCompressed->GetFC();
        const uint32_t w = PieceWidth(*piece);
        const uint32_t cpMin = pieces.m_pCPs[i];
        const uint32_t cpMax = pieces.m_pCPs[i + 1];
        const uint64_t end = start + static_cast<uint64_t>(cpMax - cpMin) * w;
        // Finds the first PX that ends after the piece's start. The binary search relies on the
        // PXs being in ascending order of m_fcMax.
        auto first = std::upper_bound(
            pxs.begin(), pxs.end(), start, [](uint64_t fc, const Ref<PX>& px) { return fc < px->m_fcMax; });
        for (auto at = first; at != pxs.end() && (*at)->m_fcMin < end; ++at) {
            const uint64_t a = std::max<uint64_t>((*at)->m_fcMin, start);
            const uint64_t b = std::min<uint64_t>((*at)->m_fcMax, end);
            // Both ends round up to a whole character, so a character belongs to the PX that holds
            // its first byte, and neighbouring PXs meet without gap or overlap. In a two-byte
            // piece at 2048, a PX from 2051 starts (3 + 1) / 2 = 2 characters in.
            const uint32_t ca = cpMin + static_cast<uint32_t>((a - start + w - 1) / w);
            const uint32_t cb = std::min(cpMax, cpMin + static_cast<uint32_t>((b - start + w - 1) / w));
            if (cb <= ca)
                continue;
            const uint32_t index = static_cast<uint32_t>(at - pxs.begin());
            if (!parts.empty() && parts.back().index == index && parts.back().cpMax == ca) {
                parts.back().cpMax = cb;
                continue;
            }
            Ref<PX> px = *at;
            // The first part takes the PX object itself; later ones need their own copy, because
            // the positions are set on the object below and one part would overwrite the other's.
            if (used[index]) {
                RefPtr<PX> copy = px->Clone();
                if (copy)
                    px = copy.releaseNonNull();
            }
            used[index] = true;
            parts.push_back({ std::move(px), index, ca, cb });
        }
    }
    // The runs of a page tile the text: text that no PX covers gets a PX
    // without properties of its own, so the list adjoins from the text's
    // start to its end.
    RefPtr<PLCElement> maker = table.CreateElement();
    auto* kind = static_cast<FKP*>(maker.get());
    std::vector<Ref<PX>> laid;
    std::vector<uint8_t> laidExtra;
    laid.reserve(parts.size());
    auto fc = [&](uint64_t cp) { return static_cast<uint32_t>(std::min<uint64_t>(base + cp * width, UINT32_MAX)); };
    auto fill = [&](uint32_t cpMin, uint32_t cpMax) {
        if (cpMax <= cpMin)
            return;
        RefPtr<PX> filler = kind->CreatePX(fc(cpMin), fc(cpMax));
        if (!filler)
            return;
        laid.push_back(filler.releaseNonNull());
        laidExtra.insert(laidExtra.end(), skip, 0);
    };
    // End of the text covered so far. With parts 0 to 5 and 8 to 10, the second call of fill makes
    // a filler for 5 to 8.
    uint32_t reached = 0;
    for (Part& part : parts) {
        fill(reached, part.cpMin);
        part.px->m_fcMin = fc(part.cpMin);
        part.px->m_fcMax = fc(part.cpMax);
        if (skip)
            laidExtra.insert(laidExtra.end(), extra.begin() + static_cast<std::ptrdiff_t>(part.index * skip),
                extra.begin() + static_cast<std::ptrdiff_t>((part.index + 1) * skip));
        laid.push_back(std::move(part.px));
        reached = std::max(reached, part.cpMax);
    }
    if (!laid.empty())
        fill(reached, document.m_cpFullTextLength);
    if (laid.empty()) {
        table.Empty();
        return;
    }
    CreateFKPForPXs(table, laid, std::move(laidExtra), skip, writeEmpty);
}

// UpdateClx comes last, because both calls of DoUpdatePXs look up the old positions in the piece
// table.
void DocHelper::UpdatePXs(DOCDocument& document)
{
    DoUpdatePXs(document, *document.m_pPAPXFKPs_);
    DoUpdatePXs(document, *document.m_pCHPXFKPs_);
    UpdateClx(document);
}

// Makes fc a border between two PXs and returns the one that starts there. Splitting 100 to 200 at
// 150 leaves 100 to 150 and returns 150 to 200. With atStart, an fc on an existing start gives an
// empty PX in front (100 to 100), and one on the very end an empty PX after the last. On null the
// list is unchanged.
RefPtr<PX> DocHelper::SplitPXs(
    std::vector<Ref<PX>>& pxs, std::vector<uint8_t>& extraData, uint32_t skip, uint32_t fc, bool atStart)
{
    size_t found = pxs.size();
    for (size_t i = 0; i < pxs.size(); ++i) {
        if (fc == pxs[i]->m_fcMin && !atStart)
            return nullptr;
        if (pxs[i]->m_fcMax > fc) {
            found = i;
            break;
        }
    }
    if (found == pxs.size()) {
        if (atStart && !pxs.empty() && fc == pxs.back()->m_fcMax)
            found = pxs.size() - 1;
        else
            return nullptr;
    }
    PX& old = *pxs[found];
    RefPtr<PX> copy = old.Clone();
    if (!copy)
        return nullptr;
    size_t at;
    if (fc == old.m_fcMin && atStart) {
        copy->m_fcMin = copy->m_fcMax = fc;
        at = found;
    } else {
        copy->m_fcMin = fc;
        copy->m_fcMax = old.m_fcMax;
        old.m_fcMax = fc;
        at = found + 1;
    }
    pxs.insert(pxs.begin() + static_cast<std::ptrdiff_t>(at), *copy);
    if (skip) {
        // Padded to the old count of PXs first, since the insert above has already added one. The
        // new PX gets a copy of the split one's entry at its own index.
        extraData.resize(std::max(extraData.size(), (pxs.size() - 1) * skip));
        std::vector<uint8_t> entry(extraData.begin() + static_cast<std::ptrdiff_t>(found * skip),
            extraData.begin() + static_cast<std::ptrdiff_t>((found + 1) * skip));
        extraData.insert(extraData.begin() + static_cast<std::ptrdiff_t>(at * skip), entry.begin(), entry.end());
    }
    return copy;
}

// Index of the first PX that ends after fc. 0 is also the answer when there is none, so the result
// alone does not tell the two apart.
uint32_t DocHelper::GetPXOffsetByFC(const std::vector<Ref<PX>>& pxs, uint32_t fc)
{
    for (size_t i = 0; i < pxs.size(); ++i) {
        if (pxs[i]->m_fcMax > fc)
            return static_cast<uint32_t>(i);
    }
    return 0;
}

// Deals the PXs out again over pages of FKP::kPageSize. A PX too large by itself gets a page
// alone, which WritePAPXs later handles by moving its list to the Data stream. A table with pages
// but no PXs ends with one empty page.
void DocHelper::RedistributeFKPs(PLC& table)
{
    bool writeEmpty = false;
    uint32_t skip = 0;
    std::vector<uint8_t> extra;
    std::vector<Ref<PX>> pxs = GetFKPPXs(table, writeEmpty, skip, extra);
    if (table.m_pElements.empty())
        return;
    table.Empty();
    auto startPage = [&]() -> FKP& {
        RefPtr<PLCElement> element = table.CreateElement();
        auto* page = static_cast<FKP*>(element.get());
        page->m_bWriteEmptyPXs = writeEmpty;
        page->m_ulSkipBetweenPageNumbers = skip;
        page->m_pExtraData__.clear();
        table.m_pElements.push_back(std::move(element));
        ++table.m_uiElements;
        return *page;
    };
    FKP* page = &startPage();
    uint32_t estimate = 5;
    for (size_t i = 0; i < pxs.size(); ++i) {
        Ref<PX>& px = pxs[i];
        if (page->m_pPXs.empty())
            page->m_fcMin = px->m_fcMin;
        page->m_fcMax = px->m_fcMax;
        page->m_pPXs.push_back(px);
        estimate += page->GetPXLength(*px) + skip + 7;
        if (estimate <= FKP::kPageSize)
            continue;
        // The running sum saves a full count for each PX. Only when it passes the page size is the
        // exact need asked for, and the sum goes on from there.
        estimate = page->GetRequiredSpace();
        if (estimate <= FKP::kPageSize)
            continue;
        // The PX that did not fit is taken back and opens the next page. The old page ends where
        // that PX starts, so the pages' ranges adjoin.
        if (page->m_pPXs.size() > 1) {
            page->m_pPXs.pop_back();
            page->m_fcMax = px->m_fcMin;
            page = &startPage();
            page->m_fcMin = px->m_fcMin;
            page->m_fcMax = px->m_fcMax;
            page->m_pPXs.push_back(px);
            estimate = page->GetRequiredSpace();
        }
        // A PX too large for a page of its own keeps that page to itself.
        if (estimate > FKP::kPageSize && i + 1 < pxs.size()) {
            page = &startPage();
            estimate = 5;
        }
    }
    if (skip) {
        size_t at = 0;
        for (const RefPtr<PLCElement>& element : table.m_pElements) {
            // Extra bytes are handed out by PX count, in list order: with a skip of 12 and pages
            // of 3 and 2 PXs, the pages get bytes 0 to 35 and 36 to 59.
            auto* each = static_cast<FKP*>(element.get());
            const size_t bytes = each->m_pPXs.size() * skip;
            each->m_pExtraData__.assign(extra.begin() + static_cast<std::ptrdiff_t>(at),
                extra.begin() + static_cast<std::ptrdiff_t>(std::min(extra.size(), at + bytes)));
            each->m_pExtraData__.resize(bytes);
            at += bytes;
        }
    }
}

namespace {

// Writes the pages' start positions, the last page's end and a zero for each page number, so three
// pages take 4 * 4 + 3 * 4 = 28 bytes. The place of each zero is kept in the page for
// PatchPageNumber. An empty table gets a length of 0.
bool WriteBinTable(PLC& bins, BaseBinaryOutputStream& table, FC_LCB& pair)
{
    DocHelper::RedistributeFKPs(bins);
    pair.m_fc = table.GetPosition();
    bool ok = true;
    if (!bins.m_pElements.empty()) {
        for (const RefPtr<PLCElement>& element : bins.m_pElements)
            ok = ok && MobileHelper::WriteUInt(&table, static_cast<FKP*>(element.get())->m_fcMin);
        ok = ok && MobileHelper::WriteUInt(&table, static_cast<FKP*>(bins.m_pElements.back().get())->m_fcMax);
        for (const RefPtr<PLCElement>& element : bins.m_pElements) {
            static_cast<FKP*>(element.get())->m_ulPageNumberPosition = table.GetPosition();
            ok = ok && MobileHelper::WriteUInt(&table, 0);
        }
    }
    pair.m_lcb = table.GetPosition() - pair.m_fc;
    return ok;
}

// pn = the page's position / 512, patched into its bin-table entry.
bool PatchPageNumber(FKP& page, BaseBinaryOutputStream& main, BaseBinaryOutputStream& table)
{
    // Main must stand on a multiple of the page size, or the division loses the rest. Position
    // 2048 gives page 4.
    const uint32_t pn = main.GetPosition() / FKP::kPageSize;
    if (pn > kMaxPageNumber)
        return false;
    const uint32_t back = table.GetPosition();
    return table.SetPosition(page.m_ulPageNumberPosition) && MobileHelper::WriteUInt(&table, pn)
        && table.SetPosition(back);
}

} // namespace

bool DocHelper::WriteFormatting(DOCDocument& document, BaseBinaryOutputStream& table)
{
    FIB& fib = *document.m_pFIB;
    if (!WriteBinTable(*document.m_pCHPXFKPs_, table, fib.GetPair(FIB::kPlcfbteChpx)))
        return false;
    if (!WriteBinTable(*document.m_pPAPXFKPs_, table, fib.GetPair(FIB::kPlcfbtePapx)))
        return false;
    const PLC& papx = *document.m_pPAPXFKPs_;
    if (!papx.m_pElements.empty()) {
        fib.m_ulReserved5 = static_cast<FKP*>(papx.m_pElements.front().get())->m_fcMin;
        fib.m_ulReserved6 = static_cast<FKP*>(papx.m_pElements.back().get())->m_fcMax;
    }
    return true;
}

// Needs WriteFormatting before it, for the page layout and the places to patch. The number is
// patched before the page is written, while main's position is still the page's start.
bool DocHelper::WriteCHPXs(DOCDocument& document, BaseBinaryOutputStream& main, BaseBinaryOutputStream& table)
{
    for (const RefPtr<PLCElement>& element : document.m_pCHPXFKPs_->m_pElements) {
        auto& page = *static_cast<FKP*>(element.get());
        if (!PatchPageNumber(page, main, table) || !page.Write(main) || !PadStream(main, 1))
            return false;
    }
    return true;
}

// data collects the bytes added by this save, and dataStart is the offset its first byte has in
// the Data stream. kept is the loaded Data stream before that offset, where WriteLargePAPXFKP
// looks for lists it can point to again.
bool DocHelper::WritePAPXs(DOCDocument& document, BaseBinaryOutputStream& main, BaseBinaryOutputStream& table,
    std::vector<uint8_t>& data, uint32_t dataStart)
{
    const std::span<const uint8_t> kept
        = document.GetDataStream().first(std::min<size_t>(dataStart, document.GetDataStream().size()));
    for (const RefPtr<PLCElement>& element : document.m_pPAPXFKPs_->m_pElements) {
        auto& page = *static_cast<FKP*>(element.get());
        if (!PatchPageNumber(page, main, table))
            return false;
        const bool ok = page.GetRequiredSpace() > FKP::kPageSize ? WriteLargePAPXFKP(page, main, data, dataStart, kept)
                                                                 : page.Write(main);
        if (!ok || !PadStream(main, 1))
            return false;
    }
    return true;
}

// Writes a page whose one PX is too large for it. Looking at the front PX is enough, because
// RedistributeFKPs leaves an oversized PX alone on its page. The style index stays in the page;
// the properties give way to one sprmPHugePapx holding the list's offset.
bool DocHelper::WriteLargePAPXFKP(FKP& page, BaseBinaryOutputStream& main, std::vector<uint8_t>& data,
    uint32_t dataStart, std::span<const uint8_t> kept)
{
    if (page.m_pPXs.empty())
        return false;
    const auto& old = static_cast<const PAPX&>(*page.m_pPXs.front());
    Ref<PAPX_FKP> large = PAPX_FKP::init(page.m_fcMin, page.m_fcMax);
    large->m_bWriteEmptyPXs = page.m_bWriteEmptyPXs;
    std::vector<uint8_t> extra(large->m_ulSkipBetweenPageNumbers, 0);
    std::copy_n(page.m_pExtraData__.begin(), std::min(extra.size(), page.m_pExtraData__.size()), extra.begin());
    large->SetExtraData(std::move(extra));
    // The page holds the pointer alone, the Data stream the whole list:
    // readers do not join a list split between the two (a row end whose
    // flags stay in the page and its table's in the Data stream is read
    // as no table).
    Ref<PAPX> huge = PAPX::init(old.m_fcMin, old.m_fcMax);
    huge->m_usISTD = old.m_usISTD;
    const SPRMList& moved = old.m_pSPRMs;
    Ref<MemoryOutputStream> grpprl = MemoryOutputStream::Create(256);
    if (!PrcData::Write(moved, *grpprl))
        return false;
    uint32_t count = 0;
    const uint8_t* bytes = grpprl->GetBytes(&count);
    // The list as read, still in the kept bytes and unchanged, keeps its
    // place: a save of a save then does not grow the Data stream.
    const uint64_t at = old.m_ulHugeOffset;
    uint64_t offset = 0;
    if (at != PAPX::kNoHugeOffset && at + count <= kept.size() && std::equal(bytes, bytes + count, kept.begin() + at))
        offset = at;
    else {
        offset = static_cast<uint64_t>(dataStart) + data.size();
        if (offset + count > DOCDocument::kMaxDataStreamSize)
            return false;
        data.insert(data.end(), bytes, bytes + count);
    }
    huge->m_pSPRMs.push_back(SPRM::initWithDWord(SPRM::sprmPHugePapx, static_cast<uint32_t>(offset)));
    large->m_pPXs.push_back(std::move(huge));
    return large->GetRequiredSpace() <= FKP::kPageSize && large->Write(main);
}

// Packs the runs into new pages. Index 0x7FFFFFFF is used for the last place in a page, both to
// add and to delete. A PX that pushes the page over its size is taken out and starts the next one;
// the first PX of a page stays even when it is too large.
void DocHelper::SetupCHPXFKPs(const std::vector<Ref<PX>>& chpxs, PLC& table)
{
    table.Empty();
    RefPtr<PLCElement> element = table.CreateElement();
    auto* page = static_cast<FKP*>(element.get());
    page->m_fcMin = page->m_fcMax = 2048;
    table.m_pElements.push_back(element);
    table.m_uiElements = 1;
    for (const Ref<PX>& px : chpxs) {
        page->AddPX(px, 0x7FFFFFFF);
        if (page->GetRequiredSpace() > FKP::kPageSize && page->m_pPXs.size() > 1) {
            page->DeletePXAtIndex(0x7FFFFFFF);
            page->m_fcMax = page->m_pPXs.back()->m_fcMax;
            RefPtr<PLCElement> next = table.CreateElement();
            page = static_cast<FKP*>(next.get());
            page->m_fcMin = px->m_fcMin;
            table.m_pElements.push_back(next);
            ++table.m_uiElements;
            page->AddPX(px, 0x7FFFFFFF);
        }
        page->m_fcMax = px->m_fcMax;
    }
}

// Packs like SetupCHPXFKPs, with one more case for a list that does not fit even an empty page.
// data is treated as the Data stream from its first byte, so the list's offset is data.size()
// before the append.
void DocHelper::SetupPAPXFKPs(const std::vector<Ref<PX>>& papxs, PLC& table, std::vector<uint8_t>& data)
{
    table.Empty();
    RefPtr<PLCElement> element = table.CreateElement();
    auto* page = static_cast<FKP*>(element.get());
    page->m_fcMin = page->m_fcMax = 2048;
    table.m_pElements.push_back(element);
    table.m_uiElements = 1;
    for (const Ref<PX>& px : papxs) {
        Ref<PX> placed = px;
        page->AddPX(placed, 0x7FFFFFFF);
        if (page->GetRequiredSpace() > FKP::kPageSize && page->m_pPXs.size() > 1) {
            page->DeletePXAtIndex(0x7FFFFFFF);
            page->m_fcMax = page->m_pPXs.back()->m_fcMax;
            RefPtr<PLCElement> next = table.CreateElement();
            page = static_cast<FKP*>(next.get());
            page->m_fcMin = px->m_fcMin;
            table.m_pElements.push_back(next);
            ++table.m_uiElements;
            page->AddPX(placed, 0x7FFFFFFF);
        }
        if (page->GetRequiredSpace() > FKP::kPageSize) {
            // Too large even alone: its list moves to the Data stream.
            page->DeletePXAtIndex(0x7FFFFFFF);
            const auto& old = static_cast<const PAPX&>(*px);
            Ref<PAPX> huge = PAPX::init(old.m_fcMin, old.m_fcMax);
            huge->m_usISTD = old.m_usISTD;
            huge->m_pSPRMs.push_back(SPRM::initWithDWord(SPRM::sprmPHugePapx, static_cast<uint32_t>(data.size())));
            Ref<MemoryOutputStream> grpprl = MemoryOutputStream::Create(256);
            if (PrcData::Write(old.m_pSPRMs, *grpprl)) {
                uint32_t count = 0;
                const uint8_t* bytes = grpprl->GetBytes(&count);
                data.insert(data.end(), bytes, bytes + count);
            }
            page->AddPX(std::move(huge), 0x7FFFFFFF);
        }
        page->m_fcMax = px->m_fcMax;
    }
}

// Points the state at the paragraph run found for fc. When FindPX finds none, the result is false
// and the state's index is left alone.
bool DocHelper::SetupDocParseStateForPAPX(DOCDocument& document, DocParseState& state, uint32_t fc)
{
    const int64_t index = DocParseState::FindPX(state.GetPAPXs(document), fc);
    if (index < 0)
        return false;
    state.m_uiPAPXIndex = static_cast<uint32_t>(index);
    return true;
}

bool DocHelper::SetupDocParseStateForCHPX(DOCDocument& document, DocParseState& state, uint32_t fc)
{
    const int64_t index = DocParseState::FindPX(state.GetCHPXs(document), fc);
    if (index < 0)
        return false;
    state.m_uiCHPXIndex = static_cast<uint32_t>(index);
    return true;
}

} // namespace kelmo
