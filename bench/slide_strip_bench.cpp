// The strip's commands on a 500-slide deck (themes.pptx cloned to 500
// slides, as presentation_editor_bench makes it; KELMO_BENCH_DECK names
// another): each command from its notification to the strip redrawn and
// the affected thumbnail rendered, against a 16 ms frame; a drag across 100
// slides with the strip scrolling at its end, the work of each 0.02 s tick
// against 10 ms; a save after 50 commands against LibreOffice's open and
// save of the same deck (soffice --convert-to pptx), timed once in the same
// run when soffice is there.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace kelmo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

DocumentOpenResult Open(const std::string& path)
{
    DocumentService::OpenRequest request;
    request.name = path;
    request.password = []() { return RefPtr<String>(); };
    return DocumentService::OpenFile(path, request);
}

const std::string& Deck()
{
    static const std::string path = [] {
        if (const char* given = std::getenv("KELMO_BENCH_DECK"))
            return std::string(given);
        const std::string made = (fs::temp_directory_path() / "kelmo-presentation-500.pptx").string();
        if (fs::exists(made))
            return made;
        const char* shared = std::getenv("KELMO_SHARED_DIR");
        DocumentOpenResult opened
            = Open(std::string(shared && *shared ? shared : "../shared") + "/corpus/poi/slideshow/themes.pptx");
        PresentationDocument* deck = opened.document ? opened.document->GetPresentation() : nullptr;
        if (!deck)
            return std::string();
        const uint32_t originals = deck->GetSlideCount();
        for (uint32_t i = 0; deck->GetSlideCount() < 500; ++i)
            if (!deck->CloneSlide(deck->FindSlideByIndex(i % originals), deck->GetSlideCount()))
                break;
        DocumentSaveResult written = DocumentService::Write(*opened.document, DocumentWriteFormat::Same);
        if (!written.bytes)
            return std::string();
        std::ofstream out(made, std::ios::binary);
        out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
        return made;
    }();
    return path;
}

// The editor over the deck in the harness's pad window, every thumbnail
// rendered.
struct Screen {
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<PresentationViewController> editor = PresentationViewController::init();
    RefPtr<GraphicsContext> context;

    Screen()
    {
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
        harness.window().setFrame(UIScreen::mainScreen().bounds());
        PresentationViewController::Setup setup;
        const std::string path = Deck();
        setup.open = [path](const String*) { return Open(path); };
        editor = PresentationViewController::initWithSetup(std::move(setup));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->name = String::Create(u"deck.pptx");
        editor->sheet = entry;
        editor->supportsAutoSave = false;
        harness.window().setRootViewController(editor.get());
        harness.advance(1.2);
        drain();
        const GraphicsRect frame = strip().frame();
        context = GraphicsContext::CreateImage(int(frame.width), int(frame.height));
    }
    ~Screen()
    {
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
    }
    ScrollingSlideList& strip() { return *editor->_scrollingSlideList; }
    size_t missing()
    {
        size_t count = 0;
        for (size_t i = 0; i < strip().count(); ++i)
            count += !strip().slideObjectAtIndex(int64_t(i))->thumbnailIgnoringNotesMarker();
        return count;
    }
    void drain()
    {
        for (int turn = 0; turn < 5000 && missing() > 0; ++turn)
            harness.advance(0);
    }
    // The strip drawn where it is scrolled to, as a frame shows it.
    void redraw()
    {
        const GraphicsPoint offset = strip().contentOffset();
        GraphicsContext::PushCurrent(*context);
        context->SaveState();
        context->ConcatCTM(GraphicsTransform::Translation(-offset.x, -offset.y));
        strip().drawRect(strip().bounds());
        context->RestoreState();
        GraphicsContext::PopCurrent();
    }
    // The command's slide rendered and the strip drawn.
    void settle(int64_t index)
    {
        for (int turn = 0; turn < 5000 && !strip().cachedThumbnailAtIndex(index); ++turn)
            harness.advance(0);
        redraw();
    }
    void select(int64_t index)
    {
        editor->selectSlideAtIndex(index);
        harness.advance(0);
    }
};

enum Command { kAdd, kDuplicate, kDelete, kHide, kUnhide, kMove };

// One command on slide 250 (the add appends), timed from its notification
// to the strip drawn with the slide's thumbnail; undone outside the timing.
void BM_StripCommand(benchmark::State& state)
{
    if (Deck().empty()) {
        state.SkipWithError("no deck");
        return;
    }
    const auto command = Command(state.range(0));
    Screen screen;
    const int64_t at = 250;
    double worst = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        screen.select(at);
        if (command == kUnhide) {
            screen.editor->slideHidden();
            screen.drain();
        }
        ScrollingSlideList& strip = screen.strip();
        const double step = strip.slideHeight() + ScrollingSlideList::kSeparation;
        const GraphicsRect r = strip.GetSlideRectAtIndex(at);
        const GraphicsPoint lifted { r.x + r.width / 2, r.y + r.height / 2 };
        if (command == kMove) {
            // Lifted and dragged one place; the touch-up posts the order.
            strip.setContentOffset({ 0, r.y - strip.frame().height / 3 });
            screen.harness.advance(0);
            screen.harness.touchDown(1, screen.harness.pointInView(strip, lifted));
            screen.harness.advance(0.6);
            screen.harness.touchMove(1, screen.harness.pointInView(strip, { lifted.x, lifted.y + step }));
            screen.harness.advance(0.3);
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        int64_t shown = at;
        switch (command) {
        case kAdd:
            screen.editor->NewSlideLayoutChosen(
                screen.editor->findLayoutInPresentation(LayoutSlide::kTypeTitleAndContent));
            shown = int64_t(screen.strip().count()) - 1;
            break;
        case kDuplicate:
            screen.editor->slideDuplicated();
            shown = at + 1;
            break;
        case kDelete:
            screen.editor->slideDeleted();
            break;
        case kHide:
            screen.editor->slideHidden();
            break;
        case kUnhide:
            screen.editor->slideUnhidden();
            break;
        case kMove:
            screen.harness.touchUp(1, screen.harness.pointInView(strip, { lifted.x, lifted.y + step }));
            shown = at + 1;
            break;
        }
        screen.settle(shown);
        const double ms = Since(start);
        total += ms;
        worst = std::max(worst, ms);
        state.PauseTiming();
        screen.editor->editorUndo();
        if (command == kUnhide)
            screen.editor->editorUndo();
        screen.drain();
        state.ResumeTiming();
    }
    state.counters["slides"] = double(screen.strip().count());
    state.counters["mean_ms"] = total / double(state.iterations());
    state.counters["worst_ms"] = worst;
    state.counters["frame_ms"] = 16;
}
BENCHMARK(BM_StripCommand)->ArgName("command")->DenseRange(kAdd, kMove)->Unit(benchmark::kMillisecond)->Iterations(5);

// Slide 0 held and dragged to the strip's far end, held there while the
// strip scrolls 5 points each 0.02 s until the slide has passed 100
// others; each tick's work (the timer, the swaps, the strip drawn).
void BM_DragAcrossHundredSlides(benchmark::State& state)
{
    if (Deck().empty()) {
        state.SkipWithError("no deck");
        return;
    }
    Screen screen;
    ScrollingSlideList& strip = screen.strip();
    const double step = strip.slideHeight() + ScrollingSlideList::kSeparation;
    double worst = 0, total = 0;
    size_t ticks = 0;
    for (auto _ : state) {
        strip.setContentOffset({ 0, 0 });
        screen.harness.advance(0);
        const GraphicsRect r = strip.GetSlideRectAtIndex(0);
        const GraphicsPoint start { r.x + r.width / 2, r.y + r.height / 2 };
        const double end = strip.frame().height - 10;
        screen.harness.touchDown(1, screen.harness.pointInView(strip, start));
        screen.harness.advance(0.6);
        screen.harness.touchMove(1, screen.harness.pointInView(strip, { start.x, end }));
        const double target = step * 100;
        while (strip.contentOffset().y < target && ticks < 100000) {
            const auto tick = Clock::now();
            screen.harness.advance(0.02);
            screen.redraw();
            const double ms = Since(tick);
            total += ms;
            worst = std::max(worst, ms);
            ++ticks;
        }
        screen.harness.touchUp(1, screen.harness.pointInView(strip, { start.x, end }));
        screen.harness.advance(0.3);
        state.PauseTiming();
        screen.editor->editorUndo();
        screen.drain();
        state.ResumeTiming();
    }
    state.counters["ticks"] = double(ticks) / double(state.iterations());
    state.counters["tick_mean_ms"] = ticks ? total / double(ticks) : 0;
    state.counters["tick_worst_ms"] = worst;
    state.counters["tick_budget_ms"] = 10;
}
BENCHMARK(BM_DragAcrossHundredSlides)->Unit(benchmark::kMillisecond)->Iterations(1);

double LibreOfficeOpenAndSaveMilliseconds()
{
    static const double value = [] {
        if (std::system("command -v soffice >/dev/null 2>&1") != 0)
            return 0.0;
        const fs::path out = fs::temp_directory_path() / "kelmo-slide-strip-bench-lo";
        fs::create_directories(out);
        const std::string command = "soffice -env:UserInstallation=file://" + out.string()
            + "/profile --headless --convert-to pptx --outdir " + out.string() + " " + Deck() + " >/dev/null 2>&1";
        // The first run starts the profile; the second is timed.
        std::system(command.c_str());
        const auto start = Clock::now();
        const int status = std::system(command.c_str());
        const double ms = Since(start);
        return status == 0 ? ms : 0.0;
    }();
    return value;
}

// Fifty commands (hides, shows and moves of one place), then the deck
// written as Control+S writes it; LibreOffice's open and save of the same
// deck in the same run.
void BM_SaveAfterFiftyCommands(benchmark::State& state)
{
    if (Deck().empty()) {
        state.SkipWithError("no deck");
        return;
    }
    Screen screen;
    double save = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 50; ++i) {
            screen.select(10 + 7 * i);
            if (i % 2)
                screen.editor->slideHidden();
            else
                screen.editor->slideUnhidden();
        }
        screen.drain();
        state.ResumeTiming();
        const auto start = Clock::now();
        DocumentSaveResult written = DocumentService::Write(*screen.editor->sheet->workbook, DocumentWriteFormat::Same);
        save = Since(start);
        if (!written.bytes)
            state.SkipWithError("the deck was not written");
    }
    const double peer = LibreOfficeOpenAndSaveMilliseconds();
    state.counters["save_ms"] = save;
    state.counters["lo_open_save_ms"] = peer;
    state.counters["ratio_to_lo"] = peer > 0 ? save / peer : 0;
}
BENCHMARK(BM_SaveAfterFiftyCommands)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kelmo
