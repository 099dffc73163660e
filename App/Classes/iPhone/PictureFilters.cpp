/*
 * Recolours, crops, turns and scales decoded pictures. For an object's picture, control runs from
 * the fill's colour replacement to a small cache of recent results, and on a miss to a chain of
 * filters run one after another over a single pixel buffer. Each of the two filter classes works
 * out its constants in Prepare, and its Kernel then uses them for one pixel at a time. The filters
 * are looked up by name, so registration comes before the chain is built. The cache is the shared
 * mutable state and is touched only under its lock; the crop, orientation and scaling helpers keep
 * no state.
 */
#include "App/Classes/iPhone/PictureFilters.h"

#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Styles/KelmoAdjustPictureStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoColorChange.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace kelmo {

namespace {

// Red is the top byte and alpha the lowest: 0xFF800000 gives 1, 0.502, 0 and alpha 0.
GraphicsColor ColorFromRGBA(uint32_t value)
{
    return { ((value >> 24) & 0xFF) / 255.0, ((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
        (value & 0xFF) / 255.0 };
}

// NaN fails every comparison, so it is refused too. The product is taken in double, where large
// sides cannot overflow as they could in int.
bool SizeFits(double width, double height)
{
    return width >= 1 && height >= 1 && width <= GraphicsLimits::kMaxImageSide
        && height <= GraphicsLimits::kMaxImageSide && width * height <= double(GraphicsLimits::kMaxImagePixels);
}

double Fraction(double value)
{
    return value > 0 ? (value < 1 ? value : 1) : 0; // NaN as 0
}

// Draws the image upright into rect of a y-down image context.
void DrawUpright(GraphicsContext& context, const GraphicsImage& image, const GraphicsRect& rect)
{
    drawInRect(*UIImage::Create(Ref<GraphicsImage>(const_cast<GraphicsImage&>(image))),
        CGRectMake(rect.x, rect.y, rect.width, rect.height), context);
}

// The size is tested before the context is made, so an oversized request returns null without
// allocating a bitmap.
RefPtr<GraphicsImage> Redrawn(const GraphicsImage& image, int width, int height)
{
    if (!SizeFits(width, height))
        return nullptr;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(width, height);
    if (!context)
        return nullptr;
    context->SetInterpolationQuality(GraphicsContext::kInterpolationHigh);
    DrawUpright(*context, image, { 0, 0, double(width), double(height) });
    return context->CreateSharedImage();
}

} // namespace

namespace office {

namespace {

double ClampedInput(double value)
{
    // NaN needs its own branch because std::clamp would hand it straight back. Infinities go to
    // the end of the range on their side.
    return std::isfinite(value) ? std::clamp(value, -1.0, 1.0) : (std::isnan(value) ? 0 : (value > 0 ? 1 : -1));
}

} // namespace

Ref<BrightnessContrastFilter> BrightnessContrastFilter::filterWithName(const std::string&)
{
    return Create();
}

Ref<BrightnessContrastFilter> BrightnessContrastFilter::Create(double brightness, double contrast)
{
    Ref<BrightnessContrastFilter> filter = adoptRef(new BrightnessContrastFilter());
    filter->setInputBrightness(brightness);
    filter->setInputContrast(contrast);
    return filter;
}

double BrightnessContrastFilter::contrastFactor(double contrast)
{
    const double c = ClampedInput(contrast);
    // Just under one half, so that neither divisor nor factor reaches 0 at the ends: contrast 1
    // gives 0.5 / 0.00390625 = 128, contrast -1 gives 1/128, and contrast 0 gives 1 from either
    // branch.
    constexpr double kSlope = 127.0 / 256;
    return c > 0 ? 0.5 / (0.5 - kSlope * c) : (0.5 + kSlope * c) / 0.5;
}

double BrightnessContrastFilter::offset(double brightness, double contrast)
{
    const double k = contrastFactor(contrast);
    // Brightness is scaled by the mean of the contrast factor and 1, so it shifts more at high
    // contrast. With contrast 0 the factor is 1 and brightness 0.2 becomes an offset of exactly
    // 0.2.
    const double scaled = ClampedInput(brightness) * (k + 1) / 2;
    return (127 - 127 * k + 255 * scaled) / 255;
}

// Kernel reads only these two cached numbers, not the inputs, so this has to run after an input
// changes and before any pixel is processed.
void BrightnessContrastFilter::Prepare() const
{
    m_factor = contrastFactor(inputContrast());
    m_offset = offset(inputBrightness(), inputContrast());
}

void BrightnessContrastFilter::Kernel(double& r, double& g, double& b) const
{
    // Nothing is limited here: with a factor of 128 the results go far outside 0..1, and the
    // clipping is left to the caller.
    r = m_factor * r + m_offset;
    g = m_factor * g + m_offset;
    b = m_factor * b + m_offset;
}

} // namespace office

Ref<DuotoneFilter> DuotoneFilter::filterWithName(const std::string&)
{
    // White and black points of plain white and black make the default filter an ordinary
    // greyscale.
    return Create({ 1, 1, 1, 1 }, { 0, 0, 0, 1 });
}

Ref<DuotoneFilter> DuotoneFilter::Create(const GraphicsColor& white, const GraphicsColor& black)
{
    Ref<DuotoneFilter> filter = adoptRef(new DuotoneFilter());
    // The colours are stored under names rather than in the members, which Prepare fills from
    // them. GetFilterForAdjustColorAccent sets the same two names, so all three places must agree
    // on the spelling.
    filter->SetColor("inputWhitePoint", white);
    filter->SetColor("inputBlackPoint", black);
    return filter;
}

void DuotoneFilter::Prepare() const
{
    m_white = GetColor("inputWhitePoint", { 1, 1, 1, 1 });
    m_black = GetColor("inputBlackPoint", { 0, 0, 0, 1 });
}

void DuotoneFilter::Kernel(double& r, double& g, double& b) const
{
    // Colour controls at saturation 0 leave the luminance in every channel.
    const double grey = FilterLuminance(r, g, b);
    // The grey is taken before this line because r, g and b are overwritten in place. With a black
    // point red of 0.2 and a white point red of 0.8, a grey of 0.5 gives red 0.5. The alpha of the
    // two points plays no part.
    r = m_black.red + (m_white.red - m_black.red) * grey;
    g = m_black.green + (m_white.green - m_black.green) * grey;
    b = m_black.blue + (m_white.blue - m_black.blue) * grey;
}

void RegisterPictureFilters()
{
    static std::once_flag once;
    // A second thread arriving during the first call waits until both names are registered, so no
    // caller goes on to a lookup with only one of them in place. Each registered function makes a
    // new filter, so values set on one do not reach another.
    std::call_once(once, [] {
        ImageFilterRegistry::Register(kOfficeBrightnessContrastFilterName, "Office Brightness Contrast",
            [] { return Ref<ImageFilter>(office::BrightnessContrastFilter::filterWithName("")); });
        ImageFilterRegistry::Register(
            kDuotoneFilterName, "Duotone", [] { return Ref<ImageFilter>(DuotoneFilter::filterWithName("")); });
    });
}

RefPtr<GraphicsImage> ImageReplacingColor(uint32_t from, uint32_t to, const GraphicsImage& image, int tolerance)
{
    FilterPixels pixels = ImageFilter::PixelsOf(image);
    if (!pixels.Valid())
        return nullptr;
    // Halving drops the odd unit, so a tolerance of 5 allows 2 either way. The cap of 510 gives
    // 255, which already accepts every value of a channel.
    const int half = std::clamp(tolerance, 0, 510) / 2;
    int low[3], high[3];
    for (int c = 0; c < 3; ++c) {
        // Shifts of 24, 16 and 8 pick red, green and blue; the from-colour's alpha is not
        // compared. For a red of 16 and a tolerance of 40 the accepted range is 0 to 36.
        const int value = int((from >> (24 - 8 * c)) & 0xFF);
        low[c] = std::max(0, value - half);
        high[c] = std::min(255, value + half);
    }
    const uint8_t target[4] = { uint8_t(to >> 24), uint8_t(to >> 16), uint8_t(to >> 8), uint8_t(to) };
    for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
        uint8_t* p = &pixels.rgba[i];
        // A fully transparent pixel still carries some colour values; matching on them would let
        // an opaque target colour appear where the picture shows nothing.
        if (p[3] == 0)
            continue;
        if (p[0] >= low[0] && p[0] <= high[0] && p[1] >= low[1] && p[1] <= high[1] && p[2] >= low[2] && p[2] <= high[2])
            std::copy(target, target + 4, p);
    }
    return ImageFilter::ImageOf(std::move(pixels));
}

// Takes black before white, the reverse of DuotoneFilter::Create. The registry is asked first, and
// the filter is made directly when the name is not registered, so the result is never null.
Ref<ImageFilter> GetFilterForAdjustColorAccent(uint32_t blackPoint, uint32_t whitePoint)
{
    const GraphicsColor white = ColorFromRGBA(whitePoint), black = ColorFromRGBA(blackPoint);
    if (RefPtr<ImageFilter> named = ImageFilterRegistry::Create(kDuotoneFilterName)) {
        named->SetColor("inputWhitePoint", white);
        named->SetColor("inputBlackPoint", black);
        return named.releaseNonNull();
    }
    return DuotoneFilter::Create(white, black);
}

namespace {

// The last pictures filtered, by their source picture (held, so its
// address names it) and the adjustments: a page's recoloured background
// drawn again (each thumbnail of a deck, each redraw of the slide) is
// filtered once.
struct FilteredPicture {
    Ref<GraphicsImage> source;
    // The style's values are copied instead of a pointer to it, so a style edited later no longer
    // matches and the picture is filtered again.
    int recolor;
    uint32_t black, white;
    bool luminance;
    double brightness, contrast;
    // May be the same image as source, when the style changed nothing or the filtering failed.
    Ref<GraphicsImage> result;
};
// Each entry keeps two bitmaps alive, so this number also bounds the memory the cache can hold.
constexpr size_t kFilteredPicturesKept = 8;
std::mutex s_filteredLock;
std::vector<FilteredPicture> s_filtered;

// The source is compared by address, so an equal picture decoded a second time does not match. The
// caller must hold the lock, because kept refers to an element of the shared list.
bool SameAdjustments(const FilteredPicture& kept, const GraphicsImage& source, const KelmoAdjustPictureStyle& style)
{
    return kept.source.get() == &source && kept.recolor == style.GetRecolorType() && kept.black == style.GetBlackPoint()
        && kept.white == style.GetWhitePoint() && kept.luminance == style.GetLuminance()
        && kept.brightness == style.GetBrightness() && kept.contrast == style.GetContrast();
}

} // namespace

Ref<GraphicsImage> ImageAfterApplyingAdjustPictureStyle(Ref<GraphicsImage> image, const KelmoAdjustPictureStyle* style)
{
    RegisterPictureFilters();
    if (!style)
        return image;
    {
        // Held only for the search. The filtering below runs unlocked, so a large picture does not
        // hold up other threads; two threads that miss together each do the work and each add an
        // entry.
        std::lock_guard<std::mutex> hold(s_filteredLock);
        for (size_t i = 0; i < s_filtered.size(); ++i) {
            if (SameAdjustments(s_filtered[i], *image, *style)) {
                // The most recent last.
                std::rotate(s_filtered.begin() + long(i), s_filtered.begin() + long(i) + 1, s_filtered.end());
                return s_filtered.back().result;
            }
        }
    }
    Ref<GraphicsImage> result = FilteredImage(image, *style);
    std::lock_guard<std::mutex> hold(s_filteredLock);
    // Hits move to the back, so the front entry is the one unused for longest.
    if (s_filtered.size() >= kFilteredPicturesKept)
        s_filtered.erase(s_filtered.begin());
    s_filtered.push_back({ image, style->GetRecolorType(), style->GetBlackPoint(), style->GetWhitePoint(),
        style->GetLuminance(), style->GetBrightness(), style->GetContrast(), result });
    return result;
}

Ref<GraphicsImage> FilteredImage(Ref<GraphicsImage> image, const KelmoAdjustPictureStyle& adjustments)
{
    RegisterPictureFilters();
    const KelmoAdjustPictureStyle* style = &adjustments;
    std::vector<Ref<ImageFilter>> chain;
    // Type 1 is greyscale, 2 to 4 are black and white, and 5 is the duotone. Any other type adds
    // no recolour, though brightness and contrast may still follow.
    switch (style->GetRecolorType()) {
    case 1:
        chain.push_back(ColorControlsFilter::Create(0, 0, 1.1));
        break;
    case 2:
    case 3:
    case 4: {
        static constexpr double kContrast[] = { 1.5, 1.3, 1.3 }, kBrightness[] = { 0.2, -0.2, -0.6 };
        // Type 3, for instance, becomes index 1: brightness -0.2 and contrast 1.3. The pair sets
        // where the cut falls, and the strong exposure after it drives the greys apart, so the two
        // filters must stay in this order.
        const int kind = style->GetRecolorType() - 2;
        chain.push_back(ColorControlsFilter::Create(0, kBrightness[kind], kContrast[kind]));
        chain.push_back(ExposureAdjustFilter::Create(8));
        break;
    }
    case 5:
        chain.push_back(GetFilterForAdjustColorAccent(style->GetBlackPoint(), style->GetWhitePoint()));
        break;
    default:
        break;
    }
    // Added after the recolour, so brightness and contrast act on the recoloured pixels.
    if (style->GetLuminance()) {
        RefPtr<ImageFilter> filter = ImageFilterRegistry::Create(kOfficeBrightnessContrastFilterName);
        if (!filter)
            filter = office::BrightnessContrastFilter::Create();
        // Set by name because the registry hands back the base type. The names must be the ones
        // BrightnessContrastFilter reads its inputs from.
        filter->SetValue("inputContrast", style->GetContrast());
        filter->SetValue("inputBrightness", style->GetBrightness());
        chain.push_back(filter.releaseNonNull());
    }
    if (chain.empty())
        return image;
    FilterPixels pixels = ImageFilter::PixelsOf(*image);
    // A filter that fails gives back the untouched original, never a picture with half of the
    // chain applied.
    for (const Ref<ImageFilter>& filter : chain)
        if (!filter->Apply(pixels))
            return image;
    RefPtr<GraphicsImage> out = ImageFilter::ImageOf(std::move(pixels));
    return out ? out.releaseNonNull() : image;
}

// The colour change comes first, so its from-colour is matched against the picture's own pixels
// and not against recoloured ones. A null object, or one that is not a graphic object, returns the
// image as it came.
Ref<GraphicsImage> ImageAfterApplyingAnyFilters(Ref<GraphicsImage> image, KelmoObjectBase* object)
{
    auto* graphic = dynamic_cast<KelmoGraphicObjectBase*>(object);
    if (!graphic)
        return image;
    if (KelmoFillStyle* fill = graphic->GetFillStyle()) {
        if (KelmoColorChange* change = fill->GetColorChange()) {
            if (RefPtr<GraphicsImage> replaced = ImageReplacingColor(
                    change->GetColorFrom()->GetColor_(), change->GetColorTo()->GetColor_(), *image, 0))
                image = replaced.releaseNonNull();
        }
    }
    return ImageAfterApplyingAdjustPictureStyle(
        image, graphic->HasAdjustPictureStyle_() ? graphic->GetAdjustPictureStyle() : nullptr);
}

void HSBFromRGB(uint32_t color, double* hue, double* saturation)
{
    const double r = ((color >> 24) & 0xFF) / 255.0, g = ((color >> 16) & 0xFF) / 255.0,
                 b = ((color >> 8) & 0xFF) / 255.0;
    const double max = std::max({ r, g, b }), min = std::min({ r, g, b });
    const double s = max > 0 ? (max - min) / max : 0;
    double h = 0;
    // Greys and black have equal channels, so this test also avoids dividing by max - min = 0;
    // their hue stays 0.
    if (s > 0) {
        const double rc = (max - r) / (max - min), gc = (max - g) / (max - min), bc = (max - b) / (max - min);
        // Each sixth of the circle is one unit, with red at 0, green at 2 and blue at 4.
        // 0xFF8000FF gives 1 - 0.498 = 0.502, a hue of about 0.084; 0xFF0080FF gives -0.502, which
        // wraps round to about 0.916.
        h = r == max ? bc - gc : g == max ? 2 + rc - bc : 4 + gc - rc;
        h /= 6;
        if (h < 0)
            h += 1;
    }
    if (hue)
        *hue = h;
    if (saturation)
        *saturation = s;
}

GraphicsRect GetCroppedRect(double left, double top, double right, double bottom, double width, double height)
{
    // Written as a negated test so that NaN sizes are caught with zero, negative and infinite
    // ones.
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
        return {};
    const double x0 = width * Fraction(left), y0 = height * Fraction(top);
    // Right and bottom are measured inwards from the far edges: at width 200, left 0.1 and right
    // 0.25 give 20 to 150. Left 0.6 and right 0.5 would give 120 to 100, which the next test turns
    // into an empty rect.
    const double x1 = width * (1 - Fraction(right)), y1 = height * (1 - Fraction(bottom));
    if (!(x1 > x0 && y1 > y0))
        return { x0, y0, 0, 0 };
    return { x0, y0, x1 - x0, y1 - y0 };
}

GraphicsRect GetCroppedRectForKelmoObject(const KelmoImage& object, double width, double height)
{
    // Despite their names these fields are used as fractions: 0.25 cuts a quarter, and 25 would be
    // clamped to the whole side.
    return GetCroppedRect(object.m_cropLeftPercentage, object.m_cropTopPercentage, object.m_cropRightPercentage,
        object.m_cropBottomPercentage, width, height);
}

RefPtr<GraphicsImage> GetCroppedImage(Ref<GraphicsImage> image, const KelmoImage* object)
{
    if (!object
        || (object->m_cropLeftPercentage == 0 && object->m_cropTopPercentage == 0 && object->m_cropRightPercentage == 0
            && object->m_cropBottomPercentage == 0))
        return image;
    const GraphicsRect rect = GetCroppedRectForKelmoObject(*object, image->GetWidth(), image->GetHeight());
    // Whole pixels: a crop edge inside a pixel keeps that pixel.
    const double x0 = std::floor(rect.x), y0 = std::floor(rect.y);
    // At width 101 with 0.1 cut from both sides, 10.1 to 90.9 becomes 10 to 91, so 81 columns are
    // kept.
    const double x1 = std::ceil(rect.x + rect.width), y1 = std::ceil(rect.y + rect.height);
    // The unrounded size is tested as well, since rounding can widen nothing into something: an
    // empty rect at 10.1 would round to columns 10 to 11.
    if (!(rect.width > 0 && rect.height > 0) || x1 <= x0 || y1 <= y0)
        return nullptr;
    return image->CreateCropped({ x0, y0, x1 - x0, y1 - y0 });
}

RefPtr<GraphicsImage> ShrinkImage(const GraphicsImage& image, double maxWidth)
{
    const double w = image.GetWidth(), h = image.GetHeight();
    if (!(w > 0 && h > 0))
        return nullptr;
    // An infinite or NaN limit means no limit, and one below 1 is ignored by the test below.
    const double m = std::isfinite(maxWidth) ? std::floor(maxWidth) : w;
    double newW = w, newH = h;
    if (w > m && m >= 1) {
        newW = m;
        // 4000 x 3000 limited to 1000 gives 750 rows. A very wide picture still keeps one row.
        newH = std::max(1.0, std::round(m / (w / h)));
    }
    return Redrawn(image, int(newW), int(newH));
}

GraphicsTransform orientationXFormForImage(
    const GraphicsImage& image, UIImage::Orientation orientation, GraphicsSize* uprightSize)
{
    const double w = image.GetWidth(), h = image.GetHeight();
    const double pi = 3.14159265358979323846;
    using T = GraphicsTransform;
    // Each later step acts first on the content: t = step x t.
    auto then = [](const T& t, const T& step) { return T::Concat(step, t); };
    // Turning or mirroring about the origin throws the picture off to the negative side, and the
    // translation brings it back. For kRight, a 400 x 300 picture's point (x, y) goes to (300 - y,
    // x), which fills 300 x 400.
    T t;
    bool swap = false;
    switch (orientation) {
    case UIImage::Orientation::kUp:
        break;
    case UIImage::Orientation::kDown:
        t = then(T::Translation(w, h), T::Rotation(pi));
        break;
    case UIImage::Orientation::kLeft:
        t = then(T::Translation(0, w), T::Rotation(3 * pi / 2));
        swap = true;
        break;
    case UIImage::Orientation::kRight:
        t = then(T::Translation(h, 0), T::Rotation(pi / 2));
        swap = true;
        break;
    case UIImage::Orientation::kUpMirrored:
        t = then(T::Translation(w, 0), T::Scaling(-1, 1));
        break;
    case UIImage::Orientation::kDownMirrored:
        t = then(T::Translation(0, h), T::Scaling(1, -1));
        break;
    case UIImage::Orientation::kLeftMirrored:
        t = then(then(T::Translation(h, w), T::Scaling(-1, 1)), T::Rotation(3 * pi / 2));
        swap = true;
        break;
    case UIImage::Orientation::kRightMirrored:
        t = then(T::Scaling(-1, 1), T::Rotation(pi / 2));
        swap = true;
        break;
    }
    // Quarter turns exchange the sides. The size is optional: a null pointer skips it.
    if (uprightSize)
        *uprightSize = swap ? GraphicsSize { h, w } : GraphicsSize { w, h };
    return t;
}

RefPtr<GraphicsImage> straightenImage(const GraphicsImage& image, UIImage::Orientation orientation)
{
    // The EXIF numbers of the orientations, which the decoder's exact
    // pixel moves take.
    static constexpr int kExif[] = { 1, 3, 8, 6, 2, 4, 5, 7 };
    ImageDecoder::Result pixels;
    FilterPixels source = ImageFilter::PixelsOf(image);
    if (!source.Valid())
        return nullptr;
    pixels.width = source.width;
    pixels.height = source.height;
    pixels.rgba = std::move(source.rgba);
    // The table is indexed by the enum's value, so its order must follow the enum's; the mask
    // keeps the index within the eight entries.
    ImageDecoder::ApplyOrientation(pixels, kExif[int(orientation) & 7]);
    // The size is read back from pixels and not from the input image, because a quarter turn
    // exchanges width and height.
    return GraphicsImage::CreateFromRGBA(pixels.width, pixels.height, std::move(pixels.rgba));
}

RefPtr<UIImage> uprightPickedImage(const UIImagePickerController& picker, const UIImagePickerInfo& info)
{
    const bool library = picker.sourceType == UIImagePickerControllerSourceType::kPhotoLibrary
        || picker.sourceType == UIImagePickerControllerSourceType::kSavedPhotosAlbum;
    if (!library || !info.originalImage)
        return nullptr;
    const UIImage& original = *info.originalImage;
    RefPtr<GraphicsImage> upright = straightenImage(original.GetCGImage(), original.GetOrientation());
    if (!upright)
        return nullptr;
    // The pixels themselves are upright now, so only the scale is carried over from the original.
    return UIImage::Create(*upright, original.GetScale());
}

int DownSizeBandRows(int width)
{
    // A width of 4000 gives 2621 rows. The result must never be 0: downSize advances by it, and
    // its loop would not end.
    return width > 0 ? std::max(1, 10485760 / width) : 1;
}

RefPtr<GraphicsImage> downSize(Ref<GraphicsImage> image, double maxWidth, double maxHeight)
{
    const double w = image->GetWidth(), h = image->GetHeight();
    double scale = 1;
    if (maxWidth > 0 && maxWidth < w)
        scale = maxWidth / w;
    if (maxHeight > 0 && maxHeight < h * scale)
        scale *= maxHeight / (h * scale);
    if (scale == 1)
        return image;
    // Rounding down keeps the result within the bounds, and a side that would vanish stays at 1.
    const double targetW = std::max(1.0, std::floor(w * scale)), targetH = std::max(1.0, std::floor(h * scale));
    if (!SizeFits(targetW, targetH))
        return nullptr;
    RefPtr<GraphicsContext> target = GraphicsContext::CreateImage(int(targetW), int(targetH));
    if (!target)
        return nullptr;
    target->SetInterpolationQuality(GraphicsContext::kInterpolationHigh);
    // Taken from the rounded target height, not from scale, so that the last band ends exactly on
    // the last target row.
    const double sy = targetH / h;
    const int band = DownSizeBandRows(int(w));
    for (int row = 0; row < int(h); row += band) {
        const int rows = std::min(band, int(h) - row);
        // Each band reaches two rows into its neighbours and is clipped to
        // whole target rows, so bands meet without a seam.
        const int from = std::max(0, row - 2), to = std::min(int(h), row + rows + 2);
        RefPtr<GraphicsImage> part = image->CreateCropped({ 0, double(from), w, double(to - from) });
        if (!part)
            continue;
        // One band's end and the next one's start come from the same product and round alike. For
        // 3000 rows drawn to 600 in bands of 2621, the clips are 0 to 524 and 524 to 600. A band
        // too thin to own a target row is skipped.
        const double clipTop = std::round(row * sy), clipBottom = std::round((row + rows) * sy);
        if (clipBottom <= clipTop)
            continue;
        // Clips only ever narrow, so without the save and restore the second band would be cut
        // down to nothing by the first one's clip.
        target->SaveState();
        target->ClipToRect({ 0, clipTop, targetW, clipBottom - clipTop });
        DrawUpright(*target, *part, { 0, from * sy, targetW, (to - from) * sy });
        target->RestoreState();
    }
    return target->CreateSharedImage();
}

} // namespace kelmo
