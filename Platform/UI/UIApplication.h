#pragma once

// The application's shared state: the run loop the interface runs on, the
// display pass that lays out and draws what was marked since the last one,
// the first responder, and the alerts and sheets on show.
//
// Layout and display are deferred: setNeedsLayout and setNeedsDisplay
// schedule one pass on the run loop; the pass lays out the marked views,
// then draws the marked layers, each once, however often it was marked.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/String.h"

#include <functional>
#include <string>
#include <vector>

namespace kelmo {

class CALayer;
class UIView;
class UIResponder;
class UIAlertView;

// Where the program stands: active (shown, taking events), inactive
// (launching, or between the background and the next activation) or in
// the background (its window hidden or minimised).
enum class UIApplicationState { kActive, kInactive, kBackground };

// What the program hears as its state changes; each callback once per
// change, in the order the state passes through.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    virtual void applicationDidBecomeActive() { }
    virtual void applicationDidEnterBackground() { }
    virtual void applicationWillEnterForeground() { }
    virtual void applicationWillTerminate() { }
};

class UIApplication final {
public:
    // The loop the layer schedules on: RunLoop::Main() unless a harness or
    // a window back end installed its own (null puts Main back).
    static RunLoop& runLoop();
    static void setRunLoop(RunLoop* loop);
    static double now() { return runLoop().Now(); }

    static void scheduleDisplay(CALayer& layer);
    // What a window shows changed with no layer to draw again (a layer
    // added, removed, hidden, moved or faded): the window's observer hears
    // of it at the next pass.
    static void scheduleRepaint();
    static void scheduleLayout(UIView& view);
    // Lays out and draws what is pending, now.
    static void runDisplayPass();
    // Lets go of what is pending without laying it out or drawing it: for a
    // program without a run loop, done with the views it drew, whose marks
    // would otherwise hold them (and their pictures) to the end.
    static void discardPending();
    // While it lives, views drawn off screen (a printout's slide views, one
    // after another within one turn of the loop) leave nothing pending:
    // what is marked meanwhile is let go at its end, and what was pending
    // before it is kept for the next pass.
    class OffscreenDrawingScope final {
    public:
        OffscreenDrawingScope();
        ~OffscreenDrawingScope();
        OffscreenDrawingScope(const OffscreenDrawingScope&) = delete;
        OffscreenDrawingScope& operator=(const OffscreenDrawingScope&) = delete;

    private:
        std::vector<Ref<UIView>> m_layout;
        std::vector<Ref<CALayer>> m_display;
    };
    // Called after every display pass (a window back end repaints then).
    static void setDisplayObserver(std::function<void()> observer);

    // The first responder, borrowed; cleared when it resigns, leaves its
    // window or goes away.
    static UIResponder* firstResponder();
    static void setFirstResponder(UIResponder* responder);

    // Alerts and action sheets on show, oldest first.
    static const std::vector<Ref<UIAlertView>>& presentedAlerts();
    static void presentAlert(UIAlertView& alert);
    static void dismissAlert(UIAlertView& alert);

    // Opening a URL in the program the desktop has for it. A URL is opened
    // only when it is one line of visible ASCII (no space, no control
    // character), at most kMaxURLLength bytes, starting with a scheme
    // (a letter, then letters, digits, "+", "-", "."; then ":"): so it can
    // never be read as an option or a local file name. It goes to xdg-open
    // as its one argument, started directly (no shell) and not waited for.
    // With a recorder installed (a harness does), nothing is started: the
    // recorder answers both questions and keeps what was opened.
    static constexpr size_t kMaxURLLength = 8192;
    static bool isOpenableURLText(const std::string& url);
    static bool canOpenURL(const std::string& url);
    static bool openURL(const std::string& url);
    struct URLRecorder {
        // Answered by canOpenURL (for a URL of the right form).
        bool canOpen = true;
        std::vector<std::string> opened;
    };
    // Borrowed; null starts xdg-open again.
    static void setURLRecorder(URLRecorder* recorder);
    // The program started for a URL ("xdg-open" unless set, for checks).
    static void setURLOpenerProgram(std::string program);

    // ---- The program's state ----
    // Borrowed; null: nobody hears.
    static void setDelegate(UIApplicationDelegate* delegate);
    static UIApplicationDelegate* delegate();
    static UIApplicationState applicationState();
    // The window was shown: from the background the delegate hears the
    // foreground first; then, unless already active, the activation.
    static void becomeActive();
    // The window was hidden or minimised: the background, once.
    static void enterBackground();
    // The program ends: the delegate hears it once, however often asked.
    static void terminate();
    // Told the name of each callback the delegate heard, after it
    // ("applicationDidBecomeActive", ...): a program's record for checks.
    static void setLifecycleObserver(std::function<void(const char*)> observer);

    // Forgets everything pending (between tests).
    static void reset();
};

// Posted on the default notification centre when the app returns from
// the background (after the delegate is told).
const String& UIApplicationWillEnterForegroundNotification();

} // namespace kelmo
