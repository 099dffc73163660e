/*
 * Tests the container's JSON reader, the policy that answers feature questions from
 * container.json, and the inbox that copies host files in. The policy tests write the file from
 * the host side and then ask again, so they also prove that an edit is noticed without telling the
 * policy. A bad value or file must close the gates and be logged, while an absent one reads as
 * zero in silence. The fixture collects log lines through a replaced sink, so a test that counts
 * them clears them first.
 */
#include "Platform/Container/ContainerInbox.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Container/ContainerPolicy.h"
#include "Platform/Container/ContainerRoot.h"

#include "ContainerTestSupport.h"

#include <unistd.h>

namespace kelmo {
namespace {

using testing::Mode;
using testing::ReadHostFile;
using testing::TemporaryFolder;
using testing::WriteHostFile;

TEST(ContainerJSON, ReadsAndWritesValues)
{
    // The raw string passes the escapes to the parser unchanged. The number is 2^53 + 1, which a
    // double cannot hold and would round to 9007199254740992, so integers must not pass through
    // one.
    auto value = JSONValue::Parse(
        R"( {"a": [1, -2.5, 1e2, true, false, null, "x\n\u00e9\ud83d\ude00"], "a": {"b": "last"}, "n": 9007199254740993} )");
    ASSERT_TRUE(value);
    ASSERT_TRUE(value->find("a"));
    EXPECT_EQ(value->find("a")->find("b")->string(), "last") << "the last of duplicate keys wins";
    EXPECT_EQ(*value->find("n")->integer(), 9007199254740993) << "integers keep 64 bits";
    // find gives the last "a", but members still holds the first, an array, at index 0. Parsing
    // its written form again checks reader and writer together.
    auto array = JSONValue::Parse(value->members()[0].second.Serialize());
    ASSERT_TRUE(array);
    EXPECT_EQ(array->items()[6].string(), "x\n\xc3\xa9\xf0\x9f\x98\x80");
    // 1e2 is an integer despite its exponent because its value is whole; -2.5 is not.
    EXPECT_EQ(*array->items()[2].integer(), 100);
    EXPECT_FALSE(array->items()[1].integer());
    EXPECT_EQ(array->Serialize(), value->members()[0].second.Serialize()) << "written text reads back the same";
    // The length is given as 5 bytes: a, a quote, a backslash, 0x01 and 0x7f. The last is escaped
    // although JSON does not require it.
    EXPECT_EQ(JSONQuoted(std::string("a\"\\\x01\x7f", 5)), "\"a\\\"\\\\\\u0001\\u007f\"");
}

TEST(ContainerJSON, RefusesHostileText)
{
    // The pairs around a limit matter most: 65 levels fail here and 64 pass below, while 100,000
    // would exhaust the stack of a recursive parser with no limit. The long string is
    // kMaxJSONBytes letters plus two quotes, so it is 2 bytes over.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        { "empty", "" },
        { "NaN", "NaN" },
        { "NaN inside", "{\"a\": NaN}" },
        { "infinity", "[Infinity]" },
        { "trailing comma", "[1,]" },
        { "comment", "{} // x" },
        { "two values", "{} {}" },
        { "leading zero", "01" },
        { "bare minus", "-" },
        { "unterminated", "\"abc" },
        { "control in string", "\"a\x01\"" },
        { "invalid UTF-8", "\"\xff\"" },
        { "overlong UTF-8", "\"\xc0\xaf\"" },
        { "surrogate in UTF-8", "\"\xed\xa0\x80\"" },
        { "truncated UTF-8", "\"\xe2\x82" },
        { "lone surrogate escape", "\"\\ud800\"" },
        { "bad escape", "\"\\x41\"" },
        { "nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']') },
        { "nested 65 deep", std::string(65, '[') + std::string(65, ']') },
        { "over 1 MiB", "\"" + std::string(JSONValue::kMaxJSONBytes, 'a') + "\"" },
        { "unclosed object", "{\"a\":1" },
        { "key not a string", "{a:1}" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The text ends the heap block, so ASan sees a read past it.
        std::unique_ptr<char[]> copy(new char[c.text.size()]);
        // Passing the std::string itself would hide a one-byte overrun, because its buffer ends
        // with a readable zero byte.
        std::memcpy(copy.get(), c.text.data(), c.text.size());
        EXPECT_FALSE(JSONValue::Parse(std::string_view(copy.get(), c.text.size()), &error));
        EXPECT_NE(error.find(" at byte "), std::string::npos) << error;
    }
    EXPECT_TRUE(JSONValue::Parse(std::string(64, '[') + std::string(64, ']'))) << "64 deep is allowed";
    // Every prefix of a valid text but the whole fails.
    std::string valid = R"({"k":[1,{"x":"\u00e9"},true],"z":null})";
    // The outermost brace closes at the last byte, so a shorter prefix is unfinished wherever it
    // is cut: inside an escape, a literal or a nested object.
    for (size_t length = 0; length < valid.size(); ++length) {
        std::unique_ptr<char[]> copy(new char[length + 1]);
        std::memcpy(copy.get(), valid.data(), length);
        EXPECT_FALSE(JSONValue::Parse(std::string_view(copy.get(), length))) << length;
    }
    EXPECT_TRUE(JSONValue::Parse(valid));
    // A huge number is read but is no integer.
    auto huge = JSONValue::Parse("1e999");
    ASSERT_TRUE(huge);
    EXPECT_FALSE(huge->integer());
    // Thirty digits do not fit in 64 bits; the integer must be absent rather than wrapped or
    // clamped.
    EXPECT_FALSE(JSONValue::Parse("123456789012345678901234567890")->integer());
}

class PolicyFixture {
public:
    PolicyFixture()
    {
        m_container = ContainerRoot::Open(m_parent.path() + "/root");
        EXPECT_TRUE(m_container);
        m_policy = std::make_unique<ContainerPolicy>(m_container->fileSystem());
        // Installed after the container and the policy are set up, so lines logged during that
        // set-up are not collected.
        m_oldSink = SetContainerLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink captures this, so it has to be put back before the fixture's members go; a later
    // log line would otherwise reach a destroyed object.
    ~PolicyFixture() { SetContainerLogSink(m_oldSink); }
    void write(const std::string& text)
    {
        // Straight to the host file, as an administrator's editor would.
        WriteHostFile(hostFile(), text);
    }
    std::string hostFile() const { return m_container->hostPath() + "/container.json"; }
    const ContainerPolicy& policy() const { return *m_policy; }
    const ContainerFileSystem& fs() const { return m_container->fileSystem(); }
    std::vector<std::string> lines;

private:
    TemporaryFolder m_parent;
    std::unique_ptr<ContainerRoot> m_container;
    // Built on the container's file system, so it must stay declared after m_container in order to
    // be destroyed before it.
    std::unique_ptr<ContainerPolicy> m_policy;
    std::function<void(const std::string&)> m_oldSink;
};

TEST(ContainerPolicy, EachGateRowForEachValue)
{
    PolicyFixture fixture;
    // The value as written; then the gate's answers for 102, 105, 106 and
    // 107 when that value stands under each key in turn.
    struct Row {
        const char* value; // null: the key is absent
        bool f102; // the value under configuration.copyPasteOn
        bool f105; // under policy.allowPrinting
        bool photoAndSaveAs; // under enableInsertPhoto / enableSaveAs
        bool logs;
    } rows[] = {
        { nullptr, true, false, false, false },
        { "0", true, false, false, false },
        { "1", false, true, true, false },
        { "2", true, true, true, false },
        { "3", true, true, true, false },
        { "-1", true, false, true, false },
        { "true", false, true, true, false },
        { "false", true, false, false, false },
        { "\"1\"", false, false, false, true },
        { "\"YES\"", false, false, false, true },
        { "1.5", false, false, false, true },
        { "1e999", false, false, false, true },
        { "[1]", false, false, false, true },
        { "null", false, false, false, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value ? row.value : "absent");
        for (const char* key : { "copyPasteOn", "allowPrinting", "enableInsertPhoto", "enableSaveAs" }) {
            SCOPED_TRACE(key);
            std::string section = std::string(key) == "copyPasteOn" ? "configuration" : "policy";
            std::string inner = row.value ? "\"" + std::string(key) + "\": " + row.value : "";
            fixture.lines.clear();
            // Value "2" under allowPrinting, for example, writes {"policy": {"allowPrinting": 2}},
            // and an absent key leaves the section empty. One fixture serves the whole table, so a
            // rewrite that went unnoticed would give the previous answer.
            fixture.write("{\"" + section + "\": {" + inner + "}}");
            const ContainerPolicy& policy = fixture.policy();
            if (std::string(key) == "copyPasteOn") {
                EXPECT_EQ(policy.IsFeatureEnabled(102), row.f102);
            } else if (std::string(key) == "allowPrinting") {
                EXPECT_EQ(policy.IsFeatureEnabled(105), row.f105);
            } else {
                EXPECT_EQ(
                    policy.IsFeatureEnabled(std::string(key) == "enableInsertPhoto" ? 106 : 107), row.photoAndSaveAs);
            }
            // An ASSERT, because the next check reads lines[0].
            ASSERT_EQ(fixture.lines.size(), row.logs ? 1u : 0u);
            if (row.logs) {
                EXPECT_NE(fixture.lines[0].find(key), std::string::npos) << fixture.lines[0];
            }
            // The codes with fixed answers.
            for (int code : { 100, 101, 103, 104, 109, 0, -1 })
                EXPECT_TRUE(policy.IsFeatureEnabled(code)) << code;
        }
    }
}

TEST(ContainerPolicy, AbsentFileReadsZeroAndACorruptOneFailsClosed)
{
    PolicyFixture fixture;
    const ContainerPolicy& policy = fixture.policy();
    EXPECT_TRUE(policy.IsFeatureEnabled(102));
    EXPECT_FALSE(policy.IsFeatureEnabled(105));
    EXPECT_FALSE(policy.IsFeatureEnabled(106));
    EXPECT_FALSE(policy.IsFeatureEnabled(107));
    EXPECT_TRUE(fixture.lines.empty());

    // The nesting sits inside an otherwise well-formed object, and the 100 MB text is valid JSON,
    // so depth and size alone are what make these two fail.
    std::string nested = "{\"configuration\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::string big = "{\"x\":\"" + std::string(100 << 20, 'a') + "\"}";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        { "truncated", "{\"configuration\": {\"copyPasteOn\": 0" },
        { "NaN", "{\"configuration\": {\"copyPasteOn\": NaN}}" },
        { "an array", "[{\"configuration\": {\"copyPasteOn\": 0}}]" },
        { "nested 100,000 deep", nested },
        { "100 MB", big },
        { "binary", std::string("\x00\xff\xfe", 3) },
        { "configuration not an object", "{\"configuration\": [0], \"policy\": 5}" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.lines.clear();
        fixture.write(c.text);
        // The opposite of the absent file above, where 102 is allowed: a file that is there but
        // unusable must not open copy and paste.
        EXPECT_FALSE(policy.IsFeatureEnabled(102)) << "copyPasteOn reads 1";
        EXPECT_FALSE(policy.IsFeatureEnabled(105));
        EXPECT_FALSE(policy.IsFeatureEnabled(106));
        EXPECT_FALSE(policy.IsFeatureEnabled(107));
        // More than one line is accepted here, since a single file can have two faulty sections,
        // as in the last case.
        EXPECT_FALSE(fixture.lines.empty());
        size_t logged = fixture.lines.size();
        policy.IsFeatureEnabled(102);
        EXPECT_EQ(fixture.lines.size(), logged) << "logged once per change, not per question";
    }
    // Unreadable: a link in its place, and a file without read permission
    // (root reads through permissions, so only the link is sure).
    ::unlink(fixture.hostFile().c_str());
    // The old file is unlinked first because symlink fails on an existing name. The target is
    // readable by ordinary users, so the refusal must come from its being reached through a link.
    ASSERT_EQ(::symlink("/etc/passwd", fixture.hostFile().c_str()), 0);
    fixture.lines.clear();
    EXPECT_FALSE(policy.IsFeatureEnabled(102));
    ASSERT_EQ(fixture.lines.size(), 1u);
    EXPECT_NE(fixture.lines[0].find("cannot be read"), std::string::npos) << fixture.lines[0];
}

TEST(ContainerPolicy, AnEditChangesTheNextAnswer)
{
    PolicyFixture fixture;
    ContainerError error;
    ASSERT_TRUE(fixture.policy().ensureFile(&error)) << error.message;
    EXPECT_EQ(Mode(fixture.hostFile()), 0600u);
    const ContainerPolicy& policy = fixture.policy();
    EXPECT_TRUE(policy.IsFeatureEnabled(102));
    EXPECT_TRUE(policy.IsFeatureEnabled(105));
    EXPECT_TRUE(policy.IsFeatureEnabled(106));
    EXPECT_TRUE(policy.IsFeatureEnabled(107));
    EXPECT_EQ(policy.allowPrinting(), 1);
    // Written in place by another program, the same second, same size.
    std::string text = ReadHostFile(fixture.hostFile());
    // The text searched for is 15 bytes long and so is its replacement. The file keeps its size,
    // so size and a time in whole seconds would not reveal the edit.
    size_t at = text.find("\"copyPasteOn\":0");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, 15, "\"copyPasteOn\":1");
    WriteHostFile(fixture.hostFile(), text);
    EXPECT_FALSE(policy.IsFeatureEnabled(102));
    // Through SetKey and write, as kelmo container config set does.
    auto document = JSONValue::Parse(ReadHostFile(fixture.hostFile()));
    ASSERT_TRUE(document);
    std::string why;
    // SetKey takes the bare key and finds its section itself. Text without "=" is refused, and so
    // is "policy=1", which would overwrite a whole section with a number.
    EXPECT_TRUE(ContainerPolicy::SetKey(*document, "allowPrinting=2", &why));
    EXPECT_TRUE(ContainerPolicy::SetKey(*document, "enableSaveAs=false", &why));
    EXPECT_FALSE(ContainerPolicy::SetKey(*document, "novalue", &why));
    EXPECT_FALSE(ContainerPolicy::SetKey(*document, "policy=1", &why));
    ASSERT_TRUE(policy.write(*document));
    EXPECT_EQ(policy.allowPrinting(), 2);
    EXPECT_FALSE(policy.IsFeatureEnabled(107));
    // Still open, which shows that changing enableSaveAs left its neighbour in the same section
    // alone.
    EXPECT_TRUE(policy.IsFeatureEnabled(106));
    // The registry and services of the default file.
    auto settings = policy.current();
    // The ASSERTs guard the pointers used next. The mail app is looked up by the identifier in the
    // settings, and its first service has to be the one registered as sendEmail, or the default
    // file would contradict itself.
    ASSERT_TRUE(settings->service("sendEmail"));
    ASSERT_TRUE(settings->app(settings->secureMailApp));
    EXPECT_EQ(
        settings->app(settings->secureMailApp)->services[0].identifier, settings->service("sendEmail")->identifier);
    ASSERT_TRUE(settings->app(settings->securePrintApp));
}

TEST(ContainerInbox, CopiesNeverMoves)
{
    TemporaryFolder parent;
    auto container = ContainerRoot::Open(parent.path() + "/root");
    ASSERT_TRUE(container);
    ContainerInbox inbox(container->fileSystem());
    std::string original = parent.path() + "/report.docx";
    WriteHostFile(original, "the user's own bytes");
    ContainerError error;
    auto first = inbox.importHostFile(original, &error);
    ASSERT_TRUE(first) << error.message;
    EXPECT_EQ(*first, "/Inbox/report.docx");
    auto second = inbox.importHostFile(original, &error);
    ASSERT_TRUE(second) << error.message;
    // A taken name gets a number before the extension, so the first copy is not overwritten and
    // the file type stays recognisable.
    EXPECT_EQ(*second, "/Inbox/report-1.docx");
    EXPECT_EQ(ReadHostFile(original), "the user's own bytes") << "the original stays";
    // The import answers with a path inside the container, so it can be given straight to the file
    // system; the mode check below has to add the host root itself.
    auto copy = container->fileSystem().readFile(*first);
    EXPECT_EQ(std::string(copy->begin(), copy->end()), "the user's own bytes");
    EXPECT_EQ(Mode(parent.path() + "/root/Inbox/report.docx"), 0600u);
    // The app deletes its copy (a refused hand-over); the original stays.
    EXPECT_TRUE(container->fileSystem().remove(*first));
    EXPECT_EQ(ReadHostFile(original), "the user's own bytes");

    EXPECT_FALSE(inbox.importHostFile(parent.path() + "/missing", &error));
    EXPECT_EQ(error.code, ContainerErrorCode::NotFound);
    // The parent exists but is a folder, so the answer is NotAFile and not NotFound.
    EXPECT_FALSE(inbox.importHostFile(parent.path(), &error));
    EXPECT_EQ(error.code, ContainerErrorCode::NotAFile);
    std::string fifo = parent.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(inbox.importHostFile(fifo, &error)) << "a FIFO neither hangs nor is read";
}

} // namespace
} // namespace kelmo
