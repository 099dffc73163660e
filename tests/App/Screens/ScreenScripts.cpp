// Runs screen scripts: a document opened through the document service, its
// screen built the one way screens are built, then steps a person takes
// (touches, typing, key commands, waits on the virtual clock), the saved
// file checked by an independent reader and the window compared with a
// golden picture within a tolerance.
//
//   kelmo_screen_scripts [--update] --work DIR --golden DIR SCRIPT...
//
// One step a line, '#' to the line's end a comment:
//   open FILE               a file (corpus:PATH is under the corpus)
//   screen document|sheet|slide
//   tap X Y [COUNT]         window points
//   drag X1 Y1 X2 Y2
//   type TEXT...            typed at the first responder
//   key [Control+][Shift+]NAME   a key command through the window
//                           (Return, BackSpace, Tab, Escape, Delete,
//                           Home, End, Page_Up, Page_Down, the arrows, or
//                           one letter or digit)
//   wait SECONDS            the virtual clock runs on
//   page N                  the page view shows page N (from 1)
//   panel NAME              the control bench's panel NAME over the
//                           document screen, bound to the selection
//   tap-cell                a tap on the panel's field cell
//   alert-type TEXT...      typed into the alert's field
//   alert-tap TITLE         the alert's button TITLE pressed
//   expect-said LINE...     the panel's last report line is LINE
//   expect-unsaved yes|no
//   check PROGRAM ARGS...   run on the saved file ({saved} in ARGS);
//                           fails unless it ends 0
//   golden NAME [PERCENT]   the window against DIR/NAME.png: at most
//                           PERCENT of its pixels (default 0.5) differ by
//                           more than 40 in a channel
// A failing step stops its script with SCRIPT:LINE and why; --update writes
// the golden pictures instead of comparing them.

#include "App/Classes/DocumentEditor/DocumentEditorScreen.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Grid/GridView.h"
#include "Engine/Document/Document1.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Platform/Foundation/AtomicFileWriter.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/ImageDecoder.h"
#include "Platform/UI/UIKeyCommand.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "TestDirs.h"

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Thrown by the checks and the steps, caught in Script::run, which adds the script's path, the
// line number and the verb. The message therefore holds only the reason.
struct StepFailure {
    std::string message;
};

// Splits on white space after cutting at the first '#'. A '#' inside typed text or a file name
// also starts a comment, so no step can hold one. A line with no '#' gives npos, and substr then
// keeps it whole. Blank and comment lines give an empty list, which run skips.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The whole word must be a number: '12' passes, '12px' leaves at short of end and fails.
// from_chars also reads 'inf' and 'nan', so the finite check is what keeps them out of
// coordinates, waits and page numbers.
double Number(const std::string& word)
{
    double value = 0;
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || at != end || !std::isfinite(value))
        throw StepFailure { "'" + word + "' is not a number" };
    return value;
}

// The words after the verb, one space between them.
std::string Joined(const std::vector<std::string>& words)
{
    // Starts at 1 to leave out the verb. Because the words were split on white space first, a run
    // of spaces in the script reaches the text field or the comparison as a single space.
    std::string text;
    for (size_t i = 1; i < words.size(); ++i)
        text += (i > 1 ? " " : "") + words[i];
    return text;
}

// Both limits count the verb itself: 'tap X Y [COUNT]' is 3 to 4 words. Steps that take free text
// pass SIZE_MAX as the upper limit. This runs before a step indexes words, so words[1] and later
// ones exist by then.
void Need(const std::vector<std::string>& words, size_t least, size_t most, const char* usage)
{
    if (words.size() < least || words.size() > most)
        throw StepFailure { std::string("usage: ") + usage };
}

std::string CorpusDir()
{
    // The environment variable wins over the folder fixed at build time, and a variable set to
    // nothing counts as not set.
    const char* env = std::getenv("KELMO_SHARED_DIR");
    return std::string(env && *env ? env : KELMO_SHARED_DIR) + "/corpus";
}

// The differing pixels' share and a picture of where they are (red on a
// faded copy of the expected).
double Compare(const ImageDecoder::Result& want, const GraphicsContext& got, std::vector<uint8_t>& difference)
{
    // The size comes from the expected picture alone, and got is read at the same coordinates, so
    // the caller must have found both sizes equal first, as golden does.
    const int w = want.width, h = want.height;
    // Filling with 255 also sets the alpha of each output pixel; the loop below writes only the
    // three colours.
    difference.assign(size_t(w) * h * 4, 255);
    int64_t differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* e = &want.rgba[(size_t(y) * w + x) * 4];
            const GraphicsPixel p = got.GetPixel(x, y);
            // The largest single channel difference decides, alpha included. Channels are not
            // added up: 30 off in all of them still passes, 41 off in one does not.
            const int d = std::max({ std::abs(e[0] - p.red), std::abs(e[1] - p.green), std::abs(e[2] - p.blue),
                std::abs(e[3] - p.alpha) });
            uint8_t* out = &difference[(size_t(y) * w + x) * 4];
            if (d > 40) {
                ++differing;
                out[0] = 255, out[1] = 0, out[2] = 0;
            } else {
                // Fades the expected pixel to a light grey so the red stands out. Black gives 192
                // and white gives 192 + 765 / 12 = 255, so the value stays within a byte.
                out[0] = out[1] = out[2] = uint8_t(192 + (e[0] + e[1] + e[2]) / 12);
            }
        }
    }
    // A percentage, not a fraction: 50 differing pixels in a 100 by 100 picture give 0.5. The
    // lower limit of 1 keeps an empty picture from dividing by zero.
    return 100.0 * double(differing) / double(std::max<int64_t>(1, int64_t(w) * h));
}

// True only when the writer opened, took all the bytes and committed; the first failure skips the
// rest.
bool WriteFile(const std::string& path, std::span<const uint8_t> bytes)
{
    AtomicFileWriter file(path, AtomicFileWriter::Content::Plain);
    return !file.Failed() && file.Write(bytes) && file.Commit();
}

// One script and the state its steps build up: open sets the document, screen builds a harness
// with an editor or a view on it, and the later steps act on those. A step that needs something
// not yet there throws with the step that should come first, so the order is checked as the script
// runs.
class Script {
public:
    // The name and the saved path are built from the members, not from the parameters, which have
    // been moved from by then. With script 'a/typing.txt' and work folder 'out', the name is
    // 'typing' and the saved file 'out/typing.saved'.
    Script(std::string path, std::string work, std::string golden, bool update)
        : m_path(std::move(path)),
          m_work(std::move(work)),
          m_golden(std::move(golden)),
          m_update(update),
          m_name(std::filesystem::path(m_path).stem().string()),
          m_saved(m_work + "/" + m_name + ".saved")
    {
    }

    // 0 when every step passed; the failing step said on stderr.
    int run()
    {
        std::ifstream in(m_path);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", m_path.c_str());
            return 1;
        }
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            // Counted before blank lines are skipped, so the number in a failure matches the line
            // in the script file. The count in the last message is therefore of lines read, not of
            // steps.
            ++number;
            const std::vector<std::string> words = Words(line);
            if (words.empty())
                continue;
            try {
                step(words);
            } catch (const StepFailure& failure) {
                // The alert and the panel are taken down on failure too, before the members that
                // they refer to are destroyed.
                endPanel();
                std::fprintf(
                    stderr, "%s:%d: %s: %s\n", m_path.c_str(), number, words[0].c_str(), failure.message.c_str());
                return 1;
            }
        }
        // The same order as at the start of a screen step: panel first, then the editor it is
        // bound to. The harness with the window stays until the Script itself goes.
        endPanel();
        m_editor = nullptr;
        std::printf("%s: %d lines passed\n", m_name.c_str(), number);
        return 0;
    }

private:
    // Chooses the step by its verb. Each branch checks the number of words before it reads them,
    // and failures leave as StepFailure rather than as a return value.
    void step(const std::vector<std::string>& words)
    {
        const std::string& verb = words[0];
        if (verb == "open") {
            Need(words, 2, 2, "open FILE");
            open(words[1]);
        } else if (verb == "screen") {
            Need(words, 2, 2, "screen document|sheet|slide");
            screen(words[1]);
        } else if (verb == "tap") {
            Need(words, 3, 4, "tap X Y [COUNT]");
            const double count = words.size() == 4 ? Number(words[3]) : 1;
            // The floor comparison refuses fractions such as 2.5, which the cast to int would
            // otherwise turn into 2.
            if (count < 1 || count > 3 || count != std::floor(count))
                throw StepFailure { "COUNT is 1, 2 or 3" };
            harness().tap(inWindow(words[1], words[2]), int(count));
        } else if (verb == "drag") {
            Need(words, 5, 5, "drag X1 Y1 X2 Y2");
            harness().drag(inWindow(words[1], words[2]), inWindow(words[3], words[4]));
        } else if (verb == "type") {
            Need(words, 2, SIZE_MAX, "type TEXT...");
            harness().typeText(Joined(words));
        } else if (verb == "key") {
            Need(words, 2, 2, "key [Control+][Shift+]NAME");
            key(words[1]);
        } else if (verb == "wait") {
            Need(words, 2, 2, "wait SECONDS");
            const double seconds = Number(words[1]);
            // The limits also refuse a negative wait, so a script cannot ask for the clock to go
            // back.
            if (seconds < 0 || seconds > 3600)
                throw StepFailure { "SECONDS is from 0 to 3600" };
            harness().advance(seconds);
        } else if (verb == "page") {
            Need(words, 2, 2, "page N");
            page(Number(words[1]));
        } else if (verb == "panel") {
            Need(words, 2, 2, "panel NAME");
            panel(words[1]);
        } else if (verb == "tap-cell") {
            Need(words, 1, 1, "tap-cell");
            // The panel may be open and still have no cell, so both cases end in the same failure.
            LabelTextViewCell* cell = m_bench ? m_bench->cell() : nullptr;
            if (!cell)
                throw StepFailure { "no panel with a cell (panel cells first)" };
            harness().tap(harness().pointInView(cell->textField(), { 20, cell->bounds().height / 2 - 7 }));
        } else if (verb == "alert-type") {
            Need(words, 2, SIZE_MAX, "alert-type TEXT...");
            if (!harness().typeIntoAlertField(0, Joined(words)))
                throw StepFailure { "no alert field on show" };
        } else if (verb == "alert-tap") {
            Need(words, 2, SIZE_MAX, "alert-tap TITLE");
            if (!harness().tapAlertButton(Joined(words)))
                throw StepFailure { "no alert button '" + Joined(words) + "'" };
            // A zero advance gives the harness a turn after the press without moving the virtual
            // clock.
            harness().advance(0);
        } else if (verb == "expect-said") {
            Need(words, 2, SIZE_MAX, "expect-said LINE...");
            // With no report yet the last line stands as '(nothing)', which the failure message
            // shows and a script can also expect.
            const std::string last = m_said.empty() ? "(nothing)" : m_said.back();
            if (last != Joined(words))
                throw StepFailure { "the panel last said '" + last + "'" };
        } else if (verb == "expect-unsaved") {
            Need(words, 2, 2, "expect-unsaved yes|no");
            if (!m_editor)
                throw StepFailure { "no document screen" };
            if (m_editor->unsaved() != (words[1] == "yes"))
                throw StepFailure { std::string("the screen has ") + (m_editor->unsaved() ? "" : "no ")
                    + "unsaved changes" };
        } else if (verb == "check") {
            Need(words, 2, SIZE_MAX, "check PROGRAM ARGS...");
            check(words);
        } else if (verb == "golden") {
            Need(words, 2, 3, "golden NAME [PERCENT]");
            // PERCENT is a percentage as Compare returns it, so 0.5 is one pixel in two hundred.
            golden(words[1], words.size() == 3 ? Number(words[2]) : 0.5);
        } else {
            throw StepFailure { "unknown step" };
        }
    }

    // The one way steps reach the harness, so a touch or key before any screen step ends in a
    // message instead of a null pointer. A later screen step replaces the harness; don't keep the
    // reference across steps.
    UITestHarness& harness()
    {
        if (!m_harness)
            throw StepFailure { "no screen yet (screen KIND first)" };
        return *m_harness;
    }

    GraphicsPoint inWindow(const std::string& x, const std::string& y)
    {
        const GraphicsPoint at { Number(x), Number(y) };
        const GraphicsRect bounds = harness().window().bounds();
        // The left and top edges are inside, the right and bottom ones outside: in a window 100
        // wide, 99.5 is accepted and 100 is refused.
        if (at.x < 0 || at.y < 0 || at.x >= bounds.width || at.y >= bounds.height)
            throw StepFailure { "(" + x + ", " + y + ") is outside the window" };
        return at;
    }

    void open(const std::string& name)
    {
        // 'corpus:' is 7 characters, hence the substr. Other names are taken from the script's own
        // folder, not the current one, so a script runs the same from anywhere; an absolute name
        // replaces that folder.
        std::string path = name.rfind("corpus:", 0) == 0
            ? CorpusDir() + "/" + name.substr(7)
            : (std::filesystem::path(m_path).parent_path() / name).string();
        DocumentService::OpenRequest request;
        request.name = path;
        FileManager::ReadStatus unread;
        DocumentOpenResult opened = DocumentService::OpenFile(path, request, &unread);
        if (!opened.document)
            throw StepFailure { path + ": " + (opened.reason.empty() ? "cannot be opened" : opened.reason) };
        // Editing begins before the document is stored, so the screens built on it later find it
        // ready to edit. No screen is made or changed here; that takes a screen step.
        DocumentService::BeginEditing(*opened.document);
        m_document = opened.document;
    }

    void screen(const std::string& kind)
    {
        if (!m_document)
            throw StepFailure { "no document (open FILE first)" };
        // What stands on the old window goes first: panel, editor and view, and only then is the
        // harness replaced. Replacing the harness earlier would leave them attached to a window
        // that is gone.
        endPanel();
        m_editor = nullptr;
        m_view = nullptr;
        m_harness = std::make_unique<UITestHarness>(UIScreenProfile::Tablet());
        UIWindow& window = m_harness->window();
        // Only this kind sets m_editor, so page, panel and expect-unsaved work on document screens
        // alone. The other two kinds set m_view and differ just in the type of document they ask
        // for.
        if (kind == "document") {
            Document1* document = m_document->GetWordDocument();
            if (!document)
                throw StepFailure { "the file is not a word-processing document" };
            DocumentEditorScreen::Options options;
            // The screen's own save command ends in save() below, which writes into the work
            // folder and leaves the opened file as it was. The captured this stays valid because
            // the script owns the editor.
            options.save = [this]() { return save(); };
            m_editor = DocumentEditorScreen::open(window, *document, std::move(options));
            m_editor->begin();
        } else if (kind == "sheet") {
            Workbook* workbook = m_document->GetWorkbook();
            if (!workbook)
                throw StepFailure { "the file is not a workbook" };
            PageScreenOptions options;
            options.frame = window.bounds();
            options.parent = &window;
            m_view = DocumentScreens::viewOf(*m_document, options);
        } else if (kind == "slide") {
            if (!m_document->GetPresentation())
                throw StepFailure { "the file is not a presentation" };
            PageScreenOptions options;
            options.frame = window.bounds();
            options.parent = &window;
            m_view = DocumentScreens::viewOf(*m_document, options);
        } else {
            throw StepFailure { "unknown kind '" + kind + "'" };
        }
        if (!m_editor && !m_view)
            throw StepFailure { "no screen could be built" };
        m_harness->advance(0);
    }

    void panel(const std::string& name)
    {
        if (!m_editor)
            throw StepFailure { "no document screen (screen document first)" };
        // No step closes a panel; a new screen step does, through endPanel.
        if (m_bench)
            throw StepFailure { "a panel is already open" };
        ControlBench::Setup setup;
        setup.panel = name;
        setup.window = &harness().window();
        setup.document = m_document->GetWordDocument();
        setup.view = &m_editor->pageView();
        // The raw pointer is captured by the redraw callback, so the bench must be gone before the
        // editor. endPanel is called ahead of each place that resets m_editor.
        DocumentEditorScreen* screen = m_editor.get();
        setup.redraw = [screen]() { screen->markUnsaved(); };
        setup.save = [this]() { return save(); };
        // Collects the panel's reports in order; expect-said looks at the last one.
        setup.said = [this](const std::string& line) { m_said.push_back(line); };
        // The alert over the window, as the editors show theirs.
        setup.presentAlert = [this](UIAlertView& alert) {
            m_alertPanel = EditorAlertPanel::Create(harness().window(), alert);
            m_alertPanel->focus();
        };
        setup.alertEnded = [this]() { endAlert(); };
        std::string error;
        m_bench = ControlBench::open(std::move(setup), &error);
        if (!m_bench)
            throw StepFailure { error };
        m_bench->begin();
        harness().advance(0);
    }

    // Called when the alert ends by itself and again from endPanel, so finding nothing on show is
    // a normal case.
    void endAlert()
    {
        if (!m_alertPanel)
            return;
        // The local reference keeps the panel alive through detach and removal. Clearing the
        // member before them makes a nested call return at the check above instead of taking the
        // panel down twice.
        Ref<EditorAlertPanel> panel = *m_alertPanel;
        m_alertPanel = nullptr;
        panel->detach();
        panel->removeFromSuperview();
    }

    // The panel goes before the screen it stands on.
    void endPanel()
    {
        endAlert();
        m_bench.reset();
    }

    // The save callback of both the editor and the panel. The document is written in its own
    // format to one path per script, so each save replaces the one before and check sees the
    // newest. A failure is printed and returned to the caller; it does not stop the script by
    // itself.
    bool save()
    {
        DocumentSaveResult saved = DocumentService::Write(*m_document, DocumentWriteFormat::Same);
        if (!saved.bytes || !WriteFile(m_saved, saved.bytes->Span())) {
            std::fprintf(stderr, "%s: not saved: %s\n", m_name.c_str(), saved.reason.c_str());
            return false;
        }
        // Set only after the file is written, so check cannot run on a file that this script never
        // saved.
        m_savedOnce = true;
        return true;
    }

    void key(const std::string& chord)
    {
        unsigned modifiers = 0;
        std::string name = chord;
        // Takes modifiers off the front until none is left, in whichever order they come:
        // 'Control+Shift+z' sets both bits and leaves 'z'. The 8 and 6 are the lengths of the two
        // prefixes.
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
        // True for a digit as well as a letter. The cast matters: isalnum is undefined for a
        // negative char.
        const bool letter = name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]));
        if (!letter && !UIKeyFromName(name))
            throw StepFailure { "unknown key '" + name + "'" };
        // Through the window, as a keyboard's key reaches the screen.
        harness().pressKey(name, modifiers);
        harness().advance(0);
    }

    void page(double number)
    {
        if (!m_editor)
            throw StepFailure { "no document screen" };
        CoreTextScrollView& view = m_editor->pageView();
        const int64_t count = view.documentInfo()->pageCount();
        // Checked while still a double, so a fraction or a huge number never reaches the cast to
        // int64_t.
        if (number < 1 || number != std::floor(number) || number > double(count))
            throw StepFailure { "the document has " + std::to_string(count) + " pages" };
        // Scripts count pages from 1 and the view from 0: 'page 3' is index 2.
        const int64_t index = int64_t(number) - 1;
        // The page is made current and loaded before the scroll offset is set to its top.
        view.setPage(index);
        view.loadPage(index);
        view.setContentOffset({ 0, view.yFromPage(index) });
        harness().advance(0);
    }

    void check(const std::vector<std::string>& words)
    {
        if (!m_savedOnce)
            throw StepFailure { "nothing saved yet (key Control+S first)" };
        std::vector<std::string> args;
        for (size_t i = 1; i < words.size(); ++i) {
            std::string arg = words[i];
            // Only the first {saved} in a word is replaced; 7 is its length. A word holding it is
            // not treated as a program path as well.
            if (const size_t at = arg.find("{saved}"); at != std::string::npos)
                arg.replace(at, 7, m_saved);
            else if (i == 2 && arg.size() > 3 && arg.ends_with(".py"))
                arg = (std::filesystem::path(m_path).parent_path() / arg).string();
            args.push_back(arg);
        }
        std::vector<char*> argv;
        // Pointers are taken only once args is complete, since a later push_back could move the
        // strings and leave argv pointing at freed memory.
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // Output still in the buffers would be copied into the child by fork and could come out
        // twice.
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            throw StepFailure { "cannot start " + args[0] };
        // execvp returns only when it fails. _exit then ends the child without running the
        // parent's exit handlers, and 127 reaches the status test below as an ordinary failure.
        if (child == 0) {
            execvp(argv[0], argv.data());
            std::fprintf(stderr, "cannot run %s\n", argv[0]);
            _exit(127);
        }
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so EINTR waits again.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        // A child killed by a signal has no exit status; it counts as a failure and is shown as
        // -1.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw StepFailure { args[0] + " found the saved file wrong (status "
                + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")" };
    }

    void golden(const std::string& name, double percent)
    {
        // The name becomes part of paths in two folders, so a slash or a leading dot, and with
        // them '..', is refused.
        if (name.find('/') != std::string::npos || name.empty() || name[0] == '.')
            throw StepFailure { "NAME is a plain file name" };
        RefPtr<GraphicsContext> shown = harness().render(1);
        if (!shown)
            throw StepFailure { "the window could not be drawn" };
        RefPtr<GraphicsImage> picture = shown->CreateImageSnapshot();
        const std::vector<uint8_t> png = picture ? ImageDecoder::EncodePNG(*picture) : std::vector<uint8_t>();
        if (png.empty())
            throw StepFailure { "the window's picture could not be encoded" };
        const std::string path = m_golden + "/" + name + ".png";
        const std::string actual = m_work + "/" + name + ".actual.png";
        // Written before the comparison and in both modes, so the failure messages below can point
        // to what the window looked like.
        WriteFile(actual, png);
        if (m_update) {
            if (!WriteFile(path, png))
                throw StepFailure { path + " could not be written" };
            return;
        }
        FileManager::ReadStatus status;
        RefPtr<Data> bytes = FileManager::ReadFileData(path, 1u << 28, &status);
        if (!bytes)
            throw StepFailure { path + " is missing (tools/dev/update-screen-goldens.sh makes it); the window is in "
                + actual };
        ImageDecoder::Result want = ImageDecoder::DecodePNG(bytes->Span());
        if (!want.Ok())
            throw StepFailure { path + ": " + want.error };
        // Compare walks the expected size, so pictures of different sizes must stop here; a
        // tolerance would mean nothing for them.
        if (want.width != shown->GetWidth() || want.height != shown->GetHeight())
            throw StepFailure { "the window is " + std::to_string(shown->GetWidth()) + "x"
                + std::to_string(shown->GetHeight()) + ", " + path + " " + std::to_string(want.width) + "x"
                + std::to_string(want.height) };
        std::vector<uint8_t> difference;
        const double differing = Compare(want, *shown, difference);
        // A share exactly at the limit passes. With PERCENT 0 a single pixel beyond the channel
        // limit fails.
        if (differing > percent) {
            const std::string diff = m_work + "/" + name + ".diff.png";
            WriteFile(diff, ImageDecoder::EncodePNG(want.width, want.height, difference));
            char text[64];
            std::snprintf(text, sizeof text, "%.3f%%", differing);
            throw StepFailure { std::string(text) + " of the pixels differ from " + path + "; see " + diff + " and "
                + actual };
        }
    }

    // Members are initialised in the order they are declared, and m_name and m_saved are made from
    // m_path and m_work, so these must stay first.
    std::string m_path, m_work, m_golden;
    bool m_update;
    std::string m_name, m_saved;
    bool m_savedOnce = false;
    RefPtr<ServiceDocument> m_document;
    // Declared ahead of the editor, view, bench and alert panel because members are destroyed in
    // reverse: all that stands on the window goes before the harness that owns it.
    std::unique_ptr<UITestHarness> m_harness;
    // At most one of this and m_view is set, since a screen step clears both and then fills one.
    std::unique_ptr<DocumentEditorScreen> m_editor;
    RefPtr<UIView> m_view;
    std::unique_ptr<ControlBench> m_bench;
    RefPtr<EditorAlertPanel> m_alertPanel;
    // Kept for the whole script, so lines from a panel on an earlier screen remain until a newer
    // line follows them.
    std::vector<std::string> m_said;
};

} // namespace
} // namespace kelmo

// Ends with 2 for a wrong command line, 1 when at least one script failed and 0 when all passed.
int main(int argc, char** argv)
{
    std::string work = ".", golden;
    bool update = false;
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option without its value, such as '--work' as the last argument, matches none of the
        // first three cases and falls through to the usage message.
        if (arg == "--update")
            update = true;
        else if (arg == "--work" && i + 1 < argc)
            work = argv[++i];
        else if (arg == "--golden" && i + 1 < argc)
            golden = argv[++i];
        else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "usage: kelmo_screen_scripts [--update] --work DIR --golden DIR SCRIPT...\n");
            return 2;
        } else
            scripts.push_back(arg);
    }
    if (golden.empty() || scripts.empty()) {
        std::fprintf(stderr, "usage: kelmo_screen_scripts [--update] --work DIR --golden DIR SCRIPT...\n");
        return 2;
    }
    // The error code overload keeps a folder that cannot be made from throwing out of main.
    std::error_code ignored;
    std::filesystem::create_directories(work, ignored);
    int failed = 0;
    // Each script gets a new Script, so no document or window carries over, and a failure does not
    // keep the later ones from running. The comparison binds before +=, so each failed script adds
    // 1.
    for (const std::string& script : scripts)
        failed += kelmo::Script(script, work, golden, update).run() != 0;
    return failed ? 1 : 0;
}
