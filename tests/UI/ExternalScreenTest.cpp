// External screens: the screen list, modes, the connect, disconnect and
// mode-change notices, and windows placed on a screen and rendered there.

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

// Connects external screens through the harness, puts windows on them and checks the pixels
// rendered, the screen list and the notices posted. A change to a screen takes effect at once, but
// its notice waits until harness.advance(0) runs a pass, so the tests advance before they count
// notices. NoticeLog gathers the notices, WindowOn fills a screen with one colour, and AllPixels
// tells whether that colour, or the black of a screen without windows, came out. The screen list
// and the default NotificationCenter are reached through static calls, so an observer must be
// removed before the objects it uses go away.
constexpr GraphicsPixel kBlack { 0, 0, 0, 255 };
constexpr GraphicsPixel kRed { 255, 0, 0, 255 };
constexpr GraphicsPixel kWhite { 255, 255, 255, 255 };

// The screen pointer serves only to compare identity, so an entry may outlive its screen. The
// bounds are copied while the notice runs and keep the size the screen had then.
struct Notice {
    std::string name;
    UIScreen* screen;
    GraphicsRect bounds;
};

// Records the three notices in the order they come; an extra action runs
// inside each.
class NoticeLog {
public:
    // One lambda serves all three names, so a single list keeps their order relative to each
    // other. It captures this, so the log must stay at one address while it is registered.
    NoticeLog()
    {
        for (const String* name : { &UIScreenDidConnectNotification(), &UIScreenDidDisconnectNotification(),
                 &UIScreenModeDidChangeNotification() }) {
            // The null sender lets notices from any screen through, including screens connected
            // after the log was made.
            NotificationCenter::Default().AddObserver(this, name, nullptr, [this](const Notification& n) {
                // A sender that is not a UIScreen gives null here; the entry is still recorded,
                // with empty bounds, so a test fails on a comparison and not on a bad pointer.
                auto* screen = dynamic_cast<UIScreen*>(n.Sender());
                notices.push_back({ n.Name().UTF8(), screen, screen ? screen->bounds() : GraphicsRect {} });
                // Runs after the entry is stored, so an action that removes this observer still
                // leaves its own notice counted.
                if (during)
                    during(n);
            });
        }
    }
    // Without this the center would keep a callback whose this is dangling, and the next screen
    // notice, perhaps in a later test, would call it.
    ~NoticeLog() { NotificationCenter::Default().RemoveObserver(this); }
    std::vector<Notice> notices;
    std::function<void(const Notification&)> during;
};

// Colour components run from 0 to 1 while a GraphicsPixel holds 0 to 255: { 1, 0, 0, 1 } given
// here is read back as kRed.
Ref<UIView> Filled(GraphicsRect frame, GraphicsColor colour)
{
    Ref<UIView> view = UIView::Create(frame);
    view->setBackgroundColor(colour);
    return view;
}

// The screen is set before the window is shown, so the window first appears where it belongs.
// Window and subview take the screen's bounds as they are now; a test that changes the mode sets
// the window's frame again itself.
Ref<UIWindow> WindowOn(UIScreen& screen, GraphicsColor colour)
{
    Ref<UIWindow> window = UIWindow::Create(screen.bounds());
    window->setScreen(screen);
    window->addSubview(Filled(screen.bounds(), colour));
    window->makeKeyAndVisible();
    return window;
}

// Compares exactly, with no tolerance. An image without pixels passes too, so this says nothing
// about the size.
bool AllPixels(const GraphicsContext& image, GraphicsPixel pixel)
{
    for (const GraphicsPixel& p : image.GetPixels()) {
        if (!(p == pixel))
            return false;
    }
    return true;
}

// The fourth mode is the size passed to connectScreen, 1280 x 720, which repeats the second entry
// and is folded into it. The 1920 x 1080 mode must stay at index 2, since the first test picks it
// by number.
const std::vector<UIScreenMode> kFourModes { { { 1024, 768 }, 1 }, { { 1280, 720 }, 1 }, { { 1920, 1080 }, 1 } };

} // namespace

// One screen goes through its whole life here and the log grows by one entry per step, so each
// index into it depends on the steps before.
TEST(UIScreenExternal, ConnectPlaceRenderChangeModeDisconnect)
{
    UITestHarness harness;
    harness.window().addSubview(Filled({ 0, 0, 375, 667 }, { 1, 1, 1, 1 }));
    // Baseline taken before an external screen exists; it is compared again while the red window
    // is shown and once more after the disconnect.
    RefPtr<GraphicsContext> mainBefore = harness.renderScreen(UIScreen::mainScreen());
    ASSERT_TRUE(mainBefore);
    NoticeLog log;

    // The size given here becomes the current mode, although it is only second in the list of
    // modes.
    RefPtr<UIScreen> screen = harness.connectScreen({ 1280, 720 }, kFourModes);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(log.notices.empty()) << "the notice comes on the next pass";
    harness.advance(0);
    ASSERT_EQ(log.notices.size(), 1u);
    EXPECT_EQ(log.notices[0].name, "UIScreenDidConnectNotification");
    EXPECT_EQ(log.notices[0].screen, screen.get());
    const std::vector<Ref<UIScreen>> screens = UIScreen::screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].get(), &UIScreen::mainScreen());
    EXPECT_EQ(screens[1].get(), screen.get());
    EXPECT_EQ(screen->bounds(), (GraphicsRect { 0, 0, 1280, 720 }));
    EXPECT_EQ(screen->scale(), 1);
    EXPECT_EQ(screen->availableModes().size(), 3u) << "1280 x 720 given twice is one mode";
    EXPECT_EQ(screen->currentMode(), (UIScreenMode { { 1280, 720 }, 1 }));
    EXPECT_EQ(screen->preferredMode(), screen->currentMode());

    // A window on it, red, draws there and not on the main screen.
    Ref<UIWindow> external = WindowOn(*screen, { 1, 0, 0, 1 });
    // WindowOn called makeKeyAndVisible on the external window, so this shows that the call makes
    // it visible without taking key status from the main window.
    EXPECT_TRUE(harness.window().isKeyWindow()) << "a window on an external screen never becomes key";
    EXPECT_FALSE(external->isKeyWindow());
    RefPtr<GraphicsContext> shown = harness.renderScreen(*screen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetWidth(), 1280);
    EXPECT_EQ(shown->GetHeight(), 720);
    EXPECT_TRUE(AllPixels(*shown, kRed));
    RefPtr<GraphicsContext> mainAfter = harness.renderScreen(UIScreen::mainScreen());
    EXPECT_TRUE(mainAfter->GetPixels() == mainBefore->GetPixels());
    EXPECT_EQ(mainAfter->GetPixel(10, 10), kWhite);

    // The greatest mode: one notice, the bounds follow at once.
    ASSERT_TRUE(harness.setScreenMode(*screen, 2));
    EXPECT_EQ(screen->bounds(), (GraphicsRect { 0, 0, 1920, 1080 }));
    harness.advance(0);
    ASSERT_EQ(log.notices.size(), 2u);
    EXPECT_EQ(log.notices[1].name, "UIScreenModeDidChangeNotification");
    EXPECT_EQ(log.notices[1].screen, screen.get());
    EXPECT_EQ(log.notices[1].bounds, (GraphicsRect { 0, 0, 1920, 1080 }));
    // Enlarges the window only: its red subview is still 1280 x 720, which covers (100, 100) but
    // ends short of (1919, 1079).
    external->setFrame(screen->bounds());
    shown = harness.renderScreen(*screen);
    EXPECT_EQ(shown->GetWidth(), 1920);
    EXPECT_EQ(shown->GetPixel(100, 100), kRed);
    EXPECT_EQ(shown->GetPixel(1919, 1079), kBlack) << "the red view kept its size; black where none draws";

    // Disconnect: out of the list before its notice, the window hidden.
    ASSERT_TRUE(harness.disconnectScreen(*screen));
    EXPECT_EQ(UIScreen::screens().size(), 1u);
    EXPECT_TRUE(external->isHidden());
    harness.advance(0);
    ASSERT_EQ(log.notices.size(), 3u);
    EXPECT_EQ(log.notices[2].name, "UIScreenDidDisconnectNotification");
    EXPECT_EQ(log.notices[2].screen, screen.get());
    EXPECT_EQ(log.notices[2].bounds, (GraphicsRect { 0, 0, 1920, 1080 })) << "the bounds it had";
    // The test's RefPtr keeps the object alive after it leaves the list, so the calls below are
    // valid calls that have to be refused.
    EXPECT_FALSE(harness.renderScreen(*screen)) << "a screen that is gone shows nothing";
    external->setHidden(false);
    EXPECT_TRUE(external->isHidden()) << "a window on a gone screen stays hidden";
    EXPECT_FALSE(harness.disconnectScreen(*screen));
    EXPECT_FALSE(harness.setScreenMode(*screen, 0)) << "a gone screen takes no mode";
    EXPECT_TRUE(harness.renderScreen(UIScreen::mainScreen())->GetPixels() == mainBefore->GetPixels());

    // Moved back to the main screen it may be shown again.
    external->setScreen(UIScreen::mainScreen());
    external->setHidden(false);
    EXPECT_FALSE(external->isHidden());
}

// With one external screen, index 1 and the last entry are the same; it takes a second one to show
// that the list follows the order of connection.
TEST(UIScreenExternal, IndexOneAndTheLastDifferWithThreeScreens)
{
    UITestHarness harness;
    RefPtr<UIScreen> first = harness.connectScreen({ 1024, 768 });
    RefPtr<UIScreen> second = harness.connectScreen({ 1280, 720 });
    const std::vector<Ref<UIScreen>> screens = UIScreen::screens();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[1].get(), first.get());
    EXPECT_EQ(screens.back().get(), second.get());
    EXPECT_NE(screens[1].get(), screens.back().get());
    // Each shows only its own windows.
    Ref<UIWindow> onFirst = WindowOn(*first, { 1, 0, 0, 1 });
    RefPtr<GraphicsContext> image = harness.renderScreen(*second);
    ASSERT_TRUE(image);
    EXPECT_TRUE(AllPixels(*image, kBlack)) << "an external display with no window shows black";
    EXPECT_TRUE(AllPixels(*harness.renderScreen(*first), kRed));
    // Disconnecting the middle one keeps the order of the rest.
    harness.disconnectScreen(*first);
    // The list went from main, first, second to main, second, so the second screen moves from
    // index 2 to index 1.
    EXPECT_EQ(UIScreen::screens()[1].get(), second.get());
}

// The pixel (60, 30) lies inside the front window's frame, x 50 to 90 and y 20 to 50, and (10, 10)
// lies outside it. The red window covers the whole screen, so at (60, 30) the colour tells which
// window was shown last.
TEST(UIScreenExternal, WindowsOnAScreenInTheOrderShown)
{
    UITestHarness harness;
    RefPtr<UIScreen> screen = harness.connectScreen({ 200, 100 });
    Ref<UIWindow> back = WindowOn(*screen, { 1, 0, 0, 1 });
    Ref<UIWindow> front = UIWindow::Create({ 50, 20, 40, 30 });
    front->setScreen(*screen);
    // This window has no subview: its colour comes from its own background, which must be drawn at
    // the window's frame and not at the screen's origin.
    front->setBackgroundColor(GraphicsColor { 0, 0, 1, 1 });
    front->makeKeyAndVisible();
    RefPtr<GraphicsContext> image = harness.renderScreen(*screen);
    EXPECT_EQ(image->GetPixel(60, 30), (GraphicsPixel { 0, 0, 255, 255 })) << "at the window's frame, on top";
    EXPECT_EQ(image->GetPixel(10, 10), kRed);
    // Shown again, the red one comes on top.
    back->setHidden(true);
    back->setHidden(false);
    EXPECT_EQ(harness.renderScreen(*screen)->GetPixel(60, 30), kRed);
    back->setHidden(true);
    front->setHidden(true);
    // Both windows are still held by their Refs, so black shows that hiding alone takes them off
    // the screen.
    EXPECT_TRUE(AllPixels(*harness.renderScreen(*screen), kBlack));
}

TEST(UIScreenExternal, AWindowOnAnExternalScreenTakesNoInput)
{
    UITestHarness harness;
    RefPtr<UIScreen> screen = harness.connectScreen({ 640, 480 });
    Ref<UIWindow> external = WindowOn(*screen, { 1, 0, 0, 1 });
    int touches = 0;
    // Covers the whole 640 x 480 screen and is added above the red view, so a touch at (10, 10)
    // would reach it if the window took input. It counts into the test's own int.
    class Counter : public UIView {
    public:
        explicit Counter(int& n) : UIView({ 0, 0, 640, 480 }), m_n(n) { }
        void touchesBegan(const UITouchSet&, UIEvent*) override { ++m_n; }

    private:
        int& m_n;
    };
    Ref<Counter> counter = adoptRef(new Counter(touches));
    external->addSubview(counter);
    // Sent straight to the window and not through the harness, so it is the window itself that
    // must drop the touch.
    external->sendTouches({ { 1, { 10, 10 }, UITouchPhase::kBegan } });
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(external->activeTouchCount(), 0u);
    // A key window moved there stops being key and lets its touches go.
    harness.touchDown(1, { 20, 20 });
    // The touch is still down at this point; without it the zero count after the move would prove
    // nothing.
    EXPECT_EQ(harness.window().activeTouchCount(), 1u);
    harness.window().setScreen(*screen);
    EXPECT_FALSE(harness.window().isKeyWindow());
    EXPECT_EQ(harness.window().activeTouchCount(), 0u);
    harness.window().setScreen(UIScreen::mainScreen());
    // Key status is asked for again after the return, so the test does not rely on the move to
    // restore it.
    harness.window().makeKeyAndVisible();
    EXPECT_TRUE(harness.window().isKeyWindow());
}

TEST(UIScreenExternal, AWindowOnAnExternalScreenTakesNoKeys)
{
    UITestHarness harness;
    // Marks each backward delete with "<" instead of removing text, so a stray BackSpace cannot
    // hide by undoing an earlier letter: "b" and BackSpace would leave "ab<", not "a".
    class Typing : public UIView, public UIKeyInput {
    public:
        Typing() : UIView({ 0, 0, 100, 100 }) { }
        bool canBecomeFirstResponder() override { return true; }
        bool hasText() override { return !typed.empty(); }
        void insertText(const std::u16string& text) override { typed += text; }
        void deleteBackward() override { typed += u"<"; }
        std::u16string typed;
    };
    Ref<Typing> typing = adoptRef(new Typing());
    harness.window().addSubview(typing);
    ASSERT_TRUE(typing->becomeFirstResponder());
    // Shows first that typing reaches the view, so the unchanged "a" further down means that keys
    // were refused and not that the view hears none.
    harness.typeText("a");
    RefPtr<UIScreen> screen = harness.connectScreen({ 640, 480 });
    Ref<UIWindow> external = WindowOn(*screen, { 1, 0, 0, 1 });
    external->sendText(u"b");
    external->sendKey(UIKey::kBackSpace);
    external->sendShake();
    EXPECT_EQ(typing->typed, u"a") << "keys sent to the projector's window go nowhere";
    // The main window moved to the external screen loses its first responder.
    harness.window().setScreen(*screen);
    EXPECT_FALSE(typing->isFirstResponder());
    harness.typeText("c");
    EXPECT_EQ(typing->typed, u"a");
}

// The main window is 375 points wide, which at scale 2 gives 750 pixels; the external screen has
// scale 1, so 300 points stay 300 pixels. Using the main screen's scale for both would give 600.
TEST(UIScreenExternal, RenderUsesTheWindowsScreenScale)
{
    UITestHarness harness; // main screen at scale 2
    RefPtr<UIScreen> screen = harness.connectScreen({ 300, 200 });
    Ref<UIWindow> external = WindowOn(*screen, { 1, 0, 0, 1 });
    RefPtr<GraphicsContext> image = external->render();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 300);
    EXPECT_EQ(harness.window().render()->GetWidth(), 750);
    EXPECT_EQ(harness.renderScreen(UIScreen::mainScreen())->GetWidth(), 750);
}

// Of the seven modes given only 1920 x 1080 is usable. The others have a zero size, a side of
// 100000, a scale that is NaN or negative, half a pixel, or a NaN width. With the first size, 1280
// x 720, that leaves two.
TEST(UIScreenExternal, ModesGivenAreCheckedAndAForeignModeIsRefused)
{
    UITestHarness harness;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RefPtr<UIScreen> screen = harness.connectScreen({ 1280, 720 },
        { { { 0, 0 }, 1 }, { { 1, 100000 }, 1 }, { { 800, 600 }, nan }, { { 800, 600 }, -1 }, { { 640.5, 480 }, 1 },
            { { nan, 480 }, 1 }, { { 1920, 1080 }, 1 } });
    ASSERT_TRUE(screen);
    const std::vector<UIScreenMode> modes = screen->availableModes();
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0], (UIScreenMode { { 1280, 720 }, 1 }));
    EXPECT_EQ(modes[1], (UIScreenMode { { 1920, 1080 }, 1 }));
    // Delivers the connect notice before the log is made, so anything the log holds later would
    // come from the refused mode changes.
    harness.advance(0);
    NoticeLog log;
    EXPECT_FALSE(screen->setCurrentMode({ { 800, 600 }, 1 })) << "not one of its modes";
    // The two modes have indexes 0 and 1, so 2 is the first out of range. The next call tries the
    // greatest size_t, which would wrap to 0 in a check that adds one.
    EXPECT_FALSE(harness.setScreenMode(*screen, 2));
    EXPECT_FALSE(harness.setScreenMode(*screen, size_t(-1)));
    harness.advance(0);
    EXPECT_TRUE(log.notices.empty());
    EXPECT_EQ(screen->bounds(), (GraphicsRect { 0, 0, 1280, 720 }));
    // A first size that is unusable leaves the first usable mode current.
    RefPtr<UIScreen> other = harness.connectScreen({ 0, 0 }, { { { 800, 600 }, 1 } });
    ASSERT_TRUE(other);
    EXPECT_EQ(other->bounds(), (GraphicsRect { 0, 0, 800, 600 }));
    // Nothing usable: nothing connects.
    EXPECT_FALSE(harness.connectScreen({ 0, 0 }, { { { nan, nan }, 1 } }));
    // 1e5 is the side of 100000 refused among the modes above; with no other mode to fall back on,
    // no screen is made.
    EXPECT_FALSE(harness.connectScreen({ 1, 1e5 }));
    // The main screen's one mode is its pixel size.
    ASSERT_EQ(UIScreen::mainScreen().availableModes().size(), 1u);
    // The size is in pixels: 375 x 667 points at scale 2.
    EXPECT_EQ(UIScreen::mainScreen().currentMode().size, (GraphicsSize { 750, 1334 }));
    EXPECT_FALSE(UIScreen::disconnect(UIScreen::mainScreen()));
}

// The limit counts external screens only; the main screen comes on top of it, hence the + 1 in the
// expected list size.
TEST(UIScreenExternal, SixtyFourScreensAndNoMore)
{
    UITestHarness harness;
    // A screen left over from an earlier test would show here, before it could throw off the count
    // below.
    EXPECT_EQ(UIScreen::screens().size(), 1u) << "the main screen alone";
    std::vector<RefPtr<UIScreen>> screens;
    for (size_t i = 0; i < UIScreen::kMaxConnectedScreens; ++i) {
        screens.push_back(harness.connectScreen({ 64, 64 }));
        ASSERT_TRUE(screens.back());
    }
    EXPECT_FALSE(harness.connectScreen({ 64, 64 }));
    EXPECT_EQ(UIScreen::screens().size(), UIScreen::kMaxConnectedScreens + 1);
    harness.disconnectScreen(*screens.front());
    EXPECT_TRUE(harness.connectScreen({ 64, 64 })) << "room again after a disconnect";
}

// All rounds run before the single pass, so 2000 notices wait at once. Each round disconnects its
// screen before the next one connects, so the limit on connected screens is not reached.
TEST(UIScreenExternal, AThousandConnectsAndDisconnectsInOnePass)
{
    UITestHarness harness;
    NoticeLog log;
    std::vector<Ref<UIWindow>> windows;
    // Plain addresses are enough for comparing: the waiting notices hold their screens until the
    // pass, so no two rounds can share an address.
    std::vector<UIScreen*> order;
    for (int i = 0; i < 1000; ++i) {
        RefPtr<UIScreen> screen = harness.connectScreen({ 32, 32 });
        ASSERT_TRUE(screen);
        windows.push_back(WindowOn(*screen, { 1, 0, 0, 1 }));
        harness.disconnectScreen(*screen);
        order.push_back(screen.get());
    }
    EXPECT_EQ(UIScreen::screens().size(), 1u);
    harness.advance(0);
    ASSERT_EQ(log.notices.size(), 2000u);
    // Each round adds two entries: for i = 3 the connect is entry 6 and the disconnect entry 7.
    for (size_t i = 0; i < order.size(); ++i) {
        // Both notices of each, connect first, each with its screen.
        EXPECT_EQ(log.notices[2 * i].name, "UIScreenDidConnectNotification");
        EXPECT_EQ(log.notices[2 * i + 1].name, "UIScreenDidDisconnectNotification");
        EXPECT_EQ(log.notices[2 * i].screen, order[i]);
        EXPECT_EQ(log.notices[2 * i + 1].screen, order[i]);
    }
    for (const Ref<UIWindow>& w : windows)
        EXPECT_FALSE(w->isShownOnScreen()) << "no window is left drawing";
}

// The reverse order of the first test: there the window stood on the screen when it went, here it
// is placed on a screen that has already gone.
TEST(UIScreenExternal, AWindowPlacedOnADisconnectedScreenStaysHidden)
{
    UITestHarness harness;
    RefPtr<UIScreen> screen = harness.connectScreen({ 320, 240 });
    harness.disconnectScreen(*screen);
    Ref<UIWindow> late = UIWindow::Create({ 0, 0, 320, 240 });
    late->setScreen(*screen);
    late->makeKeyAndVisible();
    EXPECT_TRUE(late->isHidden());
    EXPECT_FALSE(late->isKeyWindow());
    EXPECT_TRUE(harness.window().isKeyWindow());
}

TEST(UIScreenExternal, ObserversThatLetGoInsideTheNoticeCauseNoFault)
{
    UITestHarness harness;
    RefPtr<UIScreen> screen = harness.connectScreen({ 400, 300 });
    // Delivers the connect notice before the log exists, so the one entry expected below is the
    // disconnect.
    harness.advance(0);
    RefPtr<UIWindow> external = WindowOn(*screen, { 1, 0, 0, 1 });
    NoticeLog log;
    // The observer drops the window (its last reference) and removes
    // itself; a second observer after it must still be safe to reach.
    int later = 0;
    // The counter's address serves as the observer's identity, the same value that RemoveObserver
    // is given below.
    NotificationCenter::Default().AddObserver(
        &later, &UIScreenDidDisconnectNotification(), nullptr, [&](const Notification&) { ++later; });
    log.during = [&](const Notification& n) {
        if (n.Name().UTF8() == "UIScreenDidDisconnectNotification") {
            external->setHidden(true);
            external = nullptr;
            // Called from inside the very callback it removes, so the delivery must keep that
            // callback usable until it returns and still reach the next observer.
            NotificationCenter::Default().RemoveObserver(&log);
        }
    };
    screen = nullptr; // the notice holds the screen
    // The list holds the screen while this pointer is taken. It is not used again after the
    // disconnect, when the screen may be freed once its notice is done.
    UIScreen* gone = UIScreen::screens()[1].get();
    UIScreen::disconnect(*gone);
    harness.advance(0);
    EXPECT_EQ(log.notices.size(), 1u);
    EXPECT_FALSE(external);
    EXPECT_EQ(later, 1);
    NotificationCenter::Default().RemoveObserver(&later);
    // A mode notice whose observer drops the screen's last holder.
    RefPtr<UIScreen> another = harness.connectScreen({ 400, 300 }, { { { 800, 600 }, 1 } });
    harness.advance(0);
    int modes = 0;
    NotificationCenter::Default().AddObserver(
        &modes, &UIScreenModeDidChangeNotification(), nullptr, [&](const Notification& n) {
            ++modes;
            // Reads the sender before letting go of it; the width of 800 shows that the new mode
            // is already in place when the notice arrives.
            EXPECT_EQ(static_cast<UIScreen*>(n.Sender())->bounds().width, 800);
            // Takes the screen out of the list, and the next line gives up the test's own
            // reference, so the sender has to outlive both until the delivery ends.
            UIScreen::disconnect(*another);
            another = nullptr;
        });
    harness.setScreenMode(*another, 1);
    harness.advance(0);
    EXPECT_EQ(modes, 1);
    // The callback captures modes and another by reference, so it must be gone before they leave
    // scope.
    NotificationCenter::Default().RemoveObserver(&modes);
}
