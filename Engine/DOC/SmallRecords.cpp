/*
 * Converts small fixed records and one list of variable-size records between bytes and fields.
 * DTTM packs its date parts through one bit table used in both directions, MDP and Selsf go field
 * by field in file order, and DofrhList walks records by their stated size. In that list only the
 * DofrRglstsf type is split into entries; other content stays as raw bytes in the record's body
 * and is written back from there.
 */
#include "Engine/DOC/SmallRecords.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"

namespace kelmo {

namespace {

// Each row gives a member, its lowest bit and its width. The widths add up to 32 with no gap or
// overlap, so unpacking and packing again gives the same value.
constexpr struct {
    uint16_t DTTM::*field;
    unsigned first;
    unsigned bits;
} kDTTMFields[] = {
    { &DTTM::mint, 0, 6 },
    { &DTTM::hr, 6, 5 },
    { &DTTM::dom, 11, 5 },
    { &DTTM::mon, 16, 4 },
    { &DTTM::yr, 20, 9 },
    { &DTTM::wdy, 29, 3 },
};

} // namespace

void DTTM::SetupFromDWORD(uint32_t packed)
{
    // Shifts the field down to bit 0, then masks off its neighbours. For 670, mint is 670 & 63 =
    // 30 and hr is (670 >> 6) & 31 = 10.
    for (const auto& f : kDTTMFields)
        this->*f.field = static_cast<uint16_t>((packed >> f.first) & ((1u << f.bits) - 1));
}

uint32_t DTTM::ToDWORD() const
{
    uint32_t packed = 0;
    // The mask keeps a value that is too large out of the next field: a mint of 64 is stored as 0
    // and leaves hr alone.
    for (const auto& f : kDTTMFields)
        packed |= (uint32_t(this->*f.field) & ((1u << f.bits) - 1)) << f.first;
    return packed;
}

void DTTM::Read(MemoryInputStream& stream)
{
    SetupFromDWORD(stream.ReadUInt());
}

void DTTM::Write(DOCWriter& out) const
{
    out.U32(ToDWORD());
}

void MDP::Read(MemoryInputStream& stream)
{
    // The date stays packed here; DTTM::SetupFromDWORD splits it when its parts are needed.
    m_dttm = stream.ReadUInt();
    m_usUnused = stream.ReadUShort();
    m_nIbstAuthor = stream.ReadShort();
}

void MDP::Write(DOCWriter& out) const
{
    out.U32(m_dttm);
    out.U16(m_usUnused);
    out.U16(static_cast<uint16_t>(m_nIbstAuthor));
}

bool MDP::FromBytes(const std::vector<uint8_t>& bytes)
{
    // Only the exact length is accepted, and on false the record keeps its old values.
    if (bytes.size() != kLength)
        return false;
    Ref<MemoryInputStream> view = MemoryInputStream::Create(bytes.data(), kLength);
    Read(*view);
    return true;
}

std::vector<uint8_t> MDP::ToBytes() const
{
    const uint32_t dttm = m_dttm;
    const auto author = static_cast<uint16_t>(m_nIbstAuthor);
    // Lowest byte first, in the field order of Write. An author of 5 becomes 05 00, and -1 becomes
    // FF FF.
    return { static_cast<uint8_t>(dttm), static_cast<uint8_t>(dttm >> 8), static_cast<uint8_t>(dttm >> 16),
        static_cast<uint8_t>(dttm >> 24), static_cast<uint8_t>(m_usUnused), static_cast<uint8_t>(m_usUnused >> 8),
        static_cast<uint8_t>(author), static_cast<uint8_t>(author >> 8) };
}

bool Selsf::Read(MemoryInputStream& view)
{
    // The view must hold this record and nothing else; the reads below take 36 bytes.
    if (view.GetBytesRemaining() != kLength)
        return false;
    m_usFlags = view.ReadUShort();
    m_usForward = view.ReadUShort();
    m_cpFirst = view.ReadUInt();
    m_cpLim = view.ReadUInt();
    m_ulUnused0 = view.ReadUInt();
    m_cbBlktblSel = view.ReadUInt();
    m_cpAnchor = view.ReadUInt();
    m_usSty = view.ReadUShort();
    m_usUnused1 = view.ReadUShort();
    m_cpAnchorShrink = view.ReadUInt();
    m_xaTableLeft = view.ReadShort();
    m_xaTableRight = view.ReadShort();
    return true;
}

bool Selsf::Write(BaseBinaryOutputStream& stream) const
{
    DOCWriter out { stream };
    out.U16(m_usFlags);
    out.U16(m_usForward);
    out.U32(m_cpFirst);
    out.U32(m_cpLim);
    out.U32(m_ulUnused0);
    out.U32(m_cbBlktblSel);
    out.U32(m_cpAnchor);
    out.U16(m_usSty);
    out.U16(m_usUnused1);
    out.U32(m_cpAnchorShrink);
    out.U16(static_cast<uint16_t>(m_xaTableLeft));
    out.U16(static_cast<uint16_t>(m_xaTableRight));
    return out.ok;
}

bool DofrhList::Read(MemoryInputStream& view)
{
    // Earlier records are dropped at once, and a false return leaves those parsed before the bad
    // one.
    m_pDofrhs.clear();
    constexpr uint32_t kHeader = 8;
    while (view.GetBytesRemaining()) {
        if (view.GetBytesRemaining() < kHeader)
            return false;
        // For a DofrRglstsf record of size 24, 16 bytes follow the header. A count of 2 takes 4 of
        // them and the entries 8, so 4 go to body.
        const uint32_t size = view.ReadUInt();
        Record record;
        record.type = view.ReadUInt();
        // The size counts the header; a record must end inside the list.
        if (size < kHeader || size - kHeader > view.GetBytesRemaining())
            return false;
        uint32_t left = size - kHeader;
        if (record.type == DofrRglstsf::kType) {
            if (left < 4)
                return false;
            const int32_t count = view.ReadInt();
            left -= 4;
            // The sign is tested before the widening cast, and the product is 64-bit: with 4-byte
            // entries, a count of 0x40000000 would wrap to 0 in 32 bits and pass.
            if (count > 0 && uint64_t(count) * Lstsf::kLength > left)
                return false;
            // None for a count of 0 or less, written back as 0.
            record.lists.rglstsf.resize(count > 0 ? static_cast<size_t>(count) : 0);
            for (Lstsf& entry : record.lists.rglstsf) {
                entry.ilst = view.ReadUShort();
                entry.m_usFlags = view.ReadUShort();
            }
            left -= Lstsf::kLength * static_cast<uint32_t>(record.lists.rglstsf.size());
        }
        // What the typed part did not use is kept, so each record is consumed to its stated end
        // and the next header is found.
        record.body.resize(left);
        view.ReadDataEx(record.body.data(), 0, left, true);
        m_pDofrhs.push_back(std::move(record));
    }
    return true;
}

bool DofrhList::Write(BaseBinaryOutputStream& stream) const
{
    DOCWriter out { stream };
    for (const Record& record : m_pDofrhs) {
        uint64_t body = record.body.size();
        // The size precedes the content, so it is worked out first; GetLength has to cover the
        // count as well as the entries, since both are written below.
        if (record.type == DofrRglstsf::kType)
            body += record.lists.GetLength();
        // Summed in 64 bits so that a total too big for the size field is seen and refused.
        if (body + 8 > UINT32_MAX)
            return false;
        out.U32(static_cast<uint32_t>(body + 8));
        out.U32(record.type);
        if (record.type == DofrRglstsf::kType) {
            out.U32(static_cast<uint32_t>(record.lists.rglstsf.size()));
            for (const Lstsf& entry : record.lists.rglstsf) {
                out.U16(entry.ilst);
                out.U16(entry.m_usFlags);
            }
        }
        out.Bytes(record.body);
    }
    return out.ok;
}

} // namespace kelmo
