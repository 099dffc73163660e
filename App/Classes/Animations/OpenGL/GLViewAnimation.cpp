/*
 * Plays a build effect by laying a GL view, fed with a picture of the animated view, over that
 * view. startWithView makes and starts it, and turns the view's alpha to 0 if GL can draw. The
 * run's end comes back through animationStopped, which shows the view again and, for the first
 * animated view, reports the end; stopWithView undoes the swap without going through that report.
 * GL views are found again by their associatedView among the view's siblings.
 */
#include "App/Classes/Animations/OpenGL/GLViewAnimation.h"

#include "App/Classes/Animations/OpenGL/RandomBarsAnimation.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/UI/UIApplication.h"

#include <cmath>

namespace kelmo {

namespace {

const char* const kReportWithoutGL = "reportWithoutGL";

} // namespace

void registerGLViewAnimations()
{
    static const bool once = [] {
        BuiltinAnimation::registerAnimationClass<DissolveInOutAnimation>("DissolveInOutAnimation");
        BuiltinAnimation::registerAnimationClass<StripsAnimation>("StripsAnimation");
        registerRandomBarsAnimation();
        return true;
    }();
    (void)once;
}

GLViewAnimation::~GLViewAnimation()
{
    for (const Ref<UIView>& view : animatedViews())
        removeAssociatedGLView(*view);
    if (externalAnimatedViews())
        for (const Ref<UIView>& view : *externalAnimatedViews())
            removeAssociatedGLView(*view);
    // The sibling search misses a GL view that never had a superview or has since moved to
    // another. The delegate is a plain pointer, so one left set would dangle.
    for (const Ref<GLView>& glView : m_glViews)
        if (glView->delegate() == this)
            removeGLView(*glView);
}

int32_t GLViewAnimation::effectType() const
{
    BasicAssertFailed("!\"abstract method\"", __FILE_NAME__, __LINE__, __func__);
    return 0;
}

RefPtr<GraphicsImage> GLViewAnimation::imageWithView(UIView& view)
{
    const GraphicsRect b = view.bounds();
    return view.imageRenderToSize({ b.width, b.height });
}

void GLViewAnimation::startWithView(UIView& view, bool primary)
{
    BuiltinAnimation::startWithView(view, primary);
    // One GL view per view: a restart replaces the last.
    removeAssociatedGLView(view);
    const GLView::Class* viewClass = GLView::viewClassForEffectType(effectType());
    if (!viewClass) {
        GLDisplay::log(std::string(className()) + ": no GL effect " + std::to_string(effectType())
            + "; the object is shown and the build ends at its time");
        // The effect can cover several views, so only the primary one schedules the end and it is
        // reported once.
        if (primary)
            reportWithoutGL();
        return;
    }
    const bool opaque = view.isOpaque();
    view.setOpaque(false);
    RefPtr<GraphicsImage> picture = imageWithView(view);
    view.setOpaque(opaque);

    // The frame, not the bounds: the GL view becomes a sibling, so it needs the superview's
    // coordinates.
    Ref<GLView> glView = viewClass->viewWithFrame(view.frame());
    glView->setAssociatedView(&view);
    glView->setIsAnimation(true);
    // Every view's GL view goes when its own run ends; only the primary's
    // end is reported (animationStopped tells them apart).
    glView->setDelegate(this);
    glView->setOpaque(false);
    glView->glLayer().setOpaque(false);
    glView->setupWithImage1(nullptr, picture.get());
    glView->animateWithEffect(effectType(), duration(), int32_t(effectiveOptions()));
    if (UIView* superview = view.superview())
        superview->addSubview(*glView);
    m_glViews.push_back(glView);
    // This is known only after setupWithImage1 has tried GL; hiding the view regardless would
    // leave a gap where GL fails.
    if (glView->drawsGL())
        view.setAlpha(0);
}

void GLViewAnimation::reportWithoutGL()
{
    // NaN, infinite, zero and negative durations become a delay of 0; 1.5 stays 1.5.
    const double seconds = std::isfinite(duration()) && duration() > 0 ? double(duration()) : 0;
    UIApplication::runLoop().PerformAfterDelay(*this, kReportWithoutGL, seconds,
        [](Object& target) { static_cast<GLViewAnimation&>(target).reportStopped(true); });
}

void GLViewAnimation::stopWithView(UIView& view, bool, bool)
{
    view.setAlpha(1);
    removeAssociatedGLView(view);
}

void GLViewAnimation::stop()
{
    BuiltinAnimation::stop();
    // The name must match the one reportWithoutGL scheduled under, or a pending end would still be
    // reported after the stop.
    const std::string name = kReportWithoutGL;
    UIApplication::runLoop().CancelPerforms(*this, &name);
}

void GLViewAnimation::animationStopped(bool finished, GLView& glView)
{
    // The delegate may drop the effect, and the removals below may drop the last reference to the
    // GL view, so both are held until return.
    Ref<GLViewAnimation> protect(*this);
    Ref<GLView> keep(glView);
    UIView* view = glView.associatedView();
    const bool primary = view && !animatedViews().empty() && animatedViews().front().get() == view;
    if (view)
        view->setAlpha(1);
    removeGLView(glView);
    std::erase_if(m_glViews, [&](const Ref<GLView>& made) { return made.get() == &glView; });
    if (primary)
        reportStopped(finished);
}

GLView* GLViewAnimation::glViewForView(UIView& view)
{
    UIView* superview = view.superview();
    if (!superview)
        return nullptr;
    for (UIView* sibling : superview->subviews())
        if (auto* glView = dynamic_cast<GLView*>(sibling); glView && glView->associatedView() == &view)
            return glView;
    return nullptr;
}

void GLViewAnimation::removeGLView(GLView& glView)
{
    Ref<GLView> keep(glView);
    glView.setDelegate(nullptr);
    glView.removeFromSuperview();
}

void GLViewAnimation::removeAssociatedGLView(UIView& view)
{
    if (GLView* glView = glViewForView(view))
        removeGLView(*glView);
}

} // namespace kelmo
