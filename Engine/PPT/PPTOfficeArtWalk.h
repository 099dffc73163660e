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

    // currentUser is the "Current User" stream (empty: the walk from the
    // start only).
    static std::vector<OfficeArtBlock> FindDrawings(
        std::span<const uint8_t> stream, const std::string& streamName, std::span<const uint8_t> currentUser = {});

private:
    // The trees inside the record tree from at up to end, appended to
    // blocks unless one at the same offset is there.
    static void Walk(std::span<const uint8_t> stream, size_t at, size_t end, const std::string& streamName,
        std::vector<OfficeArtBlock>& blocks, std::vector<size_t>& found);
    static std::vector<size_t> PersistOffsets(std::span<const uint8_t> stream, std::span<const uint8_t> currentUser);
};

} // namespace kelmo
