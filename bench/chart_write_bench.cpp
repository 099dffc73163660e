// New chart parts, run by hand (bench/README.md). BM_CreateXMLDocument: the
// new-chart builder's chart space of a bar chart of 50 series by 1,000
// categories (names, categories and values with their references and
// caches) written by CreateXMLDocument and serialised. BM_ChartWorkbook: its
// embedded workbook alone. BM_ChartInsertAndSave: the chart inserted into
// the DOCX $KELMO_BENCH_DOCX names (300 pages, made by
// bench/chart_write_peer.py) with its workbook, and the package saved. The
// peer is bench/chart_write_peer.py (openpyxl writing a bar chart of the
// same data, with its cells, into a workbook).

#include "Engine/DOCX/DOCXDocument.h"
#include "Engine/DOCX/DOCXDocumentObject.h"
#include "Engine/DOCXReaderWriter/DOCXModifier.h"
#include "Engine/DOCXReaderWriter/DOCXReaderWriter.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace kelmo;

namespace {

constexpr uint32_t kSeries = 50;
constexpr uint32_t kCategories = 1000;

Ref<KelmoBarChart> BenchChart()
{
    Ref<KelmoBarChart> chart = KelmoBarChart::Create(nullptr);
    for (uint32_t i = 0; i < kCategories; ++i)
        chart->GetOrCreateDataCategory(i)->SetLabel(String::CreateFromLatin1("c" + std::to_string(i)).get());
    for (uint32_t k = 0; k < kSeries; ++k) {
        KelmoDataSeries* series = chart->GetOrCreateDataSeries(k);
        series->SetLabel(String::CreateFromLatin1("s" + std::to_string(k)).get());
        for (uint32_t i = 0; i < kCategories; ++i)
            series->GetOrCreateDataValue(i)->SetYValue_(double((i * (k + 3)) % 997) / 4);
    }
    return chart;
}

void BM_CreateXMLDocument(benchmark::State& state)
{
    Ref<KelmoBarChart> chart = BenchChart();
    uint32_t length = 0;
    for (auto _ : state) {
        Ref<XMLDocument> part = DOCXModifier::AddChartXMLDocument(*chart, KSTR("rId1"));
        Ref<MemoryOutputStream> stream = MemoryOutputStream::Create(1 << 20);
        if (!part->WriteToStream(*stream, 2))
            state.SkipWithError("the part was not written");
        stream->GetBytes(&length);
        benchmark::DoNotOptimize(length);
    }
    state.counters["KB"] = double(length) / 1024;
}
BENCHMARK(BM_CreateXMLDocument)->Unit(benchmark::kMillisecond);

// The embedded workbook of that chart alone (50,000 cells written).
void BM_ChartWorkbook(benchmark::State& state)
{
    Ref<KelmoBarChart> chart = BenchChart();
    size_t saved = 0;
    for (auto _ : state) {
        RefPtr<Data> workbook = DocumentService::ChartWorkbookBytes(*chart);
        saved = workbook ? workbook->Length() : 0;
        benchmark::DoNotOptimize(saved);
    }
    state.counters["KB"] = double(saved) / 1024;
}
BENCHMARK(BM_ChartWorkbook)->Unit(benchmark::kMillisecond);

void BM_ChartInsertAndSave(benchmark::State& state)
{
    const char* path = std::getenv("KELMO_BENCH_DOCX");
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) {
        state.SkipWithError("KELMO_BENCH_DOCX names no DOCX (bench/chart_write_peer.py writes one)");
        return;
    }
    Ref<Data> bytes = Data::Create(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    Ref<KelmoBarChart> chart = BenchChart();
    size_t saved = 0;
    for (auto _ : state) {
        Ref<DOCXDocument> package = DOCXReaderWriter::NewDOCXDocument();
        if (!package->ReadFromData(bytes)) {
            state.SkipWithError("the DOCX does not read");
            return;
        }
        RefPtr<Data> workbook = DocumentService::ChartWorkbookBytes(*chart);
        chart->SetEmbeddedWorkbook_(workbook.get());
        XMLTag* body = package->GetBodyTag();
        Ref<XMLDocument> tree(*package->GetMainPartXMLDocument());
        XMLTag* paragraph = body->CreateSubTagEx(KSTR("w:p"), false, 0);
        Ref<DOCXDocumentObject> element = DOCXDocumentObject::Create(tree, paragraph);
        if (!DOCXModifier::InsertChart(package.get(), element.get(), 0, *chart, 6, 3.5))
            state.SkipWithError("the chart was refused");
        RefPtr<Data> out = package->SaveToData();
        saved = out ? out->Length() : 0;
        benchmark::DoNotOptimize(saved);
    }
    state.counters["KB"] = double(saved) / 1024;
}
BENCHMARK(BM_ChartInsertAndSave)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
