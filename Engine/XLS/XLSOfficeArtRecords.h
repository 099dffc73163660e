#pragma once

// The OfficeArt trees of a BIFF8 "Workbook" stream, found without the XLS
// record classes: the drawing group is the body of the MsoDrawingGroup
// record (0x00EB) joined with the Continue records (0x003C) that follow
// it; each substream's drawing is the bodies of its MsoDrawing records
// (0x00EC), each with the Continue records that directly follow it,
// joined. The Continue records a TXO owns (its text and runs) are not
// drawing bytes; Continue records after them, or after an OBJ, carry the
// drawing on. The joined bytes are cut into their top-level records.

#include "Engine/OfficeBinary/OfficeArtBlock.h"

#include <span>

namespace kelmo {

class XLSOfficeArtRecords final {
public:
    XLSOfficeArtRecords() = delete;

    static constexpr uint16_t kMsoDrawingGroup = 0x00EB;
    static constexpr uint16_t kMsoDrawing = 0x00EC;
    static constexpr uint16_t kContinue = 0x003C;
    static constexpr uint16_t kTxo = 0x01B6;
    static constexpr uint16_t kObj = 0x005D;
    static constexpr uint16_t kBOF = 0x0809;
    static constexpr uint16_t kEOF = 0x000A;

    static std::vector<OfficeArtBlock> FindDrawings(std::span<const uint8_t> stream, const std::string& streamName);
};

} // namespace kelmo
