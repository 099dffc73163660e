// The CompObj stream of embedded objects: its parts, hostile lengths, and
// every CompObj stream of the corpus read and written back.

#include "Engine/Base/CompoundFile/CompoundFile.h"
#include "Engine/Base/CompoundFile/CompoundFileHelper.h"
#include "Engine/Base/CompoundFile/CompoundFileObject.h"
#include "Engine/Base/Streams/FileInputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/MSOLEDS.h"
#include "OfficeBinary/OffCryptoTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace {

using ObjBytes = std::vector<uint8_t>;

// Returns a copy of the bytes, empty if the stream gives no buffer. A failed write is reported
// here, but the caller's comparison still runs.
ObjBytes ObjWritten(const CompObjStream& compObj)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
    EXPECT_TRUE(compObj.Write(out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return bytes ? ObjBytes(bytes, bytes + count) : ObjBytes();
}

// Appends the value low byte first whatever the host's byte order: 0x0A03 becomes 03 0A 00 00.
void ObjU32(ObjBytes& bytes, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Header (reserved bytes not zero), user type "Doc\0", clipboard format
// marker 0xFFFFFFFF with 3.
ObjBytes AnsiPart()
{
    ObjBytes b = { 1, 0, 0xFE, 0xFF };
    ObjU32(b, 0x0A03);
    // Nonzero filler, so that a writer that copied these bytes instead of zeroing them would show
    // up in the comparison with ReservedZeroed.
    for (int i = 0; i < 20; ++i)
        b.push_back(0x5A);
    // The length counts the terminating zero. The whole part is 28 + 4 + 4 + 8 = 44 bytes.
    ObjU32(b, 4);
    b.insert(b.end(), { 'D', 'o', 'c', 0 });
    ObjU32(b, 0xFFFFFFFF);
    ObjU32(b, 3);
    return b;
}

// The block and the stream are gone on return, while the tests go on to measure and write compObj,
// so it must hold its own copy of what it read. The block is exactly as long as the input, except
// that empty input gets one byte.
bool ObjRead(const ObjBytes& bytes, CompObjStream& compObj)
{
    std::unique_ptr<uint8_t[]> block(new uint8_t[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), block.get());
    Ref<MemoryInputStream> input = MemoryInputStream::Create(block.get(), static_cast<uint32_t>(bytes.size()));
    return compObj.Read(input.get());
}

// The original with the header's reserved bytes as the writer writes them.
ObjBytes ReservedZeroed(ObjBytes bytes)
{
    // Clears bytes 0 to 3 and 8 to 27 and keeps 4 to 7, which hold the version. The size check
    // allows for input shorter than the 28-byte header.
    for (size_t i = 0; i < bytes.size() && i < 28; ++i) {
        if (i < 4 || i >= 8)
            bytes[i] = 0;
    }
    return bytes;
}

} // namespace

TEST(CompObj, PartsReadAndWriteBack)
{
    // Without its Unicode part: read, written back without one.
    ObjBytes ansi = AnsiPart();
    CompObjStream compObj;
    ASSERT_TRUE(ObjRead(ansi, compObj)) << compObj.GetFailure();
    EXPECT_FALSE(compObj.m_bHasReserved1);
    EXPECT_EQ(compObj.Header_.Version_, 0x0A03u);
    // The four-byte marker and the four-byte format number.
    EXPECT_EQ(compObj.AnsiClipboardFormat.GetLength(), 8u);
    EXPECT_EQ(compObj.GetLength(), ansi.size());
    EXPECT_EQ(ObjWritten(compObj), ReservedZeroed(ansi));

    // With it: a Unicode user type of length 0 is four zero bytes.
    ObjBytes full = ansi;
    // A zero length and then 0x71B239F4 come before the Unicode part. In it, lengths count 16-bit
    // units: the clipboard text "XY" has length 2 and takes 4 + 2 * 2 = 8 bytes.
    ObjU32(full, 0);
    ObjU32(full, 0x71B239F4);
    ObjU32(full, 0);
    ObjU32(full, 2);
    full.insert(full.end(), { 'X', 0, 'Y', 0 });
    ObjU32(full, 0);
    // Reads into the object that already holds the first result, so Read must replace the earlier
    // state, including the flags for absent parts.
    ASSERT_TRUE(ObjRead(full, compObj)) << compObj.GetFailure();
    EXPECT_TRUE(compObj.m_bHasUnicodePart);
    EXPECT_EQ(compObj.UnicodeUserType.GetLength(), 4u);
    EXPECT_EQ(compObj.UnicodeClipboardFormat.GetLength(), 8u);
    EXPECT_EQ(compObj.GetLength(), full.size());
    EXPECT_EQ(ObjWritten(compObj), ReservedZeroed(full));
}

TEST(CompObj, HostileLengthsFailCleanly)
{
    struct Case {
        const char* what;
        ObjBytes bytes;
    };
    ObjBytes hugeAnsi(28, 0);
    ObjU32(hugeAnsi, 0xFFFFFFFF);
    // The last 8 bytes, marker and format number, are swapped for a text length of 0xFFFFFFF0.
    // That is close enough to the 32-bit limit for a sum with an offset to wrap.
    ObjBytes hugeFormat = AnsiPart();
    hugeFormat.resize(hugeFormat.size() - 8);
    ObjU32(hugeFormat, 0xFFFFFFF0);
    // 0xFFFFFFFD stands where the Unicode clipboard marker goes and is -3 as a signed number. It
    // must be refused, unlike the 0xFFFFFFFF that the ANSI part uses.
    ObjBytes badMarker = AnsiPart();
    for (uint32_t v : { 0u, 0x71B239F4u, 0u, 0xFFFFFFFDu, 0u })
        ObjU32(badMarker, v);
    // 0x7FFFFFFF units are 0xFFFFFFFE bytes, which still fits in 32 bits, but adding the four-byte
    // length field would wrap to 2.
    ObjBytes hugeUnicode = AnsiPart();
    for (uint32_t v : { 0u, 0x71B239F4u, 0x7FFFFFFFu })
        ObjU32(hugeUnicode, v);
    const Case cases[] = {
        { "header cut short", ObjBytes(20, 0) },
        { "ANSI string of 4 GB", hugeAnsi },
        { "ANSI clipboard text past the end", hugeFormat },
        { "Unicode clipboard marker -3", badMarker },
        { "Unicode user type past the end", hugeUnicode },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompObjStream compObj;
        // Bad input is reported by a false result and a failure text. An exception escaping from
        // Read would fail the test.
        EXPECT_FALSE(ObjRead(c.bytes, compObj));
        EXPECT_FALSE(compObj.GetFailure().empty());
    }
}

TEST(CompObj, EveryCorpusStreamWritesBack)
{
    if (test::ManifestRows().empty())
        GTEST_SKIP() << "corpus absent";
    uint32_t streams = 0, files = 0;
    for (const test::ManifestRow& row : test::ManifestRows()) {
        if (row.encrypted
            || (row.format != "doc" && row.format != "xls" && row.format != "ppt" && row.format != "ole2"))
            continue;
        RefPtr<CompoundFile> file = CompoundFileHelper::OpenCompoundFileFromStream(
            FileInputStream::Create(test::CorpusDir() + "/" + row.path));
        // Files that can't be opened as compound files are passed over, not counted as failures.
        if (!file)
            continue;
        bool counted = false;
        for (uint32_t i = 0; i < file->GetObjectCount(); ++i) {
            auto* stream = DynamicCast<CompoundFileStream>(file->GetObjectAt(i));
            // The name begins with the character U+0001. The literal is in two pieces because a
            // hex escape takes every hex digit after it, and the C of "CompObj" is one.
            if (!stream || !stream->GetName()
                || stream->GetName()->View()
                    != u"\x01"
                       u"CompObj"
                || stream->IsDamaged())
                continue;
            // The content has to be loaded before GetBytes and GetDataLength are used below.
            if (!CompoundFileHelper::LoadCompoundFileStream(*file, *stream))
                continue;
            SCOPED_TRACE(row.path);
            ObjBytes original(stream->GetBytes(), stream->GetBytes() + stream->GetDataLength());
            CompObjStream compObj;
            // Its CompObj stream holds lines of text, not a CompObj: the
            // user type's length (from "7994") runs past the stream.
            if (row.path == "poi/poifs/60256.bin") {
                EXPECT_FALSE(ObjRead(original, compObj));
                continue;
            }
            EXPECT_TRUE(ObjRead(original, compObj)) << compObj.GetFailure();
            EXPECT_EQ(compObj.GetLength(), original.size());
            EXPECT_EQ(ObjWritten(compObj), ReservedZeroed(original));
            ++streams;
            // A file with several such streams adds to the file count only once.
            files += counted ? 0 : 1;
            counted = true;
        }
    }
    std::printf("CompObj streams written back: %u in %u files\n", streams, files);
    // Without this, a corpus in which no stream was found or all were skipped would pass
    // unnoticed.
    EXPECT_GT(streams, 0u);
}
