// The depth transitions at 1024 × 768 and 1920 × 1080 (the argument picks
// the size): a frame of the gallery (two slides and their reflections
// turning under perspective), of the cube (two faces) and of the
// checkerboard (70 cells, two faces each, turning in view animation blocks
// shown in flight), against the floor of Cairo blitting the two full
// pictures and the peer of Mesa's GL ES (llvmpipe) drawing the same
// textured quads with the same presented matrices; the window's start
// (its two panes cut from the outgoing picture). The memory a running
// transition holds beyond its two pictures is reported as a counter.

#include "App/Classes/Animations/BuiltinTransitions.h"
#include "App/Classes/Animations/Transitions/CheckerboardClockTransitions.h"
#include "App/Classes/Animations/ViewTransitionHelper.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIView.h"

#ifdef KELMO_BENCH_GL
#include "Platform/GL/GLContext.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/GL/GLProgram.h"
#include "Platform/GL/GLTexture.h"
#endif

#include "TransitionBenchSupport.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <string>

using namespace kelmo;

namespace {

GraphicsSize Size(const benchmark::State& state)
{
    return bench::TransitionSize(state);
}

Ref<UIImage> Picture(GraphicsSize size, GraphicsColor colour)
{
    return bench::SlidePicture(size, colour);
}

// A transition running for long, `at` seconds in.
struct Run {
    RunLoop loop;
    GraphicsSize size;
    Ref<UIView> view;
    RefPtr<BuiltinTransition> transition;
    Run(const std::string& name, uint32_t options, GraphicsSize s, float duration, double at)
        : size(s),
          view(UIView::Create({ 0, 0, s.width, s.height }))
    {
        UIApplication::setRunLoop(&loop);
        CALayer::setShowsAnimations(true);
        CATransform3D perspective;
        perspective.m34 = ViewTransitionHelper::kPerspective;
        view->layer().setSublayerTransform(perspective);
        transition = BuiltinTransition::transitionWithClassName(name, view.get(), nullptr,
            Picture(s, { 0.8, 0.2, 0.2, 1 }), Picture(s, { 0.2, 0.3, 0.8, 1 }), options, 0, duration, 1);
        transition->runTransition();
        loop.Advance(at);
    }
    ~Run()
    {
        transition->stop();
        CALayer::setShowsAnimations(false);
        UIApplication::setRunLoop(nullptr);
    }
};

void Frame(benchmark::State& state, const char* name, uint32_t options, float duration, double at, double step)
{
    Run run(name, options, Size(state), duration, at);
    RefPtr<GraphicsContext> frame = GraphicsContext::CreateImageContext(run.size, 1);
    for (auto _ : state) {
        run.loop.Advance(step);
        frame->Clear({ 0, 0, 0, 0 });
        run.view->renderInContext(*frame);
        benchmark::DoNotOptimize(frame->GetPixel(10, 10));
    }
}

void BM_GalleryFrame(benchmark::State& state)
{
    // Long, so every frame is mid-turn.
    Frame(state, "GalleryTransition", kOptionFromRight, 1e5f, 1e4, 1.0 / 60);
}

void BM_CubeFrame(benchmark::State& state)
{
    Frame(state, "CubeTransition", kOptionFromRight, 1e5f, 3e4, 1.0 / 60);
}

void BM_CheckerboardFrame(benchmark::State& state)
{
    // 2 s: the cells turn in blocks of 0.57 s; frames stay within the run
    // by stepping a millisecond from 0.6 s in, when most cells turn.
    Frame(state, "CheckerboardTransition", kOptionFromLeft, 2, 0.6, 1e-6);
}

// The window's start: the two panes cut from the outgoing picture.
void BM_WindowStart(benchmark::State& state)
{
    const GraphicsSize size = Size(state);
    RunLoop loop;
    UIApplication::setRunLoop(&loop);
    Ref<UIImage> a = Picture(size, { 0.8, 0.2, 0.2, 1 }), b = Picture(size, { 0.2, 0.3, 0.8, 1 });
    for (auto _ : state) {
        Ref<UIView> view = UIView::Create({ 0, 0, size.width, size.height });
        RefPtr<BuiltinTransition> t = BuiltinTransition::transitionWithClassName(
            "WindowTransition", view.get(), nullptr, a, b, kOptionVertical, 0, 1, 1);
        t->runTransition();
        benchmark::DoNotOptimize(t.get());
        state.PauseTiming();
        t->stop();
        state.ResumeTiming();
    }
    // The panes: the outgoing picture once more, in two halves.
    state.counters["pane_bytes"] = size.width * size.height * 4;
    UIApplication::setRunLoop(nullptr);
}

// The checkerboard's cells hold the two pictures once more, cut in 70.
void BM_CheckerboardStart(benchmark::State& state)
{
    const GraphicsSize size = Size(state);
    RunLoop loop;
    UIApplication::setRunLoop(&loop);
    Ref<UIImage> a = Picture(size, { 0.8, 0.2, 0.2, 1 }), b = Picture(size, { 0.2, 0.3, 0.8, 1 });
    for (auto _ : state) {
        Ref<UIView> view = UIView::Create({ 0, 0, size.width, size.height });
        RefPtr<BuiltinTransition> t = BuiltinTransition::transitionWithClassName(
            "CheckerboardTransition", view.get(), nullptr, a, b, 0, 0, 1, 1);
        t->runTransition();
        benchmark::DoNotOptimize(t.get());
        state.PauseTiming();
        t->stop();
        state.ResumeTiming();
    }
    state.counters["cell_bytes"] = size.width * size.height * 4 * 2;
    UIApplication::setRunLoop(nullptr);
}

// The floor: the two pictures blitted whole, the upper one at half alpha.
void BM_CairoTwoPictures(benchmark::State& state)
{
    bench::CairoTwoPicturesFloor(state);
}

#ifdef KELMO_BENCH_GL
// The peer: Mesa's GL ES (llvmpipe, surfaceless) drawing the running
// transition's image views as textured quads, each with its presented
// matrix to the frame (back faces culled, blended over, in sibling
// order), the frame read back each time.
void Llvmpipe(benchmark::State& state, const char* name, uint32_t options, float duration, double at, double step)
{
    std::string why;
    RefPtr<GLContext> context = GLContext::Create(GLContext::API::kGLES2, &why);
    if (!context) {
        state.SkipWithError(("no GL: " + why).c_str());
        return;
    }
    Run run(name, options, Size(state), duration, at);
    const int width = int(run.size.width), height = int(run.size.height);
    GLContext::setCurrentContext(context.get());
    const GLFunctions& gl = GLDisplay::functions();
    Ref<GLLayer> drawable = GLLayer::Create();
    drawable->setBounds({ 0, 0, double(width), double(height) });
    const GLuint colour = context->genRenderbuffer();
    gl.glBindRenderbuffer(GL_RENDERBUFFER, colour);
    context->renderbufferStorageFromDrawable(GL_RENDERBUFFER, drawable.get());
    const GLuint framebuffer = context->genFramebuffer();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl.glViewport(0, 0, width, height);
    const std::string vs = "attribute vec3 vertexCoords;\n"
                           "attribute vec2 vertexTexture;\n"
                           "attribute float vertexAlpha;\n"
                           "uniform mat4 layerToFrame;\n"
                           "uniform vec2 frameSize;\n"
                           "varying vec2 textureCoord;\n"
                           "void main() {\n"
                           "  vec4 p = layerToFrame * vec4(vertexCoords.xy, 0.0, 1.0);\n"
                           "  gl_Position = vec4(2.0 * p.x / frameSize.x - p.w, p.w - 2.0 * p.y / frameSize.y, 0.0,"
                           " p.w);\n"
                           "  textureCoord = vertexTexture;\n"
                           "}\n";
    const char* fs = "precision mediump float;\n"
                     "uniform sampler2D picture;\n"
                     "varying vec2 textureCoord;\n"
                     "void main() { gl_FragColor = texture2D(picture, textureCoord); }\n";
    GLProgramBuild build = GLProgram::build(*context, vs.c_str(), fs, GLProgram::effectAttributes());
    if (!build.ok()) {
        state.SkipWithError(build.message().c_str());
        return;
    }
    gl.glUseProgram(build.program);
    gl.glUniform1i(gl.glGetUniformLocation(build.program, "picture"), 0);
    gl.glUniform2f(gl.glGetUniformLocation(build.program, "frameSize"), float(width), float(height));
    const GLint matrixAt = gl.glGetUniformLocation(build.program, "layerToFrame");
    const GLuint buffer = context->genBuffer();
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint i = 0; i < 3; ++i)
        gl.glEnableVertexAttribArray(i);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Each image view: its texture (made once) and its quad.
    struct Quad {
        UIImageView* view;
        GLuint texture;
    };
    std::vector<Quad> quads;
    for (UIView* sub : run.view->subviews())
        if (auto* image = dynamic_cast<UIImageView*>(sub); image && image->image())
            quads.push_back({ image, GLTexture::createFromImage(*context, &image->image()->GetCGImage()) });
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (auto _ : state) {
        run.loop.Advance(step);
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        for (const Quad& q : quads) {
            CALayer& layer = q.view->layer();
            const GraphicsRect b = layer.bounds();
            const float quad[] = { 0, 0, 0, 0, 0, 1, float(b.width), 0, 0, 1, 0, 1, 0, float(b.height), 0, 0, 1, 1,
                float(b.width), float(b.height), 0, 1, 1, 1 };
            gl.glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
            gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(0));
            gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
            gl.glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(20));
            if (layer.isDoubleSided()) {
                gl.glDisable(GL_CULL_FACE);
            } else {
                gl.glEnable(GL_CULL_FACE);
                gl.glFrontFace(GL_CW);
            }
            const CAValue presented = layer.presentationValueForKeyPath("transform");
            const CATransform3D* turn = presented.As<CATransform3D>();
            const GraphicsPoint at = layer.position();
            const CATransform3D stage = CATransform3D::Concat(
                CATransform3D::Concat(
                    CATransform3D::Translation(-width / 2.0, -height / 2.0, 0), run.view->layer().sublayerTransform()),
                CATransform3D::Translation(width / 2.0, height / 2.0, 0));
            const CATransform3D m = CATransform3D::Concat(
                CATransform3D::Concat(CATransform3D::Concat(CATransform3D::Translation(-b.width / 2, -b.height / 2, 0),
                                          turn ? *turn : CATransform3D()),
                    CATransform3D::Translation(at.x, at.y, 0)),
                stage);
            std::array<float, 16> column {};
            const std::array<double, 16> v = m.Values();
            for (size_t k = 0; k < 16; ++k)
                column[k] = float(v[k]);
            gl.glUniformMatrix4fv(matrixAt, 1, GL_FALSE, column.data());
            gl.glBindTexture(GL_TEXTURE_2D, q.texture);
            gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        benchmark::DoNotOptimize(pixels[0]);
    }
    for (const Quad& q : quads)
        context->deleteObject(GLObjectKind::kTexture, q.texture);
    context->deleteObject(GLObjectKind::kBuffer, buffer);
    context->deleteObject(GLObjectKind::kFramebuffer, framebuffer);
    context->deleteObject(GLObjectKind::kRenderbuffer, colour);
    GLProgram::destroy(*context, build);
    GLContext::setCurrentContext(nullptr);
}

void BM_GalleryLlvmpipe(benchmark::State& state)
{
    Llvmpipe(state, "GalleryTransition", kOptionFromRight, 1e5f, 1e4, 1.0 / 60);
}

void BM_CubeLlvmpipe(benchmark::State& state)
{
    Llvmpipe(state, "CubeTransition", kOptionFromRight, 1e5f, 3e4, 1.0 / 60);
}

void BM_CheckerboardLlvmpipe(benchmark::State& state)
{
    Llvmpipe(state, "CheckerboardTransition", kOptionFromLeft, 2, 0.6, 1e-6);
}
#endif

} // namespace

BENCHMARK(BM_GalleryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CubeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerboardFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoTwoPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckerboardStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#ifdef KELMO_BENCH_GL
// Real time: Mesa draws on threads of its own (LP_NUM_THREADS=1 for one core).
BENCHMARK(BM_GalleryLlvmpipe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CubeLlvmpipe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckerboardLlvmpipe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
