#pragma once

// The frame of rectangles, rounded rectangles and text boxes. It paints as
// every shape does: rounded corners come with the object's display paths.
// The prompt of empty slide placeholders and the fitting of text
// watermarks need the shape's text view and come with it.

#include "App/Classes/UI/ShapeFrameView.h"

namespace kelmo {

class RectangleFrameView : public ShapeFrameView {
public:
    static RefPtr<RectangleFrameView> initWithFrame(GraphicsRect frame);

    // The font size that makes a watermark's one line, measuring
    // measured at size, fill the frame's width or height, whichever comes
    // first. A measure that is not positive (empty text) or a frame side
    // of no size leaves that side's factor 1; the answer never passes the
    // largest size a font takes.
    static double FittedWatermarkFontSize(GraphicsSize frame, GraphicsSize measured, double size);
    static constexpr double kMaximumFontSize = 1638;

protected:
    using ShapeFrameView::ShapeFrameView;
};

} // namespace kelmo
