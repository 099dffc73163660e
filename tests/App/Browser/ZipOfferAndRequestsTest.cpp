// The browser's ZIP offer (the question, the unpacking on a worker behind
// the overlay, the reloaded list or the error) and other apps' requests
// over the container's real socket: each row of the failure table, the
// save-back information of what is opened, attachments outside the Inbox,
// hostile "new" names, a peer of another uid, a burst handled in order.

#include "App/Classes/Files/BlankOfficeFiles.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/UI/Browser/RootViewController.h"
#include "App/Classes/UI/Shell/DetailViewController2.h"
#include "App/Classes/UI/Shell/MasterViewController.h"
#include "App/Classes/UI/Shell/SpreadSheetAppDelegate.h"
#include "App/Classes/UI/SmallShell/ProgressOverlayView.h"
#include "App/Classes/iPhone/OfficeFileManager.h"
#include "tests/App/Browser/GuideCopied.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

constexpr const char* kOwn = "org.kelmo.office.edit";
constexpr const char* kEditFile = "org.kelmo.container.editFile";
constexpr const char* kTransferFile = "org.kelmo.container.transferFile";

class BrowserRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldSink = SetContainerLogSink([this](const std::string& line) { m_log.push_back(line); });
        char pattern[] = "/tmp/kelmo-browser-zip-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        ContainerError error;
        m_container = SecureContainer::Open(m_scratch + "/root", m_harness.runLoop(), &error);
        ASSERT_TRUE(m_container) << error.message;
        m_root = m_container->root().hostPath();
        m_documents = m_root + "/Documents";
        OfficeFileManager::SetDefaultContainerRoot(m_container->root());
        // The three services under the identifiers this test names.
        const std::string config = "{\"configuration\": {\"copyPasteOn\": 0}, \"policy\": {\"allowPrinting\": 1, "
                                   "\"enableInsertPhoto\": true, \"enableSaveAs\": true}, \"services\": {"
                                   "\"edit\": {\"id\": \""
            + std::string(kOwn) + "\", \"version\": \"1.0.0.0\"}, \"editFile\": {\"id\": \"" + kEditFile
            + "\", \"version\": \"1.0.0.0\"}, \"transferFile\": {\"id\": \"" + kTransferFile
            + "\", \"version\": \"1.0.0.0\"}}}";
        ASSERT_TRUE(m_container->fileSystem().writeFile(
            "/container.json", { reinterpret_cast<const uint8_t*>(config.data()), config.size() }));
    }
    void TearDown() override
    {
        m_client.reset();
        m_navigation = nullptr;
        m_browser = nullptr;
        m_harness.window().setRootViewController(nullptr);
        m_delegate.reset();
        m_container.reset();
        RootViewController::setOpenSheet(nullptr);
        SetContainerLogSink(m_oldSink);
        fs::remove_all(m_scratch);
    }
    void start(bool bus = true)
    {
        if (bus) {
            ContainerError error;
            ASSERT_TRUE(m_container->startBus(&error)) << error.message;
        }
        m_delegate = std::make_unique<SpreadSheetAppDelegate>(*m_container, m_harness.runLoop());
        browser_test::GuideCopiedBefore();
        m_browser = RootViewController::initWithNibName();
        m_navigation = BaseNavigationController::controllerWithRootViewController(*m_browser);
        m_harness.window().setRootViewController(m_navigation.get());
        m_delegate->onListLoaded = [this] { m_browser->userWasAuthorised(); };
        m_delegate->launch();
        m_harness.advance(0.1);
        ASSERT_TRUE(m_delegate->isAuthorised());
    }
    RootViewController& documents()
    {
        m_browser->pushTopLevelFilesAnimated(false);
        m_harness.advance(0.5);
        return *static_cast<RootViewController*>(m_navigation->topViewController());
    }
    bool hasRow(RootViewController& screen, const std::string& name)
    {
        UITableView& table = *screen.myTableView();
        for (long s = 0; s < screen.numberOfSectionsInTableView(table); ++s)
            for (long r = 0; r < screen.numberOfRowsInSection(table, s); ++r)
                if (SpreadSheetObject* entry = screen.sheetFromIndexPath({ s, r });
                    entry && entry->name && entry->name->UTF8() == name)
                    return true;
        return false;
    }
    void tapRow(RootViewController& screen, const std::string& name)
    {
        UITableView& table = *screen.myTableView();
        for (long s = 0; s < screen.numberOfSectionsInTableView(table); ++s)
            for (long r = 0; r < screen.numberOfRowsInSection(table, s); ++r)
                if (SpreadSheetObject* entry = screen.sheetFromIndexPath({ s, r });
                    entry && entry->name && entry->name->UTF8() == name) {
                    screen.didSelectRowAtIndexPath(table, { s, r });
                    return;
                }
        ADD_FAILURE() << "no row " << name;
    }
    // Runs the loop until cond holds (the worker and the bus run in real time).
    bool until(const std::function<bool()>& cond)
    {
        for (int i = 0; i < 4000; ++i) {
            if (cond())
                return true;
            m_harness.advance(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return cond();
    }
    void writeArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
    {
        Ref<MutableArray> entries = MutableArray::Create();
        for (const auto& [path, bytes] : files)
            entries->Add(ZipHelper::CreateZippedFile(String::CreateFromUTF8Lossy(path).get(),
                { reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() }, true));
        ASSERT_TRUE(
            ZipHelper::WriteZipFile(String::CreateFromUTF8Lossy(m_documents + "/" + name).get(), entries.get()));
    }

    // ---- The other app ----
    void connect(const std::string& app = "org.example.requester")
    {
        ContainerError error;
        m_client = ContainerBusClient::Connect(m_container->root(), &error);
        ASSERT_TRUE(m_client) << error.message;
        ASSERT_TRUE(m_client->send(JSONValue::Object({ { "type", JSONValue::String("register") },
            { "app", JSONValue::String(app) }, { "services", JSONValue::Array() } })));
        std::optional<JSONValue> ok = m_client->receive(5000);
        ASSERT_TRUE(ok && ok->find("type") && ok->find("type")->string() == "ok");
    }
    void request(const std::string& id, const std::string& service, const std::string& version,
        const std::string& method, JSONValue parameters, std::vector<std::string> attachments)
    {
        JSONValue paths = JSONValue::Array();
        for (const std::string& path : attachments)
            paths.append(JSONValue::String(path));
        ASSERT_TRUE(m_client->send(JSONValue::Object({ { "type", JSONValue::String("request") },
            { "service", JSONValue::String(service) }, { "version", JSONValue::String(version) },
            { "method", JSONValue::String(method) }, { "parameters", std::move(parameters) }, { "attachments", paths },
            { "id", JSONValue::String(id) }, { "foreground", JSONValue::Boolean(false) } })));
    }
    // Sends one request and waits until the app has handled it.
    void handled(const std::string& id, const std::string& service, const std::string& version,
        const std::string& method, JSONValue parameters, std::vector<std::string> attachments)
    {
        const uint64_t before = RootViewController::requestsHandled();
        request(id, service, version, method, std::move(parameters), std::move(attachments));
        ASSERT_TRUE(until([&] { return RootViewController::requestsHandled() > before; })) << id;
    }
    // The next reply frame to the client: "null" or "DOMAIN CODE", with
    // the request it answers.
    std::pair<std::string, std::string> reply()
    {
        std::optional<JSONValue> message;
        for (int i = 0; i < 500 && !message; ++i) {
            m_harness.advance(0.01);
            message = m_client->receive(10);
        }
        if (!message)
            return { "", "no reply" };
        const JSONValue* id = message->find("id");
        const JSONValue* parameters = message->find("parameters");
        std::string answer = "?";
        if (!parameters || parameters->isNull())
            answer = "null";
        else if (const JSONValue* domain = parameters->find("domain"); domain && parameters->find("code"))
            answer = domain->string() + " " + std::to_string(*parameters->find("code")->integer());
        return { id && id->isString() ? id->string() : "", answer };
    }
    std::string inbox(const std::string& name, bool docx = true)
    {
        const std::string path = "/Inbox/" + name;
        if (docx) {
            EXPECT_TRUE(CreateBlankOfficeFileAtPath(*String::CreateFromUTF8Lossy(path)));
        } else {
            const std::string pdf = "%PDF-1.4\n%%EOF\n";
            EXPECT_TRUE(m_container->fileSystem().writeFile(
                path, { reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size() }));
        }
        return path;
    }

    UITestHarness m_harness;
    std::string m_scratch, m_root, m_documents;
    std::unique_ptr<SecureContainer> m_container;
    std::unique_ptr<SpreadSheetAppDelegate> m_delegate;
    RefPtr<RootViewController> m_browser;
    RefPtr<BaseNavigationController> m_navigation;
    std::unique_ptr<ContainerBusClient> m_client;
    std::vector<std::string> m_log;
    std::function<void(const std::string&)> m_oldSink;
};

TEST_F(BrowserRequestsTest, ATappedArchiveIsOfferedAndUnpackedBehindTheOverlay)
{
    writeArchive("Photos.zip", { { "a/b/c.txt", "deep" }, { "top.txt", "top" } });
    start(false);
    RootViewController& screen = documents();
    ASSERT_TRUE(hasRow(screen, "Photos"));

    // "No" leaves the archive and the list as they were.
    tapRow(screen, "Photos");
    EXPECT_EQ(screen.lastOpened(), RootViewController::Opened::kZipOffer);
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->message(), "Do you want to decompress this file into a new folder?");
    EXPECT_EQ(m_harness.alerts().back()->title(), "");
    ASSERT_TRUE(m_harness.tapAlertButton("No"));
    m_harness.advance(0.5);
    EXPECT_EQ(RootViewController::decompressionsInFlight(), 0u);
    EXPECT_FALSE(screen.decompressOverlay());
    EXPECT_FALSE(fs::exists(m_documents + "/Photos"));
    EXPECT_FALSE(RootViewController::openSheet());

    // "Yes": the overlay covers the window until the worker has ended,
    // then the list shows the new folder without another tap.
    tapRow(screen, "Photos");
    ASSERT_TRUE(m_harness.tapAlertButton("Yes"));
    auto* overlay = static_cast<ProgressOverlayView*>(screen.decompressOverlay());
    ASSERT_TRUE(overlay);
    Ref<ProgressOverlayView> shown(*overlay);
    EXPECT_EQ(shown->superview(), &m_harness.window());
    EXPECT_EQ(shown->frame(), m_harness.window().bounds());
    EXPECT_EQ(shown->titleLabel()->text(), u"Unzipping file ...");
    ASSERT_TRUE(until([] { return RootViewController::decompressionsInFlight() == 0; }));
    EXPECT_FALSE(shown->superview());
    EXPECT_FALSE(screen.decompressOverlay());
    EXPECT_FALSE(screen.lastDecompressError());
    EXPECT_TRUE(hasRow(screen, "Photos")) << "the folder's row";
    EXPECT_TRUE(fs::is_directory(m_documents + "/Photos/a/b"));
    std::ifstream in(m_documents + "/Photos/a/b/c.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "deep");
}

TEST_F(BrowserRequestsTest, AFailedUnpackingShowsItsErrorAfterTheReload)
{
    std::ofstream(m_documents + "/Broken.zip") << "not an archive at all";
    start(false);
    RootViewController& screen = documents();
    tapRow(screen, "Broken");
    ASSERT_TRUE(m_harness.tapAlertButton("Yes"));
    ASSERT_TRUE(until([] { return RootViewController::decompressionsInFlight() == 0; }));
    ASSERT_TRUE(screen.lastDecompressError());
    EXPECT_EQ(screen.lastDecompressError()->code(), 25);
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), "Error");
    EXPECT_EQ(m_harness.alerts().back()->message(), "Can not open zip file.");
    EXPECT_FALSE(fs::exists(m_documents + "/Broken"));
    // "OK" only closes it: no other alert follows.
    const size_t shown = m_harness.alerts().size();
    ASSERT_TRUE(m_harness.tapAlertButton("OK"));
    m_harness.advance(0.5);
    EXPECT_EQ(m_harness.alerts().size(), shown - 1);
}

TEST_F(BrowserRequestsTest, AnArchiveOfAStorageServiceIsNeverOffered)
{
    writeArchive("Cloud.zip", { { "x.txt", "x" } });
    start(false);
    RootViewController& screen = documents();
    Ref<SpreadSheetObject> entry = SpreadSheetObject::entryForPath(*String::Create(u"/Documents/Cloud.zip"));
    entry->service = String::Create(u"a service");
    screen.showCantDecompressZipFromCloud();
    ASSERT_FALSE(m_harness.alerts().empty());
    EXPECT_EQ(m_harness.alerts().back()->title(), "Error");
    EXPECT_EQ(m_harness.alerts().back()->message(), "Zip files are not supported from cloud service.");
    EXPECT_FALSE(fs::exists(m_documents + "/Cloud"));
}

TEST_F(BrowserRequestsTest, EachRowOfTheFailureTable)
{
    start();
    connect();
    const std::string docx = inbox("Letter.docx");
    const std::string second = inbox("Second.docx");
    const std::string pdf = inbox("Scan.pdf", false);
    std::ofstream(m_documents + "/Mine.docx") << "mine";
    struct Case {
        const char* why;
        std::string service, version, method;
        JSONValue parameters;
        std::vector<std::string> attachments;
        const char* answer; // "none", "null" or the code
        const char* opens; // the entry's path, or null
        int32_t type;
    };
    const Case cases[] = {
        { "own service, wrong version", kOwn, "2.0.0.0", "edit", {}, { docx }, "none", nullptr, 0 },
        { "own service, edit without one attachment", kOwn, "1.0.0.0", "edit", {}, { docx, second }, "none", nullptr,
            0 },
        { "own service, another method", kOwn, "1.0.0.0", "open", {}, { docx }, "none", nullptr, 0 },
        { "own service, new that cannot be written", kOwn, "1.0.0.0", "new", JSONValue::String("Memo.xyz"), {}, "none",
            nullptr, 0 },
        { "own service, edit of a file outside the Inbox", kOwn, "1.0.0.0", "edit", {}, { "/Documents/Mine.docx" },
            "none", nullptr, 0 },
        { "own service, edit", kOwn, "1.0.0.0", "edit", {}, { docx }, "none", "/Inbox/Letter.docx", 1 },
        { "edit-file service, another method", kEditFile, "9", "edit", {}, { docx }, "none", nullptr, 0 },
        { "edit-file service, two attachments", kEditFile, "9", "editFile", {}, { docx, second }, "2", nullptr, 0 },
        { "edit-file service, no attachment", kEditFile, "9", "editFile", {}, {}, "2", nullptr, 0 },
        { "edit-file service, not editable", kEditFile, "9", "editFile", {}, { pdf }, "1", nullptr, 0 },
        { "edit-file service, outside the Inbox", kEditFile, "9", "editFile", {}, { "/Documents/Mine.docx" }, "1",
            nullptr, 0 },
        { "edit-file service, any version", kEditFile, "9", "editFile", JSONValue::String("p"), { docx }, "null",
            "/Inbox/Letter.docx", 2 },
        { "transfer-file service, wrong version", kTransferFile, "1.0", "transferFile", {}, { docx }, "none", nullptr,
            0 },
        { "transfer-file service, another method", kTransferFile, "1.0.0.0", "send", {}, { docx }, "2", nullptr, 0 },
        { "transfer-file service, not editable", kTransferFile, "1.0.0.0", "transferFile", {}, { pdf }, "1", nullptr,
            0 },
        { "transfer-file service, two attachments", kTransferFile, "1.0.0.0", "transferFile", {}, { docx, second },
            "null", nullptr, 0 },
        { "transfer-file service", kTransferFile, "1.0.0.0", "transferFile", {}, { docx }, "null", "/Inbox/Letter.docx",
            3 },
        { "any other service", "org.example.other", "1.0.0.0", "editFile", {}, { docx }, "none", nullptr, 0 },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RootViewController::setOpenSheet(nullptr);
        const std::string id = "case-" + std::to_string(++n);
        handled(id, c.service, c.version, c.method, c.parameters, c.attachments);
        // A request the app does not answer is followed by one it answers
        // (an edit-file request without attachments): the next reply is
        // that one's, or this one's.
        if (std::string(c.answer) == "none")
            handled(id + "-probe", kEditFile, "1", "editFile", {}, {});
        const auto [to, answer] = reply();
        if (std::string(c.answer) == "none") {
            EXPECT_EQ(to, id + "-probe");
        } else {
            EXPECT_EQ(to, id);
            EXPECT_EQ(answer, std::string(c.answer) == "null" ? "null" : c.service + " " + c.answer);
        }
        SpreadSheetObject* opened = RootViewController::openSheet();
        if (!c.opens) {
            EXPECT_FALSE(opened) << opened->filename->UTF8();
            continue;
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->filename->UTF8(), c.opens);
        EXPECT_EQ(opened->name->UTF8(), fs::path(c.opens).filename().string());
        ASSERT_TRUE(opened->saveBack);
        EXPECT_EQ(opened->saveBack->type, c.type);
        EXPECT_EQ(opened->saveBack->uti->UTF8(), "org.example.requester");
        EXPECT_TRUE(opened->saveBack->removeFileOnSaveBack);
        if (c.type == 1)
            EXPECT_EQ(static_cast<String*>(opened->saveBack->metadata.get())->UTF8(), id);
        else
            EXPECT_TRUE(opened->saveBack->metadata);
    }
    EXPECT_EQ(
        std::string(std::istreambuf_iterator<char>(std::ifstream(m_documents + "/Mine.docx").rdbuf()), {}), "mine");
}

TEST_F(BrowserRequestsTest, NewCreatesOnlyUnderItsLastNameInDocuments)
{
    start();
    connect();
    std::ofstream(m_documents + "/Taken.docx") << "the user's own";
    struct Case {
        JSONValue name;
        const char* created; // under Documents, or null
    };
    const Case cases[] = {
        { JSONValue::String("Reports/Memo.docx"), "Memo.docx" },
        { JSONValue::String("a/../../b.docx"), "b.docx" },
        { JSONValue::String("/etc/Sheet.xlsx"), "Sheet.xlsx" },
        { JSONValue::String("Taken.docx"), "_1_Taken.docx" },
        { JSONValue::String(""), nullptr },
        { JSONValue::String(".."), nullptr },
        { JSONValue::String("/"), nullptr },
        { JSONValue::String("a\\..\\x.docx"), nullptr },
        { JSONValue::Integer(7), nullptr },
        { JSONValue(), nullptr },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.Serialize());
        RootViewController::setOpenSheet(nullptr);
        std::set<std::string> before;
        for (const auto& item : fs::recursive_directory_iterator(m_root))
            before.insert(item.path().string());
        handled("new-" + std::to_string(++n), kOwn, "1.0.0.0", "new", c.name, {});
        std::set<std::string> added;
        for (const auto& item : fs::recursive_directory_iterator(m_root))
            if (const std::string relative = fs::relative(item.path(), m_root).string();
                !before.count(item.path().string()) && relative.rfind("tmp/", 0) != 0 && relative != "tmp")
                added.insert(relative);
        if (!c.created) {
            EXPECT_TRUE(added.empty()) << *added.begin();
            EXPECT_FALSE(RootViewController::openSheet());
            continue;
        }
        EXPECT_EQ(added, std::set<std::string> { std::string("Documents/") + c.created });
        ASSERT_TRUE(RootViewController::openSheet());
        EXPECT_EQ(RootViewController::openSheet()->filename->UTF8(), std::string("/Documents/") + c.created);
    }
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream(m_documents + "/Taken.docx").rdbuf()), {}),
        "the user's own");
}

TEST_F(BrowserRequestsTest, AttachmentsOutsideTheContainerOrThroughALinkNeverReachTheApp)
{
    start();
    connect();
    inbox("Letter.docx");
    std::ofstream(m_documents + "/Mine.docx") << "mine";
    fs::create_symlink("../Documents/Mine.docx", m_root + "/Inbox/Link.docx");
    for (const char* path : { "", "/", "/../etc/passwd", "/Inbox/Link.docx", "/Documents/../Inbox/Letter.docx",
             "Inbox/Letter.docx", "/Inbox" }) {
        SCOPED_TRACE(path);
        const uint64_t before = RootViewController::requestsHandled();
        request("bad", kEditFile, "1", "editFile", {}, { path });
        // The container's bus refuses the request itself, and the
        // connection stays for the next one.
        std::optional<JSONValue> refused;
        for (int i = 0; i < 300 && !refused; ++i) {
            m_harness.advance(0.01);
            refused = m_client->receive(10);
        }
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->find("type")->string(), "error");
        EXPECT_EQ(RootViewController::requestsHandled(), before);
        EXPECT_FALSE(RootViewController::openSheet());
    }
    handled("good", kEditFile, "1", "editFile", {}, { "/Inbox/Letter.docx" });
    EXPECT_EQ(reply(), std::make_pair(std::string("good"), std::string("null")));
    EXPECT_EQ(
        std::string(std::istreambuf_iterator<char>(std::ifstream(m_documents + "/Mine.docx").rdbuf()), {}), "mine");
}

TEST_F(BrowserRequestsTest, ABurstIsHandledInArrivalOrder)
{
    start();
    connect();
    const uint64_t before = RootViewController::requestsHandled();
    for (int i = 0; i < 1000; ++i)
        request("burst-" + std::to_string(i), kEditFile, "1", "editFile", {}, {});
    ASSERT_TRUE(until([&] { return RootViewController::requestsHandled() >= before + 1000; }));
    for (int i = 0; i < 1000; ++i) {
        const auto [to, answer] = reply();
        ASSERT_EQ(to, "burst-" + std::to_string(i));
        ASSERT_EQ(answer, std::string(kEditFile) + " 2");
    }
}

TEST_F(BrowserRequestsTest, ABrokenOrSilentPeerLeavesTheAppServingOthers)
{
    start();
    m_container->bus().setFrameTimeout(200);
    // Half a length, then nothing; a length past the cap; silence.
    std::unique_ptr<ContainerBusClient> half = ContainerBusClient::Connect(m_container->root());
    ASSERT_TRUE(half);
    const uint8_t partial[] = { 0, 0 };
    ASSERT_EQ(::send(half->descriptor(), partial, sizeof partial, MSG_NOSIGNAL), 2);
    std::unique_ptr<ContainerBusClient> huge = ContainerBusClient::Connect(m_container->root());
    ASSERT_TRUE(huge);
    const uint8_t tooLong[] = { 0x00, 0xA0, 0x00, 0x00 }; // 10 MiB
    ASSERT_EQ(::send(huge->descriptor(), tooLong, sizeof tooLong, MSG_NOSIGNAL), 4);
    std::unique_ptr<ContainerBusClient> silent = ContainerBusClient::Connect(m_container->root());
    ASSERT_TRUE(silent);
    std::string reason;
    std::optional<JSONValue> refused = huge->receive(2000, &reason);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->find("type")->string(), "error");
    // The half frame times out and is closed; the app answers others.
    std::optional<JSONValue> none = half->receive(3000, &reason);
    EXPECT_FALSE(none);
    connect();
    handled("after", kEditFile, "1", "editFile", {}, {});
    EXPECT_EQ(reply(), std::make_pair(std::string("after"), std::string(kEditFile) + " 2"));
}

TEST_F(BrowserRequestsTest, ARequestFromAnotherUserIsRefusedBeforeItRuns)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another uid (setresuid)";
    start();
    // Opened up for the other user: the modes alone would keep it out, the
    // peer's uid must still be checked.
    ::chmod(m_scratch.c_str(), 0711);
    ::chmod(m_root.c_str(), 0711);
    ::chmod((m_root + "/run").c_str(), 0711);
    const std::string socket = m_container->bus().socketPath();
    ::chmod(socket.c_str(), 0666);
    auto frame = [](const std::string& json) {
        std::string bytes(4, '\0');
        bytes[0] = char(json.size() >> 24);
        bytes[1] = char(json.size() >> 16);
        bytes[2] = char(json.size() >> 8);
        bytes[3] = char(json.size());
        return bytes + json;
    };
    const std::string frames = frame("{\"type\":\"register\",\"app\":\"intruder\",\"services\":[]}")
        + frame(std::string("{\"type\":\"request\",\"service\":\"") + kOwn
            + "\",\"version\":\"1.0.0.0\",\"method\":\"new\",\"parameters\":\"Intruder.docx\",\"attachments\":[],"
              "\"id\":\"x\"}");
    const uint64_t before = RootViewController::requestsHandled();
    pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(3);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (socket.size() >= sizeof address.sun_path)
            ::_exit(4);
        std::memcpy(address.sun_path, socket.c_str(), socket.size());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(5);
        [[maybe_unused]] ssize_t sent = ::send(fd, frames.data(), frames.size(), MSG_NOSIGNAL);
        char byte;
        ssize_t got = ::recv(fd, &byte, 1, 0);
        ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    m_harness.advance(0.5);
    EXPECT_EQ(RootViewController::requestsHandled(), before);
    EXPECT_FALSE(fs::exists(m_documents + "/Intruder.docx"));
    bool logged = false;
    for (const std::string& line : m_log)
        logged = logged || line.find("uid 65534") != std::string::npos;
    EXPECT_TRUE(logged);
    ::chmod(m_root.c_str(), 0700);
    ::chmod(m_scratch.c_str(), 0700);
}

// The pad idiom: a request's file opens in the detail pane, through the
// master pane's browser.
TEST(BrowserRequestsPad, ARequestOpensInTheDetailPane)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    auto oldSink = SetContainerLogSink([](const std::string&) {});
    char pattern[] = "/tmp/kelmo-browser-pad-request-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string scratch = pattern;
    {
        ContainerError error;
        std::unique_ptr<SecureContainer> container
            = SecureContainer::Open(scratch + "/root", harness.runLoop(), &error);
        ASSERT_TRUE(container) << error.message;
        ASSERT_TRUE(container->startBus(&error)) << error.message;
        OfficeFileManager::SetDefaultContainerRoot(container->root());
        RootViewController::setOpenSheet(nullptr);
        ASSERT_TRUE(CreateBlankOfficeFileAtPath(*String::Create(u"/Inbox/Letter.docx")));
        auto delegate = std::make_unique<SpreadSheetAppDelegate>(*container, harness.runLoop());
        browser_test::GuideCopiedBefore();
        delegate->launchPadShell(harness.window());
        delegate->onListLoaded = [&delegate] { delegate->masterViewController()->userWasAuthorised(); };
        delegate->launch();
        harness.advance(0.5);
        std::unique_ptr<ContainerBusClient> client = ContainerBusClient::Connect(container->root());
        ASSERT_TRUE(client);
        ASSERT_TRUE(client->send(JSONValue::Object({ { "type", JSONValue::String("register") },
            { "app", JSONValue::String("org.example.pad") }, { "services", JSONValue::Array() } })));
        ASSERT_TRUE(client->receive(5000));
        const std::string service = container->policy().current()->service("editFile")->identifier;
        const uint64_t before = RootViewController::requestsHandled();
        ASSERT_TRUE(client->send(JSONValue::Object({ { "type", JSONValue::String("request") },
            { "service", JSONValue::String(service) }, { "version", JSONValue::String("1.0.0.0") },
            { "method", JSONValue::String("editFile") }, { "parameters", JSONValue() },
            { "attachments", JSONValue::Array({ JSONValue::String("/Inbox/Letter.docx") }) },
            { "id", JSONValue::String("pad-1") }, { "foreground", JSONValue::Boolean(false) } })));
        for (int i = 0; i < 3000 && RootViewController::requestsHandled() == before; ++i) {
            harness.advance(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        harness.advance(1);
        ASSERT_GT(RootViewController::requestsHandled(), before);
        std::optional<JSONValue> reply = client->receive(5000);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->find("id")->string(), "pad-1");
        EXPECT_TRUE(reply->find("parameters")->isNull());
        DetailViewController2& detail = *delegate->detailViewController();
        auto* editor = dynamic_cast<AbstractOfficeDocumentViewController*>(detail.openDocument());
        ASSERT_TRUE(editor);
        ASSERT_TRUE(editor->sheet);
        EXPECT_EQ(editor->sheet->filename->UTF8(), "/Inbox/Letter.docx");
        ASSERT_TRUE(editor->sheet->saveBack);
        EXPECT_EQ(editor->sheet->saveBack->type, 2);
        EXPECT_TRUE(editor->saveBackChannel) << "the editor hands the file back over the bus";
        client.reset();
        RootViewController::setOpenSheet(nullptr);
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
    }
    RootViewController::setOpenSheet(nullptr);
    SetContainerLogSink(oldSink);
    fs::remove_all(scratch);
}

} // namespace
