/*
 * Drives a window with simulated touches, keys, text, alerts and screens against a run loop the
 * harness owns, so time passes only when a method advances it. Construction resets the shared
 * application, screen, alert, menu and print state and points it at the harness; destruction
 * undoes this. That state is global, so two harnesses alive at once would disturb each other.
 * Input methods send an event to the window, or act on the newest alert, and then advance by zero
 * seconds, which lets due work run before the caller looks at the result.
 */
#include "Platform/UI/UITestHarness.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UIAlertController.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/Print/UIPrintInteractionController.h"

#include <cmath>

namespace kelmo {

namespace {

Ref<UIWindow> MakeWindow(const UIScreenProfile& profile, RunLoop& loop)
{
    // The idiom and the screen profile are both set before the window exists, since the window
    // takes its size from the main screen's bounds.
    DeviceInfo::SetIdiom(profile.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                     : DeviceInfo::InterfaceIdiom::Phone);
    UIApplication::reset();
    UIPrintInteractionController::sharedPrintController().reset();
    UIAlertController::reset();
    UIApplication::setRunLoop(&loop);
    UIScreen::resetConnectedScreens();
    UIScreen::setProfile(profile);
    UIMenuController::sharedMenuController().reset();
    Ref<UIWindow> window = UIWindow::Create(UIScreen::mainScreen().bounds());
    window->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    window->makeKeyAndVisible();
    return window;
}

} // namespace

// Members initialise in the order the class declares them, not the order listed here. MakeWindow
// overwrites the idiom and hands out the address of m_loop, so m_idiomBefore and m_loop must both
// be declared ahead of m_window.
UITestHarness::UITestHarness(const UIScreenProfile& profile)
    : m_idiomBefore(DeviceInfo::Idiom()),
      m_window(MakeWindow(profile, m_loop))
{
    UIApplication::setURLRecorder(&m_urls);
}

UITestHarness::~UITestHarness()
{
    // Touches are cancelled first, while the root controller, the application state and the run
    // loop are all still in place for whatever responds to the cancellation.
    m_window->cancelAllTouches();
    UIPrintInteractionController::sharedPrintController().reset();
    m_window->setRootViewController(nullptr);
    UIScreen::resetConnectedScreens();
    UIAlertController::reset();
    UIApplication::reset();
    UIMenuController::sharedMenuController().reset();
    // The run loop and the URL recorder are members of this object, so the application must drop
    // its pointers to them before they are destroyed.
    UIApplication::setRunLoop(nullptr);
    UIApplication::setURLRecorder(nullptr);
    DeviceInfo::SetIdiom(m_idiomBefore);
}

void UITestHarness::advance(double seconds)
{
    // Negative, NaN and infinite times count as zero, so callers may pass a computed difference
    // without checking it; hold relies on this for its last step.
    m_loop.Advance(std::isfinite(seconds) && seconds > 0 ? seconds : 0);
}

GraphicsPoint UITestHarness::pointInView(const UIView& view, GraphicsPoint local) const
{
    // A null target view means window coordinates, which are what the touch methods take.
    return view.convertPointToView(local, nullptr);
}

void UITestHarness::touchDown(int finger, GraphicsPoint at)
{
    m_window->sendTouches({ { finger, at, UITouchPhase::kBegan } });
    advance(0);
}

void UITestHarness::touchMove(int finger, GraphicsPoint to)
{
    m_window->sendTouches({ { finger, to, UITouchPhase::kMoved } });
    advance(0);
}

void UITestHarness::touchUp(int finger, GraphicsPoint at)
{
    m_window->sendTouches({ { finger, at, UITouchPhase::kEnded } });
    advance(0);
}

void UITestHarness::touchCancel(int finger)
{
    m_window->sendTouches({ { finger, {}, UITouchPhase::kCancelled } });
    advance(0);
}

// Each tap is held for 0.05 s with 0.15 s between taps, so a double tap goes down at 0 and 0.20 s
// and ends at 0.25 s. A count of zero or less sends nothing.
void UITestHarness::tap(GraphicsPoint at, int taps)
{
    for (int i = 0; i < taps; ++i) {
        if (i > 0)
            advance(0.15);
        touchDown(1, at);
        advance(0.05);
        touchUp(1, at);
    }
}

void UITestHarness::drag(GraphicsPoint from, GraphicsPoint to, double duration, int steps)
{
    steps = std::max(1, steps);
    touchDown(1, from);
    for (int i = 1; i <= steps; ++i) {
        // Time passes before each move, so the moves spread over the whole duration and the last
        // lands on the end point. From x = 100 to 200 in 4 steps over 1 s, moves come at 125, 150,
        // 175 and 200, a quarter second apart; the finger then lifts with no further delay.
        advance(duration / steps);
        const double t = double(i) / steps;
        touchMove(1, { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t });
    }
    touchUp(1, to);
}

void UITestHarness::longPress(GraphicsPoint at, double duration)
{
    touchDown(1, at);
    advance(duration);
    touchUp(1, at);
}

bool UITestHarness::wheel(GraphicsPoint at, double dx, double dy)
{
    const bool moved = m_window->sendWheel(at, dx, dy);
    advance(0);
    return moved;
}

bool UITestHarness::secondaryClick(GraphicsPoint at)
{
    const bool taken = m_window->sendSecondaryClick(at);
    advance(0);
    return taken;
}

void UITestHarness::pinch(GraphicsPoint centre, double startDistance, double endDistance, double duration, int steps)
{
    steps = std::max(1, steps);
    auto place = [&](double d, UITouchPhase phase) {
        // Both fingers travel in one call, so the window never sees one moved without the other.
        // They lie level with the centre, half the distance to each side.
        m_window->sendTouches(
            { { 1, { centre.x - d / 2, centre.y }, phase }, { 2, { centre.x + d / 2, centre.y }, phase } });
        advance(0);
    };
    place(startDistance, UITouchPhase::kBegan);
    for (int i = 1; i <= steps; ++i) {
        advance(duration / steps);
        place(startDistance + (endDistance - startDistance) * double(i) / steps, UITouchPhase::kMoved);
    }
    place(endDistance, UITouchPhase::kEnded);
}

void UITestHarness::rotate(GraphicsPoint centre, double radius, double radians, double duration, int steps)
{
    steps = std::max(1, steps);
    auto place = [&](double a, UITouchPhase phase) {
        // The fingers sit at opposite ends of a diameter. With centre (100, 100), radius 50 and a
        // quarter turn, finger 2 goes from (150, 100) to (100, 150) and finger 1 from (50, 100) to
        // (100, 50).
        const double c = std::cos(a) * radius, s = std::sin(a) * radius;
        m_window->sendTouches(
            { { 1, { centre.x - c, centre.y - s }, phase }, { 2, { centre.x + c, centre.y + s }, phase } });
        advance(0);
    };
    place(0, UITouchPhase::kBegan);
    for (int i = 1; i <= steps; ++i) {
        advance(duration / steps);
        place(radians * double(i) / steps, UITouchPhase::kMoved);
    }
    place(radians, UITouchPhase::kEnded);
}

void UITestHarness::typeText(const std::string& utf8)
{
    const std::u16string text = Unicode::DecodeUTF8Lossy(utf8);
    for (size_t i = 0; i < text.size();) {
        // A character beyond U+FFFF takes two UTF-16 units and must go out as one key: U+1F600 is
        // D83D DE00, so n is 2.
        size_t n = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
        const std::u16string key = text.substr(i, n);
        if (key == u"\n")
            m_window->sendKey(UIKey::kReturn);
        else if (key == u"\t")
            m_window->sendKey(UIKey::kTab);
        else
            m_window->sendKeyCommand(UIKeyCommand::ForText(key));
        advance(0);
        i += n;
    }
}

void UITestHarness::pressKey(UIKey key, unsigned modifiers)
{
    m_window->sendKeyCommand(UIKeyCommand::ForKey(key, modifiers));
    advance(0);
}

void UITestHarness::pressKey(const std::string& name, unsigned modifiers)
{
    m_window->sendKeyCommand(UIKeyCommand::ForName(name, modifiers));
    advance(0);
}

void UITestHarness::holdKey(UIKey key, double seconds, unsigned modifiers)
{
    hold(UIKeyCommand::ForKey(key, modifiers), seconds);
}

void UITestHarness::holdKey(const std::string& name, double seconds, unsigned modifiers)
{
    hold(UIKeyCommand::ForName(name, modifiers), seconds);
}

void UITestHarness::hold(UIKeyCommand command, double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    m_window->sendKeyCommand(command);
    advance(0);
    // Only the first press is sent without the repeat mark.
    command.repeat = true;
    double held = 0;
    // The small tolerance keeps a repeat due exactly at the end from being lost to rounding in the
    // running sum. With a delay of 0.4 and an interval of 0.1, say, holding for 0.6 s sends
    // repeats at 0.4, 0.5 and 0.6.
    for (double next = UILimits::kKeyRepeatDelay; next <= seconds + 1e-9; next += UILimits::kKeyRepeatInterval) {
        advance(next - held);
        held = next;
        m_window->sendKeyCommand(command);
        advance(0);
    }
    advance(seconds - held);
}

// Runs an input method's sequence: each preedit becomes the marked text in turn, then the commit
// ends it. An empty list goes straight to the commit.
void UITestHarness::compose(const std::vector<std::string>& preedits, const std::string& commit)
{
    for (const std::string& preedit : preedits) {
        m_window->sendMarkedText(Unicode::DecodeUTF8Lossy(preedit));
        advance(0);
    }
    m_window->commitMarkedText(Unicode::DecodeUTF8Lossy(commit));
    advance(0);
}

void UITestHarness::shake()
{
    m_window->sendShake();
    advance(0);
}

UIView* UITestHarness::find(long tag)
{
    return m_window->viewWithTag(tag);
}

const std::vector<Ref<UIAlertView>>& UITestHarness::alerts() const
{
    return UIApplication::presentedAlerts();
}

bool UITestHarness::tapAlertButton(long index)
{
    if (alerts().empty())
        return false;
    // The local reference keeps the alert alive through the tap, which may take it off the
    // presented list.
    Ref<UIAlertView> alert = alerts().back();
    const bool ok = alert->tapButtonAtIndex(index);
    advance(0);
    return ok;
}

bool UITestHarness::tapAlertButton(const std::string& title)
{
    if (alerts().empty())
        return false;
    Ref<UIAlertView> alert = alerts().back();
    const bool ok = alert->tapButtonWithTitle(title);
    advance(0);
    return ok;
}

bool UITestHarness::tapMenuItem(const std::string& title)
{
    const bool ok = UIMenuController::sharedMenuController().tapItemWithTitle(title);
    advance(0);
    return ok;
}

void UITestHarness::installPrintSpool(const std::string& folder)
{
    UIPrintInteractionController::sharedPrintController().installSpoolDestination(folder);
}

namespace {

// Inserts straight into the field, bypassing the window's key handling, so unlike in typeText a
// newline or tab is inserted as text rather than pressed as a key. Surrogate pairs are kept whole
// in the same way.
void TypeInto(UITextField& field, const std::string& utf8)
{
    const std::u16string text = Unicode::DecodeUTF8Lossy(utf8);
    for (size_t i = 0; i < text.size();) {
        const size_t n = (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size()) ? 2 : 1;
        field.insertText(text.substr(i, n));
        i += n;
    }
}

} // namespace

bool UITestHarness::typeIntoAlertField(size_t index, const std::string& utf8)
{
    if (alerts().empty())
        return false;
    UITextField* field = alerts().back()->textFieldAtIndex(index);
    if (!field)
        return false;
    TypeInto(*field, utf8);
    advance(0);
    return true;
}

bool UITestHarness::typeIntoAlertControllerField(size_t index, const std::string& utf8)
{
    const auto& presented = UIAlertController::presented();
    // The index is checked here because the subscript below does no checking of its own.
    if (presented.empty() || index >= presented.back()->textFields().size())
        return false;
    TypeInto(*presented.back()->textFields()[index], utf8);
    advance(0);
    return true;
}

bool UITestHarness::tapAlertAction(const std::string& title)
{
    const auto& presented = UIAlertController::presented();
    if (presented.empty())
        return false;
    Ref<UIAlertController> newest = presented.back();
    const bool ok = newest->tapActionWithTitle(title);
    advance(0);
    return ok;
}

RefPtr<GraphicsContext> UITestHarness::render(double scale)
{
    return m_window->render(scale);
}

bool UITestHarness::writePNG(const std::string& path, double scale)
{
    RefPtr<GraphicsContext> context = render(scale);
    // A render that yields no context counts as a failed write.
    return context && context->WritePNG(path);
}

// Screens connected here last no longer than the harness, whose destructor resets the connected
// screens.
RefPtr<UIScreen> UITestHarness::connectScreen(GraphicsSize size, const std::vector<UIScreenMode>& modes)
{
    return UIScreen::connect(size, modes);
}

bool UITestHarness::disconnectScreen(UIScreen& screen)
{
    return UIScreen::disconnect(screen);
}

bool UITestHarness::setScreenMode(UIScreen& screen, size_t index)
{
    return screen.setCurrentModeIndex(index);
}

RefPtr<GraphicsContext> UITestHarness::renderScreen(UIScreen& screen)
{
    return UIWindow::renderScreen(screen);
}

} // namespace kelmo
