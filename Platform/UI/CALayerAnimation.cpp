// The layer's property animations: bookkeeping, the animation pass, values
// by key path, presentation values and the projective compositing of
// layers under perspective. (CALayer.cpp has the tree and its rendering.)

#include "Platform/UI/CALayer.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

namespace kelmo {

namespace {

// Layers with animations, in the order they got their first, so callbacks
// come in a stable order; and the frame clock that runs the passes.
struct AnimationRegistry {
    // byOrder and order are inverses of each other and must change together, as registerAnimated
    // and unregisterAnimated do. The pointers are plain ones and hold no reference to the layer.
    std::map<uint64_t, CALayer*> byOrder;
    // Finds a layer's place from its address alone, so it can also be asked about a pointer whose
    // layer may be gone.
    std::unordered_map<const CALayer*, uint64_t> order;
    // Counts up and is never wound back: a layer that loses its last animation and later gains
    // another takes a new number and moves to the end of the order.
    uint64_t nextOrder = 1;
    // Names one entry in a layer's list for good. Indices shift when a delegate adds or removes
    // animations, ids do not.
    uint64_t nextId = 1;
    RefPtr<CADisplayLink> ticker;
    // The loop the ticker was made for. EnsureTicker compares it with the current one and makes a
    // new ticker when they differ.
    RunLoop* loop = nullptr;
    // Set while RunAnimationPass walks the layers, so a callback that leads back into it returns
    // at once.
    bool inPass = false;
    // Set by addAnimation and cleared when a pass begins. It tells the end of the pass that a
    // callback added something the walk may not have counted.
    bool added = false;
};

AnimationRegistry& Registry()
{
    static AnimationRegistry registry;
    return registry;
}

void EnsureTicker()
{
    AnimationRegistry& r = Registry();
    RunLoop* loop = &UIApplication::runLoop();
    // A running ticker on the current loop is kept, so adding many animations starts one clock. In
    // other cases the old one is invalidated before it is replaced, or two clocks would run
    // passes.
    if (r.ticker && r.ticker->isValid() && r.loop == loop)
        return;
    if (r.ticker)
        r.ticker->invalidate();
    r.loop = loop;
    r.ticker = CADisplayLink::displayLinkWithAction([](CADisplayLink&) { CALayer::RunAnimationPass(); });
    r.ticker->start();
    // The first pass comes on the next turn of the loop, so a zero-length
    // animation ends at once.
    loop->Perform([] { CALayer::RunAnimationPass(); });
}

// "transform.scale" animates "transform"; "position.x" animates "position".
std::string BaseKey(const std::string& keyPath)
{
    // Cuts at the first dot, so "transform.scale.x" gives "transform", not "transform.scale". A
    // path without a dot is its own base, and an empty path stays empty.
    const size_t dot = keyPath.find('.');
    return dot == std::string::npos ? keyPath : keyPath.substr(0, dot);
}

// The planar parts of a transform that its sub-key paths name.
struct PlanarParts {
    double tx = 0, ty = 0, rotation = 0, sx = 1, sy = 1;
};

// Reads the x scale as the length of the first row, the rotation as that row's angle, and the y
// scale from the determinant. With m11 = 0, m12 = 2, m21 = -3, m22 = 0 this gives sx = 2, rotation
// = pi/2, det = 6 and sy = 3.
PlanarParts TakeApart(const CATransform3D& t)
{
    PlanarParts p;
    p.tx = t.m41;
    p.ty = t.m42;
    // A length, so never negative: a mirrored transform carries its sign in sy. For m11 = -1, m22
    // = 1 the parts are sx = 1, rotation pi and sy = -1, which multiply back to the same matrix.
    p.sx = std::hypot(t.m11, t.m12);
    p.rotation = p.sx > 0 ? std::atan2(t.m12, t.m11) : 0;
    const double det = t.m11 * t.m22 - t.m12 * t.m21;
    // With a first row of zero length there is no angle and nothing to divide by, so the second
    // row's length stands in.
    p.sy = p.sx > 0 ? det / p.sx : std::hypot(t.m21, t.m22);
    return p;
}

// Takes t by value and overwrites the six planar entries; depth and perspective entries come
// through from t unchanged. The two rows written are perpendicular, so the result holds no skew.
CATransform3D PutTogether(CATransform3D t, const PlanarParts& p)
{
    // Scale, then rotate, then translate.
    const double c = std::cos(p.rotation), s = std::sin(p.rotation);
    t.m11 = p.sx * c;
    t.m12 = p.sx * s;
    t.m21 = -p.sy * s;
    t.m22 = p.sy * c;
    t.m41 = p.tx;
    t.m42 = p.ty;
    return t;
}

bool IsSubKey(const std::string& keyPath)
{
    return keyPath.find('.') != std::string::npos;
}

// A sub-key path's number in a whole value; none for an unknown one.
CAValue Component(const CAValue& whole, const std::string& keyPath)
{
    // The kind of the whole value picks the set of names that can match. An empty result means the
    // path names no part, and callers test for that before they use a number.
    if (const GraphicsPoint* p = whole.As<GraphicsPoint>()) {
        if (keyPath == "position.x")
            return p->x;
        if (keyPath == "position.y")
            return p->y;
        return {};
    }
    if (const CATransform3D* t = whole.As<CATransform3D>()) {
        const PlanarParts parts = TakeApart(*t);
        // The plain scale path reads the x scale even when the two differ: scales of 2 and 3 read
        // as 2. Writing it in WithComponent sets both.
        if (keyPath == "transform.scale" || keyPath == "transform.scale.x")
            return parts.sx;
        if (keyPath == "transform.scale.y")
            return parts.sy;
        if (keyPath == "transform.rotation.z" || keyPath == "transform.rotation")
            return parts.rotation;
        if (keyPath == "transform.translation.x")
            return parts.tx;
        if (keyPath == "transform.translation.y")
            return parts.ty;
    }
    return {};
}

// The whole value with the sub-key path's number replaced.
CAValue WithComponent(const CAValue& whole, const std::string& keyPath, double v)
{
    // An unknown sub-key leaves the value as it was, here and for transforms. Callers that must
    // tell the difference ask Component first.
    if (const GraphicsPoint* p = whole.As<GraphicsPoint>()) {
        GraphicsPoint q = *p;
        if (keyPath == "position.x")
            q.x = v;
        else if (keyPath == "position.y")
            q.y = v;
        return q;
    }
    if (const CATransform3D* t = whole.As<CATransform3D>()) {
        // The transform is taken apart and rebuilt around the one changed number, so setting the
        // rotation keeps the scales and the translation.
        PlanarParts parts = TakeApart(*t);
        if (keyPath == "transform.scale")
            parts.sx = parts.sy = v;
        else if (keyPath == "transform.scale.x")
            parts.sx = v;
        else if (keyPath == "transform.scale.y")
            parts.sy = v;
        else if (keyPath == "transform.rotation.z" || keyPath == "transform.rotation")
            parts.rotation = v;
        else if (keyPath == "transform.translation.x")
            parts.tx = v;
        else if (keyPath == "transform.translation.y")
            parts.ty = v;
        else
            return whole;
        return PutTogether(*t, parts);
    }
    return whole;
}

// An additive sub-key animation: scales multiply, the rest add.
double CombineComponent(const std::string& keyPath, double current, double delta)
{
    // A prefix test that covers the plain, x and y scale paths. A current 2 with a delta of 1.5
    // shows 3 for a scale and 3.5 for a rotation, so the delta that changes nothing is 1 for
    // scales and 0 for the others.
    if (keyPath.rfind("transform.scale", 0) == 0)
        return current * delta;
    return current + delta;
}

bool SameValue(const CAValue& a, const CAValue& b)
{
    // Must come first: the tests below look at the kind of a and then dereference b as the same
    // kind.
    if (a.value.index() != b.value.index())
        return false;
    if (const double* x = a.As<double>())
        return *x == *b.As<double>();
    if (const GraphicsPoint* p = a.As<GraphicsPoint>())
        return p->x == b.As<GraphicsPoint>()->x && p->y == b.As<GraphicsPoint>()->y;
    if (const GraphicsSize* s = a.As<GraphicsSize>())
        return s->width == b.As<GraphicsSize>()->width && s->height == b.As<GraphicsSize>()->height;
    if (const GraphicsRect* r = a.As<GraphicsRect>()) {
        const GraphicsRect& q = *b.As<GraphicsRect>();
        return r->x == q.x && r->y == q.y && r->width == q.width && r->height == q.height;
    }
    if (const GraphicsColor* c = a.As<GraphicsColor>()) {
        const GraphicsColor& q = *b.As<GraphicsColor>();
        return c->red == q.red && c->green == q.green && c->blue == q.blue && c->alpha == q.alpha;
    }
    if (const CATransform3D* t = a.As<CATransform3D>())
        return *t == *b.As<CATransform3D>();
    // Images, like paths below, are compared by object and not by content, so two equal pictures
    // in separate objects count as different.
    if (const auto* i = a.As<RefPtr<GraphicsImage>>())
        return i->get() == b.As<RefPtr<GraphicsImage>>()->get();
    if (const auto* p = a.As<RefPtr<GraphicsPath>>())
        return p->get() == b.As<RefPtr<GraphicsPath>>()->get();
    return true;
}

// Layers whose presentation values are in their fields right now (a
// projected layer's tree is drawn again inside its own render).
std::vector<const CALayer*>& PresentedLayers()
{
    // One list per thread. applyPresentation appends a layer and restorePresentation takes it out,
    // so the list matches the renders under way on that thread.
    static thread_local std::vector<const CALayer*> layers;
    return layers;
}

} // namespace

// Swaps the animated values into the layer's own fields for the length of a render and records
// what to put back. The caller must hand the same values object to restorePresentation afterwards,
// or the layer keeps the animated state as its model.
void CALayer::applyPresentation(PresentedValues& values, double mediaTime)
{
    if (m_animations.empty())
        return;
    auto& presented = PresentedLayers();
    // A nested render of the same layer finds the values in place and saves nothing. Applying
    // again would take the shown values for the model and run the animations on top of them.
    if (std::find(presented.begin(), presented.end(), this) != presented.end())
        return;
    const double t = convertMediaTime(mediaTime);
    std::vector<std::string> bases;
    for (const AnimationEntry& e : m_animations) {
        const std::string base = BaseKey(e.animation->animatedKeyPath());
        // An animation that has ended but was kept in the list no longer asks for frames, though
        // its key path is still gathered below and may still affect what shows.
        if (!e.ended)
            values.running = true;
        // Each base is listed once, so "transform" and "transform.scale" animations are folded
        // together by a single presentedValue call. A second visit would read the field after it
        // was overwritten.
        if (!base.empty() && std::find(bases.begin(), bases.end(), base) == bases.end())
            bases.push_back(base);
    }
    for (const std::string& base : bases) {
        CAValue model = valueForKeyPath(base);
        if (model.IsNone())
            continue;
        CAValue shown = presentedValue(base, t);
        // A value equal to the model needs no swap, and so no entry to undo.
        if (shown.IsNone() || SameValue(shown, model))
            continue;
        if (assignPresentedValue(base, shown))
            values.saved.push_back({ base, std::move(model), std::move(shown) });
    }
    // Done even when no field was changed: from here on presentationValueForKeyPath reads this
    // layer's fields directly.
    presented.push_back(this);
    values.pushed = true;
}

void CALayer::restorePresentation(PresentedValues& values)
{
    // Undone in reverse order of the writes. A field is put back only if it still holds the shown
    // value: with model 1 and shown 0.4, an opacity set to 0.7 in the meantime is left at 0.7.
    for (auto it = values.saved.rbegin(); it != values.saved.rend(); ++it) {
        if (SameValue(valueForKeyPath(it->key), it->shown))
            assignPresentedValue(it->key, it->model);
    }
    values.saved.clear();
    // Only the call that put the layer on the list takes it off, so a nested render's restore does
    // not end the outer one's state.
    if (values.pushed) {
        auto& presented = PresentedLayers();
        auto it = std::find(presented.begin(), presented.end(), this);
        if (it != presented.end())
            presented.erase(it);
        values.pushed = false;
    }
}

void CALayer::setTransform(const CATransform3D& transform)
{
    // A NaN or infinite entry leaves the old transform in place.
    if (!transform.IsFinite())
        return;
    // Inside a shown animation block a 4x4 change runs as a property
    // animation (interpolated by decomposition); an affine one blends as
    // the block's frame does.
    if (!transform.IsPlanar() || !m_transform3D.IsPlanar()) {
        // The start value is what shows now, so a change made in mid-animation carries on from
        // there without a jump. When the call returns false the change takes the plain path below.
        if (UIView::animateInCurrentBlock(*this, "transform", presentationValueForKeyPath("transform"), transform)) {
            m_transform3D = transform;
            m_transform = transform.Affine();
            changed();
            return;
        }
    }
    // Called before the fields are written, while the old transform can still be read.
    noteChange();
    m_transform3D = transform;
    // m_transform is the affine form of m_transform3D. Code that writes one must write the other,
    // as assignPresentedValue does too.
    m_transform = transform.Affine();
}

void CALayer::setSublayerTransform(const CATransform3D& transform)
{
    if (transform.IsFinite())
        m_sublayerTransform = transform;
    changed();
}

// Maps a point in the layer's bounds to the superlayer: anchor to the origin, then the transform,
// then out to the position. With bounds 100 by 50 at the origin, anchor (0.5, 0.5), position (200,
// 100) and no transform, corner (0, 0) goes to (-50, -25) and lands at (150, 75).
CATransform3D CALayer::transform3DToSuperlayer() const
{
    const GraphicsRect& b = m_bounds;
    const CATransform3D toAnchor
        = CATransform3D::Translation(-b.x - m_anchor.x * b.width, -b.y - m_anchor.y * b.height, 0);
    CATransform3D m = CATransform3D::Concat(
        CATransform3D::Concat(toAnchor, m_transform3D), CATransform3D::Translation(m_position.x, m_position.y, 0));
    // The sublayer transform acts about the superlayer's own anchor point, in that layer's bounds
    // coordinates, so perspective converges there and not at the bounds' origin. It comes last
    // because the point must already be in the superlayer's space.
    if (m_superlayer && !m_superlayer->m_sublayerTransform.IsIdentity()) {
        const CALayer& s = *m_superlayer;
        const double ax = s.m_bounds.x + s.m_anchor.x * s.m_bounds.width;
        const double ay = s.m_bounds.y + s.m_anchor.y * s.m_bounds.height;
        const CATransform3D about = CATransform3D::Concat(
            CATransform3D::Concat(CATransform3D::Translation(-ax, -ay, 0), s.m_sublayerTransform),
            CATransform3D::Translation(ax, ay, 0));
        m = CATransform3D::Concat(m, about);
    }
    return m;
}

// Timing.

bool CALayer::setBeginTime(double time)
{
    // A refused time returns false and leaves the old one standing; the other timing setters do
    // the same. NaN fails the first test, which a range check alone would let through.
    if (!std::isfinite(time) || std::abs(time) > CAAnimation::kMaxTime)
        return false;
    m_beginTime = time;
    return true;
}

bool CALayer::setSpeed(double speed)
{
    // Zero is allowed and stops the layer's time: convertMediaTime then gives m_timeOffset
    // whatever the clock says. Negative speeds are refused.
    if (!std::isfinite(speed) || speed < 0 || speed > CAAnimation::kMaxSpeed)
        return false;
    m_speed = speed;
    return true;
}

bool CALayer::setTimeOffset(double offset)
{
    if (!std::isfinite(offset) || std::abs(offset) > CAAnimation::kMaxTime)
        return false;
    m_timeOffset = offset;
    return true;
}

double CALayer::convertMediaTime(double t) const
{
    // Most trees keep the default timing all the way up: nothing to walk.
    // A mask's parent in time is the layer it masks.
    auto parent = [](const CALayer* l) { return l->m_superlayer ? l->m_superlayer : l->m_maskOwner; };
    bool plain = true;
    int depth = 0;
    // The depth limit bounds the walk, and the second loop below stops after the same number of
    // layers, so both see the same chain.
    for (const CALayer* l = this; l && depth <= UILimits::kMaxTreeDepth; l = parent(l), ++depth) {
        if (l->m_beginTime != 0 || l->m_speed != 1 || l->m_timeOffset != 0) {
            plain = false;
            break;
        }
    }
    if (plain)
        return t;
    std::vector<const CALayer*> chain;
    for (const CALayer* l = this; l && chain.size() <= size_t(UILimits::kMaxTreeDepth); l = parent(l))
        chain.push_back(l);
    // Runs from the root down, since each layer's timing is stated in its parent's time. At t =
    // 10, a root with begin 4, speed 0.5 and offset 1 gives 4; a child with begin 1 and speed 2
    // turns that into 6. The other way round would give 8.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        t = (t - (*it)->m_beginTime) * (*it)->m_speed + (*it)->m_timeOffset;
    return t;
}

// Bookkeeping.

void CALayer::registerAnimated()
{
    // Makes repeated calls harmless: addAnimation calls this for each animation, and the layer
    // keeps the place its first one earned.
    if (m_registered)
        return;
    AnimationRegistry& r = Registry();
    const uint64_t order = r.nextOrder++;
    r.byOrder[order] = this;
    r.order[this] = order;
    m_registered = true;
}

void CALayer::unregisterAnimated()
{
    if (!m_registered)
        return;
    AnimationRegistry& r = Registry();
    auto it = r.order.find(this);
    if (it != r.order.end()) {
        // Uses the number found in one map to erase from the other, so the iterator must be read
        // before it is erased.
        r.byOrder.erase(it->second);
        r.order.erase(it);
    }
    m_registered = false;
}

size_t CALayer::AnimatedLayerCount()
{
    return Registry().order.size();
}

// Stores a copy, stamps its start, replaces an animation of the same key and makes sure the clock
// runs. The key may be empty, in which case nothing is replaced and several unnamed animations can
// run side by side.
void CALayer::addAnimation(const CAAnimation& animation, const std::string& key)
{
    // A delegate called from takeAnimation may drop the last outside reference to this layer. The
    // methods that call delegates hold one of their own until they return.
    Ref<CALayer> keep(*this);
    Ref<CAAnimation> copy = animation.copy();
    // A begin time of 0 stands for now, in the layer's own time. With a layer speed of 2 and
    // default timing elsewhere, a clock at 100 stamps 200. The stamp goes on the copy, so the
    // caller's animation can be added again later.
    if (copy->beginTime() == 0)
        copy->setBeginTime(convertMediaTime(CACurrentMediaTime()));
    if (!key.empty()) {
        for (size_t i = 0; i < m_animations.size(); ++i) {
            if (m_animations[i].key == key) {
                // The replaced animation's delegate hears of an unfinished stop. It may change the
                // list, so the loop ends here and does not go on with an old index.
                takeAnimation(i, true);
                break;
            }
        }
    }
    // Checked after the replacement, so a layer at its limit can still swap an animation for
    // another with the same key. Past the limit the new one is dropped and no delegate is called.
    if (m_animations.size() >= UILimits::kMaxAnimationsPerLayer)
        return;
    AnimationRegistry& r = Registry();
    m_animations.push_back({ key, copy, r.nextId++ });
    registerAnimated();
    // Keeps the ticker alive if this call comes from a callback inside a pass, whose end would
    // otherwise find nothing pending and stop it.
    r.added = true;
    EnsureTicker();
    // A pass, so a window that shows the layer starts painting frames.
    UIApplication::scheduleDisplay(*this);
}

std::vector<std::string> CALayer::animationKeys() const
{
    std::vector<std::string> keys;
    for (const AnimationEntry& e : m_animations) {
        if (!e.key.empty())
            keys.push_back(e.key);
    }
    return keys;
}

// Returns a pointer held by the list's entry; a caller that keeps it beyond the entry's removal
// needs its own reference. Ended animations that were kept are found too.
CAAnimation* CALayer::animationForKey(const std::string& key) const
{
    if (key.empty())
        return nullptr;
    for (const AnimationEntry& e : m_animations) {
        if (e.key == key)
            return e.animation.get();
    }
    return nullptr;
}

// The entry leaves the list, and the layer the registry if that was the last, before the delegate
// is told, so the delegate sees the final state and may add or remove animations itself. The index
// must be in range, and indices held by the caller are stale afterwards.
void CALayer::takeAnimation(size_t index, bool tellStopped)
{
    AnimationEntry entry = std::move(m_animations[index]);
    m_animations.erase(m_animations.begin() + std::ptrdiff_t(index));
    if (m_animations.empty())
        unregisterAnimated();
    // An ended animation has had its stop call from runAnimations, so it does not get another.
    if (tellStopped && !entry.ended) {
        if (RefPtr<CAAnimationDelegate> delegate = entry.animation->delegate())
            delegate->animationDidStop(*entry.animation, false);
    }
}

void CALayer::removeAnimationForKey(const std::string& key)
{
    if (key.empty())
        return;
    Ref<CALayer> keep(*this);
    for (size_t i = 0; i < m_animations.size(); ++i) {
        if (m_animations[i].key == key) {
            takeAnimation(i, true);
            return;
        }
    }
}

void CALayer::removeAllAnimations()
{
    // Comes before the early return, so it happens for a layer with no animations as well.
    m_flight.reset();
    if (m_animations.empty())
        return;
    Ref<CALayer> keep(*this);
    // The whole list is taken away before the delegates run. An animation that a delegate adds
    // here lands in the new, empty list and is not removed by this call.
    std::vector<AnimationEntry> taken = std::move(m_animations);
    m_animations.clear();
    unregisterAnimated();
    for (AnimationEntry& e : taken) {
        if (e.ended)
            continue;
        if (RefPtr<CAAnimationDelegate> delegate = e.animation->delegate())
            delegate->animationDidStop(*e.animation, false);
    }
}

// Sends the start and stop calls that are due at now, drops finished animations, and returns
// whether one that has not ended remains. That result decides whether the ticker goes on.
bool CALayer::runAnimations(double now)
{
    Ref<CALayer> keep(*this);
    const double t = convertMediaTime(now);
    // The walk goes over a snapshot of ids, because delegates may change the list between steps.
    // An animation added by a callback waits for the next pass, and a removed one is no longer
    // found and is skipped.
    std::vector<uint64_t> ids;
    ids.reserve(m_animations.size());
    for (const AnimationEntry& e : m_animations)
        ids.push_back(e.id);
    auto find = [this](uint64_t id) -> long {
        for (size_t i = 0; i < m_animations.size(); ++i) {
            if (m_animations[i].id == id)
                return long(i);
        }
        return -1;
    };
    // Where the next id should be. It is used only when the id there matches, so a stale hint
    // costs a search and never picks the wrong entry.
    size_t hint = 0;
    for (uint64_t id : ids) {
        // The list is usually unchanged: look where the walk is first.
        long i = hint < m_animations.size() && m_animations[hint].id == id ? long(hint) : find(id);
        if (i < 0)
            continue;
        hint = size_t(i) + 1;
        if (m_animations[size_t(i)].ended)
            continue;
        const CAAnimation::State state = m_animations[size_t(i)].animation->stateAtTime(t);
        if (state.phase == CAAnimation::Phase::kBefore)
            continue;
        // Set before the delegate is called, so the start is told once. An animation first seen
        // after its end gets its start and its stop in the same pass.
        if (!m_animations[size_t(i)].started) {
            m_animations[size_t(i)].started = true;
            Ref<CAAnimation> animation = m_animations[size_t(i)].animation;
            if (RefPtr<CAAnimationDelegate> delegate = animation->delegate()) {
                delegate->animationDidStart(*animation);
                // The callback may have moved or removed the entry, so the index is looked up
                // again before it is used below.
                i = find(id);
                if (i < 0)
                    continue;
            }
        }
        if (state.phase != CAAnimation::Phase::kAfter)
            continue;
        // Set before any callback, so a delegate that removes this animation while handling its
        // stop does not set off a second stop call. A kept entry stays in the list with this mark.
        m_animations[size_t(i)].ended = true;
        // Holds the animation beyond its entry, which may be gone before the stop call below.
        Ref<CAAnimation> animation = m_animations[size_t(i)].animation;
        if (animation->isRemovedOnCompletion()) {
            // Passes false because the stop is told below with true for finished; takeAnimation
            // would report it as cut short. The delegate is called after the removal and so finds
            // the animation gone.
            takeAnimation(size_t(i), false);
            // The model shows again: a window paints it.
            UIApplication::scheduleDisplay(*this);
        }
        hint = 0;
        if (RefPtr<CAAnimationDelegate> delegate = animation->delegate())
            delegate->animationDidStop(*animation, true);
    }
    if (m_animations.empty())
        unregisterAnimated();
    for (const AnimationEntry& e : m_animations) {
        if (!e.ended)
            return true;
    }
    return false;
}

// Run by the ticker on each frame and once on the loop's next turn after the ticker starts. All
// layers in a pass share one reading of the clock, so animations started together stay in step.
void CALayer::RunAnimationPass()
{
    AnimationRegistry& r = Registry();
    if (r.inPass)
        return;
    r.inPass = true;
    r.added = false;
    const double now = CACurrentMediaTime();
    // Callbacks add to and erase from byOrder, which would upset a walk over the map itself.
    std::vector<CALayer*> layers;
    layers.reserve(r.byOrder.size());
    for (const auto& [order, layer] : r.byOrder)
        layers.push_back(layer);
    bool pending = false;
    for (CALayer* layer : layers) {
        // A callback may have destroyed a layer further on.
        if (r.order.find(layer) == r.order.end())
            continue;
        // The call must stay on the left of the or: with the operands swapped, layers after the
        // first pending one would not be run.
        pending = layer->runAnimations(now) || pending;
    }
    r.inPass = false;
    // An animation added by a callback to a layer already walked is not in pending, but added is
    // set, so the clock goes on. Once stopped, the next addAnimation starts a new ticker.
    if (!pending && !r.added && r.ticker) {
        r.ticker->invalidate();
        r.ticker = nullptr;
    }
}

// Values by key path.

CAValue CALayer::valueForKeyPath(const std::string& keyPath) const
{
    // A sub-key is read by fetching the whole value and taking out its part. The base holds no
    // dot, so the call goes one level deep.
    if (IsSubKey(keyPath)) {
        const std::string base = BaseKey(keyPath);
        if (base != "position" && base != "transform")
            return {};
        return Component(valueForKeyPath(base), keyPath);
    }
    if (keyPath == "position")
        return m_position;
    if (keyPath == "bounds")
        return m_bounds;
    if (keyPath == "anchorPoint")
        return m_anchor;
    if (keyPath == "opacity")
        return m_opacity;
    if (keyPath == "transform")
        return m_transform3D;
    if (keyPath == "sublayerTransform")
        return m_sublayerTransform;
    // A missing background reads as transparent black, so a colour animation has a value to start
    // from or end at. assignPresentedValue turns that colour back into no background.
    if (keyPath == "backgroundColor")
        return m_background ? *m_background : GraphicsColor { 0, 0, 0, 0 };
    if (keyPath == "contents")
        return m_contents;
    if (keyPath == "cornerRadius")
        return m_cornerRadius;
    if (keyPath == "borderWidth")
        return m_borderWidth;
    // An unknown name gives an empty value, which applyPresentation and
    // presentationValueForKeyPath test for.
    return {};
}

// Goes through the public setters, so their checks and change handling apply, unlike
// assignPresentedValue. True means that the key path and the kind of value matched.
bool CALayer::setValueForKeyPath(const std::string& keyPath, const CAValue& value)
{
    if (!value.IsFinite())
        return false;
    if (IsSubKey(keyPath)) {
        const double* v = value.As<double>();
        const std::string base = BaseKey(keyPath);
        const CAValue whole = valueForKeyPath(base);
        // Component tells whether the sub-key exists, since WithComponent would return the value
        // unchanged for an unknown one. Setting "position.x" to 5 on (10, 20) ends in setPosition
        // with (5, 20).
        if (!v || Component(whole, keyPath).IsNone())
            return false;
        return setValueForKeyPath(base, WithComponent(whole, keyPath, *v));
    }
    if (const GraphicsPoint* p = value.As<GraphicsPoint>()) {
        if (keyPath == "position")
            setPosition(*p);
        else if (keyPath == "anchorPoint")
            setAnchorPoint(*p);
        else
            return false;
        return true;
    }
    if (const GraphicsRect* r = value.As<GraphicsRect>()) {
        if (keyPath != "bounds")
            return false;
        setBounds(*r);
        return true;
    }
    if (const double* d = value.As<double>()) {
        if (keyPath == "opacity")
            setOpacity(*d);
        else if (keyPath == "cornerRadius")
            setCornerRadius(*d);
        else if (keyPath == "borderWidth")
            setBorderWidth(*d);
        else
            return false;
        return true;
    }
    if (const CATransform3D* t = value.As<CATransform3D>()) {
        if (keyPath == "transform")
            setTransform(*t);
        else if (keyPath == "sublayerTransform")
            setSublayerTransform(*t);
        else
            return false;
        return true;
    }
    if (const GraphicsColor* c = value.As<GraphicsColor>()) {
        if (keyPath != "backgroundColor")
            return false;
        setBackgroundColor(*c);
        return true;
    }
    if (const auto* image = value.As<RefPtr<GraphicsImage>>()) {
        if (keyPath != "contents")
            return false;
        setContents(*image);
        return true;
    }
    return false;
}

// Writes the fields directly, with no setter and no change note, as a render's swap is not a
// change to the model. A wrong kind or an unknown name returns false and writes nothing, and
// applyPresentation then records nothing to undo.
bool CALayer::assignPresentedValue(const std::string& keyPath, const CAValue& value)
{
    if (keyPath == "position" && value.As<GraphicsPoint>())
        m_position = *value.As<GraphicsPoint>();
    else if (keyPath == "bounds" && value.As<GraphicsRect>())
        m_bounds = *value.As<GraphicsRect>();
    else if (keyPath == "anchorPoint" && value.As<GraphicsPoint>())
        m_anchor = *value.As<GraphicsPoint>();
    else if (keyPath == "opacity" && value.As<double>())
        m_opacity = std::clamp(*value.As<double>(), 0.0, 1.0);
    else if (keyPath == "transform" && value.As<CATransform3D>()) {
        m_transform3D = *value.As<CATransform3D>();
        m_transform = m_transform3D.Affine();
    } else if (keyPath == "sublayerTransform" && value.As<CATransform3D>())
        m_sublayerTransform = *value.As<CATransform3D>();
    else if (keyPath == "backgroundColor" && value.As<GraphicsColor>()) {
        const GraphicsColor& c = *value.As<GraphicsColor>();
        // Transparent black is how a missing colour animates.
        if (c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 0)
            m_background.reset();
        else
            m_background = c;
    } else if (keyPath == "contents" && value.As<RefPtr<GraphicsImage>>())
        m_contents = *value.As<RefPtr<GraphicsImage>>();
    else if (keyPath == "cornerRadius" && value.As<double>())
        m_cornerRadius = std::max(0.0, *value.As<double>());
    else if (keyPath == "borderWidth" && value.As<double>())
        m_borderWidth = std::max(0.0, *value.As<double>());
    else
        return false;
    return true;
}

// Folds the layer's animations on one property over the model value, in list order, so later ones
// act on what earlier ones gave. If the model scale is 1, a plain animation gives 2 and an
// additive one after it 1.5, the result is 3. The time t is already the layer's own.
CAValue CALayer::presentedValue(const std::string& base, double t) const
{
    const CAValue model = valueForKeyPath(base);
    CAValue current = model;
    for (const AnimationEntry& e : m_animations) {
        const std::string& keyPath = e.animation->animatedKeyPath();
        if (keyPath.empty() || BaseKey(keyPath) != base)
            continue;
        const CAAnimation::State state = e.animation->stateAtTime(t);
        if (!state.hasEffect)
            continue;
        const auto* property = dynamic_cast<const CAPropertyAnimation*>(e.animation.get());
        // Animations that are not property animations count as replacing the value, not adding to
        // it.
        const bool additive = property && property->isAdditive();
        if (keyPath == base) {
            CAValue v = e.animation->valueAtProgress(state.progress, model, current);
            // A value of another kind than the model's is ignored, as assignPresentedValue could
            // not store it and the sub-key parts below could not be read from it.
            if (v.IsNone() || v.value.index() != model.value.index())
                continue;
            current = additive ? CAValue::Add(current, v) : std::move(v);
            continue;
        }
        // The model part serves the interpolation and the current part carries the work of earlier
        // animations. An unknown sub-key gives an empty part and the animation is passed over.
        const CAValue partModel = Component(model, keyPath);
        const CAValue partCurrent = Component(current, keyPath);
        if (partModel.IsNone())
            continue;
        const CAValue v = e.animation->valueAtProgress(state.progress, partModel, partCurrent);
        const double* number = v.As<double>();
        if (!number || !std::isfinite(*number))
            continue;
        const double part = additive ? CombineComponent(keyPath, *partCurrent.As<double>(), *number) : *number;
        current = WithComponent(current, keyPath, part);
    }
    // An opacity curve may overshoot; what shows stays within 0 and 1.
    if (base == "opacity" && current.As<double>())
        current = std::clamp(*current.As<double>(), 0.0, 1.0);
    return current;
}

CAValue CALayer::presentationValueForKeyPath(const std::string& keyPath) const
{
    return presentationValueForKeyPath(keyPath, CACurrentMediaTime());
}

CAValue CALayer::presentationValueForKeyPath(const std::string& keyPath, double mediaTime) const
{
    const std::string base = BaseKey(keyPath);
    // Fields hold the presentation already while this layer renders.
    auto& presented = PresentedLayers();
    // While the layer renders, running the animations again would count them twice: an x of 100
    // with an additive 10 is already 110 in the field and would come out as 120.
    const bool inRender = std::find(presented.begin(), presented.end(), this) != presented.end();
    const CAValue whole = inRender ? valueForKeyPath(base) : presentedValue(base, convertMediaTime(mediaTime));
    if (whole.IsNone())
        return valueForKeyPath(keyPath);
    return keyPath == base ? whole : Component(whole, keyPath);
}

// Rendering helpers called from RenderLayer.

namespace {

// Corners of the bounds mapped by m, in the superlayer's plane; false when
// one is at or behind the eye.
// The part of the bounds in front of the eye, projected: the quad clipped
// to w >= kNearW (a layer reaching behind the eye shows what lies before
// it, as a camera sees a wall it stands beside), at most five points in
// order. The count, 0 when fewer than three remain or a point is not finite.
constexpr double kNearW = 1.0 / 1024;
// Cutting a convex quad with one line takes off at least one corner and adds two points, so three
// kept corners give five. Two neighbouring kept corners give four, and a single one gives three.
constexpr int kMaxClipped = 5;

int ProjectClipped(const CATransform3D& m, const GraphicsRect& b, GraphicsPoint out[kMaxClipped])
{
    // In order around the rectangle; the edge walk and the sign of SignedArea both depend on it.
    const GraphicsPoint c[4] = { { b.x, b.y }, { b.MaxX(), b.y }, { b.MaxX(), b.MaxY() }, { b.x, b.MaxY() } };
    struct H {
        double x, y, w;
    } h[4];
    for (int i = 0; i < 4; ++i) {
        // The layer is flat at z = 0, so the matrix's third row has no part in this. The division
        // by w waits until after the clip, as it would fold points behind the eye over to the
        // front.
        h[i] = { c[i].x * m.m11 + c[i].y * m.m21 + m.m41, c[i].x * m.m12 + c[i].y * m.m22 + m.m42,
            c[i].x * m.m14 + c[i].y * m.m24 + m.m44 };
        if (!std::isfinite(h[i].x) || !std::isfinite(h[i].y) || !std::isfinite(h[i].w))
            return 0;
    }
    int n = 0;
    const auto emit = [&](const H& p) {
        if (n < kMaxClipped)
            out[n++] = { p.x / p.w, p.y / p.w };
    };
    for (int i = 0; i < 4; ++i) {
        const H& a = h[i];
        const H& z = h[(i + 1) % 4];
        const bool aIn = a.w >= kNearW, zIn = z.w >= kNearW;
        if (aIn)
            emit(a);
        if (aIn != zIn) {
            // One end is at or above kNearW and the other below, so the divisor is not zero. From
            // w = 1 to w = -1 the cut is at t of about 0.4995, just before the eye's plane at 0.5.
            const double t = (kNearW - a.w) / (z.w - a.w);
            emit({ a.x + t * (z.x - a.x), a.y + t * (z.y - a.y), kNearW });
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(out[i].x) || !std::isfinite(out[i].y))
            return 0;
    }
    return n >= 3 ? n : 0;
}

// The convex polygon p (n points) cut to the rectangle r, into out (at most
// n + 4 points); the count, 0 when fewer than three remain. A quad cut near
// the eye has points far outside the frame, past what a path holds (its
// coordinates are clamped there, which would bend the quad's edges).
constexpr int kMaxInBox = kMaxClipped + 4;

// Cuts the polygon by one side after another, feeding each result into the next. A side adds at
// most one point to a convex polygon, hence the four extra places; the input must be convex and
// hold at most kMaxClipped points.
int ClipToRect(const GraphicsPoint* p, int n, const GraphicsRect& r, GraphicsPoint out[kMaxInBox])
{
    GraphicsPoint a[kMaxInBox], b[kMaxInBox];
    std::copy(p, p + n, a);
    // Each side in turn: its coordinate (x or y), its bound, and which side
    // is kept.
    const struct {
        // True for the left and right sides, which compare x; the top and bottom sides compare y.
        bool vertical;
        double bound;
        bool keepAbove;
    } sides[4] = { { true, r.x, true }, { true, r.MaxX(), false }, { false, r.y, true }, { false, r.MaxY(), false } };
    for (const auto& side : sides) {
        int m = 0;
        const auto inside = [&](const GraphicsPoint& q) {
            const double v = side.vertical ? q.x : q.y;
            return side.keepAbove ? v >= side.bound : v <= side.bound;
        };
        for (int i = 0; i < n; ++i) {
            const GraphicsPoint& u = a[i];
            const GraphicsPoint& v = a[(i + 1) % n];
            const bool uIn = inside(u), vIn = inside(v);
            if (uIn && m < kMaxInBox)
                b[m++] = u;
            if (uIn != vIn && m < kMaxInBox) {
                const double du = side.vertical ? u.x : u.y, dv = side.vertical ? v.x : v.y;
                // The ends lie on different sides of the bound, so dv - du is not zero. With a
                // right side at 100, u.x = 80 and v.x = 120 give t = 0.5.
                const double t = (side.bound - du) / (dv - du);
                b[m++] = { u.x + t * (v.x - u.x), u.y + t * (v.y - u.y) };
            }
        }
        n = m;
        std::copy(b, b + n, a);
        if (n < 3)
            return 0;
    }
    std::copy(a, a + n, out);
    return n;
}

// The sum runs over the edges, each crossed with the next point. Corners in ProjectClipped's order
// give a positive area, +1 for a unit square, and mirroring them turns the sign, which is how
// classifyPlacement knows a layer's back.
double SignedArea(const GraphicsPoint* p, int n)
{
    double a = 0;
    for (int i = 0; i < n; ++i) {
        const GraphicsPoint& u = p[i];
        const GraphicsPoint& v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// 3×3 row-vector matrices: (x, y, 1) · M.
using Mat3 = std::array<std::array<double, 3>, 3>;

// With row vectors the left matrix acts first, so Mul3(a, b) applies a and then b.
Mat3 Mul3(const Mat3& a, const Mat3& b)
{
    Mat3 r {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
    return r;
}

Mat3 FromAffine(const GraphicsTransform& t)
{
    return { { { t.a, t.b, 0 }, { t.c, t.d, 0 }, { t.tx, t.ty, 1 } } };
}

// Divides the cofactors by the determinant. On failure out is left untouched. It must not be the
// same matrix as m, whose entries are still being read while out is written.
bool Invert3(const Mat3& m, Mat3& out)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // The last test catches a determinant so small that its reciprocal overflows.
    if (!std::isfinite(det) || det == 0 || !std::isfinite(1 / det))
        return false;
    out[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    out[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    out[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return true;
}

// A premultiplied ARGB picture: stride in pixels.
struct ProjectiveSource {
    // Borrowed from the surface, which must outlive the warp.
    const uint32_t* pixels;
    int width, height, stride;
};

// Fills the box's pixels (bw × bh, stride in pixels; left as they are
// outside the convex polygon quad, in box pixels, and a pixel around it)
// with the source sampled through inverse (row vector (x, y, 1) of a
// pixel's centre to the source's homogeneous point), bilinear between
// pixel centres and padded at the picture's edges. Each row is stepped
// incrementally over the polygon's span only: a turned card's box is
// mostly its quad. Samples at or behind the eye stay transparent.
void WarpProjective(const ProjectiveSource& from, const Mat3& inverse, const GraphicsPoint* quad, int n, uint32_t* out,
    int bw, int bh, int stride)
{
    const double maxU = from.width - 1, maxV = from.height - 1;
    for (int y = 0; y < bh; ++y) {
        // The polygon's reach within the row [y, y + 1].
        double lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < n; ++i) {
            const GraphicsPoint& a = quad[i];
            const GraphicsPoint& b = quad[(i + 1) % n];
            const double ya = std::clamp(a.y, double(y), double(y + 1));
            const double yb = std::clamp(b.y, double(y), double(y + 1));
            // Edges wholly above or below the row add nothing to its span. For an edge from (0, 0)
            // to (40, 10), row 2 is entered at x = 8 and left at x = 12.
            if (std::max(a.y, b.y) < y || std::min(a.y, b.y) > y + 1)
                continue;
            const double dy = b.y - a.y;
            for (const double at : { ya, yb }) {
                const double x = dy == 0 ? (at == ya ? a.x : b.x) : a.x + (at - a.y) / dy * (b.x - a.x);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        // Also false when no edge met the row and lo and hi still hold their infinities.
        if (!(hi >= lo))
            continue;
        // Widened by a pixel on both sides, so pixels that the polygon's edge partly covers have
        // colour for the clip to cut. The clamp comes before the conversion, as a double outside
        // the range of int has no defined result.
        const int xa = int(std::clamp(std::floor(lo) - 1, 0.0, double(bw)));
        const int xb = int(std::clamp(std::ceil(hi) + 1, 0.0, double(bw)));
        const double py = y + 0.5;
        // U, V and W are linear in x, so moving one pixel to the right adds the first row of
        // inverse. Only the division by W has to be done afresh for each pixel.
        double U = (xa + 0.5) * inverse[0][0] + py * inverse[1][0] + inverse[2][0];
        double V = (xa + 0.5) * inverse[0][1] + py * inverse[1][1] + inverse[2][1];
        double W = (xa + 0.5) * inverse[0][2] + py * inverse[1][2] + inverse[2][2];
        uint32_t* row = out + size_t(y) * size_t(stride);
        for (int x = xa; x < xb; ++x, U += inverse[0][0], V += inverse[0][1], W += inverse[0][2]) {
            // Written as a negated test so that a NaN takes this branch too.
            if (!(W > 1e-12)) {
                row[x] = 0;
                continue;
            }
            const double r = 1 / W;
            // Pixel centres at +0.5; the clamp pads and keeps the index
            // conversions in range for samples near the horizon (a NaN
            // from an overflowing step clamps to 0).
            const auto pad = [](double t, double most) { return t > 0 ? (t < most ? t : most) : 0.0; };
            // Source pixel 0 has its centre at 0.5, hence the shift. A sample at 3.75 becomes
            // 3.25, which is pixel 3 with a weight of 64 out of 256 for pixel 4.
            const double u = pad(U * r - 0.5, maxU), v = pad(V * r - 0.5, maxV);
            const int ux = int(u), vy = int(v);
            // In the last column or row the neighbour is the pixel itself, so no read goes past
            // the picture.
            const int ux1 = std::min(ux + 1, from.width - 1), vy1 = std::min(vy + 1, from.height - 1);
            // 8-bit weights, as a compositor's bilinear filter keeps them;
            // the four channels at once, each in a 16-bit lane.
            const uint64_t fx = uint64_t((u - ux) * 256), fy = uint64_t((v - vy) * 256);
            const uint32_t* top = from.pixels + size_t(vy) * size_t(from.stride);
            const uint32_t* bottom = from.pixels + size_t(vy1) * size_t(from.stride);
            const uint32_t tl = top[ux], tr = top[ux1], bl = bottom[ux], br = bottom[ux1];
            if ((tl | tr | bl | br) == 0) {
                row[x] = 0;
                continue;
            }
            constexpr uint64_t kLanes = 0x00ff00ff00ff00ffull;
            // Blue and red stay in the two low lanes while green and alpha move to the two high
            // ones. A lane holds at most 255 * 256 = 65280, so sums do not carry into the next
            // lane, and kLanes drops the fraction bits that the shift by 8 leaves behind.
            const auto spread
                = [](uint32_t c) { return (uint64_t(c) & 0x00ff00ff) | ((uint64_t(c) & 0xff00ff00) << 24); };
            const uint64_t upper = ((spread(tl) * (256 - fx) + spread(tr) * fx) >> 8) & kLanes;
            const uint64_t lower = ((spread(bl) * (256 - fx) + spread(br) * fx) >> 8) & kLanes;
            const uint64_t mixed = ((upper * (256 - fy) + lower * fy) >> 8) & kLanes;
            row[x] = uint32_t((mixed & 0x00ff00ff) | ((mixed >> 24) & 0xff00ff00));
        }
    }
}
} // namespace

// Returns 0 for a layer with nothing to show, 1 for one an affine transform can draw, and 2 for
// one that needs a projective warp.
int CALayer::classifyPlacement(const CATransform3D& m, const GraphicsRect& bounds, bool doubleSided)
{
    if (!m.IsFinite())
        return 0;
    GraphicsPoint corners[kMaxClipped];
    const int n = ProjectClipped(m, bounds.Standardized(), corners);
    if (n == 0)
        return 0;
    // Judged on the projected corners, so it depends on how the layer looks from the eye,
    // perspective included.
    if (!doubleSided && SignedArea(corners, n) < 0)
        return 0;
    return m.IsAffine() ? 1 : 2;
}

// Draws the layer flat into a picture of its own, warps that into a box of device pixels, and
// draws the box clipped to the projected quad. m maps the layer's bounds to the superlayer's
// plane, and context must be set up in that plane's coordinates.
void CALayer::RenderProjected(GraphicsContext& context, CALayer& layer, int depth, const CATransform3D& m)
{
    const GraphicsRect b = layer.m_bounds.Standardized();
    if (b.IsEmpty())
        return;
    GraphicsPoint corners[kMaxClipped];
    const int count = ProjectClipped(m, b, corners);
    if (count == 0)
        return;
    // Where the layer lands, in device pixels, within the clip.
    const GraphicsTransform device = context.GetCTM();
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < count; ++i) {
        const GraphicsPoint d = device.Apply(corners[i]);
        x0 = std::min(x0, d.x);
        y0 = std::min(y0, d.y);
        x1 = std::max(x1, d.x);
        y1 = std::max(y1, d.y);
    }
    GraphicsRect clip = context.GetClipBoundingBox();
    {
        // Opposite corners are compared with min and max because the device transform may flip an
        // axis. The limits of 0 and the context's size keep the box, and so the pixels allocated
        // for it, within the target.
        const GraphicsPoint a = device.Apply({ clip.x, clip.y }), c = device.Apply({ clip.MaxX(), clip.MaxY() });
        x0 = std::max({ x0, std::min(a.x, c.x), 0.0 });
        y0 = std::max({ y0, std::min(a.y, c.y), 0.0 });
        x1 = std::min({ x1, std::max(a.x, c.x), double(context.GetWidth()) });
        y1 = std::min({ y1, std::max(a.y, c.y), double(context.GetHeight()) });
    }
    // Rounded outward so pixels that are partly covered belong to the box.
    x0 = std::floor(x0);
    y0 = std::floor(y0);
    x1 = std::ceil(x1);
    y1 = std::ceil(y1);
    // The negated comparisons also turn away NaN, and this check comes before the conversions to
    // int.
    if (!(x1 > x0) || !(y1 > y0) || !std::isfinite(x0) || !std::isfinite(y0))
        return;
    const int bw = int(x1 - x0), bh = int(y1 - y0);
    // The layer's own picture, at the context's pixel scale.
    const double scale = context.GetScale() > 0 ? context.GetScale() : 1;
    RefPtr<GraphicsContext> source = GraphicsContext::CreateImageContext({ b.width, b.height }, scale);
    if (!source)
        return;
    // Read before the layer is drawn and before source is let go below; the warp's matrix needs
    // it.
    const GraphicsTransform sourceDevice = source->GetCTM();
    // Moves the origin of the bounds to the picture's corner, so a layer with scrolled bounds is
    // drawn from its visible part.
    const GraphicsTransform toSource = GraphicsTransform::Translation(-b.x, -b.y);
    RenderLayer(*source, layer, depth, &toSource);
    RefPtr<GraphicsImage> picture = source->CreateSharedImage();
    source = nullptr;
    if (!picture || !picture->GetSurface())
        return;
    // Source pixel -> layer point -> superlayer point (projective) -> device
    // pixel; the warp wants the inverse, from the box's pixels to the source's.
    Mat3 layerToSource = FromAffine(GraphicsTransform::Concat(toSource, sourceDevice));
    Mat3 sourceToLayer {};
    if (!Invert3(layerToSource, sourceToLayer))
        return;
    // The third row and column are left out: the layer has no z of its own and the depth of the
    // result is not used.
    const Mat3 h { { { m.m11, m.m12, m.m14 }, { m.m21, m.m22, m.m24 }, { m.m41, m.m42, m.m44 } } };
    const Mat3 toBox = FromAffine(GraphicsTransform::Concat(device, GraphicsTransform::Translation(-x0, -y0)));
    // Built in the direction of drawing, from source pixel to box pixel, then inverted below, as
    // the warp asks for each box pixel where it comes from.
    const Mat3 forward = Mul3(Mul3(sourceToLayer, h), toBox);
    Mat3 inverse {};
    if (!Invert3(forward, inverse))
        return;
    // Only the projected quad is shown (samples outside it may come from
    // past the horizon): cut to the box (a pixel beyond it) in device pixels.
    GraphicsPoint onDevice[kMaxClipped], inBox[kMaxInBox];
    for (int i = 0; i < count; ++i)
        onDevice[i] = device.Apply(corners[i]);
    // The rectangle reaches one pixel past the box on all sides, so where the quad runs beyond the
    // box, the cut edges lie outside the pixels drawn and leave no soft line along them.
    const int shown = ClipToRect(onDevice, count, { x0 - 1, y0 - 1, double(bw) + 2, double(bh) + 2 }, inBox);
    if (shown == 0)
        return;
    cairo_surface_t* src = picture->GetSurface();
    // Cairo needs a flush before the pixels are read directly, so that pending drawing has reached
    // them.
    cairo_surface_flush(src);
    // The warp reads four 8-bit channels per pixel, so other layouts are turned away.
    if (cairo_image_surface_get_format(src) != CAIRO_FORMAT_ARGB32)
        return;
    const ProjectiveSource from { reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(src)),
        cairo_image_surface_get_width(src), cairo_image_surface_get_height(src),
        cairo_image_surface_get_stride(src) / 4 };
    if (from.width <= 0 || from.height <= 0 || !from.pixels)
        return;
    // Cairo clears a new image surface to transparent, which is what the pixels the warp passes
    // over must be.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface, not null, on failure; destroying it is allowed.
        cairo_surface_destroy(out);
        return;
    }
    cairo_surface_flush(out);
    GraphicsPoint quad[kMaxInBox];
    for (int i = 0; i < shown; ++i)
        quad[i] = { inBox[i].x - x0, inBox[i].y - y0 };
    WarpProjective(from, inverse, quad, shown, reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(out)), bw, bh,
        cairo_image_surface_get_stride(out) / 4);
    // Tells Cairo that the pixels were changed behind its back, so it does not use what it had
    // cached.
    cairo_surface_mark_dirty(out);
    RefPtr<GraphicsImage> warped = GraphicsImage::AdoptSurface(out);
    if (!warped)
        return;
    const GraphicsRect area { 0, 0, bw / scale, bh / scale };
    // The quad is in device pixels, but the path takes the context's coordinates. The clip is
    // therefore set first, while the transform that device was read from is still in force.
    const GraphicsTransform fromDevice = device.Inverted();
    context.SaveState();
    context.BeginPath();
    for (int i = 0; i < shown; ++i) {
        const GraphicsPoint q = fromDevice.Apply(inBox[i]);
        if (i == 0)
            context.MoveTo(q.x, q.y);
        else
            context.LineTo(q.x, q.y);
    }
    context.ClosePath();
    context.Clip();
    // Takes off the user transform, as the box is already placed in device pixels and would
    // otherwise be transformed twice.
    context.ConcatCTM(context.GetUserCTM().Inverted());
    // Puts the origin at the box's far edge in y, and the flip then runs back from there. At scale
    // 2 with y0 = 20 and bh = 100 the origin is at 60, and the area's y of 50 lands on 10, which
    // is y0 in points.
    context.TranslateCTM(x0 / scale, (y0 + bh) / scale);
    context.ScaleCTM(1, -1);
    context.DrawImage(area, *warped);
    context.RestoreState();
}

} // namespace kelmo
