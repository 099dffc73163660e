#pragma once

// Small fixed records other tables carry: the packed date and time (DTTM),
// a revision message's date and author (MDP), the saved selection (Selsf),
// the list-style records (DofrhList) and the element sizes of three
// position tables.

#include "Engine/DOC/DOCTableStructure.h"
#include "Engine/DOC/PlfLst.h"

namespace kelmo {

// A date and time packed in 32 bits: mint 0-5, hr 6-10, dom 11-15,
// mon 16-19, yr (years since 1900) 20-28, wdy 29-31.
struct DTTM {
    static constexpr uint32_t kLength = 4;
    uint16_t mint = 0;
    uint16_t hr = 0;
    uint16_t dom = 0;
    uint16_t mon = 0;
    uint16_t yr = 0;
    uint16_t wdy = 0;

    static DTTM init(uint32_t packed)
    {
        DTTM dttm;
        dttm.SetupFromDWORD(packed);
        return dttm;
    }
    // A weekday of 0.
    static DTTM init(uint16_t minutes, uint16_t hours, uint16_t day, uint16_t month, uint16_t yearsSince1900)
    {
        DTTM dttm;
        dttm.mint = minutes;
        dttm.hr = hours;
        dttm.dom = day;
        dttm.mon = month;
        dttm.yr = yearsSince1900;
        return dttm;
    }
    void SetupFromDWORD(uint32_t packed);
    // Each field cut to its bits.
    uint32_t ToDWORD() const;
    static uint32_t GetLength() { return kLength; }
    void Read(MemoryInputStream& stream);
    void Write(DOCWriter& out) const;
};

// A revision message's extra data: its date and time, its author.
struct MDP {
    static constexpr uint32_t kLength = 8;
    uint32_t m_dttm = 0;
    // Unnamed; kept as read.
    uint16_t m_usUnused = 0;
    int16_t m_nIbstAuthor = 0;
    void Read(MemoryInputStream& stream);
    void Write(DOCWriter& out) const;
    // From and to an entry's extra bytes; false unless they are 8.
    bool FromBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> ToBytes() const;
};

// The element sizes of the auto-summary, the user-interface-state and the
// publishing position tables; their elements are kept as bytes.
struct ASUMY {
    static constexpr uint32_t GetLength() { return 4; }
};
struct UIM {
    static constexpr uint32_t GetLength() { return 20; }
};
struct WKB {
    static constexpr uint32_t GetLength() { return 12; }
};

// The selection the document was saved with (36 bytes).
class Selsf final : public DOCTableStructure {
public:
    static Ref<Selsf> Create() { return adoptRef(new Selsf()); }
    static constexpr uint32_t kLength = 36;
    // False unless the view holds exactly 36 bytes.
    bool Read(MemoryInputStream& view) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return "Selsf"; }

    // fRightward 0, fWithinCell 2, fTableAnchor 3, fTableSelNonShrink 4,
    // fDiscontiguous ... fBlock 6-13, fIns 15; bits 1, 5 and 14 unnamed
    // and kept as read.
    uint16_t m_usFlags = 0;
    // usForward 0-6, fPrefixW2007 7, cbInsEnd 8-15.
    uint16_t m_usForward = 0;
    uint32_t m_cpFirst = 0;
    uint32_t m_cpLim = 0;
    uint32_t m_ulUnused0 = 0;
    uint32_t m_cbBlktblSel = 0;
    uint32_t m_cpAnchor = 0;
    uint16_t m_usSty = 0;
    uint16_t m_usUnused1 = 0;
    uint32_t m_cpAnchorShrink = 0;
    int16_t m_xaTableLeft = 0;
    int16_t m_xaTableRight = 0;

    bool m_bIns() const { return m_usFlags & 0x8000; }
    uint8_t m_cbInsEnd() const { return static_cast<uint8_t>(m_usForward >> 8); }

private:
    Selsf() = default;
};

// A list-style record's body: the list-style entries.
struct DofrRglstsf {
    static constexpr uint32_t kType = 6;
    std::vector<Lstsf> rglstsf;
    uint64_t GetLength() const { return 4 + uint64_t(Lstsf::kLength) * rglstsf.size(); }
};

// The document-format records: each a 32-bit size (counting its 8-byte
// header), a 32-bit type, then its body. The list-style records (type 6)
// are read into their entries; a record of another type is kept as its
// bytes and skipped by its size.
class DofrhList final : public DOCTableStructure {
public:
    static Ref<DofrhList> Create() { return adoptRef(new DofrhList()); }
    struct Record {
        uint32_t type = DofrRglstsf::kType;
        // A list-style record's entries (type 6).
        DofrRglstsf lists;
        // Any other record's body; a list-style record's bytes past its
        // entries.
        std::vector<uint8_t> body;
    };
    // False when a record's size is below its header, passes the view, or
    // its count passes its size.
    bool Read(MemoryInputStream& view) override;
    // False when a record's body does not fit its 32-bit size.
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return "DofrhList"; }
    std::vector<Record> m_pDofrhs;

private:
    DofrhList() = default;
};

} // namespace kelmo
