#pragma once

// The views a window shows, one JSON object per line: the class, the frame
// in the window's points, the tag and the text a person reads on it (a
// label's, a button's title, a field's). A window check finds what to
// click or wait for here instead of guessing coordinates or sleeping.

#include <string>

namespace kelmo {

class UIView;

// Hidden and fully transparent views and their subtrees are left out, as
// are views with no area inside the window.
std::string DescribeViewTree(UIView& window);

} // namespace kelmo
