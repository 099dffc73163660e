// The new-slide chooser on decks built here: the table of sizes and cells,
// the headers, the touch that names a layout, the pictures fitted with
// their proportions and showing the layout's background, and the hostile
// masters (no usable layout, 200 layouts, names of 10,000 units and with
// control characters).

#include "App/Classes/UI/Presentation/NewSlideChooser.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/Presentation/LayoutSlide.h"
#include "Engine/Presentation/MasterSlide.h"
#include "Engine/Presentation/PresentationDocument.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/UI/UITestHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kelmo {
namespace new_slide_chooser_test {

struct ChooserDeck {
    Ref<PresentationDocument> deck = PresentationDocument::Create();
    // Masters with these many layouts each, named "Layout M.I".
    explicit ChooserDeck(const std::vector<int>& layouts, double width = 10, double height = 7.5)
    {
        deck->SetSlideWidth_(width);
        deck->SetSlideHeight_(height);
        for (size_t m = 0; m < layouts.size(); ++m) {
            MasterSlide* master = deck->NewMasterSlide();
            // Masters of { 5, 2 } get "Layout 1.1" to "Layout 1.5" and then "Layout 2.1" and
            // "Layout 2.2". A count of 0 makes a master without layouts.
            for (int i = 0; i < layouts[m]; ++i) {
                LayoutSlide* layout = master->CreateLayoutSlide();
                const std::string name = "Layout " + std::to_string(m + 1) + "." + std::to_string(i + 1);
                layout->SetName(String::CreateFromUTF8Lossy(name).get());
                layout->SetSlideType(i == 1 ? LayoutSlide::kTypeTitleAndContent : LayoutSlide::kTypeBlank);
            }
        }
    }
    // The delegate may be left out by tests that look at sizes and pictures and touch nothing.
    Ref<NewSlideChooser> chooser(UINewSlideChoiceViewProtocol* delegate = nullptr)
    {
        Ref<NewSlideChooser> made = NewSlideChooser::initWithNibName();
        made->setSlideViews(delegate, deck->GetUsableMasterSlides(), { deck->GetSlideWidth(), deck->GetSlideHeight() });
        return made;
    }
};

// Keeps the layouts in the order they were chosen, so an unchanged count shows that a touch chose
// nothing.
struct Chosen final : UINewSlideChoiceViewProtocol {
    std::vector<LayoutSlide*> layouts;
    void NewSlideLayoutChosen(LayoutSlide* layout) override { layouts.push_back(layout); }
};

TEST(NewSlideChooser, SizesCellsAndHeadersFollowTheTable)
{
    struct Case {
        const char* what;
        std::vector<int> layouts;
        int rows;
        GraphicsSize popover;
        double content;
    };
    // With two columns a master of n layouts takes n / 2 rows, rounded up, and the content is 30
    // for each header plus 150 for each row: three masters of 3 give 90 + 900 = 990. The popover
    // heights listed follow the rows held between 2 and 3: 30 + 2 * 150 = 330 or 30 + 3 * 150 =
    // 480. So two masters of 2 have 360 of content in a popover of 330.
    const Case cases[] = {
        { "one master of 5", { 5 }, 3, { 320, 480 }, 480 },
        { "two masters of 2", { 2, 2 }, 2, { 320, 330 }, 2 * 30 + 2 * 150 },
        { "one of 1", { 1 }, 1, { 320, 330 }, 180 },
        { "three of 3", { 3, 3, 3 }, 6, { 320, 480 }, 3 * 30 + 6 * 150 },
        { "no usable layout", { 0 }, 0, { 320, 330 }, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChooserDeck made(c.layouts);
        Ref<NewSlideChooser> chooser = made.chooser();
        EXPECT_EQ(chooser->numberOfCols, 2);
        EXPECT_EQ(chooser->numberOfRows, c.rows);
        EXPECT_EQ(chooser->contentSizeForViewInPopoverView(), c.popover);
        EXPECT_EQ(chooser->contentSizeForViewInPopover(), c.popover);
        ASSERT_TRUE(chooser->contentView);
        EXPECT_EQ(chooser->view(), static_cast<UIView*>(chooser->contentView.get()));
        EXPECT_DOUBLE_EQ(chooser->contentView->contentSize().height, c.content);
        ASSERT_EQ(chooser->choiceViews().size(), c.layouts.size());
        ASSERT_EQ(chooser->headerLabels().size(), c.layouts.size());
        // The top of the section being checked. Sections are stacked without a gap, each a
        // 30-point header with its cells below.
        double y = 0;
        for (size_t m = 0; m < c.layouts.size(); ++m) {
            const std::string number = std::to_string(m + 1);
            EXPECT_EQ(chooser->headerLabels()[m]->superview()->frame().y, y);
            EXPECT_EQ(String::Create(chooser->headerLabels()[m]->text())->UTF8(), "Master Slide " + number);
            // Integer division rounds an odd count up: 5 gives 3 and 1 gives 1. A master without
            // layouts gives 0, so its header stands over a choice view of no height.
            const int rows = (c.layouts[m] + 1) / 2;
            EXPECT_EQ(chooser->choiceViews()[m]->frame(), (GraphicsRect { 0, y + 30, 320, rows * 150.0 }));
            y += 30 + rows * 150.0;
        }
    }
    // The second header of two masters of 2 starts at 180.
    ChooserDeck two({ 2, 2 });
    EXPECT_EQ(two.chooser()->headerLabels()[1]->superview()->frame().y, 180);
    // Layout 3 in a 320-wide chooser.
    ChooserDeck five({ 5 });
    Ref<NewSlideChooser> chooser = five.chooser();
    UINewSlideChoiceView& view = *chooser->choiceViews()[0];
    // Index 3 of 5 is the second column of the second row: x is 160 and y is 7 + 140 = 147. The
    // picture's box is that cell less 10 at the left and right and 7 at the top and bottom: 170,
    // 154, 140 by 106.
    EXPECT_EQ(view.GetSlideRect(3, 5), (GraphicsRect { 160, 147, 160, 120 }));
    EXPECT_EQ(view.pictureFrameForIndex(3), (GraphicsRect { 170, 154, 140, 106 }));
    EXPECT_EQ(view.GetSlideRect(0, 5), (GraphicsRect { 0, 7, 160, 120 }));
    EXPECT_EQ(NewSlideChooser::initWithNibName()->title, "Choose Template");
    EXPECT_EQ(UINewSlideChoiceView::DescriptionFromSlideLayoutType(10), u"Title and Content");
    EXPECT_EQ(UINewSlideChoiceView::DescriptionFromSlideLayoutType(0), u"Blank");
    // A type without a description gives an empty string.
    EXPECT_EQ(UINewSlideChoiceView::DescriptionFromSlideLayoutType(7), u"");
}

TEST(NewSlideChooser, ATouchOnACellNamesItsLayoutAndBetweenCellsNothing)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    ChooserDeck made({ 5, 2 });
    Chosen chosen;
    Ref<NewSlideChooser> chooser = made.chooser(&chosen);
    harness.window().addSubview(*chooser->view());
    harness.advance(0);
    UINewSlideChoiceView& first = *chooser->choiceViews()[0];
    // The cell starts at 160, 147, so adding 80 and 60 touches its middle at 240, 207.
    const GraphicsRect cell = first.GetSlideRect(3, 5);
    harness.tap(harness.pointInView(first, { cell.x + 80, cell.y + 60 }));
    harness.advance(0.3);
    ASSERT_EQ(chosen.layouts.size(), 1u);
    EXPECT_EQ(chosen.layouts[0], made.deck->GetUsableMasterSlide(0)->GetUsableLayoutSlide(3));
    // The 7-point gap above the first row, and the empty cell of row 3.
    harness.tap(harness.pointInView(first, { 80, 3 }));
    // The third row starts at 2 * 140 + 7 = 287 and x 240 is the middle of its second column. That
    // would be index 5, one past the last of the five layouts.
    harness.tap(harness.pointInView(first, { 240, 2 * 140 + 7 + 60 }));
    harness.advance(0.3);
    EXPECT_EQ(chosen.layouts.size(), 1u);
    // The second master's first layout.
    UINewSlideChoiceView& second = *chooser->choiceViews()[1];
    // The second master's cells start at 30 + 3 * 150 + 30 = 510. They are scrolled to the top and
    // a turn is run before the touch, so that the point is worked out from the new offset.
    chooser->contentView->setContentOffset({ 0, second.frame().y });
    harness.advance(0);
    harness.tap(harness.pointInView(second, { 80, 60 }));
    harness.advance(0.3);
    ASSERT_EQ(chosen.layouts.size(), 2u);
    EXPECT_EQ(chosen.layouts[1], made.deck->GetUsableMasterSlide(1)->GetUsableLayoutSlide(0));
    // Forgotten: a later touch reaches nobody.
    chooser->forgetDelegate();
    // The same point chose a layout a moment ago, so a count that stays at 2 is owed to the
    // forgotten delegate and not to a touch that missed.
    harness.tap(harness.pointInView(second, { 80, 60 }));
    harness.advance(0.3);
    EXPECT_EQ(chosen.layouts.size(), 2u);
    chooser->view()->removeFromSuperview();
}

TEST(NewSlideChooser, PicturesKeepTheSlidesProportionsAndShowTheBackground)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    // 16:9 layouts, the first with a red background.
    ChooserDeck made({ 2 }, 13.333, 7.5);
    LayoutSlide* red = made.deck->GetUsableMasterSlide(0)->GetUsableLayoutSlide(0);
    // The colour's bytes run red, green, blue, alpha, so 0xff0000ff is opaque red. The pixel
    // checks further down rely on it.
    red->GetOrCreateBackground()->SetFillType_(KelmoFillStyle::kFillSolid);
    red->GetOrCreateBackground()->SetColor_(0xff0000ff);
    Ref<NewSlideChooser> chooser = made.chooser();
    harness.window().addSubview(*chooser->view());
    harness.advance(0);
    ASSERT_TRUE(harness.render(1));
    if (const char* dump = std::getenv("KELMO_CHOOSER_PNG"))
        harness.writePNG(dump, 1);
    UINewSlideChoiceView& view = *chooser->choiceViews()[0];
    ASSERT_EQ(view.pictureCount(), 2u);
    const GraphicsRect box = view.pictureFrameForIndex(0);
    UIImageView* picture = view.pictureViewAtIndex(0);
    ASSERT_TRUE(picture && picture->image());
    const GraphicsRect f = picture->frame();
    // The box is 140 by 106. At 13.333 to 7.5 a picture 140 wide is about 78.75 high, which leaves
    // some 13.6 above and below it. The half point of tolerance is for rounding.
    EXPECT_NEAR(f.width / f.height, 13.333 / 7.5, 0.02) << "not stretched to the cell";
    EXPECT_NEAR(f.width, box.width, 0.5) << "as wide as the box allows";
    EXPECT_NEAR(f.y + f.height / 2, box.y + box.height / 2, 0.5) << "centred";
    // Rendered at scale 4 of a 75-point-high view.
    EXPECT_EQ(picture->image()->GetCGImage().GetHeight(), 300);
    // The red layout's picture is red in its middle, the other is not.
    auto middle = [](UIImageView& shown) {
        // The pixels are taken as rows of exactly the image's width, one after another, so the
        // middle one is at height / 2 * width + width / 2.
        const GraphicsImage& image = shown.image()->GetCGImage();
        return image
            .GetPixels()[size_t(image.GetHeight() / 2) * size_t(image.GetWidth()) + size_t(image.GetWidth() / 2)];
    };
    const GraphicsPixel redMiddle = middle(*picture);
    EXPECT_GT(redMiddle.red, 200);
    EXPECT_LT(redMiddle.green, 60);
    EXPECT_LT(redMiddle.blue, 60);
    const GraphicsPixel plainMiddle = middle(*view.pictureViewAtIndex(1));
    EXPECT_GT(plainMiddle.green, 200) << "white where the layout has no background";
    chooser->view()->removeFromSuperview();
}

TEST(NewSlideChooser, HostileMastersAndNames)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    // 200 layouts: 100 rows, only the cells on show get pictures.
    ChooserDeck many({ 200 });
    Ref<NewSlideChooser> chooser = many.chooser();
    EXPECT_EQ(chooser->numberOfRows, 100);
    EXPECT_DOUBLE_EQ(chooser->contentView->contentSize().height, 30 + 100 * 150.0);
    harness.window().addSubview(*chooser->view());
    harness.advance(0);
    ASSERT_TRUE(harness.render(1));
    UINewSlideChoiceView& view = *chooser->choiceViews()[0];
    EXPECT_GT(view.pictureCount(), 0u);
    // Pictures are made for cells on show. A bound of 10 for 200 layouts fails as soon as the
    // whole table is drawn up front.
    EXPECT_LE(view.pictureCount(), 10u) << "pictures of the cells on show only";
    // At the 140-point row pitch checked above, the last row spans 30 + 99 * 140 + 7 = 13897 to
    // 14017 in the content, so this offset still shows its lower edge. Going much further would
    // scroll past it.
    chooser->contentView->setContentOffset({ 0, 14000 });
    harness.advance(0);
    ASSERT_TRUE(harness.render(1));
    EXPECT_TRUE(view.pictureViewAtIndex(199)) << "the last cell once it shows";
    chooser->view()->removeFromSuperview();

    // Names: 10,000 units, control characters, none.
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 10, 10 }, 1);
    // The names are measured against a context. Nothing drawn in it is looked at, so 10 by 10 is
    // enough.
    ASSERT_TRUE(context);
    std::u16string longName(10000, u'W');
    // Both replacements put in as many units as they take out, so the name stays at 10,000 while
    // its two ends can be told from its middle.
    longName.replace(0, 5, u"Start");
    longName.replace(longName.size() - 3, 3, u"End");
    const std::u16string shown
        = UINewSlideChoiceView::displayNameForWidth(String::Create(longName).get(), 140, *context);
    EXPECT_LT(shown.size(), 40u);
    EXPECT_EQ(shown.substr(0, 2), u"St");
    EXPECT_EQ(shown.back(), u'd');
    EXPECT_NE(shown.find(u'\u2026'), std::u16string::npos) << "cut in the middle";
    // The newline, the tab, the control character and the line separator become one space each.
    // The literal is split after \x01 because a hex escape takes in each hex digit that follows,
    // and the d would become part of it.
    const std::u16string controls = UINewSlideChoiceView::displayNameForWidth(String::Create(u"a\nb\tc\x01"
                                                                                             u"d\u2028e")
                                                                                  .get(),
        140, *context);
    EXPECT_EQ(controls, u"a b c d e");
    // No name gives an empty string, and a width of 0 leaves a name uncut where it might have been
    // cut to nothing.
    EXPECT_EQ(UINewSlideChoiceView::displayNameForWidth(nullptr, 140, *context), u"");
    EXPECT_EQ(UINewSlideChoiceView::displayNameForWidth(String::Create(u"Short").get(), 140, *context), u"Short");
    EXPECT_EQ(UINewSlideChoiceView::displayNameForWidth(String::Create(u"Short").get(), 0, *context), u"Short");
    // A deck with such names draws.
    ChooserDeck named({ 2 });
    named.deck->GetUsableMasterSlide(0)->GetUsableLayoutSlide(0)->SetName(String::Create(longName).get());
    named.deck->GetUsableMasterSlide(0)->GetUsableLayoutSlide(1)->SetName(nullptr);
    Ref<NewSlideChooser> namedChooser = named.chooser();
    harness.window().addSubview(*namedChooser->view());
    harness.advance(0);
    EXPECT_TRUE(harness.render(1));
    namedChooser->view()->removeFromSuperview();
    // No masters at all, and no slide size.
    ChooserDeck none({}, 0, 0);
    Ref<NewSlideChooser> empty = none.chooser();
    EXPECT_EQ(empty->numberOfRows, 0);
    EXPECT_TRUE(empty->choiceViews().empty());
    // A size of 0 by 0 has no proportions to fit a picture to. The cell must still get its one
    // picture and the chooser must still draw.
    ChooserDeck sizeless({ 1 }, 0, 0);
    Ref<NewSlideChooser> flat = sizeless.chooser();
    harness.window().addSubview(*flat->view());
    harness.advance(0);
    EXPECT_TRUE(harness.render(1));
    EXPECT_EQ(flat->choiceViews()[0]->pictureCount(), 1u);
    flat->view()->removeFromSuperview();
}

} // namespace new_slide_chooser_test
} // namespace kelmo
