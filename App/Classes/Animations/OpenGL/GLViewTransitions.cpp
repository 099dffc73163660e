/*
 * Plays a slide transition by laying a GL view over the parent view and waiting for its end. start
 * drops any earlier GL view, hides the second image view, then makes, sets up and starts a new
 * one. The end arrives in animationStopped, which accepts it only from the view held in m_glView;
 * stop and the destructor detach that view first, so no end is passed on.
 */
#include "App/Classes/Animations/OpenGL/GLViewTransitions.h"

#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Platform/UI/UIScreen.h"

#include <thread>

namespace kelmo {

namespace {

unsigned& ProcessorCountOverride()
{
    static unsigned s_count = 0;
    return s_count;
}

} // namespace

void registerGLViewTransitions()
{
    static const bool once = [] {
        BuiltinTransition::registerTransitionClass<FlashTransition>("FlashTransition");
        BuiltinTransition::registerTransitionClass<DissolveTransition>("DissolveTransition");
        BuiltinTransition::registerTransitionClass<BlindsTransition>("BlindsTransition");
        BuiltinTransition::registerTransitionClass<RippleTransition>("RippleTransition");
        BuiltinTransition::registerTransitionClass<HoneycombTransition>("HoneycombTransition");
        BuiltinTransition::registerTransitionClass<GlitterTransition>("GlitterTransition");
        BuiltinTransition::registerTransitionClass<VortexTransition>("VortexTransition");
        BuiltinTransition::registerTransitionClass<ShredTransition>("ShredTransition");
        BuiltinTransition::registerTransitionClass<FerrisWheelTransition>("FerrisWheelTransition");
        BuiltinTransition::registerTransitionClass<RandomBarsTransition>("RandomBarsTransition");
        return true;
    }();
    (void)once;
}

TransitionOptionsMenu BlindsTransition::optionsArray()
{
    return { { 0x20, "!Vertical!" }, { 0x10, "!Horizontal!" } };
}

TransitionOptionsMenu GlitterTransition::optionsArray()
{
    // The high digit picks the shape and the low one the direction. Together the entries fill
    // allowedOptions: 0x1000000 | 0x2000000 | 0xF = 0x300000F.
    return { { 0x1000004, "!Hexagon Right!" }, { 0x1000002, "!Hexagon Top!" }, { 0x1000001, "!Hexagon Left!" },
        { 0x1000008, "!Hexagon Bottom!" }, { 0x2000004, "!Diamond Right!" }, { 0x2000002, "!Diamond Top!" },
        { 0x2000001, "!Diamond Left!" }, { 0x2000008, "!Diamond Bottom!" } };
}

TransitionOptionsMenu VortexTransition::optionsArray()
{
    return { { 1, "!From Left!" }, { 4, "!From Right!" }, { 2, "!From Top!" }, { 8, "!From Bottom!" } };
}

TransitionOptionsMenu ShredTransition::optionsArray()
{
    return { { 0x40, "!In!" }, { 0x80, "!Out!" } };
}

TransitionOptionsMenu FerrisWheelTransition::optionsArray()
{
    // 1 | 4 gives the 5 of allowedOptions, so an entry added here needs its bit there too.
    return { { 1, "!From Left!" }, { 4, "!From Right!" } };
}

void GLViewTransition::setProcessorCountForTesting(unsigned count)
{
    ProcessorCountOverride() = count;
}

unsigned GLViewTransition::processorCount()
{
    if (ProcessorCountOverride())
        return ProcessorCountOverride();
    const unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; 1 keeps the budget from
    // becoming 0.
    return count ? count : 1;
}

float GLViewTransition::screenResolution()
{
    const UIScreen& screen = UIScreen::mainScreen();
    const GraphicsRect bounds = screen.bounds();
    // For example, 1024 x 768 at scale 2 with 2 processors gives 1572864 x 0.4 x 2, about 1258291.
    const float pixels = float(bounds.width) * float(bounds.height) * float(screen.scale());
    return float(double(pixels) * 0.4 * double(processorCount()));
}

GLViewTransition::~GLViewTransition()
{
    detachGLView();
}

int32_t GLViewTransition::effectType() const
{
    BasicAssertFailed("!\"abstract method\"", __FILE_NAME__, __LINE__, __func__);
    return 0;
}

void GLViewTransition::detachGLView()
{
    if (!m_glView)
        return;
    // The display link keeps the view running unseen to its end; with no
    // delegate that end reaches no one.
    m_glView->setDelegate(nullptr);
    m_glView->removeFromSuperview();
    m_glView = nullptr;
}

void GLViewTransition::start()
{
    Ref<GLViewTransition> protect(*this);
    // A restart takes the earlier GL view out before m_glView is overwritten; otherwise it would
    // stay in the parent with this object as its delegate.
    detachGLView();
    BuiltinTransition::start();
    if (m_secondView)
        m_secondView->setHidden(true);
    const GLView::Class* viewClass = GLView::viewClassForEffectType(effectType());
    if (!viewClass)
        return;
    const GraphicsRect bounds = m_parentView ? m_parentView->bounds() : GraphicsRect {};
    // A parent of no usable size makes a GL view that draws nothing but
    // still ends at its time.
    m_glView = viewClass->viewWithFrame(boundsUsable() ? bounds : GraphicsRect {});
    m_glView->setDelegate(this);
    // The budget is set before set-up and start, so it is in place by the time the effect runs.
    m_glView->setScreenResolution(screenResolution());
    if (m_parentView)
        m_parentView->addSubview(*m_glView);
    RefPtr<GraphicsImage> first = m_firstImage ? RefPtr<GraphicsImage>(m_firstImage->CopyCGImage()) : nullptr;
    RefPtr<GraphicsImage> second = m_secondImage ? RefPtr<GraphicsImage>(m_secondImage->CopyCGImage()) : nullptr;
    m_glView->setupWithImage1(first.get(), second.get());
    m_glView->animateWithEffect(effectType(), duration(), int32_t(effectiveOptions()));
}

void GLViewTransition::stop()
{
    Ref<GLViewTransition> protect(*this);
    // Detached before the base stops, so the GL view can no longer report an end of its own.
    detachGLView();
    BuiltinTransition::stop();
}

void GLViewTransition::animationStopped(bool, GLView& view)
{
    // An end from a GL view other than the current one is ignored.
    if (&view != m_glView.get())
        return;
    // The delegate may release the transition during this call, so no member is used after it. The
    // flag passed in is not used: the current view's end counts as finished.
    reportStopped(true);
}

} // namespace kelmo
