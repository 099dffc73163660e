// Text edits and the node form of the word-processing tree, on synthetic
// documents of about 1M glyphs (20,000 paragraphs of three runs, about 50
// glyphs each; some 500 pages of text).
// - BM_Typing: 10,000 keystrokes, one character each through
//   Paragraph1::InsertText at a caret that moves on after each, jumping to a
//   random paragraph every 100 keystrokes; each keystroke also looks up the
//   caret's paragraph, as the editor does, so the offset updates count.
// - BM_NodeFormWriteRead: the whole content's node form written (sized
//   once by GetLength) and read back; bytes per second of the form.
// - BM_PasteParagraphs: a content copy of 10,000 whole paragraphs
//   re-inserted at the start of the document (InsertContent).
// The named peers (the same keystrokes through LibreOffice Writer's UNO
// API) are not installed here: these are absolute figures.

#include "Engine/Document/Tree/DocSerializeHelper.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

Ref<Document1> TextEditsDocument(uint32_t paragraphs)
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

void BM_Typing(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> document = TextEditsDocument(20000);
        DocumentContent& content = *document->GetDocumentContent();
        uint32_t glyphs = content.GetGlyphLength();
        std::mt19937 random(11);
        state.ResumeTiming();
        Ref<DocumentPosition> caret = DocumentPosition::Create(&content, 0);
        for (int key = 0; key < 10000; ++key) {
            if (key % 100 == 0)
                caret->MoveTo(random() % glyphs);
            Paragraph1* paragraph = caret->GetParagraph();
            if (!paragraph)
                continue;
            paragraph->InsertText(*caret, u"x");
            caret->Move(1);
        }
        benchmark::DoNotOptimize(content.GetGlyphLength());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Typing)->Unit(benchmark::kMillisecond);

void BM_NodeFormWriteRead(benchmark::State& state)
{
    Ref<Document1> document = TextEditsDocument(20000);
    DocumentContent& content = *document->GetDocumentContent();
    size_t size = 0;
    for (auto _ : state) {
        Ref<DocSerializeHelper> writing = DocSerializeHelper::Create(document.get(), false);
        std::vector<uint8_t> bytes;
        if (!DocSerializeHelper::WriteNode(content, *writing, bytes))
            state.SkipWithError("write failed");
        Ref<DocSerializeHelper> reading = DocSerializeHelper::Create(document.get(), true);
        RefPtr<BaseChildObject1> back
            = DocSerializeHelper::ReadNode(bytes.data(), bytes.size(), DocSerializeHelper::kDocumentContent, *reading);
        if (!back)
            state.SkipWithError("read failed");
        size = bytes.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_NodeFormWriteRead)->Unit(benchmark::kMillisecond);

void BM_PasteParagraphs(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> source = TextEditsDocument(10000);
        DocumentContent& from = *source->GetDocumentContent();
        auto* section = static_cast<Section1*>(from.GetChildSlot(0));
        NodeList copied;
        for (uint32_t i = 0; i < section->GetChildSlotCount(); ++i)
            copied.push_back(section->GetChildSlot(i)->Clone(nullptr));
        Ref<Document1> target = TextEditsDocument(1);
        auto* into = static_cast<Section1*>(target->GetDocumentContent()->GetChildSlot(0));
        state.ResumeTiming();
        uint32_t after = into->InsertContent(*DocumentPosition::Create(target->GetDocumentContent(), 0), copied);
        benchmark::DoNotOptimize(after);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PasteParagraphs)->Unit(benchmark::kMillisecond);

} // namespace
