/*
 * Turns drags on a shape's handles into new bounds, flips or adjust values. SetPosition drives
 * each drag: the handle type applies its own move through DoSetPosition, then the shape
 * recalculates its handles and usually its paths. Corner and edge handles change the sides of the
 * box, while adjust handles work with fractions of it. Handles read the shape's current frame each
 * time, so they hold no box of their own apart from the snapshot.
 */
#include "Engine/OfficeDocument/Drawing/HandleBase.h"

#include "Engine/OfficeDocument/Shapes/KelmoAdjustor.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Presets/PresetShapeDefinitionsHelper.h"

#include <cmath>

namespace kelmo {

// ---- HandleBase ----

HandleBase::HandleBase(KelmoGraphicObjectBase* shape) : m_pShape(shape)
{
    // The snapshot points are already built by their member initialisers here, and a virtual call
    // inside a constructor runs this class's version.
    PositionSnapshot();
}

HandleBase::Frame HandleBase::ReadFrame() const
{
    Frame frame;
    // A handle released from its shape reads an empty, unflipped box at the origin.
    if (!m_pShape)
        return frame;
    m_pShape->GetExtent(&frame.l, &frame.t, &frame.r, &frame.b);
    frame.fx = m_pShape->GetFlipX();
    frame.fy = m_pShape->GetFlipY();
    return frame;
}

void HandleBase::PositionSnapshot()
{
    Frame frame = ReadFrame();
    m_pSnapshotStart->SetPosition_(frame.l, frame.t);
    m_pSnapshotEnd->SetPosition_(frame.r, frame.b);
    m_bSnapshotFlipX = frame.fx;
    m_bSnapshotFlipY = frame.fy;
}

void HandleBase::GetPosition(double* x, double* y) const
{
    double px = 0;
    double py = 0;
    // Locals let callers pass null for a coordinate they don't want, while overrides can write
    // both without checking.
    DoGetPosition(&px, &py);
    if (x)
        *x = px;
    if (y)
        *y = py;
}

void HandleBase::SetPosition(double x, double y)
{
    if (!m_pShape)
        return;
    // The shape may rebuild its handle list while this one works.
    Ref<HandleBase> keep(*this);
    // Both references must last to the end: the handle could otherwise be freed with the old
    // handle list, and the shape is still used after the move.
    Ref<KelmoGraphicObjectBase> shape(*m_pShape);
    shape->ResetEmbeddedTextRect();
    DoSetPosition(x, y);
    shape->CalculateHandlePositions(this);
    auto* complex = DynamicCast<KelmoComplexShape>(shape.get());
    // A complex shape with no preset name counts as custom. Its paths are kept when a corner or
    // edge is dragged, but reset when an adjust handle is.
    bool custom = complex && (!complex->GetPresetShapeType() || complex->GetPresetShapeType()->Length() == 0);
    if (!(custom && IsFrameType()))
        shape->ResetPaths();
}

// ---- CornerHandle ----

int CornerHandle::GetHandleType() const
{
    if (m_bTop)
        return m_bLeft ? kHandleTopLeft : kHandleTopRight;
    return m_bLeft ? kHandleBottomLeft : kHandleBottomRight;
}

CornerHandle* CornerHandle::FindOppositeHandle() const
{
    if (!m_pShape)
        return nullptr;
    for (const RefPtr<Object>& element : m_pShape->GetHandles()->Elements()) {
        auto* corner = DynamicCast<CornerHandle>(element.get());
        if (corner && corner->m_bTop != m_bTop && corner->m_bLeft != m_bLeft)
            return corner;
    }
    return nullptr;
}

CornerHandle* CornerHandle::FindAdjacentHandle(bool horizontal) const
{
    if (!m_pShape)
        return nullptr;
    for (const RefPtr<Object>& element : m_pShape->GetHandles()->Elements()) {
        auto* corner = DynamicCast<CornerHandle>(element.get());
        if (!corner)
            continue;
        if (horizontal ? (corner->m_bTop == m_bTop && corner->m_bLeft != m_bLeft)
                       : (corner->m_bTop != m_bTop && corner->m_bLeft == m_bLeft))
            return corner;
    }
    return nullptr;
}

void CornerHandle::DoGetPosition(double* x, double* y) const
{
    Frame f = ReadFrame();
    *x = m_bLeft != f.fx ? f.l : f.r;
    *y = m_bTop != f.fy ? f.t : f.b;
}

void CornerHandle::DoSetPosition(double x, double y)
{
    Frame f = ReadFrame();
    double oldWidth = f.r - f.l;
    double oldHeight = f.b - f.t;
    double l = f.l, t = f.t, r = f.r, b = f.b;
    bool exchanged = false;
    // A flip swaps the side a handle controls: a left corner moves l on an unflipped shape and r
    // on one flipped in X. DoGetPosition makes the same choice, so the handle is read and moved on
    // the same side.
    if (m_bLeft != f.fx)
        m_pShape->SetLeftPosition(x, &l, &t, &r, &b, &exchanged);
    else
        m_pShape->SetRightPosition(x, &l, &t, &r, &b, &exchanged);
    if (exchanged)
        m_pShape->SetFlipX(!f.fx);
    // Cleared so that an exchange of left and right is not taken for one of top and bottom.
    exchanged = false;
    if (m_bTop != f.fy)
        m_pShape->SetTopPosition(y, &l, &t, &r, &b, &exchanged);
    else
        m_pShape->SetBottomPosition(y, &l, &t, &r, &b, &exchanged);
    if (exchanged)
        m_pShape->SetFlipY(!f.fy);
    // A shape of no height has no aspect ratio to keep.
    if (m_bMaintainAspectRatio && oldHeight != 0 && std::isfinite(oldWidth / oldHeight))
        r = l + oldWidth / oldHeight * (b - t);
    m_pShape->SetExtent(l, t, r, b);
}

// ---- EdgeHandle ----

int EdgeHandle::GetHandleType() const
{
    bool fx = m_pShape && m_pShape->GetFlipX();
    bool fy = m_pShape && m_pShape->GetFlipY();
    if (m_bVertical)
        return m_bFirst != fy ? kHandleTop : kHandleBottom;
    return m_bFirst != fx ? kHandleLeft : kHandleRight;
}

EdgeHandle* EdgeHandle::FindOppositeHandle() const
{
    if (!m_pShape)
        return nullptr;
    for (const RefPtr<Object>& element : m_pShape->GetHandles()->Elements()) {
        auto* edge = DynamicCast<EdgeHandle>(element.get());
        if (edge && edge->m_bVertical == m_bVertical && edge->m_bFirst != m_bFirst)
            return edge;
    }
    return nullptr;
}

void EdgeHandle::DoGetPosition(double* x, double* y) const
{
    Frame f = ReadFrame();
    if (m_bVertical) {
        *x = (f.l + f.r) / 2;
        *y = m_bFirst != f.fy ? f.t : f.b;
    } else {
        *x = m_bFirst != f.fx ? f.l : f.r;
        *y = (f.t + f.b) / 2;
    }
}

void EdgeHandle::DoSetPosition(double x, double y)
{
    Frame f = ReadFrame();
    double l = f.l, t = f.t, r = f.r, b = f.b;
    bool exchanged = false;
    // An edge uses one coordinate of the drag and ignores the other: y for a top or bottom edge, x
    // for a left or right one.
    if (m_bVertical) {
        if (m_bFirst != f.fy)
            m_pShape->SetTopPosition(y, &l, &t, &r, &b, &exchanged);
        else
            m_pShape->SetBottomPosition(y, &l, &t, &r, &b, &exchanged);
        if (exchanged)
            m_pShape->SetFlipY(!f.fy);
    } else {
        if (m_bFirst != f.fx)
            m_pShape->SetLeftPosition(x, &l, &t, &r, &b, &exchanged);
        else
            m_pShape->SetRightPosition(x, &l, &t, &r, &b, &exchanged);
        if (exchanged)
            m_pShape->SetFlipX(!f.fx);
    }
    m_pShape->SetExtent(l, t, r, b);
}

// ---- ComplexShapeHandle ----

uint32_t ComplexShapeHandle::CountAdjustors() const
{
    MutableArray* adjustors = m_pHandle->GetAdjustors();
    return adjustors ? adjustors->Count() : 0;
}

KelmoAdjustor* ComplexShapeHandle::GetAdjustor(uint32_t adjustId) const
{
    KelmoAdjustor* found = nullptr;
    if (MutableArray* adjustors = m_pHandle->GetAdjustors()) {
        for (const RefPtr<Object>& element : adjustors->Elements()) {
            auto* adjustor = DynamicCast<KelmoAdjustor>(element.get());
            if (adjustor && adjustor->m_uiAdjId == adjustId)
                found = adjustor;
        }
    }
    return found;
}

void ComplexShapeHandle::SetAdjustor(KelmoAdjustor* adjustor)
{
    if (!m_pHandle->GetAdjustors())
        m_pHandle->SetAdjustors(MutableArray::Create());
    m_pHandle->GetAdjustors()->Add(RefPtr<Object>(adjustor));
}

void ComplexShapeHandle::DoGetPosition(double* x, double* y) const
{
    Frame f = ReadFrame();
    KelmoAdjustmentPoint* point = m_pHandle->GetPosition();
    double px = point ? point->GetX() : 0;
    double py = point ? point->GetY() : 0;
    // The handler's position is a fraction of the unflipped box, mirrored afterwards. With l = 1,
    // r = 5 and px = 0.25, hx is 2; flipped in X it becomes 1 + 5 - 2 = 4.
    double hx = f.l + (f.r - f.l) * px;
    double hy = f.t + (f.b - f.t) * py;
    *x = f.fx ? f.l + f.r - hx : hx;
    *y = f.fy ? f.t + f.b - hy : hy;
}

void ComplexShapeHandle::DoSetPosition(double x, double y)
{
    Frame f = ReadFrame();
    double width = f.r - f.l;
    double height = f.b - f.t;
    // A shape of no width or height has no fraction to drag along: the
    // handle stays where it is.
    if (width == 0 || height == 0 || !std::isfinite(width) || !std::isfinite(height))
        return;
    if (!m_pHandle->GetPosition())
        m_pHandle->SetPosition(KelmoAdjustmentPoint::Create(0));
    KelmoAdjustmentPoint* point = m_pHandle->GetPosition();
    // The inverse of DoGetPosition: with the same box flipped in X, dragging to 4 gives (5 - 4) /
    // 4 = 0.25.
    point->SetX((f.fx ? f.r - x : x - f.l) / width);
    point->SetY((f.fy ? f.b - y : y - f.t) / height);
    auto* shape = DynamicCast<KelmoComplexShape>(m_pShape);
    if (!shape)
        return;
    shape->SetupAdjustors_();
    RefPtr<MutableArray> values = PresetShapeDefinitionsHelper::GetPresetShapeAdjustorsForHandleAdjustor(
        m_pHandle.get(), shape->GetAdjustors(), width, height);
    // Without computed values the handle keeps its dragged position, and the shape's adjust values
    // are not set.
    if (!values)
        return;
    // The new values go into the handler first because the correction below receives only the
    // handler and the size. A corrected position, when there is one, replaces the dragged one.
    m_pHandle->SetAdjustors(values);
    if (RefPtr<KelmoAdjustmentPoint> corrected
        = PresetShapeDefinitionsHelper::GetPresetShapeAdjustorHandlesCorrectedPosition(m_pHandle.get(), width, height))
        m_pHandle->SetPosition(std::move(corrected));
    // The handler's list is separate from the shape's own adjust values, so each result is passed
    // on by its number.
    for (const RefPtr<Object>& element : values->Elements()) {
        if (auto* adjustor = DynamicCast<KelmoAdjustor>(element.get()))
            shape->SetAdjustValue(adjustor->m_uiAdjId, adjustor->m_dAdjust);
    }
}

} // namespace kelmo
