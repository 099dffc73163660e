// A slide's picture background: its first drawing (decoded and kept by the
// slide background cache) against a redraw from the cache, a 1,920 x 1,080
// JPEG drawn into a slide 1,024 points wide; PIL's decode and resize of the
// same bytes to that size is the floor (bench/slide_background_pil_peer.py,
// timed in the same run, the pil_ms counter). The memory cases print the
// pixel bytes the cache holds, unbounded, for 300 distinct pictures at three
// view widths and for one slide after 20 settled zoom steps.

#include "App/Classes/SlideBackgroundCache.h"
#include "App/Classes/UI/Canvas/PictureCache.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

constexpr int kWidth = 1024, kHeight = 576;

std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

std::string PeerScript()
{
    return std::string(KELMO_BENCH_SOURCE_DIR) + "/slide_background_pil_peer.py";
}

struct Background {
    std::string path = Folder() + "/kelmo-slide-background-1920x1080.jpg";
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    Slide* slide = nullptr;
    double pilMilliseconds = 0;
    Background()
    {
        const std::string make = "/usr/bin/python3 " + PeerScript() + " make " + path;
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "slide background bench: python3-pil and python3-numpy are needed\n");
            std::exit(1);
        }
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        picture->SetData(Data::Create(std::move(bytes)).get());
        picture->m_type = ImageAttributes1::kImageJPEG;
        picture->m_uiOriginalWidth = 1920;
        picture->m_uiOriginalHeight = 1080;
        slide = deck->NewSlide();
        const std::string time = "/usr/bin/python3 " + PeerScript() + " time " + path + " "
            + std::to_string(kWidth) + " " + std::to_string(kHeight);
        if (FILE* pipe = ::popen(time.c_str(), "r")) {
            if (std::fscanf(pipe, "%lf", &pilMilliseconds) != 1)
                pilMilliseconds = 0;
            ::pclose(pipe);
        }
    }
};

Background& TheBackground()
{
    static Background background;
    return background;
}

void Draw(const UIImage& image, GraphicsContext& context)
{
    context.DrawImage({ 0, 0, double(kWidth), double(kHeight) }, image.GetCGImage());
}

void BM_FirstDrawing(benchmark::State& state)
{
    Background& b = TheBackground();
    SlideBackgroundCache cache;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(kWidth, kHeight);
    for (auto _ : state) {
        cache.releaseImageResources();
        PictureCache::Shared().Clear();
        RefPtr<UIImage> image = cache.imageCachedOnSlide(b.slide, b.picture.get(), kWidth / 10.0);
        Draw(*image, *context);
    }
    state.counters["pil_ms"] = b.pilMilliseconds;
}
BENCHMARK(BM_FirstDrawing)->Unit(benchmark::kMillisecond);

void BM_CachedRedraw(benchmark::State& state)
{
    Background& b = TheBackground();
    SlideBackgroundCache cache;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(kWidth, kHeight);
    cache.imageCachedOnSlide(b.slide, b.picture.get(), kWidth / 10.0);
    for (auto _ : state) {
        RefPtr<UIImage> image = cache.imageCachedOnSlide(b.slide, b.picture.get(), kWidth / 10.0);
        Draw(*image, *context);
    }
    state.counters["pil_ms"] = b.pilMilliseconds;
}
BENCHMARK(BM_CachedRedraw)->Unit(benchmark::kMillisecond);

// 300 distinct 640 x 360 PNG pictures (a slide's photo each) at the view
// widths of a thumbnail, the presenter's next slide and the main slide.
void BM_MemoryOf300PicturesAtThreeWidths(benchmark::State& state)
{
    Background& b = TheBackground();
    std::vector<Ref<ImageAttributes1>> pictures;
    for (int i = 0; i < 300; ++i) {
        // Each picture its own colour: red and green count the 300.
        std::vector<uint8_t> rgba(size_t(640) * 360 * 4, 255);
        for (size_t at = 0; at < rgba.size(); at += 4) {
            rgba[at] = uint8_t(i % 256);
            rgba[at + 1] = uint8_t(i / 256);
        }
        Ref<ImageAttributes1> p = ImageAttributes1::Create();
        p->SetData(Data::Create(ImageDecoder::EncodePNG(640, 360, rgba)).get());
        p->m_type = ImageAttributes1::kImagePNG;
        p->m_uiOriginalWidth = 640;
        p->m_uiOriginalHeight = 360;
        pictures.push_back(p);
    }
    for (auto _ : state) {
        SlideBackgroundCache cache;
        cache.setByteBound(~size_t(0));
        PictureCache::Shared().Clear();
        PictureCache::Shared().SetBudget(~size_t(0));
        for (const Ref<ImageAttributes1>& p : pictures)
            for (double width : { 100.0, 400.0, 1024.0 })
                cache.imageCachedOnSlide(b.slide, p.get(), width / 10);
        state.counters["entries"] = double(cache.count());
        state.counters["MB_held"] = double(cache.bytesHeld()) / (1 << 20);
        cache.releaseImageResources();
        PictureCache::Shared().Clear();
        PictureCache::Shared().SetBudget(size_t(64) << 20);
    }
}
BENCHMARK(BM_MemoryOf300PicturesAtThreeWidths)->Unit(benchmark::kMillisecond)->Iterations(1);

// One slide at 20 settled zoom steps (1,024 points wide times 1.1^k), its
// background the JPEG, plain and with a washed-out adjust style (a new
// image at every scale).
void BM_MemoryOf20ZoomSteps(benchmark::State& state)
{
    Background& b = TheBackground();
    Slide* washed = b.deck->NewSlide();
    KelmoAdjustPictureStyle* light = washed->CreateAdjustPictureStyle();
    light->SetLuminance_(true);
    light->SetBrightness_(0.3);
    for (auto _ : state) {
        for (Slide* slide : { b.slide, washed }) {
            SlideBackgroundCache cache;
            cache.setByteBound(~size_t(0));
            double width = kWidth;
            for (int k = 0; k < 20; ++k, width *= 1.1)
                cache.imageCachedOnSlide(slide, b.picture.get(), width / 10);
            state.counters[slide == b.slide ? "MB_plain" : "MB_adjusted"] = double(cache.bytesHeld()) / (1 << 20);
        }
    }
}
BENCHMARK(BM_MemoryOf20ZoomSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
