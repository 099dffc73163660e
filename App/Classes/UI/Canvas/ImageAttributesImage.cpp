/*
 * Turns a picture object's stored bytes into a UIImage by one of two routes, chosen by its type.
 * Metafiles are played into a context whose pixel size is worked out and limited first, and are
 * played again on each call. Raster bytes go through the shared picture cache, which is handed the
 * uncached decode as a callback. Either route reports failure as a null image, and a failed raster
 * decode also leaves a drawing notice.
 */
#include "App/Classes/UI/Canvas/ImageAttributesImage.h"

#include "App/Classes/UI/Canvas/PictureCache.h"
#include "App/Classes/UI/Canvas/UIEMF.h"
#include "App/Classes/UI/Canvas/UIWMF.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeBinary/EMFHelper.h"
#include "Engine/OfficeBinary/WMFHelper.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Graphics/DrawingNotices.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {

namespace {

// A page of pictures stays within memory: no side past 8,192 pixels and no
// more than 16 M pixels, whatever size a metafile claims.
constexpr double kMaxSide = 8192;
constexpr double kMaxPixels = 16.0 * 1024 * 1024;

// The picture's size in pixels at scale pixels a point, within the limits;
// false for an empty or non-finite size.
bool MetafilePixelSize(double points_w, double points_h, double scale, double& width, double& height)
{
    // Zero, negative or non-finite scales count as 1, so only the picture's own size can make this
    // fail.
    if (!(std::isfinite(scale) && scale > 0))
        scale = 1;
    width = points_w * scale;
    height = points_h * scale;
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
        return false;
    // The side limit applies first, then the area limit if it is stricter. 20,000 x 1,000 shrinks
    // by 0.4096 to 8,192 x 410; 8,000 x 8,000 passes the side limit but shrinks by 0.512 to 4,096
    // x 4,096.
    double shrink = std::min({ 1.0, kMaxSide / width, kMaxSide / height });
    shrink = std::min(shrink, std::sqrt(kMaxPixels / (width * height)));
    // A very thin picture could round to zero pixels on one side, so each side keeps at least 1.
    width = std::max(1.0, std::round(width * shrink));
    height = std::max(1.0, std::round(height * shrink));
    return true;
}

std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return text;
}

RefPtr<UIImage> MetafileImage(const ImageAttributes1& attributes, double scale)
{
    RefPtr<GraphicsContext> context;
    double points_w = 0, points_h = 0, width = 0, height = 0;
    if (attributes.m_type == ImageAttributes1::kImageEMF) {
        RefPtr<EMFObject> emf = EMFHelper::GetEMFObject(&attributes);
        if (!emf || !emf->GetPictureSize(72, points_w, points_h)
            || !MetafilePixelSize(points_w, points_h, scale, width, height))
            return nullptr;
        context = UIEMF::CGImageFromEMFObject(emf.get(), width, height);
    } else {
        RefPtr<WMFObject> wmf = WMFHelper::GetWMFObject(&attributes);
        // The header must be present before the size is asked for.
        if (!wmf || !wmf->m_pHeaderRecord || !wmf->GetPictureSize(72, points_w, points_h)
            || !MetafilePixelSize(points_w, points_h, scale, width, height))
            return nullptr;
        context = UIWMF::CGImageFromWMFObject(wmf.get(), width, height);
    }
    RefPtr<GraphicsImage> image = context ? context->CreateImageSnapshot() : nullptr;
    if (!image)
        return nullptr;
    // The image keeps the picture's size in points, whatever the limits did
    // to its pixels.
    return UIImage::Create(*image, width / points_w);
}

} // namespace

RefPtr<UIImage> imageWithImageAttributes(const ImageAttributes1* attributes, double scale)
{
    if (!attributes || !attributes->GetData() || !attributes->GetData()->Length())
        return nullptr;
    const int32_t type = attributes->m_type;
    if (type == ImageAttributes1::kImageEMF || type == ImageAttributes1::kImageWMF)
        return MetafileImage(*attributes, scale);
    RefPtr<GraphicsImage> image = DecodeRasterPicture(attributes->GetData()->Span(), type);
    if (!image)
        return nullptr;
    // The pixels are not resized for scale, so one cached raster serves requests at different
    // scales.
    return UIImage::Create(*image, scale);
}

RefPtr<GraphicsImage> DecodeRasterPicture(std::span<const uint8_t> bytes, int32_t type)
{
    // The callback holds bytes and type by reference, so it must not outlive this call.
    return PictureCache::Shared().Get(bytes, type, [&] { return DecodeRasterPictureOnce(bytes, type); });
}

RefPtr<GraphicsImage> DecodeRasterPictureOnce(std::span<const uint8_t> bytes, int32_t type)
{
    // The stated type picks the decoder, and a failed JPEG or PNG decode is not retried with
    // another.
    ImageDecoder::Result decoded = type == ImageAttributes1::kImageJPEG ? ImageDecoder::DecodeJPEG(bytes)
        : type == ImageAttributes1::kImagePNG                           ? ImageDecoder::DecodePNG(bytes)
                                                                        : ImageDecoder::Decode(bytes);
    // A DIB picture is a bare DIB (no file header, so nothing to sniff).
    if (!decoded.Ok() && type == ImageAttributes1::kImageDIB)
        decoded = ImageDecoder::DecodeDIB(bytes);
    // Sniffing here only words the notice, which may therefore name a different format from type.
    if (!decoded.Ok()) {
        // The page is drawn without it: whoever prints says so.
        const ImageDecoder::Format format = ImageDecoder::Sniff(bytes);
        std::string what = format == ImageDecoder::Format::kUnknown
            ? std::string("a picture of an unknown kind")
            : std::string("a ") + UpperCase(ImageDecoder::FormatName(format)) + " picture";
        DrawingNotices::Note(what + " is not drawn: " + (decoded.error.empty() ? "no pixels" : decoded.error));
        return nullptr;
    }
    return GraphicsImage::CreateFromRGBA(decoded.width, decoded.height, std::move(decoded.rgba));
}

} // namespace kelmo
