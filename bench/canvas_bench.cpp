// The app's canvas against the same drawing straight on Cairo and Pango,
// in one run: 10,000 path fills and strokes, 1,000 one-line texts; and the
// recording canvas's calls per second.

#include "App/Classes/UI/Canvas/QuviOSCanvas.h"
#include "Engine/OfficeDocument/Canvas/QuvRecordingCanvas.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

namespace {

using namespace kelmo;

// Times batches of drawing on a 512 by 512 surface, once through the app's canvas and once through
// the library calls directly. Box and Words give both sides of a pair the same geometry and
// strings, and surfaces, fonts and strings are made before the timed loop, so a pass measures
// drawing alone. The rate counters multiply a batch by the number of passes, which lets the pairs
// be compared by shapes/s and texts/s. The recording benchmark draws on no surface and makes a new
// canvas within its pass.
constexpr int kShapes = 10000;
constexpr int kTexts = 1000;
constexpr int kSide = 512;

// The rect of shape i: a spread of small boxes over the surface.
QuvRect Box(int i)
{
    // Origins stay in 0..471 and sizes reach at most 39 by 32, so a box ends by 510 and fits the
    // surface. For i = 20: x = 740 % 472 = 268, y = 1820 % 472 = 404, 30 wide and 28 high.
    return { double((i * 37) % (kSide - 40)), double((i * 91) % (kSide - 40)), 10.0 + i % 30, 8.0 + i % 25 };
}

std::vector<Ref<String>> Words()
{
    std::vector<Ref<String>> words;
    // The strings differ from one another within a pass, but later passes draw the same 1,000
    // again.
    for (int i = 0; i < kTexts; ++i)
        words.push_back(String::CreateFromUTF8Lossy("Quarter " + std::to_string(i) + " revenue"));
    return words;
}

void BM_CanvasFillsAndStrokes(benchmark::State& state)
{
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(kSide, kSide);
    Ref<QuviOSCanvas> canvas = QuviOSCanvas::canvasWithCGContext(context.get());
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            // Making the path is part of the measured cost; the Cairo side reuses the path inside
            // its context.
            Ref<QuvPath> path = canvas->makePath();
            path->addRect(Box(i), false);
            // The shifted index changes green and blue and leaves red and alpha alone: i = 1 gives
            // 0x3366CDFF, i = 256 gives 0x3367CCFF.
            canvas->setFillColorR(0x3366CCFF ^ uint32_t(i << 8));
            canvas->setStrokeColorR(0x000000FF);
            canvas->setLineWidth(1.5f);
            canvas->drawPath(path.get(), QuvCanvas::kFillStroke);
        }
    }
    // As a rate the total is divided by the elapsed time: 10 passes in 2 s show as 50,000
    // shapes/s.
    state.counters["shapes/s"] = benchmark::Counter(double(kShapes) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CanvasFillsAndStrokes)->Unit(benchmark::kMillisecond);

void BM_CairoFillsAndStrokes(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            const QuvRect r = Box(i);
            const uint32_t color = 0x3366CCFF ^ uint32_t(i << 8);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            // Unpacks the same RGBA word, red in the top byte, into Cairo's 0..1 range.
            cairo_set_source_rgba(cr, (color >> 24) / 255.0, ((color >> 16) & 0xFF) / 255.0,
                ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0);
            // A plain cairo_fill would clear the path and leave the stroke nothing to draw. The
            // cairo_stroke below clears it, so the next rectangle starts from an empty path.
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.counters["shapes/s"] = benchmark::Counter(double(kShapes) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CairoFillsAndStrokes)->Unit(benchmark::kMillisecond);

void BM_CanvasText(benchmark::State& state)
{
    const std::vector<Ref<String>> words = Words();
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(kSide, kSide);
    // CurrentCanvas takes no argument and works from the pushed context, so the push comes first;
    // PopCurrent balances it after the loop.
    GraphicsContext::PushCurrent(*context);
    Ref<QuviOSCanvas> canvas = CurrentCanvas();
    RefPtr<QuvFont> font = canvas->makeFont(String::Create(u"Liberation Sans").get(), 12, 0);
    canvas->setFillColorR(0x000000FF);
    for (auto _ : state) {
        // The origins repeat after 280 texts, since 7 and 40 share no factor, so later texts are
        // drawn over earlier ones. Text 45 goes to x = 180, y = 60.
        for (int i = 0; i < kTexts; ++i)
            canvas->drawTextAtPoint(words[i].get(), { double(i % 7) * 60, double(i % 40) * 12 }, font.get());
    }
    GraphicsContext::PopCurrent();
    state.counters["texts/s"] = benchmark::Counter(double(kTexts) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CanvasText)->Unit(benchmark::kMillisecond);

void BM_PangoText(benchmark::State& state)
{
    const std::vector<Ref<String>> words = Words();
    // Converted ahead of the loop, so that Pango's figure holds no UTF-16 to UTF-8 work.
    std::vector<std::string> utf8;
    for (const Ref<String>& word : words)
        utf8.push_back(word->UTF8());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    PangoFontDescription* description = pango_font_description_from_string("Liberation Sans 12px");
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // The layout keeps its own copy of the description, and one layout serves the whole run with
    // its text replaced for each draw.
    pango_layout_set_font_description(layout, description);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    for (auto _ : state) {
        for (int i = 0; i < kTexts; ++i) {
            cairo_move_to(cr, double(i % 7) * 60, double(i % 40) * 12);
            pango_layout_set_text(layout, utf8[i].data(), int(utf8[i].size()));
            pango_cairo_show_layout(cr, layout);
        }
    }
    g_object_unref(layout);
    pango_font_description_free(description);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.counters["texts/s"] = benchmark::Counter(double(kTexts) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PangoText)->Unit(benchmark::kMillisecond);

void BM_RecordingCalls(benchmark::State& state)
{
    int64_t calls = 0;
    for (auto _ : state) {
        Ref<QuvRecordingCanvas> canvas = QuvRecordingCanvas::Create();
        for (int i = 0; i < kShapes; ++i) {
            Ref<QuvPath> path = canvas->makePath();
            path->addRect(Box(i), false);
            canvas->setFillColorR(0x3366CCFF);
            canvas->drawPath(path.get(), QuvCanvas::kFillStroke);
        }
        // Four calls a shape: makePath, addRect, setFillColorR and drawPath, so 40,000 a pass.
        calls += 4 * kShapes;
        benchmark::DoNotOptimize(canvas->GetLog().size());
    }
    // The sum already covers the whole run, so it isn't multiplied by the iterations here.
    state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordingCalls)->Unit(benchmark::kMillisecond);

} // namespace
