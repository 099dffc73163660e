// The moving builds on the harness's virtual clock: the place each layer
// presents at its run's quarters against the effects' arcs, curves, bounce
// table and spiral segments evaluated here (each element sampled densely,
// even time per element or paced by arc length, the CSS timing curves by
// bisection), and what each leaves behind.

#include "App/Classes/Animations/Builds/MovingAnimations.h"
#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kelmo {
namespace moving_builds_test {

constexpr double kPi = 3.14159265358979323846;

// Halves the interval of the curve's parameter until its x matches the given progress, then
// answers the y there. This needs x to rise along the curve, which holds for control x values
// within 0 and 1. Sixty halvings go down to the precision of a double.
double Bezier(double x1, double y1, double x2, double y2, double x)
{
    // One coordinate of a cubic from 0 to 1: the term of the first end point drops out and the
    // last one has factor 1, leaving just the two controls.
    auto coord = [](double a, double b, double s) {
        return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s;
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (coord(x1, x2, mid) < x ? lo : hi) = mid;
    }
    return coord(y1, y2, (lo + hi) / 2);
}

using Easing = std::function<double(double)>;
const Easing kLinear = [](double u) { return u; };
const Easing kEaseOut = [](double u) { return Bezier(0, 0, 0.58, 1, u); };
const Easing kEaseIn = [](double u) { return Bezier(0.42, 0, 1, 1, u); };

// A path as elements, each a function of its parameter in [0, 1].
using Element = std::function<GraphicsPoint(double)>;

Element Line(GraphicsPoint a, GraphicsPoint b)
{
    return [=](double s) { return GraphicsPoint { a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s }; };
}
Element Cubic(GraphicsPoint a, GraphicsPoint c1, GraphicsPoint c2, GraphicsPoint b)
{
    return [=](double s) {
        const double m = 1 - s;
        return GraphicsPoint { m * m * m * a.x + 3 * m * m * s * c1.x + 3 * m * s * s * c2.x + s * s * s * b.x,
            m * m * m * a.y + 3 * m * m * s * c1.y + 3 * m * s * s * c2.y + s * s * s * b.y };
    };
}
Element Quad(GraphicsPoint a, GraphicsPoint c, GraphicsPoint b)
{
    return [=](double s) {
        const double m = 1 - s;
        return GraphicsPoint { m * m * a.x + 2 * m * s * c.x + s * s * b.x,
            m * m * a.y + 2 * m * s * c.y + s * s * b.y };
    };
}
// Angles follow the screen's downward y: -π/2 is the top of the circle, π/2 the bottom, and a
// positive sweep runs clockwise.
Element Arc(GraphicsPoint c, double r, double start, double sweep)
{
    return [=](double s) {
        const double a = start + sweep * s;
        return GraphicsPoint { c.x + r * std::cos(a), c.y + r * std::sin(a) };
    };
}

// Elements turned into 4001 points each, with the running length at each point under the same
// index. Length on a curve has no simple formula, so both ways of timing read it from these
// tables.
struct ReferencePath {
    std::vector<std::vector<GraphicsPoint>> samples;
    std::vector<std::vector<double>> lengths;

    explicit ReferencePath(const std::vector<Element>& elements)
    {
        for (const Element& e : elements) {
            std::vector<GraphicsPoint> pts;
            // Starts with a zero for the first point, so the two lists stay equally long and the
            // last entry is the element's whole length.
            std::vector<double> len { 0 };
            for (int i = 0; i <= 4000; ++i) {
                pts.push_back(e(i / 4000.0));
                if (i)
                    len.push_back(len.back() + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y));
            }
            samples.push_back(std::move(pts));
            lengths.push_back(std::move(len));
        }
    }
    // The point at the fraction u of element k's length, not of its curve parameter, so the motion
    // is even within an element also when the element has its own time slot. The loop stops at the
    // last segment at the latest. An element without length gives its one place, because f is then
    // 1 and no division happens.
    GraphicsPoint along(size_t k, double u) const
    {
        const std::vector<double>& len = lengths[k];
        const double s = u * len.back();
        size_t i = 1;
        while (i + 1 < len.size() && len[i] < s)
            ++i;
        const double seg = len[i] - len[i - 1];
        const double f = seg > 0 ? std::clamp((s - len[i - 1]) / seg, 0.0, 1.0) : 1;
        const GraphicsPoint a = samples[k][i - 1], b = samples[k][i];
        return { a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f };
    }
    // Even time per element (each shaped by its easing, when given), or
    // paced over the whole length.
    GraphicsPoint at(double p, bool paced, const std::vector<Easing>& perElement = {}) const
    {
        const size_t n = samples.size();
        if (paced) {
            double total = 0;
            for (const auto& l : lengths)
                total += l.back();
            // Walks through the elements until the wanted length falls inside one. With lengths 10
            // and 30, p = 0.5 asks for 20: the first element uses up 10, and the rest is a third
            // of the second. The last element takes what remains, held to 1 against rounding.
            double s = p * total;
            for (size_t k = 0; k < n; ++k) {
                if (s <= lengths[k].back() || k + 1 == n)
                    return along(k, lengths[k].back() > 0 ? std::min(1.0, s / lengths[k].back()) : 1);
                s -= lengths[k].back();
            }
        }
        // With two elements, p = 0.75 is the middle of the second one. At p = 1 the index is held
        // to the last element and u becomes 1, its end. Easings apply when there is exactly one
        // per element.
        size_t k = std::min(n - 1, size_t(std::floor(p * double(n))));
        double u = p * double(n) - double(k);
        if (perElement.size() == n)
            u = perElement[k](u);
        return along(k, u);
    }
};

// Collects stop reports, so the tests can check that a run reports once, not once per repeat.
class Reports final : public ViewAnimationDelegate {
public:
    void viewAnimationStopped(ViewAnimation&, bool finished) override { stops.push_back(finished); }
    std::vector<bool> stops;
};

class MovingBuildsTest : public ::testing::Test {
protected:
    UITestHarness harness;
    Ref<UIView> slide = UIView::Create({ 0, 0, 1024, 768 });

    void SetUp() override { harness.window().addSubview(*slide); }
    Ref<UIView> object(GraphicsRect frame, UIView* parent = nullptr)
    {
        Ref<UIView> view = UIView::Create(frame);
        (parent ? *parent : *slide).addSubview(*view);
        return view;
    }
    // The shared call with no delay and a tap start; tests that need a delay call the factory
    // themselves.
    static RefPtr<ViewAnimation> effect(
        const std::string& name, uint32_t options, float duration, float repeat, ViewAnimation::Views views)
    {
        return BuiltinAnimation::animationWithClassName(name, std::move(views), std::nullopt, nullptr, options, 0,
            duration, repeat, kOnTapStartType, NAN, nullptr, false, 0, 0);
    }
    // Asks the layer where it would present at a given time, without moving the harness clock, so
    // one started run can be sampled at several times. If there is no such value the answer is
    // NaN, which fails EXPECT_NEAR instead of matching by accident.
    static GraphicsPoint shown(CALayer& layer, double when)
    {
        const CAValue p = layer.presentationValueForKeyPath("position", when);
        return p.As<GraphicsPoint>() ? *p.As<GraphicsPoint>() : GraphicsPoint { NAN, NAN };
    }
    static double shownNumber(CALayer& layer, const char* key, double when)
    {
        const CAValue v = layer.presentationValueForKeyPath(key, when);
        return v.As<double>() ? *v.As<double>() : NAN;
    }
};

// The object at 100, 200 (300 × 150), centred at (250, 275), on a slide of
// 1024 × 768.
struct PathCase {
    // One build in one direction with the motion expected of it. The overall easing bends the
    // run's progress first; then the path divides it by length when paced, or evenly among
    // elements, where perElement may bend it again.
    const char* name;
    bool exit;
    std::function<std::vector<Element>()> elements;
    bool paced;
    Easing overall;
    std::vector<Easing> perElement;
};

std::vector<PathCase> PathCases()
{
    const GraphicsPoint p { 250, 275 };
    const double W = 1024, H = 768, w = 300, h = 150;
    auto revolve = [p](double r, bool exit) {
        // A half circle whose top is the object's place. The entrance starts at the bottom, 2r
        // lower, and comes up along the right side; the exit goes back down the same side. For r =
        // 96 the entrance starts at y = 275 + 192 = 467.
        return std::vector<Element> { exit ? Arc({ p.x, p.y + r }, r, 3 * kPi / 2, kPi)
                                           : Arc({ p.x, p.y + r }, r, kPi / 2, -kPi) };
    };
    auto bounce = [=](bool exit) {
        // The table's units are the object's size, measured from one size up and left of the place
        // on entrance and from the place itself on exit. The entrance therefore ends almost at the
        // place, and the exit starts a little away from it.
        const GraphicsPoint o = exit ? p : GraphicsPoint { p.x - w, p.y - h };
        auto at = [=](double u, double v) { return GraphicsPoint { o.x + u * w, o.y + v * h }; };
        // A row holds the segment's end point first, then its two control points, unlike the order
        // in which Cubic takes them. The eight segments get equal time, whatever their length.
        const double t[8][6] = { { 0.18871, 0.00000, 0.10035, 0.03171, 0.16615, 0.00000 },
            { 0.48420, 0.99977, 0.33455, 0.00000, 0.48420, 0.49977 },
            { 0.62969, 0.49977, 0.48420, 0.74699, 0.55903, 0.49977 },
            { 0.77500, 0.99977, 0.70417, 0.49977, 0.77500, 0.75162 },
            { 0.85035, 0.74699, 0.77500, 0.87523, 0.81285, 0.74699 },
            { 0.92517, 0.99977, 0.88785, 0.74699, 0.92517, 0.87106 },
            { 0.96267, 0.87523, 0.92517, 0.93472, 0.94375, 0.87523 },
            { 0.99965, 0.99977, 0.98125, 0.87523, 0.99965, 0.93912 } };
        std::vector<Element> out;
        GraphicsPoint from = at(0.08177, 0.06366);
        for (const auto& c : t) {
            const GraphicsPoint to = at(c[0], c[1]);
            out.push_back(Cubic(from, at(c[2], c[3]), at(c[4], c[5]), to));
            from = to;
        }
        return out;
    };
    const GraphicsPoint far { p.x + 0.5 * W, p.y - 0.1 * H }, low { p.x, p.y + 0.1 * H };
    const GraphicsPoint up { p.x + 0.35 * W, p.y - 0.35 * H }, cross { p.x - 0.35 * W, p.y + 0.35 * H };
    std::vector<PathCase> cases;
    for (bool exit : { false, true }) {
        cases.push_back({ "CenterRevolveAnimation", exit, [=] { return revolve(96, exit); }, true, kLinear, {} });
        cases.push_back({ "CurveUpDownAnimation", exit, [=] { return revolve(0.4 * H, exit); }, true, kEaseOut, {} });
        // Two legs of equal time. Easing out on the first and in on the second slows the object
        // into the low point and speeds it up away from it, in both directions.
        cases.push_back({ "BoomerangAnimation", exit,
            [=] {
                return exit ? std::vector<Element> { Line(p, low), Line(low, far) }
                            : std::vector<Element> { Line(far, low), Line(low, p) };
            },
            false, kLinear, { kEaseOut, kEaseIn } });
        cases.push_back({ "BounceAnimation", exit, [=] { return bounce(exit); }, false, kLinear, {} });
        cases.push_back({ "FloatAnimation", exit,
            [=] { return std::vector<Element> { exit ? Cubic(p, p, cross, up) : Cubic(up, up, cross, p) }; }, false,
            kLinear, {} });
        // The second control point lies 0.3 slide heights above the place. The entrance rises past
        // its place and settles back down, and the exit lifts a little before it sinks to the
        // slide's bottom edge.
        cases.push_back({ "RiseSinkAnimation", exit,
            [=] {
                const double ys = exit ? p.y : H, ye = exit ? H : p.y;
                return std::vector<Element> { Cubic({ p.x, ys }, { p.x, ys }, { p.x, p.y - 0.3 * H }, { p.x, ye }) };
            },
            false, kLinear, {} });
    }
    return cases;
}

TEST_F(MovingBuildsTest, PlacesFollowThePathsAndCurves)
{
    const double d = 2;
    for (const PathCase& c : PathCases()) {
        // The second pass must repeat the first, so with repeat 2 the same fraction is read in
        // both passes: f = 0.5 at t = 1 and at t = 3 for a duration of 2.
        for (float repeat : { 1.0f, 2.0f }) {
            SCOPED_TRACE(std::string(c.name) + (c.exit ? " exit" : " entrance") + " repeat " + std::to_string(repeat));
            Ref<UIView> view = object({ 100, 200, 300, 150 });
            RefPtr<ViewAnimation> build
                = effect(c.name, c.exit ? kOptionExit : kOptionEntrance, float(d), repeat, { view });
            ASSERT_TRUE(build);
            Reports reports;
            build->setDelegate(&reports);
            const ReferencePath path(c.elements());
            const double t0 = CACurrentMediaTime();
            build->start();
            // Stops at 0.999 because the exact end of a pass is also the start of the next one, or
            // the end of the run.
            for (double f : { 0.0, 0.25, 0.5, 0.75, 0.999 }) {
                for (int r = 0; r < int(repeat); ++r) {
                    const double t = (r + f) * d;
                    const GraphicsPoint expect = path.at(c.overall(f), c.paced, c.perElement);
                    const GraphicsPoint got = shown(*view, t0 + t);
                    EXPECT_NEAR(got.x, expect.x, 0.6) << "t = " << t;
                    EXPECT_NEAR(got.y, expect.y, 0.6) << "t = " << t;
                }
            }
            // Just past the last pass, so the end has been reported; the count of 1 holds for both
            // repeats.
            harness.advance(d * repeat + 0.05);
            EXPECT_EQ(reports.stops.size(), 1u);
            build->stop();
            view->removeFromSuperview();
        }
    }
}

TEST_F(MovingBuildsTest, EdgeCasesOfTheGeometry)
{
    // Revolve on a slide view 100 high: r = 12, so the entrance starts 24
    // below the place.
    Ref<UIView> small = UIView::Create({ 0, 0, 200, 100 });
    slide->addSubview(*small);
    Ref<UIView> inSmall = object({ 40, 40, 20, 20 }, small.get());
    RefPtr<ViewAnimation> revolve = effect("CenterRevolveAnimation", kOptionEntrance, 1, 1, { inSmall });
    const double t0 = CACurrentMediaTime();
    revolve->start();
    EXPECT_NEAR(shown(*inSmall, t0).y, 50 + 24, 1e-6);
    revolve->stop();
    // The bounce ends a hair from the place, and the exit starts away.
    Ref<UIView> view = object({ 100, 200, 300, 150 });
    RefPtr<ViewAnimation> inMade = effect("BounceAnimation", kOptionEntrance, 1, 1, { view });
    // The cast relies on the class name passed to the factory. The path is kept in a variable
    // because the point list below is a reference into it.
    Ref<GraphicsPath> inPath = static_cast<BounceAnimation&>(*inMade).bouncePath(*view);
    const std::vector<GraphicsPoint>& a = inPath->GetPoints();
    // The table's last point is (0.99965, 0.99977) from an origin one size up and left, so x is
    // 250 - 300 + 0.99965 * 300 = 249.895.
    EXPECT_NEAR(a.back().x, 250 - 0.00035 * 300, 1e-9);
    EXPECT_NEAR(a.back().y, 275 - 0.00023 * 150, 1e-9);
    RefPtr<ViewAnimation> outMade = effect("BounceAnimation", kOptionExit, 1, 1, { view });
    Ref<GraphicsPath> outPath = static_cast<BounceAnimation&>(*outMade).bouncePath(*view);
    const std::vector<GraphicsPoint>& b = outPath->GetPoints();
    EXPECT_NEAR(b.front().x, 250 + 0.08177 * 300, 1e-9);
    EXPECT_NEAR(b.front().y, 275 + 0.06366 * 150, 1e-9);
    // Ten segments in, nine out, each a quadratic curve.
    for (bool exit : { false, true }) {
        RefPtr<ViewAnimation> made
            = effect("SpiralInOutAnimation", exit ? kOptionExit : kOptionEntrance, 1, 1, { view });
        Ref<GraphicsPath> spiral = static_cast<SpiralInOutAnimation&>(*made).spiralPath(*view);
        size_t quads = 0;
        for (GraphicsPath::Element e : spiral->GetElements())
            quads += e == GraphicsPath::Element::kQuad;
        EXPECT_EQ(quads, exit ? 9u : 10u);
        const GraphicsPoint first = spiral->GetPoints().front();
        if (!exit) {
            // At x = -150 the object, 300 wide, has its right edge exactly on the slide's left
            // edge.
            EXPECT_NEAR(first.x, -150, 1e-3) << "from just beyond the left edge";
            EXPECT_NEAR(first.y, 275, 1e-3);
        } else {
            EXPECT_NEAR(first.x, 250, 1e-3);
            const GraphicsPoint last = spiral->GetPoints().back();
            const GraphicsPoint tenth = SpiralInOutAnimation::f(*view, SpiralInOutAnimation::kStep);
            EXPECT_NEAR(last.x, tenth.x, 1e-3) << "ends at f(2π/10), not at the edge";
        }
    }
}

TEST_F(MovingBuildsTest, SpiralPointsAreAlwaysNumbers)
{
    // A superview of zero width, and a centre at −w/2 (r0 = 0).
    Ref<UIView> thin = UIView::Create({ 0, 0, 0, 768 });
    slide->addSubview(*thin);
    Ref<UIView> inThin = object({ 10, 10, 40, 40 }, thin.get());
    Ref<UIView> atEdge = object({ -40, 300, 40, 40 });
    // Centred at x = -20, half its own width left of the slide. This and the zero-width parent are
    // sizes for which a division in the spiral could lose its meaning.
    for (UIView* view : { inThin.get(), atEdge.get() }) {
        for (bool exit : { false, true }) {
            SCOPED_TRACE(exit);
            RefPtr<ViewAnimation> made
                = effect("SpiralInOutAnimation", exit ? kOptionExit : kOptionEntrance, 1, 1, { Ref<UIView>(*view) });
            Ref<GraphicsPath> spiral = static_cast<SpiralInOutAnimation&>(*made).spiralPath(*view);
            ASSERT_FALSE(spiral->IsEmpty());
            for (const GraphicsPoint& q : spiral->GetPoints())
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
            Reports reports;
            made->setDelegate(&reports);
            const double t0 = CACurrentMediaTime();
            made->start();
            for (double t : { 0.0, 0.5, 0.9 }) {
                const GraphicsPoint q = shown(*view, t0 + t);
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
            }
            harness.advance(1.05);
            EXPECT_EQ(reports.stops.size(), 1u);
        }
    }
    // The zero-width spiral is one straight move.
    RefPtr<ViewAnimation> made = effect("SpiralInOutAnimation", kOptionEntrance, 1, 1, { inThin });
    Ref<GraphicsPath> straight = static_cast<SpiralInOutAnimation&>(*made).spiralPath(*inThin);
    // One element to move to the start and one for the way to the end, without curves.
    EXPECT_EQ(straight->GetElements().size(), 2u);
}

TEST_F(MovingBuildsTest, FloatInOutBothDirectionsAndItsDelay)
{
    struct Case {
        // On a screen with y downward, the from-top entrance starts 76.8 lower, a tenth of the
        // slide's height, and moves up; without a direction bit it does the same. An exit travels
        // the same line in reverse.
        uint32_t options;
        double from, to; // y, object centred at 275, d = 76.8
    } cases[] = {
        { kOptionEntrance | kOptionFromTop, 275 + 76.8, 275 },
        { kOptionEntrance, 275 + 76.8, 275 },
        { kOptionEntrance | kOptionFromBottom, 275 - 76.8, 275 },
        { kOptionExit | kOptionFromTop, 275, 275 + 76.8 },
        { kOptionExit | kOptionFromBottom, 275, 275 - 76.8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Ref<UIView> view = object({ 100, 200, 300, 150 });
        RefPtr<ViewAnimation> build = BuiltinAnimation::animationWithClassName("FloatInOutAnimation", { view },
            std::nullopt, nullptr, c.options, 0.5f, 1, 1, kOnTapStartType, NAN, nullptr, false, 0, 0);
        ASSERT_TRUE(build);
        const double t0 = CACurrentMediaTime();
        build->start();
        const bool exit = c.options & kOptionExit;
        // Held at the start, and faded, through the delay.
        EXPECT_NEAR(shown(*view, t0 + 0.25).y, c.from, 1e-3);
        EXPECT_NEAR(shownNumber(*view, "opacity", t0 + 0.25), exit ? 1 : 0, 1e-6);
        // One second is the delay of 0.5 plus half the duration, so place and opacity are both
        // halfway, for example 313.4 between 351.8 and 275.
        EXPECT_NEAR(shown(*view, t0 + 1.0).y, (c.from + c.to) / 2, 1e-3);
        EXPECT_NEAR(shownNumber(*view, "opacity", t0 + 1.0), 0.5, 1e-6);
        build->stop();
        view->removeFromSuperview();
    }
}

TEST_F(MovingBuildsTest, CreditsAndRiseLeaveLayerStateOnly)
{
    for (bool exit : { false, true }) {
        Ref<UIView> view = object({ 100, 200, 300, 150 });
        RefPtr<ViewAnimation> credits
            = effect("CreditsAnimation", exit ? kOptionExit : kOptionEntrance, 1, 1, { view });
        const double t0 = CACurrentMediaTime();
        credits->start();
        // Centres a whole object height beyond the slide's edges, so the object is out of sight at
        // both ends. The exit rolls the other way.
        const GraphicsPoint below { 250, 768 + 150 }, above { 250, -150 };
        const GraphicsPoint from = exit ? above : below, to = exit ? below : above;
        for (double t : { 0.0, 0.25, 0.5, 0.75 }) {
            EXPECT_NEAR(shown(*view, t0 + t).y, from.y + (to.y - from.y) * t, 1e-3);
        }
        // The centre stays while the roll runs: a frame draws its shape
        // about it, so a frame drawn again mid-run keeps its picture.
        harness.advance(0.5);
        EXPECT_EQ(view->position().x, 250);
        EXPECT_EQ(view->position().y, 275);
        // Together with the half second before, this is 1.05 s, just past the end of the run.
        harness.advance(0.55);
        // Parked when the roll reports, before the run is stopped.
        EXPECT_EQ(view->position().x, -999);
        EXPECT_EQ(view->position().y, -999);
        credits->stop();
        EXPECT_EQ(view->position().x, -999);
        EXPECT_EQ(view->position().y, -999);
        view->removeFromSuperview();

        // Stopped part way, the roll leaves the object parked too.
        Ref<UIView> stopped = object({ 100, 200, 300, 150 });
        RefPtr<ViewAnimation> early
            = effect("CreditsAnimation", exit ? kOptionExit : kOptionEntrance, 1, 1, { stopped });
        early->start();
        harness.advance(0.3);
        early->stop();
        EXPECT_EQ(stopped->position().x, -999);
        EXPECT_EQ(stopped->position().y, -999);
        stopped->removeFromSuperview();

        Ref<UIView> riser = object({ 100, 200, 300, 150 });
        // The rise starts from the opposite of its final opacity, so the check after start shows
        // that the layer's own value is set at once and not at the end of the run.
        riser->setAlpha(exit ? 1 : 0);
        RefPtr<ViewAnimation> rise = effect("RiseSinkAnimation", exit ? kOptionExit : kOptionEntrance, 1, 1, { riser });
        rise->start();
        EXPECT_EQ(riser->opacity(), exit ? 0 : 1);
        harness.advance(1.05);
        rise->stop();
        riser->removeFromSuperview();
    }
}

} // namespace moving_builds_test
} // namespace kelmo
