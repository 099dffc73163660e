// The picture decoder for JPEG files through libjpeg-turbo, EXIF orientation included, over arbitrary bytes.

#include "fuzz/ImageFuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    ImageDecoder::Result result = ImageDecoder::DecodeJPEG(bytes);
    return CheckDecodedImage(std::move(result));
}
