// The insert-object chooser (run by hand; see bench/README.md): opening it
// (its view: the picture picker, the 24 table styles and the 48 shape
// examples) against making the pageable table and shape choosers alone
// (the floor); and a 6,000 x 4,000 JPEG stored on its side (EXIF
// orientation 6) decoded, turned upright (straightenImage) and scaled to
// 500 points wide (ShrinkImage), against PIL's open, exif_transpose and
// resize of the same file (the peer, timed by
// bench/insert_picture_pil_peer.py in the same run and reported as the
// counter pil_ms). KELMO_BENCH_DIR names the folder (default /tmp).

#include "App/Classes/UI/Choosers/NewNoteObjectViewController.h"
#include "App/Classes/iPhone/PictureFilters.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace kelmo;

namespace {

std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

std::string PeerScript()
{
    return std::string(KELMO_BENCH_SOURCE_DIR) + "/insert_picture_pil_peer.py";
}

struct Picture {
    std::string path = Folder() + "/kelmo-insert-bench-6000x4000.jpg";
    std::vector<uint8_t> bytes;
    double pilMilliseconds = 0;
    Picture()
    {
        const std::string make = "/usr/bin/python3 " + PeerScript() + " make " + path;
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "insert bench: python3-pil is needed\n");
            std::exit(1);
        }
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::string time = "/usr/bin/python3 " + PeerScript() + " time " + path;
        if (FILE* pipe = ::popen(time.c_str(), "r")) {
            if (std::fscanf(pipe, "%lf", &pilMilliseconds) != 1)
                pilMilliseconds = 0;
            ::pclose(pipe);
        }
    }
};

Picture& TheJPEG()
{
    static Picture picture;
    return picture;
}

void BM_OpenChooser(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    for (auto _ : state) {
        Ref<NewNoteObjectViewController> chooser = NewNoteObjectViewController::init();
        chooser->setShowTableTab(true);
        benchmark::DoNotOptimize(chooser->view());
    }
}
BENCHMARK(BM_OpenChooser)->Unit(benchmark::kMillisecond);

void BM_ShapeAndTableChoosersAlone(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    for (auto _ : state) {
        Ref<PageableTableChooserView> tables = PageableTableChooserView::init({ 0, 0, 320, 416 });
        Ref<PageableShapeChooserView> shapes = PageableShapeChooserView::init({ 0, 0, 320, 416 });
        benchmark::DoNotOptimize(tables.get());
        benchmark::DoNotOptimize(shapes.get());
    }
}
BENCHMARK(BM_ShapeAndTableChoosersAlone)->Unit(benchmark::kMillisecond);

void BM_DecodeStraightenShrink(benchmark::State& state)
{
    Picture& picture = TheJPEG();
    for (auto _ : state) {
        ImageDecoder::Result decoded = ImageDecoder::DecodeJPEG(picture.bytes);
        RefPtr<GraphicsImage> stored
            = GraphicsImage::CreateFromRGBA(decoded.width, decoded.height, std::move(decoded.rgba));
        RefPtr<GraphicsImage> upright = straightenImage(*stored, UIImage::Orientation::kRight);
        RefPtr<GraphicsImage> shrunk = ShrinkImage(*upright, 500);
        benchmark::DoNotOptimize(shrunk.get());
    }
    state.counters["pil_ms"] = picture.pilMilliseconds;
}
BENCHMARK(BM_DecodeStraightenShrink)->Unit(benchmark::kMillisecond);

// The three steps apart: where the time goes.
void BM_Step(benchmark::State& state)
{
    Picture& picture = TheJPEG();
    ImageDecoder::Result decoded = ImageDecoder::DecodeJPEG(picture.bytes);
    RefPtr<GraphicsImage> stored
        = GraphicsImage::CreateFromRGBA(decoded.width, decoded.height, std::move(decoded.rgba));
    RefPtr<GraphicsImage> upright = straightenImage(*stored, UIImage::Orientation::kRight);
    for (auto _ : state) {
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(ImageDecoder::DecodeJPEG(picture.bytes).width);
        else if (state.range(0) == 1)
            benchmark::DoNotOptimize(straightenImage(*stored, UIImage::Orientation::kRight).get());
        else
            benchmark::DoNotOptimize(ShrinkImage(*upright, 500).get());
    }
    state.SetLabel(state.range(0) == 0 ? "decode" : state.range(0) == 1 ? "straighten" : "shrink");
}
BENCHMARK(BM_Step)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
