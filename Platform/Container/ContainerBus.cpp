/*
 * Runs a local message bus over a Unix socket in the container's /run folder, passing JSON objects
 * as length-prefixed frames. One thread owns the polling: it accepts peers, reads and checks their
 * frames, hands requests, replies and other events to the installed handlers, and runs deferred
 * jobs. Calls from other threads put frames into a peer's output buffer under m_mutex and then
 * wake that thread, which does the sending. Attached files are copied under /tmp/outgoing before a
 * message names them. A client must register an app name before most frame types are accepted. The
 * client class at the end speaks the same framing over a blocking socket.
 */
#include "ContainerBus.h"

#include "ContainerLog.h"
#include "WatchChannel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelmo {

namespace {

// Most significant byte first, matching the shifts in ContainerFrameReader::next(). A length of
// 300 becomes 00 00 01 2c.
std::vector<uint8_t> LengthPrefix(uint32_t length)
{
    return { uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length) };
}

// The socket's address through a descriptor of its folder: never longer
// than sockaddr_un allows, whatever the root's host path, and resolved
// through the folder already checked.
bool SocketAddress(int folderFd, sockaddr_un& address)
{
    // The zeroing also supplies the terminator: the memcpy below leaves it out, and the size check
    // keeps at least one zero byte after the path.
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::string path = "/proc/self/fd/" + std::to_string(folderFd) + "/" + ContainerBus::kSocketName;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// A missing member and one of another type both come back empty, so callers treat an empty string
// as "not given".
std::string StringMember(const JSONValue& message, const char* key)
{
    const JSONValue* value = message.find(key);
    return value && value->isString() ? value->string() : std::string();
}

// Accepts true or a non-zero integer, so 1 and -1 count as true. A missing member, 0 or the string
// "true" gives false.
bool BooleanMember(const JSONValue& message, const char* key)
{
    const JSONValue* value = message.find(key);
    return value && ((value->isBoolean() && value->boolean()) || (value->integer() && *value->integer() != 0));
}

JSONValue PathList(const std::vector<std::string>& paths)
{
    JSONValue list = JSONValue::Array();
    for (const std::string& path : paths)
        list.append(JSONValue::String(path));
    return list;
}

// A path without a slash is returned whole: "/docs/a.txt" and "a.txt" both give "a.txt".
std::string LastComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The prefix counts the bytes of the JSON text and not its own four, so a text of 300 bytes makes
// a frame of 304. The reader at the other end refuses lengths of 0 or above kMaxFrameBytes.
std::vector<uint8_t> EncodeContainerFrame(const JSONValue& message)
{
    std::string text = message.Serialize();
    std::vector<uint8_t> frame = LengthPrefix(static_cast<uint32_t>(text.size()));
    frame.insert(frame.end(), text.begin(), text.end());
    return frame;
}

// Adds received bytes, which may hold part of a frame or several. After a fault they are dropped,
// because the start of the next frame can no longer be known.
void ContainerFrameReader::append(std::span<const uint8_t> bytes)
{
    if (!m_fault.empty())
        return;
    // Frames already handed out are removed here in one go. next() only moves m_at forward, so
    // taking many small frames from one read does not shift the buffer each time.
    if (m_at) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_at));
        m_at = 0;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

// Takes at most one frame per call, so callers loop until NeedMore. A fault is kept in m_fault and
// returned by each later call; message is set only with Result::Frame.
ContainerFrameReader::Result ContainerFrameReader::next(JSONValue& message, std::string& fault)
{
    if (!m_fault.empty()) {
        fault = m_fault;
        return Result::Fault;
    }
    size_t held = m_buffer.size() - m_at;
    if (held < 4)
        return Result::NeedMore;
    const uint8_t* head = m_buffer.data() + m_at;
    uint32_t length
        = (uint32_t(head[0]) << 24) | (uint32_t(head[1]) << 16) | (uint32_t(head[2]) << 8) | uint32_t(head[3]);
    // Checked before waiting for the body, so a huge announced length is refused after four bytes
    // instead of being buffered.
    if (length == 0 || length > kMaxFrameBytes) {
        m_fault = "frame of " + std::to_string(length) + " bytes (1 to " + std::to_string(kMaxFrameBytes) + ")";
        fault = m_fault;
        return Result::Fault;
    }
    // Subtracting from held, known to be at least 4 here, cannot wrap. With 10 bytes held and a
    // length of 8, 6 < 8 means waiting for two more.
    if (held - 4 < length)
        return Result::NeedMore;
    // This view points into m_buffer, so it must not be used after the next append(), which may
    // move or erase those bytes.
    std::string_view text(reinterpret_cast<const char*>(head + 4), length);
    m_at += 4 + size_t(length);
    std::string why;
    std::optional<JSONValue> value = JSONValue::Parse(text, &why);
    if (!value) {
        m_fault = "invalid JSON: " + why;
        fault = m_fault;
        return Result::Fault;
    }
    message = std::move(*value);
    return Result::Frame;
}

// One accepted connection. Once it is in m_peers, the bus's thread alone removes it while running;
// stop() clears the rest after joining. A Peer reference on that thread therefore stays valid even
// while the mutex is released.
struct ContainerBus::Peer {
    // Stays open after closePeer() until the end of a pass in run(), so the kernel cannot give the
    // same number to a new connection while the old entry is still listed.
    int fd = -1;
    uid_t uid = 0;
    pid_t pid = 0;
    std::string app; // empty until registered
    std::vector<ContainerService> services;
    ContainerFrameReader input;
    // Frames waiting to be sent. The first outputSent bytes have gone out already; both are reset
    // once everything is sent, so the unsent amount is output.size() - outputSent.
    std::vector<uint8_t> output;
    size_t outputSent = 0;
    // When the frame now being received began. Later pieces of the same frame do not move it, so
    // sending a byte at a time does not extend the limit.
    std::chrono::steady_clock::time_point frameStarted;
    // Set by closePeer(). The entry then takes no more frames and is skipped by lookups until
    // run() erases it.
    bool closed = false;
};

ContainerBus::ContainerBus(const ContainerRoot& root, const ContainerPolicy& policy, std::string app)
    : m_root(root),
      m_policy(policy),
      m_app(std::move(app))
{
}

ContainerBus::~ContainerBus()
{
    stop();
}

// The readable path, used here in error texts. Binding goes through SocketAddress() instead, so
// the length of this one does not matter.
std::string ContainerBus::socketPath() const
{
    return m_root.hostPath() + "/run/" + kSocketName;
}

// Returns true at once if the thread already exists. Each failure after opening the folder goes
// through stop(), which releases whatever was opened so far, so a later start() begins afresh.
bool ContainerBus::start(ContainerError* error)
{
    if (m_thread.joinable())
        return true;
    const ContainerFileSystem& fs = m_root.fileSystem();
    if (!fs.createFolder("/run", error))
        return false;
    m_runFd = fs.openFolder("/run", error);
    if (m_runFd < 0)
        return false;
    sockaddr_un address;
    if (!SocketAddress(m_runFd, address)) {
        stop();
        return Fail(error, ContainerErrorCode::IO, "socket path too long");
    }
    // The entry itself is examined, not what a link points to: a symbolic link in this place is
    // not a socket, is never connected to, and is unlinked as a link.
    struct stat st;
    if (::fstatat(m_runFd, kSocketName, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // Another program listening there keeps it; a stale socket goes.
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bool live = probe >= 0 && S_ISSOCK(st.st_mode)
            && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (probe >= 0)
            ::close(probe);
        // m_listenFd is still -1 here, and stop() unlinks the socket only when it is open. Backing
        // out therefore leaves the other program's socket in place.
        if (live) {
            stop();
            return Fail(error, ContainerErrorCode::Exists, "'" + socketPath() + "': another program listens there");
        }
        // A folder is refused; any other kind of entry is unlinked, since bind() fails while the
        // name exists.
        if (S_ISDIR(st.st_mode) || ::unlinkat(m_runFd, kSocketName, 0) != 0) {
            stop();
            return Fail(error, ContainerErrorCode::IO, "'" + socketPath() + "': cannot replace the stale socket");
        }
    }
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0) {
        int err = errno;
        stop();
        return Fail(error, ContainerErrorCode::IO, std::string("socket: ") + std::strerror(err), err);
    }
    // The socket is made private at once; run/ (0700) keeps others out
    // meanwhile. The umask is left alone: it is the whole process's.
    int bound = ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Saved straight after bind(), before another call can change errno. If bind() succeeded, the
    // error comes from fchmodat() or listen() instead.
    int bindErrno = errno;
    // The order matters: no one can connect before listen(), so the mode is already 0600 when the
    // first connection becomes possible.
    if (bound != 0 || ::fchmodat(m_runFd, kSocketName, S_IRUSR | S_IWUSR, 0) != 0 || ::listen(m_listenFd, 128) != 0) {
        int err = bound != 0 ? bindErrno : errno;
        stop();
        return Fail(error, ContainerErrorCode::IO, "'" + socketPath() + "': " + std::strerror(err), err);
    }
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        int err = errno;
        stop();
        return Fail(error, ContainerErrorCode::IO, std::string("eventfd: ") + std::strerror(err), err);
    }
    // Copies of attachments left by an earlier run.
    fs.remove("/tmp/outgoing");
    // Cleared before the thread is created, because run() tests it first and an earlier stop() has
    // left it true.
    m_stopping = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

// Joins the thread first, so peers and descriptors are released with nobody polling them. Must not
// be called from a handler or local provider: those run on the bus's thread, which cannot join
// itself. Calling it twice, or after a failed start(), does nothing more, as each descriptor is
// reset to -1.
void ContainerBus::stop()
{
    if (m_thread.joinable()) {
        // Set before wake(), so that the thread finds it true when poll() returns. Without the
        // wake-up the join could last until the poll timeout.
        m_stopping = true;
        wake();
        m_thread.join();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& peer : m_peers) {
        if (peer->fd >= 0)
            ::close(peer->fd);
    }
    m_peers.clear();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        // Unlinking needs m_runFd, so that descriptor is closed last.
        if (m_runFd >= 0)
            ::unlinkat(m_runFd, kSocketName, 0);
    }
    if (m_wakeFd >= 0) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
    }
    if (m_runFd >= 0) {
        ::close(m_runFd);
        m_runFd = -1;
    }
}

// Makes poll() in run() return so that new output or jobs are seen at once. The eventfd adds up
// its writes, so several wake-ups before the next read collapse into one. A write that fails
// because the counter is full loses nothing, as the descriptor is then readable already.
void ContainerBus::wake()
{
    if (m_wakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
}

// May be called while the bus runs. Handlers are copied under the lock before use, so a call
// already under way finishes with the old one. They run on the bus's thread, and a slow one delays
// all peers.
void ContainerBus::setRequestHandler(std::function<void(const ContainerRequest&)> handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requestHandler = std::move(handler);
}

void ContainerBus::setReplyHandler(std::function<void(const ContainerReply&)> handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replyHandler = std::move(handler);
}

void ContainerBus::setOpenHandler(std::function<void(const std::string&, const std::string&)> handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openHandler = std::move(handler);
}

void ContainerBus::setAuthorisationHandler(std::function<void(int64_t, int64_t)> handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_authorisationHandler = std::move(handler);
}

void ContainerBus::setWatchRequestHandler(std::function<void(const std::string&)> handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_watchRequestHandler = std::move(handler);
}

// Answers requests addressed to app inside this process. sendRequest() looks here before it looks
// at connected peers, so a provider takes precedence over a peer registered under the same name. A
// second call for the same app replaces the first.
void ContainerBus::setLocalProvider(
    const std::string& app, std::function<JSONValue(const ContainerRequest&, const std::string&)> handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_localProviders[app] = std::move(handler);
}

// Counts connections that have not registered yet, but not those closed and still waiting to be
// erased.
size_t ContainerBus::peerCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (const auto& peer : m_peers)
        count += !peer->closed;
    return count;
}

// The bus's thread: one poll over the listening socket, the wake-up and
// every peer, so no peer can hold up another.
void ContainerBus::run()
{
    std::vector<pollfd> entries;
    while (!m_stopping) {
        entries.clear();
        // The two fixed entries must stay at indexes 0 and 1; peers are read from index 2 on.
        entries.push_back({ m_listenFd, POLLIN, 0 });
        entries.push_back({ m_wakeFd, POLLIN, 0 });
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const auto& peer : m_peers) {
                short events = POLLIN;
                // Asked for only while bytes are waiting. An idle socket is nearly always
                // writable, so asking regardless would make poll() return at once on each pass.
                if (peer->output.size() > peer->outputSent)
                    events |= POLLOUT;
                entries.push_back({ peer->fd, events, 0 });
            }
        }
        // The wait is held between 10 and 1000 ms so that overdue frames are noticed without any
        // traffic: a frame timeout of 5000 gives a wait of 1000, one of 3 gives 10.
        int ready = ::poll(
            entries.data(), entries.size(), int(std::min<int64_t>(1000, std::max<int64_t>(10, m_frameTimeout.load()))));
        if (ready < 0 && errno != EINTR)
            break;
        if (m_stopping)
            break;
        if (entries[1].revents & POLLIN) {
            uint64_t count = 0;
            // One read sets the counter back to zero. Left unread, it would keep poll() returning
            // at once.
            [[maybe_unused]] ssize_t got = ::read(m_wakeFd, &count, sizeof count);
        }
        if (entries[0].revents & POLLIN)
            acceptPeers();
        // Jobs are swapped out and run without the lock, so a provider or reply handler may call
        // the bus again. Whatever it queues waits for the next pass.
        std::vector<std::function<void()>> jobs;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            jobs.swap(m_jobs);
        }
        for (auto& job : jobs)
            job();
        auto now = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(m_mutex);
        for (size_t i = 2; i < entries.size(); ++i) {
            // Looked up again by descriptor because m_peers may have changed since the entries
            // were built. Peers accepted in this pass have no entry yet and get their turn in the
            // next one.
            auto it = std::find_if(m_peers.begin(), m_peers.end(),
                [fd = entries[i].fd](const std::unique_ptr<Peer>& peer) { return peer->fd == fd; });
            if (it == m_peers.end())
                continue;
            Peer& peer = **it;
            if (!peer.closed && (entries[i].revents & POLLOUT)) {
                while (peer.outputSent < peer.output.size()) {
                    ssize_t n = ::send(peer.fd, peer.output.data() + peer.outputSent,
                        peer.output.size() - peer.outputSent, MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                        break;
                    if (n <= 0) {
                        closePeer(peer, "cannot be written to");
                        break;
                    }
                    peer.outputSent += size_t(n);
                }
                // Clearing only when everything has gone avoids shifting the buffer after each
                // partial send. Otherwise outputSent marks where the next pass continues.
                if (peer.outputSent == peer.output.size()) {
                    peer.output.clear();
                    peer.outputSent = 0;
                }
            }
            // A hang-up or error also goes to readPeer(): recv() first yields any data still held,
            // then the end or the error that closes the peer. The lock is released because
            // readPeer() takes the same non-recursive mutex.
            if (!peer.closed && (entries[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                lock.unlock();
                readPeer(peer);
                lock.lock();
            }
            // Only a peer in the middle of a frame can time out; an idle one may stay connected
            // indefinitely. With a limit of 5000 ms, a frame begun at 0 and still incomplete in a
            // pass at 5100 closes the peer.
            if (!peer.closed && peer.input.holdsPartialFrame()
                && now - peer.frameStarted > std::chrono::milliseconds(m_frameTimeout.load()))
                closePeer(peer, "sent no whole frame within " + std::to_string(m_frameTimeout.load()) + " ms");
        }
        // The one place in the running loop where descriptors are closed and peers erased, after
        // all references to them in this pass are done with.
        for (auto it = m_peers.begin(); it != m_peers.end();) {
            if ((*it)->closed) {
                ::close((*it)->fd);
                it = m_peers.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Takes all waiting connections until the non-blocking accept4() has none left. Each must come
// from a process with this process's effective user id and fit under kMaxPeers; otherwise it is
// logged and closed without a frame being sent.
void ContainerBus::acceptPeers()
{
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN, or out of descriptors: try at the next pass
        }
        ucred credentials {};
        socklen_t length = sizeof credentials;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials) {
            ContainerLog("bus: a connection without credentials closed");
            ::close(fd);
            continue;
        }
        if (credentials.uid != ::geteuid()) {
            ContainerLog("bus: a connection of uid " + std::to_string(credentials.uid) + " (pid "
                + std::to_string(credentials.pid) + ") closed: not this user");
            ::close(fd);
            continue;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // Peers already marked closed do not count towards the limit, though their descriptors are
        // still open until the end of the pass.
        size_t open = 0;
        for (const auto& peer : m_peers)
            open += !peer->closed;
        if (open >= kMaxPeers) {
            ContainerLog("bus: a connection of pid " + std::to_string(credentials.pid)
                + " closed: " + std::to_string(kMaxPeers) + " peers already connected");
            ::close(fd);
            continue;
        }
        auto peer = std::make_unique<Peer>();
        peer->fd = fd;
        peer->uid = credentials.uid;
        peer->pid = credentials.pid;
        m_peers.push_back(std::move(peer));
    }
}

// Needs the lock. It only marks the peer and shuts the socket down in both directions; run()
// closes the descriptor and erases the entry later. Callers may therefore go on using the
// reference, and a second call does nothing.
void ContainerBus::closePeer(Peer& peer, const std::string& why)
{
    if (peer.closed)
        return;
    ContainerLog("bus: peer " + (peer.app.empty() ? "pid " + std::to_string(peer.pid) : "'" + peer.app + "'")
        + " closed: " + why);
    peer.closed = true;
    ::shutdown(peer.fd, SHUT_RDWR);
}

// Needs the lock. Nothing is sent here, so a caller on another thread must call wake() afterwards;
// on the bus's own thread the next pass picks the output up. A frame for a closed peer is dropped
// without a word to the caller.
void ContainerBus::queueFrame(Peer& peer, const JSONValue& message)
{
    if (peer.closed)
        return;
    std::vector<uint8_t> frame = EncodeContainerFrame(message);
    // Counts unsent bytes only. A peer that stops reading is closed once the next frame would pass
    // kMaxQueuedBytes, which bounds the memory it can take up.
    if (peer.output.size() - peer.outputSent + frame.size() > kMaxQueuedBytes) {
        closePeer(peer, "does not read what it is sent");
        return;
    }
    peer.output.insert(peer.output.end(), frame.begin(), frame.end());
}

// Needs the lock. With close false the peer may carry on, as the frame's boundaries were sound and
// only its content was refused. With close true the connection ends, since what follows in the
// stream cannot be relied on.
void ContainerBus::refuse(Peer& peer, const std::string& reason, bool close)
{
    JSONValue error = JSONValue::Object();
    error.set("type", JSONValue::String("error"));
    error.set("reason", JSONValue::String(reason));
    queueFrame(peer, error);
    if (close) {
        // The error goes out before the connection is shut.
        if (peer.outputSent < peer.output.size()) [[maybe_unused]]
            ssize_t n = ::send(peer.fd, peer.output.data() + peer.outputSent, peer.output.size() - peer.outputSent,
                MSG_NOSIGNAL | MSG_DONTWAIT);
        closePeer(peer, reason);
    } else {
        ContainerLog("bus: refused from "
            + (peer.app.empty() ? "pid " + std::to_string(peer.pid) : "'" + peer.app + "'") + ": " + reason);
    }
}

// Called on the bus's thread without the lock; takes it around each frame.
void ContainerBus::readPeer(Peer& peer)
{
    uint8_t buffer[65536];
    // A few reads per pass, so one peer sending without pause cannot keep
    // the others waiting.
    for (int reads = 0; reads < 16; ++reads) {
        ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            closePeer(peer, peer.input.holdsPartialFrame() ? "connection ended inside a frame" : "connection ended");
            return;
        }
        // Must come before append(): the clock starts only when these bytes open a new frame, not
        // when they continue one.
        if (!peer.input.holdsPartialFrame())
            peer.frameStarted = std::chrono::steady_clock::now();
        peer.input.append({ buffer, size_t(n) });
        // Every whole frame now held; the rest waits.
        for (;;) {
            JSONValue message;
            std::string fault;
            ContainerFrameReader::Result result = peer.input.next(message, fault);
            if (result == ContainerFrameReader::Result::NeedMore)
                break;
            if (result == ContainerFrameReader::Result::Fault) {
                refuse(peer, fault, true);
                return;
            }
            if (!message.isObject() || !message.find("type") || !message.find("type")->isString()) {
                refuse(peer, "a frame is not an object with a type", true);
                return;
            }
            handleFrame(peer, message);
            // handleFrame() may have released the lock or filled the output, so the peer can have
            // been closed meanwhile. Frames still in its buffer are then ignored.
            if (peer.closed)
                return;
            // The next frame's time starts when this one is done.
            peer.frameStarted = std::chrono::steady_clock::now();
        }
    }
}

// Fills paths in the order given. A missing or null list counts as no attachments. One bad item
// refuses the whole list, and reason then says why; paths may hold the items before it, so it is
// of use only on true.
bool ContainerBus::checkAttachments(const JSONValue* list, std::vector<std::string>& paths, std::string& reason) const
{
    paths.clear();
    if (!list || list->isNull())
        return true;
    if (!list->isArray()) {
        reason = "attachments are not a list";
        return false;
    }
    if (list->items().size() > kMaxAttachments) {
        reason
            = std::to_string(list->items().size()) + " attachments (at most " + std::to_string(kMaxAttachments) + ")";
        return false;
    }
    for (const JSONValue& item : list->items()) {
        if (!item.isString()) {
            reason = "an attachment is not a path";
            return false;
        }
        ContainerError error;
        std::optional<ContainerFileStatus> status = m_root.fileSystem().status(item.string(), &error);
        // status is empty when the lookup fails, and only then is error.message used; a folder is
        // found without an error and needs its own text.
        if (!status || status->isFolder) {
            reason = "attachment refused: " + (status ? "'" + item.string() + "' is a folder" : error.message);
            return false;
        }
        paths.push_back(item.string());
    }
    return true;
}

// With the lock held; handlers run after it is released (queued on the
// thread as deferred calls).
void ContainerBus::handleFrame(Peer& peer, const JSONValue& message)
{
    const std::string type = message.find("type")->string();
    if (type == "register") {
        std::string app = StringMember(message, "app");
        if (app.empty() || app.size() > 255) {
            refuse(peer, "register without an app identifier", false);
            return;
        }
        // Registering again replaces both the name and the services. Names are not checked for
        // duplicates; sendRequest() and replyToRequest() use the first open peer that matches.
        peer.app = app;
        peer.services.clear();
        if (const JSONValue* services = message.find("services"); services && services->isArray()) {
            for (const JSONValue& service : services->items()) {
                // Entries without a string id are skipped and do not count towards the limit,
                // which is the same kMaxAttachments used for attachments.
                if (service.isObject() && !StringMember(service, "id").empty())
                    peer.services.push_back({ StringMember(service, "id"), StringMember(service, "version") });
                if (peer.services.size() >= kMaxAttachments)
                    break;
            }
        }
        JSONValue ok = JSONValue::Object();
        ok.set("type", JSONValue::String("ok"));
        queueFrame(peer, ok);
        return;
    }
    // These two types work without a name, so peer.app may be empty in their branches below.
    if (peer.app.empty() && type != "auth" && type != WatchChannel::kRequestFrameKind) {
        refuse(peer, "'" + type + "' before register", false);
        return;
    }
    std::vector<std::string> attachments;
    std::string reason;
    // Checked before either branch, so handlers see only paths that existed and were not folders
    // at this moment.
    if ((type == "request" || type == "reply") && !checkAttachments(message.find("attachments"), attachments, reason)) {
        refuse(peer, reason, false);
        return;
    }
    if (type == "request") {
        ContainerRequest request;
        request.application = peer.app; // the registered sender, never a claimed one
        request.service = StringMember(message, "service");
        request.version = StringMember(message, "version");
        request.method = StringMember(message, "method");
        if (const JSONValue* parameters = message.find("parameters"))
            request.parameters = *parameters;
        request.attachments = std::move(attachments);
        request.requestId = StringMember(message, "id");
        request.foreground = BooleanMember(message, "foreground");
        // The handler is copied while the lock is held, so replacing it during the call does not
        // destroy the one running.
        if (auto handler = m_requestHandler) {
            m_mutex.unlock();
            handler(request);
            m_mutex.lock();
        }
        return;
    }
    if (type == "reply") {
        ContainerReply reply;
        reply.application = peer.app;
        if (const JSONValue* parameters = message.find("parameters"))
            reply.parameters = *parameters;
        reply.bringToFront = BooleanMember(message, "front");
        reply.attachments = std::move(attachments);
        reply.requestId = StringMember(message, "id");
        // The answer to one of ours: its copies are no longer needed.
        bool ours = m_outstanding.erase(reply.requestId) > 0;
        m_mutex.unlock();
        if (ours)
            m_root.fileSystem().remove("/tmp/outgoing/" + reply.requestId);
        if (auto handler = m_replyHandler)
            handler(reply);
        m_mutex.lock();
        return;
    }
    if (type == "open") {
        std::string path = StringMember(message, "path");
        ContainerError error;
        std::optional<ContainerFileStatus> status = m_root.fileSystem().status(path, &error);
        if (!status || status->isFolder) {
            refuse(peer, "open refused: " + (status ? "'" + path + "' is a folder" : error.message), false);
            return;
        }
        if (auto handler = m_openHandler) {
            std::string source = StringMember(message, "source");
            m_mutex.unlock();
            // A source named by the peer goes first; without one, the registered name is passed.
            handler(path, source.empty() ? peer.app : source);
            m_mutex.lock();
        }
        return;
    }
    if (type == "auth") {
        const JSONValue* authType = message.find("authType");
        const JSONValue* code = message.find("code");
        // Both must be present and hold an integer; a string such as "3" is refused. Zero is
        // accepted, since only the presence of a value is tested.
        if (!authType || !code || !authType->integer() || !code->integer()) {
            refuse(peer, "auth without integer authType and code", false);
            return;
        }
        if (auto handler = m_authorisationHandler) {
            m_mutex.unlock();
            handler(*authType->integer(), *code->integer());
            m_mutex.lock();
        }
        JSONValue ok = JSONValue::Object();
        ok.set("type", JSONValue::String("ok"));
        // Queued after the handler has returned, so the "ok" tells the peer that the call is
        // finished. If the peer was closed meanwhile, queueFrame() drops it.
        queueFrame(peer, ok);
        return;
    }
    if (type == WatchChannel::kRequestFrameKind) {
        // The peer's user was checked when it connected; the salt against
        // repeats is the receiver's.
        const std::string frame = message.Serialize();
        std::string why;
        // Parsed here only to refuse a malformed request with a reason. The handler receives the
        // serialised text, not the parsed result.
        if (!WatchChannel::ParseRequestFrame(frame, &why)) {
            refuse(peer, "watch request refused: " + why, false);
            return;
        }
        if (auto handler = m_watchRequestHandler) {
            m_mutex.unlock();
            handler(frame);
            m_mutex.lock();
        }
        JSONValue ok = JSONValue::Object();
        ok.set("type", JSONValue::String("ok"));
        queueFrame(peer, ok);
        return;
    }
    // The type comes from the peer, so only its first 40 bytes are repeated in the answer and the
    // log.
    refuse(peer, "unknown frame type '" + type.substr(0, 40) + "'", false);
}

// Lists configured apps first, as not running, then merges in the connected peers. A peer already
// listed is marked as running, while an unknown one is added under its own name. Any type other
// than 0 gives an empty list.
std::vector<ContainerProvider> ContainerBus::serviceProviders(
    const std::string& service, const std::string& version, int type) const
{
    std::vector<ContainerProvider> providers;
    if (type != 0)
        return providers;
    // An empty version matches any. With entries "1.0" and "2.0" of one service, "" accepts both
    // and "2.0" only the second.
    auto matches = [&](const std::vector<ContainerService>& services) {
        for (const ContainerService& entry : services) {
            if (entry.identifier == service && (version.empty() || entry.version == version))
                return true;
        }
        return false;
    };
    // Holding the shared pointer keeps this set of settings alive for the whole loop.
    std::shared_ptr<const ContainerSettings> settings = m_policy.current();
    for (const ContainerApp& app : settings->apps) {
        if (app.insideContainer && matches(app.services))
            providers.push_back({ app.identifier, app.identifier, app.name, app.services, false });
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& peer : m_peers) {
        if (peer->closed || peer->app.empty() || !matches(peer->services))
            continue;
        // The search covers peers added earlier in this loop too, so two connections under one
        // name give one provider.
        auto known = std::find_if(providers.begin(), providers.end(),
            [&](const ContainerProvider& provider) { return provider.identifier == peer->app; });
        if (known != providers.end()) {
            known->running = true;
            continue;
        }
        providers.push_back({ peer->app, peer->app, peer->app, peer->services, true });
    }
    // A local provider needs no connection to answer. It only marks apps already in the list and
    // adds none.
    for (ContainerProvider& provider : providers) {
        if (m_localProviders.count(provider.identifier))
            provider.running = true;
    }
    return providers;
}

// The counter and six random bytes in hex, such as "r5-" followed by 12 digits. It holds no slash,
// so it can serve as one folder name under /tmp/outgoing.
std::string ContainerBus::newRequestId()
{
    uint8_t random[6] = {};
    // If getrandom() fails or returns too few bytes, the counter alone still keeps the ids of this
    // bus apart.
    if (::getrandom(random, sizeof random, 0) != sizeof random)
        std::memset(random, 0, sizeof random);
    static const char hex[] = "0123456789abcdef";
    std::string id = "r" + std::to_string(m_nextId++) + "-";
    for (uint8_t byte : random) {
        // High half first: byte 0xa7 adds 'a', then '7'.
        id += hex[byte >> 4];
        id += hex[byte & 15];
    }
    return id;
}

// Copies keep the order of attachments. With none, it succeeds and creates no folder. If a write
// fails part-way, the whole folder is removed.
bool ContainerBus::copyAttachments(const std::vector<std::string>& attachments, const std::string& id,
    std::vector<std::string>& copies, ContainerError* error)
{
    copies.clear();
    if (attachments.size() > kMaxAttachments)
        return Fail(error, ContainerErrorCode::Refused, std::to_string(attachments.size()) + " attachments");
    const ContainerFileSystem& fs = m_root.fileSystem();
    // Every attachment is read before anything is written: one refused
    // path refuses the request with nothing left behind.
    std::vector<std::vector<uint8_t>> contents;
    for (const std::string& path : attachments) {
        std::optional<std::vector<uint8_t>> bytes = fs.readFile(path, error);
        if (!bytes) {
            if (error)
                error->message = "attachment refused: " + error->message;
            return false;
        }
        contents.push_back(std::move(*bytes));
    }
    if (attachments.empty())
        return true;
    std::string folder = "/tmp/outgoing/" + id;
    if (!fs.createFolder(folder, error))
        return false;
    for (size_t i = 0; i < attachments.size(); ++i) {
        std::string name = LastComponent(attachments[i]);
        std::string copy = folder + "/" + name;
        // The same name twice: the later ones go into numbered folders.
        if (std::find(copies.begin(), copies.end(), copy) != copies.end()) {
            std::string sub = folder + "/" + std::to_string(i);
            if (!fs.createFolder(sub, error)) {
                fs.remove(folder);
                return false;
            }
            copy = sub + "/" + name;
        }
        if (!fs.writeFile(copy, contents[i], error)) {
            fs.remove(folder);
            return false;
        }
        copies.push_back(copy);
    }
    return true;
}

// Returning true means the request was queued, not that it was read or answered; the answer comes
// through the reply handler with the same id. Files are copied before the lock is taken, so disk
// work does not hold up the bus.
bool ContainerBus::sendRequest(const std::string& address, const std::string& service, const std::string& version,
    const std::string& method, const JSONValue& parameters, const std::vector<std::string>& attachments,
    bool foreground, std::string* requestId, ContainerError* error)
{
    if (!m_thread.joinable())
        return Fail(error, ContainerErrorCode::Refused, "the bus is not running");
    std::string id = newRequestId();
    std::vector<std::string> copies;
    if (!copyAttachments(attachments, id, copies, error))
        return false;
    // Written before anything is queued, because the reply handler may run on the bus's thread
    // before this call returns.
    if (requestId)
        *requestId = id;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (auto local = m_localProviders.find(address); local != m_localProviders.end()) {
        auto provider = local->second;
        // Both functions are copied now, so the job uses the reply handler set at the time of
        // sending, even if another is set before the job runs.
        auto replyHandler = m_replyHandler;
        lock.unlock();
        ContainerRequest request { m_app, service, version, method, parameters, copies, id, foreground };
        // Answered on the bus's thread, never inside the call, as a peer's
        // answer would be.
        std::string outgoing = "/tmp/outgoing/" + id;
        lock.lock();
        const ContainerFileSystem* fs = &m_root.fileSystem();
        m_jobs.push_back([provider, replyHandler, request, address, outgoing, fs] {
            ContainerReply reply;
            reply.application = address;
            reply.parameters = provider(request, outgoing);
            reply.requestId = request.requestId;
            // The stand-in has taken what it needs of the copies.
            fs->remove(outgoing);
            if (replyHandler)
                replyHandler(reply);
        });
        lock.unlock();
        wake();
        return true;
    }
    for (auto& peer : m_peers) {
        if (peer->closed || peer->app != address)
            continue;
        JSONValue message = JSONValue::Object();
        message.set("type", JSONValue::String("request"));
        message.set("from", JSONValue::String(m_app));
        message.set("service", JSONValue::String(service));
        message.set("version", JSONValue::String(version));
        message.set("method", JSONValue::String(method));
        message.set("parameters", parameters);
        message.set("attachments", PathList(copies));
        message.set("id", JSONValue::String(id));
        message.set("foreground", JSONValue::Boolean(foreground));
        queueFrame(*peer, message);
        // Done under the same lock as queueFrame(), so the id is known before the bus's thread can
        // handle a reply to it.
        if (!copies.empty())
            m_outstanding.insert(id);
        lock.unlock();
        wake();
        return true;
    }
    // Nobody has been told of the copies at this point, so they are removed again before the
    // failure is reported.
    lock.unlock();
    m_root.fileSystem().remove("/tmp/outgoing/" + id);
    return Fail(error, ContainerErrorCode::NotFound, "no app '" + address + "' is connected");
}

// Queues an answer for the first open peer registered as address. The new id only names the folder
// for the copies; the frame carries requestId, by which the receiver matches it to its request.
// These copies are not entered in m_outstanding, and start() clears those of earlier runs.
bool ContainerBus::replyToRequest(const std::string& address, const JSONValue& parameters, bool bringToFront,
    const std::vector<std::string>& attachments, const std::string& requestId, ContainerError* error)
{
    std::vector<std::string> copies;
    std::string id = newRequestId();
    if (!copyAttachments(attachments, id, copies, error))
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (auto& peer : m_peers) {
        if (peer->closed || peer->app != address)
            continue;
        JSONValue message = JSONValue::Object();
        message.set("type", JSONValue::String("reply"));
        message.set("from", JSONValue::String(m_app));
        message.set("parameters", parameters);
        message.set("front", JSONValue::Boolean(bringToFront));
        message.set("attachments", PathList(copies));
        message.set("id", JSONValue::String(requestId));
        queueFrame(*peer, message);
        lock.unlock();
        wake();
        return true;
    }
    lock.unlock();
    m_root.fileSystem().remove("/tmp/outgoing/" + id);
    ContainerLog("bus: reply to '" + address + "' (request '" + requestId + "') dropped: the app is gone");
    return Fail(error, ContainerErrorCode::NotFound, "no app '" + address + "' is connected");
}

// Client.

std::unique_ptr<ContainerBusClient> ContainerBusClient::Connect(const ContainerRoot& root, ContainerError* error)
{
    int runFd = root.fileSystem().openFolder("/run", error);
    if (runFd < 0)
        return nullptr;
    sockaddr_un address;
    bool fits = SocketAddress(runFd, address);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int connected = fits && fd >= 0 ? ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) : -1;
    // Saved before close(), which may change errno. The folder descriptor is needed only while
    // connect() resolves the path, so it can go straight after.
    int err = errno;
    ::close(runFd);
    if (connected != 0) {
        if (fd >= 0)
            ::close(fd);
        Fail(error, ContainerErrorCode::NotFound,
            "'" + root.hostPath() + "/run/" + ContainerBus::kSocketName + "': no program listens (" + std::strerror(err)
                + ")",
            err);
        return nullptr;
    }
    return std::unique_ptr<ContainerBusClient>(new ContainerBusClient(fd));
}

ContainerBusClient::~ContainerBusClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Blocks until the whole frame has been handed to the socket. After false, part of a frame may
// have gone out, so the connection should not be used for another. MSG_NOSIGNAL turns a broken
// connection into an error instead of a SIGPIPE.
bool ContainerBusClient::send(const JSONValue& message)
{
    std::vector<uint8_t> frame = EncodeContainerFrame(message);
    size_t sent = 0;
    while (sent < frame.size()) {
        ssize_t n = ::send(m_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Waits for one whole frame. A negative timeout waits without limit, and 0 returns only a frame
// already in m_reader. Bytes of an unfinished frame stay there after a timeout, so a later call
// continues it.
std::optional<JSONValue> ContainerBusClient::receive(int timeoutMilliseconds, std::string* reason)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        JSONValue message;
        std::string fault;
        // The buffer is tried before the socket, because one earlier recv() may have brought
        // several frames and poll() would not report those.
        ContainerFrameReader::Result result = m_reader.next(message, fault);
        if (result == ContainerFrameReader::Result::Frame)
            return message;
        if (result == ContainerFrameReader::Result::Fault) {
            if (reason)
                *reason = fault;
            return std::nullopt;
        }
        int wait = -1;
        if (timeoutMilliseconds >= 0) {
            auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                      .count();
            // The limit covers the whole call, not each wait. Less than a full millisecond rounds
            // down to 0 and counts as timed out.
            if (left <= 0) {
                if (reason)
                    *reason = "timed out";
                return std::nullopt;
            }
            wait = static_cast<int>(left);
        }
        pollfd entry { m_fd, POLLIN, 0 };
        int ready = ::poll(&entry, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        // Goes back round to the deadline test above, which reports the timeout.
        if (ready == 0)
            continue;
        uint8_t buffer[65536];
        ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (reason)
                *reason = "connection closed";
            return std::nullopt;
        }
        m_reader.append({ buffer, size_t(n) });
    }
}

} // namespace kelmo
