/*
 * Puts one editing panel over a document's own editor and runs it in an X11 window or, without a
 * display, from steps on standard input. Either runner opens the file into a Bench, calls Build
 * and drives the loop. Build chooses the editor by document kind: words and plain text have their
 * panel when it returns, decks and workbooks get theirs from a timer once the editor has loaded.
 * Callbacks reach the Bench by bare pointer, so the runners close the panel and stop the timer
 * before it goes. Builds without the app's screens know the panel names but refuse to run.
 */
#include "PanelBench.h"

#include "Command.h"
#include "MenuPanels.h"
#include "CommandFiles.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"
#include "PasswordInput.h"
#include "PlainTextWindow.h"
#include "ViewIdiom.h"

#if KELMO_HAVE_APP
#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/SheetEditor/WorkSheetEditorViewController.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/DorvelImageStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "App/Classes/UI/Grid/GridController.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "App/Classes/UI/Presentation/PresentationViewController.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "ContainerEntries.h"
#include "Platform/Container/ContainerRoot.h"
#include "Platform/UI/Pictures/UIImagePickerController.h"
#include "App/Classes/PageLayout/DocumentInfo.h"
#include "App/Classes/WordProcessor/Editor/TextWordProcessorViewController.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/Tree/DocumentPosition.h"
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
    // The separator goes before each name but the first, so the list neither starts nor ends with
    // a comma.
    for (const std::string& name : ControlBench::panelNames())
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

namespace {

constexpr double kPixelsPerInch = 96;
constexpr GraphicsColor kWindowBackground { 0.85, 0.85, 0.85, 1 };

// Reports what happened as one line on standard output. The flush lets a reader at the other end
// of a pipe see each report when it is made, not when the buffer fills.
void Say(const std::string& line)
{
    std::printf("%s\n", PlainEscaped(line).c_str());
    std::fflush(stdout);
}

// The document and its screen with the bench over it; made once the
// document is loaded (for the busy panel, under the overlay, off the
// window's loop).
struct Bench {
    // Must be set before Build, which chooses the editor by it. The busy panel fills it only after
    // its load has ended.
    RefPtr<ServiceDocument> opened;
    // A container file's entry (saved through it), and the container the
    // picture picker reads.
    RefPtr<SpreadSheetObject> containerEntry;
    // Owns the file system the picture picker is pointed at, so it must stay until CloseBench has
    // taken that pointer back.
    std::unique_ptr<ContainerRoot> pictures;
    // Set for a word document alone; BenchKey and the caret step test it to tell that kind from
    // the others.
    std::unique_ptr<DocumentEditorScreen> screen;
    // A deck's or a workbook's editor (over its entry) in place of the
    // page view; the bench comes once the editor has loaded the document.
    RefPtr<PresentationViewController> deck;
    // BuildEditor sets either this or deck, and AttachBench takes the workbook's route whenever
    // deck is null.
    RefPtr<WorkSheetEditorViewController> sheets;
    // Made by BuildEditor to give the editor a named entry. Unlike containerEntry it is no place
    // to save to: the editor saves through the callback in its setup.
    RefPtr<SpreadSheetObject> entry;
    // Repeats until the editor has loaded, then stops itself. Its callback holds a pointer to this
    // Bench, so the runners stop it as well, in case the session ends before the load does.
    RefPtr<Timer> attach;
    // Why AttachBench got no bench; empty while nothing has gone wrong. The runners raise it as a
    // UsageError.
    std::string failure;
    // Ends the window's loop (a bench that could not be had).
    std::function<void()> quit;
    // The plain-text editor's screen, for a text.
    RefPtr<TextWordProcessorViewController> text;
    // Null until the panel is made, which for a deck or a workbook is some turns after Build has
    // returned.
    std::unique_ptr<ControlBench> bench;
    // The alert on show, or null; presentAlert sets it and alertEnded clears it.
    RefPtr<EditorAlertPanel> alertPanel;
    // Kept for BenchKey, which saves a deck or a workbook without a callback that carries the
    // path.
    std::string out;
    std::unique_ptr<MenuPanels> menus;
};

// Marks a view and everything below it, going down child by child, because the panel's change may
// show in any view of the tree.
void MarkShown(UIView& view)
{
    view.setNeedsDisplay();
    for (UIView* child : view.subviews())
        if (child)
            MarkShown(*child);
}

// Turns a CommandError into a line on stderr and false, so a save that fails from a key or a panel
// leaves the session running. An empty out means the view is read-only, and nothing is written.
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

// Loads the file with its model, which the editors work on, and not just its package. A
// CommandError passes through to the caller; the busy panel's callers catch it, since they load
// away from the loop.
Ref<ServiceDocument> Open(const std::string& input)
{
    PasswordOptions options;
    options.files.push_back(input);
    return OpenDocumentFile(input, options, DocumentDepth::Model, "view");
}

// A container path's document through its entry; the picker pointed at
// the container's pictures for the bench's life.
void OpenInContainer(Bench& made, const std::string& input, const std::string& container)
{
    PasswordOptions options;
    options.files.push_back(input);
    made.containerEntry = LoadContainerEntry(input, options);
    // The entry's workbook field holds the document of whatever kind it is: Build still asks it
    // whether it is a text, a deck or a workbook. Both references name one document, so edits made
    // through opened are what the entry saves.
    made.opened = made.containerEntry->workbook;
    ContainerError error;
    made.pictures = ContainerRoot::Open(container, &error);
    if (!made.pictures)
        throw CommandError { error.message };
    // This points into made.pictures, so CloseBench must clear it before the Bench goes.
    UIImagePickerController::setContainer(&made.pictures->fileSystem());
}

// The bench's end: nothing points at the container any more.
void CloseBench(Bench& made)
{
    // The panel goes first, while the screen, the document and the container it was set up with
    // are all still there.
    made.bench.reset();
    if (made.pictures)
        UIImagePickerController::setContainer(nullptr);
}

// The screen and the panel over an opened document; raises CommandError
// (or UsageError for --object) when the panel cannot be had.
void BuildEditor(Bench& made, UIWindow& window, const std::string& panel, const std::string& input,
    const std::string& out, const BenchObject& object);
// A text on the plain-text editor's screen, the bench's panel over it: the
// screen takes the reports itself, each one step of its own history.
void BuildPlainText(
    Bench& made, UIWindow& window, const std::string& panel, const std::string& input, const std::string& out)
{
    // Refused before any screen is made, so the window is left as it was.
    if (panel == "fill" || panel == "fill-color" || panel == "busy")
        throw UsageError { "--panel " + panel
            + " is for word documents (plain text has no drawing objects or shading)" };
    if (panel == "text")
        throw UsageError { "--panel text is a shape's Text page (plain text has no shapes)" };
    // A container's file opens as the app opens it: editable, saved
    // through its entry, printed under the container's policy.
    SpreadSheetObject* entry = made.containerEntry.get();
    Ref<Object> screen = entry ? PlainTextScreenForEntry(*entry, {}) : PlainTextScreenFor(*made.opened, input, out, {});
    // Both makers hand back a plain Object and the cast is unchecked: it relies on each of them
    // making a TextWordProcessorViewController. A maker that returned another screen would break
    // every use of made.text.
    made.text = static_cast<TextWordProcessorViewController*>(screen.get());
    window.setRootViewController(made.text.get());
    // The entry is loaded already: the screen takes it now.
    if (entry)
        made.text->loadSheet();
    // Looked up only after the screen has become the window's root and, for an entry, has loaded
    // its sheet; the panel cannot be set up without this view.
    DocumentView* view = made.text->documentView();
    if (!view)
        throw CommandError { input + ": the plain-text screen did not show" };
    ServiceDocument* service = made.opened.get();
    ControlBench::Setup setup;
    setup.panel = panel;
    setup.idiom = CurrentViewIdiom() == ViewIdiom::kPhone ? ControlBench::Idiom::kPhone : ControlBench::Idiom::kPad;
    setup.window = &window;
    setup.text = view;
    // A word is selected with the pane up.
    setup.passThrough = view;
    // An empty out makes the panel read-only only outside a container, where there is no entry to
    // save through.
    setup.readOnly = out.empty() && !entry;
    TextWordProcessorViewController* editor = made.text.get();
    // The callback holds bare pointers to the document, the editor and the entry. The Bench owns
    // all three, and CloseBench drops the panel before they go.
    setup.save = [service, out, editor, entry]() { return entry ? editor->save() : SaveTo(*service, out); };
    setup.said = Say;
    std::string error;
    made.bench = ControlBench::open(std::move(setup), &error);
    if (!made.bench)
        throw UsageError { error };
    made.bench->begin();
}

void Build(Bench& made, UIWindow& window, const std::string& panel, const std::string& input, const std::string& out,
    const BenchObject& object)
{
    made.out = out;
    // The order of the tests sorts the kinds: a text first, then decks and workbooks. What is left
    // must be a word document, and RequireWordDocument raises the error for anything else.
    if (made.opened->GetKind() == DocumentKind::PlainText) {
        // A negative index means that no object was asked for.
        if (object.index >= 0)
            throw UsageError { "--object: a plain text has no drawing objects" };
        BuildPlainText(made, window, panel, input, out);
        return;
    }
    if (made.opened->GetPresentation() || made.opened->GetWorkbook()) {
        BuildEditor(made, window, panel, input, out, object);
        return;
    }
    Document1& document = RequireWordDocument(*made.opened, input);
    const bool inContainer = made.containerEntry != nullptr;
    DocumentEditorScreen::Options options;
    options.pixelsPerInch = kPixelsPerInch;
    options.readOnly = out.empty() && !inContainer;
    options.title = std::filesystem::path(input).filename().string();
    // The callbacks below read the Bench's fields when they run, not now: bench and alertPanel are
    // still null here. They therefore take its address, and the Bench must stay where it is for
    // the whole session.
    Bench* held = &made;
    ServiceDocument* service = made.opened.get();
    options.save = [held, service, out, panel]() {
        // The busy panel saves off the loop under its overlay and says how
        // that ended itself.
        if (panel == "busy" && held->bench) {
            held->bench->save();
            // The save has only been started, so the screen must not be told that the document is
            // saved.
            return false;
        }
        const bool saved = held->containerEntry ? held->containerEntry->save() : SaveTo(*service, out);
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
    // A panel's step is an edit the screen has not seen: a later close or
    // save must know there is one.
    DocumentEditorScreen* screen = made.screen.get();
    setup.redraw = [screen]() { screen->markUnsaved(); };
    setup.readOnly = out.empty() && !inContainer;
    setup.object = object.index;
    setup.members = object.members;
    // Prints nothing itself, unlike the screen's save above; the result goes back to the panel,
    // which has Say to report with.
    setup.save = [held, service, out]() {
        return held->containerEntry ? held->containerEntry->save() : SaveTo(*service, out);
    };
    setup.said = Say;
    // The alert shows as the editors show theirs, over the whole window.
    UIWindow* shown = &window;
    setup.presentAlert = [held, shown](UIAlertView& alert) {
        // Kept in the Bench so that alertEnded can find the panel again when the alert is over.
        held->alertPanel = EditorAlertPanel::Create(*shown, alert);
        held->alertPanel->focus();
    };
    setup.alertEnded = [held]() {
        if (!held->alertPanel)
            return;
        // The local reference keeps the panel alive while the field is cleared and the view taken
        // down. Clearing the field first means that a second call during detach finds nothing left
        // to end.
        Ref<EditorAlertPanel> panel = *held->alertPanel;
        held->alertPanel = nullptr;
        panel->detach();
        panel->removeFromSuperview();
    };
    std::string error;
    made.bench = ControlBench::open(std::move(setup), &error);
    if (!made.bench)
        throw UsageError { "--object: " + error };
    // The screen starts before the panel that lies over it. The menus come last, because they are
    // handed the finished bench and would have nothing to refer to earlier.
    made.screen->begin();
    made.bench->begin();
    // For any other panel menus stays null, and the headless runner then reports a menu step as
    // unknown.
    if (MenuPanels::shows(panel))
        made.menus = MenuPanels::open({ panel, CurrentViewIdiom() == ViewIdiom::kPhone, out.empty(), &window, &document,
                                          &made.screen->pageView(), Say },
            *made.bench);
}

// The bench over a deck's or a workbook's editor, once it has loaded the
// document: the slide on show's shapes or the sheet on show (its selection,
// its drawing objects) are what the panel changes.
void AttachBench(
    Bench& made, UIWindow& window, const std::string& panel, const std::string& out, const BenchObject& object)
{
    ServiceDocument* service = made.opened.get();
    ControlBench::Setup setup;
    setup.panel = panel;
    setup.idiom = CurrentViewIdiom() == ViewIdiom::kPhone ? ControlBench::Idiom::kPhone : ControlBench::Idiom::kPad;
    setup.window = &window;
    setup.readOnly = out.empty();
    setup.object = object.index;
    setup.members = object.members;
    setup.save = [service, out]() { return SaveTo(*service, out); };
    setup.said = Say;
    if (made.deck) {
        PresentationViewController* editor = made.deck.get();
        setup.deck = editor->presentationDocument();
        // Worked out at each call, since the user may have moved to another slide. Without a slide
        // strip it falls back to index 0, the first slide; without a deck it gives null.
        setup.slide = [editor]() -> Slide* {
            PresentationDocument* deck = editor->presentationDocument();
            const int64_t shown = editor->_scrollingSlideList ? editor->_scrollingSlideList->selectedSlideIndex() : 0;
            return deck ? deck->FindSlideByIndex(shown) : nullptr;
        };
        // The order matters: the frames are rebuilt from the slide first, so that marking the tree
        // reaches the new ones, and the editor hears of the change once its view is up to date.
        setup.redraw = [editor]() {
            if (SingleSlideView* view = editor->_singleSlideView.get()) {
                view->reloadObjectsFromPage();
                MarkShown(*view);
                editor->contentChangedInSingleSlideView(*view);
            }
        };
        // The paragraph panels format the bound shape's text through its
        // frame's text view.
        setup.shapeText = [editor](KelmoObjectBase& shape) -> ParagraphLayoutViewDelegate* {
            // The view can hold several frames for one object; the first shape frame that has a
            // text view is taken. With no slide view on show the list is empty, and the answer is
            // null.
            SingleSlideView* view = editor->_singleSlideView.get();
            for (const Ref<UIView>& frame : view ? view->framesOfObject(&shape) : std::vector<Ref<UIView>> {}) {
                if (auto* shapeFrame = dynamic_cast<ShapeFrameView*>(frame.get());
                    shapeFrame && shapeFrame->GetShapeTextView())
                    return shapeFrame->GetShapeTextView();
            }
            return nullptr;
        };
    } else {
        WorkSheetEditorViewController* editor = made.sheets.get();
        setup.workbook = editor->workbook();
        // Read from the grid at each call, so the panel follows the selection. Sheet and region
        // are filled in together or not at all, and the defaults stand while the workbook has no
        // view.
        setup.selection = [editor]() {
            PanelSheetSelection selected;
            GridController* grid = editor->gridController();
            GridView* view = editor->worksheetView();
            if (grid && view) {
                selected.sheet = grid->currentWorksheet();
                selected.region = ToWorksheetRegion(view->selectedRegion());
            }
            return selected;
        };
        setup.redraw = [editor]() {
            if (GridView* view = editor->worksheetView())
                MarkShown(*view);
        };
    }
    std::string error;
    made.bench = ControlBench::open(std::move(setup), &error);
    // This runs from the timer, where no caller waits for an exception, so the reason is stored
    // instead. In a window quit ends the loop; the headless runner has no quit and watches failure
    // between its turns.
    if (!made.bench) {
        made.failure = "--object: " + error;
        if (made.quit)
            made.quit();
        return;
    }
    made.bench->begin();
}

void BuildEditor(Bench& made, UIWindow& window, const std::string& panel, const std::string& input,
    const std::string& out, const BenchObject& object)
{
    made.entry = SpreadSheetObject::Create();
    // Lossy, because a file name on disk need not be valid UTF-8.
    made.entry->name = String::CreateFromUTF8Lossy(std::filesystem::path(input).filename().string());
    RefPtr<ServiceDocument> opened = made.opened;
    // The editor asks for a document to be opened and is given the one already loaded, so the file
    // is not read twice. The argument is ignored, and the callback's own reference keeps the
    // document alive until the editor asks.
    auto open = [opened](const String*) {
        DocumentOpenResult result;
        result.document = opened;
        result.outcome = DocumentOutcome::Done;
        return result;
    };
    ServiceDocument* service = made.opened.get();
    auto save = [service, out]() {
        const bool saved = SaveTo(*service, out);
        Say(saved ? "saved" : "not saved");
        return saved;
    };
    if (made.opened->GetPresentation()) {
        PresentationViewController::Setup setup;
        setup.ownWindow = true;
        setup.open = open;
        setup.save = save;
        made.deck = PresentationViewController::initWithSetup(std::move(setup));
        // The entry and the flags are set before the editor becomes the window's root, so it does
        // not come on show without them. The workbook's branch keeps the same order.
        made.deck->sheet = made.entry.get();
        made.deck->readOnly = out.empty();
        made.deck->supportsAutoSave = false;
        window.setRootViewController(made.deck.get());
    } else {
        WorkSheetEditorViewController::Setup setup;
        setup.ownWindow = true;
        setup.open = open;
        setup.save = save;
        made.sheets = WorkSheetEditorViewController::initWithSetup(std::move(setup));
        made.sheets->sheet = made.entry;
        made.sheets->readOnly = out.empty();
        made.sheets->supportsAutoSave = false;
        window.setRootViewController(made.sheets.get());
    }
    // The editor loads on its own timer; the bench waits for it.
    Bench* held = &made;
    UIWindow* shown = &window;
    // Looks every 0.05 seconds. The panel, path and object are copied into the callback, because
    // it runs after this function has returned and its arguments may be gone.
    made.attach = UIApplication::runLoop().ScheduleTimer(0.05, true, [held, shown, panel, out, object](Timer& timer) {
        // A deck is ready when it has its document. A workbook also needs its view, which the
        // panel's selection and redraw work through.
        const bool loaded = held->deck ? held->deck->presentationDocument() != nullptr
                                       : held->sheets->workbook() && held->sheets->worksheetView();
        if (!loaded || held->bench)
            return;
        // Stopped before the attempt, so a panel that cannot be had is tried once and not again at
        // each tick.
        timer.Invalidate();
        AttachBench(*held, *shown, panel, out, object);
    });
}

// Control+S and Control+Z (Shift for redo) are the screen's whatever has
// the keys (a panel's field too), as in every editor.
bool BenchKey(Bench& made, const std::string& name, bool control, bool shift)
{
    // The result says whether the key is used up; on false the caller leaves it to whatever has
    // the focus. Named keys of more than one letter fall out here.
    if (!control || name.size() != 1)
        return false;
    const char key = char(std::tolower(static_cast<unsigned char>(name[0])));
    if (key != 's' && key != 'z')
        return false;
    if (made.screen) {
        // The letter is passed in lower case, so a capital Z in the name is handed on as Shift.
        const bool done = made.screen->keyCommand(std::string(1, key), true, shift || name == "Z");
        // The editor's undo changed what a panel edits from.
        if (key == 'z' && made.bench)
            made.bench->host().documentChanged();
        return done;
    }
    // A container's plain text saves and undoes through its own screen.
    if (made.text && made.containerEntry)
        return false;
    // While a deck or a workbook is still loading both keys are swallowed, so neither reaches an
    // editor that has no panel yet.
    if (!made.bench)
        return made.deck || made.sheets;
    // A deck's and a workbook's panel steps are the host's history.
    if (key == 's') {
        Say(SaveTo(*made.opened, made.out) ? "saved" : "not saved");
        return true;
    }
    // A capital counts as Shift here too: Control+z undoes, while Control+Z and Control+Shift+z
    // both redo.
    if (shift || name == "Z")
        made.bench->host().redo();
    else
        made.bench->host().undo();
    return true;
}

UIScreenProfile BenchWindowProfile()
{
    // The idiom's screen must be in place first, since the profile returned is the main screen's.
    UseViewIdiomScreen();
    return UIScreen::mainScreen().profile();
}

// Without a display: the steps on standard input, one a line, through the
// UI test harness, the same screen and panel as in the window.
//   type TEXT | key [Control+][Shift+]NAME | tap-pane X Y | drag-pane X1 Y1 X2 Y2
//   tap-cell | alert-type TEXT | alert-tap TITLE | wait SECONDS | render PNG
//   save OUT | slide N (a deck's) | select COL ROW COLS ROWS (a workbook's)
//   sheet N (a workbook's) | object N (the panel bound to another drawing object)
//   cell ROW COL TEXT (the bound slide table's cell typed)
//   caret OFFSET (the insertion point at a glyph offset of the text)
int RunHeadless(const std::string& panel, const std::string& input, const std::string& out, const BenchObject& object,
    const std::string& container)
{
    UITestHarness harness(BenchWindowProfile());
    harness.window().setBackgroundColor(kWindowBackground);
    // Declared after the harness and so destroyed before it, while the window its screens stand in
    // still exists.
    Bench made;
    if (panel == "busy") {
        Ref<ActivityScreen> overlay = ActivityScreen::initWithFrame(harness.window().bounds());
        harness.window().addSubview(*overlay);
        RefPtr<ServiceDocument> loaded;
        std::string failure;
        {
            // The load runs away from this loop, so its error is caught there and carried over in
            // failure. Both loaded and failure are read only after finished() says the work is
            // over.
            BusyWork load(*overlay, "Opening...",
                [&] {
                    try {
                        loaded = Open(input);
                    } catch (const CommandError& error) {
                        failure = error.message;
                    }
                },
                {});
            // Advancing the harness drives the overlay and the polling; the sleep gives the load
            // real time to get on.
            while (!load.finished()) {
                harness.advance(BusyWork::kPollSeconds);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            Say("loaded after " + std::to_string(load.turns()) + " turns");
        }
        // The load has ended with its block, so nothing uses the overlay any more.
        overlay->removeFromSuperview();
        // A load that left neither a document nor a reason still fails, with a general message.
        if (!loaded)
            throw CommandError { failure.empty() ? input + ": cannot be opened" : failure };
        made.opened = loaded;
    } else if (!container.empty()) {
        OpenInContainer(made, input, container);
    } else {
        made.opened = Open(input);
    }
    Build(made, harness.window(), panel, input, out, object);
    // The window laid out once before the first step; a deck's or a
    // workbook's editor loads first.
    harness.advance(0.1);
    // At most 600 turns of 0.05, which is 30 seconds of the harness's time. A word document or a
    // text has its bench from Build and skips the loop; a failure ends it early.
    for (int turn = 0; turn < 600 && !made.bench && made.failure.empty(); ++turn)
        harness.advance(0.05);
    if (!made.failure.empty())
        throw UsageError { made.failure };
    if (!made.bench)
        throw CommandError { input + ": the editor did not load the document" };
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        std::string rest;
        // The rest of the line is the argument, with leading blanks dropped and inner ones kept,
        // so a typed text may hold spaces. A verb alone leaves it empty.
        std::getline(words >> std::ws, rest);
        if (verb.empty() || verb[0] == '#') {
            continue;
        } else if (verb == "type") {
            harness.typeText(rest);
        } else if (verb == "key") {
            unsigned modifiers = 0;
            std::string name = rest;
            // Prefixes come off one at a time in either order: Control+Shift+Z leaves Z with both
            // modifiers set.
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
            // The bench has first refusal, as in the window; a key it does not use goes to the
            // focused view.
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
            // X and Y count from the pane's own corner, so a step does not depend on where the
            // panel stands in the window.
            harness.tap(harness.pointInView(*pane, { x, y }));
            // A tap's action may run on the next pass (a picked picture).
            harness.advance(0.05);
        } else if (verb == "drag-pane") {
            UIView* pane = made.bench->pane();
            std::istringstream points(rest);
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!pane || !(points >> x1 >> y1 >> x2 >> y2) || !std::isfinite(x1) || !std::isfinite(y1)
                || !std::isfinite(x2) || !std::isfinite(y2))
                throw CommandError { "drag-pane X1 Y1 X2 Y2: this panel has no pane, or the points are not numbers" };
            harness.drag(harness.pointInView(*pane, { x1, y1 }), harness.pointInView(*pane, { x2, y2 }));
            harness.advance(1);
        } else if (verb == "slide") {
            // slide N (from 1): the deck's strip picks the slide.
            char* end = nullptr;
            // A trailing character, as in 3x, leaves end short of the terminator and is refused.
            // An empty argument needs its own test, because it parses as 0 with nothing left over.
            const long long number = std::strtoll(rest.c_str(), &end, 10);
            PresentationViewController* deck = made.deck.get();
            PresentationDocument* shown = deck ? deck->presentationDocument() : nullptr;
            if (!shown || !deck->_scrollingSlideList || rest.empty() || *end || number < 1
                || number > int64_t(shown->GetSlideCount()))
                throw CommandError { "slide N: a slide of the deck, from 1" };
            // The strip counts from 0, so slide 1 is index 0. This index also decides which slide
            // the panel's callback returns.
            deck->_scrollingSlideList->setSelectedSlideIndex(number - 1);
            deck->slideSelected();
        } else if (verb == "sheet") {
            // sheet N (from 1): the workbook shows its sheet N.
            char* end = nullptr;
            const long long number = std::strtoll(rest.c_str(), &end, 10);
            // The tests run left to right, so the number is known to fit before it is cast to 32
            // bits. The call comes last and refuses a sheet that cannot be shown.
            if (!made.sheets || rest.empty() || *end || number < 1 || number > INT32_MAX
                || !made.sheets->showWorksheetForLink(int32_t(number - 1)))
                throw CommandError { "sheet N: a shown sheet of the workbook, from 1" };
        } else if (verb == "object") {
            // object N (from 0): the panel bound to another drawing object.
            char* end = nullptr;
            const long long number = std::strtoll(rest.c_str(), &end, 10);
            if (rest.empty() || *end || number < 0)
                throw CommandError { "object N: a drawing object's number from 0" };
            made.bench->bindObject(number);
        } else if (verb == "cell") {
            // cell ROW COL TEXT (from 0): the bound slide table's cell typed.
            std::istringstream place(rest);
            long long row = -1, col = -1;
            std::string text;
            if (!(place >> row >> col))
                throw CommandError { "cell ROW COL TEXT: a cell of the bound slide table, from 0" };
            std::getline(place >> std::ws, text);
            // A cell that the host refuses prints nothing, and the steps go on.
            if (made.bench->host().setTableCellText(row, col, text))
                Say("cell " + std::to_string(row) + " " + std::to_string(col));
        } else if (verb == "save") {
            // save OUT: the document as it stands written to OUT.
            if (rest.empty())
                throw CommandError { "save OUT: a file to write" };
            // Writes to the path in the step and not to made.out, so it works in a read-only
            // session too.
            Say(SaveTo(*made.opened, rest) ? "saved" : "not saved");
        } else if (verb == "caret") {
            DocumentInfo* info = made.screen ? made.screen->pageView().documentInfo() : nullptr;
            // The document is asked for only when there is a word screen, so for other kinds this
            // step fails with its own message and not with RequireWordDocument's.
            DocumentContent* content
                = made.screen && made.opened ? RequireWordDocument(*made.opened, input).GetDocumentContent() : nullptr;
            char* end = nullptr;
            const long long offset = std::strtoll(rest.c_str(), &end, 10);
            const long long length = content ? static_cast<long long>(content->GetGlyphLength()) : 0;
            // The offset must lie below the length: with 10 glyphs 0 to 9 are taken. Without
            // content the length is 0 and every offset is refused.
            if (!info || !content || rest.empty() || *end != '\0' || offset < 0 || offset >= length)
                throw CommandError { "caret OFFSET: an offset from 0 to " + std::to_string(std::max(0LL, length - 1)) };
            info->setInsertionPoint(DocumentPosition::Create(content, static_cast<int32_t>(offset)));
            made.screen->pageView().relayoutVisiblePages(true);
        } else if (verb == "select") {
            // select COL ROW COLS ROWS (from 0): the sheet's selection.
            std::istringstream numbers(rest);
            int32_t col = 0, row = 0, cols = 0, rows = 0;
            GridView* grid = made.sheets ? made.sheets->worksheetView() : nullptr;
            if (!grid || !(numbers >> col >> row >> cols >> rows) || col < 0 || row < 0 || cols < 1 || rows < 1)
                throw CommandError { "select COL ROW COLS ROWS: a workbook's cells, from 0" };
            // The step names the column first and the region the row first: select 2 4 1 3 gives
            // row 4, column 2, three rows and one column.
            grid->setSelectedRegion(RegionMake(row, col, rows, cols, false, false));
            grid->setNeedsDisplay();
        } else if (verb == "alert-type") {
            if (!harness.typeIntoAlertField(0, rest))
                throw CommandError { "alert-type: no alert field on show" };
        } else if (verb == "alert-tap") {
            if (!harness.tapAlertButton(rest))
                throw CommandError { "alert-tap: no button \"" + PlainEscaped(rest) + "\"" };
        } else if (verb == "wait") {
            const double seconds = std::strtod(rest.c_str(), nullptr);
            // Text that is no number, a negative number and infinity all wait 0 seconds; 90 is cut
            // to 60.
            harness.advance(std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 60.0) : 0);
        } else if (verb == "examples") {
            // The style page's examples in window points, in grid order.
            StyleChooserView* style = nullptr;
            // Shapes and pictures have separate style panels, each with its own way to the page;
            // any other panel leaves style null.
            if (auto* shape = DynamicCast<DorvelShapeStyleViewController>(made.bench->stylePanel()))
                style = shape->stylePage();
            else if (auto* image = DynamicCast<DorvelImageStyleViewController>(made.bench->stylePanel()))
                style = image->stylePage();
            if (!style)
                throw CommandError { "examples: no style page on show" };
            size_t k = 0;
            for (BaseOfficeDocumentFrameView* example : style->examples()) {
                const GraphicsRect bounds = example->bounds();
                const GraphicsPoint origin = example->convertPointToView({ 0, 0 }, nullptr);
                char text[160];
                std::snprintf(text, sizeof text, "example %zu %.2f %.2f %.2f %.2f", k++, origin.x, origin.y,
                    bounds.width, bounds.height);
                Say(text);
            }
        } else if (verb == "render") {
            if (!harness.writePNG(rest, 1))
                throw CommandError { rest + ": cannot be written" };
        } else if (!made.menus || !made.menus->step(harness, verb, rest)) {
            // Menu steps are asked last, so the verbs above win over a menu's of the same name.
            throw UsageError { "unknown step \"" + PlainEscaped(verb) + "\"" };
        }
        // A save under the overlay runs to its end before the next step.
        while (made.bench->busyWork() && !made.bench->busyWork()->finished()) {
            harness.advance(BusyWork::kPollSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    CloseBench(made);
    if (made.attach)
        made.attach->Invalidate();
    // The window outlives made, so the editor is taken off it while made still holds the editor.
    if (made.deck || made.sheets)
        harness.window().setRootViewController(nullptr);
    return kExitOK;
}

#if KELMO_HAVE_X11
int RunWindowed(const std::string& panel, const std::string& input, const std::string& out, const BenchObject& object,
    const std::string& container)
{
    UseViewIdiomScreen();
    const ViewWindowSize size = WindowSizeForIdiom(CurrentViewIdiom());
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, size.width, size.height });
    window->setBackgroundColor(kWindowBackground);
    window->makeKeyAndVisible();
    Bench made;
    // Anything but the busy panel opens the file before the window, so a
    // file that fails ends with one line and no window.
    if (!container.empty())
        OpenInContainer(made, input, container);
    else if (panel != "busy")
        made.opened = Open(input);
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11)
        throw CommandError { "cannot open a window: " + error };
    // Must come before Build: BuildEditor schedules its timer on the application's run loop, and
    // it has to be this window's for the timer to fire.
    UIApplication::setRunLoop(&x11->runLoop());
    std::unique_ptr<BusyWork> load;
    Ref<ActivityScreen> overlay = ActivityScreen::initWithFrame(window->bounds());
    std::string failure;
    std::string usage;
    if (panel == "busy") {
        window->addSubview(*overlay);
        // The work stores the document here and the ending callback reads it; shared ownership
        // keeps the slot alive for both.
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
                // The reason is already in failure, so the loop is only asked to end and the error
                // is raised below.
                if (!*loaded) {
                    loop->requestQuit();
                    return;
                }
                Say("loaded after " + std::to_string(load->turns()) + " turns");
                made.opened = *loaded;
                // This call comes from the loop, so the errors are not thrown through it. The two
                // kinds are kept apart, because each is raised again as its own type after the
                // loop has ended.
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
        // Called before the loop runs, so an error here goes straight to the caller.
        Build(made, *window, panel, input, out, object);
    }
    // Setting this after Build is early enough: only AttachBench calls it, and that runs from a
    // timer.
    made.quit = [loop = x11.get()]() { loop->requestQuit(); };
    x11->setSecondaryClickHandler([&made](GraphicsPoint at) {
        // Asked at each click, because the busy panel's screen comes only after its load and other
        // kinds of document have none.
        if (made.screen)
            made.screen->secondaryClick(at);
    });
    // Keys wait while the overlay is up.
    x11->setKeyCommandHandler([&made, &load](const UIX11Window::KeyCommand& command) {
        // Returning true uses the key up, so nothing edits or saves the document while it is being
        // loaded or written.
        if (load && !load->finished())
            return true;
        if (made.bench && made.bench->busyWork() && !made.bench->busyWork()->finished())
            return true;
        // Keys with Alt, repeats of a held key and keys under an alert are not the bench's.
        // Holding Control+Z therefore undoes one step here and does not run through the history.
        if (command.alt || command.repeat || UIApplication::presentedAlerts().size() > 0)
            return false;
        return BenchKey(made, command.name, command.control, command.shift);
    });
    const int status = x11->run();
    CloseBench(made);
    if (made.attach)
        made.attach->Invalidate();
    if (made.screen)
        made.screen->closeMenu();
    if (made.deck || made.sheets)
        window->setRootViewController(nullptr);
    // A reason that Build gave is kept; the one stored by the timer fills in only when there is
    // none.
    if (!made.failure.empty() && usage.empty())
        usage = made.failure;
    // The overlay and the failure text are declared after load and would be destroyed before it,
    // while its callbacks still refer to them. It is therefore ended by hand here.
    load.reset();
    // The loop belongs to x11, which goes when this function returns, so the application must let
    // go of it first.
    UIApplication::setRunLoop(nullptr);
    // Errors wait until the panel, the timer and the loop have been put away; a usage error comes
    // before a failed load.
    if (!usage.empty())
        throw UsageError { usage };
    if (!failure.empty())
        throw CommandError { failure };
    return status;
}
#endif

} // namespace

int RunBenchPanel(const std::string& panel, const std::string& input, const std::string& out, const BenchObject& object,
    const std::string& container)
{
    if (!container.empty() && panel == "busy")
        throw UsageError { "--panel busy loads FILE itself: no --container" };
#if KELMO_HAVE_X11
    // A DISPLAY that is set but empty counts as none, and the steps are then read from standard
    // input.
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        return RunWindowed(panel, input, out, object, container);
#endif
    return RunHeadless(panel, input, out, object, container);
}

#else

// ControlBench is not part of this build, so the names are kept by hand. BenchPanelNames below
// lists the same twelve, and a change to one needs the same change in the other.
bool IsBenchPanel(const std::string& name)
{
    return name == "busy" || name == "alert" || name == "cells" || name == "quick-colours" || name == "colours"
        || name == "fonts" || name == "fill" || name == "fill-color" || name == "shapes" || name == "tables"
        || name == "insert" || name == "tabs";
}

std::string BenchPanelNames()
{
    return "busy, alert, cells, quick-colours, colours, fonts, fill, fill-color, shapes, tables, insert, tabs";
}

int RunBenchPanel(const std::string&, const std::string&, const std::string&, const BenchObject&, const std::string&)
{
    throw CommandError { "built without the app's screens: no --panel" };
}

#endif

} // namespace kelmo::tool
