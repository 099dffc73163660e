// Both ends of the paired watch's channel for the checks against other
// programs (tests/interop/watch_channel_socat.py):
//
//   watch_demo watch ROOT [OPTIONS]    the watch (kelmo container watch)
//   watch_demo publish ROOT RECORD     stores the JSON record under "state"
//                                      in the app group's store and, when
//                                      the write is confirmed, posts the
//                                      update notice
//
// publish exits 0 when the update was posted, 3 when the store did not
// confirm the write (nothing posted), 1 on a bad record.

#include "Platform/Container/DistributedNotificationCenter.h"
#include "Platform/Container/ObjectJSON.h"
#include "Platform/Container/UserDefaultsSuite.h"
#include "Platform/Container/WatchChannel.h"
#include "Platform/Container/WatchCommand.h"
#include "Platform/Foundation/Bundle.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace kelmo;

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "watch")
        return WatchChannel::RunWatchCommand({ args.begin() + 1, args.end() }, stdout, stderr);
    if (args.size() == 3 && args[0] == "publish") {
        std::ifstream in(args[2], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        RefPtr<Object> record = ObjectJSON::Parse(text.str(), &error);
        if (!record) {
            std::fprintf(stderr, "watch_demo: the record is not JSON: %s\n", error.c_str());
            return 1;
        }
        RefPtr<String> group = Bundle::InfoString(WatchChannel::kGroupContainerKey);
        std::unique_ptr<UserDefaultsSuite> store
            = group ? UserDefaultsSuite::Open(args[1], group->UTF8(), &error) : nullptr;
        if (!store || !store->setObject(record.get(), WatchChannel::kStateKey)) {
            std::fprintf(stderr, "watch_demo: the record was refused\n");
            return 1;
        }
        if (!store->synchronize())
            return 3;
        DistributedNotificationCenter(args[1]).post(WatchChannel::kUpdateNotice);
        return 0;
    }
    std::fprintf(stderr, "usage: watch_demo watch ROOT [OPTIONS] | watch_demo publish ROOT RECORD\n");
    return 2;
}
