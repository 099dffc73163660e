#pragma once

// The OfficeArt trees of a "PowerPoint Document" stream, found without the
// PPT record classes: a walk of the stream's record tree that enters every
// record of recVer 0xF and takes each drawing group (0xF000) and drawing
// (0xF002) whole. Records whose length runs past what holds them end the
// walk of that holder.

#include "Engine/OfficeBinary/OfficeArtBlock.h"

#include <span>

namespace kelmo {

class PPTOfficeArtWalk final {
public:
    PPTOfficeArtWalk() = delete;

    static std::vector<OfficeArtBlock> FindDrawings(std::span<const uint8_t> stream, const std::string& streamName);
};

} // namespace kelmo
