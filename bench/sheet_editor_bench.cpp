// The sheet editor screen over the workbook of bench/gen_sheet_editor_book.py
// (KELMO_BENCH_EDITOR_XLSX, default /tmp/kelmo_sheet_editor.xlsx: 100,000
// rows of 10 columns, 10,000 formulas over column A) on the pad profile:
//   BM_OpenToFirstFrame   in a child process: the screen set in a window
//                         (its viewDidAppear), its 0.1 s load on the
//                         harness clock and the first frame drawn; the
//                         child's peak memory, the longest run-loop turn
//                         and whether the busy screen showed before the
//                         load; against
//   BM_ConvertFirstScreen `kelmo convert BOOK OUT.png --range VISIBLE`
//                         (KELMO_BENCH_KELMO, the same build's kelmo) of
//                         the cells the screen showed, its peak memory;
//   BM_CommitAndFrame     a value typed into A1 or A99990 and Return (the
//                         commit, its recalculation, the move down) and
//                         the grid's frame, against
//   BM_GridFrame          the grid's frame at the same place (the floor);
//   BM_ScrollStepAndFrame one screen down or up near row 50,000 and the
//                         frame;
//   BM_ReferenceDrag      while =SUM( is typed, the reference dragged one
//                         step further down each iteration, over 1,000
//                         rows, and the frame.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIViewController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Drives the sheet editor screen in a test harness and times opening, committing, drawing,
// scrolling and dragging a reference. Opening runs in a forked child per iteration, which sends an
// OpenReport back through a pipe; the range it reports goes through g_visibleRange to the convert
// benchmark, so the open benchmark has to run first for the two to cover the same cells. The other
// benchmarks use one Editor from Shared(), and what they type or select stays in it for the next
// one. Registration order therefore matters.
extern char** environ;

namespace kelmo {
namespace {

using Clock = std::chrono::steady_clock;

// The rows a reference drag goes over.
constexpr int32_t kDragRows = 1000;

// An empty variable counts as unset and gives the default path.
std::string WorkbookPath()
{
    const char* path = std::getenv("KELMO_BENCH_EDITOR_XLSX");
    return path && *path ? path : "/tmp/kelmo_sheet_editor.xlsx";
}

// Column letters have no zero digit, so the loop works on col + 1 and takes 1 off before each
// division. Column 0 gives A and 25 gives Z; for 26, c is 27, which yields A, then c becomes 1 and
// yields another A, giving AA.
std::string ColumnName(int32_t col)
{
    std::string name;
    for (int32_t c = col + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

struct Editor {
    Editor()
    {
        char pattern[] = "/tmp/kelmo-sheeteditorbench-XXXXXX";
        scratch = ::mkdtemp(pattern) ? pattern : "/tmp";
        ContainerError error;
        container = SecureContainer::Open(scratch + "/root", harness.runLoop(), &error);
        if (container)
            OfficeFileManager::SetDefaultContainerRoot(container->root());
        WorkSheetEditorViewController::Setup setup;
        setup.ownWindow = true;
        const std::string file = WorkbookPath();
        // The callback runs later, when the screen loads, so it holds its own copy of the path. It
        // ignores the name it is given and opens the benchmark's file, whatever the entry below is
        // called.
        setup.open = [file](const String*) {
            DocumentService::OpenRequest request;
            request.name = file;
            return DocumentService::OpenFile(file, request);
        };
        editor = WorkSheetEditorViewController::initWithSetup(std::move(setup));
        editor->supportsAutoSave = false;
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::CreateFromUTF8Lossy("bench.xlsx");
        std::error_code ignored;
        const uintmax_t size = std::filesystem::file_size(file, ignored);
        // On failure file_size returns the largest uintmax_t value. It becomes 0 here, so a
        // missing file does not look like a huge one; the failure then shows up as Show()
        // returning false.
        entry->fileSize = size == static_cast<uintmax_t>(-1) ? 0 : static_cast<uint64_t>(size);
        editor->sheet = entry;
        navigation = UINavigationController::controllerWithRootViewController(*editor);
    }
    // Shows the screen and turns the run loop until the workbook is in the
    // grid; the longest turn, and whether the busy screen was up before
    // the load, are kept.
    bool Show()
    {
        harness.window().setRootViewController(navigation.get());
        // A turn of zero seconds lets the screen appear without moving the harness clock, so the
        // delayed load is not yet due and the busy screen can be looked for.
        harness.advance(0);
        UIView* busy = editor->view()->viewWithTag(kActivityScreenViewTag);
        busyBeforeLoad = busy && !busy->isHidden() && !editor->workbook();
        // At most 400 turns of 0.05 s, or 20 s on the harness clock, so a workbook that cannot be
        // opened ends the wait. Each turn is measured in real time, which is what shows how long
        // the load blocks the run loop.
        for (int i = 0; i < 400 && !(editor->workbook() && editor->worksheetView()); ++i) {
            const Clock::time_point start = Clock::now();
            harness.advance(0.05);
            longestTurn = std::max(longestTurn, std::chrono::duration<double>(Clock::now() - start).count());
        }
        return editor->workbook() && editor->worksheetView();
    }
    ~Editor()
    {
        // The screen leaves the window and the clock runs one more second while the editor and its
        // container still exist, so that callbacks already scheduled do not find them gone.
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        editor = nullptr;
        navigation = nullptr;
        container.reset();
        std::filesystem::remove_all(scratch);
    }
    // Valid only after Show() has returned true, since the view is dereferenced unchecked.
    GridView& Grid() { return *editor->worksheetView(); }
    void DrawGrid(GraphicsContext& image)
    {
        GridView& grid = Grid();
        image.Clear({ 1, 1, 1, 1 });
        // drawRect takes no context, so the image is made the current one around the call, and the
        // push and pop must stay paired. The rectangle is in content coordinates: it starts at the
        // scroll offset, not at zero.
        GraphicsContext::PushCurrent(image);
        const GraphicsPoint offset = grid.GetContentOffset();
        grid.drawRect({ offset.x, offset.y, grid.frame().width, grid.frame().height });
        GraphicsContext::PopCurrent();
    }
    // The cells the grid shows, as an A1 range.
    std::string VisibleRange()
    {
        GridView& grid = Grid();
        const GraphicsPoint offset = grid.GetContentOffset();
        // The probes sit one unit inside the frame, so a cell that only touches an edge is not
        // counted. The max calls keep the start at 0 or above and the end no smaller than the
        // start. Columns 0 to 9 with rows 0 to 39 give A1:J40.
        const int32_t c0 = std::max(0, grid.colFromX(offset.x + 1, false));
        const int32_t r0 = std::max(0, grid.rowFromY(offset.y + 1, false));
        const int32_t c1 = std::max(c0, grid.colFromX(offset.x + grid.frame().width - 1, false));
        const int32_t r1 = std::max(r0, grid.rowFromY(offset.y + grid.frame().height - 1, false));
        return ColumnName(c0) + std::to_string(r0 + 1) + ":" + ColumnName(c1) + std::to_string(r1 + 1);
    }
    // Declared first, so it exists before the constructor body uses its run loop and is destroyed
    // after the other members.
    UITestHarness harness { UIScreenProfile::Tablet() };
    std::string scratch;
    std::unique_ptr<SecureContainer> container;
    RefPtr<WorkSheetEditorViewController> editor;
    RefPtr<UINavigationController> navigation;
    bool busyBeforeLoad = false;
    double longestTurn = 0;
};

// What the open in a child process reports back.
struct OpenReport {
    double seconds = 0;
    double longestTurn = 0;
    bool busyBeforeLoad = false;
    bool loaded = false;
    // The report crosses the pipe as raw bytes, so the text lies inside the struct; a std::string
    // would hand the parent a pointer into the child's memory.
    char range[64] = {};
};

// Keeps this default if the open benchmark was filtered out or failed.
std::string g_visibleRange = "A1:J40";

// On Linux ru_maxrss is in kilobytes: 204,800 gives 200.
double PeakMegabytes(const struct rusage& usage)
{
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_OpenToFirstFrame(benchmark::State& state)
{
    double peak = 0, turn = 0;
    bool busy = true;
    for (auto _ : state) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        // A new process per open means that no iteration profits from a workbook opened by an
        // earlier one, and that peak memory can be read per open.
        const pid_t child = ::fork();
        // The child must not return into the benchmark loop. It leaves by _exit, which runs no
        // exit handlers and does not flush output buffers copied from the parent.
        if (child == 0) {
            ::close(pipeEnds[0]);
            OpenReport report;
            {
                const Clock::time_point start = Clock::now();
                Editor editor;
                report.loaded = editor.Show();
                if (report.loaded)
                    benchmark::DoNotOptimize(editor.harness.render());
                // The time runs from before the Editor is built until the first frame is rendered.
                // It is taken before the visible range is worked out and before the Editor is torn
                // down, so neither counts.
                report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
                report.longestTurn = editor.longestTurn;
                report.busyBeforeLoad = editor.busyBeforeLoad;
                if (report.loaded)
                    std::snprintf(report.range, sizeof report.range, "%s", editor.VisibleRange().c_str());
            }
            (void)!::write(pipeEnds[1], &report, sizeof report);
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        OpenReport report;
        // The parent has already closed its write end, so if the child dies early the read returns
        // 0 instead of blocking. A short read is treated as a failed open.
        const bool read = ::read(pipeEnds[0], &report, sizeof report) == ssize_t(sizeof report);
        ::close(pipeEnds[0]);
        int status = 0;
        // wait4 reaps this child and returns its usage alone, whereas RUSAGE_CHILDREN would give
        // the largest peak among all children so far.
        struct rusage usage { };
        ::wait4(child, &status, 0, &usage);
        if (!read || !report.loaded) {
            state.SkipWithError("the workbook did not open: make it with bench/gen_sheet_editor_book.py");
            return;
        }
        state.SetIterationTime(report.seconds);
        peak = std::max(peak, PeakMegabytes(usage));
        turn = std::max(turn, report.longestTurn);
        // One iteration without the busy screen is enough to make the counter 0, just as peak and
        // turn keep the worst value.
        busy = busy && report.busyBeforeLoad;
        g_visibleRange = report.range;
    }
    state.counters["peak_MB"] = peak;
    state.counters["longest_turn_ms"] = turn * 1000;
    state.counters["busy_first"] = busy ? 1 : 0;
    state.SetLabel(g_visibleRange);
}
BENCHMARK(BM_OpenToFirstFrame)->Iterations(3)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ConvertFirstScreen(benchmark::State& state)
{
    const char* kelmo = std::getenv("KELMO_BENCH_KELMO");
    if (!kelmo || !*kelmo) {
        state.SkipWithError("set KELMO_BENCH_KELMO to the kelmo program of this build");
        return;
    }
    const std::string book = WorkbookPath();
    const std::string out = "/tmp/kelmo-sheeteditorbench-" + std::to_string(::getpid()) + ".png";
    double peak = 0;
    for (auto _ : state) {
        std::string range = g_visibleRange;
        const char* argv[] = { kelmo, "convert", book.c_str(), out.c_str(), "--range", range.c_str(), nullptr };
        const Clock::time_point start = Clock::now();
        pid_t child = 0;
        // The program must be given as a path, since posix_spawn does not search PATH. It returns
        // an error number, not -1, hence the test against 0.
        if (::posix_spawn(&child, kelmo, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("kelmo did not start");
            return;
        }
        int status = 0;
        struct rusage usage { };
        ::wait4(child, &status, 0, &usage);
        // This time includes starting and ending the process, while the open benchmark's clock
        // starts inside its child.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kelmo convert failed");
            return;
        }
        peak = std::max(peak, PeakMegabytes(usage));
    }
    std::filesystem::remove(out);
    state.counters["peak_MB"] = peak;
    state.SetLabel(g_visibleRange);
}
BENCHMARK(BM_ConvertFirstScreen)->Iterations(3)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The editor is made on the first call and kept for the rest of the process. If the workbook did
// not load, there is no second try: later calls return null too, and callers must check for it.
Editor* Shared()
{
    static std::unique_ptr<Editor> editor = [] {
        auto made = std::make_unique<Editor>();
        made->Show();
        return made;
    }();
    return editor->editor->workbook() ? editor.get() : nullptr;
}

RefPtr<GraphicsContext> FrameImage(Editor& editor)
{
    GridView& grid = editor.Grid();
    // The size is cut to whole pixels, and a height below 1 becomes 1.
    return GraphicsContext::CreateImage(int(grid.frame().width), int(std::max(1.0, grid.frame().height)));
}

// Row 1 or row 99,990 (index 99,989), selected and scrolled to.
int32_t PlaceRow(int64_t which)
{
    return which == 0 ? 0 : 99989;
}

void PlaceAt(Editor& editor, int32_t row)
{
    WorkSheetViewController& screen = *editor.editor->sheetScreen();
    screen.doSelectRegion(RegionMake(row, 0, 1, 1, false, false));
    editor.Grid().scrollToSelection();
    // One short turn lets work queued by the selection and the scroll run before the caller goes
    // on.
    editor.harness.advance(0.05);
}

void BM_CommitAndFrame(benchmark::State& state)
{
    Editor* editor = Shared();
    if (!editor) {
        state.SkipWithError("the workbook did not open: make it with bench/gen_sheet_editor_book.py");
        return;
    }
    const int32_t row = PlaceRow(state.range(0));
    RefPtr<GraphicsContext> image = FrameImage(*editor);
    FormulaBar& bar = *editor->editor->formulaBarView();
    WorkSheetViewController& screen = *editor->editor->sheetScreen();
    int64_t turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Return moves the selection down, so the row has to be selected again before each commit.
        // This and the typing are untimed.
        PlaceAt(*editor, row);
        bar.setFocus();
        // Typed values run 7, 8, 9, 10, 11 and then 7 again, so within a run no commit repeats the
        // value before it.
        editor->harness.typeText(std::to_string(7 + turn++ % 5));
        state.ResumeTiming();
        bar.textFieldShouldReturn(bar.formulaField());
        editor->DrawGrid(*image);
    }
    // The label marks a read-only screen, so that its figure is not taken for that of a real
    // commit.
    state.SetLabel("row " + std::to_string(row + 1) + (screen.viewOnly() ? " (read-only!)" : ""));
}
BENCHMARK(BM_CommitAndFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GridFrame(benchmark::State& state)
{
    Editor* editor = Shared();
    if (!editor) {
        state.SkipWithError("the workbook did not open: make it with bench/gen_sheet_editor_book.py");
        return;
    }
    const int32_t row = PlaceRow(state.range(0));
    // Same place and same drawing as in BM_CommitAndFrame but with no edit, so the difference
    // between the two is the cost of the commit. Drawing does not scroll, so placing once is
    // enough.
    PlaceAt(*editor, row);
    RefPtr<GraphicsContext> image = FrameImage(*editor);
    for (auto _ : state)
        editor->DrawGrid(*image);
    state.SetLabel("row " + std::to_string(row + 1));
}
BENCHMARK(BM_GridFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScrollStepAndFrame(benchmark::State& state)
{
    Editor* editor = Shared();
    if (!editor) {
        state.SkipWithError("the workbook did not open: make it with bench/gen_sheet_editor_book.py");
        return;
    }
    PlaceAt(*editor, 50000);
    GridView& grid = editor->Grid();
    RefPtr<GraphicsContext> image = FrameImage(*editor);
    const GraphicsPoint home = grid.GetContentOffset();
    const double step = grid.frame().height;
    int64_t turn = 0;
    for (auto _ : state) {
        // Even turns go one frame height below home and odd turns return to it, so each frame
        // shows different rows from the last and the position never drifts.
        grid.SetContentOffset({ home.x, home.y + (turn++ % 2 ? 0 : step) });
        editor->DrawGrid(*image);
    }
}
BENCHMARK(BM_ScrollStepAndFrame)->Unit(benchmark::kMillisecond);

void BM_ReferenceDrag(benchmark::State& state)
{
    Editor* editor = Shared();
    if (!editor) {
        state.SkipWithError("the workbook did not open: make it with bench/gen_sheet_editor_book.py");
        return;
    }
    WorkSheetViewController& screen = *editor->editor->sheetScreen();
    FormulaBar& bar = *editor->editor->formulaBarView();
    GridView& grid = editor->Grid();
    RefPtr<GraphicsContext> image = FrameImage(*editor);
    constexpr int32_t kRows = kDragRows;
    // Starting at the limit sends the first iteration through the setup below.
    int32_t step = kRows;
    for (auto _ : state) {
        if (step >= kRows) {
            state.PauseTiming();
            // The cell is selected before typing begins, because once =SUM( is in the bar a
            // selection counts as a reference. Clearing the field first keeps old text out of the
            // formula.
            PlaceAt(*editor, 200);
            bar.setFocus();
            bar.formulaField().setText(u"");
            editor->harness.typeText("=SUM(");
            step = 1;
            state.ResumeTiming();
        }
        // The drag from K1 down to row step + 1, the grid following it.
        const Region region = RegionMake(0, 10, ++step, 1, false, false);
        // After setup, step goes from 1 to 2 and the region is K1:K2; each later iteration adds a
        // row.
        screen.doSelectRegion(region);
        // Row indexes start at 0, so step - 1 is the region's last row: index 1, or K2, when step
        // is 2.
        grid.scrollToRange(RegionMake(step - 1, 10, 1, 1, false, false));
        editor->DrawGrid(*image);
    }
    const std::u16string& text = bar.formulaField().text();
    state.SetLabel(String::Create(text.substr(0, 24))->UTF8());
    // The label is built before this, as it needs the field's text. Clearing the field and hiding
    // the keyboard keeps the unfinished formula out of the shared editor.
    bar.formulaField().setText(u"");
    bar.hideKeyboard();
}
// With 999 iterations step runs from 2 to 1,000, so the setup happens once and the drag ends at
// K1:K1000.
BENCHMARK(BM_ReferenceDrag)->Iterations(kDragRows - 1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
