#pragma once

// `kelmo view` of a workbook (XLSX, XLSM, XLS, CSV: known by content): the
// spreadsheet editor screen in a window, loaded 0.1 s after it shows, the
// password asked for in the window; Control+S writes OUT, Control+Z and
// Control+Shift+Z undo and redo, Control+W closes.

#include "PasswordInput.h"

#include <string>

namespace kelmo::tool {

// Whether the file is a workbook by its content (false when it cannot be
// read or is under a password: its kind is not known until it is opened).
bool IsWorkbookFile(const std::string& path);
// The screen in a window of its own; the exit status as `kelmo view`'s.
int RunSheetEditorWindow(const std::string& input, const PasswordOptions& options, const std::string& out);

} // namespace kelmo::tool
