#include "Engine/DOC/DOCPlainText.h"

#include "Engine/Base/CompoundFile/CompoundFileStreamReader.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/FIB.h"
#include "Engine/DOC/FKP.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace kelmo {

namespace {

// The most bytes a FIB of any version takes (its pairs to 2007's and the
// new-version fields), read ahead of it.
constexpr uint32_t kFIBReadAhead = 4096;
// Text read at once.
constexpr uint32_t kTextChunk = 1u << 16;
constexpr uint32_t kPageSize = FKP::kPageSize;
constexpr uint32_t kMaxPageNumber = 0x3FFFFF;

constexpr uint16_t sprmCFRMarkDel = 0x0800;
constexpr uint16_t sprmCFRMarkIns = 0x0801;
constexpr uint16_t sprmCPropRMark = 0xCA57;
constexpr uint16_t sprmCPropRMark90 = 0xCA89;
constexpr uint16_t sprmPFInnerTableCell = 0x244B;
constexpr uint16_t sprmPPropRMark = 0xC63F;

struct Piece {
    uint32_t fc;
    uint32_t count;
    bool compressed;
};

// The parts of the file both passes read.
struct Layout {
    CompoundFileStreamReader main;
    std::vector<Piece> pieces;
    // Characters of the main story the pieces give.
    uint64_t storyLength = 0;
};

RefPtr<CompoundFileStream> StreamNamed(CompoundFile& file, const char16_t* name)
{
    Ref<String> path = String::Create(name);
    return DynamicCast<CompoundFileStream>(file.FindCompoundFileObject(path.get()));
}

// The bytes [fc, fc + lcb) of a stream, false unless they all lie in it.
bool ReadRange(CompoundFileStreamReader& stream, uint32_t fc, uint32_t lcb, std::vector<uint8_t>& bytes)
{
    if (fc > stream.GetLength() || lcb > stream.GetLength() - fc)
        return false;
    bytes.resize(lcb);
    return stream.Read(fc, bytes.data(), lcb);
}

bool ByteOperand(const PX& px, uint16_t opcode)
{
    const SPRM* sprm = px.FindSPRM(opcode);
    return sprm && (sprm->m_cbParam & 0xFF);
}

// Character runs whose text the model shows otherwise, or beside which it
// keeps a tracked change.
bool PlainCharacters(const PX& px)
{
    const SPRM* special = px.FindSPRM(SPRM::sprmCFSpec);
    if (special && special->m_usParamSize == 1 && special->m_cbParam == 1)
        return false;
    return !px.FindSPRM(SPRM::sprmCSymbol) && !ByteOperand(px, sprmCFRMarkDel) && !ByteOperand(px, sprmCFRMarkIns)
        && !px.FindSPRM(sprmCPropRMark) && !px.FindSPRM(sprmCPropRMark90);
}

// Paragraphs the model places in a table, or with a tracked change.
bool PlainParagraph(const PX& px)
{
    return !ByteOperand(px, SPRM::sprmPFInTable) && !px.FindSPRM(SPRM::sprmPItap) && !ByteOperand(px, SPRM::sprmPFTtp)
        && !ByteOperand(px, SPRM::sprmPFInnerTtp) && !ByteOperand(px, sprmPFInnerTableCell)
        && !px.FindSPRM(sprmPPropRMark);
}

// Every formatting page a bin table names, read as the record reader
// reads it (a page it would refuse is no plain file), each run's
// modifiers checked by plain.
bool PlainPages(CompoundFileStreamReader& main, CompoundFileStreamReader& table, const FC_LCB& pair, bool paragraphs)
{
    if (pair.m_lcb == 0)
        return true;
    if (pair.m_fc > table.GetLength() || pair.m_lcb > table.GetLength() - pair.m_fc)
        return false;
    if (pair.m_lcb < 12)
        return true;
    const uint32_t n = (pair.m_lcb - 4) / 8;
    std::vector<uint8_t> numbers;
    if (!ReadRange(table, pair.m_fc + 4 * (n + 1), 4 * n, numbers))
        return false;
    std::array<uint8_t, kPageSize> page;
    for (uint32_t k = 0; k < n; ++k) {
        const uint32_t pn = LittleEndian::LoadU32(numbers.data() + 4 * k) & kMaxPageNumber;
        if ((static_cast<uint64_t>(pn) + 1) * kPageSize > main.GetLength()
            || !main.Read(uint64_t(pn) * kPageSize, page.data(), kPageSize))
            return false;
        Ref<MemoryInputStream> stream = MemoryInputStream::Create(page.data(), kPageSize);
        // A huge paragraph's modifiers lie in the Data stream, not read
        // here: its page fails, and the model reads the file.
        RefPtr<FKP> fkp;
        if (paragraphs)
            fkp = PAPX_FKP::init(0, 0);
        else
            fkp = CHPX_FKP::init(0, 0);
        if (!fkp->Read(*stream, {}))
            return false;
        for (const Ref<PX>& px : fkp->m_pPXs) {
            if (!(paragraphs ? PlainParagraph(*px) : PlainCharacters(*px)))
                return false;
        }
    }
    return true;
}

// The piece table, checked as the record reader checks it before it reads
// the text: CPs that ascend, and text inside the stream after the FIB.
bool ReadPieces(CompoundFileStreamReader& table, const FC_LCB& clx, uint32_t fibLength, Layout& layout)
{
    if (clx.m_lcb == 0)
        return true;
    if (clx.m_fc > table.GetLength() || clx.m_lcb > table.GetLength() - clx.m_fc)
        return false;
    std::vector<uint8_t> bytes;
    if (!ReadRange(table, clx.m_fc, clx.m_lcb, bytes))
        return false;
    size_t at = 0;
    // Property lists of complex pieces: a piece naming one is no plain
    // piece, so they are only passed over.
    while (at < bytes.size() && bytes[at] == 0x01) {
        if (bytes.size() - at < 3)
            return false;
        at += 3 + LittleEndian::LoadU16(bytes.data() + at + 1);
    }
    if (at > bytes.size() || bytes.size() - at < 5)
        return false;
    const uint32_t lcb = LittleEndian::LoadU32(bytes.data() + at + 1);
    at += 5;
    if (lcb > bytes.size() - at)
        return false;
    if (lcb < 4)
        return true;
    const uint32_t count = (lcb - 4) / 12;
    const uint8_t* cps = bytes.data() + at;
    const uint8_t* pcds = cps + 4 * (static_cast<size_t>(count) + 1);
    const uint64_t streamLength = layout.main.GetLength();
    layout.pieces.reserve(count);
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t from = LittleEndian::LoadU32(cps + 4 * i);
        const uint32_t to = LittleEndian::LoadU32(cps + 4 * (i + 1));
        const uint32_t value = LittleEndian::LoadU32(pcds + 8 * i + 2);
        const uint16_t prm = LittleEndian::LoadU16(pcds + 8 * i + 6);
        if (to < from || prm != 0)
            return false;
        const bool compressed = (value & 0x40000000) != 0;
        const uint32_t fc = compressed ? (value & 0x3FFFFFFF) >> 1 : value & 0x3FFFFFFF;
        const uint64_t units = static_cast<uint64_t>(to - from) * (compressed ? 1 : 2);
        if (fc < fibLength || fc + units > streamLength)
            return false;
        total += to - from;
        // A piece that goes on where the one before ends reads with it.
        if (!layout.pieces.empty()) {
            Piece& last = layout.pieces.back();
            const uint64_t end = last.fc + static_cast<uint64_t>(last.count) * (last.compressed ? 1 : 2);
            if (last.compressed == compressed && end == fc && uint64_t(last.count) + (to - from) <= UINT32_MAX) {
                last.count += to - from;
                continue;
            }
        }
        layout.pieces.push_back({ fc, to - from, compressed });
    }
    return total <= std::min<uint64_t>(streamLength, 0x7FFFFFFE);
}

// The UTF-16 unit of each byte of a compressed piece.
const std::array<char16_t, 256>& CompressedCharacters()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> made {};
        for (uint32_t b = 0; b < 256; ++b)
            made[b] = DOCDocument::CharacterOfCompressedByte(static_cast<uint8_t>(b));
        return made;
    }();
    return table;
}

// The main story's characters in order, a chunk at a time, each handed to
// take as a run of UTF-16 units; false when the input fails.
template <typename Take> bool ForEachChunk(Layout& layout, const Take& take)
{
    const std::array<char16_t, 256>& compressed = CompressedCharacters();
    std::vector<uint8_t> bytes(kTextChunk);
    std::u16string units;
    units.reserve(kTextChunk);
    uint64_t left = layout.storyLength;
    for (const Piece& piece : layout.pieces) {
        if (!left)
            break;
        uint64_t count = std::min<uint64_t>(piece.count, left);
        left -= count;
        uint64_t fc = piece.fc;
        const uint32_t width = piece.compressed ? 1 : 2;
        while (count) {
            const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, kTextChunk / width));
            if (!layout.main.Read(fc, bytes.data(), n * width))
                return false;
            units.resize(n);
            if (piece.compressed) {
                for (uint32_t i = 0; i < n; ++i)
                    units[i] = compressed[bytes[i]];
            } else {
                for (uint32_t i = 0; i < n; ++i)
                    units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
            }
            take(std::u16string_view(units));
            fc += uint64_t(n) * width;
            count -= n;
        }
    }
    return true;
}

// The controls the model reads as text (tab, line breaks, hyphens) or
// leaves out with nothing else made of them, and the paragraph mark.
constexpr uint32_t kPlainControls = 1u << 9 | 1u << 11 | 1u << 13 | 1u << 14 | 1u << 30 | 1u << 31;

// A character the model reads as text (or leaves out) with nothing else
// made of it.
inline bool PlainCharacter(char16_t c)
{
    return c >= 0x20 || ((kPlainControls >> c) & 1);
}

DOCPlainText::Outcome ReadPlain(CompoundFile& file, const std::function<void(std::u16string_view)>& each)
{
    using Outcome = DOCPlainText::Outcome;
    RefPtr<CompoundFileStream> mainStream = StreamNamed(file, u"\\WordDocument");
    Layout layout;
    if (!mainStream || !layout.main.Open(file, *mainStream))
        return Outcome::NotPlain;
    // The FIB, read as the record reader reads it.
    std::vector<uint8_t> head(std::min(layout.main.GetLength(), kFIBReadAhead));
    if (head.size() < 32 || !layout.main.Read(0, head.data(), static_cast<uint32_t>(head.size())))
        return Outcome::NotPlain;
    Ref<FIB> fib = FIB::init();
    Ref<MemoryInputStream> fibStream = MemoryInputStream::Create(head.data(), static_cast<uint32_t>(head.size()));
    fib->ReadFibBase(*fibStream);
    if (fib->m_nFibVer < FIB::kFirstReadVersion || fib->fEncrypted)
        return Outcome::NotPlain;
    fib->ReadRest(*fibStream);
    const uint32_t fibLength = fibStream->GetOffset();
    // Another story, a drawing, or a stream the model reads besides.
    if (fib->ccpFtn || fib->ccpHdd || fib->ccpAtn || fib->ccpEdn || fib->ccpTxbx || fib->ccpHdrTxbx)
        return Outcome::NotPlain;
    if (fib->GetPairCount() <= FIB::kDggInfo || fib->GetPair(FIB::kDggInfo).m_lcb != 0)
        return Outcome::NotPlain;
    RefPtr<CompoundFileStream> tableStream = StreamNamed(file, fib->fWhichTblStm ? u"\\1Table" : u"\\0Table");
    CompoundFileStreamReader table;
    if (!tableStream || !table.Open(file, *tableStream))
        return Outcome::NotPlain;
    if (!ReadPieces(table, fib->GetPair(FIB::kClx), fibLength, layout))
        return Outcome::NotPlain;
    uint64_t fullLength = 0;
    for (const Piece& piece : layout.pieces)
        fullLength += piece.count;
    layout.storyLength = std::min<uint64_t>(fib->ccpText, fullLength);
    if (!PlainPages(layout.main, table, fib->GetPair(FIB::kPlcfbteChpx), false)
        || !PlainPages(layout.main, table, fib->GetPair(FIB::kPlcfbtePapx), true))
        return Outcome::NotPlain;
    // First pass: every character plain.
    bool plain = true;
    if (!ForEachChunk(layout,
            [&](std::u16string_view units) {
                for (char16_t c : units)
                    plain &= PlainCharacter(c);
            })
        || !plain)
        return Outcome::NotPlain;
    // Second pass: the paragraphs. Characters after the last mark make one
    // more when any of them shows.
    std::u16string paragraph;
    bool shown = false;
    bool any = false;
    const bool read = ForEachChunk(layout, [&](std::u16string_view units) {
        size_t at = 0;
        while (at < units.size()) {
            // A span of text taken whole, up to the next control or break.
            size_t end = at;
            while (end < units.size() && units[end] >= 0x20 && units[end] != 0x2028)
                ++end;
            if (end > at) {
                paragraph.append(units.data() + at, end - at);
                shown = true;
            }
            if (end == units.size())
                break;
            const char16_t c = units[end];
            at = end + 1;
            if (c == 13) {
                each(paragraph);
                paragraph.clear();
                shown = false;
                any = true;
                continue;
            }
            if (c == 31)
                continue;
            shown = true;
            paragraph.push_back(c == 11 || c == 14 || c == 0x2028 ? u'\n' : c == 30 ? u'\u2011' : c);
        }
    });
    if (!read)
        return any ? Outcome::Failed : Outcome::NotPlain;
    if (shown || !any)
        each(paragraph);
    return Outcome::Read;
}

} // namespace

DOCPlainText::Outcome DOCPlainText::Read(CompoundFile& file, const std::function<void(std::u16string_view)>& each)
{
    try {
        return ReadPlain(file, each);
    } catch (const EngineException&) {
        return Outcome::NotPlain;
    } catch (const std::bad_alloc&) {
        return Outcome::NotPlain;
    }
}

} // namespace kelmo
