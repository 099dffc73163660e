#pragma once

// The frame of every drawing object the engine describes as paths with a
// fill and an outline. It paints the object itself: each display path is
// turned into a platform path inside the object's rectangle (flips, arcs,
// paths with their own size) and handed to a PathAction that fills it and
// then strokes it; pictures draw between the two passes (drawOther). The
// drop shadow is the layer's, the reflection an image view below the
// shape masked by a fading gradient, and the opacity the fill's.
//
// The shape's text lies in a ShapeTextView above the drawing, placed in
// the text frame (the text rectangle less the insets), anchored, turned
// and, on a word-processing page, clipped to the frame.

#include "App/Classes/UI/Frames/AnimatableFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"

#include <array>
#include <vector>
#include <optional>

// The initWithFrame of a frame kind with the dotted outline (type 2): none
// for a rectangle no frame can take.
#define KELMO_FRAME_KIND_INIT(Kind)                                                                                    \
    RefPtr<Kind> Kind::initWithFrame(GraphicsRect frame)                                                               \
    {                                                                                                                  \
        if (!IsAcceptableRect(frame))                                                                                  \
            return nullptr;                                                                                            \
        RefPtr<Kind> view = adoptRef(new Kind(frame));                                                                 \
        view->setFrameType(2);                                                                                         \
        return view;                                                                                                   \
    }

namespace kelmo {

class GraphicsPath;
class KelmoFillStyle;
class KelmoPath;
class PathAction;

class ShapeFrameView : public AnimatableFrameView, public ShapeTextViewDelegate {
public:
    static RefPtr<ShapeFrameView> initWithFrame(GraphicsRect frame);

    // Binding: the layer shadow from the object's shadow style, and the
    // opacity.
    void SetDorvelObjectBase(KelmoObjectBase* object) override;

    double shapeOpacity = 1;
    bool takingSnapshot = false;
    bool editing = false;
    bool clipTextToBounds = false;

    // ---- The shape's text ----
    // The text view, made on first need: a shape bound without text gets
    // none until its text is asked for or shows (a slide of many shapes
    // then costs about what its model does).
    ShapeTextView* GetShapeTextView() { return shapeTextView(); }
    ShapeTextView* shapeTextView();
    // The text view only if made; never makes one.
    ShapeTextView* madeShapeTextView() const { return m_shapeTextView.get(); }
    // The text box in this frame's coordinates: the text rectangle less
    // the insets, never negative; for turned text the box of the turned
    // frame.
    GraphicsRect GetTextFrame();
    // Degrees the text turns by against the frame.
    float getTextRotationAngle();
    void AddTransforms() override;
    void DoPositionShapeTextView(bool flag);
    void positionShapeTextView() { DoPositionShapeTextView(true); }
    void DoPositionShapeTextView(ShapeTextView& textView, bool flag);
    int32_t GetVerticalAlign() const override { return m_eVerticalAlign; }
    void SetVerticalAlign(int32_t value) override;
    void textChangedInShapeTextView() override
    {
        // The trial layouts of a fit report their own changes.
        if (!m_fittingText)
            m_fittedFor.reset();
        positionShapeTextView();
    }
    KelmoGraphicObjectBase* shapeOfTextView() const override;
    bool TextMayNotWrapInShapeTextTemp() const override { return true; }
    bool parentLetsTextStayUnwrapped() const override
    {
        return parentFrame() ? parentFrame()->TextMayNotWrapInShapeTextTemp() : true;
    }
    bool IsEditingText() const { return editing; }
    void EditShapeTextAtPoint(GraphicsPoint point);
    void EditShapeText() { EditShapeTextAtPoint({ 0, 0 }); }
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void shapeTextViewDidResignFirstResponder(ShapeTextView& textView) override;
    virtual void didStartEditing() { }
    virtual void didFinishEditing() { }
    void SetTextScaleFactor(double factor);
    double GetTextScaleFactor() const { return m_fTextScaleFactor; }
    // The shrink an overflowing autofit body is drawn at; 1 otherwise.
    double GetFitScale() const { return m_fFitScale; }
    virtual void SetPixelsPerLogicalUnit(double pixels);
    // Draws the text view into a context in this frame's coordinates.
    void drawShapeText(GraphicsContext& context);
    // Where frames are drawn straight into a context (no layers): the
    // shadow the layer holds, cast by the shape's fill (its outline when it
    // has none) and thrown the layer's offset, given here in the context's
    // base units, under the drawing.
    void drawShadowInContext(GraphicsContext& context, GraphicsSize offset, double blur);
    // Where each line of a text effect is drawn in box: measured gives each
    // line's advance width and line height. Fit 1 stretches every line to
    // the box's width, the lines sharing its height; fit 2 scales all lines
    // by one factor (the largest that fits), centred. Lines of no width
    // keep their band but get an empty rectangle.
    static std::vector<GraphicsRect> LetterLineBoxes(
        GraphicsRect box, const std::vector<GraphicsSize>& measured, int fit);

    void drawRect(const GraphicsRect& dirty) override;
    // Between the fill and the stroke pass, and after everything.
    virtual void drawOther(const GraphicsRect&) { }
    virtual void drawOtherAfter(const GraphicsRect&) { }
    void constructPathForShape(GraphicsContext& context, PathAction& action);
    virtual void renderPathForPoints(GraphicsRect rect, PathAction& action, GraphicsContext& context);
    // One engine path into the context's current path (mirrored by the
    // object's flips) or, without a context, into targetPath (unflipped).
    void constructPathFromKelmoPath(const KelmoPath& path, GraphicsRect rect, GraphicsContext* context,
        GraphicsPath* targetPath, KelmoObjectBase* object) const;

    GraphicsColor shapeFillColor() const;
    GraphicsColor shapeStrokeColor() const;
    double GetBorderWidth() const;
    virtual double GetOpacity() const;
    void SetOpacity(double opacity);
    virtual bool ShapeMayBeFilled() const { return true; }
    // Whether the fill pass paints this fill; a frame that draws the
    // fill's picture itself leaves it out.
    virtual bool fillPassPaints(const KelmoFillStyle&) const { return true; }
    virtual bool SupportsEmbeddedText() const { return true; }
    virtual bool supportsExtendedFrame() const { return false; }
    bool isExternalDisplay() const;

    void drawShadow(KelmoObjectBase* object);
    bool hasReflection() const;
    void layoutSubviews() override;
    void layoutReflectionLayer();
    void updateReflectionImage();
    UIView* reflectionView() const { return m_reflectionView.get(); }
    UIView* reflectionMaskView() const { return m_reflectionMaskView.get(); }

    GraphicsRect GetRectInner() const;
    // This frame's origin in the coordinates its delegate measures objects
    // in: frames inside a diagram add the diagram's origin. Origins are
    // taken before the views' turns.
    GraphicsPoint GetFrameOffsetRelativeToParentOrigin() const override;
    GraphicsRect GetBoundingBox() const override;
    double GetFrameMargin(double scale) const override;
    void handlePositionWillChange() override { m_cachedMargin.reset(); }
    void frameExtentWillChange() override { m_cachedMargin.reset(); }
    void setScaleFactor(double scale) override;
    void didRotate() override { setNeedsLayout(); }
    UIView* hitTest(GraphicsPoint point, UIEvent* event) override;

    bool shouldDrawFrame() const override;
    bool shouldDrawHandles() const override;
    bool IsGrouped() const;

    void addCustomMenuItems() override;
    bool canPerformAction(const std::string& action, Object* sender) override;
    void deleteAction();
    Object* getHyperlink() const;
    void openFieldURL();

    static constexpr const char* kDeleteAction = "delete:";
    static constexpr const char* kOpenFieldURLAction = "openFieldURL";

protected:
    explicit ShapeFrameView(GraphicsRect frame);

private:
    // Makes the text view (once).
    void setupShapeTextView();
    // Whether the bound shape has text to show (a placeholder counts: its
    // prompt is placed by this view), so the view is made at once.
    bool shapeShowsText() const;
    // A text effect's letters as filled outlines filling the inner rect.
    void drawLetters(GraphicsContext& context, KelmoGraphicObjectBase& shape);
    // Makes the view where text reached the shape after binding.
    void setupShapeTextViewForText();
    // Makes the view now and lays it out.
    void makeShapeTextView();
    void placeShapeTextView(ShapeTextView& textView, bool flag);
    // The text view's frame, set outside its transform.
    static void setTextViewFrame(ShapeTextView& textView, const GraphicsRect& frame);
    // A body set to shrink on overflow (normal autofit) whose text is
    // taller than its frame: laid out smaller, sizes, spacing and indents
    // alike, at the largest trial scale under which it fits.
    void shrinkTextToFitFrame(ShapeTextView& textView, bool flag);
    void setFitScale(ShapeTextView& textView, double scale, bool flag);

    int32_t m_eVerticalAlign = 0;
    double m_fTextScaleFactor = 1;
    // The overflow shrink's scale, on top of the text scale.
    double m_fFitScale = 1;
    // Set while trial layouts run: they place the view again themselves.
    bool m_fittingText = false;
    // Set while a centred block is laid out on two widths: the layouts'
    // own calls to place the text wait for the one placing it.
    bool m_centringText = false;
    // The frame width, the block's width, the text's length and scale a
    // centred block was found for.
    std::optional<std::array<double, 4>> m_centredFor;
    // The frame height, width and text length the fit scale was found for:
    // placing the same text in the same frame again keeps it.
    std::optional<std::array<double, 3>> m_fittedFor;
    RefPtr<ShapeTextView> m_shapeTextView;
    mutable std::optional<float> m_cachedMargin;
    // The inner rectangle asks for the margin again while it is worked out.
    mutable bool m_measuringMargin = false;
    RefPtr<UIView> m_reflectionView;
    RefPtr<UIView> m_reflectionMaskView;
    RefPtr<GraphicsImage> m_reflectionImage;
};

// The small kinds that change only the outline kind, and the preset shapes
// whose geometry may reach outside their box.
class EllipseFrameView : public ShapeFrameView {
public:
    static RefPtr<EllipseFrameView> initWithFrame(GraphicsRect frame);

protected:
    using ShapeFrameView::ShapeFrameView;
};

class TriangleFrameView : public ShapeFrameView {
public:
    static RefPtr<TriangleFrameView> initWithFrame(GraphicsRect frame);

protected:
    using ShapeFrameView::ShapeFrameView;
};

class PolygonFrameView : public ShapeFrameView {
public:
    static RefPtr<PolygonFrameView> initWithFrame(GraphicsRect frame);

protected:
    using ShapeFrameView::ShapeFrameView;
};

class ComplexShapeFrameView : public ShapeFrameView {
public:
    static RefPtr<ComplexShapeFrameView> initWithFrame(GraphicsRect frame);
    bool supportsExtendedFrame() const override { return true; }

protected:
    using ShapeFrameView::ShapeFrameView;
};

} // namespace kelmo
