/*
 * Copies drawing trees out of raw stream bytes in two passes. The first walks the records from
 * offset 0; the second walks each record named by the persist directories, which are reached by
 * following the edit chain from the current user bytes. Both passes share one list of offsets
 * already taken, so a drawing reached twice yields one block.
 */
#include "Engine/PPT/PPTOfficeArtWalk.h"

#include "Engine/Base/Streams/LittleEndian.h"

#include <algorithm>

namespace kelmo {

void PPTOfficeArtWalk::Walk(std::span<const uint8_t> stream, size_t at, size_t end, const std::string& streamName,
    std::vector<OfficeArtBlock>& blocks, std::vector<size_t>& found)
{
    // The ends of the containers entered, innermost last: a worklist, so a
    // deep nesting costs memory in step with the bytes, never stack.
    std::vector<size_t> ends { end };
    while (!ends.empty()) {
        // A header needs 8 bytes, so a shorter tail is skipped. The position never passes the
        // innermost end, which keeps this unsigned subtraction from wrapping.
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
            if (std::find(found.begin(), found.end(), at) == found.end()) {
                found.push_back(at);
                OfficeArtBlock block;
                block.kind = type == 0xF000 ? OfficeArtBlock::Kind::DrawingGroup : OfficeArtBlock::Kind::Drawing;
                block.source = streamName + ":" + std::to_string(at);
                block.bytes.assign(stream.begin() + static_cast<std::ptrdiff_t>(at),
                    stream.begin() + static_cast<std::ptrdiff_t>(body + length));
                blocks.push_back(std::move(block));
            }
            at = body + length;
        } else if ((word & 0xF) == 0xF) {
            // A container at 0 with length 24 in a 100-byte stream pushes 32. Once the walk
            // reaches 32 that end is popped, and reading goes on at 32 under the end 100.
            ends.push_back(body + length);
            at = body;
        } else {
            at = body + length;
        }
    }
}

std::vector<size_t> PPTOfficeArtWalk::PersistOffsets(std::span<const uint8_t> stream, std::span<const uint8_t> user)
{
    using LittleEndian::LoadU16;
    using LittleEndian::LoadU32;
    std::vector<size_t> offsets;
    // CurrentUserAtom: its header, size, headerToken, offsetToCurrentEdit.
    if (user.size() < 20)
        return offsets;
    std::vector<size_t> edits;
    size_t edit = LoadU32(user.data() + 16);
    // Each edit names the one before it; a chain that loops stops.
    while (edit && edit <= stream.size() && stream.size() - edit >= 28
        && std::find(edits.begin(), edits.end(), edit) == edits.end()) {
        edits.push_back(edit);
        size_t directory = LoadU32(stream.data() + edit + 20);
        if (directory <= stream.size() && stream.size() - directory >= 8
            && LoadU16(stream.data() + directory + 2) == 0x1772) {
            // A directory length that runs past the stream is cut to the bytes present, so the
            // entries before the cut still count.
            size_t end = directory + 8
                + std::min<size_t>(LoadU32(stream.data() + directory + 4), stream.size() - directory - 8);
            size_t at = directory + 8;
            while (end - at >= 4) {
                // The top 12 bits hold the number of offsets that follow: 0x00300001 gives 3.
                uint32_t count = LoadU32(stream.data() + at) >> 20;
                at += 4;
                for (uint32_t i = 0; i < count && end - at >= 4; ++i, at += 4)
                    offsets.push_back(LoadU32(stream.data() + at));
            }
        }
        edit = LoadU32(stream.data() + edit + 16);
    }
    return offsets;
}

std::vector<OfficeArtBlock> PPTOfficeArtWalk::FindDrawings(
    std::span<const uint8_t> stream, const std::string& streamName, std::span<const uint8_t> currentUser)
{
    std::vector<OfficeArtBlock> blocks;
    std::vector<size_t> found;
    Walk(stream, 0, stream.size(), streamName, blocks, found);
    for (size_t offset : PersistOffsets(stream, currentUser)) {
        if (offset >= stream.size() || stream.size() - offset < 8)
            continue;
        // One persisted record, walked on its own.
        uint64_t end = offset + 8 + uint64_t { LittleEndian::LoadU32(stream.data() + offset + 4) };
        if (end <= stream.size())
            Walk(stream, offset, static_cast<size_t>(end), streamName, blocks, found);
    }
    return blocks;
}

} // namespace kelmo
