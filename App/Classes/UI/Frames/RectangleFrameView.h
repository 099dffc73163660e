#pragma once

// The frame of rectangles, rounded rectangles and text boxes. It paints as
// every shape does: rounded corners come with the object's display paths.
// An empty slide placeholder shows its prompt, laid out by a second text
// view that never joins the view tree and drawn as a picture cached until
// the next layout pass, inside a light grey outline. A text watermark set
// to fit gets the font size that makes its one line fill the text frame.

#include "App/Classes/UI/Frames/ShapeFrameView.h"

namespace kelmo {

class DocumentBase;
class GraphicsImage;

class RectangleFrameView : public ShapeFrameView {
public:
    static RefPtr<RectangleFrameView> initWithFrame(GraphicsRect frame);
    ~RectangleFrameView() override;

    // The shape's binding, then the placeholder's text view and the
    // watermark's fitting.
    void SetDorvelObjectBase(KelmoObjectBase* object) override;

    // ---- Placeholder prompt ----
    // The prompt to show: a copy of the document; the document itself is
    // not kept.
    void setPlaceholderDocument(DocumentBase& document);
    ShapeTextView* placeholderTextView() const { return m_placeholderTextView.get(); }
    void SetPixelsPerLogicalUnit(double pixels) override;
    void setScaleFactor(double scale) override;
    void layoutSubviews() override;
    // The prompt as a picture at one pixel per view unit, rendered on first
    // need after each layout pass.
    GraphicsImage* GetPlaceholderImage();
    // An empty placeholder not being edited, taking touches, and not inside
    // an ordinary group or a table cell.
    bool showsPlaceholderPrompt();
    void drawOtherAfter(const GraphicsRect& dirty) override;

    // ---- Watermark ----
    // The rectangle's text takes the font size that fits its one line into
    // the text frame.
    void adjustWatermarkTextSizeToFitRect(KelmoGraphicObjectBase& rectangle, GraphicsRect textFrame);
    // The font size that makes a watermark's one line, measuring
    // measured at size, fill the frame's width or height, whichever comes
    // first. A measure that is not positive (empty text) or a frame side
    // of no size leaves that side's factor 1; the answer never passes the
    // largest size a font takes.
    static double FittedWatermarkFontSize(GraphicsSize frame, GraphicsSize measured, double size);
    static constexpr double kMaximumFontSize = 1638;

protected:
    using ShapeFrameView::ShapeFrameView;

private:
    RefPtr<GraphicsImage> m_placeholderImageCache;
    RefPtr<ShapeTextView> m_placeholderTextView;
};

} // namespace kelmo
