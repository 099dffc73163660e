// The editor base's load against the page view's own: from viewDidAppear
// to the first page drawn for a 300-page DOCX (written by python-docx,
// KELMO_BENCH_DOCX names another), through the base (its 0.1 s timer on
// the harness's virtual clock, the document editor's load, the screen
// built in doLoadSheet, one render), against the document service's open,
// the page view's screen and one render without the base (the floor).
// The semi-modal panel's slide: renders over its 0.3 s at 60 a second on
// the harness clock against an empty view's animation of the same length.

#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Platform/UI/CAAnimation.h"
#include "Platform/UI/UITestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelmo {
namespace {

const std::string& LongDocument()
{
    static const std::string path = [] {
        if (const char* given = std::getenv("KELMO_BENCH_DOCX"))
            return std::string(given);
        const std::string made = (std::filesystem::temp_directory_path() / "kelmo-editor-base-300.docx").string();
        if (!std::filesystem::exists(made)) {
            const std::string script = "/usr/bin/python3 -c \"import docx,sys\n"
                                       "d=docx.Document()\n"
                                       "for p in range(300):\n"
                                       "  for i in range(12): d.add_paragraph('Page %d paragraph %d of the long "
                                       "document that the editor base opens.' % (p+1,i+1))\n"
                                       "  d.add_page_break()\n"
                                       "d.save(sys.argv[1])\" "
                + made;
            if (std::system(script.c_str()) != 0)
                std::fprintf(stderr, "python3-docx could not write %s\n", made.c_str());
        }
        return made;
    }();
    return path;
}

UIScreenProfile WindowProfile()
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { 900, 1000 };
    profile.scale = 1;
    return profile;
}

DocumentOpenResult Open(const String*)
{
    DocumentService::OpenRequest request;
    request.name = LongDocument();
    return DocumentService::OpenFile(LongDocument(), request);
}

void ThroughTheBase(benchmark::State& state)
{
    // The file is written before the clock runs.
    LongDocument();
    for (auto _ : state) {
        UITestHarness harness(WindowProfile());
        DocumentViewController::Setup setup;
        setup.open = Open;
        setup.screen.readOnly = true;
        setup.ownWindow = true;
        Ref<DocumentViewController> editor = DocumentViewController::initWithSetup(std::move(setup));
        editor->sheet = SpreadSheetObject::Create();
        harness.window().setRootViewController(editor.get());
        harness.advance(AbstractOfficeDocumentViewController::kLoadDelay);
        if (!editor->screen())
            state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(harness.render(1));
        harness.window().setRootViewController(nullptr);
    }
}

void PageViewAlone(benchmark::State& state)
{
    for (auto _ : state) {
        UITestHarness harness(WindowProfile());
        DocumentOpenResult opened = Open(nullptr);
        if (!opened.document || !opened.document->GetWordDocument()) {
            state.SkipWithError("the document did not open");
            break;
        }
        DocumentEditorScreen::Options options;
        options.readOnly = true;
        std::unique_ptr<DocumentEditorScreen> screen
            = DocumentEditorScreen::open(harness.window(), *opened.document->GetWordDocument(), options);
        benchmark::DoNotOptimize(harness.render(1));
    }
}

// Renders of the panel's slide, one every 1/60 s of the harness clock.
void SemiModalSlide(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Phone());
    Ref<DocumentViewController> editor = DocumentViewController::init();
    Ref<UINavigationController> navigation = UINavigationController::controllerWithRootViewController(*editor);
    harness.window().setRootViewController(navigation.get());
    harness.advance(0);
    for (auto _ : state) {
        Ref<UIViewController> content = UIViewController::Create();
        editor->pushSemiModalViewController(*content, true);
        for (int frame = 0; frame < 18; ++frame) {
            harness.advance(1.0 / 60);
            benchmark::DoNotOptimize(harness.render(1));
        }
        editor->popSemiModalViewController();
        harness.advance(0.9);
    }
}

void EmptyViewSlide(benchmark::State& state)
{
    UITestHarness harness(UIScreenProfile::Phone());
    Ref<UIView> view = UIView::Create(harness.window().bounds());
    harness.window().addSubview(view);
    for (auto _ : state) {
        Ref<CABasicAnimation> slide = CABasicAnimation::animationWithKeyPath("position");
        slide->setFromValue(GraphicsPoint { 160, 800 });
        slide->setToValue(GraphicsPoint { 160, 400 });
        slide->setDuration(0.3);
        view->addAnimation(*slide, "slide");
        for (int frame = 0; frame < 18; ++frame) {
            harness.advance(1.0 / 60);
            benchmark::DoNotOptimize(harness.render(1));
        }
        harness.advance(0.9);
    }
}

BENCHMARK(ThroughTheBase)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PageViewAlone)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SemiModalSlide)->Unit(benchmark::kMillisecond);
BENCHMARK(EmptyViewSlide)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
