// Pasting a copied table of n rows by 4 columns (a cell text, a width and
// a shading per cell) at the end of a one-paragraph document: the table is
// made, each further row made like the row above, every cell's content
// inserted and its width and shading set, each step registered for undo and
// mirrored into a DOC backing that records the calls. BM_CopyTable is the
// copy's share (a clone of the table). BM_CopyPastePictures copies a range
// of n floating pictures of 5 MB each, takes it through the clipboard's
// bytes and pastes it into another document.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/DOC/DOCDocument.h"
#include "Engine/Document/Editing/DocData.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentObjectContainer1.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Drawings/ObjectAnchor.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tables/Table1.h"
#include "Engine/Document/Tree/TextRun.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

constexpr uint32_t kPasteColumns = 4;

Ref<Document1> PasteBenchDocument()
{
    Ref<Document1> document = Document1::Create();
    static_cast<DocumentObjectContainer1*>(document->GetDocumentContent()->GetChildSlot(0))->EnsureHasAParagraph();
    return document;
}

Ref<DocData> PasteBenchSource(uint32_t rows)
{
    static Ref<Document1> source = PasteBenchDocument();
    auto& section = *static_cast<Section1*>(source->GetDocumentContent()->GetChildSlot(0));
    Ref<Table1> table = Table1::Create();
    for (uint32_t r = 0; r < rows; ++r) {
        TableRow1* row = table->NewRow(BaseChildObject1::kAppend);
        for (uint32_t c = 0; c < kPasteColumns; ++c) {
            TableCell1* cell = row->NewCell(BaseChildObject1::kAppend);
            std::u16string text = u"r" + std::u16string(1, u'0' + r % 10) + u"c" + std::u16string(1, u'0' + c);
            cell->NewParagraph(0)->AddObject_(TextRun::Create(text), BaseChildObject1::kAppend);
            cell->SetWidth_(true, false, 1440 + 100 * static_cast<int32_t>(c), 0);
            cell->SetBackgroundShading_(DocumentShading::Create(0xFF, 0x00FF00FF, false, false, 0).get());
        }
    }
    (void)section;
    Ref<DocData> data = DocData::Create(source.get(), DocData::kRange);
    data->AddDataObject(table);
    return data;
}

// Counts the tables a paste hands to the DOC records, which it mirrors as
// before.
class CountingDOC final : public DOCDocument {
public:
    static Ref<CountingDOC> Create() { return adoptRef(new CountingDOC()); }
    void InsertTable(uint32_t cp, uint32_t level, uint32_t columns, uint32_t rows) override
    {
        ++tables;
        DOCDocument::InsertTable(cp, level, columns, rows);
    }
    uint32_t tables = 0;
};

void BM_PasteTable(benchmark::State& state)
{
    uint32_t rows = static_cast<uint32_t>(state.range(0));
    Ref<DocData> data = PasteBenchSource(rows);
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Document1> target = PasteBenchDocument();
        Ref<CountingDOC> doc = CountingDOC::Create();
        target->m_pDOCDocument = doc.get();
        RefPtr<DocumentPosition> at = target->GetStartPosition();
        state.ResumeTiming();
        benchmark::DoNotOptimize(target->PasteData(*at, *data));
        state.PauseTiming();
        if (doc->tables == 0)
            state.SkipWithError("nothing reached the backing");
        target = PasteBenchDocument();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_PasteTable)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CopyTable(benchmark::State& state)
{
    uint32_t rows = static_cast<uint32_t>(state.range(0));
    Ref<DocData> data = PasteBenchSource(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(data->GetData()[0]->Clone(nullptr));
}
BENCHMARK(BM_CopyTable)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CopyPastePictures(benchmark::State& state)
{
    const uint32_t pictures = static_cast<uint32_t>(state.range(0));
    Ref<Document1> source = PasteBenchDocument();
    Ref<ImageAttributes1> picture = ImageAttributes1::Create();
    picture->m_type = ImageAttributes1::kImagePNG;
    picture->m_uiOriginalWidth = 1440;
    picture->m_uiOriginalHeight = 720;
    std::vector<uint8_t> bytes(5u << 20, 0x5A);
    picture->SetData(Data::Create(std::move(bytes)).get());
    for (uint32_t i = 0; i < pictures; ++i) {
        RefPtr<DocumentPosition> at = source->GetStartPosition();
        if (!source->AddFloatingImage(*at, 0.5, 0.5, *picture)) {
            state.SkipWithError("a picture was refused");
            return;
        }
    }
    for (auto _ : state) {
        RefPtr<DocumentPosition> start = source->GetStartPosition();
        Ref<DocumentPosition> end = *source->GetOffsetPosition(pictures);
        RefPtr<DocData> copied = source->CopyData(*start, *end);
        RefPtr<Data> form = copied ? copied->ConvertToNSData(true) : nullptr;
        Ref<Document1> target = PasteBenchDocument();
        RefPtr<DocData> read = form ? DocData::ConvertFromNSData(target.get(), form->Span(), true) : nullptr;
        RefPtr<DocumentPosition> at = target->GetStartPosition();
        if (!read || target->PasteData(*at, *read) != pictures)
            state.SkipWithError("the paste did not take every picture");
    }
    state.SetItemsProcessed(state.iterations() * pictures);
}
BENCHMARK(BM_CopyPastePictures)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
