// The circle gradient mask to watch: four CircleGradientViews (shapes 0 to
// 3: fronts to the edges, the circle, fronts to the corners, the edges'
// band) each painting a picture through its grey mask while the layer's
// "time" sweeps from 0 to 1 and back on the media clock (two seconds each
// way): the top row reveals it from the centre out, the bottom row (isIn)
// from the edges in.
//
//   circle_gradient_demo                        in an X11 window
//   circle_gradient_demo --png DIR --at T...    frames at times, headless
//   circle_gradient_demo --masks DIR            the grey masks as PGM files
//     (mask-W-H-GAP-SHAPE-in|out-TIME.pgm) for shapes 0 to 3 and 5, both
//     directions, times 0, 0.25, 0.5, 0.75 and 1, at 200 x 100 (gap 20)
//     and 90 x 160 (gap 12), for a reference outside the code

#include "App/Classes/Animations/CircleGradientView.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#ifdef KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Four columns and two rows make cells of 120 x 180; with a margin of 8 on each side a view and
// its picture are 104 x 164.
constexpr double kWidth = 480, kHeight = 360, kSweep = 2;

// The painted picture: diagonal bands of four colours, so what the mask
// lets through is plain to see.
RefPtr<UIImage> Picture(int w, int h)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(w, h);
    if (!context)
        return nullptr;
    const GraphicsColor colours[]
        = { { 0.86, 0.2, 0.2, 1 }, { 0.95, 0.75, 0.1, 1 }, { 0.2, 0.6, 0.3, 1 }, { 0.2, 0.35, 0.8, 1 } };
    // A band's foot lies h to the left of its top, so the bands must run on past the right edge by
    // h to paint the lower right corner. For 104 x 164 the last band is 13: 260 to 280 at the top,
    // 96 to 116 at the foot, which covers x = 104.
    for (int band = -h / 20; band < (w + h) / 20 + 1; ++band) {
        // The remainder of a negative number is negative in C++, so 4 is added before the second
        // remainder: band -3 gives -3, then 1, a valid index.
        context->SetFillColor(colours[(band % 4 + 4) % 4]);
        context->BeginPath();
        context->MoveTo(band * 20, 0);
        context->LineTo(band * 20 + 20, 0);
        context->LineTo(band * 20 + 20 - h, h);
        context->LineTo(band * 20 - h, h);
        context->ClosePath();
        context->FillPath();
    }
    RefPtr<GraphicsImage> image = context->CreateImageSnapshot();
    if (!image)
        return nullptr;
    return UIImage::Create(image.releaseNonNull(), 1);
}

std::vector<Ref<CircleGradientView>> BuildScene(UIWindow& window)
{
    window.setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    std::vector<Ref<CircleGradientView>> views;
    const double w = kWidth / 4, h = kHeight / 2;
    RefPtr<UIImage> picture = Picture(int(w - 16), int(h - 16));
    for (int row = 0; row < 2; ++row) {
        for (int shape = 0; shape < 4; ++shape) {
            Ref<CircleGradientView> view = CircleGradientView::Create({ shape * w + 8, row * h + 8, w - 16, h - 16 });
            view->setShapeType(shape);
            view->setIsIn(row == 1);
            view->setGapSize(12);
            view->setPicture(picture);
            view->setAnimationsEnabled(true);
            Ref<CABasicAnimation> sweep = CABasicAnimation::animationWithKeyPath("time");
            sweep->setFromValue(0.0);
            sweep->setToValue(1.0);
            sweep->setDuration(kSweep);
            // Reversing doubles the cycle: with kSweep at 2 the time is at 1 after two seconds and
            // back at 0 after four, without end because the repeat count is infinite.
            sweep->setAutoreverses(true);
            sweep->setRepeatCount(HUGE_VALF);
            // The sweep counts from the clock's reading at this moment, not from zero, so it
            // starts at its beginning whenever the scene is built.
            sweep->setBeginTime(CACurrentMediaTime());
            view->timeLayer().addAnimation(*sweep, "sweep");
            window.addSubview(*view);
            views.push_back(view);
        }
    }
    return views;
}

void Redraw(const std::vector<Ref<CircleGradientView>>& views)
{
    for (const Ref<CircleGradientView>& view : views)
        view->setNeedsDisplay();
}

// The bitmap context's bytes of each case, first row the top.
int WriteMasks(const char* dir)
{
    struct Size {
        double w, h;
        float gap;
    };
    // Two sizes, five shapes, two directions and five times make 100 files. The first failure ends
    // the run with 1, and the files written before it stay.
    for (const Size size : { Size { 200, 100, 20 }, Size { 90, 160, 12 } })
        for (int shape : { 0, 1, 2, 3, 5 })
            for (bool in : { false, true })
                for (float time : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f }) {
                    Ref<CircleGradientView> view = CircleGradientView::Create({ 0, 0, size.w, size.h });
                    view->setShapeType(shape);
                    view->setIsIn(in);
                    view->setTime(time);
                    view->setGapSize(size.gap);
                    RefPtr<GraphicsContext> target = GraphicsContext::CreateImage(int(size.w), int(size.h));
                    if (!target)
                        return 1;
                    // drawRect is called directly, with no window to supply a context, so one is
                    // made current around the call. What lands in target is dropped; the mask is
                    // read from the view's own bitmap context, which is asked for only after the
                    // drawing.
                    GraphicsContext::PushCurrent(*target);
                    view->drawRect(view->bounds());
                    GraphicsContext::PopCurrent();
                    if (!view->bitmapContext())
                        return 1;
                    const std::vector<uint8_t> grey = view->bitmapContext()->CopyBitmapBytes();
                    char name[96];
                    // For example /mask-200-100-20-0-out-0.25.pgm; %g prints the gap without
                    // trailing zeros.
                    std::snprintf(name, sizeof name, "/mask-%d-%d-%g-%d-%s-%.2f.pgm", int(size.w), int(size.h),
                        double(size.gap), shape, in ? "in" : "out", double(time));
                    const std::string path = std::string(dir) + name;
                    FILE* f = std::fopen(path.c_str(), "wb");
                    if (!f)
                        return 1;
                    // A binary PGM is this header followed by one byte per pixel, so 200 x 100
                    // needs exactly 20000 bytes, which the size check below insists on.
                    std::fprintf(f, "P5\n%d %d\n255\n", int(size.w), int(size.h));
                    // The result is kept rather than acted on at once, so that the file is closed
                    // after a short write too. fclose flushes, so its failure also counts as a
                    // failed write.
                    const bool written = std::fwrite(grey.data(), 1, grey.size(), f) == grey.size();
                    if (std::fclose(f) != 0 || !written || grey.size() != size_t(size.w * size.h)) {
                        std::fprintf(stderr, "circle_gradient_demo: cannot write %s\n", path.c_str());
                        return 1;
                    }
                }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* dir = nullptr;
    std::vector<double> times;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--masks") && i + 1 < argc) {
            // Returns at once: arguments after the folder are not looked at.
            return WriteMasks(argv[++i]);
        } else if (!std::strcmp(argv[i], "--png") && i + 1 < argc) {
            dir = argv[++i];
        } else if (!std::strcmp(argv[i], "--at")) {
            // The list ends at the next argument that starts with a dash, so --png may follow it.
            // A negative time ends it too and is then met as an unknown option, which prints the
            // usage.
            while (i + 1 < argc && argv[i + 1][0] != '-') {
                char* end = nullptr;
                const double t = std::strtod(argv[++i], &end);
                // *end refuses trailing text such as "1s", and !(t >= 0) refuses NaN as well,
                // which t < 0 would let pass.
                if (!end || *end || !(t >= 0) || t > 1e6) {
                    std::fprintf(stderr, "circle_gradient_demo: --at takes times in seconds\n");
                    return 2;
                }
                times.push_back(t);
            }
        } else {
            std::fprintf(stderr, "usage: circle_gradient_demo [--png DIR --at T... | --masks DIR]\n");
            return 2;
        }
    }
    UIScreenProfile profile;
    profile.portraitSize = { kWidth, kHeight };
    profile.scale = 1;
    if (dir) {
        if (times.empty()) {
            std::fprintf(stderr, "circle_gradient_demo: --png needs --at T...\n");
            return 2;
        }
        UITestHarness harness(profile);
        const std::vector<Ref<CircleGradientView>> views = BuildScene(harness.window());
        double now = 0;
        // The harness is moved by the difference to the frame before, so times may repeat but not
        // fall: 0.5 and 2 advance it by 0.5 and then 1.5. Frames written before a falling time
        // stay on disk.
        for (double t : times) {
            if (t < now) {
                std::fprintf(stderr, "circle_gradient_demo: --at times must rise\n");
                return 2;
            }
            harness.advance(t - now);
            now = t;
            // Comes after the clock has moved and before the picture is written, so the masks are
            // drawn for time t.
            Redraw(views);
            char name[64];
            std::snprintf(name, sizeof name, "/frame-%.3f.png", t);
            if (!harness.writePNG(std::string(dir) + name, 1)) {
                std::fprintf(stderr, "circle_gradient_demo: cannot write %s%s\n", dir, name);
                return 1;
            }
        }
        return 0;
    }
#ifdef KELMO_HAVE_X11
    // Set before the window is created, because the window takes its size from the main screen's
    // bounds.
    UIScreen::setProfile(profile);
    Ref<UIWindow> window = UIWindow::Create(UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11) {
        std::fprintf(stderr, "circle_gradient_demo: %s\n", error.c_str());
        return 1;
    }
    const std::vector<Ref<CircleGradientView>> views = BuildScene(*window);
    // The mask is drawn anew each frame with the layer's present time.
    RefPtr<Timer> frames = x11->runLoop().ScheduleTimer(1.0 / 60, true, [&views](Timer&) { Redraw(views); });
    const int status = x11->run();
    // The timer's callback holds a reference to views, so it is stopped before views goes out of
    // scope.
    frames->Invalidate();
    return status;
#else
    std::fprintf(stderr, "circle_gradient_demo: built without a window back end (libx11-dev)\n");
    return 1;
#endif
}
