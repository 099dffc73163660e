/*
 * Holds the interface's process-wide state in one State object and runs the deferred layout and
 * drawing pass over it. Marking a view or layer adds it to a pending list and queues at most one
 * pass on the run loop; the pass runs animations, lays out views, draws layers and then tells the
 * display observer. The same state carries the first responder, the presented alerts and the
 * application's lifecycle, whose changes go to the delegate first and the lifecycle observer
 * second. Opening URLs stands apart from the passes: the text is checked, then given to a recorder
 * or to a separate process.
 */
#include "Platform/UI/UIApplication.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIKeyboard.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UIView.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmo {

namespace {

struct State {
    RunLoop* loop = nullptr;
    // Both pending lists own what they hold, so a marked layer or view lives at least until a
    // pass, discardPending() or reset() lets it go.
    std::vector<Ref<CALayer>> display;
    std::vector<Ref<UIView>> layout;
    // True from the moment a pass is queued until one starts; it keeps many marks in one turn from
    // queuing many passes.
    bool passScheduled = false;
    // Inside a pass, before its observer: a change made there is told by it.
    bool inPass = false;
    // Something was marked for layout, display or repaint since the last
    // pass told its observer: a pass with nothing to do tells nobody, so a
    // window's frame for moving layers alone stays a partial one.
    bool changed = true;
    std::function<void()> observer;
    UIResponder* firstResponder = nullptr;
    std::vector<Ref<UIAlertView>> alerts;
    // Raised whenever the queued passes become void, by setRunLoop and reset.
    uint64_t generation = 0;
    UIApplication::URLRecorder* urlRecorder = nullptr;
    std::string urlOpener = "xdg-open";
    UIApplicationDelegate* delegate = nullptr;
    UIApplicationState appState = UIApplicationState::kInactive;
    bool terminated = false;
    std::function<void(const char*)> lifecycleObserver;
};

State& Shared()
{
    static State state;
    return state;
}

void SchedulePass()
{
    State& state = Shared();
    if (state.passScheduled)
        return;
    state.passScheduled = true;
    const uint64_t generation = state.generation;
    // A queued callback cannot be taken back, so it carries the generation it was made in. If it
    // was queued at 3 and setRunLoop has since made it 4, it does nothing when the old loop gets
    // to it.
    UIApplication::runLoop().Perform([generation] {
        if (Shared().generation == generation)
            UIApplication::runDisplayPass();
    });
}

} // namespace

RunLoop& UIApplication::runLoop()
{
    State& state = Shared();
    return state.loop ? *state.loop : RunLoop::Main();
}

void UIApplication::setRunLoop(RunLoop* loop)
{
    State& state = Shared();
    state.loop = loop;
    // A pass queued on the former loop no longer counts, so the next mark must be able to queue
    // one on the new loop. Views and layers already pending stay listed.
    state.passScheduled = false;
    ++state.generation;
}

void UIApplication::scheduleDisplay(CALayer& layer)
{
    std::vector<Ref<CALayer>>& display = Shared().display;
    // Only the last entry is compared, which cheaply absorbs repeated marks of one layer: A, A is
    // stored once, while A, B, A is stored as three entries.
    if (display.empty() || display.back().get() != &layer)
        display.push_back(Ref<CALayer>(layer));
    Shared().changed = true;
    SchedulePass();
}

void UIApplication::scheduleRepaint()
{
    Shared().changed = true;
    // Inside a pass the flag is enough, because that same pass reads it at its end before telling
    // the observer.
    if (!Shared().inPass)
        SchedulePass();
}

void UIApplication::scheduleLayout(UIView& view)
{
    Shared().layout.push_back(Ref<UIView>(view));
    Shared().changed = true;
    SchedulePass();
}

void UIApplication::runDisplayPass()
{
    State& state = Shared();
    // Cleared before any work, so that a layer marked while this pass draws can queue the next
    // one.
    state.passScheduled = false;
    state.inPass = true;
    // Animations that ended are removed and reported before anything draws.
    CALayer::RunAnimationPass();
    // Layout may mark more views; they are laid out in the same pass, up
    // to a bound so a view that marks itself again cannot loop.
    size_t budget = 1 << 20;
    // Each round takes the whole list away first, because layoutIfNeeded may append to
    // state.layout and would otherwise invalidate the iteration. The budget of 1,048,576 views is
    // shared by all rounds of the pass.
    while (!state.layout.empty() && budget > 0) {
        std::vector<Ref<UIView>> views = std::move(state.layout);
        state.layout.clear();
        for (Ref<UIView>& view : views) {
            if (budget == 0)
                break;
            --budget;
            view->layoutIfNeeded();
        }
    }
    // Taken after layout, so layers marked by layout are drawn in this pass; those marked during
    // drawing land in the emptied list and wait for the next one.
    std::vector<Ref<CALayer>> layers = std::move(state.display);
    state.display.clear();
    const double scale = UIScreen::mainScreen().scale();
    for (Ref<CALayer>& layer : layers) {
        // Only what a window shows draws now; the rest draws when rendered.
        // The walk up is cut where rendering stops, so a deep tree costs
        // the cap per layer, not its depth.
        const CALayer* root = layer.get();
        int depth = 0;
        // The walk takes at most kMaxTreeDepth + 1 steps. A layer with more ancestors than that
        // ends on a root that still has a superlayer, and the test below then skips it.
        while (root->superlayer() && depth <= UILimits::kMaxTreeDepth) {
            root = root->superlayer();
            ++depth;
        }
        UIView* view = const_cast<CALayer*>(root)->asView();
        if (!root->superlayer() && view && view->asWindow())
            layer->displayIfNeeded(scale);
    }
    // Lowered before the observer runs, so a scheduleRepaint() made by the observer queues a new
    // pass instead of counting on this one.
    state.inPass = false;
    if (state.observer && state.changed) {
        // Cleared before the call so that marks made by the observer survive for the next pass.
        // The observer is run from a copy, since it may replace itself through setDisplayObserver.
        state.changed = false;
        std::function<void()> observer = state.observer;
        observer();
    }
}

void UIApplication::discardPending()
{
    State& state = Shared();
    // Taken out first: a view let go here may mark another.
    std::vector<Ref<UIView>> layout = std::move(state.layout);
    // The locals release their objects on return, when the shared lists are already valid and
    // empty, so a mark made by a destructor never touches a list being destroyed.
    std::vector<Ref<CALayer>> display = std::move(state.display);
    state.layout.clear();
    state.display.clear();
}

UIApplication::OffscreenDrawingScope::OffscreenDrawingScope()
{
    State& state = Shared();
    // Only the lists are set aside; a pass queued earlier stays queued and finds them again if the
    // scope has ended by then. Nested scopes work like a stack, each restoring what it found.
    m_layout = std::move(state.layout);
    m_display = std::move(state.display);
    state.layout.clear();
    state.display.clear();
}

UIApplication::OffscreenDrawingScope::~OffscreenDrawingScope()
{
    State& state = Shared();
    // Taken out first: a view let go here may mark another.
    std::vector<Ref<UIView>> layout = std::move(state.layout);
    std::vector<Ref<CALayer>> display = std::move(state.display);
    // The earlier lists go back before the scope's own marks are released, so a mark made during
    // that release is added to the restored lists rather than overwritten by them.
    state.layout = std::move(m_layout);
    state.display = std::move(m_display);
    layout.clear();
    display.clear();
}

void UIApplication::setDisplayObserver(std::function<void()> observer)
{
    Shared().observer = std::move(observer);
    // A new observer is told at the next pass even if nothing was marked in between.
    Shared().changed = true;
}

UIResponder* UIApplication::firstResponder()
{
    return Shared().firstResponder;
}

void UIApplication::setFirstResponder(UIResponder* responder)
{
    if (Shared().firstResponder == responder)
        return;
    // Stored before the keyboard is told, so firstResponder() already gives the new one during
    // that call. Null means nobody has it.
    Shared().firstResponder = responder;
    UIKeyboard::firstResponderDidChange(responder);
}

const std::vector<Ref<UIAlertView>>& UIApplication::presentedAlerts()
{
    return Shared().alerts;
}

void UIApplication::presentAlert(UIAlertView& alert)
{
    std::vector<Ref<UIAlertView>>& alerts = Shared().alerts;
    // An alert is listed once however often it is shown, and showing it again does not move it to
    // the end.
    if (std::none_of(alerts.begin(), alerts.end(), [&](const Ref<UIAlertView>& a) { return a.get() == &alert; }))
        alerts.push_back(Ref<UIAlertView>(alert));
}

void UIApplication::dismissAlert(UIAlertView& alert)
{
    std::vector<Ref<UIAlertView>>& alerts = Shared().alerts;
    auto it = std::find_if(alerts.begin(), alerts.end(), [&](const Ref<UIAlertView>& a) { return a.get() == &alert; });
    // The erased entry may be the last reference, so a caller that goes on using the alert must
    // hold its own, as UIAlertView::tapButtonAtIndex does.
    if (it != alerts.end())
        alerts.erase(it);
}

bool UIApplication::isOpenableURLText(const std::string& url)
{
    if (url.empty() || url.size() > kMaxURLLength)
        return false;
    // Bytes from 0x7F up are refused as well, so non-ASCII text has to arrive percent-encoded.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // The first character must be a letter, which rules out a leading "-" that would read as an
    // option and a leading "/" that would read as a path.
    if (!letter(url[0]))
        return false;
    // Checks the scheme up to the first colon: in "mailto:a" the colon is at 6, so characters 1 to
    // 5 are tested here. What follows the colon is not examined further.
    for (size_t i = 1; i < colon; ++i) {
        const char c = url[i];
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

namespace {

// The opener on PATH (or named with a slash) as an executable file.
bool OpenerExists(const std::string& program)
{
    auto executable = [](const std::string& path) {
        struct stat info { };
        // The regular file test matters because a directory can pass X_OK too, where it means
        // permission to search.
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.find('/') != std::string::npos)
        return executable(program);
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (true) {
        // For "/a::/b" the rounds give "/a", an empty entry that is skipped, and "/b". In the last
        // round colon is npos, so substr takes all that is left and the loop ends.
        const size_t colon = rest.find(':');
        std::string directory(rest.substr(0, colon));
        if (!directory.empty() && executable(directory + "/" + program))
            return true;
        if (colon == std::string_view::npos)
            return false;
        rest.remove_prefix(colon + 1);
    }
}

} // namespace

bool UIApplication::canOpenURL(const std::string& url)
{
    // The form is checked before the recorder is asked, so a harness sees the same refusals of
    // malformed URLs as a real run.
    if (!isOpenableURLText(url))
        return false;
    State& state = Shared();
    if (state.urlRecorder)
        return state.urlRecorder->canOpen;
    return OpenerExists(state.urlOpener);
}

bool UIApplication::openURL(const std::string& url)
{
    if (!canOpenURL(url))
        return false;
    State& state = Shared();
    if (state.urlRecorder) {
        state.urlRecorder->opened.push_back(url);
        return true;
    }
    // Everything the child needs is made before the fork: after it, only
    // calls safe in a forked child. The grandchild runs the opener; the
    // child ends at once, so no zombie is left and nothing is waited for.
    std::string program = state.urlOpener;
    std::string argument = url;
    // The pointers refer to the two local strings, which each forked process has in its own copy
    // of memory, so nothing is allocated after the fork.
    char* argv[] = { program.data(), argument.data(), nullptr };
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // The child starts a session of its own, detaching the opener from the program's terminal
    // session. Both processes leave through _exit, which skips exit handlers and does not flush
    // output buffers copied from the parent.
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait; without the retry the child would stay unreaped and status
    // would still be 0, which reads as success.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // True says that the grandchild was forked, not that the URL was opened: the 127 of a failed
    // exec is seen by nobody here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void UIApplication::setURLRecorder(URLRecorder* recorder)
{
    Shared().urlRecorder = recorder;
}

void UIApplication::setURLOpenerProgram(std::string program)
{
    Shared().urlOpener = program.empty() ? std::string("xdg-open") : std::move(program);
}

void UIApplication::setDelegate(UIApplicationDelegate* delegate)
{
    Shared().delegate = delegate;
}

UIApplicationDelegate* UIApplication::delegate()
{
    return Shared().delegate;
}

namespace {

// Calls the given delegate method, then reports its name. The observer is told even when no
// delegate is set, so a record of the lifecycle does not depend on one.
void Tell(void (UIApplicationDelegate::*callback)(), const char* name)
{
    State& state = Shared();
    if (state.delegate)
        (state.delegate->*callback)();
    if (state.lifecycleObserver)
        state.lifecycleObserver(name);
}

} // namespace

void UIApplication::setLifecycleObserver(std::function<void(const char*)> observer)
{
    Shared().lifecycleObserver = std::move(observer);
}

UIApplicationState UIApplication::applicationState()
{
    return Shared().appState;
}

void UIApplication::becomeActive()
{
    State& state = Shared();
    if (state.terminated || state.appState == UIApplicationState::kActive)
        return;
    if (state.appState == UIApplicationState::kBackground) {
        // Coming back passes through kInactive, and the state is set before each announcement so
        // that applicationState() agrees with it. From the background the order is delegate,
        // notification, then activation; at launch, already kInactive, only the activation is
        // told.
        state.appState = UIApplicationState::kInactive;
        Tell(&UIApplicationDelegate::applicationWillEnterForeground, "applicationWillEnterForeground");
        NotificationCenter::Default().Post(UIApplicationWillEnterForegroundNotification(), nullptr, nullptr);
    }
    state.appState = UIApplicationState::kActive;
    Tell(&UIApplicationDelegate::applicationDidBecomeActive, "applicationDidBecomeActive");
}

void UIApplication::enterBackground()
{
    State& state = Shared();
    // Going to the background is also possible from kInactive, without ever having been active.
    if (state.terminated || state.appState == UIApplicationState::kBackground)
        return;
    state.appState = UIApplicationState::kBackground;
    Tell(&UIApplicationDelegate::applicationDidEnterBackground, "applicationDidEnterBackground");
}

void UIApplication::terminate()
{
    State& state = Shared();
    if (state.terminated)
        return;
    // Set before the delegate is told, so a terminate() from inside the callback returns at once.
    // Until reset(), becomeActive() and enterBackground() then do nothing, and the application
    // state stays as it was.
    state.terminated = true;
    Tell(&UIApplicationDelegate::applicationWillTerminate, "applicationWillTerminate");
}

void UIApplication::reset()
{
    State& state = Shared();
    state.delegate = nullptr;
    state.appState = UIApplicationState::kInactive;
    state.terminated = false;
    state.lifecycleObserver = nullptr;
    state.display.clear();
    state.layout.clear();
    state.passScheduled = false;
    state.changed = true;
    state.observer = nullptr;
    state.firstResponder = nullptr;
    state.alerts.clear();
    UIKeyboard::reset();
    // Passes still queued on the loop become void. The run loop, the URL recorder and the opener
    // program are not touched by a reset.
    ++state.generation;
}

const String& UIApplicationWillEnterForegroundNotification()
{
    return *KSTR("UIApplicationWillEnterForegroundNotification");
}

} // namespace kelmo
