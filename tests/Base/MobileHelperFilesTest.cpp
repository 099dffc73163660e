#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Engine/Base/Helpers/UTF8Helper.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Exception.h"
#include "Platform/Foundation/String.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kelmo;

namespace {

using Bytes = std::vector<uint8_t>;

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-files-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    Ref<String> Path(const std::string& name) const { return String::CreateFromUTF8Lossy(File(name)); }
    bool ok() const { return !m_path.empty(); }

private:
    std::string m_path;
};

void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Ref<String> FileString(std::u16string_view text)
{
    return String::Create(text);
}

// The text of a result, "<null>" for null.
std::u16string FileText(const String* s)
{
    return s ? std::u16string(s->View()) : std::u16string(u"<null>");
}

} // namespace

TEST(MobileHelperFiles, RawBuffers)
{
    struct Case {
        uint32_t offset, count, length;
        Bytes bytes;
    } cases[] = {
        { 2, 3, 7, { 0, 1, 5, 6, 7, 8, 9 } },
        { 7, 3, 7, { 0, 1, 2, 3, 4, 5, 6 } },
        { 8, 3, 10, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { 0, 0, 10, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        // offset + count wraps in 32 bits; nothing may move.
        { 0xFFFFFFFEu, 4, 10, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.count);
        uint8_t buffer[10];
        for (int i = 0; i < 10; ++i)
            buffer[i] = static_cast<uint8_t>(i);
        uint32_t length = 10;
        MobileHelper::RemoveDataFromData(buffer, length, c.offset, c.count);
        ASSERT_EQ(length, c.length);
        EXPECT_EQ(Bytes(buffer, buffer + length), c.bytes);
    }

    uint32_t length = 0;
    uint8_t* raw = MobileHelper::AppendDataToData(nullptr, length, reinterpret_cast<const uint8_t*>("xabc"), 1, 3);
    ASSERT_EQ(length, 3u);
    uint8_t* same = MobileHelper::AppendDataToData(raw, length, nullptr, 0, 0);
    EXPECT_EQ(same, raw);
    raw = MobileHelper::AppendDataToData(raw, length, reinterpret_cast<const uint8_t*>("de"), 0, 2);
    ASSERT_EQ(length, 5u);
    EXPECT_EQ(std::memcmp(raw, "abcde", 5), 0);
    uint32_t total = 0;
    uint8_t* joined = MobileHelper::AppendDataToData_(raw, 5, reinterpret_cast<const uint8_t*>("..fg"), 2, 2, &total);
    ASSERT_EQ(total, 7u);
    EXPECT_EQ(std::memcmp(joined, "abcdefg", 7), 0);
    EXPECT_EQ(std::memcmp(raw, "abcde", 5), 0);
    std::free(joined);
    // A total beyond 4 GiB cannot be a buffer of this engine.
    uint32_t huge = 0xFFFFFFF0u;
    try {
        MobileHelper::AppendDataToData(raw, huge, raw, 0, 0x20);
        ADD_FAILURE() << "no Out of memory";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.Name(), "Out of memory");
    }
    EXPECT_EQ(huge, 0xFFFFFFF0u);
    std::free(raw);
}

TEST(MobileHelperFiles, DataBuffers)
{
    RefPtr<MutableData> fresh = MobileHelper::AppendData(nullptr, nullptr, 0, 0, 16);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Length(), 0u);
    EXPECT_EQ(MobileHelper::GetDataLength(nullptr), 0u);
    RefPtr<MutableData> same
        = MobileHelper::AppendData(fresh.get(), reinterpret_cast<const uint8_t*>("xhello"), 1, 5, 0);
    EXPECT_EQ(same.get(), fresh.get());
    MobileHelper::AppendByte(fresh.get(), '!', 0);
    EXPECT_EQ(MobileHelper::GetDataLength(fresh.get()), 6u);
    EXPECT_EQ(MobileHelper::FindByte(fresh.get(), 'l', 0), 2);
    EXPECT_EQ(MobileHelper::FindByte(fresh.get(), 'l', 4), -1);
    EXPECT_EQ(MobileHelper::FindByte(fresh.get(), '!', 6), -1);
    EXPECT_EQ(MobileHelper::FindByte(nullptr, '!', 0), -1);
    MobileHelper::DeleteBytes(fresh.get(), 1, 2);
    EXPECT_EQ(fresh->Vector(), (Bytes { 'h', 'l', 'o', '!' }));
    MobileHelper::DeleteBytes(fresh.get(), 3, 100);
    MobileHelper::DeleteBytes(fresh.get(), 9, 1);
    EXPECT_EQ(fresh->Vector(), (Bytes { 'h', 'l', 'o' }));

    Ref<MutableData> copy = MobileHelper::DataWithBytes(reinterpret_cast<const uint8_t*>("abcd"), 1, 2);
    EXPECT_EQ(copy->Vector(), (Bytes { 'b', 'c' }));
    uint32_t count = 99;
    EXPECT_EQ(MobileHelper::GetBytesCopy(nullptr, count), nullptr);
    EXPECT_EQ(count, 0u);
    uint8_t* bytes = MobileHelper::GetBytesCopy(copy.get(), count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(bytes[1], 'c');
    std::free(bytes);

    struct Mark {
        Bytes bytes;
        bool unicode;
        int bigEndian; // -1: untouched
    } marks[] = {
        { { 0xFE, 0xFF, 0x00, 0x41 }, true, 1 },
        { { 0xFF, 0xFE }, true, 0 },
        { { 0xEF, 0xBB, 0xBF }, false, 0 },
        { { 0xFF }, false, -1 },
        { {}, false, -1 },
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.bytes.size());
        bool big = true;
        bool untouched = true;
        if (m.bigEndian == -1) {
            EXPECT_EQ(MobileHelper::IsDataUnicode(m.bytes.data(), static_cast<uint32_t>(m.bytes.size()), &untouched),
                m.unicode);
            EXPECT_TRUE(untouched);
            continue;
        }
        EXPECT_EQ(MobileHelper::IsDataUnicode(m.bytes.data(), static_cast<uint32_t>(m.bytes.size()), &big), m.unicode);
        EXPECT_EQ(big, m.bigEndian == 1);
    }
}

TEST(MobileHelperFiles, NamesAndPaths)
{
    EXPECT_EQ(FileText(MobileHelper::GetValidFilename(FileString(u"a/b:c?").get()).get()), u"a_b_c_");
    EXPECT_EQ(MobileHelper::GetValidFilename(FileString(u"").get()), nullptr);
    EXPECT_EQ(MobileHelper::GetValidFilename(nullptr), nullptr);
    EXPECT_FALSE(MobileHelper::ValidFilename(FileString(u"").get()));
    EXPECT_FALSE(MobileHelper::ValidFilename(nullptr));
    EXPECT_TRUE(MobileHelper::ValidFilename(FileString(u"r\u00e9sum\u00e9\t.docx").get()));
    for (char16_t c : std::u16string_view(u"\"*/:<>?\\|")) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(MobileHelper::ValidFilenameCharacter(c));
        EXPECT_FALSE(MobileHelper::ValidFilename(FileString(std::u16string(u"a") + c).get()));
    }
    EXPECT_TRUE(MobileHelper::ValidFilenameCharacter(u'\x01'));

    EXPECT_EQ(FileText(MobileHelper::AddFileDelim(FileString(u"docs").get()).get()), u"docs/");
    EXPECT_EQ(FileText(MobileHelper::AddFileDelim(FileString(u"docs/").get()).get()), u"docs/");
    EXPECT_EQ(FileText(MobileHelper::AddFileDelim(nullptr).get()), u"/");
    EXPECT_EQ(FileText(MobileHelper::RemoveFileDelim(FileString(u"docs//").get()).get()), u"docs/");
    EXPECT_EQ(FileText(MobileHelper::RemoveFileDelim(FileString(u"docs").get()).get()), u"docs");
    EXPECT_EQ(MobileHelper::RemoveFileDelim(nullptr), nullptr);

    Ref<String> mixed = FileString(u"a\\b/c.txt");
    EXPECT_EQ(FileText(MobileHelper::FileNameFromFilePath(mixed.get()).get()), u"c.txt");
    EXPECT_EQ(FileText(MobileHelper::FileNameFromFilePath(FileString(u"plain").get()).get()), u"plain");
    EXPECT_EQ(MobileHelper::FileNameFromFilePath(nullptr), nullptr);
    EXPECT_EQ(MobileHelper::ReverseFindFileDelim(mixed.get()), 3);
    EXPECT_EQ(MobileHelper::ReverseFindFileDelimFrom(mixed.get(), 3), 1);
    EXPECT_EQ(MobileHelper::ReverseFindFileDelimFrom(mixed.get(), 1), -1);
    EXPECT_EQ(MobileHelper::ReverseFindFileDelimFrom(mixed.get(), 1000), 3);
    EXPECT_EQ(MobileHelper::ReverseFindFileDelim(nullptr), -1);

    struct Split {
        const char16_t* name;
        const char16_t* extension;
        const char16_t* stub;
        const char16_t* stubEx;
    } splits[] = {
        { u"archive.tar.gz", u"gz", u"archive.tar", u"archive.tar" },
        { u"dir.old/readme", u"old/readme", u"dir", u"dir" },
        { u"readme", u"<null>", u"<null>", u"readme" },
        { u".profile", u"profile", u"", u"" },
        { u"trailing.", u"", u"trailing", u"trailing" },
    };
    for (const Split& c : splits) {
        SCOPED_TRACE(testing::Message() << String::Create(c.name)->UTF8());
        Ref<String> name = FileString(c.name);
        EXPECT_EQ(FileText(MobileHelper::GetFileExtension(name.get()).get()), c.extension);
        EXPECT_EQ(FileText(MobileHelper::GetFileStub(name.get()).get()), c.stub);
        EXPECT_EQ(FileText(MobileHelper::GetFileStubEx(name.get()).get()), c.stubEx);
        Ref<MutableString> stub = MutableString::Create(u"old");
        Ref<MutableString> extension = MutableString::Create(u"old");
        bool dotted = std::u16string_view(c.extension) != u"<null>";
        EXPECT_EQ(MobileHelper::DoSplitFile(name.get(), stub.get(), extension.get()), dotted);
        EXPECT_EQ(FileText(stub.get()), dotted ? c.stub : c.name);
        EXPECT_EQ(FileText(extension.get()), dotted ? c.extension : u"");
        ObjectRef stubBox, extensionBox;
        EXPECT_EQ(MobileHelper::SplitFile_(name.get(), stubBox, extensionBox), dotted);
        EXPECT_EQ(FileText(stubBox.Str()), FileText(stub.get()));
        EXPECT_EQ(FileText(extensionBox.Str()), FileText(extension.get()));
    }
    EXPECT_EQ(MobileHelper::GetFileExtension(nullptr), nullptr);
    EXPECT_EQ(MobileHelper::GetFileStubEx(nullptr), nullptr);
    EXPECT_EQ(FileText(MobileHelper::FilenameFromStubExt(FileString(u"a.b").get(), FileString(u"docx").get()).get()),
        u"a.b.docx");
}

TEST(MobileHelperFiles, MimeTypes)
{
    struct Case {
        const char16_t* name;
        const char16_t* mime;
    } cases[] = {
        { u"Report.DOCX", u"application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
        { u"file.qqq", u"application/octet-stream" },
        { u"noext", u"application/octet-stream" },
        { u"a/b/photo.JpEg", u"image/jpeg" },
        { u"x.323", u"text/h323" },
        { u"book.xlsm", u"application/vnd.ms-excel.sheet.macroEnabled.12" },
        { u"dir.zip/file", u"application/octet-stream" },
        { u"trailing.", u"application/octet-stream" },
        { u"last.ppsm", u"application/vnd.ms-powerpoint.slideshow.macroEnabled.12" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.name)->UTF8());
        EXPECT_EQ(FileText(MobileHelper::GetFileMimeType(FileString(c.name).get()).get()), c.mime);
    }
    EXPECT_EQ(FileText(MobileHelper::GetFileMimeType(nullptr).get()), u"application/octet-stream");

    struct Back {
        const char16_t* mime;
        const char16_t* extension;
    } backs[] = {
        { u"IMAGE/JPEG", u"jpg" },
        { u"application/msword", u"doc" },
        { u"video/mpeg", u"mp2" },
        { u"application/octet-stream", u"bin" },
        { u"application/x-qqq", u"<null>" },
        { u"application/vnd.ms-word.template.macroenabled.12", u"dotm" },
    };
    for (const Back& c : backs) {
        SCOPED_TRACE(String::Create(c.mime)->UTF8());
        EXPECT_EQ(FileText(MobileHelper::GetExtensionFromMimeType(FileString(c.mime).get()).get()), c.extension);
    }
    EXPECT_EQ(MobileHelper::GetExtensionFromMimeType(nullptr), nullptr);
}

TEST(MobileHelperFiles, FilesAndFolders)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    Ref<String> file = dir.Path("a.bin");
    Ref<String> folder = dir.Path("sub");
    Ref<String> missing = dir.Path("missing");
    WriteAll(dir.File("a.bin"), { 'a', 'b', 'c' });
    std::filesystem::create_directory(dir.File("sub"));
    WriteAll(dir.File("sub/inner.txt"), { 'x' });

    EXPECT_TRUE(MobileHelper::FileExists(file.get()));
    EXPECT_FALSE(MobileHelper::FileExists(folder.get()));
    EXPECT_FALSE(MobileHelper::FileExists(nullptr));
    EXPECT_TRUE(MobileHelper::FolderExists(folder.get()));
    EXPECT_FALSE(MobileHelper::FolderExists(file.get()));
    bool isFolder = true;
    EXPECT_TRUE(MobileHelper::FileOrFolderExists(file.get(), &isFolder));
    EXPECT_FALSE(isFolder);
    EXPECT_TRUE(MobileHelper::FileOrFolderExists(folder.get(), &isFolder));
    EXPECT_TRUE(isFolder);
    EXPECT_FALSE(MobileHelper::FileOrFolderExists(missing.get(), &isFolder));
    EXPECT_TRUE(isFolder);
    EXPECT_EQ(MobileHelper::GetFileLength(file.get()), 3u);
    EXPECT_EQ(MobileHelper::GetFileLength(missing.get()), 0u);
    // A zero unit would cut the path back to the file's own name.
    Ref<String> cut = String::Create(std::u16string(file->View()) + std::u16string(1, u'\0') + u"x");
    EXPECT_EQ(MobileHelper::GetFileLength(cut.get()), 0u);

    RefPtr<Data> data = MobileHelper::ReadDataFromFile(file.get());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Vector(), (Bytes { 'a', 'b', 'c' }));
    EXPECT_FALSE(MobileHelper::ReadDataFromFile(missing.get()));
    EXPECT_FALSE(MobileHelper::ReadDataFromFile(folder.get()));
    Ref<String> written = dir.Path("w.bin");
    EXPECT_TRUE(MobileHelper::WriteDataToFile(Data::Create(Bytes { 1, 2 }).get(), written.get()));
    EXPECT_TRUE(MobileHelper::WriteDataToFile(Data::Create(Bytes { 3 }).get(), written.get()));
    EXPECT_EQ(ReadAll(dir.File("w.bin")), (Bytes { 3 }));
    EXPECT_FALSE(MobileHelper::WriteDataToFile(nullptr, written.get()));
    EXPECT_FALSE(MobileHelper::WriteDataToFile(Data::Create().get(), dir.Path("no/such/x").get()));
    // No temporary file is left behind.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dir.File("")), std::filesystem::directory_iterator()), 3);

    EXPECT_EQ(FileText(MobileHelper::ReadStringFromASCIIFile(file.get()).get()), u"abc");
    WriteAll(dir.File("high.txt"), { 'a', 0xC3, 0xA9 });
    EXPECT_EQ(MobileHelper::ReadStringFromASCIIFile(dir.Path("high.txt").get()), nullptr);
    EXPECT_EQ(MobileHelper::ReadStringFromASCIIFile(missing.get()), nullptr);

    // Moves refuse an existing destination.
    EXPECT_FALSE(MobileHelper::MoveFile(file.get(), written.get(), false));
    EXPECT_EQ(ReadAll(dir.File("w.bin")), (Bytes { 3 }));
    Ref<String> moved = dir.Path("moved.bin");
    EXPECT_TRUE(MobileHelper::MoveFile(file.get(), moved.get(), true));
    EXPECT_FALSE(MobileHelper::FileExists(file.get()));
    EXPECT_TRUE(MobileHelper::FileExists(moved.get()));
    EXPECT_FALSE(MobileHelper::MoveFile(missing.get(), file.get(), false));
    Ref<String> movedFolder = dir.Path("sub2");
    EXPECT_TRUE(MobileHelper::MoveFolder(folder.get(), movedFolder.get()));
    EXPECT_TRUE(MobileHelper::FileExists(dir.Path("sub2/inner.txt").get()));

    EXPECT_TRUE(MobileHelper::DeleteFile(missing.get()));
    EXPECT_FALSE(MobileHelper::DeleteFile(movedFolder.get()));
    EXPECT_FALSE(MobileHelper::DeleteFolder(moved.get()));
    EXPECT_TRUE(MobileHelper::DeleteFile(moved.get()));
    EXPECT_FALSE(MobileHelper::FileExists(moved.get()));
    EXPECT_TRUE(MobileHelper::DeleteFolder(movedFolder.get()));
    EXPECT_FALSE(MobileHelper::FolderExists(movedFolder.get()));
    EXPECT_TRUE(MobileHelper::DeleteFolder(missing.get()));
}

TEST(MobileHelperFiles, StreamFromFile)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    WriteAll(dir.File("empty"), {});
    EXPECT_EQ(MobileHelper::StreamFromFile(dir.Path("empty").get()), nullptr);
    EXPECT_EQ(MobileHelper::StreamFromFile(dir.Path("missing").get()), nullptr);
    EXPECT_EQ(MobileHelper::StreamFromFile(dir.Path("").get()), nullptr);
    Bytes bytes(100000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i % 251);
    WriteAll(dir.File("data"), bytes);
    RefPtr<MemoryInputStream> stream = MobileHelper::StreamFromFile(dir.Path("data").get());
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->GetLength(), bytes.size());
    EXPECT_EQ(std::memcmp(stream->GetBytes(), bytes.data(), bytes.size()), 0);
    // The copy belongs to the stream: the file can go.
    std::filesystem::remove(dir.File("data"));
    EXPECT_EQ(stream->ReadUInt(), 0x03020100u);

    // Files of 4 GiB or more have no 32-bit length.
    WriteAll(dir.File("huge"), { 1 });
    std::error_code ec;
    std::filesystem::resize_file(dir.File("huge"), uint64_t(1) << 32, ec);
    if (!ec) {
        EXPECT_EQ(MobileHelper::GetFileLength(dir.Path("huge").get()), 0u);
        EXPECT_EQ(MobileHelper::StreamFromFile(dir.Path("huge").get()), nullptr);
        EXPECT_EQ(MobileHelper::ReadDataFromFile(dir.Path("huge").get()), nullptr);
    }
}

TEST(UTF8Helper, BitPatternsDecide)
{
    struct Case {
        const char* what;
        Bytes bytes;
        bool utf8;
        bool ascii;
    } cases[] = {
        { "A e-acute", { 0x41, 0xC3, 0xA9 }, true, false },
        { "AB", { 0x41, 0x42 }, true, true },
        { "NUL", { 0x41, 0x00, 0x42 }, false, true },
        { "NUL after high byte", { 0xC3, 0xA9, 0x00 }, false, false },
        { "lead then ASCII", { 0xC3, 0x41 }, false, false },
        { "lone continuation", { 0x80 }, false, false },
        { "lead at the end", { 0x41, 0xC3 }, false, false },
        { "empty", {}, true, true },
        { "BOM", { 0xEF, 0xBB, 0xBF, 0x41 }, true, false },
        { "overlong slash", { 0xC0, 0xAF }, true, false },
        { "surrogate", { 0xED, 0xA0, 0x80 }, true, false },
        { "above U+10FFFF", { 0xF4, 0x90, 0x80, 0x80 }, true, false },
        { "5-byte form", { 0xF8, 0x88, 0x80, 0x80, 0x80 }, true, false },
        { "6-byte form", { 0xFC, 0x84, 0x80, 0x80, 0x80, 0x80 }, true, false },
        { "6-byte form cut", { 0xFC, 0x84, 0x80, 0x80, 0x80 }, false, false },
        { "FE", { 0xFE }, false, false },
        { "FF", { 0x41, 0xFF }, false, false },
        { "emoji", { 0xF0, 0x9F, 0x98, 0x80 }, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At the end of an exact heap block, so an over-read is caught.
        std::unique_ptr<uint8_t[]> block(new uint8_t[c.bytes.empty() ? 1 : c.bytes.size()]);
        if (!c.bytes.empty())
            std::memcpy(block.get(), c.bytes.data(), c.bytes.size());
        bool ascii = !c.ascii;
        EXPECT_EQ(UTF8Helper::IsUTF8(block.get(), static_cast<uint32_t>(c.bytes.size()), &ascii), c.utf8);
        EXPECT_EQ(ascii, c.ascii);
        EXPECT_EQ(UTF8Helper::IsUTF8(block.get(), static_cast<uint32_t>(c.bytes.size()), nullptr), c.utf8);
    }
    // The scan starts at the stream's offset and never runs past its end.
    const uint8_t tail[] = { 0xC3, 0xA9, 0x41 };
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(tail, 3);
    stream->SetOffset(1);
    EXPECT_FALSE(UTF8Helper::IsUTF8Stream(stream.get(), nullptr));
    stream->SetOffset(2);
    bool ascii = false;
    EXPECT_TRUE(UTF8Helper::IsUTF8Stream(stream.get(), &ascii));
    EXPECT_TRUE(ascii);
}

TEST(UTF8Helper, Files)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    WriteAll(dir.File("t.txt"), { 'h', 0xC3, 0xA9 });
    bool ascii = true;
    EXPECT_TRUE(UTF8Helper::IsUTF8File(dir.Path("t.txt").get(), &ascii));
    EXPECT_FALSE(ascii);
    try {
        UTF8Helper::IsUTF8File(dir.Path("missing").get(), &ascii);
        ADD_FAILURE() << "no Read Error for a missing file";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.Name(), "Read Error");
    }
}
