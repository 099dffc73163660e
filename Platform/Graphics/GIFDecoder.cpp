// GIF through giflib: the first frame, painted onto the logical screen
// (transparent where the frame does not reach; a frame reaching past the
// screen is cut at its edges).

#include "Platform/Graphics/ImageDecoder.h"

#include "Platform/Graphics/GraphicsLimits.h"

#include <gif_lib.h>

#include <cstring>

namespace kelmo {

namespace {

// The reader's state behind giflib's user pointer: position never passes the end of bytes, so the
// subtraction in GIFRead cannot wrap.
struct GIFSource {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

// Called by giflib for its input. At the end of the bytes it copies what is left and returns that
// smaller count, then 0, which giflib takes as a failed read.
int GIFRead(GifFileType* gif, GifByteType* out, int length)
{
    auto* source = static_cast<GIFSource*>(gif->UserData);
    if (length <= 0)
        return 0;
    const size_t left = source->bytes.size() - source->position;
    const size_t n = std::min(left, size_t(length));
    if (n == 0)
        return 0;
    std::memcpy(out, source->bytes.data() + source->position, n);
    source->position += n;
    return int(n);
}

// GifErrorString gives null for a code it does not know, and a std::string must not be built from
// null, so the text is then left out.
std::string GIFError(const char* what, int code)
{
    const char* text = GifErrorString(code);
    return std::string("gif: ") + what + (text ? std::string(": ") + text : std::string());
}

} // namespace

ImageDecoder::Result ImageDecoder::DecodeGIF(std::span<const uint8_t> bytes)
{
    Result result;
    result.format = Format::kGIF;
    GIFSource source { bytes };
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GIFRead, &error);
    if (!gif) {
        result.error = GIFError("header", error);
        return result;
    }
    // Pixel indices run from 0 to 255, so -1 matches none of them until an extension names a
    // transparent index.
    int transparent = -1;
    bool done = false;
    // Each record is read once, and the file's bytes run out in the end, so
    // the walk ends.
    while (!done && result.error.empty()) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
            result.error = GIFError("record", gif->Error);
            break;
        }
        switch (record) {
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                result.error = GIFError("extension", gif->Error);
                // Leaves the switch only; the loop then ends because the error is set.
                break;
            }
            // block[0] is the count of data bytes that follow it, so at least 4 are needed before
            // block[4], the transparent index, may be read. The low bit of block[1] says whether
            // that index applies.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1))
                transparent = block[4];
            // The extension's remaining blocks must be read up to the null one, or the next record
            // would be looked for in the middle of its data.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    result.error = GIFError("extension", gif->Error);
                    break;
                }
            }
            break;
        }
        case IMAGE_DESC_RECORD_TYPE: {
            if (DGifGetImageDesc(gif) == GIF_ERROR) {
                result.error = GIFError("image descriptor", gif->Error);
                break;
            }
            const GifImageDesc& frame = gif->Image;
            // A screen without a size takes the frame's far edges: Left 10 and Width 20 give 30
            // columns.
            int64_t screenW = gif->SWidth, screenH = gif->SHeight;
            if (screenW <= 0 || screenH <= 0) {
                screenW = int64_t(frame.Left) + frame.Width;
                screenH = int64_t(frame.Top) + frame.Height;
            }
            // The frame is checked apart from the screen, as it may be the larger and its own
            // sides set the size of the line buffer and the row order.
            if (!CheckSize(screenW, screenH, bytes.size(), 1, result)
                || !CheckSize(frame.Width, frame.Height, bytes.size(), 1, result)) {
                result.error = "gif: " + result.error;
                break;
            }
            const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
            if (!map) {
                result.error = "gif: no colour table";
                break;
            }
            result.width = int(screenW);
            result.height = int(screenH);
            // Zero is transparent black, which pixels the frame skips or does not reach keep.
            result.rgba.assign(size_t(screenW) * size_t(screenH) * 4, 0);
            std::vector<GifPixelType> line(size_t(frame.Width));
            // Interlaced frames send rows 0, 8, ... then 4, 12, ..., 2, 6, ..., 1, 3, ...
            std::vector<int> order;
            order.reserve(size_t(frame.Height));
            if (frame.Interlace) {
                // Ten rows arrive as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
                static const int starts[] = { 0, 4, 2, 1 }, steps[] = { 8, 8, 4, 2 };
                for (int pass = 0; pass < 4; ++pass)
                    for (int y = starts[pass]; y < frame.Height; y += steps[pass])
                        order.push_back(y);
            } else {
                for (int y = 0; y < frame.Height; ++y)
                    order.push_back(y);
            }
            for (int row : order) {
                // Rows off the screen are decoded too, since the compressed pixels can only be
                // read in sequence.
                if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) {
                    result.error = GIFError("pixels", gif->Error);
                    break;
                }
                const int64_t y = int64_t(frame.Top) + row;
                if (y < 0 || y >= screenH)
                    continue;
                for (int x = 0; x < frame.Width; ++x) {
                    const int64_t sx = int64_t(frame.Left) + x;
                    const int index = line[size_t(x)];
                    if (sx < 0 || sx >= screenW || index == transparent)
                        continue;
                    uint8_t* out = &result.rgba[(size_t(y) * size_t(screenW) + size_t(sx)) * 4];
                    // An index past the colour table paints opaque black: the zeros stay and only
                    // alpha is set.
                    if (index < map->ColorCount) {
                        out[0] = map->Colors[index].Red;
                        out[1] = map->Colors[index].Green;
                        out[2] = map->Colors[index].Blue;
                    }
                    out[3] = 255;
                }
            }
            done = true;
            break;
        }
        case TERMINATE_RECORD_TYPE:
            if (result.rgba.empty())
                result.error = "gif: no image";
            done = true;
            break;
        default:
            result.error = "gif: unknown record";
            break;
        }
    }
    // This frees the colour tables map points into, so the colours must have been copied by now.
    DGifCloseFile(gif, &error);
    // A failure partway through the rows leaves some painted; they are dropped, so a result with
    // an error never carries pixels.
    if (!result.error.empty()) {
        result.rgba.clear();
        result.width = result.height = 0;
    }
    return result;
}

} // namespace kelmo
