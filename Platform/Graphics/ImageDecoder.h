#pragma once

// Picture decoders from memory: PNG (libpng, every colour type and depth),
// JPEG (libjpeg-turbo: grey, RGB, CMYK, YCCK, with the EXIF orientation
// applied), GIF (giflib, the first frame), BMP and bare DIBs (our own
// reader) and TIFF (libtiff); and PNG encoding.
//
// Every size is checked against the caps in GraphicsLimits before any
// pixel memory is allocated: at most kMaxImageSide a side, kMaxImagePixels
// in all, and no more decoded bytes than the input could expand to. A file
// that fails answers no pixels and a reason naming the check that refused
// it; nothing a file holds can crash a decoder or make it loop.

#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/GraphicsImage.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelmo {

class ImageDecoder {
public:
    enum class Format { kUnknown, kPNG, kJPEG, kGIF, kBMP, kTIFF };

    struct Result {
        Format format = Format::kUnknown;
        int width = 0;
        int height = 0;
        // Unpremultiplied RGBA, 4 x width bytes a row, rows from the top.
        std::vector<uint8_t> rgba;
        // Empty on success; else the check that refused the file.
        std::string error;
        bool Ok() const { return error.empty() && width > 0 && height > 0; }
    };

    // The format from the first bytes.
    static Format Sniff(std::span<const uint8_t> bytes);
    static const char* FormatName(Format format);
    static Result Decode(std::span<const uint8_t> bytes);
    static Result DecodePNG(std::span<const uint8_t> bytes);
    static Result DecodeJPEG(std::span<const uint8_t> bytes);
    static Result DecodeGIF(std::span<const uint8_t> bytes);
    static Result DecodeBMP(std::span<const uint8_t> bytes);
    // A device-independent bitmap without the file header, as pictures and
    // metafile records hold them.
    static Result DecodeDIB(std::span<const uint8_t> bytes);
    static Result DecodeTIFF(std::span<const uint8_t> bytes);
    // The decoded picture as an image; null with the reason in *error.
    static RefPtr<GraphicsImage> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // PNG bytes of the image (8-bit RGBA, unpremultiplied); empty on failure.
    static std::vector<uint8_t> EncodePNG(const GraphicsImage& image);
    static std::vector<uint8_t> EncodePNG(int width, int height, std::span<const uint8_t> rgba);

    // Whether width x height pixels, decoded from inputLength bytes at
    // bitsPerPixel raw bits, pass the caps; sets result.error when not.
    static bool CheckSize(int64_t width, int64_t height, size_t inputLength, int bitsPerPixel, Result& result);

    // The EXIF orientation (1 to 8) in an APP1 payload ("Exif\0\0" then a
    // TIFF structure); 1 when absent or unreadable.
    static int ReadExifOrientation(std::span<const uint8_t> app1);
    // Applies an EXIF orientation to RGBA pixels, swapping the sides for 5-8.
    static void ApplyOrientation(Result& result, int orientation);
};

} // namespace kelmo
