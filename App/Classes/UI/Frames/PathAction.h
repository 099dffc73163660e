#pragma once

// The painter of a drawing object's paths. A frame adds a path to a
// context and asks the painter to fill it with the object's fill (solid,
// picture, gradient, pattern; with the light and dark shades of preset
// sub-paths) or to stroke it with its line (width, colour, dash, a
// gradient line's pattern). A running slide animation's colours take over
// through the animated view.
//
// A painter is made fresh for each drawing; every field starts as zero,
// false or none, so a painter whose scaleFactor is not set strokes nothing.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/UIImage.h"

#include <cstdint>

namespace kelmo {

class AnimatableFrameView;
class GraphicsContext;
class KelmoAdjustPictureStyle;
class KelmoFillStyle;
class KelmoLineStyle;
class KelmoPath;
class KelmoPattern;
class UIImage;

class PathAction final : public Object {
public:
    static Ref<PathAction> object() { return adoptRef(new PathAction()); }

    // Each path by itself (its own fill mode and outline flag), or all
    // collected paths at once.
    bool m_bSubActionMode = false;
    bool m_bFilling = false;
    bool isExternalDisplay = false;
    // View units of one text point: line widths and dashes scale by it.
    float scaleFactor = 0;
    KelmoLineStyle* m_pLineStyle = nullptr;
    KelmoFillStyle* m_pFillStyle = nullptr;
    KelmoAdjustPictureStyle* m_pAdjustPictureStyle = nullptr;
    // A picture fill's image already decoded and adjusted (a slide
    // background's, from its cache): drawn as it is, in place of decoding
    // the fill's bytes.
    RefPtr<UIImage> m_pFillImage;
    double retinaScaleFactor = 0;
    double gradientRectScalingFactor = 0;
    AnimatableFrameView* animatedView = nullptr;
    // The rectangle the fill is laid out in.
    GraphicsRect m_rect;

    void initWithFillStyle(KelmoFillStyle* fillStyle, KelmoLineStyle* lineStyle, bool subActionMode, GraphicsRect rect);

    // Paints the context's current path, built just before from path (none
    // when all collected paths are painted at once).
    void performActionWithPath(const KelmoPath* path, GraphicsContext& context);
    void FillWithFillStyle(GraphicsContext& context, const KelmoFillStyle* fillStyle, GraphicsRect rect, double shade);
    // A picture fill stretched (its stretch and source rectangles), or
    // repeated at its own size from its aligned corner.
    void drawPictureStretched(
        const UIImage& image, const KelmoFillStyle& fill, GraphicsRect rect, GraphicsContext& context) const;
    void drawPictureTiles(
        const UIImage& image, const KelmoFillStyle& fill, GraphicsRect rect, GraphicsContext& context) const;
    void StrokeWithLineStyle(const KelmoLineStyle* lineStyle, GraphicsRect rect, GraphicsContext& context);
    void SetLineDashFromLineStyle(GraphicsContext& context, const KelmoLineStyle* lineStyle) const;

    // Colours of a fill and a line.
    static GraphicsColor CGColorFromFillStyle(const KelmoFillStyle* fillStyle, double shade);
    static GraphicsColor CGColorFromStrokeStyle(const KelmoLineStyle* lineStyle);
    static GraphicsColor GetFillColorWithAlpha(const KelmoFillStyle* fillStyle);
    // A negative shade darkens towards black in proportion, a positive one
    // lightens towards white; the result stays in 0..1.
    static double applyShade(double shade, double component);
    static GraphicsColor applyShadeAdjustToColor(const GraphicsColor& color, double shade);
    static double shadeAdjustFromFillType(int fillMode);

    // The tile of a preset pattern type; "1.png" for any type outside 0..53.
    static const char* ImageNameFromPatternType(int type);
    // The decoded 8 x 8 tile of that name (its alpha is its coverage).
    static RefPtr<GraphicsImage> PatternTileImage(const char* name);
    // Paints one cell of the pattern into the context (pattern space).
    static void MyPattern(const KelmoPattern* pattern, GraphicsContext& context);

private:
    PathAction() = default;
};

} // namespace kelmo
