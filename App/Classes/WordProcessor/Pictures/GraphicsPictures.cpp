/*
 * Joins the text model's pictures to the graphics layer through one constant pair of functions:
 * the first turns bytes into a GraphicsPicture, the second turns it back into PNG bytes.
 */
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"

#include "Platform/Graphics/ImageDecoder.h"

namespace kelmo::wp {

namespace {

RefPtr<Picture> Decode(std::span<const uint8_t> bytes)
{
    RefPtr<GraphicsImage> image = ImageDecoder::DecodeImage(bytes);
    if (!image)
        return nullptr;
    return GraphicsPicture::Create(image.releaseNonNull());
}

std::vector<uint8_t> EncodePNG(const Picture& picture)
{
    // A Picture of another class yields an empty vector.
    auto* graphics = DynamicCast<GraphicsPicture>(&picture);
    return graphics ? ImageDecoder::EncodePNG(graphics->image()) : std::vector<uint8_t>();
}

constexpr PictureLayer kLayer { &Decode, &EncodePNG };

} // namespace

const PictureLayer& GraphicsPictureLayer() noexcept
{
    return kLayer;
}

} // namespace kelmo::wp
