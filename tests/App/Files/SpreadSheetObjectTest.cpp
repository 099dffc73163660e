/*
 * Checks how document entries get their type, load, save, keep versions, autosave and archive
 * themselves, and how the file manager reads files and settings. Tests that touch the disk run in
 * a temporary container. They plant or inspect files through host paths while the code under test
 * sees container paths such as /Documents/Plan.docx, so each result can be compared with the bytes
 * really on disk. The default file manager is shared state: it has to be pointed at the container
 * before an entry is made, and replaced when a test wants the settings read from the file again.
 * Tests that need corpus samples skip, or leave out that part, when the samples are absent.
 */
#include "App/Classes/Files/AutoSaveFileHandler.h"
#include "App/Classes/Files/SettingsStore.h"
#include "App/Classes/Files/SpreadSheetObject.h"
#include "App/Classes/Files/VeskFileManager.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/Document/Document1.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/DocumentService/DocumentService.h"
#include "Engine/OfficeDocument/OfficeUIInfo.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/Container/ContainerLog.h"
#include "Platform/Foundation/Number.h"
#include "Platform/UI/UIAlertView.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelmo;

namespace {

// Turns a UTF-16 literal into a counted string. Most calls use it as a temporary, *S(...) or
// S(...).get(), which lives to the end of the full expression, so the callee may use it during the
// call. The view carries its own length, which lets the settings tests pass keys with a NUL
// inside.
Ref<String> S(std::u16string_view text)
{
    return String::Create(text);
}

// KELMO_SHARED_DIR has to be a string literal defined by the build. The relative path must not
// start with a slash, since the separator is added here.
std::string Corpus(const std::string& relative)
{
    return std::string(KELMO_SHARED_DIR) + "/corpus/" + relative;
}

// A missing or unreadable file gives an empty string, the same as an empty file. Tests that must
// tell the two apart ask std::filesystem::exists as well, and the truncation test uses the empty
// result to skip absent samples.
std::string ReadHost(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes can be read by the next line. A failed write is not reported here and shows only in a
// later expectation.
void WriteHost(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A container of its own for each test, made the program's default.
class FilesTest : public testing::Test {
protected:
    // The fatal assertions stop the test body from running when there is no container to work in.
    // Nothing in the fixture creates /Documents, yet tests write into it straight away, so setting
    // or opening the root must have made it.
    void SetUp() override
    {
        // A writable array and not a literal, because mkdtemp overwrites the six X characters in
        // place with the name it chose.
        char pattern[] = "/tmp/kelmo-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Must come before the first call of defaultManager() in a test; entries and autosave
        // copies are given no root of their own and find their files through the default manager.
        OfficeFileManager::SetDefaultRoot(m_root);
        ASSERT_TRUE(OfficeFileManager::defaultManager().IsOpen());
    }
    void TearDown() override
    {
        std::error_code ignored;
        for (auto& each : std::filesystem::recursive_directory_iterator(m_root, ignored))
            ::chmod(each.path().c_str(), 0700);
        std::filesystem::remove_all(m_root, ignored);
    }
    // Joins without a separator, so the container path has to start with a slash:
    // "/Documents/a.txt" becomes the root followed by "/Documents/a.txt".
    std::string Host(const std::string& containerPath) const { return m_root + containerPath; }
    // Copies a corpus file into the container; false when the corpus is absent.
    bool Bring(const std::string& relative, const std::string& containerPath) const
    {
        // The overload that takes an error code returns false where the other one would throw.
        // That is what lets a test turn an absent sample into a skip or an untaken branch.
        std::error_code error;
        return std::filesystem::copy_file(
            Corpus(relative), Host(containerPath), std::filesystem::copy_options::overwrite_existing, error);
    }
    // Gives an entry even when the path has no readable file behind it. The hostile file tests
    // rely on this: they make entries for impossible names and expect the failure from load(), not
    // from here.
    Ref<SpreadSheetObject> Entry(const std::u16string& path) const { return SpreadSheetObject::entryForPath(*S(path)); }
    // Looks the manager up at each call, so a call after Restart() reaches the new manager. A
    // reference kept from before a restart should not be used after it.
    OfficeFileManager& Manager() const { return OfficeFileManager::defaultManager(); }
    std::string m_root;
};

} // namespace

// ---- Type tables ------------------------------------------------------------

TEST(FileTypes, FromFilenameAndIdentifierAsTheTablesSay)
{
    // The type is the specific format and the kind is the family the editor opens it in: 0 for
    // text documents, 1 for workbooks and CSV, 2 for presentations, 3 for .one. Both are -1 when
    // the extension is unknown. A PDF shows that they are separate answers: its type is 7 but its
    // kind is -1.
    struct Case {
        const char16_t* path;
        int32_t type;
        int32_t kind;
    } cases[] = {
        { u"/Documents/Report.Docx", 9, 0 },
        { u"/Documents/REPORT.DOCX", 9, 0 },
        { u"/Documents/report.docx", 9, 0 },
        { u"/Documents/data.csv", 2, 1 }, // CSV is compared before the text test
        { u"/Documents/notes.txt", 5, 0 },
        { u"/Documents/readme.md", 5, 0 },
        { u"/Documents/main.c", 5, 0 },
        { u"/Documents/query.SQL", 5, 0 },
        { u"/Documents/archive.XYZ", -1, -1 },
        { u"/Documents/photo.tiff", -1, -1 },
        { u"/Documents/photo.jpg", -1, -1 },
        { u"/Documents/movie.mov", -1, -1 },
        { u"/Documents/page.html", -1, -1 },
        { u"/Documents/a.zip", -1, -1 },
        { u"/Documents/noextension", -1, -1 },
        { u"/Documents/.txt", -1, -1 }, // a hidden name has no extension
        { u"/Documents/x.docx/inside", -1, -1 },
        { u"/Documents/book.xls", 0, 1 },
        { u"/Documents/book.XLSX", 11, 1 },
        { u"/Documents/book.xlsm", 12, 1 },
        { u"/Documents/data.xml", 1, 1 },
        { u"/Documents/old.doc", 4, 0 },
        { u"/Documents/m.docm", 13, 0 },
        { u"/Documents/n.one", 8, 3 },
        { u"/Documents/deck.ppt", 6, 2 },
        { u"/Documents/deck.pptx", 10, 2 },
        { u"/Documents/deck.pptm", 14, 2 },
        { u"/Documents/a.pdf", 7, -1 },
        { u"/Documents/._1_Plan.docx", 9, 0 },
    };
    // No file exists for these paths, so the answers must come from the name alone. The static
    // lookup and the entry's own method are both asked, to keep them in agreement.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(String::Create(c.path)->UTF8()));
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->filename = S(c.path);
        EXPECT_EQ(SpreadSheetObject::fileTypeFromFilename(entry->filename.get()), c.type);
        EXPECT_EQ(entry->fileType(), c.type);
        EXPECT_EQ(entry->documentType(), c.kind);
    }

    // Identifiers match whatever their case, as the first row in capitals shows. Several may lead
    // to one type, as both spreadsheet forms give 11. The match is on the whole identifier:
    // "public.plain-text" is 5 while the broader "public.text" is unknown.
    struct Identifier {
        const char16_t* identifier;
        int32_t type;
    } identifiers[] = {
        { u"ORG.OPENXMLFORMATS.WORDPROCESSINGML.DOCUMENT", 9 },
        { u"application/vnd.ms-word.document.macroenabled.12", 13 },
        { u"com.microsoft.word.doc", 4 },
        { u"org.openxmlformats.presentationml.presentation", 10 },
        { u"com.microsoft.powerpoint.ppt", 6 },
        { u"application/vnd.ms-powerpoint.presentation.macroEnabled.12", 14 },
        { u"com.microsoft.excel.xls", 0 },
        { u"org.openxmlformats.spreadsheetml.spreadsheet", 11 },
        { u"org.openxmlformats.spreadsheetml.sheet", 11 },
        { u"org.openxmlformats.spreadsheetml.sheet.macroenabled", 12 },
        { u"com.adobe.pdf", 7 },
        { u"public.plain-text", 5 },
        { u"public.text", -1 },
        { u"", -1 },
    };
    for (const Identifier& c : identifiers)
        EXPECT_EQ(SpreadSheetObject::fileTypeFromDataType(S(c.identifier).get()), c.type)
            << String::Create(c.identifier)->UTF8();
    // A null identifier is allowed and counts as unknown.
    EXPECT_EQ(SpreadSheetObject::fileTypeFromDataType(nullptr), -1);

    // No file name: the bytes' identifier decides, and nothing without bytes.
    Ref<SpreadSheetObject> bare = SpreadSheetObject::Create();
    EXPECT_EQ(bare->fileType(), -1);
    EXPECT_EQ(bare->documentType(), -1);
    // An identifier without bytes still gives -1. Once dataRef is set the type becomes 0 and the
    // kind 1, although the buffer is empty, so it is the presence of the buffer that matters and
    // not its length.
    bare->dataType = S(u"com.microsoft.excel.xls");
    EXPECT_EQ(bare->fileType(), -1);
    bare->dataRef = MutableData::Create();
    EXPECT_EQ(bare->fileType(), 0);
    EXPECT_EQ(bare->documentType(), 1);
}

// Unknown types are reported in two ways. The MIME lookup returns a string that is empty, so
// callers may dereference it, while the extension lookup returns null and has to be tested first.
// Type 7 differs between the two: it has a MIME type, checked after the rows, but no extension.
TEST(FileTypes, MimeExtensionDescriptionAndIcon)
{
    for (int32_t type : { 1, 2, 8, -1, 3, 99 })
        EXPECT_EQ(SpreadSheetObject::mimeTypeFromFileType(type)->UTF8(), "") << type;
    for (int32_t type : { 1, 2, 7, 8, -1, 3 })
        EXPECT_FALSE(SpreadSheetObject::fileExtensionFromFileType(type)) << type;
    struct Row {
        int32_t type;
        const char* mime;
        const char* extension;
    } rows[] = {
        { 0, "application/vnd.ms-excel", "xls" },
        { 4, "application/msword", "doc" },
        { 5, "text/plain", "txt" },
        { 6, "application/vnd.ms-powerpoint", "ppt" },
        { 9, "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx" },
        { 10, "application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx" },
        { 11, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx" },
        { 12, "application/vnd.ms-excel.sheet.macroEnabled.12", "xlsm" },
        { 13, "application/vnd.ms-word.document.macroEnabled.12", "docm" },
        { 14, "application/vnd.ms-powerpoint.presentation.macroEnabled.12", "pptm" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SpreadSheetObject::mimeTypeFromFileType(row.type)->UTF8(), row.mime);
        RefPtr<String> extension = SpreadSheetObject::fileExtensionFromFileType(row.type);
        ASSERT_TRUE(extension);
        EXPECT_EQ(extension->UTF8(), row.extension);
    }
    EXPECT_EQ(SpreadSheetObject::mimeTypeFromFileType(7)->UTF8(), "application/pdf");

    // The description key and the icon come from separate choices and need not agree. "clip.mpv"
    // has the key of an unknown file but the movie icon, while "song.mp3" has the audio key but
    // the plain document icon. A new extension therefore has to be considered for both.
    struct Description {
        const char16_t* path;
        const char* key;
        const char* icon;
    } descriptions[] = {
        { u"/Documents/archive.XYZ", "X_FILE", "document.png" },
        { u"/Documents/data.csv", "CSV_FILE", "image_xls.png" },
        { u"/Documents/photo.tiff", "TIFF image document", "image_jpg.png" },
        { u"/Documents/report.DOCX", "Word document", "image_docx.png" },
        { u"/Documents/notes.txt", "TXT_FILE", "image_text.png" },
        { u"/Documents/clip.3pg", "VIDEO_FILE", "image_movie.png" },
        { u"/Documents/clip.mpv", "X_FILE", "image_movie.png" },
        { u"/Documents/a.7z", "X_FILE", "image_zip.png" },
        { u"/Documents/song.mp3", "AUDIO_FILE", "document.png" },
        { u"/Documents/noextension", "X_FILE", "document.png" },
    };
    for (const Description& d : descriptions) {
        EXPECT_EQ(descriptionKeyOfFileType(*S(d.path))->UTF8(), d.key) << String::Create(d.path)->UTF8();
        EXPECT_EQ(imageFromFilename(*S(d.path))->UTF8(), d.icon) << String::Create(d.path)->UTF8();
    }
    // Every "{0}" of the unknown kind's text is the extension in capitals.
    const std::string unknown = descriptionOfFileType(*S(u"/Documents/archive.xYz"))->UTF8();
    EXPECT_NE(unknown.find("XYZ"), std::string::npos) << unknown;
    EXPECT_EQ(unknown.find("{0}"), std::string::npos) << unknown;
    // The key function answers "CSV_FILE" for such a path; this one gives the text that the user
    // reads.
    EXPECT_EQ(descriptionOfFileType(*S(u"/a.csv"))->UTF8(), "CSV document");
}

// ---- Ordering, copying, archiving ---------------------------------------------

TEST(FileEntries, OrderingFoldersFirstThenSizeOrTime)
{
    // Builds an entry in memory only. The path, folder flag, size and time are all the comparisons
    // need, so no file has to exist.
    auto make = [](const char16_t* path, bool folder, uint64_t size, double time) {
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->filename = S(path);
        entry->isFolder = folder;
        entry->fileSize = size;
        entry->modifiedTime = Date::Create(time);
        return entry;
    };
    // A plain comparison of character codes would put "Beta" first, since 'B' is 66 and 'a' is 97.
    // The expected order therefore holds only if case is folded.
    auto alpha = make(u"/Documents/alpha", true, 0, 5), beta = make(u"/Documents/Beta", true, 0, 1);
    auto small = make(u"/Documents/s.docx", false, 10, 100), large = make(u"/Documents/l.docx", false, 20, 200);
    auto same = make(u"/Documents/t.docx", false, 10, 100);
    // Folders by path, ignoring case: "alpha" before "Beta".
    EXPECT_EQ(alpha->compareBySize(*beta), EntryOrdering::Ascending);
    EXPECT_EQ(beta->compareByModifiedTime(*alpha), EntryOrdering::Descending);
    EXPECT_EQ(alpha->compareBySize(*make(u"/Documents/ALPHA", true, 0, 0)), EntryOrdering::Same);
    // Each folder and file pair is compared from both sides. A sort needs the two answers to be
    // opposites; if both sides said Ascending, the resulting order would be undefined.
    for (const auto& file : { small, large }) {
        EXPECT_EQ(alpha->compareBySize(*file), EntryOrdering::Ascending);
        EXPECT_EQ(file->compareBySize(*alpha), EntryOrdering::Descending);
        EXPECT_EQ(alpha->compareByModifiedTime(*file), EntryOrdering::Ascending);
        EXPECT_EQ(file->compareByModifiedTime(*alpha), EntryOrdering::Descending);
    }
    EXPECT_EQ(small->compareBySize(*large), EntryOrdering::Ascending);
    EXPECT_EQ(large->compareBySize(*small), EntryOrdering::Descending);
    // Two files of 10 bytes are Same although their paths differ: there is no tie-break by name,
    // so the order among equals is left to the sort that uses this.
    EXPECT_EQ(small->compareBySize(*same), EntryOrdering::Same);
    // The newer file first.
    EXPECT_EQ(large->compareByModifiedTime(*small), EntryOrdering::Ascending);
    // Time runs the other way round from size: 200 comes before 100 here, whereas 10 bytes come
    // before 20.
    EXPECT_EQ(small->compareByModifiedTime(*large), EntryOrdering::Descending);
    EXPECT_EQ(small->compareByModifiedTime(*same), EntryOrdering::Same);
}

// Copying and archiving are held to the same rule, so one loop checks both results. Fields that
// belong to an open session, such as the password, bytes, workbook and state flags, must not
// travel with either; otherwise a recent files list could store a password.
TEST(FileEntries, CopyAndArchiveKeepExactlyNamePathSizeAndTime)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    // An accented letter and a character outside the basic plane, which takes two UTF-16 units,
    // show that the archive keeps text beyond ASCII.
    entry->name = S(u"Plan \u00e9t\u00e9 \U0001F600");
    entry->filename = S(u"/Documents/Plan.docx");
    // Needs more than 32 bits: cut down to 32, the size would come back as 7.
    entry->fileSize = (uint64_t(1) << 40) + 7;
    // The half second is exact in a double, so the later comparison can ask for equality, and an
    // archive that kept whole seconds would fail it.
    entry->modifiedTime = Date::Create(1700000000.5);
    entry->password = S(u"secret");
    entry->isNewFile = entry->untitled = entry->copying = true;
    entry->dataRef = MutableData::Create();
    entry->dataType = S(u"public.plain-text");
    entry->saveBack = SaveBackInfo::infoWithUTI(S(u"x").get());

    for (Ref<SpreadSheetObject> copy : { entry->copyWithZone(),
             SpreadSheetObject::initWithCoder(entry->encodeWithCoder()->Span()).releaseNonNull() }) {
        ASSERT_TRUE(copy->name && copy->filename && copy->modifiedTime);
        EXPECT_TRUE(copy->name->Equals(*entry->name));
        EXPECT_TRUE(copy->filename->Equals(*entry->filename));
        EXPECT_EQ(copy->fileSize, entry->fileSize);
        EXPECT_EQ(copy->modifiedTime->SecondsSince1970(), 1700000000.5);
        EXPECT_FALSE(copy->password || copy->dataRef || copy->dataType || copy->saveBack || copy->workbook);
        EXPECT_FALSE(copy->isNewFile || copy->untitled || copy->copying || copy->isFolder);
    }
    // A missing name stays missing (not an empty one).
    Ref<SpreadSheetObject> nameless = SpreadSheetObject::Create();
    RefPtr<SpreadSheetObject> back = SpreadSheetObject::initWithCoder(nameless->encodeWithCoder()->Span());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->name || back->filename || back->modifiedTime);

    // The recent files' list.
    Ref<MutableArray> list = MutableArray::Create();
    list->Add(entry.get());
    // The nameless entry goes through the list as well, so absent fields must not upset the
    // reading of a list or drop the entry from its count.
    list->Add(nameless.get());
    Ref<Data> archived = SpreadSheetObject::encodeEntries(*list);
    RefPtr<MutableArray> restored = SpreadSheetObject::decodeEntries(archived->Span());
    ASSERT_TRUE(restored);
    ASSERT_EQ(restored->Count(), 2u);
    EXPECT_TRUE(restored->At<SpreadSheetObject>(0)->filename->Equals(*entry->filename));
}

// Archives are read from storage that may be damaged, so reading gives either a complete entry or
// null, never a partly filled one. The byte offsets used below belong to the present record
// layout: a change to its header moves them, and these checks have to move with it.
TEST(FileEntries, CorruptArchivesAreRefusedWhole)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->name = S(u"Plan");
    entry->filename = S(u"/Documents/Plan.docx");
    entry->fileSize = 42;
    entry->modifiedTime = Date::Create(1000);
    const std::vector<uint8_t> record = entry->encodeWithCoder()->Vector();
    // Every cut, at a field's end too, is refused.
    for (size_t length = 0; length < record.size(); ++length)
        EXPECT_FALSE(SpreadSheetObject::initWithCoder(std::span(record.data(), length))) << length;
    // Works on a new copy each time, so every refusal is due to the single byte changed and not to
    // earlier damage.
    auto mutated = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> copy = record;
        copy[at] = value;
        return SpreadSheetObject::initWithCoder(copy);
    };
    EXPECT_FALSE(mutated(0, 'X')); // not the magic
    EXPECT_FALSE(mutated(4, 9)); // another version
    EXPECT_FALSE(mutated(6, 9)); // more fields than there are
    EXPECT_FALSE(mutated(9, 0xFF)); // a length past the end
    EXPECT_FALSE(mutated(9, 0x7F));
    std::vector<uint8_t> longer = record;
    longer.push_back(0);
    EXPECT_FALSE(SpreadSheetObject::initWithCoder(longer)); // bytes after the last field
    // A time that is not a number.
    Ref<SpreadSheetObject> odd = SpreadSheetObject::Create();
    odd->modifiedTime = Date::Create(std::nan(""));
    // The entry can be written with such a time; the refusal comes on reading. Letting it through
    // would harm the ordering by time, because comparisons with NaN are false in both directions.
    EXPECT_FALSE(SpreadSheetObject::initWithCoder(odd->encodeWithCoder()->Span()));

    Ref<MutableArray> list = MutableArray::Create();
    list->Add(entry.get());
    list->Add(entry.get());
    // The list holds two entries, so one of the cuts falls exactly after the first. That prefix
    // looks whole in itself and can be refused only by holding it against the stored count.
    const std::vector<uint8_t> archived = SpreadSheetObject::encodeEntries(*list)->Vector();
    for (size_t length = 0; length < archived.size(); ++length)
        EXPECT_FALSE(SpreadSheetObject::decodeEntries(std::span(archived.data(), length))) << length;
    std::vector<uint8_t> huge = archived;
    // With all four bytes set the count is 4294967295 whichever byte order is used. It must be
    // checked against the bytes that remain before storage is reserved or entries are read for it.
    huge[4] = huge[5] = huge[6] = huge[7] = 0xFF; // a count no list holds
    EXPECT_FALSE(SpreadSheetObject::decodeEntries(huge));
}

// ---- File manager ---------------------------------------------------------------

TEST_F(FilesTest, WholeFileReadsAndWritesAcrossChunkSizes)
{
    OfficeFileManager& manager = Manager();
    EXPECT_EQ(&manager, &OfficeFileManager::defaultManager());
    // The sizes sit around 16384: one below, exactly on it and one above, where a loop working in
    // chunks is most likely to lose or repeat a byte. 100000 is six such chunks and 1696 bytes
    // more, so it ends in a partial one. Size 0 must still make a file.
    for (size_t size : { size_t(0), size_t(1), size_t(16383), size_t(16384), size_t(16385), size_t(100000) }) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        ASSERT_TRUE(manager.writeSecureFile(*S(u"/Documents/f.bin"), bytes)) << size;
        RefPtr<Data> read = manager.readSecureFile(*S(u"/Documents/f.bin"));
        // At size 0 this is the difference between an empty file, which gives a buffer of no
        // bytes, and a failed read, which gives null.
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(read->Vector(), bytes) << size;
        struct stat st;
        ASSERT_EQ(::stat(Host("/Documents/f.bin").c_str(), &st), 0);
        // Files are written for their owner alone, with no access for group or others, whatever
        // their size.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // Missing, a folder, a link out of the root: no bytes, never empty ones.
    ContainerError error;
    EXPECT_FALSE(manager.readSecureFile(*S(u"/Documents/none"), &error));
    EXPECT_EQ(error.code, ContainerErrorCode::NotFound);
    std::filesystem::create_directory(Host("/Documents/x.docx"));
    EXPECT_FALSE(manager.readSecureFile(*S(u"/Documents/x.docx")));
    std::filesystem::create_symlink("/etc/passwd", Host("/Documents/out.txt"));
    EXPECT_FALSE(manager.readSecureFile(*S(u"/Documents/out.txt")));
    EXPECT_FALSE(manager.writeSecureFile(*S(u"/Documents/out.txt"), std::span<const uint8_t>()));
    // The refused write carried no bytes, so following the link would have emptied its target.
    // Finding content there shows that the refusal came before anything was opened for writing.
    EXPECT_NE(ReadHost("/etc/passwd"), "");

    // An empty file copies as an empty file; a missing source touches nothing.
    ASSERT_TRUE(manager.writeSecureFile(*S(u"/Documents/empty.txt"), std::span<const uint8_t>()));
    EXPECT_TRUE(manager.copyItemAtPath(*S(u"/Documents/empty.txt"), *S(u"/Documents/copy.txt")));
    EXPECT_TRUE(std::filesystem::exists(Host("/Documents/copy.txt")));
    EXPECT_EQ(std::filesystem::file_size(Host("/Documents/copy.txt")), 0u);
    WriteHost(Host("/Documents/target.txt"), "kept");
    // The source has to be found before the target is opened, or the target would already be
    // emptied when the copy fails.
    EXPECT_FALSE(manager.copyItemAtPath(*S(u"/Documents/none"), *S(u"/Documents/target.txt")));
    EXPECT_EQ(ReadHost(Host("/Documents/target.txt")), "kept");

    // True for a path with no file, so the answer means that nothing prevents writing there. It
    // cannot be used to ask whether a file exists.
    EXPECT_TRUE(manager.isWritableFileAtPath(*S(u"/Documents/none")));
    EXPECT_TRUE(manager.isWritableFileAtPath(*S(u"/Documents/target.txt")));
}

TEST_F(FilesTest, AttributesAreTheFilesStatus)
{
    WriteHost(Host("/Documents/a.docx"), std::string(1234, 'a'));
    // utimensat takes the access time first and the modification time second. They are 123 seconds
    // apart, so code that picked the wrong one would show 1600000000 in place of 1600000123.
    struct timespec times[2] = { { 1600000000, 0 }, { 1600000123, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, Host("/Documents/a.docx").c_str(), times, 0), 0);
    struct stat st;
    ASSERT_EQ(::stat(Host("/Documents/a.docx").c_str(), &st), 0);
    RefPtr<Dictionary> attributes = Manager().fileAttributesAtPath(*S(u"/Documents/a.docx"), false);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(DynamicCast<Number>(attributes->Find(u"FileSize"))->IntegerValue(), st.st_size);
    auto* modified = DynamicCast<Date>(attributes->Find(u"FileModificationDate"));
    auto* created = DynamicCast<Date>(attributes->Find(u"FileCreationDate"));
    ASSERT_TRUE(modified && created);
    EXPECT_EQ(modified->SecondsSince1970(), static_cast<double>(st.st_mtime));
    // The creation date is the modification date under another key; a caller cannot learn from it
    // when the file was first made.
    EXPECT_EQ(created->SecondsSince1970(), modified->SecondsSince1970());
    EXPECT_FALSE(Manager().fileAttributesAtPath(*S(u"/Documents/none"), false));
    Ref<SpreadSheetObject> entry = Entry(u"/Documents/a.docx");
    EXPECT_EQ(entry->fileSize, 1234u);
    EXPECT_EQ(entry->modifiedTime->SecondsSince1970(), 1600000123.0);
    // An entry made from a path is named by its last part without the extension, so
    // "/Documents/a.docx" gives "a".
    EXPECT_EQ(entry->name->UTF8(), "a");
}

TEST_F(FilesTest, AFileOverTwoGibibytesIsRefusedNotWrapped)
{
    {
        std::ofstream out(Host("/Documents/huge.txt"), std::ios::binary);
    }
    // Extends the empty file to one byte past the limit without writing the content, which keeps
    // the test quick and, on file systems with sparse files, takes almost no disk space.
    ASSERT_EQ(::truncate(Host("/Documents/huge.txt").c_str(), off_t(VeskFileManager::kMaxSecureFileBytes) + 1), 0);
    ContainerError error;
    EXPECT_FALSE(Manager().readSecureFile(*S(u"/Documents/huge.txt"), &error));
    EXPECT_NE(error.message.find("larger"), std::string::npos) << error.message;
    Ref<SpreadSheetObject> entry = Entry(u"/Documents/huge.txt");
    // Both start as true so that the check after load() proves they were cleared. A stale password
    // flag would make a caller ask for a password that cannot help.
    bool async = true, password = true;
    EXPECT_FALSE(entry->load(true, &async, &password));
    EXPECT_FALSE(async || password);
    // The reason given by the file manager has to reach the entry's own message, since that is
    // where a caller of load() looks for it.
    EXPECT_NE(entry->lastFailure().find("larger"), std::string::npos) << entry->lastFailure();
}

// ---- Versions -------------------------------------------------------------------

TEST(FileVersions, NamesAndNumbers)
{
    // The version goes between "._" and the full file name, in the same folder. The leading dot
    // makes it a hidden name, and the extension stays at the end, so the version still has the
    // type of its document.
    EXPECT_EQ(SpreadSheetObject::versionedFilename(*S(u"/Documents/Plan.docx"), 2)->UTF8(), "/Documents/._2_Plan.docx");
    EXPECT_EQ(SpreadSheetObject::versionedFilename(*S(u"/Documents/a.b.txt"), 10)->UTF8(), "/Documents/._10_a.b.txt");
    EXPECT_EQ(SpreadSheetObject::versionedFilename(*S(u"/Documents/Plan"), 1)->UTF8(), "/Documents/._1_Plan");
    EXPECT_EQ(SpreadSheetObject::versionedFilename(*S(u"/Plan.docx"), 1)->UTF8(), "/._1_Plan.docx");
    // sheetVersion() and IsAFileVersion() are not equally strict. The first reads the digits after
    // "._" and holds a number that is too large at INT32_MAX. The second wants one or two digits
    // and something after the second underscore, so "._1_" has version 1 but is not listed, and
    // "._123_y.docx" has version 123 but is not listed either.
    struct Case {
        const char16_t* path;
        int32_t version;
        bool listedAsVersion;
    } cases[] = {
        { u"/Documents/._12_Plan.docx", 12, true },
        { u"/Documents/Plan.docx", 0, false },
        { u"/Documents/._99_x", 99, true },
        { u"/Documents/._", 0, false },
        { u"/Documents/._1_", 1, false },
        { u"/Documents/._x", 0, false },
        { u"/Documents/._x_y.docx", 0, false },
        { u"/Documents/._123_y.docx", 123, false },
        { u"/Documents/._99999999999999999999_y", INT32_MAX, false },
        { u"/Documents/.", 0, false },
        { u"", 0, false },
    };
    for (const Case& c : cases) {
        Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
        entry->filename = S(c.path);
        std::u16string_view view(c.path);
        // IsAFileVersion takes the bare name and not the path. For the empty path rfind gives
        // npos, and npos + 1 wraps to 0, so the whole view is passed on without a special case.
        EXPECT_EQ(entry->sheetVersion(), c.version) << String::Create(c.path)->UTF8();
        EXPECT_EQ(IsAFileVersion(view.substr(view.rfind(u'/') + 1)), c.listedAsVersion)
            << String::Create(c.path)->UTF8();
    }
    EXPECT_EQ(SpreadSheetObject::Create()->sheetVersion(), 0);
}

// Ten versions are kept on disk, with 1 the newest. Each save moves them up by one, the tenth
// falling out, and then puts the bytes now in the file into number 1. After eleven saves the file
// holds content 11, version 1 content 10 and version 10 content 1, and content 0 is gone.
TEST_F(FilesTest, VersionsShiftUpToTenAndListNine)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->filename = S(u"/Documents/Plan.docx");
    EXPECT_EQ(entry->nextVersionNumber(), 1);
    EXPECT_EQ(entry->fileVersions()->Count(), 0u);
    // Eleven saves: content i is on the file when save i+1 keeps it.
    for (int i = 0; i <= 11; ++i) {
        // The first round only creates the file. From then on the version is taken before the new
        // content is written, the order a real save has to follow, because afterwards the old
        // bytes would be lost.
        if (i > 0) {
            ASSERT_TRUE(entry->addFileVersion(*entry->filename)) << i;
        }
        WriteHost(Host("/Documents/Plan.docx"), "content " + std::to_string(i));
    }
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(
            ReadHost(Host("/Documents/._" + std::to_string(n) + "_Plan.docx")), "content " + std::to_string(11 - n));
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/._11_Plan.docx")));
    Ref<MutableArray> listed = entry->fileVersions();
    // Ten files exist but nine are listed; the tenth stays on disk without being offered.
    ASSERT_EQ(listed->Count(), 9u);
    for (uint32_t i = 0; i < listed->Count(); ++i) {
        auto* version = listed->At<SpreadSheetObject>(i);
        EXPECT_EQ(version->sheetVersion(), int32_t(i + 1));
        // "content 10" is one character longer than the others, so the size shows that each listed
        // entry describes its own file and not the current document.
        EXPECT_EQ(version->fileSize, ("content " + std::to_string(10 - i)).size());
        // A listed version is named by its whole path without the extension, unlike an entry made
        // with entryForPath, which has the last part alone.
        EXPECT_EQ(version->name->UTF8(), "/Documents/._" + std::to_string(i + 1) + "_Plan");
    }
    // With all ten places taken the next number stays at 10 and does not go on to 11.
    EXPECT_EQ(entry->nextVersionNumber(), 10);
    // Must also remove the tenth version, which fileVersions() does not show, so it cannot simply
    // go through that list.
    EXPECT_TRUE(entry->removeFileVersions());
    EXPECT_EQ(entry->nextVersionNumber(), 1);
    for (int n = 1; n <= 10; ++n)
        EXPECT_FALSE(std::filesystem::exists(Host("/Documents/._" + std::to_string(n) + "_Plan.docx")));
}

TEST_F(FilesTest, RevertRenameAndGaps)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    entry->filename = S(u"/Documents/Plan.docx");
    auto version = [&](int n) { return Host("/Documents/._" + std::to_string(n) + "_Plan.docx"); };
    for (int n = 1; n <= 5; ++n)
        WriteHost(version(n), "old " + std::to_string(n));
    WriteHost(Host("/Documents/Plan.docx"), "current");
    // The version is looked for before anything moves, so asking for one that does not exist
    // changes neither the file nor its history.
    EXPECT_FALSE(entry->revertToVersion(7));
    EXPECT_EQ(ReadHost(Host("/Documents/Plan.docx")), "current");
    // Reverting first keeps the current file as version 1, which moves the others up: old 3 goes
    // from place 3 to place 4, and old 5 to place 6. The content has to be taken from where the
    // chosen version ends up, because place 3 now holds old 2. Nothing is lost, and the list grows
    // from five to six.
    ASSERT_TRUE(entry->revertToVersion(3));
    EXPECT_EQ(ReadHost(Host("/Documents/Plan.docx")), "old 3");
    EXPECT_EQ(ReadHost(version(1)), "current");
    EXPECT_EQ(ReadHost(version(4)), "old 3");
    EXPECT_EQ(ReadHost(version(6)), "old 5");
    EXPECT_EQ(entry->fileVersions()->Count(), 6u);

    // Beyond a gap the chosen version does not move: the file still gets
    // its content and is never left missing.
    std::filesystem::remove(version(2));
    // With place 2 empty the shift ends there: version 1 moves into the gap and version 5 stays
    // where it is. Looking for the chosen content one place higher would find old 5 in place 6,
    // not old 4.
    ASSERT_TRUE(entry->revertToVersion(5));
    EXPECT_EQ(ReadHost(Host("/Documents/Plan.docx")), "old 4");
    // Version 10 itself, which the shift drops.
    for (int n = 1; n <= 10; ++n)
        WriteHost(version(n), "full " + std::to_string(n));
    // The shift pushes version 10 out, so its bytes have to be secured before the current file is
    // stored as version 1.
    ASSERT_TRUE(entry->revertToVersion(10));
    EXPECT_EQ(ReadHost(Host("/Documents/Plan.docx")), "full 10");
    EXPECT_EQ(ReadHost(version(1)), "old 4");

    // Renaming moves every version and replaces a stale one.
    Ref<SpreadSheetObject> three = SpreadSheetObject::Create();
    three->filename = S(u"/Documents/A.txt");
    for (int n = 1; n <= 3; ++n)
        WriteHost(Host("/Documents/._" + std::to_string(n) + "_A.txt"), "a" + std::to_string(n));
    WriteHost(Host("/Documents/._2_B.txt"), "stale");
    // Neither A.txt nor B.txt exists here, so the versions are moved by their own names and do not
    // depend on the document. The stale "._2_B.txt" has to give way, or B's history would mix in a
    // foreign file.
    EXPECT_TRUE(SpreadSheetObject::renameFileVersions(*S(u"/Documents/A.txt"), *S(u"/Documents/B.txt")));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(std::filesystem::exists(Host("/Documents/._" + std::to_string(n) + "_A.txt")));
        EXPECT_EQ(ReadHost(Host("/Documents/._" + std::to_string(n) + "_B.txt")), "a" + std::to_string(n));
    }
}

// ---- Loading and saving -----------------------------------------------------------

TEST_F(FilesTest, LoadsOnceAndSavesWithAVersionOfTheOldBytes)
{
    if (!Bring("generated/gen-docx-pydocx-sections.docx", "/Documents/Plan.docx"))
        GTEST_SKIP() << "no corpus";
    const std::string original = ReadHost(Host("/Documents/Plan.docx"));
    Ref<SpreadSheetObject> entry = Entry(u"/Documents/Plan.docx");
    // Set to true before each call whose result is checked, so that false afterwards shows load()
    // wrote them even when the document was already open.
    bool async = true, password = true;
    ASSERT_TRUE(entry->load(false, &async, &password)) << entry->lastFailure();
    EXPECT_FALSE(async || password);
    ASSERT_TRUE(entry->isLoaded());
    EXPECT_EQ(entry->workbook->GetKind(), DocumentKind::WordProcessing);
    async = password = true;
    EXPECT_TRUE(entry->load(true, &async, &password)); // already loaded
    EXPECT_FALSE(async || password);

    // An autosave keeps no version and leaves the document dirty.
    Document1* document = entry->workbook->GetWordDocument();
    // A plain pointer into the entry's workbook, not owned here. It is last used before unLoad(),
    // which lets the workbook go.
    ASSERT_TRUE(document);
    document->SetDirty();
    ASSERT_TRUE(entry->autosaveWithFilename(S(u"/Documents/.autosaved.Plan.docx").get()));
    // An autosave goes to another path, so the document itself still has unsaved changes. Clearing
    // the mark would make closing look harmless.
    EXPECT_TRUE(document->IsDirty());
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/._1_Plan.docx")));
    // A real save keeps the old bytes as version 1 and marks it clean.
    WriteHost(Host("/Documents/Plan.docx"), original + "changed on disk");
    ASSERT_TRUE(entry->save()) << entry->lastFailure();
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(ReadHost(Host("/Documents/._1_Plan.docx")), original + "changed on disk");
    // The saved file reads back to the same text.
    Ref<SpreadSheetObject> again = Entry(u"/Documents/Plan.docx");
    ASSERT_TRUE(again->load(true, &async, &password)) << again->lastFailure();
    EXPECT_EQ(again->workbook->GetWordDocument()->GetDocumentContent()->GetText()->UTF8(),
        document->GetDocumentContent()->GetText()->UTF8());
    entry->unLoad();
    EXPECT_FALSE(entry->isLoaded());
}

// The password flag tells the caller whether asking the user can help. It is set when the password
// is missing and when it is wrong, and cleared on success and on failures a password would not
// mend. A caller that asks again while it is set would loop forever if other failures set it too.
TEST_F(FilesTest, PasswordsAskAgainOnlyForAPasswordNeededOrWrong)
{
    if (!Bring("generated/gen-enc-agile-officecrypto.docx", "/Documents/enc.docx"))
        GTEST_SKIP() << "no corpus";
    Ref<SpreadSheetObject> entry = Entry(u"/Documents/enc.docx");
    bool async = false, password = false;
    EXPECT_FALSE(entry->load(true, &async, &password));
    EXPECT_TRUE(password);
    entry->password = S(u"wrong");
    EXPECT_FALSE(entry->load(true, &async, &password));
    EXPECT_TRUE(password);
    entry->password = S(u"secret");
    ASSERT_TRUE(entry->load(true, &async, &password)) << entry->lastFailure();
    EXPECT_FALSE(password);
    // Saved back encrypted under the same password.
    ASSERT_TRUE(entry->save()) << entry->lastFailure();
    // A new entry knows no password, so being asked for one proves that the save left the file
    // encrypted, which the first entry could not show.
    Ref<SpreadSheetObject> reopened = Entry(u"/Documents/enc.docx");
    EXPECT_FALSE(reopened->load(true, &async, &password));
    EXPECT_TRUE(password);
    reopened->password = S(u"secret");
    EXPECT_TRUE(reopened->load(true, &async, &password));
    entry->unLoad();
    EXPECT_FALSE(entry->password); // forgotten with the document

    // An encryption this build cannot read is a plain failure.
    if (Bring("poi/spreadsheet/clusterfuzz-testcase-minimized-POIHSSFFuzzer-6537773940867072.xls",
            "/Documents/odd.xls")) {
        Ref<SpreadSheetObject> odd = Entry(u"/Documents/odd.xls");
        odd->password = S(u"x");
        EXPECT_FALSE(odd->load(true, &async, &password));
        EXPECT_FALSE(password) << odd->lastFailure();
    }
}

// The save format follows the entry's present filename and not the one it was loaded from.
// Changing filename on a loaded entry is therefore how these tests ask for a conversion.
TEST_F(FilesTest, SavesByTypeConvertOrRefuse)
{
    if (!Bring("generated/gen-xlsx-openpyxl-multisheet.xlsx", "/Documents/book.xlsx")
        && !Bring("generated/gen-xlsx-openpyxl.xlsx", "/Documents/book.xlsx"))
        GTEST_SKIP() << "no corpus";
    bool async = false, password = false;
    Ref<SpreadSheetObject> book = Entry(u"/Documents/book.xlsx");
    ASSERT_TRUE(book->load(true, &async, &password)) << book->lastFailure();
    Workbook* workbook = book->workbook->GetWorkbook();
    ASSERT_TRUE(workbook);
    // Taken straight from the first worksheet before the save, as an independent answer to compare
    // the written CSV with.
    RefPtr<Data> first = DocumentService::WorksheetCSVBytes(*workbook->FindWorksheetByIndex(0));
    ASSERT_TRUE(first);
    // As CSV: the first worksheet only.
    book->filename = S(u"/Documents/book.csv");
    ASSERT_TRUE(book->save()) << book->lastFailure();
    EXPECT_EQ(ReadHost(Host("/Documents/book.csv")), std::string(first->Bytes(), first->Bytes() + first->Length()));

    // XML and notes are never written.
    for (const char16_t* path : { u"/Documents/book.xml", u"/Documents/book.one", u"/Documents/book.pdf" }) {
        book->filename = S(path);
        // Besides failing, the save must not leave an empty target behind, so the refusal has to
        // come before the file is created.
        EXPECT_FALSE(book->save());
        EXPECT_FALSE(std::filesystem::exists(Host(String::Create(path)->UTF8())));
    }
    // A workbook is no presentation: the save fails and the target and its
    // versions are left as they were.
    WriteHost(Host("/Documents/deck.pptx"), "deck");
    // An existing version shows whether a failed save touched the history. If the old bytes were
    // stored before the writer had succeeded, "v1" would have moved to number 2 and "deck" would
    // be in number 1.
    WriteHost(Host("/Documents/._1_deck.pptx"), "v1");
    book->filename = S(u"/Documents/deck.pptx");
    EXPECT_FALSE(book->save());
    EXPECT_EQ(ReadHost(Host("/Documents/deck.pptx")), "deck");
    EXPECT_EQ(ReadHost(Host("/Documents/._1_deck.pptx")), "v1");
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/._2_deck.pptx")));

    // Plain text saved as DOC is converted first and reads back as DOC.
    WriteHost(Host("/Documents/notes.txt"), "First line\r\nSecond line\r\n");
    Ref<SpreadSheetObject> notes = Entry(u"/Documents/notes.txt");
    ASSERT_TRUE(notes->load(true, &async, &password)) << notes->lastFailure();
    EXPECT_EQ(notes->workbook->GetKind(), DocumentKind::PlainText);
    notes->filename = S(u"/Documents/notes.doc");
    ASSERT_TRUE(notes->save()) << notes->lastFailure();
    Ref<SpreadSheetObject> doc = Entry(u"/Documents/notes.doc");
    ASSERT_TRUE(doc->load(true, &async, &password)) << doc->lastFailure();
    EXPECT_EQ(doc->workbook->GetFormat(), OfficeFileKind::DOC);
    EXPECT_NE(doc->workbook->GetWordDocument()->GetDocumentContent()->GetText()->UTF8().find("Second line"),
        std::string::npos);
    // And as DOCX through a package built afresh.
    notes->filename = S(u"/Documents/notes.docx");
    ASSERT_TRUE(notes->save()) << notes->lastFailure();
    Ref<SpreadSheetObject> docx = Entry(u"/Documents/notes.docx");
    ASSERT_TRUE(docx->load(true, &async, &password)) << docx->lastFailure();
    EXPECT_NE(docx->workbook->GetWordDocument()->GetDocumentContent()->GetText()->UTF8().find("First line"),
        std::string::npos);
}

// An entry without a filename works on the bytes in dataRef, with dataType standing in for the
// extension. save() then puts its result back into dataRef, and autosaveToData() returns the bytes
// to the caller.
TEST_F(FilesTest, BytesHandedOverLoadAndSaveInPlace)
{
    Ref<SpreadSheetObject> entry = SpreadSheetObject::Create();
    // The CR LF line ends and the two-byte UTF-8 letter are what a careless round trip would
    // alter.
    const std::string text = "one\r\ntwo \xC3\xA9\r\n";
    entry->dataRef = MutableData::Create(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    entry->dataType = S(u"public.plain-text");
    bool async = false, password = false;
    ASSERT_TRUE(entry->load(true, &async, &password)) << entry->lastFailure();
    EXPECT_EQ(entry->workbook->GetKind(), DocumentKind::PlainText);
    ASSERT_TRUE(entry->save());
    RefPtr<Data> again = entry->autosaveToData();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->Equals(*entry->dataRef));
    Ref<SpreadSheetObject> reread = SpreadSheetObject::Create();
    // A separate copy, so the second entry does not work on the buffer that the first one still
    // holds and that is compared below.
    reread->dataRef = entry->dataRef->MutableCopy();
    reread->dataType = S(u"public.plain-text");
    ASSERT_TRUE(reread->load(true, &async, &password));
    // Writing the text as it was read must give back the same bytes, including the encoding and
    // the line ends.
    EXPECT_EQ(DocumentService::GetPlainTextFormat()
                  ->Write(*reread->workbook->GetPlainText(), PlainTextSave::AsRead)
                  ->Vector(),
        entry->dataRef->Vector());

    // A writer that gives nothing leaves the old bytes whole.
    const std::vector<uint8_t> before = entry->dataRef->Vector();
    // The type is read again at the time of saving, so changing the identifier now leads to a
    // format that is not written. The new bytes have to be complete before dataRef is replaced,
    // otherwise this failure would cost the document.
    entry->dataType = S(u"com.adobe.pdf");
    EXPECT_FALSE(entry->save());
    EXPECT_EQ(entry->dataRef->Vector(), before);

    // Bytes whose identifier lies about them are refused, not misread.
    if (FILE* file = std::fopen(Corpus("generated/gen-xlsx-openpyxl.xlsx").c_str(), "rb")) {
        std::fclose(file);
        std::string bytes = ReadHost(Corpus("generated/gen-xlsx-openpyxl.xlsx"));
        Ref<SpreadSheetObject> liar = SpreadSheetObject::Create();
        liar->dataRef = MutableData::Create(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        // The bytes are a workbook package while the identifier claims a text document. Both are
        // zip packages, so the container format alone cannot expose the mismatch and the content
        // has to be looked at.
        liar->dataType = S(u"org.openxmlformats.wordprocessingml.document");
        EXPECT_FALSE(liar->load(true, &async, &password));
        EXPECT_FALSE(password);
        EXPECT_NE(liar->lastFailure().find("another format"), std::string::npos) << liar->lastFailure();
    }
}

TEST_F(FilesTest, HostileFilesFailPlainly)
{
    bool async = false, password = false;
    // Empty files of every type: a plain failure, except text and CSV,
    // which are empty documents.
    for (const char16_t* path : { u"/Documents/e.docx", u"/Documents/e.doc", u"/Documents/e.xlsx", u"/Documents/e.xls",
             u"/Documents/e.pptx", u"/Documents/e.ppt", u"/Documents/e.docm", u"/Documents/e.xml", u"/Documents/e.pdf",
             u"/Documents/e.one", u"/Documents/e.zzz" }) {
        WriteHost(Host(String::Create(path)->UTF8()), "");
        Ref<SpreadSheetObject> entry = Entry(path);
        EXPECT_FALSE(entry->load(true, &async, &password)) << String::Create(path)->UTF8();
        EXPECT_FALSE(password);
        // Each refusal must leave a reason, since load() itself returns only false.
        EXPECT_FALSE(entry->lastFailure().empty());
    }
    for (const char16_t* path : { u"/Documents/e.txt", u"/Documents/e.csv" }) {
        WriteHost(Host(String::Create(path)->UTF8()), "");
        Ref<SpreadSheetObject> entry = Entry(path);
        EXPECT_TRUE(entry->load(true, &async, &password)) << entry->lastFailure();
    }
    // XML is not tried at all, with its reason.
    Ref<SpreadSheetObject> xml = Entry(u"/Documents/e.xml");
    EXPECT_FALSE(xml->load(true, &async, &password));
    EXPECT_NE(xml->lastFailure().find("XML"), std::string::npos);
    std::string why;
    // The same verdict can be had from the type alone, without an entry or a file, so a caller can
    // learn the reason before trying to load.
    EXPECT_FALSE(SpreadSheetObject::isOpenableFileType(kFileTypeXML, &why));
    EXPECT_FALSE(why.empty());

    // Truncated real files of each kind: no crash, a failure or a document.
    const char* samples[] = { "generated/gen-docx-pydocx-sections.docx", "generated/gen-docx-lo.doc",
        "generated/gen-xlsx-openpyxl.xlsx", "generated/gen-enc-rc4-lo.xls", "generated/gen-enc-standard-lo.pptx" };
    for (const char* sample : samples) {
        std::string bytes = ReadHost(Corpus(sample));
        if (bytes.empty())
            continue;
        std::string extension = std::string(sample).substr(std::string(sample).rfind('.'));
        // Half a file, its first 100 bytes and a single byte stop the readers at different depths.
        // Where a sample is shorter than a cut, substr simply gives all of it.
        for (size_t cut : { bytes.size() / 2, size_t(100), size_t(1) }) {
            WriteHost(Host("/Documents/t" + extension), bytes.substr(0, cut));
            Ref<SpreadSheetObject> entry = Entry(String::CreateFromUTF8Lossy("/Documents/t" + extension)->Str());
            // Given to every sample, so the encrypted ones are not turned away merely for lacking
            // a password.
            entry->password = S(u"secret");
            // Either result is accepted, because a reader may rescue part of a document. What is
            // required is no crash, and a reason whenever it fails.
            if (!entry->load(true, &async, &password)) {
                EXPECT_FALSE(entry->lastFailure().empty()) << sample << " " << cut;
            }
        }
    }

    // A folder named like a document, a link out of the root, a file the
    // container cannot read: a failed load, never an empty document.
    std::filesystem::create_directory(Host("/Documents/x.docx"));
    std::filesystem::create_symlink("/etc/hostname", Host("/Documents/link.txt"));
    WriteHost(Host("/Documents/locked.txt"), "secret text");
    ::chmod(Host("/Documents/locked.txt").c_str(), 0);
    std::vector<const char16_t*> unreadable = { u"/Documents/x.docx", u"/Documents/link.txt" };
    if (::geteuid() != 0) // the superuser reads a file of mode 000
        unreadable.push_back(u"/Documents/locked.txt");
    for (const char16_t* path : unreadable) {
        Ref<SpreadSheetObject> entry = Entry(path);
        EXPECT_FALSE(entry->load(true, &async, &password)) << String::Create(path)->UTF8();
        // A failed load must leave no document in the entry; an empty one in its place could later
        // be saved over the real file.
        EXPECT_FALSE(entry->isLoaded());
    }
    // Names no container file can have.
    std::u16string longName = u"/Documents/" + std::u16string(1000, u'n') + u".txt";
    for (const std::u16string& path : { longName, std::u16string(u"/Documents/a\u0001b.txt"),
             std::u16string(u"/Documents/\xD800x.txt"), std::u16string(u"/Documents/../../etc/passwd.txt") }) {
        Ref<SpreadSheetObject> entry = Entry(path);
        EXPECT_FALSE(entry->load(true, &async, &password));
    }
    // A host name that is not UTF-8 lists, and fails to open, cleanly.
    WriteHost(Host("/Documents/bad\xFFname.txt"), "x");
    // One name that cannot be decoded must not cost the caller the whole listing.
    RefPtr<Array> names = Manager().contentsOfDirectoryAtPath(*S(u"/Documents"));
    ASSERT_TRUE(names);
}

// ---- Autosave copies ------------------------------------------------------------

TEST_F(FilesTest, AutosaveCopiesAreNamedRecoveredAndRemoved)
{
    // Only the last part of the path is used: the Reports folder is dropped and the copy lies
    // directly in /Documents, where recovery looks for it. A name without a folder leads to the
    // same place.
    EXPECT_EQ(AutoSaveFileHandler::GetAutoSaveFilename(*S(u"/Documents/Reports/Q3.xlsx"))->UTF8(),
        "/Documents/.autosaved.Q3.xlsx");
    EXPECT_EQ(AutoSaveFileHandler::GetAutoSaveFilename(*S(u"Plan"))->UTF8(), "/Documents/.autosaved.Plan");
    EXPECT_FALSE(AutoSaveFileHandler::GetFirstRecoveredAutoSaveFilename());

    // The editor's autosave writes the copy through the entry, with no version.
    WriteHost(Host("/Documents/Plan.txt"), "typed text");
    Ref<SpreadSheetObject> entry = Entry(u"/Documents/Plan.txt");
    bool async = false, password = false;
    ASSERT_TRUE(entry->load(true, &async, &password));
    ASSERT_TRUE(entry->autosaveWithFilename(AutoSaveFileHandler::GetAutoSaveFilename(*entry->filename).get()));
    EXPECT_EQ(ReadHost(Host("/Documents/.autosaved.Plan.txt")), "typed text");
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/._1_Plan.txt")));

    // Left over: every copy is recovered, a taken name gets the prefix, a
    // name without an extension is its own stem; a name that only holds
    // the prefix further in, a folder of that name and the bare prefix are
    // not copies.
    WriteHost(Host("/Documents/.autosaved.Q3.docx"), "q3");
    WriteHost(Host("/Documents/Q3 (Recovered).docx"), "earlier");
    WriteHost(Host("/Documents/.autosaved.Notes"), "notes");
    WriteHost(Host("/Documents/x.autosaved.Plan.docx"), "not a copy");
    WriteHost(Host("/Documents/.autosaved."), "bare");
    std::filesystem::create_directory(Host("/Documents/.autosaved.folder"));
    WriteHost(Host("/Documents/.autosaved.folder/inside.txt"), "the user's");
    RefPtr<UIAlertView> alert;
    // Three copies are waiting: the one autosaved above for Plan.txt, and those for Q3 and Notes.
    // Each is renamed to its stem, " (Recovered)" and the extension. Since "Q3 (Recovered).docx"
    // is taken, that copy becomes "_1_Q3 (Recovered).docx" and the earlier file keeps its bytes.
    ASSERT_TRUE(AutoSaveFileHandler::handleAutoSaveFilesExisting(&alert));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Recovered file");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>({ "OK" }));
    EXPECT_NE(alert->message().find("\r\n\r\n "), std::string::npos);
    for (const char* name : { "_1_Q3 (Recovered).docx", "Notes (Recovered)", "Plan (Recovered).txt" })
        EXPECT_NE(alert->message().find(name), std::string::npos) << name << " in " << alert->message();
    EXPECT_EQ(ReadHost(Host("/Documents/_1_Q3 (Recovered).docx")), "q3");
    EXPECT_EQ(ReadHost(Host("/Documents/Q3 (Recovered).docx")), "earlier");
    EXPECT_EQ(ReadHost(Host("/Documents/Notes (Recovered)")), "notes");
    EXPECT_EQ(ReadHost(Host("/Documents/Plan (Recovered).txt")), "typed text");
    EXPECT_TRUE(std::filesystem::exists(Host("/Documents/x.autosaved.Plan.docx")));
    // Recovery renames the copies, so a second call finds none and returns false; the folder and
    // the bare prefix that remain do not count. The alert argument may be left out.
    EXPECT_FALSE(AutoSaveFileHandler::handleAutoSaveFilesExisting());

    // Closing removes the copies, never a folder of that name or another file.
    WriteHost(Host("/Documents/.autosaved.Plan.txt"), "again");
    AutoSaveFileHandler::RemoveAutoSaveFiles();
    EXPECT_FALSE(std::filesystem::exists(Host("/Documents/.autosaved.Plan.txt")));
    EXPECT_EQ(ReadHost(Host("/Documents/.autosaved.folder/inside.txt")), "the user's");
    EXPECT_TRUE(std::filesystem::exists(Host("/Documents/x.autosaved.Plan.docx")));
    EXPECT_TRUE(std::filesystem::exists(Host("/Documents/.autosaved.")));
}

TEST_F(FilesTest, ManyCopiesAndAFailedRenameKeepsTheCopy)
{
    for (int i = 0; i < 1000; ++i)
        WriteHost(Host("/Documents/.autosaved.n" + std::to_string(i) + ".txt"), std::to_string(i));
    // Renaming changes the very folder that is being searched. The exact count of 1000 shows that
    // no copy is skipped or taken twice along the way.
    std::vector<Ref<String>> recovered = AutoSaveFileHandler::RecoverAutoSaveFiles();
    EXPECT_EQ(recovered.size(), 1000u);
    EXPECT_EQ(ReadHost(Host("/Documents/n7 (Recovered).txt")), "7");
    // A name too long to recover under: its rename fails, it is not
    // reported, and closing an editor does not remove it.
    const std::string longName = ".autosaved." + std::string(240, 'l') + ".txt";
    WriteHost(Host("/Documents/" + longName), "kept");
    EXPECT_TRUE(AutoSaveFileHandler::RecoverAutoSaveFiles().empty());
    // This call removes ordinary copies, so the one that could not be recovered has to be
    // remembered and spared. It is the only place where the user's text still exists.
    AutoSaveFileHandler::RemoveAutoSaveFiles();
    EXPECT_EQ(ReadHost(Host("/Documents/" + longName)), "kept");
}

// ---- Settings file ----------------------------------------------------------------

namespace {

// A new manager over the same root: the store reads the file again.
void Restart(const std::string& root)
{
    // Settings already read are answered from memory. Without this step, a test that sets a value
    // and reads it back would not show that the value had reached the file.
    OfficeFileManager::SetDefaultRoot(root);
}

} // namespace

TEST_F(FilesTest, SettingsFileAsThePartWritesIt)
{
    OfficeFileManager& fresh = Manager();
    // A key that was never set gives 0, false or null according to the call, so a caller cannot
    // tell a stored 0 from an absent one with getIntegerSetting.
    EXPECT_EQ(fresh.getIntegerSetting(*S(u"app_max_recent_files")), 0);
    EXPECT_FALSE(fresh.getBoolSetting(*S(u"app_prevent_sleep")));
    EXPECT_FALSE(fresh.stringForKey(*S(u"track_changes_author_name")));
    EXPECT_FALSE(fresh.objectForKey(*S(u"recent_files")));
    EXPECT_FALSE(std::filesystem::exists(Host("/settings.xml"))); // reads never write
    // Forgets the four keys just asked for. A key that has been read is written along with the
    // next set, so without the restart they would appear in the exact text expected below.
    Restart(m_root);
    ASSERT_TRUE(Manager().setIntegerSetting(5, *S(u"app_max_recent_files")));
    EXPECT_EQ(ReadHost(Host("/settings.xml")),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><settings><app_max_recent_files val=\"5\" "
        "t=\"i\"/></settings>");
    // A key read but never set is written, empty, after the newer one.
    EXPECT_EQ(Manager().getIntegerSetting(*S(u"app_show_sizes")), 0);
    // New keys go to the front: app_prevent_sleep comes before app_show_sizes, which was read
    // after app_max_recent_files was set.
    ASSERT_TRUE(Manager().setBoolSetting(true, *S(u"app_prevent_sleep")));
    EXPECT_EQ(ReadHost(Host("/settings.xml")),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><settings><app_prevent_sleep val=\"1\" "
        "t=\"b\"/><app_show_sizes/><app_max_recent_files val=\"5\" t=\"i\"/></settings>");
    // Readings whatever the letter.
    ASSERT_TRUE(SetSettingString(*S(u"two"), S(u"2").get(), *S(u"i")));
    EXPECT_TRUE(Manager().getBoolSetting(*S(u"two")));
    EXPECT_EQ(Manager().getIntegerSetting(*S(u"app_prevent_sleep")), 1);
    // The integer reading skips leading spaces, takes a sign and then digits up to the first other
    // character, so "  -12abc" is -12; it stops at the 32-bit limits and is 0 without digits. The
    // boolean reading also accepts words: "yes" and "True" are true though their integer is 0,
    // while "no", "00" and the empty text are false.
    struct Reading {
        const char16_t* text;
        int32_t integer;
        bool flag;
    } readings[] = { { u"  -12abc", -12, true }, { u"+007", 7, true }, { u"00", 0, false }, { u"yes", 0, true },
        { u"True", 0, true }, { u"no", 0, false }, { u"99999999999", INT32_MAX, true },
        { u"-99999999999", INT32_MIN, true }, { u"", 0, false }, { u"-0009", -9, true } };
    for (const Reading& r : readings) {
        EXPECT_EQ(SettingIntegerValue(r.text), r.integer) << String::Create(r.text)->UTF8();
        EXPECT_EQ(SettingBoolValue(r.text), r.flag) << String::Create(r.text)->UTF8();
    }

    // Objects come back after a restart: a string, a date, numbers, bytes.
    const std::u16string author = u"O'Neil \"& <Co>\"\n\u00e9\U0001F600 " + std::u16string(1000, u'x');
    ASSERT_TRUE(Manager().setObject(S(author).get(), *S(u"track_changes_author_name")));
    ASSERT_TRUE(Manager().setObject(Date::Create(1700000000).get(), *S(u"installed_date")));
    ASSERT_TRUE(Manager().setObject(Number::CreateInteger(3).get(), *S(u"layoutTrayIconSelected")));
    ASSERT_TRUE(Manager().setObject(Number::CreateDouble(0.25).get(), *S(u"preferredOrientation")));
    // Zero, bytes that are not valid UTF-8, and markup characters show that raw data is encoded
    // before it enters the XML.
    const std::vector<uint8_t> archive = { 0, 1, 2, 250, 255, '<', '&' };
    ASSERT_TRUE(Manager().setObject(Data::Create(archive).get(), *S(u"recent_files")));
    // An array is a kind the store does not write, so the call fails instead of storing something
    // that would not read back.
    EXPECT_FALSE(Manager().setObject(MutableArray::Create().get(), *S(u"other")));
    Restart(m_root);
    EXPECT_EQ(Manager().stringForKey(*S(u"track_changes_author_name"))->Str(), author);
    // The counted reference is kept in a variable because the cast gives only a plain pointer,
    // which must not outlive it.
    RefPtr<Object> dateObject = Manager().objectForKey(*S(u"installed_date"));
    auto* date = DynamicCast<Date>(dateObject.get());
    ASSERT_TRUE(date);
    EXPECT_NEAR(date->SecondsSince1970(), 1700000000, 1);
    auto number = Manager().objectForKey(*S(u"layoutTrayIconSelected"));
    ASSERT_TRUE(DynamicCast<Number>(number.get()));
    EXPECT_EQ(DynamicCast<Number>(number.get())->IntegerValue(), 3);
    auto fraction = Manager().objectForKey(*S(u"preferredOrientation"));
    ASSERT_TRUE(DynamicCast<Number>(fraction.get()));
    EXPECT_EQ(DynamicCast<Number>(fraction.get())->DoubleValue(), 0.25);
    auto bytes = Manager().objectForKey(*S(u"recent_files"));
    ASSERT_TRUE(DynamicCast<Data>(bytes.get()));
    EXPECT_EQ(DynamicCast<Data>(bytes.get())->Vector(), archive);
    EXPECT_EQ(Manager().getIntegerSetting(*S(u"app_max_recent_files")), 5);
    // dataForKey gives null even though the key holds bytes that objectForKey returns, so the two
    // are not interchangeable.
    EXPECT_FALSE(Manager().dataForKey(*S(u"recent_files")));

    // A removal reaches the file only with the next set.
    EXPECT_TRUE(Manager().removeObjectForKey(*S(u"app_max_recent_files")));
    EXPECT_EQ(Manager().getIntegerSetting(*S(u"app_max_recent_files")), 0);
    Restart(m_root);
    EXPECT_EQ(Manager().getIntegerSetting(*S(u"app_max_recent_files")), 5);
}

TEST_F(FilesTest, SettingsKeysThatAreNoNamesAndHostileFiles)
{
    // A path as a key, and keys XML cannot hold.
    ASSERT_TRUE(Manager().setIntegerSetting(120, *S(u"scrollY_/Documents/a b:c.pdf")));
    // The explicit length of 7 keeps the NUL and what follows it; without it the string would end
    // at "nul" and be an ordinary key.
    EXPECT_FALSE(Manager().setIntegerSetting(1, *S(std::u16string(u"nul\0key", 7))));
    EXPECT_FALSE(Manager().setObject(S(std::u16string(u"nul\0value", 9)).get(), *S(u"k")));
    EXPECT_FALSE(Manager().setIntegerSetting(1, *S(u"")));
    EXPECT_NE(ReadHost(Host("/settings.xml")).find("<key name=\"scrollY_/Documents/a b:c.pdf\" val=\"120\""),
        std::string::npos);
    Restart(m_root);
    EXPECT_EQ(Manager().getIntegerSetting(*S(u"scrollY_/Documents/a b:c.pdf")), 120);

    // Files that are not settings: every key reads as absent, nothing
    // crashes, and the file is kept aside before the next set replaces it.
    std::string nesting;
    for (int i = 0; i < 100000; ++i)
        nesting += "<a>";
    // The wanted attribute comes after ten thousand others, so it is found only if the reader
    // neither gives up on the number nor becomes unbearably slow checking for duplicates.
    std::string attributes = "<settings><k";
    for (int i = 0; i < 10000; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    attributes += " val=\"7\" t=\"i\"/></settings>";
    // Exactly at the cap, and one byte past it.
    const std::string head = "<settings><k val=\"9\" t=\"i\"/></settings>";
    // Trailing spaces are allowed after the root element, so the padding changes the size and not
    // the meaning. The file is read at exactly the limit, and one more space makes it refused.
    const std::string atCap = head + std::string(VeskFileManager::kMaxSettingsFileBytes - head.size(), ' ');
    // Damage to the form makes the whole file unreadable: a cut, bytes that are not UTF-8, a
    // foreign root or too great a size gives 0 and a kept copy. Oddities that still parse are
    // tolerated: a byte order mark is skipped, the first of two equal keys wins with 5, and
    // "&#56;" is the character 8 even under an unknown letter.
    struct Case {
        std::string text;
        int64_t value; // of key "k"
        bool keptAside;
    } cases[] = {
        { "<settings><k val=\"3\" t=\"i\"", 0, true },
        { "not xml at all", 0, true },
        { nesting, 0, true },
        { "\xEF\xBB\xBF<settings><k val=\"4\" t=\"i\"/></settings>", 4, false },
        { "<settings><k val=\"\xFF\xFE\" t=\"i\"/></settings>", 0, true },
        { "<settings><k val=\"5\" t=\"i\"/><k val=\"6\" t=\"i\"/></settings>", 5, false },
        { "<settings><k val=\"&#56;\" t=\"zz\"/></settings>", 8, false },
        { "<other><k val=\"1\" t=\"i\"/></other>", 0, true },
        { attributes, 7, false },
        { atCap, 9, false },
        { atCap + " ", 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // A copy kept by an earlier case would make the existence check below true for the wrong
        // reason.
        std::filesystem::remove(Host("/settings.xml.unreadable"));
        WriteHost(Host("/settings.xml"), c.text);
        std::vector<std::string> lines;
        // Installed before the restart so that messages from reading the file are caught. The sink
        // refers to the local vector, so the old one has to be put back before this round ends.
        auto old = SetContainerLogSink([&lines](const std::string& line) { lines.push_back(line); });
        Restart(m_root);
        EXPECT_EQ(Manager().getIntegerSetting(*S(u"k")), c.value);
        SetContainerLogSink(old);
        EXPECT_EQ(std::filesystem::exists(Host("/settings.xml.unreadable")), c.keptAside);
        // Exactly one message when a file is put aside, and none for a file that could be read,
        // however odd.
        EXPECT_EQ(lines.size(), c.keptAside ? 1u : 0u);
        if (c.keptAside) {
            EXPECT_EQ(ReadHost(Host("/settings.xml.unreadable")), c.text);
            ASSERT_TRUE(Manager().setBoolSetting(true, *S(u"after")));
            // The set has replaced settings.xml by now; the copy must still hold the original
            // bytes, since it is the only way back to the user's old settings.
            EXPECT_EQ(ReadHost(Host("/settings.xml.unreadable")), c.text);
        }
    }
}
