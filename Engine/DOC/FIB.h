#pragma once

// The File Information Block at the start of the WordDocument stream:
// FibBase (32 bytes), csw and FibRgW97, cslw and FibRgLw97, cbRgFcLcb and
// the fc/lcb pairs, then cswNew and FibRgCswNew. The pairs are held in
// file order in one array (FIB::kPairNames names each, and the Pair enum
// gives the ones the readers look up); pairs past the named ones are kept
// as raw bytes. The version read is the version written: a save writes at
// least as many pairs as were read, raising nFibNew to the version that
// has that many.

#include "Platform/Foundation/Object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace kelmo {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// One fc/lcb pair: where a table-stream structure lies; lcb 0 is absent.
struct FC_LCB {
    uint32_t m_fc = 0;
    uint32_t m_lcb = 0;
    // Equal lcb (fc is where it happened to be written).
    bool Match(const FC_LCB& other) const { return m_lcb == other.m_lcb; }
};

// A page-description pair and a break-description pair.
struct FCPGDOLD {
    FC_LCB m_pPgd;
    FC_LCB m_pBkd;
    bool Match(const FCPGDOLD& other) const { return m_pPgd.Match(other.m_pPgd) && m_pBkd.Match(other.m_pBkd); }
};

// The 2003-level Pgd, Bkd and Afd pairs of one story.
struct FCPGD {
    FC_LCB m_pPgd;
    FC_LCB m_pBkd;
    FC_LCB m_pData;
    bool Match(const FCPGD& other) const
    {
        return m_pPgd.Match(other.m_pPgd) && m_pBkd.Match(other.m_pBkd) && m_pData.Match(other.m_pData);
    }
};

class FIB final : public Object {
public:
    // Pair counts of the FIB versions: 97, 2000, 2002, 2003, 2007.
    static constexpr uint32_t kPairs97 = 93;
    static constexpr uint32_t kPairs2000 = 108;
    static constexpr uint32_t kPairs2002 = 136;
    static constexpr uint32_t kPairs2003 = 164;
    static constexpr uint32_t kPairs2007 = 183;
    // The first version this build reads (Word 97); older files are refused.
    static constexpr uint16_t kFirstReadVersion = 193;

    // Indexes of the pairs the readers use.
    enum Pair : uint32_t {
        kStshf = 1,
        kPlcffndRef = 2,
        kPlcffndTxt = 3,
        kPlcfandRef = 4,
        kPlcfandTxt = 5,
        kPlcfsed = 6,
        kPlcfhdd = 11,
        kPlcfbteChpx = 12,
        kPlcfbtePapx = 13,
        kSttbfffn = 15,
        kPlcffldMom = 16,
        kWss = 30,
        kDop = 31,
        kClx = 33,
        kPlcfendRef = 46,
        kPlcfendTxt = 47,
        kDggInfo = 50,
        kPlcftxbxTxt = 56,
        kPlcfHdrtxbxTxt = 58,
        kPlfLst = 73,
        kModificationTime = 87,
        // The comment, bookmark, field and revision structures.
        kPlcffldHdr = 17,
        kPlcffldFtn = 18,
        kPlcffldAtn = 19,
        kSttbfbkmk = 21,
        kPlcfbkf = 22,
        kPlcfbkl = 23,
        kSttbfAssoc = 32,
        kGrpXstAtnOwners = 36,
        kSttbfAtnbkmk = 37,
        kPlcfAtnbkf = 42,
        kPlcfAtnbkl = 43,
        kPlcffldEdn = 48,
        kSttbfRMark = 51,
        kPlcffldTxbx = 57,
        kPlcffldHdrTxbx = 59,
        kPlfLfo = 74,
        kSttbListNames = 91,
        kRmdThreading = 94,
        kRgdofr = 99,
        kAtrdExtra = 112,
    };
    // MS-DOC's stem of each named pair in file order ("Clx" for fcClx and
    // lcbClx); "ModificationTime" for the two time values in a pair's place.
    static const std::array<const char*, kPairs2007> kPairNames;

    static Ref<FIB> init();
    void Reset();
    // The version: nFibNew when cswNew is non-zero, else nFib.
    uint16_t GetnFib() const { return cswNew ? nFibNew_ : m_nFibVer; }
    // The pair count a version writes.
    static uint32_t PairCountOfVersion(uint16_t nFib);

    // FibBase, the clear part of an encrypted file.
    void ReadFibBase(BaseBinaryInputStream& stream);
    // The rest, after any decryption. Raises Read Error when the stream
    // ends first or a count names more than the stream holds.
    void ReadRest(BaseBinaryInputStream& stream);
    // Writes the FIB at the stream's position (its start) and records where
    // cbMac went; pads to the next 512 bytes.
    bool Write(BaseBinaryOutputStream& stream);
    // Every field equal, the pairs by FC_LCB::Match.
    bool Match(const FIB& other) const;

    FC_LCB& GetPair(uint32_t index) { return m_rgFcLcb[index]; }
    const FC_LCB& GetPair(uint32_t index) const { return m_rgFcLcb[index]; }
    uint32_t GetPairCount() const { return m_uiPairCount; }
    // At least that many pairs (to the most a FIB has): a structure an
    // edit adds past the pairs read or made is then written.
    void EnsurePairCount(uint32_t count) { m_uiPairCount = std::max(m_uiPairCount, std::min(count, kPairs2007)); }

    // FibBase.
    uint16_t wIdent = 0xA5EC;
    uint16_t m_nFibVer = 193;
    uint16_t nProduct = 0;
    uint16_t Lid = 0;
    int16_t pnNext = 0;
    bool fDot = false, fGlsy = false, fComplex = false, fHasPic = false;
    uint16_t cQuickSaves = 0;
    bool fEncrypted = false, fWhichTblStm = false, fReadOnlyRecommended = false, fWriteReservation = false,
         fExtChar = false, fLoadOverride = false, fFarEast = false, fObfuscated = false;
    uint16_t nFibBack = 0;
    int32_t lKey = 0;
    uint8_t Envr = 0;
    uint8_t flags2 = 0;
    uint16_t Chs = 0;
    uint16_t chsTables = 0;
    uint32_t m_ulReserved5 = 0;
    uint32_t m_ulReserved6 = 0;
    // FibRgW97.
    std::array<uint16_t, 14> m_rgW97 {};
    // FibRgLw97: cbMac, lProductCreated, lProductRevised, then the story
    // lengths and the old bin-table fields.
    int32_t cbMac = 0;
    int32_t lProductCreated = 0;
    int32_t lProductRevised = 0;
    uint32_t ccpText = 0, ccpFtn = 0, ccpHdd = 0, ccpMcr = 0, ccpAtn = 0, ccpEdn = 0, ccpTxbx = 0, ccpHdrTxbx = 0;
    std::array<int32_t, 9> m_rgPnBte {};
    uint32_t fcIslandFirst = 0, fcIslandLim = 0;
    // FibRgCswNew.
    uint16_t cswNew = 0;
    uint16_t nFibNew_ = 0;
    uint16_t cQuickSavesNew_ = 0;
    uint16_t lidThemeOther = 0, lidThemeFE = 0, lidThemeCS = 0;
    // cswNew values past the six this model names, kept to write back.
    std::vector<uint16_t> m_rgCswNewExtra;
    // The pairs' blob past the named ones, as read.
    std::vector<uint8_t> m_pExtraData;
    uint32_t m_ulCBMacPosition = 0;

private:
    FIB() = default;
    std::array<FC_LCB, kPairs2007> m_rgFcLcb {};
    uint32_t m_uiPairCount = kPairs97;
};

} // namespace kelmo
