#include "Engine/DOC/ModifierOperands.h"

#include <iterator>

namespace kelmo {

namespace {

uint16_t U16(const uint8_t* b)
{
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t U32(const uint8_t* b)
{
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void Put16(OperandBytes& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(OperandBytes& out, uint32_t v)
{
    Put16(out, static_cast<uint16_t>(v));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A COLORREF (red in the low byte) as 0xRRGGBBFF.
uint32_t EngineColor(uint32_t cv)
{
    return (cv & 0xFF) << 24 | ((cv >> 8) & 0xFF) << 16 | ((cv >> 16) & 0xFF) << 8 | 0xFF;
}

} // namespace

// ---- Borders ----

void Brc::Read(const uint8_t* bytes)
{
    cv = U32(bytes);
    dptLineWidth = bytes[4];
    brcType = bytes[5];
    m_ucFlags = bytes[6];
    m_ucReserved = bytes[7];
}

void Brc::Write(OperandBytes& out) const
{
    Put32(out, cv);
    out.insert(out.end(), { dptLineWidth, brcType, m_ucFlags, m_ucReserved });
}

uint32_t Brc80::Read(const uint8_t* bytes, uint32_t offset)
{
    dptLineWidth = bytes[offset];
    brcType = bytes[offset + 1];
    ico = bytes[offset + 2];
    m_ucFlags = bytes[offset + 3];
    return offset + kLength;
}

void Brc80::Write(OperandBytes& out) const
{
    out.insert(out.end(), { dptLineWidth, brcType, ico, m_ucFlags });
}

uint32_t Brc80MayBeNil::Read(const uint8_t* bytes, uint32_t offset)
{
    m_bNoBorder = U32(bytes + offset) == 0xFFFFFFFF;
    return m_bNoBorder ? offset + kLength : Brc80::Read(bytes, offset);
}

void Brc80MayBeNil::Write(OperandBytes& out) const
{
    if (m_bNoBorder)
        out.insert(out.end(), 4, 0xFF);
    else
        Brc80::Write(out);
}

void BrcCvOperand::Read(const uint8_t* bytes, uint32_t length)
{
    m_colors.clear();
    for (uint32_t at = 0; at + 4 <= length; at += 4)
        m_colors.push_back(U32(bytes + at));
}

bool BrcCvOperand::Write(OperandBytes& out) const
{
    if (m_colors.size() > kMaxColumns)
        return false;
    for (uint32_t color : m_colors)
        Put32(out, color);
    return true;
}

// ---- Shading ----

uint32_t Shd::Read(const uint8_t* bytes, uint32_t offset)
{
    cvFore = U32(bytes + offset);
    cvBack = U32(bytes + offset + 4);
    ipat = U16(bytes + offset + 8);
    return offset + kLength;
}

void Shd::Write(OperandBytes& out) const
{
    Put32(out, cvFore);
    Put32(out, cvBack);
    Put16(out, ipat);
}

uint32_t Shd::GetForegroundColor(uint32_t fallback) const
{
    return GetForeIsAuto() ? fallback : EngineColor(cvFore);
}

uint32_t Shd::GetBackgroundColor(uint32_t fallback) const
{
    return GetBackIsAuto() ? fallback : EngineColor(cvBack);
}

Shd80 Shd80::init(uint8_t icoFore, uint8_t icoBack, uint8_t ipat)
{
    return { static_cast<uint16_t>((icoFore & 0x1F) | (icoBack & 0x1F) << 5 | (ipat & 0x3F) << 10) };
}

uint32_t Shd80::Read(const uint8_t* bytes, uint32_t offset)
{
    m_usWord = U16(bytes + offset);
    return offset + kLength;
}

void Shd80::Write(OperandBytes& out) const
{
    Put16(out, m_usWord);
}

void DefTableShdOperand::Read(const uint8_t* bytes, uint32_t length)
{
    m_pShds.assign(length / Shd::kLength, Shd());
    for (size_t i = 0; i < m_pShds.size(); ++i)
        m_pShds[i].Read(bytes, static_cast<uint32_t>(i * Shd::kLength));
}

void DefTableShdOperand::Write(OperandBytes& out) const
{
    for (const Shd& shd : m_pShds)
        shd.Write(out);
}

void DefTableShd80Operand::Read(const uint8_t* bytes, uint32_t length)
{
    m_pShd80s.assign(length / Shd80::kLength, Shd80());
    for (size_t i = 0; i < m_pShd80s.size(); ++i)
        m_pShd80s[i].Read(bytes, static_cast<uint32_t>(i * Shd80::kLength));
}

void DefTableShd80Operand::Write(OperandBytes& out) const
{
    for (const Shd80& shd : m_pShd80s)
        shd.Write(out);
}

// ---- Tab stops ----

bool PChgTabsDel::Read(const uint8_t* bytes, uint32_t& offset, uint32_t remaining)
{
    rgdxaDel.clear();
    if (remaining < 1)
        return false;
    const uint32_t count = bytes[offset];
    if (count > kMaxTabs || remaining < 2 * count + 1)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        rgdxaDel.push_back(static_cast<int16_t>(U16(bytes + offset + 1 + 2 * i)));
    offset += 1 + 2 * count;
    return true;
}

bool PChgTabsDel::Write(OperandBytes& out) const
{
    if (rgdxaDel.size() > kMaxTabs)
        return false;
    out.push_back(static_cast<uint8_t>(rgdxaDel.size()));
    for (int16_t dxa : rgdxaDel)
        Put16(out, static_cast<uint16_t>(dxa));
    return true;
}

bool PChgTabsAdd::Read(const uint8_t* bytes, uint32_t& offset, uint32_t remaining)
{
    rgdxaAdd.clear();
    rgtbdAdd.clear();
    if (remaining < 1)
        return false;
    const uint32_t count = bytes[offset];
    if (count > PChgTabsDel::kMaxTabs || 3 * count >= remaining)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        rgdxaAdd.push_back(static_cast<int16_t>(U16(bytes + offset + 1 + 2 * i)));
    for (uint32_t i = 0; i < count; ++i)
        rgtbdAdd.push_back({ bytes[offset + 1 + 2 * count + i] });
    offset += 1 + 3 * count;
    return true;
}

bool PChgTabsAdd::Write(OperandBytes& out) const
{
    if (rgdxaAdd.size() > PChgTabsDel::kMaxTabs || rgtbdAdd.size() != rgdxaAdd.size())
        return false;
    out.push_back(static_cast<uint8_t>(rgdxaAdd.size()));
    for (int16_t dxa : rgdxaAdd)
        Put16(out, static_cast<uint16_t>(dxa));
    for (const TBD& tbd : rgtbdAdd)
        out.push_back(tbd.m_ucByte);
    return true;
}

bool PChgTabsPapxOperand::Read(const uint8_t* bytes, uint32_t length)
{
    uint32_t offset = 0;
    return PChgTabsDel_.Read(bytes, offset, length) && PChgTabsAdd_.Read(bytes, offset, length - offset);
}

bool PChgTabsPapxOperand::Write(OperandBytes& out) const
{
    return PChgTabsDel_.Write(out) && PChgTabsAdd_.Write(out);
}

// ---- Table rows ----

uint32_t TC80::Read(const uint8_t* bytes, uint32_t length, uint32_t offset)
{
    borders.clear();
    if (offset > length || length - offset < 4)
        return length;
    pTcgrf.m_usWord = U16(bytes + offset);
    wWidth = U16(bytes + offset + 2);
    offset += 4;
    // The borders only when the operand holds them whole.
    if (length - offset >= 4 * 4) {
        borders.resize(4);
        for (Brc80MayBeNil& border : borders)
            offset = border.Read(bytes, offset);
    }
    return offset;
}

void TC80::Write(OperandBytes& out) const
{
    Put16(out, pTcgrf.m_usWord);
    Put16(out, wWidth);
    // Always four lines: a shorter TC80 would shift every cell after it.
    for (size_t i = 0; i < 4; ++i)
        (i < borders.size() ? borders[i] : Brc80MayBeNil()).Write(out);
}

void TDefTableOperand::Read(const uint8_t* bytes, uint32_t length)
{
    m_pXASs.clear();
    m_pTC80s.clear();
    m_usColumns = length >= 2 ? bytes[1] : 0;
    uint32_t offset = 2;
    for (uint32_t i = 0; i <= m_usColumns && offset + 2 <= length; ++i, offset += 2)
        m_pXASs.push_back(static_cast<int16_t>(U16(bytes + offset)));
    while (m_usColumns && offset + 4 <= length && m_pTC80s.size() < m_usColumns) {
        TC80 tc80;
        offset = tc80.Read(bytes, length, offset);
        m_pTC80s.push_back(std::move(tc80));
    }
}

uint32_t TDefTableOperand::GetLength() const
{
    uint32_t length = 2 + 2 * static_cast<uint32_t>(m_pXASs.size());
    for (const TC80& tc80 : m_pTC80s)
        length += tc80.GetLength();
    return length;
}

void TDefTableOperand::AddColumn(int16_t left, int16_t right, const TC80& tc80)
{
    if (m_pXASs.empty())
        m_pXASs.push_back(left);
    m_pXASs.push_back(right);
    m_pTC80s.push_back(tc80);
    ++m_usColumns;
}

bool TDefTableOperand::Write(OperandBytes& out) const
{
    const uint32_t length = GetLength();
    // n is one byte, cb two; a row of no columns has no edge to write.
    if (m_usColumns == 0 || m_usColumns > 0xFF || length > 0xFFFF || m_pXASs.size() != m_usColumns + 1u)
        return false;
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(m_usColumns));
    for (int16_t xa : m_pXASs)
        Put16(out, static_cast<uint16_t>(xa));
    for (const TC80& tc80 : m_pTC80s)
        tc80.Write(out);
    return true;
}

uint16_t Fatl::GetWord() const
{
    const bool flags[] = { fatlBorders, fatlShading, fatlFont, fatlColor, fatlBestFit, fatlHdrRows, fatlLastRow,
        fatlHdrCols, fatlLastCol, fatlNoRowBands, fatlNoColBands };
    uint16_t word = 0;
    for (size_t i = 0; i < std::size(flags); ++i)
        word = static_cast<uint16_t>(word | (flags[i] ? 1u << i : 0u));
    return word;
}

void Fatl::SetWord(uint16_t word)
{
    bool* flags[] = { &fatlBorders, &fatlShading, &fatlFont, &fatlColor, &fatlBestFit, &fatlHdrRows, &fatlLastRow,
        &fatlHdrCols, &fatlLastCol, &fatlNoRowBands, &fatlNoColBands };
    for (size_t i = 0; i < std::size(flags); ++i)
        *flags[i] = word & (1u << i);
}

void TLP::Read(const uint8_t* bytes)
{
    itl = U16(bytes);
    m_pFatl = U16(bytes + 2);
}

void TLP::Write(OperandBytes& out) const
{
    Put16(out, itl);
    Put16(out, m_pFatl);
}

Fatl TLP::GetFatl() const
{
    Fatl fatl;
    fatl.SetWord(m_pFatl);
    return fatl;
}

} // namespace kelmo
