#pragma once

// The picture settings of a document applied to a decoded picture: a colour
// replaced by another, the recolour kinds (greyscale, black and white at
// three thresholds, duotone), brightness and contrast, the crop; and the
// helpers that shrink, straighten and downsize pictures for the screen.
//
// Every helper takes and gives bitmap images of the graphics layer; pixels
// are read through GraphicsImage::GetPixels (unpremultiplied RGBA8 whatever
// the stored layout), so grey, 16-bit, palette and padded pictures are
// handled alike. Sizes past GraphicsLimits are refused, never allocated.

#include "Platform/Graphics/GraphicsImage.h"
#include "Platform/Graphics/GraphicsTypes.h"
#include "Platform/Image/ImageFilter.h"
#include "Platform/UI/Pictures/UIImagePickerController.h"
#include "Platform/UI/UIImage.h"

#include <cstdint>
#include <string>

namespace kelmo {

class KelmoAdjustPictureStyle;
class KelmoImage;
class KelmoObjectBase;

// The registered names of the app's two filters.
constexpr const char* kOfficeBrightnessContrastFilterName = "OfficeBrightnessContrast";
constexpr const char* kDuotoneFilterName = "Duotone";

// Registers both names, once per run; later calls do nothing.
void RegisterPictureFilters();

namespace office {

// A document picture's brightness and contrast the way the documents
// define them ("inputContrast" c and "inputBrightness" b, each clamped to
// -1..1; not a number is 0): every channel becomes k x channel + o with
// k = 0.5 / (0.5 - 127/256 c) for c > 0, else (0.5 + 127/256 c) / 0.5, and
// o = (127 - 127 k + 255 b (k + 1) / 2) / 255, clipped; alpha is kept. The
// contrast pivots about 127/255. The values are the filter's own copies.
class BrightnessContrastFilter final : public ImageFilter {
public:
    // The constructor form: a new filter whatever the name.
    static Ref<BrightnessContrastFilter> filterWithName(const std::string& name);
    static Ref<BrightnessContrastFilter> Create(double brightness = 0, double contrast = 0);
    // The factor and offset for c and b (each clamped to -1..1 first).
    static double contrastFactor(double contrast);
    static double offset(double brightness, double contrast);

    void setInputContrast(double contrast) { SetValue("inputContrast", contrast); }
    void setInputBrightness(double brightness) { SetValue("inputBrightness", brightness); }
    double inputContrast() const { return GetValue("inputContrast", 0); }
    double inputBrightness() const { return GetValue("inputBrightness", 0); }
    // The filtered copy of the image; null when it has no pixels.
    RefPtr<GraphicsImage> outputImage(const GraphicsImage& inputImage) const { return Apply(inputImage); }

private:
    BrightnessContrastFilter() = default;
    void Prepare() const override;
    void Kernel(double& r, double& g, double& b) const override;
    mutable double m_factor = 1, m_offset = 0;
};

} // namespace office

// The duotone of a picture: desaturated, then every channel moved from the
// black point (0) to the white point (1), keeping each pixel's alpha.
class DuotoneFilter final : public ImageFilter {
public:
    // The constructor form: a new filter whatever the name.
    static Ref<DuotoneFilter> filterWithName(const std::string& name);
    static Ref<DuotoneFilter> Create(const GraphicsColor& white, const GraphicsColor& black);

private:
    DuotoneFilter() = default;
    void Prepare() const override;
    void Kernel(double& r, double& g, double& b) const override;
    mutable GraphicsColor m_white, m_black;
};

// A copy with every pixel whose red, green and blue each lie within
// tolerance / 2 of the from-colour's (0xRRGGBBAA) set to the to-colour, its
// alpha included. Transparent pixels are left alone. Null without pixels.
RefPtr<GraphicsImage> ImageReplacingColor(uint32_t from, uint32_t to, const GraphicsImage& image, int tolerance);

// The image after the style's recolour and brightness and contrast; the
// image itself with no style or when nothing applies.
Ref<GraphicsImage> ImageAfterApplyingAdjustPictureStyle(Ref<GraphicsImage> image, const KelmoAdjustPictureStyle* style);
// The same, filtered anew each time (the above keeps the last few).
Ref<GraphicsImage> FilteredImage(Ref<GraphicsImage> image, const KelmoAdjustPictureStyle& style);

// The object's fill colour change (tolerance 0), then its picture settings.
Ref<GraphicsImage> ImageAfterApplyingAnyFilters(Ref<GraphicsImage> image, KelmoObjectBase* object);

// The duotone filter between two 0xRRGGBBAA colours.
Ref<ImageFilter> GetFilterForAdjustColorAccent(uint32_t blackPoint, uint32_t whitePoint);

// Hue (0 to 1) and saturation of a 0xRRGGBBAA colour.
void HSBFromRGB(uint32_t color, double* hue, double* saturation);

// The crop rectangle of fractions left, top, right and bottom in a picture
// of width x height pixels. Each fraction is clamped to 0..1 (NaN as 0) and
// the rectangle to the picture: crops meeting or crossing give an empty
// rect.
GraphicsRect GetCroppedRect(double left, double top, double right, double bottom, double width, double height);
GraphicsRect GetCroppedRectForKelmoObject(const KelmoImage& object, double width, double height);
// The picture cut to the object's crop; the image itself when not cropped,
// null when the crop leaves nothing.
RefPtr<GraphicsImage> GetCroppedImage(Ref<GraphicsImage> image, const KelmoImage* object);

// The image redrawn at most maxWidth (a whole number) wide, keeping its
// proportions; a new image even when the size stays.
RefPtr<GraphicsImage> ShrinkImage(const GraphicsImage& image, double maxWidth);

// The transform that draws a bitmap of the image's size upright for the
// orientation, and the upright size.
GraphicsTransform orientationXFormForImage(
    const GraphicsImage& image, UIImage::Orientation orientation, GraphicsSize* uprightSize);
// The image's pixels moved upright (exactly: no resampling).
RefPtr<GraphicsImage> straightenImage(const GraphicsImage& image, UIImage::Orientation orientation);
// The picture a chooser's picker delivered from the photo library or the
// saved photos, upright at its scale; null from another source, without a
// picture, or when its pixels cannot be moved upright.
RefPtr<UIImage> uprightPickedImage(const UIImagePickerController& picker, const UIImagePickerInfo& info);

// The image scaled down to fit maxWidth x maxHeight (a bound of 0 or less
// is no bound), drawn band by band; the same image when it already fits.
RefPtr<GraphicsImage> downSize(Ref<GraphicsImage> image, double maxWidth, double maxHeight);
// Source rows a band of downSize holds for a width: about 10 M pixels, at
// least one row.
int DownSizeBandRows(int width);

} // namespace kelmo
