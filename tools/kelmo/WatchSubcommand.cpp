// kelmo container watch ROOT: the paired watch's side of the channel (its
// notices and the stored state), through the container layer's watch.

#include "ContainerSubcommands.h"

#include "Platform/Container/WatchCommand.h"

#include <cstdio>

namespace kelmo::tool {

namespace {

int RunWatch(const std::string& root, const std::vector<std::string>& args)
{
    std::vector<std::string> words { root };
    words.insert(words.end(), args.begin(), args.end());
    // --request goes to the program over the container's bus.
    return WatchChannel::RunWatchCommand(words, stdout, stderr, WatchChannel::SendRequestOverBus);
}

const ContainerSubcommandRegistration s_watch(
    { "watch", "[--group NAME] [--count N] [--timeout SECONDS] | --request next|previous|exit|stay [--salt N]",
        "act as the paired watch: print each notice the container's programs post and, after an update, the stored "
        "state as one JSON line",
        RunWatch });

} // namespace

} // namespace kelmo::tool
