// The page view on hand-built pages: text where the layout placed it,
// note references and their notes under the separator, decorations over
// the text.

#include "App/Classes/CoreTextPageView.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/FileManager.h"
#include "Engine/OfficeDocument/Styles/KelmoEffectStyles.h"
#include "Engine/OfficeDocument/Styles/KelmoFillStyle.h"
#include "Engine/OfficeDocument/Styles/KelmoGradient.h"
#include "Platform/Text/TextLine.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using testing::InkIn;
using testing::LaidDoc;

// A page view of its own (no scroll view: 72 view units an inch) draws
// the page and its floating items.
void DrawPageView(CoreTextPageInfo& page, GraphicsContext& context)
{
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    view->UpdateFloatingObjectsFromAnchor();
    view->drawPageInContext(context);
}

// The page drawn at one pixel a point, white.
Ref<GraphicsContext> Draw(CoreTextPageInfo& page)
{
    Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    context->Clear({ 1, 1, 1, 1 });
    DrawPageView(page, *context);
    EXPECT_EQ(context->GetStateDepth(), 0u);
    return context;
}

TEST(CoreTextPageView, DrawsLinesAtTheirBaselinesAndNotesUnderTheSeparator)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"word");
    FootEndNote* note = paragraph.NewFootEndNote(false);
    note->SetNumber_(7);
    note->SetText_(*String::Create(u"the note"));
    doc.AddRun(paragraph, u"after");
    doc.Content().ClearCache();
    doc.Content().AddedFootEndNoteAtLocation(note, note->GetGlyphOffset());
    doc.Add(section, u"second line");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<GraphicsContext> context = Draw(page);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
    // Ink above each baseline, none in the blank band between the lines.
    EXPECT_GT(InkIn(*context, { line.x, line.baseline - line.ascent, 100, line.ascent }), 20);
    EXPECT_EQ(InkIn(*context, { 300, line.baseline - line.ascent, 200, line.ascent + line.descent }), 0);
    // The reference takes the room of its number: "after" starts past the
    // end of "word" by its width, and the number is drawn there, raised.
    const TextLine& laid = *frame.textFrame()->lines().at(0);
    const double wordEnd = laid.offsetForStringIndex(4);
    const double afterStart = laid.offsetForStringIndex(5);
    EXPECT_GT(afterStart - wordEnd, 2);
    // A small raised digit: a few dark pixels (glyphs come from the glyph
    // cache on whole pixels, so its strokes are not all dark).
    EXPECT_GT(InkIn(*context, { line.x + wordEnd, line.baseline - line.ascent, afterStart - wordEnd, line.ascent }), 1);
    // The note under its separator near the page's bottom.
    ASSERT_EQ(page.footnotes().size(), 1u);
    const FootnoteInfo& placed = *page.footnotes().front();
    EXPECT_GT(placed.drawRect.y, 600);
    // A one-pixel rule 2 points above the notes, half the area wide.
    const GraphicsRect area = DocumentLayoutHelper::footnoteRectForPage(page);
    EXPECT_GT(InkIn(*context, { area.x, placed.drawRect.y - 4, area.width / 2 - 1, 3 }), area.width / 2 - 2)
        << "the separator";
    EXPECT_EQ(InkIn(*context, { area.x + area.width / 2 + 1, placed.drawRect.y - 4, area.width / 2 - 1, 3 }), 0);
    EXPECT_GT(InkIn(*context, placed.drawRect), 20) << "the note's text";
}

TEST(CoreTextPageView, UnderlinesAndHighlightsSitUnderAndOverTheirWords)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"");
    doc.AddRun(paragraph, u"ace ");
    TextRun& underlined = doc.AddRun(paragraph, u"underlined");
    underlined.GetOrCreateCharacterStyle()->SetUnderlineStyle_(1);
    doc.AddRun(paragraph, u" gap ");
    TextRun& highlit = doc.AddRun(paragraph, u"highlit   ");
    highlit.GetOrCreateCharacterStyle()->SetHighlightColor_(0x00FF00FFu);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<GraphicsContext> context = Draw(page);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
    const TextLine& laid = *frame.textFrame()->lines().at(0);
    // An underline row just below the baseline under "underlined" only.
    auto rowInk = [&](double from, double to, double y) {
        int count = 0;
        for (int x = static_cast<int>(line.x + from) + 1; x < static_cast<int>(line.x + to) - 1; ++x)
            count += context->GetPixel(x, static_cast<int>(y)).red < 128;
        return count;
    };
    const double width = laid.offsetForStringIndex(14) - laid.offsetForStringIndex(4);
    int best = 0;
    for (double y = line.baseline + 1; y <= line.baseline + line.descent; y += 1)
        best = std::max(best, rowInk(laid.offsetForStringIndex(4), laid.offsetForStringIndex(14), y));
    EXPECT_GT(best, width * 0.9) << "a continuous underline";
    int plain = 0;
    for (double y = line.baseline + 1; y <= line.baseline + line.descent; y += 1)
        plain = std::max(plain, rowInk(0, laid.offsetForStringIndex(3), y));
    EXPECT_LT(plain, 3) << "nothing under the plain word (no descenders)";
    // The highlight is green behind its word and stops before the
    // trailing spaces.
    const int y = static_cast<int>(line.baseline - 1);
    const GraphicsPixel past = context->GetPixel(static_cast<int>(line.x + laid.offsetForStringIndex(27)), y);
    EXPECT_EQ(past.red, 255) << "the trailing spaces are not highlighted";
    int green = 0;
    for (double x = laid.offsetForStringIndex(19); x < laid.offsetForStringIndex(26); x += 1) {
        const GraphicsPixel p = context->GetPixel(static_cast<int>(line.x + x), static_cast<int>(line.baseline + 1));
        green += p.green > 200 && p.red < 60;
    }
    EXPECT_GT(green, 10);
}

TEST(CoreTextPageView, RunsCastTheirShadowsAndFillWithTheirGradients)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"");
    doc.AddRun(paragraph, u"MMMM ");
    // A red outer shadow 45 degrees down-right of 48-point text.
    TextRun& shadowed = doc.AddRun(paragraph, u"MM");
    shadowed.GetOrCreateCharacterStyle()->SetFontSize(48);
    KelmoShadowStyle* shadow = shadowed.GetOrCreateCharacterStyle()->GetOrCreateShadowStyle();
    shadow->SetHasShadow_(true);
    shadow->SetShadowStyle_(1);
    shadow->SetDistance_(9);
    shadow->SetAngle_(-45);
    shadow->SetBlur_(0);
    shadow->GetColor()->SetColor_(0xFF0000FF);
    doc.AddRun(paragraph, u" MMMM");
    // A paragraph filled red to blue from left to right.
    Paragraph1& second = doc.Add(section, u"");
    TextRun& filled = doc.AddRun(second, u"MMMMMMMMMMMMMMMMMMMMMMMM");
    KelmoFillStyle* fill = filled.GetOrCreateCharacterStyle()->GetOrCreateFillStyle();
    fill->SetFillType_(KelmoFillStyle::kFillGradient);
    KelmoGradient* gradient = fill->GetOrCreateGradient();
    gradient->SetGradientStyle_(0);
    gradient->SetAngle_(0);
    gradient->SetGradientColor_(0, 0xFF0000FF);
    gradient->SetGradientColor_(1, 0x0000FFFF);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<GraphicsContext> context = Draw(page);
    const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(page);
    ASSERT_EQ(frames.size(), 2u);
    auto count = [&](const ParagraphFrame& frame, double from, double to, auto test) {
        const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
        int n = 0;
        for (int y = static_cast<int>(line.baseline - line.ascent); y < static_cast<int>(line.baseline + 10); ++y)
            for (int x = static_cast<int>(line.x + from); x < static_cast<int>(line.x + to); ++x)
                n += test(context->GetPixel(x, y));
        return n;
    };
    auto red = [](GraphicsPixel p) { return p.red > 200 && p.green < 80 && p.blue < 80; };
    // Red shadow ink beside the shadowed run; the plain runs cast none.
    const TextLine& first = *frames[0]->textFrame()->lines().at(0);
    EXPECT_GT(count(*frames[0], first.offsetForStringIndex(5), first.offsetForStringIndex(7) + 8, red), 100);
    EXPECT_EQ(count(*frames[0], 0, first.offsetForStringIndex(4), red), 0);
    EXPECT_EQ(count(*frames[0], first.offsetForStringIndex(8) + 8, first.offsetForStringIndex(12), red), 0);
    // The fill: reddish glyphs at the line's start, bluish at its end, none
    // black.
    const TextLine& laid = *frames[1]->textFrame()->lines().at(0);
    const double end = laid.offsetForStringIndex(24);
    auto redder = [](GraphicsPixel p) { return p.red < 250 && p.red > p.blue + 60; };
    auto bluer = [](GraphicsPixel p) { return p.blue < 250 && p.blue > p.red + 60; };
    EXPECT_GT(count(*frames[1], 0, 40, redder), 30);
    EXPECT_EQ(count(*frames[1], 0, 40, bluer), 0);
    EXPECT_GT(count(*frames[1], end - 40, end, bluer), 30);
    EXPECT_EQ(count(*frames[1], end - 40, end, redder), 0);
    EXPECT_EQ(count(*frames[1], 0, end, [](GraphicsPixel p) { return p.red < 40 && p.green < 40 && p.blue < 40; }), 0);
}

TEST(CoreTextPageView, ShadowsOfOtherKindsAndHostileSizesDrawNoWorse)
{
    // An inner shadow casts nothing; a blur and a distance of a million
    // points leave the text drawn.
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"");
    TextRun& inner = doc.AddRun(paragraph, u"MMMM ");
    KelmoShadowStyle* shadow = inner.GetOrCreateCharacterStyle()->GetOrCreateShadowStyle();
    shadow->SetHasShadow_(true);
    shadow->SetShadowStyle_(0);
    shadow->SetDistance_(20);
    shadow->GetColor()->SetColor_(0xFF0000FF);
    TextRun& blurred = doc.AddRun(paragraph, u"MMMM ");
    KelmoShadowStyle* wide = blurred.GetOrCreateCharacterStyle()->GetOrCreateShadowStyle();
    wide->SetHasShadow_(true);
    wide->SetShadowStyle_(1);
    wide->SetBlur_(1e6);
    wide->SetDistance_(1e6);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<GraphicsContext> context = Draw(page);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
    const TextLine& laid = *frame.textFrame()->lines().at(0);
    int red = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 612; ++x) {
            const GraphicsPixel p = context->GetPixel(x, y);
            red += p.red > 150 && p.green < 100;
        }
    EXPECT_EQ(red, 0);
    const double start = laid.offsetForStringIndex(5), end = laid.offsetForStringIndex(9);
    EXPECT_GT(InkIn(*context, { line.x + start, line.baseline - line.ascent, end - start, line.ascent }), 20);
}

TEST(CoreTextPageView, AnInlinePictureKeepsItsHeightUnderMultipleLineSpacing)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(
        std::string(KELMO_TEST_SOURCE_DIR) + "/App/PageDrawing/pictures/pattern.png", 1 << 20);
    ASSERT_TRUE(bytes);
    // Its line's run is 48 / 1.5 high, so that the line is 48 tall: the
    // picture is still drawn 48 high, standing on the baseline.
    for (const double multiple : { 1.0, 1.5 }) {
        testing::LaidDoc doc;
        Section1& section = doc.AddSection();
        Paragraph1& paragraph = doc.Add(section, u"");
        paragraph.GetOrCreateParagraphStyle()->GetLineSpacingForWriting()->SetLineSpacingMultiplier_(multiple, 0);
        InlineItem* item = paragraph.NewInlineItem(testing::kEnd);
        item->SetWidth_(1);
        item->SetHeight_(48.0 / 72);
        Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
        attributes->SetData(bytes.get());
        attributes->m_type = ImageAttributes1::kImagePNG;
        Ref<KelmoImage> picture = KelmoImage::Create(nullptr, KSTR("rect"));
        picture->SetImage(attributes.get());
        item->SetGraphic(picture.get());
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        Ref<GraphicsContext> context = Draw(page);
        const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(page);
        ASSERT_FALSE(frames.empty());
        ASSERT_FALSE(frames[0]->lines.empty());
        const double baseline = frames[0]->lines[0].baseline;
        int top = -1, bottom = -1;
        for (int y = 0; y < 300; ++y) {
            const GraphicsPixel p = context->GetPixel(110, y);
            if (p.red < 250 || p.green < 250 || p.blue < 250) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        EXPECT_NEAR(bottom + 1 - top, 48, 1.5) << multiple;
        EXPECT_NEAR(bottom + 1, baseline, 1.5) << multiple;
    }
}

} // namespace
} // namespace kelmo
