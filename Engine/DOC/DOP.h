#pragma once

// The document properties (DOP). The size read tells the edition: Dop97
// (500 bytes), Dop2000 (544), Dop2002 (594), Dop2003 (616), Dop2007 (674).
// The DopBase block is read into its fields (flag words whole, so that
// bits this build does not name come back as read); the rest of the
// edition and any bytes past it are kept as read and written back, so a
// file is saved with the DOP it came with, of the same size.

#include "Engine/DOC/DOCTableStructure.h"

namespace kelmo {

class DOP final : public DOCTableStructure {
public:
    static Ref<DOP> Create() { return adoptRef(new DOP()); }
    static constexpr uint32_t kBaseLength = 84;
    static constexpr uint32_t kDop97Length = 500;
    static constexpr uint32_t kDop2007Length = 674;
    // The edition a DOP of that size holds, by its size; 0 below Dop97.
    static uint32_t EditionLength(uint32_t length);
    static const char* EditionName(uint32_t length);

    // Below Dop97's 500 bytes it does not read.
    bool Read(MemoryInputStream& view) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return "DOP"; }
    // Equal but for the counts and stamps every save changes (the dates,
    // the word and character counts, pctWwdSaved in the view word).
    bool Match(const DOP& other) const;
    // A new document's: a 674-byte Dop2007 with a half-inch default tab
    // stop (dxaTab 720), every other field 0.
    static Ref<DOP> CreateNew();

    // The length read (0 for a new one: written as a Dop2007).
    uint32_t m_ulDOPLength = 0;

    // DopBase, in file order.
    uint16_t m_usFlags0 = 0; // fFacingPages bit 0, fPMHMainDoc bit 2, fpc bits 5-6
    uint16_t m_usFtn = 0; // rncFtn bits 0-1, nFtn bits 2-15
    uint32_t m_ulFlags1 = 0; // fSplAllDone ... fEmbedFonts
    uint16_t m_usCopts60 = 0;
    uint16_t dxaTab = 720;
    uint16_t cpgWebOpt = 0;
    uint16_t dxaHotZ = 0;
    uint16_t cConsecHypLim = 0;
    uint16_t m_usReserved0 = 0;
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
    uint16_t m_usEpc = 0; // epc bits 0-1, the form-data flags
    int32_t cLines = 0;
    int32_t cWordsWithSubdocs = 0;
    int32_t cChWithSubdocs = 0;
    int16_t cPgWithSubdocs = 0;
    int32_t cParasWithSubdocs = 0;
    int32_t cLinesWithSubdocs = 0;
    int32_t lKeyProtDoc = 0;
    uint16_t m_usView = 0; // wvkoSaved 0-2, pctWwdSaved 3-11, zkSaved 12-13, iGutterPos 15

    bool fFacingPages() const { return m_usFlags0 & 1; }
    bool fProtEnabled() const { return m_ulFlags1 & (1u << 25); }
    uint16_t nFtn() const { return m_usFtn >> 2; }
    // The edition's bytes after DopBase (Copts80, Dop97's typography and
    // grid ... DopMth), as read.
    std::vector<uint8_t> m_pEditionData;
    // Bytes past the edition's size: a longer Dop2007's extra data, or the
    // bytes between an edition and the length read.
    std::vector<uint8_t> m_pExtraData;

private:
    DOP() = default;
};

} // namespace kelmo
