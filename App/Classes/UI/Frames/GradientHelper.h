#pragma once

// The painter of the engine's gradient fills: linear, radial, rectangular
// and path ("shape", a smaller radial) kinds laid out over a rectangle, for
// shapes (the context's current path), spreadsheet cells (a rectangle) and
// gradient lines and text (a pattern holding the rendered gradient).
//
// Angles here are whole degrees 0..359 counted from +x towards the top of
// the screen. Invalid input paints nothing: a rect with a side of 0 or not
// finite, an engine angle outside -360..360, a gradient without stops.

#include "Platform/Graphics/GraphicsPattern.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kelmo {

class GraphicsContext;
class KelmoGradient;

class GradientHelper {
public:
    struct Stop {
        uint32_t color; // 0xRRGGBBAA
        double location;
        bool operator==(const Stop&) const = default;
    };
    // What a gradient paints text with over one rectangle: its kind, focus,
    // angle (on the rectangle's diagonal where it scales) and stops.
    struct TextFill {
        int style = 0;
        int direction = 0;
        int angle = 0;
        std::vector<Stop> stops;
        bool operator==(const TextFill&) const = default;
    };

    static void drawShapeGradient(
        GraphicsContext& context, const KelmoGradient* gradient, GraphicsRect rect, double shade);
    // As drawShapeGradient over a rectangle (a slide's background): a
    // gradient along the shape's outline is the rectangle's path gradient.
    static void drawRectangleGradient(
        GraphicsContext& context, const KelmoGradient* gradient, GraphicsRect rect, double shade);
    static void drawCellGradient(
        GraphicsContext& context, const KelmoGradient* gradient, GraphicsRect rect, double shade);
    // The gradient rendered over gradientRect as a pattern to stroke or
    // paint text with; null (paint black) when it cannot be made.
    static RefPtr<GraphicsPattern> gradientColorWithGradient(const KelmoGradient* gradient, GraphicsRect gradientRect,
        GraphicsSize frameSize, double verticalScaleFactor, double horizontalScaleFactor);
    // The text fill of a gradient over gradientRect; none when it cannot be
    // painted (no stops, an invalid angle or rectangle).
    static std::optional<TextFill> textFillOf(const KelmoGradient* gradient, GraphicsRect gradientRect);
    // The fill as a pattern anchored in the default user space (page units
    // times the scale factors), its cell the rectangle grown by margin on
    // every side and painted straight at the device's scale when first
    // used: ink just outside the line's box takes the nearer end's colour.
    // Null when the sizes are not positive and finite.
    static RefPtr<GraphicsPattern> textFillPattern(const TextFill& fill, GraphicsRect gradientRect, double margin,
        double verticalScaleFactor, double horizontalScaleFactor);
    // Paints one kind into rect within the context's clip.
    static void drawGradientInner(GraphicsContext& context, int style, int direction, int angle,
        const std::vector<Stop>& colors, GraphicsRect rect, double shade);

    // The slanted angle turned onto the rectangle's diagonal in its quadrant.
    static int getActualAngleInDegree(int angle, GraphicsRect rect);
    static int fixDirection(int direction);
    static bool isAngleValid(double angle);
    static double imageContextScale();
    // The gradient's stops in order, unreadable ones dropped.
    static std::vector<Stop> StopsOf(const KelmoGradient& gradient);
    // The angle a shape gradient paints at (steps 2 to 4 of drawing it).
    static int ShapeAngle(const KelmoGradient& gradient, GraphicsRect rect, bool withFlips);
    // The linear kind's axis for an angle over rect.
    static void LinearAxis(int angle, GraphicsRect rect, GraphicsPoint& start, GraphicsPoint& end);
};

} // namespace kelmo
