/*
 * Locates the drawing data of a document and cuts it into blocks. ReadDggInfoLocation steps
 * through the FIB's counted parts to the pair that holds offset and length; SplitContent then
 * takes the bytes found there and walks them record by record.
 */
#include "Engine/DOC/DOCOfficeArtContent.h"

#include "Engine/Base/Streams/LittleEndian.h"

namespace kelmo {

namespace {

constexpr uint16_t kWordIdent = 0xA5EC;
// FibBase is 32 bytes; DggInfo is pair 50 of FibRgFcLcb97.
constexpr size_t kFibBaseLength = 32;
constexpr uint32_t kDggInfoPair = 50;

} // namespace

std::optional<DOCOfficeArtContent::DggInfoLocation> DOCOfficeArtContent::ReadDggInfoLocation(
    std::span<const uint8_t> word)
{
    using LittleEndian::LoadU16;
    using LittleEndian::LoadU32;
    if (word.size() < kFibBaseLength + 2 || LoadU16(word.data()) != kWordIdent)
        return std::nullopt;
    DggInfoLocation location;
    uint16_t flags = LoadU16(word.data() + 0x0A);
    location.fEncrypted = flags & 0x0100;
    location.fWhichTblStm = flags & 0x0200;
    size_t at = kFibBaseLength;
    uint16_t csw = LoadU16(word.data() + at);
    // The FIB parts vary in length, each behind its own count, so they are stepped over by count.
    // With csw 14 and cslw 22, at goes from 32 to 62 to 152, and the pairs begin at 154.
    at += 2 + size_t { csw } * 2;
    if (word.size() < at + 2)
        return std::nullopt;
    uint16_t cslw = LoadU16(word.data() + at);
    at += 2 + size_t { cslw } * 4;
    if (word.size() < at + 2)
        return std::nullopt;
    uint16_t cbRgFcLcb = LoadU16(word.data() + at);
    at += 2;
    size_t pair = at + size_t { kDggInfoPair } * 8;
    // Pairs count from 0, so pair 50 needs a count of at least 51.
    if (cbRgFcLcb <= kDggInfoPair || word.size() < pair + 8)
        return std::nullopt;
    location.fcDggInfo = LoadU32(word.data() + pair);
    location.lcbDggInfo = LoadU32(word.data() + pair + 4);
    return location;
}

std::vector<OfficeArtBlock> DOCOfficeArtContent::SplitContent(
    std::span<const uint8_t> content, const std::string& streamName, uint64_t fc, std::vector<uint8_t>* dgglbls)
{
    std::vector<OfficeArtBlock> blocks;
    size_t at = 0;
    bool first = true;
    while (at < content.size()) {
        size_t start = at;
        // The label byte is not part of the block's bytes, but start still points at it, so source
        // names the label's offset.
        if (!first) {
            if (dgglbls)
                dgglbls->push_back(content[at]);
            ++at;
        }
        // A label that is the very last byte leaves length 0 and yields an empty drawing block.
        size_t length = content.size() - at;
        if (length >= 8) {
            // The length field leaves out the 8-byte header: a field of 24 makes a record of 32.
            // The sum is made in 64 bits so that a field near UINT32_MAX cannot wrap. A record
            // that overruns the content leaves length at the rest, which ends the loop.
            uint64_t record = 8 + uint64_t { LittleEndian::LoadU32(content.data() + at + 4) };
            if (record <= length)
                length = static_cast<size_t>(record);
        }
        OfficeArtBlock block;
        block.kind = first ? OfficeArtBlock::Kind::DrawingGroup : OfficeArtBlock::Kind::Drawing;
        block.source = streamName + ":" + std::to_string(fc + start);
        block.bytes.assign(content.begin() + static_cast<std::ptrdiff_t>(at),
            content.begin() + static_cast<std::ptrdiff_t>(at + length));
        blocks.push_back(std::move(block));
        at += length;
        first = false;
    }
    return blocks;
}

} // namespace kelmo
