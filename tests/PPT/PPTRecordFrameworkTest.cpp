// The PPT record framework: the header, opaque records, the length patch on
// write, kept trailing children, choice records, and the fixed-layout
// structures and printable strings.

#include "PPTTestDecks.h"

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/PPTRecordBase.h"
#include "Engine/PPT/PPTStructures.h"
#include "Engine/PPT/PrintableString.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using test::Bytes;
using test::In;
using test::Record;
using test::Written;

// A container that knows its first child (an atom of type 0x0FA0 read
// opaque) and keeps the rest as unknown records.
class TestContainer final : public PPTRecordBase {
public:
    static Ref<TestContainer> Create() { return adoptRef(new TestContainer()); }
    bool ReadBody(BaseBinaryInputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        uint32_t start = stream->GetOffset();
        RecordHeader header;
        header.Read(stream);
        stream->Rewind(8);
        if (header.recType == 0x0FA0) {
            known = PPTBlobRecordBase::Create(0, 0, 0x0FA0);
            if (!known->ReadFromStream(stream, helper))
                return false;
        }
        return SkipToEndOfRecord(stream, helper, start, rh_.recLen);
    }
    bool WriteBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper* helper) override
    {
        return (!known || known->WriteToStream(stream, helper)) && WriteUnknownRecords(stream, helper);
    }
    RefPtr<PPTBlobRecordBase> known;

private:
    TestContainer() : PPTRecordBase(0xF, 0, 0x03E8) { }
};

class TestChoice final : public VariableTypePPTRecord {
public:
    static Ref<TestChoice> Create() { return adoptRef(new TestChoice()); }
    // Lists 0x0FA0 only.
    bool SetupContainedItem(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*) override
    {
        if (rh_.recType != 0x0FA0)
            return false;
        m_pContainedItem_ = PPTBlobRecordBase::Create(0, 0, 0x0FA0);
        return true;
    }
};

TEST(PPTRecordHeader, ReadsAndWritesTheParts)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    // The first word 0x0F00: recVer 0, recInstance 0xF0.
    Ref<PPTBlobRecordBase> record = PPTBlobRecordBase::Create(0, 0, 0);
    Bytes bytes = { 0x00, 0x0F, 0xE8, 0x03, 0, 0, 0, 0 };
    ASSERT_TRUE(record->ReadFromStream(In(bytes).get(), helper.get()));
    EXPECT_EQ(record->Header().recVer, 0);
    EXPECT_EQ(record->Header().recInstance, 0xF0);
    EXPECT_EQ(record->Header().recType, 0x03E8);
    // Only 12 bits of recInstance reach the file.
    record->SetupRecordHeader(0x3, 0x1FFF, 0x0FBA);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(record->WriteToStream(out.get(), helper.get()));
    EXPECT_EQ(Written(out), (Bytes { 0xF3, 0xFF, 0xBA, 0x0F, 0, 0, 0, 0 }));
}

TEST(PPTRecordHeader, WritePatchesAStaleLength)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<PPTBlobRecordBase> record = PPTBlobRecordBase::Create(0, 0, 0x0FA0);
    record->SetData(Bytes(12, 0xAB));
    record->rh_.recLen = 1000;
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(record->WriteToStream(out.get(), helper.get()));
    EXPECT_EQ(record->Header().recLen, 12u);
    EXPECT_EQ(test::GetU32(Written(out), 4), 12u);
    EXPECT_EQ(record->GetLength(), Written(out).size());
}

TEST(PPTBlobRecord, ZeroLengthAndHugeLength)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<PPTBlobRecordBase> empty = PPTBlobRecordBase::Create(0, 0, 0);
    ASSERT_TRUE(empty->ReadFromStream(In(Record(0, 0, 0x0FA0, {})).get(), helper.get()));
    EXPECT_EQ(empty->GetLength(), 8u);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(empty->WriteToStream(out.get(), helper.get()));
    EXPECT_EQ(Written(out), Record(0, 0, 0x0FA0, {}));

    // A recLen near 4 GiB is not allocated: the bytes left cap it.
    Ref<PPTBlobRecordBase> huge = PPTBlobRecordBase::Create(0, 0, 0);
    Bytes bytes = Record(0, 0, 0x0FA0, Bytes(16, 1), 0xFFFFFFF0);
    EXPECT_THROW(huge->ReadFromStream(In(bytes).get(), helper.get()), EngineException);
    EXPECT_TRUE(huge->GetData().empty());
}

TEST(PPTBlobRecord, TextViewsOfTheBytes)
{
    Ref<PPTBlobRecordBase> record = PPTBlobRecordBase::Create(0, 0, 0x0FA8);
    record->SetData({ 'H', 0, 0xE9, 0, 0x41, 0x01, 7 });
    EXPECT_EQ(record->GetDataAsUnicodeString()->View(), u"H\u00E9\u0141");
    EXPECT_EQ(record->GetDataAsString()->View().size(), 7u);
    EXPECT_EQ(record->GetDataAsString()->View()[2], u'\u00E9');
}

TEST(PPTContainer, KeepsTrailingChildrenAndWritesThemBack)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Bytes known = Record(0, 0, 0x0FA0, { 1, 2 });
    Bytes body = known;
    for (uint16_t type : { 0x0FA1, 0x0FA0, 0x03F0 }) {
        Bytes child = Record(type == 0x03F0 ? 0xF : 0, 1, type, Bytes(type & 7, 9));
        body.insert(body.end(), child.begin(), child.end());
    }
    Bytes bytes = Record(0xF, 0, 0x03E8, body);
    // A record after the container must not be read into it.
    Bytes after = Record(0, 0, 0x0FA2, { 5 });
    Bytes stream = bytes;
    stream.insert(stream.end(), after.begin(), after.end());
    Ref<TestContainer> container = TestContainer::Create();
    Ref<MemoryInputStream> in = In(stream);
    ASSERT_TRUE(container->ReadFromStream(in.get(), helper.get()));
    EXPECT_EQ(in->GetOffset(), bytes.size());
    ASSERT_EQ(container->GetUnknownRecords().size(), 3u);
    EXPECT_EQ(container->GetUnknownRecords()[0]->Header().recType, 0x0FA1);
    // Records of a known type after an unknown one are kept too.
    EXPECT_EQ(container->GetUnknownRecords()[1]->Header().recType, 0x0FA0);
    EXPECT_EQ(container->GetUnknownRecordsLength(), bytes.size() - 8 - known.size());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(container->WriteToStream(out.get(), helper.get()));
    EXPECT_EQ(Written(out), bytes);
}

TEST(PPTContainer, KeptChildrenMustEndInsideTheContainer)
{
    struct Case {
        const char* what;
        Bytes body;
        bool reads;
    };
    Bytes known = Record(0, 0, 0x0FA0, { 1 });
    auto with = [&](const Bytes& rest) {
        Bytes body = known;
        body.insert(body.end(), rest.begin(), rest.end());
        return body;
    };
    const Case cases[] = {
        { "the body used exactly by the known child", known, true },
        { "an unknown child ending at the body's end", with(Record(0, 0, 0x0FA1, { 1, 2 })), true },
        { "an unknown child running past the body", with(Record(0, 0, 0x0FA1, { 1, 2 }, 40)), false },
        { "fewer than 8 bytes left for a header", with({ 1, 2, 3 }), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = Record(0xF, 0, 0x03E8, c.body);
        // Bytes after the container that a careless walk would take.
        bytes.resize(bytes.size() + 64, 0x11);
        Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
        Ref<TestContainer> container = TestContainer::Create();
        bool read = false;
        try {
            read = container->ReadFromStream(In(bytes).get(), helper.get());
        } catch (const EngineException&) {
            read = false;
        }
        EXPECT_EQ(read, c.reads);
    }
}

TEST(PPTChoiceRecord, PicksWritesAndMatches)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    // Without an item: the header alone is written, and the write fails.
    Ref<TestChoice> empty = TestChoice::Create();
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    EXPECT_FALSE(empty->WriteToStream(out.get(), helper.get()));
    EXPECT_EQ(Written(out).size(), 8u);
    // An unlisted type fails the read.
    Ref<TestChoice> unlisted = TestChoice::Create();
    EXPECT_FALSE(unlisted->ReadFromStream(In(Record(0, 0, 0x0FA1, { 1 })).get(), helper.get()));
    // A listed one reads its item and writes with the item's header.
    Bytes bytes = Record(2, 5, 0x0FA0, { 1, 2, 3 });
    Ref<TestChoice> chosen = TestChoice::Create();
    ASSERT_TRUE(chosen->ReadFromStream(In(bytes).get(), helper.get()));
    Ref<MemoryOutputStream> again = MemoryOutputStream::Create(16);
    ASSERT_TRUE(chosen->WriteToStream(again.get(), helper.get()));
    EXPECT_EQ(Written(again), bytes);
    EXPECT_EQ(chosen->GetLength(), bytes.size());
    // Two empty choices match by header; empty against chosen does not.
    EXPECT_TRUE(empty->Match(TestChoice::Create().get()));
    EXPECT_FALSE(empty->Match(chosen.get()));
    EXPECT_FALSE(empty->Match(nullptr));
}

TEST(PPTStructures, ReadAndWriteInPlace)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    // The unused byte of a colour read comes back as read; a new colour
    // writes 0 there.
    ColorStruct colour;
    ASSERT_TRUE(colour.ReadFromStream(In({ 0x10, 0x20, 0x30, 0xFF }).get(), helper.get()));
    EXPECT_EQ(colour.red, 0x10);
    EXPECT_EQ(colour.green, 0x20);
    EXPECT_EQ(colour.blue, 0x30);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(8);
    ASSERT_TRUE(colour.WriteToStream(out.get(), helper.get()));
    EXPECT_EQ(Written(out), (Bytes { 0x10, 0x20, 0x30, 0xFF }));
    ColorStruct fresh { 0x10, 0x20, 0x30 };
    Ref<MemoryOutputStream> freshOut = MemoryOutputStream::Create(8);
    ASSERT_TRUE(fresh.WriteToStream(freshOut.get(), helper.get()));
    EXPECT_EQ(Written(freshOut), (Bytes { 0x10, 0x20, 0x30, 0x00 }));
    EXPECT_TRUE(fresh.Match(colour));

    Bytes rect;
    for (uint32_t v : { 1u, 2u, 3u, 4u })
        test::PutU32(rect, v);
    RectStruct r;
    ASSERT_TRUE(r.ReadFromStream(In(rect).get(), helper.get()));
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
    Ref<MemoryOutputStream> rectOut = MemoryOutputStream::Create(16);
    ASSERT_TRUE(r.WriteToStream(rectOut.get(), helper.get()));
    EXPECT_EQ(Written(rectOut), rect);

    ScalingStruct scaling;
    Bytes four = Bytes(16, 0);
    four[0] = 3;
    four[12] = 4;
    ASSERT_TRUE(scaling.ReadFromStream(In(four).get(), helper.get()));
    EXPECT_EQ(scaling.x.numer, 3);
    EXPECT_EQ(scaling.y.denom, 4);
    // Eight bytes are no scaling.
    ScalingStruct shortScaling;
    EXPECT_THROW(shortScaling.ReadFromStream(In(Bytes(8, 0)).get(), helper.get()), EngineException);
}

TEST(PPTPrintableStrings, SetReadAndMatch)
{
    PrintableAnsiString ansi;
    Ref<String> text = String::Create(u"\u00E9\u0141");
    ansi.SetString(text.get());
    EXPECT_EQ(ansi.GetText(), (std::u16string { u'\u00E9', u'\u0041' }));
    PrintableUnicodeString none;
    ASSERT_TRUE(none.ReadFromStream(In({ 1, 2 }).get(), 0));
    EXPECT_EQ(none.GetLength(), 0u);
    PrintableUnicodeString one;
    PrintableUnicodeString other;
    ASSERT_TRUE(one.ReadFromStream(In({ 'a', 0, 'b', 0 }).get(), 2));
    ASSERT_TRUE(other.ReadFromStream(In({ 'a', 0, 'b', 0, 'c', 0 }).get(), 2));
    EXPECT_TRUE(one.Match(other));
    ASSERT_TRUE(other.ReadFromStream(In({ 'a', 0, 'b', 0, 'c', 0 }).get(), 3));
    EXPECT_FALSE(one.Match(other));
    // A count the stream cannot hold allocates nothing and raises.
    PrintableUnicodeString huge;
    EXPECT_THROW(huge.ReadFromStream(In({ 'a', 0 }).get(), 0xFFFF), EngineException);
}

} // namespace
} // namespace kelmo
