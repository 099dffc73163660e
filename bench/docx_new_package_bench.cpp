// A document built in memory written as a new DOCX package (what kelmo
// convert --fresh does after opening): the model walk into the new
// package's parts, their read back, and the package's bytes. 500 pages of
// text: 5,000 paragraphs of about 50 words, each with a bold and an italic
// run, and a 4 x 3 table after every 50 paragraphs. The peer is
// bench/docx_new_package_peer.py (python-docx writing the same document).

#include "Engine/DOCXReaderWriter/DOCXModelWriter.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Review/CommentX.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tables/TableCell1.h"
#include "Engine/Document/Tables/TableRow1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

constexpr uint32_t kBenchAppend = BaseChildObject1::kAppend;

Ref<Document1> BenchDocument(int paragraphs)
{
    Ref<Document1> document = Document1::Create();
    auto* section = static_cast<Section1*>(document->GetDocumentContent()->GetChildSlot(0));
    std::u16string words;
    for (int w = 0; w < 9; ++w)
        words += u"lorem ipsum dolor sit amet ";
    for (int i = 0; i < paragraphs; ++i) {
        Paragraph1* paragraph = section->NewParagraph(kBenchAppend);
        paragraph->AddObject_(TextRun::Create(u"Paragraph " + std::u16string(1, u'0' + i % 10) + u" "), kBenchAppend);
        Ref<TextRun> bold = TextRun::Create(u"bold words");
        bold->GetOrCreateCharacterStyle()->SetBold(true);
        paragraph->AddObject_(bold, kBenchAppend);
        paragraph->AddObject_(TextRun::Create(u" " + words), kBenchAppend);
        Ref<TextRun> italic = TextRun::Create(u"italic end & <more>.");
        italic->GetOrCreateCharacterStyle()->SetItalic(true);
        paragraph->AddObject_(italic, kBenchAppend);
        if (i % 50 == 49) {
            Table1* table = section->NewTable(kBenchAppend);
            for (int r = 0; r < 4; ++r) {
                TableRow1* row = table->NewRow(kBenchAppend);
                for (int c = 0; c < 3; ++c)
                    row->NewCell(kBenchAppend)
                        ->NewParagraph(kBenchAppend)
                        ->AddObject_(TextRun::Create(u"cell text"), kBenchAppend);
            }
        }
    }
    document->GetDocumentContent()->ClearCache();
    return document;
}

void BM_FreshPackage(benchmark::State& state)
{
    Ref<Document1> document = BenchDocument(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        Ref<DOCXDocument> package = DOCXCreatorDocumentIterator1::CreatePackage(*document, nullptr);
        RefPtr<Data> saved = package->SaveToData();
        bytes = saved ? saved->Length() : 0;
        benchmark::DoNotOptimize(saved);
    }
    state.counters["package_KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_FreshPackage)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
