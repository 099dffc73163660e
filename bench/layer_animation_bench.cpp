// Layer animations at 1024 × 768: a frame of 200 image layers each with a
// position and an opacity animation (presentation values plus compositing)
// against the floor of Cairo painting the same 200 pictures with the same
// affine transforms and alphas; 70 single-sided cards turning under
// perspective against pixman alone warping the same pictures and against
// Mesa's GL ES (llvmpipe) drawing the same quads, read back; presentation
// values of a 1,000-layer tree; the heap an animation costs.

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIApplication.h"

#ifdef KELMO_BENCH_GL
#include "Platform/GL/GLContext.h"
#include "Platform/GL/GLDisplay.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/GL/GLProgram.h"
#include "Platform/GL/GLTexture.h"
#endif

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <malloc.h>
#include <pixman.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Measures what animated layers cost by stepping a private run loop 1/60 s per frame and drawing
// the tree into a 1024 by 768 target. Scene owns the loop, the layers and their pictures, and
// BuildMoving fills it for both the 200-layer frame and the 1,000-layer value benchmark. The
// floors have no layers: they work out position, alpha or angle from a time counter with the same
// periods as the animations. The GL benchmark takes its turns from real layers but does its own
// matrix work and drawing. Since time is stepped and not read from a clock, a slow machine draws
// the same sequence of frames as a fast one.
constexpr double kPi = 3.14159265358979323846;
constexpr int kWidth = 1024, kHeight = 768;

// Makes a new opaque 64 by 64 image on each call, a white 32-point square centred on a coloured
// ground. The colour cycles by 7, 5 and 3, so it repeats after 105 images; i = 8 gives red 1/7,
// green 3/5 and blue 2/3.
Ref<GraphicsImage> Picture(int i)
{
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImageContext({ 64, 64 }, 1);
    c->SetFillColor({ (i % 7) / 7.0, (i % 5) / 5.0, (i % 3) / 3.0, 1 });
    c->FillRect({ 0, 0, 64, 64 });
    c->SetFillColor({ 1, 1, 1, 1 });
    c->FillRect({ 16, 16, 32, 32 });
    return c->CreateImageSnapshot().releaseNonNull();
}

// Installs its run loop as the application's for as long as it lives. The setting is global, so
// two Scenes must not overlap. A layer with animations belongs in layers, because the destructor
// clears the animations of those alone.
struct Scene {
    RunLoop loop;
    Ref<CALayer> root = CALayer::Create();
    std::vector<Ref<CALayer>> layers;
    std::vector<Ref<GraphicsImage>> pictures;
    Scene() { UIApplication::setRunLoop(&loop); }
    ~Scene()
    {
        // Animations go while the loop is still installed, and the application's pointer is
        // cleared before the loop member itself is destroyed.
        for (auto& l : layers)
            l->removeAllAnimations();
        UIApplication::setRunLoop(nullptr);
    }
};

// Sets layers out 20 to a row, 48 points apart, with rows 70 apart: layer 45 is in column 5 of row
// 2 and rests at (280, 180). While the move runs, its values replace that place, so the layers of
// one column travel together from y = 40 to y = 700.
void BuildMoving(Scene& s, int count)
{
    s.root->setBounds({ 0, 0, kWidth, kHeight });
    for (int i = 0; i < count; ++i) {
        Ref<CALayer> l = CALayer::Create();
        s.pictures.push_back(Picture(i));
        l->setContents(s.pictures.back().get());
        l->setBounds({ 0, 0, 64, 64 });
        l->setPosition({ 40.0 + (i % 20) * 48, 40.0 + (i / 20) * 70 });
        Ref<CABasicAnimation> move = CABasicAnimation::animationWithKeyPath("position");
        move->setFromValue(GraphicsPoint { 40.0 + (i % 20) * 48, 40.0 });
        move->setToValue(GraphicsPoint { 40.0 + (i % 20) * 48, 700.0 });
        move->setDuration(2);
        // A million repeats of 2 s last 120 million frames at 1/60 s, so the animation does not
        // run out during a benchmark.
        move->setRepeatCount(1e6);
        l->addAnimation(*move, "move");
        Ref<CABasicAnimation> fade = CABasicAnimation::animationWithKeyPath("opacity");
        fade->setFromValue(1.0);
        fade->setToValue(0.3);
        fade->setDuration(1);
        // One second down and one second back make a 2 s cycle, the same length as the move; the
        // Cairo floor relies on this.
        fade->setAutoreverses(true);
        fade->setRepeatCount(1e6);
        l->addAnimation(*fade, "fade");
        s.root->addSublayer(*l);
        s.layers.push_back(l);
    }
}

void BM_Frame200ImageLayers(benchmark::State& state)
{
    Scene s;
    BuildMoving(s, 200);
    RefPtr<GraphicsContext> frame = GraphicsContext::CreateImageContext({ kWidth, kHeight }, 1);
    for (auto _ : state) {
        s.loop.Advance(1.0 / 60);
        // The one frame context is reused, so the last frame must be wiped before the layers are
        // blended over it.
        frame->Clear({ 0, 0, 0, 0 });
        s.root->renderInContext(*frame);
        benchmark::DoNotOptimize(frame->GetPixel(10, 10));
    }
    // The count over 1000 is divided by the elapsed seconds and then inverted, which leaves
    // milliseconds per frame: 500 frames in 2 s give 0.5, then 0.25, then 4 ms.
    state.counters["frame_ms"] = benchmark::Counter(
        double(state.iterations()) / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: the same pictures at the same places and alphas, raw Cairo.
void BM_Frame200CairoFloor(benchmark::State& state)
{
    std::vector<Ref<GraphicsImage>> pictures;
    for (int i = 0; i < 200; ++i)
        pictures.push_back(Picture(i));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        cairo_t* cr = cairo_create(target);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // u is the fraction of the 2 s move that has passed, and starts again from 0 where the
        // animation repeats.
        const double u = std::fmod(t, 2) / 2;
        // Follows the fade down and back as a triangle between 1 and 0.3. At t = 0.5 and again at
        // t = 1.5 the alpha is 0.65, and at t = 1 it is 0.3.
        const double alpha = 1 - 0.7 * (std::fmod(t, 2) < 1 ? std::fmod(t, 1) : 1 - std::fmod(t, 1));
        for (int i = 0; i < 200; ++i) {
            cairo_save(cr);
            // Taking off 32, half the picture's side, turns the layer's centre into the corner
            // where Cairo starts painting. With u going from 0 to 1 the centre runs from 40 to
            // 700, as in BuildMoving.
            cairo_translate(cr, 40.0 + (i % 20) * 48 - 32, 40 + 660 * u - 32);
            cairo_set_source_surface(cr, pictures[size_t(i)]->GetSurface(), 0, 0);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        // Cairo asks for a flush before the pixels of a surface are read directly.
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
    }
    cairo_surface_destroy(target);
    state.counters["frame_ms"] = benchmark::Counter(
        double(state.iterations()) / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Puts the eye 500 points in front of the plane. A point at depth z is divided by 1 - z/500, so z
// = 100 gives 0.8 and is drawn 1.25 times as large.
CATransform3D Perspective()
{
    CATransform3D p;
    p.m34 = -1.0 / 500;
    return p;
}

void BM_Frame70CardsUnderPerspective(benchmark::State& state)
{
    Scene s;
    s.root->setBounds({ 0, 0, kWidth, kHeight });
    Ref<CALayer> stage = CALayer::Create();
    stage->setFrame({ 0, 0, kWidth, kHeight });
    // Set on the parent, the perspective is shared by the cards and has one vanishing point at the
    // middle of the stage. Set on each card, it would give each its own.
    stage->setSublayerTransform(Perspective());
    s.root->addSublayer(*stage);
    for (int i = 0; i < 70; ++i) {
        Ref<CALayer> card = CALayer::Create();
        s.pictures.push_back(Picture(i));
        card->setContents(s.pictures.back().get());
        card->setBounds({ 0, 0, 90, 120 });
        // Ten cards to a row, 98 points apart, and seven rows 100 apart: card 37 is centred at
        // (756, 380). The cards are 120 high, so neighbouring rows overlap by 20.
        card->setPosition({ 70.0 + (i % 10) * 98, 80.0 + (i / 10) * 100 });
        // The turn swings between -81 and 81 degrees, so rotation alone never shows a back. Under
        // the perspective, a card more than about 79 points to either side of the middle does show
        // it near one end of the swing, and is left out there.
        card->setDoubleSided(false);
        Ref<CABasicAnimation> turn = CABasicAnimation::animationWithKeyPath("transform");
        turn->setFromValue(CATransform3D::Rotation(-kPi * 0.45, 0, 1, 0));
        turn->setToValue(CATransform3D::Rotation(kPi * 0.45, 0, 1, 0));
        turn->setDuration(1.5);
        turn->setAutoreverses(true);
        turn->setRepeatCount(1e6);
        card->addAnimation(*turn, "turn");
        stage->addSublayer(*card);
        s.layers.push_back(card);
    }
    RefPtr<GraphicsContext> frame = GraphicsContext::CreateImageContext({ kWidth, kHeight }, 1);
    for (auto _ : state) {
        s.loop.Advance(1.0 / 60);
        frame->Clear({ 0, 0, 0, 0 });
        s.root->renderInContext(*frame);
        benchmark::DoNotOptimize(frame->GetPixel(10, 10));
    }
    state.counters["frame_ms"] = benchmark::Counter(
        double(state.iterations()) / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: pixman alone warping 70 pre-rendered 90 × 120 cards into
// their boxes with projective transforms of the same size.
void BM_Frame70CardsPixmanFloor(benchmark::State& state)
{
    std::vector<cairo_surface_t*> cards;
    for (int i = 0; i < 70; ++i)
        cards.push_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 90, 120));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    // This image wraps the Cairo surface's own pixels without copying them, so it must be released
    // before the surface is destroyed.
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight,
        reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)), cairo_image_surface_get_stride(target));
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        // Retraces the animated turn over a 3 s cycle: -81 degrees at t = 0, level at 0.75, 81
        // degrees at 1.5 and level again at 2.25.
        const double angle
            = -kPi * 0.45 + kPi * 0.9 * (std::fmod(t, 3) < 1.5 ? std::fmod(t, 1.5) / 1.5 : 1 - std::fmod(t, 1.5) / 1.5);
        for (int i = 0; i < 70; ++i) {
            pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 90, 120,
                reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(cards[size_t(i)])), 90 * 4);
            pixman_f_transform f;
            pixman_f_transform_init_identity(&f);
            // Pixman's transform leads from target to source, so a card narrowed by the cosine
            // needs its inverse: at 60 degrees each target pixel steps over two source pixels. The
            // cosine stays above 0.15 in this swing, so the limit of 0.1 is not reached.
            f.m[0][0] = 1 / std::max(0.1, std::cos(angle));
            // A term in the bottom row makes the divisor change along x, so the transform is
            // projective and not merely affine.
            f.m[2][0] = 0.001 * std::sin(angle);
            pixman_transform_t fixed;
            pixman_transform_from_pixman_f_transform(&fixed, &f);
            pixman_image_set_transform(src, &fixed);
            pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            // The box is the narrowed width rounded up plus 2 pixels of margin: 92 when level and
            // 17 at 81 degrees.
            const int w = int(std::ceil(90 * std::max(0.1, std::cos(angle)))) + 2;
            pixman_image_composite32(
                PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 25 + (i % 10) * 98, 20 + (i / 10) * 100, w, 124);
            pixman_image_unref(src);
        }
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target)[0]);
    }
    pixman_image_unref(dst);
    cairo_surface_destroy(target);
    for (auto* c : cards)
        cairo_surface_destroy(c);
    state.counters["frame_ms"] = benchmark::Counter(
        double(state.iterations()) / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

#ifdef KELMO_BENCH_GL
// The peer: Mesa's GL ES (llvmpipe, surfaceless) drawing the same 70 cards
// as textured quads with each card's presented 4×4 matrix to the frame
// (back faces culled, blended over), the frame read back each time.
void BM_Frame70CardsLlvmpipe(benchmark::State& state)
{
    std::string why;
    RefPtr<GLContext> context = GLContext::Create(GLContext::API::kGLES2, &why);
    if (!context) {
        state.SkipWithError(("no GL: " + why).c_str());
        return;
    }
    GLContext::setCurrentContext(context.get());
    const GLFunctions& gl = GLDisplay::functions();
    Ref<GLLayer> drawable = GLLayer::Create();
    drawable->setBounds({ 0, 0, kWidth, kHeight });
    const GLuint colour = context->genRenderbuffer();
    // The buffer must be bound and the drawable must have its bounds before storage is made from
    // it.
    gl.glBindRenderbuffer(GL_RENDERBUFFER, colour);
    context->renderbufferStorageFromDrawable(GL_RENDERBUFFER, drawable.get());
    const GLuint framebuffer = context->genFramebuffer();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl.glViewport(0, 0, kWidth, kHeight);
    // Turns frame points, with y downwards, into clip space while keeping w, so the division and
    // the texture stay correct in perspective. After dividing, x = 768 lands at 0.5 and y = 192 at
    // 0.5. The shader text repeats 1024 and 768, so it must change together with kWidth and
    // kHeight.
    const char* vs = "attribute vec3 vertexCoords;\n"
                     "attribute vec2 vertexTexture;\n"
                     "attribute float vertexAlpha;\n"
                     "uniform mat4 layerToFrame;\n"
                     "varying vec2 textureCoord;\n"
                     "void main() {\n"
                     "  vec4 p = layerToFrame * vec4(vertexCoords.xy, 0.0, 1.0);\n"
                     "  gl_Position = vec4(2.0 * p.x / 1024.0 - p.w, p.w - 2.0 * p.y / 768.0, 0.0, p.w);\n"
                     "  textureCoord = vertexTexture;\n"
                     "}\n";
    const char* fs = "precision mediump float;\n"
                     "uniform sampler2D picture;\n"
                     "varying vec2 textureCoord;\n"
                     "void main() { gl_FragColor = texture2D(picture, textureCoord); }\n";
    GLProgramBuild build = GLProgram::build(*context, vs, fs, GLProgram::effectAttributes());
    if (!build.ok()) {
        state.SkipWithError(build.message().c_str());
        return;
    }
    gl.glUseProgram(build.program);
    gl.glUniform1i(gl.glGetUniformLocation(build.program, "picture"), 0);
    const GLint matrixAt = gl.glGetUniformLocation(build.program, "layerToFrame");
    // Six floats per corner: three coordinates, two for the texture and one alpha. That makes the
    // stride 24 bytes with offsets 0, 12 and 20. The corners go top left, top right, bottom left,
    // bottom right, as a triangle strip needs.
    const float quad[] = { 0, 0, 0, 0, 0, 1, 90, 0, 0, 1, 0, 1, 0, 120, 0, 0, 1, 1, 90, 120, 0, 1, 1, 1 };
    const GLuint buffer = context->genBuffer();
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    for (GLuint i = 0; i < 3; ++i)
        gl.glEnableVertexAttribArray(i);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(0));
    gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(12));
    gl.glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(20));
    gl.glEnable(GL_CULL_FACE);
    // The strip's first triangle runs clockwise on the screen, so clockwise must count as the
    // front or culling would drop the cards facing the viewer.
    gl.glFrontFace(GL_CW);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    Scene s;
    std::vector<GLuint> textures;
    for (int i = 0; i < 70; ++i) {
        // These layers are never rendered; they supply a position and the animated transform, and
        // GL draws the quads.
        Ref<CALayer> card = CALayer::Create();
        s.pictures.push_back(Picture(i));
        textures.push_back(GLTexture::createFromImage(*context, s.pictures.back().get()));
        card->setBounds({ 0, 0, 90, 120 });
        card->setPosition({ 70.0 + (i % 10) * 98, 80.0 + (i / 10) * 100 });
        Ref<CABasicAnimation> turn = CABasicAnimation::animationWithKeyPath("transform");
        turn->setFromValue(CATransform3D::Rotation(-kPi * 0.45, 0, 1, 0));
        turn->setToValue(CATransform3D::Rotation(kPi * 0.45, 0, 1, 0));
        turn->setDuration(1.5);
        turn->setAutoreverses(true);
        turn->setRepeatCount(1e6);
        card->addAnimation(*turn, "turn");
        s.root->addSublayer(*card);
        s.layers.push_back(card);
    }
    // Moves the middle of the frame to the origin, applies the perspective and moves back, so the
    // vanishing point matches that of the stage in the layer benchmark.
    const CATransform3D stage = CATransform3D::Concat(
        CATransform3D::Concat(CATransform3D::Translation(-kWidth / 2.0, -kHeight / 2.0, 0), Perspective()),
        CATransform3D::Translation(kWidth / 2.0, kHeight / 2.0, 0));
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    for (auto _ : state) {
        s.loop.Advance(1.0 / 60);
        gl.glClearColor(0, 0, 0, 0);
        gl.glClear(GL_COLOR_BUFFER_BIT);
        for (size_t i = 0; i < s.layers.size(); ++i) {
            const CALayer& card = *s.layers[i];
            const CAValue presented = card.presentationValueForKeyPath("transform");
            const CATransform3D* turn = presented.As<CATransform3D>();
            const GraphicsPoint at = card.position();
            // The order matters: the card's middle goes to the origin, then it turns, then it
            // moves to its place, and the stage's perspective comes last. Turning before the first
            // step would swing the card about its corner. A missing value counts as no turn.
            const CATransform3D m = CATransform3D::Concat(
                CATransform3D::Concat(
                    CATransform3D::Concat(CATransform3D::Translation(-45, -60, 0), turn ? *turn : CATransform3D()),
                    CATransform3D::Translation(at.x, at.y, 0)),
                stage);
            std::array<float, 16> column {};
            const std::array<double, 16> v = m.Values();
            for (size_t k = 0; k < 16; ++k)
                column[k] = float(v[k]);
            gl.glUniformMatrix4fv(matrixAt, 1, GL_FALSE, column.data());
            gl.glBindTexture(GL_TEXTURE_2D, textures[i]);
            gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        // Reading the pixels back waits for the drawing to finish; without it the loop would time
        // little more than issuing the commands.
        gl.glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        benchmark::DoNotOptimize(pixels[0]);
    }
    state.counters["frame_ms"] = benchmark::Counter(
        double(state.iterations()) / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // GL objects are deleted while their context is still current, which is why it is unset last.
    for (GLuint t : textures)
        context->deleteObject(GLObjectKind::kTexture, t);
    context->deleteObject(GLObjectKind::kBuffer, buffer);
    context->deleteObject(GLObjectKind::kFramebuffer, framebuffer);
    context->deleteObject(GLObjectKind::kRenderbuffer, colour);
    GLProgram::destroy(*context, build);
    GLContext::setCurrentContext(nullptr);
}
#endif

void BM_PresentationValues1000Layers(benchmark::State& state)
{
    Scene s;
    BuildMoving(s, 1000);
    for (auto _ : state) {
        s.loop.Advance(1.0 / 60);
        double sum = 0;
        for (const Ref<CALayer>& l : s.layers) {
            const CAValue v = l->presentationValueForKeyPath("position");
            // The value is dereferenced unchecked, which holds because BuildMoving animates
            // position between two points. Summing keeps each lookup's result in use.
            sum += v.As<GraphicsPoint>()->y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}

void BM_HeapPerAnimation(benchmark::State& state)
{
    for (auto _ : state) {
        Scene s;
        Ref<CALayer> layer = CALayer::Create();
        s.root->addSublayer(*layer);
        // Read after the layer joins the tree, so the difference covers the animations and what
        // the layer keeps for them, not the scene.
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 10000; ++i) {
            Ref<CABasicAnimation> a = CABasicAnimation::animationWithKeyPath("opacity");
            a->setFromValue(0.0);
            a->setToValue(1.0);
            a->setDuration(1);
            // Added without a key so that the animations pile up; the division by 10000 counts on
            // none replacing another.
            layer->addAnimation(*a);
        }
        const size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_animation"] = double(after - before) / 10000;
        // This layer is not in s.layers, so the Scene's destructor would not clear its animations.
        layer->removeAllAnimations();
    }
}

} // namespace

BENCHMARK(BM_Frame200ImageLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame200CairoFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame70CardsUnderPerspective)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame70CardsPixmanFloor)->Unit(benchmark::kMillisecond);
#ifdef KELMO_BENCH_GL
// Real time: Mesa draws on threads of its own (LP_NUM_THREADS=1 for one core).
BENCHMARK(BM_Frame70CardsLlvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(BM_PresentationValues1000Layers)->Unit(benchmark::kMicrosecond);
// The result is the byte counter and not the time, so one pass is enough.
BENCHMARK(BM_HeapPerAnimation)->Iterations(1);
