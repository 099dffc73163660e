// The style sheet: its header and definitions read from the table stream,
// written, compared, and the fixed entries of a new document's sheet.

#include "Engine/DOC/DocHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DOC/CLX.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>

namespace kelmo {

namespace {

// Adds the low bit, so 35 becomes 36 and 36 stays as it is.
uint32_t EvenUp(uint32_t value)
{
    return value + (value & 1);
}

// Moves the stream to the next even offset.
void SkipToEven(BaseBinaryInputStream& stream)
{
    if (stream.GetOffset() & 1)
        MobileHelper::ReadByteX(&stream);
}

// Evenness is counted from the given start, not from the stream's own zero, so a slot gets the
// same padding wherever it is written. At most one zero byte goes out.
bool PadToEven(BaseBinaryOutputStream& stream, uint32_t from)
{
    return ((stream.GetPosition() - from) & 1) == 0 || MobileHelper::WriteByte(&stream, 0);
}

} // namespace

// The order here is the order of the UPXs in a slot. GetDefinitionLength, ReadSTDParts and
// WriteSTD all walk this list, so a change here changes all three alike. An stk outside 1 to 4 has
// no UPXs, and what such a slot holds after its name ends up in m_pExtraData.
std::vector<int> DOC_STD::GetUPXKinds() const
{
    switch (stdfBase.stk) {
    case 1:
        return { 1, 2 };
    case 2:
        return { 2 };
    case 3:
        return { 3, 1, 2 };
    case 4:
        return { 1 };
    default:
        return {};
    }
}

// Kind 3 is the table UPX, kind 1 the paragraph one, and any other value falls through to the
// character one. The pointer stays owned by the style and is null where the style has no such UPX.
UPX* DOC_STD::GetUPX(int kind) const
{
    return kind == 3 ? m_pTableUPX.get() : kind == 1 ? m_pParagraphUPX.get() : m_pCharacterUPX.get();
}

// Uses the same mapping of kinds as GetUPX; the two must stay in step, or a UPX would be stored
// under one kind and looked up under another.
void DOC_STD::SetUPX(int kind, RefPtr<UPX> upx)
{
    (kind == 3 ? m_pTableUPX : kind == 1 ? m_pParagraphUPX : m_pCharacterUPX) = std::move(upx);
}

// Computes the size WriteSTD puts in front of a slot, without the two bytes of that size word
// itself. It has to follow the writer step by step: an 18-byte fixed part and the name "Normal"
// give 18 + 2 * 6 + 4 = 34 before any UPX.
uint32_t DOC_STD::GetDefinitionLength() const
{
    uint32_t size = StdfBase::kLength + (stdfPost2000 ? StdfPost2000::kLength : 0);
    // The two bytes added and taken off again stand for the size word, since evenness is counted
    // from the slot's start.
    size = EvenUp(size + 2) - 2;
    // The 4 covers the name's length word and its closing zero. The clamp keeps the sum from
    // wrapping, and a name cut at 0xFFFF characters still counts 131074 bytes, more than a 16-bit
    // size can say.
    size += 2 * static_cast<uint32_t>(std::min<size_t>(m_psName.size(), 0xFFFF)) + 4;
    for (int kind : GetUPXKinds()) {
        // The pad is counted even when the UPX is missing, because WriteSTD pads before it looks
        // whether there is one.
        size = EvenUp(size + 2) - 2;
        if (const UPX* upx = GetUPX(kind))
            size += upx->GetSize(kind);
    }
    // Clamped for the same reason as the name: 0x10000 bytes are already past what the size word
    // holds.
    size += static_cast<uint32_t>(std::min<size_t>(m_pExtraData.size(), 0x10000));
    return EvenUp(size);
}

// Two missing UPXs match. A missing one and an empty one do not, as only one of them is null.
bool DOC_STD::MatchUPX(const UPX* a, const UPX* b)
{
    if (!a || !b)
        return !a && !b;
    return a->Match(*b);
}

// Compares the base fields, the name and the three UPXs; m_pExtraData takes no part.
bool DOC_STD::Match(const DOC_STD& other) const
{
    if (!(stdfBase == other.stdfBase) || m_psName != other.m_psName)
        return false;
    // The later fixed part counts only when both styles have it, so a style from a sheet with the
    // short fixed part can match one from a sheet with the long one.
    if (stdfPost2000 && other.stdfPost2000 && !(*stdfPost2000 == *other.stdfPost2000))
        return false;
    return MatchUPX(m_pTableUPX.get(), other.m_pTableUPX.get())
        && MatchUPX(m_pParagraphUPX.get(), other.m_pParagraphUPX.get())
        && MatchUPX(m_pCharacterUPX.get(), other.m_pCharacterUPX.get());
}

// Compares the numeric fields first and the per-style words last. The two standard property groups
// and the extra header bytes are not looked at.
bool STSHI::Match(const STSHI& other) const
{
    if (cstd != other.cstd || cbSTDBaseInFile != other.cbSTDBaseInFile
        || fStdStylenamesWritten != other.fStdStylenamesWritten || stiMaxWhenSaved != other.stiMaxWhenSaved
        || istdMaxFixedWhenSaved != other.istdMaxFixedWhenSaved
        || nVerBuiltInNamesWhenSaved != other.nVerBuiltInNamesWhenSaved || ftcAsci != other.ftcAsci
        || ftcFE != other.ftcFE || ftcOther != other.ftcOther)
        return false;
    // The words decide only when both headers hold some and stiMaxWhenSaved is not zero; a header
    // that came without them still matches.
    if (!m_pGrflsdOrLocked.empty() && !other.m_pGrflsdOrLocked.empty() && stiMaxWhenSaved)
        return m_pGrflsdOrLocked == other.m_pGrflsdOrLocked;
    return true;
}

// Starts from an empty header and no slots, so nothing of an earlier sheet survives. When
// DoReadStyleSheet raises, the slots it had already added stay, which means m_pSTDs can hold fewer
// entries than cstd says.
bool DocHelper::ReadStyleSheet(BaseBinaryInputStream& table, DOCDocument& document)
{
    document.m_pSTSHI = STSHI::Create();
    document.m_pSTDs.clear();
    document.m_ulDamagedStyles_ = 0;
    // The sheet is kept as its bytes for a save; what of it does not read
    // is left out of the typed sheet, never failing the document.
    try {
        return DoReadStyleSheet(table, document);
    } catch (const EngineException&) {
        ++document.m_ulDamagedStyles_;
        return true;
    }
}

// Copies the sheet out of the table stream, reads the header within its own declared size, then
// reads up to cstd slots. Read errors are raised and end up in ReadStyleSheet, which counts them.
bool DocHelper::DoReadStyleSheet(BaseBinaryInputStream& table, DOCDocument& document)
{
    const FC_LCB& pair = document.m_pFIB->GetPair(FIB::kStshf);
    // A document without a sheet keeps the fresh header and an empty slot list.
    if (pair.m_lcb == 0)
        return true;
    // The start is checked first, so the subtraction cannot go below zero, and comparing with the
    // rest avoids a sum that could wrap.
    if (pair.m_fc > table.GetLength() || pair.m_lcb > table.GetLength() - pair.m_fc)
        EngineException::RaiseReadError();
    // The sheet is read inside its own bytes.
    std::vector<uint8_t> bytes(pair.m_fc + pair.m_lcb > 0 ? pair.m_lcb : 0);
    table.SetOffset(pair.m_fc);
    table.ReadDataEx(bytes.data(), 0, pair.m_lcb, true);
    // Offsets in this block count from the sheet's first byte, which is what the evenness of the
    // slots below refers to.
    Ref<MemoryInputStream> block = MemoryInputStream::Create(bytes.data(), pair.m_lcb);
    STSHI& header = *document.m_pSTSHI;
    const uint16_t size = MobileHelper::ReadUShortX(block.get());
    header.m_usSizeRead = size;
    const uint32_t p = block->GetOffset();
    // Tells whether the declared header has bytes left after its size word. With a size of 18 the
    // nine words up to ftcOther use it up: ftcBi is then taken as 0 and the per-style words and
    // both groups are skipped.
    auto left = [&] { return block->GetOffset() - p < size; };
    // A field that a shorter header does not reach becomes 0 and leaves the stream where it is.
    auto word = [&]() -> uint16_t { return left() ? MobileHelper::ReadUShortX(block.get()) : 0; };
    header.cstd = word();
    header.cbSTDBaseInFile = word();
    // Only the lowest bit carries the flag; the rest of the word is dropped.
    header.fStdStylenamesWritten = word() & 1;
    header.stiMaxWhenSaved = word();
    header.istdMaxFixedWhenSaved = word();
    header.nVerBuiltInNamesWhenSaved = word();
    header.ftcAsci = word();
    header.ftcFE = word();
    header.ftcOther = word();
    word(); // ftcBi
    if (left()) {
        word(); // cbLSD: each entry is taken as 4 bytes
        // Checked before the resize, so a large count in a short sheet raises an error instead of
        // reserving memory for words that are not there.
        if (4ull * header.stiMaxWhenSaved > block->GetBytesRemaining())
            EngineException::RaiseReadError();
        header.m_pGrflsdOrLocked.resize(header.stiMaxWhenSaved);
        for (uint32_t& value : header.m_pGrflsdOrLocked)
            value = MobileHelper::ReadUIntX(block.get());
    }
    // Reads one counted group of bytes. The count is stored as found, even if it is zero or
    // negative and no data follows; WriteStyleSheet later tests it to decide whether the groups
    // are written.
    auto group = [&](int32_t& count, std::vector<uint8_t>& data) {
        if (!left())
            return;
        count = static_cast<int32_t>(MobileHelper::ReadUIntX(block.get()));
        // A negative or oversized count holds no bytes.
        if (count <= 0)
            return;
        if (static_cast<uint32_t>(count) > block->GetBytesRemaining())
            EngineException::RaiseReadError();
        data.resize(static_cast<size_t>(count));
        block->ReadDataEx(data.data(), 0, static_cast<uint32_t>(count), true);
    };
    group(header.cbGrpPrl_grpprlChpStandard, header.grpprl_grpprlChpStandard);
    group(header.cbGrpPrl_grpprlPapStandard, header.grpprl_grpprlPapStandard);
    // The slots start where the STSHI's size says, whatever of it was read.
    if (block->GetOffset() - p < size) {
        // Header bytes beyond the fields known here are kept apart in m_pExtraData, and reading
        // them also brings the stream to the first slot.
        const uint32_t rest = size - (block->GetOffset() - p);
        if (rest > block->GetBytesRemaining())
            EngineException::RaiseReadError();
        header.m_pExtraData.resize(rest);
        block->ReadDataEx(header.m_pExtraData.data(), 0, rest, true);
    } else if (!block->SetOffset(p + size))
        EngineException::RaiseReadError();
    // An empty slot uses up an index too, since a style is named by its slot's position and not by
    // its rank among the filled ones.
    for (uint32_t istd = 0; istd < header.cstd; ++istd) {
        // Even offsets from the sheet's start: a sheet some writer put at an
        // odd position keeps its slots where that writer laid them.
        if ((block->GetOffset() & 1) && block->GetBytesRemaining())
            MobileHelper::ReadByteX(block.get());
        // No more slots than the bytes hold.
        if (block->GetBytesRemaining() < 2)
            break;
        if (!ReadSTD(*block, document, static_cast<uint16_t>(istd)))
            return false;
    }
    return true;
}

// Adds exactly one entry to m_pSTDs whenever it returns, null for an empty slot, so that an
// entry's index stays equal to its istd. A size that runs past the sheet raises before anything is
// added, which ends the reading of the sheet.
bool DocHelper::ReadSTD(BaseBinaryInputStream& stream, DOCDocument& document, uint16_t istd)
{
    const uint16_t n = MobileHelper::ReadUShortX(&stream);
    if (n == 0) {
        document.m_pSTDs.push_back(nullptr);
        return true;
    }
    if (n > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    // The slot is read inside its size: a definition smaller than its parts
    // fails rather than reading the next slot.
    std::vector<uint8_t> bytes(2 + n);
    // The size word is put back in front of the copy, so offsets inside it count from the slot's
    // start just as they do in WriteSTD.
    LittleEndian::StoreU16(bytes.data(), n);
    stream.ReadDataEx(bytes.data() + 2, 0, n, true);
    Ref<MemoryInputStream> slot = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    slot->SetOffset(2);
    // The 0 is only a placeholder; ReadSTDParts sets sti from the slot's first word.
    Ref<DOC_STD> std = DOC_STD::Create(istd, 0);
    // A slot smaller than its parts keeps the parts it holds.
    try {
        ReadSTDParts(*slot, *std, document.m_pSTSHI->cbSTDBaseInFile);
    } catch (const EngineException&) {
        // The error is counted here and goes no further, so one short slot does not stop the slots
        // after it from being read.
        ++document.m_ulDamagedStyles_;
    }
    // Reached after a failed read too: leaving the entry out would shift every later style to a
    // wrong index.
    document.m_pSTDs.push_back(std.get());
    return true;
}

// Expects the stream at offset 2, just behind the size word. Values go straight into the style as
// they are read, so whatever was set before an error is kept by ReadSTD. The masks and shifts
// mirror those in WriteSTD.
void DocHelper::ReadSTDParts(BaseBinaryInputStream& stream, DOC_STD& std, uint16_t fixed)
{
    BaseBinaryInputStream* slot = &stream;
    StdfBase& b = std.stdfBase;
    // The low 12 bits are sti and 0x2000 is the flag: 0x2041 gives sti 65 with fInvalHeight set.
    const uint16_t w1 = MobileHelper::ReadUShortX(slot);
    b.sti = w1 & 0x0FFF;
    b.fInvalHeight = w1 & 0x2000;
    // The low four bits are stk and the upper twelve istdBase: 0x00A2 is a style with stk 2 based
    // on slot 10. The next word splits cupx and istdNext in the same way.
    const uint16_t w2 = MobileHelper::ReadUShortX(slot);
    b.stk = w2 & 0x0F;
    b.istdBase = w2 >> 4;
    const uint16_t w3 = MobileHelper::ReadUShortX(slot);
    b.cupx = w3 & 0x0F;
    b.istdNext = w3 >> 4;
    b.bchUpe = MobileHelper::ReadUShortX(slot);
    b.grfstd.m_flags = MobileHelper::ReadUShortX(slot) & GRFSTD::kMask;
    // Slots with a shorter fixed part leave stdfPost2000 unset, and it is this absence that makes
    // WriteSTD put out the short form again.
    if (fixed >= StdfBase::kLength + StdfPost2000::kLength) {
        StdfPost2000 post;
        const uint16_t w4 = MobileHelper::ReadUShortX(slot);
        post.istdLink = w4 & 0x0FFF;
        post.fHasOriginalStyle = w4 & 0x1000;
        post.rsid = MobileHelper::ReadUIntX(slot);
        post.iPriority = MobileHelper::ReadUShortX(slot) >> 4;
        std.stdfPost2000 = post;
    }
    // A longer fixed part than this reader knows is skipped by its size.
    if (fixed > slot->GetOffset() - 2 && !slot->SetOffset(2 + fixed))
        EngineException::RaiseReadError();
    // A fixed part of odd size is followed by a pad byte: with 19 bytes it ends at offset 21, and
    // the name starts at 22.
    SkipToEven(*slot);
    const uint16_t cch = MobileHelper::ReadUShortX(slot);
    // Room is needed for the characters and the closing zero, 14 bytes for a name of six. The test
    // comes before the resize and the loop that fills the name.
    if (2u * cch + 2 > slot->GetBytesRemaining())
        EngineException::RaiseReadError();
    std.m_psName.resize(cch);
    for (char16_t& c : std.m_psName)
        c = MobileHelper::ReadUShortX(slot);
    // Steps over the word that closes the name; its value is not looked at.
    MobileHelper::ReadUShortX(slot);
    // Depends on stk having been read above, as GetUPXKinds chooses by it. cupx is kept but does
    // not steer the loop.
    for (int kind : std.GetUPXKinds()) {
        SkipToEven(*slot);
        // A slot may end before all its UPXs; the remaining ones stay null, which is no error.
        if (!slot->GetBytesRemaining())
            break;
        Ref<UPX> upx = UPX::init();
        upx->Read(*slot, kind);
        std.SetUPX(kind, std::move(upx));
    }
    // Whatever follows the last UPX is kept as bytes, and WriteSTD puts it back in the same place.
    if (const uint32_t rest = slot->GetBytesRemaining()) {
        std.m_pExtraData.resize(rest);
        slot->ReadDataEx(std.m_pExtraData.data(), 0, rest, true);
    }
}

// Writes one slot: its size word, the fixed part, the name, the UPXs and the extra bytes. A null
// style becomes a lone zero size, the empty slot that ReadSTD turns back into null. The style
// itself is changed on the way, as its bchUpe takes the computed size.
bool DocHelper::WriteSTD(BaseBinaryOutputStream& stream, DOC_STD* std, std::string* reason)
{
    if (!std)
        return MobileHelper::WriteUShort(&stream, 0);
    const uint32_t d = std->GetDefinitionLength();
    // Tested before the first byte goes out, so a style that is too large leaves the stream as it
    // was.
    if (d > DOC_STD::kMaxDefinition) {
        // Only an empty reason is filled, so an earlier message is not overwritten.
        if (reason && reason->empty())
            *reason = "the style \"" + std::string(std->m_psName.begin(), std->m_psName.end())
                + "\" is too large for its slot";
        return false;
    }
    // The slot's start, size word included; the padding and the final length are all measured from
    // it.
    const uint32_t a = stream.GetPosition();
    // bchUpe always says the slot's size.
    std->stdfBase.bchUpe = static_cast<uint16_t>(d);
    const StdfBase& b = std->stdfBase;
    BaseBinaryOutputStream* s = &stream;
    // The chain stops at the first failed write. Here stk 3 based on slot 11 is packed as 3 | 11
    // << 4, which is 0x00B3.
    bool ok = MobileHelper::WriteUShort(s, static_cast<uint16_t>(d))
        && MobileHelper::WriteUShort(s, static_cast<uint16_t>((b.sti & 0x0FFF) | (b.fInvalHeight ? 0x2000 : 0)))
        && MobileHelper::WriteUShort(s, static_cast<uint16_t>((b.stk & 0x0F) | (b.istdBase << 4)))
        && MobileHelper::WriteUShort(s, static_cast<uint16_t>((b.cupx & 0x0F) | (b.istdNext << 4)))
        && MobileHelper::WriteUShort(s, static_cast<uint16_t>(d))
        && MobileHelper::WriteUShort(s, b.grfstd.m_flags & GRFSTD::kMask);
    // Written whenever the style has it, without a look at cbSTDBaseInFile. Whoever adds a style
    // must give it the fixed part the header announces, or readers would look for the name in the
    // wrong place.
    if (ok && std->stdfPost2000) {
        const StdfPost2000& post = *std->stdfPost2000;
        ok = MobileHelper::WriteUShort(
                 s, static_cast<uint16_t>((post.istdLink & 0x0FFF) | (post.fHasOriginalStyle ? 0x1000 : 0)))
            && MobileHelper::WriteUInt(s, post.rsid)
            && MobileHelper::WriteUShort(s, static_cast<uint16_t>(post.iPriority << 4));
    }
    ok = ok && PadToEven(stream, a) && MobileHelper::WriteUShort(s, static_cast<uint16_t>(std->m_psName.size()));
    for (char16_t c : std->m_psName)
        ok = ok && MobileHelper::WriteUShort(s, c);
    ok = ok && MobileHelper::WriteUShort(s, 0);
    // A missing UPX leaves only its pad behind, exactly as GetDefinitionLength counted it.
    for (int kind : std->GetUPXKinds()) {
        ok = ok && PadToEven(stream, a);
        if (const UPX* upx = std->GetUPX(kind))
            ok = ok && upx->Write(stream, kind);
    }
    if (ok && !std->m_pExtraData.empty())
        ok = MobileHelper::WriteData(s, std->m_pExtraData.data(), 0, static_cast<uint32_t>(std->m_pExtraData.size()));
    // Fills the slot up to its announced size. Readers find the next slot by that size, so a byte
    // too few here would displace all the slots that follow.
    if (ok && stream.GetPosition() < a + 2 + d)
        ok = stream.Pad(a + 2 + d - stream.GetPosition());
    return ok;
}

// Puts the sheet at the next even position of the table stream and notes its place in the FIB. The
// header goes first, then each entry of m_pSTDs in order, null ones included.
bool DocHelper::WriteStyleSheet(DOCDocument& document, BaseBinaryOutputStream& table, std::string* reason)
{
    // With an even start, an even position in the table stream is also an even offset within the
    // sheet, which the padding between the slots below relies on.
    if ((table.GetPosition() & 1) && !MobileHelper::WriteByte(&table, 0))
        return false;
    FIB& fib = *document.m_pFIB;
    const uint32_t start = table.GetPosition();
    // Both pairs are pointed at the same bytes, so the sheet is written once and found through
    // either.
    fib.GetPair(FIB::kStshf).m_fc = start;
    fib.GetPair(0).m_fc = start;
    const STSHI& h = *document.m_pSTSHI;
    // Once one group has a positive count both are written, since a reader expects them one after
    // the other; the second may then be just a zero count.
    const bool standard = h.cbGrpPrl_grpprlChpStandard > 0 || h.cbGrpPrl_grpprlPapStandard > 0;
    // The 22 bytes are the eleven words written below, and the 8 are the two group counts. With
    // stiMaxWhenSaved at 156 and no groups this gives 4 * 156 + 22 = 646.
    const uint32_t size = 4u * h.stiMaxWhenSaved + 22
        + (standard ? 8 + h.grpprl_grpprlChpStandard.size() + h.grpprl_grpprlPapStandard.size() : 0);
    BaseBinaryOutputStream* s = &table;
    // The header's size has only 16 bits to go into; a larger one fails before anything of the
    // sheet is written.
    bool ok = size <= 0xFFFF && MobileHelper::WriteUShort(s, static_cast<uint16_t>(size));
    // The last two values stand where the reader takes ftcBi and cbLSD; the 4 agrees with the
    // four-byte words that follow.
    for (uint16_t value : { h.cstd, h.cbSTDBaseInFile, static_cast<uint16_t>(h.fStdStylenamesWritten ? 1 : 0),
             h.stiMaxWhenSaved, h.istdMaxFixedWhenSaved, h.nVerBuiltInNamesWhenSaved, h.ftcAsci, h.ftcFE, h.ftcOther,
             uint16_t { 0 }, uint16_t { 4 } })
        ok = ok && MobileHelper::WriteUShort(s, value);
    // Writes stiMaxWhenSaved words however many are held, with zeros for the rest, because the
    // size above has already counted them.
    for (uint32_t i = 0; i < h.stiMaxWhenSaved; ++i)
        ok = ok && MobileHelper::WriteUInt(s, i < h.m_pGrflsdOrLocked.size() ? h.m_pGrflsdOrLocked[i] : 0);
    if (standard) {
        for (const std::vector<uint8_t>* data : { &h.grpprl_grpprlChpStandard, &h.grpprl_grpprlPapStandard }) {
            // The count comes from the bytes actually held, not from the count field of the
            // header.
            ok = ok && MobileHelper::WriteUInt(s, static_cast<uint32_t>(data->size()))
                && (data->empty() || MobileHelper::WriteData(s, data->data(), 0, static_cast<uint32_t>(data->size())));
        }
    }
    // cstd went out above as it stood, so it has to equal the number of entries before this method
    // is called.
    for (const RefPtr<DOC_STD>& std : document.m_pSTDs) {
        if (!ok)
            break;
        ok = ((table.GetPosition() & 1) == 0 || MobileHelper::WriteByte(s, 0)) && WriteSTD(table, std.get(), reason);
    }
    // The length is noted even after a failed write; only the return value tells the caller that
    // the sheet is incomplete.
    const uint32_t lcb = table.GetPosition() - start;
    fib.GetPair(FIB::kStshf).m_lcb = lcb;
    fib.GetPair(0).m_lcb = lcb;
    return ok;
}

// ---- The new document's sheet ----

namespace {

// Appends a style at the end of the sheet and returns the same object, so callers add the UPXs to
// the entry already in place. The bchUpe passed in lasts only until WriteSTD replaces it with the
// computed size.
Ref<DOC_STD> NewEntry(DOCDocument& document, const char16_t* name, uint16_t sti, uint16_t stk, uint16_t istdBase,
    uint16_t cupx, uint16_t bchUpe, uint16_t flags, uint32_t rsid)
{
    Ref<DOC_STD> std = DOC_STD::Create(static_cast<uint16_t>(document.m_pSTDs.size()), sti);
    std->stdfBase.stk = stk;
    std->stdfBase.istdBase = istdBase;
    std->stdfBase.cupx = cupx;
    // Taken before the entry is appended, so the style names itself as its follower.
    std->stdfBase.istdNext = static_cast<uint16_t>(document.m_pSTDs.size());
    std->stdfBase.bchUpe = bchUpe;
    std->stdfBase.grfstd.m_flags = flags;
    // Every entry made here has the long fixed part, which fits the 18 bytes that SetupStyleSheet
    // announces.
    StdfPost2000 post;
    post.rsid = rsid;
    std->stdfPost2000 = post;
    std->m_psName = name;
    document.m_pSTDs.push_back(std.get());
    return std;
}

Ref<UPX> NewUPX(uint16_t istd, std::initializer_list<Ref<SPRM>> sprms)
{
    Ref<UPX> upx = UPX::init();
    upx->m_usParaISTD = istd;
    for (const Ref<SPRM>& sprm : sprms)
        upx->m_sprms.push_back(sprm);
    return upx;
}

Ref<SPRM> Bytes(uint16_t opcode, std::vector<uint8_t> operand)
{
    return SPRM::initWithData(opcode, operand.data(), static_cast<uint32_t>(operand.size()));
}

constexpr uint16_t kLids = GRFSTD::f97LidsSet | GRFSTD::fCopyLang;

} // namespace

// Returns the index of the first font whose name matches, treating only the letters a to z alike
// in both cases. 0xFFFF means none was found, and the search stops short of that index so the two
// cannot be confused.
uint16_t DocHelper::FindFontNoCase(const DOCDocument& document, std::u16string_view name)
{
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
    for (size_t i = 0; i < document.m_pFontNames_.size() && i < 0xFFFF; ++i) {
        const std::u16string& entry = document.m_pFontNames_[i];
        // The lengths are compared first because std::equal takes its range from the entry alone
        // and would otherwise run past a shorter name.
        if (entry.size() == name.size()
            && std::equal(
                entry.begin(), entry.end(), name.begin(), [&](char16_t a, char16_t b) { return fold(a) == fold(b); }))
            return static_cast<uint16_t>(i);
    }
    return 0xFFFF;
}

// Holds an index free, so that the styles added after it land in the slots others refer to.
void DocHelper::AddEmptyStyleSheetEntry(DOCDocument& document)
{
    document.m_pSTDs.push_back(nullptr);
}

void DocHelper::AddNormalStyleSheetEntry(DOCDocument& document)
{
    Ref<DOC_STD> std = NewEntry(document, u"Normal", 0, 1, DOC_STD::kNoStyle, 2, 64, kLids | GRFSTD::fInternalUse, 0);
    // The index is looked up at once, so the font names must be in the document before this style
    // is added.
    const uint16_t font = FindFontNoCase(document, u"Helvetica");
    std->m_pParagraphUPX = NewUPX(0, {});
    std->m_pCharacterUPX = NewUPX(0,
        { SPRM::initWithWord(0x4A43, 22), SPRM::initWithWord(0x485F, 0x401), SPRM::initWithWord(0x4A61, 24),
            SPRM::initWithWord(0x486D, 0x809), SPRM::initWithWord(0x4873, 0x809), SPRM::initWithWord(0x4874, 0x809),
            SPRM::initWithWord(0x4A4F, font), SPRM::initWithWord(0x4A51, font) });
}

void DocHelper::AddDefaultParagraphFontStyleSheetEntry(DOCDocument& document)
{
    Ref<DOC_STD> std = NewEntry(document, u"Default Paragraph Font", 65, 2, DOC_STD::kNoStyle, 1, 68,
        kLids | GRFSTD::fSemiHidden | GRFSTD::fInternalUse, 0);
    std->m_pCharacterUPX = NewUPX(0, {});
}

void DocHelper::AddTableNormalStyleSheetEntry(DOCDocument& document)
{
    Ref<DOC_STD> std = NewEntry(document, u"Table Normal", 105, 3, DOC_STD::kNoStyle, 3, 82,
        kLids | GRFSTD::fSemiHidden | GRFSTD::fInternalUse, 0);
    std->m_pTableUPX = NewUPX(0,
        { Bytes(0xF617, { 3, 0, 0 }), Bytes(0xD634, { 0, 1, 10, 3, 108, 0 }), Bytes(0xD634, { 0, 1, 5, 3, 0, 0 }),
            Bytes(0xF661, { 3, 0, 0 }) });
    // 11 is this style's own slot in the order SetupStyleSheet adds them.
    std->m_pParagraphUPX = NewUPX(11, {});
    std->m_pCharacterUPX = NewUPX(0, {});
}

void DocHelper::AddNoListStyleSheetEntry(DOCDocument& document)
{
    Ref<DOC_STD> std = NewEntry(
        document, u"No List", 107, 4, DOC_STD::kNoStyle, 1, 40, GRFSTD::fSemiHidden | GRFSTD::fInternalUse, 0);
    std->m_pParagraphUPX = NewUPX(0, {});
}

void DocHelper::AddTableGridStyleSheetEntry(DOCDocument& document)
{
    // Based on slot 11, which is Table Normal only as long as SetupStyleSheet keeps its order; the
    // 15 further down is this style's own slot.
    Ref<DOC_STD> std = NewEntry(document, u"Table Grid", 154, 3, 11, 3, 106, kLids | GRFSTD::fInternalUse, 15497161);
    std::vector<uint8_t> borders;
    // Six equal borders of eight bytes make an operand of 48 bytes.
    for (int i = 0; i < 6; ++i)
        borders.insert(borders.end(), { 0, 0, 0, 0xFF, 4, 1, 0, 0 });
    std->m_pTableUPX = NewUPX(0, { SPRM::initWithWord(0x563A, 15), Bytes(0xD613, borders) });
    std->m_pParagraphUPX = NewUPX(15, {});
    std->m_pCharacterUPX = NewUPX(0, {});
}

void DocHelper::AddHyperlinkStyleSheetEntry(DOCDocument& document)
{
    // Based on slot 10, the Default Paragraph Font. With stk 2 only the character UPX is written;
    // the other two stay in memory, where Match still compares them.
    Ref<DOC_STD> std = NewEntry(document, u"Hyperlink", 85, 2, 10, 1, 54, kLids, 10772888);
    std->m_pTableUPX = NewUPX(0, {});
    std->m_pParagraphUPX = NewUPX(0, {});
    std->m_pCharacterUPX = NewUPX(
        0, { SPRM::initWithByte(0x2A3E, 1), SPRM::initWithByte(0x2A42, 2), SPRM::initWithDWord(0x6870, 0xFF0000) });
}

void DocHelper::AddBulletListStyleSheetEntry(DOCDocument& document)
{
    Ref<DOC_STD> std = NewEntry(document, u"Li", 4094, 1, 0, 2, 46, 0, 0);
    std->m_pParagraphUPX = NewUPX(0,
        { SPRM::initWithWord(0xA413, 0), SPRM::initWithByte(0x245B, 0), SPRM::initWithWord(0xA414, 0),
            SPRM::initWithByte(0x245C, 0) });
    std->m_pCharacterUPX = NewUPX(0, {});
}

// Appends a style with the given properties and returns its index. An stk other than 1 gets a cupx
// of 1 and only the character UPX, and the paragraph list is then not used.
uint16_t DocHelper::AddUserStyleSheetEntry(DOCDocument& document, const std::u16string& name, uint16_t stk,
    uint16_t istdBase, SPRMList paragraph, SPRMList character)
{
    const bool paragraphStyle = stk == 1;
    Ref<DOC_STD> std = NewEntry(document, u"", 0x0FFE, stk, istdBase, paragraphStyle ? 2 : 1, 0, kLids, 0);
    std->m_psName = name;
    const uint16_t istd = std->GetIstd();
    if (paragraphStyle) {
        std->m_pParagraphUPX = NewUPX(istd, {});
        std->m_pParagraphUPX->m_sprms = std::move(paragraph);
    }
    std->m_pCharacterUPX = NewUPX(0, {});
    std->m_pCharacterUPX->m_sprms = std::move(character);
    // Keeps the header's count equal to the slots, as WriteStyleSheet writes it unchanged.
    document.m_pSTSHI->cstd = static_cast<uint16_t>(document.m_pSTDs.size());
    return istd;
}

// Takes the free heading slot or appends a new one, and returns the index. On kNoStyle the
// document is unchanged, because the typed slots and the count are touched only after the kept
// bytes have accepted the style.
uint16_t DocHelper::AddParagraphStyleSheetEntry(DOCDocument& document, const std::u16string& name)
{
    // Every slot is written with the fixed part this writer knows: a sheet
    // whose slots say another size would be misread.
    const uint16_t fixed = document.m_pSTSHI->cbSTDBaseInFile;
    const bool post2000 = fixed == StdfBase::kLength + StdfPost2000::kLength;
    if (!post2000 && fixed != StdfBase::kLength)
        return DOC_STD::kNoStyle;
    auto& slots = document.m_pSTDs;
    // The headings keep their built-in identifiers in their own slots, as
    // readers look them up by these.
    uint16_t istd = DOC_STD::kNoStyle;
    uint16_t sti = DOC_STD::kUserStyle;
    const std::u16string folded = Unicode::FoldCase(name);
    // "Heading 3" in any case gives level 3 and so asks for slot 3 with sti 3. "Heading 10" has
    // ten characters and is treated like any other name.
    if (folded.size() == 9 && folded.compare(0, 8, u"heading ") == 0 && folded[8] >= u'1' && folded[8] <= u'9') {
        const uint16_t level = static_cast<uint16_t>(folded[8] - u'0');
        // The slot must exist and be empty. If it is taken or the sheet is too short, the style is
        // appended with the user identifier instead.
        if (level < slots.size() && !slots[level]) {
            istd = level;
            sti = level;
        }
    }
    if (istd == DOC_STD::kNoStyle) {
        // istdBase and istdNext hold 12 bits, kNoStyle among them.
        if (slots.size() >= DOC_STD::kUserStyle)
            return DOC_STD::kNoStyle;
        istd = static_cast<uint16_t>(slots.size());
    }
    const bool appended = istd == slots.size();
    Ref<DOC_STD> std = DOC_STD::Create(istd, sti);
    std->stdfBase.stk = 1;
    // Based on Normal: the paragraphs keep the look the model shows them
    // with, which their runs take from it.
    std->stdfBase.istdBase = !slots.empty() && slots[0] && slots[0]->stdfBase.stk == 1 ? 0 : DOC_STD::kNoStyle;
    std->stdfBase.cupx = 2;
    std->stdfBase.istdNext = istd;
    std->stdfBase.grfstd.m_flags = kLids;
    if (post2000)
        std->stdfPost2000 = StdfPost2000 {};
    std->m_psName = name;
    std->m_pParagraphUPX = NewUPX(istd, {});
    std->m_pCharacterUPX = NewUPX(0, {});
    // A sheet kept as its bytes takes the slot in them; the others are
    // written from their slots.
    GenericUnknown* sheet
        = FIB::kStshf < document.m_pRawBlocks.size() ? document.m_pRawBlocks[FIB::kStshf].get() : nullptr;
    // Must run before the list grows, as it is given the old count and the old number of slots to
    // compare.
    if (sheet && !SpliceStyleSheetSlot(*sheet, document.m_pSTSHI->cstd, slots.size(), istd, *std))
        return DOC_STD::kNoStyle;
    // Adding the empty entry first lets the assignment below serve both an appended slot and a
    // reused one.
    if (appended)
        slots.push_back(nullptr);
    slots[istd] = std.get();
    document.m_pSTSHI->cstd = static_cast<uint16_t>(slots.size());
    return istd;
}

// Puts one style into a sheet kept as bytes, either in place of an empty slot or behind the last
// one when istd equals cstd. The result is built in a separate buffer, so a false return leaves
// the sheet as it was.
bool DocHelper::SpliceStyleSheetSlot(
    GenericUnknown& sheet, uint16_t cstd, size_t slotsRead, uint16_t istd, DOC_STD& std)
{
    std::vector<uint8_t>& bytes = sheet.m_pData;
    // Only a sheet whose slots were all read is walked: its bytes then
    // say every slot's place.
    if (slotsRead != cstd || istd > cstd || bytes.size() < 4 || bytes.size() != sheet.m_ulDataLength)
        return false;
    // The first slot follows the size word and the header it measures: a header of 646 bytes puts
    // it at 648.
    size_t at = 2 + static_cast<size_t>(LittleEndian::LoadU16(bytes.data()));
    size_t place = 0, replaced = 0;
    // Runs one step past the last slot, where no size is read any more; that step finds the place
    // for an appended slot.
    for (uint32_t slot = 0; slot <= cstd; ++slot) {
        // Slots start at even offsets from the sheet's start.
        if (at & 1)
            ++at;
        if (slot == istd)
            place = at;
        if (slot == cstd)
            break;
        if (at + 2 > bytes.size())
            return false;
        const size_t n = LittleEndian::LoadU16(bytes.data() + at);
        if (slot == istd) {
            // Only an empty slot is taken.
            if (n != 0)
                return false;
            // The zero size word is all an empty slot consists of, so two bytes make way for the
            // new one.
            replaced = 2;
        }
        // Goes on to the next slot by its size; one that runs past the end means the bytes cannot
        // be trusted to show where the slots lie.
        at += 2 + n;
        if (at > bytes.size())
            return false;
    }
    if (place > bytes.size())
        return false;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(128);
    if (!WriteSTD(*out, &std, nullptr))
        return false;
    uint32_t count = 0;
    const uint8_t* written = out->GetBytes(&count);
    std::vector<uint8_t> chunk(written, written + count);
    // An odd slot leaves the next one's pad byte here.
    if (chunk.size() & 1)
        chunk.push_back(0);
    // The sheet's end may be odd: the new last slot starts even.
    std::vector<uint8_t> spliced(bytes.begin(), bytes.begin() + std::min(place, bytes.size()));
    spliced.resize(place, 0);
    spliced.insert(spliced.end(), chunk.begin(), chunk.end());
    // The later slots are copied unchanged. The chunk has an even length and replaces two bytes,
    // so they move by an even distance and keep their even offsets.
    if (place + replaced < bytes.size())
        spliced.insert(spliced.end(), bytes.begin() + place + replaced, bytes.end());
    if (spliced.size() > UINT32_MAX)
        return false;
    // Filling an empty slot leaves the count alone; only an appended one raises it. The count is
    // the word right behind the header's size, at offset 2.
    const uint16_t count16 = static_cast<uint16_t>(istd == cstd ? cstd + 1 : cstd);
    LittleEndian::StoreU16(spliced.data() + 2, count16);
    bytes = std::move(spliced);
    // Kept equal to the buffer's size, which the next call checks before it walks the sheet.
    sheet.m_ulDataLength = static_cast<uint32_t>(bytes.size());
    return true;
}

// Builds the sheet of a new document. The order of the calls is what gives the styles their
// indexes, and several of them name each other by index, so a call must not be moved, added or
// dropped without adjusting these.
void DocHelper::SetupStyleSheet(DOCDocument& document)
{
    Ref<STSHI> header = STSHI::Create();
    header->cbSTDBaseInFile = 18;
    header->fStdStylenamesWritten = true;
    header->stiMaxWhenSaved = 156;
    header->istdMaxFixedWhenSaved = 15;
    header->nVerBuiltInNamesWhenSaved = 4;
    header->ftcAsci = header->ftcFE = header->ftcOther = 11;
    // One word for each of the 156 that stiMaxWhenSaved announces.
    header->m_pGrflsdOrLocked.assign(156, 0);
    document.m_pSTSHI = header;
    document.m_pSTDs.clear();
    AddNormalStyleSheetEntry(document);
    // Slots 1 to 9 stay empty until AddParagraphStyleSheetEntry fills them with headings; the next
    // style thereby lands in slot 10.
    for (int i = 0; i < 9; ++i)
        AddEmptyStyleSheetEntry(document);
    AddDefaultParagraphFontStyleSheetEntry(document);
    AddTableNormalStyleSheetEntry(document);
    AddNoListStyleSheetEntry(document);
    // Slots 13 and 14 stay empty, which brings Table Grid to 15 and Hyperlink to 16.
    AddEmptyStyleSheetEntry(document);
    AddEmptyStyleSheetEntry(document);
    AddTableGridStyleSheetEntry(document);
    AddHyperlinkStyleSheetEntry(document);
    // Slots 17 to 29 stay empty, so the last style is number 30 and the count below becomes 31.
    for (int i = 0; i < 13; ++i)
        AddEmptyStyleSheetEntry(document);
    AddBulletListStyleSheetEntry(document);
    header->cstd = static_cast<uint16_t>(document.m_pSTDs.size());
}

} // namespace kelmo
