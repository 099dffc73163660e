// The controls gallery for people and for the window checks: every control
// in its states, each action written as one JSON line on standard output.
// The first line gives the window frames of the controls a script drives.
//
//   controls_gallery                  shows the gallery in an X11 window
//   controls_gallery --png OUT [--scale S]  renders it headless
//   controls_gallery --script FILE    runs a script of steps headless, one a
//                                     line: "click X Y", "wheel X Y BUTTON",
//                                     "drag X1 Y1 X2 Y2" (ten equal moves),
//                                     "type TEXT",
//                                     "key K[+K...]" (xdotool's key names:
//                                     ctrl+a, shift+Left, BackSpace), so its
//                                     log can be set beside the window's
//   ... --tables [--page N] [--offset Y]  the same for the tabbed pages of
//                                     tables, picker and popover (N: 0 the
//                                     100,000-row table, 1 the grouped
//                                     table, 2 the picker; Y: the long
//                                     table's offset, for --png)

#include "UI/controls_gallery/ControlsGallery.h"
#include "UI/controls_gallery/TablesGallery.h"

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UITestHarness.h"
#ifdef KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace kelmo;

namespace {

// Flushes after each line, so a reader on a pipe gets an action as it happens rather than when the
// buffer fills or the program ends. The galleries take this function as their log and PrintFrames
// writes through it too, which keeps frames and actions in one ordered stream.
void PrintLine(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Set while main reads the arguments, before a gallery is built. PrintFrames picks its list of
// tags by it, so it has to agree with the gallery that main put in the window.
bool g_tables = false;

// Writes one JSON object that maps a name to [x, y, width, height]. The views must have been laid
// out first: the script path steps the harness by zero seconds and the window path calls
// layoutIfNeeded before coming here.
void PrintFrames(UIWindow& window)
{
    if (g_tables) {
        static const struct {
            long tag;
            const char* name;
        } kPages[] = { { TablesGallery::kLongTable, "long" }, { TablesGallery::kPicker, "picker" },
            { TablesGallery::kPopoverButton, "popover" } };
        std::string line = "{\"frames\":{";
        for (const auto& each : kPages) {
            // A tag without a view leaves its name out of the object, so a reader must allow for
            // missing names.
            UIView* view = window.viewWithTag(each.tag);
            if (!view)
                continue;
            // The bounds are converted, not the frame, because a frame is already in the parent's
            // coordinates. The null target stands for the window, the space a script's clicks are
            // given in.
            const GraphicsRect f = view->convertRectToView(view->bounds(), nullptr);
            // The line ends in an opening brace until the first entry is written, and in a bracket
            // after that. Testing the last character therefore puts the commas right even when the
            // first tags are skipped.
            if (line.back() != '{')
                line += ',';
            line += "\"" + std::string(each.name) + "\":[" + ControlsGallery::Number(f.x) + ","
                + ControlsGallery::Number(f.y) + "," + ControlsGallery::Number(f.width) + ","
                + ControlsGallery::Number(f.height) + "]";
        }
        PrintLine(line + "}}");
        return;
    }
    // These names are the keys a script's author looks up, so renaming one changes the output that
    // readers depend on.
    static const struct {
        long tag;
        const char* name;
    } kTags[] = { { ControlsGallery::kButton, "button" }, { ControlsGallery::kToggle, "switch" },
        { ControlsGallery::kSlider, "slider" }, { ControlsGallery::kSegments, "segments" },
        { ControlsGallery::kPages, "pages" }, { ControlsGallery::kField, "field" },
        { ControlsGallery::kSecureField, "secure" }, { ControlsGallery::kTextView, "textview" },
        { ControlsGallery::kStrip, "strip" } };
    std::string line = "{\"frames\":{";
    for (const auto& each : kTags) {
        UIView* view = window.viewWithTag(each.tag);
        if (!view)
            continue;
        const GraphicsRect f = view->convertRectToView(view->bounds(), nullptr);
        if (line.back() != '{')
            line += ',';
        line += "\"" + std::string(each.name) + "\":[" + ControlsGallery::Number(f.x) + ","
            + ControlsGallery::Number(f.y) + "," + ControlsGallery::Number(f.width) + ","
            + ControlsGallery::Number(f.height) + "]";
    }
    PrintLine(line + "}}");
}

// One script step on the harness; false for a line it does not know.
bool RunStep(UITestHarness& harness, const std::string& line)
{
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "click") {
        double x = 0, y = 0;
        // A missing or unreadable number fails the step before anything is sent to the harness.
        // Words after the last number are not looked at.
        if (!(in >> x >> y))
            return false;
        harness.tap({ x, y });
    } else if (verb == "drag") {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!(in >> x1 >> y1 >> x2 >> y2))
            return false;
        harness.drag({ x1, y1 }, { x2, y2 }, 0.3, 10);
    } else if (verb == "type") {
        std::string text;
        // Takes the rest of the line whole, so inner and trailing spaces are typed. Just the one
        // space after the verb is dropped: with two spaces before "a", the text typed is a space
        // and then "a".
        std::getline(in, text);
        if (!text.empty() && text[0] == ' ')
            text.erase(0, 1);
        harness.typeText(text);
    } else if (verb == "wheel") {
        // xdotool's buttons: 4 up, 5 down, 6 left, 7 right; one notch.
        double x = 0, y = 0;
        int button = 0;
        if (!(in >> x >> y >> button) || button < 4 || button > 7)
            return false;
        // Up and left are negative, down and right positive. Button 5 becomes a wheel of (0, 40)
        // and button 6 one of (-40, 0).
        const double step = button == 4 || button == 6 ? -40 : 40;
        harness.wheel({ x, y }, button >= 6 ? step : 0, button >= 6 ? 0 : step);
    } else if (verb == "key") {
        std::string keys;
        // Several combinations on one line are pressed in turn. The modifiers start afresh for
        // each, so "key ctrl+a BackSpace" presses a with control and then BackSpace alone.
        while (in >> keys) {
            unsigned modifiers = 0;
            std::string name;
            std::stringstream parts(keys);
            for (std::string part; std::getline(parts, part, '+');) {
                if (part == "ctrl")
                    modifiers |= kUIKeyModifierControl;
                else if (part == "shift")
                    modifiers |= kUIKeyModifierShift;
                else if (part == "alt")
                    modifiers |= kUIKeyModifierAlternate;
                else
                    name = part;
            }
            // A combination of modifiers alone, such as "ctrl+shift", names no key and fails the
            // step, though combinations before it on the line have already been pressed. When
            // several parts are not modifiers, the last one is the key.
            if (name.empty())
                return false;
            harness.pressKey(name, modifiers);
        }
    } else {
        // Blank lines and lines starting with # count as done. They return here, ahead of the
        // advance below, so notes in a script do not move the clock.
        return !verb.empty() && verb[0] != '#' ? false : true;
    }
    // The window's steps are well apart: no double taps.
    harness.advance(1);
    return true;
}

} // namespace

// Returns 2 for arguments it cannot use and 1 when a file, a step, the PNG or the window fails. A
// script wins over --png when both are given.
int main(int argc, char** argv)
{
    const char* png = nullptr;
    const char* script = nullptr;
    double scale = 1;
    long page = 0;
    // Below zero means no offset was asked for, and the table is then left where it starts.
    double offset = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--png") && i + 1 < argc)
            png = argv[++i];
        else if (!std::strcmp(argv[i], "--script") && i + 1 < argc)
            script = argv[++i];
        else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc)
            scale = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--tables"))
            g_tables = true;
        else if (!std::strcmp(argv[i], "--page") && i + 1 < argc)
            page = std::atol(argv[++i]);
        else if (!std::strcmp(argv[i], "--offset") && i + 1 < argc)
            offset = std::atof(argv[++i]);
        else {
            std::fprintf(stderr,
                "usage: controls_gallery [--tables [--page N] [--offset Y]] [--png OUT [--scale S] | --script FILE]\n");
            return 2;
        }
    }
    if (script) {
        std::ifstream in(script);
        if (!in) {
            std::fprintf(stderr, "controls_gallery: cannot read %s\n", script);
            return 1;
        }
        // Declared before the gallery and the pages so that it is destroyed after them, while the
        // window they were built in still exists. One of the two pointers stays null, depending on
        // --tables.
        UITestHarness harness;
        UIKeyboard::setHardwareKeyboard(true);
        std::unique_ptr<ControlsGallery::Gallery> gallery;
        std::unique_ptr<TablesGallery::Pages> pages;
        if (g_tables)
            pages = TablesGallery::BuildPages(harness.window(), PrintLine, page);
        else
            gallery = ControlsGallery::Build(harness.window(), PrintLine);
        harness.advance(0);
        PrintFrames(harness.window());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            // Blank lines and notes are counted too, so the number in the message is the line's
            // place in the file.
            ++number;
            if (!RunStep(harness, line)) {
                std::fprintf(stderr, "controls_gallery: %s:%d: unknown step: %s\n", script, number, line.c_str());
                return 1;
            }
        }
        return 0;
    }
    if (png) {
        UITestHarness harness;
        std::unique_ptr<ControlsGallery::Gallery> gallery;
        std::unique_ptr<TablesGallery::Pages> pages;
        if (g_tables) {
            pages = TablesGallery::BuildPages(harness.window(), PrintLine, page);
            harness.advance(0);
            // viewWithTag gives a plain view, so the cast finds out whether it is a table. With no
            // such view, or one of another type, the result is null and the offset is ignored.
            if (auto* table = dynamic_cast<UITableView*>(harness.window().viewWithTag(TablesGallery::kLongTable));
                table && offset >= 0)
                table->setContentOffset({ 0, offset });
        } else {
            gallery = ControlsGallery::Build(harness.window(), PrintLine);
        }
        return harness.writePNG(png, scale) ? 0 : 1;
    }
#ifdef KELMO_HAVE_X11
    Ref<UIWindow> window = UIWindow::Create({ 0, 0, 375, 667 });
    window->makeKeyAndVisible();
    std::unique_ptr<ControlsGallery::Gallery> gallery;
    std::unique_ptr<TablesGallery::Pages> pages;
    if (g_tables)
        pages = TablesGallery::BuildPages(*window, PrintLine, page);
    else
        gallery = ControlsGallery::Build(*window, PrintLine);
    // The run loop has not started yet, so layout is forced here; otherwise PrintFrames could
    // report frames from before it.
    window->layoutIfNeeded();
    PrintFrames(*window);
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(*window, nullptr, &error);
    if (!x11) {
        std::fprintf(stderr, "controls_gallery: %s\n", error.c_str());
        return 1;
    }
    return x11->run();
#else
    // The script and PNG modes have returned by now, so they work in a build without X11 as well.
    std::fprintf(stderr, "controls_gallery: built without the X11 back end\n");
    return 1;
#endif
}
