// Formatting edits and bookmark shifting on a synthetic document of about
// 1M glyphs (20,000 paragraphs of three runs; some 500 pages of text).
// - BM_SelectAllFormatting: bold over the whole text, then one alignment
//   over every paragraph, each one undoable edit with its backing fields
//   decided once for the range.
// - BM_TypingWithBookmarks/n: 1,000 keystrokes through the edit pipeline
//   at random places with n bookmarks (0 and 5,000, as a large table of
//   contents has), each keystroke moving the bookmarks behind it.
// - BM_NotesInTextOrder/n: n paragraphs each given a footnote as a reader
//   builds them, in text order: each note is listed and numbered on entry;
//   then the section holding them is taken out, unlisting them all.
// The named peer (the same edits through LibreOffice Writer's UNO API) is
// not installed here: these are absolute figures.

#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

using namespace kelmo;

namespace {

Ref<Document1> FormatEditsDocument(uint32_t paragraphs)
{
    Ref<Document1> document = Document1::CreateEmpty();
    DocumentContent& content = *document->GetDocumentContent();
    Section1* section = content.NewSection_(BaseChildObject1::kAppend);
    std::mt19937 random(7);
    for (uint32_t i = 0; i < paragraphs; ++i) {
        Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
        for (int r = 0; r < 3; ++r)
            paragraph->AddObject_(
                TextRun::Create(std::u16string(10 + random() % 13, u'a' + r)), BaseChildObject1::kAppend);
    }
    content.ClearCache();
    return document;
}

void BM_SelectAllFormatting(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = FormatEditsDocument(20000);
        uint32_t glyphs = document->GetGlyphLength();
        Ref<CharacterStyle> bold = CharacterStyle::Create();
        bold->SetBold(true);
        Ref<DocumentParagraphStyle> centred = DocumentParagraphStyle::Create();
        centred->SetAlignment_(1);
        state.ResumeTiming();
        document->SetTextStyle(0, glyphs, *bold, false);
        document->SetParagraphStyleEx(0, glyphs, *centred, false);
        benchmark::DoNotOptimize(document->GetGlyphLength());
    }
}
BENCHMARK(BM_SelectAllFormatting)->Unit(benchmark::kMillisecond);

void BM_TypingWithBookmarks(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = FormatEditsDocument(20000);
        DocumentContent& content = *document->GetDocumentContent();
        uint32_t glyphs = content.GetGlyphLength();
        for (int64_t i = 0; i < state.range(0); ++i) {
            Ref<DocumentBookmark> bookmark = DocumentBookmark::Create();
            uint32_t at = static_cast<uint32_t>(i * (glyphs / (state.range(0) + 1)));
            bookmark->SetStartGlyphOffset(at);
            bookmark->SetEndGlyphOffset(at + 5);
            content.AddBookmark_(bookmark);
        }
        std::mt19937 random(11);
        state.ResumeTiming();
        for (int key = 0; key < 1000; ++key) {
            Ref<DocumentPosition> caret
                = DocumentPosition::Create(&content, static_cast<int32_t>(random() % (glyphs - 1)));
            document->InsertText(*caret, u"x");
        }
        benchmark::DoNotOptimize(content.GetBookmarks().size());
    }
}
BENCHMARK(BM_TypingWithBookmarks)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_NotesInTextOrder(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = Document1::CreateEmpty();
        DocumentContent& content = *document->GetDocumentContent();
        Section1* section = content.NewSection_(BaseChildObject1::kAppend);
        state.ResumeTiming();
        for (int64_t i = 0; i < state.range(0); ++i) {
            Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
            paragraph->AddObject_(TextRun::Create(u"text"), BaseChildObject1::kAppend);
            paragraph->AddObject_(FootEndNote::Create(i % 4 == 0), BaseChildObject1::kAppend);
        }
        benchmark::DoNotOptimize(content.GetFootEndNotes().back()->GetNumber());
        // And all of them leave with their section.
        section->DeleteObjectFromParent(false);
        benchmark::DoNotOptimize(content.GetFootEndNotes().size());
    }
}
BENCHMARK(BM_NotesInTextOrder)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
