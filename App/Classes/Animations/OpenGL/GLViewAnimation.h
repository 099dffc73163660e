#pragma once

// Build effects drawn by a GL view: for each view of the object the effect
// takes a picture of it, hides it and puts a GL view of the same frame over
// it, which plays the effect on the picture. When a view's run ends its GL
// view goes and the view comes back at alpha 1, in its own place among its
// siblings; only the primary view's run reports to the effect's delegate.
//
// Where no GL view can play (an effect number without a class, no EGL
// device, shaders that do not build) the object stays shown and the end is
// still reported at the effect's duration, with one line in the log, so a
// slide never stalls on a build that shows nothing.

#include "App/Classes/Animations/BuiltinAnimations.h"
#include "App/Classes/Animations/OpenGL/GLView.h"

#include <vector>

namespace kelmo {

// Registers the GL build effects (dissolve, strips) with the effect
// registry; the program and the tests call it once.
void registerGLViewAnimations();

class GLViewAnimation : public BuiltinAnimation, public GLViewDelegate {
public:
    ~GLViewAnimation() override;

    // The GL effect number; the base reports the abstract call and gives 0.
    virtual int32_t effectType() const;
    static RefPtr<GraphicsImage> imageWithView(UIView& view);
    void startWithView(UIView& view, bool primary) override;
    void stopWithView(UIView& view, bool primary, bool finished) override;
    void stop() override;
    void animationStopped(bool finished, GLView& view) override;
    static GLView* glViewForView(UIView& view);
    static void removeGLView(GLView& view);
    static void removeAssociatedGLView(UIView& view);

protected:
    GLViewAnimation() = default;

private:
    void reportWithoutGL();
    // Every GL view this effect made, so none outlives it with the effect
    // as its delegate, wherever it was moved.
    std::vector<Ref<GLView>> m_glViews;
};

class DissolveInOutAnimation final : public GLViewAnimation {
public:
    static Ref<DissolveInOutAnimation> make() { return adoptRef(new DissolveInOutAnimation()); }
    const char* className() const override { return "DissolveInOutAnimation"; }
    uint32_t allowedOptions() const override { return 0xC0000000; }
    int32_t effectType() const override { return 1; }

private:
    DissolveInOutAnimation() = default;
};

class StripsAnimation final : public GLViewAnimation {
public:
    static Ref<StripsAnimation> make() { return adoptRef(new StripsAnimation()); }
    const char* className() const override { return "StripsAnimation"; }
    uint32_t allowedOptions() const override { return 0xC0000000; }
    int32_t effectType() const override { return 11; }

private:
    StripsAnimation() = default;
};

} // namespace kelmo
