/*
 * Loads picture bytes into a shape's picture fill and works out their format from the leading
 * bytes. SetData cuts the wanted range out of a larger buffer, stores it and ends in DataSet,
 * which fills in a missing type and marks the parent dirty. Both go through GetImageAttributes,
 * which creates the fill's image on demand.
 */
#include "Engine/OfficeDocument/KelmoImage.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/KelmoFillStyle.h"

#include <algorithm>

namespace kelmo {

namespace {

// The size test comes first because the comparison has no bound of its own: four bytes at 40 need
// at least 44.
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
    // Two letters are a weak signature, so the length of a 14-byte bitmap file header is asked for
    // as well.
    if (StartsWith(bytes, { 'B', 'M' }) && bytes.size() >= 14)
        return ImageAttributes1::kImageDIB;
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
    KelmoFillStyle* fill = GetOrCreateFillStyle();
    if (!fill->GetImage())
        fill->SetImage_(ImageAttributes1::Create().get());
    return fill->GetImage();
}

void KelmoImage::SetData(std::span<const uint8_t> bytes, uint32_t offset, uint32_t count)
{
    // The count is clipped to what follows the offset: of 100 bytes, offset 90 and count 20 give
    // 10.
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
    // A type that is already set is kept; the bytes are examined only when there is none.
    if (Data* data = image->GetData(); data && image->m_type == ImageAttributes1::kImageNone)
        image->m_type = ImageTypeFromBytes(data->Span());
    SetParentDirty();
}

} // namespace kelmo
