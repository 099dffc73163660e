/*
 * Keeps a picture as the image attributes of the shape's fill, works out its format from the
 * leading bytes, and stores attributes and crop in the binary form. New bytes pass through SetData
 * to DataSet, which settles the kind, informs the protocol object if there is a record container,
 * and marks the parent dirty. GetLength, Read and Write share one layout and have to change
 * together.
 */
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Base/Streams/BaseBinaryInputStream.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <vector>

#include <algorithm>

namespace kelmo {

namespace {

// The length test comes first so a short buffer gives false instead of being read past its end:
// four signature bytes at 40 need 44 bytes.
bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> signature, size_t at = 0)
{
    if (bytes.size() < at + signature.size())
        return false;
    return std::equal(signature.begin(), signature.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

} // namespace

int32_t KelmoImage::ImageTypeFromBytes(std::span<const uint8_t> bytes)
{
    if (StartsWith(bytes, { 0x89, 'P', 'N', 'G' }))
        return ImageAttributes1::kImagePNG;
    if (StartsWith(bytes, { 0xFF, 0xD8, 0xFF }))
        return ImageAttributes1::kImageJPEG;
    if (StartsWith(bytes, { 'G', 'I', 'F', '8' }))
        return ImageAttributes1::kImageGIF;
    // Two letters are weak evidence, so the 14 bytes of a BMP file header must be present as well.
    if (StartsWith(bytes, { 'B', 'M' }) && bytes.size() >= 14)
        return ImageAttributes1::kImageDIB;
    // The number 42 is stored in the file's own byte order, low byte first after II and high byte
    // first after MM.
    if (StartsWith(bytes, { 'I', 'I', 42, 0 }) || StartsWith(bytes, { 'M', 'M', 0, 42 }))
        return ImageAttributes1::kImageTIFF;
    // EMF: an EMR_HEADER record (type 1) with " EMF" at byte 40.
    if (StartsWith(bytes, { 1, 0, 0, 0 }) && StartsWith(bytes, { ' ', 'E', 'M', 'F' }, 40))
        return ImageAttributes1::kImageEMF;
    // WMF: the placeable header's key, or a bare header (type 1 or 2, size 9).
    if (StartsWith(bytes, { 0xD7, 0xCD, 0xC6, 0x9A })
        || ((StartsWith(bytes, { 1, 0, 9, 0 }) || StartsWith(bytes, { 2, 0, 9, 0 })) && bytes.size() >= 18))
        return ImageAttributes1::kImageWMF;
    return ImageAttributes1::kImageNone;
}

ImageAttributes1* KelmoImage::GetImageAttributes()
{
    // The pointer is read back from the fill because the temporary reference to a new value ends
    // with its statement.
    KelmoFillStyle* fill = GetOrCreateFillStyle();
    if (!fill->GetImage())
        fill->SetImage_(ImageAttributes1::Create().get());
    return fill->GetImage();
}

void KelmoImage::SetData(std::span<const uint8_t> bytes, uint32_t offset, uint32_t count)
{
    // A count that reaches past the buffer is cut: 10 bytes with offset 4 and count 20 give
    // min(20, 6) = 6.
    if (offset > bytes.size())
        count = 0;
    else
        count = static_cast<uint32_t>(std::min<size_t>(count, bytes.size() - offset));
    GetImageAttributes()->SetData(Data::Create(bytes.subspan(offset, count)).get());
    DataSet();
}

void KelmoImage::DataSet()
{
    ImageAttributes1* image = GetImageAttributes();
    // A kind already set is kept, and bytes with no known signature leave it at kImageNone. This
    // has to precede the protocol call below, which passes the kind on.
    if (Data* data = image->GetData(); data && image->m_type == ImageAttributes1::kImageNone)
        image->m_type = ImageTypeFromBytes(data->Span());
    // A picture read from binary records has its record told; the protocol
    // object of a presentation's slides writes it, the others ignore it.
    if (m_pGroupOrShapeContainer) {
        if (OfficeProtocolInfo* info = GetProtocolInfo())
            info->SetImageData(this, m_pGroupOrShapeContainer.get(), kBlipToDisplayProperty, m_pOfficeArtFBSE.get(),
                image->GetData(), image->m_type, image->GetDescription());
    }
    SetParentDirty();
}

namespace {

// The attributes the form carries: the picture fill's, or an empty value.
Ref<ImageAttributes1> FormAttributes(const KelmoImage& image)
{
    // The fill is only looked up, never made, so measuring or writing a picture leaves the shape
    // unchanged.
    const KelmoFillStyle* fill = image.GetFillStyle();
    if (ImageAttributes1* held = fill ? fill->GetImage() : nullptr)
        return Ref<ImageAttributes1>(*held);
    return ImageAttributes1::Create();
}

} // namespace

uint32_t KelmoImage::GetLength() const
{
    // The 4 is the byte count's u32 and the 32 is four crop doubles, so attributes of 100 bytes
    // add 136 in total.
    return KelmoComplexShape::GetLength() + 4 + FormAttributes(*this)->GetLength() + 32;
}

bool KelmoImage::Read(BaseBinaryInputStream* stream, Object* context)
{
    if (!KelmoComplexShape::Read(stream, context))
        return false;
    uint32_t size = 0;
    // Checking the count against the remaining bytes before allocating keeps a damaged count from
    // requesting up to 4 GB.
    if (!MobileHelper::ReadUInt(stream, &size, false) || size > stream->GetBytesRemaining())
        return false;
    std::vector<uint8_t> bytes(size);
    if (size && !stream->ReadDataEx(bytes.data(), 0, size, false))
        return false;
    Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
    uint32_t offset = 0;
    // The attributes must consume exactly the announced bytes, or the read fails.
    if (!attributes->Read(bytes, offset) || offset != size)
        return false;
    // The crop is read into locals, and the fill and members change only after the last value
    // arrives. A failure up to there leaves the picture's own state as it was, though the base
    // shape has already been read.
    double crop[4] = {};
    for (double& value : crop) {
        if (!MobileHelper::ReadDouble(stream, &value))
            return false;
    }
    // An empty value makes no fill that the form did not hold.
    if (GetFillStyle() || !attributes->Match(*ImageAttributes1::Create()))
        GetOrCreateFillStyle()->SetImage_(attributes.get());
    m_cropLeftPercentage = crop[0];
    m_cropTopPercentage = crop[1];
    m_cropRightPercentage = crop[2];
    m_cropBottomPercentage = crop[3];
    return true;
}

bool KelmoImage::Write(BaseBinaryOutputStream* stream, Object* context) const
{
    // Nothing of the picture is written after a failed shape write.
    if (!KelmoComplexShape::Write(stream, context))
        return false;
    Ref<ImageAttributes1> attributes = FormAttributes(*this);
    // This size becomes the stored count, so it must equal what the attributes write, or Read
    // rejects the form.
    std::vector<uint8_t> bytes(attributes->GetLength());
    uint32_t offset = 0;
    if (!attributes->Write(bytes, offset) || !MobileHelper::WriteUInt(stream, static_cast<uint32_t>(bytes.size()))
        || !MobileHelper::WriteData(stream, bytes.data(), 0, static_cast<uint32_t>(bytes.size())))
        return false;
    // The order must match crop[0] to crop[3] in Read.
    for (double value : { m_cropLeftPercentage, m_cropTopPercentage, m_cropRightPercentage, m_cropBottomPercentage }) {
        if (!MobileHelper::WriteDouble(stream, value))
            return false;
    }
    return true;
}

} // namespace kelmo
