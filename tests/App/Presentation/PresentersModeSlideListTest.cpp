// The presenter slide list's item geometry: a row's unselected and
// selected items from the proportion tables, a column's, and bad ratios
// reported without a crash.

#include "App/Classes/UI/PresentersModeSlideList.h"
#include "Platform/Text/Font.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelmo {
namespace {

void ExpectRect(const GraphicsRect& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(PresentersModeSlideList, RowItemsOfA600By100Area)
{
    SlideListItem::rebuildBoundsCacheForArea({ 0, 0, 600, 100 }, true, 0.75);
    const SlideListItemFrames& plain = SlideListItem::cachedFramesSelected(false);
    ExpectRect(plain.picture, 0, 12, 44, 33);
    ExpectRect(plain.number, 0, 50, 44, 18);
    const SlideListItemFrames& chosen = SlideListItem::cachedFramesSelected(true);
    ExpectRect(chosen.picture, 4.5, 10, 80, 60);
    ExpectRect(chosen.highlight, 0, 5.5, 89, 69);
    ExpectRect(chosen.number, 0, 74, 89, 26);
    EXPECT_NEAR(SlideListItem::widthForHorizontalSlidesSelected(false), 44, 1e-9);
    EXPECT_NEAR(SlideListItem::widthForHorizontalSlidesSelected(true), 89, 1e-9);
}

TEST(PresentersModeSlideList, ColumnItemsFollowTheWidth)
{
    // 200 wide at 0.75: picture 152 × 114, margin 24, highlight 162 high,
    // the item 162 / 0.85 high.
    SlideListItem::rebuildBoundsCacheForArea({ 0, 0, 200, 900 }, false, 0.75);
    const double item = 162 / 0.85;
    const SlideListItemFrames& plain = SlideListItem::cachedFramesSelected(false);
    ExpectRect(plain.picture, 24, 0.12 * item, 152, 114);
    ExpectRect(plain.number, 24, 0.8 * item, 152, 0.18 * item);
    const SlideListItemFrames& chosen = SlideListItem::cachedFramesSelected(true);
    ExpectRect(chosen.highlight, 0, 0.12 * item - 24, 200, 162);
    ExpectRect(chosen.number, 0, 0.8 * item, 200, 0.18 * item);
    EXPECT_NEAR(SlideListItem::heightForVerticalSlidesSelected(false), 0.98 * item, 1e-9);
}

TEST(PresentersModeSlideList, BadRatiosAndAreasAreReportedNotFatal)
{
    for (double ratio : { 0.0, -1.0, double(NAN) }) {
        const SlideListItemFrames frames
            = SlideListItem::calcSlideListFramesFromBounds({ 0, 0, 600, 100 }, true, true, ratio);
        EXPECT_FALSE(frames.picture.width > 0 && std::isfinite(frames.picture.width)) << ratio;
    }
    const SlideListItemFrames empty = SlideListItem::calcSlideListFramesFromBounds({ 0, 0, 0, 0 }, false, false, 0.75);
    EXPECT_EQ(empty.picture.width, 0);
    Ref<SlideListItem> item = SlideListItem::Create();
    EXPECT_EQ(item->reuseIdentifier(), SlideListItem::kCellIdentifier);
}

TEST(PresentersModeSlideList, NumberFontFitsItsLabel)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    auto fitted = [](double size) {
        Ref<UILabel> label = UILabel::Create({ 0, 0, 1000, 1000 });
        label->setText(u"0123456789");
        label->setFont(Font::CreateWithUTF8(SlideListItem::kNumberFontName, size));
        return label->sizeThatFits({ 10000, 10000 }).height;
    };
    double last = 0;
    for (double height : { 12.0, 18.0, 26.0, 40.0 }) {
        SCOPED_TRACE(height);
        const double size = SlideListItem::fontSizeToFitHeight(height);
        ASSERT_GT(size, 0);
        EXPECT_LE(fitted(size), height);
        EXPECT_GT(fitted(size + 1), height);
        EXPECT_GE(size, last);
        last = size;
    }
    // Taller than the largest measured size: that size, not 0.
    EXPECT_EQ(SlideListItem::fontSizeToFitHeight(1000), 47);
    EXPECT_EQ(SlideListItem::fontSizeToFitHeight(0), 0);
}

} // namespace
} // namespace kelmo
