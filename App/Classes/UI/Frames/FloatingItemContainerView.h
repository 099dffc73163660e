#pragma once

// A view that makes the frames of a set of drawing objects: for each object
// the frame kind that matches it (tested in a fixed order, since pictures,
// callouts and lines are also preset shapes), sized from the object,
// stacked on top and wired to the container. Groups are flattened into the
// frames of their leaves. Pages, slides and sheets are such containers;
// DiagramContainerView is the base of the frames that hold shapes of their
// own, whose frames report to an outer container.

#include "App/Classes/UI/Frames/BaseOfficeDocumentFrameView.h"

#include <cstdint>

namespace kelmo {

class FloatingItemContainerView : public BaseOfficeDocumentFrameView {
public:
    using FrameMaker = RefPtr<BaseOfficeDocumentFrameView> (*)(GraphicsRect);

    static RefPtr<FloatingItemContainerView> initWithFrame(GraphicsRect frame);
    // The scale a child's selection handles are drawn at, from the scale
    // the container gives its children.
    virtual double selectionHandleScale(double childScale) const { return childScale; }

    // The new frame, or none: for a group (its leaves get frames) and for
    // an object whose rectangle makes no frame.
    virtual RefPtr<BaseOfficeDocumentFrameView> insertDorvelObject(KelmoObjectBase* object);
    // The step behind every add operation below.
    RefPtr<BaseOfficeDocumentFrameView> addViewOfClass(FrameMaker make, KelmoObjectBase* object);

    virtual RefPtr<BaseOfficeDocumentFrameView> addLineFrameFromDorvelLine(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addImageFrameFromDorvelImage(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addRectangleFrameFromDorvelRectangle(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addTriangleFrameFromDorvelTriangle(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addPolygonFrameFromDorvelPolygon(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addEllipseFrameFromDorvelEllipse(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addCalloutFrameFromKelmoCallout(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addComplexFrameFromKelmoComplexShape(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addShapeFrameFromKelmoShape(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addDiagramFrameFromKelmoDiagram(KelmoObjectBase* object);
    // Charts show as plain shape frames until their own frames exist.
    virtual RefPtr<BaseOfficeDocumentFrameView> addTableFrameFromKelmoTable(KelmoObjectBase* object);
    virtual RefPtr<BaseOfficeDocumentFrameView> addChartFrameFromKelmoChart(KelmoObjectBase* object);

    // The object's rectangle widened by the frame margin.
    virtual GraphicsRect adjustedFrameRect(KelmoObjectBase* object);
    // What new frames get as their delegate: the container itself.
    virtual BaseOfficeDocumentFrameViewDelegate* GetDelegate() { return this; }
    // 0 on a word-processing page, 1 in any other container.
    virtual int32_t getDocumentParentType() const { return 1; }
    // The union of the sub-frames' boxes; empty at the origin without any.
    GraphicsRect GetBoundingBox() const override;

    // Draws every sub-frame (and the frames they hold) into the context in
    // this view's coordinates, straight from each frame's drawRect, so that
    // vector output stays vector.
    void drawFramesInContext(GraphicsContext& context);
    static void drawFrameTree(BaseOfficeDocumentFrameView& frame, GraphicsContext& context);

protected:
    explicit FloatingItemContainerView(GraphicsRect frame) : BaseOfficeDocumentFrameView(frame) { }
};

class DiagramContainerView : public FloatingItemContainerView {
public:
    // Not retained.
    BaseOfficeDocumentFrameViewDelegate* delegateForSubObjects() const { return m_delegateForSubObjects; }
    void setDelegateForSubObjects(BaseOfficeDocumentFrameViewDelegate* delegate) { m_delegateForSubObjects = delegate; }
    BaseOfficeDocumentFrameViewDelegate* GetDelegate() override { return m_delegateForSubObjects; }
    // The object's frame rectangle relative to this container.
    GraphicsRect GetAdjustedFrameRect(KelmoObjectBase* object);
    GraphicsRect adjustedFrameRect(KelmoObjectBase* object) override { return GetAdjustedFrameRect(object); }
    // Shapes are measured as the view holding this one measures them.
    GraphicsRect GetObjectBaseRect(KelmoObjectBase* object) override;
    // This view's origin before its transform, in its parent's coordinates.
    GraphicsPoint untransformedOrigin() const;

protected:
    using FloatingItemContainerView::FloatingItemContainerView;

private:
    BaseOfficeDocumentFrameViewDelegate* m_delegateForSubObjects = nullptr;
};

} // namespace kelmo
