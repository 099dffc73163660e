#pragma once

// Paints a paragraph's or a cell's shading into a rectangle: clear fills
// with the background colour, solid with the foreground, nil paints
// nothing, and every other pattern paints the background and then its
// 8 x 8 tile (resources/shadings/NAME.png) as a mask in the foreground
// colour, repeated every 8 points from the rectangle's origin. A missing
// colour is no paint (an automatic background too; an automatic
// foreground is black). A type with no tile paints the background only;
// a rectangle that is empty or not finite paints nothing.

#include "Platform/Graphics/GraphicsContext.h"

#include <optional>

namespace kelmo {

class DocumentShading;

class BackgroundShadingHelper final {
public:
    static constexpr double kTileSide = 8;
    // The colour that stands for no colour: white with alpha 0.
    static constexpr uint32_t kNoColor = 0xFFFFFF00;

    // The blend a pattern shows from afar (its share of the foreground
    // over the background), none when it shows nothing: for summaries and
    // peers that blend patterns.
    static std::optional<GraphicsColor> colorOfShading(const DocumentShading* shading);
    static void fillBackgroundShadingRectUsingContext(
        const DocumentShading* shading, const GraphicsRect& rect, GraphicsContext& context);
    // The foreground and background values painted (0xRRGGBBAA).
    static uint32_t foregroundOf(const DocumentShading& shading);
    static uint32_t backgroundOf(const DocumentShading& shading);
    // One cell of the pattern: the tile as a mask in the foreground colour.
    static void MyShading(const DocumentShading* shading, GraphicsContext& context);
};

// The tile's file name of a shading type, none for clear, nil, solid and
// any type outside the table.
const char* ImageNameFromShadingType(int32_t type);
// The tile as decoded from the app's resources (cached), none when absent.
RefPtr<GraphicsImage> ShadingTileImage(int32_t type);

} // namespace kelmo
