// Formulas that move: a pasted block of 1,024 x 100 formulas shifted, one
// formula copied 100,000 times, a row inserted at the top of a sheet of
// 100,000 formulas, and the clipboard stream's formula items written and
// read (bytes per second). bench/reference_shift_openpyxl_peer.py times
// openpyxl's Translator over the same copies as a slow floor.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Spreadsheet/Cell.h"
#include "Engine/Spreadsheet/CellContentStream.h"
#include "Engine/Spreadsheet/Formula/ShiftReferencesContext.h"
#include "Engine/Spreadsheet/WBReadContext.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Fills a sheet with formulas that cycle through four shapes, then times them being shifted,
// copied, pushed down a row and streamed. ShiftBenchBook places the block at column 10 and row 0,
// so a benchmark has to address its cells from there and stay within the size it asked for. The
// workbooks are built before the timed loops. The loops that move formulas in place undo their own
// change, within one iteration or in the next, so the work does not drift as iterations add up.
const char16_t* const kShiftFormulas[]
    = { u"=A1+$B$1+B$1*2", u"=SUM(A1:C10)/$D$2", u"=IF(A1>0,Data!B2,C3&\"x\")", u"=VLOOKUP(A1,$F$1:$H$100,2,FALSE)" };

Ref<Workbook> ShiftBenchBook(int32_t rows, int32_t cols)
{
    Ref<Workbook> workbook = Workbook::Create();
    Worksheet* sheet = workbook->CreateEmptyWorksheet(String::Create(u"Sheet1").get());
    // The third formula names Data!B2, so this sheet exists before any formula is set. Sheet1
    // comes first and is the sheet the benchmarks fetch at index 0.
    workbook->CreateEmptyWorksheet(String::Create(u"Data").get());
    for (int32_t r = 0; r < rows; ++r) {
        // Neighbours get different formulas: row 0 starts with entry 0, row 1 with entry 1, and
        // the pattern repeats every four cells. Starting at column K keeps the block clear of
        // columns A to H, which the entries refer to.
        for (int32_t c = 0; c < cols; ++c)
            sheet->SetCellValue(c + 10, r, String::Create(kShiftFormulas[(r + c) % 4]).get(), nullptr);
    }
    return workbook;
}

void BM_ShiftPastedBlock(benchmark::State& state)
{
    Ref<Workbook> workbook = ShiftBenchBook(1024, 100);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    int32_t distance = 1;
    for (auto _ : state) {
        ShiftReferencesContext context;
        context.SetShiftType(ShiftReferencesContext::kCells);
        context.SetShiftY(distance);
        context.SetShiftX(distance);
        context.SetSrcWorksheet(sheet);
        context.SetDstWorksheet(sheet);
        for (int32_t r = 0; r < 1024; ++r) {
            for (int32_t c = 0; c < 100; ++c)
                sheet->GetCell(c + 10, r)->ShiftReferences(&context);
        }
        // The shift alternates between +1 and -1, so a relative A1 goes to B2 and then back to A1.
        // The first step has to be the positive one, because A1 has nothing above it or to its
        // left.
        distance = -distance;
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 100);
}
BENCHMARK(BM_ShiftPastedBlock)->Unit(benchmark::kMillisecond);

void BM_SingleCopies(benchmark::State& state)
{
    Ref<Workbook> workbook = ShiftBenchBook(1, 1);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    for (auto _ : state) {
        // The targets repeat after 2,000 copies: i = 0 writes column 11, row 1, i = 1999 writes
        // column 60, row 2000, and i = 2000 is back at column 11, row 1. The source at column 10,
        // row 0 is never a target.
        for (int32_t i = 0; i < 100000; ++i)
            sheet->CopyCells(10, 0, 11 + i % 50, 1 + i % 2000, 1, 1, false);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_SingleCopies)->Unit(benchmark::kMillisecond);

void BM_InsertRowAtTop(benchmark::State& state)
{
    Ref<Workbook> workbook = ShiftBenchBook(10000, 10);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    for (auto _ : state) {
        // Inserting at row 0 pushes all 10,000 filled rows down, and the delete takes the same row
        // out, so the next iteration finds the block at row 0 again.
        sheet->InsertRows(0, 1);
        sheet->DeleteRows(0, 1);
    }
    // Two structural edits per iteration over 100,000 formulas.
    state.SetItemsProcessed(state.iterations() * 2 * 100000);
}
BENCHMARK(BM_InsertRowAtTop)->Unit(benchmark::kMillisecond);

void BM_StreamWriteRead(benchmark::State& state)
{
    Ref<Workbook> workbook = ShiftBenchBook(10000, 10);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    const bool read = state.range(0) != 0;
    // Both modes need this stream: reading uses it as input, and writing uses its length for the
    // byte rate.
    Ref<MemoryOutputStream> all = MemoryOutputStream::Create(1 << 20);
    for (int32_t r = 0; r < 10000; ++r) {
        for (int32_t c = 0; c < 10; ++c)
            CellContentStream::WriteCellBaseToStream(sheet->GetCell(c + 10, r)->GetCellContent_(), all.get());
    }
    uint32_t size = 0;
    const uint8_t* bytes = all->GetBytes(&size);
    std::vector<uint8_t> copy(bytes, bytes + size);
    Ref<WBReadContext> context = WBReadContext::Create(workbook.get(), 22);
    for (auto _ : state) {
        if (read) {
            Ref<MemoryInputStream> in = MemoryInputStream::Create(copy.data(), uint32_t(copy.size()));
            // The loop count must equal the 10,000 x 10 cells written above, since the items lie
            // back to back and nothing here checks for the end of the stream.
            for (int32_t i = 0; i < 100000; ++i) {
                RefPtr<CellContentBase> node;
                CellContentStream::ReadCellContentBaseFromStream(nullptr, in.get(), context.get(), node, 0);
                benchmark::DoNotOptimize(node.get());
            }
        } else {
            Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1 << 20);
            for (int32_t r = 0; r < 10000; ++r) {
                for (int32_t c = 0; c < 10; ++c)
                    CellContentStream::WriteCellBaseToStream(sheet->GetCell(c + 10, r)->GetCellContent_(), out.get());
            }
            uint32_t written = 0;
            benchmark::DoNotOptimize(out->GetBytes(&written));
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(copy.size()));
}
BENCHMARK(BM_StreamWriteRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
