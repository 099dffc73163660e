// The presentation model: walking what a slide shows, and slide-list
// operations as the deck grows.
//
// Walk: a slide under a layout under a master, 2,000 objects in all (500 on
// the master, 500 on the layout, 1,000 of its own), walked the way the slide
// view walks it (GetObjectCount, then GetObjectAtIndex for each index)
// against its floor, one ResolveGraphicsOnSlide walked once, in the same run.
//
// Slide list: create, clone, move (first to last) and delete on decks of
// 100, 1,000 and 4,000 slides; flat time per operation is the aim.

#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationHelper.h"
#include "Engine/Presentation/Slide.h"

#include <benchmark/benchmark.h>

namespace kelmo {
namespace {

struct WalkDeck {
    Ref<PresentationDocument> document = PresentationDocument::Create();
    Slide* slide = nullptr;

    WalkDeck()
    {
        MasterSlide* master = document->NewMasterSlide();
        LayoutSlide* layout = master->CreateLayoutSlide();
        for (int i = 0; i < 500; ++i) {
            master->NewEllipse(i * 0.01, 0, i * 0.01 + 1, 1);
            layout->NewRectangle(i * 0.01, 1, i * 0.01 + 1, 2);
        }
        slide = document->NewSlide();
        slide->SetParentSlide(layout);
        for (int i = 0; i < 1000; ++i)
            slide->NewLine(i * 0.01, 2, i * 0.01 + 1, 3);
    }
};

void BM_WalkByIndex(benchmark::State& state)
{
    WalkDeck deck;
    for (auto _ : state) {
        // A fresh page state each round: the first walk after an edit.
        deck.document->BumpPageEditStamp();
        uint32_t count = deck.slide->GetObjectCount();
        uint32_t visible = 0;
        for (uint32_t i = 0; i < count; ++i) {
            RefPtr<PresentationGraphicWrapper> wrapper = deck.slide->GetObjectAtIndex(i);
            visible += wrapper && wrapper->IsVisible() ? 1 : 0;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.counters["objects"] = static_cast<double>(deck.slide->GetObjectCount());
}
BENCHMARK(BM_WalkByIndex)->Unit(benchmark::kMillisecond);

void BM_WalkResolveOnceFloor(benchmark::State& state)
{
    WalkDeck deck;
    for (auto _ : state) {
        PresentationGraphicList list = PresentationHelper::ResolveGraphicsOnSlide(*deck.slide);
        uint32_t visible = 0;
        for (const Ref<PresentationGraphicWrapper>& wrapper : list)
            visible += wrapper->IsVisible() ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
}
BENCHMARK(BM_WalkResolveOnceFloor)->Unit(benchmark::kMillisecond);

struct ListDeck {
    Ref<PresentationDocument> document = PresentationDocument::Create();
    LayoutSlide* layout = nullptr;

    explicit ListDeck(int64_t slides)
    {
        layout = document->NewMasterSlide()->CreateLayoutSlide();
        for (int64_t i = 0; i < slides; ++i) {
            Slide* slide = document->NewSlide();
            slide->SetParentSlide(layout);
            slide->NewRectangle(0, 0, 1, 1);
        }
    }
};

// One create at the middle and one delete there: the deck keeps its size.
void BM_CreateAndDelete(benchmark::State& state)
{
    ListDeck deck(state.range(0));
    uint32_t middle = static_cast<uint32_t>(state.range(0) / 2);
    for (auto _ : state) {
        RefPtr<Slide> made = deck.document->CreateSlide(middle, deck.layout);
        deck.document->DeleteSlide(middle);
        benchmark::DoNotOptimize(made.get());
    }
}
BENCHMARK(BM_CreateAndDelete)->Arg(100)->Arg(1000)->Arg(4000);

void BM_CloneAndDelete(benchmark::State& state)
{
    ListDeck deck(state.range(0));
    uint32_t middle = static_cast<uint32_t>(state.range(0) / 2);
    for (auto _ : state) {
        RefPtr<Slide> made = deck.document->CloneSlide(deck.document->FindSlideByIndex(0), middle);
        deck.document->DeleteSlide(middle);
        benchmark::DoNotOptimize(made.get());
    }
}
BENCHMARK(BM_CloneAndDelete)->Arg(100)->Arg(1000)->Arg(4000);

void BM_MoveFirstToLast(benchmark::State& state)
{
    ListDeck deck(state.range(0));
    uint32_t count = static_cast<uint32_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(deck.document->MoveSlide(0, count));
}
BENCHMARK(BM_MoveFirstToLast)->Arg(100)->Arg(1000)->Arg(4000);

} // namespace
} // namespace kelmo
