// The paired watch's channel: the group store, the notices between the
// container's programs, the request frames and the watch command.

#include "Platform/Container/DistributedNotificationCenter.h"
#include "Platform/Container/ObjectJSON.h"
#include "Platform/Container/SecureContainer.h"
#include "Platform/Container/UserDefaultsSuite.h"
#include "Platform/Container/WatchChannel.h"
#include "Platform/Container/WatchCommand.h"
#include "Platform/Foundation/Array.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Number.h"
#include "Platform/Foundation/String.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelmo;

namespace {

// Runs the watch channel against real folders, sockets, child processes and threads, each test
// under a temporary root of its own. State goes through UserDefaultsSuite into a JSON file in
// Group/, while DistributedNotificationCenter sends notice names as datagrams to sockets in
// run/notify. A notice waits in the receiver's socket until deliverPending or an attached RunLoop
// takes it, so the tests post first and then deliver by hand. Requests travel as salted JSON
// frames, through a recording sender or over the bus of a SecureContainer. The Folder is declared
// before the stores and centres that use it, so that it is destroyed after them.
class Folder {
public:
    Folder()
    {
        // mkdtemp writes the chosen name over the six X in place, so it needs a writable buffer,
        // and the pattern holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-watch-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        m_path = pattern;
    }
    ~Folder()
    {
        // Errors are swallowed because an exception leaving a destructor would end the whole test
        // program.
        std::error_code ignored;
        // A test may leave a folder without write permission, which would keep remove_all from
        // emptying it. The mode is restored before the iterator steps on, and so before it
        // descends into that folder.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            // chmod follows links, so a linked folder is passed over; otherwise the mode of a
            // target outside this folder would change.
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                ::chmod(it->path().c_str(), 0700);
        }
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are for exact comparison. A file that is missing gives
    // an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

unsigned WatchFileMode(const std::string& path)
{
    struct stat info { };
    // lstat describes a link itself and not its target. A failed lookup gives 0, which cannot
    // equal the 0600 or 0700 the tests expect.
    return ::lstat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0;
}

// The presenter view's record, with every kind of value it holds.
Ref<Dictionary> StateRecord(int slide)
{
    Ref<Dictionary> record = Dictionary::Create();
    // The keys are set in another order than the sorted one the store's text is expected to have,
    // so a writer that followed insertion order would be noticed.
    record->Set(u"currentSlide", Number::CreateInteger(slide));
    record->Set(u"totalSlides", Number::CreateInteger(12));
    record->Set(u"externalDisplayPresent", Number::CreateBoolean(true));
    record->Set(u"elapsedTime", Number::CreateDouble(61.5));
    // The quote and the backslash must be escaped in JSON, while the accented letter is expected
    // as its two plain UTF-8 bytes.
    record->Set(u"timerDisplayThreshold", String::Create(u"timerDisplayRunning \u00e9\"\\"));
    return record;
}

// Sends raw bytes to a socket path, as another program would.
bool SendRaw(const std::string& path, const void* bytes, size_t length)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most its size less one is copied, so the path stays
    // terminated. The socket path has to fit in sun_path.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // MSG_DONTWAIT makes a full queue an error where the call would otherwise block the test. A
    // datagram goes whole or not at all, and an empty one counts as sent, since 0 equals its
    // length.
    const ssize_t sent
        = ::sendto(fd, bytes, length, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    return sent == ssize_t(length);
}

// Must equal the group name in the application's bundle, which the first test checks. The watch
// command run without --group is expected to find the state stored under this name.
const std::string kGroup = "org.kelmo.office.presentation";

} // namespace

TEST(WatchStore, APublishWritesTheGroupFilePrivatelyAndReadsBack)
{
    Folder root;
    std::unique_ptr<UserDefaultsSuite> store = UserDefaultsSuite::Open(root.path(), kGroup);
    ASSERT_TRUE(store);
    Ref<Dictionary> record = StateRecord(3);
    // Setting the object and writing it are separate steps: the file is compared after synchronize
    // has answered yes.
    ASSERT_TRUE(store->setObject(record.get(), WatchChannel::kStateKey));
    ASSERT_TRUE(store->synchronize());
    const std::string path = root.path() + "/Group/" + kGroup + ".json";
    EXPECT_EQ(store->path(), path);
    EXPECT_EQ(WatchFileMode(path), 0600u);
    EXPECT_EQ(WatchFileMode(root.path() + "/Group"), 0700u);
    // The whole text is compared byte for byte, which fixes the sorted keys, the absence of spaces
    // and the closing line feed. A change to any of them changes the stored format.
    EXPECT_EQ(ReadFile(path),
        "{\"state\":{\"currentSlide\":3,\"elapsedTime\":61.5,\"externalDisplayPresent\":true,"
        "\"timerDisplayThreshold\":\"timerDisplayRunning \xc3\xa9\\\"\\\\\",\"totalSlides\":12}}\n");
    // Another program opening the store sees the same record.
    std::unique_ptr<UserDefaultsSuite> again = UserDefaultsSuite::Open(root.path(), kGroup);
    auto* state = DynamicCast<Dictionary>(again->objectForKey(u"state"));
    ASSERT_TRUE(state);
    EXPECT_EQ(ObjectJSON::Serialize(*state), ObjectJSON::Serialize(*record));
    // The kinds must survive the trip through text: 61.5 comes back as a double, and true as a
    // boolean and not as the integer 1.
    EXPECT_EQ(DynamicCast<Number>(state->Find(u"elapsedTime"))->GetKind(), Number::Kind::Double);
    EXPECT_EQ(DynamicCast<Number>(state->Find(u"externalDisplayPresent"))->GetKind(), Number::Kind::Boolean);
    // Keys other than "state" are kept by a write of state.
    ASSERT_TRUE(again->setObject(String::Create(u"kept").get(), u"other"));
    ASSERT_TRUE(again->setObject(StateRecord(4).get(), u"state"));
    ASSERT_TRUE(again->synchronize());
    // A third store is opened because the second still holds both keys in memory; a fresh one can
    // know them just from the file.
    std::unique_ptr<UserDefaultsSuite> third = UserDefaultsSuite::Open(root.path(), kGroup);
    EXPECT_TRUE(DynamicCast<String>(third->objectForKey(u"other")));
    EXPECT_EQ(DynamicCast<Number>(DynamicCast<Dictionary>(third->objectForKey(u"state"))->Find(u"currentSlide"))
                  ->IntegerValue(),
        4);
    // The application names the group.
    RefPtr<String> group = Bundle::InfoString(WatchChannel::kGroupContainerKey);
    // Asserted and not merely expected, because the next line dereferences it.
    ASSERT_TRUE(group);
    EXPECT_EQ(group->UTF8(), kGroup);
}

TEST(WatchStore, GroupNamesThatAreNotOnePathComponentAreRefused)
{
    Folder root;
    // The length passed with "a\0b" keeps the zero byte inside the name; without it the string
    // would end there and be the acceptable name "a". The last entry is well-formed UTF-8, which
    // shows that letters outside ASCII are refused too.
    const std::string cases[] = { "", ".", "..", "a/b", "../escape", "/abs", std::string("a\0b", 3), "a b", "tab\there",
        std::string(10 * 1024, 'g'), "caf\xc3\xa9" };
    for (const std::string& name : cases) {
        std::string error;
        EXPECT_FALSE(UserDefaultsSuite::Open(root.path(), name, &error)) << name;
        EXPECT_FALSE(error.empty());
    }
    // Dots, hyphens, digits and underscores inside a name are accepted. Opening creates no folder,
    // so the check below holds after this success as well as after the refusals.
    EXPECT_TRUE(UserDefaultsSuite::Open(root.path(), "group.org.kelmo-1_x"));
    // Nothing was made outside (or inside) the root.
    EXPECT_FALSE(std::filesystem::exists(root.path() + "/Group"));
}

TEST(WatchStore, HugeOrDeepRecordsAreRefusedBeforeWriting)
{
    Folder root;
    std::unique_ptr<UserDefaultsSuite> store = UserDefaultsSuite::Open(root.path(), kGroup);
    ASSERT_TRUE(store->setObject(StateRecord(1).get(), u"state"));
    ASSERT_TRUE(store->synchronize());
    // This text, holding slide 1, is the reference against which the file is compared once the
    // refusals are done.
    const std::string before = ReadFile(store->path());
    // 100 MB of text: one megabyte-long string a hundred times over.
    Ref<String> megabyte = String::Create(std::u16string(1 << 20, u'x'));
    // The hundred elements share one string, so the test itself needs little memory, yet the
    // written text would exceed 100 * 1,048,576 = 104,857,600 characters. The limit therefore has
    // to work on the output size.
    std::vector<RefPtr<Object>> items(100, megabyte.get());
    Ref<Array> huge = Array::Create(std::move(items));
    EXPECT_FALSE(store->setObject(huge.get(), u"state"));
    // Nested 100,000 deep.
    Ref<Dictionary> top = Dictionary::Create();
    // A plain pointer is enough here: each inner dictionary is kept alive by its parent after the
    // local reference goes at the end of the pass.
    Dictionary* at = top.get();
    for (int i = 0; i < 100000; ++i) {
        Ref<Dictionary> inner = Dictionary::Create();
        at->Set(u"n", inner.get());
        at = inner.get();
    }
    EXPECT_FALSE(store->setObject(top.get(), u"state"));
    // A record that holds itself.
    Ref<Dictionary> cyclic = Dictionary::Create();
    // A walk of this record has no end unless the depth or the size is bounded.
    cyclic->Set(u"self", cyclic.get());
    EXPECT_FALSE(store->setObject(cyclic.get(), u"state"));
    // Breaks the reference cycle; with it in place the count would not fall to zero and the
    // dictionary would not be freed.
    cyclic->Remove(u"self");
    // JSON has no way to write infinity, so the value is turned away when it is set and not at the
    // later write.
    EXPECT_FALSE(store->setObject(Number::CreateDouble(std::numeric_limits<double>::infinity()).get(), u"x"));
    // The store is as it was, in memory and on disk.
    EXPECT_TRUE(store->synchronize());
    // Writing again after the refusals gives the same bytes, so no refused value stayed behind in
    // memory.
    EXPECT_EQ(ReadFile(store->path()), before);
    // Freed a level at a time, so the destructors do not recurse.
    RefPtr<Object> next = top->Take(u"n");
    while (next) {
        // The child is taken out before its parent is released by the assignment below, so a
        // dictionary being freed has nothing nested in it. At the innermost level Take gives null
        // and the loop ends.
        RefPtr<Object> below = DynamicCast<Dictionary>(next.get())->Take(u"n");
        next = below;
    }
}

TEST(WatchStore, AStoreThatCannotBeWrittenAnswersNo)
{
    Folder root;
    // A special file or a link where the store goes is never written through.
    {
        // Opened before Group/ exists; the special file is then put at the path the store itself
        // reports.
        std::unique_ptr<UserDefaultsSuite> store = UserDefaultsSuite::Open(root.path(), "fifo");
        ASSERT_EQ(::mkdir((root.path() + "/Group").c_str(), 0700), 0);
        // An ordinary blocking open of a FIFO for writing waits for a reader. There is none here,
        // so a store that opened it that way would hang this test.
        ASSERT_EQ(::mkfifo(store->path().c_str(), 0600), 0);
        // Setting the value succeeds even though the file cannot be written; the failure shows at
        // synchronize.
        ASSERT_TRUE(store->setObject(StateRecord(1).get(), u"state"));
        EXPECT_FALSE(store->synchronize());
    }
    {
        Folder elsewhere;
        Folder linked;
        // The link leads to a folder that can be written, so the refusal must come from the link
        // and not from missing permission.
        ASSERT_EQ(::symlink(elsewhere.path().c_str(), (linked.path() + "/Group").c_str()), 0);
        std::unique_ptr<UserDefaultsSuite> store = UserDefaultsSuite::Open(linked.path(), kGroup);
        ASSERT_TRUE(store->setObject(StateRecord(1).get(), u"state"));
        EXPECT_FALSE(store->synchronize()) << "Group/ as a link leaves the container";
        // Being empty also rules out a temporary file left in the linked folder.
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    }
    // A read-only Group/: as a user without the power to override it (a
    // child that drops root when the test runs as root).
    Folder readonly;
    const std::string group = readonly.path() + "/Group";
    ASSERT_EQ(::mkdir(group.c_str(), 0700), 0);
    // Dropping root cannot be undone, so it happens in a child while the test process keeps its
    // own identity.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0) {
            // Ownership is handed over while the process is still root, since the temporary folder
            // is 0700 and the new user could not enter it otherwise. The group ids change before
            // the user ids because giving up the user also gives up the right to change groups.
            if (::chown(readonly.path().c_str(), 65534, 65534) != 0 || ::chown(group.c_str(), 65534, 65534) != 0
                || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(3);
        }
        ::chmod(group.c_str(), 0500);
        std::unique_ptr<UserDefaultsSuite> store = UserDefaultsSuite::Open(readonly.path(), kGroup);
        // The exit codes tell the stages apart: 3 and 4 are failed preparations, 1 a write that
        // claimed success, 0 the refusal that is wanted. _exit keeps the child from running on
        // into the rest of the test or flushing copied stdio buffers.
        if (!store || !store->setObject(StateRecord(1).get(), u"state"))
            ::_exit(4);
        const bool written = store->synchronize();
        ::_exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal is
    // caught here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "synchronize answered YES for a read-only folder";
    EXPECT_FALSE(std::filesystem::exists(group + "/" + kGroup + ".json"));
}

TEST(WatchStore, AHostileStoreFileStartsEmpty)
{
    Folder root;
    ASSERT_EQ(::mkdir((root.path() + "/Group").c_str(), 0700), 0);
    const std::string path = root.path() + "/Group/" + kGroup + ".json";
    // Mostly broken JSON, plus cases that go wrong in other ways: an array at the top, a 0xC3 byte
    // without its continuation byte, 2,097,152 spaces before a valid object, and 1e999, which is
    // beyond the range of a double.
    const std::string cases[] = { "", "{", "[1,2]", "{\"state\":}", "{\"a\":1,}", "\xff\xfe", std::string(40, '['),
        "{\"s\":\"\xc3\x28\"}", std::string(2 << 20, ' ') + "{}", "{\"state\":1e999}" };
    for (const std::string& text : cases) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the store opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        std::unique_ptr<UserDefaultsSuite> store = UserDefaultsSuite::Open(root.path(), kGroup);
        ASSERT_TRUE(store);
        // An unusable file still gives a working, empty store. The message is cut to 40 characters
        // because one case is two megabytes long.
        EXPECT_EQ(store->text(), "{}") << text.substr(0, 40);
    }
    std::string error;
    // The brackets balance, 100 opened and 100 closed, so depth is the one thing wrong with this
    // text, and the error has to say so.
    EXPECT_FALSE(ObjectJSON::Parse(std::string(100, '[') + std::string(100, ']'), &error));
    EXPECT_NE(error.find("deep"), std::string::npos);
}

TEST(WatchNotices, APostReachesEveryObserverOfTheContainer)
{
    Folder root;
    // The two centres share nothing but the root path. The second adds no observer, and the posts
    // below count one socket, that of the first.
    DistributedNotificationCenter watch(root.path()), app(root.path());
    std::vector<std::string> heard;
    ASSERT_TRUE(watch.addObserver(
        std::string(WatchChannel::kUpdateNotice), [&](const std::string& name) { heard.push_back("update:" + name); }));
    // An empty name subscribes to every notice, whereas the observer above hears just the one it
    // names.
    ASSERT_TRUE(watch.addObserver("", [&](const std::string& name) { heard.push_back("any:" + name); }));
    EXPECT_EQ(WatchFileMode(root.path() + "/run"), 0700u);
    EXPECT_EQ(WatchFileMode(root.path() + "/run/notify"), 0700u);
    EXPECT_EQ(WatchFileMode(watch.socketPath()) & 0777, 0600u);
    // post answers with the number of sockets reached and not of observers: the watch has two
    // observers and counts once.
    EXPECT_EQ(app.post(WatchChannel::kUpdateNotice), 1u);
    EXPECT_EQ(app.post(WatchChannel::kStartNotice), 1u);
    // Counts notices and not callbacks: two notices make three calls here, because the update
    // matches both observers.
    EXPECT_EQ(watch.deliverPending(), 2u);
    EXPECT_EQ(heard,
        (std::vector<std::string> {
            "update:org.kelmo.wearable.update", "any:org.kelmo.wearable.update", "any:org.kelmo.wearable.start" }));
    // Names that are not 1 to 256 bytes of UTF-8 are not sent.
    EXPECT_EQ(app.post(""), 0u);
    // One byte over the limit of 256.
    EXPECT_EQ(app.post(std::string(257, 'n')), 0u);
    EXPECT_EQ(app.post("\xc3"), 0u);
    // A socket whose program went is removed by the next post.
    std::string gone;
    {
        DistributedNotificationCenter ended(root.path());
        ASSERT_TRUE(ended.addObserver("", [](const std::string&) {}));
        gone = ended.socketPath();
        // Two sockets are listening inside this block. The notice also stays queued at the watch,
        // which does not affect the counts checked below.
        EXPECT_EQ(app.post("x"), 2u);
    }
    EXPECT_FALSE(std::filesystem::exists(gone)) << "a centre removes its socket when it goes";
    const int stale = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string stalePath = root.path() + "/run/notify/stale.sock";
    std::strncpy(address.sun_path, stalePath.c_str(), sizeof address.sun_path - 1);
    // Binding creates the socket file, and closing the descriptor does not remove it. That leaves
    // what a program that ended abruptly would leave: a file nobody listens on.
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    // Only the watch's own socket is counted; the stale one fails to take the datagram and its
    // file is removed during the same post.
    EXPECT_EQ(app.post("y"), 1u);
    EXPECT_FALSE(std::filesystem::exists(stalePath));
}

TEST(WatchNotices, AnAttachedCentreDeliversOnItsLoop)
{
    Folder root;
    // Declared outside the block so that the loop outlives the centre attached to it.
    RunLoop loop;
    std::vector<std::string> heard;
    {
        DistributedNotificationCenter watch(root.path());
        ASSERT_TRUE(watch.addObserver("", [&](const std::string& name) { heard.push_back(name); }));
        watch.attach(loop);
        // The posting centre is gone by the end of this statement, but its datagram stays in the
        // queue of the watch.
        DistributedNotificationCenter(root.path()).post(WatchChannel::kStartNotice);
        EXPECT_TRUE(heard.empty()) << "nothing is delivered outside the loop";
        // Fifty milliseconds of loop time must be enough for the attached centre to look at its
        // socket.
        loop.Advance(0.05);
        EXPECT_EQ(heard, (std::vector<std::string> { "org.kelmo.wearable.start" }));
    }
    // The centre gone, its timer is too.
    EXPECT_EQ(loop.PendingCount(), 0u);
    // A timer left behind would fire during this second and call into the destroyed centre.
    loop.Advance(1);
}

TEST(WatchNotices, MalformedDatagramsAndFloodsAreDroppedAndCounted)
{
    Folder root;
    DistributedNotificationCenter watch(root.path());
    std::vector<std::string> heard;
    ASSERT_TRUE(watch.addObserver("", [&](const std::string& name) { heard.push_back(name); }));
    const std::string big(64 * 1024, 'a');
    // Each raw send succeeds, because the kernel queues any bytes; it is the reading side that
    // sorts them out.
    EXPECT_TRUE(SendRaw(watch.socketPath(), "", 0));
    EXPECT_TRUE(SendRaw(watch.socketPath(), big.data(), big.size()));
    EXPECT_TRUE(SendRaw(watch.socketPath(), "\xff\xfe\x80", 3));
    EXPECT_TRUE(SendRaw(watch.socketPath(), "ok", 2));
    // The malformed datagrams do not count as delivered, and they do not keep the valid one behind
    // them from arriving.
    EXPECT_EQ(watch.deliverPending(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string> { "ok" }));
    EXPECT_EQ(watch.counts().malformed, 3u);
    // A flood: the socket's queue holds what it can, the rest is refused
    // at the sender and counted there; a pass reads a bounded number.
    DistributedNotificationCenter app(root.path());
    size_t sent = 0;
    constexpr size_t kFlood = 20000; // far beyond what the queue holds
    // Nothing reads while this loop runs, so the queue fills up. A post that waited for room would
    // hang here.
    for (size_t i = 0; i < kFlood; ++i)
        sent += app.post("flood");
    EXPECT_GT(sent, 0u);
    EXPECT_GT(app.counts().undelivered, 0u);
    // With one listening socket a post is either taken or counted as undelivered, so the two add
    // up to 20000.
    EXPECT_EQ(sent + app.counts().undelivered, kFlood);
    heard.clear();
    size_t passes = 0, got = 0;
    // Passes are repeated until one delivers nothing; a single call may leave notices waiting,
    // since it stops at kMaxPerPass.
    while (size_t n = watch.deliverPending()) {
        EXPECT_LE(n, DistributedNotificationCenter::kMaxPerPass);
        got += n;
        ++passes;
    }
    EXPECT_EQ(got, sent) << "every notice the queue took is delivered once";
    EXPECT_EQ(heard.size(), sent);
}

TEST(WatchNotices, AnotherUsersNoticeIsDropped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "sending as another user needs root to switch users";
    Folder root;
    DistributedNotificationCenter watch(root.path());
    std::vector<std::string> heard;
    ASSERT_TRUE(watch.addObserver("", [&](const std::string& name) { heard.push_back(name); }));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Connected as root (the folder is 0700), then sending as nobody:
        // the kernel gives the sender's credentials at the send.
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, watch.socketPath().c_str(), sizeof address.sun_path - 1);
        // Connecting needs access to the path, which is lost once the user changes; the connected
        // descriptor stays usable after that.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(4);
        // An array and not a pointer, so sizeof gives the length; the one taken off leaves out the
        // closing zero byte.
        const char name[] = "org.kelmo.wearable.exit";
        ::_exit(::send(fd, name, sizeof name - 1, 0) == ssize_t(sizeof name - 1) ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child has exited by now, so its datagram is already in the queue ahead of the one sent
    // next.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(SendRaw(watch.socketPath(), "mine", 4));
    // The foreign notice is taken off the queue and counted apart, and the same pass goes on to
    // deliver the one from this user.
    EXPECT_EQ(watch.deliverPending(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string> { "mine" }));
    EXPECT_EQ(watch.counts().foreign, 1u);
}

TEST(WatchRequests, FramesAreCheckedAndKeepTheirSalt)
{
    const std::string frame = WatchChannel::RequestFrame(WatchChannel::kNextSlide, 5);
    // The exact text is part of the contract: the salt comes before the request, without spaces.
    EXPECT_EQ(frame,
        "{\"org.kelmo.wearable.messageSalt\":5,\"org.kelmo.wearable.request\":"
        "\"org.kelmo.wearable.watch.nextSlide\"}");
    for (int i = 0; i < 2; ++i) {
        // The same frame twice is two requests: dropping a repeated salt is
        // the delegate's.
        RefPtr<Dictionary> request = WatchChannel::ParseRequestFrame(frame);
        ASSERT_TRUE(request);
        EXPECT_EQ(DynamicCast<Number>(request->Find(WatchChannel::kSaltKey))->IntegerValue(), 5);
        EXPECT_EQ(DynamicCast<String>(request->Find(WatchChannel::kRequestKey))->View(), WatchChannel::kNextSlide);
    }
    // The salt must be present and a whole number: 1.5 and the string "1" are both refused. The
    // request must be a string, and one of 300 characters is too long.
    const std::string bad[] = { "", "[]", "{}", "{\"org.kelmo.wearable.request\":\"x\"}",
        "{\"org.kelmo.wearable.request\":7,\"org.kelmo.wearable.messageSalt\":1}",
        "{\"org.kelmo.wearable.request\":\"x\",\"org.kelmo.wearable.messageSalt\":1.5}",
        "{\"org.kelmo.wearable.request\":\"x\",\"org.kelmo.wearable.messageSalt\":\"1\"}",
        "{\"org.kelmo.wearable.request\":\"" + std::string(300, 'r') + "\",\"org.kelmo.wearable.messageSalt\":1}",
        std::string(5000, ' ') };
    for (const std::string& text : bad) {
        std::string error;
        EXPECT_FALSE(WatchChannel::ParseRequestFrame(text, &error)) << text.substr(0, 60);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(WatchChannel::RequestForWord("previous"), std::u16string(WatchChannel::kPreviousSlide));
    EXPECT_EQ(WatchChannel::RequestForWord("stay"), std::u16string(WatchChannel::kShouldNotExit));
    EXPECT_EQ(WatchChannel::RequestForWord("exit"), std::u16string(WatchChannel::kShouldExit));
    // The words are the short ones used on the command line, so the tail of the request's own name
    // is not accepted in place of "next".
    EXPECT_FALSE(WatchChannel::RequestForWord("nextSlide"));
}

TEST(WatchCommand, PrintsTheUpdateThenTheStoredState)
{
    Folder root;
    char* buffer = nullptr;
    size_t length = 0;
    // The stream sets buffer and length when it is flushed or closed, so neither is read before
    // the fclose below.
    std::FILE* out = ::open_memstream(&buffer, &length);
    int status = -1;
    // The command blocks until it has seen two notices or 30 seconds have gone by, so it needs a
    // thread of its own.
    std::thread watcher([&] {
        status = WatchChannel::RunWatchCommand({ root.path(), "--count", "2", "--timeout", "30" }, out, stderr);
    });
    // The watch's socket is there once it listens.
    const std::string folder = root.path() + "/run/notify";
    // A notice posted before the socket exists would reach nobody, so this waits for it, up to
    // 3000 sleeps of a millisecond.
    for (int i = 0; i < 3000; ++i) {
        std::error_code ignored;
        if (std::filesystem::exists(folder, ignored) && !std::filesystem::is_empty(folder, ignored))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::unique_ptr<UserDefaultsSuite> store = UserDefaultsSuite::Open(root.path(), kGroup);
    ASSERT_TRUE(store->setObject(StateRecord(7).get(), u"state"));
    // The write has to be complete before the notice goes out, because the watch reads the store
    // when the update arrives.
    ASSERT_TRUE(store->synchronize());
    DistributedNotificationCenter app(root.path());
    EXPECT_EQ(app.post(WatchChannel::kUpdateNotice), 1u);
    EXPECT_EQ(app.post(WatchChannel::kExitNotice), 1u);
    // After the join the thread no longer writes to the stream, and its status can be read without
    // a race.
    watcher.join();
    std::fclose(out);
    const std::string printed(buffer, length);
    std::free(buffer);
    EXPECT_EQ(status, 0);
    // The state follows the update alone; the exit notice prints just its name.
    EXPECT_EQ(printed,
        "org.kelmo.wearable.update\n" + *ObjectJSON::Serialize(*StateRecord(7)) + "\norg.kelmo.wearable.exit\n");
}

TEST(WatchCommand, RequestsGoToTheContainersSocketWithTheirSalt)
{
    Folder root;
    std::vector<std::string> frames;
    // Takes the place of the transport: it notes the frame and answers true, so the command counts
    // it as sent.
    const WatchChannel::RequestSender sender = [&](const std::string& at, const std::string& frame, std::string*) {
        EXPECT_EQ(at, root.path());
        frames.push_back(frame);
        return true;
    };
    // Two runs with the same salt both go out, since the command does not filter repeats.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(
            WatchChannel::RunWatchCommand({ root.path(), "--request", "next", "--salt", "5" }, stdout, stderr, sender),
            0);
    ASSERT_EQ(frames.size(), 2u);
    for (const std::string& frame : frames) {
        RefPtr<Dictionary> request = WatchChannel::ParseRequestFrame(frame);
        ASSERT_TRUE(request);
        EXPECT_EQ(DynamicCast<Number>(request->Find(WatchChannel::kSaltKey))->IntegerValue(), 5);
    }
    // The runs below are meant to fail, and their messages are thrown away here.
    std::FILE* sink = std::fopen("/dev/null", "w");
    EXPECT_EQ(WatchChannel::RunWatchCommand({ root.path(), "--request", "next" }, sink, sink), 1)
        << "no socket to send over";
    // Exit code 2 is for wrong arguments: an unknown word, a salt that is no number, or no root at
    // all. A request that cannot be sent and a group name that is refused give 1.
    EXPECT_EQ(WatchChannel::RunWatchCommand({ root.path(), "--request", "jump" }, sink, sink, sender), 2);
    EXPECT_EQ(WatchChannel::RunWatchCommand({ root.path(), "--salt", "x" }, sink, sink, sender), 2);
    EXPECT_EQ(WatchChannel::RunWatchCommand({}, sink, sink, sender), 2);
    EXPECT_EQ(WatchChannel::RunWatchCommand({ root.path(), "--group", "../x", "--timeout", "1" }, sink, sink), 1);
    std::fclose(sink);
}

// The paired watch's requests reach the app over the container's bus: each
// frame checked there, delivered on the app's loop with its salt (a repeat
// too: dropping it is the receiver's), a malformed one refused with its
// reason and never delivered, none once the container is gone.
TEST(WatchRequests, FramesOverTheBusReachTheEntryOnTheLoopWithTheirSalt)
{
    Folder parent;
    const std::string root = parent.path() + "/root";
    // Declared before the container, which works on this loop and must go first.
    RunLoop loop;
    ContainerError error;
    std::unique_ptr<SecureContainer> container = SecureContainer::Open(root, loop, &error);
    ASSERT_TRUE(container) << error.message;
    std::vector<std::pair<std::u16string, int64_t>> taken;
    const std::thread::id loopThread = std::this_thread::get_id();
    // Set before the bus starts, so no frame can arrive without a receiver. The name is copied
    // into the list because the request need not outlive the call.
    container->setWatchRequestHandler([&](Ref<Dictionary> request) {
        EXPECT_EQ(std::this_thread::get_id(), loopThread);
        taken.emplace_back(DynamicCast<String>(request->Find(WatchChannel::kRequestKey))->View(),
            DynamicCast<Number>(request->Find(WatchChannel::kSaltKey))->IntegerValue());
    });
    std::string why;
    EXPECT_FALSE(WatchChannel::SendRequestOverBus(root, WatchChannel::RequestFrame(WatchChannel::kNextSlide, 5), &why))
        << "no program listens yet";
    // The reason tells a missing listener from a refused frame, which the later cases look for
    // under another word.
    EXPECT_NE(why.find("no program"), std::string::npos) << why;
    ASSERT_TRUE(container->startBus(&error)) << error.message;

    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string> words { root, "--request", "next", "--salt", "5" };
        // The command returns while this thread has not run the loop, so the frame is accepted on
        // the bus's thread and merely queued for the handler.
        EXPECT_EQ(WatchChannel::RunWatchCommand(words, stdout, stderr, WatchChannel::SendRequestOverBus), 0);
    }
    EXPECT_TRUE(taken.empty()) << "delivered on the loop, not the bus's thread";
    loop.RunDue();
    ASSERT_EQ(taken.size(), 2u);
    for (const auto& [request, salt] : taken) {
        EXPECT_EQ(request, WatchChannel::kNextSlide);
        EXPECT_EQ(salt, 5);
    }

    const std::string bad[] = {
        "{\"org.kelmo.wearable.request\":\"org.kelmo.wearable.shouldExit\"}",
        "{\"org.kelmo.wearable.request\":\"org.kelmo.wearable.shouldExit\",\"org.kelmo.wearable.messageSalt\":\"5\"}",
        "{\"org.kelmo.wearable.request\":\"\",\"org.kelmo.wearable.messageSalt\":1}",
        "{\"org.kelmo.wearable.request\":\"" + std::string(300, 'a') + "\",\"org.kelmo.wearable.messageSalt\":1}",
        "{\"org.kelmo.wearable.request\":7,\"org.kelmo.wearable.messageSalt\":1}",
    };
    for (const std::string& frame : bad) {
        // Cleared so that the reason left by the previous frame cannot satisfy the check for this
        // one.
        why.clear();
        EXPECT_FALSE(WatchChannel::SendRequestOverBus(root, frame, &why)) << frame;
        EXPECT_NE(why.find("refused"), std::string::npos) << why;
    }
    // This frame is valid and accepted, but the loop has not run since, so it is still queued when
    // the container goes.
    EXPECT_TRUE(WatchChannel::SendRequestOverBus(root, WatchChannel::RequestFrame(WatchChannel::kShouldExit, 9), &why))
        << why;
    container.reset();
    // Running the loop now must neither call the handler nor touch the destroyed container.
    loop.RunDue();
    EXPECT_EQ(taken.size(), 2u) << "a request queued for a container that is gone is dropped";
}
