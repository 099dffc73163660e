// How the table overlay draws: the two tracks with their two-part grey
// gradient, the three round buttons, and the selected region's triple
// outline with its row or column handle.

#include "App/Classes/WordProcessor/Overlay/TableSelectionOverlayView.h"

#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsGradient.h"

namespace kelmo {

namespace {

// Shared by the tracks and the selection's handles through AddRoundedRect.
constexpr double kCornerRadius = 3;
constexpr GraphicsColor kTrackLine { 0.3, 0.3, 0.3, 0.5 };
constexpr GraphicsColor kButtonFill { 0.3, 0.3, 0.3, 0.9 };
constexpr GraphicsColor kButtonMark { 0.8, 0.8, 0.8, 1 };
constexpr GraphicsColor kOuterLine { 0.4, 0.4, 0.6, 1 };
constexpr GraphicsColor kInnerLine { 0.3, 0.5, 1.0, 1 };
constexpr GraphicsColor kGripLine { 0.1, 0.1, 0.3, 1 };

CGRect ToCG(GraphicsRect r)
{
    return CGRectMake(r.x, r.y, r.width, r.height);
}

// A negative amount grows the rectangle on all four sides: { 10, 10, 20, 20 } by -1 becomes { 9,
// 9, 22, 22 }.
GraphicsRect Inset(GraphicsRect r, double by)
{
    return { r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by };
}

// Adds the outline to the context without painting it, so the caller chooses whether to clip to it
// or stroke it.
void AddRoundedRect(GraphicsContext& context, GraphicsRect rect)
{
    Ref<CGMutablePath> path = CGMutablePath::Create();
    MakeRoundedRectPath(*path, ToCG(rect), kCornerRadius);
    path->AddToContext(context);
}

// Fills with the context's current fill colour, which the caller sets first.
void FillTriangle(GraphicsContext& context, GraphicsPoint a, GraphicsPoint b, GraphicsPoint c)
{
    context.BeginPath();
    context.MoveTo(a.x, a.y);
    context.LineTo(b.x, b.y);
    context.LineTo(c.x, c.y);
    context.ClosePath();
    context.FillPath();
}

// Uses the current stroke colour and line width, so both have to be set before the call.
void StrokeLine(GraphicsContext& context, GraphicsPoint a, GraphicsPoint b)
{
    context.BeginPath();
    context.MoveTo(a.x, a.y);
    context.LineTo(b.x, b.y);
    context.StrokePath();
}

} // namespace

// The rectangle passed in is ignored and the whole overlay is drawn each time. The order is the
// stacking order: buttons lie over the tracks, and the selection comes last, over both.
void TableSelectionOverlayView::drawRect(const GraphicsRect&)
{
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!context)
        return;
    // The background is clear: no default content under the tracks.
    context->SaveState();
    drawLeftTrack(*context);
    drawTopTrack(*context);
    drawCircularOrigin(*context);
    drawColumnCircle(*context);
    drawRowCircle(*context);
    if (selectionVisible)
        drawSelection(*context);
    context->RestoreState();
}

// Paints the rectangle as two gradients that meet in the middle, shaded downwards or from left to
// right. It touches neither the corners nor an outline, so a caller that wants rounded corners
// clips beforehand.
void TableSelectionOverlayView::drawRectangularGradient(
    GraphicsContext& context, GraphicsRect rect, bool topToBottom, bool highlight)
{
    // The four gradients are made on the first call and reused by later ones. The normal pair
    // jumps from 0.8 to 0.7 grey at the middle, which gives the track its crease, while the
    // highlight pair meets in the same blue.
    static const Ref<GraphicsGradient> normalFirst
        = GraphicsGradient::Create({ { 0.9, 0.9, 0.93, 1 }, { 0.8, 0.8, 0.83, 1 } }, { 0, 1 });
    static const Ref<GraphicsGradient> normalSecond
        = GraphicsGradient::Create({ { 0.7, 0.7, 0.73, 1 }, { 0.9, 0.9, 0.93, 1 } }, { 0, 1 });
    static const Ref<GraphicsGradient> highlightFirst
        = GraphicsGradient::Create({ { 0.5, 0.7, 1.0, 1 }, { 0.3, 0.5, 0.9, 1 } }, { 0, 1 });
    static const Ref<GraphicsGradient> highlightSecond
        = GraphicsGradient::Create({ { 0.3, 0.5, 0.9, 1 }, { 0.25, 0.45, 0.85, 1 } }, { 0, 1 });
    const GraphicsGradient& first = highlight ? *highlightFirst : *normalFirst;
    const GraphicsGradient& second = highlight ? *highlightSecond : *normalSecond;
    GraphicsGradientExtend extend;
    // Carries each gradient's first colour on ahead of its start point. For the second gradient
    // that region is the first half, so the clip below is what keeps the first half visible.
    extend.before = true;
    const GraphicsPoint start { rect.x, rect.y };
    // With y 0 and height 20, a downward gradient has its middle at 10 and its end at 20. The
    // other coordinate stays fixed, so the shading runs straight along one axis.
    const GraphicsPoint middle = topToBottom ? GraphicsPoint { rect.x, rect.y + rect.height / 2 }
                                             : GraphicsPoint { rect.x + rect.width / 2, rect.y };
    const GraphicsPoint end
        = topToBottom ? GraphicsPoint { rect.x, rect.y + rect.height } : GraphicsPoint { rect.x + rect.width, rect.y };
    // The second half paints over the first from the middle on.
    context.SaveState();
    context.ClipToRect(topToBottom ? GraphicsRect { rect.x, rect.y, rect.width, rect.height / 2 }
                                   : GraphicsRect { rect.x, rect.y, rect.width / 2, rect.height });
    context.DrawLinearGradient(first, start, middle, extend);
    context.RestoreState();
    context.SaveState();
    context.ClipToRect(topToBottom ? GraphicsRect { rect.x, rect.y + rect.height / 2, rect.width, rect.height / 2 }
                                   : GraphicsRect { rect.x + rect.width / 2, rect.y, rect.width / 2, rect.height });
    context.DrawLinearGradient(second, middle, end, extend);
    context.RestoreState();
}

namespace {

void DrawTrack(GraphicsContext& context, GraphicsRect track, bool topToBottom)
{
    context.SaveState();
    context.SetAntialias(false);
    AddRoundedRect(context, Inset(track, -1));
    context.Clip();
    TableSelectionOverlayView::drawRectangularGradient(context, track, topToBottom, false);
    // The outline is added anew at the track's own size, since the path used for the clip was the
    // larger one.
    AddRoundedRect(context, track);
    context.SetLineWidth(1);
    context.SetStrokeColor(kTrackLine);
    context.StrokePath();
    context.RestoreState();
}

} // namespace

void TableSelectionOverlayView::drawLeftTrack(GraphicsContext& context)
{
    // Shaded from left to right, across the track's width; the top track is shaded downwards
    // instead.
    DrawTrack(context, GetLeftTrackRect(), false);
}

void TableSelectionOverlayView::drawTopTrack(GraphicsContext& context)
{
    DrawTrack(context, GetTopTrackRect(), true);
}

void TableSelectionOverlayView::drawCircularBaseForRect(GraphicsContext& context, GraphicsRect rect)
{
    context.SetFillColor(kButtonFill);
    // The disc is drawn one unit inside the button's rectangle and the ring one unit outside it,
    // which leaves a gap between them: a button 20 wide gets a disc of 18 and a ring of 22.
    context.FillEllipse(Inset(rect, 1));
    context.SetStrokeColor(kTrackLine);
    context.BeginPath();
    const GraphicsRect outer = Inset(rect, -1);
    // A full turn from 0 to 2 pi, so the arc closes on itself as a whole ellipse.
    context.AddEllipticalArc(
        outer.x + outer.width / 2, outer.y + outer.height / 2, outer.width / 2, outer.height / 2, 0, 2 * M_PI);
    context.ClosePath();
    context.StrokePath();
}

void TableSelectionOverlayView::drawCircularOrigin(GraphicsContext& context)
{
    context.SetAntialias(true);
    const GraphicsRect button = originButtonRect();
    drawCircularBaseForRect(context, button);
    context.SetFillColor(kButtonMark);
    // The mark is a smaller disc in the middle: a button 20 wide leaves a dot 10 wide.
    context.FillEllipse(Inset(button, 5));
}

void TableSelectionOverlayView::drawColumnCircle(GraphicsContext& context)
{
    context.SetAntialias(true);
    const GraphicsRect b = columnButtonRect();
    drawCircularBaseForRect(context, b);
    context.SetFillColor(kButtonMark);
    // Two triangles 5 wide and 8 high, 2 apart, the pair centred.
    const double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    // Half of the pair's total width, 5 + 2 + 5 = 12. With cx at 50 the first triangle spans 44 to
    // 49 and the second 51 to 56.
    const double left = cx - 6;
    // The first triangle has its tip at the left and the second at the right, so the pair points
    // outwards along the row of columns.
    FillTriangle(context, { left, cy }, { left + 5, cy - 4 }, { left + 5, cy + 4 });
    FillTriangle(context, { left + 7, cy - 4 }, { left + 7, cy + 4 }, { left + 12, cy });
}

void TableSelectionOverlayView::drawRowCircle(GraphicsContext& context)
{
    context.SetAntialias(true);
    const GraphicsRect b = rowButtonRect();
    drawCircularBaseForRect(context, b);
    context.SetFillColor(kButtonMark);
    const double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    // The column button's layout turned upright: with cy at 50 the upper triangle spans 44 to 49
    // and points up, the lower one 51 to 56 and points down.
    const double top = cy - 6;
    FillTriangle(context, { cx, top }, { cx - 4, top + 5 }, { cx + 4, top + 5 });
    FillTriangle(context, { cx - 4, top + 7 }, { cx + 4, top + 7 }, { cx, top + 12 });
}

void TableSelectionOverlayView::drawSelection(GraphicsContext& context)
{
    if (IsEmptyTableRegion(selectedRegion))
        return;
    GraphicsRect r = rectFromSelection(selectedRegion);
    context.SaveState();
    context.SetAntialias(false);
    context.SetLineWidth(1);
    context.SetStrokeColor(kOuterLine);
    context.StrokeRect(r);
    // Each outline lies one unit outside the one before. From { 100, 50, 80, 40 } the second is {
    // 99, 49, 82, 42 } and the third { 98, 48, 84, 44 }; r keeps the third, and the handles below
    // are placed from it.
    r = Inset(r, -1);
    context.SetStrokeColor(kInnerLine);
    context.StrokeRect(r);
    r = Inset(r, -1);
    context.SetStrokeColor(kOuterLine);
    context.StrokeRect(r);
    if (selectedRegion.colSelected) {
        // The column handle covers the full width of the outermost outline at its top edge, and is
        // painted over the lines already drawn there.
        const GraphicsRect handle { r.x, r.y, r.width, kTrackWidth };
        context.SaveState();
        AddRoundedRect(context, handle);
        context.Clip();
        drawRectangularGradient(context, handle, true, true);
        // Ends the clip to the rounded handle while keeping the line width and the antialias
        // setting made for the outlines, which the grip lines still use.
        context.RestoreState();
        if (canResizeRowsAndColumns) {
            context.SetStrokeColor(kGripLine);
            for (double dx : { 5.0, 8.0 }) {
                // Measured from the right edge: a handle with x 98 and width 84 ends at 182, so
                // the grip lines stand at 177 and 174.
                const double x = handle.x + handle.width - dx;
                StrokeLine(context, { x, handle.y + 5 }, { x, handle.y + handle.height - 5 });
            }
        }
    }
    // Tested separately from the column flag, so when both are set both handles are drawn and the
    // row's lies on top where they overlap.
    if (selectedRegion.rowSelected) {
        // Starts one unit in from the outermost outline, so its left edge falls on the middle one.
        const GraphicsRect handle { r.x + 1, r.y, kTrackWidth, r.height };
        context.SaveState();
        AddRoundedRect(context, handle);
        context.Clip();
        drawRectangularGradient(context, handle, false, true);
        context.RestoreState();
        if (canResizeRowsAndColumns) {
            context.SetStrokeColor(kGripLine);
            for (double dy : { 5.0, 8.0 }) {
                // Measured from the bottom edge: with y 48 and height 44 the handle ends at 92,
                // and the grip lines lie at 87 and 84.
                const double y = handle.y + handle.height - dy;
                StrokeLine(context, { handle.x + 5, y }, { handle.x + handle.width - 5, y });
            }
        }
    }
    context.RestoreState();
}

} // namespace kelmo
