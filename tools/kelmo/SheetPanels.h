#pragma once

// Control-bench panels of kelmo view for the worksheet: the cursor keys
// through the key trapper over a workbook's first sheet, and the help page
// of one spreadsheet function.

#include <string>

namespace kelmo::tool {

// Whether this build has the panels' window.
bool HaveSheetPanels();
// "keys": FILE's first sheet with B2 selected; each key's name and the
// selection's A1 range printed, a line each. "function": the help page of
// the function named FILE (no file is read) in a 320 x 480 pane.
int RunSheetPanel(const std::string& panel, const std::string& argument, const std::string& out);

} // namespace kelmo::tool
