// kelmo_preset_raster: compares preset geometries drawn by us with page
// images rendered by another program. Each line of the job file reads
//   PAGE.pgm NAME X Y WIDTH HEIGHT [ADJNAME=VALUE]...
// (box in the page's pixels; adjust values by name, e.g. adj1=25000). The
// page's dark pixels are taken as the other program's shape; ours is the
// preset's filled paths drawn in black in the same box. Both sides are
// smoothed images read with one threshold (a pixel counts when more than
// about a third of it is covered), so edges through pixel centres fall the
// same way on both. Prints
//   NAME PAGE IOU OURS THEIRS
// per line (pixel counts). With --diff-dir DIR, writes DIR/<page>.png for
// lines whose overlap is below --threshold: grey where both fill, red only
// theirs, blue only ours.

#include "PresetPathPainter.h"

#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Grey level below which a pixel counts as filled. Lightened faces of black
// (the "lighten" fill modes) stay below it.
constexpr uint8_t kDark = 160;

struct Gray {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// Binary PGM (P5) with a maximum of 255, as page rasterisers write it.
bool ReadPGM(const std::string& path, Gray& image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> image.width >> image.height >> maxValue) || magic != "P5" || maxValue != 255)
        return false;
    if (image.width <= 0 || image.height <= 0 || image.width > 20000 || image.height > 20000)
        return false;
    in.get();
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    return static_cast<size_t>(in.gcount()) == image.pixels.size();
}

double Number(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    std::string jobs, diffDir;
    double threshold = 0.97;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--diff-dir" && i + 1 < argc)
            diffDir = argv[++i];
        else if (arg == "--threshold" && i + 1 < argc)
            threshold = Number(argv[++i]);
        else
            jobs = arg;
    }
    std::ifstream in(jobs);
    if (jobs.empty() || !in) {
        std::fprintf(stderr, "usage: kelmo_preset_raster [--diff-dir DIR] [--threshold T] JOBFILE\n");
        return 2;
    }
    std::string line;
    int status = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string page, name, x, y, w, h, adjust;
        if (!(fields >> page >> name >> x >> y >> w >> h))
            continue;
        Ref<MutableArray> adjustors = MutableArray::Create();
        while (fields >> adjust) {
            const size_t equals = adjust.find('=');
            if (equals == std::string::npos)
                continue;
            Ref<String> adjustName = String::CreateFromUTF8Lossy(adjust.substr(0, equals));
            adjustors->Add(RefPtr<Object>(KelmoAdjustor::Create(
                PresetShapeDefinitionsHelper::GetAdjustorId(adjustName.get()), Number(adjust.substr(equals + 1)))));
        }
        Gray theirs;
        if (!ReadPGM(page, theirs)) {
            std::fprintf(stderr, "kelmo_preset_raster: cannot read %s\n", page.c_str());
            status = 1;
            continue;
        }
        const rendering::PresetBox box { Number(x), Number(y), Number(w), Number(h) };
        Ref<String> preset = String::CreateFromUTF8Lossy(name);
        RefPtr<MutableArray> paths = PresetShapeDefinitionsHelper::GetShapePathsForAdjustors(
            preset.get(), box.width, box.height, adjustors.get());
        RefPtr<GraphicsContext> ours = GraphicsContext::CreateImage(theirs.width, theirs.height);
        if (!paths || !ours) {
            std::fprintf(stderr, "kelmo_preset_raster: cannot draw %s\n", name.c_str());
            status = 1;
            continue;
        }
        ours->Clear({ 1, 1, 1, 1 });
        ours->SetFillColor({ 0, 0, 0, 1 });
        rendering::PaintPaths(*ours, *paths, box, rendering::PaintParts::kFillOnly);
        const std::vector<GraphicsPixel> drawn = ours->GetPixels();
        long both = 0, either = 0, ourCount = 0, theirCount = 0;
        for (int py = 0; py < theirs.height; ++py) {
            for (int px = 0; px < theirs.width; ++px) {
                const bool a = drawn[static_cast<size_t>(py) * theirs.width + px].red < kDark;
                const bool b = theirs.pixels[static_cast<size_t>(py) * theirs.width + px] < kDark;
                both += a && b;
                either += a || b;
                ourCount += a;
                theirCount += b;
            }
        }
        const double iou = either ? static_cast<double>(both) / either : 1.0;
        std::printf("%s %s %.4f %ld %ld\n", name.c_str(), std::filesystem::path(page).filename().c_str(), iou, ourCount,
            theirCount);
        if (!diffDir.empty() && iou < threshold) {
            RefPtr<GraphicsContext> diff = GraphicsContext::CreateImage(theirs.width, theirs.height);
            if (!diff)
                continue;
            diff->Clear({ 1, 1, 1, 1 });
            for (int py = 0; py < theirs.height; ++py) {
                for (int px = 0; px < theirs.width; ++px) {
                    const bool a = drawn[static_cast<size_t>(py) * theirs.width + px].red < kDark;
                    const bool b = theirs.pixels[static_cast<size_t>(py) * theirs.width + px] < kDark;
                    if (!a && !b)
                        continue;
                    diff->SetFillColor(a && b ? GraphicsColor { 0.6, 0.6, 0.6, 1 }
                            : a               ? GraphicsColor { 0, 0, 1, 1 }
                                              : GraphicsColor { 1, 0, 0, 1 });
                    diff->BeginPath();
                    diff->MoveTo(px, py);
                    diff->LineTo(px + 1, py);
                    diff->LineTo(px + 1, py + 1);
                    diff->LineTo(px, py + 1);
                    diff->FillPath();
                }
            }
            diff->WritePNG(
                (std::filesystem::path(diffDir) / (std::filesystem::path(page).stem().string() + "-" + name + ".png"))
                    .string());
        }
    }
    return status;
}
