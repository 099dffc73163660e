// The GL tile and surface effects and the ten GL slide transitions on the
// harness's virtual clock: the effects' cases, the options each class
// passes, one report per run however it ends (its own end, an early stop,
// the screen's guard), the device and the external display at once, the
// no-device road, hostile sizes, budgets, durations and clocks, a release
// inside a frame or a report, and the frames at both ends of every run.

#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/OpenGL/GLSurfaceViews.h"
#include "App/Classes/Animations/OpenGL/GLTileViews.h"
#include "App/Classes/Animations/OpenGL/GLViewMath.h"
#include "App/Classes/Animations/OpenGL/GLViewTransitions.h"
#include "App/Classes/Animations/SlideTransitionPlayer.h"
#include "App/Classes/Animations/ViewTransitionHelper.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/UI/UITestHarness.h"

#include "GL/GLTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo::gl_transitions_test {
namespace {

// Runs each GL transition against a manual clock and judges it by what comes back: the delegate
// calls collected in the fixture's Reports, the state of the GL view, and the pixels of its
// frames. A test builds a transition by class name with make(), starts it, then steps the harness
// one frame at a time, since nothing moves unless the harness is advanced. Tests on the effects'
// plain functions need no fixture and no device. The hooks for shaders, processor count and random
// numbers are static, so they are shared by the tests of a process and the fixture undoes them
// when it goes. The player tests extend the same fixture with two slide views in one window.
constexpr double kFrame = 1.0 / 60;

// Takes the size in portrait, so a landscape 1024 x 768 screen is asked for as Screen(768, 1024,
// scale). Both scales are set together, so that no tablet default is left to mix with the one
// given.
UIScreenProfile Screen(double width, double height, double scale)
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { width, height };
    profile.scale = scale;
    profile.nativeScale = scale;
    return profile;
}

// An opaque picture: red grows to the right, green downwards, blue is the
// picture's own, so a pixel says where it came from.
Ref<UIImage> Picture(int width, int height, uint8_t blue)
{
    // The sizes are widened before they are multiplied, so the byte count is not worked out in
    // int.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            // The ramp runs the full 0 to 255: 96 pixels wide, x = 1 gives 255 / 95 = 2 and x = 95
            // gives 255. The max() keeps a picture one pixel wide or high from dividing by zero.
            p[0] = uint8_t(x * 255 / std::max(width - 1, 1));
            p[1] = uint8_t(y * 255 / std::max(height - 1, 1));
            // Outgoing pictures are made with 0 and incoming ones with 255, so a pixel from the
            // wrong slide is off by the whole range while red and green still show a shift in
            // place.
            p[2] = blue;
            p[3] = 255;
        }
    return UIImage::Create(GraphicsImage::CreateFromRGBA(width, height, std::move(rgba)).releaseNonNull());
}

// Keeps each report in the order it came. Assigning a fresh Reports{} clears the records and drops
// the inside callback with whatever it captured, yet the object stays at its address, so
// transitions that hold a pointer to it still reach it.
struct Reports final : ViewTransitionDelegate {
    int count = 0;
    std::vector<bool> finished;
    std::vector<double> at;
    // Run at the end of a report, to let a test stop or release the transition from within its own
    // call.
    std::function<void(ViewTransition&)> inside;
    void viewTransitionStopped(ViewTransition& transition, bool done) override
    {
        // Recorded before the callback runs, so a second report set off by a stop() in there would
        // show as a count of 2.
        ++count;
        finished.push_back(done);
        at.push_back(CACurrentMediaTime());
        if (inside)
            inside(transition);
    }
};

// With KELMO_GL=off the display answers "off" until the scope ends.
struct NoDevice {
    // The variable is changed before each reset, here and in the destructor, so the display never
    // starts over with the old setting still in place.
    NoDevice()
    {
        ::setenv("KELMO_GL", "off", 1);
        reset = GLDisplay::resetForTesting();
    }
    ~NoDevice()
    {
        ::unsetenv("KELMO_GL");
        GLDisplay::resetForTesting();
    }
    // What the reset answered. A constructor cannot use ASSERT, so the test checks this itself
    // before it relies on the device being off.
    bool reset = false;
};

// One row per transition class: the name the factory knows it by, the effect number it must
// answer, and the name of the GL view class registered for that number.
struct ClassCase {
    const char* name;
    int32_t effect;
    const char* view;
};
// The tests single out effects by number: 3 for the ripple, 5 for the glitter, 6 for the vortex, 8
// for the wheel and 9 for the random bars. Renumbering a row means changing those conditions too.
const ClassCase kClasses[] = {
    { "FlashTransition", 0, "GLFlashView" },
    { "DissolveTransition", 1, "GLDissolveView" },
    { "BlindsTransition", 2, "GLBlindsView" },
    { "RippleTransition", 3, "GLRippleView" },
    { "HoneycombTransition", 4, "GLHoneycombView" },
    { "GlitterTransition", 5, "GLGlitterView" },
    { "VortexTransition", 6, "GLVortexView" },
    { "ShredTransition", 7, "GLShredView" },
    { "FerrisWheelTransition", 8, "GLFerrisWheelView" },
    { "RandomBarsTransition", 9, "GLRandomBarsView" },
};

class GLTransitionsTest : public ::testing::Test {
protected:
    // The default screen is small and at scale 1, and make() cuts its pictures to the same W x H,
    // so the frames at the ends can be compared with the pictures pixel by pixel.
    explicit GLTransitionsTest(double width = 96, double height = 72)
        : harness(Screen(width, height, 1)),
          W(width),
          H(height)
    {
        // Comes before any make(), which finds its class by name.
        registerGLViewTransitions();
        TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
        view = UIView::Create({ 0, 0, W, H });
        harness.window().addSubview(*view);
        // Pins the tile budget, which grows with the processor count, so results do not depend on
        // the machine running the tests.
        GLViewTransition::setProcessorCountForTesting(1);
    }
    ~GLTransitionsTest() override
    {
        // Undone here rather than in the tests, because a failed ASSERT leaves a test body early
        // and the static hooks would carry over into the next test. The log sink is not among
        // them: a test that sets one clears it itself.
        TransitionAndAnimationBase::setLookupReporter(nullptr);
        GLViewTransition::setProcessorCountForTesting(0);
        GLView::setShaderSourcesForTesting(std::nullopt, std::nullopt);
        GLView::setShaderResourceNamesForTesting("", "");
        setRandomSource(nullptr);
    }
    // Builds a transition that reports to the fixture. The result is null when the name gives no
    // GL transition. The local pointer goes on return, leaving the caller's as the only hold kept
    // on this side, which the release tests depend on. The pictures keep the fixture's W x H even
    // when another parent of a different size is passed.
    RefPtr<GLViewTransition> make(
        const char* name, uint32_t options = 0, float duration = 1, bool pictures = true, UIView* parent = nullptr)
    {
        RefPtr<BuiltinTransition> made = BuiltinTransition::transitionWithClassName(name, parent ? parent : view.get(),
            &reports, pictures ? RefPtr<UIImage>(Picture(int(W), int(H), 0)) : nullptr,
            pictures ? RefPtr<UIImage>(Picture(int(W), int(H), 255)) : nullptr, options, 0, duration, 1);
        return RefPtr<GLViewTransition>(dynamic_cast<GLViewTransition*>(made.get()));
    }
    // Advances frame by frame until the transition has reported (at most
    // the seconds given).
    void runOut(double seconds)
    {
        // Returns at once if a report is already recorded, so reports has to be cleared between
        // runs. Running out of time is silent: the caller checks the count afterwards.
        for (double t = 0; t < seconds && !reports.count; t += kFrame)
            harness.advance(kFrame);
    }
    // Declared first, so it is built before the view that goes into its window and destroyed after
    // it.
    UITestHarness harness;
    double W, H;
    Reports reports;
    RefPtr<UIView> view;
};

// ---- The effects' cases ----

TEST(GLTileCases, VortexGridGlitterFactorsAndHoneycombBands)
{
    // The budget of a W x H screen at a scale with n processors.
    auto budget = [](double w, double h, double scale, double n) { return float(w * h * scale * 0.4 * n); };
    // The rows fit one tile per side for each 31457.28 of budget, rounded down and capped at 64:
    // 1258291.2 / 31457.28 = 40, while 31457.27 falls short and gives 0. The NaN and infinite rows
    // matter because neither has an int value, so they must be settled before any conversion.
    struct Grid {
        const char* what;
        float budget;
        int n;
    } grids[] = {
        { "1024 x 768 at scale 2, two processors", budget(1024, 768, 2, 2), 40 },
        { "1024 x 768 at scale 1, one processor", budget(1024, 768, 1, 1), 10 },
        { "a budget never set", 0, 0 },
        { "negative", -5, 0 },
        { "NaN", NAN, 0 },
        { "just under one tile", 31457.27f, 0 },
        { "64 processors at 1024 x 768 (640 uncapped)", budget(1024, 768, 1, 64), 64 },
        { "a 4K screen at scale 3 on 64 processors", budget(3840, 2160, 3, 64), 64 },
        { "infinite", INFINITY, 64 },
    };
    for (const Grid& g : grids)
        EXPECT_EQ(GLVortexView::gridSize(g.budget), g.n) << g.what;

    // At time 0 every incoming side is edge-on and every outgoing whole;
    // at time 1 the reverse, for every phase delay and sweep position.
    for (int phase = 0; phase < 10; ++phase)
        for (float k : { 0.0f, 0.5f, 1.0f }) {
            // Ten phases give delays from 0 to 9 / 25 = 0.36.
            const float p = float(phase) / 25;
            // Exact equality, not nearness: even the most delayed tile must be fully at one end at
            // times 0 and 1, or a trace of the other slide would stay in the first or last frame.
            EXPECT_EQ(GLGlitterView::incomingFactor(p, k, 0), 0) << phase << " " << k;
            EXPECT_EQ(GLGlitterView::outgoingFactor(p, k, 0), 1) << phase << " " << k;
            EXPECT_EQ(GLGlitterView::incomingFactor(p, k, 1), 1) << phase << " " << k;
            EXPECT_EQ(GLGlitterView::outgoingFactor(p, k, 1), 0) << phase << " " << k;
            // Both factors may be 0 at the same moment, when the tile is edge-on, but they may not
            // both be above 0, which would draw two sides of one tile.
            for (float t = 0; t <= 1; t += 0.05f)
                EXPECT_FALSE(GLGlitterView::incomingFactor(p, k, t) > 0 && GLGlitterView::outgoingFactor(p, k, t) > 0)
                    << "one side at a time, " << t;
        }
    // From the right and from the bottom the position is the column over 30: column 6 gives 0.2
    // and column 15 gives 0.5. From the top it runs the other way, with column 30 at 0. With left
    // and right both set the result is the one for the right, and with no direction column 12
    // stays at 0.
    struct Sweep {
        uint32_t option;
        int column;
        float k;
    } sweeps[] = {
        { kOptionShapeBox | kOptionFromRight, 0, 0 },
        { kOptionShapeBox | kOptionFromRight, 30, 1 },
        { kOptionShapeDiamond | kOptionFromTop, 30, 0 },
        { kOptionShapeDiamond | kOptionFromTop, 0, 1 },
        { kOptionShapeBox, 12, 0 },
        { kOptionFromLeft | kOptionFromRight, 6, 0.2f },
        { kOptionFromBottom, 15, 0.5f },
    };
    for (const Sweep& s : sweeps)
        EXPECT_FLOAT_EQ(GLGlitterView::sweepPosition(s.column, int32_t(s.option)), s.k) << std::hex << s.option;

    // The outgoing band at b = 0 covers the view at alpha 1 behind a soft
    // edge off to the left; at b = 4 it has left it.
    GLVertex strip[8];
    // Positions are in the view's -1 to 1 coordinates. The strip starts at x = -3 with alpha 0, is
    // opaque by x = -1, the left edge of the view, and reaches x = 1, the right edge.
    GLHoneycombView::band(0, strip);
    EXPECT_EQ(strip[0].position.x, -3);
    EXPECT_EQ(strip[0].alpha, 0);
    EXPECT_EQ(strip[5].position.x, 1);
    EXPECT_EQ(strip[6].position.x, -1);
    EXPECT_EQ(strip[6].alpha, 1);
    EXPECT_FLOAT_EQ(strip[7].texCoord.x, 1);
    GLHoneycombView::band(4, strip);
    // The strip moves right by b: its trailing end goes from -3 to -3 + 4 = 1, the right edge, so
    // nothing of it is left in view.
    EXPECT_EQ(strip[0].position.x, 1);
    EXPECT_EQ(GLHoneycombView::kVertices, 1782);
}

TEST(GLSurfaceCases, FlashRippleShredAndWheel)
{
    // Brightness climbs as 2t to the middle and falls as 2(1 - t) after it: 0.49 gives 0.98 and
    // 0.75 gives 0.5. The picture changes exactly at 0.5, where full brightness hides the cut.
    EXPECT_FLOAT_EQ(GLFlashView::brightnessAt(0.5f), 1);
    EXPECT_EQ(GLFlashView::pictureAt(0.5f), 1);
    EXPECT_FLOAT_EQ(GLFlashView::brightnessAt(0.49f), 0.98f);
    EXPECT_EQ(GLFlashView::pictureAt(0.49f), 0);
    EXPECT_EQ(GLFlashView::brightnessAt(0), 0);
    EXPECT_FLOAT_EQ(GLFlashView::brightnessAt(0.75f), 0.5f);
    // Frames do come with a time past 1. The falling line would give -0.04 here, so the value has
    // to be held at 0.
    EXPECT_EQ(GLFlashView::brightnessAt(1.02f), 0) << "past 1 the new slide at rest";

    EXPECT_FLOAT_EQ(GLRippleView::amplitudeAt(0), 0.4f);
    EXPECT_NEAR(GLRippleView::openingAt(0), -0.1333, 1e-4);
    EXPECT_EQ(GLRippleView::amplitudeAt(1), 0);
    EXPECT_NEAR(GLRippleView::openingAt(1), 1.8667, 1e-4);
    // The opening grows as 2t - 0.1333, so at 0.774 it is about 1.4147. A corner of the view lies
    // sqrt(2) = 1.4142 from the centre in -1 to 1 coordinates, so from here on the opening covers
    // the whole view.
    EXPECT_NEAR(GLRippleView::openingAt(0.774f), std::sqrt(2.0), 2e-3) << "past the corners";
    EXPECT_EQ(GLRippleView::kDiscVertices, 7680);
    EXPECT_EQ(GLRippleView::kRingVertices, 1344);

    // The rows fit (draw mod 10 - 5) / 10, with 0 replaced by 0.1: 0 gives -0.5, 9 gives 0.4, and
    // 5 would give 0 but gives 0.1 like 6. The large draw ends in 5 and takes the same
    // replacement. A strip at depth 0 would have no side to fly to.
    struct Draw {
        long draw;
        float depth;
    } draws[] = { { 0, -0.5f }, { 4, -0.1f }, { 5, 0.1f }, { 6, 0.1f }, { 9, 0.4f }, { 2147483645, 0.1f } };
    for (const Draw& d : draws)
        EXPECT_FLOAT_EQ(GLShredView::depthOfDraw(d.draw), d.depth) << d.draw;

    // The wheel: the old slide at rest at 0, the new one at rest at 1; from
    // the right is the same as no direction.
    const GLFerrisWheelView::Pose old0 = GLFerrisWheelView::poseAt(0, 0, 0);
    // The matrix is stored by columns, so m[14] is its shift along z. The old slide carries its
    // resting depth of -1 here with an origin of 0, while the new slide ends with -1 in its
    // origin.
    EXPECT_EQ(old0.rotation.m[14], -1);
    EXPECT_EQ(old0.origin[2], 0);
    const GLFerrisWheelView::Pose new0 = GLFerrisWheelView::poseAt(1, 0, kOptionFromLeft);
    EXPECT_FLOAT_EQ(new0.origin[0], 2);
    EXPECT_FLOAT_EQ(new0.origin[1], 3.5f);
    EXPECT_FLOAT_EQ(new0.origin[2], -2);
    // m[0] and m[1] are the cosine and sine of the turn about z, so atan2 gives the angle back in
    // radians.
    EXPECT_NEAR(std::atan2(new0.rotation.m[1], new0.rotation.m[0]), -0.5, 1e-6);
    const GLFerrisWheelView::Pose new1 = GLFerrisWheelView::poseAt(1, 1, 0);
    EXPECT_NEAR(new1.origin[0], 0, 1e-6);
    EXPECT_NEAR(new1.origin[1], 0, 1e-6);
    EXPECT_NEAR(new1.origin[2], -1, 1e-6);
    EXPECT_NEAR(new1.rotation.m[0], 1, 1e-6);
    const GLFerrisWheelView::Pose old1 = GLFerrisWheelView::poseAt(0, 1, 0);
    // The old slide does not fade: by time 1 it has been carried down and to z = 4, far from the
    // resting depth of -1.
    EXPECT_NEAR(old1.origin[1], -1, 1e-6);
    EXPECT_NEAR(old1.origin[2], 4, 1e-6);
    for (float t : { 0.0f, 0.3f, 1.0f }) {
        const GLFerrisWheelView::Pose right = GLFerrisWheelView::poseAt(1, t, kOptionFromRight);
        const GLFerrisWheelView::Pose none = GLFerrisWheelView::poseAt(1, t, 0);
        EXPECT_EQ(right.origin[0], none.origin[0]);
        EXPECT_EQ(right.rotation.m, none.rotation.m);
    }
}

// ---- The transitions' table ----

TEST_F(GLTransitionsTest, EachClassPassesItsOptionsToItsGLView)
{
    // made is what the transition is created with, passed is what must reach the GL view. Each
    // class keeps only the bits it understands: the blinds drop through-black and keep 0x20, the
    // vortex cuts 0xFF to its four directions 0xF, and the wheel cuts 0xF to 5, which is left (1)
    // plus right (4).
    struct Case {
        const char* name;
        uint32_t made, passed;
    } cases[] = {
        { "BlindsTransition", kOptionVertical | kOptionThroughBlack, 0x20 },
        { "BlindsTransition", kOptionHorizontal, 0x10 },
        { "FlashTransition", 0xFFFFFFFF, 0 },
        { "DissolveTransition", 0x3000F, 0 },
        { "RippleTransition", kOptionFromLeft, 0 },
        { "HoneycombTransition", kOptionShapeBox, 0 },
        { "RandomBarsTransition", kOptionVertical, 0 },
        { "GlitterTransition", 0x1000004, 0x1000004 },
        { "GlitterTransition", 0x2000002 | kOptionThroughBlack, 0x2000002 },
        { "VortexTransition", 0xFF, 0xF },
        { "ShredTransition", kOptionIn | kOptionFromLeft, kOptionIn },
        { "ShredTransition", kOptionOut, kOptionOut },
        { "FerrisWheelTransition", kOptionFromLeft | kOptionFromTop, kOptionFromLeft },
        { "FerrisWheelTransition", 0xF, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " made with " + std::to_string(c.made));
        RefPtr<GLViewTransition> t = make(c.name, c.made, 0.2f);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->effectiveOptions(), c.passed);
        t->runTransition();
        ASSERT_TRUE(t->glView());
        EXPECT_EQ(uint32_t(t->glView()->option()), c.passed);
        // Stopping takes the GL view out of sight but does not end its run, which is why the clock
        // is moved past 0.2 s before the contexts are counted.
        t->stop();
    }
    // The stopped GL views run on unseen to their ends.
    harness.advance(0.3);
    EXPECT_EQ(GLDisplay::liveContexts(), 0);
    // These transitions are never started: the name and the effect number have to be right on a
    // fresh object.
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        RefPtr<GLViewTransition> t = make(c.name);
        ASSERT_TRUE(t);
        EXPECT_STREQ(t->className(), c.name);
        EXPECT_EQ(t->effectType(), c.effect);
        EXPECT_STREQ(GLView::viewClassForEffectType(c.effect)->name, c.view);
    }
    EXPECT_EQ(
        BlindsTransition::optionsArray(), (TransitionOptionsMenu { { 0x20, "!Vertical!" }, { 0x10, "!Horizontal!" } }));
    const TransitionOptionsMenu glitter = GlitterTransition::optionsArray();
    // Two shapes by four directions. The high byte is the shape and the low digit the direction,
    // so 0x2000008 is the diamond with the bottom. An ASSERT, because entry 7 is read below.
    ASSERT_EQ(glitter.size(), 8u);
    EXPECT_EQ(glitter[0], (std::pair<uint32_t, std::string> { 0x1000004, "!Hexagon Right!" }));
    EXPECT_EQ(glitter[7], (std::pair<uint32_t, std::string> { 0x2000008, "!Diamond Bottom!" }));
    EXPECT_EQ(VortexTransition::optionsArray()[2], (std::pair<uint32_t, std::string> { 2, "!From Top!" }));
    EXPECT_EQ(ShredTransition::optionsArray()[1], (std::pair<uint32_t, std::string> { 0x80, "!Out!" }));
    EXPECT_EQ(FerrisWheelTransition::optionsArray()[1], (std::pair<uint32_t, std::string> { 4, "!From Right!" }));
    // The transition table's numbers reach these classes.
    for (const auto& [number, name] :
        std::vector<std::pair<int32_t, const char*>> { { 14, "FlashTransition" }, { 15, "DissolveTransition" },
            { 17, "BlindsTransition" }, { 7, "RandomBarsTransition" }, { 20, "RippleTransition" },
            { 21, "HoneycombTransition" }, { 22, "GlitterTransition" }, { 23, "GlitterTransition" },
            { 24, "VortexTransition" }, { 25, "ShredTransition" }, { 35, "FerrisWheelTransition" } })
        EXPECT_STREQ(ViewTransitionHelper::classNameForEffect(number), name) << number;
}

// ---- The run ----

TEST_F(GLTransitionsTest, ReportsOnceOnTheFrameAfterTheFirstAtTimeOne)
{
    KELMO_REQUIRE_GL();
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        reports = Reports {};
        // The glitter is given a shape and a direction, the other classes run with no options.
        RefPtr<GLViewTransition> t = make(c.name, c.effect == 5 ? 0x1000004 : 0, 0.5f);
        t->runTransition();
        GLView* gl = t->glView();
        ASSERT_TRUE(gl);
        EXPECT_TRUE(gl->drawsGL()) << gl->failed();
        EXPECT_EQ(gl->superview(), view.get());
        EXPECT_EQ(view->subviews().back(), gl) << "over everything the base made";
        ASSERT_TRUE(t->secondView());
        // The incoming slide's own view stays hidden for the whole run, since the GL view above
        // shows that slide. Letting it appear early would flash the end of the transition.
        EXPECT_TRUE(t->secondView()->isHidden());
        EXPECT_FALSE(t->firstView()->isHidden());
        // Holds the GL view past stop(), which clears the transition's pointer, so its state can
        // still be read below.
        Ref<GLView> keep(*gl);
        std::vector<float> times;
        gl->setFrameListener([&](GLView& v) { times.push_back(v.time()); });
        // Stays at -1 if no frame at time 1 is ever seen, which then fails the comparison with 0
        // below.
        int reportsAtFirstPastOne = -1;
        // Half a second is about 30 frames, so 200 only bounds the loop when a report never comes.
        while (!reports.count && times.size() < 200) {
            harness.advance(kFrame);
            if (reportsAtFirstPastOne < 0 && !times.empty() && times.back() >= 1)
                reportsAtFirstPastOne = reports.count;
            EXPECT_TRUE(t->secondView()->isHidden());
        }
        ASSERT_EQ(reports.count, 1);
        EXPECT_TRUE(reports.finished[0]);
        EXPECT_EQ(reportsAtFirstPastOne, 0) << "not on the first frame at time 1";
        const auto first = std::find_if(times.begin(), times.end(), [](float v) { return v >= 1; });
        ASSERT_NE(first, times.end());
        // The first frame at time 1 and the one that brings the report, nothing after. Reporting
        // on the first would remove the GL view before the finished slide had been on screen for a
        // frame.
        EXPECT_EQ(times.end() - first, 2) << "the report comes with the frame after it";
        EXPECT_FALSE(keep->running());
        // The view is still held at this point, so its GL objects and context were given up when
        // the run ended and not when the view was destroyed.
        EXPECT_EQ(keep->objectsLeftAtTeardown(), 0u);
        EXPECT_EQ(GLDisplay::liveContexts(), 0);
        harness.advance(1);
        EXPECT_EQ(reports.count, 1);
        t->stop();
        EXPECT_EQ(reports.count, 1) << "a stop after the report reports nothing";
        EXPECT_FALSE(keep->superview());
        EXPECT_FALSE(t->glView());
    }
}

TEST_F(GLTransitionsTest, StoppedEarlyTheGLViewGoesAtOnceAndItsEndReachesNoOne)
{
    KELMO_REQUIRE_GL();
    // On the heap and not the fixture's reports, so it can be freed in the middle of the run while
    // the GL view is still going.
    auto late = std::make_unique<Reports>();
    RefPtr<BuiltinTransition> made = BuiltinTransition::transitionWithClassName("VortexTransition", view.get(),
        late.get(), Picture(96, 72, 0), Picture(96, 72, 255), kOptionFromLeft, 0, 0.5f, 1);
    RefPtr<GLViewTransition> t(dynamic_cast<GLViewTransition*>(made.get()));
    ASSERT_TRUE(t);
    t->runTransition();
    RefPtr<GLView> gl = t->glView();
    ASSERT_TRUE(gl);
    harness.advance(0.2);
    t->stop();
    EXPECT_FALSE(t->glView());
    EXPECT_FALSE(gl->superview());
    EXPECT_FALSE(gl->delegate());
    EXPECT_TRUE(gl->running()) << "it runs on unseen";
    ASSERT_EQ(late->count, 1);
    EXPECT_FALSE(late->finished[0]);
    late.reset(); // a later report would reach freed memory
    // Both pointers hold the transition, so both have to go before the GL view is truly on its
    // own.
    t = nullptr;
    made = nullptr;
    // 0.2 s have passed of a 0.5 s run, so this takes the detached view well beyond its end.
    harness.advance(0.5);
    EXPECT_FALSE(gl->running());
    EXPECT_EQ(gl->objectsLeftAtTeardown(), 0u);
    EXPECT_EQ(GLDisplay::liveContexts(), 0);
}

TEST_F(GLTransitionsTest, ReleasedOrStoppedInsideAFrameOrItsReport)
{
    KELMO_REQUIRE_GL();
    // Released inside its own report: the delegate drops the last hold.
    {
        RefPtr<GLViewTransition> t = make("ShredTransition", 0, 0.2f);
        // Drops the caller's hold while the transition's own call is still on the stack, so the
        // transition has to stay alive until that call has returned.
        reports.inside = [&](ViewTransition&) { t = nullptr; };
        t->runTransition();
        runOut(1);
        EXPECT_EQ(reports.count, 1);
        EXPECT_FALSE(t);
        // Cleared before t goes out of scope, because the callback refers to it.
        reports = Reports {};
    }
    // Stopped inside its report, as a screen that ends the run there.
    {
        RefPtr<GLViewTransition> t = make("HoneycombTransition", 0, 0.2f);
        // stop() is entered again from the report it would otherwise send. The count of 1 below
        // shows that the run is marked as reported before the delegate is called.
        reports.inside = [&](ViewTransition& v) { v.stop(); };
        t->runTransition();
        runOut(1);
        EXPECT_EQ(reports.count, 1);
        EXPECT_FALSE(t->glView());
        reports = Reports {};
    }
    // Stopped and released inside a GL frame.
    {
        RefPtr<GLViewTransition> t = make("RippleTransition", 0, 0.5f);
        t->runTransition();
        RefPtr<GLView> gl = t->glView();
        gl->setFrameListener([&](GLView& v) {
            // The test of t makes this happen once: the GL view runs on after the stop, and later
            // frames find t already null.
            if (v.time() > 0.3f && t) {
                t->stop();
                t = nullptr;
            }
        });
        harness.advance(1);
        EXPECT_FALSE(t);
        EXPECT_EQ(reports.count, 1);
        EXPECT_FALSE(reports.finished[0]);
        EXPECT_FALSE(gl->running());
        // The listener refers to t, which ends with this block.
        gl->setFrameListener(nullptr);
        reports = Reports {};
    }
    // Released mid-run without a stop: the release detaches the GL view.
    {
        RefPtr<GLViewTransition> t = make("GlitterTransition", 0x2000001, 0.5f);
        t->runTransition();
        RefPtr<GLView> gl = t->glView();
        harness.advance(0.1);
        // No stop() comes first, so the destructor alone must take the GL view out of its parent
        // and clear its delegate. Otherwise the view would later report to a transition that is
        // gone.
        t = nullptr;
        EXPECT_FALSE(gl->superview());
        EXPECT_FALSE(gl->delegate());
        harness.advance(1);
        EXPECT_FALSE(gl->running());
    }
    EXPECT_EQ(GLDisplay::liveContexts(), 0);
}

TEST_F(GLTransitionsTest, WithoutADeviceTheRunStillEndsAtItsTime)
{
    NoDevice off;
    // Without a reset that took hold, the loop would run on the real device and prove nothing
    // about this road.
    ASSERT_TRUE(off.reset);
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        reports = Reports {};
        RefPtr<GLViewTransition> t = make(c.name, 0, 0.5f);
        const double start = harness.now();
        t->runTransition();
        ASSERT_TRUE(t->glView());
        EXPECT_FALSE(t->glView()->drawsGL());
        // A microsecond short of the end: with nothing to draw, the run must still take its full
        // time instead of reporting at the start.
        harness.advance(0.5 - 1e-6);
        EXPECT_EQ(reports.count, 0);
        runOut(0.2);
        ASSERT_EQ(reports.count, 1);
        EXPECT_TRUE(reports.finished[0]);
        // Three frames of slack, 0.05 s, cover the wait for a frame at time 1 and the report on a
        // later one.
        EXPECT_LT(harness.now() - start, 0.5 + 3 * kFrame);
        t->stop();
    }
}

// The budget the GL view takes, from the main screen and the processors.
TEST_F(GLTransitionsTest, ScreenResolutionFromTheScreenAndTheProcessors)
{
    // The budget is width x height x scale x 0.4 x processors, with the size in points: 1024 x 768
    // x 2 x 0.4 x 2 = 1258291.2, which makes a grid of 40.
    struct Case {
        const char* what;
        UIScreenProfile screen;
        unsigned processors;
        float budget;
        int grid;
    } cases[] = {
        { "1024 x 768 at scale 2, two processors", Screen(768, 1024, 2), 2, 1258291.2f, 40 },
        { "1024 x 768 at scale 1, one processor", Screen(768, 1024, 1), 1, 314572.8f, 10 },
        { "64 processors", Screen(768, 1024, 1), 64, 20132659.2f, 64 },
        { "a 4K screen at scale 3 on 64 processors", Screen(2160, 3840, 3), 64, 637009920.0f, 64 },
        { "a screen of no size", Screen(0, 0, 2), 4, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIScreen::setProfile(c.screen);
        // Set before make(), as are the screen's values, so the new transition sees this row's
        // screen and processors.
        GLViewTransition::setProcessorCountForTesting(c.processors);
        EXPECT_FLOAT_EQ(GLViewTransition::screenResolution(), c.budget);
        RefPtr<GLViewTransition> t = make("VortexTransition", 0, 0.1f);
        reports = Reports {};
        t->runTransition();
        EXPECT_FLOAT_EQ(t->glView()->screenResolution(), c.budget);
        // The budget is checked with or without a device, the grid and its tiles only where there
        // is one.
        if (GLDisplay::available()) {
            auto* vortex = dynamic_cast<GLVortexView*>(t->glView());
            ASSERT_TRUE(vortex);
            EXPECT_EQ(vortex->grid(), c.grid);
            // Two triangles of three vertices per tile: a grid of 40 has 40 x 40 x 6 = 9600.
            EXPECT_EQ(vortex->tiles(0).size(), size_t(c.grid * c.grid * 6));
        }
        runOut(1);
        EXPECT_EQ(reports.count, 1) << "a grid of 0 draws nothing and still ends";
        t->stop();
    }
}

TEST_F(GLTransitionsTest, HostileSizesDurationsClocksAndShaders)
{
    KELMO_REQUIRE_GL();
    // draws says whether GL drawing is expected for the row. A parent with a zero or NaN side
    // gives nothing to draw on, while an oversized parent, a duration of 0 or absent pictures
    // still draw. Whatever the row, exactly one report must come.
    struct Case {
        const char* what;
        const char* name;
        GraphicsRect parent;
        float duration;
        double jump; // the clock jumps by this after the first frame
        bool pictures;
        bool draws;
    } cases[] = {
        { "zero width", "HoneycombTransition", { 0, 0, 0, 72 }, 0.3f, 0, true, false },
        { "zero height", "VortexTransition", { 0, 0, 96, 0 }, 0.3f, 0, true, false },
        { "NaN size", "RippleTransition", { 0, 0, NAN, NAN }, 0.3f, 0, true, false },
        { "above the largest drawable", "GlitterTransition", { 0, 0, 9000, 8 }, 0.1f, 0, true, true },
        { "duration 0", "FlashTransition", { 0, 0, 32, 24 }, 0, 0, true, true },
        { "duration 0 (vortex)", "VortexTransition", { 0, 0, 32, 24 }, 0, 0, true, true },
        { "duration 0 (shred)", "ShredTransition", { 0, 0, 32, 24 }, 0, 0, true, true },
        { "missing pictures", "FerrisWheelTransition", { 0, 0, 32, 24 }, 0.2f, 0, false, true },
        { "missing pictures (honeycomb)", "HoneycombTransition", { 0, 0, 32, 24 }, 0.2f, 0, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports = Reports {};
        Ref<UIView> parent = UIView::Create(c.parent);
        harness.window().addSubview(*parent);
        RefPtr<GLViewTransition> t = make(c.name, 0, c.duration, c.pictures, parent.get());
        t->runTransition();
        ASSERT_TRUE(t->glView());
        EXPECT_EQ(t->glView()->drawsGL(), c.draws) << t->glView()->failed();
        // The margin is added to the duration, so that rows with a duration of 0 still get frames
        // in which to report.
        runOut(c.duration + 0.5);
        EXPECT_EQ(reports.count, 1);
        t->stop();
        // Taken out again, so that each row runs with only its own parent in the window.
        parent->removeFromSuperview();
    }
    // A clock jump of two hours between frames ends every new view on the
    // next frames, with no count made from the clock overflowing.
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(std::string(c.name) + " after a clock jump");
        reports = Reports {};
        RefPtr<GLViewTransition> t = make(c.name, c.effect == 5 ? 0x1000008 : 0, 1);
        t->runTransition();
        harness.advance(kFrame);
        // 7200 s on a run of one second puts the time far past 1 in a single step, where the
        // effects still have to give their end state.
        t->glView()->clockJumpForTesting(7200);
        harness.advance(3 * kFrame);
        EXPECT_EQ(reports.count, 1);
        t->stop();
    }
    // 0xFFFFFFFF ms: the run goes on and a stop ends it at once.
    {
        reports = Reports {};
        // 0xFFFFFFFF ms in seconds, about 49.7 days.
        RefPtr<GLViewTransition> t = make("ShredTransition", 0, 4294967.295f);
        t->runTransition();
        harness.advance(0.5);
        RefPtr<GLView> gl = t->glView();
        EXPECT_TRUE(gl->running());
        // 0.5 / 4294967 is about 1.2e-7, so the run has barely begun and is not taken for
        // finished.
        EXPECT_LT(gl->time(), 1e-5f);
        t->stop();
        EXPECT_EQ(reports.count, 1);
        // Unseen, it would run its 50 days: the clock takes it there.
        gl->clockJumpForTesting(5e6);
        harness.advance(3 * kFrame);
        EXPECT_FALSE(gl->running());
    }
    // Shaders that do not build: nothing drawn, the run ends at its time.
    {
        std::vector<std::string> lines;
        GLDisplay::setLogSink([&](const std::string& line) { lines.push_back(line); });
        GLView::setShaderSourcesForTesting(std::string("void main() { nonsense; }"), std::nullopt);
        reports = Reports {};
        RefPtr<GLViewTransition> t = make("GlitterTransition", 0x1000001, 0.2f);
        t->runTransition();
        EXPECT_FALSE(t->glView()->drawsGL());
        EXPECT_NE(t->glView()->failed().find("did not build"), std::string::npos);
        runOut(0.5);
        EXPECT_EQ(reports.count, 1);
        t->stop();
        // Put back here and not left to the destructor, since the runs further down need shaders
        // that build.
        GLView::setShaderSourcesForTesting(std::nullopt, std::nullopt);
        GLDisplay::setLogSink(nullptr);
        EXPECT_FALSE(lines.empty());
    }
    // A shader resource file missing from the bundle, either one: a clear
    // message naming it, nothing drawn, the run ends at its time.
    for (bool vertex : { true, false }) {
        SCOPED_TRACE(vertex ? "no vertex shader" : "no fragment shader");
        std::vector<std::string> lines;
        // The sink writes into a vector local to this pass and nothing else removes it, so it has
        // to be cleared before the vector goes.
        GLDisplay::setLogSink([&](const std::string& line) { lines.push_back(line); });
        GLView::setShaderResourceNamesForTesting(vertex ? "NoSuchShader" : "", vertex ? "" : "NoSuchShader");
        reports = Reports {};
        RefPtr<GLViewTransition> t = make("RippleTransition", 0, 0.2f);
        t->runTransition();
        EXPECT_FALSE(t->glView()->drawsGL());
        const std::string missing
            = std::string("the shader resource NoSuchShader.") + (vertex ? "vsh" : "fsh") + " is missing";
        EXPECT_EQ(t->glView()->failed(), missing);
        runOut(0.5);
        EXPECT_EQ(reports.count, 1);
        t->stop();
        GLView::setShaderResourceNamesForTesting("", "");
        GLDisplay::setLogSink(nullptr);
        // One line per failure: the message must not be logged again on each frame. The sink is
        // already cleared, so this ASSERT can leave the test without it pointing at a dead vector.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(missing), std::string::npos);
    }
    EXPECT_EQ(GLDisplay::liveContexts(), 0);
}

// ---- The effects' state through a run ----

TEST_F(GLTransitionsTest, HoneycombCellAlphasStayWithinZeroAndOne)
{
    KELMO_REQUIRE_GL();
    // A source that always answers 0 keeps picking the centre cell, which
    // has gone after four frames: its alpha stays at 0.
    setRandomSource([] { return 0L; });
    // Both shapes of view are run because the spiral's radius depends on the longer side: the
    // bounds below use 11 for portrait and 9 for landscape.
    for (bool portrait : { false, true }) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        Ref<UIView> parent = UIView::Create({ 0, 0, portrait ? 48.0 : 64.0, portrait ? 64.0 : 48.0 });
        harness.window().addSubview(*parent);
        reports = Reports {};
        RefPtr<GLViewTransition> t = make("HoneycombTransition", 0, 1, true, parent.get());
        t->runTransition();
        auto* honeycomb = dynamic_cast<GLHoneycombView*>(t->glView());
        ASSERT_TRUE(honeycomb);
        std::vector<float> centre;
        float lowest = 1, highest = 0, radius = 0;
        float timeAtRadius = 0;
        honeycomb->setFrameListener([&](GLView& v) {
            // Frames at time 1 and later are left out, so what is collected belongs to the spiral
            // alone.
            if (v.time() >= 1)
                return;
            centre.push_back(honeycomb->cellAlpha(0, 4, 5));
            for (int which = 0; which < 2; ++which)
                for (int c = 0; c < GLHoneycombView::kColumns; ++c)
                    for (int r = 0; r < GLHoneycombView::kRows; ++r) {
                        lowest = std::min(lowest, honeycomb->cellAlpha(which, c, r));
                        highest = std::max(highest, honeycomb->cellAlpha(which, c, r));
                    }
            radius = honeycomb->radius();
            timeAtRadius = float(GLView::snapTime(v.time()));
        });
        runOut(1.5);
        // The first frame (0.75) came as the run started, before the
        // listener.
        ASSERT_GE(centre.size(), 6u);
        // A picked cell loses 0.25 a frame. With 0.75 on the unseen first frame, the listener gets
        // 0.5, 0.25, 0 and then 0 again, where going on without a floor would give -0.25.
        EXPECT_FLOAT_EQ(centre[0], 0.5f);
        EXPECT_FLOAT_EQ(centre[1], 0.25f);
        EXPECT_EQ(centre[2], 0);
        EXPECT_EQ(centre[3], 0);
        EXPECT_GE(lowest, 0) << "a cell picked again after it has gone";
        EXPECT_LE(highest, 1);
        // The radius of the spiral from the last frame that drew a new cell.
        EXPECT_LE(radius, 0.25f * (portrait ? 11 : 9) * timeAtRadius + 1e-5f);
        // The radius only moves on when a new cell is drawn, so it may lag the frame's time. The
        // bound allows 0.1 of lag: in landscape at time 0.8 it must lie above 0.25 x 9 x 0.7 =
        // 1.575 and at most at 1.8.
        EXPECT_GT(radius, 0.25f * (portrait ? 11 : 9) * (timeAtRadius - 0.1f));
        EXPECT_EQ(reports.count, 1);
        t->stop();
        parent->removeFromSuperview();
    }
}

TEST_F(GLTransitionsTest, ShredStripsFlyApartAndComeBackToRest)
{
    KELMO_REQUIRE_GL();
    RefPtr<GLViewTransition> t = make("ShredTransition", kOptionOut, 1);
    t->runTransition();
    auto* shred = dynamic_cast<GLShredView*>(t->glView());
    ASSERT_TRUE(shred);
    // Counts the comparisons made inside the time window below, so the test cannot pass by never
    // entering it.
    int checked = 0;
    bool atRest = false;
    shred->setFrameListener([&](GLView& v) {
        const float time = v.time();
        for (int i = 0; i < GLShredView::kStrips; ++i) {
            const float depth = shred->stripDepth(i);
            // The sign of the depth gives a strip its direction, so 0 would leave it standing
            // while the others fly.
            EXPECT_NE(depth, 0);
            EXPECT_GE(depth, -0.5f);
            EXPECT_LE(depth, 0.4f);
            if (time > 0.35f && time <= 0.65f) {
                // The distance is 100 times the square of the time from the nearer end of the
                // window: 0 at 0.35, 100 x 0.15 x 0.15 = 2.25 at 0.5, and back to 0 at 0.65. Both
                // halves give 2.25 in the middle, so the strips turn back without a jump.
                const float from = time <= 0.5f ? time - 0.35f : time - 0.65f;
                EXPECT_NEAR(std::fabs(shred->stripZ(i) - depth), 100 * from * from, 1e-4);
                ++checked;
            }
        }
        // Written again on each frame from time 1 on, so the value kept is that of the last one.
        // The comparisons with 0 are exact, because any leftover tilt or depth would shift the
        // picture against the slide that replaces it.
        if (time >= 1)
            atRest = shred->tilt() == 0 && shred->shift() == 0
                && std::all_of(shred->strips().begin(), shred->strips().end(),
                    [](const GLVertex& vertex) { return vertex.position.z == 0; });
    });
    runOut(1.5);
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(atRest) << "the last regular frame at rest";
    EXPECT_EQ(reports.count, 1);
    t->stop();
}

// ---- Two displays at once, through the screen's player ----

class GLPlayerTest : public GLTransitionsTest {
protected:
    // The second slide view sits in a parent of its own and stands for the external display. Both
    // are in the harness's one window, so a single clock drives them.
    GLPlayerTest()
    {
        deck = PresentationDocument::Create();
        for (int i = 0; i < 2; ++i)
            slides.push_back(Slide::Create(deck.get()));
        slideView = SingleSlideView::initBasicWithFrame({ 0, 0, W, H }, 10);
        harness.window().addSubview(*slideView);
        external = UIView::Create({ 0, 0, W, H });
        harness.window().addSubview(*external);
        externalView = SingleSlideView::initBasicWithFrame({ 0, 0, W, H }, 10);
        external->addSubview(*externalView);
        player->setReportListener([this](BuiltinTransition& t, bool finished, bool outside) {
            heard.push_back({ t.className(), finished, outside });
        });
    }
    // Puts the record on the second slide, the incoming one in these tests, which is where the
    // player takes its transition from. The duration is in milliseconds, unlike the seconds of
    // make().
    void setTransition(int32_t effect, uint32_t ms, int32_t options = 0)
    {
        Ref<Transition> record = Transition::Create();
        record->SetEffect_(effect);
        record->SetOptions_(options);
        record->SetSpeed_(1);
        record->SetDuration_(ms);
        slides[1]->SetTransition_(record.get());
    }
    struct Heard {
        std::string name;
        bool finished, external;
    };
    RefPtr<PresentationDocument> deck;
    std::vector<Ref<Slide>> slides;
    RefPtr<SingleSlideView> slideView, externalView;
    RefPtr<UIView> external;
    // Created with the members, so it exists by the time the constructor's body attaches the
    // listener.
    Ref<SlideTransitionPlayer> player = SlideTransitionPlayer::Create();
    std::vector<Heard> heard;
};

TEST_F(GLPlayerTest, DeviceAndExternalDisplayEachRunAGLTransitionAtOnce)
{
    KELMO_REQUIRE_GL();
    setTransition(24, 500, 1); // vortex
    RefPtr<BuiltinTransition> device = player->runTransitionFromImage(
        Picture(96, 72, 0), slides[0].get(), Picture(96, 72, 255), *slides[1], *slideView);
    // The same slides and the same player as the first run, with true marking the external
    // display. Neither run may end or replace the other.
    RefPtr<BuiltinTransition> outside = player->runTransitionFromImage(
        Picture(96, 72, 0), slides[0].get(), Picture(96, 72, 255), *slides[1], *externalView, true);
    ASSERT_TRUE(device && outside);
    auto* a = dynamic_cast<GLViewTransition*>(device.get());
    auto* b = dynamic_cast<GLViewTransition*>(outside.get());
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->glView() && b->glView());
    // Each view has a context of its own, so one finishing cannot take GL objects away from the
    // other.
    EXPECT_NE(a->glView()->context(), b->glView()->context());
    EXPECT_EQ(GLDisplay::liveContexts(), 2);
    UIView* deviceView = device->transitionView();
    harness.advance(0.3);
    // 0.3 s is 18 frames at 60 a second. More than 10 in both shows that neither display was
    // starved by the other.
    EXPECT_GT(a->glView()->framesDrawn(), 10u);
    EXPECT_GT(b->glView()->framesDrawn(), 10u);
    harness.advance(0.3);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].finished && heard[1].finished);
    // One report from each display, in whichever order they come.
    EXPECT_NE(heard[0].external, heard[1].external);
    EXPECT_FALSE(deviceView->superview()) << "the real incoming slide shows";
    EXPECT_EQ(GLDisplay::liveContexts(), 0);
    harness.advance(1);
    EXPECT_EQ(heard.size(), 2u) << "the guard finds nothing left";
}

TEST_F(GLPlayerTest, TheGuardEndsARunWhoseGLViewNeverReports)
{
    KELMO_REQUIRE_GL();
    setTransition(14, 400); // flash
    const double start = harness.now();
    RefPtr<BuiltinTransition> run = player->runTransitionFromImage(
        Picture(96, 72, 0), slides[0].get(), Picture(96, 72, 255), *slides[1], *slideView);
    auto* t = dynamic_cast<GLViewTransition*>(run.get());
    ASSERT_TRUE(t && t->glView());
    RefPtr<GLView> gl = t->glView();
    // Cuts the line between the GL view and its transition, so only the player's guard can end the
    // run.
    gl->setDelegate(nullptr); // its end reaches no one
    // The guard comes 0.5 s after the run's 0.4 s. At 0.88 s it must not have fired, and by 0.93 s
    // it must have, with the run reported as not finished.
    harness.advance(0.4 + 0.5 - 0.02);
    EXPECT_TRUE(heard.empty());
    harness.advance(0.05);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].finished);
    EXPECT_NEAR(harness.now() - start, 0.9, 0.05);
    EXPECT_FALSE(t->glView());
    // A second report changes nothing.
    t->animationStopped(true, *gl);
    t->reportStopped(true);
    harness.advance(0.5);
    EXPECT_EQ(heard.size(), 1u);
}

// ---- The ends ----

// The worst channel difference of a frame from a picture, leaving out the
// pixels the mask gives.
int Worst(const std::vector<GraphicsPixel>& frame, const std::vector<GraphicsPixel>& picture, int width,
    const std::function<bool(int, int)>& leaveOut = nullptr)
{
    // One number for the whole frame, so a single wrong pixel is enough to fail a comparison.
    int worst = 0;
    for (size_t i = 0; i < frame.size() && i < picture.size(); ++i) {
        const int x = int(i % size_t(width)), y = int(i / size_t(width));
        if (leaveOut && leaveOut(x, y))
            continue;
        const GraphicsPixel &p = frame[i], &q = picture[i];
        worst = std::max({ worst, std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue),
            std::abs(p.alpha - q.alpha) });
    }
    // A frame of another size counts as fully different. This also catches a frame that was never
    // captured, whose empty pixel list would otherwise give 0 and pass.
    return frame.size() == picture.size() ? worst : 255;
}

// The fixture's own screen would give 96 x 72 x 0.4 = 2764.8, less than one vortex tile, and the
// vortex would draw nothing. That is why the screen is changed first while the view keeps its
// size.
TEST_F(GLTransitionsTest, TheFirstFrameIsTheOutgoingSlideAndTheLastTheIncoming)
{
    KELMO_REQUIRE_GL();
    // A screen whose budget gives the vortex a grid of 10.
    UIScreen::setProfile(Screen(768, 1024, 1));
    const int w = int(W), h = int(H);
    // Made with the same arguments as the pictures in make(), so these are the exact pixels the
    // two ends must show.
    const std::vector<GraphicsPixel> from = Picture(w, h, 0)->GetCGImage().GetPixels();
    const std::vector<GraphicsPixel> to = Picture(w, h, 255)->GetCGImage().GetPixels();
    for (const ClassCase& c : kClasses) {
        for (uint32_t options : { 0u, 0x1000004u, 0x2000002u, 1u }) {
            // A glitter always has its shape from the table (without one
            // the tiles leave gaps).
            const bool glitter = c.effect == 5;
            // Leaves the glitter with its two shaped options, the vortex and the wheel with 0 and
            // 1, and every other class with 0 alone.
            if (glitter != (options >> 24 != 0) || (options == 1 && c.effect != 6 && c.effect != 8))
                continue;
            SCOPED_TRACE(std::string(c.name) + " options " + std::to_string(options));
            reports = Reports {};
            RefPtr<GLViewTransition> t = make(c.name, options, 0.5f);
            t->runTransition();
            GLView* gl = t->glView();
            // Read straight after the start without advancing the clock: the first frame is drawn
            // within runTransition().
            ASSERT_TRUE(gl && gl->glLayer().contents());
            const std::vector<GraphicsPixel> first = gl->glLayer().contents()->GetPixels();
            std::vector<GraphicsPixel> last;
            gl->setFrameListener([&](GLView& v) {
                // Keeps the first frame at time 1 only. The frame after it brings the report and
                // is not the one to compare.
                if (v.time() >= 1 && last.empty())
                    last = v.glLayer().contents()->GetPixels();
            });
            runOut(1);
            EXPECT_EQ(reports.count, 1);
            // The ripple's innermost ring fades in from its inner edge: at
            // time 0 the old slide is whole only outside radius 0.18.
            auto centre = [&](int x, int y) {
                // Maps the middle of a pixel to the -1 to 1 coordinates the ripple works in: at
                // width 96, x = 48 gives 48.5 / 96 x 2 - 1 = 0.0104.
                const double nx = (x + 0.5) / w * 2 - 1, ny = (y + 0.5) / h * 2 - 1;
                return c.effect == 3 && nx * nx + ny * ny < 0.18 * 0.18;
            };
            // The random bars' soft edges round over the same picture.
            const int tolerance = c.effect == 9 ? 2 : 1;
            EXPECT_LE(Worst(first, from, w, centre), tolerance) << "t = 0";
            EXPECT_LE(Worst(last, to, w), 1) << "the last regular frame";
            t->stop();
        }
    }
}

} // namespace
} // namespace kelmo::gl_transitions_test
