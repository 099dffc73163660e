/*
 * Provides stateless helpers for drawing code: colour conversions, rounded paths, gradients,
 * selection handles and plane geometry. Packed colours are taken apart by ColorByte and put
 * together by ComponentByte, and the three rounded-path builders share AddRoundedRect. Some
 * drawing functions take a context, while the gradient ones use the current context and do nothing
 * without one.
 */
#include "App/Classes/iPhone/DrawingHelpers.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsGradient.h"
#include "Platform/Graphics/GraphicsPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelmo {

namespace {

float ColorByte(uint32_t value, int byte)
{
    // Byte 3 is the highest, red, and byte 0 the lowest, alpha: byte 3 of 0x80FF00FF is 128 / 255,
    // about 0.5.
    return static_cast<float>((value >> (8 * byte)) & 0xFF) / 255.0f;
}

uint32_t ComponentByte(double component)
{
    // Truncation toward zero as the colour value takes it; out-of-range
    // components are kept in their byte rather than wrapping into others.
    double scaled = component * 255;
    // NaN fails the comparison too and becomes 0, so the conversion below only sees values it can
    // represent.
    if (!(scaled > 0))
        return 0;
    return static_cast<uint32_t>(std::min(scaled, 255.0));
}

// Which corners are rounded.
struct RoundedCorners {
    // The order matters: the path builders below fill these in by position, clockwise from the top
    // left.
    bool topLeft, topRight, bottomRight, bottomLeft;
};

void AddRoundedRect(CGMutablePath& path, CGRect rect, double radius, RoundedCorners corners)
{
    double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // Limits the radius to half the shorter side so that opposite corners cannot overlap: a radius
    // of 7 in a 40 by 10 rect becomes 5. A negative radius or size gives square corners.
    double r = std::max(0.0, std::min({ radius, w / 2, h / 2 }));
    if (!std::isfinite(r))
        r = 0;
    // A quarter circle as one cubic curve; its control points sit this
    // fraction of the radius from the corner's ends.
    constexpr double kHandle = 0.5522847498;
    // The distance of the control points from the corner itself: about 3.13 for a radius of 7.
    double k = r * (1 - kHandle);
    double right = x + w, bottom = y + h;
    // Starts halfway down the left side, so the path closes within a straight edge or at its end,
    // never partway round a corner.
    path.MoveTo({ x, y + h / 2 });
    // A radius of 0 takes the straight branch, which avoids a curve without length.
    if (corners.topLeft && r > 0) {
        path.LineTo({ x, y + r });
        path.CurveTo({ x, y + k }, { x + k, y }, { x + r, y });
    } else {
        path.LineTo({ x, y });
    }
    if (corners.topRight && r > 0) {
        path.LineTo({ right - r, y });
        path.CurveTo({ right - k, y }, { right, y + k }, { right, y + r });
    } else {
        path.LineTo({ right, y });
    }
    if (corners.bottomRight && r > 0) {
        path.LineTo({ right, bottom - r });
        path.CurveTo({ right, bottom - k }, { right - k, bottom }, { right - r, bottom });
    } else {
        path.LineTo({ right, bottom });
    }
    if (corners.bottomLeft && r > 0) {
        path.LineTo({ x + r, bottom });
        path.CurveTo({ x + k, bottom }, { x, bottom - k }, { x, bottom - r });
    } else {
        path.LineTo({ x, bottom });
    }
    path.Close();
}

} // namespace

Ref<CGColor> CGColorFromCOLORREF(uint32_t value)
{
    return CGColor::Create(CGColorSpace::Model::DeviceRGB,
        { ColorByte(value, 3), ColorByte(value, 2), ColorByte(value, 1), ColorByte(value, 0) });
}

uint32_t COLORREFFromCGColor(const CGColor& color)
{
    const std::vector<double>& c = color.Components();
    // Two components are a grey and its alpha, four are red, green, blue and alpha. Grey 0.5 with
    // alpha 1 becomes 0x7F7F7FFF; any other count gives 0.
    if (c.size() == 2) {
        uint32_t g = ComponentByte(c[0]);
        return g << 24 | g << 16 | g << 8 | ComponentByte(c[1]);
    }
    if (c.size() == 4)
        return ComponentByte(c[0]) << 24 | ComponentByte(c[1]) << 16 | ComponentByte(c[2]) << 8 | ComponentByte(c[3]);
    return 0;
}

Ref<CGColor> CGColorFromStartAndEndCOLORREF(uint32_t start, uint32_t end, double fraction)
{
    std::vector<double> channels;
    // Runs from red down to alpha, the order the colour is created with, and blends alpha as well.
    // The fraction is not limited here: 0 gives the start, 1 the end, and values beyond them
    // extrapolate.
    for (int byte = 3; byte >= 0; --byte) {
        float s = ColorByte(start, byte), e = ColorByte(end, byte);
        channels.push_back(static_cast<float>(s + (e - s) * fraction));
    }
    return CGColor::Create(CGColorSpace::Model::DeviceRGB, std::move(channels));
}

GraphicsColor GraphicsColorFromCOLORREF(uint32_t value)
{
    return GraphicsColor { ColorByte(value, 3), ColorByte(value, 2), ColorByte(value, 1), ColorByte(value, 0) };
}

GraphicsColor GraphicsColorFromCGColor(const CGColor& color)
{
    const std::vector<double>& c = color.Components();
    // Uses the same component counts as COLORREFFromCGColor; any other count gives transparent
    // black.
    if (c.size() == 2)
        return GraphicsColor { c[0], c[0], c[0], c[1] };
    if (c.size() == 4)
        return GraphicsColor { c[0], c[1], c[2], c[3] };
    return GraphicsColor { 0, 0, 0, 0 };
}

void SetFillColorWithCOLORREF(GraphicsContext& context, uint32_t value)
{
    context.SetFillColor(GraphicsColorFromCOLORREF(value));
}

void SetStrokeColorWithCOLORREF(GraphicsContext& context, uint32_t value)
{
    context.SetStrokeColor(GraphicsColorFromCOLORREF(value));
}

void MakeRoundedRectPath(CGMutablePath& path, CGRect rect, double radius)
{
    AddRoundedRect(path, rect, radius, { true, true, true, true });
}

void MakeBottomRoundedRectPath(CGMutablePath& path, CGRect rect, double radius)
{
    AddRoundedRect(path, rect, radius, { false, false, true, true });
}

void MakeTopRoundedRectPath(CGMutablePath& path, CGRect rect, double radius)
{
    AddRoundedRect(path, rect, radius, { true, true, false, false });
}

void DrawRoundedRect(GraphicsContext& context, CGRect rect, double radius)
{
    Ref<CGMutablePath> path = CGMutablePath::Create();
    MakeRoundedRectPath(*path, rect, radius);
    // Adds to the context's current path without beginning a new one, so a path the caller has
    // left there is stroked along with it. Colour and line width are the caller's.
    path->AddToContext(context);
    context.StrokePath();
}

void FillBetweenPointsWithGradient(const GradientComponents& components, CGPoint start, CGPoint end)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // The first four components are the start colour and the last four the end colour, each with
    // its alpha last.
    const GraphicsColor from { components[0], components[1], components[2], components[3] };
    const GraphicsColor to { components[4], components[5], components[6], components[7] };
    Ref<GraphicsGradient> gradient = GraphicsGradient::Create({ from, to }, { 0, 1 });
    // The start colour carries on before the start point, but nothing is painted past the end
    // point.
    context->DrawLinearGradient(*gradient, { start.x, start.y }, { end.x, end.y }, { .before = true, .after = false });
}

void DrawRectangularGradient(bool vertical, const GradientComponents& components, CGRect rect)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    context->SaveState();
    // A linear gradient spreads without limit across its axis, so only the clip holds it to the
    // rect. Saving and restoring the state keeps that clip from affecting later drawing.
    context->ClipToRect({ rect.origin.x, rect.origin.y, rect.size.width, rect.size.height });
    const CGPoint end = vertical ? CGPoint { rect.origin.x, rect.origin.y + rect.size.height }
                                 : CGPoint { rect.origin.x + rect.size.width, rect.origin.y };
    FillBetweenPointsWithGradient(components, rect.origin, end);
    context->RestoreState();
}

void drawSelectionHandleEx(GraphicsContext& context, bool frameHandle, bool round, double x, double y, double scale)
{
    // At scale 1 the handle is 12 points across, centred on x, y.
    const double r = 6 * scale;
    const GraphicsRect box { x - r, y - r, 2 * r, 2 * r };
    auto addShape = [&] {
        context.BeginPath();
        if (round) {
            Ref<GraphicsPath> ellipse = GraphicsPath::Create();
            ellipse->AddEllipse(box);
            context.AddPath(*ellipse);
        } else {
            context.AddRect(box);
        }
    };
    addShape();
    context.SetFillColor(
        frameHandle ? GraphicsColor { 0.784, 0.784, 0.863, 1 } : GraphicsColor { 0.18, 0.91, 0.48, 1 });
    context.FillPath();
    // The fill has used up the path, so the shape is added a second time for the outline.
    addShape();
    context.SetStrokeColor({ 0, 0, 0, 1 });
    context.SetLineWidth(1 * scale);
    // Stays off after the call, as do the colours and line width set here; the state is not saved.
    context.SetAntialias(false);
    context.StrokePath();
}

double DistanceBetweenPoints(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double DistanceFromLine(double px, double py, double x1, double y1, double x2, double y2)
{
    double dx = x2 - x1, dy = y2 - y1;
    double q = dx * dx + dy * dy;
    // A zero length means both ends coincide; the division is then skipped and the distance to
    // that point returned.
    if (q > 0) {
        // u is where the point projects onto the segment, 0 at the first end and 1 at the second.
        // For (0, 0) to (10, 0), the point (5, 3) has u = 0.5 and the distance is 30 / 100 * 10 =
        // 3. The point (13, 4) has u = 1.3, past the end, so the nearer end gives 5.
        double u = ((px - x1) * dx + (py - y1) * dy) / q;
        if (u >= 0 && u <= 1)
            return std::fabs((y1 - py) * dx - (x1 - px) * dy) / q * std::sqrt(q);
    }
    return std::min(DistanceBetweenPoints(px, py, x1, y1), DistanceBetweenPoints(px, py, x2, y2));
}

double NormalizeAngle(double angle)
{
    constexpr double kTurn = 2 * std::numbers::pi;
    // Infinity and NaN have no place on the circle and are handed back unchanged.
    if (!std::isfinite(angle))
        return angle;
    // fmod instead of repeated steps, so a huge angle cannot loop for ever.
    double a = std::fmod(angle, kTurn);
    // fmod keeps the sign, so minus a quarter turn becomes three quarters. A tiny negative angle
    // can round up to a full turn in the addition; the last line makes it 0, keeping the result
    // below a turn.
    if (a < 0)
        a += kTurn;
    return a >= kTurn ? 0 : a;
}

double GetArcToAngle(double angle, double ratio)
{
    // Stretches the x part by the ratio and measures the angle again; atan2 keeps the quadrant. A
    // ratio of 1 changes nothing but the range, and a ratio of 2 turns 45 degrees into about 26.6.
    return NormalizeAngle(std::atan2(std::sin(angle), std::cos(angle) * ratio));
}

CGRect GetBoundingBoxOfRotatedRect(CGRect rect, double angle)
{
    // Absolute values make the extents positive in every quadrant. A quarter turn makes a 40 by 10
    // rect 10 by 40 around the same centre, so an origin of (0, 0) moves to about (15, -15).
    double c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    double w = rect.size.width * c + rect.size.height * s;
    double h = rect.size.width * s + rect.size.height * c;
    CGPoint centre { rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2 };
    return CGRectMake(centre.x - w / 2, centre.y - h / 2, w, h);
}

CGRect IntegizeRect(CGRect rect)
{
    // Truncates towards zero, so an origin of -1.5 moves right to -1. The size is cut separately
    // from the origin: x 0.6 with width 10.6 ends at 10, not at 11.
    return CGRectMake(std::trunc(rect.origin.x), std::trunc(rect.origin.y), std::trunc(rect.size.width),
        std::trunc(rect.size.height));
}

CGRect EnsureZeroMinimumHeightRect(CGRect rect)
{
    // Only the height is raised to 0; the origin and width stay as they are.
    if (rect.size.height < 0)
        rect.size.height = 0;
    return rect;
}

bool IsCGSizeValid(CGSize size)
{
    // Rejects only a size with both sides 0; a size of 0 by 5 passes.
    return !(size.width == 0 && size.height == 0);
}

double CGContextGetHorizontalScaleFactor(const CGAffineTransform& t)
{
    // a and c are the two factors that feed the transformed x. Taking their length ignores
    // rotation and sign: a quarter turn has a = 0 and c of 1 or -1, and still gives 1.
    return std::sqrt(t.a * t.a + t.c * t.c);
}

double CGContextGetVerticalScaleFactor(const CGAffineTransform& t)
{
    // The same for the transformed y, which b and d feed.
    return std::sqrt(t.b * t.b + t.d * t.d);
}

} // namespace kelmo
