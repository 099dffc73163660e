// A shape frame's animated fill colour in its rendered pixels: the colour
// the layer animation presents at the time, the shape's own after the end.

#include "App/Frames/FrameTestSupport.h"
#include "App/Classes/UI/Frames/ShapeFrameView.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmo {
namespace {

using frametest::TestContainer;

TEST(AnimatedFill, ShowsTheBlendThenItsOwnColour)
{
    UITestHarness harness;
    Ref<TestContainer> container = TestContainer::make({ 0, 0, 400, 400 }, 1);
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    shape->SetExtent_(20, 20, 220, 120);
    shape->SetFillType_(1);
    // The colour is packed as red, green, blue, alpha from the high byte down, which is how own
    // below spells it out.
    shape->SetFillColor_(0x2040C0FF);
    const GraphicsRect r = container->GetObjectBaseRect(shape.get());
    const double m = BaseOfficeDocumentFrameView::kFrameMargin;
    RefPtr<ShapeFrameView> frame
        = ShapeFrameView::initWithFrame({ r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m });
    ASSERT_TRUE(frame);
    frame->setFrameType(2);
    container->addFrame(*frame);
    frame->SetDorvelObjectBase(shape.get());
    frame->setScaleFactor(container->getScaleFactor());
    frame->setDelegate(container.get());
    frame->setAnimationsEnabled(true);
    auto* layer = dynamic_cast<AnimatableFrameViewLayer*>(frame->animatedLayer());
    ASSERT_TRUE(layer);
    const GraphicsColor own { 0x20 / 255.0, 0x40 / 255.0, 0xC0 / 255.0, 1 }, target { 0.8, 0.4, 0.4, 1 };
    // The animation runs for one second from the shape's own colour to the target.
    ASSERT_TRUE(layer->addColorAnimation(AnimatableFrameViewLayer::kFillKey, own, target, 1));
    auto probe = [&]() {
        frame->setNeedsDisplay();
        RefPtr<GraphicsContext> c
            = GraphicsContext::CreateImageContext({ frame->bounds().width, frame->bounds().height }, 1);
        frame->renderInContext(*c);
        // This is the middle of the frame: the shape is 200 x 100 and has a margin of 18 on each
        // side, which makes 236 x 136.
        return c->GetPixel(118, 68);
    };
    harness.advance(0.5);
    GraphicsPixel p = probe();
    // Halfway through the second each channel is the mean of both ends: red (32 + 204) / 2 = 118,
    // green 83, blue 147.
    EXPECT_NEAR(p.red, 255 * (own.red + target.red) / 2, 2);
    EXPECT_NEAR(p.green, 255 * (own.green + target.green) / 2, 2);
    EXPECT_NEAR(p.blue, 255 * (own.blue + target.blue) / 2, 2);
    // 1.1 seconds have now passed, so the animation is over. The shape's own colour must be back,
    // not the target, which shows that the animation leaves the shape's fill as it was.
    harness.advance(0.6);
    p = probe();
    EXPECT_NEAR(p.red, 0x20, 2);
    EXPECT_NEAR(p.green, 0x40, 2);
    EXPECT_NEAR(p.blue, 0xC0, 2);
}

} // namespace
} // namespace kelmo
