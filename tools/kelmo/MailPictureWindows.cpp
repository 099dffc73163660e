/*
 * Puts one mail or picture screen in a small X11 window over a container and turns the window's
 * loop until the screen reports to its delegate. Show builds the window, loop and container; the
 * run functions then lend the container to the screen's class, present the screen on the empty
 * root controller and block in run(). The reporter prints the outcome, dismisses the screen and
 * asks the loop to quit, which lets the run function take the container back and return. Without
 * KELMO_HAVE_MAIL_WINDOWS the same functions throw instead.
 */
#include "MailPictureWindows.h"

#include "Command.h"
#include "OutputQuoting.h"

#if KELMO_HAVE_MAIL_WINDOWS
#include "Platform/Container/SecureContainer.h"
#include "Platform/UI/Mail/MFMailComposeViewController.h"
#include "Platform/UI/Pictures/UIImagePickerController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <cstdio>

namespace kelmo::tool {

#if KELMO_HAVE_MAIL_WINDOWS

namespace {

constexpr double kWindowWidth = 480;
constexpr double kWindowHeight = 640;

// The window, its loop as the app's, and the container over that loop.
struct Shown {
    // Members are destroyed from the last up, so the order matters: the container goes before the
    // x11 window whose loop it was opened on, and that goes before the UIWindow it shows.
    RefPtr<UIWindow> window;
    std::unique_ptr<UIX11Window> x11;
    std::unique_ptr<SecureContainer> container;
    Ref<UIViewController> root = UIViewController::Create();
};

std::unique_ptr<Shown> Show(const std::string& container)
{
    if (container.empty())
        throw UsageError { "--compose and --pick-picture need --container DIR" };
    // Starts from the tablet profile but makes it a phone of 480 by 640 at scale 1, the same size
    // as the window made below.
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.idiom = UIUserInterfaceIdiom::kPhone;
    profile.portraitSize = { kWindowWidth, kWindowHeight };
    profile.scale = 1;
    UIScreen::setProfile(profile);
    auto shown = std::make_unique<Shown>();
    shown->window = UIWindow::Create({ 0, 0, kWindowWidth, kWindowHeight });
    shown->window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    shown->window->setRootViewController(shown->root.get());
    shown->window->makeKeyAndVisible();
    std::string why;
    shown->x11 = UIX11Window::Open(*shown->window, nullptr, &why);
    if (!shown->x11)
        throw CommandError { "cannot open a window: " + why };
    // The application and the container share the loop that run() turns later, so the container
    // can be opened only once the X11 window exists.
    UIApplication::setRunLoop(&shown->x11->runLoop());
    ContainerError error;
    shown->container = SecureContainer::Open(container, shown->x11->runLoop(), &error);
    if (!shown->container)
        throw CommandError { error.message };
    return shown;
}

class ComposeReporter final : public MFMailComposeViewControllerDelegate {
public:
    explicit ComposeReporter(UIX11Window& x11) : m_x11(x11) { }
    void mailComposeController(
        MFMailComposeViewController& controller, MFMailComposeResult result, const ContainerError* error) override
    {
        static const char* const kNames[] = { "cancelled", "saved", "sent", "failed" };
        const int index = int(result);
        // A failure has its own line with the reason, empty when no error came along; the other
        // results index kNames, and a value outside 0 to 2 prints "?".
        if (result == MFMailComposeResult::kFailed)
            std::printf("failed: %s\n", PlainEscaped(error ? error->message : std::string()).c_str());
        else
            std::printf("%s\n", index >= 0 && index < 3 ? kNames[index] : "?");
        std::fflush(stdout);
        // Kept for RunComposeWindow, which reads it after the loop has ended to choose the exit
        // status.
        failed = result == MFMailComposeResult::kFailed;
        controller.dismissViewControllerAnimated(false);
        m_x11.requestQuit();
    }
    bool failed = false;

private:
    UIX11Window& m_x11;
};

// Turns the picker's EXIF mapping round by trying the numbers 1 to 8 until one gives this
// orientation; 1 when none does.
int ExifOf(UIImage::Orientation orientation)
{
    for (int exif = 1; exif <= 8; ++exif) {
        if (UIImagePickerController::OrientationForExif(exif) == orientation)
            return exif;
    }
    return 1;
}

class PickReporter final : public UIImagePickerControllerDelegate {
public:
    explicit PickReporter(UIX11Window& x11) : m_x11(x11) { }
    void imagePickerControllerDidFinishPickingMediaWithInfo(
        UIImagePickerController& picker, const UIImagePickerInfo& info) override
    {
        std::printf("picked %s orientation %d\n", PlainEscaped(info.referenceURL).c_str(),
            info.originalImage ? ExifOf(info.originalImage->GetOrientation()) : 1);
        std::fflush(stdout);
        picker.dismissViewControllerAnimated(false);
        m_x11.requestQuit();
    }
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override
    {
        std::printf("cancelled\n");
        std::fflush(stdout);
        picker.dismissViewControllerAnimated(false);
        m_x11.requestQuit();
    }

private:
    UIX11Window& m_x11;
};

} // namespace

bool HaveMailPictureWindows()
{
    return true;
}

int RunComposeWindow(const std::string& container)
{
    std::unique_ptr<Shown> shown = Show(container);
    // Must come before canSendMail, whose answer depends on the container's mail account.
    MFMailComposeViewController::setContainer(&shown->container->fileSystem(), &shown->container->policy());
    if (!MFMailComposeViewController::canSendMail())
        throw CommandError { "the container names no mail account (its configuration's \"mail\": {\"from\": ...})" };
    ComposeReporter reporter(*shown->x11);
    Ref<MFMailComposeViewController> composer = MFMailComposeViewController::Create();
    composer->setMailComposeDelegate(&reporter);
    shown->root->presentViewController(*composer, false);
    shown->x11->run();
    // The class holds bare pointers into shown's container, so they are cleared before shown is
    // destroyed on return.
    MFMailComposeViewController::setContainer(nullptr, nullptr);
    return reporter.failed ? kExitFailure : kExitOK;
}

int RunPickPictureWindow(const std::string& container)
{
    std::unique_ptr<Shown> shown = Show(container);
    UIImagePickerController::setContainer(&shown->container->fileSystem());
    PickReporter reporter(*shown->x11);
    Ref<UIImagePickerController> picker = UIImagePickerController::Create();
    picker->setDelegate(&reporter);
    shown->root->presentViewController(*picker, false);
    shown->x11->run();
    UIImagePickerController::setContainer(nullptr);
    // Cancelling is an ordinary outcome here, so both reports end with exit 0.
    return kExitOK;
}

#else

bool HaveMailPictureWindows()
{
    return false;
}

int RunComposeWindow(const std::string&)
{
    throw CommandError { "built without the composer's window" };
}

int RunPickPictureWindow(const std::string&)
{
    throw CommandError { "built without the picker's window" };
}

#endif

} // namespace kelmo::tool
