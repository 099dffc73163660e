// Plain-text editing in the model, in fixed metrics: one keystroke (typed
// and taken out again: writeCharacter, the paragraph's re-break and the
// container's layout, then backspace) in the middle of documents of 1,000
// and 10,000 paragraphs and of one 5,000-word paragraph; select-all copy of
// 10,000 paragraphs into a list and its bytes, with the count of its caret
// steps; and pasting a list of 1,000 paragraphs into a document (the paste
// undone by building the document again outside the timing).
// plaintext_edit_peer.py runs the same scripts on a Python list of strings.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;
using namespace kelmo::wp;

namespace {

// Words of 1 to 11 letters from a fixed generator: the same text each run.
std::u16string Words(size_t count, uint32_t seed)
{
    std::u16string text;
    uint32_t state = seed;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (size_t w = 0; w < count; ++w) {
        if (w)
            text += u' ';
        const uint32_t length = 1 + (next() >> 8) % 11;
        for (uint32_t i = 0; i < length; ++i)
            text.push_back(static_cast<char16_t>(u'a' + (next() >> 10) % 26));
    }
    return text;
}

struct Fixture {
    Fixture(size_t paragraphs, size_t words) : view(1.0)
    {
        document->registerView(&view);
        for (size_t p = 0; p < paragraphs; ++p) {
            Paragraph& made = document->makeParagraph();
            DynamicCast<TextBlock>(made.objectAtIndex(0))->setText(Words(words, uint32_t(p + 1)));
        }
        document->setWidth(320);
        document->recalculateLines();
    }
    ~Fixture() { document->unregisterView(&view); }
    Paragraph& paragraph(size_t k) { return *DynamicCast<Paragraph>(document->objectAtIndex(int64_t(k))); }

    FixedMetricView view;
    Ref<Document> document = Document::Create();
};

void BM_Keystroke(benchmark::State& state)
{
    const size_t paragraphs = size_t(state.range(0));
    const size_t words = size_t(state.range(1));
    Fixture fixture(paragraphs, words);
    Paragraph& middle = fixture.paragraph(paragraphs / 2);
    const uint32_t at = middle.getCharacterCount() / 2;
    for (auto _ : state) {
        InsertionPoint ip;
        middle.updateInsertionPoint(ip, at);
        fixture.document->writeCharacter(u"x", ip);
        fixture.document->deleteCharacterBeforeInsertionPoint(ip);
        middle.recalculateLines();
        fixture.document->layoutDocumentObjects();
    }
    state.counters["paragraphs"] = double(paragraphs);
}
BENCHMARK(BM_Keystroke)->Args({ 1000, 12 })->Args({ 10000, 12 })->Args({ 1, 5000 })->Unit(benchmark::kMicrosecond);

void BM_CopyAllAndCount(benchmark::State& state)
{
    Fixture fixture(10000, 12);
    SelectionRange all;
    fixture.document->moveInsertionPointToStart(all.ipstart);
    fixture.document->moveInsertionPointToEnd(all.ipend);
    uint32_t steps = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<Ref<DocumentObject>> list;
        fixture.document->copySelection(all, list);
        bytes = fixture.document->dataFromDocumentObjects(list)->Length();
        steps = fixture.document->charactersInSelectionRange(all);
        benchmark::DoNotOptimize(steps);
    }
    state.counters["steps"] = steps;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_CopyAllAndCount)->Unit(benchmark::kMillisecond);

void BM_Paste1000(benchmark::State& state)
{
    Fixture source(1000, 12);
    std::vector<Ref<DocumentObject>> list;
    SelectionRange all;
    source.document->moveInsertionPointToStart(all.ipstart);
    source.document->moveInsertionPointToEnd(all.ipend);
    source.document->copySelection(all, list);
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<Fixture>(100, 12);
        InsertionPoint ip;
        target->paragraph(50).updateInsertionPoint(ip, 3);
        state.ResumeTiming();
        target->document->pasteArray(list, ip);
        target->document->layoutDocumentObjects();
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Paste1000)->Unit(benchmark::kMillisecond);

} // namespace
