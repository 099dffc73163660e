// kelmo-office: the app in an X11 window over the secure container.

#include "App/Classes/Adaptors/DigitExtentHost.h"
#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/AutoSaveFileHandler.h"
#include "App/Classes/UI/Browser/DesktopApplications.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Browser/GenericFileViewController.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/EditorBase/ExceptionHandler.h"
#include "App/Classes/UI/EditorBase/MessageView.h"
#include "App/Classes/UI/Shell/CustomSplitViewController.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/DetailViewController2.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/PresentationWatchLink.h"
#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/AppProgram.h"
#include "App/OtherSources/KelmoAPI.h"
#if KELMO_HAVE_APP_GL
#include "App/Classes/Animations/OpenGL/GLViewAnimation.h"
#include "App/Classes/Animations/OpenGL/GLViewTransitions.h"
#endif

#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/Mail/MFMailComposeViewController.h"
#include "Platform/UI/Pictures/UIImagePickerController.h"
#include "Platform/UI/Media/MoviePipeline.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11ExternalDisplay.h"
#include "Platform/UI/X11/UIX11Window.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <thread>
#include <memory>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// SIGTERM and SIGINT end the loop as the close button does, so the
// container is finished on the way out; they are taken by a thread of
// their own (sigwait), which posts the quit to the loop. SIGUSR1 ends it.
class SignalWatcher {
public:
    explicit SignalWatcher(UIX11Window& window)
    {
        sigset_t set = Signals();
        m_thread = std::thread([set, &window] {
            for (;;) {
                int signal = 0;
                if (::sigwait(&set, &signal) != 0 || signal == SIGUSR1)
                    return;
                window.runLoop().PostFromAnyThread([&window] { window.requestQuit(); });
            }
        });
    }
    ~SignalWatcher()
    {
        ::pthread_kill(m_thread.native_handle(), SIGUSR1);
        m_thread.join();
    }
    // Blocked in every thread before any is made.
    static void Block()
    {
        sigset_t set = Signals();
        ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
    }

private:
    static sigset_t Signals()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGUSR1);
        return set;
    }
    std::thread m_thread;
};

} // namespace

int main(int argc, char** argv)
{
    registerPresentersModeViewController();
    // Column widths from the digits of the faces the grid draws, as kelmo's
    // printed pages have them.
    DigitExtentHost::Install();
#if KELMO_HAVE_APP_GL
    registerGLViewAnimations();
    registerGLViewTransitions();
#endif
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string why;
    std::optional<AppProgram::Options> options = AppProgram::ParseArguments(arguments, &why);
    if (!options) {
        std::fprintf(stderr, "kelmo-office: %s (try --help)\n", why.c_str());
        return AppProgram::kExitUsage;
    }
    if (options->help) {
        std::fputs(AppProgram::UsageText().c_str(), stdout);
        return AppProgram::kExitClosed;
    }
    if (options->version) {
        std::fputs(AppProgram::VersionText().c_str(), stdout);
        return AppProgram::kExitClosed;
    }

    SignalWatcher::Block();
    const bool pad = options->idiom == AppProgram::Idiom::kPad;
    UIScreenProfile profile = pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone();
    UIScreen::setProfile(profile);
    // The editors ask the device whether this is the phone; the idiom
    // option answers for the whole program.
    DeviceInfo::SetIdiom(pad ? DeviceInfo::InterfaceIdiom::Pad : DeviceInfo::InterfaceIdiom::Phone);
    ResetCachedSystemChecks();
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, profile.portraitSize.width, profile.portraitSize.height });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window->makeKeyAndVisible();
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &why);
    if (!x11) {
        std::fprintf(stderr, "kelmo-office: cannot open a window: %s\n", why.c_str());
        return AppProgram::kExitUnavailable;
    }
    UIApplication::setRunLoop(&x11->runLoop());
    // KELMO_LIFECYCLE_RECORD=FILE: each lifecycle call the delegate hears
    // and the container's finish, one line each, for checks.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> lifecycleRecord(nullptr, &std::fclose);
    if (const char* record = std::getenv("KELMO_LIFECYCLE_RECORD"); record && *record)
        lifecycleRecord.reset(std::fopen(record, "ae"));
    auto recordLifecycle = [file = lifecycleRecord.get()](const char* name) {
        if (file) {
            std::fprintf(file, "%s\n", name);
            std::fflush(file);
        }
    };
    UIApplication::setLifecycleObserver(recordLifecycle);
    // A person hears a movie's sound; headless renders stay silent.
    MoviePipeline::SetAudioSink("autoaudiosink");
    // A display that cannot be had is said and the app goes on without it.
    std::unique_ptr<UIX11ExternalDisplay> external;
    if (options->externalDisplay.kind != UIExternalDisplayOption::Kind::kOff) {
        external = UIX11ExternalDisplay::Create(*x11, options->externalDisplay, &why);
        if (!external)
            std::fprintf(stderr, "kelmo-office: no external display: %s\n", why.c_str());
    }

    ContainerError error;
    std::string notice;
    std::unique_ptr<SecureContainer> container
        = SecureContainer::Open(options->container, x11->runLoop(), &error, &notice);
    if (!notice.empty())
        std::fprintf(stderr, "kelmo-office: %s\n", notice.c_str());
    if (!container) {
        std::fprintf(stderr, "kelmo-office: the container cannot be opened: %s\n", error.message.c_str());
        return AppProgram::kExitUnavailable;
    }
    // A crash of an earlier run left its record in the container's run
    // folder: it moves into the settings file, offered after authorising.
    // This run's crashes write the same file from their handlers.
    const std::string crashRecord = container->root().hostPath() + "/run/crash-record";
    OfficeFileManager::SetDefaultContainerRoot(container->root());
    if (std::string crashWhy;
        !ExceptionHandler::importCrashFile(crashRecord, OfficeFileManager::defaultManager(), &crashWhy)
        && !crashWhy.empty())
        std::fprintf(stderr, "kelmo-office: %s; it was dropped\n", crashWhy.c_str());
    if (std::string crashWhy; !ExceptionHandler::installCrashCapture(crashRecord, &crashWhy))
        std::fprintf(stderr, "kelmo-office: crashes will not be recorded: %s\n", crashWhy.c_str());
    // Mail (links, crash reports) is composed into the container's Outbox.
    MFMailComposeViewController::setContainer(&container->fileSystem(), &container->policy());
    // Pictures are picked from the container's files, read through it.
    UIImagePickerController::setContainer(&container->fileSystem());
    // What an earlier run left in the app's own temporary folder goes.
    DeleteAllTemporaryNativeFiles();
    // And the plain copies handed to desktop applications outside it.
    DesktopApplications::emptyHandOverFolder();
    // Other apps' requests and the stand-in mail and print apps: without
    // the bus the app goes on, and mail and secure printing say nothing.
    if (ContainerError busError; !container->startBus(&busError))
        std::fprintf(stderr, "kelmo-office: the container's bus cannot start: %s\n", busError.message.c_str());
    // The paired watch: the slide show's notices and state go to the
    // container's programs; its requests come over the bus.
    PresentationWatchLink::setContainerRoot(container->root().hostPath());
    container->setWatchRequestHandler(
        [](Ref<Dictionary> request) { KelmoAPI::handleKelmoWearableRequestWithDictionary(request.get(), nullptr); });

    // Every FILE enters the Inbox before the interface starts; one that
    // cannot is named and the rest go on.
    std::vector<AppProgram::HandedFile> handed = AppProgram::ImportFiles(*container, options->files);
    for (const AppProgram::HandedFile& file : handed) {
        if (!file.error.empty())
            std::fprintf(stderr, "kelmo-office: %s\n", file.error.c_str());
    }

    // Each FILE is an open-in request for its Inbox copy, made before the
    // authorisation: queued, and replayed once the user is authorised.
    SpreadSheetAppDelegate delegate(*container, x11->runLoop());
    // "Enable sleep" off: the X screen saver's idle count is reset while
    // the program runs.
    delegate.keepAwake = [&x11] {
        auto* display = static_cast<Display*>(x11->nativeDisplay());
        XResetScreenSaver(display);
        XFlush(display);
    };
    for (const AppProgram::HandedFile& file : handed) {
        if (!file.url.empty())
            delegate.openURL(file.url, std::string(AppProgram::kCommandLineSource));
    }
    // The phone shell: the first browser at the root of the navigation
    // stack, its list filled once the user is authorised. The pad's: the
    // split controller over the master pane (the browser, in the popover)
    // and the detail pane.
    RefPtr<RootViewController> browser;
    RefPtr<BaseNavigationController> navigation;
    if (pad) {
        delegate.launchPadShell(*window);
        browser = static_cast<RootViewController*>(delegate.masterViewController());
        // A rotation (Control+R) turns the X11 window with the screen.
        // Control+Alt+R and Control+Alt+O reach the shell whatever has the
        // keys (an editor takes its plain Control keys).
        x11->setKeyCommandHandler([&delegate](const UIKeyCommand& command) {
            CustomSplitViewController* split = delegate.splitController();
            return command.alt && split && split->handleShellKey(command);
        });
        delegate.splitController()->onRotated = [&x11](GraphicsSize size) {
            auto* display = static_cast<Display*>(x11->nativeDisplay());
            XResizeWindow(display, x11->nativeWindow(), unsigned(size.width), unsigned(size.height));
            XFlush(display);
        };
    } else {
        browser = RootViewController::initWithNibName();
        navigation = BaseNavigationController::controllerWithRootViewController(*browser);
        window->setRootViewController(navigation.get());
        delegate.setNavigationController(navigation.get());
    }
    // The first authorisation also recovers the autosave copies a run
    // that ended with documents open left, with one notice over the
    // browser naming them all.
    bool recoveryChecked = false;
    RefPtr<UIView> recoveryNotice;
    // The crash report's composer goes over the detail pane, else the root.
    MessageView::setComposerPresenter([&delegate, &window]() -> UIViewController* {
        if (UINavigationController* detail = delegate.universalNavigationController2())
            return detail;
        return window->rootViewController();
    });
    delegate.onListLoaded = [&browser, &recoveryChecked, &recoveryNotice, &window] {
        RefPtr<UIAlertView> notice;
        if (!recoveryChecked) {
            recoveryChecked = true;
            AutoSaveFileHandler::handleAutoSaveFilesExisting(&notice);
        }
        browser->userWasAuthorised();
        // After each authorisation: the crash an earlier run recorded.
        ExceptionHandler::instance().sendExceptionDataIfExists(*window);
        if (!notice)
            return;
        Ref<EditorAlertPanel> panel = EditorAlertPanel::Create(*window, *notice);
        recoveryNotice = panel.get();
        notice->setHandler([&recoveryNotice](UIAlertView&, long) {
            if (auto* shown = static_cast<EditorAlertPanel*>(recoveryNotice.get())) {
                shown->detach();
                shown->removeFromSuperview();
            }
        });
        panel->focus();
        // Again once the browser has settled its own focus.
        UIApplication::runLoop().Perform([&recoveryNotice] {
            if (auto* shown = static_cast<EditorAlertPanel*>(recoveryNotice.get()); shown && shown->superview())
                shown->focus();
        });
    };
    delegate.launch();
    // The close button closes an open document first, as its Close does:
    // unsaved changes bring the prompt and the window stays.
    auto openEditor = [&browser, &navigation, &delegate, pad]() -> AbstractOfficeDocumentViewController* {
        if (!pad) {
            // The browser screen that listed the file pushed its editor: a
            // folder's screen above the first one as often as the first.
            for (const Ref<UIViewController>& screen : navigation->viewControllers())
                if (auto* list = dynamic_cast<RootViewController*>(screen.get()); list && list->openEditor())
                    return list->openEditor();
            return nullptr;
        }
        DetailViewController2* detail = delegate.detailViewController();
        return detail ? dynamic_cast<AbstractOfficeDocumentViewController*>(detail->openDocument()) : nullptr;
    };
    delegate.openEditor = openEditor;
    // A right click is the open editor's, as in kelmo view: the slide's
    // and the page's menus.
    x11->setSecondaryClickHandler([openEditor](GraphicsPoint at) {
        AbstractOfficeDocumentViewController* editor = openEditor();
        if (auto* slides = dynamic_cast<PresentationViewController*>(editor))
            slides->secondaryClick(at);
        else if (auto* document = dynamic_cast<DocumentViewController*>(editor); document && document->screen())
            document->screen()->secondaryClick(at);
    });
    x11->setCloseRequestHandler([openEditor]() {
        AbstractOfficeDocumentViewController* editor = openEditor();
        if (!editor)
            return true;
        Ref<AbstractOfficeDocumentViewController> keep(*editor);
        editor->closeDocument();
        return openEditor() == nullptr;
    });

    int status = 0;
    {
        SignalWatcher signals(*x11);
        status = x11->run();
    }
    // A window closed mid-unpacking waits for the worker, which writes into
    // the container.
    RootViewController::waitForDecompressions();
    ExceptionHandler::uninstallCrashCapture();
    // The delegate hears the end before the container finishes.
    UIApplication::terminate();
    MFMailComposeViewController::setContainer(nullptr, nullptr);
    UIImagePickerController::setContainer(nullptr);
    container->authorisation().finish();
    recordLifecycle("containerFinished");
    UIApplication::setLifecycleObserver(nullptr);
    UIApplication::setRunLoop(nullptr);
    return status == 0 ? AppProgram::kExitClosed : AppProgram::kExitUnavailable;
}
