// The sheet editor's bars on every selection change, over the million-cell
// workbook of bench/gen_xlsx_1m.py (KELMO_BENCH_XLSX, default
// /tmp/kelmo_xlsx_1m.xlsx) opened in the editor on the phone (whose toolbar
// enableButtons governs) and the pad (whose font control updateFontToolbar
// re-dresses):
//   BM_SelectionChangeWithBars  the selection set, enableButtons and
//                               updateFontToolbar, the grid's frame drawn;
//   BM_SelectionRedrawAlone     the selection set and the frame drawn (the
//                               floor);
// each for one cell, a 1,000 x 1,000 range and whole columns A:J.
//   BM_ToolbarRebuild           a rotation's rebuild of the phone bar
//                               (setupToolbarItems, enableButtons);
//   BM_ScreenFrame              one frame of the whole window (the floor).

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIViewController.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace kelmo {
namespace {

// Times the bars' share of a selection change by running the same loop with and without the bar
// updates. Two editors, one per screen profile, are built on first use and kept for the whole
// process, so opening the workbook stays outside every timed loop. SelectionChange takes its
// editor from Shared, its alternating regions from Selection, and paints the grid into an
// offscreen image through DrawGrid. Because the editors are shared, the selection one benchmark
// leaves behind is the state the next one starts from.
std::string WorkbookPath()
{
    const char* path = std::getenv("KELMO_BENCH_XLSX");
    return path && *path ? path : "/tmp/kelmo_xlsx_1m.xlsx";
}

// One editor in its own harness window. The harness is declared first because the container is
// opened on its run loop, so it must be built before the container and destroyed after it.
struct Editor {
    explicit Editor(const UIScreenProfile& profile) : harness(profile)
    {
        // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable
        // array, not a pointer to a literal.
        char pattern[] = "/tmp/kelmo-sheetbarsbench-XXXXXX";
        scratch = ::mkdtemp(pattern) ? pattern : "/tmp";
        ContainerError error;
        container = SecureContainer::Open(scratch + "/root", harness.runLoop(), &error);
        if (container)
            OfficeFileManager::SetDefaultContainerRoot(container->root());
        WorkSheetEditorViewController::Setup setup;
        setup.ownWindow = true;
        const std::string file = WorkbookPath();
        // The path is captured by value because the closure is moved into the controller's setup
        // and can run after this constructor's locals are gone.
        setup.open = [file](const String*) {
            DocumentService::OpenRequest request;
            request.name = file;
            return DocumentService::OpenFile(file, request);
        };
        editor = WorkSheetEditorViewController::initWithSetup(std::move(setup));
        editor->supportsAutoSave = false;
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::CreateFromUTF8Lossy("bench");
        editor->sheet = entry;
        navigation = UINavigationController::controllerWithRootViewController(*editor);
        harness.window().setRootViewController(navigation.get());
        // Polls in steps of 0.5, at most 200 of them (100 seconds of harness time), and stops as
        // soon as a workbook is there. A failed open still ends the constructor; SelectionChange
        // then finds the null workbook and reports it.
        for (int i = 0; i < 200 && !editor->workbook(); ++i)
            harness.advance(0.5);
        harness.advance(1);
    }
    ~Editor()
    {
        // The window lets go of the controller first and the loop runs once more while editor and
        // container still exist. The container is closed before its folder is deleted.
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        editor = nullptr;
        navigation = nullptr;
        container.reset();
        std::filesystem::remove_all(scratch);
    }
    void DrawGrid(GraphicsContext& image)
    {
        GridView& grid = *editor->worksheetView();
        image.Clear({ 1, 1, 1, 1 });
        GraphicsContext::PushCurrent(image);
        // drawRect is given the frame's size placed at the scroll offset, so the rectangle follows
        // the visible part of the sheet. It takes no context, so the image is made current around
        // the call, and the push needs its pop.
        const GraphicsPoint offset = grid.GetContentOffset();
        grid.drawRect({ offset.x, offset.y, grid.frame().width, grid.frame().height });
        GraphicsContext::PopCurrent();
    }
    UITestHarness harness;
    std::string scratch;
    std::unique_ptr<SecureContainer> container;
    RefPtr<WorkSheetEditorViewController> editor;
    RefPtr<UINavigationController> navigation;
};

Editor& Shared(bool pad)
{
    // Both statics are built by the first call, whichever one is asked for, so even a phone-only
    // run opens the workbook twice.
    static Editor phone(UIScreenProfile::Phone());
    static Editor tablet(UIScreenProfile::Tablet());
    return pad ? tablet : phone;
}

// 0 one cell, 1 a 1,000 x 1,000 range, 2 whole columns A:J; two of each
// kind alternate so every change is a change.
Region Selection(int64_t kind, int64_t turn)
{
    // Turns 0, 1, 2 give shifts 0, 1, 0, so for one cell the first argument runs 2, 3, 2.
    const int32_t shift = int32_t(turn % 2);
    if (kind == 0)
        return RegionMake(2 + shift, 40000, 1, 1, false, false);
    if (kind == 1)
        return RegionMake(shift, 1000, 1000, 1000, false, false);
    return RegionMake(shift, 0, 0, 10, false, true);
}

const char* KindName(int64_t kind)
{
    return kind == 0 ? "cell" : kind == 1 ? "1,000 x 1,000" : "whole columns";
}

void SelectionChange(benchmark::State& state, bool bars)
{
    const bool pad = state.range(1) != 0;
    Editor& editor = Shared(pad);
    if (!editor.editor->workbook()) {
        state.SkipWithError("the workbook did not open: make it with bench/gen_xlsx_1m.py");
        return;
    }
    GridView& grid = *editor.editor->worksheetView();
    // Made once, outside the loop. The height is held to at least 1 so that a grid with no height
    // still gives a usable image size.
    RefPtr<GraphicsContext> image
        = GraphicsContext::CreateImage(int(grid.frame().width), int(std::max(1.0, grid.frame().height)));
    int64_t turn = 0;
    for (auto _ : state) {
        Region region = Selection(state.range(0), turn++);
        grid.selectRegion(region);
        if (bars) {
            editor.editor->enableButtons();
            editor.editor->updateFontToolbar();
        }
        // Drawn in both variants, so subtracting one result from the other leaves the two bar
        // calls.
        editor.DrawGrid(*image);
    }
    state.SetLabel(std::string(KindName(state.range(0))) + (pad ? ", pad" : ", phone"));
}

void BM_SelectionChangeWithBars(benchmark::State& state)
{
    SelectionChange(state, true);
}
void BM_SelectionRedrawAlone(benchmark::State& state)
{
    SelectionChange(state, false);
}
// The first list is the selection kind and the second the screen (0 phone, 1 pad), which gives 3 x
// 2 = 6 runs, read back as range(0) and range(1).
BENCHMARK(BM_SelectionChangeWithBars)->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionRedrawAlone)->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })->Unit(benchmark::kMillisecond);

void BM_ToolbarRebuild(benchmark::State& state)
{
    Editor& editor = Shared(false);
    for (auto _ : state) {
        editor.editor->setupToolbarItems();
        // Follows the rebuild, so the button states are set on the bar just made and both steps
        // count in the time.
        editor.editor->enableButtons();
    }
}
BENCHMARK(BM_ToolbarRebuild)->Unit(benchmark::kMillisecond);

void BM_ScreenFrame(benchmark::State& state)
{
    Editor& editor = Shared(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.harness.render());
}
BENCHMARK(BM_ScreenFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
