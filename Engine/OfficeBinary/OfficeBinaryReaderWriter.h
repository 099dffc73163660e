#pragma once

// Motion-path texts as the office formats store them ("M 0 0 L 0.25 0 E"):
// a move, line, cubic, close and end command language over fractions of the
// slide. The parser yields plain commands; the drawing path is built from
// them a level up, where the path class lives.

#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

class ImageAttributes1;
class OfficeArtBlip;

struct OfficeBinaryPathCommand {
    // 'M' move (x, y), 'L' line (x, y), 'C' cubic (two control points and
    // the end point), 'Z' close, 'E' end.
    char16_t kind;
    double v[6];
};

class OfficeBinaryReaderWriter final {
public:
    OfficeBinaryReaderWriter() = delete;

    // A text path is at most this many commands; the rest is not read, so a
    // path of a million numbers costs one pass and a bounded path.
    static constexpr uint32_t kMaxPathCommands = 1u << 16;

    // The commands of a path text, in order. A text that is empty or does
    // not begin with "M" or "m" gives none. Lower-case letters read as
    // upper-case; numbers carry an optional sign, decimal point and
    // exponent; numbers past a command's count, and letters the language
    // does not know with their numbers, are skipped; a command missing some
    // of its numbers is dropped; a number that is not finite reads as 0.
    static std::vector<OfficeBinaryPathCommand> ReadPathCommands(
        std::u16string_view text, uint32_t maxCommands = kMaxPathCommands);

    // The shape type (MSOSPT) of the model's drawing kind (3 line ... 51
    // the off-page connector); 0 for a kind with no shape type of its own
    // (the frame, the picture, the free form, groups).
    static int32_t MSOSPTFromShapeType(int32_t shapeType);
    // The image kind (ImageAttributes1's kinds) of a BLIP record type; a
    // CMYK JPEG (0xF02A) is a JPEG. kImageNone for any other type.
    static int32_t ImageTypeFromBlipType(uint16_t recType);
    // A BLIP's picture as an image of its kind holding its bytes, a
    // compressed metafile inflated to exactly its cbSize (the zlib stream's
    // output capped as an entry's of a package is). None for a BLIP of no
    // known kind, without bytes, or a metafile that does not inflate to
    // its size: never bytes of another size.
    static RefPtr<ImageAttributes1> ImageAttributesFromOABlip(const OfficeArtBlip& blip);
};

} // namespace kelmo
