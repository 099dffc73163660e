// A fixed view tree for people and for the window check: nested, rotated,
// faded and clipped views, a label, a scroll view of 50 rows, and a view
// that takes keys. Every view writes each event it gets as one JSON line
// on standard output; typing "?" writes what the pasteboard holds.
//
//   ui_demo                       shows the tree in an X11 window
//   ui_demo --png OUT [--offset Y] renders it headless at scale 1
//
// With an external display (--external-display auto|WxH|off), a window
// with a fixed picture is placed on each screen that connects (the
// widest of its modes first, with --widest) and dropped when it goes; each
// screen notice is one JSON line. --external-png OUT --external-size WxH
// renders that screen headless, as the harness's renderScreen does.

#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UITextInput.h"
#ifdef KELMO_HAVE_X11
#include "Platform/UI/X11/UIX11ExternalDisplay.h"
#include "Platform/UI/X11/UIX11Window.h"
#endif

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Unicode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// The word written as "phase" in the touch lines. The switch has no default case, so a compiler
// that checks enum switches can point out an enumerator added later; a value matching none of the
// cases falls through to "?".
const char* PhaseName(UITouchPhase phase)
{
    switch (phase) {
    case UITouchPhase::kBegan:
        return "began";
    case UITouchPhase::kMoved:
        return "moved";
    case UITouchPhase::kStationary:
        return "stationary";
    case UITouchPhase::kEnded:
        return "ended";
    case UITouchPhase::kCancelled:
        return "cancelled";
    }
    return "?";
}

std::string Quoted(const std::string& utf8)
{
    std::string out = "\"";
    // The loop variable is unsigned because a signed char would make the bytes of multi-byte UTF-8
    // characters negative; they would then pass the test for less than 0x20 and be escaped as
    // control characters.
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            // An escape is six characters and a terminator, seven bytes in all, so it fits.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// The view used for nearly everything in the tree. All four touch handlers go to log(), which
// takes the phase from each touch, so a line does not depend on which handler was called. Key
// input is implemented for every instance but is gated by takesKeys.
class DemoView : public UIView, public UIKeyInput {
public:
    static Ref<DemoView> Create(GraphicsRect frame, std::string name, GraphicsColor colour)
    {
        Ref<DemoView> view = adoptRef(new DemoView(frame, std::move(name)));
        view->setBackgroundColor(colour);
        return view;
    }
    void touchesBegan(const UITouchSet& t, UIEvent*) override { log(t); }
    void touchesMoved(const UITouchSet& t, UIEvent*) override { log(t); }
    void touchesEnded(const UITouchSet& t, UIEvent*) override { log(t); }
    void touchesCancelled(const UITouchSet& t, UIEvent*) override { log(t); }
    bool canBecomeFirstResponder() override { return takesKeys; }
    bool hasText() override { return !m_text.empty(); }
    void insertText(const std::u16string& text) override
    {
        // Only an insertion that is exactly one question mark is the query. It returns before the
        // append, so the mark never enters m_text and no insert line is written; longer text that
        // contains one is stored as usual. A pasteboard without a string is written as an empty
        // one.
        if (text == u"?") {
            // Shows what the pasteboard holds (the X clipboard's text).
            std::printf(
                "{\"pasteboard\":%s}\n", Quoted(UIPasteboard::generalPasteboard().string().value_or("")).c_str());
            // Standard output is block buffered when it goes to a pipe, so without a flush a
            // program reading the lines would not see them until much later.
            std::fflush(stdout);
            return;
        }
        m_text += text;
        std::printf("{\"view\":%s,\"text\":\"insert\",\"value\":%s}\n", Quoted(m_name).c_str(),
            Quoted(Unicode::EncodeUTF8(text)).c_str());
        std::fflush(stdout);
    }
    void deleteBackward() override
    {
        if (!m_text.empty())
            m_text.pop_back();
        // The line is written even when there was nothing to delete, so each call leaves a trace.
        std::printf("{\"view\":%s,\"text\":\"delete\"}\n", Quoted(m_name).c_str());
        std::fflush(stdout);
    }
    // Off by default, which makes canBecomeFirstResponder() refuse; Build() turns it on for the
    // one view that takes keys.
    bool takesKeys = false;

private:
    DemoView(GraphicsRect frame, std::string name) : UIView(frame), m_name(std::move(name)) { }
    void log(const UITouchSet& touches)
    {
        for (UITouch* t : touches) {
            // The position is in this view's own coordinates, not the window's, so for the rotated
            // or scrolled views it differs from where the touch is in the window.
            const GraphicsPoint p = t->locationInView(this);
            std::printf("{\"view\":%s,\"phase\":\"%s\",\"x\":%.2f,\"y\":%.2f,\"tap\":%d}\n", Quoted(m_name).c_str(),
                PhaseName(t->phase()), p.x, p.y, t->tapCount());
        }
        // One flush covers the whole set of touches.
        std::fflush(stdout);
    }
    std::string m_name;
    std::u16string m_text;
};

// The two views main() still needs once the tree is built: scroll for its offset and keys for the
// keyboard. The default initialisers create them, and Build() puts them into the window. Their
// frames fit the 320 by 480 screen main() sets up: the scroll view ends at y 330 and the key view
// runs from 340 to 470.
struct Demo {
    Ref<UIScrollView> scroll = UIScrollView::Create({ 10, 130, 300, 200 });
    Ref<DemoView> keys = DemoView::Create({ 10, 340, 300, 130 }, "log", { 1, 0.95, 0.7, 1 });
};

Demo Build(UIWindow& window)
{
    Demo demo;
    window.setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<DemoView> outer = DemoView::Create({ 10, 10, 140, 100 }, "outer", { 0.2, 0.4, 0.8, 1 });
    // The faded view reaches x 160 and y 120 inside this 140 by 100 view, so clipping cuts 20
    // points from its right and bottom edges.
    outer->setClipsToBounds(true);
    window.addSubview(outer);
    Ref<DemoView> inner = DemoView::Create({ 30, 25, 80, 40 }, "rotated", { 0.9, 0.5, 0.1, 1 });
    inner->setTransform(GraphicsTransform::Rotation(0.35));
    outer->addSubview(inner);
    Ref<DemoView> faded = DemoView::Create({ 100, 60, 60, 60 }, "faded", { 0.1, 0.6, 0.2, 1 });
    faded->setAlpha(0.5);
    outer->addSubview(faded);
    Ref<UILabel> label = UILabel::Create({ 170, 10, 140, 30 });
    label->setText(u"Kelmo demo");
    label->setFont(Font::CreateWithUTF8("DejaVu Sans", 16));
    window.addSubview(label);
    demo.scroll->setBackgroundColor(GraphicsColor { 0.9, 0.9, 0.9, 1 });
    // Must match the rows added below: 50 rows of 30 make 1500, of which 200 show at a time, so
    // the last row is fully in view at offset 1300.
    demo.scroll->setContentSize({ 300, 50 * 30 });
    window.addSubview(demo.scroll);
    for (int row = 0; row < 50; ++row) {
        // Even rows are light and odd rows darker, so neighbouring rows can be told apart.
        const double shade = row % 2 ? 0.8 : 0.95;
        Ref<DemoView> view
            = DemoView::Create({ 0, row * 30.0, 300, 30 }, "row" + std::to_string(row), { shade, shade, 1, 1 });
        demo.scroll->addSubview(view);
    }
    demo.keys->takesKeys = true;
    window.addSubview(demo.keys);
    return demo;
}

// The picture an external screen shows: bands of colour over the black
// background, a square in the middle and a label.
void BuildExternal(UIWindow& window)
{
    // The whole layout follows from these bounds, so a caller must give the window its final size
    // first.
    const GraphicsRect b = window.bounds();
    for (UIView* v : window.subviews())
        v->removeFromSuperview();
    window.setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    const GraphicsColor bands[] = { { 0.8, 0.1, 0.1, 1 }, { 0.1, 0.6, 0.2, 1 }, { 0.2, 0.3, 0.9, 1 } };
    for (int i = 0; i < 3; ++i) {
        // Each band is an eighth of the height, stacked from the top. At 1280 by 720 they are 90
        // high and start at 0, 90 and 180, leaving black from 270 down.
        Ref<UIView> band = UIView::Create({ 0, b.height * i / 8, b.width, b.height / 8 });
        band->setBackgroundColor(bands[i]);
        window.addSubview(band);
    }
    // A quarter of the shorter side keeps the shape square on any screen. At 1280 by 720 the side
    // is 180 and the corner is at 550, 270, just where the bands end.
    const double side = std::min(b.width, b.height) / 4;
    Ref<UIView> square = UIView::Create({ (b.width - side) / 2, (b.height - side) / 2, side, side });
    square->setBackgroundColor(GraphicsColor { 1, 0.8, 0.2, 1 });
    window.addSubview(square);
    Ref<UILabel> label = UILabel::Create({ 20, b.height - 60, b.width - 40, 40 });
    label->setText(u"Kelmo external display");
    label->setTextColor(GraphicsColor { 1, 1, 1, 1 });
    label->setFont(Font::CreateWithUTF8("DejaVu Sans", 24));
    window.addSubview(label);
}

// Keeps one window on each external screen, as the app's presentation
// screen does, and writes each screen notice as a JSON line.
class ExternalWindows {
public:
    // The observers capture this object's address, so it must stay in one place for as long as it
    // is registered. Senders that are not a UIScreen are passed over.
    explicit ExternalWindows(bool widest) : m_widest(widest)
    {
        NotificationCenter& centre = NotificationCenter::Default();
        centre.AddObserver(this, &UIScreenDidConnectNotification(), nullptr, [this](const Notification& n) {
            if (auto* screen = dynamic_cast<UIScreen*>(n.Sender()))
                connected(*screen);
        });
        centre.AddObserver(this, &UIScreenModeDidChangeNotification(), nullptr, [this](const Notification& n) {
            if (auto* screen = dynamic_cast<UIScreen*>(n.Sender()))
                changed(*screen);
        });
        centre.AddObserver(this, &UIScreenDidDisconnectNotification(), nullptr, [this](const Notification& n) {
            if (auto* screen = dynamic_cast<UIScreen*>(n.Sender()))
                disconnected(*screen);
        });
    }
    // Without the removal, a later screen notice would call into a destroyed object.
    ~ExternalWindows() { NotificationCenter::Default().RemoveObserver(this); }
    // Places the window on a screen connected now.
    void place(UIScreen& screen)
    {
        if (!screen.isConnected())
            return;
        Ref<UIWindow> window = UIWindow::Create(screen.bounds());
        window->setScreen(screen);
        BuildExternal(window);
        window->makeKeyAndVisible();
        // The pair keeps both the screen and its window referenced until disconnected() drops it.
        m_windows.push_back({ Ref<UIScreen>(screen), window });
    }

private:
    static void log(const char* what, UIScreen& screen)
    {
        const std::vector<Ref<UIScreen>> screens = UIScreen::screens();
        const GraphicsRect b = screen.bounds();
        std::printf("{\"screen\":\"%s\",\"width\":%d,\"height\":%d,\"screens\":%zu}\n", what, int(b.width),
            int(b.height), screens.size());
        std::fflush(stdout);
    }
    void connected(UIScreen& screen)
    {
        log("connect", screen);
        // The mode is chosen before place(), so the window is made from the bounds of that mode. A
        // mode notice sent during the call finds no entry for this screen yet and is only logged.
        if (m_widest) {
            // The widest mode, the first of equal widths.
            const std::vector<UIScreenMode> modes = screen.availableModes();
            size_t best = 0;
            for (size_t i = 1; i < modes.size(); ++i) {
                // The strict comparison keeps the earlier of two equal widths; height plays no
                // part.
                if (modes[i].size.width > modes[best].size.width)
                    best = i;
            }
            screen.setCurrentModeIndex(best);
        }
        place(screen);
    }
    void changed(UIScreen& screen)
    {
        log("mode", screen);
        for (auto& [on, window] : m_windows) {
            if (on.get() == &screen) {
                // The frame comes first because BuildExternal() lays out from the window's bounds.
                window->setFrame(screen.bounds());
                BuildExternal(window);
            }
        }
    }
    void disconnected(UIScreen& screen)
    {
        log("disconnect", screen);
        // Dropping the entry releases this object's references to the window and the screen.
        // Entries of other screens stay.
        std::erase_if(m_windows, [&](const auto& entry) { return entry.first.get() == &screen; });
    }
    bool m_widest;
    std::vector<std::pair<Ref<UIScreen>, Ref<UIWindow>>> m_windows;
};

// Reads a size such as 1280x720, each side from 1 to 16384. On failure the size is left untouched,
// so the caller keeps its default.
bool ParseSize(const char* text, GraphicsSize& size)
{
    int w = 0, h = 0;
    char tail = 0;
    // The extra character catches trailing text: "1280x720p" converts three items and "1280" only
    // one, and both are refused because exactly two are wanted.
    if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    size = { double(w), double(h) };
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const char* png = nullptr;
    const char* externalPNG = nullptr;
    const char* external = "off";
    GraphicsSize externalSize { 1280, 720 };
    bool widest = false;
    double offset = 0;
    // An option that lacks its value, or a size that does not parse, matches no branch and ends in
    // the usage message with status 2.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--png") && i + 1 < argc)
            png = argv[++i];
        else if (!std::strcmp(argv[i], "--offset") && i + 1 < argc)
            offset = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--external-display") && i + 1 < argc)
            external = argv[++i];
        else if (!std::strcmp(argv[i], "--external-png") && i + 1 < argc)
            externalPNG = argv[++i];
        else if (!std::strcmp(argv[i], "--external-size") && i + 1 < argc && ParseSize(argv[i + 1], externalSize))
            ++i;
        else if (!std::strcmp(argv[i], "--widest"))
            widest = true;
        else {
            std::fprintf(stderr,
                "usage: ui_demo [--png OUT [--offset Y]] [--external-display auto|WxH|off [--widest]]\n"
                "               [--external-png OUT [--external-size WxH]]\n");
            return 2;
        }
    }
    // This mode comes before the others, so it wins when --png is given too.
    if (externalPNG) {
        UITestHarness harness;
        RefPtr<UIScreen> screen = harness.connectScreen(externalSize);
        if (!screen)
            return 1;
        // The screen was connected before this object began to observe, so the window is placed by
        // hand. The flag is read only on a connect notice.
        ExternalWindows windows(false);
        windows.place(*screen);
        RefPtr<GraphicsContext> image = harness.renderScreen(*screen);
        return image && image->WritePNG(externalPNG) ? 0 : 1;
    }
    UIScreenProfile profile;
    profile.portraitSize = { 320, 480 };
    profile.scale = 1;
    if (png) {
        UITestHarness harness(profile);
        Demo demo = Build(harness.window());
        // Set after Build(), which gives the scroll view its content size.
        demo.scroll->setContentOffset({ 0, offset }, false);
        return harness.writePNG(png, 1) ? 0 : 1;
    }
#ifdef KELMO_HAVE_X11
    // The profile has to be in place before the main screen's bounds are read for the window's
    // frame.
    UIScreen::setProfile(profile);
    Ref<UIWindow> window = UIWindow::Create(UIScreen::mainScreen().bounds());
    window->makeKeyAndVisible();
    Demo demo = Build(window);
    // Works only after Build(), which sets takesKeys and puts the view into the window.
    demo.keys->becomeFirstResponder();
    // Gives the "?" query a known answer until something else is copied.
    UIPasteboard::generalPasteboard().setString("from kelmo");
    std::string error;
    std::unique_ptr<UIX11Window> x11 = UIX11Window::Open(window, nullptr, &error);
    if (!x11) {
        std::fprintf(stderr, "ui_demo: %s\n", error.c_str());
        return 1;
    }
    const std::optional<UIExternalDisplayOption> option = UIExternalDisplayOption::Parse(external);
    if (!option) {
        std::fprintf(stderr, "ui_demo: --external-display takes auto, off or WxH\n");
        return 2;
    }
    // Registered before the display is created, so that screens connecting during Create() are
    // noticed as well.
    ExternalWindows windows(widest);
    std::unique_ptr<UIX11ExternalDisplay> display;
    if (option->kind != UIExternalDisplayOption::Kind::kOff) {
        // A failure here is reported but not fatal: the demo goes on with its main window alone.
        display = UIX11ExternalDisplay::Create(*x11, *option, &error);
        if (!display)
            std::fprintf(stderr, "ui_demo: no external display: %s\n", error.c_str());
    }
    const int status = x11->run();
    // The display goes while the observers and the X11 window still exist, so disconnect notices
    // sent as it closes are still written.
    display.reset();
    return status;
#else
    std::fprintf(stderr, "ui_demo: built without a window back end (libx11-dev)\n");
    return 1;
#endif
}
