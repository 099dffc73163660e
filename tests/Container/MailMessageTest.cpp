/*
 * Follows mail, print jobs and app requests from the container's calls to the files they leave
 * under /Outbox. MailMessage is tested alone first, with values that try to add a header; then
 * whole containers are opened in a temporary folder and their output is read back as bytes, as
 * JSON and by Python. Completions of sendToSecureMail need the run loop to be advanced, while bus
 * replies are polled for under a mutex.
 */
#include "Platform/Container/ContainerOutbox.h"
#include "Platform/Container/ContainerRoot.h"
#include "Platform/Container/MailMessage.h"
#include "Platform/Container/SecureContainer.h"

#include "ContainerTestSupport.h"

#include <sys/wait.h>

namespace kelmo {
namespace {

using testing::Mode;
using testing::ReadHostFile;
using testing::TemporaryFolder;
using testing::WriteHostFile;

TEST(MailMessage, AddrSpecs)
{
    for (const char* good : { "a@b.c", "first.last+tag@example.org", "x@localhost", "o'neil@ex-ample.com" })
        EXPECT_TRUE(MailMessage::IsValidAddrSpec(good)) << good;
    for (const char* bad : { "", "a", "@b.c", "a@", "a@b..c", ".a@b.c", "a.@b.c", "a..b@c", "a b@c.d", "a@b c.d",
             "a@-b.c", "a@b-.c", "a\r\nBcc: x@y.z", "a@b.c\r\nBcc: x@y.z", "<a@b.c>", "a@b.c,d@e.f", "\"a\"@b.c" })
        EXPECT_FALSE(MailMessage::IsValidAddrSpec(bad)) << bad;
    // 250 letters plus the five characters of "@b.cd" make 255, one more than the 254 that mail
    // allows for an address; the local part alone is past its limit of 64.
    EXPECT_FALSE(MailMessage::IsValidAddrSpec(std::string(250, 'a') + "@b.cd"));
    MailMessage message;
    EXPECT_FALSE(message.addTo({ "", "x@y.z\r\nBcc: evil@e.f" }));
}

TEST(MailMessage, HeaderValuesCannotStartHeaders)
{
    MailMessage message;
    // The CR LF pair is dropped and not turned into a space, which is why the check below looks
    // for WriterBcc; the quotes inside the name come out with a backslash before each.
    ASSERT_TRUE(message.setFrom({ "Ann \"the\" Writer\r\nBcc: x@y.z", "ann@example.org" }));
    ASSERT_TRUE(message.addTo({ "Zoë Ünal", "zoe@example.org" }));
    message.setSubject("Report\r\nBcc: x@y.z\0 and a long subject that goes on well past the line limit of a header "
                       "so that it folds");
    message.setText("Hello\r\n");
    message.addAttachment({ "a\"\r\nBcc: x@y.z.docx", "text/plain\r\nBcc: x@y.z", { 1, 2, 3 } });
    std::string text = message.Serialize(0, "id\r\nBcc:1");
    size_t start = 0;
    bool inHeaders = true;
    // Each round cuts off one line and moves past its CR LF, so a CR still found within a line is
    // a stray one. The loop ends when start equals the text's size, which means that the last line
    // must be closed as well.
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends in CRLF";
        std::string line = text.substr(start, end - start);
        // A MIME type is one token, longer than a line for some Office types.
        if (line.rfind("Content-Type: application/vnd.", 0) != 0) {
            EXPECT_LE(line.size(), 78u) << line;
        }
        EXPECT_NE(line.rfind("Bcc", 0), 0u) << "a line starting a Bcc header: " << line;
        EXPECT_EQ(line.find('\r'), std::string::npos);
        EXPECT_EQ(line.find('\0'), std::string::npos);
        if (inHeaders && line.empty())
            inHeaders = false;
        start = end + 2;
    }
    EXPECT_NE(text.find("Date: Thu, 01 Jan 1970 00:00:00 +0000\r\n"), std::string::npos);
    EXPECT_NE(text.find("From: \"Ann \\\"the\\\" WriterBcc: x@y.z\" <ann@example.org>"), std::string::npos) << text;
    EXPECT_NE(text.find("=?UTF-8?B?"), std::string::npos) << "non-ASCII names go in encoded words";
    EXPECT_NE(text.find("filename=\"a\\\"Bcc: x@y.z.docx\""), std::string::npos) << text;
    MailMessage wide;
    // Each accented letter is the two bytes C3 A9 and comes out as %C3%A9. The name is too long
    // for one line, so it is split into numbered pieces; the star after the number marks
    // percent-encoding, and the character set stands in the first piece alone.
    wide.addAttachment({ "R\xc3\xa9sum\xc3\xa9 " + std::string(70, 'x') + ".docx", "", { 1 } });
    std::string wideText = wide.Serialize(0, "w");
    EXPECT_NE(wideText.find(" filename*0*=utf-8''R%C3%A9sum%C3%A9%20xxx"), std::string::npos) << wideText;
    EXPECT_NE(wideText.find(" filename*1*=xxx"), std::string::npos) << wideText;
    EXPECT_NE(text.find("Content-Type: application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
        std::string::npos)
        << "an unsafe declared type gives way to the name's";
}

// The stand-in mail app's messages read by Python's email package: a DOCX
// of the corpus and a file whose name tries to add a Bcc header.
TEST(MailMessage, PythonReadsTheOutbox)
{
    if (::access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "/usr/bin/python3 is missing";
    std::string docx = std::string(KELMO_SHARED_DIR) + "/corpus/poi/document/52288.docx";
    if (::access(docx.c_str(), R_OK) != 0)
        GTEST_SKIP() << "corpus file " << docx << " is missing";
    TemporaryFolder parent;
    RunLoop loop;
    ContainerError error;
    auto container = SecureContainer::Open(parent.path() + "/root", loop, &error);
    ASSERT_TRUE(container) << error.message;
    const ContainerFileSystem& fs = container->fileSystem();
    std::string bytes = ReadHostFile(docx);
    std::span<const uint8_t> docxBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const std::string hostile = "a\"\r\nBcc: x@y.z.docx";
    ASSERT_TRUE(fs.writeFile("/Documents/52288.docx", docxBytes));
    ASSERT_TRUE(fs.writeFile("/Documents/" + hostile, docxBytes));
    // The name is 134 bytes long: 9 for the accented word and the space, 120 for the letters x and
    // 5 for ".docx". It cannot fit on one header line.
    const std::string wide = "R\xc3\xa9sum\xc3\xa9 " + std::string(120, 'x') + ".docx";
    ASSERT_TRUE(fs.writeFile("/Documents/" + wide, docxBytes));
    std::vector<bool> completions;
    for (const std::string& name : { std::string("52288.docx"), hostile, wide })
        container->sendToSecureMail("/Documents/" + name, [&](bool sent) { completions.push_back(sent); });
    container->sendToSecureMail("/Documents/missing.docx", [&](bool sent) { completions.push_back(sent); });
    EXPECT_TRUE(completions.empty()) << "completions run on the loop";
    // The four callbacks run here, in the order of the calls; the file that does not exist reports
    // false instead of leaving its caller waiting.
    loop.Advance(0);
    EXPECT_EQ(completions, (std::vector<bool> { true, true, true, false }));
    auto names = fs.list("/Outbox");
    ASSERT_TRUE(names);
    std::vector<std::string> messages;
    for (const std::string& name : *names) {
        // The size test comes first, because for a name under four characters size() - 4 would
        // wrap round and substr would throw.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".eml") {
            messages.push_back(parent.path() + "/root/Outbox/" + name);
            EXPECT_EQ(Mode(messages.back()), 0600u);
            EXPECT_EQ(name.find("Bcc"), std::string::npos) << "named by time and counter";
        }
    }
    ASSERT_EQ(messages.size(), 3u);
    std::string command
        = "/usr/bin/python3 " + std::string(KELMO_TEST_SOURCE_DIR) + "/Container/mail/check_messages.py";
    // The Outbox lists by name, and names sort by time then counter, so the
    // messages stand in the order sent.
    std::string expectedNames[] = { "52288.docx", "a\"Bcc: x@y.z.docx", wide };
    WriteHostFile(parent.path() + "/expected.docx", bytes);
    for (size_t i = 0; i < messages.size(); ++i) {
        // Single quotes keep the shell from acting on the double quote and the spaces in these
        // names. A single quote would end the quoting, so it is closed, escaped and opened again:
        // a'b becomes 'a'\''b'.
        std::string quotedName = "'";
        for (char c : expectedNames[i])
            quotedName += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += " '" + messages[i] + "' '" + parent.path() + "/expected.docx' " + quotedName + "'";
    }
    command += " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    int status = ::pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("3 messages read"), std::string::npos) << output;
}

TEST(ContainerOutbox, PrintJobsAndOutsideApps)
{
    TemporaryFolder parent;
    RunLoop loop;
    auto container = SecureContainer::Open(parent.path() + "/root", loop);
    ASSERT_TRUE(container);
    const ContainerFileSystem& fs = container->fileSystem();
    ASSERT_TRUE(fs.writeFile("/Documents/p.pdf", std::vector<uint8_t> { '%', 'P', 'D', 'F' }));
    auto job = container->outbox().printFile("/Documents/p.pdf", "org.kelmo.office");
    ASSERT_TRUE(job);
    auto printed = fs.readFile(*job);
    EXPECT_EQ(std::string(printed->begin(), printed->end()), "%PDF");
    auto names = fs.list("/Outbox/print");
    // One job leaves two entries: the copied file and, sorted after it, a JSON record that gives
    // the copy's path and the original file name.
    ASSERT_EQ(names->size(), 2u);
    auto line = fs.readFile("/Outbox/print/" + (*names)[1]);
    auto parsed = JSONValue::Parse(std::string(line->begin(), line->end() - 1));
    ASSERT_TRUE(parsed) << std::string(line->begin(), line->end());
    EXPECT_EQ(parsed->find("file")->string(), *job);
    EXPECT_EQ(parsed->find("name")->string(), "p.pdf");

    // The registry: a secure app inside, an outside app with a drop folder.
    std::string drop = parent.path() + "/drop";
    // The file is written straight to the host while the container is open. It is written again
    // further down with other settings, and the calls after each write must follow the new
    // content.
    WriteHostFile(parent.path() + "/root/container.json",
        "{\"configuration\":{\"copyPasteOn\":0},\"apps\":[{\"id\":\"in.app\",\"extensions\":[\"PDF\"]},"
        "{\"id\":\"out.app\",\"inside\":false,\"extensions\":[\"pdf\",\"docx\"],\"dropFolder\":\""
            + drop + "\"}]}");
    // in.app has no "inside" key and still counts as inside, so it takes an explicit false to make
    // an app an outside one. An unknown id is refused.
    EXPECT_TRUE(container->maySendToApp("in.app"));
    EXPECT_FALSE(container->maySendToApp("out.app"));
    EXPECT_FALSE(container->maySendToApp("unknown"));
    // Case does not matter on either side: "pdf" matches both PDF and pdf, while "DOCX" matches
    // the docx of out.app alone.
    EXPECT_EQ(container->openInApps("pdf").size(), 2u);
    EXPECT_EQ(container->openInApps("DOCX").size(), 1u);
    EXPECT_TRUE(container->openInApps("xyz").empty()) << "no app: the No app found case";
    ContainerError error;
    auto sent = container->sendToOutsideApp("out.app", "/Documents/p.pdf", &error);
    ASSERT_TRUE(sent) << error.message;
    EXPECT_EQ(ReadHostFile(*sent), "%PDF");
    EXPECT_EQ(Mode(drop), 0700u);
    EXPECT_EQ(Mode(*sent), 0600u);
    // The first copy is removed so that it cannot be taken for the result of the refused call
    // below.
    std::filesystem::remove(*sent);
    // Data-leakage protection on: nothing goes out.
    WriteHostFile(parent.path() + "/root/container.json",
        "{\"configuration\":{\"copyPasteOn\":1},\"apps\":[{\"id\":\"out.app\",\"inside\":false,\"dropFolder\":\"" + drop
            + "\"}]}");
    EXPECT_FALSE(container->sendToOutsideApp("out.app", "/Documents/p.pdf", &error));
    EXPECT_EQ(error.code, ContainerErrorCode::Refused);
    EXPECT_FALSE(std::filesystem::exists(drop + "/p.pdf"));
}

TEST(SecureContainer, TheStandInAppsAnswerRequests)
{
    TemporaryFolder parent;
    RunLoop loop;
    auto container = SecureContainer::Open(parent.path() + "/root", loop);
    ASSERT_TRUE(container);
    std::mutex mutex;
    std::vector<ContainerReply> replies;
    // The handler locks the same mutex as the polling loop, so replies may come in on another
    // thread. It is set before startBus(), so that no reply can arrive without a handler.
    container->bus().setReplyHandler([&](const ContainerReply& reply) {
        std::lock_guard<std::mutex> lock(mutex);
        replies.push_back(reply);
    });
    ASSERT_TRUE(container->startBus());
    auto settings = container->policy().current();
    const std::string mailService = settings->service("sendEmail")->identifier;
    auto providers = container->bus().serviceProviders(mailService, "", 0);
    ASSERT_EQ(providers.size(), 1u);
    EXPECT_EQ(providers[0].address, settings->secureMailApp);
    ASSERT_TRUE(container->fileSystem().writeFile("/tmp/x.docx", std::vector<uint8_t>(1000, 'd')));
    std::string id;
    ASSERT_TRUE(container->bus().sendRequest(
        settings->secureMailApp, mailService, "1.0.0.0", "sendEmail", JSONValue(), { "/tmp/x.docx" }, true, &id));
    ASSERT_TRUE(container->bus().sendRequest(settings->securePrintApp, settings->service("transferFile")->identifier,
        "1.0.0.0", "transferFile", JSONValue(), { "/tmp/x.docx" }, true, nullptr));
    // An unknown method still gets a reply, which the count of three depends on; its parameters
    // carry a code of 2, while the two successful replies carry null.
    ASSERT_TRUE(container->bus().sendRequest(
        settings->secureMailApp, mailService, "1.0.0.0", "wrongMethod", JSONValue(), {}, true, nullptr));
    // Up to 5000 sleeps of at least a millisecond give the replies about five seconds. The inner
    // block frees the lock before each sleep; holding it would keep the handler out.
    for (int i = 0; i < 5000; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (replies.size() == 3)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0].requestId, id);
    EXPECT_TRUE(replies[0].parameters.isNull());
    EXPECT_TRUE(replies[1].parameters.isNull());
    EXPECT_EQ(*replies[2].parameters.find("code")->integer(), 2);
    auto outbox = container->fileSystem().list("/Outbox");
    // One message, although two requests went to the mail app: the one with the wrong method must
    // leave nothing.
    EXPECT_EQ(std::count_if(outbox->begin(), outbox->end(),
                  [](const std::string& name) { return name.find(".eml") != std::string::npos; }),
        1);
    EXPECT_EQ(container->fileSystem().list("/Outbox/print")->size(), 2u);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// Everything the layer made in a root in use: every folder 0700, every
// file 0600, the socket 0600, whatever the umask.
TEST(SecureContainer, EverythingItMakesIsPrivate)
{
    // With a umask of 0 the modes asked for reach the disk unchanged. Under 022 a file made with
    // 0666 would show as 0644, and a umask of 077 would hide a careless mode entirely.
    mode_t old = ::umask(0);
    testing::TemporaryFolder parent;
    {
        RunLoop loop;
        auto container = SecureContainer::Open(parent.path() + "/root", loop);
        ASSERT_TRUE(container);
        ASSERT_TRUE(container->startBus());
        const ContainerFileSystem& fs = container->fileSystem();
        std::string original = parent.path() + "/given.docx";
        testing::WriteHostFile(original, "bytes");
        auto imported = container->inbox().importHostFile(original);
        ASSERT_TRUE(imported);
        ASSERT_TRUE(fs.createFolder("/Documents/a/b"));
        ASSERT_TRUE(fs.copy(*imported, "/Documents/a/b/c.docx"));
        ASSERT_TRUE(container->outbox().sendFile("/Documents/a/b/c.docx"));
        ASSERT_TRUE(container->outbox().printFile("/Documents/a/b/c.docx", "me"));
        std::string id;
        auto peer = ContainerBusClient::Connect(container->root());
        ASSERT_TRUE(peer);
        peer->send(*JSONValue::Parse(R"({"type":"register","app":"p","services":[]})"));
        // Waiting for the answer makes sure that "p" is registered before a request is sent to it.
        ASSERT_TRUE(peer->receive(5000));
        ASSERT_TRUE(
            container->bus().sendRequest("p", "s", "1", "m", JSONValue(), { "/Documents/a/b/c.docx" }, false, &id));
        ASSERT_TRUE(peer->receive(5000));
        size_t checked = 0;
        for (auto& entry : std::filesystem::recursive_directory_iterator(parent.path() + "/root")) {
            SCOPED_TRACE(entry.path().string());
            ++checked;
            if (entry.is_directory())
                EXPECT_EQ(testing::Mode(entry.path()), 0700u);
            else
                EXPECT_EQ(testing::Mode(entry.path()), 0600u);
        }
        // A walk over an almost empty root would pass the mode checks too, so the count shows that
        // there was something to check.
        EXPECT_GT(checked, 15u);
        EXPECT_TRUE(std::filesystem::is_socket(parent.path() + "/root/run/bus.sock"));
    }
    ::umask(old);
}

} // namespace
} // namespace kelmo
