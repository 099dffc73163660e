/*
 * Holds a decoded bitmap with its scale, orientation and cap insets, and draws it stretched into a
 * rect, in nine slices when it has caps. Both cap methods leave the receiver alone and return a
 * new image over the same bitmap; the stretchable form works out the opposite caps and hands them
 * to the resizable form, which does the final clamping. Drawing takes its source edges from
 * GetSize and those clamped caps, so caps and slices are both measured in points.
 */
#include "Platform/UI/UIImage.h"

#include "Platform/Graphics/ImageDecoder.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// NaN, infinite, zero and negative scales become 1, because GetSize divides by the stored scale.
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

// A 200 by 100 pixel bitmap at scale 2 is 100 by 50 points, or 50 by 100 when the orientation is
// one of the four quarter turns.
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

namespace {

// NaN, infinite and negative caps count as no cap.
double ImageCapOrZero(double value, double limit)
{
    return std::isfinite(value) && value > 0 ? std::min(value, limit) : 0;
}

} // namespace

Ref<UIImage> UIImage::resizableImageWithCapInsets(CapInsets insets) const
{
    Ref<UIImage> image = adoptRef(new UIImage(m_image, m_scale, m_orientation));
    const GraphicsSize size = GetSize();
    CapInsets& caps = image->m_caps;
    // At least a point of the middle is left to stretch.
    caps.left = ImageCapOrZero(insets.left, std::max(0.0, size.width - 1));
    // The left cap is settled first and the right one gets what remains: at width 10, insets of 8
    // and 8 become 8 and 1. Top and bottom follow the same order.
    caps.right = ImageCapOrZero(insets.right, std::max(0.0, size.width - caps.left - 1));
    caps.top = ImageCapOrZero(insets.top, std::max(0.0, size.height - 1));
    caps.bottom = ImageCapOrZero(insets.bottom, std::max(0.0, size.height - caps.top - 1));
    return image;
}

Ref<UIImage> UIImage::stretchableImageWithLeftCapWidth(double leftCapWidth, double topCapHeight) const
{
    const GraphicsSize size = GetSize();
    CapInsets insets;
    insets.left = ImageCapOrZero(leftCapWidth, std::max(0.0, size.width - 1));
    insets.top = ImageCapOrZero(topCapHeight, std::max(0.0, size.height - 1));
    // At width 21 a left cap of 10 gives a right cap of 10 and a middle of 1 point. With no left
    // cap the right one stays 0 too, so the full width stretches.
    if (insets.left > 0)
        insets.right = std::max(0.0, size.width - insets.left - 1);
    if (insets.top > 0)
        insets.bottom = std::max(0.0, size.height - insets.top - 1);
    return resizableImageWithCapInsets(insets);
}

namespace {

// A view's context has its origin at the top left; the graphics layer puts
// a bitmap's first row at the greatest y. Flipped about the rect, the
// picture stands upright.
void DrawUprightInRect(GraphicsContext& context, const GraphicsRect& rect, const GraphicsImage& image)
{
    context.SaveState();
    // The origin moves to the rect's bottom edge before y is negated, so local y = height lands on
    // rect.y, the top. The rect passed to DrawImage therefore starts at 0, 0.
    context.TranslateCTM(rect.x, rect.y + rect.height);
    context.ScaleCTM(1, -1);
    context.DrawImage({ 0, 0, rect.width, rect.height }, image);
    context.RestoreState();
}

} // namespace

void UIImage::drawInRect(GraphicsContext& context, const GraphicsRect& target) const
{
    const GraphicsRect rect = target.Standardized();
    const GraphicsSize size = GetSize();
    if (rect.IsEmpty() || !(size.width > 0) || !(size.height > 0))
        return;
    const CapInsets& c = m_caps;
    if (c.left == 0 && c.right == 0 && c.top == 0 && c.bottom == 0) {
        DrawUprightInRect(context, rect, *m_image);
        return;
    }
    // Caps wider or taller than the rect shrink in proportion.
    const double sx = c.left + c.right > rect.width ? rect.width / (c.left + c.right) : 1;
    // Caps of 30 and 10 in a rect 20 high give a factor of 0.5, so they draw 15 and 5 high and the
    // middle row has no height left.
    const double sy = c.top + c.bottom > rect.height ? rect.height / (c.top + c.bottom) : 1;
    const double srcX[4] = { 0, c.left, size.width - c.right, size.width };
    const double srcY[4] = { 0, c.top, size.height - c.bottom, size.height };
    const double dstX[4] = { rect.x, rect.x + c.left * sx, rect.MaxX() - c.right * sx, rect.MaxX() };
    const double dstY[4] = { rect.y, rect.y + c.top * sy, rect.MaxY() - c.bottom * sy, rect.MaxY() };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const double sw = srcX[column + 1] - srcX[column], sh = srcY[row + 1] - srcY[row];
            const double dw = dstX[column + 1] - dstX[column], dh = dstY[row + 1] - dstY[row];
            // Skips slices that are empty in the source or the target, which also keeps the
            // divisions below from dividing by zero.
            if (!(sw > 0) || !(sh > 0) || !(dw > 0) || !(dh > 0))
                continue;
            // The whole picture scaled so the slice lands on its place,
            // clipped to that place.
            const double kx = dw / sw, ky = dh / sh;
            context.SaveState();
            context.ClipToRect({ dstX[column], dstY[row], dw, dh });
            // With width 21, caps of 10 and a target from 0 to 100, the middle column has sw 1 and
            // dw 80, so kx is 80. The picture is drawn from 10 - 10 * 80 = -790, which puts source
            // point 10 at 10 and point 11 at 90; the clip hides the rest.
            DrawUprightInRect(context,
                { dstX[column] - srcX[column] * kx, dstY[row] - srcY[row] * ky, size.width * kx, size.height * ky },
                *m_image);
            context.RestoreState();
        }
    }
}

} // namespace kelmo
