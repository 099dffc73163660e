/*
 * Finds the first format in a list that matches a given one by hashing part of its content and
 * confirming candidates with Match. A look-up first indexes entries appended since the last one,
 * then probes the bucket for the format's key. Buckets store list positions rather than pointers,
 * so they depend on the list keeping its order between look-ups.
 */
#include "Engine/Spreadsheet/Formats/CellFormatIndex.h"

#include "Engine/Spreadsheet/Formats/CellFormat.h"

#include <cstring>

namespace kelmo {

namespace {

// The result depends on the order of the calls as well as on the values, so FormatContentKey must
// feed its fields in one fixed sequence.
uint64_t MixFormatKey(uint64_t key, uint64_t value)
{
    key ^= value + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2);
    return key;
}

uint64_t FontSizeBits(double size)
{
    // +0 and -0 compare equal; NaN never matches, so its bits do not matter.
    if (size == 0)
        size = 0;
    uint64_t bits = 0;
    std::memcpy(&bits, &size, sizeof bits);
    return bits;
}

// Only fields that each component's Match compares exactly take part, so
// formats that match always share a key.
template <typename Format> uint64_t FormatContentKey(const Format& format)
{
    const CellNumberFormat* number = format.GetNumberFormat();
    const CellAlignmentFormat* alignment = format.GetAlignmentFormat();
    const CellFontFormat* font = format.GetFontFormat();
    const CellBorderFormat* border = format.GetBorderFormat();
    const CellFillFormat* fill = format.GetFillFormat();
    const CellProtectionFormat* protection = format.GetProtectionFormat();
    // A border component that draws nothing counts as absent here. For example, font and fill with
    // no drawn border give 4 + 8 = 12.
    uint64_t presence = (number ? 1u : 0u) | (alignment ? 2u : 0u) | (font ? 4u : 0u) | (fill ? 8u : 0u)
        | (protection ? 16u : 0u) | ((border && !border->AreAllBordersNone()) ? 32u : 0u);
    uint64_t key = presence;
    if (font) {
        key = MixFormatKey(key, FontSizeBits(font->GetFontSize()));
        key = MixFormatKey(key, (font->GetBold() ? 1u : 0u) | (font->GetItalic() ? 2u : 0u));
        key = MixFormatKey(key, uint32_t(font->GetUnderlineType()));
        key = MixFormatKey(key, font->GetTextColor_());
    }
    if (fill)
        key = MixFormatKey(key, fill->GetBackgroundColor_());
    if (alignment) {
        key = MixFormatKey(key, uint32_t(alignment->GetHAlign()));
        // Wrap sits at bit 8, apart from alignment codes below 256.
        key = MixFormatKey(key, uint32_t(alignment->GetVAlign()) | (alignment->GetWrap() ? 0x100u : 0u));
    }
    if (protection)
        key = MixFormatKey(key, protection->GetLocked() ? 1u : 2u);
    return key;
}

} // namespace

uint64_t CellFormatIndex::KeyOf(const MutableCellFormat& format)
{
    return FormatContentKey(format);
}

uint64_t CellFormatIndex::KeyOf(const CellFormat& format)
{
    return FormatContentKey(format);
}

void CellFormatIndex::Invalidate()
{
    m_buckets.clear();
    m_indexed = 0;
}

// m_indexed counts list positions, empty ones included, so an empty entry is passed over once and
// not revisited. A shorter list forces a rebuild; an entry replaced in place is not noticed, hence
// the need for Invalidate.
void CellFormatIndex::CatchUp(const std::vector<RefPtr<CellFormat>>& list)
{
    if (m_indexed > list.size())
        Invalidate();
    for (; m_indexed < list.size(); ++m_indexed) {
        if (const CellFormat* entry = list[m_indexed].get())
            m_buckets[KeyOf(*entry)].push_back(uint32_t(m_indexed));
    }
}

template <typename Format>
CellFormat* CellFormatIndex::Find(const std::vector<RefPtr<CellFormat>>& list, const Format& format)
{
    CatchUp(list);
    auto bucket = m_buckets.find(KeyOf(format));
    if (bucket == m_buckets.end())
        return nullptr;
    // Positions were pushed in ascending order, so the first confirmed candidate is the earliest
    // match in the list.
    for (uint32_t index : bucket->second) {
        CellFormat* entry = index < list.size() ? list[index].get() : nullptr;
        if (entry && format.Match(entry))
            return entry;
    }
    return nullptr;
}

CellFormat* CellFormatIndex::FindFirstMatch(
    const std::vector<RefPtr<CellFormat>>& list, const MutableCellFormat& format)
{
    return Find(list, format);
}

CellFormat* CellFormatIndex::FindFirstMatch(const std::vector<RefPtr<CellFormat>>& list, const CellFormat& format)
{
    return Find(list, format);
}

} // namespace kelmo
