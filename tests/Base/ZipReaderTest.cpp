/*
 * Tests the ZIP record types and the archive reader, mostly on archives that BuildArchive puts
 * together in memory from TestEntry lists. The common path is entries to bytes, bytes to a
 * ZipFile, and then checks of its paths, contents and lookups. Refused archives are judged by the
 * failure text and byte offset that the reader leaves in a ZipReadStatus. Several tests send the
 * same bytes through more than one way in (copied bytes, a shared Data, a stream, or
 * ReadArchiveWhereItLies) and expect the same outcome. Expected offsets are worked out from record
 * sizes or from the offsets BuildArchive reports, so a change to the test entries can shift them.
 */
#include "Engine/Base/Zip/ZipHelper.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "ZipTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace kelmo;
using namespace kelmo::ziptest;

namespace {

// Reads through the pointer-and-length overload, whose entries hold their own copies of the data.
// That is why callers may pass a temporary vector and keep using the returned archive after it is
// gone. The Ref<Data> overload behaves differently and is called directly where views are wanted.
RefPtr<ZipFile> ReadArchive(const std::vector<uint8_t>& bytes, ZipReadStatus* status = nullptr)
{
    return ZipHelper::ReadZipFileFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), status);
}

// Collects the paths by index, so a comparison with an expected list checks the order of the
// entries as well as their names.
std::vector<std::string> Paths(const ZipFile& zip)
{
    std::vector<std::string> paths;
    for (uint32_t i = 0; i < zip.GetCount(); ++i)
        paths.push_back(zip.GetZippedFileAt(i)->GetFilePath()->UTF8());
    return paths;
}

std::string Content(const ZipFile& zip, uint32_t index)
{
    // The extracted data is held by a temporary that lives until the end of this statement, so the
    // raw pointer is valid for as long as Text needs it.
    return Text(ZipHelper::ExtractZippedFile(zip.GetZippedFileAt(index)).get());
}

// A stream that hands out at most step bytes per read, as a slow source does.
class TrickleStream final : public BaseBinaryInputStream {
public:
    // The constructor is private, so every instance starts here with its first reference adopted
    // by the returned Ref.
    static Ref<TrickleStream> Create(const std::vector<uint8_t>& bytes, uint32_t step)
    {
        return adoptRef(new TrickleStream(bytes, step));
    }
    bool HasBytesAvailable(bool& waitFlag) override
    {
        // Clearing the flag tells the caller not to wait for more: when this returns false the
        // source has ended and is not just slow.
        waitFlag = false;
        return m_position < m_bytes.size();
    }
    uint32_t GetLength() override { return static_cast<uint32_t>(m_bytes.size()); }
    int64_t ReadData(uint8_t* buffer, uint32_t offset, uint32_t count) override
    {
        // SetOffset accepts positions past the end, where the plain unsigned subtraction would
        // wrap to a huge count. Such a position counts as having nothing left.
        size_t left = m_position < m_bytes.size() ? m_bytes.size() - m_position : 0;
        // The smallest of the three limits wins. With 10 bytes, a step of 7 and a request for 10,
        // successive reads give 7, then 3, then 0, so a caller that wants all 10 has to loop.
        size_t n = std::min<size_t>({ count, m_step, left });
        std::memcpy(buffer + offset, m_bytes.data() + m_position, n);
        m_position += n;
        return static_cast<int64_t>(n);
    }
    uint32_t GetOffsetPastWindow() override { return static_cast<uint32_t>(m_position); }
    // Moves without a range check and reports success for any position. It also clears the
    // recorded read failure, so that an earlier failed read does not spoil reads from the new
    // position.
    bool SetOffset(uint32_t position) override
    {
        m_position = position;
        ClearReadFailure();
        return true;
    }

private:
    // The bytes are copied into the stream, so it does not depend on the caller's vector staying
    // alive.
    TrickleStream(const std::vector<uint8_t>& bytes, uint32_t step) : m_bytes(bytes), m_step(step) { }
    std::vector<uint8_t> m_bytes;
    size_t m_step;
    size_t m_position = 0;
};

// Three entries: deflated, stored, and deflated with a data descriptor.
std::vector<TestEntry> ThreeEntries()
{
    // Tests refer to these by index: 1 is the stored entry, with 12 bytes of content, and 2 ends
    // in a signed descriptor. Reordering them or changing the stored text breaks the sizes and
    // offsets expected below.
    return {
        { .name = "[Content_Types].xml", .content = Bytes("<Types>types types types</Types>") },
        { .name = "docProps/app.xml", .content = Bytes("stored bytes"), .method = kZipMethodStored },
        { .name = "word/document.xml",
            .content = Bytes("<w:document>body body body</w:document>"),
            .descriptor = Descriptor::Signed },
    };
}

// The same without a data descriptor.
std::vector<TestEntry> ThreePlainEntries()
{
    // Without the descriptor, whatever follows the last entry is read as the next record. With it,
    // the reader must first find a valid descriptor, so the same junk after the entries gives a
    // different failure.
    std::vector<TestEntry> entries = ThreeEntries();
    entries[2].descriptor = Descriptor::None;
    return entries;
}

} // namespace

TEST(ZipRecords, FixedSizesAndFreshRecordsAreSignaturesAndZeros)
{
    EXPECT_EQ(ZipLocalFileHeader::kFixedSize, 30u);
    EXPECT_EQ(ZipFileHeader::kFixedSize, 46u);
    EXPECT_EQ(ZipEndOfCentralDirectoryRecord::kFixedSize, 22u);
    // The descriptor's three 32-bit fields, CRC and two sizes, make 12 bytes. Its signature is
    // optional and not counted here, so a signed descriptor takes 16 bytes in the archive.
    EXPECT_EQ(ZipDataDescriptor::kFieldsSize, 12u);

    struct Case {
        const char* what;
        // Each writer makes a new record and writes it untouched, so the bytes show the defaults
        // of the record type.
        std::function<bool(BaseBinaryOutputStream&)> write;
        uint32_t size;
        uint32_t signature;
    } cases[] = {
        { "local header", [](BaseBinaryOutputStream& s) { return ZipLocalFileHeader::Create()->Write(s); }, 30,
            kZipLocalFileHeaderSignature },
        { "central header", [](BaseBinaryOutputStream& s) { return ZipFileHeader::Create()->Write(s); }, 46,
            kZipFileHeaderSignature },
        { "end record", [](BaseBinaryOutputStream& s) { return ZipEndOfCentralDirectoryRecord::Create()->Write(s); },
            22, kZipEndOfCentralDirectorySignature },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
        ASSERT_TRUE(c.write(*out));
        std::vector<uint8_t> bytes = out->GetData()->Vector();
        // Stops the test on a wrong size, since the next line reads four bytes and the one after
        // it starts at offset 4.
        ASSERT_EQ(bytes.size(), c.size);
        EXPECT_EQ(Get32(bytes, 0), c.signature);
        // Everything behind the 4-byte signature must be zero, which also shows that the name,
        // extra field and comment start out empty.
        EXPECT_TRUE(std::all_of(bytes.begin() + 4, bytes.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST(ZipRecords, ReadBackWhatTheyWriteAndRefuseLengthsThatDisagree)
{
    Ref<ZipFileHeader> header = ZipFileHeader::Create();
    header->m_wVersionMadeBy = 45;
    header->m_wFlags = kZipFlagUTF8;
    header->m_dwCRC32 = 0xCBF43926;
    header->m_ulCompressedSize = 7;
    header->m_ulUncompressedSize = 9;
    header->m_szFileName = "a/b.xml";
    // Length fields are set by hand beside the data they describe, and must agree with it:
    // "a/b.xml" has 7 bytes, the extra field 3 and the comment 1.
    header->m_usFileNameLength = 7;
    header->m_pExtraField = { 1, 2, 3 };
    header->m_usExtraFieldLength = 3;
    header->m_szFileComment = "c";
    header->m_usFileCommentLength = 1;
    header->m_ulLocalHeaderRelativeOffset = 0x12345678;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(header->Write(*out));
    // GetLength must count the variable parts too: 46 + 7 + 3 + 1 = 57 bytes here.
    ASSERT_EQ(out->GetPosition(), header->GetLength());

    std::vector<uint8_t> bytes = out->GetData()->Vector();
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Reads into a fresh record, so the values checked below can only have come from the stream.
    Ref<ZipFileHeader> back = ZipFileHeader::Create();
    ASSERT_TRUE(back->Read(*in));
    EXPECT_EQ(back->m_szFileName, "a/b.xml");
    EXPECT_EQ(back->m_pExtraField, (std::vector<uint8_t> { 1, 2, 3 }));
    EXPECT_EQ(back->m_szFileComment, "c");
    EXPECT_EQ(back->m_ulLocalHeaderRelativeOffset, 0x12345678u);
    EXPECT_EQ(back->m_dwCRC32, 0xCBF43926u);

    // Every shorter input fails the read instead of yielding a record.
    for (uint32_t cut = 0; cut < bytes.size(); ++cut) {
        // The cuts run from 0 to 56 of the 57 bytes, so they fall inside the fixed fields, the
        // name, the extra field and the comment.
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + cut);
        Ref<MemoryInputStream> s = MemoryInputStream::Create(prefix.data(), cut);
        EXPECT_FALSE(ZipFileHeader::Create()->Read(*s)) << cut;
    }

    // A name length that does not match the name would corrupt the archive.
    header->m_usFileNameLength = 8;
    // Only the name length has changed since the successful write, to 8 for a 7-byte name, so the
    // refusal must come from that mismatch.
    Ref<MemoryOutputStream> again = MemoryOutputStream::Create(64);
    EXPECT_FALSE(header->Write(*again));
}

TEST(ZipReader, ReadsEntriesInLocalHeaderOrder)
{
    // Covers three ways of storing an entry in one archive: plain deflate, stored, and deflate
    // with the sizes placed after the data.
    TestArchive archive = BuildArchive(ThreeEntries());
    RefPtr<ZipFile> zip = ReadArchive(archive.bytes);
    ASSERT_TRUE(zip);
    EXPECT_EQ(
        Paths(*zip), (std::vector<std::string> { "[Content_Types].xml", "docProps/app.xml", "word/document.xml" }));
    EXPECT_EQ(Content(*zip, 0), "<Types>types types types</Types>");
    EXPECT_EQ(Content(*zip, 1), "stored bytes");
    EXPECT_EQ(Content(*zip, 2), "<w:document>body body body</w:document>");

    // A stored entry copied out of the caller's bytes hands out its own buffer.
    ZippedFile* stored = zip->GetZippedFileAt(1);
    EXPECT_FALSE(stored->GetFileData()->IsView());
    // Compares pointers, not contents: for a stored entry that owns its bytes, Decompress returns
    // the very same Data object and makes no copy.
    EXPECT_EQ(ZipHelper::Decompress(stored).get(), stored->GetFileData()->GetSource());
    EXPECT_EQ(stored->GetDataDescriptor(), nullptr);
    EXPECT_EQ(stored->GetUncompressedSize(), 12u);
}

TEST(ZipReader, EntriesOfASharedBufferAreViewsThatKeepItAlive)
{
    RefPtr<ZipFile> zip;
    // Kept as a bare pointer for identity checks, so that it adds no reference which could keep
    // the buffer alive by itself.
    const Data* buffer = nullptr;
    {
        // This Ref ends with the inner block. From then on the buffer lives through the references
        // held by the archive's entries, and the content checks below read from it.
        Ref<Data> bytes = Data::Create(BuildArchive(ThreeEntries()).bytes);
        buffer = bytes.get();
        zip = ZipHelper::ReadZipFileFromData(bytes);
    }
    ASSERT_TRUE(zip);
    ASSERT_EQ(zip->GetCount(), 3u);
    for (uint32_t i = 0; i < zip->GetCount(); ++i) {
        const ZipFileData* data = zip->GetZippedFileAt(i)->GetFileData();
        EXPECT_TRUE(data->IsView());
        // All the entries point at one and the same buffer, and each is told apart by its own
        // range within it.
        EXPECT_EQ(data->GetSource(), buffer);
        // The bytes handed out cover just the entry's data and not the shared buffer as a whole.
        EXPECT_EQ(data->GetBytes().size(), data->GetLength());
    }
    EXPECT_EQ(Content(*zip, 0), "<Types>types types types</Types>");
    EXPECT_EQ(Content(*zip, 2), "<w:document>body body body</w:document>");
    // A stored entry gives a copy of its range, never the whole archive.
    RefPtr<Data> stored = ZipHelper::Decompress(zip->GetZippedFileAt(1));
    ASSERT_TRUE(stored);
    // An owned stored entry can hand out its buffer directly, but here that buffer is the complete
    // archive, so Decompress has to make a new Data for the 12 bytes.
    EXPECT_NE(stored.get(), buffer);
    EXPECT_EQ(Text(stored.get()), "stored bytes");

    // Written again, the views give the same archive.
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
    // Writing has to take each view's range and not its source buffer, or every entry would carry
    // the whole archive.
    ASSERT_TRUE(ZipHelper::WriteZipFileToStream(out.get(), zip->GetZippedFiles()));
    uint32_t count = 0;
    // Points into memory owned by the output stream, so the stream has to outlive the read on the
    // next line.
    const uint8_t* written = out->GetBytes(&count);
    RefPtr<ZipFile> back = ZipHelper::ReadZipFileFromData(written, count);
    ASSERT_TRUE(back);
    EXPECT_EQ(Paths(*back), Paths(*zip));
    EXPECT_EQ(Content(*back, 1), "stored bytes");
}

TEST(ZipReader, SameResultWhateverTheStreamDeliversPerRead)
{
    TestArchive archive = BuildArchive(ThreeEntries());
    // A step of 1 splits every multi-byte field, 7 puts the breaks at odd places inside records,
    // and 4096 is more than the whole archive, so reads are then limited by the request alone.
    for (uint32_t step : { 1u, 7u, 4096u }) {
        SCOPED_TRACE(step);
        Ref<TrickleStream> stream = TrickleStream::Create(archive.bytes, step);
        RefPtr<ZipFile> zip = ZipHelper::ReadZipFileFromStream(stream.get());
        ASSERT_TRUE(zip);
        ASSERT_EQ(zip->GetCount(), 3u);
        // The last entry is the telling one: reaching it means that all the earlier records were
        // put together correctly, and its end is found through its descriptor.
        EXPECT_EQ(Content(*zip, 2), "<w:document>body body body</w:document>");
    }
}

TEST(ZipReader, EmptyArchiveIsOnlyAnEndRecord)
{
    TestArchive archive = BuildArchive({});
    // 22 is the fixed size of the end record without a comment, so there is no local or central
    // header in front of it.
    ASSERT_EQ(archive.bytes.size(), 22u);
    RefPtr<ZipFile> zip = ReadArchive(archive.bytes);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->GetCount(), 0u);
}

TEST(ZipReader, DataDescriptorsGiveTheEntrysSizesAndCRC)
{
    std::vector<uint8_t> xml = Bytes("<sheetData><row r=\"1\"/><row r=\"2\"/><row r=\"3\"/></sheetData>");
    // A stored entry that holds a descriptor signature and what looks like
    // a descriptor: the scan must pass over it.
    std::vector<uint8_t> trap = Bytes("before");
    // This signature stands 6 bytes into the data, but the sizes after it say 3. A real
    // descriptor's compressed size equals the distance from the start of the data, so 3 against 6
    // gives the false one away.
    Put32(trap, kZipDataDescriptorSignature);
    Put32(trap, 0);
    Put32(trap, 3);
    Put32(trap, 3);
    // These four bytes are the signature of a local header. With them the false descriptor even
    // seems to be followed by the next entry, so finding a record behind it is not enough to
    // accept it.
    trap.insert(trap.end(), { 'P', 'K', 3, 4 });
    trap.insert(trap.end(), { 'a', 'f', 't', 'e', 'r' });

    // The cases vary the descriptor's signature, the content around it and whether the local
    // header repeats the sizes. An empty entry is included because its descriptor starts right
    // where the data would.
    struct Case {
        const char* what;
        TestEntry entry;
    } cases[] = {
        { "signed descriptor, zero sizes in the header",
            { .name = "a.xml", .content = xml, .descriptor = Descriptor::Signed } },
        { "descriptor without its signature", { .name = "a.xml", .content = xml, .descriptor = Descriptor::Unsigned } },
        { "descriptor signature inside stored data",
            { .name = "a.bin", .content = trap, .method = kZipMethodStored, .descriptor = Descriptor::Signed } },
        { "unsigned descriptor after a trap",
            { .name = "a.bin", .content = trap, .method = kZipMethodStored, .descriptor = Descriptor::Unsigned } },
        { "empty entry with a descriptor",
            { .name = "empty", .content = {}, .method = kZipMethodStored, .descriptor = Descriptor::Signed } },
        { "sizes in the header too",
            { .name = "a.xml",
                .content = xml,
                .descriptor = Descriptor::Signed,
                .headerCRC = PlatformZipHelper::CalculateCRC(xml),
                .headerUncompressedSize = static_cast<uint32_t>(xml.size()),
                .headerCompressedSize = static_cast<uint32_t>(RawDeflate(xml).size()) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A second entry follows each case. If the first one ended at the wrong byte, the reader
        // would miss this header or read the wrong content.
        TestEntry after { .name = "next.xml", .content = Bytes("next") };
        TestArchive archive = BuildArchive({ c.entry, after });
        ZipReadStatus status;
        RefPtr<ZipFile> zip = ReadArchive(archive.bytes, &status);
        ASSERT_TRUE(zip) << status.failure << " at " << status.offset;
        ASSERT_EQ(zip->GetCount(), 2u);
        ZippedFile* entry = zip->GetZippedFileAt(0);
        ASSERT_TRUE(entry->GetDataDescriptor());
        // Where the local header holds zeros, the size and CRC have to come from the descriptor.
        // They are compared with the values of the original content, so they must be right and not
        // just present.
        EXPECT_EQ(entry->GetUncompressedSize(), c.entry.content.size());
        EXPECT_EQ(entry->GetCRC32(), PlatformZipHelper::CalculateCRC(c.entry.content));
        RefPtr<Data> bytes = ZipHelper::ExtractZippedFile(entry);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->Vector(), c.entry.content);
        EXPECT_EQ(Content(*zip, 1), "next");
    }
}

TEST(ZipReader, RefusesMalformedArchivesAndSaysWhere)
{
    const std::vector<uint8_t> valid = BuildArchive(ThreeEntries()).bytes;
    // Holds the same bytes as the array above and is kept for its offsets. Its last entry has a
    // 16-byte signed descriptor, which shifts the directory and end record.
    const TestArchive plain = BuildArchive(ThreeEntries());
    // Gives the offsets for cases built from the entries without a descriptor. The two sets must
    // not be mixed, as their directories start at different places.
    const TestArchive noDescriptor = BuildArchive(ThreePlainEntries());
    // Overwrites bytes in place and never inserts, so all other offsets stay valid. The array
    // comes in by value, which leaves the shared valid archive unchanged, and the patch has to fit
    // between the position and the end.
    auto with = [](std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> patch) {
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(at));
        return bytes;
    };
    std::vector<uint8_t> junk = Bytes("JUNKJUNK");
    std::vector<uint8_t> zip64End;
    // Just the 4-byte signature, with no fields after it. The reader accepts an archive with this
    // between the directory and the end record, unlike junk in the same place.
    Put32(zip64End, kZip64EndOfCentralDirectorySignature);

    // Patches at a local header's offset + 18 hit its compressed size. Writing 11 for the 12
    // stored bytes makes the reader look for the next record one byte early, hence localOffsets[2]
    // - 1. The size 0xFFFFFFFF tests the bounds check itself: added to an offset in 32 bits, it
    // would wrap round to a small number and seem to fit.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* failure; // null: the read succeeds
        // Where the failing record starts, which need not be where the bad bytes are. Data that
        // runs past the end and a missing descriptor are both reported at the entry's local
        // header.
        uint32_t offset;
    } cases[] = {
        { "one byte", { 'P' }, "fewer than 4 bytes", 0 },
        { "three bytes", { 'P', 'K', 3 }, "fewer than 4 bytes", 0 },
        { "self-extracting stub in front", BuildArchive(ThreeEntries(), { .prefix = Bytes("MZ stub") }).bytes,
            "not a ZIP archive", 0 },
        { "compound file", { 0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1 }, "not a ZIP archive", 0 },
        { "junk where the directory should start", BuildArchive(ThreePlainEntries(), { .afterEntries = junk }).bytes,
            "unknown record signature", noDescriptor.directoryOffset },
        // After an entry with a descriptor, junk leaves no valid descriptor.
        { "junk after a descriptor", BuildArchive(ThreeEntries(), { .afterEntries = junk }).bytes,
            "no data descriptor after the entry", plain.localOffsets[2] },
        { "junk between directory and end record", BuildArchive(ThreeEntries(), { .afterDirectory = junk }).bytes,
            "unknown record signature", plain.endOffset },
        { "ZIP64 end record after the directory", BuildArchive(ThreeEntries(), { .afterDirectory = zip64End }).bytes,
            nullptr, 0 },
        { "entries only", BuildArchive(ThreePlainEntries(), { .directory = false, .endRecord = false }).bytes,
            "archive ends after an entry", noDescriptor.directoryOffset },
        { "directory without end record", BuildArchive(ThreeEntries(), { .endRecord = false }).bytes,
            "central directory without its end record", plain.endOffset },
        { "stored size past the end", with(valid, plain.localOffsets[1] + 18, { 0xFF, 0xFF, 0, 0 }),
            "entry data runs past the end", plain.localOffsets[1] },
        { "stored size of 4 GiB", with(valid, plain.localOffsets[0] + 18, { 0xFF, 0xFF, 0xFF, 0xFF }),
            "entry data runs past the end", plain.localOffsets[0] },
        // The last central header (46 bytes and "word/document.xml") ends
        // at the end record; its name length is at offset 28.
        { "name length past the end", with(valid, plain.endOffset - 63 + 28, { 0xFF, 0xFF }),
            "central directory header cut short", plain.endOffset - 63 },
        // Header 30 + name 1, data 3, then the signed descriptor: its
        // compressed size (at 31 + 3 + 8) no longer matches anywhere.
        { "descriptor whose size matches nothing",
            with(BuildArchive({ { .name = "a",
                                  .content = Bytes("abc"),
                                  .method = kZipMethodStored,
                                  .descriptor = Descriptor::Signed } })
                     .bytes,
                42, { 99 }),
            "no data descriptor after the entry", 0 },
        { "wrong size in the stored entry's header", with(valid, plain.localOffsets[1] + 18, { 11, 0, 0, 0 }),
            "unknown record signature", plain.localOffsets[2] - 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZipReadStatus status;
        RefPtr<ZipFile> zip = ReadArchive(c.bytes, &status);
        // An archive left in its file passes the same checks.
        ZipReadStatus lyingStatus;
        RefPtr<ZipFile> lying = ReadArchiveWhereItLies(c.bytes, &lyingStatus);
        // Negation turns both pointers into booleans, so this compares success with success and
        // not two different objects.
        EXPECT_EQ(!zip, !lying);
        if (!c.failure) {
            EXPECT_TRUE(zip) << status.failure;
            continue;
        }
        EXPECT_FALSE(zip);
        // The failure text is a pointer that is null after a success, so it is checked before its
        // text is compared.
        ASSERT_TRUE(status.failure);
        EXPECT_STREQ(status.failure, c.failure);
        EXPECT_EQ(status.offset, c.offset);
        // Text and offset must match as well, so the way an archive is opened does not change the
        // diagnosis.
        EXPECT_STREQ(lyingStatus.failure, c.failure);
        EXPECT_EQ(lyingStatus.offset, c.offset);
    }
}

TEST(ZipReader, OnlyTheWholeArchiveReads)
{
    const std::vector<uint8_t> valid = BuildArchive(ThreeEntries()).bytes;
    // Runs from the empty prefix to one byte short of the archive. Together the cuts end in every
    // header, in the data, in the descriptor, in the directory and in the end record.
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        // An exact-size block: ASan catches a read past the prefix.
        std::vector<uint8_t> prefix(valid.begin(), valid.begin() + static_cast<long>(cut));
        ZipReadStatus status;
        EXPECT_FALSE(ReadArchive(prefix, &status)) << "prefix of " << cut;
        EXPECT_TRUE(status.failure) << "prefix of " << cut;
    }
    // The uncut archive must read, or the failures above could have had some other cause than the
    // missing bytes.
    EXPECT_TRUE(ReadArchive(valid));
}

// A package must show each entry under one name only: the central directory
// (what other readers list) must name exactly the local headers (what we
// read), and no two entries may share a name as lookup compares names.
TEST(ZipReader, RefusesEntriesWhoseNamesDisagreeOrRepeat)
{
    // One byte each and stored without compression, so an entry takes exactly 30 + name length + 1
    // bytes and the offsets below can be added up by hand.
    const std::vector<uint8_t> a = Bytes("a"), b = Bytes("b");
    // Local headers take 30 bytes and central headers 46, before the name.
    const uint32_t second = 30 + 3 + 1; // after "a.x" and its stored "a"
    struct Case {
        const char* what;
        std::vector<TestEntry> entries;
        const char* failure; // null: the read succeeds
        // Repeated names are reported at the later local header, and disagreements with the
        // directory at the central header concerned. For "../../evil" that is 30 + 10 + 1 = 41,
        // the first central header.
        uint32_t offset;
    } cases[] = {
        { "names that differ only in their folder",
            { { .name = "a/x", .content = a, .method = kZipMethodStored },
                { .name = "b/x", .content = b, .method = kZipMethodStored } },
            nullptr, 0 },
        { "central name differs from the local one",
            { { .name = "../../evil", .content = a, .method = kZipMethodStored, .centralName = "a.xml" } },
            "central and local names differ", 30 + 10 + 1 },
        { "same name twice",
            { { .name = "a.x", .content = a, .method = kZipMethodStored },
                { .name = "a.x", .content = b, .method = kZipMethodStored } },
            "two entries with one name", second },
        { "same name in another case",
            { { .name = "a.x", .content = a, .method = kZipMethodStored },
                { .name = "A.X", .content = b, .method = kZipMethodStored } },
            "two entries with one name", second },
        { "same name with a leading slash",
            { { .name = "a.x", .content = a, .method = kZipMethodStored },
                { .name = "/a.x", .content = b, .method = kZipMethodStored } },
            "two entries with one name", second },
        // U+212A KELVIN SIGN folds to "k".
        { "same name through case folding",
            { { .name = "k", .content = a, .method = kZipMethodStored },
                { .name = "\xE2\x84\xAA", .content = b, .method = kZipMethodStored } },
            "two entries with one name", 30 + 1 + 1 },
        { "central header for no local header",
            { { .name = "a.x", .content = a, .method = kZipMethodStored },
                { .name = "ghost", .content = b, .centralOnly = true, .centralOffset = 7 } },
            "central directory names no local header", second + 46 + 3 },
        { "one entry listed twice",
            { { .name = "a.x", .content = a, .method = kZipMethodStored },
                { .name = "a.x", .content = b, .centralOnly = true } },
            "central directory names an entry twice", second + 46 + 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = BuildArchive(c.entries).bytes;
        ZipReadStatus status;
        RefPtr<ZipFile> zip = ReadArchive(bytes, &status);
        // The same bytes as a shared buffer, so that the entries are views. The name checks must
        // not depend on whether an entry owns its data.
        Ref<Data> shared = Data::Create(bytes);
        ZipReadStatus sharedStatus;
        RefPtr<ZipFile> viewed = ZipHelper::ReadZipFileFromData(shared, &sharedStatus);
        EXPECT_EQ(!zip, !viewed);
        ZipReadStatus lyingStatus;
        EXPECT_EQ(!zip, !ReadArchiveWhereItLies(bytes, &lyingStatus));
        // For accepted archives the expected text is null, and this comparison then demands that
        // the reader left no failure behind.
        EXPECT_STREQ(lyingStatus.failure, c.failure);
        if (!c.failure) {
            ASSERT_TRUE(zip) << status.failure << " at " << status.offset;
            EXPECT_EQ(zip->GetCount(), c.entries.size());
            continue;
        }
        EXPECT_FALSE(zip);
        ASSERT_TRUE(status.failure);
        EXPECT_STREQ(status.failure, c.failure);
        EXPECT_EQ(status.offset, c.offset);
        EXPECT_STREQ(sharedStatus.failure, c.failure);
    }

    // Entries without a central directory at all are hidden from other
    // readers.
    ZipReadStatus status;
    // The end record is still written, so the archive does not simply stop after its entry. The
    // refusal comes from the entry's absence from the directory and is reported at its local
    // header, offset 0.
    TestArchive bare
        = BuildArchive({ { .name = "a.x", .content = a, .method = kZipMethodStored } }, { .directory = false });
    EXPECT_FALSE(ReadArchive(bare.bytes, &status));
    EXPECT_STREQ(status.failure, "entry missing from the central directory");
    EXPECT_EQ(status.offset, 0u);
}

TEST(ZipReader, NamesAreDataNotPaths)
{
    // The length is given because a string built from the literal alone would stop at the NUL and
    // hold just "a".
    std::string nulName("a\0b", 3);
    struct Case {
        const char* what;
        std::string name;
        uint16_t flags;
        // The decoded name. Bytes that are valid UTF-8 are read as such even without the flag, and
        // others fall back to code page 437 even with it: there 0x82 is U+00E9, 0xE9 is U+0398 and
        // 0xFF is U+00A0.
        std::u16string path;
        // What IsSafeRelativePath must answer. An unsafe name does not stop the archive from being
        // read, so code that turns names into file paths has to ask for itself. A trailing slash
        // is allowed, an empty segment in the middle is not.
        bool safe;
    } cases[] = {
        { "plain part", "word/document.xml", 0, u"word/document.xml", true },
        { "folder entry", "word/media/", 0, u"word/media/", true },
        { "parent step", "../x", 0, u"../x", false },
        { "parent step inside", "a/../../x", 0, u"a/../../x", false },
        { "absolute", "/x", 0, u"/x", false },
        { "backslash", "a\\b", 0, u"a\\b", false },
        { "drive", "C:x", 0, u"C:x", false },
        { "NUL inside", nulName, 0, std::u16string(u"a\0b", 3), false },
        { "empty segment", "a//b", 0, u"a//b", false },
        { "dot segment", "./a", 0, u"./a", false },
        { "UTF-8 with flag", "caf\xC3\xA9.xml", kZipFlagUTF8, u"caf\u00E9.xml", true },
        { "UTF-8 without flag", "na\xC3\xAFve.xml", 0, u"na\u00EFve.xml", true },
        { "code page 437", "caf\x82\xE9.xml", 0, u"caf\u00E9\u0398.xml", true },
        { "not UTF-8 despite the flag", "\xFF", kZipFlagUTF8, u"\u00A0", true },
    };
    std::vector<TestEntry> entries;
    for (const Case& c : cases)
        entries.push_back({ .name = c.name, .content = Bytes(c.what), .extraFlags = c.flags });
    // All the names share one archive, so a new case must not equal another when case and a
    // leading slash are ignored, or the whole read is refused.
    RefPtr<ZipFile> zip = ReadArchive(BuildArchive(entries).bytes);
    ASSERT_TRUE(zip);
    ASSERT_EQ(zip->GetCount(), std::size(cases));
    // Entries are matched to cases by index, which relies on the reader keeping the order of the
    // local headers.
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        String* path = zip->GetZippedFileAt(i)->GetFilePath();
        EXPECT_EQ(path->Str(), c.path);
        EXPECT_EQ(ZipHelper::IsSafeRelativePath(path), c.safe);
        // Lookup compares the text as it is: "../x" is found as itself and
        // never resolved to "x".
        Ref<String> wanted = String::Create(c.path);
        // Compares entry pointers, so another entry with a similar path would not pass.
        EXPECT_EQ(zip->FindZippedFile(wanted.get()), zip->GetZippedFileAt(i));
    }
    // "x" is the entry "/x" (a leading "/" is ignored), never "../x".
    EXPECT_EQ(zip->FindZippedFile(KSTR("x"))->GetFilePath()->UTF8(), "/x");
    // Neither a null path nor an empty one names a file, so both count as unsafe.
    EXPECT_FALSE(ZipHelper::IsSafeRelativePath(nullptr));
    EXPECT_FALSE(ZipHelper::IsSafeRelativePath(KSTR("")));
}

TEST(ZipReader, LookupIgnoresCaseAndALeadingSlash)
{
    RefPtr<ZipFile> zip = ReadArchive(BuildArchive({
                                                       { .name = "Word/Document.xml", .content = Bytes("first") },
                                                       { .name = "word/styles.xml", .content = Bytes("second") },
                                                   })
                                          .bytes);
    ASSERT_TRUE(zip);
    ASSERT_EQ(zip->GetCount(), 2u);
    // The spellings differ from the stored "Word/Document.xml" in the slash, in the case, or in
    // both, and must lead to the same entry.
    for (String* path : { KSTR("/Word/Document.xml"), KSTR("word/document.xml"), KSTR("/WORD/DOCUMENT.XML") }) {
        ZippedFile* found = zip->FindZippedFile(path);
        ASSERT_TRUE(found);
        EXPECT_EQ(Text(ZipHelper::Decompress(found).get()), "first");
    }
    EXPECT_FALSE(zip->FindZippedFile(nullptr));
    // Deletion compares names as lookup does, so the lower-case path removes "Word/Document.xml".
    zip->DeleteZippedFile(KSTR("word/document.xml"));
    ASSERT_EQ(zip->GetCount(), 1u);
    EXPECT_FALSE(zip->FindZippedFile(KSTR("word/document.xml")));
    // The remaining entry has moved from index 1 to 0, and looking it up must give its new place.
    EXPECT_EQ(Text(ZipHelper::Decompress(zip->FindZippedFile(KSTR("WORD/STYLES.XML"))).get()), "second");
    // Deleting a name that is not there changes nothing.
    zip->DeleteZippedFile(KSTR("missing"));
    EXPECT_EQ(zip->GetCount(), 1u);
}

// Lookups go through an index of the entries' paths, made on the first
// lookup: it must answer as a walk of the entries would, through entries
// added after it was made and after a deletion moves the rest.
TEST(ZipReader, LookupsAfterAddingAndDeletingEntries)
{
    RefPtr<ZipFile> zip = ReadArchive(BuildArchive({
                                                       { .name = "a/One.xml", .content = Bytes("one") },
                                                       { .name = "\xE2\x84\xAA.xml", .content = Bytes("kelvin") },
                                                       { .name = "c.xml", .content = Bytes("c") },
                                                   })
                                          .bytes);
    ASSERT_TRUE(zip);
    // Returns a marker for a missing entry, so that it can't be confused with an entry whose
    // content is empty.
    auto content = [&](const char* path) {
        ZippedFile* found = zip->FindZippedFile(String::CreateFromUTF8Lossy(path).get());
        return found ? Text(ZipHelper::Decompress(found).get()) : std::string("<none>");
    };
    // U+212A KELVIN SIGN folds as "k" does.
    EXPECT_EQ(content("/A/ONE.XML"), "one");
    EXPECT_EQ(content("k.xml"), "kelvin");
    EXPECT_EQ(content("/K.XML"), "kelvin");
    // Asked before "B.xml" is added below, so the miss must not be remembered once the entry
    // exists.
    EXPECT_EQ(content("b.xml"), "<none>");

    // A failed assertion leaves just this lambda and not the test. It can be used here because the
    // lambda returns nothing.
    auto add = [&](const char* path, const char* text) {
        RefPtr<ZippedFile> entry
            = ZipHelper::CreateZippedFile(String::CreateFromUTF8Lossy(path).get(), Bytes(text), false);
        ASSERT_TRUE(entry);
        // Hands the reference over to the archive and leaves the local pointer null, so the entry
        // must not be used here afterwards.
        zip->AddZippedFile(entry.releaseNonNull());
    };
    add("B.xml", "b");
    // A second entry of one name is never the one found.
    add("/c.XML", "second c");
    EXPECT_EQ(content("b.xml"), "b");
    // Both "c.xml" and "/c.XML" match this path, and the one added first answers. The reader
    // refuses such a pair in an archive, but AddZippedFile lets it in.
    EXPECT_EQ(content("C.xml"), "c");

    // Removes the first of five entries, so each of the others moves down by one. An index that
    // kept the old positions would now return a neighbour or run past the end.
    zip->DeleteZippedFile(KSTR("a/one.xml"));
    ASSERT_EQ(zip->GetCount(), 4u);
    EXPECT_EQ(content("a/one.xml"), "<none>");
    EXPECT_EQ(content("K.xml"), "kelvin");
    EXPECT_EQ(content("b.xml"), "b");
    // Takes out just the first of the two matching entries, and the one it had hidden must then be
    // found.
    zip->DeleteZippedFile(KSTR("c.xml"));
    EXPECT_EQ(content("c.xml"), "second c");
    // With the duplicate gone every remaining name is unique, so each entry's own path must lead
    // back to that entry.
    for (uint32_t i = 0; i < zip->GetCount(); ++i)
        EXPECT_EQ(zip->FindZippedFile(zip->GetZippedFileAt(i)->GetFilePath()), zip->GetZippedFileAt(i));
}

TEST(ZipReader, MoreThan65535EntriesAllRead)
{
    // The end record's 16-bit counts wrap; the reader does not rely on them.
    std::vector<TestEntry> entries;
    // More than 16 bits can hold: 70000 - 65536 = 4464 is what a wrapped count would say, and a
    // reader that trusted it would stop early.
    constexpr uint32_t kCount = 70000;
    entries.reserve(kCount);
    for (uint32_t i = 0; i < kCount; ++i)
        entries.push_back({ .name = std::to_string(i), .content = {}, .method = kZipMethodStored });
    std::vector<uint8_t> bytes = BuildArchive(entries).bytes;
    RefPtr<ZipFile> zip = ReadArchive(bytes);
    ASSERT_TRUE(zip);
    ASSERT_EQ(zip->GetCount(), kCount);
    // Names are the decimal indices, so the last entry being "69999" shows that none was lost or
    // moved.
    EXPECT_EQ(zip->GetZippedFileAt(kCount - 1)->GetFilePath()->UTF8(), "69999");
    // Each found by its own name.
    for (uint32_t i = 0; i < kCount; i += 997)
        EXPECT_EQ(zip->FindZippedFile(zip->GetZippedFileAt(i)->GetFilePath()), zip->GetZippedFileAt(i));

    // Starts from the default limits and lowers one of them, so no other limit can cause the
    // refusal.
    ZipLimits lowered;
    lowered.maxEntries = 1000;
    // Placed after the successful read, because the lower limit applies from here on and would
    // have refused that one too. The bytes are the same, so the limit alone makes the difference.
    ScopedZipLimits scope(lowered);
    ZipReadStatus status;
    EXPECT_FALSE(ReadArchive(bytes, &status));
    EXPECT_STREQ(status.failure, "more entries than the limit");
}
