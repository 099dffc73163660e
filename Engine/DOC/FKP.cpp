/*
 * Reads, edits, compares and writes modifier lists and the 512-byte pages that pack them.
 * FKP::Read loads a whole page, then builds one PX per run, going through the virtual ReadPX so
 * the same page code serves character and paragraph runs. FKP::Write goes the other way in passes
 * over one page: positions and body placement, then the offset array, then the bodies. The passes
 * are joined by m_cbFKPWordOffset, which the first one sets in each PX and the later ones read.
 */
#include "Engine/DOC/FKP.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/DOC/CLX.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>

namespace kelmo {

uint32_t PX::GetSPRMsLength() const
{
    return PrcData::GetDataLength(m_pSPRMs);
}

bool PX::WriteSPRMs(BaseBinaryOutputStream& stream) const
{
    for (const Ref<SPRM>& sprm : m_pSPRMs) {
        if (!sprm->Write(stream))
            return false;
    }
    return true;
}

SPRM* PX::FindSPRM(uint16_t opcode) const
{
    for (const Ref<SPRM>& sprm : m_pSPRMs) {
        if (sprm->m_usOpCode == opcode)
            return sprm.get();
    }
    return nullptr;
}

// Appends deep clones of the modifiers to whatever the target already holds, then lets the
// subclass add its own fields through CopyExtra. The file range is not copied; Clone passes it to
// init instead.
void PX::Copy(PX& target) const
{
    for (const Ref<SPRM>& sprm : m_pSPRMs)
        target.m_pSPRMs.push_back(sprm->Clone());
    CopyExtra(target);
}

void PX::CopyExtra(PX&) const { }

bool PX::Match(const PX& other) const
{
    return m_fcMin == other.m_fcMin && m_fcMax == other.m_fcMax && MatchProperties(other);
}

// Compares content without the file range, which is what lets runs at different positions share
// one body on a page. Order counts: the same modifiers in another sequence do not match.
bool PX::MatchProperties(const PX& other) const
{
    if (m_pSPRMs.size() != other.m_pSPRMs.size())
        return false;
    for (size_t i = 0; i < m_pSPRMs.size(); ++i) {
        if (!m_pSPRMs[i]->Match(*other.m_pSPRMs[i]))
            return false;
    }
    return true;
}

RefPtr<PX> CHPX::Clone() const
{
    Ref<CHPX> copy = init(m_fcMin, m_fcMax);
    Copy(*copy);
    return copy;
}

void CHPX::CopyExtra(PX& target) const
{
    static_cast<CHPX&>(target).m_b3Special = m_b3Special;
}

bool CHPX::Read(BaseBinaryInputStream& stream)
{
    const uint8_t cb = MobileHelper::ReadByteX(&stream);
    PrcData::ReadSPRMs(stream, cb, m_pSPRMs);
    return true;
}

bool CHPX::Write(BaseBinaryOutputStream& stream) const
{
    const uint32_t length = GetSPRMsLength();
    // The count is a single byte, so a list of 256 bytes or more is refused before anything is
    // written.
    if (length > 0xFF)
        return false;
    return MobileHelper::WriteByte(&stream, static_cast<uint8_t>(length)) && WriteSPRMs(stream);
}

bool CHPX::IsSpecial()
{
    // A negative m_b3Special means not worked out yet. The answer is cached on first use, so a
    // later change to the modifier list does not alter it unless the field is set back to a
    // negative value.
    if (m_b3Special < 0) {
        SPRM* spec = FindSPRM(SPRM::sprmCFSpec);
        m_b3Special = spec && spec->m_usParamSize == 1 ? spec->m_cbParam : 0;
    }
    return m_b3Special == 1;
}

RefPtr<PX> PAPX::Clone() const
{
    Ref<PAPX> copy = init(m_fcMin, m_fcMax);
    Copy(*copy);
    return copy;
}

void PAPX::CopyExtra(PX& target) const
{
    static_cast<PAPX&>(target).m_usISTD = m_usISTD;
    static_cast<PAPX&>(target).m_ulHugeOffset = m_ulHugeOffset;
}

// The cast needs other to be a PAPX as well, which holds within a page because each page class
// creates one kind of PX. m_ulHugeOffset is left out, since it records a place and not content.
bool PAPX::MatchProperties(const PX& other) const
{
    return m_usISTD == static_cast<const PAPX&>(other).m_usISTD && PX::MatchProperties(other);
}

bool PAPX::Read(BaseBinaryInputStream& stream, std::span<const uint8_t> dataStream, bool plainForm)
{
    uint32_t length = MobileHelper::ReadByteX(&stream);
    // The page form counts in words. A non-zero byte n means 2n - 1 bytes follow; zero means the
    // next byte n gives 2n. So 5 stands for 9 bytes, and 0 then 5 for 10, which covers both odd
    // and even lengths.
    if (!plainForm)
        length = length ? 2 * length - 1 : 2u * MobileHelper::ReadByteX(&stream);
    // Checked before the buffer is allocated and filled. The length covers the style index and the
    // modifiers, not the count bytes.
    if (length > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    // Too short to hold a style index: the bytes are passed over, and m_usISTD and the list stay
    // as they were.
    if (length < 2) {
        stream.Skip(length);
        return true;
    }
    m_usISTD = MobileHelper::ReadUShortX(&stream);
    length -= 2;
    std::vector<uint8_t> bytes(length);
    stream.ReadDataEx(bytes.data(), 0, length, true);
    Ref<MemoryInputStream> grpprl = MemoryInputStream::Create(bytes.data(), length);
    // One byte of padding after the modifiers is normal.
    while (grpprl->GetBytesRemaining() > 1) {
        Ref<SPRM> sprm = SPRM::init();
        try {
            sprm->Read(*grpprl);
        } catch (const EngineException&) {
            // A modifier that cannot be read ends the list, and those read before it are kept.
            break;
        }
        if (sprm->m_usOpCode == SPRM::sprmPHugePapx) {
            // The real list lies in the Data stream; what follows is not read.
            if (sprm->m_usParamSize != 4 || !ReadHugePapx(dataStream, sprm->m_dwParam))
                EngineException::RaiseReadError();
            break;
        }
        // This modifier is dropped on reading, so a later write does not put it back.
        if (sprm->m_usOpCode != SPRM::sprmPTableProps)
            m_pSPRMs.push_back(std::move(sprm));
    }
    return true;
}

bool PAPX::ReadHugePapx(std::span<const uint8_t> dataStream, uint32_t offset)
{
    // The size limit keeps offsets within 32 bits. As offset must be below the size, it can never
    // equal kNoHugeOffset, so a stored place is never mistaken for none.
    if (offset >= dataStream.size() || dataStream.size() > 0xFFFFFFFF)
        return false;
    if (!PrcData::Read(dataStream.data(), static_cast<uint32_t>(dataStream.size()), offset, m_pSPRMs))
        return false;
    m_ulHugeOffset = offset;
    return true;
}

uint32_t PAPX::GetLength(bool plainForm) const
{
    // Total bytes including the count: one count byte and two for the style index, plus an extra
    // leading zero byte in the page form when the modifiers are even in length. A page-form body
    // therefore always has even length: 7 bytes of modifiers give 10, and 8 give 12.
    const uint32_t a = GetSPRMsLength();
    if (plainForm || a % 2)
        return a + 3;
    return a + 4;
}

bool PAPX::Write(BaseBinaryOutputStream& stream, bool plainForm) const
{
    const uint32_t a = GetSPRMsLength();
    bool ok;
    if (plainForm) {
        if (a + 2 > 0xFF)
            return false;
        ok = MobileHelper::WriteByte(&stream, static_cast<uint8_t>(a + 2));
    } else if (a % 2) {
        // Inverse of the page-form count in Read. With a = 7 the byte is 5, read back as 9 = 2 +
        // 7; with a = 8 a zero and then 5 are written, read back as 10 = 2 + 8. The longest lists
        // that fit are 507 bytes odd and 508 even.
        if ((a + 3) / 2 > 0xFF)
            return false;
        ok = MobileHelper::WriteByte(&stream, static_cast<uint8_t>((a + 3) / 2));
    } else {
        if ((a + 2) / 2 > 0xFF)
            return false;
        ok = MobileHelper::WriteByte(&stream, 0) && MobileHelper::WriteByte(&stream, static_cast<uint8_t>((a + 2) / 2));
    }
    return ok && MobileHelper::WriteUShort(&stream, m_usISTD) && WriteSPRMs(stream);
}

bool UPX::Read(BaseBinaryInputStream& stream, int kind)
{
    uint32_t cbUPX = MobileHelper::ReadUShortX(&stream);
    if (kind == 1 && cbUPX >= 2) {
        m_usParaISTD = MobileHelper::ReadUShortX(&stream);
        cbUPX -= 2;
    }
    PrcData::ReadSPRMs(stream, cbUPX, m_sprms);
    return true;
}

uint32_t UPX::GetSize(int kind) const
{
    // Includes the two-byte count itself, which Write subtracts again because the stored count
    // covers only what follows. A paragraph list with 6 bytes of modifiers has size 10 and stores
    // 8.
    return 2 + (kind == 1 ? 2 : 0) + PrcData::GetDataLength(m_sprms);
}

bool UPX::Write(BaseBinaryOutputStream& stream, int kind) const
{
    const uint32_t size = GetSize(kind);
    if (size - 2 > 0xFFFF || !MobileHelper::WriteUShort(&stream, static_cast<uint16_t>(size - 2)))
        return false;
    if (kind == 1 && !MobileHelper::WriteUShort(&stream, m_usParaISTD))
        return false;
    for (const Ref<SPRM>& sprm : m_sprms) {
        if (!sprm->Write(stream))
            return false;
    }
    return true;
}

bool UPX::Match(const UPX& other) const
{
    if (m_usParaISTD != other.m_usParaISTD || m_sprms.size() != other.m_sprms.size())
        return false;
    for (size_t i = 0; i < m_sprms.size(); ++i) {
        if (!m_sprms[i]->Match(*other.m_sprms[i]))
            return false;
    }
    return true;
}

bool BX::Read(BaseBinaryInputStream& stream)
{
    m_cbPAPXOffset = MobileHelper::ReadByteX(&stream);
    stream.Skip(12);
    return true;
}

bool FKP::Read(BaseBinaryInputStream& stream, std::span<const uint8_t> dataStream)
{
    uint8_t page[kPageSize];
    stream.ReadDataEx(page, 0, kPageSize, true);
    const uint32_t crun = page[511];
    const uint32_t skip = m_ulSkipBetweenPageNumbers;
    // Bytes taken by the positions and the offset entries. Byte 511 holds the run count, so they
    // must end before it: at most 101 runs when skip is 0, and 29 when it is 12.
    const uint32_t header = 4 * (crun + 1) + crun * (1 + skip);
    if (header > 511)
        EngineException::RaiseReadError();
    std::vector<uint32_t> fcs(crun + 1);
    // An FC below the one before it (a damaged page) gives its run an empty
    // range there, so the runs stay in order.
    for (uint32_t i = 0; i <= crun; ++i) {
        fcs[i] = LittleEndian::LoadU32(page + 4 * i);
        if (i && fcs[i] < fcs[i - 1])
            fcs[i] = fcs[i - 1];
    }
    m_pExtraData__.clear();
    if (skip)
        m_pExtraData__.resize(static_cast<size_t>(skip) * crun);
    const uint32_t offsets = 4 * (crun + 1);
    const uint32_t headerEven = (header + 1) & ~1u;
    // Bodies are read inside the page, so none can reach past it.
    Ref<MemoryInputStream> in = MemoryInputStream::Create(page, kPageSize);
    m_pPXs.clear();
    for (uint32_t i = 0; i < crun; ++i) {
        const uint8_t* entry = page + offsets + i * (1 + skip);
        if (skip)
            std::copy(entry + 1, entry + 1 + skip, m_pExtraData__.begin() + static_cast<std::ptrdiff_t>(i * skip));
        // Offsets are stored halved so that one byte can reach across the page. An offset that
        // lands inside the arrays, zero included, means the run has no body and gets a PX with
        // default properties.
        const uint32_t at = 2u * entry[0];
        RefPtr<PX> px;
        if (at < headerEven) {
            px = CreatePX(fcs[i], fcs[i + 1]);
        } else {
            in->SetOffset(at);
            px = ReadPX(*in, dataStream, fcs[i], fcs[i + 1]);
        }
        if (!px)
            return false;
        m_pPXs.push_back(*px);
    }
    return true;
}

PX* FKP::FindMatchingPX(const PX& px, const std::vector<Ref<PX>>& list, uint32_t count)
{
    for (uint32_t i = 0; i < count && i < list.size(); ++i) {
        if (px.MatchProperties(*list[i]))
            return list[i].get();
    }
    return nullptr;
}

// Needs a seekable stream, since bodies are written by jumping back into the page. Only each run's
// m_fcMin and the last run's m_fcMax are stored, so a gap between neighbouring runs is lost. On
// failure part of the page may already be written.
bool FKP::Write(BaseBinaryOutputStream& stream)
{
    const uint32_t p = stream.GetPosition();
    uint32_t f = 511;
    const uint32_t skip = m_ulSkipBetweenPageNumbers;
    bool ok = true;
    std::vector<bool> own(m_pPXs.size());
    for (size_t i = 0; i < m_pPXs.size() && ok; ++i) {
        PX& px = *m_pPXs[i];
        ok = MobileHelper::WriteUInt(&stream, px.m_fcMin);
        // Offset zero marks a run without a body. Paragraph pages set m_bWriteEmptyPXs because a
        // PAPX with no modifiers still has a style index to keep.
        if (!m_bWriteEmptyPXs && px.m_pSPRMs.empty()) {
            px.m_cbFKPWordOffset = 0;
        } else if (PX* earlier = FindMatchingPX(px, m_pPXs, static_cast<uint32_t>(i))) {
            px.m_cbFKPWordOffset = earlier->m_cbFKPWordOffset;
        } else {
            const uint32_t length = GetPXLength(px);
            if (length > f)
                return false;
            // Bodies are stacked downward and rounded down to an even start. From f = 511, a
            // 5-byte body starts at 506 and is stored as 253; a second one would start at 501, so
            // it moves to 500, is stored as 250, and leaves byte 505 unused.
            px.m_cbFKPWordOffset = static_cast<uint8_t>((f - length) / 2);
            f = (f - length) & ~1u;
            own[i] = true;
        }
    }
    if (ok && !m_pPXs.empty())
        ok = MobileHelper::WriteUInt(&stream, m_pPXs.back()->m_fcMax);
    for (size_t i = 0; i < m_pPXs.size() && ok; ++i) {
        ok = MobileHelper::WriteByte(&stream, m_pPXs[i]->m_cbFKPWordOffset);
        if (ok && skip) {
            // Extra data that is too short for this run is replaced by padding, which keeps the
            // entries at their fixed stride.
            if (m_pExtraData__.size() >= (i + 1) * skip)
                ok = MobileHelper::WriteData(&stream, m_pExtraData__.data(), static_cast<uint32_t>(i * skip), skip);
            else
                ok = stream.Pad(skip);
        }
    }
    if (ok) {
        const uint32_t written = stream.GetPosition() - p;
        ok = written <= 511 && stream.Pad(511 - written)
            && MobileHelper::WriteByte(&stream, static_cast<uint8_t>(m_pPXs.size()));
    }
    for (size_t i = 0; i < m_pPXs.size() && ok; ++i) {
        const PX& px = *m_pPXs[i];
        if (px.m_cbFKPWordOffset == 0)
            continue;
        // Runs that share a body write it again at the same place with equal content. The final
        // SetPosition then leaves the stream just after the page, wherever the last body went.
        ok = stream.SetPosition(p + 2u * px.m_cbFKPWordOffset) && WritePX(stream, px);
    }
    return ok && stream.SetPosition(p + kPageSize);
}

uint32_t FKP::GetRequiredSpace() const
{
    const uint32_t crun = static_cast<uint32_t>(m_pPXs.size());
    // Mirrors the layout of Write without writing: arrays rounded up to even, each distinct body
    // with its alignment byte, and the count byte. One character run with a 5-byte body needs 10 +
    // 5 + 1 = 16.
    uint32_t total = (crun * (m_ulSkipBetweenPageNumbers + 5) + 4 + 1) & ~1u;
    bool first = true;
    for (size_t i = 0; i < m_pPXs.size(); ++i) {
        const PX& px = *m_pPXs[i];
        if (!m_bWriteEmptyPXs && px.m_pSPRMs.empty())
            continue;
        bool shared = false;
        for (size_t j = 0; j < i && !shared; ++j) {
            const PX& earlier = *m_pPXs[j];
            shared = (m_bWriteEmptyPXs || !earlier.m_pSPRMs.empty()) && px.MatchProperties(earlier);
        }
        if (shared)
            continue;
        const uint32_t length = GetPXLength(px);
        // The first body ends against byte 511, an odd limit, so an even length costs a spare
        // byte; later bodies end at an even limit, so there an odd length does.
        total += length + ((first ? length % 2 == 0 : length % 2 == 1) ? 1 : 0);
        first = false;
    }
    return total + 1;
}

void FKP::AddPX(Ref<PX> px, uint32_t index)
{
    const uint32_t skip = m_ulSkipBetweenPageNumbers;
    const size_t at = std::min<size_t>(index, m_pPXs.size());
    if (skip) {
        // The extra bytes run parallel to m_pPXs, so they are first brought to the current run
        // count; otherwise the insertion point could lie past their end. The new run gets zeros,
        // and an index past the end appends.
        m_pExtraData__.resize(m_pPXs.size() * skip);
        m_pExtraData__.insert(m_pExtraData__.begin() + static_cast<std::ptrdiff_t>(at * skip), skip, 0);
    }
    m_pPXs.insert(m_pPXs.begin() + static_cast<std::ptrdiff_t>(at), std::move(px));
}

void FKP::DeletePXAtIndex(uint32_t index)
{
    if (m_pPXs.empty())
        return;
    // 0x7FFFFFFF asks for the last run; other indexes past the end are ignored.
    const size_t at = index == 0x7FFFFFFF ? m_pPXs.size() - 1 : index;
    if (at >= m_pPXs.size())
        return;
    const uint32_t skip = m_ulSkipBetweenPageNumbers;
    if (skip && m_pExtraData__.size() >= (at + 1) * skip) {
        auto begin = m_pExtraData__.begin() + static_cast<std::ptrdiff_t>(at * skip);
        m_pExtraData__.erase(begin, begin + skip);
    }
    m_pPXs.erase(m_pPXs.begin() + static_cast<std::ptrdiff_t>(at));
}

std::vector<uint8_t>& FKP::GetExtraData()
{
    if (m_ulSkipBetweenPageNumbers && m_pExtraData__.empty())
        m_pExtraData__.assign(m_pPXs.size() * m_ulSkipBetweenPageNumbers, 0);
    return m_pExtraData__;
}

// Compares ranges and runs in order. The extra bytes are not compared, so pages that differ only
// there still match.
bool FKP::Match(const FKP& other) const
{
    if (m_fcMin != other.m_fcMin || m_fcMax != other.m_fcMax
        || m_ulSkipBetweenPageNumbers != other.m_ulSkipBetweenPageNumbers || m_pPXs.size() != other.m_pPXs.size())
        return false;
    for (size_t i = 0; i < m_pPXs.size(); ++i) {
        if (!m_pPXs[i]->Match(*other.m_pPXs[i]))
            return false;
    }
    return true;
}

RefPtr<PX> CHPX_FKP::ReadPX(
    BaseBinaryInputStream& stream, std::span<const uint8_t>, uint32_t fcMin, uint32_t fcMax) const
{
    Ref<CHPX> px = CHPX::init(fcMin, fcMax);
    if (!px->Read(stream))
        return nullptr;
    return px;
}

uint32_t CHPX_FKP::GetPXLength(const PX& px) const
{
    return static_cast<const CHPX&>(px).GetLength();
}

bool CHPX_FKP::WritePX(BaseBinaryOutputStream& stream, const PX& px) const
{
    return static_cast<const CHPX&>(px).Write(stream);
}

RefPtr<PX> PAPX_FKP::ReadPX(
    BaseBinaryInputStream& stream, std::span<const uint8_t> dataStream, uint32_t fcMin, uint32_t fcMax) const
{
    Ref<PAPX> px = PAPX::init(fcMin, fcMax);
    if (!px->Read(stream, dataStream, false))
        return nullptr;
    return px;
}

uint32_t PAPX_FKP::GetPXLength(const PX& px) const
{
    return static_cast<const PAPX&>(px).GetLength(false);
}

bool PAPX_FKP::WritePX(BaseBinaryOutputStream& stream, const PX& px) const
{
    return static_cast<const PAPX&>(px).Write(stream, false);
}

} // namespace kelmo
