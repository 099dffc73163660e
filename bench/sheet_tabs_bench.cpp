// The sheet tab strip with 255 tabs (names of 8 to 31 characters) in a
// 768-point strip scrolled to its middle:
//   BM_StripFrameAtRest   one frame of the strip (the floor);
//   BM_StripFrameDragging a frame while a tab is dragged over a sliding
//                         neighbour;
//   BM_StripScrollFrame   a scroll of 40 points and the frame after it;
//   BM_StripMeasures      the name measures of one frame alone (the strip
//                         measures every name again on every query; the
//                         counter is the measures per frame).

#include "App/Classes/UI/Grid/ScrollingTabView.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelmo {
namespace {

struct ManyTabs {
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<ScrollingTabView> strip = ScrollingTabView::initWithFrame({ 0, 900, 768, 40 });
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(768, 40);
    ManyTabs()
    {
        harness.window().addSubview(*strip);
        for (int i = 0; i < 255; ++i) {
            std::u16string name = u"Sheet " + std::u16string(size_t(2 + i % 24), u'x');
            name += char16_t(u'0' + i % 10);
            strip->addTab(String::Create(name).get(), { 0.1 + (i % 9) / 10.0, 0.5, 0.7, 1 }, i % 7 == 0);
        }
        strip->setContentOffset({ double(strip->XFromTabIndex(127)), 0 });
        harness.advance(0);
    }
    void Frame()
    {
        image->Clear({ 0, 0, 0, 1 });
        GraphicsContext::PushCurrent(*image);
        image->SaveState();
        image->TranslateCTM(-strip->contentOffset().x, 0);
        strip->drawRect(strip->bounds());
        image->RestoreState();
        GraphicsContext::PopCurrent();
    }
};

ManyTabs& Shared()
{
    static ManyTabs tabs;
    return tabs;
}

void BM_StripFrameAtRest(benchmark::State& state)
{
    ManyTabs& tabs = Shared();
    const uint64_t before = tabs.strip->measures();
    int64_t frames = 0;
    for (auto _ : state) {
        tabs.Frame();
        ++frames;
    }
    state.counters["measures/frame"] = double(tabs.strip->measures() - before) / double(frames);
}
BENCHMARK(BM_StripFrameAtRest)->Unit(benchmark::kMillisecond);

void BM_StripFrameDragging(benchmark::State& state)
{
    ManyTabs& tabs = Shared();
    tabs.strip->setSelectedTabIndex(130);
    tabs.strip->startTabAnimation(130, 1);
    tabs.strip->progressAnimation();
    for (auto _ : state)
        tabs.Frame();
    tabs.strip->stopAnimationTimer();
}
BENCHMARK(BM_StripFrameDragging)->Unit(benchmark::kMillisecond);

void BM_StripScrollFrame(benchmark::State& state)
{
    ManyTabs& tabs = Shared();
    const double middle = tabs.strip->XFromTabIndex(127);
    int64_t turn = 0;
    for (auto _ : state) {
        tabs.strip->setContentOffset({ middle + double(turn++ % 2) * 40, 0 });
        tabs.Frame();
    }
}
BENCHMARK(BM_StripScrollFrame)->Unit(benchmark::kMillisecond);

void BM_StripMeasures(benchmark::State& state)
{
    ManyTabs& tabs = Shared();
    const uint64_t before = tabs.strip->measures();
    tabs.Frame();
    const uint64_t perFrame = tabs.strip->measures() - before;
    for (auto _ : state) {
        for (uint64_t i = 0; i < perFrame; ++i)
            benchmark::DoNotOptimize(StringDrawing::SizeOnOneLine(tabs.strip->font(), u"Sheet xxxxxxxxxxxx5"));
    }
    state.counters["measures/frame"] = double(perFrame);
}
BENCHMARK(BM_StripMeasures)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
