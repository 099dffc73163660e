// The fill chooser: the swatch table's shades, the layout and band
// formulas, hit testing (the row kept on its page), the marker's colours,
// picks written into a fill style (the "No Fill" pick leaving no fill, a
// pick without a fill style telling nobody), swipes keeping the page
// control on the visible page, unusable sizes and touches, the colour
// screen; pictures against goldens and against an SVG of the formulas
// rendered by rsvg-convert. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests --gtest_filter='FillChooser*'

#include "App/Classes/UI/Choosers/FillChooserView.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "ChooserGolden.h"
#include "Graphics/RasterCompare.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace kelmo {
namespace {

// Drives the chooser inside a simulated window and checks it against formulas worked out here
// separately. A test makes a harness, then a FillPane that puts the chooser in the window and lays
// it out, and then reads the strip's swatches or sends touches. Touches and direct picks end in
// the fill style, which CountingFillDelegate reads back through the chooser when it is told.
// ExpectedShade gives the colours that the table, marker and SVG tests compare with. The picture
// tests render the harness's window, so a pane must be laid out and on its page before the picture
// is taken.
constexpr double kFillNaN = std::numeric_limits<double>::quiet_NaN();

// Counts the calls and keeps the fill's colour and type as they stood at the latest one. Tests
// compare the count as well as the colour, so a pick told twice fails just as one not told does.
class CountingFillDelegate final : public PageableFillChooserViewDelegate {
public:
    // The colour is read from the chooser's fill, not passed in, so a right lastColor also shows
    // that the fill was written before the delegate was told.
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView& chooser) override
    {
        ++told;
        KelmoFillStyle* fill = chooser.GetFillStyle();
        lastColor = fill ? QuvAdaptors::colorWithOpacity(*fill) : 0;
        lastType = fill ? fill->GetFillType() : -1;
    }
    int told = 0;
    uint32_t lastColor = 0;
    // Stays -1 until the first call, and goes back to -1 when the chooser tells the delegate
    // without having a fill style.
    int lastType = -1;
};

// The chooser in a 320 x 480 pane laid out, as the popover shows it.
struct FillPane {
    // Leaves the chooser in the window when the pane goes out of scope. A test that makes several
    // panes on one harness has to call removeFromSuperview itself, as the unusable sizes test
    // does.
    explicit FillPane(UITestHarness& harness, GraphicsRect frame = { 0, 0, 320, 480 })
        : chooser(PageableFillChooserView::init(frame))
    {
        harness.window().addSubview(*chooser);
        layOut();
    }
    // Outer view first: the chooser's layout sets the paged view's frame (460 of the 480 points,
    // the rest going to the page control), and the paged view then sizes the strip from it. In the
    // other order the strip would be laid out for an old frame.
    void layOut()
    {
        chooser->setNeedsLayout();
        chooser->layoutIfNeeded();
        chooser->pagedView().setNeedsLayout();
        chooser->pagedView().layoutIfNeeded();
    }
    // The strip holds the three pages side by side, so its coordinates run on across pages: in the
    // popover page 2 starts at x 320 and page 3 at 640.
    FillChooserView& strip() { return chooser->pagedView().strip(); }
    Ref<PageableFillChooserView> chooser;
};

// Creates the folder on each call, which does nothing when it is there already. The SVG test needs
// it because an output stream does not make missing folders.
std::filesystem::path FillOutDir()
{
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-fill-chooser";
    std::filesystem::create_directories(out);
    return out;
}

// Same folder name as FillOutDir, so the golden pictures and the SVG test's files land together.
// The helper takes the folder before the stem; both are strings, so a swap would still compile.
void ExpectFillGolden(UITestHarness& harness, const std::string& stem)
{
    test::ExpectChooserGolden(harness, "app-fill-chooser", stem);
}

// The shade by the table's rule, worked out here in whole numbers: each
// byte mixed at num / den, truncated.
uint32_t ExpectedShade(uint32_t start, uint32_t end, int num, int den)
{
    uint32_t out = 0;
    for (int byte = 3; byte >= 0; --byte) {
        const int s = int((start >> (8 * byte)) & 0xFF), e = int((end >> (8 * byte)) & 0xFF);
        // Multiplies before dividing, so the one rounding happens at the end. Red of swatch 0 at
        // 2/3: 200 * 3 + (28 - 200) * 2 = 256, and 256 / 3 gives 85, or 0x55.
        const int mixed = s * den + (e - s) * num;
        // For num from 0 to den the mix lies between the two bytes, so the shifted result never
        // spills into its neighbour. Alpha is mixed like the colour bytes: 255 with 255 stays 255.
        out |= uint32_t(mixed >= 0 ? mixed / den : -((-mixed + den - 1) / den)) << (8 * byte);
    }
    return out;
}

TEST(FillChooser, SwatchTableShadesAreMixedAtThirdsAndTruncated)
{
    UITestHarness harness;
    FillPane pane(harness);
    const auto& rects = pane.strip().colorRects();
    // Stops the test here on a wrong count, because the lines below index up to swatch 17.
    // Eighteen is three pages of two rows of three.
    ASSERT_EQ(rects.size(), 18u);
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        const ColorRect& swatch = *rects[i];
        // The first two pages hold bars of four shades, the third page single swatches. A single
        // swatch is checked at shade 0, which is its start colour.
        EXPECT_EQ(swatch.segments(), i < 12 ? 4 : 1);
        EXPECT_FALSE(swatch.gradientFill());
        // Only the last swatch, "No Fill", carries a text.
        EXPECT_EQ(swatch.text().IsEmpty(), i != 17);
        for (int shade = 0; shade < swatch.segments(); ++shade)
            EXPECT_EQ(swatch.shadeColor(shade),
                ExpectedShade(swatch.startColor(), swatch.endColor(), swatch.segments() > 1 ? shade : 0, 3));
    }
    // Worked by hand: swatch 0 at 2/3 is (85, 50, 106); its end is the table's.
    EXPECT_EQ(rects[0]->shadeColor(2), 0x55326AFFu);
    EXPECT_EQ(rects[0]->shadeColor(0), 0xC898FFFFu);
    EXPECT_EQ(rects[0]->shadeColor(3), 0x1C0020FFu);
    // Colours are RGBA with alpha in the low byte, so this is white at alpha 0, the value a "No
    // Fill" pick passes on.
    EXPECT_EQ(rects[17]->startColor(), 0xFFFFFF00u);
    EXPECT_EQ(pane.strip().GetNumberOfPages(), 3);
}

TEST(FillChooser, LayoutOfThePopover)
{
    UITestHarness harness;
    FillPane pane(harness);
    FillChooserView& strip = pane.strip();
    // The page control takes the bottom 20 of the 480 points, which is why its own frame starts at
    // y 460 below.
    EXPECT_EQ(pane.chooser->pagedView().frame().height, 460);
    // Three pages of 320. The strip's frame, its content size and the paged view's content size
    // have to agree, or the last page could not be scrolled to fully.
    EXPECT_EQ(strip.frame().width, 960);
    EXPECT_EQ(strip.GetContentSize().width, 960);
    EXPECT_EQ(pane.chooser->pagedView().contentSize().width, 960);
    EXPECT_EQ(pane.chooser->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(pane.chooser->pageControl()->frame().y, 460);
    const auto& rects = strip.colorRects();
    for (size_t n = 0; n < rects.size(); ++n) {
        SCOPED_TRACE(n);
        // Splits the swatch number into page, row and column. Swatch 10 is page 1, row 1, column 1
        // counted from 0, so its x is 320 + 7 + 7 + 97 = 431 and its y is 10 + 10 + 215 = 235.
        const int p = int(n) / 6, k = int(n) % 6, r = k / 3, c = k % 3;
        const GraphicsRect rect = rects[n]->rect();
        EXPECT_EQ(rect.width, 97);
        EXPECT_EQ(rect.height, 215);
        EXPECT_EQ(rect.x, p * 320 + 7 + c * 7 + c * 97);
        EXPECT_EQ(rect.y, 10 + r * 10 + r * 215);
    }
    // Bands: int((215 - 9) / 4) = 51 high, 3 apart.
    const GraphicsRect band2 = FillChooserView::bandRect(*rects[0], 2);
    // Bands repeat every 54 points, 51 of colour and 3 of gap, so band 2 starts at 118. Four bands
    // and three gaps take 213 of the bar's 215 points; the truncation leaves 2 over at the bottom.
    EXPECT_EQ(band2.y, 10 + 2 * 54);
    EXPECT_EQ(band2.height, 51);
}

TEST(FillChooser, HitTestingEdgeCases)
{
    UITestHarness harness;
    FillPane pane(harness);
    FillChooserView& strip = pane.strip();
    const auto& rects = strip.colorRects();
    struct Case {
        const char* what;
        // In strip coordinates, so x also selects the page: 940 is 300 points into page 3, which
        // is column 2, and y 300 is the second row, giving 12 + 5 = 17.
        GraphicsPoint at;
        int swatch; // -1: none
        // A point below the last band counts as the last shade. At (20, 459) the point is 224
        // below the top of swatch 3 at 235; 224 / 54 would be band 4, and the answer is kept at 3.
        int shade;
    } const cases[] = {
        { "top of swatch 0", { 20, 12 }, 0, 0 },
        { "upper 10 points of a second-row swatch count as the first row", { 20, 240 }, 0, 3 },
        { "second row from 30 + CH on", { 20, 245 }, 3, 0 },
        { "gap below a first-row bar: its last shade", { 120, 230 }, 1, 3 },
        { "page 1's lowest edge stays on page 1", { 20, 459 }, 3, 3 },
        { "the gap below the second row stays on page 1", { 250, 455 }, 5, 3 },
        { "last pixel column of page 1", { 319.5, 100 }, 2, 1 },
        { "first column of page 2", { 320, 100 }, 6, 1 },
        { "page 3, No Fill", { 640 + 300, 300 }, 17, 0 },
        { "past the last page", { 960, 100 }, -1, 0 },
        { "NaN", { kFillNaN, 100 }, -1, 0 },
        { "left of the strip", { -1, 100 }, -1, 0 },
        { "above the strip", { 100, -1 }, -1, 0 },
        { "NaN y", { 100, kFillNaN }, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorRect* swatch = strip.colorRectFromPoint(c.at);
        uint32_t colour = 0;
        // For a point outside the strip both lookups must refuse, and the shade column is not
        // read.
        if (c.swatch < 0) {
            EXPECT_EQ(swatch, nullptr);
            EXPECT_FALSE(strip.colorFromPoint(c.at, colour));
            continue;
        }
        // Has to be an ASSERT: the lines below dereference the swatch, which a miss would leave
        // null.
        ASSERT_EQ(swatch, rects[size_t(c.swatch)].get());
        EXPECT_EQ(FillChooserView::segmentOfColorRect(*swatch, c.at), c.shade);
        ASSERT_TRUE(strip.colorFromPoint(c.at, colour));
        EXPECT_EQ(colour, swatch->shadeColor(c.shade));
    }
}

TEST(FillChooser, MarkerLeansAwayFromTheShade)
{
    UITestHarness harness;
    FillPane pane(harness);
    FillChooserView& strip = pane.strip();
    const auto& rects = strip.colorRects();
    struct Case {
        int swatch, shade;
        // The colour the marker is mixed towards: black on a light shade, white on a dark one.
        // Swatch 3 runs from light to dark, so the direction turns between its shades 1 and 2.
        uint32_t towards;
    } const cases[] = {
        { 13, 0, 0x000000FF }, // 0xC4C4C4, first row: black
        { 15, 0, 0xFFFFFFFF }, // 0x808080, second row: white
        { 3, 0, 0x000000FF },
        { 3, 1, 0x000000FF },
        { 3, 2, 0xFFFFFFFF },
        { 3, 3, 0xFFFFFFFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.swatch << "/" << c.shade);
        // markerColors takes no arguments and answers for the current selection, so the swatch
        // must be selected before the colours are read.
        strip.selectColorRect(rects[size_t(c.swatch)].get(), c.shade);
        const uint32_t e = rects[size_t(c.swatch)]->shadeColor(c.shade);
        const FillChooserView::MarkerColors colours = strip.markerColors();
        // Fill, outline and check move 1/5, 3/10 and 3/5 of the way, so the check stands out most.
        // For grey 196 going to black that gives 156, 137 and 78.
        EXPECT_EQ(colours.fill, ExpectedShade(e, c.towards, 1, 5));
        EXPECT_EQ(colours.outline, ExpectedShade(e, c.towards, 3, 10));
        EXPECT_EQ(colours.check, ExpectedShade(e, c.towards, 3, 5));
        // The marker sits 5 points inside the band's bottom right corner.
        const GraphicsRect band = strip.rectFromColorRect(*rects[size_t(c.swatch)]);
        // On a bar the marker belongs to one band of 51 points; a single swatch is one band that
        // fills its whole height of 215.
        EXPECT_EQ(band.height, c.swatch < 12 ? 51 : 215);
    }
    const uint32_t grey = 0x808080FF;
    // The upward direction by numbers: (128 * 5 + 127 * 3) / 5 = 204, lighter than the 128 it
    // starts from.
    const uint32_t check = ExpectedShade(grey, 0xFFFFFFFF, 3, 5);
    EXPECT_GT(check >> 24, grey >> 24);
}

TEST(FillChooser, PicksWriteTheFillAndTellTheDelegate)
{
    UITestHarness harness;
    FillPane pane(harness);
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, nullptr);
    KelmoFillStyle* fill = shape->GetOrCreateFillStyle();
    CountingFillDelegate delegate;
    pane.chooser->setViewDelegate(&delegate);

    // Without a fill style nothing changes and nobody is told.
    pane.chooser->colorWasChosen(0xFF0000FF);
    EXPECT_EQ(delegate.told, 0);

    pane.chooser->SetFillStyle(fill);
    // y is 138, inside band 2 of swatch 0, which covers 118 to 169. The point is converted from
    // the strip's coordinates to those the harness taps in.
    const GraphicsPoint third = harness.pointInView(pane.strip(), { 20, 10 + 2 * 54 + 20 });
    harness.tap(third);
    ASSERT_EQ(delegate.told, 1);
    EXPECT_EQ(delegate.lastColor, 0x55326AFFu);
    EXPECT_EQ(fill->GetFillType(), KelmoFillStyle::kFillSolid);
    EXPECT_EQ(QuvAdaptors::colorWithOpacity(*fill), 0x55326AFFu);
    // A tap also moves the selection, so the marker follows the finger; the direct colorWasChosen
    // calls in this test go in behind the touch handling.
    EXPECT_EQ(pane.strip().selectedColorRect(), pane.strip().colorRects()[0].get());
    EXPECT_EQ(pane.strip().selectedSegment(), 2);

    // "No Fill": no fill, the none colour for callers that read it.
    pane.chooser->colorWasChosen(0xFFFFFF00);
    EXPECT_EQ(delegate.told, 2);
    EXPECT_EQ(fill->GetFillType(), KelmoFillStyle::kFillNone);
    // The colour still reads as white with alpha 0 although the type is none, so a caller that
    // only looks at the colour can recognise the pick.
    EXPECT_EQ(delegate.lastColor, 0xFFFFFF00u);
    EXPECT_EQ(fill->GetOpacity(), 0);

    // A delegate gone (cleared itself) hears nothing; the fill still changes.
    pane.chooser->setViewDelegate(nullptr);
    pane.chooser->colorWasChosen(0x808080FF);
    EXPECT_EQ(delegate.told, 2);
    EXPECT_EQ(QuvAdaptors::colorWithOpacity(*fill), 0x808080FFu);
    // A colour picked after "No Fill" has to bring the type back to solid, not only set the colour
    // and opacity.
    EXPECT_EQ(fill->GetFillType(), KelmoFillStyle::kFillSolid);
}

TEST(FillChooser, FillStyleDroppedByItsShapeStaysAValidTarget)
{
    UITestHarness harness;
    FillPane pane(harness);
    CountingFillDelegate delegate;
    pane.chooser->setViewDelegate(&delegate);
    {
        Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, nullptr);
        pane.chooser->SetFillStyle(shape->GetOrCreateFillStyle());
        // The shape lets go of the fill and is then released itself, so the picks below work only
        // if the chooser keeps the fill alive on its own.
        shape->SetFillStyle_(nullptr);
    }
    // The two colours alternate, so each pick is a real change and has to be told. The last index,
    // 9999, is odd, which makes red the final colour.
    for (int i = 0; i < 10000; ++i)
        pane.chooser->colorWasChosen(i % 2 ? 0xFF0000FF : 0x00FF00FF);
    EXPECT_EQ(delegate.told, 10000);
    EXPECT_EQ(delegate.lastColor, 0xFF0000FFu);
}

TEST(FillChooser, SwipesKeepThePageControlOnTheVisiblePage)
{
    UITestHarness harness;
    FillPane pane(harness);
    CountingFillDelegate delegate;
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, nullptr);
    pane.chooser->SetFillStyle(shape->GetOrCreateFillStyle());
    pane.chooser->setViewDelegate(&delegate);
    UIPageControl& control = *pane.chooser->pageControl();
    FillChooserPagedView& paged = pane.chooser->pagedView();
    // Goes up to the last page and back, so both directions and a turn at the end are covered.
    // Each step is one page from where the control stands.
    for (long page : { 1L, 2L, 1L, 0L }) {
        const bool forward = page > control.currentPage();
        // Going forward the finger moves left, from 280 to 40. The points are taken in the chooser
        // because the strip itself moves while it scrolls.
        const GraphicsPoint from = harness.pointInView(*pane.chooser, { forward ? 280.0 : 40.0, 200 });
        const GraphicsPoint to = harness.pointInView(*pane.chooser, { forward ? 40.0 : 280.0, 200 });
        harness.drag(from, to, 0.3, 10);
        // Gives the scroll time to come to rest. The drag covers 240 points and the page is 320
        // wide, so the exact offset is reached only after the finger is lifted.
        harness.advance(1);
        SCOPED_TRACE(page);
        EXPECT_EQ(paged.contentOffset().x, page * 320.0);
        EXPECT_EQ(control.currentPage(), page);
    }
    EXPECT_EQ(delegate.told, 0) << "a swipe picks nothing";
    // A tap on the control's right half goes one page on.
    harness.tap(harness.pointInView(control, { 300, 10 }));
    harness.advance(1);
    EXPECT_EQ(control.currentPage(), 1);
    EXPECT_EQ(paged.contentOffset().x, 320);
}

TEST(FillChooser, UnusableSizesAndTouches)
{
    UITestHarness harness;
    // Zero, negative, NaN, huge, and a width too small for the margins: by the plain formula 20
    // points would give swatches of (20 - 28) / 3, below zero. Each width meets each height, 25
    // frames in all.
    for (double w : { 0.0, -10.0, kFillNaN, 1e7, 20.0 }) {
        for (double h : { 0.0, -10.0, kFillNaN, 1e7, 15.0 }) {
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            FillPane pane(harness, { 0, 0, w, h });
            CountingFillDelegate delegate;
            Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, nullptr);
            pane.chooser->SetFillStyle(shape->GetOrCreateFillStyle());
            pane.chooser->setViewDelegate(&delegate);
            for (const Ref<ColorRect>& swatch : pane.strip().colorRects()) {
                EXPECT_GE(swatch->rect().width, 0);
                EXPECT_GE(swatch->rect().height, 0);
                EXPECT_TRUE(std::isfinite(swatch->rect().x));
            }
            const GraphicsSize size = pane.strip().GetContentSize();
            EXPECT_TRUE(std::isfinite(size.width));
            // The width of 1e7 must be cut to the largest side for each page, so the content is at
            // most three such sides wide.
            EXPECT_LE(size.width, 3 * AbstractPageableChooserView::kMaxChooserSide);
            uint32_t colour = 0;
            // The answers are not compared; the calls only have to return for a NaN point, a near
            // one and one far outside, whatever the frame.
            for (GraphicsPoint at :
                { GraphicsPoint { kFillNaN, kFillNaN }, GraphicsPoint { 5, 5 }, GraphicsPoint { 1e9, 1e9 } })
                pane.strip().colorFromPoint(at, colour);
            ASSERT_TRUE(harness.render(1));
            // Takes this chooser out of the shared window, so the next frame is laid out and drawn
            // without the earlier ones.
            pane.chooser->removeFromSuperview();
        }
    }
    // A tap in the page control picks nothing.
    FillPane pane(harness);
    CountingFillDelegate delegate;
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, nullptr);
    pane.chooser->SetFillStyle(shape->GetOrCreateFillStyle());
    pane.chooser->setViewDelegate(&delegate);
    // y 470 lies in the page control, which starts at 460 in the pane's default 480-point frame.
    harness.tap(harness.pointInView(*pane.chooser, { 30, 470 }));
    EXPECT_EQ(delegate.told, 0);
}

TEST(FillColorViewController, SetColorGivesTheChooserThePrivateFill)
{
    Ref<FillColorViewController> screen = FillColorViewController::Create();
    EXPECT_EQ(screen->contentSizeForViewInPopover().width, 320);
    EXPECT_EQ(screen->contentSizeForViewInPopover().height, 480);
    CountingFillDelegate delegate;
    // The delegate and the colour are given before the chooser view is asked for, and the chooser
    // must still have both when it is fetched.
    screen->SetPageableFillChooserViewDelegate(&delegate);
    screen->SetColor(0x43C8FF80);
    PageableFillChooserView* chooser = screen->chooserView();
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->GetFillStyle(), screen->GetFillStyle());
    // The half-transparent alpha 0x80 has to survive being stored in the fill style and read back.
    EXPECT_EQ(QuvAdaptors::colorWithOpacity(*screen->GetFillStyle()), 0x43C8FF80u);
    EXPECT_EQ(chooser->backgroundColor()->alpha, 0);
    chooser->colorWasChosen(0xFF8000FF);
    // One call after one pick also shows that SetColor did not tell the delegate.
    EXPECT_EQ(delegate.told, 1);
    EXPECT_EQ(delegate.lastColor, 0xFF8000FFu);
    // The same rectangle for the screen's life.
    EXPECT_EQ(screen->GetFillStyle(), chooser->GetFillStyle());
}

// The three pages, without a marker and with one on a bar and on a single
// swatch of each row, in the popover and on the phone.
TEST(FillChooser, PagesMatchTheirGoldens)
{
    struct Case {
        const char* stem;
        UIScreenProfile profile;
        // The pad case uses the 320 x 480 popover frame, the phone case fills the whole window.
        bool pad;
    } const cases[] = {
        { "fill-chooser-pad", UIScreenProfile::Tablet(), true },
        { "fill-chooser-phone", UIScreenProfile::Phone(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        UITestHarness harness(c.profile);
        const GraphicsRect window = harness.window().bounds();
        FillPane pane(
            harness, c.pad ? GraphicsRect { 0, 0, 320, 480 } : GraphicsRect { 0, 0, window.width, window.height });
        const auto& rects = pane.strip().colorRects();
        FillChooserPagedView& paged = pane.chooser->pagedView();
        const double w = paged.bounds().width;
        struct Mark {
            // Swatch counts through the whole strip, so page 2 uses 6 to 11 and page 3 uses 12 to
            // 17; -1 stands for no second mark. That makes 2 + 3 + 3 = 8 pictures for each device.
            int swatch, shade;
        } const marks[3][2] = { { { 4, 2 }, { -1, 0 } }, { { 9, 0 }, { 7, 3 } }, { { 13, 0 }, { 15, 0 } } };
        for (int page = 0; page < 3; ++page) {
            paged.setContentOffset({ page * w, 0 });
            // Setting the offset from code is not a swipe, so the end of the scroll is reported by
            // hand to bring the page control to the new page.
            pane.chooser->scrollViewDidEndDecelerating(paged);
            ASSERT_EQ(pane.chooser->pageControl()->currentPage(), page);
            // Clears the mark left by the page before, so the first picture of each page shows no
            // marker.
            pane.strip().selectColorRect(nullptr, -1);
            harness.advance(0.5);
            ExpectFillGolden(harness, std::string(c.stem) + "-page" + std::to_string(page + 1));
            for (int m = 0; m < 2; ++m) {
                if (marks[page][m].swatch < 0)
                    continue;
                pane.strip().selectColorRect(rects[size_t(marks[page][m].swatch)].get(), marks[page][m].shade);
                harness.advance(0.5);
                ExpectFillGolden(harness,
                    std::string(c.stem) + "-page" + std::to_string(page + 1) + "-mark" + std::to_string(m + 1));
            }
        }
    }
}

std::string FillNumber(double v)
{
    char buffer[32];
    // Six significant digits without trailing zeros, so 61 is written as 61 and 25.5 as 25.5.
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

std::string FillHex(uint32_t rgba)
{
    char buffer[16];
    // Drops the alpha byte, as the SVG colour form has no place for it: 0x55326AFF becomes
    // #55326A. It therefore suits opaque shades only.
    std::snprintf(buffer, sizeof buffer, "#%06X", rgba >> 8);
    return buffer;
}

// A rectangle with only the corners named rounded, radius r, as SVG.
std::string FillRoundedPath(double x, double y, double w, double h, double r, bool top, bool bottom)
{
    // Keeps two arcs on one side from overlapping by limiting the radius to half the shorter side.
    // A 97 x 51 band allows 25.5, so the radius of 12 stays.
    r = std::max(0.0, std::min({ r, w / 2, h / 2 }));
    // A square corner gets an inset of 0, so the straight edges run right into it and its arc is
    // left out.
    const double rt = top ? r : 0, rb = bottom ? r : 0;
    auto n = FillNumber;
    // Starts on the left edge just below the top left corner and goes round clockwise, which is
    // why the arcs use sweep flag 1. The closing Z draws the left edge.
    std::string d = "M" + n(x) + "," + n(y + rt);
    d += top ? " A" + n(r) + "," + n(r) + " 0 0 1 " + n(x + r) + "," + n(y) : "";
    d += " L" + n(x + w - rt) + "," + n(y);
    d += top ? " A" + n(r) + "," + n(r) + " 0 0 1 " + n(x + w) + "," + n(y + r) : "";
    d += " L" + n(x + w) + "," + n(y + h - rb);
    d += bottom ? " A" + n(r) + "," + n(r) + " 0 0 1 " + n(x + w - r) + "," + n(y + h) : "";
    d += " L" + n(x + rb) + "," + n(y + h);
    d += bottom ? " A" + n(r) + "," + n(r) + " 0 0 1 " + n(x) + "," + n(y + h - r) : "";
    return d + " Z";
}

// The first page's bars written from the layout and band formulas (swatch
// CW = int((320 - 28) / 3), CH = int((460 - 30) / 2), bands int((CH - 9) /
// 4) high, 3 apart, radius-12 ends) and the shade rule, rendered by
// rsvg-convert, against our render.
TEST(FillChooser, FirstPageMatchesAnSVGOfTheFormulas)
{
    if (!RasterCompare::HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    UITestHarness harness;
    FillPane pane(harness);
    // Comes to 97, 215 and 51. The truncations belong to the formulas: a swatch width of 97.33
    // would shift the edges and change their edge pixels.
    const int cw = int((320.0f - (7 * 3 + 7)) / 3), ch = (460 - 3 * 10) / 2, sh = (ch - 9) / 4;
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='460' viewBox='0 0 320 460'>"
                      "<rect x='0' y='0' width='320' height='460' fill='rgb(229.5,229.5,237.15)'/>";
    for (int n = 0; n < 6; ++n) {
        const int r = n / 3, c = n % 3;
        const double x = 7 + c * 7 + c * cw, y = 10 + r * 10 + r * ch;
        // Colours are taken from the chooser's own table, so this test checks geometry and mixing,
        // not the table's values.
        const FillChooserView::Swatch& s = FillChooserView::kSwatches[n];
        for (int band = 0; band < 4; ++band)
            svg += "<path d='" + FillRoundedPath(x, y + band * (sh + 3), cw, sh, 12, band == 0, band == 3) + "' fill='"
                + FillHex(ExpectedShade(s.start, s.end, band, 3)) + "'/>";
    }
    svg += "</svg>";
    const std::filesystem::path dir = FillOutDir();
    const std::string svgPath = (dir / "fill-page1.svg").string();
    // The stream is a temporary that closes at the end of this statement, so the file is fully
    // written before rsvg-convert reads it.
    std::ofstream(svgPath) << svg;
    ASSERT_TRUE(RasterCompare::RunQuietly(
        "rsvg-convert -o '" + (dir / "fill-page1-rsvg.png").string() + "' '" + svgPath + "'"));
    // Ours: the paged view's corner of the window.
    harness.advance(0.5);
    // Scale 1 makes one pixel equal one point and one SVG unit, so the two pictures can be
    // compared pixel by pixel.
    RefPtr<GraphicsContext> ours = harness.render(1);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(ours->WritePNG((dir / "fill-page1-ours.png").string()));
    RasterCompare::RGBImage mine = RasterCompare::FromContext(*ours);
    RasterCompare::RGBImage theirs = RasterCompare::ReadPNG(dir / "fill-page1-rsvg.png");
    ASSERT_EQ(theirs.width, 320);
    ASSERT_EQ(theirs.height, 460);
    // Crop ours to the paged view (the window may be larger).
    RasterCompare::RGBImage cropped;
    cropped.width = 320;
    cropped.height = 460;
    // The crop below reads 320 x 460 pixels from the top left corner, so a smaller picture has to
    // stop the test first.
    ASSERT_GE(mine.width, 320);
    ASSERT_GE(mine.height, 460);
    // Row by row, left to right, because the pixels are appended in that order. Stopping at 460
    // leaves out the page control, which the SVG does not draw.
    for (int y = 0; y < 460; ++y)
        for (int x = 0; x < 320; ++x)
            cropped.pixels.push_back(mine.At(x, y));
    const RasterCompare::Counts counts = RasterCompare::Compare(cropped, theirs, dir / "fill-page1-diff.png");
    EXPECT_EQ(counts.asCoverage, 0) << "see " << (dir / "fill-page1-diff.png");
}

} // namespace
} // namespace kelmo
