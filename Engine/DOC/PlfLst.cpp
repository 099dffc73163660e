/*
 * Turns the bytes of two list tables into records and back, and compares such tables. PlfLst holds
 * lists whose levels may follow inside the same view or be read later through ReadLevels; PlfLfo
 * holds overrides, some of which carry a whole level. Both share LVL, which reads a fixed part,
 * two modifier lists and a text, each sized by a count read before it. Fixed records are read in
 * full before the variable parts they size, and the writers keep the same order. Counts that do
 * not fit the bytes left end in a false result or a Read Error.
 */
#include "Engine/DOC/PlfLst.h"

#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Platform/Foundation/Exception.h"

#include <cstring>

namespace kelmo {

namespace {

// Raises before the vector is sized, so a count taken from the input cannot allocate more than the
// stream holds. A count of 0 gives an empty vector.
std::vector<uint8_t> ReadBytes(BaseBinaryInputStream& stream, uint32_t count)
{
    if (count > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    std::vector<uint8_t> bytes(count);
    stream.ReadDataEx(bytes.data(), 0, count, true);
    return bytes;
}

// The modifiers of a list's bytes when they split into whole ones that
// write back as the same bytes; none otherwise.
std::optional<SPRMList> SplitModifiers(const std::vector<uint8_t>& bytes)
{
    // Works on a private view of bytes already taken from the outer stream, so a failed split
    // leaves that stream's position alone. Each modifier is written again as soon as it is read. A
    // sprmPChgTabs with length byte 255 and counts 0 and 0 shows why: it reads well but writes
    // back length byte 2, so the list must stay raw.
    SPRMList list;
    Ref<MemoryInputStream> view = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Ref<MemoryOutputStream> again = MemoryOutputStream::Create(static_cast<uint32_t>(bytes.size()));
    try {
        while (view->GetBytesRemaining()) {
            Ref<SPRM> sprm = SPRM::init();
            sprm->Read(*view);
            if (!sprm->Write(*again))
                return std::nullopt;
            list.push_back(std::move(sprm));
        }
    } catch (const EngineException&) {
        // An error here only means that the bytes do not split. LVL::Read then keeps them raw and
        // the level still loads.
        return std::nullopt;
    }
    uint32_t count = 0;
    const uint8_t* written = again->GetBytes(&count);
    // Testing count first keeps memcmp away from the pointers of an empty buffer. An empty input
    // thus gives an empty list, not nullopt.
    if (count != bytes.size() || (count && std::memcmp(written, bytes.data(), count) != 0))
        return std::nullopt;
    return list;
}

// The bytes a modifier list writes, or none past 255.
std::optional<std::vector<uint8_t>> ModifierBytes(const SPRMList& list, const std::optional<std::vector<uint8_t>>& raw)
{
    // Raw bytes win over the list. Code that fills the list of a level read as raw must also reset
    // the raw copy, or the new modifiers are not written.
    if (raw)
        return raw->size() <= LVL::kMaxGrpprl ? raw : std::nullopt;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    for (const Ref<SPRM>& sprm : list) {
        // Checked after each modifier, so the loop stops at the first one that passes the limit.
        // Exactly 255 bytes still fit.
        if (!sprm->Write(*out) || out->GetPosition() > LVL::kMaxGrpprl)
            return std::nullopt;
    }
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return std::vector<uint8_t>(bytes, bytes + count);
}

// Order counts: the same modifiers in another order do not match.
bool SameModifiers(const SPRMList& a, const SPRMList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i]->Match(*b[i]))
            return false;
    }
    return true;
}

} // namespace

// ---- Levels ----

void LVLF::Read(BaseBinaryInputStream& stream)
{
    // The fields take 4 + 1 + 1 + 9 + 1 + 4 + 4 + 1 + 1 + 1 + 1 = 28 bytes, which is kLength.
    // ReadLevels relies on that sum for its check of the bytes left.
    iStartAt = stream.ReadInt();
    nfc = stream.ReadByte();
    m_ucFlags = stream.ReadByte();
    stream.ReadDataEx(rgbxchNums, 0, sizeof rgbxchNums, true);
    ixchFollow = stream.ReadByte();
    dxaIndentSav = stream.ReadInt();
    m_ulReserved = stream.ReadUInt();
    cbGrpprlChpx = stream.ReadByte();
    cbGrpprlPapx = stream.ReadByte();
    ilvlRestartLim = stream.ReadByte();
    grfhic = stream.ReadByte();
}

// Writes the two modifier counts as they stand, so the caller must set them first, as LVL::Write
// does on a copy.
void LVLF::Write(DOCWriter& out) const
{
    out.U32(static_cast<uint32_t>(iStartAt));
    out.U8(nfc);
    out.U8(m_ucFlags);
    out.Bytes(rgbxchNums, sizeof rgbxchNums);
    out.U8(ixchFollow);
    out.U32(static_cast<uint32_t>(dxaIndentSav));
    out.U32(m_ulReserved);
    out.U8(cbGrpprlChpx);
    out.U8(cbGrpprlPapx);
    out.U8(ilvlRestartLim);
    out.U8(grfhic);
}

// The two modifier counts are left out on purpose: they are worked out again on writing, and
// LVL::Match compares the modifiers themselves.
bool LVLF::Match(const LVLF& other) const
{
    return iStartAt == other.iStartAt && nfc == other.nfc && m_ucFlags == other.m_ucFlags
        && std::memcmp(rgbxchNums, other.rgbxchNums, sizeof rgbxchNums) == 0 && ixchFollow == other.ixchFollow
        && dxaIndentSav == other.dxaIndentSav && m_ulReserved == other.m_ulReserved
        && ilvlRestartLim == other.ilvlRestartLim && grfhic == other.grfhic;
}

void LVL::Read(BaseBinaryInputStream& stream)
{
    lvlf.Read(stream);
    // The paragraph modifiers come first in the stream although their count is the second of the
    // two in LVLF. Swapping these reads would split both lists at the wrong place.
    std::vector<uint8_t> papx = ReadBytes(stream, lvlf.cbGrpprlPapx);
    std::vector<uint8_t> chpx = ReadBytes(stream, lvlf.cbGrpprlChpx);
    const uint32_t cch = stream.ReadUShort();
    // Each text unit takes two bytes. The test precedes reserve, and cch is at most 65,535, so the
    // product cannot overflow.
    if (2u * cch > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    xst.clear();
    xst.reserve(cch);
    for (uint32_t i = 0; i < cch; ++i)
        xst.push_back(static_cast<char16_t>(stream.ReadUShort()));
    // A level may be read into twice. A raw copy left from the earlier read would override the new
    // list in ModifierBytes.
    grpprlPapx.clear();
    grpprlChpx.clear();
    m_rawPapx.reset();
    m_rawChpx.reset();
    // Each list is judged alone, so one can be kept raw while the other is split.
    if (std::optional<SPRMList> list = SplitModifiers(papx))
        grpprlPapx = std::move(*list);
    else
        m_rawPapx = std::move(papx);
    if (std::optional<SPRMList> list = SplitModifiers(chpx))
        grpprlChpx = std::move(*list);
    else
        m_rawChpx = std::move(chpx);
}

bool LVL::Write(DOCWriter& out) const
{
    // Both lists are turned into bytes before anything goes to out, so a level that is too long
    // fails with none of its bytes written.
    const std::optional<std::vector<uint8_t>> papx = ModifierBytes(grpprlPapx, m_rawPapx);
    const std::optional<std::vector<uint8_t>> chpx = ModifierBytes(grpprlChpx, m_rawChpx);
    if (!papx || !chpx || xst.size() > 0xFFFF)
        return false;
    // The counts come from the bytes about to be written, since those in lvlf may be out of date
    // after an edit. A paragraph list of 3 bytes writes 3 whatever lvlf says.
    LVLF fixed = lvlf;
    fixed.cbGrpprlPapx = static_cast<uint8_t>(papx->size());
    fixed.cbGrpprlChpx = static_cast<uint8_t>(chpx->size());
    fixed.Write(out);
    out.Bytes(*papx);
    out.Bytes(*chpx);
    out.U16(static_cast<uint16_t>(xst.size()));
    for (char16_t c : xst)
        out.U16(c);
    return out.ok;
}

// A raw list matches only an equal raw list, never a split one.
bool LVL::Match(const LVL& other) const
{
    return lvlf.Match(other.lvlf) && SameModifiers(grpprlPapx, other.grpprlPapx)
        && SameModifiers(grpprlChpx, other.grpprlChpx) && xst == other.xst && m_rawPapx == other.m_rawPapx
        && m_rawChpx == other.m_rawChpx;
}

// ---- The list table ----

bool PlfLst::Read(MemoryInputStream& view)
{
    rgLstf.clear();
    m_bLevelsRead = false;
    // The count is signed, and zero or less is refused. A count of 2 needs 2 * 28 = 56 bytes in
    // the view.
    const int16_t cLst = view.ReadShort();
    if (cLst <= 0 || static_cast<uint64_t>(cLst) * LSTF::kLength > view.GetBytesRemaining())
        return false;
    rgLstf.resize(static_cast<uint32_t>(cLst));
    for (LSTF& lstf : rgLstf) {
        lstf.lsid = view.ReadUInt();
        lstf.tplc = view.ReadUInt();
        for (uint16_t& istd : lstf.rgistdPara)
            istd = view.ReadUShort();
        lstf.m_ucFlags = view.ReadByte();
        lstf.grfhic = view.ReadByte();
    }
    // Bytes left after the LSTFs are taken as levels and must then be used up exactly. With none
    // left, the lists have no levels until ReadLevels is called, and WriteLevels fails for them
    // until then.
    m_bLevelsInLcb = view.GetBytesRemaining() > 0;
    if (m_bLevelsInLcb)
        return ReadLevels(view) && !view.GetBytesRemaining();
    return true;
}

uint32_t PlfLst::ReadLevels(BaseBinaryInputStream& stream)
{
    const uint32_t start = stream.GetOffset();
    for (LSTF& lstf : rgLstf) {
        // The level count comes from the flag byte, so the LSTFs must be read first. Assigning
        // drops levels from an earlier call.
        lstf.levels.assign(lstf.GetLevelCount(), LVL());
        for (LVL& level : lstf.levels) {
            // Each level takes at least its fixed part and its text's count.
            if (LVLF::kLength + 2 > stream.GetBytesRemaining())
                EngineException::RaiseReadError();
            level.Read(stream);
        }
    }
    m_bLevelsRead = true;
    // One simple list with no modifiers and no text answers 28 + 2 = 30.
    return stream.GetOffset() - start;
}

bool PlfLst::Write(BaseBinaryOutputStream& stream) const
{
    // When the levels fail, the table is already in the stream.
    return WriteTable(stream) && WriteLevels(stream);
}

bool PlfLst::WriteTable(BaseBinaryOutputStream& stream) const
{
    // The reader takes the count as signed, so 0x8000 lists would come back as a negative number
    // and be refused.
    if (rgLstf.size() > 0x7FFF)
        return false;
    DOCWriter out { stream };
    out.U16(static_cast<uint16_t>(rgLstf.size()));
    for (const LSTF& lstf : rgLstf) {
        out.U32(lstf.lsid);
        out.U32(lstf.tplc);
        for (uint16_t istd : lstf.rgistdPara)
            out.U16(istd);
        out.U8(lstf.m_ucFlags);
        out.U8(lstf.grfhic);
    }
    return out.ok;
}

bool PlfLst::WriteLevels(BaseBinaryOutputStream& stream) const
{
    DOCWriter out { stream };
    for (const LSTF& lstf : rgLstf) {
        // A list holds one level when simple and nine otherwise: the reader
        // counts them so.
        if (lstf.levels.size() != lstf.GetLevelCount())
            return false;
        for (const LVL& level : lstf.levels) {
            if (!level.Write(out))
                return false;
        }
    }
    return out.ok;
}

// Answers the first list with this lsid when several share it, or null. The pointer goes into
// rgLstf and does not outlive a change to that vector's size.
const LSTF* PlfLst::FindLSTF(uint32_t lsid) const
{
    for (const LSTF& lstf : rgLstf) {
        if (lstf.lsid == lsid)
            return &lstf;
    }
    return nullptr;
}

// Compares lists in order. Where the levels were stored is not compared, so tables differing only
// in m_bLevelsInLcb match.
bool PlfLst::Match(const PlfLst& other) const
{
    if (rgLstf.size() != other.rgLstf.size())
        return false;
    for (size_t i = 0; i < rgLstf.size(); ++i) {
        const LSTF& a = rgLstf[i];
        const LSTF& b = other.rgLstf[i];
        if (a.lsid != b.lsid || a.tplc != b.tplc || std::memcmp(a.rgistdPara, b.rgistdPara, sizeof a.rgistdPara)
            || a.m_ucFlags != b.m_ucFlags || a.grfhic != b.grfhic || a.levels.size() != b.levels.size())
            return false;
        for (size_t l = 0; l < a.levels.size(); ++l) {
            if (!a.levels[l].Match(b.levels[l]))
                return false;
        }
    }
    return true;
}

// ---- The override table ----

bool PlfLfo::Read(MemoryInputStream& view)
{
    rgLfo.clear();
    rgLfoData.clear();
    m_pTrailing.clear();
    // Three LFOs need at least 3 * 20 = 60 bytes. Unlike an empty list table, a count of 0 is
    // accepted.
    const uint32_t lfoMac = view.ReadUInt();
    // Each LFO takes 16 bytes and its LFOData at least 4 more.
    if (static_cast<uint64_t>(lfoMac) * (LFO::kLength + 4) > view.GetBytesRemaining())
        return false;
    rgLfo.resize(lfoMac);
    for (LFO& lfo : rgLfo) {
        lfo.lsid = view.ReadUInt();
        lfo.m_ulUnused1 = view.ReadUInt();
        lfo.m_ulUnused2 = view.ReadUInt();
        lfo.clfolvl = view.ReadByte();
        lfo.ibstFltAutoNum = view.ReadByte();
        lfo.grfhic = view.ReadByte();
        lfo.m_ucUnused3 = view.ReadByte();
    }
    // The LFOData follow all the LFOs, so they need a second pass. Entry i belongs to LFO i, whose
    // clfolvl sizes it.
    rgLfoData.resize(lfoMac);
    for (uint32_t i = 0; i < lfoMac; ++i) {
        LFOData& data = rgLfoData[i];
        data.cp = view.ReadUInt();
        // Each override takes at least 8 bytes.
        if (8u * rgLfo[i].clfolvl > view.GetBytesRemaining())
            return false;
        data.rgLfoLvl.resize(rgLfo[i].clfolvl);
        for (LFOLVL& level : data.rgLfoLvl) {
            level.iStartAt = view.ReadInt();
            level.m_ulFlags = view.ReadUInt();
            // A level that overruns the view raises a Read Error, while the count checks here
            // return false; callers meet both.
            if (level.fFormatting()) {
                level.lvl.emplace();
                level.lvl->Read(view);
            }
        }
    }
    // Kept so that Write can put the same bytes back at the end.
    m_pTrailing = ReadBytes(view, view.GetBytesRemaining());
    return true;
}

bool PlfLfo::Write(BaseBinaryOutputStream& stream) const
{
    if (rgLfoData.size() != rgLfo.size())
        return false;
    DOCWriter out { stream };
    out.U32(static_cast<uint32_t>(rgLfo.size()));
    for (const LFO& lfo : rgLfo) {
        out.U32(lfo.lsid);
        out.U32(lfo.m_ulUnused1);
        out.U32(lfo.m_ulUnused2);
        out.U8(lfo.clfolvl);
        out.U8(lfo.ibstFltAutoNum);
        out.U8(lfo.grfhic);
        out.U8(lfo.m_ucUnused3);
    }
    for (size_t i = 0; i < rgLfo.size(); ++i) {
        const LFOData& data = rgLfoData[i];
        // clfolvl is not worked out from the overrides, as the modifier counts of a level are.
        // Code that adds or removes an override must update both.
        if (data.rgLfoLvl.size() != rgLfo[i].clfolvl)
            return false;
        out.U32(data.cp);
        for (const LFOLVL& level : data.rgLfoLvl) {
            // fFormatting says whether a level follows.
            if (level.fFormatting() != level.lvl.has_value())
                return false;
            out.U32(static_cast<uint32_t>(level.iStartAt));
            out.U32(level.m_ulFlags);
            if (level.lvl && !level.lvl->Write(out))
                return false;
        }
    }
    out.Bytes(m_pTrailing);
    return out.ok;
}

bool PlfLfo::Match(const PlfLfo& other) const
{
    if (rgLfo.size() != other.rgLfo.size() || rgLfoData.size() != other.rgLfoData.size()
        || m_pTrailing != other.m_pTrailing)
        return false;
    for (size_t i = 0; i < rgLfo.size(); ++i) {
        const LFO& a = rgLfo[i];
        const LFO& b = other.rgLfo[i];
        if (a.lsid != b.lsid || a.clfolvl != b.clfolvl || a.ibstFltAutoNum != b.ibstFltAutoNum || a.grfhic != b.grfhic
            || a.m_ulUnused1 != b.m_ulUnused1 || a.m_ulUnused2 != b.m_ulUnused2 || a.m_ucUnused3 != b.m_ucUnused3)
            return false;
    }
    // A separate loop, because the two public vectors need not be of equal length.
    for (size_t i = 0; i < rgLfoData.size(); ++i) {
        const LFOData& a = rgLfoData[i];
        const LFOData& b = other.rgLfoData[i];
        if (a.cp != b.cp || a.rgLfoLvl.size() != b.rgLfoLvl.size())
            return false;
        for (size_t l = 0; l < a.rgLfoLvl.size(); ++l) {
            const LFOLVL& x = a.rgLfoLvl[l];
            const LFOLVL& y = b.rgLfoLvl[l];
            // has_value is compared first, so y.lvl is known to be set when x.lvl is.
            if (x.iStartAt != y.iStartAt || x.m_ulFlags != y.m_ulFlags || x.lvl.has_value() != y.lvl.has_value()
                || (x.lvl && !x.lvl->Match(*y.lvl)))
                return false;
        }
    }
    return true;
}

} // namespace kelmo
