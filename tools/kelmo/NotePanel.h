#pragma once

// kelmo view NOTE --panel note: a plain text shown in a note on the
// control bench's pane (NotePanel.cpp).

#include <string>

namespace kelmo::tool {

// The note's host answers availableNoteWidth with width. In a window on
// $DISPLAY, else headless with steps on standard input; Control+S (or the
// step save) writes OUT as plain text (none: read-only).
int RunNotePanel(const std::string& input, const std::string& out, int width);

} // namespace kelmo::tool
