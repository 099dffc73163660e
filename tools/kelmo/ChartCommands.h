#pragma once

// kelmo convert FILE OUT.pdf|OUT.png --chart N|all [--dpi D] and kelmo dump
// FILE canvas --chart N: the charts of `dump charts` drawn alone at their
// frame sizes.

#include <string>
#include <vector>

namespace kelmo::tool {

bool HasChartOption(const std::vector<std::string>& args);
int RunChartConvert(const std::vector<std::string>& args);
int RunChartCanvasDump(const std::vector<std::string>& args);

} // namespace kelmo::tool
