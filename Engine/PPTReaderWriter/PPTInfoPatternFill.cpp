// Pattern fills of a deck's shapes: the preset's 8 x 8 tile stored in the
// blip store as a one-bit DIB and named by fillBlip, the pattern kind, and
// the foreground and background colours beside it.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeBinary/OfficeArtSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Engine/PPTReaderWriter/PPTInfo.h"
#include "Engine/PPTReaderWriter/PPTPatternTiles.h"
#include "Platform/Foundation/Data.h"

#include <array>

namespace kelmo {

namespace {

// A tile's rows top down, the leftmost pixel the high bit; a shade (a
// per cent of pixels set, in an ordered dither) instead when percent is set.
struct PatternTileRows {
    std::array<uint8_t, 8> rows;
    uint8_t percent;
};

// By pattern type, the presets' names in sort order.
constexpr PatternTileRows kPatternTileRows[KelmoPattern::kPatternCount] = {
    { { 0x10, 0x10, 0x10, 0xFF, 0x10, 0x10, 0x10, 0x10 }, 0 }, // cross
    { { 0x88, 0x44, 0x22, 0x11, 0x00, 0x00, 0x00, 0x00 }, 0 }, // dashDnDiag
    { { 0xF0, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00 }, 0 }, // dashHorz
    { { 0x11, 0x22, 0x44, 0x88, 0x00, 0x00, 0x00, 0x00 }, 0 }, // dashUpDiag
    { { 0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08 }, 0 }, // dashVert
    { { 0x80, 0x40, 0x20, 0x10, 0x18, 0x24, 0x42, 0x81 }, 0 }, // diagBrick
    { { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 }, 0 }, // diagCross
    { { 0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01 }, 0 }, // divot
    { { 0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99 }, 0 }, // dkDnDiag
    { { 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00 }, 0 }, // dkHorz
    { { 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99 }, 0 }, // dkUpDiag
    { { 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC }, 0 }, // dkVert
    { { 0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01 }, 0 }, // dnDiag
    { { 0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00 }, 0 }, // dotDmnd
    { { 0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00 }, 0 }, // dotGrid
    { { 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, 0 }, // horz
    { { 0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08 }, 0 }, // horzBrick
    { { 0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F }, 0 }, // lgCheck
    { { 0x4C, 0x0C, 0xC0, 0xC8, 0x31, 0x30, 0x03, 0x23 }, 0 }, // lgConfetti
    { { 0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80 }, 0 }, // lgGrid
    { { 0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11 }, 0 }, // ltDnDiag
    { { 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00 }, 0 }, // ltHorz
    { { 0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88 }, 0 }, // ltUpDiag
    { { 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88 }, 0 }, // ltVert
    { { 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00 }, 0 }, // narHorz
    { { 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA }, 0 }, // narVert
    { { 0x80, 0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41 }, 0 }, // openDmnd
    { {}, 10 }, // pct10
    { {}, 20 }, // pct20
    { {}, 25 }, // pct25
    { {}, 30 }, // pct30
    { {}, 40 }, // pct40
    { {}, 5 }, // pct5
    { {}, 50 }, // pct50
    { {}, 60 }, // pct60
    { {}, 70 }, // pct70
    { {}, 75 }, // pct75
    { {}, 80 }, // pct80
    { {}, 90 }, // pct90
    { { 0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0 }, 0 }, // plaid
    { { 0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01 }, 0 }, // shingle
    { { 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33 }, 0 }, // smCheck
    { { 0x80, 0x10, 0x02, 0x40, 0x04, 0x20, 0x01, 0x08 }, 0 }, // smConfetti
    { { 0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88 }, 0 }, // smGrid
    { { 0x08, 0x1C, 0x3E, 0x7F, 0x3E, 0x1C, 0x08, 0x00 }, 0 }, // solidDmnd
    { { 0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8 }, 0 }, // sphere
    { { 0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99 }, 0 }, // trellis
    { { 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 }, 0 }, // upDiag
    { { 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80 }, 0 }, // vert
    { { 0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03 }, 0 }, // wave
    { { 0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83 }, 0 }, // wdDnDiag
    { { 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1 }, 0 }, // wdUpDiag
    { { 0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51 }, 0 }, // weave
    { { 0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18 }, 0 }, // zigZag
};

// The order a shade sets its pixels in: the first n of 64 make n/64.
constexpr uint8_t kShadeOrder[8][8] = {
    { 0, 32, 8, 40, 2, 34, 10, 42 },
    { 48, 16, 56, 24, 50, 18, 58, 26 },
    { 12, 44, 4, 36, 14, 46, 6, 38 },
    { 60, 28, 52, 20, 62, 30, 54, 22 },
    { 3, 35, 11, 43, 1, 33, 9, 41 },
    { 51, 19, 59, 27, 49, 17, 57, 25 },
    { 15, 47, 7, 39, 13, 45, 5, 37 },
    { 63, 31, 55, 23, 61, 29, 53, 21 },
};

std::array<uint8_t, 8> RowsOfPatternType(int type)
{
    const PatternTileRows& tile = kPatternTileRows[type];
    if (!tile.percent)
        return tile.rows;
    std::array<uint8_t, 8> rows {};
    const int set = tile.percent * 64 / 100;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (kShadeOrder[y][x] < set)
                rows[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
        }
    }
    return rows;
}

// The pattern kind and the property of its background colour.
constexpr uint32_t kPatternFillKind = 1;
constexpr uint16_t kPatternFillBackColor = 0x0183;

constexpr size_t kTileHeaderSize = 40, kTilePaletteSize = 8, kTileRowSize = 4;

uint32_t TileWord(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16
        | uint32_t(bytes[at + 3]) << 24;
}

uint16_t TileHalf(std::span<const uint8_t> bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void PutTileWord(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(word >> shift));
}

} // namespace

std::vector<uint8_t> PPTPatternTiles::TileOfPatternType(int type)
{
    if (type < 0 || type >= KelmoPattern::kPatternCount)
        return {};
    std::vector<uint8_t> out;
    out.reserve(kTileHeaderSize + kTilePaletteSize + 8 * kTileRowSize);
    // BITMAPINFOHEADER: 8 x 8, one plane, one bit, no compression, the
    // rows' 32 bytes, two colours.
    for (uint32_t word : { uint32_t(kTileHeaderSize), 8u, 8u })
        PutTileWord(out, word);
    out.insert(out.end(), { 1, 0, 1, 0 });
    for (uint32_t word : { 0u, uint32_t(8 * kTileRowSize), 0u, 0u, 2u, 0u })
        PutTileWord(out, word);
    // Black, then white.
    PutTileWord(out, 0x00000000);
    PutTileWord(out, 0x00FFFFFF);
    const std::array<uint8_t, 8> rows = RowsOfPatternType(type);
    for (size_t y = 8; y-- > 0;)
        out.insert(out.end(), { rows[y], 0, 0, 0 });
    return out;
}

int PPTPatternTiles::PatternTypeOfTile(std::span<const uint8_t> dib)
{
    if (dib.size() < kTileHeaderSize)
        return -1;
    const uint32_t headerSize = TileWord(dib, 0);
    const auto height = static_cast<int32_t>(TileWord(dib, 8));
    const uint32_t colors = TileWord(dib, 32);
    if (headerSize < kTileHeaderSize || headerSize > dib.size() || TileWord(dib, 4) != 8
        || (height != 8 && height != -8) || TileHalf(dib, 12) != 1 || TileHalf(dib, 14) != 1 || TileWord(dib, 16) != 0
        || colors > 2)
        return -1;
    const size_t palette = headerSize, bits = palette + kTilePaletteSize;
    if (dib.size() - headerSize < kTilePaletteSize + 8 * kTileRowSize)
        return -1;
    // A pixel whose palette colour is not black shows the foreground; a
    // palette of two blacks or two others is no two-colour tile.
    const bool firstLit = (TileWord(dib, palette) & 0x00FFFFFF) != 0;
    const bool secondLit = (TileWord(dib, palette + 4) & 0x00FFFFFF) != 0;
    if (firstLit == secondLit)
        return -1;
    std::array<uint8_t, 8> rows {};
    for (size_t y = 0; y < 8; ++y) {
        const uint8_t stored = dib[bits + y * kTileRowSize];
        rows[height > 0 ? 7 - y : y] = secondLit ? stored : static_cast<uint8_t>(~stored);
    }
    for (int type = 0; type < KelmoPattern::kPatternCount; ++type) {
        if (RowsOfPatternType(type) == rows)
            return type;
    }
    return -1;
}

bool PPTInfo::WritePatternTileFill(KelmoObjectBase& object, OfficeArtSpContainer& records, const KelmoPattern& pattern)
{
    // A picture pattern stores its picture; a preset its tile, one picture
    // the deck's shapes of that preset share.
    ImageAttributes1* tile = pattern.GetImage();
    const int type = pattern.GetPatternType();
    if (!tile && type >= 0 && type < KelmoPattern::kPatternCount) {
        if (m_pPatternTiles.empty())
            m_pPatternTiles.resize(KelmoPattern::kPatternCount);
        RefPtr<ImageAttributes1>& made = m_pPatternTiles[static_cast<size_t>(type)];
        if (!made) {
            const std::vector<uint8_t> bytes = PPTPatternTiles::TileOfPatternType(type);
            Ref<ImageAttributes1> picture = ImageAttributes1::Create();
            picture->SetData(Data::Create(std::span<const uint8_t>(bytes)).get());
            picture->m_type = ImageAttributes1::kImageDIB;
            made = std::move(picture);
        }
        tile = made.get();
    }
    if (!tile || !WritePictureFill(object, records, *tile))
        return false;
    OfficeBinaryHelper::SetShapePropertyValue(&records, OfficeBinaryHelper::kPropFillType, kPatternFillKind);
    OfficeBinaryHelper::SetShapePropertyValue(&records, OfficeBinaryHelper::kPropFillColor,
        OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(pattern.GetForegroundColor_()).ToDWORD());
    OfficeBinaryHelper::SetShapePropertyValue(&records, kPatternFillBackColor,
        OfficeBinaryHelper::SetOfficeArtCOLORREFFromColor(pattern.GetBackgroundColor_()).ToDWORD());
    return true;
}

} // namespace kelmo
