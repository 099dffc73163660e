#pragma once

// The table-stream structures of comments, bookmarks, fields and
// revisions: the comment reference element (ATRDPre10) with its initials,
// the comment extras (AtrdExtra of ATRDPost10), the comment-author list
// (Xsts one after another), the string tables of bookmark and revision
// names (with the comment bookmarks' ATNBE extra data), the bookmark-start
// element (FBKF with its BKC) and the field character element (FLD).
// Words are kept whole: bits this build does not name come back as read.

#include "Engine/DOC/DOCTableStructure.h"

#include <string>

namespace kelmo {

class BaseBinaryInputStream;

// A comment author's initials: a count and always 9 units.
struct LPXCharBuffer9 {
    static constexpr uint32_t kLength = 20;
    static constexpr uint32_t kMaxUnits = 9;
    uint16_t cch = 0;
    char16_t xcharArray[kMaxUnits] = {};
    // Initials longer than 9 units keep their first 9.
    static LPXCharBuffer9 init(const std::u16string& text);
    // The first cch units, at most 9 whatever cch says.
    std::u16string GetString() const;
    void Read(BaseBinaryInputStream& stream);
    void Write(DOCWriter& out) const;
};

// The element of PlcfandRef, one per comment reference mark.
struct ATRDPre10 {
    static constexpr uint32_t kLength = 30;
    LPXCharBuffer9 xstUsrInitl;
    uint16_t ibst = 0;
    uint16_t m_usUnused1 = 0;
    uint16_t m_usUnused2 = 0;
    int32_t lTagBkmk = 0;
    void Read(BaseBinaryInputStream& stream);
    void Write(DOCWriter& out) const;
};

// A comment's date and place in its reply tree, 18 bytes.
struct ATRDPost10 {
    static constexpr uint32_t kLength = 18;
    uint32_t dttm = 0;
    uint16_t m_usPadding = 0;
    uint32_t cDepth = 0;
    uint32_t diatrdParent = 0;
    // fInkAtn bit 1.
    uint32_t m_ulFlags = 0;
    bool fInkAtn() const { return m_ulFlags & 2; }
};

class AtrdExtra final : public DOCTableStructure {
public:
    static Ref<AtrdExtra> Create() { return adoptRef(new AtrdExtra()); }
    bool Read(MemoryInputStream& view) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return "AtrdExtra"; }
    std::vector<ATRDPost10> commentTree;
    // Fewer than 18 bytes left after the last entry, kept as read.
    std::vector<uint8_t> m_pTrailing;

private:
    AtrdExtra() = default;
};

// The comment authors: counted 16-bit strings one after another.
class GrpXstAtnOwners final : public DOCTableStructure {
public:
    static Ref<GrpXstAtnOwners> Create() { return adoptRef(new GrpXstAtnOwners()); }
    // False when the last string runs past the pair.
    bool Read(MemoryInputStream& view) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return "GrpXstAtnOwners"; }
    std::vector<std::u16string> m_pAuthors;

private:
    GrpXstAtnOwners() = default;
};

// The extra data of a comment bookmark's name entry.
struct ATNBE {
    static constexpr uint32_t kLength = 10;
    uint16_t bmc = 0x0100;
    uint32_t lTag = 0;
    uint32_t lTagOld = 0xFFFFFFFF;
};

// A string table (STTB): 0xFFFF and 16-bit strings, or 8-bit strings
// without it; a 16- or 32-bit count, the extra-data size, then per entry
// its string and extra data. Every unit is kept, zeros included.
class DOCStringTable : public DOCTableStructure {
public:
    struct Entry {
        std::u16string units;
        std::vector<uint8_t> extra;
    };
    static Ref<DOCStringTable> Create(const char* className, bool fourByteCount = false)
    {
        return adoptRef(new DOCStringTable(className, fourByteCount));
    }
    bool Read(MemoryInputStream& view) override;
    // False when a string or the count passes what its field holds.
    bool Write(BaseBinaryOutputStream& stream) const override;
    const char* GetClassName() const override { return m_className; }
    // Entry i's string up to its first 0.
    std::u16string GetString(uint32_t index) const;
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_entries.size()); }
    // The comment bookmarks' extra data, when it is an ATNBE.
    bool GetATNBE(uint32_t index, ATNBE* atnbe) const;

    bool m_bExtended = true;
    bool m_b4ByteCount = false;
    // Whether the table runs to the end of its view (the bytes after the
    // entries kept); not so for one of several tables in a row.
    bool m_bToEnd = true;
    uint16_t m_cbExtra = 0;
    std::vector<Entry> m_entries;
    std::vector<uint8_t> m_pTrailing;

private:
    DOCStringTable(const char* className, bool fourByteCount) : m_b4ByteCount(fourByteCount), m_className(className) { }
    const char* m_className;
};

// A bookmark's column flags: itcFirst bits 0-6, itcLim 8-13, fNative 14,
// fCol 15.
struct BKC {
    uint16_t m_usWord = 0;
    uint8_t itcFirst() const { return m_usWord & 0x7F; }
    uint8_t itcLim() const { return (m_usWord >> 8) & 0x3F; }
    bool fNative() const { return m_usWord & 0x4000; }
    bool fCol() const { return m_usWord & 0x8000; }
};

// The element of Plcfbkf: the index of the bookmark's end, its flags.
struct FBKF {
    static constexpr uint32_t kLength = 4;
    uint16_t ibkl = 0;
    BKC bkc;
};

// The element of a story's field PLC: the field character (low five bits:
// 19 begin, 20 separator, 21 end) and the field type or end flags.
struct FLD {
    static constexpr uint32_t kLength = 2;
    uint8_t fldch_ = 0;
    uint8_t grffld = 0;
    static FLD init(uint8_t ch, uint8_t flt) { return { ch, flt }; }
    uint8_t GetCharacter() const { return fldch_ & 0x1F; }
};

// A position table of fixed-size elements over a pair's bytes: n + 1 CPs,
// then n elements (CP-only when the size is 0).
template <typename Element> class DOCPositionTable : public DOCTableStructure {
public:
    bool Read(MemoryInputStream& view) override;
    bool Write(BaseBinaryOutputStream& stream) const override;
    std::vector<uint32_t> m_pCPs;
    std::vector<Element> m_pElements;
};

class PlcfandRef final : public DOCPositionTable<ATRDPre10> {
public:
    static Ref<PlcfandRef> Create() { return adoptRef(new PlcfandRef()); }
    const char* GetClassName() const override { return "PlcfandRef"; }
};

class Plcfbkf final : public DOCPositionTable<FBKF> {
public:
    static Ref<Plcfbkf> Create() { return adoptRef(new Plcfbkf()); }
    const char* GetClassName() const override { return "Plcfbkf"; }
};

// Bookmark ends: CPs only.
struct NoElement {
    static constexpr uint32_t kLength = 0;
};
class Plcfbkl final : public DOCPositionTable<NoElement> {
public:
    static Ref<Plcfbkl> Create() { return adoptRef(new Plcfbkl()); }
    const char* GetClassName() const override { return "Plcfbkl"; }
};

class PLC_FLD final : public DOCPositionTable<FLD> {
public:
    static Ref<PLC_FLD> Create() { return adoptRef(new PLC_FLD()); }
    const char* GetClassName() const override { return "PlcFld"; }
};

} // namespace kelmo
