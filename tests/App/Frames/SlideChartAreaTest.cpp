// A chart's own area on a slide: no fill lets the slide show through, a
// picture fill is drawn stretched or tiled under the chart, as the chart
// parts of the corpus decks declare them.

#include "App/Frames/SlideTestDecks.h"
#include "App/Classes/Screens/DocumentScreens.h"
#include "App/Classes/Slides/SingleSlideView.h"
#include "App/Classes/UI/Frames/ChartFrameView.h"
#include "Engine/Base/Helpers/ErrorOb.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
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

namespace kelmo::slidechartarea {
namespace {

using frametest::CorpusDeck;

enum class Ground { kPaper, kLeaves };

TEST(SlideChartArea, NoFillAndPictureFillsShowUnderTheChart)
{
    struct Case {
        const char* deck;
        int fillType; // the chart area's fill as read
        bool tiled;
        Ground ground; // what a corner of the chart area shows
    } const cases[] = {
        // The chart area has no fill over the slide's paper texture.
        { "chart-slide-bg.pptx", KelmoFillStyle::kFillNone, false, Ground::kPaper },
        // The paper texture tiled in the chart area, on a white slide.
        { "chart-texture-bg.pptx", KelmoFillStyle::kFillPicture, true, Ground::kPaper },
        // A photograph of dark leaves stretched over the chart area.
        { "chart-picture-bg.pptx", KelmoFillStyle::kFillPicture, false, Ground::kLeaves },
    };
    UITestHarness harness;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        RefPtr<PresentationDocument> deck = CorpusDeck(c.deck);
        if (!deck)
            GTEST_SKIP() << "the corpus is not at hand";
        // The 16:9 slide at a unit a point.
        const GraphicsRect frame { 0, 0, 960, 540 };
        RefPtr<SingleSlideView> view
            = DocumentScreens::slideView(deck->FindSlideByIndex(0), frame, deck->GetSlideWidth(), false);
        ASSERT_TRUE(view);
        ChartFrameView* chartFrame = nullptr;
        for (const Ref<BaseOfficeDocumentFrameView>& f : view->viewObjects())
            if (auto* found = dynamic_cast<ChartFrameView*>(f.get()))
                chartFrame = found;
        ASSERT_TRUE(chartFrame);
        auto* chart = dynamic_cast<KelmoChartBase*>(chartFrame->GetDorvelObjectBase());
        ASSERT_TRUE(chart);
        const KelmoFillStyle* fill = chart->GetFillStyle();
        ASSERT_TRUE(fill);
        EXPECT_EQ(fill->GetFillType(), c.fillType);
        if (c.fillType == KelmoFillStyle::kFillPicture) {
            EXPECT_TRUE(fill->GetImage());
            EXPECT_EQ(fill->IsTiled(), c.tiled);
        }
        RefPtr<GraphicsContext> picture = GraphicsContext::CreateImage(960, 540);
        picture->Clear({ 1, 1, 1, 1 });
        view->drawSlideInContext(*picture);
        // Near the area's top left corner: inside its outline, clear of the
        // title, the axis labels and the plot.
        const GraphicsRect area = chartFrame->convertRectToView(chartFrame->GetRectInner(), view.get());
        for (const double down : { 0.05, 0.5 }) {
            const GraphicsPixel p
                = picture->GetPixel(int(area.x + area.width * 0.03), int(area.y + area.height * down));
            SCOPED_TRACE(testing::Message()
                << "at " << down << " down: " << int(p.red) << "," << int(p.green) << "," << int(p.blue));
            if (c.ground == Ground::kPaper) {
                EXPECT_LT(p.blue, 235) << "the paper, not white";
                EXPECT_GT(p.red, p.blue + 10);
            } else {
                EXPECT_LT(p.red, 160) << "the leaves, not white";
                EXPECT_GE(p.green, p.red);
            }
        }
    }
}

} // namespace
} // namespace kelmo::slidechartarea
