// The plain-text view's typing and undo: a keystroke (the key through the
// text input to a redrawn frame) in a 5,000-word paragraph and at the end
// of a long text, against the model's own insert and re-break of the same
// character (the floor); 100 undos of one-word groups against the 100
// edits; the memory held by 100 undo entries of 1 MB deletions. Run by
// hand:
//   build/bench/plaintext_typing_bench [--benchmark_filter=...]
// KELMO_BENCH_TEXT_MB sets the long text's size (10 by default).

#include "App/Classes/WordProcessor/Editor/DocumentView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace kelmo;

std::u16string WordParagraph()
{
    std::u16string text;
    for (int i = 0; i < 5000; ++i)
        text += u"word ";
    return text;
}

std::u16string LongText()
{
    const char* mb = std::getenv("KELMO_BENCH_TEXT_MB");
    const size_t size = size_t(mb ? std::max(1, std::atoi(mb)) : 10) * 1024 * 1024;
    std::ifstream in("/usr/share/common-licenses/GPL-3", std::ios::binary);
    std::string licence((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (licence.empty())
        licence = "A line of plain text that is long enough to wrap on a phone's screen at least once.\n";
    std::u16string out;
    while (out.size() < size)
        out.append(licence.begin(), licence.end());
    return out;
}

void Draw(DocumentView& view)
{
    const GraphicsRect f = view.frame();
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ f.width, f.height }, 1);
    const GraphicsPoint o = view.contentOffset();
    image->TranslateCTM(-o.x, -o.y);
    GraphicsContext::PushCurrent(*image);
    view.drawRect({ o.x, o.y, f.width, f.height });
    GraphicsContext::PopCurrent();
}

struct Opened {
    UITestHarness harness;
    Ref<wp::Document> document;
    Ref<DocumentView> view = DocumentView::initWithFrame({ 0, 0, 375, 579 });
    explicit Opened(std::u16string_view text) : document(wp::WPDocumentFromText(text, nullptr, nullptr))
    {
        view->setDocument(document.get());
    }
    ~Opened() { view->setDocument(nullptr); }
    // The caret in paragraph p at character c (c past the end: the end).
    void caretAt(int64_t p, uint32_t c)
    {
        auto* paragraph = DynamicCast<wp::Paragraph>(document->objectAtIndex(p));
        wp::InsertionPoint ip;
        paragraph->updateInsertionPoint(ip, std::min(c, paragraph->getCharacterCount()));
        document->updateInsertionPointPosition(ip);
        Ref<UITextRange> range = UITextInputSelectionRange::Create(ip, ip, view.get());
        view->setSelectedTextRange(range.get());
    }
};

void BM_KeystrokeInLongParagraph(benchmark::State& state)
{
    Opened opened(WordParagraph());
    opened.caretAt(0, 12500);
    for (auto _ : state) {
        opened.view->insertText(u"x");
        Draw(*opened.view);
    }
}
BENCHMARK(BM_KeystrokeInLongParagraph)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ModelInsertInLongParagraph(benchmark::State& state)
{
    Opened opened(WordParagraph());
    opened.caretAt(0, 12500);
    wp::InsertionPoint ip = opened.view->insertionPoint();
    for (auto _ : state)
        opened.document->writeCharacter(u"x", ip);
}
BENCHMARK(BM_ModelInsertInLongParagraph)->Unit(benchmark::kMicrosecond)->Iterations(200);

Opened& LongOpened()
{
    static Opened* opened = new Opened(LongText());
    return *opened;
}

void BM_KeystrokeAtEndOfLongText(benchmark::State& state)
{
    Opened& opened = LongOpened();
    opened.caretAt(int64_t(opened.document->objectCount()) - 1, 1u << 30);
    for (auto _ : state) {
        opened.view->insertText(u"x");
        Draw(*opened.view);
    }
}
BENCHMARK(BM_KeystrokeAtEndOfLongText)->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_ModelInsertAtEndOfLongText(benchmark::State& state)
{
    Opened& opened = LongOpened();
    opened.caretAt(int64_t(opened.document->objectCount()) - 1, 1u << 30);
    wp::InsertionPoint ip = opened.view->insertionPoint();
    for (auto _ : state)
        opened.document->writeCharacter(u"x", ip);
}
BENCHMARK(BM_ModelInsertAtEndOfLongText)->Unit(benchmark::kMicrosecond)->Iterations(100);

// 100 one-word groups typed, then undone: each run times one side.
void BM_HundredWordEdits(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Opened opened(u"start");
        opened.caretAt(0, 5);
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            opened.view->insertText(u"word ");
    }
}
BENCHMARK(BM_HundredWordEdits)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_HundredUndos(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Opened opened(u"start");
        opened.caretAt(0, 5);
        for (int i = 0; i < 100; ++i)
            for (char16_t unit : std::u16string_view(u"word "))
                opened.view->insertText(std::u16string(1, unit));
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            opened.view->performUndo();
    }
}
BENCHMARK(BM_HundredUndos)->Unit(benchmark::kMillisecond)->Iterations(20);

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// 101 deletions of a megabyte each (retyped between them): the history
// keeps 100, each its copy of what went.
void BM_UndoMemoryOfMegabyteDeletions(benchmark::State& state)
{
    const std::u16string megabyte(1u << 20, u'a');
    for (auto _ : state) {
        Opened opened(u"");
        const long before = ResidentKilobytes();
        for (int i = 0; i < 101; ++i) {
            opened.view->insertText(megabyte);
            opened.view->selectDocument();
            opened.view->deleteBackward();
        }
        state.counters["undo_entries"] = double(opened.view->undoManager2().undoCount());
        state.counters["rss_mb"] = double(ResidentKilobytes() - before) / 1024.0;
    }
}
BENCHMARK(BM_UndoMemoryOfMegabyteDeletions)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
