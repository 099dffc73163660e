#pragma once

// kelmo view DECK: a presentation in the presentation editor's screen in a
// window on $DISPLAY, beside its slide strip; Control+S saves to OUT.

#include "PasswordInput.h"

#include <string>

namespace kelmo {
class SpreadSheetObject;
class UIExternalDisplayOption;
}

namespace kelmo::tool {

// --clock manual: the deck's window runs paced (UIX11Window::OpenPaced over
// standard input and output), so a check captures it at set times.
void SetDeckWindowPaced(bool paced);
// kelmo play: the screen plays once the deck has loaded, and leaving play
// returns to it.
void SetDeckWindowPlays(bool plays);
// Whether the file at the path is a presentation, by its content.
bool IsPresentationFile(const std::string& path);
// The screen over the file: its load runs 0.1 s after the window shows, a
// protected deck with no password given asks for it in the window (Cancel
// ends with 3, "Load Failed" with 4). Without OUT the screen is read-only.
int RunPresentationWindow(const std::string& input, const PasswordOptions& options, const std::string& out,
    const UIExternalDisplayOption& externalDisplay);
// The same screen over a container file's entry, loaded already (input is
// its container path): Control+S saves into the container through the
// editor base, keeping the last saved content as a version, and the
// autosave writes beside it while there are edits to keep.
int RunContainerPresentationWindow(
    SpreadSheetObject& entry, const std::string& input, const UIExternalDisplayOption& externalDisplay);

} // namespace kelmo::tool
