/*
 * Pins the byte layouts that MobileHelper writes to and reads from the engine's binary streams,
 * and how both directions behave when bytes or space run out. Write checks run a lambda against a
 * memory output stream through Written and compare the result with literal bytes. Read checks wrap
 * literal or truncated bytes in a MemoryInputStream and inspect the value, the ObjectRef box or
 * the offset afterwards. Failure comes in two kinds, a false or null result and an
 * EngineException, and the tests fix which kind belongs to which call. Reads advance the stream
 * they are given, so the order of statements on a shared stream is part of what is being checked.
 */
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Helpers/ObjectRef.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

using Bytes = std::vector<uint8_t>;

// A statement that returns normally runs on into ADD_FAILURE, so a missing exception fails the
// test just as a wrong Name or Reason does. An exception of any other type is not caught here. The
// checks are non-fatal, so the statements after the macro still run and can inspect what the
// failed read left behind.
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

// Runs one write against a fresh stream and returns what arrived. The bytes are copied into the
// vector before the stream is released, so the result does not depend on the stream's storage. A
// write that reports false records a failure but still returns its partial output, and a write
// that emits nothing gives an empty vector.
Bytes Written(const std::function<bool(BaseBinaryOutputStream*)>& write)
{
    Ref<MemoryOutputStream> s = MemoryOutputStream::Create(0);
    EXPECT_TRUE(write(s.get()));
    uint32_t count = 0;
    const uint8_t* bytes = s->GetBytes(&count);
    return Bytes(bytes, bytes + count);
}

// Holds a copy of the bytes at the very end of a heap block, so the address
// sanitizer catches a read one byte too far.
class EndOfBlock {
public:
    // The length may be smaller than the vector, which is how the tests cut a form short, but must
    // not be larger, because memcpy reads that many bytes from it. A zero length still allocates
    // one byte, while size() reports 0.
    explicit EndOfBlock(const Bytes& bytes, size_t length)
        : m_block(new uint8_t[length == 0 ? 1 : length]),
          m_length(length)
    {
        std::memcpy(m_block.get(), bytes.data(), length);
    }
    const uint8_t* data() const { return m_block.get(); }
    uint32_t size() const { return static_cast<uint32_t>(m_length); }
    // Callers declare the block before the stream, so the stream is released first and the bytes
    // stay valid for as long as it reads them.
    Ref<MemoryInputStream> Stream() const { return MemoryInputStream::Create(data(), size()); }

private:
    std::unique_ptr<uint8_t[]> m_block;
    size_t m_length;
};

// A stream that owns an exact-size copy of the bytes.
Ref<MemoryInputStream> StreamOver(const Bytes& bytes)
{
    // The final argument of Create passes ownership of this malloc block to the stream, so nothing
    // here frees it. Asking for at least one byte avoids malloc(0), which may return null.
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    return MemoryInputStream::Create(copy, 0, static_cast<uint32_t>(bytes.size()), true);
}

// Accepts `budget` bytes, then reports errors.
class FailingOutputStream final : public BaseBinaryOutputStream {
public:
    // The budget counts bytes, not calls, and is shared by WriteData and WriteByte.
    static Ref<FailingOutputStream> Create(uint32_t budget) { return adoptRef(new FailingOutputStream(budget)); }
    bool HasSpaceAvailable() override { return true; }
    // A write is taken whole or refused whole. With 3 bytes left, a 4-byte write returns -1 and
    // changes neither counter, and a 2-byte write after it would still be accepted. The check
    // before the subtraction also keeps the unsigned budget from wrapping.
    int64_t WriteData(const uint8_t*, uint32_t, uint32_t count) override
    {
        if (count > m_budget)
            return -1;
        m_budget -= count;
        m_written += count;
        return count;
    }
    // Goes through WriteData so that single bytes are charged to the same budget. The null pointer
    // does no harm because WriteData never looks at its data argument.
    bool WriteByte(uint8_t) override { return WriteData(nullptr, 0, 1) == 1; }
    uint32_t GetPosition() override { return m_written; }
    // Grows by exactly what the budget loses, so it can never exceed the budget the stream was
    // created with. It also serves as the stream position.
    uint32_t m_written = 0;

private:
    explicit FailingOutputStream(uint32_t budget) : m_budget(budget) { }
    uint32_t m_budget;
};

// Splits the seconds into a whole part and a fraction: 15.5 becomes second 15 and fraction 0.5.
// The cast truncates toward zero, so the fraction lies in [0, 1) only for a non-negative s. The
// calendar's result is dereferenced unchecked, so the arguments must name a date it can represent.
Ref<Date> UTCDate(int64_t y, int64_t mo, int64_t d, int64_t h, int64_t mi, double s)
{
    DateComponents f;
    f.year = y;
    f.month = mo;
    f.day = d;
    f.hour = h;
    f.minute = mi;
    f.second = static_cast<int64_t>(s);
    f.fraction = s - static_cast<double>(f.second);
    return Date::Create(*Calendar::DateFromComponents(f, true));
}

} // namespace

// The string form is a presence byte, a 32-bit little-endian count of UTF-16 units, then the
// units. Null is the single byte 0, an empty string takes 1 + 4 = 5 bytes, and "Ab" takes 1 + 4 +
// 4 = 9. Null and empty therefore stay distinct.
TEST(MobileHelperBinary, StringFormVectors)
{
    Ref<String> ab = String::Create(u"Ab");
    Ref<String> empty = String::Create();
    // The cases hold raw String pointers, which stay valid because the Refs above outlive the
    // array.
    struct Case {
        const char* what;
        String* string;
        Bytes bytes;
    } cases[] = {
        { "null", nullptr, { 0x00 } },
        { "empty", empty.get(), { 0x01, 0, 0, 0, 0 } },
        { "Ab", ab.get(), { 0x01, 0x02, 0, 0, 0, 0x41, 0, 0x62, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written([&](BaseBinaryOutputStream* s) { return MobileHelper::WriteString_(s, c.string); }), c.bytes);
        // The predicted length has to match what the writer really emits, since a caller can use
        // it to size a buffer before writing.
        EXPECT_EQ(MobileHelper::GetStringLength(c.string), c.bytes.size());
        // Sixteen bytes are enough for the longest form, 9 bytes, placed at offset 3. Starting at
        // 3 and not 0 shows that the writer honours the position it is given.
        uint8_t buffer[16];
        uint32_t position = 3;
        // The second argument is the end of the buffer counted from its start, not the room left
        // after the position. For "Ab" the limit is 3 + 9 = 12, which leaves exactly the 9 bytes
        // needed, and the position moves to 12.
        ASSERT_TRUE(MobileHelper::WriteStringToByteArray(buffer, 3 + c.bytes.size(), position, c.string));
        EXPECT_EQ(position, 3 + c.bytes.size());
        EXPECT_EQ(Bytes(buffer + 3, buffer + position), c.bytes);
        // One byte short of room writes nothing.
        position = 3;
        EXPECT_FALSE(MobileHelper::WriteStringToByteArray(buffer, 2 + c.bytes.size(), position, c.string));
        EXPECT_EQ(position, 3u);
    }
}

// The last argument of ReadString_ says whether the form begins with the presence byte. With
// false, the reader starts directly at the count.
TEST(MobileHelperBinary, ReadStringForms)
{
    {
        ObjectRef box;
        Ref<MemoryInputStream> s = StreamOver({ 0x00 });
        EXPECT_TRUE(MobileHelper::ReadString_(s.get(), box, true));
        EXPECT_EQ(box.Object(), nullptr);
        // A null string consumes its presence byte and nothing more, so the next value in a stream
        // can be read straight after it.
        EXPECT_EQ(s->GetOffset(), 1u);
    }
    {
        ObjectRef box;
        Ref<MemoryInputStream> s = StreamOver({ 0x01, 0, 0, 0, 0 });
        EXPECT_TRUE(MobileHelper::ReadString_(s.get(), box, true));
        ASSERT_NE(box.Str(), nullptr);
        EXPECT_TRUE(box.Str()->IsEmpty());
        // Every empty read hands out the one shared empty string.
        ObjectRef again;
        Ref<MemoryInputStream> t = StreamOver({ 0x01, 0, 0, 0, 0 });
        EXPECT_TRUE(MobileHelper::ReadString_(t.get(), again, true));
        EXPECT_EQ(again.Str(), box.Str());
    }
    {
        ObjectRef box;
        // With no presence byte, the first four bytes are the count of 2, followed by the two
        // units of "Ab".
        Ref<MemoryInputStream> s = StreamOver({ 0x02, 0, 0, 0, 0x41, 0, 0x62, 0 });
        EXPECT_TRUE(MobileHelper::ReadString_(s.get(), box, false));
        RefPtr<String> text = box.TakeStr();
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->Equals(u"Ab"));
    }
    {
        ObjectRef box;
        // The count promises 5 units, or 10 bytes, but only one unit follows. A stream that ends
        // inside the units raises, and the box stays empty.
        Ref<MemoryInputStream> s = StreamOver({ 0x01, 0x05, 0, 0, 0, 0x41, 0 });
        EXPECT_READ_ERROR(MobileHelper::ReadString_(s.get(), box, true));
        EXPECT_EQ(box.Object(), nullptr);
    }
    {
        ObjectRef box;
        // Here the stream ends inside the count itself, with two of its four bytes present. That
        // is answered with false and no exception, so callers have to handle both outcomes.
        Ref<MemoryInputStream> s = StreamOver({ 0x01, 0x05, 0 });
        EXPECT_FALSE(MobileHelper::ReadString_(s.get(), box, true));
    }
}

TEST(MobileHelperBinary, HostileStringCountsFailWithoutHugeAllocations)
{
    // A count of 0xFFFFFFFF units asks for 8 GiB; the read fails at the end
    // of the few bytes present.
    Bytes form = { 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x00 };
    // The same box is passed to the stream reads and the array reads that follow, so the null
    // checks also show that none of those failures stored anything in it.
    ObjectRef box;
    Ref<MemoryInputStream> s = StreamOver(form);
    EXPECT_READ_ERROR(MobileHelper::ReadString_(s.get(), box, true));
    EXPECT_EQ(box.Object(), nullptr);
    // 0x80000000 units: 2n wraps to 0 in 32-bit arithmetic.
    Bytes wrap = { 0x01, 0x00, 0x00, 0x00, 0x80, 0x41, 0x00 };
    Ref<MemoryInputStream> w = StreamOver(wrap);
    EXPECT_READ_ERROR(MobileHelper::ReadString_(w.get(), box, true));

    // The array reader answers false for the same bytes that make the stream reader raise, and it
    // leaves the position where it was.
    uint32_t position = 0;
    EXPECT_FALSE(MobileHelper::ReadStringFromByteArray(form.data(), static_cast<uint32_t>(form.size()), position, box));
    EXPECT_FALSE(MobileHelper::ReadStringFromByteArray(wrap.data(), static_cast<uint32_t>(wrap.size()), position, box));
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(box.Object(), nullptr);
    // A position past the buffer reads nothing.
    position = 100;
    EXPECT_FALSE(MobileHelper::ReadStringFromByteArray(form.data(), static_cast<uint32_t>(form.size()), position, box));

    // ReadNSData with a large count over a short stream.
    Ref<MemoryInputStream> d = StreamOver({ 1, 2 });
    // The last argument of ReadNSData chooses how a short stream is reported: false gives a null
    // result, true raises. The streams d, e and f are separate, so no check depends on where a
    // failed read leaves the offset.
    EXPECT_FALSE(MobileHelper::ReadNSData(d.get(), 0xFFFFFFFFu, false));
    Ref<MemoryInputStream> e = StreamOver({ 1, 2 });
    EXPECT_FALSE(MobileHelper::ReadNSData(e.get(), 4, false));
    Ref<MemoryInputStream> f = StreamOver({ 1, 2 });
    EXPECT_READ_ERROR(MobileHelper::ReadNSData(f.get(), 4, true));
    Ref<MemoryInputStream> g = StreamOver({ 1, 2, 3 });
    // A count smaller than the stream takes only that many bytes. One byte is left over in g,
    // which the array reads below use again.
    RefPtr<MutableData> two = MobileHelper::ReadNSData(g.get(), 2, true);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->Vector(), (Bytes { 1, 2 }));
    // Arrays whose byte size passes 4 GiB cannot be in any stream.
    uint16_t words[2];
    // 0x80000001 words need 0x100000002 bytes, and 0x40000001 dwords need 0x100000004. Cut to 32
    // bits, those sizes would be 2 and 4, which would seem to fit the four-byte buffer, so the
    // size has to be worked out in wider arithmetic.
    EXPECT_FALSE(MobileHelper::ReadWordArray(g.get(), words, 0x80000001u, false));
    EXPECT_READ_ERROR(MobileHelper::ReadDWordArray(g.get(), reinterpret_cast<uint32_t*>(words), 0x40000001u, true));
}

TEST(MobileHelperBinary, EveryTruncatedStringAndDateFormFails)
{
    // The text is 8 UTF-16 units, because the last character takes a surrogate pair, so the form
    // is 1 + 4 + 16 = 21 bytes. The cuts can thus fall inside the presence byte, the count, a unit
    // or the pair.
    Ref<String> text = String::Create(u"H\u00e9llo \U0001F600");
    Bytes stringForm = Written([&](BaseBinaryOutputStream* s) { return MobileHelper::WriteString_(s, text.get()); });
    Bytes dateForm = Written(
        [&](BaseBinaryOutputStream* s) { return MobileHelper::WriteDateTime(s, UTCDate(2015, 3, 2, 10, 4, 5).get()); });
    // The bound is inclusive: the last round presents the complete form and must succeed, which
    // proves that the earlier failures come from the cut and not from the bytes.
    for (size_t cut = 0; cut <= stringForm.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "string cut at " << cut);
        EndOfBlock block(stringForm, cut);
        bool ok = false;
        ObjectRef box;
        // A short stream may either return false or raise, depending on where the cut falls. Both
        // leave ok false, so the checks after the catch cover the two outcomes alike.
        try {
            Ref<MemoryInputStream> s = block.Stream();
            ok = MobileHelper::ReadString_(s.get(), box, true);
        } catch (const EngineException& e) {
            EXPECT_EQ(e.Name(), "Read Error");
        }
        EXPECT_EQ(ok, cut == stringForm.size());
        EXPECT_EQ(box.Object() != nullptr, ok);
        if (ok) {
            ASSERT_NE(box.Str(), nullptr);
            EXPECT_TRUE(box.Str()->Equals(*text));
        }

        uint32_t position = 0;
        ObjectRef fromArray;
        // The array reader gets no try block, since it has to report every cut by returning false.
        // Its position moves to the end of the form on success and stays at 0 otherwise, so a
        // caller can retry from the same place.
        EXPECT_EQ(MobileHelper::ReadStringFromByteArray(block.data(), block.size(), position, fromArray),
            cut == stringForm.size());
        EXPECT_EQ(position, cut == stringForm.size() ? cut : 0);
        if (cut == stringForm.size()) {
            ASSERT_NE(fromArray.MutableStr(), nullptr);
            EXPECT_TRUE(fromArray.MutableStr()->Equals(*text));
        }
    }
    for (size_t cut = 0; cut <= dateForm.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "date cut at " << cut);
        EndOfBlock block(dateForm, cut);
        Ref<MemoryInputStream> s = block.Stream();
        ObjectRef box;
        // Unlike the string reader, the date reader answers false at every cut, including one
        // straight after the presence byte. An exception here would escape the loop and fail the
        // test.
        EXPECT_EQ(MobileHelper::ReadDateTimeValue(s.get(), box), cut == dateForm.size());
        if (cut == dateForm.size()) {
            ASSERT_NE(box.Date(), nullptr);
            EXPECT_TRUE(box.Date()->Equals(*UTCDate(2015, 3, 2, 10, 4, 5)));
        }
    }
}

// The date form is a presence byte, a 32-bit little-endian year, then one byte each for month,
// day, hour, minute and second. The year 2015 is 0x07DF and appears as DF 07 00 00. There is no
// room for a fraction of a second.
TEST(MobileHelperBinary, DateFormVectors)
{
    EXPECT_EQ(Written([](BaseBinaryOutputStream* s) {
        return MobileHelper::WriteDateTime(s, UTCDate(2015, 3, 2, 10, 4, 5).get());
    }),
        (Bytes { 0x01, 0xDF, 0x07, 0x00, 0x00, 0x03, 0x02, 0x0A, 0x04, 0x05 }));
    EXPECT_EQ(
        Written([](BaseBinaryOutputStream* s) { return MobileHelper::WriteDateTime(s, nullptr); }), (Bytes { 0x00 }));
    EXPECT_EQ(MobileHelper::GetDateTimeLength(nullptr), 1u);
    Ref<Date> any = Date::Create(0);
    // The lengths follow from the layout: 1 + 4 + 5 = 10 for the full form, 1 + 4 + 2 = 7 for a
    // date alone and 1 + 3 = 4 for a time alone. A null date costs only the presence byte in all
    // three.
    EXPECT_EQ(MobileHelper::GetDateTimeLength(any.get()), 10u);
    EXPECT_EQ(MobileHelper::GetDateLength(any.get()), 7u);
    EXPECT_EQ(MobileHelper::GetTimeLength(any.get()), 4u);
    EXPECT_EQ(MobileHelper::GetDateLength(nullptr), 1u);
    EXPECT_EQ(MobileHelper::GetTimeLength(nullptr), 1u);

    // Out-of-range fields are carried rather than rejected. For 31 December 2013 at 25:61:61, hour
    // 25 gives 01:00 on 1 January 2014, 61 minutes make it 02:01, and 61 seconds make it 02:02:01.
    // In the case with month 0 and day 100, 31 + 31 + 29 = 91 days are used up, which leaves 9
    // March.
    struct Case {
        const char* what;
        Bytes form;
        Ref<Date> expected;
    } cases[] = {
        { "plain", { 1, 0xDF, 0x07, 0, 0, 3, 2, 10, 4, 5 }, UTCDate(2015, 3, 2, 10, 4, 5) },
        { "29 February 1900 is 1 March", { 1, 0x6C, 0x07, 0, 0, 2, 29, 0, 0, 0 }, UTCDate(1900, 3, 1, 0, 0, 0) },
        { "hour 25 carries", { 1, 0xDD, 0x07, 0, 0, 12, 31, 25, 61, 61 }, UTCDate(2014, 1, 1, 2, 2, 1) },
        { "month 13 carries", { 1, 0xDD, 0x07, 0, 0, 13, 1, 0, 0, 0 }, UTCDate(2014, 1, 1, 0, 0, 0) },
        { "day 0 borrows", { 1, 0xDF, 0x07, 0, 0, 3, 0, 0, 0, 0 }, UTCDate(2015, 2, 28, 0, 0, 0) },
        // December 1899 and on through the engine's 29 February 1900, as
        // CreateDate counts: 31 + 31 + 29 days, then 9 March.
        { "month 0 day 100", { 1, 0x6C, 0x07, 0, 0, 0, 100, 0, 0, 0 }, UTCDate(1900, 3, 9, 0, 0, 0) },
        { "negative year", { 1, 0xFB, 0xFF, 0xFF, 0xFF, 6, 15, 12, 0, 0 }, UTCDate(-5, 6, 15, 12, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<MemoryInputStream> s = StreamOver(c.form);
        ObjectRef box;
        // A null box would make the next lines dereference nothing, so both of these checks are
        // fatal.
        ASSERT_TRUE(MobileHelper::ReadDateTimeValue(s.get(), box));
        ASSERT_NE(box.Date(), nullptr);
        EXPECT_EQ(box.Date()->SecondsSince1970(), c.expected->SecondsSince1970());
    }
    // A year beyond the calendar's range reads as no date.
    Ref<MemoryInputStream> far = StreamOver({ 1, 0xFF, 0xFF, 0xFF, 0x7F, 1, 1, 0, 0, 0 });
    // A true result only says that the form was consumed. The year 0x7FFFFFFF reads successfully
    // yet leaves the box empty, so callers must look at the box before using a date.
    ObjectRef box;
    EXPECT_TRUE(MobileHelper::ReadDateTimeValue(far.get(), box));
    EXPECT_EQ(box.Object(), nullptr);
    // A null date leaves the box untouched.
    Ref<MemoryInputStream> none = StreamOver({ 0 });
    EXPECT_TRUE(MobileHelper::ReadDateTimeValue(none.get(), box));
    EXPECT_EQ(box.Object(), nullptr);
}

TEST(MobileHelperBinary, DatesRoundTripToTheWholeSecond)
{
    // The list straddles the end of February 1900, where the engine counts a day that the calendar
    // lacks, and includes the years 1 and 9999. Two entries carry fractions, which the form cannot
    // hold.
    Ref<Date> dates[]
        = { UTCDate(1899, 12, 31, 0, 0, 0), UTCDate(1900, 2, 28, 23, 59, 59), UTCDate(1970, 1, 1, 0, 0, 0.75),
              UTCDate(2024, 2, 29, 12, 30, 15.5), UTCDate(9999, 12, 31, 23, 59, 59), UTCDate(1, 1, 1, 0, 0, 0) };
    for (const Ref<Date>& d : dates) {
        SCOPED_TRACE(d->SecondsSince1970());
        Bytes form = Written([&](BaseBinaryOutputStream* s) { return MobileHelper::WriteDateTime(s, d.get()); });
        ASSERT_EQ(form.size(), 10u);
        Ref<MemoryInputStream> s = StreamOver(form);
        ObjectRef box;
        ASSERT_TRUE(MobileHelper::ReadDateTimeValue(s.get(), box));
        ASSERT_NE(box.Date(), nullptr);
        // The fraction is dropped on writing, so 0.75 seconds after the epoch comes back as 0 and
        // 12:30:15.5 as 12:30:15. The dates before 1970 in the list are whole seconds, so for them
        // floor changes nothing.
        EXPECT_EQ(box.Date()->SecondsSince1970(), std::floor(d->SecondsSince1970()));
    }
}

// Numbers are written in little-endian order whatever their type: the word 0x1234 becomes 34 12,
// and 1.5f, whose bits are 0x3FC00000, becomes 00 00 C0 3F. Signed values use two's complement, so
// -2 as a short is FE FF.
TEST(MobileHelperBinary, PrimitiveVectors)
{
    struct Case {
        const char* what;
        std::function<bool(BaseBinaryOutputStream*)> write;
        Bytes bytes;
    } cases[] = {
        { "bool true", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteBool(s, true); }, { 0x01 } },
        { "bool false", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteBool(s, false); }, { 0x00 } },
        { "char", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteChar(s, u'\u20AC'); }, { 0xAC, 0x20 } },
        { "short", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteShort(s, -2); }, { 0xFE, 0xFF } },
        { "word", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteWord(s, 0x1234); }, { 0x34, 0x12 } },
        { "long", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteLong(s, -1); },
            { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "dword", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteDWord(s, 0x12345678); },
            { 0x78, 0x56, 0x34, 0x12 } },
        { "colour", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteColor(s, 0xFF102030); },
            { 0x30, 0x20, 0x10, 0xFF } },
        { "float", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteFloat(s, 1.5f); }, { 0, 0, 0xC0, 0x3F } },
        { "double", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteDouble(s, -2.5); },
            { 0, 0, 0, 0, 0, 0, 0x04, 0xC0 } },
        { "long long", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteLongLong(s, -2); },
            { 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } },
        { "u64", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteULongLong(s, 0x0102030405060708ull); },
            { 8, 7, 6, 5, 4, 3, 2, 1 } },
        { "StringEx unicode terminated",
            [](BaseBinaryOutputStream* s) {
                // The three flags of WriteStringEx select 16-bit units over 8-bit ones, a leading
                // 32-bit count, and a trailing zero. This case asks for units and a terminator,
                // which is itself one 16-bit unit.
                return MobileHelper::WriteStringEx(s, String::Create(u"Ab").get(), true, false, true);
            },
            { 0x41, 0, 0x62, 0, 0, 0 } },
        { "StringEx empty terminated",
            [](BaseBinaryOutputStream* s) {
                // An empty string still gets its terminator, so a reader looking for the zero unit
                // finds one.
                return MobileHelper::WriteStringEx(s, String::Create().get(), true, false, true);
            },
            { 0, 0 } },
        { "StringEx counted",
            [](BaseBinaryOutputStream* s) {
                // The count is in units, not bytes: 2 for "Ab", although 4 bytes follow it.
                return MobileHelper::WriteStringEx(s, String::Create(u"Ab").get(), true, true, false);
            },
            { 2, 0, 0, 0, 0x41, 0, 0x62, 0 } },
        { "StringEx 8-bit",
            [](BaseBinaryOutputStream* s) {
                // In 8-bit form a character up to 0xFF becomes one byte, so U+00E9 is written as
                // E9, while U+20AC does not fit and becomes a question mark. The count of 3 leaves
                // out the terminator.
                return MobileHelper::WriteStringEx(s, String::Create(u"A\u00e9\u20AC").get(), false, true, true);
            },
            { 3, 0, 0, 0, 0x41, 0xE9, '?', 0 } },
        { "StringEx null 8-bit terminated",
            [](BaseBinaryOutputStream* s) { return MobileHelper::WriteStringEx(s, nullptr, false, false, true); },
            { 0 } },
        { "ANSI counted",
            [](BaseBinaryOutputStream* s) {
                // The ANSI writers emit UTF-8 and count bytes, so the single character U+00E9 is
                // written as a count of 2 followed by C3 A9. This differs from WriteStringEx,
                // which writes one byte for the same character.
                return MobileHelper::WriteANSIString(s, String::Create(u"\u00e9").get(), true);
            },
            { 2, 0, 0, 0, 0xC3, 0xA9 } },
        { "ANSI uncounted",
            [](BaseBinaryOutputStream* s) { return MobileHelper::WriteANSIStringLiteral(s, KSTR("ok"), false); },
            { 'o', 'k' } },
        { "ANSI null counted",
            [](BaseBinaryOutputStream* s) { return MobileHelper::WriteANSIString(s, nullptr, true); }, { 0, 0, 0, 0 } },
        { "ANSI lone surrogate",
            [](BaseBinaryOutputStream* s) {
                // A lone surrogate has no UTF-8 encoding, and the string is written with a count
                // of 0. In this form it cannot be told apart from null.
                return MobileHelper::WriteANSIString(s, String::Create(std::u16string(1, u'\xD800')).get(), true);
            },
            { 0, 0, 0, 0 } },
        { "word array",
            [](BaseBinaryOutputStream* s) {
                // The arguments after the array are a start index and a count, both in elements.
                // Start 1 and count 2 skip the 9 and write the two words after it.
                const uint16_t w[] = { 9, 0x0102, 0xFFFE };
                return MobileHelper::WriteWordArray(s, w, 1, 2);
            },
            { 0x02, 0x01, 0xFE, 0xFF } },
        { "dword array",
            [](BaseBinaryOutputStream* s) {
                const uint32_t w[] = { 0x01020304 };
                return MobileHelper::WriteDWordArray(s, w, 0, 1);
            },
            { 4, 3, 2, 1 } },
        { "tchar array", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteTCharArray(s, u"xyz", 1, 2); },
            { 'y', 0, 'z', 0 } },
        { "data range",
            [](BaseBinaryOutputStream* s) {
                // The range is given as an offset and a length, so 1 and 2 pick the bytes 2 and 3
                // out of four.
                return MobileHelper::WriteNSDataEx(s, Data::Create(Bytes { 1, 2, 3, 4 }).get(), 1, 2);
            },
            { 2, 3 } },
        { "data null", [](BaseBinaryOutputStream* s) { return MobileHelper::WriteNSData(s, nullptr); }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written(c.write), c.bytes);
    }
    Ref<MemoryOutputStream> s = MemoryOutputStream::Create(0);
    // A range that runs past the data is refused: offset 1 plus length 2 ends at 3, but only 2
    // bytes exist.
    EXPECT_FALSE(MobileHelper::WriteNSDataEx(s.get(), Data::Create(Bytes { 1, 2 }).get(), 1, 2));
}

TEST(MobileHelperBinary, ReadFamiliesReportTheEndDifferently)
{
    // Three bytes serve as one bool and one 16-bit value, yet are one byte too few for a 32-bit
    // read. The blocks below rely on both properties.
    const Bytes three = { 0x02, 0x34, 0x12 };
    {
        Ref<MemoryInputStream> s = StreamOver(three);
        bool flag = false;
        // The byte 0x02 reads as true, so the reader does not insist on the value 1 that WriteBool
        // produces. The next two bytes then give 0x1234, and the stream is at its end when
        // ReadByteX raises.
        EXPECT_TRUE(MobileHelper::ReadBool(s.get(), &flag));
        EXPECT_TRUE(flag);
        EXPECT_EQ(MobileHelper::ReadTCharX(s.get()), u'\x1234');
        EXPECT_READ_ERROR(MobileHelper::ReadByteX(s.get()));
    }
    {
        Ref<MemoryInputStream> s = StreamOver(three);
        // The value 77 is a marker: finding it unchanged after each failure shows that three of
        // the four bytes were not stored as a partial result.
        uint32_t value = 77;
        EXPECT_FALSE(MobileHelper::ReadUInt(s.get(), &value, false));
        EXPECT_EQ(value, 77u);
        Ref<MemoryInputStream> t = StreamOver(three);
        EXPECT_READ_ERROR(MobileHelper::ReadUInt(t.get(), &value, true));
        Ref<MemoryInputStream> u = StreamOver(three);
        EXPECT_READ_ERROR(MobileHelper::ReadUIntX(u.get()));
        EXPECT_EQ(value, 77u);
    }
    {
        // A null out-parameter reads nothing, except ReadBool's byte.
        Ref<MemoryInputStream> s = StreamOver(three);
        EXPECT_TRUE(MobileHelper::ReadInt(s.get(), nullptr));
        EXPECT_TRUE(MobileHelper::ReadUInt(s.get(), nullptr, true));
        EXPECT_EQ(s->GetOffset(), 0u);
        EXPECT_TRUE(MobileHelper::ReadBool(s.get(), nullptr));
        EXPECT_EQ(s->GetOffset(), 1u);
        uint16_t word = 0;
        // The null ReadBool above used up the first byte, so this word starts at the second. With
        // the stream then empty, ReadBool fails even for a null pointer, because it still has to
        // fetch its byte.
        EXPECT_TRUE(MobileHelper::ReadWord(s.get(), &word, false));
        EXPECT_EQ(word, 0x1234);
        EXPECT_FALSE(MobileHelper::ReadBool(s.get(), nullptr));
    }
    // Every out-parameter read over too few bytes answers false and leaves
    // its value alone; the raising forms raise.
    struct Case {
        const char* what;
        size_t size;
        std::function<bool(BaseBinaryInputStream*)> read;
    } cases[] = {
        { "byte", 0,
            [](BaseBinaryInputStream* s) {
                uint8_t v = 5;
                bool r = MobileHelper::ReadByte(s, &v);
                return r || v != 5;
            } },
        { "tchar", 1,
            [](BaseBinaryInputStream* s) {
                char16_t v = 5;
                bool r = MobileHelper::ReadTChar(s, &v);
                return r || v != 5;
            } },
        { "short", 1,
            [](BaseBinaryInputStream* s) {
                int16_t v = 5;
                bool r = MobileHelper::ReadShort(s, &v);
                return r || v != 5;
            } },
        { "ushort", 1,
            [](BaseBinaryInputStream* s) {
                uint16_t v = 5;
                bool r = MobileHelper::ReadUShort(s, &v, false);
                return r || v != 5;
            } },
        { "long", 3,
            [](BaseBinaryInputStream* s) {
                int32_t v = 5;
                bool r = MobileHelper::ReadLong(s, &v);
                return r || v != 5;
            } },
        { "ulong", 3,
            [](BaseBinaryInputStream* s) {
                uint32_t v = 5;
                bool r = MobileHelper::ReadULong(s, &v);
                return r || v != 5;
            } },
        { "dword", 3,
            [](BaseBinaryInputStream* s) {
                uint32_t v = 5;
                bool r = MobileHelper::ReadDWord(s, &v);
                return r || v != 5;
            } },
        { "colour", 3,
            [](BaseBinaryInputStream* s) {
                uint32_t v = 5;
                bool r = MobileHelper::ReadColor(s, &v);
                return r || v != 5;
            } },
        { "float", 3,
            [](BaseBinaryInputStream* s) {
                float v = 5;
                bool r = MobileHelper::ReadFloat(s, &v);
                return r || v != 5;
            } },
        { "double", 7,
            [](BaseBinaryInputStream* s) {
                double v = 5;
                bool r = MobileHelper::ReadDouble(s, &v);
                return r || v != 5;
            } },
        { "u64", 7,
            [](BaseBinaryInputStream* s) {
                uint64_t v = 5;
                bool r = MobileHelper::ReadULongLong(s, &v);
                return r || v != 5;
            } },
        { "chars", 3,
            [](BaseBinaryInputStream* s) {
                // The array readers are checked by their result alone, as the buffer has no
                // starting value to compare with.
                uint8_t v[4];
                return MobileHelper::ReadCharArray(s, v, 4, false);
            } },
        { "tchars", 3,
            [](BaseBinaryInputStream* s) {
                char16_t v[2];
                return MobileHelper::ReadTCharArray(s, v, 2, false);
            } },
        { "data", 3,
            [](BaseBinaryInputStream* s) {
                uint8_t v[4];
                return MobileHelper::ReadData(s, v, 0, 4, false);
            } },
    };
    // Only the first c.size bytes reach the stream, and the largest size used is 7. The filler
    // 0x11 differs from the starting value 5, so a partly stored number would show up.
    const Bytes eight(8, 0x11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndOfBlock block(eight, c.size);
        Ref<MemoryInputStream> s = block.Stream();
        EXPECT_FALSE(c.read(s.get()));
    }
    // The same short sizes for the reads that must raise: the forms ending in X, which hand the
    // value back directly, and the out-parameter forms called with true as the last argument.
    struct Raising {
        const char* what;
        size_t size;
        std::function<void(BaseBinaryInputStream*)> read;
    } raising[] = {
        { "ShortX", 1, [](BaseBinaryInputStream* s) { MobileHelper::ReadShortX(s); } },
        { "UShortX", 1, [](BaseBinaryInputStream* s) { MobileHelper::ReadUShortX(s); } },
        { "WordX", 1, [](BaseBinaryInputStream* s) { MobileHelper::ReadWordX(s); } },
        { "Word raise", 1,
            [](BaseBinaryInputStream* s) {
                // The variable can stay uninitialised, since the read is expected to raise and
                // nothing looks at it afterwards.
                uint16_t v;
                MobileHelper::ReadWord(s, &v, true);
            } },
        { "UShort raise", 1,
            [](BaseBinaryInputStream* s) {
                uint16_t v;
                MobileHelper::ReadUShort(s, &v, true);
            } },
        { "IntX", 3, [](BaseBinaryInputStream* s) { MobileHelper::ReadIntX(s); } },
        { "LongX", 3, [](BaseBinaryInputStream* s) { MobileHelper::ReadLongX(s); } },
        { "ULongX", 3, [](BaseBinaryInputStream* s) { MobileHelper::ReadULongX(s); } },
        { "DWordX", 3, [](BaseBinaryInputStream* s) { MobileHelper::ReadDWordX(s); } },
        { "ColorX", 3, [](BaseBinaryInputStream* s) { MobileHelper::ReadColorX(s); } },
        { "FloatX", 3, [](BaseBinaryInputStream* s) { MobileHelper::ReadFloatX(s); } },
        { "DoubleX", 7, [](BaseBinaryInputStream* s) { MobileHelper::ReadDoubleX(s); } },
        { "ULongLongX", 7, [](BaseBinaryInputStream* s) { MobileHelper::ReadULongLongX(s); } },
        { "BoolX", 0, [](BaseBinaryInputStream* s) { MobileHelper::ReadBoolX(s); } },
        { "word array", 3,
            [](BaseBinaryInputStream* s) {
                uint16_t v[2];
                MobileHelper::ReadWordArray(s, v, 2, true);
            } },
    };
    for (const Raising& c : raising) {
        SCOPED_TRACE(c.what);
        EndOfBlock block(eight, c.size);
        Ref<MemoryInputStream> s = block.Stream();
        EXPECT_READ_ERROR(c.read(s.get()));
    }
}

TEST(MobileHelperBinary, ValuesRoundTrip)
{
    // All values go into one stream and are read back in the same order. The bytes carry no type
    // tags, so a reader that consumed too many or too few would spoil every value after it.
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(0);
    Ref<String> text = String::Create(u"na\u00efve \U0001F600");
    const uint16_t words[] = { 0, 1, 0xFFFF };
    const uint32_t dwords[] = { 0xDEADBEEF, 7 };
    ASSERT_TRUE(MobileHelper::WriteByte(out.get(), 0xAB));
    ASSERT_TRUE(MobileHelper::WriteShort(out.get(), -32768));
    ASSERT_TRUE(MobileHelper::WriteUInt(out.get(), 0xFFFFFFFF));
    ASSERT_TRUE(MobileHelper::WriteDouble(out.get(), 1e300));
    ASSERT_TRUE(MobileHelper::WriteString_(out.get(), text.get()));
    ASSERT_TRUE(MobileHelper::WriteString_(out.get(), nullptr));
    ASSERT_TRUE(MobileHelper::WriteWordArray(out.get(), words, 0, 3));
    ASSERT_TRUE(MobileHelper::WriteDWordArray(out.get(), dwords, 0, 2));
    ASSERT_TRUE(MobileHelper::WriteNSData(out.get(), Data::Create(Bytes { 9, 8, 7 }).get()));

    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    // The input stream reads the bytes held by out, which stays alive and is not written to again
    // during the reads.
    Ref<MemoryInputStream> in = MemoryInputStream::Create(bytes, count);
    EXPECT_EQ(MobileHelper::ReadByteX(in.get()), 0xAB);
    EXPECT_EQ(MobileHelper::ReadShortX(in.get()), -32768);
    EXPECT_EQ(MobileHelper::ReadUIntX(in.get()), 0xFFFFFFFFu);
    EXPECT_EQ(MobileHelper::ReadDoubleX(in.get()), 1e300);
    ObjectRef box;
    ASSERT_TRUE(MobileHelper::ReadString_(in.get(), box, true));
    ASSERT_NE(box.Str(), nullptr);
    EXPECT_TRUE(box.Str()->Equals(*text));
    ObjectRef none;
    ASSERT_TRUE(MobileHelper::ReadString_(in.get(), none, true));
    EXPECT_EQ(none.Object(), nullptr);
    uint16_t w[3];
    // The arrays and the data block are stored without a count, so the reader has to supply the
    // same 3, 2 and 3 that were written.
    ASSERT_TRUE(MobileHelper::ReadWordArray(in.get(), w, 3, true));
    EXPECT_EQ(0, std::memcmp(w, words, sizeof w));
    uint32_t d[2];
    ASSERT_TRUE(MobileHelper::ReadDWordArray(in.get(), d, 2, true));
    EXPECT_EQ(0, std::memcmp(d, dwords, sizeof d));
    RefPtr<MutableData> data = MobileHelper::ReadNSData(in.get(), 3, true);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Vector(), (Bytes { 9, 8, 7 }));
    // Nothing may be left over: this shows that the reads together consumed exactly what the
    // writes produced.
    EXPECT_EQ(in->GetBytesRemaining(), 0u);

    // A long string crosses the reader's allocation steps.
    std::u16string longText(100000, u'x');
    // Every seventh unit becomes its own index cut to 16 bits, so misplaced blocks would not
    // compare equal. Index 65541 wraps to 5. The values include a zero unit at the start and lone
    // surrogates such as 0xD804 at index 55300, all of which must survive because the units are
    // stored as they are.
    for (size_t i = 0; i < longText.size(); i += 7)
        longText[i] = static_cast<char16_t>(i);
    Ref<String> big = String::Create(longText);
    Ref<MemoryOutputStream> bigOut = MemoryOutputStream::Create(0);
    ASSERT_TRUE(MobileHelper::WriteString_(bigOut.get(), big.get()));
    bytes = bigOut->GetBytes(&count);
    // For 100000 units the form takes 1 + 4 + 200000 = 200005 bytes.
    EXPECT_EQ(count, MobileHelper::GetStringLength(big.get()));
    Ref<MemoryInputStream> bigIn = MemoryInputStream::Create(bytes, count);
    ObjectRef bigBox;
    ASSERT_TRUE(MobileHelper::ReadString_(bigIn.get(), bigBox, true));
    ASSERT_NE(bigBox.Str(), nullptr);
    EXPECT_TRUE(bigBox.Str()->Equals(*big));
}

TEST(MobileHelperBinary, WritesStopAtTheFirstFailure)
{
    Ref<String> text = String::Create(u"abc");
    Ref<Date> date = Date::Create(0);
    // Each budget lets the earlier parts of a form through and runs out at the part the case is
    // named for. For "abc", 5 bytes cover the presence byte and the count but not the 6 bytes of
    // units. For a date, 9 bytes cover everything but the second. The boundary case writes 1 byte
    // and then needs 7 more to reach 8, with only 2 left.
    struct Case {
        const char* what;
        uint32_t budget;
        std::function<bool(BaseBinaryOutputStream*)> write;
    } cases[] = {
        { "string after presence", 1,
            [&](BaseBinaryOutputStream* s) { return MobileHelper::WriteString_(s, text.get()); } },
        { "string units", 5, [&](BaseBinaryOutputStream* s) { return MobileHelper::WriteString_(s, text.get()); } },
        { "date year", 1, [&](BaseBinaryOutputStream* s) { return MobileHelper::WriteDateTime(s, date.get()); } },
        { "date second", 9, [&](BaseBinaryOutputStream* s) { return MobileHelper::WriteDateTime(s, date.get()); } },
        { "terminator", 6,
            [&](BaseBinaryOutputStream* s) { return MobileHelper::WriteStringEx(s, text.get(), true, false, true); } },
        { "ANSI count", 3,
            [&](BaseBinaryOutputStream* s) { return MobileHelper::WriteANSIString(s, text.get(), true); } },
        { "pad", 3, [&](BaseBinaryOutputStream* s) { return s->Pad(4); } },
        { "pad to boundary", 3,
            [&](BaseBinaryOutputStream* s) { return MobileHelper::WriteByte(s, 1) && s->PadToBoundary(0, 8); } },
        { "double", 7, [&](BaseBinaryOutputStream* s) { return MobileHelper::WriteDouble(s, 1); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<FailingOutputStream> s = FailingOutputStream::Create(c.budget);
        EXPECT_FALSE(c.write(s.get()));
        // The count may stay below the budget, because a write that does not fit is refused whole.
        EXPECT_LE(s->m_written, c.budget);
    }
}

// Reports no space and counts what still reaches it.
class FullOutputStream final : public BaseBinaryOutputStream {
public:
    static Ref<FullOutputStream> Create() { return adoptRef(new FullOutputStream()); }
    bool HasSpaceAvailable() override { return false; }
    // Accepts everything in spite of reporting no space. A helper that skipped HasSpaceAvailable
    // would thus appear to succeed, and the bytes it sent would be counted here.
    int64_t WriteData(const uint8_t*, uint32_t, uint32_t count) override { return m_reached += count, count; }
    bool WriteByte(uint8_t) override { return ++m_reached, true; }
    uint32_t m_reached = 0;

private:
    FullOutputStream() = default;
};

TEST(MobileHelperBinary, WritesToAStreamWithoutSpaceFailAtOnce)
{
    Ref<FullOutputStream> full = FullOutputStream::Create();
    const uint8_t bytes[3] = { 1, 2, 3 };
    EXPECT_FALSE(MobileHelper::WriteData(full.get(), bytes, 0, 3));
    EXPECT_FALSE(MobileHelper::WriteByte(full.get(), 1));
    EXPECT_FALSE(MobileHelper::WriteDouble(full.get(), 1));
    // A false result alone could also come from a write that failed midway. The zero count shows
    // that the helpers ask for space before they send the first byte.
    EXPECT_EQ(full->m_reached, 0u);
}
