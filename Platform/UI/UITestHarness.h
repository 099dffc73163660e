#pragma once

// What app tests drive screens with: a screen profile, a window filling it
// on a run loop of its own over a virtual clock, synthetic touches, keys
// and compositions, the alerts and edit menu on show, and renders to PNG.
// Every gesture advances the clock as a person's would (a tap is 0.05 s
// down; taps of a double tap 0.15 s apart), so timers and tap counts see
// real-looking times. The device's idiom follows the profile's while the
// harness lives (the editors ask the device, the views the screen), and goes
// back to what it was when it ends.

#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/UIAlertView.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITextInput.h"
#include "Platform/UI/UIWindow.h"

#include <string>
#include <vector>

namespace kelmo {

class UITestHarness final {
public:
    explicit UITestHarness(const UIScreenProfile& profile = UIScreenProfile::Phone());
    ~UITestHarness();
    UITestHarness(const UITestHarness&) = delete;
    UITestHarness& operator=(const UITestHarness&) = delete;

    UIWindow& window() { return *m_window; }
    RunLoop& runLoop() { return m_loop; }
    double now() const { return m_loop.Now(); }
    // Moves the virtual clock on, running timers, performs and display
    // passes at their times.
    void advance(double seconds);

    // A point of a view in window coordinates.
    GraphicsPoint pointInView(const UIView& view, GraphicsPoint local) const;

    // Touches in window coordinates.
    void touchDown(int finger, GraphicsPoint at);
    void touchMove(int finger, GraphicsPoint to);
    void touchUp(int finger, GraphicsPoint at);
    void touchCancel(int finger);
    void tap(GraphicsPoint at, int taps = 1);
    void doubleTap(GraphicsPoint at) { tap(at, 2); }
    void tripleTap(GraphicsPoint at) { tap(at, 3); }
    // Moves one finger in steps over the duration.
    void drag(GraphicsPoint from, GraphicsPoint to, double duration = 0.3, int steps = 10);
    void longPress(GraphicsPoint at, double duration = 0.8);
    // One wheel step of (dx, dy) points at a window point.
    bool wheel(GraphicsPoint at, double dx, double dy);
    // A secondary-button press at a window point (UIWindow::sendSecondaryClick).
    bool secondaryClick(GraphicsPoint at);
    // Two fingers on a horizontal line through centre, from startDistance
    // apart to endDistance apart.
    void pinch(GraphicsPoint centre, double startDistance, double endDistance, double duration = 0.3, int steps = 10);
    // Two fingers radius from centre, turned by radians.
    void rotate(GraphicsPoint centre, double radius, double radians, double duration = 0.3, int steps = 10);

    // Keys: each code point of the text typed as one key.
    void typeText(const std::string& utf8);
    // A key command (see UIKeyCommand.h): a named key, or a key by name
    // ("s", "F5"), with the modifier bits.
    void pressKey(UIKey key, unsigned modifiers = 0);
    void pressKey(const std::string& name, unsigned modifiers = 0);
    // Holds the key down for seconds on the virtual clock: one press, then
    // repeats after the repeat delay at the repeat rate (UILimits).
    void holdKey(UIKey key, double seconds, unsigned modifiers = 0);
    void holdKey(const std::string& name, double seconds, unsigned modifiers = 0);
    // An input method: each pre-edit string in turn, then the commit.
    void compose(const std::vector<std::string>& preedits, const std::string& commit);
    void shake();

    UIView* find(long tag);

    const std::vector<Ref<UIAlertView>>& alerts() const;
    // Taps a button of the newest alert on show.
    bool tapAlertButton(long index);
    bool tapAlertButton(const std::string& title);
    bool tapMenuItem(const std::string& title);
    // Types into a text field of the newest alert (or alert controller, for
    // the second form) through the field's own editing path; false when
    // there is no such field.
    bool typeIntoAlertField(size_t index, const std::string& utf8);
    bool typeIntoAlertControllerField(size_t index, const std::string& utf8);
    bool tapAlertAction(const std::string& title);

    // URLs the screens opened (UIApplication::openURL records them here;
    // nothing is started), and whether the platform can open URLs.
    const std::vector<std::string>& openedURLs() const { return m_urls.opened; }
    void setCanOpenURLs(bool can) { m_urls.canOpen = can; }

    // The print service's test destination "Test Spool": each job's PDF
    // and a JSON line of its options (jobs.jsonl) land in folder.
    void installPrintSpool(const std::string& folder);

    RefPtr<GraphicsContext> render(double scale = 0);
    bool writePNG(const std::string& path, double scale = 0);

    // External screens: connected as a cable would (the notice on the next
    // pass), disconnected, switched to their index-th mode; and the image a
    // screen shows (UIWindow::renderScreen), null for one that is gone.
    // Every screen connected here is gone again when the harness ends.
    RefPtr<UIScreen> connectScreen(GraphicsSize size, const std::vector<UIScreenMode>& modes = {});
    bool disconnectScreen(UIScreen& screen);
    bool setScreenMode(UIScreen& screen, size_t index);
    RefPtr<GraphicsContext> renderScreen(UIScreen& screen);

private:
    void hold(UIKeyCommand command, double seconds);
    DeviceInfo::InterfaceIdiom m_idiomBefore;
    RunLoop m_loop;
    Ref<UIWindow> m_window;
    UIApplication::URLRecorder m_urls;
};

} // namespace kelmo
