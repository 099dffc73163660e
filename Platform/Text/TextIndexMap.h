#pragma once

// The UTF-8 text Pango lays out for a span of UTF-16 text, with the maps
// between the two: every UTF-16 unit has the byte offset of its code point
// (the second unit of a surrogate pair that of the pair's start), so an
// index inside a pair snaps to its start. A lone surrogate and U+0000 become
// U+FFFD, keeping one code point per unit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class TextIndexMap {
public:
    explicit TextIndexMap(std::u16string_view text);

    const std::string& utf8() const { return m_utf8; }
    size_t length() const { return m_byteOfUnit.size() - 1; }
    // The byte offset of unit `index` (the end for an index past it).
    uint32_t ByteOf(size_t index) const;
    // The unit starting the code point at or before byte `offset`.
    size_t UnitOf(uint32_t offset) const;
    // `index` moved back to the start of its code point.
    size_t Snap(size_t index) const { return UnitOf(ByteOf(index)); }

private:
    std::string m_utf8;
    std::vector<uint32_t> m_byteOfUnit; // one more entry than units
};

} // namespace kelmo
