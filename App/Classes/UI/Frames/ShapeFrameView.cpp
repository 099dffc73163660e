/*
 * Binds a view to a drawing object, paints the object from its display paths and answers layout,
 * touch and menu questions about it. drawRect sends one PathAction through constructPathForShape
 * and renderPathForPoints, first to fill and then to stroke. constructPathFromKelmoPath turns
 * engine points into a platform path for that route, for the directly drawn shadow and for the
 * bounding box, and GetRectInner gives them all the same rectangle. drawRect, drawShadowInContext
 * and updateReflectionImage clear the view's transform while they draw and must put it back before
 * they return.
 */
#include "App/Classes/UI/Frames/ShapeFrameView.h"

#include "App/Classes/Animations/Jub/ImageAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/UI/Frames/PathAction.h"
#include "App/Classes/iPhone/DrawingHelpers.h"
#include "Engine/Base/SelfTest/BasicAssertFailed.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoPathPoint.h"
#include "Engine/OfficeDocument/KelmoHyperlink.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPath.h"
#include "Platform/UI/CALayer.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UIMenuController.h"
#include "Platform/UI/UIScreen.h"

#include <cmath>

namespace kelmo {

namespace {

constexpr double kTwoPi = 6.28318530717958;
// The tag of the external display's view.
constexpr long kExternalDisplayTag = 555;

// A NaN coordinate asserts and then counts as 0, so the point lands on the left or top edge of the
// box instead of spoiling the whole path. Infinite values pass through.
double Checked(double value)
{
    if (std::isnan(value)) {
        KELMO_BASIC_ASSERT(!"isNaN");
        return 0;
    }
    return value;
}

// Null for a null object as well as for one of another class, so callers test only the result.
KelmoGraphicObjectBase* Graphic(KelmoObjectBase* object)
{
    return dynamic_cast<KelmoGraphicObjectBase*>(object);
}

// The object's fill or, without one, the nearest fillable ancestor's.
KelmoFillStyle* DisplayFillStyle(KelmoObjectBase* object)
{
    for (Object* o = object; o;) {
        auto* fillable = dynamic_cast<KelmoFillableObjectBase*>(o);
        // The walk ends at the first ancestor that is not fillable, even if one further up has a
        // fill.
        if (!fillable)
            break;
        if (KelmoFillStyle* fill = fillable->GetFillStyle())
            return fill;
        o = fillable->GetParent();
    }
    return nullptr;
}

} // namespace

ShapeFrameView::ShapeFrameView(GraphicsRect frame) : AnimatableFrameView(frame) { }

RefPtr<ShapeFrameView> ShapeFrameView::initWithFrame(GraphicsRect frame)
{
    // The result is null for a rectangle that is refused, so callers must test it before use.
    if (!IsAcceptableRect(frame))
        return nullptr;
    return adoptRef(new ShapeFrameView(frame));
}

KELMO_FRAME_KIND_INIT(EllipseFrameView)
KELMO_FRAME_KIND_INIT(TriangleFrameView)
KELMO_FRAME_KIND_INIT(PolygonFrameView)
KELMO_FRAME_KIND_INIT(ComplexShapeFrameView)

void ShapeFrameView::SetDorvelObjectBase(KelmoObjectBase* object)
{
    // The base class binds first: GetOpacity and the text check read the bound object, not this
    // argument.
    AnimatableFrameView::SetDorvelObjectBase(object);
    drawShadow(object);
    shapeOpacity = GetOpacity();
    if (shapeShowsText())
        setupShapeTextView();
}

double ShapeFrameView::GetOpacity() const
{
    // An inherited fill counts too. With no fill up the chain the shape is opaque, whatever its
    // line's opacity.
    KelmoFillStyle* fill = DisplayFillStyle(dorvelItem());
    return fill ? fill->GetOpacity() : 1;
}

void ShapeFrameView::SetOpacity(double opacity)
{
    // NaN and infinity are turned away before they can reach the model or shapeOpacity.
    if (!std::isfinite(opacity))
        return;
    if (KelmoGraphicObjectBase* graphic = Graphic(dorvelItem())) {
        // This writes to the object's own fill. The one DisplayFillStyle finds may belong to an
        // ancestor and be shared with its other children.
        if (ShapeMayBeFilled())
            graphic->GetOrCreateFillStyle()->SetOpacity(opacity);
        graphic->GetLineStyle()->SetOpacity(opacity);
    }
    shapeOpacity = opacity;
}

GraphicsColor ShapeFrameView::shapeFillColor() const
{
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    // Unlike GetOpacity, this does not look at the ancestors' fills. Without a graphic object the
    // colour is whatever PathAction gives for a null style.
    return PathAction::CGColorFromFillStyle(graphic ? graphic->GetOrCreateFillStyle() : nullptr, 0);
}

GraphicsColor ShapeFrameView::shapeStrokeColor() const
{
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    return PathAction::CGColorFromStrokeStyle(graphic ? graphic->GetLineStyle() : nullptr);
}

double ShapeFrameView::GetBorderWidth() const
{
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    // HasLineStyle_ is asked first, so a shape without a line style reports a width of 0.
    return graphic && graphic->HasLineStyle_() ? graphic->GetLineStyle()->GetThickness() : 0;
}

bool ShapeFrameView::isExternalDisplay() const
{
    // Only the direct superview's tag is looked at; a view nested deeper does not count as being
    // on the external display.
    return superview() && superview()->tag() == kExternalDisplayTag;
}

void ShapeFrameView::drawShadow(KelmoObjectBase* object)
{
    KelmoGraphicObjectBase* graphic = Graphic(object);
    if (!graphic || !graphic->HasShadowStyle_() || !graphic->GetShadowStyle()->GetHasShadow())
        return;
    KelmoShadowStyle* shadow = graphic->GetShadowStyle();
    // A layer that clips to its bounds would clip its own shadow away.
    layer().setMasksToBounds(false);
    layer().setShadowColor(GraphicsColorFromCOLORREF(shadow->GetColor()->GetColor_()));
    // The model stores transparency and the layer wants opacity: a transparency of 0.6 becomes
    // 0.4.
    layer().setShadowOpacity(1 - shadow->GetTransparency());
    // The layer caps the radius; a hostile blur only spreads the shadow.
    layer().setShadowRadius(shadow->GetBlur());
    // The angle is in degrees and y grows downwards, hence the negated sine: a distance of 4 at 90
    // degrees gives the offset (0, -4), straight up.
    const double d = shadow->GetDistance(), a = shadow->GetAngle() / 360 * kTwoPi;
    layer().setShadowOffset({ d * std::cos(a), -d * std::sin(a) });
}

void ShapeFrameView::drawShadowInContext(GraphicsContext& context, GraphicsSize offset, double blur)
{
    // Colour and opacity are read back from the layer, so drawShadow must have run for the bound
    // object before this does.
    const CALayer& own = layer();
    GraphicsColor color = own.shadowColor();
    color.alpha *= own.shadowOpacity();
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    MutableArray* paths = graphic ? graphic->GetPaths() : nullptr;
    const GraphicsRect r = GetRectInner();
    // Written as a negated comparison so that a NaN alpha also ends here.
    if (!(color.alpha > 0) || !paths || !IsCGSizeValid(CGSize { r.width, r.height }))
        return;
    KelmoFillStyle* fill = DisplayFillStyle(graphic);
    const bool filled = fill && ShapeMayBeFilled() && fill->GetFillType() != 0;
    KelmoLineStyle* line = graphic->HasLineStyle_() ? graphic->GetLineStyle() : nullptr;
    // With neither a fill nor a visible line there is nothing to cast a shadow.
    if (!filled && !(line && line->GetHasLine()))
        return;
    const GraphicsTransform saved = transform();
    setTransform({});
    context.SaveState();
    // The shape is drawn far to one side and its shadow thrown back by as
    // much: only the shadow lands (20,000 base units aside, whatever the
    // frame's scale).
    const GraphicsSize unit = context.GetUserCTM().ApplyToSize({ 1, 0 });
    // Base units per user unit, taken as a length so that a turned context counts too: a unit
    // mapped to (0, 2) gives a scale of 2.
    const double scale = std::hypot(unit.width, unit.height);
    // A scale of 0 would make the sideways distance infinite. The state and the transform have
    // already been changed here, so this exit has to undo both.
    if (!(scale > 0) || !std::isfinite(scale)) {
        context.RestoreState();
        setTransform(saved);
        return;
    }
    if (context.GetKind() == GraphicsContext::Kind::kPDF) {
        // A page keeps its drawing as paths: the shadow is the shape moved
        // by the offset in the shadow's colour, unblurred (a blurred one
        // would be a picture of its own on every page).
        const GraphicsSize moved = context.GetUserCTM().Inverted().ApplyToSize(offset);
        context.TranslateCTM(moved.width, moved.height);
        context.SetFillColor(color);
        context.SetStrokeColor(color);
    } else {
        // At a scale of 2 the shape moves 10,000 user units to the left and the shadow offset
        // grows by 20,000 base units, which cancel out. The shadow offset is not scaled by the
        // transform, so it has to be given in base units.
        const double aside = 20000 / scale;
        const GraphicsSize back = context.GetUserCTM().ApplyToSize({ aside, 0 });
        context.TranslateCTM(-aside, 0);
        context.SetShadow({ offset.width + back.width, offset.height + back.height }, blur, color);
        // The shape is drawn fully opaque so that the shadow's strength comes from its colour's
        // alpha alone.
        context.SetFillColor({ 0, 0, 0, 1 });
        context.SetStrokeColor({ 0, 0, 0, 1 });
    }
    // A negative or NaN thickness becomes 0, since std::max keeps its first argument when the
    // comparison fails.
    context.SetLineWidth(line ? std::max(0.0, line->GetThickness()) : 0);
    context.BeginPath();
    for (const RefPtr<Object>& element : paths->Elements()) {
        auto* path = DynamicCast<KelmoPath>(element.get());
        // A filled shape casts its shadow from all its paths, an unfilled one only from those that
        // belong to the outline.
        if (!path || (!filled && !path->IsBorder()))
            continue;
        constructPathFromKelmoPath(*path, r, &context, nullptr, graphic);
    }
    // All paths are painted in one operation, so where they overlap a translucent shadow is not
    // darkened twice.
    if (filled)
        context.FillPath();
    else
        context.StrokePath();
    context.BeginPath();
    context.RestoreState();
    setTransform(saved);
}

GraphicsPoint ShapeFrameView::GetFrameOffsetRelativeToParentOrigin() const
{
    // The origin is worked out from centre and bounds because a view's frame becomes the enclosing
    // box once it is turned: centre (50, 40) with bounds 60 by 20 gives (20, 30).
    auto origin = [](const UIView& view) {
        const GraphicsRect b = view.bounds();
        const GraphicsPoint c = view.center();
        return GraphicsPoint { c.x - b.width / 2, c.y - b.height / 2 };
    };
    GraphicsPoint o = origin(*this);
    // If the delegate is not a document frame this is null, the loop does not run and the result
    // is the view's own origin in its superview.
    const auto* measuring = dynamic_cast<const BaseOfficeDocumentFrameView*>(delegate());
    const BaseOfficeDocumentFrameView* parent = parentFrame();
    // Bounded: parent links come from the frames, not from a file.
    for (int depth = 0; parent && measuring && parent != measuring && depth < 64; ++depth) {
        const GraphicsPoint p = origin(*parent);
        o.x += p.x;
        o.y += p.y;
        parent = parent->parentFrame();
    }
    return o;
}

GraphicsRect ShapeFrameView::GetRectInner() const
{
    BaseOfficeDocumentFrameView* parent = parentFrame();
    if (!parent)
        return GetInnerFrameRelativeToFrame();
    GraphicsRect r = parent->GetObjectBaseRect(dorvelItem());
    // Such a parent already gives the rectangle in the form used here. For other parents the
    // frame's origin is taken off: an object at (120, 80) in a frame at (100, 50) is drawn at (20,
    // 30).
    if (parent->isChildPositionsRelativeToParent())
        return r;
    const GraphicsPoint o = GetFrameOffsetRelativeToParentOrigin();
    r.x -= float(o.x);
    r.y -= float(o.y);
    return r;
}

void ShapeFrameView::drawRect(const GraphicsRect& dirty)
{
    // Text an undo step put into the shape is the text shown.
    setupShapeTextViewForText();
    if (m_shapeTextView)
        m_shapeTextView->takeShapeTextIfReplaced();
    GraphicsContext* context = GraphicsContext::GetCurrent();
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    // Without a current context or a graphic object only the base class draws, and the transform
    // has not been touched yet.
    if (!context || !graphic) {
        BaseOfficeDocumentFrameView::drawRect(dirty);
        return;
    }
    const GraphicsTransform saved = transform();
    setTransform({});
    Ref<PathAction> painter = PathAction::object();
    painter->m_rect = GetRectInner();
    painter->scaleFactor = float(PixelsFromPoints(1));
    painter->animatedView = this;
    if (KelmoFillStyle* fill = DisplayFillStyle(graphic); fill && ShapeMayBeFilled() && fillPassPaints(*fill)) {
        painter->m_bFilling = true;
        painter->m_pFillStyle = fill;
        // Makes renderPathForPoints paint after each path instead of once at the end. The painter
        // is shared, so after a fill pass the setting holds for the stroke pass as well.
        painter->m_bSubActionMode = true;
        painter->m_pAdjustPictureStyle = graphic->HasAdjustPictureStyle_() ? graphic->GetAdjustPictureStyle() : nullptr;
        constructPathForShape(*context, painter);
    }
    // The order decides what covers what: fill, picture, text effect letters, outline, the base
    // class's drawing and last drawOtherAfter.
    drawOther(dirty);
    if (graphic->GetLetterFit() != 0)
        drawLetters(*context, *graphic);
    if (graphic->HasLineStyle_() && graphic->GetLineStyle()->GetHasLine()) {
        painter->m_bFilling = false;
        painter->m_pLineStyle = graphic->GetLineStyle();
        constructPathForShape(*context, painter);
    }
    BaseOfficeDocumentFrameView::drawRect(dirty);
    drawOtherAfter(dirty);
    setTransform(saved);
}

void ShapeFrameView::constructPathForShape(GraphicsContext& context, PathAction& action)
{
    const GraphicsRect r = GetRectInner();
    // An unusable size stops the pass here, before any path is built or painted.
    if (!IsCGSizeValid(CGSize { r.width, r.height }))
        return;
    renderPathForPoints(r, action, context);
}

void ShapeFrameView::renderPathForPoints(GraphicsRect rect, PathAction& action, GraphicsContext& context)
{
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    MutableArray* paths = graphic ? graphic->GetPaths() : nullptr;
    if (!paths)
        return;
    const UIScreen& screen = UIScreen::mainScreen();
    action.retinaScaleFactor = screen.scale();
    action.isExternalDisplay = isExternalDisplay();
    // Example: a scale of 3 with a native scale of 2.6 gives a factor of about 0.87. The external
    // display keeps the action's own value, and the test for a positive scale guards the division.
    if (!action.isExternalDisplay && isMainScreeniPhone6Plus() && screen.scale() > 0)
        action.gradientRectScalingFactor = screen.nativeScale() / screen.scale();
    context.BeginPath();
    for (const RefPtr<Object>& element : paths->Elements()) {
        auto* path = DynamicCast<KelmoPath>(element.get());
        if (!path)
            continue;
        // In the fill pass the style decides for all paths together, and fill type 0 leaves them
        // all out. In the stroke pass each path decides for itself through IsBorder.
        const bool takesPart
            = action.m_bFilling ? action.m_pFillStyle && action.m_pFillStyle->GetFillType() != 0 : path->IsBorder();
        if (!takesPart)
            continue;
        constructPathFromKelmoPath(*path, rect, &context, nullptr, graphic);
        if (action.m_bSubActionMode)
            action.performActionWithPath(path, context);
    }
    // Otherwise the paths have piled up in the context and are painted here together, with no
    // single path to name.
    if (!action.m_bSubActionMode)
        action.performActionWithPath(nullptr, context);
    // Drops what is left of the path so that the next drawing in this context does not start with
    // it.
    context.BeginPath();
}

void ShapeFrameView::constructPathFromKelmoPath(const KelmoPath& path, GraphicsRect rect, GraphicsContext* context,
    GraphicsPath* targetPath, KelmoObjectBase* object) const
{
    const bool relative = parentFrame() && parentFrame()->isChildPositionsRelativeToParent();
    // Point coordinates are fractions of W and H measured from (ox, oy): 0 is the left or top edge
    // and 1 the opposite one. Values outside that range reach beyond the box.
    double ox = relative ? 0 : rect.x, oy = relative ? 0 : rect.y, W = rect.width, H = rect.height;
    GraphicsTransform mapping;
    // A path's own size maps its units onto the rect; an own size of 0 (or
    // not finite) would scale by infinity and is ignored.
    const double pw = path.GetWidth(), ph = path.GetHeight();
    const bool ownSize = path.GetHeightAndWidthSet() && std::isfinite(pw) && std::isfinite(ph) && pw > 0 && ph > 0;
    if (ownSize) {
        mapping = GraphicsTransform::Concat(
            GraphicsTransform::Scaling(rect.width / pw, rect.height / ph), GraphicsTransform::Translation(ox, oy));
        // The mapping already holds the offset, so keeping it here would add it twice. For a rect
        // at x 10, 100 wide, and an own width of 200, the fraction 0.5 gives 100, scales to 50 and
        // lands at 60.
        ox = oy = 0;
        W = pw;
        H = ph;
    }
    Ref<GraphicsPath> work = GraphicsPath::Create();
    for (uint32_t i = 0; i < path.GetPathPointCount(); ++i) {
        const KelmoPathPoint* p = path.GetPathPoint(i);
        if (!p)
            continue;
        switch (p->type) {
        case KelmoPathPoint::kClose:
            work->Close();
            break;
        case KelmoPathPoint::kArcTo: {
            // Radii that are zero, negative or NaN skip the arc, and the current point stays where
            // it was.
            if (!(p->wR > 0 && p->hR > 0))
                break;
            const std::optional<GraphicsPoint> current = work->GetCurrentPoint();
            // An arc with no point before it starts from the box's origin.
            const GraphicsPoint c = current ? *current : GraphicsPoint { ox, oy };
            const double rx = p->wR * W, ry = p->hR * H;
            // The ratio of the radii goes into the angle conversion; a radius close to 0 would
            // blow it up, so 1 is used instead.
            const double q = std::fabs(rx) < 0.01 ? 1 : ry / rx;
            const double a0 = GetArcToAngle(p->stAng, q), a1 = GetArcToAngle(p->stAng + p->swAng, q);
            if (!std::isfinite(a0) || !std::isfinite(a1) || !std::isfinite(p->swAng))
                break;
            // The current point is where the arc starts, so the centre is found backwards from it:
            // from (100, 50) with a start angle of 0 and rx 40 the centre is (60, 50).
            const double cx = c.x - std::cos(a0) * rx, cy = c.y - std::sin(a0) * ry;
            // Positive sweeps turn clockwise on screen (towards +y).
            double sweep = a1 - a0;
            // The converted angles can wrap, so the sweep must be brought back to the sign of
            // swAng: from 5.9 to 0.2 with a positive swAng, -5.7 becomes about 0.58.
            if (p->swAng > 0 && sweep <= 0)
                sweep += kTwoPi;
            else if (p->swAng < 0 && sweep >= 0)
                sweep -= kTwoPi;
            // A full turn starts and ends at the same angle, so the difference says nothing about
            // it and swAng decides. Longer sweeps are held to one turn; the small tolerance
            // absorbs rounding.
            if (std::fabs(p->swAng) >= kTwoPi - 1e-9)
                sweep = p->swAng > 0 ? kTwoPi : -kTwoPi;
            work->AddEllipticalArc(cx, cy, rx, ry, a0, sweep);
            break;
        }
        default: {
            const double x = ox + W * Checked(p->x1), y = oy + H * Checked(p->y1);
            switch (p->type) {
            case KelmoPathPoint::kMoveTo:
                work->MoveTo(x, y);
                break;
            case KelmoPathPoint::kLineTo:
                work->LineTo(x, y);
                break;
            case KelmoPathPoint::kQuadBezTo:
                work->QuadTo(x, y, ox + W * Checked(p->x2), oy + H * Checked(p->y2));
                break;
            case KelmoPathPoint::kCubicBezTo:
                work->CubicTo(x, y, ox + W * Checked(p->x2), oy + H * Checked(p->y2), ox + W * Checked(p->x3),
                    oy + H * Checked(p->y3));
                break;
            default:
                break;
            }
        }
        }
    }
    if (context) {
        context->SaveState();
        const bool fx = object && object->GetDisplayFlipX(), fy = object && object->GetDisplayFlipY();
        // The two steps mirror about the rectangle's own middle: with x 10 and width 100, x
        // becomes 120 - x, so the edges 10 and 110 change places.
        context->ScaleCTM(fx ? -1 : 1, fy ? -1 : 1);
        context->TranslateCTM(fx ? -rect.width - 2 * rect.x : 0, fy ? -rect.height - 2 * rect.y : 0);
        if (ownSize)
            context->ConcatCTM(mapping);
        context->AddPath(*work);
        // Restored before the callers paint, so flips and stretching shape the points but not the
        // width of the line drawn along them.
        context->RestoreState();
    } else if (targetPath) {
        // The own-size mapping still has to be applied here, or the points would stay in the
        // path's own units.
        targetPath->AddPath(*work, ownSize ? &mapping : nullptr);
    }
}

GraphicsRect ShapeFrameView::GetBoundingBox() const
{
    const GraphicsRect inner = GetInnerFrame();
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    MutableArray* paths = graphic ? graphic->GetPaths() : nullptr;
    if (!paths || paths->IsEmpty())
        return inner;
    const GraphicsRect r = GetRectInner();
    Ref<GraphicsPath> all = GraphicsPath::Create();
    // Every path is measured, outline or not, and the line's thickness is not added. If they yield
    // no points, the inner frame stands in.
    for (const RefPtr<Object>& element : paths->Elements())
        if (auto* path = DynamicCast<KelmoPath>(element.get()))
            constructPathFromKelmoPath(*path, r, nullptr, all.get(), graphic);
    return all->IsEmpty() ? inner : all->GetBoundingBox();
}

double ShapeFrameView::GetFrameMargin(double scale) const
{
    const double m = AnimatableFrameView::GetFrameMargin(scale);
    // Measuring can come back into this method, and m_measuringMargin makes such an inner call
    // return the plain margin instead of recursing without end.
    if (!m_cachedMargin && !m_measuringMargin && supportsExtendedFrame()) {
        m_measuringMargin = true;
        const GraphicsRect r = GetRectInner(), b = GetBoundingBox();
        m_measuringMargin = false;
        if (b.width > 0 || b.height > 0) {
            // Only growth counts, and the larger of the two is used on all sides: a rect of 100 by
            // 50 with a box of 130 by 60 adds 30, so a margin of 5 becomes 35.
            const double dx = std::max(0.0, b.width - r.width), dy = std::max(0.0, b.height - r.height);
            const double grown = m + std::max(dx, dy);
            if (std::isfinite(grown))
                m_cachedMargin = float(grown);
        }
    }
    return m_cachedMargin ? double(*m_cachedMargin) : m;
}

void ShapeFrameView::setScaleFactor(double scale)
{
    // Dropped before the base class rescales, so that a margin asked for during that call is
    // measured afresh.
    m_cachedMargin.reset();
    AnimatableFrameView::setScaleFactor(scale);
    // The three scales multiply: a zoom of 2, a text scale of 1.5 and a fit scale of 0.8 give 2.4.
    // A text view that has not been made is not made for this.
    if (m_shapeTextView)
        m_shapeTextView->SetScaleFactor(scale * m_fTextScaleFactor * m_fFitScale);
    DoPositionShapeTextView(true);
}

UIView* ShapeFrameView::hitTest(GraphicsPoint point, UIEvent* event)
{
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    // While text is edited the normal search runs, so that touches can reach the text view. Frames
    // that cannot turn or have no parent use it as well.
    if (editing || !isUserInteractionEnabled() || !canRotate() || !graphic || !parentFrame())
        return AnimatableFrameView::hitTest(point, event);
    const GraphicsRect c = GetContainerFrame(false);
    // The box is tested in the parent's coordinates, whereas the handles below are looked up in
    // the object's logical units.
    GraphicsPoint p = convertPointToView(point, parentFrame());
    const GraphicsPoint o = GetFrameOffsetRelativeToBoundingBox();
    const GraphicsRect i = GetInnerFrameRelativeToFrame();
    const double lx = LogicalUnitFromUnit(float(point.x + o.x - i.x)),
                 ly = LogicalUnitFromUnit(float(point.y + o.y - i.y));
    HandleBase* handle = graphic->GetHandleAtPosition(lx, ly, LogicalUnitFromUnit(kHandleTolerance));
    // Instead of turning the box, the touch is turned back about its centre: with a rotation of a
    // quarter turn and the centre at (50, 50), a touch at (50, 80) is tested as (80, 50).
    const double angle = -graphic->GetRotation(), cx = c.x + c.width / 2, cy = c.y + c.height / 2;
    const double dx = p.x - cx, dy = p.y - cy;
    p = { cx + dx * std::cos(angle) - dy * std::sin(angle), cy + dx * std::sin(angle) + dy * std::cos(angle) };
    const bool inside = p.x >= c.x && p.x <= c.x + c.width && p.y >= c.y && p.y <= c.y + c.height;
    // A handle can lie outside the box, so finding one is enough. The result is this view and
    // never a subview.
    return inside || handle ? this : nullptr;
}

bool ShapeFrameView::IsGrouped() const
{
    KelmoObjectBase* object = dorvelItem();
    Object* parent = object ? object->GetParent() : nullptr;
    if (auto* group = dynamic_cast<KelmoObjectGroup*>(parent))
        return !group->IsControlGroup();
    return dynamic_cast<KelmoDiagram*>(parent) != nullptr;
}

bool ShapeFrameView::shouldDrawFrame() const
{
    // takingSnapshot is set while the reflection is drawn, which keeps the selection frame out of
    // the mirrored picture.
    return parentFrame() && parentFrame()->isSelectedFrame(this) && !editing && !takingSnapshot;
}

bool ShapeFrameView::shouldDrawHandles() const
{
    return shouldDrawFrame() && !IsGrouped();
}

void ShapeFrameView::addCustomMenuItems()
{
    // The item carries the action that canPerformAction checks, so a link that is not supported
    // hides it.
    UIMenuController::sharedMenuController().setMenuItems({ UIMenuItem::itemWithTitle(
        Unicode::EncodeUTF8(Bundle::LocalizedString(u"Go to", u"Quv_Localizable")->View()), kOpenFieldURLAction) });
}

bool ShapeFrameView::canPerformAction(const std::string& action, Object*)
{
    if (action == kDeleteAction)
        return !editing;
    if (action == kOpenFieldURLAction)
        return documentDelegate() && documentDelegate()->isHyperlinkSupported(getHyperlink());
    return false;
}

void ShapeFrameView::deleteAction()
{
    // The parent does the removal, and nothing here uses this view after that call.
    if (BaseOfficeDocumentFrameView* parent = parentFrame())
        parent->frameViewShouldBeRemoved(*this);
}

Object* ShapeFrameView::getHyperlink() const
{
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    return graphic ? graphic->GetHyperlink_() : nullptr;
}

void ShapeFrameView::openFieldURL()
{
    if (Object* link = getHyperlink(); link && documentDelegate())
        documentDelegate()->launchHyperlink(link);
}

bool ShapeFrameView::hasReflection() const
{
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    return graphic && graphic->HasReflectionStyle_() && graphic->GetReflectionStyle()->GetHasReflection();
}

void ShapeFrameView::layoutSubviews()
{
    AnimatableFrameView::layoutSubviews();
    setupShapeTextViewForText();
    positionShapeTextView();
    // Comes last because the reflection's snapshot runs drawRect, which uses the text view set up
    // above.
    if (hasReflection())
        layoutReflectionLayer();
}

void ShapeFrameView::layoutReflectionLayer()
{
    if (!hasReflection())
        return;
    if (!m_reflectionView) {
        Ref<UIImageView> image = UIImageView::Create({});
        Ref<UIView> mask = UIView::Create({});
        // The gradient must stay the first sublayer: updateReflectionImage takes sublayer 0 and
        // casts it without checking.
        mask->layer().insertSublayer(CAGradientLayer::Create().get()[0], 0);
        image->kelmoSetMaskView(mask.get());
        addSubview(image.get()[0]);
        m_reflectionView = image.get();
        m_reflectionMaskView = mask.get();
    }
    takingSnapshot = true;
    updateReflectionImage();
    takingSnapshot = false;
    // The image goes right below the shape, in container coordinates: an inner frame at (20, 30)
    // of 100 by 50 in a container at (10, 10) puts it at (10, 70).
    const GraphicsRect i = GetInnerFrame(), c = GetContainerFrame(true);
    const GraphicsTransform saved = m_reflectionView->transform();
    // Setting a view's frame is undefined while it has a transform, so the turn made by
    // updateReflectionImage is lifted for the moment and then put back.
    m_reflectionView->setTransform({});
    m_reflectionView->setFrame({ i.x - c.x, i.y - c.y + i.height, i.width, i.height });
    m_reflectionView->setTransform(saved);
}

void ShapeFrameView::updateReflectionImage()
{
    KelmoGraphicObjectBase* graphic = Graphic(dorvelItem());
    auto* image = static_cast<UIImageView*>(m_reflectionView.get());
    if (!graphic || !image)
        return;
    // The style is read without asking whether there is one; layoutReflectionLayer has checked
    // that through hasReflection before calling.
    KelmoReflectionStyle* style = graphic->GetReflectionStyle();
    const GraphicsTransform saved = transform();
    setTransform({});
    image->setTransform({});
    const GraphicsRect r = GetRectInner(), b = bounds();
    const double scale = UIScreen::mainScreen().scale();
    // The snapshot leaves the reflection view out: it would reflect itself.
    image->setHidden(true);
    RefPtr<GraphicsContext> snapshot = GraphicsContext::CreateImageContext({ b.width, b.height }, scale);
    if (snapshot) {
        // Together these turn the picture upside down: in bounds 80 high, y becomes 80 - y.
        snapshot->TranslateCTM(0, b.height);
        snapshot->ScaleCTM(1, -1);
        // The frame's own drawing, afresh: its backing may be stale or
        // not made yet, and the shape is all a reflection shows.
        GraphicsContext::PushCurrent(*snapshot);
        drawRect(b);
        GraphicsContext::PopCurrent();
        if (RefPtr<GraphicsImage> all = snapshot->CreateImageSnapshot()) {
            Ref<UIImage> whole = UIImage::Create(all.releaseNonNull(), scale);
            // The mirrored snapshot holds r upside down: its part is r
            // mirrored about the bounds' middle.
            image->setImage(imageInRect(*whole, CGRectMake(r.x, b.height - r.y - r.height, r.width, r.height)));
        }
    }
    image->setHidden(false);
    double size = style->GetSize();
    // A size that is zero, negative or not finite shows the whole reflection, and sizes above 1
    // are cut to 1. A height of 50 with size 0.4 leaves a mask 20 high.
    if (!(size > 0) || !std::isfinite(size))
        size = 1;
    size = std::min(size, 1.0);
    double distance = style->GetDistance();
    if (!std::isfinite(distance) || distance < 0)
        distance = 0;
    m_reflectionMaskView->setFrame({ 0, distance, r.width, r.height * size });
    if (!m_reflectionMaskView->layer().sublayers().empty()) {
        auto* gradient = static_cast<CAGradientLayer*>(m_reflectionMaskView->layer().sublayers()[0].get());
        gradient->setFrame(m_reflectionMaskView->bounds());
        // A mask works through alpha alone, so the picture fades from the style's opacity at the
        // top to nothing, and the colours themselves do not show.
        gradient->setColors({ { 1, 1, 1, std::clamp(1 - style->GetTransparency(), 0.0, 1.0) }, { 0, 0, 0, 0 } });
    }
    if (!style->GetRotateWithShape()) {
        const double theta = graphic->GetRotation();
        const CGRect turned = GetBoundingBoxOfRotatedRect(CGRectMake(r.x, r.y, r.width, r.height), theta);
        // On top of the frame's own turn, -2 theta leaves the image at -theta, the tilt a mirror
        // would show. The shift makes up for the taller turned box: 100 by 50 at a quarter turn is
        // 100 high, so the image moves by 50.
        image->setTransform(GraphicsTransform::Concat(
            GraphicsTransform::Rotation(-2 * theta), GraphicsTransform::Translation(0, turned.size.height - r.height)));
    }
    setTransform(saved);
}

} // namespace kelmo
