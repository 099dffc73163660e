// The plain-text model's line breaking against Pango in the same run: a
// full layout of a 1 MB text of about 20,000 paragraphs at width 320 and
// zoom 1.5 in the project's fonts, against one PangoLayout per paragraph in
// the same face at 15 pt; and a keystroke's re-break of one paragraph of
// 5,000 words without hard breaks (re-broken whole) against Pango laying
// that paragraph out again. The model runs with its word cache and without
// it; "measures" counts the platform's string measurements per layout.

#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/ViewFont.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/PangoSetup.h"

#include <benchmark/benchmark.h>
#include <pango/pango.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace kelmo;
using namespace kelmo::wp;

namespace {

// Words drawn from a vocabulary of 4,000 made-up words of 1 to 11 letters,
// the common ones far more often (as in real text), some followed by a
// comma, from a fixed generator: the same text every run.
std::u16string LayoutBenchWords(size_t count, uint32_t seed)
{
    static const std::vector<std::u16string> vocabulary = [] {
        std::vector<std::u16string> words;
        uint32_t state = 99;
        auto next = [&] { return state = state * 1664525u + 1013904223u; };
        for (int w = 0; w < 4000; ++w) {
            std::u16string word;
            const uint32_t length = 1 + (next() >> 8) % 11;
            for (uint32_t i = 0; i < length; ++i)
                word.push_back(static_cast<char16_t>(u'a' + (next() >> 10) % 26));
            words.push_back(std::move(word));
        }
        return words;
    }();
    std::u16string text;
    uint32_t state = seed;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (size_t w = 0; w < count; ++w) {
        // The square of a uniform draw: low indices are the frequent words.
        const double u = ((next() >> 8) & 0xFFFF) / 65536.0;
        text += vocabulary[static_cast<size_t>(u * u * static_cast<double>(vocabulary.size()))];
        if ((next() >> 12) % 9 == 0)
            text.push_back(u',');
        text.push_back(u' ');
    }
    if (!text.empty())
        text.pop_back();
    return text;
}

// About 1 MB in about 20,000 paragraphs of 1 to 14 words.
std::vector<std::u16string> LayoutBenchParagraphs()
{
    std::vector<std::u16string> paragraphs;
    size_t bytes = 0;
    uint32_t seed = 17;
    while (bytes < (1u << 20)) {
        std::u16string paragraph = LayoutBenchWords(1 + seed % 14, seed);
        bytes += paragraph.size() + 1;
        paragraphs.push_back(std::move(paragraph));
        seed = seed * 69069u + 1;
    }
    return paragraphs;
}

Ref<Document> LayoutBenchDocument(const std::vector<std::u16string>& paragraphs)
{
    Ref<Document> document = Document::Create();
    for (const std::u16string& text : paragraphs)
        document->addDocumentObject(Paragraph::initWithText(text));
    document->setWidth(320);
    return document;
}

std::string LayoutBenchUTF8(std::u16string_view text)
{
    std::string out;
    for (char16_t unit : text)
        out.push_back(static_cast<char>(unit)); // the texts are ASCII
    return out;
}

void BM_ModelLayout(benchmark::State& state)
{
    MeasureCounters& counters = MeasureCounters::Current();
    counters.cacheEnabled = state.range(0) != 0;
    const std::vector<std::u16string> paragraphs = LayoutBenchParagraphs();
    Ref<Document> document = LayoutBenchDocument(paragraphs);
    uint64_t measures = 0, lines = 0;
    for (auto _ : state) {
        // A fresh view: its fonts' caches start empty, as on opening.
        PlatformDocumentView view(1.5);
        document->registerView(&view);
        const uint64_t before = counters.platformMeasurements;
        document->recalculateLines();
        measures = counters.platformMeasurements - before;
        lines = 0;
        for (const Ref<BaseChildObject>& child : document->objects())
            lines += DynamicCast<Paragraph>(child.get())->lines().size();
        document->unregisterView(&view);
    }
    counters.cacheEnabled = true;
    state.counters["paragraphs"] = static_cast<double>(paragraphs.size());
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["measures"] = static_cast<double>(measures);
}
BENCHMARK(BM_ModelLayout)->Arg(1)->Arg(0)->ArgName("cache")->Unit(benchmark::kMillisecond);

PangoLayout* LayoutBenchPango(PangoFontDescription* description)
{
    PangoLayout* layout = pango_layout_new(PangoSetup::ThreadContext());
    pango_layout_set_font_description(layout, description);
    pango_layout_set_width(layout, 320 * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    return layout;
}

void BM_PangoLayout(benchmark::State& state)
{
    const std::vector<std::u16string> paragraphs = LayoutBenchParagraphs();
    std::vector<std::string> texts;
    for (const std::u16string& text : paragraphs)
        texts.push_back(LayoutBenchUTF8(text));
    Ref<Font> font = Font::CreateWithUTF8("Helvetica", 15);
    PangoFontDescription* description = PangoSetup::CreateDescription(*font);
    uint64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const std::string& text : texts) {
            PangoLayout* layout = LayoutBenchPango(description);
            pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
            lines += static_cast<uint64_t>(pango_layout_get_line_count(layout));
            g_object_unref(layout);
        }
    }
    pango_font_description_free(description);
    state.counters["paragraphs"] = static_cast<double>(texts.size());
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_PangoLayout)->Unit(benchmark::kMillisecond);

void BM_ModelKeystroke(benchmark::State& state)
{
    MeasureCounters& counters = MeasureCounters::Current();
    counters.cacheEnabled = state.range(0) != 0;
    Ref<Document> document = LayoutBenchDocument({ LayoutBenchWords(5000, 5) });
    PlatformDocumentView view(1.5);
    document->registerView(&view);
    document->recalculateLines();
    auto* paragraph = DynamicCast<Paragraph>(document->objectAtIndex(0));
    auto* block = DynamicCast<TextBlock>(paragraph->objectAtIndex(0));
    const uint32_t middle = block->blockLength() / 2;
    uint64_t measures = 0;
    bool typed = false;
    for (auto _ : state) {
        // Type a letter in the middle, or take it out again.
        if (typed)
            block->deleteCharactersInRange(middle, 1);
        else
            block->insertString(u"x", middle);
        typed = !typed;
        block->width = 0;
        InsertionPoint ip;
        paragraph->updateInsertionPoint(ip, middle);
        document->updateInsertionPointPosition(ip);
        const uint64_t before = counters.platformMeasurements;
        bool changed = false;
        document->recalculateLines(LayoutRect { 0, 0, 320, 0 }, ip, &changed, false);
        measures = counters.platformMeasurements - before;
    }
    document->unregisterView(&view);
    counters.cacheEnabled = true;
    state.counters["lines"] = static_cast<double>(paragraph->lines().size());
    state.counters["measures"] = static_cast<double>(measures);
}
BENCHMARK(BM_ModelKeystroke)->Arg(1)->Arg(0)->ArgName("cache")->Unit(benchmark::kMicrosecond);

void BM_PangoKeystroke(benchmark::State& state)
{
    const std::string text = LayoutBenchUTF8(LayoutBenchWords(5000, 5));
    Ref<Font> font = Font::CreateWithUTF8("Helvetica", 15);
    PangoFontDescription* description = PangoSetup::CreateDescription(*font);
    PangoLayout* layout = LayoutBenchPango(description);
    // The paragraph with the letter typed and without it, in turn.
    const std::string typedText = text.substr(0, text.size() / 2) + "x" + text.substr(text.size() / 2);
    bool typed = false;
    int lines = 0;
    for (auto _ : state) {
        typed = !typed;
        const std::string& shown = typed ? typedText : text;
        pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));
        lines = pango_layout_get_line_count(layout);
    }
    g_object_unref(layout);
    pango_font_description_free(description);
    state.counters["lines"] = lines;
}
BENCHMARK(BM_PangoKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
