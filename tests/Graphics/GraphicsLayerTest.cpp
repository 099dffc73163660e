// The graphics layer's state, transforms, paths, images, patterns, masks,
// shadows and contexts, read back through pixels.

#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"

#include "RasterCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

constexpr GraphicsColor kPaper { 1, 1, 1, 1 };
constexpr GraphicsColor kInk { 0, 0, 0, 1 };
constexpr GraphicsColor kRed { 1, 0, 0, 1 };
constexpr GraphicsPixel kPaperPixel { 255, 255, 255, 255 };
constexpr GraphicsPixel kInkPixel { 0, 0, 0, 255 };
constexpr GraphicsPixel kRedPixel { 255, 0, 0, 255 };
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

Ref<GraphicsContext> PaperImage(int width, int height)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(width, height);
    EXPECT_TRUE(context);
    context->Clear(kPaper);
    context->SetFillColor(kInk);
    context->SetStrokeColor(kInk);
    return Ref<GraphicsContext>(*context);
}

int Count(const GraphicsContext& context, GraphicsPixel pixel)
{
    const std::vector<GraphicsPixel> pixels = context.GetPixels();
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), pixel));
}

// Ink (darkness summed over the pixels, in whole pixels) of a context.
double Ink(const GraphicsContext& context)
{
    double ink = 0;
    for (const GraphicsPixel& p : context.GetPixels())
        ink += (255 - RasterCompare::OverWhite(p.red, p.green, p.blue, p.alpha)[1]) / 255.0;
    return ink;
}

void ExpectNear(const GraphicsTransform& t, const GraphicsTransform& want)
{
    EXPECT_NEAR(t.a, want.a, 1e-9);
    EXPECT_NEAR(t.b, want.b, 1e-9);
    EXPECT_NEAR(t.c, want.c, 1e-9);
    EXPECT_NEAR(t.d, want.d, 1e-9);
    EXPECT_NEAR(t.tx, want.tx, 1e-9);
    EXPECT_NEAR(t.ty, want.ty, 1e-9);
}

} // namespace

TEST(GraphicsLayer, TransformStepsApplyBeforeTheCurrentTransformation)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImageContext({ 50, 40 }, 2);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetWidth(), 100);
    EXPECT_EQ(c->GetHeight(), 80);
    ExpectNear(c->GetCTM(), { 2, 0, 0, 2, 0, 0 });
    c->TranslateCTM(10, 5);
    c->ScaleCTM(3, 1);
    // (1, 1) scales to (3, 1), moves to (13, 6), then the device scale.
    const GraphicsPoint p = c->GetCTM().Apply({ 1, 1 });
    EXPECT_NEAR(p.x, 26, 1e-9);
    EXPECT_NEAR(p.y, 12, 1e-9);
    c->RotateCTM(std::numbers::pi / 2);
    const GraphicsPoint q = c->GetCTM().Apply({ 1, 0 });
    EXPECT_NEAR(q.x, 20, 1e-9);
    EXPECT_NEAR(q.y, 12, 1e-9);
    // Scale factors are the lengths of the CTM's columns.
    // The CTM is now (0, 2, -6, 0, 20, 10): sqrt(a^2 + c^2), sqrt(b^2 + d^2).
    EXPECT_NEAR(c->GetHorizontalScaleFactor(), 6, 1e-9);
    EXPECT_NEAR(c->GetVerticalScaleFactor(), 2, 1e-9);
    // The concatenated step comes first: (0, 1), turned to (-1, 0), ...
    c->ConcatCTM({ 1, 0, 0, 1, 0, 1 });
    const GraphicsPoint r = c->GetCTM().Apply({ 0, 0 });
    EXPECT_NEAR(r.x, 14, 1e-9);
    EXPECT_NEAR(r.y, 10, 1e-9);

    // Bitmap and PDF contexts count y up from their bottom edge.
    RefPtr<GraphicsContext> bitmap = GraphicsContext::CreateBitmap(30, 20, GraphicsContext::BitmapFormat::kRGBA);
    ASSERT_TRUE(bitmap);
    ExpectNear(bitmap->GetCTM(), { 1, 0, 0, -1, 0, 20 });
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(pdf);
    ASSERT_TRUE(pdf->BeginPage());
    ExpectNear(pdf->GetCTM(), { 1, 0, 0, -1, 0, 792 });
    const GraphicsTransform flipped { 1, 0, 0, -1, 0, 100 };
    EXPECT_TRUE(flipped.d < 0);
    ExpectNear(GraphicsTransform::Concat(flipped, flipped.Inverted()), {});
}

TEST(GraphicsLayer, SavedStateComesBackWhole)
{
    Ref<GraphicsContext> c = PaperImage(40, 40);
    c->SetLineWidth(3);
    c->SetFillColor(kRed);
    c->SaveState();
    c->SetLineWidth(9);
    c->SetFillColor(kInk);
    c->TranslateCTM(10, 10);
    c->ClipToRect({ 0, 0, 5, 5 });
    c->SetAlpha(0.2);
    c->SetInterpolationQuality(GraphicsContext::kInterpolationHigh);
    EXPECT_EQ(c->GetStateDepth(), 1u);
    c->RestoreState();
    EXPECT_EQ(c->GetStateDepth(), 0u);
    EXPECT_EQ(c->GetLineWidth(), 3);
    EXPECT_EQ(c->GetInterpolationQuality(), GraphicsContext::kInterpolationDefault);
    ExpectNear(c->GetCTM(), {});
    const GraphicsRect clip = c->GetClipBoundingBox();
    EXPECT_EQ(clip, (GraphicsRect { 0, 0, 40, 40 }));
    c->FillRect({ 20, 20, 10, 10 });
    // The fill is the red saved, opaque, outside the restored clip.
    EXPECT_EQ(c->GetPixel(25, 25), kRedPixel);
    // A restore with nothing saved is ignored.
    c->RestoreState();
    c->RestoreState();
    EXPECT_EQ(c->GetLineWidth(), 3);
    // States saved past the cap still pair up with their restores.
    for (size_t i = 0; i < GraphicsLimits::kMaxStateDepth + 5; ++i)
        c->SaveState();
    c->SetLineWidth(7);
    for (size_t i = 0; i < GraphicsLimits::kMaxStateDepth + 5; ++i)
        c->RestoreState();
    EXPECT_EQ(c->GetLineWidth(), 3);
    // The clip box of a clipped context, in user space.
    c->SaveState();
    c->TranslateCTM(5, 5);
    c->ClipToRect({ 2, 3, 10, 6 });
    EXPECT_EQ(c->GetClipBoundingBox(), (GraphicsRect { 2, 3, 10, 6 }));
    c->RestoreState();
}

// Each hostile request is refused or drawn within the caps; a later fill on
// the same context is still visible.
TEST(GraphicsLayer, HostileRequestsLeaveLaterFillsVisible)
{
    const double zeros[] = { 0, 0 };
    const double negative[] = { 4, -1 };
    std::vector<double> million(1000000, 0.5);
    struct Case {
        const char* what;
        std::function<void(GraphicsContext&)> call;
    };
    const Case cases[] = {
        { "NaN path points",
            [](GraphicsContext& c) {
                c.MoveTo(kNaN, 5);
                c.LineTo(3, kNaN);
                c.CurveTo(kNaN, 0, 0, 0, 0, 0);
                c.FillPath();
            } },
        { "infinite transform steps",
            [](GraphicsContext& c) {
                c.TranslateCTM(kInf, 0);
                c.ScaleCTM(-kInf, 1);
                c.RotateCTM(kNaN);
            } },
        { "singular CTM until restore",
            [](GraphicsContext& c) {
                c.SaveState();
                c.ScaleCTM(0, 1);
                c.FillRect({ 0, 0, 20, 20 });
                EXPECT_EQ(Count(c, kInkPixel), 0);
                c.RestoreState();
            } },
        { "all-zero CTM",
            [](GraphicsContext& c) {
                c.SaveState();
                c.ConcatCTM({ 0, 0, 0, 0, 0, 0 });
                c.DrawLinearGradient(*GraphicsGradient::Create({ kInk, kInk }, {}), { 0, 0 }, { 1, 1 }, { true, true });
                c.StrokeRect({ 1, 1, 5, 5 });
                EXPECT_EQ(Count(c, kInkPixel), 0);
                c.RestoreState();
            } },
        { "all-zero dashes", [&](GraphicsContext& c) { c.SetLineDash(0, zeros, 2); } },
        { "negative dashes", [&](GraphicsContext& c) { c.SetLineDash(0, negative, 2); } },
        { "a dash of a million lengths",
            [&](GraphicsContext& c) {
                c.SetLineDash(0, million.data(), million.size());
                c.StrokeRect({ 2, 2, 10, 10 });
            } },
        { "restore underflow",
            [](GraphicsContext& c) {
                for (int i = 0; i < 5; ++i)
                    c.RestoreState();
            } },
        { "0 x 0 and 40,000 x 40,000 requests",
            [](GraphicsContext& c) {
                EXPECT_FALSE(GraphicsContext::CreateImage(0, 0));
                EXPECT_FALSE(GraphicsContext::CreateImage(40000, 40000));
                EXPECT_FALSE(GraphicsContext::CreateImageContext({ 40000, 40000 }, 1));
                c.FillRect({ 5, 5, 0, 0 });
                c.SaveState();
                c.ClipToRect({ 0, 0, 0, 0 });
                c.FillRect({ -20000, -20000, 40000, 40000 });
                c.RestoreState();
                EXPECT_EQ(Count(c, kInkPixel), 0);
            } },
        { "a mask of the wrong size",
            [](GraphicsContext& c) {
                std::string error;
                EXPECT_FALSE(
                    GraphicsImage::CreateMask(40, 40, 1, 5, Data::Create(std::vector<uint8_t>(10)), false, &error));
                EXPECT_EQ(error, "buffer shorter than height x bytes per row");
                // A mask smaller than its rect is scaled to it.
                RefPtr<GraphicsImage> small = GraphicsImage::CreateMask(1, 1, 8, 1, Data::Create({ 0 }));
                ASSERT_TRUE(small);
                c.SaveState();
                c.ClipToMask({ 0, 0, 40, 40 }, *small);
                c.RestoreState();
            } },
        { "arcs of NaN and 1e300 radius",
            [](GraphicsContext& c) {
                Ref<GraphicsPath> p = GraphicsPath::Create();
                p->AddArc(10, 10, kNaN, 0, 1, false);
                p->AddArc(10, 10, 1e300, 0, 6, true);
                p->AddArcToPoint(20, 20, 30, 10, 1e300);
                c.AddPath(*p);
                c.StrokePath();
                c.BeginPath();
            } },
        { "a blur of 1e9 over a target of 1e9 pixels",
            [](GraphicsContext& c) {
                c.SaveState();
                c.SetShadow({ 3, 3 }, 1e9, { 0, 0, 0, 1 });
                c.FillRect({ -15000, -15000, 31623, 31623 });
                c.RestoreState();
                c.Clear(kPaper);
            } },
        { "a path of 10^7 points",
            [](GraphicsContext&) {
                Ref<GraphicsPath> p = GraphicsPath::Create();
                p->MoveTo(0, 0);
                for (int i = 0; i < 10000000; ++i)
                    p->LineTo(i % 2 ? 3 : 0, (i / 2) % 3);
                EXPECT_TRUE(p->IsTruncated());
                EXPECT_EQ(p->GetPointCount(), GraphicsLimits::kMaxPathPoints);
                // Its bounding box is still the points it holds.
                EXPECT_EQ(p->GetBoundingBox(), (GraphicsRect { 0, 0, 3, 2 }));
            } },
        { "huge line widths and miter limits",
            [](GraphicsContext& c) {
                c.SaveState();
                c.SetLineWidth(1e300);
                c.SetMiterLimit(1e300);
                c.ScaleCTM(1e8, 1e8);
                c.StrokeRect({ 0, 0, 1, 1 });
                c.RestoreState();
                c.Clear(kPaper);
            } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Ref<GraphicsContext> c = PaperImage(40, 40);
        k.call(*c);
        c->SetFillColor(kInk);
        c->FillRect({ 10, 10, 10, 10 });
        EXPECT_EQ(c->GetPixel(15, 15), kInkPixel);
        EXPECT_EQ(Count(*c, kInkPixel), 100);
    }
}

TEST(GraphicsLayer, PathValues)
{
    Ref<GraphicsPath> p = GraphicsPath::Create();
    EXPECT_TRUE(p->IsEmpty());
    EXPECT_EQ(p->GetBoundingBox(), GraphicsRect {});
    EXPECT_FALSE(p->GetCurrentPoint());
    p->MoveTo(kNaN, 5);
    EXPECT_TRUE(p->IsEmpty());
    // The box holds the curve, not its control points.
    p->MoveTo(0, 0);
    p->CubicTo(0, 40, 40, 40, 40, 0);
    const GraphicsRect box = p->GetBoundingBox();
    EXPECT_NEAR(box.height, 30, 1e-9);
    EXPECT_NEAR(box.width, 40, 1e-9);
    EXPECT_EQ(*p->GetCurrentPoint(), (GraphicsPoint { 40, 0 }));
    Ref<GraphicsPath> moved = p->CreateTransformedCopy(GraphicsTransform::Translation(5, 7));
    EXPECT_NEAR(moved->GetBoundingBox().x, 5, 1e-9);
    EXPECT_NEAR(moved->GetBoundingBox().y, 7, 1e-9);
    // Radii beyond half the sides are cut there: a 40 x 20 rect with 50.
    Ref<GraphicsPath> rounded = GraphicsPath::Create();
    rounded->AddRoundedRect({ 0, 0, 40, 20 }, 50, 50);
    EXPECT_NEAR(rounded->GetBoundingBox().width, 40, 1e-9);
    Ref<GraphicsContext> c = PaperImage(60, 40);
    c->SetAntialias(false);
    c->AddPath(*rounded);
    c->FillPath();
    // A 10 radius leaves the corner pixel white but a pixel 4 in filled.
    EXPECT_EQ(c->GetPixel(0, 0), kPaperPixel);
    EXPECT_EQ(c->GetPixel(4, 4), kInkPixel);
    EXPECT_EQ(c->GetPixel(20, 0), kInkPixel);
    // A rect under a transform.
    Ref<GraphicsPath> rotated = GraphicsPath::Create();
    const GraphicsTransform turn = GraphicsTransform::Rotation(std::numbers::pi / 2);
    rotated->AddRect({ 0, 0, 10, 5 }, &turn);
    EXPECT_NEAR(rotated->GetBoundingBox().x, -5, 1e-9);
    EXPECT_NEAR(rotated->GetBoundingBox().height, 10, 1e-9);
    // A path adding itself doubles.
    Ref<GraphicsPath> twice = GraphicsPath::Create();
    twice->AddRect({ 0, 0, 1, 1 });
    twice->AddPath(*twice);
    EXPECT_EQ(twice->GetElements().size(), 10u);
}

TEST(GraphicsLayer, TangentArcsMeetBothLines)
{
    struct Case {
        const char* what;
        GraphicsPoint p0, p1, p2;
        double radius;
        GraphicsPoint tangentIn, tangentOut;
    };
    const Case cases[] = {
        { "right angle", { 10, 20 }, { 50, 20 }, { 50, 80 }, 20, { 30, 20 }, { 50, 40 } },
        { "30 degrees", { 10, 20 }, { 80, 20 }, { 28.0384758, 50 }, 10, { 42.6794919, 20 },
            { 47.6794919, 38.6602540 } },
        { "collinear", { 10, 50 }, { 50, 50 }, { 90, 50 }, 20, { 50, 50 }, { 50, 50 } },
        { "zero radius", { 10, 50 }, { 50, 50 }, { 50, 90 }, 0, { 50, 50 }, { 50, 50 } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Ref<GraphicsPath> p = GraphicsPath::Create();
        p->MoveTo(k.p0.x, k.p0.y);
        p->AddArcToPoint(k.p1.x, k.p1.y, k.p2.x, k.p2.y, k.radius);
        const std::vector<GraphicsPoint>& points = p->GetPoints();
        // The line ends at the first tangent point, the arc at the second.
        ASSERT_GE(points.size(), 2u);
        EXPECT_NEAR(points[1].x, k.tangentIn.x, 1e-6);
        EXPECT_NEAR(points[1].y, k.tangentIn.y, 1e-6);
        EXPECT_NEAR(points.back().x, k.tangentOut.x, 1e-6);
        EXPECT_NEAR(points.back().y, k.tangentOut.y, 1e-6);
    }
}

TEST(GraphicsLayer, CallerBuffersAreCheckedAndKeptAlive)
{
    struct Case {
        const char* what;
        int width, height, bpc, bpp;
        size_t bytesPerRow;
        uint32_t info;
        size_t bufferLength, offset, length;
        const char* error;
    };
    const Case cases[] = {
        { "short buffer", 4, 4, 8, 32, 16, 0x2002, 63, 0, 63, "buffer shorter than height x bytes per row" },
        { "short stride", 4, 4, 8, 32, 15, 0x2002, 64, 0, 64, "bytes per row shorter than a row of pixels" },
        { "offset past the length", 4, 4, 8, 32, 16, 0x2002, 64, 65, 0, "offset past the end of the buffer" },
        { "length past the end", 4, 4, 8, 32, 16, 0x2002, 64, 8, 64, "length past the end of the buffer" },
        { "unknown layout", 4, 4, 8, 32, 16, 0x7777, 64, 0, 64, "bitmap layout not supported" },
        { "bits that do not fit the layout", 4, 4, 8, 24, 16, 0x2002, 64, 0, 64, "bitmap layout not supported" },
        { "stride that overflows", 4, 3, 8, 32, SIZE_MAX / 2, 0x2002, 64, 0, 64, "buffer size overflows" },
        { "zero size", 0, 4, 8, 32, 16, 0x2002, 64, 0, 64, "image size not positive" },
        { "side above the cap", 40000, 1, 8, 32, 160000, 0x2002, 160000, 0, 160000, "image size above the cap" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string error;
        EXPECT_FALSE(GraphicsImage::Create(k.width, k.height, k.bpc, k.bpp, k.bytesPerRow, k.info,
            Data::Create(std::vector<uint8_t>(k.bufferLength)), k.offset, k.length, &error));
        EXPECT_EQ(error, k.error);
    }
    // One pixel in each layout, after a two-byte offset.
    struct Layout {
        uint32_t info;
        int bpc, bpp;
        std::vector<uint8_t> bytes;
        GraphicsPixel want;
    };
    const Layout layouts[] = {
        { 0, 8, 24, { 9, 9, 200, 100, 50 }, { 200, 100, 50, 255 } },
        { 0, 8, 8, { 9, 9, 77 }, { 77, 77, 77, 255 } },
        { 0x2002, 8, 32, { 9, 9, 25, 50, 100, 200 }, { 128, 64, 32, 200 } },
        { 0x4004, 8, 32, { 9, 9, 255, 10, 20, 30 }, { 10, 20, 30, 255 } },
        { 0x1006, 5, 16, { 9, 9, 0x1F, 0x7C }, { 255, 0, 255, 255 } },
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.info);
        RefPtr<Data> data = Data::Create(std::vector<uint8_t>(l.bytes));
        RefPtr<GraphicsImage> image = GraphicsImage::Create(
            1, 1, l.bpc, l.bpp, l.bytes.size() - 2, l.info, Ref<Data>(*data), 2, l.bytes.size() - 2);
        ASSERT_TRUE(image);
        // The image holds the bytes: the caller's reference may go.
        data = nullptr;
        const GraphicsPixel got = image->GetPixels().at(0);
        EXPECT_NEAR(got.red, l.want.red, 1);
        EXPECT_NEAR(got.green, l.want.green, 1);
        EXPECT_NEAR(got.blue, l.want.blue, 1);
        EXPECT_EQ(got.alpha, l.want.alpha);
    }
}

TEST(GraphicsLayer, ImagesDrawWithTheirFirstRowAtTheGreatestY)
{
    // Two rows: red on top of the buffer, black below.
    RefPtr<GraphicsImage> image
        = GraphicsImage::Create(1, 2, 8, 24, 3, GraphicsImage::kNoAlpha, Data::Create({ 255, 0, 0, 0, 0, 0 }), 0, 6);
    ASSERT_TRUE(image);
    Ref<GraphicsContext> down = PaperImage(10, 20);
    down->SetInterpolationQuality(GraphicsContext::kInterpolationNone);
    down->DrawImage({ 0, 0, 10, 20 }, *image);
    // In a y-down space the first row lands at the bottom.
    EXPECT_EQ(down->GetPixel(5, 15), kRedPixel);
    EXPECT_EQ(down->GetPixel(5, 5), kInkPixel);
    RefPtr<GraphicsContext> up = GraphicsContext::CreateBitmap(10, 20, GraphicsContext::BitmapFormat::kRGBA);
    ASSERT_TRUE(up);
    up->SetInterpolationQuality(GraphicsContext::kInterpolationNone);
    up->DrawImage({ 0, 0, 10, 20 }, *image);
    EXPECT_EQ(up->GetPixel(5, 5), kRedPixel);
    // The bitmap's bytes: RGBA premultiplied, the top row first.
    const std::vector<uint8_t> bytes = up->CopyBitmapBytes();
    ASSERT_EQ(bytes.size(), 10u * 20u * 4u);
    EXPECT_EQ(up->GetBytesPerRow(), 40u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t> { 255, 0, 0, 255 }));
    // A snapshot crops in points times the scale.
    RefPtr<GraphicsContext> twice = GraphicsContext::CreateImageContext({ 10, 10 }, 2);
    ASSERT_TRUE(twice);
    twice->SetFillColor(kRed);
    twice->FillRect({ 5, 5, 5, 5 });
    RefPtr<GraphicsImage> crop = twice->CreateImageSnapshot({ 5, 5, 5, 5 });
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->GetWidth(), 10);
    EXPECT_EQ(crop->GetPixels().front(), kRedPixel);
    // Grey bitmaps hold one byte a pixel.
    RefPtr<GraphicsContext> grey = GraphicsContext::CreateBitmap(3, 2, GraphicsContext::BitmapFormat::kGrey);
    ASSERT_TRUE(grey);
    grey->Clear(kPaper);
    grey->SetFillColor(kInk);
    grey->FillRect({ 0, 0, 1, 1 });
    EXPECT_EQ(grey->CopyBitmapBytes(), (std::vector<uint8_t> { 255, 255, 255, 0, 255, 255 }));
}

TEST(GraphicsLayer, MasksPaintWhereTheirSamplesAreZero)
{
    // Left pixel 0 (paints), right pixel 1 (does not).
    RefPtr<GraphicsImage> mask = GraphicsImage::CreateMask(2, 1, 1, 1, Data::Create({ 0x40 }));
    ASSERT_TRUE(mask);
    Ref<GraphicsContext> c = PaperImage(20, 10);
    c->SetFillColor(kRed);
    c->SetInterpolationQuality(GraphicsContext::kInterpolationNone);
    c->DrawImage({ 0, 0, 20, 10 }, *mask);
    EXPECT_EQ(c->GetPixel(5, 5), kRedPixel);
    EXPECT_EQ(c->GetPixel(15, 5), kPaperPixel);
    // Clipping to the mask lets paint through its painting samples only.
    Ref<GraphicsContext> clipped = PaperImage(20, 10);
    clipped->SetInterpolationQuality(GraphicsContext::kInterpolationNone);
    clipped->ClipToMask({ 0, 0, 20, 10 }, *mask);
    clipped->FillRect({ 0, 0, 20, 10 });
    EXPECT_EQ(clipped->GetPixel(5, 5), kInkPixel);
    EXPECT_EQ(clipped->GetPixel(15, 5), kPaperPixel);
    // A tinted image keeps the alpha and takes the colour.
    RefPtr<GraphicsImage> argb = GraphicsImage::Create(
        2, 1, 8, 32, 8, GraphicsImage::kFirstBig, Data::Create({ 255, 1, 2, 3, 0, 9, 9, 9 }), 0, 8);
    ASSERT_TRUE(argb);
    const std::vector<GraphicsPixel> tinted = argb->CreateTinted({ 0, 0, 1, 1 })->GetPixels();
    EXPECT_EQ(tinted[0], (GraphicsPixel { 0, 0, 255, 255 }));
    EXPECT_EQ(tinted[1].alpha, 0);
}

TEST(GraphicsLayer, GradientExtendsEachEndOnItsOwn)
{
    struct Case {
        GraphicsGradientExtend extend;
        bool before, after;
    };
    for (const Case& k : { Case { { false, false }, false, false }, Case { { true, false }, true, false },
             Case { { false, true }, false, true }, Case { { true, true }, true, true } }) {
        SCOPED_TRACE(std::to_string(k.extend.before) + std::to_string(k.extend.after));
        Ref<GraphicsContext> c = PaperImage(100, 10);
        c->DrawLinearGradient(*GraphicsGradient::Create({ kRed, kInk }, { 0, 1 }), { 30, 0 }, { 70, 0 }, k.extend);
        EXPECT_EQ(c->GetPixel(10, 5), k.before ? kRedPixel : kPaperPixel);
        EXPECT_EQ(c->GetPixel(90, 5), k.after ? kInkPixel : kPaperPixel);
        const GraphicsPixel middle = c->GetPixel(50, 5);
        EXPECT_NEAR(middle.red, 128, 8);
        Ref<GraphicsContext> r = PaperImage(100, 100);
        r->DrawRadialGradient(
            *GraphicsGradient::Create({ kRed, kInk }, { 0, 1 }), { 50, 50 }, 10, { 50, 50 }, 30, k.extend);
        EXPECT_EQ(r->GetPixel(50, 50), k.before ? kRedPixel : kPaperPixel);
        EXPECT_EQ(r->GetPixel(95, 50), k.after ? kInkPixel : kPaperPixel);
    }
}

TEST(GraphicsLayer, PatternCellsStayAnchoredInDefaultSpace)
{
    RefPtr<GraphicsPattern> cells = GraphicsPattern::Create({ 0, 0, 8, 8 }, {}, 8, 8, [](GraphicsContext& cell) {
        cell.SetFillColor(kInk);
        cell.FillRect({ 0, 0, 4, 4 });
    });
    ASSERT_TRUE(cells);
    EXPECT_FALSE(GraphicsPattern::Create({ 0, 0, 8, 8 }, {}, 0, 8, [](GraphicsContext&) {}));
    std::vector<GraphicsPixel> first;
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        Ref<GraphicsContext> c = PaperImage(64, 64);
        c->SetFillPattern(cells);
        if (step == 1)
            c->TranslateCTM(3, 5);
        if (step == 2)
            c->ScaleCTM(3, 3);
        if (step == 3)
            c->RotateCTM(0.4);
        c->FillRect({ -200, -200, 400, 400 });
        if (first.empty())
            first = c->GetPixels();
        else
            EXPECT_TRUE(first == c->GetPixels());
    }
    EXPECT_EQ(first[0], kInkPixel);
    EXPECT_EQ(first[4], kPaperPixel);
    EXPECT_EQ(first[8], kInkPixel);
    // Under a device scale the cells are still 8 units: 16 pixels.
    RefPtr<GraphicsContext> retina = GraphicsContext::CreateImageContext({ 32, 32 }, 2);
    ASSERT_TRUE(retina);
    retina->SetFillPattern(cells);
    retina->FillRect({ 0, 0, 32, 32 });
    EXPECT_EQ(retina->GetPixel(7, 7).alpha, 255);
    EXPECT_EQ(retina->GetPixel(9, 9).alpha, 0);
    EXPECT_EQ(retina->GetPixel(17, 1).alpha, 255);
    // Image patterns tile the image at its pixel size.
    RefPtr<GraphicsImage> tile
        = GraphicsImage::Create(2, 1, 8, 24, 6, GraphicsImage::kNoAlpha, Data::Create({ 255, 0, 0, 0, 0, 0 }), 0, 6);
    ASSERT_TRUE(tile);
    Ref<GraphicsContext> tiled = PaperImage(8, 2);
    tiled->SetFillPattern(GraphicsPattern::CreateWithImage(Ref<GraphicsImage>(*tile)));
    tiled->FillRect({ 0, 0, 8, 2 });
    EXPECT_EQ(tiled->GetPixel(4, 1), kRedPixel);
    EXPECT_EQ(tiled->GetPixel(5, 1), kInkPixel);
}

TEST(GraphicsLayer, PatternCellsSitWhereTheirMatrixAndBoundsPutThem)
{
    // A cell of 8 holding a 4 x 4 square at its bounds' corner, placed by
    // its matrix or by bounds away from the origin, on a 64-pixel paper.
    const struct {
        const char* what;
        GraphicsTransform matrix;
        GraphicsRect bounds;
        GraphicsPoint ink, paper; // pixel centres
    } cases[] = {
        { "at the origin", {}, { 0, 0, 8, 8 }, { 1.5, 1.5 }, { 5.5, 5.5 } },
        { "moved by the matrix", GraphicsTransform::Translation(3, 5), { 0, 0, 8, 8 }, { 4.5, 6.5 }, { 1.5, 1.5 } },
        { "bounds off the origin", {}, { 2, 2, 8, 8 }, { 3.5, 3.5 }, { 1.5, 1.5 } },
        { "flipped, y up from 64", { 1, 0, 0, -1, 0, 64 }, { 0, 0, 8, 8 }, { 1.5, 5.5 }, { 1.5, 1.5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GraphicsRect square { c.bounds.x, c.bounds.y, 4, 4 };
        RefPtr<GraphicsPattern> cells
            = GraphicsPattern::Create(c.bounds, c.matrix, 8, 8, [square](GraphicsContext& cell) {
                  cell.SetFillColor(kInk);
                  cell.FillRect(square);
              });
        ASSERT_TRUE(cells);
        Ref<GraphicsContext> paper = PaperImage(64, 64);
        paper->SetFillPattern(cells);
        paper->FillRect({ 0, 0, 64, 64 });
        EXPECT_EQ(paper->GetPixel(static_cast<int>(c.ink.x), static_cast<int>(c.ink.y)), kInkPixel);
        EXPECT_EQ(paper->GetPixel(static_cast<int>(c.paper.x), static_cast<int>(c.paper.y)), kPaperPixel);
        // A cell later on repeats it.
        EXPECT_EQ(paper->GetPixel(static_cast<int>(c.ink.x) + 16, static_cast<int>(c.ink.y) + 24), kInkPixel);
    }
}

TEST(GraphicsLayer, ShadowsFallInDefaultSpaceWhateverTheCTM)
{
    // The blurred square's ink centre sits at the offset from the shape's,
    // in the context's default space (+y down on an image context), under
    // a flipped and rotated CTM too.
    auto shadowCentre = [](bool turned) {
        Ref<GraphicsContext> c = PaperImage(80, 80);
        c->SetShadow({ 0, 3 }, 4, { 0, 0, 0, 1 });
        if (turned) {
            c->TranslateCTM(40, 40);
            c->ScaleCTM(1, -1);
            c->RotateCTM(0.7);
            c->TranslateCTM(-40, -40);
        }
        c->SetFillColor({ 1, 1, 1, 1 });
        c->FillEllipse({ 30, 30, 20, 20 });
        double ink = 0, sy = 0, sx = 0;
        const std::vector<GraphicsPixel> pixels = c->GetPixels();
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                const double v = 255 - pixels[size_t(y) * 80 + size_t(x)].green;
                ink += v, sx += v * x, sy += v * y;
            }
        return std::pair { sx / ink, sy / ink };
    };
    for (bool turned : { false, true }) {
        SCOPED_TRACE(turned);
        const auto [x, y] = shadowCentre(turned);
        // The white shape hides the shadow's middle; what shows lies below.
        EXPECT_NEAR(x, 39.5, 0.3);
        EXPECT_GT(y, 39.5 + 3);
    }
    // The blur spreads ink without losing it: a shadow thrown clear of its
    // shape holds the shape's ink.
    Ref<GraphicsContext> blurred = PaperImage(160, 80);
    blurred->SetShadow({ 80, 0 }, 8, { 0, 0, 0, 1 });
    blurred->FillRect({ 10, 30, 20, 20 });
    double shadowInk = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 60; x < 160; ++x)
            shadowInk += (255 - blurred->GetPixel(x, y).green) / 255.0;
    EXPECT_NEAR(shadowInk, 400, 400 * 0.03);
    // Ink reaches beyond the square's edge, and the middle is not solid.
    EXPECT_NE(blurred->GetPixel(88, 40), kPaperPixel);
    EXPECT_NE(blurred->GetPixel(92, 32), kInkPixel);
    // A transparent fill throws no shadow.
    Ref<GraphicsContext> clear = PaperImage(80, 80);
    clear->SetShadow({ 0, 0 }, 8, { 0, 0, 0, 1 });
    clear->SetFillColor({ 0, 0, 0, 0 });
    clear->FillRect({ 30, 30, 20, 20 });
    EXPECT_EQ(Ink(*clear), 0);
}

TEST(GraphicsLayer, HairlinesAreOneDevicePixelAtEveryScale)
{
    for (double scale : { 1.0, 2.0, 3.0 }) {
        SCOPED_TRACE(scale);
        RefPtr<GraphicsContext> c = GraphicsContext::CreateImageContext({ 40, 40 }, scale);
        ASSERT_TRUE(c);
        c->Clear(kPaper);
        c->SetLineWidth(0);
        c->MoveTo(0, 20.25);
        c->LineTo(40, 20.25);
        c->StrokePath();
        // Each column holds one pixel's worth of ink.
        double ink = 0;
        for (int y = 0; y < c->GetHeight(); ++y)
            ink += (255 - c->GetPixel(c->GetWidth() / 2, y).green) / 255.0;
        EXPECT_NEAR(ink, 1, 0.02);
    }
}

TEST(GraphicsLayer, DrawingModesAndTheStrokedOutline)
{
    struct Case {
        int mode;
        bool centre, hole, edge;
    };
    // A ring of two squares wound the same way: the hole shows under the
    // even-odd modes; the edge shows when stroked.
    for (const Case& k : { Case { 0, true, false, false }, Case { 1, true, true, false },
             Case { 2, false, false, true }, Case { 3, true, false, true }, Case { 4, true, true, true },
             Case { 7, true, false, false }, Case { -1, true, false, false } }) {
        SCOPED_TRACE(k.mode);
        Ref<GraphicsContext> c = PaperImage(40, 40);
        c->SetAntialias(false);
        c->SetFillColor(kRed);
        c->SetLineWidth(2);
        c->AddRect({ 5, 5, 30, 30 });
        c->AddRect({ 15, 15, 10, 10 });
        c->DrawPath(k.mode);
        EXPECT_EQ(c->GetPixel(10, 10) == kRedPixel, k.centre);
        EXPECT_EQ(c->GetPixel(20, 20) == kRedPixel, k.centre && !k.hole);
        EXPECT_EQ(c->GetPixel(5, 20) == kInkPixel, k.edge);
    }
    // The outline replaced by its stroke fills as a band, and clips as one.
    Ref<GraphicsContext> band = PaperImage(40, 40);
    band->SetAntialias(false);
    band->SetLineWidth(4);
    band->AddRect({ 10, 10, 20, 20 });
    band->ReplacePathWithStrokedPath();
    band->FillPath();
    EXPECT_EQ(band->GetPixel(10, 20), kInkPixel);
    EXPECT_EQ(band->GetPixel(20, 20), kPaperPixel);
    Ref<GraphicsContext> clip = PaperImage(40, 40);
    clip->SetAntialias(false);
    clip->SetLineWidth(4);
    clip->AddRect({ 10, 10, 20, 20 });
    clip->ReplacePathWithStrokedPath();
    clip->Clip();
    clip->FillRect({ 0, 0, 40, 40 });
    EXPECT_EQ(clip->GetPixel(9, 20), kInkPixel);
    EXPECT_EQ(clip->GetPixel(20, 20), kPaperPixel);
    EXPECT_EQ(clip->GetPixel(2, 2), kPaperPixel);
}

TEST(GraphicsLayer, CurrentContextStack)
{
    EXPECT_EQ(GraphicsContext::GetCurrent(), nullptr);
    Ref<GraphicsContext> a = PaperImage(2, 2), b = PaperImage(2, 2);
    GraphicsContext::PushCurrent(*a);
    GraphicsContext::PushCurrent(*b);
    EXPECT_EQ(GraphicsContext::GetCurrent(), b.get());
    GraphicsContext::PopCurrent();
    EXPECT_EQ(GraphicsContext::GetCurrent(), a.get());
    GraphicsContext::PopCurrent();
    GraphicsContext::PopCurrent();
    EXPECT_EQ(GraphicsContext::GetCurrent(), nullptr);
}

// Three pages of different sizes written by the layer: their sizes as
// pdfinfo reads them, each page rasterised by pdftoppm against the same
// scene drawn into an image context, and qpdf's structure check.
TEST(GraphicsLayer, PDFPagesReadBackByIndependentTools)
{
    for (const char* program : { "pdfinfo", "pdftoppm", "qpdf" })
        if (!RasterCompare::HasProgram(program))
            GTEST_SKIP() << program << " is not installed (Debian packages poppler-utils, qpdf)";
    const GraphicsRect boxes[] = { { 0, 0, 612, 792 }, { 0, 0, 842, 595 }, { 0, 0, 200, 100 } };
    // The scene in y-up page space.
    auto scene = [](GraphicsContext& c, const GraphicsRect& box, int page) {
        c.SetFillColor({ 0.2, 0.4, 0.9, 1 });
        c.FillRect({ 10, 10, box.width / 2, box.height / 3 });
        c.SetStrokeColor(kRed);
        c.SetLineWidth(4);
        c.MoveTo(box.width - 20, 20);
        c.LineTo(20 + page * 10, box.height - 20);
        c.StrokePath();
        c.DrawLinearGradient(
            *GraphicsGradient::Create({ kRed, kInk }, {}), { 0, 0 }, { box.width, 0 }, { false, false });
    };
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "graphics-pdf";
    std::filesystem::create_directories(dir);
    const std::string pdfPath = (dir / "three-pages.pdf").string();
    {
        RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDF(pdfPath);
        ASSERT_TRUE(pdf);
        for (int page = 0; page < 3; ++page) {
            ASSERT_TRUE(pdf->BeginPage(&boxes[page]));
            // A clip band keeps the gradient to the page's top strip.
            pdf->SaveState();
            pdf->ClipToRect({ 0, boxes[page].height - 8, boxes[page].width, 8 });
            scene(*pdf, boxes[page], page);
            pdf->RestoreState();
            scene(*pdf, { 0, 0, boxes[page].width, boxes[page].height / 2 }, page);
            pdf->EndPage();
        }
        ASSERT_TRUE(pdf->ClosePDF());
        EXPECT_GT(pdf->GetPDFBytes().size(), 100u);
    }
    const std::string info = (dir / "info.txt").string();
    ASSERT_TRUE(RasterCompare::RunToFile("pdfinfo -f 1 -l 3 '" + pdfPath + "'", info));
    std::ifstream in(info);
    std::string line;
    int sizes = 0;
    while (std::getline(in, line)) {
        double w = 0, h = 0;
        int page = 0;
        if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &w, &h) == 3 && page >= 1 && page <= 3) {
            EXPECT_NEAR(w, boxes[page - 1].width, 0.01);
            EXPECT_NEAR(h, boxes[page - 1].height, 0.01);
            ++sizes;
        }
    }
    EXPECT_EQ(sizes, 3);
    EXPECT_TRUE(RasterCompare::RunQuietly("qpdf --check '" + pdfPath + "'"));
    const std::string prefix = (dir / "page").string();
    ASSERT_TRUE(RasterCompare::RunQuietly("pdftoppm -png -r 72 '" + pdfPath + "' '" + prefix + "'"));
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        RefPtr<GraphicsContext> ours
            = GraphicsContext::CreateImageContext({ boxes[page].width, boxes[page].height }, 1);
        ASSERT_TRUE(ours);
        ours->Clear(kPaper);
        ours->TranslateCTM(0, boxes[page].height);
        ours->ScaleCTM(1, -1);
        ours->SaveState();
        ours->ClipToRect({ 0, boxes[page].height - 8, boxes[page].width, 8 });
        scene(*ours, boxes[page], page);
        ours->RestoreState();
        scene(*ours, { 0, 0, boxes[page].width, boxes[page].height / 2 }, page);
        const RasterCompare::RGBImage theirs = RasterCompare::ReadPNG(prefix + "-" + std::to_string(page + 1) + ".png");
        const RasterCompare::Counts counts = RasterCompare::Compare(
            RasterCompare::FromContext(*ours), theirs, dir / ("page-" + std::to_string(page + 1) + "-diff.png"));
        std::printf(
            "pdf page %d failing pixels %d (edges as coverage %d)\n", page + 1, counts.strict, counts.asCoverage);
        EXPECT_EQ(counts.asCoverage, 0);
    }
}

// A streamed PDF context hands the sink the bytes a memory one holds, page by
// page as they end (not all at the close), and holds none itself; a sink that
// refuses a write fails the document.
TEST(GraphicsLayer, StreamedPDFGivesTheBytesOfTheMemoryOne)
{
    auto draw = [](GraphicsContext& pdf) {
        for (int page = 0; page < 3; ++page) {
            ASSERT_TRUE(pdf.BeginPage());
            pdf.SetFillColor(kRed);
            pdf.FillRect({ 10.0 * page, 10, 200, 100 });
            pdf.EndPage();
        }
    };
    // The creation time is the only part that follows the clock.
    auto undated = [](std::vector<uint8_t> bytes) {
        std::string text(bytes.begin(), bytes.end());
        const size_t at = text.find("/CreationDate (");
        if (at != std::string::npos)
            text.erase(at, text.find(')', at) - at);
        return text;
    };
    RefPtr<GraphicsContext> whole = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(whole);
    draw(*whole);
    ASSERT_TRUE(whole->ClosePDF());

    std::vector<uint8_t> streamed;
    size_t beforeClose = 0;
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFStream([&](std::span<const uint8_t> bytes) {
        streamed.insert(streamed.end(), bytes.begin(), bytes.end());
        return true;
    });
    ASSERT_TRUE(pdf);
    draw(*pdf);
    beforeClose = streamed.size();
    ASSERT_TRUE(pdf->ClosePDF());
    EXPECT_GT(beforeClose, 0u);
    EXPECT_LT(beforeClose, streamed.size());
    EXPECT_TRUE(pdf->GetPDFBytes().empty());
    EXPECT_EQ(undated(streamed), undated(whole->GetPDFBytes()));

    size_t calls = 0;
    RefPtr<GraphicsContext> refused = GraphicsContext::CreatePDFStream([&](std::span<const uint8_t>) {
        ++calls;
        return false;
    });
    ASSERT_TRUE(refused);
    draw(*refused);
    EXPECT_FALSE(refused->ClosePDF());
    EXPECT_GT(calls, 0u);
}

// A picture drawn with its edges extended is padded before Cairo sees it,
// to spare the page a second copy of its pixels: the PDF must be the one
// Cairo's own padding gives, for placements that round every way, under
// clips, off the page's edges and at every interpolation setting.
TEST(GraphicsLayer, PicturesPaddedForPDFGiveCairosBytes)
{
    const int width = 301, height = 187;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 11), p[2] = uint8_t((x + y) * 5), p[3] = 255;
        }
    }
    RefPtr<GraphicsImage> picture = GraphicsImage::CreateFromRGBA(width, height, std::move(rgba));
    ASSERT_TRUE(picture);
    // Taller than wide, drawn twice its size: no whole pixel beyond it on
    // either axis, so Cairo leaves it unpadded (its bottom edge is past
    // its width, which must not count).
    RefPtr<GraphicsImage> tall = GraphicsImage::CreateFromRGBA(50, 180, std::vector<uint8_t>(50 * 180 * 4, 200));
    ASSERT_TRUE(tall);
    struct PadCase {
        GraphicsRect rect;
        GraphicsRect clip; // empty: none
        int interpolation;
    };
    // Cairo pads where the drawn area, rounded out to device pixels, takes
    // in a whole picture pixel or more beyond the picture: pictures drawn
    // smaller than their pixels.
    const PadCase cases[] = {
        { { 10.3, 20.7, 100.2, 60.9 }, {}, 0 }, // fractional edges
        { { 0.5, 0.5, 11.1, 7.3 }, {}, 1 }, // tiny
        { { 100, 100, 301, 187 }, {}, 2 }, // one point a pixel, whole
        { { 560.4, 750.2, 80.6, 50.1 }, {}, 3 }, // over the page's corner
        { { -20.25, 300.75, 120.5, 40.5 }, {}, 0 }, // past the left edge
        { { 50.2, 50.9, 150.3, 90.7 }, { 60.5, 70.25, 100.1, 50.6 }, 0 }, // clipped inside
        { { 200, 400, 900.33, 560.66 }, { 0, 0, 612, 792 }, 4 }, // larger than its pixels
    };
    auto undated = [](std::vector<uint8_t> bytes) {
        std::string text(bytes.begin(), bytes.end());
        const size_t at = text.find("/CreationDate (");
        if (at != std::string::npos)
            text.erase(at, text.find(')', at) - at);
        return text;
    };
    auto render = [&](bool pad) {
        GraphicsContext::SetPadsPDFPictures(pad);
        RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
        EXPECT_TRUE(pdf);
        if (!pdf)
            return std::string();
        EXPECT_TRUE(pdf->BeginPage());
        for (const PadCase& c : cases) {
            pdf->SaveState();
            if (!c.clip.IsEmpty())
                pdf->ClipToRect(c.clip);
            pdf->SetInterpolationQuality(c.interpolation);
            pdf->DrawImage(c.rect, *picture);
            pdf->RestoreState();
        }
        pdf->DrawImage({ 300.4, 20.6, 100.3, 360.7 }, *tall);
        pdf->EndPage();
        EXPECT_TRUE(pdf->ClosePDF());
        GraphicsContext::SetPadsPDFPictures(true);
        return undated(pdf->GetPDFBytes());
    };
    const std::string byCairo = render(false);
    const std::string padded = render(true);
    ASSERT_FALSE(byCairo.empty());
    // Whole PDFs: compared without printing them.
    EXPECT_TRUE(padded == byCairo) << padded.size() << " bytes padded here, " << byCairo.size() << " by Cairo";
    // The cases do reach the padding: pictures go out at sizes of their
    // own, not the source's.
    size_t resized = 0;
    for (size_t at = byCairo.find("/Subtype /Image"); at != std::string::npos;
         at = byCairo.find("/Subtype /Image", at + 1)) {
        const size_t w = byCairo.find("/Width ", at);
        if (w != std::string::npos && std::stoi(byCairo.substr(w + 7)) != width)
            ++resized;
    }
    EXPECT_GE(resized, 4u);
}

// A shared image is the context's own pixels: it follows later drawing, as
// a snapshot does not; a PDF page that drew it keeps what it drew then.
TEST(GraphicsLayer, SharedImagesFollowTheirContextAndPagesKeepWhatTheyDrew)
{
    Ref<GraphicsContext> source = PaperImage(8, 8);
    source->Clear(kRed);
    RefPtr<GraphicsImage> shared = source->CreateSharedImage();
    RefPtr<GraphicsImage> snapshot = source->CreateImageSnapshot();
    ASSERT_TRUE(shared && snapshot);
    EXPECT_EQ(shared->GetWidth(), 8);
    source->Clear(kInk);
    EXPECT_EQ(shared->GetPixels().front(), kInkPixel);
    EXPECT_EQ(snapshot->GetPixels().front(), kRedPixel);
    RefPtr<GraphicsContext> pdfContext = GraphicsContext::CreatePDFData();
    ASSERT_TRUE(pdfContext);
    EXPECT_FALSE(pdfContext->CreateSharedImage());

    if (!RasterCompare::HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "graphics-shared-image";
    std::filesystem::create_directories(dir);
    const std::string pdfPath = (dir / "two-pages.pdf").string();
    const GraphicsRect box { 0, 0, 20, 20 };
    {
        RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDF(pdfPath, box);
        ASSERT_TRUE(pdf);
        // Held twice, as a layer and its render hold a backing: the page
        // takes the image as it is rather than a padded copy of it.
        RefPtr<GraphicsImage> held = shared;
        for (const GraphicsColor& colour : { kRed, kInk }) {
            source->Clear(colour);
            ASSERT_TRUE(pdf->BeginPage());
            pdf->DrawImage(box, *shared);
            pdf->EndPage();
        }
        ASSERT_TRUE(pdf->ClosePDF());
    }
    const std::vector<std::array<uint8_t, 3>> middles
        = RasterCompare::PageMiddles(pdfPath, (dir / "page").string(), 2, 20, 20);
    ASSERT_EQ(middles.size(), 2u);
    EXPECT_EQ(middles[0], (std::array<uint8_t, 3> { 255, 0, 0 })) << "the first page lost its drawing";
    EXPECT_EQ(middles[1], (std::array<uint8_t, 3> { 0, 0, 0 }));
}

// A context kept across drawings begins each as a new one: no state, clip,
// path or transform of the last drawing is left, and its pixels stay.
TEST(GraphicsLayer, ResetStateBeginsAsANewContextOverThePixels)
{
    RefPtr<GraphicsContext> kept = GraphicsContext::CreateImageContext({ 10, 10 }, 2);
    RefPtr<GraphicsContext> fresh = GraphicsContext::CreateImageContext({ 10, 10 }, 2);
    ASSERT_TRUE(kept && fresh);
    kept->Clear(kRed);
    fresh->Clear(kRed);
    // What a drawing might leave behind.
    kept->SaveState();
    kept->SaveState();
    kept->ClipToRect({ 0, 0, 1, 1 });
    kept->TranslateCTM(3, 3);
    kept->SetAlpha(0.25);
    kept->SetFillColor({ 0, 1, 0, 1 });
    kept->SetShadow({ 2, 2 }, 1, kInk);
    kept->RestoreState();
    kept->ClipToRect({ 5, 5, 1, 1 });
    kept->SetLineWidth(7);
    kept->MoveTo(1, 1);
    kept->LineTo(9, 9);
    kept->ResetState();
    EXPECT_EQ(kept->GetStateDepth(), 0u);
    EXPECT_FALSE(kept->HasCurrentPoint());
    EXPECT_EQ(kept->GetUserCTM(), GraphicsTransform());
    EXPECT_EQ(kept->GetClipBoundingBox(), fresh->GetClipBoundingBox());
    EXPECT_EQ(kept->GetLineWidth(), fresh->GetLineWidth());
    EXPECT_EQ(kept->GetPixel(1, 1), kRedPixel) << "the pixels went with the state";
    // The same drawing gives the same pixels as in the new context.
    for (GraphicsContext* context : { kept.get(), fresh.get() }) {
        context->AddRect({ 2, 2, 6, 6 });
        context->FillPath();
        context->MoveTo(0, 10);
        context->LineTo(10, 0);
        context->StrokePath();
    }
    EXPECT_TRUE(kept->GetPixels() == fresh->GetPixels());
}

TEST(GraphicsLayer, AnImageContextMatchesTheSizesThatMakeItsPixels)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 10.5, 3 }, 2);
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->MatchesImageContext({ 10.5, 3 }, 2));
    EXPECT_TRUE(context->MatchesImageContext({ 10.3, 2.8 }, 2)) << "21 x 6 pixels as well";
    EXPECT_FALSE(context->MatchesImageContext({ 10.5, 3 }, 1));
    EXPECT_FALSE(context->MatchesImageContext({ 11, 3 }, 2));
    EXPECT_FALSE(context->MatchesImageContext({ 0, 3 }, 2));
    EXPECT_FALSE(context->MatchesImageContext({ kNaN, 3 }, 2));
    RefPtr<GraphicsContext> bitmap = GraphicsContext::CreateBitmap(21, 6, GraphicsContext::BitmapFormat::kRGBA);
    ASSERT_TRUE(bitmap);
    EXPECT_FALSE(bitmap->MatchesImageContext({ 21, 6 }, 1)) << "a bitmap's y runs up";
}
