// kelmo container peer and config auth against a running bus, and socat
// speaking the README's frame format as an independent client.

#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Crypto/CryptoDigest.h"

#include "ContainerTestSupport.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so the children inherit this program's environment. POSIX leaves it to the
// program to declare this variable.
extern char** environ;

namespace kelmo {
namespace {

using testing::TemporaryFolder;

// The macro comes from the build. The program may not have been built, so the tests that use it
// check for it first and skip when it is missing.
std::string KelmoProgram()
{
    return std::string(KELMO_BINARY_DIR) + "/tools/kelmo/kelmo";
}

// A child whose standard output is read line by line.
class Child {
public:
    // The first argument has to be a path, as posix_spawn does not search PATH. Only standard
    // output is redirected; input and errors stay those of the test program.
    explicit Child(const std::vector<std::string>& argv)
    {
        int pipeFds[2];
        // Close-on-exec keeps both pipe ends out of the child, except for the copy on descriptor
        // 1, which dup2 makes without that flag. The parent closes its own write end after the
        // spawn. Both matter because read() reports the end only when no writer is left.
        EXPECT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        EXPECT_EQ(::posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        m_out = pipeFds[0];
    }
    ~Child()
    {
        // m_pid is -1 once the child has been waited for, and kill() with -1 would signal every
        // process this user may signal. A child still running is stopped and then reaped, so none
        // is left behind.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            wait();
        }
        ::close(m_out);
    }
    // The next line (without its newline), waiting at most 20 s.
    std::optional<std::string> line()
    {
        // The deadline is fixed once for the whole call, so a child that trickles bytes without a
        // newline cannot extend it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            // The buffer is looked at before reading, as one read can bring several lines. After
            // "a\nb" this returns "a" and keeps "b" for the next call.
            if (size_t end = m_buffer.find('\n'); end != std::string::npos) {
                std::string text = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return text;
            }
            int left
                = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                          .count());
            if (left <= 0)
                return std::nullopt;
            pollfd entry { m_out, POLLIN, 0 };
            if (::poll(&entry, 1, left) <= 0)
                return std::nullopt;
            char buffer[4096];
            ssize_t n = ::read(m_out, buffer, sizeof buffer);
            // At the end of the output, text without a final newline is not returned, so a command
            // whose last line matters has to end with a newline.
            if (n <= 0)
                return std::nullopt;
            m_buffer.append(buffer, size_t(n));
        }
    }
    // Gives the exit code, or 128 plus the signal number as shells do, so SIGTERM gives 143.
    // Clearing m_pid makes a later call return 0 and keeps the destructor from signalling a reused
    // process id. The pipe is not emptied here, so long output has to be read with line() first.
    int wait()
    {
        int status = 0;
        if (m_pid > 0)
            ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_buffer;
};

int RunToEnd(const std::vector<std::string>& argv)
{
    Child child(argv);
    return child.wait();
}

std::string Sha256(const std::string& text)
{
    uint8_t digest[32];
    EXPECT_TRUE(DigestContext::Compute(
        DigestAlgorithm::SHA256, reinterpret_cast<const uint8_t*>(text.data()), text.size(), digest));
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : digest) {
        // The high four bits come first, so the byte 0xAF gives "af". The letters are lower case,
        // which the comparison with the peer's printed sum relies on.
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

struct HostFixture {
    HostFixture()
    {
        container = SecureContainer::Open(parent.path() + "/root", loop, &error);
        EXPECT_TRUE(container) << error.message;
        // Replies arrive on the bus's thread while the test runs on its own, so both sides take
        // the mutex. The handler is set before startBus(), so no reply can come in without it.
        container->bus().setReplyHandler([this](const ContainerReply& reply) {
            std::lock_guard<std::mutex> lock(mutex);
            replies.push_back(reply);
        });
        EXPECT_TRUE(container->startBus(&error)) << error.message;
    }
    // The peer runs in another process, so the test has to wait until the bus lists its service.
    // Each round sleeps at least 1 ms, for up to 20,000 rounds.
    bool waitForPeer(const std::string& service)
    {
        for (int i = 0; i < 20000; ++i) {
            if (!container->bus().serviceProviders(service, "", 0).empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    std::string root() const { return parent.path() + "/root"; }
    TemporaryFolder parent;
    // The container is opened with this loop, so the loop is declared first and destroyed after
    // it.
    RunLoop loop;
    ContainerError error;
    std::unique_ptr<SecureContainer> container;
    std::mutex mutex;
    std::vector<ContainerReply> replies;
};

TEST(KelmoContainer, PeerPrintsRequestsAndAnswersAsTold)
{
    if (::access(KelmoProgram().c_str(), X_OK) != 0)
        GTEST_SKIP() << "kelmo is not built at " << KelmoProgram();
    HostFixture host;
    // The count of 1 lets the peer exit after a single request, which is what peer.wait() relies
    // on below. The answer error:7 comes back as a reply whose code is 7 and whose domain is the
    // service's name.
    Child peer({ KelmoProgram(), "container", "peer", host.root(), "--app", "org.example.print", "--provides",
        "org.example.transfer@1.0.0.0", "--answer", "error:7", "--count", "1" });
    auto ready = peer.line();
    ASSERT_TRUE(ready);
    EXPECT_EQ(*ready, "{\"type\":\"registered\",\"app\":\"org.example.print\"}");
    ASSERT_TRUE(host.waitForPeer("org.example.transfer"));
    std::string bytes = "PK\x03\x04 a document " + std::string(100000, 'z');
    ASSERT_TRUE(host.container->fileSystem().writeFile(
        "/tmp/doc.docx", { reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() }));
    std::string id;
    ASSERT_TRUE(host.container->bus().sendRequest("org.example.print", "org.example.transfer", "1.0.0.0",
        "transferFile", *JSONValue::Parse("{\"note\":\"\\u00e9\"}"), { "/tmp/doc.docx" }, true, &id, &host.error))
        << host.error.message;
    ASSERT_TRUE(host.container->fileSystem().remove("/tmp/doc.docx")) << "the source goes right after the call";
    auto printed = peer.line();
    ASSERT_TRUE(printed);
    auto request = JSONValue::Parse(*printed);
    ASSERT_TRUE(request) << *printed;
    EXPECT_EQ(request->find("from")->string(), SecureContainer::kAppIdentifier);
    EXPECT_EQ(request->find("service")->string(), "org.example.transfer");
    EXPECT_EQ(request->find("version")->string(), "1.0.0.0");
    EXPECT_EQ(request->find("method")->string(), "transferFile");
    EXPECT_EQ(request->find("parameters")->find("note")->string(), "\xc3\xa9");
    EXPECT_EQ(request->find("id")->string(), id);
    EXPECT_TRUE(request->find("foreground")->boolean());
    ASSERT_EQ(request->find("attachments")->items().size(), 1u);
    const JSONValue& attachment = request->find("attachments")->items()[0];
    // The peer prints a sum and a size for the attachment. As the source file is removed right
    // after the call, a matching sum shows that the peer read the copy, whole.
    EXPECT_EQ(attachment.find("sha256")->string(), Sha256(bytes)) << *printed;
    EXPECT_EQ(*attachment.find("bytes")->integer(), int64_t(bytes.size()));
    EXPECT_EQ(peer.wait(), 0);
    std::lock_guard<std::mutex> lock(host.mutex);
    ASSERT_EQ(host.replies.size(), 1u);
    EXPECT_EQ(host.replies[0].requestId, id);
    EXPECT_EQ(host.replies[0].parameters.find("domain")->string(), "org.example.transfer");
    EXPECT_EQ(*host.replies[0].parameters.find("code")->integer(), 7);
}

TEST(KelmoContainer, ConfigAuthReachesTheRunningProgram)
{
    if (::access(KelmoProgram().c_str(), X_OK) != 0)
        GTEST_SKIP() << "kelmo is not built at " << KelmoProgram();
    HostFixture host;
    std::vector<std::pair<int64_t, int64_t>> events;
    // The delegate runs inside Advance(), on the test's own thread, so events needs no mutex,
    // unlike the list of opened files below.
    host.container->authorisation().setDelegate([&](int64_t type, int64_t code) { events.emplace_back(type, code); });
    EXPECT_EQ(RunToEnd({ KelmoProgram(), "container", "config", host.root(), "auth", "1", "-300" }), 0);
    EXPECT_EQ(RunToEnd({ KelmoProgram(), "container", "config", host.root(), "auth", "0", "0" }), 0);
    // A type that is not a number ends the command with 2 and must deliver nothing, so the list
    // below holds two events, not three.
    EXPECT_EQ(RunToEnd({ KelmoProgram(), "container", "config", host.root(), "auth", "x", "0" }), 2);
    host.loop.Advance(0);
    EXPECT_EQ(events, (std::vector<std::pair<int64_t, int64_t>> { { 1, -300 }, { 0, 0 } }));
    // The app's open entry: a path inside the root, from another app.
    std::vector<std::string> opened;
    std::mutex mutex;
    host.container->bus().setOpenHandler([&](const std::string& path, const std::string& source) {
        std::lock_guard<std::mutex> lock(mutex);
        opened.push_back(path + " " + source);
    });
    ASSERT_TRUE(host.container->fileSystem().writeFile("/Documents/o.docx", std::vector<uint8_t> { 'x' }));
    Child peer({ KelmoProgram(), "container", "peer", host.root(), "--app", "org.example.docs", "--open",
        "/Documents/o.docx", "--count", "0" });
    // The peer may exit before the bus has called the open handler, so the list is polled
    // afterwards instead of being read at once.
    EXPECT_EQ(peer.wait(), 0);
    for (int i = 0; i < 5000; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!opened.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(opened, std::vector<std::string> { "/Documents/o.docx org.example.docs" });
}

// socat as the independent client, the frame built by the shell from the
// README's description alone; and the same as another user, refused.
TEST(KelmoContainer, SocatSpeaksTheFrameFormat)
{
    if (::access("/usr/bin/socat", X_OK) != 0)
        GTEST_SKIP() << "socat is not installed";
    HostFixture host;
    std::string socket = host.root() + "/run/bus.sock";
    // The shell prints the length as four octal escapes, highest byte first: the message has 59
    // bytes, so they are \000\000\000\073. The sleep keeps the input open until the answer is
    // back. tail drops the four length bytes of the answer, and the echo adds the newline that
    // line() needs.
    std::string script = "msg='{\"type\":\"register\",\"app\":\"org.example.shell\",\"services\":[]}'; "
                         "{ printf \"\\\\$(printf %03o $(( ${#msg} >> 24 & 255 )))\\\\$(printf %03o $(( ${#msg} >> 16 "
                         "& 255 )))\"; printf \"\\\\$(printf %03o $(( ${#msg} >> 8 & 255 )))\\\\$(printf %03o $(( "
                         "${#msg} & 255 )))%s\" \"$msg\"; sleep 0.5; } | socat - UNIX-CONNECT:"
        + socket + " | tail -c +5; echo";
    Child client({ "/bin/sh", "-c", script });
    std::string answer;
    while (auto line = client.line())
        answer += *line;
    EXPECT_EQ(client.wait(), 0);
    EXPECT_EQ(answer, "{\"type\":\"ok\"}");

    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "another user needs root and setpriv";
    std::vector<std::string> lines;
    std::mutex linesMutex;
    // Installed only now, so the lines gathered belong to the attempts of the other user and not
    // to the client above.
    auto old = SetContainerLogSink([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(linesMutex);
        lines.push_back(line);
    });
    auto logged = [&] {
        std::lock_guard<std::mutex> lock(linesMutex);
        return !lines.empty();
    };
    // As another uid: the folder modes refuse the connection; opened up,
    // the uid check closes it before reading.
    std::string parent = host.parent.path();
    ::chmod(parent.c_str(), 0711);
    ::chmod(host.root().c_str(), 0711);
    ::chmod((host.root() + "/run").c_str(), 0711);
    // The printed status is that of socat, the last command of the pipe, so 0 would mean that the
    // connection was made. The echo runs either way, so there is a line to read even when socat
    // fails.
    Child refused({ "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh", "-c",
        "printf x | socat - UNIX-CONNECT:" + socket + " 2>/dev/null; echo status=$?" });
    auto status = refused.line();
    refused.wait();
    ASSERT_TRUE(status);
    EXPECT_NE(*status, "status=0") << "permission denied by the socket's mode";
    ::chmod(socket.c_str(), 0666);
    // This is a complete frame, two bytes of length and the text {}, so a bus that read it would
    // have something to answer. wc counts what comes back, which has to be nothing.
    Child closed({ "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sh", "-c",
        "{ printf '\\000\\000\\000\\002{}'; sleep 0.5; } | socat - UNIX-CONNECT:" + socket + " | wc -c" });
    auto count = closed.line();
    closed.wait();
    ::chmod(parent.c_str(), 0700);
    // The line is logged on the bus's thread and may come after the child has ended, hence the
    // polling for up to 2,000 rounds.
    for (int i = 0; i < 2000 && !logged(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Put back before the ASSERTs, which leave the function when they fail; the sink refers to the
    // local lines and linesMutex.
    SetContainerLogSink(old);
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, "0") << "nothing read, nothing answered";
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("uid 65534"), std::string::npos) << lines[0];
}

} // namespace
} // namespace kelmo
