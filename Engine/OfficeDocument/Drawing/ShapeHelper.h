#pragma once

// The display geometry of drawing objects: how a member of a group is
// placed by the group's child-coordinate mapping, how a host kind corrects
// the result, and how a display extent set by the editors goes back into the
// model.
//
// A group maps its child space onto its box by centres: a member whose
// centre lies at child coordinate c is centred at (c - child offset) x ratio
// from the group's top-left in each direction, and its size is scaled by the
// ratios (the two exchanged for a member turned by about a quarter turn).

#include "Platform/Foundation/Object.h"

namespace kelmo {

class KelmoObjectBase;
class KelmoObjectGroup;

class ShapeHelper final {
public:
    ShapeHelper() = delete;

    // True when the object's rotation, brought into [0, 2π), turns it by
    // about a quarter turn: [π/4, 3π/4) or [5π/4, 7π/4).
    static bool SwitchChildRatio(const KelmoObjectBase* object);
    // Brings the angle into [0, 2π) in place; true in the quarter-turn
    // ranges of SwitchChildRatio. A non-finite angle answers false.
    static bool LocationNeedsAdjusting(double* angle);
    // For a quarter-turned rotation, turns the box about its centre: x + w/2
    // - h/2, y + h/2 - w/2, width and height exchanged (the anchor the DOC
    // and PPT records hold). Applied twice it gives the box back.
    static void ActualToRotatedLocation(double rotation, double* x, double* y, double* width, double* height);
    static void RotatedToActualLocation(double rotation, double* x, double* y, double* width, double* height)
    {
        ActualToRotatedLocation(rotation, x, y, width, height);
    }

    // For a member of a group: its top-left after the group's mapping,
    // relative to the group's top-left. Otherwise its position.
    static void GetCorrectedGroupedShapeDisplayPosition(const KelmoObjectBase* object, double* x, double* y);

    // The offset a host adds to a display position: a diagram's position, or
    // what the host answers (KelmoObjectHost::GetCorrectionDisplayPosition),
    // else nothing.
    static void GetCorrectionDisplayPosition(Object* host, double width, double height, double* dx, double* dy);

    // Widens the running box (minX..maxY) by the member placed by its
    // grouped centre with a box of width x height (exchanged for a
    // quarter-turned member); first starts the box and is cleared.
    static void GetMinMaxGroupedShapePositionAndSize(bool* first, double width, double height, KelmoObjectBase* member,
        double* minX, double* minY, double* maxX, double* maxY);

    // The object's position carried through every enclosing group: display
    // left and top, display width and height, and the host (the first
    // ancestor that is not a group; borrowed, may be null).
    static void GetShapeDisplayPositionWithoutCorrection(
        KelmoObjectBase* object, double* left, double* top, double* width, double* height, Object** host);
    // The size host's correction is worked out from, for a host whose
    // correction depends on it: the display size of the top-most group
    // around the object (the host centres that group's box, and its
    // members move with it). Otherwise width and height are left as given.
    static void GetCorrectionSize(Object* host, KelmoObjectBase* object, double* width, double* height);

    // Moves the model so that the display extent becomes the one asked for,
    // tells the protocol object the new position and size, and marks the
    // parent dirty. A diagram keeps its end.
    static void SetShapeDisplayExtent(KelmoObjectBase* object, double left, double top, double right, double bottom);
    // The same for a group, moving its box with SetPositionMoveEnd_.
    static void SetGroupDisplayExtent(KelmoObjectGroup* group, double left, double top, double right, double bottom);
    // For an object held directly by a host that places it in a box of its
    // own (a sheet wrapper, a floating or inline item): the host takes the
    // extent and is marked dirty, and the answer is true; false for any other
    // parent.
    static bool SetShapeDisplayExtentByParentKind(
        KelmoObjectBase* object, double left, double top, double right, double bottom);
};

} // namespace kelmo
