#include "ContainerLog.h"

#include <cstdio>
#include <mutex>

namespace kelmo {

namespace {

std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& Sink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

} // namespace

void ContainerLog(const std::string& line)
{
    std::lock_guard<std::mutex> lock(LogMutex());
    // One line: a newline inside (a peer's text) must not start a forged one.
    std::string single;
    single.reserve(line.size());
    for (char c : line)
        single += (c == '\n' || c == '\r') ? ' ' : c;
    if (Sink())
        Sink()(single);
    else
        std::fprintf(stderr, "kelmo-office: container: %s\n", single.c_str());
}

std::function<void(const std::string&)> SetContainerLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(LogMutex());
    return std::exchange(Sink(), std::move(sink));
}

} // namespace kelmo
