/*
 * Paints gradients, patterns, solid colours, pictures and lines onto small white canvases and
 * reads pixels back against colours worked out by hand. One group calls GradientHelper directly;
 * the other drives PathAction, which takes its paint from a fill or line style and its geometry
 * from the context's current path. Filled and Stroked keep the order that work needs: style and
 * flags on the painter, path on the context, then performActionWithPath. Packed colours are red,
 * green, blue, alpha from the high byte down. Expected values belong to pixel centres, half a unit
 * in from the pixel's corner.
 */
#include "App/Classes/Adaptors/EngineExtensions.h"
#include "App/Classes/UI/Frames/GradientHelper.h"
#include "App/Classes/UI/Frames/PathAction.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoPattern.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kelmo {
namespace {

// Starting from opaque white, an unpainted pixel reads 255, 255, 255 and translucent paint blends
// with a known colour. The null check is an EXPECT because a gtest ASSERT can only be used in a
// function returning void.
Ref<GraphicsContext> Canvas(int w, int h)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(w, h);
    EXPECT_TRUE(c);
    c->Clear({ 1, 1, 1, 1 });
    return c.releaseNonNull();
}

// Compares red, green and blue separately, so a failure names the channel and the pixel. Alpha is
// not compared.
void ExpectPixel(const GraphicsContext& c, int x, int y, int r, int g, int b, int tolerance = 2)
{
    const GraphicsPixel p = c.GetPixel(x, y);
    EXPECT_LE(std::abs(p.red - r), tolerance) << "red at " << x << "," << y;
    EXPECT_LE(std::abs(p.green - g), tolerance) << "green at " << x << "," << y;
    EXPECT_LE(std::abs(p.blue - b), tolerance) << "blue at " << x << "," << y;
}

// The angle is in the engine's sense, which turns the opposite way to the painter's: 20 here is
// painted at 340. The gradient has no parent; a test that needs a shape's flips must link it to a
// fill itself.
Ref<KelmoGradient> RedToBlue(int style, double engineAngle, int direction = 0)
{
    Ref<KelmoGradient> g = KelmoGradient::Create(nullptr);
    g->SetGradientStyle_(style);
    g->SetAngle_(engineAngle);
    g->SetDirection_(direction);
    g->SetGradientColor_(0, 0xFF0000FF);
    g->SetGradientColor_(1, 0x0000FFFF);
    return g;
}

TEST(GradientHelperTest, AnglesAxesAndDirections)
{
    GraphicsPoint s, e;
    // For angle 0 the axis runs along the bottom edge. Its height makes no difference to the
    // picture, since a linear gradient keeps one colour across its axis and here that means whole
    // columns.
    GradientHelper::LinearAxis(0, { 0, 0, 100, 50 }, s, e);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 50);
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.y, 50);
    // Angles turn counter-clockwise on a canvas with y down, so 45 runs from the bottom left to
    // the top right. The end point gets a tolerance because 45 degrees has no exact sine or cosine
    // in floating point.
    GradientHelper::LinearAxis(45, { 0, 0, 100, 100 }, s, e);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 100);
    EXPECT_NEAR(e.x, 100, 1e-4);
    EXPECT_NEAR(e.y, 0, 1e-4);

    // The result depends on the rect's proportions and comes in whole degrees: at twice as wide as
    // high, 30 becomes 64 and 120 becomes 116, two angles that add up to 180. A rect without width
    // gives 0.
    EXPECT_EQ(GradientHelper::getActualAngleInDegree(30, { 0, 0, 200, 100 }), 64);
    EXPECT_EQ(GradientHelper::getActualAngleInDegree(120, { 0, 0, 200, 100 }), 116);
    EXPECT_EQ(GradientHelper::getActualAngleInDegree(90, { 0, 0, 200, 100 }), 0);
    EXPECT_EQ(GradientHelper::getActualAngleInDegree(30, { 0, 0, 0, 100 }), 0);
    // Directions 0 to 4 are mirrored as 4 - d, so 1 becomes 3 and 2, the centre, stays. A value
    // outside that range, such as 9, passes through unchanged.
    const int fixed[][2] = { { 0, 4 }, { 4, 0 }, { 1, 3 }, { 3, 1 }, { 2, 2 }, { 9, 9 } };
    for (auto [in, out] : fixed)
        EXPECT_EQ(GradientHelper::fixDirection(in), out);
    EXPECT_TRUE(GradientHelper::isAngleValid(-360));
    EXPECT_TRUE(GradientHelper::isAngleValid(360));
    EXPECT_FALSE(GradientHelper::isAngleValid(400));
    EXPECT_FALSE(GradientHelper::isAngleValid(std::nan("")));
    // The conversion is 360 - a, brought into 0 to 359: -90 gives 450 and then 90, while 0 gives
    // 360 and then 0.
    const int64_t turned[][2] = { { 0, 0 }, { 90, 270 }, { 330, 30 }, { -90, 90 }, { 720, 0 } };
    for (auto [in, out] : turned)
        EXPECT_EQ(AngleInDegreesFromKelmoGradientAngle(in), out) << in;
    // INT64_MIN has no positive counterpart, so negating it before reducing it to one turn would
    // overflow. Only the range of the result is pinned for these two.
    for (int64_t huge : { INT64_MAX, INT64_MIN }) {
        const int64_t a = AngleInDegreesFromKelmoGradientAngle(huge);
        EXPECT_TRUE(a >= 0 && a < 360) << a;
    }

    // Scaled: engine 330 is 30 here, painted at 64 over 200 x 100.
    Ref<KelmoGradient> scaled = RedToBlue(0, 330);
    scaled->SetScaleAngle_(true);
    EXPECT_EQ(GradientHelper::ShapeAngle(*scaled, { 0, 0, 200, 100 }, true), 64);
}

TEST(GradientHelperTest, PaintsTheFourKinds)
{
    // Linear at 0 over (0, 0, 100, 50): first stop on the left.
    Ref<GraphicsContext> c = Canvas(100, 50);
    // The cell painter fills the rect it is given; no path is put on the context first. Pixel 0
    // has its centre at 0.5 of 100, so red is 255 x 0.995, about 254, which is why the end pixels
    // are not pure red or blue.
    GradientHelper::drawCellGradient(*c, RedToBlue(0, 0).get(), { 0, 0, 100, 50 }, 0);
    ExpectPixel(*c, 0, 25, 253, 0, 2, 4);
    ExpectPixel(*c, 99, 25, 2, 0, 253, 4);
    ExpectPixel(*c, 50, 10, 127, 0, 128, 4);

    // Radial from the centre (direction 2): radius half the diagonal.
    Ref<GraphicsContext> r = Canvas(100, 100);
    GradientHelper::drawCellGradient(*r, RedToBlue(1, 0, 2).get(), { 0, 0, 100, 100 }, 0);
    ExpectPixel(*r, 50, 50, 255, 0, 0, 6);
    // The corner is half a diagonal, about 70.7, from the centre, which is where the last stop
    // lies.
    ExpectPixel(*r, 0, 0, 0, 0, 255, 8);
    // Direction 0: focus at the bottom-right corner, radius the diagonal.
    Ref<GraphicsContext> r0 = Canvas(100, 100);
    GradientHelper::drawCellGradient(*r0, RedToBlue(1, 0, 0).get(), { 0, 0, 100, 100 }, 0);
    ExpectPixel(*r0, 99, 99, 255, 0, 0, 6);
    ExpectPixel(*r0, 50, 50, 127, 0, 128, 6);

    // A cell's path kind paints as the rectangular kind with its direction
    // mirrored: direction 1 puts the focus top right.
    Ref<GraphicsContext> rect = Canvas(100, 100);
    GradientHelper::drawCellGradient(*rect, RedToBlue(3, 0, 1).get(), { 0, 0, 100, 100 }, 0);
    // Below the diagonal from the focus the gradient runs down to the
    // bottom edge; left of it, across to the left edge.
    ExpectPixel(*rect, 98, 1, 251, 0, 4, 8);
    // The larger of the two distances from the focus corner sets the colour. This pixel's centre
    // is 49.5 from the right and 60.5 from the top, so red is 255 x 0.395, about 101. The next one
    // is 94.5 from the right, so red is 255 x 0.055, about 14.
    ExpectPixel(*rect, 50, 60, 101, 0, 154, 6);
    ExpectPixel(*rect, 5, 50, 14, 0, 241, 6);

    // The shape path kind: a radial to 0.8 of the radius, last colour past it.
    Ref<GraphicsContext> path = Canvas(100, 100);
    // The shape painter, unlike the cell painter, gets its outline as the context's current path,
    // so the path is built just before the call.
    path->BeginPath();
    path->AddRect({ 0, 0, 100, 100 });
    GradientHelper::drawShapeGradient(*path, RedToBlue(3, 0, 2).get(), { 0, 0, 100, 100 }, 0);
    // The gradient ends at 0.8 x 70.7, about 56.6. This pixel's centre is 46.5 away from the
    // middle on both axes, about 65.8 in a straight line, so it is past the end and fully blue.
    ExpectPixel(*path, 3, 3, 0, 0, 255, 4);
    ExpectPixel(*path, 50, 50, 255, 0, 0, 6);
}

TEST(GradientHelperTest, InvalidGradientsPaintNothing)
{
    // The model keeps angles in range; isAngleValid guards the painter
    // from any that are not.
    struct Case {
        const char* what;
        GraphicsRect rect;
        bool stops;
    } cases[] = {
        { "zero width", { 10, 0, 0, 50 }, true },
        { "zero height", { 0, 10, 50, 0 }, true },
        { "NaN rect", { std::nan(""), 0, 50, 50 }, true },
        { "infinite rect", { 0, 0, INFINITY, 50 }, true },
        { "no stops", { 0, 0, 50, 50 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<KelmoGradient> g = KelmoGradient::Create(nullptr);
        // Both stops are the same green, so paint would show on the white canvas wherever along
        // the gradient a pixel fell.
        if (c.stops) {
            g->SetGradientColor_(0, 0x00FF00FF);
            g->SetGradientColor_(1, 0x00FF00FF);
        }
        for (int style = 0; style < 4; ++style) {
            g->SetGradientStyle_(style);
            // A fresh canvas for each kind keeps stray paint from being blamed on the next one.
            // The path covers the canvas, so the shape painter has something to fill and the
            // pixels stay white only if it declines the gradient.
            Ref<GraphicsContext> canvas = Canvas(50, 50);
            canvas->BeginPath();
            canvas->AddRect({ 0, 0, 50, 50 });
            GradientHelper::drawShapeGradient(*canvas, g.get(), c.rect, 0);
            GradientHelper::drawCellGradient(*canvas, g.get(), c.rect, 0);
            ExpectPixel(*canvas, 25, 25, 255, 255, 255, 0);
            ExpectPixel(*canvas, 5, 5, 255, 255, 255, 0);
        }
        // The size of 50 x 50 and the factors of 1 are valid, which leaves the rect as the only
        // reason for a null result. The case without stops is not asked, since its rect is a good
        // one.
        if (c.stops) {
            EXPECT_FALSE(GradientHelper::gradientColorWithGradient(g.get(), c.rect, { 50, 50 }, 1, 1));
        }
    }
    EXPECT_FALSE(GradientHelper::gradientColorWithGradient(RedToBlue(0, 0).get(), { 0, 0, 50, 50 }, { 0, 0 }, 1, 1));
    EXPECT_FALSE(GradientHelper::gradientColorWithGradient(
        RedToBlue(0, 0).get(), { 0, 0, 50, 50 }, { 50, 50 }, std::nan(""), 1));
    // The same gradient and rect give an image once size and factors are valid, so the two
    // refusals above come from the zero size and the NaN.
    EXPECT_TRUE(GradientHelper::gradientColorWithGradient(RedToBlue(0, 0).get(), { 0, 0, 50, 50 }, { 50, 50 }, 1, 1));
}

TEST(GradientHelperTest, TurningGradientFollowsFlips)
{
    // Engine angle 0 is 0 here; flipped both ways it turns by 90 + 180.
    Ref<KelmoImage> shape = KelmoImage::Create(nullptr, String::Create(u"rect").get());
    KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
    fill->SetFillType_(3);
    Ref<KelmoGradient> g = RedToBlue(0, 20);
    // ShapeAngle is handed only the gradient, so the parent link is what leads it to the fill and
    // on to the shape whose flips it reads.
    g->SetParent(fill);
    fill->SetGradient_(g);
    g->SetRotateWithShape_(true);
    EXPECT_EQ(GradientHelper::ShapeAngle(*g, { 0, 0, 100, 100 }, true), 340);
    shape->SetFlipX_(true);
    shape->SetFlipY_(true);
    ASSERT_TRUE(shape->GetDisplayFlipX() && shape->GetDisplayFlipY());
    // The result is not reduced to one turn: 340 + 270 stays 610, and a caller has to be ready for
    // angles above 360.
    EXPECT_EQ(GradientHelper::ShapeAngle(*g, { 0, 0, 100, 100 }, true), 340 + 270);
    // The shape is still flipped here; with the flag off the flips no longer count.
    g->SetRotateWithShape_(false);
    EXPECT_EQ(GradientHelper::ShapeAngle(*g, { 0, 0, 100, 100 }, true), 340);
    // Painted at (340 + 270) mod 360 = 250: the first stop towards the top.
    g->SetRotateWithShape_(true);
    Ref<GraphicsContext> c = Canvas(100, 100);
    c->BeginPath();
    c->AddRect({ 0, 0, 100, 100 });
    GradientHelper::drawShapeGradient(*c, g.get(), { 0, 0, 100, 100 }, 0);
    // As 45 points up and to the right, 250 points down and a little to the left, so red starts
    // near the top. Comparing two pixels checks the direction without tying the test to exact
    // colours.
    EXPECT_GT(c->GetPixel(50, 2).red, c->GetPixel(50, 97).red);
}

TEST(GradientHelperTest, OutlineGradientOverARectangleFollowsItsEdges)
{
    // From the centre out along the outline: over a rectangle (a slide's
    // background) every point of the edge is the outer colour, the corner
    // as the middle of a side, as a path gradient of the rectangle has it.
    Ref<KelmoGradient> outline = RedToBlue(3, 0, 2);
    Ref<KelmoGradient> rectangle = RedToBlue(2, 0, 2);
    Ref<GraphicsContext> a = Canvas(100, 60), b = Canvas(100, 60);
    GradientHelper::drawRectangleGradient(*a, outline.get(), { 0, 0, 100, 60 }, 0);
    GradientHelper::drawRectangleGradient(*b, rectangle.get(), { 0, 0, 100, 60 }, 0);
    // The two kinds must agree pixel for pixel over a rectangle. With the shape painter, kind 3 is
    // a round gradient instead, whose corners lie further out than its sides.
    EXPECT_TRUE(a->GetPixels() == b->GetPixels());
    const GraphicsPixel corner = a->GetPixel(1, 1), side = a->GetPixel(1, 30), top = a->GetPixel(50, 1);
    // Corner and side are both 48.5 of 50 out from the centre, the top 28.5 of 30, so their blues
    // are about 247, 247 and 242, inside the tolerance of 8.
    EXPECT_LE(std::abs(corner.blue - side.blue), 8);
    EXPECT_LE(std::abs(corner.blue - top.blue), 8);
    EXPECT_GT(a->GetPixel(1, 30).blue, a->GetPixel(25, 30).blue + 60);
}

// The pixels of a rect filled by the painter; on a page, a context whose
// default space is y up (a bitmap, as a PDF page) drawn y down as a view.
Ref<GraphicsContext> Filled(
    KelmoFillStyle& fill, int fillMode = 5, double zoom = 1, bool subAction = true, bool page = false)
{
    Ref<GraphicsContext> c = Canvas(48, 48);
    if (page) {
        RefPtr<GraphicsContext> up = GraphicsContext::CreateBitmap(48, 48, GraphicsContext::BitmapFormat::kRGBA);
        EXPECT_TRUE(up);
        up->Clear({ 1, 1, 1, 1 });
        // Together the two calls map y to 48 - y, which puts y 0 at the top of the y-up bitmap.
        // Rows read back with GetPixel can then be compared with those of the other canvas.
        up->TranslateCTM(0, 48);
        up->ScaleCTM(1, -1);
        c = up.releaseNonNull();
    }
    c->ScaleCTM(zoom, zoom);
    Ref<PathAction> painter = PathAction::object();
    // Dividing by the zoom keeps the filled area at 48 x 48 pixels: at zoom 3 the rect is 16 units
    // a side.
    painter->initWithFillStyle(&fill, nullptr, subAction, { 0, 0, 48 / zoom, 48 / zoom });
    // This flag selects filling; Stroked leaves it alone and gets a line.
    painter->m_bFilling = true;
    Ref<KelmoPath> path = KelmoPath::Create();
    // The KelmoPath carries only the fill mode, while the outline comes from the context. As the
    // tests below pin it, 5 keeps the colours, 0 multiplies by 0.6, 2 goes 40 % of the way to
    // white and 4 paints nothing.
    path->SetFillType(fillMode);
    c->BeginPath();
    c->AddRect({ 0, 0, 48 / zoom, 48 / zoom });
    painter->performActionWithPath(path.get(), *c);
    return c;
}

TEST(PathActionTest, EveryPatternPresetTilesEveryEightUnits)
{
    for (int type = 0; type < 54; ++type) {
        SCOPED_TRACE(type);
        RefPtr<GraphicsImage> tile = PathAction::PatternTileImage(PathAction::ImageNameFromPatternType(type));
        ASSERT_TRUE(tile);
        ASSERT_EQ(tile->GetWidth(), 8);
        const std::vector<GraphicsPixel> bits = tile->GetPixels();
        Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
        fill->SetFillType_(4);
        Ref<KelmoPattern> pattern = KelmoPattern::Create(fill.get());
        pattern->SetPatternType_(type);
        pattern->SetForegroundColor_(0x000080FF);
        pattern->SetBackgroundColor_(0xFFFF00FF);
        fill->SetPattern_(pattern);
        // A page shows the cells as a screen does, first row at the top.
        for (auto [zoom, page] : { std::pair { 1.0, false }, { 3.0, false }, { 1.0, true }, { 3.0, true } }) {
            Ref<GraphicsContext> c = Filled(*fill, 5, zoom, true, page);
            int wrong = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x) {
                    // The tile's alpha is coverage: above one half the pixel takes the foreground,
                    // otherwise the background. The lookup goes by canvas pixel at both zooms, so
                    // at zoom 3 a cell is still 8 pixels wide, not 24.
                    const bool on = bits[(y % 8) * 8 + x % 8].alpha > 127;
                    const GraphicsPixel p = c->GetPixel(x, y);
                    // Counting the misses gives one failure per canvas instead of up to 2304. The
                    // limits suit navy, with blue at 128, on yellow, with red at 255 and blue at
                    // 0.
                    wrong += on ? !(p.red < 8 && p.blue > 120) : !(p.red > 247 && p.blue < 8);
                }
            EXPECT_EQ(wrong, 0) << "zoom " << zoom << (page ? " on a page" : "");
        }
    }
    // Types outside the presets, on either side, fall back to one tile name instead of null.
    EXPECT_STREQ(PathAction::ImageNameFromPatternType(60), "1.png");
    EXPECT_STREQ(PathAction::ImageNameFromPatternType(-1), "1.png");
    // Diagonal cross has a tile of its own, not the 30 % tile.
    EXPECT_STRNE(PathAction::ImageNameFromPatternType(6), PathAction::ImageNameFromPatternType(30));
}

TEST(PathActionTest, PatternShadeDarkensTheBackgroundOnly)
{
    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    fill->SetFillType_(4);
    Ref<KelmoPattern> pattern = KelmoPattern::Create(fill.get());
    pattern->SetPatternType_(8); // dkDnDiag: (x - y) mod 4 in {0, 1}
    pattern->SetForegroundColor_(0x0000FFFF);
    pattern->SetBackgroundColor_(0xC8C8C8FF);
    fill->SetPattern_(pattern);
    // Mode 0 is the darkening one. Pixel (0, 0) is on a stripe and keeps its full blue; pixel (2,
    // 0) has x - y = 2, so it is background.
    Ref<GraphicsContext> c = Filled(*fill, 0);
    ExpectPixel(*c, 0, 0, 0, 0, 255);
    ExpectPixel(*c, 2, 0, 120, 120, 120); // 200 x 0.6
}

TEST(PathActionTest, PatternOwnPictureBecomesCoverage)
{
    // A 2 x 2 picture: black top left, white elsewhere.
    std::vector<uint8_t> rgba = { 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 };
    std::vector<uint8_t> png = ImageDecoder::EncodePNG(2, 2, rgba);
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = ImageAttributes1::kImagePNG;
    picture->SetData(Data::Create(std::move(png)).get());
    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    fill->SetFillType_(4);
    Ref<KelmoPattern> pattern = KelmoPattern::Create(fill.get());
    pattern->SetForegroundColor_(0xFF0000FF);
    pattern->SetBackgroundColor_(0x00FF00FF);
    // The pattern is given a picture and no preset type. Dark picture pixels then take the
    // foreground colour and white ones the background, whatever the picture's own colours.
    pattern->SetImage_(picture.get());
    fill->SetPattern_(pattern);
    Ref<GraphicsContext> c = Filled(*fill);
    ExpectPixel(*c, 0, 0, 255, 0, 0);
    // Green here and at (3, 3) shows that the picture keeps its size: stretched over an 8-unit
    // cell, its black quarter would reach both pixels.
    ExpectPixel(*c, 1, 0, 0, 255, 0);
    ExpectPixel(*c, 8, 8, 255, 0, 0); // cells every 8 units
    ExpectPixel(*c, 3, 3, 0, 255, 0);
}

TEST(PathActionTest, SolidFillsShadesAndCollectedPaths)
{
    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    fill->SetFillType_(1);
    fill->SetColor_(0x8040C0FF);
    fill->SetOpacity_(0.5);
    Ref<GraphicsContext> half = Filled(*fill);
    // Half opacity over white is the mean of the two: for red, (128 + 255) / 2 = 191.
    ExpectPixel(*half, 10, 10, (0x80 + 255) / 2, (0x40 + 255) / 2, (0xC0 + 255) / 2);
    fill->SetOpacity_(1);
    Ref<GraphicsContext> light = Filled(*fill, 2);
    // Mode 2 moves each channel 40 % of the way to white: red goes from 128 to 128 + 127 x 0.4,
    // about 179.
    ExpectPixel(*light, 10, 10, std::lround(0x80 + (255 - 0x80) * 0.4), std::lround(0x40 + (255 - 0x40) * 0.4),
        std::lround(0xC0 + (255 - 0xC0) * 0.4));
    Ref<GraphicsContext> none = Filled(*fill, 4);
    ExpectPixel(*none, 10, 10, 255, 255, 255, 0);
    // Outside sub-action mode only gradients are the painter's.
    Ref<GraphicsContext> collected = Filled(*fill, 5, 1, false);
    ExpectPixel(*collected, 10, 10, 255, 255, 255, 0);
    fill->SetFillType_(3);
    fill->SetGradient_(RedToBlue(0, 0));
    Ref<GraphicsContext> gradient = Filled(*fill, 5, 1, false);
    ExpectPixel(*gradient, 0, 10, 252, 0, 3, 6);

    // A negative shade scales the value towards 0, 0.5 x (1 - 0.4) = 0.3; a positive one moves it
    // towards 1, 0.5 + 0.5 x 0.4 = 0.7. Shades beyond -1 and 1 still give a result between 0 and
    // 1.
    EXPECT_NEAR(PathAction::applyShade(-0.4, 0.5), 0.3, 1e-12);
    EXPECT_NEAR(PathAction::applyShade(0.4, 0.5), 0.7, 1e-12);
    EXPECT_EQ(PathAction::applyShade(1.5, 0.5), 1);
    EXPECT_EQ(PathAction::applyShade(-3, 0.5), 0);
}

TEST(PathActionTest, StretchedPictureFillKeepsTheClip)
{
    std::vector<uint8_t> rgba(4 * 4 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = 255, rgba[i + 3] = 255;
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = ImageAttributes1::kImagePNG;
    picture->SetData(Data::Create(ImageDecoder::EncodePNG(4, 4, rgba)).get());
    Ref<KelmoFillStyle> fill = KelmoFillStyle::Create(nullptr);
    fill->SetFillType_(2);
    fill->SetImage_(picture.get());
    // The first and third values are insets from the left and right as fractions of the width, so
    // over 100 units the picture spans x 10 to 90. The pixels checked below stay clear of those
    // two edges.
    fill->SetStretchInfo_(0.1, 0, 0.1, 0);
    Ref<GraphicsContext> c = Canvas(100, 20);
    Ref<PathAction> painter = PathAction::object();
    painter->initWithFillStyle(fill.get(), nullptr, true, { 0, 0, 100, 20 });
    painter->m_bFilling = true;
    c->BeginPath();
    c->AddRect({ 0, 0, 100, 20 });
    painter->performActionWithPath(nullptr, *c);
    ExpectPixel(*c, 9, 10, 255, 255, 255, 2);
    ExpectPixel(*c, 11, 10, 255, 0, 0, 2);
    ExpectPixel(*c, 88, 10, 255, 0, 0, 2);
    ExpectPixel(*c, 91, 10, 255, 255, 255, 2);
    // The clip after the fill is the one from before.
    c->SetFillColor({ 0, 0, 0, 1 });
    c->FillRect({ 0, 0, 100, 20 });
    ExpectPixel(*c, 50, 10, 0, 0, 0, 0);
}

// The run lengths of ink along row y from x0 to x1.
std::vector<int> Runs(const GraphicsContext& c, int y, int x0, int x1)
{
    // Ink counts as positive and gaps as negative, so two on, two off reads { 2, -2 }. Ink means
    // red below 128, which suits black lines on white.
    std::vector<int> runs;
    bool ink = false;
    int length = 0;
    for (int x = x0; x < x1; ++x) {
        const bool now = c.GetPixel(x, y).red < 128;
        // The length test keeps an empty gap out of the list when the row starts with ink, since
        // the scan begins in the gap state.
        if (now != ink && length) {
            runs.push_back(ink ? length : -length);
            length = 0;
        }
        ink = now;
        ++length;
    }
    // The last run has no change of state after it, so it is added here, cut off at x1.
    runs.push_back(ink ? length : -length);
    return runs;
}

Ref<GraphicsContext> Stroked(int style, double thickness, float scaleFactor, KelmoFillStyle* lineFill = nullptr)
{
    Ref<GraphicsContext> c = Canvas(100, 20);
    Ref<KelmoLineStyle> line = KelmoLineStyle::Create(nullptr);
    line->SetColor_(0x000000FF);
    line->SetThickness_(thickness);
    line->SetStyle_(style);
    line->SetOpacity_(1);
    if (lineFill)
        line->SetFillStyle_(lineFill);
    Ref<PathAction> painter = PathAction::object();
    painter->m_pLineStyle = line.get();
    painter->scaleFactor = scaleFactor;
    c->BeginPath();
    // A line centred on y 10 with thickness 2 covers rows 9 and 10 completely, so row 10 gives
    // clean run lengths without half-covered pixels.
    c->MoveTo(0, 10);
    c->LineTo(100, 10);
    painter->performActionWithPath(nullptr, *c);
    return c;
}

TEST(PathActionTest, DashStylesAndLineWidths)
{
    EXPECT_EQ(Runs(Stroked(0, 2, 1), 10, 0, 100), (std::vector<int> { 100 }));
    EXPECT_EQ(Runs(Stroked(7, 2, 1), 10, 0, 100), (std::vector<int> { 100 }));
    // Dashes scale with the line width: at width 2, style 1 is one width on and one off, style 2
    // two and two, style 3 four and four. The scanned ranges end on a whole period, so the last
    // run is not cut short.
    EXPECT_EQ(Runs(Stroked(1, 2, 1), 10, 0, 12), (std::vector<int> { 2, -2, 2, -2, 2, -2 }));
    EXPECT_EQ(Runs(Stroked(2, 2, 1), 10, 0, 16), (std::vector<int> { 4, -4, 4, -4 }));
    EXPECT_EQ(Runs(Stroked(3, 2, 1), 10, 0, 32), (std::vector<int> { 8, -8, 8, -8 }));
    // Round dots 4 apart: ink centred on 0, 4, 8...
    const Ref<GraphicsContext> dots = Stroked(4, 2, 1);
    // The loop starts at 4 and stops before 96 to leave out the dots at the line's ends.
    for (int x = 4; x < 96; x += 4) {
        EXPECT_LT(dots->GetPixel(x, 10).red, 128) << x;
        EXPECT_GT(dots->GetPixel(x + 2, 10).red, 200) << x;
    }
    // Nothing without a width.
    EXPECT_EQ(Runs(Stroked(0, 0, 1), 10, 0, 100), (std::vector<int> { -100 }));
    EXPECT_EQ(Runs(Stroked(0, 2, 0), 10, 0, 100), (std::vector<int> { -100 }));
    EXPECT_EQ(Runs(Stroked(0, std::nan(""), 1), 10, 0, 100), (std::vector<int> { -100 }));
}

TEST(PathActionTest, GradientLinesStrokeWithTheGradient)
{
    Ref<KelmoFillStyle> lineFill = KelmoFillStyle::Create(nullptr);
    lineFill->SetFillType_(3);
    Ref<KelmoGradient> g = RedToBlue(0, 0);
    g->SetParent(lineFill.get());
    lineFill->SetGradient_(g);
    Ref<GraphicsContext> c = Stroked(0, 4, 1, lineFill.get());
    ExpectPixel(*c, 1, 10, 252, 0, 3, 8);
    ExpectPixel(*c, 98, 10, 3, 0, 252, 8);
    ExpectPixel(*c, 50, 10, 127, 0, 128, 8);
    // A thickness of 4 covers rows 8 to 11, so row 2 staying white shows that the gradient is
    // confined to the stroke.
    ExpectPixel(*c, 50, 2, 255, 255, 255, 0);
}

} // namespace
} // namespace kelmo
