// kelmo-embed-demo: a sample host program of the embedding interface. Its
// own window shows a navigation bar titled "Host" with Open, View, Play,
// New, Save and Done; FILE (a container path) is pushed through KelmoAPI at
// start as the options say, into the host's stage (editable), or into a
// 600 x 400 frame of the host's view at (40, 80) (view only). Each callback
// the host receives is printed as one line on standard output.

#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/UI/EditorBase/EditorHostController.h"
#include "App/Classes/UI/EditorBase/OfficeDocumentViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/OtherSources/KelmoAPI.h"

#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIExternalDisplayOption.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11ExternalDisplay.h"
#include "Platform/UI/X11/UIX11Window.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// These three values are the whole exit contract: usage is returned only when Parse refuses the
// command line, failure covers what goes wrong after that, and --help leaves with kExitOk.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The view-only frame in the host's view, and its toolbar tint.
constexpr GraphicsRect kViewOnlyFrame { 40, 80, 600, 400 };
constexpr GraphicsColor kFrameTint { 0.12, 0.35, 0.65, 1 };

// What Parse read from the command line. An empty string or vector means the option was not given.
// If blanks or blankTypes holds anything, main makes those files and returns, so file, viewOnly,
// readOnly, play and externalDisplay then have no effect.
struct Arguments {
    std::string container;
    bool viewOnly = false;
    bool readOnly = false;
    std::string play;
    // Unset when the option is absent, which is distinct from an explicit off; main creates no
    // second display in either case.
    std::optional<UIExternalDisplayOption> externalDisplay;
    std::string file;
    // Blank files made without a window: container paths, and
    // (identifier, host path) pairs.
    std::vector<std::string> blanks;
    // Handled in the order given, but after all of blanks, however the two options were mixed on
    // the command line.
    std::vector<std::pair<std::string, std::string>> blankTypes;
};

const char kUsage[] = "usage: kelmo-embed-demo --container DIR [--view-only] [--read-only]\n"
                      "                        [--play local|presenter] [--external-display auto|WxH] [FILE]\n"
                      "       kelmo-embed-demo --container DIR (--blank PATH | --blank-type IDENTIFIER OUT)...\n"
                      "FILE is a container path (\"/Documents/Plan.docx\"), pushed through the embedding\n"
                      "interface at start. The bar's items: Open (FILE editable or read-only), View (FILE\n"
                      "view only), Play (FILE playing), New (a blank file into /Documents), Save (ForceSave),\n"
                      "Done (ends a view-only session or closes the editor). Each callback prints one line.\n"
                      "--blank makes a blank file at a container path (its extension's kind); --blank-type\n"
                      "writes the blank file of a type identifier to OUT (a path of this machine); both\n"
                      "without a window. Exit 1 when one failed.\n";

// Returns nullopt with *why filled in for main to print. A repeated single-valued option keeps the
// last value, while --blank and --blank-type add up.
std::optional<Arguments> Parse(int argc, char** argv, std::string* why)
{
    Arguments arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string word = argv[index];
        // Takes the word after the current option and moves index onto it, so the loop's own
        // ++index steps past it. With "--play local /Documents/Plan.docx", index is 1 at --play, 2
        // after this call, and 3 on the next turn, which reads the file. The value is taken as it
        // stands, even if it starts with a dash.
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (index + 1 >= argc) {
                *why = std::string(name) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++index]);
        };
        if (word == "--container") {
            auto given = value("--container");
            if (!given)
                return std::nullopt;
            arguments.container = *given;
        } else if (word == "--view-only") {
            arguments.viewOnly = true;
        } else if (word == "--read-only") {
            arguments.readOnly = true;
        } else if (word == "--play") {
            auto given = value("--play");
            if (!given)
                return std::nullopt;
            // Checked here because push compares play with just these two words and would set no
            // play option for another one. The empty string stays free to mean that --play was not
            // given.
            if (*given != "local" && *given != "presenter") {
                *why = "--play takes local or presenter";
                return std::nullopt;
            }
            arguments.play = *given;
        } else if (word == "--external-display") {
            auto given = value("--external-display");
            if (!given)
                return std::nullopt;
            arguments.externalDisplay = UIExternalDisplayOption::Parse(*given);
            if (!arguments.externalDisplay) {
                *why = "--external-display takes auto, off or WxH";
                return std::nullopt;
            }
        } else if (word == "--blank") {
            auto given = value("--blank");
            if (!given)
                return std::nullopt;
            arguments.blanks.push_back(*given);
        } else if (word == "--blank-type") {
            // Two calls consume two words in order, identifier first and then the output path, so
            // this option moves index by two.
            auto identifier = value("--blank-type");
            if (!identifier)
                return std::nullopt;
            auto out = value("--blank-type");
            if (!out)
                return std::nullopt;
            arguments.blankTypes.emplace_back(*identifier, *out);
        } else if (word == "--help" || word == "-h") {
            std::fputs(kUsage, stdout);
            // The process ends inside Parse: words after --help are not looked at, and nothing has
            // been opened yet.
            std::exit(kExitOk);
        } else if (!word.empty() && word[0] == '-') {
            *why = "unknown option " + word;
            return std::nullopt;
        } else if (arguments.file.empty()) {
            // The first word that is not an option becomes FILE. A second one finds file already
            // filled and falls through to the error below.
            arguments.file = word;
        } else {
            *why = "one FILE only";
            return std::nullopt;
        }
    }
    if (arguments.container.empty()) {
        *why = "--container DIR is required";
        return std::nullopt;
    }
    return arguments;
}

// Flushes after each line because stdout is block buffered when it goes to a pipe; a program
// reading the output would otherwise see callbacks late and in bursts.
void Say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// HostStage needs the name for its reference. Its two methods that call into the host are defined
// after HostViewController is complete.
class HostViewController;

// Where the host shows editors: the root of its own stack, below its bar,
// or a frame of its view; both tell the host what they hear.
class HostStage final : public BaseViewController, public EditorHostController {
public:
    static Ref<HostStage> Create(HostViewController& host) { return adoptRef(new HostStage(host)); }
    void pushController(UIViewController& controller, bool animated) override;
    void documentWasLoaded(SpreadSheetObject&) override { Say("documentWasLoaded"); }
    void documentWasClosed(SpreadSheetObject& entry) override;
    void documentWasSaved(SpreadSheetObject&) override { Say("documentWasSaved"); }
    void documentFileWasAutoSaved(const String& path) override { Say("documentFileWasAutoSaved " + path.UTF8()); }
    void documentDataWasAutoSaved(const Data& data) override
    {
        Say("documentDataWasAutoSaved " + std::to_string(data.Length()));
    }
    bool shouldShowPrintInterfaceForPath(const String& path) override
    {
        Say("shouldShowPrintInterfaceForPath " + path.UTF8());
        return true;
    }
    bool shouldShowPrintInterfaceForData(const Data& data) override
    {
        Say("shouldShowPrintInterfaceForData " + std::to_string(data.Length()));
        return true;
    }

private:
    explicit HostStage(HostViewController& host) : m_host(host) { }
    // A plain reference, because the host owns its stages through m_stage and m_frame; a counted
    // reference back would form a cycle and neither side would be freed.
    HostViewController& m_host;
};

// The host's root controller. It tracks at most one editor: a stage reports the editor it is given
// through editorPushed, and its close through editorClosed. Open, View and Play refuse while
// m_editor is set; Save and Done act on it.
class HostViewController final : public BaseViewController {
public:
    static Ref<HostViewController> Create(Arguments arguments)
    {
        return adoptRef(new HostViewController(std::move(arguments)));
    }

    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        title = "Host";
        view()->setBackgroundColor(GraphicsColor { 0.85, 0.9, 1, 1 });
        m_stage = HostStage::Create(*this);
        // The stage becomes the root of an inner stack that fills the host's view, so editors
        // pushed into it appear below the host's own bar.
        m_stack = BaseNavigationController::controllerWithRootViewController(*m_stage);
        addChildViewController(*m_stack);
        m_stack->view()->setFrame(view()->bounds());
        // The inner stack got its frame from the bounds at load time; flexible width and height
        // keep it filling the host's view when that is resized later.
        m_stack->view()->setAutoresizingMask(kUIViewAutoresizingFlexibleWidth | kUIViewAutoresizingFlexibleHeight);
        view()->addSubview(*m_stack->view());
        m_stack->didMoveToParentViewController(this);
        m_stage->view()->setBackgroundColor(GraphicsColor { 0.85, 0.9, 1, 1 });
        // The navigation controller made in main already shows a bar above this view; the inner
        // stack's bar would be a second one.
        m_stack->setNavigationBarHidden(true, false);
        // Builds one bar button and also records it in m_items for printItems. The handler holds a
        // counted reference to the host while the action runs, so an action that causes the host
        // to be released does not leave it running on a dead object.
        auto item = [this](const char* name, void (HostViewController::*action)()) {
            Ref<UIBarButtonItem> made = UIBarButtonItem::itemWithTitle(
                name, UIBarButtonItem::Style::kBordered, [this, action](UIBarButtonItem&) {
                    Ref<HostViewController> protect(*this);
                    (this->*action)();
                });
            m_items.push_back(made);
            return made;
        };
        UINavigationItem& bar = navigationItem();
        bar.title = "Host";
        bar.leftBarButtonItems = { item("Open", &HostViewController::open), item("View", &HostViewController::viewOnly),
            item("Play", &HostViewController::playFile), item("New", &HostViewController::newFile) };
        // A braced list is evaluated from left to right, so m_items ends up as Open, View, Play,
        // New, Done, Save, and printItems prints them in that order.
        bar.rightBarButtonItems = { item("Done", &HostViewController::done), item("Save", &HostViewController::save) };
    }

    // Where each bar item shows in the window, once laid out.
    void printItems()
    {
        for (const Ref<UIBarButtonItem>& each : m_items) {
            // An item without a view has no position to report and is skipped, which is why main
            // calls this from the run loop and not straight after building the host.
            UIView* shown = each->view();
            if (!shown)
                continue;
            const GraphicsRect frame = shown->bounds();
            // The middle is worked out in the item's own coordinates and then converted with a
            // null target, meaning the window. For bounds of 0, 0, 50, 30 the point converted is
            // 25, 15. The result is cut to whole numbers when printed.
            const GraphicsPoint centre
                = shown->convertPointToView({ frame.x + frame.width / 2, frame.y + frame.height / 2 }, nullptr);
            Say("item " + each->title + " " + std::to_string(int(centre.x)) + " " + std::to_string(int(centre.y)));
        }
    }

    // Does the start-up push. --view-only wins over --play: given both, viewOnly passes an empty
    // play string and the session opens without playing.
    void pushStart()
    {
        if (m_arguments.file.empty())
            return;
        if (m_arguments.viewOnly)
            viewOnly();
        else if (!m_arguments.play.empty())
            playFile();
        else
            open();
    }

    void open() { push(false, std::string()); }
    void viewOnly() { push(true, std::string()); }
    // The Play item also works without --play on the command line; it then plays as "local".
    void playFile() { push(false, m_arguments.play.empty() ? "local" : m_arguments.play); }

    // The path shared by Open, View and Play: builds the option dictionary, picks the controller
    // to push into, and prints the answer. A view-only session gets a fresh stage in a frame; the
    // others go to m_stage.
    void push(bool viewOnlySession, const std::string& play)
    {
        if (m_arguments.file.empty()) {
            Say("no FILE to push");
            return;
        }
        // Guards both m_editor and m_frame. A second push would overwrite m_frame and leave the
        // earlier frame's view in the host with nothing left to remove it. The check still refuses
        // just after a close, until the posted editorClosed has run.
        if (m_editor) {
            Say("an editor is open");
            return;
        }
        Ref<Dictionary> options = Dictionary::Create();
        // ReadOnly is set either way, as a yes or no string; the other keys are added only when
        // they apply.
        options->Set(kKelmoAPI_ReadOnly, String::Create(m_arguments.readOnly ? kKelmoAPI_Yes : kKelmoAPI_No));
        UIViewController* into = m_stage.get();
        if (viewOnlySession) {
            options->Set(kKelmoAPI_ViewOnly, String::Create(kKelmoAPI_Yes));
            options->Set(kKelmoAPI_ViewOnlyFrame, UIRectValue::Create(kViewOnlyFrame));
            options->Set(kKelmoAPI_ToolbarTintColor, UIColorValue::Create(kFrameTint));
            m_frame = HostStage::Create(*this);
            // The frame is a complete child of the host before the push: child controller, then
            // view, then frame, then didMoveToParentViewController. The frame is in the host
            // view's coordinates and covers x 40 to 640 and y 80 to 480. dropFrame undoes this.
            addChildViewController(*m_frame);
            view()->addSubview(*m_frame->view());
            m_frame->view()->setFrame(kViewOnlyFrame);
            m_frame->didMoveToParentViewController(this);
            into = m_frame.get();
        }
        if (play == "local")
            options->Set(kKelmoAPI_Play, String::Create(kKelmoAPI_Local_Play));
        else if (play == "presenter")
            options->Set(kKelmoAPI_Play, String::Create(kKelmoAPI_Presenters_Play));
        const bool pushed
            = KelmoAPI::pushDocumentAtPath(*String::CreateFromUTF8Lossy(m_arguments.file), *into, options.get());
        Say(std::string("pushDocumentAtPath ") + (pushed ? "YES" : "NO"));
        // After a refused push the empty frame would stay on top of the host's view. For a push
        // into m_stage there is no frame and dropFrame does nothing.
        if (!pushed)
            dropFrame();
    }

    void save()
    {
        if (!m_editor) {
            Say("ForceSave NO");
            return;
        }
        // Holds the editor for the whole call, since editorClosed clears m_editor and could
        // otherwise drop the last reference during the save.
        Ref<AbstractOfficeDocumentViewController> protect(*m_editor);
        Say(std::string("ForceSave ") + (KelmoAPI::ForceSave(*m_editor) ? "YES" : "NO"));
    }

    // Ends the session in one of two ways, by the editor's own viewOnly flag. m_editor is not
    // cleared here; that happens when documentWasClosed reaches the stage and its posted task
    // runs.
    void done()
    {
        if (!m_editor)
            return;
        Ref<AbstractOfficeDocumentViewController> protect(*m_editor);
        if (m_editor->viewOnly) {
            Say("viewOnlySessionHasEndedForViewController");
            KelmoAPI::viewOnlySessionHasEndedForViewController(*m_editor);
        } else {
            m_editor->closeDocument();
        }
    }

    void newFile()
    {
        // The button titles double as file extensions: the chosen title is appended to the new
        // path as it is, so a label that is not an extension would give a wrong file name.
        static const std::vector<std::string> kKinds = { "docx", "xlsx", "pptx", "doc", "xls", "ppt" };
        static const std::string kCancel = "Cancel";
        Ref<UIAlertView> ask = UIAlertView::alertWithTitle("New", "Which kind of file?", nullptr, &kCancel, kKinds);
        ask->setHandler([this](UIAlertView& alert, long index) {
            // The panel is taken down before the index is examined, so Cancel removes it just as a
            // choice does.
            if (m_askPanel) {
                static_cast<EditorAlertPanel*>(m_askPanel.get())->detach();
                m_askPanel->removeFromSuperview();
                m_askPanel = nullptr;
            }
            if (index == alert.cancelButtonIndex() || index < 0)
                return;
            const std::vector<std::string>& titles = alert.buttonTitles();
            // The index is used to read the title list, so it is checked against the size first;
            // negative values have already returned above.
            if (size_t(index) >= titles.size())
                return;
            const std::string kind = titles[size_t(index)];
            // Finds the first unused number. If "New 1.docx" and "New 2.docx" exist, the third
            // turn creates "New 3.docx". The handler returns after that one attempt, whether or
            // not it succeeded.
            for (int number = 1; number < 1000; ++number) {
                const std::string path = "/Documents/New " + std::to_string(number) + "." + kind;
                if (OfficeFileManager::defaultManager().fileExistsAtPath(*String::CreateFromUTF8Lossy(path)))
                    continue;
                const bool made = KelmoAPI::CreateBlankOfficeFile(*String::CreateFromUTF8Lossy(path));
                Say("CreateBlankOfficeFile " + path + " " + (made ? "YES" : "NO"));
                return;
            }
        });
        // Dereferences the view's window, so the host must already be in one; main ensures this by
        // setting the root controller before the loop runs.
        Ref<EditorAlertPanel> panel = EditorAlertPanel::Create(*view()->window(), *ask);
        m_askPanel = panel.get();
        panel->focus();
    }

    void editorPushed(AbstractOfficeDocumentViewController& editor) { m_editor = &editor; }
    void editorClosed()
    {
        m_editor = nullptr;
        dropFrame();
    }

private:
    explicit HostViewController(Arguments arguments) : m_arguments(std::move(arguments)) { }
    // Takes the view-only frame out of the host in the reverse order of push. It may be called
    // with no frame, as happens after an editor in m_stage closes.
    void dropFrame()
    {
        if (!m_frame)
            return;
        m_frame->view()->removeFromSuperview();
        m_frame->removeFromParentViewController();
        m_frame = nullptr;
    }

    Arguments m_arguments;
    RefPtr<HostStage> m_stage;
    RefPtr<HostStage> m_frame;
    RefPtr<BaseNavigationController> m_stack;
    // Null means no editor is open. It is set in editorPushed and cleared only in editorClosed.
    RefPtr<AbstractOfficeDocumentViewController> m_editor;
    // Holds the panel of the New question while it is up, so that the answer handler can remove
    // it.
    RefPtr<UIView> m_askPanel;
    std::vector<Ref<UIBarButtonItem>> m_items;
};

// Receives the controller that is to be shown on this stage. An editor is recorded with the host
// and its flags printed before it is shown, so the host already knows it when showing it triggers
// further callbacks. Other controllers are shown without being recorded.
void HostStage::pushController(UIViewController& controller, bool animated)
{
    Say("pushController");
    if (auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(&controller)) {
        m_host.editorPushed(*editor);
        auto flag = [](bool on) { return on ? "1" : "0"; };
        Say(std::string("editor viewOnly=") + flag(editor->viewOnly) + " readOnly=" + flag(editor->readOnly)
            + " play=" + flag(editor->presentationEditorPlayRequested)
            + " local=" + flag(editor->presentationEditorPreferLocalPlay) + " title=" + editor->title);
    }
    showPushedController(*this, controller, animated);
}

void HostStage::documentWasClosed(SpreadSheetObject&)
{
    Say("documentWasClosed");
    // This counted reference is copied into the task posted below and keeps the host alive until
    // that task has run.
    Ref<HostViewController> protect(m_host);
    // Removes only the first child. Leaving the loop at once means the walk never goes on over
    // children after one was removed.
    for (const Ref<UIViewController>& child : childViewControllers()) {
        child->view()->removeFromSuperview();
        child->removeFromParentViewController();
        break;
    }
    // Posted and not called directly, because editorClosed releases the editor and, for a
    // view-only session, the frame stage this method is running in. By the time the task runs, the
    // callback has returned.
    UIApplication::runLoop().Perform([protect] { protect->editorClosed(); });
}

// The blank files asked for, over the container, on a loop of our own.
int MakeBlankFiles(const Arguments& arguments)
{
    // Declared before the container, which is opened on it, so that the container is destroyed
    // first when the function returns.
    RunLoop loop;
    UIApplication::setRunLoop(&loop);
    ContainerError error;
    std::unique_ptr<SecureContainer> container = SecureContainer::Open(arguments.container, loop, &error);
    if (!container) {
        std::fprintf(stderr, "kelmo-embed-demo: the container cannot be opened: %s\n", error.message.c_str());
        return kExitFailure;
    }
    KelmoAPI::UseContainer(*container);
    if (!KelmoAPI::appDelegate())
        return kExitFailure;
    // A failure is remembered but does not stop the run: each request is tried and gets its line,
    // and one failure is enough for exit code 1.
    bool all = true;
    for (const std::string& path : arguments.blanks) {
        const bool made = KelmoAPI::CreateBlankOfficeFile(*String::CreateFromUTF8Lossy(path));
        Say("CreateBlankOfficeFile " + path + " " + (made ? "YES" : "NO"));
        all = all && made;
    }
    for (const auto& [identifier, out] : arguments.blankTypes) {
        RefPtr<MutableData> data = KelmoAPI::CreateBlankOfficeFileFromUTI(*String::CreateFromUTF8Lossy(identifier));
        // Nothing is written when no data came back. The line printed next tells what was made;
        // whether the write succeeded goes into the exit code.
        const bool written = data && FileManager::WriteAtomically(out, data->Span());
        Say("CreateBlankOfficeFileFromUTI " + identifier + " "
            + (data ? std::to_string(data->Length()) + " bytes" : std::string("none")));
        all = all && written;
    }
    container->authorisation().finish();
    // The loop is a local of this function, so the application's pointer to it is cleared before
    // it goes away.
    UIApplication::setRunLoop(nullptr);
    return all ? kExitOk : kExitFailure;
}

} // namespace

int main(int argc, char** argv)
{
    std::string why;
    std::optional<Arguments> arguments = Parse(argc, argv, &why);
    if (!arguments) {
        std::fprintf(stderr, "kelmo-embed-demo: %s (try --help)\n", why.c_str());
        return kExitUsage;
    }
    // Returns before a screen profile, window or X connection is set up, so blank files can be
    // made on a machine with no display.
    if (!arguments->blanks.empty() || !arguments->blankTypes.empty())
        return MakeBlankFiles(*arguments);

    // The host is a pad-sized program: the frame fits beside its bar.
    UIScreen::setProfile(UIScreenProfile::Tablet());
    const GraphicsSize size = UIScreenProfile::Tablet().portraitSize;
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, size.width, size.height });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window->makeKeyAndVisible();
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &why);
    if (!x11) {
        std::fprintf(stderr, "kelmo-embed-demo: cannot open a window: %s\n", why.c_str());
        return kExitFailure;
    }
    auto* display = static_cast<Display*>(x11->nativeDisplay());
    XStoreName(display, x11->nativeWindow(), "Kelmo Host");
    // XStoreName only queues its request in Xlib's buffer; the flush sends the title now and does
    // not wait for the event loop.
    XFlush(display);
    // From here on UIApplication::runLoop() is the window's loop. HostStage and the screen
    // observers post to it, so it must be set before they can be called.
    UIApplication::setRunLoop(&x11->runLoop());
    std::unique_ptr<UIX11ExternalDisplay> external;
    if (arguments->externalDisplay && arguments->externalDisplay->kind != UIExternalDisplayOption::Kind::kOff) {
        // Not fatal when it fails: the reason is printed, external stays null and the host runs on
        // one screen.
        external = UIX11ExternalDisplay::Create(*x11, *arguments->externalDisplay, &why);
        if (!external)
            std::fprintf(stderr, "kelmo-embed-demo: no external display: %s\n", why.c_str());
    }

    ContainerError error;
    std::unique_ptr<SecureContainer> container = SecureContainer::Open(arguments->container, x11->runLoop(), &error);
    if (!container) {
        std::fprintf(stderr, "kelmo-embed-demo: the container cannot be opened: %s\n", error.message.c_str());
        return kExitFailure;
    }
    // The container is handed over before the delegate is asked for, the same order as in
    // MakeBlankFiles.
    KelmoAPI::UseContainer(*container);
    SpreadSheetAppDelegate* delegate = KelmoAPI::appDelegate();
    if (!delegate) {
        std::fprintf(stderr, "kelmo-embed-demo: no application delegate\n");
        return kExitFailure;
    }
    Say(KelmoAPI::GetKelmoApiScmVersion());

    // The delegate's window on the second screen, asked for at start and
    // after each connection; its state said after every change.
    auto sayExternal = [delegate] {
        UIWindow* shown = delegate->externalWindow();
        if (!shown) {
            Say("externalWindow none");
            return;
        }
        const GraphicsRect frame = shown->frame();
        Say("externalWindow " + std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
    };
    // Only the address matters: it identifies the three registrations below, so one RemoveObserver
    // call drops them all.
    int watcher = 0;
    NotificationCenter& centre = NotificationCenter::Default();
    // The report is posted to the loop, so the delegate's window is read after the notification
    // has been delivered and other observers have had their turn. The lambdas refer to
    // sayExternal, a local of main, which outlives the run.
    centre.AddObserver(&watcher, &UIScreenDidConnectNotification(), nullptr,
        [&sayExternal](const Notification&) { UIApplication::runLoop().Perform([&sayExternal] { sayExternal(); }); });
    centre.AddObserver(&watcher, &UIScreenDidDisconnectNotification(), nullptr,
        [&sayExternal](const Notification&) { UIApplication::runLoop().Perform([&sayExternal] { sayExternal(); }); });
    centre.AddObserver(&watcher, &UIScreenModeDidChangeNotification(), nullptr,
        [&sayExternal](const Notification&) { UIApplication::runLoop().Perform([&sayExternal] { sayExternal(); }); });
    // The display was created before the observers were added, so its state at start has to be
    // printed directly.
    if (external)
        sayExternal();

    Ref<HostViewController> host = HostViewController::Create(*arguments);
    Ref<BaseNavigationController> navigation = BaseNavigationController::controllerWithRootViewController(*host);
    window->setRootViewController(navigation.get());
    // Runs on the loop once it turns, when the bar has been laid out and its items have views.
    // Capturing host by reference holds because main stays inside run() meanwhile.
    x11->runLoop().Perform([&host] {
        host->printItems();
        host->pushStart();
    });
    x11->setCloseRequestHandler([]() { return true; });
    const int status = x11->run();
    // The observers refer to locals of main, so they are removed before those go out of scope.
    centre.RemoveObserver(&watcher);
    container->authorisation().finish();
    UIApplication::setRunLoop(nullptr);
    return status == 0 ? kExitOk : kExitFailure;
}
