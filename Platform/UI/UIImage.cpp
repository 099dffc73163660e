#include "Platform/UI/UIImage.h"

#include "Platform/Graphics/ImageDecoder.h"

#include <cmath>

namespace kelmo {

UIImage::UIImage(Ref<GraphicsImage> image, double scale, Orientation orientation)
    : m_image(std::move(image)),
      m_scale(std::isfinite(scale) && scale > 0 ? scale : 1),
      m_orientation(orientation)
{
}

Ref<UIImage> UIImage::Create(Ref<GraphicsImage> image, double scale, Orientation orientation)
{
    return adoptRef(new UIImage(std::move(image), scale, orientation));
}

RefPtr<UIImage> UIImage::CreateWithData(std::span<const uint8_t> bytes, double scale, std::string* error)
{
    RefPtr<GraphicsImage> image = ImageDecoder::DecodeImage(bytes, error);
    if (!image)
        return nullptr;
    return Create(image.releaseNonNull(), scale);
}

GraphicsSize UIImage::GetSize() const
{
    double width = m_image->GetWidth() / m_scale, height = m_image->GetHeight() / m_scale;
    switch (m_orientation) {
    case Orientation::kLeft:
    case Orientation::kRight:
    case Orientation::kLeftMirrored:
    case Orientation::kRightMirrored:
        return { height, width };
    default:
        return { width, height };
    }
}

} // namespace kelmo
