#pragma once

// The document properties (DOP). The size read tells the edition: Dop97
// (500 bytes), Dop2000 (544), Dop2002 (594), Dop2003 (616), Dop2007 (674),
// each the one before with more fields at its end. The in-memory object
// always has every field of the newest edition; a file is saved with the
// edition it came with, and the bytes past that edition (a longer
// Dop2007's extra data, or the tail of a DOP between two editions) are
// kept and written back, so the DOP keeps its size.
//
// Flag words are kept whole, so that bits no field names come back as
// read; the accessors name the bits other code reads. Spans no field
// names are kept as read for the same reason.

#include "Engine/DOC/DOCTableStructure.h"

#include <array>
#include <string>

namespace kelmo {

// The value of count bits of word from bit first.
constexpr uint32_t DOPBits(uint32_t word, unsigned first, unsigned count)
{
    return (word >> first) & ((1u << count) - 1);
}

// Compatibility options of Word 6.0 (fNoTabForInd ... fDntBlnSbDbWid).
struct Copts60 {
    static constexpr uint32_t kLength = 2;
    uint16_t m_usWord = 0;
    template <class Self, class IO> static void Transfer(Self& self, IO& io) { io(self.m_usWord); }
    bool Match(const Copts60& other) const;
};

// Word 97's: the Copts60 word, then fSuppressTopSpacingMac5 ... fPrintMet.
struct Copts80 : Copts60 {
    static constexpr uint32_t kLength = 4;
    uint16_t m_usWord80 = 0;
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        Copts60::Transfer(self, io);
        io(self.m_usWord80);
    }
    bool Match(const Copts80& other) const;
};

// Word 2000's and later: the Copts80 words, fSpLayoutLikeWW8 ...
// fWord11KerningPairs, fCachedColBalance, five unnamed dwords.
struct Copts : Copts80 {
    static constexpr uint32_t kLength = 32;
    uint32_t m_ulWord1 = 0;
    uint32_t m_ulWord2 = 0; // fCachedColBalance bit 0
    std::array<uint32_t, 5> m_pUnused {};
    bool fDontUseHTMLParagraphAutoSpacing() const { return m_ulWord1 & (1u << 2); }
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        Copts80::Transfer(self, io);
        io(self.m_ulWord1);
        io(self.m_ulWord2);
        io(self.m_pUnused);
    }
    bool Match(const Copts& other) const;
};

// East Asian typography: the kinsoku settings and the punctuation that
// may not end or begin a line. Both arrays are kept whole, whatever the
// counts say.
struct DopTypography {
    static constexpr uint32_t kLength = 310;
    // fKerningPunct 0, iJustification 1-2, iLevelOfKinsoku 3-4, f2on1 5,
    // iCustomKsu 7-9, fJapaneseUseLevel2 10.
    uint16_t m_usFlags = 0;
    int16_t cchFollowingPunct = 0;
    int16_t cchLeadingPunct = 0;
    std::array<char16_t, 101> rgxchFPunct {};
    std::array<char16_t, 51> rgxchLPunct {};
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        io(self.m_usFlags);
        io(self.cchFollowingPunct);
        io(self.cchLeadingPunct);
        io(self.rgxchFPunct);
        io(self.rgxchLPunct);
    }
    // The counts are compared, not what the arrays hold.
    bool Match(const DopTypography& other) const;
};

// The drawing grid.
struct Dogrid {
    static constexpr uint32_t kLength = 10;
    int16_t xaGrid = 0;
    int16_t yaGrid = 0;
    int16_t dxaGrid = 0;
    int16_t dyaGrid = 0;
    // dyGridDisplay 0-6, dxGridDisplay 8-14, fFollowMargins 15.
    uint16_t m_usDisplay = 0;
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        io(self.xaGrid);
        io(self.yaGrid);
        io(self.dxaGrid);
        io(self.dyaGrid);
        io(self.m_usDisplay);
    }
    bool Match(const Dogrid& other) const;
};

// The auto-summary settings.
struct Asumyi {
    static constexpr uint32_t kLength = 12;
    uint16_t m_usFlags = 0; // fValid 0, fView 1, iViewBy 2-3, fUpdateProps 4
    int16_t wDlgLevel = 0;
    int32_t lHighestLevel = 0;
    int32_t lCurrentLevel = 0;
    uint32_t iViewBy() const { return DOPBits(m_usFlags, 2, 2); }
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        io(self.m_usFlags);
        io(self.wDlgLevel);
        io(self.lHighestLevel);
        io(self.lCurrentLevel);
    }
    bool Match(const Asumyi& other) const;
};

// Equation settings.
struct DopMth {
    static constexpr uint32_t kLength = 34;
    // mthbrk 0-1, mthbrkSub 2-3, mthbpjc 4-6, fMathSmallFrac 8 ...
    // fMathUseDispDefaults 12.
    uint32_t m_ulFlags = 0;
    uint16_t ftcMath = 0;
    uint32_t dxaLeftMargin = 0;
    uint32_t dxaRightMargin = 0;
    // Four unnamed dwords; a new one has 120, 120, 0, 0.
    std::array<uint32_t, 4> m_pUnused {};
    uint32_t dxaIndentWrapped = 0;
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        io(self.m_ulFlags);
        io(self.ftcMath);
        io(self.dxaLeftMargin);
        io(self.dxaRightMargin);
        io(self.m_pUnused);
        io(self.dxaIndentWrapped);
    }
    bool Match(const DopMth& other) const;
};

// Each edition adds its fields to the one before; its read and write take
// the parent's fields first. A read takes its edition's bytes from a view
// that holds at least them.
struct DOPBase {
    static constexpr uint32_t kLength = 84;
    uint16_t m_usFlags0 = 0; // fFacingPages bit 0, fPMHMainDoc bit 2, fpc bits 5-6
    uint16_t m_usFtn = 0; // rncFtn bits 0-1, nFtn bits 2-15
    uint32_t m_ulFlags1 = 0; // fSplAllDone bit 6 ... fEmbedFonts bit 31
    Copts60 pCopts60;
    uint16_t dxaTab = 720;
    uint16_t cpgWebOpt = 0;
    uint16_t dxaHotZ = 0;
    uint16_t cConsecHypLim = 0;
    uint16_t m_usUnused0 = 0;
    uint32_t dttmCreated = 0;
    uint32_t dttmRevised = 0;
    uint32_t dttmLastPrint = 0;
    int16_t nRevision = 0;
    int32_t tmEdited = 0;
    int32_t cWords = 0;
    int32_t cCh = 0;
    int16_t cPg = 0;
    int32_t cParas = 0;
    uint16_t m_usEdn = 0; // rncEdn bits 0-1, nEdn bits 2-15
    uint16_t m_usEpc = 0; // epc bits 0-1, the form-data flags 10-13, 15
    int32_t cLines = 0;
    int32_t cWordsWithSubdocs = 0;
    int32_t cChWithSubdocs = 0;
    int16_t cPgWithSubdocs = 0;
    int32_t cParasWithSubdocs = 0;
    int32_t cLinesWithSubdocs = 0;
    int32_t lKeyProtDoc = 0;
    uint16_t m_usView = 0; // wvkoSaved 0-2, pctWwdSaved 3-11, zkSaved 12-13, iGutterPos 15

    bool fFacingPages() const { return m_usFlags0 & 1; }
    bool fAutoHyphen() const { return m_ulFlags1 & (1u << 12); }
    bool fRevMarking() const { return m_ulFlags1 & (1u << 15); }
    bool fMirrorMargins() const { return m_ulFlags1 & (1u << 21); }
    bool fProtEnabled() const { return m_ulFlags1 & (1u << 25); }
    uint32_t nFtn() const { return DOPBits(m_usFtn, 2, 14); }
    uint32_t nEdn() const { return DOPBits(m_usEdn, 2, 14); }
    uint32_t zkSaved() const { return DOPBits(m_usView, 12, 2); }

    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        io(self.m_usFlags0);
        io(self.m_usFtn);
        io(self.m_ulFlags1);
        Copts60::Transfer(self.pCopts60, io);
        io(self.dxaTab);
        io(self.cpgWebOpt);
        io(self.dxaHotZ);
        io(self.cConsecHypLim);
        io(self.m_usUnused0);
        io(self.dttmCreated);
        io(self.dttmRevised);
        io(self.dttmLastPrint);
        io(self.nRevision);
        io(self.tmEdited);
        io(self.cWords);
        io(self.cCh);
        io(self.cPg);
        io(self.cParas);
        io(self.m_usEdn);
        io(self.m_usEpc);
        io(self.cLines);
        io(self.cWordsWithSubdocs);
        io(self.cChWithSubdocs);
        io(self.cPgWithSubdocs);
        io(self.cParasWithSubdocs);
        io(self.cLinesWithSubdocs);
        io(self.lKeyProtDoc);
        io(self.m_usView);
    }
    void ReadBase(MemoryInputStream& view);
    void WriteBase(DOCWriter& out) const;
    // Equal but for the stamps and counts each save changes.
    bool Match(const DOPBase& other) const;
    void ClearSaveStamps();
};

struct DOP95 : DOPBase {
    static constexpr uint32_t kLength = 88;
    Copts80 pCopts80;
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        DOPBase::Transfer(self, io);
        Copts80::Transfer(self.pCopts80, io);
    }
    void Read95(MemoryInputStream& view);
    void Write95(DOCWriter& out) const;
    bool Match(const DOP95& other) const;
};

struct DOP97 : DOP95 {
    static constexpr uint32_t kLength = 500;
    uint16_t adt = 0;
    DopTypography pDoptypography;
    Dogrid pDogrid;
    // lvlDop 1-4, fGramAllDone 5, fGramAllClean 6, fSubsetFonts 7,
    // fHtmlDoc 9, fDiskLvcInvalid 10, fSnapBorder 11, fIncludeHeader 12,
    // fIncludeFooter 13.
    uint16_t m_usFlags97 = 0;
    uint16_t m_usUnused97 = 0;
    Asumyi pAsumyi;
    int32_t cChWS = 0;
    int32_t cChWSWithSubdocs = 0;
    uint32_t grfDocEvents = 0;
    uint32_t m_ulVirus = 0; // fVirusPrompted 0, fVirusLoadSafe 1, KeyVirusSession30 2-31
    std::array<uint8_t, 30> m_pUnused97b {};
    int32_t cpMaxListCacheMainDoc = 0;
    uint16_t ilfoLastBulletMain = 0;
    uint16_t ilfoLastNumberMain = 0;
    int32_t cDBC = 0;
    int32_t cDBCWithSubdocs = 0;
    uint32_t m_ulUnused97c = 0;
    uint16_t nfcFtnRef = 0;
    uint16_t nfcEdnRef = 0;
    uint16_t hpsZoomFontPag = 0;
    uint16_t dywDispPag = 0;

    uint32_t lvlDop() const { return DOPBits(m_usFlags97, 1, 4); }
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        DOP95::Transfer(self, io);
        io(self.adt);
        DopTypography::Transfer(self.pDoptypography, io);
        Dogrid::Transfer(self.pDogrid, io);
        io(self.m_usFlags97);
        io(self.m_usUnused97);
        Asumyi::Transfer(self.pAsumyi, io);
        io(self.cChWS);
        io(self.cChWSWithSubdocs);
        io(self.grfDocEvents);
        io(self.m_ulVirus);
        io(self.m_pUnused97b);
        io(self.cpMaxListCacheMainDoc);
        io(self.ilfoLastBulletMain);
        io(self.ilfoLastNumberMain);
        io(self.cDBC);
        io(self.cDBCWithSubdocs);
        io(self.m_ulUnused97c);
        io(self.nfcFtnRef);
        io(self.nfcEdnRef);
        io(self.hpsZoomFontPag);
        io(self.dywDispPag);
    }
    void Read97(MemoryInputStream& view);
    void Write97(DOCWriter& out) const;
    bool Match(const DOP97& other) const;
    void ClearSaveStamps();
};

struct DOP2000 : DOP97 {
    static constexpr uint32_t kLength = 544;
    uint8_t ilvlLastBulletMain = 0;
    uint8_t ilvlLastNumberMain = 0;
    uint16_t istdClickParaType = 0;
    // fLADAllDone 0 ... fAllowPNG_WebOpt 11, screenSize_WebOpt 12-15.
    uint16_t m_usFlags2000a = 0;
    // fOrganizeInFolder_WebOpt 0, fUseLongFileNames_WebOpt 1,
    // iPixelsPerInch_WebOpt 2-11, fWebOptionsInit 12, fMaybeFEL 13,
    // fCharLineUnits 14.
    uint16_t m_usFlags2000b = 0;
    Copts pCopts;
    uint16_t verCompatPre10 = 0;
    // fNoMargPgvwSaved 0 ... fAlwaysMergeEmptyNamespace 15.
    uint16_t m_usFlags2000c = 0;

    uint32_t iPixelsPerInch_WebOpt() const { return DOPBits(m_usFlags2000b, 2, 10); }
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        DOP97::Transfer(self, io);
        io(self.ilvlLastBulletMain);
        io(self.ilvlLastNumberMain);
        io(self.istdClickParaType);
        io(self.m_usFlags2000a);
        io(self.m_usFlags2000b);
        Copts::Transfer(self.pCopts, io);
        io(self.verCompatPre10);
        io(self.m_usFlags2000c);
    }
    void Read2000(MemoryInputStream& view);
    void Write2000(DOCWriter& out) const;
    bool Match(const DOP2000& other) const;
};

struct DOP2002 : DOP2000 {
    static constexpr uint32_t kLength = 594;
    uint32_t m_ulUnused2002 = 0;
    // fDoNotEmbedSystemFont 0 ... iTextLineEnding 8-10 ...
    // fAcetateShowProps 15.
    uint16_t m_usFlags2002 = 0;
    uint16_t istdTableDflt = 0;
    uint16_t verCompat = 0;
    uint16_t grfFmtFilter = 0;
    int16_t iFolioPages = 0;
    uint32_t cpgText = 0;
    uint32_t cpMinRMText = 0;
    uint32_t cpMinRMFtn = 0;
    uint32_t cpMinRMHdd = 0;
    uint32_t cpMinRMAtn = 0;
    uint32_t cpMinRMEdn = 0;
    uint32_t cpMinRmTxbx = 0;
    uint32_t cpMinRmHdrTxbx = 0;
    uint32_t rsidRoot = 0;
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        DOP2000::Transfer(self, io);
        io(self.m_ulUnused2002);
        io(self.m_usFlags2002);
        io(self.istdTableDflt);
        io(self.verCompat);
        io(self.grfFmtFilter);
        io(self.iFolioPages);
        io(self.cpgText);
        io(self.cpMinRMText);
        io(self.cpMinRMFtn);
        io(self.cpMinRMHdd);
        io(self.cpMinRMAtn);
        io(self.cpMinRMEdn);
        io(self.cpMinRmTxbx);
        io(self.cpMinRmHdrTxbx);
        io(self.rsidRoot);
    }
    void Read2002(MemoryInputStream& view);
    void Write2002(DOCWriter& out) const;
    bool Match(const DOP2002& other) const;
    void ClearSaveStamps();
};

struct DOP2003 : DOP2002 {
    static constexpr uint32_t kLength = 616;
    // fTreatLockAtnAsReadOnly 0 ... fStyleLockQFSet 12.
    uint32_t m_ulFlags2003 = 0;
    // fReadingModeInkLockDown 0, fAcetateShowInkAtn 1, fFilterDttm 2,
    // fEnforceDocProt 3, iDocProtCur 4-6, fDispBkSpSaved 7; a new one
    // has iDocProtCur 3.
    uint16_t m_usProtection = 3 << 4;
    uint32_t dxaPageLock = 0;
    uint32_t dyaPageLock = 0;
    uint32_t pctFontLock = 0;
    uint8_t grfitbid = 0;
    uint8_t m_ucUnused2003 = 0;
    uint16_t ilfoMacAtCleanup = 0;

    uint32_t iDocProtCur() const { return DOPBits(m_usProtection, 4, 3); }
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        DOP2002::Transfer(self, io);
        io(self.m_ulFlags2003);
        io(self.m_usProtection);
        io(self.dxaPageLock);
        io(self.dyaPageLock);
        io(self.pctFontLock);
        io(self.grfitbid);
        io(self.m_ucUnused2003);
        io(self.ilfoMacAtCleanup);
    }
    void Read2003(MemoryInputStream& view);
    void Write2003(DOCWriter& out) const;
    bool Match(const DOP2003& other) const;
};

struct DOP2007 : DOP2003 {
    static constexpr uint32_t kLength = 674;
    uint32_t m_ulUnused2007a = 0;
    // fRMTrackFormatting 0, fRMTrackMoves 1, ssm 5-8,
    // fReadingModeInkLockDownActualPage 9, fAutoCompressPictures 10.
    uint32_t m_ulFlags2007 = 0;
    std::array<uint32_t, 4> m_pUnused2007b {};
    DopMth pDopMth;

    uint32_t ssm() const { return DOPBits(m_ulFlags2007, 5, 4); }
    template <class Self, class IO> static void Transfer(Self& self, IO& io)
    {
        DOP2003::Transfer(self, io);
        io(self.m_ulUnused2007a);
        io(self.m_ulFlags2007);
        io(self.m_pUnused2007b);
        DopMth::Transfer(self.pDopMth, io);
    }
    void Read2007(MemoryInputStream& view);
    void Write2007(DOCWriter& out) const;
    bool Match(const DOP2007& other) const;
};

class DOP final : public DOCTableStructure {
public:
    static Ref<DOP> Create() { return adoptRef(new DOP()); }
    static constexpr uint32_t kBaseLength = DOPBase::kLength;
    static constexpr uint32_t kDop97Length = DOP97::kLength;
    static constexpr uint32_t kDop2007Length = DOP2007::kLength;
    // The edition a DOP of that size holds, by its size; 0 below Dop97.
    static uint32_t EditionLength(uint32_t length);
    static const char* EditionName(uint32_t length);

    // Below Dop97's 500 bytes it does not read.
    bool Read(MemoryInputStream& view) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return "DOP"; }
    // Equal in the edition read, but for the counts and stamps every save
    // changes (the dates, the word and character counts, pctWwdSaved,
    // rsidRoot), the punctuation arrays' contents and the bytes past the
    // edition.
    bool Match(const DOP& other) const;
    // A new document's: a 674-byte Dop2007 with a half-inch default tab
    // stop (dxaTab 720), iDocProtCur 3, the equation settings' unnamed
    // dwords 120, 120, 0, 0, every other field 0.
    static Ref<DOP> CreateNew();
    // One line per edition read ("DopBase ...", "Dop97 ..."), each naming
    // the fields of that edition that tell documents apart.
    std::vector<std::string> GetEditionLines() const;

    // The length read (0 for a new one: written as a Dop2007).
    uint32_t m_ulDOPLength = 0;
    // Every field of the newest edition; those past the edition read stay
    // as made and are not written.
    DOP2007 m_pDOP;
    // Bytes past the edition's size, kept as read.
    std::vector<uint8_t> m_pExtraData;

private:
    DOP() = default;
};

} // namespace kelmo
