/*
 * Decodes an engine object's bytes to RGBA pixels, then wraps them as a UIImage at the asked
 * scale; a step that fails ends in null, so callers must test the result.
 */
#include "App/Classes/UI/ImageAttributesImage.h"

#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/ImageDecoder.h"

namespace kelmo {

RefPtr<UIImage> imageWithImageAttributes(const ImageAttributes1* attributes, double scale)
{
    if (!attributes || !attributes->GetData() || !attributes->GetData()->Length())
        return nullptr;
    const int32_t type = attributes->m_type;
    // Tested first because the decoder choice below would otherwise send metafiles to the general
    // decoder.
    if (type == ImageAttributes1::kImageEMF || type == ImageAttributes1::kImageWMF)
        return nullptr;
    const std::span<const uint8_t> bytes = attributes->GetData()->Span();
    // The stored type picks the decoder, not the bytes: PNG data marked as JPEG goes to the JPEG
    // decoder.
    ImageDecoder::Result decoded = type == ImageAttributes1::kImageJPEG ? ImageDecoder::DecodeJPEG(bytes)
        : type == ImageAttributes1::kImagePNG                           ? ImageDecoder::DecodePNG(bytes)
                                                                        : ImageDecoder::Decode(bytes);
    if (!decoded.Ok())
        return nullptr;
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(decoded.width, decoded.height, std::move(decoded.rgba));
    if (!image)
        return nullptr;
    return UIImage::Create(*image, scale);
}

} // namespace kelmo
