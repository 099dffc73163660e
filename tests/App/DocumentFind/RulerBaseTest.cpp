// The ruler drawing base: its steps, ticks and numbers (absolute values,
// following the steps right to left too), the two drawing modes, hostile
// ranges (a span of 0, an end below the start, 0 subgraduations, numbers
// that are not finite or very large), and a golden render of each mode,
// horizontal and vertical, left to right and right to left.

#include "App/Classes/UI/Choosers/RulerBase.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UIScreen.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"
#include "Graphics/RasterCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Labels(RulerBase& ruler)
{
    std::vector<std::string> labels;
    for (const RulerBase::Step& step : ruler.Graduations())
        if (!step.label.empty())
            labels.push_back(step.label);
    return labels;
}

TEST(RulerBase, StepsTicksAndNumbers)
{
    Ref<RulerBase> ruler = RulerBase::viewWithFrame({ 0, 0, 660, 30 }, RulerBase::kSelfDrawn);
    EXPECT_EQ(ruler->m_fFontSize, 9);
    EXPECT_TRUE(ruler->m_bAddBezeledCorners);
    EXPECT_TRUE(ruler->subviews().empty());
    // -5 to 5, ten a unit, multiplier 10: absolute values.
    EXPECT_EQ(ruler->StepCount(), 100);
    EXPECT_EQ(
        Labels(*ruler), (std::vector<std::string> { "50", "40", "30", "20", "10", "0", "10", "20", "30", "40", "50" }));

    // 8.25 with 8 subgraduations: 66 steps, numbers 0 to 8, the last
    // fractional unit minor ticks only; the steps spread evenly.
    ruler->SetStartingNumber(0);
    ruler->SetEndingNumber(8.25);
    ruler->m_iSubGraduationsPerUnit = 8;
    ruler->m_iUnitMultiplier = 1;
    EXPECT_EQ(ruler->StepCount(), 66);
    EXPECT_EQ(ruler->UnitCount(), 8);
    std::vector<RulerBase::Step> steps = ruler->Graduations();
    ASSERT_EQ(steps.size(), 67u);
    EXPECT_EQ(Labels(*ruler), (std::vector<std::string> { "0", "1", "2", "3", "4", "5", "6", "7", "8" }));
    EXPECT_FALSE(steps[65].major);
    EXPECT_FALSE(steps[66].major);
    EXPECT_DOUBLE_EQ(steps[0].position, 0);
    EXPECT_NEAR(steps[66].position, 660, 1e-3);
    EXPECT_NEAR(steps[33].position, 330, 1e-3);
    // Majors cross the whole depth; minors start at 78 %, odd ones at 85 %
    // with short graduations.
    EXPECT_EQ(steps[8].start, 0);
    EXPECT_NEAR(steps[1].start, 30 * 0.78, 1e-9);
    ruler->m_bShortGraduations = true;
    steps = ruler->Graduations();
    EXPECT_NEAR(steps[1].start, 30 * 0.85, 1e-9);
    EXPECT_NEAR(steps[2].start, 30 * 0.78, 1e-9);
    // A number's box: 6 right of its tick, the length over the units wide.
    EXPECT_NEAR(steps[8].labelRect.x, 660.0 * 8 / 66 + 6, 1e-3);
    EXPECT_NEAR(steps[8].labelRect.width, 660.0 / 8, 1e-9);

    // Right to left: the steps run from the right end, the numbers follow
    // the steps (0 at the right), their boxes 12 left of the tick.
    ruler->SetRTL(true);
    steps = ruler->Graduations();
    EXPECT_NEAR(steps[0].position, 660, 1e-3);
    EXPECT_EQ(steps[0].label, "0");
    EXPECT_NEAR(steps[0].labelRect.x, 660 - 12, 1e-3);
    EXPECT_NEAR(steps[66].position, 0, 1e-3);

    // Vertical: down the measured length, centred boxes 0.7 of the width.
    Ref<RulerBase> side = RulerBase::viewWithFrame({ 0, 0, 30, 500 }, RulerBase::kSelfDrawn);
    side->SetVertical(true);
    side->SetRTL(true);
    side->SetStartingNumber(0);
    side->SetEndingNumber(5);
    steps = side->Graduations();
    EXPECT_NEAR(steps[0].position, 0, 1e-9);
    EXPECT_NEAR(steps.back().position, 500, 1e-3);
    EXPECT_NEAR(steps[10].labelRect.width, 21, 1e-9);
    EXPECT_NEAR(steps[10].labelRect.y, 101, 1e-3);
}

TEST(RulerBase, MeasuresItsAssociatedView)
{
    Ref<UIView> host = UIView::Create({ 0, 0, 800, 600 });
    Ref<UIView> page = UIView::Create({ 100, 50, 612, 500 });
    Ref<RulerBase> ruler = RulerBase::viewWithFrame({ 0, 0, 800, 30 }, RulerBase::kSelfDrawn);
    host->addSubview(*page);
    host->addSubview(*ruler);
    ruler->setAssociatedView(page.get());
    ruler->SetStartingNumber(0);
    ruler->SetEndingNumber(8.5);
    const std::vector<RulerBase::Step> steps = ruler->Graduations();
    ASSERT_FALSE(steps.empty());
    EXPECT_NEAR(steps.front().position, 100, 1e-6);
    EXPECT_NEAR(steps.back().position, 712, 1e-3);
}

TEST(RulerBase, TheTwoDrawingModesAndTheRefusedPlainInit)
{
    EXPECT_FALSE(RulerBase::initWithFrame(GraphicsRect { 0, 0, 100, 30 }));
    Ref<RulerBase> over = RulerBase::viewWithFrame({ 0, 0, 300, 30 }, 0);
    ASSERT_TRUE(over->toolbar() && over->rulerView());
    ASSERT_EQ(over->subviews().size(), 2u);
    EXPECT_EQ(over->subviews()[0], over->toolbar());
    EXPECT_EQ(over->subviews()[1], over->rulerView());
    EXPECT_TRUE(over->toolbar()->isTranslucent());
    EXPECT_EQ(over->toolbar()->barStyle(), 1);
    over->setFrame({ 0, 0, 500, 40 });
    EXPECT_EQ(over->rulerView()->frame().width, 500);
    EXPECT_EQ(over->toolbar()->frame().height, 40);
}

TEST(RulerBase, HostileRangesDrawBoundedOrNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double start, end;
        int32_t sub;
        size_t steps;
        size_t labels;
    };
    const Case cases[] = {
        { 0, 0, 8, 1, 0 }, // paper width 0: one tick, no numbers (no unit to divide by)
        { 5, -5, 10, 1, 0 }, // an end below the start
        { 0, 8.5, 0, 0, 0 }, // 0 subgraduations: the background only
        { 0, 8.5, -4, 0, 0 }, { nan, 8, 8, 65, 9 }, { -inf, nan, 8, 1, 0 },
        { 0, inf, 8, 1, 0 }, // a number that is not finite counts as 0
        { 0, 1e9, 8, size_t(RulerBase::kMaxSteps) + 1, size_t(RulerBase::kMaxSteps) / 8 + 1 },
        { 0, 0.5, 8, 5, 0 }, // under one unit: ticks, no numbers
    };
    for (const Case& c : cases) {
        Ref<RulerBase> ruler = RulerBase::viewWithFrame({ 0, 0, 600, 30 }, RulerBase::kSelfDrawn);
        ruler->SetStartingNumber(c.start);
        ruler->SetEndingNumber(c.end);
        ruler->m_iSubGraduationsPerUnit = c.sub;
        const std::vector<RulerBase::Step> steps = ruler->Graduations();
        EXPECT_EQ(steps.size(), c.steps) << c.start << " " << c.end << " " << c.sub;
        EXPECT_EQ(Labels(*ruler).size(), c.labels) << c.start << " " << c.end << " " << c.sub;
        for (const RulerBase::Step& step : steps)
            EXPECT_TRUE(std::isfinite(step.position) && std::isfinite(step.labelRect.width));
        // Drawing survives it.
        RefPtr<GraphicsContext> image = GraphicsContext::CreateImage(600, 30);
        ASSERT_TRUE(image);
        GraphicsContext::PushCurrent(*image);
        ruler->drawRect(ruler->bounds());
        GraphicsContext::PopCurrent();
    }
}

// Both drawing modes, horizontal left to right and right to left, and
// vertical, against a golden render; regenerate with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/DocumentFindTests --gtest_filter='*Golden*'
TEST(RulerBase, GoldenRenders)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    harness.window().setFrame(UIScreen::mainScreen().bounds());
    Ref<UIView> back = UIView::Create({ 0, 0, 560, 560 });
    back->setBackgroundColor(GraphicsColor { 0.55, 0.6, 0.7, 1 });
    harness.window().addSubview(*back);
    auto add = [&](GraphicsRect frame, unsigned options, bool vertical, bool rtl) {
        Ref<RulerBase> ruler = RulerBase::viewWithFrame(frame, options);
        ruler->SetVertical(vertical);
        ruler->SetRTL(rtl);
        ruler->SetStartingNumber(0);
        ruler->SetEndingNumber(vertical ? 5.5 : 8.25);
        ruler->m_iSubGraduationsPerUnit = 8;
        ruler->m_iUnitMultiplier = 1;
        ruler->m_bShortGraduations = !vertical;
        ruler->m_bIndentedText = true;
        back->addSubview(*ruler);
    };
    add({ 10, 10, 500, 30 }, RulerBase::kSelfDrawn, false, false);
    add({ 10, 60, 500, 30 }, RulerBase::kSelfDrawn, false, true);
    add({ 10, 110, 500, 30 }, RulerBase::kSelfDrawn | RulerBase::kFlatBackground, false, false);
    add({ 10, 160, 500, 30 }, 0, false, false);
    add({ 10, 210, 500, 30 }, 0, false, true);
    add({ 40, 250, 30, 300 }, RulerBase::kSelfDrawn, true, false);
    add({ 100, 250, 30, 300 }, 0, true, false);
    harness.advance(0.1);
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    const fs::path golden = fs::path(KELMO_TEST_SOURCE_DIR) / "App" / "DocumentFind" / "golden";
    const fs::path out = fs::path(KELMO_BINARY_DIR) / "app-document-find";
    fs::create_directories(out);
    ASSERT_TRUE(image->WritePNG((out / "rulers.png").string()));
    if (std::getenv("KELMO_UPDATE_GOLDEN")) {
        fs::create_directories(golden);
        ASSERT_TRUE(image->WritePNG((golden / "rulers.png").string()));
        return;
    }
    const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / "rulers.png");
    ASSERT_GT(expected.width, 0) << "no golden rulers.png; regenerate with KELMO_UPDATE_GOLDEN=1";
    const RasterCompare::Counts counts
        = RasterCompare::Compare(RasterCompare::FromContext(*image), expected, out / "rulers-diff.png");
    EXPECT_EQ(counts.strict, 0) << "see " << (out / "rulers.png") << " and its -diff.png";
}

} // namespace
} // namespace kelmo
