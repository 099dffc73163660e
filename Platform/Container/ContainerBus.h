#pragma once

// Other programs of the container reach the app over a Unix stream socket,
// ROOT/run/bus.sock (0600, in the 0700 run/ folder). Every connection's
// peer is checked with SO_PEERCRED: one of another uid is closed before a
// byte is read. A frame is a 4-byte big-endian length (1 to kMaxFrameBytes)
// and that many bytes of JSON, an object whose "type" is one of:
//
//   register  {"app": ID, "services": [{"id": S, "version": V}...]}
//   request   {"to": ID, "service", "version", "method", "parameters",
//              "attachments": [container paths], "id", "foreground": bool}
//   reply     {"to": ID, "parameters": null | {"domain": D, "code": N},
//              "front": bool, "attachments": [...], "id": ID}
//   open      {"path": container path, "source": ID}
//   auth      {"authType": T, "code": C}
//   watch request {"org.kelmo.wearable.request": TEXT,
//              "org.kelmo.wearable.messageSalt": N} (the paired watch's;
//              checked by WatchChannel::ParseRequestFrame)
//
// The bus answers {"type": "ok"} to a register, and {"type": "error",
// "reason": ...} to a frame it refuses; a frame that breaks the format (a
// length of 0 or over the cap, invalid JSON, no type) is answered with an
// error and the connection closed. Every refusal logs one line. A frame not
// finished within 30 s closes its connection.
//
// Attachments travel as container paths. Those a peer sends must name
// regular files inside the root; those the app sends are copied, when the
// send is made, into /tmp/outgoing/ID/, so the sender may remove or change
// its file at once. Requests and replies from peers reach their handlers on
// the bus's own thread (the app re-dispatches to its main loop).

#include "ContainerError.h"
#include "ContainerJSON.h"
#include "ContainerPolicy.h"
#include "ContainerRoot.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kelmo {

struct ContainerRequest {
    std::string application; // the requesting app
    std::string service;
    std::string version;
    std::string method;
    JSONValue parameters;
    std::vector<std::string> attachments;
    std::string requestId;
    bool foreground = false;
};

struct ContainerReply {
    std::string application; // the replying app
    JSONValue parameters; // null for success, else {"domain", "code"}
    bool bringToFront = false;
    std::vector<std::string> attachments;
    std::string requestId;
};

struct ContainerProvider {
    std::string identifier;
    std::string address;
    std::string name;
    std::vector<ContainerService> services;
    bool running = false; // connected to the bus now
};

// The bytes of one frame: the length, then the JSON text.
std::vector<uint8_t> EncodeContainerFrame(const JSONValue& message);

// Cuts a stream of bytes, however it arrives, into frames. The first fault
// (a length of 0 or over the cap, text that is not JSON) sticks: the
// stream cannot be trusted past it. Holds at most one frame and a chunk.
class ContainerFrameReader {
public:
    enum class Result { NeedMore, Frame, Fault };
    static constexpr uint32_t kMaxFrameBytes = 1 << 20;

    void append(std::span<const uint8_t> bytes);
    // The next whole frame's value, or the fault's reason.
    Result next(JSONValue& message, std::string& fault);
    // Whether bytes of a frame not yet whole are held.
    bool holdsPartialFrame() const noexcept { return m_at < m_buffer.size(); }

private:
    std::vector<uint8_t> m_buffer;
    size_t m_at = 0;
    std::string m_fault;
};

class ContainerBus {
public:
    static constexpr uint32_t kMaxFrameBytes = ContainerFrameReader::kMaxFrameBytes;
    static constexpr size_t kMaxPeers = 64;
    static constexpr size_t kMaxAttachments = 256;
    // A peer that does not read what it is sent is closed past this.
    static constexpr size_t kMaxQueuedBytes = size_t(8) << 20;
    static constexpr const char* kSocketName = "bus.sock";

    // The root and policy outlive the bus; app is this program's identifier.
    ContainerBus(const ContainerRoot& root, const ContainerPolicy& policy, std::string app);
    ~ContainerBus();
    ContainerBus(const ContainerBus&) = delete;
    ContainerBus& operator=(const ContainerBus&) = delete;

    // Makes the socket and starts the bus's thread; false when another
    // program already listens there or the socket cannot be made.
    bool start(ContainerError* error = nullptr);
    void stop();

    void setRequestHandler(std::function<void(const ContainerRequest&)> handler);
    void setReplyHandler(std::function<void(const ContainerReply&)> handler);
    void setOpenHandler(std::function<void(const std::string& path, const std::string& source)> handler);
    void setAuthorisationHandler(std::function<void(int64_t type, int64_t code)> handler);
    // A watch request frame, checked, as its JSON text.
    void setWatchRequestHandler(std::function<void(const std::string& frame)> handler);
    // Requests to apps the bus itself stands in for (the secure mail and
    // print apps): answered in this process instead of over the socket.
    // The handler answers the reply's parameters (null: success).
    void setLocalProvider(
        const std::string& app, std::function<JSONValue(const ContainerRequest&, const std::string& outgoing)> handler);

    // The registry's apps and the running peers that provide service (at
    // version, when one is given); type 0 (applications) is the only type.
    std::vector<ContainerProvider> serviceProviders(
        const std::string& service, const std::string& version, int type) const;

    // Sends a request; returns at once, true when it was queued. Each
    // attachment is copied first into /tmp/outgoing/ID/; one that does not
    // name a regular file inside the root refuses the whole request.
    bool sendRequest(const std::string& address, const std::string& service, const std::string& version,
        const std::string& method, const JSONValue& parameters, const std::vector<std::string>& attachments,
        bool foreground, std::string* requestId, ContainerError* error = nullptr);
    // Answers a peer's request. A peer no longer connected is logged and
    // the reply dropped (false).
    bool replyToRequest(const std::string& address, const JSONValue& parameters, bool bringToFront,
        const std::vector<std::string>& attachments, const std::string& requestId, ContainerError* error = nullptr);

    // A frame not finished within this many milliseconds (30,000 unless
    // set) closes its connection, so a peer dribbling bytes holds a slot
    // only for so long.
    void setFrameTimeout(int64_t milliseconds) { m_frameTimeout = milliseconds; }

    // Peers connected (tests).
    size_t peerCount() const;
    // The host path of the socket.
    std::string socketPath() const;

private:
    struct Peer;
    void run();
    void acceptPeers();
    void readPeer(Peer& peer);
    void handleFrame(Peer& peer, const JSONValue& message);
    void queueFrame(Peer& peer, const JSONValue& message);
    void closePeer(Peer& peer, const std::string& why);
    void refuse(Peer& peer, const std::string& reason, bool close);
    void wake();
    // Copies attachments into /tmp/outgoing/id/; their new paths.
    bool copyAttachments(const std::vector<std::string>& attachments, const std::string& id,
        std::vector<std::string>& copies, ContainerError* error);
    // Checks that every path a peer sent names a regular file in the root.
    bool checkAttachments(const JSONValue* list, std::vector<std::string>& paths, std::string& reason) const;
    std::string newRequestId();

    const ContainerRoot& m_root;
    const ContainerPolicy& m_policy;
    std::string m_app;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    int m_runFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stopping { false };
    mutable std::mutex m_mutex; // guards the peers and the handlers
    std::vector<std::unique_ptr<Peer>> m_peers;
    std::function<void(const ContainerRequest&)> m_requestHandler;
    std::function<void(const ContainerReply&)> m_replyHandler;
    std::function<void(const std::string&, const std::string&)> m_openHandler;
    std::function<void(int64_t, int64_t)> m_authorisationHandler;
    std::function<void(const std::string&)> m_watchRequestHandler;
    std::map<std::string, std::function<JSONValue(const ContainerRequest&, const std::string&)>> m_localProviders;
    std::vector<std::function<void()>> m_jobs; // for the bus's thread
    std::set<std::string> m_outstanding; // requests whose copies wait for a reply
    std::atomic<uint64_t> m_nextId { 1 };
    std::atomic<int64_t> m_frameTimeout { 30000 };
};

// The other end, for programs that talk to the app (kelmo container peer,
// config auth) and for tests: frames over one connection.
class ContainerBusClient {
public:
    static std::unique_ptr<ContainerBusClient> Connect(const ContainerRoot& root, ContainerError* error = nullptr);
    ~ContainerBusClient();

    bool send(const JSONValue& message);
    // The next frame, waiting at most timeoutMilliseconds (-1: no limit);
    // nothing on timeout, end or a broken frame (reason set).
    std::optional<JSONValue> receive(int timeoutMilliseconds, std::string* reason = nullptr);
    int descriptor() const noexcept { return m_fd; }

private:
    explicit ContainerBusClient(int fd) : m_fd(fd) { }
    int m_fd;
    ContainerFrameReader m_reader;
};

} // namespace kelmo
