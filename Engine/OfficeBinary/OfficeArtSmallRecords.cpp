#include "Engine/OfficeBinary/OfficeArtSmallRecords.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"

namespace kelmo {

bool OfficeArtFDG::ReadBody(BaseBinaryInputStream* stream)
{
    csp = MobileHelper::ReadDWordX(stream);
    spidCur = MobileHelper::ReadDWordX(stream);
    return true;
}

bool OfficeArtFDG::WriteBody(BaseBinaryOutputStream* stream)
{
    return MobileHelper::WriteDWord(stream, csp) && MobileHelper::WriteDWord(stream, spidCur);
}

bool OfficeArtFDG::Match(const OfficeArtBase& other) const
{
    auto* fdg = dynamic_cast<const OfficeArtFDG*>(&other);
    return fdg && rh.Match(other.rh) && csp == fdg->csp && spidCur == fdg->spidCur;
}

void OfficeArtFDG::DescribeFields(std::string& out) const
{
    out += " csp=" + std::to_string(csp) + " spidCur=" + std::to_string(spidCur);
}

bool OfficeArtFPSPL::ReadBody(BaseBinaryInputStream* stream)
{
    uint32_t value = MobileHelper::ReadDWordX(stream);
    spid = value & 0x3FFFFFFF;
    fLast = (value >> 31) != 0;
    return true;
}

bool OfficeArtFPSPL::WriteBody(BaseBinaryOutputStream* stream)
{
    return MobileHelper::WriteDWord(stream, (fLast ? 0x80000000u : 0) | (spid & 0x3FFFFFFF));
}

void OfficeArtFPSPL::DescribeFields(std::string& out) const
{
    out += " spid=" + std::to_string(spid) + (fLast ? " fLast" : "");
}

bool OfficeArtFRITContainer::ReadBody(BaseBinaryInputStream* stream)
{
    rgfrit.clear();
    // The count and the length must agree, so a count cannot read past the
    // record (or make a list the bytes do not hold).
    if (uint64_t { rh.recInstance } * OfficeArtFRIT::GetLength() != rh.recLen
        || rh.recLen > stream->GetBytesRemaining())
        return false;
    rgfrit.reserve(rh.recInstance);
    for (uint32_t i = 0; i < rh.recInstance; ++i) {
        OfficeArtFRIT frit;
        frit.fridNew = MobileHelper::ReadWordX(stream);
        frit.fridOld = MobileHelper::ReadWordX(stream);
        rgfrit.push_back(frit);
    }
    return true;
}

bool OfficeArtFRITContainer::WriteBody(BaseBinaryOutputStream* stream)
{
    for (const OfficeArtFRIT& frit : rgfrit)
        if (!MobileHelper::WriteWord(stream, frit.fridNew) || !MobileHelper::WriteWord(stream, frit.fridOld))
            return false;
    return true;
}

bool OfficeArtFDGGBlock::ReadBody(BaseBinaryInputStream* stream)
{
    Rgidcl.clear();
    if (rh.recLen < OfficeArtFDGG::GetLength())
        return false;
    head.spidMax = MobileHelper::ReadDWordX(stream);
    head.cidcl = MobileHelper::ReadDWordX(stream);
    head.cspSaved = MobileHelper::ReadDWordX(stream);
    head.cdgSaved = MobileHelper::ReadDWordX(stream);
    // cidcl 0 describes no block; a count the length does not hold (up to
    // 0xFFFFFFFF) fails before anything is made.
    if (head.cidcl == 0
        || uint64_t { head.cidcl - 1 } * OfficeArtIDCL::GetLength() != rh.recLen - OfficeArtFDGG::GetLength()
        || rh.recLen - OfficeArtFDGG::GetLength() > stream->GetBytesRemaining())
        return false;
    Rgidcl.reserve(head.cidcl - 1);
    for (uint32_t i = 1; i < head.cidcl; ++i) {
        OfficeArtIDCL idcl;
        idcl.dgid = MobileHelper::ReadDWordX(stream);
        idcl.cspidCur = MobileHelper::ReadDWordX(stream);
        Rgidcl.push_back(idcl);
    }
    return true;
}

bool OfficeArtFDGGBlock::WriteBody(BaseBinaryOutputStream* stream)
{
    if (!MobileHelper::WriteDWord(stream, head.spidMax) || !MobileHelper::WriteDWord(stream, head.cidcl)
        || !MobileHelper::WriteDWord(stream, head.cspSaved) || !MobileHelper::WriteDWord(stream, head.cdgSaved))
        return false;
    for (const OfficeArtIDCL& idcl : Rgidcl)
        if (!MobileHelper::WriteDWord(stream, idcl.dgid) || !MobileHelper::WriteDWord(stream, idcl.cspidCur))
            return false;
    return true;
}

bool OfficeArtFDGGBlock::Match(const OfficeArtBase& other) const
{
    auto* block = dynamic_cast<const OfficeArtFDGGBlock*>(&other);
    if (!block || !rh.Match(other.rh) || !head.Match(block->head) || Rgidcl.size() != block->Rgidcl.size())
        return false;
    for (size_t i = 0; i < Rgidcl.size(); ++i)
        if (!Rgidcl[i].Match(block->Rgidcl[i]))
            return false;
    return true;
}

void OfficeArtFDGGBlock::DescribeFields(std::string& out) const
{
    out += " spidMax=" + std::to_string(head.spidMax) + " cidcl=" + std::to_string(head.cidcl)
        + " cspSaved=" + std::to_string(head.cspSaved) + " cdgSaved=" + std::to_string(head.cdgSaved);
}

bool OfficeArtColorRecord::ReadBody(BaseBinaryInputStream* stream)
{
    colors.clear();
    m_trailing.clear();
    if (rh.recLen > stream->GetBytesRemaining())
        return false;
    uint32_t count = rh.recLen / MSOCR::GetLength();
    colors.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        MSOCR color;
        color.red = MobileHelper::ReadByteX(stream);
        color.green = MobileHelper::ReadByteX(stream);
        color.blue = MobileHelper::ReadByteX(stream);
        uint8_t flags = MobileHelper::ReadByteX(stream);
        color.fSchemeIndex = (flags & 0x08) != 0;
        color.otherFlags = flags & ~0x08;
        colors.push_back(color);
    }
    m_trailing.resize(rh.recLen % MSOCR::GetLength());
    return m_trailing.empty()
        || MobileHelper::ReadData(stream, m_trailing.data(), 0, static_cast<uint32_t>(m_trailing.size()), true);
}

bool OfficeArtColorRecord::WriteBody(BaseBinaryOutputStream* stream)
{
    for (const MSOCR& color : colors)
        if (!MobileHelper::WriteByte(stream, color.red) || !MobileHelper::WriteByte(stream, color.green)
            || !MobileHelper::WriteByte(stream, color.blue)
            || !MobileHelper::WriteByte(
                stream, static_cast<uint8_t>((color.otherFlags & ~0x08) | (color.fSchemeIndex ? 8 : 0))))
            return false;
    return m_trailing.empty()
        || MobileHelper::WriteData(stream, m_trailing.data(), 0, static_cast<uint32_t>(m_trailing.size()));
}

bool OfficeArtColorRecord::Match(const OfficeArtBase& other) const
{
    auto* record = dynamic_cast<const OfficeArtColorRecord*>(&other);
    if (!record || !rh.Match(other.rh) || colors.size() != record->colors.size())
        return false;
    for (size_t i = 0; i < colors.size(); ++i)
        if (!colors[i].Match(record->colors[i]))
            return false;
    return true;
}

void OfficeArtColorRecord::DescribeFields(std::string& out) const
{
    out += " colors=" + std::to_string(colors.size());
}

} // namespace kelmo
