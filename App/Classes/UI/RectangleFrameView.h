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

protected:
    using ShapeFrameView::ShapeFrameView;
};

} // namespace kelmo
