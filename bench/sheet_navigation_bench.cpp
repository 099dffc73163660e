// The worksheet screen's keys on a sheet of a million cells (100,000 rows of
// ten numbers) with 10,000 merged blocks of 3 x 2 cells:
//   BM_ArrowKeyToNextFrame     one Down or Up through the hidden key trapper
//                              (the screen's cursor step, the scroll after
//                              it) and the grid's frame drawn after it;
//   BM_GridFrameAtTheSamePlace the same frame alone (the floor);
//   BM_PageDownOver100kRows    Page Down from A1 until the selection is
//                              past row 100,000 (the count of keys is a
//                              counter; Shift+Page Down moves as Page Down
//                              does, it does not extend);
//   BM_CellMergeInfoPerFrame   the merge record of every cell of a 60 x 40
//                              frame among the blocks;
//   BM_GridMergeCoverPerFrame  the worksheet's own cover lookup the grid
//                              draws with, for the same cells.
// X11's default auto-repeat is 25 keys a second: a key held has 40 ms.

#include "App/Classes/UI/Grid/CellMergeInfo.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/FormulaBar.h"
#include "App/Classes/UI/Worksheet/WorkSheetViewController.h"
#include "App/Classes/UI/Worksheet/WorksheetScrollView.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Engine/XLSXReaderWriter/XLSXReaderWriter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelmo {
namespace {

constexpr int32_t kRows = 100000;
constexpr int32_t kCols = 10;
constexpr int32_t kBlocks = 10000;

class BenchScreen final : public WorkSheetViewController {
public:
    static Ref<BenchScreen> Create(GridController* controller, GridView* grid)
    {
        return adoptRef(new BenchScreen(controller, grid));
    }
    void showMessage(const std::u16string&) override { }

private:
    BenchScreen(GridController* controller, GridView* grid) : WorkSheetViewController(controller, grid)
    {
        setHardwareKeyboardInUse(true);
    }
};

struct MillionCells {
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<Workbook> book = XLSXReaderWriter::NewWorkbookForXLSX(String::Create(u"Sheet1").get());
    Ref<GridController> controller = GridController::Create(nullptr);
    Ref<WorksheetScrollView> scroll = WorksheetScrollView::initWithFrame({ 0, 28, 768, 900 });
    Ref<FormulaBar> bar = FormulaBar::initWithFrame({ 0, 0, 768, 28 });
    RefPtr<BenchScreen> screen;
    Worksheet* sheet = nullptr;

    MillionCells()
    {
        UIKeyboard::setHardwareKeyboard(true);
        controller->setWorkbook(book.get());
        sheet = controller->currentWorksheet();
        for (int32_t r = 0; r < kRows; ++r) {
            for (int32_t c = 0; c < kCols; ++c)
                sheet->SetCellValue(c, r, String::Create(std::u16string(u"1") + char16_t(u'0' + c)).get(), nullptr);
        }
        // A block every tenth row, in columns B:D.
        for (int32_t b = 0; b < kBlocks; ++b)
            sheet->MergeCells(1, b * (kRows / kBlocks) + 3, 2, 1);
        screen = BenchScreen::Create(controller.get(), &scroll->worksheetView());
        harness.window().addSubview(*bar);
        harness.window().addSubview(*scroll);
        grid().setWorksheetViewController(screen.get());
        scroll->setController(controller.get());
        scroll->worksheetDidLoad();
        screen->setFormulaBarView(bar.get());
        screen->setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
        screen->registerForKeyboardNotifications();
        grid().becomeFirstResponder();
        harness.advance(0.1);
    }
    ~MillionCells()
    {
        screen->unRegisterForKeyboardNotifications();
        grid().RemoveCursorTrapper();
        grid().setWorksheetViewController(nullptr);
    }
    GridView& grid() { return scroll->worksheetView(); }
    void DrawFrame(GraphicsContext& image)
    {
        image.Clear({ 1, 1, 1, 1 });
        GraphicsContext::PushCurrent(image);
        const GraphicsPoint offset = grid().GetContentOffset();
        grid().drawRect({ offset.x, offset.y, 768, 900 });
        GraphicsContext::PopCurrent();
    }
};

MillionCells& Shared()
{
    static MillionCells cells;
    return cells;
}

// Moves the selection into the blocks' rows, far down the sheet.
void StartAt(MillionCells& cells, int32_t row)
{
    cells.screen->setSelectedRegion(RegionMake(row, 1, 1, 1, false, false));
    cells.harness.advance(0);
}

void BM_ArrowKeyToNextFrame(benchmark::State& state)
{
    MillionCells& cells = Shared();
    StartAt(cells, 50000);
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(768, 900);
    int64_t keys = 0;
    for (auto _ : state) {
        cells.harness.pressKey(keys++ % 40 < 20 ? UIKey::kDown : UIKey::kUp);
        cells.harness.advance(0);
        cells.DrawFrame(*image);
    }
    state.SetLabel("row " + std::to_string(cells.grid().selectedRegion().row + 1));
}
BENCHMARK(BM_ArrowKeyToNextFrame)->Unit(benchmark::kMillisecond);

void BM_GridFrameAtTheSamePlace(benchmark::State& state)
{
    MillionCells& cells = Shared();
    StartAt(cells, 50000);
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(768, 900);
    for (auto _ : state)
        cells.DrawFrame(*image);
}
BENCHMARK(BM_GridFrameAtTheSamePlace)->Unit(benchmark::kMillisecond);

void BM_PageDownOver100kRows(benchmark::State& state)
{
    MillionCells& cells = Shared();
    int64_t keys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cells.screen->setSelectedRegion(RegionMake(0, 0, 1, 1, false, false));
        cells.harness.advance(0);
        state.ResumeTiming();
        keys = 0;
        while (cells.grid().selectedRegion().row < kRows && keys < kRows) {
            cells.harness.pressKey(UIKey::kPageDown);
            cells.harness.advance(0);
            ++keys;
        }
    }
    state.counters["keys"] = double(keys);
    state.counters["row"] = double(cells.grid().selectedRegion().row + 1);
}
BENCHMARK(BM_PageDownOver100kRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CellMergeInfoPerFrame(benchmark::State& state)
{
    MillionCells& cells = Shared();
    int64_t records = 0;
    for (auto _ : state) {
        for (int32_t r = 50000; r < 50040; ++r) {
            for (int32_t c = 0; c < 60; ++c)
                records += CellMergeInfo::GetCellMergeInfo(cells.sheet, c, r) != nullptr;
        }
    }
    benchmark::DoNotOptimize(records);
}
BENCHMARK(BM_CellMergeInfoPerFrame)->Unit(benchmark::kMicrosecond);

void BM_GridMergeCoverPerFrame(benchmark::State& state)
{
    MillionCells& cells = Shared();
    int64_t covered = 0;
    for (auto _ : state) {
        for (int32_t r = 50000; r < 50040; ++r) {
            for (int32_t c = 0; c < 60; ++c) {
                bool cover = false;
                int32_t cols = 0, rows = 0, topCol = 0, topRow = 0;
                cells.sheet->GetCellMergeInfo(c, r, true, &cover, &cols, &rows, &topCol, &topRow);
                covered += cover;
            }
        }
    }
    benchmark::DoNotOptimize(covered);
}
BENCHMARK(BM_GridMergeCoverPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelmo
