// The document editor's find and ruler, run by hand: the filtered search
// over a long document (the engine's search alone as the floor), Replace
// All of a common word one ReplaceContent a match, and the tab markers
// rebuilt for a paragraph of 200 stops (as on every selection change).
//   build/.../bench/document_find_bench

#include "App/Classes/DocumentEditor/DocumentRuler.h"
#include "App/Classes/DocumentEditor/DocumentSearchFilter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/DocumentService/DocumentService.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelmo {
namespace {

// About a page a paragraph of 40 lines' worth: paragraphs of the same
// sentence, "the" six times in each.
RefPtr<ServiceDocument> LongDocument(int paragraphs)
{
    RefPtr<ServiceDocument> made = DocumentService::NewDocument(OfficeFileKind::DOCX);
    Document1* document = made->GetWordDocument();
    std::u16string text;
    for (int i = 0; i < paragraphs; ++i) {
        text += u"The theme of the day is the weather, then the news and the rest of it";
        if (i + 1 < paragraphs)
            text += u'\r';
    }
    RefPtr<DocumentPosition> at = document->GetStartPosition();
    document->InsertText(*at, text);
    document->GetUndoManager()->StopTethering(nullptr);
    return made;
}

void EngineSearch(benchmark::State& state)
{
    RefPtr<ServiceDocument> made = LongDocument(int(state.range(0)));
    Document1& document = *made->GetWordDocument();
    Ref<String> term = String::Create(u"the");
    for (auto _ : state)
        benchmark::DoNotOptimize(document.Search(term.get()));
}

void FilteredSearch(benchmark::State& state)
{
    RefPtr<ServiceDocument> made = LongDocument(int(state.range(0)));
    Document1& document = *made->GetWordDocument();
    Ref<String> term = String::Create(u"the");
    const DocumentSearchFilter::Options options { true, DocumentSearchFilter::kWholeWord };
    for (auto _ : state) {
        RefPtr<DocSearchResults> results = document.Search(term.get());
        benchmark::DoNotOptimize(DocumentSearchFilter::ValidResults(document, *results, u"the", options));
    }
}

void ReplaceAll(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<ServiceDocument> made = LongDocument(int(state.range(0)));
        Document1& document = *made->GetWordDocument();
        Ref<String> term = String::Create(u"the");
        state.ResumeTiming();
        RefPtr<DocSearchResults> results = document.Search(term.get());
        const auto valid = DocumentSearchFilter::ValidResults(document, *results, u"the", {});
        int64_t shift = 0;
        for (const Ref<DocSearchResult>& match : valid) {
            uint32_t start = 0, end = 0;
            DocumentSearchFilter::MatchOffsets(document, *match, start, end);
            Ref<DocumentRange> range = DocumentRange::Create(
                document.GetDocumentContent(), int32_t(int64_t(start) + shift), int32_t(int64_t(end) + shift));
            document.ReplaceContent(*range->GetStart(), *range->GetEnd(), u"a");
            shift -= 2;
        }
        benchmark::DoNotOptimize(document.GetGlyphLength());
    }
}

void TabMarkersRebuilt(benchmark::State& state)
{
    RefPtr<ServiceDocument> made = DocumentService::NewDocument(OfficeFileKind::DOCX);
    RefPtr<ParagraphStyleBase> a = made->GetWordDocument()->CreateParagraphStyle();
    RefPtr<ParagraphStyleBase> b = made->GetWordDocument()->CreateParagraphStyle();
    for (int i = 0; i < 200; ++i) {
        a->GetTabInfoForWriting()->AddTabStop_(i * 0.04, 0, 0);
        b->GetTabInfoForWriting()->AddTabStop_(i * 0.04 + 0.01, 1, 0);
    }
    Ref<DocumentRuler> ruler = DocumentRuler::initWithFrame({ 0, 0, 1024, 40 }, 0);
    ruler->setPixelsPerLogicalUnit(120);
    ruler->SetCurrentParagraphRect({ 72, 0, 432, 20 });
    bool flip = false;
    for (auto _ : state) {
        ruler->SetParagraphStyle((flip = !flip) ? a.get() : b.get());
        benchmark::DoNotOptimize(ruler->tabs().size());
    }
}

// 5000 paragraphs of about a tenth of a page each: some 500 pages.
BENCHMARK(EngineSearch)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(FilteredSearch)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAll)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TabMarkersRebuilt)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelmo
