#pragma once

// The preview frames the choosers show their shapes with: ordinary frames
// of each kind, bound to a throw-away object, turned into inert pictures.
// A preview is its own parent frame (so the object's rectangle is in the
// preview's own coordinates), finds no top-level view, takes logical units
// for points, cannot be turned and ignores the end of a touch; the start
// of a touch still reaches its delegate as a selection. Every preview
// clears its delegate when it goes, so one that outlives its chooser never
// calls it.

#include "App/Classes/UI/Frames/ComplexShapeWithLineFrameView.h"
#include "App/Classes/UI/Frames/ImageFrameView.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"

namespace kelmo {

template <class Frame> class ExampleFrame : public Frame {
public:
    ~ExampleFrame() override { this->setDelegate(nullptr); }

    double PixelsFromPoints(double points) const override { return this->UnitFromLogicalUnit(points); }
    bool SupportsTopLevelView() const override { return false; }
    bool canRotate() const override { return false; }
    GraphicsPoint GetFrameOffsetRelativeToParentOrigin() const override { return { 0, 0 }; }
    void touchesEnded(const UITouchSet&, UIEvent*) override { }

protected:
    explicit ExampleFrame(GraphicsRect frame) : Frame(frame)
    {
        this->setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
        this->setOpaque(false);
    }
};

// The text-box symbol: a grey dashed square with a bold "T", drawn instead
// of the rectangle.
class ExampleTextBox final : public ExampleFrame<RectangleFrameView> {
public:
    static constexpr double kSymbolInset = 10;
    static constexpr double kOutlineWidth = 3;
    static constexpr double kDash = 4;
    static constexpr double kLetterSize = 36;
    static constexpr uint32_t kLetterColor = 0x808080FF;

    static Ref<ExampleTextBox> init(GraphicsRect frame = {});
    void drawRect(const GraphicsRect& rect) override;

private:
    using ExampleFrame::ExampleFrame;
};

// Arrowheads 6 long and 6 wide whatever size the line's style asks for.
class ExampleLine final : public ExampleFrame<LineFrameView> {
public:
    static constexpr double kMargin = 10;
    static constexpr double kArrowHeadSize = 6;

    static Ref<ExampleLine> init(GraphicsRect frame = {});
    double GetFrameMargin(double) const override { return kMargin; }
    double getArrowHeadLength(KelmoComplexShapeWithLine*, bool) const override { return kArrowHeadSize; }
    double getArrowHeadWidth(KelmoComplexShapeWithLine*, bool) const override { return kArrowHeadSize; }
    // The ends where the stroke lies: a preview's origin is its parent's,
    // so a line placed away from the margin has its heads moved with it.
    bool getStartPoint(GraphicsPoint* outStart, GraphicsPoint* outEnd) const override;

private:
    using ExampleFrame::ExampleFrame;
};

class ExampleRectangle final : public ExampleFrame<RectangleFrameView> {
public:
    static Ref<ExampleRectangle> init(GraphicsRect frame = {});

private:
    using ExampleFrame::ExampleFrame;
};

class ExampleComplexShape final : public ExampleFrame<ComplexShapeFrameView> {
public:
    static Ref<ExampleComplexShape> init(GraphicsRect frame = {});

private:
    using ExampleFrame::ExampleFrame;
};

class ExampleTriangle final : public ExampleFrame<TriangleFrameView> {
public:
    static Ref<ExampleTriangle> init(GraphicsRect frame = {});

private:
    using ExampleFrame::ExampleFrame;
};

class ExamplePolygon final : public ExampleFrame<PolygonFrameView> {
public:
    static Ref<ExamplePolygon> init(GraphicsRect frame = {});

private:
    using ExampleFrame::ExampleFrame;
};

class ExampleEllipse final : public ExampleFrame<EllipseFrameView> {
public:
    static Ref<ExampleEllipse> init(GraphicsRect frame = {});

private:
    using ExampleFrame::ExampleFrame;
};

// Shows the styled frame's bitmap (CopyImageFromImageFrameView) without
// decoding the picture again.
class ExampleImage final : public ExampleFrame<ImageFrameView> {
public:
    static constexpr double kMargin = 1;

    static Ref<ExampleImage> init(GraphicsRect frame = {});
    double GetFrameMargin(double) const override { return kMargin; }

private:
    using ExampleFrame::ExampleFrame;
};

// The preview a chooser makes for an object of this kind, bound to it, with
// the delegate set and the preview its own parent frame; none for a kind
// that has no preview (a parallelogram, a group, a table).
RefPtr<BaseOfficeDocumentFrameView> MakeExampleFrame(
    KelmoObjectBase& object, BaseOfficeDocumentFrameViewDelegate* delegate);

} // namespace kelmo
