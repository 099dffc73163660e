#pragma once

// kelmo view --idiom pad|phone: which device the window stands for. The pad
// (the default) keeps the view's 900 x 1000 window on the tablet profile;
// the phone is a 375 x 667 window on the phone profile, both at scale 1.

#include <optional>
#include <string>

namespace kelmo::tool {

enum class ViewIdiom { kPad, kPhone };

// "pad" or "phone"; anything else is none.
std::optional<ViewIdiom> ParseViewIdiom(const std::string& word);

// The idiom the window of this run uses (set once from the options).
void SetViewIdiom(ViewIdiom idiom);
ViewIdiom CurrentViewIdiom();

struct ViewWindowSize {
    double width = 0;
    double height = 0;
};
ViewWindowSize WindowSizeForIdiom(ViewIdiom idiom);

// Puts the main screen on the current idiom's profile at the window's size.
void UseViewIdiomScreen();

} // namespace kelmo::tool
