#pragma once

// `kelmo container watch ROOT`: the paired watch's side of the channel, for
// scripts and checks. It prints each notice the container's programs post
// (one line, the name) and, after an update, the stored state as one JSON
// line; with --request it sends one watch request instead.
//
//   watch ROOT [--group NAME] [--count N] [--timeout SECONDS]
//   watch ROOT --request next|previous|exit|stay [--salt N]
//
// --count ends after N notices, --timeout after that many seconds (both for
// checks; by default it runs until interrupted). The group is the
// application's "KelmoGroupContainer" entry unless --group names another.
// Notices dropped (another user's, malformed) are counted on the error
// stream at the end.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kelmo::WatchChannel {

// Hands a request frame (RequestFrame's text) to the container's socket
// for the app; false with the reason in *error when it could not.
using RequestSender = std::function<bool(const std::string& root, const std::string& frame, std::string* error)>;

// The sender of the watch command: the frame to the container's program
// over its bus (ROOT/run/bus.sock, whose owner is this user's), waiting up
// to five seconds for its answer; false with the reason when no program
// listens, it refuses the frame or does not answer.
bool SendRequestOverBus(const std::string& root, const std::string& frame, std::string* error);

// args: what follows "watch" (ROOT first). The exit status: 0 done, 1 a
// failure (one line on err), 2 a usage error. Without a sender, --request
// fails.
int RunWatchCommand(
    const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const RequestSender& sendRequest = nullptr);

} // namespace kelmo::WatchChannel
