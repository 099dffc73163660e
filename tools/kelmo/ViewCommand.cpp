// kelmo view FILE [-o OUT]: the document's pages in a window a person reads
// and types into, through the page view of the app; Control+S saves to
// OUT.

#include "Command.h"
#include "CommandFiles.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"
#include "PasswordInput.h"
#include "ContainerEntries.h"
#include "HelpPanel.h"
#include "MailPictureWindows.h"
#include "PanelBench.h"
#include "NotePanel.h"
#include "PresentationWindow.h"
#include "ProtectedFile.h"
#include "PlainTextWindow.h"
#include "SheetEditorWindow.h"
#include "SheetPanels.h"
#include "ViewIdiom.h"

#if KELMO_HAVE_READONLY_VIEWER
#include "Platform/UI/Viewer/ReadOnlyViewer.h"
#endif
#if KELMO_HAVE_APP && KELMO_HAVE_X11
#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/DocumentEditor/DocumentViewController.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Presentation/PresentationWatchLink.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "App/OtherSources/EditionSwitches.h"
#include "Platform/Container/ContainerPolicy.h"
#include "Platform/Container/ContainerRoot.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Platform/UI/Mail/MFMailComposeViewController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11ExternalDisplay.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif
#include "Platform/UI/UIExternalDisplayOption.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelmo::tool {

namespace {

// The pages shown at 96 pixels an inch; the window's size is the idiom's.
constexpr double kPixelsPerInch = 96;

// OUT must be writable before the window opens: an existing file itself,
// else its directory.
void CheckWritable(const std::string& out)
{
    // The error code is not read: a query that fails answers false, so a path that cannot be
    // examined goes on to the directory test and is refused there if that fails as well.
    std::error_code ignored;
    const std::filesystem::path path(out);
    if (std::filesystem::exists(path, ignored)) {
        // A directory is refused even when it is writable, since OUT has to name a file.
        if (std::filesystem::is_directory(path, ignored) || access(out.c_str(), W_OK) != 0)
            throw CommandError { out + ": cannot be opened for writing" };
        return;
    }
    std::filesystem::path directory = path.parent_path();
    // For "a.docx" the parent path is empty and the current folder is tested; for "/tmp/a.docx" it
    // is "/tmp".
    if (directory.empty())
        directory = ".";
    // Nothing is created here, so the check leaves no empty OUT behind when the window is closed
    // unsaved. A later write can still fail and is reported by the save itself.
    if (!std::filesystem::is_directory(directory, ignored) || access(directory.c_str(), W_OK) != 0)
        throw CommandError { out + ": cannot be opened for writing" };
}

#if KELMO_HAVE_APP && KELMO_HAVE_X11

// Each window function below calls this before it makes its UIWindow.
void UseWindowScreen()
{
    UseViewIdiomScreen();
}

// The size follows the idiom current at the call, so --idiom must have been applied before. The
// window is made key and visible here, before an X11 window is opened on it.
Ref<UIWindow> MakeEditorWindow()
{
    const ViewWindowSize size = WindowSizeForIdiom(CurrentViewIdiom());
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, size.width, size.height });
    window->setBackgroundColor(GraphicsColor { 0.85, 0.85, 0.85, 1 });
    window->makeKeyAndVisible();
    return window;
}

// A display that cannot be had is said and the view goes on without it.
std::unique_ptr<UIX11ExternalDisplay> ConnectExternalDisplay(UIX11Window& x11, const UIExternalDisplayOption& option)
{
    // Null is returned both for "off", silently, and for a display that failed, after a message.
    // The callers only hold the pointer and do not use it, so null needs no handling there. They
    // declare it after the X11 window, so it is destroyed before the window it was created with.
    if (option.kind == UIExternalDisplayOption::Kind::kOff)
        return nullptr;
    std::string error;
    std::unique_ptr<UIX11ExternalDisplay> external = UIX11ExternalDisplay::Create(x11, option, &error);
    if (!external)
        std::fprintf(stderr, "kelmo view: no external display: %s\n", PlainEscaped(error).c_str());
    return external;
}

// The screen's options; opened() is the document once it is loaded. save
// (when given) saves instead of writing OUT: a container file's entry.
DocumentEditorScreen::Options ScreenOptions(std::function<ServiceDocument*()> opened, const std::string& out,
    const std::string& title, const std::function<bool()>& save, const std::string& printFolder)
{
    DocumentEditorScreen::Options options;
    options.pixelsPerInch = kPixelsPerInch;
    // Either a file to write or a save function makes the screen editable; with neither, typing is
    // refused.
    options.readOnly = out.empty() && !save;
    options.title = title;
    // Save as PDF writes beside OUT (the current folder without one).
    const std::filesystem::path folder = std::filesystem::path(out.empty() ? "." : out).parent_path();
    // The first that applies wins: the folder given, the folder of OUT, the current folder. "-o
    // out/a.docx" gives "out", while "-o a.docx" has an empty parent and gives ".".
    options.printFolder = !printFolder.empty() ? printFolder : folder.empty() ? "." : folder.string();
    // Reports the outcome on stderr; the colon is written only when there is a reason to follow
    // it.
    options.printed = [](bool printed, const std::string& reason) {
        if (printed)
            std::fprintf(stderr, "kelmo view: printed\n");
        else
            std::fprintf(stderr, "kelmo view: not printed%s%s\n", reason.empty() ? "" : ": ",
                reason.empty() ? "" : PlainEscaped(reason).c_str());
    };
    // Captures by value, because the options outlive this call and its parameters. The result
    // tells the screen whether the document was saved, so true is returned only after a write that
    // did not throw or a save function that reported success.
    options.save = [opened, out, save, title]() {
        // A save function takes precedence over OUT, and OUT is then not written.
        if (save) {
            const bool saved = save();
            std::fprintf(stderr, "kelmo view: %s %s\n", saved ? "saved" : "not saved:", PlainEscaped(title).c_str());
            return saved;
        }
        if (out.empty()) {
            std::fprintf(stderr, "kelmo view: read-only (no -o OUT): nothing saved\n");
            return false;
        }
        // The document is asked for at each save rather than captured, since the editor loads it
        // after these options are made. Null means it is not loaded yet, and the save does
        // nothing.
        ServiceDocument* document = opened();
        if (!document)
            return false;
        // A CommandError is turned into a message and false here, so a failed write leaves the
        // window open with the edits still in it. Another kind of exception would pass through
        // into the window's loop.
        try {
            // Same keeps the format of the opened file; the extension of OUT plays no part in this
            // call.
            WriteDocumentToFile(*document, DocumentWriteFormat::Same, out);
            std::fprintf(stderr, "kelmo view: saved %s\n", out.c_str());
            return true;
        } catch (const CommandError& error) {
            std::fprintf(stderr, "kelmo view: %s\n", error.message.c_str());
            return false;
        }
    };
    return options;
}

// A container file's document, already loaded through its entry.
int RunWindow(ServiceDocument& opened, DocumentBase& document, const std::string& out, const std::string& title,
    const UIExternalDisplayOption& externalDisplay, const std::function<bool()>& save = {},
    const std::string& printFolder = std::string())
{
    UseWindowScreen();
    Ref<UIWindow> window = MakeEditorWindow();
    // The document is already loaded, so the function passed simply returns it. It holds a
    // reference to opened, which the caller must keep alive until this function returns.
    std::unique_ptr<DocumentEditorScreen> screen = DocumentEditorScreen::open(
        *window, document, ScreenOptions([&opened] { return &opened; }, out, title, save, printFolder));
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    // Until here nothing has been shown or changed, so the error can end the command directly.
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    std::unique_ptr<UIX11ExternalDisplay> external = ConnectExternalDisplay(*x11, externalDisplay);
    // Begun only after the X11 window and any external display exist.
    screen->begin();
    // The handler refers to the local screen pointer. The screen is declared before the X11 window
    // and so outlives it.
    x11->setSecondaryClickHandler([&screen](GraphicsPoint at) { screen->secondaryClick(at); });
    // Blocks until the window's loop ends; the status it gives becomes the exit status of the
    // command.
    const int status = x11->run();
    screen->closeMenu();
    // Closing does not ask here: edits not saved by then are lost, and the message is the only
    // sign of it.
    if (screen->unsaved())
        std::fprintf(stderr, "kelmo view: closed with unsaved changes: nothing saved\n");
    return status;
}

// A file opened in the window through the editor base: its load runs 0.1 s
// after the window shows; a protected file with no password given asks
// for it in the window (Cancel ends with status 3, "Load Failed" with 4).
int RunEditorWindow(const std::string& input, const PasswordOptions& options, const std::string& out,
    const UIExternalDisplayOption& externalDisplay)
{
    UseWindowScreen();
    Ref<UIWindow> window = MakeEditorWindow();
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    std::unique_ptr<UIX11ExternalDisplay> external = ConnectExternalDisplay(*x11, externalDisplay);
    const std::string name = std::filesystem::path(input).filename().string();
    // The entry stands in for a file of the app's list: it carries the name, size and password to
    // the controller, and its workbook member gives the loaded document to the save function.
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    // A file name may hold bytes that are not UTF-8; the lossy conversion accepts them too.
    // Messages below use the raw name, escaped.
    entry->name = String::CreateFromUTF8Lossy(name);
    std::error_code ignored;
    const uintmax_t size = std::filesystem::file_size(input, ignored);
    // The query signals failure by the largest value of the type, which would otherwise stand as
    // an enormous size; it is stored as 0 instead.
    entry->fileSize = size == static_cast<uintmax_t>(-1) ? 0 : static_cast<uint64_t>(size);
    // A password given beforehand (a file or the environment) is tried
    // first; none is asked for at the terminal while there is a window.
    if (options.passwordFile || std::getenv("KELMO_PASSWORD"))
        entry->password = ObtainPasswordText(options, input);
    DocumentViewController::Setup setup;
    setup.ownWindow = true;
    // Runs when the controller loads, which may be more than once as passwords are tried, so input
    // is captured by value and the request is built anew each time. The password is null when none
    // has been given.
    setup.open = [input](const String* password) {
        DocumentService::OpenRequest request;
        request.name = input;
        // The cast only satisfies RefPtr, which takes a non-const pointer. The reference is
        // captured by the password callback, so the string lives as long as the request may ask
        // for it. With no password the callback answers null, and nothing is asked at the
        // terminal.
        RefPtr<String> secret = password ? RefPtr<String>(const_cast<String*>(password)) : nullptr;
        request.password = [secret]() { return secret; };
        FileManager::ReadStatus unread;
        DocumentOpenResult opened = DocumentService::OpenFile(input, request, &unread);
        // A file that could not be read at all comes back as a failure kept apart from the open
        // result. It is folded into the result as Failed, with a reason of its own when none is
        // set, so that the controller has one outcome to look at. When a document was opened all
        // the same, the result is left as it is.
        if (unread.failure != FileManager::ReadFailure::None && !opened.document) {
            opened.outcome = DocumentOutcome::Failed;
            if (opened.reason.empty())
                opened.reason = "cannot be read";
        }
        // Called only with a document in hand, as it takes a reference.
        if (opened.document)
            TakeOpenedDocument(*opened.document, input, "view");
        return opened;
    };
    // A plain pointer for the callbacks; entry itself lives until this function returns, after the
    // loop has ended.
    SpreadSheetObject* held = entry.get();
    // No save function is passed, so Control+S writes OUT, and without OUT the screen is
    // read-only. The workbook pointer is null until the load is done, a case the save function
    // allows for.
    setup.screen = ScreenOptions([held]() { return held->workbook.get(); }, out, name, {}, std::string());
    // Stays -1 when the window is closed without the controller reporting an end, and the status
    // of the loop is then returned.
    int ended = -1;
    UIX11Window* loop = x11.get();
    // Only records the status and asks the loop to quit; the messages and the exit status are
    // worked out after run() returns. The reference to ended is to a local that lives until then.
    setup.ended = [&ended, loop](int status) {
        ended = status;
        loop->requestQuit();
    };
    // The setup is moved from here, so all its fields must be filled in before this line.
    Ref<DocumentViewController> editor = DocumentViewController::initWithSetup(std::move(setup));
    editor->sheet = entry;
    // Saved to OUT only: no autosave copies without a container.
    editor->supportsAutoSave = false;
    // The load timer runs on the window's loop (over the real clock).
    UIApplication::setRunLoop(&x11->runLoop());
    window->setRootViewController(editor.get());
    x11->setSecondaryClickHandler([&editor](GraphicsPoint at) {
        // There is no screen before the load is done, nor after one that failed; a secondary click
        // is then dropped.
        if (DocumentEditorScreen* screen = editor->screen())
            screen->secondaryClick(at);
    });
    // The close button with unsaved changes asks as Control+W does (Save
    // writes OUT); the window stays until the prompt is answered.
    DocumentViewController* shown = editor.get();
    // True lets the window close, false keeps it open. With nothing loaded or nothing changed it
    // closes at once; otherwise closeDocument takes over, and the end comes later through the
    // ended callback.
    x11->setCloseRequestHandler([shown, held]() {
        if (!held->isLoaded() || !shown->IsDirty())
            return true;
        // The extra reference keeps the controller alive while its own closeDocument runs,
        // whatever that call releases.
        Ref<DocumentViewController> keep(*shown);
        shown->closeDocument();
        return false;
    });
    const int status = x11->run();
    DocumentEditorScreen* screen = editor->screen();
    // Null when the file never loaded, in which case there are no edits to report either.
    if (screen) {
        screen->closeMenu();
        if (screen->unsaved())
            std::fprintf(stderr, "kelmo view: closed with unsaved changes: nothing saved\n");
    }
    // The controller's end status decides over the status of the loop, so scripts can tell a
    // cancelled password prompt from a normal close.
    if (ended == DocumentViewController::kEndedPasswordCancelled) {
        std::fprintf(stderr, "kelmo view: %s: password required\n", PlainEscaped(name).c_str());
        return kExitPasswordRequired;
    }
    if (ended == DocumentViewController::kEndedLoadFailed) {
        // Falls back to a general wording when the controller kept no reason of its own.
        std::fprintf(stderr, "kelmo view: %s: %s\n", PlainEscaped(name).c_str(),
            PlainEscaped(editor->lastFailure().empty() ? std::string("Load Failed") : editor->lastFailure()).c_str());
        return kExitUnreadableEncryption;
    }
    return status;
}

// A container file in the editor base's window: Control+S runs the save
// prompt (the save 0.1 s later, the old content kept as version 1), the
// autosave writes "/Documents/.autosaved.NAME" every minute while there
// are edits to keep, and Control+W closes with the prompt for unsaved
// changes ("Don't Save", "Save", "Cancel"); the close ends the program.
int RunContainerEditorWindow(const std::string& input, const PasswordOptions& options,
    const UIExternalDisplayOption& externalDisplay, double autosaveSeconds)
{
    // The file is loaded before any window is made, so a path that cannot be loaded ends the
    // command without a window flashing up. The container root must have been set by then, as
    // RunView does.
    Ref<SpreadSheetObject> entry = LoadContainerEntry(input, options);
    // Decks have their own window. This test has to come before the next check, which is for
    // word-processing documents.
    if (entry->workbook->GetPresentation())
        return RunContainerPresentationWindow(*entry, input, externalDisplay);
    // Called for its check alone; the document it returns is not needed, as the controller takes
    // it from the entry.
    RequireWordDocument(*entry->workbook, input);
    UseWindowScreen();
    Ref<UIWindow> window = MakeEditorWindow();
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    std::unique_ptr<UIX11ExternalDisplay> external = ConnectExternalDisplay(*x11, externalDisplay);
    const std::string name = std::filesystem::path(input).filename().string();
    DocumentViewController::Setup setup;
    setup.ownWindow = true;
    // The screen's own Save runs the prompt too (set once the editor is).
    std::function<void()> prompt;
    // Refers to prompt, which is still empty here and is filled in once the controller exists;
    // until then a save does nothing. The result is false because the prompt has only been opened
    // when this returns and nothing is written yet.
    const std::function<bool()> save = [&prompt]() {
        if (prompt)
            prompt();
        return false;
    };
    // Passing save makes the screen editable although OUT is empty. The first argument may be an
    // empty function, since the branch that calls it is not reached when there is a save function.
    // Printing to PDF goes to the container's Documents folder.
    setup.screen
        = ScreenOptions({}, std::string(), name, save, OfficeFileManager::defaultManager().Root() + "/Documents");
    // Replaces the wrapper that ScreenOptions put around save. The wrapper would print "not saved"
    // at every Control+S, because save returns false while the prompt is still open.
    setup.screen.save = save;
    UIX11Window* loop = x11.get();
    // The status is ignored: the document was loaded before the window, so the password and load
    // failures of RunEditorWindow do not arise here.
    setup.ended = [loop](int) { loop->requestQuit(); };
    Ref<DocumentViewController> editor = DocumentViewController::initWithSetup(std::move(setup));
    editor->sheet = entry;
    // Save As where the container's policy allows it, as in the app: the
    // save prompt offers it, Control+Shift+S opens the form.
    editor->supportsSaveAs = IsFeatureEnabled(kFeatureSaveAs);
    DocumentViewController* held = editor.get();
    // Completes the save function above. From here on the screen's own Save and Control+S lead to
    // the same prompt.
    prompt = [held] { held->doSaveWithPrompt(); };
    UIApplication::setRunLoop(&x11->runLoop());
    window->setRootViewController(editor.get());
    // Zero means that the option was not given, and the controller keeps its own interval. It is
    // set before loadSheet, which starts the timer.
    if (autosaveSeconds > 0)
        editor->setTimeIntervalBetweenAutosaves(autosaveSeconds);
    // Loaded already: the screen and the autosave timer now.
    editor->loadSheet();
    x11->setSecondaryClickHandler([held](GraphicsPoint at) {
        if (DocumentEditorScreen* screen = held->screen())
            screen->secondaryClick(at);
    });
    // Control+S and Control+W are the editor base's, before the page's.
    x11->setKeyCommandHandler([held](const UIX11Window::KeyCommand& command) {
        // An alert on show takes the keys itself.
        if (!command.control || command.alt || command.name.size() != 1 || command.repeat || held->presentedAlert())
            return false;
        // Shift turns the name into a capital, so the letter is folded first. The cast to unsigned
        // char is needed because tolower is undefined for negative values other than EOF.
        const char key = char(std::tolower(static_cast<unsigned char>(command.name[0])));
        // False hands the key on, so the page still gets Control+Z, Control+B and the others.
        if (key != 's' && key != 'w')
            return false;
        // Holds the controller through the call, as in the close handler: closing may release
        // other references to it.
        Ref<DocumentViewController> keep(*held);
        // Must be tested before the plain 's' branch, which does not look at shift. Where Save As
        // is not allowed the key is still taken, so it does nothing instead of falling back to a
        // save.
        if (key == 's' && command.shift) {
            if (held->supportsSaveAs)
                held->saveAs();
        } else if (key == 's') {
            held->doSaveWithPrompt();
        } else
            held->closeDocument();
        return true;
    });
    // The close button closes as Control+W does: unsaved changes bring the
    // prompt, and the window stays until it is answered.
    x11->setCloseRequestHandler([held, &entry]() {
        // An entry that is no longer loaded has nothing to save, so the window may close; the
        // dirty state is asked only of a loaded one.
        if (!entry->isLoaded() || !held->IsDirty())
            return true;
        Ref<DocumentViewController> keep(*held);
        held->closeDocument();
        return false;
    });
    const int status = x11->run();
    if (DocumentEditorScreen* screen = editor->screen())
        screen->closeMenu();
    // Reached with edits left when the loop ended without the prompt being answered. The file in
    // the container keeps the content of its last save.
    if (entry->isLoaded() && editor->IsDirty())
        std::fprintf(
            stderr, "kelmo view: closed with unsaved changes: %s kept as last saved\n", PlainEscaped(name).c_str());
    // The loop belongs to the X11 window, a local destroyed on return; clearing the pointer keeps
    // the application from holding on to it.
    UIApplication::setRunLoop(nullptr);
    return status;
}

#endif

#if KELMO_HAVE_APP && KELMO_HAVE_X11
// The container's policy, read as the app reads it when a gate is asked
// (Save As, printing, pictures, handed-over files).
void FollowContainerPolicy(const std::string& hostPath)
{
    // Static, because the value source and the mail composer keep plain pointers to these two
    // after the call returns. The root is declared first, so at program end the policy, which
    // reads through the root's file system, is destroyed before it.
    static std::unique_ptr<ContainerRoot> s_root;
    static std::unique_ptr<ContainerPolicy> s_policy;
    ContainerError error;
    // Opened into a local first: when it fails, the error is thrown before the root and policy in
    // use have been touched.
    std::unique_ptr<ContainerRoot> root = ContainerRoot::Open(hostPath, &error);
    if (!root)
        throw CommandError { error.message };
    // The order matters on a second call. Assigning the policy destroys the old one while the old
    // root still exists; only then is the root replaced. Moving the pointer does not move the root
    // object, so the new policy's file system stays valid.
    s_policy = std::make_unique<ContainerPolicy>(root->fileSystem());
    s_root = std::move(root);
    // A slide show's notices and state go to the container's watch.
    PresentationWatchLink::setContainerRoot(s_root->hostPath());
    const ContainerPolicy* policy = s_policy.get();
    // Answers a gate's question for one key. No value means that the container says nothing on it,
    // which is different from 0, a refusal.
    SetContainerValueSource([policy](bool configuration, const std::string& key) -> std::optional<int64_t> {
        // Asked anew at each question, so a policy that changes while the window is open takes
        // effect. The shared pointer keeps this set of settings alive while it is read, even if
        // the policy swaps in another.
        const std::shared_ptr<const ContainerSettings> settings = policy->current();
        if (!settings)
            return std::nullopt;
        // Of the configuration values only "copyPasteOn" comes from the container; the keys below
        // are tested only for the other set.
        if (configuration)
            return key == "copyPasteOn" ? std::optional<int64_t>(settings->copyPasteOn) : std::nullopt;
        // Returned as the number it is stored as, while the two switches below are reduced to 1 or
        // 0.
        if (key == "allowPrinting")
            return settings->allowPrinting;
        if (key == "enableInsertPhoto")
            return settings->enableInsertPhoto ? 1 : 0;
        if (key == "enableSaveAs")
            return settings->enableSaveAs ? 1 : 0;
        return std::nullopt;
    });
    // A document's "mailto" links are composed into this container's Outbox.
    MFMailComposeViewController::setContainer(&s_root->fileSystem(), policy);
}
#endif

// The autosave period of --autosave-seconds: 1 to 3600 seconds.
double ParseAutosaveSeconds(const std::string* word)
{
    // Null stands for the option being the last word of the line, so the caller need not word that
    // error itself.
    if (!word)
        throw UsageError { "--autosave-seconds needs a number of seconds" };
    char* end = nullptr;
    // strtod sets errno only on a range error and does not clear it, so a value left by an earlier
    // call would be mistaken for one.
    errno = 0;
    const double seconds = std::strtod(word->c_str(), &end);
    // "90" and "1.5" pass; "90s" stops at the s and is refused, and so is "0.5". An empty word
    // needs its own test, as its end pointer also stands at a zero byte. The range is written as a
    // negation so that "nan", for which every comparison is false, is refused too.
    if (word->empty() || *end || errno == ERANGE || !(seconds >= 1 && seconds <= 3600))
        throw UsageError { "--autosave-seconds is 1 to 3600, not \"" + PlainEscaped(*word) + "\"" };
    return seconds;
}

// Reads all options first and then picks one window, from the most specific request to the least:
// note, control bench, the other panels, mail and picture windows, a container's file, and last a
// plain FILE judged by its content. Each branch returns, so later ones may rely on the earlier
// cases being gone. Misuse is thrown as UsageError, failures as CommandError, and the value
// returned is the exit status.
int RunView(const std::vector<std::string>& args)
{
    std::string out;
    std::string container;
    UIExternalDisplayOption externalDisplay;
    std::vector<std::string> rest;
    std::string screen;
    std::string panel;
    BenchObject object;
    // The width the note's host allows (--panel note).
    int noteWidth = 0;
    // Zero means not given, which no accepted value can collide with, as the least is 1; noteWidth
    // works the same way.
    double autosaveSeconds = 0;
    // An option that takes a value steps i past it. Options given twice keep the last value. Which
    // options go together is checked after the loop, so their order on the line does not matter.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--compose" || args[i] == "--pick-picture") {
            screen = args[i];
        } else if (args[i] == "-o") {
            if (i + 1 >= args.size())
                throw UsageError { "-o needs a file" };
            out = args[++i];
        } else if (args[i] == "--external-display") {
            if (i + 1 >= args.size())
                throw UsageError { "--external-display needs auto, off or WIDTHxHEIGHT" };
            // After the increment args[i] is the value itself, which is why the message below
            // quotes args[i] and not the option.
            const std::optional<UIExternalDisplayOption> parsed = UIExternalDisplayOption::Parse(args[++i]);
            if (!parsed)
                throw UsageError { "--external-display is auto, off or WIDTHxHEIGHT, not \"" + PlainEscaped(args[i])
                    + "\"" };
            externalDisplay = *parsed;
        } else if (args[i] == "--panel") {
            if (i + 1 >= args.size())
                throw UsageError { "--panel needs a name: keys, function, " + BenchPanelNames() };
            panel = args[++i];
            // Only the name is checked here. A panel added to this test also needs a branch below,
            // since a name that reaches the end of the panel branches is handed to RunSheetPanel.
            if (panel != "keys" && panel != "function" && panel != "help" && panel != "ftu" && panel != "eula"
                && panel != "weblogin" && panel != "note" && !IsBenchPanel(panel))
                throw UsageError { "no panel \"" + PlainEscaped(panel)
                    + "\": the panels are keys, function, help, ftu, eula, weblogin, note, " + BenchPanelNames() };
        } else if (args[i] == "--note-width") {
            if (i + 1 >= args.size())
                throw UsageError { "--note-width needs a width in points" };
            const std::string& word = args[++i];
            char* end = nullptr;
            errno = 0;
            const long long width = std::strtoll(word.c_str(), &end, 10);
            // "600" passes, "600pt" stops at the p and is refused, as are an empty word and an
            // overflow. The upper limit also keeps the conversion to int below from losing digits.
            if (word.empty() || *end || errno == ERANGE || width < 1 || width > 100000)
                throw UsageError { "--note-width is a width from 1 to 100000 points, not \"" + PlainEscaped(word)
                    + "\"" };
            noteWidth = int(width);
        } else if (args[i] == "--object") {
            if (i + 1 >= args.size())
                throw UsageError { "--object needs a drawing object's number (from 0)" };
            const std::string& word = args[++i];
            // Cleared before parsing, so members from an earlier --object do not stay behind:
            // "--object 2/1 --object 3" means object 3 alone.
            object = {};
            if (!ControlBench::ParseObjectAddress(word, object.index, object.members))
                throw UsageError {
                    "--object is a drawing object's number from 0, or N/M for member M of group N, not \""
                    + PlainEscaped(word) + "\""
                };
        } else if (args[i] == "--idiom") {
            if (i + 1 >= args.size())
                throw UsageError { "--idiom needs pad or phone" };
            const std::optional<ViewIdiom> idiom = ParseViewIdiom(args[++i]);
            if (!idiom)
                throw UsageError { "--idiom is pad or phone, not \"" + PlainEscaped(args[i]) + "\"" };
            // Takes effect at once and for the whole program; the windows made after the loop read
            // it for their size.
            SetViewIdiom(*idiom);
        } else if (args[i] == "--container") {
            if (i + 1 >= args.size())
                throw UsageError { "--container needs a folder" };
            container = args[++i];
        } else if (args[i] == "--clock") {
            if (i + 1 >= args.size() || (args[i + 1] != "manual" && args[i + 1] != "real"))
                throw UsageError { "--clock is real or manual" };
            // "manual" gives true and "real" false; the test above has already refused all other
            // words.
            SetDeckWindowPaced(args[++i] == "manual");
        } else if (args[i] == "--autosave-seconds") {
            // The index moves on only when a word follows; otherwise the parser gets null and
            // throws.
            autosaveSeconds = ParseAutosaveSeconds(i + 1 < args.size() ? &args[++i] : nullptr);
        } else {
            // Unknown words are kept, not refused: the password options among them are sorted out
            // later by ParsePasswordOptions. The panel branches count these words as they are, so
            // a password option beside a panel is refused there as one word too many.
            rest.push_back(args[i]);
        }
    }
    if (noteWidth > 0 && panel != "note")
        throw UsageError { "--note-width goes with --panel note" };
    // Comes before the general --object test, so that a note with --object gets the message about
    // its own form.
    if (panel == "note") {
        // An index of 0 or more shows that --object was given.
        if (rest.size() != 1 || !container.empty() || object.index >= 0
            || externalDisplay.kind != UIExternalDisplayOption::Kind::kOff)
            throw UsageError { "--panel note takes one FILE" };
        if (!out.empty())
            CheckWritable(out);
        // A zero width stands for the default of 600 points; the option itself cannot give zero.
        return RunNotePanel(rest[0], out, noteWidth > 0 ? noteWidth : 600);
    }
    if (object.index >= 0 && !IsBenchPanel(panel))
        throw UsageError { "--object goes with --panel " + BenchPanelNames() };
    if (IsBenchPanel(panel)) {
        if (rest.size() != 1 || externalDisplay.kind != UIExternalDisplayOption::Kind::kOff)
            throw UsageError { "--panel " + panel + " takes one FILE" };
        if (!container.empty()) {
            // FILE is the container's, saved through its entry.
            if (!out.empty())
                throw UsageError { "--container saves to the container file itself: no -o" };
#if KELMO_HAVE_APP && KELMO_HAVE_X11
            // The root and the policy must be in place before the panel runs, because it loads
            // FILE through the container and asks the policy what is allowed.
            UseContainerRoot(container);
            FollowContainerPolicy(container);
#else
            throw CommandError { "built without the app's window: no --container" };
#endif
        }
        // Checked before the panel opens, so an OUT that cannot be written is said before any work
        // is done in it.
        if (!out.empty())
            CheckWritable(out);
        return RunBenchPanel(panel, rest[0], out, object, container);
    }
    if (panel == "weblogin") {
        // Two words are needed here, FILE and then the URL, which is why the URL is rest[1].
        if (rest.size() != 2 || !container.empty() || externalDisplay.kind != UIExternalDisplayOption::Kind::kOff)
            throw UsageError { "--panel weblogin takes FILE and the login page's URL" };
        if (!out.empty())
            CheckWritable(out);
        // These panels do not pass through UseWindowScreen, so the idiom's screen is set here,
        // after --idiom has been read.
        UseViewIdiomScreen();
        return RunWebLoginPanel(rest[1], out);
    }
    if (panel == "help" || panel == "ftu" || panel == "eula") {
        if (rest.size() != 1 || !container.empty() || externalDisplay.kind != UIExternalDisplayOption::Kind::kOff)
            throw UsageError { "--panel " + panel + " takes one FILE" };
        if (!out.empty())
            CheckWritable(out);
        UseViewIdiomScreen();
        return RunInformationPanel(panel, rest[0], out);
    }
    // Only "keys" and "function" are left by now, as the other accepted names have returned above;
    // the usage message relies on that.
    if (!panel.empty()) {
        if (rest.size() != 1 || !container.empty() || externalDisplay.kind != UIExternalDisplayOption::Kind::kOff)
            throw UsageError { panel == "function" ? "--panel function takes one NAME"
                                                   : "--panel keys takes one FILE" };
        return RunSheetPanel(panel, rest[0], out);
    }
    if (!screen.empty()) {
        if (!rest.empty() || !out.empty() || externalDisplay.kind != UIExternalDisplayOption::Kind::kOff)
            throw UsageError { screen + " takes --container DIR only" };
        // One variable holds either option, so the word itself tells the two windows apart. The
        // container name is passed on even when it is empty.
        return screen == "--compose" ? RunComposeWindow(container) : RunPickPictureWindow(container);
    }
    // Takes its own options out of the words left over; what remains in files must be exactly one
    // name.
    PasswordOptions options = ParsePasswordOptions(rest);
    if (options.files.size() != 1)
        throw UsageError { "one FILE" };
    const std::string& input = options.files[0];
#if KELMO_HAVE_APP && KELMO_HAVE_X11
    // A file of the container, loaded and saved through its entry: a save
    // keeps the old content as version 1.
    if (!container.empty()) {
        if (!out.empty())
            throw UsageError { "--container saves to the container file itself: no -o" };
        // The root comes first, then the policy, and only then the window, which loads its file
        // through the root and reads the Save As gate from the policy.
        UseContainerRoot(container);
        FollowContainerPolicy(container);
        return RunContainerEditorWindow(input, options, externalDisplay, autosaveSeconds);
    }
#endif
    // In a build with the app's window a --container run has already returned, so the option has
    // no autosave to apply to here.
    if (autosaveSeconds > 0)
        throw UsageError { "--autosave-seconds goes with --container" };
    // Reached only in a build without the app's window, as the branch above returns whenever a
    // container is given.
    if (!container.empty())
        throw CommandError { "built without the app's window: no --container" };
    // Done once for all the kinds below, deck, text, viewer, workbook and document, before any of
    // them opens the input.
    if (!out.empty())
        CheckWritable(out);
    // A deck, by its content: the presentation editor's screen.
    if (IsPresentationFile(input))
        return RunPresentationWindow(input, options, out, externalDisplay);
#if KELMO_HAVE_APP && KELMO_HAVE_X11
    // With a display, a document the service reads as plain text goes to
    // the plain-text editor screen (the read-only viewer keeps PDF,
    // pictures, web pages and movies, and without a display writes a
    // text's first screen to -o OUT.png); nothing is asked for a password.
    const char* shown = std::getenv("DISPLAY");
    // The file is tried as text only when DISPLAY is set and not empty. The pointer is declared in
    // the if statement, so the document stays alive while the window works on the reference it is
    // given.
    if (RefPtr<ServiceDocument> text = shown && *shown ? PlainTextDocumentIfAny(input) : nullptr;
        text && IsPlainTextDocument(*text)) {
        if (externalDisplay.kind != UIExternalDisplayOption::Kind::kOff)
            throw UsageError { "--external-display is for documents shown in the page view" };
        return RunPlainTextWindow(*text, input, out);
    }
#endif
#if KELMO_HAVE_READONLY_VIEWER
    // PDF files, pictures, web pages, text and movies are shown read-only;
    // -o OUT then writes the first screen as a PNG.
    if (ReadOnlyViewer::KindOfFile(input) != ReadOnlyViewer::Kind::kNone) {
        // Asked only once the kind is known, since the same option is accepted for a
        // word-processing document further down.
        if (externalDisplay.kind != UIExternalDisplayOption::Kind::kOff)
            throw UsageError { "--external-display is for documents shown in the page view" };
        std::string error;
        // Any result but 0 is thrown with the viewer's own text, so the command ends as other
        // failures do. A viewer closed normally gives exit status 0.
        if (ReadOnlyViewer::Run(input, out, &error) != 0)
            throw CommandError { error };
        return kExitOK;
    }
#endif
#if KELMO_HAVE_APP && KELMO_HAVE_X11
    // With a display the editor loads the file itself and asks for a
    // password in its window.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        // A workbook (by content) opens in the spreadsheet editor screen.
        if (externalDisplay.kind == UIExternalDisplayOption::Kind::kOff && IsWorkbookFile(input))
            return RunSheetEditorWindow(input, options, out);
        // The file has not been opened as a document yet; that happens in the controller, so a
        // wrong password can be asked for again in the window.
        return RunEditorWindow(input, options, out, externalDisplay);
    }
    // Without a display the file is opened right here, with passwords handled by OpenDocumentFile.
    // The reference stays in this scope for the whole of RunWindow, whose save function refers to
    // the document.
    Ref<ServiceDocument> opened = OpenDocumentFile(input, options, DocumentDepth::Model, "view");
    Document1& document = RequireWordDocument(*opened, input);
    return RunWindow(*opened, document, out, std::filesystem::path(input).filename().string(), externalDisplay);
#else
    (void)input;
    (void)externalDisplay;
    throw CommandError { "built without a window back end (libx11-dev)" };
#endif
}

std::string ViewDetails()
{
    return kPasswordHelp;
}

// The fields are, in order, the name, the usage line, a short summary, the function to run, the
// long help and the function giving the password help. The texts repeat limits and defaults that
// the code above applies, such as 1 to 3600 seconds and a note width of 600, as well as the names
// of panels and options, so a change to one must be carried over to the other by hand.
const KelmoCommandRegistration s_viewCommand({
    "view",
    "[-o OUT | --container DIR] [--idiom pad|phone] [--external-display auto|WxH|off] [--clock manual] "
    "[--password-file F] FILE | "
    "--compose | "
    "--pick-picture --container DIR | --panel keys FILE | --panel function NAME [-o OUT.png] | --panel help FILE [-o "
    "OUT.png] | "
    "--panel busy|alert|cells|quick-colours|colours|fonts|fill|fill-color|highlight|shapes|tables|insert|tabs|"
    "toolbar|search|border|arrowheads|effects|shape-style|picture-style|chart-style|style|arrange [--object N[/M]] [-o "
    "OUT | --container DIR] FILE | --panel note [--note-width W] [-o OUT] NOTE.txt",
    "show a word-processing document in a window to read and type into (plain text in its own screen; PDF files, "
    "pictures, web pages and "
    "movies read-only)",
    RunView,
    "The pages are shown at 96 pixels an inch in a window on $DISPLAY.\n"
    "Mouse: a click places the caret, a double click selects a word, a triple\n"
    "  click the paragraph; a selection's handles drag its ends; the wheel\n"
    "  scrolls, Control + wheel zooms.\n"
    "Keys: typing, BackSpace, Return and the input method's compositions edit\n"
    "  at the caret; the arrows move it (Shift + arrow extends the selection).\n"
    "Without -o the view is read-only. With -o OUT (checked writable before the\n"
    "window opens):\n"
    "  Control + S          saves to OUT (a temporary file renamed over it)\n"
    "  Control + P          the print panel: a printer of the print server, or\n"
    "                       Save as PDF (beside OUT, else in the current folder)\n"
    "  Control + Z          undoes the last edit\n"
    "  Control + Shift + Z  redoes it\n"
    "  Control + C, X, V    copy, cut and paste (text also to and from the X\n"
    "                       clipboard)\n"
    "  Control + B, I, U    bold, italic, underline of the selection (or of\n"
    "                       what is typed next at the caret)\n"
    "  Control + E, L, R, J centres, left-aligns, right-aligns, justifies\n"
    "  right button         the edit menu of what can be done there; a click\n"
    "                       on an item chooses it\n"
    "With --container DIR, FILE is a container path (/Documents/a.docx) opened\n"
    "  through the app's file entry; Control + S saves it back there, keeping\n"
    "  the old content as the version ._1_NAME; every minute with unsaved\n"
    "  changes a copy goes to /Documents/.autosaved.NAME (the file itself is\n"
    "  not touched; the copy is removed on close); where the container allows\n"
    "  Save As, Control + S first asks Save or Save As, and Control + Shift + S\n"
    "  opens the Save As form; Control + W asks whether to\n"
    "  save unsaved changes (Don't Save, Save, Cancel) and ends the program.\n"
    "  --autosave-seconds S (1 to 3600) takes S instead of the minute.\n"
    "Closing the window with unsaved changes saves nothing.\n"
    "--idiom pad (the default) shows the screens as on the tablet in a 900 x\n"
    "  1000 window; --idiom phone as on the phone in a 375 x 667 window.\n"
    "--external-display connects a second screen at start (auto: the display's\n"
    "  second X screen, else its second monitor; WxH: a window of that size;\n"
    "  off, the default: none); Control + Alt + D unplugs it or plugs it again.\n"
    "--clock manual (a presentation): the window's clock moves only by lines on\n"
    "  standard input, as kelmo play's --clock manual.\n"
    "--compose --container DIR shows the mail composer alone: Send puts the\n"
    "  message into the container's Outbox; prints sent, saved, cancelled or\n"
    "  failed: WHY. --pick-picture --container DIR shows the picture picker over\n"
    "  its /Pictures: prints picked PATH orientation N (EXIF, 1 up) or cancelled.\n"
    "--panel keys FILE shows the workbook's first sheet with B2 selected and the\n"
    "  cursor-key trapper taking the keys: an arrow moves the selection, a\n"
    "  shifted arrow extends it, Return goes to the formula bar; prints each key's\n"
    "  name and the selection's A1 range (\"kCursorKeyDown B3\"), a line each.\n"
    "  With -o OUT.png it runs headless: the keys named on standard input (one\n"
    "  a line: Down, shift+Right, Return, a) go through it, then the window is\n"
    "  written as a PNG.\n"
    "--panel function NAME shows the help page of spreadsheet function NAME in\n"
    "  a 320 x 480 pane; -o OUT.png writes the page as a PNG instead, -o OUT.html\n"
    "  the HTML the page is made of.\n"
    "--panel help FILE opens the app's help viewer on its help page, flipped in\n"
    "  over a page titled with FILE's name: its links, Back and Done work as in\n"
    "  the app; -o OUT.png writes the loaded help page as a PNG instead.\n"
    "--panel ftu FILE shows the first-time-use pages (swipe, or tap a dot); Close\n"
    "  and Get Started print cancelled or finished and end the run. --panel eula\n"
    "  FILE shows the licence agreement in its PDF viewer. -o OUT.png for both.\n"
    "--panel weblogin FILE URL starts the web login pop-up on the login page at\n"
    "  URL (file:); a link to https://login.kelmo.example/done/?code=... prints\n"
    "  payload ?code=... and ends the run.\n"
    "--panel note NOTE.txt shows the text in a note on the bench's pane: the\n"
    "  note grows with its first line up to W less its margins (--note-width,\n"
    "  600 unless given); Tab makes and walks a table, Return at the end of its\n"
    "  last cell adds a row; Control+S writes OUT as plain text. Without a\n"
    "  display the steps come on standard input: type TEXT, key NAME, paste\n"
    "  TEXT, frame, render PNG, save [OUT], wait SECONDS.\n"
    "--panel busy|alert|...|fill-color FILE shows a panel of the\n"
    "  control bench over the document's screen, in a 320 x 480 popover\n"
    "  (--idiom pad) or a page over the window (--idiom phone); what it\n"
    "  reports is one undoable edit (Control + Z undoes it; without -o OUT\n"
    "  it is refused as read-only):\n"
    "  busy     the busy overlay over the load (off the window's loop) and\n"
    "           over each Control + S save\n"
    "  alert    a text alert whose text, on OK, becomes the document's title\n"
    "  cells    a field cell whose text, on Return, becomes the title\n"
    "  quick-colours  the quick palette: the colour picked fills drawing\n"
    "           object N (--object), else colours the selected text\n"
    "  colours  the further-colours grid: its colour on leaving (a click\n"
    "           outside the popover, Done on the phone) as quick-colours'\n"
    "           (a grid left at the colour it last reported: no edit); on\n"
    "           a plain text on the pad two segments, Text and Highlight\n"
    "           (the text colour and the text background grids: a switch\n"
    "           leaves the one shown), and clicks on the text beside the\n"
    "           popover select in it with the popover up\n"
    "  highlight  the further-colours grid: the selected text's highlight\n"
    "  fonts    the font picker: its family and size on Done become the\n"
    "           selected text's\n"
    "  size     the font size stepper (1 to 1638 points): each step sets the\n"
    "           selected text's size (one undo step)\n"
    "  list     the List page: None, Bullet, Numbered and the indent\n"
    "           buttons on the selected paragraphs (one undo step each)\n"
    "  fill     the paged fill chooser on drawing object N's own fill\n"
    "           (--object): each pick changes it (No Fill: no fill)\n"
    "  fill-color  the fill colour screen: its pick shades the selected\n"
    "           paragraphs, or on a workbook fills the selected cells (No\n"
    "           Fill takes the shading or the fill away)\n"
    "  shapes   the shape chooser: each pick inserts a copy of its example\n"
    "           at the centre of the visible page (one undo step)\n"
    "  tables   the table chooser: each pick restyles the table holding\n"
    "           the caret (headless step: caret OFFSET); on a deck the bound\n"
    "           slide table, or inserts a table in the style at the middle of\n"
    "           the slide and binds it (headless step: cell ROW COL TEXT)\n"
    "  insert   the insert-object chooser (320 x 460 on the pad): Media lists\n"
    "           the container's pictures (--container DIR, FILE a container\n"
    "           path saved there), Tables and Shapes their styles; each pick\n"
    "           is inserted at the caret (a picture at most 500 points wide,\n"
    "           where the container allows pictures)\n"
    "  tabs     a segments navigation controller of three titled pages\n"
    "  toolbar  the paged command bar: Style, Align and Insert open pop-ups\n"
    "           of the page's commands (--idiom phone: above the keyboard)\n"
    "  search   the find bar: Next, Previous, its options, Replace and\n"
    "           Replace All (one undo step); both say where their controls are\n"
    "  border   drawing object N's line page (--object): Border switch, Color\n"
    "           (a colour page; No Fill switches the line off), Width (1 to 25\n"
    "           points), Arrowheads for a line, the five dash rows; each change\n"
    "           one undo step, a slider drag one; the masks are printed\n"
    "  arrowheads  the arrowhead grid of line N: a cell sets that end\n"
    "  effects  the opacity slider of object N's own fill\n"
    "  shape-style, picture-style, chart-style  object N's style panel: Style\n"
    "           (six ready-made looks, a tap one undo step; Style Options\n"
    "           opens Fill, Border, Effects) and Arrange (back and front, the\n"
    "           stacking slider, on a word-processing file the wrap page);\n"
    "           style and arrange open the panel of N's kind on that page\n"
    "  A deck opens in its editor beside its strip, a workbook in the sheet\n"
    "  editor, with the panel over them; a container's plain text opens as\n"
    "  the app opens it (editable, Control + S saving through its entry, the\n"
    "  screen's own keys; printing as the container allows).\n"
    "  --object N binds the panel to floating drawing object N of the body\n"
    "  (from 0, in the order kelmo dump FILE shapes lists them, inline\n"
    "  pictures not counted), on a deck to the slide on show's shape N, on\n"
    "  a workbook to the sheet's drawing object N; N/M binds member M of\n"
    "  group N (N/M/K deeper), a word-processing or slide group's member\n"
    "  without an item of its own; each report and refusal\n"
    "  is printed, a line each. Without $DISPLAY it runs headless, the steps\n"
    "  on standard input, one a line: type TEXT, key [Control+][Shift+]NAME,\n"
    "  tap-cell, tap-pane X Y, drag-pane X1 Y1 X2 Y2 (points in the pane),\n"
    "  alert-type TEXT, alert-tap TITLE, wait SECONDS, render OUT.png, examples\n"
    "  (a style page's examples: window X Y and size, a line each), save\n"
    "  OUT, object N (the panel bound to object N), slide N (a deck's, from\n"
    "  1), sheet N (a workbook's, from 1), select COL ROW COLS ROWS (a\n"
    "  workbook's cells, from 0), cell ROW COL TEXT (the bound slide table's\n"
    "  cell typed, from 0); toolbar\n"
    "  and search also press X Y, move X Y, release (a held finger, window\n"
    "  points).\n"
    "A document the service reads as plain text opens in the plain-text editor\n"
    "  screen: the wheel scrolls, Control + wheel zooms, Control + S saves to OUT\n"
    "  (read-only without -o), Control + W closes.\n"
    "Presentations (PPTX, PPT) open beside their slide strip: a click on a\n"
    "  thumbnail shows its slide, a double click in a shape edits its text,\n"
    "  Page Down and Page Up pick the next and previous slide; without -o the\n"
    "  deck is read-only. A deck under a password is known by its name\n"
    "  (.pptx, .pptm, .ppsx, .ppsm, .potx, .potm); --idiom phone shows it\n"
    "  upright with the strip along the bottom; a container's deck\n"
    "  (--container) saves back there as other files do.\n"
    "Workbooks (XLSX, XLS, CSV, known by content) open in the spreadsheet editor:\n"
    "  a click selects a cell, a click in the formula field edits it, Return\n"
    "  commits; while a formula is typed a click or a drag writes a reference.\n"
    "PDF files, pictures, web pages (.htm, .html) and movies are shown\n"
    "  read-only; with -o OUT their first screen is written as a PNG.\n"
    "A protected file with no password given (--password-file, KELMO_PASSWORD)\n"
    "  asks for it in the window until it is right; Cancel ends the view.\n"
    "Exit: 0 when the window is closed, 1 when the file cannot be opened or\n"
    "OUT cannot be written, 2 for usage, 3 when the password prompt was\n"
    "cancelled, 4 when the window reported that the file failed to load.\n",
    ViewDetails,
});

} // namespace
} // namespace kelmo::tool
