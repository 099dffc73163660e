// The shape gradient mask view: its gradients' geometry for the cases of
// 200 x 100 with a gap of 10 at time 0.5, and its grey masks for every
// shape, both directions and times 0 to 1 against the same formulas
// evaluated at each pixel's centre, within a grey level away from the
// pieces' edges; the view drawn through its layer's animated time.

#include "App/Classes/Animations/CircleGradientView.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kelmo {
namespace circle_gradient_test {

TEST(CircleGradientView, TheGradientsOfTheCases)
{
    const GraphicsSize size { 200, 100 };
    auto circle = CircleGradientView::pieces(size, 1, false, 0.5f, 10);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_NEAR(std::hypot(100.0, 50.0), 111.80, 0.01);
    EXPECT_NEAR(circle[0].r1, 60.90, 0.01);
    EXPECT_NEAR(circle[0].r0, 50.90, 0.01);

    auto fronts = CircleGradientView::pieces(size, 0, false, 0.5f, 10);
    ASSERT_EQ(fronts.size(), 4u);
    EXPECT_NEAR(fronts[0].p0.x, 55, 1e-4);
    EXPECT_NEAR(fronts[0].p0.y, 50, 1e-4);
    EXPECT_NEAR(fronts[0].p1.x, 45, 1e-4);
    EXPECT_NEAR(fronts[1].p0.y, 70, 1e-4) << "the top piece, towards the edge at y = 100";
    EXPECT_NEAR(fronts[1].p1.y, 80, 1e-4);
    EXPECT_NEAR(fronts[1].p0.x, 100, 1e-4);
    auto closing = CircleGradientView::pieces(size, 0, true, 0.5f, 10);
    EXPECT_NEAR(closing[0].p0.x, 45, 1e-4);
    EXPECT_NEAR(closing[0].p1.x, 55, 1e-4);

    auto corners = CircleGradientView::pieces(size, 2, false, 0.5f, 10);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[0].p0.x, 54.47, 0.01);
    EXPECT_NEAR(corners[0].p0.y, 27.24, 0.01);
    EXPECT_NEAR(corners[0].p1.x, 45.53, 0.01);
    EXPECT_NEAR(corners[0].p1.y, 22.76, 0.01);

    auto start = CircleGradientView::pieces(size, 1, false, 0, 10);
    EXPECT_EQ(start[0].r0, 0);
    EXPECT_NEAR(start[0].r1, 0.001, 1e-6) << "an empty circle gets a radius of 0.001";
    EXPECT_TRUE(CircleGradientView::pieces(size, 5, false, 0.5f, 10).empty());
    EXPECT_TRUE(CircleGradientView::pieces({ 0, 0 }, 0, false, 0.5f, 10).size() == 4u);
}

// The grey the formulas give at (x, y) of the bounds, y up; NaN near an
// edge of a piece.
double Reference(GraphicsSize size, int shape, bool in, float time, float gap, double x, double y)
{
    const auto pieces = CircleGradientView::pieces(size, shape, in, time, gap);
    if (pieces.empty())
        return 0;
    const bool reversed = shape == 1 && in;
    if (pieces[0].radial) {
        const CircleGradientView::Piece& c = pieces[0];
        const double d = std::hypot(x - c.centre.x, y - c.centre.y);
        const double u = std::clamp((d - c.r0) / (c.r1 - c.r0), 0.0, 1.0);
        return reversed ? u : 1 - u;
    }
    for (const CircleGradientView::Piece& piece : pieces) {
        // Inside the piece's region: on one side of all its edges.
        int positive = 0, negative = 0;
        double nearest = 1e9;
        const size_t n = piece.clip.size();
        for (size_t i = 0; i < n; ++i) {
            const GraphicsPoint a = piece.clip[i], b = piece.clip[(i + 1) % n];
            const double ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
            const double cross = (ex * (y - a.y) - ey * (x - a.x)) / len;
            positive += cross > 0;
            negative += cross < 0;
            nearest = std::min(nearest, std::abs(cross));
        }
        if (positive && negative)
            continue;
        if (nearest < 1.5)
            return NAN;
        const double dx = piece.p1.x - piece.p0.x, dy = piece.p1.y - piece.p0.y;
        const double u = ((x - piece.p0.x) * dx + (y - piece.p0.y) * dy) / (dx * dx + dy * dy);
        if (shape == 3 && (u < 0 || u > 1))
            return 0;
        return 1 - std::clamp(u, 0.0, 1.0);
    }
    return 0;
}

TEST(CircleGradientView, MasksOfEveryShapeDirectionAndTime)
{
    const GraphicsSize size { 200, 100 };
    for (int shape : { 0, 1, 2, 3, 5 })
        for (bool in : { false, true })
            for (float time : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f }) {
                SCOPED_TRACE(
                    "shape " + std::to_string(shape) + (in ? " in" : " out") + " time " + std::to_string(time));
                Ref<CircleGradientView> view = CircleGradientView::Create({ 0, 0, size.width, size.height });
                view->setShapeType(shape);
                view->setIsIn(in);
                view->setTime(time);
                view->setGapSize(20);
                RefPtr<GraphicsContext> target = GraphicsContext::CreateImage(200, 100);
                GraphicsContext::PushCurrent(*target);
                view->drawRect(view->bounds());
                GraphicsContext::PopCurrent();
                ASSERT_TRUE(view->bitmapContext());
                const std::vector<uint8_t> grey = view->bitmapContext()->CopyBitmapBytes();
                ASSERT_EQ(grey.size(), 200u * 100u);
                int compared = 0, wrong = 0;
                std::string first;
                for (int row = 0; row < 100; row += 3)
                    for (int col = 0; col < 200; col += 3) {
                        const double x = col + 0.5, y = 100 - row - 0.5;
                        const double expected = Reference(size, shape, in, time, 20, x, y);
                        if (std::isnan(expected))
                            continue;
                        ++compared;
                        const int shown = grey[size_t(row) * 200 + size_t(col)];
                        if (std::abs(shown - expected * 255) > 1.5) {
                            if (!wrong)
                                first = "(" + std::to_string(col) + ", " + std::to_string(row) + ") "
                                    + std::to_string(shown) + " for " + std::to_string(expected * 255);
                            ++wrong;
                        }
                    }
                EXPECT_EQ(wrong, 0) << wrong << " of " << compared << "; first " << first;
                EXPECT_GT(compared, 1000);
            }
}

TEST(CircleGradientView, ColoursFixedAtTheFirstDrawingAndTheAnimatedTime)
{
    UITestHarness harness;
    Ref<CircleGradientView> view = CircleGradientView::Create({ 0, 0, 100, 100 });
    view->setShapeType(1);
    view->setIsIn(true);
    view->setGapSize(10);
    RefPtr<GraphicsContext> target = GraphicsContext::CreateImage(100, 100);
    GraphicsContext::PushCurrent(*target);
    view->drawRect(view->bounds());
    // Closing, black to white: the centre is black at time 0.
    EXPECT_EQ(view->bitmapContext()->CopyBitmapBytes()[50 * 100 + 50], 0);
    view->setIsIn(false);
    view->drawRect(view->bounds());
    // Open at time 0 the circle has a radius of 0.001: beyond it the end
    // colour, white as the first drawing fixed it (white to black, made
    // now, would leave it black).
    EXPECT_EQ(view->bitmapContext()->CopyBitmapBytes()[10 * 100 + 10], 255);
    GraphicsContext::PopCurrent();

    // The layer's time animates; the view draws the present value.
    Ref<CircleGradientView> animated = CircleGradientView::Create({ 0, 0, 100, 100 });
    animated->setAnimationsEnabled(true);
    Ref<CABasicAnimation> sweep = CABasicAnimation::animationWithKeyPath("time");
    sweep->setFromValue(0.0);
    sweep->setToValue(1.0);
    sweep->setDuration(1);
    sweep->setBeginTime(CACurrentMediaTime());
    animated->timeLayer().addAnimation(*sweep, "sweep");
    harness.advance(0.5);
    Jub_drawLayer(animated->timeLayer(), *animated, *target);
    EXPECT_NEAR(animated->time(), 0.5, 0.02);
}

TEST(CircleGradientView, APicturePaintedThroughTheMask)
{
    // A red picture through an opening circle and opening corner fronts at
    // half time: red at the centre, the corner cleared and left unpainted.
    RefPtr<GraphicsContext> red = GraphicsContext::CreateImage(8, 8);
    red->SetFillColor(GraphicsColor { 1, 0, 0, 1 });
    red->FillRect({ 0, 0, 8, 8 });
    struct Case {
        int shape;
        float time;
        int x, y; // shown
        int hiddenX, hiddenY;
    } cases[] = { { 1, 0.5f, 100, 50, 2, 2 }, { 2, 0.5f, 100, 50, 2, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Ref<CircleGradientView> view = CircleGradientView::Create({ 0, 0, 200, 100 });
        view->setShapeType(c.shape);
        view->setTime(c.time);
        view->setGapSize(10);
        view->setPicture(UIImage::Create(red->CreateImageSnapshot().releaseNonNull(), 1));
        RefPtr<GraphicsContext> target = GraphicsContext::CreateImage(200, 100);
        target->SetFillColor(GraphicsColor { 0, 0, 1, 1 });
        target->FillRect({ 0, 0, 200, 100 });
        GraphicsContext::PushCurrent(*target);
        target->SaveState();
        view->drawRect(view->bounds());
        target->RestoreState();
        GraphicsContext::PopCurrent();
        const GraphicsPixel shown = target->GetPixel(c.x, c.y);
        EXPECT_EQ(shown.red, 255);
        EXPECT_EQ(shown.blue, 0);
        const GraphicsPixel hidden = target->GetPixel(c.hiddenX, c.hiddenY);
        EXPECT_EQ(hidden.red, 0) << "cleared, not painted";
        EXPECT_EQ(hidden.alpha, 0);
    }
}

} // namespace circle_gradient_test
} // namespace kelmo
