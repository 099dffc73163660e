#pragma once

// The screens the windows show on. The main screen is described by a
// profile: the idiom, the size in points for each orientation, the scale
// and native scale, the heights of the status, navigation and tool bars,
// and the system version the app's version checks read. Tests switch the
// profile; nothing here reads the machine.
//
// Further screens (an external display, a projector) are connected and
// disconnected by a back end or a test harness. The screen list holds the
// main screen first, then each connected screen in connection order. An
// external screen has scale 1, a list of modes (sizes in pixels) and a
// current mode whose size is its bounds. Connecting, disconnecting and a
// change of the current mode post a notice on the default notification
// centre, with the screen as sender, on the next pass of the UI run loop;
// a disconnected screen has left the list before its notice comes, and
// stays a valid object (with the bounds it had) for whoever holds it.
//
// What the app uses: idioms, version checks; screen geometry, status bar
// frames, scales; bar heights; the screen list, modes and the three
// notices.

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <string>
#include <vector>

namespace kelmo {

enum class UIUserInterfaceIdiom { kPhone = 0, kPad = 1 };

// The platform's orientation numbers.
enum class UIInterfaceOrientation { kPortrait = 1, kPortraitUpsideDown = 2, kLandscapeLeft = 3, kLandscapeRight = 4 };

struct UIScreenProfile {
    std::string name;
    UIUserInterfaceIdiom idiom = UIUserInterfaceIdiom::kPhone;
    GraphicsSize portraitSize { 375, 667 };
    double scale = 2;
    double nativeScale = 2;
    double statusBarHeight = 20;
    double navigationBarHeight = 44;
    double toolbarHeight = 44;
    std::string systemVersion = "9.3";

    // A phone of 375 x 667 points at scale 2; a large phone of 414 x 736 at
    // scale 3 (native 2.608); a tablet of 768 x 1024 at scale 2.
    static UIScreenProfile Phone();
    static UIScreenProfile LargePhone();
    static UIScreenProfile Tablet();
};

// One way a screen can be driven: its size in pixels and the shape of a
// pixel (width / height).
struct UIScreenMode {
    GraphicsSize size;
    double pixelAspectRatio = 1;
    bool operator==(const UIScreenMode& other) const
    {
        return size.width == other.size.width && size.height == other.size.height
            && pixelAspectRatio == other.pixelAspectRatio;
    }
};

class UIScreen final : public Object {
public:
    static UIScreen& mainScreen();
    // Switches the main screen's profile (and puts the orientation back to
    // portrait).
    static void setProfile(const UIScreenProfile& profile);
    const UIScreenProfile& profile() const { return m_profile; }

    // The main screen, then the connected screens in connection order.
    static std::vector<Ref<UIScreen>> screens();

    UIUserInterfaceIdiom idiom() const { return m_profile.idiom; }
    double scale() const { return m_external ? 1 : m_profile.scale; }
    double nativeScale() const { return m_external ? 1 : m_profile.nativeScale; }
    UIInterfaceOrientation orientation() const { return m_orientation; }
    void setOrientation(UIInterfaceOrientation orientation) { m_orientation = orientation; }
    bool isLandscape() const
    {
        return m_orientation == UIInterfaceOrientation::kLandscapeLeft
            || m_orientation == UIInterfaceOrientation::kLandscapeRight;
    }
    // The bounds: the main screen's for the present orientation (width and
    // height swapped in landscape); an external screen's current mode's
    // size, origin 0.
    GraphicsRect bounds() const;
    // The status bar across the top of the bounds (none on an external
    // screen).
    GraphicsRect statusBarFrame() const;
    // The bounds less the status bar.
    GraphicsRect applicationFrame() const;

    bool isMain() const { return !m_external; }
    // In the screen list: the main screen always; an external one from its
    // connection to its disconnection.
    bool isConnected() const { return !m_external || m_connected; }

    // The main screen's one mode is its portrait size in pixels.
    std::vector<UIScreenMode> availableModes() const;
    UIScreenMode currentMode() const;
    UIScreenMode preferredMode() const;
    // Makes one of availableModes current: the bounds follow at once and a
    // mode-change notice is posted. A mode the screen does not have, or a
    // screen no longer connected, is refused (false).
    bool setCurrentMode(const UIScreenMode& mode);
    bool setCurrentModeIndex(size_t index);

    // What back ends and harnesses call. Connects a screen whose current
    // (and preferred) mode is size, among modes (size is added first when
    // modes lacks it). Modes that are not whole pixels from 1 to
    // kMaxModeSide on each side, or whose aspect ratio is not a positive
    // number, are ignored; with none left, or kMaxConnectedScreens already
    // connected, nothing connects (null).
    static RefPtr<UIScreen> connect(GraphicsSize size, const std::vector<UIScreenMode>& modes = {});
    // Takes the screen out of the list, hides the windows on it and posts
    // the notice. The main screen and a screen already gone are refused.
    static bool disconnect(UIScreen& screen);
    // Drops every connected screen without notices (between tests).
    static void resetConnectedScreens();

    static constexpr size_t kMaxConnectedScreens = 64;
    static constexpr double kMaxModeSide = 16384;
    static constexpr size_t kMaxModes = 64;

    // 1000 x the version's leading number, to the nearest integer.
    static unsigned systemVersionValue();

private:
    UIScreen() = default;
    void postNotice(const String& name);

    UIScreenProfile m_profile;
    UIInterfaceOrientation m_orientation = UIInterfaceOrientation::kPortrait;
    bool m_external = false;
    bool m_connected = false;
    std::vector<UIScreenMode> m_modes;
    size_t m_current = 0;
    size_t m_preferred = 0;
};

// The notices' names.
const String& UIScreenDidConnectNotification();
const String& UIScreenDidDisconnectNotification();
const String& UIScreenModeDidChangeNotification();
// The main screen's orientation followed its window's shape (a window
// resized from wider than tall to taller than wide, or back).
const String& UIScreenOrientationDidChangeNotification();

} // namespace kelmo
