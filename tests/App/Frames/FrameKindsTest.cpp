#include "App/Classes/UI/Frames/ComplexShapeWithLineFrameView.h"
#include "App/Classes/UI/Frames/DiagramFrameView.h"
#include "App/Classes/UI/Frames/FloatingItemContainerView.h"
#include "App/Classes/UI/Frames/ChartFrameView.h"
#include "App/Classes/UI/Frames/ImageFrameView.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "App/Classes/UI/Frames/TableFrameView.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDiagram.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Drawing/KelmoPath.h"
#include "Engine/OfficeDocument/Drawing/KelmoTable.h"
#include "Engine/OfficeDocument/Shapes/DorvelEllipse.h"
#include "Engine/OfficeDocument/Shapes/DorvelPolygon.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/DorvelTriangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoCallout.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace kelmo {
namespace {

// A top-level container; at scale 72 a logical unit (an inch) is 72 view
// units, so a point is one view unit.
Ref<FloatingItemContainerView> Container(double scale = 1)
{
    RefPtr<FloatingItemContainerView> c = FloatingItemContainerView::initWithFrame({ 0, 0, 2000, 2000 });
    c->setTopLevelView(true);
    c->setScaleFactor(scale);
    return c.releaseNonNull();
}

template <typename Shape> Ref<Shape> Placed(Ref<Shape> shape, double l, double t, double r, double b)
{
    shape->SetExtent_(l, t, r, b);
    return shape;
}

Ref<KelmoObjectGroup> Group(Object* parent, std::vector<Ref<KelmoObjectBase>> members)
{
    Ref<KelmoObjectGroup> group = KelmoObjectGroup::Create(parent, false);
    group->SetExtent_(0, 0, 1000, 1000);
    for (Ref<KelmoObjectBase>& member : members) {
        member->SetParent_(group.get());
        group->AddObject(std::move(member));
    }
    return group;
}

Ref<KelmoLine> Line(double l, double t, double r, double b, double thickness, uint32_t colour = 0x000000FF)
{
    Ref<KelmoLine> line = Placed(KelmoLine::Create(nullptr), l, t, r, b);
    line->GetLineStyle()->SetHasLine_(true);
    line->GetLineStyle()->SetThickness_(thickness);
    line->GetLineStyle()->SetColor_(colour);
    line->GetLineStyle()->SetOpacity_(1);
    return line;
}

Ref<GraphicsContext> Draw(BaseOfficeDocumentFrameView& frame, bool afterOnly = false)
{
    const GraphicsRect b = frame.bounds();
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(int(b.width), int(b.height));
    c->Clear({ 1, 1, 1, 1 });
    GraphicsContext::PushCurrent(*c);
    if (afterOnly) {
        if (auto* shape = dynamic_cast<ShapeFrameView*>(&frame))
            shape->drawOtherAfter(b);
    } else {
        frame.drawRect(b);
    }
    GraphicsContext::PopCurrent();
    return c.releaseNonNull();
}

bool Inked(const GraphicsContext& c, double x, double y)
{
    const GraphicsPixel p = c.GetPixel(int(x), int(y));
    return p.red < 128 && p.green < 128 && p.blue < 128;
}

TEST(FrameContainer, KindTableDecidesTheFrameClass)
{
    struct Case {
        const char* name;
        std::function<Ref<KelmoObjectBase>()> make;
        const std::type_info& frame;
    };
    const std::vector<Case> cases = {
        { "line", [] { return Ref<KelmoObjectBase>(Line(0, 0, 1, 1, 1)); }, typeid(LineFrameView) },
        // Pictures and callouts are preset shapes too: the order picks them.
        { "picture", [] { return Ref<KelmoObjectBase>(KelmoImage::Create(nullptr, KSTR("rect"))); },
            typeid(ImageFrameView) },
        { "rectangle", [] { return Ref<KelmoObjectBase>(DorvelRectangle::Create(nullptr, KSTR("rect"))); },
            typeid(RectangleFrameView) },
        { "triangle", [] { return Ref<KelmoObjectBase>(DorvelTriangle::Create(nullptr, KSTR("triangle"))); },
            typeid(TriangleFrameView) },
        { "polygon", [] { return Ref<KelmoObjectBase>(DorvelPolygon::Create(nullptr, KSTR("pentagon"))); },
            typeid(PolygonFrameView) },
        { "ellipse", [] { return Ref<KelmoObjectBase>(DorvelEllipse::Create(nullptr, KSTR("ellipse"))); },
            typeid(EllipseFrameView) },
        { "callout", [] { return Ref<KelmoObjectBase>(KelmoCallout::Create(nullptr, KSTR("borderCallout1"))); },
            typeid(CalloutFrameView) },
        { "preset", [] { return Ref<KelmoObjectBase>(KelmoComplexShape::Create(nullptr, KSTR("star5"))); },
            typeid(ComplexShapeFrameView) },
        { "diagram", [] { return Ref<KelmoObjectBase>(KelmoDiagram::Create(nullptr)); }, typeid(DiagramFrameView) },
        { "table", [] { return Ref<KelmoObjectBase>(KelmoTable::Create(nullptr)); }, typeid(TableFrameView) },
        { "chart", [] { return Ref<KelmoObjectBase>(KelmoBarChart::Create(nullptr)); }, typeid(ChartFrameView) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<FloatingItemContainerView> container = Container();
        Ref<KelmoObjectBase> object = c.make();
        object->SetExtent_(10, 20, 110, 70);
        RefPtr<BaseOfficeDocumentFrameView> frame = container->insertDorvelObject(object.get());
        ASSERT_TRUE(frame);
        EXPECT_EQ(typeid(*frame), c.frame);
        EXPECT_EQ(frame->parentFrame(), container.get());
        EXPECT_EQ(frame->delegate(), container.get());
        EXPECT_EQ(frame->dorvelItem(), object.get());
        ASSERT_EQ(container->viewObjects().size(), 1u);
    }
}

// The renderer's zoom is the frame's view units per logical unit over the
// units it lays one out at, whatever the holder's scale factor means: a
// slide's points per inch, or the grid's zoom with 108 units an inch.
TEST(ChartFrame, ZoomIsTheFramesUnitsOverTheRenderersUnits)
{
    struct Case {
        double containerScale;
        double pixelsPerLogicalUnit; // 0: the renderer's default, 72
        double zoom;
    } cases[] = { { 72, 0, 1 }, { 144, 0, 2 }, { 36, 0, 0.5 }, { 108, 108, 1 }, { 216, 108, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.containerScale);
        Ref<FloatingItemContainerView> container = Container(c.containerScale);
        Ref<KelmoBarChart> chart = Placed(KelmoBarChart::Create(nullptr), 1, 1, 5, 4);
        RefPtr<BaseOfficeDocumentFrameView> frame = container->insertDorvelObject(chart.get());
        auto* view = dynamic_cast<ChartFrameView*>(frame.get());
        ASSERT_TRUE(view);
        if (c.pixelsPerLogicalUnit > 0)
            view->SetPixelsPerLogicalUnit(c.pixelsPerLogicalUnit);
        EXPECT_NEAR(view->ChartZoom(*chart, view->GetRectInner()), c.zoom, 1e-9);
        EXPECT_FALSE(view->SupportsEmbeddedText());
    }
    // A chart without a width falls back to the frame's scale, never 0.
    Ref<KelmoBarChart> flat = Placed(KelmoBarChart::Create(nullptr), 1, 1, 1, 4);
    Ref<ChartFrameView> view = ChartFrameView::initWithFrame({ 0, 0, 10, 10 }).releaseNonNull();
    view->setScaleFactor(2);
    EXPECT_EQ(view->ChartZoom(*flat, { 0, 0, 0, 10 }), 2);
    view->setScaleFactor(0);
    EXPECT_EQ(view->ChartZoom(*flat, { 0, 0, 0, 10 }), 1);
}

TEST(FrameContainer, GroupsFlattenIntoTheirLeavesInOrder)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<KelmoObjectGroup> inner = Group(nullptr,
        { Placed(Line(0, 0, 1, 1, 1), 0, 0, 50, 50),
            Placed(KelmoImage::Create(nullptr, KSTR("rect")), 60, 60, 90, 90) });
    Ref<KelmoObjectGroup> outer
        = Group(nullptr, { Placed(DorvelRectangle::Create(nullptr, KSTR("rect")), 0, 0, 40, 40), inner });
    EXPECT_FALSE(container->insertDorvelObject(outer.get()));
    const auto& frames = container->viewObjects();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(typeid(*frames[0]), typeid(RectangleFrameView));
    EXPECT_EQ(typeid(*frames[1]), typeid(LineFrameView));
    EXPECT_EQ(typeid(*frames[2]), typeid(ImageFrameView));
    // Stacked in the same order as views.
    ASSERT_EQ(container->subviews().size(), 3u);
    EXPECT_EQ(container->subviews()[2], frames[2].get());
}

TEST(FrameContainer, FramesAreTheObjectWidenedByTheMargin)
{
    Ref<FloatingItemContainerView> container = Container();
    Ref<DorvelRectangle> box = Placed(DorvelRectangle::Create(nullptr, KSTR("rect")), 10, 20, 110, 70);
    const GraphicsRect r = container->adjustedFrameRect(box.get());
    EXPECT_DOUBLE_EQ(r.x, -8);
    EXPECT_DOUBLE_EQ(r.y, 2);
    EXPECT_DOUBLE_EQ(r.width, 136);
    EXPECT_DOUBLE_EQ(r.height, 86);
    RefPtr<BaseOfficeDocumentFrameView> frame = container->insertDorvelObject(box.get());
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->frame().x, -8);
    EXPECT_DOUBLE_EQ(frame->frame().width, 136);
    EXPECT_EQ(container->getDocumentParentType(), 1);

    // The union of the frames' boxes; the empty box at the origin without.
    const GraphicsRect none = Container()->GetBoundingBox();
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    Ref<DorvelRectangle> other = Placed(DorvelRectangle::Create(nullptr, KSTR("rect")), 200, 5, 250, 30);
    container->insertDorvelObject(other.get());
    const GraphicsRect both = container->GetBoundingBox();
    EXPECT_DOUBLE_EQ(both.x, 10);
    EXPECT_DOUBLE_EQ(both.y, 5);
    EXPECT_DOUBLE_EQ(both.width, 240);
    EXPECT_DOUBLE_EQ(both.height, 65);
}

TEST(FrameContainer, HostileObjectsMakeNoFramesAndNoDeepStacks)
{
    Ref<FloatingItemContainerView> container = Container();
    // A rectangle that is not a number makes no frame.
    Ref<DorvelRectangle> broken = DorvelRectangle::Create(nullptr, KSTR("rect"));
    broken->SetExtent_(std::nan(""), 0, 10, 10);
    EXPECT_FALSE(container->insertDorvelObject(broken.get()));
    EXPECT_TRUE(container->viewObjects().empty());

    // Groups nested 100,000 deep: one frame for the leaf at the bottom,
    // made without recursion.
    // Built from the top down, each group inside the last.
    Ref<KelmoObjectGroup> nested = Group(nullptr, {});
    KelmoObjectGroup* deepest = nested.get();
    for (int i = 0; i < 100000; ++i) {
        Ref<KelmoObjectGroup> inner = Group(deepest, {});
        KelmoObjectGroup* next = inner.get();
        deepest->AddObject(std::move(inner));
        deepest = next;
    }
    Ref<DorvelRectangle> leaf = Placed(DorvelRectangle::Create(deepest, KSTR("rect")), 0, 0, 10, 10);
    deepest->AddObject(leaf);
    EXPECT_FALSE(container->insertDorvelObject(nested.get()));
    ASSERT_EQ(container->viewObjects().size(), 1u);
    EXPECT_EQ(container->viewObjects()[0]->dorvelItem(), leaf.get());
    // The model frees a chain this deep one level per call: taken apart
    // from the top here instead.
    for (RefPtr<KelmoObjectGroup> at = nested.get(); at;) {
        RefPtr<KelmoObjectGroup> next
            = at->GetSubObjectCount() ? DynamicCast<KelmoObjectGroup>(at->GetObjectAtIndex(0)) : nullptr;
        at->GetMutableSubObjects()->RemoveAll();
        at = next;
    }

    // A group of 100,000 members of which only some have usable rects.
    std::vector<Ref<KelmoObjectBase>> members;
    for (int i = 0; i < 100000; ++i) {
        Ref<DorvelRectangle> m = DorvelRectangle::Create(nullptr, KSTR("rect"));
        m->SetExtent_(i % 1000 ? std::nan("") : i / 1000.0, 0, 10, 10);
        members.push_back(m);
    }
    Ref<KelmoObjectGroup> wide = Group(nullptr, std::move(members));
    Ref<FloatingItemContainerView> other = Container();
    EXPECT_FALSE(other->insertDorvelObject(wide.get()));
    EXPECT_EQ(other->viewObjects().size(), 100u);
}

// ---- Diagrams ----

struct DiagramScene {
    Ref<FloatingItemContainerView> container = Container();
    Ref<KelmoDiagram> diagram = KelmoDiagram::Create(nullptr);
    RefPtr<DiagramFrameView> frame;
    explicit DiagramScene(double diagramTurn, double shapeTurn, bool relative = false)
    {
        diagram->SetExtent_(100, 100, 300, 200);
        diagram->SetRotation_(diagramTurn);
        Ref<DorvelRectangle> shape = DorvelRectangle::Create(diagram->GetGroup(), KSTR("rect"));
        shape->SetExtent_(120, 110, 180, 150);
        shape->SetRotation_(shapeTurn);
        diagram->GetGroup()->AddObject(shape);
        container->setChildPositionsRelativeToParent(false);
        RefPtr<BaseOfficeDocumentFrameView> made = container->insertDorvelObject(diagram.get());
        frame = RefPtr<DiagramFrameView>(dynamic_cast<DiagramFrameView*>(made.get()));
        if (frame && relative) {
            frame->setChildPositionsRelativeToParent(true);
            frame->updateSubViewFromObjectPosition(1, container->GetObjectBaseRect(diagram.get()));
        }
        if (frame)
            frame->applyTransformations();
    }
    BaseOfficeDocumentFrameView& shapeFrame() const { return *frame->viewObjects().at(0); }
};

TEST(DiagramFrame, ShapeFramesReportOutwardAndTurnWithTheDiagram)
{
    DiagramScene scene(0.5, 0.25);
    ASSERT_TRUE(scene.frame);
    ASSERT_EQ(scene.frame->viewObjects().size(), 1u);
    BaseOfficeDocumentFrameView& shape = scene.shapeFrame();
    // The shape's frame lies in the diagram frame but reports to the page.
    EXPECT_EQ(shape.parentFrame(), scene.frame.get());
    EXPECT_EQ(shape.delegate(), scene.container.get());
    EXPECT_FALSE(shape.isUserInteractionEnabled());
    EXPECT_EQ(typeid(shape), typeid(RectangleFrameView));
    // Shown turned by both rotations: the shape's axes in the container.
    const GraphicsTransform t = shape.layer().transformToRoot();
    EXPECT_NEAR(std::atan2(t.b, t.a), 0.75, 1e-9);
    // Rectangles relative to the diagram frame: the shape's inner rect sits
    // at the margin of its own frame.
    const GraphicsRect inner = static_cast<ShapeFrameView&>(shape).GetRectInner();
    EXPECT_NEAR(inner.x, 18, 1e-4);
    EXPECT_NEAR(inner.y, 18, 1e-4);
    EXPECT_NEAR(inner.width, 60, 1e-4);
}

TEST(DiagramFrame, ShapesShiftUnlessChildPositionsAreTheParents)
{
    DiagramScene shifted(0, 0);
    ASSERT_TRUE(shifted.frame);
    // The shape's rect as the page measures it (inside the diagram's box).
    const GraphicsRect r = shifted.container->GetObjectBaseRect(shifted.shapeFrame().dorvelItem());
    EXPECT_GT(r.x, 100);
    // Diagram frame at (100 - 18, 100 - 18): the shape's frame is moved by
    // minus that origin.
    EXPECT_DOUBLE_EQ(shifted.shapeFrame().frame().x, r.x - 18 - 82);
    EXPECT_DOUBLE_EQ(shifted.shapeFrame().frame().y, r.y - 18 - 82);
    DiagramScene kept(0, 0, true);
    ASSERT_TRUE(kept.frame);
    EXPECT_DOUBLE_EQ(kept.shapeFrame().frame().x, r.x - 18);
    EXPECT_DOUBLE_EQ(kept.shapeFrame().frame().y, r.y - 18);
}

TEST(DiagramFrame, TapsSelectTheDiagramWhoseMenuOffersOnlyDelete)
{
    DiagramScene scene(0, 0);
    ASSERT_TRUE(scene.frame);
    // A point on the shape, in the container's coordinates.
    UIView* hit = scene.container->hitTest({ 150, 130 }, nullptr);
    EXPECT_EQ(hit, scene.frame.get());
    EXPECT_TRUE(scene.frame->canBecomeFirstResponder());
    EXPECT_TRUE(scene.frame->canPerformAction("delete:", nullptr));
    for (const char* other : { "copy:", "cut:", "openFieldURL" })
        EXPECT_FALSE(scene.frame->canPerformAction(other, nullptr)) << other;
    EXPECT_FALSE(scene.frame->shouldDrawFrame());
    scene.container->setSelectedObjects({ Ref<BaseOfficeDocumentFrameView>(*scene.frame) });
    EXPECT_TRUE(scene.frame->shouldDrawFrame());
    scene.frame->deleteAction();
    EXPECT_TRUE(scene.container->viewObjects().empty());

    // A diagram without shapes is still a frame, with nothing inside.
    Ref<FloatingItemContainerView> container = Container();
    Ref<KelmoDiagram> empty = Placed(KelmoDiagram::Create(nullptr), 0, 0, 50, 50);
    RefPtr<BaseOfficeDocumentFrameView> frame = container->insertDorvelObject(empty.get());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->viewObjects().empty());
}

// ---- Lines, callouts and arrowheads ----

// A head is 2, 3 or 5 times the line's width (0.7 mm at least) long and
// wide, its class read on the binary readers' scale or the XML readers'.
TEST(LineFrame, ArrowheadsAreSizedByClassAndThickness)
{
    struct Size {
        double sizeClass, multiple;
    };
    for (Size s : { Size { 0.1, 2 }, Size { 0.2, 3 }, Size { 0.3, 5 }, Size { 0.25, 2 }, Size { 0.5, 3 },
             Size { 0.75, 5 }, Size { std::nan(""), 3 } })
        EXPECT_EQ(ComplexShapeWithLineFrameView::arrowSizeMultiple(s.sizeClass), s.multiple) << s.sizeClass;
    struct Thick {
        double thickness, side;
    };
    constexpr double kThinnest = 0.7 / 25.4 * 72;
    for (Thick t : { Thick { 1, 3 * kThinnest }, Thick { 6, 18 }, Thick { 3, 9 }, Thick { 0, 3 * kThinnest } }) {
        Ref<FloatingItemContainerView> container = Container(72);
        Ref<KelmoLine> line = Line(0, 0, 2, 1, t.thickness);
        line->SetEndArrowheadStyle_(6);
        line->SetEndArrowLength_(0.5);
        line->SetEndArrowWidth_(0.5);
        RefPtr<BaseOfficeDocumentFrameView> made = container->insertDorvelObject(line.get());
        auto* frame = dynamic_cast<LineFrameView*>(made.get());
        ASSERT_TRUE(frame);
        EXPECT_DOUBLE_EQ(frame->getArrowHeadLength(line.get(), false), t.side) << t.thickness;
        EXPECT_DOUBLE_EQ(frame->getArrowHeadWidth(line.get(), false), t.side) << t.thickness;
    }
    EXPECT_TRUE(ComplexShapeWithLineFrameView::hasArrowHead(nullptr) == false);
}

struct LineScene {
    Ref<FloatingItemContainerView> container = Container(72);
    Ref<KelmoLine> line;
    RefPtr<LineFrameView> frame;
    // A horizontal line from (1, 1) to (3, 1) inches, 2 points thick.
    explicit LineScene(int endStyle, bool flipX = false, double thickness = 2) : line(Line(1, 1, 3, 1, thickness))
    {
        line->SetEndArrowheadStyle_(endStyle);
        line->SetEndArrowLength_(0.75);
        line->SetEndArrowWidth_(0.75);
        if (flipX)
            line->SetFlipX_(true);
        RefPtr<BaseOfficeDocumentFrameView> made = container->insertDorvelObject(line.get());
        frame = RefPtr<LineFrameView>(dynamic_cast<LineFrameView*>(made.get()));
    }
    GraphicsRect head(int style) const
    {
        GraphicsPoint start, end;
        frame->getStartPoint(&start, &end);
        RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(4, 4);
        bool filled = true;
        const double a = line->GetEndArrowhead()->GetAngle() / -360 * 6.28318530717958;
        return frame->constructArrowPath(*c, style, end, 9, 6, a, filled)->GetBoundingBox();
    }
};

TEST(LineFrame, HeadsPointAlongTheLineFromItsEnds)
{
    LineScene scene(6);
    ASSERT_TRUE(scene.frame);
    GraphicsPoint start, end;
    ASSERT_TRUE(scene.frame->getStartPoint(&start, &end));
    EXPECT_DOUBLE_EQ(start.x, 18);
    EXPECT_DOUBLE_EQ(end.x, 18 + 144);
    EXPECT_DOUBLE_EQ(end.y, 18);
    // A triangle: tip at the end, its base W wide L to the left.
    const GraphicsRect t = scene.head(6);
    EXPECT_NEAR(t.x + t.width, end.x, 1e-9);
    EXPECT_NEAR(t.x, end.x - 9, 1e-9);
    EXPECT_NEAR(t.y, end.y - 3, 1e-9);
    EXPECT_NEAR(t.height, 6, 1e-9);
    // Diamonds are centred on the end; an oval is upright, W wide, L high.
    const GraphicsRect d = scene.head(3);
    EXPECT_NEAR(d.x + d.width / 2, end.x, 1e-9);
    EXPECT_NEAR(d.width, 9, 1e-9);
    const GraphicsRect o = scene.head(4);
    EXPECT_NEAR(o.width, 6, 1e-9);
    EXPECT_NEAR(o.height, 9, 1e-9);
    EXPECT_NEAR(o.x + o.width / 2, end.x, 1e-9);
    // Styles outside the list draw nothing.
    for (int style : { 0, 5, 7, -1, 1000 }) {
        RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(4, 4);
        bool filled = true;
        EXPECT_TRUE(scene.frame->constructArrowPath(*c, style, end, 9, 6, 0, filled)->IsEmpty()) << style;
    }

    // A flipped line puts its end at the left and mirrors the head about
    // its tip: the base now lies to the right.
    LineScene flipped(6, true);
    ASSERT_TRUE(flipped.frame);
    ASSERT_TRUE(flipped.frame->getStartPoint(&start, &end));
    EXPECT_DOUBLE_EQ(end.x, 18);
    const GraphicsRect m = flipped.head(6);
    EXPECT_NEAR(m.x, end.x, 1e-9);
    EXPECT_NEAR(m.x + m.width, end.x + 9, 1e-9);
}

TEST(LineFrame, OvalOnADiagonalStaysUpright)
{
    Ref<FloatingItemContainerView> container = Container(72);
    Ref<KelmoLine> line = Line(0, 0, 1, 1, 1);
    RefPtr<BaseOfficeDocumentFrameView> made = container->insertDorvelObject(line.get());
    auto* frame = dynamic_cast<LineFrameView*>(made.get());
    ASSERT_TRUE(frame);
    RefPtr<GraphicsContext> c = GraphicsContext::CreateImage(4, 4);
    bool filled = false;
    const GraphicsRect o = frame->constructArrowPath(*c, 4, { 50, 50 }, 10, 4, 0.785398, filled)->GetBoundingBox();
    EXPECT_TRUE(filled);
    EXPECT_NEAR(o.x, 48, 1e-9);
    EXPECT_NEAR(o.y, 45, 1e-9);
    EXPECT_NEAR(o.width, 4, 1e-9);
    EXPECT_NEAR(o.height, 10, 1e-9);
}

TEST(LineFrame, OpenArrowsAreStrokedTheOthersFilled)
{
    for (int style : { 1, 2, 3, 4, 6 }) {
        SCOPED_TRACE(style);
        LineScene scene(style, false, 2);
        ASSERT_TRUE(scene.frame);
        bool filled = true;
        RefPtr<GraphicsContext> probe = GraphicsContext::CreateImage(4, 4);
        scene.frame->constructArrowPath(*probe, style, { 0, 0 }, 9, 9, 0, filled);
        EXPECT_EQ(filled, style != 1);
        // Drawn: the head's inside just left of the end, off the line's
        // own stroke, is inked only for the filled styles (the open arrow
        // is two strokes with the inside left empty).
        Ref<GraphicsContext> c = Draw(*scene.frame);
        GraphicsPoint start, end;
        scene.frame->getStartPoint(&start, &end);
        // Points inside each head, clear of the line's own 2-point stroke.
        switch (style) {
        case 1:
            EXPECT_FALSE(Inked(*c, end.x - 7, end.y - 1.5));
            EXPECT_TRUE(Inked(*c, end.x - 7, end.y - 3.5));
            break;
        case 3:
            EXPECT_TRUE(Inked(*c, end.x - 2, end.y - 1.5));
            break;
        case 4:
            EXPECT_TRUE(Inked(*c, end.x, end.y - 3));
            break;
        default:
            EXPECT_TRUE(Inked(*c, end.x - 6, end.y - 2));
        }
        // Far from both ends nothing but the line.
        EXPECT_FALSE(Inked(*c, (start.x + end.x) / 2, end.y - 5));
    }
}

TEST(LineFrame, LinesTakeNoFillTextOutlineOrTurn)
{
    LineScene scene(0);
    ASSERT_TRUE(scene.frame);
    scene.line->GetLineStyle()->SetOpacity_(0.4);
    EXPECT_FALSE(scene.frame->ShapeMayBeFilled());
    EXPECT_FALSE(scene.frame->SupportsEmbeddedText());
    EXPECT_FALSE(scene.frame->canRotate());
    scene.container->setSelectedObjects({ Ref<BaseOfficeDocumentFrameView>(*scene.frame) });
    EXPECT_FALSE(scene.frame->shouldDrawFrame());
    EXPECT_DOUBLE_EQ(scene.frame->GetOpacity(), 0.4);
    // Zero length: the heads sit on the one point, nothing breaks.
    Ref<FloatingItemContainerView> container = Container(72);
    Ref<KelmoLine> dot = Line(1, 1, 1, 1, 3);
    dot->SetStartArrowheadStyle_(2);
    dot->SetEndArrowheadStyle_(1);
    RefPtr<BaseOfficeDocumentFrameView> made = container->insertDorvelObject(dot.get());
    ASSERT_TRUE(made);
    Ref<GraphicsContext> c = Draw(*made);
    EXPECT_TRUE(Inked(*c, 18, 18 + 3));
}

struct CalloutScene {
    Ref<FloatingItemContainerView> container = Container(72);
    Ref<KelmoCallout> callout;
    RefPtr<CalloutFrameView> frame;
    // A line callout, or (without a pointer) a wedge callout, which has no
    // pointer line.
    explicit CalloutScene(bool pointer = true)
        : callout(KelmoCallout::Create(nullptr, pointer ? KSTR("borderCallout1") : KSTR("wedgeRectCallout")))
    {
        callout->SetExtent_(2, 2, 4, 3);
        callout->GetLineStyle()->SetHasLine_(true);
        callout->GetLineStyle()->SetThickness_(1);
        callout->GetLineStyle()->SetColor_(0x000000FF);
        callout->GetLineStyle()->SetOpacity_(1);
        callout->SetEndArrowheadStyle_(6);
        callout->SetStartArrowheadStyle_(6);
        RefPtr<BaseOfficeDocumentFrameView> made = container->insertDorvelObject(callout.get());
        frame = RefPtr<CalloutFrameView>(dynamic_cast<CalloutFrameView*>(made.get()));
    }
};

TEST(CalloutFrame, PointerWidensTheMarginAndCarriesTheHeadsOnTop)
{
    CalloutScene scene;
    ASSERT_TRUE(scene.frame);
    KelmoPath* pointer = scene.callout->GetLinePath();
    ASSERT_TRUE(pointer);
    ASSERT_GE(pointer->GetPathPointCount(), 2u);
    // The preset's pointer reaches outside the box: the margin and the
    // bounding box grow to hold it.
    const GraphicsRect inner = scene.frame->GetRectInner();
    const GraphicsRect box = scene.frame->GetBoundingBox();
    EXPECT_GT(scene.frame->GetFrameMargin(1), 18);
    EXPECT_TRUE(box.width > inner.width + 1 || box.height > inner.height + 1);
    GraphicsPoint start, end;
    ASSERT_TRUE(scene.frame->getStartPoint(&start, &end));
    EXPECT_GE(end.x, box.x - 1e-6);
    EXPECT_LE(end.y, box.y + box.height + 1e-6);
    // The heads are the last thing drawn: drawOtherAfter alone draws them.
    Ref<GraphicsContext> after = Draw(*scene.frame, true);
    EXPECT_TRUE(Inked(*after, end.x, end.y) || Inked(*after, end.x, end.y + 1) || Inked(*after, end.x + 1, end.y));
}

TEST(CalloutFrame, NoPointerNoHeads)
{
    CalloutScene scene(false);
    ASSERT_TRUE(scene.frame);
    GraphicsPoint start { -1, -1 }, end { -1, -1 };
    EXPECT_FALSE(scene.frame->getStartPoint(&start, &end));
    EXPECT_EQ(start.x, -1);
    // Nothing at the frame's corner, where the heads would have gone.
    Ref<GraphicsContext> c = Draw(*scene.frame, true);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            EXPECT_FALSE(Inked(*c, x, y)) << x << "," << y;
}

} // namespace
} // namespace kelmo
