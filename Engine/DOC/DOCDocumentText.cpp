/*
 * Turns character positions (cp) into stream offsets, pieces and characters. GetTextPosition and
 * GetTextPiece binary-search the piece table's start positions: the first gives an offset whatever
 * happens, the second reports failure. GetCharacter reads the text buffer instead and leaves the
 * piece table alone. Story sizes come from the FIB's counts, and a story begins where the sizes
 * before it add up to.
 */
#include "Engine/DOC/DOCDocument.h"

#include <algorithm>

namespace kelmo {

uint32_t DOCDocument::GetTextPosition(uint32_t cp) const
{
    const PLC_PCD& pieces = m_pCLX->GetPieces();
    const uint32_t count = pieces.GetElementCount();
    // A table of n pieces needs n + 1 positions, the last one being an end. Without this check the
    // lookups below could read past m_pCPs.
    if (count == 0 || pieces.m_pCPs.size() < static_cast<size_t>(count) + 1)
        return 2048;
    // The last piece whose start is at most cp.
    auto begin = pieces.m_pCPs.begin();
    auto after = std::upper_bound(begin, begin + count, cp);
    // upper_bound finds the first start above cp: with starts 0, 50, 80 and cp 60 it stops at 80,
    // so index is 1. A cp before the first start takes piece 0, with offset 0 below.
    const uint32_t index = after == begin ? 0 : static_cast<uint32_t>(after - begin - 1);
    const PCD* piece = pieces.GetPiece(index);
    if (!piece)
        return 2048;
    const FcCompressed& fc = *piece->m_pFCCompressed;
    const uint32_t start = pieces.m_pCPs[index];
    const uint32_t offset = cp >= start ? cp - start : 0;
    // Compressed text has one byte per character, other text two. In a piece that starts at cp 100
    // with GetFC() 3000, cp 110 gives 3010 or 3020.
    return fc.GetFC() + offset * (fc.m_bCompressed ? 1 : 2);
}

bool DOCDocument::GetTextPiece(uint32_t cp, TextPiece& piece) const
{
    const PLC_PCD& pieces = m_pCLX->GetPieces();
    const uint32_t count = pieces.GetElementCount();
    if (count == 0 || pieces.m_pCPs.size() < static_cast<size_t>(count) + 1)
        return false;
    auto begin = pieces.m_pCPs.begin();
    auto after = std::upper_bound(begin, begin + count, cp);
    // Unlike GetTextPosition, a cp before the first piece is refused here, not moved to piece 0.
    if (after == begin)
        return false;
    const uint32_t index = static_cast<uint32_t>(after - begin - 1);
    const PCD* found = pieces.GetPiece(index);
    if (!found)
        return false;
    const FcCompressed& fc = *found->m_pFCCompressed;
    piece.start = pieces.m_pCPs[index];
    // The last piece's offsets run on past its end, as GetTextPosition's do.
    piece.end = index + 1 < count ? pieces.m_pCPs[index + 1] : uint64_t(UINT32_MAX) + 1;
    piece.fc = fc.GetFC();
    piece.unit = fc.m_bCompressed ? 1 : 2;
    piece.prm = found->m_wPRM;
    // This turns down a table whose starts are out of order. The fields of piece are already
    // filled by then, so the result has to be looked at first.
    return cp >= piece.start && cp < piece.end;
}

const SPRMList* DOCDocument::GetPieceModifiers(uint16_t prm) const
{
    // A word with the low bit clear names one modifier by a short code:
    // not applied.
    if (!(prm & 1))
        return nullptr;
    // The bits above the low one are the index of a block: prm 7 gives 3. The returned pointer
    // leads into the CLX's own block and must not outlive it.
    const size_t index = prm >> 1;
    const std::vector<Ref<Prc>>& blocks = m_pCLX->m_pPRCs;
    return index < blocks.size() ? &blocks[index]->data->GrpPrl : nullptr;
}

uint32_t DOCDocument::GetTextStart()
{
    // 0 stands for "not looked up yet". A start found once is kept, so a later change to the piece
    // table does not show here.
    if (!m_fcTextStart_)
        m_fcTextStart_ = GetTextPosition(0);
    return m_fcTextStart_;
}

char16_t DOCDocument::CharacterOfCompressedByte(uint8_t byte)
{
    // Compressed text is in the Windows-1252 code page; the five bytes it
    // leaves undefined keep their value.
    static constexpr char16_t kHigh[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
        0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
        0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
    // Outside 0x80 to 0x9F the code page agrees with the first 256 Unicode values, so the byte is
    // just widened.
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

char16_t DOCDocument::GetCharacter(uint32_t cp) const
{
    if (cp >= m_cpFullTextLength)
        return 0;
    if (m_bUnicodeText) {
        const size_t at = 2 * static_cast<size_t>(cp);
        // Checking the second byte keeps half a character at the buffer's end from being read.
        if (at + 1 >= m_szTextBuffer.size())
            return 0;
        // The low byte comes first: 0x41, 0x04 gives 0x0441.
        return static_cast<char16_t>(m_szTextBuffer[at] | m_szTextBuffer[at + 1] << 8);
    }
    return cp < m_szTextBuffer.size() ? CharacterOfCompressedByte(m_szTextBuffer[cp]) : 0;
}

uint32_t DOCDocument::GetStorySize(Story story) const
{
    const FIB& fib = *m_pFIB;
    // The order must follow the values of Story, since story is the index.
    const uint32_t sizes[kStoryCount]
        = { fib.ccpText, fib.ccpFtn, fib.ccpHdd, fib.ccpAtn, fib.ccpEdn, fib.ccpTxbx, fib.ccpHdrTxbx };
    return story < kStoryCount ? sizes[story] : 0;
}

uint32_t DOCDocument::GetStoryOffset(Story story) const
{
    // The sum of 32-bit counts may pass 32 bits, so it is made in 64 and held at UINT32_MAX
    // instead of wrapping. Story 2 starts at ccpText + ccpFtn.
    uint64_t offset = 0;
    for (uint8_t s = 0; s < story && s < kStoryCount; ++s)
        offset += GetStorySize(static_cast<Story>(s));
    return offset > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(offset);
}

} // namespace kelmo
