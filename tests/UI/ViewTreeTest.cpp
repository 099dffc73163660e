// Views as layers: geometry, hit tests, conversions, tags, drawing passes,
// rendering, and trees built to break them.

#include "Platform/UI/UIApplication.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/ViewTreeDump.h"

#include "Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>

namespace kelmo {
namespace {

constexpr double kPi = 3.14159265358979323846;

GraphicsColor Red()
{
    return { 1, 0, 0, 1 };
}
GraphicsColor Blue()
{
    return { 0, 0, 1, 1 };
}

TEST(UIViewGeometry, FrameBoundsCentreAndTransform)
{
    Ref<UIView> view = UIView::Create({ 10, 20, 100, 50 });
    EXPECT_EQ(view->center(), (GraphicsPoint { 60, 45 }));
    EXPECT_EQ(view->bounds(), (GraphicsRect { 0, 0, 100, 50 }));
    view->setTransform(GraphicsTransform::Rotation(kPi / 2));
    // A quarter turn about the centre: the frame is the turned box.
    const GraphicsRect f = view->frame();
    EXPECT_NEAR(f.x, 35, 1e-9);
    EXPECT_NEAR(f.y, -5, 1e-9);
    EXPECT_NEAR(f.width, 50, 1e-9);
    EXPECT_NEAR(f.height, 100, 1e-9);
    EXPECT_EQ(view->center(), (GraphicsPoint { 60, 45 }));
}

TEST(UIViewGeometry, NonFiniteValuesAreIgnored)
{
    Ref<UIView> view = UIView::Create({ 1, 2, 3, 4 });
    view->setFrame({ NAN, 0, 10, 10 });
    view->setFrame({ 0, 0, INFINITY, 10 });
    view->setCenter({ NAN, 1 });
    view->setTransform({ NAN, 0, 0, 1, 0, 0 });
    view->setAlpha(NAN);
    EXPECT_EQ(view->frame(), (GraphicsRect { 1, 2, 3, 4 }));
    EXPECT_EQ(view->transform(), GraphicsTransform());
    EXPECT_EQ(view->alpha(), 1);
}

TEST(UIViewHitTest, RotatedFrameIsHitInsideItsTurnedRectangle)
{
    Ref<UIView> root = UIView::Create({ 0, 0, 400, 400 });
    Ref<UIView> turned = UIView::viewWithFrame({ 100, 150, 200, 100 }, root.get());
    turned->setTransform(GraphicsTransform::Rotation(30 * kPi / 180));
    // The unturned rectangle's top-left corner lies outside the turned one.
    EXPECT_EQ(root->hitTest({ 102, 152 }, nullptr), root.get());
    // A point 90 along the turned long axis from the centre is inside.
    const double a = 30 * kPi / 180;
    const GraphicsPoint along { 200 + 90 * std::cos(a), 200 + 90 * std::sin(a) };
    EXPECT_EQ(root->hitTest(along, nullptr), turned.get());
    EXPECT_EQ(root->hitTest({ 200, 200 }, nullptr), turned.get());
}

TEST(UIViewHitTest, Rules)
{
    Ref<UIView> root = UIView::Create({ 0, 0, 300, 300 });
    Ref<UIView> back = UIView::viewWithFrame({ 0, 0, 100, 100 }, root.get());
    Ref<UIView> front = UIView::viewWithFrame({ 50, 50, 100, 100 }, root.get());
    Ref<UIView> outside = UIView::viewWithFrame({ 90, 90, 50, 50 }, back.get()); // pokes out of back
    struct Case {
        const char* what;
        GraphicsPoint point;
        UIView* expected;
    } cases[] = {
        { "front wins where they overlap", { 60, 60 }, front.get() },
        { "back alone", { 10, 10 }, back.get() },
        { "outside its parent's bounds is never hit", { 130, 130 }, front.get() },
        { "the root where nothing else is", { 250, 250 }, root.get() },
        { "outside the root", { 301, 10 }, nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->hitTest(c.point, nullptr), c.expected) << c.what;

    front->setHidden(true);
    EXPECT_EQ(root->hitTest({ 60, 60 }, nullptr), back.get()) << "hidden";
    front->setHidden(false);
    front->setAlpha(0.005);
    EXPECT_EQ(root->hitTest({ 60, 60 }, nullptr), back.get()) << "nearly transparent";
    front->setAlpha(1);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({ 60, 60 }, nullptr), back.get()) << "not interactive";
    // A zero scale is never hit, and the hit test does not divide by it.
    back->setTransform(GraphicsTransform::Scaling(0, 0));
    EXPECT_EQ(root->hitTest({ 10, 10 }, nullptr), root.get());
}

TEST(UIViewConversion, PointsAndRectsRoundTrip)
{
    Ref<UIView> root = UIView::Create({ 0, 0, 500, 500 });
    Ref<UIView> a = UIView::viewWithFrame({ 40, 30, 300, 200 }, root.get());
    a->setTransform(GraphicsTransform::Rotation(0.4));
    a->setBounds({ 5, -7, 300, 200 });
    Ref<UIView> b = UIView::viewWithFrame({ 20, 10, 100, 80 }, a.get());
    b->setTransform(GraphicsTransform::Scaling(1.5, 0.75));
    Ref<UIView> c = UIView::viewWithFrame({ 200, 300, 50, 50 }, root.get());
    const GraphicsPoint points[] = { { 0, 0 }, { 10, 20 }, { -30, 55.5 }, { 100, 80 } };
    for (const GraphicsPoint& p : points) {
        const GraphicsPoint inC = b->convertPointToView(p, c.get());
        const GraphicsPoint back = b->convertPointFromView(inC, c.get());
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
        const GraphicsPoint viaWindow = c->convertPointFromView(b->convertPointToView(p, nullptr), nullptr);
        EXPECT_NEAR(viaWindow.x, inC.x, 1e-9);
        EXPECT_NEAR(viaWindow.y, inC.y, 1e-9);
    }
    // An unturned child: the rect moves by the frame origin less the
    // parent's bounds origin.
    Ref<UIView> plain = UIView::viewWithFrame({ 10, 10, 20, 20 }, c.get());
    c->setBounds({ 3, 4, 50, 50 });
    EXPECT_EQ(plain->convertRectToView({ 0, 0, 20, 20 }, root.get()), (GraphicsRect { 207, 306, 20, 20 }));
}

TEST(UIViewTags, ViewWithTagIsDepthFirstAndIncludesTheViewItself)
{
    Ref<UIView> root = UIView::Create();
    root->setTag(7);
    Ref<UIView> first = UIView::viewWithFrame({}, root.get());
    Ref<UIView> deep = UIView::viewWithFrame({}, first.get());
    deep->setTag(5);
    Ref<UIView> second = UIView::viewWithFrame({}, root.get());
    second->setTag(5);
    EXPECT_EQ(root->viewWithTag(7), root.get());
    EXPECT_EQ(root->viewWithTag(5), deep.get()) << "the first child's subtree comes before the second child";
    EXPECT_EQ(second->viewWithTag(5), second.get());
    EXPECT_EQ(root->viewWithTag(99), nullptr);
}

TEST(UIViewTree, StackingInsertAndRefusals)
{
    Ref<UIView> root = UIView::Create();
    Ref<UIView> a = UIView::Create(), b = UIView::Create(), c = UIView::Create();
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubview(c, 1);
    EXPECT_EQ(root->subviews(), (std::vector<UIView*> { a.get(), c.get(), b.get() }));
    root->bringSubviewToFront(a);
    EXPECT_EQ(root->subviews(), (std::vector<UIView*> { c.get(), b.get(), a.get() }));
    root->sendSubviewToBack(b);
    EXPECT_EQ(root->subviews(), (std::vector<UIView*> { b.get(), c.get(), a.get() }));
    // A view under its own descendant, or under itself, is refused.
    EXPECT_FALSE(a->addSubview(root));
    EXPECT_FALSE(a->addSubview(a));
    EXPECT_EQ(root->superview(), nullptr);
    c->removeFromSuperview();
    EXPECT_EQ(root->subviews(), (std::vector<UIView*> { b.get(), a.get() }));
    EXPECT_EQ(c->superview(), nullptr);
}

TEST(UIViewTree, AutoresizingSharesTheChangeAmongFlexibleParts)
{
    struct Case {
        unsigned mask;
        GraphicsRect expected;
    } cases[] = {
        { kUIViewAutoresizingNone, { 10, 20, 30, 40 } },
        { kUIViewAutoresizingFlexibleWidth, { 10, 20, 130, 40 } },
        { kUIViewAutoresizingFlexibleLeftMargin, { 110, 20, 30, 40 } },
        // Left margin 10 and right margin 60 share 100 as 10 : 60.
        { kUIViewAutoresizingFlexibleLeftMargin | kUIViewAutoresizingFlexibleRightMargin,
            { 10 + 100.0 * 10 / 70, 20, 30, 40 } },
        { kUIViewAutoresizingFlexibleHeight | kUIViewAutoresizingFlexibleBottomMargin,
            { 10, 20, 30, 40 + 50.0 * 40 / 80 } },
    };
    for (const Case& c : cases) {
        Ref<UIView> parent = UIView::Create({ 0, 0, 100, 100 });
        Ref<UIView> child = UIView::viewWithFrame({ 10, 20, 30, 40 }, parent.get());
        child->setAutoresizingMask(c.mask);
        parent->setFrame({ 0, 0, 200, 150 });
        const GraphicsRect f = child->frame();
        EXPECT_NEAR(f.x, c.expected.x, 1e-9) << c.mask;
        EXPECT_NEAR(f.y, c.expected.y, 1e-9) << c.mask;
        EXPECT_NEAR(f.width, c.expected.width, 1e-9) << c.mask;
        EXPECT_NEAR(f.height, c.expected.height, 1e-9) << c.mask;
    }
}

class CountingView final : public UIView {
public:
    static Ref<CountingView> Create(GraphicsRect frame) { return adoptRef(new CountingView(frame)); }
    void drawRect(const GraphicsRect& dirty) override
    {
        ++draws;
        lastDirty = dirty;
        if (GraphicsContext* context = GraphicsContext::GetCurrent()) {
            context->SetFillColor(colour);
            context->FillRect(dirty);
        }
        if (removeWhileDrawing)
            removeFromSuperview();
    }
    void layoutSubviews() override { ++layouts; }
    int draws = 0;
    int layouts = 0;
    GraphicsRect lastDirty;
    GraphicsColor colour { 0, 1, 0, 1 };
    bool removeWhileDrawing = false;

private:
    explicit CountingView(GraphicsRect frame) : UIView(frame) { }
};

TEST(UIViewDrawing, DrawRectRunsOncePerDirtiedPass)
{
    UITestHarness harness;
    Ref<CountingView> view = CountingView::Create({ 0, 0, 50, 50 });
    harness.window().addSubview(view);
    harness.advance(0);
    EXPECT_EQ(view->draws, 1);
    view->setNeedsDisplay();
    view->setNeedsDisplay();
    view->setNeedsDisplayInRect({ 1, 2, 3, 4 });
    EXPECT_EQ(view->draws, 1) << "nothing draws before the pass";
    harness.advance(0);
    EXPECT_EQ(view->draws, 2);
    harness.advance(1);
    harness.render();
    EXPECT_EQ(view->draws, 2) << "an unmarked view keeps its drawing";
    view->setNeedsDisplayInRect({ 5, 5, 10, 10 });
    harness.advance(0);
    EXPECT_EQ(view->draws, 3);
    EXPECT_EQ(view->lastDirty, (GraphicsRect { 5, 5, 10, 10 }));
    const int layouts = view->layouts;
    view->setNeedsLayout();
    view->setNeedsLayout();
    harness.advance(0);
    EXPECT_EQ(view->layouts, layouts + 1);
}

TEST(UIViewDrawing, DiscardedMarksLetTheirViewsGoUndrawn)
{
    // A program without a run loop drops the marks of views it is done
    // with: they stop holding the views, and no later pass runs them.
    UITestHarness harness;
    Ref<CountingView> shown = CountingView::Create({ 0, 0, 50, 50 });
    harness.window().addSubview(shown);
    harness.advance(0);
    const int draws = shown->draws, layouts = shown->layouts;
    Ref<CountingView> apart = CountingView::Create({ 0, 0, 10, 10 });
    for (CountingView* view : { shown.get(), apart.get() }) {
        view->setNeedsDisplay();
        view->setNeedsLayout();
    }
    EXPECT_GT(apart->RefCount(), 1u);
    UIApplication::discardPending();
    EXPECT_EQ(apart->RefCount(), 1u);
    harness.advance(0);
    EXPECT_EQ(shown->draws, draws);
    EXPECT_EQ(shown->layouts, layouts);
    EXPECT_EQ(apart->layouts, 0);
    // Marks made after it schedule a pass of their own again.
    shown->setNeedsDisplay();
    harness.advance(0);
    EXPECT_EQ(shown->draws, draws + 1);
}

TEST(UIViewDrawing, OffscreenDrawingLetsItsMarksGoAndKeepsTheOnesBefore)
{
    // A printout draws many views off screen in one turn: each lets go of
    // what it marked, and what the window had pending still runs.
    UITestHarness harness;
    Ref<CountingView> shown = CountingView::Create({ 0, 0, 50, 50 });
    harness.window().addSubview(shown);
    harness.advance(0);
    const int draws = shown->draws, layouts = shown->layouts;
    shown->setNeedsDisplay();
    shown->setNeedsLayout();
    RefPtr<CountingView> apart;
    {
        UIApplication::OffscreenDrawingScope offscreen;
        apart = CountingView::Create({ 0, 0, 10, 10 });
        apart->setNeedsDisplay();
        apart->setNeedsLayout();
        EXPECT_GT(apart->RefCount(), 1u);
    }
    EXPECT_EQ(apart->RefCount(), 1u);
    harness.advance(0);
    EXPECT_EQ(shown->draws, draws + 1);
    EXPECT_EQ(shown->layouts, layouts + 1);
    EXPECT_EQ(apart->layouts, 0);
}

// A window back end repaints when a pass tells it; a change that draws no
// layer again (a panel removed by a key, a view hidden or faded) tells it
// too, once per change and not again from inside the pass.
TEST(UIViewDrawing, ChangesThatDrawNothingStillTellTheWindow)
{
    UITestHarness harness;
    Ref<UIView> panel = UIView::Create({ 0, 0, 50, 50 });
    harness.window().addSubview(panel);
    harness.advance(0);
    int told = 0;
    UIApplication::setDisplayObserver([&told] { ++told; });
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        { "hidden", [&] { panel->setHidden(true); } },
        { "shown", [&] { panel->setHidden(false); } },
        { "faded", [&] { panel->setAlpha(0.5); } },
        { "moved",
            [&] {
                panel->setCenter({ 40, 40 });
            } },
        { "recoloured", [&] { panel->setBackgroundColor(Blue()); } },
        { "rounded", [&] { panel->layer().setCornerRadius(6); } },
        { "bordered", [&] { panel->layer().setBorderColor(Blue()); } },
        { "shadowed", [&] { panel->layer().setShadowOpacity(0.5); } },
        { "clipped", [&] { panel->layer().setMasksToBounds(true); } },
        { "re-anchored",
            [&] {
                panel->layer().setAnchorPoint({ 0, 0 });
            } },
        { "removed", [&] { panel->removeFromSuperview(); } },
        { "added", [&] { harness.window().addSubview(panel); } },
    };
    for (const auto& each : changes) {
        SCOPED_TRACE(each.change);
        const int before = told;
        each.make();
        harness.advance(0);
        EXPECT_EQ(told, before + 1);
        harness.advance(1);
        EXPECT_EQ(told, before + 1) << "no pass without a change";
        // The window's own pass before a frame of moving layers alone
        // tells nothing: that frame stays a partial one.
        UIApplication::runDisplayPass();
        EXPECT_EQ(told, before + 1) << "a pass with nothing marked told the window";
    }
    UIApplication::setDisplayObserver(nullptr);
}

TEST(UIViewDrawing, ARedrawOfADirtyRectKeepsTheRest)
{
    UITestHarness harness;
    Ref<CountingView> view = CountingView::Create({ 0, 0, 40, 40 });
    harness.window().addSubview(view);
    // Drawn at the screen's scale, as the display pass draws.
    harness.render();
    // The view fills only what it is asked to draw, in a new colour.
    view->colour = Blue();
    view->setNeedsDisplayInRect({ 0, 0, 20, 20 });
    harness.advance(0);
    RefPtr<GraphicsContext> image = harness.render();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(10, 10), (GraphicsPixel { 0, 0, 255, 255 }));
    EXPECT_EQ(image->GetPixel(70, 70), (GraphicsPixel { 0, 255, 0, 255 })) << "kept from the first drawing";
    view->setNeedsDisplay();
    harness.advance(0);
    image = harness.render();
    EXPECT_EQ(image->GetPixel(70, 70), (GraphicsPixel { 0, 0, 255, 255 }));
}

// A view drawing all of itself in a translucent grey, whatever it is asked.
struct GreyView final : UIView {
    GreyView() : UIView({ 0, 0, 40, 40 }) { }
    void drawRect(const GraphicsRect&) override
    {
        GraphicsContext* context = GraphicsContext::GetCurrent();
        context->SetFillColor({ 0, 0, 0, 0.5 });
        context->FillRect(bounds());
    }
};

TEST(UIViewDrawing, ARedrawOfADirtyRectBetweenPixelsLeavesNoSeam)
{
    UITestHarness harness;
    Ref<GreyView> view = adoptRef(new GreyView);
    harness.window().addSubview(view);
    RefPtr<GraphicsContext> first = harness.render();
    ASSERT_TRUE(first);
    const std::vector<GraphicsPixel> fresh = first->GetPixels();
    for (const GraphicsRect& dirty :
        { GraphicsRect { 0.3, 0.3, 10.2, 10.2 }, GraphicsRect { 5.37, 2.1, 0.4, 30.05 } }) {
        view->setNeedsDisplayInRect(dirty);
        harness.advance(0);
        RefPtr<GraphicsContext> again = harness.render();
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->GetPixels() == fresh) << "the edge pixels of the redrawn rect differ";
    }
}

// A view whose drawing leaves states saved, a clip, a transform, a fade
// and a path behind: its next drawing still begins as on a new backing.
struct UntidyView final : UIView {
    UntidyView() : UIView({ 0, 0, 40, 40 }) { }
    void drawRect(const GraphicsRect& dirty) override
    {
        GraphicsContext* context = GraphicsContext::GetCurrent();
        context->SetFillColor(colour);
        context->FillRect(dirty);
        context->SaveState();
        context->ClipToRect({ 0, 0, 5, 5 });
        context->TranslateCTM(20, 20);
        context->SetAlpha(0.5);
        context->MoveTo(0, 0);
        context->LineTo(10, 10);
    }
    GraphicsColor colour { 0, 1, 0, 1 };
};

TEST(UIViewDrawing, ADrawingLeftUntidyDoesNotReachTheNextOne)
{
    UITestHarness harness;
    Ref<UntidyView> view = adoptRef(new UntidyView);
    harness.window().addSubview(view);
    harness.render();
    const GraphicsPixel blue { 0, 0, 255, 255 }, red { 255, 0, 0, 255 };
    view->colour = Blue();
    view->setNeedsDisplay();
    harness.advance(0);
    RefPtr<GraphicsContext> image = harness.render();
    ASSERT_TRUE(image);
    for (const auto& [x, y] : { std::pair { 2, 2 }, std::pair { 30, 30 }, std::pair { 70, 70 } })
        EXPECT_EQ(image->GetPixel(x, y), blue) << x << "," << y;
    view->colour = Red();
    view->setNeedsDisplayInRect({ 0, 0, 20, 20 });
    harness.advance(0);
    image = harness.render();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(2, 2), red);
    EXPECT_EQ(image->GetPixel(30, 30), red);
    EXPECT_EQ(image->GetPixel(70, 70), blue) << "kept from the last drawing";
}

// A view of antialiased edges that fall inside pixels, counting its drawings.
struct EdgesView final : UIView {
    explicit EdgesView(GraphicsRect frame) : UIView(frame) { }
    void drawRect(const GraphicsRect&) override
    {
        ++draws;
        GraphicsContext* context = GraphicsContext::GetCurrent();
        context->SetFillColor({ 0.1, 0.2, 0.7, 1 });
        context->FillEllipse({ 2.3, 1.7, 17.4, 11.9 });
        context->SetStrokeColor({ 0.8, 0.1, 0.1, 1 });
        context->SetLineWidth(0.7);
        context->BeginPath();
        context->MoveTo(1, 18.2);
        context->LineTo(29.5, 3.1);
        context->StrokePath();
    }
    int draws = 0;
};

// The largest channel difference between two images over their top-left
// width x height pixels.
int LargestDifference(const GraphicsContext& a, const GraphicsContext& b, int width, int height)
{
    if (a.GetWidth() < width || b.GetWidth() < width || a.GetHeight() < height || b.GetHeight() < height)
        return 256;
    int largest = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const GraphicsPixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            largest = std::max(
                { largest, std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue) });
        }
    return largest;
}

TEST(UIViewDrawing, AlignedBackingsShowWhatDrawingStraightShows)
{
    // A tree asking for its backings on whole pixels, its views at
    // fractions of a pixel (one inside a parent that is itself between
    // pixels, one with its own contents scale), rendered at the screen's
    // scale and at others, against the same drawings made straight into one
    // picture at their places.
    struct Case {
        double scale;
        GraphicsPoint child, nested;
        double contentsScale;
    };
    const Case cases[] = {
        { 1, { 10.3, 7.6 }, { 3.55, 2.25 }, 0 },
        { 1, { 0.5, 0.5 }, { 0.25, 0.75 }, 2 },
        { 2, { 10.3, 7.6 }, { 3.55, 2.25 }, 0 },
        { 1.5, { 4.1, 9.9 }, { 1.01, 0.49 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " contents scale " + std::to_string(c.contentsScale));
        UITestHarness harness(UIScreenProfile::Phone());
        Ref<UIView> slide = UIView::viewWithFrame({ 0, 0, 120, 90 }, &harness.window());
        slide->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
        slide->setAlignsBackingsToPixels(true);
        Ref<EdgesView> child = adoptRef(new EdgesView({ c.child.x, c.child.y, 60, 40 }));
        slide->addSubview(child);
        Ref<EdgesView> nested = adoptRef(new EdgesView({ c.nested.x, c.nested.y, 30, 20 }));
        child->addSubview(nested);
        if (c.contentsScale > 0)
            child->setContentsScale(c.contentsScale);
        harness.advance(0);
        RefPtr<GraphicsContext> window = harness.render(c.scale);
        ASSERT_TRUE(window);
        const int width = int(120 * c.scale), height = int(90 * c.scale);
        RefPtr<GraphicsContext> straight = GraphicsContext::CreateImageContext(
            { double(window->GetWidth()) / c.scale, double(window->GetHeight()) / c.scale }, c.scale);
        ASSERT_TRUE(straight);
        straight->Clear({ 1, 1, 1, 1 });
        straight->SetFillColor({ 1, 1, 1, 1 });
        straight->FillRect({ 0, 0, 120, 90 });
        GraphicsContext::PushCurrent(*straight);
        straight->SaveState();
        straight->TranslateCTM(c.child.x, c.child.y);
        child->drawRect(child->bounds());
        straight->TranslateCTM(c.nested.x, c.nested.y);
        nested->drawRect(nested->bounds());
        straight->RestoreState();
        GraphicsContext::PopCurrent();
        // Premultiplied alpha may round a level apart.
        EXPECT_LE(LargestDifference(*window, *straight, width, height), 1);

        // Moved by a quarter pixel: drawn again at the new fraction.
        const int draws = child->draws;
        child->setFrame({ c.child.x + 0.25, c.child.y, 60, 40 });
        harness.advance(0);
        window = harness.render(c.scale);
        ASSERT_TRUE(window);
        EXPECT_GT(child->draws, draws);
        straight->Clear({ 1, 1, 1, 1 });
        straight->FillRect({ 0, 0, 120, 90 });
        GraphicsContext::PushCurrent(*straight);
        straight->SaveState();
        straight->TranslateCTM(c.child.x + 0.25, c.child.y);
        child->drawRect(child->bounds());
        straight->TranslateCTM(c.nested.x, c.nested.y);
        nested->drawRect(nested->bounds());
        straight->RestoreState();
        GraphicsContext::PopCurrent();
        EXPECT_LE(LargestDifference(*window, *straight, width, height), 1);

        // Without the rule the backings are resampled where they land.
        slide->setAlignsBackingsToPixels(false);
        harness.advance(0);
        window = harness.render(c.scale);
        ASSERT_TRUE(window);
        EXPECT_GT(LargestDifference(*window, *straight, width, height), 8);
    }
}

TEST(UIViewDrawing, AnAlignedLayerMovingIsNotDrawnAgainEachFrame)
{
    // In an animation block the view keeps the pixels it was drawn on; once
    // it stops it is drawn again on its new ones, once.
    CALayer::setShowsAnimations(true);
    UITestHarness harness(UIScreenProfile::Phone());
    Ref<UIView> slide = UIView::viewWithFrame({ 0, 0, 120, 90 }, &harness.window());
    slide->setAlignsBackingsToPixels(true);
    Ref<EdgesView> child = adoptRef(new EdgesView({ 10.3, 7.6, 60, 40 }));
    slide->addSubview(child);
    harness.advance(0);
    harness.render(1);
    const int draws = child->draws;
    UIView::animateWithDuration(1, 0, [&] { child->setFrame({ 40.1, 20.35, 60, 40 }); });
    for (int frame = 1; frame < 10; ++frame) {
        harness.advance(0.1);
        harness.render(1);
    }
    EXPECT_EQ(child->draws, draws);
    harness.advance(0.5);
    harness.render(1);
    harness.render(1);
    EXPECT_EQ(child->draws, draws + 1);
    CALayer::setShowsAnimations(false);
}

// A view drawn on two pages of one PDF, drawn again in between: each page
// shows the drawing it was given, though the backing is drawn in place.
TEST(UIViewDrawing, EachPDFPageKeepsTheDrawingItShowed)
{
    if (!RasterCompare::HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
    UITestHarness harness;
    Ref<CountingView> view = CountingView::Create({ 0, 0, 40, 40 });
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "ui-backing-pages";
    std::filesystem::create_directories(dir);
    const std::string pdfPath = (dir / "pages.pdf").string();
    {
        RefPtr<GraphicsContext> pdf = GraphicsContext::CreatePDF(pdfPath, { 0, 0, 40, 40 });
        ASSERT_TRUE(pdf);
        for (const GraphicsColor& colour : { GraphicsColor { 0, 1, 0, 1 }, Blue() }) {
            view->colour = colour;
            view->setNeedsDisplay();
            ASSERT_TRUE(pdf->BeginPage());
            // Pages run up: the view is drawn the right way up on them.
            pdf->TranslateCTM(0, 40);
            pdf->ScaleCTM(1, -1);
            view->renderInContext(*pdf);
            pdf->EndPage();
        }
        ASSERT_TRUE(pdf->ClosePDF());
    }
    EXPECT_EQ(view->draws, 2);
    const std::vector<std::array<uint8_t, 3>> middles
        = RasterCompare::PageMiddles(pdfPath, (dir / "page").string(), 2, 40, 40);
    ASSERT_EQ(middles.size(), 2u);
    EXPECT_EQ(middles[0], (std::array<uint8_t, 3> { 0, 255, 0 })) << "the first page lost its drawing";
    EXPECT_EQ(middles[1], (std::array<uint8_t, 3> { 0, 0, 255 }));
}

// Faded and shadowed views draw through offscreens and shadow surfaces kept
// from earlier frames: once a child is hidden, nothing of it shows, neither
// its colour through the fade nor its shadow.
TEST(UIViewDrawing, KeptOffscreensShowNothingOfEarlierFrames)
{
    UITestHarness harness;
    UIWindow& window = harness.window();
    Ref<UIView> faded = UIView::viewWithFrame({ 10, 10, 100, 100 }, &window);
    faded->setAlpha(0.5);
    Ref<UIView> fadedChild = UIView::viewWithFrame({ 0, 0, 100, 100 }, faded.get());
    fadedChild->setBackgroundColor(Red());
    Ref<UIView> shadowed = UIView::viewWithFrame({ 150, 10, 100, 100 }, &window);
    shadowed->layer().setShadowOpacity(1);
    shadowed->layer().setShadowRadius(4);
    shadowed->layer().setShadowOffset({ 0, 0 });
    Ref<UIView> large = UIView::viewWithFrame({ 0, 0, 100, 100 }, shadowed.get());
    large->setBackgroundColor(Blue());
    Ref<UIView> small = UIView::viewWithFrame({ 40, 40, 20, 20 }, shadowed.get());
    small->setBackgroundColor(Blue());
    RefPtr<GraphicsContext> first = harness.render();
    ASSERT_TRUE(first);
    const GraphicsPixel empty = first->GetPixel(600, 600);
    // The fade and the shadow show before the change.
    EXPECT_NE(first->GetPixel(120, 120), empty);
    EXPECT_NE(first->GetPixel(297, 120), empty);
    fadedChild->setHidden(true);
    large->setHidden(true);
    harness.advance(0);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        RefPtr<GraphicsContext> image = harness.render();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetPixel(120, 120), empty) << "the hidden child shows through the fade";
        // Just outside the large child's left edge: its shadow only.
        EXPECT_EQ(image->GetPixel(297, 120), empty) << "the hidden child's shadow shows";
        EXPECT_EQ(image->GetPixel(400, 120), (GraphicsPixel { 0, 0, 255, 255 }));
        EXPECT_NE(image->GetPixel(400, 97), empty) << "the small child's shadow is gone";
    }
}

TEST(UIViewDrawing, RenderedPixels)
{
    UITestHarness harness(UIScreenProfile::Phone());
    UIWindow& window = harness.window();
    Ref<UIView> clip = UIView::viewWithFrame({ 10, 10, 100, 100 }, &window);
    clip->setBackgroundColor(Blue());
    clip->setClipsToBounds(true);
    Ref<UIView> inner = UIView::viewWithFrame({ 50, 50, 100, 100 }, clip.get());
    inner->setBackgroundColor(Red());
    Ref<UIView> faded = UIView::viewWithFrame({ 200, 10, 50, 50 }, &window);
    faded->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    faded->setAlpha(0.5);
    Ref<CountingView> drawn = CountingView::Create({ 10, 200, 40, 40 });
    window.addSubview(drawn);
    RefPtr<GraphicsContext> image = harness.render(2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 750);
    struct Probe {
        int x, y;
        GraphicsPixel expected;
    } probes[] = {
        { 40, 40, { 0, 0, 255, 255 } }, // the clipping view
        { 160, 160, { 255, 0, 0, 255 } }, // its child inside
        { 240, 240, { 255, 255, 255, 255 } }, // the child clipped away
        { 450, 50, { 127, 127, 127, 255 } }, // half black over white
        { 50, 420, { 0, 255, 0, 255 } }, // what drawRect drew
    };
    for (const Probe& p : probes) {
        const GraphicsPixel px = image->GetPixel(p.x, p.y);
        EXPECT_NEAR(px.red, p.expected.red, 1) << p.x << "," << p.y;
        EXPECT_NEAR(px.green, p.expected.green, 1) << p.x << "," << p.y;
        EXPECT_NEAR(px.blue, p.expected.blue, 1) << p.x << "," << p.y;
    }
}

// The intensity-weighted centroid of the darkness of an image on white.
GraphicsPoint DarkCentroid(const GraphicsContext& image, double& total)
{
    double sx = 0, sy = 0;
    total = 0;
    const std::vector<GraphicsPixel> pixels = image.GetPixels();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const GraphicsPixel& p = pixels[size_t(y) * size_t(image.GetWidth()) + size_t(x)];
            const double ink = 255.0 - p.red;
            sx += ink * (x + 0.5);
            sy += ink * (y + 0.5);
            total += ink;
        }
    }
    return { sx / total, sy / total };
}

TEST(UILayerShadow, CentroidSitsTheOffsetBelowTheView)
{
    // A white view on white shows only its shadow. The view hides the
    // shadow under it, so it is kept to 2 x 2 points: what it hides moves
    // the centroid by less than a tenth of a point.
    UITestHarness harness;
    Ref<UIView> view = UIView::viewWithFrame({ 139, 129, 2, 2 }, &harness.window());
    view->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    view->layer().setShadowColor({ 0, 0, 0, 1 });
    view->layer().setShadowOpacity(0.7);
    view->layer().setShadowRadius(8);
    view->layer().setShadowOffset({ 0, 3 });
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    double total = 0;
    const GraphicsPoint c = DarkCentroid(*image, total);
    EXPECT_GT(total, 0);
    EXPECT_NEAR(c.x, 140, 0.25);
    EXPECT_NEAR(c.y, 133, 0.25);
}

TEST(UILayerMask, SoftEdgeRampsAlphaOverTheGivenPartOfTheHeight)
{
    UITestHarness harness;
    harness.window().setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    Ref<UIView> view = UIView::viewWithFrame({ 0, 0, 100, 100 }, &harness.window());
    view->setBackgroundColor(GraphicsColor { 0, 0, 0, 1 });
    view->setSoftEdgeFromNormalizedY(0.8, 1.0);
    ASSERT_TRUE(view->layer().mask());
    EXPECT_EQ(view->layer().mask()->name(), "com.vantrel.softEdge");
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    auto darkness = [&](int y) { return (255 - image->GetPixel(50, y).red) / 255.0; };
    EXPECT_NEAR(darkness(10), 0, 0.01) << "above from: invisible";
    EXPECT_NEAR(darkness(79), 0, 0.03);
    EXPECT_NEAR(darkness(90), 0.525, 0.05) << "halfway through the fade";
    EXPECT_GT(darkness(99), 0.9);
    // Another mask stays when the soft edge is removed.
    Ref<CALayer> other = CALayer::Create();
    view->layer().setMask(other);
    view->removeSoftEdge();
    EXPECT_EQ(view->layer().mask(), other.get());
    view->layer().setMask(nullptr);
    view->setSoftEdgeFromNormalizedY(0.8, 1.0);
    view->removeSoftEdge();
    EXPECT_EQ(view->layer().mask(), nullptr);
}

TEST(UIViewDrawing, ImageRenderToSizeDrawsTheViewAtScaleOne)
{
    Ref<UIView> view = UIView::Create({ 30, 40, 20, 10 });
    view->setBackgroundColor(Red());
    RefPtr<GraphicsImage> image = view->imageRenderToSize({ 20, 10 });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 20);
    const std::vector<GraphicsPixel> pixels = image->GetPixels();
    EXPECT_EQ(pixels[0], (GraphicsPixel { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels.back(), (GraphicsPixel { 255, 0, 0, 255 }));
    view->renderIntoContext(nullptr, { 1, 1 }); // nothing for no context
}

TEST(UIViewHostile, DeepTreesAreWalkedWithoutExhaustingTheStack)
{
    UITestHarness harness;
    // Built from the leaf up: each insertion checks the new parent's
    // ancestors, which are none yet.
    Ref<UIView> leafRef = UIView::Create({ 0, 0, 100, 100 });
    UIView* leaf = leafRef.get();
    Ref<UIView> top = leafRef;
    for (int i = 0; i < 100000; ++i) {
        Ref<UIView> parent = UIView::Create({ 0, 0, 100, 100 });
        parent->addSubview(top);
        top = parent;
    }
    harness.window().addSubview(top);
    leaf->setTag(42);
    EXPECT_EQ(top->viewWithTag(42), leaf);
    const GraphicsPoint p = leaf->convertPointToView({ 1, 2 }, nullptr);
    EXPECT_EQ(p, (GraphicsPoint { 1, 2 }));
    // Hit tests and renders stop at the depth cap.
    UIView* hit = harness.window().hitTest({ 50, 50 }, nullptr);
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit, leaf);
    EXPECT_TRUE(harness.render(1));
    top->removeFromSuperview(); // and the tree is freed without recursion
}

TEST(UIViewHostile, HugeViewsShadowsAndViewsRemovedWhileDrawing)
{
    UITestHarness harness;
    Ref<UIView> huge = UIView::viewWithFrame({ 0, 0, 100000, 100000 }, &harness.window());
    huge->setBackgroundColor(Red());
    Ref<CountingView> drawn = CountingView::Create({ 0, 0, 100000, 100000 });
    huge->addSubview(drawn);
    Ref<UIView> blurred = UIView::viewWithFrame({ 10, 10, 10, 10 }, &harness.window());
    blurred->setBackgroundColor(Blue());
    blurred->layer().setShadowOpacity(1);
    blurred->layer().setShadowRadius(1e9);
    Ref<CountingView> leaving = CountingView::Create({ 0, 0, 10, 10 });
    leaving->removeWhileDrawing = true;
    harness.window().addSubview(leaving);
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(300, 300), (GraphicsPixel { 255, 0, 0, 255 }));
    EXPECT_EQ(drawn->draws, 0) << "a backing beyond the graphics caps is not drawn";
    EXPECT_EQ(leaving->superview(), nullptr);
}

TEST(UIViewHostile, DeeplyNestedFadedViewsRenderWithFewSurfaces)
{
    UITestHarness harness;
    UIView* parent = &harness.window();
    for (int i = 0; i < 60; ++i) {
        Ref<UIView> child = UIView::viewWithFrame({ 1, 1, 300, 300 }, parent);
        child->setAlpha(0.9);
        child->setBackgroundColor(Red());
        parent = child.get();
    }
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    const GraphicsPixel p = image->GetPixel(100, 100);
    EXPECT_EQ(p.red, 255);
    EXPECT_LT(p.green, 30) << "red layered sixty times over white";
}

TEST(UIViewLabel, SizeToFitAndShrink)
{
    Ref<UILabel> label = UILabel::Create({ 0, 0, 10, 10 });
    label->setText(u"Hello world");
    label->sizeToFit();
    EXPECT_GT(label->frame().width, 40);
    EXPECT_NEAR(label->frame().height, std::ceil(label->font().lineHeight()), 1e-9);
    label->setFrame({ 0, 0, 30, 30 });
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.1);
    EXPECT_LT(label->fittedFont()->pointSize(), label->font().pointSize());
    EXPECT_LE(StringDrawing::SizeOnOneLine(label->fittedFont(), label->text()).width, 30.5);
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

// What a window check reads to find a view: shown views with their window
// frames and texts (quotes and control characters escaped); hidden and
// transparent subtrees and views outside the window left out.
TEST(ViewTreeDump, ListsWhatTheWindowShows)
{
    UITestHarness harness;
    Ref<UIView> panel = UIView::Create({ 10, 20, 200, 100 });
    harness.window().addSubview(panel);
    Ref<UILabel> label = UILabel::Create({ 5, 5, 100, 20 });
    label->setText(u"Say \"hi\"\n");
    panel->addSubview(label);
    Ref<UIButton> save = UIButton::Create({ 50, 40, 60, 30 });
    save->setTitle(std::u16string(u"Save"));
    save->setTag(7);
    panel->addSubview(save);
    Ref<UIView> hidden = UIView::Create({ 0, 0, 50, 50 });
    hidden->setHidden(true);
    Ref<UILabel> inside = UILabel::Create({ 0, 0, 20, 20 });
    inside->setText(u"Secret");
    hidden->addSubview(inside);
    panel->addSubview(hidden);
    Ref<UILabel> away = UILabel::Create({ 5000, 5000, 20, 20 });
    away->setText(u"Away");
    harness.window().addSubview(away);
    const std::string tree = DescribeViewTree(harness.window());
    EXPECT_NE(tree.find("{\"type\":\"UILabel\",\"x\":15.0,\"y\":25.0,\"w\":100.0,\"h\":20.0,\"tag\":0,\"depth\":2,"
                        "\"text\":\"Say \\\"hi\\\"\\u000a\"}"),
        std::string::npos)
        << tree;
    EXPECT_NE(
        tree.find("{\"type\":\"UIButton\",\"x\":60.0,\"y\":60.0,\"w\":60.0,\"h\":30.0,\"tag\":7"), std::string::npos)
        << tree;
    EXPECT_NE(tree.find("\"text\":\"Save\""), std::string::npos);
    EXPECT_EQ(tree.find("Secret"), std::string::npos);
    EXPECT_EQ(tree.find("Away"), std::string::npos);
}

} // namespace
} // namespace kelmo
