#pragma once

// The names the paired watch and the presentation share, under our own
// prefix: the notices sent to the container's programs, the keys of a
// watch request, and the requests. A watch request reaches the app as a
// frame over the container's socket (whose peer's user is checked); the
// frame is a JSON object with the request and its salt, checked here.

#include "Platform/Foundation/Dictionary.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo::WatchChannel {

// The application's information key naming the app group.
inline constexpr std::u16string_view kGroupContainerKey = u"KelmoGroupContainer";
// The store's key of the state record.
inline constexpr std::u16string_view kStateKey = u"state";

inline constexpr std::string_view kStartNotice = "org.kelmo.wearable.start";
inline constexpr std::string_view kExitNotice = "org.kelmo.wearable.exit";
inline constexpr std::string_view kUpdateNotice = "org.kelmo.wearable.update";

// The in-app notice carrying a request, and the request's keys.
inline constexpr std::u16string_view kRequestNotice = u"org.kelmo.wearable.request";
inline constexpr std::u16string_view kRequestKey = u"org.kelmo.wearable.request";
inline constexpr std::u16string_view kSaltKey = u"org.kelmo.wearable.messageSalt";

inline constexpr std::u16string_view kNextSlide = u"org.kelmo.wearable.watch.nextSlide";
inline constexpr std::u16string_view kPreviousSlide = u"org.kelmo.wearable.watch.previousSlide";
inline constexpr std::u16string_view kShouldExit = u"org.kelmo.wearable.shouldExit";
inline constexpr std::u16string_view kShouldNotExit = u"org.kelmo.wearable.shouldNotExit";

// The frame's kind on the container's socket.
inline constexpr std::string_view kRequestFrameKind = "watch request";

// The request for a short word of the command line: next, previous, exit,
// stay.
std::optional<std::u16string> RequestForWord(std::string_view word);

// A request as the delegate's watch entry takes it: a dictionary with the
// request text and the salt (an integer).
Ref<Dictionary> MakeRequest(std::u16string_view request, int64_t salt);
// The request frame's JSON text.
std::string RequestFrame(std::u16string_view request, int64_t salt);
// A frame's request, checked: a JSON object whose request is text of at
// most kMaxRequestUnits and whose salt is an integer; null otherwise. The
// request need not be one of the four (the entry ignores others).
RefPtr<Dictionary> ParseRequestFrame(std::string_view text, std::string* error = nullptr);
inline constexpr size_t kMaxRequestUnits = 256;

} // namespace kelmo::WatchChannel
