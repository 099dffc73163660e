// A shape's outer shadow on a slide drawn straight into a context (print,
// convert): cast by the shape's fill, thrown its offset down and right, its
// colour at its alpha; a shape without one casts none.

#include "App/Frames/SlideTestDecks.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/PPTXReaderWriter/PPTXReaderWriter.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/PresentationUIInfo.h"
#include "Engine/Presentation/Slide.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kelmo::slideshadow {
namespace {

using frametest::CorpusDeck;

// 63200.pptx: a grouped ellipse with a black shadow at 40 % (3 points
// down and right, 4 points of blur) over a right arrow without one. At a
// unit a point the ellipse's box runs 90-617 across and 64-430 down, the
// arrow's body ends 451 down.
TEST(SlideShadow, TheEllipseCastsItsShadowTheArrowNone)
{
    UITestHarness harness;
    RefPtr<PresentationDocument> deck = CorpusDeck("63200.pptx");
    if (!deck)
        GTEST_SKIP() << "the corpus is not at hand";
    const GraphicsRect frame { 0, 0, 960, 540 };
    RefPtr<SingleSlideView> view
        = DocumentScreens::slideView(deck->FindSlideByIndex(0), frame, deck->GetSlideWidth(), false);
    ASSERT_TRUE(view);
    RefPtr<GraphicsContext> picture = GraphicsContext::CreateImage(960, 540);
    picture->Clear({ 1, 1, 1, 1 });
    view->drawSlideInContext(*picture);
    const struct {
        int x, y;
        bool shaded;
        const char* where;
    } cases[] = {
        { 356, 431, true, "below the ellipse's lowest point, where its shadow falls" },
        { 618, 249, true, "right of the ellipse's rightmost point" },
        { 350, 60, false, "above the ellipse: the shadow falls down" },
        { 86, 247, false, "left of the ellipse: the shadow falls right" },
        { 600, 456, false, "below the arrow, which has no shadow" },
    };
    for (const auto& c : cases) {
        const GraphicsPixel p = picture->GetPixel(c.x, c.y);
        SCOPED_TRACE(testing::Message() << c.where << ": " << int(p.red) << "," << int(p.green) << "," << int(p.blue));
        if (c.shaded) {
            EXPECT_LT(p.red, 240) << "white without the shadow";
            EXPECT_GT(p.red, 110) << "black at 40 %, blurred, not solid";
            EXPECT_LE(std::abs(int(p.red) - int(p.blue)), 6) << "grey, not the ellipse's blue";
        } else {
            EXPECT_GE(p.red, 250);
            EXPECT_GE(p.blue, 250);
        }
    }
}

} // namespace
} // namespace kelmo::slideshadow
