#pragma once

// The container's log: one line per event a person or an administrator
// should know of (a refused peer, a mistyped policy value). Lines go to
// standard error unless a sink is set (tests, a front end's own log).

#include <functional>
#include <string>

namespace kelmo {

// Writes "kelmo-office: container: LINE" (or hands LINE to the sink). Safe
// from any thread.
void ContainerLog(const std::string& line);
// Replaces the sink (null: standard error again); answers the old one. The
// sink may run under the container's own locks: it must not call into the
// container.
std::function<void(const std::string&)> SetContainerLogSink(std::function<void(const std::string&)> sink);

} // namespace kelmo
