// The presentation editor's load and thumbnails for a 500-slide deck (made
// by cloning the corpus's themes.pptx until it has 500 slides; KELMO_BENCH_DECK
// names another): from doLoadSheet to the first slide shown, each thumbnail
// step against a 16 ms frame, and the whole run to the last thumbnail; the
// strip's redraw with 500 entries while it scrolls; the thumbnails' memory.
// LibreOffice's --convert-to pdf of the same deck is timed once in the
// same run (counter lo_ms_per_page) when soffice is there.

#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelmo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An empty variable counts as unset. The fallback is relative, so it depends on the directory the
// benchmark is started from.
std::string SharedDir()
{
    const char* shared = std::getenv("KELMO_SHARED_DIR");
    return shared && *shared ? shared : "../shared";
}

DocumentOpenResult Open(const std::string& path)
{
    DocumentService::OpenRequest request;
    return DocumentService::OpenFile(path, request);
}

// The path is worked out on the first call and kept for the process. An empty string means no deck
// could be made, which BM_LoadAndThumbnails turns into a skip.
const std::string& Deck()
{
    static const std::string path = [] {
        if (const char* given = std::getenv("KELMO_BENCH_DECK"))
            return std::string(given);
        const std::string made = (fs::temp_directory_path() / "kelmo-presentation-500.pptx").string();
        // A deck left by an earlier run is reused on its existence alone, so a change to how it is
        // made takes effect only after that file is deleted.
        if (fs::exists(made))
            return made;
        DocumentOpenResult opened = Open(SharedDir() + "/corpus/poi/slideshow/themes.pptx");
        PresentationDocument* deck = opened.document ? opened.document->GetPresentation() : nullptr;
        if (!deck)
            return std::string();
        // The count is taken before cloning so that only original slides are copied. With 12
        // originals, i = 12 copies slide 0 again. Clones go to the end, which keeps the originals
        // at their indices. A failed clone ends the loop and leaves a shorter deck.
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

// The first call's result is kept, so later page counts are ignored. It is 0 when soffice is
// absent, there are no pages or the conversion fails. Start-up time is included: 50,000 ms over
// 500 pages gives 100.
double LibreOfficeMillisecondsPerPage(uint32_t pages)
{
    static const double value = [pages] {
        if (std::system("command -v soffice >/dev/null 2>&1") != 0 || pages == 0)
            return 0.0;
        const fs::path out = fs::temp_directory_path() / "kelmo-presentation-bench-lo";
        fs::create_directories(out);
        // A separate profile directory keeps the conversion from being handed to a LibreOffice
        // instance that is already running under the user's own profile.
        const std::string command = "soffice -env:UserInstallation=file://" + out.string()
            + "/profile --headless --convert-to pdf --outdir " + out.string() + " " + Deck() + " >/dev/null 2>&1";
        const auto start = Clock::now();
        const int status = std::system(command.c_str());
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return status == 0 ? ms / pages : 0.0;
    }();
    return value;
}

// The harness is declared first, so it exists before the editor is created and is destroyed after
// it.
struct Loaded {
    UITestHarness harness { UIScreenProfile::Tablet() };
    Ref<PresentationViewController> editor = PresentationViewController::init();
};

std::unique_ptr<Loaded> Load()
{
    auto loaded = std::make_unique<Loaded>();
    // Set before the bounds are read on the next line, so that the window takes its frame from the
    // landscape screen.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeLeft);
    loaded->harness.window().setFrame(UIScreen::mainScreen().bounds());
    PresentationViewController::Setup setup;
    const std::string path = Deck();
    // The lambda ignores the name it is given and opens the benchmark deck. It holds its own copy
    // of the path because it is called after this function has returned.
    setup.open = [path](const String*) { return Open(path); };
    loaded->editor = PresentationViewController::initWithSetup(std::move(setup));
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->name = String::Create(u"deck");
    loaded->editor->sheet = entry;
    loaded->editor->supportsAutoSave = false;
    return loaded;
}

// Counts the strip's entries without a thumbnail, which makes it the end condition of the
// thumbnail loop. It walks the whole strip on each call.
size_t Missing(PresentationViewController& editor)
{
    size_t missing = 0;
    ScrollingSlideList& strip = *editor._scrollingSlideList;
    for (size_t i = 0; i < strip.count(); ++i)
        missing += !strip.slideObjectAtIndex(int64_t(i))->thumbnailIgnoringNotesMarker();
    return missing;
}

// doLoadSheet to the first slide on show, then every thumbnail step: the
// steps' mean and worst against a frame of 16 ms.
void BM_LoadAndThumbnails(benchmark::State& state)
{
    if (Deck().empty()) {
        state.SkipWithError("no deck");
        return;
    }
    double first = 0, steps = 0, worst = 0, whole = 0;
    size_t count = 0, bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<Loaded> loaded = Load();
        loaded->harness.window().setRootViewController(loaded->editor.get());
        loaded->harness.advance(0.1);
        // The load timer ran; doLoadSheet again is a no-op once loaded, so
        // the load's own time is taken with the first render.
        auto start = Clock::now();
        loaded->harness.render(1);
        first = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // This is virtual time. Any thumbnail made by the editor's timers here falls outside both
        // the step times and the whole run.
        loaded->harness.advance(0.7);
        const auto run = Clock::now();
        count = loaded->editor->_scrollingSlideList->count();
        // The loop ends only when no entry lacks a thumbnail. The Missing check runs between
        // steps, so its cost is in the whole run's time but not in a step's.
        while (Missing(*loaded->editor) > 0) {
            const auto step = Clock::now();
            loaded->editor->updateNextThumbnail();
            // Drops the calls still pending for the editor, so that this loop alone drives the
            // thumbnail steps. The cancelling is part of the step's time.
            loaded->harness.runLoop().CancelPerforms(*loaded->editor);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - step).count();
            steps += ms;
            worst = std::max(worst, ms);
        }
        whole = std::chrono::duration<double, std::milli>(Clock::now() - run).count();
        // Counts four bytes per pixel, so a 200 x 150 image adds 120,000. Entries without a cached
        // image add nothing.
        for (size_t i = 0; i < count; ++i)
            if (UIImage* image = loaded->editor->_scrollingSlideList->cachedThumbnailAtIndex(int64_t(i)))
                bytes += size_t(image->GetCGImage().GetWidth()) * image->GetCGImage().GetHeight() * 4;
        // Detaches the editor from the window before both are destroyed at the end of the round.
        loaded->harness.window().setRootViewController(nullptr);
    }
    state.counters["slides"] = double(count);
    state.counters["first_render_ms"] = first;
    // Step times add up over the rounds and are spread over slides and rounds: 2,000 ms for 500
    // slides in one round gives 4. The first render and the whole run keep the last round's value.
    state.counters["step_mean_ms"] = count ? steps / count / double(state.iterations()) : 0;
    state.counters["step_worst_ms"] = worst;
    state.counters["frame_ms"] = 16;
    state.counters["all_thumbnails_ms"] = whole;
    state.counters["thumbnail_ms_per_slide"] = count ? whole / count : 0;
    state.counters["thumbnail_MB"] = double(bytes) / state.iterations() / 1e6;
    // Called after the timed loop, so the conversion does not add to the benchmark's own time.
    state.counters["lo_ms_per_page"] = LibreOfficeMillisecondsPerPage(uint32_t(count));
}
BENCHMARK(BM_LoadAndThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

// The strip's redraw of 500 entries with their thumbnails, scrolled a
// slide further each time, against a 16 ms frame.
void BM_StripRedrawWhileScrolling(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<ScrollingSlideList> strip = ScrollingSlideList::initWithFrame({ 0, 0, 140, 768 });
    strip->setRatio(0.75);
    Ref<UIView> picture = UIView::Create({ 0, 0, 400, 300 });
    picture->setBackgroundColor(GraphicsColor { 0.3, 0.5, 0.8, 1 });
    // Each entry is added before its thumbnail is drawn, so index i exists by then. All 500 are
    // drawn from the same view.
    for (int i = 0; i < 500; ++i) {
        strip->addSlide(*SlideObject::initWithHidden(false, true, false));
        strip->updateThumbnailAtIndex(i, picture.get(), false);
    }
    strip->setIgnoreSlideNotesMarkers(false);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(140, 768);
    double y = 0;
    for (auto _ : state) {
        // Moves 105 points a round and returns to 0 when the next step would pass the last full
        // screen. If the content were 52,500 points high, the limit would be 51,732, so 51,660 is
        // the last offset before the wrap.
        y = y + 105 > strip->contentSize().height - 768 ? 0 : y + 105;
        strip->setContentOffset({ 0, y });
        GraphicsContext::PushCurrent(*context);
        context->SaveState();
        // Shifts the content at height y to the top of the 768-point image. The saved state must
        // be restored each round, or the shifts would add up: 105 and then 210 would give 315.
        context->ConcatCTM(GraphicsTransform::Translation(0, -y));
        strip->drawRect(strip->bounds());
        context->RestoreState();
        GraphicsContext::PopCurrent();
    }
    state.counters["frame_ms"] = 16;
}
BENCHMARK(BM_StripRedrawWhileScrolling)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
