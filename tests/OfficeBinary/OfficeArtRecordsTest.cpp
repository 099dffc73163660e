// The OfficeArt record classes on hand-built records: each class's edge
// cases in tables, the byte form they write back, and the instance values
// that travel through file blocks.

#include "OfficeArtTestSupport.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/OfficeBinary/GenericOfficeArt.h"
#include "Engine/OfficeBinary/IMsoArray.h"
#include "Engine/OfficeBinary/MSOfficeRecordBase.h"
#include "Engine/OfficeBinary/OfficeArtBlipStore.h"
#include "Engine/OfficeBinary/OfficeArtDggContainer.h"
#include "Engine/OfficeBinary/OfficeArtInlineSpContainer.h"
#include "Engine/OfficeBinary/OfficeBinaryInfo.h"
#include "Engine/OfficeBinary/OfficeBinaryTraverserBase.h"

#include <gtest/gtest.h>

namespace kelmo::oa_records {

using namespace kelmo::oatest;

namespace {

// Adds nothing to OfficeArtBase, so what the tests see through it is the base class's own reading,
// writing and skipping.
class PlainRecord final : public OfficeArtBase {
public:
    static Ref<PlainRecord> Create() { return adoptRef(new PlainRecord()); }
};

// Counts the calls to ReadBody, which lets a test prove that a read stopped before the body and
// did not merely return false.
class CountingRecord final : public MSOfficeRecordBase {
public:
    static Ref<CountingRecord> Create() { return adoptRef(new CountingRecord()); }
    bool ReadBody(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*) override
    {
        ++bodies;
        return true;
    }
    int bodies = 0;
};

// A file block holding a property table, to show what reaches the block.
class TableBlock final : public OfficeArtVariableTypeRecord {
public:
    static Ref<TableBlock> Create() { return adoptRef(new TableBlock()); }
    void SetupContainedObject() override
    {
        // A null object for any other record type makes the read of the block fail, which the
        // 0xF00A case of the block test relies on.
        HoldContainedObject(rh.recType == OfficeArtFOPT::kRecordType ? RefPtr<OfficeArtBase>(OfficeArtFOPT::Create())
                                                                     : RefPtr<OfficeArtBase>());
    }
};

class TestInfo final : public OfficeBinaryInfo {
public:
    static Ref<TestInfo> Create() { return adoptRef(new TestInfo()); }
};

class TestTraverser final : public OfficeBinaryTraverserBase {
public:
    static Ref<TestTraverser> Create() { return adoptRef(new TestTraverser()); }
};

// Six bytes: the 16-bit id word, then the 32-bit value. The word carries flags above the id, so
// 0x8145 is property 0x0145 with the complex bit 0x8000 set, and its value is then the length of
// its data.
Bytes Entry(uint16_t word, uint32_t value)
{
    Bytes out;
    PutU16(out, word);
    PutU32(out, value);
    return out;
}

// The table of the complex-data cases: 0x0145 complex (4), 0x0150
// simple, 0x0157 complex (6), block 10 bytes.
Bytes ComplexTable()
{
    // The header's instance 3 is the entry count. The body is 3 entries of 6 bytes and then the
    // data block, in entry order: 4 bytes for 0x0145 and 6 for 0x0157. The 9 of the simple entry
    // is a plain value and takes no room in the block.
    return Rec(3, 3, 0xF00B,
        Cat({ Entry(0x8145, 4), Entry(0x0150, 9), Entry(0x8157, 6), { 1, 2, 3, 4, 'a', 'b', 'c', 'd', 'e', 'f' } }));
}

Bytes Uid(uint8_t fill)
{
    return Bytes(16, fill);
}

// Builds the fixed 36 bytes: 2 type bytes, 16 of UID, a 16-bit word, three 32-bit fields and 4
// closing bytes. cbName lands at offset 33 and is only the announced name length; the caller
// appends the name or picture bytes itself.
Bytes FbseBody(uint8_t type, uint32_t size, uint32_t cRef, uint32_t foDelay, uint8_t cbName)
{
    Bytes out { type, type };
    Bytes uid = Uid(0xAB);
    out.insert(out.end(), uid.begin(), uid.end());
    PutU16(out, 0xFF);
    PutU32(out, size);
    PutU32(out, cRef);
    PutU32(out, foDelay);
    out.insert(out.end(), { 0, cbName, 0, 0 });
    return out;
}

} // namespace

TEST(OfficeBinaryRecordHeader, ReadsAndWritesTheEightBytes)
{
    // The first word is 0x000F in little-endian order, with the version in its low 4 bits and the
    // instance in the upper 12. The length of 40 has no body behind it here, since reading a
    // header does not look at what follows.
    Bytes bytes { 0x0F, 0x00, 0x04, 0xF0, 0x28, 0x00, 0x00, 0x00 };
    Ref<PlainRecord> record = PlainRecord::Create();
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), 8);
    ASSERT_TRUE(record->rh.Read(stream.get()));
    EXPECT_EQ(record->rh.recVer, 0xF);
    EXPECT_EQ(record->rh.recInstance, 0);
    EXPECT_EQ(record->rh.recType, 0xF004);
    EXPECT_EQ(record->rh.recLen, 40u);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(8);
    ASSERT_TRUE(record->rh.Write(out.get()));
    uint32_t count = 0;
    const uint8_t* written = out->GetBytes(&count);
    EXPECT_EQ(Bytes(written, written + count), bytes);

    OfficeArtRecordHeader wide;
    // Both values are too wide for their fields and are cut to fit: 0x13 keeps its low 4 bits, 3,
    // and 0x1234 its low 12, 0x234. The word is then 0x234 << 4 | 3 = 0x2343.
    wide.Setup(0x13, 0x1234, 0xF00B);
    EXPECT_EQ(wide.GetVerInstanceWord(), 0x2343);

    // All ones in the first word give each field its largest value, which shows that neither takes
    // bits from the other.
    Bytes all { 0xFF, 0xFF, 0, 0, 0, 0, 0, 0 };
    Ref<MemoryInputStream> allStream = MemoryInputStream::Create(all.data(), 8);
    OfficeArtRecordHeader ones;
    ones.Read(allStream.get());
    EXPECT_EQ(ones.recVer, 15);
    EXPECT_EQ(ones.recInstance, 0xFFF);
}

TEST(MSOfficeRecordBase, ReadFromStreamStopsAtTheBaseHeaderRead)
{
    Ref<CountingRecord> record = CountingRecord::Create();
    Bytes bytes(8, 0);
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(bytes.data(), 8);
    // CountingRecord supplies no header read of its own, so the base one ends the read with false.
    // The zero body count below shows that ReadBody was not reached, although the stream holds a
    // full 8 bytes.
    EXPECT_FALSE(record->ReadFromStream(stream.get(), nullptr));
    EXPECT_EQ(record->bodies, 0);
    EXPECT_EQ(record->GetLength(), 0u);
}

TEST(OfficeBinaryInfo, ShapeIdCounter)
{
    Ref<TestInfo> info = TestInfo::Create();
    // On the info object each call hands out an id and moves on, and the highest id is the last
    // one handed out.
    EXPECT_EQ(info->GetNextContainerID(), 2048u);
    EXPECT_EQ(info->GetNextContainerID(), 2049u);
    EXPECT_EQ(info->GetHighestContainerID(), 2049u);

    Ref<OfficeBinaryReadWriteHelper> helper = DOCReadWriteHelper::Create();
    EXPECT_EQ(helper->GetNextContainerID(), 2048u);
    // The rows share one helper, so their order matters. 5000 lifts the next id to 5001, the lower
    // 100 leaves it there, and 5001 itself, now taken, lifts it to 5002. The largest 32-bit id
    // must not wrap the counter to 0. Asking the helper for the next id does not advance it, or
    // the second row would see 5002.
    struct {
        uint32_t id;
        uint32_t after;
    } const steps[] = { { 5000, 5001 }, { 100, 5001 }, { 5001, 5002 }, { 0xFFFFFFFF, 5002 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.id);
        helper->UpdateNextContainerID(step.id);
        EXPECT_EQ(helper->GetNextContainerID(), step.after);
    }
}

TEST(OfficeBinaryTraverserBase, EmptyStackAndNoParent)
{
    Ref<TestTraverser> traverser = TestTraverser::Create();
    // Ending a record with nothing on the stack must be harmless, not a pop from an empty
    // container.
    traverser->RecordEnd(nullptr);
    EXPECT_TRUE(traverser->GetStack().empty());
    OfficeArtFOPTE entry;
    // Starts at a value other than zero, so the check after the call can tell an untouched offset
    // from one that was reset.
    uint32_t offset = 5;
    EXPECT_FALSE(traverser->HandleProperty(entry, nullptr, offset));
    EXPECT_EQ(offset, 5u);

    // A child passes the property to its parent.
    struct Handler final : OfficeBinaryTraverserBase {
        bool HandleProperty(const OfficeArtFOPTE& e, const Data*, uint32_t& at) override
        {
            // Changing the offset here shows that the child hands on the caller's own variable and
            // not a copy: 5 plus the entry's value 3 gives the 8 expected below.
            at += e.op;
            return true;
        }
    };
    Ref<Handler> parent = adoptRef(new Handler());
    traverser->m_pParentTraverser = parent.get();
    entry.op = 3;
    EXPECT_TRUE(traverser->HandleProperty(entry, nullptr, offset));
    EXPECT_EQ(offset, 8u);
}

TEST(OfficeArtBase, BaseRecordUnknownRecordAndSkipping)
{
    Ref<PlainRecord> plain = PlainRecord::Create();
    uint32_t consumed = 0;
    ASSERT_TRUE(ReadInto(*plain, Rec(0, 0, 0xF0F0, {}), &consumed));
    // With an empty body the record is just its 8-byte header, for the bytes consumed as well as
    // for the full length.
    EXPECT_EQ(consumed, 8u);
    EXPECT_EQ(plain->GetFullLength(), 8u);
    EXPECT_EQ(Written(*plain), Rec(0, 0, 0xF0F0, {}));

    // The unknown record keeps its 5 body bytes without interpreting them, so the full length is 8
    // + 5 = 13 and the bytes come back unchanged.
    Bytes unknownBytes = Rec(3, 0x12, 0xF0AA, { 1, 2, 3, 4, 5 });
    Ref<OfficeArtUnknownRecord> unknown = OfficeArtUnknownRecord::Create();
    ASSERT_TRUE(ReadInto(*unknown, unknownBytes));
    EXPECT_EQ(unknown->GetFullLength(), 13u);
    EXPECT_EQ(Written(*unknown), unknownBytes);

    // Nothing left: true, nothing kept; nothing kept writes nothing.
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(unknownBytes.data(), 13);
    // The arguments of the skip below are where the body starts and how long it is. A body at 8
    // with 5 bytes ends at 13, where the stream already stands.
    stream->SetOffset(13);
    EXPECT_TRUE(plain->SkipToEndOfRecord(stream.get(), 8, 5));
    EXPECT_TRUE(plain->GetUnknownRecords().empty());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(8);
    EXPECT_TRUE(plain->WriteUnknownRecords(out.get()));
    EXPECT_EQ(out->GetPosition(), 0u);

    // Two children kept in order, the stream at the body's end.
    Bytes body = Cat({ Rec(1, 2, 0xF0AB, { 9 }), Rec(0, 0, 0xF0AC, {}) });
    // The trailing 0xF0AD record is a sibling outside the body. The body is 9 + 8 = 17 bytes from
    // offset 8, so the skip has to stop at 25 and leave the sibling unread.
    Bytes more = Cat({ Rec(0xF, 0, 0xF0A0, body), Rec(0, 0, 0xF0AD, { 7 }) });
    Ref<MemoryInputStream> parent = MemoryInputStream::Create(more.data(), static_cast<uint32_t>(more.size()));
    parent->SetOffset(8);
    ASSERT_TRUE(plain->SkipToEndOfRecord(parent.get(), 8, static_cast<uint32_t>(body.size())));
    ASSERT_EQ(plain->GetUnknownRecords().size(), 2u);
    EXPECT_EQ(parent->GetOffset(), 8 + body.size());
    EXPECT_EQ(plain->GetUnknownRecordsLength(), body.size());
}

TEST(OfficeArtVariableTypeRecord, InstanceAndTableCountReachTheBlock)
{
    Ref<TableBlock> block = TableBlock::Create();
    Ref<OfficeArtFOPT> table = OfficeArtFOPT::Create();
    // From here the block and the table must agree on the header: the block takes over the table's
    // record type, and an instance set on the table later shows up in the block.
    block->SetContainedObject(table);
    EXPECT_EQ(block->rh.recType, 0xF00B);
    table->SetInstance(7);
    EXPECT_EQ(block->rh.recInstance, 7);
    // The entry count, set while preparing the write, is the block's
    // header on the wire.
    table->AddProperty(0x0181, false, false, 1);
    // Added after 0x0181 on purpose: the written form has the entries in id order, and the count
    // of 2 replaces the instance 7 set above.
    table->AddProperty(0x0180, false, false, 0);
    Bytes written = Written(*block);
    EXPECT_EQ(written, Rec(3, 2, 0xF00B, Cat({ Entry(0x0180, 0), Entry(0x0181, 1) })));

    // A block read for a type it knows writes back what it read.
    Bytes bytes = ComplexTable();
    Ref<TableBlock> read = TableBlock::Create();
    ASSERT_TRUE(ReadInto(*read, bytes));
    EXPECT_EQ(Written(*read), bytes);
    Ref<TableBlock> other = TableBlock::Create();
    // SetupContainedObject holds nothing for type 0xF00A, and a block without an object cannot
    // read its body.
    EXPECT_FALSE(ReadInto(*other, Rec(0, 0, 0xF00A, U32s({ 1, 2 }))));
}

TEST(OfficeArtPropertyBase, EntriesOrderingAndWireForm)
{
    Ref<OfficeArtFOPT> table = OfficeArtFOPT::Create();
    table->AddProperty(0x0180, false, false, 1);
    table->AddProperty(0x007F, false, false, 2);
    // A repeated id is added, not replaced, and goes after its equals. The order becomes 0x007F
    // (2), 0x0180 (1), 0x0180 (3), and a lookup by id finds the first of the pair, with value 1.
    table->AddProperty(0x0180, false, false, 3);
    ASSERT_EQ(table->GetCount(), 3u);
    EXPECT_EQ(table->fopt[0].opid.opid, 0x007F);
    EXPECT_EQ(table->fopt[1].op, 1u);
    EXPECT_EQ(table->fopt[2].op, 3u);
    EXPECT_EQ(table->rh.recInstance, 3);
    EXPECT_EQ(table->GetProperty(0x0180)->op, 1u);

    Ref<OfficeArtFOPT> twelve = OfficeArtFOPT::Create();
    // The ids are added in descending order again, so the bytes below check the sorting on the
    // wire too. They start with 0x23, which is version 3 with a count of 2, and the length is 2
    // entries of 6 bytes.
    twelve->AddProperty(0x00BF, false, false, 0x00080008);
    twelve->AddProperty(0x007F, false, false, 0x00040004);
    EXPECT_EQ(Written(*twelve),
        (Bytes { 0x23, 0x00, 0x0B, 0xF0, 12, 0, 0, 0, 0x7F, 0x00, 0x04, 0x00, 0x04, 0x00, 0xBF, 0x00, 0x08, 0x00, 0x08,
            0x00 }));

    // One entry on its own: the id word with its flags, then the value.
    OfficeArtFOPTE bid = OfficeArtFOPTE::init(0x4104, 3);
    // 0x4104 is id 0x0104 with the flag bit 0x4000 set.
    EXPECT_TRUE(bid.opid.fBid);
    Ref<MemoryOutputStream> entryOut = MemoryOutputStream::Create(6);
    ASSERT_TRUE(bid.Write(entryOut.get()));
    // An entry that is not complex has no data to add, so this call succeeds and the output stays
    // at the 6 bytes of the entry.
    ASSERT_TRUE(bid.WriteComplexData(entryOut.get()));
    uint32_t entryCount = 0;
    const uint8_t* entryBytes = entryOut->GetBytes(&entryCount);
    EXPECT_EQ(Bytes(entryBytes, entryBytes + entryCount), Entry(0x4104, 3));

    Ref<OfficeArtFOPT> empty = OfficeArtFOPT::Create();
    ASSERT_TRUE(ReadInto(*empty, Rec(3, 0, 0xF00B, {})));
    EXPECT_EQ(empty->GetCount(), 0u);
    // A table without complex data gives a null block, not an empty one, so callers have to test
    // the pointer before using it.
    EXPECT_EQ(empty->GetComplexData(), nullptr);
}

TEST(OfficeArtPropertyBase, ComplexDataOffsetsAdditionsAndDeletion)
{
    Ref<OfficeArtFOPT> table = OfficeArtFOPT::Create();
    ASSERT_TRUE(ReadInto(*table, ComplexTable()));
    // Offsets count from the start of the data block and advance only over complex entries. 0x0145
    // starts at 0 and takes 4 bytes, the simple 0x0150 takes none, and 0x0157 therefore starts at
    // 4.
    EXPECT_EQ(table->GetProperty(0x0145)->m_uiDataOffset, 0u);
    EXPECT_EQ(table->GetProperty(0x0157)->m_uiDataOffset, 4u);
    EXPECT_EQ(table->GetProperty(0x0157)->GetComplexData()[0], 'a');
    EXPECT_EQ(Written(*table), ComplexTable());

    Ref<OfficeArtFOPT> added = OfficeArtFOPT::Create();
    ASSERT_TRUE(ReadInto(*added, ComplexTable()));
    // Sorting puts 0x0155 between 0x0150 and 0x0157, and its data must go to the matching place in
    // the block, not to the end. The block grows to 4 + 8 + 6 = 18 bytes, with the new ones at 4
    // to 11 and the 'a' of 0x0157 moved to 12.
    added->AddPropertyWithComplexData(0x0155, Bytes(8, 0xEE));
    ASSERT_EQ(added->GetCount(), 4u);
    EXPECT_EQ(added->fopt[2].opid.opid, 0x0155);
    EXPECT_EQ(added->rh.recInstance, 4);
    ASSERT_EQ(added->GetComplexDataLength(), 18u);
    EXPECT_EQ(added->GetComplexData()->Bytes()[4], 0xEE);
    EXPECT_EQ(added->GetComplexData()->Bytes()[12], 'a');

    Ref<OfficeArtFOPT> deleted = OfficeArtFOPT::Create();
    ASSERT_TRUE(ReadInto(*deleted, ComplexTable()));
    // Deleting an entry also takes its bytes out of the block and lowers the count. The 6 bytes of
    // 0x0157 move to the front, and its entry has to find them there. A second deletion finds
    // nothing and returns false.
    ASSERT_TRUE(deleted->DeleteProperty(0x0145));
    EXPECT_EQ(deleted->rh.recInstance, 2);
    ASSERT_EQ(deleted->GetComplexDataLength(), 6u);
    EXPECT_EQ(deleted->GetComplexData()->Bytes()[0], 'a');
    EXPECT_EQ(deleted->GetProperty(0x0157)->GetComplexData()[0], 'a');
    EXPECT_FALSE(deleted->DeleteProperty(0x0145));

    Ref<OfficeArtFOPT> texts = OfficeArtFOPT::Create();
    // The text is stored as UTF-16 with a terminating zero: 7 characters and the zero make 16
    // bytes, and with the 6-byte entry 22. The id word 0xC380 is 0x0380 with both the 0x8000 and
    // the 0x4000 flag set.
    OfficeArtFOPTE* name = texts->AddPropertyWithText(0x0380, *String::Create(u"Shape 1"));
    EXPECT_EQ(name->op, 16u);
    EXPECT_EQ(name->GetFullLength(), 22u);
    EXPECT_TRUE(name->opid.fBid);
    Bytes expected = Cat({ Entry(0xC380, 16), { 'S', 0, 'h', 0, 'a', 0, 'p', 0, 'e', 0, ' ', 0, '1', 0, 0, 0 } });
    EXPECT_EQ(Written(*texts), Rec(3, 1, 0xF00B, expected));
}

TEST(OfficeArtCOLORREF, ValuesAndIgnoredColours)
{
    // The low byte is red, then green, then blue, and the top byte holds flags. 0x08 in it marks a
    // scheme index, which is carried in red. A top byte of 0xFF means the colour is ignored, so
    // its components read as 0 and are not written back. The top three bits, 0xE0, are dropped
    // when they stand without the rest.
    struct {
        uint32_t value;
        bool ignore;
        uint8_t red, green, blue;
        bool schemeIndex;
        uint32_t op;
    } const cases[] = {
        { 0x00FF8040, false, 0x40, 0x80, 0xFF, false, 0x00FF8040 },
        { 0x08000002, false, 2, 0, 0, true, 0x08000002 },
        { 0xFF123456, true, 0, 0, 0, false, 0xFF000000 },
        { 0xE0000000, false, 0, 0, 0, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        OfficeArtCOLORREF colour;
        colour.SetupFromOp(c.value);
        EXPECT_EQ(colour.Ignore(), c.ignore);
        EXPECT_EQ(colour.red, c.red);
        EXPECT_EQ(colour.green, c.green);
        EXPECT_EQ(colour.blue, c.blue);
        EXPECT_EQ(colour.fSchemeIndex, c.schemeIndex);
        EXPECT_EQ(colour.GetOp(), c.op);
    }
}

TEST(OfficeArtShapeRecords, FixedBodies)
{
    Ref<OfficeArtFSP> fsp = OfficeArtFSP::Create();
    // The low word 0x0A05 sets bits 0, 2, 9 and 11, the four flags expected true. The extra bit
    // 0x10000 belongs to no flag and is gone from the record written back.
    ASSERT_TRUE(ReadInto(*fsp, Rec(2, 1, 0xF00A, U32s({ 1025, 0x00010A05 }))));
    EXPECT_TRUE(fsp->fGroup && fsp->fPatriarch && fsp->fHaveAnchor && fsp->fHaveSpt);
    EXPECT_FALSE(fsp->fChild || fsp->fDeleted || fsp->fBackground);
    EXPECT_EQ(Written(*fsp), Rec(2, 1, 0xF00A, U32s({ 1025, 0x00000A05 })));
    // The argument becomes the header's instance: 75 is 0x4B, and with version 2 in the low 4 bits
    // the word is 0x04B2. Byte 4 is the start of the length, 8 for the two 32-bit fields.
    Ref<OfficeArtFSP> frame = OfficeArtFSP::Create(75);
    Bytes frameBytes = Written(*frame);
    EXPECT_EQ(frameBytes[0] | (frameBytes[1] << 8), 0x04B2);
    EXPECT_EQ(frameBytes[4], 8);

    Ref<OfficeArtFSPGR> group = OfficeArtFSPGR::Create();
    // Negative edges check the signed form on the wire: -100 is written as 9C FF FF FF, and the
    // order is left, top, right, bottom.
    group->xLeft = -100, group->yTop = -50, group->xRight = 200, group->yBottom = 150;
    Bytes groupBytes = Written(*group);
    EXPECT_EQ(Bytes(groupBytes.begin() + 8, groupBytes.end()),
        (Bytes { 0x9C, 0xFF, 0xFF, 0xFF, 0xCE, 0xFF, 0xFF, 0xFF, 0xC8, 0, 0, 0, 0x96, 0, 0, 0 }));
    Ref<OfficeArtFSPGR> lower = OfficeArtFSPGR::Create();
    ASSERT_TRUE(ReadInto(*lower, groupBytes));
    EXPECT_TRUE(group->Match(*lower));
    // For group rectangles one differing edge is enough to end the match.
    lower->yBottom = 151;
    EXPECT_FALSE(group->Match(*lower));

    Ref<OfficeArtChildAnchor> a = OfficeArtChildAnchor::Create();
    Ref<OfficeArtChildAnchor> b = OfficeArtChildAnchor::Create();
    ASSERT_TRUE(ReadInto(*a, Rec(0, 0, 0xF00F, U32s({ 1, 2, 3, 4 }))));
    ASSERT_TRUE(ReadInto(*b, Rec(0, 0, 0xF00F, U32s({ 5, 6, 7, 8 }))));
    // Unlike the group rectangle above, two child anchors match although all four coordinates
    // differ.
    EXPECT_TRUE(a->Match(*b));

    // The generic client anchor keeps its body as plain bytes, so a length of 18, which is no
    // multiple of 4, survives the round trip.
    Bytes anchorBytes = Rec(0, 0, 0xF010, Bytes(18, 0x5A));
    Ref<GenericOfficeArtClientAnchor> anchor = GenericOfficeArtClientAnchor::Create();
    ASSERT_TRUE(ReadInto(*anchor, anchorBytes));
    EXPECT_EQ(Written(*anchor), anchorBytes);

    Ref<OfficeArtClientTextbox> textbox = OfficeArtClientTextbox::Create();
    // A text box without content is still written as a bare header, with length 0.
    EXPECT_EQ(Written(*textbox), Rec(15, 0, 0xF00D, {}));
}

TEST(OfficeArtSpContainer, ChildrenOrderUnknownChildrenAndDuplicates)
{
    Bytes fopt = Rec(3, 1, 0xF00B, Entry(0x007F, 1));
    Bytes fsp = Rec(2, 1, 0xF00A, U32s({ 1025, 0x0A00 }));
    Bytes anchor = Rec(0, 0, 0xF010, Bytes(8, 1));
    Bytes odd = Rec(0, 0, 0xF0AB, { 1, 2, 3, 4 });
    // Reading accepts the children in varying order, while writing has a fixed one: FSP, property
    // table, anchor, then the unknown records. When a table of the same type comes twice the later
    // one wins, so the value 9 of the first is lost and 1 is written.
    struct {
        const char* what;
        Bytes body;
        Bytes written;
    } const cases[] = {
        { "fixed order", Cat({ fopt, fsp, anchor }), Cat({ fsp, fopt, anchor }) },
        { "unknown child kept after the known ones", Cat({ fsp, odd, fopt }), Cat({ fsp, fopt, odd }) },
        { "the second primary table", Cat({ fsp, Rec(3, 1, 0xF00B, Entry(0x007F, 9)), fopt }), Cat({ fsp, fopt }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<OfficeArtSpContainer> shape = OfficeArtSpContainer::Create();
        ASSERT_TRUE(ReadInto(*shape, Rec(15, 0, 0xF004, c.body)));
        EXPECT_EQ(Written(*shape), Rec(15, 0, 0xF004, c.written));
    }
    // The base class cannot keep client data; the generic one keeps it.
    Bytes withData = Rec(15, 0, 0xF004, Cat({ fsp, Rec(0, 0, 0xF011, { 1, 2, 3, 4 }) }));
    Ref<OfficeArtSpContainer> base = OfficeArtSpContainer::Create();
    EXPECT_FALSE(ReadInto(*base, withData));
    Ref<GenericOfficeArtSpContainer> generic = GenericOfficeArtSpContainer::Create();
    ASSERT_TRUE(ReadInto(*generic, withData));
    EXPECT_EQ(Written(*generic), withData);

    bool made = false;
    Ref<OfficeArtSpContainer> fresh = OfficeArtSpContainer::Create();
    // The flag is set on both paths: true when the call made the table, false when it was already
    // there. The second call must return the same pointer, or properties set through the first
    // would be lost.
    OfficeArtFOPT* table = fresh->GetOrCreateShapePrimaryOptions(&made);
    EXPECT_TRUE(made);
    EXPECT_EQ(table->rh.recVer, 3);
    EXPECT_EQ(table->rh.recType, 0xF00B);
    EXPECT_EQ(fresh->GetOrCreateShapePrimaryOptions(&made), table);
    EXPECT_FALSE(made);
}

namespace {

// The smallest shape the drawing tests need: a container with nothing but its FSP record.
Bytes Shape(uint32_t spid, uint32_t flags)
{
    return Rec(15, 0, 0xF004, Rec(2, 1, 0xF00A, U32s({ spid, flags })));
}

Bytes Fdg(uint32_t csp)
{
    return Rec(0, 1, 0xF008, U32s({ csp, 1025 }));
}

} // namespace

TEST(OfficeArtDgContainer, ReadSequenceAndStops)
{
    Bytes group = Rec(15, 0, 0xF003, Cat({ Shape(1024, 5), Shape(1025, 0xA00) }));
    Bytes solver = Rec(15, 1, 0xF005, Rec(1, 0, 0xF012, U32s({ 1, 0, 0, 1025, 0xFFFFFFFF, 0xFFFFFFFF })));
    // The flag value 8 is the deleted bit, and the shape stands beside the group, directly in the
    // drawing.
    Bytes deleted = Shape(1026, 8);
    // A valid, empty property table that is odd only because of its place: a drawing does not
    // expect this record type as a direct child.
    Bytes odd = Rec(3, 0, 0xF00B, {});
    struct {
        const char* what;
        Bytes body;
        Bytes trailing; // after the drawing, not its own
        Bytes written;
        bool read;
    } const cases[] = {
        { "drawing, group and rules", Cat({ Fdg(2), group, solver }), {}, Cat({ Fdg(2), group, solver }), true },
        { "deleted shapes read and kept", Cat({ Fdg(2), group, deleted, solver }), {},
            Cat({ Fdg(2), group, deleted, solver }), true },
        { "an odd record past the drawing is left", Cat({ Fdg(2), group }), odd, Cat({ Fdg(2), group }), true },
        // Out of sequence: it and what follows are kept as they stand.
        { "an odd record inside is kept", Cat({ Fdg(2), odd, group }), {}, Cat({ Fdg(2), odd, group }), true },
        { "a group child of another type", Cat({ Fdg(2), Rec(15, 0, 0xF003, Fdg(1)) }), {}, {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = Cat({ Rec(15, 0, 0xF002, c.body), c.trailing });
        Ref<GenericOfficeArtDgContainer> drawing = GenericOfficeArtDgContainer::Create();
        uint32_t consumed = 0;
        // A drawing that fails to read is not inspected further, so the remaining checks apply to
        // successful rows and the failing row leaves its written form empty.
        ASSERT_EQ(ReadInto(*drawing, bytes, &consumed), c.read);
        if (!c.read)
            continue;
        // The read must end where the drawing's own length ends, so a record that follows stays in
        // the stream for the caller.
        EXPECT_EQ(consumed, bytes.size() - c.trailing.size());
        EXPECT_EQ(Written(*drawing), Rec(15, 0, 0xF002, c.written));
    }
    // The base drawing has no block for deleted shapes.
    Ref<OfficeArtDgContainer> base = OfficeArtDgContainer::Create();
    // The same bytes the generic class accepts fail here, so code that must read deleted shapes
    // needs the derived container.
    EXPECT_FALSE(ReadInto(*base, Rec(15, 0, 0xF002, Cat({ Fdg(2), group, deleted }))));
}

TEST(OfficeArtSolverContainer, RulesWithinRecLen)
{
    Bytes callout = Rec(0, 0, 0xF017, U32s({ 1, 1025 }));
    Bytes arc = Rec(0, 0, 0xF014, U32s({ 2, 1026 }));
    // The header's instance must equal the number of rules the body holds. With two rules, 3 runs
    // out of bytes and 1 leaves some over, and both fail. The last row has the right count but a
    // record type that is not a rule.
    struct {
        uint16_t count;
        Bytes body;
        bool read;
    } const cases[] = {
        { 2, Cat({ callout, arc }), true },
        { 3, Cat({ callout, arc }), false },
        { 1, Cat({ callout, arc }), false },
        { 1, Rec(0, 0, 0xF0F0, U32s({ 1, 2 })), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Ref<OfficeArtSolverContainer> solver = OfficeArtSolverContainer::Create();
        Bytes bytes = Rec(15, c.count, 0xF005, c.body);
        ASSERT_EQ(ReadInto(*solver, bytes), c.read);
        if (c.read) {
            // The fixed 2 holds because the first row, with its two rules, is the one that reads
            // successfully.
            EXPECT_EQ(solver->rgfb.size(), 2u);
            EXPECT_EQ(Written(*solver), bytes);
        }
    }
}

TEST(OfficeArtBlipStore, EntriesAndBlips)
{
    Ref<OfficeArtFBSE> named = OfficeArtFBSE::Create();
    // The name "ab" is 4 bytes of UTF-16, announced by cbName. The name is read past but not
    // written back: the rewritten entry is the bare 36 bytes with cbName 0.
    ASSERT_TRUE(ReadInto(*named, Rec(2, 5, 0xF007, Cat({ FbseBody(5, 100, 1, 0, 4), { 'a', 0, 'b', 0 } }))));
    EXPECT_EQ(named->embeddedBlip, nullptr);
    EXPECT_EQ(Written(*named), Rec(2, 5, 0xF007, FbseBody(5, 100, 1, 0, 0)));

    // The body is a 16-byte UID, one tag byte and 3 bytes of picture data, which is why the data
    // length below is 3 and not 20. The entry's size field holds the whole record, header
    // included: 8 + 20 = 28.
    Bytes jpeg = Rec(0, 0x46A, 0xF02A, Cat({ Uid(1), { 0xFF }, { 0xD8, 0xFF, 0xE0 } }));
    Bytes withJpeg = Rec(2, 5, 0xF007, Cat({ FbseBody(5, static_cast<uint32_t>(jpeg.size()), 1, 0, 0), jpeg }));
    Ref<OfficeArtFBSE> embedded = OfficeArtFBSE::Create();
    ASSERT_TRUE(ReadInto(*embedded, withJpeg));
    ASSERT_NE(embedded->embeddedBlip, nullptr);
    EXPECT_STREQ(embedded->embeddedBlip->GetClassName(), "OfficeArtBlipJPEG");
    EXPECT_EQ(embedded->embeddedBlip->GetDataLength(), 3u);
    EXPECT_EQ(Written(*embedded), withJpeg);

    // An embedded record of an unknown kind becomes the next entry.
    Bytes other = Rec(0, 0, 0xF020, Cat({ Uid(2), { 0xFF }, { 9, 9 } }));
    // The store's header announces two entries although one FBSE is written. That entry's length
    // covers the inner record, but the entry leaves it unread, and the store then reads it as the
    // second entry it still expects.
    Bytes store = Rec(15, 2, 0xF001, Cat({ Rec(2, 5, 0xF007, Cat({ FbseBody(5, 0, 1, 0, 0), other })) }));
    Ref<OfficeArtBStoreContainer> bstore = OfficeArtBStoreContainer::Create();
    ASSERT_TRUE(ReadInto(*bstore, store));
    ASSERT_EQ(bstore->rgfb.size(), 2u);
    EXPECT_EQ(bstore->rgfb[0]->GetFBSE()->embeddedBlip, nullptr);
    EXPECT_EQ(bstore->rgfb[1]->GetFBSE(), nullptr);
    EXPECT_STREQ(bstore->rgfb[1]->GetContainedObject()->GetClassName(), "OfficeArtBlip");
    // Lookup by number counts from 1, so this is rgfb[1], the picture record that stands without
    // an FBSE.
    EXPECT_EQ(bstore->GetFBSE(2), nullptr);

    // The instance tells whether a second UID follows: 0x3D4 has one and 0x3D5 two. A metafile
    // then has a 34-byte header, which is not counted as data. The PICT row has 84 bytes after its
    // UID, of which one is the tag and 83 are data.
    struct {
        const char* what;
        Bytes record;
        bool uid2;
        uint32_t dataLength;
    } const blips[] = {
        { "EMF one UID", Rec(0, 0x3D4, 0xF01A, Cat({ Uid(1), Bytes(34, 0xFE), { 1, 2 } })), false, 2 },
        { "EMF two UIDs", Rec(0, 0x3D5, 0xF01A, Cat({ Uid(1), Uid(2), Bytes(34, 0xFE), { 1, 2 } })), true, 2 },
        { "PICT keeps a tag", Rec(0, 0x542, 0xF01C, Cat({ Uid(1), Bytes(84, 0x33) })), false, 83 },
    };
    for (const auto& b : blips) {
        SCOPED_TRACE(b.what);
        // Bytes 2 and 3 of the record are its type in little-endian order, and they choose the
        // picture class.
        RefPtr<OfficeArtBlip> blip = OfficeArtBlip::CreateForType(b.record[2] | (b.record[3] << 8));
        ASSERT_TRUE(ReadInto(*blip, b.record));
        EXPECT_EQ(blip->rgbUid2.has_value(), b.uid2);
        EXPECT_EQ(blip->GetDataLength(), b.dataLength);
        EXPECT_EQ(Written(*blip), b.record);
    }
    // The filter byte is written 0xFE.
    Bytes header(34, 0);
    // The header is all zeros and no picture data follows, so the last byte of the record is the
    // filter byte. It is read as 0 and comes back as 0xFE. The EMF rows above fill their headers
    // with 0xFE, which is why they round-trip unchanged.
    Bytes wmf = Rec(0, 0x216, 0xF01B, Cat({ Uid(1), header }));
    RefPtr<OfficeArtBlip> metafile = OfficeArtBlip::CreateForType(0xF01B);
    ASSERT_TRUE(ReadInto(*metafile, wmf));
    Bytes rewritten = Written(*metafile);
    EXPECT_EQ(rewritten.back(), 0xFE);

    Ref<OfficeArtBStoreContainer> sizes = OfficeArtBStoreContainer::Create();
    // The entry with instance 0 must not count towards the next offset. The result is therefore
    // 100, not 300.
    for (auto [instance, size] : { std::pair<uint16_t, uint32_t> { 6, 100 }, { 0, 200 } }) {
        Ref<OfficeArtFBSE> fbse = OfficeArtFBSE::Create(instance);
        fbse->size = size;
        Ref<OfficeArtBStoreContainerFileBlock> entry = OfficeArtBStoreContainerFileBlock::Create();
        entry->SetContainedObject(fbse);
        sizes->rgfb.push_back(entry);
    }
    EXPECT_EQ(sizes->GetNextOffset(), 100u);

    Ref<OfficeArtBStoreContainer> empty = OfficeArtBStoreContainer::Create();
    ASSERT_TRUE(ReadInto(*empty, Rec(15, 0, 0xF001, {})));
    EXPECT_TRUE(empty->rgfb.empty());
    EXPECT_EQ(Written(*empty), Rec(15, 0, 0xF001, {}));
}

TEST(OfficeArtDggContainer, DrawingGroupAndSmallRecords)
{
    Bytes fdgg = Rec(0, 0, 0xF006, U32s({ 3074, 3, 5, 2, 1, 3, 2, 2 }));
    Bytes store = Rec(15, 0, 0xF001, {});
    Bytes odd = Rec(0, 0, 0xF0F1, { 1 });
    Ref<OfficeArtDggContainer> group = OfficeArtDggContainer::Create();
    // The unknown record stands between the two known children here and is written after them, so
    // a rewritten group can differ in order from what was read.
    ASSERT_TRUE(ReadInto(*group, Rec(15, 0, 0xF000, Cat({ fdgg, odd, store }))));
    EXPECT_EQ(Written(*group), Rec(15, 0, 0xF000, Cat({ fdgg, store, odd })));
    ASSERT_EQ(group->drawingGroup->Rgidcl.size(), 2u);
    group->drawingGroup->AddIDCL(4, 2);
    EXPECT_EQ(group->drawingGroup->head.cidcl, 3u);
    // The header takes 8 bytes, the fixed head 16, and the two pairs read plus the added one 3 * 8
    // = 24.
    EXPECT_EQ(Written(*group->drawingGroup).size(), 8u + 16 + 24);

    Ref<OfficeArtDggContainer> none = OfficeArtDggContainer::Create();
    ASSERT_TRUE(ReadInto(*none, Rec(15, 0, 0xF000, {})));
    // All children are optional: an empty group reads, and its length is computed without any of
    // them present.
    EXPECT_EQ(none->GetBodyLength(), 0u);

    // The body length decides the number of colours, not the instance, which is 4 in each row. 20
    // bytes give five colours, and 18 give four with 2 bytes over; those are kept so that the
    // record is written back whole.
    struct {
        const char* what;
        Bytes body;
        size_t colours;
        Bytes written;
    } const colours[] = {
        // The flag byte's palette and system bits are written back as read.
        { "four", Bytes { 1, 2, 3, 0, 4, 5, 6, 0x10, 7, 8, 9, 0, 0x11, 0x22, 0x33, 0x0F }, 4,
            Bytes { 1, 2, 3, 0, 4, 5, 6, 0x10, 7, 8, 9, 0, 0x11, 0x22, 0x33, 0x0F } },
        { "five by the header", Bytes(20, 0), 5, Bytes(20, 0) },
        { "a part colour kept", Bytes(18, 0), 4, Bytes(18, 0) },
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.what);
        Ref<OfficeArtSplitMenuColorContainer> split = OfficeArtSplitMenuColorContainer::Create();
        ASSERT_TRUE(ReadInto(*split, Rec(0, 4, 0xF11E, c.body)));
        EXPECT_EQ(split->colors.size(), c.colours);
        EXPECT_EQ(Written(*split), Rec(0, 4, 0xF11E, c.written));
    }
    Ref<OfficeArtSplitMenuColorContainer> scheme = OfficeArtSplitMenuColorContainer::Create();
    ASSERT_TRUE(ReadInto(*scheme, Rec(0, 4, 0xF11E, { 0x11, 0x22, 0x33, 0x0F })));
    // The flag byte 0x0F includes the scheme index bit 0x08.
    EXPECT_TRUE(scheme->colors[0].fSchemeIndex);
    for (int i = 0; i < 4; ++i)
        scheme->AddMSOCR(1, 2, 3, false);
    // Adding is not limited to four: one colour read and four added make 5 * 4 = 20 bytes after
    // the header.
    EXPECT_EQ(Written(*scheme).size(), 8u + 20);

    Ref<OfficeArtFPSPL> fpspl = OfficeArtFPSPL::Create();
    // The low bits hold the id 5 and the top bit is fLast. Bit 30 is also set in the input and is
    // dropped on writing, so 0xC0000005 comes back as 0x80000005.
    ASSERT_TRUE(ReadInto(*fpspl, Rec(0, 0, 0xF11D, U32s({ 0xC0000005 }))));
    EXPECT_EQ(fpspl->spid, 5u);
    EXPECT_TRUE(fpspl->fLast);
    EXPECT_EQ(Written(*fpspl), Rec(0, 0, 0xF11D, U32s({ 0x80000005 })));
}

TEST(IMsoArray, CompactElementsAndEmptyArrays)
{
    // Three 16-bit words lead the array: 3 elements, 3 allocated, and the element size word
    // 0xFFF0. That size word is a special value and not a byte count: each element takes 4 bytes
    // here, which gives 12 bytes of data and 18 in all with the 6-byte header.
    Bytes compact { 3, 0, 3, 0, 0xF0, 0xFF };
    compact.resize(18, 7);
    size_t offset = 0;
    RefPtr<IMsoArray> array = IMsoArray::ReadFromByteArray(compact, &offset);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->GetDataLength(), 12u);
    EXPECT_EQ(array->GetLength(), 18u);
    Ref<IMsoArray> copy = array->Clone();
    // The clone must be a separate object with the same bytes; returning another reference to the
    // same array would fail this line.
    EXPECT_NE(copy.get(), array.get());
    EXPECT_EQ(copy->ToBytes(), compact);
    Bytes none { 0, 0, 0, 0, 0xF0, 0xFF };
    // The offset is passed by pointer, so it is set back to the start for the second buffer.
    offset = 0;
    RefPtr<IMsoArray> empty = IMsoArray::ReadFromByteArray(none, &offset);
    // An array without elements is still an array of 6 header bytes; null is kept for input that
    // cannot be read.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetLength(), 6u);
}

} // namespace kelmo::oa_records

namespace kelmo::oa_records {

namespace {

// Supplies the shape object that the base class leaves to its subclasses. Without it the read
// fails, as the last check of the test below shows.
class TestInlineShape final : public OfficeArtInlineSpContainer {
public:
    static Ref<TestInlineShape> Create() { return adoptRef(new TestInlineShape()); }
    void SetupShape() override { shape = GenericOfficeArtSpContainer::Create(); }
};

} // namespace

TEST(OfficeArtInlineSpContainer, PictureEntriesAfterTheShape)
{
    Bytes shape = Rec(15, 0, 0xF004, Rec(2, 75, 0xF00A, U32s({ 1025, 0xA00 })));
    Bytes entry = Rec(2, 5, 0xF007, FbseBody(5, 100, 1, 0, 0));
    Bytes odd = Rec(3, 0, 0xF00B, {});
    Bytes loose = Rec(0, 0x6E0, 0xF01E, Cat({ Uid(1), { 0xFF, 1, 2 } }));
    // Entries are taken for as long as the next record is one. Another record type ends the list
    // and stays unread, so the stream stops in front of it. A picture record without an entry is
    // passed over: the stream moves past it but nothing is added.
    struct {
        const char* what;
        Bytes bytes;
        size_t entries;
        size_t stopsAt;
    } const cases[] = {
        { "two entries to the end", Cat({ shape, entry, entry }), 2, shape.size() + 2 * entry.size() },
        { "one entry, then another record", Cat({ shape, entry, odd }), 1, shape.size() + entry.size() },
        { "a loose picture record is skipped", Cat({ shape, loose }), 0, shape.size() + loose.size() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<TestInlineShape> inlineShape = TestInlineShape::Create();
        Ref<MemoryInputStream> stream
            = MemoryInputStream::Create(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        ASSERT_TRUE(inlineShape->Read(stream.get()));
        EXPECT_EQ(inlineShape->rgfb.size(), c.entries);
        EXPECT_EQ(stream->GetOffset(), c.stopsAt);
        // The length counts the shape and the kept entries, so after a skipped picture record it
        // is smaller than the number of bytes read.
        EXPECT_EQ(inlineShape->GetLength(), shape.size() + c.entries * entry.size());
    }
    Ref<OfficeArtInlineSpContainer> base = OfficeArtInlineSpContainer::Create();
    Ref<MemoryInputStream> stream = MemoryInputStream::Create(shape.data(), static_cast<uint32_t>(shape.size()));
    EXPECT_FALSE(base->Read(stream.get()));
}

} // namespace kelmo::oa_records

namespace kelmo::oa_records {

namespace {

// Records what a traversal meets: each record entered (and the stack depth
// then), and each property with the running offset it was handed.
class RecordingTraverser final : public OfficeBinaryTraverserBase {
public:
    static Ref<RecordingTraverser> Create() { return adoptRef(new RecordingTraverser()); }
    void RecordStart(Object* record) override
    {
        // The base call pushes the record on the stack, so it has to come first: the depth noted
        // below then includes the record itself, and the root is seen at 1.
        OfficeBinaryTraverserBase::RecordStart(record);
        auto* art = static_cast<OfficeArtBase*>(record);
        // File blocks go on the stack but are left out of the list, so they show up as a gap in
        // the depths.
        if (!art->IsFileBlock())
            entered.push_back(std::string(art->GetClassName()) + "@" + std::to_string(GetStack().size()));
    }
    bool HandleProperty(const OfficeArtFOPTE& entry, const Data* block, uint32_t& offset) override
    {
        // The offset is noted before it is advanced, so it is where this property's own data
        // starts in the block.
        properties.push_back({ entry.opid.opid, offset, block != nullptr });
        if (entry.opid.fComplex)
            offset += entry.op;
        return true;
    }
    struct Seen {
        uint16_t id;
        uint32_t offset;
        bool block;
    };
    std::vector<std::string> entered;
    std::vector<Seen> properties;
};

} // namespace

TEST(OfficeArtTraverse, StackAndRunningOffset)
{
    Bytes fsp = Rec(2, 1, 0xF00A, U32s({ 1025, 0xA00 }));
    Bytes shape = Rec(15, 0, 0xF004, Cat({ fsp, ComplexTable() }));
    Bytes drawing = Rec(15, 0, 0xF002,
        Cat({ Rec(0, 1, 0xF008, U32s({ 1, 1025 })), Rec(15, 0, 0xF003, shape),
            Rec(15, 1, 0xF005, Rec(0, 0, 0xF017, U32s({ 1, 1025 }))) }));
    Ref<GenericOfficeArtDgContainer> tree = GenericOfficeArtDgContainer::Create();
    // In the depths expected below, the shape container is at 4 and its group at 2, because the
    // file block around the shape takes level 3. The solver container is listed, but its callout
    // rule is not.
    ASSERT_TRUE(ReadInto(*tree, drawing));
    Ref<RecordingTraverser> traverser = RecordingTraverser::Create();
    tree->Traverse(traverser.get());
    // An empty stack shows that each record start was matched by an end.
    EXPECT_TRUE(traverser->GetStack().empty());
    // Groups stand under their file blocks; the rules are not traversed.
    EXPECT_EQ(traverser->entered,
        (std::vector<std::string> { "OfficeArtDgContainer@1", "OfficeArtFDG@2", "OfficeArtSpgrContainer@2",
            "OfficeArtSpContainer@4", "OfficeArtFSP@5", "OfficeArtFOPT@5", "OfficeArtSolverContainer@2" }));
    // The offsets follow the handler's own sums. 0x0145 is handed 0 and adds 4, the simple 0x0150
    // is handed 4 and adds nothing despite its value 9, and so 0x0157 is handed 4 as well, which
    // is where its data begins.
    ASSERT_EQ(traverser->properties.size(), 3u);
    EXPECT_EQ(traverser->properties[0].offset, 0u);
    EXPECT_EQ(traverser->properties[1].offset, 4u);
    EXPECT_EQ(traverser->properties[2].offset, 4u);
    EXPECT_TRUE(traverser->properties[2].block);
}

} // namespace kelmo::oa_records
