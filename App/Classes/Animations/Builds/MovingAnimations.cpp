/*
 * Turns a view's position and its superview's size into position, scale, rotation and opacity
 * animations that bring the view in or take it out. A startWithView here runs its base class
 * first, asks effectiveOptions() whether this is an exit, builds its animations and passes them to
 * AddAll. Paths go through Along, which replaces one that holds a point that is not finite, and
 * opacity comes from Fade. AddAll gives the delegate to the last animation of the primary view
 * alone, so a run of several animations on several views reports through one of them. Credits also
 * moves its views far out of sight when it stops or ends.
 */
#include "App/Classes/Animations/Builds/MovingAnimations.h"

#include "App/Classes/Animations/ViewAnimationSupport.h"

#include <cmath>

namespace kelmo {

// Each name repeats the className() of its class, so renaming a class means changing both places.
void registerMovingAnimations()
{
    BuiltinAnimation::registerAnimationClass<FloatInOutAnimation>("FloatInOutAnimation");
    BuiltinAnimation::registerAnimationClass<RiseSinkAnimation>("RiseSinkAnimation");
    BuiltinAnimation::registerAnimationClass<SpiralInOutAnimation>("SpiralInOutAnimation");
    BuiltinAnimation::registerAnimationClass<CenterRevolveAnimation>("CenterRevolveAnimation");
    BuiltinAnimation::registerAnimationClass<CurveUpDownAnimation>("CurveUpDownAnimation");
    BuiltinAnimation::registerAnimationClass<BoomerangAnimation>("BoomerangAnimation");
    BuiltinAnimation::registerAnimationClass<BounceAnimation>("BounceAnimation");
    BuiltinAnimation::registerAnimationClass<CreditsAnimation>("CreditsAnimation");
    BuiltinAnimation::registerAnimationClass<FloatAnimation>("FloatAnimation");
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// A view without a superview yields a zero size. The distances worked out from it then become 0
// and the object moves little or not at all, but nothing fails.
GraphicsSize SuperFrameSize(UIView& view)
{
    const GraphicsRect r = view.superview() ? view.superview()->frame() : GraphicsRect {};
    return { r.width, r.height };
}

GraphicsSize SuperBoundsSize(UIView& view)
{
    const GraphicsRect r = view.superview() ? view.superview()->bounds() : GraphicsRect {};
    return { r.width, r.height };
}

RefPtr<CAMediaTimingFunction> Named(const char* name)
{
    return CAMediaTimingFunction::functionWithName(name);
}
RefPtr<CAMediaTimingFunction> Curve(double x1, double y1, double x2, double y2)
{
    return CAMediaTimingFunction::functionWithControlPoints(x1, y1, x2, y2);
}

Ref<CABasicAnimation> Basic(BuiltinAnimation& effect, const char* keyPath, float delay = 0)
{
    return turnOfObject(
        animationWithKeyPath<CABasicAnimation>(keyPath, delay, effect.duration(), effect.repeatCount(), false));
}

// An entrance runs from 0 to 1 and an exit from 1 to 0. The delay matters only to a caller that
// passes one; the others start at once.
Ref<CABasicAnimation> Fade(BuiltinAnimation& effect, float delay = 0)
{
    Ref<CABasicAnimation> fade = Basic(effect, "opacity", delay);
    const bool exit = effect.effectiveOptions() & kOptionExit;
    setFromFloat(*fade, exit ? 1 : 0);
    setToFloat(*fade, exit ? 0 : 1);
    return fade;
}

// The caller gives the entrance's values and an exit swaps them. With 0.3 and 1 an entrance scales
// from 0.3 up to 1, and an exit from 1 down to 0.3.
Ref<CABasicAnimation> Between(BuiltinAnimation& effect, const char* keyPath, float entranceFrom, float entranceTo)
{
    Ref<CABasicAnimation> a = Basic(effect, keyPath);
    const bool exit = effect.effectiveOptions() & kOptionExit;
    setFromFloat(*a, exit ? entranceTo : entranceFrom);
    setToFloat(*a, exit ? entranceFrom : entranceTo);
    return a;
}

// A path-following "position" animation; a path holding a point that
// is not a finite number stands still at the view's place instead.
Ref<CAKeyframeAnimation> Along(BuiltinAnimation& effect, UIView& view, Ref<GraphicsPath> path)
{
    Ref<CAKeyframeAnimation> move
        = animationWithKeyPath<CAKeyframeAnimation>("position", 0, effect.duration(), effect.repeatCount(), false);
    // One bad coordinate anywhere condemns the whole path, since a layer cannot follow part of it.
    bool finite = true;
    for (const GraphicsPoint& p : path->GetPoints())
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    if (!finite) {
        const GraphicsPoint p = view.position();
        path = GraphicsPath::Create();
        path->MoveTo(p.x, p.y);
        path->LineTo(p.x, p.y);
    }
    move->setPath(std::move(path));
    return move;
}

// Adds in order; the last reports on the primary view.
void AddAll(BuiltinAnimation& effect, UIView& view, bool primary, std::initializer_list<CAAnimation*> animations)
{
    // The last entry is found by its address, so the order of the caller's list decides which
    // animation reports. An empty list gives null and the loop does nothing. The delegate is set
    // before the animation is handed to the view.
    const CAAnimation* last = animations.size() ? *(animations.end() - 1) : nullptr;
    for (CAAnimation* a : animations) {
        if (primary && a == last)
            a->setDelegate(effect.platformDelegate());
        addAnimation(view, *a, effect.animationGroupName());
    }
}

// The arc below the object: from (x, y + 2r) through (x + r, y + r) to
// (x, y) on entrance, the other way on exit.
Ref<GraphicsPath> RevolveArc(GraphicsPoint p, double r, bool exit)
{
    // MoveTo goes to the very point where the arc begins, so no joining line is drawn. With p =
    // (100, 100) and r = 50 the centre is (100, 150): an entrance starts at (100, 200), passes
    // (150, 150) and ends at (100, 100). The sweep is half a turn, positive on exit and negative
    // on entrance, and both pass on the right-hand side.
    Ref<GraphicsPath> path = GraphicsPath::Create();
    if (exit) {
        path->MoveTo(p.x, p.y);
        path->AddRelativeArc(p.x, p.y + r, r, 3 * kPi / 2, kPi);
    } else {
        path->MoveTo(p.x, p.y + 2 * r);
        path->AddRelativeArc(p.x, p.y + r, r, kPi / 2, -kPi);
    }
    return path;
}

} // namespace

// ---- Float in and out ----

std::vector<std::pair<uint32_t, const char*>> FloatInOutAnimation::optionsArray()
{
    return { { 2, "!Float Up!" }, { 8, "!Float Down!" } };
}

void FloatInOutAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    const bool exit = effectiveOptions() & kOptionExit;
    // Down needs the bottom bit without the top bit; with both set, or neither, the object floats
    // up.
    const bool down = (effectiveOptions() & kOptionFromBottom) && !(effectiveOptions() & kOptionFromTop);
    // The sign places the far point below the object for up and above it for down. In a superview
    // 600 high, an object at y = 300 has its far point at 360 when floating up and at 240 when
    // floating down. An exit uses the same point as its end, which is why Float Down leaves
    // upwards.
    const double d = 0.1 * SuperFrameSize(view).height * (down ? -1 : 1);
    const GraphicsPoint p = view.position(), away { p.x, p.y + d };
    Ref<CABasicAnimation> move = Basic(*this, "position", delay());
    setFromPoint(*move, exit ? p : away);
    setToPoint(*move, exit ? away : p);
    // Both animations may begin after a delay. Filling both ways shows the first value during the
    // wait and holds the last one afterwards; without it an entering object would stand visible in
    // its place until the delay had passed.
    move->setFillMode(CAFillMode::kBoth);
    Ref<CABasicAnimation> fade = Fade(*this, delay());
    fade->setFillMode(CAFillMode::kBoth);
    AddAll(*this, view, primary, { move.get(), fade.get() });
}

// ---- Rise and sink ----

void RiseSinkAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    const bool exit = effectiveOptions() & kOptionExit;
    const double h = SuperFrameSize(view).height;
    const GraphicsPoint p = view.position();
    // The far end is y = h, which puts the object's centre on the superview's bottom edge.
    const double ys = exit ? p.y : h, ye = exit ? h : p.y;
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->MoveTo(p.x, ys);
    // The first control point equals the start and the second lies 0.3h above the resting place,
    // so the object swings past that place. With h = 1000 and p.y = 400 an entrance goes from 1000
    // with its second control at 100: three quarters along the curve it is at about 367, above its
    // place, and then settles to 400. An exit rises a little first and then sinks.
    path->CubicTo(p.x, ys, p.x, p.y - 0.3 * h, p.x, ye);
    Ref<CAKeyframeAnimation> move = Along(*this, view, path);
    Ref<CABasicAnimation> fade = Fade(*this);
    AddAll(*this, view, primary, { move.get(), fade.get() });
    // The view's own alpha is set to the value the fade ends on, so the two agree once the fade no
    // longer applies.
    view.setAlpha(exit ? 0 : 1);
}

// ---- Spiral ----

GraphicsPoint SpiralInOutAnimation::f(UIView& view, float t)
{
    // The radius shrinks linearly from r0 to 0 over one full turn, and the angle starts at π, on
    // the left. With px = 400 and w = 200, r0 is 500: x is −100 at t = 0, just outside the left
    // edge, 650 at t = π and 400 at 2π. The aspect squeezes the turn vertically to the superview's
    // proportions, for example 0.75 for 1024 by 768.
    const GraphicsPoint position = view.position();
    const float px = float(position.x), py = float(position.y);
    const float w = float(view.bounds().width);
    const GraphicsSize parent = SuperFrameSize(view);
    const float ws = float(parent.width), hs = float(parent.height);
    // No usable width: the spiral flattens to its horizontal line.
    float aspect = std::fabs(ws) < 0.001f || std::isnan(ws) ? 0.0f : hs / ws;
    if (!std::isfinite(aspect))
        aspect = 0;
    const float r0 = px + w / 2;
    const float r = r0 - r0 * t / (2 * float(kPi));
    return { px + r * std::cos(float(kPi) + t), py + r * aspect * std::sin(float(kPi) + t) };
}

void SpiralInOutAnimation::addSegmentFromTime(GraphicsPath& path, UIView& view, float t0, float t1)
{
    // The tangents are taken as small forward steps of t. Their length and sign do not affect
    // where the two lines cross, so the same code serves an exit, whose segments have t0 greater
    // than t1.
    const GraphicsPoint p0 = f(view, t0), q0 = f(view, t0 + 0.001f);
    const GraphicsPoint p1 = f(view, t1), q1 = f(view, t1 + 0.001f);
    const double d0x = q0.x - p0.x, d0y = q0.y - p0.y, d1x = q1.x - p1.x, d1y = q1.y - p1.y;
    // Solves p0 + s·d0 = p1 + u·d1 for s. With p0 = (0, 0), d0 = (1, 0), p1 = (2, 2) and d1 = (0,
    // 1), s is −2 / −1 = 2 and the control point is (2, 0). Parallel tangents make the divisor
    // zero, so the result is infinite or not a number, which the finite test below turns into a
    // straight line.
    const double s = (d1y * (p0.x - p1.x) - d1x * (p0.y - p1.y)) / (d1x * d0y - d1y * d0x);
    path.MoveTo(p0.x, p0.y);
    const GraphicsPoint c { p0.x + s * d0x, p0.y + s * d0y };
    if (std::isfinite(c.x) && std::isfinite(c.y))
        path.QuadTo(c.x, c.y, p1.x, p1.y);
    else
        path.LineTo(p1.x, p1.y);
}

Ref<GraphicsPath> SpiralInOutAnimation::spiralPath(UIView& view) const
{
    // The segments' ends, in float arithmetic: the exit's tenth t falls
    // just below zero, so it has nine.
    std::vector<std::pair<float, float>> segments;
    // The pairs are kept in the order of travel: an entrance climbs from t = 0, while an exit
    // begins at 2π, the view's place, and counts down.
    const float step = kStep;
    if (!(effectiveOptions() & kOptionExit)) {
        for (float t = 0; double(t) < 2 * kPi; t = t + step)
            segments.push_back({ t, t + step });
    } else {
        for (float t = float(2 * kPi) - step; t >= 0; t = t - step)
            segments.push_back({ t + step, t });
    }
    Ref<GraphicsPath> path = GraphicsPath::Create();
    const GraphicsSize parent = SuperFrameSize(view);
    // Written as a negated comparison so that a width that is not a number also lands here; a
    // plain "less than" would let it through.
    if (!(std::fabs(parent.width) >= 0.001) || !std::isfinite(parent.height)) {
        // No proportions to stretch a turn to: a straight move.
        const GraphicsPoint a = f(view, segments.front().first), b = f(view, segments.back().second);
        path->MoveTo(a.x, a.y);
        path->LineTo(b.x, b.y);
        return path;
    }
    for (const auto& [t0, t1] : segments)
        addSegmentFromTime(*path, view, t0, t1);
    return path;
}

void SpiralInOutAnimation::startWithView(UIView& view, bool primary)
{
    SimpleAnimation::startWithView(view, primary);
    const bool exit = effectiveOptions() & kOptionExit;
    // An entrance slows down as it arrives and an exit starts slowly. Path and scale share the one
    // timing, so the size stays in step with the distance travelled.
    RefPtr<CAMediaTimingFunction> timing = Named(exit ? "easeIn" : "easeOut");
    Ref<CAKeyframeAnimation> move = Along(*this, view, spiralPath(view));
    move->setTimingFunction(timing);
    Ref<CABasicAnimation> scale = Between(*this, "transform.scale", 0.3f, 1.0f);
    scale->setTimingFunction(timing);
    AddAll(*this, view, primary, { move.get(), scale.get() });
}

// ---- Revolve and curve ----

void CenterRevolveAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    // The radius is cut to a whole number: a height of 750 gives 93.75 and so 93.
    const double r = std::trunc(0.125 * SuperFrameSize(view).height);
    Ref<CAKeyframeAnimation> move
        = Along(*this, view, RevolveArc(view.position(), r, effectiveOptions() & kOptionExit));
    // Paced mode spreads the time by distance, so the object keeps an even speed along the arc.
    move->setCalculationMode(CACalculationMode::kPaced);
    AddAll(*this, view, primary, { move.get() });
}

void CurveUpDownAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    const double r = 0.4 * SuperFrameSize(view).height;
    Ref<CAKeyframeAnimation> move
        = Along(*this, view, RevolveArc(view.position(), r, effectiveOptions() & kOptionExit));
    // Pacing evens out the speed along the path, and the easing then acts on the run as a whole.
    move->setCalculationMode(CACalculationMode::kPaced);
    move->setTimingFunction(Named("easeOut"));
    Ref<CABasicAnimation> scale = Between(*this, "transform.scale", 2, 1);
    scale->setTimingFunction(Named("easeOut"));
    Ref<CABasicAnimation> fade = Fade(*this);
    fade->setTimingFunction(Named("easeOut"));
    AddAll(*this, view, primary, { move.get(), scale.get(), fade.get() });
}

// ---- Boomerang ----

void BoomerangAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    const bool exit = effectiveOptions() & kOptionExit;
    const GraphicsSize s = SuperFrameSize(view);
    const GraphicsPoint p = view.position();
    // In a superview of 1000 by 600 an object at (400, 300) has far = (900, 240) and low = (400,
    // 360). An entrance flies from far to low and up into its place; an exit takes the same points
    // backwards.
    const GraphicsPoint far { p.x + 0.5 * s.width, p.y - 0.1 * s.height }, low { p.x, p.y + 0.1 * s.height };
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->MoveTo(exit ? p.x : far.x, exit ? p.y : far.y);
    path->LineTo(low.x, low.y);
    path->LineTo(exit ? far.x : p.x, exit ? far.y : p.y);
    Ref<CAKeyframeAnimation> move = Along(*this, view, path);
    // One function for each of the path's two lines, so the two counts must match. The object
    // slows into the low point and speeds up out of it.
    move->setTimingFunctions({ Named("easeOut"), Named("easeIn") });
    Ref<CABasicAnimation> turn = Basic(*this, "transform.rotation.z");
    // The two directions are not mirror images, so Between does not fit: an entrance turns from
    // −135° to 0, an exit from 0 to −81°.
    setFromFloat(*turn, exit ? 0 : float(-3 * kPi / 4));
    setToFloat(*turn, exit ? float(-0.45 * kPi) : 0);
    // The exit curve holds the turn back until late in the run, while the entrance curve does most
    // of it early. The fade below follows the same pattern.
    turn->setTimingFunction(exit ? Curve(0.6, 0, 0.65, 0) : Curve(0.2, 1.0, 0.25, 1.0));
    // Lasts half the duration, so the object is narrowest, at a tenth of its width, when the path
    // reaches its low point: the two lines get equal shares of the time.
    Ref<CABasicAnimation> thin
        = animationWithKeyPath<CABasicAnimation>("transform.scale.x", 0, duration() / 2, repeatCount(), true);
    setFromFloat(*thin, 1.0f);
    setToFloat(*thin, 0.1f);
    thin->setTimingFunction(Named("easeOut"));
    Ref<CABasicAnimation> fade = Fade(*this);
    fade->setTimingFunction(exit ? Curve(0.5, 0, 0.55, 0) : Curve(0.2, 1.0, 0.25, 1.0));
    AddAll(*this, view, primary, { move.get(), turn.get(), thin.get(), fade.get() });
}

// ---- Bounce ----

const BounceAnimation::Curve BounceAnimation::kCurves[8] = {
    { { 0.18871, 0.00000 }, { 0.10035, 0.03171 }, { 0.16615, 0.00000 } },
    { { 0.48420, 0.99977 }, { 0.33455, 0.00000 }, { 0.48420, 0.49977 } },
    { { 0.62969, 0.49977 }, { 0.48420, 0.74699 }, { 0.55903, 0.49977 } },
    { { 0.77500, 0.99977 }, { 0.70417, 0.49977 }, { 0.77500, 0.75162 } },
    { { 0.85035, 0.74699 }, { 0.77500, 0.87523 }, { 0.81285, 0.74699 } },
    { { 0.92517, 0.99977 }, { 0.88785, 0.74699 }, { 0.92517, 0.87106 } },
    { { 0.96267, 0.87523 }, { 0.92517, 0.93472 }, { 0.94375, 0.87523 } },
    { { 0.99965, 0.99977 }, { 0.98125, 0.87523 }, { 0.99965, 0.93912 } },
};

Ref<GraphicsPath> BounceAnimation::bouncePath(UIView& view) const
{
    // An entrance puts the origin one view size up and left of the place, so that the table's last
    // point, close to (1, 1), falls on it. A view of 200 by 100 at (500, 300) has its origin at
    // (300, 200), starts at about (316.4, 206.4) and ends at about (499.9, 300). An exit plays the
    // same curves in the same direction from the place itself and ends one view size down and
    // right of it.
    const GraphicsRect b = view.bounds();
    const GraphicsPoint p = view.position();
    const bool exit = effectiveOptions() & kOptionExit;
    const GraphicsPoint o = exit ? p : GraphicsPoint { p.x - b.width, p.y - b.height };
    auto at = [&](GraphicsPoint u) { return GraphicsPoint { o.x + u.x * b.width, o.y + u.y * b.height }; };
    Ref<GraphicsPath> path = GraphicsPath::Create();
    const GraphicsPoint s = at(kStart);
    path->MoveTo(s.x, s.y);
    for (const Curve& c : kCurves) {
        // The table lists the end point first, whereas CubicTo wants both controls before it.
        const GraphicsPoint e = at(c.end), c1 = at(c.c1), c2 = at(c.c2);
        path->CubicTo(c1.x, c1.y, c2.x, c2.y, e.x, e.y);
    }
    return path;
}

void BounceAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    // With no paced mode and no timing function the eight curves get equal shares of the time, so
    // a long fall moves faster than a small hop.
    Ref<CAKeyframeAnimation> move = Along(*this, view, bouncePath(view));
    AddAll(*this, view, primary, { move.get() });
}

// ---- Credits ----

void CreditsAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    const bool exit = effectiveOptions() & kOptionExit;
    // Both ends lie a full object height beyond the superview, leaving half a height of clearance.
    // With hs = 600 and h = 100 the centre runs from 700 to −100 on entrance and back down on
    // exit.
    const double h = view.bounds().height, hs = SuperBoundsSize(view).height;
    const GraphicsPoint p = view.position(), below { p.x, hs + h }, above { p.x, -h };
    Ref<CABasicAnimation> roll = Basic(*this, "position");
    setFromPoint(*roll, exit ? above : below);
    setToPoint(*roll, exit ? below : above);
    AddAll(*this, view, primary, { roll.get() });
}

void CreditsAnimation::stopWithView(UIView& view, bool primary, bool finished)
{
    view.setCenter(kParkedCentre);
    SimpleEntranceExitAnimation::stopWithView(view, primary, finished);
}

// The roll is over: every view is parked before the run reports, so no
// frame shows an object back in place.
void CreditsAnimation::animationDidStop(CAAnimation& animation, bool finished)
{
    // Only the primary view's roll carries the delegate, so this call stands for the whole group
    // and must park the other views as well.
    const Views views = allAnimatedViews();
    for (const Ref<UIView>& view : views)
        view->setCenter(kParkedCentre);
    SimpleEntranceExitAnimation::animationDidStop(animation, finished);
}

// ---- Float ----

void FloatAnimation::startWithView(UIView& view, bool primary)
{
    SimpleEntranceExitAnimation::startWithView(view, primary);
    const bool exit = effectiveOptions() & kOptionExit;
    const GraphicsSize s = SuperFrameSize(view);
    // Both controls shape one swing. In a superview of 1000 by 600 with p = (500, 300), the far
    // point is (850, 90) and the bending control (150, 510). Three quarters along its curve an
    // entering object is at about (407, 356), left of and below its place, before it swings back.
    // An exit dips the same way first.
    const double a = 0.35 * s.width, b = 0.35 * s.height;
    const GraphicsPoint p = view.position(), up { p.x + a, p.y - b };
    Ref<GraphicsPath> path = GraphicsPath::Create();
    if (exit) {
        path->MoveTo(p.x, p.y);
        path->CubicTo(p.x, p.y, p.x - a, p.y + b, up.x, up.y);
    } else {
        path->MoveTo(up.x, up.y);
        path->CubicTo(up.x, up.y, p.x - a, p.y + b, p.x, p.y);
    }
    Ref<CAKeyframeAnimation> move = Along(*this, view, path);
    // Only the turn and the fade take this timing; the path keeps its default pace.
    RefPtr<CAMediaTimingFunction> timing = exit ? Curve(0.7, 0, 0.8, 1.0) : Curve(0.5, 1.0, 0.6, 1.0);
    Ref<CABasicAnimation> turn = Between(*this, "transform.rotation.z", float(-kPi / 2), 0);
    turn->setTimingFunction(timing);
    Ref<CABasicAnimation> fade = Fade(*this);
    fade->setTimingFunction(timing);
    AddAll(*this, view, primary, { move.get(), turn.get(), fade.get() });
}

} // namespace kelmo
