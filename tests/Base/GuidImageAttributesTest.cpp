/*
 * Checks the 16-byte binary form of an identifier, the binary form of an image record with its
 * scaled sizes, and a holder that makes its image on first request. The byte-array tests share one
 * contract: on success the offset moves past the bytes used, and on refusal the offset and the
 * target stay as they were. Several tests compare with spelled-out bytes, because a round trip
 * alone would also pass if reading and writing had the same mistake.
 */
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/MemoryInputStream.h"
#include "Engine/Base/Streams/MemoryOutputStream.h"
#include "Engine/Base/Helpers/UID_CLASS.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace kelmo;

namespace {

// Gives the 16 written bytes of an identifier. The 0xAA fill makes a byte that Write skips show up
// in the comparison, also when zeros are expected. The check is not a fatal one, since gtest
// allows those only in functions that return void.
std::vector<uint8_t> GuidBytes(const UID_CLASS& guid)
{
    std::vector<uint8_t> bytes(16, 0xAA);
    uint32_t offset = 0;
    EXPECT_TRUE(guid.Write(bytes, offset));
    return bytes;
}

const uint8_t kWordData4[8] = { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };

} // namespace

TEST(UID_CLASS, FreshValueIsNullAndWritesZeros)
{
    UID_CLASS guid;
    EXPECT_TRUE(guid.IsNull());
    EXPECT_EQ(GuidBytes(guid), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(UID_CLASS::GetLength(), 16u);
}

TEST(UID_CLASS, BinaryFormIsTheStandardGuidLayout)
{
    UID_CLASS guid;
    guid.Setup(0x00020906, 0, 0, kWordData4);
    // The first field, 0x00020906, appears with its low byte first as 06 09 02 00, while the last
    // eight bytes keep the order in which they were given.
    const std::vector<uint8_t> expected
        = { 0x06, 0x09, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0, 0, 0, 0, 0, 0, 0x46 };
    EXPECT_EQ(GuidBytes(guid), expected);
    EXPECT_FALSE(guid.IsNull());
    EXPECT_TRUE(guid.Match(0x00020906, 0, 0, kWordData4));

    // Fields are little-endian: a value with every field distinct reads back.
    UID_CLASS other;
    const uint8_t data4[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    other.Setup(0x11223344, 0x5566, 0x7788, data4);
    std::vector<uint8_t> bytes = GuidBytes(other);
    // 0x11223344 fills bytes 0 to 3 from 0x44 up to 0x11, 0x5566 starts at byte 4 with 0x66, and
    // 0x7788 ends at byte 7 with 0x77. Zero fields, as in the value above, could not reveal
    // swapped bytes.
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[3], 0x11);
    EXPECT_EQ(bytes[4], 0x66);
    EXPECT_EQ(bytes[7], 0x77);
    EXPECT_EQ(bytes[15], 8);
    UID_CLASS back;
    uint32_t offset = 0;
    ASSERT_TRUE(back.Read(bytes, offset));
    EXPECT_TRUE(back.Match(other));
    EXPECT_FALSE(back.Match(guid));
    UID_CLASS copy;
    other.CopyTo(copy);
    EXPECT_TRUE(copy.Match(other));
}

TEST(UID_CLASS, ByteArrayReadsAndWritesAreBounded)
{
    UID_CLASS guid;
    guid.Setup(0x00020906, 0, 0, kWordData4);
    // An exact fit: 5 bytes to skip plus 16 to use, so both calls must end with the offset at 21.
    std::vector<uint8_t> bytes(21);
    uint32_t offset = 5;
    ASSERT_TRUE(guid.Write(bytes, offset));
    EXPECT_EQ(offset, 21u);
    offset = 5;
    UID_CLASS back;
    ASSERT_TRUE(back.Read(bytes, offset));
    EXPECT_EQ(offset, 21u);
    EXPECT_TRUE(back.Match(guid));

    // One byte short, or an offset past the end: refused, offset unchanged.
    struct Case {
        const char* what;
        size_t size;
        uint32_t offset;
    };
    // Size 20 with offset 5 leaves only 15 bytes. 0xFFFFFFF0 plus 16 wraps to 0 in 32 bits, so a
    // check that adds before it compares would accept that row.
    const Case cases[] = { { "one byte short", 20, 5 }, { "offset at the end", 21, 21 },
        { "offset past the end", 21, 0xFFFFFFF0u }, { "empty", 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fill shows whether a refused Write has stored part of the value before giving up.
        std::vector<uint8_t> buffer(c.size, 0x55);
        uint32_t at = c.offset;
        UID_CLASS value;
        EXPECT_FALSE(value.Read(buffer, at));
        EXPECT_EQ(at, c.offset);
        EXPECT_TRUE(value.IsNull());
        EXPECT_FALSE(guid.Write(buffer, at));
        EXPECT_EQ(at, c.offset);
        EXPECT_EQ(buffer, std::vector<uint8_t>(c.size, 0x55));
    }
    // CopyToData takes no offset; 15 bytes are refused and 16 are enough.
    std::vector<uint8_t> small(15);
    EXPECT_FALSE(guid.CopyToData(small));
    std::vector<uint8_t> exact(16);
    EXPECT_TRUE(guid.CopyToData(exact));
    EXPECT_EQ(exact, GuidBytes(guid));
}

TEST(UID_CLASS, StreamFormsRoundTripAndFailShort)
{
    UID_CLASS guid;
    const uint8_t data4[8] = { 9, 8, 7, 6, 5, 4, 3, 2 };
    guid.Setup(0xDEADBEEF, 0x1234, 0xABCD, data4);
    Ref<MemoryOutputStream> out = MemoryOutputStream::Create(16);
    ASSERT_TRUE(guid.WriteToStream(out));
    uint32_t count = 0;
    const uint8_t* written = out->GetBytes(&count);
    ASSERT_EQ(count, 16u);
    // The stream form must be byte for byte the same as the array form.
    EXPECT_EQ(std::vector<uint8_t>(written, written + count), GuidBytes(guid));

    Ref<MemoryInputStream> in = MemoryInputStream::Create(written, count);
    UID_CLASS back;
    ASSERT_TRUE(back.ReadFromStream(in));
    EXPECT_TRUE(back.Match(guid));

    // One byte short. Only the refusal is checked, not what the value holds afterwards.
    Ref<MemoryInputStream> shortIn = MemoryInputStream::Create(written, 15);
    UID_CLASS partial;
    EXPECT_FALSE(partial.ReadFromStream(shortIn));
}

TEST(UID_CLASS, GenerateGivesDistinctVersion4Uuids)
{
    UID_CLASS a;
    UID_CLASS b;
    ASSERT_TRUE(a.Generate());
    ASSERT_TRUE(b.Generate());
    EXPECT_FALSE(a.IsNull());
    EXPECT_FALSE(a.Match(b));
    for (const UID_CLASS* guid : { &a, &b }) {
        // The checks go by position in the written bytes: byte 6 lies between 0x40 and 0x4F, byte
        // 8 between 0x80 and 0xBF.
        std::vector<uint8_t> bytes = GuidBytes(*guid);
        EXPECT_EQ(bytes[6] >> 4, 4) << "version nibble";
        EXPECT_EQ(bytes[8] >> 6, 2) << "variant bits";
    }
}

TEST(ImageAttributes1, FreshValueAndScaledSize)
{
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    EXPECT_EQ(image->m_uiOriginalWidth, 0);
    EXPECT_EQ(image->m_uiOriginalHeight, 0);
    // Ratios count in thousandths, so 1000 leaves a size unscaled.
    EXPECT_EQ(image->m_usXRatio, 1000);
    EXPECT_EQ(image->m_usYRatio, 1000);
    EXPECT_EQ(image->m_type, ImageAttributes1::kImageNone);
    EXPECT_EQ(image->GetData(), nullptr);
    EXPECT_EQ(image->GetDescription(), nullptr);

    struct Case {
        int16_t size;
        uint16_t ratio;
        int32_t expected;
    };
    // The result is size * ratio / 1000, cut toward zero: -3 * 500 / 1000 gives -1, not -2. The
    // largest magnitude, -32768 * 65535 = -2147450880, still fits in a signed 32-bit integer and
    // gives -2147450. That row also needs the ratio to be read as unsigned; as a signed value
    // 65535 would be -1.
    const Case cases[]
        = { { 200, 1500, 300 }, { -3, 500, -1 }, { 3, 500, 1 }, { -32768, 65535, -2147450 }, { 7, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        image->m_uiOriginalWidth = c.size;
        image->m_usXRatio = c.ratio;
        image->m_uiOriginalHeight = c.size;
        image->m_usYRatio = c.ratio;
        EXPECT_EQ(image->GetWidth(), c.expected);
        EXPECT_EQ(image->GetHeight(), c.expected);
    }
}

TEST(ImageAttributes1, BinaryFormRoundTrips)
{
    Ref<ImageAttributes1> empty = ImageAttributes1::Create();
    // 14 bytes is the fixed part: two sizes, two ratios and the type at 2 bytes each, then a
    // 4-byte count of picture bytes.
    EXPECT_EQ(empty->GetLength(), 14u);
    std::vector<uint8_t> emptyForm(14, 0xEE);
    uint32_t offset = 0;
    ASSERT_TRUE(empty->Write(emptyForm, offset));
    EXPECT_EQ(offset, 14u);
    // E8 03 is 1000 with the low byte first, the default of both ratios.
    const std::vector<uint8_t> expectedEmpty = { 0, 0, 0, 0, 0xE8, 0x03, 0xE8, 0x03, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(emptyForm, expectedEmpty);

    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    image->m_uiOriginalWidth = -2;
    image->m_uiOriginalHeight = 300;
    image->m_usXRatio = 1500;
    image->m_usYRatio = 250;
    image->m_type = ImageAttributes1::kImageGIF;
    const uint8_t picture[] = { 'G', 'I', 'F', '8', '9', 'a' };
    image->SetData(Data::Create(picture).get());
    // The description is not part of the binary form: the length below is 14 + 6 = 20, and the
    // value read back has none.
    image->SetDescription(String::Create(u"alt text"));
    ASSERT_EQ(image->GetLength(), 20u);

    // Three bytes before the record and two after it show that Read starts at the offset and stops
    // by the stored count, not at the end of the buffer.
    std::vector<uint8_t> form(3 + 20 + 2, 0);
    offset = 3;
    ASSERT_TRUE(image->Write(form, offset));
    EXPECT_EQ(offset, 23u);
    // In order: -2, 300, 1500, 250, the type, the count 6, then the picture bytes.
    const std::vector<uint8_t> expected
        = { 0xFE, 0xFF, 0x2C, 0x01, 0xDC, 0x05, 0xFA, 0x00, 8, 0, 6, 0, 0, 0, 'G', 'I', 'F', '8', '9', 'a' };
    EXPECT_EQ(std::vector<uint8_t>(form.begin() + 3, form.begin() + 23), expected);

    Ref<ImageAttributes1> back = ImageAttributes1::Create();
    offset = 3;
    ASSERT_TRUE(back->Read(form, offset));
    EXPECT_EQ(offset, 23u);
    // Holds although only one side has a description, so Match does not compare descriptions.
    EXPECT_TRUE(back->Match(image));
    EXPECT_EQ(back->GetDescription(), nullptr);
    ASSERT_NE(back->GetData(), nullptr);
    EXPECT_NE(back->GetData(), image->GetData()) << "Read makes a new buffer";
}

TEST(ImageAttributes1, ReadRefusesFormsThatDoNotFit)
{
    // A valid form with 4 picture bytes; every shorter prefix must be refused
    // without touching the value, the last copy ending the heap block.
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    // A nonzero width serves as a marker: a refused read must leave the target at its default of
    // 0.
    image->m_uiOriginalWidth = 10;
    const uint8_t picture[] = { 1, 2, 3, 4 };
    image->SetData(Data::Create(picture).get());
    std::vector<uint8_t> form(image->GetLength());
    uint32_t offset = 0;
    ASSERT_TRUE(image->Write(form, offset));
    for (size_t length = 0; length <= form.size(); ++length) {
        SCOPED_TRACE(length);
        // A block of exactly the tested length lets a memory checker catch a read past its end.
        // Length 0 still allocates one byte.
        std::unique_ptr<uint8_t[]> heap(new uint8_t[length ? length : 1]);
        std::memcpy(heap.get(), form.data(), length);
        Ref<ImageAttributes1> target = ImageAttributes1::Create();
        uint32_t at = 0;
        bool ok = target->Read(std::span<const uint8_t>(heap.get(), length), at);
        // Only the full 18 bytes, 14 fixed and 4 of picture, are accepted.
        EXPECT_EQ(ok, length == form.size());
        EXPECT_EQ(at, ok ? form.size() : 0u);
        EXPECT_EQ(target->m_uiOriginalWidth, ok ? 10 : 0);
    }

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t offset;
    };
    // In the first two rows 2 picture bytes follow the fixed part, fewer than the count claims. In
    // the last one 0xFFFFFFFF plus 14 wraps to 13 in 32 bits, which would look like a valid end.
    const Case cases[] = {
        { "count of 4 GiB - 1", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2 }, 0 },
        { "count one past the end", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 2 }, 0 },
        { "offset past the end", std::vector<uint8_t>(14), 0xFFFFFFFFu },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<ImageAttributes1> target = ImageAttributes1::Create();
        uint32_t at = c.offset;
        EXPECT_FALSE(target->Read(c.bytes, at));
        EXPECT_EQ(at, c.offset);
        EXPECT_EQ(target->GetData(), nullptr);
    }

    // With 17 bytes for an 18-byte form nothing may be written, not even the fixed part that would
    // fit.
    std::vector<uint8_t> tooSmall(image->GetLength() - 1, 0x77);
    offset = 0;
    EXPECT_FALSE(image->Write(tooSmall, offset));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(tooSmall, std::vector<uint8_t>(image->GetLength() - 1, 0x77));
}

TEST(ImageAttributes1, CloneCopyAndSharing)
{
    Ref<ImageAttributes1> image = ImageAttributes1::Create();
    image->m_type = ImageAttributes1::kImagePNG;
    image->m_uiOriginalHeight = 5;
    const uint8_t picture[] = { 0x89, 'P', 'N', 'G' };
    Ref<Data> data = Data::Create(picture);
    image->SetData(data.get());
    image->SetDescription(String::Create(u"a description"));

    // A clone matches its source but does not carry the description over.
    Ref<ImageAttributes1> clone = image->Clone();
    EXPECT_TRUE(clone->Match(image));
    EXPECT_EQ(clone->GetDescription(), nullptr);
    EXPECT_EQ(clone->GetData(), data.get()) << "copies share the bytes";

    Ref<ImageAttributes1> target = ImageAttributes1::Create();
    target->SetDescription(String::Create(u"kept"));
    // Copy replaces the compared fields and leaves the target's own description in place.
    image->Copy(target);
    EXPECT_TRUE(target->Match(image));
    ASSERT_NE(target->GetDescription(), nullptr);
    EXPECT_TRUE(target->GetDescription()->Equals(u"kept"));

    // Same size, different bytes or kind: no match.
    const uint8_t other[] = { 0x89, 'P', 'N', 'H' };
    // The same length with a different last byte, so Match has to compare contents when the
    // buffers are not the same object.
    target->SetData(Data::Create(other).get());
    EXPECT_FALSE(target->Match(image));
    // Restores the shared bytes first, so that the type is the only difference in the next check.
    target->SetData(data.get());
    target->m_type = ImageAttributes1::kImageJPEG;
    EXPECT_FALSE(target->Match(image));
    // Null removes the picture, which brings the length back to the fixed 14 bytes.
    target->SetData(nullptr);
    EXPECT_EQ(target->GetData(), nullptr);
    EXPECT_EQ(target->GetLength(), 14u);
}

TEST(ImageHolder, GetImageAsksSetupImageOnce)
{
    // Counts the calls of the hook through which a subclass supplies its image by filling
    // m_pImage.
    class CountingHolder : public ImageHolder {
    public:
        int setups = 0;
        void SetupImage() override
        {
            ++setups;
            m_pImage = ImageAttributes1::Create();
        }
    };
    // The base class supplies no image by itself, so the answer is null.
    Ref<ImageHolder> plain = ImageHolder::Create();
    EXPECT_EQ(plain->GetImage(), nullptr);

    // adoptRef takes over the reference that the new object starts with instead of adding one.
    Ref<CountingHolder> holder = adoptRef(new CountingHolder());
    ImageAttributes1* first = holder->GetImage();
    ASSERT_NE(first, nullptr);
    // The second call must answer the stored image; making another would change the pointer and
    // raise the count to 2.
    EXPECT_EQ(holder->GetImage(), first);
    EXPECT_EQ(holder->setups, 1);
}
