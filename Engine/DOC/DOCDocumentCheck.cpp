// The invariants of the record level, for the checks that run after every
// edit: each fault found is one line of the answer.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/AnnotationStructures.h"
#include "Engine/DOC/DOCTableStructure.h"

#include "Engine/Base/Streams/LittleEndian.h"

#include <algorithm>
#include <string>

namespace kelmo {

namespace {

void Fault(std::string& out, const std::string& line)
{
    out += line;
    out += '\n';
}

// Pages and runs contiguous from the text start to the end of the text,
// each page bounded by its runs.
void CheckRuns(DOCDocument& document, PLC& pages, const char* name, bool paragraphs, std::string& out)
{
    const uint32_t start = document.FCOf(0);
    const uint32_t end = document.FCOf(document.m_cpFullTextLength);
    const uint32_t width = document.BytesPerCharacter();
    uint32_t expected = start;
    for (size_t p = 0; p < pages.m_pElements.size(); ++p) {
        const auto* page = static_cast<const FKP*>(pages.m_pElements[p].get());
        if (!page || page->m_pPXs.empty()) {
            Fault(out, std::string(name) + " page " + std::to_string(p) + " holds no run");
            continue;
        }
        if (page->m_fcMin != page->m_pPXs.front()->m_fcMin || page->m_fcMax != page->m_pPXs.back()->m_fcMax)
            Fault(out, std::string(name) + " page " + std::to_string(p) + " is not bounded by its runs");
        for (size_t r = 0; r < page->m_pPXs.size(); ++r) {
            const PX& run = *page->m_pPXs[r];
            const std::string where = std::string(name) + " run " + std::to_string(p) + "." + std::to_string(r);
            if (run.m_fcMin != expected)
                Fault(out, where + " starts at " + std::to_string(run.m_fcMin) + ", not " + std::to_string(expected));
            if (run.m_fcMax < run.m_fcMin || (run.m_fcMax - start) % width)
                Fault(out, where + " has a bad end " + std::to_string(run.m_fcMax));
            if (paragraphs && run.m_fcMax > run.m_fcMin && run.m_fcMax <= end) {
                const char16_t last = document.GetCharacter((run.m_fcMax - start) / width - 1);
                if (last != 13 && last != 7 && last != 12)
                    Fault(out, where + " ends after character " + std::to_string(last));
            }
            expected = run.m_fcMax;
        }
    }
    if (expected != end)
        Fault(out,
            std::string(name) + " runs end at " + std::to_string(expected) + ", the text at " + std::to_string(end));
}

} // namespace

std::string DOCDocument::CheckConsistency_()
{
    std::string out;
    const FIB& fib = *m_pFIB;
    const uint64_t others = static_cast<uint64_t>(fib.ccpFtn) + fib.ccpHdd + fib.ccpMcr + fib.ccpAtn + fib.ccpEdn
        + fib.ccpTxbx + fib.ccpHdrTxbx;
    const uint64_t stories = fib.ccpText + others + (others ? 1 : 0);
    if (stories != m_cpFullTextLength)
        Fault(out,
            "the story counts add up to " + std::to_string(stories) + ", the text holds "
                + std::to_string(m_cpFullTextLength));
    if (m_szTextBuffer.size() < static_cast<size_t>(m_cpFullTextLength) * BytesPerCharacter())
        Fault(out, "the text buffer is shorter than the text");
    if (fib.ccpText && GetCharacter(fib.ccpText - 1) != 13)
        Fault(out, "the main story does not end with a paragraph mark");
    CheckRuns(*this, *m_pCHPXFKPs_, "character", false, out);
    CheckRuns(*this, *m_pPAPXFKPs_, "paragraph", true, out);
    const PLC_PCD& pieces = m_pCLX->GetPieces();
    if (m_cpFullTextLength
        && (pieces.GetElementCount() == 0 || pieces.m_pCPs.front() != 0
            || pieces.m_pCPs[pieces.GetElementCount()] != m_cpFullTextLength))
        Fault(out, "the pieces do not cover the text");
    const PLC_SED& sections = *m_pSectionTable;
    if (sections.GetElementCount()) {
        const std::vector<uint32_t>& cps = sections.m_pCPs;
        if (cps.size() != sections.GetElementCount() + 1 || cps.front() != 0)
            Fault(out, "the sections do not start the main story");
        for (size_t i = 1; i < cps.size(); ++i) {
            if (cps[i] < cps[i - 1])
                Fault(out, "section " + std::to_string(i) + " starts before the one before it");
        }
        // Writers close the table at the main story's end, one past it, or
        // at the end of all the text.
        if (!cps.empty() && (cps.back() < fib.ccpText || cps.back() > std::max(fib.ccpText + 1, m_cpFullTextLength)))
            Fault(out,
                "the sections end at " + std::to_string(cps.back()) + ", the main story at "
                    + std::to_string(fib.ccpText));
        if (m_pSections.size() != sections.GetElementCount())
            Fault(out, "the section properties do not match the section table");
    }
    // Every table kept as bytes whose CP array leads it: ascending and
    // closed inside the text.
    struct Table {
        uint32_t pair;
        uint32_t length;
    };
    static constexpr Table kTables[] = { { 2, 2 }, { 4, 30 }, { 16, 2 }, { 22, 4 }, { 23, 0 }, { 40, 26 }, { 42, 4 },
        { 43, 0 }, { 46, 2 }, { 55, 2 }, { 90, 2 } };
    uint32_t bookmarkEnds = 0;
    uint32_t commentEnds = 0;
    for (const Table& table : kTables) {
        const GenericUnknown* block = table.pair < m_pRawBlocks.size() ? m_pRawBlocks[table.pair].get() : nullptr;
        if (!block)
            continue;
        const std::string name = FIB::kPairNames[table.pair];
        uint32_t count = 0;
        if (!PositionTableCount(block->m_pData.size(), table.length, count)) {
            Fault(out, name + " is not a position table of its element size");
            continue;
        }
        uint32_t previous = 0;
        for (uint32_t i = 0; i <= count; ++i) {
            const uint32_t cp = LittleEndian::LoadU32(block->m_pData.data() + 4 * i);
            if (cp < previous)
                Fault(out, name + " CP " + std::to_string(i) + " descends");
            previous = cp;
        }
        if (previous > m_cpFullTextLength)
            Fault(out, name + " closes at " + std::to_string(previous) + ", past the text");
        if (table.pair == 23 || table.pair == FIB::kPlcfAtnbkl)
            (table.pair == 23 ? bookmarkEnds : commentEnds) = count;
    }
    // Each bookmark start names an end of its own table.
    const std::pair<uint32_t, uint32_t> kStarts[] = { { 22, bookmarkEnds }, { FIB::kPlcfAtnbkf, commentEnds } };
    for (const auto& [pair, ends] : kStarts) {
        const GenericUnknown* starts = pair < m_pRawBlocks.size() ? m_pRawBlocks[pair].get() : nullptr;
        const size_t size = starts ? starts->m_pData.size() : 0;
        if (size < 4 || (size - 4) % 8 != 0)
            continue;
        const uint32_t count = static_cast<uint32_t>((size - 4) / 8);
        const std::string name = pair == 22 ? "bookmark " : "comment range ";
        for (uint32_t i = 0; i < count; ++i) {
            const uint16_t ibkl = LittleEndian::LoadU16(starts->m_pData.data() + 4 * (count + 1) + 4 * i);
            if (ibkl >= ends)
                Fault(out,
                    name + std::to_string(i) + " points at end " + std::to_string(ibkl) + " of "
                        + std::to_string(ends));
        }
        // A comment range has its name entry, and a comment its extras.
        if (pair == FIB::kPlcfAtnbkf) {
            const auto* names = FIB::kSttbfAtnbkmk < m_pStructures.size()
                ? dynamic_cast<const DOCStringTable*>(m_pStructures[FIB::kSttbfAtnbkmk].get())
                : nullptr;
            if (names && names->GetEntryCount() != count)
                Fault(out,
                    std::to_string(count) + " comment ranges but " + std::to_string(names->GetEntryCount())
                        + " range names");
        }
    }
    const GenericUnknown* comments
        = FIB::kPlcfandRef < m_pRawBlocks.size() ? m_pRawBlocks[FIB::kPlcfandRef].get() : nullptr;
    const auto* extras = FIB::kAtrdExtra < m_pStructures.size()
        ? dynamic_cast<const AtrdExtra*>(m_pStructures[FIB::kAtrdExtra].get())
        : nullptr;
    uint32_t commentCount = 0;
    if (extras && (!comments || PositionTableCount(comments->m_pData.size(), ATRDPre10::kLength, commentCount))
        && extras->commentTree.size() != commentCount)
        Fault(out,
            std::to_string(commentCount) + " comments but " + std::to_string(extras->commentTree.size())
                + " comment extras");
    out += StoryTableFaults();
    return out;
}

} // namespace kelmo
