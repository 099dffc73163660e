#include "Engine/XLS/XLSOfficeArtRecords.h"

#include "Engine/Base/Streams/LittleEndian.h"

#include <algorithm>

namespace kelmo {

namespace {

struct Joined {
    OfficeArtBlock::Kind kind;
    size_t firstRecord;
    std::vector<uint8_t> bytes;
};

// Cuts joined bytes into their top-level OfficeArt records; a tail that is
// not a whole record is given as one block, for the reader to refuse.
void Emit(Joined& joined, const std::string& streamName, std::vector<OfficeArtBlock>& blocks)
{
    const std::vector<uint8_t>& bytes = joined.bytes;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t length = bytes.size() - at;
        if (length >= 8) {
            uint64_t record = 8 + uint64_t { LittleEndian::LoadU32(bytes.data() + at + 4) };
            if (record <= length)
                length = static_cast<size_t>(record);
        }
        OfficeArtBlock block;
        block.kind = joined.kind;
        block.source
            = streamName + ":" + std::to_string(joined.firstRecord) + (at ? "+" + std::to_string(at) : std::string());
        block.bytes.assign(
            bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        blocks.push_back(std::move(block));
        at += length;
    }
    joined.bytes.clear();
}

} // namespace

std::vector<OfficeArtBlock> XLSOfficeArtRecords::FindDrawings(
    std::span<const uint8_t> stream, const std::string& streamName)
{
    std::vector<OfficeArtBlock> blocks;
    Joined group { OfficeArtBlock::Kind::DrawingGroup, 0, {} };
    // One drawing per open substream (an embedded chart's nests in its
    // sheet's), emitted at its EOF.
    std::vector<Joined> drawings;
    bool continues = false; // the last record was drawing bytes
    Joined* continuing = nullptr;
    // Continue records a TXO owns: its text (a flag byte, then characters
    // of 1 or 2 bytes) and then its formatting runs. Continue records after
    // those carry the sheet's drawing on, as Excel writes them.
    uint32_t textOwed = 0;
    uint32_t runsOwed = 0;
    size_t at = 0;
    while (stream.size() - at >= 4) {
        uint16_t type = LittleEndian::LoadU16(stream.data() + at);
        uint16_t length = LittleEndian::LoadU16(stream.data() + at + 2);
        size_t body = at + 4;
        if (length > stream.size() - body)
            break;
        std::span<const uint8_t> bytes = stream.subspan(body, length);
        if (type == kContinue && (textOwed || runsOwed)) {
            if (textOwed && !bytes.empty()) {
                uint32_t width = (bytes[0] & 1) ? 2 : 1;
                uint32_t chars = static_cast<uint32_t>((bytes.size() - 1) / width);
                textOwed -= std::min(textOwed, chars);
            } else {
                runsOwed -= std::min<uint32_t>(runsOwed, static_cast<uint32_t>(bytes.size()));
            }
            continues = !textOwed && !runsOwed && !drawings.empty();
            continuing = continues ? &drawings.back() : nullptr;
        } else if (type == kBOF) {
            drawings.push_back({ OfficeArtBlock::Kind::Drawing, at, {} });
            continues = false;
        } else if (type == kEOF) {
            if (!drawings.empty()) {
                Emit(drawings.back(), streamName, blocks);
                drawings.pop_back();
            }
            // A sheet's drawing goes on after an embedded chart's substream.
            continues = !drawings.empty() && !drawings.back().bytes.empty();
            continuing = continues ? &drawings.back() : nullptr;
        } else if (type == kMsoDrawingGroup) {
            if (group.bytes.empty())
                group.firstRecord = at;
            group.bytes.insert(group.bytes.end(), bytes.begin(), bytes.end());
            continuing = &group;
            continues = true;
        } else if (type == kMsoDrawing && !drawings.empty()) {
            Joined& drawing = drawings.back();
            if (drawing.bytes.empty())
                drawing.firstRecord = at;
            drawing.bytes.insert(drawing.bytes.end(), bytes.begin(), bytes.end());
            continuing = &drawing;
            continues = true;
        } else if (type == kContinue && continues && continuing) {
            continuing->bytes.insert(continuing->bytes.end(), bytes.begin(), bytes.end());
        } else {
            // After an OBJ, Continue records carry the drawing on.
            continues = type == kObj && !drawings.empty() && !drawings.back().bytes.empty();
            continuing = continues ? &drawings.back() : nullptr;
            if (type == kTxo && bytes.size() >= 14) {
                textOwed = LittleEndian::LoadU16(bytes.data() + 10);
                runsOwed = textOwed ? LittleEndian::LoadU16(bytes.data() + 12) : 0;
                continues = !textOwed && !runsOwed && !drawings.empty() && !drawings.back().bytes.empty();
                continuing = continues ? &drawings.back() : nullptr;
            }
        }
        at = body + length;
    }
    for (Joined& drawing : drawings)
        Emit(drawing, streamName, blocks);
    // The drawing group comes first, as the globals hold it.
    std::vector<OfficeArtBlock> ordered;
    Emit(group, streamName, ordered);
    ordered.insert(ordered.end(), std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()));
    return ordered;
}

} // namespace kelmo
