#include "Platform/UI/UIScreen.h"

#include <cmath>
#include <cstdlib>

namespace kelmo {

UIScreenProfile UIScreenProfile::Phone()
{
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
    static UIScreen screen;
    return screen;
}

void UIScreen::setProfile(const UIScreenProfile& profile)
{
    UIScreen& screen = mainScreen();
    screen.m_profile = profile;
    if (!(std::isfinite(profile.scale) && profile.scale > 0 && profile.scale <= 8))
        screen.m_profile.scale = 1;
    if (!(std::isfinite(profile.nativeScale) && profile.nativeScale > 0 && profile.nativeScale <= 8))
        screen.m_profile.nativeScale = screen.m_profile.scale;
    screen.m_orientation = UIInterfaceOrientation::kPortrait;
}

GraphicsRect UIScreen::bounds() const
{
    const GraphicsSize s = m_profile.portraitSize;
    return isLandscape() ? GraphicsRect { 0, 0, s.height, s.width } : GraphicsRect { 0, 0, s.width, s.height };
}

GraphicsRect UIScreen::statusBarFrame() const
{
    return { 0, 0, bounds().width, m_profile.statusBarHeight };
}

GraphicsRect UIScreen::applicationFrame() const
{
    const GraphicsRect b = bounds();
    return { 0, m_profile.statusBarHeight, b.width, b.height - m_profile.statusBarHeight };
}

unsigned UIScreen::systemVersionValue()
{
    const double value = std::strtod(mainScreen().m_profile.systemVersion.c_str(), nullptr);
    if (!(std::isfinite(value) && value > 0 && value < 1e6))
        return 0;
    return unsigned(std::lround(value * 1000));
}

} // namespace kelmo
