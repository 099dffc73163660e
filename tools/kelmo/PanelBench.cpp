#include "PanelBench.h"

#include "Command.h"
#include "MenuPanels.h"
#include "CommandFiles.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"
#include "PasswordInput.h"
#include "ViewIdiom.h"

#if KELMO_HAVE_APP
#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "Engine/Document/Document1.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#if KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11Window.h"
#endif
#endif

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

namespace kelmo::tool {

#if KELMO_HAVE_APP

bool IsBenchPanel(const std::string& name)
{
    return ControlBench::knowsPanel(name);
}

std::string BenchPanelNames()
{
    std::string names;
    for (const std::string& name : ControlBench::panelNames())
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

namespace {

constexpr double kPixelsPerInch = 96;
constexpr GraphicsColor kWindowBackground { 0.85, 0.85, 0.85, 1 };

void Say(const std::string& line)
{
    std::printf("%s\n", PlainEscaped(line).c_str());
    std::fflush(stdout);
}

// The document and its screen with the bench over it; made once the
// document is loaded (for the busy panel, under the overlay, off the
// window's loop).
struct Bench {
    RefPtr<ServiceDocument> opened;
    std::unique_ptr<DocumentEditorScreen> screen;
    std::unique_ptr<ControlBench> bench;
    RefPtr<EditorAlertPanel> alertPanel;
    std::unique_ptr<MenuPanels> menus;
};

bool SaveTo(ServiceDocument& document, const std::string& out)
{
    if (out.empty()) {
        std::fprintf(stderr, "kelmo view: read-only (no -o OUT): nothing saved\n");
        return false;
    }
    try {
        WriteDocumentToFile(document, DocumentWriteFormat::Same, out);
        std::fprintf(stderr, "kelmo view: saved %s\n", out.c_str());
        return true;
    } catch (const CommandError& error) {
        std::fprintf(stderr, "kelmo view: %s\n", error.message.c_str());
        return false;
    }
}

Ref<ServiceDocument> Open(const std::string& input)
{
    PasswordOptions options;
    options.files.push_back(input);
    return OpenDocumentFile(input, options, DocumentDepth::Model, "view");
}

// The screen and the panel over an opened document; raises CommandError
// (or UsageError for --object) when the panel cannot be had.
void Build(Bench& made, UIWindow& window, const std::string& panel, const std::string& input, const std::string& out,
    int64_t object)
{
    Document1& document = RequireWordDocument(*made.opened, input);
    DocumentEditorScreen::Options options;
    options.pixelsPerInch = kPixelsPerInch;
    options.readOnly = out.empty();
    options.title = std::filesystem::path(input).filename().string();
    Bench* held = &made;
    ServiceDocument* service = made.opened.get();
    options.save = [held, service, out, panel]() {
        // The busy panel saves off the loop under its overlay and says how
        // that ended itself.
        if (panel == "busy" && held->bench) {
            held->bench->save();
            return false;
        }
        const bool saved = SaveTo(*service, out);
        Say(saved ? "saved" : "not saved");
        return saved;
    };
    made.screen = DocumentEditorScreen::open(window, document, options);
    ControlBench::Setup setup;
    setup.panel = panel;
    setup.idiom = CurrentViewIdiom() == ViewIdiom::kPhone ? ControlBench::Idiom::kPhone : ControlBench::Idiom::kPad;
    setup.window = &window;
    setup.document = &document;
    setup.view = &made.screen->pageView();
    setup.readOnly = out.empty();
    setup.object = object;
    setup.save = [service, out]() { return SaveTo(*service, out); };
    setup.said = Say;
    // The alert shows as the editors show theirs, over the whole window.
    UIWindow* shown = &window;
    setup.presentAlert = [held, shown](UIAlertView& alert) {
        held->alertPanel = EditorAlertPanel::Create(*shown, alert);
        held->alertPanel->focus();
    };
    setup.alertEnded = [held]() {
        if (!held->alertPanel)
            return;
        Ref<EditorAlertPanel> panel = *held->alertPanel;
        held->alertPanel = nullptr;
        panel->detach();
        panel->removeFromSuperview();
    };
    std::string error;
    made.bench = ControlBench::open(std::move(setup), &error);
    if (!made.bench)
        throw UsageError { "--object: " + error };
    made.screen->begin();
    made.bench->begin();
    if (MenuPanels::shows(panel))
        made.menus = MenuPanels::open({ panel, CurrentViewIdiom() == ViewIdiom::kPhone, out.empty(), &window, &document,
                                          &made.screen->pageView(), Say },
            *made.bench);
}

// Control+S and Control+Z (Shift for redo) are the screen's whatever has
// the keys (a panel's field too), as in every editor.
bool BenchKey(Bench& made, const std::string& name, bool control, bool shift)
{
    if (!control || !made.screen || name.size() != 1)
        return false;
    const char key = char(std::tolower(static_cast<unsigned char>(name[0])));
    if (key != 's' && key != 'z')
        return false;
    return made.screen->keyCommand(std::string(1, key), true, shift || name == "Z");
}

UIScreenProfile BenchWindowProfile()
{
    UseViewIdiomScreen();
    return UIScreen::mainScreen().profile();
}

// Without a display: the steps on standard input, one a line, through the
// UI test harness, the same screen and panel as in the window.
//   type TEXT | key [Control+][Shift+]NAME | tap-pane X Y | tap-cell
//   alert-type TEXT | alert-tap TITLE | wait SECONDS | render PNG
int RunHeadless(const std::string& panel, const std::string& input, const std::string& out, int64_t object)
{
    UITestHarness harness(BenchWindowProfile());
    harness.window().setBackgroundColor(kWindowBackground);
    Bench made;
    if (panel == "busy") {
        Ref<ActivityScreen> overlay = ActivityScreen::initWithFrame(harness.window().bounds());
        harness.window().addSubview(*overlay);
        RefPtr<ServiceDocument> loaded;
        std::string failure;
        {
            BusyWork load(*overlay, "Opening...",
                [&] {
                    try {
                        loaded = Open(input);
                    } catch (const CommandError& error) {
                        failure = error.message;
                    }
                },
                {});
            while (!load.finished()) {
                harness.advance(BusyWork::kPollSeconds);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Say("loaded after " + std::to_string(load.turns()) + " turns");
        }
        overlay->removeFromSuperview();
        if (!loaded)
            throw CommandError { failure.empty() ? input + ": cannot be opened" : failure };
        made.opened = loaded;
    } else {
        made.opened = Open(input);
    }
    Build(made, harness.window(), panel, input, out, object);
    // The window laid out once before the first step.
    harness.advance(0.1);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (verb.empty() || verb[0] == '#') {
            continue;
        } else if (verb == "type") {
            harness.typeText(rest);
        } else if (verb == "key") {
            unsigned modifiers = 0;
            std::string name = rest;
            for (;;) {
                if (name.rfind("Control+", 0) == 0) {
                    modifiers |= kUIKeyModifierControl;
                    name = name.substr(8);
                } else if (name.rfind("Shift+", 0) == 0) {
                    modifiers |= kUIKeyModifierShift;
                    name = name.substr(6);
                } else {
                    break;
                }
            }
            if (!BenchKey(made, name, modifiers & kUIKeyModifierControl, modifiers & kUIKeyModifierShift))
                harness.pressKey(name, modifiers);
        } else if (verb == "tap-cell") {
            LabelTextViewCell* cell = made.bench->cell();
            if (!cell)
                throw CommandError { "tap-cell: this panel has no cell" };
            const GraphicsRect bounds = cell->bounds();
            harness.tap(harness.pointInView(cell->textField(), { 20, bounds.height / 2 - 7 }));
        } else if (verb == "tap-pane") {
            UIView* pane = made.bench->pane();
            std::istringstream point(rest);
            double x = 0, y = 0;
            if (!pane || !(point >> x >> y) || !std::isfinite(x) || !std::isfinite(y))
                throw CommandError { "tap-pane X Y: this panel has no pane, or X Y are not numbers" };
            harness.tap(harness.pointInView(*pane, { x, y }));
        } else if (verb == "drag-pane") {
            UIView* pane = made.bench->pane();
            std::istringstream points(rest);
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!pane || !(points >> x1 >> y1 >> x2 >> y2) || !std::isfinite(x1) || !std::isfinite(y1)
                || !std::isfinite(x2) || !std::isfinite(y2))
                throw CommandError { "drag-pane X1 Y1 X2 Y2: this panel has no pane, or the points are not numbers" };
            harness.drag(harness.pointInView(*pane, { x1, y1 }), harness.pointInView(*pane, { x2, y2 }));
            harness.advance(1);
        } else if (verb == "alert-type") {
            if (!harness.typeIntoAlertField(0, rest))
                throw CommandError { "alert-type: no alert field on show" };
        } else if (verb == "alert-tap") {
            if (!harness.tapAlertButton(rest))
                throw CommandError { "alert-tap: no button \"" + PlainEscaped(rest) + "\"" };
        } else if (verb == "wait") {
            const double seconds = std::strtod(rest.c_str(), nullptr);
            harness.advance(std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 60.0) : 0);
        } else if (verb == "render") {
            if (!harness.writePNG(rest, 1))
                throw CommandError { rest + ": cannot be written" };
        } else if (!made.menus || !made.menus->step(harness, verb, rest)) {
            throw UsageError { "unknown step \"" + PlainEscaped(verb) + "\"" };
        }
        // A save under the overlay runs to its end before the next step.
        while (made.bench->busyWork() && !made.bench->busyWork()->finished()) {
            harness.advance(BusyWork::kPollSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    made.bench.reset();
    return kExitOK;
}

#if KELMO_HAVE_X11
int RunWindowed(const std::string& panel, const std::string& input, const std::string& out, int64_t object)
{
    UseViewIdiomScreen();
    const ViewWindowSize size = WindowSizeForIdiom(CurrentViewIdiom());
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, size.width, size.height });
    window->setBackgroundColor(kWindowBackground);
    window->makeKeyAndVisible();
    Bench made;
    // Anything but the busy panel opens the file before the window, so a
    // file that fails ends with one line and no window.
    if (panel != "busy")
        made.opened = Open(input);
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    UIApplication::setRunLoop(&x11->runLoop());
    std::unique_ptr<BusyWork> load;
    Ref<ActivityScreen> overlay = ActivityScreen::initWithFrame(window->bounds());
    std::string failure;
    std::string usage;
    if (panel == "busy") {
        window->addSubview(*overlay);
        auto loaded = std::make_shared<RefPtr<ServiceDocument>>();
        UIX11Window* loop = x11.get();
        load = std::make_unique<BusyWork>(
            *overlay, "Opening...",
            [loaded, input, &failure] {
                try {
                    *loaded = Open(input);
                } catch (const CommandError& error) {
                    failure = error.message;
                }
            },
            [&, loaded, loop] {
                overlay->removeFromSuperview();
                if (!*loaded) {
                    loop->requestQuit();
                    return;
                }
                Say("loaded after " + std::to_string(load->turns()) + " turns");
                made.opened = *loaded;
                try {
                    Build(made, *window, panel, input, out, object);
                } catch (const CommandError& error) {
                    failure = error.message;
                    loop->requestQuit();
                } catch (const UsageError& error) {
                    usage = error.message;
                    loop->requestQuit();
                }
            });
    } else {
        Build(made, *window, panel, input, out, object);
    }
    x11->setSecondaryClickHandler([&made](GraphicsPoint at) {
        if (made.screen)
            made.screen->secondaryClick(at);
    });
    // Keys wait while the overlay is up.
    x11->setKeyCommandHandler([&made, &load](const UIX11Window::KeyCommand& command) {
        if (load && !load->finished())
            return true;
        if (made.bench && made.bench->busyWork() && !made.bench->busyWork()->finished())
            return true;
        if (command.alt || command.repeat || UIApplication::presentedAlerts().size() > 0)
            return false;
        return BenchKey(made, command.name, command.control, command.shift);
    });
    const int status = x11->run();
    made.bench.reset();
    if (made.screen)
        made.screen->closeMenu();
    load.reset();
    UIApplication::setRunLoop(nullptr);
    if (!usage.empty())
        throw UsageError { usage };
    if (!failure.empty())
        throw CommandError { failure };
    return status;
}
#endif

} // namespace

int RunBenchPanel(const std::string& panel, const std::string& input, const std::string& out, int64_t object)
{
#if KELMO_HAVE_X11
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        return RunWindowed(panel, input, out, object);
#endif
    return RunHeadless(panel, input, out, object);
}

#else

bool IsBenchPanel(const std::string& name)
{
    return name == "busy" || name == "alert" || name == "cells" || name == "quick-colours" || name == "colours"
        || name == "fonts" || name == "fill" || name == "fill-color";
}

std::string BenchPanelNames()
{
    return "busy, alert, cells, quick-colours, colours, fonts, fill, fill-color";
}

int RunBenchPanel(const std::string&, const std::string&, const std::string&, int64_t)
{
    throw CommandError { "built without the app's screens: no --panel" };
}

#endif

} // namespace kelmo::tool
