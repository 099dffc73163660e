// The UI layer against raw Cairo in the same run: a tree of 1,000 views
// with paths and text rendered (drawn afresh, and from kept backings)
// against the same drawing straight onto a Cairo surface; hit tests over
// 10,000 views; 10,000 touch events delivered; and, when DISPLAY names an
// X server, a window repaint of a 1024 x 768 tree against XPutImage of the
// same pixels; and the main window repainted together with a 1920 x 1080
// external display showing a slide, against the main window alone and an
// XPutImage of the external display's pixels (the floor of its cost).

#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UITestHarness.h"
#ifdef KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11ExternalDisplay.h"
#include "Platform/UI/X11/UIX11Window.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdlib>
#include <random>

using namespace kelmo;

namespace {

// The small view that most benchmarks here repeat: a background, a disc and two letters, kept
// cheap so that the cost of the view tree shows. Fill lays these out in a grid for the harness and
// X11 window runs, FillSlide puts larger ones on a slide, and BM_RawCairo1000 draws the same
// picture by hand, so a change to drawRect needs the same change there. The touch and hit-test
// runs use plain views instead.
class Cell final : public UIView {
public:
    static Ref<Cell> Create(GraphicsRect frame, kelmo::Font& font) { return adoptRef(new Cell(frame, font)); }
    void drawRect(const GraphicsRect&) override
    {
        GraphicsContext* c = GraphicsContext::GetCurrent();
        // Without a current context there is nothing to draw on.
        if (!c)
            return;
        c->SetFillColor({ 0.8, 0.2, 0.2, 1 });
        // A disc of radius 8 centred on (10, 10), the same as the arc in BM_RawCairo1000.
        c->FillEllipse({ 2, 2, 16, 16 });
        c->SetFillColor({ 0, 0, 0, 1 });
        StringDrawing::DrawAtPoint(*c, m_font, u"ab", { 20, 2 });
    }

private:
    Cell(GraphicsRect frame, kelmo::Font& font) : UIView(frame), m_font(font) { }
    // A reference of its own, so a cell may outlive the caller's font handle.
    Ref<kelmo::Font> m_font;
};

UIScreenProfile Profile(double w, double h)
{
    UIScreenProfile p;
    p.portraitSize = { w, h };
    // One pixel a point, so the harness renders as many pixels as the raw Cairo surface of the
    // same size.
    p.scale = 1;
    return p;
}

// Twenty-five cells a row, each 40 by 20: cell 26 lands at (40, 20), and 1,000 cells cover exactly
// 1000 by 800. In a 1024 by 768 window row 38 is cut at the lower edge and row 39 lies wholly
// below it.
std::vector<Ref<Cell>> Fill(UIView& root, int count, kelmo::Font& font)
{
    std::vector<Ref<Cell>> cells;
    for (int i = 0; i < count; ++i) {
        Ref<Cell> cell = Cell::Create({ double(i % 25) * 40, double(i / 25) * 20, 40, 20 }, font);
        cell->setBackgroundColor(GraphicsColor { 0.9, 0.9, 1, 1 });
        root.addSubview(cell);
        cells.push_back(cell);
    }
    return cells;
}

void BM_RenderTree1000Redrawn(benchmark::State& state)
{
    UITestHarness harness(Profile(1000, 800));
    Ref<kelmo::Font> font = kelmo::Font::CreateWithUTF8("DejaVu Sans", 11);
    std::vector<Ref<Cell>> cells = Fill(harness.window(), 1000, font);
    for (auto _ : state) {
        // Marks every cell again on each pass; otherwise later renders could reuse the backings,
        // which is what the next benchmark measures.
        for (Ref<Cell>& cell : cells)
            cell->setNeedsDisplay();
        benchmark::DoNotOptimize(harness.render(1));
    }
}
BENCHMARK(BM_RenderTree1000Redrawn)->Unit(benchmark::kMillisecond);

void BM_RenderTree1000Kept(benchmark::State& state)
{
    UITestHarness harness(Profile(1000, 800));
    Ref<kelmo::Font> font = kelmo::Font::CreateWithUTF8("DejaVu Sans", 11);
    std::vector<Ref<Cell>> cells = Fill(harness.window(), 1000, font);
    // Fills the backings before the timing starts, so the loop sees only renders that can reuse
    // them.
    harness.render(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(harness.render(1));
}
BENCHMARK(BM_RenderTree1000Kept)->Unit(benchmark::kMillisecond);

void BM_RawCairo1000(benchmark::State& state)
{
    for (auto _ : state) {
        // The surface is made and released within the timed loop, so its allocation counts on this
        // side.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1000, 800);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        for (int i = 0; i < 1000; ++i) {
            const double x = (i % 25) * 40, y = (i / 25) * 20;
            cairo_set_source_rgb(cr, 0.9, 0.9, 1);
            cairo_rectangle(cr, x, y, 40, 20);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.8, 0.2, 0.2);
            cairo_arc(cr, x + 10, y + 10, 8, 0, 6.2831853);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            // Cairo places text by its baseline, hence 13 down from the cell's top.
            cairo_move_to(cr, x + 20, y + 13);
            cairo_show_text(cr, "ab");
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
}
BENCHMARK(BM_RawCairo1000)->Unit(benchmark::kMillisecond);

// A hundred rows of a hundred views under one root, so a hit goes through two levels: the point
// (437, 252) falls in row 25, column 43.
void BM_HitTest10000Views(benchmark::State& state)
{
    Ref<UIView> root = UIView::Create({ 0, 0, 1000, 1000 });
    for (int i = 0; i < 100; ++i) {
        Ref<UIView> row = UIView::viewWithFrame({ 0, i * 10.0, 1000, 10 }, root.get());
        for (int j = 0; j < 100; ++j)
            UIView::viewWithFrame({ j * 10.0, 0, 10, 10 }, row.get());
    }
    // A fixed seed, so each run tests the same sequence of points. The range stops short of 1000,
    // which keeps every point inside the root. Drawing the numbers is part of the time.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> at(0, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(root->hitTest({ at(random), at(random) }, nullptr));
}
BENCHMARK(BM_HitTest10000Views);

void BM_Deliver10000Touches(benchmark::State& state)
{
    UITestHarness harness(Profile(1000, 800));
    Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 1000, 800 }, &harness.window());
    for (auto _ : state) {
        // Each round is one complete touch, begun, moved and ended under the same identifier, so
        // the next round starts with none down. The step of 3 gives 3,334 rounds, 10,002 events,
        // reported as 10,000.
        for (int i = 0; i < 10000; i += 3) {
            harness.window().sendTouches({ { 1, { 10, 10 }, UITouchPhase::kBegan } });
            harness.window().sendTouches({ { 1, { 20, 10 }, UITouchPhase::kMoved } });
            harness.window().sendTouches({ { 1, { 20, 10 }, UITouchPhase::kEnded } });
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Deliver10000Touches)->Unit(benchmark::kMillisecond);

#ifdef KELMO_HAVE_X11
void BM_WindowRepaint1024x768(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    // Set before the window is made, so that the window is created under this screen size.
    UIScreen::setProfile(Profile(1024, 768));
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, 1024, 768 });
    Ref<kelmo::Font> font = kelmo::Font::CreateWithUTF8("DejaVu Sans", 11);
    std::vector<Ref<Cell>> cells = Fill(window, 1000, font);
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(window, nullptr, nullptr);
    if (!x11) {
        state.SkipWithError("no X display");
        return;
    }
    for (auto _ : state)
        x11->repaint();
}
BENCHMARK(BM_WindowRepaint1024x768)->Unit(benchmark::kMillisecond);

void BM_XPutImage1024x768(benchmark::State& state)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        state.SkipWithError("no X display");
        return;
    }
    const int screen = DefaultScreen(d);
    ::Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 1024, 768, 0, 0, 0);
    XMapWindow(d, w);
    std::vector<uint32_t> pixels(1024 * 768, 0xffe6e6ff);
    // Xlib keeps the pointer and does not copy the pixels, so the vector must live as long as the
    // image is used. The final 0 lets Xlib work out the bytes in a row from the width and the
    // 32-bit padding.
    XImage* image = XCreateImage(
        d, DefaultVisual(d, screen), 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), 1024, 768, 32, 0);
    GC gc = XCreateGC(d, w, 0, nullptr);
    for (auto _ : state) {
        XPutImage(d, w, gc, image, 0, 0, 0, 0, 1024, 768);
        // XPutImage may only queue the request; waiting for the server brings its work into the
        // time.
        XSync(d, False);
    }
    // XDestroyImage would also free the data, which belongs to the vector, so the pointer is
    // cleared first.
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(d, gc);
    XDestroyWindow(d, w);
    XCloseDisplay(d);
}
BENCHMARK(BM_XPutImage1024x768)->Unit(benchmark::kMillisecond);

// A slide as the external display shows one: a title, body lines and a few
// shapes on a white page, letterboxed in black.
void FillSlide(UIWindow& window, kelmo::Font& font)
{
    const GraphicsRect b = window.bounds();
    // A 16:9 page as wide as the window. At 1920 by 1080 it fills the window and no bars remain;
    // at 1024 by 768 it would be 576 high with 96 above and below.
    const double h = b.width * 9 / 16;
    Ref<UIView> page = UIView::Create({ 0, (b.height - h) / 2, b.width, h });
    page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window.addSubview(page);
    for (int i = 0; i < 40; ++i) {
        // Eight columns and five rows at fixed places, meant for a 1920-wide page: the last cell
        // ends at (1660, 840).
        Ref<Cell> cell = Cell::Create({ 80 + double(i % 8) * 200, 120 + double(i / 8) * 150, 180, 120 }, font);
        cell->setBackgroundColor(GraphicsColor { 0.85, 0.9, 1, 1 });
        page->addSubview(cell);
    }
}

// The main window is always opened, since the external display is created from it, but it is
// repainted only when withMain is set. A nonzero argument adds the external display and its slide.
// All setup comes before the loop.
void ExternalRepaint(benchmark::State& state, bool withMain)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    UIScreen::setProfile(Profile(1024, 768));
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, 1024, 768 });
    Ref<kelmo::Font> font = kelmo::Font::CreateWithUTF8("DejaVu Sans", 11);
    std::vector<Ref<Cell>> cells = Fill(window, 1000, font);
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(window, nullptr, nullptr);
    if (!x11) {
        state.SkipWithError("no X display");
        return;
    }
    std::unique_ptr<UIX11ExternalDisplay> external;
    RefPtr<UIWindow> slide;
    if (state.range(0)) {
        external = UIX11ExternalDisplay::Create(*x11, { UIExternalDisplayOption::Kind::kSize, 1920, 1080 }, nullptr);
        if (!external || !external->connectDisplay()) {
            state.SkipWithError("no external display");
            return;
        }
        // Sized from the external screen, so this must wait until the display is connected.
        slide = UIWindow::Create(external->screen()->bounds());
        slide->setScreen(*external->screen());
        FillSlide(*slide, font);
        slide->makeKeyAndVisible();
    }
    // Borrowed from the window, which still owns the connection, so it is not closed here.
    Display* d = static_cast<Display*>(x11->nativeDisplay());
    for (auto _ : state) {
        if (withMain)
            x11->repaint();
        if (external)
            external->repaint();
        // One wait after both repaints, so the time includes the server's handling of what was
        // sent on this connection.
        XSync(d, False);
    }
    // Taken down in reverse: the slide window was placed on the external display's screen, so it
    // goes before the display, and the list of screens is reset last for the benchmarks that
    // follow.
    slide = nullptr;
    external.reset();
    UIScreen::resetConnectedScreens();
}

// Arg 0: the main window alone; 1: the main window and the external one.
void BM_MainAndExternalRepaint(benchmark::State& state)
{
    ExternalRepaint(state, true);
}
// The difference between the two arguments is what the external display adds to a repaint of the
// main window.
BENCHMARK(BM_MainAndExternalRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExternalRepaintAlone1920x1080(benchmark::State& state)
{
    ExternalRepaint(state, false);
}
// Registered with 1 only: with 0 neither window would be repainted and the loop would time the
// XSync alone.
BENCHMARK(BM_ExternalRepaintAlone1920x1080)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_XPutImage1920x1080(benchmark::State& state)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        state.SkipWithError("no X display");
        return;
    }
    const int screen = DefaultScreen(d);
    ::Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 1920, 1080, 0, 0, 0);
    XMapWindow(d, w);
    std::vector<uint32_t> pixels(1920 * 1080, 0xffd9e6ff);
    XImage* image = XCreateImage(
        d, DefaultVisual(d, screen), 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()), 1920, 1080, 32, 0);
    GC gc = XCreateGC(d, w, 0, nullptr);
    for (auto _ : state) {
        // Sends 1920 * 1080 * 4 = 8,294,400 bytes a pass, about 2.6 times the 1024 by 768 case.
        XPutImage(d, w, gc, image, 0, 0, 0, 0, 1920, 1080);
        XSync(d, False);
    }
    // As in the smaller case, the vector keeps ownership of the pixels.
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(d, gc);
    XDestroyWindow(d, w);
    XCloseDisplay(d);
}
BENCHMARK(BM_XPutImage1920x1080)->Unit(benchmark::kMillisecond);
#endif

} // namespace
