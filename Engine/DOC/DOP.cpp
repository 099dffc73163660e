#include "Engine/DOC/DOP.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"

namespace kelmo {

namespace {

constexpr struct {
    uint32_t length;
    const char* name;
} kEditions[] = {
    { 674, "Dop2007" },
    { 616, "Dop2003" },
    { 594, "Dop2002" },
    { 544, "Dop2000" },
    { 500, "Dop97" },
};

// Where pctWwdSaved lies in the view word.
constexpr uint16_t kPctWwdSaved = 0x0FF8;

} // namespace

uint32_t DOP::EditionLength(uint32_t length)
{
    for (const auto& edition : kEditions) {
        if (length >= edition.length)
            return edition.length;
    }
    return 0;
}

const char* DOP::EditionName(uint32_t length)
{
    for (const auto& edition : kEditions) {
        if (length >= edition.length)
            return edition.name;
    }
    return "older than Dop97";
}

bool DOP::Read(MemoryInputStream& view)
{
    const uint32_t length = view.GetLength();
    const uint32_t edition = EditionLength(length);
    if (!edition)
        return false;
    m_ulDOPLength = length;
    m_usFlags0 = view.ReadUShort();
    m_usFtn = view.ReadUShort();
    m_ulFlags1 = view.ReadUInt();
    m_usCopts60 = view.ReadUShort();
    dxaTab = view.ReadUShort();
    cpgWebOpt = view.ReadUShort();
    dxaHotZ = view.ReadUShort();
    cConsecHypLim = view.ReadUShort();
    m_usReserved0 = view.ReadUShort();
    dttmCreated = view.ReadUInt();
    dttmRevised = view.ReadUInt();
    dttmLastPrint = view.ReadUInt();
    nRevision = view.ReadShort();
    tmEdited = view.ReadInt();
    cWords = view.ReadInt();
    cCh = view.ReadInt();
    cPg = view.ReadShort();
    cParas = view.ReadInt();
    m_usEdn = view.ReadUShort();
    m_usEpc = view.ReadUShort();
    cLines = view.ReadInt();
    cWordsWithSubdocs = view.ReadInt();
    cChWithSubdocs = view.ReadInt();
    cPgWithSubdocs = view.ReadShort();
    cParasWithSubdocs = view.ReadInt();
    cLinesWithSubdocs = view.ReadInt();
    lKeyProtDoc = view.ReadInt();
    m_usView = view.ReadUShort();
    m_pEditionData.resize(edition - kBaseLength);
    view.ReadDataEx(m_pEditionData.data(), 0, edition - kBaseLength, true);
    m_pExtraData.resize(length - edition);
    view.ReadDataEx(m_pExtraData.data(), 0, length - edition, true);
    return true;
}

bool DOP::Write(BaseBinaryOutputStream& stream) const
{
    // Only a whole edition has a file form.
    const uint64_t edition = kBaseLength + m_pEditionData.size();
    if (edition > kDop2007Length || EditionLength(static_cast<uint32_t>(edition)) != edition)
        return false;
    DOCWriter out { stream };
    out.U16(m_usFlags0);
    out.U16(m_usFtn);
    out.U32(m_ulFlags1);
    out.U16(m_usCopts60);
    out.U16(dxaTab);
    out.U16(cpgWebOpt);
    out.U16(dxaHotZ);
    out.U16(cConsecHypLim);
    out.U16(m_usReserved0);
    out.U32(dttmCreated);
    out.U32(dttmRevised);
    out.U32(dttmLastPrint);
    out.U16(static_cast<uint16_t>(nRevision));
    out.U32(static_cast<uint32_t>(tmEdited));
    out.U32(static_cast<uint32_t>(cWords));
    out.U32(static_cast<uint32_t>(cCh));
    out.U16(static_cast<uint16_t>(cPg));
    out.U32(static_cast<uint32_t>(cParas));
    out.U16(m_usEdn);
    out.U16(m_usEpc);
    out.U32(static_cast<uint32_t>(cLines));
    out.U32(static_cast<uint32_t>(cWordsWithSubdocs));
    out.U32(static_cast<uint32_t>(cChWithSubdocs));
    out.U16(static_cast<uint16_t>(cPgWithSubdocs));
    out.U32(static_cast<uint32_t>(cParasWithSubdocs));
    out.U32(static_cast<uint32_t>(cLinesWithSubdocs));
    out.U32(static_cast<uint32_t>(lKeyProtDoc));
    out.U16(m_usView);
    out.Bytes(m_pEditionData);
    out.Bytes(m_pExtraData);
    return out.ok;
}

Ref<DOP> DOP::CreateNew()
{
    Ref<DOP> dop = Create();
    dop->m_pEditionData.assign(kDop2007Length - kBaseLength, 0);
    return dop;
}

bool DOP::Match(const DOP& other) const
{
    return m_ulDOPLength == other.m_ulDOPLength && m_usFlags0 == other.m_usFlags0 && m_usFtn == other.m_usFtn
        && m_ulFlags1 == other.m_ulFlags1 && m_usCopts60 == other.m_usCopts60 && dxaTab == other.dxaTab
        && cpgWebOpt == other.cpgWebOpt && dxaHotZ == other.dxaHotZ && cConsecHypLim == other.cConsecHypLim
        && dttmLastPrint == other.dttmLastPrint && nRevision == other.nRevision && tmEdited == other.tmEdited
        && cPg == other.cPg && cParas == other.cParas && m_usEdn == other.m_usEdn && m_usEpc == other.m_usEpc
        && cLines == other.cLines && cPgWithSubdocs == other.cPgWithSubdocs
        && cParasWithSubdocs == other.cParasWithSubdocs && cLinesWithSubdocs == other.cLinesWithSubdocs
        && lKeyProtDoc == other.lKeyProtDoc && (m_usView & ~kPctWwdSaved) == (other.m_usView & ~kPctWwdSaved)
        && m_pEditionData == other.m_pEditionData && m_pExtraData == other.m_pExtraData;
}

} // namespace kelmo
