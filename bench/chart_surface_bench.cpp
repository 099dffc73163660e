// A 50 x 50 surface's faces, run by hand (bench/README.md).
//
// BM_SurfaceBuild: the cells cut into their bands' faces (arg 1: as a
// wireframe); counter polygons. BM_SurfaceOrder: the painter's order of
// those faces seen through the default 3-D view, none culled. The values
// are those of the 50 x 50 surface bench/chart_render_bench.py draws
// whole against LibreOffice.

#include "Engine/UILogic/UIChartHelper.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace kelmo;

namespace {

constexpr int kSide = 50;

std::vector<std::vector<float>> Heights()
{
    std::vector<std::vector<float>> heights(kSide, std::vector<float>(kSide));
    for (int n = 0; n < kSide; ++n)
        for (int i = 0; i < kSide; ++i) {
            const double v = 50 + 40 * std::sin(i / 5.0) * std::cos(n / 7.0);
            heights[n][i] = UIChartHelper::SurfaceHeight(float(std::round(v * 100) / 100), 0, 100);
        }
    return heights;
}

void BM_SurfaceBuild(benchmark::State& state)
{
    const std::vector<std::vector<float>> heights = Heights();
    size_t count = 0;
    for (auto _ : state) {
        std::vector<UIChartHelper::Polygon3D> polygons;
        UIChartHelper::ConstructSurface(polygons, heights, state.range(0) != 0);
        count = polygons.size();
        benchmark::DoNotOptimize(polygons.data());
    }
    state.counters["polygons"] = double(count);
}
BENCHMARK(BM_SurfaceBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SurfaceOrder(benchmark::State& state)
{
    std::vector<UIChartHelper::Polygon3D> polygons;
    UIChartHelper::ConstructSurface(polygons, Heights(), false);
    const float degree = 3.14159265358979f / 180;
    UIChartHelper::Camera camera = UIChartHelper::GetModelView({ 0, 0, 0 }, 0, false, 20 * degree, 15 * degree);
    UIChartHelper::KeepEyeOutside(camera, { 0, 0, 0 }, { 1, 1, 1 });
    const std::vector<UIChartHelper::Polygon3D> none;
    for (auto _ : state) {
        auto order = UIChartHelper::DepthOrder({ &none, &polygons, &none }, camera.eye, false);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["polygons"] = double(polygons.size());
}
BENCHMARK(BM_SurfaceOrder)->Unit(benchmark::kMillisecond);

} // namespace
