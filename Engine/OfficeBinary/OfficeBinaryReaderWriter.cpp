#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Zip/PlatformZipHelper.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"

#include <charconv>
#include <cmath>

namespace kelmo {

namespace {

bool IsPathNumberUnit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
}

int PathCommandArity(char16_t kind)
{
    switch (kind) {
    case u'M':
    case u'L':
        return 2;
    case u'C':
        return 6;
    case u'Z':
    case u'E':
        return 0;
    default:
        return -1;
    }
}

char16_t UpperPathLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

std::vector<OfficeBinaryPathCommand> OfficeBinaryReaderWriter::ReadPathCommands(
    std::u16string_view text, uint32_t maxCommands)
{
    std::vector<OfficeBinaryPathCommand> commands;
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    if (i >= text.size() || UpperPathLetter(text[i]) != u'M')
        return commands;

    OfficeBinaryPathCommand current {};
    int arity = -1; // -1: no command open (or one being skipped)
    int have = 0;
    auto finish = [&]() {
        if (arity >= 0 && have == arity && commands.size() < maxCommands)
            commands.push_back(current);
        arity = -1;
    };
    // One pass; every step moves i forward.
    while (i < text.size() && commands.size() < maxCommands) {
        const char16_t c = text[i];
        // 'e'/'E' inside a number is its exponent; as a word of its own it
        // is the end command.
        const bool numberStart = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+';
        if (numberStart) {
            size_t end = i;
            char units[64];
            size_t length = 0;
            while (end < text.size() && IsPathNumberUnit(text[end])) {
                if (length < sizeof units)
                    units[length++] = static_cast<char>(text[end]);
                ++end;
            }
            double value = 0;
            const char* first = units;
            if (length && units[0] == '+')
                ++first;
            std::from_chars(first, units + length, value);
            if (!std::isfinite(value))
                value = 0;
            if (arity > 0 && have < arity) {
                current.v[have++] = value;
                if (have == arity)
                    finish();
            }
            i = end;
            continue;
        }
        const char16_t letter = UpperPathLetter(c);
        if (letter >= u'A' && letter <= u'Z') {
            if (arity >= 0 && have != arity)
                arity = -1; // dropped: numbers missing
            current = OfficeBinaryPathCommand {};
            current.kind = letter;
            arity = PathCommandArity(letter);
            have = 0;
            if (arity == 0)
                finish();
        }
        ++i;
    }
    return commands;
}

int32_t OfficeBinaryReaderWriter::ImageTypeFromBlipType(uint16_t recType)
{
    switch (recType) {
    case 0xF01A:
        return ImageAttributes1::kImageEMF;
    case 0xF01B:
        return ImageAttributes1::kImageWMF;
    case 0xF01C:
        return ImageAttributes1::kImagePICT;
    case 0xF01D:
    case 0xF02A:
        return ImageAttributes1::kImageJPEG;
    case 0xF01E:
        return ImageAttributes1::kImagePNG;
    case 0xF01F:
        return ImageAttributes1::kImageDIB;
    case 0xF029:
        return ImageAttributes1::kImageTIFF;
    default:
        return ImageAttributes1::kImageNone;
    }
}

namespace {

constexpr uint16_t kPICTBlipType = 0xF01C;

} // namespace

RefPtr<ImageAttributes1> OfficeBinaryReaderWriter::ImageAttributesFromOABlip(const OfficeArtBlip& blip)
{
    const int32_t type = ImageTypeFromBlipType(blip.rh.recType);
    if (type == ImageAttributes1::kImageNone || !blip.m_pData)
        return nullptr;
    RefPtr<Data> bytes = blip.m_pData;
    std::span<const uint8_t> stored = blip.m_pData->Span();
    uint32_t cbSize = 0;
    bool compressed = blip.metafileHeader && blip.metafileHeader->compression == 0;
    if (compressed)
        cbSize = blip.metafileHeader->cbSize;
    // A PICT's record keeps the first byte of its metafile header as a
    // tag: the picture is what follows the header, inflated as a
    // metafile's when compressed.
    if (blip.rh.recType == kPICTBlipType) {
        if (stored.size() + 1 < OfficeArtMetafileHeader::kLength)
            return nullptr;
        const size_t at = OfficeArtMetafileHeader::kLength - 1;
        cbSize = static_cast<uint32_t>(blip.tag) | (static_cast<uint32_t>(stored[0]) << 8)
            | (static_cast<uint32_t>(stored[1]) << 16) | (static_cast<uint32_t>(stored[2]) << 24);
        compressed = stored[at - 2] == 0;
        stored = stored.subspan(at);
        if (!compressed)
            bytes = Data::Create(stored);
    }
    if (compressed) {
        // A zlib stream: its two-byte header checked and skipped (the
        // Adler-32 after the data is not needed to inflate it).
        if (stored.size() < 2 || (stored[0] & 0x0F) != 8 || ((stored[0] << 8) | stored[1]) % 31 != 0
            || (stored[1] & 0x20))
            return nullptr;
        bytes = PlatformZipHelper::Inflate(cbSize, stored, 2, static_cast<uint32_t>(stored.size() - 2));
        if (!bytes)
            return nullptr;
    }
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    image->m_type = type;
    image->SetData(bytes.get());
    return RefPtr<ImageAttributes1>(std::move(image));
}

int32_t OfficeBinaryReaderWriter::MSOSPTFromShapeType(int32_t shapeType)
{
    // By the model's kind from 3: line, the bent and curved connectors,
    // ellipse, triangle, rectangle, parallelogram, (picture), diamond,
    // pentagon, hexagon, octagon, (free form), then the arrows, callouts,
    // symbols and flowchart shapes in the model's order.
    static constexpr uint16_t kTypes[]
        = { 20, 34, 38, 3, 5, 1, 7, 0, 4, 56, 9, 10, 0, 13, 68, 69, 103, 102, 55, 77, 94, 79, 63, 73, 183, 23, 11, 66,
              67, 70, 91, 93, 101, 110, 112, 114, 115, 117, 118, 122, 132, 134, 135, 111, 121, 130, 131, 109, 177 };
    static_assert(std::size(kTypes) == 49);
    if (shapeType < 3 || shapeType >= 3 + static_cast<int>(std::size(kTypes)))
        return 0;
    return kTypes[shapeType - 3];
}

} // namespace kelmo
