// The slide view's zoom and inserted pictures, on slide 2 of the corpus's
// gen-pptx-lo-shapes.pptx made dense (500 more ellipses):
// - the redraw after a settled zoom at 2.0 (frames laid out at the new size,
//   the slide drawn into a picture of the view's size) against a 16 ms
//   frame, and against `kelmo convert --page 2` to PNG at that size (the
//   floor, timed once in the same run: counter convert_ms; needs KELMO);
// - a pinch's frame (the scroll view's zoom transform only) against 16 ms;
// - a 4,000 x 3,000 picture inserted (shrunk to 500 pixels, PNG encoded,
//   added to the slide) against PIL's resize and PNG encode of the same
//   bytes in the same run (counter pil_ms).

#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIImage.h"
#include "Platform/UI/UIScrollView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelmo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Measures three interactive slide operations on one shared dense slide, which is built on first
// use and then reused by each benchmark. A benchmark wraps that slide in a view of its own, runs
// the operation in the timed loop, then attaches comparison figures as counters. The slide is also
// saved to a temporary file, so that an external converter can draw the same content. When the
// deck can't be opened, each benchmark skips with an error. The insertion benchmark adds to the
// shared slide and is registered last.
std::string SharedDir()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    // An unset and an empty variable both fall back to a path relative to the working directory.
    return shared && *shared ? shared : "../shared";
}

std::string DeckPath()
{
    return SharedDir() + "/corpus/generated/gen-pptx-lo-shapes.pptx";
}

// The slide pointer is raw and relies on the document reference held beside it. A null slide marks
// a failed load, and the sizes are then 0.
struct DenseSlide {
    RefPtr<ServiceDocument> document;
    Slide* slide = nullptr;
    double width = 0;
    double height = 0;
    std::string saved;
};

// The static is initialised by the lambda on the first call, so later callers get the same
// document along with any change made to it.
DenseSlide& Dense()
{
    static DenseSlide dense = [] {
        DenseSlide d;
        DocumentService::OpenRequest request;
        d.document = DocumentService::OpenFile(DeckPath(), request).document;
        PresentationDocument* deck = d.document ? d.document->GetPresentation() : nullptr;
        // Index 1 is the second slide, the same one the converter is asked for as page 2. A deck
        // with fewer than two slides leaves the pointer null.
        d.slide = deck && deck->GetSlideCount() > 1 ? deck->FindSlideByIndex(1) : nullptr;
        // Returns before the sizes are read, so callers must test the slide before they divide by
        // its width.
        if (!d.slide)
            return d;
        d.width = deck->GetSlideWidth();
        d.height = deck->GetSlideHeight();
        for (int i = 0; i < 500; ++i) {
            // Lays out 25 columns by 20 rows using integer division: i = 30 lands in column 5, row
            // 1. Each ellipse is width/30 by height/25 in a cell of width/25 by height/20, so
            // neighbours don't overlap.
            const double x = (i % 25) * d.width / 25, y = (i / 25) * d.height / 20;
            d.slide->NewEllipse(x, y, x + d.width / 30, y + d.height / 25);
        }
        // Written after the ellipses are added, so the converter gets the same load as the view.
        DocumentSaveResult written = DocumentService::Write(*d.document, DocumentWriteFormat::Same);
        d.saved = (fs::temp_directory_path() / "kelmo-slide-zoom-dense.pptx").string();
        if (written.bytes) {
            std::ofstream out(d.saved, std::ios::binary);
            out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
        }
        return d;
    }();
    return dense;
}

// Seconds a shell command took, -1 when it failed.
double TimeCommand(const std::string& command)
{
    // The time covers starting the shell and the process as well as the command's own work.
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return status == 0 ? seconds : -1;
}

// View width that stands for zoom 1. The scale factor is this width divided by the slide's, and
// doubling it gives zoom 2.
constexpr double kFitWidth = 800;

void BM_RedrawAfterSettledZoomAt2(benchmark::State& state)
{
    DenseSlide& d = Dense();
    if (!d.slide) {
        state.SkipWithError("the corpus deck is missing");
        return;
    }
    RefPtr<SingleSlideView> view = SingleSlideView::initWithFrame({ 0, 0, kFitWidth, kFitWidth }, d.width);
    view->setPage(d.slide);
    // The height follows the slide's proportions: a slide of 10 by 7.5 gives 1600 by 1200.
    const double w = kFitWidth * 2, h = w * d.height / d.width;
    for (auto _ : state) {
        // Frame and scale are both set before the subviews are positioned and laid out, and the
        // picture is asked for last so that it shows the new size.
        view->setFrame({ 0, 0, w, h });
        view->setScaleFactor(w / d.width);
        view->updateSubViewsFromObjectPositions();
        view->layoutFramesIfNeeded();
        RefPtr<UIImage> picture = view->slideImage();
        benchmark::DoNotOptimize(picture);
        // Goes back to the fitted size outside the timing, so that each pass makes a real change
        // from 800 to 1600 wide.
        state.PauseTiming();
        view->setFrame({ 0, 0, kFitWidth, kFitWidth * d.height / d.width });
        view->setScaleFactor(kFitWidth / d.width);
        view->updateSubViewsFromObjectPositions();
        state.ResumeTiming();
    }
    // A fixed budget shown beside the result, not a measurement.
    state.counters["frame_ms"] = 16;
    // -2 means not tried yet and -1 means the command failed. Being static, the value survives
    // repeated calls of this function, so the converter runs at most once, even after a failure.
    static double convert = -2;
    const char* kelmo = std::getenv("KELMO");
    if (convert == -2 && kelmo && *kelmo && !d.saved.empty()) {
        // The same slide at the same size: 1,600 pixels wide.
        const double dpi = w / d.width;
        const std::string out = (fs::temp_directory_path() / "kelmo-slide-zoom-dense.png").string();
        // The resolution is rounded to the nearest whole number: a slide width of 10 gives 1600 /
        // 10 = 160.
        convert = TimeCommand(std::string(kelmo) + " convert " + d.saved + " " + out + " --page 2 --dpi "
            + std::to_string(int(dpi + 0.5)) + " >/dev/null 2>&1");
        fs::remove(out);
    }
    if (convert >= 0)
        state.counters["convert_ms"] = convert * 1000;
}
BENCHMARK(BM_RedrawAfterSettledZoomAt2)->Unit(benchmark::kMillisecond);

// The loop only sets the zoom scale and reads the transform back; it asks for no layout and no
// slide picture.
void BM_PinchFrame(benchmark::State& state)
{
    DenseSlide& d = Dense();
    if (!d.slide) {
        state.SkipWithError("the corpus deck is missing");
        return;
    }
    Ref<UIScrollView> scroll = UIScrollView::Create({ 0, 0, 1024, 768 });
    RefPtr<SingleSlideView> view = SingleSlideView::initWithFrame({ 0, 0, kFitWidth, kFitWidth }, d.width);
    view->setPage(d.slide);
    scroll->addSubview(*view);
    struct Zoomer final : UIScrollViewDelegate {
        UIView* target;
        UIView* viewForZoomingInScrollView(UIScrollView&) override { return target; }
    } zoomer;
    zoomer.target = view.get();
    scroll->setDelegate(&zoomer);
    scroll->setMaximumZoomScale(2);
    scroll->setMinimumZoomScale(0.5);
    double z = 1;
    for (auto _ : state) {
        // Climbs from 1 in steps of 0.01 to about 2, then drops back to 1, so each pass sets a
        // scale different from the last and stays within the limits above.
        z = z < 1.99 ? z + 0.01 : 1;
        scroll->setZoomScale(z, false);
        benchmark::DoNotOptimize(view->transform());
    }
    // The delegate is a local declared after the scroll view and so is destroyed before it;
    // clearing the pointer keeps the scroll view from holding a dead one.
    scroll->setDelegate(nullptr);
    state.counters["frame_ms"] = 16;
}
BENCHMARK(BM_PinchFrame)->Unit(benchmark::kMicrosecond);

void BM_InsertPicture4000x3000(benchmark::State& state)
{
    DenseSlide& d = Dense();
    if (!d.slide) {
        state.SkipWithError("the corpus deck is missing");
        return;
    }
    std::vector<uint8_t> rgba(size_t(4000) * 3000 * 4);
    // A repeatable scrambled pattern. The low four bits are forced on, which leaves 16 possible
    // values per byte: i = 0 gives 0x0F and i = 1 gives 0x9F.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t((i * 2654435761u) >> 24 | 0x0F);
    // Every fourth byte is alpha, set to opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0xFF;
    const std::string raw = (fs::temp_directory_path() / "kelmo-slide-zoom-4000x3000.rgba").string();
    {
        // The file must be written before the pixels are moved into the image below, and the inner
        // scope closes it so that the script reads it complete.
        std::ofstream out(raw, std::ios::binary);
        out.write(reinterpret_cast<const char*>(rgba.data()), std::streamsize(rgba.size()));
    }
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(4000, 3000, std::move(rgba));
    Ref<UIImage> picture = UIImage::Create(*image);
    RefPtr<SingleSlideView> view = SingleSlideView::initWithFrame({ 0, 0, kFitWidth, kFitWidth }, d.width);
    view->setPage(d.slide);
    for (auto _ : state) {
        // The longer side becomes 500, so 4000 by 3000 shrinks to 500 by 375, the size the script
        // resizes to.
        RefPtr<GraphicsImage> shrunk = ShrinkImage(picture->GetCGImage(), 500);
        RefPtr<BaseOfficeDocumentFrameView> frame = view->insertImage(*UIImage::Create(*shrunk));
        benchmark::DoNotOptimize(frame);
    }
    // PIL's resize (bilinear) and PNG encode of the same bytes, best of 3.
    const std::string script = "import io,sys,time\nfrom PIL import Image\nraw=open(sys.argv[1],'rb').read()\n"
                               "best=1e9\nfor _ in range(3):\n t=time.perf_counter()\n"
                               " im=Image.frombytes('RGBA',(4000,3000),raw).resize((500,375),Image.BILINEAR)\n"
                               " b=io.BytesIO(); im.save(b,'PNG')\n best=min(best,time.perf_counter()-t)\n"
                               "print(best*1000)\n";
    const std::string file = (fs::temp_directory_path() / "kelmo-slide-zoom-peer.py").string();
    {
        std::ofstream out(file);
        out << script;
    }
    if (std::FILE* pipe = popen(("/usr/bin/python3 " + file + " " + raw + " 2>/dev/null").c_str(), "r")) {
        double ms = -1;
        // The counter appears only if the script printed a positive number; a missing interpreter
        // or library just leaves it out.
        if (std::fscanf(pipe, "%lf", &ms) == 1 && ms > 0)
            state.counters["pil_ms"] = ms;
        pclose(pipe);
    }
    // Both files can go now, as pclose has waited for the script to end.
    fs::remove(file);
    fs::remove(raw);
}
// The fixed count bounds how many pictures pile up on the shared slide.
BENCHMARK(BM_InsertPicture4000x3000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace kelmo
