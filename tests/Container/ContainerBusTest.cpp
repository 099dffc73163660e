/*
 * Runs a ContainerBus on a real Unix socket inside a temporary root and talks to it as its peers
 * would. BusFixture starts the bus and gathers its log lines, requests and replies from the bus's
 * thread under one mutex, and the tests wait on those lists before they check them. Peers are
 * ContainerBusClient objects; where a frame has to be cut short or malformed, the bytes are built
 * by hand and sent past the client's framing. The last tests feed ContainerFrameReader directly,
 * without a socket, to show that the way a stream is cut up does not change what is read.
 */
#include "Platform/Container/ContainerBus.h"
#include "Platform/Container/ContainerLog.h"

#include "ContainerTestSupport.h"

#include <chrono>
#include <condition_variable>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelmo {
namespace {

using testing::Mode;
using testing::TemporaryFolder;

// Puts the byte count of text in front of it as four bytes, highest first. A text of 300 bytes
// (0x12C) starts with 00 00 01 2C, as each char() keeps the low eight bits of the shifted length.
std::string Frame(const std::string& text)
{
    std::string frame;
    uint32_t length = static_cast<uint32_t>(text.size());
    frame += char(length >> 24);
    frame += char(length >> 16);
    frame += char(length >> 8);
    frame += char(length);
    return frame + text;
}

// Writes to the client's descriptor without adding a length, so a test can send half a frame or a
// bad prefix. MSG_NOSIGNAL turns a closed connection into a failed send instead of a SIGPIPE that
// would end the test program. A partial send counts as failure.
bool SendRaw(ContainerBusClient& client, const std::string& bytes)
{
    return ::send(client.descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
}

// Both names are pasted into the JSON unescaped and the parse result is dereferenced unchecked, so
// they must hold no quotes or backslashes.
JSONValue Register(const std::string& app, const std::string& service = {})
{
    std::string services = service.empty() ? "[]" : "[{\"id\":\"" + service + "\",\"version\":\"1.0.0.0\"}]";
    return *JSONValue::Parse("{\"type\":\"register\",\"app\":\"" + app + "\",\"services\":" + services + "}");
}

// Lines the bus logs and what reaches its handlers, gathered from its
// thread.
class BusFixture {
public:
    BusFixture()
    {
        // Installed before the bus exists, so lines logged while it starts are gathered too. The
        // sink takes m_mutex on whichever thread logs, so nothing may log while holding that
        // mutex.
        m_oldSink = SetContainerLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
            m_changed.notify_all();
        });
        root = ContainerRoot::Open(m_parent.path() + "/root");
        EXPECT_TRUE(root);
        policy = std::make_unique<ContainerPolicy>(root->fileSystem());
        bus = std::make_unique<ContainerBus>(*root, *policy, "org.kelmo.office");
        bus->setRequestHandler([this](const ContainerRequest& request) {
            std::lock_guard<std::mutex> lock(m_mutex);
            requests.push_back(request);
            m_changed.notify_all();
        });
        bus->setReplyHandler([this](const ContainerReply& reply) {
            std::lock_guard<std::mutex> lock(m_mutex);
            replies.push_back(reply);
            m_changed.notify_all();
        });
        ContainerError error;
        EXPECT_TRUE(bus->start(&error)) << error.message;
    }
    ~BusFixture()
    {
        // The bus has to go first. m_mutex and m_lines are declared after it, so plain member
        // destruction would take them away while the bus could still log into them, and the old
        // sink may return only when the bus is done.
        bus.reset();
        SetContainerLogSink(m_oldSink);
    }
    // With an app name the client registers and waits up to 5 s for the bus's ok, so the test goes
    // on after the bus has answered. Without one the connection stays unregistered. The result is
    // null when connecting failed.
    std::unique_ptr<ContainerBusClient> connect(const std::string& app = {}, const std::string& service = {})
    {
        ContainerError error;
        auto client = ContainerBusClient::Connect(*root, &error);
        EXPECT_TRUE(client) << error.message;
        if (client && !app.empty()) {
            EXPECT_TRUE(client->send(Register(app, service)));
            auto ok = client->receive(5000);
            EXPECT_TRUE(ok && ok->find("type")->string() == "ok");
        }
        return client;
    }
    // Waits (at most 5 s) until what holds; false on time-out.
    bool waitFor(const std::function<bool()>& what)
    {
        // The condition runs with m_mutex held, so it may read the gathered lists but must not
        // call anything that logs. It is tested before the first wait, so something that arrived
        // earlier is not missed.
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5), what);
    }
    // Polls what (at most 5 s) without the fixture's lock, for questions
    // that take the bus's own lock (the bus logs under it).
    static bool eventually(const std::function<bool()>& what)
    {
        for (int i = 0; i < 5000; ++i) {
            if (what())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool logged(const std::string& part)
    {
        // Searches all lines gathered since the fixture began, so a part that an earlier step also
        // logged matches at once. Pick a part that belongs to the step under test.
        return waitFor([&] {
            for (const std::string& line : m_lines) {
                if (line.find(part) != std::string::npos)
                    return true;
            }
            return false;
        });
    }
    void writeFile(const std::string& path, const std::string& text)
    {
        EXPECT_TRUE(root->fileSystem().writeFile(path, { reinterpret_cast<const uint8_t*>(text.data()), text.size() }));
    }
    std::string readFile(const std::string& path)
    {
        auto bytes = root->fileSystem().readFile(path);
        // The marker keeps a file that cannot be read apart from an empty one, which gives an
        // empty string.
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
    std::vector<ContainerRequest> requests;
    std::vector<ContainerReply> replies;
    std::unique_ptr<ContainerRoot> root;
    std::unique_ptr<ContainerPolicy> policy;
    std::unique_ptr<ContainerBus> bus;

private:
    TemporaryFolder m_parent;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    std::function<void(const std::string&)> m_oldSink;
};

TEST(ContainerBus, TheSocketIsPrivate)
{
    BusFixture fixture;
    EXPECT_EQ(Mode(fixture.bus->socketPath()), 0600u);
    EXPECT_EQ(Mode(fixture.root->hostPath() + "/run"), 0700u);
    // A second program on the same root is refused; the first keeps serving.
    ContainerBus second(*fixture.root, *fixture.policy, "other");
    ContainerError error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_NE(error.message.find("another program listens"), std::string::npos) << error.message;
    EXPECT_TRUE(fixture.connect("org.example.peer"));
    // The second bus never started, so it has to refuse from its own state; its error speaks of
    // the bus, not of a peer that cannot be found.
    EXPECT_FALSE(second.sendRequest("org.example.peer", "S", "1", "m", JSONValue(), {}, false, nullptr, &error));
    EXPECT_EQ(error.message, "the bus is not running");
}

TEST(ContainerBus, ARequestReachesThePeerWithCopiedAttachments)
{
    BusFixture fixture;
    auto peer = fixture.connect("org.example.peer", "org.example.edit");
    ASSERT_TRUE(peer);
    ASSERT_TRUE(
        fixture.eventually([&] { return !fixture.bus->serviceProviders("org.example.edit", "1.0.0.0", 0).empty(); }));
    auto providers = fixture.bus->serviceProviders("org.example.edit", "", 0);
    ASSERT_EQ(providers.size(), 1u);
    EXPECT_EQ(providers[0].address, "org.example.peer");
    EXPECT_TRUE(providers[0].running);
    EXPECT_TRUE(fixture.bus->serviceProviders("org.example.edit", "2.0", 0).empty());
    EXPECT_TRUE(fixture.bus->serviceProviders("org.example.edit", "", 1).empty());

    // Byte i becomes 7i + 3 modulo 256: 3, 10, 17 and so on. As 7 is odd, all 256 values occur,
    // zero included, so a copy that stops at a zero byte or slips by one position differs from the
    // source.
    std::string bytes(300000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    fixture.writeFile("/tmp/print.docx", bytes);
    std::string id;
    ContainerError error;
    JSONValue parameters = *JSONValue::Parse(R"({"k": ["v", 1]})");
    ASSERT_TRUE(fixture.bus->sendRequest("org.example.peer", "org.example.edit", "1.0.0.0", "transferFile", parameters,
        { "/tmp/print.docx" }, true, &id, &error))
        << error.message;
    // The caller removes its file as soon as the call returns.
    EXPECT_TRUE(fixture.root->fileSystem().remove("/tmp/print.docx"));
    auto request = peer->receive(5000);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->find("type")->string(), "request");
    EXPECT_EQ(request->find("from")->string(), "org.kelmo.office");
    EXPECT_EQ(request->find("service")->string(), "org.example.edit");
    EXPECT_EQ(request->find("version")->string(), "1.0.0.0");
    EXPECT_EQ(request->find("method")->string(), "transferFile");
    EXPECT_EQ(request->find("parameters")->Serialize(), parameters.Serialize());
    EXPECT_EQ(request->find("id")->string(), id);
    EXPECT_TRUE(request->find("foreground")->boolean());
    ASSERT_EQ(request->find("attachments")->items().size(), 1u);
    // The frame carries a path inside the container, not the contents. Each request has a folder
    // named by its id, so two requests sending files of the same name do not collide. The source
    // is already removed, so reading the right bytes here proves the copy was made during the
    // call.
    std::string copy = request->find("attachments")->items()[0].string();
    EXPECT_EQ(copy, "/tmp/outgoing/" + id + "/print.docx");
    EXPECT_EQ(fixture.readFile(copy), bytes);

    // The peer answers with an error: domain and code arrive as sent.
    ASSERT_TRUE(peer->send(*JSONValue::Parse(
        R"({"type":"reply","parameters":{"domain":"org.example.edit","code":2},"front":false,"attachments":[],"id":")"
        + id + "\"}")));
    ASSERT_TRUE(fixture.waitFor([&] { return !fixture.replies.empty(); }));
    // The reply frame names no app; the name comes from what this connection registered.
    EXPECT_EQ(fixture.replies[0].application, "org.example.peer");
    EXPECT_EQ(fixture.replies[0].requestId, id);
    EXPECT_EQ(fixture.replies[0].parameters.find("domain")->string(), "org.example.edit");
    EXPECT_EQ(*fixture.replies[0].parameters.find("code")->integer(), 2);
    // There is no waiting here, so the copies have to be gone before the reply handler runs, not
    // some time after it.
    EXPECT_FALSE(fixture.root->fileSystem().exists("/tmp/outgoing/" + id)) << "the copies go once answered";

    // The peer's own request: the seven parts, the sender the registered
    // app whatever the frame claims.
    fixture.writeFile("/Documents/in.xlsx", "cells");
    ASSERT_TRUE(peer->send(*JSONValue::Parse(
        R"({"type":"request","app":"org.forged","service":"S","version":"1.0.0.0","method":"editFile",)"
        R"("parameters":{"p":1},"attachments":["/Documents/in.xlsx"],"id":"42","foreground":true})")));
    ASSERT_TRUE(fixture.waitFor([&] { return !fixture.requests.empty(); }));
    const ContainerRequest& got = fixture.requests[0];
    EXPECT_EQ(got.application, "org.example.peer");
    EXPECT_EQ(got.service, "S");
    EXPECT_EQ(got.version, "1.0.0.0");
    EXPECT_EQ(got.method, "editFile");
    EXPECT_EQ(got.parameters.Serialize(), "{\"p\":1}");
    EXPECT_EQ(got.attachments, std::vector<std::string> { "/Documents/in.xlsx" });
    EXPECT_EQ(got.requestId, "42");
    EXPECT_TRUE(got.foreground);
}

TEST(ContainerBus, RefusedAttachmentsAndGonePeers)
{
    BusFixture fixture;
    std::filesystem::create_symlink("/etc/passwd", fixture.root->hostPath() + "/Documents/link");
    auto peer = fixture.connect("org.example.peer");
    ContainerError error;
    // Two paths climb out with "..", one is a link inside the root whose target lies outside, one
    // is a folder and one does not exist. Both directions, sending and receiving, have to refuse
    // all five.
    for (const char* path :
        { "../../etc/passwd", "/Documents/../../etc/passwd", "/Documents/link", "/Documents", "/Documents/missing" }) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(
            fixture.bus->sendRequest("org.example.peer", "S", "1", "m", JSONValue(), { path }, false, nullptr, &error));
        EXPECT_NE(error.message.find("attachment refused"), std::string::npos) << error.message;
        // The same paths sent by a peer are refused with an error frame.
        JSONValue request = *JSONValue::Parse(R"({"type":"request","service":"S","id":"1","attachments":[]})");
        JSONValue list = JSONValue::Array();
        list.append(JSONValue::String(path));
        request.set("attachments", list);
        ASSERT_TRUE(peer->send(request));
        // The same client serves every round, so a refused request must leave its connection open;
        // otherwise the second round would get no answer.
        auto answer = peer->receive(5000);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->find("type")->string(), "error");
    }
    EXPECT_TRUE(fixture.requests.empty());
    // The folder may never have been made or may be empty; both mean that no copy was left behind.
    auto outgoing = fixture.root->fileSystem().list("/tmp/outgoing");
    EXPECT_TRUE(!outgoing || outgoing->empty()) << "nothing copied for a refused request";
    // An app that is not connected, and a reply to a peer gone.
    EXPECT_FALSE(fixture.bus->sendRequest("org.absent", "S", "1", "m", JSONValue(), {}, false, nullptr, &error));
    peer.reset();
    // The bus notices the closed socket on its own thread. Without this wait the reply below could
    // still find the peer and succeed.
    ASSERT_TRUE(fixture.eventually([&] { return fixture.bus->peerCount() == 0; }));
    EXPECT_FALSE(fixture.bus->replyToRequest("org.example.peer", JSONValue(), false, {}, "7", &error));
    EXPECT_TRUE(fixture.logged("dropped: the app is gone"));
}

TEST(ContainerBus, HostileFramesCloseOrAnswerAndOthersAreStillServed)
{
    BusFixture fixture;
    // A slow peer that started a frame and sends no more stays connected
    // meanwhile, and holds up no one.
    auto slow = fixture.connect("org.example.slow");
    // The prefix 0x11 announces 17 bytes and four of them follow. The length 8 is given explicitly
    // because the literal starts with zero bytes, at which a plain C string would end. The other
    // 13 bytes are sent at the end of the test.
    ASSERT_TRUE(SendRaw(*slow, std::string("\0\0\0\x11{\"ty", 8)));
    // The list comes to about 400,000 bytes, well under the limit of 1 MiB for a frame, so it is
    // the number of attachments that gets refused and not the frame's size.
    std::string manyAttachments = "{\"type\":\"request\",\"attachments\":[";
    for (int i = 0; i < 100000; ++i)
        manyAttachments += i ? ",\"a\"" : "\"a\"";
    manyAttachments += "]}";
    // closes tells whether the connection must end after the error frame, as it does for a bad
    // length or a text that is not an object with a type. Where it is false, the test checks the
    // error frame but not the connection. logs is a piece of the line the bus has to log.
    struct Case {
        const char* what;
        std::string bytes;
        bool closes;
        const char* logs;
    } cases[] = {
        { "length 0", std::string("\0\0\0\0", 4), true, "frame of 0 bytes" },
        { "length 2^32-1", "\xff\xff\xff\xff", true, "frame of 4294967295 bytes" },
        { "length 1 MiB + 1", std::string("\0\x10\0\x01", 4), true, "frame of 1048577 bytes" },
        { "invalid UTF-8", Frame("{\"type\":\"\xff\"}"), true, "invalid JSON" },
        { "invalid JSON", Frame("{\"type\":"), true, "invalid JSON" },
        { "not an object", Frame("[1]"), true, "not an object with a type" },
        { "nested 100,000 deep", Frame(std::string(100000, '[') + std::string(100000, ']')), true, "nested deeper" },
        { "100,000 attachments", Frame(manyAttachments), false, "100000 attachments" },
        { "unknown type", Frame("{\"type\":\"launch\"}"), false, "unknown frame type" },
        { "request before register", Frame("{\"type\":\"request\"}"), false, "before register" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One case needs a connection that has not registered. It is picked by its title, so this
        // text and the one in the table must stay equal.
        auto client = fixture.connect(std::string(c.what) == "request before register" ? "" : "org.example.hostile");
        ASSERT_TRUE(SendRaw(*client, c.bytes));
        std::string reason;
        // The error frame has to arrive before the connection ends, so even a client about to be
        // cut off learns the reason. The second receive() then sees the end.
        auto answer = client->receive(5000, &reason);
        ASSERT_TRUE(answer) << reason;
        EXPECT_EQ(answer->find("type")->string(), "error");
        if (c.closes) {
            EXPECT_FALSE(client->receive(5000, &reason));
            EXPECT_EQ(reason, "connection closed");
        }
        EXPECT_TRUE(fixture.logged(c.logs));
        // Another peer is served at once.
        EXPECT_TRUE(fixture.connect("org.example.good"));
    }
    // A peer gone in the middle of a frame.
    {
        auto gone = fixture.connect("org.example.gone");
        // The prefix 0x40 announces 64 bytes and seven arrive; the client then leaves its scope,
        // which closes the socket in the middle of the frame.
        ASSERT_TRUE(SendRaw(*gone, std::string("\0\0\0\x40{\"type\"", 11)));
    }
    EXPECT_TRUE(fixture.logged("connection ended inside a frame"));
    // The slow peer finishes its frame and is answered.
    ASSERT_TRUE(SendRaw(*slow, "pe\":\"launch\"}"));
    auto answer = slow->receive(5000);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->find("reason")->string().find("unknown frame type"), std::string::npos);
}

TEST(ContainerBus, APeerThatNeverFinishesAFrameIsClosed)
{
    BusFixture fixture;
    // Set before the client connects, so the short limit holds for its first frame.
    fixture.bus->setFrameTimeout(50);
    auto dribbling = fixture.connect("org.example.dribble");
    // Two bytes are only half of the length prefix, so the time limit has to run even before the
    // bus knows how long the frame will be.
    ASSERT_TRUE(SendRaw(*dribbling, std::string("\0\0", 2)));
    EXPECT_TRUE(fixture.logged("sent no whole frame within 50 ms"));
    std::string reason;
    EXPECT_FALSE(dribbling->receive(5000, &reason));
    EXPECT_EQ(reason, "connection closed");
    EXPECT_TRUE(fixture.connect("org.example.next"));
}

TEST(ContainerBus, ConnectionsBeyondTheCapAreClosed)
{
    BusFixture fixture;
    std::vector<std::unique_ptr<ContainerBusClient>> clients;
    // The number of attempts has to stay above kMaxPeers for the cap to be reached. None of these
    // clients registers, so plain connections count towards it.
    for (int i = 0; i < 1000; ++i) {
        ContainerError error;
        auto client = ContainerBusClient::Connect(*fixture.root, &error);
        if (client)
            clients.push_back(std::move(client));
    }
    // A client can connect and be closed by the bus afterwards, so more clients than the cap may
    // be held here. Fewer would mean that connections within the cap were turned away.
    EXPECT_GE(clients.size(), ContainerBus::kMaxPeers);
    EXPECT_TRUE(fixture.logged("peers already connected"));
    // The log line above shows that the cap was reached. This waits for any surplus to go, and the
    // equality after it shows that the bus kept the full number and did not drop too many.
    ASSERT_TRUE(fixture.eventually([&] { return fixture.bus->peerCount() <= ContainerBus::kMaxPeers; }));
    EXPECT_EQ(fixture.bus->peerCount(), ContainerBus::kMaxPeers);
    clients.clear();
    ASSERT_TRUE(fixture.eventually([&] { return fixture.bus->peerCount() == 0; }));
    EXPECT_TRUE(fixture.connect("org.example.after")) << "served again once the others left";
}

TEST(ContainerBus, APeerOfAnotherUserIsClosedBeforeReading)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another uid (setresuid)";
    BusFixture fixture;
    // The folder and socket modes alone keep other users out; opened up
    // here, the uid check must still close them.
    std::string parent = std::filesystem::path(fixture.root->hostPath()).parent_path().string();
    ::chmod(parent.c_str(), 0711);
    ::chmod((fixture.root->hostPath()).c_str(), 0711);
    ::chmod((fixture.root->hostPath() + "/run").c_str(), 0711);
    ::chmod(fixture.bus->socketPath().c_str(), 0666);
    // Made before the fork: the child of a threaded process only calls the
    // system.
    std::string path = fixture.bus->socketPath();
    std::string frame = Frame("{\"type\":\"register\",\"app\":\"intruder\"}");
    // The child leaves through _exit on every path, so it never runs the test framework's or the
    // parent's clean-up. Its exit code tells the failed step: 3 for changing user, 4 for a path
    // too long, 5 for connecting, 6 for any other end of the connection.
    pid_t child = ::fork();
    if (child == 0) {
        // The group has to change first: once the user id is no longer root, the process may not
        // change its group ids.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(3);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // A path as long as the array is refused too, which leaves room for the final zero byte;
        // the structure was zeroed, so copying the characters alone is enough.
        if (path.size() >= sizeof address.sun_path)
            ::_exit(4);
        std::memcpy(address.sun_path, path.c_str(), path.size());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(5);
        // The bus may have closed the connection already, so a failed send is no failure of the
        // test. What counts is how the recv below ends.
        [[maybe_unused]] ssize_t sent = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        char byte;
        ssize_t got = ::recv(fd, &byte, 1, 0);
        // Closed without a byte sent back; a reset, as the frame was never read.
        ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fixture.logged("uid 65534"));
    // The child sent a complete register frame, so an empty list fits with the frame never having
    // been acted on.
    EXPECT_TRUE(fixture.bus->serviceProviders("", "", 0).empty());
    ::chmod((fixture.root->hostPath()).c_str(), 0700);
    ::chmod(parent.c_str(), 0700);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// The frames of a stream, read in pieces of step bytes: their texts, then
// the fault that ended it ("" when none).
std::vector<std::string> ReadInSteps(const std::string& stream, size_t step, std::string& fault)
{
    // One reader lives through the whole stream, as it has to keep an incomplete frame from one
    // piece to the next.
    ContainerFrameReader reader;
    std::vector<std::string> frames;
    // Callers pass the same string again, and the loop below stops as soon as it is not empty, so
    // an old fault would keep the stream from being read at all.
    fault.clear();
    for (size_t at = 0; at < stream.size() && fault.empty(); at += step) {
        size_t length = std::min(step, stream.size() - at);
        // Each piece ends its own heap block, so ASan sees a read past it.
        std::unique_ptr<uint8_t[]> piece(new uint8_t[length]);
        std::memcpy(piece.get(), stream.data() + at, length);
        reader.append({ piece.get(), length });
        // One piece can complete several frames or none, so the reader is asked until it returns
        // something other than a frame. What is left over waits for the next piece.
        for (;;) {
            JSONValue message;
            ContainerFrameReader::Result result = reader.next(message, fault);
            if (result != ContainerFrameReader::Result::Frame)
                break;
            frames.push_back(message.Serialize());
        }
    }
    return frames;
}

TEST(ContainerFrameReader, EveryChunkingReadsTheSameFrames)
{
    // The array and the bare string are valid frames here: the reader accepts them, and the demand
    // for an object with a type is made by the bus, as the hostile frames above show. The accented
    // letter takes two bytes, so a step of 1 cuts through it.
    std::string stream = Frame("{\"type\":\"register\",\"app\":\"a\"}") + Frame("[1,2,3]") + Frame("\"\xc3\xa9\"")
        + Frame("{\"type\":\"request\",\"attachments\":[\"/Documents/x\"]}");
    // Steps of 1 split every length prefix, steps of 7 cut at shifting places within the frames,
    // and 4096 hands over the whole stream as one piece.
    for (size_t step : { size_t(1), size_t(7), size_t(4096) }) {
        SCOPED_TRACE(step);
        std::string fault;
        std::vector<std::string> frames = ReadInSteps(stream, step, fault);
        EXPECT_EQ(fault, "");
        ASSERT_EQ(frames.size(), 4u);
        EXPECT_EQ(frames[1], "[1,2,3]");
        EXPECT_EQ(frames[2], "\"\xc3\xa9\"");
        // A fault after good frames: those before it stand, nothing after.
        std::vector<std::string> cut
            = ReadInSteps(Frame("{}") + std::string("\0\0\0\0", 4) + Frame("{\"type\":\"after\"}"), step, fault);
        // At a step of 4096 all three frames arrive together, so the reader has to stop at the bad
        // length although a good frame is already waiting behind it.
        EXPECT_EQ(cut, std::vector<std::string> { "{}" });
        EXPECT_EQ(fault, "frame of 0 bytes (1 to 1048576)");
    }
    // Every prefix of the stream reads only the frames wholly inside it.
    for (size_t length = 0; length <= stream.size(); ++length) {
        std::string fault;
        std::vector<std::string> frames = ReadInSteps(stream.substr(0, length), 4096, fault);
        EXPECT_EQ(fault, "") << length;
        EXPECT_LE(frames.size(), 4u);
    }
}

} // namespace
} // namespace kelmo
