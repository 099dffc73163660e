#pragma once

// kelmo view FILE [-o OUT] --panel NAME [--object N]: one panel of the
// app's control bench over FILE's screen, in a window on $DISPLAY, or,
// without a display, headless with the steps read from standard input.
// With a container (its root's host path), FILE is a container path,
// loaded and saved through its entry, and the container's pictures and
// policy are the ones the panels see.

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo::tool {

// Whether NAME is a panel of the bench (not the worksheet's keys/function).
bool IsBenchPanel(const std::string& name);
// The bench's panel names, comma separated, for usage errors and help.
std::string BenchPanelNames();

// The drawing object of --object: its number from 0 (-1: none), and for a
// member of its group the member's index at each level below it ("3/2").
struct BenchObject {
    int64_t index = -1;
    std::vector<int64_t> members;
};

int RunBenchPanel(const std::string& panel, const std::string& input, const std::string& out, const BenchObject& object,
    const std::string& container = std::string());

} // namespace kelmo::tool
