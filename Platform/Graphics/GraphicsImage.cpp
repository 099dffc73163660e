/*
 * Keeps a picture either as caller bytes in one of several layouts or as a Cairo image surface,
 * and serves readers from the surface. Creating from bytes only validates and records the layout;
 * the first GetSurface call has Convert unpack them into premultiplied ARGB32, or A8 for a mask,
 * and the result is kept until the image dies. The factories that make pixels themselves fill a
 * surface and hand it to AdoptSurface, which leaves Convert nothing to do. In a mask's surface 255
 * means paint fully and 0 means paint nothing, whatever the polarity of the source samples.
 */
#include "Platform/Graphics/GraphicsImage.h"

#include "Platform/Graphics/GraphicsLimits.h"
#include "Platform/Graphics/GraphicsNumbers.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kelmo {

namespace {

// Answers false whatever happens, so a failed check can report and return in one statement. The
// error pointer may be null, and on success the caller's string is left as it was.
bool ImageFail(std::string* error, const char* reason)
{
    if (error)
        *error = reason;
    return false;
}

bool SizeOK(int width, int height, std::string* error)
{
    if (width <= 0 || height <= 0)
        return ImageFail(error, "image size not positive");
    // The product is taken in 64 bits, because sides that each fit an int can overflow one
    // together: 65536 x 65536 is 2 to the 32nd.
    if (width > GraphicsLimits::kMaxImageSide || height > GraphicsLimits::kMaxImageSide
        || int64_t(width) * height > GraphicsLimits::kMaxImagePixels)
        return ImageFail(error, "image size above the cap");
    return true;
}

// Whether height rows of rowBytes pixels at stride bytesPerRow fit in length.
bool RowsFit(int height, size_t rowBytes, size_t bytesPerRow, size_t length, std::string* error)
{
    if (bytesPerRow < rowBytes)
        return ImageFail(error, "bytes per row shorter than a row of pixels");
    // (height - 1) x bytesPerRow + rowBytes without wrapping.
    const size_t rows = size_t(height) - 1;
    // Dividing keeps the test itself from wrapping, and a single row skips it because rows would
    // be a zero divisor.
    if (rows != 0 && bytesPerRow > (SIZE_MAX - rowBytes) / rows)
        return ImageFail(error, "buffer size overflows");
    // The last row needs only its pixels, not its padding: two rows of 9 bytes at stride 12 fit in
    // 21 bytes, not 24.
    if (rows * bytesPerRow + rowBytes > length)
        return ImageFail(error, "buffer shorter than height x bytes per row");
    return true;
}

using GraphicsNumbers::Premultiply;
using GraphicsNumbers::Unpremultiply;

// Builds Cairo's ARGB32 pixel, a native-endian word with alpha in the top byte. The colours passed
// in must already be premultiplied.
uint32_t PackARGB(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

} // namespace

GraphicsImage::~GraphicsImage()
{
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

// No pixel is read here. The image holds on to data, and Convert reads it at the first need, so
// every size and bound that Convert relies on has to be checked before the image is made.
RefPtr<GraphicsImage> GraphicsImage::Create(int width, int height, int bitsPerComponent, int bitsPerPixel,
    size_t bytesPerRow, uint32_t bitmapInfo, Ref<Data> data, size_t offset, size_t length, std::string* error)
{
    if (!SizeOK(width, height, error))
        return nullptr;
    // Stays 0 unless the layout and both bit counts agree, so 0 marks an unsupported combination.
    // Otherwise it gives the bytes per pixel for the row check.
    int wantPixel = 0;
    bool grey = false;
    switch (bitmapInfo) {
    case kNoAlpha:
        if (bitsPerComponent == 8 && bitsPerPixel == 24)
            wantPixel = 24;
        else if (bitsPerComponent == 8 && bitsPerPixel == 8)
            wantPixel = 8, grey = true;
        break;
    case kPremultipliedFirstLittle:
    case kFirstBig:
    case kPremultipliedLastBig:
        if (bitsPerComponent == 8 && bitsPerPixel == 32)
            wantPixel = 32;
        break;
    case kRGB555Little:
        if (bitsPerComponent == 5 && bitsPerPixel == 16)
            wantPixel = 16;
        break;
    default:
        break;
    }
    if (wantPixel == 0) {
        ImageFail(error, "bitmap layout not supported");
        return nullptr;
    }
    if (offset > data->Length()) {
        ImageFail(error, "offset past the end of the buffer");
        return nullptr;
    }
    // The offset is already known to be within the buffer, so this subtraction cannot wrap, while
    // offset + length could. With 100 bytes and offset 90, a length of at most 10 passes.
    if (length > data->Length() - offset) {
        ImageFail(error, "length past the end of the buffer");
        return nullptr;
    }
    if (!RowsFit(height, size_t(width) * size_t(wantPixel / 8), bytesPerRow, length, error))
        return nullptr;
    RefPtr<GraphicsImage> image = adoptRef(new GraphicsImage());
    image->m_width = width;
    image->m_height = height;
    image->m_bitsPerComponent = bitsPerComponent;
    image->m_bitsPerPixel = bitsPerPixel;
    image->m_bytesPerRow = bytesPerRow;
    image->m_bitmapInfo = bitmapInfo;
    image->m_grey = grey;
    image->m_data = std::move(data);
    image->m_offset = offset;
    return image;
}

RefPtr<GraphicsImage> GraphicsImage::CreateFromRGBA(
    int width, int height, std::vector<uint8_t>&& rgba, std::string* error)
{
    if (!SizeOK(width, height, error))
        return nullptr;
    // The input is tightly packed with straight alpha, so the size must match exactly; the loop
    // below steps through it without any row padding.
    if (rgba.size() != size_t(width) * size_t(height) * 4) {
        ImageFail(error, "pixel count does not match the size");
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        ImageFail(error, "out of memory");
        return nullptr;
    }
    // Cairo wants a flush before its pixels are touched directly and a mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(out + size_t(y) * size_t(stride));
        const uint8_t* in = rgba.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, in += 4)
            row[x] = PackARGB(Premultiply(in[0], in[3]), Premultiply(in[1], in[3]), Premultiply(in[2], in[3]), in[3]);
    }
    cairo_surface_mark_dirty(surface);
    return AdoptSurface(surface);
}

// Takes over the caller's reference to an image surface, so the caller must not destroy it
// afterwards. The format decides the kind: A8 becomes a mask whose bytes are already coverage, and
// any other format counts as colour.
RefPtr<GraphicsImage> GraphicsImage::AdoptSurface(cairo_surface_t* surface)
{
    RefPtr<GraphicsImage> image = adoptRef(new GraphicsImage());
    image->m_width = cairo_image_surface_get_width(surface);
    image->m_height = cairo_image_surface_get_height(surface);
    image->m_kind = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? Kind::kMask : Kind::kColor;
    image->m_surface = surface;
    return image;
}

RefPtr<GraphicsImage> GraphicsImage::CreateMask(int width, int height, int bitsPerComponent, size_t bytesPerRow,
    Ref<Data> data, bool decodeInverted, std::string* error)
{
    if (!SizeOK(width, height, error))
        return nullptr;
    if (bitsPerComponent != 1 && bitsPerComponent != 8) {
        ImageFail(error, "mask bits per component not 1 or 8");
        return nullptr;
    }
    // One-bit rows are padded to whole bytes: a width of 10 needs 2 bytes.
    const size_t rowBytes = bitsPerComponent == 1 ? (size_t(width) + 7) / 8 : size_t(width);
    if (!RowsFit(height, rowBytes, bytesPerRow, data->Length(), error))
        return nullptr;
    RefPtr<GraphicsImage> image = adoptRef(new GraphicsImage());
    image->m_width = width;
    image->m_height = height;
    image->m_bitsPerComponent = bitsPerComponent;
    image->m_bitsPerPixel = bitsPerComponent;
    image->m_bytesPerRow = bytesPerRow;
    image->m_kind = Kind::kMask;
    image->m_decodeInverted = decodeInverted;
    image->m_data = std::move(data);
    return image;
}

// Although const, this fills m_surface on the first call; later calls return at once.
void GraphicsImage::Convert() const
{
    if (m_surface)
        return;
    const bool mask = m_kind == Kind::kMask;
    m_surface = cairo_image_surface_create(mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, m_width, m_height);
    // A failed surface stays in m_surface with its error status, so the conversion is not retried
    // and callers have to test the status before using the pixels.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS || !m_data)
        return;
    cairo_surface_flush(m_surface);
    unsigned char* out = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    const uint8_t* base = m_data->Bytes() + m_offset;
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* in = base + size_t(y) * m_bytesPerRow;
        unsigned char* rowOut = out + size_t(y) * size_t(stride);
        if (mask) {
            for (int x = 0; x < m_width; ++x) {
                // Bits run from the high end of each byte: pixel 10 is in byte 1, shifted down by
                // 5. A set bit widens to 255, so both depths share the steps below.
                uint8_t sample = m_bitsPerComponent == 1 ? ((in[x / 8] >> (7 - x % 8)) & 1) * 255 : in[x];
                if (m_decodeInverted)
                    sample = 255 - sample;
                // A sample of 0 paints by default, so the value is flipped to get coverage. With
                // decodeInverted the two flips cancel, and a sample of 255 paints.
                rowOut[x] = 255 - sample;
            }
            continue;
        }
        uint32_t* row = reinterpret_cast<uint32_t*>(rowOut);
        for (int x = 0; x < m_width; ++x) {
            switch (m_bitmapInfo) {
            case kNoAlpha:
                // The grey goes into all three colour bytes, which lets CreateCoverageSurface read
                // it back from any one of them.
                if (m_grey)
                    row[x] = PackARGB(in[x], in[x], in[x], 255);
                else
                    row[x] = PackARGB(in[x * 3], in[x * 3 + 1], in[x * 3 + 2], 255);
                break;
            // In memory the bytes run blue, green, red, alpha, so red is p[2]. Colour 200 at alpha
            // 100 is cut to 100, since Cairo expects no channel above its alpha.
            case kPremultipliedFirstLittle: {
                const uint8_t* p = in + x * 4;
                const uint8_t a = p[3];
                // Premultiplied bytes may claim more colour than alpha.
                row[x] = PackARGB(std::min(p[2], a), std::min(p[1], a), std::min(p[0], a), a);
                break;
            }
            case kPremultipliedLastBig: {
                const uint8_t* p = in + x * 4;
                const uint8_t a = p[3];
                row[x] = PackARGB(std::min(p[0], a), std::min(p[1], a), std::min(p[2], a), a);
                break;
            }
            // Alpha leads and the colours are straight, so they are multiplied here instead of
            // being capped as in the premultiplied layouts.
            case kFirstBig: {
                const uint8_t* p = in + x * 4;
                row[x] = PackARGB(Premultiply(p[1], p[0]), Premultiply(p[2], p[0]), Premultiply(p[3], p[0]), p[0]);
                break;
            }
            case kRGB555Little: {
                const uint16_t v = uint16_t(in[x * 2] | (in[x * 2 + 1] << 8));
                // Repeating the top bits in the low ones spreads 0 to 31 over the whole byte: 31
                // gives 255 and 16 gives 132, where a plain shift would leave white at 248.
                auto expand = [](unsigned five) { return static_cast<uint8_t>((five << 3) | (five >> 2)); };
                row[x] = PackARGB(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31), 255);
                break;
            }
            default:
                break;
            }
        }
    }
    cairo_surface_mark_dirty(m_surface);
}

// Attaches the identity and, when given, the JPEG bytes of the picture to its surface, which lets
// Cairo's PDF output reuse one embedded copy and store the JPEG as it is. The bytes must depict
// the same pixels, as Cairo may use them instead. Masks, failed surfaces and an empty ID are left
// alone.
void GraphicsImage::SetPictureSource(const std::string& uniqueId, std::span<const uint8_t> jpeg)
{
    cairo_surface_t* surface = GetSurface();
    if (m_kind != Kind::kColor || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS || uniqueId.empty())
        return;
    // Cairo keeps its own copies, freed with the surface.
    auto attach = [surface](const char* type, const void* bytes, size_t length) {
        auto* copy = static_cast<unsigned char*>(std::malloc(length));
        if (!copy)
            return false;
        std::memcpy(copy, bytes, length);
        // Cairo owns the copy only once this succeeds; on failure it is still ours to free.
        if (cairo_surface_set_mime_data(surface, type, copy, length, std::free, copy) != CAIRO_STATUS_SUCCESS) {
            std::free(copy);
            return false;
        }
        return true;
    };
    // The ID goes first, and without it neither the JPEG nor m_pictureID is set. If the JPEG fails
    // later, the ID stays and the surface's pixels still serve.
    if (!attach(CAIRO_MIME_TYPE_UNIQUE_ID, uniqueId.data(), uniqueId.size()))
        return;
    m_pictureID = uniqueId;
    if (!jpeg.empty())
        attach(CAIRO_MIME_TYPE_JPEG, jpeg.data(), jpeg.size());
}

// The surface is borrowed: it goes with the image, so a caller keeping it longer needs its own
// reference. It may carry an error status.
cairo_surface_t* GraphicsImage::GetSurface() const
{
    Convert();
    return m_surface;
}

// The caller owns the returned surface and must destroy it, even after a failure. If only the
// source failed, the result is a blank surface covering nothing.
cairo_surface_t* GraphicsImage::CreateCoverageSurface() const
{
    cairo_surface_t* source = GetSurface();
    cairo_surface_t* coverage = cairo_image_surface_create(CAIRO_FORMAT_A8, m_width, m_height);
    if (cairo_surface_status(coverage) != CAIRO_STATUS_SUCCESS || cairo_surface_status(source) != CAIRO_STATUS_SUCCESS)
        return coverage;
    cairo_surface_flush(source);
    cairo_surface_flush(coverage);
    const unsigned char* in = cairo_image_surface_get_data(source);
    const int inStride = cairo_image_surface_get_stride(source);
    unsigned char* out = cairo_image_surface_get_data(coverage);
    // Strides come from Cairo because A8 rows are padded: a width of 5 takes more than 5 bytes.
    const int outStride = cairo_image_surface_get_stride(coverage);
    for (int y = 0; y < m_height; ++y) {
        const unsigned char* rowIn = in + size_t(y) * size_t(inStride);
        unsigned char* rowOut = out + size_t(y) * size_t(outStride);
        if (m_kind == Kind::kMask) {
            std::memcpy(rowOut, rowIn, size_t(m_width));
            continue;
        }
        const uint32_t* row = reinterpret_cast<const uint32_t*>(rowIn);
        // A grey image is opaque throughout, so its alpha would cover everything; the green byte
        // holds the grey instead. The pixel 0xFF505050 gives coverage 80.
        for (int x = 0; x < m_width; ++x)
            rowOut[x] = m_grey ? uint8_t((row[x] >> 8) & 0xFF) : uint8_t(row[x] >> 24);
    }
    cairo_surface_mark_dirty(coverage);
    return coverage;
}

// Gives straight, not premultiplied, colours row by row from the top, and an empty list if the
// surface failed. Mask pixels come out as black with the coverage as alpha.
std::vector<GraphicsPixel> GraphicsImage::GetPixels() const
{
    cairo_surface_t* surface = GetSurface();
    std::vector<GraphicsPixel> pixels;
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return pixels;
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    pixels.reserve(size_t(m_width) * size_t(m_height));
    for (int y = 0; y < m_height; ++y) {
        const unsigned char* row = data + size_t(y) * size_t(stride);
        for (int x = 0; x < m_width; ++x) {
            if (m_kind == Kind::kMask) {
                pixels.push_back({ 0, 0, 0, row[x] });
                continue;
            }
            uint32_t v = 0;
            std::memcpy(&v, row + size_t(x) * 4, 4);
            const uint32_t a = v >> 24;
            pixels.push_back({ Unpremultiply((v >> 16) & 0xFF, a), Unpremultiply((v >> 8) & 0xFF, a),
                Unpremultiply(v & 0xFF, a), uint8_t(a) });
        }
    }
    return pixels;
}

RefPtr<GraphicsImage> GraphicsImage::CreateCropped(const GraphicsRect& rect) const
{
    RefPtr<GraphicsImage> image = CopySurfaceRect(GetSurface(), m_width, m_height, rect, true);
    // The cropped surface is plain ARGB32 and cannot show that it was grey. Without this flag its
    // coverage would be taken from the alpha, which is 255 everywhere.
    if (image)
        image->m_grey = m_grey;
    return image;
}

RefPtr<GraphicsImage> GraphicsImage::CopySurfaceRect(
    cairo_surface_t* source, int width, int height, const GraphicsRect& rect, bool sameFormat)
{
    if (!source || !std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width)
        || !std::isfinite(rect.height))
        return nullptr;
    const GraphicsRect r = rect.Standardized();
    // Edges round outwards so that partly touched pixels are kept: x from 1.2 to 3.7 takes columns
    // 1 to 3. Clamping happens in double, before the cast, because a huge coordinate would not fit
    // an int.
    const int x0 = static_cast<int>(std::clamp(std::floor(r.x), 0.0, double(width)));
    const int y0 = static_cast<int>(std::clamp(std::floor(r.y), 0.0, double(height)));
    const int x1 = static_cast<int>(std::clamp(std::ceil(r.MaxX()), 0.0, double(width)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(r.MaxY()), 0.0, double(height)));
    // A rect wholly outside the source clamps to an empty range and gives null.
    if (x1 <= x0 || y1 <= y0)
        return nullptr;
    cairo_surface_t* out = cairo_image_surface_create(
        sameFormat ? cairo_image_surface_get_format(source) : CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(out);
    // SOURCE copies the pixels with their alpha instead of blending them, and the negative offsets
    // bring source pixel (x0, y0) to the origin.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, -x0, -y0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // One check at the end is enough for a failed allocation, since Cairo ignores drawing on a
    // surface in error.
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    return AdoptSurface(out);
}

// Paints the colour through the image's shape. The result is an ARGB32 colour image even when this
// one is a mask.
Ref<GraphicsImage> GraphicsImage::CreateTinted(const GraphicsColor& color) const
{
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    cairo_t* cr = cairo_create(out);
    auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    cairo_set_source_rgba(cr, unit(color.red), unit(color.green), unit(color.blue), unit(color.alpha));
    // The silhouette follows the image's alpha, whatever its colours.
    if (m_kind == Kind::kMask) {
        cairo_mask_surface(cr, GetSurface(), 0, 0);
    } else {
        // For a grey image the coverage is its grey; the alpha is wanted here.
        cairo_surface_t* source = GetSurface();
        // Painting ARGB32 onto an A8 surface keeps only the alpha, so an opaque grey image tints
        // as a full rectangle.
        cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, m_width, m_height);
        cairo_t* ac = cairo_create(alpha);
        cairo_set_source_surface(ac, source, 0, 0);
        cairo_paint(ac);
        cairo_destroy(ac);
        cairo_mask_surface(cr, alpha, 0, 0);
        cairo_surface_destroy(alpha);
    }
    cairo_destroy(cr);
    RefPtr<GraphicsImage> image = AdoptSurface(out);
    return Ref<GraphicsImage>(*image);
}

} // namespace kelmo
