#pragma once

// OfficeArt property tables (recType 0xF00B primary, 0xF121 secondary,
// 0xF122 tertiary): recInstance entries of an id word and a 32-bit value,
// then the complex-data block holding, in entry order, the data of every
// complex entry (whose value is its data's length). Tables read from a file
// keep the file's entry order; additions go before the first entry of a
// greater id. recLen and recInstance are set from the entries on write.

#include "Engine/OfficeBinary/OfficeArtBase.h"
#include "Platform/Foundation/BlockArena.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"

#include <vector>

namespace kelmo {

// The id word of an entry: bits 0-13 the property id, bit 14 fBid (the value
// is a picture index), bit 15 fComplex (the value is a data length).
struct OfficeArtFOPTEOPID {
    static constexpr uint16_t kPropertyIdMask = 0x3FFF;

    uint16_t opid = 0;
    bool fBid = false;
    bool fComplex = false;

    static OfficeArtFOPTEOPID FromWord(uint16_t word)
    {
        return { static_cast<uint16_t>(word & kPropertyIdMask), (word & 0x4000) != 0, (word & 0x8000) != 0 };
    }
    uint16_t ToWord() const
    {
        return static_cast<uint16_t>((opid & kPropertyIdMask) | (fBid ? 0x4000 : 0) | (fComplex ? 0x8000 : 0));
    }
    static uint32_t GetLength() { return 2; }
    // The id word; a stream that ends first raises Read Error.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    bool Match(const OfficeArtFOPTEOPID& other) const
    {
        return (opid & kPropertyIdMask) == (other.opid & kPropertyIdMask) && fBid == other.fBid
            && fComplex == other.fComplex;
    }
};

// One entry of a table.
struct OfficeArtFOPTE {
    OfficeArtFOPTEOPID opid;
    uint32_t op = 0;
    // Where a complex entry's data lies: the table's block for an entry read
    // from a file, the buffer handed in for one added with its data, the
    // text's own bytes for one carrying a text; null when the data is not
    // there (the values of the entries before it ran past the block).
    RefPtr<Data> m_pData_;
    uint32_t m_uiDataOffset = 0;
    bool m_bOwnsData = false;
    // m_pData_ holds the text written as the complex data (initWithText):
    // its UTF-16LE units and a zero unit, written after the block.
    bool m_bCarriesText = false;

    static OfficeArtFOPTE init(uint16_t word, uint32_t value)
    {
        OfficeArtFOPTE entry;
        entry.opid = OfficeArtFOPTEOPID::FromWord(word);
        entry.op = value;
        return entry;
    }
    // fBid and fComplex both set; the value is the text's bytes and a zero
    // unit.
    static OfficeArtFOPTE initWithText(uint16_t id, const String& text);
    static uint32_t GetHeaderLength() { return 6; }
    // 6, plus the value when the entry carries a text.
    uint32_t GetFullLength() const { return GetHeaderLength() + (m_bCarriesText ? op : 0); }
    // The id word, then the value.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    // An entry's own text as UTF-16LE and a zero unit; nothing (and true)
    // without one.
    bool WriteComplexData(BaseBinaryOutputStream* stream) const;
    // The data of a complex entry within its buffer; empty when it has none.
    std::span<const uint8_t> GetComplexData() const;
    bool Match(const OfficeArtFOPTE& other) const { return opid.Match(other.opid) && op == other.op; }
};

class OfficeArtPropertyBase : public OfficeArtBase {
public:
    uint32_t GetCount() const { return static_cast<uint32_t>(fopt.size()); }
    // Borrowed; valid until the table next changes. None past the end.
    const OfficeArtFOPTE* GetPropertyAt(uint32_t index) const { return index < fopt.size() ? &fopt[index] : nullptr; }
    // The first entry of a property id, or none. Ids are taken without
    // their flag bits throughout. Borrowed; valid until the table changes.
    OfficeArtFOPTE* GetProperty(uint16_t id);
    const OfficeArtFOPTE* GetProperty(uint16_t id) const;
    // The entry of a property id, made as a simple entry holding value when
    // there is none.
    OfficeArtFOPTE* GetOrCreateProperty(uint16_t id, uint32_t value)
    {
        return GetOrCreatePropertyEx(id, false, false, value);
    }
    OfficeArtFOPTE* GetOrCreatePropertyEx(uint16_t id, bool fBid, bool fComplex, uint32_t value);
    // A new entry before the first of a greater id (after any of the same
    // id); recInstance counts it.
    OfficeArtFOPTE* AddProperty(uint16_t id, bool fBid, bool fComplex, uint32_t value)
    {
        return DoAddProperty(id, fBid, fComplex, value, nullptr, nullptr);
    }
    OfficeArtFOPTE* DoAddProperty(
        uint16_t id, bool fBid, bool fComplex, uint32_t value, uint32_t* index, uint32_t* complexOffset);
    // A complex entry of these bytes, spliced into the block where its
    // position puts them.
    OfficeArtFOPTE* AddPropertyWithComplexData(uint16_t id, std::vector<uint8_t> bytes);
    OfficeArtFOPTE* SetPropertyWithComplexData(uint16_t id, std::vector<uint8_t> bytes)
    {
        DeleteProperty(id);
        return AddPropertyWithComplexData(id, std::move(bytes));
    }
    // An entry carrying its own text (the table then keeps no block).
    OfficeArtFOPTE* AddPropertyWithText(uint16_t id, const String& text);
    // Removes the first entry of a property id and its complex data; false
    // when there was none.
    bool DeleteProperty(uint16_t id);

    const Data* GetComplexData() const { return m_pComplexData.get(); }
    uint32_t GetComplexDataLength() const { return m_ulComplexDataLength; }
    // A new block (the builders set a shape's name this way, then add the
    // entries that describe it).
    void SetComplexData(std::vector<uint8_t> bytes);

    bool ReadBody(BaseBinaryInputStream* stream) override;
    uint32_t GetBodyLength() const override;
    void SetupHeaderForWrite() override;
    bool WriteBody(BaseBinaryOutputStream* stream) override;
    void DoTraverse(OfficeBinaryTraverserBase* traverser) override;
    bool Match(const OfficeArtBase& other) const override;
    void DescribeFields(std::string& out) const override;
    // The entries' words and the complex block are kept as read.
    bool WritesAsRead() const override { return fopt.size() == rh.recInstance && GetBodyLength() == rh.recLen; }

    BlockVector<OfficeArtFOPTE> fopt;

protected:
    using OfficeArtBase::OfficeArtBase;

private:
    RefPtr<Data> m_pComplexData;
    uint32_t m_ulComplexDataLength = 0;
};

// A colour property's value: red, green and blue in bits 0-23, then the
// flags fPaletteIndex (24), fPaletteRGB (25), fSystemRGB (26), fSchemeIndex
// (27) and fSysIndex (28). A top byte of 0xFF means the colour is ignored.
struct OfficeArtCOLORREF {
    bool m_bIgnore = false;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool fPaletteIndex = false;
    bool fPaletteRGB = false;
    bool fSystemRGB = false;
    bool fSchemeIndex = false;
    bool fSysIndex = false;

    uint32_t GetOp() const
    {
        if (m_bIgnore)
            return 0xFF000000u;
        return red | (green << 8) | (blue << 16) | (fPaletteIndex ? 1u << 24 : 0) | (fPaletteRGB ? 1u << 25 : 0)
            | (fSystemRGB ? 1u << 26 : 0) | (fSchemeIndex ? 1u << 27 : 0) | (fSysIndex ? 1u << 28 : 0);
    }
    uint32_t ToDWORD() const { return GetOp(); }
    // An ignored colour changes nothing but the flag; bits 29-31 are dropped.
    void SetupFromOp(uint32_t value)
    {
        m_bIgnore = (value >> 24) == 0xFF;
        if (m_bIgnore)
            return;
        red = value & 0xFF;
        green = (value >> 8) & 0xFF;
        blue = (value >> 16) & 0xFF;
        fPaletteIndex = value & (1u << 24);
        fPaletteRGB = value & (1u << 25);
        fSystemRGB = value & (1u << 26);
        fSchemeIndex = value & (1u << 27);
        fSysIndex = value & (1u << 28);
    }
    void ReadFromFOPTE(const OfficeArtFOPTE& entry) { SetupFromOp(entry.op); }
    void WriteToFOPTE(OfficeArtFOPTE& entry) const { entry.op = GetOp(); }
    bool Ignore() const { return m_bIgnore; }
};

// The primary property table of a shape or drawing group.
class OfficeArtFOPT final : public OfficeArtPropertyBase {
public:
    static constexpr uint16_t kRecordType = 0xF00B;

    static Ref<OfficeArtFOPT> Create() { return adoptRef(new OfficeArtFOPT()); }
    const char* GetClassName() const override { return "OfficeArtFOPT"; }

private:
    OfficeArtFOPT() : OfficeArtPropertyBase(3, 0, kRecordType) { }
};

// Made only while reading; the header comes from the file.
class OfficeArtSecondaryFOPT final : public OfficeArtPropertyBase {
public:
    static constexpr uint16_t kRecordType = 0xF121;

    static Ref<OfficeArtSecondaryFOPT> Create() { return adoptRef(new OfficeArtSecondaryFOPT()); }
    const char* GetClassName() const override { return "OfficeArtSecondaryFOPT"; }

private:
    OfficeArtSecondaryFOPT() = default;
};

class OfficeArtTertiaryFOPT final : public OfficeArtPropertyBase {
public:
    static constexpr uint16_t kRecordType = 0xF122;

    static Ref<OfficeArtTertiaryFOPT> Create() { return adoptRef(new OfficeArtTertiaryFOPT()); }
    const char* GetClassName() const override { return "OfficeArtTertiaryFOPT"; }

private:
    OfficeArtTertiaryFOPT() = default;
};

} // namespace kelmo
