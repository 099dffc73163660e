// The toolkit's screen geometry that keeps its answers upright, the plain
// texts of labels, fonts from layout fonts, the custom navigation title,
// the pasteboard queries and the tear-down of a layer tree.

#include "App/Classes/Animations/Jub/FontAdditions.h"
#include "App/Classes/Animations/Jub/LayerAdditions.h"
#include "App/Classes/Animations/Jub/UIKitAdditions.h"
#include "App/Classes/iPhone/SharedHelpers.h"
#include "Platform/Foundation/DeviceInfo.h"
#include "Platform/Foundation/String.h"
#include "Platform/UI/UIPasteboard.h"
#include "Platform/UI/UITestHarness.h"
#include "Platform/UI/UIViewController.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kelmo {
namespace {

// Compares without tolerance, which suits the whole-number rectangles used here.
bool SameRect(const GraphicsRect& a, const GraphicsRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(AppScreenGeometry, ATurnedStatusBarSwapsTheAnswers)
{
    struct Case {
        const char* what;
        GraphicsRect bar, rect, aware;
    };
    const Case cases[] = {
        { "a bar 20 wide and 1024 tall", { 0, 0, 20, 1024 }, { 0, 0, 768, 1024 }, { 0, 0, 1024, 768 } },
        { "a bar across the top", { 0, 0, 768, 20 }, { 0, 0, 768, 1024 }, { 0, 0, 768, 1024 } },
        { "origins swap too", { 0, 0, 20, 1024 }, { 5, 20, 748, 1024 }, { 20, 5, 1024, 748 } },
        { "a square bar is not turned", { 0, 0, 20, 20 }, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A status bar taller than wide is the sign of turned coordinates. The comparison is
        // strict, so the square 20 by 20 bar leaves its rectangle alone.
        EXPECT_EQ(requireOrientationWorkaround(c.bar), c.bar.height > c.bar.width);
        // When turned, x trades with y and width with height: { 5, 20, 748, 1024 } becomes { 20,
        // 5, 1024, 748 }.
        EXPECT_TRUE(SameRect(orientationAware(c.rect, c.bar), c.aware));
    }

    // The main screen reports its bar across the top in either orientation.
    UITestHarness harness(UIScreenProfile::Tablet());
    for (UIInterfaceOrientation o : { UIInterfaceOrientation::kPortrait, UIInterfaceOrientation::kLandscapeLeft }) {
        UIScreen::mainScreen().setOrientation(o);
        const GraphicsRect bounds = UIScreen::mainScreen().bounds();
        EXPECT_FALSE(requireOrientationWorkaroundNow());
        EXPECT_TRUE(SameRect(screenBoundsOrientationAware(), bounds));
        EXPECT_EQ(screenSize().width, bounds.width);
        // The application frame is the screen less the 20 points of the status bar, taken off the
        // height in both orientations.
        EXPECT_EQ(applicationFrameSize().height, bounds.height - 20);
        EXPECT_EQ(statusBarHeight(), 20);
    }
    // The main screen is reached through a global accessor, so the orientation is put back by
    // hand.
    UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
}

TEST(AppScreenGeometry, LargePhoneAnswersFollowTheIdiomAndSize)
{
    struct Case {
        const char* what;
        UIScreenProfile profile;
        DeviceInfo::InterfaceIdiom idiom;
        bool standard, zoomed, large, retina;
        double factor;
    };
    // The idiom counts as much as the size: the last row has the large phone's screen but answers
    // no to every phone question and has factor 2. The 375 x 667 row is zoomed but not large, so
    // the large query is not simply either of the other two.
    const Case cases[] = {
        { "a phone of 414 x 736", UIScreenProfile::LargePhone(), DeviceInfo::InterfaceIdiom::Phone, true, false, true,
            true, 3 },
        { "a phone of 375 x 667", UIScreenProfile::Phone(), DeviceInfo::InterfaceIdiom::Phone, false, true, false, true,
            2 },
        { "a tablet", UIScreenProfile::Tablet(), DeviceInfo::InterfaceIdiom::Pad, false, false, false, true, 2 },
        { "a tablet the size of the large phone", UIScreenProfile::LargePhone(), DeviceInfo::InterfaceIdiom::Pad, false,
            false, false, true, 2 },
    };
    // The idiom is process-wide, so it is saved here and put back after the loop.
    const DeviceInfo::InterfaceIdiom before = DeviceInfo::Idiom();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UITestHarness harness(c.profile);
        DeviceInfo::SetIdiom(c.idiom);
        // The checks remember their answers. The reset has to follow both the new screen and the
        // new idiom, or this row could be judged by answers from the row before.
        ResetCachedSystemChecks();
        EXPECT_EQ(isMainScreenStandardiPhone6Plus(), c.standard);
        EXPECT_EQ(isMainScreenZoomediPhone6Plus(), c.zoomed);
        EXPECT_EQ(isMainScreeniPhone6Plus(), c.large);
        EXPECT_EQ(isMainScreenRetina(), c.retina);
        EXPECT_EQ(retinaScaleFactorForiPhone6Plus(), c.factor);
        // Landscape does not change which phone it is.
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kLandscapeRight);
        EXPECT_EQ(isMainScreenStandardiPhone6Plus(), c.standard);
        UIScreen::mainScreen().setOrientation(UIInterfaceOrientation::kPortrait);
    }
    // Idiom first, then the reset, so that later tests work their answers out afresh under the
    // restored idiom.
    DeviceInfo::SetIdiom(before);
    ResetCachedSystemChecks();
}

TEST(AppControlTexts, LabelsShowThePlainCharactersOfAttributedTexts)
{
    Ref<UILabel> label = UILabel::Create({ 0, 0, 100, 20 });
    Ref<MutableAttributedString> text = MutableAttributedString::Create(u"Bold move");
    // The range is a start and a length: characters 0 to 3, the word "Bold".
    ASSERT_TRUE(text->SetAttribute(0, 4, u"bold", String::Create(u"yes")));
    setSafeAttributedText(*label, text.get());
    EXPECT_EQ(label->text(), u"Bold move");
    Ref<MutableAttributedString> back = safeAttributedText(*label);
    EXPECT_EQ(back->Text(), u"Bold move");
    // Only the characters survive the round trip through the label, so the attribute set above is
    // gone and the string returned is a new object.
    EXPECT_EQ(back->AttributeAt(0, u"bold"), nullptr);
    EXPECT_NE(back.get(), text.get());
    setSafeAttributedText(*label, nullptr);
    EXPECT_EQ(label->text(), u"");
    // An empty label gives an empty string, never null, so callers may use the result directly.
    EXPECT_EQ(safeAttributedText(*label)->Length(), 0u);
}

TEST(AppFonts, AFontFromALayoutFontKeepsItsFaceAndSize)
{
    EXPECT_FALSE(fontWithCTFont(nullptr));
    for (const char* name : { "LiberationSerif-Bold", "DejaVuSans" }) {
        SCOPED_TRACE(name);
        // 13.5 is exact in binary, so the size can be compared for plain equality below.
        Ref<Font> layout = Font::CreateWithUTF8(name, 13.5);
        RefPtr<Font> font = fontWithCTFont(layout.get());
        ASSERT_TRUE(font);
        EXPECT_EQ(font->postScriptName(), layout->postScriptName());
        EXPECT_EQ(font->pointSize(), 13.5);
        // The same face and size, but in a separate object and not a second reference to the
        // layout font.
        EXPECT_NE(font.get(), layout.get());
    }
}

TEST(AppNavigationTitle, ALabelAcrossTheScreenInTheTitleView)
{
    UITestHarness harness(UIScreenProfile::Tablet());
    Ref<UINavigationItem> item = UINavigationItem::Create();
    setCustomNavTitle(String::Create(u"Report.docx").get(), *item, GraphicsColor { 1, 1, 1, 1 });
    // The title view is held as a general view; the cast proves that it is a label and opens its
    // text properties to the checks.
    auto* label = dynamic_cast<UILabel*>(item->titleView.get());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(SameRect(label->frame(), { 10, 0, 768, 44 }));
    EXPECT_EQ(label->text(), u"Report.docx");
    EXPECT_EQ(label->font().pointSize(), 18);
    EXPECT_TRUE(label->font().face().isBold());
    EXPECT_EQ(label->textColor().red, 1);
    // Fully transparent, so the navigation bar shows through behind the title.
    EXPECT_EQ(label->backgroundColor()->alpha, 0);
    EXPECT_EQ(label->textAlignment(), StringDrawing::Alignment::kCenter);
    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
    // Another title replaces the view; no title shows nothing.
    setCustomNavTitle(nullptr, *item, GraphicsColor {});
    ASSERT_NE(item->titleView.get(), label);
    EXPECT_EQ(static_cast<UILabel*>(item->titleView.get())->text(), u"");
}

TEST(AppPasteboard, QueriesLookThroughEveryItem)
{
    UIPasteboard& board = UIPasteboard::generalPasteboard();
    const std::string text = UIPasteboard::kTypeUTF8PlainText, png = UIPasteboard::kTypePNG;
    auto bytes = [](std::string s) { return Data::Create(std::vector<uint8_t>(s.begin(), s.end())); };
    // Item 1 holds only a picture, item 2 text and a picture, item 3 only text. Queries walk the
    // items in order and the first holder of the type wins: the picture comes from item 1 and the
    // text from item 2, past an item that has none.
    board.setItems({ { { png, bytes("first picture") } }, { { text, bytes("caf\xc3\xa9") }, { png, bytes("second") } },
        { { text, bytes("later text") } } });
    EXPECT_TRUE(PasteboardContainsType(text));
    EXPECT_TRUE(PasteboardContainsType(png));
    EXPECT_FALSE(PasteboardContainsType(UIPasteboard::kTypeGIF));
    RefPtr<Data> picture = GetPasteboardDataForType(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(picture->Bytes()), picture->Length()), "first picture");
    RefPtr<Object> value = GetPasteboardValueForType(text);
    auto* string = dynamic_cast<String*>(value.get());
    ASSERT_NE(string, nullptr);
    // The bytes C3 A9 are UTF-8 for U+00E9, so the value has been decoded and not widened byte by
    // byte.
    EXPECT_EQ(string->View(), u"caf\u00e9");
    // A type that is not text comes back as raw Data, so callers must look at the class of the
    // value.
    EXPECT_TRUE(dynamic_cast<Data*>(GetPasteboardValueForType(png).get()));
    EXPECT_FALSE(GetPasteboardDataForType(UIPasteboard::kTypeGIF));
    EXPECT_FALSE(GetPasteboardValueForType(UIPasteboard::kTypeGIF));
    // Text that is not UTF-8 is no text value.
    board.setItems({ { { text, bytes("\xff\xfe") } } });
    // FF cannot occur in UTF-8, so decoding fails and there is no value. The raw bytes stay
    // available through the data query.
    EXPECT_FALSE(GetPasteboardValueForType(text));
    EXPECT_TRUE(GetPasteboardDataForType(text));
    // Also leaves the shared pasteboard empty for whatever test runs next.
    board.setItems({});
    EXPECT_FALSE(PasteboardContainsType(text));
}

TEST(AppLayers, CleaningTearsTheTreeDownInItsOrder)
{
    UITestHarness harness;
    Ref<CALayer> root = CALayer::Create();
    Ref<CALayer> parent = CALayer::Create();
    Ref<CALayer> first = CALayer::Create(), second = CALayer::Create();
    Ref<CALayer> mask = CALayer::Create(), maskChild = CALayer::Create();
    // Root is never cleaned itself. It is there to show that the cleaned layer leaves its
    // superlayer too.
    root->addSublayer(*parent);
    parent->addSublayer(*first);
    parent->addSublayer(*second);
    mask->addSublayer(*maskChild);
    parent->setMask(mask.get());
    // A 4 by 4 image of 4 bytes per pixel takes 64 bytes. Two layers share it, and each has to let
    // go of its own reference.
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(4, 4, std::vector<uint8_t>(64, 255));
    ASSERT_TRUE(image);
    parent->setContents(image);
    second->setContents(image);
    // The switch is global, so it is on only around the one call that must leave an animation, and
    // off again before the cleaning.
    CALayer::setShowsAnimations(true);
    parent->willAnimate(0, 1);
    CALayer::setShowsAnimations(false);
    ASSERT_TRUE(parent->hasAnimations());

    std::ostringstream trace;
    cleanLayer(*parent, trace);
    // Each kind of link is checked by itself: animations, mask, contents, sublayers below and
    // superlayer above. The mask's own child must be detached as well, although the mask is not a
    // sublayer.
    EXPECT_FALSE(parent->hasAnimations());
    EXPECT_EQ(parent->mask(), nullptr);
    EXPECT_EQ(parent->contents(), nullptr);
    EXPECT_EQ(second->contents(), nullptr);
    EXPECT_TRUE(parent->sublayers().empty());
    EXPECT_TRUE(root->sublayers().empty());
    EXPECT_TRUE(mask->sublayers().empty());
    EXPECT_EQ(first->superlayer(), nullptr);

    // One "cleaning" line per layer, the mask's tree before the sublayers.
    std::vector<std::string> cleaned;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        // The prefix "cleaning: " is 10 characters long, so substr(10) leaves just the address.
        // Other trace lines are passed over.
        if (line.rfind("cleaning: ", 0) == 0)
            cleaned.push_back(line.substr(10));
    }
    // Prints through const void* to give the pointer text that the trace is expected to contain.
    auto address = [](const CALayer& l) {
        std::ostringstream s;
        s << static_cast<const void*>(&l);
        return s.str();
    };
    EXPECT_EQ(cleaned,
        (std::vector<std::string> {
            address(*parent), address(*mask), address(*maskChild), address(*first), address(*second) }));
}

TEST(AppLayers, CleaningADeepTreeDoesNotExhaustTheStack)
{
    // Built from the leaf up: each insertion checks the new parent's
    // ancestors, which are none yet.
    Ref<CALayer> root = CALayer::Create();
    for (int i = 0; i < 100000; ++i) {
        Ref<CALayer> parent = CALayer::Create();
        parent->addSublayer(*root);
        // The new parent holds the old root, so nothing is released when root moves up. After the
        // loop root is the top of a chain 100,000 links deep, and a teardown that called itself
        // per level would need as many stack frames.
        root = parent;
    }
    std::ostringstream trace;
    cleanLayer(*root, trace);
    // With its sublayers gone, root no longer pulls the chain along when it is released at the end
    // of the test.
    EXPECT_TRUE(root->sublayers().empty());
}

} // namespace
} // namespace kelmo
