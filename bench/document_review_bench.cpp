// Review on synthetic documents.
// - BM_AcceptAllChanges/N: N tracked insertions (one a paragraph, each of
//   its own change number), all accepted through Document1::AcceptAllChanges
//   with the undo manager recording: one step each, the list trimmed at its
//   limit of groups.
// - BM_ListChanges/N: the whole document's review objects listed once (a
//   walk of the whole tree).
// - BM_ReplaceOneByOne: 1,000 occurrences replaced one by one through
//   DocSearchResults::Replace in a document of about 1M glyphs (20,000
//   paragraphs, some 500 pages); each replacement searches the whole text
//   again.
// - BM_ReplaceAll: the same through DocSearchResults::ReplaceAll, each later
//   result moved by the measured length change, with no new search.
// - BM_AcceptAllOfFile: the DOCX that KELMO_REVIEW_BENCH_DOCX names (made
//   by review_accept_all_peer.py, which times LibreOffice's accept-all of
//   the same file through UNO), read once, then all its changes accepted
//   with the undo manager recording as the editor does; skipped without it.
// The named peer (LibreOffice's replaceAll through UNO) is not installed
// here: these are absolute figures.

#include "Engine/Document/Editing/DocSearchResults.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Review/ReviewObjectBase.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// paragraphs of about 50 glyphs; every step-th paragraph's middle run a
// tracked insertion of its own number (none for step 0), and the word
// "needle" in every needles-th paragraph.
Ref<Document1> ReviewDocument(uint32_t paragraphs, uint32_t step, uint32_t needles)
{
    Ref<Document1> document = Document1::CreateEmpty();
    DocumentContent& content = *document->GetDocumentContent();
    Section1* section = content.NewSection_(BaseChildObject1::kAppend);
    uint32_t author = document->GetOrAddAuthor(*String::Create(u"Ann"));
    for (uint32_t i = 0; i < paragraphs; ++i) {
        Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        paragraph->AddObject_(TextRun::Create(u"the quick brown fox "), BaseChildObject1::kAppend);
        Ref<TextRun> middle = TextRun::Create(needles && i % needles == 0 ? u"needle " : u"jumps ");
        if (step && i % step == 0) {
            Ref<Quv_TrackChangeInfo> info = Quv_TrackChangeInfo::Create();
            info->SetAuthorIndex(author);
            info->SetTrackChangeNumber(*document, i + 1);
            middle->m_pTrackInsertInfo = info;
        }
        paragraph->AddObject_(middle, BaseChildObject1::kAppend);
        paragraph->AddObject_(TextRun::Create(u"over the lazy dog."), BaseChildObject1::kAppend);
    }
    content.ClearCache();
    return document;
}

void BM_AcceptAllChanges(benchmark::State& state)
{
    auto changes = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = ReviewDocument(changes, 1, 0);
        state.ResumeTiming();
        document->AcceptAllChanges();
        benchmark::DoNotOptimize(document->AnyTrackChanges());
    }
    state.counters["changes_per_s"]
        = benchmark::Counter(static_cast<double>(changes) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AcceptAllChanges)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AcceptAllOfFile(benchmark::State& state)
{
    const char* path = std::getenv("KELMO_REVIEW_BENCH_DOCX");
    if (!path) {
        state.SkipWithError("KELMO_REVIEW_BENCH_DOCX names no file");
        return;
    }
    size_t changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DocumentService::OpenRequest request;
        request.name = path;
        DocumentOpenResult opened = DocumentService::OpenFile(path, request);
        Document1* document = opened.document ? opened.document->GetWordDocument() : nullptr;
        if (!document) {
            state.SkipWithError("the file does not open as a word-processing document");
            return;
        }
        std::vector<Ref<ReviewObjectBase>> list;
        document->GetReviewObjectsInRange(list, 0, document->GetGlyphLength());
        changes = list.size();
        document->StartUndoTethering();
        state.ResumeTiming();
        document->AcceptAllChanges();
        benchmark::DoNotOptimize(document->AnyTrackChanges());
    }
    state.counters["changes"] = static_cast<double>(changes);
}
BENCHMARK(BM_AcceptAllOfFile)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ListChanges(benchmark::State& state)
{
    auto changes = static_cast<uint32_t>(state.range(0));
    Ref<Document1> document = ReviewDocument(20000, 20000 / changes, 0);
    for (auto _ : state) {
        std::vector<Ref<ReviewObjectBase>> list;
        document->GetReviewObjectsInRange(list, 0, document->GetGlyphLength());
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_ListChanges)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReplaceOneByOne(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = ReviewDocument(20000, 0, 20);
        Ref<String> needle = String::Create(u"needle");
        Ref<String> pin = String::Create(u"pin");
        state.ResumeTiming();
        RefPtr<DocSearchResults> results = document->Search(needle.get());
        while (results && results->GetResultCount())
            results->Replace(results->GetResultAt(0), pin.get());
        benchmark::DoNotOptimize(document->GetGlyphLength());
    }
}
BENCHMARK(BM_ReplaceOneByOne)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = ReviewDocument(20000, 0, 20);
        Ref<String> needle = String::Create(u"needle");
        Ref<String> pin = String::Create(u"pin");
        state.ResumeTiming();
        RefPtr<DocSearchResults> results = document->Search(needle.get());
        if (results)
            results->ReplaceAll(pin.get());
        benchmark::DoNotOptimize(document->GetGlyphLength());
    }
}
BENCHMARK(BM_ReplaceAll)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
