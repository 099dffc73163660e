// The picture records of a DOC file read through the OfficeArt classes:
// inline picture records (PICF, name, inline container) from hostile bytes,
// and BLIPs taken as pictures, compressed metafiles (a PICT's among them,
// whose record keeps its header's first byte as a tag) inflated to exactly
// their declared size or not at all.

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/LittleEndian.h"
#include "Engine/DOC/PICFAndOfficeArtData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmo {
namespace {

// Builds an OfficeArt record: verInstance, type and body length in eight little-endian bytes, then
// the body. The low four bits of verInstance are the version and the upper twelve the instance, so
// 0x6E00 is version 0, instance 0x6E0. The length leaves the header out, so nested records are
// built from the inside outwards.
std::vector<uint8_t> Record(uint16_t verInstance, uint16_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out(8);
    LittleEndian::StoreU16(out.data(), verInstance);
    LittleEndian::StoreU16(out.data() + 2, type);
    LittleEndian::StoreU32(out.data() + 4, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// A PNG BLIP (instance 0x6E0: one UID, a tag) of these picture bytes.
std::vector<uint8_t> PngBlip(const std::vector<uint8_t>& picture)
{
    // Sixteen UID bytes and one tag byte, so the picture starts at offset 17 of the body.
    std::vector<uint8_t> body(17, 0xFF);
    Append(body, picture);
    return Record(0x6E00, 0xF01E, body);
}

// A metafile BLIP (EMF, or another kind with a metafile header, one UID)
// whose stored bytes are stored, with the header's cbSize and compression
// byte as given.
std::vector<uint8_t> EmfBlip(
    const std::vector<uint8_t>& stored, uint32_t cbSize, uint8_t compression, uint16_t type = 0xF01A)
{
    std::vector<uint8_t> body(16, 0x11);
    // The header after the UID: cbSize at 0, the stored length at 28, the compression byte at 32
    // (0 for deflate, 0xFE for none) and the filter at 33. The bounds and size between them stay
    // zero.
    std::vector<uint8_t> header(34, 0);
    LittleEndian::StoreU32(header.data(), cbSize);
    LittleEndian::StoreU32(header.data() + 28, static_cast<uint32_t>(stored.size()));
    header[32] = compression;
    header[33] = 0xFE;
    Append(body, header);
    Append(body, stored);
    // The instance has to suit the type: 0x3D4 is an EMF and 0x542 a PICT, each with one UID. A
    // type other than these two would get the PICT's instance.
    return Record(type == 0xF01A ? 0x3D40 : 0x5420, type, body);
}

// A zlib stream of one stored deflate block holding bytes.
std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out = { 0x78, 0x01, 0x01 };
    // A stored block counts its bytes in 16 bits, so bytes may hold at most 65535. For 300
    // (0x012C) the length goes out as 2C 01 and its complement as D3 FE, low byte first.
    const auto length = static_cast<uint16_t>(bytes.size());
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(~length));
    out.push_back(static_cast<uint8_t>(~length >> 8));
    Append(out, bytes);
    // The Adler-32, which inflating does not need.
    Append(out, { 0, 0, 0, 0 });
    return out;
}

// A picture record: the PICF with lcb, cbHeader and mm; the name when mm
// is 102; a shape container (FSP of a picture frame, pib 1) and one store
// entry embedding the BLIP.
std::vector<uint8_t> PictureRecord(uint16_t mm, const std::string& name, const std::vector<uint8_t>& blip)
{
    std::vector<uint8_t> picf(68, 0);
    LittleEndian::StoreU16(picf.data() + 4, 68);
    LittleEndian::StoreU16(picf.data() + 6, mm);
    // dxaGoal and dyaGoal in twips, one inch by half an inch, then mx and my in tenths of a
    // percent. The four values differ, so a field read from the wrong offset shows.
    LittleEndian::StoreU16(picf.data() + 28, 1440);
    LittleEndian::StoreU16(picf.data() + 30, 720);
    LittleEndian::StoreU16(picf.data() + 32, 1000);
    LittleEndian::StoreU16(picf.data() + 34, 500);
    if (mm == 102) {
        picf.push_back(static_cast<uint8_t>(name.size()));
        picf.insert(picf.end(), name.begin(), name.end());
    }
    std::vector<uint8_t> fsp(8, 0);
    LittleEndian::StoreU32(fsp.data(), 1025);
    // Little-endian 0x4104 is property 0x0104 with the fBid bit 0x4000 set, and its value is 1,
    // the first entry of the store.
    std::vector<uint8_t> options = { 0x04, 0x41, 1, 0, 0, 0 }; // pib, fBid
    // 0x04B2 is version 2 with instance 0x4B, shape type 75, the picture frame. In the next record
    // 0x0013 is version 3 with instance 1, the number of properties.
    std::vector<uint8_t> shape = Record(0x04B2, 0xF00A, fsp);
    Append(shape, Record(0x0013, 0xF00B, options));
    Append(picf, Record(0x000F, 0xF004, shape));
    std::vector<uint8_t> fbse(36, 0);
    fbse[0] = fbse[1] = 6; // PNG
    LittleEndian::StoreU32(fbse.data() + 20, static_cast<uint32_t>(blip.size()));
    Append(fbse, blip);
    Append(picf, Record(0x0062, 0xF007, fbse));
    LittleEndian::StoreU32(picf.data(), static_cast<uint32_t>(picf.size()));
    return picf;
}

TEST(DOCDrawing, PictureRecordsReadWithinTheirBytes)
{
    const std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', 1, 2, 3 };
    using Result = PICFAndOfficeArtData::ReadResult;
    // Each change starts from a fresh valid record of 182 bytes. An lcb of 67 is one less than the
    // 68-byte header. 0xFFFFFFF0 counts as too long rather than too short, hence kTruncated. An
    // lcb of 80 leaves 12 bytes of drawing, which end inside the header of the shape container's
    // first record.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        Result result;
    } cases[] = {
        { "a whole record", [](std::vector<uint8_t>&) {}, Result::kOk },
        { "cbHeader 60", [](std::vector<uint8_t>& r) { LittleEndian::StoreU16(r.data() + 4, 60); },
            Result::kBadHeader },
        { "lcb below the header", [](std::vector<uint8_t>& r) { LittleEndian::StoreU32(r.data(), 67); },
            Result::kBadHeader },
        { "lcb negative", [](std::vector<uint8_t>& r) { LittleEndian::StoreU32(r.data(), 0xFFFFFFF0); },
            Result::kTruncated },
        { "lcb past the stream",
            [](std::vector<uint8_t>& r) { LittleEndian::StoreU32(r.data(), static_cast<uint32_t>(r.size() + 1)); },
            Result::kTruncated },
        { "mm 99", [](std::vector<uint8_t>& r) { LittleEndian::StoreU16(r.data() + 6, 99); }, Result::kBadKind },
        { "a name past the record",
            [](std::vector<uint8_t>& r) {
                // With mm 102 byte 68 becomes a name length. A name of 255 bytes would end at 69 +
                // 255 = 324, past the record's 182.
                LittleEndian::StoreU16(r.data() + 6, 102);
                r[68] = 0xFF;
            },
            Result::kTruncated },
        { "a shape container past lcb",
            [](std::vector<uint8_t>& r) { LittleEndian::StoreU32(r.data() + 68 + 4, 0x7FFFFFFF); },
            Result::kBadDrawing },
        { "the record cut inside its drawing",
            [](std::vector<uint8_t>& r) { LittleEndian::StoreU32(r.data(), 68 + 12); }, Result::kBadDrawing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Five foreign bytes come first, so that offsets counted from the stream's start instead
        // of the record's position go wrong.
        std::vector<uint8_t> data(5, 0xEE);
        std::vector<uint8_t> record = PictureRecord(100, "", PngBlip(png));
        c.change(record);
        Append(data, record);
        Ref<PICFAndOfficeArtData> read = PICFAndOfficeArtData::Create();
        ASSERT_EQ(read->Read(data, 5), c.result);
        if (c.result != Result::kOk)
            continue;
        EXPECT_EQ(read->dxaGoal, 1440);
        EXPECT_EQ(read->my, 500);
        OfficeArtFBSE* fbse = read->GetOfficeArtFBSE();
        ASSERT_TRUE(fbse && fbse->embeddedBlip);
        DOCPictureBytes picture;
        ASSERT_TRUE(DOCPictures::PictureOfBlip(*fbse->embeddedBlip, picture));
        EXPECT_EQ(picture.imageType, ImageAttributes1::kImagePNG);
        EXPECT_EQ(picture.bytes->Vector(), png);
        const OfficeArtFOPT* options = read->GetShapePrimaryOptions();
        ASSERT_TRUE(options && options->GetProperty(0x0104));
        EXPECT_EQ(options->GetProperty(0x0104)->op, 1u);
    }
    // A position past the stream reads nothing.
    Ref<PICFAndOfficeArtData> read = PICFAndOfficeArtData::Create();
    // Adding the 68 header bytes to this position gives 52 in 32-bit arithmetic, so the bound must
    // hold without a wrapped sum.
    EXPECT_EQ(read->Read(std::vector<uint8_t>(10), 0xFFFFFFF0), Result::kTruncated);
}

TEST(DOCDrawing, APictureNameIsKept)
{
    // The drawing begins at 68 + 1 + 3 = 72 here, so finding the FBSE also shows that the name was
    // skipped by its exact length.
    std::vector<uint8_t> record = PictureRecord(102, "abc", PngBlip({ 1, 2 }));
    Ref<PICFAndOfficeArtData> read = PICFAndOfficeArtData::Create();
    ASSERT_EQ(read->Read(record, 0), PICFAndOfficeArtData::ReadResult::kOk);
    EXPECT_EQ(read->psPicName, "abc");
    EXPECT_TRUE(read->GetOfficeArtFBSE());
}

TEST(DOCDrawing, BlipsGiveTheirPicturesOrNone)
{
    std::vector<uint8_t> metafile(300);
    // Multiplying by 7 modulo 256 gives 256 different values before it repeats, so shifted or lost
    // bytes show in the comparison.
    for (size_t i = 0; i < metafile.size(); ++i)
        metafile[i] = static_cast<uint8_t>(i * 7);
    const std::vector<uint8_t> zlib = ZlibStored(metafile);
    const auto size = static_cast<uint32_t>(metafile.size());
    std::vector<uint8_t> jpegBody(17, 0);
    Append(jpegBody, { 0xFF, 0xD8, 0xFF, 0xD9 });
    std::vector<uint8_t> truncated = PngBlip({ 1, 2, 3 });
    // The header still claims 20 body bytes while 19 remain.
    truncated.pop_back();
    // type and bytes count where gives is true. zlib is 311 bytes inflating to 300, so a cbSize of
    // 301 or 299 must yield nothing; its first 40 bytes hold 33 of the 300. The short PICT has 40
    // bytes where UID and header need 16 + 34 = 50.
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        bool gives;
        int32_t type;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "a stored metafile", EmfBlip(metafile, size, 0xFE), true, ImageAttributes1::kImageEMF, metafile },
        { "a compressed metafile", EmfBlip(zlib, size, 0), true, ImageAttributes1::kImageEMF, metafile },
        { "inflating to fewer bytes than cbSize", EmfBlip(zlib, size + 1, 0), false, 0, {} },
        { "inflating to more bytes than cbSize", EmfBlip(zlib, size - 1, 0), false, 0, {} },
        { "a cbSize of 4 GB", EmfBlip(zlib, 0xFFFFFFFF, 0), false, 0, {} },
        { "zlib data shorter than its header", EmfBlip({ 0x78 }, size, 0), false, 0, {} },
        { "zlib data cut short", EmfBlip(std::vector<uint8_t>(zlib.begin(), zlib.begin() + 40), size, 0), false, 0,
            {} },
        { "a stored PICT", EmfBlip(metafile, size, 0xFE, 0xF01C), true, ImageAttributes1::kImagePICT, metafile },
        { "a compressed PICT", EmfBlip(zlib, size, 0, 0xF01C), true, ImageAttributes1::kImagePICT, metafile },
        { "a PICT inflating short", EmfBlip(zlib, size + 1, 0, 0xF01C), false, 0, {} },
        { "a PICT shorter than its header", Record(0x5420, 0xF01C, std::vector<uint8_t>(40, 0)), false, 0, {} },
        { "a CMYK JPEG", Record(0x6E20, 0xF02A, jpegBody), true, ImageAttributes1::kImageJPEG,
            { 0xFF, 0xD8, 0xFF, 0xD9 } },
        { "a record longer than its bytes", truncated, false, 0, {} },
        { "a type that is no BLIP", Record(0, 0xF0FF, { 1, 2, 3 }), false, 0, {} },
        { "fewer bytes than a header", { 0x00, 0x6E, 0x1E }, false, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DOCPictureBytes picture;
        ASSERT_EQ(DOCPictures::PictureOfBlipRecord(c.record, picture), c.gives);
        if (!c.gives)
            continue;
        EXPECT_EQ(picture.imageType, c.type);
        EXPECT_EQ(picture.bytes->Vector(), c.bytes);
    }
}

} // namespace
} // namespace kelmo
