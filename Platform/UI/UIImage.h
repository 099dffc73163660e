#pragma once

// An image as the app's views and pictures hold it: a bitmap with the
// number of pixels per point and the way it is turned for display. The
// size is in points, upright.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsImage.h"

#include <cstdint>
#include <span>
#include <string>

namespace kelmo {

class UIImage final : public Object {
public:
    // How the bitmap is turned to show upright: as stored, half a turn,
    // a quarter turn counterclockwise (left) or clockwise (right), and the
    // same after a left-right mirror.
    enum class Orientation { kUp, kDown, kLeft, kRight, kUpMirrored, kDownMirrored, kLeftMirrored, kRightMirrored };

    // A scale that is not a positive finite number is taken as 1.
    static Ref<UIImage> Create(Ref<GraphicsImage> image, double scale = 1, Orientation orientation = Orientation::kUp);
    // The picture decoded from PNG, JPEG, GIF, BMP or TIFF bytes; null with
    // the decoder's reason in *error.
    static RefPtr<UIImage> CreateWithData(
        std::span<const uint8_t> bytes, double scale = 1, std::string* error = nullptr);

    const GraphicsImage& GetCGImage() const { return *m_image; }
    Ref<GraphicsImage> CopyCGImage() const { return m_image; }
    double GetScale() const { return m_scale; }
    Orientation GetOrientation() const { return m_orientation; }
    // Pixels divided by the scale; width and height swapped when the
    // orientation turns the bitmap a quarter.
    GraphicsSize GetSize() const;

private:
    UIImage(Ref<GraphicsImage> image, double scale, Orientation orientation);
    Ref<GraphicsImage> m_image;
    double m_scale;
    Orientation m_orientation;
};

} // namespace kelmo
