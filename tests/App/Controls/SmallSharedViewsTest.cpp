// The shared busy overlay, cells, text alert, private bar item and divider
// driven through the UI test harness, their pictures against golden PNGs
// by the graphics layer's edge-pixel rule (RasterCompare.h), and the app's
// popover base. Regenerate the goldens with
//   KELMO_UPDATE_GOLDEN=1 build/test/tests/ControlsTests

#include "App/Classes/Animations/Jub/PopoverClasses.h"
#include "App/Classes/UI/Choosers/SmallSharedViews.h"
#include "App/Classes/UI/EditorBase/EditorAlertPanel.h"

#include "Graphics/RasterCompare.h"
#include "Platform/Foundation/Unicode.h"
#include "Platform/UI/UILabel.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace kelmo {
namespace {

// Not-a-number and infinity serve as frame values that no layout arithmetic can use.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The name goes into both the golden file names and the test names, so it must be unique and hold
// only letters, digits or underscores. The function pointer delays building the profile until a
// test calls it.
struct Profile {
    const char* name;
    UIScreenProfile (*make)();
};
const Profile kProfiles[] = { { "phone", &UIScreenProfile::Phone }, { "pad", &UIScreenProfile::Tablet } };

// Renders the window at both scales and either compares each picture with its golden or, in update
// mode, writes it as the golden. A failed ASSERT leaves only this function, so the calling test
// goes on to its next picture.
void ExpectGolden(UITestHarness& harness, const std::string& stem)
{
    // Goldens live in the source tree; the renders and diff pictures go to the build tree.
    const std::filesystem::path golden = std::filesystem::path(KELMO_TEST_SOURCE_DIR) / "App" / "Controls" / "golden";
    const std::filesystem::path out = std::filesystem::path(KELMO_BINARY_DIR) / "app-controls";
    std::filesystem::create_directories(out);
    // Only the variable's presence counts, so setting it to 0 also turns updating on.
    const bool update = std::getenv("KELMO_UPDATE_GOLDEN") != nullptr;
    for (int scale : { 1, 2 }) {
        SCOPED_TRACE(stem + " at " + std::to_string(scale));
        const std::string name = stem + "@" + std::to_string(scale) + "x.png";
        RefPtr<GraphicsContext> image = harness.render(scale);
        ASSERT_TRUE(image);
        // Written before the comparison, so a failure leaves the actual picture to look at, even
        // where there is no golden yet.
        ASSERT_TRUE(image->WritePNG((out / name).string()));
        if (update) {
            // Update mode compares nothing; a run with it on says nothing about whether the
            // pictures changed.
            ASSERT_TRUE(image->WritePNG((golden / name).string()));
            continue;
        }
        const RasterCompare::RGBImage expected = RasterCompare::ReadPNG(golden / name);
        // A golden that could not be read shows up as an image without width, and stops here with
        // the hint instead of a confusing difference count.
        ASSERT_GT(expected.width, 0) << "no golden " << name << "; regenerate with KELMO_UPDATE_GOLDEN=1";
        const RasterCompare::Counts counts = RasterCompare::Compare(
            RasterCompare::FromContext(*image), expected, out / (stem + "@" + std::to_string(scale) + "x-diff.png"));
        EXPECT_EQ(counts.strict, 0) << "see " << (out / name) << " and its -diff.png";
    }
}

// A white page under the views, so the dimming shows.
Ref<UIView> Page(UITestHarness& harness)
{
    Ref<UIView> page = UIView::Create(harness.window().bounds());
    page->setBackgroundColor(GraphicsColor { 1, 1, 1, 1 });
    harness.window().addSubview(page);
    Ref<UILabel> words = UILabel::Create({ 20, 40, 280, 30 });
    words->setText(u"Quarterly figures");
    page->addSubview(words);
    return page;
}

// Counts the view itself and everything below it, so a second label would be found at whatever
// depth it was added.
size_t CountTag(UIView& view, long tag)
{
    size_t count = view.tag() == tag ? 1 : 0;
    for (UIView* child : view.subviews())
        count += CountTag(*child, tag);
    return count;
}

TEST(ActivityScreen, IsADimmedHiddenLayerWithASpinnerCentred)
{
    UITestHarness harness;
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame({ 0, 0, 320, 480 });
    harness.window().addSubview(busy);
    // The overlay is hidden from the start; whoever wants it seen must call setHidden(false), as
    // the picture tests do.
    EXPECT_TRUE(busy->isHidden());
    EXPECT_DOUBLE_EQ(busy->alpha(), 0.7);
    EXPECT_EQ(busy->autoresizingMask(), 45u);
    ASSERT_TRUE(busy->backgroundColor());
    EXPECT_EQ(busy->backgroundColor()->red + busy->backgroundColor()->green + busy->backgroundColor()->blue, 0);
    UIActivityIndicatorView* spinner = busy->indicator();
    ASSERT_TRUE(spinner);
    // Centred in 320 x 480: (320 - 48) / 2 = 136 and (480 - 48) / 2 = 216.
    EXPECT_EQ(spinner->frame(), (GraphicsRect { 136, 216, 48, 48 }));
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), UIActivityIndicatorViewStyle::kWhiteLarge);
    // It already spins while the overlay is hidden, so showing the overlay takes no further call.
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->autoresizingMask(), 45u);
    EXPECT_EQ(busy->label(), nullptr);
}

TEST(ActivityScreen, TheLabelIsMadeOnTheFirstNonEmptyTextAndOnlyOnce)
{
    // The number of labels expected in the overlay after the text is set, and the label's text; a
    // null text means there is no label to look at yet.
    struct Step {
        const char* text;
        size_t labels;
        const char16_t* shown;
    };
    // The first empty text makes no label. The later one, after "Saving", empties the label but
    // keeps it, and "Done" uses it again, so the count stays at 1.
    const Step steps[] = { { "", 0, nullptr }, { "Opening…", 1, u"Opening…" }, { "Saving", 1, u"Saving" },
        { "", 1, u"" }, { "Done", 1, u"Done" } };
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame({ 0, 0, 320, 480 });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        busy->setActionText(step.text);
        EXPECT_EQ(busy->actionText(), step.text);
        EXPECT_EQ(CountTag(*busy, ActivityScreen::kLabelTag), step.labels);
        if (step.shown) {
            ASSERT_TRUE(busy->label());
            EXPECT_EQ(busy->label()->text(), step.shown);
        }
    }
    UILabel* label = busy->label();
    ASSERT_TRUE(label);
    // Directly below the spinner, as wide as the overlay, one line high.
    EXPECT_EQ(label->frame().x, 0);
    // The spinner's top at 216 plus its height of 48 puts the line at 264.
    EXPECT_EQ(label->frame().y, 216 + 48);
    EXPECT_EQ(label->frame().width, 320);
    EXPECT_GT(label->frame().height, 20);
    EXPECT_LT(label->frame().height, 40);
    EXPECT_EQ(label->textAlignment(), StringDrawing::Alignment::kCenter);
    // Three channels adding up to 3 means white, which reads against the dimmed background.
    EXPECT_EQ(label->textColor().red + label->textColor().green + label->textColor().blue, 3);
    EXPECT_DOUBLE_EQ(label->font().pointSize(), 24);

    // An overlay away from its parent's corner keeps the line under its
    // own spinner.
    Ref<ActivityScreen> inset = ActivityScreen::initWithFrame({ 30, 200, 240, 160 });
    // The label's frame is in the overlay's own coordinates, so the overlay's origin of 30, 200
    // must not enter into it. The spinner's top is (160 - 48) / 2 = 56, and the line starts at 56
    // + 48 = 104.
    inset->setActionText("Saving");
    ASSERT_TRUE(inset->label());
    EXPECT_EQ(inset->label()->frame().x, 0);
    EXPECT_EQ(inset->label()->frame().y, 56 + 48);
    EXPECT_EQ(inset->label()->frame().width, 240);
}

TEST(ActivityScreen, HostileFramesAndTextsAreHarmless)
{
    // A frame that is not a number, one with infinite sizes and one with negative sizes must all
    // end with a finite origin and a size of 0 x 0.
    for (GraphicsRect frame : { GraphicsRect { kNaN, kNaN, kNaN, kNaN }, GraphicsRect { 0, 0, kInf, -kInf },
             GraphicsRect { -5, -5, -100, -100 } }) {
        Ref<ActivityScreen> busy = ActivityScreen::initWithFrame(frame);
        const GraphicsRect got = busy->frame();
        EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y));
        EXPECT_EQ(got.width, 0);
        EXPECT_EQ(got.height, 0);
        // The label is placed from the spinner's position, so this checks that no bad value gets
        // through to it on an overlay of no size.
        busy->setActionText("x");
        ASSERT_TRUE(busy->label());
        EXPECT_TRUE(std::isfinite(busy->label()->frame().y));
    }
    UITestHarness harness;
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame(harness.window().bounds());
    harness.window().addSubview(busy);
    busy->setHidden(false);
    // 1 << 20 is 1,048,576 characters without a space, so there is nowhere to break the line.
    const std::string huge(1 << 20, 'w');
    // The clock covers both setting the text and drawing it, since either could be the slow part.
    // The limit is wide, meant to catch runaway work and not to measure speed.
    const auto start = std::chrono::steady_clock::now();
    busy->setActionText(huge);
    ASSERT_TRUE(harness.render(1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_TRUE(busy->label());
    // The text stays on one line as wide as the overlay; its length must not stretch the label.
    EXPECT_EQ(busy->label()->numberOfLines(), 1u);
    EXPECT_EQ(busy->label()->frame().width, harness.window().bounds().width);
    // The bytes FF and FE never occur in UTF-8, and C3 at the end lacks the byte that should
    // follow it. They must show as U+FFFD replacement characters, not stop the text from being
    // set.
    busy->setActionText("bad \xff\xfe bytes \xc3");
    EXPECT_NE(busy->label()->text().find(u'\uFFFD'), std::u16string::npos);
    EXPECT_EQ(CountTag(*busy, ActivityScreen::kLabelTag), 1u);
}

TEST(BarButtonItemPrivateEnabled, OnlyThePrivateSetterEnables)
{
    Ref<BarButtonItemPrivateEnabled> item = BarButtonItemPrivateEnabled::itemWithTitle("Keyboard");
    // Seen through its base type, so the calls below show that the override holds for callers that
    // do not know the item's real class.
    UIBarButtonItem& plain = *item;
    struct Step {
        // Which setter is called, the flag it is given and the state expected afterwards.
        bool privately, flag, enabled;
    };
    // The third step is the telling one: the item is enabled, and a public setEnabled(true) turns
    // it off. The public setter thus disables whatever flag it gets, and only the private one
    // follows its flag.
    const Step steps[] = { { false, true, false }, { true, true, true }, { false, true, false }, { true, true, true },
        { true, false, false }, { false, false, false } };
    for (const Step& step : steps) {
        if (step.privately)
            item->setEnabledPrivate(step.flag);
        else
            plain.setEnabled(step.flag); // through the base, as any caller would
        EXPECT_EQ(item->isEnabled(), step.enabled) << step.privately << step.flag;
    }
    int taps = 0;
    Ref<BarButtonItemPrivateEnabled> counted = BarButtonItemPrivateEnabled::itemWithTitle(
        "K", UIBarButtonItem::Style::kPlain, [&](UIBarButtonItem&) { ++taps; });
    // The public call leaves the item disabled, so the tap must not reach the handler; after the
    // private call the same tap counts once.
    counted->setEnabled(true);
    counted->tap();
    EXPECT_EQ(taps, 0);
    counted->setEnabledPrivate(true);
    counted->tap();
    EXPECT_EQ(taps, 1);
}

TEST(LabelTextViewCell, FieldGeometryAndTraits)
{
    struct Case {
        GraphicsRect frame;
        GraphicsRect field;
    };
    // The field is inset 20 at both sides and 30 high, 2 below the middle: for 768 x 60 the width
    // is 768 - 40 = 728 and the top (60 - 30) / 2 + 2 = 17. A width of 30 would leave -10 and is
    // held at 0.
    const Case cases[] = {
        { { 0, 0, 320, 44 }, { 20, 9, 280, 30 } },
        { { 0, 100, 768, 60 }, { 20, 17, 728, 30 } },
        { { 0, 0, 30, 44 }, { 20, 9, 0, 30 } },
        // Refused by the view, which keeps its standard 320 x 44.
        { { kNaN, kNaN, kNaN, kInf }, { 20, 9, 280, 30 } },
    };
    for (const Case& c : cases) {
        Ref<LabelTextViewCell> cell = LabelTextViewCell::initWithStyle(UITableViewCellStyle::kDefault, "name");
        cell->setFrame(c.frame);
        // Called by hand because the cell is in no window and nothing is rendered here that would
        // lay it out.
        cell->layoutSubviews();
        EXPECT_EQ(cell->textField().frame(), c.field) << c.frame.width << "x" << c.frame.height;
    }
    Ref<LabelTextViewCell> cell = LabelTextViewCell::initWithStyle(UITableViewCellStyle::kDefault, "name");
    UITextField& field = cell->textField();
    EXPECT_EQ(field.borderStyle(), UITextBorderStyle::kNone);
    EXPECT_EQ(field.returnKeyType, UIReturnKeyType::kDone);
    EXPECT_EQ(field.autocorrectionType, UITextAutocorrectionType::kNo);
    EXPECT_EQ(field.keyboardType, UIKeyboardType::kDefault);
    EXPECT_EQ(field.clearButtonMode(), UITextFieldViewMode::kWhileEditing);
    // The cell is its own field's delegate, which is how Return reaches the cell in the tests
    // below.
    EXPECT_EQ(field.delegate(), cell.get());
    EXPECT_EQ(field.superview(), &cell->contentView());
    cell->setLabel("File name");
    EXPECT_EQ(cell->label(), "File name");
    // The label appears as the field's placeholder, so the text itself stays empty and a caller
    // never reads the label as typed input.
    EXPECT_EQ(field.placeholder(), u"File name");
    EXPECT_TRUE(field.text().empty());
}

TEST(LabelTextViewCell, TakesTheFocusWhenShownNotWhenMadeAndReturnEnds)
{
    UITestHarness harness;
    Ref<LabelTextViewCell> first = LabelTextViewCell::initWithStyle(UITableViewCellStyle::kDefault, "a");
    Ref<LabelTextViewCell> second = LabelTextViewCell::initWithStyle(UITableViewCellStyle::kDefault, "b");
    // Making a cell must not take the focus, or the last one made would win before it is even
    // shown.
    EXPECT_FALSE(first->textField().isFirstResponder());
    EXPECT_FALSE(second->textField().isFirstResponder());
    first->setFrame({ 0, 60, 320, 44 });
    // Adding the cell to a window is what gives its field the focus; the second cell is never
    // added and so never gets it.
    harness.window().addSubview(first);
    EXPECT_TRUE(first->textField().isFirstResponder());
    EXPECT_FALSE(second->textField().isFirstResponder());
    harness.typeText("Budget");
    EXPECT_EQ(first->textField().text(), u"Budget");
    // Return ends the editing through the cell as delegate, and what was typed stays.
    harness.pressKey(UIKey::kReturn);
    EXPECT_FALSE(first->textField().isFirstResponder());
    EXPECT_EQ(first->textField().text(), u"Budget");
    // Shown again (reused): no second grab of the focus on its own.
    first->removeFromSuperview();
    harness.window().addSubview(first);
    EXPECT_FALSE(first->textField().isFirstResponder());
    // The automatic focus is spent after the first showing, so from then on it has to be asked
    // for.
    first->setFocus();
    EXPECT_TRUE(first->textField().isFirstResponder());
    // Another field's return is not the cell's to end.
    Ref<UITextField> other = UITextField::Create({ 0, 200, 100, 30 });
    harness.window().addSubview(other);
    // The call is still answered with true, but the cell's own field keeps the focus.
    EXPECT_TRUE(first->textFieldShouldReturn(*other));
    EXPECT_TRUE(first->textField().isFirstResponder());
}

// Drops the last hold on the cell inside its own field's callback.
class Dropper : public UITextFieldDelegate {
public:
    // Once the test's own reference is gone, this and the window are what keep the cell alive.
    RefPtr<LabelTextViewCell> cell;
    bool textFieldShouldReturn(UITextField& field) override
    {
        // The answer is kept in a local first: after the two lines below, the cell and its field
        // may be gone, so neither cell nor field may be touched again.
        const bool answer = cell->textFieldShouldReturn(field);
        // Takes away the window's hold while ours still keeps the cell alive through the call;
        // clearing ours comes last.
        cell->removeFromSuperview();
        cell = nullptr;
        return answer;
    }
};

TEST(LabelTextViewCell, FreedInsideItsOwnFieldsCallback)
{
    UITestHarness harness;
    Dropper dropper;
    {
        // The inner scope ends the test's own reference, so the cell can really be freed inside
        // the callback.
        Ref<LabelTextViewCell> cell = LabelTextViewCell::initWithStyle(UITableViewCellStyle::kDefault, "a");
        cell->setFrame({ 0, 60, 320, 44 });
        harness.window().addSubview(cell);
        // Replaces the cell as delegate; Dropper passes the call on to the cell before letting go
        // of it.
        cell->textField().setDelegate(&dropper);
        dropper.cell = cell.get();
    }
    // No setFocus is needed, because the cell's field took the focus when it was added to the
    // window.
    harness.typeText("x");
    harness.pressKey(UIKey::kReturn);
    EXPECT_EQ(dropper.cell, nullptr);
    // Runs time forward and draws once more, so that anything still pending for the freed cell
    // would come up in this test.
    harness.advance(1);
    ASSERT_TRUE(harness.render(1));
}

TEST(MultiSelectTableViewCell, HoldsTheEntryAndServiceWithoutOwningThem)
{
    // Stand-ins at addresses the cell never reads through.
    alignas(8) char entry[8], storage[8];
    auto* sheet = reinterpret_cast<SpreadSheetObject*>(entry);
    auto* service = reinterpret_cast<StorageService*>(storage);
    Ref<MultiSelectTableViewCell> cell = MultiSelectTableViewCell::initWithStyle(UITableViewCellStyle::kSubtitle, "f");
    EXPECT_EQ(cell->sheet(), nullptr);
    EXPECT_EQ(cell->service(), nullptr);
    cell->setSheet(sheet);
    cell->setService(service);
    EXPECT_EQ(cell->sheet(), sheet);
    EXPECT_EQ(cell->service(), service);
    EXPECT_EQ(cell->reuseIdentifier(), "f");
    // Clearing one pointer leaves the other as it was; the two are independent.
    cell->setSheet(nullptr);
    EXPECT_EQ(cell->sheet(), nullptr);
    EXPECT_EQ(cell->service(), service);
}

class Told : public UIAlertViewDelegate {
public:
    // Starts at a value that is no button's index, so a callback that never came cannot pass for a
    // tap on button 0.
    long index = -2;
    void alertViewClickedButtonAtIndex(UIAlertView&, long at) override { index = at; }
};

TEST(UITextAlert, OnePlainFieldAndAtMostOneFurtherButton)
{
    UITestHarness harness;
    Told told;
    const std::string cancel = "Cancel";
    // The titles passed after Cancel, the buttons expected on the alert and whether a failed
    // assertion is expected in the output.
    struct Case {
        std::vector<std::string> others;
        std::vector<std::string> buttons;
        bool reported;
    };
    // With two further titles only the first is used: "Later" is dropped and the drop is reported,
    // yet the alert is still made.
    const Case cases[] = { { {}, { "Cancel" }, false }, { { "OK" }, { "Cancel", "OK" }, false },
        { { "OK", "Later" }, { "Cancel", "OK" }, true } };
    for (const Case& c : cases) {
        // The capture encloses just the construction, so the printed text can only come from
        // there.
        testing::internal::CaptureStdout();
        Ref<UIAlertView> alert = UITextAlert::initWithTitle("Rename", "New title", &told, &cancel, c.others);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(alert->buttonTitles(), c.buttons);
        EXPECT_EQ(printed.find("Assert failed") != std::string::npos, c.reported) << printed;
        EXPECT_EQ(alert->alertViewStyle(), UIAlertViewStyle::kPlainTextInput);
        UITextField* field = UITextAlert::textField(*alert);
        ASSERT_TRUE(field);
        // The helper must hand out the alert's own first field and not another one.
        EXPECT_EQ(field, alert->textFieldAtIndex(0));
        EXPECT_EQ(field->autocapitalizationType, UITextAutocapitalizationType::kSentences);
        EXPECT_EQ(alert->delegate(), &told);
    }
    Ref<UIAlertView> alert = UITextAlert::initWithTitle("Rename", "", &told, &cancel, { "OK" });
    alert->show();
    ASSERT_TRUE(harness.typeIntoAlertField(0, "Q3 report"));
    EXPECT_EQ(UITextAlert::textField(*alert)->text(), u"Q3 report");
    ASSERT_TRUE(harness.tapAlertButton("OK"));
    // Cancel comes first as button 0, so OK reports 1.
    EXPECT_EQ(told.index, 1);
}

TEST(UITextAlert, AMegabyteOfPastedTextIsHandledWhole)
{
    UITestHarness harness;
    const std::string cancel = "Cancel";
    Ref<UIAlertView> alert = UITextAlert::initWithTitle("Rename", "", nullptr, &cancel, { "OK" });
    alert->show();
    UITextField* field = UITextAlert::textField(*alert);
    ASSERT_TRUE(field);
    ASSERT_TRUE(harness.typeIntoAlertField(0, "Q3"));
    // One insertion, as a paste into the off-screen field makes it: a
    // megabyte is taken, anything longer refused whole.
    field->insertText(std::u16string(1 << 20, u'p'));
    // 2 + 1,048,576 = 1,048,578 characters.
    EXPECT_EQ(field->text().size(), 2u + (1u << 20));
    // A copy, so the text after the refused insertion can be compared character by character. One
    // character over the limit must change nothing, not be cut to fit, and must leave a message on
    // stderr.
    const std::u16string before = field->text();
    testing::internal::CaptureStderr();
    field->insertText(std::u16string((1 << 20) + 1, u'q'));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(field->text(), before);
    // The alert still answers its button after a text of this size.
    EXPECT_TRUE(harness.tapAlertButton("OK"));
}

TEST(DividerBar, GradientRunsLeftToRightBetweenItsGreys)
{
    UITestHarness harness;
    Ref<DividerBar> bar = DividerBar::initWithFrame({ 0, 100, 200, 10 });
    harness.window().addSubview(bar);
    RefPtr<GraphicsContext> image = harness.render(1);
    ASSERT_TRUE(image);
    // Row 105 is in the middle of the bar, which covers rows 100 to 109, and 0 and 199 are its
    // outermost columns.
    const GraphicsPixel left = image->GetPixel(0, 105);
    const GraphicsPixel right = image->GetPixel(199, 105);
    // 0.4 of 255 is 102 and 0.43 is about 110; at the right end 0.8 gives 204 and 0.83 about 212.
    // The tolerance is needed because a pixel's centre lies half a pixel inside the gradient's
    // end.
    EXPECT_NEAR(left.red, 0.4 * 255, 2);
    EXPECT_NEAR(left.blue, 0.43 * 255, 2);
    EXPECT_NEAR(right.red, 0.8 * 255, 3);
    EXPECT_NEAR(right.blue, 0.83 * 255, 3);
    EXPECT_EQ(left.alpha, 255);
    // Rising across, the same in every row.
    int previous = -1;
    // Samples ten columns from 0 to 180. Red must never fall from one to the next, and rows 101
    // and 108, near the top and the bottom, must agree exactly.
    for (int x = 0; x < 200; x += 20) {
        const GraphicsPixel p = image->GetPixel(x, 101);
        EXPECT_GE(p.red, previous);
        previous = p.red;
        EXPECT_EQ(p, image->GetPixel(x, 108));
    }
    // A frame with unusable values gives a bar without width, and drawing the window with it in
    // place must still work.
    Ref<DividerBar> odd = DividerBar::initWithFrame({ kNaN, 0, -4, kInf });
    EXPECT_EQ(odd->frame().width, 0);
    harness.window().addSubview(odd);
    EXPECT_TRUE(harness.render(1));
}

// Each test below runs once for each entry of kProfiles and builds its harness from that profile,
// with the profile's name at the end of its golden files.
class PictureTest : public testing::TestWithParam<Profile> { };

TEST_P(PictureTest, BusyOverlayWithAndWithoutText)
{
    UITestHarness harness(GetParam().make());
    Ref<UIView> page = Page(harness);
    Ref<ActivityScreen> busy = ActivityScreen::initWithFrame(harness.window().bounds());
    harness.window().addSubview(busy);
    // The first picture is taken before any text is set. The order matters, since a label once
    // made stays in the overlay.
    busy->setHidden(false);
    ExpectGolden(harness, std::string("busy-") + GetParam().name);
    busy->setActionText("Saving…");
    ExpectGolden(harness, std::string("busy-text-") + GetParam().name);
}

TEST_P(PictureTest, LabelTextCellEmptyAndEditing)
{
    UITestHarness harness(GetParam().make());
    Ref<UIView> page = Page(harness);
    Ref<LabelTextViewCell> cell = LabelTextViewCell::initWithStyle(UITableViewCellStyle::kDefault, "name");
    cell->setFrame({ 0, 100, harness.window().bounds().width, 44 });
    cell->setLabel("File name");
    page->addSubview(cell);
    // Adding the cell to the page in the window gave its field the focus, which has to be given up
    // again for the picture of the empty, idle cell.
    cell->textField().resignFirstResponder();
    harness.advance(0.1);
    ExpectGolden(harness, std::string("cell-empty-") + GetParam().name);
    // The cell takes the focus by itself only once, so the editing picture needs this call before
    // the typing.
    cell->setFocus();
    harness.typeText("Budget 2027");
    ExpectGolden(harness, std::string("cell-editing-") + GetParam().name);
}

// The alert as the editors show it in the window, a title typed into it.
TEST_P(PictureTest, TextAlertWithTypedText)
{
    UITestHarness harness(GetParam().make());
    Ref<UIView> page = Page(harness);
    const std::string cancel = "Cancel";
    Ref<UIAlertView> alert = UITextAlert::initWithTitle("Title", "The document's title", nullptr, &cancel, { "OK" });
    // The alert itself is shown first; the panel is then built on it as its picture in the window.
    alert->show();
    Ref<EditorAlertPanel> panel = EditorAlertPanel::Create(harness.window(), *alert);
    panel->focus();
    ASSERT_TRUE(harness.typeIntoAlertField(0, "Q3 report"));
    ExpectGolden(harness, std::string("alert-typed-") + GetParam().name);
    panel->detach();
    panel->removeFromSuperview();
    alert->dismiss();
}

TEST_P(PictureTest, DividerBar)
{
    UITestHarness harness(GetParam().make());
    Ref<UIView> page = Page(harness);
    // As wide as the window of the profile, so the gradient is stretched differently on phone and
    // pad, and each has its own golden.
    Ref<DividerBar> bar = DividerBar::initWithFrame({ 0, 200, harness.window().bounds().width, 8 });
    page->addSubview(bar);
    ExpectGolden(harness, std::string("divider-") + GetParam().name);
}

// Names the runs by profile, as in Profiles/PictureTest.DividerBar/phone, instead of by index.
INSTANTIATE_TEST_SUITE_P(Profiles, PictureTest, testing::ValuesIn(kProfiles),
    [](const testing::TestParamInfo<Profile>& info) { return std::string(info.param.name); });

class Dismissals : public UIPopoverControllerDelegate {
public:
    // Counts the calls instead of setting a flag, so being told twice would show as well.
    int told = 0;
    void popoverControllerDidDismissPopover(UIPopoverController&) override { ++told; }
};

TEST(BasePopoverController, ShowsFromAViewInAWindowAndSkipsSilentlyOtherwise)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<UIView> anchor = UIView::Create({ 100, 100, 40, 40 });
    harness.window().addSubview(anchor);
    Ref<UIViewController> content = UIViewController::Create();
    Ref<UIPopoverController1> popover = UIPopoverController1::popoverWithContentViewController(content);
    EXPECT_EQ(popover->popoverContentSize(), (GraphicsSize { 320, 480 }));
    // The anchor is in a window, so presenting succeeds and says so in its result.
    EXPECT_TRUE(popover->presentPopoverFromRect(anchor->bounds(), anchor, kUIPopoverArrowDirectionAny, false));
    EXPECT_TRUE(popover->isPopoverVisible());
    popover->dismissPopoverAnimated(false);
    EXPECT_FALSE(popover->isPopoverVisible());

    // The anchor object lives on through our reference, so its bounds can still be read; only its
    // window is gone.
    anchor->removeFromSuperview();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(popover->presentPopoverFromRect(anchor->bounds(), anchor, kUIPopoverArrowDirectionAny, false));
    // A missing window is an ordinary case here: the false result is all the caller gets, without
    // a line on stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(popover->isPopoverVisible());
    // The refused attempt must not leave an entry in the list of shown popovers either.
    EXPECT_TRUE(UIPopoverController::visiblePopovers().empty());
}

TEST(BasePopoverController, NumberedKindsEachTellTheirOwnDelegate)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<UIView> anchor = UIView::Create({ 100, 100, 40, 40 });
    harness.window().addSubview(anchor);
    Dismissals first, second;
    Ref<UIViewController> a = UIViewController::Create();
    Ref<UIViewController> b = UIViewController::Create();
    Ref<UIPopoverController7> one = UIPopoverController7::popoverWithContentViewController(a);
    Ref<UIPopoverController32> two = UIPopoverController32::popoverWithContentViewController(b);
    // The number in the class name is also its constant, checked when compiling.
    static_assert(UIPopoverController7::kPlace == 7 && UIPopoverController32::kPlace == 32);
    one->setDelegate(&first);
    two->setDelegate(&second);
    ASSERT_TRUE(one->presentPopoverFromRect(anchor->bounds(), anchor, kUIPopoverArrowDirectionAny, false));
    // Dismissed as a user would do it, which is the way that tells the delegate. The first popover
    // is gone before the second is presented.
    one->popover().dismissByUser();
    ASSERT_TRUE(two->presentPopoverFromRect(anchor->bounds(), anchor, kUIPopoverArrowDirectionAny, false));
    two->popover().dismissByUser();
    // One each: a popover that also told the other's delegate would leave one of the counts at 2.
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
}

TEST(BasePopoverController, AnchorOrOwnerFreedWhileShown)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    {
        // The scope ends our references to the anchor, the content and the wrapper while the
        // popover is still showing.
        Ref<UIView> anchor = UIView::Create({ 100, 100, 40, 40 });
        harness.window().addSubview(anchor);
        Ref<UIViewController> content = UIViewController::Create();
        Ref<UIPopoverController2> popover = UIPopoverController2::popoverWithContentViewController(content);
        ASSERT_TRUE(popover->presentPopoverFromRect(anchor->bounds(), anchor, kUIPopoverArrowDirectionAny, false));
        // Takes the anchor out of the window too, so the window no longer holds it when the scope
        // ends.
        anchor->removeFromSuperview();
    }
    // The anchor, the content and the app's wrapper are all let go; the
    // shown popover keeps itself until dismissed.
    harness.advance(1);
    ASSERT_TRUE(harness.render(1));
    ASSERT_EQ(UIPopoverController::visiblePopovers().size(), 1u);
    // With the wrapper gone, the popover is reached through the list of visible ones. Dismissing
    // it ends its own hold, and the list must then be empty.
    UIPopoverController::visiblePopovers().back()->dismissByUser();
    EXPECT_TRUE(UIPopoverController::visiblePopovers().empty());
}

} // namespace
} // namespace kelmo
