// New XLS content, in one process:
// - BM_DistinctFormats: 1,000 distinct cell formats turned into XF records
//   (each one's equal-XF search and palette match walk the pools) and the
//   workbook stream written;
// - BM_NewWorkbookValues: a new workbook of 65,536 rows by 40 numbers set
//   through the model into its records and saved.
// bench/xls_formats_peers.py times the same workbook written by xlwt and
// LibreOffice converting its CSV to XLS, against kelmo convert, same run.

#include "Engine/Spreadsheet/Formats/CellAlignmentFormat.h"
#include "Engine/Spreadsheet/Formats/CellFillFormat.h"
#include "Engine/Spreadsheet/Formats/CellFontFormat.h"
#include "Engine/Spreadsheet/Formats/CellFormat.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLS/XLSDocument.h"
#include "Engine/XLSReaderWriter/XLSReaderWriter.h"
#include "Platform/Foundation/String.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kelmo;

namespace {

void BM_DistinctFormats(benchmark::State& state)
{
    const auto count = static_cast<uint32_t>(state.range(0));
    std::vector<Ref<CellFormat>> formats;
    Ref<String> name = String::Create(u"Arial");
    for (uint32_t i = 0; i < count; ++i) {
        Ref<CellFontFormat> font = CellFontFormat::Create(
            name.get(), false, false, 8 + i % 12, 0, 0, i % 2, i % 3 == 0, false, false, false, 0, 0, 0x000000FF);
        formats.push_back(CellFormat::Create(15, nullptr, CellAlignmentFormat::Create(i % 4, 2, 0, false), font,
            nullptr, CellFillFormat::Create((i * 2654435761u) << 8 | 0xFF, nullptr), nullptr, 0));
    }
    for (auto _ : state) {
        RefPtr<Workbook> workbook = XLSReaderWriter::NewWorkbookForXLS();
        XLSDocument* document = XLSReaderWriter::GetXLSDocument(*workbook);
        for (const Ref<CellFormat>& format : formats)
            benchmark::DoNotOptimize(document->InsertXFStyle(*format));
        RefPtr<Data> bytes = document->WriteWorkbookStream();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["formats/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DistinctFormats)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_NewWorkbookValues(benchmark::State& state)
{
    const auto rows = static_cast<int32_t>(state.range(0));
    constexpr int32_t kCols = 40;
    std::vector<Ref<String>> texts;
    for (int32_t i = 0; i < 1000; ++i)
        texts.push_back(String::CreateFromUTF8Lossy(std::to_string(i * 7 + 0.5)));
    for (auto _ : state) {
        RefPtr<Workbook> workbook = XLSReaderWriter::NewWorkbookForXLS();
        Worksheet* sheet = workbook->FindWorksheetByIndex(0);
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < kCols; ++c)
                sheet->SetCellValue(c, r, texts[(r * kCols + c) % texts.size()].get(), nullptr);
        RefPtr<Data> bytes = XLSReaderWriter::WorkbookToXLSData(*workbook, nullptr);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["cells/s"] = benchmark::Counter(double(rows) * kCols, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NewWorkbookValues)->Arg(65536)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
