#pragma once

// The base of every slide transition. A transition plays inside a plain
// container (the transition view) laid over the slide view: it shows the
// pictures of the outgoing and the incoming slide in two image views
// (firstView under secondView), optionally over the two slides'
// backgrounds, animates them for its duration and tells its delegate once
// per run that it has stopped.
//
// Exactly one report per run: the completing platform animation's stop,
// the run's early stop and the relay all end in reportStopped, which does
// nothing after the run's first report. A stop that comes before any
// report (a tap, the time-out guard, the screen leaving the slide) reports
// finished NO. The transition keeps itself alive while it reports, so a
// delegate that releases it there does no harm.
//
// PropertyTransition, with BasicTransition and KeyframeTransition, is the
// machinery of the transitions that are nothing but key-path animations on
// a few views: one animation per key-path index; the animation of index 0
// reports through the relay (TransitionEffectWeakDelegate).

#include "App/Classes/Animations/ViewAnimations.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UILabel.h"

#include <string>
#include <vector>

namespace kelmo {

class BuiltinTransition : public ViewTransition {
public:
    ~BuiltinTransition() override;

    // The 35 names a transition may be made by, in the table's order.
    static const std::vector<std::string>& classNames();
    static constexpr const char* kFamily = "transition";
    // Registers every built transition class once per process.
    static void registerBuiltinTransitionClasses();
    template <typename T> static void registerTransitionClass(const char* name)
    {
        registerClass(kFamily, { name, [] { return Ref<TransitionAndAnimationBase>(T::make()); } });
    }
    // A new transition of the named class, not yet running; none when the
    // class is not listed or not built.
    static RefPtr<BuiltinTransition> transitionWithClassName(const std::string& className, UIView* view,
        ViewTransitionDelegate* delegate, RefPtr<UIImage> fromImage, RefPtr<UIImage> toImage, uint32_t options,
        float delay, float duration, float repeatCount);
    // The same on an object of a class already made.
    void initWithView(UIView* view, ViewTransitionDelegate* delegate, RefPtr<UIImage> fromImage,
        RefPtr<UIImage> toImage, uint32_t options, float delay, float duration, float repeatCount);

    UIView* transitionView() override { return m_parentView.get(); }
    // Backgrounds, then the two slide views over the parent's bounds.
    void start() override;
    // Removes the slide and background views. Subclasses remove their own
    // views first, then call this. A run not yet reported reports NO here.
    void stop() override;
    // The completion of the platform animations: stops the transition and
    // tells the delegate, once per run.
    void animationDidStop(CAAnimation& animation, bool finished) override;
    // A background view (a colour or a picture; anything else leaves it
    // empty) far behind the slides, fading from `from` to `to`.
    RefPtr<UIImageView> addBackground(Object* background, float from, float to);
    // Tells the delegate, unless this run has reported already.
    void reportStopped(bool finished);
    // The run's normal end: stops the transition, then tells the delegate
    // with the finished flag, once per run.
    void finishRun(bool finished);

    // Between the start and the run's report.
    bool running() const { return m_running; }
    bool reported() const { return m_reported; }

    UIView* parentView() const { return m_parentView.get(); }
    UIImageView* firstView() const { return m_firstView.get(); }
    UIImageView* secondView() const { return m_secondView.get(); }
    UIImage* firstImage() const { return m_firstImage.get(); }
    UIImage* secondImage() const { return m_secondImage.get(); }
    UIImageView* fromBackgroundView() const { return m_fromBackgroundView.get(); }
    UIImageView* toBackgroundView() const { return m_toBackgroundView.get(); }

    // The parent's bounds as the geometry of a run sees them: a width or
    // height that is not a finite number above 0 (or is beyond kMaxSide)
    // makes a run with no geometry, which still lasts its duration and
    // reports.
    static constexpr double kMaxSide = 1e6;
    bool boundsUsable() const;

    // The part of image that lies under rect when the image is stretched
    // over the parent's bounds (rect in the parent's coordinates); none
    // without an image or when the part misses it.
    RefPtr<UIImage> imageUnder(UIImage* image, GraphicsRect rect) const;

protected:
    BuiltinTransition() = default;
    // The slide views alone, without the backgrounds or the started flag
    // (the split and the shape build their own).
    Ref<UIImageView> addSlideView(UIImage* image);
    // Marks the run as begun (the started flag is the base's).
    void beginRun();
    // A plain timed animation on the parent reporting to this transition:
    // what a run with no usable geometry waits on.
    void addPlaceholderAnimation();
    // Whether a stop is under way: a platform animation that its removal
    // reports stopped (at once) then reports without stopping again. A
    // subclass's stop begins with beginStop (false: already stopping).
    bool stopping() const { return m_stopping; }
    bool beginStop()
    {
        if (m_stopping)
            return false;
        m_stopping = true;
        return true;
    }

    RefPtr<UIView> m_parentView;
    RefPtr<UIImageView> m_firstView;
    RefPtr<UIImageView> m_secondView;
    RefPtr<UIImage> m_firstImage;
    RefPtr<UIImage> m_secondImage;
    RefPtr<UIImageView> m_fromBackgroundView;
    RefPtr<UIImageView> m_toBackgroundView;

private:
    bool m_running = false;
    bool m_reported = false;
    bool m_stopping = false;
    bool m_completing = false;
};

class PropertyTransition : public BuiltinTransition {
public:
    // One key path per index.
    virtual std::vector<std::string> keyPaths() const;
    // A new, empty animation of the class used for every index.
    virtual Ref<CAPropertyAnimation> makeAnimation(const std::string& keyPath) const;
    // Fills the animations and adds them.
    virtual void flipOver();
    void preFlipOver();
    void postFlipOver();
    void postFlipOver(size_t index);
    // 0 is the outgoing slide's view, every other index the incoming one's.
    virtual UIView* viewForIndex(size_t index);
    CAPropertyAnimation* animationForIndex(size_t index) const;

    // The parent's colour behind the slides, then flipOver.
    void start() override;
    // Only while started: removes every animation and every view but the
    // incoming slide's, then the base stop.
    void stop() override;

    // Black, or the almost black green behind slides that both exist.
    static GraphicsColor darkGreen();

protected:
    PropertyTransition() = default;
    // The body of stop, for a subclass's stop that has begun it.
    void stopViews();
    std::vector<Ref<CAPropertyAnimation>> m_animations;
};

class BasicTransition : public PropertyTransition {
public:
    Ref<CAPropertyAnimation> makeAnimation(const std::string& keyPath) const override;
    void flipOver() override;
    void setFromValues(std::vector<CAValue> values) { m_fromValues = std::move(values); }
    void setToValues(std::vector<CAValue> values) { m_toValues = std::move(values); }

protected:
    BasicTransition() = default;
    std::vector<CAValue> m_fromValues;
    std::vector<CAValue> m_toValues;
};

class KeyframeTransition : public PropertyTransition {
public:
    Ref<CAPropertyAnimation> makeAnimation(const std::string& keyPath) const override;
    // Values per index (the last becomes the layer's model value), key
    // times per index or none for even spacing, linear calculation.
    void flipOver() override;
    void setValuesArray(std::vector<std::vector<CAValue>> values) { m_valuesArray = std::move(values); }
    void setKeyTimesArray(std::optional<std::vector<std::vector<double>>> times) { m_keyTimesArray = std::move(times); }
    const std::vector<std::vector<CAValue>>& valuesArray() const { return m_valuesArray; }
    const std::optional<std::vector<std::vector<double>>>& keyTimesArray() const { return m_keyTimesArray; }

protected:
    KeyframeTransition() = default;
    // For a flipOver that computes its values from the slide's size: when
    // the parent has no usable geometry the run only waits its duration
    // (true), with no animation of the views.
    bool waitsWithoutGeometry();
    std::vector<std::vector<CAValue>> m_valuesArray;
    std::optional<std::vector<std::vector<double>>> m_keyTimesArray;
};

// The value objects a background may be: a colour (CGColor) or a picture
// (UIImage). Anything else is drawn as nothing.
GraphicsColor transitionColorOf(const Object& colour);

} // namespace kelmo
