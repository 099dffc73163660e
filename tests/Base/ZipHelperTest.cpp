/*
 * Drives the ZIP reader and writer with small archives and checks results down to single header
 * fields. BuildArchive produces archives with chosen sizes, checksums, methods or stored bytes,
 * Read opens them, and the extract calls give their verdict. Entry and WriteZip go the other way,
 * from content to archive bytes, which are often read back to compare. Tests that need real files
 * put the process id in their temporary names, so that runs side by side do not collide, and
 * delete them at the end.
 */
#include "Engine/Base/Zip/ZipHelper.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Zip/ZipLimits.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Unicode.h"
#include "ZipTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::ziptest;

namespace {

// Gives null when the reader refuses the archive. Many callers pass a temporary vector that is
// gone before the entries are extracted, so the tests count on the ZipFile not needing it
// afterwards.
RefPtr<ZipFile> Read(const std::vector<uint8_t>& bytes)
{
    return ZipHelper::ReadZipFileFromData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::vector<uint8_t> WriteZip(const Array& entries)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
    // ASSERT macros return without a value and cannot be used in a function that returns one.
    // After a failed write the caller therefore goes on with whatever the stream holds, or with an
    // empty vector.
    EXPECT_TRUE(ZipHelper::WriteZipFileToStream(out.get(), &entries));
    return out->GetData() ? out->GetData()->Vector() : std::vector<uint8_t>();
}

// For paths and content that the writer accepts: releaseNonNull needs an entry to hand over. Tests
// of refusals call ZipHelper::CreateZippedFile themselves and look for null.
Ref<ZippedFile> Entry(const char16_t* path, std::string_view content, bool compress = true)
{
    RefPtr<ZippedFile> entry = ZipHelper::CreateZippedFile(String::Create(path).get(), Bytes(content), compress);
    EXPECT_TRUE(entry);
    return entry.releaseNonNull();
}

} // namespace

TEST(ZipDecompress, ChecksSizeCRCMethodAndCaps)
{
    std::vector<uint8_t> xml = Bytes("<sst><si><t>one</t></si><si><t>two</t></si><si><t>three</t></si></sst>");
    std::vector<uint8_t> deflated = RawDeflate(xml);
    // The true checksum, so that the wrong ones differ from it by a single bit: the lowest for the
    // deflated case, the highest for the stored one.
    const uint32_t crc = PlatformZipHelper::CalculateCRC(xml);
    const uint32_t size = static_cast<uint32_t>(xml.size());
    // One MiB of zeros deflates to about a thousandth of its size, close to the best ratio that
    // deflate can reach.
    std::vector<uint8_t> zeros(1u << 20, 0);
    std::vector<uint8_t> bomb = RawDeflate(zeros);

    struct Case {
        const char* what;
        // Designated initializers must follow the order in which TestEntry declares its members,
        // so .stored comes after .headerUncompressedSize. Setting .stored supplies the entry's raw
        // bytes directly, which is how the cut streams get in.
        TestEntry entry;
        // A declared size must match exactly: one byte more or less than the stream yields is
        // BadData. A declared size of 0xFFFFFFFF is TooLarge instead.
        ZipEntryError error;
    } cases[] = {
        { "deflated", { .name = "a", .content = xml }, ZipEntryError::None },
        { "stored", { .name = "a", .content = xml, .method = kZipMethodStored }, ZipEntryError::None },
        { "deflated, wrong CRC", { .name = "a", .content = xml, .headerCRC = crc ^ 1 }, ZipEntryError::BadCRC },
        { "stored, wrong CRC",
            { .name = "a", .content = xml, .method = kZipMethodStored, .headerCRC = crc ^ 0x80000000u },
            ZipEntryError::BadCRC },
        { "declared 4 GiB", { .name = "a", .content = xml, .headerUncompressedSize = 0xFFFFFFFFu },
            ZipEntryError::TooLarge },
        { "declared one byte more", { .name = "a", .content = xml, .headerUncompressedSize = size + 1 },
            ZipEntryError::BadData },
        { "declared one byte less", { .name = "a", .content = xml, .headerUncompressedSize = size - 1 },
            ZipEntryError::BadData },
        { "stored shorter than declared",
            { .name = "a", .content = xml, .method = kZipMethodStored, .headerUncompressedSize = size + 10 },
            ZipEntryError::BadData },
        { "deflate stream cut short",
            { .name = "a", .content = xml, .stored = std::vector<uint8_t>(deflated.begin(), deflated.end() - 2) },
            ZipEntryError::BadData },
        { "imploded", { .name = "a", .content = xml, .method = kZipMethodImploded, .stored = deflated },
            ZipEntryError::UnsupportedMethod },
        { "bzip2", { .name = "a", .content = xml, .method = 12, .stored = deflated },
            ZipEntryError::UnsupportedMethod },
        { "1000:1 bomb inside the grace", { .name = "a", .content = zeros, .stored = bomb }, ZipEntryError::None },
        { "stored, several pieces", { .name = "a", .content = zeros, .method = kZipMethodStored },
            ZipEntryError::None },
        { "bomb declared one byte less",
            { .name = "a", .content = zeros, .headerUncompressedSize = (1u << 20) - 1, .stored = bomb },
            ZipEntryError::BadData },
        { "bomb cut short",
            { .name = "a", .content = zeros, .stored = std::vector<uint8_t>(bomb.begin(), bomb.end() - 4) },
            ZipEntryError::BadData },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> archive = BuildArchive({ c.entry }).bytes;
        RefPtr<ZipFile> zip = Read(archive);
        // Damage to a checksum, size or method does not keep the archive from opening. It shows
        // only when the entry is extracted.
        ASSERT_TRUE(zip);
        ZippedFile* entry = zip->GetZippedFileAt(0);
        ZipEntryError error = ZipEntryError::None;
        RefPtr<Data> extracted = ZipHelper::ExtractZippedFile(entry, &error);
        EXPECT_EQ(error, c.error) << ZipHelper::DescribeEntryError(error);
        // Piece by piece, from memory and from the archive left in its file:
        // the same checks, and the same bytes when they pass.
        RefPtr<ZipFile> lying = ReadArchiveWhereItLies(archive);
        ASSERT_TRUE(lying);
        // The same entry from two sources: held in memory, and read from the file on demand. Both
        // must reach the same verdict.
        for (ZippedFile* from : { entry, lying->GetZippedFileAt(0) }) {
            std::vector<uint8_t> joined;
            ZipEntryError pieceError = ZipEntryError::None;
            const bool whole = ZipHelper::ExtractZippedFileInPieces(
                from,
                [&](std::span<const uint8_t> piece) {
                    joined.insert(joined.end(), piece.begin(), piece.end());
                    return true;
                },
                &pieceError);
            EXPECT_EQ(pieceError, c.error) << ZipHelper::DescribeEntryError(pieceError);
            // What the sink has gathered counts only when the call returns true, so the joined
            // bytes are compared only then.
            EXPECT_EQ(whole, c.error == ZipEntryError::None);
            // For these cases the stored bytes are fit to copy exactly when the entry extracts.
            // The next test has a stream for which the two answers differ.
            EXPECT_EQ(ZipHelper::StoredBytesCheck(from), c.error == ZipEntryError::None);
            if (whole) {
                EXPECT_EQ(joined, c.entry.content);
            }
        }
        RefPtr<Data> decompressed = ZipHelper::Decompress(entry);
        // Decompress also works from a header and its data without the entry around them. Both
        // forms report failure as null, with no reason given, so the kind of error is checked
        // through the extract calls above.
        RefPtr<Data> fromHeader = ZipHelper::Decompress(entry->GetLocalFileHeader(), entry->GetFileData());
        if (c.error == ZipEntryError::None) {
            ASSERT_TRUE(extracted && decompressed && fromHeader);
            EXPECT_EQ(extracted->Vector(), c.entry.content);
            EXPECT_EQ(decompressed->Vector(), c.entry.content);
            EXPECT_EQ(fromHeader->Vector(), c.entry.content);
        } else {
            // Never a buffer built from missing or damaged bytes.
            EXPECT_FALSE(extracted);
            EXPECT_FALSE(decompressed);
            EXPECT_FALSE(fromHeader);
        }
    }

    // With the caps lowered, the same bomb is refused before any inflating.
    ZipLimits lowered;
    // With the grace at 64 KiB, the 1 MiB entry falls outside it and its ratio counts. The result
    // turns from None into TooLarge, although the bytes are the same as in the case that passed.
    lowered.inflateRatioGrace = 64 * 1024;
    // The lowered limits hold until this object goes out of scope, so the cases that rely on the
    // usual ones have to run before it.
    ScopedZipLimits scope(lowered);
    RefPtr<ZipFile> zip = Read(BuildArchive({ { .name = "bomb", .content = zeros, .stored = bomb } }).bytes);
    ASSERT_TRUE(zip);
    ZipEntryError error = ZipEntryError::None;
    EXPECT_FALSE(ZipHelper::ExtractZippedFile(zip->GetZippedFileAt(0), &error));
    EXPECT_EQ(error, ZipEntryError::TooLarge);
}

TEST(ZipDecompress, PiecesStopWhenTheSinkSaysAndRawCopiesNeedTheWholeStream)
{
    std::vector<uint8_t> zeros(1u << 20, 0);
    std::vector<uint8_t> deflated = RawDeflate(zeros);
    RefPtr<ZipFile> zip = Read(BuildArchive({ { .name = "a", .content = zeros } }).bytes);
    ASSERT_TRUE(zip);
    int calls = 0;
    // Starts at a value that the call is not expected to give, so None afterwards proves that the
    // call set it.
    ZipEntryError error = ZipEntryError::BadCRC;
    EXPECT_FALSE(ZipHelper::ExtractZippedFileInPieces(
        zip->GetZippedFileAt(0), [&](std::span<const uint8_t>) { return ++calls < 2; }, &error));
    EXPECT_EQ(calls, 2);
    // A stop asked for by the sink is not an error of the entry: the call returns false, yet the
    // error is None. Callers need both values to tell a stop from damage.
    EXPECT_EQ(error, ZipEntryError::None);

    // Bytes after the end of the stream: the entry reads, but its stored
    // bytes are not fit to copy as they are.
    std::vector<uint8_t> trailing = deflated;
    trailing.push_back(0);
    RefPtr<ZipFile> padded = Read(BuildArchive({ { .name = "a", .content = zeros, .stored = trailing } }).bytes);
    ASSERT_TRUE(padded);
    EXPECT_TRUE(ZipHelper::ExtractZippedFileInPieces(padded->GetZippedFileAt(0), [](auto) { return true; }));
    // The extra byte lies behind the end of the deflate stream, where extraction does not mind it.
    // A raw copy would carry it along, so this check asks for the stream to end with the last
    // stored byte.
    EXPECT_FALSE(ZipHelper::StoredBytesCheck(padded->GetZippedFileAt(0)));
}

TEST(ZipDecompress, ArchiveLeftInAFileThatShrinksFailsItsChecks)
{
    // Past the file stream's read block, so the entries are read again from
    // the file, not from what the archive's records left buffered.
    std::vector<uint8_t> xml(1u << 20);
    uint32_t seed = 1;
    // Pseudo-random bytes hardly shrink, so the deflated entry stays about as large as the stored
    // one and both reach far past the read block. The fixed seed gives the same bytes on each run,
    // and the top byte is taken because the low bits of such a generator repeat quickly.
    for (uint8_t& byte : xml)
        byte = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    const std::vector<uint8_t> archive
        = BuildArchive({ { .name = "a", .content = xml }, { .name = "b", .content = xml, .method = kZipMethodStored } })
              .bytes;
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("kelmo-zip-shrinks-" + std::to_string(getpid()) + ".zip");
    {
        // The inner block closes the stream, and so flushes the file, before the archive is
        // opened.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    }
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFileWhereItLies(path.string());
    ASSERT_TRUE(zip);
    // A local header takes 30 bytes plus the name, here 31, so the first entry keeps at most 9
    // bytes of data and the second nothing. The records read earlier still describe both entries
    // in full.
    std::filesystem::resize_file(path, 40);
    for (uint32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ZipEntryError error = ZipEntryError::None;
        // The missing bytes must surface as BadData and a false result, not as a short success,
        // for the deflated entry as well as for the stored one.
        EXPECT_FALSE(ZipHelper::ExtractZippedFileInPieces(
            zip->GetZippedFileAt(i), [](auto) { return true; }, &error));
        EXPECT_EQ(error, ZipEntryError::BadData);
        EXPECT_FALSE(ZipHelper::StoredBytesCheck(zip->GetZippedFileAt(i)));
        EXPECT_FALSE(ZipHelper::ExtractZippedFile(zip->GetZippedFileAt(i)));
    }
    std::filesystem::remove(path);
}

TEST(ZipDecompress, EmptyStoredEntryHasNoStoredBytes)
{
    RefPtr<ZipFile> zip = Read(BuildArchive({ { .name = "empty", .content = {}, .method = kZipMethodStored } }).bytes);
    ASSERT_TRUE(zip);
    ZippedFile* entry = zip->GetZippedFileAt(0);
    EXPECT_FALSE(entry->GetFileData()->HasBytes());
    // This form gives null for an empty stored entry, just as for a damaged one. Callers that must
    // tell the two apart need ExtractZippedFile or the header form, which both return an empty
    // block.
    EXPECT_FALSE(ZipHelper::Decompress(entry));
    RefPtr<Data> block = ZipHelper::Decompress(entry->GetLocalFileHeader(), entry->GetFileData());
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->IsEmpty());
    RefPtr<Data> extracted = ZipHelper::ExtractZippedFile(entry);
    ASSERT_TRUE(extracted);
    EXPECT_TRUE(extracted->IsEmpty());
}

TEST(ZipWriter, EmptyListIsOnlyTheEndRecord)
{
    std::vector<uint8_t> bytes = WriteZip(*MutableArray::Create());
    std::vector<uint8_t> expected = { 0x50, 0x4B, 0x05, 0x06 };
    // The end record is 22 bytes long: the four of its signature, then 18 zeros, since its counts,
    // sizes, offset and comment length are all 0.
    expected.resize(22, 0);
    EXPECT_EQ(bytes, expected);
}

TEST(ZipWriter, CreatedEntriesAreCompleteAndNamedInUTF8)
{
    struct Case {
        const char16_t* path;
        const char* content;
        bool compress;
        const char* nameBytes;
        // The UTF-8 flag is set only when the name holds a character outside ASCII. Plain ASCII
        // names read the same either way and go without it.
        uint16_t flags;
    } cases[] = {
        { u"empty.xml", "", true, "empty.xml", 0 },
        { u"abc.bin", "abc", true, "abc.bin", 0 },
        { u"stored.bin", "stored", false, "stored.bin", 0 },
        { u"empty-stored", "", false, "empty-stored", 0 },
        { u"media/caf\u00E9.png", "png", true, "media/caf\xC3\xA9.png", kZipFlagUTF8 },
        { u"\u6587\u66F8.xml", "<x/>", true, "\xE6\x96\x87\xE6\x9B\xB8.xml", kZipFlagUTF8 },
    };
    Ref<MutableArray> entries = MutableArray::Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameBytes);
        Ref<ZippedFile> entry = Entry(c.path, c.content, c.compress);
        const ZipLocalFileHeader& header = *entry->GetLocalFileHeader();
        EXPECT_EQ(header.m_szFileName, c.nameBytes);
        EXPECT_EQ(header.m_wFlags, c.flags);
        EXPECT_EQ(header.m_wVersion, 20);
        EXPECT_EQ(header.m_wCompressionMethod, c.compress ? kZipMethodDeflated : kZipMethodStored);
        // The writer refuses an entry whose header and stored bytes disagree on this length, so a
        // new entry has to agree from the start.
        EXPECT_EQ(header.m_ulCompressedSize, entry->GetFileData()->GetLength());
        EXPECT_EQ(entry->GetFilePath()->Str(), c.path);
        // Even an empty part deflates to a complete stream.
        RefPtr<Data> back = ZipHelper::Decompress(&header, entry->GetFileData());
        ASSERT_TRUE(back);
        EXPECT_EQ(Text(back.get()), c.content);
        entries->Add(entry.get());
    }

    RefPtr<ZipFile> zip = Read(WriteZip(*entries));
    ASSERT_TRUE(zip);
    ASSERT_EQ(zip->GetCount(), std::size(cases));
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].nameBytes);
        // Entries come back in the order in which they were added, which lets index i stand for
        // the same case on both sides.
        EXPECT_EQ(zip->GetZippedFileAt(i)->GetFilePath()->Str(), cases[i].path);
        EXPECT_EQ(Text(ZipHelper::ExtractZippedFile(zip->GetZippedFileAt(i)).get()), cases[i].content);
    }
    // Lookup of a non-ASCII name folds case too.
    EXPECT_TRUE(zip->FindZippedFile(KSTR("MEDIA/CAF\u00C9.PNG")));
}

TEST(ZipWriter, CentralDirectoryAndEndRecordDescribeTheEntries)
{
    Ref<MutableArray> entries = MutableArray::Create();
    entries->Add(Entry(u"[Content_Types].xml", "<Types/>").get());
    entries->Add(Entry(u"word/document.xml", "<w:document/>", false).get());
    std::vector<uint8_t> bytes = WriteZip(*entries);

    const ZippedFile& first = *DynamicCast<ZippedFile>(entries->ObjectAt(0));
    const ZippedFile& second = *DynamicCast<ZippedFile>(entries->ObjectAt(1));
    // The first entry starts at 0 and carries no descriptor, so the second begins right after the
    // first one's header and data.
    const uint32_t secondOffset = first.GetLocalFileHeader()->GetLength() + first.GetCompressedSize();
    const uint32_t directory = secondOffset + second.GetLocalFileHeader()->GetLength() + second.GetCompressedSize();
    // Confirms the computed offset before the table builds on it. If this were wrong, most of the
    // rows below would fail with no hint of the cause.
    ASSERT_EQ(Get32(bytes, secondOffset), kZipLocalFileHeaderSignature);

    // The second central header follows the first (46 + 19 bytes).
    struct Field {
        const char* what;
        // Offsets into the whole archive. Those of the end record count back from the end of the
        // file, which works only because the archive has no comment, as the last row checks.
        size_t at;
        uint32_t value;
        int width;
    } fields[] = {
        { "signature", directory, kZipFileHeaderSignature, 4 },
        { "version made by", directory + 4, 45, 2 },
        { "version needed", directory + 6, 20, 2 },
        { "method", directory + 10, kZipMethodDeflated, 2 },
        { "CRC", directory + 16, first.GetCRC32(), 4 },
        { "compressed size", directory + 20, first.GetCompressedSize(), 4 },
        { "uncompressed size", directory + 24, 8, 4 },
        { "name length", directory + 28, 19, 2 },
        { "external attributes", directory + 38, 0, 4 },
        { "local offset", directory + 42, 0, 4 },
        { "second local offset", directory + 65 + 42, secondOffset, 4 },
        { "second method", directory + 65 + 10, kZipMethodStored, 2 },
        { "end signature", bytes.size() - 22, kZipEndOfCentralDirectorySignature, 4 },
        { "entries on disk", bytes.size() - 22 + 8, 2, 2 },
        { "entries", bytes.size() - 22 + 10, 2, 2 },
        { "directory size", bytes.size() - 22 + 12, 65 + 63, 4 },
        { "directory offset", bytes.size() - 22 + 16, directory, 4 },
        { "comment length", bytes.size() - 22 + 20, 0, 2 },
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(f.width == 4 ? Get32(bytes, f.at) : Get16(bytes, f.at), f.value);
    }
    // 65 is 46 + 19 for "[Content_Types].xml", 63 is 46 + 17 for "word/document.xml", and 22 is
    // the end record. The exact total leaves no room for stray bytes or extra fields in the
    // directory.
    EXPECT_EQ(bytes.size(), directory + 65 + 63 + 22u);
}

// A new entry carries the time it was made, as a valid DOS date in both
// headers; an entry read from an archive and written back keeps its own.
TEST(ZipWriter, NewEntriesCarryTheirTimeAndCopiesKeepTheirs)
{
    // The destructor also runs when an ASSERT leaves the test early, so the fixed time does not
    // reach the tests that follow.
    struct ClockScope {
        ~ClockScope() { Date::SetFixedNowForTesting(std::numeric_limits<double>::quiet_NaN()); }
    } clock;
    // The second is even on purpose: DOS time counts in steps of two seconds, so 20 is stored as
    // 10 and comes back unchanged.
    constexpr double kMade = 1700000000; // 2023-11-14 22:13:20 UTC
    Date::SetFixedNowForTesting(kMade);
    Ref<ZippedFile> made = Entry(u"a.xml", "<a/>");
    uint16_t date = 0, time = 0;
    ZipHelper::DOSDateAndTime(kMade, &date, &time);
    const ZipLocalFileHeader& header = *made->GetLocalFileHeader();
    EXPECT_EQ(header.m_wModDate, date);
    EXPECT_EQ(header.m_wModTime, time);
    std::optional<DateComponents> local = Calendar(false).Fields(kMade);
    ASSERT_TRUE(local);
    // The date packs the years since 1980, the month and the day into 7, 4 and 5 bits. When the
    // calendar gives 2023-11-14 22:13:20, the date is 43 * 512 + 11 * 32 + 14 = 22382 and the time
    // 22 * 2048 + 13 * 32 + 10 = 45482.
    EXPECT_EQ((date >> 9) + 1980, local->year);
    EXPECT_EQ((date >> 5) & 0x0F, local->month);
    EXPECT_EQ(date & 0x1F, local->day);
    EXPECT_EQ(time >> 11, local->hour);
    EXPECT_EQ((time >> 5) & 0x3F, local->minute);
    EXPECT_EQ((time & 0x1F) * 2, local->second);

    Ref<MutableArray> entries = MutableArray::Create();
    entries->Add(made.get());
    std::vector<uint8_t> bytes = WriteZip(*entries);
    // With a single entry the directory follows its data directly. A central header holds the time
    // at 12 and the date at 14, each two bytes further on than in a local header.
    const size_t directory = header.GetLength() + made->GetCompressedSize();
    EXPECT_EQ(Get16(bytes, directory + 12), time);
    EXPECT_EQ(Get16(bytes, directory + 14), date);

    // The clock moves on by 400 days, to 2024-12-18 in UTC, so an entry stamped anew while copying
    // would show another date.
    Date::SetFixedNowForTesting(kMade + 86400 * 400);
    RefPtr<ZipFile> read = Read(bytes);
    ASSERT_TRUE(read);
    std::vector<uint8_t> copied = WriteZip(*read->GetZippedFiles());
    EXPECT_EQ(Get16(copied, 10), time);
    EXPECT_EQ(Get16(copied, 12), date);
    EXPECT_EQ(Get16(copied, directory + 14), date);

    // Instants the fields cannot hold stay at the nearer end.
    ZipHelper::DOSDateAndTime(-1e9, &date, &time);
    // 0x21 is month 1, day 1 and year 0, so 1980-01-01, the earliest valid date. A plain 0 would
    // mean month 0 and day 0, which no calendar has.
    EXPECT_EQ(date, 0x21);
    EXPECT_EQ(time, 0);
    ZipHelper::DOSDateAndTime(1e11, &date, &time);
    // The latest value that fits is 2107-12-31 23:59:58, as 127 + 1980 = 2107 and 29 * 2 = 58.
    EXPECT_EQ(date, (127 << 9) | (12 << 5) | 31);
    EXPECT_EQ(time, (23 << 11) | (59 << 5) | 29);
    // NaN compares false with every limit, so a range check alone would let it through. It has to
    // end up at the earliest date as well.
    ZipHelper::DOSDateAndTime(std::numeric_limits<double>::quiet_NaN(), &date, &time);
    EXPECT_EQ(date, 0x21);
}

TEST(ZipWriter, RefusesWhatItCannotWriteFaithfully)
{
    // A name of more than 65,535 bytes does not fit its 16-bit length.
    std::u16string longName(0x10000, u'a');
    EXPECT_FALSE(ZipHelper::CreateZippedFile(String::Create(longName).get(), Bytes("x"), true));
    // 65,535 bytes still fit, which pins the limit to the exact byte together with the refusal
    // above.
    std::u16string longest(0xFFFF, u'a');
    EXPECT_TRUE(ZipHelper::CreateZippedFile(String::Create(longest).get(), Bytes("x"), true));
    EXPECT_FALSE(ZipHelper::CreateZippedFile(nullptr, Bytes("x"), true));

    // More entries than the end record can count.
    Ref<MutableArray> many = MutableArray::Create();
    Ref<ZippedFile> one = Entry(u"a", "");
    // One entry added 65,536 times is enough, since the writer does not object to repeated names.
    // After one is removed, the remaining 65,535 are accepted.
    for (uint32_t i = 0; i < 0x10000; ++i)
        many->Add(one.get());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(1024);
    EXPECT_FALSE(ZipHelper::WriteZipFileToStream(out.get(), many.get()));
    many->Remove(0);
    EXPECT_TRUE(ZipHelper::WriteZipFileToStream(out.get(), many.get()));

    // Anything but entries in the list.
    Ref<MutableArray> mixed = MutableArray::Create();
    // A real entry comes first, so the refusal has to come from looking at every item and not just
    // at the first.
    mixed->Add(one.get());
    mixed->Add(KSTR("not an entry"));
    Ref<MemoryOutputStream> out2 = MemoryOutputStream::Create(64);
    EXPECT_FALSE(ZipHelper::WriteZipFileToStream(out2.get(), mixed.get()));
    EXPECT_FALSE(ZipHelper::WriteZipFileToStream(nullptr, mixed.get()));

    // A header that disagrees with its stored bytes.
    Ref<ZippedFile> broken = Entry(u"b", "bytes");
    // The entry hands out its own header, so this edit changes what the writer sees. Written as it
    // stands, the header would send a reader one byte past the end of the data.
    broken->GetLocalFileHeader()->m_ulCompressedSize += 1;
    Ref<MutableArray> list = MutableArray::Create();
    list->Add(broken.get());
    Ref<MemoryOutputStream> out3 = MemoryOutputStream::Create(64);
    EXPECT_FALSE(ZipHelper::WriteZipFileToStream(out3.get(), list.get()));
}

TEST(ZipWriter, EntriesReadWithDescriptorsWriteBackReadable)
{
    // A descriptor may come with or without its four-byte signature, and an archive does not say
    // which. One entry of each kind makes the reader handle both before anything is written back.
    TestArchive archive = BuildArchive({
        { .name = "a.xml", .content = Bytes("<a>aaaa aaaa</a>"), .descriptor = Descriptor::Unsigned },
        { .name = "b.bin", .content = Bytes("bbb"), .method = kZipMethodStored, .descriptor = Descriptor::Signed },
    });
    RefPtr<ZipFile> zip = Read(archive.bytes);
    ASSERT_TRUE(zip);
    std::vector<uint8_t> again = WriteZip(*zip->GetZippedFiles());
    RefPtr<ZipFile> back = Read(again);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetCount(), 2u);
    EXPECT_EQ(Text(ZipHelper::ExtractZippedFile(back->GetZippedFileAt(0)).get()), "<a>aaaa aaaa</a>");
    EXPECT_EQ(Text(ZipHelper::ExtractZippedFile(back->GetZippedFileAt(1)).get()), "bbb");
    // The descriptor is written with its signature.
    const uint8_t signature[] = { 0x50, 0x4B, 0x07, 0x08 };
    EXPECT_NE(std::search(again.begin(), again.end(), std::begin(signature), std::end(signature)), again.end());
}

TEST(ZipWriter, FileRoundTrip)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kelmo-zip-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Ref<String> path = String::Create(Unicode::DecodeUTF8Lossy((dir / "out.zip").string()));

    Ref<MutableArray> entries = MutableArray::Create();
    entries->Add(Entry(u"xl/workbook.xml", "<workbook/>").get());
    ASSERT_TRUE(ZipHelper::WriteZipFile(path.get(), entries.get()));
    ZipReadStatus status;
    RefPtr<ZipFile> zip = ZipHelper::ReadZipFile(path.get(), &status);
    ASSERT_TRUE(zip) << status.failure;
    // The stored name has no leading slash, yet a lookup with one finds it.
    EXPECT_EQ(Text(ZipHelper::Decompress(zip->FindZippedFile(KSTR("/xl/workbook.xml"))).get()), "<workbook/>");

    // Missing and empty files are not archives.
    Ref<String> missing = String::Create(Unicode::DecodeUTF8Lossy((dir / "missing.zip").string()));
    EXPECT_FALSE(ZipHelper::ReadZipFile(missing.get()));
    // Opening and closing the stream leaves a file of zero bytes, which must be refused just like
    // a missing one.
    std::ofstream(dir / "empty.zip").close();
    Ref<String> empty = String::Create(Unicode::DecodeUTF8Lossy((dir / "empty.zip").string()));
    EXPECT_FALSE(ZipHelper::ReadZipFile(empty.get()));
    EXPECT_FALSE(ZipHelper::ReadZipFileFromData(nullptr, 0));
    std::filesystem::remove_all(dir);
}

TEST(ZipPaths, ResolveStandardizeAndFindFromAFolder)
{
    struct Case {
        // May be null, which counts as the root. The start is always taken as a folder, even when
        // it looks like a file: from "/xl/worksheets/sheet1.xml", the first ".." drops
        // "sheet1.xml" and the second "worksheets", which leaves "/xl/comments1.xml". Surplus ".."
        // steps stop at the root, and a relative path that begins with a slash ignores the start.
        const char16_t* start;
        const char16_t* relative;
        const char16_t* result;
    } cases[] = {
        { u"/word", u"media/image1.png", u"/word/media/image1.png" },
        { u"/xl/worksheets/sheet1.xml", u"../../comments1.xml", u"/xl/comments1.xml" },
        { u"/word", u"/customXml/item1.xml", u"/customXml/item1.xml" },
        { u"/word", u"../../../x.xml", u"/x.xml" },
        { u"word", u"../x.xml", u"/x.xml" },
        { u"", u"a.xml", u"/a.xml" },
        { nullptr, u"a.xml", u"/a.xml" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String::Create(c.relative)->UTF8());
        RefPtr<String> start = c.start ? RefPtr<String>(String::Create(c.start)) : nullptr;
        RefPtr<String> resolved
            = ZipFile::GetAbsolutePathFromStartAndRelativePath(start.get(), String::Create(c.relative).get());
        ASSERT_TRUE(resolved);
        EXPECT_EQ(resolved->Str(), c.result);
    }
    EXPECT_FALSE(ZipFile::GetAbsolutePathFromStartAndRelativePath(KSTR("/word"), nullptr));
    EXPECT_FALSE(ZipFile::GetRelativePathFromAbsolutePath(KSTR("/a/b"), KSTR("/a")));

    // The result is the form in which archives store names, without a leading slash. A path that
    // already has that form comes back equal, so applying this twice does no harm.
    EXPECT_EQ(ZipHelper::StandardizeZipPath(KSTR("/word/document.xml"))->Str(), u"word/document.xml");
    EXPECT_EQ(ZipHelper::StandardizeZipPath(KSTR("word/document.xml"))->Str(), u"word/document.xml");
    EXPECT_EQ(ZipHelper::StandardizeZipPath(KSTR(""))->Str(), u"");
    EXPECT_FALSE(ZipHelper::StandardizeZipPath(nullptr));

    RefPtr<ZipFile> zip = Read(BuildArchive({
                                                { .name = "word/media/image1.png", .content = Bytes("png") },
                                                { .name = "xl/comments1.xml", .content = Bytes("<comments/>") },
                                            })
                                   .bytes);
    ASSERT_TRUE(zip);
    // Compares pointers: the lookup returns the archive's own entry, not a copy.
    EXPECT_EQ(zip->FindZippedFileEx(KSTR("/word"), KSTR("media/image1.png")), zip->GetZippedFileAt(0));
    EXPECT_EQ(
        zip->FindZippedFileEx(KSTR("/xl/worksheets/sheet1.xml"), KSTR("../../comments1.xml")), zip->GetZippedFileAt(1));
    EXPECT_EQ(zip->FindZippedFileEx(nullptr, KSTR("xl/comments1.xml")), zip->GetZippedFileAt(1));
    // The name resolves to "/word/image1.png", which does not exist. The whole path has to match,
    // so the file of that name under "word/media" is not found.
    EXPECT_FALSE(zip->FindZippedFileEx(KSTR("/word"), KSTR("image1.png")));
}
