#pragma once

// Notices between the programs of one container: a notice is its name,
// sent as one datagram to every socket in ROOT/run/notify/ (the folders
// 0700, each socket 0600). A centre that observes binds a socket of its
// own there (removed when it goes) and hears every notice posted by any
// program of the container, its own included.
//
// What comes in is outside input: each datagram's sender is checked from
// the credentials the kernel attaches (SO_PASSCRED) and dropped unless it
// is this user; a name must be 1 to kMaxNameBytes of valid UTF-8. The
// caller's loop watches descriptor() and calls deliverPending, which reads
// at most kMaxPerPass datagrams a call (the rest wait in the socket's
// bounded queue; what does not fit there is dropped by the kernel and
// counted by the sender) and calls each observer of the name on that loop.
// A loop with no descriptors to watch (a run loop) can attach the centre
// instead: it is then read on that loop at a short interval.

#include "Platform/Foundation/RunLoop.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class DistributedNotificationCenter final {
public:
    static constexpr size_t kMaxNameBytes = 256;
    static constexpr size_t kMaxPerPass = 1024;

    using Callback = std::function<void(const std::string& name)>;

    // The centre of the container at root (no socket until an observer).
    explicit DistributedNotificationCenter(std::string root);
    ~DistributedNotificationCenter();
    DistributedNotificationCenter(const DistributedNotificationCenter&) = delete;
    DistributedNotificationCenter& operator=(const DistributedNotificationCenter&) = delete;

    // Sends name to every socket in the folder; the number reached. A name
    // that is not 1 to kMaxNameBytes of UTF-8 is refused (0). Sockets of
    // programs gone are removed.
    size_t post(std::string_view name);
    // Calls callback for each notice of name (every name when empty);
    // binds the socket on first use. False, with the reason in *error, when
    // the socket could not be made.
    bool addObserver(std::string name, Callback callback, std::string* error = nullptr);
    void removeAllObservers() { m_observers.clear(); }

    // The socket to watch for reading; -1 before the first observer.
    int descriptor() const { return m_socket; }
    // Reads what has come and calls the observers; the notices delivered.
    size_t deliverPending();
    // Reads the socket on loop every interval seconds (until the centre
    // goes, or is attached elsewhere).
    void attach(RunLoop& loop, double interval = 0.05);

    struct Counts {
        size_t delivered = 0;
        size_t foreign = 0; // another user's, dropped
        size_t malformed = 0; // empty, too long or not UTF-8, dropped
        size_t undelivered = 0; // posts a full socket refused
    };
    const Counts& counts() const { return m_counts; }
    const std::string& socketPath() const { return m_socketPath; }
    const std::string& folder() const { return m_folder; }

private:
    bool makeFolder();
    bool bindSocket(std::string* error);

    std::string m_root;
    std::string m_folder;
    std::string m_socketPath;
    int m_socket = -1;
    RefPtr<Timer> m_timer;
    std::vector<std::pair<std::string, Callback>> m_observers;
    Counts m_counts;
};

} // namespace kelmo
