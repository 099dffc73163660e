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
    EXPECT_EQ(COLORREFFromCGColor(CGColorMake(CGColorSpaceMakeDeviceGray(), grey)), 0x7F7F7FFFu);
    EXPECT_EQ(COLORREFFromCGColor(CGColor::Create(CGColorSpace::Model::DeviceRGB, {})), 0u);
    EXPECT_EQ(COLORREFFromCGColor(CGColor::Create(CGColorSpace::Model::DeviceRGB, { 1, 1, 1 })), 0u);
    // Out-of-range components stay in their own byte.
    EXPECT_EQ(COLORREFFromCGColor(CGColor::Create(CGColorSpace::Model::DeviceRGB, { 2, -1, NAN, 1 })), 0xFF0000FFu);
}

TEST(AppColors, EveryValueSurvivesTheRoundTrip)
{
    std::mt19937 random(20261219);
    std::uniform_int_distribution<uint32_t> any;
    for (int i = 0; i < 10000; ++i) {
        uint32_t value = any(random);
        ASSERT_EQ(COLORREFFromCGColor(CGColorFromCOLORREF(value)), value) << std::hex << value;
    }
    for (uint32_t byte = 0; byte < 256; ++byte)
        ASSERT_EQ(COLORREFFromCGColor(CGColorFromCOLORREF(byte * 0x01010101u)), byte * 0x01010101u);
}

TEST(AppColors, BetweenTwoValues)
{
    Ref<CGColor> mid = CGColorFromStartAndEndCOLORREF(0x000000FF, 0xFF0000FF, 0.5);
    EXPECT_FLOAT_EQ(mid->Components()[0], 0.5f);
    EXPECT_FLOAT_EQ(mid->Components()[3], 1.0f);
    Ref<CGColor> beyond = CGColorFromStartAndEndCOLORREF(0x000000FF, 0xFF0000FF, 2);
    EXPECT_FLOAT_EQ(beyond->Components()[0], 2.0f); // extrapolates
}

TEST(AppDrawing, RoundedRectRadiusIsLimitedToHalfTheSides)
{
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
    auto curves = [](const CGMutablePath& p) {
        std::vector<CGPoint> ends;
        for (const auto& el : p.Elements())
            if (el.kind == CGMutablePath::Element::Kind::CurveTo)
                ends.push_back(el.points[2]);
        return ends;
    };
    EXPECT_EQ(curves(top), (std::vector<CGPoint> { { 4, 0 }, { 40, 4 } }));
    EXPECT_EQ(curves(bottom), (std::vector<CGPoint> { { 36, 20 }, { 0, 16 } }));
    Ref<CGMutablePath> square = CGPathMakeMutable();
    MakeRoundedRectPath(*square, CGRectMake(0, 0, 10, 10), -3);
    EXPECT_TRUE(curves(square).empty());
}

TEST(AppDrawing, RoundedRectStrokedIntoAContext)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(60, 40);
    ASSERT_TRUE(context);
    SetStrokeColorWithCOLORREF(*context, 0xFF0000FF);
    context->SetLineWidth(2);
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
    EXPECT_GE(NormalizeAngle(-1e-300), 0);
    EXPECT_LT(NormalizeAngle(-1e-300), 2 * pi);
    double huge = NormalizeAngle(1e300); // no loop of 1e299 steps
    EXPECT_GE(huge, 0);
    EXPECT_LT(huge, 2 * pi);
    EXPECT_TRUE(std::isnan(NormalizeAngle(NAN)));

    EXPECT_DOUBLE_EQ(DistanceFromLine(0, 5, 0, 0, 10, 0), 5);
    EXPECT_DOUBLE_EQ(DistanceFromLine(-3, 4, 0, 0, 10, 0), 5);
    EXPECT_DOUBLE_EQ(DistanceFromLine(5, -2, 0, 0, 10, 0), 2);
    EXPECT_DOUBLE_EQ(DistanceFromLine(3, 4, 0, 0, 0, 0), 5); // a segment of no length
    EXPECT_DOUBLE_EQ(DistanceBetweenPoints(1, 1, 4, 5), 5);

    EXPECT_EQ(IntegizeRect(CGRectMake(1.7, -1.7, 2.5, 3.99)), CGRectMake(1, -1, 2, 3));
    EXPECT_EQ(EnsureZeroMinimumHeightRect(CGRectMake(0, 0, 1, -4)), CGRectMake(0, 0, 1, 0));
    EXPECT_TRUE(IsCGSizeValid({ 0, 10 }));
    EXPECT_FALSE(IsCGSizeValid({ 0, 0 }));
    EXPECT_TRUE(IsCGSizeValid({ -1, 0 }));

    EXPECT_DOUBLE_EQ(GetArcToAngle(pi / 4, 1), pi / 4);
    EXPECT_DOUBLE_EQ(GetArcToAngle(-pi / 2, 2), 3 * pi / 2);
    CGRect turned = GetBoundingBoxOfRotatedRect(CGRectMake(0, 0, 40, 20), pi / 2);
    EXPECT_NEAR(turned.size.width, 20, 1e-9);
    EXPECT_NEAR(turned.size.height, 40, 1e-9);
    EXPECT_NEAR(turned.origin.x, 10, 1e-9); // about the same centre
    CGAffineTransform t { 3, 4, 0, 2, 7, 7 };
    EXPECT_DOUBLE_EQ(CGContextGetHorizontalScaleFactor(t), 3);
    EXPECT_DOUBLE_EQ(CGContextGetVerticalScaleFactor(t), std::sqrt(20.0));
}
