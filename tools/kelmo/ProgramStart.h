#pragma once

namespace kelmo::tool {

// What every kelmo process sets up before its command runs: the file-size
// signal ignored, the fixed clock of SOURCE_DATE_EPOCH, the check roads
// asked for in the environment, plain text registered, documents left to
// the process's end.
void StartCommandProcess();

} // namespace kelmo::tool
