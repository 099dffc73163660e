#pragma once

// The font table (SttbfFfn): a 16-bit count, a 16-bit extra-data size,
// then per font its FFN: cbFfnM1, a 39-byte fixed block and the name data
// (the name, a 0, an alternate name and its 0, as the file has them).
// Character properties name a font by its index here.

#include "Engine/DOC/DOCTableStructure.h"

#include <string>

namespace kelmo {

// The PANOSE classification, one byte each in file order: bFamilyType,
// bSerifStyle, bWeight, bProportion, bContrast, bStrokeVariation,
// bArmStyle, bLetterform, bMidline, bHeight.
struct Panose {
    static constexpr uint32_t kLength = 10;
    uint8_t m_bytes[kLength] = { 2 };
    uint8_t bFamilyType() const { return m_bytes[0]; }
    uint8_t bWeight() const { return m_bytes[2]; }
};

class FontTableEntry final : public Object {
public:
    static Ref<FontTableEntry> Create() { return adoptRef(new FontTableEntry()); }
    // A TrueType font of that name (and an alternate name when given).
    static Ref<FontTableEntry> Create(const std::u16string& name, const std::u16string& alternate = {});
    // The fixed block after cbFfnM1.
    static constexpr uint32_t kFixedLength = 39;
    // cbFfnM1 is one byte: the fixed block and the name data fill at most
    // 255 bytes.
    static constexpr uint32_t kMaxEntryLength = 255;

    uint8_t GetPRQ() const { return m_ucFlags & 0x03; }
    bool IsTrueType() const { return m_ucFlags & 0x04; }
    uint8_t GetFF() const { return (m_ucFlags >> 4) & 0x07; }
    // The name: the name data up to its first 0.
    std::u16string GetName() const;
    // The alternate name at m_cbIxchSzAlt, up to its 0; empty without one.
    std::u16string GetAlternateName() const;
    // The bytes after cbFfnM1.
    uint32_t GetLength() const;
    bool Match(const FontTableEntry& other) const;

    // The first byte whole: prq (bits 0-1), fTrueType (bit 2), ff (4-6).
    uint8_t m_ucFlags = 0x04;
    int16_t m_nWeight = 400;
    uint8_t m_cbChs = 0;
    uint8_t m_cbIxchSzAlt = 0;
    Panose m_pPanose;
    uint8_t m_pFontSignature[24] = {};
    // Every UTF-16 unit of the name data, its zeros included.
    std::u16string m_xszFfn;
    // An odd last byte of the name data, kept as read.
    std::vector<uint8_t> m_pOddByte;
    // The entry's extra data (cbExtra bytes).
    std::vector<uint8_t> m_pExtraData;

private:
    FontTableEntry() = default;
};

class STTB_FontTable final : public DOCTableStructure {
public:
    static Ref<STTB_FontTable> Create() { return adoptRef(new STTB_FontTable()); }
    bool Read(MemoryInputStream& view) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return "SttbfFfn"; }
    bool Match(const STTB_FontTable& other) const;

    uint16_t m_usExtraData = 0;
    std::vector<Ref<FontTableEntry>> m_pEntries;
    // Bytes after the last entry inside the pair, kept as read.
    std::vector<uint8_t> m_pTrailing;

private:
    STTB_FontTable() = default;
};

} // namespace kelmo
