// The border, arrowhead and effects pages through the UI test harness: the
// border page's rows by the switch, the thin line's slider, the dash ticks,
// the width drag's reports, the colour page and its "No Fill", hostile
// thicknesses and dash styles; the arrowhead grid's cells, its rows by
// style and the touches outside it; the opacity slider's label and
// reports; and the bench over a corpus deck, where each report is one undo
// step, a drag is one step, and the saved part reads the change (lxml).

#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Choosers/ArrowheadViewController.h"
#include "App/Classes/UI/Choosers/BorderChooserView.h"
#include "App/Classes/UI/Choosers/ControlBench.h"
#include "App/Classes/UI/Choosers/EffectsChooserView.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Choosers/SwitchableViewController.h"
#include "App/Classes/UI/Frames/ExampleFrameViews.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "App/Controls/ControlsTestSupport.h"
#include "Graphics/RasterCompare.h"
#include "App/Controls/CorpusSweep.h"
#include "CorpusSupport.h"
#include "Engine/DocumentService/DocumentService.h"
#include "App/Classes/UI/Choosers/PanelHost.h"
#include "Engine/OfficeDocument/Drawing/KelmoGraphicObjectBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShape.h"
#include "Engine/OfficeDocument/Shapes/KelmoComplexShapeWithLine.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Engine/OfficeDocument/Undo/OfficeUndoManager.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Engine/Presentation/Slide.h"
#include "Engine/Spreadsheet/Workbook.h"
#include "Engine/Spreadsheet/Worksheet.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UISwitch.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kelmo {
namespace line_choosers_test {

// Each UTF-16 unit is cut down to one char, which is exact for the digits, "pt" and "%" of the
// labels compared here. A label with a character above 0x7F would need a real encoder before its
// text could be compared.
std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(char(c));
    return out;
}

// Records what the border page tells its delegate, in order of arrival. masks[i] and widths[i]
// belong to the same report. As the tests below pin them, mask 4 is the switch or "No Fill", 8 the
// width, 16 the colour, and 32 a dash or an arrowhead. The tests declare it before the chooser
// that is given its address, so it is destroyed after it.
struct Reports : Object, BorderChooserViewDelegate {
    std::vector<uint32_t> masks;
    std::vector<double> widths;
    void propertiesChangedInBorderChooserView(UITableView& chooser, uint32_t mask) override
    {
        masks.push_back(mask);
        // The width is read from the live style while the report is being delivered, so a drag
        // leaves its whole trail here and not just the last value. The static cast is valid
        // because only border choosers are given this delegate.
        widths.push_back(static_cast<BorderChooserView&>(chooser).lineStyle()->GetThickness());
    }
};

// A page in a one-page tabbed panel inside a navigation controller, as the
// style tabs show it, on the pad's popover size.
struct Shown {
    // Nests from the inside out: the page in a one-page panel, the panel as root of a navigation
    // controller, that controller's view in the harness window. Pages pushed by a row land on this
    // controller, so tests can ask it for topViewController(). A short advance and a render come
    // last, so the constructor returns with the page already drawn once.
    explicit Shown(UIView& page) : harness(UIScreenProfile::Phone())
    {
        panel = SwitchableViewController::initWithViews({ Ref<UIView>(page) });
        navigation = TintedNavigationController::controllerWithRootViewController(*panel);
        UIView* view = navigation->view();
        view->setFrame({ 0, 0, 320, 720 });
        harness.window().addSubview(*view);
        // The controller's view is added to the window by hand, so the begin and end pair is
        // called by hand too. It tells the controllers that they have appeared, without animation,
        // before the panel switches to its page.
        navigation->beginAppearanceTransition(true, false);
        navigation->endAppearanceTransition();
        panel->switchToViewAtIndex(0);
        // Only a table has rows to reload, so a page that is another kind of view passes this step
        // untouched.
        if (auto* table = dynamic_cast<UITableView*>(&page))
            table->reloadData();
        harness.advance(0.1);
        harness.render(1);
        // Setting LINE_DEBUG to any value, even an empty one, turns the picture on. The path is
        // fixed, so with several pages shown in one run the last picture written is the one that
        // remains.
        if (std::getenv("LINE_DEBUG"))
            harness.writePNG("/tmp/x/shown.png", 1);
    }
    ~Shown()
    {
        // The view leaves the window while the harness and the controllers are still whole. The
        // second of harness time then lets work started by the removal finish before the members
        // go.
        navigation->view()->removeFromSuperview();
        harness.advance(1);
    }
    void tapRow(UITableView& table, UIIndexPath path)
    {
        // The row's rectangle is in the table's coordinates and pointInView turns the chosen point
        // into the window's. A row at y 100 and 44 high, starting at x 0, is tapped at (40, 122).
        // The half second afterwards gives a pushed page or a reload time to settle before the
        // test looks at it.
        const GraphicsRect row = table.rectForRowAtIndexPath(path);
        harness.tap(harness.pointInView(table, { row.x + 40, row.y + row.height / 2 }));
        harness.advance(0.5);
    }
    // Declared first and so destroyed last: the controllers below have their view in this
    // harness's window and must be gone before it.
    UITestHarness harness;
    RefPtr<SwitchableViewController> panel;
    RefPtr<TintedNavigationController> navigation;
};

// The table's own questions, which the data source's hide by name.
long Rows(UITableView& table, long section)
{
    return table.numberOfRowsInSection(section);
}

UITableViewCell* CellAt(UITableView& table, UIIndexPath path)
{
    return table.cellForRowAtIndexPath(path);
}

// Where the thumb's centre lies at a value, in the slider's coordinates.
GraphicsPoint ThumbAt(UISlider& slider, double value)
{
    // The thumb's place is found by really moving the slider to the value, reading the rectangle
    // and moving it back. Setting a value in code does not count as a drag: the corpus sweep has
    // to call thicknessChanged itself after setValue. Do not call this while a touch holds the
    // slider, since it changes the value the drag is working with.
    const double now = slider.value();
    slider.setValue(value);
    const GraphicsRect thumb = slider.thumbRect();
    slider.setValue(now);
    return { thumb.x + thumb.width / 2, thumb.y + thumb.height / 2 };
}

void DragSlider(UITestHarness& harness, UISlider& slider, double to, int steps = 8)
{
    // Both ends are probed on the same slider within one call, and C++ leaves the order of the
    // arguments open. That does no harm, because ThumbAt restores the value before it returns.
    // Width drags aim at a half such as 7.5: the page cuts fractions off, so a thumb landing a
    // little to either side still gives 7.
    harness.drag(harness.pointInView(slider, ThumbAt(slider, slider.value())),
        harness.pointInView(slider, ThumbAt(slider, to)), 0.3, steps);
    harness.advance(0.5);
}

Ref<KelmoLine> LineWith(double points, int dash, bool on)
{
    // The line belongs to no document, so changes to it involve no undo history. The numbers are
    // handed on as given, which lets the hostile cases send NaN, a negative width or a dash of -1
    // through the same helper.
    Ref<KelmoLine> line = KelmoLine::Create(nullptr);
    line->SetPosition(0, 0);
    line->SetEnd(100, 0);
    KelmoLineStyle* style = line->GetLineStyle();
    style->SetThickness_(points);
    style->SetStyle_(dash);
    style->SetHasLine_(on);
    return line;
}

// The delegate is set last, so preparing the chooser cannot show up as a report. The arrowheads
// flag is only a wish: the row also needs a style that belongs to a line, as the first test shows
// with a rectangle. The chooser is not in a window yet; Shown does that.
Ref<BorderChooserView> BorderOn(KelmoLineStyle* style, Reports& reports, bool arrowheads)
{
    Ref<BorderChooserView> chooser = BorderChooserView::initWithFrame({ 0, 0, 320, 480 });
    chooser->SetLineStyle(style);
    chooser->setHandleArrowHeads(arrowheads);
    chooser->setViewDelegate(&reports);
    return chooser;
}

TEST(BorderChooser, RowsFollowTheSwitchAndTheArrowheadsRowNeedsALine)
{
    Reports reports;
    Ref<KelmoLine> line = LineWith(2, 0, true);
    Ref<BorderChooserView> chooser = BorderOn(line->GetLineStyle(), reports, true);
    Shown shown(*chooser);
    // The paths used throughout these tests follow from this layout. Section 0 holds the switch.
    // Section 1 has the colour in row 0 and the arrowheads in row 2, present only for a line.
    // Section 2 holds the five dash rows, where the row number is also the dash style.
    EXPECT_EQ(chooser->numberOfSections(), 3);
    EXPECT_EQ(Rows(*chooser, 1), 3);
    EXPECT_EQ(Rows(*chooser, 2), 5);
    // Switched off: only the "Border" row.
    chooser->borderOnOff()->setOn(false);
    // Setting the switch in code does not run its action, so the handler is called by hand. The
    // two masks expected below come from these two calls alone.
    chooser->borderOnOffChanged();
    shown.harness.advance(0.1);
    EXPECT_FALSE(line->GetLineStyle()->GetHasLine());
    EXPECT_EQ(chooser->numberOfSections(), 1);
    chooser->borderOnOff()->setOn(true);
    chooser->borderOnOffChanged();
    shown.harness.advance(0.1);
    EXPECT_EQ(chooser->numberOfSections(), 3);
    EXPECT_EQ(reports.masks, (std::vector<uint32_t> { 4, 4 }));

    // A shape that is no line, and a line style of no shape: no arrowheads
    // row even when asked, and nothing to push.
    Ref<DorvelRectangle> box = DorvelRectangle::Create(nullptr, nullptr);
    box->GetLineStyle()->SetHasLine_(true);
    Ref<BorderChooserView> boxed = BorderOn(box->GetLineStyle(), reports, true);
    boxed->reloadData();
    // The chooser was asked for arrowheads, but this style's owner is a rectangle. The row is
    // therefore left out and section 1 shrinks from three rows to two. The style without an owner
    // below ends the same way.
    EXPECT_FALSE(boxed->showsArrowHeads());
    EXPECT_EQ(Rows(*boxed, 1), 2);
    Ref<KelmoLineStyle> loose = KelmoLineStyle::Create(nullptr);
    loose->SetHasLine_(true);
    Ref<BorderChooserView> alone = BorderOn(loose.get(), reports, true);
    alone->reloadData();
    EXPECT_EQ(Rows(*alone, 1), 2);
    // Row 2 does not exist in this table, so the selection is sent straight to the handler. It has
    // to check for itself that there is a line to edit, and must leave arrowheadPage() null
    // instead of building a page for nothing.
    alone->didSelectRowAtIndexPath(*alone, { 1, 2 });
    EXPECT_EQ(alone->arrowheadPage(), nullptr);
}

TEST(BorderChooser, ThinLineShowsTheMinimumAndSwitchingOnFromNothingGivesOnePoint)
{
    Reports reports;
    Ref<KelmoLine> line = LineWith(0.75, 0, true);
    Ref<BorderChooserView> chooser = BorderOn(line->GetLineStyle(), reports, true);
    Shown shown(*chooser);
    // The page works in whole points, so 0.75 is cut to 0. The slider starts at 1 and can only
    // show its minimum, and the label follows the slider. Merely opening the page must not write
    // that 1 back, which the last of these checks pins by reading 0.75 from the style.
    EXPECT_EQ(chooser->thickness(), 0);
    ASSERT_TRUE(chooser->thicknessSlider());
    EXPECT_EQ(chooser->thicknessSlider()->value(), 1);
    EXPECT_EQ(Utf8(chooser->thicknessLabel()->text()), "1pt");
    EXPECT_EQ(line->GetLineStyle()->GetThickness(), 0.75);
    // Off and on again through the switch itself.
    UISwitch& toggle = *chooser->borderOnOff();
    shown.harness.tap(shown.harness.pointInView(toggle, { 25, 15 }));
    shown.harness.advance(0.5);
    EXPECT_FALSE(line->GetLineStyle()->GetHasLine());
    EXPECT_EQ(line->GetLineStyle()->GetThickness(), 0.75);
    // The switch is asked for again here and not reached through toggle, so the test does not
    // depend on the same switch object surviving the flip.
    shown.harness.tap(shown.harness.pointInView(*chooser->borderOnOff(), { 25, 15 }));
    shown.harness.advance(0.5);
    EXPECT_TRUE(line->GetLineStyle()->GetHasLine());
    // Switching on gives one point when the whole-point width is 0: 0.75 is cut to 0 and becomes
    // 1. Switching off left 0.75 alone. A width of at least a point survives the round trip, as
    // the deck test shows with 7.
    EXPECT_EQ(line->GetLineStyle()->GetThickness(), 1);
    EXPECT_EQ(reports.masks, (std::vector<uint32_t> { 4, 4 }));
}

TEST(BorderChooser, DashRowsTickTheStyleAndAPickReportsThirtyTwo)
{
    struct Case {
        double dash;
        int ticked; // -1: none
    };
    // The last three cases are styles with no row: 5 is one past the last, -1 is below the first,
    // and 2147483647 is the largest int, which a double holds exactly, so the cast below is well
    // defined. None of them may tick a row or be pulled to the nearest one.
    const Case cases[] = { { 0, 0 }, { 3, 3 }, { 4, 4 }, { 5, -1 }, { -1, -1 }, { 2147483647.0, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dash);
        Reports reports;
        Ref<KelmoLine> line = LineWith(3, int(c.dash), true);
        Ref<BorderChooserView> chooser = BorderOn(line->GetLineStyle(), reports, false);
        Shown shown(*chooser);
        for (long row = 0; row < 5; ++row) {
            UITableViewCell* cell = CellAt(*chooser, { 2, row });
            ASSERT_TRUE(cell);
            // Compares two truths, so a missing tick and an extra one both fail. With ticked at -1
            // no row number matches, and the five cells must all be bare.
            EXPECT_EQ(cell->accessoryType() == UITableViewCellAccessoryType::kCheckmark, row == c.ticked);
        }
    }
    Reports reports;
    Ref<KelmoLine> line = LineWith(3, 0, true);
    Ref<BorderChooserView> chooser = BorderOn(line->GetLineStyle(), reports, false);
    Shown shown(*chooser);
    // The pick must do three things: write style 2, report 32 once, and move the tick. The cells
    // are fetched anew after the tap, because those seen earlier may have been replaced by a
    // reload.
    shown.tapRow(*chooser, { 2, 2 });
    EXPECT_EQ(line->GetLineStyle()->GetStyle(), 2);
    EXPECT_EQ(reports.masks, (std::vector<uint32_t> { 32 }));
    UITableViewCell* ticked = CellAt(*chooser, { 2, 2 });
    ASSERT_TRUE(ticked);
    EXPECT_EQ(ticked->accessoryType(), UITableViewCellAccessoryType::kCheckmark);
    ASSERT_TRUE(CellAt(*chooser, { 2, 0 }));
    EXPECT_EQ(CellAt(*chooser, { 2, 0 })->accessoryType(), UITableViewCellAccessoryType::kNone);
}

TEST(BorderChooser, DraggingTheWidthReportsEveryWholeValueOnTheWay)
{
    Reports reports;
    Ref<KelmoLine> line = LineWith(3, 0, true);
    Ref<BorderChooserView> chooser = BorderOn(line->GetLineStyle(), reports, false);
    Shown shown(*chooser);
    DragSlider(shown.harness, *chooser->thicknessSlider(), 7.5);
    ASSERT_FALSE(reports.masks.empty());
    for (uint32_t mask : reports.masks)
        EXPECT_EQ(mask, 8u);
    // How many whole values the eight moves land on depends on the slider's geometry, so only a
    // lower bound is asked for. One report alone would mean that the drag spoke only at its end.
    EXPECT_GE(reports.masks.size(), 2u);
    // The thumb passes through fractions, but the page cuts them off before it writes the style,
    // so a fractional width must not be seen even in the middle of a drag. The drag ends near 7.5,
    // which leaves 7 in the style and "7pt" on the label.
    for (double width : reports.widths)
        EXPECT_EQ(width, std::trunc(width));
    EXPECT_EQ(line->GetLineStyle()->GetThickness(), 7);
    EXPECT_EQ(
        Utf8(chooser->thicknessLabel()->text()), std::to_string(int(line->GetLineStyle()->GetThickness())) + "pt");
}

TEST(BorderChooser, ColourPageSetsTheColourAndNoFillSwitchesTheLineOff)
{
    Reports reports;
    Ref<KelmoLine> line = LineWith(3, 0, true);
    line->GetLineStyle()->SetColor_(0x336699FF);
    line->GetLineStyle()->SetOpacity_(0.5);
    Ref<BorderChooserView> chooser = BorderOn(line->GetLineStyle(), reports, true);
    Shown shown(*chooser);
    ASSERT_TRUE(chooser->previewRect());
    // Colours are packed as red, green, blue, alpha. The style keeps the opaque colour and the
    // opacity apart, and the preview joins them: 0.5 x 255 is 127.5, cut to 127, which is 0x7F.
    // The style's own alpha byte of FF does not reach the preview.
    EXPECT_EQ(chooser->previewRect()->selectedColor(), 0x3366997Fu);
    shown.tapRow(*chooser, { 1, 0 });
    FillColorViewController* page = chooser->colorPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title, "Choose Line Color");
    EXPECT_EQ(shown.navigation->topViewController(), page);
    // The colour page edits a fill style built from the line's colour, so colour and opacity are
    // compared separately. The tolerance leaves room for an opacity that has gone through a byte:
    // 127 / 255 is about 0.498.
    EXPECT_EQ(page->GetFillStyle()->GetColor_() & 0xFFFFFF00u, 0x33669900u);
    EXPECT_NEAR(page->GetFillStyle()->GetOpacity(), 0.5, 0.01);
    page->chooserView()->colorWasChosen(0xFF0000FF);
    // An opaque pick replaces both parts: the colour is stored and the earlier opacity of 0.5 goes
    // back to 1. Leaving the old opacity in place would draw the new colour half transparent.
    EXPECT_EQ(line->GetLineStyle()->GetColor_(), 0xFF0000FFu);
    EXPECT_EQ(line->GetLineStyle()->GetOpacity(), 1);
    page->chooserView()->colorWasChosen(0x00FF00FF);
    EXPECT_EQ(line->GetLineStyle()->GetColor_(), 0x00FF00FFu);
    EXPECT_TRUE(line->GetLineStyle()->GetHasLine());
    // "No Fill": the outline goes, as the switch takes it.
    page->chooserView()->colorWasChosen(0xFFFFFF00);
    // A colour with alpha 0 is taken as "No Fill" and not as a colour. The line is switched off,
    // the page's own switch follows, and the report is the switch's 4 instead of 16. The two real
    // colours before it account for the two 16s.
    EXPECT_FALSE(line->GetLineStyle()->GetHasLine());
    EXPECT_FALSE(chooser->borderOnOff()->isOn());
    EXPECT_EQ(reports.masks, (std::vector<uint32_t> { 16, 16, 4 }));

    // The chooser gone while its colour page is pushed: a pick reaches
    // nobody.
    Ref<FillColorViewController> kept(*page);
    // The chooser is held in three places, and each must let go: the panel's list of views, its
    // superview, and the test's own reference, which is dropped by assigning a fresh chooser. Only
    // the colour page is kept alive, through kept. The pick must then find its receiver gone,
    // neither reaching freed memory nor adding a fourth mask.
    shown.panel->setViews({});
    chooser->removeFromSuperview();
    chooser = BorderChooserView::initWithFrame({});
    kept->chooserView()->colorWasChosen(0x0000FFFF);
    EXPECT_EQ(reports.masks.size(), 3u);
}

TEST(BorderChooser, ColoursOfEveryAlphaGiveTheirOpacityAndAlphaZeroNoLine)
{
    struct Case {
        uint32_t colour;
        bool on;
        double opacity;
    };
    // Opacity is the alpha byte over 255, so 0x7F gives about 0.498 and 0x01 about 0.004. The
    // smallest alpha that is not zero is still a line, however faint. Only alpha 0 switches the
    // line off, whatever the other three bytes say, hence one case with an ordinary colour and one
    // with white.
    const Case cases[]
        = { { 0x123456FF, true, 1 }, { 0x123456FE, true, 254 / 255.0 }, { 0x1234567F, true, 127 / 255.0 },
              { 0x12345601, true, 1 / 255.0 }, { 0x12345600, false, 0 }, { 0xFFFFFF00, false, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        Reports reports;
        Ref<KelmoLine> line = LineWith(3, 0, true);
        Ref<BorderChooserView> chooser = BorderOn(line->GetLineStyle(), reports, false);
        Shown shown(*chooser);
        shown.tapRow(*chooser, { 1, 0 });
        ASSERT_TRUE(chooser->colorPage());
        chooser->colorPage()->chooserView()->colorWasChosen(c.colour);
        EXPECT_EQ(line->GetLineStyle()->GetHasLine(), c.on);
        ASSERT_EQ(reports.masks.size(), 1u);
        EXPECT_EQ(reports.masks[0], c.on ? 16u : 4u);
        if (c.on) {
            // The alpha byte goes into the opacity and the stored colour is made opaque:
            // 0x12345601 is kept as 0x123456FF with an opacity of 1/255. The preview below is
            // compared without its alpha byte, which it takes from that opacity.
            EXPECT_EQ(line->GetLineStyle()->GetColor_(), c.colour | 0xFF);
            EXPECT_NEAR(line->GetLineStyle()->GetOpacity(), c.opacity, 0.005);
            EXPECT_EQ(chooser->previewRect()->selectedColor() & 0xFFFFFF00u, c.colour & 0xFFFFFF00u);
        }
    }
}

TEST(BorderChooser, HostileThicknessesAreShownInTheSlidersRange)
{
    struct Case {
        double points;
        int thickness;
        const char* label;
    };
    // Infinity is treated as no number and shows as 0, like NaN, while the merely huge 1e6 is
    // brought down to the slider's top of 25. The order of the checks matters here: clamping first
    // would turn infinity into 25. Negative widths and those below a point also come out as 0.
    const Case cases[] = { { std::nan(""), 0, "1pt" }, { -3, 0, "1pt" }, { 0.001, 0, "1pt" }, { 1e6, 25, "25pt" },
        { std::numeric_limits<double>::infinity(), 0, "1pt" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        Reports reports;
        Ref<KelmoLine> line = LineWith(c.points, 0, true);
        Ref<BorderChooserView> chooser = BorderOn(line->GetLineStyle(), reports, false);
        Shown shown(*chooser);
        EXPECT_EQ(chooser->thickness(), c.thickness);
        ASSERT_TRUE(chooser->thicknessSlider());
        // The slider runs from 1 to 25, so a thickness of 0 sits at 1 and is labelled "1pt". NaN
        // fails both comparisons, so these two lines also show that no NaN got into the slider.
        EXPECT_GE(chooser->thicknessSlider()->value(), 1);
        EXPECT_LE(chooser->thicknessSlider()->value(), 25);
        EXPECT_EQ(Utf8(chooser->thicknessLabel()->text()), c.label);
    }
}

TEST(BorderChooser, DashPreviewsAreTheFiveStylesPatterns)
{
    struct Case {
        int style;
        std::vector<double> dashes;
        bool round;
    };
    // The dashes and gaps of styles 1 to 3 are equal and double each time: 6, 12, 24. Style 4 has
    // dashes of length zero, which only become visible because round caps turn each into a dot as
    // wide as the stroke; without the round flag its preview would be empty. Styles outside 0 to 4
    // fall back to a solid line.
    const Case cases[] = { { 0, {}, false }, { 1, { 6, 6 }, false }, { 2, { 12, 12 }, false }, { 3, { 24, 24 }, false },
        { 4, { 0, 12 }, true }, { 7, {}, false }, { -1, {}, false } };
    for (const Case& c : cases) {
        bool round = false;
        EXPECT_EQ(LineStyleView::DashPattern(c.style, &round), c.dashes) << c.style;
        EXPECT_EQ(round, c.round) << c.style;
    }
}

// ---- Arrowheads ----

struct ArrowReports : Object, ArrowheadViewControllerDelegate {
    // The callback carries no argument, so only the number of picks can be counted. Which end
    // changed, and to what, is read from the line itself.
    int count = 0;
    void propertiesChangedInArrowheadViewController() override { ++count; }
};

// Shows the arrowhead page on its own, without the border page in front. The member order matters
// on the way out: shown goes first and takes the view from the window, then the page, and the
// reports it points to go last. The line is only borrowed, so the caller keeps it alive.
struct ArrowPage {
    explicit ArrowPage(KelmoLine& line)
    {
        page = ArrowheadViewController::initWithStyle(UITableViewStyle::kPlain);
        page->setLineObject(&line);
        page->setViewDelegate(&reports);
        shown = std::make_unique<Shown>(*page->view());
        grid = page->chooserView();
    }
    // Coordinates are the grid's own. A cell is half the grid wide and 50 high, so the centre of
    // row 3 on the left is (w / 4, 175).
    void tap(double x, double y)
    {
        shown->harness.tap(shown->harness.pointInView(*grid, { x, y }));
        shown->harness.advance(0.5);
    }
    ArrowReports reports;
    RefPtr<ArrowheadViewController> page;
    std::unique_ptr<Shown> shown;
    // A plain pointer into the page. It is fetched after the page has been shown, and is good for
    // as long as page holds the controller.
    UIArrowChooserView* grid = nullptr;
};

TEST(ArrowheadChooser, RowsByStyleAndTheGridsExamples)
{
    // Rows do not follow the style numbers: style 2 sits in the last row, so 3 and 4 move up by
    // one. Styles without a row of their own, namely 5, 6, -1 and the very large one, show as row
    // 0. The value must be checked before it indexes anything, which the last two cases prove.
    const std::pair<int, int> rows[]
        = { { 0, 0 }, { 1, 1 }, { 3, 2 }, { 4, 3 }, { 2, 4 }, { 6, 0 }, { 5, 0 }, { -1, 0 }, { 1 << 30, 0 } };
    for (auto [style, row] : rows)
        EXPECT_EQ(UIArrowChooserView::rowFromArrowheadType(style), row) << style;
    Ref<KelmoLine> line = LineWith(2, 0, true);
    ArrowPage page(*line);
    ASSERT_TRUE(page.grid);
    // Five rows of 50 each. The other tests count on that height when they turn a row into a y
    // coordinate.
    EXPECT_EQ(page.grid->bounds().height, 250);
    EXPECT_EQ(page.page->contentSizeForViewInPopover().width, 320);
    EXPECT_EQ(page.page->contentSizeForViewInPopover().height, 480);
    // Eight examples: arrow, diamond, oval, stealth, start then end.
    const std::vector<UIView*> examples = page.grid->subviews();
    ASSERT_EQ(examples.size(), 8u);
    // The "None" row has no example, so the list starts at row 1 and holds two entries for each
    // remaining row. Entry 5, for example, is in the right column with styles[2], an oval, and its
    // frame lies at y 50 x (2 + 1) = 150.
    const int styles[] = { 1, 3, 4, 2 };
    for (size_t i = 0; i < 8; ++i) {
        auto* frame = dynamic_cast<BaseOfficeDocumentFrameView*>(examples[i]);
        ASSERT_TRUE(frame);
        auto* example = DynamicCast<KelmoLine>(frame->GetDorvelObjectBase());
        ASSERT_TRUE(example);
        const bool start = i % 2 == 0;
        EXPECT_EQ(start ? example->GetStartArrowheadStyle() : example->GetEndArrowheadStyle(), styles[i / 2]);
        EXPECT_EQ(start ? example->GetEndArrowheadStyle() : example->GetStartArrowheadStyle(), 0);
        // The examples keep their own thickness of 6. The edited line is 2 points wide, so a grid
        // that copied the line's width would fail here.
        EXPECT_EQ(example->GetLineStyle()->GetThickness(), 6);
        EXPECT_EQ(frame->frame().y, 50.0 * double(i / 2 + 1));
    }
}

TEST(ArrowheadChooser, EachCellSetsItsEndOnlyAndOutsideTouchesChangeNothing)
{
    Ref<KelmoLine> line = LineWith(2, 0, true);
    // Style 6 has no row in the grid. The first tap on the left must leave it as it is, so a page
    // that wrote back the row it shows for the other end, which would be 0, is caught.
    line->SetEndArrowheadStyle(6);
    ArrowPage page(*line);
    const double w = page.grid->bounds().width;
    // Ten cells: the style each sets at its end; the other end stays.
    const int styles[] = { 0, 1, 3, 4, 2 };
    for (int row = 0; row < 5; ++row)
        for (bool left : { true, false }) {
            SCOPED_TRACE(std::to_string(row) + (left ? " left" : " right"));
            const int otherBefore = left ? line->GetEndArrowheadStyle() : line->GetStartArrowheadStyle();
            const int reported = page.reports.count;
            page.tap(left ? w / 4 : 3 * w / 4, 50.0 * row + 25);
            EXPECT_EQ(left ? line->GetStartArrowheadStyle() : line->GetEndArrowheadStyle(), styles[row]);
            EXPECT_EQ(left ? line->GetEndArrowheadStyle() : line->GetStartArrowheadStyle(), otherBefore);
            EXPECT_EQ(page.reports.count, reported + 1);
        }
    // The right cell of row 2 gives the line a diamond at its end; the
    // same cell twice reports twice.
    page.tap(3 * w / 4, 125);
    page.tap(3 * w / 4, 125);
    EXPECT_EQ(line->GetEndArrowheadStyle(), 3);
    // Ten cells and two more taps on the same one. The second of those changes nothing in the line
    // and still reports, so the page does not compare with the old style before it speaks.
    EXPECT_EQ(page.reports.count, 12);
    // Dragged out below, beside, above; a point that is no number.
    const int before = page.reports.count;
    const int start = line->GetStartArrowheadStyle(), end = line->GetEndArrowheadStyle();
    UITestHarness& harness = page.shown->harness;
    // Each touch starts inside row 1 on the left and ends outside the grid: below, to the right,
    // or above. The place of the release decides, so the cell where the finger went down must not
    // be set.
    for (GraphicsPoint out :
        { GraphicsPoint { w / 4, 260 }, GraphicsPoint { w + 5, 75 }, GraphicsPoint { w / 4, -5 } }) {
        harness.touchDown(0, harness.pointInView(*page.grid, { w / 4, 75 }));
        harness.touchMove(0, harness.pointInView(*page.grid, out));
        harness.touchUp(0, harness.pointInView(*page.grid, out));
        harness.advance(0.5);
    }
    int row = 0;
    bool left = false;
    // NaN compares false with any bound, so a test that only asks whether a point lies beyond an
    // edge would let it through and turn it into a row. Either coordinate alone must be enough to
    // refuse the point.
    EXPECT_FALSE(page.grid->cellAtPoint({ std::nan(""), 10 }, &row, &left));
    EXPECT_FALSE(page.grid->cellAtPoint({ 10, std::nan("") }, &row, &left));
    // The grid ends before 250: y 249 would still be in row 4, while 250 is already outside.
    // Taking the edge in would give a sixth row with no style behind it.
    EXPECT_FALSE(page.grid->cellAtPoint({ 10, 250 }, &row, &left));
    EXPECT_EQ(page.reports.count, before);
    EXPECT_EQ(line->GetStartArrowheadStyle(), start);
    EXPECT_EQ(line->GetEndArrowheadStyle(), end);
}

TEST(ArrowheadChooser, BorderPagePushesItAndReportsThirtyTwo)
{
    Reports reports;
    Ref<KelmoLine> line = LineWith(2, 0, true);
    Ref<BorderChooserView> chooser = BorderOn(line->GetLineStyle(), reports, true);
    Shown shown(*chooser);
    shown.tapRow(*chooser, { 1, 2 });
    ArrowheadViewController* page = chooser->arrowheadPage();
    // The arrowhead page is made and pushed by the row itself. Being non-null shows that it was
    // made, and topViewController() that it was pushed.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title, "Arrowhead Options");
    EXPECT_EQ(shown.navigation->topViewController(), page);
    ASSERT_TRUE(page->chooserView());
    UIArrowChooserView& grid = *page->chooserView();
    shown.harness.tap(shown.harness.pointInView(grid, { grid.bounds().width / 4, 75 }));
    shown.harness.advance(0.5);
    EXPECT_EQ(line->GetStartArrowheadStyle(), 1);
    // The tap at y 75 is in row 1, so the start becomes an arrow. The arrowhead page's own report
    // has no mask; the border page passes it on to its delegate as 32, the same bit a dash uses.
    EXPECT_EQ(reports.masks, (std::vector<uint32_t> { 32 }));
}

// ---- Effects ----

struct OpacityReports : Object, EffectsViewDelegate {
    // Kept as the slider gives them, between 0 and 1, so that the test can compare the unrounded
    // value with the truncated label.
    std::vector<double> values;
    void TransparencyChanged(double value, EffectsChooserView&) override { values.push_back(value); }
};

TEST(EffectsChooser, OpensAtTheFillsOpacityAndReportsEveryValue)
{
    struct Case {
        double opacity; // NaN: no fill
        const char* label;
    };
    const Case cases[] = { { 0.3, "30%" }, { std::nan(""), "100%" }, { 0, "0%" }, { 1, "100%" } };
    for (const Case& c : cases) {
        Ref<DorvelRectangle> box = DorvelRectangle::Create(nullptr, nullptr);
        // NaN does not equal itself, so isnan is the way to find the marked case. Its box is left
        // alone altogether: GetOrCreateFillStyle would give it a fill, and the case is about a
        // shape that has none and opens at 100%.
        if (!std::isnan(c.opacity))
            box->GetOrCreateFillStyle()->SetOpacity_(c.opacity);
        Ref<EffectsChooserView> chooser = EffectsChooserView::initWithFrame({ 0, 0, 320, 480 });
        chooser->SetKelmoGraphicObjectBase(box.get());
        EXPECT_EQ(Utf8(chooser->label()->text()), c.label) << c.opacity;
    }
    Ref<EffectsChooserView> chooser = EffectsChooserView::initWithFrame({ 0, 0, 320, 480 });
    chooser->SetSliderValue(0.999);
    // Percentages are cut and not rounded, so 0.999 reads 99% and only a full 1 reads 100%.
    EXPECT_EQ(Utf8(chooser->label()->text()), "99%");
    chooser->SetSliderValue(0.5);
    // A value that is no number is ignored, and the 0.5 set just before stays on the label.
    chooser->SetSliderValue(std::nan(""));
    EXPECT_EQ(Utf8(chooser->label()->text()), "50%");

    OpacityReports reports;
    chooser->setViewDelegate(&reports);
    Shown shown(*chooser);
    // Starting from the top gives the drag room to move down to 0.3 and makes the check that the
    // last value is below 1 meaningful. The box-less chooser shows that the page reports through
    // its delegate and needs no shape for that.
    chooser->SetSliderValue(1);
    UISlider& slider = *chooser->slider();
    EXPECT_EQ(slider.superview(), &CellAt(*chooser, { 0, 0 })->contentView());
    DragSlider(shown.harness, slider, 0.3, 6);
    ASSERT_GE(reports.values.size(), 2u);
    // Unrounded values, the label truncated.
    const double last = reports.values.back();
    EXPECT_LT(last, 1);
    char label[16];
    // The expected label is worked out from the last reported value, because the drag may stop a
    // little off 0.3: a last value of 0.307 has to read "30%".
    std::snprintf(label, sizeof label, "%d%%", int(last * 100));
    EXPECT_EQ(Utf8(chooser->label()->text()), label);
    // Reloads never add a second slider.
    chooser->reloadData();
    shown.harness.advance(0.1);
    chooser->reloadData();
    shown.harness.advance(0.1);
    UITableViewCell* cell = CellAt(*chooser, { 0, 0 });
    ASSERT_TRUE(cell);
    // A reload may hand out the same cell again, and adding the slider each time would stack them.
    // Only sliders are counted, since the cell may hold other views as well.
    int sliders = 0;
    for (UIView* view : cell->contentView().subviews())
        sliders += dynamic_cast<UISlider*>(view) ? 1 : 0;
    EXPECT_EQ(sliders, 1);
}

// ---- The bench over a corpus deck ----

RefPtr<ServiceDocument> OpenCorpus(const char* path)
{
    if (!test::CorpusPresent())
        return nullptr;
    const std::string file = (test::CorpusRoot() / path).string();
    DocumentService::OpenRequest request;
    request.name = file;
    return DocumentService::OpenFile(file, request).document;
}

// Opens one panel of the bench on an object of a slide. object is the index on the slide, and
// members leads on from there into nested groups. The deck is borrowed and dereferenced in the
// constructor, so callers first check that the document is a presentation and keep it open for
// longer than this struct.
struct DeckBench {
    DeckBench(ServiceDocument& opened, const char* panel, int64_t object, std::vector<int64_t> members = {},
        uint32_t slideIndex = 0)
        : harness(UIScreenProfile::Tablet()),
          deck(*opened.GetPresentation())
    {
        ControlBench::Setup setup;
        setup.panel = panel;
        setup.window = &harness.window();
        setup.deck = &deck;
        // The slide is looked up by index whenever the bench asks and is not held. The callbacks
        // capture this, so the struct has to stay where it was built for as long as the bench
        // lives.
        setup.slide = [this, slideIndex]() { return deck.FindSlideByIndex(slideIndex); };
        setup.object = object;
        setup.members = std::move(members);
        setup.said = [this](const std::string& line) { said.push_back(line); };
        std::string error;
        bench = ControlBench::open(std::move(setup), &error);
        // A constructor cannot use ASSERT, which returns from the function it stands in. A failed
        // open is noted with its reason, bench stays null, and the tests assert on made.bench
        // before they use it.
        EXPECT_TRUE(bench) << error;
        if (bench)
            bench->begin();
        harness.advance(0.5);
    }
    ~DeckBench()
    {
        // The bench goes first, while the window it was given still exists. The harness then runs
        // on for a second before it is destroyed itself.
        bench.reset();
        harness.advance(1);
    }
    // Counts the deck's whole history. Several benches may have worked on the same deck before, so
    // the tests take a starting count and compare differences.
    uint32_t steps() const { return deck.GetUndoManager()->GetUndoActionCount(); }
    UITestHarness harness;
    PresentationDocument& deck;
    std::unique_ptr<ControlBench> bench;
    std::vector<std::string> said;
};

bool Save(ServiceDocument& opened, const std::filesystem::path& to)
{
    // The document is written in the format it was opened from, so the extension in the given path
    // has to match it. A writer that gives no bytes makes this false before a file is created, and
    // callers assert on it because the checkers open these files by name.
    DocumentSaveResult written = DocumentService::Write(opened, DocumentWriteFormat::Same);
    if (!written.bytes)
        return false;
    std::ofstream out(to, std::ios::binary);
    out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
    return bool(out);
}

// The saved document's main part.
std::string DocumentXML(ServiceDocument& opened)
{
    // Writes the document as it stands now and returns word/document.xml as text, unpacked by
    // Python's zipfile. Any step that fails gives an empty or cut string, which the searches of
    // the callers then report. Each call overwrites the same document.docx, so the result lives in
    // the returned text and not in the file.
    DocumentSaveResult written = DocumentService::Write(opened, DocumentWriteFormat::Same);
    if (!written.bytes)
        return {};
    const std::filesystem::path folder = std::filesystem::path(KELMO_BINARY_DIR) / "line-pages";
    std::filesystem::create_directories(folder);
    const std::filesystem::path saved = folder / "document.docx";
    {
        // The inner block closes the stream before the command starts. Without it the tail of the
        // file could still be in the buffer when Python opens the archive, whose directory stands
        // at the end.
        std::ofstream out(saved, std::ios::binary);
        out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
    }
    const std::string command = "/usr/bin/python3 -c \"import sys, zipfile; "
                                "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('word/document.xml').decode())\" "
        + saved.string();
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string xml;
    if (!pipe)
        return xml;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        xml.append(buffer, n);
    ::pclose(pipe);
    return xml;
}

// One of this folder's lxml checks over a folder of saved decks: its exit
// status (77: lxml missing), what it printed in printed.
// A command's exit status (-1 when it did not run or end), what it printed
// in printed.
int RunCommand(const std::string& command, std::string& printed)
{
    // popen gives only standard output, so commands whose errors should be seen end in "2>&1".
    // Text is added to printed and not put in its place, so a caller that uses one string twice
    // clears it in between.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        printed += buffer;
    // pclose waits for the command and gives its raw wait status, not the exit code. WEXITSTATUS
    // means something only after a normal exit; a command killed by a signal is returned as -1,
    // which cannot be mistaken for 0 or 77.
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunLxml(const char* checker, const std::filesystem::path& folder, std::string& printed)
{
    // The checker is taken from the source tree and the decks from the build tree. The folder is
    // its only argument, so whatever it must know about the files has to lie in that folder.
    const std::filesystem::path script = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / checker;
    return RunCommand("/usr/bin/python3 " + script.string() + " " + folder.string() + " 2>&1", printed);
}

TEST(LinePagesOnDeck, EachChangeIsOneStepUndoneAndTheSavedLineReadsIt)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/shapes.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    // A check that reads the decks names its own folder, so a run beside
    // this suite's never shares one.
    const char* asked = std::getenv("KELMO_LINE_PAGES_DIR");
    const std::filesystem::path out
        = asked && *asked ? std::filesystem::path(asked) : std::filesystem::path(KELMO_BINARY_DIR) / "line-pages";
    std::filesystem::create_directories(out);
    // The source is saved through our own writer before the first change. The files marked "same"
    // later are thus compared with our own output, and differences between the corpus file and our
    // writing do not count.
    ASSERT_TRUE(Save(*opened, out / "source.pptx"));
    // Collects one line for each saved file: its name, the index of the object and what its line
    // should read. It goes into steps.txt beside the decks, so a new case needs both a saved file
    // and its line here.
    std::string table;
    {
        // The cloud: 2 pt, solid.
        DeckBench made(*opened, "border", 2);
        ASSERT_TRUE(made.bench);
        BorderChooserView& border = *made.bench->borderChooser();
        const uint32_t start = made.steps();
        // The width dragged: one step for the drag.
        DragSlider(made.harness, *border.thicknessSlider(), 7.5);
        // The drag reports each whole value on its way, yet the history grows by one. The steps
        // that follow are counted from the same start, so a single extra step anywhere shows up in
        // the later counts too.
        EXPECT_EQ(made.steps(), start + 1);
        const double width = border.lineStyle()->GetThickness();
        EXPECT_EQ(width, 7);
        ASSERT_TRUE(Save(*opened, out / "width.pptx"));
        table += "width.pptx 2 width " + std::to_string(int(width)) + "\n";
        // The third dash row.
        border.didSelectRowAtIndexPath(border, { 2, 2 });
        EXPECT_EQ(made.steps(), start + 2);
        ASSERT_TRUE(Save(*opened, out / "dash.pptx"));
        table += "dash.pptx 2 dash 2\n";
        // A colour from the colour page.
        border.didSelectRowAtIndexPath(border, { 1, 0 });
        ASSERT_TRUE(border.colorPage());
        border.colorPage()->chooserView()->colorWasChosen(0xC00000FF);
        EXPECT_EQ(made.steps(), start + 3);
        ASSERT_TRUE(Save(*opened, out / "colour.pptx"));
        table += "colour.pptx 2 colour C00000\n";
        // Off, then on.
        border.borderOnOff()->setOn(false);
        border.borderOnOffChanged();
        ASSERT_TRUE(Save(*opened, out / "off.pptx"));
        table += "off.pptx 2 off\n";
        border.borderOnOff()->setOn(true);
        border.borderOnOffChanged();
        ASSERT_TRUE(Save(*opened, out / "on.pptx"));
        table += "on.pptx 2 width " + std::to_string(int(width)) + "\n";
        // Five steps by now: width, dash, colour, off and on. The loop of five undos below depends
        // on this number.
        EXPECT_EQ(made.steps(), start + 5);
        // The masks said, in the page's order.
        std::vector<std::string> masks;
        // Keeps the lines that begin with "mask " and folds a run of "mask 8" into one, since the
        // number of reports in a drag varies. Other repeats are kept: 8, 8, 8, 32, 16, 4, 4
        // becomes 8, 32, 16, 4, 4, so switching off and on still counts twice.
        for (const std::string& line : made.said)
            if (line.rfind("mask ", 0) == 0 && (masks.empty() || masks.back() != line || line != "mask 8"))
                masks.push_back(line);
        EXPECT_EQ(masks, (std::vector<std::string> { "mask 8", "mask 32", "mask 16", "mask 4", "mask 4" }));
        // Undone to the start: the part as the source had it.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(made.bench->host().undo());
        ASSERT_TRUE(Save(*opened, out / "undone.pptx"));
        table += "undone.pptx 2 same\n";
    }
    {
        // The line with an arrowhead at each end: the right cell of row 2.
        DeckBench made(*opened, "arrowheads", 6);
        ASSERT_TRUE(made.bench);
        UIArrowChooserView* grid = made.bench->arrowheadPage()->chooserView();
        ASSERT_TRUE(grid);
        const uint32_t start = made.steps();
        // The first tap is row 2 on the right, a diamond at the end, and the second is row 4 on
        // the left, a stealth head at the start. The expectation names the start first, hence
        // "stealth diamond".
        made.harness.tap(made.harness.pointInView(*grid, { grid->bounds().width * 3 / 4, 125 }));
        made.harness.advance(0.5);
        made.harness.tap(made.harness.pointInView(*grid, { grid->bounds().width / 4, 225 }));
        made.harness.advance(0.5);
        EXPECT_EQ(made.steps(), start + 2);
        ASSERT_TRUE(Save(*opened, out / "arrows.pptx"));
        table += "arrows.pptx 6 arrows stealth diamond\n";
        // The line is put back after its file has been saved, so the benches that follow on this
        // same document begin with the source's objects.
        EXPECT_TRUE(made.bench->host().undo());
        EXPECT_TRUE(made.bench->host().undo());
    }
    {
        DeckBench made(*opened, "effects", 2);
        ASSERT_TRUE(made.bench);
        EffectsChooserView& effects = *made.bench->effectsChooser();
        const uint32_t start = made.steps();
        DragSlider(made.harness, *effects.slider(), 0.3);
        EXPECT_EQ(made.steps(), start + 1);
        // Read from the bound shape and not from the page, so the check covers the way from the
        // slider into the model. The tolerance allows for a thumb that stops near 0.3.
        const double opacity = made.bench->host().boundShape()->GetFillStyle()->GetOpacity();
        EXPECT_NEAR(opacity, 0.3, 0.05);
        ASSERT_TRUE(Save(*opened, out / "opacity.pptx"));
        // The saved alpha counts in thousandths of a percent, so 0.3 is 30000. It is worked out
        // from the opacity the drag really reached and rounded, since cutting could miss the
        // file's number by one.
        table += "opacity.pptx 2 alpha " + std::to_string(int(std::lround(opacity * 100000))) + "\n";
        EXPECT_TRUE(made.bench->host().undo());
        ASSERT_TRUE(Save(*opened, out / "opacity-undone.pptx"));
        table += "opacity-undone.pptx 2 same\n";
    }
    {
        // The horizontal line widened to 7 points (for the page pictures'
        // ink width), then undone.
        DeckBench made(*opened, "border", 1);
        ASSERT_TRUE(made.bench);
        BorderChooserView& border = *made.bench->borderChooser();
        DragSlider(made.harness, *border.thicknessSlider(), 7.5);
        EXPECT_EQ(border.lineStyle()->GetThickness(), 7);
        ASSERT_TRUE(Save(*opened, out / "hline.pptx"));
        table += "hline.pptx 1 width 7\n";
        EXPECT_TRUE(made.bench->host().undo());
    }
    // The temporary stream is closed at the end of this statement, so the list is complete on disk
    // before the checker starts.
    std::ofstream(out / "steps.txt") << table;
    std::string printed;
    const int status = RunLxml("check_line_pages.py", out, printed);
    // 77 means that lxml is missing. The test is then skipped, but the expectations above have
    // already run.
    if (status == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
}

// A word-processing document's floating shapes (our own writer's VML):
// each page report is one step of the document, undone through the host.
TEST(LinePagesOnDocument, ChangesAreStepsOfTheDocumentAndUndoWritesTheSourceBack)
{
    const std::string file
        = (std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "data" / "line-shapes.docx").string();
    DocumentService::OpenRequest request;
    request.name = file;
    RefPtr<ServiceDocument> opened = DocumentService::OpenFile(file, request).document;
    // This file lies beside the tests and not in the corpus, so failing to open it is a failure
    // and not a reason to skip.
    ASSERT_TRUE(opened && opened->GetWordDocument());
    UITestHarness harness(UIScreenProfile::Tablet());
    ControlBench::Setup setup;
    setup.panel = "border";
    setup.window = &harness.window();
    setup.document = opened->GetWordDocument();
    setup.object = 1;
    std::vector<std::string> said;
    setup.said = [&said](const std::string& line) { said.push_back(line); };
    std::string error;
    std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), &error);
    ASSERT_TRUE(bench) << error;
    bench->begin();
    harness.advance(0.5);
    BorderChooserView& border = *bench->borderChooser();
    OfficeUndoManager& history = *opened->GetWordDocument()->GetUndoManager();
    const uint32_t start = history.GetUndoActionCount();
    const std::string source = DocumentXML(*opened);
    // The handler is called directly with dash row 3, which the writer has to name "longDash". The
    // drag after it is a second step, so width and dash can be undone one at a time.
    border.didSelectRowAtIndexPath(border, { 2, 3 });
    EXPECT_EQ(history.GetUndoActionCount(), start + 1);
    DragSlider(harness, *border.thicknessSlider(), 7.5);
    EXPECT_EQ(history.GetUndoActionCount(), start + 2);
    const std::string changed = DocumentXML(*opened);
    EXPECT_NE(changed.find("dashstyle=\"longDash\""), std::string::npos) << changed;
    EXPECT_NE(changed.find("strokeweight=\"7pt\""), std::string::npos) << changed;
    // Read back, the dash is the one written.
    DocumentSaveResult written = DocumentService::Write(*opened, DocumentWriteFormat::Same);
    ASSERT_TRUE(written.bytes);
    // The bytes are opened again from memory under a made-up name. This proves that the reader
    // understands what the writer wrote, which a search in the XML alone would not.
    DocumentService::OpenRequest again;
    again.name = "again.docx";
    RefPtr<ServiceDocument> reread = DocumentService::OpenData(Ref<Data>(*written.bytes), again).document;
    ASSERT_TRUE(reread && reread->GetWordDocument());
    // A second host on the reread document, with no window or page, is enough to read the look of
    // an object. It binds the same index as the bench, so the order of the shapes must survive the
    // round trip.
    PanelHost readBack(*reread->GetWordDocument(), nullptr, true);
    ASSERT_TRUE(readBack.bindObject(1));
    EXPECT_EQ(readBack.lookState().dash, 3);
    EXPECT_EQ(readBack.lookState().thickness, 7);
    EXPECT_TRUE(bench->host().undo());
    EXPECT_TRUE(bench->host().undo());
    EXPECT_EQ(bench->host().lookState().dash, 0);
    // The rectangle's VML has no weight of its own: 0.75 points.
    EXPECT_EQ(bench->host().lookState().thickness, 0.75);
    const std::string undone = DocumentXML(*opened);
    EXPECT_EQ(undone.find("longDash"), std::string::npos) << undone;
    // The first bench is closed and given a second before another one opens in the same window on
    // the same document. The history reference stays valid, because the history belongs to the
    // document.
    bench.reset();
    harness.advance(1);

    // The line (item 0): a diamond at its end, one step, undone.
    ControlBench::Setup arrows;
    arrows.panel = "arrowheads";
    arrows.window = &harness.window();
    arrows.document = opened->GetWordDocument();
    arrows.object = 0;
    bench = ControlBench::open(std::move(arrows), &error);
    ASSERT_TRUE(bench) << error;
    bench->begin();
    harness.advance(0.5);
    UIArrowChooserView* grid = bench->arrowheadPage()->chooserView();
    ASSERT_TRUE(grid);
    const uint32_t before = history.GetUndoActionCount();
    // Row 2 on the right half: a diamond at the end of the line. Only "endarrow" is searched for,
    // both after the tap and after the undo.
    harness.tap(harness.pointInView(*grid, { grid->bounds().width * 3 / 4, 125 }));
    harness.advance(0.5);
    EXPECT_EQ(history.GetUndoActionCount(), before + 1);
    const std::string diamond = DocumentXML(*opened);
    EXPECT_NE(diamond.find("endarrow=\"diamond\""), std::string::npos) << diamond;
    EXPECT_TRUE(bench->host().undo());
    EXPECT_EQ(DocumentXML(*opened).find("endarrow=\"diamond\""), std::string::npos);
    bench.reset();
    harness.advance(1);
}

// Where the group member cases save their files: a check that reads them
// names its own folder (KELMO_LINE_PAGES_DIR).
std::filesystem::path MembersFolder()
{
    // An empty variable counts as unset. With KELMO_LINE_PAGES_DIR set to /x the files go to
    // /x/members, otherwise to line-pages/members under the build folder.
    const char* asked = std::getenv("KELMO_LINE_PAGES_DIR");
    return (asked && *asked ? std::filesystem::path(asked) : std::filesystem::path(KELMO_BINARY_DIR) / "line-pages")
        / "members";
}

// The saved file's group member read by lxml against the source
// (check_group_member_lines.py): the checker's exit status, its words in
// printed.
int CheckGroupMember(const std::filesystem::path& saved, const std::filesystem::path& source, int group, int member,
    const std::string& expect, std::string& printed)
{
    // The words of expect are separated by spaces and reach the checker as arguments of their own,
    // so an expectation cannot contain a space. group is counted the checker's way and is not the
    // index the bench binds: the document test binds object 2 but passes group 0.
    return corpus_sweep::RunChecker("check_group_member_lines.py",
        saved.string() + " " + source.string() + " " + std::to_string(group) + " " + std::to_string(member) + " "
            + expect,
        printed);
}

// A member of a word-processing group (60316.docx's second text box, which
// has no item of its own, bound as "2/1"): its border switched on, widened
// and dashed, filled and made see-through, each one step of the document
// that writes that member alone (its DrawingML and its VML fallback);
// undone, it has no line and no fill again.
TEST(LinePagesOnDocument, AGroupMemberWithoutAnItemTakesItsOutlineAsSteps)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/document/60316.docx");
    if (!opened || !opened->GetWordDocument())
        GTEST_SKIP() << "corpus document not found";
    const std::filesystem::path out = MembersFolder();
    std::filesystem::create_directories(out);
    ASSERT_TRUE(Save(*opened, out / "source.docx"));
    UITestHarness harness(UIScreenProfile::Tablet());
    ControlBench::Setup setup;
    setup.panel = "border";
    setup.window = &harness.window();
    setup.document = opened->GetWordDocument();
    // Object 2 with the single member 1 is the address written "2/1". boundMember() below confirms
    // that the bench went into the group and did not stop at the group itself.
    setup.object = 2;
    setup.members = { 1 };
    std::vector<std::string> said;
    setup.said = [&said](const std::string& line) { said.push_back(line); };
    std::string error;
    std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), &error);
    ASSERT_TRUE(bench) << error;
    bench->begin();
    harness.advance(0.5);
    ASSERT_TRUE(bench->host().boundMember());
    BorderChooserView& border = *bench->borderChooser();
    OfficeUndoManager& history = *opened->GetWordDocument()->GetUndoManager();
    const uint32_t start = history.GetUndoActionCount();
    // The member starts with no outline, so the switch comes first: the width slider and the dash
    // rows are shown only once the border is on.
    border.borderOnOff()->setOn(true);
    border.borderOnOffChanged();
    EXPECT_EQ(history.GetUndoActionCount(), start + 1);
    DragSlider(harness, *border.thicknessSlider(), 7.5);
    EXPECT_EQ(history.GetUndoActionCount(), start + 2);
    border.didSelectRowAtIndexPath(border, { 2, 2 });
    EXPECT_EQ(history.GetUndoActionCount(), start + 3);
    ASSERT_TRUE(Save(*opened, out / "member.docx"));
    std::string printed;
    // The file's widths are in EMU, 12,700 to the point, so 7 points are 88900. Dash row 2 is
    // written as "dash".
    int status = CheckGroupMember(out / "member.docx", out / "source.docx", 0, 1, "width=88900 dash=dash on", printed);
    if (status == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
    // Read back, the member has the line the steps gave it.
    DocumentSaveResult written = DocumentService::Write(*opened, DocumentWriteFormat::Same);
    ASSERT_TRUE(written.bytes);
    DocumentService::OpenRequest again;
    again.name = "again.docx";
    RefPtr<ServiceDocument> reread = DocumentService::OpenData(Ref<Data>(*written.bytes), again).document;
    ASSERT_TRUE(reread && reread->GetWordDocument());
    PanelHost readBack(*reread->GetWordDocument(), nullptr, true);
    // Member 1 is read for what the steps gave it and member 0 for what it must not have. A writer
    // that put the outline on the whole group would pass the first and fail the second.
    ASSERT_TRUE(readBack.bindObject(2, { 1 }));
    EXPECT_TRUE(readBack.lookState().hasLine);
    EXPECT_EQ(readBack.lookState().thickness, 7);
    EXPECT_EQ(readBack.lookState().dash, 2);
    ASSERT_TRUE(readBack.bindObject(2, { 0 }));
    EXPECT_FALSE(readBack.lookState().hasLine);
    // A fill colour, then the effects page's opacity: a step each.
    EXPECT_TRUE(bench->host().apply(PanelReport::ObjectFill(0xC00000FF))) << bench->host().lastRefusal();
    EXPECT_EQ(history.GetUndoActionCount(), start + 4);
    // An opacity set in place changes the shape at once, as a drag does on its way; the commit
    // closes it. Together they add a single step to the history, which the count after them
    // checks.
    EXPECT_TRUE(bench->host().setObjectOpacityInPlace(0.3)) << bench->host().lastRefusal();
    EXPECT_TRUE(bench->host().commitObjectLook()) << bench->host().lastRefusal();
    EXPECT_EQ(history.GetUndoActionCount(), start + 5);
    ASSERT_TRUE(Save(*opened, out / "filled.docx"));
    printed.clear();
    // 0.3 is written as an alpha of 30000. The width is asked for again, since the fill must not
    // disturb the outline written before it.
    EXPECT_EQ(CheckGroupMember(
                  out / "filled.docx", out / "source.docx", 0, 1, "fill=C00000 alpha=30000 width=88900", printed),
        0)
        << printed;
    // One undo for each of the switch, width, dash, fill and opacity. The member had neither
    // outline nor fill at the start, so the file must now read "off nofill".
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(bench->host().undo());
    EXPECT_FALSE(bench->host().lookState().hasLine);
    ASSERT_TRUE(Save(*opened, out / "undone.docx"));
    printed.clear();
    EXPECT_EQ(CheckGroupMember(out / "undone.docx", out / "source.docx", 0, 1, "off nofill", printed), 0) << printed;
    bench.reset();
    harness.advance(1);
    // Addresses that lead nowhere are refused.
    PanelHost host(*opened->GetWordDocument(), nullptr, false);
    struct Case {
        int64_t object;
        std::vector<int64_t> members;
        const char* refusal;
    };
    // The group has members 0 and 1, so 2 is the first index past the end; the number in brackets
    // is the member count. A path that tries to go deeper is refused at the place where it stops
    // being a group, and the message names the way there: "the object/1" is member 1, while "the
    // object" alone is the item itself.
    const Case cases[] = {
        { 2, { 2 }, "the object has no member 2 (2)" },
        { 2, { -1 }, "the object has no member -1 (2)" },
        { 2, { 1, 0 }, "the object/1 is no group: it has no member 0" },
        { 0, { 0 }, "the object is no group: it has no member 0" },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(host.bindObject(c.object, c.members));
        EXPECT_EQ(host.lastRefusal(), c.refusal);
    }
}

// The addresses --object and the bench take: a number, or numbers joined
// by "/" for a group's member; anything else is refused whole.
TEST(ControlBenchAddress, NumbersJoinedBySlashes)
{
    struct Case {
        std::string text;
        bool parses;
        int64_t object;
        std::vector<int64_t> members;
    };
    // Leading zeros are plain decimal, so "007/01" is 7 and 1. An empty part, a sign, a space or a
    // letter refuses the whole text, even when the part before it was good. The last case has
    // twenty digits and does not fit into 64 bits, whose largest value has nineteen, so it must be
    // refused and not wrapped.
    const Case cases[] = {
        { "3", true, 3, {} },
        { "3/2", true, 3, { 2 } },
        { "0/1/4", true, 0, { 1, 4 } },
        { "007/01", true, 7, { 1 } },
        { "", false, -1, {} },
        { "3/", false, -1, {} },
        { "/2", false, -1, {} },
        { "3//2", false, -1, {} },
        { "-1", false, -1, {} },
        { "3/-2", false, -1, {} },
        { "+3", false, -1, {} },
        { "3/x", false, -1, {} },
        { "3 /2", false, -1, {} },
        { "99999999999999999999", false, -1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The outputs start with values that no case expects. A refusal must overwrite them with
        // -1 and an empty list, and a good address must replace the old member 9 and not add to
        // it.
        int64_t object = 42;
        std::vector<int64_t> members { 9 };
        EXPECT_EQ(ControlBench::ParseObjectAddress(c.text, object, members), c.parses);
        EXPECT_EQ(object, c.object);
        EXPECT_EQ(members, c.members);
    }
    // At most the deepest nesting of members.
    std::string deep = "1";
    // Builds "1/0/0" and so on with exactly kMaxMemberDepth members; the leading object number is
    // not counted. One more "/0" has to be refused, which pins the limit from both sides.
    for (size_t i = 0; i < ControlBench::kMaxMemberDepth; ++i)
        deep += "/0";
    int64_t object = 0;
    std::vector<int64_t> members;
    EXPECT_TRUE(ControlBench::ParseObjectAddress(deep, object, members));
    EXPECT_EQ(members.size(), ControlBench::kMaxMemberDepth);
    EXPECT_FALSE(ControlBench::ParseObjectAddress(deep + "/0", object, members));
}

// A member of a slide's group (63200.pptx's first group, member 1, "0/1"):
// widened, dashed and coloured on the border page, each one step of the
// deck that writes that member alone; undone, it is the source's again.
TEST(LinePagesOnDeck, AGroupMemberTakesItsOutlineAsSteps)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/63200.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    const std::filesystem::path out = MembersFolder();
    std::filesystem::create_directories(out);
    ASSERT_TRUE(Save(*opened, out / "source.pptx"));
    DeckBench made(*opened, "border", 0, { 1 });
    ASSERT_TRUE(made.bench);
    BorderChooserView& border = *made.bench->borderChooser();
    const uint32_t start = made.steps();
    DragSlider(made.harness, *border.thicknessSlider(), 7.5);
    border.didSelectRowAtIndexPath(border, { 2, 2 });
    border.didSelectRowAtIndexPath(border, { 1, 0 });
    ASSERT_TRUE(border.colorPage());
    border.colorPage()->chooserView()->colorWasChosen(0xC00000FF);
    // Three steps: the drag, the dash and the colour. Opening the colour page in between must not
    // add a fourth.
    EXPECT_EQ(made.steps(), start + 3);
    ASSERT_TRUE(Save(*opened, out / "member.pptx"));
    std::string printed;
    int status = CheckGroupMember(
        out / "member.pptx", out / "source.pptx", 0, 1, "width=88900 dash=dash colour=C00000", printed);
    if (status == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(made.bench->host().undo());
    ASSERT_TRUE(Save(*opened, out / "undone.pptx"));
    printed.clear();
    EXPECT_EQ(CheckGroupMember(out / "undone.pptx", out / "source.pptx", 0, 1, "same", printed), 0) << printed;
    // The group deleted under the open page: the member's change is refused
    // and taken back.
    Slide& slide = *made.deck.FindSlideByIndex(0);
    // Held by a reference of its own, because the group is about to leave the slide and the style
    // must still be readable afterwards. Its dash is noted for the same comparison.
    Ref<KelmoLineStyle> style(*border.lineStyle());
    const int dash = style->GetStyle();
    slide.DeleteObject(slide.GetObjects()->GetObjectAtIndex(0));
    // Counted after the deletion, which may be a step in itself. Only the refused change is
    // measured from here.
    const uint32_t before = made.steps();
    border.didSelectRowAtIndexPath(border, { 2, 3 });
    EXPECT_EQ(made.steps(), before);
    // The page writes the picked dash before the host can refuse it, so the old value has to be
    // put back. Checking the step count alone would miss a dash left behind in the style.
    EXPECT_EQ(style->GetStyle(), dash);
    EXPECT_NE(std::find_if(made.said.begin(), made.said.end(),
                  [](const std::string& line) { return line.find("deleted") != std::string::npos; }),
        made.said.end());
}

// A binary deck's group member (42474-2.ppt's fourth slide: a group of two
// outlined members): the first outlined member widened to 7 points, one
// step; the saved PPT read back has the width on that member and the other
// member as it was.
TEST(LinePagesOnDeck, ABinaryDecksGroupMemberTakesItsOutline)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/42474-2.ppt");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    Slide* slide = opened->GetPresentation()->FindSlideByIndex(3);
    ASSERT_TRUE(slide);
    // The first group of two members whose first member is outlined.
    auto outlined = [](KelmoObjectBase* object) {
        // The cast gives null for objects that are no graphic object, and the conditions stop
        // there. Having a line style is asked before whether it is switched on.
        auto* shape = DynamicCast<KelmoGraphicObjectBase>(object);
        return shape && shape->HasLineStyle_() && shape->GetLineStyle()->GetHasLine();
    };
    // -1 means not found, and the loop stops as soon as a group fits. The index is searched for
    // and not written down, so the test does not rest on the order of the other objects on the
    // slide.
    int64_t index = -1;
    for (uint32_t i = 0; i < slide->GetObjects()->GetSubObjectCount() && index < 0; ++i)
        if (auto* group = DynamicCast<KelmoObjectGroup>(slide->GetObjects()->GetObjectAtIndex(i));
            group && group->GetSubObjectCount() == 2 && outlined(group->GetObjectAtIndex(0)))
            index = i;
    ASSERT_GE(index, 0);
    // Takes the slide as an argument, so the same index and member can be looked up in the
    // original deck and in the reread one. It is null when the object at the index is no group.
    auto memberOf = [index](Slide& on, uint32_t member) {
        auto* group = DynamicCast<KelmoObjectGroup>(on.GetObjects()->GetObjectAtIndex(uint32_t(index)));
        return group ? DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(member)) : nullptr;
    };
    ASSERT_TRUE(memberOf(*slide, 1));
    const double otherWidth = memberOf(*slide, 1)->GetLineStyle()->GetThickness();
    {
        // The bench lives only in this block and is closed before the deck is written.
        DeckBench made(*opened, "border", index, { 0 }, 3);
        ASSERT_TRUE(made.bench);
        // Compares addresses: the host must be bound to the very object in the slide's group. A
        // copy with the same values would take the width and leave the saved file unchanged.
        EXPECT_EQ(made.bench->host().boundShape(), memberOf(*slide, 0));
        const uint32_t start = made.steps();
        DragSlider(made.harness, *made.bench->borderChooser()->thicknessSlider(), 7.5);
        EXPECT_EQ(made.steps(), start + 1);
    }
    DocumentSaveResult written = DocumentService::Write(*opened, DocumentWriteFormat::Same);
    ASSERT_TRUE(written.bytes);
    DocumentService::OpenRequest again;
    again.name = "again.ppt";
    RefPtr<ServiceDocument> reread = DocumentService::OpenData(Ref<Data>(*written.bytes), again).document;
    ASSERT_TRUE(reread && reread->GetPresentation());
    Slide* back = reread->GetPresentation()->FindSlideByIndex(3);
    ASSERT_TRUE(back && memberOf(*back, 0) && memberOf(*back, 1));
    EXPECT_EQ(memberOf(*back, 0)->GetLineStyle()->GetThickness(), 7);
    EXPECT_EQ(memberOf(*back, 1)->GetLineStyle()->GetThickness(), otherWidth);
}

// A binary deck's line, grouped (42474-2.ppt's fourth slide) or on the slide
// itself (44770.ppt's sixteenth), is a line of the model and takes
// arrowheads from the page: an arrow at its start and a diamond at its end,
// one step each; the saved PPT read back has them on that line and its
// outline as it was. The grouped case is saved for LibreOffice's reading
// (interop.group_members_libreoffice) as members/arrowheads.ppt.
TEST(LinePagesOnDeck, ABinaryDecksLinesTakeArrowheadsGroupedOrNot)
{
    struct Case {
        const char* file;
        uint32_t slide;
        bool grouped;
    };
    for (const Case& c :
        { Case { "poi/slideshow/42474-2.ppt", 3, true }, Case { "poi/slideshow/44770.ppt", 15, false } }) {
        SCOPED_TRACE(c.file);
        RefPtr<ServiceDocument> opened = OpenCorpus(c.file);
        if (!opened || !opened->GetPresentation())
            GTEST_SKIP() << "corpus deck not found";
        Slide* slide = opened->GetPresentation()->FindSlideByIndex(c.slide);
        ASSERT_TRUE(slide);
        // The line at index (and member, when grouped) of a slide.
        auto lineAt = [&c](Slide& on, int64_t index, uint32_t member) -> KelmoLine* {
            // For a deck without a group the member number is ignored and the object itself has to
            // be a line. For a grouped one the member is checked against the count first. Null
            // covers the rest: no group, too few members, or no line.
            KelmoObjectBase* top = on.GetObjects()->GetObjectAtIndex(uint32_t(index));
            if (!c.grouped)
                return DynamicCast<KelmoLine>(top);
            auto* group = DynamicCast<KelmoObjectGroup>(top);
            return group && member < group->GetSubObjectCount()
                ? DynamicCast<KelmoLine>(group->GetObjectAtIndex(member))
                : nullptr;
        };
        // The first outlined line of the slide, or of its groups' members.
        int64_t index = -1;
        uint32_t member = 0;
        for (uint32_t i = 0; i < slide->GetObjects()->GetSubObjectCount() && index < 0; ++i) {
            auto* group = DynamicCast<KelmoObjectGroup>(slide->GetObjects()->GetObjectAtIndex(i));
            // The inner loop runs once for each member of a group, not at all for other objects in
            // the grouped case, and exactly once in the ungrouped case, where m has no meaning. A
            // group of three gives three rounds, a plain shape beside it none.
            for (uint32_t m = 0; m < (c.grouped ? (group ? group->GetSubObjectCount() : 0) : 1) && index < 0; ++m)
                if (KelmoLine* line = lineAt(*slide, i, m); line && line->GetLineStyle()->GetHasLine()) {
                    index = i;
                    member = m;
                }
        }
        ASSERT_GE(index, 0) << "no line with an outline";
        KelmoLine* line = lineAt(*slide, index, member);
        // The taps below set style 1 at the start and 3 at the end. If the line had them already,
        // the reread file would prove nothing, so the test insists on a different beginning.
        ASSERT_NE(line->GetStartArrowheadStyle(), 1);
        ASSERT_NE(line->GetEndArrowheadStyle(), 3);
        // Noted so that the reread line can show that writing arrowheads leaves the outline's
        // width and colour as they were.
        const double width = line->GetLineStyle()->GetThickness();
        const uint32_t colour = line->GetLineStyle()->GetColor();
        {
            DeckBench made(*opened, "arrowheads", index,
                c.grouped ? std::vector<int64_t> { member } : std::vector<int64_t> {}, c.slide);
            ASSERT_TRUE(made.bench);
            UIArrowChooserView& grid = *made.bench->arrowheadPage()->chooserView();
            const uint32_t start = made.steps();
            // Row 1 on the left: an arrow at the start.
            made.harness.tap(made.harness.pointInView(grid, { grid.bounds().width / 4, 75 }));
            made.harness.advance(0.2);
            EXPECT_EQ(made.steps(), start + 1);
            // Row 2 on the right: a diamond at the end.
            made.harness.tap(made.harness.pointInView(grid, { grid.bounds().width * 3 / 4, 125 }));
            made.harness.advance(0.2);
            EXPECT_EQ(made.steps(), start + 2);
            // line still points at the deck's own object, so this reads the result straight from
            // the model before anything is saved.
            EXPECT_EQ(line->GetStartArrowheadStyle(), 1);
            EXPECT_EQ(line->GetEndArrowheadStyle(), 3);
        }
        DocumentSaveResult written = DocumentService::Write(*opened, DocumentWriteFormat::Same);
        ASSERT_TRUE(written.bytes);
        if (c.grouped) {
            std::filesystem::create_directories(MembersFolder());
            std::ofstream out(MembersFolder() / "arrowheads.ppt", std::ios::binary);
            out.write(reinterpret_cast<const char*>(written.bytes->Bytes()), std::streamsize(written.bytes->Length()));
        }
        DocumentService::OpenRequest again;
        again.name = "again.ppt";
        RefPtr<ServiceDocument> reread = DocumentService::OpenData(Ref<Data>(*written.bytes), again).document;
        ASSERT_TRUE(reread && reread->GetPresentation());
        Slide* back = reread->GetPresentation()->FindSlideByIndex(c.slide);
        ASSERT_TRUE(back);
        // Looked up under the index and member found in the original, so the writer must also keep
        // the order of the objects. The reread line is asserted before it is used.
        KelmoLine* read = lineAt(*back, index, member);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetStartArrowheadStyle(), 1);
        EXPECT_EQ(read->GetEndArrowheadStyle(), 3);
        EXPECT_EQ(read->GetLineStyle()->GetThickness(), width);
        EXPECT_EQ(read->GetLineStyle()->GetColor(), colour);
    }
}

// A sheet's drawing: switching its border on from none is one step of the
// workbook, a line of 1 point that the saved drawing part holds (lxml);
// undone, the part is the source's again.
TEST(LinePagesOnWorkbook, SwitchingTheBorderOnIsOneStepTheSavedDrawingReads)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/spreadsheet/57826.xlsx");
    if (!opened || !opened->GetWorkbook())
        GTEST_SKIP() << "corpus workbook not found";
    Workbook& book = *opened->GetWorkbook();
    Worksheet* sheet = book.FindWorksheetByIndex(0);
    ASSERT_NE(sheet, nullptr);
    const std::filesystem::path folder = std::filesystem::path(KELMO_BINARY_DIR) / "line-pages-sheet";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(Save(*opened, folder / "source.xlsx"));
    UITestHarness harness(UIScreenProfile::Tablet());
    ControlBench::Setup setup;
    setup.panel = "border";
    setup.window = &harness.window();
    setup.workbook = &book;
    setup.selection = [sheet]() { return PanelSheetSelection { sheet, WorksheetRegion(0, 0, 1, 1, 1) }; };
    setup.object = 0;
    std::vector<std::string> said;
    setup.said = [&said](const std::string& line) { said.push_back(line); };
    std::string error;
    std::unique_ptr<ControlBench> bench = ControlBench::open(std::move(setup), &error);
    ASSERT_TRUE(bench) << error;
    bench->begin();
    harness.advance(0.5);
    BorderChooserView& border = *bench->borderChooser();
    // The tap only toggles. If the border were on already it would be switched off, so the
    // starting state is asserted.
    ASSERT_FALSE(border.lineStyle()->GetHasLine());
    const uint32_t steps = book.GetUndoCount();
    harness.tap(harness.pointInView(*border.borderOnOff(), { 25, 15 }));
    harness.advance(0.5);
    // rfind with position 0 matches only at the start of the text, so this fails for messages that
    // begin with "refused:" and prints them. It comes before the step count, because a refusal
    // would explain a missing step.
    for (const std::string& line : said)
        EXPECT_NE(line.rfind("refused:", 0), 0u) << line;
    EXPECT_EQ(book.GetUndoCount(), steps + 1);
    EXPECT_TRUE(border.lineStyle()->GetHasLine());
    // There was no line, and switching on from nothing gives one point. The three sections show
    // that the width and dash rows have appeared with it.
    EXPECT_EQ(border.lineStyle()->GetThickness(), 1);
    EXPECT_EQ(border.numberOfSections(), 3);
    ASSERT_TRUE(Save(*opened, folder / "on.xlsx"));
    EXPECT_TRUE(bench->host().undo());
    ASSERT_TRUE(Save(*opened, folder / "undone.xlsx"));
    bench.reset();
    harness.advance(1);
    // The first shape's a:ln in each file: "none" without one, else its
    // width and whether it is switched off.
    const std::string command = "/usr/bin/python3 -c \"import sys, zipfile\n"
                                "try:\n from lxml import etree\n"
                                "except ImportError:\n print('lxml is not installed'); sys.exit(77)\n"
                                "A = 'http://schemas.openxmlformats.org/drawingml/2006/main'\n"
                                "X = 'http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing'\n"
                                "for f in sys.argv[1:]:\n"
                                " root = etree.fromstring(zipfile.ZipFile(f).read('xl/drawings/drawing1.xml'))\n"
                                " ln = root.find('.//{%s}sp/{%s}spPr/{%s}ln' % (X, X, A))\n"
                                " print('none' if ln is None else '%s %s' % (ln.get('w'), "
                                "ln.find('{%s}noFill' % A) is not None))\n\" "
        + (folder / "source.xlsx").string() + " " + (folder / "on.xlsx").string() + " "
        + (folder / "undone.xlsx").string() + " 2>&1";
    std::string printed;
    const int status = RunCommand(command, printed);
    if (status == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
    // One line for each file in the order given: source, on, undone. One point is 12,700 EMU, and
    // "False" says that the outline has no noFill. "none" at the end means that undo removed the
    // whole a:ln element and did not just switch it off.
    EXPECT_EQ(printed, "none\n12700 False\nnone\n");
    // The folder is removed only after success, so a failed run keeps its three files for a look.
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(folder);
}

// Every outlined top-level shape of slide 1 of the corpus decks (at most
// four a deck): the width set to 7, the third dash row, a colour, off and
// on again, each a step; saved, then all undone and saved again, both read
// by lxml.
TEST(LinePagesOnDeck, OutlinedShapesOfTheCorpusDecks)
{
    if (!test::CorpusPresent())
        GTEST_SKIP() << "corpus not found";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "line-sweep";
    // The checker works on whatever lies in this folder, so decks of an earlier run must go first.
    std::filesystem::remove_all(out);
    std::ifstream manifest(test::CorpusRoot() / "MANIFEST.tsv");
    std::string row;
    int decks = 0;
    while (std::getline(manifest, row)) {
        const std::vector<std::string> fields = test::ManifestFields(row);
        // The field count is checked before any field is read. After that only pptx rows with "no"
        // in the fourth field and a third field below 150000 are taken, which keeps the sweep
        // short.
        if (fields.size() < 4 || fields[1] != "pptx" || fields[3] != "no" || std::atol(fields[2].c_str()) >= 150000)
            continue;
        SCOPED_TRACE(fields[0]);
        RefPtr<ServiceDocument> opened = OpenCorpus(fields[0].c_str());
        // Each step hands null on to the next, so a deck that does not open, has no presentation
        // or has no first slide ends as a null group and is passed over without failing the sweep.
        PresentationDocument* deck = opened ? opened->GetPresentation() : nullptr;
        Slide* slide = deck ? deck->FindSlideByIndex(0) : nullptr;
        KelmoObjectGroup* group = slide ? slide->GetObjects() : nullptr;
        if (!group)
            continue;
        std::vector<uint32_t> outlined;
        for (uint32_t i = 0; i < group->GetSubObjectCount() && outlined.size() < 4; ++i) {
            auto* shape = DynamicCast<KelmoGraphicObjectBase>(group->GetObjectAtIndex(i));
            // A cast of null stays null, so objects of other kinds stop at the first condition.
            // Only complex shapes whose line style exists, is switched on and which carry protocol
            // info are taken, and the loop ends after four of them.
            if (DynamicCast<KelmoComplexShape>(shape) && shape->HasLineStyle_() && shape->GetLineStyle()->GetHasLine()
                && shape->GetProtocolInfo())
                outlined.push_back(i);
        }
        if (outlined.empty())
            continue;
        const std::filesystem::path folder = out / std::filesystem::path(fields[0]).stem();
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(Save(*opened, folder / "source.pptx"));
        const uint32_t start = deck->GetUndoManager()->GetUndoActionCount();
        for (uint32_t index : outlined) {
            DeckBench made(*opened, "border", index);
            ASSERT_TRUE(made.bench);
            BorderChooserView& border = *made.bench->borderChooser();
            UISlider& slider = *border.thicknessSlider();
            // The slider is set and its handler called directly, without a touch. That gives
            // exactly 7 on any layout and makes one step.
            slider.setValue(7);
            border.thicknessChanged(slider);
            border.didSelectRowAtIndexPath(border, { 2, 2 });
            border.didSelectRowAtIndexPath(border, { 1, 0 });
            ASSERT_TRUE(border.colorPage());
            border.colorPage()->chooserView()->colorWasChosen(0xC00000FF);
            border.borderOnOff()->setOn(false);
            border.borderOnOffChanged();
            border.borderOnOff()->setOn(true);
            border.borderOnOffChanged();
        }
        // Width, dash, colour, off and on are five steps for each shape, so a deck with four
        // outlined shapes must have grown by 20. The undo loop below uses the same product.
        EXPECT_EQ(deck->GetUndoManager()->GetUndoActionCount(), start + 5 * outlined.size());
        ASSERT_TRUE(Save(*opened, folder / "after.pptx"));
        {
            // The benches are closed by now. A fresh host can still undo their steps, because the
            // history belongs to the deck and not to the page that made it.
            PanelHost host(
                *deck, [deck]() { return deck->FindSlideByIndex(0); }, false);
            for (size_t i = 0; i < 5 * outlined.size(); ++i)
                EXPECT_TRUE(host.undo());
        }
        ASSERT_TRUE(Save(*opened, folder / "undone.pptx"));
        // Tells the checker how many shapes of this deck were changed. The stream closes with the
        // statement.
        std::ofstream(folder / "count") << outlined.size();
        ++decks;
    }
    if (decks == 0)
        GTEST_SKIP() << "no corpus deck has an outlined shape on its first slide";
    std::string printed;
    const int status = RunLxml("check_line_sweep.py", out, printed);
    if (status == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
}

// 10,000 moves of one held slider: every value reported, one step.
TEST(LinePagesOnDeck, ALongDragIsOneStep)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/shapes.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    DeckBench made(*opened, "border", 2);
    ASSERT_TRUE(made.bench);
    UISlider& slider = *made.bench->borderChooser()->thicknessSlider();
    UITestHarness& h = made.harness;
    const uint32_t start = made.steps();
    // Both points are found before the finger goes down, because ThumbAt moves the slider to
    // measure it. The halves keep the truncated widths steadily at 3 and 20.
    const GraphicsPoint low = h.pointInView(slider, ThumbAt(slider, 3.5));
    const GraphicsPoint high = h.pointInView(slider, ThumbAt(slider, 20.5));
    h.touchDown(0, h.pointInView(slider, ThumbAt(slider, slider.value())));
    // Even moves go high and odd ones low, so each move changes the whole-point width and has to
    // report. The last one, number 9999, is odd and ends low; the touch is released there, which
    // leaves a width of 3.
    for (int i = 0; i < 10000; ++i)
        h.touchMove(0, i % 2 ? low : high);
    h.touchUp(0, low);
    h.advance(0.5);
    size_t reports = 0;
    for (const std::string& line : made.said)
        reports += line == "mask 8" ? 1 : 0;
    EXPECT_GE(reports, 10000u);
    EXPECT_EQ(made.steps(), start + 1);
    EXPECT_EQ(made.bench->borderChooser()->lineStyle()->GetThickness(), 3);
    EXPECT_TRUE(made.bench->host().undo());
    // A single undo goes back to the cloud's 2 points and not to the width before the last move.
    // It shows that the step was recorded with the value the drag started from.
    EXPECT_EQ(made.bench->borderChooser()->lineStyle()->GetThickness(), 2);
}

TEST(LinePagesOnDeck, ADeletedShapeIsRefusedAndPutBack)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/shapes.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    DeckBench made(*opened, "border", 2);
    ASSERT_TRUE(made.bench);
    BorderChooserView& border = *made.bench->borderChooser();
    // The style is held by the test, since its shape is deleted next. Without the reference there
    // would be nothing valid to read when checking that the dash was put back.
    Ref<KelmoLineStyle> style(*border.lineStyle());
    Slide& slide = *made.deck.FindSlideByIndex(0);
    slide.DeleteObject(made.bench->host().boundShape());
    // Counted after the deletion, so the expectation below is about the refused dash alone.
    const uint32_t start = made.steps();
    border.didSelectRowAtIndexPath(border, { 2, 3 });
    EXPECT_EQ(made.steps(), start);
    EXPECT_EQ(style->GetStyle(), 0);
    bool refused = false;
    for (const std::string& line : made.said)
        refused = refused || line.find("deleted") != std::string::npos;
    EXPECT_TRUE(refused);
}

// A line inserted through the host and its insertion undone while the
// border and arrowhead pages are open on it: their changes are refused and
// nothing is written into the line that left the slide. A line without
// arrowhead objects shows "None" ticked at both ends and takes a cell.
TEST(LinePagesOnDeck, AnInsertionUndoneUnderOpenPagesIsRefused)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/shapes.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    PresentationDocument& deck = *opened->GetPresentation();
    KelmoObjectGroup& objects = *deck.FindSlideByIndex(0)->GetObjects();
    const uint32_t count = objects.GetSubObjectCount();
    // A third user of the same deck, beside the two benches. Its undo works on the shared history,
    // which is how the insertion can vanish under pages it knows nothing about.
    PanelHost inserter(
        deck, [&deck]() { return deck.FindSlideByIndex(0); }, false);
    Ref<KelmoLine> example = LineWith(2, 0, true);
    ASSERT_TRUE(inserter.insertShape(*example));
    ASSERT_EQ(objects.GetSubObjectCount(), count + 1);
    // The new line is the last object, so its index is the old count. It is looked up on the slide
    // and not taken from example, because the slide's object is the one the pages will edit.
    auto* inserted = DynamicCast<KelmoLine>(objects.GetObjectAtIndex(count));
    ASSERT_TRUE(inserted);
    DeckBench border(*opened, "border", count);
    ASSERT_TRUE(border.bench);
    DeckBench arrows(*opened, "arrowheads", count);
    ASSERT_TRUE(arrows.bench);
    UIArrowChooserView& grid = *arrows.bench->arrowheadPage()->chooserView();
    // Keeps the line readable after the undo has taken it off the slide. The tap after it shows
    // that the page works on the line while it is still there; otherwise the later refusals would
    // prove little.
    Ref<KelmoLine> kept(*inserted);
    arrows.harness.tap(arrows.harness.pointInView(grid, { grid.bounds().width / 4, 75 }));
    arrows.harness.advance(0.5);
    EXPECT_EQ(kept->GetStartArrowheadStyle(), 1);
    // The first undo takes back the arrowhead tapped just now, the second the insertion itself.
    // The object count confirms that the line has left the slide.
    EXPECT_TRUE(inserter.undo());
    ASSERT_TRUE(inserter.undo());
    EXPECT_EQ(objects.GetSubObjectCount(), count);
    const uint32_t steps = deck.GetUndoManager()->GetUndoActionCount();
    BorderChooserView& page = *border.bench->borderChooser();
    page.didSelectRowAtIndexPath(page, { 2, 3 });
    DragSlider(border.harness, *page.thicknessSlider(), 12.5);
    arrows.harness.tap(arrows.harness.pointInView(grid, { grid.bounds().width * 3 / 4, 125 }));
    arrows.harness.advance(0.5);
    // Three attempts were made: a dash, a width drag and an arrowhead. None may add a step, and
    // the detached line must still have its dash 0, its 2 points and no head at the end.
    EXPECT_EQ(deck.GetUndoManager()->GetUndoActionCount(), steps);
    EXPECT_EQ(kept->GetLineStyle()->GetStyle(), 0);
    EXPECT_EQ(kept->GetLineStyle()->GetThickness(), 2);
    EXPECT_EQ(kept->GetEndArrowheadStyle(), 0);
    // Each bench has its own list of messages, so each must have been told for itself that its
    // object was deleted.
    for (DeckBench* made : { &border, &arrows }) {
        bool refused = false;
        for (const std::string& line : made->said)
            refused = refused || line.find("deleted") != std::string::npos;
        EXPECT_TRUE(refused);
    }

    // A line without arrowhead objects: "None" ticked at both ends, and a
    // cell gives its end a head.
    Ref<KelmoLine> bare = KelmoLine::Create(nullptr);
    bare->SetEnd(100, 0);
    ASSERT_FALSE(bare->HasStartArrowhead_());
    ASSERT_FALSE(bare->HasEndArrowhead_());
    ArrowPage bareGrid(*bare);
    // A missing arrowhead object reads as style 0, which is the "None" row. Showing the page has
    // to cope with that; the tap below is what gives the line a head.
    EXPECT_EQ(bare->GetStartArrowheadStyle(), 0);
    EXPECT_EQ(bare->GetEndArrowheadStyle(), 0);
    // Row 3 on the right, y 150 to 200: an oval, style 4, at the end. The start must stay without
    // a head.
    bareGrid.tap(bareGrid.grid->bounds().width * 3 / 4, 175);
    EXPECT_EQ(bare->GetEndArrowheadStyle(), 4);
    EXPECT_EQ(bare->GetStartArrowheadStyle(), 0);
    EXPECT_EQ(bareGrid.reports.count, 1);
}

// Hostile thicknesses in the deck: the border switched off and on writes a
// width the format allows (a whole number of EMU from 0 to 20,116,800).
TEST(LinePagesOnDeck, HostileThicknessesAreSavedBounded)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/shapes.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    const std::filesystem::path folder = std::filesystem::path(KELMO_BINARY_DIR) / "line-pages-hostile";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const double widths[] = { std::nan(""), -3, 0.001, 1e6, std::numeric_limits<double>::infinity() };
    std::string files;
    for (size_t i = 0; i < std::size(widths); ++i) {
        SCOPED_TRACE(widths[i]);
        auto* cloud = DynamicCast<KelmoGraphicObjectBase>(
            opened->GetPresentation()->FindSlideByIndex(0)->GetObjects()->GetObjectAtIndex(2));
        ASSERT_TRUE(cloud);
        // Written straight into the model, past the page and its limits, as a file with odd
        // numbers might bring it. The bench is opened afterwards, so it meets the value on
        // opening.
        cloud->GetLineStyle()->SetThickness_(widths[i]);
        DeckBench made(*opened, "border", 2);
        ASSERT_TRUE(made.bench);
        BorderChooserView& page = *made.bench->borderChooser();
        EXPECT_GE(page.thicknessSlider()->value(), 1);
        EXPECT_LE(page.thicknessSlider()->value(), 25);
        // Off and on again: the outline is written whole.
        page.borderOnOff()->setOn(false);
        page.borderOnOffChanged();
        page.borderOnOff()->setOn(true);
        page.borderOnOffChanged();
        const std::filesystem::path saved = folder / ("w" + std::to_string(i) + ".pptx");
        ASSERT_TRUE(Save(*opened, saved));
        files += " " + saved.string();
    }
    // The script takes child 4 of the shape tree: the first two children are the tree's own
    // properties, so object 2 comes as the fifth. isdigit refuses a sign, a point or "nan" in the
    // width, and 20,116,800 EMU are 1,584 points.
    const std::string command
        = "/usr/bin/python3 -c \"import sys, zipfile\n"
          "try:\n from lxml import etree\n"
          "except ImportError:\n print('lxml is not installed'); sys.exit(77)\n"
          "A = 'http://schemas.openxmlformats.org/drawingml/2006/main'\n"
          "P = 'http://schemas.openxmlformats.org/presentationml/2006/main'\n"
          "for f in sys.argv[1:]:\n"
          " root = etree.fromstring(zipfile.ZipFile(f).read('ppt/slides/slide1.xml'))\n"
          " shape = list(root.find('.//{%s}spTree' % P))[4]\n"
          " w = shape.find('{%s}spPr/{%s}ln' % (P, A)).get('w')\n"
          " print('ok' if w is not None and w.isdigit() and int(w) <= 20116800 else 'bad ' + str(w))\n\""
        + files + " 2>&1";
    std::string printed;
    const int status = RunCommand(command, printed);
    if (status == 77)
        GTEST_SKIP() << printed;
    EXPECT_EQ(status, 0) << printed;
    // One "ok" for each of the five widths, in order. A bad width prints its text instead, so the
    // failure names the value that got through.
    EXPECT_EQ(printed, "ok\nok\nok\nok\nok\n");
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(folder);
}

// Bound to another object while open: the pages edit that one; an object
// the page cannot edit is refused and the first stays bound.
TEST(LinePagesOnDeck, RebindingTurnsThePagesToTheNewObject)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/shapes.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    DeckBench made(*opened, "border", 2);
    ASSERT_TRUE(made.bench);
    BorderChooserView& border = *made.bench->borderChooser();
    // Kept to compare addresses: the page must go on editing this very style after a refusal, and
    // another one after a successful binding.
    KelmoLineStyle* cloud = border.lineStyle();
    // Object 4 has no outline to edit. The page and the host are both checked, because a host that
    // moved on while the page stayed would send the next change to the wrong shape.
    EXPECT_FALSE(made.bench->bindObject(4));
    EXPECT_EQ(border.lineStyle(), cloud);
    EXPECT_EQ(made.bench->host().boundShape()->GetLineStyle(), cloud);
    // Object 6 is a line, so the arrowheads row appears as well. The dash that follows must reach
    // the line and leave the cloud at 0.
    ASSERT_TRUE(made.bench->bindObject(6));
    EXPECT_NE(border.lineStyle(), cloud);
    EXPECT_TRUE(border.showsArrowHeads());
    const uint32_t start = made.steps();
    border.didSelectRowAtIndexPath(border, { 2, 1 });
    EXPECT_EQ(made.steps(), start + 1);
    EXPECT_EQ(made.bench->host().boundShape()->GetLineStyle()->GetStyle(), 1);
    EXPECT_EQ(cloud->GetStyle(), 0);
}

TEST(LinePagesOnDeck, PanelsRefuseWhatTheyCannotEdit)
{
    RefPtr<ServiceDocument> opened = OpenCorpus("poi/slideshow/shapes.pptx");
    if (!opened || !opened->GetPresentation())
        GTEST_SKIP() << "corpus deck not found";
    UITestHarness harness(UIScreenProfile::Tablet());
    PresentationDocument& deck = *opened->GetPresentation();
    struct Case {
        const char* panel;
        int64_t object;
        const char* refusal;
    };
    // Four ways to miss: no object given, a shape that is no line, an index past the end, and an
    // object without an outline. Only a part of each message is compared, so its wording around
    // that part may change.
    const Case cases[] = { { "border", -1, "needs a drawing object" }, { "arrowheads", 2, "no line" },
        { "effects", 99, "no drawing object" }, { "border", 4, "no shape whose outline" } };
    for (const Case& c : cases) {
        ControlBench::Setup setup;
        setup.panel = c.panel;
        setup.window = &harness.window();
        setup.deck = &deck;
        setup.slide = [&deck]() { return deck.FindSlideByIndex(0); };
        setup.object = c.object;
        std::string error;
        // open has to return null and explain itself in error. begin() is not called, because
        // there is no bench to begin.
        EXPECT_FALSE(ControlBench::open(std::move(setup), &error)) << c.panel;
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
}

} // namespace line_choosers_test
} // namespace kelmo

namespace kelmo {
namespace line_choosers_test {

// ---- Pictures ----

std::string N(double v)
{
    char buf[32];
    // Writes a number for the SVG text. "%.6g" drops trailing zeros, so 240.0 becomes "240", and
    // the tiny remains of a subtraction are turned into a plain 0 instead of something like
    // "-1e-17".
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(v) < 1e-12 ? 0.0 : v);
    return buf;
}

// The five dash previews and the grid's lines and ticks written as SVG from
// the pages' geometry, rendered by rsvg-convert, against our render by the
// graphics layer's edge-pixel rule. The grid's "None" row is text, which
// the two draw with different fonts: it is left out of the comparison.
TEST(LinePagesPictures, DashPreviewsAndArrowheadGridMatchLibrsvg)
{
    using namespace RasterCompare;
    if (!HasProgram("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin)";
    UITestHarness harness(UIScreenProfile::Tablet());
    const GraphicsRect window = harness.window().bounds();
    Ref<UIView> page = UIView::Create(window);
    page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    harness.window().addSubview(page);
    // Five previews of 44 end at 220, so the grid at 240 starts clear of them. The SVG below is
    // built from the same constants.
    constexpr double kWidth = 300, kRow = 44, kGridTop = 240;
    for (int style = 0; style < 5; ++style)
        page->addSubview(LineStyleView::initWithFrame({ 0, kRow * style, kWidth, kRow }, style));
    Ref<KelmoLine> line = LineWith(2, 0, true);
    // Style 1 at the start ticks row 1 on the left, and style 2 at the end ticks row 4 on the
    // right. The loop that draws the SVG's ticks names the same two cells and has to change
    // together with these lines.
    line->SetStartArrowheadStyle(1);
    line->SetEndArrowheadStyle(2);
    Ref<UIArrowChooserView> grid = UIArrowChooserView::initWithFrame({ 0, kGridTop, kWidth, 250 });
    grid->setLineObject(line.get());
    // The example lines are hidden, so only the grid's lines and ticks are compared here. The next
    // test looks after the examples.
    for (UIView* example : grid->subviews())
        example->setHidden(true);
    page->addSubview(grid);

    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + N(window.width) + "' height='"
        + N(window.height) + "' viewBox='0 0 " + N(window.width) + " " + N(window.height) + "'>"
        + "<rect x='0' y='0' width='" + N(window.width) + "' height='" + N(window.height) + "' fill='#ffffff'/>";
    // The same patterns that LineStyleView::DashPattern gives. Style 0 writes no dash array at
    // all, and style 4 also needs the round cap, without which its dashes of length zero would not
    // be drawn.
    const char* dashes[] = { "", "6 6", "12 12", "24 24", "0 12" };
    for (int style = 0; style < 5; ++style) {
        // Each preview is a stroke through the middle of its row, from a tenth to nine tenths of
        // the width. For style 2 that is y 44 x 2 + 22 = 110, from x 30 to 270.
        const double y = kRow * style + kRow / 2;
        svg += "<line x1='" + N(0.1 * kWidth) + "' y1='" + N(y) + "' x2='" + N(0.9 * kWidth) + "' y2='" + N(y)
            + "' stroke='#000000' stroke-width='6'"
            + (style ? std::string(" stroke-dasharray='") + dashes[style] + "'" : "")
            + (style == 4 ? " stroke-linecap='round'" : "") + "/>";
    }
    // The grid's grey lines, unsmoothed, then the ticks of rows 1 and 4.
    svg += "<g stroke='rgb(50%,50%,50%)' stroke-width='1' shape-rendering='crispEdges'>";
    for (int row = 1; row < 5; ++row)
        svg += "<line x1='0' y1='" + N(kGridTop + 50 * row) + "' x2='" + N(kWidth) + "' y2='" + N(kGridTop + 50 * row)
            + "'/>";
    svg += "<line x1='" + N(kWidth / 2) + "' y1='" + N(kGridTop) + "' x2='" + N(kWidth / 2) + "' y2='"
        + N(kGridTop + 250) + "'/></g>";
    for (auto [row, left] : { std::pair { 1, true }, std::pair { 4, false } }) {
        // A tick's box is 15 wide, 50/3 high, and starts 22.5 before the right edge of its cell
        // and a third of the way down the row. On the left in row 1 the points are (127.5, 315),
        // (135, 323.33) and (142.5, 306.67): down to the middle of the bottom edge, then up to the
        // top right corner.
        const double x = left ? kWidth / 2 - 30 : kWidth - 30;
        const double bx = x + 7.5, by = kGridTop + 50 * row + 50.0 / 3, bw = 15, bh = 50.0 / 3;
        svg += "<polyline fill='none' stroke='rgb(20%,40%,70%)' stroke-width='3' points='" + N(bx) + ","
            + N(by + bh / 2) + " " + N(bx + bw / 2) + "," + N(by + bh) + " " + N(bx + bw) + "," + N(by) + "'/>";
    }
    svg += "</svg>";
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
    std::filesystem::create_directories(dir);
    const std::string svgPath = (dir / "line-pages.svg").string();
    // The temporary stream is closed here, so rsvg-convert reads a finished file in the next step.
    std::ofstream(svgPath) << svg;
    const std::string base = (dir / "line-pages@1x").string();
    ASSERT_TRUE(RunQuietly("rsvg-convert -o '" + base + "-rsvg.png' '" + svgPath + "'"));
    RefPtr<GraphicsContext> ours = harness.render(1);
    ASSERT_TRUE(ours);
    ASSERT_TRUE(ours->WritePNG(base + ".png"));
    RGBImage mine = FromContext(*ours);
    RGBImage theirs = ReadPNG(base + "-rsvg.png");
    ASSERT_EQ(mine.width, theirs.width);
    ASSERT_EQ(mine.height, theirs.height);
    // Paints the "None" row white in both pictures, from y 240 to 288, and so stops short of the
    // first grey line near 290, which is still compared. The sizes were asserted equal above, so
    // the same indices are good for both images.
    for (RGBImage* image : { &mine, &theirs })
        for (int y = int(kGridTop); y < int(kGridTop) + 49; ++y)
            for (int x = 0; x <= int(kWidth); ++x)
                image->pixels[size_t(y) * size_t(image->width) + size_t(x)] = { 255, 255, 255 };
    const Counts counts = Compare(mine, theirs, base + "-diff.png");
    EXPECT_EQ(counts.asCoverage, 0) << "see " << base << "-diff.png";
}

// The grid's eight example lines against the same lines drawn on the
// canvas from their objects: each from (10, 25) to (90, 25) of its frame, 6
// thick, its one head 6 long and 6 wide at its own end (the start on the
// left, the end on the right), pointing away from the stroke: an open
// arrow stroked, stealth, diamond and an upright oval filled. Matched by the
// graphics layer's edge-pixel rule.
TEST(LinePagesPictures, ExampleArrowheadsMatchTheirLinesOnTheCanvas)
{
    using namespace RasterCompare;
    UITestHarness harness(UIScreenProfile::Tablet());
    const GraphicsRect window = harness.window().bounds();
    Ref<UIView> page = UIView::Create(window);
    page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    harness.window().addSubview(page);
    Ref<KelmoLine> line = LineWith(2, 0, true);
    Ref<UIArrowChooserView> grid = UIArrowChooserView::initWithFrame({ 0, 0, 300, 250 });
    grid->setLineObject(line.get());
    page->addSubview(grid);
    grid->layoutIfNeeded();
    RefPtr<GraphicsContext> examples = harness.render(1);
    ASSERT_TRUE(examples);
    const std::vector<UIView*> frames = grid->subviews();
    ASSERT_EQ(frames.size(), 8u);
    // The examples are hidden after the first picture is taken. The second render then holds the
    // same grid without them and serves as the canvas. Their pointers stay good, since hiding does
    // not remove a view.
    for (UIView* example : frames)
        example->setHidden(true);
    RefPtr<GraphicsContext> canvas = harness.render(1);
    ASSERT_TRUE(canvas);
    constexpr double kLength = 6, kWidth = 6, kThickness = 6;
    GraphicsContext& c = *canvas;
    c.SaveState();
    c.SetFillColor({ 0, 0, 0, 1 });
    c.SetStrokeColor({ 0, 0, 0, 1 });
    c.SetLineWidth(kThickness);
    for (size_t n = 0; n < frames.size(); ++n) {
        auto* example = dynamic_cast<ExampleLine*>(frames[n]);
        ASSERT_TRUE(example);
        auto* object = DynamicCast<KelmoLine>(example->dorvelItem());
        ASSERT_TRUE(object);
        // The examples alternate: even entries show the start, on the left, and odd ones the end,
        // on the right. The other end must have style 0, or a second head would be missing from
        // the drawing below.
        const bool end = n % 2 == 1;
        const int style = end ? object->GetEndArrowheadStyle() : object->GetStartArrowheadStyle();
        EXPECT_EQ(end ? object->GetStartArrowheadStyle() : object->GetEndArrowheadStyle(), 0) << n;
        const GraphicsRect f = example->convertRectToView(example->bounds(), &harness.window());
        // The frame is taken in window coordinates, because the canvas is a picture of the whole
        // window. The line's own coordinates are then added: y 25, from x 10 to 90.
        const double y = f.y + 25, x0 = f.x + 10, x1 = f.x + 90;
        c.BeginPath();
        c.MoveTo(x0, y);
        c.LineTo(x1, y);
        c.StrokePath();
        // The head's tip and the way back along the stroke.
        const double tip = end ? x1 : x0, back = end ? -1 : 1;
        // For an end the tip is the right end of the stroke and back is -1, so the head opens to
        // the left; for a start it is the other way round. An open arrow at the end thus runs from
        // 84 to 90 and back to 84, three above and three below the line. One set of formulas
        // covers both sides.
        c.BeginPath();
        switch (style) {
        case 1: // open
            c.MoveTo(tip + back * kLength, y - kWidth / 2);
            c.LineTo(tip, y);
            c.LineTo(tip + back * kLength, y + kWidth / 2);
            c.StrokePath();
            break;
        // Like a filled triangle, but with its back pulled in to half the length, which gives the
        // notch: at the end the tip is at 90, the corners at 84 and the notch at 87.
        case 2: // stealth
            c.MoveTo(tip, y);
            c.LineTo(tip + back * kLength, y - kWidth / 2);
            c.LineTo(tip + back * kLength / 2, y);
            c.LineTo(tip + back * kLength, y + kWidth / 2);
            c.ClosePath();
            c.FillPath();
            break;
        // Centred on the line's end and not behind it, so half of the diamond reaches past the
        // stroke: from 87 to 93 for an end at 90. The oval below is placed in the same way.
        case 3: // diamond, about the tip
            c.MoveTo(tip - kLength / 2, y);
            c.LineTo(tip, y - kWidth / 2);
            c.LineTo(tip + kLength / 2, y);
            c.LineTo(tip, y + kWidth / 2);
            c.ClosePath();
            c.FillPath();
            break;
        case 4: // oval, about the tip
            c.FillEllipse({ tip - kWidth / 2, y - kLength / 2, kWidth, kLength });
            break;
        // Style 0 ends up here as well, so an example without a head is reported and not quietly
        // drawn as a bare line on both sides.
        default:
            ADD_FAILURE() << "example " << n << " has style " << style;
        }
    }
    c.RestoreState();
    const std::filesystem::path dir = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
    std::filesystem::create_directories(dir);
    const std::string base = (dir / "line-arrowhead-examples").string();
    ASSERT_TRUE(examples->WritePNG(base + ".png"));
    ASSERT_TRUE(canvas->WritePNG(base + "-canvas.png"));
    const Counts counts = Compare(FromContext(*examples), FromContext(*canvas), base + "-diff.png");
    EXPECT_EQ(counts.asCoverage, 0) << "see " << base << "-diff.png";
}

// The three pages as a person sees them, against golden pictures:
// regenerate with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests --gtest_filter='LinePagesPictures.*'
TEST(LinePagesPictures, PagesAgainstTheirGoldens)
{
    // line decides two things: whether the shape is a KelmoLine or a rectangle, and whether the
    // arrowheads row is asked for. stem names the golden picture, so renaming a case needs a new
    // picture.
    struct Border {
        const char* stem;
        bool line;
        bool on;
        double points;
        int dash;
    };
    const Border borders[] = { { "line-border-line-7", true, true, 7, 2 }, { "line-border-off", false, false, 2, 0 },
        { "line-border-shape-1", false, true, 1, 4 }, { "line-border-shape-25", false, true, 25, 3 } };
    for (const Border& b : borders) {
        SCOPED_TRACE(b.stem);
        Reports reports;
        RefPtr<KelmoGraphicObjectBase> shape;
        if (b.line)
            shape = LineWith(b.points, b.dash, b.on);
        else {
            Ref<DorvelRectangle> box = DorvelRectangle::Create(nullptr, nullptr);
            box->GetLineStyle()->SetThickness_(b.points);
            box->GetLineStyle()->SetStyle_(b.dash);
            box->GetLineStyle()->SetHasLine_(b.on);
            box->GetLineStyle()->SetColor_(0xC00000FF);
            shape = box;
        }
        Ref<BorderChooserView> chooser = BorderOn(shape->GetLineStyle(), reports, b.line);
        Shown shown(*chooser);
        controls_test::ExpectGolden(shown.harness, b.stem);
    }
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        // The style that belongs to each row of the grid, in row order. The end takes the style
        // two rows further on, wrapping around, so the two ticks never share a row: with the start
        // in row 4 the end is in row 1.
        const int styles[] = { 0, 1, 3, 4, 2 };
        Ref<KelmoLine> line = LineWith(2, 0, true);
        line->SetStartArrowheadStyle(styles[row]);
        line->SetEndArrowheadStyle(styles[(row + 2) % 5]);
        ArrowPage page(*line);
        controls_test::ExpectGolden(page.shown->harness, "line-arrowheads-row" + std::to_string(row));
    }
    for (double opacity : { 0.0, 0.3, 1.0 }) {
        SCOPED_TRACE(opacity);
        Ref<DorvelRectangle> box = DorvelRectangle::Create(nullptr, nullptr);
        box->GetOrCreateFillStyle()->SetOpacity_(opacity);
        Ref<EffectsChooserView> chooser = EffectsChooserView::initWithFrame({ 0, 0, 320, 480 });
        chooser->SetKelmoGraphicObjectBase(box.get());
        Shown shown(*chooser);
        // The percentage in the golden's name is cut and not rounded. The three values here give
        // 0, 30 and 100, but 0.29 x 100 falls just short of 29 and would be named 28.
        controls_test::ExpectGolden(shown.harness, "line-effects-" + std::to_string(int(opacity * 100)));
    }
}

} // namespace line_choosers_test
} // namespace kelmo
