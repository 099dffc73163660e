// Typing through the layout state: one letter typed into the middle of a
// 300-page document the fast way (its paragraph frame laid out again, the
// offsets after it shifted), against the same edit followed by a layout
// again from the edited page to the end (the ceiling) and against the
// engine's InsertText alone (the floor).

#include "App/Classes/PageLayout/CoreTextPageInfo.h"
#include "App/Classes/PageLayout/DocumentLayoutHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Styles/LineSpacing.h"
#include "Engine/Document/Styles/MarginInfo.h"
#include "Engine/Document/Styles/PaperInfo.h"
#include "Engine/Document/Styles/ParagraphStyleBase.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/Text/Spelling/SpellChecker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kelmo {
namespace {

constexpr uint32_t kEnd = BaseChildObject1::kAppend;
constexpr int kPages = 300;
// Two-line paragraphs with room on their second line, at an exact 18
// points: sixteen a page.
constexpr int kParagraphsPerPage = 16;

std::u16string ParagraphText(int index)
{
    static const char16_t* const kWords[]
        = { u"alpha", u"beta", u"gamma", u"delta", u"river", u"stone", u"window", u"garden" };
    std::u16string text;
    for (int i = 0; i < 24; ++i)
        text += std::u16string(i ? u" " : u"") + kWords[(index * 3 + i * 5) % 8];
    return text;
}

struct LongDocument {
    Ref<Document1> document = Document1::CreateEmpty();
    RefPtr<DocumentInfo> info;
    Section1* section = nullptr;
    LongDocument()
    {
        section = document->GetDocumentContent()->NewSection_(kEnd);
        section->GetOrCreatePaperInfo()->SetWidth_(8.5);
        section->GetOrCreatePaperInfo()->SetHeight_(11);
        MarginInfo* margins = section->GetMarginInfoForWriting();
        margins->SetLeftMargin_(1), margins->SetRightMargin_(1), margins->SetTopMargin_(1),
            margins->SetBottomMargin_(1);
        for (int i = 0; i < kPages * kParagraphsPerPage; ++i) {
            Paragraph1* paragraph = section->NewParagraphEx(kEnd, true);
            paragraph->GetOrCreateCharacterStyle()->SetFontName(String::Create(u"Liberation Serif").get());
            paragraph->GetOrCreateCharacterStyle()->SetFontSize(12);
            paragraph->GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingPointSize_(18, true);
            paragraph->NewTextRun(kEnd)->SetText_(*String::Create(ParagraphText(i)));
        }
        document->GetDocumentContent()->ClearCache();
        info = DocumentLayoutHelper::documentInfoFromDocument(*document, 72);
        info->pageInfoForPage(kPages + 10);
    }
    // Inside the first word of the nth paragraph from the middle page on:
    // each keystroke in a paragraph of its own, as typing along the text.
    Ref<DocumentPosition> Nth(int n) const
    {
        auto* paragraph = static_cast<Paragraph1*>(
            section->GetObjectEx(kPages / 2 * kParagraphsPerPage + n % (kPages / 4 * kParagraphsPerPage)));
        return DocumentPosition::Create(document->GetDocumentContent(), int32_t(paragraph->GetGlyphOffset() + 2));
    }
};

void BM_TypeFastWay(benchmark::State& state)
{
    LongDocument d;
    uint64_t fast = 0;
    int n = 0;
    for (auto _ : state) {
        d.info->setInsertionPoint(*d.Nth(n++));
        fast += !d.info->insertTextAtCurrentInsertionPoint(u"x");
    }
    state.counters["fast_share"] = double(fast) / double(state.iterations());
    state.counters["pages"] = double(d.info->pageCount());
}
BENCHMARK(BM_TypeFastWay)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_TypeThenLayoutFromTheEditedPage(benchmark::State& state)
{
    LongDocument d;
    int n = 0;
    for (auto _ : state) {
        Ref<DocumentPosition> at = d.Nth(n++);
        d.info->setInsertionPoint(*at);
        d.info->insertTextAtCurrentInsertionPoint(u"x");
        CoreTextPageInfo* page = d.info->pageContainingDocumentPosition(at->GetGlyphOffset(), false);
        d.info->invalidateLayoutFrom(page ? page->pageIndex : 0);
        d.info->pageInfoForPage(kPages + 10);
    }
}
BENCHMARK(BM_TypeThenLayoutFromTheEditedPage)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_EngineInsertTextAlone(benchmark::State& state)
{
    LongDocument d;
    int n = 0;
    for (auto _ : state) {
        Ref<DocumentPosition> at = d.Nth(n++);
        d.document->InsertText(*at, u"x");
    }
}
BENCHMARK(BM_EngineInsertTextAlone)->Iterations(1000)->Unit(benchmark::kMillisecond);

// One paragraph's attributed string as a keystroke's relayout builds it;
// the font cache's hit rate over the document's layout and these builds.
void BM_BuildParagraphString(benchmark::State& state)
{
    LongDocument d;
    auto* paragraph = static_cast<Paragraph1*>(d.section->GetObjectEx(kPages / 2 * kParagraphsPerPage));
    const uint32_t start = paragraph->GetGlyphOffset();
    CoreTextPageInfo* page = d.info->pageContainingDocumentPosition(start, false);
    for (auto _ : state) {
        Ref<MutableAttributedString> text = d.info->attributedStringFromDocumentRange(
            *paragraph, start, start + paragraph->GetGlyphLength(), page, {}, nullptr, nullptr, false);
        benchmark::DoNotOptimize(text.get());
    }
    const double lookups = double(d.info->fontCacheHits + d.info->fontCacheMisses);
    state.counters["font_hit_rate"] = lookups ? double(d.info->fontCacheHits) / lookups : 0;
}
BENCHMARK(BM_BuildParagraphString)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// Every word of one page's text looked up, as the layout's spelling pass
// does; KELMO_TYPING_PAGE_TEXT names a file to write that text to, one
// paragraph a line, for `hunspell -d en_US -l` on the same words.
void BM_SpellOnePage(benchmark::State& state)
{
    std::u16string page;
    std::string utf8;
    for (int i = 0; i < kParagraphsPerPage; ++i) {
        std::u16string paragraph = ParagraphText(kPages / 2 * kParagraphsPerPage + i);
        page += paragraph + u"\n";
        for (char16_t unit : paragraph)
            utf8 += char(unit);
        utf8 += '\n';
    }
    if (const char* path = std::getenv("KELMO_TYPING_PAGE_TEXT")) {
        if (FILE* out = std::fopen(path, "w")) {
            std::fwrite(utf8.data(), 1, utf8.size(), out);
            std::fclose(out);
        }
    }
    SpellChecker& checker = SpellChecker::ForLanguage("en_US");
    if (!checker.HasDictionary()) {
        state.SkipWithError("no en_US dictionary");
        return;
    }
    size_t misspelt = 0;
    for (auto _ : state) {
        misspelt = 0;
        for (size_t from = 0;;) {
            SpellChecker::Range found = checker.RangeOfMisspelledWord(page, from);
            if (found.location == SpellChecker::kNotFound)
                break;
            ++misspelt;
            from = found.location + found.length;
        }
    }
    state.counters["words"] = double(SpellChecker::WordRanges(page).size());
    state.counters["misspelt"] = double(misspelt);
}
BENCHMARK(BM_SpellOnePage)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelmo
