/*
 * Turns a shading into paint, either as fills on a context or as one blended colour. The shading
 * type number indexes two parallel tables, one with the tile's file name and one with the
 * foreground's share; types 0, 5 and 30 have no tile. A patterned fill lays down the background
 * and then a repeating pattern whose cell callback draws the tile as a mask. Decoded tiles stay in
 * a process-wide cache behind a mutex, so a callback asking for its tile again costs a lookup.
 */
#include "App/Classes/PageLayout/BackgroundShadingHelper.h"

#include "App/Classes/PageLayout/CharacterStyleHelper.h"
#include "Engine/Base/Drawing/KelmoColor.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Platform/Foundation/EmbeddedResources.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>

namespace kelmo {

namespace {

// The foreground's share of each pattern, by the shading type's number
// (clear 0, the pctN kinds, solid 30); the hatched kinds count as their
// tiles' coverage.
double ForegroundShare(int32_t type)
{
    // Same order as kNames in ImageNameFromShadingType, so a new type needs an entry in both. The
    // order is not by percentage: 5 percent stands at 16, between 45 and 50.
    static const double kShares[DocumentShading::kMaxShadingType + 1] = { 0, 0.75, 0.5, 0.75, 0.5, 0, 0.10, 0.125, 0.15,
        0.20, 0.25, 0.30, 0.35, 0.375, 0.40, 0.45, 0.05, 0.50, 0.55, 0.60, 0.625, 0.65, 0.70, 0.75, 0.80, 0.85, 0.875,
        0.90, 0.95, 0.5, 1, 0.375, 0.25, 0.4375, 0.25, 0.25, 0.25, 0.5 };
    return type >= 0 && type <= DocumentShading::kMaxShadingType ? kShares[type] : 0;
}

GraphicsColor PaintOf(uint32_t value)
{
    return CharacterStyleHelper::ColorFromRGBA(value);
}

// Tests the alpha byte alone. foregroundOf and backgroundOf force it to 255 for real colours, so
// from them a zero means kNoColor.
bool Paints(uint32_t value)
{
    return (value & 0xFF) != 0;
}

} // namespace

const char* ImageNameFromShadingType(int32_t type)
{
    static const char* const kNames[DocumentShading::kMaxShadingType + 1]
        = { nullptr, "diagCross.png", "diagStripe.png", "horzCross.png", "horzStripe.png", nullptr, "pct10.png",
              "pct12.png", "pct15.png", "pct20.png", "pct25.png", "pct30.png", "pct35.png", "pct37.png", "pct40.png",
              "pct45.png", "pct5.png", "pct50.png", "pct55.png", "pct60.png", "pct62.png", "pct65.png", "pct70.png",
              "pct75.png", "pct80.png", "pct85.png", "pct87.png", "pct90.png", "pct95.png", "reverseDiagStripe.png",
              nullptr, "thinDiagCross.png", "thinDiagStripe.png", "thinHorzCross.png", "thinHorzStripe.png",
              "thinReverseDiagStripe.png", "thinVertStripe.png", "vertStripe.png" };
    return type >= 0 && type <= DocumentShading::kMaxShadingType ? kNames[type] : nullptr;
}

// The lock is held through the search and the decoding, so two threads asking for one type cannot
// both decode it.
RefPtr<GraphicsImage> ShadingTileImage(int32_t type)
{
    const char* name = ImageNameFromShadingType(type);
    if (!name)
        return nullptr;
    static std::mutex lock;
    static std::map<int32_t, RefPtr<GraphicsImage>> tiles;
    std::lock_guard<std::mutex> hold(lock);
    auto found = tiles.find(type);
    if (found != tiles.end())
        return found->second;
    const std::string path = std::string("shadings/") + name;
    RefPtr<GraphicsImage> image;
    for (const EmbeddedResource* r = EmbeddedResources(); r->name; ++r)
        if (path == r->name)
            image = ImageDecoder::DecodeImage({ reinterpret_cast<const uint8_t*>(r->data), r->size });
    // A null result is stored too, so a type whose resource is absent does not scan the resources
    // again.
    tiles[type] = image;
    return image;
}

uint32_t BackgroundShadingHelper::foregroundOf(const DocumentShading& shading)
{
    const KelmoColor* fore = shading.GetForegroundColor();
    if (!fore)
        return kNoColor;
    // An automatic foreground is black, as word processors draw it.
    return fore->GetIsAuto() ? 0x000000FF : fore->GetColor_() | 0xFF;
}

uint32_t BackgroundShadingHelper::backgroundOf(const DocumentShading& shading)
{
    const KelmoColor* back = shading.GetBackgroundColor();
    if (!back || back->GetIsAuto())
        return kNoColor;
    // Alpha is forced to 255 whatever the colour holds: 0x33669900 becomes 0x336699FF and still
    // counts as paint.
    return back->GetColor_() | 0xFF;
}

std::optional<GraphicsColor> BackgroundShadingHelper::colorOfShading(const DocumentShading* shading)
{
    if (!shading)
        return std::nullopt;
    const int32_t type = shading->GetShadingType();
    const double share = ForegroundShare(type);
    const uint32_t back = backgroundOf(*shading);
    const uint32_t fore = foregroundOf(*shading);
    const bool hasBack = Paints(back);
    if ((share == 0 || !Paints(fore)) && !hasBack)
        return std::nullopt;
    // With no background the pattern blends over white. Type 10 has share 0.25, so black on no
    // background gives 1 + (0 - 1) * 0.25 = 0.75 in each channel. With no foreground f equals b,
    // and the result is the plain background.
    const GraphicsColor b = hasBack ? PaintOf(back) : GraphicsColor { 1, 1, 1, 1 };
    const GraphicsColor f = Paints(fore) ? PaintOf(fore) : b;
    return GraphicsColor { b.red + (f.red - b.red) * share, b.green + (f.green - b.green) * share,
        b.blue + (f.blue - b.blue) * share, 1 };
}

void BackgroundShadingHelper::MyShading(const DocumentShading* shading, GraphicsContext& context)
{
    if (!shading)
        return;
    RefPtr<GraphicsImage> tile = ShadingTileImage(shading->GetShadingType());
    if (!tile)
        return;
    const uint32_t fore = foregroundOf(*shading);
    if (!Paints(fore))
        return;
    context.SaveState();
    // Each tile pixel a sharp square at any zoom.
    context.SetInterpolationQuality(GraphicsContext::kInterpolationNone);
    // The tile's first row at the top of the cell.
    context.TranslateCTM(0, kTileSide);
    context.ScaleCTM(1, -1);
    context.ClipToMask({ 0, 0, kTileSide, kTileSide }, *tile);
    // The flip was for the mask alone. Undoing it in reverse order keeps the clip and gives the
    // fill the cell's own axes back.
    context.ScaleCTM(1, -1);
    context.TranslateCTM(0, -kTileSide);
    context.SetFillColor(PaintOf(fore));
    context.FillRect({ 0, 0, kTileSide, kTileSide });
    context.RestoreState();
}

void BackgroundShadingHelper::fillBackgroundShadingRectUsingContext(
    const DocumentShading* shading, const GraphicsRect& rect, GraphicsContext& context)
{
    if (!shading)
        return;
    // The negated comparisons catch NaN as well as zero and negative sizes; the finite tests catch
    // infinite ones.
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !(rect.width > 0) || !(rect.height > 0)
        || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return;
    const int32_t type = shading->GetShadingType();
    const uint32_t back = backgroundOf(*shading);
    const uint32_t fore = foregroundOf(*shading);
    auto fill = [&](uint32_t value) {
        if (!Paints(value))
            return;
        context.SetFillColor(PaintOf(value));
        context.FillRect(rect);
    };
    context.SaveState();
    if (type == 0) {
        fill(back);
    } else if (type == 30) {
        fill(fore);
    } else if (type != 5) {
        fill(back);
        // Without a tile the background just painted is the whole result, which also covers types
        // outside the table.
        if (ShadingTileImage(type) && Paints(fore)) {
            // Cells of 8 points from the rectangle's origin in the present
            // user space; each cell draws the tile.
            const GraphicsTransform anchor
                = GraphicsTransform::Concat(GraphicsTransform::Translation(rect.x, rect.y), context.GetUserCTM());
            // The pattern keeps the callback, so the callback holds its own reference and the
            // shading cannot go away before a cell is drawn. The cast is there because Ref is
            // taken on the non-const type; MyShading reads it as const again.
            Ref<DocumentShading> held(const_cast<DocumentShading&>(*shading));
            RefPtr<GraphicsPattern> pattern = GraphicsPattern::Create({ 0, 0, kTileSide, kTileSide }, anchor, kTileSide,
                kTileSide, [held](GraphicsContext& cell) { MyShading(held.get(), cell); });
            if (pattern) {
                context.SetFillPattern(pattern);
                context.FillRect(rect);
            }
        }
    }
    context.RestoreState();
}

} // namespace kelmo
