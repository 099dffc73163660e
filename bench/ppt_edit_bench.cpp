// Edits of a PPT deck's model, each mirrored into its records, then the
// save: typing into a 200-paragraph text box one character at a time
// (every insert rebuilds the box's text records), and slides inserted at
// the front of a 1,000-slide deck (each appended to the slide list, then
// moved). The peer is LibreOffice doing the same through UNO
// (bench/ppt_edit_uno_peer.py); see bench/README.md.

#include "Engine/PPTReaderWriter/PPTReaderWriter.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/NotesSlide.h"
#include "Engine/Presentation/PresentationTextEdits.h"
#include "Engine/Presentation/Slide.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace kelmo;

// A new deck whose first slide's notes body holds 200 paragraphs; the
// index of its 100th paragraph among the deck's.
RefPtr<PresentationDocument> DeckWithLongBox(uint32_t& paragraph)
{
    RefPtr<PresentationDocument> deck = PPTReaderWriter::NewPresentationForPPT();
    std::u16string text;
    for (int i = 0; i < 200; ++i)
        text += u"Paragraph of the box\n";
    text.pop_back();
    std::string reason;
    if (!deck || !PresentationTextEdits::SetNotesText(*deck, 0, text, &reason))
        return nullptr;
    std::vector<PresentationParagraphPlace> places = PresentationTextEdits::GetParagraphPlaces(*deck);
    for (size_t i = 0; i < places.size(); ++i) {
        if (DynamicCast<NotesSlide>(places[i].page) && places[i].index == 99) {
            paragraph = static_cast<uint32_t>(i);
            return deck;
        }
    }
    return nullptr;
}

void BM_TypeIntoLongBox(benchmark::State& state)
{
    const auto characters = static_cast<uint32_t>(state.range(0));
    double saveSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        uint32_t paragraph = 0;
        RefPtr<PresentationDocument> deck = DeckWithLongBox(paragraph);
        if (!deck) {
            state.SkipWithError("no deck");
            return;
        }
        state.ResumeTiming();
        std::string reason;
        for (uint32_t i = 0; i < characters; ++i) {
            if (!PresentationTextEdits::ReplaceParagraphText(*deck, paragraph, i, 0, u"x", &reason)) {
                state.SkipWithError(reason.c_str());
                return;
            }
        }
        auto start = std::chrono::steady_clock::now();
        RefPtr<Data> saved = PPTReaderWriter::PresentationToPPTData(*deck, reason);
        saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(saved);
        state.PauseTiming();
        deck = nullptr;
        state.ResumeTiming();
    }
    state.counters["s_per_insert"] = benchmark::Counter(
        static_cast<double>(characters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["save_ms"] = 1000 * saveSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TypeIntoLongBox)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SlidesAtTheFront(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    double saveSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<PresentationDocument> deck = PPTReaderWriter::NewPresentationForPPT();
        LayoutSlide* layout = deck ? deck->GetMasterSlides_()[0]->GetLayoutSlides()[1].get() : nullptr;
        for (uint32_t i = 1; layout && i < count; ++i)
            deck->CreateSlide(i, layout);
        state.ResumeTiming();
        for (uint32_t i = 0; layout && i < count; ++i)
            deck->CreateSlide(0, layout);
        auto start = std::chrono::steady_clock::now();
        std::string reason;
        RefPtr<Data> saved = deck ? PPTReaderWriter::PresentationToPPTData(*deck, reason) : nullptr;
        saveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!saved || deck->GetSlideCount() != 2 * count) {
            state.SkipWithError("the slides were not made or saved");
            return;
        }
        state.PauseTiming();
        deck = nullptr;
        state.ResumeTiming();
    }
    state.counters["s_per_slide"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["save_ms"] = 1000 * saveSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SlidesAtTheFront)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
