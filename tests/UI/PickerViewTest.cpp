// Pickers driven by harness touches, wheel notches and keys on the virtual
// clock: a drag settles on the row under the indicator with one
// did-select, taps above and below and notches move one row, selectRow out
// of range changes nothing, the presenter's countdown picker from its own
// data source and row views, and hostile sources.

#include "Platform/UI/UILabel.h"
#include "Platform/UI/UILimits.h"
#include "Platform/UI/UIPickerView.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Serves as data source and delegate at once. Each entry of rows is one component's row count, so
// a test reshapes the picker by changing the vector and reloading. An empty height gives no
// answer, and the picker then uses its default row height.
struct Titles : UIPickerViewDataSource, UIPickerViewDelegate {
    std::vector<long> rows { 100 };
    std::vector<std::string> log;
    std::optional<double> height;
    long numberOfComponentsInPickerView(UIPickerView&) override { return long(rows.size()); }
    // The index is not checked, so this relies on the picker asking just for components below the
    // count it was given.
    long numberOfRowsInComponent(UIPickerView&, long c) override { return rows[size_t(c)]; }
    std::optional<std::u16string> titleForRow(UIPickerView&, long row, long) override
    {
        const std::string s = "Item " + std::to_string(row);
        return std::u16string(s.begin(), s.end());
    }
    std::optional<double> rowHeightForComponent(UIPickerView&, long) override { return height; }
    void didSelectRow(UIPickerView&, long row, long c) override
    {
        // The component comes first, so "0:11" means row 11 of component 0.
        log.push_back(std::to_string(c) + ":" + std::to_string(row));
    }
};

// A picker of one wheel with 100 rows, already in the window. It holds the address of the source
// member, so the fixture must not be moved once built.
struct PickerFixture {
    UITestHarness harness;
    Titles source;
    Ref<UIPickerView> picker = UIPickerView::Create({ 0, 200, 375, 216 });
    PickerFixture()
    {
        picker->setDataSource(&source);
        picker->setDelegate(&source);
        harness.window().addSubview(picker);
        harness.advance(0);
    }
    // The harness takes window points, while the tests think in the picker's own. The picker's top
    // is at 200, so (180, 50) becomes (180, 250).
    GraphicsPoint at(double x, double y) { return picker->convertPointToView({ x, y }, nullptr); }
};

TEST(UIPickerView, ADragSettlesOnTheRowUnderTheIndicatorWithOneDidSelect)
{
    PickerFixture f;
    const GraphicsRect band = f.picker->selectionIndicatorRect();
    const double mid = band.y + band.height / 2;
    // The finger goes 120 points up in 0.6 s, about 200 points a second. The wheel is still
    // settling when it lifts, so did-select has to wait for the row where it stops.
    f.harness.drag(f.at(180, mid + 60), f.at(180, mid - 60), 0.6, 12);
    // Still moving: nothing told yet.
    EXPECT_TRUE(f.source.log.empty());
    f.harness.advance(UIPickerView::kSettleSeconds + 0.1);
    const long row = f.picker->selectedRowInComponent(0);
    EXPECT_GE(row, 4);
    EXPECT_EQ(f.source.log, (std::vector<std::string> { "0:" + std::to_string(row) }));
    const GraphicsRect r = f.picker->rectForRow(row, 0);
    EXPECT_EQ(r.y, band.y) << "the row stands in the indicator";
    // Exact equality: a settled wheel rests on a whole multiple of the row height, with no
    // remainder from the animation.
    EXPECT_EQ(f.picker->wheelOffset(0), row * UIPickerView::kRowHeight);
    // A drag out and back settles where it began: nothing told.
    f.source.log.clear();
    f.harness.touchDown(1, f.at(180, mid));
    f.harness.advance(0.1);
    f.harness.touchMove(1, f.at(180, mid - 70));
    f.harness.advance(0.3);
    f.harness.touchMove(1, f.at(180, mid));
    f.harness.advance(0.3);
    // Repeating the position and waiting before the release leaves the finger at rest, so no speed
    // is left to carry the wheel on to another row.
    f.harness.touchMove(1, f.at(180, mid));
    f.harness.advance(0.2);
    f.harness.touchUp(1, f.at(180, mid));
    f.harness.advance(1);
    EXPECT_EQ(f.picker->selectedRowInComponent(0), row);
    EXPECT_TRUE(f.source.log.empty());
    // A fast fling runs further than the finger went, and stops at the end.
    f.harness.drag(f.at(180, mid + 90), f.at(180, mid - 90), 0.1, 4);
    f.harness.advance(1);
    // 180 points in 0.1 s is nine times the first drag's speed, so the wheel must run on after the
    // release. It still tells one selection, not one for each row passed.
    EXPECT_GT(f.picker->selectedRowInComponent(0), row + 6);
    EXPECT_EQ(f.source.log.size(), 1u);
}

TEST(UIPickerView, TapsNotchesAndKeysMoveOneRow)
{
    PickerFixture f;
    f.picker->selectRow(10, 0, false);
    EXPECT_TRUE(f.source.log.empty()) << "selectRow tells nothing";
    const GraphicsRect band = f.picker->selectionIndicatorRect();
    f.harness.tap(f.at(180, band.MaxY() + 20));
    f.harness.advance(1);
    EXPECT_EQ(f.picker->selectedRowInComponent(0), 11);
    f.harness.tap(f.at(180, band.y - 20));
    f.harness.advance(1);
    EXPECT_EQ(f.picker->selectedRowInComponent(0), 10);
    // A tap on the indicator moves nothing.
    f.harness.tap(f.at(180, band.y + band.height / 2));
    f.harness.advance(1);
    EXPECT_EQ(f.picker->selectedRowInComponent(0), 10);
    // The pointer is away from the middle here, but unlike a tap a notch moves one row whatever it
    // points at. The result shows that the picker took the event.
    EXPECT_TRUE(f.harness.wheel(f.at(180, 50), 0, 40));
    f.harness.advance(1);
    EXPECT_EQ(f.picker->selectedRowInComponent(0), 11);
    f.harness.pressKey(UIKey::kDown);
    f.harness.pressKey(UIKey::kDown);
    f.harness.advance(1);
    EXPECT_EQ(f.picker->selectedRowInComponent(0), 13);
    f.harness.pressKey(UIKey::kUp);
    f.harness.advance(1);
    // The two Down presses come with no clock step between them, so the wheel goes from 11 to 13
    // and tells just the row it stops on; there is no entry for 12 until the Up press.
    EXPECT_EQ(f.source.log, (std::vector<std::string> { "0:11", "0:10", "0:11", "0:13", "0:12" }));
    // Rows past the count and components that do not exist change nothing.
    for (auto [row, component] : { std::pair { 100L, 0L }, { -1L, 0L }, { 5L, 1L }, { 5L, -1L } }) {
        f.picker->selectRow(row, component, true);
        f.harness.advance(1);
        EXPECT_EQ(f.picker->selectedRowInComponent(0), 12);
    }
    EXPECT_EQ(f.picker->selectedRowInComponent(3), -1);
    EXPECT_EQ(f.source.log.size(), 5u);
}

// The presenter's countdown picker: hours, minutes and quarter minutes,
// rows 20 high, each a left-aligned label sized to fit.
struct Countdown : UIPickerViewDataSource, UIPickerViewDelegate {
    long made = 0;
    long numberOfComponentsInPickerView(UIPickerView&) override { return 3; }
    long numberOfRowsInComponent(UIPickerView&, long c) override { return c == 0 ? 24 : c == 1 ? 60 : 4; }
    std::optional<double> rowHeightForComponent(UIPickerView&, long) override { return 20; }
    RefPtr<UIView> viewForRow(UIPickerView&, long row, long c, UIView*) override
    {
        ++made;
        Ref<UILabel> label = UILabel::Create();
        char text[16];
        // The precision of 2 pads with zeros, so row 1 reads "01". The third wheel counts in steps
        // of 15, so its row 3 reads "45".
        std::snprintf(text, sizeof text, "%2.2lu", (unsigned long)(c == 2 ? row * 15 : row));
        label->setText(std::u16string(text, text + std::char_traits<char>::length(text)));
        label->sizeToFit();
        return label;
    }
    // Turns the three selected rows into a time: rows 1, 30 and 3 give 3600 + 1800 + 45 = 5445
    // seconds.
    static long seconds(UIPickerView& picker)
    {
        return picker.selectedRowInComponent(0) * 3600 + picker.selectedRowInComponent(1) * 60
            + picker.selectedRowInComponent(2) * 15;
    }
};

TEST(UIPickerView, TheCountdownPickerShowsTheRowsItsCallbacksGive)
{
    UITestHarness harness;
    Countdown source;
    Ref<UIPickerView> picker = UIPickerView::Create({ 20, 300, 300, 162 });
    picker->setDataSource(&source);
    picker->setDelegate(&source);
    harness.window().addSubview(picker);
    harness.advance(0);
    EXPECT_EQ(picker->numberOfComponents(), 3);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 60);
    EXPECT_EQ(picker->rowSizeForComponent(2).height, 20);
    picker->selectRow(1, 0, false);
    picker->selectRow(30, 1, false);
    picker->selectRow(3, 2, true);
    harness.advance(1);
    EXPECT_EQ(Countdown::seconds(picker), 5445);
    // Row 33 is three rows, or 60 points, below the selected 30, still within the 81 points from
    // the middle to the edge. Rows beside the selection must therefore have views as well.
    const struct {
        long row, component;
        const char16_t* text;
    } shown[]
        = { { 1, 0, u"01" }, { 0, 0, u"00" }, { 30, 1, u"30" }, { 33, 1, u"33" }, { 3, 2, u"45" }, { 0, 2, u"00" } };
    for (const auto& s : shown) {
        auto* label = dynamic_cast<UILabel*>(picker->viewForRow(s.row, s.component));
        ASSERT_TRUE(label) << s.row << " of " << s.component;
        EXPECT_EQ(label->text(), s.text);
        // The label stands in its row, inside its component.
        const GraphicsRect r = picker->rectForRow(s.row, s.component);
        EXPECT_GE(label->frame().y, r.y);
        EXPECT_LE(label->frame().MaxY(), r.MaxY());
        EXPECT_GE(label->frame().x, picker->componentRect(s.component).x);
    }
    // Only rows in view have views.
    EXPECT_FALSE(picker->viewForRow(59, 1));
    // Whole-number division gives 8 rows in 162 points, plus 2 for rows cut at the edges: 10 a
    // wheel and 30 in all.
    EXPECT_LE(picker->subviews().size(), size_t(3 * (162 / 20 + 2)));
}

TEST(UIPickerView, HostileSourcesGiveEmptyOrDefaultWheels)
{
    {
        PickerFixture f;
        // The fixture has already loaded a wheel of 100 rows, so the reload has to drop it.
        // Touches, notches and drawing must then cope with no wheel at all.
        f.source.rows = {};
        f.picker->reloadAllComponents();
        EXPECT_EQ(f.picker->numberOfComponents(), 0);
        f.harness.tap(f.at(100, 20));
        f.harness.wheel(f.at(100, 20), 0, 40);
        f.harness.advance(1);
        EXPECT_TRUE(f.harness.render(1));
    }
    {
        PickerFixture f;
        // No rows, a negative count, and one more than an int can hold, which would turn negative
        // if cut to 32 bits. The first two become 0 and the last is held to the limit.
        f.source.rows = { 0, -5, std::numeric_limits<int>::max() + 1L };
        // NaN fails ordinary range comparisons in both directions, so the picker has to turn it
        // down explicitly to reach the default height checked below.
        f.source.height = std::nan("");
        f.picker->reloadAllComponents();
        EXPECT_EQ(f.picker->numberOfRowsInComponent(0), 0);
        EXPECT_EQ(f.picker->numberOfRowsInComponent(1), 0);
        EXPECT_EQ(f.picker->numberOfRowsInComponent(2), UILimits::kMaxTableRows);
        EXPECT_EQ(f.picker->rowSizeForComponent(0).height, UIPickerView::kRowHeight);
        EXPECT_EQ(f.picker->selectedRowInComponent(0), -1);
        // Row 0 is out of range in an empty component, so the selection stays at -1, and the tap
        // on that wheel finds no row to move to.
        f.picker->selectRow(0, 0, false);
        f.harness.tap(f.at(20, 20));
        f.harness.advance(1);
        EXPECT_EQ(f.picker->selectedRowInComponent(0), -1);
        // The last row within the limit can still be selected and drawn, so offsets must hold up
        // at the largest row number.
        f.picker->selectRow(UILimits::kMaxTableRows - 1, 2, false);
        EXPECT_EQ(f.picker->selectedRowInComponent(2), UILimits::kMaxTableRows - 1);
        EXPECT_TRUE(f.harness.render(1));
        EXPECT_TRUE(f.source.log.empty());
    }
}

} // namespace
} // namespace kelmo
