// The word-processing tree's offsets: a synthetic document of 20,000
// paragraphs (about 1M glyphs, three runs each) in one section.
// - BM_RandomParagraphLookups: 100,000 GetParagraphAtOffset at random
//   offsets over a tree whose offsets are computed on the first ones.
// - BM_InsertThenLookup: 10,000 small insertions (two units into a random
//   run), each followed by one lookup at a random offset; every edit
//   clears what it invalidated, so each lookup recomputes that.
// The named peer (the same loop through LibreOffice Writer's UNO API) is
// not installed here: these are absolute figures.

#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

constexpr uint32_t kParagraphs = 20000;

struct SyntheticDocument {
    Ref<Document1> document = Document1::CreateEmpty();
    std::vector<TextRun*> runs;

    SyntheticDocument()
    {
        DocumentContent& content = *document->GetDocumentContent();
        Section1* section = content.NewSection_(BaseChildObject1::kAppend);
        std::mt19937 random(7);
        for (uint32_t i = 0; i < kParagraphs; ++i) {
            Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
            for (int r = 0; r < 3; ++r) {
                std::u16string text(10 + random() % 13, u'a' + r);
                Ref<TextRun> run = TextRun::Create(text);
                runs.push_back(run.get());
                paragraph->AddObject_(run.get(), BaseChildObject1::kAppend);
            }
        }
        content.ClearCache();
    }
    DocumentContent& Content() { return *document->GetDocumentContent(); }
};

void BM_RandomParagraphLookups(benchmark::State& state)
{
    SyntheticDocument synthetic;
    uint32_t glyphs = synthetic.Content().GetGlyphLength();
    std::mt19937 random(11);
    for (auto _ : state) {
        uint64_t found = 0;
        for (int i = 0; i < 100000; ++i)
            found += synthetic.Content().GetParagraphAtOffset(random() % glyphs) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.counters["glyphs"] = glyphs;
    state.counters["lookups_per_s"] = benchmark::Counter(100000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RandomParagraphLookups)->Unit(benchmark::kMillisecond);

void BM_InsertThenLookup(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto made = std::make_unique<SyntheticDocument>();
        SyntheticDocument& synthetic = *made;
        synthetic.Content().GetParagraphAtOffset(0);
        std::mt19937 random(13);
        state.ResumeTiming();
        uint64_t found = 0;
        for (int i = 0; i < 10000; ++i) {
            TextRun* run = synthetic.runs[random() % synthetic.runs.size()];
            run->InsertText_(1, u"xy");
            uint32_t glyphs = synthetic.Content().GetGlyphLength();
            found += synthetic.Content().GetParagraphAtOffset(random() % glyphs) != nullptr;
        }
        benchmark::DoNotOptimize(found);
        state.PauseTiming();
        made.reset();
        state.ResumeTiming();
    }
    state.counters["edits_per_s"] = benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InsertThenLookup)->Unit(benchmark::kMillisecond);

} // namespace
