// The word-processing edit spine: one keystroke through the public
// InsertText (undo registration, mirror, length report, cache drop) in
// documents of 1,000 and 50,000 paragraphs, with a DOC backing that keeps
// what it is handed; and a 1,000-paragraph deletion with its undo capture,
// then its undo; keystrokes and breaks into a DOC file's records against
// the same file opened as DOCX. Run by hand (bench/README.md).

#include "Engine/DOC/DOCDocument.h"
#include "Engine/DOC/DocHelper.h"
#include "Engine/DOCReaderWriter/DOCReaderWriter.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kelmo;

Ref<Document1> MakeDocument(uint32_t paragraphs, bool backed)
{
    Ref<Document1> document = Document1::Create();
    auto& section = static_cast<Section1&>(*document->GetDocumentContent()->GetChildSlot(0));
    for (uint32_t i = 0; i < paragraphs; ++i)
        section.NewParagraph(BaseChildObject1::kAppend)
            ->NewTextRun(BaseChildObject1::kAppend)
            ->InsertText_(0, u"A paragraph of some forty characters.");
    if (backed)
        document->m_pDOCDocument = DOCDocument::Create();
    document->GetDocumentContent()->ClearCache();
    return document;
}

// 10,000 keystrokes at the middle paragraph: the time per keystroke.
void BM_KeystrokeInsertText(benchmark::State& state)
{
    uint32_t paragraphs = static_cast<uint32_t>(state.range(0));
    Ref<Document1> document = MakeDocument(paragraphs, state.range(1) != 0);
    uint32_t middle = document->GetGlyphLength() / 2;
    Ref<DocumentPosition> at = *document->GetOffsetPosition(middle);
    for (auto _ : state) {
        bool done = document->InsertText(*at, u"x");
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeystrokeInsertText)
    ->Args({ 1000, 0 })
    ->Args({ 50000, 0 })
    ->Args({ 1000, 1 })
    ->Args({ 50000, 1 })
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

// Deleting 1,000 whole paragraphs (their undo steps captured), and
// undoing the deletion.
void BM_DeleteThousandParagraphs(benchmark::State& state)
{
    bool undo = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = MakeDocument(2000, false);
        document->GetUndoManager()->SetMaxUndoCount(10);
        uint32_t start = 38 * 500;
        Ref<DocumentPosition> from = *document->GetOffsetPosition(start);
        Ref<DocumentPosition> to = *document->GetOffsetPosition(start + 38 * 1000);
        if (undo) {
            document->DeleteContent(*from, *to);
            state.ResumeTiming();
            document->GetUndoManager()->Undo(nullptr);
        } else {
            state.ResumeTiming();
            document->DeleteContent(*from, *to);
        }
        benchmark::DoNotOptimize(document->GetGlyphLength());
    }
}
BENCHMARK(BM_DeleteThousandParagraphs)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// A DOC file of that many paragraphs opened into the model, its records
// behind it: every keystroke and break mirrored into them.
Ref<Document1> OpenDOC(uint32_t paragraphs)
{
    std::vector<std::u16string> texts(paragraphs, u"A paragraph of some forty characters.");
    RefPtr<DOCDocument> made = DocHelper::NewDocument(texts, nullptr);
    RefPtr<Data> bytes = DocHelper::WriteDOCDocumentToDOCData(*made, nullptr, nullptr, nullptr);
    RefPtr<Document1> document = DOCReaderWriter::DocumentFromDOCData(bytes.get(), nullptr, nullptr);
    return document.releaseNonNull();
}

// 10,000 keystrokes (or with range 1, 1,000 paragraph breaks) at the middle
// paragraph of a DOC file, mirrored into its records.
void BM_DOCRecordsKeystroke(benchmark::State& state)
{
    Ref<Document1> document = OpenDOC(static_cast<uint32_t>(state.range(0)));
    const char16_t* text = state.range(1) ? u"\r" : u"x";
    uint32_t middle = document->GetGlyphLength() / 2;
    Ref<DocumentPosition> at = *document->GetOffsetPosition(middle);
    for (auto _ : state) {
        bool done = document->InsertText(*at, text);
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DOCRecordsKeystroke)
    ->Args({ 1000, 0 })
    ->Args({ 12000, 0 })
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DOCRecordsKeystroke)
    ->Args({ 1000, 1 })
    ->Args({ 12000, 1 })
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

// The same file saved as DOCX and opened again: the same keystrokes and
// breaks mirrored into its package, for the comparison.
Ref<Document1> OpenDOCX(uint32_t paragraphs)
{
    Ref<Document1> doc = OpenDOC(paragraphs);
    RefPtr<Data> bytes = DOCXReaderWriter::DocumentToFreshDOCXData(doc.get(), nullptr);
    RefPtr<Document1> document = DOCXReaderWriter::DocumentFromDOCXData(bytes.get(), nullptr, nullptr);
    return document.releaseNonNull();
}

void BM_DOCXPackageKeystroke(benchmark::State& state)
{
    Ref<Document1> document = OpenDOCX(static_cast<uint32_t>(state.range(0)));
    const char16_t* text = state.range(1) ? u"\r" : u"x";
    uint32_t middle = document->GetGlyphLength() / 2;
    Ref<DocumentPosition> at = *document->GetOffsetPosition(middle);
    for (auto _ : state) {
        bool done = document->InsertText(*at, text);
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DOCXPackageKeystroke)
    ->Args({ 1000, 0 })
    ->Args({ 12000, 0 })
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DOCXPackageKeystroke)
    ->Args({ 1000, 1 })
    ->Args({ 12000, 1 })
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
