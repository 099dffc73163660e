// Slide transitions on the harness's virtual clock: the transition table
// and each class's options, the geometry of the wipe, split and shapes,
// one report per run however a run ends, the screen's side of a run (the
// transition view, the guard, two displays at once, a tap that replaces a
// run), frames of every family against masks and opacities computed here
// from the geometry, and hostile sizes and records.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/Animations/SlideTransitionPlayer.h"
#include "App/Classes/Animations/TransitionEffectWeakDelegate.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"
#include "App/Classes/Animations/Transitions/ShapeTransition.h"
#include "App/Classes/Animations/Transitions/SplitTransition.h"
#include "App/Classes/Animations/ViewAnimationScheduler.h"
#include "App/Classes/Animations/ViewTransitionHelper.h"
#include "App/Animations/TransitionTestSupport.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Presentation/Transition.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// ---- The transition table ----

TEST(TransitionTable, ClassOfEveryNumber)
{
    // The last rows take the lookup outside its range: -1 and both ends of int32_t must give the
    // fade, just as 8, 19, 26, 40 and 46 do. An unknown number in a document therefore still
    // plays, and a table indexed straight by the number would fail here.
    struct Case {
        int32_t effect;
        const char* name;
    } cases[] = { { 0, "CutTransition" }, { 1, "CutTransition" }, { 2, "FadeTransition" }, { 3, "PushTransition" },
        { 4, "WipeTransition" }, { 5, "SplitTransition" }, { 8, "FadeTransition" }, { 9, "ShapeTransition" },
        { 10, "ShapeTransition" }, { 11, "ShapeTransition" }, { 19, "FadeTransition" }, { 26, "FadeTransition" },
        { 32, "BoxTransition" }, { 33, "ZoomTransition" }, { 40, "FadeTransition" }, { 41, "FlyThroughTransition" },
        { 46, "FadeTransition" }, { -1, "FadeTransition" }, { std::numeric_limits<int32_t>::max(), "FadeTransition" },
        { std::numeric_limits<int32_t>::min(), "FadeTransition" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Ref<Transition> t = Record(c.effect);
        EXPECT_EQ(ViewTransitionHelper::getParamsForTransition(t.get()).className, c.name);
    }
    // Every name the table gives is one the base lists.
    for (int32_t effect = 0; effect < 50; ++effect) {
        // The name is taken from the number alone, with no record, for 0 to 49. That covers
        // numbers the table above leaves out, so a misspelt name for one of them shows up here and
        // not as a transition that cannot be built.
        const std::string name = ViewTransitionHelper::classNameForEffect(effect);
        const auto& names = BuiltinTransition::classNames();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << effect;
    }
    // Count and both ends are pinned together: a name added, dropped or moved to either end of the
    // list breaks one of the three checks.
    EXPECT_EQ(BuiltinTransition::classNames().size(), 35u);
    EXPECT_EQ(BuiltinTransition::classNames().front(), "NoneTransition");
    EXPECT_EQ(BuiltinTransition::classNames().back(), "FlyThroughTransition");
}

TEST(TransitionTable, PartEdgeCases)
{
    // A silent reporter stands in for the whole loop, since one row asks for a class that is
    // listed but not built. Passing nullptr at the end takes this one out again, so later tests do
    // not inherit it.
    TransitionAndAnimationBase::setLookupReporter([](const std::string&) {});
    // The two option columns are the record's flags before and after the class has masked them.
    // "wipe downwards" has record bit 0x8, which becomes 0x2, and 0x20 is added because the record
    // is not horizontal: 0x22. The wipe allows 0xF, so 0x2 is left. "split out horizontal" turns
    // 0x40 into 0x80 and adds 0x10 for horizontal, and the split allows all of 0x90.
    struct Case {
        const char* what;
        Ref<Transition> record;
        const char* name;
        uint32_t options;
        uint32_t effective; // 0xFFFFFFFF: the class is not built
        float duration;
    } cases[] = {
        { "fade thru black, speed 2", Record(2, 0, 2, 0, true), "FadeTransition", 0x220, 0x200, 0.7f },
        { "push leftwards, horizontal", Record(3, 0x1, 1, 0, false, true), "PushTransition", 0x14, 0x4, 1 },
        { "cover up-left", Record(13, 0x3), "CoverTransition", 0x2C, 0x24C, 1 },
        { "plus", Record(10), "ShapeTransition", 0x3000020, 0x3000000, 1 },
        { "circle", Record(9), "ShapeTransition", 0x20, 0, 1 },
        { "effect 0", Record(0), "CutTransition", 0x20, 0x800, 1 },
        { "effect 1", Record(1), "CutTransition", 0x20, 0x800, 1 },
        { "effect 40", Record(40), "FadeTransition", 0x20, 0, 1 },
        { "1500 ms beats speed 3", Record(2, 0, 3, 1500), "FadeTransition", 0x20, 0, 1.5f },
        { "wipe downwards", Record(4, 0x8), "WipeTransition", 0x22, 0x2, 1 },
        { "split out horizontal", Record(5, 0x40, 1, 0, false, true), "SplitTransition", 0x90, 0x90, 1 },
        { "diamond in", Record(11, 0x20), "ShapeTransition", 0x2000060, 0x2000040, 1 },
        { "glitter hexagons", Record(22), "GlitterTransition", 0x1000020, 0xFFFFFFFF, 1 },
        { "clock", Record(18), "ClockTransition", 0x20020, 0, 1 },
        { "wheel reversed", Record(19), "FadeTransition", 0x40020, 0, 1 },
        { "wedge", Record(46), "FadeTransition", 0x60020, 0, 1 },
        { "bounce", Record(1, 0, 1, 0, false, false, true), "CutTransition", 0x120, 0x800, 1 },
        { "speed 0", Record(2, 0, 0), "FadeTransition", 0x20, 0, 0 },
        { "speed 4", Record(2, 0, 4), "FadeTransition", 0x20, 0, 0 },
        { "speed -1", Record(2, 0, -1), "FadeTransition", 0x20, 0, 0 },
        { "0xFFFFFFFF ms", Record(2, 0, 1, 0xFFFFFFFF), "FadeTransition", 0x20, 0, 4294967.5f },
        { "every direction bit", Record(4, -1, 1, 0, true, true, true), "WipeTransition", 0x80DF | 0x300, 0xF, 1 },
    };
    // Speeds 1 and 2 give 1 s and 0.7 s, and speeds 0, 4 and -1 give 0 s. Milliseconds, when
    // present, win over the speed. The longest, 0xFFFFFFFF ms, is 4294967.295 s, and a float of
    // that size moves in steps of 0.5, hence 4294967.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ViewTransitionHelper::Params params = ViewTransitionHelper::getParamsForTransition(c.record.get());
        EXPECT_EQ(params.className, c.name);
        EXPECT_EQ(params.options, c.options);
        EXPECT_FLOAT_EQ(params.duration, c.duration);
        EXPECT_EQ(params.delay, 0);
        // Each row gets a view of its own, so the perspective read below was set by this row's
        // call and not left by an earlier one.
        Ref<UIView> view = UIView::Create({ 0, 0, 100, 100 });
        RefPtr<BuiltinTransition> made
            = ViewTransitionHelper::makeTransition(c.record.get(), *view, nullptr, nullptr, nullptr);
        // Checked before the branch for classes that are not built: makeTransition gives the
        // parent its perspective, -1/500, even when it returns no transition.
        EXPECT_DOUBLE_EQ(view->layer().sublayerTransform().m34, -0.002);
        if (c.effective == 0xFFFFFFFF) {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made);
        // The effective options can also hold bits that the record never asked for. Both cut rows
        // have 0x20 in and 0x800 out: 0x20 is not allowed to a cut, and 0x800 is required by it.
        EXPECT_EQ(made->effectiveOptions(), c.effective);
        EXPECT_FLOAT_EQ(made->duration(), c.duration);
        EXPECT_EQ(made->repeatCount(), 1);
    }
    // No record at all: a cut of 0 s.
    const ViewTransitionHelper::Params none = ViewTransitionHelper::getParamsForTransition(nullptr);
    // A missing record differs from a record with effect 0. Both give the cut, but the record's
    // default speed of 1 makes it last 1 s, while no record lasts 0 s.
    EXPECT_EQ(none.className, "CutTransition");
    EXPECT_EQ(none.duration, 0);
    TransitionAndAnimationBase::setLookupReporter(nullptr);
}

TEST(TransitionTable, ClassOptionsAndMenus)
{
    struct Case {
        const char* name;
        uint32_t allowed, required;
    } cases[] = { { "FadeTransition", 0x200, 0 }, { "CutTransition", 0x200, 0x800 }, { "NoneTransition", 0, 0 },
        { "WipeTransition", 0xF, 0 }, { "SplitTransition", 0xF0, 0 }, { "ShapeTransition", 0x30000C0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built with no view, no delegate and no pictures, and a duration of 0: the option masks
        // must be readable before a transition is attached to anything.
        RefPtr<BuiltinTransition> t
            = BuiltinTransition::transitionWithClassName(c.name, nullptr, nullptr, nullptr, nullptr, 0, 0, 1, 1);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->allowedOptions(), c.allowed);
        EXPECT_EQ(t->requiredOptions(), c.required);
        // With every bit set, what comes back is the allowed mask plus the required bits. For the
        // cut that is 0x200 | 0x800 = 0xA00, and for NoneTransition it is 0.
        t->setOptions(0xFFFFFFFF);
        EXPECT_EQ(t->effectiveOptions(), c.allowed | c.required);
    }
    EXPECT_EQ(
        FadeTransition::optionsArray(), (TransitionOptionsMenu { { 0, "!Smoothly!" }, { 0x200, "!Through Black!" } }));
    EXPECT_EQ(CutTransition::optionsArray(), (TransitionOptionsMenu { { 0, "!None!" }, { 0x200, "!Through Black!" } }));
    // The menus are checked by position, so their order is part of what is kept. Entry 4 of the
    // wipe is 6, that is 0x4 (from the right) with 0x2 (from the top). Entry 7 of the shapes is
    // 0x3000000 (plus) with 0x80 (out).
    EXPECT_EQ(WipeTransition::optionsArray().size(), 8u);
    EXPECT_EQ(WipeTransition::optionsArray()[4], (std::pair<uint32_t, std::string>(6, "!From Top-Right!")));
    EXPECT_EQ(SplitTransition::optionsArray()[2], (std::pair<uint32_t, std::string>(0x60, "!Vertical In!")));
    EXPECT_EQ(ShapeTransition::optionsArray()[7], (std::pair<uint32_t, std::string>(0x3000080, "!Plus Out!")));
    // Not listed, or listed and not built: no transition.
    EXPECT_FALSE(BuiltinTransition::transitionWithClassName("Bogus", nullptr, nullptr, nullptr, nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(BuiltinTransition::transitionWithClassName(
        "GlitterTransition", nullptr, nullptr, nullptr, nullptr, 0, 0, 1, 1));
}

// ---- Geometry, as the Parts give it (the wipe's vertical sign its own) ----

TEST(TransitionGeometry, Wipe)
{
    // W and H are the view, LW and LH the mask layer. Along a moving axis the layer is the view,
    // plus a second view, plus a band of half a view: 1024 + 1024 + 512 = 2560. The gradient
    // points are fractions of the layer, so "from left" has its band from 0.4 (1024) to 0.6
    // (1536). The positions are centres: at -256 the layer spans -1536 to 1024 and its band lies
    // just left of the view, and at 1280 the band starts at the view's right edge.
    struct Case {
        const char* what;
        uint32_t options;
        double W, H, LW, LH;
        GraphicsPoint start, end, from, to;
    } cases[] = {
        { "from left", 1, 1024, 768, 2560, 768, { 0.4, 0 }, { 0.6, 0 }, { -256, 384 }, { 1280, 384 } },
        { "from right", 4, 1024, 768, 2560, 768, { 0.6, 0 }, { 0.4, 0 }, { 1280, 384 }, { -256, 384 } },
        { "from top", 2, 1024, 768, 1024, 1920, { 0, 0.4 }, { 0, 0.6 }, { 512, -192 }, { 512, 960 } },
        { "from bottom", 8, 1024, 768, 1024, 1920, { 0, 0.6 }, { 0, 0.4 }, { 512, 960 }, { 512, -192 } },
        // Each axis by its own sign, the band just beyond the far edge.
        { "from bottom-left", 9, 1024, 768, 2560, 2048, { 0.4, 0.625 }, { 0.6, 0.375 }, { -256, 1024 },
            { 1280, -256 } },
        { "from top-right", 6, 1024, 768, 2560, 2048, { 0.6, 0.375 }, { 0.4, 0.625 }, { 1280, -256 }, { -256, 1024 } },
        { "no direction", 0, 1024, 768, 1024, 768, { 0, 0 }, { 0, 0 }, { 512, 384 }, { 512, 384 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // On a diagonal both axes use half the width as the band: 768 + 768 + 512 = 2048 high. The
        // band is then 512 by 512 and runs at 45 degrees whatever the view's shape. Without a
        // direction the layer is the view itself and nothing moves.
        const WipeTransition::Geometry g = WipeTransition::geometry(c.options, c.W, c.H);
        EXPECT_DOUBLE_EQ(g.layerWidth, c.LW);
        EXPECT_DOUBLE_EQ(g.layerHeight, c.LH);
        EXPECT_NEAR(g.startPoint.x, c.start.x, 1e-9);
        EXPECT_NEAR(g.startPoint.y, c.start.y, 1e-9);
        EXPECT_NEAR(g.endPoint.x, c.end.x, 1e-9);
        EXPECT_NEAR(g.endPoint.y, c.end.y, 1e-9);
        EXPECT_NEAR(g.from.x, c.from.x, 1e-9);
        EXPECT_NEAR(g.from.y, c.from.y, 1e-9);
        EXPECT_NEAR(g.to.x, c.to.x, 1e-9);
        EXPECT_NEAR(g.to.y, c.to.y, 1e-9);
    }
}

TEST(TransitionGeometry, SplitAndShapes)
{
    // The menu's vertical-in (0x60) is no option at all: in, vertical.
    const SplitTransition::Geometry in = SplitTransition::geometry(0x60, 1024, 768);
    const SplitTransition::Geometry none = SplitTransition::geometry(0, 1024, 768);
    EXPECT_EQ(in.g1From, none.g1From);
    EXPECT_EQ(in.g2To, none.g2To);
    EXPECT_EQ(in.g1From, (GraphicsPoint { -512, 384 }));
    EXPECT_EQ(in.g1To, (GraphicsPoint { 256, 384 }));
    EXPECT_EQ(in.g2From, (GraphicsPoint { 1536, 384 }));
    EXPECT_EQ(in.g2To, (GraphicsPoint { 768, 384 }));
    // 0x90 is horizontal (0x10) with out (0x80), so the layers move up and down. They start
    // overlapped, a quarter of the height either side of the middle (192 and 576), and end with an
    // edge just on the view's border: -384 + 384 = 0 and 1152 - 384 = 768.
    const SplitTransition::Geometry out = SplitTransition::geometry(0x90, 1024, 768);
    EXPECT_EQ(out.g1From, (GraphicsPoint { 512, 192 }));
    EXPECT_EQ(out.g1To, (GraphicsPoint { 512, -384 }));
    EXPECT_EQ(out.g2From, (GraphicsPoint { 512, 576 }));
    EXPECT_EQ(out.g2To, (GraphicsPoint { 512, 1152 }));

    // The radius is half the shorter side. The end scale is 1.2 times the half diagonal over that
    // radius: 1.2 * 640 / 384 = 2, and for 1024 x 576 it is 1.2 * 587.4 / 288 = 2.448. The scaled
    // rim thus passes beyond the corners, and a wider view needs a larger scale.
    EXPECT_DOUBLE_EQ(ShapeTransition::circleRadius(1024, 768), 384);
    EXPECT_FLOAT_EQ(float(ShapeTransition::circleEndScale(1024, 768)), 2.0f);
    EXPECT_DOUBLE_EQ(ShapeTransition::circleRadius(1024, 576), 288);
    EXPECT_NEAR(ShapeTransition::circleEndScale(1024, 576), 2.448, 1e-3);
    const std::vector<ShapeTransition::Piece> box = ShapeTransition::boxPieces(1000, 750);
    // A piece is as large as the view and is given by its centre. At -500 its right edge touches
    // the view's left edge, and at 100 it covers -400 to 600, a tenth of the width past the
    // middle.
    EXPECT_EQ(box[0].from, (GraphicsPoint { -500, 375 }));
    EXPECT_NEAR(box[0].to.x, 100, 1e-9);
    // Every diamond piece starts diagonally outside, touching the view at one corner only, and
    // ends centred on it. The first, at (-500, -375), has its lower right corner at (0, 0).
    const std::vector<ShapeTransition::Piece> diamond = ShapeTransition::diamondPieces(1000, 750);
    const GraphicsPoint starts[] = { { -500, -375 }, { 1500, 1125 }, { 1500, -375 }, { -500, 1125 } };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(diamond[i].from, starts[i]) << i;
        EXPECT_EQ(diamond[i].to, (GraphicsPoint { 500, 375 })) << i;
    }
    EXPECT_NEAR(diamond[0].startPoint.x, 0.8182, 1e-4);
    EXPECT_NEAR(diamond[2].endPoint.x, 0.1464, 1e-4);
    EXPECT_NEAR(diamond[3].startPoint.y, 0.1464, 1e-4);
}

// ---- One report per run ----

TEST_F(TransitionTest, NormalEndReportsOnceAndTakesItsViewsAway)
{
    for (const char* name :
        { "FadeTransition", "CutTransition", "WipeTransition", "SplitTransition", "ShapeTransition" }) {
        SCOPED_TRACE(name);
        recorder = {};
        // One option word serves all five classes because each keeps only the bits it allows. The
        // wipe sees 0x1 and the shape sees 0x1000000, while the fade, the cut and the split see
        // none of it.
        RefPtr<BuiltinTransition> t = make(name, 0x1000001, 0.5f);
        ASSERT_TRUE(t);
        t->runTransition();
        EXPECT_TRUE(t->running());
        // The clock is at 0.4 s of 0.5 and then at 0.6, so the report has to fall between the two.
        // A report made at the start, or one that waits for stop(), fails here.
        harness.advance(0.4);
        EXPECT_EQ(recorder.count, 0);
        harness.advance(0.2);
        EXPECT_EQ(recorder.count, 1);
        EXPECT_EQ(recorder.finished, std::vector<bool> { true });
        // Nobody has called stop() yet: at its natural end the transition itself lets go of both
        // slide views and clears the parent.
        EXPECT_FALSE(t->firstView());
        EXPECT_FALSE(t->secondView());
        EXPECT_TRUE(view->subviews().empty());
        // A later stop, or a second, says nothing more.
        t->stop();
        t->stop();
        harness.advance(1);
        EXPECT_EQ(recorder.count, 1);
    }
    // The relay is one shared instance, so an entry left behind would outlive this test and upset
    // the counts that later tests read from it.
    EXPECT_EQ(TransitionEffectWeakDelegate::sharedInstance().heldCount(), 0u);
}

TEST_F(TransitionTest, EarlyStopsReportOnceWithFinishedNo)
{
    for (const char* name :
        { "FadeTransition", "CutTransition", "WipeTransition", "SplitTransition", "ShapeTransition" }) {
        // The second value is a plus moving out, which the shape builds from several masked pieces
        // where 0 gives a single circle. Both ways of building must be torn down by a stop in the
        // middle of the run.
        for (uint32_t shape : { 0u, uint32_t(kOptionShapePlus | kOptionOut) }) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(shape));
            recorder = {};
            RefPtr<BuiltinTransition> t = make(name, shape | kOptionThroughBlack, 1);
            t->runTransition();
            harness.advance(0.3);
            t->stop();
            EXPECT_EQ(recorder.count, 1);
            EXPECT_EQ(recorder.finished, std::vector<bool> { false });
            t->stop();
            // The clock now passes the 1 s at which the run would have ended by itself. An
            // animation that survived the stop would complete here and push the count to 2.
            harness.advance(2);
            EXPECT_EQ(recorder.count, 1);
            EXPECT_TRUE(view->subviews().empty());
        }
    }
    EXPECT_EQ(TransitionEffectWeakDelegate::sharedInstance().heldCount(), 0u);
}

TEST_F(TransitionTest, NoneReportsInsideItsStart)
{
    RefPtr<BuiltinTransition> t = make("NoneTransition", 0);
    // The clock is not advanced before the checks: the report comes from inside runTransition(). A
    // caller must be ready for its delegate to be called before this returns.
    t->runTransition();
    EXPECT_EQ(recorder.count, 1);
    EXPECT_EQ(recorder.finished, std::vector<bool> { true });
    // Its slide views stay until it is stopped; the stop says nothing more.
    EXPECT_TRUE(t->secondView());
    t->stop();
    EXPECT_EQ(recorder.count, 1);
    EXPECT_FALSE(t->secondView());
}

TEST_F(TransitionTest, ReleasedOrStoppedInsideItsOwnReport)
{
    for (const char* name :
        { "NoneTransition", "FadeTransition", "WipeTransition", "SplitTransition", "ShapeTransition" }) {
        SCOPED_TRACE(name);
        recorder = {};
        RefPtr<BuiltinTransition> t = make(name, 0, 0.2f);
        // The only reference goes inside the report; the transition's own
        // code still runs after it (ASan would catch a use after free).
        recorder.inside = [&t](ViewTransition& reporting) {
            // The order is the hard case on purpose: stop() re-enters the transition while it is
            // still reporting, and only then does the last reference go. A second report from that
            // stop() would show in the count below.
            reporting.stop();
            t = nullptr;
        };
        // The start is called through a plain pointer because t becomes null inside the report.
        // With NoneTransition that happens while runTransition() is still on the stack. After this
        // call raw must not be used, as the object may be gone.
        BuiltinTransition* raw = t.get();
        raw->runTransition();
        harness.advance(0.5);
        EXPECT_EQ(recorder.count, 1);
        EXPECT_FALSE(t);
    }
}

TEST_F(TransitionTest, ZeroAndHugeDurations)
{
    RefPtr<BuiltinTransition> zero = make("FadeTransition", 0, 0);
    zero->runTransition();
    // One frame at 60 Hz is enough for a run of 0 s, and it must still report once, neither
    // skipping the report nor waiting for a later frame.
    harness.advance(1.0 / 60);
    EXPECT_EQ(recorder.count, 1);
    recorder = {};
    // 0xFFFFFFFF ms is the longest time a record can hold, about 49.7 days. It must not wrap or be
    // cut to something short, so 10 s in there is still no report.
    RefPtr<BuiltinTransition> huge = make("WipeTransition", 1, float(0xFFFFFFFFu / 1000.0));
    huge->runTransition();
    harness.advance(10);
    EXPECT_EQ(recorder.count, 0);
    // A tap stops it at once.
    huge->stop();
    EXPECT_EQ(recorder.count, 1);
}

// ---- The property machinery ----

// A two-view keyframe transition on "opacity" with values set by the test.
class TwoOpacities final : public KeyframeTransition {
public:
    // The constructor is private, so an object can only be born into a counted reference.
    // Transitions may be released from inside their own report, which an object on the stack could
    // not survive.
    static Ref<TwoOpacities> make() { return adoptRef(new TwoOpacities()); }
    const char* className() const override { return "FadeTransition"; }
    uint32_t allowedOptions() const override { return 0; }
    uint32_t requiredOptions() const override { return 0; }
    // The index ties a key path to a view: entry 0 animates the outgoing slide view and entry 1
    // the incoming one. The values and key times set by the test use the same indices.
    std::vector<std::string> keyPaths() const override { return { "opacity", "opacity" }; }
    using KeyframeTransition::setKeyTimesArray;
    using KeyframeTransition::setValuesArray;
    // A view of its own in the parent, as a subclass may add.
    void flipOver() override
    {
        // The parent can be missing, since a transition may be built without a view, and then
        // there is nothing to add to. The base's own flipOver() must still be called afterwards,
        // or the keyframe transition would not do its part.
        if (m_parentView) {
            extra = UIView::Create(m_parentView->bounds());
            m_parentView->addSubview(*extra);
        }
        KeyframeTransition::flipOver();
    }
    // Held by the test class as well as by the parent, so that after the stop the view still
    // exists and can be asked whether it has left its parent.
    RefPtr<UIView> extra;

private:
    TwoOpacities() = default;
};

// Basic animations on two key paths, values set by the test.
class TwoBasics final : public BasicTransition {
public:
    static Ref<TwoBasics> make() { return adoptRef(new TwoBasics()); }
    const char* className() const override { return "FadeTransition"; }
    uint32_t allowedOptions() const override { return 0; }
    uint32_t requiredOptions() const override { return 0; }
    std::vector<std::string> keyPaths() const override { return { "opacity", "position" }; }
    // Opens the base's animation list to the test, by reference: the entries are those the running
    // transition made, not copies.
    const std::vector<Ref<CAPropertyAnimation>>& animations() const { return m_animations; }

private:
    TwoBasics() = default;
};

TEST_F(TransitionTest, KeyframesWithoutKeyTimesAreEvenlySpaced)
{
    for (bool timed : { false, true }) {
        SCOPED_TRACE(timed);
        recorder = {};
        Ref<TwoOpacities> t = TwoOpacities::make();
        t->initWithView(view.get(), &recorder, Solid(kRed, W, H), Solid(kBlue, W, H), 0, 0, 1, 1);
        // The outer index is the view and the inner one the keyframe. The outgoing view goes 1, 0,
        // 1 and the incoming 0, 1, 0, opposite curves, so mixing up the two indices would be seen
        // at once.
        t->setValuesArray({ { 1.0, 0.0, 1.0 }, { 0.0, 1.0, 0.0 } });
        if (timed)
            t->setKeyTimesArray(std::vector<std::vector<double>> { { 0, 0.8, 1 }, { 0, 0.8, 1 } });
        t->runTransition();
        ASSERT_TRUE(t->firstView());
        // Read straight after the start, on a clock that moves only when the harness advances it,
        // so this is also the time at which the run began. The presentation values are then asked
        // for at future times without moving the clock.
        const double start = CACurrentMediaTime();
        // Evenly spaced: 0 at half time, 0.5 at a quarter; timed: at 0.8.
        const CAValue quarter = t->firstView()->layer().presentationValueForKeyPath("opacity", start + 0.25);
        const CAValue half = t->firstView()->layer().presentationValueForKeyPath("opacity", start + 0.5);
        ASSERT_TRUE(quarter.As<double>() && half.As<double>());
        // With even spacing the keys lie at 0, 0.5 and 1, so a quarter of the way is halfway from
        // 1 to 0: 0.5. With the middle key at 0.8 the same moment gives 1 - 0.25 / 0.8 = 0.6875,
        // and half time gives 0.375 in place of 0.
        EXPECT_NEAR(*quarter.As<double>(), timed ? 1 - 0.25 / 0.8 : 0.5, 1e-6);
        EXPECT_NEAR(*half.As<double>(), timed ? 1 - 0.5 / 0.8 : 0, 1e-6);
        // The last value is the model's once the animation is gone.
        const CAValue model = t->secondView()->layer().valueForKeyPath("opacity");
        ASSERT_TRUE(model.As<double>());
        EXPECT_EQ(*model.As<double>(), 0);
        // Mid-run the stop keeps the incoming view until the base's stop and
        // removes every other view, the subclass's own among them.
        ASSERT_TRUE(t->extra && t->extra->superview());
        // Stopping at 0.3 s of 1 is what makes this the early path. The stop must find the extra
        // view through the parent, since the base class has no member that points to it.
        harness.advance(0.3);
        t->stop();
        EXPECT_FALSE(t->extra->superview());
        EXPECT_TRUE(view->subviews().empty());
        EXPECT_EQ(recorder.count, 1);
        EXPECT_EQ(recorder.finished, std::vector<bool> { false });
    }
}

TEST_F(TransitionTest, BasicWithoutFromValuesStillAddsAnAnimationPerKeyPath)
{
    Ref<TwoBasics> t = TwoBasics::make();
    t->initWithView(view.get(), &recorder, Solid(kRed, W, H), Solid(kBlue, W, H), 0, 0, 0.5f, 1);
    t->runTransition();
    // An assert and not an expectation: without both animations the per-view counts below mean
    // nothing. No from or to value was given, and that must not make the transition skip a key
    // path.
    ASSERT_EQ(t->animations().size(), 2u);
    for (const Ref<CAPropertyAnimation>& animation : t->animations()) {
        auto* basic = dynamic_cast<CABasicAnimation*>(animation.get());
        ASSERT_TRUE(basic);
        EXPECT_TRUE(basic->fromValue().IsNone());
        EXPECT_TRUE(basic->toValue().IsNone());
    }
    // One animation on each view: opacity on the outgoing and position on the incoming, in the
    // order of keyPaths(). Two on one view and none on the other would keep the total right and
    // still be wrong.
    EXPECT_EQ(t->firstView()->layer().animationCount(), 1u);
    EXPECT_EQ(t->secondView()->layer().animationCount(), 1u);
    // Index 0 reports through the relay, once.
    harness.advance(0.6);
    // Two animations end but one report comes. If both were wired to the relay the count would be
    // 2.
    EXPECT_EQ(recorder.count, 1);
    EXPECT_EQ(recorder.finished, std::vector<bool> { true });
}

TEST_F(TransitionTest, SplitShowsNoBackgroundsAndNeverTheIncomingView)
{
    // 0x50 is horizontal with in (0x10 | 0x40), and 0xA0 is vertical with out (0x20 | 0x80), so
    // each axis and each way is covered once.
    for (uint32_t options : { 0x50u, 0xA0u }) {
        SCOPED_TRACE(options);
        recorder = {};
        RefPtr<BuiltinTransition> t = make("SplitTransition", options, 1);
        // Both backgrounds are given, of a kind the fade does turn into views. Their absence after
        // the start is thus the split's own choice and not a lack of input.
        t->setFromBackground(RefPtr<Object>(Solid(kRed, 10, 10)));
        t->setToBackground(RefPtr<Object>(Solid(kBlue, 10, 10)));
        t->runTransition();
        EXPECT_FALSE(t->fromBackgroundView());
        EXPECT_FALSE(t->toBackgroundView());
        ASSERT_TRUE(t->secondView());
        // Two states are accepted: the incoming view is out of the tree, or in it but hidden. It
        // must still exist, which the assert above checks, and the same holds again at half time.
        EXPECT_FALSE(t->secondView()->superview() && !t->secondView()->layer().isHidden());
        harness.advance(0.5);
        EXPECT_FALSE(t->secondView()->superview() && !t->secondView()->layer().isHidden());
        t->stop();
    }
}

// ---- The screen's side: the player ----

class PlayerTest : public TransitionTest {
protected:
    PlayerTest()
    {
        deck = PresentationDocument::Create();
        for (int i = 0; i < 2; ++i) {
            Ref<Slide> slide = Slide::Create(deck.get());
            slides.push_back(slide);
        }
        slideView = SingleSlideView::initBasicWithFrame({ 0, 0, W, H }, 10);
        harness.window().addSubview(*slideView);
        externalView = SingleSlideView::initBasicWithFrame({ 0, 0, W, H }, 10);
        external = UIView::Create({ 0, 0, W, H });
        // The second slide view has a container of its own in place of the window. A transition
        // view is put into the slide view's parent, so the two displays get separate parents, as
        // two real screens would.
        harness.window().addSubview(*external);
        external->addSubview(*externalView);
        // Each report is stored with its display and the virtual time. The tests read the order of
        // the entries as the order in which the runs ended, so nothing else may write to the list.
        player->setReportListener([this](BuiltinTransition& t, bool finished, bool outside) {
            reports.push_back({ t.className(), finished, outside, harness.now() });
        });
    }
    void setTransition(Slide& slide, int32_t effect, uint32_t ms, int32_t options = 0)
    {
        // The milliseconds set the length, and the speed of 1 is only a filler they override. The
        // call replaces the slide's record, which some tests do while an earlier run from the same
        // slide is still going. That run keeps the class and duration it started with.
        slide.SetTransition_(Record(effect, options, 1, ms).get());
    }
    struct Report {
        std::string name;
        bool finished, external;
        double time;
    };
    RefPtr<PresentationDocument> deck;
    std::vector<Ref<Slide>> slides;
    RefPtr<SingleSlideView> slideView, externalView;
    RefPtr<UIView> external;
    Ref<SlideTransitionPlayer> player = SlideTransitionPlayer::Create();
    std::vector<Report> reports;
};

TEST_F(PlayerTest, TransitionViewOverTheSlideViewAndTheSchedulerAfterTheReport)
{
    setTransition(*slides[1], 2, 500);
    Ref<ViewAnimationScheduler> scheduler = ViewAnimationScheduler::schedulerWithDelegate(nullptr);
    slideView->setAnimationScheduler(scheduler.get());
    RefPtr<BuiltinTransition> t = player->runTransitionFromImage(
        Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *slideView);
    ASSERT_TRUE(t);
    UIView* transitionView = t->transitionView();
    ASSERT_TRUE(transitionView);
    // The transition view is a sibling of the slide view and not its child. It has the same frame
    // and clips, so layers that slide in from far outside are cut at the slide's edges, and it
    // takes no touches, so taps reach what lies below.
    EXPECT_EQ(transitionView->superview(), slideView->superview());
    EXPECT_EQ(transitionView->frame(), slideView->frame());
    EXPECT_FALSE(transitionView->isUserInteractionEnabled());
    EXPECT_TRUE(transitionView->clipsToBounds());
    EXPECT_DOUBLE_EQ(transitionView->layer().sublayerTransform().m34, -0.002);
    // Just above the slide view.
    const std::vector<UIView*> order = harness.window().subviews();
    const auto at = std::find(order.begin(), order.end(), slideView.get());
    ASSERT_NE(at + 1, order.end());
    EXPECT_EQ(*(at + 1), transitionView);
    EXPECT_TRUE(player->transitionsRunning());
    // Just past the 0.5 s of the run and well before the guard at 1.0 s, so it is the animation's
    // own end that reports and takes the transition view away.
    harness.advance(0.52);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].finished);
    EXPECT_FALSE(transitionView->superview());
    EXPECT_FALSE(player->transitionsRunning());
    // The guard, 0.5 s after the duration, finds nothing left to end.
    harness.advance(1);
    EXPECT_EQ(reports.size(), 1u);
}

// Counts the runs the player asks of a slide's scheduler.
class CountingScheduler final : public AnimationControlProtocol {
public:
    static Ref<CountingScheduler> Create() { return adoptRef(new CountingScheduler()); }
    uint64_t totalNumberOfAnimations() const override { return 0; }
    uint32_t numberOfTapAnimations() const override { return 0; }
    uint32_t numberOfAfterPreviousAnimations() const override { return 0; }
    void advanceByTapAnimations(int32_t) override { }
    bool animationsPending() override { return false; }
    int32_t tapsConsumed() const override { return 0; }
    int32_t numberOfAnimationsStarted() const override { return 0; }
    bool dirtyFromAnimations() const override { return false; }
    void performNextAnimation() override { }
    void performAllAnimations() override { }
    // The only method that does something. The others give neutral answers, with no animations, no
    // taps and nothing pending, so that runs counts just the player's calls to run().
    void run() override { ++runs; }
    void stopAllAnimations() override { }
    int runs = 0;

private:
    CountingScheduler() = default;
};

TEST_F(PlayerTest, TheDeviceSchedulerRunsOnceAfterEachReport)
{
    Ref<CountingScheduler> device = CountingScheduler::Create(), outside = CountingScheduler::Create();
    slideView->setAnimationScheduler(device.get());
    externalView->setAnimationScheduler(outside.get());
    // A normal end, on both displays: only the device's scheduler runs,
    // and only once the report has come.
    setTransition(*slides[1], 2, 500);
    // The returned reference is dropped on purpose. The run goes on without its caller holding it,
    // as the two reports below show.
    player->runTransitionFromImage(Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *slideView);
    player->runTransitionFromImage(
        Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *externalView, true);
    // At 0.4 s both fades are still running and the count must be 0: a slide's own animations may
    // not begin under a transition. After another 0.15 s both runs are past their 0.5 s.
    harness.advance(0.4);
    EXPECT_EQ(device->runs, 0);
    harness.advance(0.15);
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(device->runs, 1);
    EXPECT_EQ(outside->runs, 0);
    // The guard and a later stop find nothing to run again.
    harness.advance(1);
    player->stopTransitions();
    EXPECT_EQ(device->runs, 1);
    // A tap's stop runs it too, at the stop.
    player->runTransitionFromImage(Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *slideView);
    harness.advance(0.2);
    player->stopTransitions();
    EXPECT_EQ(device->runs, 2);
    player->stopTransitions();
    harness.advance(1);
    EXPECT_EQ(device->runs, 2);
    EXPECT_EQ(outside->runs, 0);
}

TEST_F(PlayerTest, SlideViewsTooLargeForAPictureRunWithoutOne)
{
    // 16,000 points a side is beyond the pictures' cap (8192 a side, 256 MB):
    // no picture is made, and the run still shows and ends once.
    Ref<SingleSlideView> huge = *SingleSlideView::initBasicWithFrame({ 0, 0, 16000, 16000 }, 10);
    harness.window().addSubview(*huge);
    // The page is set before the picture is asked for, so the null answer comes from the size and
    // not from an empty view. At 4 bytes a pixel the picture would need 16,000 * 16,000 * 4 bytes,
    // about 1 GB.
    huge->setPage(slides[1].get());
    EXPECT_FALSE(huge->slideImage());
    // A fade, a wipe, a split, a circle and a plus. Both pictures are null in each run, so every
    // way of building masks has to cope with slide views that have nothing to show.
    for (int32_t effect : { 2, 4, 5, 9, 10 }) {
        SCOPED_TRACE(effect);
        reports.clear();
        setTransition(*slides[1], effect, 300);
        RefPtr<BuiltinTransition> t
            = player->runTransitionFromImage(huge->slideImage(), slides[0].get(), nullptr, *slides[1], *huge);
        ASSERT_TRUE(t);
        harness.advance(0.35);
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_FALSE(player->transitionsRunning());
    }
    huge->removeFromSuperview();
}

TEST_F(PlayerTest, DeviceAndExternalRunAtOnceAndEndApart)
{
    setTransition(*slides[1], 4, 600, Transition::kOptionRight);
    RefPtr<BuiltinTransition> device = player->runTransitionFromImage(
        Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *slideView);
    // The external one starts a little later; the device's must not end it.
    harness.advance(0.1);
    setTransition(*slides[1], 2, 600);
    RefPtr<BuiltinTransition> outside = player->runTransitionFromImage(
        Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *externalView, true);
    ASSERT_TRUE(device && outside);
    // The clock is at 0.65 s. The device's run began at 0 and ended at 0.6, while the external one
    // began at 0.1 and has until 0.7. A player that kept one run for both displays would have
    // ended the first at the second's start.
    harness.advance(0.55);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].external);
    EXPECT_TRUE(reports[0].finished);
    EXPECT_TRUE(outside->running());
    harness.advance(0.1);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].external);
    EXPECT_TRUE(reports[1].finished);
}

TEST_F(PlayerTest, TwoFadesAtOnceThroughTheRelay)
{
    // Both complete through the relay: each keeps its own pair.
    setTransition(*slides[1], 2, 500);
    RefPtr<BuiltinTransition> a = player->runTransitionFromImage(
        Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *slideView);
    harness.advance(0.2);
    RefPtr<BuiltinTransition> b = player->runTransitionFromImage(
        Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *externalView, true);
    // Two entries, one for each run. If the second replaced the first, the device's fade would
    // never report through the relay and only the guard could end it.
    EXPECT_EQ(TransitionEffectWeakDelegate::sharedInstance().heldCount(), 2u);
    EXPECT_TRUE(a->running());
    // Now 0.52 s, between the two ends at 0.5 and 0.7. The relay must pass the finished animation
    // to its own transition, so the external run has to be untouched.
    harness.advance(0.32);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].finished);
    EXPECT_FALSE(reports[0].external);
    EXPECT_TRUE(b->running());
    harness.advance(0.2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].finished);
    EXPECT_EQ(TransitionEffectWeakDelegate::sharedInstance().heldCount(), 0u);
}

TEST_F(PlayerTest, DepthTransitionsOnBothDisplaysReportOnceEach)
{
    // A box through the relay on the device, a checkerboard (its own count)
    // and a clock (its rotation's stop) on the external display.
    for (int32_t outsideEffect : { 16, 18 }) {
        SCOPED_TRACE(outsideEffect);
        reports.clear();
        setTransition(*slides[1], 32, 500);
        RefPtr<BuiltinTransition> device = player->runTransitionFromImage(
            Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *slideView);
        setTransition(*slides[1], outsideEffect, 500);
        RefPtr<BuiltinTransition> outside = player->runTransitionFromImage(
            Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *externalView, true);
        ASSERT_TRUE(device && outside);
        EXPECT_STREQ(device->className(), "BoxTransition");
        harness.advance(0.55);
        // At least one, and not exactly one: a clock of the same 0.5 s may have ended by now too.
        // The box started first and must also come first in the list.
        ASSERT_GE(reports.size(), 1u);
        EXPECT_EQ(reports[0].name, "BoxTransition");
        EXPECT_FALSE(reports[0].external);
        // The checkerboard's last cell may end up to 3/4 of its duration late.
        harness.advance(0.5);
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_TRUE(reports[1].external);
        EXPECT_TRUE(reports[0].finished && reports[1].finished);
        player->stopTransitions();
        player->stopTransitions();
        EXPECT_EQ(reports.size(), 2u);
    }
}

TEST_F(PlayerTest, TapStopsOneAndTheNextRunsItsFullLength)
{
    setTransition(*slides[1], 2, 800);
    RefPtr<BuiltinTransition> first = player->runTransitionFromImage(
        Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *slideView);
    harness.advance(0.3);
    player->stopTransitions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(reports[0].finished);
    RefPtr<BuiltinTransition> next = player->runTransitionFromImage(
        Solid(kBlue, W, H), slides[1].get(), Solid(kRed, W, H), *slides[1], *slideView);
    // The stopped one's late report (its animation's end) reaches nothing.
    first->animationDidStop(*CAAnimation::animation(), true);
    // The clock is at 0.9 s. The first run would have ended at 0.8, so anything left of it would
    // show up now. The next one began at 0.3 and lasts until 1.1, so it must still be running with
    // its full 0.8 s.
    harness.advance(0.6);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(next->running());
    harness.advance(0.25);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].finished);
    // Two stops after the end change nothing.
    player->stopTransitions();
    player->stopTransitions();
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(PlayerTest, GuardEndsARunThatNeverReports)
{
    setTransition(*slides[1], 2, 400);
    RefPtr<BuiltinTransition> t = player->runTransitionFromImage(
        Solid(kRed, W, H), slides[0].get(), Solid(kBlue, W, H), *slides[1], *slideView);
    // Its animations go without a word: only the guard can end the run.
    TransitionEffectWeakDelegate::sharedInstance().forgetTransition(*t);
    for (UIView* subview : t->transitionView()->subviews())
        subview->layer().removeAllAnimations();
    // The guard is due at 0.4 + 0.5 = 0.9 s. At 0.85 nothing has come, although the duration is
    // long over, and at 0.95 the one report is there with a time near 0.9.
    harness.advance(0.85);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(player->transitionsRunning());
    harness.advance(0.1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(player->transitionsRunning());
    EXPECT_NEAR(reports[0].time, 0.9, 0.02);
    harness.advance(2);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(PlayerTest, BackgroundsOfTheTwoSlides)
{
    // No fill: none; through black: none even with a fill.
    EXPECT_FALSE(SingleSlideView::backgroundOfSlide(nullptr, false, { 100, 100 }));
    EXPECT_FALSE(SingleSlideView::backgroundOfSlide(slides[0].get(), false, { 100, 100 }));
    // A colour or an image becomes a background view far behind the slides,
    // at 99.9 % of their size; anything else a blank one.
    for (RefPtr<Object> background :
        { RefPtr<Object>(CGColorMake(*CGColorSpaceMakeDeviceRGB(), std::array<double, 4> { 0, 1, 0, 1 }.data())),
            RefPtr<Object>(Solid(kRed, 10, 10)), RefPtr<Object>(Transition::Create()) }) {
        recorder = {};
        RefPtr<BuiltinTransition> t = make("FadeTransition", 0, 1);
        t->setFromBackground(background);
        t->setToBackground(background);
        t->runTransition();
        ASSERT_TRUE(t->fromBackgroundView());
        ASSERT_TRUE(t->toBackgroundView());
        EXPECT_EQ(t->fromBackgroundView()->layer().animationCount(), 1u);
        // The scale of 25 makes up for the distance. With a perspective of -0.002 a layer at z =
        // -12016 is divided by 1 + 12016 * 0.002 = 25.032, and 25 / 25.032 is 0.9987. Scale and
        // depth belong together: changing one alone makes the background visibly too large or too
        // small.
        const CATransform3D m = t->fromBackgroundView()->layer().transform();
        EXPECT_DOUBLE_EQ(m.m11, 25);
        EXPECT_DOUBLE_EQ(m.m43, -12016);
        const double shown = 25 / (1 + 12016 * 0.002);
        EXPECT_NEAR(shown, 0.999, 0.001);
        // Below the two slide views.
        const std::vector<UIView*> order = view->subviews();
        // Two backgrounds and two slide views. The outgoing slide at index 2 means both
        // backgrounds are below it, for the order of subviews is from back to front.
        EXPECT_EQ(order.size(), 4u);
        EXPECT_EQ(order[2], t->firstView());
        t->stop();
        EXPECT_FALSE(t->fromBackgroundView());
    }
    // None given: none made.
    RefPtr<BuiltinTransition> plain = make("FadeTransition", 0, 1);
    plain->runTransition();
    EXPECT_FALSE(plain->fromBackgroundView());
    EXPECT_EQ(view->subviews().size(), 2u);
    plain->stop();
}

TEST_F(TransitionTest, ParentColourFromTheEffectiveOptions)
{
    // Black comes in two ways: through black, where the class allows it, or missing pictures. The
    // wipe row sets the through-black bit and still expects green, because the wipe does not allow
    // it. Reading the raw options in place of the effective ones fails there.
    struct Case {
        const char* name;
        uint32_t options;
        bool images;
        bool black;
    } cases[] = { { "FadeTransition", 0, true, false }, { "FadeTransition", kOptionThroughBlack, true, true },
        { "FadeTransition", 0, false, true }, { "CutTransition", kOptionThroughBlack, true, true },
        { "WipeTransition", kOptionThroughBlack, true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.options));
        RefPtr<BuiltinTransition> t = make(c.name, c.options, 1, nullptr, nullptr, c.images);
        t->runTransition();
        ASSERT_TRUE(view->backgroundColor());
        const GraphicsColor colour = *view->backgroundColor();
        if (c.black) {
            EXPECT_EQ(colour.red + colour.green + colour.blue, 0);
        } else {
            // Hue 0.3, saturation 0.2, brightness 0.008.
            EXPECT_NEAR(colour.green, 0.008, 1e-9);
            EXPECT_NEAR(colour.blue, 0.0064, 1e-9);
            EXPECT_NEAR(colour.red, 0.0064 + 0.0016 * 0.2, 1e-9);
        }
        t->stop();
    }
}

// ---- Frames against the geometry ----

double Clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

class FrameTest : public TransitionTest, public ::testing::WithParamInterface<std::pair<double, double>> {
protected:
    // The slide size comes from the test's parameter, so W and H differ between the two instances.
    // Expected values must be worked out from them and not from fixed numbers.
    FrameTest() : TransitionTest(GetParam().first, GetParam().second) { }

    // Runs the transition and, at each fraction, compares every sample
    // point with expected(fraction, x, y): the outgoing slide's share
    // (red) against the incoming's (blue) over the black parent or slide.
    void check(const std::string& name, uint32_t options,
        const std::function<std::array<double, 3>(double, double, double)>& expected)
    {
        SCOPED_TRACE(name + " " + std::to_string(options));
        recorder = {};
        // The screen takes the transition view away at the report.
        if (!view->superview())
            harness.window().addSubview(*view);
        recorder.inside = [this](ViewTransition&) { view->removeFromSuperview(); };
        RefPtr<BuiltinTransition> t = make(name, options, 1);
        ASSERT_TRUE(t);
        t->runTransition();
        double now = 0;
        for (double fraction : { 0.0, 0.25, 0.5, 0.75, 1.0 }) {
            // Just past the fraction, so a discrete step has been taken.
            const double at = fraction == 0 ? 0 : fraction == 1 ? 1 + 1.0 / 60 : fraction + 0.001;
            harness.advance(at - now);
            now = at;
            RefPtr<GraphicsContext> picture = harness.render(1);
            // Off the middle lines, where the shapes' pieces meet edge to
            // edge at half time (a pixel there is half covered).
            for (double fx : { 0.05, 0.2, 0.35, 0.52, 0.65, 0.8, 0.95 })
                for (double fy : { 0.05, 0.3, 0.52, 0.7, 0.95 }) {
                    // The sample is a pixel's centre: 0.05 * 1024 = 51.2 becomes 51.5, and the
                    // cast back to int picks pixel 51. The model is then evaluated at the same
                    // point the renderer fills, without a half pixel of error on the ramps.
                    const double x = std::floor(fx * W) + 0.5, y = std::floor(fy * H) + 0.5;
                    const std::array<double, 3> want
                        = fraction == 1 ? std::array<double, 3> { 0, 0, 1 } : expected(fraction, x, y);
                    // The model gives shares from 0 to 1 and the picture bytes from 0 to 255, so
                    // the shares are scaled. All three channels are compared, because a wrong
                    // parent colour could hide behind correct red and blue.
                    const GraphicsPixel got = picture->GetPixel(int(x), int(y));
                    // Within 8 of the model, as a pixel off an edge.
                    const int tolerance = 8;
                    EXPECT_NEAR(got.red, 255 * want[0], tolerance) << "t=" << fraction << " at " << x << "," << y;
                    EXPECT_NEAR(got.green, 255 * want[1], tolerance) << "t=" << fraction << " at " << x << "," << y;
                    EXPECT_NEAR(got.blue, 255 * want[2], tolerance) << "t=" << fraction << " at " << x << "," << y;
                }
        }
        EXPECT_EQ(recorder.count, 1);
    }
    // Red with alpha over blue.
    static std::array<double, 3> RedOverBlue(double alpha) { return { alpha, 0, 1 - alpha }; }
};

TEST_P(FrameTest, FadeAndCut)
{
    const GraphicsColor g = PropertyTransition::darkGreen();
    check("FadeTransition", 0, [&](double t, double, double) {
        // The outgoing at 1 - t over the parent, the incoming at t above.
        const double a = 1 - t;
        return std::array<double, 3> { (1 - t) * (a + (1 - a) * g.red), (1 - t) * (1 - a) * g.green,
            t + (1 - t) * (1 - a) * g.blue };
    });
    check("FadeTransition", kOptionThroughBlack, [](double t, double, double) {
        // Black at half time.
        return t < 0.5 ? std::array<double, 3> { 1 - 2 * t, 0, 0 } : std::array<double, 3> { 0, 0, 2 * t - 1 };
    });
    // The step is at half time, and the samples are taken just past each fraction, so the frame at
    // 0.5 already shows the incoming slide.
    check("CutTransition", 0, [](double t, double, double) { return RedOverBlue(t < 0.5 ? 1 : 0); });
    // The cut through black has three equal parts. Of the sampled fractions, 0.25 shows the
    // outgoing slide, 0.5 is black and 0.75 shows the incoming one.
    check("CutTransition", kOptionThroughBlack, [](double t, double, double) {
        return t < 1.0 / 3 ? RedOverBlue(1) : t < 2.0 / 3 ? std::array<double, 3> { 0, 0, 0 } : RedOverBlue(0);
    });
}

TEST_P(FrameTest, WipeEightDirections)
{
    for (uint32_t options : { 4u, 2u, 1u, 8u, 6u, 12u, 3u, 9u }) {
        // The band, from the geometry: clear on the side the wipe comes from.
        const int hor = (options & 5) ? 1 : 0, ver = (options & 10) ? 1 : 0;
        const int sx = hor * ((options & 1) ? 1 : -1), sy = ver * ((options & 2) ? 1 : -1);
        // Any wipe with a horizontal part takes its band from the width, the diagonals included,
        // so the height is used only when the wipe is purely vertical.
        const double g = hor ? W / 2 : H / 2;
        const double LW = W + hor * (W + g), LH = H + ver * (H + g);
        // Clear at the far edge (sign +1) or g beyond it (sign -1).
        const GraphicsPoint p0 { hor * (W + g * (1 - sx) / 2), ver * (H + g * (1 - sy) / 2) };
        const GraphicsPoint p1 { p0.x + hor * sx * g, p0.y + ver * sy * g };
        // Half of the signed travel, which is one and a half views in total. From the left with a
        // width of 1024 the step is 768, and the centre goes from 1280 - 768 * 2 = -256 to 1280.
        const double stepX = sx * (W + g) / 2, stepY = sy * (H + g) / 2;
        const GraphicsPoint from { LW / 2 - stepX * (sx + 1), LH / 2 - stepY * (sy + 1) };
        check("WipeTransition", options, [&](double t, double x, double y) {
            const GraphicsPoint centre { from.x + 2 * stepX * t, from.y + 2 * stepY * t };
            const double lx = x - (centre.x - LW / 2), ly = y - (centre.y - LH / 2);
            const double dx = p1.x - p0.x, dy = p1.y - p0.y;
            // The point is projected on the line from p0 to p1: 0 at the clear end, 1 at the
            // opaque end. From the left at half time this is (x - 256) / 512, so the band spans
            // 256 to 768. The divisor is never 0, since every listed option has a direction.
            const double s = ((lx - p0.x) * dx + (ly - p0.y) * dy) / (dx * dx + dy * dy);
            const bool inside = lx >= 0 && lx <= LW && ly >= 0 && ly <= LH;
            return RedOverBlue(inside ? Clamp01(s) : 0);
        });
    }
}

TEST_P(FrameTest, SplitFourWays)
{
    for (uint32_t options : { 0x50u, 0x90u, 0x60u, 0xA0u }) {
        const SplitTransition::Geometry geo = SplitTransition::geometry(options, W, H);
        const bool horizontal = options & kOptionHorizontal;
        const double f = 0.25;
        check("SplitTransition", options, [&](double t, double x, double y) {
            auto at = [t](GraphicsPoint a, GraphicsPoint b) {
                return GraphicsPoint { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t };
            };
            const GraphicsPoint c1 = at(geo.g1From, geo.g1To), c2 = at(geo.g2From, geo.g2To);
            // The place within a layer along the moving axis, from 0 at its leading edge to 1 at
            // its far one. Horizontal strips move up and down, so they are measured in y.
            auto unit = [&](GraphicsPoint c) { return horizontal ? (y - (c.y - H / 2)) / H : (x - (c.x - W / 2)) / W; };
            const double u1 = unit(c1), u2 = unit(c2);
            // The first layer is solid for three quarters and falls to clear over the last. The
            // second is its mirror image. At half time of a vertical in with a width of 1024 the
            // first is centred at -128, solid up to x = 128 and clear from 384.
            const double a1 = u1 < 0 || u1 > 1 ? 0 : u1 < 1 - f ? 1 : (1 - u1) / f;
            const double a2 = u2 < 0 || u2 > 1 ? 0 : u2 < f ? u2 / f : 1;
            return RedOverBlue(a1 + a2 * (1 - a1));
        });
    }
}

TEST_P(FrameTest, ShapesInAndOut)
{
    // Circle: a disc opaque to 0.8 r, clear at r, scaled from 0 to k.
    for (uint32_t options : { uint32_t(kOptionIn), uint32_t(kOptionOut) })
        check("ShapeTransition", options, [&](double t, double x, double y) {
            const double r = std::min(W, H) / 2, scale = ShapeTransition::circleEndScale(W, H) * t;
            // Dividing the distance by the scale brings the point back to the unscaled disc, so
            // one formula serves every moment. The floor of 1e-9 keeps the start, where the scale
            // is 0, from dividing by zero: every point then lies far outside and the outgoing
            // slide shows whole.
            const double d = std::hypot(x - W / 2, y - H / 2) / std::max(scale, 1e-9);
            const double alpha = d <= 0.8 * r ? 1 : d >= r ? 0 : (r - d) / (0.2 * r);
            return RedOverBlue(1 - alpha);
        });
    // Box, diamond and plus: slabs moving in (or out, over the outgoing
    // slide), each a linear ramp between its points.
    auto slab = [this](const ShapeTransition::Piece& piece, double t, bool reverse, double x, double y) {
        // Moving out is the same path run backwards, so the end points are swapped and the
        // gradient is left alone. Reversing the time as well would turn it round twice.
        const GraphicsPoint a = reverse ? piece.to : piece.from, b = reverse ? piece.from : piece.to;
        const GraphicsPoint c { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t };
        const double lx = x - (c.x - W / 2), ly = y - (c.y - H / 2);
        if (lx < 0 || lx > W || ly < 0 || ly > H)
            return 0.0;
        // The gradient points are stored as fractions of the piece. They are turned into points
        // here, because a slanted ramp measured in fractions would have the wrong angle on a slide
        // that is not square.
        const GraphicsPoint p0 { piece.startPoint.x * W, piece.startPoint.y * H },
            p1 { piece.endPoint.x * W, piece.endPoint.y * H };
        const double dx = p1.x - p0.x, dy = p1.y - p0.y;
        const double s = Clamp01(((lx - p0.x) * dx + (ly - p0.y) * dy) / (dx * dx + dy * dy));
        return piece.whiteFirst ? 1 - s : s;
    };
    auto over = [](double a, double b) { return a + b * (1 - a); };
    for (uint32_t shape : { uint32_t(kOptionShapeBox), uint32_t(kOptionShapeDiamond), uint32_t(kOptionShapePlus) })
        for (bool out : { false, true }) {
            // The plus uses the box's four slabs and differs only in how they are combined, so
            // diamondPieces() is needed for the diamond alone.
            const std::vector<ShapeTransition::Piece> pieces = shape == kOptionShapeDiamond
                ? ShapeTransition::diamondPieces(W, H)
                : ShapeTransition::boxPieces(W, H);
            check("ShapeTransition", shape | (out ? kOptionOut : kOptionIn), [&](double t, double x, double y) {
                double alpha = 0;
                if (shape == kOptionShapePlus) {
                    // A corner shows where its slab and its masking slab
                    // both do; the mask moves with the piece it masks.
                    const std::pair<size_t, size_t> pairs[] = { { 0, 3 }, { 3, 1 }, { 1, 2 }, { 2, 0 } };
                    for (const auto& [shown, by] : pairs) {
                        const double a = slab(pieces[shown], t, out, x, y);
                        const GraphicsPoint move = out ? pieces[shown].to : pieces[shown].from;
                        const GraphicsPoint home = out ? pieces[shown].from : pieces[shown].to;
                        // A mask lives in the coordinates of the piece it masks. The shift is how
                        // far that piece's centre is from the middle of the view, and the point is
                        // moved back by it before the masking slab is evaluated. For a 1000 x 750
                        // slide the first piece ends at 100, a shift of 100 - 500 = -400.
                        const GraphicsPoint shift { (move.x + (home.x - move.x) * t) - W / 2,
                            (move.y + (home.y - move.y) * t) - H / 2 };
                        const double b = slab(pieces[by], t, out, x - shift.x, y - shift.y);
                        // The product keeps a corner only where both slabs are present. The four
                        // corners are then laid over one another, so overlaps grow towards 1 and
                        // never beyond it.
                        alpha = over(alpha, a * b);
                    }
                } else {
                    for (const ShapeTransition::Piece& piece : pieces)
                        alpha = over(alpha, slab(piece, t, out, x, y));
                }
                // In: the incoming shows through the pieces; out: the
                // outgoing on top shows through them.
                return RedOverBlue(out ? alpha : 1 - alpha);
            });
        }
}

// Two proportions, 4:3 and 16:9, because the circle's end scale, the diamond's slant and the
// diagonal wipes all depend on the ratio. A formula with width and height mixed up could pass on
// one of them alone.
INSTANTIATE_TEST_SUITE_P(SlideSizes, FrameTest,
    ::testing::Values(std::pair<double, double>(1024, 768), std::pair<double, double>(1024, 576)));

// ---- Hostile sizes and pictures ----

TEST_F(TransitionTest, DegenerateViewsAndPicturesStillEndOnce)
{
    // An empty view, a size that is not a number, and two far too large for any picture. Ratios,
    // gradient points and scales are all derived from the side, so 0 and NaN would spread through
    // every one of them.
    const double sizes[] = { 0, std::numeric_limits<double>::quiet_NaN(), 1e6, 2e6 };
    for (double side : sizes)
        for (const char* name : { "FadeTransition", "WipeTransition", "SplitTransition", "ShapeTransition" })
            for (uint32_t options : { 0u, uint32_t(kOptionShapePlus | 9), uint32_t(kOptionOut) }) {
                SCOPED_TRACE(std::string(name) + " " + std::to_string(side) + " " + std::to_string(options));
                recorder = {};
                // The same parent view serves all the runs, so its size is set again for each. A
                // run that left views or animations behind would also disturb the one after it.
                view->setBounds({ 0, 0, side, side });
                // Missing pictures, and one of another size and scale.
                RefPtr<BuiltinTransition> t = make(
                    name, options, 0.2f, nullptr, UIImage::Create(Solid(kBlue, 40, 30)->CopyCGImage(), 3), false);
                t->runTransition();
                harness.advance(0.25);
                // The run ends by its own time even when nothing can be drawn, and the stop() that
                // follows adds no second report.
                EXPECT_EQ(recorder.count, 1);
                t->stop();
                EXPECT_EQ(recorder.count, 1);
            }
}

TEST_F(TransitionTest, CircleMaskKeepsZeroDepthScaleAndDraws)
{
    // A layer scaled by 0 in z alone still draws by its x-y projection.
    Ref<CALayer> layer = CALayer::Create();
    layer->setBounds({ 0, 0, 100, 100 });
    layer->setPosition({ 512, 384 });
    layer->setBackgroundColor(GraphicsColor { 0, 1, 0, 1 });
    layer->setTransform(CATransform3D::Scaling(2, 2, 0));
    // The slide behind is taken away first, so that the pixel outside the layer shows no colour of
    // its own and the green can only come from the layer under test.
    below->removeFromSuperview();
    view->layer().addSublayer(*layer);
    // The layer is 100 wide and doubled, so it reaches 100 points to each side of 512. A point at
    // +90 must be filled and one at +110 must not, which shows that the x and y scales hold
    // although z is 0.
    const GraphicsPixel inside = pixel(512 + 90, 384);
    EXPECT_EQ(inside.green, 255);
    EXPECT_EQ(pixel(512 + 110, 384).green, 0);
    layer->removeFromSuperlayer();
    // The circle's mask model: scale 2 in x and y, 0 in z.
    RefPtr<BuiltinTransition> t = make("ShapeTransition", kOptionIn, 1);
    t->runTransition();
    auto* shape = static_cast<ShapeTransition*>(t.get());
    ASSERT_TRUE(shape->maskedView());
    CALayer* mask = shape->maskedView()->layer().mask();
    ASSERT_TRUE(mask);
    // This reads the model value, not the animated one: the end scale is already in place while
    // the run is at its start, so the mask does not snap back when its animation is removed.
    EXPECT_EQ(mask->transform(), CATransform3D::Scaling(2, 2, 0));
    ASSERT_TRUE(mask->contents());
    t->stop();
}

TEST_F(TransitionTest, HugeViewDrawsACappedDisc)
{
    view->setBounds({ 0, 0, 1e6, 1e6 });
    RefPtr<BuiltinTransition> t = make("ShapeTransition", 0, 1, nullptr, nullptr, false);
    t->runTransition();
    auto* shape = static_cast<ShapeTransition*>(t.get());
    ASSERT_TRUE(shape->maskedView());
    CALayer* mask = shape->maskedView()->layer().mask();
    ASSERT_TRUE(mask && mask->contents());
    // The disc for this view would be a million pixels a side. Its picture is capped and stretched
    // by the layer instead, and the contents must still be there, because a mask without a picture
    // would hide the whole view.
    EXPECT_LE(mask->contents()->GetWidth(), int(ShapeTransition::kMaxDiscSide));
    EXPECT_LE(mask->contents()->GetHeight(), int(ShapeTransition::kMaxDiscSide));
    t->stop();
    // No time has passed since the start, so this single report comes from the stop itself.
    EXPECT_EQ(recorder.count, 1);
}

} // namespace
} // namespace kelmo
