/*
 * Draws the arrowheads at both ends of a line or a callout's pointer, and works out where those
 * ends lie in view units. The drawing passes of the two derived frames call drawLine, which asks
 * the virtual getStartPoint for the tips, sizes each head from its size class and the line's
 * thickness, has constructArrowPath build the outline and then fills or strokes it. A callout
 * overrides getStartPoint to read its pointer path, so the same drawLine serves both. Nothing is
 * cached: the attached object is looked up again on each call, and without one of the right type
 * no head is drawn.
 */
#include "App/Classes/UI/Frames/ComplexShapeWithLineFrameView.h"

#include "App/Classes/UI/Frames/PathAction.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/OfficeBinary/OfficeBinaryHelper.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPath.h"

#include <cmath>

namespace kelmo {

namespace {

// Radians in a full turn, used by drawLine to convert stored angles from degrees.
constexpr double kFullTurn = 6.28318530717958;
constexpr double kMiterLimit = 30;

// These values are compared directly with the style numbers the line object reports, so they must
// not be renumbered.
enum ArrowheadStyle : int32_t {
    kArrowheadOpen = 1,
    kArrowheadStealth = 2,
    kArrowheadDiamond = 3,
    kArrowheadOval = 4,
    kArrowheadNone = 5,
    kArrowheadTriangle = 6,
};

// Turns NaN and infinities into 0 so that they can't spread through later arithmetic.
double Finite(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

KELMO_FRAME_KIND_INIT(ComplexShapeWithLineFrameView)

KelmoComplexShapeWithLine* ComplexShapeWithLineFrameView::lineObject() const
{
    // Null when nothing is attached or the object is of another type; callers have to check.
    return dynamic_cast<KelmoComplexShapeWithLine*>(dorvelItem());
}

// Turns point about centre, then mirrors the result about that same centre; the flips come after
// the turn, so they also reverse its apparent direction. With y growing downwards and an angle of
// π/2, a point 10 below the centre lands 10 to its right. An angle of 0 leaves just the mirroring,
// which is how the end-point methods use it.
GraphicsPoint ComplexShapeWithLineFrameView::translatedPoint(
    double angle, GraphicsPoint centre, GraphicsPoint point, bool flipX, bool flipY)
{
    const double dx = point.x - centre.x, dy = point.y - centre.y;
    const double c = std::cos(angle), s = std::sin(angle);
    double x = centre.x + dx * c + dy * s;
    double y = centre.y - dx * s + dy * c;
    if (flipX)
        x = 2 * centre.x - x;
    if (flipY)
        y = 2 * centre.y - y;
    return { x, y };
}

GraphicsPoint ComplexShapeWithLineFrameView::getPixelPoint(double x, double y) const
{
    KelmoObjectBase* object = dorvelItem();
    double l = 0, t = 0, r = 0, b = 0;
    bool fx = false, fy = false;
    if (object) {
        object->GetDisplayExtent(&l, &t, &r, &b);
        fx = object->GetDisplayFlipX();
        fy = object->GetDisplayFlipY();
    }
    // Mirrors about the middle of the extent: with a width of 100 and a horizontal flip, x = 0
    // becomes 100. Without an object the extent is zero and no flip is set, so the point passes
    // through to the unit conversion unchanged.
    const GraphicsPoint p = translatedPoint(0, { (r - l) / 2, (b - t) / 2 }, { x, y }, fx, fy);
    const double m = GetFrameMargin(getScaleFactor());
    return { UnitFromLogicalUnit(p.x) + m, UnitFromLogicalUnit(p.y) + m };
}

bool ComplexShapeWithLineFrameView::getStartPoint(GraphicsPoint* outStart, GraphicsPoint* outEnd) const
{
    KELMO_BASIC_ASSERT(outStart && "start");
    KELMO_BASIC_ASSERT(outEnd && "end");
    KelmoObjectBase* object = dorvelItem();
    if (!object)
        return false;
    double l = 0, t = 0, r = 0, b = 0;
    object->GetDisplayExtent(&l, &t, &r, &b);
    if (outStart)
        *outStart = getPixelPoint(0, 0);
    // The line runs from one corner of the extent to the opposite one, and the flips inside
    // getPixelPoint pick the diagonal. With a vertical flip alone, the start is at the lower left
    // and the end at the upper right.
    if (outEnd)
        *outEnd = getPixelPoint(r - l, b - t);
    return true;
}

double ComplexShapeWithLineFrameView::arrowSizeMultiple(double v)
{
    // Narrow, medium and wide on either reader's scale, as the savers
    // class them.
    static constexpr double kMultiples[] = { 2, 3, 5 };
    // The class indexes the table directly, so it has to be 0, 1 or 2.
    return kMultiples[OfficeBinaryHelper::ArrowSizeClass(v)];
}

double ComplexShapeWithLineFrameView::arrowBaseWidthInPoints(KelmoComplexShapeWithLine* object)
{
    // Heads of hairlines keep the size of a 0.7 mm line's.
    constexpr double kThinnest = 0.7 / 25.4 * 72;
    const double t = object && object->HasLineStyle_() ? object->GetLineStyle()->GetThickness() : 0;
    // The floor is about 1.98 points: a 1 point line gets heads sized for 1.98, a 3 point line for
    // 3. NaN fails the comparison and infinity the finite test, so both also end at the floor.
    return t > kThinnest && std::isfinite(t) ? t : kThinnest;
}

double ComplexShapeWithLineFrameView::getArrowHeadLength(KelmoComplexShapeWithLine* object, bool isStart) const
{
    if (!object)
        return 0;
    const double v = isStart ? object->GetStartArrowLength() : object->GetEndArrowLength();
    // For example, a medium head on a 3 point line is 3 * 3 = 9 points long before the conversion
    // to pixels.
    return PixelsFromPoints(arrowSizeMultiple(v) * arrowBaseWidthInPoints(object));
}

double ComplexShapeWithLineFrameView::getArrowHeadWidth(KelmoComplexShapeWithLine* object, bool isStart) const
{
    if (!object)
        return 0;
    const double v = isStart ? object->GetStartArrowWidth() : object->GetEndArrowWidth();
    return PixelsFromPoints(arrowSizeMultiple(v) * arrowBaseWidthInPoints(object));
}

int32_t ComplexShapeWithLineFrameView::GetStartArrowHeadStyle() const
{
    KelmoComplexShapeWithLine* object = lineObject();
    // Without an object the style is 0, for which constructArrowPath builds an empty path.
    return object ? object->GetStartArrowheadStyle() : 0;
}

int32_t ComplexShapeWithLineFrameView::GetEndArrowHeadStyle() const
{
    KelmoComplexShapeWithLine* object = lineObject();
    return object ? object->GetEndArrowheadStyle() : 0;
}

bool ComplexShapeWithLineFrameView::hasArrowHead(const DorvelArrowhead* arrowhead)
{
    // Both 0 and kArrowheadNone mean that there is no head; a true result also guarantees a
    // non-null pointer, which drawLine relies on when it dereferences it.
    return arrowhead && arrowhead->GetStyle() != 0 && arrowhead->GetStyle() != kArrowheadNone;
}

// Outlines are laid out for a head pointing straight up, with its body below the tip, and each
// point then goes through translatedPoint about the tip. An unknown style gives an empty path with
// filled still true, so callers must test for emptiness. The colour is set on the context here,
// which is why the caller has to save and restore the context's state.
Ref<GraphicsPath> ComplexShapeWithLineFrameView::constructArrowPath(
    GraphicsContext& context, int32_t style, GraphicsPoint tip, double L, double W, double a, bool& filled) const
{
    Ref<GraphicsPath> path = GraphicsPath::Create();
    KelmoComplexShapeWithLine* object = lineObject();
    const bool fx = object && object->GetDisplayFlipX(), fy = object && object->GetDisplayFlipY();
    const uint32_t colour = object && object->HasLineStyle_() ? object->GetLineStyle()->GetColor_() : 0x000000FF;
    const double x = tip.x, y = tip.y;
    // The end points were already mirrored with the shape; flipping about the tip mirrors the head
    // in place, so it still matches the line's direction.
    auto at = [&](double px, double py) { return translatedPoint(a, tip, { px, py }, fx, fy); };
    auto move = [&](double px, double py) {
        const GraphicsPoint p = at(px, py);
        path->MoveTo(p.x, p.y);
    };
    auto line = [&](double px, double py) {
        const GraphicsPoint p = at(px, py);
        path->LineTo(p.x, p.y);
    };
    filled = true;
    switch (style) {
    case kArrowheadOpen:
        move(x + W / 2, y + L);
        line(x, y);
        line(x - W / 2, y + L);
        SetStrokeColorWithCOLORREF(context, colour);
        filled = false;
        return path;
    case kArrowheadStealth:
        move(x, y);
        line(x + W / 2, y + L);
        // The notch sits halfway along the head, which sets this style apart from the plain
        // triangle.
        line(x, y + L / 2);
        line(x - W / 2, y + L);
        path->Close();
        break;
    case kArrowheadDiamond:
        // Centred on the end point rather than behind it, so a length of 10 reaches 5 past the
        // line's end.
        move(x - W / 2, y);
        line(x, y - L / 2);
        line(x + W / 2, y);
        line(x, y + L / 2);
        path->Close();
        break;
    case kArrowheadOval:
        // Upright whatever the line's direction.
        path->AddEllipse({ x - W / 2, y - L / 2, W, L });
        break;
    case kArrowheadTriangle:
        move(x, y);
        line(x + W / 2, y + L);
        line(x - W / 2, y + L);
        path->Close();
        break;
    default:
        return path;
    }
    SetFillColorWithCOLORREF(context, colour);
    return path;
}

void ComplexShapeWithLineFrameView::drawLine(const GraphicsRect&)
{
    KelmoComplexShapeWithLine* object = lineObject();
    GraphicsContext* context = GraphicsContext::GetCurrent();
    if (!object || !context)
        return;
    const DorvelArrowhead* startHead = object->GetStartArrowhead_();
    const DorvelArrowhead* endHead = object->GetEndArrowhead_();
    const bool s = hasArrowHead(startHead), e = hasArrowHead(endHead);
    // All the early returns come before SaveState, so each save is matched by the RestoreState at
    // the end.
    if (!s && !e)
        return;
    GraphicsPoint start, end;
    // Without end points (a callout whose pointer has no points) there is
    // nowhere to put a head: none is drawn rather than one at the corner.
    if (!getStartPoint(&start, &end))
        return;
    context->SaveState();
    const double thickness = object->HasLineStyle_() ? Finite(object->GetLineStyle()->GetThickness()) : 0;
    // The stroke's own width, as the outline pass converts it.
    context->SetLineWidth(thickness * PixelsFromPoints(1));
    SetStrokeColorWithCOLORREF(
        *context, object->HasLineStyle_() ? object->GetLineStyle()->GetColor_() : uint32_t(0x000000FF));
    // Width, stroke colour, join and miter limit matter just for the open head, which is stroked;
    // the other styles are filled.
    context->SetLineJoin(0);
    context->SetMiterLimit(kMiterLimit);
    auto head = [&](const DorvelArrowhead& arrowhead, int32_t style, GraphicsPoint tip, bool isStart) {
        const double w = getArrowHeadWidth(object, isStart), l = getArrowHeadLength(object, isStart);
        // Degrees become radians with the sign reversed, because translatedPoint turns the other
        // way. A stored 90 gives -π/2, which swings the body to the left of the tip, so an
        // unflipped head points right.
        const double a = Finite(arrowhead.GetAngle()) / -360 * kFullTurn;
        bool filled = true;
        Ref<GraphicsPath> path = constructArrowPath(*context, style, tip, l, w, a, filled);
        if (path->IsEmpty())
            return;
        // Drops any path left in the context, such as the first head's, before this outline is
        // added.
        context->BeginPath();
        context->AddPath(*path);
        if (filled)
            context->FillPath();
        else
            context->StrokePath();
    };
    if (s)
        head(*startHead, GetStartArrowHeadStyle(), start, true);
    if (e)
        head(*endHead, GetEndArrowHeadStyle(), end, false);
    context->RestoreState();
}

// ---- Lines ----

KELMO_FRAME_KIND_INIT(LineFrameView)

double LineFrameView::GetOpacity() const
{
    KelmoComplexShapeWithLine* object = lineObject();
    // A line has no fill, so its opacity comes from the line style; without one it is fully
    // opaque.
    return object && object->HasLineStyle_() ? object->GetLineStyle()->GetOpacity() : 1;
}

void LineFrameView::drawOther(const GraphicsRect& rect)
{
    ComplexShapeWithLineFrameView::drawOther(rect);
    drawLine(rect);
}

// ---- Callouts ----

KELMO_FRAME_KIND_INIT(CalloutFrameView)

void CalloutFrameView::renderPathForPoints(GraphicsRect rect, PathAction& action, GraphicsContext& context)
{
    // The box is painted first, so the pointer goes over it.
    ComplexShapeWithLineFrameView::renderPathForPoints(rect, action, context);
    KelmoComplexShapeWithLine* object = lineObject();
    KELMO_BASIC_ASSERT(object && "[pObjectBase isKindOfClass:[KelmoComplexShapeWithLine class]]");
    KelmoPath* pointer = object ? object->GetLinePath() : nullptr;
    if (!pointer)
        return;
    // The pointer joins a filling pass when there is a fill style of a non-zero type, and any pass
    // at all when it is marked as a border.
    const bool takesPart
        = (action.m_bFilling && action.m_pFillStyle && action.m_pFillStyle->GetFillType() != 0) || pointer->IsBorder();
    if (!takesPart)
        return;
    context.BeginPath();
    constructPathFromKelmoPath(*pointer, rect, &context, nullptr, object);
    action.performActionWithPath(action.m_bSubActionMode ? pointer : nullptr, context);
    // Leaves the context with an empty path, so that later drawing doesn't pick up the pointer.
    context.BeginPath();
}

// Grows the box to take in the pointer, which may reach outside it. A box spanning 0 to 100 and a
// pointer spanning -20 to 50 give x = -20 and a width of 120.
GraphicsRect CalloutFrameView::GetBoundingBox() const
{
    const GraphicsRect box = ComplexShapeWithLineFrameView::GetBoundingBox();
    KelmoComplexShapeWithLine* object = lineObject();
    KelmoPath* pointer = object ? object->GetLinePath() : nullptr;
    if (!pointer)
        return box;
    Ref<GraphicsPath> path = GraphicsPath::Create();
    // Built into a separate path with no context, so measuring draws nothing.
    constructPathFromKelmoPath(*pointer, GetRectInner(), nullptr, path.get(), object);
    if (path->IsEmpty())
        return box;
    const GraphicsRect p = path->GetBoundingBox();
    const double x0 = std::min(box.x, p.x), y0 = std::min(box.y, p.y);
    const double x1 = std::max(box.x + box.width, p.x + p.width), y1 = std::max(box.y + box.height, p.y + p.height);
    return { x0, y0, x1 - x0, y1 - y0 };
}

void CalloutFrameView::drawOtherAfter(const GraphicsRect& rect)
{
    ComplexShapeWithLineFrameView::drawOtherAfter(rect);
    drawLine(rect);
}

bool CalloutFrameView::getStartPoint(GraphicsPoint* outStart, GraphicsPoint* outEnd) const
{
    KELMO_BASIC_ASSERT(outStart && "start");
    KELMO_BASIC_ASSERT(outEnd && "end");
    const GraphicsRect r = GetRectInner();
    KelmoComplexShapeWithLine* object = lineObject();
    KELMO_BASIC_ASSERT(object && "[pObjectBase isKindOfClass:[KelmoComplexShapeWithLine class]]");
    KelmoPath* pointer = object ? object->GetLinePath() : nullptr;
    // A count of 0 must skip both lookups, since count - 1 would wrap round in unsigned
    // arithmetic. With a single point, both ends are that same point.
    const uint32_t count = pointer ? pointer->GetPathPointCount() : 0;
    const KelmoPathPoint* f = count ? pointer->GetPathPoint(0) : nullptr;
    const KelmoPathPoint* g = count ? pointer->GetPathPoint(count - 1) : nullptr;
    if (!f || !g)
        return false;
    const bool relative = parentFrame() && parentFrame()->isChildPositionsRelativeToParent();
    const double ox = relative ? 0 : r.x, oy = relative ? 0 : r.y;
    const GraphicsPoint c { r.x + r.width / 2, r.y + r.height / 2 };
    // The object can't be null here: a first point was found, and that needs a pointer path from
    // it.
    const bool fx = object->GetDisplayFlipX(), fy = object->GetDisplayFlipY();
    // Path coordinates are fractions of the inner rectangle: 0.5 across a width of 200 is 100 from
    // its left edge, and values below 0 or above 1 lie outside the box. NaN counts as 0.
    auto point = [&](const KelmoPathPoint& p) {
        return translatedPoint(
            0, c, { ox + r.width * Finite(p.x1), oy + r.height * (std::isnan(p.y1) ? 0 : p.y1) }, fx, fy);
    };
    if (outStart)
        *outStart = point(*f);
    if (outEnd)
        *outEnd = point(*g);
    return true;
}

} // namespace kelmo
