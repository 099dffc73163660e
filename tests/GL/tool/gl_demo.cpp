// A window holding a GL view: the labelled picture drawn through the
// effects' shaders (from the bundle) turned 30 degrees about y, presented
// into the view's GL layer; a second frame turns it the other way.
//   gl_demo --png OUT [--second]   renders the window headless at scale 1
//                                  after the first (or the second) frame
//   gl_demo                        shows it in an X11 window (DISPLAY) until
//                                  closed, the second frame 1 s after the first
// Exits 77 when GL is absent.

#include "Platform/Foundation/Bundle.h"
#include "Platform/GL/GLContext.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/GL/GLProgram.h"
#include "Platform/GL/GLTexture.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#ifdef KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace kelmo;

// Draws one labelled picture as a turned quad through GL into a view's layer, then either writes
// the window to a PNG or shows it through X11. main picks the mode; GLDemoBuild lays out the
// views, and GLDemoDraw fills this struct with the context and GL names and presents the first
// frame. GLDemoSecondFrame relies on the program, uniforms and bindings that GLDemoDraw left in
// place, so it may follow only a successful GLDemoDraw. GLDemoFree releases what was made, also
// after a failure partway through.
struct GLDemoScene {
    RefPtr<GLContext> context;
    GLuint colour = 0, depth = 0, framebuffer = 0, buffer = 0, texture = 0;
    GLProgramBuild build;
};

// One frame: the picture turned by angle about y, over a clear colour.
bool GLDemoFrame(GLDemoScene& scene, float angle, float blue)
{
    // The second frame can come from a timer, so the context is made current here and not taken
    // for granted.
    GLContext::setCurrentContext(scene.context.get());
    const GLFunctions& gl = GLDisplay::functions();
    const float c = std::cos(angle), s = std::sin(angle);
    // Column-major, as GL reads it: the first four numbers are the first column. At 30 degrees c
    // is 0.866 and s is 0.5, so the point (1, 0, 0) goes to (0.866, 0, -0.5).
    const std::array<float, 16> rotation { c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1 };
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(scene.build.program, "rotation"), 1, GL_FALSE, rotation.data());
    // Four strip vertices of six floats: x, y, z, s, t, alpha. That makes the 24-byte stride
    // below, with s at byte 12 and alpha at byte 20.
    const float quad[24] = { -1, -1, 0, 0, 0, 1, 1, -1, 0, 1, 0, 1, -1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1 };
    gl.glClearColor(0.1f, 0.1f, blue, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glBindBuffer(GL_ARRAY_BUFFER, scene.buffer);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    for (GLuint i = 0; i < 3; ++i)
        gl.glEnableVertexAttribArray(i);
    // With a buffer bound to GL_ARRAY_BUFFER, the last argument is a byte offset into it and not a
    // client pointer, so the bind must come first.
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(0));
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    gl.glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(20));
    gl.glBindTexture(GL_TEXTURE_2D, scene.texture);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return scene.context->presentRenderbuffer(GL_RENDERBUFFER);
}

bool GLDemoSecondFrame(GLDemoScene& scene)
{
    // Minus 30 degrees and a stronger blue in the clear colour tell this frame from the first,
    // which uses plus 30 and 0.3.
    return GLDemoFrame(scene, -float(M_PI) / 6, 0.5f);
}

// Draws the picture into the view's layer and presents it; false with a
// line on stderr when a step fails.
bool GLDemoDraw(GLLayerView& view, GLDemoScene& scene)
{
    std::string why;
    scene.context = GLContext::Create(GLContext::API::kGLES2, &why);
    if (!scene.context) {
        std::fprintf(stderr, "gl_demo: %s\n", why.c_str());
        return false;
    }
    GLContext& context = *scene.context;
    GLContext::setCurrentContext(&context);
    const GLFunctions& gl = GLDisplay::functions();
    // Bounds are in points but serve as pixel sizes for the depth buffer, viewport and picture;
    // the two agree because main sets the profile's scale to 1.
    const int w = int(view.bounds().width), h = int(view.bounds().height);
    scene.colour = context.genRenderbuffer();
    gl.glBindRenderbuffer(GL_RENDERBUFFER, scene.colour);
    context.renderbufferStorageFromDrawable(GL_RENDERBUFFER, &view.glLayer());
    scene.framebuffer = context.genFramebuffer();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.colour);
    scene.depth = context.genRenderbuffer();
    gl.glBindRenderbuffer(GL_RENDERBUFFER, scene.depth);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene.depth);
    // The depth buffer was bound last. Presenting names just the GL_RENDERBUFFER target, so colour
    // has to be bound again, and it stays bound for the second frame.
    gl.glBindRenderbuffer(GL_RENDERBUFFER, scene.colour);
    gl.glViewport(0, 0, w, h);
    const auto vertexText = Bundle::Resource("VertexShader", "vsh");
    const auto fragmentText = Bundle::Resource("FragmentShader", "fsh");
    if (!vertexText || !fragmentText)
        return false;
    scene.build = GLProgram::build(context, *vertexText, *fragmentText, GLProgram::effectAttributes());
    if (!scene.build.ok())
        return false;
    // glUniform calls act on the program in use, so this precedes them. GLDemoFrame sets its
    // rotation without choosing a program again.
    gl.glUseProgram(scene.build.program);
    // The effects' projection for this aspect, and a turn about y.
    const float aspect = -(float(h) / float(w));
    // aspect is minus height over width, so a view wider than tall takes the middle case. For 280
    // by 180 it is -0.643, which gives 80 * -0.643 + 166.24, about 114.8 degrees.
    const float fov = aspect == -1 ? 90 : aspect > -1 ? 80 * aspect + 166.24f : -45.34f * aspect + 6.02f;
    // Dividing by 360 halves the angle while turning it into radians; 114.8 degrees gives f of
    // about 0.64.
    const float f = 1.0f / std::tan(fov * float(M_PI) / 360.0f);
    std::array<float, 16> projection {};
    // The negative aspect makes this x scale negative, about -0.99 here, while the y scale stays
    // positive.
    projection[0] = f / aspect;
    projection[5] = f;
    // The near plane is 0.1 and the far plane 100. The -1 below puts -z into w, which gives the
    // perspective divide.
    projection[10] = (100 + 0.1f) / (0.1f - 100);
    projection[11] = -1;
    projection[14] = 2 * 100 * 0.1f / (0.1f - 100);
    gl.glUniformMatrix4fv(gl.glGetUniformLocation(scene.build.program, "modelView"), 1, GL_FALSE, projection.data());
    gl.glUniform4f(gl.glGetUniformLocation(scene.build.program, "origin"), 0, 0, -1.6f, 1);
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            // Cells are 20 pixels wide: at (25, 10) the sum is 1 + 0, odd, so blue is 230; at (25,
            // 25) it is 2, so blue is 20.
            p[2] = ((x / 20 + y / 20) % 2) ? 230 : 20;
            p[3] = 255;
        }
    RefPtr<GraphicsImage> picture = GraphicsImage::CreateFromRGBA(w, h, std::move(rgba));
    scene.texture = GLTexture::createFromImage(context, picture.get());
    scene.buffer = context.genBuffer();
    return GLDemoFrame(scene, float(M_PI) / 6, 0.3f);
}

// Returns at once without a context, so it suits a failed creation or a repeated call. Otherwise
// the context must be current while its objects are deleted, and is unset before the scene drops
// its reference.
void GLDemoFree(GLDemoScene& scene)
{
    if (!scene.context)
        return;
    GLContext::setCurrentContext(scene.context.get());
    GLProgram::destroy(*scene.context, scene.build);
    for (auto [kind, name] :
        { std::pair { GLObjectKind::kTexture, scene.texture }, std::pair { GLObjectKind::kBuffer, scene.buffer },
            std::pair { GLObjectKind::kFramebuffer, scene.framebuffer },
            std::pair { GLObjectKind::kRenderbuffer, scene.depth },
            std::pair { GLObjectKind::kRenderbuffer, scene.colour } })
        scene.context->deleteObject(kind, name);
    GLContext::setCurrentContext(nullptr);
    scene.context = nullptr;
}

#ifdef KELMO_HAVE_X11
// A one-point view whose first drawing calls back once.
class GLDemoStarter final : public UIView {
public:
    static Ref<GLDemoStarter> Create(std::function<void()> started)
    {
        return adoptRef(new GLDemoStarter(std::move(started)));
    }
    void drawRect(const GraphicsRect&) override
    {
        // The member is emptied before the call, so a later or nested drawing finds nothing to
        // run.
        if (m_started)
            std::exchange(m_started, nullptr)();
    }

private:
    explicit GLDemoStarter(std::function<void()> started) : UIView({ 0, 0, 1, 1 }), m_started(std::move(started)) { }
    std::function<void()> m_started;
};
#endif

// The backdrop goes in first so that the GL view lies over it, leaving margins of 20 points at the
// sides and 30 above and below in the 320 by 240 window.
Ref<GLLayerView> GLDemoBuild(UIWindow& window)
{
    Ref<UIView> backdrop = UIView::Create({ 0, 0, 320, 240 });
    backdrop->setBackgroundColor(GraphicsColor { 0.85, 0.85, 0.8, 1 });
    window.addSubview(backdrop);
    Ref<GLLayerView> view = GLLayerView::Create({ 20, 30, 280, 180 });
    window.addSubview(view);
    return view;
}

} // namespace

int main(int argc, char** argv)
{
    const char* png = nullptr;
    bool second = false;
    for (int i = 1; i < argc; ++i) {
        // A trailing --png with no file name fails this test and ends in the usage message with
        // exit code 2.
        if (!std::strcmp(argv[i], "--png") && i + 1 < argc) {
            png = argv[++i];
        } else if (!std::strcmp(argv[i], "--second")) {
            second = true;
        } else {
            std::fprintf(stderr, "usage: gl_demo [--png OUT [--second]]\n");
            return 2;
        }
    }
    std::string reason;
    if (!GLDisplay::available(&reason)) {
        std::printf("skipped: GL is absent (%s)\n", reason.c_str());
        return 77;
    }
    UIScreenProfile profile;
    profile.portraitSize = { 320, 240 };
    profile.scale = 1;
    GLDemoScene scene;
    int result = 1;
    if (png) {
        UITestHarness harness(profile);
        Ref<GLLayerView> view = GLDemoBuild(harness.window());
        // The second frame is presented before the PNG is written, so the file shows that one. A
        // failed frame skips the writing and leaves result at 1.
        if (GLDemoDraw(view, scene) && (!second || GLDemoSecondFrame(scene)))
            result = harness.writePNG(png, 1) ? 0 : 1;
        GLDemoFree(scene);
        return result;
    }
#ifdef KELMO_HAVE_X11
    // Set before the window is made, since the window takes its size from the main screen's
    // bounds.
    UIScreen::setProfile(profile);
    Ref<UIWindow> window = UIWindow::Create(UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    Ref<GLLayerView> view = GLDemoBuild(window);
    if (!GLDemoDraw(view, scene)) {
        GLDemoFree(scene);
        return 1;
    }
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(window, nullptr, &error);
    if (!x11) {
        std::fprintf(stderr, "gl_demo: %s\n", error.c_str());
        GLDemoFree(scene);
        return 1;
    }
    // The second frame comes from the window's run loop, as an effect's
    // frames do: presenting marks the layer, and the window shows it. The
    // loop is the window's once it runs, so the timer is set from the
    // first paint.
    RefPtr<Timer> later;
    // The callback holds scene and later by reference; both are locals of main that outlive the
    // run loop. Storing the timer in later lets main cancel it after the loop ends.
    Ref<GLDemoStarter> starter = GLDemoStarter::Create([&scene, &later] {
        later = UIApplication::runLoop().ScheduleTimer(1, false, [&scene](Timer&) { GLDemoSecondFrame(scene); });
    });
    window->addSubview(starter);
    result = x11->run();
    // Closing the window within the first second leaves the timer pending, so it is cancelled
    // before the scene it draws is freed. later is null if the starter was never drawn.
    if (later)
        later->Invalidate();
    GLDemoFree(scene);
    return result;
#else
    // Without X11 just the --png mode works; the scene is still empty here.
    std::fprintf(stderr, "gl_demo: built without a window back end (libx11-dev)\n");
    GLDemoFree(scene);
    return 1;
#endif
}
