// The picture decoder for GIF files through giflib, over arbitrary bytes.

#include "fuzz/ImageFuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    ImageDecoder::Result result = ImageDecoder::DecodeGIF(bytes);
    return CheckDecodedImage(std::move(result));
}
