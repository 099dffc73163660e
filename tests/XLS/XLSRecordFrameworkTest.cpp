/*
 * Tests how a record's body is cut into pieces on writing and joined again on reading, and how
 * child records are kept, dropped and written. Most tests fill a record of plain bytes, write it
 * through the support helpers or the record's own methods, and compare the output or read it into
 * a second record. Each piece written starts with a four-byte header, number then length, both low
 * byte first. The later tests go through document entries, which can keep a body raw, and through
 * sub-formulas, which carry their own byte count.
 */
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/XLS/XLSContinueRecord.h"
#include "Engine/XLS/XLSDocumentRecord.h"
#include "Engine/XLS/XLSMoveCellReferences.h"
#include "Engine/XLS/XLSSubFormula.h"
#include "XLSTestSupport.h"

#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::xlstest;

namespace {

// A record of opaque bytes continued by the given number, as the feature
// records are.
class BlobRecord final : public XLSRecord {
public:
    static Ref<BlobRecord> Create(uint16_t continueNumber) { return adoptRef(new BlobRecord(continueNumber)); }
    // Decides which following records are joined to this body on reading, and which number the
    // further pieces get on writing. The tests use 0xFFFF for a record that is never continued.
    uint16_t GetContinueRecordNumber() const override { return m_continue; }
    bool ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) override
    {
        // The length passed in is that of the joined body, with the continuations' data headers
        // already taken out, so one read fills the vector. A length of zero skips the read, since
        // data() of an empty vector may be null. After a failed read the vector keeps its new
        // size.
        bytes.resize(length);
        return length == 0 || stream->ReadDataEx(bytes.data(), 0, length, false);
    }
    uint32_t GetDataLength() const override { return static_cast<uint32_t>(bytes.size()); }
    bool WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) override
    {
        return XLSWrite::Bytes(stream, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // Answers false on a move when told to, so its parent drops it.
    bool MoveReferences(XLSMoveCellReferences&) override { return keep; }
    std::vector<uint8_t> bytes;
    bool keep = true;

private:
    explicit BlobRecord(uint16_t continueNumber) : m_continue(continueNumber) { }
    uint16_t m_continue;
};

// One record found in a written stream. The length counts a continuation's data header but not the
// four-byte record header.
struct Piece {
    uint16_t number;
    uint32_t length;
};

// Steps from header to header: the number is at offset 0, the length at offset 2, and the next
// header lies 4 + length bytes on. After a first piece of 8224 bytes the second header is at 8228.
// Fewer than four bytes left end the walk.
std::vector<Piece> Pieces(const std::vector<uint8_t>& stream)
{
    std::vector<Piece> pieces;
    for (size_t at = 0; at + 4 <= stream.size();) {
        uint16_t length = LittleEndian::LoadU16(stream.data() + at + 2);
        pieces.push_back({ LittleEndian::LoadU16(stream.data() + at), length });
        at += 4 + length;
    }
    return pieces;
}

// The term i * 7 alone repeats every 256 bytes; i / 251 shifts it, so index 0 gives 0 while index
// 256 gives 1793, cut to 1. This helps the comparison notice bytes lost or swapped at a cut.
std::vector<uint8_t> Sequence(uint32_t count)
{
    std::vector<uint8_t> bytes(count);
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

// A piece holds at most 8224 bytes, its data header included. For 0x0875 that header takes 12
// bytes and leaves 8212, so the last piece carries 20000 - 8224 - 8212 = 3564. For 0x0812 it takes
// 4 and leaves 8220; for 0x003C there is none.
TEST(XLSRecordFramework, SplitsLongBodiesIntoContinuationPieces)
{
    struct Case {
        const char* what;
        uint16_t continueNumber;
        uint32_t total;
        std::vector<uint32_t> lengths; // the main record, then each continuation record (data header included)
    } cases[] = {
        { "20,000 bytes, ContinueFrt11", 0x0875, 20000, { 8224, 12 + 8212, 12 + 3564 } },
        { "20,000 bytes, Continue", 0x003C, 20000, { 8224, 8224, 3552 } },
        { "20,000 bytes, ContinueFrt", 0x0812, 20000, { 8224, 4 + 8220, 4 + 3556 } },
        { "exactly 8224 bytes", 0x003C, 8224, { 8224 } },
        { "8225 bytes", 0x003C, 8225, { 8224, 1 } },
        { "empty body", 0x003C, 0, { 0 } },
        { "no continue number", 0xFFFF, 100, { 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<BlobRecord> record = BlobRecord::Create(c.continueNumber);
        record->bytes = Sequence(c.total);
        std::vector<uint8_t> written = WriteRecord(record, 0x0872);
        std::vector<Piece> pieces = Pieces(written);
        // Has to stop the test on a mismatch, because the loop below indexes the expected lengths
        // by piece.
        ASSERT_EQ(pieces.size(), c.lengths.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].number, i == 0 ? 0x0872 : c.continueNumber);
            EXPECT_EQ(pieces[i].length, c.lengths[i]);
        }
        // Read back joined: the same body, the stream after the last piece.
        Ref<BlobRecord> back = BlobRecord::Create(c.continueNumber);
        // The main record's header is left off, and its own length is passed separately. For
        // 20,000 bytes that is only 8224; the read must find the remaining pieces by their
        // headers.
        std::vector<uint8_t> rest(written.begin() + 4, written.end());
        Parsed parsed = ReadBody(back, rest, pieces[0].length);
        EXPECT_TRUE(parsed.ok);
        EXPECT_EQ(parsed.endOffset, rest.size());
        EXPECT_EQ(back->bytes, record->bytes);
    }
}

TEST(XLSRecordFramework, WrittenFrtDataHeadersAreFixed)
{
    Ref<BlobRecord> record = BlobRecord::Create(0x0875);
    record->bytes = Sequence(8300);
    std::vector<uint8_t> written = WriteRecord(record, 0x0872);
    // Skips the main header (4), the full first piece (8224) and the continuation's header (4) to
    // reach the data header. A body of 8300 leaves 76 bytes over, enough to force one
    // continuation.
    std::vector<uint8_t> header(written.begin() + 4 + 8224 + 4, written.begin() + 4 + 8224 + 4 + 12);
    EXPECT_EQ(ToHex(header), "75 08 00 00 00 00 00 00 00 00 00 00");
    Ref<BlobRecord> old = BlobRecord::Create(0x0812);
    old->bytes = Sequence(8300);
    written = WriteRecord(old, 0x0878);
    EXPECT_EQ(ToHex({ written.begin() + 4 + 8224 + 4, written.begin() + 4 + 8224 + 8 }), "12 08 00 00");
}

// Data headers are dropped from the joined body but count towards the end offset: 2 + (4 + 6) + (4
// + 5) = 21 in the first case. A continuation too short for its data header adds nothing, yet the
// joins go on after it. One cut by the stream's end also adds nothing, but the stream still ends
// up at 12, its very end. A record with another number is left unread, so the offset stays at its
// header.
TEST(XLSRecordFramework, JoinsContinuationsAndHandlesMalformedOnes)
{
    struct Case {
        const char* what;
        uint16_t continueNumber;
        std::string stream; // body of 2 bytes, then what follows
        bool ok;
        std::string joined;
        uint32_t end;
    } cases[] = {
        { "two ContinueFrt after a body", 0x0812, "aa bb  12 08 06 00 12 08 00 00 01 02  12 08 05 00 12 08 01 00 03",
            true, "aa bb 01 02 03", 21 },
        { "a Continue after a record that is never continued stays", 0xFFFF, "aa bb  3c 00 01 00 ff", true, "aa bb",
            2 },
        { "a ContinueFrt11 shorter than its data header is skipped", 0x0875,
            "aa bb  75 08 03 00 75 08 00  75 08 0d 00 75 08 00 00 00 00 00 00 00 00 00 00 09", true, "aa bb 09", 26 },
        { "a continuation cut by the stream's end ends the joins", 0x003C, "aa bb  3c 00 01 00 01  3c 00 09 00 01",
            true, "aa bb 01", 12 },
        { "another record number ends the joins", 0x003C, "aa bb  3c 00 01 00 01  0a 00 00 00", true, "aa bb 01", 7 },
        { "a body past the stream fails", 0x003C, "aa", false, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<BlobRecord> record = BlobRecord::Create(c.continueNumber);
        Parsed parsed = ReadBody(record, Hex(c.stream), 2);
        EXPECT_EQ(parsed.ok, c.ok);
        // A failed read promises nothing about the bytes or the offset, so that case's last two
        // values are not looked at.
        if (c.ok) {
            EXPECT_EQ(ToHex(record->bytes), ToHex(Hex(c.joined)));
            EXPECT_EQ(parsed.endOffset, c.end);
        }
    }
}

TEST(XLSRecordFramework, JoinsAHundredThousandContinueRecords)
{
    std::vector<uint8_t> stream = { 1, 2 };
    for (int i = 0; i < 100000; ++i) {
        // Each piece carries a single byte, so the load is in the number of joins: 2 + 100,000
        // bytes of body out of a stream of 500,002.
        uint8_t piece[] = { 0x3C, 0x00, 0x01, 0x00, static_cast<uint8_t>(i) };
        stream.insert(stream.end(), piece, piece + 5);
    }
    Ref<BlobRecord> record = BlobRecord::Create(0x003C);
    Parsed parsed = ReadBody(record, stream, 2);
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(record->bytes.size(), 100002u);
    EXPECT_EQ(parsed.endOffset, stream.size());
}

TEST(XLSRecordFramework, HeaderWritesStateTheBodyLength)
{
    Ref<BlobRecord> record = BlobRecord::Create(0xFFFF);
    EXPECT_EQ(ToHex(WriteRecord(record, 0x0201)), "01 02 00 00");
    // A body longer than a header can state is refused, not cut.
    record->bytes.resize(0x10000);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    // The length field has 16 bits and ends at 65535. 0x10000 is the first length past it and
    // would be stated as 0 if it were cut.
    EXPECT_FALSE(record->WriteToStreamWithHeader(0x0201, helper.get(), out.get()));
}

TEST(XLSRecordFramework, SplitWriteFailsBeforeAnyByteWhenTheBodyCannotBeMade)
{
    Ref<BlobRecord> record = BlobRecord::Create(0x003C);
    // Larger than 8224, so the body cannot go out as a single record.
    record->bytes = Sequence(9000);
    Ref<LimitedOutputStream> out = LimitedOutputStream::Create(100);
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    EXPECT_FALSE(record->WriteToStreamWithContinueRecords(0x0872, helper.get(), out.get()));
}

TEST(XLSRecordFramework, MovesDropOnlyTheChildrenThatAnswerFalse)
{
    Ref<BlobRecord> parent = BlobRecord::Create(0xFFFF);
    std::vector<BlobRecord*> children;
    for (int i = 0; i < 4; ++i) {
        Ref<XLSDocumentRecord> entry = XLSDocumentRecord::Create(0x01B1);
        Ref<BlobRecord> child = BlobRecord::Create(0xFFFF);
        child->bytes = { static_cast<uint8_t>(i) };
        // Children 0 and 2 stay, 1 and 3 ask to be dropped. The answer comes from this flag, not
        // from the move's rows.
        child->keep = i != 1 && i != 3;
        // Taken before the Ref is handed to the entry. These pointers own nothing, so once the
        // move has dropped children 1 and 3 only 0 and 2 may still be used.
        children.push_back(child.get());
        entry->SetXLSRecord(std::move(child));
        parent->AddChildRecord(std::move(entry));
        // The record was put into its entry before the entry had a parent, so adding the entry
        // must pass the parent on to the record inside.
        EXPECT_EQ(children.back()->GetParentRecord(), parent.get());
    }
    Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::InsertRows(0, 1);
    parent->MoveChildRecordReferences(move);
    ASSERT_EQ(parent->CountChildRecords(), 2u);
    EXPECT_EQ(parent->GetChildXLSRecord(0), children[0]);
    EXPECT_EQ(parent->GetChildXLSRecord(1), children[2]);
    // Children are written straight behind their parent, in order.
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    ASSERT_TRUE(parent->WriteChildRecordsToStream(helper.get(), out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    EXPECT_EQ(ToHex({ bytes, bytes + count }), "b1 01 01 00 00 b1 01 01 00 02");
}

TEST(XLSRecordFramework, EntriesKeepUnknownRecordsRaw)
{
    Ref<XLSRecordReadWriteHelper> helper = XLSRecordReadWriteHelper::Create();
    Ref<XLSDocumentRecord> entry = XLSDocumentRecord::Create(0);
    std::vector<uint8_t> body = Hex("01 00 02 00");
    Ref<MemoryInputStream> input = MemoryInputStream::Create(body.data(), static_cast<uint32_t>(body.size()));
    // The entry was created with number 0 and takes 0x0012 from this call, as the bytes written
    // below show. No typed record results, so the four body bytes are kept as they are and written
    // back under a new header.
    ASSERT_TRUE(entry->CreateFromStream(0x0012, 4, helper.get(), 0, input.get()));
    EXPECT_EQ(entry->GetXLSRecord(), nullptr);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(8);
    ASSERT_TRUE(entry->WriteToStream(helper.get(), out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    EXPECT_EQ(ToHex({ bytes, bytes + count }), "12 00 04 00 01 00 02 00");
    EXPECT_NE(XLSDocumentRecord::CreateXLSRecord(0x00E0), nullptr);
    EXPECT_EQ(XLSDocumentRecord::CreateXLSRecord(0x00E1), nullptr);
}

} // namespace

namespace {

// The count, called CCE here, is a 16-bit number in front of the token bytes. "03 00" takes in 1e
// 05 00 and leaves ff unread, so the length is 3 without the count and 5 with it.
TEST(XLSRecordFramework, SubFormulasHoldTheirTokenBytes)
{
    Ref<XLSSubFormula> formula = XLSSubFormula::Create();
    std::vector<uint8_t> bytes = Hex("03 00 1e 05 00 ff");
    Ref<MemoryInputStream> input = MemoryInputStream::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(formula->ReadFromStreamWithCCE(input.get()));
    EXPECT_EQ(formula->GetCCE(), 3);
    EXPECT_EQ(formula->GetLengthNoCCE(), 3u);
    EXPECT_EQ(formula->GetLengthWithCCE(), 5u);
    Ref<XLSMoveCellReferences> move = XLSMoveCellReferences::InsertRows(0, 1);
    EXPECT_TRUE(formula->MoveReferences(move, 0, 0));
    EXPECT_FALSE(move->GetbChangeMade());
    Ref<XLSSubFormula> copy = formula->Clone();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(8);
    ASSERT_TRUE(copy->WriteToStreamWithCCE(out.get()));
    uint32_t count = 0;
    const uint8_t* written = out->GetBytes(&count);
    // Written from the clone, which shows that the copy carries both the count and the token
    // bytes.
    EXPECT_EQ(ToHex({ written, written + count }), "03 00 1e 05 00");
    // A count past the bytes there fails without reading.
    std::vector<uint8_t> past = Hex("ff ff 01");
    Ref<MemoryInputStream> short_ = MemoryInputStream::Create(past.data(), 3);
    EXPECT_FALSE(XLSSubFormula::Create()->ReadFromStreamWithCCE(short_.get()));
    // Starts behind the count, so the caller supplies it: 3 token bytes out of 4 in total. The
    // fourth byte is kept as well, which makes the length without the count 4.
    Ref<MemoryInputStream> extra = MemoryInputStream::Create(bytes.data() + 2, 4);
    Ref<XLSSubFormula> withExtra = XLSSubFormula::Create();
    ASSERT_TRUE(withExtra->ReadFromStreamNoCCE(extra.get(), 3, 4));
    EXPECT_EQ(withExtra->GetLengthNoCCE(), 4u);
    // A count of 5 cannot fit into a total of 4 and is refused.
    EXPECT_FALSE(XLSSubFormula::Create()->ReadFromStreamNoCCE(extra.get(), 5, 4));
}

} // namespace
