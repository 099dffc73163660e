/*
 * Drives a QuviOSCanvas through shared drawing routines and bad arguments, then judges it by the
 * pixels and state it leaves in a 100 by 100 image context. A Scene owns that context and keeps it
 * on the current-context stack for its lifetime, which CurrentCanvas and the one-argument quvpath
 * depend on. Most tests build a Scene, pass its canvas to a routine from canvasscenes and sample
 * the result through PixelIs. Tests of fonts and of missing contexts pass null to
 * canvasWithCGContext instead, and the path test compares a recording canvas's log.
 */
#include "App/Classes/UI/Canvas/QuviOSCanvas.h"

#include "App/AppTestSupport.h"
#include "App/Classes/iPhone/FontManager.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "OfficeDocument/CanvasScenes.h"
#include "Platform/Text/SymbolEncoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace kelmo {
namespace {

// A 100 x 100 image context made current for the scene.
struct Scene {
    // Must stay declared before canvas: members are initialised in declaration order, and the
    // constructor hands context.get() to the canvas factory.
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(100, 100);
    Ref<QuviOSCanvas> canvas;
    // The push here is matched by the pop in the destructor, so nested scenes have to end in
    // reverse order. Block scope does this where a test holds two at once.
    Scene() : canvas(QuviOSCanvas::canvasWithCGContext(context.get())) { GraphicsContext::PushCurrent(*context); }
    ~Scene() { GraphicsContext::PopCurrent(); }
    GraphicsPixel At(int x, int y) const { return context->GetPixel(x, y); }
};

// Judges each channel by itself, and the limit is inclusive: with tolerance 3, 252 passes for 255
// and 251 does not. The differences are taken as signed values, so 2 against 5 gives -3 and then
// 3.
bool Near(GraphicsPixel pixel, GraphicsPixel expected, int tolerance = 3)
{
    return std::abs(pixel.red - expected.red) <= tolerance && std::abs(pixel.green - expected.green) <= tolerance
        && std::abs(pixel.blue - expected.blue) <= tolerance && std::abs(pixel.alpha - expected.alpha) <= tolerance;
}

::testing::AssertionResult PixelIs(const Scene& scene, int x, int y, GraphicsPixel expected, int tolerance = 3)
{
    const GraphicsPixel pixel = scene.At(x, y);
    if (Near(pixel, expected, tolerance))
        return ::testing::AssertionSuccess();
    // The int casts make the channels print as numbers; a byte-sized channel would be streamed as
    // a character.
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(pixel.red) << " "
                                         << int(pixel.green) << " " << int(pixel.blue) << " " << int(pixel.alpha);
}

// Equals an untouched pixel of a fresh context, alpha included, so a match means that nothing was
// painted there.
constexpr GraphicsPixel kClear { 0, 0, 0, 0 };
constexpr GraphicsPixel kRed { 255, 0, 0, 255 };
constexpr GraphicsPixel kGreen { 0, 255, 0, 255 };
constexpr GraphicsPixel kBlue { 0, 0, 255, 255 };
constexpr GraphicsPixel kWhite { 255, 255, 255, 255 };
constexpr GraphicsPixel kBlack { 0, 0, 0, 255 };
// The red-to-blue gradient at pixel column x (its centre x + 0.5).
GraphicsPixel Ramp(int x)
{
    // For column 20, t is 0.205: red is 255 * 0.795 = 202.7, rounded to 203, and blue is 52.3,
    // rounded to 52. Rows play no part, so this fits gradients that run from x 0 to x 100 only.
    const double t = (x + 0.5) / 100;
    return { uint8_t(std::lround(255 * (1 - t))), 0, uint8_t(std::lround(255 * t)), 255 };
}

TEST(QuviOSCanvas, GradientPaintsWhateverFillColourFollows)
{
    Scene scene;
    canvasscenes::GradientBeforeFillColor(*scene.canvas);
    EXPECT_TRUE(PixelIs(scene, 20, 50, Ramp(20)));
    EXPECT_TRUE(PixelIs(scene, 80, 50, Ramp(80)));
    // Clear between the two painted columns: the gradient is confined to its shapes and does not
    // flood the context.
    EXPECT_TRUE(PixelIs(scene, 50, 50, kClear));
    EXPECT_TRUE(scene.canvas->hasGradient());
}

TEST(QuviOSCanvas, StrokeModeWithGradientFillsAndDoesNotStroke)
{
    Scene scene;
    canvasscenes::StrokeModeWithGradient(*scene.canvas);
    EXPECT_TRUE(PixelIs(scene, 50, 50, Ramp(50)));
    // An 8-wide stroke would cover 16 to 24 across the left edge.
    EXPECT_TRUE(PixelIs(scene, 17, 50, kClear));
    // The same probe above the top edge, so that neither an upright nor a level edge can carry a
    // stroke unnoticed.
    EXPECT_TRUE(PixelIs(scene, 50, 17, kClear));
}

TEST(QuviOSCanvas, GradientFillPathLeavesTheBandAndWidth11)
{
    Scene scene;
    canvasscenes::LineWidthAfterGradientFill(*scene.canvas);
    // The fill leaves its own line width behind in the context. The comparison is in double
    // precision, so a width that had passed through a float, 1.10000002, would fail.
    EXPECT_DOUBLE_EQ(scene.context->GetLineWidth(), double(1.1));
    // The band reaches 0.55 beyond the outline: half a pixel column.
    const GraphicsPixel band = scene.At(9, 30);
    // Covering 0.55 of the column gives an alpha near 140. The window from 100 to 180 allows for
    // differences in antialiasing but shuts out both an empty and a full pixel.
    EXPECT_GT(band.alpha, 100);
    EXPECT_LT(band.alpha, 180);
    EXPECT_TRUE(PixelIs(scene, 8, 30, kClear));
    // The stroke after it is 1.1 wide, not the 8 set before: 0.55 of each
    // of the two rows beside y 80.
    for (int y : { 79, 80 }) {
        EXPECT_GT(scene.At(50, y).alpha, 100);
        EXPECT_LT(scene.At(50, y).alpha, 180);
    }
    // A line still 8 wide around y 80 would reach from 76 to 84 and paint both of these rows.
    EXPECT_TRUE(PixelIs(scene, 50, 82, kClear));
    EXPECT_TRUE(PixelIs(scene, 50, 77, kClear));
}

TEST(QuviOSCanvas, RestoredGradientPaintsAlongItsOwnAxis)
{
    Scene scene;
    canvasscenes::RestoredGradientKeepsItsAxis(*scene.canvas);
    EXPECT_TRUE(PixelIs(scene, 10, 10, Ramp(10)));
    // The same colour as 80 rows higher proves that the axis is horizontal; along a vertical one
    // the two samples would differ.
    EXPECT_TRUE(PixelIs(scene, 10, 90, Ramp(10)));
    EXPECT_TRUE(PixelIs(scene, 90, 50, Ramp(90)));
}

TEST(QuviOSCanvas, PatternTilesAndStrokesUntilAFillColour)
{
    Scene scene;
    canvasscenes::PatternThenFillColor(*scene.canvas);
    // Tiles start at the origin of default space: even columns and rows red.
    EXPECT_TRUE(PixelIs(scene, 40, 40, kRed));
    // The tile is two pixels square: odd column on even row green, even column on odd row blue,
    // both odd white. Checking all four neighbours pins the phase on both axes, since a shift by
    // one would swap the colours.
    EXPECT_TRUE(PixelIs(scene, 41, 40, kGreen));
    EXPECT_TRUE(PixelIs(scene, 40, 41, kBlue));
    EXPECT_TRUE(PixelIs(scene, 41, 41, kWhite));
    EXPECT_TRUE(PixelIs(scene, 20, 45, kBlack));
    EXPECT_TRUE(PixelIs(scene, 85, 85, { 255, 255, 0, 255 }));
    // A pattern does not outlive a later fill colour, whereas the gradient in the first test does.
    EXPECT_FALSE(scene.canvas->hasPattern());
}

TEST(QuviOSCanvas, DrawRectAndEllipseFillOnly)
{
    Scene scene;
    canvasscenes::DrawRectModeIgnored(*scene.canvas);
    EXPECT_TRUE(PixelIs(scene, 25, 25, kRed));
    // This point and the one at (70, 48) lie just outside the filled shapes, where a stroked
    // outline would show.
    EXPECT_TRUE(PixelIs(scene, 8, 25, kClear));
    EXPECT_TRUE(PixelIs(scene, 70, 70, kRed));
    EXPECT_TRUE(PixelIs(scene, 70, 48, kClear));
}

TEST(QuviOSCanvas, NaNCallsAreDroppedAndStubsDoNothing)
{
    Scene scene;
    EXPECT_EQ(canvasscenes::NaNMoveResetBoundingBox(*scene.canvas), (QuvRect {}));
    EXPECT_TRUE(PixelIs(scene, 50, 50, kBlack));
    EXPECT_TRUE(PixelIs(scene, 50, 45, kClear));

    // A second context, so that the black drawn above cannot hide a mark left by the stubs. It is
    // destroyed before the first scene, which keeps the push and pop order right.
    Scene stubs;
    EXPECT_EQ(canvasscenes::MakersThatReturnNone(*stubs.canvas), 0);
    // ASSERT stops at the first painted pixel; EXPECT could report up to 10,000 failures.
    for (const GraphicsPixel& pixel : stubs.context->GetPixels())
        ASSERT_EQ(pixel, kClear);
}

TEST(QuviOSCanvas, OpaqueRedFromBothColourMakers)
{
    Scene scene;
    canvasscenes::OpaqueRedColors(*scene.canvas);
    // Tolerance 0, because the usual 3 would hide a small rounding error in either colour maker.
    EXPECT_TRUE(PixelIs(scene, 25, 50, kRed, 0));
    EXPECT_TRUE(PixelIs(scene, 75, 50, kRed, 0));
    // Read from the top byte down as red, green, blue, alpha, 0xFF0000FF gives FF, 00, 00, FF, or
    // 1, 0, 0, 1 after division by 255. Taken with alpha first, the same number would be opaque
    // blue.
    EXPECT_EQ(scene.canvas->makeColor(0xFF0000FF)->getComponents(), (std::vector<double> { 1, 0, 0, 1 }));
}

TEST(QuviOSCanvas, AlignmentsOutsideOneToThreeAreLeft)
{
    Scene scene;
    canvasscenes::TextAlignments(*scene.canvas);
    const std::vector<GraphicsPixel> pixels = scene.context->GetPixels();
    // The picture is four bands of 25 rows, one per alignment tried. Row 3 of band 2 is picture
    // row 53, that is pixels 5300 to 5399.
    auto row = [&](int band, int y) {
        return std::vector<GraphicsPixel>(
            pixels.begin() + (band * 25 + y) * 100, pixels.begin() + (band * 25 + y + 1) * 100);
    };
    // These two flags keep the equalities below from passing on nothing: blank bands would all
    // match, and so would bands that ignored alignment altogether. One differing row is enough for
    // the right-aligned band, as rows without ink are equal anyway.
    bool inked = false, rightDiffers = false;
    for (int y = 0; y < 25; ++y) {
        EXPECT_EQ(row(0, y), row(2, y)) << "alignment 0, row " << y;
        EXPECT_EQ(row(1, y), row(2, y)) << "alignment 7, row " << y;
        for (const GraphicsPixel& p : row(2, y))
            inked = inked || p.alpha > 0;
        rightDiffers = rightDiffers || row(3, y) != row(2, y);
    }
    EXPECT_TRUE(inked);
    EXPECT_TRUE(rightDiffers);
}

TEST(QuviOSCanvas, UnknownFamilyIsTheDefaultFamilysBoldFace)
{
    // Making a font needs no context, so null will do here.
    Ref<QuviOSCanvas> canvas = QuviOSCanvas::canvasWithCGContext(nullptr);
    RefPtr<QuvFont> font = canvas->makeFont(String::Create(u"No Such Family Anywhere").get(), 12, 2);
    ASSERT_TRUE(font);
    float size = 12;
    // The size goes in by address and may be changed by the lookup, which is why the point size is
    // compared with this variable afterwards and not with 12.
    RefPtr<String> face = FontManager::fontNameFromIndexAndStyle(FontManager::defaultFontIndex(), true, false, &size);
    ASSERT_TRUE(face);
    const Font* made = QuviOSCanvas::FontOf(font.get());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->postScriptName(), face->UTF8());
    EXPECT_TRUE(made->face().isBold());
    EXPECT_FLOAT_EQ(font->getPointSize(), size);
    // Descenders count downwards from the baseline and so are negative.
    EXPECT_LT(font->getDescender(), 0);
    EXPECT_GT(font->getAscender(), 0);
}

TEST(QuviOSCanvas, SymbolFacesKeepTheirCharacterMaps)
{
    struct Case {
        const char16_t* family;
        SymbolEncoding encoding;
    } cases[] = {
        { u"Symbol", SymbolEncoding::kSymbol },
        { u"Wingdings", SymbolEncoding::kWingdings },
        // A face the font list does not hold, as metafiles' tables name.
        { u"Webdings", SymbolEncoding::kWebdings },
        { u"webdings", SymbolEncoding::kWebdings },
        { u"Arial", SymbolEncoding::kNone },
        { u"No Such Family Anywhere", SymbolEncoding::kNone },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.family)->UTF8());
        Ref<QuviOSCanvas> canvas = QuviOSCanvas::canvasWithCGContext(nullptr);
        RefPtr<QuvFont> font = canvas->makeFont(String::Create(c.family).get(), 20, 0);
        ASSERT_TRUE(font);
        const Font* made = QuviOSCanvas::FontOf(font.get());
        ASSERT_TRUE(made);
        // Both spellings of Webdings must give the same map, so letter case does not matter. An
        // unknown family gets no symbol map, just like Arial, so its text stays ordinary text.
        EXPECT_EQ(made->symbolEncoding(), c.encoding);
    }
    // Webdings' private-use "n" draws its filled circle, not a missing glyph.
    auto drawn = [](std::u16string_view text) {
        // Each call draws on a fresh scene, so two pictures differ only through the character
        // drawn.
        Scene scene;
        RefPtr<QuvFont> font = scene.canvas->makeFont(String::Create(u"Webdings").get(), 40, 0);
        scene.canvas->setFillColor(scene.canvas->makeColor(0xFF0000FF).get());
        scene.canvas->drawTextAtPoint(String::Create(text).get(), { 10, 10 }, font.get());
        return scene.context->GetPixels();
    };
    const std::vector<GraphicsPixel> code = drawn(u"\uF06E");
    EXPECT_EQ(code, drawn(u"\u25CF"));
    // Needed beside the equality above: if both characters drew the same missing-glyph box, they
    // would also match each other. U+E000 supplies a picture to tell them from.
    EXPECT_NE(code, drawn(u"\uE000"));
}

TEST(QuviOSCanvas, RendererSequencePaintsWhatItsLogSays)
{
    Scene scene;
    canvasscenes::RendererSequence(*scene.canvas);
    // The gradient sector, upper right of its centre (25, 25).
    EXPECT_GT(scene.At(30, 30).alpha, 200);
    EXPECT_TRUE(PixelIs(scene, 70, 25, { 255, 165, 0, 255 }));
    EXPECT_TRUE(PixelIs(scene, 60, 35, { 128, 0, 128, 255 }));
    // The metafile frame is moved down 55: the shape filled even-odd, its
    // ellipse a hole; the red square; the image turned over by the rect's
    // first row at its greatest y; the pattern from default space.
    EXPECT_TRUE(PixelIs(scene, 30, 65, { 0, 128, 128, 255 }));
    EXPECT_TRUE(PixelIs(scene, 15, 68, kClear));
    EXPECT_TRUE(PixelIs(scene, 50, 65, kRed));
    // The tolerance of 40 leaves room for blending between the scaled image's rows, yet still
    // tells blue from red. Blue above red is what shows the turn.
    EXPECT_TRUE(PixelIs(scene, 62, 72, kBlue, 40));
    EXPECT_TRUE(PixelIs(scene, 62, 77, kRed, 40));
    // Column 76 and row 72 are both even, hence red. Had the tile moved with the frame, row 72
    // would be tile row 72 - 55 = 17, an odd one, and this pixel blue.
    EXPECT_TRUE(PixelIs(scene, 76, 72, kRed));
    EXPECT_TRUE(PixelIs(scene, 77, 72, kGreen));
    // Nothing outside the metafile's clip.
    EXPECT_TRUE(PixelIs(scene, 50, 99, kClear));
}

TEST(QuviOSCanvas, CurrentCanvasIsNewOnEachCall)
{
    Scene scene;
    Ref<QuviOSCanvas> first = CurrentCanvas();
    Ref<QuviOSCanvas> second = CurrentCanvas();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->context(), scene.context.get());
    RefPtr<QuvGradient> gradient = canvasscenes::RedToBlue(*first);
    first->setLinearGradient(gradient.get(), { 0, 0 }, { 1, 0 });
    // The gradient belongs to the canvas object and not to the context, so a second canvas on the
    // same context knows nothing of it.
    EXPECT_TRUE(first->hasGradient());
    EXPECT_FALSE(second->hasGradient());
}

TEST(QuviOSCanvas, NoContextReportsAndDrawsNothing)
{
    Ref<QuviOSCanvas> canvas = QuviOSCanvas::canvasWithCGContext(nullptr);
    const std::string printed = apptest::PrintedBy([&] {
        canvas->SetInterpolationQuality(3);
        // With no context to hold it, the 3 just set is lost and the getter answers 0.
        EXPECT_EQ(canvas->GetInterpolationQuality(), 0);
        canvas->fillPath(canvas->makePath().get());
        canvas->drawTextAtPoint(String::Create(u"x").get(), { 0, 0 }, nullptr);
    });
    // The list is compared whole, so the number of reports counts too: two in all, although more
    // calls than that were made.
    EXPECT_EQ(apptest::ReportedConditions(printed), (std::vector<std::string> { "m_context", "m_context" }));
}

TEST(QuviOSCanvas, EnginePathBecomesCanvasPath)
{
    Ref<KelmoPath> path = KelmoPath::Create();
    path->MoveToPoint(0.25, 0.5);
    path->LineToPoint(1, 0.5);
    path->ArcTo(0.5, 0.25, 0, 1.5);
    path->CubicBezToPoint(1, 2, 3, 4, 5, 6);
    path->QuadBezToPoint(7, 8, 9, 10);
    path->Close();
    // Adds nothing to the log: the last entry expected below is the one from Close.
    path->End();
    Ref<QuvRecordingCanvas> recording = QuvRecordingCanvas::Create();
    quvpath(*path, *recording);
    // The first two arc numbers are read from the path's own point 2, counting the move as 0 and
    // the line as 1, so the test does not repeat that arithmetic. The literal coordinates are
    // exact in binary and print without stray digits.
    const std::vector<std::string> expected = {
        "makePath -> path1",
        "path1 moveTo 0.25 0.5",
        "path1 lineTo 1 0.5",
        "path1 arcTo " + QuvRecordingCanvas::Number(path->GetPathPoint(2)->x1) + " "
            + QuvRecordingCanvas::Number(path->GetPathPoint(2)->y1) + " 0.5 0 1.5",
        "path1 cubicTo 1 2 3 4 5 6",
        "path1 quadTo 7 8 9 10",
        "path1 closeSubPath",
    };
    EXPECT_EQ(recording->GetLog(), expected);

    // On the current context's canvas the path fills where it says.
    Scene scene;
    // Three corners and a close make a triangle whose diagonal runs from (90, 90) back to (10,
    // 10). Of the two samples, (80, 20) lies inside and its mirror (20, 80) outside, so swapped
    // axes would be caught.
    Ref<KelmoPath> square = KelmoPath::Create();
    square->MoveToPoint(10, 10);
    square->LineToPoint(90, 10);
    square->LineToPoint(90, 90);
    square->Close();
    scene.canvas->setFillColorR(0x0000FFFF);
    scene.canvas->fillPath(quvpath(*square).get());
    EXPECT_TRUE(PixelIs(scene, 80, 20, kBlue));
    EXPECT_TRUE(PixelIs(scene, 20, 80, kClear));
}

TEST(QuviOSCanvas, HostileArgumentsNeverReachTheGraphicsLayer)
{
    Scene scene;
    QuviOSCanvas& canvas = *scene.canvas;
    Ref<Data> bytes = Data::Create(std::vector<uint8_t>(64, 0x7F));
    struct ImageCase {
        const char* what;
        int32_t width, height, bpc, bpp, bytesPerRow;
        uint32_t info;
        size_t offset, length;
        bool made;
    };
    // The first row uses the buffer exactly: 4 rows of 16 bytes are 64, while 5 rows need 80. The
    // billion rows of 4 bytes need 4,000,000,000, which in signed 32-bit arithmetic would wrap to
    // -294,967,296 and look as if it fitted.
    const ImageCase images[] = {
        { "fits", 4, 4, 8, 32, 16, 0x4004, 0, 64, true },
        { "buffer shorter than height x row bytes", 4, 5, 8, 32, 16, 0x4004, 0, 64, false },
        { "offset past the length", 1, 1, 8, 32, 4, 0x4004, 70, 4, false },
        { "zero size", 0, 0, 8, 32, 0, 0x4004, 0, 64, false },
        { "a billion high", 1, 1000000000, 8, 32, 4, 0x4004, 0, 64, false },
        { "unknown bitmap info", 4, 4, 8, 32, 16, 0xDEAD, 0, 64, false },
    };
    for (const ImageCase& c : images) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bool(canvas.makeImage(
                      c.width, c.height, c.bpc, c.bpp, c.bytesPerRow, c.info, bytes.get(), c.offset, c.length)),
            c.made);
    }
    // The image keeps its bytes: the caller's reference may go first.
    RefPtr<QuvImage> kept;
    {
        // Sixteen bytes of 0xFF are opaque white in any channel order. The block ends the caller's
        // reference before the image is drawn.
        Ref<Data> transient = Data::Create(std::vector<uint8_t>(16, 0xFF));
        kept = canvas.makeImage(2, 2, 8, 32, 8, 0x4004, transient.get(), 0, 16);
    }
    ASSERT_TRUE(kept);
    canvas.drawImage({ 0, 0, 2, 2 }, kept.get());
    EXPECT_TRUE(PixelIs(scene, 0, 0, kWhite));
    canvas.drawImage({ 10, 10, 5, 5 }, nullptr);

    // Coordinates past every size, missing and singular transforms.
    canvas.saveState();
    canvas.concatCTM(nullptr);
    // Neither matrix has an inverse. The second has determinant 1 * 4 - 2 * 2 = 0 and sends every
    // point to the line y = 2x, so the fill has no area. The save and restore around them keep the
    // later calls on the normal transform.
    canvas.concatCTM(QuvTransform::transformWithCGTransform({ 0, 0, 0, 0, 0, 0 }).get());
    canvas.concatCTM(QuvTransform::transformWithCGTransform({ 1, 2, 2, 4, 0, 0 }).get());
    canvas.setFillColorR(0xFF0000FF);
    canvas.fillRect({ 0, 0, 100, 100 });
    canvas.restoreState();
    EXPECT_TRUE(PixelIs(scene, 50, 50, kClear));
    Ref<QuvPath> wild = canvas.makePath();
    wild->moveTo(INFINITY, 1e30f);
    wild->lineTo(float(1e300), NAN);
    wild->cubicTo(NAN, 0, 0, 0, 0, 0);
    canvas.fillPath(wild.get());
    canvas.drawLine({ 1e300, -1e300 }, { NAN, 0 });
    canvas.fillRect({ 0, 0, 1e300, 1e300 });

    // Dashes: all zero, negative, ten million long; then a solid line.
    const float zeros[] = { 0, 0 };
    const float negative[] = { -1, 4 };
    const float one = 1;
    canvas.setLineDash(0, zeros, 2);
    canvas.setLineDash(0, negative, 2);
    // Only one float stands behind this pointer, so the count has to be turned down before a
    // second element is read.
    canvas.setLineDash(0, &one, 10000000);
    canvas.setLineDash(0, nullptr, 0);

    // Gradients without stops or with mismatched locations are refused;
    // unsorted locations are sorted.
    EXPECT_FALSE(canvas.makeGradient({}, {}));
    // One colour against three locations. The next call passes a colour object made by a different
    // kind of canvas and gets no gradient either.
    EXPECT_FALSE(canvas.makeGradient({ canvas.makeColorR(0xFF) }, { 0, 0.5f, 1 }));
    EXPECT_FALSE(canvas.makeGradient({ QuvRecordingCanvas::Create()->makeColorR(0xFF) }, {}));
    EXPECT_TRUE(canvas.makeGradient({ canvas.makeColorR(0xFF), canvas.makeColorR(0xFFFF) }, { 1, 0 }));

    // Fonts: empty, unknown, NaN size, every trait bit.
    for (const char16_t* name : { u"", u"\uFFFF\uFFFE", u"Liberation Sans" }) {
        for (float size : { 12.0f, float(NAN), -5.0f, float(INFINITY) }) {
            RefPtr<QuvFont> font = canvas.makeFont(String::Create(name).get(), size, 255);
            ASSERT_TRUE(font);
            // Both checks are needed: -5 is finite, and infinity is greater than 0.
            EXPECT_TRUE(std::isfinite(font->getPointSize()));
            EXPECT_GT(font->getPointSize(), 0);
        }
    }
    canvas.makeFont(nullptr, 12, 0);

    // A thousand restores without a save.
    RefPtr<QuvGradient> gradient = canvasscenes::RedToBlue(canvas);
    canvas.setLinearGradient(gradient.get(), { 0, 0 }, { 100, 0 });
    // The gradient was set with no save open, and the surplus restores still clear it. The depth
    // must stop at 0, as an unsigned count taken below that would wrap to a huge number.
    for (int i = 0; i < 1000; ++i)
        canvas.restoreState();
    EXPECT_FALSE(canvas.hasGradient());
    EXPECT_EQ(scene.context->GetStateDepth(), 0u);
}

} // namespace
} // namespace kelmo
