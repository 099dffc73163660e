#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"

#include "Engine/Base/Drawing/AngleHelper.h"

namespace kelmo {

Ref<KelmoPathPoint> KelmoPathPoint::Clone() const
{
    Ref<KelmoPathPoint> clone = Create(type);
    clone->x1 = x1;
    clone->y1 = y1;
    clone->x2 = x2;
    clone->y2 = y2;
    clone->x3 = x3;
    clone->y3 = y3;
    clone->hR = hR;
    clone->wR = wR;
    clone->stAng = stAng;
    clone->swAng = swAng;
    clone->eqR = eqR;
    clone->dir = dir;
    return clone;
}

void KelmoPathPoint::Flip(bool flipX, bool flipY)
{
    if (type == kArcTo) {
        // The arc starts at the current point, which the other points mirror;
        // its start direction mirrors with it and it turns the other way.
        if (flipX) {
            stAng = AngleHelper::kPi - stAng;
            swAng = -swAng;
        }
        if (flipY) {
            stAng = -stAng;
            swAng = -swAng;
        }
        return;
    }
    if (type == kClose || type == kEnd)
        return;
    if (flipX) {
        x1 = 1 - x1;
        x2 = 1 - x2;
        x3 = 1 - x3;
    }
    if (flipY) {
        y1 = 1 - y1;
        y2 = 1 - y2;
        y3 = 1 - y3;
    }
}

} // namespace kelmo
