#pragma once

// Picture backgrounds of slides, decoded (a metafile played at the view's
// scale), adjusted by the slide's picture settings once, then drawn from
// memory by every slide view that shows them. An entry is found by a key of
// the picture's attributes, the slide's adjust style and the scale in whole
// points per inch, and holds a digest of the picture's bytes: two pictures
// of equal attributes never share an image. The decoded pixels kept stay
// within a byte bound; the least recently drawn go first and decode again
// when next shown.

#include "Platform/UI/UIImage.h"

#include <cstddef>
#include <cstdint>

namespace kelmo {

class Data;
class ImageAttributes1;
class KelmoAdjustPictureStyle;
class SlideBase;

class SlideBackgroundCache {
public:
    // Made once, thread-safely, on first use.
    static SlideBackgroundCache& sharedInstance();
    // A cache of its own (tests, benches).
    SlideBackgroundCache();
    ~SlideBackgroundCache();
    SlideBackgroundCache(const SlideBackgroundCache&) = delete;
    SlideBackgroundCache& operator=(const SlideBackgroundCache&) = delete;

    // The picture as the slide shows it at scale view points per inch: the
    // stored image, or one decoded and adjusted now and kept. None (with an
    // assertion report for a missing slide or picture, or a scale that is
    // not a number) when the picture does not decode.
    RefPtr<UIImage> imageCachedOnSlide(const SlideBase* slide, const ImageAttributes1* attributes, double scale);
    // Every entry let go: the next drawing of each picture decodes again.
    void releaseImageResources();

    // The key chains: unsigned 64-bit arithmetic that wraps, h = 31 × h + f
    // a field at a time from h = 1.
    static uint64_t Jub_hashFromImageAttributes(
        const ImageAttributes1& attributes, double scale, const KelmoAdjustPictureStyle* adjust);
    static uint64_t Jub_hash(const ImageAttributes1& attributes);
    static uint64_t Jub_hash(const KelmoAdjustPictureStyle& adjust);
    // One step with an integer field (already widened as its type asks).
    static uint64_t HashStep(uint64_t h, uint64_t field) { return 31 * h + field; }
    // One step with a double field: (31 × h as a double) + d, back to 64
    // bits cut toward zero, 0 below zero (or not a number), the largest
    // value at 2^64 and past it.
    static uint64_t HashStepDouble(uint64_t h, double field);
    // The description's hash: 64-bit FNV-1a of its UTF-16 units.
    static uint64_t TextHash(const ImageAttributes1& attributes);
    // A digest of the picture's bytes (their length mixed in); 0 for none.
    static uint64_t BytesDigest(const Data* bytes);

    // The decoded pixel bytes past which the least recently drawn entries
    // are let go (the entry just made stays, whatever its size). An image
    // several entries share (a raster picture at several scales) counts
    // once.
    static constexpr size_t kDefaultByteBound = size_t(160) << 20;
    void setByteBound(size_t bytes);
    size_t byteBound() const;
    size_t bytesHeld() const;
    size_t count() const;
    // Pictures decoded since the cache was made (a hit decodes none).
    uint64_t decodes() const;

private:
    struct State;
    State* m_state;
};

} // namespace kelmo
