// The bench's note: the file's text in a note on a pane, its host allowing
// the note a width; the edits are the note's, saved as plain text.

#include "NotePanel.h"

#include "Command.h"
#include "DocumentFiles.h"
#include "OutputQuoting.h"
#include "PlainTextWindow.h"

#if KELMO_HAVE_APP
#include "App/Classes/UI/DocumentNoteView.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#if KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11Window.h"
#endif
#endif

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace kelmo::tool {

#if KELMO_HAVE_APP

namespace {

// The window and the screen profile share this size, so the pane fills the screen in both the X11
// and the headless run.
constexpr double kNoteWindowWidth = 900;
constexpr double kNoteWindowHeight = 700;
// Where the note stands on the pane when made, and its width when its
// text is empty (it widens as its first line grows).
constexpr GraphicsPoint kNoteOrigin { 60, 60 };
constexpr double kEmptyNoteWidth = 100;
constexpr GraphicsColor kPaneColour { 0.93, 0.9, 0.72, 1 };

// Escaping keeps a message on one line even if it holds a line break. The flush lets a script
// reading through a pipe see each answer at once.
void NoteSay(const std::string& line)
{
    std::printf("%s\n", PlainEscaped(line).c_str());
    std::fflush(stdout);
}

UIScreenProfile NoteWindowProfile()
{
    UIScreenProfile profile = UIScreenProfile::Tablet();
    profile.portraitSize = { kNoteWindowWidth, kNoteWindowHeight };
    // One pixel to a point, so the window points printed by sayFrame are also pixels in the
    // picture.
    profile.scale = 1;
    return profile;
}

// The host: the pane the note sits on.
class NoteHost final : public DocumentNoteViewDelegate {
public:
    explicit NoteHost(int width) : m_width(width) { }
    int32_t availableNoteWidth(DocumentNoteView&) override { return m_width; }
    void boundsDidChange(DocumentNoteView& note) override
    {
        // The pane is redrawn too, since a note that shrinks uncovers part of it. There is no
        // superview while the note is off the pane.
        if (UIView* pane = note.superview())
            pane->setNeedsDisplay();
        note.setNeedsDisplay();
    }
    void shiftFrameBy(DocumentNoteView& note, GraphicsPoint by) override
    {
        // The note can be moved but not past the pane's left or top edge: from x 60, a shift of
        // -100 stops at 0. The right and bottom are not limited.
        GraphicsRect f = note.frame();
        f.x = std::max(0.0, f.x + by.x);
        f.y = std::max(0.0, f.y + by.y);
        note.setFrame(f);
    }

private:
    int32_t m_width;
};

// Everything one run of the note needs. The note is given a bare pointer to host and shows a
// document that belongs to opened, so both must outlive its use of them; close() undoes these ties
// while they are still alive.
struct NotePanel {
    RefPtr<ServiceDocument> opened;
    std::unique_ptr<NoteHost> host;
    RefPtr<UIView> pane;
    RefPtr<DocumentNoteView> note;
    std::string out;

    void build(UIWindow& window, int width)
    {
        // GetPlainText's result is usable only if it is a word-processing document; the cast gives
        // null for any other kind, and for null itself.
        auto* document = dynamic_cast<wp::Document*>(opened->GetPlainText());
        if (!document)
            throw CommandError { "--panel note: the file is not plain text" };
        pane = UIView::Create(window.bounds());
        pane->setBackgroundColor(kPaneColour);
        window.addSubview(*pane);
        // An empty file: one empty paragraph to type into.
        if (document->objects().empty())
            document->addParagraph();
        host = std::make_unique<NoteHost>(width);
        const bool empty = document->isEmpty();
        // 30 less than the host's width, but at least 1: a width of 400 gives 370, and 20 gives 1.
        // An empty note starts at 100 or at this limit, whichever is less.
        const double limit = std::max(1.0, double(width) - 30);
        note = DocumentNoteView::initWithFrame(
            { kNoteOrigin.x, kNoteOrigin.y, empty ? std::min(kEmptyNoteWidth, limit) : limit, 40 });
        // The host is attached before the document, so it can already answer availableNoteWidth
        // when the note is given its text and measured.
        note->setDelegate(host.get());
        pane->addSubview(*note);
        document->scaleLeftAndRightMargins = true;
        note->setDocument(document);
        note->updateDocumentSize();
        // Done last, so that typing reaches a note which already has its document and size.
        note->becomeFirstResponder();
    }
    void save(const std::string& to)
    {
        // An empty path means read-only. Every outcome handled here says "saved" or "not saved" on
        // stdout, with the reason for a failure on stderr.
        if (to.empty()) {
            std::fprintf(stderr, "kelmo view: read-only (no -o OUT): nothing saved\n");
            NoteSay("not saved");
            return;
        }
        try {
            WriteDocumentToFile(*opened, DocumentWriteFormat::Same, to);
            // Reached only if the write did not throw. After a failed save the note stays dirty,
            // and the warning at closing still appears.
            note->SetDirty(false);
            NoteSay("saved");
        } catch (const CommandError& error) {
            std::fprintf(stderr, "kelmo view: %s\n", PlainEscaped(error.message).c_str());
            NoteSay("not saved");
        }
    }
    void sayFrame()
    {
        const GraphicsRect f = note->frame();
        NoteSay("note " + std::to_string(int(f.x)) + " " + std::to_string(int(f.y)) + " " + std::to_string(int(f.width))
            + " " + std::to_string(int(f.height)));
    }
    // Control+S saves, Control+Z and Control+Shift+Z undo and redo.
    bool key(const std::string& name, bool control, bool shift)
    {
        // Only Control with a one-character name can be a command here. False tells the caller to
        // let the key go on as typing.
        if (!control || name.size() != 1)
            return false;
        // The cast matters because tolower is undefined for negative char values.
        const char k = char(std::tolower(static_cast<unsigned char>(name[0])));
        if (k == 's') {
            save(out);
            return true;
        }
        if (k == 'z') {
            // A capital Z counts as redo even without the shift flag, so either way of reporting
            // Control+Shift+Z works.
            if (shift || name == "Z")
                note->performRedo();
            else
                note->performUndo();
            // Undo and redo can change how much text there is, so the note is measured again.
            note->updateDocumentSize();
            return true;
        }
        return false;
    }
    // The note gives up the keyboard and its host before it leaves the pane, and lets go of the
    // document last. The null checks make this harmless for a panel that was never built.
    void close()
    {
        if (note) {
            note->resignFirstResponder();
            note->setDelegate(nullptr);
            note->removeFromSuperview();
            note->setDocument(nullptr);
        }
        if (pane)
            pane->removeFromSuperview();
    }
};

} // namespace

int RunNotePanel(const std::string& input, const std::string& out, int width)
{
    // Declared before the window and the harness, so it is destroyed after them; the key handler
    // and its timers refer to it.
    NotePanel panel;
    panel.out = out;
    panel.opened = PlainTextDocumentIfAny(input);
    if (!panel.opened)
        throw CommandError { input + ": --panel note shows a plain text" };
#if KELMO_HAVE_X11
    // A DISPLAY that is set but empty counts as no display.
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        UIScreen::setProfile(NoteWindowProfile());
        Ref<UIWindow> window = UIWindow::Create({ 0, 0, kNoteWindowWidth, kNoteWindowHeight });
        window->makeKeyAndVisible();
        std::string error;
        std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
        if (!x11)
            throw CommandError { "cannot open a window: " + error };
        // Set before build, so timers started there go to the window's loop. It is cleared again
        // before returning, since the loop belongs to x11 and ends with it.
        UIApplication::setRunLoop(&x11->runLoop());
        panel.build(*window, width);
        panel.sayFrame();
        x11->setKeyCommandHandler([&panel](const UIX11Window::KeyCommand& command) {
            // Keys with Alt and auto-repeats are not treated as commands, so holding Control+Z
            // undoes once here.
            if (command.alt || command.repeat)
                return false;
            const bool taken = panel.key(command.name, command.control, command.shift);
            if (!taken && !command.control)
                // The frame after the key has been typed.
                UIApplication::runLoop().ScheduleTimer(0, false, [&panel](Timer&) { panel.sayFrame(); });
            return taken;
        });
        const int status = x11->run();
        // Asked before close() takes the document away from the note.
        if (panel.note && panel.note->IsDirty())
            std::fprintf(stderr, "kelmo view: closed with unsaved changes: nothing saved\n");
        panel.close();
        UIApplication::setRunLoop(nullptr);
        return status;
    }
#endif
    // Without a display: the steps on standard input, one a line.
    //   type TEXT | key [Control+][Shift+]NAME | paste TEXT | frame
    //   render PNG | save [OUT] | wait SECONDS
    UITestHarness harness(NoteWindowProfile());
    panel.build(harness.window(), width);
    harness.advance(0.1);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        std::string rest;
        // Blanks between the verb and its text are dropped, while later ones are kept: "type   a
        // b" types "a  b".
        std::getline(words >> std::ws, rest);
        if (verb.empty() || verb[0] == '#') {
            continue;
        } else if (verb == "type") {
            harness.typeText(rest);
        } else if (verb == "key") {
            unsigned modifiers = 0;
            std::string name = rest;
            // Prefixes are taken off in any order until none is left, so "Shift+Control+z" and
            // "Control+Shift+z" both end as "z" with both flags.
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
            // The panel's own commands come first, as in the window; only a key it does not take
            // is pressed in the harness.
            if (!panel.key(name, modifiers & kUIKeyModifierControl, modifiers & kUIKeyModifierShift))
                harness.pressKey(name, modifiers);
        } else if (verb == "paste") {
            UIPasteboard::generalPasteboard().setString(rest);
            panel.note->paste();
        } else if (verb == "frame") {
            panel.sayFrame();
        } else if (verb == "render") {
            if (rest.empty() || !harness.writePNG(rest, 1))
                throw CommandError { "render PNG: " + rest + " cannot be written" };
        } else if (verb == "save") {
            panel.save(rest.empty() ? out : rest);
        } else if (verb == "wait") {
            // Text that is not a number reads as 0, and negative or infinite values also wait 0.
            // The cap turns "wait 500" into 60.
            const double seconds = std::strtod(rest.c_str(), nullptr);
            harness.advance(std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 60.0) : 0);
        } else {
            panel.close();
            throw UsageError { "--panel note: no step \"" + PlainEscaped(verb)
                + "\" (type, key, paste, frame, render, save, wait)" };
        }
        // Runs what is due after each step without moving the time on, before the next line is
        // read. Blank and # lines skip it.
        harness.advance(0);
    }
    panel.close();
    return 0;
}

#else

// Keeps the same signature, so callers need no condition of their own for a build without the
// screens.
int RunNotePanel(const std::string&, const std::string&, int)
{
    throw CommandError { "built without the app's screens: no --panel note" };
}

#endif

} // namespace kelmo::tool
