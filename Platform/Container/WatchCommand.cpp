/*
 * Either sends one watch request and ends, or listens for notices and prints them until a count, a
 * timeout or a signal stops it. RunWatchCommand parses the arguments first and picks the mode by
 * whether a request was given; sending goes through the caller's RequestSender, for which
 * SendRequestOverBus is the bus version. Listening happens on the calling thread: the loop polls
 * the notification centre's descriptor and lets it deliver to the observer, which prints and
 * counts. SIGINT and SIGTERM are taken over only while that loop runs.
 */
#include "Platform/Container/WatchCommand.h"

#include "Platform/Container/ContainerBus.h"
#include "Platform/Container/ContainerRoot.h"
#include "Platform/Container/DistributedNotificationCenter.h"
#include "Platform/Container/ObjectJSON.h"
#include "Platform/Container/UserDefaultsSuite.h"
#include "Platform/Container/WatchChannel.h"
#include "Platform/Foundation/Bundle.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <poll.h>

namespace kelmo::WatchChannel {

namespace {

// The handler does nothing but set this flag, as little else is allowed inside a signal handler;
// the loop reads it between polls.
volatile std::sig_atomic_t g_stop = 0;

void Stop(int)
{
    g_stop = 1;
}

// The whole text must be the number: "12" passes, while "12x", "+5", an empty text and a value out
// of range for T fail. The value may be changed even on failure, so callers must not use it then.
template <typename T> bool ParseNumber(const std::string& text, T& value)
{
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    return code == std::errc() && end == text.data() + text.size() && !text.empty();
}

constexpr const char* kUsage = "usage: kelmo container watch ROOT [--group NAME] [--count N] [--timeout SECONDS]\n"
                               "       kelmo container watch ROOT --request next|previous|exit|stay [--salt N]\n";

} // namespace

bool SendRequestOverBus(const std::string& root, const std::string& frame, std::string* error)
{
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = reason;
        return false;
    };
    std::optional<JSONValue> message = JSONValue::Parse(frame);
    if (!message || !message->isObject())
        return fail("the request is not a JSON object");
    // The frame from RequestFrame holds only the request and salt; the kind is added here because
    // the bus carries several sorts of message.
    message->set("type", JSONValue::String(std::string(kRequestFrameKind)));
    ContainerError failure;
    std::unique_ptr<ContainerRoot> opened = ContainerRoot::Open(root, &failure);
    if (!opened)
        return fail(failure.message);
    std::unique_ptr<ContainerBusClient> client = ContainerBusClient::Connect(*opened, &failure);
    if (!client)
        return fail("no program of the container listens: " + failure.message);
    if (!client->send(*message))
        return fail("the program closed the connection");
    std::string reason;
    std::optional<JSONValue> answer = client->receive(5000, &reason);
    if (!answer)
        return fail("no answer from the program: " + reason);
    const JSONValue* kind = answer->find("type");
    // Any answer whose type is not "ok" counts as a refusal, with its reason quoted when that is a
    // string.
    if (!kind || !kind->isString() || kind->string() != "ok") {
        const JSONValue* why = answer->find("reason");
        return fail("refused: " + (why && why->isString() ? why->string() : std::string("no reason")));
    }
    return true;
}

int RunWatchCommand(
    const std::vector<std::string>& args, std::FILE* out, std::FILE* err, const RequestSender& sendRequest)
{
    auto usage = [&](const std::string& message) {
        std::fprintf(err, "kelmo: %s\n%s", message.c_str(), kUsage);
        return 2;
    };
    // The root has to come first, so a leading '-' is taken as an option standing in its place.
    if (args.empty() || args[0].empty() || args[0][0] == '-')
        return usage("watch needs the container's root");
    const std::string root = args[0];
    std::string group;
    std::optional<std::u16string> request;
    int64_t salt = 0;
    long count = -1;
    double timeout = -1;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option in last position has no value to take, so it falls through to the final branch
        // and ends as a usage error.
        const bool more = i + 1 < args.size();
        if (a == "--group" && more) {
            group = args[++i];
        } else if (a == "--request" && more) {
            request = RequestForWord(args[++i]);
            if (!request)
                return usage("--request takes next, previous, exit or stay");
        } else if (a == "--salt" && more) {
            if (!ParseNumber(args[++i], salt))
                return usage("--salt takes an integer");
        } else if (a == "--count" && more) {
            if (!ParseNumber(args[++i], count) || count < 1)
                return usage("--count takes a positive integer");
        } else if (a == "--timeout" && more) {
            // Written as a negated comparison so that "nan", which from_chars accepts, is refused
            // as well.
            if (!ParseNumber(args[++i], timeout) || !(timeout > 0))
                return usage("--timeout takes a positive number of seconds");
        } else {
            return usage("unknown option " + a);
        }
    }
    // A request takes precedence: the group, count and timeout are not used, and the exit status
    // tells only whether the sender succeeded.
    if (request) {
        if (!sendRequest) {
            std::fprintf(err, "kelmo: requests go over the container's socket, which this program does not have\n");
            return 1;
        }
        std::string error;
        if (!sendRequest(root, RequestFrame(*request, salt), &error)) {
            std::fprintf(err, "kelmo: the request was not delivered: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (group.empty()) {
        if (RefPtr<String> name = Bundle::InfoString(kGroupContainerKey))
            group = name->UTF8();
    }
    // Checked once before listening, so a bad or absent group ends the command here and not at the
    // first update.
    if (!UserDefaultsSuite::IsValidName(group)) {
        std::fprintf(err, "kelmo: the group name is not one plain path component\n");
        return 1;
    }
    DistributedNotificationCenter centre(root);
    long heard = 0;
    std::string error;
    const bool bound = centre.addObserver(
        "",
        [&](const std::string& name) {
            std::fprintf(out, "%s\n", name.c_str());
            if (name == kUpdateNotice) {
                // A suite reads its file only when opened, so each update opens a new one to see
                // the latest state. When the store or its state cannot be had, "null" is printed,
                // so an update still gives two lines.
                std::unique_ptr<UserDefaultsSuite> store = UserDefaultsSuite::Open(root, group);
                Object* state = store ? store->objectForKey(kStateKey) : nullptr;
                const std::optional<std::string> line = state ? ObjectJSON::Serialize(*state) : std::nullopt;
                std::fprintf(out, "%s\n", line ? line->c_str() : "null");
            }
            // Flushed after each notice so that a script reading through a pipe sees it at once.
            std::fflush(out);
            ++heard;
        },
        &error);
    if (!bound) {
        std::fprintf(err, "kelmo: cannot watch %s: %s\n", root.c_str(), error.c_str());
        return 1;
    }
    // Cleared before the handlers go in: a flag left from an earlier run would end the loop at
    // once, and clearing it later could lose a new signal.
    g_stop = 0;
    struct sigaction action {
    }, oldInt {}, oldTerm {};
    action.sa_handler = Stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
    const auto start = std::chrono::steady_clock::now();
    while (!g_stop && (count < 0 || heard < count)) {
        // Waits are at most 200 ms because a signal landing between the flag test and poll does
        // not interrupt that poll; the flag is then seen on the next turn.
        int wait = 200;
        if (timeout > 0) {
            const double left
                = timeout - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (left <= 0)
                break;
            // The added millisecond keeps the last wait from rounding down to zero: with 0.4 ms
            // left, 1.4 becomes a 1 ms wait and not a busy turn.
            wait = int(std::min(200.0, left * 1000 + 1));
        }
        pollfd watched { centre.descriptor(), POLLIN, 0 };
        const int ready = poll(&watched, 1, wait);
        // An interrupted poll is no failure; the loop goes back to test the flag.
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0)
            centre.deliverPending();
    }
    // The caller's earlier signal handling is put back, since this may run inside a larger
    // program.
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    const DistributedNotificationCenter::Counts& counts = centre.counts();
    if (counts.foreign || counts.malformed)
        std::fprintf(
            err, "kelmo: dropped %zu notices of another user and %zu malformed\n", counts.foreign, counts.malformed);
    // Ending early is a failure only when a count was asked for: 2 notices of 3 at the timeout
    // give 1, while a timeout without --count gives 0.
    if (count > 0 && heard < count) {
        std::fprintf(err, "kelmo: %ld of %ld notices came\n", heard, count);
        return 1;
    }
    return 0;
}

} // namespace kelmo::WatchChannel
