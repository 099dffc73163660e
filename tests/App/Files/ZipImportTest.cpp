// ZIP import into the container: archives written by Python's zipfile (and
// patched by it where zipfile will not write a hostile record) unpacked by
// the container's file manager. A good archive's new folder holds, file by
// file, what zipfile's own reading gives, less what the import leaves out
// on purpose (empty stored files, folder entries, unsafe names, links);
// a bad one fails with its error and leaves nothing behind, and nothing is
// ever written outside the output folder.

#include "App/Classes/Files/VeskFileManager.h"
#include "App/Classes/ZipFile/ZipFileErrorManager.h"
#include "App/Classes/ZipFile/ZipFileHelper.h"
#include "App/Classes/ZipFile/ZipFileManager.h"
#include "Engine/Base/Zip/ZipHelper.h"
#include "Platform/Container/ContainerJSON.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Crypto/CryptoDigest.h"
#include "Platform/UI/UIApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sys/mount.h>
#include <thread>

using namespace kelmo;
namespace fs = std::filesystem;

namespace {

// Gives the digest as 64 lowercase hex digits, high half of each byte first (0x3a gives "3a"). The
// tests compare this text with the strings in expected.json as it stands, so the letter case
// matters.
std::string Sha256(const std::string& bytes)
{
    uint8_t digest[32];
    EXPECT_TRUE(DigestContext::Compute(
        DigestAlgorithm::SHA256, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), digest));
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file; no failure is
// reported from here.
std::string ReadHost(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files under folder, by their path relative to it, with their sha256;
// folders end in "/".
std::map<std::string, std::string> Tree(const fs::path& folder)
{
    std::map<std::string, std::string> tree;
    // A folder that does not exist gives the same empty map as one with nothing in it. The
    // iterator below would throw on a missing folder.
    if (!fs::exists(folder))
        return tree;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(item.path(), folder).string();
        // Links are asked about first because is_directory() follows them: a link to a folder
        // would otherwise be recorded as a plain folder and go unnoticed. The iterator does not
        // descend into linked folders.
        if (item.is_symlink())
            tree[relative] = "link";
        else if (item.is_directory())
            tree[relative + "/"] = "";
        else
            tree[relative] = Sha256(ReadHost(item.path()));
    }
    return tree;
}

// The archives are made once per suite and shared through the static members, while each test gets
// a container of its own in a fresh scratch folder. ZipFileManagerTest inherits the static set-up
// too, so its suite makes the archives again after this one has removed them.
class ZipImportTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without the interpreter s_archives stays empty, and SetUp and TearDown read that as the
        // sign to skip.
        if (::access("/usr/bin/python3", X_OK) != 0)
            return;
        char pattern[] = "/tmp/kelmo-zip-fixtures-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // Set before the script runs, so that TearDownTestSuite removes the folder even when
        // making the archives fails.
        s_archives = pattern;
        const std::string script = std::string(KELMO_TEST_SOURCE_DIR) + "/App/Files/fixtures/make_zip_archives.py";
        const std::string command = "/usr/bin/python3 '" + script + "' '" + s_archives + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::optional<JSONValue> expected = JSONValue::Parse(ReadHost(s_archives + "/expected.json"));
        ASSERT_TRUE(expected && expected->isObject());
        // The file is an object of objects: archive name without ".zip", then path inside the
        // archive, then the digest of the contents. plain.zip is looked up under "plain".
        for (const auto& [archive, files] : expected->members())
            for (const auto& [name, digest] : files.members())
                s_expected[archive][name] = digest.string();
    }
    static void TearDownTestSuite()
    {
        if (!s_archives.empty())
            fs::remove_all(s_archives);
        // The string is static and outlives the suite; cleared, it no longer points a later suite
        // at a removed folder.
        s_archives.clear();
    }
    void SetUp() override
    {
        // A skip leaves SetUp here, but TearDown still runs, with no manager made and no sink
        // replaced. That is why TearDown makes the same check before it undoes anything.
        if (s_archives.empty())
            GTEST_SKIP() << "/usr/bin/python3 (the independent archive writer) is absent";
        // Log lines are swallowed for the length of the test; the sink that was in place is kept
        // for TearDown to put back.
        m_oldSink = SetContainerLogSink([](const std::string&) {});
        char pattern[] = "/tmp/kelmo-zip-root-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_scratch = pattern;
        // The root is one level below the scratch folder, so a file that escapes it by a single
        // ".." still lands inside what everything() lists.
        m_manager = std::make_unique<VeskFileManager>(m_scratch + "/root");
        ASSERT_TRUE(m_manager->IsOpen());
        m_documents = m_scratch + "/root/Documents";
        fs::create_directories(m_documents);
        // The loop moves only when a test calls Advance, so timers run on the test's clock and not
        // on real time.
        UIApplication::setRunLoop(&m_loop);
    }
    void TearDown() override
    {
        if (s_archives.empty())
            return;
        // The loop is a member of the fixture and dies with it, so the application must let go of
        // the pointer first.
        UIApplication::setRunLoop(nullptr);
        // The manager goes before the folder it has open as its root is deleted from under it.
        m_manager.reset();
        fs::remove_all(m_scratch);
        SetContainerLogSink(m_oldSink);
    }
    // The archive copied into Documents under the name given.
    void place(const std::string& archive, const std::string& as = {})
    {
        // An empty second name keeps the archive's own. Overwriting lets a test place the same
        // archive more than once.
        fs::copy_file(s_archives + "/" + archive, m_documents + "/" + (as.empty() ? archive : as),
            fs::copy_options::overwrite_existing);
    }
    // Runs the container's whole import on this thread, for an archive lying directly in
    // Documents.
    bool unpack(const std::string& name, RefPtr<DomainError>& error)
    {
        // Cleared so that an error left by an earlier call cannot pass for one from this call.
        error = nullptr;
        const bool done
            = m_manager->decompressZipFileAtPath(*String::CreateFromUTF8Lossy("/Documents/" + name), &error);
        // Runs what the import posted to the main loop without moving the clock, so nothing is
        // left waiting for the next call.
        m_loop.Advance(0);
        return done;
    }
    // Every path under the scratch folder (the container root's parent).
    std::map<std::string, std::string> everything() { return Tree(m_scratch); }

    // Empty means that there are no archives and the tests skip.
    static inline std::string s_archives;
    static inline std::map<std::string, std::map<std::string, std::string>> s_expected;
    std::string m_scratch, m_documents;
    std::unique_ptr<VeskFileManager> m_manager;
    RunLoop m_loop;
    std::function<void(const std::string&)> m_oldSink;
};

TEST_F(ZipImportTest, GoodArchivesUnpackAsTheIndependentReaderGivesThem)
{
    // Each archive, alone in Documents, beside its new folder.
    struct Case {
        const char* archive;
        const char* folder;
        const char* why;
    };
    const Case cases[] = {
        { "plain.zip", "plain", "stored and deflated, nested, UTF-8 names, empty files and folder entries" },
        { "folders.zip", "folders", "only folder entries: an empty folder" },
        { "nested.zip", "nested", "an archive inside: written as a file, never unpacked" },
        { "unsafe.zip", "unsafe", "names that leave the folder skipped, the good one written" },
        { "empty-name.zip", "empty-name", "an empty name skipped" },
        { "cp437.zip", "cp437", "a name in code page 437 without the UTF-8 flag" },
        { "link.zip", "link", "a symbolic-link entry skipped, never made a link" },
        { "many.zip", "many", "66,001 entries with ZIP64 end records" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Documents is emptied for each archive so that its folder name is free; a leftover
        // "plain" would push the output to "plain 2". It also keeps the snapshots small after
        // large archives.
        fs::remove_all(m_documents);
        fs::create_directories(m_documents);
        place(c.archive);
        // Taken once the archive is in place, so the archive counts as already there and must come
        // through unchanged.
        const auto before = everything();
        RefPtr<DomainError> error;
        ASSERT_TRUE(unpack(c.archive, error)) << (error ? error->localizedDescription()->UTF8() : "");
        EXPECT_FALSE(error);
        const std::string stem = std::string(c.archive).substr(0, std::string(c.archive).find('.'));
        const auto& wanted = s_expected[stem];
        std::map<std::string, std::string> files;
        // Only files are compared: Tree ends folder keys in "/", and those are dropped here.
        for (const auto& [path, digest] : Tree(m_documents + "/" + c.folder))
            if (path.back() != '/')
                files[path] = digest;
        EXPECT_EQ(files, wanted);
        // Nothing else changed anywhere: only the new folder and its tree.
        auto after = everything();
        // rfind with position 0 tests for a prefix. For "plain" the prefix is
        // "root/Documents/plain/", which takes the new folder's own key and all below it but
        // leaves "root/Documents/plain.zip" or a stray "root/Documents/plain 2/" in the map to
        // fail the comparison. erase returns the next iterator, so the loop steps on by itself
        // only when it keeps an item.
        for (auto it = after.begin(); it != after.end();)
            it = it->first.rfind(std::string("root/Documents/") + c.folder + "/", 0) == 0 ? after.erase(it)
                                                                                          : std::next(it);
        EXPECT_EQ(after, before);
    }
}

// decompressZipFileAtPath hands back only success and an error, so this test drives ZipFileManager
// directly, where the skipped entries can be read after the run. Skipping is not failing:
// decompress must still return true.
TEST_F(ZipImportTest, SkippedEntriesAreNamedWithTheirReason)
{
    place("unsafe.zip");
    place("link.zip");
    std::vector<std::string> names;
    for (const char* archive : { "unsafe.zip", "link.zip" }) {
        Ref<String> path = String::CreateFromUTF8Lossy(std::string("/Documents/") + archive);
        RefPtr<ZipFileManager> unpacker = ZipFileManager::zipFileManagerWithBlock([&](ZipFileManagerBuilder& b) {
            b.path = path.get();
            b.fileManager = m_manager.get();
            b.mainLoop = &m_loop;
            // A null result stands for an archive that could not be read or parsed.
            b.inputBlock = [&]() -> RefPtr<ZipFile> {
                RefPtr<Data> bytes = m_manager->readSecureFile(*path);
                return bytes ? ZipHelper::ReadZipFileFromData(Ref<Data>(*bytes)) : nullptr;
            };
            b.outputBlock = [&](const String& target, const ZipEntryPieces& pieces) {
                std::string bytes;
                // The entry arrives piece by piece and is gathered whole before the write. When
                // pieces returns false the write is not reached, so a part of an entry is not put
                // into the container.
                const bool given = pieces([&](std::span<const uint8_t> piece) {
                    bytes.append(reinterpret_cast<const char*>(piece.data()), piece.size());
                    return true;
                });
                return given
                    && m_manager->writeSecureFile(
                        target, { reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() });
            };
        });
        ASSERT_TRUE(unpacker);
        ASSERT_TRUE(unpacker->decompress(nullptr));
        for (const ZipFileManager::SkippedEntry& skipped : unpacker->skippedEntries())
            names.push_back(skipped.name + " (" + skipped.reason + ")");
    }
    m_loop.Advance(0);
    // The order is that of the loop above and, within an archive, the order in which the entries
    // were skipped. "a/./../../dots.txt" is refused because the first ".." only undoes "a" and the
    // second leaves the folder. The explicit length 43 is 11 bytes of name, counting the NUL, plus
    // 32 for the space and the reason; without it the string would end at "nul".
    const std::vector<std::string> wanted = {
        "../up.txt (a name that leaves the folder)",
        "..\\back.txt (a name that leaves the folder)",
        "/etc/abs.txt (a name that leaves the folder)",
        "C:\\drive.txt (a name that leaves the folder)",
        "a/./../../dots.txt (a name that leaves the folder)",
        std::string("nul\0cut.txt (a name that leaves the folder)", 43),
        "passwd-link (a symbolic link)",
    };
    EXPECT_EQ(names, wanted);
}

// Several archives fail only after good entries or after the folder has been made, so the
// comparison at the end also covers the clean-up, not just the refusal.
TEST_F(ZipImportTest, BadArchivesFailWithTheirErrorAndLeaveNothing)
{
    struct Case {
        const char* archive;
        const char16_t* domain;
        int64_t code;
        const char* description;
        const char* why;
    };
    const Case cases[] = {
        { "not-a-zip.zip", u"ZipFile", 25, "Can not open zip file.", "bytes that are not an archive" },
        { "truncated.zip", u"ZipFile", 25, "Can not open zip file.", "a central directory cut short" },
        { "duplicate.zip", u"ZipFile", 25, "Can not open zip file.", "two entries of one name" },
        { "third-encrypted.zip", u"ZipFile", 26, "File is encrypted.", "the third entry encrypted" },
        { "central-encrypted.zip", u"ZipFile", 26, "File is encrypted.", "encrypted only in the central directory" },
        { "file-and-folder.zip", u"ZipFile", 27, "Can not write file.", "a file and a folder of one name" },
        { "bomb.zip", u"ZipFile", 29, "File is damaged.", "an entry inflating past its declared size" },
        { "bad-crc.zip", u"ZipFile", 29, "File is damaged.", "a wrong CRC-32 after a good entry" },
        { "method.zip", u"ZipFile", 29, "File is damaged.", "a compression method without a decoder" },
        { "short.zip", u"ZipFile", 29, "File is damaged.", "stored bytes short of the declared size" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        place(c.archive);
        // Earlier archives stay in Documents and are part of each later snapshot; an output folder
        // left by an earlier case would have failed that case already.
        const auto before = everything();
        RefPtr<DomainError> error;
        EXPECT_FALSE(unpack(c.archive, error));
        // Fatal, because the lines below read through the pointer.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain().View(), std::u16string_view(c.domain));
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->localizedDescription()->UTF8(), c.description);
        EXPECT_EQ(everything(), before) << "the output folder is removed with all written into it";
    }
}

TEST_F(ZipImportTest, MissingArchiveAndFolderFailBeforeAnythingIsMade)
{
    // A folder carrying an archive's name: the extension alone must not let it through.
    fs::create_directories(m_documents + "/Folder.zip");
    const auto before = everything();
    RefPtr<DomainError> error;
    EXPECT_FALSE(unpack("Missing.zip", error));
    ASSERT_TRUE(error);
    // These errors come from the file manager's own domain, not "ZipFile": the path is turned down
    // before the archive is read.
    EXPECT_EQ(error->domain().View(), u"FileManagement");
    EXPECT_EQ(error->code(), 23);
    EXPECT_EQ(error->localizedDescription()->UTF8(), "File not found.");
    EXPECT_FALSE(unpack("Folder.zip", error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain().View(), u"FileManagement");
    EXPECT_EQ(error->code(), 24);
    EXPECT_EQ(error->localizedDescription()->UTF8(), "Not a file.");
    EXPECT_EQ(everything(), before);
}

TEST_F(ZipImportTest, OutputFolderNames)
{
    place("Photos.zip");
    place("data.old.zip");
    place(".zip");
    RefPtr<DomainError> error;
    ASSERT_TRUE(unpack("Photos.zip", error));
    // The second run finds "Photos" taken and must go to "Photos 2", not write into the first
    // folder.
    ASSERT_TRUE(unpack("Photos.zip", error));
    // The name is cut at the first dot, not the last: "data.old.zip" gives "data".
    ASSERT_TRUE(unpack("data.old.zip", error));
    // A name with nothing before its first "." takes "Archive": never the
    // folder the archive lies in, nor "/Documents 2" beside Documents.
    ASSERT_TRUE(unpack(".zip", error));
    EXPECT_TRUE(fs::is_regular_file(m_documents + "/Photos/p.jpg"));
    EXPECT_TRUE(fs::is_regular_file(m_documents + "/Photos 2/p.jpg"));
    EXPECT_TRUE(fs::is_regular_file(m_documents + "/data/d.txt"));
    EXPECT_TRUE(fs::is_regular_file(m_documents + "/Archive/hidden.txt"));
    EXPECT_FALSE(fs::exists(m_scratch + "/root/Documents 2"));
    EXPECT_FALSE(fs::exists(m_documents + "/hidden.txt"));

    // A file of the folder's name counts as taken; the counter is not
    // added onto an earlier one.
    std::ofstream(m_documents + "/Report") << "x";
    fs::create_directories(m_documents + "/Report 2");
    // Only a name is asked for; no Report.zip exists. "Report" is taken by the file and "Report 2"
    // by the folder, so the answer is "Report 3", where counting onto the previous try would give
    // "Report 2 3".
    RefPtr<String> next = ZipFileHelper::outputDirectoryWithPath(*String::Create(u"/Documents/Report.zip"), *m_manager);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->UTF8(), "/Documents/Report 3");
}

// Only the last path component and its whole extension count, in any letter case. A bare ".zip" is
// an archive here, though std::filesystem would see no extension in it.
TEST_F(ZipImportTest, WhichNamesAreArchives)
{
    const std::pair<const char16_t*, bool> cases[] = {
        { u"/Documents/a.zip", true },
        { u"/Documents/A.ZIP", true },
        { u"/Documents/a.Zip", true },
        { u"/Documents/.zip", true },
        { u"/Documents/a.zipx", false },
        { u"/Documents/a.zi", false },
        { u"/Documents/zip", false },
        { u"/Documents/a.zip/b.txt", false },
        { u"/Documents/a.tar.zip", true },
    };
    for (const auto& [path, yes] : cases)
        EXPECT_EQ(ZipFileHelper::canDecompressDocumentWithPath(String::Create(path).get()), yes)
            << String::Create(path)->UTF8();
    EXPECT_FALSE(ZipFileHelper::canDecompressDocumentWithPath(nullptr));
}

// A container on a small file system of its own that fills up halfway
// through the entries: the unpacking fails with its error and leaves no
// part of itself. Needs the right to mount (skipped without it).
TEST(ZipImportFullDisk, AContainerThatFillsUpMidUnpackKeepsNothing)
{
    char pattern[] = "/tmp/kelmo-zip-full-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string mountPoint = pattern;
    // 2 MiB holds four blocks of 512 KiB only if nothing else is on it, and the archive and the
    // container's folders already take some.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=2m") != 0) {
        // The mount failed, so this is still the empty folder made above.
        fs::remove(mountPoint);
        GTEST_SKIP() << "no right to mount a small file system here";
    }
    auto oldSink = SetContainerLogSink([](const std::string&) {});
    {
        // The inner scope ends the manager and the loop before the unmount, which the system
        // refuses while files on the mount are open.
        RunLoop loop;
        UIApplication::setRunLoop(&loop);
        VeskFileManager manager(mountPoint + "/root");
        ASSERT_TRUE(manager.IsOpen());
        // Eight entries of 512 KiB each, a few KiB stored: the fourth no
        // longer fits.
        Ref<MutableArray> entries = MutableArray::Create();
        // One letter repeated deflates to very little, so the archive fits easily while its
        // contents, 8 x 512 KiB = 4 MiB, cannot.
        const std::string block(512 << 10, 'z');
        for (int i = 0; i < 8; ++i)
            entries->Add(ZipHelper::CreateZippedFile(String::CreateFromUTF8Lossy("part/" + std::to_string(i)).get(),
                { reinterpret_cast<const uint8_t*>(block.data()), block.size() }, true));
        ASSERT_TRUE(ZipHelper::WriteZipFile(
            String::CreateFromUTF8Lossy(mountPoint + "/root/Documents/Full.zip").get(), entries.get()));
        const auto before = Tree(mountPoint);
        RefPtr<DomainError> error;
        EXPECT_FALSE(manager.decompressZipFileAtPath(*String::Create(u"/Documents/Full.zip"), &error));
        loop.Advance(0);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain().View(), u"ZipFile");
        EXPECT_EQ(error->code(), ZipFileErrorManager::kCannotWrite);
        EXPECT_EQ(Tree(mountPoint), before);
        // The loop is local to this scope; the application must not keep a pointer to it past the
        // end.
        UIApplication::setRunLoop(nullptr);
    }
    SetContainerLogSink(oldSink);
    ::umount(mountPoint.c_str());
    fs::remove_all(mountPoint);
}

// The manager over callbacks of the test's own: the container's wiring
// aside, what each failure of a write does and how progress ticks.
class ZipFileManagerTest : public ZipImportTest {
protected:
    // Builds a manager that reads from the container and writes through the callback given. A
    // budget of 0 leaves the builder's own limit in place.
    Ref<ZipFileManager> make(const std::string& archive, ZipFileManagerBuilder::OutputBlock output,
        ZipFileManagerBuilder::ProgressBlock progress = {}, uint64_t budget = 0)
    {
        Ref<String> path = String::CreateFromUTF8Lossy("/Documents/" + archive);
        RefPtr<ZipFileManager> unpacker = ZipFileManager::zipFileManagerWithBlock([&](ZipFileManagerBuilder& b) {
            b.path = path.get();
            b.fileManager = m_manager.get();
            b.mainLoop = &m_loop;
            b.progressBlock = std::move(progress);
            if (budget)
                b.maxTotalBytes = budget;
            VeskFileManager* files = m_manager.get();
            // The path and the manager pointer are captured by value because the callback runs in
            // decompress, after this function has returned.
            b.inputBlock = [files, path]() -> RefPtr<ZipFile> {
                RefPtr<Data> bytes = files->readSecureFile(*path);
                return bytes ? ZipHelper::ReadZipFileFromData(Ref<Data>(*bytes)) : nullptr;
            };
            b.outputBlock = std::move(output);
        });
        return Ref<ZipFileManager>(*unpacker);
    }
    // Writes through the container, as the file manager's wiring does.
    ZipFileManagerBuilder::OutputBlock writer()
    {
        VeskFileManager* files = m_manager.get();
        return [files](const String& target, const ZipEntryPieces& pieces) {
            std::string bytes;
            const bool given = pieces([&](std::span<const uint8_t> piece) {
                bytes.append(reinterpret_cast<const char*>(piece.data()), piece.size());
                return true;
            });
            return given
                && files->writeSecureFile(target, { reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() });
        };
    }
};

TEST_F(ZipFileManagerTest, AFailedWriteFailsTheUnpackingAndRemovesWhatWasWritten)
{
    place("plain.zip");
    const auto before = everything();
    // The container fills up at the third file written.
    int writes = 0;
    ZipFileManagerBuilder::OutputBlock inner = writer();
    // The count goes up first, so calls 1 and 2 write for real and call 3 returns false without
    // touching the container. The callback refers to locals of the test, which outlive the run.
    Ref<ZipFileManager> unpacker = make("plain.zip",
        [&](const String& target, const ZipEntryPieces& pieces) { return ++writes < 3 && inner(target, pieces); });
    RefPtr<DomainError> error;
    EXPECT_FALSE(unpacker->decompress(&error));
    m_loop.Advance(0);
    // plain.zip has four files to write, so a count of 3 shows that the unpacking stopped at the
    // failure and did not try the next one.
    EXPECT_EQ(writes, 3);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain().View(), u"ZipFile");
    EXPECT_EQ(error->code(), ZipFileErrorManager::kCannotWrite);
    EXPECT_EQ(everything(), before);

    // An output folder that cannot be made: the same, before any entry.
    fs::permissions(m_documents, fs::perms::owner_read | fs::perms::owner_exec);
    writes = 0;
    // Root is not held back by permission bits, so the folder would be made after all and there
    // would be nothing to test.
    if (::geteuid() != 0) {
        Ref<ZipFileManager> again = make("plain.zip", writer());
        EXPECT_FALSE(again->decompress(&error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), ZipFileErrorManager::kCannotWrite);
    }
    // Given back so that TearDown can delete what lies inside.
    fs::permissions(m_documents, fs::perms::owner_all);
}

TEST_F(ZipFileManagerTest, DeclaredSizesPastTheBudgetFailBeforeAnyWrite)
{
    place("plain.zip");
    const auto before = everything();
    int writes = 0;
    ZipFileManagerBuilder::OutputBlock inner = writer();
    // plain.zip declares 16,384 + 2,000 + 12 + 10 bytes to write: 18,406.
    Ref<ZipFileManager> unpacker = make(
        "plain.zip",
        [&](const String& target, const ZipEntryPieces& pieces) {
            ++writes;
            return inner(target, pieces);
        },
        {}, 16384);
    RefPtr<DomainError> error;
    EXPECT_FALSE(unpacker->decompress(&error));
    m_loop.Advance(0);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ZipFileErrorManager::kTooLarge);
    EXPECT_EQ(error->localizedDescription()->UTF8(), "Zip file is too large.");
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(everything(), before);

    // Within the budget the same archive unpacks.
    Ref<ZipFileManager> enough = make("plain.zip", writer(), {}, 18406);
    EXPECT_TRUE(enough->decompress(&error));
}

TEST_F(ZipFileManagerTest, ProgressTicksOnceASecondOnTheMainLoopUntilTheEnd)
{
    place("plain.zip");
    // The first write waits until the test lets it go, so the unpacking on
    // its worker spans several seconds of the loop's clock.
    std::mutex mutex;
    std::condition_variable changed;
    bool release = false;
    std::vector<double> seen;
    ZipFileManagerBuilder::OutputBlock inner = writer();
    Ref<ZipFileManager> unpacker = make(
        "plain.zip",
        [&](const String& target, const ZipEntryPieces& pieces) {
            std::unique_lock<std::mutex> lock(mutex);
            // The flag stays true once set, so only writes that come before the release wait; the
            // later ones pass straight through.
            changed.wait(lock, [&] { return release; });
            return inner(target, pieces);
        },
        [&](double value) { seen.push_back(value); });
    // Written by the worker and read by this thread, hence atomic. The vector needs no lock, since
    // ticks run inside Advance on this thread.
    std::atomic<bool> done { false }, result { false };
    std::thread worker([&] {
        result = unpacker->decompress(nullptr);
        done = true;
    });
    // The timer's start is posted from the worker: wait until it is on the loop.
    for (int i = 0; i < 2000 && !unpacker->progressTimer(); ++i) {
        m_loop.Advance(0);
        if (!unpacker->progressTimer())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(unpacker->progressTimer());
    for (int second = 0; second < 3; ++second)
        m_loop.Advance(1.0);
    // Each tick reports the counter before raising it: the first, after one second, gives 0, and
    // after three ticks the last value is 2/30 while the counter stands at 3.
    EXPECT_EQ(seen, (std::vector<double> { 0.0, 1.0 / 30, 2.0 / 30 }));
    EXPECT_EQ(unpacker->progressCounter(), 3u);
    // The fraction measures time: at the 30th tick it is 1.0 and the timer
    // stops by itself, the unpacking still under way.
    for (int second = 3; second < 35; ++second)
        m_loop.Advance(1.0);
    ASSERT_EQ(seen.size(), 31u);
    for (size_t tick = 0; tick < seen.size(); ++tick)
        EXPECT_DOUBLE_EQ(seen[tick], double(tick) / 30) << tick;
    EXPECT_FALSE(unpacker->progressTimer());
    // The worker is still held at its first write, so the full fraction was reached by time alone.
    EXPECT_FALSE(done);
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    worker.join();
    EXPECT_TRUE(result);
    // With the worker finished, whatever it posted at its end runs now; it must not bring another
    // tick.
    m_loop.Advance(5);
    EXPECT_EQ(seen.size(), 31u);
}

TEST_F(ZipFileManagerTest, MissingCallbacksAreRefusedAndMakeNothing)
{
    place("plain.zip");
    EXPECT_FALSE(ZipFileManager::zipFileManagerWithBlock(nullptr));
    const auto before = everything();
    // Each round makes both managers but runs one: with input true the one that lacks its output
    // callback, with input false the one that lacks its input callback.
    for (bool input : { false, true }) {
        SCOPED_TRACE(input ? "no output callback" : "no input callback");
        Ref<ZipFileManager> unpacker = make("plain.zip", input ? ZipFileManagerBuilder::OutputBlock() : writer());
        RefPtr<ZipFileManager> bare = ZipFileManager::zipFileManagerWithBlock([&](ZipFileManagerBuilder& b) {
            b.path = String::Create(u"/Documents/plain.zip");
            b.fileManager = m_manager.get();
            b.mainLoop = &m_loop;
            b.outputBlock = writer();
        });
        RefPtr<DomainError> error;
        EXPECT_FALSE((input ? unpacker.get() : bare.get())->decompress(&error));
        // Refused for a missing callback, the call returns false and leaves the error null, so a
        // caller cannot rely on an error after every failure.
        EXPECT_FALSE(error);
        m_loop.Advance(2);
        EXPECT_EQ(everything(), before);
    }
}

TEST_F(ZipFileManagerTest, AnEndBeforeTheFirstTickStopsTheTimer)
{
    place("plain.zip");
    std::vector<double> seen;
    Ref<ZipFileManager> unpacker = make("plain.zip", writer(), [&](double value) { seen.push_back(value); });
    RefPtr<DomainError> error;
    // On this thread the start and the stop are both posted before the
    // loop runs either: the stop follows the start, and no tick comes.
    EXPECT_TRUE(unpacker->decompress(&error));
    // Longer than the 31 seconds a full run of ticks takes, so a timer still alive would have
    // shown itself.
    m_loop.Advance(40);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(unpacker->progressTimer());
}

} // namespace
