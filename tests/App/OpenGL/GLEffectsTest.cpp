// The GL effect views and the GL builds on the harness's virtual clock:
// the effect table, the shared helpers, the run's end and teardown, the
// no-device road, hostile sizes, durations and clocks, frames against the
// effects' formulas, and the dissolve and strips builds on slide views.

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/OpenGL/GLCellBarViews.h"
#include "App/Classes/Animations/OpenGL/GLView.h"
#include "App/Classes/Animations/OpenGL/GLViewAnimation.h"
#include "App/Classes/Animations/OpenGL/GLViewMath.h"
#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/UI/UITestHarness.h"

#include "GL/GLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Counts the end reports of one view and notes how many frames had been drawn when the report
// came. The tests own it and hand the view a bare pointer, so it must outlast the run or be taken
// off with setDelegate(nullptr) first.
struct Recorder final : GLViewDelegate {
    void animationStopped(bool finished, GLView& view) override
    {
        ++reports;
        lastFinished = finished;
        framesAtReport = view.framesDrawn();
    }
    int reports = 0;
    bool lastFinished = false;
    unsigned framesAtReport = 0;
};

// An opaque picture whose colour says where a pixel came from: red grows
// to the right, green downwards, blue is the picture's own.
Ref<GraphicsImage> Picture(int width, int height, uint8_t blue)
{
    // Widened before multiplying, so the byte count is not computed in int.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // The divisor is held at 1 or more for a picture one pixel wide. For width 64, x = 32
            // gives 32 x 255 / 63 = 129 and x = 63 gives 255.
            p[0] = uint8_t(x * 255 / std::max(width - 1, 1));
            p[1] = uint8_t(y * 255 / std::max(height - 1, 1));
            p[2] = blue;
            p[3] = 255;
        }
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(width, height, std::move(rgba));
    return image.releaseNonNull();
}

// The presented frame's pixels (unpremultiplied RGBA, rows from the top).
std::vector<GraphicsPixel> Shown(GLView& view)
{
    // Before the first presented frame there are no contents, and the result is an empty vector;
    // callers that index into it need a frame first.
    GraphicsImage* frame = view.glLayer().contents();
    return frame ? frame->GetPixels() : std::vector<GraphicsPixel> {};
}

class GLEffectsTest : public ::testing::Test {
protected:
    UITestHarness harness;
    // The random source and the shader sources are set for the whole process, so they go back to
    // their defaults after each test, also when an assertion ended it early.
    void TearDown() override
    {
        setRandomSource(nullptr);
        GLView::setShaderSourcesForTesting(std::nullopt, std::nullopt);
    }
    // Gives a view that is in the window but has no pictures and no run. Delegate, frame listener
    // and build flag are to be set before animateWithEffect, because that call already draws the
    // first frame.
    Ref<GLView> make(int32_t effect, GraphicsRect frame)
    {
        const GLView::Class* viewClass = GLView::viewClassForEffectType(effect);
        EXPECT_TRUE(viewClass);
        Ref<GLView> view = viewClass->viewWithFrame(frame);
        harness.window().addSubview(*view);
        return view;
    }
    // Runs the view to its end (at most the seconds given).
    void runOut(GLView& view, double seconds)
    {
        for (double t = 0; t < seconds && view.running(); t += 0.05)
            harness.advance(0.05);
    }
};

// With KELMO_GL=off the display answers "off" until the scope ends.
struct NoDevice {
    NoDevice()
    {
        ::setenv("KELMO_GL", "off", 1);
        // The variable must be set before this reset, which makes the display decide anew whether
        // it has a device. The tests assert the answer, since without a reset they would run
        // against the earlier decision.
        reset = GLDisplay::resetForTesting();
    }
    // Undoes both steps in the same order, variable first, so later tests find the device again
    // even if an assertion left the test early.
    ~NoDevice()
    {
        ::unsetenv("KELMO_GL");
        GLDisplay::resetForTesting();
    }
    bool reset = false;
};

TEST(GLViewTable, EffectNumbersGiveTheirClasses)
{
    struct Case {
        int32_t effect;
        // Null means that the number must have no class.
        const char* name;
    } cases[] = {
        { 0, "GLFlashView" },
        { 1, "GLDissolveView" },
        { 2, "GLBlindsView" },
        { 3, "GLRippleView" },
        { 4, "GLHoneycombView" },
        { 5, "GLGlitterView" },
        { 6, "GLVortexView" },
        { 7, "GLShredView" },
        { 8, "GLFerrisWheelView" },
        { 9, "GLRandomBarsView" },
        { 10, "GLRandomBarsAnimationView" },
        { 11, "GLStripsView" },
        { 12, nullptr },
        { -1, nullptr },
        { 1000, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // 12 is the first number past the table, -1 lies before it and 1000 far beyond. All three
        // must come back as null.
        const GLView::Class* viewClass = GLView::viewClassForEffectType(c.effect);
        if (!c.name) {
            EXPECT_FALSE(viewClass);
            continue;
        }
        ASSERT_TRUE(viewClass);
        EXPECT_STREQ(viewClass->name, c.name);
        Ref<GLView> view = viewClass->viewWithFrame({ 0, 0, 10, 10 });
        EXPECT_EQ(view->bounds().width, 10);
    }
}

TEST(GLViewMath, HelpersAndFieldsOfView)
{
    // Times past 1 are held at 1, while those inside the run pass through unchanged.
    EXPECT_EQ(GLView::snapTime(1.7f), 1);
    EXPECT_EQ(GLView::snapTime(0.25f), 0.25);
    // Holds its argument within 0 to 1: -0.5 gives 0, 0.5 stays, 2 gives 1.
    EXPECT_EQ(function(-0.5f), 0);
    EXPECT_FLOAT_EQ(function(0.5f), 0.5f);
    EXPECT_EQ(function(2), 1);
    // The length of the vector: sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(mod({ 3, 4, 0 }), 5);
    const GLVector3 n = norm({ 0, 0, 2 });
    EXPECT_FLOAT_EQ(n.z, 1);
    // This one takes a single argument and returns the fraction, unlike the standard function of
    // the same name.
    EXPECT_FLOAT_EQ(modf(2.75f), 0.75f);
    // A turn of a quarter about z takes x to y; vectorMatrix turns back.
    const Matrix4 quarter = matrixMakeRotation(float(M_PI / 2), { 0, 0, 5 });
    // The axis above has length 5, so the numbers below hold only if the rotation brings the axis
    // to unit length first.
    const GLVector3 back = vectorMatrix({ 0, 1, 0 }, quarter);
    EXPECT_NEAR(back.x, 1, 1e-6);
    EXPECT_NEAR(back.y, 0, 1e-6);
    // A quarter turn forward times a quarter turn back about the same axis must give the identity,
    // even though the two axes are given with different lengths.
    const Matrix4 product = matrixMultiply(quarter, matrixRotate(matrixIdentity(), float(-M_PI / 2), { 0, 0, 1 }));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[size_t(i)], matrixIdentity().m[size_t(i)], 1e-6) << i;
    // At 90 degrees the cotangent of the half angle is 1, so m[0] is just 1 / aspect. The negative
    // aspect carries its sign into m[0] and thereby flips x. m[11] = -1 puts -z into w for the
    // perspective divide.
    const Matrix4 p = matrixPerspective(90, -0.75f, 0.1f, 100);
    EXPECT_FLOAT_EQ(p.m[0], 1 / -0.75f);
    EXPECT_FLOAT_EQ(p.m[11], -1);
    EXPECT_FLOAT_EQ(p.m[14], 2 * 100 * 0.1f / (0.1f - 100));
    // The argument is minus height over width: the 64 x 48 view in the run test below expects the
    // same 106.24 as -0.75 here. A change of sign or order at one place would have to be made at
    // the others too.
    EXPECT_EQ(fieldOfViewForAspect(-1), 90);
    EXPECT_NEAR(fieldOfViewForAspect(-0.75f), 106.24, 1e-4);
    EXPECT_NEAR(fieldOfViewForAspect(-1024.0f / 768), 66.47, 0.01);
    // Converting NaN or 1e300 straight to int is undefined in C++, so the limits have to be
    // applied while the value is still a double. NaN gives 0 here.
    EXPECT_EQ(clampedInt(NAN, 0, 10), 0);
    EXPECT_EQ(clampedInt(1e300, 0, 2499), 2499);
    EXPECT_EQ(clampedInt(-1e300, -5, 5), -5);
}

TEST(GLCellBarViews, PartCases)
{
    const float w = GLBlindsView::kSlatWidth;
    // Six vertices, two triangles, for each quad: 2500 dissolve cells make 15000, 18 slats make
    // 108 per face, 500 bars make 3000 and 10 x 10 strip cells make 600.
    EXPECT_EQ(GLDissolveView::kVertices, 15000);
    EXPECT_EQ(GLBlindsView::kVerticesPerFace, 108);
    EXPECT_EQ(GLRandomBarsAnimationView::kVertices, 3000);
    EXPECT_EQ(GLStripsView::kVertices, 600);
    // The slats do not move together. Slat 9 starts at time 0, is half way at 0.25 and done at
    // 0.5, while slat 0 starts only at 0.5 and is done at 1. Slat 17 at 0.75 is at 2 x (1/18 +
    // 0.75) - 1 = 0.611 of the width. A finished slat lies 0.0001 past the width, and a negative
    // time counts as the start.
    struct Slat {
        int slat;
        float time, depth;
    } slats[] = {
        { 9, 0, 0 },
        { 9, 0.25f, w / 2 },
        { 9, 0.5f, w + 0.0001f },
        { 0, 0.25f, 0 },
        { 0, 0.5f, 0 },
        { 0, 0.75f, w / 2 },
        { 17, 0.75f, w * (2 * (1 - 17.0f / 18 + 0.75f) - 1) },
        { 0, 1, w + 0.0001f },
        { 4, -3, 0 },
    };
    // The tolerance is a hundred times smaller than the extra 0.0001 of a finished slat, so
    // leaving that out would be noticed.
    for (const Slat& s : slats)
        EXPECT_NEAR(GLBlindsView::slatDepth(s.slat, s.time), s.depth, 1e-6) << s.slat << " at " << s.time;
    // Strips by front distance d = row - (k + column).
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(GLStripsView::cellAlphaAt(c, r, 0, false), r == 0 && c == 9 ? 0.1f : 0.0f) << r << "," << c;
    // k is 10 at time 1, so row 9, column 0 has d = 9 - 10 - 0 = -1 and stops at 0.6. The strips
    // effect thus ends with one corner not fully revealed.
    EXPECT_FLOAT_EQ(GLStripsView::cellAlphaAt(0, 9, 1, false), 0.6f);
    // At time 1, k = 10: d = row - 10 - column.
    struct Level {
        // Positive d lies ahead of the front. Alpha climbs by 0.1 a step, but goes from 0.4 at d =
        // 0 to 0.6 at d = -1 without a 0.5; from -5 on it is 1 and from 4 on it is 0.
        int d;
        float alpha;
    } levels[] = { { 3, 0.1f }, { 2, 0.2f }, { 1, 0.3f }, { 0, 0.4f }, { -1, 0.6f }, { -2, 0.7f }, { -3, 0.8f },
        { -4, 0.9f }, { -5, 1.0f }, { -9, 1.0f }, { 4, 0 } };
    for (const Level& l : levels) {
        // time 0 without reverse has k = -12: row 0, column 12 - ... ; pick a
        // row and column that give d with k = -12.
        const int column = 9, row = l.d + (-12 + column);
        // With column 9 the row is d - 3, so only d = 3 (row 0) and d = 4 (row 1) lie on the grid
        // at time 0.
        if (row < 0 || row > 9)
            continue;
        EXPECT_FLOAT_EQ(GLStripsView::cellAlphaAt(column, row, 0, false), l.alpha) << "d " << l.d;
    }
    for (const Level& l : levels) {
        const int row = 9, column = row - 10 - l.d;
        // With row 9 the column is -1 - d, so this round covers the negative distances: d = -1 is
        // column 0 and d = -9 is column 8.
        if (column < 0 || column > 9)
            continue;
        EXPECT_FLOAT_EQ(GLStripsView::cellAlphaAt(column, row, 1, false), l.alpha) << "d " << l.d;
    }
    // Reverse runs the same front backwards; late and huge times clamp.
    EXPECT_FLOAT_EQ(GLStripsView::cellAlphaAt(9, 0, 1, true), 0.1f);
    // A late time carries the front on beyond its place at time 1: the same cell has 0.6 at time 1
    // and 1.0 here.
    EXPECT_FLOAT_EQ(GLStripsView::cellAlphaAt(0, 9, 1e9f, false), 1.0f);
    // Reverse at time 1 puts the front where it stands at time 0 going forward, so not a number
    // counts as the beginning of the run, with this cell still hidden.
    EXPECT_FLOAT_EQ(GLStripsView::cellAlphaAt(0, 9, NAN, false), GLStripsView::cellAlphaAt(0, 9, 1, true));
}

// ---- The run ----

TEST_F(GLEffectsTest, RunReportsOnceOnTheFrameAfterTheFirstAtTimeOne)
{
    KELMO_REQUIRE_GL();
    Ref<GLView> view = make(1, { 0, 0, 64, 48 });
    Recorder recorder;
    view->setDelegate(&recorder);
    std::vector<float> times;
    // Notes the time of each frame drawn, which lets the checks below tell which frame was the
    // last.
    view->setFrameListener([&](GLView& v) { times.push_back(v.time()); });
    view->setupWithImage1(Picture(64, 48, 0).get(), Picture(64, 48, 255).get());
    ASSERT_TRUE(view->drawsGL()) << view->failed();
    EXPECT_EQ(view->bufferWidth(), 64);
    EXPECT_EQ(view->bufferHeight(), 48);
    EXPECT_NEAR(view->fieldOfView(), 106.24, 1e-3);
    // The list in the message adds up to nine: 1 + 2 + 1 + 2 + 2 + 1.
    EXPECT_GT(view->objectsMade(), 8u) << "buffer, 2 textures, framebuffer, 2 renderbuffers, 2 shaders, program";
    view->animateWithEffect(1, 1, 0);
    EXPECT_EQ(times.size(), 1u) << "the first frame comes at once";
    // Stops a millionth of a second short of the full duration, so a report that came early would
    // be caught here.
    harness.advance(1.0 - 1e-6);
    EXPECT_EQ(recorder.reports, 0);
    harness.advance(0.1);
    EXPECT_EQ(recorder.reports, 1);
    EXPECT_TRUE(recorder.lastFinished);
    ASSERT_GE(times.size(), 3u);
    // The last frame follows the first at time >= 1, and only one does.
    const auto first = std::find_if(times.begin(), times.end(), [](float t) { return t >= 1; });
    ASSERT_NE(first, times.end());
    // Exactly two frames have a time of 1 or more: the one that shows the end state and the one
    // after it, on which the run is closed.
    EXPECT_EQ(times.end() - first, 2);
    // The report follows the last drawn frame, so the count taken inside the callback already
    // includes them all.
    EXPECT_EQ(recorder.framesAtReport, times.size());
    // The context goes with the end of the run, although the test still holds the view.
    EXPECT_FALSE(view->context());
    EXPECT_FALSE(view->running());
    EXPECT_EQ(view->objectsLeftAtTeardown(), 0u);
    harness.advance(1);
    EXPECT_EQ(recorder.reports, 1);
}

// Leaving the window does not end a run: its display link owns the view until the last frame. The
// test drops its own reference half way, frees the delegate and watches the run finish.
TEST_F(GLEffectsTest, RemovedViewRunsToItsEndUnseenAndReportsToNoOne)
{
    KELMO_REQUIRE_GL();
    auto recorder = std::make_unique<Recorder>();
    Recorder* watched = recorder.get();
    GLView* running = nullptr;
    // The count is shared by all views in the process, so the checks compare against its value at
    // the start and not against zero.
    const size_t runsBefore = GLView::liveRuns();
    {
        Ref<GLView> view = make(11, { 0, 0, 40, 40 });
        view->setDelegate(recorder.get());
        view->setIsAnimation(true);
        view->setupWithImage1(nullptr, Picture(40, 40, 9).get());
        view->animateWithEffect(11, 0.5f, 0);
        harness.advance(0.2);
        // The delegate has to be cleared before the recorder is freed further down, since the run
        // goes on and would otherwise report to it.
        view->setDelegate(nullptr);
        view->removeFromSuperview();
        // A bare pointer that only the display link keeps valid. It may be used while the run
        // lasts and not after the long advance below.
        running = view.get();
        EXPECT_TRUE(view->running());
        // A player waits on these before it drops its clock.
        EXPECT_EQ(GLView::liveRuns(), runsBefore + 1);
    }
    recorder.reset(); // freed: a late report would be a use after free
    (void)watched;
    unsigned framesBefore = running->framesDrawn();
    harness.advance(0.2);
    EXPECT_GT(running->framesDrawn(), framesBefore) << "the display link keeps the view running";
    harness.advance(1);
    // The view is gone with its link; nothing reached the freed recorder.
    EXPECT_EQ(GLDisplay::liveContexts(), 0);
    EXPECT_EQ(GLView::liveRuns(), runsBefore);
    // A run whose link is taken away is over.
    {
        Ref<GLView> view = make(11, { 0, 0, 40, 40 });
        view->setupWithImage1(nullptr, Picture(40, 40, 9).get());
        view->animateWithEffect(11, 0.5f, 0);
        EXPECT_EQ(GLView::liveRuns(), runsBefore + 1);
        // Taking the link away ends the run in the count at once, without waiting for the time to
        // pass; a player waiting for the count to fall is not held up by it.
        view->displayLink()->invalidate();
        view->setDisplayLink(nullptr);
        EXPECT_EQ(GLView::liveRuns(), runsBefore);
    }
}

TEST_F(GLEffectsTest, TwentyViewsAtOnceEachReportOnce)
{
    KELMO_REQUIRE_GL();
    // Sized once and not grown afterwards, because the views keep pointers to its elements.
    std::vector<Recorder> recorders(20);
    std::vector<Ref<GLView>> views;
    const int32_t effects[] = { 1, 2, 9, 10, 11 };
    for (int i = 0; i < 20; ++i) {
        Ref<GLView> view = make(effects[i % 5], { double(i * 10), 0, 32, 24 });
        view->setDelegate(&recorders[size_t(i)]);
        view->setupWithImage1(Picture(32, 24, 0).get(), Picture(32, 24, 200).get());
        EXPECT_TRUE(view->drawsGL()) << view->failed();
        // Durations run from 0.3 to 0.49 s, so the views end on different frames and each must
        // clear up while others still draw.
        view->animateWithEffect(effects[i % 5], 0.3f + 0.01f * float(i), 0);
        views.push_back(view);
    }
    // One context for each view, all alive together.
    EXPECT_EQ(GLDisplay::liveContexts(), 20);
    harness.advance(1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(recorders[size_t(i)].reports, 1) << i;
        EXPECT_EQ(views[size_t(i)]->objectsLeftAtTeardown(), 0u) << i;
    }
    // The views are still held here, so it is the end of each run that released its context and
    // not the view's destructor.
    EXPECT_EQ(GLDisplay::liveContexts(), 0);
}

// ---- No device, hostile sizes, durations and clocks ----

TEST_F(GLEffectsTest, WithoutADeviceTheEndStillComesAtItsTime)
{
    unsigned framesWith = 0;
    std::string why;
    // Where a device exists, this run first measures how many frames belong to the report. Where
    // there is none, framesWith stays 0 and the comparison at the end is left out.
    if (GLDisplay::available()) {
        Ref<GLView> view = make(1, { 0, 0, 32, 32 });
        Recorder recorder;
        view->setDelegate(&recorder);
        view->setupWithImage1(nullptr, Picture(32, 32, 1).get());
        view->animateWithEffect(1, 0.5f, 0);
        harness.advance(0.6);
        EXPECT_EQ(recorder.reports, 1);
        framesWith = recorder.framesAtReport;
    }
    // Placed after the measured run on purpose, since from here to the end of the test no device
    // can be had.
    NoDevice off;
    ASSERT_TRUE(off.reset);
    ASSERT_FALSE(GLDisplay::available(&why));
    Ref<GLView> view = make(1, { 0, 0, 32, 32 });
    Recorder recorder;
    view->setDelegate(&recorder);
    view->setupWithImage1(nullptr, Picture(32, 32, 1).get());
    // Setup has to fail with a reason in failed() and still leave a view that can be run.
    EXPECT_FALSE(view->drawsGL());
    EXPECT_FALSE(view->failed().empty());
    view->animateWithEffect(1, 0.5f, 0);
    harness.advance(0.5 - 1e-6);
    EXPECT_EQ(recorder.reports, 0);
    harness.advance(0.1);
    EXPECT_EQ(recorder.reports, 1);
    if (framesWith) {
        EXPECT_EQ(recorder.framesAtReport, framesWith) << "the same frame as with a device";
    }
    // The frames counted above come from the clock alone; nothing reached the layer.
    EXPECT_EQ(view->glLayer().presentedFrames(), 0u);
}

TEST_F(GLEffectsTest, HostileSizesDurationsAndClocks)
{
    KELMO_REQUIRE_GL();
    struct Case {
        const char* what;
        int32_t effect;
        GraphicsRect frame;
        // Zero, negative and not-a-number durations must all end promptly, so none of them may
        // lead to an endless run or a division that never reaches 1.
        float duration;
        double jump; // the clock jumps by this before the second frame
        // Whether GL is expected to come up for this size. A row with false must still report its
        // end in time.
        bool draws;
        // Seconds to wait for the single report; a negative value means the run must still be
        // going.
        double reportBy;
    } cases[] = {
        { "zero width", 1, { 0, 0, 0, 100 }, 0.5f, 0, false, 0.6 },
        { "zero height", 10, { 0, 0, 100, 0 }, 0.5f, 0, false, 0.6 },
        { "NaN size", 11, { 0, 0, NAN, NAN }, 0.5f, 0, false, 0.6 },
        { "larger than the largest drawable", 11, { 0, 0, 20000, 8 }, 0.2f, 0, true, 0.3 },
        { "duration 0", 1, { 0, 0, 16, 16 }, 0, 0, true, 0.1 },
        { "negative duration", 10, { 0, 0, 16, 16 }, -3, 0, true, 0.1 },
        { "NaN duration", 9, { 0, 0, 16, 16 }, NAN, 0, true, 0.1 },
        { "a clock jump of two hours (dissolve)", 1, { 0, 0, 16, 16 }, 1, 7200, true, 0.1 },
        { "a clock jump of two hours (bars)", 10, { 0, 0, 16, 16 }, 1, 7200, true, 0.1 },
        { "a clock jump of two hours (strips)", 11, { 0, 0, 16, 16 }, 1, 7200, true, 0.1 },
        { "a clock jump within 4e6 s (dissolve)", 1, { 0, 0, 16, 16 }, 4e6f, 7200, true, -1 },
        { "a clock jump within 4e6 s (bars)", 10, { 0, 0, 16, 16 }, 4e6f, 7200, true, -1 },
        { "a clock jump within 4e6 s (strips)", 11, { 0, 0, 16, 16 }, 4e6f, 7200, true, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<GLView> view = make(c.effect, c.frame);
        Recorder recorder;
        view->setDelegate(&recorder);
        // Bars and strips are the builds in this table, while the other effects run as changes
        // between two pictures.
        view->setIsAnimation(c.effect == 10 || c.effect == 11);
        view->setupWithImage1(Picture(16, 16, 0).get(), Picture(16, 16, 90).get());
        EXPECT_EQ(view->drawsGL(), c.draws) << view->failed();
        view->animateWithEffect(c.effect, c.duration, 0);
        // Two jumps in a row, so one lands on a frame that starts a batch of
        // bars (whose look-ahead entry must stay inside the table).
        view->clockJumpForTesting(c.jump);
        harness.advance(1.0 / 60);
        // The second jump is given only to the runs of 4e6 s, as the one-second runs are already
        // past their end after the first.
        if (c.reportBy < 0)
            view->clockJumpForTesting(c.jump);
        harness.advance(0.05);
        if (c.reportBy > 0) {
            harness.advance(c.reportBy);
            EXPECT_EQ(recorder.reports, 1);
        } else {
            EXPECT_EQ(recorder.reports, 0);
            EXPECT_TRUE(view->running());
            // Two jumps of 7200 s in a run of 4e6 s make 14400 / 4000000 = 0.0036, so the view has
            // barely begun.
            EXPECT_LT(view->time(), 0.01f);
            // Removed, it runs on unseen to its end and reports to no one.
            view->setDelegate(nullptr);
            view->removeFromSuperview();
            // Carries the hidden run past its end. Otherwise it would stay alive on its display
            // link and disturb the counts of later tests.
            view->clockJumpForTesting(4e6);
            harness.advance(0.05);
            EXPECT_FALSE(view->running());
            EXPECT_EQ(recorder.reports, 0);
        }
        // Only the 20000-wide row gets here, and NaN fails the comparison. The buffer is held to
        // the limit while the view keeps its size.
        if (c.frame.width > 4096) {
            EXPECT_EQ(view->bufferWidth(), 4096) << "the largest drawable";
        }
    }
}

TEST_F(GLEffectsTest, BarsBuildStallOfHalfASecondStaysInItsTable)
{
    KELMO_REQUIRE_GL();
    Ref<GLView> view = make(10, { 0, 0, 16, 16 });
    Recorder recorder;
    view->setDelegate(&recorder);
    view->setIsAnimation(true);
    view->setupWithImage1(nullptr, Picture(16, 16, 2).get());
    view->animateWithEffect(10, 1, 0); // a batch starts every other frame
    harness.advance(1.0 / 60);
    // A stall of half a second before a frame that starts a batch: 500
    // bars are due, and the search looks one entry past the last.
    view->clockJumpForTesting(0.5);
    harness.advance(1.0 / 60);
    // About 0.53 s of the one-second run have gone by, so the stall must not have ended it.
    EXPECT_TRUE(view->running());
    harness.advance(0.6);
    EXPECT_EQ(recorder.reports, 1);
}

TEST_F(GLEffectsTest, MissingPicturesAndBadShadersStillEnd)
{
    KELMO_REQUIRE_GL();
    struct Case {
        const char* what;
        bool firstPicture, secondPicture;
        // Empty optional means the view's own shader. An optional holding an empty string is
        // something else: a replacement with no source, which must fail to build.
        std::optional<std::string> vertex;
        bool draws;
    } cases[] = {
        { "no pictures", false, false, std::nullopt, true },
        { "no second picture", true, false, std::nullopt, true },
        { "a vertex shader that does not compile", true, true, std::string("void main() { nonsense; }"), false },
        { "an empty vertex shader", true, true, std::string(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        // The sink writes into a vector local to this round, so it has to be taken off again
        // before the round ends.
        GLDisplay::setLogSink([&](const std::string& line) { lines.push_back(line); });
        GLView::setShaderSourcesForTesting(c.vertex, std::nullopt);
        Ref<GLView> view = make(9, { 0, 0, 24, 24 });
        Recorder recorder;
        view->setDelegate(&recorder);
        view->setupWithImage1(
            c.firstPicture ? Picture(24, 24, 5).get() : nullptr, c.secondPicture ? Picture(24, 24, 5).get() : nullptr);
        EXPECT_EQ(view->drawsGL(), c.draws) << view->failed();
        if (!c.draws) {
            // A failed shader leaves its reason in the view as well as in the log, yet the report
            // below is still due at the usual time.
            EXPECT_NE(view->failed().find("did not build"), std::string::npos) << view->failed();
            EXPECT_FALSE(lines.empty());
        }
        view->animateWithEffect(9, 0.25f, 0);
        harness.advance(0.35);
        EXPECT_EQ(recorder.reports, 1);
        EXPECT_EQ(view->objectsLeftAtTeardown(), 0u);
        GLDisplay::setLogSink(nullptr);
    }
    // The last row left an empty vertex shader in force, with which the wide view below could not
    // draw.
    GLView::setShaderSourcesForTesting(std::nullopt, std::nullopt);
    // A picture far wider than the largest texture is scaled to fit.
    Ref<GLView> wide = make(11, { 0, 0, 64, 16 });
    Recorder recorder;
    wide->setDelegate(&recorder);
    wide->setIsAnimation(true);
    // The view is only 64 wide, so here the picture's 16000 pixels are the one thing out of
    // bounds.
    wide->setupWithImage1(nullptr, Picture(16000, 4, 7).get());
    EXPECT_TRUE(wide->drawsGL());
    wide->animateWithEffect(11, 0.1f, 0);
    harness.advance(0.2);
    EXPECT_EQ(recorder.reports, 1);
}

// ---- Frames against the formulas ----

// Pixels of the frame against a reference, skipping those within a pixel
// of an edge the reference gives; the worst channel difference.
int WorstDifference(const std::vector<GraphicsPixel>& shown, int width, int height,
    const std::function<bool(int x, int y, GraphicsPixel& expected)>& reference)
{
    // Stays 0 if the reference skips every pixel. The shown frame must hold width x height pixels,
    // since it is indexed row by row without a check.
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            GraphicsPixel expected;
            // False means that the reference cannot say what this pixel should be, and it is left
            // out of the comparison.
            if (!reference(x, y, expected))
                continue;
            const GraphicsPixel& p = shown[size_t(y) * size_t(width) + size_t(x)];
            worst = std::max({ worst, std::abs(p.red - expected.red), std::abs(p.green - expected.green),
                std::abs(p.blue - expected.blue), std::abs(p.alpha - expected.alpha) });
        }
    return worst;
}

// Compares whole frames pixel by pixel. As the pictures encode the position in red and green, a
// frame that is mirrored, upside down or shifted fails even where its blue is right.
TEST_F(GLEffectsTest, FirstAndLastFramesShowThePicturesUpright)
{
    KELMO_REQUIRE_GL();
    const int w = 120, h = 90;
    Ref<GraphicsImage> from = Picture(w, h, 0), to = Picture(w, h, 255);
    const std::vector<GraphicsPixel> fromPixels = from->GetPixels(), toPixels = to->GetPixels();
    struct Case {
        int32_t effect;
        bool build;
        bool exit; // a build leaving: the picture first, nothing at the end
    } cases[] = { { 1, false, false }, { 2, false, false }, { 9, false, false }, { 1, true, false },
        { 10, true, false }, { 11, true, false }, { 1, true, true }, { 10, true, true } };
    const GraphicsPixel none { 0, 0, 0, 0 };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.effect) + (c.build ? " build" : "") + (c.exit ? " exit" : ""));
        Ref<GLView> view = make(c.effect, { 0, 0, double(w), double(h) });
        view->setIsAnimation(c.build);
        // Needed for the builds: on an opaque layer the places with nothing to show could not come
        // out with alpha 0.
        view->glLayer().setOpaque(false);
        std::vector<std::vector<GraphicsPixel>> frames;
        std::vector<float> times;
        view->setFrameListener([&](GLView& v) {
            frames.push_back(Shown(v));
            times.push_back(v.time());
        });
        // A build has no picture to come from, so the first one is null and its frames begin or
        // end empty.
        view->setupWithImage1(c.build ? nullptr : from.get(), to.get());
        view->animateWithEffect(c.effect, 1, c.exit ? int32_t(kOptionExit) : 0);
        harness.advance(1.1);
        ASSERT_GE(frames.size(), 3u);
        const std::vector<GraphicsPixel>& first = frames.front();
        // The last entry is the extra frame that closes the run, so the one before it is the first
        // with a time of 1 or more. The size check above makes both indices valid.
        const std::vector<GraphicsPixel>& last = frames[frames.size() - 2];
        EXPECT_EQ(times.front(), 0);
        EXPECT_GE(times[times.size() - 2], 1);
        const int atStart = WorstDifference(first, w, h, [&](int x, int y, GraphicsPixel& e) {
            // Three cases: a leaving build starts with its picture, an arriving build with
            // nothing, and a change between pictures with the old one.
            e = c.exit ? toPixels[size_t(y * w + x)] : c.build ? none : fromPixels[size_t(y * w + x)];
            return true;
        });
        // The strips' front is already at the far corner at time 0; the
        // bars' soft edges blend over the same picture, a rounding a layer.
        if (c.effect != 11) {
            // Effect 9 blends the same picture over itself in layers and is given one level more
            // for rounding.
            EXPECT_LE(atStart, c.effect == 9 ? 2 : 1);
        }
        const int atEnd = WorstDifference(last, w, h, [&](int x, int y, GraphicsPixel& e) {
            e = c.exit ? none : toPixels[size_t(y * w + x)];
            return true;
        });
        if (c.effect == 11) {
            // The least revealed cell (row 9, column 0) is at 0.6.
            const GraphicsPixel corner = last[size_t((h - 2) * w + 1)];
            // This pixel lies in row 9, column 0, where d = -1 at time 1; 0.6 x 255 = 153.
            EXPECT_NEAR(corner.alpha, 0.6 * 255, 1.5);
        } else {
            EXPECT_LE(atEnd, 1);
        }
    }
}

TEST_F(GLEffectsTest, DissolveCellsAreWhollyOnePicture)
{
    KELMO_REQUIRE_GL();
    const int w = 100, h = 100; // cells of 2 x 2 pixels
    Ref<GraphicsImage> from = Picture(w, h, 0), to = Picture(w, h, 255);
    const std::vector<GraphicsPixel> a = from->GetPixels(), b = to->GetPixels();
    // A fixed seed makes the order of the cells the same on every run. The state stays between 1
    // and 2147483646, and the product with 48271 needs a long of 64 bits.
    long state = 12345;
    setRandomSource([&state] {
        state = (state * 48271) % 2147483647;
        return state;
    });
    Ref<GLView> view = make(1, { 0, 0, double(w), double(h) });
    auto* dissolve = static_cast<GLDissolveView*>(view.get());
    int checkedFrames = 0;
    int previousOn = 0;
    view->setFrameListener([&](GLView& v) {
        // At time 1 the frame shows the second picture as a whole, even if some cells were not
        // switched on, so the cell table need not match it any more.
        if (v.time() >= 1)
            return;
        const std::vector<GraphicsPixel> shown = Shown(v);
        const int worst = WorstDifference(shown, w, h, [&](int x, int y, GraphicsPixel& e) {
            // Cell (c, r) covers pixels [2c, 2c + 2) x [2r, 2r + 2), t from the top.
            const bool on = dissolve->cellAlpha(x / 2, y / 2) > 0.5f;
            e = on ? b[size_t(y * w + x)] : a[size_t(y * w + x)];
            return true;
        });
        EXPECT_LE(worst, 1) << "at " << v.time();
        // A cell that is on stays on, so the count may stand still but not fall.
        EXPECT_GE(dissolve->cellsOn(), previousOn);
        previousOn = dissolve->cellsOn();
        ++checkedFrames;
    });
    view->setupWithImage1(from.get(), to.get());
    view->animateWithEffect(1, 0.5f, 0);
    harness.advance(0.6);
    // Half a second at 1/60 s has 30 frames before time 1, counting the one at time 0; one is
    // allowed for rounding at the end.
    EXPECT_GE(checkedFrames, 29);
    // Here 2500 / 30 gives 83 entries a frame. By the counting shown in the test of two dissolves,
    // that is 83 + 28 x 82 = 2379 cells, between the two limits.
    EXPECT_GT(previousOn, 2000) << "nearly every cell is on by the end";
    EXPECT_LT(previousOn, GLDissolveView::kCells);
}

TEST_F(GLEffectsTest, BarsBuildOfHalfASecondIsOpaqueBatchByBatch)
{
    KELMO_REQUIRE_GL();
    Ref<GLView> view = make(10, { 0, 0, 50, 100 });
    auto* bars = static_cast<GLRandomBarsAnimationView*>(view.get());
    view->setIsAnimation(true);
    int frames = 0;
    view->setFrameListener([&](GLView& v) {
        // The first frame has no bars yet and the last belongs to the end state, so only the
        // frames between them are looked at.
        if (v.time() >= 1 || v.time() == 0)
            return;
        ++frames;
        // step 1: every frame starts a batch and shows it whole at once.
        EXPECT_EQ(bars->batchAlpha(), 0) << "at " << v.time();
        for (int i = 0; i < GLRandomBarsAnimationView::kBars; ++i) {
            const float a = bars->barAlpha(i);
            // No bar may be caught half faded, because a batch has just one frame to appear in.
            EXPECT_TRUE(a == 0 || a == 1) << i << " at " << v.time();
        }
    });
    view->setupWithImage1(nullptr, Picture(50, 100, 3).get());
    view->animateWithEffect(10, 0.5f, 0);
    harness.advance(0.6);
    // 29 frames lie strictly between the start and time 1; one may be lost to rounding.
    EXPECT_GE(frames, 28);
}

// The number of frames since the start belongs to each view. Were it shared, the dissolve that
// starts half a second later would begin with the other's progress.
TEST_F(GLEffectsTest, TwoDissolvesCountFromTheirOwnFrames)
{
    KELMO_REQUIRE_GL();
    Ref<GLView> early = make(1, { 0, 0, 50, 50 });
    Ref<GLView> late = make(1, { 60, 0, 50, 50 });
    for (GLView* v : { early.get(), late.get() })
        v->setupWithImage1(Picture(50, 50, 0).get(), Picture(50, 50, 255).get());
    // Running for 2 s means 120 frames, which is the divisor in the counts below.
    early->animateWithEffect(1, 2, 0);
    const int firstOn = static_cast<GLDissolveView*>(early.get())->cellsOn();
    EXPECT_EQ(firstOn, 0) << "the first frame comes at elapsed 0 and switches nothing on";
    harness.advance(0.5);
    late->animateWithEffect(1, 2, 0);
    harness.advance(0.5);
    const int earlyOn = static_cast<GLDissolveView*>(early.get())->cellsOn();
    const int lateOn = static_cast<GLDissolveView*>(late.get())->cellsOn();
    // Each frame of 1/60 s counts trunc(2500 / 120) = 20 entries of which
    // the first is cell (0, 0) again after the run's first frame: 20 + 19
    // a frame after, for 60 frames of one and 30 of the other.
    EXPECT_EQ(earlyOn, 20 + 59 * 19);
    // That makes 1141 cells for the early view and 571 for the late one.
    EXPECT_EQ(lateOn, 20 + 29 * 19);
    for (GLView* v : { early.get(), late.get() })
        v->clockJumpForTesting(10);
    harness.advance(0.05);
    EXPECT_FALSE(early->running());
    EXPECT_FALSE(late->running());
}

// ---- Builds on slide views ----

class Reports final : public ViewAnimationSchedulerDelegate, public ViewAnimationDelegate {
public:
    // One class serves both roles: the first test below gives it to the scheduler, others to the
    // build itself. Each entry keeps the address of the animation and whether it finished, so the
    // size of the list is the number of reports.
    void viewAnimationStopped(ViewAnimation& animation, bool finished) override
    {
        stops.push_back({ &animation, finished });
    }
    std::vector<std::pair<ViewAnimation*, bool>> stops;
};

class GLBuildsTest : public GLEffectsTest {
protected:
    Ref<UIView> slide = UIView::Create({ 0, 0, 400, 300 });
    Ref<UIView> external = UIView::Create({ 0, 0, 400, 300 });
    void SetUp() override
    {
        // Comes before any test body, since the tests ask for the GL builds by class name.
        registerGLViewAnimations();
        harness.window().addSubview(*slide);
        harness.window().addSubview(*external);
    }
    Ref<UIView> object(UIView& parent, GraphicsRect frame)
    {
        Ref<UIView> view = UIView::Create(frame);
        view->setBackgroundColor(GraphicsColor { 0.2, 0.6, 0.9, 1 });
        parent.addSubview(*view);
        return view;
    }
    // The view must have a superview. If it were not among the siblings, the result would be their
    // number.
    static size_t indexIn(UIView& view)
    {
        const std::vector<UIView*> siblings = view.superview()->subviews();
        return size_t(std::find(siblings.begin(), siblings.end(), &view) - siblings.begin());
    }
    // Looks at direct children only, which is where the builds put their GL views.
    static int glViewsIn(UIView& parent)
    {
        int count = 0;
        for (UIView* v : parent.subviews())
            count += dynamic_cast<GLView*>(v) != nullptr;
        return count;
    }
};

TEST_F(GLBuildsTest, DissolveOnPrimaryAndExternalReportsOnceAndRestsInPlace)
{
    for (const char* name : { "DissolveInOutAnimation", "StripsAnimation", "RandomBarsAnimation" }) {
        SCOPED_TRACE(name);
        // With a neighbour below and one above, the object sits in the middle, so being put back
        // at the wrong depth changes its index.
        Ref<UIView> under = object(*slide, { 10, 10, 50, 50 });
        Ref<UIView> view = object(*slide, { 40, 40, 120, 80 });
        Ref<UIView> over = object(*slide, { 100, 60, 50, 50 });
        Ref<UIView> outside = object(*external, { 40, 40, 120, 80 });
        const size_t index = indexIn(*view), outsideIndex = indexIn(*outside);
        RefPtr<ViewAnimation> build
            = BuiltinAnimation::animationWithClassName(name, { view }, ViewAnimation::Views { outside }, nullptr,
                kOptionEntrance, 0, 0.5f, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
        ASSERT_TRUE(build);
        // The build was made without a delegate of its own, so what arrives here comes through the
        // scheduler.
        Reports reports;
        Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(&reports);
        scheduler->addAnimation(build.get());
        scheduler->performNextAnimation();
        GLView* glView = GLViewAnimation::glViewForView(*view);
        ASSERT_TRUE(glView);
        EXPECT_TRUE(GLViewAnimation::glViewForView(*outside));
        EXPECT_EQ(glView->frame().x, 40);
        EXPECT_TRUE(glView->isAnimation());
        // While GL draws, the object itself is hidden behind its moving picture. Without a device
        // it stays visible, and the rest of the checks hold either way.
        if (glView->drawsGL()) {
            EXPECT_EQ(view->alpha(), 0);
        }
        harness.advance(0.7);
        // Two GL views ran, one on each slide, but the build reports as one.
        EXPECT_EQ(reports.stops.size(), 1u);
        for (UIView* v : { view.get(), outside.get() }) {
            EXPECT_EQ(v->alpha(), 1);
            EXPECT_FALSE(GLViewAnimation::glViewForView(*v));
        }
        EXPECT_EQ(glViewsIn(*slide), 0);
        EXPECT_EQ(glViewsIn(*external), 0);
        EXPECT_EQ(indexIn(*view), index) << "in its own place among its siblings";
        EXPECT_EQ(indexIn(*outside), outsideIndex);
        // The next round counts siblings and GL views on the same two slides and needs them empty.
        for (UIView* v : { under.get(), view.get(), over.get(), outside.get() })
            v->removeFromSuperview();
    }
}

TEST_F(GLBuildsTest, PictureKeepsTransparencyAndStripsIgnoreDirections)
{
    KELMO_REQUIRE_GL();
    // A clear view that says it is opaque, with one opaque square inside.
    Ref<UIView> view = UIView::Create({ 20, 20, 100, 100 });
    // The flag is untrue on purpose: a picture taken with it in force would fill the clear part,
    // so the build has to lift it while taking the picture.
    view->setOpaque(true);
    slide->addSubview(*view);
    Ref<UIView> square = UIView::Create({ 0, 0, 50, 50 });
    square->setBackgroundColor(GraphicsColor { 1, 0, 0, 1 });
    view->addSubview(*square);
    RefPtr<ViewAnimation> build = BuiltinAnimation::animationWithClassName("StripsAnimation", { view }, std::nullopt,
        nullptr, kOptionEntrance | kOptionFromLeft | kOptionVertical, 0, 0.5f, 1, kOnTapStartType, NAN, nullptr, false,
        0, 0);
    ASSERT_TRUE(build);
    // The direction bits were passed in and must be gone from the result, leaving only the
    // entrance bit.
    EXPECT_EQ(build->effectiveOptions(), uint32_t(kOptionEntrance)) << "strips take no direction";
    build->start();
    EXPECT_TRUE(view->isOpaque()) << "the opaque flag comes back";
    GLView* glView = GLViewAnimation::glViewForView(*view);
    ASSERT_TRUE(glView);
    harness.advance(0.45);
    const std::vector<GraphicsPixel> shown = Shown(*glView);
    // The GL view has the object's size; checking it here keeps the indices below inside the
    // vector.
    ASSERT_EQ(shown.size(), 100u * 100u);
    // Row 80 (cells of row 8), far right (column 9): revealed by now.
    EXPECT_EQ(shown[size_t(80 * 100 + 95)].alpha, 0) << "the clear part stays clear";
    // x = 40, y = 10 lies in column 4, row 1, inside the red square and well behind the front by
    // now.
    EXPECT_GT(shown[size_t(10 * 100 + 40)].alpha, 200) << "the square shows";
    EXPECT_GT(shown[size_t(10 * 100 + 40)].red, 200);
    harness.advance(0.2);
    EXPECT_EQ(view->alpha(), 1);
}

TEST_F(GLBuildsTest, StoppingMidRunShowsEveryViewAtOnce)
{
    Ref<UIView> view = object(*slide, { 40, 40, 120, 80 });
    Ref<UIView> outside = object(*external, { 40, 40, 120, 80 });
    Reports reports;
    {
        RefPtr<ViewAnimation> build = BuiltinAnimation::animationWithClassName("DissolveInOutAnimation", { view },
            ViewAnimation::Views { outside }, &reports, kOptionExit, 0, 1, 1, kOnTapStartType, NAN, nullptr, false, 0,
            0);
        ASSERT_TRUE(build);
        build->start();
        harness.advance(0.3);
        // Stopping shows both objects at once, even though this build is one that would have
        // hidden them.
        build->stop();
        EXPECT_EQ(view->alpha(), 1);
        EXPECT_EQ(outside->alpha(), 1);
        EXPECT_EQ(glViewsIn(*slide), 0);
        EXPECT_EQ(glViewsIn(*external), 0);
    }
    // The build is gone and the clock passes the original end. The removed GL views finish on
    // their display links in this time, and only then are their contexts released.
    harness.advance(1.5);
    EXPECT_TRUE(reports.stops.empty()) << "the removed runs report to no one";
    EXPECT_EQ(GLDisplay::liveContexts(), 0);
}

TEST_F(GLBuildsTest, DestroyedMidRunReportsToNoFreedDelegate)
{
    Ref<UIView> view = object(*slide, { 0, 0, 60, 60 });
    auto reports = std::make_unique<Reports>();
    RefPtr<ViewAnimation> build = BuiltinAnimation::animationWithClassName("StripsAnimation", { view }, std::nullopt,
        reports.get(), kOptionEntrance, 0, 0.5f, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    ASSERT_TRUE(build);
    build->start();
    harness.advance(0.1);
    // The build has to go before its delegate does. Its GL view leaves the slide with it, while
    // the run itself may go on out of sight.
    build = nullptr; // the effect goes mid-run
    reports.reset();
    EXPECT_EQ(glViewsIn(*slide), 0);
    // Long enough for any such run to reach its end, where a call to the freed delegate would
    // happen.
    harness.advance(1);
}

// A GL build whose effect number has no class.
class UnknownGLBuild final : public GLViewAnimation {
public:
    static Ref<UnknownGLBuild> make() { return adoptRef(new UnknownGLBuild()); }
    const char* className() const override { return "UnknownGLBuild"; }
    // The first number past the table, for which viewClassForEffectType gives null.
    int32_t effectType() const override { return 12; }

private:
    UnknownGLBuild() = default;
};

TEST_F(GLBuildsTest, UnknownEffectShowsTheObjectAndEndsAtItsTime)
{
    Ref<UIView> view = object(*slide, { 0, 0, 60, 60 });
    Ref<UnknownGLBuild> build = UnknownGLBuild::make();
    Reports reports;
    // Set up directly, as this class is not registered under a name.
    build->initWithViews(
        { view }, std::nullopt, &reports, kOptionEntrance, 0, 0.4f, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    build->start();
    // With no GL view to stand in for it, the object must not be hidden.
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_FALSE(GLViewAnimation::glViewForView(*view));
    // Just short of the 0.4 s duration; the next step crosses it. The end is thus timed even
    // though no view is running.
    harness.advance(0.39);
    EXPECT_TRUE(reports.stops.empty());
    harness.advance(0.02);
    EXPECT_EQ(reports.stops.size(), 1u);
}

TEST_F(GLBuildsTest, NoDeviceKeepsTheObjectShownAndEndsAtItsTime)
{
    // Declared first, so it is destroyed last: the build and its views are gone before a device
    // becomes available again.
    NoDevice off;
    ASSERT_TRUE(off.reset);
    Ref<UIView> view = object(*slide, { 0, 0, 60, 60 });
    Reports reports;
    RefPtr<ViewAnimation> build = BuiltinAnimation::animationWithClassName("DissolveInOutAnimation", { view },
        std::nullopt, &reports, kOptionEntrance, 0, 0.5f, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
    ASSERT_TRUE(build);
    build->start();
    EXPECT_EQ(view->alpha(), 1);
    // The report must not come early merely because there is nothing to draw. It is due at 0.5 s,
    // between this step and the next.
    harness.advance(0.49);
    EXPECT_TRUE(reports.stops.empty());
    harness.advance(0.05);
    EXPECT_EQ(reports.stops.size(), 1u);
    EXPECT_EQ(glViewsIn(*slide), 0);
    EXPECT_FALSE(GLViewAnimation::glViewForView(*view)) << "none for a view whose GL view went";
    // Nothing is attached to the view any more, and the call must cope with that.
    GLViewAnimation::removeAssociatedGLView(*view);
}

} // namespace
} // namespace kelmo
