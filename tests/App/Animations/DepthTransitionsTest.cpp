// The transitions that move the slides in depth under the transition
// view's perspective, on the harness's virtual clock: each class's options
// and menu, its key-frame values at the cases worth testing (numbers
// worked out by hand from the motion each class makes), one report per run
// however it ends, hostile sizes, pictures and durations; the
// checkerboard's grid, line starts, faces and report; the clock's sweep.

#include "App/Animations/TransitionTestSupport.h"
#include "App/Classes/Animations/Jub/EffectGeometry.h"
#include "App/Classes/Animations/TransitionEffectWeakDelegate.h"
#include "App/Classes/Animations/Transitions/CheckerboardClockTransitions.h"
#include "App/Classes/Animations/Transitions/CoverRevealTransitions.h"
#include "App/Classes/Animations/Transitions/CubeTransitions.h"
#include "App/Classes/Animations/Transitions/PanGalleryTransitions.h"
#include "App/Classes/Animations/Transitions/SwitchFlipZoomTransitions.h"
#include "App/Classes/Animations/Transitions/WindowDoorsTransitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace kelmo {
namespace {

const char* const kDepthClasses[] = { "PanTransition", "PushTransition", "GalleryTransition", "ConveyorTransition",
    "CoverTransition", "UncoverTransition", "RevealTransition", "SwitchTransition", "FlipTransition", "ZoomTransition",
    "FlyThroughTransition", "WindowTransition", "DoorsTransition", "CubeTransition", "RotateTransition",
    "OrbitTransition", "BoxTransition", "CheckerboardTransition", "ClockTransition" };

CATransform3D MatrixAt(const KeyframeTransition& t, size_t index, size_t frame)
{
    const std::vector<std::vector<CAValue>>& values = t.valuesArray();
    if (index >= values.size() || frame >= values[index].size() || !values[index][frame].As<CATransform3D>()) {
        ADD_FAILURE() << "no matrix at " << index << "," << frame;
        return {};
    }
    return *values[index][frame].As<CATransform3D>();
}

double NumberAt(const KeyframeTransition& t, size_t index, size_t frame)
{
    const std::vector<std::vector<CAValue>>& values = t.valuesArray();
    if (index >= values.size() || frame >= values[index].size() || !values[index][frame].As<double>()) {
        ADD_FAILURE() << "no number at " << index << "," << frame;
        return std::nan("");
    }
    return *values[index][frame].As<double>();
}

// Where the matrix puts a point of the layer (its centre at the origin).
std::array<double, 3> Apply(const CATransform3D& m, double x, double y, double z = 0)
{
    const double w = x * m.m14 + y * m.m24 + z * m.m34 + m.m44;
    return { (x * m.m11 + y * m.m21 + z * m.m31 + m.m41) / w, (x * m.m12 + y * m.m22 + z * m.m32 + m.m42) / w,
        (x * m.m13 + y * m.m23 + z * m.m33 + m.m43) / w };
}

void ExpectMatrixNear(const CATransform3D& a, const CATransform3D& b, double tolerance)
{
    const double* pa = &a.m11;
    const double* pb = &b.m11;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(pa[i], pb[i], tolerance) << "element " << i;
}

class DepthTest : public TransitionTest {
protected:
    DepthTest(double w = 1024, double h = 768) : TransitionTest(w, h) { }
    // A started transition of the class; its key frames are set.
    RefPtr<BuiltinTransition> started(const std::string& name, uint32_t options)
    {
        RefPtr<BuiltinTransition> t = make(name, options, 1);
        EXPECT_TRUE(t) << name;
        if (t)
            t->runTransition();
        return t;
    }
    static KeyframeTransition& keyframes(BuiltinTransition& t) { return dynamic_cast<KeyframeTransition&>(t); }
};

class PortraitDepthTest : public DepthTest {
protected:
    PortraitDepthTest() : DepthTest(768, 1024) { }
};

// ---- Options and menus ----

TEST(DepthTransitionTable, OptionsMenusAndKeyPaths)
{
    struct Case {
        const char* name;
        uint32_t allowed, required;
        size_t menu;
        std::pair<uint32_t, std::string> first;
    } cases[] = {
        { "PanTransition", 0xF, 0x100, 4, { 8, "!From Bottom!" } },
        { "PushTransition", 0xF, 0, 4, { 8, "!From Bottom!" } },
        { "GalleryTransition", 0x5, 0x600, 2, { 4, "!From Right!" } },
        { "ConveyorTransition", 0x5, 0, 2, { 4, "!From Right!" } },
        { "CoverTransition", 0xF, 0x240, 8, { 4, "!From Right!" } },
        { "UncoverTransition", 0xF, 0x280, 8, { 4, "!From Right!" } },
        { "RevealTransition", 0x205, 0, 4, { 4, "!Smoothly From Right!" } },
        { "SwitchTransition", 0x5, 0x200, 2, { 4, "!Right!" } },
        { "FlipTransition", 0x5, 0x200, 2, { 4, "!Right!" } },
        { "ZoomTransition", 0xC0, 0x200, 2, { 0x40, "!In!" } },
        { "FlyThroughTransition", 0x1C0, 0, 4, { 0x40, "!In!" } },
        { "WindowTransition", 0x30, 0x100, 2, { 0x20, "!Vertical!" } },
        { "DoorsTransition", 0x30, 0x200, 2, { 0x20, "!Vertical!" } },
        { "CubeTransition", 0xF, 0x280, 4, { 4, "!From Right!" } },
        { "RotateTransition", 0xF, 0x80, 4, { 4, "!From Right!" } },
        { "OrbitTransition", 0xF, 0x40, 4, { 4, "!From Right!" } },
        { "BoxTransition", 0xF, 0x240, 4, { 4, "!From Right!" } },
        { "CheckerboardTransition", 0x3, 0x200, 2, { 1, "!From Left!" } },
        { "ClockTransition", 0, 0, 0, {} },
    };
    auto menuOf = [](const std::string& name) -> TransitionOptionsMenu {
        if (name == "PanTransition" || name == "PushTransition")
            return PanTransition::optionsArray();
        if (name == "GalleryTransition" || name == "ConveyorTransition")
            return GalleryTransition::optionsArray();
        if (name == "CoverTransition" || name == "UncoverTransition")
            return CoverTransition::optionsArray();
        if (name == "RevealTransition")
            return RevealTransition::optionsArray();
        if (name == "SwitchTransition")
            return SwitchTransition::optionsArray();
        if (name == "FlipTransition")
            return FlipTransition::optionsArray();
        if (name == "ZoomTransition")
            return ZoomTransition::optionsArray();
        if (name == "FlyThroughTransition")
            return FlyThroughTransition::optionsArray();
        if (name == "WindowTransition" || name == "DoorsTransition")
            return WindowTransition::optionsArray();
        if (name == "CheckerboardTransition")
            return CheckerboardTransition::optionsArray();
        if (name == "ClockTransition")
            return ClockTransition::optionsArray();
        return CubeTransition::optionsArray();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<BuiltinTransition> t
            = BuiltinTransition::transitionWithClassName(c.name, nullptr, nullptr, nullptr, nullptr, 0, 0, 1, 1);
        ASSERT_TRUE(t);
        EXPECT_STREQ(t->className(), c.name);
        EXPECT_EQ(t->allowedOptions(), c.allowed);
        EXPECT_EQ(t->requiredOptions(), c.required);
        t->setOptions(0xFFFFFFFF);
        EXPECT_EQ(t->effectiveOptions(), c.allowed | c.required);
        const TransitionOptionsMenu menu = menuOf(c.name);
        ASSERT_EQ(menu.size(), c.menu);
        if (!menu.empty()) {
            EXPECT_EQ(menu.front(), c.first);
        }
    }
    EXPECT_EQ(FlyThroughTransition::optionsArray()[3], (std::pair<uint32_t, std::string>(0x180, "!Out with Bounce!")));
    EXPECT_EQ(CoverTransition::optionsArray()[7], (std::pair<uint32_t, std::string>(9, "!From Bottom-Left!")));
    EXPECT_EQ(
        RevealTransition::optionsArray()[3], (std::pair<uint32_t, std::string>(0x201, "!Through Black From Left!")));
    EXPECT_EQ(CubeTransition::optionsArray()[3], (std::pair<uint32_t, std::string>(2, "!From Top!")));
}

// ---- Push, pan, gallery and conveyor ----

TEST_F(DepthTest, PushAndPanOffsets)
{
    struct Case {
        const char* name;
        uint32_t options;
        double in[4][2]; // the incoming slide's offset at each key frame
        double outEnd[2];
    } cases[] = {
        // The pan from the left: -1024, +25.6, -25.6, 0.
        { "PanTransition", 1, { { -1024, 0 }, { 25.6, 0 }, { -25.6, 0 }, { 0, 0 } }, { 1024, 0 } },
        { "PanTransition", 4, { { 1024, 0 }, { -25.6, 0 }, { 25.6, 0 }, { 0, 0 } }, { -1024, 0 } },
        // No direction: vertical with sign +1, as from the top.
        { "PanTransition", 0, { { 0, -768 }, { 0, 19.2 }, { 0, -19.2 }, { 0, 0 } }, { 0, 768 } },
        // From the bottom: the incoming slide starts one height below.
        { "PushTransition", 8, { { 0, 768 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, { 0, -768 } },
        { "PushTransition", 1, { { -1024, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, { 1024, 0 } },
        { "PushTransition", 2, { { 0, -768 }, { 0, 0 }, { 0, 0 }, { 0, 0 } }, { 0, 768 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.options));
        RefPtr<BuiltinTransition> t = started(c.name, c.options);
        KeyframeTransition& k = keyframes(*t);
        ASSERT_EQ(k.valuesArray().size(), 2u);
        for (size_t f = 0; f < 4; ++f) {
            const CATransform3D m = MatrixAt(k, 1, f);
            EXPECT_NEAR(m.m41, c.in[f][0], 1e-9) << f;
            EXPECT_NEAR(m.m42, c.in[f][1], 1e-9) << f;
            EXPECT_EQ(m.m43, 0);
            // Outgoing and incoming keep one slide apart.
            const CATransform3D o = MatrixAt(k, 0, f);
            EXPECT_NEAR(o.m41 - m.m41, c.outEnd[0], 1e-9);
            EXPECT_NEAR(o.m42 - m.m42, c.outEnd[1], 1e-9);
        }
        ASSERT_TRUE(k.keyTimesArray());
        EXPECT_EQ((*k.keyTimesArray())[1], (std::vector<double> { 0, 0.8, 0.9, 1 }));
        // The model keeps the end: outgoing displaced, incoming in place.
        EXPECT_NEAR(t->firstView()->layer().transform().m41, c.outEnd[0], 1e-9);
        ExpectMatrixNear(t->secondView()->layer().transform(), CATransform3D(), 1e-9);
        // A push holds still for the last fifth; presented half way there.
        const double start = CACurrentMediaTime();
        const CAValue at = t->secondView()->layer().presentationValueForKeyPath("transform", start + 0.4);
        ASSERT_TRUE(at.As<CATransform3D>());
        EXPECT_NEAR(at.As<CATransform3D>()->m41, c.in[0][0] + (c.in[1][0] - c.in[0][0]) * 0.5, 1e-6);
        EXPECT_NEAR(at.As<CATransform3D>()->m42, c.in[0][1] + (c.in[1][1] - c.in[0][1]) * 0.5, 1e-6);
        t->stop();
    }
}

TEST_F(DepthTest, GalleryAndConveyor)
{
    for (uint32_t options : { 4u, 1u }) {
        SCOPED_TRACE(options);
        const double u = options == 1 ? -1 : 1;
        const double s = double(float(1024 * 1.1)) * u;
        RefPtr<BuiltinTransition> t = started("GalleryTransition", options);
        auto& gallery = static_cast<GalleryTransition&>(*t);
        ASSERT_EQ(gallery.valuesArray().size(), 4u);
        // The incoming slide starts 1.1 widths aside and ends in place;
        // the outgoing ends one spacing the other way.
        EXPECT_NEAR(MatrixAt(gallery, 1, 0).m41, s, 1e-9);
        ExpectMatrixNear(MatrixAt(gallery, 1, 3), CATransform3D(), 1e-9);
        EXPECT_NEAR(MatrixAt(gallery, 0, 3).m41, -s, 1e-9);
        // Turned away by 0.5 at the first third: the slide's right edge
        // (half a width from its centre) seen nearer or farther.
        const CATransform3D k1 = MatrixAt(gallery, 0, 1);
        EXPECT_NEAR(std::atan2(k1.m13, k1.m11), 0.5 * u, 1e-9);
        // Reflections: upside down, 1.02 heights lower, above the slides.
        ASSERT_TRUE(gallery.firstMirror() && gallery.secondMirror());
        const CATransform3D e0 = MatrixAt(gallery, 2, 0);
        EXPECT_EQ(e0.m22, -1);
        EXPECT_NEAR(e0.m42, 1.02 * 768, 1e-9);
        const CATransform3D l3 = MatrixAt(gallery, 3, 3);
        EXPECT_NEAR(l3.m42, 1.02 * 768, 1e-9);
        EXPECT_NEAR(l3.m41, 0, 1e-9);
        const std::vector<UIView*> order = view->subviews();
        ASSERT_EQ(order.size(), 4u);
        EXPECT_EQ(order[2], gallery.firstMirror());
        EXPECT_EQ(gallery.viewForIndex(2), gallery.firstMirror());
        EXPECT_EQ(gallery.viewForIndex(4), nullptr);
        EXPECT_FALSE(gallery.keyTimesArray());
        ASSERT_TRUE(view->backgroundColor());
        EXPECT_EQ(view->backgroundColor()->green, 0);
        t->stop();
        EXPECT_TRUE(view->subviews().empty());
        // The reflections keep their value after the run.
        EXPECT_TRUE(gallery.firstMirror());
    }
    RefPtr<BuiltinTransition> conveyor = started("ConveyorTransition", 0xFFFF);
    auto& c = static_cast<GalleryTransition&>(*conveyor);
    EXPECT_EQ(c.valuesArray().size(), 2u);
    EXPECT_FALSE(c.firstMirror());
    EXPECT_EQ(view->subviews().size(), 2u);
    EXPECT_NEAR(view->backgroundColor()->green, 0.008, 1e-9);
    conveyor->stop();
}

// ---- Cover, uncover and reveal ----

TEST_F(DepthTest, CoverUncoverAndReveal)
{
    // The far pose's shift in the tipped slide's own coordinates: undo the
    // tip (T), then read the translation.
    const double h2 = 384;
    const Matrix3D tipped = Matrix3D().translateY(h2).rotateX(0.3).translateY(-h2).translate(0, -10, -10);
    struct Case {
        const char* name;
        uint32_t options;
        double far[3]; // F = T.translate(far)
        double fade[3];
    } cases[] = {
        { "CoverTransition", 6, { 200, -50, 400 }, { 1, 1, 1 } },
        { "CoverTransition", 1, { -200, 150, 400 }, { 1, 1, 1 } },
        { "CoverTransition", 0, { 0, 150, 400 }, { 1, 1, 1 } },
        { "UncoverTransition", 8, { 0, -50, 400 }, { 1, 0.8, 0.5 } },
        { "UncoverTransition", 1, { 200, 150, 400 }, { 1, 0.8, 0.5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.options));
        RefPtr<BuiltinTransition> t = started(c.name, c.options);
        KeyframeTransition& k = keyframes(*t);
        const bool cover = std::string(c.name) == "CoverTransition";
        // The moving slide: F, T, I (cover, incoming) or I, T, F (uncover, outgoing).
        const size_t moving = cover ? 1 : 0, behind = cover ? 0 : 1;
        const CATransform3D far = MatrixAt(k, moving, cover ? 0 : 2);
        ExpectMatrixNear(far, tipped.translate(c.far[0], c.far[1], c.far[2]), 1e-9);
        ExpectMatrixNear(MatrixAt(k, moving, 1), tipped, 1e-12);
        ExpectMatrixNear(MatrixAt(k, moving, cover ? 2 : 0), CATransform3D(), 0);
        // The other stays one point behind, tips and comes back.
        EXPECT_NEAR(MatrixAt(k, behind, 0).m43, -1, 1e-12);
        ExpectMatrixNear(MatrixAt(k, behind, 2), CATransform3D::Translation(0, 0, -1), 1e-9);
        for (size_t f = 0; f < 3; ++f) {
            EXPECT_DOUBLE_EQ(NumberAt(k, 2, f), c.fade[f]);
            EXPECT_DOUBLE_EQ(NumberAt(k, 3, f), 1);
        }
        EXPECT_EQ(keyframes(*t).viewForIndex(2), t->firstView());
        EXPECT_EQ(keyframes(*t).viewForIndex(3), t->secondView());
        EXPECT_EQ(view->backgroundColor()->green, 0);
        // The uncover leaves the outgoing at half opacity in the far pose.
        EXPECT_DOUBLE_EQ(t->firstView()->layer().opacity(), c.fade[2]);
        t->stop();
    }
    for (uint32_t options : { 4u, 0u, 1u, 0x201u }) {
        SCOPED_TRACE(options);
        const double w = (options & 1) ? 1 : -1;
        RefPtr<BuiltinTransition> t = started("RevealTransition", options);
        KeyframeTransition& k = keyframes(*t);
        const double out[4][3] = { { 0, 0, 0 }, { 20 * w, 0, 30 }, { 20 * w, 0, 30 }, { 40 * w, 0, 0 } };
        const double in[4][3] = { { -40 * w, 0, 0 }, { -20 * w, 0, 30 }, { -20 * w, 0, 30 }, { 0, 0, 0 } };
        for (size_t f = 0; f < 4; ++f) {
            ExpectMatrixNear(MatrixAt(k, 0, f), CATransform3D::Translation(out[f][0], out[f][1], out[f][2]), 1e-12);
            ExpectMatrixNear(MatrixAt(k, 1, f), CATransform3D::Translation(in[f][0], in[f][1], in[f][2]), 1e-12);
            EXPECT_EQ(NumberAt(k, 2, f), f == 0 ? 1 : 0);
            EXPECT_EQ(NumberAt(k, 3, f), f == 3 ? 1 : 0);
        }
        // Through black only when asked.
        EXPECT_EQ(view->backgroundColor()->green == 0, bool(options & kOptionThroughBlack));
        EXPECT_EQ(t->firstView()->layer().opacity(), 0);
        t->stop();
    }
}

// ---- Switch, flip, zoom and fly-through ----

TEST_F(DepthTest, SwitchAndFlip)
{
    for (uint32_t options : { 0u, 1u, 4u }) {
        SCOPED_TRACE(options);
        RefPtr<BuiltinTransition> t = started("SwitchTransition", options);
        KeyframeTransition& k = keyframes(*t);
        ASSERT_EQ(k.valuesArray()[0].size(), 6u);
        EXPECT_FALSE(k.keyTimesArray());
        // The first swing: down 50, back 100, turned by -0.3 about z and -1 about x.
        const CATransform3D p1 = MatrixAt(k, 0, 1);
        EXPECT_NEAR(p1.m41, 0, 1e-9);
        EXPECT_NEAR(p1.m42, -50, 1e-9);
        EXPECT_NEAR(p1.m43, -100, 1e-9);
        // The incoming slide's second swing goes 250 further down its own
        // turned y axis and comes back by the fourth.
        const std::array<double, 3> q2 = Apply(MatrixAt(k, 1, 2), 0, 0), q4 = Apply(MatrixAt(k, 1, 4), 0, 0),
                                    q1 = Apply(MatrixAt(k, 1, 1), 0, 0);
        EXPECT_NEAR(std::hypot(q2[0] - q1[0], q2[1] - q1[1], q2[2] - q1[2]), std::hypot(10, 250, 20), 1e-6);
        EXPECT_NEAR(std::hypot(q4[0] - q1[0], q4[1] - q1[1], q4[2] - q1[2]), 10, 1e-4);
        ExpectMatrixNear(MatrixAt(k, 0, 5), CATransform3D::Translation(0, 0, -1), 1e-12);
        ExpectMatrixNear(MatrixAt(k, 1, 5), CATransform3D(), 0);
        // The same values whatever the side asked.
        static CATransform3D first;
        if (options == 0)
            first = MatrixAt(k, 1, 2);
        ExpectMatrixNear(MatrixAt(k, 1, 2), first, 0);
        t->stop();
    }
    for (uint32_t options : { 0u, 1u, 4u }) {
        SCOPED_TRACE(options);
        const double s = options == 4 ? 1 : -1;
        RefPtr<BuiltinTransition> t = started("FlipTransition", options);
        KeyframeTransition& k = keyframes(*t);
        EXPECT_FALSE(t->firstView()->layer().isDoubleSided());
        EXPECT_TRUE(t->secondView()->layer().isDoubleSided());
        EXPECT_NEAR(MatrixAt(k, 0, 0).m43, 1, 1e-12);
        // The incoming starts turned over (y flipped) at z = -1.
        const CATransform3D q0 = MatrixAt(k, 1, 0);
        EXPECT_NEAR(q0.m22, -1, 1e-6);
        EXPECT_NEAR(q0.m43, -1, 1e-12);
        // Leaning about a vertical axis one width aside: that axis's line
        // (x = s w in the slide) does not move.
        const std::array<double, 3> axis = Apply(MatrixAt(k, 0, 1), s * 1024, 0);
        EXPECT_NEAR(axis[0], s * 1024, 1e-6);
        EXPECT_NEAR(axis[2], 1, 1e-6);
        // The ends: outgoing turned by pi at z = 1, incoming upright at -1.
        const CATransform3D p4 = MatrixAt(k, 0, 4), q4 = MatrixAt(k, 1, 4);
        EXPECT_NEAR(p4.m22, -1, 1e-6);
        EXPECT_NEAR(p4.m43, 1, 1e-12);
        EXPECT_NEAR(q4.m22, 1, 1e-6);
        EXPECT_NEAR(q4.m43, -1, 1e-12);
        t->stop();
    }
}

TEST_F(DepthTest, ZoomAndFlyThrough)
{
    struct Case {
        const char* name;
        uint32_t options;
        double outZ;
        double inZ[4];
        bool black;
    } cases[] = {
        { "ZoomTransition", 0x40, -500, { 500, 0, 0, 0 }, true },
        { "ZoomTransition", 0, -500, { 500, 0, 0, 0 }, true },
        { "ZoomTransition", 0x80, 500, { -500, 0, 0, 0 }, true },
        // The zoom never bounces.
        { "ZoomTransition", 0x180, 500, { -500, 0, 0, 0 }, true },
        { "FlyThroughTransition", 0x140, -500, { 500, -20, 20, 0 }, false },
        { "FlyThroughTransition", 0x180, 500, { -500, 20, -20, 0 }, false },
        { "FlyThroughTransition", 0x80, 500, { -500, 0, 0, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.options));
        RefPtr<BuiltinTransition> t = started(c.name, c.options);
        KeyframeTransition& k = keyframes(*t);
        ASSERT_EQ(k.valuesArray().size(), 4u);
        for (size_t f = 0; f < 4; ++f) {
            EXPECT_EQ(MatrixAt(k, 0, f).m43, f == 0 ? 0 : c.outZ);
            EXPECT_NEAR(MatrixAt(k, 1, f).m43, c.inZ[f], 1e-12);
            EXPECT_EQ(NumberAt(k, 2, f), f == 0 ? 1 : 0);
            EXPECT_EQ(NumberAt(k, 3, f), f == 0 ? 0 : 1);
        }
        ASSERT_TRUE(k.keyTimesArray());
        EXPECT_EQ(k.keyTimesArray()->size(), 4u);
        EXPECT_EQ(keyframes(*t).viewForIndex(2), t->firstView());
        EXPECT_EQ(view->backgroundColor()->green == 0, c.black);
        EXPECT_EQ(t->firstView()->layer().transform().m43, c.outZ);
        EXPECT_EQ(t->firstView()->layer().opacity(), 0);
        // A slide at the eye plane (z = +500) draws as the layer engine
        // decides, with no division by zero.
        harness.advance(0.8);
        RefPtr<GraphicsContext> frame = harness.render(1);
        ASSERT_TRUE(frame);
        t->stop();
    }
}

// ---- Window and doors ----

TEST_F(DepthTest, WindowAndDoors)
{
    struct Case {
        const char* name;
        uint32_t options;
        bool vertical;
        double bounce;
    } cases[] = {
        { "WindowTransition", 0x20, true, 45 },
        { "WindowTransition", 0x10, false, 45 },
        { "WindowTransition", 0, false, 45 },
        { "DoorsTransition", 0x20 | kOptionBounce, true, 0 },
        { "DoorsTransition", 0x10, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.options));
        RefPtr<BuiltinTransition> t = started(c.name, c.options);
        auto& window = static_cast<WindowTransition&>(*t);
        const double half = c.vertical ? 512 : 384;
        ASSERT_TRUE(window.leftView() && window.rightView());
        // Before its transform: the first pane over its half.
        const GraphicsRect left = window.leftView()->bounds();
        EXPECT_EQ(left, (GraphicsRect { 0, 0, c.vertical ? half : 1024, c.vertical ? 768 : half }));
        EXPECT_EQ(window.leftView()->center(), (GraphicsPoint { left.width / 2, left.height / 2 }));
        EXPECT_EQ(window.rightView()->center(), (GraphicsPoint { left.width / 2, left.height / 2 }));
        EXPECT_EQ(window.rightView()->bounds().width, left.width);
        EXPECT_EQ(window.rightView()->bounds().height, left.height);
        EXPECT_FALSE(t->firstView()->superview());
        ASSERT_EQ(window.valuesArray().size(), 6u);
        // The panes move out by their own size and 300 nearer.
        const CATransform3D l1 = MatrixAt(window, 0, 1), n0 = MatrixAt(window, 1, 0), n1 = MatrixAt(window, 1, 1);
        EXPECT_EQ(l1.m41, c.vertical ? -half : 0);
        EXPECT_EQ(l1.m42, c.vertical ? 0 : -half);
        EXPECT_EQ(l1.m43, 300);
        EXPECT_EQ(n0.m41, c.vertical ? half : 0);
        EXPECT_EQ(n0.m42, c.vertical ? 0 : half);
        EXPECT_EQ(n1.m41, c.vertical ? 2 * half : 0);
        EXPECT_EQ(n1.m43, 300);
        const double z[4] = { -300, c.bounce / 2, -c.bounce / 2, 0 };
        for (size_t f = 0; f < 4; ++f) {
            EXPECT_NEAR(MatrixAt(window, 2, f).m43, z[f], 1e-12) << f;
            EXPECT_EQ(NumberAt(window, 3, f), f == 0 ? 1 : 0);
            EXPECT_EQ(NumberAt(window, 5, f), f == 0 ? 0 : 1);
        }
        EXPECT_EQ(window.viewForIndex(4), window.rightView());
        EXPECT_EQ(window.viewForIndex(5), t->secondView());
        EXPECT_EQ(view->backgroundColor()->green == 0, std::string(c.name) == "DoorsTransition");
        t->stop();
        EXPECT_TRUE(view->subviews().empty());
        EXPECT_TRUE(window.leftView());
    }
}

TEST_F(DepthTest, WindowPanesAreEqualHalvesForAPictureOfAnotherSize)
{
    // A slide picture of 512 x 384 points at scale 2: each pane shows its
    // half of it stretched over half the view, both of one size.
    for (uint32_t options : { 0x20u, 0x10u }) {
        SCOPED_TRACE(options);
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(1024, 768);
        context->SetFillColor(kRed);
        context->FillRect({ 0, 0, 512, 768 });
        context->SetFillColor(GraphicsColor { 0, 1, 0, 1 });
        context->FillRect({ 512, 0, 512, 768 });
        Ref<UIImage> small = UIImage::Create(context->CreateImageSnapshot().releaseNonNull(), 2);
        RefPtr<BuiltinTransition> t = make("WindowTransition", options, 1, small);
        t->runTransition();
        auto& window = static_cast<WindowTransition&>(*t);
        EXPECT_EQ(window.rightView()->bounds().width, window.leftView()->bounds().width);
        EXPECT_EQ(window.rightView()->bounds().height, window.leftView()->bounds().height);
        ASSERT_TRUE(window.rightView()->image());
        EXPECT_EQ(window.rightView()->image()->GetSize(),
            (options == 0x20 ? GraphicsSize { 256, 384 } : GraphicsSize { 512, 192 }));
        // At the start the outgoing slide shows whole: red left, green right.
        below->removeFromSuperview();
        const GraphicsPixel l = pixel(200, 300), r = pixel(800, 500);
        EXPECT_EQ(l.red, 255);
        EXPECT_EQ(r.green, 255);
        t->stop();
        harness.window().insertSubview(*below, 0);
    }
}

// ---- Cubes ----

TEST_F(DepthTest, CubeKeyFrames)
{
    struct Case {
        const char* name;
        uint32_t options;
        bool aboutY;
        int dir;
        double size;
    } cases[] = {
        { "CubeTransition", 0, false, -1, 768 },
        { "RotateTransition", 2, false, -1, 768 },
        { "CubeTransition", 8, false, 1, 768 },
        { "CubeTransition", 1, true, 1, 1024 },
        { "CubeTransition", 4, true, -1, 1024 },
        { "CubeTransition", 5, true, 1, 1024 },
        { "CubeTransition", 6, true, -1, 1024 },
        { "OrbitTransition", 0, false, 1, 768 * 1.1 },
        { "BoxTransition", 1, true, -1, 1024 * 1.1 },
        { "BoxTransition", 4, true, 1, 1024 * 1.1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.options));
        RefPtr<BuiltinTransition> t = started(c.name, c.options);
        KeyframeTransition& k = keyframes(*t);
        ASSERT_EQ(k.valuesArray().size(), 2u);
        ASSERT_EQ(k.valuesArray()[0].size(), 11u);
        const bool inward = c.size > 1024 || (c.size > 768 && !c.aboutY);
        const double r = double(float(c.size)) / 2;
        // The first frames: the outgoing at rest, the incoming the next face.
        ExpectMatrixNear(MatrixAt(k, 0, 0), CATransform3D(), 1e-12);
        // The last: the incoming in place (the identity within 1e-5), the
        // outgoing turned a quarter by dir about the axis.
        ExpectMatrixNear(MatrixAt(k, 1, 10), CATransform3D(), 1e-5);
        const CATransform3D a10 = MatrixAt(k, 0, 10);
        if (c.aboutY) {
            EXPECT_NEAR(a10.m11, 0, 1e-6);
            EXPECT_NEAR(a10.m13, -c.dir, 1e-6);
            EXPECT_NEAR(a10.m22, 1, 1e-12);
        } else {
            EXPECT_NEAR(a10.m22, 0, 1e-6);
            EXPECT_NEAR(a10.m23, c.dir, 1e-6);
            EXPECT_NEAR(a10.m11, 1, 1e-12);
        }
        // The outgoing face's centre stays on the box: distance r from the
        // axis (at depth c) in every frame; half way the box has receded by
        // r, so that distance is from an axis r further back.
        const double axisZ = inward ? r : -r;
        for (size_t f = 0; f <= 10; ++f) {
            const std::array<double, 3> p = Apply(MatrixAt(k, 0, f), 0, 0);
            const double q = (double(f) - 5) * (double(f) - 5) * (r / 25) - r;
            const double across = c.aboutY ? p[0] : p[1];
            const double d = std::hypot(across, p[2] - axisZ - q);
            EXPECT_NEAR(d, r, 1e-2) << f;
        }
        EXPECT_EQ(view->backgroundColor()->green == 0,
            std::string(c.name) == "CubeTransition" || std::string(c.name) == "BoxTransition");
        t->stop();
    }
}

// ---- Every class: one report per run ----

TEST_F(DepthTest, EveryClassReportsOnceHoweverItEnds)
{
    for (const char* name : kDepthClasses) {
        SCOPED_TRACE(name);
        // The normal end: the report with finished YES, the views gone.
        recorder = {};
        RefPtr<BuiltinTransition> t = make(name, 0xF, 0.5f);
        t->runTransition();
        harness.advance(0.3);
        EXPECT_EQ(recorder.count, 0);
        // The checkerboard's last cell may start up to half the duration in.
        harness.advance(std::string(name) == "CheckerboardTransition" ? 1.0 : 0.3);
        EXPECT_EQ(recorder.count, 1);
        EXPECT_EQ(recorder.finished, std::vector<bool> { true });
        EXPECT_TRUE(view->subviews().empty());
        t->stop();
        t->stop();
        harness.advance(1);
        EXPECT_EQ(recorder.count, 1);
        // An early stop, then a second: once, finished NO.
        recorder = {};
        t = make(name, 0, 1);
        t->runTransition();
        harness.advance(0.2);
        t->stop();
        t->stop();
        harness.advance(2);
        EXPECT_EQ(recorder.count, 1);
        EXPECT_EQ(recorder.finished, std::vector<bool> { false });
        EXPECT_TRUE(view->subviews().empty());
        // Released inside its own report.
        recorder = {};
        t = make(name, 0, 0.2f);
        recorder.inside = [&t](ViewTransition& reporting) {
            reporting.stop();
            t = nullptr;
        };
        BuiltinTransition* raw = t.get();
        raw->runTransition();
        harness.advance(0.6);
        EXPECT_EQ(recorder.count, 1);
        EXPECT_FALSE(t);
        recorder.inside = nullptr;
    }
    EXPECT_EQ(TransitionEffectWeakDelegate::sharedInstance().heldCount(), 0u);
}

TEST_F(DepthTest, RunAgainAfterAnEndReportsAgain)
{
    for (const char* name : { "CubeTransition", "CheckerboardTransition", "ClockTransition", "WindowTransition" }) {
        SCOPED_TRACE(name);
        recorder = {};
        RefPtr<BuiltinTransition> t = make(name, 0, 0.2f);
        t->runTransition();
        harness.advance(0.5);
        t->runTransition();
        harness.advance(0.5);
        EXPECT_EQ(recorder.count, 2);
        t->stop();
    }
}

TEST_F(DepthTest, HostileSizesPicturesAndDurations)
{
    const double sizes[] = { 0, 3, std::numeric_limits<double>::quiet_NaN(), 1e6 };
    for (double side : sizes)
        for (const char* name : kDepthClasses) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(side));
            recorder = {};
            view->setBounds({ 0, 0, side, side });
            RefPtr<BuiltinTransition> t
                = make(name, 0xF, 0.2f, nullptr, UIImage::Create(Solid(kBlue, 40, 30)->CopyCGImage(), 3), false);
            t->runTransition();
            harness.advance(0.25);
            if (side == 1e6 && std::string(name) == "CheckerboardTransition")
                harness.advance(0.2);
            EXPECT_EQ(recorder.count, 1);
            t->stop();
            EXPECT_EQ(recorder.count, 1);
        }
    // A wide strip: more cells than a grid may have ends at once.
    view->setBounds({ 0, 0, 1e6, 10 });
    recorder = {};
    RefPtr<BuiltinTransition> strip = make("CheckerboardTransition", 0, 1);
    strip->runTransition();
    EXPECT_EQ(recorder.count, 1);
    EXPECT_TRUE(static_cast<CheckerboardTransition&>(*strip).views().empty());
    strip->stop();
    // Durations 0 and 0xFFFFFFFF ms.
    view->setBounds({ 0, 0, W, H });
    for (const char* name : kDepthClasses) {
        SCOPED_TRACE(name);
        recorder = {};
        RefPtr<BuiltinTransition> zero = make(name, 0, 0);
        zero->runTransition();
        harness.advance(1.0 / 30);
        EXPECT_EQ(recorder.count, 1);
        zero->stop();
        recorder = {};
        RefPtr<BuiltinTransition> huge = make(name, 0, float(0xFFFFFFFFu / 1000.0));
        huge->runTransition();
        harness.advance(5);
        EXPECT_EQ(recorder.count, 0);
        huge->stop();
        EXPECT_EQ(recorder.count, 1);
        EXPECT_EQ(recorder.finished, std::vector<bool> { false });
    }
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The heap bytes in use (the sanitizer's count; 0 without it).
size_t LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

TEST_F(DepthTest, PicturesOfSixteenThousandPoints)
{
    // Of 16,000 x 16,000 pixels, a picture is refused where it would be
    // made (a transition then has none, as the hostile test's missing
    // pictures).
    EXPECT_FALSE(GraphicsContext::CreateImage(16000, 16000));
    // Of 16,000 x 16,000 points (4,000 pixels a side at a quarter scale):
    // every class draws them stretched to the view (they show in its frames,
    // red going, green coming, over the blue slide view below), reports once
    // at its end, and holds at most a copy of each picture's pixels beyond
    // them (the checkerboard's cells and the window's panes are cut from
    // them).
    const int side = 4000;
    const auto picture = [&](GraphicsColor colour) {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(side, side);
        context->SetFillColor(colour);
        context->FillRect({ 0, 0, double(side), double(side) });
        return UIImage::Create(context->CreateImageSnapshot().releaseNonNull(), double(side) / 16000);
    };
    Ref<UIImage> from = picture(kRed), to = picture(GraphicsColor { 0, 1, 0, 1 });
    ASSERT_EQ(from->GetSize(), (GraphicsSize { 16000, 16000 }));
    const size_t pictureBytes = size_t(side) * side * 4;
    // The checkerboard's and clock's view-animation blocks shown as they run.
    CALayer::setShowsAnimations(true);
    for (const char* name : kDepthClasses) {
        SCOPED_TRACE(name);
        recorder = {};
        const size_t before = LiveHeapBytes();
        size_t peak = before;
        bool redShown = false, greenShown = false;
        // From the left (the cover's incoming slide then leaves the outgoing
        // one in sight).
        RefPtr<BuiltinTransition> t = make(name, 1, 0.4f, from, to);
        t->runTransition();
        for (int step = 0; step < 5; ++step) {
            harness.advance(step ? 0.09 : 0);
            RefPtr<GraphicsContext> frame = harness.render(1);
            ASSERT_TRUE(frame);
            peak = std::max(peak, LiveHeapBytes());
            for (int y = 8; y < int(H); y += 32) {
                for (int x = 8; x < int(W); x += 32) {
                    const GraphicsPixel p = frame->GetPixel(x, y);
                    redShown = redShown || (p.red > 100 && p.green < 50 && p.blue < 50);
                    greenShown = greenShown || (p.green > 100 && p.red < 50 && p.blue < 50);
                }
            }
        }
        // The cover's incoming slide starts in front of the outgoing one,
        // five times magnified, hiding it.
        EXPECT_TRUE(redShown || std::string(name) == "CoverTransition");
        EXPECT_TRUE(greenShown);
        harness.advance(std::string(name) == "CheckerboardTransition" ? 0.5 : 0.1);
        EXPECT_EQ(recorder.count, 1);
        EXPECT_EQ(recorder.finished, std::vector<bool> { true });
        EXPECT_TRUE(view->subviews().empty());
        EXPECT_LT(peak - before, 2 * pictureBytes + (size_t(64) << 20)) << (peak - before) / (1 << 20) << " MB";
        t = nullptr;
    }
    CALayer::setShowsAnimations(false);
}

// ---- Checkerboard ----

TEST(CheckerboardGrid, CellsOfWholePoints)
{
    struct Case {
        double w, h;
        uint32_t columns, rows, cellW, cellH;
    } cases[] = {
        { 1024, 768, 7, 5, 147, 154 },
        { 768, 1024, 5, 7, 154, 147 },
        { 600, 600, 5, 5, 120, 120 },
        { 5, 5, 5, 5, 1, 1 },
        { 1920, 1080, 9, 5, 214, 216 },
        // No grid: under 5 points, not a number, too many cells.
        { 4, 100, 0, 0, 0, 0 },
        { 100, 0, 0, 0, 0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 100, 0, 0, 0, 0 },
        { 1e6, 10, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const CheckerboardTransition::Grid g = CheckerboardTransition::grid(c.w, c.h);
        EXPECT_EQ(g.numColumns, c.columns);
        EXPECT_EQ(g.numRows, c.rows);
        EXPECT_EQ(g.cellWidth, c.cellW);
        EXPECT_EQ(g.cellHeight, c.cellH);
    }
}

TEST_F(DepthTest, CheckerboardCellsLinesAndReport)
{
    // A scripted source: the leading line's draw, then each other line's.
    std::vector<long> script = { 1073741824, 100000000, 2147483647, 536870912, 1610612736, 268435456, 805306368 };
    size_t next = 0;
    setRandomSource([&]() { return script[next++ % script.size()]; });
    for (uint32_t options : { 0u, 1u }) {
        SCOPED_TRACE(options);
        next = 0;
        recorder = {};
        RefPtr<BuiltinTransition> t = make("CheckerboardTransition", options, 2);
        t->runTransition();
        auto& board = static_cast<CheckerboardTransition&>(*t);
        EXPECT_EQ(board.numColumns(), 7u);
        EXPECT_EQ(board.numRows(), 5u);
        const bool horizontal = options & kOptionFromLeft;
        const uint32_t lines = horizontal ? 5 : 7, n = horizontal ? 7 : 5;
        EXPECT_FLOAT_EQ(board.cellDuration(), 2 * 2.0f / n);
        ASSERT_EQ(board.views().size(), 70u);
        ASSERT_EQ(board.delays().size(), 70u);
        // The leading line is RandomValue<int>(0, L - 1) of the first draw.
        const int leading = int(double(script[0]) / 2147483647.0 * (lines - 1));
        size_t draw = 1;
        for (uint32_t o = 0; o < lines; ++o) {
            const float span = 2.0f / 2;
            float start = 0;
            if (int(o) != leading)
                start = float(double(script[draw++]) / 2147483647.0 * double((2.0f - span) / 2));
            for (uint32_t i = 0; i < n; ++i) {
                const size_t cell = 2 * (o * n + i);
                const float delay = start + span * float(i) / float(n - 1);
                EXPECT_NEAR(board.delays()[cell], delay, 1e-6) << o << "," << i;
                EXPECT_EQ(board.delays()[cell + 1], board.delays()[cell]);
                // The cell's place: the last column 142 wide, the last row 152 high.
                const uint32_t c = horizontal ? i : o, r = horizontal ? o : i;
                const GraphicsRect size = board.views()[cell]->bounds();
                const GraphicsPoint centre = board.views()[cell]->center();
                EXPECT_EQ(size.width, c == 6 ? 142 : 147);
                EXPECT_EQ(size.height, r == 4 ? 152 : 154);
                EXPECT_EQ(centre.x - size.width / 2, c * 147.0);
                EXPECT_EQ(centre.y - size.height / 2, r * 154.0);
                EXPECT_FALSE(board.views()[cell]->layer().isDoubleSided());
            }
        }
        // Exactly one line starts at 0.
        int zeros = 0;
        for (uint32_t o = 0; o < lines; ++o)
            zeros += board.delays()[2 * o * n] == 0;
        EXPECT_EQ(zeros, 1);
        // One report, after the last front face (its start + cellDuration).
        float last = 0;
        for (float d : board.delays())
            last = std::max(last, d);
        harness.advance(last + board.cellDuration() - 0.05);
        EXPECT_EQ(recorder.count, 0);
        EXPECT_EQ(board.donePieces(), 34u);
        harness.advance(0.1);
        EXPECT_EQ(recorder.count, 1);
        EXPECT_EQ(recorder.finished, std::vector<bool> { true });
        EXPECT_TRUE(view->subviews().empty());
    }
    setRandomSource(nullptr);
}

TEST_F(DepthTest, CheckerboardFacesAtTheirTurn)
{
    // Shown in flight, as a window shows the blocks: each face turns as a
    // property animation of its layer.
    CALayer::setShowsAnimations(true);
    setRandomSource([]() { return 0L; });
    below->removeFromSuperview();
    RefPtr<BuiltinTransition> t = make("CheckerboardTransition", kOptionFromLeft, 1);
    t->runTransition();
    auto& board = static_cast<CheckerboardTransition&>(*t);
    // Every line starts at 0 here; cell 0 of each line at once.
    const double start = CACurrentMediaTime(), d = board.cellDuration();
    UIImageView& front = *board.views()[0];
    UIImageView& back = *board.views()[1];
    // The front's shadow darkens from 0 to 0.9 as it turns away, the back's
    // lightens from 0.9 to 0 as it comes round; the back is hidden until it
    // faces the viewer, the front once it no longer does.
    struct Sample {
        double at;
        bool frontFacing;
        double shadow; // of the face that shows
    } samples[] = { { 0, true, 0 }, { 0.25, true, 0.225 }, { 0.75, false, 0.225 }, { 0.999, false, 0 } };
    double now = start;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        const double at = start + s.at * d;
        harness.advance(at - now);
        now = at;
        auto facing = [at](UIView& v) {
            const CATransform3D m = *v.layer().presentationValueForKeyPath("transform", at).As<CATransform3D>();
            return m.m33 > 0;
        };
        EXPECT_EQ(facing(front), s.frontFacing);
        EXPECT_EQ(facing(back), !s.frontFacing);
        // The first cell's centre: the picture under the shadow.
        const GraphicsPixel p = pixel(73, 77);
        const double shown = 255 * (1 - s.shadow);
        EXPECT_NEAR(s.frontFacing ? p.red : p.blue, shown, 6);
        EXPECT_NEAR(s.frontFacing ? p.blue : p.red, 0, 6);
    }
    // A cell of a later column has not turned yet.
    const GraphicsPixel later = pixel(1000, 70);
    EXPECT_GT(later.red, 100);
    harness.advance(d);
    const GraphicsPixel turned = pixel(73, 77);
    EXPECT_EQ(turned.blue, 255);
    EXPECT_EQ(turned.red, 0);
    t->stop();
    CALayer::setShowsAnimations(false);
    setRandomSource(nullptr);
    EXPECT_EQ(recorder.count, 1);
    EXPECT_EQ(recorder.finished, std::vector<bool> { false });
}

// ---- Clock ----

TEST_F(DepthTest, ClockSweep)
{
    const std::vector<RefPtr<GraphicsPath>> paths = ClockTransition::sweepPaths({ 512, 384 }, 1024);
    ASSERT_EQ(paths.size(), 10u);
    // Path 0: every point on the start line (no area); path 9: the disc,
    // as the 19-gon of its 20 points (the first and last at angle 0).
    const double across = 1024 * (1 + std::cos(std::numbers::pi / 19));
    const GraphicsRect b0 = paths[0]->GetBoundingBox(), b9 = paths[9]->GetBoundingBox();
    EXPECT_NEAR(b0.height, 0, 1e-3);
    EXPECT_NEAR(b0.width, 1024, 1e-3);
    EXPECT_NEAR(b9.width, across, 1e-2);
    EXPECT_NEAR(b9.height, 2 * 1024 * std::sin(std::numbers::pi * 9 / 19), 1e-2);

    below->removeFromSuperview();
    RefPtr<BuiltinTransition> t = make("ClockTransition", 0, 1);
    t->runTransition();
    auto& clock = static_cast<ClockTransition&>(*t);
    ASSERT_TRUE(clock.sweepLayer() && clock.maskShape());
    EXPECT_EQ(clock.sweepLayer()->bounds(), (GraphicsRect { 0, 0, 2048, 2048 }));
    // The mask shape's own path is the full disc.
    ASSERT_TRUE(clock.maskShape()->path());
    EXPECT_NEAR(clock.maskShape()->path()->GetBoundingBox().width, across, 1e-2);
    // The sector from 12 o'clock's right (angle 0, +x) clockwise: at each
    // fraction a point inside the swept angle shows the incoming slide,
    // one ahead of the feathered edge the outgoing.
    double now = 0;
    for (double f : { 0.25, 0.5, 0.75 }) {
        SCOPED_TRACE(f);
        harness.advance(f - now);
        now = f;
        RefPtr<GraphicsContext> frame = harness.render(1);
        const double swept = 2 * std::numbers::pi * f;
        for (double a : { swept * 0.25, swept * 0.6, swept - 0.2 }) {
            const GraphicsPixel p = frame->GetPixel(int(512 + 200 * std::cos(a)), int(384 + 200 * std::sin(a)));
            EXPECT_GT(p.blue, 200) << a;
        }
        for (double a : { swept + 0.5, swept + (2 * std::numbers::pi - swept) * 0.7 }) {
            const GraphicsPixel p = frame->GetPixel(int(512 + 200 * std::cos(a)), int(384 + 200 * std::sin(a)));
            EXPECT_GT(p.red, 200) << a;
        }
        // The sweep's turn.
        const CAValue turn = clock.sweepLayer()->presentationValueForKeyPath("transform.rotation.z");
        ASSERT_TRUE(turn.As<double>());
        EXPECT_NEAR(std::remainder(*turn.As<double>() - swept, 2 * std::numbers::pi), 0, 1e-3);
    }
    harness.advance(0.3);
    EXPECT_EQ(recorder.count, 1);
    EXPECT_EQ(recorder.finished, std::vector<bool> { true });
}

} // namespace
} // namespace kelmo
