/*
 * Reads, writes, compares and copies single modifiers: a two-byte opcode followed by an operand.
 * The spra taken from the opcode decides whether the operand has a fixed size or carries its own
 * length, with special layouts for sprmPChgTabs and sprmTDefTable. Operands of 1, 2 or 4 bytes
 * usually live in scalar fields and others in m_baParam, and m_usParamSize tells GetData and Match
 * which one is current. Write instead goes by the opcode, so opcode and operand size have to
 * agree.
 */
#include "Engine/DOC/SPRM.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

namespace {

// Stores the low byte first: bytes 34 12 in hex become 0x1234. Scalar fields of other sizes keep
// their old values, which is why readers must consult m_usParamSize. Sizes such as 0 and 3 go to
// m_baParam.
void StoreScalar(SPRM& sprm, const uint8_t* bytes, uint32_t size)
{
    sprm.m_baParam.clear();
    sprm.m_usParamSize = static_cast<uint16_t>(size);
    if (size == 1)
        sprm.m_cbParam = bytes[0];
    else if (size == 2)
        sprm.m_wParam = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    else if (size == 4)
        sprm.m_dwParam = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
            | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    else
        sprm.m_baParam.assign(bytes, bytes + size);
}

} // namespace

// The opcode is not checked against the size. It should be one with a one-byte operand, since
// Write picks the field by spra.
Ref<SPRM> SPRM::initWithByte(uint16_t opcode, uint8_t value)
{
    Ref<SPRM> sprm = adoptRef(new SPRM(opcode));
    sprm->m_usParamSize = 1;
    sprm->m_cbParam = value;
    return sprm;
}

Ref<SPRM> SPRM::initWithWord(uint16_t opcode, uint16_t value)
{
    Ref<SPRM> sprm = adoptRef(new SPRM(opcode));
    sprm->m_usParamSize = 2;
    sprm->m_wParam = value;
    return sprm;
}

Ref<SPRM> SPRM::initWithDWord(uint16_t opcode, uint32_t value)
{
    Ref<SPRM> sprm = adoptRef(new SPRM(opcode));
    sprm->m_usParamSize = 4;
    sprm->m_dwParam = value;
    return sprm;
}

Ref<SPRM> SPRM::initWithBytes(uint16_t opcode, uint8_t b0, uint8_t b1, uint8_t b2)
{
    Ref<SPRM> sprm = adoptRef(new SPRM(opcode));
    sprm->m_usParamSize = 3;
    sprm->m_baParam = { b0, b1, b2 };
    return sprm;
}

// Stores the operand just as Read does, so the two give modifiers that Match.
Ref<SPRM> SPRM::initWithData(uint16_t opcode, const uint8_t* bytes, uint32_t size)
{
    Ref<SPRM> sprm = adoptRef(new SPRM(opcode));
    StoreScalar(*sprm, bytes, size);
    return sprm;
}

uint32_t SPRM::FixedOperandSize(uint16_t opcode)
{
    // Indexed by spra. The 0 at index 6 marks an operand whose length is in the stream, so callers
    // test for 6 before relying on this size.
    static constexpr uint8_t kSizes[8] = { 1, 1, 2, 4, 2, 2, 0, 3 };
    return kSizes[GetSpra(opcode)];
}

uint32_t SPRM::GetLength() const
{
    // A spra of 3 gives 2 + 4 = 6 bytes.
    if (GetSpra(m_usOpCode) != 6)
        return 2 + FixedOperandSize(m_usOpCode);
    // sprmTDefTable's size is cb, its two length bytes hold it: 2 + 1 + cb.
    return 3u + m_usParamSize;
}

uint32_t SPRM::Read(BaseBinaryInputStream& stream)
{
    m_usOpCode = MobileHelper::ReadUShortX(&stream);
    m_baParam.clear();
    uint32_t size = FixedOperandSize(m_usOpCode);
    if (GetSpra(m_usOpCode) != 6) {
        // Four bytes hold the largest size in the FixedOperandSize table.
        uint8_t bytes[4] = {};
        stream.ReadDataEx(bytes, 0, size, true);
        StoreScalar(*this, bytes, size);
        return 2 + size;
    }
    const uint8_t cb = MobileHelper::ReadByteX(&stream);
    if (m_usOpCode == sprmPChgTabs) {
        // The content says its own length; cb 255 means "count it".
        std::vector<uint8_t> content;
        const uint8_t del = MobileHelper::ReadByteX(&stream);
        content.push_back(del);
        // Each deleted entry takes 4 bytes and each added one 3, and the content keeps both count
        // bytes. With del 1 and add 2 it is 1 + 4 + 1 + 6 = 12 bytes.
        content.resize(1 + 4u * del);
        stream.ReadDataEx(content.data(), 1, 4u * del, true);
        const uint8_t add = MobileHelper::ReadByteX(&stream);
        const size_t at = content.size();
        content.push_back(add);
        content.resize(at + 1 + 3u * add);
        stream.ReadDataEx(content.data(), static_cast<uint32_t>(at + 1), 3u * add, true);
        const uint32_t computed = static_cast<uint32_t>(content.size());
        m_usParamSize = static_cast<uint16_t>(cb == 255 ? computed : cb);
        m_baParam = std::move(content);
        // A cb that claims more than the content holds skips the rest.
        if (cb != 255 && cb > computed) {
            // With cb 20 and 12 bytes counted, the other 8 are appended, so the stream ends up
            // past the whole modifier and Write can return them.
            const uint32_t rest = cb - computed;
            m_baParam.resize(cb);
            stream.ReadDataEx(m_baParam.data(), computed, rest, true);
        } else if (cb != 255 && cb < computed) {
            // The counts inside overrun the length byte: the content read
            // is what the modifier holds.
            m_usParamSize = static_cast<uint16_t>(computed);
        }
        return 3 + m_usParamSize;
    }
    if (m_usOpCode == sprmTDefTable) {
        const uint8_t high = MobileHelper::ReadByteX(&stream);
        // A low byte of 0x10 and a high byte of 0x01 give 272. The high byte becomes m_baParam[0],
        // 271 more are read, and the result is 3 + 272 = 275.
        const uint16_t cbTable = static_cast<uint16_t>(cb | high << 8);
        // cb counts its own high byte; 0 has no room for it.
        if (cbTable == 0)
            EngineException::RaiseReadError();
        m_usParamSize = cbTable;
        m_baParam.resize(cbTable);
        m_baParam[0] = high;
        stream.ReadDataEx(m_baParam.data(), 1, cbTable - 1u, true);
        return 3u + cbTable;
    }
    // Large enough for any one-byte length. Operands of 1, 2 or 4 bytes land in the scalar fields
    // here too.
    uint8_t bytes[255];
    stream.ReadDataEx(bytes, 0, cb, true);
    StoreScalar(*this, bytes, cb);
    return 3u + cb;
}

bool SPRM::Write(BaseBinaryOutputStream& stream) const
{
    const uint8_t spra = GetSpra(m_usOpCode);
    if (!MobileHelper::WriteUShort(&stream, m_usOpCode))
        return false;
    switch (spra) {
    case 0:
    case 1:
        return MobileHelper::WriteByte(&stream, m_cbParam);
    case 3:
        return MobileHelper::WriteUInt(&stream, m_dwParam);
    case 2:
    case 4:
    case 5:
        return MobileHelper::WriteUShort(&stream, m_wParam);
    case 7: {
        // A shorter operand is padded with zeros, so three bytes always follow the opcode.
        uint8_t bytes[3] = {};
        for (size_t i = 0; i < 3 && i < m_baParam.size(); ++i)
            bytes[i] = m_baParam[i];
        return MobileHelper::WriteData(&stream, bytes, 0, 3);
    }
    default:
        break;
    }
    if (m_usOpCode == sprmTDefTable) {
        if (m_usParamSize == 0 || m_baParam.size() != m_usParamSize)
            return false;
        // Only the low length byte is written apart; the high one is the first byte of m_baParam.
        return MobileHelper::WriteByte(&stream, static_cast<uint8_t>(m_usParamSize & 0xFF))
            && MobileHelper::WriteData(&stream, m_baParam.data(), 0, m_usParamSize);
    }
    if (m_usOpCode == sprmPChgTabs) {
        if (m_baParam.size() < m_usParamSize)
            return false;
        // Sizes of 255 and more are written as 255, which makes Read count the content itself.
        const uint8_t cb = m_usParamSize > 254 ? 255 : static_cast<uint8_t>(m_usParamSize);
        return MobileHelper::WriteByte(&stream, cb)
            && MobileHelper::WriteData(&stream, m_baParam.data(), 0, m_usParamSize);
    }
    // One length byte: a longer operand cannot be written as this modifier.
    if (m_usParamSize > 255)
        return false;
    if (!MobileHelper::WriteByte(&stream, static_cast<uint8_t>(m_usParamSize)))
        return false;
    // The operand may sit in a scalar field, so m_baParam alone would not do.
    const std::vector<uint8_t> bytes = GetData();
    return MobileHelper::WriteData(&stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size()));
}

// The reverse of StoreScalar, low byte first.
std::vector<uint8_t> SPRM::GetData() const
{
    switch (m_usParamSize) {
    case 1:
        return { m_cbParam };
    case 2:
        return { static_cast<uint8_t>(m_wParam), static_cast<uint8_t>(m_wParam >> 8) };
    case 4:
        return { static_cast<uint8_t>(m_dwParam), static_cast<uint8_t>(m_dwParam >> 8),
            static_cast<uint8_t>(m_dwParam >> 16), static_cast<uint8_t>(m_dwParam >> 24) };
    default:
        return m_baParam;
    }
}

// Keeps the opcode, so the new size must still suit it.
void SPRM::SetData(const uint8_t* bytes, uint32_t size)
{
    StoreScalar(*this, bytes, size);
}

bool SPRM::Match(const SPRM& other) const
{
    if (m_usOpCode != other.m_usOpCode || m_usParamSize != other.m_usParamSize)
        return false;
    // The sizes are equal by now, so one switch serves both sides. Only the current field is
    // compared, and leftovers in the others do not matter.
    switch (m_usParamSize) {
    case 1:
        return m_cbParam == other.m_cbParam;
    case 2:
        return m_wParam == other.m_wParam;
    case 4:
        return m_dwParam == other.m_dwParam;
    default:
        return m_baParam == other.m_baParam;
    }
}

// The copy owns its operand bytes, so later changes to either modifier leave the other alone.
Ref<SPRM> SPRM::Clone() const
{
    Ref<SPRM> copy = adoptRef(new SPRM(m_usOpCode));
    copy->m_usParamSize = m_usParamSize;
    copy->m_cbParam = m_cbParam;
    copy->m_wParam = m_wParam;
    copy->m_dwParam = m_dwParam;
    copy->m_baParam = m_baParam;
    return copy;
}

} // namespace kelmo
