// The web view and the movie player against their floors and peers, in one
// run (bench/README.md):
// - a 1 MB page of 2,000 paragraphs laid out and drawn at 768 points,
//   against one PangoLayout a paragraph (the floor);
// - 36 PDF pages drawn at 600 points, against pdftoppm -scale-to-x 600;
// - 100 PDF pages scrolled through in the web view, against drawing the
//   same screens' content alone;
// - a 1024 x 768 movie's frames decoded and shown by the player, against
//   gst-launch-1.0 decoding them into fakesink;
// - a quarter of that page (100 sheets) printed on Letter through the web view's print
//   formatter and a print page renderer, against laying it out once at
//   the printable width and drawing the same slices alone.

#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/UI/Media/MPMoviePlayerController.h"
#include "Platform/UI/Print/UIPrintPageRenderer.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/Web/UIWebView.h"
#include "Platform/UI/Web/WebContent.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kelmo;
namespace fs = std::filesystem;

// Grows by 58 bytes at a time until it reaches 500: "Paragraph 0:" is 12 bytes and nine repeats
// bring it to 534. The number at the front makes each paragraph's text different.
std::string Paragraph(int i)
{
    std::string text = "Paragraph " + std::to_string(i) + ":";
    while (text.size() < 500)
        text += " words of ordinary running text that wrap over a few lines";
    return text;
}

// Each paragraph adds about 540 bytes with its tags, so the default of 2000 gives a little over 1
// MB and the 500 used for printing about a quarter of that.
std::string BigPage(int paragraphs = 2000)
{
    std::string html = "<html><body>";
    for (int i = 0; i < paragraphs; ++i)
        html += "<p>" + Paragraph(i) + "</p>";
    return html + "</body></html>";
}

void HTMLLayoutAndDraw(benchmark::State& state)
{
    const std::string html = BigPage();
    for (auto _ : state) {
        // Created inside the loop, so reading the HTML is part of the time along with layout and
        // drawing. The span points into html, which outlives every iteration.
        WebContentResult result
            = WebContentFactory::Create({ reinterpret_cast<const uint8_t*>(html.data()), html.size() }, "text/html",
                "utf-8", "/", WebResourceLoader());
        GraphicsSize size = result.content->layout(768, true);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(768, 1024);
        result.content->draw(*image, { 0, 0, 768, 1024 });
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(html.size()));
}
BENCHMARK(HTMLLayoutAndDraw)->Unit(benchmark::kMillisecond);

// The floor: each paragraph laid out once by Pango at the width, and the
// first screen's drawn.
void PangoParagraphFloor(benchmark::State& state)
{
    std::vector<std::string> paragraphs;
    for (int i = 0; i < 2000; ++i)
        paragraphs.push_back(Paragraph(i));
    PangoContext* context = PangoSetup::ThreadContext();
    PangoFontDescription* font = pango_font_description_from_string("Liberation Serif 16px");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 768, 1024);
    for (auto _ : state) {
        // Starts 8 points down and keeps 8 free at each side, which leaves a text width of 752.
        // Paragraphs are set 16 points apart.
        double y = 8;
        cairo_t* cr = cairo_create(surface);
        for (const std::string& text : paragraphs) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_font_description(layout, font);
            // Pango takes widths in its own units, PANGO_SCALE to the pixel.
            pango_layout_set_width(layout, (768 - 16) * PANGO_SCALE);
            pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
            int width = 0, height = 0;
            // Pango lays text out when something asks for the result, so this call is what does
            // the work for paragraphs below the screen. Without it they would cost almost nothing.
            pango_layout_get_pixel_size(layout, &width, &height);
            // Paragraphs that start below the 1024-pixel image are measured but not drawn.
            if (y < 1024) {
                cairo_move_to(cr, 8, y);
                pango_cairo_show_layout(cr, layout);
            }
            y += height + 16;
            g_object_unref(layout);
        }
        cairo_destroy(cr);
        benchmark::DoNotOptimize(y);
    }
    cairo_surface_destroy(surface);
    pango_font_description_free(font);
}
BENCHMARK(PangoParagraphFloor)->Unit(benchmark::kMillisecond);

// A Letter sheet of 612 x 792 points less a margin of 36 on each side: 540 wide and 720 high. The
// renderer and the floor both use it, so they cut the content into slices of the same size.
constexpr GraphicsRect kPrintable { 36, 36, 540, 720 };

void HTMLPrintPages(benchmark::State& state)
{
    const std::string html = BigPage(500);
    int64_t pages = 0, layouts = 0;
    for (auto _ : state) {
        // A new harness and web view in each iteration, so no layout carries over from the one
        // before. Loading the page is therefore part of the time.
        UITestHarness harness;
        Ref<UIWebView> web = UIWebView::Create({ 0, 0, 768, 1024 });
        harness.window().addSubview(*web);
        web->loadHTMLString(html, "");
        // Turns the run loop so that the load can finish before the formatter is taken from the
        // view.
        for (int i = 0; i < 4; ++i)
            harness.advance(0);
        Ref<UIPrintPageRenderer> renderer = UIPrintPageRenderer::Create();
        // Paper and formatter are both set before the page count is asked for, since the count
        // follows from the printable size and the content.
        renderer->setPaperRect({ 0, 0, 612, 792 }, kPrintable);
        Ref<UIViewPrintFormatter> formatter = web->viewPrintFormatter();
        renderer->addPrintFormatter(*formatter, 0);
        const int64_t count = renderer->numberOfPages();
        RefPtr<GraphicsContext> sheet = GraphicsContext::CreateImage(612, 792);
        // One image serves for the whole job, and the pages are drawn over one another; what
        // counts is the drawing, not the picture. The context is set back to null while the image
        // is still alive.
        renderer->beginJobContext(sheet.get());
        for (int64_t page = 0; page < count; ++page)
            renderer->drawPageAtIndex(page, kPrintable);
        renderer->beginJobContext(nullptr);
        pages += count;
        layouts += int64_t(web->content()->layoutCount());
    }
    // Plain counters are reported as given, so the sums are divided by the iterations here. The
    // layouts figure shows how often the content was laid out for one print job.
    state.counters["pages"] = double(pages) / double(state.iterations());
    state.counters["layouts"] = double(layouts) / double(state.iterations());
}
BENCHMARK(HTMLPrintPages)->Unit(benchmark::kMillisecond);

// The floor: the page read and laid out at the screen's width and at the
// printable width once each, and every page-high slice drawn alone.
void HTMLPrintFloor(benchmark::State& state)
{
    const std::string html = BigPage(500);
    for (auto _ : state) {
        WebContentResult result
            = WebContentFactory::Create({ reinterpret_cast<const uint8_t*>(html.data()), html.size() }, "text/html",
                "utf-8", "/", WebResourceLoader());
        result.content->layout(768, false);
        // The second layout replaces the first, so the height and the slices drawn below belong to
        // the printable width of 540.
        const double height = result.content->layout(kPrintable.width, true).height;
        RefPtr<GraphicsContext> sheet = GraphicsContext::CreateImage(612, 792);
        // A last slice that is partly filled still gets its sheet: a height of 1500 gives tops at
        // 0, 720 and 1440, three in all.
        for (double top = 0; top < height; top += kPrintable.height) {
            sheet->SaveState();
            // Moves the slice's top to the margin: for top 720 the shift is 36 - 720 = -684, so
            // content at 720 lands at 36. The saved state is restored after each slice, or the
            // shifts would add up.
            sheet->TranslateCTM(kPrintable.x, kPrintable.y - top);
            result.content->draw(*sheet, { 0, top, kPrintable.width, kPrintable.height });
            sheet->RestoreState();
        }
    }
}
BENCHMARK(HTMLPrintFloor)->Unit(benchmark::kMillisecond);

// Draws 40 filled rectangles a page in eight columns and five rows: i = 10 falls in column 2 of
// row 1, at x 170 and y 170. The green part follows the page number, so neighbouring pages differ.
std::vector<uint8_t> MakePDF(int pages)
{
    RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDFData();
    for (int p = 0; p < pages; ++p) {
        pdf->BeginPage();
        for (int i = 0; i < 40; ++i) {
            pdf->SetFillColor({ (i % 3) / 2.0, (p % 5) / 4.0, 0.5, 1 });
            pdf->FillRect({ 50.0 + (i % 8) * 60, 50.0 + (i / 8) * 120, 50, 100 });
        }
        pdf->EndPage();
    }
    // The document is closed before its bytes are taken, because a PDF's cross-reference table and
    // trailer are written at the end.
    pdf->ClosePDF();
    return pdf->GetPDFBytes();
}

void PDFPagesAt600(benchmark::State& state)
{
    std::vector<uint8_t> bytes = MakePDF(36);
    WebContentResult result = WebContentFactory::Create(bytes, "application/pdf", "utf-8", "/", WebResourceLoader());
    // Reading and layout happen once, ahead of the loop, so the time is for drawing alone.
    GraphicsSize size = result.content->layout(600, true);
    for (auto _ : state) {
        // Each page drawn whole, one at a time, as the view's tiles ask.
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(600, 777);
        for (int page = 0; page < 36; ++page) {
            // Treats the content as 36 pages with gaps of 8 between them. Adding one more gap
            // makes 36 equal steps, so the division gives one page's height plus its gap, and page
            // 0 starts at 0.
            double top = page * (size.height + 8) / 36;
            image->SaveState();
            image->TranslateCTM(0, -top);
            result.content->draw(*image, { 0, top, 600, 776 });
            image->RestoreState();
        }
    }
    // A rate turned over: elapsed seconds divided by pages drawn, so 36 pages in 0.18 s give
    // 0.005.
    state.counters["ms_per_page"]
        = benchmark::Counter(36.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PDFPagesAt600)->Unit(benchmark::kMillisecond);

void PdftoppmPagesAt600(benchmark::State& state)
{
    // Looks for the tool first, so a machine without it reports a skip and not a failure.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) {
        state.SkipWithError("pdftoppm absent");
        return;
    }
    // The process number in the name keeps two runs at once from sharing a folder.
    fs::path dir = fs::temp_directory_path() / ("kelmo-webbench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<uint8_t> bytes = MakePDF(36);
    FILE* f = std::fopen((dir / "in.pdf").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // The -1 for the height lets pdftoppm keep the page's proportions at 600 pixels wide.
    const std::string command = "pdftoppm -r 72 -scale-to-x 600 -scale-to-y -1 '" + (dir / "in.pdf").string() + "' '"
        + (dir / "out").string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("pdftoppm failed");
    }
    state.counters["ms_per_page"]
        = benchmark::Counter(36.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}
// The work is done in a child process, whose time this process's CPU clock does not count, so wall
// time is used.
BENCHMARK(PdftoppmPagesAt600)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 pages scrolled a screen at a time in the web view (tiles made and
// kept), against the same screens' content drawn alone.
void PDFScroll100Pages(benchmark::State& state)
{
    std::vector<uint8_t> bytes = MakePDF(100);
    for (auto _ : state) {
        // The view is new in each iteration, so the scroll starts without tiles from the last one.
        // Loading the PDF falls inside the time.
        UITestHarness harness;
        Ref<UIWebView> web = UIWebView::Create({ 0, 0, 320, 480 });
        web->setScalesPageToFit(true);
        harness.window().addSubview(*web);
        web->loadData(Data::Create(std::span<const uint8_t>(bytes)), "application/pdf", "utf-8", "/");
        for (int i = 0; i < 4; ++i)
            harness.advance(0);
        const double height = web->scrollView().contentSize().height;
        // Stops at the last whole screen: a height of 1000 gives offsets 0 and 480, and the
        // remaining 40 points are not shown. PDFScreensAlone steps the same way.
        for (double y = 0; y + 480 <= height; y += 480) {
            web->scrollView().setContentOffset({ 0, y });
            benchmark::DoNotOptimize(harness.render(1));
        }
    }
}
BENCHMARK(PDFScroll100Pages)->Unit(benchmark::kMillisecond);

void PDFScreensAlone(benchmark::State& state)
{
    std::vector<uint8_t> bytes = MakePDF(100);
    WebContentResult result = WebContentFactory::Create(bytes, "application/pdf", "utf-8", "/", WebResourceLoader());
    // Laid out at 320, the web view's width, and outside the timed loop.
    const double height = result.content->layout(320, true).height;
    for (auto _ : state) {
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(320, 480);
        for (double y = 0; y + 480 <= height; y += 480) {
            image->SaveState();
            image->TranslateCTM(0, -y);
            result.content->draw(*image, { 0, y, 320, 480 });
            image->RestoreState();
        }
    }
}
BENCHMARK(PDFScreensAlone)->Unit(benchmark::kMillisecond);

// Makes the clip on the first call and keeps its path for the process, so both movie benchmarks
// decode the same file. It holds 150 frames at 30 a second, five seconds. An empty path means the
// pipeline failed, and callers skip on it.
fs::path MovieClip()
{
    static fs::path clip = [] {
        fs::path path = fs::temp_directory_path() / ("kelmo-webbench-" + std::to_string(::getpid()) + ".webm");
        std::string command = "gst-launch-1.0 -q videotestsrc num-buffers=150 pattern=smpte horizontal-speed=4 ! "
                              "video/x-raw,width=1024,height=768,framerate=30/1 ! vp8enc deadline=1 ! webmmux ! "
                              "filesink location='"
            + path.string() + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? path : fs::path();
    }();
    return clip;
}

void MovieFramesShown(benchmark::State& state)
{
    fs::path clip = MovieClip();
    if (clip.empty()) {
        state.SkipWithError("no clip (vp8enc)");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        UITestHarness harness;
        Ref<MPMoviePlayerController> player = MPMoviePlayerController::initWithContentURL(clip.string());
        harness.window().addSubview(player->view());
        player->play();
        // Below any real frame time, so a first frame at time 0 is counted as new.
        double last = -1;
        // 160 steps of a thirtieth of a second cover about 5.3 seconds, ten steps more than the
        // clip's 150 frames.
        for (int i = 0; i < 160; ++i) {
            harness.advance(1.0 / 30);
            // A frame counts when the time shown changes. Steps that leave the same frame up add
            // nothing, and a frame that is passed over is not counted.
            if (player->currentFrameTime() != last) {
                last = player->currentFrameTime();
                ++frames;
            }
        }
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(MovieFramesShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void GstLaunchFakesink(benchmark::State& state)
{
    fs::path clip = MovieClip();
    if (clip.empty()) {
        state.SkipWithError("no clip (vp8enc)");
        return;
    }
    // sync=false lets the sink take frames as fast as they are decoded instead of at the clip's
    // pace. The conversion to BGRA is part of the work measured.
    const std::string command = "gst-launch-1.0 -q filesrc location='" + clip.string()
        + "' ! decodebin ! videoconvert ! video/x-raw,format=BGRA ! fakesink sync=false >/dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("gst-launch-1.0 failed");
    }
    // 150 is the frame count MovieClip encodes; the two must change together.
    state.counters["frames_per_s"] = benchmark::Counter(150.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(GstLaunchFakesink)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
