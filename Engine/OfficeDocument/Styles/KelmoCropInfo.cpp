#include "Engine/OfficeDocument/Styles/KelmoCropInfo.h"

#include <cmath>

namespace kelmo {

namespace {

// The picture's extent and centre offset on one axis.
void PictureAxis(double frame, double before, double after, double* picture, double* offset)
{
    double visible = 1 - (before + after);
    // A crop that leaves nothing (or a negative part) visible would divide
    // by zero or flip the picture: keep the frame as it is.
    if (!std::isfinite(visible) || visible <= 0 || !std::isfinite(before)) {
        *picture = frame;
        *offset = 0;
        return;
    }
    *picture = frame / visible;
    *offset = -(frame - *picture) / 2 - before * *picture;
}

} // namespace

void KelmoCropInfo::SetFromFrameAndSourceRect_(
    double left, double top, double width, double height, double l, double t, double r, double b)
{
    m_luCropPositionLeft = left;
    m_luCropPositionTop = top;
    m_luCropPositionWidth = width;
    m_luCropPositionHeight = height;
    PictureAxis(width, l, r, &m_luPicturePositionWidth, &m_luPicturePositionOffsetX);
    PictureAxis(height, t, b, &m_luPicturePositionHeight, &m_luPicturePositionOffsetY);
}

} // namespace kelmo
