#include "HelpPanel.h"

#include "Command.h"

#if KELMO_HAVE_APP && KELMO_HAVE_X11
#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/UI/SmallShell/HelpViewController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <filesystem>

namespace kelmo::tool {

#if KELMO_HAVE_APP && KELMO_HAVE_X11

namespace {

// Runs the loop's due work until the viewer's page has loaded.
void Settle(HelpViewController* viewer)
{
    RunLoop& loop = UIApplication::runLoop();
    for (int i = 0; i < 200; ++i) {
        loop.RunDue();
        if (viewer && viewer->webView() && !viewer->webView()->isLoading())
            break;
    }
}

} // namespace

int RunHelpPanel(const std::string& input, const std::string& out)
{
    const UIScreenProfile profile = UIScreen::mainScreen().profile();
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, profile.portraitSize.width, profile.portraitSize.height });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<UIViewController> first = UIViewController::Create();
    first->title = std::filesystem::path(input).filename().string();
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*first);
    window->setRootViewController(navigation.get());
    window->makeKeyAndVisible();
    if (!out.empty()) {
        // Headless: no flip to wait for.
        if (!ShowHelpWithURLForViewingInPopover(GetPageURL("help.asp"), *first, nullptr))
            throw CommandError { "the help page cannot be opened" };
        auto* viewer = dynamic_cast<HelpViewController*>(navigation->topViewController());
        Settle(viewer);
        if (!viewer || !viewer->webView()->content())
            throw CommandError { "the help page did not load" };
        RefPtr<GraphicsContext> image = window->render(1);
        if (!image || !image->WritePNG(out))
            throw CommandError { out + ": cannot be written" };
        return kExitOK;
    }
    std::string why;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &why);
    if (!x11)
        throw CommandError { "cannot open a window: " + why };
    UIApplication::setRunLoop(&x11->runLoop());
    ShowHelp(*first);
    const int status = x11->run();
    UIApplication::setRunLoop(nullptr);
    return status;
}

#else

int RunHelpPanel(const std::string&, const std::string&)
{
    throw CommandError { "built without the app's window: no --panel help" };
}

#endif

} // namespace kelmo::tool
