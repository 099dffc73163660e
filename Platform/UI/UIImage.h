#pragma once

// An image as the app's views and pictures hold it: a bitmap with the
// number of pixels per point and the way it is turned for display. The
// size is in points, upright. A resizable image has cap insets: drawn into
// a rect, its corners keep their size, its edges stretch along and its
// middle stretches both ways (nine slices); caps that do not fit the rect
// shrink in proportion.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsContext.h"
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

    // Cap insets in points (all zero: the whole image stretches).
    struct CapInsets {
        double top = 0, left = 0, bottom = 0, right = 0;
    };
    // The same picture with caps left and top, and the rest but one point
    // as the right and bottom caps (a cap of 0 stretches that way whole).
    Ref<UIImage> stretchableImageWithLeftCapWidth(double leftCapWidth, double topCapHeight) const;
    Ref<UIImage> resizableImageWithCapInsets(CapInsets insets) const;
    const CapInsets& capInsets() const { return m_caps; }
    double leftCapWidth() const { return m_caps.left; }
    double topCapHeight() const { return m_caps.top; }
    // Draws the picture filling rect, in nine slices when it has caps.
    void drawInRect(GraphicsContext& context, const GraphicsRect& rect) const;

private:
    UIImage(Ref<GraphicsImage> image, double scale, Orientation orientation);
    CapInsets m_caps;
    Ref<GraphicsImage> m_image;
    double m_scale;
    Orientation m_orientation;
};

} // namespace kelmo
