#pragma once

// One drawing command of a KelmoPath. Coordinates are fractions of the
// shape's box (0 to 1); arc radii likewise, arc angles in radians.

#include "Platform/Foundation/Object.h"

namespace kelmo {

class KelmoPathPoint : public Object {
public:
    // Point kinds.
    enum : int {
        kMoveTo = 0,
        kLineTo = 1,
        kArcTo = 2,
        kCubicBezTo = 3,
        kQuadBezTo = 4,
        kClose = 5,
        kEnd = 6,
    };

    // A point of the kind with every number 0 and both flags false.
    static Ref<KelmoPathPoint> Create(int kind) { return adoptRef(new KelmoPathPoint(kind)); }
    // The same with the first point set.
    static Ref<KelmoPathPoint> Create(int kind, double x, double y)
    {
        Ref<KelmoPathPoint> point = Create(kind);
        point->x1 = x;
        point->y1 = y;
        return point;
    }

    // An equal point, owned by the caller.
    Ref<KelmoPathPoint> Clone() const;
    // Mirrors the point inside the unit box: x becomes 1 - x (flipX), y
    // becomes 1 - y (flipY); an arc's start angle is mirrored and its swing
    // negated for each flip.
    void Flip(bool flipX, bool flipY);

    int type;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    double hR = 0, wR = 0, stAng = 0, swAng = 0;
    bool eqR = false;
    bool dir = false;

private:
    explicit KelmoPathPoint(int kind) : type(kind) { }
};

} // namespace kelmo
