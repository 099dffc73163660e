/*
 * Reads and writes a CLX: any number of Prc records, then one PCDT holding the piece table behind
 * its byte length. The two kinds are told apart by their first byte, which CLX::Read peeks at
 * before it lets the record consume it. PrcData does the work inside a Prc, turning a counted run
 * of bytes into a list of SPRM objects and back.
 */
#include "Engine/DOC/CLX.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

bool PCD::Read(BaseBinaryInputStream& stream)
{
    // Only bit 0 of this word is kept, so 0x0011 is read as true and written back as 0x0001.
    m_bNoParaLast = (MobileHelper::ReadUShortX(&stream) & 1) != 0;
    m_pFCCompressed->SetValue(MobileHelper::ReadUIntX(&stream));
    m_wPRM = MobileHelper::ReadUShortX(&stream);
    return true;
}

bool PCD::Write(BaseBinaryOutputStream& stream) const
{
    return MobileHelper::WriteUShort(&stream, m_bNoParaLast ? 1 : 0)
        && MobileHelper::WriteUInt(&stream, m_pFCCompressed->GetValue()) && MobileHelper::WriteUShort(&stream, m_wPRM);
}

bool PCDT::Read(BaseBinaryInputStream& stream)
{
    // Consumes the type byte, which CLX::Read has only peeked at, so that the length is read from
    // the right place.
    MobileHelper::ReadByteX(&stream);
    const uint32_t lcb = MobileHelper::ReadUIntX(&stream);
    return m_pPlcPcd->Read(stream, lcb);
}

bool PCDT::Write(BaseBinaryOutputStream& stream) const
{
    return MobileHelper::WriteByte(&stream, 0x02) && MobileHelper::WriteUInt(&stream, m_pPlcPcd->GetLength())
        && m_pPlcPcd->Write(stream);
}

// Appends to the list without clearing it. All count bytes are taken from the stream up front, so
// it ends up past the block even when a modifier inside is cut short.
void PrcData::ReadSPRMs(BaseBinaryInputStream& stream, uint32_t count, SPRMList& list)
{
    // Checked before the buffer is allocated, so a count larger than the rest of the stream raises
    // a read error instead.
    if (count > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    std::vector<uint8_t> bytes(count);
    stream.ReadDataEx(bytes.data(), 0, count, true);
    // The modifiers are read inside the count: one that runs past it ends
    // the list.
    Ref<MemoryInputStream> grpprl = MemoryInputStream::Create(bytes.data(), count);
    // A single byte left over cannot hold a modifier's 16-bit code and is dropped.
    while (grpprl->GetBytesRemaining() >= 2) {
        Ref<SPRM> sprm = SPRM::init();
        try {
            sprm->Read(*grpprl);
        } catch (const EngineException&) {
            break;
        }
        list.push_back(std::move(sprm));
    }
}

bool PrcData::Read(BaseBinaryInputStream& stream)
{
    return Read(stream, GrpPrl);
}

bool PrcData::Read(BaseBinaryInputStream& stream, SPRMList& list)
{
    const uint16_t cbGrpprl = MobileHelper::ReadUShortX(&stream);
    ReadSPRMs(stream, cbGrpprl, list);
    return true;
}

// The offset must point at the 16-bit length prefix, not at the modifiers. An offset at or past
// the end gives false.
bool PrcData::Read(const uint8_t* bytes, uint32_t length, uint32_t offset, SPRMList& list)
{
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes, length);
    if (!stream->SetOffset(offset) || offset >= length)
        return false;
    return Read(*stream, list);
}

uint32_t PrcData::GetDataLength(const SPRMList& list)
{
    uint32_t length = 0;
    for (const Ref<SPRM>& sprm : list)
        length += sprm->GetLength();
    return length;
}

bool PrcData::Write(const SPRMList& list, BaseBinaryOutputStream& stream)
{
    const uint32_t length = GetDataLength(list);
    // The prefix has 16 bits: 65535 bytes pass and 65536 fail, before anything is written.
    if (length > 0xFFFF)
        return false;
    if (!MobileHelper::WriteUShort(&stream, static_cast<uint16_t>(length)))
        return false;
    for (const Ref<SPRM>& sprm : list) {
        if (!sprm->Write(stream))
            return false;
    }
    return true;
}

// Peeks at one byte and puts the offset back on both paths, since Prc::Read and PCDT::Read expect
// to consume it themselves. At the end of the stream it gives false.
bool Prc::CanReadPrc(BaseBinaryInputStream& stream)
{
    const uint32_t at = stream.GetOffset();
    uint8_t clxt = 0;
    if (!stream.ReadDataEx(&clxt, 0, 1, false)) {
        stream.SetOffset(at);
        return false;
    }
    stream.SetOffset(at);
    return clxt == 0x01;
}

bool Prc::Read(BaseBinaryInputStream& stream)
{
    MobileHelper::ReadByteX(&stream);
    return data->Read(stream);
}

bool Prc::Write(BaseBinaryOutputStream& stream) const
{
    return MobileHelper::WriteByte(&stream, 0x01) && data->Write(stream);
}

bool CLX::Read(BaseBinaryInputStream& stream)
{
    m_pPRCs.clear();
    // Bytes starting 01, 01, 02 at the record boundaries give two Prcs, and the 02 is left for the
    // PCDT.
    while (Prc::CanReadPrc(stream)) {
        Ref<Prc> prc = Prc::init();
        if (!prc->Read(stream))
            return false;
        m_pPRCs.push_back(std::move(prc));
    }
    return m_pPCDT->Read(stream);
}

bool CLX::Write(BaseBinaryOutputStream& stream) const
{
    // The Prcs have to go out first, because reading stops looking for them at the first record
    // that does not begin with 0x01.
    for (const Ref<Prc>& prc : m_pPRCs) {
        if (!prc->Write(stream))
            return false;
    }
    return m_pPCDT->Write(stream);
}

} // namespace kelmo
