// OLE property sets: values, sets, streams and the summary classes, on
// hand-built streams.

#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/OfficeBinary/MSOLEPS.h"
#include "Engine/OfficeBinary/SummaryInformation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelmo;

namespace {

using SetBytes = std::vector<uint8_t>;

// Little-endian bytes of a property set stream under construction.
struct SetBuilder {
    SetBytes bytes;
    // Stores the low byte first, and the cast drops the upper bits, so 0x1234 becomes 34 12.
    // Returning the builder lets a whole structure be written as one chain.
    SetBuilder& U16(uint16_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    // The low half goes through U16 before the high half, which keeps the whole word
    // little-endian: 0x00020006 gives 06 00 02 00.
    SetBuilder& U32(uint32_t v) { return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16)); }
    SetBuilder& Raw(std::initializer_list<uint8_t> more)
    {
        bytes.insert(bytes.end(), more);
        return *this;
    }
    SetBuilder& Text(const std::string& text)
    {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Pads by the length of the whole buffer, not of the current value. That aligns values within
    // a set only because the set starts at 48, itself a multiple of 4.
    SetBuilder& PadTo4()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
        return *this;
    }
    // Overwrites four bytes that must already have been appended, since the index is not checked.
    // It fills in sizes and offsets that are known only once the values after them are laid down.
    void PutU32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
};

// The 48-byte header of a one-set SummaryInformation stream.
SetBuilder SummaryHeader(uint32_t sets = 1)
{
    // The fields add up to 2 + 2 + 4 + 16 + 4 + 16 + 4 = 48 bytes. The last word, at position 44,
    // is the offset of the set, and it is 48 because callers append the set directly after this
    // header.
    SetBuilder b;
    b.U16(0xFFFE).U16(0).U32(0x00020006);
    for (int i = 0; i < 16; ++i)
        b.bytes.push_back(0);
    b.U32(sets);
    b.Raw({ 0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10, 0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9 });
    b.U32(48);
    return b;
}

// The bytes at the end of a heap block of their own size.
struct SetInput {
    // An empty input still gets a block of one byte, while the stream is told the true length of
    // 0. For other inputs the block ends where the data ends, so a read past the end leaves the
    // allocation and a memory checker can report it.
    explicit SetInput(const SetBytes& bytes) : block(new uint8_t[bytes.size() ? bytes.size() : 1])
    {
        std::copy(bytes.begin(), bytes.end(), block.get());
        stream = MemoryInputStream::Create(block.get(), static_cast<uint32_t>(bytes.size()));
    }
    // Declared before the stream and so destroyed after it: the stream is created on this memory
    // and must not outlive it.
    std::unique_ptr<uint8_t[]> block;
    RefPtr<MemoryInputStream> stream;
};

// Copies the bytes out before the output stream is released. A failed write is recorded but does
// not stop the test, so the caller still gets whatever was written.
SetBytes WrittenSet(PropertySetStream& stream)
{
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(256);
    EXPECT_TRUE(stream.Write(out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    return SetBytes(bytes, bytes + count);
}

// Turns a null string into a visible marker, so that a missing property can be compared and
// printed like any other. An empty string stays distinct from a missing one.
std::u16string StringOf(const RefPtr<String>& text)
{
    return text ? std::u16string(text->View()) : u"<none>";
}

} // namespace

// Compares the written stream byte for byte. The only property set here is the title, so the code
// page entry with 1252 has to come from the defaults.
TEST(PropertySet, SummaryOfCodePageAndTitleIs96Bytes)
{
    SummaryInformation info;
    info.m_psTitle = String::Create(u"Slide 1");
    uint32_t count = 0;
    RefPtr<MutableData> written = info.Write(count);
    ASSERT_TRUE(written);
    SetBuilder want = SummaryHeader();
    // Size 48, two properties, then id 1 at 24 and id 2 at 32. The values start at 8 + 2 * 8 = 24,
    // and the code page value takes 8 bytes, which puts the title at 32.
    want.U32(48).U32(2).U32(1).U32(24).U32(2).U32(32);
    want.U16(0x0002).U16(0).U16(1252).U16(0);
    // The explicit length 8 takes in the terminating null, which the size field counts too. The
    // value is 4 + 4 + 8 = 16 bytes, so the set ends at 32 + 16 = 48 without padding.
    want.U16(0x001E).U16(0).U32(8).Text(std::string("Slide 1", 8));
    EXPECT_EQ(count, 96u);
    EXPECT_EQ(SetBytes(written->Bytes(), written->Bytes() + written->Length()), want.bytes);
}

TEST(PropertySet, ValuesLayAtTheirOffsets)
{
    // Entries out of value order, a VT_R8 first, and a VT_LPSTR of 6 bytes
    // taking 16: each value is found at its own offset.
    SetBuilder b = SummaryHeader();
    // Offsets in the entry table count from the start of the set, not of the stream, so this base
    // is subtracted from each position below.
    size_t set = b.bytes.size();
    b.U32(0).U32(4);
    // Ids 4, 5, 14 and 2, each with a placeholder offset. The table starts 8 bytes into the set,
    // so the four offsets sit at 12, 20, 28 and 36, where they are patched once the values are in
    // place.
    b.U32(4).U32(0).U32(5).U32(0).U32(14).U32(0).U32(2).U32(0);
    size_t r8 = b.bytes.size() - set;
    b.U16(0x0005).U16(0).Raw({ 0, 0, 0, 0, 0, 0, 0xF0, 0x3F });
    size_t author = b.bytes.size() - set;
    b.U16(0x001E).U16(0).U32(6).Text(std::string("Maria", 6)).PadTo4();
    size_t pages = b.bytes.size() - set;
    b.U16(0x0003).U16(0).U32(7);
    size_t title = b.bytes.size() - set;
    b.U16(0x001E).U16(0).U32(3).Text(std::string("Hi", 3)).PadTo4();
    b.PutU32(set, static_cast<uint32_t>(b.bytes.size() - set));
    b.PutU32(set + 12, static_cast<uint32_t>(author));
    b.PutU32(set + 20, static_cast<uint32_t>(r8));
    b.PutU32(set + 28, static_cast<uint32_t>(pages));
    b.PutU32(set + 36, static_cast<uint32_t>(title));
    // 4 bytes of type, 4 of size and 6 of text make 14, padded to 16. A reader that took the
    // unpadded length would look for the next value 2 bytes early.
    EXPECT_EQ(pages - author, 16u);

    SetInput input(b.bytes);
    PropertySetStream stream;
    ASSERT_TRUE(stream.Read(input.stream.get())) << stream.GetFailure();
    EXPECT_EQ(StringOf(stream.GetStringProperty(4)), u"Maria");
    EXPECT_EQ(StringOf(stream.GetStringProperty(2)), u"Hi");
    bool found = false;
    EXPECT_EQ(stream.GetLongProperty(14, found), 7);
    EXPECT_TRUE(found);
    // A missing id gives 0, which is also a legal value, so the flag is what tells the two apart.
    EXPECT_EQ(stream.GetLongProperty(15, found), 0);
    EXPECT_FALSE(found);
    ASSERT_TRUE(stream.PropertySet0.GetProperty(5));
    // The VT_R8 is checked as its 8 raw bytes, without the type word, rather than as a number.
    EXPECT_EQ(stream.PropertySet0.GetProperty(5)->m_rawValue.size(), 8u);

    // Written again in entry order and read back: the VT_R8 keeps its bytes.
    SetBytes again = WrittenSet(stream);
    SetInput reread(again);
    PropertySetStream second;
    ASSERT_TRUE(second.Read(reread.stream.get())) << second.GetFailure();
    EXPECT_EQ(second.PropertySet0.GetProperty(5)->m_rawValue, stream.PropertySet0.GetProperty(5)->m_rawValue);
    EXPECT_EQ(StringOf(second.GetStringProperty(2)), u"Hi");
    // The set's own length must equal what was written after the 48-byte stream header.
    EXPECT_EQ(second.PropertySet0.GetLength(), again.size() - 48);

    // Deleting the title writes one property fewer.
    second.SetStringProperty(2, nullptr);
    SetBytes fewer = WrittenSet(second);
    // The property count follows the 4-byte set size, so its low byte is at 52. It drops from 4 to
    // 3.
    EXPECT_EQ(fewer[48 + 4], 3);
    EXPECT_EQ(StringOf(second.GetStringProperty(2)), u"<none>");
}

// Reads single values outside any set. Each case gives the raw bytes, whether the read should
// succeed and the length it should take up.
TEST(PropertySet, TypedValuesReadTheirOwnBytes)
{
    struct Case {
        const char* what;
        SetBytes value; // type word onwards
        bool read;
        // Checked only when the read succeeds, so the figure in a failing case has no effect.
        uint32_t length;
    };
    SetBuilder variants;
    // Each element of a variant vector carries its own type word and padding. The string element
    // takes 4 + 4 + 6 + 2 = 16 bytes and the number below 8, which with the 8-byte vector header
    // makes 32.
    variants.U16(0x100C).U16(0).U32(2).U16(0x001E).U16(0).U32(6).Text(std::string("Title", 6)).Raw({ 0, 0 });
    variants.U16(0x0003).U16(0).U32(3);
    SetBuilder longs;
    longs.U16(0x1003).U16(0).U32(3).U32(10).U32(20).U32(30);
    const Case cases[] = {
        { "VT_I2", SetBuilder().U16(2).U16(0).U16(0xFFFF).U16(0).bytes, true, 8 },
        { "VT_I2 with a non-zero padding word", SetBuilder().U16(2).U16(0).U16(5).U16(1).bytes, false, 8 },
        { "VT_BOOL", SetBuilder().U16(0x0B).U16(0).U16(0xFFFF).U16(0).bytes, true, 8 },
        { "a non-zero padding after the type", SetBuilder().U16(3).U16(9).U32(1).bytes, false, 8 },
        { "VT_LPSTR of 6 bytes", SetBuilder().U16(0x1E).U16(0).U32(6).Text(std::string("abcde", 6)).Raw({ 0, 0 }).bytes,
            true, 16 },
        { "vector of variants", variants.bytes, true, static_cast<uint32_t>(variants.bytes.size()) },
        { "vector of VT_I4", longs.bytes, true, 20 },
        { "vector length 0xFFFFFFFF", SetBuilder().U16(0x1003).U16(0).U32(0xFFFFFFFF).U32(1).bytes, false, 0 },
        { "CodePageString of 4 GB", SetBuilder().U16(0x1E).U16(0).U32(0xFFFFFFF0).U32(0x41414141).bytes, false, 0 },
        { "ClipboardData size below its format", SetBuilder().U16(0x47).U16(0).U32(2).U32(3).bytes, false, 0 },
        { "ClipboardData", SetBuilder().U16(0x47).U16(0).U32(7).U32(0xFFFFFFFF).Raw({ 1, 2, 3, 0 }).bytes, true, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetInput input(c.value);
        TypedPropertyValue value;
        bool read;
        try {
            // A bad value may be refused either by returning false or by throwing, and both count
            // as a failed read here.
            read = value.Read(input.stream.get(), true, static_cast<uint32_t>(c.value.size()));
        } catch (const EngineException&) {
            read = false;
        }
        EXPECT_EQ(read, c.read);
        if (read) {
            EXPECT_EQ(value.GetLength(true), c.length);
            // The computed length and the bytes consumed must agree, padding included. For the
            // ClipboardData case, size 7 covers the 4-byte format and 3 data bytes, so 4 + 4 + 7 =
            // 15 is rounded up to 16.
            EXPECT_EQ(input.stream->GetOffset(), c.length);
        }
    }
    SetInput input(variants.bytes);
    TypedPropertyValue value;
    ASSERT_TRUE(value.Read(input.stream.get(), true, static_cast<uint32_t>(variants.bytes.size())));
    ASSERT_EQ(value.aVectorObjects.size(), 2u);
    EXPECT_EQ(value.aVectorObjects[0].Type_, VT_LPSTR);
    EXPECT_EQ(value.aVectorObjects[1].lValue, 3);
}

// Nothing here catches exceptions, unlike the test of single values, so a damaged stream has to
// come back as false with a failure text.
TEST(PropertySet, HostileStreamsFailCleanly)
{
    // The words form a set right after the header: its size, the property count, then entries and
    // values. Filling up to 100 bytes makes the usual size of 52 true, since 48 + 52 = 100, which
    // leaves the odd word of each case as the only thing wrong. With two entries the table ends at
    // 8 + 16 = 24, so an offset of 12 points back into it.
    auto oneSet = [](std::initializer_list<uint32_t> words) {
        SetBuilder b = SummaryHeader();
        for (uint32_t w : words)
            b.U32(w);
        while (b.bytes.size() < 100)
            b.bytes.push_back(0);
        return b.bytes;
    };
    SetBuilder badOrder = SummaryHeader();
    // The header stores 0xFFFE as FE FF. Swapping the two bytes makes the mark read as 0xFEFF.
    badOrder.bytes[0] = 0xFF, badOrder.bytes[1] = 0xFE;
    auto sets = [](uint32_t count) {
        SetBuilder b = SummaryHeader(count);
        // An empty set of 8 bytes, just its size and a zero count, so that the number of sets is
        // what the case turns on.
        b.U32(8).U32(0);
        return b.bytes;
    };
    struct Case {
        const char* what;
        SetBytes bytes;
    };
    const Case cases[] = {
        { "NumProperties 0xFFFFFFFF in 100 bytes", oneSet({ 52, 0xFFFFFFFF, 1, 16 }) },
        { "vector length 0xFFFFFFFF", oneSet({ 52, 1, 2, 16, 0x1003, 0xFFFFFFFF }) },
        { "CodePageString of 4 GB", oneSet({ 52, 1, 2, 16, 0x1E, 0xFFFFFFFF }) },
        { "offset past the set", oneSet({ 52, 1, 2, 400 }) },
        { "offset into the entry table", oneSet({ 52, 2, 2, 12, 3, 24, 3, 7 }) },
        { "NumPropertySets 0", sets(0) },
        { "NumPropertySets 3", sets(3) },
        { "NumPropertySets 0xFFFFFFFF", sets(0xFFFFFFFF) },
        { "byte order 0xFEFF", badOrder.bytes },
        { "set offset past the stream",
            [] {
                SetBuilder b = SummaryHeader();
                // Position 44 holds the set offset, the last word of the header.
                b.PutU32(44, 0x7FFFFFFF);
                return b.bytes;
            }() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetInput input(c.bytes);
        PropertySetStream stream;
        EXPECT_FALSE(stream.Read(input.stream.get()));
        EXPECT_FALSE(stream.GetFailure().empty());
        SummaryInformation info;
        // The same bytes go through the summary class as well, which must report the failure to
        // its caller too.
        EXPECT_FALSE(info.Read(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())));
    }
    // An array header claiming 0xFFFFFFFF dimensions with data for only one. The builder is a
    // temporary, which is fine because SetInput copies its bytes.
    SetInput dims(SetBuilder().U32(0x0003).U32(0xFFFFFFFF).U32(1).U32(0).bytes);
    ArrayHeader header;
    EXPECT_FALSE(header.Read(dims.stream.get()));
}

// Cuts a valid stream at each possible length, from nothing to complete, so the end of the data
// falls inside each field in turn.
TEST(PropertySet, EveryPrefixReadsSafely)
{
    SummaryInformation info;
    info.m_psTitle = String::Create(u"Title");
    info.m_psAuthor = String::Create(u"Author");
    info.m_bPageCountExists = true, info.m_ulPageCount = 3;
    // The size 9 counts the 4-byte format and the 5 data bytes. It has to match them, as it is
    // given separately.
    info.m_pThumbnail = ClipboardData { 9, 0xFFFFFFFF, { 1, 2, 3, 4, 5 } };
    uint32_t count = 0;
    RefPtr<MutableData> written = info.Write(count);
    SetBytes bytes(written->Bytes(), written->Bytes() + count);
    for (size_t length = 0; length <= bytes.size(); ++length) {
        SetBytes prefix(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
        SetInput input(prefix);
        PropertySetStream stream;
        bool read = stream.Read(input.stream.get());
        // Below 48 + 8 = 56 bytes the stream header or the size and count of the set are cut
        // short, so success is impossible. Between 56 and the full length either result is
        // accepted, and the point is only that the read returns.
        if (length < 56) {
            EXPECT_FALSE(read) << length;
        }
        if (length == bytes.size()) {
            EXPECT_TRUE(read) << stream.GetFailure();
        }
    }
}

// Covers a code page chosen by the caller, the switch to UTF-8 when the default cannot hold a
// text, and the decoding of a stored string.
TEST(PropertySet, StringsFollowTheCodePage)
{
    SummaryInformation info;
    info.m_nCodePage = 1251;
    info.m_psTitle = String::Create(u"\u041e\u0442\u0447\u0451\u0442");
    uint32_t count = 0;
    RefPtr<MutableData> written = info.Write(count);
    SummaryInformation read;
    ASSERT_TRUE(read.Read(written->Bytes(), count)) << read.GetReadFailure();
    EXPECT_EQ(read.m_nCodePage, 1251);
    EXPECT_EQ(StringOf(read.m_psTitle), u"\u041e\u0442\u0447\u0451\u0442");
    // 5 bytes and a null in 1251.
    EXPECT_EQ(count, 48u + 8 + 16 + 8 + 4 + 4 + 6 + 2);

    // A text 1252 cannot hold moves the whole set to UTF-8, the strings
    // already there included.
    SummaryInformation mixed;
    // This text fits 1252, where the accented letter is the single byte E9, but UTF-8 needs C3 A9.
    // Bytes left in the old encoding would no longer decode once the set is marked as UTF-8.
    mixed.m_psAuthor = String::Create(u"\u00e9t\u00e9");
    mixed.m_psTitle = String::Create(u"\u65e5\u672c");
    mixed.m_psKeywords = String::Create(u"\u20ac and \u201cquotes\u201d");
    written = mixed.Write(count);
    // Reuses the object from the first half, so a second read must replace the code page 1251 and
    // the title it already holds.
    ASSERT_TRUE(read.Read(written->Bytes(), count)) << read.GetReadFailure();
    EXPECT_EQ(read.m_nCodePage, 65001);
    EXPECT_EQ(StringOf(read.m_psTitle), u"\u65e5\u672c");
    EXPECT_EQ(StringOf(read.m_psAuthor), u"\u00e9t\u00e9");
    EXPECT_EQ(StringOf(read.m_psKeywords), u"\u20ac and \u201cquotes\u201d");

    // 65001 stored as -535, and trailing nulls, read as UTF-8 without them.
    CodePageString utf8;
    utf8.Size_ = 5;
    utf8.Characters = { 0xC3, 0xA9, 'x', 0, 0 };
    // Code pages are stored in 16 signed bits, and 65536 - 535 = 65001. C3 A9 decodes to one
    // letter, and the two nulls counted in the size of 5 are dropped.
    EXPECT_EQ(utf8.GetString(static_cast<uint16_t>(int16_t(-535)))->View(), u"\u00e9x");
}

TEST(PropertySet, DocumentSummaryPresentationFormat)
{
    DocumentSummaryInformation info;
    info.m_psPresFormat = String::Create(u"On-screen Show (4:3)");
    uint32_t count = 0;
    RefPtr<MutableData> written = info.Write(count);
    SetBytes bytes(written->Bytes(), written->Bytes() + count);
    SetInput input(bytes);
    PropertySetStream stream;
    ASSERT_TRUE(stream.Read(input.stream.get()));
    EXPECT_TRUE(stream.FMTID0.Match(DocumentSummaryInformation::FormatIdentifier()));
    // Id 3 is the presentation format; id 2 is the category.
    EXPECT_EQ(StringOf(stream.GetStringProperty(3)), u"On-screen Show (4:3)");
    EXPECT_EQ(StringOf(stream.GetStringProperty(2)), u"<none>");

    // A set whose writer put the format at id 2 still gives it; a category
    // stays a category.
    for (auto [text, format] :
        { std::pair<std::u16string, std::u16string> { u"On-screen Show (16:9)", u"On-screen Show (16:9)" },
            { u"Reports", u"<none>" } }) {
        // Built by hand instead of through the summary class, which writes the format at id 3 and
        // so could not produce this layout.
        PropertySetStream old;
        old.FMTID0 = DocumentSummaryInformation::FormatIdentifier();
        old.SetShortProperty(1, 1252);
        // Holds a reference for the rest of the iteration, as the setter is given only a raw
        // pointer.
        Ref<String> second = String::Create(text);
        old.SetStringProperty(2, second.get());
        SetBytes oldBytes = WrittenSet(old);
        DocumentSummaryInformation read;
        EXPECT_TRUE(read.Read(oldBytes.data(), static_cast<uint32_t>(oldBytes.size())));
        // The read succeeds for both texts, and what differs is whether id 2 is taken as the
        // format. The expected text for the plain category is the marker StringOf gives for null.
        EXPECT_EQ(StringOf(read.m_psPresFormat), format);
    }
}

TEST(PropertySet, TimeStructures)
{
    // Year, month, day of the week, day, then the time down to milliseconds: 29 February 2024 was
    // a Thursday, day 4 counted from Sunday. All eight values differ, so a field read from the
    // wrong place shows up.
    SYSTEMTIME_ time { 2024, 2, 4, 29, 13, 14, 15, 16 };
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(time.WriteToStream(out.get()));
    uint32_t count = 0;
    const uint8_t* bytes = out->GetBytes(&count);
    EXPECT_EQ(count, SYSTEMTIME_::GetLength());
    SetBytes copy(bytes, bytes + count);
    SetInput input(copy);
    SYSTEMTIME_ read;
    ASSERT_TRUE(read.ReadFromStream(input.stream.get()));
    EXPECT_EQ(read.wDay, 29);
    // The last of the eight 16-bit fields, so it comes out right only if none before it was
    // skipped or read at another width.
    EXPECT_EQ(read.wMilliseconds, 16);
    EXPECT_EQ(input.stream->GetOffset(), 16u);

    // One complete 8-byte time, low half first, and a single byte left over for the second read to
    // run short on.
    const uint8_t raw[] = { 1, 0, 0, 0, 2, 0, 0, 0, 3 };
    FILE_TIME_ ft;
    uint32_t offset = 0;
    EXPECT_TRUE(ft.ReadFromByteArray(raw, offset));
    EXPECT_EQ(offset, 8u);
    // The low half is 1 and the high half 2, giving 2 * 2^32 + 1 = 8589934593. Swapped halves
    // would give 2^32 + 2.
    EXPECT_EQ(ft.GetTicks(), (uint64_t(2) << 32) | 1);
    EXPECT_FALSE(ft.ReadFromByteArray(raw, offset));
    // A failed read leaves the offset where it was, so the caller still knows where the unread
    // data begins.
    EXPECT_EQ(offset, 8u);
}
