/*
 * Reads, writes and compares the header block that says where a document's structures lie in the
 * file and how long its stories are. Reading goes in two steps on one stream, ReadFibBase and then
 * ReadRest, and the second must start where the first stopped. Each block after the base carries
 * its own count, so longer blocks are stepped over or kept raw. Write puts the blocks out in the
 * same order and may raise the version so that no pair read is lost.
 */
#include "Engine/DOC/FIB.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Platform/Foundation/Exception.h"

namespace kelmo {

// A name's place is its pair's index in m_rgFcLcb and in the FIB::k constants used with it, so
// entries must not be reordered or left out, the unused ones included. Each version's pairs follow
// those of the version before, which is why a plain count is enough to say which pairs a version
// has.
const std::array<const char*, FIB::kPairs2007> FIB::kPairNames = {
    // FibRgFcLcb97.
    "StshfOrig",
    "Stshf",
    "PlcffndRef",
    "PlcffndTxt",
    "PlcfandRef",
    "PlcfandTxt",
    "Plcfsed",
    "Plcpad",
    "Plcfphe",
    "Sttbfglsy",
    "Plcfglsy",
    "Plcfhdd",
    "PlcfbteChpx",
    "PlcfbtePapx",
    "Plcfsea",
    "Sttbfffn",
    "PlcffldMom",
    "PlcffldHdr",
    "PlcffldFtn",
    "PlcffldAtn",
    "PlcffldMcr",
    "Sttbfbkmk",
    "Plcfbkf",
    "Plcfbkl",
    "Cmds",
    "Plcmcr",
    "Sttbfmcr",
    "PrDrvr",
    "PrEnvPort",
    "PrEnvLand",
    "Wss",
    "Dop",
    "SttbfAssoc",
    "Clx",
    "PlcfpgdFtn",
    "AutosaveSource",
    "GrpXstAtnOwners",
    "SttbfAtnbkmk",
    "PlcdoaMom",
    "PlcdoaHdr",
    "PlcspaMom",
    "PlcspaHdr",
    "PlcfAtnbkf",
    "PlcfAtnbkl",
    "Pms",
    "FormFldSttbs",
    "PlcfendRef",
    "PlcfendTxt",
    "PlcffldEdn",
    "PlcfpgdEdn",
    "DggInfo",
    "SttbfRMark",
    "SttbCaption",
    "SttbAutoCaption",
    "Plcfwkb",
    "Plcfspl",
    "PlcftxbxTxt",
    "PlcffldTxbx",
    "PlcfHdrtxbxTxt",
    "PlcffldHdrTxbx",
    "StwUser",
    "Sttbttmbd",
    "CookieData",
    "PgdMotherOldOld",
    "BkdMotherOldOld",
    "PgdFtnOldOld",
    "BkdFtnOldOld",
    "PgdEdnOldOld",
    "BkdEdnOldOld",
    "SttbfIntlFld",
    "RouteSlip",
    "SttbSavedBy",
    "SttbFnm",
    "PlfLst",
    "PlfLfo",
    "PlcftxbxBkd",
    "PlcftxbxHdrBkd",
    "DocUndoWord9",
    "Rgbuse",
    "Usp",
    "Uskf",
    "PlcupcRgbuse",
    "PlcupcUsp",
    "SttbGlsyStyle",
    "Plgosl",
    "Plcocx",
    "PlcfbteLvc",
    "ModificationTime",
    "PlcflvcPre10",
    "PlcfAsumy",
    "Plcfgram",
    "SttbListNames",
    "SttbfUssr",
    // FibRgFcLcb2000.
    "PlcfTch",
    "RmdThreading",
    "Mid",
    "SttbRgtplc",
    "MsoEnvelope",
    "Plcflad",
    "Rgdofr",
    "Plcosl",
    "PlcfcookieOld",
    "PgdMotherOld",
    "BkdMotherOld",
    "PgdFtnOld",
    "BkdFtnOld",
    "PgdEdnOld",
    "BkdEdnOld",
    // FibRgFcLcb2002.
    "Unused",
    "Plcfpgp",
    "Plcfuim",
    "PlfguidUim",
    "AtrdExtra",
    "Plrsid",
    "SttbfBkmkFactoid",
    "PlcfBkfFactoid",
    "Plcfcookie",
    "PlcfBklFactoid",
    "FactoidData",
    "DocUndo",
    "SttbfBkmkFcc",
    "PlcfBkfFcc",
    "PlcfBklFcc",
    "SttbfbkmkBPRepairs",
    "PlcfbkfBPRepairs",
    "PlcfbklBPRepairs",
    "PmsNew",
    "ODSO",
    "PlcfpmiOldXP",
    "PlcfpmiNewXP",
    "PlcfpmiMixedXP",
    "EncryptedProps",
    "Plcffactoid",
    "PlcflvcOldXP",
    "PlcflvcNewXP",
    "PlcflvcMixedXP",
    // FibRgFcLcb2003.
    "Hplxsdr",
    "SttbfBkmkSdt",
    "PlcfBkfSdt",
    "PlcfBklSdt",
    "CustomXForm",
    "SttbfBkmkProt",
    "PlcfBkfProt",
    "PlcfBklProt",
    "SttbProtUser",
    "Plcftpc",
    "PlcfpmiOld",
    "PlcfpmiOldInline",
    "PlcfpmiNew",
    "PlcfpmiNewInline",
    "PlcflvcOld",
    "PlcflvcOldInline",
    "PlcflvcNew",
    "PlcflvcNewInline",
    "PgdMother",
    "BkdMother",
    "AfdMother",
    "PgdFtn",
    "BkdFtn",
    "AfdFtn",
    "PgdEdn",
    "BkdEdn",
    "AfdEdn",
    "Afd",
    // FibRgFcLcb2007.
    "Plcfmthd",
    "SttbfBkmkMoveFrom",
    "PlcfBkfMoveFrom",
    "PlcfBklMoveFrom",
    "SttbfBkmkMoveTo",
    "PlcfBkfMoveTo",
    "PlcfBklMoveTo",
    "Unused1",
    "Unused2",
    "Unused3",
    "SttbfBkmkArto",
    "PlcfBkfArto",
    "PlcfBklArto",
    "ArtoData",
    "Unused4",
    "Unused5",
    "Unused6",
    "OssTheme",
    "ColorSchemeMapping",
};

Ref<FIB> FIB::init()
{
    Ref<FIB> fib = adoptRef(new FIB());
    fib->Reset();
    return fib;
}

// Gives a new document's values to the version, the counted blocks and the pairs. The base flags,
// m_uiPairCount, the raw extra pairs and the words of the last block are not touched here.
void FIB::Reset()
{
    m_nFibVer = 193;
    m_rgW97.fill(0);
    m_rgW97[0] = m_rgW97[1] = 0x6A62;
    m_rgW97[2] = m_rgW97[3] = 0x5071;
    m_rgW97[13] = 1033;
    cbMac = 0;
    lProductCreated = lProductRevised = 80403;
    ccpText = ccpFtn = ccpHdd = ccpMcr = ccpAtn = ccpEdn = ccpTxbx = ccpHdrTxbx = 0;
    m_rgPnBte.fill(0);
    m_rgPnBte[0] = m_rgPnBte[3] = m_rgPnBte[6] = 0xFFFFF;
    fcIslandFirst = fcIslandLim = 0;
    m_rgFcLcb.fill(FC_LCB());
}

// Each limit is the first version of the next group, so a version between two known ones takes the
// lower group: 0x00D9 is below 0x00DA and gives kPairs2000. Versions of 0x0112 and above all give
// kPairs2007, the size of the pair array, so the result never exceeds it.
uint32_t FIB::PairCountOfVersion(uint16_t nFib)
{
    if (nFib < 0x00C2)
        return kPairs97;
    if (nFib < 0x00DA)
        return kPairs2000;
    if (nFib < 0x0102)
        return kPairs2002;
    if (nFib < 0x0112)
        return kPairs2003;
    return kPairs2007;
}

// Takes the 32 bytes before the first counted block and leaves the stream at that block's count.
// wIdent is stored without being tested, so judging it is left to the caller.
void FIB::ReadFibBase(BaseBinaryInputStream& stream)
{
    wIdent = MobileHelper::ReadUShortX(&stream);
    m_nFibVer = MobileHelper::ReadUShortX(&stream);
    nProduct = MobileHelper::ReadUShortX(&stream);
    Lid = MobileHelper::ReadUShortX(&stream);
    pnNext = MobileHelper::ReadShortX(&stream);
    const uint16_t flags = MobileHelper::ReadUShortX(&stream);
    fDot = flags & 0x0001;
    fGlsy = flags & 0x0002;
    fComplex = flags & 0x0004;
    fHasPic = flags & 0x0008;
    // The quick-save count fills bits 4 to 7 of the flags: 0x0030 gives 3. Write shifts it back to
    // the same place.
    cQuickSaves = (flags >> 4) & 0x0F;
    fEncrypted = flags & 0x0100;
    fWhichTblStm = flags & 0x0200;
    fReadOnlyRecommended = flags & 0x0400;
    fWriteReservation = flags & 0x0800;
    fExtChar = flags & 0x1000;
    fLoadOverride = flags & 0x2000;
    fFarEast = flags & 0x4000;
    fObfuscated = flags & 0x8000;
    nFibBack = MobileHelper::ReadUShortX(&stream);
    lKey = MobileHelper::ReadIntX(&stream);
    Envr = MobileHelper::ReadByteX(&stream);
    flags2 = MobileHelper::ReadByteX(&stream);
    Chs = MobileHelper::ReadUShortX(&stream);
    chsTables = MobileHelper::ReadUShortX(&stream);
    // These two dwords are read only to move the stream on. Their values are dropped, and Write
    // puts out the zeros set below.
    MobileHelper::ReadUIntX(&stream);
    MobileHelper::ReadUIntX(&stream);
    m_ulReserved5 = m_ulReserved6 = 0;
}

void FIB::ReadRest(BaseBinaryInputStream& stream)
{
    // Each count is checked against the stream before anything is sized
    // or skipped by it.
    const uint32_t csw = MobileHelper::ReadUShortX(&stream);
    // Fewer words than m_rgW97 holds is an error, since the loop below would run into the next
    // block. More are allowed.
    if (2 * csw > stream.GetBytesRemaining() || csw < m_rgW97.size())
        EngineException::RaiseReadError();
    uint32_t start = stream.GetOffset();
    for (uint16_t& value : m_rgW97)
        value = MobileHelper::ReadUShortX(&stream);
    // Goes by the stored count and not by what was read, so words past m_rgW97 are stepped over.
    // They are not kept, and Write puts out a count of 14.
    stream.SetOffset(start + 2 * csw);

    const uint32_t cslw = MobileHelper::ReadUShortX(&stream);
    // The count is of dwords here, where the block before counted words. 22 is also the count that
    // Write gives.
    if (4 * cslw > stream.GetBytesRemaining() || cslw < 22)
        EngineException::RaiseReadError();
    start = stream.GetOffset();
    cbMac = MobileHelper::ReadIntX(&stream);
    lProductCreated = MobileHelper::ReadIntX(&stream);
    lProductRevised = MobileHelper::ReadIntX(&stream);
    // The story lengths come in this order in the file, and Write lists them in the same order; a
    // change to one list must be made in the other.
    for (uint32_t* ccp : { &ccpText, &ccpFtn, &ccpHdd, &ccpMcr, &ccpAtn, &ccpEdn, &ccpTxbx, &ccpHdrTxbx })
        *ccp = MobileHelper::ReadUIntX(&stream);
    for (int32_t& value : m_rgPnBte)
        value = MobileHelper::ReadIntX(&stream);
    fcIslandFirst = MobileHelper::ReadUIntX(&stream);
    fcIslandLim = MobileHelper::ReadUIntX(&stream);
    stream.SetOffset(start + 4 * cslw);

    // Exactly cbRgFcLcb pairs: the named ones, then the rest kept raw.
    const uint32_t cbRgFcLcb = MobileHelper::ReadUShortX(&stream);
    if (8 * cbRgFcLcb > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    start = stream.GetOffset();
    // Clears the whole array first, so a file with fewer pairs leaves none from an earlier read in
    // the places past its count.
    m_rgFcLcb.fill(FC_LCB());
    m_uiPairCount = std::min<uint32_t>(cbRgFcLcb, kPairs2007);
    for (uint32_t i = 0; i < m_uiPairCount; ++i) {
        m_rgFcLcb[i].m_fc = MobileHelper::ReadUIntX(&stream);
        m_rgFcLcb[i].m_lcb = MobileHelper::ReadUIntX(&stream);
    }
    // Empty unless the file has more than kPairs2007 pairs; otherwise 8 bytes for each pair beyond
    // them.
    m_pExtraData.assign(8 * (cbRgFcLcb - m_uiPairCount), 0);
    if (!m_pExtraData.empty())
        stream.ReadDataEx(m_pExtraData.data(), 0, static_cast<uint32_t>(m_pExtraData.size()), true);
    stream.SetOffset(start + 8 * cbRgFcLcb);

    // FibRgCswNew: absent when the stream ends here.
    cswNew = 0;
    // Reset before the early return below, so that a FIB read again from a stream without this
    // block keeps no version or language from the earlier read.
    nFibNew_ = cQuickSavesNew_ = lidThemeOther = lidThemeFE = lidThemeCS = 0;
    m_rgCswNewExtra.clear();
    if (stream.GetBytesRemaining() < 2)
        return;
    cswNew = MobileHelper::ReadUShortX(&stream);
    if (2u * cswNew > stream.GetBytesRemaining())
        EngineException::RaiseReadError();
    // The order is that of the words in the block. With cswNew 7 the first five go to these fields
    // and two to m_rgCswNewExtra; with cswNew 2 the last three fields stay 0.
    uint16_t* named[] = { &nFibNew_, &cQuickSavesNew_, &lidThemeOther, &lidThemeFE, &lidThemeCS };
    for (uint32_t i = 0; i < cswNew; ++i) {
        const uint16_t value = MobileHelper::ReadUShortX(&stream);
        if (i < 5)
            *named[i] = value;
        else
            m_rgCswNewExtra.push_back(value);
    }
}

// Puts out the whole header and pads it to a 512-byte boundary. It can change the FIB itself:
// nFibNew_ and cswNew may be raised, and m_ulCBMacPosition is set. After a failed write the later
// ones are skipped through ok, and the result is false.
bool FIB::Write(BaseBinaryOutputStream& stream)
{
    // At least the pairs read: a version that has fewer would drop them.
    uint32_t pairs = std::max(PairCountOfVersion(GetnFib()), m_uiPairCount);
    if (pairs > PairCountOfVersion(GetnFib())) {
        // In rising order, so the first version with room enough is the lowest: when pairs equals
        // kPairs2002, 0x00C1 and 0x00D9 are passed over and 0x0101 is taken.
        static constexpr uint16_t kVersions[] = { 0x00C1, 0x00D9, 0x0101, 0x010C, 0x0112 };
        for (uint16_t version : kVersions) {
            if (PairCountOfVersion(version) >= pairs) {
                nFibNew_ = version;
                break;
            }
        }
        // The raised version lives in the first word of the last block, so with cswNew left at 0
        // it would not reach the file.
        if (cswNew < 2)
            cswNew = 2;
        if (nFibNew_ >= 0x0112 && cswNew < 5)
            cswNew = 5;
    }
    const uint16_t flags = static_cast<uint16_t>((fDot ? 0x0001 : 0) | (fGlsy ? 0x0002 : 0) | (fComplex ? 0x0004 : 0)
        | (fHasPic ? 0x0008 : 0) | (cQuickSaves & 0x0F) << 4 | (fEncrypted ? 0x0100 : 0) | (fWhichTblStm ? 0x0200 : 0)
        | (fReadOnlyRecommended ? 0x0400 : 0) | (fWriteReservation ? 0x0800 : 0) | (fExtChar ? 0x1000 : 0)
        | (fLoadOverride ? 0x2000 : 0) | (fFarEast ? 0x4000 : 0) | (fObfuscated ? 0x8000 : 0));
    const uint32_t start = stream.GetPosition();
    BaseBinaryOutputStream* s = &stream;
    // The identifier is put out as a constant, whatever wIdent was read. The fields must keep the
    // order and widths of ReadFibBase.
    bool ok = MobileHelper::WriteUShort(s, 0xA5EC) && MobileHelper::WriteUShort(s, m_nFibVer)
        && MobileHelper::WriteUShort(s, nProduct) && MobileHelper::WriteUShort(s, Lid)
        && MobileHelper::WriteShort(s, pnNext) && MobileHelper::WriteUShort(s, flags)
        && MobileHelper::WriteUShort(s, nFibBack) && MobileHelper::WriteInt(s, lKey) && MobileHelper::WriteByte(s, Envr)
        && MobileHelper::WriteByte(s, flags2) && MobileHelper::WriteUShort(s, Chs)
        && MobileHelper::WriteUShort(s, chsTables) && MobileHelper::WriteUInt(s, m_ulReserved5)
        && MobileHelper::WriteUInt(s, m_ulReserved6);
    ok = ok && MobileHelper::WriteUShort(s, 14);
    for (uint16_t value : m_rgW97)
        ok = ok && MobileHelper::WriteUShort(s, value);
    ok = ok && MobileHelper::WriteUShort(s, 22);
    // Where cbMac stands in the stream, noted only if everything before it was written.
    if (ok)
        m_ulCBMacPosition = stream.GetPosition();
    ok = ok && MobileHelper::WriteInt(s, cbMac) && MobileHelper::WriteInt(s, lProductCreated)
        && MobileHelper::WriteInt(s, lProductRevised);
    for (uint32_t ccp : { ccpText, ccpFtn, ccpHdd, ccpMcr, ccpAtn, ccpEdn, ccpTxbx, ccpHdrTxbx })
        ok = ok && MobileHelper::WriteUInt(s, ccp);
    for (int32_t value : m_rgPnBte)
        ok = ok && MobileHelper::WriteInt(s, value);
    ok = ok && MobileHelper::WriteUInt(s, fcIslandFirst) && MobileHelper::WriteUInt(s, fcIslandLim);
    // ReadRest keeps raw pairs only after filling all kPairs2007 named ones. No version has more,
    // so pairs then equals m_uiPairCount and the raw pairs go out at the index they were read
    // from.
    const uint32_t extraPairs = pairs == m_uiPairCount ? static_cast<uint32_t>(m_pExtraData.size() / 8) : 0;
    ok = ok && MobileHelper::WriteUShort(s, static_cast<uint16_t>(pairs + extraPairs));
    for (uint32_t i = 0; i < pairs; ++i)
        ok = ok && MobileHelper::WriteUInt(s, m_rgFcLcb[i].m_fc) && MobileHelper::WriteUInt(s, m_rgFcLcb[i].m_lcb);
    if (extraPairs)
        ok = ok && MobileHelper::WriteData(s, m_pExtraData.data(), 0, 8 * extraPairs);
    // The count is written even when it is 0, which ReadRest takes as a block without words.
    ok = ok && MobileHelper::WriteUShort(s, cswNew);
    const uint16_t named[] = { nFibNew_, cQuickSavesNew_, lidThemeOther, lidThemeFE, lidThemeCS };
    // cswNew may have been raised above or may exceed the words held, so a word with no value
    // behind it goes out as 0.
    for (uint32_t i = 0; i < cswNew; ++i)
        ok = ok
            && MobileHelper::WriteUShort(
                s, i < 5 ? named[i] : (i - 5 < m_rgCswNewExtra.size() ? m_rgCswNewExtra[i - 5] : 0));
    const uint32_t length = stream.GetPosition() - start;
    // The outer remainder turns a full 512 into no padding: a length of 900 gives 512 - 388 = 124,
    // and 1024 gives 0.
    const uint32_t pad = (512 - length % 512) % 512;
    // Pad stands first so that it runs even when an earlier write failed.
    return stream.Pad(pad) && ok;
}

// Compares the values that reading fills, down to the raw pairs and extra words. wIdent, the two
// reserved dwords and m_ulCBMacPosition are left out, so FIBs that differ only in these still
// match.
bool FIB::Match(const FIB& other) const
{
    if (m_nFibVer != other.m_nFibVer || nProduct != other.nProduct || Lid != other.Lid || pnNext != other.pnNext
        || fDot != other.fDot || fGlsy != other.fGlsy || fComplex != other.fComplex || fHasPic != other.fHasPic
        || cQuickSaves != other.cQuickSaves || fEncrypted != other.fEncrypted || fWhichTblStm != other.fWhichTblStm
        || fReadOnlyRecommended != other.fReadOnlyRecommended || fWriteReservation != other.fWriteReservation
        || fExtChar != other.fExtChar || fLoadOverride != other.fLoadOverride || fFarEast != other.fFarEast
        || fObfuscated != other.fObfuscated || nFibBack != other.nFibBack || lKey != other.lKey || Envr != other.Envr
        || flags2 != other.flags2 || Chs != other.Chs || chsTables != other.chsTables)
        return false;
    if (m_rgW97 != other.m_rgW97 || cbMac != other.cbMac || lProductCreated != other.lProductCreated
        || lProductRevised != other.lProductRevised || ccpText != other.ccpText || ccpFtn != other.ccpFtn
        || ccpHdd != other.ccpHdd || ccpMcr != other.ccpMcr || ccpAtn != other.ccpAtn || ccpEdn != other.ccpEdn
        || ccpTxbx != other.ccpTxbx || ccpHdrTxbx != other.ccpHdrTxbx || m_rgPnBte != other.m_rgPnBte
        || fcIslandFirst != other.fcIslandFirst || fcIslandLim != other.fcIslandLim)
        return false;
    if (m_uiPairCount != other.m_uiPairCount || m_pExtraData != other.m_pExtraData)
        return false;
    // Runs over the whole array and not just m_uiPairCount, so a pair set past the count since the
    // read also makes a difference.
    for (uint32_t i = 0; i < kPairs2007; ++i) {
        if (!m_rgFcLcb[i].Match(other.m_rgFcLcb[i]))
            return false;
    }
    return cswNew == other.cswNew && nFibNew_ == other.nFibNew_ && cQuickSavesNew_ == other.cQuickSavesNew_
        && lidThemeOther == other.lidThemeOther && lidThemeFE == other.lidThemeFE && lidThemeCS == other.lidThemeCS
        && m_rgCswNewExtra == other.m_rgCswNewExtra;
}

} // namespace kelmo
