/*
 * Keeps one idiom for the whole process and turns it into a window size and a screen profile.
 * UseViewIdiomScreen reads the value that SetViewIdiom stored, so the idiom has to be set first;
 * until then the pad stands. Built without KELMO_HAVE_APP, that last step does nothing.
 */
#include "ViewIdiom.h"

#if KELMO_HAVE_APP
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UIScreen.h"
#endif

namespace kelmo::tool {

namespace {

ViewIdiom s_idiom = ViewIdiom::kPad;

} // namespace

std::optional<ViewIdiom> ParseViewIdiom(const std::string& word)
{
    if (word == "pad")
        return ViewIdiom::kPad;
    if (word == "phone")
        return ViewIdiom::kPhone;
    return std::nullopt;
}

void SetViewIdiom(ViewIdiom idiom)
{
    s_idiom = idiom;
}

ViewIdiom CurrentViewIdiom()
{
    return s_idiom;
}

ViewWindowSize WindowSizeForIdiom(ViewIdiom idiom)
{
    if (idiom == ViewIdiom::kPhone)
        return { 375, 667 };
    return { 900, 1000 };
}

void UseViewIdiomScreen()
{
#if KELMO_HAVE_APP
    UIScreenProfile profile = s_idiom == ViewIdiom::kPhone ? UIScreenProfile::Phone() : UIScreenProfile::Tablet();
    const ViewWindowSize size = WindowSizeForIdiom(s_idiom);
    profile.portraitSize = { size.width, size.height };
    profile.scale = 1;
    UIScreen::setProfile(profile);
    // The editors ask the device, not the screen, whether this is the phone.
    DeviceInfo::SetIdiom(
        s_idiom == ViewIdiom::kPhone ? DeviceInfo::InterfaceIdiom::Phone : DeviceInfo::InterfaceIdiom::Pad);
    // Comes last, after the screen profile and the device idiom have changed, so no check keeps an
    // answer from before.
    ResetCachedSystemChecks();
#endif
}

} // namespace kelmo::tool
