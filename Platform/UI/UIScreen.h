#pragma once

// The screen the windows show on, described by a profile: the idiom, the
// size in points for each orientation, the scale and native scale, the
// heights of the status, navigation and tool bars, and the system version
// the app's version checks read. Tests switch the profile; nothing here
// reads the machine.
//
// What the app uses: idioms, version checks; screen geometry, status bar
// frames, scales; bar heights.

#include "Platform/Graphics/GraphicsTypes.h"

#include <string>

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

class UIScreen final {
public:
    static UIScreen& mainScreen();
    // Switches the profile (and puts the orientation back to portrait).
    static void setProfile(const UIScreenProfile& profile);
    const UIScreenProfile& profile() const { return m_profile; }

    UIUserInterfaceIdiom idiom() const { return m_profile.idiom; }
    double scale() const { return m_profile.scale; }
    double nativeScale() const { return m_profile.nativeScale; }
    UIInterfaceOrientation orientation() const { return m_orientation; }
    void setOrientation(UIInterfaceOrientation orientation) { m_orientation = orientation; }
    bool isLandscape() const
    {
        return m_orientation == UIInterfaceOrientation::kLandscapeLeft
            || m_orientation == UIInterfaceOrientation::kLandscapeRight;
    }
    // The bounds for the present orientation (width and height swapped in
    // landscape).
    GraphicsRect bounds() const;
    // The status bar across the top of the bounds.
    GraphicsRect statusBarFrame() const;
    // The bounds less the status bar.
    GraphicsRect applicationFrame() const;

    // 1000 x the version's leading number, to the nearest integer.
    static unsigned systemVersionValue();

private:
    UIScreen() = default;
    UIScreenProfile m_profile;
    UIInterfaceOrientation m_orientation = UIInterfaceOrientation::kPortrait;
};

} // namespace kelmo
