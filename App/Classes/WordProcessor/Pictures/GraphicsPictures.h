#pragma once

// The plain-text model's pictures over the graphics layer: decoded by its
// picture decoders, one pixel a point, encoded with its PNG encoder.

#include "App/Classes/WordProcessor/ImageBlock.h"

#include "Platform/Graphics/GraphicsImage.h"

namespace kelmo::wp {

class GraphicsPicture final : public Picture {
public:
    static Ref<GraphicsPicture> Create(Ref<GraphicsImage> image)
    {
        return adoptRef(new GraphicsPicture(std::move(image)));
    }
    double widthInPoints() const override { return m_image->GetWidth(); }
    double heightInPoints() const override { return m_image->GetHeight(); }
    GraphicsImage& image() const noexcept { return *m_image; }

private:
    explicit GraphicsPicture(Ref<GraphicsImage> image) : m_image(std::move(image)) { }
    Ref<GraphicsImage> m_image;
};

// The layer to pass to SetPictureLayer.
const PictureLayer& GraphicsPictureLayer() noexcept;

} // namespace kelmo::wp
