/*
 * Keeps the main screen and the list of external screens, and answers size and mode questions for
 * both kinds through one class. m_external picks the source: the main screen works from its
 * profile and orientation, an external one from m_modes and m_current. connect, disconnect and
 * setCurrentMode update this state first and then call postNotice, which defers the notice to the
 * run loop, so observers find the change already made.
 */
#include "Platform/UI/UIScreen.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelmo {

namespace {

// The connected screens, in connection order.
std::vector<Ref<UIScreen>>& ConnectedScreens()
{
    // The list is never destroyed, so code running during program exit can still read it.
    static auto* screens = new std::vector<Ref<UIScreen>>();
    return *screens;
}

bool UsableMode(const UIScreenMode& mode)
{
    // A side must be a whole number from 1 to kMaxModeSide: 1024 passes, while 0, 1024.5, 16385
    // and NaN fail.
    auto side
        = [](double v) { return std::isfinite(v) && v >= 1 && v <= UIScreen::kMaxModeSide && v == std::floor(v); };
    return side(mode.size.width) && side(mode.size.height) && std::isfinite(mode.pixelAspectRatio)
        && mode.pixelAspectRatio > 0;
}

} // namespace

const String& UIScreenDidConnectNotification()
{
    return *KSTR("UIScreenDidConnectNotification");
}

const String& UIScreenDidDisconnectNotification()
{
    return *KSTR("UIScreenDidDisconnectNotification");
}

const String& UIScreenModeDidChangeNotification()
{
    return *KSTR("UIScreenModeDidChangeNotification");
}

const String& UIScreenOrientationDidChangeNotification()
{
    return *KSTR("UIScreenOrientationDidChangeNotification");
}

UIScreenProfile UIScreenProfile::Phone()
{
    // The phone is the struct's default values. The other profiles start from the same defaults,
    // so changing a bar height there changes it for them too.
    return {};
}

UIScreenProfile UIScreenProfile::LargePhone()
{
    UIScreenProfile profile;
    profile.name = "large phone";
    profile.portraitSize = { 414, 736 };
    profile.scale = 3;
    profile.nativeScale = 2.608;
    return profile;
}

UIScreenProfile UIScreenProfile::Tablet()
{
    UIScreenProfile profile;
    profile.name = "tablet";
    profile.idiom = UIUserInterfaceIdiom::kPad;
    profile.portraitSize = { 768, 1024 };
    profile.scale = 2;
    profile.nativeScale = 2;
    return profile;
}

UIScreen& UIScreen::mainScreen()
{
    // Never freed: windows and notices may hold it to the end.
    static UIScreen* screen = new UIScreen();
    return *screen;
}

void UIScreen::setProfile(const UIScreenProfile& profile)
{
    UIScreen& screen = mainScreen();
    screen.m_profile = profile;
    if (!(std::isfinite(profile.scale) && profile.scale > 0 && profile.scale <= 8))
        screen.m_profile.scale = 1;
    // Falls back to the scale already checked above, so the order of the two tests matters: scale
    // NaN with native scale 0 ends as 1 and 1.
    if (!(std::isfinite(profile.nativeScale) && profile.nativeScale > 0 && profile.nativeScale <= 8))
        screen.m_profile.nativeScale = screen.m_profile.scale;
    screen.m_orientation = UIInterfaceOrientation::kPortrait;
}

// Returns a copy whose references keep the screens alive, so a caller may loop over it while
// screens come and go.
std::vector<Ref<UIScreen>> UIScreen::screens()
{
    std::vector<Ref<UIScreen>> list;
    list.reserve(ConnectedScreens().size() + 1);
    list.push_back(mainScreen());
    for (const Ref<UIScreen>& screen : ConnectedScreens())
        list.push_back(screen);
    return list;
}

GraphicsRect UIScreen::bounds() const
{
    if (m_external) {
        // The index is always valid: connect refuses an empty mode list, and setCurrentMode stores
        // only an index it has found.
        const GraphicsSize s = m_modes[m_current].size;
        return { 0, 0, s.width, s.height };
    }
    const GraphicsSize s = m_profile.portraitSize;
    // The profile keeps portrait sizes only, so 375 by 667 becomes 667 by 375 in landscape.
    return isLandscape() ? GraphicsRect { 0, 0, s.height, s.width } : GraphicsRect { 0, 0, s.width, s.height };
}

GraphicsRect UIScreen::statusBarFrame() const
{
    return { 0, 0, bounds().width, m_external ? 0 : m_profile.statusBarHeight };
}

GraphicsRect UIScreen::applicationFrame() const
{
    const GraphicsRect b = bounds();
    const double bar = statusBarFrame().height;
    // On the default phone in portrait this starts at y 20 and is 647 high; on an external screen
    // the bar is 0 and the whole bounds remain.
    return { 0, bar, b.width, b.height - bar };
}

std::vector<UIScreenMode> UIScreen::availableModes() const
{
    if (m_external)
        return m_modes;
    const GraphicsSize s = m_profile.portraitSize;
    // Built from the portrait size whatever the orientation, and from scale rather than
    // nativeScale: 375 by 667 at 2 gives 750 by 1334. Rounding keeps the pixels whole for a
    // fractional scale.
    return { UIScreenMode { { std::round(s.width * m_profile.scale), std::round(s.height * m_profile.scale) }, 1 } };
}

UIScreenMode UIScreen::currentMode() const
{
    return m_external ? m_modes[m_current] : availableModes().front();
}

UIScreenMode UIScreen::preferredMode() const
{
    return m_external ? m_modes[m_preferred] : availableModes().front();
}

bool UIScreen::setCurrentMode(const UIScreenMode& mode)
{
    if (!isConnected())
        return false;
    const std::vector<UIScreenMode> modes = availableModes();
    // The match is exact and includes the pixel aspect ratio, so callers should pass a mode
    // obtained from availableModes.
    const auto it = std::find(modes.begin(), modes.end(), mode);
    if (it == modes.end())
        return false;
    if (m_external)
        m_current = size_t(it - modes.begin());
    // Posted even when the mode was current already; on the main screen, whose single mode is the
    // only one accepted, nothing else happens.
    postNotice(UIScreenModeDidChangeNotification());
    return true;
}

bool UIScreen::setCurrentModeIndex(size_t index)
{
    const std::vector<UIScreenMode> modes = availableModes();
    // The range test comes first, so a bad index is refused without reading the list.
    return index < modes.size() && setCurrentMode(modes[index]);
}

void UIScreen::postNotice(const String& name)
{
    // Held until the notice has gone, so a screen dropped meanwhile is
    // still there for its observers.
    Ref<UIScreen> keep(*this);
    // The callback runs later, so the name is held along with the screen. The cast serves only to
    // take a reference; the text is not changed.
    Ref<String> noticeName(const_cast<String&>(name));
    UIApplication::runLoop().Perform(
        [keep, noticeName] { NotificationCenter::Default().Post(*noticeName, keep.get(), nullptr); });
}

RefPtr<UIScreen> UIScreen::connect(GraphicsSize size, const std::vector<UIScreenMode>& modes)
{
    if (ConnectedScreens().size() >= kMaxConnectedScreens)
        return nullptr;
    std::vector<UIScreenMode> usable;
    // The requested size goes in first, with square pixels, so that index 0 is the requested mode
    // whenever it is usable.
    const UIScreenMode first { size, 1 };
    if (UsableMode(first))
        usable.push_back(first);
    for (const UIScreenMode& mode : modes) {
        if (usable.size() >= kMaxModes)
            break;
        // Duplicates are dropped. For size 1280 x 720 with modes 1280 x 720, 1024.5 x 768 and 1920
        // x 1080, the list ends as 1280 x 720 and 1920 x 1080.
        if (UsableMode(mode) && std::find(usable.begin(), usable.end(), mode) == usable.end())
            usable.push_back(mode);
    }
    if (usable.empty())
        return nullptr;
    Ref<UIScreen> screen = adoptRef(new UIScreen());
    screen->m_external = true;
    screen->m_connected = true;
    screen->m_profile.name = "external";
    // Copied once: a later setProfile on the main screen does not alter screens already connected.
    screen->m_profile.idiom = mainScreen().idiom();
    screen->m_profile.scale = screen->m_profile.nativeScale = 1;
    screen->m_profile.statusBarHeight = 0;
    screen->m_modes = std::move(usable);
    // The size asked for is current and preferred when it was usable; else
    // the first usable mode.
    screen->m_current = screen->m_preferred = 0;
    ConnectedScreens().push_back(screen);
    screen->postNotice(UIScreenDidConnectNotification());
    return screen;
}

bool UIScreen::disconnect(UIScreen& screen)
{
    if (!screen.m_external || !screen.m_connected)
        return false;
    // The list may hold the last reference, and erasing it would then destroy the screen while the
    // steps below still use it.
    Ref<UIScreen> keep(screen);
    auto& list = ConnectedScreens();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<UIScreen>& s) { return s.get() == &screen; }),
        list.end());
    // Cleared before the windows are told, so isConnected is already false for them and a second
    // disconnect is refused. The modes stay, so bounds still answers.
    screen.m_connected = false;
    UIWindow::screenDidDisconnect(screen);
    screen.postNotice(UIScreenDidDisconnectNotification());
    return true;
}

void UIScreen::resetConnectedScreens()
{
    std::vector<Ref<UIScreen>> gone;
    // Emptying the shared list first means the window code called below sees no external screens,
    // and cannot disturb this loop by changing that list.
    gone.swap(ConnectedScreens());
    for (const Ref<UIScreen>& screen : gone) {
        screen->m_connected = false;
        UIWindow::screenDidDisconnect(*screen);
    }
}

unsigned UIScreen::systemVersionValue()
{
    // strtod stops at the first character that does not fit, so "9.3" and "9.3.1" both give 9300.
    // Text with no leading number reads as 0 and is turned away below.
    const double value = std::strtod(mainScreen().m_profile.systemVersion.c_str(), nullptr);
    // The upper limit keeps the product at or below a thousand million, which fits a 32-bit
    // result.
    if (!(std::isfinite(value) && value > 0 && value < 1e6))
        return 0;
    return unsigned(std::lround(value * 1000));
}

} // namespace kelmo
