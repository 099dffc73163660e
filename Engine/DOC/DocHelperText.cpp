/*
 * Brings a document's text from the pieces of the main stream into one buffer and writes it back
 * as a single run. ReadClx has to come first, as ReadText takes the piece table from it, checks
 * every piece and only then fills m_szTextBuffer. The buffer holds one byte per character until a
 * 16-bit piece turns up and two from then on; m_bUnicodeText records which, and the writing side
 * sizes the text by it. UpdateClx and SetupClx fit the piece table to that single run, and
 * GetTextStats counts words and paragraphs over plain bytes without a document.
 */
#include "Engine/DOC/DocHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <vector>

namespace kelmo {

// Covers tab to carriage return, the space and the en and em spaces. The no-break space is not
// among them, so it joins two words into one for GetTextStats.
bool DocHelper::IsTextWhitespace(uint32_t c)
{
    return (c >= 9 && c <= 13) || c == 32 || c == 0x2002 || c == 0x2003;
}

bool DocHelper::ReadClx(BaseBinaryInputStream& table, DOCDocument& document)
{
    const FC_LCB& clx = document.m_pFIB->GetPair(FIB::kClx);
    if (clx.m_lcb == 0)
        return true;
    // Checking the start first keeps the subtraction from going below zero.
    if (clx.m_fc > table.GetLength() || clx.m_lcb > table.GetLength() - clx.m_fc)
        EngineException::RaiseReadError();
    table.SetOffset(clx.m_fc);
    return document.m_pCLX->Read(table);
}

// Each piece spans from its CP to the next, so n pieces need n + 1 CPs; with fewer the length is
// 0. CPs of 0, 5 and 12 give 5 + 7 = 12.
uint64_t DocHelper::GetFullDocumentTextLength(const DOCDocument& document)
{
    const PLC_PCD& pieces = document.m_pCLX->GetPieces();
    const uint32_t count = pieces.GetElementCount();
    if (count == 0 || pieces.m_pCPs.size() < static_cast<size_t>(count) + 1)
        return 0;
    uint64_t length = 0;
    for (uint32_t i = 0; i < count; ++i)
        length += static_cast<uint64_t>(pieces.m_pCPs[i + 1]) - pieces.m_pCPs[i];
    return length;
}

// Needs room for 2 * count bytes from offset on. For three characters byte 2 goes to places 4 and
// 5 first; going forwards, the first one would overwrite byte 1 before it was read. The offset is
// left at the end of the widened text.
void DocHelper::ConvertANSIToUnicode(std::vector<uint8_t>& buffer, size_t& offset, size_t count)
{
    // Backwards, so the widening can share the buffer.
    for (size_t i = count; i-- > 0;) {
        const char16_t c = DOCDocument::CharacterOfCompressedByte(buffer[offset + i]);
        buffer[offset + 2 * i] = static_cast<uint8_t>(c & 0xFF);
        buffer[offset + 2 * i + 1] = static_cast<uint8_t>(c >> 8);
    }
    offset += 2 * count;
}

// Appends one piece at byteLength. The buffer changes to 16 bits at most once and never back, so a
// later one-byte piece is widened right after it is read.
void DocHelper::ReadNonComplexTextBlock(BaseBinaryInputStream& main, DOCDocument& document, uint32_t count,
    bool pieceIs16Bit, bool& bufferIs16Bit, size_t& byteLength)
{
    std::vector<uint8_t>& buffer = document.m_szTextBuffer;
    if (!bufferIs16Bit && !pieceIs16Bit) {
        main.ReadDataEx(buffer.data(), static_cast<uint32_t>(byteLength), count, true);
        byteLength += count;
        return;
    }
    // The first 16-bit piece after one-byte text: everything gathered so far is widened before the
    // piece is added.
    if (!bufferIs16Bit) {
        size_t start = 0;
        ConvertANSIToUnicode(buffer, start, byteLength);
        byteLength = start;
        bufferIs16Bit = true;
    }
    if (pieceIs16Bit) {
        main.ReadDataEx(buffer.data(), static_cast<uint32_t>(byteLength), 2 * count, true);
        byteLength += 2 * static_cast<size_t>(count);
        return;
    }
    main.ReadDataEx(buffer.data(), static_cast<uint32_t>(byteLength), count, true);
    ConvertANSIToUnicode(buffer, byteLength, count);
}

bool DocHelper::ReadNonComplexText(BaseBinaryInputStream& main, DOCDocument& document)
{
    const PLC_PCD& pieces = document.m_pCLX->GetPieces();
    const uint32_t count = pieces.GetElementCount();
    if (count == 0 || !pieces.GetPiece(0))
        return true;
    bool wide = !pieces.GetPiece(0)->m_pFCCompressed->m_bCompressed;
    const uint64_t length = GetFullDocumentTextLength(document);
    document.m_cpFullTextLength = static_cast<uint32_t>(length);
    // Two bytes for each character and two for the closing zeros are the most that can be needed,
    // so the widening never outgrows the buffer. Five one-byte characters followed by three wide
    // ones use 5, then 10, then 16 bytes.
    document.m_szTextBuffer.assign(2 * static_cast<size_t>(length) + 2, 0);
    size_t byteLength = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const PCD* piece = pieces.GetPiece(i);
        main.SetOffset(piece->m_pFCCompressed->GetFC());
        ReadNonComplexTextBlock(main, document, pieces.m_pCPs[i + 1] - pieces.m_pCPs[i],
            !piece->m_pFCCompressed->m_bCompressed, wide, byteLength);
    }
    // Cuts the buffer to what was used and keeps two zero bytes behind the text, enough to close
    // it in either width.
    document.m_szTextBuffer.resize(byteLength + 2);
    document.m_szTextBuffer[byteLength] = document.m_szTextBuffer[byteLength + 1] = 0;
    document.m_bUnicodeText = wide;
    return true;
}

bool DocHelper::ReadText(BaseBinaryInputStream& main, DOCDocument& document, ErrorOb*)
{
    // The pieces are checked before any buffer is sized from them: CPs that
    // ascend, and text that lies in the stream after the FIB.
    const PLC_PCD& pieces = document.m_pCLX->GetPieces();
    const uint32_t count = pieces.GetElementCount();
    if (count && pieces.m_pCPs.size() >= static_cast<size_t>(count) + 1) {
        const uint64_t streamLength = main.GetLength();
        for (uint32_t i = 0; i < count; ++i) {
            if (pieces.m_pCPs[i + 1] < pieces.m_pCPs[i])
                EngineException::RaiseReadError();
            const PCD* piece = pieces.GetPiece(i);
            if (!piece)
                EngineException::RaiseReadError();
            const FcCompressed& fc = *piece->m_pFCCompressed;
            const uint64_t bytes
                = static_cast<uint64_t>(pieces.m_pCPs[i + 1] - pieces.m_pCPs[i]) * (fc.m_bCompressed ? 1 : 2);
            // The sum is made in 64 bits, so a piece near the upper end cannot wrap round and
            // pass.
            if (fc.GetFC() < document.m_ulFIBLength || fc.GetFC() + bytes > streamLength)
                EngineException::RaiseReadError();
        }
        // Pieces may share bytes of the stream, so each can fit while their sum is far larger than
        // the file; this bounds the buffer made from that sum.
        if (GetFullDocumentTextLength(document) > std::min<uint64_t>(streamLength, 0x7FFFFFFE))
            EngineException::RaiseReadError();
    }
    // Notes the pieces as the file had them, since UpdateClx overwrites their positions and
    // widths.
    document.m_piecesRead_.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const PCD& piece = *pieces.GetPiece(i);
        document.m_piecesRead_.push_back({ pieces.m_pCPs[i], pieces.m_pCPs[i + 1], piece.m_pFCCompressed->GetFC(),
            piece.m_pFCCompressed->m_bCompressed, piece.m_wPRM });
    }
    const bool result = ReadNonComplexText(main, document);
    UpdatePXs(document);
    return result;
}

// Lays the pieces end to end from where the first one starts, all in the buffer's width. If the
// first starts at 2048 with ten 16-bit characters, the second is put at 2068.
void DocHelper::UpdateClx(DOCDocument& document)
{
    PLC_PCD& pieces = document.m_pCLX->GetPieces();
    uint64_t running = 0;
    for (uint32_t i = 0; i < pieces.GetElementCount(); ++i) {
        PCD* piece = pieces.GetPiece(i);
        if (!piece)
            continue;
        FcCompressed& fc = *piece->m_pFCCompressed;
        if (running == 0)
            running = fc.GetFC();
        fc.m_bCompressed = !document.m_bUnicodeText;
        fc.SetFC(static_cast<uint32_t>(running));
        running += static_cast<uint64_t>(pieces.m_pCPs[i + 1] - pieces.m_pCPs[i]) * (document.m_bUnicodeText ? 2 : 1);
    }
}

// Replaces the piece table with one piece over the whole text. An empty text gets the lone CP 0
// and no piece, as there is always one CP more than pieces.
void DocHelper::SetupClx(DOCDocument& document)
{
    const uint32_t start = document.GetTextStart();
    Ref<PLC_PCD> table = PLC_PCD::Create();
    table->m_pCPs.assign(1, 0);
    table->m_bHasCPs = true;
    if (document.m_cpFullTextLength) {
        Ref<PCD> piece = PCD::init();
        piece->m_pFCCompressed->m_bCompressed = !document.m_bUnicodeText;
        piece->m_pFCCompressed->SetFC(start);
        table->m_pCPs.push_back(document.m_cpFullTextLength);
        table->AddElement(std::move(piece), 0);
    }
    document.m_pCLX->m_pPCDT->m_pPlcPcd = std::move(table);
}

bool DocHelper::WriteClx(DOCDocument& document, BaseBinaryOutputStream& table)
{
    FC_LCB& clx = document.m_pFIB->GetPair(FIB::kClx);
    clx.m_fc = table.GetPosition();
    const bool ok = document.m_pCLX->Write(table);
    // The length is taken from how far the stream moved, so nothing has to be computed beforehand.
    clx.m_lcb = table.GetPosition() - clx.m_fc;
    return ok;
}

bool DocHelper::WriteText(DOCDocument& document, BaseBinaryOutputStream& main)
{
    // Without the closing zeros, which stay in the buffer and are not part of the text.
    const uint64_t bytes = static_cast<uint64_t>(document.m_cpFullTextLength) * (document.m_bUnicodeText ? 2 : 1);
    if (bytes > document.m_szTextBuffer.size())
        return false;
    return MobileHelper::WriteData(&main, document.m_szTextBuffer.data(), 0, static_cast<uint32_t>(bytes))
        && PadStream(main, 1);
}

// Counts in a single pass. With marksAreText false, paragraph and cell marks, field codes and
// object marks are left out; with it true, every character counts as ordinary text.
bool DocHelper::GetTextStats(
    std::span<const uint8_t> text, uint32_t count, bool wide, TextStats& stats, bool marksAreText)
{
    stats = TextStats();
    // A last odd byte of 16-bit text is no character and is ignored.
    const size_t available = wide ? text.size() / 2 : text.size();
    const size_t n = std::min<size_t>(count, available);
    auto at = [&](size_t i) -> uint32_t { return wide ? (text[2 * i] | text[2 * i + 1] << 8) : text[i]; };
    bool inWhitespace = true;
    bool atParagraphStart = true;
    // Field codes (between a field's begin and separator) a reader never
    // sees; nested fields each open a level, and a field inside another's
    // code is code whole.
    std::vector<bool> inCode;
    size_t codeLevels = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t c = at(i);
        if (!marksAreText) {
            if (c == 13 || c == 7) {
                inWhitespace = atParagraphStart = true;
                if (c == 13 && i + 1 < n && at(i + 1) == 10)
                    ++i;
                continue;
            }
            if (c == 19) {
                // codeLevels is the number of true entries in inCode, and text is skipped while it
                // is above zero. For 19 "PAGE" 20 "3" 21 only the "3" is counted.
                inCode.push_back(true);
                ++codeLevels;
                continue;
            }
            if (c == 20 || c == 21) {
                // A separator or end without an open field changes nothing. The level drops once
                // per field, at its separator or, if it has none, at its end.
                if (!inCode.empty()) {
                    if (inCode.back())
                        --codeLevels;
                    if (c == 20)
                        inCode.back() = false;
                    else
                        inCode.pop_back();
                }
                continue;
            }
            // Pictures, drawn objects and the references of notes and
            // comments: marks, which the reader's text does not hold.
            if (c == 1 || c == 2 || c == 5 || c == 8 || codeLevels > 0)
                continue;
        }
        if (IsTextWhitespace(c)) {
            ++stats.spaceCharCount;
            inWhitespace = true;
        } else {
            // A word or paragraph is counted at its first visible character, so runs of spaces add
            // no words and blank paragraphs are not counted.
            ++stats.nonWSCharCount;
            stats.wordCount += inWhitespace ? 1 : 0;
            stats.paragraphs += atParagraphStart ? 1 : 0;
            inWhitespace = atParagraphStart = false;
        }
        // A carriage return gets here only when marks count as text. It has already been counted
        // as a space, and the line feed after it is skipped so that the pair counts once.
        if (c == 13 || c == 10) {
            atParagraphStart = true;
            if (c == 13 && i + 1 < n && at(i + 1) == 10)
                ++i;
        }
    }
    return true;
}

// Pads to a multiple of 512 * units and writes nothing when already there: from position 1000 with
// one unit, 24 bytes are added.
bool DocHelper::PadStream(BaseBinaryOutputStream& stream, uint32_t units)
{
    const uint32_t unit = 512 * units;
    const uint32_t position = stream.GetPosition();
    return position % unit == 0 || stream.Pad(unit - position % unit);
}

} // namespace kelmo
