/*
 * Turns a layer time into an animated value in two steps: stateAtTime maps the time to a phase and
 * an eased progress, and valueAtProgress maps that progress to a CAValue by blending two values,
 * walking a list of key values or following a flattened path. The numeric setters check their
 * input and keep the old value when they refuse it, so evaluation works on bounded numbers. A path
 * is flattened once, when it is set, and copies of the animation share the result. Display links
 * stand apart: a static list owns the started ones, and each re-arms a one-shot timer for every
 * frame it delivers.
 */
#include "Platform/UI/CAAnimation.h"

#include "Platform/UI/UIApplication.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelmo {

double CACurrentMediaTime()
{
    return UIApplication::now();
}

namespace {

double MixNumber(double a, double b, double f)
{
    // f is not clamped, so an overshooting timing curve carries on past the end value: mixing 10
    // and 20 at 1.1 gives 21.
    return a + (b - a) * f;
}

// Negative times pass, as begin times and offsets may be negative; setDuration tests the sign
// itself.
bool FiniteTime(double t)
{
    return std::isfinite(t) && std::abs(t) <= CAAnimation::kMaxTime;
}

} // namespace

// Values.

bool CAValue::IsFinite() const
{
    // One overload per kind in Storage: std::visit does not compile if a kind is added that no
    // overload accepts.
    struct Visitor {
        static bool In(double v) { return std::abs(v) <= kMaxMagnitude; } // false for NaN
        bool operator()(std::monostate) const { return true; }
        bool operator()(double v) const { return In(v); }
        bool operator()(GraphicsPoint p) const { return In(p.x) && In(p.y); }
        bool operator()(GraphicsSize s) const { return In(s.width) && In(s.height); }
        bool operator()(const GraphicsRect& r) const { return In(r.x) && In(r.y) && In(r.width) && In(r.height); }
        bool operator()(const GraphicsColor& c) const { return In(c.red) && In(c.green) && In(c.blue) && In(c.alpha); }
        bool operator()(const CATransform3D& t) const
        {
            const std::array<double, 16> v = t.Values();
            return std::all_of(v.begin(), v.end(), In);
        }
        bool operator()(const RefPtr<GraphicsImage>&) const { return true; }
        bool operator()(const RefPtr<GraphicsPath>&) const { return true; }
    };
    return std::visit(Visitor {}, value);
}

namespace {

// Paths of the same elements interpolate point by point.
bool SameShape(const GraphicsPath& a, const GraphicsPath& b)
{
    // The point counts must match as well, because MixPaths reads both point lists with one index.
    return a.GetElements() == b.GetElements() && a.GetPointCount() == b.GetPointCount();
}

// Replays the elements of a with blended points. Moves and lines use up one point, quads two,
// cubics three and closes none, so the index stays in step only for paths that passed SameShape.
Ref<GraphicsPath> MixPaths(const GraphicsPath& a, const GraphicsPath& b, double f)
{
    Ref<GraphicsPath> out = GraphicsPath::Create();
    const auto& pa = a.GetPoints();
    const auto& pb = b.GetPoints();
    size_t i = 0;
    auto next = [&]() {
        const GraphicsPoint p { MixNumber(pa[i].x, pb[i].x, f), MixNumber(pa[i].y, pb[i].y, f) };
        ++i;
        return p;
    };
    for (GraphicsPath::Element e : a.GetElements()) {
        switch (e) {
        case GraphicsPath::Element::kMove: {
            const GraphicsPoint p = next();
            out->MoveTo(p.x, p.y);
            break;
        }
        case GraphicsPath::Element::kLine: {
            const GraphicsPoint p = next();
            out->LineTo(p.x, p.y);
            break;
        }
        case GraphicsPath::Element::kQuad: {
            // Declarators are initialised from left to right, so c takes the control point and p
            // the end point. Calling next() twice among the arguments of QuadTo would leave that
            // order open.
            const GraphicsPoint c = next(), p = next();
            out->QuadTo(c.x, c.y, p.x, p.y);
            break;
        }
        case GraphicsPath::Element::kCubic: {
            const GraphicsPoint c1 = next(), c2 = next(), p = next();
            out->CubicTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
            break;
        }
        case GraphicsPath::Element::kClose:
            out->Close();
            break;
        }
    }
    return out;
}

} // namespace

CAValue CAValue::Interpolate(const CAValue& from, const CAValue& to, double f)
{
    // Past this test both values hold the same kind, so the unchecked dereferences of to.As below
    // cannot meet null. The step falls at the half itself: f = 0.5 already gives to.
    if (from.value.index() != to.value.index() || from.IsNone())
        return f < 0.5 ? from : to;
    if (const double* a = from.As<double>())
        return MixNumber(*a, *to.As<double>(), f);
    if (const GraphicsPoint* a = from.As<GraphicsPoint>()) {
        const GraphicsPoint& b = *to.As<GraphicsPoint>();
        return GraphicsPoint { MixNumber(a->x, b.x, f), MixNumber(a->y, b.y, f) };
    }
    if (const GraphicsSize* a = from.As<GraphicsSize>()) {
        const GraphicsSize& b = *to.As<GraphicsSize>();
        return GraphicsSize { MixNumber(a->width, b.width, f), MixNumber(a->height, b.height, f) };
    }
    if (const GraphicsRect* a = from.As<GraphicsRect>()) {
        const GraphicsRect& b = *to.As<GraphicsRect>();
        return GraphicsRect { MixNumber(a->x, b.x, f), MixNumber(a->y, b.y, f), MixNumber(a->width, b.width, f),
            MixNumber(a->height, b.height, f) };
    }
    if (const GraphicsColor* a = from.As<GraphicsColor>()) {
        const GraphicsColor& b = *to.As<GraphicsColor>();
        return GraphicsColor { MixNumber(a->red, b.red, f), MixNumber(a->green, b.green, f),
            MixNumber(a->blue, b.blue, f), MixNumber(a->alpha, b.alpha, f) };
    }
    if (const CATransform3D* a = from.As<CATransform3D>())
        return CATransform3D::Interpolate(*a, *to.As<CATransform3D>(), f);
    if (const RefPtr<GraphicsPath>* a = from.As<RefPtr<GraphicsPath>>()) {
        const RefPtr<GraphicsPath>& b = *to.As<RefPtr<GraphicsPath>>();
        // A null path on either side or a different shape falls through to the step at the end, as
        // images do.
        if (*a && b && SameShape(**a, *b))
            return RefPtr<GraphicsPath>(MixPaths(**a, *b, f));
    }
    return f < 0.5 ? from : to;
}

CAValue CAValue::Add(const CAValue& base, const CAValue& delta)
{
    // Kinds that differ cannot be summed: an empty delta leaves the base as it is, and another
    // kind of delta replaces it.
    if (base.value.index() != delta.value.index())
        return delta.IsNone() ? base : delta;
    if (const double* a = base.As<double>())
        return *a + *delta.As<double>();
    if (const GraphicsPoint* a = base.As<GraphicsPoint>()) {
        const GraphicsPoint& b = *delta.As<GraphicsPoint>();
        return GraphicsPoint { a->x + b.x, a->y + b.y };
    }
    if (const GraphicsSize* a = base.As<GraphicsSize>()) {
        const GraphicsSize& b = *delta.As<GraphicsSize>();
        return GraphicsSize { a->width + b.width, a->height + b.height };
    }
    if (const GraphicsRect* a = base.As<GraphicsRect>()) {
        const GraphicsRect& b = *delta.As<GraphicsRect>();
        return GraphicsRect { a->x + b.x, a->y + b.y, a->width + b.width, a->height + b.height };
    }
    if (const GraphicsColor* a = base.As<GraphicsColor>()) {
        const GraphicsColor& b = *delta.As<GraphicsColor>();
        return GraphicsColor { a->red + b.red, a->green + b.green, a->blue + b.blue, a->alpha + b.alpha };
    }
    if (const CATransform3D* a = base.As<CATransform3D>())
        return CATransform3D::Concat(*delta.As<CATransform3D>(), *a);
    // Images and paths have no sum, so the delta replaces the base.
    return delta;
}

// Euclidean distance over all components, so the rects (0, 0, 10, 10) and (3, 4, 10, 10) are 5
// apart. Images and paths fill in no components and come out as 0.
double CAValue::Distance(const CAValue& a, const CAValue& b)
{
    if (a.value.index() != b.value.index())
        return 0;
    std::vector<double> d;
    if (const double* x = a.As<double>())
        d = { *x - *b.As<double>() };
    else if (const GraphicsPoint* p = a.As<GraphicsPoint>())
        d = { p->x - b.As<GraphicsPoint>()->x, p->y - b.As<GraphicsPoint>()->y };
    else if (const GraphicsSize* s = a.As<GraphicsSize>())
        d = { s->width - b.As<GraphicsSize>()->width, s->height - b.As<GraphicsSize>()->height };
    else if (const GraphicsRect* r = a.As<GraphicsRect>()) {
        const GraphicsRect& q = *b.As<GraphicsRect>();
        d = { r->x - q.x, r->y - q.y, r->width - q.width, r->height - q.height };
    } else if (const GraphicsColor* c = a.As<GraphicsColor>()) {
        const GraphicsColor& q = *b.As<GraphicsColor>();
        d = { c->red - q.red, c->green - q.green, c->blue - q.blue, c->alpha - q.alpha };
    } else if (const CATransform3D* t = a.As<CATransform3D>()) {
        const auto u = t->Values(), v = b.As<CATransform3D>()->Values();
        for (size_t i = 0; i < 16; ++i)
            d.push_back(u[i] - v[i]);
    }
    double sum = 0;
    for (double x : d)
        sum += x * x;
    const double r = std::sqrt(sum);
    // A result that is not finite counts as 0, so one such pair cannot spoil the running total in
    // listValue.
    return std::isfinite(r) ? r : 0;
}

// Timing functions.

RefPtr<CAMediaTimingFunction> CAMediaTimingFunction::functionWithName(const std::string& name)
{
    if (name == "linear")
        return functionWithControlPoints(0, 0, 1, 1);
    if (name == "easeIn")
        return functionWithControlPoints(0.42, 0, 1, 1);
    if (name == "easeOut")
        return functionWithControlPoints(0, 0, 0.58, 1);
    if (name == "easeInEaseOut")
        return functionWithControlPoints(0.42, 0, 0.58, 1);
    if (name == "default")
        return functionWithControlPoints(0.25, 0.1, 0.25, 1);
    return nullptr;
}

RefPtr<CAMediaTimingFunction> CAMediaTimingFunction::functionWithControlPoints(
    double x1, double y1, double x2, double y2)
{
    for (double v : { x1, y1, x2, y2 }) {
        // The y values may leave [0, 1], which makes the curve overshoot; only their size is
        // bounded here.
        if (!std::isfinite(v) || std::abs(v) > 1e6)
            return nullptr;
    }
    // With x1 and x2 in this range x(t) never falls, which the bisection in solve relies on.
    if (x1 < 0 || x1 > 1 || x2 < 0 || x2 > 1)
        return nullptr;
    RefPtr<CAMediaTimingFunction> f = adoptRef(new CAMediaTimingFunction());
    f->m_x1 = x1;
    f->m_y1 = y1;
    f->m_x2 = x2;
    f->m_y2 = y2;
    return f;
}

RefPtr<CAMediaTimingFunction> CAMediaTimingFunction::springWithDamping(double dampingRatio, double initialVelocity)
{
    // A ratio of 0 is refused because solve divides by it to get the frequency.
    if (!std::isfinite(dampingRatio) || !(dampingRatio > 0) || dampingRatio > 1 || !std::isfinite(initialVelocity)
        || std::abs(initialVelocity) > 1e6)
        return nullptr;
    RefPtr<CAMediaTimingFunction> f = adoptRef(new CAMediaTimingFunction());
    f->m_spring = true;
    f->m_damping = dampingRatio;
    f->m_velocity = initialVelocity;
    return f;
}

// A spring reports the default points of a straight line here, so callers need isSpring to tell
// the two apart.
void CAMediaTimingFunction::getControlPoints(double& x1, double& y1, double& x2, double& y2) const
{
    x1 = m_x1;
    y1 = m_y1;
    x2 = m_x2;
    y2 = m_y2;
}

double CAMediaTimingFunction::solve(double x) const
{
    // Both ends are pinned exactly, which also removes the small remainder a spring still has at
    // the end of its leg. The negated test sends NaN to 0.
    if (!(x > 0))
        return 0;
    if (!(x < 1))
        return 1;
    if (m_spring) {
        const double zeta = m_damping;
        // The decay rate zeta * omega is then ln 1000, about 6.9, whatever the damping: a ratio of
        // 0.5 gives omega near 13.8, and the envelope at x = 1 is exp(-6.9) = 0.001.
        const double omega = std::log(1000.0) / zeta;
        const double v0 = m_velocity;
        // Critical damping needs its own formula, since wd below would be 0 and is divided by.
        if (zeta >= 1)
            return 1 - std::exp(-omega * x) * (1 + (omega - v0) * x);
        const double wd = omega * std::sqrt(1 - zeta * zeta);
        const double a = zeta * omega;
        // The slope at x = 0 equals v0, so a velocity of 0 starts from rest. The result can pass 1
        // while the spring swings.
        return 1 - std::exp(-a * x) * (std::cos(wd * x) + ((a - v0) / wd) * std::sin(wd * x));
    }
    // Bezier with P0 = (0, 0), P3 = (1, 1): find t with x(t) = x.
    const double cx = 3 * m_x1, bx = 3 * (m_x2 - m_x1) - cx, ax = 1 - cx - bx;
    // Coefficients of the cubic in powers of t, summing to 1 so that the curve ends at 1. For y1 =
    // 0 and y2 = 1 they are cy = 0, by = 3 and ay = -2, which is 3t² - 2t³.
    const double cy = 3 * m_y1, by = 3 * (m_y2 - m_y1) - cy, ay = 1 - cy - by;
    auto curveX = [&](double t) { return ((ax * t + bx) * t + cx) * t; };
    auto slopeX = [&](double t) { return (3 * ax * t + 2 * bx) * t + cx; };
    // Newton's method first, starting from t = x, which is already exact for the linear curve. It
    // usually settles within a few steps.
    double t = x;
    bool found = false;
    for (int i = 0; i < 8; ++i) {
        const double err = curveX(t) - x;
        if (std::abs(err) < 1e-12) {
            found = true;
            break;
        }
        const double slope = slopeX(t);
        // Dividing by a slope near 0 would throw t far off, so such curves go to the bisection, as
        // do steps that leave [0, 1].
        if (std::abs(slope) < 1e-9)
            break;
        t -= err / slope;
        if (t < 0 || t > 1)
            break;
    }
    // Slower but sure, because x(t) rises from 0 to 1. Sixty halvings narrow the interval to about
    // 1e-18, finer than the tolerance needs.
    if (!found) {
        double lo = 0, hi = 1;
        t = x;
        for (int i = 0; i < 60; ++i) {
            t = (lo + hi) / 2;
            const double v = curveX(t);
            if (std::abs(v - x) < 1e-12)
                break;
            if (v < x)
                lo = t;
            else
                hi = t;
        }
    }
    return ((ay * t + by) * t + cy) * t;
}

// Animations.

CAAnimation::CAAnimation(const CAAnimation& other)
    : Object(),
      m_delegate(other.m_delegate),
      m_removedOnCompletion(other.m_removedOnCompletion),
      m_timingFunction(other.m_timingFunction),
      m_values(other.m_values),
      m_beginTime(other.m_beginTime),
      m_duration(other.m_duration),
      m_repeatCount(other.m_repeatCount),
      m_autoreverses(other.m_autoreverses),
      m_timeOffset(other.m_timeOffset),
      m_speed(other.m_speed),
      m_fillMode(other.m_fillMode)
{
}

// Every subclass here overrides this to allocate its own type; one that did not would be copied as
// its base and lose its fields. The delegate and timing functions are shared with the original.
Ref<CAAnimation> CAAnimation::copy() const
{
    return adoptRef(new CAAnimation(*this));
}

// The pointer is borrowed: the animation's map keeps its reference, and replacing or removing the
// key may end the object's life.
Object* CAAnimation::valueForKey(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : it->second.get();
}

void CAAnimation::setValueForKey(const std::string& key, RefPtr<Object> value)
{
    // Setting null removes the key, so the map holds no null entries.
    if (value)
        m_values[key] = std::move(value);
    else
        m_values.erase(key);
}

bool CAAnimation::setBeginTime(double time)
{
    if (!FiniteTime(time))
        return false;
    m_beginTime = time;
    return true;
}

bool CAAnimation::setDuration(double duration)
{
    if (!FiniteTime(duration) || duration < 0)
        return false;
    m_duration = duration;
    return true;
}

bool CAAnimation::setRepeatCount(double count)
{
    // Fractions are kept, so 2.5 stops half-way through the third iteration. 0 is accepted and
    // later counts as 1.
    if (!std::isfinite(count) || count < 0 || count > kMaxRepeatCount)
        return false;
    m_repeatCount = count;
    return true;
}

bool CAAnimation::setTimeOffset(double offset)
{
    if (!FiniteTime(offset))
        return false;
    m_timeOffset = offset;
    return true;
}

bool CAAnimation::setSpeed(double speed)
{
    // Speed 0 is accepted and holds local time at 0, so a run with a positive duration stays
    // active at its starting point without ending.
    if (!std::isfinite(speed) || speed < 0 || speed > kMaxSpeed)
        return false;
    m_speed = speed;
    return true;
}

// Local time, not layer time: duration 2 with autoreverse and a count of 1.5 gives 6, which at
// speed 2 passes in 3 seconds of the layer's time.
double CAAnimation::activeDuration() const
{
    const double count = m_repeatCount > 0 ? m_repeatCount : 1;
    return m_duration * (m_autoreverses ? 2 : 1) * count;
}

CAAnimation::State CAAnimation::stateAtTime(double layerTime) const
{
    State state;
    // The time offset moves where the run starts within its span, not the
    // span: the run still lasts its active duration and wraps round.
    const double local = (layerTime - m_beginTime) * m_speed;
    const double count = m_repeatCount > 0 ? m_repeatCount : 1;
    const double legs = count * (m_autoreverses ? 2 : 1);
    const double active = activeDuration();
    // The progress at a position counted in legs.
    auto progressAt = [&](double q, bool atEnd) {
        // The whole part picks the leg and the fraction is the position inside it.
        double leg = std::floor(q);
        double frac = q - leg;
        // At the end of the run a whole number means the last leg is complete, not that another
        // begins. Without this, one plain leg (q = 1) would finish at progress 0 instead of 1.
        if (atEnd && frac == 0 && leg > 0) {
            leg -= 1;
            frac = 1;
        }
        // Odd legs run backwards: q = 1.25 is a quarter into leg 1, so u is 0.75. A full
        // autoreversed iteration ends with u = 0, back at the start value.
        const bool reversed = m_autoreverses && std::fmod(leg, 2.0) == 1;
        const double u = reversed ? 1 - frac : frac;
        return m_timingFunction ? m_timingFunction->solve(u) : u;
    };
    // A local time that is not finite is treated as before the run.
    if (!std::isfinite(local) || local < 0) {
        state.phase = Phase::kBefore;
        state.hasEffect = m_fillMode == CAFillMode::kBackwards || m_fillMode == CAFillMode::kBoth;
        state.progress = progressAt(0, false);
    } else if (!(local < active)) {
        // With a duration of 0 the span is empty, so a run comes straight here once its begin time
        // is reached.
        state.phase = Phase::kAfter;
        state.hasEffect = m_fillMode == CAFillMode::kForwards || m_fillMode == CAFillMode::kBoth;
        // A fractional count ends part-way: 2.5 legs freeze at the middle of leg 2, so a forwards
        // fill holds that value and not the final one.
        state.progress = progressAt(legs, true);
    } else {
        state.phase = Phase::kActive;
        state.hasEffect = true;
        double at = local;
        // Wraps the shifted position round the span: with a span of 2 and an offset of 0.5, local
        // 1.8 becomes 0.3. fmod keeps the sign of its first argument, so -0.5 needs the span added
        // to become 1.5.
        if (m_timeOffset != 0 && active > 0) {
            at = std::fmod(local + m_timeOffset, active);
            if (at < 0)
                at += active;
        }
        // The division is sound only in this branch: local is at least 0 and below active, so the
        // duration cannot be 0.
        state.progress = progressAt(std::min(at / m_duration, legs), false);
    }
    return state;
}

const std::string& CAAnimation::animatedKeyPath() const
{
    // Static, so the reference returned outlives the call.
    static const std::string none;
    return none;
}

CAValue CAAnimation::valueAtProgress(double, const CAValue&, const CAValue&) const
{
    return {};
}

Ref<CAAnimation> CAPropertyAnimation::copy() const
{
    return adoptRef(new CAPropertyAnimation(*this));
}

Ref<CAAnimation> CABasicAnimation::copy() const
{
    return adoptRef(new CABasicAnimation(*this));
}

bool CABasicAnimation::setFromValue(CAValue value)
{
    // An empty value passes this check, so setting one clears the start and brings back the
    // default from valueAtProgress.
    if (!value.IsFinite())
        return false;
    m_from = std::move(value);
    return true;
}

bool CABasicAnimation::setToValue(CAValue value)
{
    if (!value.IsFinite())
        return false;
    m_to = std::move(value);
    return true;
}

// With neither end set, the animation runs from what is presented to the model value: current 40
// and model 100 at progress 0.25 give 55.
CAValue CABasicAnimation::valueAtProgress(double progress, const CAValue& model, const CAValue& current) const
{
    const CAValue& from = m_from.IsNone() ? current : m_from;
    const CAValue& to = m_to.IsNone() ? model : m_to;
    return CAValue::Interpolate(from, to, progress);
}

// Key frames.

Ref<CAAnimation> CAKeyframeAnimation::copy() const
{
    return adoptRef(new CAKeyframeAnimation(*this));
}

bool CAKeyframeAnimation::setValues(std::vector<CAValue> values)
{
    if (values.size() > kMaxKeyframes)
        return false;
    // The whole list is checked before anything is stored, so a refused list leaves the old one
    // complete.
    for (const CAValue& v : values) {
        if (!v.IsFinite())
            return false;
    }
    m_values = std::move(values);
    return true;
}

bool CAKeyframeAnimation::setKeyTimes(std::vector<double> times)
{
    // One more than the number of values, because a discrete list may carry an extra closing time.
    // Order and range are not tested here; UsableKeyTimes decides at evaluation, when the number
    // of values or elements is known.
    if (times.size() > kMaxKeyframes + 1)
        return false;
    for (double t : times) {
        if (!std::isfinite(t))
            return false;
    }
    m_keyTimes = std::move(times);
    return true;
}

void CAKeyframeAnimation::setCalculationMode(CACalculationMode mode)
{
    m_mode = mode;
}

void CAKeyframeAnimation::setPath(RefPtr<GraphicsPath> path)
{
    // The points are taken now, so later changes to the path object show only after setPath is
    // called again.
    m_path = std::move(path);
    flatten();
}

namespace {

double Hypot(GraphicsPoint a, GraphicsPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

double DistanceToLine(GraphicsPoint p, GraphicsPoint a, GraphicsPoint b)
{
    const double len = Hypot(a, b);
    if (!(len > 0))
        return Hypot(a, p);
    // The cross product is twice the area of the triangle, and dividing by the base leaves its
    // height: p = (1, 3) against (0, 0)–(4, 0) gives 12 / 4 = 3.
    return std::abs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / len;
}

// How far p lies from the segment a–b (not the whole line: a control point
// in line with the chord but beyond its ends takes the curve past them).
double DistanceToSegment(GraphicsPoint p, GraphicsPoint a, GraphicsPoint b)
{
    const double len = Hypot(a, b);
    if (!(len > 0))
        return Hypot(a, p);
    // Position of p's projection, 0 at a and 1 at b. For p = (12, 0) and the segment (0, 0)–(10,
    // 0) it is 1.2, so the distance is 2 although p lies on the line.
    const double along = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (len * len);
    if (along < 0)
        return Hypot(a, p);
    if (along > 1)
        return Hypot(b, p);
    return DistanceToLine(p, a, b);
}

// Splits a cubic until its control points lie within the flatness of its
// chord (which bounds the curve's distance from it).
void FlattenCubic(
    GraphicsPoint p0, GraphicsPoint p1, GraphicsPoint p2, GraphicsPoint p3, int depth, std::vector<GraphicsPoint>& out)
{
    // The depth limit bounds one curve to 2^16 pieces, however large or odd its shape.
    if (depth >= 16
        || std::max(DistanceToSegment(p1, p0, p3), DistanceToSegment(p2, p0, p3)) <= CAAnimation::kFlatness) {
        // Only the end is added; the caller has already added the start, so neighbouring pieces do
        // not repeat their shared point.
        out.push_back(p3);
        return;
    }
    auto mid = [](GraphicsPoint a, GraphicsPoint b) { return GraphicsPoint { (a.x + b.x) / 2, (a.y + b.y) / 2 }; };
    // Halves the curve by repeated midpoints; m lies on the curve and joins the two halves. The
    // first half must be flattened first to keep the points in path order.
    const GraphicsPoint p01 = mid(p0, p1), p12 = mid(p1, p2), p23 = mid(p2, p3);
    const GraphicsPoint p012 = mid(p01, p12), p123 = mid(p12, p23), m = mid(p012, p123);
    FlattenCubic(p0, p01, p012, m, depth + 1, out);
    FlattenCubic(m, p123, p23, p3, depth + 1, out);
}

// Key times usable for count values: count of them, rising within [0, 1].
bool UsableKeyTimes(const std::vector<double>& times, size_t count)
{
    if (times.size() != count || count == 0)
        return false;
    for (size_t i = 0; i < times.size(); ++i) {
        // Equal neighbours are allowed and make a segment that takes no time. The first time need
        // not be 0, nor the last 1.
        if (times[i] < 0 || times[i] > 1 || (i > 0 && times[i] < times[i - 1]))
            return false;
    }
    return true;
}

} // namespace

void CAKeyframeAnimation::flatten()
{
    // Cleared before the early return, so a null or empty path makes valueAtProgress go back to
    // the list of values.
    m_flat = nullptr;
    if (!m_path || m_path->IsEmpty())
        return;
    auto flat = std::make_shared<Flattened>();
    const auto& points = m_path->GetPoints();
    size_t i = 0;
    // A path that begins without a move starts at the origin; has records whether a first point
    // has been stored yet.
    GraphicsPoint current { 0, 0 }, start { 0, 0 };
    bool has = false;
    std::vector<size_t> jumps;
    for (GraphicsPath::Element e : m_path->GetElements()) {
        switch (e) {
        case GraphicsPath::Element::kMove:
            current = start = points[i++];
            // A new subpath: a jump that takes no time and no length.
            if (has)
                jumps.push_back(flat->points.size());
            flat->points.push_back(current);
            has = true;
            // Skips the elementEnds entry below, so a move takes no share of the time: move, line,
            // line counts as two elements.
            continue;
        case GraphicsPath::Element::kLine:
            if (!has) {
                flat->points.push_back(current);
                has = true;
            }
            current = points[i++];
            flat->points.push_back(current);
            break;
        case GraphicsPath::Element::kQuad: {
            if (!has) {
                flat->points.push_back(current);
                has = true;
            }
            const GraphicsPoint c = points[i], p = points[i + 1];
            i += 2;
            // The same curve as a cubic, with control points two thirds of the way from each end
            // to c: ends (0, 0) and (6, 0) with c = (3, 3) give (2, 2) and (4, 2).
            const GraphicsPoint c1 { current.x + 2.0 / 3 * (c.x - current.x), current.y + 2.0 / 3 * (c.y - current.y) };
            const GraphicsPoint c2 { p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y) };
            FlattenCubic(current, c1, c2, p, 0, flat->points);
            current = p;
            break;
        }
        case GraphicsPath::Element::kCubic: {
            if (!has) {
                flat->points.push_back(current);
                has = true;
            }
            const GraphicsPoint c1 = points[i], c2 = points[i + 1], p = points[i + 2];
            i += 3;
            FlattenCubic(current, c1, c2, p, 0, flat->points);
            current = p;
            break;
        }
        case GraphicsPath::Element::kClose:
            if (!has)
                continue;
            // Closing travels back to the start of the subpath and counts as an element with its
            // own share of time.
            current = start;
            flat->points.push_back(current);
            break;
        }
        // Index of the element's last point. For move (0, 0), line (3, 4), line (3, 10) the ends
        // are 1 and 2, and the lengths below become 0, 5 and 11.
        flat->elementEnds.push_back(flat->points.size() - 1);
    }
    if (flat->points.empty())
        return;
    flat->lengths.resize(flat->points.size(), 0);
    for (size_t k = 1; k < flat->points.size(); ++k) {
        const bool jump = std::find(jumps.begin(), jumps.end(), k) != jumps.end();
        // A jump repeats the length before it, so no position can fall inside the gap between
        // subpaths.
        flat->lengths[k] = flat->lengths[k - 1] + (jump ? 0 : Hypot(flat->points[k - 1], flat->points[k]));
    }
    m_flat = flat;
}

// Needs m_flat, which holds at least one point whenever it is set.
CAValue CAKeyframeAnimation::pathValue(double p) const
{
    const Flattened& f = *m_flat;
    const size_t n = f.points.size();
    if (n == 1)
        return f.points[0];
    // The point at arc length s between flattened points a and b.
    auto atLength = [&](size_t a, size_t b, double s) -> GraphicsPoint {
        if (s <= f.lengths[a])
            return f.points[a];
        for (size_t k = a + 1; k <= b; ++k) {
            // The test for k == b catches lengths beyond the range, as from an overshooting curve.
            // The clamp then holds the point at b, so motion on a path does not leave its ends.
            if (s <= f.lengths[k] || k == b) {
                const double seg = f.lengths[k] - f.lengths[k - 1];
                const double u = seg > 0 ? std::clamp((s - f.lengths[k - 1]) / seg, 0.0, 1.0) : 1;
                return { MixNumber(f.points[k - 1].x, f.points[k].x, u),
                    MixNumber(f.points[k - 1].y, f.points[k].y, u) };
            }
        }
        return f.points[b];
    };
    const size_t elements = f.elementEnds.size();
    // A path of moves alone has no elements to share the time. It is handled here, where its
    // length of 0 shows the first point.
    if (m_mode == CACalculationMode::kPaced || elements == 0) {
        const double total = f.lengths.back();
        if (!(total > 0))
            return f.points[0];
        return atLength(0, n - 1, p * total);
    }
    // Element boundaries: the start, then each element's end.
    std::vector<double> times;
    if (UsableKeyTimes(m_keyTimes, elements + 1)) {
        times = m_keyTimes;
    } else {
        for (size_t k = 0; k <= elements; ++k)
            times.push_back(double(k) / double(elements));
    }
    if (m_mode == CACalculationMode::kDiscrete) {
        size_t k = 0;
        while (k + 1 < times.size() && p >= times[k + 1])
            ++k;
        // Boundary 0 is the start and boundary k the end of element k - 1: with two elements
        // sharing the time evenly, progress 0.5 shows the end of the first.
        return k == 0 ? f.points[0] : f.points[f.elementEnds[k - 1]];
    }
    size_t k = 0;
    // Stops at the last element, so progress of 1 or more still has a valid segment.
    while (k + 1 < elements && p >= times[k + 1])
        ++k;
    const size_t a = k == 0 ? 0 : f.elementEnds[k - 1];
    const size_t b = f.elementEnds[k];
    const double span = times[k + 1] - times[k];
    double u = span > 0 ? std::clamp((p - times[k]) / span, 0.0, 1.0) : 1;
    // A list of the wrong size is ignored as a whole, and a null entry leaves its segment linear.
    if (m_timingFunctions.size() == elements && m_timingFunctions[k])
        u = m_timingFunctions[k]->solve(u);
    return atLength(a, b, MixNumber(f.lengths[a], f.lengths[b], u));
}

// Needs at least one value; valueAtProgress returns early for an empty list.
CAValue CAKeyframeAnimation::listValue(double p) const
{
    const size_t n = m_values.size();
    if (n == 1)
        return m_values[0];
    // Running distances replace key times: values 0, 10 and 40 give 0, 10 and 40, so progress 0.5
    // looks for 20, a third of the way through the second segment.
    if (m_mode == CACalculationMode::kPaced) {
        std::vector<double> at(n, 0);
        for (size_t k = 1; k < n; ++k)
            at[k] = at[k - 1] + CAValue::Distance(m_values[k - 1], m_values[k]);
        const double total = at.back();
        // Equal values, and kinds without a distance such as images, give no length to move along,
        // so the first value stays.
        if (!(total > 0))
            return m_values[0];
        const double s = p * total;
        size_t k = 0;
        while (k + 2 < n && s >= at[k + 1])
            ++k;
        const double seg = at[k + 1] - at[k];
        return CAValue::Interpolate(
            m_values[k], m_values[k + 1], seg > 0 ? std::clamp((s - at[k]) / seg, 0.0, 1.0) : 1);
    }
    if (m_mode == CACalculationMode::kDiscrete) {
        std::vector<double> times;
        // With one time more than values, the last time only closes the final value's share and is
        // dropped.
        if (UsableKeyTimes(m_keyTimes, n) || UsableKeyTimes(m_keyTimes, n + 1)) {
            times.assign(m_keyTimes.begin(), m_keyTimes.begin() + long(n));
        } else {
            // Divides by n so the last value also gets a share: three values start at 0, 1/3 and
            // 2/3. The linear case below divides by n - 1, since its last value belongs at 1.
            for (size_t k = 0; k < n; ++k)
                times.push_back(double(k) / double(n));
        }
        size_t k = 0;
        while (k + 1 < n && p >= times[k + 1])
            ++k;
        return m_values[k];
    }
    std::vector<double> times;
    if (UsableKeyTimes(m_keyTimes, n)) {
        times = m_keyTimes;
    } else {
        for (size_t k = 0; k < n; ++k)
            times.push_back(double(k) / double(n - 1));
    }
    // Outside the key times the end values hold, so overshoot of the animation's own timing
    // function has no effect in this mode.
    if (p <= times[0])
        return m_values[0];
    if (p >= times[n - 1])
        return m_values[n - 1];
    size_t k = 0;
    // Equal times are skipped to the last of them: with 0, 0.5, 0.5, 1, progress 0.5 gives k = 2
    // and jumps straight to the third value.
    while (k + 2 < n && p >= times[k + 1])
        ++k;
    const double span = times[k + 1] - times[k];
    double u = span > 0 ? std::clamp((p - times[k]) / span, 0.0, 1.0) : 1;
    // The result is not clamped again, so a segment's own spring can carry the value past its key
    // value.
    if (m_timingFunctions.size() == n - 1 && m_timingFunctions[k])
        u = m_timingFunctions[k]->solve(u);
    return CAValue::Interpolate(m_values[k], m_values[k + 1], u);
}

CAValue CAKeyframeAnimation::valueAtProgress(double progress, const CAValue&, const CAValue&) const
{
    // A flattened path takes precedence over the list of values.
    if (m_flat)
        return pathValue(progress);
    if (m_values.empty())
        return {};
    return listValue(progress);
}

// Display links.

namespace {

// Links that run: held here, not by their timers, so a link left running
// on a loop that goes away is not a cycle.
std::vector<Ref<CADisplayLink>>& LiveLinks()
{
    static std::vector<Ref<CADisplayLink>> links;
    return links;
}

} // namespace

Ref<CADisplayLink> CADisplayLink::displayLinkWithAction(Action action)
{
    return adoptRef(new CADisplayLink(std::move(action)));
}

bool CADisplayLink::setFrameInterval(int interval)
{
    if (interval < 1)
        return false;
    m_frameInterval = interval;
    // Frames are counted again from the last timestamp; keeping the old count with the new
    // duration would move the next frame far off. At timestamp 2.0 an interval of 3 makes the next
    // frame due at 2.05. A paused link needs nothing, as resuming restarts the count.
    if (m_timer && !m_paused) {
        m_start = m_timestamp;
        m_frame = 0;
        schedule();
    }
    return true;
}

void CADisplayLink::start()
{
    if (!m_valid || m_started)
        return;
    m_started = true;
    // Must come before schedule, since the timer's callback does not hold the link itself.
    LiveLinks().push_back(Ref<CADisplayLink>(*this));
    m_start = CACurrentMediaTime();
    m_timestamp = m_start;
    m_frame = 0;
    if (!m_paused)
        schedule();
}

void CADisplayLink::setPaused(bool paused)
{
    if (paused == m_paused || !m_valid)
        return;
    m_paused = paused;
    if (paused) {
        // Pausing drops only the timer. The link stays in LiveLinks, so a paused link lives on
        // until it is invalidated.
        if (m_timer)
            m_timer->Invalidate();
        m_timer = nullptr;
    } else if (m_started) {
        // Counting restarts from now, so the time spent paused does not come back as a burst of
        // overdue frames.
        m_start = CACurrentMediaTime();
        m_frame = 0;
        schedule();
    }
}

void CADisplayLink::invalidate()
{
    if (!m_valid)
        return;
    // Erasing the list's reference may release the last one while this method and its lambda still
    // use the object.
    Ref<CADisplayLink> keep(*this);
    m_valid = false;
    if (m_timer)
        m_timer->Invalidate();
    m_timer = nullptr;
    // Releases whatever the action captured, which may include references back to this link.
    m_action = nullptr;
    auto& links = LiveLinks();
    links.erase(
        std::remove_if(links.begin(), links.end(), [this](const Ref<CADisplayLink>& l) { return l.get() == this; }),
        links.end());
}

void CADisplayLink::schedule()
{
    if (m_timer)
        m_timer->Invalidate();
    // Worked out from the start and the frame number, not from the previous firing, so lateness
    // does not add up: start 10 with 59 frames done is due at 11 exactly.
    const double due = m_start + double(m_frame + 1) * duration();
    // A hair early, so a clock moved to a frame's exact time runs it.
    const double interval = std::max(due - CACurrentMediaTime() - 1e-9, RunLoop::kMinimumInterval);
    // A raw pointer, because a Ref here would make a cycle through m_timer. The entry in LiveLinks
    // keeps the link alive, and invalidate cancels the timer before removing it.
    CADisplayLink* self = this;
    m_timer = UIApplication::runLoop().ScheduleTimer(interval, false, [self](Timer&) { self->fire(); });
}

void CADisplayLink::fire()
{
    if (!m_valid || m_paused)
        return;
    ++m_frame;
    // The frame's planned time, not the clock's reading, so timestamps stay evenly spaced when the
    // callback runs late.
    m_timestamp = m_start + double(m_frame) * duration();
    m_timer = nullptr;
    // The next frame is armed before the action runs, so an action that pauses, invalidates or
    // changes the interval acts on the new timer and is not undone afterwards.
    schedule();
    // The action may invalidate the link, which drops the list's reference.
    Ref<CADisplayLink> keep(*this);
    if (m_action) {
        // Runs a copy, because invalidate clears m_action and would destroy the function while it
        // is still executing.
        Action action = m_action;
        action(*this);
    }
}

} // namespace kelmo
