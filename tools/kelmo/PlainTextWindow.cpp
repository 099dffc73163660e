// kelmo view and kelmo convert --screen for a plain-text document: the
// app's plain-text editor screen, in a window for a person or rendered
// headless as the harness shows its first screen.

#include "PlainTextWindow.h"

#include "Command.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"

#if KELMO_HAVE_APP
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/WordProcessor/Editor/TextWordProcessorViewController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#endif
#if KELMO_HAVE_APP && KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace kelmo::tool {

#if KELMO_HAVE_APP

namespace {

// As `kelmo view` shows every document: a pad-sized window.
constexpr double kWindowWidth = 900;
constexpr double kWindowHeight = 1000;
// The first screen is drawn once the load (0.1 s) and the fade-in (0.2 s
// then 0.5 s) are over.
constexpr double kFirstScreenSeconds = 1.0;

UIScreenProfile WindowProfile()
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { kWindowWidth, kWindowHeight };
    profile.scale = 1;
    return profile;
}

Ref<SpreadSheetObject> EntryFor(ServiceDocument& document, const std::string& input)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->name = String::CreateFromUTF8Lossy(std::filesystem::path(input).filename().string());
    std::error_code ignored;
    const uintmax_t size = std::filesystem::file_size(input, ignored);
    entry->fileSize = size == static_cast<uintmax_t>(-1) ? 0 : static_cast<uint64_t>(size);
    // Loaded by the screen's opener, once the screen shows.
    (void)document;
    return entry;
}

Ref<TextWordProcessorViewController> ScreenFor(
    ServiceDocument& document, const std::string& out, std::function<void(int)> ended, bool throughEntry = false)
{
    TextWordProcessorViewController::Setup setup;
    setup.ownWindow = true;
    setup.ended = std::move(ended);
    Ref<ServiceDocument> held(document);
    setup.open = [held](const String*) {
        DocumentOpenResult opened;
        opened.document = held.get();
        opened.outcome = DocumentOutcome::Done;
        return opened;
    };
    // Through an entry the base saves (no save of its own).
    if (!throughEntry)
        setup.save = [held, out]() {
            if (out.empty()) {
                std::fprintf(stderr, "kelmo view: read-only (no -o OUT): nothing saved\n");
                return false;
            }
            try {
                WriteDocumentToFile(*held, DocumentWriteFormat::Same, out);
                std::fprintf(stderr, "kelmo view: saved %s\n", PlainEscaped(out).c_str());
                return true;
            } catch (const CommandError& error) {
                std::fprintf(stderr, "kelmo view: %s\n", PlainEscaped(error.message).c_str());
                return false;
            }
        };
    Ref<TextWordProcessorViewController> editor = TextWordProcessorViewController::initWithSetup(std::move(setup));
    // Saved to OUT or the entry only: no autosave copies.
    editor->supportsAutoSave = false;
    editor->readOnly = out.empty() && !throughEntry;
    return editor;
}

} // namespace

RefPtr<ServiceDocument> PlainTextDocumentIfAny(const std::string& input)
{
    // A package or a compound file is never text: not read twice.
    {
        std::FILE* file = std::fopen(input.c_str(), "rb");
        if (!file)
            return nullptr;
        unsigned char head[4] = {};
        const size_t got = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
        if (got == 4 && ((head[0] == 'P' && head[1] == 'K') || (head[0] == 0xD0 && head[1] == 0xCF && head[2] == 0x11)))
            return nullptr;
    }
    DocumentService::OpenRequest request;
    request.name = input;
    request.password = []() -> RefPtr<String> { return nullptr; };
    DocumentOpenResult opened = DocumentService::OpenFile(input, request);
    if (!opened.document || !IsPlainTextDocument(*opened.document))
        return nullptr;
    return TakeOpenedDocument(*opened.document, input, "view");
}

bool IsPlainTextDocument(const ServiceDocument& document)
{
    return document.GetKind() == DocumentKind::PlainText && document.GetPlainText();
}

Ref<Object> PlainTextScreenFor(
    ServiceDocument& document, const std::string& input, const std::string& out, std::function<void(int)> ended)
{
    Ref<TextWordProcessorViewController> editor = ScreenFor(document, out, std::move(ended));
    editor->sheet = EntryFor(document, input);
    return editor;
}

Ref<Object> PlainTextScreenForEntry(SpreadSheetObject& entry, std::function<void(int)> ended)
{
    if (!entry.workbook)
        throw CommandError { "the container file is not loaded" };
    // The base saves through the entry (the old content kept as a
    // version), as in the app.
    Ref<TextWordProcessorViewController> editor = ScreenFor(*entry.workbook, std::string(), std::move(ended), true);
    editor->sheet = &entry;
    // A print's job is named after the file, as in the app.
    if (entry.name)
        editor->title = entry.name->UTF8();
    return editor;
}

void RenderPlainTextScreen(ServiceDocument& document, const std::string& input, const std::string& out)
{
    UITestHarness harness(WindowProfile());
    Ref<TextWordProcessorViewController> editor = ScreenFor(document, std::string(), {});
    editor->sheet = EntryFor(document, input);
    harness.window().setRootViewController(editor.get());
    harness.advance(kFirstScreenSeconds);
    if (!harness.writePNG(out, 1))
        throw CommandError { out + ": cannot be written" };
    editor->doCancelDocument();
}

#if KELMO_HAVE_X11

int RunPlainTextWindow(ServiceDocument& document, const std::string& input, const std::string& out)
{
    UIScreen::setProfile(WindowProfile());
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, kWindowWidth, kWindowHeight });
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window->makeKeyAndVisible();
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    UIX11Window* loop = x11.get();
    Ref<TextWordProcessorViewController> editor = ScreenFor(document, out, [loop](int) { loop->requestQuit(); });
    editor->sheet = EntryFor(document, input);
    UIApplication::setRunLoop(&x11->runLoop());
    window->setRootViewController(editor.get());
    const int status = x11->run();
    if (editor->IsDirty())
        std::fprintf(stderr, "kelmo view: closed with unsaved changes: nothing saved\n");
    editor->doCancelDocument();
    UIApplication::setRunLoop(nullptr);
    return status;
}

#endif

#endif

} // namespace kelmo::tool
