// The paragraph style panel's three pages over a recording delegate,
// driven through the UI test harness: what each tap sends, what each page
// shows of the delegate's answers (hostile ones included: -1, 2^31, NaN,
// infinities), the pages pushed from the Style page, and golden renders of
// the pages on both idioms. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests --gtest_filter='ParagraphPanel*'

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "App/Classes/UI/Choosers/FillColorViewController.h"
#include "App/Classes/UI/Choosers/ParagraphLayoutView.h"
#include "App/Classes/UI/Choosers/ParagraphListView.h"
#include "App/Classes/UI/Choosers/ParagraphPanelArt.h"
#include "App/Classes/UI/Choosers/ParagraphStyleView.h"
#include "App/Classes/UI/Choosers/ParagraphStyleViewController.h"
#include "App/Classes/iPhone/ColorPickerView.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "App/Controls/ControlsTestSupport.h"
#include "App/Controls/ParagraphPanelTaps.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace paragraph_panels_test {

// Every call as a line; every answer settable.
class Recorder final : public ParagraphLayoutViewDelegate {
public:
    // Holds the sends in the order they arrive. Tests mostly compare the whole vector, so an
    // extra, missing or reordered send fails, not just a wrong value.
    std::vector<std::string> calls;
    // False stands for a delegate that does not give the optional list answer; the list page then
    // ticks no row, even with listStyle at 2.
    bool listStyleAnswered = true;
    int32_t listStyle = 0;
    // 1 is on, 0 is off and -1 is a mixed selection, which the state-showing buttons draw as not
    // on.
    int32_t bold = 0, italic = 0, underline = 0;
    int32_t size = 10;
    int32_t font = 0;
    // Packed with alpha in the lowest byte: 0x112233FF is opaque, 0xFFFFFF00 is fully transparent
    // white. The setters only log, so these answers stay the same after a colour is sent.
    uint32_t text = 0x112233FF, background = 0xFFFF00FF;
    int32_t alignment = 0, vertical = -1;
    double spacing = 1, above = 0, below = 0;
    // A count, not a segment index: 1 column is segment 0 and 4 columns is segment 3.
    uint32_t columns = 1;

    void say(std::string line) { calls.push_back(std::move(line)); }
    void setFontIndex(int32_t index) override { say("font " + std::to_string(index)); }
    void setFontSize(double points) override { say("size " + NumberUpDownView::numberText(points, 2)); }
    void setTextColor(uint32_t colour) override { say("text " + Hex(colour)); }
    void setTextBackgroundColor(uint32_t colour) override { say("background " + Hex(colour)); }
    // The one setter that also changes an answer: 1 becomes 0, while 0 and -1 become 1. A page
    // that rebuilds its buttons after the tap therefore reads a new state; with a fixed answer the
    // rebuilt button would look the same as before and prove nothing.
    void performBold() override
    {
        say("bold");
        bold = bold == 1 ? 0 : 1;
    }
    void performItalic() override { say("italic"); }
    void performUnderline() override { say("underline"); }
    uint32_t textColorFromInsertionPoint() override { return text; }
    uint32_t backgroundColorFromInsertionPoint() override { return background; }
    int32_t fontIndexFromInsertionPoint() override { return font; }
    int32_t boldFromInsertionPoint() override { return bold; }
    int32_t italicFromInsertionPoint() override { return italic; }
    int32_t underlineFromInsertionPoint() override { return underline; }
    int32_t fontSizeFromInsertionPoint() override { return size; }
    void leftAlign() override { say("left"); }
    void centerAlign() override { say("centre"); }
    void rightAlign() override { say("right"); }
    void justifyAlign() override { say("justify"); }
    void topAlign() override { say("top"); }
    void middleAlign() override { say("middle"); }
    void bottomAlign() override { say("bottom"); }
    int32_t verticalAlignment() const override { return vertical; }
    int32_t textAlignmentFromInsertionPoint() override { return alignment; }
    // Logged to four places, where the point sizes and margins use two. Trailing zeros are not
    // written, so the expected lines read "spacing 1.05" and "spacing 1.5".
    void setLineSpacingMultiplier(double multiple) override
    {
        say("spacing " + NumberUpDownView::numberText(multiple, 4));
    }
    void setParagraphTopMargin(double points) override { say("above " + NumberUpDownView::numberText(points, 2)); }
    void setParagraphBottomMargin(double points) override { say("below " + NumberUpDownView::numberText(points, 2)); }
    void indentLeft() override { say("outdent"); }
    void indentRight() override { say("indent"); }
    // Logs both flags so that a swap of the two shows up: toggle false with bullet true gives
    // "list toggle=0 bullet".
    void bulletOrNumberWithToggle(bool toggle, bool bullet) override
    {
        say(std::string("list toggle=") + (toggle ? "1" : "0") + (bullet ? " bullet" : " numbered"));
    }
    void clearBulleting() override { say("no list"); }
    bool answersListStyle() const override { return listStyleAnswered; }
    int32_t GetListStyle() override { return listStyle; }
    double lineSpacingMultiplierFromInsertionPoint() override { return spacing; }
    double paragraphTopMarginFromInsertionPoint() override { return above; }
    double paragraphBottomMarginFromInsertionPoint() override { return below; }
    uint32_t columnCountAtInsertionPoint() override { return columns; }
    void setColumnCountAtInsertionPoint(uint32_t count) override { say("columns " + std::to_string(count)); }

    // Pads to eight digits so that leading zero bytes stay visible: 0x00FF00FF gives "00FF00FF".
    // Eight digits and the terminator fit well inside the 16 bytes.
    static std::string Hex(uint32_t colour)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", colour);
        return text;
    }
};

// The panel in a navigation controller as the window's root, on one idiom.
struct Panel {
    explicit Panel(const UIScreenProfile& profile, Recorder& recorder, bool showState = false, bool columns = false)
        : harness(profile)
    {
        // The idiom is global state, so it is set to match the profile before the controller is
        // made, and the cached checks are reset after the change so that an answer from an earlier
        // test's idiom is not reused.
        DeviceInfo::SetIdiom(profile.idiom == UIUserInterfaceIdiom::kPad ? DeviceInfo::InterfaceIdiom::Pad
                                                                         : DeviceInfo::InterfaceIdiom::Phone);
        ResetCachedSystemChecks();
        controller = ParagraphStyleViewController::initWithParagraphStyleDelegate(recorder);
        // Both switches are set before the controller goes into the window, so the pages are first
        // shown with them already in place.
        controller->SetCharacterStyleButtonsShowState(showState);
        controller->SetShowColumnCountInLayoutPage(columns);
        navigation = TintedNavigationController::controllerWithRootViewController(*controller);
        harness.window().setRootViewController(navigation.get());
        // Gives the panel half a second of harness time before a test looks at its cells and
        // controls.
        harness.advance(0.5);
    }
    // The order matters: the root is detached and the harness runs on for a second while the
    // controllers are still alive, since members are destroyed only after this body. The idiom is
    // put back last, so the teardown itself still runs under the panel's own idiom and the next
    // test starts from the earlier one.
    ~Panel()
    {
        harness.window().setRootViewController(nullptr);
        harness.advance(1);
        DeviceInfo::SetIdiom(m_idiomBefore);
        ResetCachedSystemChecks();
    }
    // Shows a page by index, 0 for Style, 1 for List and 2 for Layout, by calling the controller
    // rather than tapping its segments. Selecting the index and switching the view are separate
    // calls, and both are made here.
    void page(long index)
    {
        controller->setSelectedPageIndex(index);
        controller->switchToViewAtIndex(index);
        harness.advance(0.5);
    }
    void tapSegment(UISegmentedControl& control, size_t index) { paragraph_taps::TapSegment(harness, control, index); }
    void tapRow(UITableView& table, UIIndexPath path) { paragraph_taps::TapRow(harness, table, path); }
    // The upper half steps up, the lower half down.
    void step(NumberUpDownView& control, bool up) { paragraph_taps::Step(harness, control, up, 0.1); }

    // Declared before the controllers, so it is destroyed after them and they never outlive the
    // window they were shown in.
    UITestHarness harness;
    RefPtr<ParagraphStyleViewController> controller;
    RefPtr<TintedNavigationController> navigation;

private:
    // Its initializer runs before the constructor's body although it is declared last, so it
    // captures the idiom before SetIdiom changes it.
    const DeviceInfo::InterfaceIdiom m_idiomBefore = DeviceInfo::Idiom();
};

using Calls = std::vector<std::string>;

TEST(ParagraphPanel, ControllerPagesAndSegments)
{
    Recorder recorder;
    // Set before the panel is built because the answer is read early: the list view already
    // reports 2 below while the Style page is still the one on show.
    recorder.listStyle = 2;
    Panel panel(UIScreenProfile::Tablet(), recorder);
    ParagraphStyleViewController& c = *panel.controller;
    EXPECT_FALSE(c.showParagraphStyleChooser());
    ASSERT_EQ(c.views().size(), 3u);
    ASSERT_TRUE(c.styleView() && c.listView() && c.layoutView());
    EXPECT_EQ(c.contentSizeForViewInPopover(), (GraphicsSize { 320, 480 }));
    UISegmentedControl* segments = c.GetSegmentedControl();
    ASSERT_TRUE(segments);
    ASSERT_EQ(segments->numberOfSegments(), 3u);
    EXPECT_EQ(segments->titleForSegmentAtIndex(0), u"Style");
    EXPECT_EQ(segments->titleForSegmentAtIndex(1), u"List");
    EXPECT_EQ(segments->titleForSegmentAtIndex(2), u"Layout");
    EXPECT_EQ(c.pageOnShow(), c.views()[0].get());
    EXPECT_EQ(c.listView()->bulletStyle(), 2);
    // Momentary by default; the word-processing editor's showing state.
    EXPECT_TRUE(c.styleView()->momentaryCharacterStyleButtons());
    // Called on a panel that is already on screen, so the switch has to reach the existing style
    // view and not just one made later. The column switch below is checked the same way.
    c.SetCharacterStyleButtonsShowState(true);
    EXPECT_FALSE(c.styleView()->momentaryCharacterStyleButtons());
    EXPECT_FALSE(c.layoutView()->showColumnCountSelector());
    c.SetShowColumnCountInLayoutPage(true);
    EXPECT_TRUE(c.layoutView()->showColumnCountSelector());
}

// Uses no window: the controller is only built and questioned. The caller's table becomes page 0
// itself, so there is no style view, and the button-state call has to cope with that.
TEST(ParagraphPanel, NamedChooserAsPageZeroIgnoresTheButtonState)
{
    Recorder recorder;
    recorder.listStyleAnswered = false;
    Ref<UITableView> chooser = UITableView::Create({ 0, 0, 320, 480 }, UITableViewStyle::kGrouped);
    Ref<ParagraphStyleViewController> c
        = ParagraphStyleViewController::initWithParagraphStyleChooserDelegate(recorder, *chooser);
    EXPECT_TRUE(c->showParagraphStyleChooser());
    EXPECT_EQ(c->views()[0].get(), chooser.get());
    EXPECT_EQ(c->styleView(), nullptr);
    c->SetCharacterStyleButtonsShowState(true);
    // Without the optional answer no row is ticked.
    ASSERT_TRUE(c->listView());
    EXPECT_EQ(c->listView()->bulletStyle(), -1);
}

TEST(ParagraphPanel, StylePageSectionsAndSelection)
{
    // The alignment section is optional and comes last, at index 4, so turning it on leaves the
    // indexes of the other sections unchanged.
    for (bool alignment : { false, true }) {
        SCOPED_TRACE(alignment);
        Recorder recorder;
        Panel panel(UIScreenProfile::Tablet(), recorder);
        ParagraphStyleView& style = *panel.controller->styleView();
        style.setShowAlignmentControls(alignment);
        // The section count is read only after a reload, since the switch changes how many
        // sections the table has.
        style.reloadData();
        panel.harness.advance(0.1);
        EXPECT_EQ(style.numberOfSections(), alignment ? 5 : 4);
        for (long s = 0; s < style.numberOfSections(); ++s)
            EXPECT_EQ(style.numberOfRowsInSection(s), 1);
        EXPECT_EQ(style.rectForHeaderInSection(0).height, 60);
        EXPECT_EQ(style.rectForRowAtIndexPath({ 0, 0 }).height, 80);
        // Only sections 1 to 3 take a selection.
        for (long s = 0; s < style.numberOfSections(); ++s)
            EXPECT_EQ(style.willSelectRowAtIndexPath(style, { s, 0 }).has_value(), s >= 1 && s <= 3) << s;
        // Row 0 of section 0 refuses selection, so the tap must leave nothing selected and send
        // nothing.
        panel.tapRow(style, { 0, 0 });
        EXPECT_FALSE(style.indexPathForSelectedRow().has_value());
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST(ParagraphPanel, MomentaryButtonsSendOnceWithoutReload)
{
    Recorder recorder;
    Panel panel(UIScreenProfile::Tablet(), recorder);
    ParagraphStyleView& style = *panel.controller->styleView();
    // The pointer is kept so that the end of the test can tell whether the control was replaced by
    // a new one.
    UISegmentedControl* buttons = style.characterStyleButtons();
    ASSERT_TRUE(buttons);
    EXPECT_TRUE(buttons->isMomentary());
    // Images are compared by address, which works only because ParagraphPanelImage gives the same
    // object for the same name. If it drew a new image on each call, these checks would fail.
    EXPECT_EQ(buttons->imageForSegmentAtIndex(0), ParagraphPanelImage("bold_black").get());
    // This tap also flips the recorder's bold answer from 0 to 1. A page that followed the state
    // would now show bold_on, so the black image checked at the end proves that momentary buttons
    // ignore the answer.
    panel.tapSegment(*buttons, 0);
    panel.tapSegment(*buttons, 1);
    panel.tapSegment(*buttons, 2);
    EXPECT_EQ(recorder.calls, (Calls { "bold", "italic", "underline" }));
    // Not rebuilt: the same control, still black.
    EXPECT_EQ(style.characterStyleButtons(), buttons);
    EXPECT_EQ(buttons->imageForSegmentAtIndex(0), ParagraphPanelImage("bold_black").get());
}

TEST(ParagraphPanel, StateShowingButtonsFollowTheSelection)
{
    Recorder recorder;
    // The three answers cover on, mixed and on, so a page that treated any non-zero value as on
    // would draw italic wrongly.
    recorder.bold = 1;
    recorder.italic = -1;
    recorder.underline = 1;
    Panel panel(UIScreenProfile::Tablet(), recorder, true);
    ParagraphStyleView& style = *panel.controller->styleView();
    style.reloadData();
    panel.harness.advance(0.1);
    UISegmentedControl* buttons = style.characterStyleButtons();
    ASSERT_TRUE(buttons);
    EXPECT_FALSE(buttons->isMomentary());
    EXPECT_EQ(buttons->imageForSegmentAtIndex(0), ParagraphPanelImage("bold_on").get());
    // Mixed (-1) is not on.
    EXPECT_EQ(buttons->imageForSegmentAtIndex(1), ParagraphPanelImage("italic_black").get());
    EXPECT_EQ(buttons->imageForSegmentAtIndex(2), ParagraphPanelImage("underline_on").get());
    // The recorder turns bold from 1 to 0 during this tap, and the page then builds its buttons
    // again from the new answer.
    panel.tapSegment(*buttons, 0);
    EXPECT_EQ(recorder.calls, (Calls { "bold" }));
    // Fetched again because the tap rebuilt the control; the earlier pointer must not be used from
    // here on.
    UISegmentedControl* rebuilt = style.characterStyleButtons();
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->imageForSegmentAtIndex(0), ParagraphPanelImage("bold_black").get());
}

// The stepper starts at the delegate's size within 1 to 72 and sends each
// step at once.
TEST(ParagraphPanel, SizeStepperBoundsAndSteps)
{
    // Pairs the delegate's answer with the number shown. Answers below 1 show 1 and those above 72
    // show 72, so -1 gives 1 and the largest int32_t gives 72.
    struct Case {
        int32_t answer;
        double shown;
    };
    for (const Case& c : std::vector<Case> { { 10, 10 }, { -1, 1 }, { 0, 1 }, { 72, 72 },
             { std::numeric_limits<int32_t>::max(), 72 }, { std::numeric_limits<int32_t>::min(), 1 } }) {
        SCOPED_TRACE(c.answer);
        Recorder recorder;
        recorder.size = c.answer;
        Panel panel(UIScreenProfile::Tablet(), recorder);
        NumberUpDownView* size = panel.controller->styleView()->fontSizeSelectorView();
        ASSERT_TRUE(size);
        EXPECT_EQ(size->number(), c.shown);
        EXPECT_EQ(size->min(), 1);
        EXPECT_EQ(size->max(), 72);
        EXPECT_EQ(size->increment(), 1);
        EXPECT_EQ(size->decimalPlaces(), 0);
        ASSERT_TRUE(size->suffix());
        EXPECT_EQ(size->suffix()->UTF8(), "pt");
    }
    // A fresh recorder answers 10, so four steps up send 11 to 14 and one step down sends 13. The
    // recorder does not store the size, so the running value is the stepper's own.
    Recorder recorder;
    Panel panel(UIScreenProfile::Tablet(), recorder);
    NumberUpDownView& size = *panel.controller->styleView()->fontSizeSelectorView();
    for (int i = 0; i < 4; ++i)
        panel.step(size, true);
    panel.step(size, false);
    EXPECT_EQ(recorder.calls, (Calls { "size 11", "size 12", "size 13", "size 14", "size 13" }));
    // At the top a step up sends nothing.
    size.setNumber(72);
    // Cleared after setNumber, so the check below concerns the step alone and not whatever setting
    // the number might send.
    recorder.calls.clear();
    panel.step(size, true);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(ParagraphPanel, ColourPagesPreviewsAndNone)
{
    Recorder recorder;
    Panel panel(UIScreenProfile::Tablet(), recorder);
    ParagraphStyleView& style = *panel.controller->styleView();
    ASSERT_TRUE(style.textColorView() && style.textBackgroundColorView());
    EXPECT_EQ(style.textColorView()->selectedColor(), 0x112233FFu);
    EXPECT_EQ(style.textBackgroundColorView()->selectedColor(), 0xFFFF00FFu);
    // One visit to a colour page: the section tapped, the title expected, the colour or No Fill
    // chosen, the line sent and the colour the preview shows afterwards.
    struct Pick {
        long section;
        const char* title;
        uint32_t colour;
        bool none;
        const char* sent;
        uint32_t preview;
    };
    const std::vector<Pick> picks {
        { 1, "Choose Text Color", 0xFF0000FF, false, "text FF0000FF", 0xFF0000FF },
        // No Fill is the automatic colour, never white at alpha 0.
        { 1, "Choose Text Color", 0, true, "text 000000FF", 0x000000FF },
        { 2, "Choose Highlight Color", 0x00FF00FF, false, "background 00FF00FF", 0x00FF00FF },
        { 2, "Choose Highlight Color", 0, true, "background FFFFFF00", 0xFFFFFF00 },
        // A pick of 0 is sent, but 0 means nothing picked: the preview
        // shows the insertion point's colour again.
        { 2, "Choose Highlight Color", 0x00000000, false, "background 00000000", 0xFFFF00FF },
    };
    // The picks share one panel and run in order. The recorder's own colours never change, so a
    // preview showing the pick gets it from the style view. The last pick of 0 falls back to the
    // recorder's answer, 0xFFFF00FF, instead of keeping the previous highlight.
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.sent);
        recorder.calls.clear();
        panel.tapRow(style, { pick.section, 0 });
        // Both colour rows push the same type of page, so the title and textNotBackgroundSelected
        // are what tell a text pick from a highlight pick.
        auto* page = dynamic_cast<FillColorViewController*>(style.pushedPage());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title, pick.title);
        EXPECT_EQ(panel.navigation->topViewController(), page);
        EXPECT_EQ(style.textNotBackgroundSelected(), pick.section == 1);
        // The test edits the page's fill directly and then makes the change call on the style view
        // itself, in place of taps in the chooser. The fill must be complete before that call,
        // since the call is what reads and sends it.
        KelmoFillStyle* fill = page->GetFillStyle();
        if (pick.none)
            fill->SetFillType_(KelmoFillStyle::kFillNone);
        else {
            fill->SetFillType_(KelmoFillStyle::kFillSolid);
            QuvAdaptors::setColorWithOpacity(*fill, pick.colour);
        }
        style.propertiesChangedInPageableFillChooserView(*page->chooserView());
        // Exactly one line is expected, so setting the fill type and the colour must not send
        // anything by themselves.
        EXPECT_EQ(recorder.calls, (Calls { pick.sent }));
        ColorPreviewRect* preview = pick.section == 1 ? style.textColorView() : style.textBackgroundColorView();
        EXPECT_EQ(preview->selectedColor(), pick.preview);
        // The page stays open for the next pick.
        EXPECT_EQ(panel.navigation->topViewController(), page);
        // The page does not close itself after a pick, so it is popped here; otherwise the next
        // row tap would happen with the Style page still covered.
        panel.navigation->popViewControllerAnimated(false);
        panel.harness.advance(0.5);
    }
}

TEST(ParagraphPanel, FontPageListsOnlyKnownFamilies)
{
    Recorder recorder;
    // Starts from the first standard family's index, so the pushed page has a real value to open
    // on.
    recorder.font = FontIndexOfDisplayName(GetStandardFontArray().front().get());
    Panel panel(UIScreenProfile::Tablet(), recorder);
    ParagraphStyleView& style = *panel.controller->styleView();
    panel.tapRow(style, { 3, 0 });
    auto* page = dynamic_cast<GenericChooserViewController*>(style.pushedPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title, "Choose Font");
    EXPECT_EQ(page->value(), recorder.font);
    ASSERT_FALSE(page->selections().empty());
    // Counts the standard families that have an index; a negative index marks an unknown one.
    // Comparing this count with the list's size catches a family wrongly dropped as well as one
    // wrongly added.
    size_t known = 0;
    for (const Ref<String>& family : GetStandardFontArray())
        known += FontIndexOfDisplayName(family.get()) >= 0;
    EXPECT_EQ(page->selections().size(), known);
    for (const Ref<SelectionObject>& row : page->selections())
        EXPECT_GE(row->value(), 0) << row->desc().UTF8();
    // A pick sends its index and pops the page.
    const int32_t picked = page->selections().back()->value();
    // Setting the value and leaving the page are two steps, as when a row is picked. Together they
    // must send one line, and the exit is what brings the Style page back on top.
    page->setValue(picked);
    page->doExitPageAction();
    panel.harness.advance(0.5);
    EXPECT_EQ(recorder.calls, (Calls { "font " + std::to_string(picked) }));
    EXPECT_EQ(panel.navigation->topViewController(), panel.controller.get());
}

TEST(ParagraphPanel, AlignmentSectionMappings)
{
    // Horizontal answers 0 to 3 and vertical answers 0 to 2 are shown as the segment of the same
    // index; others fall back to segment 0. So { 4, -1 } shows 0 and 0, and a vertical 3 is
    // already out of range.
    struct Case {
        int32_t horizontal, vertical;
        long shownH, shownV;
    };
    for (const Case& c : std::vector<Case> { { 0, 0, 0, 0 }, { 1, 1, 1, 1 }, { 3, 2, 3, 2 }, { 4, -1, 0, 0 },
             { -1, 3, 0, 0 }, { std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0, 0 } }) {
        SCOPED_TRACE(c.horizontal);
        Recorder recorder;
        recorder.alignment = c.horizontal;
        recorder.vertical = c.vertical;
        Panel panel(UIScreenProfile::Tablet(), recorder);
        ParagraphStyleView& style = *panel.controller->styleView();
        style.setShowAlignmentControls(true);
        style.reloadData();
        panel.harness.advance(0.1);
        UISegmentedControl* h = style.horizontalAlignmentControl();
        UISegmentedControl* v = style.verticalAlignmentControl();
        ASSERT_TRUE(h && v);
        EXPECT_EQ(h->tag(), 10001);
        EXPECT_EQ(v->tag(), 10002);
        EXPECT_EQ(h->selectedSegmentIndex(), c.shownH);
        EXPECT_EQ(v->selectedSegmentIndex(), c.shownV);
    }
    Recorder recorder;
    Panel panel(UIScreenProfile::Tablet(), recorder);
    ParagraphStyleView& style = *panel.controller->styleView();
    style.setShowAlignmentControls(true);
    style.reloadData();
    panel.harness.advance(0.1);
    // Segment 0 comes last because it is the one selected at the start, for the horizontal answer
    // 0 and the vertical answer -1 alike. Each tap is then a real change of segment.
    for (size_t i : { 1, 2, 3, 0 })
        panel.tapSegment(*style.horizontalAlignmentControl(), i);
    for (size_t i : { 2, 1, 0 })
        panel.tapSegment(*style.verticalAlignmentControl(), i);
    EXPECT_EQ(recorder.calls, (Calls { "centre", "right", "justify", "left", "bottom", "middle", "top" }));
}

TEST(ParagraphPanel, ListPageTicksAndRequests)
{
    // A ticked value of -1 means that no row has the checkmark. The first case has a valid style,
    // 2, but is not answered, so the style must be ignored.
    struct Case {
        bool answered;
        int32_t style;
        long ticked;
    };
    for (const Case& c : std::vector<Case> { { false, 2, -1 }, { true, 0, 0 }, { true, 1, 1 }, { true, 2, 2 },
             { true, -1, -1 }, { true, 7, -1 }, { true, std::numeric_limits<int32_t>::min(), -1 } }) {
        SCOPED_TRACE(c.style);
        Recorder recorder;
        recorder.listStyleAnswered = c.answered;
        recorder.listStyle = c.style;
        Panel panel(UIScreenProfile::Tablet(), recorder);
        panel.page(1);
        ParagraphListView& list = *panel.controller->listView();
        // All three rows are read, so a second tick left on a wrong row fails as surely as a
        // missing one.
        for (long row = 0; row < 3; ++row) {
            UITableViewCell* cell = list.cellForRowAtIndexPath({ 0, row });
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->accessoryType() == UITableViewCellAccessoryType::kCheckmark, row == c.ticked) << row;
        }
    }
    Recorder recorder;
    recorder.listStyleAnswered = false;
    Panel panel(UIScreenProfile::Tablet(), recorder);
    panel.page(1);
    ParagraphListView& list = *panel.controller->listView();
    EXPECT_EQ(list.numberOfSections(), 2);
    EXPECT_EQ(list.numberOfRowsInSection(1), 0);
    EXPECT_EQ(list.rectForHeaderInSection(0).height, 60);
    // Tapping the ticked row again sends the same request and keeps the tick: toggle is 0 both
    // times, so a second tap does not turn the bullets off.
    panel.tapRow(list, { 0, 1 });
    panel.tapRow(list, { 0, 1 });
    EXPECT_EQ(list.bulletStyle(), 1);
    // Row 2 asks for numbers and row 0 clears the list through a call of its own, "no list". The
    // page updates its own tick from the taps, as the recorder here gives no list answer.
    panel.tapRow(list, { 0, 2 });
    panel.tapRow(list, { 0, 0 });
    EXPECT_EQ(list.bulletStyle(), 0);
    EXPECT_FALSE(list.indexPathForSelectedRow().has_value());
    UISegmentedControl* indent = list.indentButtons();
    ASSERT_TRUE(indent);
    EXPECT_TRUE(indent->isMomentary());
    // Two taps on the same segment must both send. That works because the control is momentary and
    // keeps no segment selected; the list style stays untouched by indenting.
    panel.tapSegment(*indent, 1);
    panel.tapSegment(*indent, 1);
    panel.tapSegment(*indent, 0);
    EXPECT_EQ(indent->selectedSegmentIndex(), UISegmentedControl::kNoSegment);
    EXPECT_EQ(list.bulletStyle(), 0);
    EXPECT_EQ(recorder.calls,
        (Calls { "list toggle=0 bullet", "list toggle=0 bullet", "list toggle=0 numbered", "no list", "indent",
            "indent", "outdent" }));
}

TEST(ParagraphPanel, LayoutPageStartValuesAreClamped)
{
    // NaN needs its own expected result: it compares false with both bounds, so clamping by
    // comparison alone need not remove it. It shows the starting values instead, 1 for spacing and
    // 0 for the margins.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double spacing, above, below;
        double shownSpacing, shownAbove, shownBelow;
    };
    // Spacing is held to 0.75 to 4 and both margins to 0 to 25: 0.5 becomes 0.75, -1 becomes 0 and
    // 30 becomes 25. The infinities land on the nearest bound. The expected numbers are exact in
    // binary, so plain equality is enough.
    for (const Case& c :
        std::vector<Case> { { 1.5, 6, 12, 1.5, 6, 12 }, { 0.5, -1, 30, 0.75, 0, 25 }, { nan, nan, nan, 1, 0, 0 },
            { inf, -inf, inf, 4, 0, 25 }, { 2147483648.0, 2147483648.0, -inf, 4, 25, 0 } }) {
        SCOPED_TRACE(c.spacing);
        Recorder recorder;
        recorder.spacing = c.spacing;
        recorder.above = c.above;
        recorder.below = c.below;
        Panel panel(UIScreenProfile::Tablet(), recorder);
        panel.page(2);
        ParagraphLayoutView& layout = *panel.controller->layoutView();
        ASSERT_TRUE(layout.lineSpacingSelector() && layout.spaceAboveSelector() && layout.spaceBelowSelector());
        EXPECT_EQ(layout.lineSpacingSelector()->number(), c.shownSpacing);
        EXPECT_EQ(layout.spaceAboveSelector()->number(), c.shownAbove);
        EXPECT_EQ(layout.spaceBelowSelector()->number(), c.shownBelow);
        EXPECT_EQ(layout.lineSpacingSelector()->decimalPlaces(), 2);
        EXPECT_EQ(layout.lineSpacingSelector()->suffix(), nullptr);
        ASSERT_TRUE(layout.spaceAboveSelector()->suffix());
        EXPECT_EQ(layout.spaceAboveSelector()->suffix()->UTF8(), "pt");
        EXPECT_EQ(layout.spaceBelowSelector()->max(), 25);
    }
}

TEST(ParagraphPanel, LayoutPageSendsEachStepAndPick)
{
    Recorder recorder;
    // Outside the four alignments, so the control must open on segment 0.
    recorder.alignment = 7;
    recorder.columns = 1;
    Panel panel(UIScreenProfile::Tablet(), recorder, false, true);
    panel.page(2);
    ParagraphLayoutView& layout = *panel.controller->layoutView();
    EXPECT_EQ(layout.numberOfSections(), 3);
    EXPECT_EQ(layout.rectForHeaderInSection(0).height, 82);
    EXPECT_EQ(layout.rectForFooterInSection(2).height, 122);
    for (long s = 0; s < 3; ++s)
        EXPECT_EQ(layout.rectForRowAtIndexPath({ s, 0 }).height, 80);
    ASSERT_TRUE(layout.alignmentControl());
    EXPECT_EQ(layout.alignmentControl()->selectedSegmentIndex(), 0);
    ASSERT_TRUE(layout.columnCountControl());
    EXPECT_EQ(layout.columnCountControl()->tag(), 10000);
    EXPECT_EQ(layout.columnCountControl()->selectedSegmentIndex(), 0);
    for (int i = 0; i < 10; ++i)
        panel.step(*layout.lineSpacingSelector(), true);
    for (int i = 0; i < 6; ++i)
        panel.step(*layout.spaceAboveSelector(), true);
    // The space below starts at its minimum of 0, so this step down sends nothing. It is the 0 in
    // the expected count.
    panel.step(*layout.spaceBelowSelector(), false);
    panel.tapSegment(*layout.alignmentControl(), 1);
    panel.tapSegment(*layout.columnCountControl(), 2);
    // An assertion rather than an expectation, because the indexes below would run past the end of
    // a shorter vector. Calls 0 to 9 are the spacing steps, 10 to 15 the space above, 16 the
    // alignment and 17 the columns.
    ASSERT_EQ(recorder.calls.size(), 10u + 6 + 0 + 2);
    EXPECT_EQ(recorder.calls[0], "spacing 1.05");
    // Ten steps of 0.05 send exactly 1.5.
    EXPECT_EQ(recorder.calls[9], "spacing 1.5");
    EXPECT_EQ(recorder.calls[15], "above 6");
    EXPECT_EQ(recorder.calls[16], "centre");
    EXPECT_EQ(recorder.calls[17], "columns 3");
    // No row takes a selection.
    panel.tapRow(layout, { 1, 0 });
    EXPECT_FALSE(layout.indexPathForSelectedRow().has_value());
}

TEST(ParagraphPanel, ColumnCountsOutsideTheSegmentsSelectNone)
{
    // Unlike alignment, a count without a segment selects none instead of the first. The extremes
    // matter because the index is one less than the count: in 32-bit unsigned arithmetic 0 wraps
    // to 0xFFFFFFFF, and 0x80000000 becomes the largest signed value.
    struct Case {
        uint32_t columns;
        long shown;
    };
    for (const Case& c :
        std::vector<Case> { { 0, -1 }, { 1, 0 }, { 4, 3 }, { 5, -1 }, { 0x80000000u, -1 }, { 0xFFFFFFFFu, -1 } }) {
        SCOPED_TRACE(c.columns);
        Recorder recorder;
        recorder.columns = c.columns;
        Panel panel(UIScreenProfile::Tablet(), recorder, false, true);
        panel.page(2);
        ParagraphLayoutView& layout = *panel.controller->layoutView();
        ASSERT_TRUE(layout.columnCountControl());
        EXPECT_EQ(layout.columnCountControl()->selectedSegmentIndex(), c.shown);
    }
    // Hidden: the slot stays, empty.
    Recorder recorder;
    // The panel's column switch is off by default, so no control or footer view is made, yet the
    // footer keeps the 122 points it has when shown.
    Panel panel(UIScreenProfile::Tablet(), recorder);
    panel.page(2);
    ParagraphLayoutView& layout = *panel.controller->layoutView();
    EXPECT_EQ(layout.columnCountControl(), nullptr);
    EXPECT_EQ(layout.footerView(), nullptr);
    EXPECT_EQ(layout.rectForFooterInSection(2).height, 122);
}

// Golden renders: each page on both idioms; the Style page momentary and
// showing state, with and without the alignment section; the Layout page
// with and without the column footer.
TEST(ParagraphPanel, Goldens)
{
    struct Case {
        const char* stem;
        bool pad;
        long page;
        bool showState, columns, alignment;
    };
    // The stem names the golden image, so it has to be unique to its case. Each idiom, page and
    // set of switches is spelled out, as not every combination is rendered.
    const std::vector<Case> cases {
        { "paragraph-style-pad", true, 0, false, false, false },
        { "paragraph-style-state-pad", true, 0, true, false, true },
        { "paragraph-style-phone", false, 0, false, false, true },
        { "paragraph-style-state-phone", false, 0, true, false, false },
        { "paragraph-list-pad", true, 1, false, false, false },
        { "paragraph-list-phone", false, 1, false, false, false },
        { "paragraph-layout-pad", true, 2, false, false, false },
        { "paragraph-layout-columns-pad", true, 2, false, true, false },
        { "paragraph-layout-columns-phone", false, 2, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        Recorder recorder;
        // The answers differ from the recorder's defaults, so a page that ignored them would draw
        // differently. Bold is on in all the cases, but only the state-showing ones draw it so;
        // two columns show only where the footer does.
        recorder.bold = 1;
        recorder.listStyle = 1;
        recorder.alignment = 1;
        recorder.vertical = 1;
        recorder.size = 14;
        recorder.spacing = 1.5;
        recorder.above = 6;
        recorder.below = 12;
        recorder.columns = 2;
        Panel panel(c.pad ? UIScreenProfile::Tablet() : UIScreenProfile::Phone(), recorder, c.showState, c.columns);
        // Done before the page is selected and rendered, with the reload that makes the added
        // section appear.
        if (c.alignment) {
            panel.controller->styleView()->setShowAlignmentControls(true);
            panel.controller->styleView()->reloadData();
        }
        panel.page(c.page);
        controls_test::ExpectGolden(panel.harness, c.stem);
    }
}

} // namespace paragraph_panels_test
} // namespace kelmo
