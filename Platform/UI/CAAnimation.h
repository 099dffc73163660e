#pragma once

// Property animations on layers, on the media clock (the run loop's clock:
// CACurrentMediaTime; a harness's virtual clock drives them headless).
//
// An animation added to a layer (CALayer::addAnimation, which copies it)
// changes what the layer presents for its key path while it runs; the
// model value stays as set. Renders draw presentation values.
//
// Timing, in the layer's time t (media time converted through the layer
// and its ancestors' begin time, speed and time offset):
//   local = (t − beginTime) × speed; the run is active while local lies
//   in the active span, and shows the value at (local + timeOffset)
//   wrapped round that span (a time offset starts the run part-way in
//   without shortening it)
//   a leg is one duration; an iteration is one leg, two with autoreverse;
//   the active span is repeatCount iterations (0 counts as 1), fractions
//   allowed. Before the span the animation shows its start only with a
//   backwards fill, after it its end only with a forwards fill; otherwise
//   it adds nothing. A reversed leg runs the timing function on the
//   reversed progress.
//
// Decisions where the platform's semantics are open:
// - A duration of 0 ends at once: the active span is empty, did-stop(YES)
//   comes on the next animation pass.
// - Negative, NaN or infinite durations, times, repeat counts and speeds,
//   and any above kMaxTime, are refused by the setters (the value is kept);
//   so are values holding a number that is not finite or beyond
//   ±CAValue::kMaxMagnitude (from, to, key frames, model values by key).
// - Sub-key paths of "transform" (".scale", ".scale.x", ".scale.y",
//   ".rotation.z", ".translation.x", ".translation.y") compose over the
//   transform presented so far: its translation, z rotation and x and y
//   scale are taken apart, the animated part replaced (added, for an
//   additive animation; scales multiply) and put back together as
//   scale, then rotate, then translate. "transform" replaces the whole.
// - "transform" values interpolate by decomposition (CATransform3D).
// - Paced key frames move at constant arc length along the values or the
//   path; curves are flattened within kFlatness points.
// - When an animation ends, it is removed (if removedOnCompletion) and then
//   its did-stop is sent, both in the same pass, which runs before the
//   display pass; removal by key or of all sends did-stop(NO) once, at
//   once, after the animation has left the layer.
// - Delegates are held by the animation (as the platform does); callbacks
//   stop when the layer is destroyed.
// - The named timing functions are the CSS easing curves: linear, easeIn
//   (0.42 0 1 1), easeOut (0 0 0.58 1), easeInEaseOut (0.42 0 0.58 1) and
//   default (0.25 0.1 0.25 1); the spring is a closed-form damped
//   oscillator scaled to the duration.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/UI/CATransform3D.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelmo {

class CALayer;

// The media clock: the run loop's present time.
double CACurrentMediaTime();

// An animated value: number, point, size, rect, colour, transform, image
// or path. Values of different kinds, images, and paths of different point
// structures interpolate discretely (the first until the half).
struct CAValue {
    using Storage = std::variant<std::monostate, double, GraphicsPoint, GraphicsSize, GraphicsRect, GraphicsColor,
        CATransform3D, RefPtr<GraphicsImage>, RefPtr<GraphicsPath>>;
    Storage value;

    CAValue() = default;
    CAValue(double v) : value(v) { }
    CAValue(GraphicsPoint v) : value(v) { }
    CAValue(GraphicsSize v) : value(v) { }
    CAValue(GraphicsRect v) : value(v) { }
    CAValue(GraphicsColor v) : value(v) { }
    CAValue(const CATransform3D& v) : value(v) { }
    CAValue(RefPtr<GraphicsImage> v) : value(std::move(v)) { }
    CAValue(RefPtr<GraphicsPath> v) : value(std::move(v)) { }

    bool IsNone() const { return std::holds_alternative<std::monostate>(value); }
    // Every number in it finite and within ±kMaxMagnitude, so that blends
    // and differences of two values stay finite (images and paths: always).
    bool IsFinite() const;
    static constexpr double kMaxMagnitude = 1e9;
    template <typename T> const T* As() const { return std::get_if<T>(&value); }

    static CAValue Interpolate(const CAValue& from, const CAValue& to, double fraction);
    // base + delta, for additive animations (transforms concatenate:
    // delta, then base).
    static CAValue Add(const CAValue& base, const CAValue& delta);
    // How far apart two values are, for paced key frames (0 when the kinds
    // differ).
    static double Distance(const CAValue& a, const CAValue& b);
};

// A timing curve mapping the progress of a leg to the progress of the value.
class CAMediaTimingFunction final : public Object {
public:
    // "linear", "easeIn", "easeOut", "easeInEaseOut", "default"; null for
    // another name.
    static RefPtr<CAMediaTimingFunction> functionWithName(const std::string& name);
    // A cubic Bezier from (0, 0) to (1, 1); null unless finite with x1 and
    // x2 in [0, 1] (so the curve is a function of x).
    static RefPtr<CAMediaTimingFunction> functionWithControlPoints(double x1, double y1, double x2, double y2);
    // A damped spring: dampingRatio in (0, 1] (1 critically damped),
    // initialVelocity in distances per duration. The oscillator's frequency
    // makes its envelope fall to 1/1000 at the end of the leg. Null for
    // values out of range.
    static RefPtr<CAMediaTimingFunction> springWithDamping(double dampingRatio, double initialVelocity);

    double solve(double x) const;
    bool isSpring() const { return m_spring; }
    void getControlPoints(double& x1, double& y1, double& x2, double& y2) const;

private:
    CAMediaTimingFunction() = default;
    double m_x1 = 0, m_y1 = 0, m_x2 = 1, m_y2 = 1;
    bool m_spring = false;
    double m_damping = 1, m_velocity = 0;
};

class CAAnimation;

// Told when an animation starts and stops. finished is false when it was
// removed before it ended.
class CAAnimationDelegate : public Object {
public:
    virtual void animationDidStart(CAAnimation& /*animation*/) { }
    virtual void animationDidStop(CAAnimation& /*animation*/, bool /*finished*/) { }
};

enum class CAFillMode { kRemoved, kForwards, kBackwards, kBoth };

class CAAnimation : public Object {
public:
    // Times, durations and offsets beyond this (seconds) are refused.
    static constexpr double kMaxTime = 1e9;
    // Repeat counts and speeds beyond this are refused.
    static constexpr double kMaxRepeatCount = 1e6;
    static constexpr double kMaxSpeed = 1e6;
    // How far a flattened curve may stray from the curve (points).
    static constexpr double kFlatness = 0.05;

    static Ref<CAAnimation> animation() { return adoptRef(new CAAnimation()); }
    // A copy with its own key-value storage (values shared).
    virtual Ref<CAAnimation> copy() const;

    CAAnimationDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(RefPtr<CAAnimationDelegate> delegate) { m_delegate = std::move(delegate); }
    bool isRemovedOnCompletion() const { return m_removedOnCompletion; }
    void setRemovedOnCompletion(bool removed) { m_removedOnCompletion = removed; }
    CAMediaTimingFunction* timingFunction() const { return m_timingFunction.get(); }
    void setTimingFunction(RefPtr<CAMediaTimingFunction> function) { m_timingFunction = std::move(function); }

    // The animation's own storage ("animationKey", "associatedAnimatedView").
    Object* valueForKey(const std::string& key) const;
    void setValueForKey(const std::string& key, RefPtr<Object> value);

    // Timing (see the file's comment). 0 as begin time means the layer's
    // time when the animation is added.
    double beginTime() const { return m_beginTime; }
    bool setBeginTime(double time);
    double duration() const { return m_duration; }
    bool setDuration(double duration);
    double repeatCount() const { return m_repeatCount; }
    bool setRepeatCount(double count);
    bool autoreverses() const { return m_autoreverses; }
    void setAutoreverses(bool on) { m_autoreverses = on; }
    double timeOffset() const { return m_timeOffset; }
    bool setTimeOffset(double offset);
    double speed() const { return m_speed; }
    bool setSpeed(double speed);
    CAFillMode fillMode() const { return m_fillMode; }
    void setFillMode(CAFillMode mode) { m_fillMode = mode; }

    // Where the animation stands at the given layer time.
    enum class Phase { kBefore, kActive, kAfter };
    struct State {
        Phase phase = Phase::kBefore;
        // Progress through the value (after the timing function), valid
        // when the animation has an effect.
        double progress = 0;
        bool hasEffect = false;
    };
    State stateAtTime(double layerTime) const;
    // The length of the active span in local time.
    double activeDuration() const;

    // The key path animated, empty for a plain animation (which animates
    // nothing but is timed and reported like the others).
    virtual const std::string& animatedKeyPath() const;
    // The animation's value at progress, given the model value and what
    // the animations before this one made of it; none for no effect. The
    // layer applies additive animations to it.
    virtual CAValue valueAtProgress(double progress, const CAValue& model, const CAValue& current) const;

protected:
    CAAnimation() = default;
    CAAnimation(const CAAnimation& other);

private:
    RefPtr<CAAnimationDelegate> m_delegate;
    bool m_removedOnCompletion = true;
    RefPtr<CAMediaTimingFunction> m_timingFunction;
    std::map<std::string, RefPtr<Object>> m_values;
    double m_beginTime = 0;
    double m_duration = 0;
    double m_repeatCount = 0;
    bool m_autoreverses = false;
    double m_timeOffset = 0;
    double m_speed = 1;
    CAFillMode m_fillMode = CAFillMode::kRemoved;
};

class CAPropertyAnimation : public CAAnimation {
public:
    static Ref<CAPropertyAnimation> animationWithKeyPath(std::string keyPath)
    {
        Ref<CAPropertyAnimation> a = adoptRef(new CAPropertyAnimation());
        a->m_keyPath = std::move(keyPath);
        return a;
    }
    Ref<CAAnimation> copy() const override;
    const std::string& keyPath() const { return m_keyPath; }
    void setKeyPath(std::string keyPath) { m_keyPath = std::move(keyPath); }
    // Added to the value presented so far instead of replacing it.
    bool isAdditive() const { return m_additive; }
    void setAdditive(bool additive) { m_additive = additive; }
    const std::string& animatedKeyPath() const override { return m_keyPath; }

protected:
    CAPropertyAnimation() = default;
    CAPropertyAnimation(const CAPropertyAnimation&) = default;

private:
    std::string m_keyPath;
    bool m_additive = false;
};

// From one value to another. A missing from is the value presented so far
// (the model value with the earlier animations applied); a missing to is
// the model value.
class CABasicAnimation : public CAPropertyAnimation {
public:
    static Ref<CABasicAnimation> animationWithKeyPath(std::string keyPath)
    {
        Ref<CABasicAnimation> a = adoptRef(new CABasicAnimation());
        a->setKeyPath(std::move(keyPath));
        return a;
    }
    Ref<CAAnimation> copy() const override;
    const CAValue& fromValue() const { return m_from; }
    // Refused (false) when the value has a NaN or infinite number.
    bool setFromValue(CAValue value);
    const CAValue& toValue() const { return m_to; }
    bool setToValue(CAValue value);
    CAValue valueAtProgress(double progress, const CAValue& model, const CAValue& current) const override;

protected:
    CABasicAnimation() = default;
    CABasicAnimation(const CABasicAnimation&) = default;

private:
    CAValue m_from, m_to;
};

enum class CACalculationMode { kLinear, kDiscrete, kPaced };

// Through a list of values, or along a path (for point key paths). Key
// times, when given, must rise from 0 to 1 with one per value (one per
// path element end, with a path); otherwise they are ignored and the
// values share the time evenly. Discrete shows value i from key time i.
// Paced ignores key times and timing functions. timingFunctions, when
// there is one per segment, shape each segment.
class CAKeyframeAnimation : public CAPropertyAnimation {
public:
    static Ref<CAKeyframeAnimation> animationWithKeyPath(std::string keyPath)
    {
        Ref<CAKeyframeAnimation> a = adoptRef(new CAKeyframeAnimation());
        a->setKeyPath(std::move(keyPath));
        return a;
    }
    Ref<CAAnimation> copy() const override;
    const std::vector<CAValue>& values() const { return m_values; }
    // Refused when a value is not finite; at most kMaxKeyframes.
    bool setValues(std::vector<CAValue> values);
    GraphicsPath* path() const { return m_path.get(); }
    void setPath(RefPtr<GraphicsPath> path);
    const std::vector<double>& keyTimes() const { return m_keyTimes; }
    bool setKeyTimes(std::vector<double> times);
    const std::vector<RefPtr<CAMediaTimingFunction>>& timingFunctions() const { return m_timingFunctions; }
    void setTimingFunctions(std::vector<RefPtr<CAMediaTimingFunction>> functions)
    {
        m_timingFunctions = std::move(functions);
    }
    CACalculationMode calculationMode() const { return m_mode; }
    void setCalculationMode(CACalculationMode mode);
    CAValue valueAtProgress(double progress, const CAValue& model, const CAValue& current) const override;

    static constexpr size_t kMaxKeyframes = 1 << 16;

protected:
    CAKeyframeAnimation() = default;
    CAKeyframeAnimation(const CAKeyframeAnimation&) = default;

private:
    // The path flattened into points, with the point index where each
    // element ends and the arc length at each point.
    struct Flattened {
        std::vector<GraphicsPoint> points;
        std::vector<double> lengths;
        std::vector<size_t> elementEnds;
    };
    void flatten();
    CAValue pathValue(double progress) const;
    CAValue listValue(double progress) const;

    std::vector<CAValue> m_values;
    RefPtr<GraphicsPath> m_path;
    std::shared_ptr<const Flattened> m_flat;
    std::vector<double> m_keyTimes;
    std::vector<RefPtr<CAMediaTimingFunction>> m_timingFunctions;
    CACalculationMode m_mode = CACalculationMode::kLinear;
};

// A callback every frameInterval frames of the media clock (60 a second),
// on the run loop the application runs on. The run loop holds the link
// until it is invalidated; invalidating inside the callback is allowed.
class CADisplayLink final : public Object {
public:
    using Action = std::function<void(CADisplayLink&)>;
    static Ref<CADisplayLink> displayLinkWithAction(Action action);
    static constexpr double kFrameDuration = 1.0 / 60;

    // Starts the frames on the application's run loop.
    void start();
    void invalidate();
    bool isValid() const { return m_valid; }
    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    int frameInterval() const { return m_frameInterval; }
    // At least 1; refused otherwise.
    bool setFrameInterval(int interval);
    // The media time of the frame being delivered.
    double timestamp() const { return m_timestamp; }
    double duration() const { return kFrameDuration * m_frameInterval; }

private:
    explicit CADisplayLink(Action action) : m_action(std::move(action)) { }
    void schedule();
    void fire();

    Action m_action;
    RefPtr<Timer> m_timer;
    int m_frameInterval = 1;
    bool m_valid = true;
    bool m_paused = false;
    bool m_started = false;
    double m_start = 0;
    long long m_frame = 0;
    double m_timestamp = 0;
};

} // namespace kelmo
