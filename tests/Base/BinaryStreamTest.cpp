/*
 * Drives the memory, file and comparing streams through their public calls, checking bytes,
 * position and failure state between steps. On the input side a read that does not fit raises
 * "Read Error" or answers false, and the failure then sticks until SetOffset. On the output side a
 * position can be moved back to patch earlier bytes but not past what was written. Typed fields
 * are little-endian in both directions, and many tests mix them with block calls to show that both
 * share one position. Reference counts and dropped parents show who keeps a buffer alive.
 */
#include "Engine/Base/Helpers/MobileHelperBinary.h"
#include "Engine/Base/Streams/ComparingOutputStream.h"
#include "Engine/Base/Streams/FileInputStream.h"
#include "Engine/Base/Streams/FileOutputStream.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Streams/SharedBytes.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kelmo;

namespace {

// The exception a read past the end must raise: name and reason both
// "Read Error".
#define EXPECT_READ_ERROR(statement)                                                                                   \
    do {                                                                                                               \
        try {                                                                                                          \
            statement;                                                                                                 \
            ADD_FAILURE() << "no Read Error from " #statement;                                                         \
        } catch (const EngineException& e) {                                                                           \
            EXPECT_EQ(e.Name(), "Read Error");                                                                         \
            EXPECT_EQ(e.Reason(), "Read Error");                                                                       \
        }                                                                                                              \
    } while (0)

// Owns a fresh directory for one test and removes it with its contents when the test leaves scope.
// Creation can fail, which leaves the path empty, so tests assert ok() before building file names.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-streams-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real directory name
        // after a successful call.
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        // With an error code, a failed removal is reported through ec instead of being thrown out
        // of the destructor.
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const char* name) const { return m_path + "/" + name; }
    bool ok() const { return !m_path.empty(); }

private:
    std::string m_path;
};

// A file that cannot be opened reads as an empty vector, so a comparison with expected bytes fails
// rather than the helper.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Ref<String> Path(const std::string& utf8)
{
    return String::CreateFromUTF8Lossy(utf8);
}

// A source that hands out at most `step` bytes per read and, every other
// time it is asked, has nothing yet but says more may come.
class TricklingStream final : public BaseBinaryInputStream {
public:
    static Ref<TricklingStream> Create(std::vector<uint8_t> bytes, uint32_t step)
    {
        return adoptRef(new TricklingStream(std::move(bytes), step));
    }
    // The flag flips on each call and starts false, so calls one, three and five report bytes
    // while two and four do not. While bytes remain, wait stays true, telling the caller to ask
    // again; at the end both answers are false, which is what lets a reader give up.
    bool HasBytesAvailable(bool& wait) override
    {
        wait = m_pos < m_bytes.size();
        m_ready = !m_ready;
        return m_ready && m_pos < m_bytes.size();
    }
    uint32_t GetLength() override { return static_cast<uint32_t>(m_bytes.size()); }
    int64_t ReadData(uint8_t* buffer, uint32_t offset, uint32_t count) override
    {
        // The smallest of the request, the step and what is left, so a read never passes the end
        // and returns 0 there. With step 3, a request for 8 bytes is met by 3, 3 and 2.
        uint32_t n = std::min<uint32_t>({ count, m_step, static_cast<uint32_t>(m_bytes.size() - m_pos) });
        std::memcpy(buffer + offset, m_bytes.data() + m_pos, n);
        m_pos += n;
        return n;
    }
    uint32_t GetOffsetPastWindow() override { return m_pos; }

private:
    TricklingStream(std::vector<uint8_t> bytes, uint32_t step) : m_bytes(std::move(bytes)), m_step(step) { }
    std::vector<uint8_t> m_bytes;
    uint32_t m_step;
    uint32_t m_pos = 0;
    bool m_ready = false;
};

// 32 bytes in the order in which ExpectRecord reads them. The values are chosen to show mistakes
// in assembly: -2 needs its sign kept, and the 64-bit value has its top bit set and a different
// value in each byte.
const std::vector<uint8_t> kRecord = {
    0xFE, 0xFF, // short -2
    0x34, 0x12, // ushort 0x1234
    0xFF, 0xFF, 0xFF, 0x7F, // int 0x7FFFFFFF
    0x78, 0x56, 0x34, 0x12, // uint 0x12345678
    0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x81, // u64 0x8102030405060708
    0x00, 0x00, 0xC0, 0x3F, // float 1.5
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0, // double -2.5
};

// Reads the fields in the order of kRecord and leaves the stream 32 bytes further on, so a caller
// can then check the end of the stream.
void ExpectRecord(BaseBinaryInputStream& s)
{
    EXPECT_EQ(s.ReadShort(), -2);
    EXPECT_EQ(s.ReadUShort(), 0x1234);
    EXPECT_EQ(s.ReadInt(), 0x7FFFFFFF);
    EXPECT_EQ(s.ReadUInt(), 0x12345678u);
    EXPECT_EQ(s.ReadULongLong(), 0x8102030405060708ull);
    EXPECT_EQ(s.ReadFloat(), 1.5f);
    EXPECT_EQ(s.ReadDouble(), -2.5);
}

} // namespace

TEST(MemoryInputStream, TypedReadsAreLittleEndian)
{
    Ref<MemoryInputStream> s = MemoryInputStream::Create(kRecord.data(), static_cast<uint32_t>(kRecord.size()));
    ExpectRecord(s);
    EXPECT_EQ(s->GetOffset(), kRecord.size());
    EXPECT_READ_ERROR(s->ReadByte());
}

TEST(BaseBinaryInputStream, ReadsAssembleAcrossTricklingSources)
{
    // Step 1 splits every field, 3 and 7 make the pieces end at uneven places within fields, and
    // 4096 exceeds the record, so the step never limits a read.
    for (uint32_t step : { 1u, 3u, 7u, 4096u }) {
        SCOPED_TRACE(step);
        Ref<TricklingStream> s = TricklingStream::Create(kRecord, step);
        ExpectRecord(s);
        EXPECT_READ_ERROR(s->ReadByte());
        EXPECT_TRUE(s->HasReadFailed());
    }
}

TEST(MemoryInputStream, ShortReadRaisesOrAnswersFalseAndSticks)
{
    const uint8_t bytes[] = { 0x01, 0x02, 0x03 };
    Ref<MemoryInputStream> s = MemoryInputStream::Create(bytes, 3);
    EXPECT_EQ(s->ReadUShort(), 0x0201);
    // Two of three bytes are used, so one is left where four are needed.
    EXPECT_READ_ERROR(s->ReadUInt());
    uint8_t buffer[4];
    // With false as the last argument the same failure comes back as a result instead of an
    // exception.
    EXPECT_FALSE(s->ReadDataEx(buffer, 0, 4, false));

    // A failed read moves nothing, and every later read fails too, even one
    // that would fit.
    Ref<MemoryInputStream> t = MemoryInputStream::Create(bytes, 3);
    EXPECT_READ_ERROR(t->ReadUInt());
    EXPECT_EQ(t->GetOffset(), 0u);
    EXPECT_TRUE(t->HasReadFailed());
    EXPECT_READ_ERROR(t->ReadByte());
    EXPECT_FALSE(t->ReadDataEx(buffer, 0, 1, false));
    // ReadData answers -1 on a failed stream. That differs from the 0 a healthy stream gives at
    // its end.
    EXPECT_EQ(t->ReadData(buffer, 0, 1), -1);
    // Starts true so that the check shows the call cleared it: a failed stream must not tell its
    // reader to wait for more.
    bool wait = true;
    EXPECT_FALSE(t->HasBytesAvailable(wait));
    EXPECT_FALSE(wait);
    // Relative moves keep the failure; an explicit SetOffset starts afresh.
    t->Skip(1);
    // Offset 1 and back to 0, where a byte would fit, so the read below can fail only because of
    // the kept failure.
    t->Rewind(1);
    EXPECT_READ_ERROR(t->ReadByte());
    EXPECT_TRUE(t->SetOffset(1));
    // From offset 1 the bytes 02 03 give 0x0302.
    EXPECT_EQ(t->ReadUShort(), 0x0302);
}

// The typed reads take their bytes inline: every other call of the stream
// must still see one place, and a failure, kept by a relative move, must
// stop them as it stops the others.
TEST(MemoryInputStream, InlineTypedReadsKeepOnePlace)
{
    const uint8_t bytes[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    Ref<MemoryInputStream> s = MemoryInputStream::Create(bytes, sizeof bytes);
    EXPECT_EQ(s->ReadUShort(), 0x0201);
    EXPECT_EQ(s->GetOffset(), 2u);
    // The bytes hold their own index plus one, so each value read shows where it came from: after
    // the first two are read, 10 of 12 remain and the next byte is 3.
    EXPECT_EQ(s->GetBytesRemaining(), 10u);
    EXPECT_EQ(s->ReadByte(), 3);
    uint8_t buffer[2];
    EXPECT_EQ(s->ReadData(buffer, 0, 2), 2);
    EXPECT_EQ(buffer[1], 5);
    EXPECT_EQ(s->ReadUShort(), 0x0706);
    // Taking the two-byte view moves the parent from 7 to 9 at once; reading the view afterwards
    // does not move it again.
    Ref<MemoryInputStream> view = s->ReadSubStream(2);
    EXPECT_EQ(view->ReadUShort(), 0x0908);
    EXPECT_EQ(s->GetOffset(), 9u);
    // Borrowed bytes are not shared, and the refusal moves nothing.
    std::span<const uint8_t> shared;
    RefPtr<Object> owner;
    EXPECT_FALSE(s->ShareBytes(1, shared, owner));
    EXPECT_EQ(s->ReadUShort(), 0x0B0A);
    EXPECT_EQ(s->Skip(0), 11u);
    // One byte is left at offset 11, so the field fails and the offset stays. The rewind to 7
    // leaves room for both reads that follow, yet they fail until SetOffset is called.
    EXPECT_READ_ERROR(s->ReadUShort());
    EXPECT_EQ(s->GetOffset(), 11u);
    s->Rewind(4);
    EXPECT_READ_ERROR(s->ReadUShort());
    EXPECT_READ_ERROR(s->ReadUInt());
    EXPECT_EQ(s->GetOffset(), 7u);
    EXPECT_TRUE(s->SetOffset(10));
    EXPECT_EQ(s->ReadUShort(), 0x0C0B);
    EXPECT_EQ(s->GetBytesRemaining(), 0u);
    EXPECT_READ_ERROR(s->ReadByte());
}

TEST(MemoryInputStream, ViewAtOffsetReadsOnlyItsBytes)
{
    uint8_t bytes[20];
    for (int i = 0; i < 20; ++i)
        bytes[i] = static_cast<uint8_t>(i);
    // A window of four bytes, 10 to 13, in a larger array. Offsets count from the start of the
    // window, and the bytes after it must stay out of reach although they exist.
    Ref<MemoryInputStream> s = MemoryInputStream::Create(bytes, 10, 4);
    EXPECT_EQ(s->GetLength(), 4u);
    EXPECT_EQ(s->GetOffset(), 0u);
    EXPECT_EQ(s->ReadByte(), 10);
    // A request for 100 is cut to the three bytes left. They are copied to the front of the same
    // array, which lies outside the window being read.
    EXPECT_EQ(s->ReadData(bytes, 0, 100), 3);
    EXPECT_EQ(bytes[0], 11);
    EXPECT_EQ(bytes[2], 13);
    // At the end, without an earlier failure, the answer is 0 and not -1.
    EXPECT_EQ(s->ReadData(bytes, 0, 100), 0);
}

TEST(MemoryInputStream, OffsetMovesNeverWrap)
{
    std::vector<uint8_t> bytes(0x300, 0xAB);
    Ref<MemoryInputStream> s = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Each row sets an offset, makes one move and expects both the returned and the stored offset.
    // In "skip saturates", 0x20 + 0xFFFFFFF0 would wrap to 0x10, inside the buffer, so the sum has
    // to stop at 0xFFFFFFFF. In "boundary up", 0x207 lies 7 past the base and goes to 8 past it.
    // An offset before the base moves to the base, and a boundary of 0 moves nothing.
    struct Case {
        const char* what;
        uint32_t start;
        uint32_t (*move)(BaseBinaryInputStream&);
        uint32_t expected;
    } cases[] = {
        { "rewind past start", 30, [](BaseBinaryInputStream& x) { return x.Rewind(100); }, 0 },
        { "rewind 0", 30, [](BaseBinaryInputStream& x) { return x.Rewind(0); }, 30 },
        { "skip 0", 30, [](BaseBinaryInputStream& x) { return x.Skip(0); }, 30 },
        { "skip", 30, [](BaseBinaryInputStream& x) { return x.Skip(5); }, 35 },
        { "skip saturates", 0x20, [](BaseBinaryInputStream& x) { return x.Skip(0xFFFFFFF0u); }, 0xFFFFFFFFu },
        { "boundary up", 0x207, [](BaseBinaryInputStream& x) { return x.MoveToBoundary(0x200, 4); }, 0x208 },
        { "boundary on", 0x208, [](BaseBinaryInputStream& x) { return x.MoveToBoundary(0x200, 4); }, 0x208 },
        { "boundary before base", 0x1FE, [](BaseBinaryInputStream& x) { return x.MoveToBoundary(0x200, 8); }, 0x200 },
        { "boundary 0", 0x207, [](BaseBinaryInputStream& x) { return x.MoveToBoundary(0, 0); }, 0x207 },
        { "boundary saturates", 0xFFFFFFFEu, [](BaseBinaryInputStream& x) { return x.MoveToBoundary(0, 0x100); },
            0xFFFFFFFFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The offset may lie far past the 0x300 bytes: the last row starts at 0xFFFFFFFE. Such a
        // place is refused by the reads, not here.
        s->SetOffset(c.start);
        EXPECT_EQ(c.move(s), c.expected);
        EXPECT_EQ(s->GetOffset(), c.expected);
    }
    // Past the end every read fails instead of reaching beyond the buffer.
    s->SetOffset(0x20);
    s->Skip(0xFFFFFFF0u);
    EXPECT_EQ(s->GetBytesRemaining(), 0u);
    EXPECT_READ_ERROR(s->ReadByte());
    EXPECT_READ_ERROR(s->ReadUInt());
    uint8_t buffer[4];
    EXPECT_EQ(s->ReadData(buffer, 0, 4), -1);
    // Clears the failure and stands on the last byte, so this read fails because a two-byte field
    // does not fit, not because of the earlier errors.
    s->SetOffset(0x2FF);
    EXPECT_READ_ERROR(s->ReadUShort());
}

TEST(MemoryInputStream, EveryTruncatedPrefixFailsAndNothingIsOverRead)
{
    // Each prefix sits at the very end of its own heap block, so a read one
    // byte too far is caught by the address sanitizer.
    for (size_t cut = 0; cut <= kRecord.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::unique_ptr<uint8_t[]> block(new uint8_t[cut == 0 ? 1 : cut]);
        std::memcpy(block.get(), kRecord.data(), cut);
        Ref<MemoryInputStream> s = MemoryInputStream::Create(block.get(), static_cast<uint32_t>(cut));
        // Set only when no read has raised. A cut of 5, for example, gets through both 16-bit
        // fields and fails in ReadInt with one byte left.
        bool complete = false;
        try {
            s->ReadShort();
            s->ReadUShort();
            s->ReadInt();
            s->ReadUInt();
            s->ReadULongLong();
            s->ReadFloat();
            s->ReadDouble();
            complete = true;
        } catch (const EngineException& e) {
            EXPECT_EQ(e.Name(), "Read Error");
        }
        EXPECT_EQ(complete, cut == kRecord.size());
    }
}

// One view pointed at record after record: each sees its bytes from their
// start, afresh after a failure, and holds the buffer only while in use.
TEST(MemoryInputStream, AReusedViewFollowsEachRecord)
{
    Ref<Data> data = Data::Create(std::vector<uint8_t> { 1, 2, 3, 4, 5, 6, 7 });
    Ref<MemoryInputStream> parent = MemoryInputStream::CreateWithData(data);
    // The count with the test and the parent holding the buffer. The later checks compare against
    // it to see whether the view has a hold of its own.
    const uint32_t held = data->RefCount();
    // Starts over no bytes at all; ReadSubStreamInto later points this same object at each record.
    Ref<MemoryInputStream> view = MemoryInputStream::Create(nullptr, 0);
    parent->ReadSubStreamInto(*view, 2);
    EXPECT_EQ(parent->GetOffset(), 2u);
    EXPECT_EQ(view->GetLength(), 2u);
    EXPECT_EQ(view->GetOffset(), 0u);
    EXPECT_EQ(view->GetBytesRemaining(), 2u);
    EXPECT_EQ(view->ReadUShort(), 0x0201);
    EXPECT_READ_ERROR(view->ReadByte());
    EXPECT_TRUE(view->HasReadFailed());
    EXPECT_GT(data->RefCount(), held);
    // Pointing the view at the next three bytes also clears the failure it met in the first record
    // and puts its offset back to 0.
    parent->ReadSubStreamInto(*view, 3);
    EXPECT_FALSE(view->HasReadFailed());
    EXPECT_EQ(view->GetLength(), 3u);
    EXPECT_EQ(view->ReadByte(), 3);
    EXPECT_EQ(view->GetOffset(), 1u);
    EXPECT_EQ(parent->GetOffset(), 5u);
    // Its bytes can be shared like any view's.
    std::span<const uint8_t> shared;
    RefPtr<Object> owner;
    // The view stands one byte into { 3, 4, 5 }, so the shared bytes are 4 and 5. The owner handed
    // out is the data object itself, not the view.
    ASSERT_TRUE(view->ShareBytes(2, shared, owner));
    EXPECT_EQ(owner.get(), data.get());
    EXPECT_EQ(std::vector<uint8_t>(shared.begin(), shared.end()), (std::vector<uint8_t> { 4, 5 }));
    // The owner is a hold of its own and has to go first, or the count below would stay above its
    // starting value after Release.
    owner = nullptr;
    view->Release();
    EXPECT_EQ(data->RefCount(), held);
    EXPECT_EQ(view->GetLength(), 0u);
    EXPECT_READ_ERROR(view->ReadByte());
    // More than is left fails the parent and leaves it where it was.
    EXPECT_READ_ERROR(parent->ReadSubStreamInto(*view, 3));
    EXPECT_TRUE(parent->HasReadFailed());
    parent->SetOffset(5);
    parent->ReadSubStreamInto(*view, 2);
    EXPECT_EQ(view->ReadUShort(), 0x0706);
    EXPECT_EQ(parent->GetBytesRemaining(), 0u);

    // Over a buffer the parent owns, the view holds the parent.
    auto* owned = static_cast<uint8_t*>(std::malloc(4));
    std::memcpy(owned, "\x0A\x0B\x0C\x0D", 4);
    // The last argument hands the block to the stream, so the test does not free it.
    RefPtr<MemoryInputStream> ownedParent = MemoryInputStream::Create(owned, 0, 4, true);
    ownedParent->ReadSubStreamInto(*view, 4);
    // Drops the test's only reference to the parent. The read below works only because the view
    // keeps the parent, and through it the block.
    ownedParent = nullptr;
    EXPECT_EQ(view->ReadUInt(), 0x0D0C0B0Au);
    view->Release();
}

TEST(MemoryInputStream, SubViewsClampAndKeepBytesAlive)
{
    auto* owned = static_cast<uint8_t*>(std::malloc(8));
    for (int i = 0; i < 8; ++i)
        owned[i] = static_cast<uint8_t>(0x10 + i);
    RefPtr<MemoryInputStream> record;
    {
        // The window starts two bytes into the block and holds 0x12 to 0x17. After one byte and a
        // record of three, two bytes are left.
        Ref<MemoryInputStream> parent = MemoryInputStream::Create(owned, 2, 6, true);
        EXPECT_EQ(parent->ReadByte(), 0x12);
        record = parent->ReadSubStream(3);
        EXPECT_EQ(parent->GetOffset(), 4u);
        // A record longer than what is left fails the parent.
        EXPECT_READ_ERROR(parent->ReadSubStream(3));
        EXPECT_TRUE(parent->HasReadFailed());
        // CreateSubStream counts from the start of the parent's window, not from its current
        // offset, and works although the parent has failed. Of the 100 bytes asked for, the two
        // from offset 4 on remain; a start past the end gives an empty view.
        Ref<MemoryInputStream> clamped = parent->CreateSubStream(4, 100);
        EXPECT_EQ(clamped->GetLength(), 2u);
        Ref<MemoryInputStream> empty = parent->CreateSubStream(100, 5);
        EXPECT_EQ(empty->GetLength(), 0u);
        EXPECT_READ_ERROR(empty->ReadByte());
    }
    // The parent is gone; the view still holds the owned block.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetLength(), 3u);
    EXPECT_EQ(record->ReadByte(), 0x13);
    EXPECT_EQ(record->ReadUShort(), 0x1514);
    EXPECT_READ_ERROR(record->ReadByte());

    RefPtr<MemoryInputStream> overData;
    {
        Ref<Data> data = Data::Create(std::vector<uint8_t> { 1, 2, 3 });
        overData = MemoryInputStream::CreateWithData(data);
        // One hold is the local reference and one the stream's. When the block ends, the stream's
        // is the one that keeps the bytes for the reads below.
        EXPECT_EQ(data->RefCount(), 2u);
    }
    EXPECT_EQ(overData->ReadByte(), 1);
    EXPECT_EQ(overData->CreateSubStream(1, 2)->ReadUShort(), 0x0302);
}

// Bytes shared only where a holder keeps them alive and they never change;
// anywhere else a reader gets its own copy.
TEST(SharedBytes, ViewOnlyWhatStaysAliveAndUnchanged)
{
    const std::vector<uint8_t> source { 9, 1, 2, 3, 4, 5 };
    auto* owned = static_cast<uint8_t*>(std::malloc(source.size()));
    std::memcpy(owned, source.data(), source.size());
    Ref<MutableData> growing = MutableData::Create(source);
    // Whether bytes are shared depends on what the stream stands on. Borrowed memory has no holder
    // and mutable data may change, so both are copied; an owned block and immutable data, directly
    // or through a sub-view, are shared.
    struct Case {
        const char* name;
        Ref<MemoryInputStream> stream;
        bool shares;
    } cases[] = {
        { "borrowed", MemoryInputStream::Create(source.data(), static_cast<uint32_t>(source.size())), false },
        { "owned", MemoryInputStream::Create(owned, 0, static_cast<uint32_t>(source.size()), true), true },
        { "data", MemoryInputStream::CreateWithData(Data::Create(std::vector<uint8_t>(source))), true },
        { "sub-view of data",
            MemoryInputStream::CreateWithData(Data::Create(std::vector<uint8_t>(source)))->CreateSubStream(0, 6),
            true },
        { "mutable data", MemoryInputStream::CreateWithData(growing), false },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves off the start, so that the pointer check below also proves that the shared view
        // begins at the current offset.
        EXPECT_EQ(c.stream->ReadByte(), 9);
        SharedBytes bytes = SharedBytes::Read(*c.stream, 3);
        EXPECT_EQ(bytes.IsShared(), c.shares);
        EXPECT_EQ(bytes.Vector(), (std::vector<uint8_t> { 1, 2, 3 }));
        // Shared bytes point into the stream's own buffer, one past its start; a copy lies
        // elsewhere.
        EXPECT_EQ(bytes.data() == c.stream->GetBytes() + 1, c.shares);
        EXPECT_EQ(c.stream->GetOffset(), 4u);
        // Past the end: Read Error, the position kept.
        EXPECT_READ_ERROR(SharedBytes::Read(*c.stream, 3));
        EXPECT_EQ(c.stream->GetOffset(), 4u);
        // The view outlives its stream.
        c.stream = MemoryInputStream::Create(nullptr, 0);
        EXPECT_EQ(bytes, SharedBytes(std::vector<uint8_t> { 1, 2, 3 }));
    }
    // A changed buffer never shows through a copy.
    SharedBytes copied = SharedBytes::Read(*MemoryInputStream::CreateWithData(growing), 2);
    // Changes the first byte after the read. The copy must still show 9.
    growing->MutableBytes()[0] = 0xEE;
    EXPECT_EQ(copied.Vector(), (std::vector<uint8_t> { 9, 1 }));
}

TEST(MemoryOutputStream, OverwritesThenAppendsAndKeepsPositionInside)
{
    Ref<MemoryOutputStream> s = MemoryOutputStream::Create(16);
    uint32_t count = 99;
    // Before the first write there are no bytes to point at: the pointer is null and the count is
    // set to 0, whatever capacity was asked for.
    EXPECT_EQ(s->GetBytes(&count), nullptr);
    EXPECT_EQ(count, 0u);
    // The second argument is an offset into the source, so "ABCD" is written and the two dots are
    // skipped.
    EXPECT_EQ(s->WriteData(reinterpret_cast<const uint8_t*>("..ABCD"), 2, 4), 4);
    EXPECT_TRUE(s->SetPosition(1));
    EXPECT_EQ(s->WriteData(reinterpret_cast<const uint8_t*>("xy"), 0, 2), 2);
    EXPECT_EQ(s->GetPosition(), 3u);
    const uint8_t* bytes = s->GetBytes(&count);
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), "AxyD");
    // The length is 4, and a position may be at most the length. The refused seek leaves the
    // position at 3.
    EXPECT_FALSE(s->SetPosition(5));
    EXPECT_EQ(s->GetPosition(), 3u);
    // Overwriting across the end appends the rest.
    EXPECT_TRUE(s->WriteByte('z'));
    EXPECT_EQ(s->WriteData(reinterpret_cast<const uint8_t*>("123"), 0, 3), 3);
    // The copy is the caller's to free and is separate from the stream's buffer.
    uint8_t* copy = s->GetBytesCopy(count);
    ASSERT_EQ(count, 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy), 7), "Axyz123");
    std::free(copy);
    // Writing from the stream's own bytes survives the buffer growing.
    s->SetPosition(7);
    bytes = s->GetBytes(&count);
    // The source pointer lies in the very buffer being extended. If the buffer moves while
    // growing, the bytes must still come from valid memory, so the seven must appear twice.
    EXPECT_EQ(s->WriteData(bytes, 0, 7), 7);
    bytes = s->GetBytes(&count);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), count), "Axyz123Axyz123");
}

TEST(MemoryOutputStream, ExistingBuffersAreOverwrittenAdoptedOrShared)
{
    Ref<MutableData> shared = MutableData::Create(std::vector<uint8_t>(10, 0xEE));
    {
        // Passing a plain pointer shares the buffer, hence the count of 2. Writing starts at 0
        // over the bytes already there, and the length stays 10 because three bytes do not reach
        // the end.
        Ref<MemoryOutputStream> s = MemoryOutputStream::CreateWithData(shared.get());
        EXPECT_EQ(shared->RefCount(), 2u);
        EXPECT_EQ(s->WriteData(reinterpret_cast<const uint8_t*>("abc"), 0, 3), 3);
        EXPECT_EQ(s->GetPosition(), 3u);
    }
    EXPECT_EQ(shared->RefCount(), 1u);
    EXPECT_EQ(shared->Length(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shared->Bytes()), 4), "abc\xEE");

    Ref<MutableData> adopted = MutableData::Create(4);
    MutableData* raw = adopted.get();
    // Moving the reference in gives the stream the only hold, so the count is 1. The raw pointer
    // is kept only to check that TakeData returns the same object.
    Ref<MemoryOutputStream> s = MemoryOutputStream::CreateWithData(std::move(adopted));
    EXPECT_EQ(raw->RefCount(), 1u);
    EXPECT_TRUE(s->WriteByte(7));
    RefPtr<MutableData> taken = s->TakeData();
    EXPECT_EQ(taken.get(), raw);
    EXPECT_EQ(s->GetPosition(), 0u);
    EXPECT_EQ(s->GetData(), nullptr);
    // A second take gives null, unlike the first take from a stream that was never written, which
    // gives an empty buffer.
    EXPECT_EQ(s->TakeData(), nullptr);
    // After the take a write starts a fresh buffer.
    EXPECT_TRUE(s->WriteByte(9));
    ASSERT_NE(s->GetData(), nullptr);
    EXPECT_EQ(s->GetData()->Length(), 1u);
}

TEST(MemoryOutputStream, TakeDataOfNothingIsAnEmptyBufferWithTheCapacity)
{
    Ref<MemoryOutputStream> s = MemoryOutputStream::Create(64);
    RefPtr<MutableData> data = s->TakeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Length(), 0u);
    EXPECT_GE(data->Storage().capacity(), 64u);
}

// Fields written inline into a buffer the stream holds alone, against the
// same writes into a plain vector: typed fields, single bytes and blocks,
// seeks back to patch earlier bytes, writes across the end of the room
// kept past the bytes written and of the capacity, and the buffer looked
// at (after which its length is what was written, room gone) or taken.
TEST(MemoryOutputStream, FieldsWrittenInlineMatchPlainWrites)
{
    // The capacities run from none, through one soon outgrown, to larger ones, so that growth is
    // met at different points of the same sequence of writes.
    for (uint32_t capacity : { 0u, 16u, 70000u, 300000u }) {
        for (bool lookAtIt : { false, true }) {
            SCOPED_TRACE(std::to_string(capacity) + (lookAtIt ? " looked at" : ""));
            Ref<MemoryOutputStream> out = MemoryOutputStream::Create(capacity);
            std::vector<uint8_t> model;
            uint32_t position = 0;
            // Does the same to the vector as one write does to the stream: overwrites while inside
            // the bytes, appends from the end on, and moves the position by one for each byte.
            auto put = [&](const std::vector<uint8_t>& bytes) {
                for (uint8_t b : bytes) {
                    if (position < model.size())
                        model[position] = b;
                    else
                        model.push_back(b);
                    ++position;
                }
            };
            uint32_t seed = 7;
            for (int step = 0; step < 40000; ++step) {
                // A fixed start makes each run repeat the same sequence, and the unsigned
                // arithmetic wraps in a defined way. The shift keeps 24 bits, so the top byte of
                // every 32-bit field is 0.
                seed = seed * 1103515245u + 12345u;
                const uint32_t value = seed >> 8;
                switch (seed % 7) {
                case 0:
                case 1:
                    ASSERT_TRUE(MobileHelperBinary::WriteUInt(out.get(), value));
                    put({ uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24) });
                    break;
                case 2:
                    ASSERT_TRUE(MobileHelperBinary::WriteUShort(out.get(), uint16_t(value)));
                    put({ uint8_t(value), uint8_t(value >> 8) });
                    break;
                case 3:
                    ASSERT_TRUE(MobileHelperBinary::WriteByte(out.get(), uint8_t(value)));
                    put({ uint8_t(value) });
                    break;
                case 4: {
                    // 0 to 299 copies of one byte. Empty blocks occur and must succeed without
                    // moving the position.
                    std::vector<uint8_t> block(value % 300, uint8_t(value));
                    ASSERT_TRUE(
                        MobileHelperBinary::WriteData(out.get(), block.data(), 0, static_cast<uint32_t>(block.size())));
                    put(block);
                    break;
                }
                case 5: {
                    // Back to patch a length, then on to the end again.
                    const uint32_t back = position - std::min<uint32_t>(position, value % 64);
                    ASSERT_TRUE(out->SetPosition(back));
                    position = back;
                    ASSERT_TRUE(MobileHelperBinary::WriteByte(out.get(), 0xA5));
                    put({ 0xA5 });
                    // For even values the position stays inside, so that the following writes
                    // overwrite old bytes and may then cross the end.
                    if (value & 1) {
                        ASSERT_TRUE(out->SetPosition(static_cast<uint32_t>(model.size())));
                        position = static_cast<uint32_t>(model.size());
                    }
                    break;
                }
                default:
                    // One past the written bytes is refused even if the buffer has room there. The
                    // position check after the switch shows that the refusal moved nothing.
                    EXPECT_FALSE(out->SetPosition(static_cast<uint32_t>(model.size()) + 1));
                    if (lookAtIt && value % 50 == 0) {
                        // Looking at the buffer must show the written length, not the room kept
                        // past it. The writes that follow then continue from a buffer without that
                        // room.
                        ASSERT_EQ(out->GetData()->Length(), model.size());
                    }
                    break;
                }
                ASSERT_EQ(out->GetPosition(), position);
            }
            uint32_t count = 0;
            const uint8_t* bytes = out->GetBytes(&count);
            ASSERT_EQ(count, model.size());
            EXPECT_TRUE(std::equal(model.begin(), model.end(), bytes));
            if (lookAtIt) {
                EXPECT_EQ(out->GetData()->Span().size(), model.size());
            }
            RefPtr<MutableData> taken = out->TakeData();
            ASSERT_TRUE(taken);
            EXPECT_EQ(taken->Vector(), model);
            // A fresh buffer after the take.
            ASSERT_TRUE(MobileHelperBinary::WriteUInt(out.get(), 0x01020304));
            // The same stream must work again after its buffer is gone: position 0, new storage,
            // low byte first.
            EXPECT_EQ(out->GetData()->Vector(), (std::vector<uint8_t> { 4, 3, 2, 1 }));
        }
    }
}

// A buffer the caller still holds is never given room past its bytes: its
// length is always what was written.
TEST(MemoryOutputStream, ABufferSharedWithTheCallerKeepsItsLength)
{
    // Shared through a plain pointer, so the test can watch the length after each field: 4, 8, 12
    // and so on up to 400.
    Ref<MutableData> shared = MutableData::Create(1000);
    Ref<MemoryOutputStream> out = MemoryOutputStream::CreateWithData(shared.get());
    for (uint32_t i = 0; i < 100; ++i) {
        ASSERT_TRUE(MobileHelperBinary::WriteUInt(out.get(), i));
        ASSERT_EQ(shared->Length(), 4 * (i + 1));
    }
    // The caller shortens the buffer while the stream stands at 400. The seek to 2 has to be
    // judged against the new length, and the four bytes written there end exactly at 6.
    shared->SetLength(6);
    ASSERT_TRUE(out->SetPosition(2));
    ASSERT_TRUE(MobileHelperBinary::WriteUInt(out.get(), 0xFFFFFFFF));
    EXPECT_EQ(shared->Vector(), (std::vector<uint8_t> { 0, 0, 0xFF, 0xFF, 0xFF, 0xFF }));
}

// Writes in pieces against "abcdef": a match needs every byte, equal, and
// nothing past them. A differing byte is noted, not refused (a later write
// may patch it); only a write past the end fails, and every one after it.
TEST(ComparingOutputStream, MatchesOnlyTheWholeExpectedBytes)
{
    const uint8_t expected[] = { 'a', 'b', 'c', 'd', 'e', 'f' };
    // Each row lists its writes, whether the whole matches, whether a write fails, and the final
    // position. A write that does not fit is refused whole: "abcdefg" in one piece leaves the
    // position at 0, while "g" after "abcdef" leaves it at 6.
    struct Case {
        std::vector<std::string> pieces;
        bool matches;
        bool writeFails;
        uint32_t position;
    } cases[] = {
        { { "abc", "def" }, true, false, 6 },
        { { "a", "", "bcdef" }, true, false, 6 },
        { { "abc" }, false, false, 3 },
        { { "abX", "def" }, false, false, 6 },
        { { "abc", "dXf", "f" }, false, true, 6 },
        { { "abcdef", "g" }, false, true, 6 },
        { { "abcdefg" }, false, true, 0 },
    };
    for (const Case& c : cases) {
        Ref<ComparingOutputStream> out = ComparingOutputStream::Create(expected, sizeof expected);
        bool failed = false;
        for (const std::string& piece : c.pieces) {
            int64_t n = out->WriteData(
                reinterpret_cast<const uint8_t*>(piece.data()), 0, static_cast<uint32_t>(piece.size()));
            // An empty piece answers 0, which equals its size and so counts as success.
            failed = failed || n != static_cast<int64_t>(piece.size());
        }
        EXPECT_EQ(out->Matches(), c.matches) << c.pieces[0];
        EXPECT_EQ(failed, c.writeFails) << c.pieces[0];
        EXPECT_EQ(out->GetPosition(), c.position) << c.pieces[0];
        // Reaching the end is not enough to report that no space is left; that takes a write that
        // failed.
        EXPECT_EQ(out->HasSpaceAvailable(), !failed) << c.pieces[0];
    }
}

// A writer that patches a length after its body matches once the patch
// lands; a difference nothing overwrites stays one, and no seek goes past
// what was written.
TEST(ComparingOutputStream, PatchedBytesAreComparedAgain)
{
    const uint8_t expected[] = { 4, 0, 'a', 'b', 'c', 'd' };
    const uint8_t placeholder[] = { 0, 0 };
    const uint8_t body[] = { 'a', 'b', 'c', 'd' };
    const uint8_t length[] = { 4, 0 };
    const uint8_t wrongLength[] = { 5, 0 };
    // A null patch leaves the two placeholder bytes in place. Their first byte is 0 where 4 is
    // expected, so that row cannot match.
    struct Case {
        const uint8_t* patch;
        bool matches;
    } cases[] = { { length, true }, { wrongLength, false }, { nullptr, false } };
    for (const Case& c : cases) {
        Ref<ComparingOutputStream> out = ComparingOutputStream::Create(expected, sizeof expected);
        EXPECT_EQ(out->WriteData(placeholder, 0, 2), 2);
        EXPECT_EQ(out->WriteData(body, 0, 4), 4);
        EXPECT_FALSE(out->Matches());
        if (c.patch) {
            ASSERT_TRUE(out->SetPosition(0));
            EXPECT_EQ(out->WriteData(c.patch, 0, 2), 2);
            // Returns to the end after the patch, as a writer going on with its output would.
            // Position 6 is allowed because six bytes were written; 7 is not.
            ASSERT_TRUE(out->SetPosition(6));
        }
        EXPECT_FALSE(out->SetPosition(7));
        EXPECT_EQ(out->Matches(), c.matches);
    }
}

// A record's writer goes through the typed helpers, whose fields pass the
// sink inline while they match: the position, a seek back to patch a
// length, a difference met (after which nothing passes inline, so it stays
// one) and a write past the end must come out as through WriteData.
TEST(ComparingOutputStream, FieldsPassedInlineKeepThePlace)
{
    const uint8_t expected[] = { 6, 0, 0, 0, 'a', 'b', 0x34, 0x12 };
    // A patch of 0 means that no patch is made. The first field is expected to be 6, so a row with
    // 0 there can match only if a patch of 6 follows.
    struct Case {
        const char* name;
        uint32_t first;
        uint32_t patch;
        uint16_t word;
        bool matches;
    } cases[] = {
        { "every field inline", 6, 0, 0x1234, true },
        { "placeholder patched", 0, 6, 0x1234, true },
        { "patched wrong", 0, 7, 0x1234, false },
        { "placeholder left", 0, 0, 0x1234, false },
        { "last field differs", 6, 0, 0x1235, false },
        { "patched, last field differs", 0, 6, 0x1235, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ComparingOutputStream> out = ComparingOutputStream::Create(expected, sizeof expected);
        ASSERT_TRUE(MobileHelperBinary::WriteUInt(out.get(), c.first));
        EXPECT_EQ(out->GetPosition(), 4u);
        ASSERT_TRUE(MobileHelperBinary::WriteByte(out.get(), 'a'));
        const uint8_t b = 'b';
        ASSERT_TRUE(MobileHelperBinary::WriteData(out.get(), &b, 0, 1));
        EXPECT_EQ(out->GetPosition(), 6u);
        ASSERT_TRUE(MobileHelperBinary::WriteUShort(out.get(), c.word));
        EXPECT_EQ(out->GetPosition(), 8u);
        EXPECT_FALSE(out->SetPosition(9));
        // The patch rewrites the first four bytes and must leave the position at 4, just as a
        // first write does. The seek to 8 then goes back to the end of what was written.
        if (c.patch) {
            ASSERT_TRUE(out->SetPosition(0));
            ASSERT_TRUE(MobileHelperBinary::WriteUInt(out.get(), c.patch));
            EXPECT_EQ(out->GetPosition(), 4u);
            ASSERT_TRUE(out->SetPosition(8));
        }
        EXPECT_EQ(out->Matches(), c.matches);
        // Nothing fits past the end, inline or not.
        EXPECT_FALSE(MobileHelperBinary::WriteByte(out.get(), 0));
        EXPECT_FALSE(out->HasSpaceAvailable());
        // Also holds for the rows that matched a moment before: a refused write means the output
        // is longer than expected, so the match is withdrawn.
        EXPECT_FALSE(out->Matches());
    }

    // Once a byte differs, equal bytes after it do not make a match.
    Ref<ComparingOutputStream> out = ComparingOutputStream::Create(expected, sizeof expected);
    // 7 differs from the expected 6 in the lowest byte only. The remaining bytes are written as
    // expected and the position still reaches 8.
    ASSERT_TRUE(MobileHelperBinary::WriteUInt(out.get(), 7));
    for (size_t i = 4; i < sizeof expected; ++i)
        ASSERT_TRUE(MobileHelperBinary::WriteByte(out.get(), expected[i]));
    EXPECT_EQ(out->GetPosition(), 8u);
    EXPECT_FALSE(out->Matches());
}

// Differences in many places end the comparison rather than growing
// without bound.
TEST(ComparingOutputStream, ManyDifferingSpansEndTheComparison)
{
    std::vector<uint8_t> expected(1000, 1);
    Ref<ComparingOutputStream> out = ComparingOutputStream::Create(expected.data(), 1000);
    // Against expected bytes that are all 1, each pair differs in its first byte and agrees in the
    // second, so the differences stay apart and cannot join into one span.
    const uint8_t pair[] = { 2, 1 };
    int64_t n = 0;
    int writes = 0;
    // 500 pairs would fill the 1000 expected bytes exactly. Stopping before that shows that the
    // number of differences ended the comparison, not a lack of room.
    while (writes < 500 && (n = out->WriteData(pair, 0, 2)) == 2)
        ++writes;
    EXPECT_LT(writes, 500);
    EXPECT_EQ(n, -1);
    EXPECT_FALSE(out->HasSpaceAvailable());
    EXPECT_FALSE(out->Matches());
}

TEST(BaseBinaryOutputStream, PaddingCountsFromTheBase)
{
    // Each row gives the bytes written first, the base, the boundary and the length after padding.
    // With 13 bytes and base 3, the distance 10 goes up to 16 and the length to 19. With base 5
    // the distance is already 8 and nothing is added. If the base lies ahead, as with 2 and 5,
    // padding reaches just the base; a boundary of 0 adds nothing.
    struct Case {
        uint32_t before, base, boundary, after;
    } cases[] = {
        { 13, 0, 8, 16 },
        { 16, 0, 8, 16 },
        { 13, 5, 8, 13 },
        { 13, 3, 8, 19 },
        { 13, 4, 8, 20 },
        { 2, 5, 4, 5 },
        { 7, 0, 0, 7 },
        { 0, 0, 512, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " base " << c.base << " boundary " << c.boundary);
        Ref<MemoryOutputStream> s = MemoryOutputStream::Create(0);
        std::vector<uint8_t> ones(c.before, 1);
        ASSERT_TRUE(s->Pad(0));
        // With nothing to write, the vector's data pointer may be null, so the write is left out
        // for that row.
        if (c.before) {
            ASSERT_EQ(s->WriteData(ones.data(), 0, c.before), c.before);
        }
        EXPECT_TRUE(s->PadToBoundary(c.base, c.boundary));
        uint32_t count = 0;
        const uint8_t* bytes = s->GetBytes(&count);
        ASSERT_EQ(count, c.after);
        for (uint32_t i = c.before; i < c.after; ++i)
            EXPECT_EQ(bytes[i], 0);
    }
    // A large pad is written in blocks, all zeros.
    Ref<MemoryOutputStream> s = MemoryOutputStream::Create(0);
    EXPECT_TRUE(s->Pad(200000));
    uint32_t count = 0;
    const uint8_t* bytes = s->GetBytes(&count);
    ASSERT_EQ(count, 200000u);
    EXPECT_EQ(std::count(bytes, bytes + count, 0), 200000);
}

TEST(FileStreams, WriteSeekBackAndReadAgain)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("out.bin");
    std::vector<uint8_t> hundred(100);
    for (int i = 0; i < 100; ++i)
        hundred[i] = static_cast<uint8_t>(i);
    {
        // The scope ends the stream before the file is read back, since a replaced file takes its
        // new content only once the stream is closed.
        Ref<FileOutputStream> out = FileOutputStream::Create(Path(path).get(), false);
        EXPECT_EQ(out->WriteData(hundred.data(), 0, 100), 100);
        EXPECT_EQ(out->GetPosition(), 100u);
        // Setting the position really moves the file offset.
        EXPECT_TRUE(out->SetPosition(0));
        EXPECT_EQ(out->GetPosition(), 0u);
        EXPECT_EQ(out->WriteData(reinterpret_cast<const uint8_t*>("xy"), 0, 2), 2);
        // 100 bytes were written, so 101 is refused and the position stays at 2. The seek to 100
        // is allowed, and the byte after it makes the file 101 long.
        EXPECT_FALSE(out->SetPosition(101));
        EXPECT_EQ(out->GetPosition(), 2u);
        EXPECT_TRUE(out->SetPosition(100));
        EXPECT_TRUE(out->WriteByte(0xEE));
    }
    std::vector<uint8_t> expected = hundred;
    expected[0] = 'x';
    expected[1] = 'y';
    expected.push_back(0xEE);
    EXPECT_EQ(ReadAll(path), expected);

    // Appending: positions count from the old end.
    {
        Ref<FileOutputStream> out = FileOutputStream::Create(Path(path).get(), true);
        EXPECT_EQ(out->WriteData(reinterpret_cast<const uint8_t*>("de"), 0, 2), 2);
        // Position 0 is the old end at offset 101, so the X replaces the "d" just written and the
        // older bytes stay as they were.
        EXPECT_TRUE(out->SetPosition(0));
        EXPECT_TRUE(out->WriteByte('X'));
        EXPECT_TRUE(out->Close());
        // Writing after Close fails with -1 and adds nothing: the size checked below is still 103.
        EXPECT_EQ(out->WriteData(reinterpret_cast<const uint8_t*>("z"), 0, 1), -1);
    }
    std::vector<uint8_t> appended = ReadAll(path);
    ASSERT_EQ(appended.size(), 103u);
    EXPECT_EQ(appended[101], 'X');
    EXPECT_EQ(appended[102], 'e');

    Ref<FileInputStream> in = FileInputStream::Create(Path(path).get());
    EXPECT_EQ(in->GetLength(), 103u);
    EXPECT_EQ(in->ReadUShort(), 'x' | ('y' << 8));
    // Two bytes were read, so skipping 98 lands on 100, where the 0xEE was appended.
    EXPECT_EQ(in->Skip(98), 100u);
    EXPECT_EQ(in->ReadByte(), 0xEE);
    // Two bytes are left at offset 101 where four are needed. SetOffset goes to the same offset
    // and clears the failure, after which the two bytes can be read.
    EXPECT_READ_ERROR(in->ReadUInt());
    EXPECT_TRUE(in->HasReadFailed());
    EXPECT_TRUE(in->SetOffset(101));
    EXPECT_EQ(in->ReadUShort(), 'X' | ('e' << 8));
    bool wait = true;
    EXPECT_FALSE(in->HasBytesAvailable(wait));
    EXPECT_FALSE(wait);
}

// Replacing a file goes through a temporary file: until the stream closes
// after every write succeeded, readers see the old file whole.
TEST(FileStreams, ReplacingLeavesTheOldFileUntilClosed)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("doc.bin");
    std::vector<uint8_t> old = { 'o', 'l', 'd', '!' };
    ASSERT_TRUE(FileOutputStream::WriteBinaryDataToFile(Path(path).get(), old.data(), 4));
    Ref<FileOutputStream> out = FileOutputStream::Create(Path(path).get(), false);
    EXPECT_EQ(out->WriteData(reinterpret_cast<const uint8_t*>("new"), 0, 3), 3);
    // The three new bytes are accepted by the stream but must not show in the file before Close.
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_TRUE(out->Close());
    EXPECT_EQ(ReadAll(path), (std::vector<uint8_t> { 'n', 'e', 'w' }));
}

TEST(FileStreams, LargeFileReadsAcrossBufferBoundaries)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("big.bin");
    std::vector<uint8_t> bytes(300000);
    // The first term repeats every 256 bytes; the second adds one for each 512, so a block taken
    // from a place 512 bytes off does not compare equal.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    ASSERT_TRUE(
        FileOutputStream::WriteBinaryDataToFile(Path(path).get(), bytes.data(), static_cast<uint32_t>(bytes.size())));
    Ref<FileInputStream> in = FileInputStream::Create(Path(path).get());
    ASSERT_EQ(in->GetLength(), bytes.size());
    std::vector<uint8_t> back(bytes.size());
    uint32_t pos = 0;
    // One round takes 74107 bytes, so reads begin at changing places. After four rounds, 1 and 7
    // more, 3564 bytes are left and the request for 4096 is cut to that.
    uint32_t steps[] = { 1, 7, 4096, 70000, 3 };
    for (int i = 0; pos < back.size(); ++i) {
        uint32_t n = std::min<uint32_t>(steps[i % 5], static_cast<uint32_t>(back.size()) - pos);
        ASSERT_TRUE(in->ReadDataEx(back.data(), pos, n, true));
        pos += n;
    }
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(in->GetOffset(), bytes.size());
    uint8_t one;
    // Exactly at the end, one more byte is refused as a result, without an exception, since the
    // last argument is false.
    EXPECT_FALSE(in->ReadDataEx(&one, 0, 1, false));
}

TEST(FileStreams, MissingFilesAndFailedOpens)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    EXPECT_READ_ERROR(FileInputStream::Create(Path(dir.File("missing")).get()));
    EXPECT_READ_ERROR(FileInputStream::Create(nullptr));

    // A stream made without a path is usable but empty: its length is 0 and its first read fails
    // as at any end.
    Ref<FileInputStream> none = FileInputStream::Create();
    EXPECT_EQ(none->GetLength(), 0u);
    EXPECT_READ_ERROR(none->ReadByte());

    // An output stream whose file cannot be opened is still created, and even reports space. The
    // failure shows in the first write, so a caller has to check the write results.
    Ref<FileOutputStream> out = FileOutputStream::Create(Path(dir.File("no/such/folder/x")).get(), false);
    EXPECT_TRUE(out->HasSpaceAvailable());
    EXPECT_EQ(out->WriteData(reinterpret_cast<const uint8_t*>("a"), 0, 1), -1);
    EXPECT_FALSE(out->WriteByte(1));
    EXPECT_EQ(out->GetPosition(), 0u);
    EXPECT_FALSE(out->SetPosition(0));
    EXPECT_FALSE(FileOutputStream::WriteBinaryDataToFile(
        Path(dir.File("no/x")).get(), reinterpret_cast<const uint8_t*>("a"), 1));
    // Null with a size of 0 is a valid request and still creates the file.
    EXPECT_TRUE(FileOutputStream::WriteBinaryDataToFile(Path(dir.File("empty")).get(), nullptr, 0));
    EXPECT_TRUE(std::filesystem::exists(dir.File("empty")));
}

TEST(FileStreams, FilesOfFourGiBOrMoreAreRefused)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string path = dir.File("huge.bin");
    WriteAll(path, { 1 });
    // A sparse file: no disk space is used.
    std::error_code ec;
    // 2^32 bytes is one more than a 32-bit length can hold. The file is later cut by one byte to
    // 0xFFFFFFFF, the largest length that opens.
    std::filesystem::resize_file(path, (uint64_t(1) << 32), ec);
    if (ec) {
        GTEST_SKIP() << "cannot make a sparse 4 GiB file here: " << ec.message();
    }
    EXPECT_READ_ERROR(FileInputStream::Create(Path(path).get()));
    std::filesystem::resize_file(path, (uint64_t(1) << 32) - 1, ec);
    ASSERT_FALSE(ec);
    Ref<FileInputStream> in = FileInputStream::Create(Path(path).get());
    EXPECT_EQ(in->GetLength(), 0xFFFFFFFFu);
    EXPECT_EQ(in->ReadByte(), 1);
    // From 1 the skip reaches 0xFFFFFFF1. The second would pass 2^32 and stops at 0xFFFFFFFF,
    // which is the end of the file, so the read after it fails instead of starting again near the
    // front.
    EXPECT_EQ(in->Skip(0xFFFFFFF0u), 0xFFFFFFF1u);
    EXPECT_EQ(in->Skip(0xFFFFFFF0u), 0xFFFFFFFFu);
    EXPECT_READ_ERROR(in->ReadByte());
}
