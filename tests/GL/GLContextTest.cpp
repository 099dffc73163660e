// Contexts, their object ledgers, the drawable's limits and the refusals:
// several contexts side by side, the cap on contexts, runs that delete all
// they made and one that forgets, hostile layers, pictures and shader
// texts, and calls from a second thread.

#include "GLTestSupport.h"

#include "Platform/Foundation/Bundle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace kelmo::GLTestSupport {

namespace {

// Captures the layer's log lines while alive.
struct GLContextLogCapture {
    std::vector<std::string> lines;
    GLContextLogCapture()
    {
        GLDisplay::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~GLContextLogCapture() { GLDisplay::setLogSink(nullptr); }
    size_t count(const std::string& part) const
    {
        size_t n = 0;
        for (const std::string& line : lines)
            n += line.find(part) != std::string::npos;
        return n;
    }
};

// Clears a scene to one colour and presents it.
void GLContextPaint(Scene& scene, float r, float g, float b)
{
    ASSERT_TRUE(GLContext::setCurrentContext(scene.context.get()));
    const GLFunctions& gl = GLDisplay::functions();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
    scene.clear(r, g, b, 1);
    ASSERT_TRUE(scene.present());
}

Pixel GLContextCentre(const Scene& scene)
{
    const std::vector<Pixel> pixels = PremultipliedPixels(*scene.layer->contents());
    return pixels[size_t(scene.height / 2) * size_t(scene.width) + size_t(scene.width / 2)];
}

// Two GL views drawn alternately, frame by frame: each keeps its contents
// and its objects; the other's current context never disturbs them.
TEST(GLContexts, TwoContextsDrawnAlternatelyKeepTheirOwnContents)
{
    KELMO_REQUIRE_GL();
    Scene device, external;
    std::string why;
    ASSERT_TRUE(device.make(64, 48, &why)) << why;
    ASSERT_TRUE(external.make(100, 30, &why)) << why;
    const GLFunctions& gl = GLDisplay::functions();
    // A texture in the device's context whose name the other context also
    // makes for itself: the two are different objects.
    GLContext::setCurrentContext(device.context.get());
    const GLuint deviceTexture = device.context->genTexture();
    GLContext::setCurrentContext(external.context.get());
    const GLuint externalTexture = external.context->genTexture();
    EXPECT_EQ(device.context->liveObjectCount(GLObjectKind::kTexture), 1u);
    EXPECT_EQ(external.context->liveObjectCount(GLObjectKind::kTexture), 1u);
    for (int frame = 0; frame < 6; ++frame) {
        const float level = float(frame) / 8;
        GLContextPaint(device, level, 0, 0);
        GLContextPaint(external, 0, 0, 1 - level);
        EXPECT_NEAR(GLContextCentre(device)[0], level * 255, 1);
        EXPECT_NEAR(GLContextCentre(external)[2], (1 - level) * 255, 1);
        EXPECT_EQ(GLContextCentre(external)[0], 0);
    }
    // Present makes its own context current for the read and puts the
    // caller's back.
    GLContext::setCurrentContext(device.context.get());
    ASSERT_TRUE(external.present());
    EXPECT_EQ(GLContext::currentContext(), device.context.get());
    GLint bound = -1;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), device.framebuffer);
    EXPECT_EQ(device.layer->contents()->GetWidth(), 64);
    EXPECT_EQ(external.layer->contents()->GetWidth(), 100);

    device.context->deleteObject(GLObjectKind::kTexture, deviceTexture);
    // Deleting a name through the context that did not make it is ignored.
    GLContext::setCurrentContext(external.context.get());
    external.context->deleteObject(GLObjectKind::kTexture, deviceTexture == externalTexture ? 9999 : deviceTexture);
    EXPECT_EQ(external.context->liveObjectCount(GLObjectKind::kTexture), 1u);
    external.context->deleteObject(GLObjectKind::kTexture, externalTexture);
    device.destroy();
    external.destroy();
    EXPECT_EQ(device.context->liveObjectCount(), 0u);
    EXPECT_EQ(external.context->liveObjectCount(), 0u);
}

TEST(GLContexts, The65thContextIsRefusedWithTheReason)
{
    KELMO_REQUIRE_GL();
    const int before = GLDisplay::liveContexts();
    std::vector<RefPtr<GLContext>> contexts;
    std::string reason;
    for (int i = before; i < GLLimits::kMaxContexts; ++i) {
        RefPtr<GLContext> context = GLContext::Create(GLContext::API::kGLES2, &reason);
        ASSERT_TRUE(context) << i << ": " << reason;
        contexts.push_back(context);
    }
    EXPECT_EQ(GLDisplay::liveContexts(), GLLimits::kMaxContexts);
    EXPECT_FALSE(GLContext::Create(GLContext::API::kGLES2, &reason));
    EXPECT_NE(reason.find("too many GL contexts"), std::string::npos) << reason;
    // Each still works, and the last made current is the current one.
    ASSERT_TRUE(GLContext::setCurrentContext(contexts.back().get()));
    const GLuint buffer = contexts.back()->genBuffer();
    EXPECT_NE(buffer, 0u);
    contexts.back()->deleteObject(GLObjectKind::kBuffer, buffer);
    contexts.clear();
    EXPECT_EQ(GLDisplay::liveContexts(), before);
    EXPECT_EQ(GLContext::currentContext(), nullptr);
    EXPECT_TRUE(GLContext::Create(GLContext::API::kGLES2, &reason)) << reason;
}

// The effects' full set made and deleted leaves every count at 0; a run
// that forgets its vertex buffer is seen in the count and, when the
// context goes, in the log.
TEST(GLContexts, LedgerCountsEveryObjectAndReportsForgottenOnes)
{
    KELMO_REQUIRE_GL();
    const auto vertexText = Bundle::Resource("VertexShader", "vsh");
    const auto fragmentText = Bundle::Resource("FragmentShader", "fsh");
    ASSERT_TRUE(vertexText && fragmentText);
    for (bool forget : { false, true }) {
        SCOPED_TRACE(forget ? "forgets the vertex buffer" : "deletes everything");
        GLContextLogCapture log;
        {
            Scene scene;
            std::string why;
            ASSERT_TRUE(scene.make(32, 32, &why)) << why;
            GLProgramBuild build
                = GLProgram::build(*scene.context, *vertexText, *fragmentText, GLProgram::effectAttributes());
            ASSERT_TRUE(build.ok()) << build.message();
            const GLFunctions& gl = GLDisplay::functions();
            for (const auto& [name, location] : GLProgram::effectAttributes())
                EXPECT_EQ(gl.glGetAttribLocation(build.program, name.c_str()), GLint(location)) << name;
            std::vector<uint8_t> rgba = LabelledPicture(8, 8, false);
            RefPtr<GraphicsImage> picture = GraphicsImage::CreateFromRGBA(8, 8, std::move(rgba));
            GLuint textures[3] = { GLTexture::createFromImage(*scene.context, picture.get()),
                GLTexture::createFromImage(*scene.context, picture.get()),
                GLTexture::createFromImage(*scene.context, picture.get()) };
            EXPECT_EQ(scene.context->liveObjectCount(GLObjectKind::kBuffer), 1u);
            EXPECT_EQ(scene.context->liveObjectCount(GLObjectKind::kTexture), 3u);
            EXPECT_EQ(scene.context->liveObjectCount(GLObjectKind::kFramebuffer), 1u);
            EXPECT_EQ(scene.context->liveObjectCount(GLObjectKind::kRenderbuffer), 2u);
            EXPECT_EQ(scene.context->liveObjectCount(GLObjectKind::kShader), 2u);
            EXPECT_EQ(scene.context->liveObjectCount(GLObjectKind::kProgram), 1u);
            EXPECT_EQ(scene.context->liveObjectCount(), 10u);
            for (GLuint texture : textures)
                scene.context->deleteObject(GLObjectKind::kTexture, texture);
            // Deleting twice is once.
            scene.context->deleteObject(GLObjectKind::kTexture, textures[0]);
            GLProgram::destroy(*scene.context, build);
            if (forget)
                scene.vertexBuffer = 0;
            const GLuint kept = forget ? scene.context->liveObjectCount(GLObjectKind::kBuffer) : 0;
            scene.destroy();
            EXPECT_EQ(scene.context->liveObjectCount(), forget ? 1u : 0u);
            EXPECT_EQ(scene.context->liveObjectCount(GLObjectKind::kBuffer), kept);
            EXPECT_EQ(scene.context->liveObjectSummary(), forget ? "1 buffer" : "");
            GLContext::setCurrentContext(nullptr);
        }
        EXPECT_EQ(log.count("destroyed with live objects: 1 buffer"), forget ? 1u : 0u);
    }
}

// Layers of no size, NaN, one point by 100,000 and 10^9 points: no storage
// below a point, storage capped above the drawable's side, present a
// no-op without storage, and the run goes on.
TEST(GLContexts, HostileLayerSizesGetNoStorageOrCappedStorage)
{
    KELMO_REQUIRE_GL();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int cap = GLDisplay::info().limits.drawableSide();
    EXPECT_LE(cap, GLLimits::kDrawableCap);
    struct Case {
        double w, h;
        bool stored;
        int wantW, wantH;
        bool logged;
    } cases[] = {
        { 0, 0, false, 0, 0, false },
        { 0.9, 50, false, 0, 0, false },
        { nan, 20, false, 0, 0, false },
        // The layer's setters refuse infinite and NaN sizes: the bounds stay empty.
        { 20, std::numeric_limits<double>::infinity(), false, 0, 0, false },
        { 1, 100000, true, 1, cap, true },
        { 1e9, 1e9, true, cap, cap, true },
        { 33.9, 20.2, true, 33, 20, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        GLContextLogCapture log;
        Scene scene;
        scene.layer->setOpaque(true);
        std::string why;
        const bool made = scene.make(c.w, c.h, &why);
        EXPECT_EQ(made, c.stored) << why;
        EXPECT_EQ(scene.context->drawableWidth(), c.wantW);
        EXPECT_EQ(scene.context->drawableHeight(), c.wantH);
        EXPECT_EQ(log.count("larger than the largest drawable"), c.logged ? 1u : 0u);
        EXPECT_EQ(scene.present(), c.stored);
        if (c.stored) {
            ASSERT_TRUE(scene.layer->contents());
            EXPECT_EQ(scene.layer->contents()->GetWidth(), c.wantW);
        } else {
            EXPECT_EQ(scene.layer->contents(), nullptr);
            EXPECT_EQ(scene.layer->presentedFrames(), 0u);
        }
        scene.destroy();
        EXPECT_EQ(scene.context->liveObjectCount(), 0u);
    }
}

TEST(GLContexts, PresentWithoutStorageAndAfterTheLayerLeftItsWindow)
{
    KELMO_REQUIRE_GL();
    RefPtr<GLContext> context = GLContext::Create(GLContext::API::kGLES2);
    ASSERT_TRUE(context);
    // Never given storage.
    EXPECT_FALSE(context->presentRenderbuffer(GL_RENDERBUFFER));
    // Storage asked with no renderbuffer bound.
    GLContext::setCurrentContext(context.get());
    Ref<GLLayer> layer = GLLayer::Create();
    layer->setBounds({ 0, 0, 10, 10 });
    EXPECT_FALSE(context->renderbufferStorageFromDrawable(GL_RENDERBUFFER, layer.get()));
    EXPECT_FALSE(context->presentRenderbuffer(GL_RENDERBUFFER));
    EXPECT_FALSE(context->renderbufferStorageFromDrawable(GL_TEXTURE_2D, layer.get()));
    GLContext::setCurrentContext(nullptr);

    // A layer removed from its superlayer between two frames still takes
    // the next frame; the context keeps it alive.
    Scene scene;
    Ref<CALayer> parent = CALayer::Create();
    parent->addSublayer(scene.layer);
    std::string why;
    ASSERT_TRUE(scene.make(16, 16, &why)) << why;
    scene.clear(1, 0, 0, 1);
    ASSERT_TRUE(scene.present());
    scene.layer->removeFromSuperlayer();
    scene.clear(0, 1, 0, 1);
    ASSERT_TRUE(scene.present());
    EXPECT_EQ(scene.layer->presentedFrames(), 2u);
    EXPECT_EQ(PremultipliedPixels(*scene.layer->contents())[0], (Pixel { 0, 255, 0, 255 }));
    // Deleting the colour renderbuffer drops the storage: present is then
    // a no-op.
    scene.context->deleteObject(GLObjectKind::kRenderbuffer, scene.colour);
    scene.colour = 0;
    EXPECT_FALSE(scene.present());
    scene.destroy();
}

TEST(GLContexts, ContextDestroyedWhileCurrentLeavesNoneCurrent)
{
    KELMO_REQUIRE_GL();
    GLContextLogCapture log;
    RefPtr<GLContext> other = GLContext::Create(GLContext::API::kGLES2);
    RefPtr<GLContext> context = GLContext::Create(GLContext::API::kGLES2);
    ASSERT_TRUE(context && other);
    ASSERT_TRUE(GLContext::setCurrentContext(context.get()));
    EXPECT_NE(context->genTexture(), 0u);
    context = nullptr;
    EXPECT_EQ(GLContext::currentContext(), nullptr);
    EXPECT_EQ(log.count("1 texture"), 1u);
    // Objects are made only in the current context.
    EXPECT_EQ(other->genBuffer(), 0u);
    EXPECT_EQ(log.count("not current"), 1u);
    // Destroying a context that is not current keeps the current one.
    RefPtr<GLContext> third = GLContext::Create(GLContext::API::kGLES2);
    ASSERT_TRUE(GLContext::setCurrentContext(other.get()));
    third = nullptr;
    EXPECT_EQ(GLContext::currentContext(), other.get());
    EXPECT_NE(other->genBuffer(), 0u);
    EXPECT_EQ(other->liveObjectCount(), 1u);
    GLContext::setCurrentContext(nullptr);
}

// Pictures: none, empty, and larger than the largest texture (scaled down
// to fit, shape kept, with one line).
TEST(GLContexts, PictureUploadsRefuseNullAndScaleDownLargePictures)
{
    KELMO_REQUIRE_GL();
    Scene scene;
    std::string why;
    ASSERT_TRUE(scene.make(8, 8, &why)) << why;
    GLContextLogCapture log;
    std::string what;
    const GLuint empty = GLTexture::createFromImage(*scene.context, nullptr, &what);
    EXPECT_NE(empty, 0u);
    EXPECT_EQ(what, "image");
    EXPECT_FALSE(GLTexture::uploadImage(nullptr, &what));
    // A picture of no pixels, where one can be made, is refused the same way.
    if (RefPtr<GraphicsImage> none = GraphicsImage::CreateFromRGBA(0, 0, {})) {
        what.clear();
        EXPECT_FALSE(GLTexture::uploadImage(none.get(), &what));
        EXPECT_EQ(what, "image");
    }
    int w = 0, h = 0;
    const int side = GLDisplay::info().limits.textureSide();
    GLTexture::uploadSize(16000, 16000, w, h);
    EXPECT_EQ(w, side);
    EXPECT_EQ(h, side);
    GLTexture::uploadSize(side * 2, 3, w, h);
    EXPECT_EQ(w, side);
    EXPECT_EQ(h, 2);
    GLTexture::uploadSize(640, 480, w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // A wide strip above the largest texture: uploaded at the texture's
    // side, the same colour.
    const int wide = side + 100;
    std::vector<uint8_t> rgba(size_t(wide) * 2 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 3] = 255;
    }
    RefPtr<GraphicsImage> strip = GraphicsImage::CreateFromRGBA(wide, 2, std::move(rgba));
    ASSERT_TRUE(strip);
    const GLuint texture = GLTexture::createFromImage(*scene.context, strip.get(), &what);
    EXPECT_EQ(log.count("larger than the largest texture"), 1u);
    GLProgramBuild build = GLProgram::build(
        *scene.context, PassThroughVertexShader(), PassThroughFragmentShader(), GLProgram::effectAttributes());
    ASSERT_TRUE(build.ok()) << build.message();
    GLDisplay::functions().glUseProgram(build.program);
    scene.clear(0, 0, 0, 1);
    scene.draw(GL_TRIANGLE_STRIP, RestQuad(), texture);
    ASSERT_TRUE(scene.present());
    EXPECT_NEAR(PremultipliedPixels(*scene.layer->contents())[27][0], 200, 1);
    scene.context->deleteObject(GLObjectKind::kTexture, texture);
    scene.context->deleteObject(GLObjectKind::kTexture, empty);
    GLProgram::destroy(*scene.context, build);
    scene.destroy();
    EXPECT_EQ(scene.context->liveObjectCount(), 0u);
}

// Shader texts that cannot build: each answers a failed build with its
// reason in the log of the answer and in the layer's log, once.
TEST(GLContexts, BadShaderTextsFailTheBuildWithTheirLog)
{
    KELMO_REQUIRE_GL();
    Scene scene;
    std::string why;
    ASSERT_TRUE(scene.make(8, 8, &why)) << why;
    std::string huge(10u << 20, ' ');
    huge += "void main() { gl_Position = vec4(0.0); }";
    const std::string withNul = std::string("void main() {\0 gl_Position = vec4(0.0); }", 41);
    struct Case {
        const char* what;
        std::string text;
        const char* logPart;
    } cases[] = {
        { "syntax error", "void main() { gl_Position = vec4(1.0) + ; }", "error" },
        { "empty", "", "empty" },
        { "10 MB", huge, "longer than" },
        { "NUL byte", withNul, "NUL byte" },
        { "invalid UTF-8", "// \xc3\x28\nvoid main() { gl_Position = vec4(0.0); }", "not UTF-8" },
        { "overlong UTF-8", "// \xc0\xaf\nvoid main() { gl_Position = vec4(0.0); }", "not UTF-8" },
        { "truncated UTF-8", "void main() { gl_Position = vec4(0.0); } // \xe2\x82", "not UTF-8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLContextLogCapture log;
        GLProgramBuild build
            = GLProgram::build(*scene.context, c.text, PassThroughFragmentShader(), GLProgram::effectAttributes());
        EXPECT_FALSE(build.ok());
        EXPECT_FALSE(build.vertexCompiled);
        EXPECT_TRUE(build.fragmentCompiled) << build.fragmentLog;
        EXPECT_FALSE(build.linked);
        EXPECT_NE(build.vertexLog.find(c.logPart), std::string::npos) << build.vertexLog;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(build.vertexLog), std::string::npos);
        GLProgram::destroy(*scene.context, build);
    }
    // A good pair builds and logs nothing.
    GLContextLogCapture log;
    GLProgramBuild build = GLProgram::build(
        *scene.context, PassThroughVertexShader(), PassThroughFragmentShader(), GLProgram::effectAttributes());
    EXPECT_TRUE(build.ok()) << build.message();
    EXPECT_TRUE(log.lines.empty());
    GLProgram::destroy(*scene.context, build);
    scene.destroy();
    EXPECT_EQ(scene.context->liveObjectCount(), 0u);
}

// Calls from a second thread are refused and leave the context as it was.
TEST(GLContexts, CallsFromASecondThreadAreRefused)
{
    KELMO_REQUIRE_GL();
    Scene scene;
    std::string why;
    ASSERT_TRUE(scene.make(8, 8, &why)) << why;
    scene.clear(0, 1, 0, 1);
    bool created = true, made = true, presented = true, current = true;
    GLuint buffer = 1;
    std::thread other([&] {
        created = bool(GLContext::Create(GLContext::API::kGLES2));
        current = GLContext::setCurrentContext(scene.context.get());
        buffer = scene.context->genBuffer();
        presented = scene.context->presentRenderbuffer(GL_RENDERBUFFER);
        made = GLDisplay::isMainThread();
    });
    other.join();
    EXPECT_FALSE(created);
    EXPECT_FALSE(current);
    EXPECT_EQ(buffer, 0u);
    EXPECT_FALSE(presented);
    EXPECT_FALSE(made);
    EXPECT_EQ(GLContext::currentContext(), scene.context.get());
    EXPECT_EQ(scene.context->liveObjectCount(), 4u);
    ASSERT_TRUE(scene.present());
    EXPECT_EQ(PremultipliedPixels(*scene.layer->contents())[0], (Pixel { 0, 255, 0, 255 }));
    scene.destroy();
}

TEST(GLContexts, DescribeNamesTheRendererAndLimits)
{
    KELMO_REQUIRE_GL();
    const std::string line = GLDisplay::describe();
    EXPECT_NE(line.find(GLDisplay::info().renderer), std::string::npos) << line;
    EXPECT_NE(line.find("EGL 1."), std::string::npos) << line;
    EXPECT_NE(
        line.find("largest texture " + std::to_string(GLDisplay::info().limits.maxTextureSize)), std::string::npos);
    EXPECT_FALSE(GLDisplay::info().renderer.empty());
}

} // namespace

} // namespace kelmo::GLTestSupport
