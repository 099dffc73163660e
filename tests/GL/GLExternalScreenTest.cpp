// GL views on two screens at once: a view in the device's window and one
// in a window on an external screen, each presenting frames of its own
// context, shown on their own screen and nowhere else.

#include "GLTestSupport.h"

#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

namespace kelmo::GLTestSupport {

namespace {

void GLExternalPaint(Scene& scene, float r, float g, float b)
{
    ASSERT_TRUE(GLContext::setCurrentContext(scene.context.get()));
    GLDisplay::functions().glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
    scene.clear(r, g, b, 1);
    ASSERT_TRUE(scene.present());
}

// The screen's pixel at a point of its window (points at the screen's scale).
GraphicsPixel GLExternalAt(UITestHarness& harness, UIScreen& screen, GraphicsPoint at)
{
    RefPtr<GraphicsContext> image = harness.renderScreen(screen);
    if (!image)
        return {};
    const int x = int(at.x * screen.scale()), y = int(at.y * screen.scale());
    return image->GetPixels()[size_t(y) * size_t(image->GetWidth()) + size_t(x)];
}

TEST(GLExternalScreen, TwoScreensShowTheirOwnGLFramesFrameByFrame)
{
    KELMO_REQUIRE_GL();
    UITestHarness harness;
    RefPtr<UIScreen> external = harness.connectScreen({ 320, 200 });
    ASSERT_TRUE(external);
    harness.advance(0);
    Ref<UIWindow> projector = UIWindow::Create(external->bounds());
    projector->setScreen(*external);
    projector->setHidden(false);

    Scene device, slide;
    std::string why;
    ASSERT_TRUE(device.make(100, 80, &why)) << why;
    ASSERT_TRUE(slide.make(160, 100, &why)) << why;
    device.layer->setFrame({ 10, 10, 100, 80 });
    slide.layer->setFrame({ 20, 20, 160, 100 });
    harness.window().layer().addSublayer(*device.layer);
    projector->layer().addSublayer(*slide.layer);

    // A transition on each, advanced together: each screen shows its own
    // frame of the pass, the other's never.
    for (int frame = 0; frame < 4; ++frame) {
        const float level = float(frame + 1) / 4;
        GLExternalPaint(device, level, 0, 0);
        GLExternalPaint(slide, 0, level, 0);
        const GraphicsPixel onDevice = GLExternalAt(harness, UIScreen::mainScreen(), { 60, 50 });
        const GraphicsPixel onExternal = GLExternalAt(harness, *external, { 100, 70 });
        EXPECT_NEAR(onDevice.red, level * 255, 1) << frame;
        EXPECT_EQ(onDevice.green, 0) << frame;
        EXPECT_NEAR(onExternal.green, level * 255, 1) << frame;
        EXPECT_EQ(onExternal.red, 0) << frame;
        // Beside the GL view the external screen is black (its window draws
        // no background).
        EXPECT_EQ(GLExternalAt(harness, *external, { 300, 190 }), (GraphicsPixel { 0, 0, 0, 255 })) << frame;
    }
    EXPECT_EQ(device.layer->presentedFrames(), 4u);
    EXPECT_EQ(slide.layer->presentedFrames(), 4u);

    // Unplugged, the external screen's frames go nowhere; the device's go on.
    harness.disconnectScreen(*external);
    EXPECT_FALSE(harness.renderScreen(*external));
    GLExternalPaint(device, 0, 0, 1);
    GLExternalPaint(slide, 1, 1, 1);
    EXPECT_NEAR(GLExternalAt(harness, UIScreen::mainScreen(), { 60, 50 }).blue, 255, 1);
    device.layer->removeFromSuperlayer();
    slide.layer->removeFromSuperlayer();
    device.destroy();
    slide.destroy();
}

} // namespace

} // namespace kelmo::GLTestSupport
