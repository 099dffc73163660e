// The worksheet grid far into a large sheet: one 60 x 40-cell frame drawn
// at the origin and scrolled to row 1,000,000 and column 16,000 with four
// panes, wide text and merged blocks; point -> cell hit tests and
// cell -> point mappings there; a selection grown over 1,000 x 1,000
// cells; an autofill of 1,000 cells. BM_WalkToTheFarRow is the walk of
// sizes from row 0 that every far mapping made before the running sums:
// a frame makes hundreds of them. BM_GridFrameStoredResults draws a frame of
// a corpus sheet dense with formulas (KELMO_SHARED_DIR) showing the results
// its file stores, against the same frame computed.

#include "BenchCorpus.h"

#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelmo {
namespace {

constexpr int32_t kFarRow = 1000000;
constexpr int32_t kFarCol = 16000;

Ref<String> GridBenchText(const std::string& text)
{
    return String::Create(std::u16string(text.begin(), text.end()));
}

// A sheet used out to past (kFarCol + 60, kFarRow + 40): the 60 x 40 cells
// at the origin and at the far corner hold numbers, short and wide texts,
// with a merged block every few rows; two rows and one column frozen.
struct LargeGrid {
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get());
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    Ref<GridController> controller = GridController::Create(book.get());
    Ref<GridView> view = GridView::initWithFrame({ 0, 0, 1, 1 });
    GraphicsSize frame;

    LargeGrid()
    {
        for (int32_t origin : { 0, 1 }) {
            const int32_t col0 = origin ? kFarCol : 0;
            const int32_t row0 = origin ? kFarRow : 0;
            for (int32_t r = 0; r < 40; ++r) {
                for (int32_t c = 0; c < 60; c += (r % 3 == 0 ? 3 : 1)) {
                    std::string text;
                    if ((r + c) % 4 == 0)
                        text = std::to_string((r + 1) * 1000.25 + c);
                    else if (r % 3 == 0)
                        text = "a wide text that runs over the next two cells " + std::to_string(c);
                    else
                        text = "cell " + std::to_string(c) + "," + std::to_string(r);
                    sheet->SetCellValue(col0 + c, row0 + r, GridBenchText(text).get(), nullptr);
                }
                if (r % 5 == 1)
                    sheet->MergeCells(col0 + 10, row0 + r, 3, 2);
            }
        }
        sheet->SetCellValue(kFarCol + 200, kFarRow + 100, GridBenchText("end").get(), nullptr);
        sheet->SetRowHeights(500000, 20, 31.5, 0);
        sheet->SetColWidths(8000, 10, 120, 0);
        sheet->SetFrozenState(2, 1, 0, 0);
        controller->setWorksheetIndex(0);
        view->setController(controller.get());
        view->worksheetDidLoad();
        frame = { view->getHeaderColumnWidth() + 60 * view->getColumnWidth(1),
            view->getHeaderRowHeight() + 40 * view->getRowHeight(3) };
        view->setFrame({ 0, 0, frame.width, frame.height });
        view->recalculateContentSize();
    }

    void ScrollTo(int32_t col, int32_t row)
    {
        view->SetContentOffset({ view->XFromColNormalised(col) - view->XFromColNormalised(1),
            view->YFromRowNormalised(row) - view->YFromRowNormalised(2) });
    }

    void DrawFrame(GraphicsContext& image)
    {
        GraphicsContext::PushCurrent(image);
        const GraphicsPoint offset = view->GetContentOffset();
        view->drawRect({ offset.x, offset.y, frame.width, frame.height });
        GraphicsContext::PopCurrent();
    }
};

LargeGrid& SharedGrid()
{
    static LargeGrid grid;
    return grid;
}

void BM_GridFrame(benchmark::State& state)
{
    LargeGrid& grid = SharedGrid();
    const bool far = state.range(0) != 0;
    grid.ScrollTo(far ? kFarCol : 1, far ? kFarRow : 2);
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(int(grid.frame.width), int(grid.frame.height));
    for (auto _ : state) {
        image->Clear({ 1, 1, 1, 1 });
        grid.DrawFrame(*image);
    }
    state.SetLabel(far ? "row 1,000,000, column 16,000" : "origin");
}
BENCHMARK(BM_GridFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GridHitTestFar(benchmark::State& state)
{
    LargeGrid& grid = SharedGrid();
    grid.ScrollTo(kFarCol, kFarRow);
    const GraphicsPoint offset = grid.view->GetContentOffset();
    int32_t probe = 0;
    for (auto _ : state) {
        const double x = offset.x + 40 + (probe * 37) % int(grid.frame.width - 40);
        const double y = offset.y + 30 + (probe * 23) % int(grid.frame.height - 30);
        benchmark::DoNotOptimize(grid.view->colFromX(x));
        benchmark::DoNotOptimize(grid.view->rowFromY(y));
        benchmark::DoNotOptimize(grid.view->YFromRow(kFarRow + probe % 40));
        ++probe;
    }
}
BENCHMARK(BM_GridHitTestFar)->Unit(benchmark::kMicrosecond);

void BM_WalkToTheFarRow(benchmark::State& state)
{
    LargeGrid& grid = SharedGrid();
    for (auto _ : state) {
        double y = 0;
        for (int32_t r = 0; r < kFarRow; ++r)
            y += grid.view->getRowHeight(r);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_WalkToTheFarRow)->Unit(benchmark::kMillisecond);

void BM_SelectRegionThousandByThousand(benchmark::State& state)
{
    LargeGrid& grid = SharedGrid();
    for (auto _ : state) {
        Region region = RegionMake(kFarRow - 999, kFarCol - 999, 1000, 1000, false, false);
        grid.view->selectRegion(region);
        benchmark::DoNotOptimize(region);
    }
}
BENCHMARK(BM_SelectRegionThousandByThousand)->Unit(benchmark::kMillisecond);

void BM_AutofillThousandCells(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        LargeGrid& grid = SharedGrid();
        grid.sheet->SetCellValue(0, 100, GridBenchText("1").get(), nullptr);
        grid.sheet->SetCellValue(0, 101, GridBenchText("3").get(), nullptr);
        grid.view->TurnOnAutofill(false);
        grid.ScrollTo(1, 2);
        grid.view->setSelectedRegion(RegionMake(100, 0, 2, 1, false, false));
        state.ResumeTiming();
        grid.view->autofill();
        grid.view->setAutofillDirection(4);
        // The finger a quarter into the row below the last one filled.
        const int32_t last = 100 + 1001;
        grid.view->handleTouchMovedForAutofill(
            { grid.view->XFromCol(0) + grid.view->getColumnWidth(0) / 2,
                grid.view->YFromRow(last + 1) + grid.view->getRowHeight(last + 1) / 4 },
            false);
        grid.view->TurnOnAutofill(false);
        state.PauseTiming();
        if (grid.sheet->GetCellValue(0, last)->View() != u"2003") {
            state.SkipWithError("the fill did not reach the last cell");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutofillThousandCells)->Unit(benchmark::kMillisecond)->Iterations(5);

// A corpus sheet of 13,000 formulas, each with the result its file stores:
// a frame at the origin shows 13 columns of them.
struct StoredGrid {
    UITestHarness harness { UIScreenProfile::Tablet() };
    RefPtr<Workbook> book;
    RefPtr<GridController> controller;
    Ref<GridView> view = GridView::initWithFrame({ 0, 0, 1, 1 });
    GraphicsSize frame;

    StoredGrid()
    {
        std::ifstream in(benchcorpus::SharedDir() + "/corpus/poi/spreadsheet/51710.xlsx", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.empty())
            return;
        Ref<Data> data = Data::Create(std::move(bytes));
        book = XLSXReaderWriter::WorkbookFromXLSXData(data.get(), nullptr, nullptr);
        if (!book)
            return;
        controller = GridController::Create(book.get());
        controller->setWorksheetIndex(0);
        view->setController(controller.get());
        view->worksheetDidLoad();
        frame = { view->getHeaderColumnWidth() + 60 * view->getColumnWidth(1),
            view->getHeaderRowHeight() + 40 * view->getRowHeight(3) };
        view->setFrame({ 0, 0, frame.width, frame.height });
        view->recalculateContentSize();
    }
};

void BM_GridFrameStoredResults(benchmark::State& state)
{
    static StoredGrid grid;
    if (!grid.book) {
        state.SkipWithError("corpus/poi/spreadsheet/51710.xlsx not found under KELMO_SHARED_DIR");
        return;
    }
    const bool stored = state.range(0) != 0;
    grid.book->SetShowStoredResults(stored);
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(int(grid.frame.width), int(grid.frame.height));
    for (auto _ : state) {
        image->Clear({ 1, 1, 1, 1 });
        GraphicsContext::PushCurrent(*image);
        grid.view->drawRect({ 0, 0, grid.frame.width, grid.frame.height });
        GraphicsContext::PopCurrent();
    }
    state.SetLabel(stored ? "stored results" : "computed");
}
BENCHMARK(BM_GridFrameStoredResults)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The shown cells alone of that frame's cells, asked for as often as the
// frame asks (three times a formula cell: its text, its type and padding,
// its colour section), or once.
void BM_ShownCellsOfTheFrame(benchmark::State& state)
{
    static StoredGrid grid;
    if (!grid.book) {
        state.SkipWithError("corpus/poi/spreadsheet/51710.xlsx not found under KELMO_SHARED_DIR");
        return;
    }
    grid.book->SetShowStoredResults(true);
    Worksheet* sheet = grid.book->FindWorksheetByIndex(0);
    const int64_t asks = state.range(0);
    int64_t made = 0;
    for (auto _ : state) {
        for (int32_t row = 0; row < 40; ++row)
            for (int32_t col = 0; col < 60; ++col)
                for (int64_t i = 0; i < asks; ++i)
                    made += sheet->GetShownCell(col, row) ? 1 : 0;
    }
    state.counters["cells_per_frame"] = double(made) / double(state.iterations());
}
BENCHMARK(BM_ShownCellsOfTheFrame)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
