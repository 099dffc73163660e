#pragma once

// kelmo play --gl-effect N: one GL effect view run headless between two
// pictures on the harness's virtual clock (the slide player's GL views, on
// their own), its frames written as PNG and its run described as JSON.

#include <string>
#include <vector>

namespace kelmo::tool {

// True when the arguments ask for --gl-effect.
bool WantsGLEffect(const std::vector<std::string>& args);
// Parses and runs; raises UsageError or CommandError.
int RunGLEffect(const std::vector<std::string>& args);

} // namespace kelmo::tool
