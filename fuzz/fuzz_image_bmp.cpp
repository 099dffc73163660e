// The picture decoder for BMP files and bare DIBs through our own reader, over arbitrary bytes.

#include "fuzz/ImageFuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <span>

using namespace kelmo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    ImageDecoder::Result result = ImageDecoder::DecodeBMP(bytes);
    // The same bytes as a bare DIB, as pictures and metafiles hold them.
    const ImageDecoder::Result dib = ImageDecoder::DecodeDIB(bytes);
    if (dib.Ok() != dib.error.empty() && dib.Ok())
        std::abort();
    return CheckDecodedImage(std::move(result));
}
