#pragma once

// The 8 x 8 two-colour tiles a deck's pattern fills store as their picture,
// one per preset pattern type (KelmoPattern's numbering): a one-bit DIB
// whose palette is black and white, a white pixel showing the fill's
// foreground colour and a black one its background colour.

#include <cstdint>
#include <span>
#include <vector>

namespace kelmo {

class PPTPatternTiles {
public:
    // The DIB (header, palette, rows bottom-up) of a preset type; empty
    // outside 0 to 53.
    static std::vector<uint8_t> TileOfPatternType(int type);
    // The preset type whose tile a DIB shows; -1 for any other picture,
    // one that is no 8 x 8 two-colour bitmap, or bytes cut short.
    static int PatternTypeOfTile(std::span<const uint8_t> dib);
};

} // namespace kelmo
