#pragma once

// One OfficeArt tree found in a file: a drawing group (0xF000) or a drawing
// (0xF002), its bytes as the file holds them (joined when the format splits
// them over records) and where it came from, for views and checks.

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

struct OfficeArtBlock {
    enum class Kind : uint8_t { DrawingGroup, Drawing };

    Kind kind = Kind::Drawing;
    // "STREAM:OFFSET" (the offset of the record the bytes start in).
    std::string source;
    std::vector<uint8_t> bytes;
};

} // namespace kelmo
