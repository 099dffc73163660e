// The text loupe over a view that offers the caret and selection drawing:
// geometry, the two magnifications, the flipped off-screen render shown
// upright, the callout frame and the ring, and unusable numbers. Pictures
// against golden PNGs; regenerate with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests --gtest_filter='Loupe*'

#include "App/Classes/UI/Loupe/NewMagnifierView.h"

#include "Graphics/RasterCompare.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/StringDrawing.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace kelmo {
namespace loupetest {

// Four coloured quadrants around (100, 300), a line of text, and a caret
// and selection drawn only through the loupe's two operations.
class Page final : public UIView, public MagnifiedTextView {
public:
    static Ref<Page> Create() { return adoptRef(new Page()); }
    int carets = 0;
    int selections = 0;
    void drawRect(const GraphicsRect&) override
    {
        GraphicsContext* context = GraphicsContext::GetCurrent();
        context->SetFillColor({ 1, 1, 1, 1 });
        context->FillRect(bounds());
        context->SetFillColor({ 1, 0, 0, 1 });
        context->FillRect({ 60, 260, 40, 40 }); // above left: red
        context->SetFillColor({ 0, 0, 1, 1 });
        context->FillRect({ 100, 300, 40, 40 }); // below right: blue
        context->SetFillColor({ 0, 0, 0, 1 });
        StringDrawing::DrawAtPoint(*context, *Font::SystemFont(12), u"Quarterly figures rose", { 150, 400 });
    }
    void drawCaretInContext(GraphicsContext& context) override
    {
        ++carets;
        context.SetFillColor({ 0, 0.4, 1, 1 });
        context.FillRect({ 210, 398, 2, 16 });
    }
    void drawSelection() override
    {
        ++selections;
        GraphicsContext* context = GraphicsContext::GetCurrent();
        ASSERT_TRUE(context);
        context->SetFillColor({ 0.2, 0.5, 1, 0.35 });
        context->FillRect({ 150, 398, 60, 16 });
    }

private:
    Page() : UIView({ 0, 0, 400, 600 }) { }
};

GraphicsColor PixelAt(GraphicsContext& image, double x, double y)
{
    const GraphicsPixel p = image.GetPixel(static_cast<int>(x), static_cast<int>(y));
    return { p.red / 255.0, p.green / 255.0, p.blue / 255.0, p.alpha / 255.0 };
}

TEST(Loupe, CreationOffsetsAndStyles)
{
    Ref<NewMagnifierView> loupe = NewMagnifierView::initWithFrame({ 5, 5, 320, 480 });
    EXPECT_EQ(loupe->frame(), (GraphicsRect { 0, 0, 100, 100 }));
    EXPECT_EQ(loupe->backgroundLoopColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(loupe->selectionStyle());
    loupe->setXOffset(0);
    loupe->setYOffset(80);
    loupe->setTouchPoint({ 100, 300 });
    EXPECT_EQ(loupe->center(), (GraphicsPoint { 100, 220 }));
    loupe->setSelectionStyle(true);
    EXPECT_EQ(loupe->bounds().width, 140);
    EXPECT_EQ(loupe->bounds().height, 60);
    EXPECT_EQ(loupe->center(), (GraphicsPoint { 100, 220 }));
    struct Case {
        double lineHeight, scale;
    };
    for (const Case& c : { Case { 0, 1.2 }, Case { 10, 2.4 }, Case { 20, 1.2 }, Case { NAN, 1.2 }, Case { -4, 1.2 },
             Case { 1e9, NewMagnifierView::kMinScale }, Case { 1e-300, NewMagnifierView::kMaxScale } }) {
        loupe->setLineHeight(c.lineHeight);
        EXPECT_DOUBLE_EQ(loupe->magnification(), c.scale) << c.lineHeight;
    }
    // Touches: not finite ignored, huge ones bounded.
    for (GraphicsPoint p :
        { GraphicsPoint { NAN, 1 }, GraphicsPoint { INFINITY, 1 }, GraphicsPoint { 1, -INFINITY } }) {
        loupe->setTouchPoint(p);
        EXPECT_EQ(loupe->center(), (GraphicsPoint { 100, 220 }));
    }
    loupe->setTouchPoint({ std::ldexp(1.0, 40), -std::ldexp(1.0, 40) });
    EXPECT_EQ(loupe->touchPoint().x, NewMagnifierView::kMaxTouch);
    EXPECT_EQ(loupe->touchPoint().y, -NewMagnifierView::kMaxTouch);
    Ref<Page> page = Page::Create();
    loupe->setViewref(page.get());
    for (bool selection : { false, true }) {
        loupe->setSelectionStyle(selection);
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 140, 100 }, 1);
        loupe->renderInContext(*image);
        // Out there only the background shows.
        EXPECT_EQ(PixelAt(*image, 50, 30).red, 1.0);
    }
}

TEST(Loupe, MagnifiedContentIsUprightAroundTheTouchWithTheCaretOrSelection)
{
    Ref<Page> page = Page::Create();
    Ref<NewMagnifierView> loupe = NewMagnifierView::initWithFrame({});
    loupe->setViewref(page.get());
    loupe->setTouchPoint({ 100, 300 });
    RefPtr<GraphicsContext> image = GraphicsContext::CreateImageContext({ 100, 100 }, 1);
    image->Clear({ 0, 1, 0, 1 });
    loupe->renderInContext(*image);
    EXPECT_EQ(page->carets, 1);
    EXPECT_EQ(page->selections, 0);
    // Upright: red above left of the middle, blue below right, 1.5 times:
    // the red square's 40 points reach 60 from the middle, beyond the disc.
    const GraphicsColor aboveLeft = PixelAt(*image, 50 - 20, 50 - 20);
    EXPECT_GT(aboveLeft.red, 0.9);
    EXPECT_LT(aboveLeft.blue, 0.1);
    const GraphicsColor belowRight = PixelAt(*image, 50 + 20, 50 + 20);
    EXPECT_GT(belowRight.blue, 0.9);
    EXPECT_LT(belowRight.red, 0.1);
    // Outside the ring the loupe draws nothing (the green behind shows).
    EXPECT_GT(PixelAt(*image, 1, 1).green, 0.9);

    // The rectangular loupe, a 12-point line made 24 high, with the
    // selection; the callout's grey outside the content window.
    loupe->setSelectionStyle(true);
    loupe->setLineHeight(12);
    loupe->setTouchPoint({ 180, 412 });
    RefPtr<GraphicsContext> callout = GraphicsContext::CreateImageContext({ 140, 80 }, 1);
    callout->Clear({ 0, 1, 0, 1 });
    loupe->renderInContext(*callout);
    EXPECT_EQ(page->selections, 1);
    const GraphicsColor frameGrey = PixelAt(*callout, 70, 38);
    EXPECT_NEAR(frameGrey.red, frameGrey.green, 0.05);
    EXPECT_GT(frameGrey.red, 0.6);
    // The pointer below the callout, green beside it.
    EXPECT_LT(PixelAt(*callout, 70, 46).green, 0.9);
    EXPECT_GT(PixelAt(*callout, 40, 50).green, 0.9);
    // Style switched between draws: each draw uses its own operation.
    loupe->setSelectionStyle(false);
    loupe->renderInContext(*callout);
    EXPECT_EQ(page->carets, 2);
}

TEST(Loupe, TheMagnifiedViewRemovedWhileShownAndTheLoupeRemoved)
{
    UITestHarness harness;
    Ref<NewMagnifierView> loupe = NewMagnifierView::initWithFrame({});
    Ref<Page> page = Page::Create();
    harness.window().addSubview(page);
    harness.window().addSubview(loupe);
    loupe->setViewref(page.get());
    loupe->setTouchPoint({ 100, 300 });
    ASSERT_TRUE(harness.render(1));
    const int first = page->carets;
    EXPECT_GT(first, 0);
    // The magnified view leaves the window: the loupe still draws it.
    page->removeFromSuperview();
    loupe->setNeedsDisplay();
    ASSERT_TRUE(harness.render(1));
    const int second = page->carets;
    EXPECT_GT(second, first);
    // The loupe leaves its parent: it lets go of the view.
    loupe->removeFromSuperview();
    EXPECT_EQ(loupe->viewref(), nullptr);
    harness.window().addSubview(loupe);
    loupe->setNeedsDisplay();
    ASSERT_TRUE(harness.render(1));
    EXPECT_EQ(page->carets, second);
}

TEST(LoupePictures, BothLoupesOverAPageWithACaretAndASelection)
{
    for (bool selection : { false, true }) {
        UITestHarness harness;
        Ref<Page> page = Page::Create();
        harness.window().addSubview(page);
        Ref<NewMagnifierView> loupe = NewMagnifierView::initWithFrame({});
        harness.window().addSubview(loupe);
        loupe->setViewref(page.get());
        loupe->setSelectionStyle(selection);
        loupe->setLineHeight(selection ? 14 : 0);
        loupe->setYOffset(selection ? 50 : 70);
        // The rectangular loupe is given the line's top.
        loupe->setTouchPoint(selection ? GraphicsPoint { 180, 400 } : GraphicsPoint { 205, 406 });
        harness.advance(0.05);
        const std::string stem = selection ? "loupe-rectangular" : "loupe-round";
        const std::filesystem::path golden
            = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "golden";
        const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
        std::filesystem::create_directories(out);
        for (int scale : { 1, 2 }) {
            SCOPED_TRACE(stem + " at " + std::to_string(scale));
            const std::string name = stem + "@" + std::to_string(scale) + "x.png";
            RefPtr<GraphicsContext> image = harness.render(scale);
            ASSERT_TRUE(image);
            ASSERT_TRUE(image->WritePNG((out / name).string()));
            if (std::getenv("KELMO_UPDATE_GOLDEN")) {
                ASSERT_TRUE(image->WritePNG((golden / name).string()));
                continue;
            }
            const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
            ASSERT_GT(expected.width, 0) << "no golden " << name;
            const RasterCompare::Counts counts = RasterCompare::Compare(RasterCompare::FromContext(*image), expected,
                out / (stem + "@" + std::to_string(scale) + "x-diff.png"));
            EXPECT_EQ(counts.strict, 0) << "see " << (out / name);
        }
    }
}

} // namespace loupetest
} // namespace kelmo
