// The worksheet list over the phone editor on the workbook of
// bench/gen_sheet_list_book.py (KELMO_BENCH_LIST_XLSX, default
// /tmp/kelmo_sheet_list.xlsx: 50 sheets of 2,000 rows by 10 columns):
//   BM_ListLoadScrollViews the pages made again (what the list does on
//                          opening, after a rename or a deletion and on a
//                          rotation): 50 picture views and delete buttons,
//                          the pictures of the pages near the one shown
//                          drawn, the editor's grid switched to each and
//                          put back;
//   BM_ListPageTurn        a turn to the next page (one more picture drawn,
//                          one freed), against
//   BM_GridFrames50        50 frames of the grid, one on each sheet (the
//                          floor: what drawing every page would cost).

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Worksheet/MultipleWorksheetController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIPageControl.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIViewController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelmo {
namespace {

std::string WorkbookPath()
{
    const char* path = std::getenv("KELMO_BENCH_LIST_XLSX");
    return path && *path ? path : "/tmp/kelmo_sheet_list.xlsx";
}

struct ListEditor {
    ListEditor()
    {
        char pattern[] = "/tmp/kelmo-sheetlistbench-XXXXXX";
        scratch = ::mkdtemp(pattern) ? pattern : "/tmp";
        ContainerError error;
        container = SecureContainer::Open(scratch + "/root", harness.runLoop(), &error);
        if (container)
            OfficeFileManager::SetDefaultContainerRoot(container->root());
        WorkSheetEditorViewController::Setup setup;
        setup.ownWindow = true;
        const std::string file = WorkbookPath();
        setup.open = [file](const String*) {
            DocumentService::OpenRequest request;
            request.name = file;
            return DocumentService::OpenFile(file, request);
        };
        editor = WorkSheetEditorViewController::initWithSetup(std::move(setup));
        editor->supportsAutoSave = false;
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::CreateFromUTF8Lossy("list.xlsx");
        editor->sheet = entry;
        navigation = UINavigationController::controllerWithRootViewController(*editor);
        harness.window().setRootViewController(navigation.get());
        for (int i = 0; i < 600 && !(editor->workbook() && editor->worksheetView()); ++i)
            harness.advance(0.05);
        harness.advance(1);
        if (!editor->workbook())
            return;
        editor->viewWorksheets();
        harness.advance(1);
    }
    UITestHarness harness { UIScreenProfile::Phone() };
    std::string scratch;
    std::unique_ptr<SecureContainer> container;
    RefPtr<WorkSheetEditorViewController> editor;
    RefPtr<UINavigationController> navigation;
};

// Made once and never taken down: at exit the thread's drawing state is
// gone before statics go, so only its scratch folder is removed then.
std::string g_scratch;

ListEditor* Shared()
{
    static ListEditor* list = [] {
        auto* made = new ListEditor();
        g_scratch = made->scratch;
        std::atexit([] { std::filesystem::remove_all(g_scratch); });
        return made;
    }();
    return list->editor->worksheetList() ? list : nullptr;
}

void BM_ListLoadScrollViews(benchmark::State& state)
{
    ListEditor* list = Shared();
    if (!list) {
        state.SkipWithError("the workbook did not open: make it with bench/gen_sheet_list_book.py");
        return;
    }
    MultipleWorksheetController& controller = *list->editor->worksheetList();
    for (auto _ : state)
        controller.loadScrollViews(false);
    state.counters["sheets"] = double(list->editor->workbook()->GetWorksheetCount());
}
BENCHMARK(BM_ListLoadScrollViews)->Unit(benchmark::kMillisecond);

void BM_ListPageTurn(benchmark::State& state)
{
    ListEditor* list = Shared();
    if (!list) {
        state.SkipWithError("the workbook did not open: make it with bench/gen_sheet_list_book.py");
        return;
    }
    MultipleWorksheetController& controller = *list->editor->worksheetList();
    UIPageControl& dots = *controller.pageControl();
    long page = 10;
    dots.setCurrentPage(page);
    controller.doChangePageWithAnimation(false);
    for (auto _ : state) {
        page = page >= 40 ? 10 : page + 1;
        dots.setCurrentPage(page);
        controller.doChangePageWithAnimation(false);
    }
}
BENCHMARK(BM_ListPageTurn)->Unit(benchmark::kMillisecond);

void BM_GridFrames50(benchmark::State& state)
{
    ListEditor* list = Shared();
    if (!list) {
        state.SkipWithError("the workbook did not open: make it with bench/gen_sheet_list_book.py");
        return;
    }
    GridView& grid = *list->editor->worksheetView();
    GridController& controller = *list->editor->gridController();
    const int32_t shown = controller.currentWorksheetIndex();
    const int32_t count = int32_t(list->editor->workbook()->GetWorksheetCount());
    RefPtr<GraphicsContext> image
        = GraphicsContext::CreateImage(int(grid.frame().width), int(std::max(1.0, grid.frame().height)));
    for (auto _ : state) {
        for (int32_t i = 0; i < count; ++i) {
            controller.setWorksheetIndex(i);
            image->Clear({ 1, 1, 1, 1 });
            GraphicsContext::PushCurrent(*image);
            const GraphicsPoint offset = grid.GetContentOffset();
            grid.drawRect({ offset.x, offset.y, grid.frame().width, grid.frame().height });
            GraphicsContext::PopCurrent();
        }
    }
    controller.setWorksheetIndex(shown);
    state.counters["frames"] = double(count);
}
BENCHMARK(BM_GridFrames50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
