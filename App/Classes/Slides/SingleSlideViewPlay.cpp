// The play hooks of the slide view: the scheduler of the slide's builds it
// holds, the counts it forwards, and the frames an animation acts on.

#include "App/Classes/Slides/SingleSlideView.h"

#include "App/Classes/Animations/Jub/ColorObjects.h"
#include "App/Classes/Slides/LaserDotView.h"
#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/Foundation/String.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectBase.h"
#include "Platform/UI/UIImage.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

const String& SingleSlideView::kLaserDotMovedNotification()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const Ref<String> name = String::Create(u"kSingleSlideViewLaserDotMoved");
    return *name;
}

const String& SingleSlideView::kLaserDotRemovedNotification()
{
    static const Ref<String> name = String::Create(u"kSingleSlideViewLaserDotRemoved");
    return *name;
}

// Starts the long press only in play mode with the dot observed. The point is stored because the
// timer fires later, with no touch at hand; the base class gets the touch either way.
void SingleSlideView::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    if (m_playMode && m_observesLaserDot && !touches.empty() && touches.front()) {
        m_laserDotPoint = touches.front()->locationInView(this);
        startLongPressTimer();
    }
    FloatingItemContainerView::touchesBegan(touches, event);
}

void SingleSlideView::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    // Keeps the view alive through the base call and the post, since either may run code that
    // drops the last other reference while members are still read here.
    Ref<SingleSlideView> keep(*this);
    FloatingItemContainerView::touchesMoved(touches, event);
    if (m_showingLaserDot && !touches.empty() && touches.front())
        postLaserDotMoved(touches.front()->locationInView(this));
}

void SingleSlideView::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    Ref<SingleSlideView> keep(*this);
    FloatingItemContainerView::touchesCancelled(touches, event);
    // Both stages of the press end here: a timer left running would turn the dot on after the
    // cancel.
    stopLongPressTimer();
    m_showingLaserDot = false;
    removeLaserDot();
}

void SingleSlideView::startLongPressTimer()
{
    // Stopping first leaves at most one timer pending, so a second touch begins the wait anew.
    stopLongPressTimer();
    // The timer holds no reference: the view stops it when it goes away.
    m_longPressTimer = UIApplication::runLoop().ScheduleTimer(kLongPressSeconds, false, [this](Timer&) {
        // Cleared before the handler runs, so a later stop does not reach for a timer that has
        // already fired.
        m_longPressTimer = nullptr;
        longPressTimerFired();
    });
}

void SingleSlideView::stopLongPressTimer()
{
    // The timer leaves the member before it is invalidated, so a repeated stop finds nothing to
    // do.
    if (RefPtr<Timer> timer = std::move(m_longPressTimer))
        timer->Invalidate();
}

void SingleSlideView::longPressTimerFired()
{
    // From here on touchesMoved posts each move; before the timer fires, moves go to the base
    // class alone.
    m_showingLaserDot = true;
    postLaserDotMoved(m_laserDotPoint);
}

// Turns a point in the view into fractions of the frame's sides: in a 400 by 200 frame, (210, 145)
// gives (200 / 400, 100 / 200) = (0.5, 0.5). Nothing is clamped, so a point near the left or top
// edge gives a negative fraction. When false is returned the result must not be used.
bool SingleSlideView::relativeLaserDotPoint(GraphicsPoint at, GraphicsPoint& relative) const
{
    const GraphicsRect box = frame();
    // Written as a negated comparison so that a NaN side is refused along with zero and negative
    // ones.
    if (!(box.width > 0) || !(box.height > 0) || !std::isfinite(at.x) || !std::isfinite(at.y))
        return false;
    relative = GraphicsPoint { (at.x - 10) / box.width, (at.y - 45) / box.height };
    return std::isfinite(relative.x) && std::isfinite(relative.y);
}

void SingleSlideView::postLaserDotMoved(GraphicsPoint at)
{
    GraphicsPoint relative;
    // A view of no size has no place to point at: no dot, no post.
    if (!relativeLaserDotPoint(at, relative))
        return;
    // Observers find the position under "point" as fractions, not view coordinates, so a view of
    // another size can place the dot by its own frame.
    Ref<Dictionary> info = Dictionary::Create(1);
    info->Set(u"point", LaserDotPoint::Create(relative));
    NotificationCenter::Default().Post(kLaserDotMovedNotification(), nullptr, info.get());
}

// Scales the fractions by this view's own frame: (0.5, 0.5) in a 400 by 200 frame puts the dot's
// top left corner at (200, 100). The products are tested again because a large finite fraction can
// overflow.
void SingleSlideView::showLaserDotAtRelativePoint(GraphicsPoint relative)
{
    if (!std::isfinite(relative.x) || !std::isfinite(relative.y))
        return;
    const GraphicsRect box = frame();
    const GraphicsPoint at { relative.x * box.width, relative.y * box.height };
    if (!std::isfinite(at.x) || !std::isfinite(at.y))
        return;
    // The tag search can also find a dot deeper in the tree; one that is not a direct child is
    // left alone and a new one is made here.
    UIView* dot = viewWithTag(LaserDotView::kTag);
    if (!dot || dot->superview() != this) {
        Ref<LaserDotView> made = LaserDotView::Create();
        addSubview(*made);
        // The raw pointer stays usable after the local reference ends because the view now holds
        // the dot as its subview.
        dot = made.get();
    } else {
        bringSubviewToFront(*dot);
    }
    dot->setFrame(GraphicsRect { at.x, at.y, LaserDotView::kSide, LaserDotView::kSide });
    dot->setNeedsDisplay();
}

void SingleSlideView::removeLaserDot()
{
    for (UIView* child : subviews()) {
        if (child->tag() == LaserDotView::kTag) {
            // Holds the dot until its removal is complete. The return right after matters too, as
            // the list being walked has just changed.
            Ref<UIView> keep(*child);
            child->removeFromSuperview();
            return;
        }
    }
}

// Null is allowed: the counts below then read 0 and the flags false, as for a slide without
// builds.
void SingleSlideView::setAnimationScheduler(RefPtr<AnimationControlProtocol> scheduler)
{
    m_animationScheduler = std::move(scheduler);
}

uint64_t SingleSlideView::totalNumberOfAnimations() const
{
    return m_animationScheduler ? m_animationScheduler->totalNumberOfAnimations() : 0;
}

uint32_t SingleSlideView::numberOfTapAnimations() const
{
    return m_animationScheduler ? m_animationScheduler->numberOfTapAnimations() : 0;
}

uint32_t SingleSlideView::numberOfAfterPreviousAnimations() const
{
    return m_animationScheduler ? m_animationScheduler->numberOfAfterPreviousAnimations() : 0;
}

int32_t SingleSlideView::tapsConsumed() const
{
    return m_animationScheduler ? m_animationScheduler->tapsConsumed() : 0;
}

int32_t SingleSlideView::numberOfAnimationsStarted() const
{
    return m_animationScheduler ? m_animationScheduler->numberOfAnimationsStarted() : 0;
}

bool SingleSlideView::dirtyFromAnimations() const
{
    return m_animationScheduler && m_animationScheduler->dirtyFromAnimations();
}

bool SingleSlideView::animationsPending() const
{
    return m_animationScheduler && m_animationScheduler->animationsPending();
}

// Collects, in subview order, the frames that show the object or something inside it. For a group
// holding A and B, asking for the group gives both leaves' frames, while asking for A gives A's
// alone. A null object gives an empty list.
std::vector<Ref<UIView>> SingleSlideView::framesOfObject(const KelmoObjectBase* object) const
{
    std::vector<Ref<UIView>> frames;
    if (!object)
        return frames;
    for (UIView* subview : subviews()) {
        auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(subview);
        if (!frame)
            continue;
        // A group's leaves have frames of their own; the walk up is capped
        // so a damaged parent chain cannot loop.
        const Object* at = frame->GetDorvelObjectBase();
        // The walk starts at the frame's own object, so a direct match is found at depth 0. It
        // ends at the first match, which adds a frame once, or at an object that has no parent to
        // ask for.
        for (int depth = 0; at && depth < 64; ++depth) {
            if (at == object) {
                frames.push_back(Ref<UIView>(*subview));
                break;
            }
            auto* base = dynamic_cast<const KelmoObjectBase*>(at);
            at = base ? base->GetParent() : nullptr;
        }
    }
    return frames;
}

void SingleSlideView::stopTransitionsAndAnimations()
{
    // The local reference keeps the scheduler alive until it has stopped, even if stopping leads
    // to code that clears the member.
    if (RefPtr<AnimationControlProtocol> scheduler = m_animationScheduler)
        scheduler->stopAllAnimations();
    m_animationScheduler = nullptr;
}

// Gives a colour for a solid fill, a picture for other fills, and null for no slide, a transition
// through black, no fill or a picture that cannot be made. Callers must tell the types apart.
RefPtr<Object> SingleSlideView::backgroundOfSlide(const SlideBase* slide, bool throughBlack, GraphicsSize size)
{
    if (!slide || throughBlack)
        return nullptr;
    KelmoFillStyle* fill = backgroundOfSlide(slide);
    if (!fill || fill->GetFillType() == KelmoFillStyle::kFillNone)
        return nullptr;
    if (fill->GetFillType() == KelmoFillStyle::kFillSolid) {
        // Red, green and blue come from the top three bytes and the low byte is ignored, since
        // alpha is the fill's opacity. 0xFF800040 gives 1.0, about 0.502 and 0; an opacity that is
        // not finite counts as 1.
        const uint32_t rgba = fill->GetColor_();
        double opacity = fill->GetOpacity();
        if (!std::isfinite(opacity))
            opacity = 1;
        const double components[4] = { ((rgba >> 24) & 0xFF) / 255.0, ((rgba >> 16) & 0xFF) / 255.0,
            ((rgba >> 8) & 0xFF) / 255.0, std::clamp(opacity, 0.0, 1.0) };
        return CGColorMake(*CGColorSpaceMakeDeviceRGB(), components);
    }
    // Bounds the memory a picture can take; the negated form also refuses NaN sides.
    if (!(size.width >= 1 && size.height >= 1 && size.width <= kMaxSlideImageSide && size.height <= kMaxSlideImageSide))
        return nullptr;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext(size, 1);
    if (!context)
        return nullptr;
    drawSlideBackground(slide, { 0, 0, size.width, size.height }, *context);
    RefPtr<GraphicsImage> picture = context->CreateSharedImage();
    if (!picture)
        return nullptr;
    return UIImage::Create(picture.releaseNonNull());
}

RefPtr<UIImage> SingleSlideView::slideImage()
{
    const GraphicsRect box = bounds();
    if (!(box.width >= 1 && box.height >= 1 && box.width <= kMaxSlideImageSide && box.height <= kMaxSlideImageSide))
        return nullptr;
    // Pending layout is done first, or the picture would show frames at their old places.
    layoutFramesIfNeeded();
    // Whole pixels that the view's content fills exactly (a view of 576.1
    // points is drawn into 577 pixels, scaled to them), so the picture
    // shown back at the view's size lies where the view drew.
    const double pixelsWide = std::ceil(box.width), pixelsHigh = std::ceil(box.height);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ pixelsWide, pixelsHigh }, 1);
    if (!context)
        return nullptr;
    context->SaveState();
    // The stretch is slight: for 576.1 points it is 577 / 576.1, about 1.0016, and it is 1 when
    // the side is already whole.
    context->ScaleCTM(pixelsWide / box.width, pixelsHigh / box.height);
    renderInContext(*context);
    context->RestoreState();
    RefPtr<GraphicsImage> picture = context->CreateSharedImage();
    if (!picture)
        return nullptr;
    return UIImage::Create(picture.releaseNonNull());
}

} // namespace kelmo
