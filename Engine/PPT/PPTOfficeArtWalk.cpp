#include "Engine/PPT/PPTOfficeArtWalk.h"

#include "Engine/Base/Streams/LittleEndian.h"

namespace kelmo {

std::vector<OfficeArtBlock> PPTOfficeArtWalk::FindDrawings(
    std::span<const uint8_t> stream, const std::string& streamName)
{
    std::vector<OfficeArtBlock> blocks;
    // The ends of the containers entered, innermost last: a worklist, so a
    // deep nesting costs memory in step with the bytes, never stack.
    std::vector<size_t> ends { stream.size() };
    size_t at = 0;
    while (!ends.empty()) {
        if (ends.back() - at < 8) {
            at = ends.back();
            ends.pop_back();
            continue;
        }
        uint16_t word = LittleEndian::LoadU16(stream.data() + at);
        uint16_t type = LittleEndian::LoadU16(stream.data() + at + 2);
        uint32_t length = LittleEndian::LoadU32(stream.data() + at + 4);
        size_t body = at + 8;
        if (length > ends.back() - body) {
            at = ends.back();
            ends.pop_back();
            continue;
        }
        if (type == 0xF000 || type == 0xF002) {
            OfficeArtBlock block;
            block.kind = type == 0xF000 ? OfficeArtBlock::Kind::DrawingGroup : OfficeArtBlock::Kind::Drawing;
            block.source = streamName + ":" + std::to_string(at);
            block.bytes.assign(stream.begin() + static_cast<std::ptrdiff_t>(at),
                stream.begin() + static_cast<std::ptrdiff_t>(body + length));
            blocks.push_back(std::move(block));
            at = body + length;
        } else if ((word & 0xF) == 0xF) {
            ends.push_back(body + length);
            at = body;
        } else {
            at = body + length;
        }
    }
    return blocks;
}

} // namespace kelmo
