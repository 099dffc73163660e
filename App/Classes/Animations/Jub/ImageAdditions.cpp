/*
 * Cuts, tints, saves and draws images by working on the underlying bitmap. The functions that
 * return an image wrap the new bitmap again with the source's scale and orientation, so it keeps
 * its size in points and its upright appearance. Drawing instead resolves the orientation itself,
 * turning it into a transform built from where three corners of the bitmap land.
 */
#include "App/Classes/Animations/Jub/ImageAdditions.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <cmath>

namespace kelmo {

namespace {

// Where a bitmap point (s, t) of the unit square (t down) shows in the
// upright unit square (v down), for each orientation.
CGPoint Upright(UIImage::Orientation orientation, double s, double t)
{
    switch (orientation) {
    case UIImage::Orientation::kUp:
        return { s, t };
    case UIImage::Orientation::kDown:
        return { 1 - s, 1 - t };
    case UIImage::Orientation::kLeft:
        return { t, 1 - s };
    case UIImage::Orientation::kRight:
        return { 1 - t, s };
    case UIImage::Orientation::kUpMirrored:
        return { 1 - s, t };
    case UIImage::Orientation::kDownMirrored:
        return { s, 1 - t };
    case UIImage::Orientation::kLeftMirrored:
        return { 1 - t, 1 - s };
    case UIImage::Orientation::kRightMirrored:
        return { t, s };
    }
    return { s, t };
}

} // namespace

RefPtr<UIImage> imageInRect(const UIImage& image, CGRect rect)
{
    const double scale = static_cast<float>(image.GetScale());
    // A rect 10 points wide on an image of scale 2 cuts 20 pixels, which the same scale shows as
    // 10 points again.
    RefPtr<GraphicsImage> part = image.GetCGImage().CreateCropped(
        { rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale });
    if (!part)
        return nullptr;
    return UIImage::Create(part.releaseNonNull(), image.GetScale(), image.GetOrientation());
}

bool writeAsPNGToFile(const UIImage& image, const std::string& path)
{
    std::vector<uint8_t> png = ImageDecoder::EncodePNG(image.GetCGImage());
    // An empty encoding stops here, before the file is touched.
    return !png.empty() && FileManager::WriteAtomically(path, png);
}

Ref<UIImage> imageWithOverlayColor(const UIImage& image, const CGColor& color)
{
    return UIImage::Create(
        image.GetCGImage().CreateTinted(GraphicsColorFromCGColor(color)), image.GetScale(), image.GetOrientation());
}

void drawInRect(const UIImage& image, CGRect rect, GraphicsContext& context)
{
    GraphicsContext::PushCurrent(context);
    context.SaveState();
    // The layer draws a bitmap's first row at the unit square's y = 1; this
    // places bitmap point (s, t) at its upright spot in the rect.
    const UIImage::Orientation o = image.GetOrientation();
    // Three corners fix the whole transform: the images of the unit square's (0, 0), (1, 0) and
    // (0, 1), which hold bitmap points (0, 1), (1, 1) and (0, 0). For kUp this gives (1, 0, 0, -1,
    // 0, 1), a plain vertical flip; for kRight it gives (0, 1, 1, 0, 0, 0), a swap of the axes.
    const CGPoint origin = Upright(o, 0, 1), xEnd = Upright(o, 1, 1), yEnd = Upright(o, 0, 0);
    const GraphicsTransform place { xEnd.x - origin.x, xEnd.y - origin.y, yEnd.x - origin.x, yEnd.y - origin.y,
        origin.x, origin.y };
    const GraphicsTransform toRect { rect.size.width, 0, 0, rect.size.height, rect.origin.x, rect.origin.y };
    // Orientation is settled inside the unit square first and stretched to the rect afterwards, so
    // a turned image still fills the rect exactly.
    context.ConcatCTM(GraphicsTransform::Concat(place, toRect));
    context.DrawImage({ 0, 0, 1, 1 }, image.GetCGImage());
    context.RestoreState();
    GraphicsContext::PopCurrent();
}

} // namespace kelmo
