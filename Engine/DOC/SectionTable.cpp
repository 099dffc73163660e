/*
 * Reads and writes section descriptors and the property blocks they locate. SEPX::Read keeps the
 * raw modifier bytes and also parses them into m_pSPRMs, but Write uses only the bytes, so a
 * change to the parsed list alone is not saved.
 */
#include "Engine/DOC/SectionTable.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

bool SED::Read(BaseBinaryInputStream& stream)
{
    // The four fields take 2 + 4 + 2 + 4 bytes, which is kLength.
    fn = MobileHelper::ReadUShortX(&stream);
    fcSepx = MobileHelper::ReadUIntX(&stream);
    fnMpr = MobileHelper::ReadUShortX(&stream);
    fcMpr = MobileHelper::ReadUIntX(&stream);
    return true;
}

bool SED::Write(BaseBinaryOutputStream& stream) const
{
    return MobileHelper::WriteUShort(&stream, fn) && MobileHelper::WriteUInt(&stream, fcSepx)
        && MobileHelper::WriteUShort(&stream, fnMpr) && MobileHelper::WriteUInt(&stream, fcMpr);
}

bool SEPX::Read(BaseBinaryInputStream& stream)
{
    const int16_t cb = static_cast<int16_t>(MobileHelper::ReadUShortX(&stream));
    // The sign is tested first, as a negative size would turn into a huge one in the cast.
    if (cb < 0 || static_cast<uint32_t>(cb) > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    m_pGrpprl.resize(static_cast<size_t>(cb));
    if (cb)
        stream.ReadDataEx(m_pGrpprl.data(), 0, static_cast<uint32_t>(cb), true);
    // The modifiers as far as they parse; the bytes stay what is written.
    m_pSPRMs.clear();
    Ref<MemoryInputStream> grpprl = MemoryInputStream::Create(m_pGrpprl.data(), static_cast<uint32_t>(cb));
    try {
        // An opcode needs two bytes, so a single byte left over ends the loop and stays in
        // m_pGrpprl only.
        while (grpprl->GetBytesRemaining() >= 2) {
            Ref<SPRM> sprm = SPRM::init();
            sprm->Read(*grpprl);
            // Added only after Read succeeds. A modifier that raises ends the parsing, and the
            // ones before it remain in the list.
            m_pSPRMs.push_back(std::move(sprm));
        }
    } catch (const EngineException&) {
    }
    return true;
}

bool SEPX::Write(BaseBinaryOutputStream& stream) const
{
    // A larger size would read back as negative and be refused.
    if (m_pGrpprl.size() > kMaxGrpprl)
        return false;
    return MobileHelper::WriteUShort(&stream, static_cast<uint16_t>(m_pGrpprl.size()))
        && (m_pGrpprl.empty()
            || MobileHelper::WriteData(&stream, m_pGrpprl.data(), 0, static_cast<uint32_t>(m_pGrpprl.size())));
}

} // namespace kelmo
