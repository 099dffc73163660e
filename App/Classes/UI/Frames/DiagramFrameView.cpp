/*
 * Shows a diagram by giving each shape in its group a frame of its own and keeping those frames in
 * step with the diagram's position, scale and rotation. Attaching the object creates the frames;
 * later layout, transform and scale calls run the container's version first and then walk the same
 * list. Selection and deletion are left to the delegate or the parent frame.
 */
#include "App/Classes/UI/Frames/DiagramFrameView.h"

#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"

#include <cmath>

namespace kelmo {

KELMO_FRAME_KIND_INIT(DiagramFrameView)

void DiagramFrameView::SetDorvelObjectBase(KelmoObjectBase* object)
{
    // Set before any sub-frame is inserted below.
    setDelegateForSubObjects(parentFrame());
    DiagramContainerView::SetDorvelObjectBase(object);
    auto* diagram = dynamic_cast<KelmoDiagram*>(object);
    KelmoObjectGroup* shapes = diagram ? diagram->GetGroup() : nullptr;
    const Array* members = shapes ? shapes->GetSubObjects() : nullptr;
    if (!members)
        return;
    // Group members that aren't drawable objects are skipped. An object that isn't a diagram, or
    // has no group, has already returned with no frames added here.
    for (const RefPtr<Object>& member : members->Elements())
        if (auto* shape = DynamicCast<KelmoObjectBase>(member.get()))
            insertDorvelObject(shape);
    // Touches go to the diagram: the shapes' frames never take them.
    for (const Ref<BaseOfficeDocumentFrameView>& frame : viewObjects())
        frame->setUserInteractionEnabled(false);
    // Has to follow the insertions, because it walks the list of frames they fill.
    AddTransforms();
}

void DiagramFrameView::updateSubViewFromObjectPosition(double scale, GraphicsRect rect)
{
    DiagramContainerView::updateSubViewFromObjectPosition(scale, rect);
    const GraphicsPoint o = untransformedOrigin();
    const FrameList frames = viewObjects();
    for (const Ref<BaseOfficeDocumentFrameView>& frame : frames) {
        GraphicsRect r = GetObjectBaseRect(frame->dorvelItem());
        // Unless child positions are already relative, this frame's origin is taken off: a shape
        // at x = 150 in a diagram at 100 is placed at 50.
        if (!isChildPositionsRelativeToParent()) {
            r.x -= o.x;
            r.y -= o.y;
        }
        frame->updateSubViewFromObjectPosition(scale, r);
    }
}

void DiagramFrameView::AddTransforms()
{
    DiagramContainerView::AddTransforms();
    for (const Ref<BaseOfficeDocumentFrameView>& frame : viewObjects()) {
        // Resetting first clears an earlier turn when the rotation has since gone back to 0 or
        // isn't finite.
        frame->setTransform(GraphicsTransform::Identity());
        const double angle = frame->dorvelItem() ? frame->dorvelItem()->GetRotation() : 0;
        if (std::isfinite(angle) && angle != 0)
            frame->setTransform(GraphicsTransform::Rotation(angle));
    }
}

void DiagramFrameView::setScaleFactor(double scale)
{
    DiagramContainerView::setScaleFactor(scale);
    // Without an object there are no shapes to lay out, so just the container's own scale changes.
    if (MobileHelper::IsNull(dorvelItem()))
        return;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : viewObjects())
        frame->setScaleFactor(scale);
    // Comes after the loop so that the frames are laid out again with their new scale already set.
    updateSubViewsFromObjectPositions();
}

bool DiagramFrameView::shouldDrawFrame() const
{
    // The outline shows just while the delegate is a frame view that reports this frame as
    // selected; with any other delegate, or none, it stays hidden.
    auto* holder = dynamic_cast<BaseOfficeDocumentFrameView*>(delegate());
    return holder && holder->isSelectedFrame(this);
}

bool DiagramFrameView::canPerformAction(const std::string& action, Object*)
{
    return action == kDeleteAction;
}

void DiagramFrameView::deleteAction()
{
    // The frame doesn't remove itself but asks its holder to: the delegate if that is a frame
    // view, otherwise the parent. With neither, nothing happens.
    if (auto* holder = dynamic_cast<BaseOfficeDocumentFrameView*>(delegate()))
        holder->frameViewShouldBeRemoved(*this);
    else if (BaseOfficeDocumentFrameView* parent = parentFrame())
        parent->frameViewShouldBeRemoved(*this);
}

} // namespace kelmo
