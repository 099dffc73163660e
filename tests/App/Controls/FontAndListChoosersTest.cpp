// The font picker's wheels, the number stepper's stepping, text and
// pictures, and the generic chooser's sections, accessories, exit action,
// help links and picker rows.

#include "App/Controls/ControlsTestSupport.h"
#include "App/Classes/iPhone/FontPicker.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Classes/iPhone/NumberUpDownView.h"
#include "App/Classes/iPhone/SharedHelpers.h"

#include "Graphics/RasterCompare.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Used below both as a step and as a number. NaN never equals itself, so a result that should
// still be NaN is checked with std::isnan rather than EXPECT_EQ.
constexpr double kStepNaN = std::numeric_limits<double>::quiet_NaN();

// Turns literals into the string list that setFontNames and setFontSizes both take, so a test can
// fix the rows and know which index each one has.
std::vector<Ref<String>> Names(std::initializer_list<const char16_t*> names)
{
    std::vector<Ref<String>> list;
    for (const char16_t* name : names)
        list.push_back(String::Create(name));
    return list;
}

TEST(FontPicker, DocksAtTheBottomWithTwoWheelsAndTheTwentyOneSizes)
{
    UITestHarness harness;
    Ref<UIView> parent = UIView::Create({ 0, 0, 320, 480 });
    harness.window().addSubview(parent);
    Ref<FontPicker> picker = FontPicker::pickerWithParent(*parent);
    // The parent is 480 high and the picker 216, so docking at the bottom puts its top edge at 480
    // - 216 = 264. The width follows the parent's 320.
    EXPECT_EQ(picker->frame(), (GraphicsRect { 0, 264, 320, 216 }));
    EXPECT_EQ(picker->superview(), parent.get());
    EXPECT_EQ(picker->fontSizes().size(), 21u);
    EXPECT_EQ(picker->fontSizes().back()->Str(), u"72");
    EXPECT_EQ(picker->widthForComponent(picker->pickerView(), 0), 240);
    EXPECT_EQ(picker->widthForComponent(picker->pickerView(), 1), 40);
    EXPECT_EQ(picker->rowHeightForComponent(picker->pickerView(), 1), 40);
    // Until a list is set, the picker offers as many names as the standard array holds. The count
    // is compared with that array instead of a fixed number, so a change to the standard fonts
    // does not break the test.
    EXPECT_EQ(picker->fontNames().size(), GetStandardFontArray().size());

    // Three fixed names replace the standard ones, so the selection checks below do not depend on
    // which fonts the standard array lists.
    picker->setFontNames(Names({ u"Arial", u"Courier New", u"Times New Roman" }));
    picker->setSelectedFontName(*String::Create(u"Courier New"));
    ASSERT_TRUE(picker->selectedFontName());
    EXPECT_EQ(picker->selectedFontName()->Str(), u"Courier New");
    // A name that is in no row leaves the wheel where it was, so Courier New, chosen just before,
    // must still be read back.
    picker->setSelectedFontName(*String::Create(u"No Such Face"));
    EXPECT_EQ(picker->selectedFontName()->Str(), u"Courier New");
    // Takes in the last size and two before it. The order matters for what follows: the loop ends
    // on 72, the last of 21 rows, which is why the size wheel must then stand on row 20.
    for (int size : { 8, 13, 72 }) {
        picker->setSelectedFontSize(size);
        EXPECT_EQ(picker->selectedFontSize(), size);
    }
    EXPECT_EQ(picker->pickerView().selectedRowInComponent(1), 20);
    // 17 is not among the sizes, so the request is dropped instead of going to the nearest row,
    // and the 72 left by the loop remains.
    picker->setSelectedFontSize(17);
    EXPECT_EQ(picker->selectedFontSize(), 72);
    harness.render(1);
    controls_test::ExpectGolden(harness, "font-picker", "app-choosers");
}

TEST(FontPicker, EmptyHugeAndStrangeListsAndSizes)
{
    UITestHarness harness;
    Ref<UIView> parent = UIView::Create({ 0, 0, 320, 480 });
    harness.window().addSubview(parent);
    Ref<FontPicker> picker = FontPicker::pickerWithParent(*parent);
    // With no rows there is no selected name, and the getter answers null. Setting a name and
    // drawing the wheel must both cope with zero rows as well.
    picker->setFontNames({});
    EXPECT_EQ(picker->selectedFontName(), nullptr);
    picker->setSelectedFontName(*String::Create(u"Arial"));
    harness.render(1);

    // A hundred thousand rows cycle through 26 names, from Face A to Face Z, so each name occurs
    // thousands of times. Face C sits at 2, 28, 54 and so on; the check compares the text and
    // leaves open which of the duplicates is selected.
    std::vector<Ref<String>> many;
    for (int i = 0; i < 100000; ++i)
        many.push_back(String::Create(u"Face " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26))));
    // The last row mixes control characters, a newline and a lone high surrogate, which is not
    // valid UTF-16. The letter n is no hex digit, so the \xD800 escape ends before it.
    many.push_back(String::Create(std::u16string(u"Bad\u0001\u0007\n\xD800name")));
    picker->setFontNames(std::move(many));
    picker->setSelectedFontName(*String::Create(u"Face C"));
    EXPECT_EQ(picker->selectedFontName()->Str(), u"Face C");
    harness.render(1);

    // Row 0 is not a number, row 1 is plain, row 2 has a leading space and row 3 is far above the
    // largest 32-bit int, 2147483647. Choosing size 12 has to get past the unreadable row 0 to
    // reach row 1.
    picker->setFontSizes(Names({ u"abc", u"12", u" 9", u"99999999999999" }));
    picker->setSelectedFontSize(12);
    EXPECT_EQ(picker->selectedFontSize(), 12);
    // Component 1 is the size wheel. Rows are selected directly here because no size passed to
    // setSelectedFontSize could name this text.
    picker->pickerView().selectRow(0, 1, false);
    EXPECT_EQ(picker->selectedFontSize(), 0) << "a size that is not a number reads as none";
    // The value too large for an int must read as 0, the same answer as for text, and not as a
    // wrapped or clamped number.
    picker->pickerView().selectRow(3, 1, false);
    EXPECT_EQ(picker->selectedFontSize(), 0);
}

// Counts the reports in each direction separately, so a test can tell a step that moved the number
// from one that was ignored.
struct StepperDelegate : NumberUpDownViewDelegate {
    int up = 0, down = 0;
    void increasedTappedOnNumberUpDownView(NumberUpDownView&) override { ++up; }
    void decreasedTappedOnNumberUpDownView(NumberUpDownView&) override { ++down; }
};

TEST(NumberUpDownView, TapsStepWithinTheBoundsAndTellTheDelegate)
{
    UITestHarness harness;
    Ref<NumberUpDownView> stepper = NumberUpDownView::initAtPoint({ 20, 20 });
    // initAtPoint takes a position alone; the stepper supplies its own 80 by 70 size. Its frame
    // therefore runs from y 20 to 90, which puts the taps at 25 and 30 in the upper half and the
    // tap at 80 in the lower half.
    EXPECT_EQ(stepper->frame(), (GraphicsRect { 20, 20, 80, 70 }));
    harness.window().addSubview(stepper);
    StepperDelegate delegate;
    stepper->setDelegate(&delegate);
    EXPECT_EQ(NumberUpDownView::numberText(stepper->number(), 0), "0");
    // The number starts at 0 and stops at 5, so the sixth tap has nowhere to go. Five reports for
    // six taps show that a blocked step is silent.
    for (int i = 0; i < 6; ++i)
        harness.tap({ 60, 30 });
    EXPECT_EQ(stepper->number(), 5);
    EXPECT_EQ(delegate.up, 5);
    EXPECT_FALSE(stepper->canIncrease());
    harness.tap({ 60, 80 });
    EXPECT_EQ(stepper->number(), 4);
    EXPECT_EQ(delegate.down, 1);

    // A step past the bound stops at it; one that cannot move says nothing.
    stepper->setNumber(4.5);
    // 4.5 + 1 would be 5.5, which is cut to the upper bound of 5. In the same way 0.5 - 1 below
    // ends at 0 and not at -0.5.
    stepper->increase();
    EXPECT_EQ(stepper->number(), 5);
    stepper->setNumber(0.5);
    stepper->decrease();
    EXPECT_EQ(stepper->number(), 0);
    // Earlier steps have already been counted, so the count is saved here and compared after a
    // step down from 0, which must not add to it.
    const int downs = delegate.down;
    stepper->decrease();
    EXPECT_EQ(delegate.down, downs);

    // Ten to fifteen in five taps, as a font size.
    stepper->setMin(1);
    // The upper bound has to be raised before the taps: with the earlier limit of 5, a step up
    // from 10 could not reach 15.
    stepper->setMax(72);
    stepper->setNumber(10);
    for (int i = 0; i < 5; ++i)
        harness.tap({ 60, 25 });
    EXPECT_EQ(stepper->number(), 15);
}

TEST(NumberUpDownView, HostileBoundsStepsNumbersAndSuffixes)
{
    // Both expected results start from number, because the loop sets it again between the step up
    // and the step down.
    struct Case {
        double number, min, max, increment;
        double afterUp, afterDown;
    };
    const double big = 1e300;
    // Steps of zero, less than zero or NaN leave 2 alone in both directions. At 1e300 adding or
    // taking 1 gives the same double, so the number stays there, even though it is far above the
    // maximum of 5. In the last row 2 + 1e300 rounds to the maximum itself, while 2 - 1e300 is cut
    // to the minimum, 0.
    const Case cases[] = {
        { 2, 5, 1, 1, 2, 2 }, // min above max: neither bound can be met
        { 2, 0, 5, 0, 2, 2 },
        { 2, 0, 5, -1, 2, 2 },
        { 2, 0, 5, kStepNaN, 2, 2 },
        { big, 0, 5, 1, big, big }, // a step lost in the rounding moves nothing
        { 2, 0, big, big, big, 0 },
    };
    for (const Case& c : cases) {
        // A new stepper and delegate for each case keep the report counts starting from zero and
        // carry no bounds over from the case before.
        Ref<NumberUpDownView> stepper = NumberUpDownView::initWithFrame({ 0, 0, 80, 70 });
        StepperDelegate delegate;
        stepper->setDelegate(&delegate);
        stepper->setMin(c.min);
        stepper->setMax(c.max);
        stepper->setIncrement(c.increment);
        // Setting a number does not force it into the bounds: the case with 1e300 and a maximum of
        // 5 relies on the number being kept as given.
        stepper->setNumber(c.number);
        stepper->increase();
        EXPECT_EQ(stepper->number(), c.afterUp) << c.number << " " << c.increment;
        // The expected count is derived from the table: one report if the number changed, none if
        // it did not. The row with 2 and a step of 0 therefore expects 0, and the last row expects
        // 1.
        EXPECT_EQ(delegate.up, c.afterUp != c.number ? 1 : 0);
        stepper->setNumber(c.number);
        stepper->decrease();
        EXPECT_EQ(stepper->number(), c.afterDown) << c.number << " " << c.increment;
        EXPECT_EQ(delegate.down, c.afterDown != c.number ? 1 : 0);
    }
    Ref<NumberUpDownView> nan = NumberUpDownView::initWithFrame({ 0, 0, 80, 70 });
    // Neither direction may turn NaN into a bound. Comparisons with NaN are false, so a clamp
    // written carelessly could do just that.
    nan->setNumber(kStepNaN);
    nan->increase();
    nan->decrease();
    EXPECT_TRUE(std::isnan(nan->number()));

    struct Text {
        double number;
        int places;
        const char* text;
    };
    // Exact halves go to the even digit: 2.5 gives 2, 3.5 gives 4, 0.25 gives 0.2 and 0.75 gives
    // 0.8. Trailing zeros are dropped, a result of zero carries no minus sign and NaN gives empty
    // text. Negative places count as none, so 1.5 gives 2. Asking for 20 places still gives 0.1,
    // without the digits of its binary rounding error.
    const Text texts[] = { { 2.5, 0, "2" }, { 3.5, 0, "4" }, { 1.20, 2, "1.2" }, { 0.25, 1, "0.2" }, { 0.75, 1, "0.8" },
        { -0.0, 0, "0" }, { -0.4, 0, "0" }, { 12, 3, "12" }, { kStepNaN, 2, "" }, { 0.1, 20, "0.1" },
        { 1.5, -3, "2" } };
    for (const Text& t : texts)
        EXPECT_EQ(NumberUpDownView::numberText(t.number, t.places), t.text) << t.number << " " << t.places;
    // 1e300 has 301 digits before the point. -1e308 has 309 and a minus sign, which makes 310, and
    // its 20 decimal places are zeros that are dropped. A short fixed buffer would not hold
    // either.
    EXPECT_EQ(NumberUpDownView::numberText(1e300, 0).size(), 301u);
    EXPECT_EQ(NumberUpDownView::numberText(-1e308, 20).size(), 310u);

    UITestHarness harness;
    Ref<NumberUpDownView> wide = NumberUpDownView::initAtPoint({ 0, 0 });
    // Ten thousand suffix characters beside a number of 301 digits, in a view 80 wide: layout and
    // drawing have to finish and the render has to report success.
    Ref<String> longSuffix = String::Create(std::u16string(10000, u'x'));
    wide->setSuffix(longSuffix.get());
    wide->setNumber(1e300);
    wide->setDecimalPlaces(20);
    harness.window().addSubview(wide);
    EXPECT_TRUE(harness.render(1));
}

TEST(NumberUpDownView, PicturesAtBothBoundsWithASuffix)
{
    UITestHarness harness;
    Ref<UIView> page = UIView::Create({ 0, 0, 200, 90 });
    page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    harness.window().addSubview(page);
    // Each stepper is 80 wide, so they cover x 10 to 90 and 110 to 190 on the page of 200 without
    // touching. The first rests at 0 with a suffix, the second at 5 without one, so a single
    // picture shows both blocked directions.
    Ref<NumberUpDownView> low = NumberUpDownView::initAtPoint({ 10, 10 });
    Ref<NumberUpDownView> high = NumberUpDownView::initAtPoint({ 110, 10 });
    Ref<String> pt = String::Create(u"pt");
    low->setSuffix(pt.get());
    high->setNumber(5);
    page->addSubview(low);
    page->addSubview(high);
    EXPECT_FALSE(low->canDecrease());
    EXPECT_FALSE(high->canIncrease());
    controls_test::ExpectGolden(harness, "number-steppers", "app-choosers");
}

// Records the value at each exit. It can also own the chooser through freeOnExit, which lets a
// test destroy the chooser from inside its own callback.
struct ListTarget : Object {
    std::vector<int32_t> values;
    RefPtr<GenericChooserViewController> freeOnExit;
    static void exited(Object* target, GenericChooserViewController& chooser)
    {
        // The callback receives a plain Object, so the cast is right only while the tests register
        // a ListTarget together with this function.
        auto* self = static_cast<ListTarget*>(target);
        self->values.push_back(chooser.value());
        // This may release the last hold on the chooser. Its value is therefore read first, and
        // the reference must not be used after this line.
        self->freeOnExit = nullptr;
    }
};

// The show flag decides the answer about accessory buttons and can be changed in the middle of a
// test. Tapped rows are kept by their text, in the order of the taps.
struct ListDelegate : GenericChooserViewControllerDelegate {
    bool show = false;
    std::vector<std::u16string> tapped;
    bool shouldShowAccessoryButtonInGenericChooserViewController(GenericChooserViewController&) override
    {
        return show;
    }
    void accessoryButtonWasTapped(SelectionObject& row, GenericChooserViewController&) override
    {
        tapped.push_back(row.desc().Str());
    }
};

Ref<SelectionObject> Row(const char16_t* text, int32_t value, const char16_t* link = nullptr)
{
    // Without a link the row gets a null url, which differs from an empty one. The local holds the
    // string until the row has been made.
    RefPtr<String> url = link ? RefPtr<String>(String::Create(link)) : nullptr;
    return SelectionObject::selectionObjectWithName(*String::Create(text), value, url.get());
}

Ref<SelectionObject> Heading(const char16_t* title)
{
    return SelectionObject::selectionObjectWithSectionName(*String::Create(title));
}

TEST(GenericChooserViewController, SectionsFromHeadingRows)
{
    // counts holds the expected number of rows in each section, so its length is also the expected
    // number of sections.
    struct Case {
        const char* name;
        std::vector<Ref<SelectionObject>> rows;
        std::vector<long> counts;
    };
    std::vector<Case> cases;
    cases.push_back({ "no headings", { Row(u"a", 1), Row(u"b", 2) }, { 2 } });
    // Once there is a heading, rows in front of the first one belong to no section. The row with
    // value 9 must be neither counted nor returned by a lookup.
    cases.push_back({ "rows before the first heading", { Row(u"hidden", 9), Heading(u"H"), Row(u"a", 1) }, { 1 } });
    cases.push_back({ "two headings together", { Heading(u"H1"), Heading(u"H2"), Row(u"a", 1) }, { 0, 1 } });
    cases.push_back({ "a heading last", { Heading(u"H1"), Row(u"a", 1), Heading(u"H2") }, { 1, 0 } });
    // An empty list still gives one section with no rows, whereas the two headings of the next
    // case give two empty sections.
    cases.push_back({ "no rows", {}, { 0 } });
    cases.push_back({ "only headings", { Heading(u"H1"), Heading(u"H2") }, { 0, 0 } });
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
        chooser->setSelections(c.rows);
        ASSERT_TRUE(chooser->view());
        UITableView& table = *chooser->myTableView();
        ASSERT_EQ(chooser->numberOfSectionsInTableView(table), static_cast<long>(c.counts.size()));
        for (size_t s = 0; s < c.counts.size(); ++s) {
            EXPECT_EQ(chooser->numberOfRowsInSection(table, static_cast<long>(s)), c.counts[s]);
            for (long r = 0; r < c.counts[s]; ++r) {
                SelectionObject* row = chooser->objectAtIndexPath({ static_cast<long>(s), r });
                ASSERT_TRUE(row);
                EXPECT_FALSE(row->heading());
                EXPECT_NE(row->desc().Str(), u"hidden");
            }
            // An index equal to the row count is one past the end and must give null. For an empty
            // section this is row 0.
            EXPECT_EQ(chooser->objectAtIndexPath({ static_cast<long>(s), c.counts[s] }), nullptr);
        }
        EXPECT_EQ(chooser->objectAtIndexPath({ -1, 0 }), nullptr);
        EXPECT_EQ(chooser->objectAtIndexPath({ 0, -1 }), nullptr);
        // Indexes far outside the table must be ignored by the actions as well as by the lookups;
        // reaching the next case is the check.
        chooser->selectRow({ 99, 99 });
        chooser->tapAccessory({ 99, 0 });
    }
    // Headings only: one untitled section of the headings.
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    // With headers only, positions count the headings alone: row 1 is H2, although H2 is element 3
    // of the list. Row 5 is past both headings and gives the list's first element, x, where the
    // sectioned form gives null.
    chooser->setSelections({ Row(u"x", 0), Heading(u"H1"), Row(u"a", 1), Heading(u"H2") });
    chooser->setHeadersOnlyOnFirstPage(true);
    ASSERT_TRUE(chooser->view());
    EXPECT_EQ(chooser->numberOfSectionsInTableView(*chooser->myTableView()), 1);
    EXPECT_EQ(chooser->numberOfRowsInSection(*chooser->myTableView(), 0), 2);
    EXPECT_EQ(chooser->objectAtIndexPath({ 0, 1 })->desc().Str(), u"H2");
    EXPECT_EQ(chooser->objectAtIndexPath({ 0, 5 })->desc().Str(), u"x");
    EXPECT_EQ(chooser->getNumberOfHeaders(), 2);
}

TEST(GenericChooserViewController, AccessoriesExitActionsAndHelpLinks)
{
    UITestHarness harness;
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    Ref<ListTarget> target = adoptRef(new ListTarget());
    ListDelegate delegate;
    // The value 2 belongs to AVERAGE, which is row 1 because the heading takes no row number in
    // the table.
    chooser->setValue(2);
    chooser->setExitPageTarget(target.get());
    chooser->setExitPageAction(&ListTarget::exited);
    chooser->setDelegate(&delegate);
    chooser->setSelections({ Heading(u"Sums"), Row(u"SUM", 1, u"https://help.example/sum"), Row(u"AVERAGE", 2, u"x"),
        Row(u"COUNT", 3, u"not a link"), Row(u"MAX", 4) });
    harness.window().setRootViewController(chooser.get());
    harness.advance(1);
    using A = UITableViewCellAccessoryType;
    EXPECT_EQ(chooser->accessoryForRow(*chooser->objectAtIndexPath({ 0, 0 })), A::kDetailDisclosureButton);
    EXPECT_EQ(chooser->accessoryForRow(*chooser->objectAtIndexPath({ 0, 1 })), A::kCheckmark) << "tick before link";
    EXPECT_EQ(chooser->accessoryForRow(*chooser->objectAtIndexPath({ 0, 3 })), A::kNone);
    // MAX has no link, so its button now comes from the delegate's answer alone.
    delegate.show = true;
    EXPECT_EQ(chooser->accessoryForRow(*chooser->objectAtIndexPath({ 0, 3 })), A::kDetailDisclosureButton);
    // No row has the value -1, so the tick must vanish and not stay on the row that had it.
    chooser->setValue(-1);
    for (long r = 0; r < 4; ++r)
        EXPECT_NE(chooser->accessoryForRow(*chooser->objectAtIndexPath({ 0, r })), A::kCheckmark);

    // Every tap reports, the ticked row's too.
    chooser->setValue(2);
    chooser->didSelectRowAtIndexPath(*chooser->myTableView(), { 0, 1 });
    chooser->didSelectRowAtIndexPath(*chooser->myTableView(), { 0, 1 });
    chooser->didSelectRowAtIndexPath(*chooser->myTableView(), { 0, 3 });
    EXPECT_EQ(target->values, (std::vector<int32_t> { 2, 2, 4 }));

    // The list of opened links is shared by the whole process, so it is emptied before anything is
    // counted. Of the three taps below, the two on SUM open its link, the second marked as in a
    // popover. COUNT has text that is no link: the delegate hears of it but nothing opens, which
    // gives two links and three reports.
    ChooserHelp::clearOpenedLinks();
    chooser->tapAccessory({ 0, 0 });
    chooser->setViewInPopover(true);
    chooser->tapAccessory({ 0, 0 });
    chooser->tapAccessory({ 0, 2 });
    ASSERT_EQ(ChooserHelp::openedLinks().size(), 2u);
    EXPECT_EQ(ChooserHelp::openedLinks()[0].url, u"https://help.example/sum");
    EXPECT_FALSE(ChooserHelp::openedLinks()[0].inPopover);
    EXPECT_TRUE(ChooserHelp::openedLinks()[1].inPopover);
    EXPECT_EQ(delegate.tapped, (std::vector<std::u16string> { u"SUM", u"SUM", u"COUNT" }));
    // In order: no colon, nothing before the colon, a scheme starting with a digit, nothing after
    // the colon, a space in the scheme, a space after it, and a control character. The message
    // narrows each character to a byte, which suits these ASCII strings.
    for (const char16_t* bad : { u"x", u":", u"1http://a", u"http:", u"ht tp://a", u"http://a b", u"http://a\u0001" })
        EXPECT_FALSE(ChooserHelp::isLink(bad)) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
    EXPECT_TRUE(ChooserHelp::isLink(u"mailto:help@example.org"));

    // A delegate that goes away is forgotten first; the detail tap then
    // still opens the link.
    chooser->setDelegate(nullptr);
    chooser->tapAccessory({ 0, 0 });
    EXPECT_EQ(ChooserHelp::openedLinks().size(), 3u);

    // The one-wheel picker lists every element, headings included.
    Ref<UIPickerView> wheel = UIPickerView::Create({ 0, 0, 320, 216 });
    EXPECT_EQ(chooser->numberOfComponentsInPickerView(*wheel), 1);
    // One heading and four rows make five, so wheel row 2 is AVERAGE, while the table has it at
    // row 1. Row 5 is one past the end and has no title.
    EXPECT_EQ(chooser->numberOfRowsInComponent(*wheel, 0), 5);
    EXPECT_EQ(chooser->titleForRow(*wheel, 0, 0), std::u16string(u"Sums"));
    EXPECT_EQ(chooser->titleForRow(*wheel, 5, 0), std::nullopt);
    wheel->setDataSource(chooser.get());
    wheel->setDelegate(chooser.get());
    wheel->selectRow(2, 0, false);
    // The chooser leaves the window before the page goes in, so that the picture shows the wheel
    // alone on white.
    harness.window().setRootViewController(nullptr);
    Ref<UIView> page = UIView::Create(harness.window().bounds());
    page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    harness.window().addSubview(page);
    page->addSubview(wheel);
    controls_test::ExpectGolden(harness, "generic-chooser-wheel", "app-choosers");
    // The harness is declared first and goes last, and its window still holds the wheel through
    // the page. The wheel is unhooked here so that it does not point at a chooser that has already
    // gone.
    wheel->setDataSource(nullptr);
    wheel->setDelegate(nullptr);
    harness.window().setRootViewController(nullptr);
}

TEST(GenericChooserViewController, FreedInsideItsExitActionAndEveryValue)
{
    Ref<ListTarget> target = adoptRef(new ListTarget());
    RefPtr<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    chooser->setExitPageTarget(target.get());
    chooser->setExitPageAction(&ListTarget::exited);
    std::vector<Ref<SelectionObject>> rows;
    // The ends of the 32-bit range and -1 are ordinary values here, so none of them may be taken
    // as a mark for no choice. Row 0 carries the smallest one.
    for (int32_t value : { std::numeric_limits<int32_t>::min(), -1, 0, 1, std::numeric_limits<int32_t>::max() })
        rows.push_back(Row(u"v", value));
    chooser->setSelections(rows);
    ASSERT_TRUE(chooser->view());
    // The target takes a hold and the test then drops its own, so the exit action releases the
    // last one while didSelectRowAtIndexPath is still running. The raw pointer is good up to that
    // call and must not be used after it, which is why the check reads the target.
    target->freeOnExit = chooser;
    GenericChooserViewController* raw = chooser.get();
    chooser = nullptr;
    raw->didSelectRowAtIndexPath(*raw->myTableView(), { 0, 0 });
    EXPECT_EQ(target->values, (std::vector<int32_t> { std::numeric_limits<int32_t>::min() }));
}

TEST(GenericChooserViewController, AMillionRowsUnderHeadingsAreLookedUpWithoutWalking)
{
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    // The list is filled in place through the reference, before the view is loaded. 1000 headings
    // and 1000 times 1000 rows make the 1001000 elements reserved.
    std::vector<Ref<SelectionObject>>& rows = chooser->selections();
    rows.reserve(1001000);
    for (int h = 0; h < 1000; ++h) {
        rows.push_back(Heading(u"H"));
        for (int r = 0; r < 1000; ++r)
            rows.push_back(Row(u"r", h * 1000 + r));
    }
    ASSERT_TRUE(chooser->view());
    UITableView& table = *chooser->myTableView();
    EXPECT_EQ(chooser->numberOfSectionsInTableView(table), 1000);
    // The clock starts once the list and the view are built, so the limit applies to the lookups
    // and not to the setup.
    const auto start = std::chrono::steady_clock::now();
    int64_t sum = 0;
    // Steps of 97 visit rows 0 to 970, 11 in each section and 11000 altogether. Row r of section s
    // was given the value s * 1000 + r, so each correct lookup adds 0; section 2, row 97 must hold
    // 2097.
    for (long s = 0; s < 1000; ++s)
        for (long r = 0; r < 1000; r += 97)
            sum += chooser->objectAtIndexPath({ s, r })->value() - (s * 1000 + r);
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(chooser->numberOfRowsInSection(table, 999), 1000);
    // Generous: a walk of the array per lookup would take minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(GenericChooserViewController, PictureOfAChooserWithHeadings)
{
    UITestHarness harness;
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controller();
    // Ticks Avenir. Arial stays bare and Courier New has a link, so the picture holds the three
    // kinds of accessory under two headings.
    chooser->setValue(2);
    chooser->setSelections({ Heading(u"A"), Row(u"Arial", 1), Row(u"Avenir", 2), Heading(u"C"),
        Row(u"Courier New", 3, u"https://help.example/c") });
    harness.window().setRootViewController(chooser.get());
    harness.advance(1);
    controls_test::ExpectGolden(harness, "generic-chooser", "app-choosers");
    harness.window().setRootViewController(nullptr);
}

} // namespace
} // namespace kelmo
