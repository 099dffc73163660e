#pragma once

// The decoded pictures of the documents open in the process, one image per
// distinct picture bytes: every slide, page and window drawing of a picture
// part shares its decode and its one drawing surface, and a PDF holds it
// once (a JPEG as its own bytes). Pictures no drawing holds go first when
// the decoded pixels pass the budget.

#include "Platform/Graphics/GraphicsImage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kelmo {

class PictureCache {
public:
    static PictureCache& Shared();

    // The image of the bytes of an engine picture type, decoded by decode
    // on the first call for them; null (not kept) when they do not decode.
    RefPtr<GraphicsImage> Get(
        std::span<const uint8_t> bytes, int32_t type, const std::function<RefPtr<GraphicsImage>()>& decode);

    // An image made from a cached one (a crop, a reduction...), how
    // naming what make does: made once for base and how, then shared like
    // base. Made afresh each time for an image that is not the cache's.
    RefPtr<GraphicsImage> Derived(
        const GraphicsImage& base, const std::string& how, const std::function<RefPtr<GraphicsImage>()>& make);

    // The pixel bytes kept past which unheld pictures are let go.
    void SetBudget(size_t bytes);
    size_t Count() const;
    void Clear();

    // Whether the bytes are a JPEG a PDF can embed as it is and that shows
    // the pixels the decoder makes: 8-bit baseline, extended or progressive,
    // grey or colour, upright (EXIF orientation 1 or none).
    static bool EmbeddableJPEG(std::span<const uint8_t> bytes);

private:
    PictureCache() = default;
    struct State;
    State& state() const;
};

} // namespace kelmo
