/*
 * Paints gradients for shapes, rectangles and table cells, and makes pattern fills from them. The
 * entry points check the input, derive a whole-degree angle and a list of stops, and pass these to
 * drawGradientInner, which paints a linear, radial or four-sided gradient according to the style.
 * Style 1 and 3 are radial, 2 is built from triangles, and other values are linear. The direct
 * drawing methods set a clip and restore it; the pattern methods paint into an image or a pattern
 * cell.
 */
#include "App/Classes/UI/Frames/GradientHelper.h"

#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/Adaptors/EngineExtensions.h"
#include "App/Classes/UI/Frames/PathAction.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoGraduationColor.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsGradient.h"
#include "Platform/UI/UIImage.h"

#include <cmath>

namespace kelmo {

namespace {

constexpr double kTurnPi = 3.14159265358979323846;

// A gradient needs room both ways: a side of 0 paints nothing.
bool Paintable(const GraphicsRect& rect)
{
    // The finite tests come along because an infinite side would pass the comparison with 0.
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height)
        && rect.width > 0 && rect.height > 0;
}

// The point the colours start from, as fractions of the rectangle's width and height, and the
// radius that reaches its farthest corner.
struct Focus {
    double fx, fy, radius;
};

Focus FocusOf(int direction, const GraphicsRect& rect)
{
    // The diagonal: 50 for a rectangle of 30 by 40. A corner focus needs all of it to reach the
    // opposite corner, the centre only half, 25.
    const double d = std::sqrt(rect.width * rect.width + rect.height * rect.height);
    switch (direction) {
    case 1:
        return { 0, 1, d };
    case 2:
        return { 0.5, 0.5, d / 2 };
    case 3:
        return { 1, 0, d };
    case 4:
        return { 0, 0, d };
    // Direction 0 and unknown values put the focus at the far corner, x + width and y + height.
    default:
        return { 1, 1, d };
    }
}

// Fills one triangle with a linear gradient. The saved state keeps the clip from narrowing the
// triangles drawn after it.
void Triangle(GraphicsContext& context, GraphicsPoint a, GraphicsPoint b, GraphicsPoint c, const GraphicsGradient& g,
    GraphicsPoint from, GraphicsPoint to)
{
    context.SaveState();
    context.BeginPath();
    context.MoveTo(a.x, a.y);
    context.LineTo(b.x, b.y);
    context.LineTo(c.x, c.y);
    context.ClosePath();
    context.Clip();
    context.DrawLinearGradient(g, from, to, { false, false });
    context.RestoreState();
}

} // namespace

bool GradientHelper::isAngleValid(double angle)
{
    // NaN fails both comparisons. Callers test this before they convert the angle to an integer, a
    // conversion that is undefined for NaN or values out of range.
    return angle >= -360 && angle <= 360;
}

// Mirrors a direction through the rectangle's centre by swapping opposite corners: 0 with 4 and 1
// with 3. The centre, 2, and other values stay.
int GradientHelper::fixDirection(int direction)
{
    switch (direction) {
    case 0:
        return 4;
    case 4:
        return 0;
    case 1:
        return 3;
    case 3:
        return 1;
    default:
        return direction;
    }
}

double GradientHelper::imageContextScale()
{
    return isMainScreenRetina() ? 1 : 3;
}

// Replaces a slanted angle by the one, in the same quadrant, whose lines of equal colour run
// parallel to a diagonal. On a rectangle of 200 by 100 t is 26, so 45 becomes 64, 135 becomes 116,
// 225 becomes 244 and 315 becomes 296. The quadrant alone decides: 30 gives 64 as well.
int GradientHelper::getActualAngleInDegree(int angle, GraphicsRect rect)
{
    KELMO_BASIC_ASSERT(rect.width > 0 && rect.height > 0 && angle > 0 && angle < 360 && angle % 90 != 0);
    // Multiples of 90 have no diagonal to follow and give 0, so callers leave those angles out
    // before calling.
    if (!(rect.width > 0 && rect.height > 0) || angle < 0 || angle > 360 || angle % 90 == 0)
        return 0;
    const int t = int(std::atan(rect.height / rect.width) * 180 / kTurnPi);
    if (angle <= 90)
        return 90 - t;
    if (angle <= 180)
        return t + 90;
    if (angle <= 270)
        return 270 - t;
    return t + 270;
}

// Keeps the stops in stored order and skips elements of another type. The list is empty when the
// gradient has no colours, and callers must expect that.
std::vector<GradientHelper::Stop> GradientHelper::StopsOf(const KelmoGradient& gradient)
{
    std::vector<Stop> stops;
    if (const MutableArray* colors = gradient.GetGraduationColors())
        for (const RefPtr<Object>& element : colors->Elements())
            if (auto* stop = DynamicCast<KelmoGraduationColor>(element.get()))
                stops.push_back({ stop->GetColor_(), stop->GetPercentage() });
    return stops;
}

// Gives whole degrees, with flips counted only on request. The result can exceed 359, so the
// callers reduce it before drawing.
int GradientHelper::ShapeAngle(const KelmoGradient& gradient, GraphicsRect rect, bool withFlips)
{
    int a = int(AngleInDegreesFromKelmoGradientAngle(int64_t(gradient.GetAngle())));
    if (withFlips && gradient.GetRotateWithShape()) {
        // The shape is found by way of the gradient's parents, fill style first and then object.
        // If either is of another type, no flip is applied.
        auto* fill = DynamicCast<KelmoFillStyle>(gradient.GetParent());
        if (auto* shape = fill ? DynamicCast<KelmoObjectBase>(fill->GetParent()) : nullptr) {
            if (shape->GetDisplayFlipY())
                a += 90;
            if (shape->GetDisplayFlipX())
                a += 180;
        }
    }
    // Only linear gradients, style 0, are fitted to the rectangle, and only at slanted angles; 90
    // stays 90 whatever the proportions.
    if (gradient.GetScaleAngle() && gradient.GetGradientStyle() == 0 && a % 90 != 0)
        a = getActualAngleInDegree(a, rect);
    return a;
}

void GradientHelper::drawShapeGradient(
    GraphicsContext& context, const KelmoGradient* gradient, GraphicsRect rect, double shade)
{
    if (!gradient || !Paintable(rect) || !isAngleValid(gradient->GetAngle()))
        return;
    // The rectangle has been checked by now, which matters because fitting the angle divides by
    // its width.
    const int a = ShapeAngle(*gradient, rect, true);
    KELMO_BASIC_ASSERT(a >= 0);
    context.SaveState();
    // Clips to the context's current path, so the caller has to build the shape's outline before
    // calling. The rectangle only sets the gradient's extent.
    context.Clip(GraphicsContext::FillRule::kWinding);
    // The double remainder also brings negative angles into 0 to 359: 570 becomes 210 and -90
    // becomes 270.
    drawGradientInner(context, gradient->GetGradientStyle(), gradient->GetDirection(), ((a % 360) + 360) % 360,
        StopsOf(*gradient), rect, shade);
    context.RestoreState();
}

void GradientHelper::drawRectangleGradient(
    GraphicsContext& context, const KelmoGradient* gradient, GraphicsRect rect, double shade)
{
    if (!gradient || !Paintable(rect) || !isAngleValid(gradient->GetAngle()))
        return;
    const int a = ShapeAngle(*gradient, rect, true);
    // Style 3 is painted as the four-sided style 2 here, whereas drawShapeGradient keeps it
    // radial.
    const int style = gradient->GetGradientStyle() == 3 ? 2 : gradient->GetGradientStyle();
    context.SaveState();
    // Needed even though the gradient is computed from the same rectangle: linear ones are
    // extended beyond their ends, and in style 2 with the focus at y + height a triangle's tip
    // lies 5 outside.
    context.ClipToRect(rect);
    drawGradientInner(
        context, style, gradient->GetDirection(), ((a % 360) + 360) % 360, StopsOf(*gradient), rect, shade);
    context.RestoreState();
}

void GradientHelper::drawCellGradient(
    GraphicsContext& context, const KelmoGradient* gradient, GraphicsRect rect, double shade)
{
    if (!gradient || !Paintable(rect) || !isAngleValid(gradient->GetAngle()))
        return;
    // Works on a local copy of the style, since the gradient is const; the angle test below still
    // reads the stored style.
    int style = gradient->GetGradientStyle();
    if (style == 3)
        style = 2;
    // Cells take no flips from a shape, and a slanted linear angle is fitted to the cell without
    // asking the gradient's scale flag.
    int a = int(AngleInDegreesFromKelmoGradientAngle(int64_t(gradient->GetAngle())));
    if (gradient->GetGradientStyle() == 0 && a % 90 != 0)
        a = getActualAngleInDegree(a, rect);
    // Depends on the mapped style, so a gradient stored as style 3 has its direction mirrored too.
    const int direction = style == 2 ? fixDirection(gradient->GetDirection()) : gradient->GetDirection();
    context.SaveState();
    context.ClipToRect(rect);
    drawGradientInner(context, style, direction, a, StopsOf(*gradient), rect, shade);
    context.RestoreState();
}

RefPtr<GraphicsPattern> GradientHelper::gradientColorWithGradient(const KelmoGradient* gradient,
    GraphicsRect gradientRect, GraphicsSize frameSize, double verticalScaleFactor, double horizontalScaleFactor)
{
    if (!gradient || !Paintable(gradientRect) || !(frameSize.width > 0 && frameSize.height > 0)
        || !isAngleValid(gradient->GetAngle()))
        return nullptr;
    if (!(std::isfinite(verticalScaleFactor) && verticalScaleFactor > 0 && std::isfinite(horizontalScaleFactor)
            && horizontalScaleFactor > 0))
        return nullptr;
    const int a = ShapeAngle(*gradient, gradientRect, false);
    // The image reaches from the origin to the rectangle's far edges, so the gradient keeps its
    // offset inside it: a rectangle at 10, 20 sized 100 by 50 at scale 2 needs 220 by 140. One
    // lying wholly at negative coordinates leaves no positive size and gives no pattern.
    const GraphicsSize size { (gradientRect.x + gradientRect.width) * horizontalScaleFactor,
        (gradientRect.y + gradientRect.height) * verticalScaleFactor };
    if (!(size.width > 0 && size.height > 0))
        return nullptr;
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext(size, imageContextScale());
    if (!image)
        return nullptr;
    // Lets the gradient be drawn in unscaled units while it fills the scaled image.
    image->ScaleCTM(horizontalScaleFactor, verticalScaleFactor);
    drawGradientInner(*image, gradient->GetGradientStyle(), gradient->GetDirection(), ((a % 360) + 360) % 360,
        StopsOf(*gradient), gradientRect, 0);
    RefPtr<GraphicsImage> snapshot = image->CreateImageSnapshot();
    if (!snapshot)
        return nullptr;
    // Has to use the scale the image context was created with, or the picture's size would no
    // longer match the cell.
    Ref<UIImage> picture = UIImage::Create(snapshot.releaseNonNull(), imageContextScale());
    const GraphicsRect cell { 0, 0, size.width, size.height };
    // The picture and cell are captured by value, because the pattern may be drawn long after this
    // method has returned.
    return GraphicsPattern::Create(cell, {}, size.width, size.height, [picture, cell](GraphicsContext& context) {
        drawInRect(*picture, CGRectMake(cell.x, cell.y, cell.width, cell.height), context);
    });
}

// Takes what the drawing needs out of the gradient, so a text fill can be kept and used without
// touching the gradient again. No stops means no fill.
std::optional<GradientHelper::TextFill> GradientHelper::textFillOf(
    const KelmoGradient* gradient, GraphicsRect gradientRect)
{
    if (!gradient || !Paintable(gradientRect) || !isAngleValid(gradient->GetAngle()))
        return std::nullopt;
    TextFill fill;
    fill.style = gradient->GetGradientStyle();
    fill.direction = gradient->GetDirection();
    fill.angle = ((ShapeAngle(*gradient, gradientRect, false) % 360) + 360) % 360;
    fill.stops = StopsOf(*gradient);
    if (fill.stops.empty())
        return std::nullopt;
    return fill;
}

RefPtr<GraphicsPattern> GradientHelper::textFillPattern(const TextFill& fill, GraphicsRect gradientRect, double margin,
    double verticalScaleFactor, double horizontalScaleFactor)
{
    const bool scales = std::isfinite(verticalScaleFactor) && verticalScaleFactor > 0
        && std::isfinite(horizontalScaleFactor) && horizontalScaleFactor > 0;
    if (!Paintable(gradientRect) || !scales || !std::isfinite(margin) || margin < 0 || fill.stops.empty())
        return nullptr;
    // The margin enlarges the painted area only; the gradient itself is still laid out on the
    // original rectangle, so its colours do not shift.
    const GraphicsRect grown { gradientRect.x - margin, gradientRect.y - margin, gradientRect.width + 2 * margin,
        gradientRect.height + 2 * margin };
    const GraphicsRect cell { grown.x * horizontalScaleFactor, grown.y * verticalScaleFactor,
        grown.width * horizontalScaleFactor, grown.height * verticalScaleFactor };
    // The cell at the pattern space's origin, moved onto the box by the
    // pattern matrix.
    return GraphicsPattern::Create({ 0, 0, cell.width, cell.height }, GraphicsTransform::Translation(cell.x, cell.y),
        cell.width, cell.height,
        [fill, cell, gradientRect, verticalScaleFactor, horizontalScaleFactor](GraphicsContext& context) {
            // Moves the grown box's corner to the cell's origin. With x at 10, margin 2 and scale
            // 2 the cell starts at 16, and the gradient's edge lands at 20 - 16 = 4, the scaled
            // margin.
            context.TranslateCTM(-cell.x, -cell.y);
            context.ScaleCTM(horizontalScaleFactor, verticalScaleFactor);
            drawGradientInner(context, fill.style, fill.direction, fill.angle, fill.stops, gradientRect, 0);
        });
}

// Finds the line the colours run along. Angles count from the x axis towards smaller y, so 90 runs
// from y + height up to y. The angle must already lie in 0 to 359.
void GradientHelper::LinearAxis(int angle, GraphicsRect rect, GraphicsPoint& start, GraphicsPoint& end)
{
    const double x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    const GraphicsPoint c[4] = { { x, y + h }, { x + w, y + h }, { x + w, y }, { x, y } };
    switch (angle) {
    case 0:
        start = c[0], end = c[1];
        return;
    case 90:
        start = c[0], end = c[3];
        return;
    case 180:
        start = c[1], end = c[0];
        return;
    case 270:
        start = c[3], end = c[0];
        return;
    default:
        break;
    }
    // The start is the corner the angle's quadrant leads away from, and o is the one opposite: at
    // 45 these are x, y + h and x + w, y.
    const GraphicsPoint s = c[(angle / 90) & 3], o = c[(((angle + 180) % 360) / 90) & 3];
    const float m = float(std::tan(angle * kTurnPi / 180)), n = -1 / m;
    const float dx = float(o.x - s.x), dy = float(-(o.y - s.y));
    // Drops a perpendicular from the opposite corner onto the line through the start, with y
    // counted upwards. The last colour then falls exactly on that corner. For 100 by 50 at 45
    // degrees f is 150 and X and Y are 75, so the end lies at x + 75, y - 25.
    const float f = dy - n * dx;
    const float X = f / (m - n), Y = m * X;
    start = s;
    end = { s.x + X, s.y - Y };
}

void GradientHelper::drawGradientInner(GraphicsContext& context, int style, int direction, int angle,
    const std::vector<Stop>& colors, GraphicsRect rect, double shade)
{
    KELMO_BASIC_ASSERT(angle >= 0);
    KELMO_BASIC_ASSERT(angle < 360);
    KELMO_BASIC_ASSERT(colors.size() > 0);
    // An empty list would leave the gradient without colours, so nothing is painted.
    if (colors.empty() || !Paintable(rect))
        return;
    // LinearAxis compares against exact multiples of 90 and needs 0 to 359; the cell path hands
    // its angle over unreduced.
    angle = ((angle % 360) + 360) % 360;
    const Focus focus = FocusOf(direction, rect);
    std::vector<GraphicsColor> stopColors;
    std::vector<double> locations;
    for (const Stop& stop : colors) {
        // The packed colour holds red in the top byte and alpha in the lowest: 0xFF800040 gives 1,
        // 0.5, 0 and 0.25, rounded. The shade adjustment is applied to each stop before the
        // gradient is made.
        stopColors.push_back(PathAction::applyShadeAdjustToColor(
            { ((stop.color >> 24) & 0xFF) / 255.0, ((stop.color >> 16) & 0xFF) / 255.0,
                ((stop.color >> 8) & 0xFF) / 255.0, (stop.color & 0xFF) / 255.0 },
            shade));
        locations.push_back(stop.location);
    }
    Ref<GraphicsGradient> gradient = GraphicsGradient::Create(stopColors, locations);
    const GraphicsPoint centre { rect.x + rect.width * focus.fx, rect.y + rect.height * focus.fy };
    switch (style) {
    case 1:
    case 3:
        // Both circles share the focus as centre. Style 3 ends at 0.8 of the radius, so with a
        // radius of 50 its last colour is reached at 40.
        context.DrawRadialGradient(
            *gradient, centre, 0, centre, style == 1 ? focus.radius : 0.8 * focus.radius, { false, true });
        return;
    case 2: {
        const double x0 = rect.x, x1 = rect.x + rect.width, y0 = rect.y, y1 = rect.y + rect.height;
        const double cx = centre.x, cy = centre.y;
        // One triangle per side that lies away from the focus: four for a central focus, two for a
        // corner. The tests skip a side the focus lies on, where the gradient would have no
        // length. The tip goes 5 past the focus, and the triangles drawn later for the x sides
        // cover that overlap, so no gap shows along the slanted edges.
        if (focus.fy > 0)
            Triangle(context, { x0, y0 }, { x1, y0 }, { cx, cy + 5 }, *gradient, { 0, cy }, { 0, y0 });
        if (focus.fy < 1)
            Triangle(context, { cx, cy - 5 }, { x1, y1 }, { x0, y1 }, *gradient, { 0, cy }, { 0, y1 });
        // Colours change along x only, so the y of both end points does not matter and is left at
        // 0.
        if (focus.fx > 0)
            Triangle(context, { x0, y0 }, { cx, cy }, { x0, y1 }, *gradient, { cx, 0 }, { x0, 0 });
        if (focus.fx < 1)
            Triangle(context, { cx, cy }, { x1, y0 }, { x1, y1 }, *gradient, { cx, 0 }, { x1, 0 });
        return;
    }
    default: {
        GraphicsPoint start, end;
        LinearAxis(angle, rect, start, end);
        // The ends of the axis need not cover a pattern's margin, so the outer colours are carried
        // on beyond them.
        context.DrawLinearGradient(*gradient, start, end, { true, true });
        return;
    }
    }
}

} // namespace kelmo
