#pragma once

// A bitmap image the contexts draw: made over a caller's buffer (whose
// bytes it keeps alive), from decoded pixels, as an image mask, or as a
// snapshot of a context. Pixels are converted to the drawing format
// (premultiplied ARGB, or A8 for masks) on the first draw and kept.
//
// Creation checks every size against the buffer first: a length shorter
// than height x bytes per row, rows shorter than the pixels they hold, an
// offset past the length or a layout the layer does not know answer null
// with the reason in *error.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace kelmo {

class GraphicsImage final : public Object {
public:
    // The pixel layouts of caller buffers (alpha placement and byte order):
    enum BitmapInfo : uint32_t {
        kNoAlpha = 0, // 24-bit RGB, or 8-bit grey
        kPremultipliedFirstLittle = 0x2002, // bytes B G R A, premultiplied
        kFirstBig = 0x4004, // bytes A R G B, not premultiplied
        kRGB555Little = 0x1006, // 16-bit little-endian x1r5g5b5
        kPremultipliedLastBig = 0x4001, // bytes R G B A, premultiplied (bitmap contexts)
    };
    enum class Kind { kColor, kMask };

    // An image over bytes [offset, offset + length) of the data.
    static RefPtr<GraphicsImage> Create(int width, int height, int bitsPerComponent, int bitsPerPixel,
        size_t bytesPerRow, uint32_t bitmapInfo, Ref<Data> data, size_t offset, size_t length,
        std::string* error = nullptr);
    // Unpremultiplied RGBA bytes, 4 x width a row.
    static RefPtr<GraphicsImage> CreateFromRGBA(
        int width, int height, std::vector<uint8_t>&& rgba, std::string* error = nullptr);
    // An image mask: 1 or 8 bits a sample; a 0 sample paints, the largest
    // sample leaves the destination alone (decode inverted swaps them).
    static RefPtr<GraphicsImage> CreateMask(int width, int height, int bitsPerComponent, size_t bytesPerRow,
        Ref<Data> data, bool decodeInverted = false, std::string* error = nullptr);
    // The pixels inside rect (pixels, y down), or null when the rect misses.
    RefPtr<GraphicsImage> CreateCropped(const GraphicsRect& rect) const;
    // The silhouette: every pixel in the colour, with this image's alpha.
    Ref<GraphicsImage> CreateTinted(const GraphicsColor& color) const;

    ~GraphicsImage() override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    Kind GetKind() const { return m_kind; }
    // Whether the image is one byte of grey a pixel (a mask source).
    bool IsGrey() const { return m_grey; }
    // Unpremultiplied pixels, row by row from the top.
    std::vector<GraphicsPixel> GetPixels() const;

    // The drawing form, made on first use; borrowed, owned by the image.
    // ARGB32 for colour images, A8 coverage for masks.
    cairo_surface_t* GetSurface() const;
    // A8 coverage from this image as a mask source: a mask's painting
    // samples, a grey image's grey, a colour image's alpha. New reference.
    cairo_surface_t* CreateCoverageSurface() const;

    // Marks this image as the one drawing form of a picture's bytes: PDF
    // pages draw every use of it as one image object, and a JPEG picture
    // (the bytes, when not empty, being what decoded to exactly these
    // pixels) is embedded as its own bytes. The id is unique in the process.
    void SetPictureSource(const std::string& uniqueId, std::span<const uint8_t> jpeg);
    // Whether SetPictureSource marked it, and its id.
    bool IsPictureSource() const { return !m_pictureID.empty(); }
    const std::string& GetPictureSourceID() const { return m_pictureID; }

    // Adopts an ARGB32 image surface (new reference taken over).
    static RefPtr<GraphicsImage> AdoptSurface(cairo_surface_t* surface);
    // A copy of the pixels of a width x height image surface inside rect
    // (pixels, y down, rounded out), in the surface's own format or as
    // ARGB32; null when the rect misses or is not finite.
    static RefPtr<GraphicsImage> CopySurfaceRect(
        cairo_surface_t* source, int width, int height, const GraphicsRect& rect, bool sameFormat);

private:
    GraphicsImage() = default;
    void Convert() const;

    int m_width = 0;
    int m_height = 0;
    int m_bitsPerComponent = 8;
    int m_bitsPerPixel = 32;
    size_t m_bytesPerRow = 0;
    uint32_t m_bitmapInfo = 0;
    Kind m_kind = Kind::kColor;
    bool m_grey = false;
    bool m_decodeInverted = false;
    RefPtr<Data> m_data;
    size_t m_offset = 0;
    mutable cairo_surface_t* m_surface = nullptr;
    std::string m_pictureID;
};

} // namespace kelmo
