#pragma once

// How the sheet printers show a formula cell of a workbook file.

namespace kelmo::tool {

// Whether each formula cell shows the result stored in the file (true) or
// the one computed now; consulted by the sheet printers.
void SetShowStoredResults(bool stored);
bool ShowStoredResults();

} // namespace kelmo::tool
