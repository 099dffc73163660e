/*
 * Shows an enlarged picture of another view around a touch point, in a round loupe or a
 * rectangular one with a pointer below. Setting the touch point also places the loupe, shifted by
 * its offsets. Each draw renders the magnified view afresh into an offscreen image, which is then
 * clipped to the loupe's shape and combined with its frame. The style chosen decides the size, the
 * magnification and whether a text view adds its selection or its caret.
 */
#include "App/Classes/UI/Loupe/NewMagnifierView.h"

#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Graphics/GraphicsPath.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {

// The device scale of a context (its pixels per user unit), 1 to 4.
double DeviceScale(const GraphicsContext& context)
{
    const GraphicsTransform ctm = context.GetCTM();
    // The length of the transformed x unit, so rotation does not matter: a = 0 and b = 2 still
    // give 2. The limits below also bound the size of the offscreen image.
    const double scale = std::hypot(ctm.a, ctm.b);
    return std::isfinite(scale) ? std::clamp(scale, 1.0, 4.0) : 1;
}

} // namespace

// The frame passed in is ignored; the loupe starts at the circle's size.
Ref<NewMagnifierView> NewMagnifierView::viewWithFrame(GraphicsRect)
{
    return adoptRef(new NewMagnifierView({ 0, 0, kCircleSize, kCircleSize }));
}

NewMagnifierView::NewMagnifierView(GraphicsRect frame) : UIView(frame)
{
    setOpaque(false);
    setBackgroundColor(GraphicsColor { 0, 0, 0, 0 });
    setUserInteractionEnabled(false);
    // Round, at (0, 0, 100, 100) until the first touch moves it.
    m_touchPoint = center();
}

void NewMagnifierView::setSelectionStyle(bool selection)
{
    m_selectionStyle = selection;
    const GraphicsRect b = bounds();
    setBounds({ b.x, b.y, selection ? kSelectionWidth : kCircleSize, selection ? kSelectionHeight : kCircleSize });
    setTouchPoint(m_touchPoint);
    setNeedsDisplay();
}

void NewMagnifierView::setTouchPoint(GraphicsPoint point)
{
    // A point that is not finite leaves the loupe where it was. The clamp below would let NaN
    // through to the centre.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    m_touchPoint = { std::clamp(point.x, -kMaxTouch, kMaxTouch), std::clamp(point.y, -kMaxTouch, kMaxTouch) };
    setCenter({ m_touchPoint.x - m_xOffset, m_touchPoint.y - m_yOffset });
}

double NewMagnifierView::magnification() const
{
    if (!m_selectionStyle)
        return kCircleMagnification;
    // Divides by the line height so that small and large text look equally tall in the loupe,
    // until the limits below apply. A line of kMagnifiedLineHeight gets exactly
    // kSelectionMagnification, one twice as tall gets half. Without a positive height the plain
    // factor is used.
    const double scale
        = m_lineHeight > 0 ? kSelectionMagnification * kMagnifiedLineHeight / m_lineHeight : kSelectionMagnification;
    return std::clamp(scale, kMinScale, kMaxScale);
}

RefPtr<GraphicsImage> NewMagnifierView::magnifiedImage(double scale) const
{
    const GraphicsSize size { bounds().width, bounds().height };
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext(size, scale);
    if (!image)
        return nullptr;
    // Filled first, so parts of the loupe that reach past the view's edge, or a loupe with no
    // view, show the background colour.
    image->SetFillColor(GraphicsColorFromCOLORREF(m_background));
    image->FillRect({ 0, 0, size.width, size.height });
    const double s = magnification();
    const GraphicsRect f = frame();
    // The touch point at the middle (for the rectangular loupe, a line
    // height lower), enlarged and flipped for drawing the image later.
    image->TranslateCTM(f.width / 2, f.height / 2 + (m_selectionStyle ? m_lineHeight : 0));
    image->ScaleCTM(s, -s);
    if (m_viewref) {
        const GraphicsRect source = m_viewref->bounds();
        // Given last, so it acts first on what is drawn: the touch point moves to the origin, is
        // enlarged there and then goes to the middle. With s = 2, a point 10 right of the touch
        // lands 20 right of the middle.
        image->TranslateCTM(-(m_touchPoint.x - source.x), -(m_touchPoint.y - source.y));
        // Holds the view until drawing ends, even if m_viewref is cleared meanwhile.
        Ref<UIView> keep(*m_viewref);
        keep->renderInContext(*image);
        if (auto* text = dynamic_cast<MagnifiedTextView*>(keep.get())) {
            if (m_selectionStyle) {
                // drawSelection takes no context, so the image has to be the current one while it
                // runs. The push and pop must stay paired.
                GraphicsContext::PushCurrent(*image);
                text->drawSelection();
                GraphicsContext::PopCurrent();
            } else {
                text->drawCaretInContext(*image);
            }
        }
    }
    return image->CreateImageSnapshot();
}

void NewMagnifierView::drawRect(const GraphicsRect& dirty)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    if (m_selectionStyle)
        drawRectForRectangularLoop(*context, dirty);
    else
        drawRectForCircleLoop(*context, dirty);
}

void NewMagnifierView::didMoveToSuperview()
{
    UIView::didMoveToSuperview();
    // Cleared only on removal; a move to another superview keeps the magnified view.
    if (!superview())
        m_viewref = nullptr;
}

void NewMagnifierView::drawRectForCircleLoop(GraphicsContext& context, const GraphicsRect&)
{
    const GraphicsRect b = bounds();
    const GraphicsRect own { 0, 0, b.width, b.height };
    RefPtr<GraphicsImage> image = magnifiedImage(DeviceScale(context));
    context.SaveState();
    Ref<GraphicsPath> disc = GraphicsPath::Create();
    // Inset by 2 so the picture's edge stays inside the ring, which is drawn after the clip is
    // lifted.
    disc->AddEllipse({ 2, 2, own.width - 4, own.height - 4 });
    context.BeginPath();
    context.AddPath(*disc);
    context.Clip();
    if (image)
        context.DrawImage(own, *image);
    context.RestoreState();
    if (RefPtr<UIImage> ring = imageNamed("loop.png"))
        kelmo::drawInRect(*ring, CGRectMake(own.x, own.y, own.width, own.height), context);
}

void NewMagnifierView::drawRectForRectangularLoop(GraphicsContext& context, const GraphicsRect&)
{
    const GraphicsRect b = bounds();
    const GraphicsRect own { 0, 0, b.width, b.height };
    RefPtr<GraphicsImage> image = magnifiedImage(DeviceScale(context));
    // The frame lies 4 outside this area, at (2, 0, 136, 40), and its pointer reaches 12 lower, to
    // y = 52. The image is drawn at full loupe size, so the clip shows a window of it rather than
    // squeezing it in.
    const GraphicsRect content { own.x + 6, own.y + 4, 128, 32 };
    drawRectangularFrame({ content.x - 4, content.y - 4, content.width + 8, content.height + 8 }, context);
    context.SaveState();
    context.ClipToRect(content);
    if (image)
        context.DrawImage(own, *image);
    context.RestoreState();
}

// Only adds the outline to the context's path; the caller begins the path and then fills, clips or
// strokes it.
void NewMagnifierView::makeRectangularFramePath(GraphicsContext& context, const GraphicsRect& rect, double radius)
{
    // At most half the shorter side, so the corner arcs cannot overlap: a height of 6 cuts a
    // radius of 5 to 3.
    const double r = std::max(0.0, std::min({ radius, rect.width / 2, rect.height / 2 }));
    const double left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
    const double mid = rect.x + rect.width / 2;
    Ref<GraphicsPath> path = GraphicsPath::Create();
    path->MoveTo(left, top + r);
    path->AddArcToPoint(left, top, left + r, top, r);
    path->LineTo(right - r, top);
    path->AddArcToPoint(right, top, right, top + r, r);
    path->LineTo(right, bottom - r);
    path->AddArcToPoint(right, bottom, right - r, bottom, r);
    // The pointer is 12 wide and 12 high, centred on the bottom edge; it lies outside rect.
    path->LineTo(mid + 6, bottom);
    path->LineTo(mid, bottom + 12);
    path->LineTo(mid - 6, bottom);
    path->LineTo(left + r, bottom);
    path->AddArcToPoint(left, bottom, left, bottom - r, r);
    path->Close();
    context.AddPath(*path);
}

void NewMagnifierView::drawRectangularFrame(const GraphicsRect& rect, GraphicsContext& context)
{
    const GraphicsColor black { 0, 0, 0, 1 };
    context.SaveState();
    context.SetStrokeColor(black);
    context.SetFillColor(black);
    context.BeginPath();
    makeRectangularFramePath(context, rect, 5);
    // Set for this fill alone and cleared after it, so the gradient and the outlines cast no
    // shadow. The gradient then covers the black.
    context.SetShadow({ 0, 4 }, 4, GraphicsColor { 0, 0, 0, 1.0 / 3 });
    context.FillPath();
    context.ClearShadow();

    context.SaveState();
    context.BeginPath();
    makeRectangularFramePath(context, rect, 5);
    context.Clip();
    // The gradient helper takes no context and paints into the current one. Its end point lies 12
    // below the rectangle so the shading runs on to the pointer's tip.
    GraphicsContext::PushCurrent(context);
    const double midX = rect.x + rect.width / 2;
    FillBetweenPointsWithGradient({ 0.9, 0.9, 0.93, 1, 0.8, 0.8, 0.83, 1 }, CGPoint { midX, rect.y },
        CGPoint { midX, rect.y + rect.height + 12 });
    GraphicsContext::PopCurrent();
    context.RestoreState();

    // Stroked after the clip is restored, which would otherwise cut off the outer half of the
    // line.
    context.BeginPath();
    makeRectangularFramePath(context, rect, 5);
    context.StrokePath();

    Ref<CGMutablePath> inner = CGMutablePath::Create();
    // Inset by 4, this outline follows the edge of the picture area.
    MakeRoundedRectPath(*inner, CGRectMake(rect.x + 4, rect.y + 4, rect.width - 8, rect.height - 8), 2);
    context.BeginPath();
    inner->AddToContext(context);
    context.StrokePath();
    context.RestoreState();
}

} // namespace kelmo
