// The font table a new document starts with, the entries a formatting
// edit appends, and the equality checks of two documents' style
// definitions and formatting pages.

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/STTB_FontTable.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace kelmo {

namespace {

// Keeps a document's fonts in two parallel lists, the font table's entries and m_pFontNames_, so
// that one index serves both. GetFontIndex is the lookup: it searches the names without regard to
// case and, on a miss, appends either a built-in font with its stored metrics or a bare entry with
// just the name. Both kinds of entry go through AppendFontTableEntry, which extends the two lists
// together. SetupBuiltInFontTable empties both and refills them from the constants below. The
// Match functions stand apart and compare two lists position by position.
struct BuiltInFont {
    const char16_t* name;
    uint8_t prq;
    bool trueType;
    uint8_t ff;
    uint8_t chs;
    uint8_t panose[Panose::kLength];
    uint32_t signature[6]; // usb0-3, csb0-1
};

// The order matters: a font's position here is the number AddBuiltInFontTableEntry takes, and its
// font index once SetupBuiltInFontTable has run. The first entry is also the fallback for a number
// out of range.
constexpr BuiltInFont kBuiltInFonts[DOCDocument::kBuiltInFontCount] = {
    { u"Times New Roman", 2, true, 1, 0, { 2, 2, 6, 3, 5, 4, 5, 2, 3, 4 },
        { 0x20007A87, 0x80000000, 0x00000008, 0, 0x000001FF, 0 } },
    { u"Symbol", 2, true, 1, 2, { 5, 5, 1, 2, 1, 7, 6, 2, 5, 7 }, { 0, 0x10000000, 0, 0, 0x80000000, 0 } },
    { u"Arial", 2, true, 2, 0, { 2, 11, 6, 4, 2, 2, 2, 2, 2, 4 },
        { 0x20007A87, 0x80000000, 0x00000008, 0, 0x000001FF, 0 } },
    { u"Cambria", 2, true, 1, 0, { 2, 4, 5, 3, 5, 4, 6, 3, 2, 4 }, { 0xA00002EF, 0x4000004B, 0, 0, 0x0000009F, 0 } },
    { u"Courier New", 1, true, 3, 0, { 2, 7, 3, 9, 2, 2, 5, 2, 4, 4 },
        { 0xE0002AFF, 0xC0007843, 0x00000009, 0, 0x000001FF, 0 } },
    { u"Monotype Corsiva", 2, true, 4, 0, { 3, 1, 1, 1, 1, 2, 1, 1, 1, 1 }, { 0x00000287, 0, 0, 0, 0x0000009F, 0 } },
    { u"Tahoma", 2, true, 2, 0, { 2, 11, 6, 4, 3, 5, 4, 4, 2, 4 },
        { 0xE1002AFF, 0xC000605B, 0x00000029, 0, 0x000101FF, 0 } },
    { u"Wingdings", 2, true, 0, 2, { 5, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { 0, 0x10000000, 0, 0, 0x80000000, 0 } },
    { u"Georgia", 2, true, 1, 0, { 2, 4, 5, 2, 5, 4, 5, 2, 3, 3 }, { 0x00000287, 0, 0, 0, 0x0000009F, 0 } },
    { u"Trebuchet MS", 2, true, 2, 0, { 2, 11, 6, 3, 2, 2, 2, 2, 2, 4 }, { 0x00000287, 0, 0, 0, 0x0000009F, 0 } },
    { u"Verdana", 2, true, 2, 0, { 2, 11, 6, 4, 3, 5, 4, 4, 2, 4 },
        { 0xA10006FF, 0x4000205B, 0x00000010, 0, 0x0000019F, 0 } },
    { u"Calibri", 2, true, 2, 0, { 2, 15, 5, 2, 2, 2, 4, 3, 2, 4 }, { 0xA00002EF, 0x4000207B, 0, 0, 0x0000009F, 0 } },
    { u"Helvetica", 2, false, 2, 0, { 2, 11, 6, 4, 2, 2, 2, 2, 2, 4 }, { 0x00000003, 0, 0, 0, 0x00000001, 0 } },
    { u"Hiragino Mincho ProN", 0, false, 0, 0, { 0 }, { 0x00000003, 0, 0, 0, 0x00000001, 0 } },
};

Ref<FontTableEntry> NewEntry(const char16_t* name, uint8_t prq, bool trueType, uint8_t ff, uint8_t chs)
{
    Ref<FontTableEntry> entry = FontTableEntry::Create();
    // Pitch takes bits 0-1, the TrueType flag bit 2 and the family bits 4-6. Times New Roman (2,
    // true, 1) gives 0x02 | 0x04 | 0x10 = 0x16.
    entry->m_ucFlags = static_cast<uint8_t>((prq & 0x03) | (trueType ? 0x04 : 0) | ((ff & 0x07) << 4));
    entry->m_nWeight = 400;
    entry->m_cbChs = chs;
    entry->m_cbIxchSzAlt = 0;
    for (uint8_t& b : entry->m_pPanose.m_bytes)
        b = 0;
    // The name data: the name and its terminating 0 (an absent name: no
    // name data at all).
    // An entry holds 255 bytes after its count: a longer name is cut.
    constexpr size_t kMaxNameUnits = (FontTableEntry::kMaxEntryLength - FontTableEntry::kFixedLength) / 2 - 1;
    if (name) {
        entry->m_xszFfn = std::u16string_view(name).substr(0, kMaxNameUnits);
        entry->m_xszFfn.push_back(0);
    }
    return entry;
}

} // namespace

STTB_FontTable& DOCDocument::GetOrCreateFontTable()
{
    if (m_pStructures.size() <= FIB::kSttbfffn)
        m_pStructures.resize(m_pFIB->GetPairCount());
    // The cast gives null for an empty slot and for one holding another type; either way a new,
    // empty table takes the slot.
    auto* table = dynamic_cast<STTB_FontTable*>(m_pStructures[FIB::kSttbfffn].get());
    if (!table) {
        Ref<STTB_FontTable> made = STTB_FontTable::Create();
        table = made.get();
        m_pStructures[FIB::kSttbfffn] = std::move(made);
        // The raw bytes kept for this slot go once a new table replaces them, so a caller that
        // must preserve an unread table has to check before calling.
        if (FIB::kSttbfffn < m_pRawBlocks.size())
            m_pRawBlocks[FIB::kSttbfffn] = nullptr;
    }
    return *table;
}

uint16_t DOCDocument::AppendFontTableEntry(Ref<FontTableEntry> entry)
{
    STTB_FontTable& table = GetOrCreateFontTable();
    // The name is read before the entry is moved from on the next line.
    m_pFontNames_.push_back(entry->GetName());
    table.m_pEntries.push_back(std::move(entry));
    return static_cast<uint16_t>(table.m_pEntries.size() - 1);
}

uint16_t DOCDocument::AddBuiltInFontTableEntry(uint32_t which)
{
    const BuiltInFont& font = kBuiltInFonts[which < kBuiltInFontCount ? which : 0];
    Ref<FontTableEntry> entry = NewEntry(font.name, font.prq, font.trueType, font.ff, font.chs);
    std::copy(std::begin(font.panose), std::end(font.panose), entry->m_pPanose.m_bytes);
    // Each 32-bit word is stored low byte first, whatever the host's byte order: 0x20007A87
    // becomes 87 7A 00 20 in bytes 0-3, and the fifth word starts at byte 16.
    for (uint32_t i = 0; i < 6; ++i) {
        for (uint32_t k = 0; k < 4; ++k)
            entry->m_pFontSignature[4 * i + k] = static_cast<uint8_t>(font.signature[i] >> (8 * k));
    }
    return AppendFontTableEntry(std::move(entry));
}

uint16_t DOCDocument::AddFontTableEntry(const std::u16string* name)
{
    return AppendFontTableEntry(NewEntry(name ? name->c_str() : nullptr, 0, false, 0, 0));
}

int32_t DOCDocument::FindBuiltInFont(std::u16string_view name)
{
    const std::u16string folded = Unicode::FoldCase(name);
    for (uint32_t i = 0; i < kBuiltInFontCount; ++i) {
        if (Unicode::FoldCase(kBuiltInFonts[i].name) == folded)
            return static_cast<int32_t>(i);
    }
    // Results are positions in kBuiltInFonts, not font table indexes, so -1 is free to mean no
    // match.
    return -1;
}

uint16_t DOCDocument::GetFontIndex(std::u16string_view name)
{
    // A font-table index is 16 bits; past that every new name maps to the
    // first font.
    // A table read from a file has no names listed yet: they are taken
    // from it, so that an index found is the table's own.
    STTB_FontTable& table = GetOrCreateFontTable();
    // Just the sizes are compared: code that renames or swaps entries without changing their
    // number must clear the names itself.
    if (m_pFontNames_.size() != table.m_pEntries.size()) {
        m_pFontNames_.clear();
        for (const Ref<FontTableEntry>& entry : table.m_pEntries)
            m_pFontNames_.push_back(entry->GetName());
    }
    const std::u16string folded = Unicode::FoldCase(name);
    // Among names that fold alike, the lowest index wins.
    for (size_t i = 0; i < m_pFontNames_.size() && i < 0xFFFF; ++i) {
        if (Unicode::FoldCase(m_pFontNames_[i]) == folded)
            return static_cast<uint16_t>(i);
    }
    // With 0xFFFE names one more still fits, at index 0xFFFE; after that the list is full.
    if (m_pFontNames_.size() >= 0xFFFF)
        return 0;
    // A built-in match is stored under its own spelling, so asking for "arial" adds "Arial".
    const int32_t builtIn = FindBuiltInFont(name);
    if (builtIn >= 0)
        return AddBuiltInFontTableEntry(static_cast<uint32_t>(builtIn));
    // A view need not end in a 0, and NewEntry reads the name up to one.
    const std::u16string copy(name);
    return AddFontTableEntry(&copy);
}

void DOCDocument::SetupBuiltInFontTable()
{
    STTB_FontTable& table = GetOrCreateFontTable();
    table.m_pEntries.clear();
    table.m_usExtraData = 0;
    table.m_pTrailing.clear();
    m_pFontNames_.clear();
    for (uint32_t i = 0; i < kBuiltInFontCount; ++i)
        AddBuiltInFontTableEntry(i);
}

bool DOCDocument::MatchSTD(const DOC_STD* first, const DOC_STD* second)
{
    if (!first || !second)
        return !first && !second;
    return first->Match(*second);
}

bool DOCDocument::MatchSTDs(const DOCDocument& other) const
{
    if (m_pSTDs.size() != other.m_pSTDs.size())
        return false;
    for (size_t i = 0; i < m_pSTDs.size(); ++i) {
        // Styles are referred to by slot number, so equal styles in different slots do not match.
        if (!MatchSTD(m_pSTDs[i].get(), other.m_pSTDs[i].get()))
            return false;
    }
    return true;
}

bool DOCDocument::MatchFKPs(const std::vector<RefPtr<PLCElement>>& first, const std::vector<RefPtr<PLCElement>>& second)
{
    if (first.size() != second.size())
        return false;
    for (size_t i = 0; i < first.size(); ++i) {
        auto* a = dynamic_cast<const FKP*>(first[i].get());
        auto* b = dynamic_cast<const FKP*>(second[i].get());
        // Two elements that are both null or not FKPs count as equal, since both casts give null;
        // one FKP against a non-FKP differs.
        if (!a || !b ? a != b : !a->Match(*b))
            return false;
    }
    return true;
}

} // namespace kelmo
