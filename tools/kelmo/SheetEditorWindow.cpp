/*
 * Tells whether a file is a workbook, and runs the sheet editor on one in an X11 window.
 * RunSheetEditorWindow hands the editor a file entry and callbacks to open, save and report its
 * end, then blocks in the window's loop. The callbacks and the code after the loop share that
 * entry and the recorded end status, which picks the exit code. In a build without the app or X11
 * the function just throws.
 */
#include "SheetEditorWindow.h"

#include "Command.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"
#include "ProtectedFile.h"
#include "ViewIdiom.h"

#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"

#if KELMO_HAVE_APP && KELMO_HAVE_X11
#include "App/Classes/Animations/Jub/BaseClasses.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kelmo::tool {

bool IsWorkbookFile(const std::string& path)
{
    FileManager::ReadStatus status;
    RefPtr<OfficeFileIdentity> identity = DocumentService::IdentifyFile(path, &status);
    // A file that can't be identified is answered with false, not an error.
    if (!identity)
        return false;
    // What an encrypted package holds shows only after its password: its
    // name says what the user took it for, as the browser reads it.
    if (identity->GetKind() == OfficeFileKind::EncryptedPackage) {
        const OutputNameKind named = OutputNameKindOf(std::filesystem::path(path).filename().string());
        return named == OutputNameKind::XLSX || named == OutputNameKind::XLSM;
    }
    DocumentKind kind {};
    // The kind is read only after KindOfFormat has reported success, so the order of the two tests
    // matters.
    return DocumentService::KindOfFormat(identity->GetKind(), &kind) && kind == DocumentKind::Workbook;
}

#if KELMO_HAVE_APP && KELMO_HAVE_X11

int RunSheetEditorWindow(const std::string& input, const PasswordOptions& options, const std::string& out)
{
    // The idiom picks the device: the phone's editor in the phone's window.
    UseViewIdiomScreen();
    const ViewWindowSize frame = WindowSizeForIdiom(CurrentViewIdiom());
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, frame.width, frame.height });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window->makeKeyAndVisible();
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    const std::string name = std::filesystem::path(input).filename().string();
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    // A file name on Linux can be any bytes, so the conversion is the lossy one and bad UTF-8
    // doesn't stop the window from opening.
    entry->name = String::CreateFromUTF8Lossy(name);
    std::error_code ignored;
    const uintmax_t size = std::filesystem::file_size(input, ignored);
    // With an error code given, file_size returns the largest uintmax_t on failure; that is shown
    // as 0, and opening the file reports the real trouble.
    entry->fileSize = size == static_cast<uintmax_t>(-1) ? 0 : static_cast<uint64_t>(size);
    // A password is fetched ahead only when a source for it is given; otherwise the entry starts
    // without one.
    if (options.passwordFile || std::getenv("KELMO_PASSWORD"))
        entry->password = ObtainPasswordText(options, input);
    // The phone shows the editor in a navigation stack as on the device: its
    // bar holds Close and the font picker's Done and Cancel.
    const bool phone = CurrentViewIdiom() == ViewIdiom::kPhone;
    WorkSheetEditorViewController::Setup setup;
    setup.ownWindow = !phone;
    // The path is captured by value because the editor keeps this callback after the setup is
    // moved into it.
    setup.open = [input](const String* password) {
        DocumentService::OpenRequest request;
        request.name = input;
        // The RefPtr holds the string for as long as the request's callback exists. With no
        // password the callback returns null.
        RefPtr<String> secret = password ? RefPtr<String>(const_cast<String*>(password)) : nullptr;
        request.password = [secret]() { return secret; };
        FileManager::ReadStatus unread;
        DocumentOpenResult opened = DocumentService::OpenFile(input, request, &unread);
        // A read failure without a document becomes a Failed outcome, and a reason already given
        // is kept over the general one.
        if (unread.failure != FileManager::ReadFailure::None && !opened.document) {
            opened.outcome = DocumentOutcome::Failed;
            if (opened.reason.empty())
                opened.reason = "cannot be read";
        }
        if (opened.document)
            TakeOpenedDocument(*opened.document, input, "view");
        return opened;
    };
    // A bare pointer is enough, since entry holds the object until this function returns, after
    // the loop has ended.
    SpreadSheetObject* held = entry.get();
    // Returns true only once the file is written. A CommandError is reported and turned into false
    // here, so a failed write leaves the editor running instead of unwinding through the event
    // loop.
    setup.save = [held, out, name]() {
        if (out.empty()) {
            std::fprintf(stderr, "kelmo view: read-only (no -o OUT): nothing saved\n");
            return false;
        }
        if (!held->workbook)
            return false;
        try {
            WriteDocumentToFile(*held->workbook, DocumentWriteFormat::Same, out);
            std::fprintf(stderr, "kelmo view: saved %s\n", out.c_str());
            return true;
        } catch (const CommandError& failure) {
            std::fprintf(stderr, "kelmo view: %s\n", failure.message.c_str());
            return false;
        }
    };
    // Stays -1 if the loop stops without the editor reporting an end. The callback below writes it
    // by reference, which holds because the loop runs inside this function.
    int ended = -1;
    UIX11Window* loop = x11.get();
    setup.ended = [&ended, loop](int status) {
        ended = status;
        loop->requestQuit();
    };
    // The setup is moved away here, so every callback must be set before this line.
    Ref<WorkSheetEditorViewController> editor = WorkSheetEditorViewController::initWithSetup(std::move(setup));
    editor->sheet = entry;
    editor->readOnly = out.empty();
    editor->supportsAutoSave = false;
    UIApplication::setRunLoop(&x11->runLoop());
    // Declared outside the branch so that the reference lasts through the run.
    RefPtr<BaseNavigationController> navigation;
    if (phone) {
        navigation = BaseNavigationController::controllerWithRootViewController(*editor);
        window->setRootViewController(navigation.get());
    } else {
        window->setRootViewController(editor.get());
    }
    const int status = x11->run();
    // The loaded test comes first, so a cancelled password or failed load doesn't ask the editor
    // about changes.
    if (entry->isLoaded() && editor->IsDirty())
        std::fprintf(stderr, "kelmo view: closed with unsaved changes: nothing saved\n");
    // The run loop belongs to x11, which is destroyed on return; clearing the pointer keeps
    // UIApplication from holding a dangling one.
    UIApplication::setRunLoop(nullptr);
    // These two ends have exit codes of their own, which take the place of the loop's status.
    if (ended == WorkSheetEditorViewController::kEndedPasswordCancelled) {
        std::fprintf(stderr, "kelmo view: %s: password required\n", PlainEscaped(name).c_str());
        return kExitPasswordRequired;
    }
    if (ended == WorkSheetEditorViewController::kEndedLoadFailed) {
        // The name and the failure text are escaped before they reach the terminal, and an empty
        // failure falls back to a fixed text.
        std::fprintf(stderr, "kelmo view: %s: %s\n", PlainEscaped(name).c_str(),
            PlainEscaped(editor->lastFailure().empty() ? std::string("Load Failed") : editor->lastFailure()).c_str());
        return kExitUnreadableEncryption;
    }
    return status;
}

#else

// Has the same signature as the real one, so callers build unchanged and learn of the missing
// support at run time.
int RunSheetEditorWindow(const std::string&, const PasswordOptions&, const std::string&)
{
    throw CommandError { "built without a window back end (libx11-dev)" };
}

#endif

} // namespace kelmo::tool
