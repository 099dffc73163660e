// The scroll view: zooming to a rect, clamped offsets, the delegate's
// callback order for pans, pinches and animated moves, and hostile scales;
// the tiled layer's tiles.

#include "Platform/UI/UIScrollView.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Scroll and zoom reports go through note, which merges runs. The other callbacks are written each
// time they arrive, so a begin or end sent twice would show up in the log.
class RecordingDelegate final : public UIScrollViewDelegate {
public:
    void scrollViewDidScroll(UIScrollView&) override { note("scroll"); }
    void scrollViewDidZoom(UIScrollView&) override { note("zoom"); }
    void scrollViewWillBeginDragging(UIScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewWillEndDragging(UIScrollView&, GraphicsPoint) override { calls.push_back("willEndDragging"); }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override
    {
        calls.push_back(decelerate ? "didEndDragging decelerate" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(UIScrollView&) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
    UIView* viewForZoomingInScrollView(UIScrollView&) override { return zoomView; }
    void scrollViewWillBeginZooming(UIScrollView&, UIView*) override { calls.push_back("willBeginZooming"); }
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double scale) override
    {
        calls.push_back("didEndZooming");
        // The scale is kept apart from the log so the order of calls can be compared as plain
        // strings.
        endScale = scale;
    }
    // Runs of the same repeated call are written once.
    void note(const char* what)
    {
        // Only the last entry is compared: scroll, scroll, zoom, scroll becomes scroll, zoom,
        // scroll. The expected logs therefore don't depend on how many moves a drag is cut into.
        // The empty check must come first, since back() on an empty vector is undefined.
        if (calls.empty() || calls.back() != what)
            calls.push_back(what);
    }
    UIView* zoomView = nullptr;
    std::vector<std::string> calls;
    double endScale = 0;
};

struct Fixture {
    // By default the content is as large as the frame, so at scale 1 there is nothing to scroll.
    // The size parameter hides the member of the same name, which is why the body writes
    // this->content for the view.
    Fixture(GraphicsRect frame = { 0, 0, 400, 300 }, GraphicsSize content = { 400, 300 })
        : scroll(UIScrollView::Create(frame)),
          content(UIView::Create({ 0, 0, content.width, content.height }))
    {
        harness.window().addSubview(scroll);
        scroll->addSubview(this->content);
        scroll->setContentSize(content);
        delegate.zoomView = this->content.get();
        // The delegate is attached last, once the content size and the zoom view are set, so
        // nothing the set-up does can reach the log.
        scroll->setDelegate(&delegate);
    }
    // The destructor's body runs before any member is destroyed, so the view is told to forget the
    // raw delegate pointer while the delegate still exists.
    ~Fixture() { scroll->setDelegate(nullptr); }
    RecordingDelegate delegate;
    UITestHarness harness;
    Ref<UIScrollView> scroll;
    Ref<UIView> content;
};

TEST(UIScrollViewZoom, ZoomToRectFillsAndCentresWithinTheLimits)
{
    // The fit is the smaller of 400 / 100 = 4 and 300 / 50 = 6. The first case keeps 4 and ends at
    // offset (600, 450). In the second the maximum cuts it to 3, so the offset is (400, 300).
    struct Case {
        double minimum, maximum, scale;
        GraphicsPoint offset;
    } cases[] = {
        // 100 x 50 in 400 x 300: 4 fits the width; its centre (200, 150)
        // lands at the view's centre.
        { 0.2, 10, 4, { 200 * 4 - 200, 150 * 4 - 150 } },
        { 0.2, 3, 3, { 200 * 3 - 200, 150 * 3 - 150 } },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.scroll->setMinimumZoomScale(c.minimum);
        f.scroll->setMaximumZoomScale(c.maximum);
        f.scroll->zoomToRect({ 150, 125, 100, 50 }, false);
        EXPECT_DOUBLE_EQ(f.scroll->zoomScale(), c.scale);
        EXPECT_EQ(f.scroll->contentOffset(), c.offset);
        EXPECT_EQ(f.scroll->contentSize(), (GraphicsSize { 400 * c.scale, 300 * c.scale }));
        // The rect's centre shows at the view's centre.
        const GraphicsPoint centre = f.content->convertPointToView({ 200, 150 }, f.scroll.get());
        // The converted point is in the scroll view's content coordinates, so the offset is taken
        // off to get the place on screen: at scale 4, 800 - 600 = 200. The tolerance allows for
        // rounding in the conversion.
        EXPECT_NEAR(centre.x - f.scroll->contentOffset().x, 200, 1e-9);
        EXPECT_NEAR(centre.y - f.scroll->contentOffset().y, 150, 1e-9);
    }
}

TEST(UIScrollViewOffsets, AreClampedToTheContent)
{
    Fixture f({ 0, 0, 400, 300 }, { 1000, 2000 });
    // Insets widen the range at both ends. Vertically it runs from -10 to 2000 + 20 - 300 = 1720;
    // horizontally, with no inset, from 0 to 1000 - 400 = 600.
    f.scroll->setContentInset({ 10, 0, 20, 0 });
    struct Case {
        GraphicsPoint asked, expected;
    } cases[] = {
        { { -50, -50 }, { 0, -10 } },
        { { 5000, 5000 }, { 600, 1720 } },
        { { 100, 200 }, { 100, 200 } },
    };
    for (const Case& c : cases) {
        f.scroll->setContentOffset(c.asked, false);
        EXPECT_EQ(f.scroll->contentOffset(), c.expected);
    }
    // The wheel starts from the last case's offset of (100, 200). The huge step stops at the same
    // lower limit as a set offset, and x keeps its 100.
    f.scroll->scrollByWheel(0, 1e9);
    EXPECT_EQ(f.scroll->contentOffset(), (GraphicsPoint { 100, 1720 }));
}

TEST(UIScrollViewDelegate, CallsComeInTheWrittenOrder)
{
    {
        Fixture f({ 0, 0, 400, 300 }, { 400, 3000 });
        f.harness.drag({ 200, 250 }, { 200, 50 }, 0.2, 5);
        EXPECT_EQ(f.delegate.calls,
            (std::vector<std::string> { "willBeginDragging", "scroll", "willEndDragging", "didEndDragging decelerate",
                "willBeginDecelerating" }));
        f.harness.advance(UIScrollView::kDecelerationSeconds);
        EXPECT_EQ(f.delegate.calls.back(), "didEndDecelerating");
        // The finger itself moved 200 points, so anything beyond that was added by the
        // deceleration.
        EXPECT_GT(f.scroll->contentOffset().y, 200);
        EXPECT_FALSE(f.scroll->isDecelerating());
    }
    {
        // A slow drag that stops before lifting does not decelerate.
        Fixture f({ 0, 0, 400, 300 }, { 400, 3000 });
        f.harness.touchDown(1, { 200, 250 });
        f.harness.advance(0.1);
        f.harness.touchMove(1, { 200, 200 });
        EXPECT_TRUE(f.scroll->isDragging());
        // Half a second without movement separates the last move from the lift, so no speed is
        // left to carry on with. The offset stays at the finger's own 250 - 200 = 50 points.
        f.harness.advance(0.5);
        f.harness.touchUp(1, { 200, 200 });
        EXPECT_EQ(f.delegate.calls,
            (std::vector<std::string> { "willBeginDragging", "scroll", "willEndDragging", "didEndDragging" }));
        EXPECT_EQ(f.scroll->contentOffset(), (GraphicsPoint { 0, 50 }));
    }
    {
        Fixture f;
        f.scroll->setMinimumZoomScale(0.5);
        f.scroll->setMaximumZoomScale(2);
        // Spreading from 60 to 240 asks for four times the scale, twice the maximum of 2. Zoom and
        // scroll alternate here, so note merges nothing and the log shows each step.
        f.harness.pinch({ 200, 150 }, 60, 240);
        EXPECT_EQ(f.delegate.calls,
            (std::vector<std::string> { "willBeginZooming", "zoom", "scroll", "zoom", "scroll", "zoom", "scroll",
                "zoom", "scroll", "zoom", "scroll", "zoom", "scroll", "zoom", "scroll", "zoom", "scroll", "zoom",
                "scroll", "zoom", "scroll", "zoom", "didEndZooming" }))
            << "past the maximum the scale bounces back once before the end";
        EXPECT_DOUBLE_EQ(f.delegate.endScale, 2);
        EXPECT_FALSE(f.scroll->isZooming());
    }
    {
        Fixture f({ 0, 0, 400, 300 }, { 400, 3000 });
        f.scroll->setContentOffset({ 0, 500 }, true);
        // The scroll is reported as soon as the animated move is asked for. Only the end callback
        // waits for the clock to pass the animation's length.
        EXPECT_EQ(f.delegate.calls, (std::vector<std::string> { "scroll" }));
        f.harness.advance(UIScrollView::kAnimationSeconds);
        EXPECT_EQ(f.delegate.calls, (std::vector<std::string> { "scroll", "didEndScrollingAnimation" }));
    }
}

TEST(UIScrollViewHostile, ScalesOfZeroNaNAndHuge)
{
    Fixture f;
    // The limits are extreme themselves: a minimum of 0 would let a zero scale through if the
    // clamp were the only guard.
    f.scroll->setMinimumZoomScale(0);
    f.scroll->setMaximumZoomScale(1e9);
    // One view takes all the scales in turn, so each starts from whatever state the one before it
    // left.
    for (double scale : { 0.0, double(NAN), 1e9, -3.0, double(INFINITY) }) {
        f.scroll->setZoomScale(scale);
        const double now = f.scroll->zoomScale();
        EXPECT_TRUE(std::isfinite(now) && now > 0) << scale;
        EXPECT_TRUE(std::isfinite(f.scroll->contentOffset().x)) << scale;
    }
    // Fitting an empty rect would divide by its zero size, and a NaN origin or factor would spread
    // into the offset and scale.
    f.scroll->zoomToRect({ 0, 0, 0, 0 }, false);
    f.scroll->zoomToRect({ NAN, 0, 10, 10 }, false);
    f.scroll->zoomByFactor(NAN, { 1, 1 });
    EXPECT_TRUE(std::isfinite(f.scroll->zoomScale()));
    EXPECT_TRUE(f.harness.render(1));
}

// A scroll view that says when it goes.
class NotedScrollView final : public UIScrollView {
public:
    static Ref<NotedScrollView> Create(bool* gone) { return adoptRef(new NotedScrollView(gone)); }
    // The flag belongs to the test and must outlive the view, because the destructor writes
    // through the pointer.
    ~NotedScrollView() override { *m_gone = true; }

private:
    explicit NotedScrollView(bool* gone) : UIScrollView({ 0, 0, 300, 300 }), m_gone(gone) { }
    bool* m_gone;
};

TEST(UIScrollViewHostile, AViewLeftWhileItsTimersRunIsFreedAndTheyNeverFire)
{
    // A fling (deceleration) and an animated offset, each dropped before
    // its timer: the view goes at once and the clock moving on later is
    // harmless.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        UITestHarness harness;
        bool gone = false;
        {
            Ref<NotedScrollView> view = NotedScrollView::Create(&gone);
            view->setContentSize({ 3000, 3000 });
            harness.window().addSubview(*view);
            if (kind == 0)
                harness.drag({ 200, 200 }, { 100, 100 }, 0.1, 5);
            else
                view->setContentOffset({ 500, 500 }, true);
            // An animated offset is not a deceleration, so only the fling is checked here. It
            // proves that the fling really was running when the view is removed.
            EXPECT_TRUE(view->isDecelerating() || kind == 1);
            view->removeFromSuperview();
        }
        // The next display pass lets go of what it was to draw; the timers
        // are still 0.3 s or more away.
        harness.advance(0.01);
        EXPECT_TRUE(gone);
        // Two seconds pass the end of either timer. One that still fired would reach a view that
        // has already been destroyed.
        harness.advance(2);
    }
}

// The fill covers just the clip box. The number of tiles comes from the layer's own tilesDrawn,
// not from this class.
class TileCounter final : public CATiledLayer {
public:
    static Ref<TileCounter> Create() { return adoptRef(new TileCounter()); }
    void drawInContext(GraphicsContext& context) override
    {
        context.SetFillColor({ 0, 0.5, 0, 1 });
        context.FillRect(context.GetClipBoundingBox());
    }

private:
    TileCounter() = default;
};

TEST(UITiledLayer, DrawsTheVisibleTilesOnceAndCapsItsScale)
{
    UITestHarness harness;
    Ref<UIView> host = UIView::viewWithFrame({ 0, 0, 375, 667 }, &harness.window());
    Ref<TileCounter> tiles = TileCounter::Create();
    tiles->setFrame({ 0, 0, 5000, 5000 });
    host->layer().addSublayer(tiles);
    RefPtr<GraphicsContext> first = harness.render(1);
    ASSERT_TRUE(first);
    const size_t drawn = tiles->tilesDrawn();
    // 375 x 667 points at 1 pixel a point: 2 x 3 tiles of 256.
    EXPECT_EQ(drawn, 6u);
    // The pixel lies in the second column and third row, the last of the six tiles. The green of
    // 0.5 is 127.5 of 255 and rounds to 128.
    EXPECT_EQ(first->GetPixel(300, 600), (GraphicsPixel { 0, 128, 0, 255 }));
    harness.render(1);
    EXPECT_EQ(tiles->tilesDrawn(), drawn) << "kept tiles are not drawn again";
    // A 10 x 10 rect at the origin lies inside the first tile, so exactly one tile is drawn again.
    tiles->setNeedsDisplayInRect({ 0, 0, 10, 10 });
    harness.render(1);
    EXPECT_EQ(tiles->tilesDrawn(), drawn + 1);
    // Zoomed a million times: a few capped tiles, not a giant surface.
    tiles->setAffineTransform(GraphicsTransform::Scaling(1e6, 1e6));
    // The count keeps growing from one render to the next, so the zoomed pass is judged by the
    // difference.
    const size_t before = tiles->tilesDrawn();
    EXPECT_TRUE(harness.render(1));
    EXPECT_LE(tiles->tilesDrawn() - before, 4u);
}

} // namespace
} // namespace kelmo
