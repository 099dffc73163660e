/*
 * Shows one panel of the app, either drawn once into a PNG file or live in an X11 window. In both
 * cases the controllers go into a window that is made visible before any page is loaded. For a
 * file, the run loop is turned by hand before the drawing; for a live window, that window's own
 * loop takes over, and a listener's answer can end it. Builds without the app or X11 refuse the
 * panels with an error.
 */
#include "HelpPanel.h"

#include "Command.h"

#if KELMO_HAVE_APP && KELMO_HAVE_X11
#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/Shell/FTUViewController.h"
#include "App/Classes/UI/Shell/InformationScreens.h"
#include "App/Classes/UI/Shell/WebpopViewController.h"
#include "App/Classes/UI/SmallShell/HelpViewController.h"
#include "App/Classes/iPhone/QuvPDFViewController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelmo::tool {

#if KELMO_HAVE_APP && KELMO_HAVE_X11

namespace {

// Runs the loop's due work until the web view has loaded.
void Settle(UIWebView* view)
{
    RunLoop& loop = UIApplication::runLoop();
    // Bounded at 200 passes, so a page that keeps loading cannot hold the command. Coming back is
    // no proof of a load, which is why the help and licence paths check the content afterwards. A
    // null view gets the full 200 passes.
    for (int i = 0; i < 200; ++i) {
        loop.RunDue();
        if (view && !view->isLoading())
            break;
    }
}

void Render(UIWindow& window, const std::string& out)
{
    RefPtr<GraphicsContext> image = window.render(1);
    if (!image || !image->WritePNG(out))
        throw CommandError { out + ": cannot be written" };
}

// The first-time-use viewer's answers, a line each; either ends the run.
class FirstTimeUseListener final : public FTUViewControllerDelegateProtocol {
public:
    // Empty while drawing to a file; set once a live window exists that can be told to quit.
    std::function<void()> quit;
    void userCancelledFTU() override { say("cancelled"); }
    void userFinishedFTU() override { say("finished"); }

private:
    void say(const char* what)
    {
        std::printf("%s\n", what);
        // Flushed before the quit, so a program reading through a pipe gets the answer at once.
        std::fflush(stdout);
        if (quit)
            quit();
    }
};

// The login's result, printed; it ends the run.
class LoginListener final : public WebpopDelegateProtocol {
public:
    std::function<void()> quit;
    void authenticationSuccessfulReturningPayload(const std::string& payload) override
    {
        std::printf("payload %s\n", payload.c_str());
        std::fflush(stdout);
        if (quit)
            quit();
    }
};

// The bench's login service: its pages are the file the panel is given.
WebpopViewController::Settings BenchLoginSettings()
{
    return { "login.kelmo.example", "0123456789abcdef0123456789abcdef", "https://login.kelmo.example/done/", "pad",
        "phone" };
}

// The bytes of a file: URL's file (or a plain path); throws when unreadable.
std::string LoginPage(const std::string& url)
{
    std::string path = url;
    if (path.compare(0, 7, "file://") == 0)
        path = path.substr(7);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CommandError { "the login page " + url + " cannot be read" };
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

int RunWebLoginPanel(const std::string& url, const std::string& out)
{
    // Read first, so an unreadable page fails before a window is made.
    const std::string page = LoginPage(url);
    const UIScreenProfile profile = UIScreen::mainScreen().profile();
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, profile.portraitSize.width, profile.portraitSize.height });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<WebpopViewController> login = WebpopViewController::Create(BenchLoginSettings());
    LoginListener listener;
    login->webpopDelegate = &listener;
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*login);
    window->setRootViewController(navigation.get());
    window->makeKeyAndVisible();
    if (!out.empty()) {
        // On the given page instead of the service's, which the sandboxed
        // web view cannot reach.
        login->startOnPage(page);
        // The page loads on the run loop, so drawing without this wait could catch the panel
        // before its content.
        Settle(&login->webView().webView());
        Render(*window, out);
        return kExitOK;
    }
    std::string why;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &why);
    if (!x11)
        throw CommandError { "cannot open a window: " + why };
    // Set before the page starts, so that the work it schedules lands on the loop that run()
    // turns.
    UIApplication::setRunLoop(&x11->runLoop());
    // A plain pointer is enough for the callback, since x11 owns the window until this function
    // returns.
    UIX11Window* shown = x11.get();
    listener.quit = [shown] { shown->requestQuit(); };
    login->startOnPage(page);
    const int status = x11->run();
    // x11 and its loop are destroyed on return, so the application must stop pointing at the loop
    // before that.
    UIApplication::setRunLoop(nullptr);
    return status;
}

int RunInformationPanel(const std::string& panel, const std::string& input, const std::string& out)
{
    const UIScreenProfile profile = UIScreen::mainScreen().profile();
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, profile.portraitSize.width, profile.portraitSize.height });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<UIViewController> first = UIViewController::Create();
    first->title = std::filesystem::path(input).filename().string();
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*first);
    FirstTimeUseListener listener;
    RefPtr<FTUViewController> firstTimeUse;
    // The first-time-use viewer is the window's root itself and is not opened over another
    // controller, so navigation stays out of the window in this case.
    if (panel == "ftu") {
        firstTimeUse = FTUViewController::Create();
        firstTimeUse->ftuDelegate = &listener;
        window->setRootViewController(firstTimeUse.get());
    } else {
        window->setRootViewController(navigation.get());
    }
    window->makeKeyAndVisible();
    if (!out.empty()) {
        if (panel == "help") {
            // Headless: no flip to wait for.
            if (!ShowHelpWithURLForViewingInPopover(GetPageURL("help.asp"), *first, nullptr))
                throw CommandError { "the help page cannot be opened" };
            // The help is expected on top of the navigation stack. If another controller is there
            // the cast gives null, and the check below turns that into an error.
            auto* viewer = dynamic_cast<HelpViewController*>(navigation->topViewController());
            Settle(viewer ? viewer->webView() : nullptr);
            if (!viewer || !viewer->webView()->content())
                throw CommandError { "the help page did not load" };
        } else if (panel == "eula") {
            if (!ShowEULA(*first))
                throw CommandError { "the licence agreement is not part of this build" };
            // The licence is presented, not pushed, so it is looked for through the presented
            // navigation controller. Either cast may give null, and the later steps allow for it.
            auto* shown = dynamic_cast<UINavigationController*>(navigation->presentedViewController());
            auto* viewer = shown ? dynamic_cast<QuvPDFViewController*>(shown->topViewController()) : nullptr;
            Settle(viewer ? viewer->webView() : nullptr);
            if (!viewer || !viewer->webView()->content())
                throw CommandError { "the licence agreement did not load" };
            // The presentation slides in on the run loop's clock.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
            // Real time has to pass here, since the slide follows a clock the command does not
            // move: about 800 ms, with due work run every 10 ms or so.
            while (std::chrono::steady_clock::now() < end) {
                UIApplication::runLoop().RunDue();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        } else {
            // No page is loaded on this path, so one pass of due work is enough before the
            // drawing.
            UIApplication::runLoop().RunDue();
        }
        Render(*window, out);
        return kExitOK;
    }
    std::string why;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &why);
    if (!x11)
        throw CommandError { "cannot open a window: " + why };
    UIApplication::setRunLoop(&x11->runLoop());
    UIX11Window* shown = x11.get();
    listener.quit = [shown] { shown->requestQuit(); };
    // The first-time-use viewer needs no call here, as it is already the window's root.
    if (panel == "help")
        ShowHelp(*first);
    else if (panel == "eula")
        ShowEULA(*first);
    const int status = x11->run();
    UIApplication::setRunLoop(nullptr);
    return status;
}

#else

// Keeps the signature of the full build, so callers link either way and get the reason as an
// error.
int RunInformationPanel(const std::string& panel, const std::string&, const std::string&)
{
    throw CommandError { "built without the app's window: no --panel " + panel };
}

int RunWebLoginPanel(const std::string&, const std::string&)
{
    throw CommandError { "built without the app's window: no --panel weblogin" };
}

#endif

} // namespace kelmo::tool
