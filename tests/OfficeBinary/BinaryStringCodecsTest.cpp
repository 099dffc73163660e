// The string codecs of the binary spreadsheet records, the 16.16 fixed-point
// number and MsoCrc32.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/FixedPoint_.h"
#include "Engine/OfficeBinary/MsoCrc32Compute.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Platform/Foundation/Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelmo;

namespace {

using CodecBytes = std::vector<uint8_t>;

// Gives a writer a fresh memory stream and returns a copy of the bytes, so the result outlives the
// stream. A writer that returns false fails the test here, yet whatever it wrote is still returned
// and compared by the caller.
CodecBytes CodecWritten(const std::function<bool(BaseBinaryOutputStream*)>& write)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(64);
    EXPECT_TRUE(write(out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    // A null buffer becomes an empty vector, so no pointer arithmetic is done on null. The case
    // that writes a null string relies on getting an empty result.
    return bytes ? CodecBytes(bytes, bytes + count) : CodecBytes();
}

// The bytes at the end of a heap block of their own size, so an over-read
// of one byte reaches the sanitizer.
struct CodecInput {
    // Empty input still gets a one-byte block, but the stream is told the true length of 0.
    explicit CodecInput(const CodecBytes& bytes) : block(new uint8_t[bytes.size() ? bytes.size() : 1])
    {
        std::copy(bytes.begin(), bytes.end(), block.get());
        stream = MemoryInputStream::Create(block.get(), static_cast<uint32_t>(bytes.size()));
    }
    // Declared before the stream that is created over it. Members are destroyed in reverse order,
    // so the stream's reference is dropped before the memory goes.
    std::unique_ptr<uint8_t[]> block;
    RefPtr<MemoryInputStream> stream;
};

Ref<String> CodecText(std::u16string_view text)
{
    return String::Create(text);
}

} // namespace

// Each case is written, measured and read back, so the writer, the length helper and the reader
// must agree on one layout.
TEST(BinaryStringCodecs, WrittenBytesAndLengths)
{
    struct Case {
        const char* what;
        bool biff8;
        bool longForm;
        std::u16string text;
        bool force16;
        uint16_t codePage;
        CodecBytes bytes;
    };
    // In BIFF8 a character count (two bytes low first in the long form, one byte in the short) is
    // followed by a flags byte, whose bit 0 means 16-bit characters. Thus "abc" is 03 00, 00, 61
    // 62 63, and forced to 16 bits it takes 2 + 1 + 6 = 9 bytes. The older form has no flags byte
    // and counts encoded bytes: U+8868 is one character but two bytes in code page 932, so its
    // count is 2.
    const Case cases[] = {
        { "BIFF8 long abc", true, true, u"abc", false, 1252, { 0x03, 0x00, 0x00, 0x61, 0x62, 0x63 } },
        { "BIFF8 long abc forced 16-bit", true, true, u"abc", true, 1252,
            { 0x03, 0x00, 0x01, 0x61, 0x00, 0x62, 0x00, 0x63, 0x00 } },
        { "U+0100 takes 16-bit characters unforced", true, true, u"\u0100", false, 1252,
            { 0x01, 0x00, 0x01, 0x00, 0x01 } },
        { "U+00E9 stays 8-bit in BIFF8", true, false, u"\u00e9", false, 1252, { 0x01, 0x00, 0xE9 } },
        // An empty string counts 0 characters: it reads back empty, not as
        // one zero character.
        { "empty BIFF8 long", true, true, u"", false, 1252, { 0x00, 0x00, 0x00 } },
        { "empty older long", false, true, u"", false, 1252, { 0x00, 0x00 } },
        { "older short in 1252", false, false, u"Sheet\u20ac", false, 1252, { 0x06, 'S', 'h', 'e', 'e', 't', 0x80 } },
        { "older short in 1251", false, false, u"\u041b\u0438\u0441\u0442", false, 1251,
            { 0x04, 0xCB, 0xE8, 0xF1, 0xF2 } },
        { "older short in 932 counts bytes", false, false, u"\u8868", false, 932, { 0x02, 0x95, 0x5C } },
        // The older form holds only what its code page holds.
        { "older U+0100 in 1252", false, false, u"\u0100", false, 1252, { 0x01, '?' } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<String> text = CodecText(c.text);
        CodecBytes bytes = CodecWritten([&](BaseBinaryOutputStream* out) {
            return c.longForm
                ? OfficeBinaryHelper::WriteLongUnicodeString(c.biff8, text.get(), c.force16, out, c.codePage)
                : OfficeBinaryHelper::WriteShortUnicodeString(c.biff8, text.get(), c.force16, out, c.codePage);
        });
        EXPECT_EQ(bytes, c.bytes);
        uint32_t length = c.longForm
            ? OfficeBinaryHelper::GetLongUnicodeStringByteLength(c.biff8, text.get(), c.force16, c.codePage)
            : OfficeBinaryHelper::GetShortUnicodeStringByteLength(c.biff8, text.get(), c.force16, c.codePage);
        // The length is computed from the text alone, so it has to make the same choices of
        // character width and code page as the writer.
        EXPECT_EQ(length, c.bytes.size());
        CodecInput input(bytes);
        Ref<String> read = c.longForm
            ? OfficeBinaryHelper::ReadLongUnicodeString(c.biff8, input.stream.get(), c.codePage)
            : OfficeBinaryHelper::ReadShortUnicodeString(c.biff8, input.stream.get(), c.codePage);
        // The one case that loses text: U+0100 was written as '?' in code page 1252 and can't come
        // back. The same text in BIFF8 must still round-trip, hence the second condition.
        if (c.text != u"\u0100" || c.biff8) {
            EXPECT_EQ(read->View(), c.text);
        }
        // Checked for the lossy case too: the reader must stop exactly at the end of the string,
        // or whatever follows it in a record would be misread.
        EXPECT_EQ(input.stream->GetOffset(), bytes.size());
    }
}

TEST(BinaryStringCodecs, ReadsSkipRunsAndExtendedData)
{
    // flags 0x0D: 16-bit, extended data and runs; cRun 2, cbExtRst 5, cch 3.
    CodecBytes bytes = { 0x02, 0x00, 0x05, 0x00, 0x00, 0x00, 'x', 0, 'y', 0, 'z', 0 };
    // Each run takes four bytes, so two runs make 8, followed by the 5 bytes of extended data.
    // Both blocks lie after the characters, while their counts lie before them.
    bytes.insert(bytes.end(), 8 + 5, 0xEE);
    // One byte beyond the string, which the reader must leave unread.
    bytes.push_back(0x42);
    CodecInput input(bytes);
    Ref<String> text = OfficeBinaryHelper::ReadUnicodeStringWithLengthAndOptions(input.stream.get(), 3, 0x0D);
    EXPECT_EQ(text->View(), u"xyz");
    // Run count, extended data size, characters, runs and extended data: 25 of the 26 bytes.
    EXPECT_EQ(input.stream->GetOffset(), 2u + 4 + 6 + 8 + 5);

    // A 16-bit string ends at its first zero unit but consumes every unit.
    CodecInput zero(CodecBytes { 0x01, 'a', 0, 0, 0, 'c', 0, 0x42 });
    EXPECT_EQ(OfficeBinaryHelper::ReadBiff8UnicodeStringOfLength(zero.stream.get(), 3)->View(), u"a");
    // One flags byte and three 16-bit units make 7. Stopping at the zero unit instead would leave
    // the stream in the middle of the string.
    EXPECT_EQ(zero.stream->GetOffset(), 7u);

    // BIFF8 8-bit characters are U+0000-U+00FF.
    CodecInput latin(CodecBytes { 0x02, 0x00, 0xE9, 0x80 });
    // 0x80 reads as U+0080 here, whereas the older form in code page 1252 uses that byte for
    // U+20AC.
    EXPECT_EQ(OfficeBinaryHelper::ReadShortUnicodeString(true, latin.stream.get())->View(), u"\u00e9\u0080");
}

TEST(BinaryStringCodecs, HostileCountsFailCleanly)
{
    struct Case {
        const char* what;
        CodecBytes bytes;
        bool longForm;
    };
    // Every count promises more than the stream holds. 65535 characters of 16 bits need 131070
    // bytes, and 65535 runs need 262140. The extended data size 0xFFFFFFFF would wrap if it were
    // added to an offset in 32 bits, so a bounds check must not depend on such a sum.
    const Case cases[] = {
        { "cch past the record", { 0x10, 0x00, 'a', 'b' }, false },
        { "long cch 65535 in 4 bytes", { 0xFF, 0xFF, 0x01, 'a' }, true },
        { "runs past the end", { 0x01, 0x08, 0xFF, 0xFF, 'a' }, false },
        { "extended data of 4 GB", { 0x01, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 'a' }, false },
        { "flags byte missing", { 0x01 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodecInput input(c.bytes);
        // Only an EngineException passes; a normal return or an exception of an unrelated type
        // fails the case.
        EXPECT_THROW(c.longForm ? OfficeBinaryHelper::ReadLongUnicodeString(true, input.stream.get())
                                : OfficeBinaryHelper::ReadShortUnicodeString(true, input.stream.get()),
            EngineException);
    }
}

TEST(BinaryStringCodecs, TooLongTextIsCutAtAWholeCharacter)
{
    // With the pair and "bb" the text has 254 + 2 + 2 = 258 units, more than a one-byte count can
    // hold. A plain cut at 255 would keep the first half of the pair, so the whole pair has to go
    // and 254 units remain.
    std::u16string text(254, u'a');
    text += u"\U0001F600"; // a pair across the 255th unit
    text += u"bb";
    bool cut = false;
    CodecBytes bytes = CodecWritten([&](BaseBinaryOutputStream* out) {
        return OfficeBinaryHelper::WriteShortUnicodeString(true, CodecText(text).get(), false, out, 1252, &cut);
    });
    EXPECT_TRUE(cut);
    CodecInput input(bytes);
    Ref<String> read = OfficeBinaryHelper::ReadShortUnicodeString(true, input.stream.get());
    EXPECT_EQ(read->View(), std::u16string(254, u'a'));
    EXPECT_EQ(input.stream->GetOffset(), bytes.size());
    // The length helper gets the uncut text and must apply the same cut on its own.
    EXPECT_EQ(OfficeBinaryHelper::GetShortUnicodeStringByteLength(true, CodecText(text).get(), false), bytes.size());

    // U+0416 doesn't fit in 8 bits, so 16-bit characters are chosen without being forced.
    std::u16string longText(70000, u'\u0416');
    CodecBytes longBytes = CodecWritten([&](BaseBinaryOutputStream* out) {
        return OfficeBinaryHelper::WriteLongUnicodeString(true, CodecText(longText).get(), false, out, 1252, &cut);
    });
    EXPECT_TRUE(cut);
    // Two count bytes and one flags byte, then 65535 units of two bytes: 131073 in all.
    EXPECT_EQ(longBytes.size(), 3u + 2 * 65535);
    EXPECT_EQ(longBytes[0] | longBytes[1] << 8, 65535);
}

TEST(BinaryStringCodecs, NoCchAsciiAndUnicodeData)
{
    // This form starts at the flags byte and stores no count, so a reader must be given the
    // length, as ReadBiff8UnicodeStringOfLength is above.
    EXPECT_EQ(CodecWritten([](BaseBinaryOutputStream* out) {
        return OfficeBinaryHelper::WriteXLUnicodeStringNoCch(true, CodecText(u"ab").get(), false, out);
    }),
        (CodecBytes { 0x00, 'a', 'b' }));
    // One flags byte and two 16-bit characters.
    EXPECT_EQ(OfficeBinaryHelper::GetXLUnicodeStringNoCchByteLength(true, CodecText(u"ab").get(), true), 5u);
    // A character outside ASCII is reduced to its low byte: U+0142 becomes 0x42, with no '?'
    // substituted.
    EXPECT_EQ(CodecWritten([](BaseBinaryOutputStream* out) {
        return OfficeBinaryHelper::WriteASCIIString(CodecText(u"A\u0142").get(), out);
    }),
        (CodecBytes { 'A', 0x42 }));
    // A null string counts as success with nothing written, since CodecWritten also expects the
    // writer to return true.
    EXPECT_TRUE(CodecWritten([](BaseBinaryOutputStream* out) {
        return OfficeBinaryHelper::WriteASCIIString(nullptr, out);
    }).empty());

    Ref<MutableData> data = MutableData::Create();
    // Six characters take 12 bytes and the terminating zero unit two more.
    EXPECT_EQ(OfficeBinaryHelper::UnicodeStringToData(CodecText(u"Oval 3").get(), *data, 0, true), 14u);
    ASSERT_EQ(data->Length(), 14u);
    EXPECT_EQ(data->Bytes()[0], 'O');
    EXPECT_EQ(data->Bytes()[1], 0);
    EXPECT_EQ(data->Bytes()[12], 0);
    EXPECT_EQ(data->Bytes()[13], 0);
    // The result is the offset after the text, not the number of bytes stored: two bytes written
    // at offset 14 give 16. The data grows to fit, and without the terminator nothing follows the
    // character.
    EXPECT_EQ(OfficeBinaryHelper::UnicodeStringToData(CodecText(u"\u0416").get(), *data, 14, false), 16u);
    EXPECT_EQ(data->Bytes()[14], 0x16);
    EXPECT_EQ(data->Bytes()[15], 0x04);
}

TEST(FixedPoint, NumbersWordsAndStream)
{
    struct Case {
        double number;
        int16_t integral;
        uint16_t fractional;
        uint32_t word;
    };
    // The fraction is never negative, so the integral part rounds down: -1.5 is -2 + 0x8000/65536,
    // giving the word 0xFFFE8000. Truncating toward zero would give -1 and the wrong word.
    for (const Case& c : { Case { 1.5, 1, 0x8000, 0x00018000 }, Case { -1.5, -2, 0x8000, 0xFFFE8000 } }) {
        SCOPED_TRACE(c.number);
        FixedPoint_ value;
        value.SetNumber(c.number);
        EXPECT_EQ(value.Integral, c.integral);
        EXPECT_EQ(value.Fractional, c.fractional);
        EXPECT_EQ(value.ToDWORD(), c.word);
        // Exact comparison is fine because halves have an exact double representation.
        EXPECT_EQ(value.GetNumber(), c.number);
        CodecBytes bytes = CodecWritten([&](BaseBinaryOutputStream* out) { return value.WriteToStream(out); });
        EXPECT_EQ(bytes.size(), FixedPoint_::GetLength());
        CodecInput input(bytes);
        FixedPoint_ read;
        EXPECT_TRUE(read.ReadFromStream(input.stream.get()));
        EXPECT_EQ(read.ToDWORD(), c.word);
    }
    FixedPoint_ right;
    // The high word 0x5A is 90 and the fraction is 0.
    right.FromDWORD(0x005A0000);
    EXPECT_EQ(right.GetNumber(), 90.0);
    CodecInput shortInput(CodecBytes { 0x01, 0x00, 0x00 });
    // Three bytes of the four needed: a short stream throws instead of returning false.
    EXPECT_THROW(right.ReadFromStream(shortInput.stream.get()), EngineException);
}

TEST(MsoCrc32, TableAndChaining)
{
    EXPECT_EQ(MsoCrc32Compute::get_pCache()[1], 0xAFu);
    // With no bytes the starting value comes back unchanged and the null pointer isn't read.
    EXPECT_EQ(MsoCrc32Compute::CRC(0x12345678, nullptr, 0), 0x12345678u);
    // Seven bytes cover one group of four and a remainder of three.
    const uint8_t bytes[] = { 1, 2, 3, 4, 5, 6, 7 };
    // Update step by hand for one byte: table[(crc >> 24) ^ b] ^ (crc << 8).
    EXPECT_EQ(MsoCrc32Compute::CRC(0, bytes, 1), MsoCrc32Compute::get_pCache()[1]);
    uint32_t whole = MsoCrc32Compute::CRC(0, bytes, 7);
    // The returned value is the whole running state, with no final inversion, so feeding it back
    // in continues the same checksum. The split at 3 also changes how the bytes fall into groups
    // of four.
    EXPECT_EQ(MsoCrc32Compute::CRC(MsoCrc32Compute::CRC(0, bytes, 3), bytes + 3, 4), whole);
    // Four bytes at a time give what one at a time gives.
    const auto& table = MsoCrc32Compute::get_pCache();
    // A nonzero start brings the high byte of the state into the first lookup: 0x89 ^ 0x01 selects
    // entry 0x88.
    uint32_t byByte = 0x89ABCDEF;
    for (uint8_t b : bytes)
        byByte = table[(byByte >> 24) ^ b] ^ (byByte << 8);
    EXPECT_EQ(MsoCrc32Compute::CRC(0x89ABCDEF, bytes, 7), byByte);
}
