#pragma once

// The control bench's help panel of kelmo view: the app's help viewer over
// a navigation stack, opened on the help page with the flip.

#include <string>

namespace kelmo::tool {

// FILE names the stack's first page; with out, the help page once loaded
// is written as a PNG headless; else the window, until it is closed.
int RunHelpPanel(const std::string& input, const std::string& out);

} // namespace kelmo::tool
