#pragma once

// The Enhanced Metafile playback: an EMFObject drawn through a QuvCanvas in
// one pass over its records, the header's Bounds filling the image.
//
// The mapping is the format's: logical points go through the world
// transform, then the page mapping (window onto viewport, in the map modes
// that use extents), then from device space onto the image. What the file
// steers is kept sound: zero extents and singular or non-finite transforms
// are passed over, a bitmap's own source transform applies to that bitmap
// alone, saved states are never restored beyond those saved, and bitmaps
// are decoded only within a pixel budget and only from the bits present.

#include "Engine/OfficeBinary/EMFObject.h"
#include "Engine/OfficeDocument/Canvas/QuvCanvas.h"

#include <cstdint>
#include <vector>

namespace kelmo {

class UIEMFHelper {
public:
    // Draws the metafile at size (pixels); nothing without a header or with
    // empty bounds. A record whose bitmap cannot be allocated is passed over.
    static void drawEMFObject(const EMFObject* emf, QuvCanvas& canvas, double width, double height);

    // The 40 header bytes at the buffer's start; all 0 with fewer.
    static BitmapInfoHeader SetupBitmapHeader(const uint8_t* buffer, size_t length);
    // The bits at buffer + bitsOffset as 32-bit B, G, R, A pixels in source
    // row order, |width| x |height|; empty for a height of 0, a bit count
    // not decoded, or more pixels than the playback draws.
    static std::vector<uint8_t> BitmapBufferFromDibBitsExt(const BitmapInfoHeader& header, uint64_t bitsOffset,
        uint64_t bitsLength, int32_t width, int32_t height, const std::vector<uint8_t>& buffer);
    // "ArialMT-Bold" for "arial bold" in any capitals, else "ArialMT".
    static Ref<String> FontNameFromEMFFontString(const std::u16string& name);

    // The most pixels one bitmap record is decoded to (64 MiB of pixels).
    static constexpr uint64_t kMaxBitmapPixels = uint64_t(1) << 24;
};

} // namespace kelmo
