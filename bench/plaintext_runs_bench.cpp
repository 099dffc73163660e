// Plain-text runs, lines, search and spelling, each against its floor or
// peer in the same run:
// - laying out about 1 MB of Debian's licence texts (their paragraphs,
//   repeated) at width 600, zoom 1.5, every paragraph justified, against
//   the same left-aligned and against Pango's justified layout
//   (pango_layout_set_justify) of the same paragraphs in the same face;
// - justifying one line of 100 characters against a target of 600 and of
//   2^31 - 1 (the distribution is linear in the characters, not the width);
// - widthBetweenStart(0, i) for every i of a 5,000-unit run (what caret
//   placement asks), with and without the measuring cache, against one
//   measurement of the whole run (the floor);
// - spell-checking about 1 MB of those texts (compare `hunspell -d en_US -l`
//   on the same file, timed by hand: bench/README.md);
// - finding a word through 100,000 paragraphs (compare Python's
//   re.finditer over the same paragraphs) and 1,000 find-next searches from
//   the caret in a long paragraph.

#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/ViewFont.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/PangoSetup.h"

#include <benchmark/benchmark.h>
#include <pango/pango.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::wp;

namespace {

// The licence texts' non-empty lines, repeated up to about 1 MB.
const std::vector<std::string>& RunsBenchParagraphs()
{
    static const std::vector<std::string> paragraphs = [] {
        std::vector<std::string> lines;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/share/common-licenses", error)) {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                if (!line.empty())
                    lines.push_back(line);
            }
        }
        std::vector<std::string> out;
        size_t bytes = 0;
        for (size_t k = 0; !lines.empty() && bytes < (1u << 20); ++k) {
            out.push_back(lines[k % lines.size()]);
            bytes += out.back().size() + 1;
        }
        return out;
    }();
    return paragraphs;
}

std::u16string Widened(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

Ref<Document> RunsBenchDocument(const std::vector<std::string>& paragraphs, int32_t alignment)
{
    Ref<Document> document = Document::Create();
    for (const std::string& text : paragraphs) {
        Ref<Paragraph> paragraph = Paragraph::initWithText(Widened(text));
        paragraph->alignment = alignment;
        document->addDocumentObject(paragraph);
    }
    document->setWidth(600);
    return document;
}

void BM_ModelLayoutAligned(benchmark::State& state)
{
    Ref<Document> document = RunsBenchDocument(RunsBenchParagraphs(), static_cast<int32_t>(state.range(0)));
    PlatformDocumentView view(1.5);
    document->registerView(&view);
    for (auto _ : state)
        document->recalculateLines();
    document->unregisterView(&view);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_ModelLayoutAligned)->Arg(0)->Arg(3)->ArgName("align")->Unit(benchmark::kMillisecond);

void BM_PangoJustified(benchmark::State& state)
{
    Ref<Font> font = Font::CreateWithUTF8("Helvetica", 15);
    PangoFontDescription* description = PangoSetup::CreateDescription(*font);
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    pango_layout_set_font_description(layout, description);
    pango_layout_set_width(layout, 600 * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_justify(layout, TRUE);
    uint64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const std::string& text : RunsBenchParagraphs()) {
            pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
            lines += static_cast<uint64_t>(pango_layout_get_line_count(layout));
        }
    }
    g_object_unref(layout);
    pango_font_description_free(description);
    state.counters["lines"] = static_cast<double>(lines);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_PangoJustified)->Unit(benchmark::kMillisecond);

void BM_JustifyOneLine(benchmark::State& state)
{
    Ref<Paragraph> paragraph = Paragraph::initWithText(std::u16string(100, u'x'));
    Ref<Line> line = Line::Create();
    line->paragraph = paragraph.get();
    line->startBlock = line->endBlock = DynamicCast<Block>(paragraph->objectAtIndex(0));
    line->uiEndIndexWithinBlock = 100;
    line->width = 300;
    const auto target = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        line->distributeWidthAcrossJustifiedCharacters(target);
        benchmark::DoNotOptimize(line->extraWidths.data());
    }
}
BENCHMARK(BM_JustifyOneLine)->Arg(600)->Arg(INT32_MAX)->ArgName("target");

void BM_CaretWidths(benchmark::State& state)
{
    MeasureCounters& counters = MeasureCounters::Current();
    counters.cacheEnabled = state.range(0) != 0;
    const bool floor = state.range(1) != 0;
    std::u16string text;
    for (const std::string& line : RunsBenchParagraphs()) {
        text += Widened(line) + u" ";
        if (text.size() >= 5000)
            break;
    }
    text.resize(5000);
    Ref<Document> document = Document::Create();
    Ref<Paragraph> paragraph = Paragraph::initWithText(text);
    document->addDocumentObject(paragraph);
    PlatformDocumentView view(1.5);
    document->registerView(&view);
    auto* block = DynamicCast<TextBlock>(paragraph->objectAtIndex(0));
    for (auto _ : state) {
        if (floor) {
            benchmark::DoNotOptimize(block->widthBetweenStart(0, 5000));
            continue;
        }
        for (uint32_t i = 0; i <= 5000; ++i)
            benchmark::DoNotOptimize(block->widthBetweenStart(0, i));
    }
    document->unregisterView(&view);
    counters.cacheEnabled = true;
}
BENCHMARK(BM_CaretWidths)
    ->Args({ 1, 0 })
    ->Args({ 0, 0 })
    ->Args({ 0, 1 })
    ->ArgNames({ "cache", "one_run" })
    ->Unit(benchmark::kMillisecond);

void BM_SpellCheck(benchmark::State& state)
{
    Locale::SetCurrentName("en_US");
    Ref<Document> document = RunsBenchDocument(RunsBenchParagraphs(), 0);
    for (auto _ : state)
        document->spellCheck();
    Locale::SetCurrentName("");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(BM_SpellCheck)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FindThroughParagraphs(benchmark::State& state)
{
    std::vector<std::string> paragraphs;
    for (size_t k = 0; k < 100000; ++k)
        paragraphs.push_back(RunsBenchParagraphs()[k % RunsBenchParagraphs().size()]);
    Ref<Document> document = RunsBenchDocument(paragraphs, 0);
    uint64_t found = 0;
    for (auto _ : state) {
        found = 0;
        InsertionPoint ip;
        document->moveInsertionPointToStart(ip);
        SelectionRange range;
        while (document->searchText(u"license", true, ip, range, false, false)) {
            ++found;
            range.selected = true;
        }
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindThroughParagraphs)->Unit(benchmark::kMillisecond);

void BM_FindNextFromTheCaret(benchmark::State& state)
{
    std::u16string text;
    for (size_t k = 0; text.size() < 200000; ++k)
        text += Widened(RunsBenchParagraphs()[k % RunsBenchParagraphs().size()]) + u" ";
    Ref<Document> document = Document::Create();
    document->addDocumentObject(Paragraph::initWithText(text));
    for (auto _ : state) {
        InsertionPoint ip;
        document->moveInsertionPointToStart(ip);
        SelectionRange range;
        for (int n = 0; n < 1000; ++n) {
            if (!document->searchText(u"the", true, ip, range, false, false))
                break;
            range.selected = true;
        }
    }
}
BENCHMARK(BM_FindNextFromTheCaret)->Unit(benchmark::kMillisecond);

} // namespace
