/*
 * Calls the colour, path, angle and gradient helpers directly with small inputs whose results can
 * be worked out by hand. The colour tests go between a packed 32-bit value, red in the top byte
 * and alpha in the lowest, and a CGColor whose components run from 0 to 1. The path test reads the
 * recorded path elements, while the drawing tests paint into small image contexts and read single
 * pixels back. The gradient helpers take no context argument and paint on the current one, so
 * their test pushes a context first and pops it at the end.
 */
#include "App/Classes/Animations/Jub/GeometryUtilities.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace kelmo;

TEST(AppColors, EngineValuesBecomeDeviceColours)
{
    struct Case {
        uint32_t value;
        double red, green, blue, alpha;
    } cases[] = {
        { 0xFF0000FF, 1, 0, 0, 1 },
        { 0x000000FF, 0, 0, 0, 1 },
        { 0x00000000, 0, 0, 0, 0 },
        { 0x336699CC, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 0xCC / 255.0 },
    };
    // The last case works out to 0x33 / 255 = 0.2, then 0.4, 0.6 and 0.8. Four different channels
    // show a swapped byte order, which the black cases could not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Ref<CGColor> color = CGColorFromCOLORREF(c.value);
        ASSERT_EQ(color->Components().size(), 4u);
        EXPECT_FLOAT_EQ(color->Components()[0], c.red);
        EXPECT_FLOAT_EQ(color->Components()[1], c.green);
        EXPECT_FLOAT_EQ(color->Components()[2], c.blue);
        EXPECT_FLOAT_EQ(color->Components()[3], c.alpha);
    }
    double grey[] = { 0.5, 1 };
    // The one grey component fills red, green and blue. 0.5 * 255 is 127.5 and 0x7F is 127, so the
    // fraction is cut, not rounded up.
    EXPECT_EQ(COLORREFFromCGColor(CGColorMake(CGColorSpaceMakeDeviceGray(), grey)), 0x7F7F7FFFu);
    // Too few components give 0, the same value as transparent black. Three are too few as well: a
    // missing alpha is not taken as opaque.
    EXPECT_EQ(COLORREFFromCGColor(CGColor::Create(CGColorSpace::Model::DeviceRGB, {})), 0u);
    EXPECT_EQ(COLORREFFromCGColor(CGColor::Create(CGColorSpace::Model::DeviceRGB, { 1, 1, 1 })), 0u);
    // Out-of-range components stay in their own byte.
    EXPECT_EQ(COLORREFFromCGColor(CGColor::Create(CGColorSpace::Model::DeviceRGB, { 2, -1, NAN, 1 })), 0xFF0000FFu);
}

// The way back cuts fractions, so a byte whose n / 255 * 255 came out just under n would return as
// n - 1. This test guards against that loss.
TEST(AppColors, EveryValueSurvivesTheRoundTrip)
{
    // The fixed seed repeats the same draws, so a failing value can be reproduced.
    std::mt19937 random(20261219);
    std::uniform_int_distribution<uint32_t> any;
    for (int i = 0; i < 10000; ++i) {
        uint32_t value = any(random);
        ASSERT_EQ(COLORREFFromCGColor(CGColorFromCOLORREF(value)), value) << std::hex << value;
    }
    // The factor copies one byte into the four channels, 0x7F becoming 0x7F7F7F7F. Thus each byte
    // value is tried in each channel, which the random draws do not guarantee.
    for (uint32_t byte = 0; byte < 256; ++byte)
        ASSERT_EQ(COLORREFFromCGColor(CGColorFromCOLORREF(byte * 0x01010101u)), byte * 0x01010101u);
}

TEST(AppColors, BetweenTwoValues)
{
    Ref<CGColor> mid = CGColorFromStartAndEndCOLORREF(0x000000FF, 0xFF0000FF, 0.5);
    EXPECT_FLOAT_EQ(mid->Components()[0], 0.5f);
    EXPECT_FLOAT_EQ(mid->Components()[3], 1.0f);
    // The fraction is not held to 0..1: red is 0 + 2 * (1 - 0) = 2. The component keeps that
    // value, and it is limited to a byte when packed.
    Ref<CGColor> beyond = CGColorFromStartAndEndCOLORREF(0x000000FF, 0xFF0000FF, 2);
    EXPECT_FLOAT_EQ(beyond->Components()[0], 2.0f); // extrapolates
}

TEST(AppDrawing, RoundedRectRadiusIsLimitedToHalfTheSides)
{
    // The radius of 50 comes down to 10, half the shorter side. The path starts at (0, 10), so the
    // line in e[1] has no length here, but it is still recorded and the indexes below count on it.
    Ref<CGMutablePath> path = CGPathMakeMutable();
    MakeRoundedRectPath(*path, CGRectMake(0, 0, 40, 20), 50);
    const auto& e = path->Elements();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e.front().points[0], (CGPoint { 0, 10 })); // the middle of the left side
    EXPECT_EQ(e.back().kind, CGMutablePath::Element::Kind::Close);
    // The first corner: a line to the top of the left side less the radius
    // (10, half the height), then a curve to (10, 0).
    EXPECT_EQ(e[1].points[0], (CGPoint { 0, 10 }));
    ASSERT_EQ(e[2].kind, CGMutablePath::Element::Kind::CurveTo);
    EXPECT_EQ(e[2].points[2], (CGPoint { 10, 0 }));
    EXPECT_EQ(e[3].points[0], (CGPoint { 30, 0 }));
    // Clockwise on screen: top, right, bottom, back to the left.
    EXPECT_EQ(e[4].points[2], (CGPoint { 40, 10 }));

    Ref<CGMutablePath> top = CGPathMakeMutable();
    MakeTopRoundedRectPath(*top, CGRectMake(0, 0, 40, 20), 4);
    Ref<CGMutablePath> bottom = CGPathMakeMutable();
    MakeBottomRoundedRectPath(*bottom, CGRectMake(0, 0, 40, 20), 4);
    // Collects where each curve ends, points[2] being the end after two control points. A square
    // corner adds no entry, so the list also tells which corners are round.
    auto curves = [](const CGMutablePath& p) {
        std::vector<CGPoint> ends;
        for (const auto& el : p.Elements())
            if (el.kind == CGMutablePath::Element::Kind::CurveTo)
                ends.push_back(el.points[2]);
        return ends;
    };
    // With radius 4 the top left curve runs from (0, 4) to (4, 0) and the top right one from (36,
    // 0) to (40, 4).
    EXPECT_EQ(curves(top), (std::vector<CGPoint> { { 4, 0 }, { 40, 4 } }));
    EXPECT_EQ(curves(bottom), (std::vector<CGPoint> { { 36, 20 }, { 0, 16 } }));
    Ref<CGMutablePath> square = CGPathMakeMutable();
    // A negative radius counts as none and leaves square corners.
    MakeRoundedRectPath(*square, CGRectMake(0, 0, 10, 10), -3);
    EXPECT_TRUE(curves(square).empty());
}

TEST(AppDrawing, RoundedRectStrokedIntoAContext)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(60, 40);
    ASSERT_TRUE(context);
    SetStrokeColorWithCOLORREF(*context, 0xFF0000FF);
    context->SetLineWidth(2);
    // The stroke is centred on the edge, so at width 2 it covers y from 9 to 11 and fills pixel
    // row 10 completely.
    DrawRoundedRect(*context, CGRectMake(10, 10, 40, 20), 8);
    EXPECT_EQ(context->GetPixel(30, 10).red, 255); // the top edge
    EXPECT_EQ(context->GetPixel(30, 10).alpha, 255);
    EXPECT_EQ(context->GetPixel(10, 10).alpha, 0); // the rounded corner leaves the corner point empty
    EXPECT_EQ(context->GetPixel(30, 20).alpha, 0); // stroked, not filled
}

TEST(AppDrawing, GeometryHelpersAsTabled)
{
    constexpr double pi = std::numbers::pi;
    EXPECT_DOUBLE_EQ(NormalizeAngle(-pi / 2), 3 * pi / 2);
    EXPECT_DOUBLE_EQ(NormalizeAngle(2 * pi), 0);
    EXPECT_DOUBLE_EQ(NormalizeAngle(5 * pi), pi);
    // Adding 2 * pi to so small a negative number rounds to exactly 2 * pi, which lies outside the
    // range. The result must still be below 2 * pi.
    EXPECT_GE(NormalizeAngle(-1e-300), 0);
    EXPECT_LT(NormalizeAngle(-1e-300), 2 * pi);
    double huge = NormalizeAngle(1e300); // no loop of 1e299 steps
    EXPECT_GE(huge, 0);
    EXPECT_LT(huge, 2 * pi);
    EXPECT_TRUE(std::isnan(NormalizeAngle(NAN)));

    EXPECT_DOUBLE_EQ(DistanceFromLine(0, 5, 0, 0, 10, 0), 5);
    // The distance is to the segment, not to the endless line: the nearest point to (-3, 4) is the
    // end (0, 0), which gives 5 where the line would give 4.
    EXPECT_DOUBLE_EQ(DistanceFromLine(-3, 4, 0, 0, 10, 0), 5);
    EXPECT_DOUBLE_EQ(DistanceFromLine(5, -2, 0, 0, 10, 0), 2);
    EXPECT_DOUBLE_EQ(DistanceFromLine(3, 4, 0, 0, 0, 0), 5); // a segment of no length
    EXPECT_DOUBLE_EQ(DistanceBetweenPoints(1, 1, 4, 5), 5);

    // The four numbers are cut towards zero, so -1.7 becomes -1 and not -2.
    EXPECT_EQ(IntegizeRect(CGRectMake(1.7, -1.7, 2.5, 3.99)), CGRectMake(1, -1, 2, 3));
    EXPECT_EQ(EnsureZeroMinimumHeightRect(CGRectMake(0, 0, 1, -4)), CGRectMake(0, 0, 1, 0));
    EXPECT_TRUE(IsCGSizeValid({ 0, 10 }));
    // One side other than 0 is enough to be valid, even a negative one.
    EXPECT_FALSE(IsCGSizeValid({ 0, 0 }));
    EXPECT_TRUE(IsCGSizeValid({ -1, 0 }));

    EXPECT_DOUBLE_EQ(GetArcToAngle(pi / 4, 1), pi / 4);
    EXPECT_DOUBLE_EQ(GetArcToAngle(-pi / 2, 2), 3 * pi / 2);
    // A quarter turn about the centre (20, 10) makes the box 20 wide, so its left edge is at 20 -
    // 10 = 10.
    CGRect turned = GetBoundingBoxOfRotatedRect(CGRectMake(0, 0, 40, 20), pi / 2);
    EXPECT_NEAR(turned.size.width, 20, 1e-9);
    EXPECT_NEAR(turned.size.height, 40, 1e-9);
    EXPECT_NEAR(turned.origin.x, 10, 1e-9); // about the same centre
    CGAffineTransform t { 3, 4, 0, 2, 7, 7 };
    EXPECT_DOUBLE_EQ(CGContextGetHorizontalScaleFactor(t), 3);
    // The vertical factor is the root of 4 * 4 + 2 * 2 = 20, pairing b with d. The horizontal one
    // pairs a with c, and the offsets of 7 play no part.
    EXPECT_DOUBLE_EQ(CGContextGetVerticalScaleFactor(t), std::sqrt(20.0));
}

namespace {

// The tolerance holds for each channel by itself, alpha included, not for their sum.
bool Near(GraphicsPixel pixel, int red, int green, int blue, int alpha, int tolerance = 3)
{
    return std::abs(pixel.red - red) <= tolerance && std::abs(pixel.green - green) <= tolerance
        && std::abs(pixel.blue - blue) <= tolerance && std::abs(pixel.alpha - alpha) <= tolerance;
}

// Every pixel is either untouched or fully painted: nothing was antialiased.
bool HardEdged(const GraphicsContext& context)
{
    // An untouched image passes too, so a caller must also check that something was painted.
    for (const GraphicsPixel& p : context.GetPixels())
        if (p.alpha != 0 && p.alpha != 255)
            return false;
    return true;
}

} // namespace

TEST(AppDrawing, SelectionHandlesFillOutlineAndLeaveAntialiasingOff)
{
    struct Case {
        bool frameHandle, round;
        double scale;
        int red, green, blue; // the fill
    } cases[] = {
        { true, false, 1, 200, 200, 220 },
        { false, false, 1, 46, 232, 122 },
        { true, true, 2, 200, 200, 220 },
        { false, true, 1, 46, 232, 122 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameHandle << c.round << c.scale);
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(60, 60);
        ASSERT_TRUE(context);
        drawSelectionHandleEx(*context, c.frameHandle, c.round, 30, 30, c.scale);
        // Half the side of the handle's box: 6 at scale 1 and 12 at scale 2, around the centre
        // (30, 30).
        const int r = static_cast<int>(6 * c.scale);
        EXPECT_TRUE(Near(context->GetPixel(30, 30), c.red, c.green, c.blue, 255));
        // The outline sits on the box's edge, black and hard.
        EXPECT_TRUE(
            Near(context->GetPixel(30 + r, 30), 0, 0, 0, 255) || Near(context->GetPixel(29 + r, 30), 0, 0, 0, 255));
        EXPECT_EQ(context->GetPixel(30 + r + 2, 30).alpha, 0);
        // A corner of the box is inside a square handle, outside a round one.
        if (c.round)
            EXPECT_EQ(context->GetPixel(30 - r, 30 - r).alpha, 0);
        else
            EXPECT_EQ(context->GetPixel(31 - r, 31 - r).alpha, 255);
        // Whatever is drawn next is drawn without antialiasing too.
        context->Clear({ 0, 0, 0, 0 });
        // The fractional size would leave partly covered edge pixels if antialiasing had been
        // turned on again.
        context->FillEllipse({ 3, 3, 17.3, 11.7 });
        EXPECT_TRUE(HardEdged(*context));
        EXPECT_EQ(context->GetPixel(11, 9).alpha, 255);
    }
}

TEST(AppDrawing, TwoColourGradientsRunBetweenPointsAndStayInTheirRect)
{
    // The start colour's red, green, blue and alpha, then the end colour's.
    const GradientComponents redToBlue { 1, 0, 0, 1, 0, 0, 1, 1 };
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(40, 40);
    ASSERT_TRUE(context);
    // Without a current context nothing is drawn and nothing fails.
    FillBetweenPointsWithGradient(redToBlue, { 0, 0 }, { 40, 0 });
    DrawRectangularGradient(true, redToBlue, { { 0, 0 }, { 40, 40 } });

    GraphicsContext::PushCurrent(*context);
    DrawRectangularGradient(true, redToBlue, { { 10, 10 }, { 20, 20 } });
    // True runs from top to bottom. The centre of row 10 is half a pixel into 20, a share of
    // 0.025, so red is 255 * 0.975, about 249.
    EXPECT_TRUE(Near(context->GetPixel(20, 10), 249, 0, 6, 255, 8));
    EXPECT_TRUE(Near(context->GetPixel(20, 29), 6, 0, 249, 255, 8));
    EXPECT_TRUE(Near(context->GetPixel(15, 20), 128, 0, 128, 255, 8));
    EXPECT_EQ(context->GetPixel(20, 5).alpha, 0); // clipped to the rect
    EXPECT_EQ(context->GetPixel(5, 20).alpha, 0);
    EXPECT_EQ(context->GetPixel(35, 35).alpha, 0);
    // The clip went with the saved state: a fill now reaches the corner.
    context->SetFillColor({ 0, 1, 0, 1 });
    context->FillRect({ 0, 0, 2, 2 });
    EXPECT_TRUE(Near(context->GetPixel(0, 0), 0, 255, 0, 255));

    RefPtr<GraphicsContext> across = GraphicsContext::CreateImage(40, 10);
    ASSERT_TRUE(across);
    GraphicsContext::PushCurrent(*across);
    DrawRectangularGradient(false, redToBlue, { { 0, 0 }, { 40, 10 } });
    // False runs from left to right: half a pixel of 40 leaves red at about 251.
    EXPECT_TRUE(Near(across->GetPixel(0, 5), 251, 0, 3, 255, 8));
    EXPECT_TRUE(Near(across->GetPixel(39, 5), 3, 0, 251, 255, 8));
    // Before the start point the start colour goes on; past the end nothing.
    across->Clear({ 0, 0, 0, 0 });
    FillBetweenPointsWithGradient(redToBlue, { 10, 0 }, { 30, 0 });
    EXPECT_TRUE(Near(across->GetPixel(2, 5), 255, 0, 0, 255));
    EXPECT_TRUE(Near(across->GetPixel(20, 5), 128, 0, 128, 255, 8));
    EXPECT_EQ(across->GetPixel(36, 5).alpha, 0);
    GraphicsContext::PopCurrent();
    GraphicsContext::PopCurrent();
    // Two pushes and two pops leave no current context, so the gradient calls kept the stack
    // balanced.
    EXPECT_EQ(GraphicsContext::GetCurrent(), nullptr);
}
