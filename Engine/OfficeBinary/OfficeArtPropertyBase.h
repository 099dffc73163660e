#pragma once

// OfficeArt property tables: lists of (property id, 32-bit value) entries
// kept in ascending id order. The primary table of a shape is OfficeArtFOPT
// (recType 0xF00B). A complex entry's value is the byte length of data that
// follows the list; the writers of this build make only simple entries.

#include "Engine/OfficeBinary/OfficeArtBase.h"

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
};

// One entry of a table.
struct OfficeArtFOPTE {
    OfficeArtFOPTEOPID opid;
    uint32_t op = 0;
};

class OfficeArtPropertyBase : public OfficeArtBase {
public:
    uint32_t GetCount() const { return static_cast<uint32_t>(m_fopt.size()); }
    // Borrowed; valid until the table next changes. None past the end.
    const OfficeArtFOPTE* GetPropertyAt(uint32_t index) const
    {
        return index < m_fopt.size() ? &m_fopt[index] : nullptr;
    }
    // The entry of a property id, or none. Borrowed; valid until the table
    // next changes.
    OfficeArtFOPTE* GetProperty(uint16_t id);
    const OfficeArtFOPTE* GetProperty(uint16_t id) const;
    // The entry of a property id, made as a simple entry holding value when
    // there is none. Borrowed; valid until the table next changes.
    OfficeArtFOPTE* GetOrCreateProperty(uint16_t id, uint32_t value);
    // Removes the entry of a property id; false when there was none. Ids
    // are taken without their flag bits throughout.
    bool DeleteProperty(uint16_t id);

protected:
    using OfficeArtBase::OfficeArtBase;

private:
    static constexpr uint16_t kPropertyIdMask = OfficeArtFOPTEOPID::kPropertyIdMask;

    std::vector<OfficeArtFOPTE>::iterator LowerBound(uint16_t id);

    std::vector<OfficeArtFOPTE> m_fopt;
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

    uint32_t ToDWORD() const
    {
        if (m_bIgnore)
            return 0xFF000000u;
        return red | (green << 8) | (blue << 16) | (fPaletteIndex ? 1u << 24 : 0) | (fPaletteRGB ? 1u << 25 : 0)
            | (fSystemRGB ? 1u << 26 : 0) | (fSchemeIndex ? 1u << 27 : 0) | (fSysIndex ? 1u << 28 : 0);
    }
};

// The primary property table of a shape.
class OfficeArtFOPT : public OfficeArtPropertyBase {
public:
    static constexpr uint16_t kRecordType = 0xF00B;

    static Ref<OfficeArtFOPT> Create() { return adoptRef(new OfficeArtFOPT()); }

private:
    OfficeArtFOPT() : OfficeArtPropertyBase(3, 0, kRecordType) { }
};

} // namespace kelmo
