// Draws the built-in preset geometries through the graphics layer and checks
// what lands on the pixels: exact boxes, known areas, mirror symmetry, and a
// PNG of every preset (under <build>/preset-png) for eyeballing.

#include "PresetPathPainter.h"

#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::rendering;

namespace {

using Helper = PresetShapeDefinitionsHelper;

constexpr GraphicsColor kWhite { 1, 1, 1, 1 };
constexpr GraphicsColor kBlack { 0, 0, 0, 1 };
constexpr GraphicsPixel kBlackPixel { 0, 0, 0, 255 };
constexpr double kPi = std::numbers::pi;

Ref<MutableArray> Adjust(std::initializer_list<std::pair<uint32_t, double>> values)
{
    Ref<MutableArray> list = MutableArray::Create();
    for (auto [id, value] : values)
        list->Add(RefPtr<Object>(KelmoAdjustor::Create(id, value)));
    return list;
}

std::string Name(uint32_t id)
{
    return PresetShapeDefinitionsHandler::FindPresetShapeDefinitionById(id)->GetName()->UTF8();
}

// The filled pixels of one preset drawn with hard edges, fill only, black on
// white, in a canvas with a margin around the shape's box.
struct Raster {
    RefPtr<GraphicsContext> context;
    std::vector<GraphicsPixel> pixels;
    int count = 0;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    bool Filled(int x, int y) const { return pixels[static_cast<size_t>(y) * context->GetWidth() + x] == kBlackPixel; }
};

Raster Rasterise(const std::string& name, int width, int height, const Array* adjustors = nullptr, int margin = 10,
    PaintParts parts = PaintParts::kFillOnly)
{
    Raster raster;
    raster.context = GraphicsContext::CreateImage(width + 2 * margin, height + 2 * margin);
    GraphicsContext& context = *raster.context;
    context.Clear(kWhite);
    context.SetAntialias(false);
    context.SetFillColor(kBlack);
    context.SetStrokeColor(kBlack);
    Ref<String> preset = String::CreateFromUTF8Lossy(name);
    RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(preset.get(), width, height, adjustors);
    EXPECT_TRUE(paths) << name;
    if (!paths)
        return raster;
    PaintPaths(context, *paths, { double(margin), double(margin), double(width), double(height) }, parts);
    raster.pixels = context.GetPixels();
    raster.minX = context.GetWidth();
    raster.minY = context.GetHeight();
    for (int y = 0; y < context.GetHeight(); ++y) {
        for (int x = 0; x < context.GetWidth(); ++x) {
            if (!raster.Filled(x, y))
                continue;
            ++raster.count;
            raster.minX = std::min(raster.minX, x);
            raster.minY = std::min(raster.minY, y);
            raster.maxX = std::max(raster.maxX, x);
            raster.maxY = std::max(raster.maxY, y);
        }
    }
    return raster;
}

// Whether some filled path can enclose an area: more than a move and one
// straight line ("line" fills its single segment, which covers nothing).
bool HasFilledArea(const Array& paths)
{
    for (uint32_t i = 0; i < paths.Count(); ++i) {
        const KelmoPath& path = *paths.At<KelmoPath>(i);
        if (!PathFills(path))
            continue;
        uint32_t drawing = 0;
        for (uint32_t j = 0; j < path.GetPathPointCount(); ++j) {
            const int type = path.GetPathPoint(j)->type;
            drawing += type == KelmoPathPoint::kArcTo || type == KelmoPathPoint::kCubicBezTo
                    || type == KelmoPathPoint::kQuadBezTo
                ? 2
                : type == KelmoPathPoint::kLineTo;
        }
        if (drawing >= 2)
            return true;
    }
    return false;
}

} // namespace

TEST(PresetRendering, RectFillsExactlyItsBox)
{
    const int sizes[][2] = { { 120, 80 }, { 33, 171 }, { 64, 64 } };
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        Raster raster = Rasterise("rect", size[0], size[1]);
        EXPECT_EQ(raster.count, size[0] * size[1]);
        EXPECT_EQ(raster.minX, 10);
        EXPECT_EQ(raster.minY, 10);
        EXPECT_EQ(raster.maxX, 10 + size[0] - 1);
        EXPECT_EQ(raster.maxY, 10 + size[1] - 1);
    }
}

TEST(PresetRendering, AreasMatchTheirGeometry)
{
    struct Case {
        const char* name;
        int width, height;
        std::vector<std::pair<uint32_t, double>> adjust;
        double area;
        double tolerance; // fraction of the area
    };
    const double a = 100, b = 50; // half sides of a 200 x 100 box
    const Case cases[] = {
        { "ellipse", 200, 100, {}, kPi * a * b, 0.01 },
        { "ellipse", 90, 150, {}, kPi * 45 * 75, 0.01 },
        { "triangle", 150, 100, {}, 150 * 100 / 2.0, 0.01 },
        { "diamond", 160, 100, {}, 160 * 100 / 2.0, 0.01 },
        { "rtTriangle", 100, 140, {}, 100 * 140 / 2.0, 0.01 },
        // Corners of radius ss x 16667 / 100000 cut away (4 - pi) r^2.
        { "roundRect", 200, 100, {}, 200 * 100 - (4 - kPi) * 16.667 * 16.667, 0.005 },
        { "roundRect", 200, 100, { { 0, 50000 } }, 200 * 100 - (4 - kPi) * 50 * 50, 0.005 },
        // The inner ring is drawn the other way round: it must stay a hole.
        { "donut", 200, 120, { { 0, 25000 } }, kPi / 4 * (200 * 120 - 140 * 60), 0.015 },
        { "frame", 180, 100, {}, 180 * 100 - (180 - 25) * (100 - 25), 0.01 },
        { "plus", 120, 120, {}, 120 * 120 - 4 * 30 * 30, 0.005 },
        // Pie and chord angles are seen from the centre: a 45 degree slice of
        // a 2:1 ellipse reaches parameter atan(2), not pi / 4.
        { "pie", 200, 100, { { 1, 0 }, { 2, 2700000 } }, a * b / 2 * std::atan(2.0), 0.02 },
        { "pie", 200, 100, {}, kPi * a * b * 3 / 4, 0.01 },
        { "chord", 200, 100, { { 1, 0 }, { 2, 10800000 } }, kPi * a * b / 2, 0.01 },
        { "chord", 200, 100, { { 1, 0 }, { 2, 8100000 } },
            // From 0 to 135 degrees: parameters 0 and pi - atan(2); the
            // segment's area is ab/2 (dt - sin dt).
            a * b / 2 * ((kPi - std::atan(2.0)) - std::sin(kPi - std::atan(2.0))), 0.02 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.width) + " x " + std::to_string(c.height));
        Ref<MutableArray> adjust = MutableArray::Create();
        for (auto [id, value] : c.adjust)
            adjust->Add(RefPtr<Object>(KelmoAdjustor::Create(id, value)));
        Raster raster = Rasterise(c.name, c.width, c.height, adjust.get());
        EXPECT_NEAR(raster.count, c.area, c.area * c.tolerance);
    }
}

TEST(PresetRendering, FiguresReachEveryEdgeOfTheirBox)
{
    // Presets whose outline touches all four sides at any aspect; paths with
    // their own size (cloud, the flowchart shapes) stretch to the box, arcs
    // included.
    const char* filling[] = { "rect", "ellipse", "roundRect", "diamond", "octagon", "cloud", "can",
        "flowChartTerminator", "flowChartMagneticDisk", "flowChartDelay", "flowChartAlternateProcess",
        "flowChartConnector", "foldedCorner" };
    const int sizes[][2] = { { 200, 80 }, { 120, 120 }, { 60, 170 } };
    for (const char* name : filling) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size[0]) + " x " + std::to_string(size[1]));
            Raster raster = Rasterise(name, size[0], size[1]);
            EXPECT_NEAR(raster.minX, 10, 1);
            EXPECT_NEAR(raster.minY, 10, 1);
            EXPECT_NEAR(raster.maxX, 10 + size[0] - 1, 1);
            EXPECT_NEAR(raster.maxY, 10 + size[1] - 1, 1);
        }
    }
}

TEST(PresetRendering, SymmetricPresetsDrawSymmetrically)
{
    // Mirror images about the vertical axis at their own adjust values; a
    // wrong arc direction or start in one quadrant breaks the mirror.
    const char* mirrored[] = { "ellipse", "diamond", "hexagon", "octagon", "star5", "star7", "star12", "star32",
        "triangle", "trapezoid", "plus", "donut", "heart", "upArrow", "downArrow", "upDownArrow", "leftRightArrow",
        "can", "flowChartMerge", "roundRect", "round2SameRect", "snip2SameRect", "flowChartTerminator", "wave",
        "ribbon2", "ellipseRibbon2", "cloud" };
    for (const char* name : mirrored) {
        SCOPED_TRACE(name);
        Raster raster = Rasterise(name, 160, 100);
        ASSERT_GT(raster.count, 0);
        const int width = raster.context->GetWidth();
        int differ = 0;
        for (int y = 0; y < raster.context->GetHeight(); ++y) {
            for (int x = 0; x < width / 2; ++x)
                differ += raster.Filled(x, y) != raster.Filled(width - 1 - x, y);
        }
        // Pixel centres on the edge itself may fall either way.
        const bool lopsided = std::string(name) == "wave" || std::string(name) == "cloud";
        if (lopsided)
            EXPECT_GT(differ, raster.count / 50);
        else
            EXPECT_LE(differ, raster.count / 200 + 4);
    }
}

TEST(PresetRendering, EveryPresetCoversPixelsNearItsBox)
{
    // Three aspects; every preset whose filled paths enclose an area fills
    // some pixels, every other draws an outline, and nothing strays far from
    // the box (callout tails and some arrows leave it by design, within the
    // margin).
    const int sizes[][2] = { { 160, 100 }, { 100, 100 }, { 70, 150 } };
    const uint32_t count = Helper::GetCountPresetShapes();
    for (uint32_t id = 0; id < count; ++id) {
        const std::string name = Name(id);
        for (const auto& size : sizes) {
            SCOPED_TRACE(name + " " + std::to_string(size[0]) + " x " + std::to_string(size[1]));
            Ref<String> preset = String::CreateFromUTF8Lossy(name);
            RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(preset.get(), size[0], size[1], nullptr);
            ASSERT_TRUE(paths);
            const bool fills = HasFilledArea(*paths);
            const int margin = 100;
            Raster raster = Rasterise(
                name, size[0], size[1], nullptr, margin, fills ? PaintParts::kFillOnly : PaintParts::kStrokeOnly);
            EXPECT_GT(raster.count, 0);
            if (fills) {
                EXPECT_LE(raster.count, (size[0] + margin) * (size[1] + margin));
            }
            EXPECT_GT(raster.minX, 0);
            EXPECT_GT(raster.minY, 0);
            EXPECT_LT(raster.maxX, raster.context->GetWidth() - 1);
            EXPECT_LT(raster.maxY, raster.context->GetHeight() - 1);
        }
    }
}

TEST(PresetRendering, HostileAdjustValuesDrawWithoutHarm)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    Ref<MutableArray> hostile[] = {
        Adjust({ { 0, 1e308 }, { 1, -1e308 }, { 2, 1e308 }, { 3, -1e308 }, { 4, 1e308 }, { 5, kNaN }, { 11, 1e308 },
            { 12, -1e308 } }),
        Adjust({ { 0, kNaN }, { 1, kNaN }, { 2, 4e9 }, { 3, -4e9 }, { 13, 5 }, { 4000000000u, 7 } }),
    };
    const uint32_t count = Helper::GetCountPresetShapes();
    for (uint32_t id = 0; id < count; ++id) {
        const std::string name = Name(id);
        for (const Ref<MutableArray>& adjust : hostile) {
            SCOPED_TRACE(name);
            Raster raster = Rasterise(name, 60, 40, adjust.get(), 10, PaintParts::kFillAndStroke);
            // The surface must still paint: a square drawn afterwards lands whole.
            GraphicsContext& context = *raster.context;
            context.Clear(kWhite);
            context.SetFillColor(kBlack);
            context.BeginPath();
            context.MoveTo(1, 1);
            context.LineTo(6, 1);
            context.LineTo(6, 6);
            context.LineTo(1, 6);
            context.FillPath();
            int filled = 0;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x)
                    filled += context.GetPixel(x, y) == kBlackPixel;
            }
            ASSERT_EQ(filled, 25);
        }
    }
}

TEST(PresetRendering, OutlinesWrittenAsPNGDecodeToWhatWasDrawn)
{
    const std::filesystem::path folder = std::filesystem::path(KELMO_BINARY_DIR) / "preset-png";
    std::filesystem::create_directories(folder);
    const uint32_t count = Helper::GetCountPresetShapes();
    for (uint32_t id = 0; id < count; ++id) {
        const std::string name = Name(id);
        SCOPED_TRACE(name);
        Ref<String> preset = String::CreateFromUTF8Lossy(name);
        RefPtr<MutableArray> paths = Helper::GetShapePathsForAdjustors(preset.get(), 160, 100, nullptr);
        ASSERT_TRUE(paths);
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(240, 180);
        ASSERT_TRUE(context);
        context->Clear(kWhite);
        context->SetFillColor({ 0.62, 0.77, 0.91, 1 });
        context->SetStrokeColor({ 0.12, 0.25, 0.45, 1 });
        context->SetLineWidth(1.5);
        PaintPaths(*context, *paths, { 40, 40, 160, 100 });
        const std::string file = (folder / (name + ".png")).string();
        ASSERT_TRUE(context->WritePNG(file));
        RefPtr<GraphicsContext> decoded = GraphicsContext::CreateFromPNGFile(file);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->GetWidth(), 240);
        ASSERT_EQ(decoded->GetHeight(), 180);
        const std::vector<GraphicsPixel> drawn = context->GetPixels();
        ASSERT_TRUE(decoded->GetPixels() == drawn);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const GraphicsPixel& p) {
            return p != GraphicsPixel { 255, 255, 255, 255 };
        }));
    }
}
