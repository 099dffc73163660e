#pragma once

// kelmo view --compose | --pick-picture --container DIR: the mail composer
// or the picture picker alone in a window on $DISPLAY, over the container.

#include <string>

namespace kelmo::tool {

// Whether this build has the two screens and a window back end.
bool HaveMailPictureWindows();
// The composer: Send puts the message into the container's Outbox. Prints
// "sent", "saved", "cancelled" or "failed: WHY" and ends when the composer
// reports; exit 1 when it failed.
int RunComposeWindow(const std::string& container);
// The picker: prints "picked PATH orientation N" (N the EXIF number, 1 up)
// or "cancelled", and ends.
int RunPickPictureWindow(const std::string& container);

} // namespace kelmo::tool
