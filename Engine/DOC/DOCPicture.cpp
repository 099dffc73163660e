/*
 * Builds the picture records of the data stream and reads them back. A record is a descriptor
 * (PICF), a shape container and, for an image, a store entry with the image bytes embedded.
 * DataStreamDocumentIterator1 writes one record for an inline picture or typed shape and leaves
 * its stream position on the node. ReadPicture takes the same layout apart and gives the image as
 * offset and length into the caller's data, without a copy. Both directions use one table of image
 * kinds.
 */
#include "Engine/DOC/DOCPicture.h"

#include "Engine/OfficeBinary/OfficeBinaryReaderWriter.h"

#include "Engine/Base/Crypto/MobileHelperCrypto.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Streams/BaseBinaryOutputStream.h"
#include "Engine/DOC/DOCWriterRecords.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace kelmo {

namespace {

constexpr uint16_t kShapeContainerType = 0xF004;
constexpr uint16_t kShapeRecordType = 0xF00A;
constexpr uint16_t kOptionsRecordType = 0xF00B;
constexpr uint16_t kStoreEntryType = 0xF007;
constexpr uint16_t kBlipFirstType = 0xF018;
constexpr uint16_t kBlipLastType = 0xF117;
constexpr uint16_t kPibProperty = 0x0104;
constexpr uint32_t kRecordHeaderSize = 8;
// Kind bytes 1 + 1, UID 16, then 2, and five... fields as BlipStoreEntry writes them, up to the
// embedded blip.
constexpr uint32_t kStoreEntryFixedSize = 36;
// As written below: size 4, bounds 16, extent 8, saved size 4, compression 1, filter 1.
constexpr uint32_t kMetafileHeaderSize = 34;
// Shape record flags: fHaveAnchor, fHaveSpt.
constexpr uint32_t kShapeFlags = 0x0200 | 0x0800;

// How a blip of one picture kind is stored.
struct PictureBlipKind {
    int32_t imageType;
    uint8_t btWin32;
    uint16_t recType;
    // The instance with one UID (even); an odd instance has two UIDs.
    uint16_t instance;
    bool metafile;
};

// Writing looks a row up by imageType, reading by recType, so both values must stay unique. A kind
// without a row can be neither stored nor recognized.
constexpr PictureBlipKind kPictureBlipKinds[] = {
    { ImageAttributes1::kImageEMF, 2, 0xF01A, 0x3D4, true },
    { ImageAttributes1::kImageWMF, 3, 0xF01B, 0x216, true },
    { ImageAttributes1::kImagePICT, 4, 0xF01C, 0x542, true },
    { ImageAttributes1::kImageJPEG, 5, 0xF01D, 0x46A, false },
    { ImageAttributes1::kImagePNG, 6, 0xF01E, 0x6E0, false },
    { ImageAttributes1::kImageDIB, 7, 0xF01F, 0x7A8, false },
    { ImageAttributes1::kImageTIFF, 0x11, 0xF029, 0x6E4, false },
};

const PictureBlipKind* PictureBlipKindOfImage(int32_t imageType)
{
    for (const PictureBlipKind& kind : kPictureBlipKinds) {
        if (kind.imageType == imageType)
            return &kind;
    }
    return nullptr;
}

const PictureBlipKind* PictureBlipKindOfRecord(uint16_t recType)
{
    for (const PictureBlipKind& kind : kPictureBlipKinds) {
        if (kind.recType == recType)
            return &kind;
    }
    return nullptr;
}

// Low byte first; bits above the sixteenth are dropped.
void PictureRecordPut16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PictureRecordPut32(std::vector<uint8_t>& out, uint32_t value)
{
    PictureRecordPut16(out, value & 0xFFFF);
    PictureRecordPut16(out, value >> 16);
}

void PictureRecordHeader(std::vector<uint8_t>& out, uint16_t version, uint16_t instance, uint16_t type, uint32_t length)
{
    // The first word packs the version into the low 4 bits and the instance into the 12 above:
    // version 2 with instance 6 gives 0x0062. The length passed in must leave out these 8 header
    // bytes.
    PictureRecordPut16(out, (version & 0xF) | static_cast<uint32_t>((instance & 0x0FFF) << 4));
    PictureRecordPut16(out, type);
    PictureRecordPut32(out, length);
}

// No bounds check here: the caller must know that at + 1 lies inside bytes.
uint16_t PictureRecordGet16(std::span<const uint8_t> bytes, uint32_t at)
{
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t PictureRecordGet32(std::span<const uint8_t> bytes, uint32_t at)
{
    return PictureRecordGet16(bytes, at) | (static_cast<uint32_t>(PictureRecordGet16(bytes, at + 2)) << 16);
}

// The shape container: shape record and primary options (the picture index
// when there is one).
void PictureShapeContainer(std::vector<uint8_t>& out, uint16_t shapeType, uint32_t shapeId, uint32_t blipIndex)
{
    uint32_t options = blipIndex ? 1 : 0;
    uint32_t optionsLength = 6 * options;
    // The container's length covers both child headers and their bodies: 16 + 8 + 6 = 30 with a
    // picture index, 24 without. The options record is written even when it holds no entry.
    PictureRecordHeader(out, 0xF, 0, kShapeContainerType, 2 * kRecordHeaderSize + 8 + optionsLength);
    PictureRecordHeader(out, 2, shapeType, kShapeRecordType, 8);
    PictureRecordPut32(out, shapeId);
    PictureRecordPut32(out, kShapeFlags);
    PictureRecordHeader(out, 3, static_cast<uint16_t>(options), kOptionsRecordType, optionsLength);
    if (blipIndex) {
        // fBid: the value is a store index.
        PictureRecordPut16(out, kPibProperty | 0x4000);
        PictureRecordPut32(out, blipIndex);
    }
}

// The 68-byte PICF of a record of lcb bytes.
void PictureDescriptor(
    std::vector<uint8_t>& out, uint32_t lcb, int16_t dxaGoal, int16_t dyaGoal, uint16_t mx, uint16_t my)
{
    // out may already hold bytes, so the final padding counts from here.
    size_t start = out.size();
    PictureRecordPut32(out, lcb);
    PictureRecordPut16(out, DocHelper1::kPICFSize);
    // mfpf: mm, xExt, yExt, swHMF.
    PictureRecordPut16(out, DocHelper1::kMMShape);
    out.resize(out.size() + 6, 0);
    // The inner header (grf, padding, mmPM, padding): zero.
    out.resize(out.size() + 14, 0);
    // 4 + 2 + 2 + 6 + 14 = 28 bytes are written by now, so the goal sizes land at 28 and 30 and
    // the ratios at 32 and 34, where ReadPicture looks for them.
    PictureRecordPut16(out, static_cast<uint16_t>(dxaGoal));
    PictureRecordPut16(out, static_cast<uint16_t>(dyaGoal));
    PictureRecordPut16(out, mx);
    PictureRecordPut16(out, my);
    // Crops, flags, bpp, the four 80 borders, reserved, cProps: zero.
    out.resize(start + DocHelper1::kPICFSize, 0);
}

} // namespace

// Makes the store entry in a local buffer and hands it over at the end, so entry is unchanged when
// the result is false.
bool DocHelper1::BlipStoreEntry(int32_t imageType, std::span<const uint8_t> bytes, std::vector<uint8_t>& entry)
{
    const PictureBlipKind* kind = PictureBlipKindOfImage(imageType);
    if (!kind || bytes.empty())
        return false;
    // One UID, then the metafile header or a single tag byte: 17 for a PNG, 50 for an EMF.
    uint32_t blipHeader = 16 + (kind->metafile ? kMetafileHeaderSize : 1);
    uint64_t blipLength = static_cast<uint64_t>(blipHeader) + bytes.size();
    // The store entry and a picture record around it keep 32-bit lengths.
    uint64_t limit = UINT32_MAX - 512;
    // The 512 bytes held back leave room for the descriptor and shape container, 68 + 38 = 106
    // bytes, which PictureFromImage puts in front.
    if (blipLength + kRecordHeaderSize + kStoreEntryFixedSize + kRecordHeaderSize > limit)
        return false;
    RefPtr<MutableData> digest = MobileHelperCrypto::Digest_MD5_Data(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Without a digest the UID stays zero and the entry is still written.
    uint8_t uid[16] = {};
    if (digest && digest->Length() >= 16)
        std::memcpy(uid, digest->Bytes(), 16);
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(blipLength) + kRecordHeaderSize * 2 + kStoreEntryFixedSize);
    // The blip's size with its own header, needed twice: in the entry's length and in its size
    // field. For 100 bytes of PNG, blipLength is 117, blipRecord 125, the entry's length 161 and
    // the whole entry 169 bytes.
    uint32_t blipRecord = static_cast<uint32_t>(blipLength) + kRecordHeaderSize;
    PictureRecordHeader(out, 2, kind->btWin32, kStoreEntryType, kStoreEntryFixedSize + blipRecord);
    out.push_back(kind->btWin32);
    // The Mac kind: PICT for metafiles, else the same.
    out.push_back(kind->metafile ? 4 : kind->btWin32);
    out.insert(out.end(), uid, uid + 16);
    PictureRecordPut16(out, 0x00FF);
    PictureRecordPut32(out, blipRecord);
    // cRef 1, foDelay 0 (the blip follows), unused, cbName 0, unused twice.
    PictureRecordPut32(out, 1);
    PictureRecordPut32(out, 0);
    out.resize(out.size() + 4, 0);
    // The even instance promises one UID, so exactly one may follow; ReadPicture works out the
    // header size from that bit.
    PictureRecordHeader(out, 0, kind->instance, kind->recType, static_cast<uint32_t>(blipLength));
    out.insert(out.end(), uid, uid + 16);
    if (kind->metafile) {
        // Uncompressed size, bounds, size in EMUs, saved size, compression
        // and filter "none". The bounds are not known here: 0.
        PictureRecordPut32(out, static_cast<uint32_t>(bytes.size()));
        out.resize(out.size() + 16, 0);
        out.resize(out.size() + 8, 0);
        PictureRecordPut32(out, static_cast<uint32_t>(bytes.size()));
        out.push_back(0xFE);
        out.push_back(0xFE);
    } else {
        out.push_back(0xFF);
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    entry = std::move(out);
    return true;
}

bool DocHelper1::PictureFromImage(
    const ImageAttributes1& picture, uint32_t shapeId, uint32_t blipIndex, std::vector<uint8_t>& record)
{
    Data* data = picture.GetData();
    if (!data || !data->Length())
        return false;
    std::vector<uint8_t> entry;
    if (!BlipStoreEntry(picture.m_type, std::span<const uint8_t>(data->Bytes(), data->Length()), entry))
        return false;
    std::vector<uint8_t> shape;
    PictureShapeContainer(shape, kPictureFrameShapeType, shapeId, blipIndex);
    // The descriptor opens with the length of the whole record, so the other two parts are built
    // before it. For 100 bytes of PNG and a nonzero blipIndex: 68 + 38 + 169 = 275.
    uint64_t lcb = static_cast<uint64_t>(kPICFSize) + shape.size() + entry.size();
    if (lcb > UINT32_MAX)
        return false;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(lcb));
    PictureDescriptor(out, static_cast<uint32_t>(lcb), picture.m_uiOriginalWidth, picture.m_uiOriginalHeight,
        picture.m_usXRatio, picture.m_usYRatio);
    out.insert(out.end(), shape.begin(), shape.end());
    out.insert(out.end(), entry.begin(), entry.end());
    record = std::move(out);
    return true;
}

bool DocHelper1::PictureFromShape(
    uint16_t shapeType, int16_t widthTwips, int16_t heightTwips, uint32_t shapeId, std::vector<uint8_t>& record)
{
    // Type 0 is no shape, and the picture frame type belongs to PictureFromImage. A refused call
    // leaves record as it was.
    if (shapeType == 0 || shapeType > 202 || shapeType == kPictureFrameShapeType || widthTwips <= 0 || heightTwips <= 0)
        return false;
    std::vector<uint8_t> shape;
    // Index 0 leaves out the picture option, and no store entry follows, so the record is 68 + 32
    // = 100 bytes.
    PictureShapeContainer(shape, shapeType, shapeId, 0);
    std::vector<uint8_t> out;
    PictureDescriptor(out, static_cast<uint32_t>(kPICFSize + shape.size()), widthTwips, heightTwips, 1000, 1000);
    out.insert(out.end(), shape.begin(), shape.end());
    record = std::move(out);
    return true;
}

bool DocHelper1::Write(BaseBinaryOutputStream& stream, const std::vector<uint8_t>& record)
{
    if (record.size() > UINT32_MAX)
        return false;
    auto count = static_cast<uint32_t>(record.size());
    // An empty record succeeds without touching the stream; a short write counts as failure.
    return count == 0 || stream.WriteData(record.data(), 0, count) == static_cast<int64_t>(count);
}

DocHelper1::ReadResult DocHelper1::ReadPicture(std::span<const uint8_t> data, uint32_t position, DOCPictureInfo& info)
{
    // Cleared first, so nothing from an earlier picture is left. After a failure, info may still
    // hold the fields read up to that point.
    info = DOCPictureInfo();
    // position is compared first because the unsigned subtraction would wrap if it lay past the
    // end.
    if (position > data.size() || data.size() - position < kPICFSize)
        return ReadResult::kTruncated;
    info.lcb = PictureRecordGet32(data, position);
    if (PictureRecordGet16(data, position + 4) != kPICFSize || info.lcb < kPICFSize)
        return ReadResult::kBadHeader;
    if (data.size() - position < info.lcb)
        return ReadResult::kTruncated;
    // From here on only the record's own bytes are read.
    std::span<const uint8_t> record = data.subspan(position, info.lcb);
    info.mm = PictureRecordGet16(record, 6);
    info.dxaGoal = static_cast<int16_t>(PictureRecordGet16(record, 28));
    info.dyaGoal = static_cast<int16_t>(PictureRecordGet16(record, 30));
    info.mx = PictureRecordGet16(record, 32);
    info.my = PictureRecordGet16(record, 34);
    uint32_t at = kPICFSize;
    if (info.mm == kMMShapeFile) {
        if (at >= record.size())
            return ReadResult::kBadDrawing;
        // A length byte and that many bytes stand before the drawing: a length of 5 moves at from
        // 68 to 74.
        at += 1 + record[at];
    } else if (info.mm != kMMShape) {
        // An old metafile picture: the metafile follows the header.
        info.imageType = ImageAttributes1::kImageWMF;
        // Offsets given to the caller count from the start of data, not of the record, hence
        // position is added.
        info.blipOffset = position + at;
        info.blipLength = info.lcb - at;
        return ReadResult::kOk;
    }
    // The drawing: the shape container, then store entries (or bare blips).
    // Each step moves forward by a record checked to fit, so the loop ends.
    bool inShape = false;
    uint32_t shapeEnd = 0;
    while (at < record.size()) {
        // The container's children go through this same loop; at shapeEnd the walk is back at the
        // outer level. The continue tests the end of the record again, since the container may be
        // the last thing in it.
        if (inShape && at >= shapeEnd) {
            inShape = false;
            continue;
        }
        if (record.size() - at < kRecordHeaderSize)
            return ReadResult::kBadDrawing;
        uint16_t verInstance = PictureRecordGet16(record, at);
        uint16_t type = PictureRecordGet16(record, at + 2);
        uint32_t length = PictureRecordGet32(record, at + 4);
        uint32_t body = at + kRecordHeaderSize;
        uint32_t limit = inShape ? shapeEnd : static_cast<uint32_t>(record.size());
        // Written as a subtraction, after body is known to be within limit, so that a huge length
        // cannot overflow. Inside the container the limit is shapeEnd, so a child cannot reach
        // beyond its parent.
        if (body > limit || limit - body < length)
            return ReadResult::kBadDrawing;
        uint16_t instance = verInstance >> 4;
        // Entering means moving to the body, not past it. Once a shape record has been read, a
        // further container is skipped whole.
        if (type == kShapeContainerType && !inShape && !info.hasShape) {
            inShape = true;
            shapeEnd = body + length;
            at = body;
            continue;
        }
        // The shape type has no field of its own: it is the record's instance, as
        // PictureShapeContainer writes it.
        if (inShape && type == kShapeRecordType && length >= 8) {
            info.hasShape = true;
            info.shapeType = instance;
            info.spid = PictureRecordGet32(record, body);
        } else if (inShape && type == kOptionsRecordType) {
            // Simple entries first: instance of them, 6 bytes each.
            uint32_t count = std::min<uint32_t>(instance, length / 6);
            for (uint32_t i = 0; i < count; ++i) {
                uint16_t id = PictureRecordGet16(record, body + 6 * i);
                // The low 14 bits are the property id, so 0x4104 matches 0x0104. With the top bit
                // set the value is the length of data stored after the entries, not an index. If
                // the property occurs twice, the later one stays.
                if ((id & 0x3FFF) == kPibProperty && !(id & 0x8000))
                    info.pib = PictureRecordGet32(record, body + 6 * i + 2);
            }
        } else if (!inShape && !info.blipLength
            && (type == kStoreEntryType || (type >= kBlipFirstType && type <= kBlipLastType))) {
            // Reached while no image bytes have been found, so the first blip that has some wins.
            uint32_t blip = body;
            uint32_t blipEnd = body + length;
            if (type == kStoreEntryType) {
                // The blip is embedded after the entry's fixed part.
                if (length < kStoreEntryFixedSize + kRecordHeaderSize) {
                    // Too short to hold a blip: go on, as a later record may have one.
                    at = blipEnd;
                    continue;
                }
                blip = body + kStoreEntryFixedSize;
                uint32_t blipLength = PictureRecordGet32(record, blip + 4);
                // length is at least 36 + 8 here, so the subtraction cannot wrap.
                if (blipEnd - blip - kRecordHeaderSize < blipLength)
                    return ReadResult::kBadDrawing;
                // From here on type, instance and the bounds describe the embedded blip, not the
                // entry. Bytes of the entry behind the blip do not count as image.
                blipEnd = blip + kRecordHeaderSize + blipLength;
                verInstance = PictureRecordGet16(record, blip);
                type = PictureRecordGet16(record, blip + 2);
                instance = verInstance >> 4;
                blip += kRecordHeaderSize;
            }
            const PictureBlipKind* kind = PictureBlipKindOfRecord(type);
            if (kind) {
                // An odd instance has a second UID of 16 bytes: PNG 0x6E0 gives 17, 0x6E1 gives
                // 33; EMF 0x3D4 gives 50, 0x3D5 gives 66.
                uint32_t header = ((instance & 1) ? 32 : 16) + (kind->metafile ? kMetafileHeaderSize : 1);
                if (blipEnd - blip < header)
                    return ReadResult::kBadDrawing;
                // The compression byte is the last but one of the header. 0 means compressed;
                // BlipStoreEntry writes 0xFE for plain bytes.
                if (kind->metafile)
                    info.compressed = record[blip + header - 2] == 0x00;
                info.imageType = kind->imageType;
                info.blipOffset = position + blip + header;
                info.blipLength = blipEnd - blip - header;
            }
        }
        // body and length still belong to the outer record, so a store entry is left as a whole,
        // whatever blip it held.
        at = body + length;
    }
    // A drawing without a known blip is no error: blipLength is then 0.
    return ReadResult::kOk;
}

uint16_t DocHelper1::MSOSPTFromShapeType(int shapeType)
{
    return static_cast<uint16_t>(OfficeBinaryReaderWriter::MSOSPTFromShapeType(shapeType));
}

uint16_t DocHelper1::MSOSPTFromShapeType(int shapeType, bool rightAngled)
{
    // The right triangle shares the model's number with the isosceles one.
    constexpr uint16_t kRightTriangleShapeType = 6;
    // The flag matters just for the triangle; other types go through the common mapping even when
    // it is set.
    if (rightAngled && shapeType == KelmoObjectBase::kTypeTriangle)
        return kRightTriangleShapeType;
    return MSOSPTFromShapeType(shapeType);
}

uint16_t DocHelper1::MSOSPTOfShape(const KelmoObjectBase* shape)
{
    const auto* triangle = DynamicCast<DorvelTriangle>(shape);
    return MSOSPTFromShapeType(
        KelmoObjectBase::GetShapeTypeFromObject_(shape), triangle && triangle->GetIsRightTriangle());
}

// True for the kinds that have a table row, the same test BlipStoreEntry makes before it stores an
// image.
bool DocHelper1::HoldsImageType(int32_t imageType)
{
    return PictureBlipKindOfImage(imageType) != nullptr;
}

int32_t DocHelper1::WrapTypeToWR(int32_t wrapType)
{
    // Around is square (2): 4 would be tight.
    return wrapType == 0 ? 3 : wrapType == 2 ? 1 : 2;
}

int32_t DocHelper1::WRToWrapType(int32_t wr)
{
    // Undoes WrapTypeToWR for 0, 1 and 2. Other values, such as the tight 4, come back as 1, so
    // they do not survive a round trip.
    return wr == 3 ? 0 : wr == 1 ? 2 : 1;
}

void DataStreamDocumentIterator1::HandleLeaf(BaseChildObject1& node, uint32_t)
{
    if (!node.IsKind(NodeKind::InlineItem))
        return;
    auto& item = static_cast<InlineItem&>(node);
    KelmoObjectBase* graphic = item.GetGraphic();
    auto* picture = DynamicCast<KelmoImage>(graphic);
    uint16_t shapeType = picture ? 0 : DocHelper1::MSOSPTOfShape(graphic);
    // A graphic without a shape type gets no record and no cookie, and the counter stays put.
    if (!picture && !shapeType)
        return;
    // Taken before the write, so the cookie points at the record's first byte.
    uint32_t position = m_pOutputStream.GetPosition();
    node.SetSaveLoadCookie(ImageDataHolder::Create(position));
    // Raised before use, so a count that starts at 0 numbers the first record 1.
    // PictureShapeContainer reads index 0 as "no picture".
    m_uiPIB++;
    bool built = false;
    // A shape of no extent (a rule as wide as its line) keeps a box of one
    // twip: a record needs one, and the file must not fail for it.
    auto twips = [](double inches) {
        // An inch has 1440 twips: 0.5 gives 720, 0 gives 1, and 30 inches would be 43200 and is
        // held at 32767, the most an int16_t takes. A value that is not finite also gives 1.
        double value = std::round(inches * 1440.0);
        return static_cast<int16_t>(std::isfinite(value) ? std::clamp(value, 1.0, 32767.0) : 1.0);
    };
    if (picture) {
        const ImageAttributes1* image = picture->GetImageAttributes();
        // The one number serves as shape id and as picture index.
        built = image && DocHelper1::PictureFromImage(*image, m_uiPIB, m_uiPIB, m_record);
        // A picture whose bytes are missing (a broken link) keeps its
        // place as an empty rectangle of its size.
        if (!built && (!image || !image->GetData() || !image->GetData()->Length()))
            built = DocHelper1::PictureFromShape(1, twips(item.GetWidth()), twips(item.GetHeight()), m_uiPIB, m_record);
    } else {
        built = DocHelper1::PictureFromShape(
            shapeType, twips(item.GetWidth()), twips(item.GetHeight()), m_uiPIB, m_record);
    }
    // An image that has bytes but a kind without a table row gets no placeholder and ends here
    // too.
    if (!built || !DocHelper1::Write(m_pOutputStream, m_record))
        throw EngineException("Write Error", "a picture record could not be written to the data stream");
}

} // namespace kelmo
