/*
 * Encodes the text to UTF-8 in one pass and records a byte offset for each UTF-16 unit, plus one
 * for the end. Both lookups read only that table, whose offsets never decrease: unit to byte is an
 * index, byte to unit a binary search.
 */
#include "Platform/Text/TextIndexMap.h"

#include <algorithm>

namespace kelmo {

namespace {

void AppendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

TextIndexMap::TextIndexMap(std::u16string_view text)
{
    // Only a first guess: units from U+0800 up take three bytes each, so the string may still
    // grow.
    m_utf8.reserve(text.size() + text.size() / 2);
    m_byteOfUnit.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t at = static_cast<uint32_t>(m_utf8.size());
        char16_t unit = text[i];
        m_byteOfUnit.push_back(at);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600, four bytes.
            AppendUTF8(m_utf8, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            m_byteOfUnit.push_back(at);
            ++i;
        } else if ((unit >= 0xD800 && unit < 0xE000) || unit == 0) {
            AppendUTF8(m_utf8, 0xFFFD);
        } else {
            AppendUTF8(m_utf8, unit);
        }
    }
    // The end entry keeps the table non-empty even for empty text, so size() - 1 in ByteOf cannot
    // wrap.
    m_byteOfUnit.push_back(static_cast<uint32_t>(m_utf8.size()));
}

uint32_t TextIndexMap::ByteOf(size_t index) const
{
    return m_byteOfUnit[std::min(index, m_byteOfUnit.size() - 1)];
}

size_t TextIndexMap::UnitOf(uint32_t offset) const
{
    // The first unit of the last code point starting at or before offset.
    auto after = std::upper_bound(m_byteOfUnit.begin(), m_byteOfUnit.end(), offset);
    if (after == m_byteOfUnit.begin())
        return 0;
    // A pair's two units share an offset, so search back to the first. For "a", a pair and "b" the
    // table is 0, 1, 1, 5, 6: byte 3 finds start 1, hence unit 1.
    uint32_t start = *(after - 1);
    return static_cast<size_t>(std::lower_bound(m_byteOfUnit.begin(), after, start) - m_byteOfUnit.begin());
}

} // namespace kelmo
