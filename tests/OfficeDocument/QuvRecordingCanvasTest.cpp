/*
 * Draws on recording canvases and checks the text log each one keeps, whole against golden files
 * and line by line for single rules, together with the colours, sizes and state the canvas
 * answers. A log names an object by its kind and a number taken from one count per canvas, so
 * expected lines such as font3 depend on what was made before them. A step that must start clean
 * therefore makes a new canvas. The matrix rules of QuvTransform are checked by value, and the
 * last test passes sizes, counts and coordinates out of range and expects a refusal or a logged
 * line.
 */
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"

#include "OfficeDocument/CanvasScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace kelmo {
namespace {

// The directory comes from a macro set at build time, so reading and updating work on the same
// tree whatever the working directory is.
std::string GoldenPath(const std::string& name)
{
    return std::string(KELMO_TEST_SOURCE_DIR) + "/OfficeDocument/golden/canvas/" + name + ".log";
}

// The golden log; with KELMO_UPDATE_GOLDEN set, the log is written instead.
std::string Golden(const std::string& name, const std::string& actual)
{
    // Only the variable's presence counts: an empty value or "0" switches updating on too. The
    // caller then compares the log with itself, so such a run rewrites files and tells nothing
    // about changes.
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        // The temporary stream is flushed and closed at the end of this statement. Binary mode,
        // here and in the read below, keeps line ends byte for byte on every platform.
        std::ofstream(GoldenPath(name), std::ios::binary) << actual;
        return actual;
    }
    // A file that cannot be opened gives an empty text, so a scene without its golden file fails
    // the comparison unless its log is empty as well.
    std::ifstream in(GoldenPath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares whole lines, not parts of them, and stops at the first match: it tells that a line was
// logged at least once, not where or how often.
bool HasLine(const QuvRecordingCanvas& canvas, const std::string& line)
{
    for (const std::string& logged : canvas.GetLog()) {
        if (logged == line)
            return true;
    }
    return false;
}

TEST(QuvRecordingCanvas, ScenesLogAsTheirGoldenFiles)
{
    struct Scene {
        // Serves as the golden file's name without its extension and as the trace shown on a
        // failure, so renaming a scene means renaming its file.
        const char* name;
        std::function<void(QuvCanvas&)> draw;
    };
    const Scene scenes[] = {
        { "gradient_before_fill_color", canvasscenes::GradientBeforeFillColor },
        { "stroke_mode_with_gradient", canvasscenes::StrokeModeWithGradient },
        { "line_width_after_gradient_fill", canvasscenes::LineWidthAfterGradientFill },
        { "restored_gradient_keeps_its_axis", canvasscenes::RestoredGradientKeepsItsAxis },
        { "pattern_then_fill_color", canvasscenes::PatternThenFillColor },
        { "draw_rect_mode_ignored", canvasscenes::DrawRectModeIgnored },
        { "nan_move_reset_bounding_box", [](QuvCanvas& c) { canvasscenes::NaNMoveResetBoundingBox(c); } },
        { "makers_that_return_none", [](QuvCanvas& c) { canvasscenes::MakersThatReturnNone(c); } },
        { "opaque_red_colors", canvasscenes::OpaqueRedColors },
        { "text_alignments", canvasscenes::TextAlignments },
        { "renderer_sequence", canvasscenes::RendererSequence },
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        // A canvas per scene keeps each log, and the numbers in its object names, independent of
        // the scene's place in the table.
        Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
        scene.draw(*canvas);
        EXPECT_EQ(canvas->GetLogText(), Golden(scene.name, canvas->GetLogText()));
    }
}

TEST(QuvRecordingCanvas, GradientAndPatternStateFollowTheCanvasRules)
{
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    canvasscenes::GradientBeforeFillColor(*canvas);
    EXPECT_TRUE(canvas->HasGradient());
    EXPECT_TRUE(HasLine(*canvas, "drawPath path5 0 | gradient3 0 0 100 0"));

    // Replacing the canvas drops the earlier log, so a line from the previous scene cannot satisfy
    // a check on this one.
    canvas = QuvRecordingCanvas::Create();
    canvasscenes::LineWidthAfterGradientFill(*canvas);
    EXPECT_FLOAT_EQ(canvas->GetLineWidth(), 1.1f);
    EXPECT_TRUE(HasLine(*canvas, "strokePath path5 | stroke 1.1"));

    canvas = QuvRecordingCanvas::Create();
    canvasscenes::RestoredGradientKeepsItsAxis(*canvas);
    EXPECT_TRUE(HasLine(*canvas, "fillPath path7 | gradient3 0 0 100 0 band 1.1"));

    canvas = QuvRecordingCanvas::Create();
    canvasscenes::PatternThenFillColor(*canvas);
    EXPECT_FALSE(canvas->HasPattern());
    // The two lines show the change: path2 is still drawn with the pattern, path3 with the plain
    // fill, after which no pattern is left.
    EXPECT_TRUE(HasLine(*canvas, "drawPath path2 3 | pattern image1 stroke"));
    EXPECT_TRUE(HasLine(*canvas, "drawPath path3 0 | fill"));

    // A restore with nothing saved leaves no gradient, a thousand times over.
    canvas = QuvRecordingCanvas::Create();
    RefPtr<QuvGradient> gradient = canvasscenes::RedToBlue(*canvas);
    canvas->setLinearGradient(gradient.get(), { 0, 0 }, { 1, 1 });
    // Nothing was saved before the loop, so already the first restore finds an empty stack; the
    // others check that repeating it is harmless.
    for (int i = 0; i < 1000; ++i)
        canvas->restoreState();
    EXPECT_FALSE(canvas->HasGradient());
}

TEST(QuvRecordingCanvas, PathsDropNaNCallsAndStubsAnswerZero)
{
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    // The box must equal an untouched one: a NaN point let into the path would have no place in a
    // bounding box.
    EXPECT_EQ(canvasscenes::NaNMoveResetBoundingBox(*canvas), (QuvRect {}));
    EXPECT_TRUE(HasLine(*canvas, "path1 moveTo nan 5 dropped"));
    EXPECT_EQ(canvasscenes::MakersThatReturnNone(*canvas), 0);
}

TEST(QuvRecordingCanvas, ColorsFontsAndText)
{
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    // 0xFF0000FF reads the same from either end, so this pins red and alpha to the two outer bytes
    // and 255 to 1, but not which end holds red. The two colours take numbers 1 and 2, which makes
    // the font below font3.
    EXPECT_EQ(canvas->makeColor(0xFF0000FF)->getComponents(), (std::vector<double> { 1, 0, 0, 1 }));
    EXPECT_EQ(canvas->makeColorR(0xFF0000FF)->getComponents(), (std::vector<double> { 1, 0, 0, 1 }));

    // The fixed measuring rule: 0.6 x size a unit, 1.2 x size a line.
    RefPtr<QuvFont> font = canvas->makeFont(String::Create(u"Any").get(), 10, 0);
    EXPECT_EQ(canvas->textSizeWithFont(String::Create(u"abcd").get(), font.get()), (QuvSize { 24, 12 }));
    // All 8 units would need 48, more than 35. "ab cd" takes 5 x 6 = 30 and fits, "ef" goes to a
    // second line, so the size is 30 by 2 x 12 = 24. The space at the break is not counted; with
    // it the first line would be 36.
    EXPECT_EQ(
        canvas->textSizeWithFont(String::Create(u"ab cd ef").get(), font.get(), { 35, 100 }, 0), (QuvSize { 30, 24 }));

    struct FontCase {
        const char16_t* name;
        float size;
        int32_t traits;
        float made;
        const char* line;
    };
    // The order matters, as each case takes the next number, font4 to font7. The log gives the
    // size asked for and, after the arrow, the size made: NaN becomes 12 and 1e30 becomes 10000.
    // Traits 255 are logged as 3.
    const FontCase fonts[] = {
        { u"", 12, 0, 12, "makeFont \"\" 12 0 -> font4 12" },
        { u"No Such Family", 12, 2, 12, "makeFont \"No Such Family\" 12 2 -> font5 12" },
        { u"Arial", NAN, 0, 12, "makeFont \"Arial\" nan 0 -> font6 12" },
        { u"Arial", 1e30f, 255, 10000, "makeFont \"Arial\" 1e+30 3 -> font7 10000" },
    };
    for (const FontCase& c : fonts) {
        SCOPED_TRACE(c.line);
        RefPtr<QuvFont> made = canvas->makeFont(String::Create(c.name).get(), c.size, c.traits);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->getPointSize(), c.made);
        EXPECT_TRUE(HasLine(*canvas, c.line));
    }

    canvas->drawTextInRect(String::Create(u"a").get(), { 0, 0, 10, 10 }, font.get(), 0, 0);
    // An alignment of 7 is logged as given but resolved to left, the same as 0.
    canvas->drawTextInRect(String::Create(u"a").get(), { 0, 0, 10, 10 }, font.get(), 0, 7);
    EXPECT_TRUE(HasLine(*canvas, "drawTextInRect \"a\" 0 0 10 10 font3 0 0 left | fill"));
    EXPECT_TRUE(HasLine(*canvas, "drawTextInRect \"a\" 0 0 10 10 font3 0 7 left | fill"));
}

TEST(QuvTransform, InversionAndMissingTransforms)
{
    struct Case {
        QuvMatrix matrix;
        bool inverted;
    };
    // The last case has a determinant of +0.5 and still counts as inverted, so the determinant's
    // sign does not decide. Both inverted cases have a negative fourth value.
    const Case cases[] = {
        { { 1, 0, 0, -1, 0, 100 }, true },
        { {}, false },
        { { 2, 0, 0, 3, 5, 5 }, false },
        { { -1, 0, 0, -0.5, 0, 0 }, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuvTransform::transformWithCGTransform(c.matrix)->isInverted(), c.inverted);

    // Used again after concat, set and invert below, where it must still be a move by 3, 4: these
    // calls answer another transform and leave this one alone.
    Ref<QuvTransform> move = QuvTransform::translateTransform(3, 4);
    // A missing transform is the identity, never the all-zero matrix.
    EXPECT_EQ(move->concat(nullptr)->ctm(), move->ctm());
    EXPECT_EQ(move->set(nullptr)->ctm(), QuvMatrix());
    EXPECT_EQ(move->invert()->ctm(), (QuvMatrix { 1, 0, 0, 1, -3, -4 }));
    // A singular matrix cannot be inverted and comes back unchanged.
    const QuvMatrix singular { 1, 2, 2, 4, 0, 0 };
    // The determinant is 1 x 4 - 2 x 2 = 0.
    EXPECT_EQ(QuvTransform::transformWithCGTransform(singular)->invert()->ctm(), singular);
    // Steps on a transform apply first.
    EXPECT_EQ(QuvTransform::scaleTransform(2, 2)->translate(1, 0)->ctm(), (QuvMatrix { 2, 0, 0, 2, 2, 0 }));
    // The argument of concat applies last, so its offset is not scaled: (1, 1) goes to (2, 2),
    // then to (5, 6). In the translate case above the step of 1 comes first and is doubled to 2.
    EXPECT_EQ(QuvTransform::scaleTransform(2, 2)->concat(move.get())->ctm(), (QuvMatrix { 2, 0, 0, 2, 3, 4 }));

    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    canvas->concatCTM(nullptr);
    // No log line is asked for the all-zero matrix; the check is only that the call returns.
    canvas->concatCTM(QuvTransform::transformWithCGTransform({ 0, 0, 0, 0, 0, 0 }).get());
    EXPECT_TRUE(HasLine(*canvas, "concatCTM none ignored"));
}

TEST(QuvRecordingCanvas, HostileArgumentsAreRefused)
{
    // Exactly the 4 rows of 16 bytes that the fitting case needs.
    Ref<Data> bytes = Data::Create(std::vector<uint8_t>(64, 0x7F));
    struct ImageCase {
        const char* what;
        int32_t width, height, bpc, bpp, bytesPerRow;
        Data* data;
        size_t offset, length;
        bool made;
    };
    // Limits are checked from several sides: 5 rows of 16 need 80 bytes, offset 8 plus length 64
    // ends at 72, and 8 pixels of 32 bits need rows of 32 bytes, not 16. In the last case SIZE_MAX
    // plus one row byte would wrap to 0, so a bound tested on the plain sum would let it through.
    const ImageCase images[] = {
        { "fits", 4, 4, 8, 32, 16, bytes.get(), 0, 64, true },
        { "buffer shorter than height x row bytes", 4, 5, 8, 32, 16, bytes.get(), 0, 64, false },
        { "length past the data", 4, 4, 8, 32, 16, bytes.get(), 8, 64, false },
        { "offset past the length", 1, 1, 8, 8, 1, bytes.get(), 65, 0, false },
        { "offset at the end, nothing left", 1, 1, 8, 8, 1, bytes.get(), 64, 0, false },
        { "zero width", 0, 4, 8, 32, 16, bytes.get(), 0, 64, false },
        { "zero height", 4, 0, 8, 32, 16, bytes.get(), 0, 64, false },
        { "a billion wide", 1000000000, 1, 8, 32, 16, bytes.get(), 0, 64, false },
        { "rows shorter than their pixels", 8, 2, 8, 32, 16, bytes.get(), 0, 64, false },
        { "row bytes a billion", 1, 1, 8, 8, 1000000000, bytes.get(), 0, 64, false },
        { "negative row bytes", 1, 1, 8, 8, -1, bytes.get(), 0, 64, false },
        { "no data", 1, 1, 8, 8, 1, nullptr, 0, 0, false },
        { "pixel not whole components", 1, 1, 8, 12, 2, bytes.get(), 0, 64, false },
        { "huge length, wrapping offset", 1, 1, 8, 8, 1, bytes.get(), SIZE_MAX, SIZE_MAX, false },
    };
    Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
    for (const ImageCase& c : images) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            bool(canvas->makeImage(c.width, c.height, c.bpc, c.bpp, c.bytesPerRow, 0x4004, c.data, c.offset, c.length)),
            c.made);
    }

    // Gradients: no stops, locations that do not match the colours.
    EXPECT_FALSE(canvas->makeGradient({}, {}));
    EXPECT_FALSE(canvas->makeGradient({ canvas->makeColorR(0xFF) }, { 0, 1 }));
    // Falling locations are accepted; only their number has to match the colours.
    EXPECT_TRUE(canvas->makeGradient({ canvas->makeColorR(0xFF), canvas->makeColorR(0xFFFF) }, { 1, 0 }));
    EXPECT_FALSE(canvas->makeGradient({ nullptr }, {}));

    // A dash count of ten million is refused before any length is read.
    const float one = 1;
    // The pointer leads to a single float, so reading the claimed count would run far past it.
    canvas->setLineDash(0, &one, 10000000);
    EXPECT_TRUE(HasLine(*canvas, "setLineDash 0 10000000 ignored"));

    // Coordinates past every size are logged, never trusted.
    Ref<QuvPath> path = canvas->makePath();
    // These two calls have no expectation of their own; they must simply return.
    path->moveTo(INFINITY, 1e30f);
    path->lineTo(-INFINITY, NAN);
    canvas->drawImage({ 0, 0, 1e30, 1e30 }, nullptr);
    EXPECT_TRUE(HasLine(*canvas, "drawImage 0 0 1e+30 1e+30 none | nothing"));
}

} // namespace
} // namespace kelmo
