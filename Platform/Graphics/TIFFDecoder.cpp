// TIFF through libtiff's RGBA interface: the first directory only, so a
// chain of directories (or a loop of them) is never walked.

#include "Platform/Graphics/ImageDecoder.h"

#include "Platform/Graphics/GraphicsLimits.h"

#include <tiffio.h>

#include <cstring>
#include <mutex>

namespace kelmo {

namespace {

// The stream position behind libtiff's callbacks. The bytes are borrowed and the object sits on
// DecodeTIFF's stack, so the TIFF handle must be closed before that function returns.
struct TIFFSource {
    std::span<const uint8_t> bytes;
    uint64_t position = 0;
};

tmsize_t TIFFReadProc(thandle_t handle, void* out, tmsize_t length)
{
    auto* source = static_cast<TIFFSource*>(handle);
    // A seek may leave the position past the end. Testing for that first keeps the subtraction
    // below from wrapping, and 0 tells libtiff the data has run out.
    if (length <= 0 || source->position >= source->bytes.size())
        return 0;
    const uint64_t n = std::min<uint64_t>(uint64_t(length), source->bytes.size() - source->position);
    std::memcpy(out, source->bytes.data() + source->position, size_t(n));
    source->position += n;
    return tmsize_t(n);
}

tmsize_t TIFFWriteProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t TIFFSeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TIFFSource*>(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = source->position;
    else if (whence == SEEK_END)
        base = source->bytes.size();
    // A sum that would wrap is refused and the position stays put. A target beyond the end is
    // accepted, and the next read then returns 0.
    if (offset > UINT64_MAX - base)
        return toff_t(-1);
    source->position = base + offset;
    return source->position;
}

int TIFFCloseProc(thandle_t)
{
    return 0;
}

toff_t TIFFSizeProc(thandle_t handle)
{
    return static_cast<TIFFSource*>(handle)->bytes.size();
}

int TIFFMapProc(thandle_t, void**, toff_t*)
{
    // Zero means no mapping is available, so libtiff goes through the read and seek callbacks.
    return 0;
}

void TIFFUnmapProc(thandle_t, void*, toff_t) { }

} // namespace

ImageDecoder::Result ImageDecoder::DecodeTIFF(std::span<const uint8_t> bytes)
{
    // libtiff prints through process-wide handlers; the decoder reports its
    // own reasons instead.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
    Result result;
    result.format = Format::kTIFF;
    TIFFSource source { bytes };
    // In the mode, "r" opens for reading and "m" turns memory mapping off.
    TIFF* tif = TIFFClientOpen("memory", "rm", &source, TIFFReadProc, TIFFWriteProc, TIFFSeekProc, TIFFCloseProc,
        TIFFSizeProc, TIFFMapProc, TIFFUnmapProc);
    if (!tif) {
        result.error = "tiff: header or first directory unreadable";
        return result;
    }
    // An absent size tag leaves 0 for CheckSize to judge, while the Defaulted calls below fill in
    // TIFF's own default of 1.
    uint32_t width = 0, height = 0;
    uint16_t bits = 8, samples = 1;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    char message[1024] = {};
    // The size is judged before the raster is allocated, because the file alone dictates width and
    // height. Four samples of 8 bits are passed as 32 bits a pixel.
    if (!CheckSize(width, height, bytes.size(), int(bits) * int(samples), result)) {
        result.error = "tiff: " + result.error;
    } else if (!TIFFRGBAImageOK(tif, message)) {
        result.error = std::string("tiff: ") + (message[0] ? message : "layout not supported");
    } else {
        std::vector<uint32_t> raster(size_t(width) * size_t(height));
        // The top-left orientation is explicit because libtiff's plain RGBA call puts the bottom
        // row first.
        if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            result.error = "tiff: pixel data unreadable";
        } else {
            result.width = int(width);
            result.height = int(height);
            result.rgba.resize(raster.size() * 4);
            for (size_t i = 0; i < raster.size(); ++i) {
                // Premultiplied ABGR words: taken back to straight alpha.
                const uint32_t v = raster[i];
                const uint32_t a = TIFFGetA(v);
                // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 =
                // 128. The cap covers a colour larger than its alpha, and alpha 0 must not reach
                // the division.
                auto straight = [a](uint32_t c) {
                    return a == 0 ? uint8_t(0) : uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
                };
                result.rgba[i * 4] = a == 255 ? uint8_t(TIFFGetR(v)) : straight(TIFFGetR(v));
                result.rgba[i * 4 + 1] = a == 255 ? uint8_t(TIFFGetG(v)) : straight(TIFFGetG(v));
                result.rgba[i * 4 + 2] = a == 255 ? uint8_t(TIFFGetB(v)) : straight(TIFFGetB(v));
                result.rgba[i * 4 + 3] = uint8_t(a);
            }
        }
    }
    TIFFClose(tif);
    if (!result.error.empty()) {
        // A failed decode hands back its format and reason, with no pixels and zero sides.
        result.rgba.clear();
        result.width = result.height = 0;
    }
    return result;
}

} // namespace kelmo
