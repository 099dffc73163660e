#include "Engine/OfficeDocument/Drawing/ShapeHelper.h"

#include "Engine/Base/Drawing/AngleHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/OfficeProtocolInfo.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// The size by which an object is placed: a drawn object's box (end minus
// position), which for a group is the box its child space maps onto; the
// internal size for anything else.
void PlacementSize(const KelmoObjectBase& object, double* width, double* height)
{
    if (auto* graphic = DynamicCast<KelmoGraphicObjectBase>(&object)) {
        *width = graphic->GetEndX_() - graphic->GetPositionX_();
        *height = graphic->GetEndY_() - graphic->GetPositionY_();
        return;
    }
    const_cast<KelmoObjectBase&>(object).GetInternalSize(width, height);
}

// The member's centre after its group's mapping, relative to the group's
// top-left, and the ratios that scale its size.
struct GroupedPlacement {
    double centreX = 0, centreY = 0;
    double sizeRatioX = 1, sizeRatioY = 1;
};

GroupedPlacement PlaceInGroup(
    const KelmoObjectBase& member, KelmoObjectGroup& group, double x, double y, double width, double height)
{
    double rw = group.GetWidthChildWidthRatio();
    double rh = group.GetHeightChildHeightRatio();
    bool quarterTurned = ShapeHelper::SwitchChildRatio(&member);
    GroupedPlacement placement;
    placement.centreX = rw * (x + width / 2 - group.GetChPos_()->GetX());
    placement.centreY = rh * (y + height / 2 - group.GetChPos_()->GetY());
    placement.sizeRatioX = quarterTurned ? rh : rw;
    placement.sizeRatioY = quarterTurned ? rw : rh;
    return placement;
}

// How the display geometry follows the model through the enclosing groups:
// the display centre moves by centreSlope per model unit, the display size
// grows by sizeSlope per model unit.
struct ChainSlopes {
    double centreSlopeX = 1, centreSlopeY = 1;
    double sizeSlopeX = 1, sizeSlopeY = 1;
    bool Usable() const
    {
        for (double v : { centreSlopeX, centreSlopeY, sizeSlopeX, sizeSlopeY }) {
            if (!std::isfinite(v) || v == 0)
                return false;
        }
        return true;
    }
};

ChainSlopes SlopesOf(const KelmoObjectBase& object)
{
    ChainSlopes slopes;
    bool quarterTurned = ShapeHelper::SwitchChildRatio(&object);
    for (auto* group = DynamicCast<KelmoObjectGroup>(object.GetParent()); group;
         group = DynamicCast<KelmoObjectGroup>(group->GetParent())) {
        double rw = group->GetWidthChildWidthRatio();
        double rh = group->GetHeightChildHeightRatio();
        slopes.centreSlopeX *= rw;
        slopes.centreSlopeY *= rh;
        slopes.sizeSlopeX *= quarterTurned ? rh : rw;
        slopes.sizeSlopeY *= quarterTurned ? rw : rh;
    }
    return slopes;
}

// The model box (position, size) that displays at the asked extent.
struct ModelBox {
    double x = 0, y = 0, width = 0, height = 0;
};

// modelWidth/Height is the size that places the object (its box). The
// asked extent is reached by the map that takes the current display extent
// onto it, applied to the object's placed box: for a shape the two are the
// same; a group's display extent is its members' while its box is what
// places them.
ModelBox ModelBoxForDisplay(KelmoObjectBase& object, double modelWidth, double modelHeight, double left, double top,
    double right, double bottom)
{
    double curLeft, curTop, curWidth, curHeight;
    Object* host = nullptr;
    ShapeHelper::GetShapeDisplayPositionWithoutCorrection(&object, &curLeft, &curTop, &curWidth, &curHeight, &host);
    // The host's correction depends on the size: take the one of the new size
    // off the asked position.
    // A member's correction is its top-most group's, whose size the
    // member's new extent does not change.
    double dx = 0, dy = 0;
    double correctionWidth = right - left, correctionHeight = bottom - top;
    ShapeHelper::GetCorrectionSize(host, &object, &correctionWidth, &correctionHeight);
    ShapeHelper::GetCorrectionDisplayPosition(host, correctionWidth, correctionHeight, &dx, &dy);
    left -= dx;
    top -= dy;
    right -= dx;
    bottom -= dy;

    ModelBox box;
    double px = object.GetPositionX_();
    double py = object.GetPositionY_();
    ChainSlopes slopes = SlopesOf(object);
    if (!slopes.Usable()) {
        // A group squashed to nothing maps every size to 0: move by the plain
        // difference.
        box.x = px + (left - curLeft);
        box.y = py + (top - curTop);
        box.width = modelWidth + (right - left) - curWidth;
        box.height = modelHeight + (bottom - top) - curHeight;
        return box;
    }
    double boxWidth = modelWidth * slopes.sizeSlopeX;
    double boxHeight = modelHeight * slopes.sizeSlopeY;
    double newBoxWidth = curWidth != 0 ? (right - left) * (boxWidth / curWidth) : right - left;
    double newBoxHeight = curHeight != 0 ? (bottom - top) * (boxHeight / curHeight) : bottom - top;
    box.width = newBoxWidth / slopes.sizeSlopeX;
    box.height = newBoxHeight / slopes.sizeSlopeY;
    // The carried box is centred where the model box's centre maps to.
    double centreX = px + modelWidth / 2 + ((left + newBoxWidth / 2) - (curLeft + boxWidth / 2)) / slopes.centreSlopeX;
    double centreY = py + modelHeight / 2 + ((top + newBoxHeight / 2) - (curTop + boxHeight / 2)) / slopes.centreSlopeY;
    box.x = centreX - box.width / 2;
    box.y = centreY - box.height / 2;
    return box;
}

// A member's centre, in the group's parent's space, carried by the group's
// own flips (mirrored about its box's centre) and then its rotation about
// that centre: a nested group's turn is applied in its parent group's
// frame, so the turns of the chain compose.
void TurnAboutGroupCentre(const KelmoObjectGroup& group, double* x, double* y)
{
    if (group.IsOwnControlGroup_())
        return;
    const double gx = (group.GetPositionX_() + group.GetEndX_()) / 2;
    const double gy = (group.GetPositionY_() + group.GetEndY_()) / 2;
    double dx = *x - gx;
    double dy = *y - gy;
    if (group.GetFlipX())
        dx = -dx;
    if (group.GetFlipY())
        dy = -dy;
    const double a = group.CorrectDisplayRotation_(group.GetRotation());
    if (std::isfinite(a) && a != 0) {
        const double c = std::cos(a), s = std::sin(a);
        const double turnedX = dx * c - dy * s;
        dy = dx * s + dy * c;
        dx = turnedX;
    }
    if (std::isfinite(dx) && std::isfinite(dy)) {
        *x = gx + dx;
        *y = gy + dy;
    }
}

} // namespace

bool ShapeHelper::SwitchChildRatio(const KelmoObjectBase* object)
{
    if (!object)
        return false;
    double r = object->GetRotation();
    return LocationNeedsAdjusting(&r);
}

bool ShapeHelper::LocationNeedsAdjusting(double* angle)
{
    if (!std::isfinite(*angle))
        return false;
    double r = AngleHelper::NormalizeRadians(*angle, true);
    *angle = r;
    return (r >= 0.7853981633974475 && r < 2.3561944901923426) || (r >= 3.9269908169872374 && r < 5.497787143782133);
}

void ShapeHelper::ActualToRotatedLocation(double rotation, double* x, double* y, double* width, double* height)
{
    if (!LocationNeedsAdjusting(&rotation))
        return;
    double w = *width;
    double h = *height;
    *x += w / 2 - h / 2;
    *y += h / 2 - w / 2;
    *width = h;
    *height = w;
}

void ShapeHelper::GetCorrectedGroupedShapeDisplayPosition(const KelmoObjectBase* object, double* x, double* y)
{
    double px = object->GetPositionX_();
    double py = object->GetPositionY_();
    auto* group = DynamicCast<KelmoObjectGroup>(object->GetParent());
    if (!group) {
        *x = px;
        *y = py;
        return;
    }
    double w, h;
    PlacementSize(*object, &w, &h);
    GroupedPlacement p = PlaceInGroup(*object, *group, px, py, w, h);
    *x = p.centreX - w / 2 * p.sizeRatioX;
    *y = p.centreY - h / 2 * p.sizeRatioY;
}

void ShapeHelper::GetCorrectionDisplayPosition(Object* host, double width, double height, double* dx, double* dy)
{
    *dx = 0;
    *dy = 0;
    if (auto* diagram = DynamicCast<KelmoDiagram>(host)) {
        *dx = diagram->GetPositionX_();
        *dy = diagram->GetPositionY_();
    } else if (auto* other = DynamicCast<KelmoObjectHost>(host)) {
        other->GetCorrectionDisplayPosition(width, height, dx, dy);
    }
}

void ShapeHelper::GetMinMaxGroupedShapePositionAndSize(bool* first, double width, double height,
    KelmoObjectBase* member, double* minX, double* minY, double* maxX, double* maxY)
{
    double centreX = member->GetPositionX_();
    double centreY = member->GetPositionY_();
    double w, h;
    PlacementSize(*member, &w, &h);
    if (auto* group = DynamicCast<KelmoObjectGroup>(member->GetParent())) {
        GroupedPlacement p = PlaceInGroup(*member, *group, centreX, centreY, w, h);
        centreX = p.centreX;
        centreY = p.centreY;
    } else {
        centreX += w / 2;
        centreY += h / 2;
    }
    if (SwitchChildRatio(member))
        std::swap(width, height);
    double left = centreX - width / 2;
    double top = centreY - height / 2;
    double right = left + width;
    double bottom = top + height;
    if (*first) {
        *first = false;
        *minX = left, *minY = top, *maxX = right, *maxY = bottom;
        return;
    }
    *minX = std::min(*minX, left);
    *minY = std::min(*minY, top);
    *maxX = std::max(*maxX, right);
    *maxY = std::max(*maxY, bottom);
}

void ShapeHelper::GetShapeDisplayPositionWithoutCorrection(
    KelmoObjectBase* object, double* left, double* top, double* width, double* height, Object** host)
{
    double x = object->GetPositionX_();
    double y = object->GetPositionY_();
    double w, h;
    PlacementSize(*object, &w, &h);
    const KelmoObjectBase* node = object;
    while (auto* group = DynamicCast<KelmoObjectGroup>(node->GetParent())) {
        GroupedPlacement p = PlaceInGroup(*object, *group, x, y, w, h);
        w *= p.sizeRatioX;
        h *= p.sizeRatioY;
        double cx = group->GetPositionX_() + p.centreX;
        double cy = group->GetPositionY_() + p.centreY;
        TurnAboutGroupCentre(*group, &cx, &cy);
        x = cx - w / 2;
        y = cy - h / 2;
        node = group;
    }
    *left = x;
    *top = y;
    object->GetDisplaySize_(width, height);
    if (host)
        *host = node->GetParent();
}

void ShapeHelper::GetCorrectionSize(Object* host, KelmoObjectBase* object, double* width, double* height)
{
    // Only a host's own correction depends on the size: a group's size is
    // not worked out where nothing needs it (groups nested very deep cost
    // a walk of their whole chain).
    if (!DynamicCast<KelmoObjectHost>(host) || DynamicCast<KelmoDiagram>(host))
        return;
    KelmoObjectBase* top = object;
    // Bounded as the walk that found the host is by the chain's length.
    for (int depth = 0; depth < (1 << 20); ++depth) {
        auto* group = DynamicCast<KelmoObjectGroup>(top->GetParent());
        if (!group)
            break;
        top = group;
    }
    if (top != object)
        top->GetDisplaySize_(width, height);
}

void ShapeHelper::SetShapeDisplayExtent(KelmoObjectBase* object, double left, double top, double right, double bottom)
{
    double w, h;
    PlacementSize(*object, &w, &h);
    ModelBox box = ModelBoxForDisplay(*object, w, h, left, top, right, bottom);
    bool keepEnd = DynamicCast<KelmoDiagram>(object);
    object->SetPosition_(box.x, box.y);
    if (!keepEnd)
        object->SetEnd_(box.x + box.width, box.y + box.height);
    if (OfficeProtocolInfo* info = object->GetProtocolInfo()) {
        object->GetInternalSize(&w, &h);
        info->SetShapeAdjustedPosition(object, box.x, box.y);
        info->SetShapeAdjustedExtent(object, w, h);
    }
    object->SetParentDirty();
}

void ShapeHelper::SetGroupDisplayExtent(KelmoObjectGroup* group, double left, double top, double right, double bottom)
{
    double w, h;
    PlacementSize(*group, &w, &h);
    ModelBox box = ModelBoxForDisplay(*group, w, h, left, top, right, bottom);
    double newWidth = box.width;
    double newHeight = box.height;
    group->SetPositionMoveEnd_(box.x, box.y);
    group->SetEnd_(box.x + newWidth, box.y + newHeight);
    if (OfficeProtocolInfo* info = group->GetProtocolInfo()) {
        info->SetGroupAdjustedPosition(group, box.x, box.y);
        info->SetGroupAdjustedExtent(group, newWidth, newHeight);
    }
    group->SetParentDirty();
}

bool ShapeHelper::SetShapeDisplayExtentByParentKind(
    KelmoObjectBase* object, double left, double top, double right, double bottom)
{
    auto* host = DynamicCast<KelmoObjectHost>(object->GetParent());
    return host && host->SetGraphicDisplayExtent(object, left, top, right, bottom);
}

} // namespace kelmo
