#include "PresentationWindow.h"

#include "Command.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"
#include "ProtectedFile.h"
#include "ViewIdiom.h"

#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeBinary/OfficeFileIdentifier.h"
#include "Platform/UI/UIExternalDisplayOption.h"

#if KELMO_HAVE_APP && KELMO_HAVE_X11
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "App/Classes/UI/Presentation/PresentationWatchLink.h"
#include "App/Classes/UI/Presenter/PresentersModeViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/OtherSources/KelmoAPI.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIWindow.h"
#include "Platform/UI/X11/UIX11ExternalDisplay.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace kelmo::tool {

bool IsPresentationFile(const std::string& path)
{
    FileManager::ReadStatus status;
    RefPtr<OfficeFileIdentity> identity = DocumentService::IdentifyFile(path, &status);
    if (!identity)
        return false;
    const OfficeFileKind kind = identity->GetKind();
    if (kind == OfficeFileKind::EncryptedPackage) {
        // What a package under a password holds shows only once it is
        // opened: its name tells a deck.
        std::string extension = std::filesystem::path(path).extension().string();
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        for (const char* deck : { ".pptx", ".pptm", ".ppsx", ".ppsm", ".potx", ".potm" })
            if (extension == deck)
                return true;
        return false;
    }
    return kind == OfficeFileKind::PPTX || kind == OfficeFileKind::PPTM || kind == OfficeFileKind::PPT;
}

namespace {
bool s_deckWindowPaced = false;
bool s_deckWindowPlays = false;
} // namespace

void SetDeckWindowPaced(bool paced)
{
    s_deckWindowPaced = paced;
}

void SetDeckWindowPlays(bool plays)
{
    s_deckWindowPlays = plays;
}

#if KELMO_HAVE_APP && KELMO_HAVE_X11

namespace {

// The window in pixels: the pad's landscape screen, the slides beside
// their strip.
constexpr double kDeckWindowWidth = 1024;
constexpr double kDeckWindowHeight = 768;

} // namespace

namespace {

// The screen in its window over the entry. open and save as the editor's
// Setup takes them: without open the entry loads through the document
// service (a container's, already loaded), without save the editor base
// saves the entry (a container's keeps its last saved content as a
// version).
int RunDeckWindow(SpreadSheetObject& entry, const std::string& name, PresentationViewController::Opener open,
    std::function<bool()> save, bool readOnly, bool autoSave, const UIExternalDisplayOption& externalDisplay)
{
    // The pad in landscape, the slide beside its strip; the phone (--idiom
    // phone) upright, the strip along the bottom.
    const bool phone = CurrentViewIdiom() == ViewIdiom::kPhone;
    const ViewWindowSize phoneSize = WindowSizeForIdiom(ViewIdiom::kPhone);
    UIScreenProfile profile = phone ? UIScreenProfile::Phone() : UIScreenProfile::Tablet();
    profile.portraitSize = phone ? GraphicsSize { phoneSize.width, phoneSize.height }
                                 : GraphicsSize { kDeckWindowHeight, kDeckWindowWidth };
    profile.scale = 1;
    UIScreen::setProfile(profile);
    // The device's idiom too: the presenter lays out for the phone by it.
    DeviceInfo::SetIdiom(phone ? DeviceInfo::InterfaceIdiom::Phone : DeviceInfo::InterfaceIdiom::Pad);
    ResetCachedSystemChecks();
    UIScreen::mainScreen().setOrientation(
        phone ? UIInterfaceOrientation::kPortrait : UIInterfaceOrientation::kLandscapeLeft);
    const GraphicsSize size = phone ? profile.portraitSize : GraphicsSize { kDeckWindowWidth, kDeckWindowHeight };
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, size.width, size.height });
    window->setBackgroundColor(GraphicsColor { 0.85, 0.85, 0.85, 1 });
    window->makeKeyAndVisible();
    std::string error;
    std::unique_ptr<UIX11Window> x11 = s_deckWindowPaced
        ? UIX11Window::OpenPaced(*window, nullptr, STDIN_FILENO, stdout, &error)
        : UIX11Window::Open(*window, nullptr, &error);
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    std::unique_ptr<UIX11ExternalDisplay> external;
    if (externalDisplay.kind != UIExternalDisplayOption::Kind::kOff) {
        external = UIX11ExternalDisplay::Create(*x11, externalDisplay, &error);
        if (!external)
            std::fprintf(stderr, "kelmo view: no external display: %s\n", PlainEscaped(error).c_str());
    }
    // A container's deck hears the paired watch's requests over the
    // container's bus, as the app does.
    std::unique_ptr<SecureContainer> container;
    if (const std::string root = PresentationWatchLink::containerRoot(); !root.empty() && autoSave) {
        ContainerError why;
        container = SecureContainer::Open(root, x11->runLoop(), &why);
        if (container && container->startBus(&why))
            container->setWatchRequestHandler([](Ref<Dictionary> request) {
                KelmoAPI::handleKelmoWearableRequestWithDictionary(request.get(), nullptr);
            });
        else
            std::fprintf(stderr, "kelmo view: the paired watch's requests cannot come in: %s\n",
                PlainEscaped(why.message).c_str());
    }
    PresentationViewController::Setup setup;
    setup.ownWindow = true;
    setup.playOnLoad = s_deckWindowPlays;
    setup.open = std::move(open);
    setup.save = std::move(save);
    int ended = -1;
    UIX11Window* loop = x11.get();
    setup.ended = [&ended, loop](int status) {
        ended = status;
        loop->requestQuit();
    };
    registerPresentersModeViewController();
    Ref<PresentationViewController> editor = PresentationViewController::initWithSetup(std::move(setup));
    editor->sheet = &entry;
    editor->readOnly = readOnly;
    editor->supportsAutoSave = autoSave;
    UIApplication::setRunLoop(&x11->runLoop());
    window->setRootViewController(editor.get());
    // A container's entry is loaded already: the screen and its autosave
    // timer now, as the browser starts them.
    if (entry.isLoaded())
        editor->loadSheet();
    PresentationViewController* shown = editor.get();
    x11->setSecondaryClickHandler([shown](GraphicsPoint at) { shown->secondaryClick(at); });
    const int status = x11->run();
    if (entry.isLoaded() && editor->IsDirty())
        std::fprintf(stderr, "kelmo view: closed with unsaved changes: nothing saved\n");
    window->setRootViewController(nullptr);
    UIApplication::setRunLoop(nullptr);
    if (ended == PresentationViewController::kEndedPasswordCancelled) {
        std::fprintf(stderr, "kelmo view: %s: password required\n", PlainEscaped(name).c_str());
        return kExitPasswordRequired;
    }
    if (ended == PresentationViewController::kEndedLoadFailed) {
        std::fprintf(stderr, "kelmo view: %s: %s\n", PlainEscaped(name).c_str(),
            PlainEscaped(editor->lastFailure().empty() ? std::string("Load Failed") : editor->lastFailure()).c_str());
        return kExitUnreadableEncryption;
    }
    return status;
}

} // namespace

int RunPresentationWindow(const std::string& input, const PasswordOptions& options, const std::string& out,
    const UIExternalDisplayOption& externalDisplay)
{
    const std::string name = std::filesystem::path(input).filename().string();
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->name = String::CreateFromUTF8Lossy(name);
    // A password given beforehand (a file or the environment) is tried
    // first; none is asked for at the terminal while there is a window.
    if (options.passwordFile || std::getenv("KELMO_PASSWORD"))
        entry->password = ObtainPasswordText(options, input);
    PresentationViewController::Opener open = [input](const String* password) {
        DocumentService::OpenRequest request;
        request.name = input;
        RefPtr<String> secret = password ? RefPtr<String>(const_cast<String*>(password)) : nullptr;
        request.password = [secret]() { return secret; };
        FileManager::ReadStatus unread;
        DocumentOpenResult opened = DocumentService::OpenFile(input, request, &unread);
        if (unread.failure != FileManager::ReadFailure::None && !opened.document) {
            opened.outcome = DocumentOutcome::Failed;
            if (opened.reason.empty())
                opened.reason = "cannot be read";
        }
        if (opened.document)
            TakeOpenedDocument(*opened.document, input, "view");
        return opened;
    };
    SpreadSheetObject* held = entry.get();
    std::function<bool()> save;
    if (!out.empty())
        save = [held, out]() {
            ServiceDocument* document = held->workbook.get();
            if (!document)
                return false;
            try {
                WriteDocumentToFile(*document, DocumentWriteFormat::Same, out);
                std::fprintf(stderr, "kelmo view: saved %s\n", out.c_str());
                return true;
            } catch (const CommandError& failure) {
                std::fprintf(stderr, "kelmo view: %s\n", failure.message.c_str());
                return false;
            }
        };
    // Saved to OUT only: no autosave copies without a container.
    return RunDeckWindow(*entry, name, std::move(open), std::move(save), out.empty(), false, externalDisplay);
}

int RunContainerPresentationWindow(
    SpreadSheetObject& entry, const std::string& input, const UIExternalDisplayOption& externalDisplay)
{
    const std::string name = std::filesystem::path(input).filename().string();
    // Saved into the container by the editor base, autosaved beside it.
    return RunDeckWindow(entry, name, nullptr, nullptr, false, true, externalDisplay);
}

#else

int RunPresentationWindow(
    const std::string&, const PasswordOptions&, const std::string&, const UIExternalDisplayOption&)
{
    throw CommandError { "built without the app's window: presentations cannot be shown" };
}

int RunContainerPresentationWindow(SpreadSheetObject&, const std::string&, const UIExternalDisplayOption&)
{
    throw CommandError { "built without the app's window: presentations cannot be shown" };
}

#endif

} // namespace kelmo::tool
