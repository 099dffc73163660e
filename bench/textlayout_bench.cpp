// The text layout against plain Pango in the same run: paragraphs laid in
// rectangle frames 432 pt wide against one PangoLayout of the same text,
// font and width (the floor), then frames with 1, 5 and 20 holes; suggested
// sizes and caret queries per second; the memory a kept frame holds.
// Paragraphs come one a line from KELMO_TEXTLAYOUT_BENCH_PARAGRAPHS (the
// interop check writes build/test/textlayout/paragraphs.txt), else
// generated sentences; they repeat until they fill 300 pages of 648 pt.

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Framesetter.h"
#include "Platform/Text/PangoSetup.h"
#include "Platform/Text/TextAttributes.h"
#include "Platform/Text/TextIndexMap.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// The corpus is built once and shared by the benchmarks below: each paragraph goes alone into its
// own frame through a Framesetter, or its UTF-8 twin goes through one reused PangoLayout of the
// same width. One pass over the corpus stands for kPages pages, which is what turns passes into
// pages/s, so the corpus must fill kPages * kPageHeight = 194,400 pt. The last two benchmarks
// build their own text and take just the font from the corpus.
constexpr double kWidth = 432;
constexpr double kPageHeight = 648;
constexpr int kPages = 300;

// Entry i of paragraphs and entry i of utf8 hold the same text, the first for the framesetter and
// the second for Pango. Add to both together, or the two sides stop measuring the same work.
struct Corpus {
    std::vector<Ref<MutableAttributedString>> paragraphs;
    std::vector<std::string> utf8;
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 11);
};

// Built on the first call and kept until the process ends. The benchmarks call it before their
// timed loops, so the building is never part of a result.
const Corpus& Paragraphs()
{
    static Corpus* corpus = [] {
        auto* c = new Corpus();
        std::vector<std::string> lines;
        // A path that can't be opened yields no lines and ends in the generated sentences, just as
        // an unset variable does.
        if (const char* path = std::getenv("KELMO_TEXTLAYOUT_BENCH_PARAGRAPHS")) {
            std::ifstream in(path);
            for (std::string line; std::getline(in, line);)
                if (!line.empty())
                    lines.push_back(line);
        }
        if (lines.empty()) {
            for (int i = 0; i < 50; ++i) {
                std::string sentence;
                // Sentence i has 20 + 3i words, each followed by a number, so lengths run from 20
                // to 167 words. For i = 2, word 3 gives "layout 6 " and word 7 gives "paragraph 14
                // ".
                for (int w = 0; w < 20 + i * 3; ++w)
                    sentence += std::string(w % 7 ? "layout " : "paragraph ") + std::to_string(w * i) + " ";
                lines.push_back(sentence);
            }
        }
        // Enough paragraphs for the pages: measured once.
        double height = 0;
        Ref<GraphicsPath> tall = GraphicsPath::Create();
        // About 154 pages tall, so an ordinary paragraph is measured whole and not cut at a page's
        // end.
        tall->AddRect({ 0, 0, kWidth, 1e5 });
        // Lines are reused in order: with the 50 generated ones, i = 50 takes the first again. The
        // paragraph that reaches the target is still added, so the total can run slightly over.
        for (size_t i = 0; height < kPages * kPageHeight; ++i) {
            const std::string& line = lines[i % lines.size()];
            Ref<MutableAttributedString> text = MutableAttributedString::Create(Unicode::DecodeUTF8Lossy(line));
            text->SetAttribute(0, text->Length(), kFontAttributeName, c->font);
            height += Framesetter::Create(*text)->createFrame({}, *tall)->usedHeight();
            c->paragraphs.push_back(text);
            // Taken from the decoded string and not from the line read, so invalid bytes replaced
            // while decoding are the same for Pango and for the framesetter.
            c->utf8.push_back(TextIndexMap(text->Text()).utf8());
        }
        return c;
    }();
    return *corpus;
}

// Holes are 60 by 40, one every 60 pt downwards from the top edge, at x = 20, 170 and 320, so they
// neither overlap nor leave the 432 pt width. Hole 4 sits at x = 170, y = 99,720. Each paragraph
// starts at the top of its own frame, so a short one meets just the upper holes; twenty of them
// reach 1,180 pt down.
Ref<GraphicsPath> FrameWithHoles(int holes)
{
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->AddRect({ 0, 0, kWidth, 1e5 });
    // Squares down the frame, left, middle and right in turn.
    for (int i = 0; i < holes; ++i)
        path->AddRect({ (i % 3) * 150.0 + 20, 1e5 - 40 - i * 60.0, 60, 40 });
    return path;
}

void BM_RectangleFrames(benchmark::State& state)
{
    const Corpus& corpus = Paragraphs();
    Ref<GraphicsPath> path = FrameWithHoles(0);
    size_t lines = 0;
    for (auto _ : state) {
        for (const auto& text : corpus.paragraphs) {
            // The framesetter is made anew for each paragraph, so its setup counts in the time.
            Ref<TextFrame> frame = Framesetter::Create(*text)->createFrame({}, *path);
            lines += frame->lines().size();
        }
    }
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * state.iterations(), benchmark::Counter::kIsRate);
    // Lines per pass. Compare it with the Pango benchmark's counter: the speeds compare like with
    // like while the two counts are close.
    state.counters["lines"] = double(lines) / state.iterations();
}
BENCHMARK(BM_RectangleFrames)->Unit(benchmark::kMillisecond);

void BM_PlainPangoLayouts(benchmark::State& state)
{
    const Corpus& corpus = Paragraphs();
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    PangoFontDescription* description = PangoSetup::CreateDescription(*corpus.font);
    pango_layout_set_font_description(layout, description);
    // The layout has taken its own copy, so the description can go now.
    pango_font_description_free(description);
    // Pango measures in units of 1/1024 pt here: 432 becomes 442,368.
    pango_layout_set_width(layout, static_cast<int>(kWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    size_t lines = 0;
    for (auto _ : state) {
        for (const std::string& text : corpus.utf8) {
            pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
            // Setting the text only marks the layout as stale; asking for its lines is what makes
            // Pango shape and break them. The list belongs to the layout and must not be freed.
            for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next)
                ++lines;
        }
    }
    g_object_unref(layout);
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["lines"] = double(lines) / state.iterations();
}
BENCHMARK(BM_PlainPangoLayouts)->Unit(benchmark::kMillisecond);

void BM_FramesWithHoles(benchmark::State& state)
{
    const Corpus& corpus = Paragraphs();
    Ref<GraphicsPath> path = FrameWithHoles(static_cast<int>(state.range(0)));
    size_t lines = 0;
    for (auto _ : state) {
        // Passes a third argument that the rectangle benchmark leaves at its default, so the two
        // differ in more than the holes.
        for (const auto& text : corpus.paragraphs)
            lines += Framesetter::Create(*text)->createFrame({}, *path, true)->lines().size();
    }
    state.counters["pages/s"] = benchmark::Counter(double(kPages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["lines"] = double(lines) / state.iterations();
}
BENCHMARK(BM_FramesWithHoles)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_SuggestFrameSize(benchmark::State& state)
{
    const Corpus& corpus = Paragraphs();
    size_t done = 0;
    for (auto _ : state) {
        for (const auto& text : corpus.paragraphs) {
            benchmark::DoNotOptimize(Framesetter::Create(*text)->suggestFrameSize({}, { kWidth, 0 }));
            ++done;
        }
    }
    state.counters["sizes/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SuggestFrameSize)->Unit(benchmark::kMillisecond);

void BM_CaretQueries(benchmark::State& state)
{
    const Corpus& corpus = Paragraphs();
    std::vector<Ref<TextFrame>> frames;
    Ref<GraphicsPath> path = FrameWithHoles(0);
    // Frames are made before the timing starts, at most 200 of them, so the loop times queries
    // alone.
    for (size_t i = 0; i < std::min<size_t>(corpus.paragraphs.size(), 200); ++i)
        frames.push_back(Framesetter::Create(*corpus.paragraphs[i])->createFrame({}, *path));
    size_t queries = 0;
    for (auto _ : state) {
        for (const Ref<TextFrame>& frame : frames) {
            for (const Ref<TextLine>& line : frame->lines()) {
                for (uint32_t i = line->stringRange().location; i < line->stringRange().end(); ++i) {
                    // The offset found for an index is fed straight back as the position, so the
                    // reverse query lands on a real caret place. The pair counts as two queries.
                    double x = line->offsetForStringIndex(i);
                    benchmark::DoNotOptimize(line->stringIndexForPosition(x));
                    queries += 2;
                }
            }
        }
    }
    state.counters["queries/s"] = benchmark::Counter(double(queries), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CaretQueries)->Unit(benchmark::kMillisecond);

void BM_MemoryPerFrame(benchmark::State& state)
{
    const Corpus& corpus = Paragraphs();
    Ref<GraphicsPath> path = FrameWithHoles(0);
    double perFrame = 0, perLine = 0;
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        std::vector<Ref<TextFrame>> kept;
        size_t lines = 0;
        for (const auto& text : corpus.paragraphs) {
            kept.push_back(Framesetter::Create(*text)->createFrame({}, *path));
            lines += kept.back()->lines().size();
        }
        // Read while kept still holds the frames; after the closing brace they are gone. The
        // difference also takes in the vector's own storage and anything else the layout left
        // allocated.
        size_t after = mallinfo2().uordblks;
        perFrame = double(after - before) / kept.size();
        // The guard avoids a division by zero when no frame has a line. The frame count needs
        // none, as the corpus has at least one paragraph.
        perLine = double(after - before) / std::max<size_t>(lines, 1);
    }
    state.counters["bytes/frame"] = perFrame;
    state.counters["bytes/line"] = perLine;
}
BENCHMARK(BM_MemoryPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// Hostile sizes, for their times: a 10 MB paragraph's suggested size and a
// million combining marks.
void BM_HugeParagraphSuggestedSize(benchmark::State& state)
{
    std::u16string text;
    // Grows by whole 45-unit sentences, so the text may pass the asked size a little: 100,000
    // becomes 100,035.
    while (text.size() < static_cast<size_t>(state.range(0)))
        text += u"The quick brown fox jumps over the lazy dog. ";
    Ref<MutableAttributedString> string = MutableAttributedString::Create(text);
    string->SetAttribute(0, string->Length(), kFontAttributeName, Paragraphs().font);
    for (auto _ : state)
        benchmark::DoNotOptimize(Framesetter::Create(*string)->suggestFrameSize({}, { kWidth, 1e5 }));
    // Two bytes for each UTF-16 unit of the asked size.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_HugeParagraphSuggestedSize)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void BM_CombiningMarks(benchmark::State& state)
{
    // One base letter carries all the marks, so they form a single cluster that offers no place to
    // break before the space.
    std::u16string text = u"a" + std::u16string(static_cast<size_t>(state.range(0)), u'\u0301') + u" b";
    Ref<MutableAttributedString> string = MutableAttributedString::Create(text);
    string->SetAttribute(0, string->Length(), kFontAttributeName, Paragraphs().font);
    Ref<GraphicsPath> path = FrameWithHoles(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Framesetter::Create(*string)->createFrame({}, *path));
}
BENCHMARK(BM_CombiningMarks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
