/*
 * Carries a slide transition from its creation by name to the one report of its end. Starting a
 * run stacks backgrounds and slide pictures in the parent view; the property-based classes then
 * create animations by index, fill in their values and attach them, in that order. A run ends
 * through a platform animation's callback or through an early stop, and the teardown itself can
 * call back while it is still working. Four flags (running, reported, stopping, completing)
 * therefore decide which of the nested calls may tear down and which may tell the delegate.
 */
#include "App/Classes/Animations/BuiltinTransitions.h"

#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Animations/Jub/RuntimeHelpers.h"
#include "App/Classes/Animations/Transitions/CheckerboardClockTransitions.h"
#include "App/Classes/Animations/Transitions/CoverRevealTransitions.h"
#include "App/Classes/Animations/Transitions/CubeTransitions.h"
#include "App/Classes/Animations/Transitions/FadeCutNoneWipeTransitions.h"
#include "App/Classes/Animations/Transitions/PanGalleryTransitions.h"
#include "App/Classes/Animations/Transitions/ShapeTransition.h"
#include "App/Classes/Animations/Transitions/SplitTransition.h"
#include "App/Classes/Animations/Transitions/SwitchFlipZoomTransitions.h"
#include "App/Classes/Animations/Transitions/WindowDoorsTransitions.h"
#include "App/Classes/Animations/TransitionEffectWeakDelegate.h"
#include "App/Classes/Animations/ViewAnimationSupport.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"

#include <cmath>

namespace kelmo {

const std::vector<std::string>& BuiltinTransition::classNames()
{
    // Built on the first call and kept until the process ends, so a caller may hold on to the
    // returned reference.
    static const std::vector<std::string> kNames = {
        "NoneTransition",
        "CutTransition",
        "FadeTransition",
        "PushTransition",
        "WipeTransition",
        "SplitTransition",
        "RevealTransition",
        "RandomBarsTransition",
        "ShapeTransition",
        "UncoverTransition",
        "CoverTransition",
        "FlashTransition",
        "DissolveTransition",
        "CheckerboardTransition",
        "BlindsTransition",
        "ClockTransition",
        "RippleTransition",
        "HoneycombTransition",
        "GlitterTransition",
        "VortexTransition",
        "ShredTransition",
        "SwitchTransition",
        "FlipTransition",
        "GalleryTransition",
        "CubeTransition",
        "DoorsTransition",
        "BoxTransition",
        "ZoomTransition",
        "PanTransition",
        "FerrisWheelTransition",
        "ConveyorTransition",
        "RotateTransition",
        "WindowTransition",
        "OrbitTransition",
        "FlyThroughTransition",
    };
    return kNames;
}

// The initialiser of a local static runs once, even when several threads arrive together, so
// repeated calls do not register the families again.
void BuiltinTransition::registerBuiltinTransitionClasses()
{
    // Each family registers its own classes; later families add their call
    // here.
    static const bool once = [] {
        registerFadeCutNoneWipeTransitions();
        registerSplitTransition();
        registerShapeTransition();
        registerPanGalleryTransitions();
        registerCoverRevealTransitions();
        registerSwitchFlipZoomTransitions();
        registerWindowDoorsTransitions();
        registerCubeTransitions();
        registerCheckerboardClockTransitions();
        return true;
    }();
    (void)once;
}

RefPtr<BuiltinTransition> BuiltinTransition::transitionWithClassName(const std::string& className, UIView* view,
    ViewTransitionDelegate* delegate, RefPtr<UIImage> fromImage, RefPtr<UIImage> toImage, uint32_t options, float delay,
    float duration, float repeatCount)
{
    // Registration precedes the lookup, so callers need no set-up of their own. A listed name
    // whose class is not registered ends as none, just like an unknown name.
    registerBuiltinTransitionClasses();
    const EffectClass* effectClass = classNamed(kFamily, classNames(), className);
    if (!effectClass)
        return nullptr;
    Ref<TransitionAndAnimationBase> made = effectClass->make();
    auto* transition = dynamic_cast<BuiltinTransition*>(made.get());
    if (!transition)
        return nullptr;
    transition->initWithView(
        view, delegate, std::move(fromImage), std::move(toImage), options, delay, duration, repeatCount);
    // The returned pointer takes its own reference before made gives up its one, so the object
    // survives the return.
    return RefPtr<BuiltinTransition>(transition);
}

BuiltinTransition::~BuiltinTransition() = default;

// Only stores what the run will need; views and animations come with start. The parent may be
// null: the methods below test it before they use it.
void BuiltinTransition::initWithView(UIView* view, ViewTransitionDelegate* delegate, RefPtr<UIImage> fromImage,
    RefPtr<UIImage> toImage, uint32_t options, float delay, float duration, float repeatCount)
{
    initWithOptions(options, delay, duration, repeatCount);
    setDelegate(delegate);
    m_firstImage = std::move(fromImage);
    m_secondImage = std::move(toImage);
    m_parentView = view;
}

bool BuiltinTransition::boundsUsable() const
{
    if (!m_parentView)
        return false;
    const GraphicsRect bounds = m_parentView->bounds();
    // NaN and infinity fail isfinite, and zero or negative sides fail the range: 800 x 600 passes,
    // 0 x 600 does not. The origin may be negative but must be finite.
    auto usable = [](double side) { return std::isfinite(side) && side > 0 && side <= kMaxSide; };
    return usable(bounds.width) && usable(bounds.height) && std::isfinite(bounds.x) && std::isfinite(bounds.y);
}

RefPtr<UIImage> BuiltinTransition::imageUnder(UIImage* image, GraphicsRect rect) const
{
    if (!image || !m_parentView)
        return nullptr;
    // Scales from the parent's coordinates to the picture's. With bounds 0, 0, 1000 x 500 and a
    // picture of 2000 x 1000, the rect 100, 50, 200 x 100 becomes 200, 100, 400 x 200.
    const GraphicsRect b = m_parentView->bounds();
    const GraphicsSize size = image->GetSize();
    const CGRect part = MapRect(CGRectMake(rect.x, rect.y, rect.width, rect.height),
        CGRectMake(b.x, b.y, b.width, b.height), CGRectMake(0, 0, size.width, size.height));
    // A mapping that came out infinite or NaN must not reach the crop; the caller gets no picture
    // instead.
    if (!std::isfinite(part.origin.x) || !std::isfinite(part.origin.y) || !std::isfinite(part.size.width)
        || !std::isfinite(part.size.height))
        return nullptr;
    return imageInRect(*image, part);
}

void BuiltinTransition::beginRun()
{
    // Clearing the reported flag as well lets the same object run again; otherwise reportStopped
    // would stay silent for the second run.
    m_running = true;
    m_reported = false;
}

Ref<UIImageView> BuiltinTransition::addSlideView(UIImage* image)
{
    // Without a parent the view gets an empty frame and stays unattached, so callers still receive
    // a view and need no null test.
    const GraphicsRect bounds = m_parentView ? m_parentView->bounds() : GraphicsRect {};
    Ref<UIImageView> view = UIImageView::Create(bounds, image);
    view->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    if (m_parentView)
        m_parentView->addSubview(*view);
    return view;
}

void BuiltinTransition::start()
{
    Ref<BuiltinTransition> protect(*this);
    // The run counts as begun before any view is added, so a stop from here on has a run to
    // report.
    beginRun();
    // Later subviews lie on top, so this order gives backgrounds, outgoing slide, incoming slide.
    // The outgoing background fades from 1 to 0 while the incoming one fades from 0 to 1.
    if (fromBackground())
        m_fromBackgroundView = addBackground(fromBackground(), 1, 0);
    if (toBackground())
        m_toBackgroundView = addBackground(toBackground(), 0, 1);
    m_firstView = addSlideView(m_firstImage.get());
    m_secondView = addSlideView(m_secondImage.get());
    TransitionAndAnimationBase::start();
}

// Values are clamped to 0..1; a missing or non-finite colour component becomes 0 and a missing
// alpha 1. Grey components 0.5, 0.8 give 0.5 for red, green and blue with alpha 0.8. Components
// 1.2, 0.5, 0.25 of another model give 1, 0.5, 0.25 with alpha 1. An object that is no colour
// gives transparent black.
GraphicsColor transitionColorOf(const Object& colour)
{
    const auto* cg = dynamic_cast<const CGColor*>(&colour);
    if (!cg)
        return { 0, 0, 0, 0 };
    const std::vector<double>& c = cg->Components();
    auto at = [&c](size_t i, double fallback) {
        return i < c.size() && std::isfinite(c[i]) ? std::clamp(c[i], 0.0, 1.0) : fallback;
    };
    if (cg->Model() == CGColorSpace::Model::DeviceGray)
        return { at(0, 0), at(0, 0), at(0, 0), at(1, 1) };
    return { at(0, 0), at(1, 0), at(2, 0), at(3, 1) };
}

RefPtr<UIImageView> BuiltinTransition::addBackground(Object* background, float from, float to)
{
    if (!m_parentView)
        return nullptr;
    Ref<UIImageView> view = UIImageView::Create(m_parentView->bounds());
    // The view's own alpha stays 0 and only the fade below makes it visible, so the background
    // vanishes when the fade is gone, even if it faded up to 1.
    view->setAlpha(0);
    view->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
    // Scaled by 25 and moved to z = -12016: under the parent's perspective
    // (eye at 500) it shows at 99.9 % of the slide, behind anything a 3-D
    // transition turns.
    view->layer().setTransform(
        CATransform3D::Concat(CATransform3D::Scaling(25, 25, 1), CATransform3D::Translation(0, 0, -12016)));
    if (background) {
        if (dynamic_cast<CGColor*>(background))
            view->setBackgroundColor(transitionColorOf(*background));
        else if (auto* image = dynamic_cast<UIImage*>(background))
            view->setImage(RefPtr<UIImage>(image));
    }
    m_parentView->addSubview(*view);
    Ref<CABasicAnimation> fade = animationWithKeyPath<CABasicAnimation>("opacity", 0, duration(), repeatCount(), false);
    fade->setFromValue(double(from));
    fade->setToValue(double(to));
    addToView(*fade, *view);
    return RefPtr<UIImageView>(view);
}

void BuiltinTransition::addPlaceholderAnimation()
{
    if (!m_parentView)
        return;
    Ref<CAAnimation> wait = CAAnimation::animation();
    wait->setDuration(duration());
    wait->setBeginTime(CACurrentMediaTime());
    // The transition is its own delegate here, so the end of the wait goes through
    // animationDidStop to finishRun and the run ends like an animated one.
    wait->setDelegate(RefPtr<CAAnimationDelegate>(this));
    m_parentView->layer().addAnimation(*wait);
}

void BuiltinTransition::stop()
{
    Ref<BuiltinTransition> protect(*this);
    // Raised before any animation is removed: the nested callback then finds a stop under way and
    // only reports, instead of entering stop again.
    m_stopping = true;
    // Whatever still runs on the parent (a run's placeholder wait) goes;
    // its report, nested in this stop, ends the run with finished NO.
    if (m_parentView)
        m_parentView->layer().removeAllAnimations();
    // Pointers to the members, so the loop clears the fields themselves and a second stop finds no
    // views left to remove.
    for (RefPtr<UIImageView>* view : { &m_firstView, &m_secondView, &m_fromBackgroundView, &m_toBackgroundView }) {
        if (*view)
            (*view)->removeFromSuperview();
        *view = nullptr;
    }
    TransitionAndAnimationBase::stop();
    TransitionEffectWeakDelegate::sharedInstance().forgetTransition(*this);
    // Lowered before the report, so a delegate that starts this transition again from its callback
    // does not meet a stop still marked as under way.
    m_stopping = false;
    // Speaks only for an early stop. At a natural end finishRun(true) calls stop with the
    // completing flag set, this line stays silent, and finishRun then reports true itself.
    if (m_running && !m_completing)
        reportStopped(false);
}

void BuiltinTransition::animationDidStop(CAAnimation&, bool finished)
{
    finishRun(finished);
}

void BuiltinTransition::finishRun(bool finished)
{
    Ref<BuiltinTransition> protect(*this);
    // Callbacks that arrive outside a run, or after its report, are dropped here.
    if (!m_running || m_reported)
        return;
    m_completing = true;
    if (!m_stopping)
        stop();
    m_completing = false;
    reportStopped(finished);
}

void BuiltinTransition::reportStopped(bool finished)
{
    if (m_reported)
        return;
    Ref<BuiltinTransition> protect(*this);
    // Both flags change before the delegate is called, so a stop or finish that the delegate
    // triggers from its callback cannot report the same run twice.
    m_reported = true;
    m_running = false;
    if (ViewTransitionDelegate* delegate = this->delegate())
        delegate->viewTransitionStopped(*this, finished);
}

// ---- PropertyTransition ----

std::vector<std::string> PropertyTransition::keyPaths() const
{
    // The paths must come from a concrete class: BasicTransition and KeyframeTransition override
    // makeAnimation and flipOver, but not this.
    BasicAssertFailed("abstract class", __FILE_NAME__, __LINE__, "keyPaths");
    return {};
}

Ref<CAPropertyAnimation> PropertyTransition::makeAnimation(const std::string& keyPath) const
{
    BasicAssertFailed("abstract class", __FILE_NAME__, __LINE__, "animationClass");
    return CAPropertyAnimation::animationWithKeyPath(keyPath);
}

void PropertyTransition::flipOver()
{
    BasicAssertFailed("abstract class", __FILE_NAME__, __LINE__, "flipOver");
}

GraphicsColor PropertyTransition::darkGreen()
{
    // Hue 0.3, saturation 0.2, brightness 0.008.
    const double v = 0.008, s = 0.2, h = 0.3 * 6;
    // Hue to RGB by hand: h = 1.8 lies in the second of six sectors, where green is largest and
    // red is in between. c = 0.0016, x = 0.0016 * 0.2 = 0.00032 and m = 0.0064, giving red
    // 0.00672, green 0.008, blue 0.0064.
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - c;
    return { x + m, c + m, m, 1 };
}

void PropertyTransition::start()
{
    Ref<PropertyTransition> protect(*this);
    // The base start comes first because it creates the two slide views that flipOver attaches its
    // animations to.
    BuiltinTransition::start();
    if (m_parentView) {
        const bool black = (effectiveOptions() & kOptionThroughBlack) || !m_firstImage || !m_secondImage;
        m_parentView->setBackgroundColor(black ? GraphicsColor { 0, 0, 0, 1 } : darkGreen());
    }
    flipOver();
}

void PropertyTransition::preFlipOver()
{
    // Drops what an earlier run left, so that index i of the list always belongs to key path i of
    // this run.
    m_animations.clear();
    for (const std::string& path : keyPaths())
        m_animations.push_back(makeAnimation(path));
}

void PropertyTransition::postFlipOver()
{
    for (size_t i = 0; i < m_animations.size(); ++i)
        postFlipOver(i);
}

void PropertyTransition::postFlipOver(size_t index)
{
    CAPropertyAnimation* animation = animationForIndex(index);
    UIView* view = viewForIndex(index);
    if (!animation)
        return;
    // One index alone may report, or a run with three key paths would call back three times. All
    // indexes get the same duration, so the end of index 0 stands for the end of the run.
    if (index == 0)
        TransitionEffectWeakDelegate::sharedInstance().setAnimation(*animation, *this);
    else
        animation->setDelegate(nullptr);
    animation->setDuration(duration());
    animation->setBeginTime(CACurrentMediaTime());
    if (effectiveOptions() & kOptionDiscrete)
        if (auto* keyframes = dynamic_cast<CAKeyframeAnimation*>(animation))
            keyframes->setCalculationMode(CACalculationMode::kDiscrete);
    if (view)
        addToView(*animation, *view);
}

UIView* PropertyTransition::viewForIndex(size_t index)
{
    return index == 0 ? m_firstView.get() : m_secondView.get();
}

CAPropertyAnimation* PropertyTransition::animationForIndex(size_t index) const
{
    return index < m_animations.size() ? m_animations[index].get() : nullptr;
}

void PropertyTransition::stop()
{
    // The started test comes first, so an idle transition never raises the stopping flag, which
    // only the rest of the stop lowers again.
    if (!started() || !beginStop())
        return;
    stopViews();
}

// Expects the stopping flag to be up already. A subclass with its own teardown calls beginStop,
// clears its views and then comes here; the base stop at the end lowers the flag.
void PropertyTransition::stopViews()
{
    Ref<PropertyTransition> protect(*this);
    if (m_parentView) {
        if (m_secondView)
            m_secondView->layer().removeAllAnimations();
        // Taking the animations away tells the relay (finished NO) at once;
        // the base's stop, already under way, ignores that nested stop.
        for (UIView* subview : m_parentView->subviews()) {
            // Keeps the subview alive to the end of this pass, since removing it from the parent
            // may drop the last other reference.
            Ref<UIView> hold(*subview);
            subview->layer().removeAllAnimations();
            if (subview != m_secondView.get())
                subview->removeFromSuperview();
        }
        m_parentView->layer().removeAllAnimations();
        m_parentView->setBackgroundColor(GraphicsColor { 0.9, 0.9, 0.9, 1 });
    }
    m_animations.clear();
    BuiltinTransition::stop();
}

// ---- BasicTransition ----

Ref<CAPropertyAnimation> BasicTransition::makeAnimation(const std::string& keyPath) const
{
    return CABasicAnimation::animationWithKeyPath(keyPath);
}

void BasicTransition::flipOver()
{
    preFlipOver();
    // The from values lead: an index without one gets no to value either. With three key paths,
    // two from values and one to value, index 0 gets both, index 1 only its start and index 2
    // neither.
    for (size_t i = 0; i < m_fromValues.size() && i < m_animations.size(); ++i)
        if (auto* basic = dynamic_cast<CABasicAnimation*>(m_animations[i].get())) {
            basic->setFromValue(m_fromValues[i]);
            if (i < m_toValues.size())
                basic->setToValue(m_toValues[i]);
        }
    // Attaching comes last, once the values are in place.
    postFlipOver();
}

// ---- KeyframeTransition ----

Ref<CAPropertyAnimation> KeyframeTransition::makeAnimation(const std::string& keyPath) const
{
    return CAKeyframeAnimation::animationWithKeyPath(keyPath);
}

bool KeyframeTransition::waitsWithoutGeometry()
{
    if (m_firstView && boundsUsable())
        return false;
    // The placeholder replaces the animations of the views, so a flipOver that gets true must
    // return without calling postFlipOver.
    m_animations.clear();
    addPlaceholderAnimation();
    return true;
}

void KeyframeTransition::flipOver()
{
    preFlipOver();
    for (size_t i = 0; i < m_animations.size(); ++i) {
        auto* keyframes = dynamic_cast<CAKeyframeAnimation*>(m_animations[i].get());
        if (!keyframes)
            continue;
        if (i < m_valuesArray.size())
            keyframes->setValues(m_valuesArray[i]);
        if (m_keyTimesArray && i < m_keyTimesArray->size())
            keyframes->setKeyTimes((*m_keyTimesArray)[i]);
        // Only the default: postFlipOver runs later and switches to discrete steps when the
        // options ask for them.
        keyframes->setCalculationMode(CACalculationMode::kLinear);
        // The view keeps the end state once the animation is gone.
        if (UIView* view = viewForIndex(i); view && i < m_valuesArray.size() && !m_valuesArray[i].empty())
            view->layer().setValueForKeyPath(keyframes->keyPath(), m_valuesArray[i].back());
    }
    postFlipOver();
}

} // namespace kelmo
