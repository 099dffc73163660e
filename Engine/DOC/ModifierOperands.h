#pragma once

// The structured operands of property modifiers: borders (Brc, Brc80, the
// nil-able Brc80, per-cell border colours), shading (Shd, Shd80 and their
// per-cell lists), line spacing (LSPD), tab-stop changes (TBD,
// PChgTabsDel, PChgTabsAdd, PChgTabsPapxOperand), a table row's cell
// definitions (TCGRF, TC80, TDefTableOperand) and its autoformat (TLP with
// its Fatl flags). Each converts between the operand's bytes (without the
// modifier's length byte) and fields; readers never read past the length
// given, and writers refuse what the operand's counts cannot hold. Bytes
// and bits without a name come back as read.

#include <cstdint>
#include <vector>

namespace kelmo {

using OperandBytes = std::vector<uint8_t>;

// A border: colour, width in eighths of a point, type, then dptSpace
// (bits 0-4), fShadow (5), fFrame (6) and a reserved byte.
struct Brc {
    static constexpr uint32_t kLength = 8;
    uint32_t cv = 0;
    uint8_t dptLineWidth = 0;
    uint8_t brcType = 0;
    uint8_t m_ucFlags = 0;
    uint8_t m_ucReserved = 0;
    void Read(const uint8_t* bytes);
    void Write(OperandBytes& out) const;
};

// The Word 97 border: width, type, colour index, then the flags byte.
struct Brc80 {
    static constexpr uint32_t kLength = 4;
    uint8_t dptLineWidth = 0;
    uint8_t brcType = 0;
    uint8_t ico = 0;
    uint8_t m_ucFlags = 0;
    uint8_t dptSpace() const { return m_ucFlags & 0x1F; }
    bool fShadow() const { return m_ucFlags & 0x20; }
    bool fFrame() const { return m_ucFlags & 0x40; }
    uint32_t Read(const uint8_t* bytes, uint32_t offset);
    void Write(OperandBytes& out) const;
};

// A Brc80, or no border at all (four 0xFF bytes).
struct Brc80MayBeNil : Brc80 {
    bool m_bNoBorder = false;
    uint32_t Read(const uint8_t* bytes, uint32_t offset);
    void Write(OperandBytes& out) const;
};

// A border colour per cell; its modifier's one length byte holds 63.
struct BrcCvOperand {
    static constexpr uint32_t kMaxColumns = 63;
    std::vector<uint32_t> m_colors;
    void AddColumn(uint32_t color) { m_colors.push_back(color); }
    uint32_t GetLength() const { return (static_cast<uint32_t>(m_colors.size()) & 0x3FFF) * 4; }
    // As many whole colours as the length holds.
    void Read(const uint8_t* bytes, uint32_t length);
    // False past 63 columns.
    bool Write(OperandBytes& out) const;
};

// Shading: foreground and background COLORREFs and a pattern.
struct Shd {
    static constexpr uint32_t kLength = 10;
    static constexpr uint32_t kAuto = 0xFF000000;
    uint32_t cvFore = kAuto;
    uint32_t cvBack = kAuto;
    uint16_t ipat = 0;
    uint32_t Read(const uint8_t* bytes, uint32_t offset);
    void Write(OperandBytes& out) const;
    bool IsShdAuto() const { return cvFore == kAuto && cvBack == kAuto && ipat == 0; }
    bool IsShdNil() const { return cvFore == 0xFFFFFFFF && cvBack == 0xFFFFFFFF && ipat == 0; }
    bool GetForeIsAuto() const { return IsShdAuto() || cvFore == kAuto; }
    bool GetBackIsAuto() const { return IsShdAuto() || cvBack == kAuto; }
    // The colour as 0xRRGGBBFF, or the default where it is automatic.
    uint32_t GetForegroundColor(uint32_t fallback) const;
    uint32_t GetBackgroundColor(uint32_t fallback) const;
};

// Word 97 shading: icoFore bits 0-4, icoBack 5-9, ipat 10-15.
struct Shd80 {
    static constexpr uint32_t kLength = 2;
    uint16_t m_usWord = 0;
    static Shd80 init(uint8_t icoFore, uint8_t icoBack, uint8_t ipat);
    void SetupFromWord(uint16_t word) { m_usWord = word; }
    uint8_t icoFore() const { return m_usWord & 0x1F; }
    uint8_t icoBack() const { return (m_usWord >> 5) & 0x1F; }
    uint8_t ipat() const { return static_cast<uint8_t>(m_usWord >> 10); }
    bool IsShd80Nil() const { return m_usWord == 0xFFFF; }
    bool GetForeIsAuto() const { return icoFore() == 0; }
    bool GetBackIsAuto() const { return icoBack() == 0; }
    uint32_t Read(const uint8_t* bytes, uint32_t offset);
    void Write(OperandBytes& out) const;
};

struct SHDOperand {
    Shd shd;
};

// One shading per cell: as many whole entries as the length holds.
struct DefTableShdOperand {
    std::vector<Shd> m_pShds;
    void Read(const uint8_t* bytes, uint32_t length);
    void AddRow(uint32_t cvFore, uint32_t cvBack, uint16_t ipat) { m_pShds.push_back({ cvFore, cvBack, ipat }); }
    uint32_t GetLength() const { return static_cast<uint32_t>(m_pShds.size()) * Shd::kLength; }
    void Write(OperandBytes& out) const;
};

struct DefTableShd80Operand {
    std::vector<Shd80> m_pShd80s;
    void Read(const uint8_t* bytes, uint32_t length);
    void AddRow(uint8_t icoFore, uint8_t icoBack, uint8_t ipat)
    {
        m_pShd80s.push_back(Shd80::init(icoFore, icoBack, ipat));
    }
    uint32_t GetLength() const { return static_cast<uint32_t>(m_pShd80s.size()) * Shd80::kLength; }
    void Write(OperandBytes& out) const;
};

// Line spacing: dyaLine and fMultLinespace as one 32-bit value.
struct LSPD {
    int16_t dyaLine = 0;
    int16_t fMultLinespace = 0;
    void SetValue(uint32_t value)
    {
        dyaLine = static_cast<int16_t>(value & 0xFFFF);
        fMultLinespace = static_cast<int16_t>(value >> 16);
    }
    uint32_t GetValue() const
    {
        return static_cast<uint16_t>(dyaLine) | static_cast<uint32_t>(static_cast<uint16_t>(fMultLinespace)) << 16;
    }
};

// A tab stop's alignment (jc, bits 0-2) and leader (tlc, bits 3-5).
struct TBD {
    uint8_t m_ucByte = 0;
    uint8_t jc() const { return m_ucByte & 0x07; }
    uint8_t tlc() const { return (m_ucByte >> 3) & 0x07; }
};

struct PChgTabsDel {
    static constexpr uint32_t kMaxTabs = 64;
    std::vector<int16_t> rgdxaDel;
    // False for a count above 64 or one the bytes left cannot hold.
    bool Read(const uint8_t* bytes, uint32_t& offset, uint32_t remaining);
    uint32_t GetLength() const { return 1 + 2 * static_cast<uint32_t>(rgdxaDel.size()); }
    bool Write(OperandBytes& out) const;
};

struct PChgTabsAdd {
    std::vector<int16_t> rgdxaAdd;
    std::vector<TBD> rgtbdAdd;
    bool Read(const uint8_t* bytes, uint32_t& offset, uint32_t remaining);
    uint32_t GetLength() const { return 1 + 3 * static_cast<uint32_t>(rgdxaAdd.size()); }
    bool Write(OperandBytes& out) const;
};

// sprmPChgTabsPapx's operand: the tabs deleted, then those added.
struct PChgTabsPapxOperand {
    PChgTabsDel PChgTabsDel_;
    PChgTabsAdd PChgTabsAdd_;
    bool Read(const uint8_t* bytes, uint32_t length);
    uint32_t GetLength() const { return PChgTabsDel_.GetLength() + PChgTabsAdd_.GetLength(); }
    bool Write(OperandBytes& out) const;
};

// A cell's flags: horzMerge 0-1, textFlow 2-4, vertMerge 5-6, vertAlign
// 7-8, ftsWidth 9-11, fFitText 12, fNoWrap 13, fHideMark 14.
struct TCGRF {
    uint16_t m_usWord = 0;
    uint8_t vertAlign() const { return (m_usWord >> 7) & 0x03; }
    void SetVertAlign(uint8_t value) { m_usWord = static_cast<uint16_t>((m_usWord & ~0x0180) | (value & 0x03) << 7); }
    uint8_t ftsWidth() const { return (m_usWord >> 9) & 0x07; }
    void SetFtsWidth(uint8_t value) { m_usWord = static_cast<uint16_t>((m_usWord & ~0x0E00) | (value & 0x07) << 9); }
    // fVertMerge, and fVertRestart on a merge's first part.
    void SetVertMerge(bool merged, bool first)
    {
        m_usWord = static_cast<uint16_t>((m_usWord & ~0x0060) | (merged ? 0x0020 : 0) | (merged && first ? 0x0040 : 0));
    }
};

// A cell definition: flags, width, and four borders when present.
struct TC80 {
    TCGRF pTcgrf;
    uint16_t wWidth = 0;
    // None, or top, left, bottom, right.
    std::vector<Brc80MayBeNil> borders;
    // What of it lies inside the length from offset; answers the offset
    // after it.
    uint32_t Read(const uint8_t* bytes, uint32_t length, uint32_t offset);
    uint32_t GetLength() const { return 4 + 4 * 4; }
    void Write(OperandBytes& out) const;
};

// sprmTDefTable's operand as the modifier holds it: cb's high byte, the
// column count n, n + 1 cell edges, then the cells' TC80s.
struct TDefTableOperand {
    uint16_t m_usColumns = 0;
    std::vector<int16_t> m_pXASs;
    std::vector<TC80> m_pTC80s;
    // Edges and cells as far as the length holds them.
    void Read(const uint8_t* bytes, uint32_t length);
    uint32_t GetLength() const;
    void AddColumn(int16_t left, int16_t right, const TC80& tc80);
    // False without columns, past 255 of them or past 65,535 bytes.
    bool Write(OperandBytes& out) const;
};

// A table autoformat's flags, 11 of them in bits 0-10.
struct Fatl {
    bool fatlBorders = false, fatlShading = false, fatlFont = false, fatlColor = false, fatlBestFit = false,
         fatlHdrRows = false, fatlLastRow = false, fatlHdrCols = false, fatlLastCol = false, fatlNoRowBands = false,
         fatlNoColBands = false;
    uint16_t GetWord() const;
    void SetWord(uint16_t word);
};

// sprmTTlp's operand: the autoformat (itl) and its flags word, whole.
struct TLP {
    static constexpr uint32_t kLength = 4;
    uint16_t itl = 0;
    uint16_t m_pFatl = 0;
    void Read(const uint8_t* bytes);
    void Write(OperandBytes& out) const;
    Fatl GetFatl() const;
};

} // namespace kelmo
