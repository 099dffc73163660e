// The floor the GL effects' benchmarks compare with: two full-size textured
// quads, blended (ONE, ONE_MINUS_SRC_ALPHA) under a depth test and read
// back into the layer every frame, with and without uploading both
// pictures each frame; beside it the same two-quad scene composited by
// Cairo on the CPU (the 2-D floor), the read-back alone (glReadPixels), the
// layer's present (read-back, flip and swizzle) and one triangle read back.
// Items per second are frames per second.

#include "Platform/GL/GLContext.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/GL/GLProgram.h"
#include "Platform/GL/GLTexture.h"
#include "Platform/Graphics/GraphicsImage.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <vector>

namespace {

using namespace kelmo;

// Each GL benchmark asks GLFloorSkip first, then has GLFloorScene::make build the context,
// framebuffer, program and textures, and gives up if that fails; just the work after that is
// timed. GLFloorScene::frame uploads interleaved vertices of this layout, six floats or 24 bytes
// each, draws the two quads and presents them. The read-back and present benchmarks draw one frame
// beforehand and then repeat their single step. The Cairo benchmark uses no GL and blends pictures
// made by the same generator with the same seeds.
struct GLFloorVertex {
    float x, y, z, s, t, alpha;
};

// Positions are already in clip space, so -1 to 1 covers the viewport with no matrix. Negating y
// puts the vertices with y = -1, which carry t = 0, at the top of the GL window. The attributes
// have to sit at locations 0, 1 and 2, where frame supplies them.
const char* const kGLFloorVertexShader = "attribute vec3 vertexCoords;\n"
                                         "attribute vec2 vertexTexture;\n"
                                         "attribute float vertexAlpha;\n"
                                         "varying vec2 textureCoord;\n"
                                         "varying float fragmentAlpha;\n"
                                         "void main() {\n"
                                         "  gl_Position = vec4(vertexCoords.x, -vertexCoords.y, vertexCoords.z, 1.0);\n"
                                         "  textureCoord = vertexTexture;\n"
                                         "  fragmentAlpha = vertexAlpha;\n"
                                         "}\n";
// All four channels are multiplied by the alpha, not just the last, which is what the blend with
// GL_ONE as source factor expects: an opaque red texel at 0.5 becomes (0.5, 0, 0, 0.5).
const char* const kGLFloorFragmentShader
    = "precision mediump float;\n"
      "uniform sampler2D picture;\n"
      "varying vec2 textureCoord;\n"
      "varying float fragmentAlpha;\n"
      "void main() { gl_FragColor = texture2D(picture, textureCoord) * fragmentAlpha; }\n";

// Fills a repeatable pattern whose channels wrap at 256: x = 300 with seed 40 gives red 84. The
// seed is what makes the two pictures differ. Alpha is 255 throughout, so straight and
// premultiplied colour are the same.
RefPtr<GraphicsImage> GLFloorPicture(int w, int h, int seed)
{
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x + seed);
            p[1] = uint8_t(y * 3 + seed);
            p[2] = uint8_t((x ^ y) + seed);
            p[3] = 255;
        }
    return GraphicsImage::CreateFromRGBA(w, h, std::move(rgba));
}

// A context with a layer-backed framebuffer and depth buffer, a program and
// two textures, as an effect's set-up makes them.
struct GLFloorScene {
    RefPtr<GLContext> context;
    Ref<GLLayer> layer = GLLayer::Create();
    GLuint framebuffer = 0, colour = 0, depth = 0, buffer = 0, textures[2] = {};
    GLProgramBuild build;
    // Kept after the textures are made, because frame uploads from them again when asked to.
    RefPtr<GraphicsImage> pictures[2];

    // The order matters: the context must be current before any GL call, and the layer needs its
    // bounds before it backs the colour buffer. Returns false if there is no context, the program
    // did not build or the framebuffer is incomplete. The destructor then releases whatever was
    // made.
    bool make(int w, int h)
    {
        context = GLContext::Create(GLContext::API::kGLES2);
        if (!context)
            return false;
        GLContext::setCurrentContext(context.get());
        const GLFunctions& gl = GLDisplay::functions();
        layer->setBounds({ 0, 0, double(w), double(h) });
        colour = context->genRenderbuffer();
        gl.glBindRenderbuffer(GL_RENDERBUFFER, colour);
        // No size is passed, so it comes from the layer's bounds set above. The depth buffer below
        // is given the same w and h, as GLES 2 wants attachments of equal size.
        context->renderbufferStorageFromDrawable(GL_RENDERBUFFER, layer.get());
        framebuffer = context->genFramebuffer();
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        depth = context->genRenderbuffer();
        gl.glBindRenderbuffer(GL_RENDERBUFFER, depth);
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, w, h);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Making the depth buffer left it bound. presentRenderbuffer is told just the target, so
        // the colour buffer has to be bound again and stay so for every present.
        gl.glBindRenderbuffer(GL_RENDERBUFFER, colour);
        gl.glViewport(0, 0, w, h);
        build = GLProgram::build(*context, kGLFloorVertexShader, kGLFloorFragmentShader, GLProgram::effectAttributes());
        gl.glUseProgram(build.program);
        buffer = context->genBuffer();
        for (int i = 0; i < 2; ++i) {
            pictures[i] = GLFloorPicture(w, h, i * 40);
            textures[i] = GLTexture::createFromImage(*context, pictures[i].get());
        }
        return build.ok() && gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    void frame(bool upload)
    {
        const GLFunctions& gl = GLDisplay::functions();
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.glEnable(GL_BLEND);
        gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The clear sets depth to 1. The first quad, at z 0.5, has window depth 0.75 and the
        // second, at z 0, has 0.5, so both pass when drawn in this order. Drawn the other way
        // round, the far quad would be rejected and there would be nothing to blend.
        gl.glEnable(GL_DEPTH_TEST);
        gl.glDepthFunc(GL_LEQUAL);
        for (int i = 0; i < 2; ++i) {
            if (upload) {
                // uploadImage takes no texture and works on the bound one, so the binding must
                // come first. The binding further down is still needed for frames without an
                // upload.
                gl.glBindTexture(GL_TEXTURE_2D, textures[i]);
                GLTexture::uploadImage(pictures[i].get());
            }
            // The first picture is opaque and the second is laid over it at half strength. At x =
            // 100 red is 100 in one and 140 in the other, which blends to 120.
            const float z = i == 0 ? 0.5f : 0.0f, a = i == 0 ? 1.0f : 0.5f;
            const std::array<GLFloorVertex, 4> quad { { { -1, -1, z, 0, 0, a }, { 1, -1, z, 1, 0, a },
                { -1, 1, z, 0, 1, a }, { 1, 1, z, 1, 1, a } } };
            gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
            gl.glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad.data(), GL_STREAM_DRAW);
            for (GLuint k = 0; k < 3; ++k)
                gl.glEnableVertexAttribArray(k);
            // The last arguments are byte offsets into the buffer bound above: position at 0,
            // texture coordinates after three floats at 12, alpha after five at 20. A change to
            // GLFloorVertex must be carried over to these offsets and to the stride of 24.
            gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(0));
            gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
            gl.glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(20));
            gl.glBindTexture(GL_TEXTURE_2D, textures[i]);
            gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        context->presentRenderbuffer(GL_RENDERBUFFER);
    }

    // Also runs after a failed make; with no context there is nothing to release. The context is
    // made current before its objects are deleted, and cleared at the end so that it is no longer
    // current when the scene drops its reference.
    ~GLFloorScene()
    {
        if (!context)
            return;
        GLContext::setCurrentContext(context.get());
        for (GLuint texture : textures)
            context->deleteObject(GLObjectKind::kTexture, texture);
        GLProgram::destroy(*context, build);
        context->deleteObject(GLObjectKind::kBuffer, buffer);
        context->deleteObject(GLObjectKind::kFramebuffer, framebuffer);
        context->deleteObject(GLObjectKind::kRenderbuffer, depth);
        context->deleteObject(GLObjectKind::kRenderbuffer, colour);
        GLContext::setCurrentContext(nullptr);
    }
};

// True means the benchmark has been marked as skipped and the caller must return before touching
// GL.
bool GLFloorSkip(benchmark::State& state)
{
    std::string reason;
    if (GLDisplay::available(&reason))
        return false;
    state.SkipWithError(("GL is absent: " + reason).c_str());
    return true;
}

void BM_GLFloorTwoQuads(benchmark::State& state)
{
    if (GLFloorSkip(state))
        return;
    GLFloorScene scene;
    if (!scene.make(int(state.range(0)), int(state.range(1)))) {
        state.SkipWithError("the scene could not be set up");
        return;
    }
    const bool upload = state.range(2) != 0;
    for (auto _ : state)
        scene.frame(upload);
    state.SetItemsProcessed(state.iterations());
}

// The read-back alone, into a buffer.
void BM_GLFloorReadPixels(benchmark::State& state)
{
    if (GLFloorSkip(state))
        return;
    GLFloorScene scene;
    const int w = int(state.range(0)), h = int(state.range(1));
    if (!scene.make(w, h)) {
        state.SkipWithError("the scene could not be set up");
        return;
    }
    // One frame is drawn before the timing so that there is a picture to read. The loop draws
    // nothing more, so it measures the copying alone; at 1024 x 768 that is 3,145,728 bytes a
    // pass.
    scene.frame(false);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    const GLFunctions& gl = GLDisplay::functions();
    for (auto _ : state) {
        gl.glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// The layer's present: read-back, row flip and swizzle into the layer.
void BM_GLFloorPresent(benchmark::State& state)
{
    if (GLFloorSkip(state))
        return;
    GLFloorScene scene;
    if (!scene.make(int(state.range(0)), int(state.range(1)))) {
        state.SkipWithError("the scene could not be set up");
        return;
    }
    scene.frame(false);
    for (auto _ : state)
        scene.context->presentRenderbuffer(GL_RENDERBUFFER);
    state.SetItemsProcessed(state.iterations());
}

void BM_GLFloorTriangle(benchmark::State& state)
{
    if (GLFloorSkip(state))
        return;
    GLFloorScene scene;
    if (!scene.make(int(state.range(0)), int(state.range(1)))) {
        state.SkipWithError("the scene could not be set up");
        return;
    }
    const GLFunctions& gl = GLDisplay::functions();
    const std::array<GLFloorVertex, 3> triangle { { { -1, -1, 0, 0, 0, 1 }, { 1, -1, 0, 1, 0, 1 },
        { 0, 1, 0, 0.5f, 1, 1 } } };
    for (auto _ : state) {
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gl.glBindBuffer(GL_ARRAY_BUFFER, scene.buffer);
        gl.glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle.data(), GL_STREAM_DRAW);
        gl.glBindTexture(GL_TEXTURE_2D, scene.textures[0]);
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
        scene.context->presentRenderbuffer(GL_RENDERBUFFER);
    }
    state.SetItemsProcessed(state.iterations());
}

// The 2-D floor: the same two pictures composited by Cairo (an affine
// blend: the first, then the second at half alpha, OVER).
void BM_GLFloorCairo(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    RefPtr<GraphicsImage> pictures[2] = { GLFloorPicture(w, h, 0), GLFloorPicture(w, h, 40) };
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    for (auto _ : state) {
        // A new context on each pass starts from Cairo's defaults, including the OVER operator,
        // and its making is timed. The black paint matches the GL clear, and the alpha of 0.5
        // matches the second quad.
        cairo_t* cr = cairo_create(target);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, pictures[0]->GetSurface(), 0, 0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, pictures[1]->GetSurface(), 0, 0);
        cairo_paint_with_alpha(cr, 0.5);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_surface_destroy(target);
    state.SetItemsProcessed(state.iterations());
}

// Real time is used because a GL driver may work on other threads or on the GPU, which the CPU
// time of the benchmark's thread would miss. The Cairo benchmark uses the same setting, so the
// rates can be compared.
void GLFloorSizes(benchmark::internal::Benchmark* b)
{
    b->Args({ 1024, 768 })->Args({ 1920, 1080 })->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Gives four runs, both sizes first without and then with the upload. BM_GLFloorTwoQuads reads the
// flag as its third argument, so it has to be registered with this function and not with
// GLFloorSizes.
void GLFloorSizesUpload(benchmark::internal::Benchmark* b)
{
    for (int upload : { 0, 1 })
        b->Args({ 1024, 768, upload })->Args({ 1920, 1080, upload });
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_GLFloorTwoQuads)->Apply(GLFloorSizesUpload);
BENCHMARK(BM_GLFloorCairo)->Apply(GLFloorSizes);
BENCHMARK(BM_GLFloorReadPixels)->Apply(GLFloorSizes);
BENCHMARK(BM_GLFloorPresent)->Apply(GLFloorSizes);
BENCHMARK(BM_GLFloorTriangle)->Args({ 1024, 768 })->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
