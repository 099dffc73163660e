#pragma once

// A JPEG decoded at the smallest of libjpeg's scales (1/8, 1/4, 1/2, 1)
// that still gives at least minimumSide pixels on the shorter side, so a
// thumbnail of a camera picture costs a fraction of a full decode. The
// size is checked against the graphics layer's caps before any pixel is
// made. Upright (the EXIF orientation applied), like ImageDecoder::Decode.

#include "Platform/Graphics/ImageDecoder.h"

#include <cstdint>
#include <span>

namespace kelmo {

// The error of a CMYK or YCCK file, which the full decoder converts.
inline constexpr const char* kScaledJPEGLeavesCMYK = "jpeg: CMYK is left to the full decoder";

// A failed Result (error set) for anything but a YCbCr, RGB or grey JPEG
// that decodes.
ImageDecoder::Result DecodeScaledJPEG(std::span<const uint8_t> bytes, int minimumSide);

} // namespace kelmo
