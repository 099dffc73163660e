// The style chooser, the style tabs, the arrange chooser and the shape,
// picture and chart style panels through the UI test harness: the
// examples' variations and grid, a pick's copy and mask, the bulge on the
// virtual clock, the arrange page's slider, buttons and wrap choices
// (hostile counts, values and a wrap page outliving its chooser), and the
// panels' forwarding, which stops once the frame has left its container.

#include "App/Classes/Adaptors/QuvAdaptors.h"
#include "App/Classes/UI/Choosers/ArrangeObjectChooserView.h"
#include "App/Classes/UI/Choosers/DorvelChartStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelImageStyleViewController.h"
#include "App/Classes/UI/Choosers/DorvelShapeStyleViewController.h"
#include "App/Classes/UI/Choosers/StyleChooserView.h"
#include "App/Classes/UI/Frames/ChartFrameView.h"
#include "App/Classes/UI/Frames/ComplexShapeWithLineFrameView.h"
#include "App/Classes/UI/Frames/ImageFrameView.h"
#include "App/Classes/UI/Frames/RectangleFrameView.h"
#include "App/Classes/UI/Frames/ShapeTextView.h"
#include "App/Classes/iPhone/GenericChooserViewController.h"
#include "App/Controls/ControlsTestSupport.h"
#include "App/Classes/Animations/Jub/TintAdditions.h"
#include "Engine/Document/DocumentContent.h"
#include "Engine/Document/EmbeddedDocument.h"
#include "Engine/Document/Styles/CharacterStyle.h"
#include "Engine/Document/Tree/DocumentPosition.h"
#include "Engine/Document/Tree/Paragraph1.h"
#include "Engine/Document/Tree/Section1.h"
#include "Engine/Document/Tree/TextRun.h"
#include "Engine/DocumentBase/DocumentBase.h"
#include "Engine/OfficeDocument/Charts/KelmoChartBase.h"
#include "Engine/OfficeDocument/Drawing/KelmoDocumentObject.h"
#include "Engine/OfficeDocument/Drawing/KelmoObjectGroup.h"
#include "Engine/OfficeDocument/Shapes/DorvelParallelogram.h"
#include "Engine/OfficeDocument/Shapes/DorvelRectangle.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Engine/OfficeDocument/Shapes/KelmoLine.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoLineStyle.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UISlider.h"
#include "Platform/UI/UITableViewCell.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelmo {
namespace style_panels_test {

// Stands in for the editor behind the arrange page. The setters only write a line to calls and
// leave floating and wrap as they are, so a test fixes what the getters answer before and after a
// change.
struct ArrangeLog final : ArrangeObjectViewDelegate {
    bool floating = true;
    int32_t wrap = 1;
    std::vector<std::string> calls;
    void SetZOrder(uint32_t index) override { calls.push_back("z " + std::to_string(index)); }
    bool IsFloating() override { return floating; }
    // The bool prints as 0 or 1, so SetIsFloating(true, 2) becomes "floating 1 2" and turning
    // floating off with type -1 becomes "floating 0 -1".
    void SetIsFloating(bool on, int32_t type) override
    {
        calls.push_back("floating " + std::to_string(on) + " " + std::to_string(type));
    }
    int32_t GetWrapType() override { return wrap; }
    void SetWrapType(int32_t type) override { calls.push_back("wrap " + std::to_string(type)); }
};

// Records what a style panel forwards to its delegate. The calls that name a frame also push it to
// frames, while a mask call carries none, so frames can be shorter than calls.
struct EditorLog final : DorvelImageStyleViewControllerDelegate {
    std::vector<std::string> calls;
    std::vector<BaseOfficeDocumentFrameView*> frames;
    void propertiesChangedInDorvelShapeStyleViewController(SwitchableViewController&, uint32_t mask) override
    {
        calls.push_back("mask " + std::to_string(mask));
    }
    void SetZOrder(uint32_t position, BaseOfficeDocumentFrameView& frame) override
    {
        calls.push_back("z " + std::to_string(position));
        frames.push_back(&frame);
    }
    void TransparencyChanged(double value, BaseOfficeDocumentFrameView& frame) override
    {
        // The cast cuts off the fraction, so 0.5 is logged as "opacity 50" with no long decimal
        // text to compare.
        calls.push_back("opacity " + std::to_string(int(value * 100)));
        frames.push_back(&frame);
    }
    // This answer and the wrap type 0 below are fixed on purpose: a panel that has stopped asking
    // its delegate gives false and -1 instead, which tells the two states apart.
    bool IsFloating(BaseOfficeDocumentFrameView&) override { return true; }
    void SetIsFloating(bool on, BaseOfficeDocumentFrameView& frame, int32_t type) override
    {
        calls.push_back("floating " + std::to_string(on) + " " + std::to_string(type));
        frames.push_back(&frame);
    }
    int32_t GetWrapType(BaseOfficeDocumentFrameView&) override { return 0; }
    void SetWrapType(int32_t type, BaseOfficeDocumentFrameView& frame) override
    {
        calls.push_back("wrap " + std::to_string(type));
        frames.push_back(&frame);
    }
};

// Counted by reference, unlike the other two logs, because StylePage creates it with adoptRef and
// holds it in a Ref. Each report adds one mask, so the vector's size is the number of picks
// reported.
struct MaskLog final : Object, BorderChooserViewDelegate {
    std::vector<uint32_t> masks;
    void propertiesChangedInBorderChooserView(UITableView&, uint32_t mask) override { masks.push_back(mask); }
};

// Builds a chooser for count stacked objects with the current one at index. The log is handed over
// by address, so callers declare it before the chooser and it goes away after it.
Ref<ArrangeObjectChooserView> Arrange(uint32_t count, uint32_t index, ArrangeLog& log)
{
    Ref<ArrangeObjectChooserView> chooser = ArrangeObjectChooserView::initWithFrame({ 0, 0, 320, 480 });
    chooser->setViewDelegate(&log);
    chooser->SetNumberOfObjectsInZList(count);
    chooser->SetCurrentZOrder(index);
    // The stacking row made, as when it is first shown.
    chooser->cellForRowAtIndexPath(*chooser, { 0, 0 });
    return chooser;
}

// Covers the stacking row: the slider runs from 0 to count - 1, the back button is off at 0, the
// front button is off at the top, and each move reports a whole position.
TEST(ArrangeChooser, StackingRangeButtonsAndSnapping)
{
    UITestHarness harness;
    struct Case {
        // back and front are the expected enabled states of the two buttons. With count 3, index 0
        // allows only front and index 2 only back.
        uint32_t count, index;
        double min, max;
        bool back, front;
    };
    // Counts 1 and 0 both give the range 0 to 0 with both buttons off, so an empty list does not
    // wrap below zero. UINT32_MAX gives a maximum of 4294967294, which a double holds exactly.
    for (const Case& c :
        { Case { 3, 0, 0, 2, false, true }, Case { 3, 2, 0, 2, true, false }, Case { 1, 0, 0, 0, false, false },
            Case { 0, 0, 0, 0, false, false }, Case { UINT32_MAX, 5, 0, double(UINT32_MAX) - 1, true, true } }) {
        SCOPED_TRACE(c.count);
        ArrangeLog log;
        Ref<ArrangeObjectChooserView> chooser = Arrange(c.count, c.index, log);
        ASSERT_TRUE(chooser->slider() && chooser->moveToBottomImageView() && chooser->moveToTopImageView());
        EXPECT_EQ(chooser->slider()->minimumValue(), c.min);
        EXPECT_EQ(chooser->slider()->maximumValue(), c.max);
        EXPECT_EQ(chooser->moveToBottomImageView()->isEnabled(), c.back);
        EXPECT_EQ(chooser->moveToTopImageView()->isEnabled(), c.front);
    }
    // Front twice from the back: 1 then 2, then the front button is off.
    ArrangeLog log;
    Ref<ArrangeObjectChooserView> chooser = Arrange(3, 0, log);
    // The moves are called directly, so the disabled front button cannot hold back the third one.
    // It stays at the top position 2 and still reports, which is why "z 2" is expected twice.
    chooser->moveHigher();
    chooser->moveHigher();
    chooser->moveHigher();
    EXPECT_EQ(log.calls, (std::vector<std::string> { "z 1", "z 2", "z 2" }));
    EXPECT_FALSE(chooser->moveToTopImageView()->isEnabled());
    EXPECT_TRUE(chooser->moveToBottomImageView()->isEnabled());
    log.calls.clear();
    // Snapping, past the range and NaN (the slider ignores NaN).
    for (double value : { 1.4, 1.5, 7.0, -3.0, std::numeric_limits<double>::quiet_NaN() }) {
        // The values give 1.4 to 1, 1.5 up to 2, 7 held at the maximum 2 and -3 at the minimum 0.
        // NaN leaves the slider on that 0, so "z 0" is reported once more.
        chooser->slider()->setValue(value);
        chooser->sliderChanged(*chooser->slider());
    }
    EXPECT_EQ(log.calls, (std::vector<std::string> { "z 1", "z 2", "z 2", "z 0", "z 0" }));
    // Disabled stacking: both buttons off, the slider still reports.
    chooser->setDisableZOrder(true);
    // Position 1 lies in the middle of 0 to 2, where both buttons would normally be on, so finding
    // them off can only come from the disabled stacking.
    chooser->slider()->setValue(1);
    chooser->sliderChanged(*chooser->slider());
    EXPECT_FALSE(chooser->moveToBottomImageView()->isEnabled());
    EXPECT_FALSE(chooser->moveToTopImageView()->isEnabled());
    EXPECT_EQ(log.calls.back(), "z 1");
}

// Checks both directions of the wrap mapping: from the delegate's floating flag and wrap type to a
// text and a choice, and from a choice back to delegate calls.
TEST(ArrangeChooser, WrapChoicesTextsAndSections)
{
    UITestHarness harness;
    ArrangeLog log;
    Ref<ArrangeObjectChooserView> chooser = Arrange(2, 0, log);
    EXPECT_EQ(chooser->numberOfSectionsInTableView(*chooser), 1);
    // The wrap row has a section of its own, which exists only while this option is on. That makes
    // it section 1, after the stacking row in section 0.
    chooser->setShowWrapOption(true);
    EXPECT_EQ(chooser->numberOfSectionsInTableView(*chooser), 2);
    // wrap is the delegate's type and index is the chooser's choice, and the two count
    // differently: type 0 is choice 1, type 1 is choice 3 and type 2 is choice 2.
    struct Text {
        bool floating;
        int32_t wrap;
        std::u16string text;
        int32_t index;
    };
    // When the object is not floating, the wrap type is ignored: type 1 still gives choice 0.
    // Types with no choice of their own, such as 7 and -1, give index -1.
    for (const Text& t :
        { Text { false, 1, u"Inline with text", 0 }, Text { true, 0, u"None", 1 }, Text { true, 1, u"Around", 3 },
            Text { true, 2, u"Above and below", 2 }, Text { true, 7, u"", -1 }, Text { true, -1, u"", -1 } }) {
        log.floating = t.floating;
        log.wrap = t.wrap;
        EXPECT_EQ(chooser->GetWrapOptionText(), t.text);
        EXPECT_EQ(chooser->GetWrapSelectionIndex(), t.index);
    }
    // calls is the exact list expected for one choice, in order, so an extra or swapped delegate
    // call fails as well as a missing one.
    struct Apply {
        bool floating;
        int32_t value;
        std::vector<std::string> calls;
    };
    // An object that is not floating gets its type with SetIsFloating alone, while one already
    // floating gets a SetWrapType too. Choice 3 therefore sends type 1 twice, and choice 0 only
    // turns floating off. Values outside 0 to 3, up to both int32_t limits, send nothing.
    for (const Apply& a : { Apply { false, 2, { "floating 1 2" } }, Apply { true, 2, { "floating 1 2", "wrap 2" } },
             Apply { true, 1, { "floating 1 0", "wrap 0" } }, Apply { true, 3, { "floating 1 1", "wrap 1" } },
             Apply { true, 0, { "floating 0 -1" } }, Apply { true, -1, {} }, Apply { true, 4, {} },
             Apply { true, INT32_MIN, {} }, Apply { true, INT32_MAX, {} } }) {
        SCOPED_TRACE(a.value);
        // The same log serves every case, so it is emptied first and the comparison sees only this
        // choice's calls.
        log.calls.clear();
        log.floating = a.floating;
        chooser->SetWrapAttributesFromWrapTypeChooserValue(a.value);
        EXPECT_EQ(log.calls, a.calls);
    }
}

TEST(ArrangeChooser, WrapPageRowsAndItsExitAfterTheChooserWent)
{
    UITestHarness harness;
    ArrangeLog log;
    log.floating = true;
    log.wrap = 1;
    // Declared outside the loop so that the page of the second pass is still held after its
    // chooser's Ref has ended with the loop body.
    RefPtr<GenericChooserViewController> page;
    for (bool inlineShown : { true, false }) {
        Ref<ArrangeObjectChooserView> chooser = Arrange(2, 0, log);
        chooser->setShowWrapOption(true);
        chooser->setShowInlineWrapOption(inlineShown);
        // Section 1, row 0 is the wrap row. Selecting it makes the chooser build the options page,
        // which wrapPage() then hands out.
        chooser->didSelectRowAtIndexPath(*chooser, { 1, 0 });
        page = chooser->wrapPage();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title, "Wrap Options");
        // Hiding the inline option removes one of the four rows, but the remaining choices keep
        // their values, so the page still starts at 3 for wrap type 1.
        EXPECT_EQ(page->selections().size(), inlineShown ? 4u : 3u);
        EXPECT_EQ(page->value(), 3);
        log.calls.clear();
        // Setting the value sends nothing by itself that the test relies on. The exit action hands
        // choice 2 to the chooser, which turns it into the two delegate calls expected below.
        page->setValue(2);
        page->doExitPageAction();
        EXPECT_EQ(log.calls, (std::vector<std::string> { "floating 1 2", "wrap 2" }));
        // A row chosen on the shown page: the check moves to it.
        page->view()->setFrame({ 0, 0, 320, 480 });
        // The page's view needs a size and a layout before its table can have visible cells, and
        // the table is laid out again after the selection for the same reason.
        page->view()->layoutIfNeeded();
        ASSERT_TRUE(page->myTableView());
        page->myTableView()->layoutIfNeeded();
        // "None" is row 1 below the inline row and row 0 without it. The page must translate the
        // row to its value, so kWrapNone is expected in both passes.
        page->selectRow({ 0, inlineShown ? 1 : 0 });
        page->myTableView()->layoutIfNeeded();
        std::vector<UITableViewCell*> cells = page->myTableView()->visibleCells();
        ASSERT_GE(cells.size(), 3u);
        EXPECT_EQ(page->value(), ArrangeObjectChooserView::kWrapNone);
        // Counting the checkmarks proves that the old row lost its mark. Looking at the new row
        // alone would not show a second check left behind.
        int checked = 0;
        for (UITableViewCell* cell : cells)
            if (cell->accessoryType() == UITableViewCellAccessoryType::kCheckmark) {
                EXPECT_EQ(cell->textLabel().text(), u"None");
                ++checked;
            }
        EXPECT_EQ(checked, 1);
    }
    // The last chooser is gone (its deselection ran out); its page's exit
    // action reaches nobody.
    harness.advance(1);
    // Cleared here so that nothing logged by the row selection above is mistaken for a call made
    // by the exit action.
    log.calls.clear();
    page->doExitPageAction();
    EXPECT_TRUE(log.calls.empty());
}

// Picks the frame class by the object's type and binds the two. Whatever is neither a line nor a
// picture gets a rectangle frame, including the group, chart and parallelogram used further down.
RefPtr<BaseOfficeDocumentFrameView> FrameFor(KelmoObjectBase& object)
{
    RefPtr<BaseOfficeDocumentFrameView> frame;
    if (DynamicCast<KelmoLine>(&object))
        frame = LineFrameView::initWithFrame({ 0, 0, 120, 100 });
    else if (DynamicCast<KelmoImage>(&object))
        frame = ImageFrameView::initWithFrame({ 0, 0, 120, 100 });
    else
        frame = RectangleFrameView::initWithFrame({ 0, 0, 120, 100 });
    // The extent is set before the binding, so the object already measures 100 by 80 when the
    // frame first receives it.
    object.SetExtent_(0, 0, 100, 80);
    frame->SetDorvelObjectBase(&object);
    return frame;
}

// A style chooser in a window, bound to one object's frame and ready for picks. The object comes
// in by reference, so each test declares its own Ref to it before the page.
struct StylePage {
    // Members are destroyed in reverse order, so the harness, declared first, outlives the views
    // that use its window and clock.
    UITestHarness harness;
    Ref<UIView> container = UIView::Create({ 0, 0, 800, 800 });
    RefPtr<BaseOfficeDocumentFrameView> frame;
    Ref<StyleChooserView> chooser = StyleChooserView::initWithFrame({ 0, 0, 320, 480 });
    Ref<MaskLog> log = adoptRef(new MaskLog);
    explicit StylePage(KelmoObjectBase& object)
    {
        frame = FrameFor(object);
        container->addSubview(*frame);
        // The chooser takes its examples from the bound frame's object and makes them during
        // layout, so the frame must be set before the layout below. The constructor then returns
        // with examples() filled.
        chooser->setShapeFrameView(frame.get());
        chooser->setViewDelegate(log.get());
        harness.window().addSubview(*chooser);
        chooser->setNeedsLayout();
        chooser->layoutIfNeeded();
    }
    // Takes the chooser out of the harness window while both still exist, before the members start
    // to go.
    ~StylePage() { chooser->removeFromSuperview(); }
};

TEST(StyleChooser, RectangleExamplesGridAndPick)
{
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    StylePage page(*shape);
    std::vector<BaseOfficeDocumentFrameView*> examples = page.chooser->examples();
    ASSERT_EQ(examples.size(), 6u);
    // Colours are packed as red, green, blue and alpha from the high byte down: 0x800000FF has red
    // 0x80, no green or blue and full alpha, which is an opaque maroon.
    const uint32_t fills[4] = { 0x008080FF, 0x008000FF, 0x800000FF, 0x8040C8FF };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto* object = DynamicCast<KelmoGraphicObjectBase>(examples[i]->GetDorvelObjectBase());
        ASSERT_TRUE(object);
        // Each example is bound to an object of its own. Were it the shape itself, styling the
        // examples would restyle the user's object before any pick.
        EXPECT_NE(object, shape.get());
        KelmoLineStyle* line = object->GetLineStyle();
        KelmoFillStyle* fill = object->GetOrCreateFillStyle();
        // The first four differ only in fill and have no outline. Example 4 adds a white 3-point
        // outline, and example 5 has a 1-point outline with no fill.
        if (i < 4) {
            EXPECT_EQ(fill->GetColor(), fills[i]);
            EXPECT_EQ(fill->GetFillType(), KelmoFillStyle::kFillSolid);
            EXPECT_FALSE(line->GetHasLine());
        } else if (i == 4) {
            EXPECT_TRUE(line->GetHasLine());
            EXPECT_EQ(line->GetThickness(), 3);
            EXPECT_EQ(line->GetColor(), 0xFFFFFFFFu);
        } else {
            EXPECT_TRUE(line->GetHasLine());
            EXPECT_EQ(line->GetThickness(), 1);
            EXPECT_EQ(fill->GetFillType(), KelmoFillStyle::kFillNone);
        }
        // 320 wide: examples 115 x 100 at x = 30 and 175, rows 27 apart.
        const GraphicsRect f = examples[i]->frame();
        EXPECT_EQ(f.width, 115);
        EXPECT_EQ(f.height, 100);
        // The columns fill the width evenly: 30 + 115 + 30 + 115 + 30 = 320. Even indexes fall in
        // the left column and odd ones in the right.
        EXPECT_EQ(f.x, i % 2 ? 175 : 30);
        // i / 2 divides whole numbers before the conversion, giving rows 0, 1 and 2. Their tops
        // are 27, 154 and 281, each 100 of height plus 27 of gap below the last.
        EXPECT_EQ(f.y, double(i / 2) * 127 + 27);
    }
    // Springing open from a 0.2 horizontal scale.
    page.harness.advance(1);
    EXPECT_EQ(examples[0]->transform(), GraphicsTransform::Identity());
    // A pick: the maroon example's style onto the shape, mask 0x8001FC, a
    // bulge that grows for 0.2 s and shrinks back.
    page.chooser->frameViewWasSelected(examples[2]);
    EXPECT_EQ(shape->GetOrCreateFillStyle()->GetColor(), 0x800000FFu);
    EXPECT_EQ(shape->GetOrCreateFillStyle()->GetFillType(), KelmoFillStyle::kFillSolid);
    EXPECT_FALSE(shape->GetLineStyle()->GetHasLine());
    EXPECT_EQ(page.log->masks, (std::vector<uint32_t> { 0x8001FC }));
    // Read before the clock moves: the transform holds the full 1.2 as soon as the pick is made,
    // not a value on the way there.
    EXPECT_EQ(examples[2]->transform(), GraphicsTransform::Scaling(1.2, 1.2));
    // The first quarter second covers the 0.2 s of growth and the second gives the shrink time to
    // finish, so the example is back at its own size.
    page.harness.advance(0.25);
    page.harness.advance(0.25);
    EXPECT_EQ(examples[2]->transform(), GraphicsTransform::Identity());
    // A tap on the green example picks it.
    page.harness.tap(page.harness.pointInView(*examples[1], { 57, 50 }));
    // The tap landed at the middle of the 115 by 100 example and went through the window, unlike
    // the direct calls around it. The clock runs on so that the touch and its bulge are over.
    page.harness.advance(1);
    EXPECT_EQ(shape->GetOrCreateFillStyle()->GetColor(), 0x008000FFu);
    ASSERT_EQ(page.log->masks.size(), 2u);
    // Drops the mask the tap reported, leaving one. The two outline picks below then bring the
    // total to 3.
    page.log->masks.pop_back();
    // The outline without fill, picked twice: applied and reported twice.
    page.chooser->frameViewWasSelected(examples[5]);
    page.chooser->frameViewWasSelected(examples[5]);
    EXPECT_EQ(shape->GetOrCreateFillStyle()->GetFillType(), KelmoFillStyle::kFillNone);
    EXPECT_TRUE(shape->GetLineStyle()->GetHasLine());
    EXPECT_EQ(page.log->masks.size(), 3u);
    page.harness.advance(1);
    // clearShapes: the grid is made again at the next layout.
    page.chooser->clearShapes();
    EXPECT_TRUE(page.chooser->examples().empty());
    // The pointers collected in examples belong to the cleared grid and must not be used from here
    // on, so the later pick asks the chooser for its new list.
    page.chooser->layoutIfNeeded();
    EXPECT_EQ(page.chooser->examples().size(), 6u);
    // The frame unbound (its object deleted): a pick changes nothing.
    page.frame->SetDorvelObjectBase(nullptr);
    // With no object bound there is nothing to apply a style to, so nothing may be reported either
    // and the count stays at 3.
    page.chooser->frameViewWasSelected(page.chooser->examples()[0]);
    EXPECT_EQ(page.log->masks.size(), 3u);
}

// Taps during the bulge and a thousand picks in a row: each pick applies
// and reports once, and every example ends at its own size.
TEST(StyleChooser, PicksDuringTheBulgeAndManyInARow)
{
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    StylePage page(*shape);
    std::vector<BaseOfficeDocumentFrameView*> examples = page.chooser->examples();
    ASSERT_EQ(examples.size(), 6u);
    page.harness.advance(1);
    for (int i = 0; i < 1000; ++i) {
        page.chooser->frameViewWasSelected(examples[size_t(i) % 6]);
        // The step of 0.1 s is shorter than the 0.2 s growth, so new picks arrive while a bulge is
        // still running. As 7 and 6 share no factor, the pauses fall after each example in turn: i
        // = 0, 7, 14 are examples 0, 1, 2.
        if (i % 7 == 0)
            page.harness.advance(0.1);
    }
    EXPECT_EQ(page.log->masks.size(), 1000u);
    // The last pick (999 % 6 = 3) is the violet fill.
    EXPECT_EQ(shape->GetOrCreateFillStyle()->GetColor(), 0x8040C8FFu);
    // Enough time for every pending bulge to end. Growth left over from interrupted picks would
    // show as a transform other than identity.
    page.harness.advance(1);
    for (BaseOfficeDocumentFrameView* example : examples)
        EXPECT_EQ(example->transform(), GraphicsTransform::Identity());
    EXPECT_EQ(page.chooser->examples().size(), 6u);
}

// The look of the first character of a frame's shown text.
struct TextLook {
    std::string text;
    // 0 doubles as the sign that no style was found, because LookOf returns early and leaves the
    // defaults in place.
    double size = 0;
    bool bold = false, italic = false;
    uint32_t colour = 0;
    std::string font;
};

// Collects the whole shown text but reads the style only at the document's start. A frame that is
// not a shape frame, or has no text view or document, gives an empty look rather than a failure.
TextLook LookOf(BaseOfficeDocumentFrameView& frame)
{
    TextLook look;
    auto* shape = DynamicCast<ShapeFrameView>(&frame);
    ShapeTextView* view = shape ? shape->GetShapeTextView() : nullptr;
    DocumentBase* document = view ? view->GetDocument() : nullptr;
    if (!document)
        return look;
    // Walks the document tree depth first with its own stack instead of recursion.
    std::vector<BaseChildObject1*> work { document->GetDocumentContent() };
    while (!work.empty()) {
        BaseChildObject1* node = work.back();
        work.pop_back();
        if (node->IsKind(NodeKind::TextRun))
            look.text += static_cast<TextRun*>(node)->GetText_()->UTF8();
        // Children are pushed last to first so that the first one is popped next and the runs join
        // in reading order. The i-- > 0 form also works for a node with no children, where an
        // unsigned index would otherwise wrap.
        for (uint32_t i = node->GetChildSlotCount(); i-- > 0;)
            if (BaseChildObject1* child = node->GetChildSlot(i))
                work.push_back(child);
    }
    RefPtr<DocumentPosition> start = document->GetStartPosition();
    CharacterStyle* style = start ? start->GetCharacterStyle() : nullptr;
    if (!style)
        return look;
    look.size = style->GetFontSize_();
    style->GetBold(&look.bold);
    style->GetItalic(&look.italic);
    look.colour = style->GetTextColor_();
    // A style may carry no font name, in which case font keeps its default.
    if (String* name = style->GetFontName_())
        look.font = name->UTF8();
    return look;
}

// A rectangle with text: its examples show "TEXT" in 18-point "ArialMT",
// plain, bold, italic and grey, then outlined; a pick gives the shape's
// own text the example's look at the text's own size.
TEST(StyleChooser, TextExamplesAndTheirPicks)
{
    Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
    Ref<EmbeddedDocument> text = EmbeddedDocument::Create();
    auto* section = static_cast<Section1*>(text->GetDocumentContent()->GetChildSlot(0));
    Paragraph1* paragraph = section->NewParagraph(BaseChildObject1::kAppend);
    paragraph->AddObject_(TextRun::Create(u"Quarterly"), BaseChildObject1::kAppend);
    // The run was added straight to the tree, so cached data is dropped before GetGlyphLength is
    // read for the style range just below.
    text->GetDocumentContent()->ClearCache();
    Ref<CharacterStyle> size = CharacterStyle::Create();
    size->SetFontSize(24);
    // Only the font size is set, over the whole text. The 24 points differ from the examples' 18,
    // which lets the test tell whose size a pick keeps.
    text->SetTextStyle(0, text->GetGlyphLength(), *size, false);
    RefPtr<KelmoDocumentObject> holder = shape->GetEmbeddedText(true);
    holder->SetEmbeddedDocument_(text.get());
    holder->LinkEmbeddedDocument();
    // Made only after the text is linked, since the constructor lays out the chooser and the
    // examples depend on whether the shape has text.
    StylePage page(*shape);
    // rfind with position 0 can match only at the start, so it is a prefix test. Anything the
    // document adds after the word does not matter.
    ASSERT_EQ(LookOf(*page.frame).text.rfind("Quarterly", 0), 0u);
    ASSERT_EQ(LookOf(*page.frame).size, 24);
    std::vector<BaseOfficeDocumentFrameView*> examples = page.chooser->examples();
    ASSERT_EQ(examples.size(), 6u);
    // The expected looks by example index. The last two repeat the plain look because they differ
    // in their outline, which is checked apart from this table.
    const struct {
        bool bold, italic;
        uint32_t colour;
    } kLooks[6] = { { false, false, 0x000000FF }, { true, false, 0x000000FF }, { false, true, 0x000000FF },
        { false, false, 0xA0A0A0FF }, { false, false, 0x000000FF }, { false, false, 0x000000FF } };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TextLook look = LookOf(*examples[i]);
        EXPECT_EQ(look.text.rfind("TEXT", 0), 0u) << look.text;
        EXPECT_EQ(look.text.find("Quarterly"), std::string::npos);
        EXPECT_EQ(look.size, 18);
        EXPECT_EQ(look.font, "ArialMT");
        EXPECT_EQ(look.bold, kLooks[i].bold);
        EXPECT_EQ(look.italic, kLooks[i].italic);
        EXPECT_EQ(look.colour, kLooks[i].colour);
        auto* object = DynamicCast<KelmoGraphicObjectBase>(examples[i]->GetDorvelObjectBase());
        ASSERT_TRUE(object);
        // Text examples keep the shape's fill; the last two are outlined.
        EXPECT_EQ(object->GetLineStyle()->GetHasLine(), i >= 4);
        // Only example 4's white is checked here. Example 5's outline is checked at the end, on
        // the shape after its pick.
        if (i == 4) {
            EXPECT_EQ(object->GetLineStyle()->GetColor(), 0xFFFFFFFFu);
        }
    }
    // The source's text is untouched by its examples.
    EXPECT_EQ(LookOf(*page.frame).text.rfind("Quarterly", 0), 0u);
    // Lets the examples finish springing open, so the picture is taken at their resting size.
    page.harness.advance(1);
    // Each example draws its "TEXT" at 18 points in its own look.
    controls_test::ExpectGolden(page.harness, "style-page-text", "style-panels");
    // Bold: black "ArialMT" at the text's own 24 points, mask 0x8001FC.
    page.chooser->frameViewWasSelected(examples[1]);
    // Read from the shape's own frame, not from the example, so it shows what the pick did to the
    // user's text: the wording and size stay and the rest of the look is taken over.
    TextLook picked = LookOf(*page.frame);
    EXPECT_EQ(picked.text.rfind("Quarterly", 0), 0u);
    EXPECT_TRUE(picked.bold);
    EXPECT_FALSE(picked.italic);
    EXPECT_EQ(picked.size, 24);
    EXPECT_EQ(picked.font, "ArialMT");
    EXPECT_EQ(picked.colour, 0x000000FFu);
    EXPECT_EQ(page.log->masks, (std::vector<uint32_t> { 0x8001FC }));
    // The shape's own text holds it: a new frame over the shape shows it.
    {
        RefPtr<BaseOfficeDocumentFrameView> again = RectangleFrameView::initWithFrame({ 0, 0, 120, 100 });
        again->SetDorvelObjectBase(shape.get());
        EXPECT_TRUE(LookOf(*again).bold);
        EXPECT_EQ(LookOf(*again).size, 24);
    }
    // Grey, then plain: the bold goes again and the size stays.
    page.chooser->frameViewWasSelected(examples[3]);
    picked = LookOf(*page.frame);
    EXPECT_EQ(picked.colour, 0xA0A0A0FFu);
    // Example 3 is not bold, and a pick replaces the earlier look instead of adding to it, so the
    // bold of example 1 is already gone here.
    EXPECT_FALSE(picked.bold);
    page.chooser->frameViewWasSelected(examples[0]);
    picked = LookOf(*page.frame);
    EXPECT_FALSE(picked.bold);
    EXPECT_FALSE(picked.italic);
    EXPECT_EQ(picked.colour, 0x000000FFu);
    EXPECT_EQ(picked.size, 24);
    // The outlined example: the white 3-point outline over the shape.
    page.chooser->frameViewWasSelected(examples[4]);
    EXPECT_TRUE(shape->GetLineStyle()->GetHasLine());
    EXPECT_EQ(shape->GetLineStyle()->GetThickness(), 3);
    // Four picks so far, examples 1, 3, 0 and 4, with one report each.
    EXPECT_EQ(page.log->masks.size(), 4u);
    // The last: a black 1-point outline over a clear fill.
    page.chooser->frameViewWasSelected(examples[5]);
    EXPECT_EQ(shape->GetLineStyle()->GetThickness(), 1);
    EXPECT_EQ(shape->GetLineStyle()->GetColor(), 0x000000FFu);
    EXPECT_EQ(shape->GetOrCreateFillStyle()->GetOpacity(), 0);
}

// Each block has its own object and its own page with a fresh harness, so no clock or mask carries
// over between the kinds.
TEST(StyleChooser, LinesPicturesAndKindsWithoutExamples)
{
    {
        Ref<KelmoLine> line = KelmoLine::Create(nullptr);
        StylePage page(*line);
        std::vector<BaseOfficeDocumentFrameView*> examples = page.chooser->examples();
        ASSERT_EQ(examples.size(), 6u);
        struct Want {
            uint32_t colour;
            double thickness;
            int dash;
        };
        const Want want[6] = { { 0x000000FF, 1, 0 }, { 0x808080FF, 1, 0 }, { 0x808080FF, 3, 0 }, { 0x000000FF, 5, 4 },
            { 0x000000FF, 5, 2 }, { 0x000000FF, 5, 1 } };
        for (size_t i = 0; i < 6; ++i) {
            KelmoLineStyle* style
                = DynamicCast<KelmoGraphicObjectBase>(examples[i]->GetDorvelObjectBase())->GetLineStyle();
            EXPECT_EQ(style->GetColor(), want[i].colour) << i;
            EXPECT_EQ(style->GetThickness(), want[i].thickness) << i;
            EXPECT_EQ(style->GetStyle(), want[i].dash) << i;
        }
        page.chooser->frameViewWasSelected(examples[3]);
        EXPECT_EQ(line->GetLineStyle()->GetThickness(), 5);
        EXPECT_EQ(line->GetLineStyle()->GetStyle(), 4);
        page.harness.advance(1);
        // The tabs of a line: Border (with arrowheads) and Effects.
        Ref<StyleViewController> tabs = StyleViewController::initWithDorvelShapeFrameView(*page.frame, page.log.get());
        // A line has no area to fill, so the fill tab is left out and the border tab comes first.
        // The rectangle further down gets three tabs with the fill in front.
        EXPECT_FALSE(tabs->hasFillPage());
        ASSERT_EQ(tabs->views().size(), 2u);
        auto* border = DynamicCast<BorderChooserView>(tabs->views()[0].get());
        ASSERT_TRUE(border);
        EXPECT_TRUE(border->handleArrowHeads());
        EXPECT_TRUE(DynamicCast<EffectsChooserView>(tabs->views()[1].get()));
    }
    {
        Ref<KelmoImage> picture = KelmoImage::Create(nullptr, KSTR("rect"));
        StylePage page(*picture);
        std::vector<BaseOfficeDocumentFrameView*> examples = page.chooser->examples();
        ASSERT_EQ(examples.size(), 6u);
        // Returns the line style of example i. The pointer belongs to the example's object and is
        // valid only while the grid stands.
        auto style = [&](size_t i) {
            return DynamicCast<KelmoGraphicObjectBase>(examples[i]->GetDorvelObjectBase())->GetLineStyle();
        };
        EXPECT_FALSE(style(0)->GetHasLine());
        EXPECT_TRUE(style(2)->GetHasLine());
        EXPECT_EQ(style(2)->GetThickness(), 10);
        EXPECT_EQ(style(1)->GetThickness(), 5);
        Ref<StyleViewController> tabs = StyleViewController::initWithDorvelShapeFrameView(*page.frame, page.log.get());
        EXPECT_EQ(tabs->views().size(), 2u);
        // Lets the examples' opening animation run out while the page still exists.
        page.harness.advance(1);
    }
    {
        Ref<DorvelRectangle> shape = DorvelRectangle::Create(nullptr, KSTR("rect"));
        StylePage page(*shape);
        Ref<StyleViewController> tabs = StyleViewController::initWithDorvelShapeFrameView(*page.frame, page.log.get());
        EXPECT_TRUE(tabs->hasFillPage());
        ASSERT_EQ(tabs->views().size(), 3u);
        EXPECT_TRUE(DynamicCast<PageableFillChooserView>(tabs->views()[0].get()));
        page.harness.advance(1);
    }
    for (Ref<KelmoObjectBase> none :
        { Ref<KelmoObjectBase>(DorvelParallelogram::Create(nullptr, KSTR("parallelogram"))),
            Ref<KelmoObjectBase>(KelmoObjectGroup::Create(nullptr, false)),
            Ref<KelmoObjectBase>(KelmoBarChart::Create(nullptr)) }) {
        // FrameFor gives all three kinds a rectangle frame, so the missing examples must come from
        // the bound object's type, not from the frame's class. The table still keeps its single
        // row.
        StylePage page(*none);
        EXPECT_TRUE(page.chooser->examples().empty());
        EXPECT_EQ(page.chooser->numberOfRowsInSection(*page.chooser, 0), 1);
    }
}

// A container of frames for the panel tests. Plain views alternate with the frames, so with four
// frames, frame 1 is subview 3 and the two ways of counting give different answers.
struct Panel {
    UITestHarness harness;
    Ref<UIView> container = UIView::Create({ 0, 0, 800, 800 });
    std::vector<Ref<DorvelRectangle>> shapes;
    std::vector<RefPtr<BaseOfficeDocumentFrameView>> frames;
    EditorLog log;
    // count frames, with a plain view (a text view, handles) between each.
    explicit Panel(int count)
    {
        for (int i = 0; i < count; ++i) {
            container->addSubview(*UIView::Create({ 0, 0, 10, 10 }));
            // shapes holds a reference to each object for as long as the panel fixture lives, next
            // to the frame bound to it.
            shapes.push_back(DorvelRectangle::Create(nullptr, KSTR("rect")));
            frames.push_back(FrameFor(*shapes.back()));
            container->addSubview(*frames.back());
        }
    }
};

TEST(StylePanels, ShapePanelPagesForwardingAndRemovedFrame)
{
    Panel p(4);
    auto* frame = DynamicCast<ShapeFrameView>(p.frames[1].get());
    ASSERT_TRUE(frame);
    // The flag adds one page: three segments instead of two, with the arrange page last in both
    // cases.
    for (bool text : { false, true }) {
        Ref<DorvelShapeStyleViewController> panel
            = DorvelShapeStyleViewController::initWithDorvelShapeFrameView(*frame, text);
        // Called for its effect: asking for the view has it built before the segments and pages
        // are examined.
        panel->view();
        EXPECT_EQ(panel->GetSegmentedControl()->numberOfSegments(), text ? 3u : 2u);
        EXPECT_EQ(panel->views().size(), text ? 3u : 2u);
        EXPECT_EQ(panel->preferredContentSize, (GraphicsSize { 320, 480 }));
        ArrangeObjectChooserView* arrange = panel->arrangePage();
        ASSERT_TRUE(arrange);
        EXPECT_EQ(panel->views().back().get(), arrange);
        // Four frames among eight subviews: the stacking counts frames only.
        EXPECT_EQ(arrange->slider()->maximumValue(), 3);
        // Frame 1 of four stands at position 1 on a range of 0 to 3. Counting all eight subviews
        // would give position 3 and a maximum of 7.
        EXPECT_EQ(arrange->slider()->value(), 1);
        // Switching the wrap row off and on must not touch the separate choice of whether the
        // inline option is offered.
        panel->SetShowWrapOption(false);
        EXPECT_FALSE(arrange->showWrapOption());
        EXPECT_TRUE(arrange->showInlineWrapOption());
        panel->SetShowWrapOption(true);
        EXPECT_TRUE(arrange->showWrapOption());
    }
    Ref<DorvelShapeStyleViewController> panel
        = DorvelShapeStyleViewController::initWithDorvelShapeFrameView(*frame, false);
    // This panel's view is never asked for, which shows that forwarding and the arrange page do
    // not depend on it.
    panel->setViewDelegate(&p.log);
    panel->SetZOrder(3);
    panel->SetIsFloating(true, 2);
    panel->SetWrapType(1);
    // The arrange page serves here only as the table view argument, and the mask 8 passes through
    // unchanged. The fill chooser's message has no mask, so the panel supplies 384 itself.
    panel->propertiesChangedInBorderChooserView(*panel->arrangePage(), 8);
    panel->propertiesChangedInPageableFillChooserView(*PageableFillChooserView::init());
    panel->TransparencyChanged(0.5, *EffectsChooserView::initWithFrame({}));
    EXPECT_EQ(p.log.calls,
        (std::vector<std::string> { "z 3", "floating 1 2", "wrap 1", "mask 8", "mask 384", "opacity 50" }));
    // Four of the six calls name a frame, and each must be the one the panel was made for.
    for (BaseOfficeDocumentFrameView* sent : p.log.frames)
        EXPECT_EQ(sent, frame);
    EXPECT_TRUE(panel->IsFloating());
    EXPECT_EQ(panel->GetWrapType(), 0);
    // The frame removed (its insertion undone): the panel goes inert.
    p.log.calls.clear();
    frame->removeFromSuperview();
    panel->SetZOrder(0);
    panel->SetIsFloating(false, -1);
    panel->propertiesChangedInBorderChooserView(*panel->arrangePage(), 0x8001FC);
    // The delegate is still set and would answer true and 0, so false and -1 show that the panel
    // did not ask it.
    EXPECT_FALSE(panel->IsFloating());
    EXPECT_EQ(panel->GetWrapType(), -1);
    EXPECT_TRUE(p.log.calls.empty());
    // The delegate gone first: nothing is sent.
    p.container->addSubview(*frame);
    // The frame is back in its container by now, so only the missing delegate can be what stops
    // the call.
    panel->setViewDelegate(nullptr);
    panel->SetZOrder(1);
    EXPECT_TRUE(p.log.calls.empty());
}

TEST(StylePanels, PictureAndChartPanels)
{
    Panel p(6);
    Ref<DorvelImageStyleViewController> picture
        = DorvelImageStyleViewController::initWithDorvelImageFrame(*p.frames[0]);
    picture->view();
    EXPECT_EQ(picture->GetSegmentedControl()->numberOfSegments(), 2u);
    picture->SetShowWrapOption(true);
    EXPECT_TRUE(picture->arrangePage()->showWrapOption());
    // Turning the wrap row on a second time must leave the inline option as the caller set it, so
    // a hidden one stays hidden.
    picture->arrangePage()->setShowInlineWrapOption(false);
    picture->SetShowWrapOption(true);
    EXPECT_FALSE(picture->arrangePage()->showInlineWrapOption());
    // The chart frame is the fourth of six frames: 6 objects, position 3.
    Ref<DorvelChartStyleViewController> chart
        = DorvelChartStyleViewController::initWithDorvelChartFrameView(*p.frames[3]);
    chart->view();
    // A chart has no style page, so the arrange page is the only one and is on show from the
    // start.
    EXPECT_EQ(chart->GetSegmentedControl()->numberOfSegments(), 1u);
    EXPECT_EQ(chart->views().size(), 1u);
    EXPECT_EQ(chart->pageOnShow(), chart->arrangePage());
    EXPECT_EQ(chart->arrangePage()->slider()->maximumValue(), 5);
    EXPECT_EQ(chart->arrangePage()->slider()->value(), 3);
    EXPECT_FALSE(chart->arrangePage()->showWrapOption());
    chart->SetShowWrapOption(true);
    EXPECT_TRUE(chart->arrangePage()->showWrapOption());
    EXPECT_TRUE(chart->arrangePage()->showInlineWrapOption());
    chart->setViewDelegate(&p.log);
    chart->arrangePage()->cellForRowAtIndexPath(*chart->arrangePage(), { 0, 0 });
    // Runs the whole path from chooser through panel to delegate. The chart moves from position 3
    // to 4, and choice 2 sends both wrap calls because the log answers that the frame is floating.
    chart->arrangePage()->moveHigher();
    chart->arrangePage()->SetWrapAttributesFromWrapTypeChooserValue(2);
    EXPECT_EQ(p.log.calls, (std::vector<std::string> { "z 4", "floating 1 2", "wrap 2" }));
    // The only subview of its container: one position.
    Ref<UIView> alone = UIView::Create({});
    // Adding a view to a new parent takes it out of its old one, so the frame leaves its
    // neighbours behind and the range shrinks to 0 to 0.
    alone->addSubview(*p.frames[5]);
    Ref<DorvelChartStyleViewController> single
        = DorvelChartStyleViewController::initWithDorvelChartFrameView(*p.frames[5]);
    EXPECT_EQ(single->arrangePage()->slider()->maximumValue(), 0);
}

// What a person sees: the style page of a rectangle, a line and a picture
// after the examples sprang open, the shape's style tabs, and the arrange
// page with and without its wrap row.
TEST(StylePanels, Pictures)
{
    // One row for each golden picture. stem names the picture, and wrap goes to the panel's
    // SetShowWrapOption.
    struct Case {
        const char* stem;
        int kind; // 0 rectangle, 1 line, 2 picture
        int page; // 0 style, 1 arrange, 2 the tabs
        bool wrap;
    };
    for (const Case& c : { Case { "style-page-rectangle", 0, 0, false }, Case { "style-page-line", 1, 0, false },
             Case { "style-page-picture", 2, 0, false }, Case { "style-tabs-rectangle", 0, 2, false },
             Case { "arrange-page-wrap", 0, 1, true }, Case { "arrange-page", 0, 1, false } }) {
        SCOPED_TRACE(c.stem);
        UITestHarness harness;
        Ref<UIView> container = UIView::Create({ 0, 0, 800, 800 });
        RefPtr<KelmoGraphicObjectBase> object;
        if (c.kind == 1) {
            object = KelmoLine::Create(nullptr);
            object->GetLineStyle()->SetHasLine_(true);
        } else if (c.kind == 2)
            object = KelmoImage::Create(nullptr, KSTR("rect"));
        else
            object = DorvelRectangle::Create(nullptr, KSTR("rect"));
        RefPtr<BaseOfficeDocumentFrameView> frame = FrameFor(*object);
        container->addSubview(*UIView::Create({}));
        container->addSubview(*frame);
        RefPtr<DorvelStylePanelBase> panel;
        // The kind is tested as well as the cast, so a picture goes to the image panel whether or
        // not its frame also counts as a shape frame.
        if (auto* shape = DynamicCast<ShapeFrameView>(frame.get()); shape && c.kind != 2) {
            Ref<DorvelShapeStyleViewController> made
                = DorvelShapeStyleViewController::initWithDorvelShapeFrameView(*shape, false);
            // Set on the concrete type before the panel is stored as its base class, which serves
            // both branches from here on.
            made->SetShowWrapOption(c.wrap);
            panel = made;
        } else {
            Ref<DorvelImageStyleViewController> made = DorvelImageStyleViewController::initWithDorvelImageFrame(*frame);
            made->SetShowWrapOption(c.wrap);
            panel = made;
        }
        Ref<TintedNavigationController> navigation
            = TintedNavigationController::controllerWithRootViewController(*panel);
        navigation->view()->setFrame({ 0, 0, 320, 480 });
        harness.window().addSubview(*navigation->view());
        // The view is put into the window by hand, so the appearance calls are made by hand too,
        // without animation.
        navigation->beginAppearanceTransition(true, false);
        navigation->endAppearanceTransition();
        if (c.page == 1) {
            // Index 1 is the arrange page, since a panel made without text has only the style page
            // before it. The segment and the shown page are set separately, so both calls are
            // needed to agree.
            panel->setSelectedPageIndex(1);
            panel->switchToViewAtIndex(1);
        }
        harness.advance(1);
        if (c.page == 2) {
            // The panel itself is the delegate of the tabs, so a change made there would take the
            // same forwarding route as one made on the panel.
            Ref<StyleViewController> tabs = StyleViewController::initWithDorvelShapeFrameView(*frame, panel.get());
            navigation->pushViewController(*tabs, false);
            // Gives the pushed page time to settle, in addition to the second already spent on the
            // panel, before the picture is taken.
            harness.advance(1);
        }
        controls_test::ExpectGolden(harness, c.stem, "style-panels");
        // The view leaves the window before the harness of this case ends, and the last second
        // lets anything its removal started run out.
        navigation->view()->removeFromSuperview();
        harness.advance(1);
    }
}

} // namespace style_panels_test
} // namespace kelmo
