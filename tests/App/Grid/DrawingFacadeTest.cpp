// The grid's drawing facade on its own: the seventeen underline styles as
// the recording canvas sees them (width, dash, line positions at three font
// sizes) and as pixels (one golden per style, the two rows of the double
// styles, the words-only gaps, the dash period); the dash a plain effect
// keeps and a solid underline does not; paints copied into the context by
// type; gradients whatever the paint's colour; alignment, the shadow's
// offsets, setFontSize dropping bold; outlined text hollow; hostile lengths
// and bitmaps.

#include "App/Classes/UI/Canvas/Canvas.h"
#include "Graphics/RasterCompare.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "tests/TestDirs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelmo::facade_test {

namespace fs = std::filesystem;

constexpr uint32_t kBlack = 0x000000FFu;

struct Surface {
    explicit Surface(int width = 400, int height = 60)
        : image(GraphicsContext::CreateImage(width, height)),
          canvas(Canvas::initWithContext(image.get()))
    {
        image->Clear({ 1, 1, 1, 1 });
        canvas->setRecorder(&records);
    }
    std::vector<const CanvasRecord*> lines() const
    {
        std::vector<const CanvasRecord*> out;
        for (const CanvasRecord& r : records)
            if (r.kind == CanvasRecord::kLine)
                out.push_back(&r);
        return out;
    }
    // Whether the pixel is darker than mid grey.
    bool ink(int x, int y) const
    {
        const GraphicsPixel p = image->GetPixel(x, y);
        return p.red + p.green + p.blue < 3 * 128;
    }
    RefPtr<GraphicsContext> image;
    Ref<Canvas> canvas;
    std::vector<CanvasRecord> records;
};

// The table's pattern in units of u, and its width factor and lines.
struct Expected {
    int style;
    float factor;
    std::vector<float> pattern;
    int lines;
};

const Expected kTable[] = {
    { 0, 1, {}, 1 },
    { 1, 1, {}, 1 },
    { 2, 0.5f, {}, 2 },
    { 3, 2, {}, 1 },
    { 4, 1, { 1, 1 }, 1 },
    { 5, 1, { 4, 2 }, 1 },
    { 6, 1, { 4, 1.5f, 1.5f, 1.5f }, 1 },
    { 7, 1, { 3, 1, 1, 1, 1, 1 }, 1 },
    { 8, 0.5f, {}, 1 },
    { 9, 2, { 3, 1, 1, 1, 1, 1 }, 1 },
    { 10, 2, { 4, 1.5f, 1.5f, 1.5f }, 1 },
    { 11, 2, { 4, 2 }, 1 },
    { 12, 1, { 8, 4 }, 1 },
    { 13, 2, { 8, 4 }, 1 },
    { 14, 2, { 1, 1 }, 1 },
    { 15, 0.4f, {}, 2 },
    { 16, 1.2f, {}, 1 },
    { 17, 1, {}, 2 },
    { 42, 1, {}, 1 },
};

// Every style at three font sizes: the stroke width t x factor (t at least
// 1), the dash lengths in units of 2.5t at single precision, and the lines
// at y + 0.6 descent (the double styles 0.9t either side).
TEST(DrawingFacade, UnderlineStylesAsRecorded)
{
    const std::u16string words = u"ab cd";
    for (double size : { 6.0, 11.0, 30.0 }) {
        for (const Expected& each : kTable) {
            SCOPED_TRACE("size " + std::to_string(size) + " style " + std::to_string(each.style));
            Surface s;
            Ref<Paint> paint = Paint::initWithContext(s.image.get());
            paint->setFontFace("Liberation Sans", size);
            const float ascent = float(paint->ascent()), descent = float(paint->descent());
            const float x = 10, y = 30, width = 300;
            paint->drawUnderline(words, each.style, width, ascent, descent, x, y, *s.canvas);
            const float t = std::max(1.0f, (descent - ascent) * 0.05f);
            const float u = t * 2.5f;
            const float under = y + descent * 0.6f;
            const auto lines = s.lines();
            ASSERT_EQ(int(lines.size()), each.lines);
            std::vector<double> dashes;
            for (float unit : each.pattern)
                dashes.push_back(double(unit * u));
            for (const CanvasRecord* line : lines) {
                EXPECT_NEAR(line->strokeWidth, double(t * each.factor), 1e-6);
                EXPECT_EQ(line->paintType, Paint::kStroke);
                ASSERT_EQ(line->dashes.size(), dashes.size());
                for (size_t i = 0; i < dashes.size(); ++i)
                    EXPECT_NEAR(line->dashes[i], dashes[i], 1e-5);
                EXPECT_EQ(line->b, line->d) << "horizontal";
            }
            if (each.style == 2 || each.style == 15) {
                EXPECT_NEAR(lines[0]->b, double(under - 0.9f * t), 1e-4);
                EXPECT_NEAR(lines[1]->b, double(under - 0.9f * t + 1.8f * t), 1e-4);
                EXPECT_EQ(lines[0]->a, x);
                EXPECT_EQ(lines[0]->c, x + width);
            } else if (each.style == 17) {
                // Under "ab" and under "cd", the space left out.
                EXPECT_NEAR(lines[0]->a, x, 1e-9);
                EXPECT_NEAR(lines[0]->c, x + paint->measureText(words, 0, 2), 1e-6);
                EXPECT_NEAR(lines[1]->a, x + paint->measureText(words, 0, 3), 1e-6);
                EXPECT_NEAR(lines[1]->c, x + paint->measureText(words, 0, 3) + paint->measureText(words, 3, 5), 1e-6);
                EXPECT_NEAR(lines[0]->b, double(under), 1e-4);
            } else {
                EXPECT_NEAR(lines[0]->b, double(under), 1e-4);
                EXPECT_EQ(lines[0]->a, x);
                EXPECT_EQ(lines[0]->c, x + width);
            }
            // The paint keeps the stroke type, width and effect.
            EXPECT_EQ(paint->paintType(), Paint::kStroke);
            EXPECT_NEAR(paint->strokeWidth(), double(t * each.factor), 1e-6);
            EXPECT_EQ(paint->pathEffect() != nullptr, !each.pattern.empty());
        }
    }
    // However small the font, the line is at least a point thick.
    Surface s;
    Ref<Paint> paint = Paint::initWithContext(s.image.get());
    paint->drawUnderline(u"x", 1, 50, -0.5f, 0.1f, 0, 10, *s.canvas);
    ASSERT_EQ(s.lines().size(), 1u);
    EXPECT_EQ(s.lines()[0]->strokeWidth, 1.0);
}

// A single or double underline after a dotted one on the same context is
// solid: the styles without a pattern clear the dash. A plain effect, used
// by other callers, keeps it; a paint without any effect clears it.
TEST(DrawingFacade, SolidUnderlineAfterADottedOneIsSolid)
{
    Surface s;
    Ref<Paint> paint = Paint::initWithContext(s.image.get());
    paint->setFontFace("Liberation Sans", 20);
    const float a = float(paint->ascent()), d = float(paint->descent());
    s.canvas->save();
    paint->drawUnderline(u"dotted", 4, 200, a, d, 10, 20, *s.canvas);
    ASSERT_FALSE(s.records.back().dashes.empty());
    // The dotted paint's dash is left on the context, as a caller that sets
    // a paint up directly leaves it.
    s.canvas->SetupContextFromPaint(*paint);
    const std::vector<double> dotted = s.canvas->currentDash();
    ASSERT_FALSE(dotted.empty());
    for (int style : { 1, 2 }) {
        paint->drawUnderline(u"solid", style, 200, a, d, 10, 40, *s.canvas);
        EXPECT_TRUE(s.records.back().dashes.empty()) << style;
    }
    EXPECT_TRUE(s.canvas->currentDash().empty() || s.canvas->currentDash() == dotted);

    Ref<Paint> other = Paint::initWithContext(s.image.get());
    other->setStyle(Paint::kStroke);
    other->setPathEffect(DashPathEffect::initWithFloats({ 6, 3 }, 1));
    s.canvas->SetupContextFromPaint(*other);
    other->setPathEffect(PathEffect::init());
    s.canvas->drawLine(0, 50, 100, 50, *other);
    EXPECT_EQ(s.records.back().dashes, (std::vector<double> { 6, 3 }));
    EXPECT_EQ(s.records.back().dashPhase, 1);
    other->setPathEffect(nullptr);
    s.canvas->drawLine(0, 50, 100, 50, *other);
    EXPECT_TRUE(s.records.back().dashes.empty());
    s.canvas->restore();

    // Dash lengths at single precision.
    Ref<Paint> precise = Paint::initWithContext(s.image.get());
    precise->setStyle(Paint::kStroke);
    precise->setPathEffect(DashPathEffect::initWithFloats({ 0.1, 1.0 / 3 }, 0));
    s.canvas->SetupContextFromPaint(*precise);
    EXPECT_EQ(s.canvas->currentDash(), (std::vector<double> { double(0.1f), double(1.0f / 3) }));
    // A fill paint touches no dash.
    Ref<Paint> fill = Paint::initWithContext(s.image.get());
    s.canvas->SetupContextFromPaint(*fill);
    EXPECT_EQ(s.canvas->currentDash(), (std::vector<double> { double(0.1f), double(1.0f / 3) }));
}

// Each style drawn big enough to measure: the golden of its pixels; the
// double styles show two rows of ink; the words-only style leaves the
// space between words bare; a dashed style's period, found by scanning the
// row, is within a pixel of its pattern's.
TEST(DrawingFacade, UnderlineStylesAsPixels)
{
    const fs::path goldens = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Grid" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-grid-facade";
    fs::create_directories(out);
    const std::u16string text = u"Words  under  lines";
    for (const Expected& each : kTable) {
        if (each.style == 0 || each.style == 42)
            continue;
        SCOPED_TRACE("style " + std::to_string(each.style));
        Surface s(420, 60);
        Ref<Paint> paint = Paint::initWithContext(s.image.get());
        paint->setFontFace("Liberation Sans", 40);
        paint->setColor(kBlack);
        const float a = float(paint->ascent()), d = float(paint->descent());
        const float x = 10, y = 20;
        const float width = float(paint->measureText(text));
        paint->drawUnderline(text, each.style, width, a, d, x, y, *s.canvas);
        const std::string stem = "underline-" + std::to_string(each.style);
        ASSERT_TRUE(s.image->WritePNG((out / (stem + ".png")).string()));
        if (std::getenv("KELMO_UPDATE_GOLDEN")) {
            ASSERT_TRUE(s.image->WritePNG((goldens / (stem + ".png")).string()));
        } else {
            const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(goldens / (stem + ".png"));
            ASSERT_GT(expected.width, 0) << "no golden " << stem << "; regenerate with KELMO_UPDATE_GOLDEN=1";
            const RasterCompare::Counts counts
                = RasterCompare::Compare(RasterCompare::FromContext(*s.image), expected, out / (stem + "-diff.png"));
            EXPECT_EQ(counts.asCoverage, 0) << "see " << (out / (stem + ".png"));
        }
        // Rows with ink anywhere along the line.
        std::vector<int> bands;
        bool inBand = false;
        for (int row = 0; row < 60; ++row) {
            bool any = false;
            for (int px = int(x); px < int(x + width) && !any; ++px)
                any = s.ink(px, row);
            if (any && !inBand)
                bands.push_back(row);
            inBand = any;
        }
        EXPECT_EQ(bands.size(), size_t(each.style == 2 || each.style == 15 ? 2 : 1));
        const float t = std::max(1.0f, (d - a) * 0.05f);
        const int row = int(std::lround(y + d * 0.6f - ((each.style == 2 || each.style == 15) ? 0.9f * t : 0)));
        if (each.style == 17) {
            // The middle of the first double space is bare; the words are not.
            const int gap = int(x + paint->measureText(text, 0, 6));
            EXPECT_FALSE(s.ink(gap, row));
            EXPECT_TRUE(s.ink(int(x + paint->measureText(text, 0, 9)), row));
        }
        if (!each.pattern.empty()) {
            // Starts of the dashes along the row: their spacing is the period.
            std::vector<int> starts;
            bool on = false;
            for (int px = int(x); px < int(x + width); ++px) {
                const bool now = s.ink(px, row);
                if (now && !on)
                    starts.push_back(px);
                on = now;
            }
            double period = 0;
            for (float unit : each.pattern)
                period += double(unit * t * 2.5f);
            const size_t perPeriod = each.pattern.size() / 2;
            ASSERT_GT(starts.size(), perPeriod * 2);
            const double measured = double(starts[perPeriod * 2] - starts[0]) / 2;
            EXPECT_NEAR(measured, period, 1.0);
        }
    }
}

// Type 2 rectangles and circles are both stroked and filled; other types
// draw nothing; a shader draws its gradient and never the paint's colour;
// a shader that is no linear gradient, or has no colours, draws nothing.
TEST(DrawingFacade, PaintTypesAndShaders)
{
    Surface s(200, 100);
    Ref<Paint> paint = Paint::initWithContext(s.image.get());
    paint->setColor(0xFF0000FFu);
    paint->setStrokeWidth(8);
    paint->setAntiAlias(false);
    paint->setStyle(Paint::kFillAndStroke);
    s.canvas->drawRect(20, 20, 60, 60, *paint);
    // Outer half of the stroke and the middle both red.
    EXPECT_EQ(s.image->GetPixel(17, 40), (GraphicsPixel { 255, 0, 0, 255 }));
    EXPECT_EQ(s.image->GetPixel(40, 40), (GraphicsPixel { 255, 0, 0, 255 }));
    s.canvas->drawCircle(140, 40, 20, *paint);
    EXPECT_EQ(s.image->GetPixel(140, 40), (GraphicsPixel { 255, 0, 0, 255 }));
    EXPECT_EQ(s.image->GetPixel(140, 17), (GraphicsPixel { 255, 0, 0, 255 }));
    paint->setStyle(1);
    s.canvas->drawRect(80, 70, 100, 90, *paint);
    EXPECT_EQ(s.image->GetPixel(90, 80), (GraphicsPixel { 255, 255, 255, 255 }));
    const size_t drawn = s.records.size();
    paint->setStyle(7);
    s.canvas->drawRect(0, 0, 200, 100, *paint);
    s.canvas->drawCircle(100, 50, 40, *paint);
    EXPECT_EQ(s.image->GetPixel(5, 95), (GraphicsPixel { 255, 255, 255, 255 }));
    EXPECT_LE(s.records.size(), drawn + 1);

    Surface g(200, 20);
    Ref<Paint> shaded = Paint::initWithContext(g.image.get());
    shaded->setColor(0xFF0000FFu);
    shaded->setShader(LinearGradient::initWithLeft(0, 0, 200, 0, 0x0000FFFFu, 0x00FF00FFu, 0));
    g.canvas->drawRect(0, 0, 200, 20, *shaded);
    const GraphicsPixel left = g.image->GetPixel(2, 10), right = g.image->GetPixel(197, 10);
    EXPECT_LT(left.red, 8);
    EXPECT_GT(left.blue, 240);
    EXPECT_LT(right.red, 8);
    EXPECT_GT(right.green, 240);
    const GraphicsPixel middle = g.image->GetPixel(100, 10);
    EXPECT_NEAR(middle.blue, 128, 8);
    EXPECT_NEAR(middle.green, 128, 8);
    // The shader keeps the paint's colour and width off the context.
    const Ref<Shader> plain = Shader::init();
    plain->setColors({ 0xFF0000FFu, 0xFF0000FFu });
    plain->setRect({ 0, 0, 200, 0 });
    Surface n(50, 20);
    Ref<Paint> none = Paint::initWithContext(n.image.get());
    none->setShader(plain);
    n.canvas->drawRect(0, 0, 50, 20, *none);
    EXPECT_EQ(n.image->GetPixel(25, 10), (GraphicsPixel { 255, 255, 255, 255 }));
    Ref<LinearGradient> empty = LinearGradient::initWithLeft(0, 0, 50, 0, 0, 0, 0);
    empty->setColors({});
    none->setShader(empty);
    n.canvas->drawShader(*none, { 0, 0, 50, 20 });
    EXPECT_EQ(n.image->GetPixel(25, 10), (GraphicsPixel { 255, 255, 255, 255 }));
    EXPECT_TRUE(plain->positions().empty());
    EXPECT_EQ(LinearGradient::initWithLeft(1, 2, 5, 10, 1, 2, 0)->rect(), (GraphicsRect { 1, 2, 4, 8 }));
}

// Text alignment, the shadow's offsets and its halved alpha, setFontSize
// dropping bold, the colour's bytes.
TEST(DrawingFacade, TextAlignShadowAndFonts)
{
    Surface s;
    Ref<Paint> paint = Paint::initWithContext(s.image.get());
    paint->setFontFace("Liberation Sans", 20, true, false);
    const double bold = paint->measureText(u"Wide words");
    paint->setFontSize(20);
    const double plain = paint->measureText(u"Wide words");
    EXPECT_LT(plain, bold);
    paint->setTextAlign(Paint::kAlignRight);
    s.canvas->drawText(u"end", 200, 30, *paint);
    EXPECT_NEAR(s.records.back().c, 200, 1e-9);
    paint->setTextAlign(Paint::kAlignCenter);
    s.canvas->drawText(u"mid", 200, 30, *paint);
    EXPECT_NEAR((s.records.back().a + s.records.back().c) / 2, 200, 1e-9);
    EXPECT_NEAR(paint->measureText(u"abcdef", 2, 4), paint->measureText(u"cd"), 1e-9);

    paint->setTextAlign(Paint::kAlignLeft);
    paint->setColor(0x336699FEu);
    s.records.clear();
    paint->drawTextWithOutlineAndShadow(u"shadow", 0, 6, 10, 30, *s.canvas, 2);
    ASSERT_EQ(s.records.size(), 2u);
    const double e = double(float(0.05f * float(paint->descent() - paint->ascent())));
    EXPECT_NEAR(s.records[0].a, 10 + e, 1e-9);
    EXPECT_NEAR(s.records[0].b, 30 + e, 1e-9);
    EXPECT_EQ(s.records[0].color, 0x3366997Fu);
    EXPECT_NEAR(s.records[1].a, 10, 1e-9);
    EXPECT_NEAR(s.records[1].b, 30 - e, 1e-9);
    EXPECT_EQ(s.records[1].color, 0x336699FEu);
    EXPECT_NEAR(s.records[0].b - s.records[1].b, 2 * e, 1e-9);
    const GraphicsColor c = paint->cgColor();
    EXPECT_NEAR(c.red, 0x33 / 255.0, 1e-6);
    EXPECT_NEAR(c.alpha, 0xFE / 255.0, 1e-6);
}

// Outlined text strokes the glyphs' outlines and leaves them hollow: the
// middle of a bold stem is inked when filled and bare when outlined, its
// edges inked both ways; one golden.
TEST(DrawingFacade, OutlinedTextIsHollow)
{
    const fs::path goldens = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "Grid" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-grid-facade";
    fs::create_directories(out);
    Surface filled(200, 120), outlined(200, 120);
    for (Surface* s : { &filled, &outlined }) {
        Ref<Paint> paint = Paint::initWithContext(s->image.get());
        paint->setFontFace("Liberation Sans", 96, true, false);
        paint->setColor(kBlack);
        paint->drawTextWithOutlineAndShadow(u"HI", 0, 2, 10, 100, *s->canvas, s == &outlined ? 1 : 0);
    }
    ASSERT_EQ(outlined.records.size(), 1u);
    EXPECT_EQ(outlined.records[0].kind, CanvasRecord::kText);
    // The I's stem along the middle row: its ink in the filled picture.
    const int row = 60;
    int left = -1, right = -1;
    for (int x = 199; x >= 0 && (right < 0 || filled.ink(x, row)); --x) {
        if (filled.ink(x, row)) {
            if (right < 0)
                right = x;
            left = x;
        }
    }
    ASSERT_GT(right - left, 10) << "no bold stem found";
    const int middle = (left + right) / 2;
    EXPECT_TRUE(filled.ink(middle, row));
    EXPECT_FALSE(outlined.ink(middle, row));
    EXPECT_TRUE(outlined.ink(left + 1, row));
    EXPECT_TRUE(outlined.ink(right - 1, row));
    int inkFilled = 0, inkOutlined = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            inkFilled += filled.ink(x, y);
            inkOutlined += outlined.ink(x, y);
        }
    }
    EXPECT_GT(inkOutlined, inkFilled / 5);
    EXPECT_LT(inkOutlined, inkFilled);
    const std::string stem = "outlined-text";
    ASSERT_TRUE(outlined.image->WritePNG((out / (stem + ".png")).string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        ASSERT_TRUE(outlined.image->WritePNG((goldens / (stem + ".png")).string()));
    } else {
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(goldens / (stem + ".png"));
        ASSERT_GT(expected.width, 0) << "no golden " << stem << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts
            = RasterCompare::Compare(RasterCompare::FromContext(*outlined.image), expected, out / (stem + "-diff.png"));
        EXPECT_EQ(counts.asCoverage, 0) << "see " << (out / (stem + ".png"));
    }
}

// Hostile lengths draw nothing wrong and end: NaN, negative and 10^9
// widths, NaN ascent and descent, a words-only underline over 32,767
// spaces, bitmaps cut from outside the image or of no size.
TEST(DrawingFacade, HostileLengthsAndBitmaps)
{
    Surface s;
    Ref<Paint> paint = Paint::initWithContext(s.image.get());
    paint->setFontFace("Liberation Sans", 12);
    const float nan = std::nanf("");
    const auto started = std::chrono::steady_clock::now();
    paint->drawUnderline(u"x", 1, nan, -10, 3, 0, 20, *s.canvas);
    paint->drawUnderline(u"x", 1, -5, -10, 3, 0, 20, *s.canvas);
    paint->drawUnderline(u"x", 4, 50, nan, 3, 0, 20, *s.canvas);
    paint->drawUnderline(u"x", 4, 50, -10, nan, 0, 20, *s.canvas);
    paint->drawUnderline(u"x", 4, 50, -10, 3, nan, 20, *s.canvas);
    EXPECT_TRUE(s.lines().empty());
    // A dotted line of 10^9 points is cut to what the clip shows.
    paint->drawUnderline(u"x", 4, 1e9f, -10, 3, 0, 20, *s.canvas);
    ASSERT_EQ(s.lines().size(), 1u);
    EXPECT_LT(s.lines()[0]->c, 400 + 1000);
    s.records.clear();
    paint->drawUnderline(std::u16string(32767, u' '), 17, 1e9f, -10, 3, 0, 20, *s.canvas);
    EXPECT_TRUE(s.lines().empty());
    // Zero, negative and huge dash lengths give a solid line.
    for (double bad : { 0.0, -4.0, 1e9 * 1e300 }) {
        Ref<DashPathEffect> effect = DashPathEffect::initWithFloats({ bad, 2 }, 0);
        EXPECT_TRUE(effect->floats().empty()) << bad;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));

    RefPtr<GraphicsContext> source = GraphicsContext::CreateImage(8, 8);
    source->Clear({ 1, 0, 0, 1 });
    RefPtr<GraphicsImage> image = source->CreateImageSnapshot();
    ASSERT_TRUE(image);
    s.records.clear();
    const GraphicsRect destination { 0, 0, 40, 40 };
    s.canvas->drawBitmap(*image, { 100, 100, 5, 5 }, destination, nullptr);
    s.canvas->drawBitmap(*image, { -20, -20, 5, 5 }, destination, nullptr);
    s.canvas->drawBitmap(*image, { 2, 2, 0, 0 }, destination, nullptr);
    s.canvas->drawBitmap(*image, { nan, 0, 4, 4 }, destination, nullptr);
    EXPECT_TRUE(s.records.empty());
    EXPECT_EQ(s.image->GetPixel(10, 10), (GraphicsPixel { 255, 255, 255, 255 }));
    s.canvas->drawBitmap(*image, { 0, 0, 8, 8 }, destination, nullptr);
    EXPECT_EQ(s.image->GetPixel(10, 10), (GraphicsPixel { 255, 0, 0, 255 }));
}

} // namespace kelmo::facade_test
