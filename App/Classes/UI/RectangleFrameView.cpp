/*
 * Finds the font size at which a one-line watermark fills its frame, by scaling the measured size
 * by the tighter side's ratio and capping the result.
 */
#include "App/Classes/UI/RectangleFrameView.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

KELMO_FRAME_KIND_INIT(RectangleFrameView)

double RectangleFrameView::FittedWatermarkFontSize(GraphicsSize frame, GraphicsSize measured, double size)
{
    auto factor = [](double side, double measure) {
        return std::fabs(side - 0) < 0.01 || !std::isfinite(side) ? 1.0 : side / measure;
    };
    // Empty text measures 0: its size stays rather than going infinite.
    if (!(measured.width > 0) || !(measured.height > 0) || !std::isfinite(measured.width)
        || !std::isfinite(measured.height))
        return size;
    // A 200 by 100 frame and text measured 50 by 20 at size 10 give factors 4 and 5; the smaller
    // wins, so the size is 40.
    const double k = std::min(factor(frame.width, measured.width), factor(frame.height, measured.height));
    const double fitted = size * k;
    if (!std::isfinite(fitted) || fitted <= 0)
        return size;
    return std::min(fitted, kMaximumFontSize);
}

} // namespace kelmo
