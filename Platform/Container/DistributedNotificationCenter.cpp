/*
 * Passes short names between processes as datagrams over Unix sockets that lie side by side in one
 * folder. The first addObserver binds a socket there; post walks the folder and sends to each
 * socket it finds, so the folder itself is the list of listeners. Nothing is called from post: a
 * notice waits in the receiver's socket until deliverPending reads it, either from the owner's
 * loop or from the timer that attach sets. Observers therefore run on the thread that calls
 * deliverPending, and the members have no lock.
 */
#include "Platform/Container/DistributedNotificationCenter.h"

#include "Platform/Foundation/Unicode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <random>

namespace kelmo {

namespace {

// Applied both before sending and after receiving. The decoded text is thrown away; only whether
// decoding succeeds matters.
bool ValidName(std::string_view name)
{
    if (name.empty() || name.size() > DistributedNotificationCenter::kMaxNameBytes)
        return false;
    std::u16string decoded;
    return Unicode::DecodeUTF8(name, decoded);
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path of exactly the array's size is refused too, so at least one zero byte from the memset
    // ends it: with Linux's 108 bytes, 107 is the longest path that fits.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// A folder of ours: made 0700 when missing; a link or a file is refused.
bool PrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info { };
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

DistributedNotificationCenter::DistributedNotificationCenter(std::string root) : m_root(std::move(root))
{
    if (!m_root.empty() && m_root.back() == '/')
        m_root.pop_back();
    m_folder = m_root + "/run/notify";
}

DistributedNotificationCenter::~DistributedNotificationCenter()
{
    // The timer's callback holds this object's address, so it must be stopped before the object
    // goes.
    if (m_timer)
        m_timer->Invalidate();
    if (m_socket >= 0) {
        close(m_socket);
        unlink(m_socketPath.c_str());
    }
}

bool DistributedNotificationCenter::makeFolder()
{
    // Parent first, as mkdir makes one level only. The root itself is not made here, and an empty
    // one fails.
    return !m_root.empty() && PrivateFolder(m_root + "/run") && PrivateFolder(m_folder);
}

bool DistributedNotificationCenter::bindSocket(std::string* error)
{
    auto fail = [&](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    if (!makeFolder())
        return fail("cannot make " + m_folder);
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail(std::string("socket: ") + std::strerror(errno));
    // Set before bind, so that the first datagram to arrive already carries its sender's
    // credentials.
    const int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        close(fd);
        return fail(std::string("SO_PASSCRED: ") + std::strerror(errno));
    }
    std::random_device random;
    // A name is the process id and eight random hex digits, such as "/1234-0009af3c.sock". Only a
    // name already taken is worth another try; other errors end the loop.
    for (int attempt = 0; attempt < 8; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "/%d-%08x.sock", int(getpid()), unsigned(random()));
        const std::string path = m_folder + name;
        sockaddr_un address {};
        if (!FillAddress(path, address)) {
            close(fd);
            return fail("the container's path is too long for a socket");
        }
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            chmod(path.c_str(), 0600);
            m_socket = fd;
            m_socketPath = path;
            return true;
        }
        if (errno != EADDRINUSE)
            break;
    }
    // close may change errno, so the reason is kept first. m_socket is still -1 here, and a later
    // addObserver tries again.
    const int saved = errno;
    close(fd);
    return fail(std::string("bind: ") + std::strerror(saved));
}

bool DistributedNotificationCenter::addObserver(std::string name, Callback callback, std::string* error)
{
    if (!callback)
        return false;
    if (m_socket < 0 && !bindSocket(error))
        return false;
    // Duplicates are kept: the same name added twice is called twice for each notice.
    m_observers.push_back({ std::move(name), std::move(callback) });
    return true;
}

size_t DistributedNotificationCenter::post(std::string_view name)
{
    if (!ValidName(name))
        return 0;
    DIR* folder = opendir(m_folder.c_str());
    if (!folder)
        return 0;
    const int sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    size_t reached = 0;
    while (sender >= 0) {
        const dirent* entry = readdir(folder);
        if (!entry)
            break;
        const size_t length = std::strlen(entry->d_name);
        // Asks for at least one character before ".sock", which also passes over "." and "..".
        if (length < 6 || std::strcmp(entry->d_name + length - 5, ".sock") != 0)
            continue;
        const std::string path = m_folder + "/" + entry->d_name;
        sockaddr_un address {};
        if (!FillAddress(path, address))
            continue;
        // MSG_DONTWAIT keeps one full receiver from holding up the rest.
        const ssize_t sent = sendto(sender, name.data(), name.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
            reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (sent == ssize_t(name.size())) {
            ++reached;
        } else if (errno == ECONNREFUSED) {
            // Nobody listens there any more.
            unlink(path.c_str());
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            ++m_counts.undelivered;
        }
    }
    if (sender >= 0)
        close(sender);
    closedir(folder);
    return reached;
}

size_t DistributedNotificationCenter::deliverPending()
{
    if (m_socket < 0)
        return 0;
    size_t delivered = 0;
    for (size_t i = 0; i < kMaxPerPass; ++i) {
        // One byte over the limit; with MSG_TRUNC, recvmsg returns the datagram's real length, so
        // a name of 300 bytes gives 300 and is dropped below.
        char buffer[kMaxNameBytes + 1];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec io { buffer, sizeof buffer };
        msghdr message {};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = recvmsg(m_socket, &message, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Stays false when no credentials arrive, so such a datagram counts as foreign.
        bool mine = false;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS
                && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
                ucred credentials {};
                std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
                mine = credentials.uid == getuid();
            } else if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                // Descriptors have no place here: closed unread.
                const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                for (size_t k = 0; k < count; ++k) {
                    int passed = -1;
                    std::memcpy(&passed, CMSG_DATA(c) + k * sizeof(int), sizeof passed);
                    close(passed);
                }
            }
        }
        if (!mine) {
            ++m_counts.foreign;
            continue;
        }
        // Zero bytes is an empty datagram, not the end of a stream, so reading goes on after it.
        if ((message.msg_flags & MSG_TRUNC) || got <= 0 || size_t(got) > kMaxNameBytes
            || !ValidName(std::string_view(buffer, size_t(got)))) {
            ++m_counts.malformed;
            continue;
        }
        const std::string name(buffer, size_t(got));
        ++delivered;
        ++m_counts.delivered;
        // Copied: an observer may add or remove observers.
        const auto observers = m_observers;
        // An observer removed by an earlier callback still hears this notice, as the copy is
        // walked. The centre itself must outlive the callbacks, since the loop goes on to read
        // m_socket.
        for (const auto& [wanted, callback] : observers) {
            if (wanted.empty() || wanted == name)
                callback(name);
        }
    }
    return delivered;
}

void DistributedNotificationCenter::attach(RunLoop& loop, double interval)
{
    // Only one timer reads the socket at a time. Attaching before the first observer is fine:
    // deliverPending returns 0 until there is a socket.
    if (m_timer)
        m_timer->Invalidate();
    m_timer = loop.ScheduleTimer(interval, true, [this](Timer&) { deliverPending(); });
}

} // namespace kelmo
