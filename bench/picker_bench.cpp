// The picture picker's thumbnails for 2,000 camera-sized JPEGs (4,000 x
// 3,000, run by hand; see bench/README.md): the picker scrolled screen by
// screen, each screen's thumbnails decoded as its run-loop passes do,
// against ImageMagick's `convert -thumbnail 150x150` of the same files (the
// peer, one process a file as a script would run it) and against
// libjpeg's reduced-scale decode alone (the floor). The files are links to
// one picture (the decode, not the disk, is measured). KELMO_BENCH_DIR
// names the folder (default /tmp); KELMO_PICKER_BENCH_PEER_FILES how many
// files the peer converts (default 40: it is slow).

#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/Pictures/ScaledJPEG.h"
#include "Platform/UI/Pictures/UIImagePickerController.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace kelmo;

namespace {

constexpr int kFiles = 2000;

std::string Folder()
{
    const char* folder = std::getenv("KELMO_BENCH_DIR");
    return folder && *folder ? folder : "/tmp";
}

struct Fixture {
    std::string root = Folder() + "/kelmo-picker-bench";
    std::string picture = Folder() + "/kelmo-picker-bench-camera.jpg";
    UITestHarness harness;
    std::unique_ptr<SecureContainer> container;
    std::vector<uint8_t> bytes;
    Fixture()
    {
        SetContainerLogSink([](const std::string&) {});
        std::filesystem::remove_all(root);
        const std::string command = "convert -size 4000x3000 -seed 7 plasma:red-blue -quality 90 " + picture;
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "picker bench: ImageMagick's convert is needed\n");
            std::exit(1);
        }
        ContainerError error;
        container = SecureContainer::Open(root, harness.runLoop(), &error);
        if (!container) {
            std::fprintf(stderr, "picker bench: %s\n", error.message.c_str());
            std::exit(1);
        }
        container->fileSystem().createFolder("/Pictures/Camera");
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = root + "/Pictures/Camera/IMG_" + std::to_string(10000 + i) + ".jpg";
            if (::link(picture.c_str(), name.c_str()) != 0) {
                std::fprintf(stderr, "picker bench: cannot link %s\n", name.c_str());
                std::exit(1);
            }
        }
        std::ifstream in(picture, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        UIImagePickerController::setContainer(&container->fileSystem());
    }
    ~Fixture()
    {
        UIImagePickerController::setContainer(nullptr);
        std::filesystem::remove_all(root);
        std::filesystem::remove(picture);
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// Every thumbnail of the album, screen by screen, through the picker.
void BM_PickerThumbnails(benchmark::State& state)
{
    Fixture& fixture = Shared();
    size_t decoded = 0, cachedMost = 0;
    for (auto _ : state) {
        Ref<UIViewController> root = UIViewController::Create();
        fixture.harness.window().setRootViewController(root.get());
        fixture.harness.window().makeKeyAndVisible();
        Ref<UIImagePickerController> picker = UIImagePickerController::Create();
        root->presentViewController(*picker, false);
        fixture.harness.advance(0.5);
        size_t album = 0;
        for (size_t i = 0; i < picker->albums().size(); ++i) {
            if (picker->albums()[i].name == "Camera")
                album = i;
        }
        picker->openAlbum(album, false);
        UIScrollView& grid = *picker->gridView();
        const double screen = grid.bounds().height;
        decoded = 0;
        for (double y = 0; y < grid.contentSize().height; y += screen) {
            grid.setContentOffset({ 0, y });
            while (size_t done = picker->decodeThumbnails())
                decoded += done;
            cachedMost = std::max(cachedMost, picker->cachedThumbnails());
        }
        root->dismissViewControllerAnimated(false);
        fixture.harness.advance(0.5);
    }
    state.counters["pictures"] = double(decoded);
    state.counters["ms_per_picture"]
        = benchmark::Counter(double(decoded) * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cache_MB"] = double(cachedMost) * UIImagePickerController::kThumbnailPixels
        * UIImagePickerController::kThumbnailPixels * 4 / (1 << 20);
}
BENCHMARK(BM_PickerThumbnails)->Unit(benchmark::kSecond)->Iterations(1);

// The floor: libjpeg's reduced-scale decode of the same bytes, nothing else.
void BM_LibjpegScaledDecode(benchmark::State& state)
{
    Fixture& fixture = Shared();
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            ImageDecoder::Result result
                = DecodeScaledJPEG(fixture.bytes, int(UIImagePickerController::kThumbnailPixels));
            benchmark::DoNotOptimize(result.rgba.data());
        }
    }
    state.counters["ms_per_picture"]
        = benchmark::Counter(double(kFiles) * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LibjpegScaledDecode)->Unit(benchmark::kSecond)->Iterations(1);

// The peer: ImageMagick's convert -thumbnail, one process a file.
void BM_ImageMagickThumbnail(benchmark::State& state)
{
    Fixture& fixture = Shared();
    const char* count = std::getenv("KELMO_PICKER_BENCH_PEER_FILES");
    const int files = count && std::atoi(count) > 0 ? std::min(std::atoi(count), kFiles) : 40;
    const std::string out = Folder() + "/kelmo-picker-bench-thumbnail.png";
    for (auto _ : state) {
        for (int i = 0; i < files; ++i) {
            const std::string command = "convert " + fixture.root + "/Pictures/Camera/IMG_" + std::to_string(10000 + i)
                + ".jpg -thumbnail 150x150 " + out;
            if (std::system(command.c_str()) != 0)
                state.SkipWithError("convert failed");
        }
    }
    std::filesystem::remove(out);
    state.counters["pictures"] = double(files);
    state.counters["ms_per_picture"]
        = benchmark::Counter(double(files) * 1e-3, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImageMagickThumbnail)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
