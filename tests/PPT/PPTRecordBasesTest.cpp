// The shared record bases: string records, binary tag extensions, time
// values, visual atoms, colour choices and the diff headers. Each record
// read is written back as read, and GetLength counts what is written.

#include "PPTTestDecks.h"

#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/PPT/BinaryTagExtensionBase.h"
#include "Engine/PPT/ColorBase.h"
#include "Engine/PPT/DiffContainerBase.h"
#include "Engine/PPT/PPTReadWriteHelper.h"
#include "Engine/PPT/TimeRecordBase.h"
#include "Engine/PPT/UnicodeStringRecordBase.h"
#include "Engine/PPT/VisualAtomBase.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using test::Bytes;
using test::In;
using test::Record;
using test::Written;

struct Unicode final : UnicodeStringRecordBase {
    Unicode() : UnicodeStringRecordBase(0, 0) { }
};
struct Printable final : PrintableUnicodeStringRecordBase {
    Printable() : PrintableUnicodeStringRecordBase(0, 0) { }
};
struct TimeString final : TimeStringBase { };
struct VisualSoundShape final : VisualSoundShapeBase {
    VisualSoundShape() : VisualSoundShapeBase(0, 1) { }
};
// A tag extension whose data block is a run of bytes, or fails.
struct TagExtension final : BinaryTagExtensionBase {
    bool WriteSecondBody(BaseBinaryOutputStream* stream, OfficeBinaryReadWriteHelper*) override
    {
        return !fails && stream->WriteData(block.data(), 0, static_cast<uint32_t>(block.size())) >= 0;
    }
    uint32_t GetDataLength() override { return static_cast<uint32_t>(block.size()); }
    Bytes block;
    bool fails = false;
};

template <typename T> Ref<T> Make()
{
    return adoptRef(new T());
}

// Reads the bytes into the record, writes it again: the same bytes, and
// GetLength says how many.
void RoundTrip(PPTRecordBase& record, const Bytes& bytes)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<MemoryInputStream> in = In(bytes);
    ASSERT_TRUE(record.ReadFromStream(in.get(), helper.get()));
    EXPECT_EQ(in->GetOffset(), bytes.size());
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(record.WriteToStream(out.get(), helper.get()));
    EXPECT_EQ(Written(out), bytes);
    EXPECT_EQ(record.GetLength(), bytes.size());
}

TEST(PPTStringRecords, CountsAndKeptBytes)
{
    Ref<Unicode> odd = Make<Unicode>();
    RoundTrip(*odd, Record(0, 0, 0x0FBA, { 'a', 0, 'b', 0, 'c', 0, 0x77 }));
    EXPECT_EQ(odd->GetText(), u"abc");
    Ref<Unicode> empty = Make<Unicode>();
    RoundTrip(*empty, Record(0, 0, 0x0FBA, {}));
    EXPECT_EQ(empty->GetCharCount(), 0u);

    Ref<Printable> five = Make<Printable>();
    RoundTrip(*five, Record(0, 0, 0x0FBA, { 'h', 0, 'e', 0, 'l', 0, 'l', 0, 'o', 0 }));
    EXPECT_EQ(five->GetBodyLength(), 10u);
    EXPECT_EQ(five->GetLength(), 18u);
    Ref<Printable> other = Make<Printable>();
    RoundTrip(*other, Record(0, 0, 0x0FBA, { 'w', 0, 'o', 0, 'r', 0, 'l', 0, 'd', 0 }));
    EXPECT_TRUE(five->Match(other.get()));
    // More than 65535 code units are read whole: the count does not wrap.
    Bytes many(2 * 70000, 0);
    for (size_t i = 0; i < many.size(); i += 2)
        many[i] = 'x';
    Ref<Printable> longer = Make<Printable>();
    RoundTrip(*longer, Record(0, 0, 0x0FBA, many));
    EXPECT_EQ(longer->m_str.GetCharCount(), 70000u);
}

TEST(PPTBinaryTagExtension, BothLengthsPatchedFromTheBytesWritten)
{
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<TagExtension> tag = Make<TagExtension>();
    Ref<String> name = String::Create(u"___PPT10");
    tag->tagName.SetString(name.get());
    tag->block = Bytes(30, 0x5C);
    tag->rh_.recLen = 999;
    tag->rhData.Setup(0, 0, 0x138B);
    tag->rhData.recLen = 3;
    EXPECT_EQ(tag->GetLength(), 8u + 16 + 8 + 30);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    ASSERT_TRUE(tag->WriteToStream(out.get(), helper.get()));
    Bytes bytes = Written(out);
    EXPECT_EQ(bytes.size(), 8u + 16 + 8 + 30);
    EXPECT_EQ(test::GetU32(bytes, 4), 16u);
    EXPECT_EQ(test::GetU32(bytes, 24 + 4), 30u);
    EXPECT_EQ(tag->rhData.recLen, 30u);
    // Read back: the name, then the data block's header where it stands.
    Ref<TagExtension> reread = Make<TagExtension>();
    Ref<MemoryInputStream> in = In(bytes);
    ASSERT_TRUE(reread->ReadFromStream(in.get(), helper.get()));
    EXPECT_EQ(reread->tagName.GetText(), u"___PPT10");
    EXPECT_EQ(in->GetOffset(), 24u);

    // A data block that fails: the outer length is patched all the same.
    Ref<TagExtension> failing = Make<TagExtension>();
    failing->tagName.SetString(name.get());
    failing->fails = true;
    failing->rh_.recLen = 999;
    Ref<MemoryOutputStream> failed = MemoryOutputStream::Create(64);
    EXPECT_FALSE(failing->WriteToStream(failed.get(), helper.get()));
    EXPECT_EQ(failing->Header().recLen, 16u);
}

TEST(PPTTimeAndVisualRecords, Bodies)
{
    Ref<TimeString> none = Make<TimeString>();
    RoundTrip(*none, Record(0, 0, 0xF142, { 3 }));
    EXPECT_EQ(none->GetCharCount(), 0u);
    Ref<TimeString> two = Make<TimeString>();
    RoundTrip(*two, Record(0, 0, 0xF142, { 3, 'o', 0, 'k', 0, 0x99 }));
    EXPECT_EQ(two->stringValue, u"ok");
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    EXPECT_FALSE(Make<TimeString>()->ReadFromStream(In(Record(0, 0, 0xF142, {})).get(), helper.get()));

    Bytes body;
    for (uint32_t v : { 7u, 2u, 11u, 12u, 0xFFFFFFFEu })
        test::PutU32(body, v);
    Ref<VisualSoundShape> visual = Make<VisualSoundShape>();
    RoundTrip(*visual, Record(0, 0, 0x2AFB, body));
    EXPECT_EQ(visual->type, 7);
    EXPECT_EQ(visual->refType, 2);
    EXPECT_EQ(visual->soundIdRef, 11u);
    EXPECT_EQ(visual->data1, 12u);
    EXPECT_EQ(visual->data2, -2);
    // A body too short for its fields fails rather than reading the next
    // record.
    Bytes shortBody = Record(0, 0, 0x2AFB, Bytes(body.begin(), body.begin() + 12));
    shortBody.resize(shortBody.size() + 16, 0);
    EXPECT_FALSE(Make<VisualSoundShape>()->ReadFromStream(In(shortBody).get(), helper.get()));
}

TEST(PPTColorChoice, PicksByModel)
{
    struct Choice final : VariableTypeColorRecord {
        bool SetupContainedColor(BaseBinaryInputStream*, OfficeBinaryReadWriteHelper*) override
        {
            m_pContainedColor = ColorBase::Create();
            return true;
        }
    };
    struct Unlisted final : VariableTypeColorRecord { };
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    Ref<Unlisted> unlisted = Make<Unlisted>();
    EXPECT_FALSE(unlisted->ReadFromStream(In({ 1, 0, 0, 0 }).get(), helper.get()));
    Ref<MemoryOutputStream> nothing = MemoryOutputStream::Create(8);
    EXPECT_FALSE(unlisted->WriteToStream(nothing.get(), helper.get()));
    EXPECT_TRUE(Written(nothing).empty());
    Ref<Choice> choice = Make<Choice>();
    ASSERT_TRUE(choice->ReadFromStream(In({ 2, 0, 0, 0 }).get(), helper.get()));
    EXPECT_EQ(choice->m_pContainedColor->model, 2u);
    EXPECT_EQ(choice->GetLength(), 4u);
}

TEST(PPTDiffHeaders, TwentyFourBytesKeptAsRead)
{
    Bytes body = Record(0, 0, 0x2EEE, {}, 8);
    body.insert(body.end(), { 1, 0xAA, 0xBB, 0xCC, 5, 0, 0, 0 });
    // The own recLen covers the container, not these 16 bytes.
    Bytes bytes = Record(0xF, 0, 0x2EED, body, 100);
    Ref<DiffRecordHeaders> headers = DiffRecordHeaders::Create();
    Ref<PPTReadWriteHelper> helper = PPTReadWriteHelper::Create();
    ASSERT_TRUE(headers->ReadFromStream(In(bytes).get(), helper.get()));
    EXPECT_EQ(headers->gmiTag, 5);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(32);
    ASSERT_TRUE(headers->WriteToStream(out.get(), helper.get()));
    EXPECT_EQ(Written(out), bytes);
    EXPECT_EQ(headers->GetLength(), bytes.size());
    Ref<DiffRecordHeaders> copy = DiffRecordHeaders::Create();
    copy->Setup(*headers);
    Ref<MemoryOutputStream> again = MemoryOutputStream::Create(32);
    ASSERT_TRUE(copy->WriteToStream(again.get(), helper.get()));
    EXPECT_EQ(Written(again), bytes);
}

} // namespace
} // namespace kelmo
