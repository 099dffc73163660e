// The help viewer opening the help page to its first draw, against the web
// view loading the same page alone and drawing it (the floor, same run);
// and the crash offer: sendExceptionDataIfExists to the offer drawn,
// against drawing the same window without it (the floor).

#include "App/Classes/UI/EditorBase/ExceptionHandler.h"
#include "App/Classes/UI/EditorBase/MessageView.h"
#include "App/Classes/UI/SmallShell/HelpViewController.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kelmo {
namespace {

// Each benchmark here brings up its own UITestHarness window and ends each measured pass with
// render(1), so the cost runs up to a drawn frame. What a pass leaves behind is undone with timing
// paused, which lets the next pass start from the same screen. The two web view benchmarks share
// Settle, which turns the run loop while the page loads. The crash benchmark gets its record from
// CrashStore, which points OfficeFileManager at a temporary folder.
void Settle(UITestHarness& harness, UIWebView* view)
{
    // The count bounds the wait at 50 turns of zero time, so a page that keeps loading cannot hang
    // the run; a null view skips the loop.
    for (int i = 0; i < 50 && view && view->isLoading(); ++i)
        harness.advance(0);
}

void BM_HelpViewerFirstDraw(benchmark::State& state)
{
    UITestHarness harness;
    Ref<UIViewController> start = UIViewController::Create();
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*start);
    harness.window().setRootViewController(navigation.get());
    harness.window().makeKeyAndVisible();
    harness.advance(0.1);
    for (auto _ : state) {
        ShowHelpWithURLForViewingInPopover(GetPageURL("help.asp"), *start, nullptr);
        // The cast gives null if the viewer is not on top of the navigation stack, and Settle then
        // returns at once.
        auto* viewer = dynamic_cast<HelpViewController*>(navigation->topViewController());
        Settle(harness, viewer ? viewer->webView() : nullptr);
        benchmark::DoNotOptimize(harness.render(1));
        state.PauseTiming();
        // Without this pop the stack would grow by a viewer per pass; the half second lets the pop
        // settle outside the clock.
        navigation->popToRootViewControllerAnimated(false);
        harness.advance(0.5);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HelpViewerFirstDraw)->Unit(benchmark::kMillisecond);

void BM_WebViewAloneFloor(benchmark::State& state)
{
    UITestHarness harness;
    harness.window().makeKeyAndVisible();
    for (auto _ : state) {
        Ref<UIWebView> web = UIWebView::Create(harness.window().bounds());
        web->setScalesPageToFit(true);
        harness.window().addSubview(*web);
        web->loadRequest({ GetPageURL("help.asp") });
        Settle(harness, web.get());
        benchmark::DoNotOptimize(harness.render(1));
        state.PauseTiming();
        web->removeFromSuperview();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WebViewAloneFloor)->Unit(benchmark::kMillisecond);

class CrashStore {
public:
    CrashStore()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kelmo-crash-bench-XXXXXX";
        if (::mkdtemp(pattern))
            m_root = pattern;
        OfficeFileManager::SetDefaultRoot(m_root);
    }
    ~CrashStore()
    {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor, which would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    void record() const
    {
        const OfficeFileManager& store = OfficeFileManager::defaultManager();
        store.setObject(String::Create(u"Signal 11 (SIGSEGV) was raised.").get(), String::Create(u"exception_reason"));
        store.setObject(
            String::Create(u"signal 11\n0 kelmo-office 0x1 frame").get(), String::Create(u"exception_info"));
        store.synchronize();
    }

private:
    std::string m_root;
};

void BM_CrashOfferDrawn(benchmark::State& state)
{
    // Declared before the harness, so it is destroyed after it and the folder outlasts the window.
    CrashStore store;
    UITestHarness harness;
    harness.window().setRootViewController(UIViewController::Create().get());
    harness.window().makeKeyAndVisible();
    for (auto _ : state) {
        state.PauseTiming();
        // The record is written anew for each pass, with its synchronize kept off the clock.
        store.record();
        state.ResumeTiming();
        ExceptionHandler::instance().sendExceptionDataIfExists(harness.window());
        benchmark::DoNotOptimize(harness.render(1));
        state.PauseTiming();
        ExceptionHandler::instance().messageView().removeMessageBox();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrashOfferDrawn)->Unit(benchmark::kMillisecond);

void BM_WindowWithoutOfferFloor(benchmark::State& state)
{
    UITestHarness harness;
    harness.window().setRootViewController(UIViewController::Create().get());
    harness.window().makeKeyAndVisible();
    for (auto _ : state)
        benchmark::DoNotOptimize(harness.render(1));
}
BENCHMARK(BM_WindowWithoutOfferFloor)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelmo
