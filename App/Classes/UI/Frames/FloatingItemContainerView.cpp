/*
 * Turns drawing objects into frames, measures them and draws them. insertDorvelObject picks an add
 * method by the object's type, and these go through addViewOfClass, which sizes, creates,
 * attaches, binds and wires the frame in a fixed order. A group yields no frame itself; its leaves
 * are inserted one after another. drawFrameTree paints a frame and what it holds with an explicit
 * stack that has to stay in step with the context's saved states. The diagram container reuses all
 * this but measures through its parent and shifts the result to its own origin.
 */
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"

#include "App/Classes/UI/Frames/ComplexShapeWithLineFrameView.h"
#include "App/Classes/UI/Frames/ChartFrameView.h"
#include "App/Classes/UI/Frames/DiagramFrameView.h"
#include "App/Classes/UI/Frames/ImageFrameView.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "App/Classes/UI/Frames/TableFrameView.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <cmath>
#include <algorithm>
#include <unordered_set>
#include <vector>

namespace kelmo {

namespace {

// Frames hold frames only through diagrams, which the model nests little;
// deeper trees are not drawn.
constexpr int kMaxDrawnFrameDepth = 64;

// Wraps the frame class's own factory in a plain function returning the base type, which is what a
// FrameMaker pointer needs. A null result passes through.
template <typename Frame> RefPtr<BaseOfficeDocumentFrameView> Make(GraphicsRect rect)
{
    return Frame::initWithFrame(rect);
}

} // namespace

RefPtr<FloatingItemContainerView> FloatingItemContainerView::initWithFrame(GraphicsRect frame)
{
    if (!IsAcceptableRect(frame))
        return nullptr;
    return adoptRef(new FloatingItemContainerView(frame));
}

// Virtual, and also called for the leaves of a group, so an override sees each leaf as well. The
// result is null for a group even when frames were made for its leaves.
RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::insertDorvelObject(KelmoObjectBase* object)
{
    if (!object)
        return nullptr;
    if (auto* group = dynamic_cast<KelmoObjectGroup*>(object)) {
        // A worklist instead of recursion: the nesting depth comes from the
        // file. Each group is opened once, so a group listed inside itself
        // cannot loop.
        struct Open {
            // Not retained: the walk relies on the groups keeping their member arrays alive and in
            // place while frames are being added.
            const Array* members;
            uint32_t next;
        };
        std::vector<Open> open;
        // Starts with the outer group, so that a member leading back to it is not opened a second
        // time.
        std::unordered_set<const KelmoObjectGroup*> seen { group };
        open.push_back({ group->GetSubObjects(), 0 });
        while (!open.empty()) {
            // This reference dies when a group is pushed, since the vector may reallocate; the
            // code therefore moves on at once after a push.
            Open& top = open.back();
            if (!top.members || top.next >= top.members->Count()) {
                open.pop_back();
                continue;
            }
            // The index advances before the member is looked at, so an entry of another type is
            // passed over and a group resumes after its inner group is finished.
            auto* member = DynamicCast<KelmoObjectBase>(top.members->ObjectAt(top.next++));
            if (!member)
                continue;
            if (auto* inner = dynamic_cast<KelmoObjectGroup*>(member)) {
                if (seen.insert(inner).second)
                    open.push_back({ inner->GetSubObjects(), 0 });
                continue;
            }
            // The member is not a group here, so this call goes one level deep only. Inner groups
            // are walked at their place in the list, which keeps the leaves in drawing order:
            // members A, (B, C), D are inserted as A, B, C, D.
            insertDorvelObject(member);
        }
        return nullptr;
    }
    // From here the first match wins. An object may pass several of these casts, so moving a test
    // can change which frame class it gets.
    if (dynamic_cast<KelmoLine*>(object))
        return addLineFrameFromDorvelLine(object);
    if (dynamic_cast<KelmoImage*>(object))
        return addImageFrameFromDorvelImage(object);
    if (dynamic_cast<DorvelRectangle*>(object))
        return addRectangleFrameFromDorvelRectangle(object);
    if (dynamic_cast<DorvelTriangle*>(object))
        return addTriangleFrameFromDorvelTriangle(object);
    if (dynamic_cast<DorvelPolygon*>(object))
        return addPolygonFrameFromDorvelPolygon(object);
    if (dynamic_cast<DorvelEllipse*>(object))
        return addEllipseFrameFromDorvelEllipse(object);
    if (dynamic_cast<KelmoCallout*>(object))
        return addCalloutFrameFromKelmoCallout(object);
    if (dynamic_cast<KelmoComplexShape*>(object))
        return addComplexFrameFromKelmoComplexShape(object);
    if (dynamic_cast<KelmoDiagram*>(object))
        return addDiagramFrameFromKelmoDiagram(object);
    if (dynamic_cast<KelmoTable*>(object))
        return addTableFrameFromKelmoTable(object);
    if (dynamic_cast<KelmoChartBase*>(object))
        return addChartFrameFromKelmoChart(object);
    // The fallback for an object that matched none of the casts above.
    return addShapeFrameFromKelmoShape(object);
}

// Shared by the add methods, which differ in the maker they pass. Returns null when the maker
// refuses the rectangle, and then the container is left unchanged.
RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addViewOfClass(FrameMaker make, KelmoObjectBase* object)
{
    const GraphicsRect r = adjustedFrameRect(object);
    RefPtr<BaseOfficeDocumentFrameView> frame = make(r);
    if (!frame)
        return nullptr;
    // The frame joins the container and takes its scale before the object is bound, so binding can
    // already work with both. The scale is the one the margin in the rectangle was computed with.
    addFrame(*frame);
    frame->setScaleFactor(getScaleFactor());
    frame->setDocumentDelegate(documentDelegate());
    frame->SetDorvelObjectBase(object);
    postAddFrame(*frame);
    // Comes last, after binding and the post-add step. GetDelegate is virtual: in a diagram
    // container it gives the delegate for sub-objects, which stays null until someone sets it.
    frame->setDelegate(GetDelegate());
    return frame;
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addLineFrameFromDorvelLine(KelmoObjectBase* object)
{
    return addViewOfClass(Make<LineFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addImageFrameFromDorvelImage(KelmoObjectBase* object)
{
    RefPtr<BaseOfficeDocumentFrameView> frame = addViewOfClass(Make<ImageFrameView>, object);
    // A null frame makes this cast null as well, so a refused rectangle needs no test of its own.
    // The picture data is handed over after binding, with the bounds the frame has by then; an
    // image without attributes keeps its frame but gets no data here.
    auto* picture = dynamic_cast<ImageFrameView*>(frame.get());
    auto* image = dynamic_cast<KelmoImage*>(object);
    if (picture && image)
        if (ImageAttributes1* attributes = image->GetImageAttributes())
            picture->SetImageData(attributes->GetData(), attributes->m_type, picture->bounds());
    return frame;
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addRectangleFrameFromDorvelRectangle(
    KelmoObjectBase* object)
{
    return addViewOfClass(Make<RectangleFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addTriangleFrameFromDorvelTriangle(
    KelmoObjectBase* object)
{
    return addViewOfClass(Make<TriangleFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addPolygonFrameFromDorvelPolygon(KelmoObjectBase* object)
{
    return addViewOfClass(Make<PolygonFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addEllipseFrameFromDorvelEllipse(KelmoObjectBase* object)
{
    return addViewOfClass(Make<EllipseFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addCalloutFrameFromKelmoCallout(KelmoObjectBase* object)
{
    return addViewOfClass(Make<CalloutFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addComplexFrameFromKelmoComplexShape(
    KelmoObjectBase* object)
{
    return addViewOfClass(Make<ComplexShapeFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addShapeFrameFromKelmoShape(KelmoObjectBase* object)
{
    return addViewOfClass(Make<ShapeFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addDiagramFrameFromKelmoDiagram(KelmoObjectBase* object)
{
    return addViewOfClass(Make<DiagramFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addTableFrameFromKelmoTable(KelmoObjectBase* object)
{
    return addViewOfClass(Make<TableFrameView>, object);
}

RefPtr<BaseOfficeDocumentFrameView> FloatingItemContainerView::addChartFrameFromKelmoChart(KelmoObjectBase* object)
{
    return addViewOfClass(Make<ChartFrameView>, object);
}

GraphicsRect FloatingItemContainerView::adjustedFrameRect(KelmoObjectBase* object)
{
    const GraphicsRect r = GetObjectBaseRect(object);
    // The margin goes on all four sides: with a margin of 10 an object at 100, 50 sized 40 by 30
    // gets a frame at 90, 40 sized 60 by 50.
    const double m = GetFrameMargin(getScaleFactor());
    return { r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m };
}

GraphicsRect FloatingItemContainerView::GetBoundingBox() const
{
    // Tells the first frame apart from the rest, so that the zeros the limits start with do not
    // pull the union towards the origin.
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const Ref<BaseOfficeDocumentFrameView>& frame : viewObjects()) {
        GraphicsRect r = frame->GetInnerFrame();
        if (auto* shape = dynamic_cast<ShapeFrameView*>(frame.get())) {
            // A shape's tight box is in its own frame's coordinates (its
            // inner frame, the fallback, already in ours): moved into ours.
            const GraphicsRect tight = shape->GetBoundingBox();
            // The two kinds of result are told apart by exact equality with the inner frame, which
            // works because the fallback is that same rectangle, not a recomputed one.
            const bool fallback
                = tight.x == r.x && tight.y == r.y && tight.width == r.width && tight.height == r.height;
            if (!fallback) {
                // Both rectangles describe the same inner area, so their difference is the shift
                // between the two coordinate systems. With the inner frame at 100, 50 here and at
                // 5, 5 in the shape, a tight box at 8, 9 moves to 103, 54.
                const GraphicsRect own = shape->GetRectInner();
                r = { tight.x + r.x - own.x, tight.y + r.y - own.y, tight.width, tight.height };
            }
        }
        // The right and lower edges are taken as origin plus size, which needs sizes that are not
        // negative.
        r = r.Standardized();
        minX = any ? std::min(minX, r.x) : r.x;
        minY = any ? std::min(minY, r.y) : r.y;
        maxX = any ? std::max(maxX, r.x + r.width) : r.x + r.width;
        maxY = any ? std::max(maxY, r.y + r.height) : r.y + r.height;
        any = true;
    }
    return { minX, minY, maxX - minX, maxY - minY };
}

void FloatingItemContainerView::drawFramesInContext(GraphicsContext& context)
{
    const FrameList frames = viewObjects();
    for (const Ref<BaseOfficeDocumentFrameView>& frame : frames)
        drawFrameTree(*frame, context);
}

// Draws the frame, then its sub-frames in list order, then whatever the owner puts over them. The
// context leaves with as many saved states as it came with.
void FloatingItemContainerView::drawFrameTree(BaseOfficeDocumentFrameView& top, GraphicsContext& context)
{
    // Depth-first without recursion; each level's placement is saved on the
    // context's state stack and undone when its frames are drawn.
    struct Level {
        BaseOfficeDocumentFrameView* owner;
        FrameList frames;
        size_t next;
    };
    // On true the state saved here is still open and belongs to the level pushed next; on false
    // nothing was saved. A caller that breaks this pairing unbalances the context.
    auto draw = [&context](BaseOfficeDocumentFrameView& frame) {
        // A refused frame gets no level, so its sub-frames are not drawn either.
        if (frame.isHidden())
            return false;
        const GraphicsTransform place = frame.transformToSuperlayer();
        if (!place.IsInvertible())
            return false;
        // The layer's shadow, in the container's units (a layer's offset
        // does not turn with the frame).
        const GraphicsTransform outside = context.GetUserCTM();
        context.SaveState();
        context.ConcatCTM(place);
        // drawRect has no context parameter, so the frame's drawing finds the context through the
        // current one.
        GraphicsContext::PushCurrent(context);
        if (auto* shape = dynamic_cast<ShapeFrameView*>(&frame);
            shape && frame.layer().shadowOpacity() > 0 && frame.layer().shadowColor().alpha > 0) {
            // The radius is turned into a length by transforming a vector and measuring it, so
            // rotation does not alter it: radius 3 at scale 2 gives 6, turned or not.
            const GraphicsSize blur = outside.ApplyToSize({ frame.layer().shadowRadius(), 0 });
            shape->drawShadowInContext(
                context, outside.ApplyToSize(frame.layer().shadowOffset()), std::hypot(blur.width, blur.height));
        }
        frame.drawRect(frame.bounds());
        GraphicsContext::PopCurrent();
        // A shape's text lies above its drawing.
        if (auto* shape = dynamic_cast<ShapeFrameView*>(&frame))
            shape->drawShapeText(context);
        return true;
    };
    if (!draw(top))
        return;
    std::vector<Level> levels;
    levels.push_back({ &top, top.viewObjects(), 0 });
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.frames.size()) {
            // Runs after the last sub-frame and before the restore, so it still draws in the
            // owner's coordinates.
            level.owner->drawOverSubFrames(context);
            levels.pop_back();
            context.RestoreState();
            continue;
        }
        BaseOfficeDocumentFrameView& frame = *level.frames[level.next++];
        // The top frame is level 1, so 64 levels are drawn. The depth is tested first because draw
        // would leave a state open that no level restores.
        if (levels.size() >= size_t(kMaxDrawnFrameDepth) || !draw(frame))
            continue;
        // May reallocate the vector and end the life of the level reference above, which is not
        // used after this.
        levels.push_back({ &frame, frame.viewObjects(), 0 });
    }
}

GraphicsPoint DiagramContainerView::untransformedOrigin() const
{
    // Uses centre and bounds, which a turn about the centre leaves alone, unlike the frame
    // rectangle: centre 150, 100 with bounds 60 by 40 gives 120, 80.
    const GraphicsRect b = bounds();
    const GraphicsPoint c = center();
    return { c.x - b.width / 2, c.y - b.height / 2 };
}

GraphicsRect DiagramContainerView::GetAdjustedFrameRect(KelmoObjectBase* object)
{
    // The call names the base class on purpose. A virtual call would reach this class's override,
    // which calls this method again without end. The base still measures through the virtual
    // GetObjectBaseRect, so the rectangle arrives in the parent's coordinates: at 130, 95 with the
    // origin at 120, 80 it becomes 10, 15.
    GraphicsRect r = FloatingItemContainerView::adjustedFrameRect(object);
    const GraphicsPoint o = untransformedOrigin();
    r.x -= o.x;
    r.y -= o.y;
    return r;
}

GraphicsRect DiagramContainerView::GetObjectBaseRect(KelmoObjectBase* object)
{
    BaseOfficeDocumentFrameView* parent = parentFrame();
    // A frame can be set as its own parent; asking it again would then recurse forever, so the
    // base measures instead.
    if (parent && parent != this)
        return parent->GetObjectBaseRect(object);
    return FloatingItemContainerView::GetObjectBaseRect(object);
}

} // namespace kelmo
