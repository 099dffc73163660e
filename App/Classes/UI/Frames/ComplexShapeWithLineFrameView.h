#pragma once

// Frames of shapes that carry a line with arrowheads at its ends. The base
// finds the line's end points in the frame's own coordinates and draws the
// heads, sized from their size classes and the line's thickness and turned
// along the line's end segments. A line frame has no fill, text, outline or
// two-finger turn, and its heads lie under the line's stroke; a callout
// frame paints its pointer line with the box, and its heads lie on top.

#include "App/Classes/UI/Frames/ShapeFrameView.h"

#include <cstdint>

namespace kelmo {

class DorvelArrowhead;
class GraphicsPath;
class KelmoComplexShapeWithLine;

class ComplexShapeWithLineFrameView : public ComplexShapeFrameView {
public:
    static RefPtr<ComplexShapeWithLineFrameView> initWithFrame(GraphicsRect frame);

    // Logical units from the top-left of the display extent, mirrored by the
    // display flips, in view units inside the frame.
    GraphicsPoint getPixelPoint(double x, double y) const;
    // The line's two end points; a missing out-argument is reported and
    // skipped. Answers false when the object has no end points to give
    // (the outputs are then left alone).
    virtual bool getStartPoint(GraphicsPoint* outStart, GraphicsPoint* outEnd) const;
    static GraphicsPoint translatedPoint(
        double angle, GraphicsPoint centre, GraphicsPoint point, bool flipX, bool flipY);

    virtual double getArrowHeadLength(KelmoComplexShapeWithLine* object, bool isStart) const;
    virtual double getArrowHeadWidth(KelmoComplexShapeWithLine* object, bool isStart) const;
    int32_t GetStartArrowHeadStyle() const;
    int32_t GetEndArrowHeadStyle() const;
    static bool hasArrowHead(const DorvelArrowhead* arrowhead);
    // A head is long (wide) by its class's multiple of the line's width:
    // 2, 3 and 5 for narrow, medium and wide.
    static double arrowSizeMultiple(double sizeClass);
    static double arrowBaseWidthInPoints(KelmoComplexShapeWithLine* object);

    // One head's outline, its tip at tip, pointing along angle (radians,
    // clockwise on screen from straight up). filled is cleared for the
    // open chevron, which is stroked.
    Ref<GraphicsPath> constructArrowPath(GraphicsContext& context, int32_t style, GraphicsPoint tip, double length,
        double width, double angle, bool& filled) const;
    // Both heads.
    void drawLine(const GraphicsRect& rect);

protected:
    using ComplexShapeFrameView::ComplexShapeFrameView;
    KelmoComplexShapeWithLine* lineObject() const;
};

class LineFrameView : public ComplexShapeWithLineFrameView {
public:
    static RefPtr<LineFrameView> initWithFrame(GraphicsRect frame);

    bool SupportsEmbeddedText() const override { return false; }
    bool shouldDrawFrame() const override { return false; }
    bool canRotate() const override { return false; }
    bool ShapeMayBeFilled() const override { return false; }
    double GetOpacity() const override;
    // Under the stroke pass.
    void drawOther(const GraphicsRect& rect) override;

protected:
    using ComplexShapeWithLineFrameView::ComplexShapeWithLineFrameView;
};

class CalloutFrameView final : public ComplexShapeWithLineFrameView {
public:
    static RefPtr<CalloutFrameView> initWithFrame(GraphicsRect frame);

    void renderPathForPoints(GraphicsRect rect, PathAction& action, GraphicsContext& context) override;
    GraphicsRect GetBoundingBox() const override;
    // Over everything, handles included.
    void drawOtherAfter(const GraphicsRect& rect) override;
    // From the pointer line's first and last points; false without any.
    bool getStartPoint(GraphicsPoint* outStart, GraphicsPoint* outEnd) const override;

private:
    using ComplexShapeWithLineFrameView::ComplexShapeWithLineFrameView;
};

} // namespace kelmo
