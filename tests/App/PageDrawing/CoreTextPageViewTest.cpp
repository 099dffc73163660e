// The page view on hand-built pages: text where the layout placed it,
// note references and their notes under the separator, decorations over
// the text.

#include "App/Classes/PageView/CoreTextPageView.h"
#include "App/Classes/PageLayout/PageItemRecords.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/Base/Drawing/ImageAttributes1.h"
#include "Engine/Document/Drawings/InlineItem.h"
#include "Engine/Document/Tree/FootEndNote.h"
#include "Engine/Document/Tree/HeaderFooter1.h"
#include "Engine/Document/Tree/Quv_Field.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/OfficeDocument/Shapes/KelmoImage.h"
#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Graphics/ImageDecoder.h"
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
    // The page is set before the other two calls because both work on the page the view holds. A
    // new view is made on each call, so nothing a view keeps from an earlier drawing can carry
    // over. Tests about reuse hold a view of their own instead.
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    view->UpdateFloatingObjectsFromAnchor();
    view->drawPageInContext(context);
}

// The page drawn at one pixel a point, white.
Ref<GraphicsContext> Draw(CoreTextPageInfo& page)
{
    // US Letter at 72 points an inch. With one pixel a point and the origin at the page's corner,
    // layout coordinates can be used directly as pixel coordinates in the checks below.
    Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    // The white ground matters to the checks: an untouched pixel reads 255 in each colour channel,
    // so anything darker or tinted was drawn by the view.
    context->Clear({ 1, 1, 1, 1 });
    DrawPageView(page, *context);
    // Depth 0 means that every graphics state saved during the drawing was restored. A leftover
    // clip or transform would otherwise affect whatever is drawn next into the same context.
    EXPECT_EQ(context->GetStateDepth(), 0u);
    return context;
}

// Positions are taken from the layout's own records and then looked for in the pixels, so the test
// follows the font's real metrics and hard-codes few coordinates.
TEST(CoreTextPageView, DrawsLinesAtTheirBaselinesAndNotesUnderTheSeparator)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"word");
    FootEndNote* note = paragraph.NewFootEndNote(false);
    note->SetNumber_(7);
    note->SetText_(*String::Create(u"the note"));
    // Added after the note, so the line's characters are "word" at 0 to 3, the reference at 4 and
    // "after" from 5. The offsets read below depend on this order.
    doc.AddRun(paragraph, u"after");
    doc.Content().ClearCache();
    // The note is reported at its own glyph offset, which exists only once the reference stands in
    // the paragraph. This comes before the layout, which has to find the note to place it on the
    // page.
    doc.Content().AddedFootEndNoteAtLocation(note, note->GetGlyphOffset());
    doc.Add(section, u"second line");
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<GraphicsContext> context = Draw(page);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
    // Ink above each baseline, none in the blank band between the lines.
    EXPECT_GT(InkIn(*context, { line.x, line.baseline - line.ascent, 100, line.ascent }), 20);
    // The sample is the first line's own height from x 300 to 500, well to the right of its few
    // short words, so stray ink beside the text would show here.
    EXPECT_EQ(InkIn(*context, { 300, line.baseline - line.ascent, 200, line.ascent + line.descent }), 0);
    // The reference takes the room of its number: "after" starts past the
    // end of "word" by its width, and the number is drawn there, raised.
    const TextLine& laid = *frame.textFrame()->lines().at(0);
    // Offsets are measured from the line's start, so line.x has to be added before they can be
    // compared with pixels. Index 4 is the end of "word", index 5 the end of the reference.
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
    // The strip runs from 4 to 1 points above the note. For an area 468 wide it samples 233
    // columns and asks for more than 232 inked pixels, so a one-pixel rule may have no gap.
    EXPECT_GT(InkIn(*context, { area.x, placed.drawRect.y - 4, area.width / 2 - 1, 3 }), area.width / 2 - 2)
        << "the separator";
    // The same strip over the right half of the area has to be empty, which fails if the rule is
    // drawn across the full width.
    EXPECT_EQ(InkIn(*context, { area.x + area.width / 2 + 1, placed.drawRect.y - 4, area.width / 2 - 1, 3 }), 0);
    EXPECT_GT(InkIn(*context, placed.drawRect), 20) << "the note's text";
}

// The runs join into one line: "ace " is 0 to 3, "underlined" 4 to 13, " gap " 14 to 18, "highlit"
// 19 to 25 and its three spaces 26 to 28. Changing a text moves all the indexes used below.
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
    // The colour is packed as red, green, blue, alpha from the high byte down, so this is opaque
    // green. The pixel checks below rely on its red being 0.
    highlit.GetOrCreateCharacterStyle()->SetHighlightColor_(0x00FF00FFu);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<GraphicsContext> context = Draw(page);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
    const TextLine& laid = *frame.textFrame()->lines().at(0);
    // An underline row just below the baseline under "underlined" only.
    auto rowInk = [&](double from, double to, double y) {
        // One pixel is left out at each end so that a soft edge does not count. From 92.4 to 152.9
        // on the page the loop visits 93 to 150, which is 58 pixels for a width of 60.5, still
        // above the 90 percent (54.45) asked for.
        int count = 0;
        for (int x = static_cast<int>(line.x + from) + 1; x < static_cast<int>(line.x + to) - 1; ++x)
            count += context->GetPixel(x, static_cast<int>(y)).red < 128;
        return count;
    };
    const double width = laid.offsetForStringIndex(14) - laid.offsetForStringIndex(4);
    // The font decides how far below the baseline the underline lies, so each row down to the
    // descent is tried and the fullest one is kept.
    int best = 0;
    for (double y = line.baseline + 1; y <= line.baseline + line.descent; y += 1)
        best = std::max(best, rowInk(laid.offsetForStringIndex(4), laid.offsetForStringIndex(14), y));
    EXPECT_GT(best, width * 0.9) << "a continuous underline";
    // The same scan under "ace" stops at index 3, before the space. Its letters do not reach below
    // the baseline, so a row with several dark pixels would mean the underline had spread to the
    // wrong run.
    int plain = 0;
    for (double y = line.baseline + 1; y <= line.baseline + line.descent; y += 1)
        plain = std::max(plain, rowInk(0, laid.offsetForStringIndex(3), y));
    EXPECT_LT(plain, 3) << "nothing under the plain word (no descenders)";
    // The highlight is green behind its word and stops before the
    // trailing spaces.
    const int y = static_cast<int>(line.baseline - 1);
    // Index 27 is the second of the three trailing spaces, clear of the word's edge. The highlight
    // has no red, so a red of 255 is enough to show that it did not reach this far.
    const GraphicsPixel past = context->GetPixel(static_cast<int>(line.x + laid.offsetForStringIndex(27)), y);
    EXPECT_EQ(past.red, 255) << "the trailing spaces are not highlighted";
    int green = 0;
    for (double x = laid.offsetForStringIndex(19); x < laid.offsetForStringIndex(26); x += 1) {
        // The row just under the baseline is mostly free of letter strokes, so the highlight's own
        // colour can be read there. Only the "g" reaches into it, which is why a count is asked
        // for and not every pixel.
        const GraphicsPixel p = context->GetPixel(static_cast<int>(line.x + x), static_cast<int>(line.baseline + 1));
        green += p.green > 200 && p.red < 60;
    }
    EXPECT_GT(green, 10);
}

TEST(CoreTextPageView, AHighlightShowsOverItsParagraphsShading)
{
    LaidDoc doc;
    Paragraph1& paragraph = doc.Add(doc.AddSection(), u"");
    // The paragraph hands out its style as a more general type, and the shading is set through
    // DocumentParagraphStyle. The assertion below stops the test before a null pointer would be
    // used.
    auto* style = dynamic_cast<DocumentParagraphStyle*>(paragraph.GetOrCreateParagraphStyle());
    ASSERT_TRUE(style);
    // The second colour is the one the checks expect to see behind the text: red 0x33, green 0x66,
    // blue 0xCC.
    style->SetBackgroundShading_(DocumentShading::Create(0x000000FFu, 0x3366CCFFu, false, false, 0));
    doc.AddRun(paragraph, u"shaded ");
    doc.AddRun(paragraph, u"highlit").GetOrCreateCharacterStyle()->SetHighlightColor_(0xFFFF00FFu);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<GraphicsContext> context = Draw(page);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
    const TextLine& laid = *frame.textFrame()->lines().at(0);
    int yellow = 0, shaded = 0;
    const int y = static_cast<int>(line.baseline + 1);
    // "shaded " takes 0 to 6 and "highlit" 7 to 13. Sampling from 8 to 13 leaves out the first and
    // last letters, so pixels on the border between highlight and shading are not read.
    for (double x = laid.offsetForStringIndex(8); x < laid.offsetForStringIndex(13); x += 1) {
        const GraphicsPixel p = context->GetPixel(static_cast<int>(line.x + x), y);
        yellow += p.red > 200 && p.green > 200 && p.blue < 60;
    }
    for (double x = laid.offsetForStringIndex(0); x < laid.offsetForStringIndex(5); x += 1) {
        const GraphicsPixel p = context->GetPixel(static_cast<int>(line.x + x), y);
        // The shading is matched exactly, not by a threshold, so a colour blended with the white
        // page or with the highlight does not count.
        shaded += p.blue == 0xCC && p.red == 0x33;
    }
    EXPECT_GT(yellow, 10) << "the highlight stands over the shading";
    EXPECT_GT(shaded, 10) << "the rest of the line keeps the shading";
}

TEST(CoreTextPageView, RunsCastTheirShadowsAndFillWithTheirGradients)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"");
    // The plain runs on both sides are the control: "MMMM " is 0 to 4, the shadowed "MM" 5 and 6,
    // " MMMM" 7 to 11. A shadow that leaked into a neighbouring run would colour them red.
    doc.AddRun(paragraph, u"MMMM ");
    // A red outer shadow 45 degrees down-right of 48-point text.
    TextRun& shadowed = doc.AddRun(paragraph, u"MM");
    shadowed.GetOrCreateCharacterStyle()->SetFontSize(48);
    KelmoShadowStyle* shadow = shadowed.GetOrCreateCharacterStyle()->GetOrCreateShadowStyle();
    shadow->SetHasShadow_(true);
    shadow->SetShadowStyle_(1);
    // Nine points at 45 degrees move the shadow 9 x 0.707, about 6.4 points, to the right and as
    // far down. The sampling margins of 8 and 10 below are chosen to be larger than that.
    shadow->SetDistance_(9);
    shadow->SetAngle_(-45);
    // Without blur the shadow keeps its full red, which the strict test for red pixels needs.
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
    // Counts the pixels of a frame's first line that pass the test, between two offsets from the
    // line's start. The rows go on to 10 points below the baseline to take in the part of the
    // shadow that falls under the letters.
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
    // The range ends 8 points past the shadowed run because the shadow reaches about 6.4 points
    // beyond its last letter.
    EXPECT_GT(count(*frames[0], first.offsetForStringIndex(5), first.offsetForStringIndex(7) + 8, red), 100);
    EXPECT_EQ(count(*frames[0], 0, first.offsetForStringIndex(4), red), 0);
    // Index 8 is the first letter after the space. Starting 8 points later keeps the neighbour's
    // shadow out of the count, so red found here could only come from the plain run itself.
    EXPECT_EQ(count(*frames[0], first.offsetForStringIndex(8) + 8, first.offsetForStringIndex(12), red), 0);
    // The fill: reddish glyphs at the line's start, bluish at its end, none
    // black.
    const TextLine& laid = *frames[1]->textFrame()->lines().at(0);
    // 24 is the number of letters, so this is the line's full width. The checks on its last 40
    // points assume that the whole run fits on one line.
    const double end = laid.offsetForStringIndex(24);
    // White has equal red and blue, so the page counts as neither reddish nor bluish, and neither
    // does the middle of the gradient, where the two colours balance.
    auto redder = [](GraphicsPixel p) { return p.red < 250 && p.red > p.blue + 60; };
    auto bluer = [](GraphicsPixel p) { return p.blue < 250 && p.blue > p.red + 60; };
    EXPECT_GT(count(*frames[1], 0, 40, redder), 30);
    EXPECT_EQ(count(*frames[1], 0, 40, bluer), 0);
    EXPECT_GT(count(*frames[1], end - 40, end, bluer), 30);
    EXPECT_EQ(count(*frames[1], end - 40, end, redder), 0);
    // On a plain blend from red to blue the two channels add up to about 255, so one of them is at
    // least 127 everywhere. A pixel with all channels under 40 means that glyphs were painted in
    // the text's ordinary black.
    EXPECT_EQ(count(*frames[1], 0, end, [](GraphicsPixel p) { return p.red < 40 && p.green < 40 && p.blue < 40; }), 0);
}

// Pixels of the two drawings that differ.
int Differing(const GraphicsContext& a, const GraphicsContext& b)
{
    // Compares the colour channels only, not alpha. The loops are fixed at 612 x 792 pixels, so
    // both contexts must have been made at a scale of 1.
    int count = 0;
    for (int y = 0; y < 792; ++y)
        for (int x = 0; x < 612; ++x) {
            const GraphicsPixel p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            count += p.red != q.red || p.green != q.green || p.blue != q.blue;
        }
    return count;
}

// The fills belong to a page view, so one view is held through all the draws. The helper Draw
// would make a new view each time and have nothing to reuse.
TEST(CoreTextPageView, GradientFillsAreKeptForRedrawsAndFollowTheirGradient)
{
    LaidDoc doc;
    Section1& section = doc.AddSection();
    Paragraph1& paragraph = doc.Add(section, u"");
    TextRun& filled = doc.AddRun(paragraph, u"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    KelmoFillStyle* fill = filled.GetOrCreateCharacterStyle()->GetOrCreateFillStyle();
    fill->SetFillType_(KelmoFillStyle::kFillGradient);
    KelmoGradient* gradient = fill->GetOrCreateGradient();
    gradient->SetGradientStyle_(0);
    gradient->SetAngle_(0);
    gradient->SetGradientColor_(0, 0xFF0000FF);
    gradient->SetGradientColor_(1, 0x0000FFFF);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    // The run has to wrap, since with a single line a count of one fill a line could not be told
    // from one fill a run.
    ASSERT_GE(frame.lines.size(), 2u);
    Ref<CoreTextPageView> view = CoreTextPageView::initWithScrollView(nullptr);
    view->setPageInfo(&page);
    auto draw = [&](double scale) {
        Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, scale);
        context->Clear({ 1, 1, 1, 1 });
        view->drawPageInContext(*context);
        return context;
    };
    Ref<GraphicsContext> first = draw(1);
    // One fill a line; drawn again, the same fills and the same pixels.
    const size_t held = view->gradientFillCount();
    EXPECT_EQ(held, frame.lines.size());
    // The pixels alone would not show reuse, as a rebuilt fill looks the same. The unchanged count
    // on the next line is what shows that no fill was added.
    EXPECT_EQ(Differing(*first, *draw(1)), 0);
    EXPECT_EQ(view->gradientFillCount(), held);
    // Pixels as a new page view draws them.
    Ref<CoreTextPageView> fresh = CoreTextPageView::initWithScrollView(nullptr);
    // A view with nothing kept gives the reference picture, so an error that comes from keeping
    // fills cannot hide by being the same in both draws.
    fresh->setPageInfo(&page);
    Ref<GraphicsContext> again = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
    again->Clear({ 1, 1, 1, 1 });
    fresh->drawPageInContext(*again);
    EXPECT_EQ(Differing(*first, *again), 0);
    // The gradient changed in place: green now, no red or blue left.
    gradient->SetGradientColor_(0, 0x00C000FF);
    gradient->SetGradientColor_(1, 0x00C000FF);
    const ParagraphFrame::LinePlacement& line = frame.lines.front();
    // Green ink over the first line's first 400 points, and any other
    // colour, at scale pixels a point.
    auto inks = [&](const GraphicsContext& context, int scale) {
        std::pair<int, int> found { 0, 0 };
        for (int y = static_cast<int>(scale * (line.baseline - line.ascent)); y < scale * line.baseline; ++y)
            for (int x = static_cast<int>(scale * line.x); x < scale * (line.x + 400); ++x) {
                const GraphicsPixel p = context.GetPixel(x, y);
                found.first += p.green > 100 && p.red < 60 && p.blue < 60;
                found.second += p.red > p.green + 40 || p.blue > p.green + 40;
            }
        return found;
    };
    const auto [greenInk, other] = inks(*draw(1), 1);
    EXPECT_GT(greenInk, 200);
    EXPECT_EQ(other, 0);
    // The new colours got fills of their own while the old ones are still held. With two lines the
    // count goes from 2 to 4.
    EXPECT_EQ(view->gradientFillCount(), 2 * held);
    // At twice the pixels the same fills paint their cells again.
    const auto [fineGreen, fineOther] = inks(*draw(2), 2);
    // Doubling the scale gives four times the pixels for the same area, so the minimum grows from
    // 200 to 800. Fills merely stretched from the first scale are not told apart here; the count
    // below shows that the scale adds none.
    EXPECT_GT(fineGreen, 4 * 200);
    EXPECT_EQ(fineOther, 0);
    EXPECT_EQ(view->gradientFillCount(), 2 * held);
    // Since fills for earlier colours stay held, their total area is what has to remain within the
    // view's limit.
    EXPECT_LE(view->gradientFillArea(), CoreTextPageView::kMaxGradientFillArea);
}

TEST(CoreTextPageView, ARecycledPageViewDrawsItsNewPagesNumber)
{
    // Numbers from 9: the footer shows 9 on the first page, 10 on the next.
    LaidDoc doc;
    Section1& section = doc.AddSection();
    section.SetPageNumberRestart_(true);
    section.SetPageNumber_(9);
    Paragraph1& footed = doc.Add(*section.GetOrCreateHeaderFooter(Section1::kDefaultFooter), u"page ");
    Ref<Quv_Field> field = Quv_Field::Create();
    field->SetInstructionsText_(*String::Create(u"PAGE"));
    // The field is given a stored result, "7", that matches neither page. Text taken from it would
    // make the two footers alike, so the last check can only pass if the number is worked out for
    // each page.
    field->SeparatorRead()
        ->NewParagraphEx(testing::kEnd, false)
        ->NewTextRun(testing::kEnd)
        ->SetText_(*String::Create(u"7"));
    footed.AddObject_(field, testing::kEnd);
    // Forty lines are meant to run past the first page. The assertion after the layout makes sure
    // that a second page exists before it is used.
    for (int i = 0; i < 40; ++i)
        doc.Add(section, u"line");
    Ref<DocumentInfo> info = doc.Layout();
    ASSERT_TRUE(info->pageInfoForPage(1));
    auto draw = [](CoreTextPageView& view, CoreTextPageInfo& page) {
        view.setPageInfo(&page);
        Ref<GraphicsContext> context = *GraphicsContext::CreateImageContext({ 612, 792 }, 1);
        context->Clear({ 1, 1, 1, 1 });
        view.drawPageInContext(*context);
        return context;
    };
    Ref<CoreTextPageView> recycled = CoreTextPageView::initWithScrollView(nullptr);
    // The order is the point of the test: the view draws the first page and is then given the
    // second, so anything it remembers about the first would show in the next picture.
    Ref<GraphicsContext> ninth = draw(*recycled, *info->pageInfoForPage(0));
    Ref<GraphicsContext> moved = draw(*recycled, *info->pageInfoForPage(1));
    Ref<CoreTextPageView> fresh = CoreTextPageView::initWithScrollView(nullptr);
    Ref<GraphicsContext> tenth = draw(*fresh, *info->pageInfoForPage(1));
    // A view that has never seen another page draws the same second page. Any difference comes
    // from what the recycled view carried over.
    EXPECT_EQ(Differing(*moved, *tenth), 0);
    // The footers differ by their numbers: "10" has more ink than "9".
    const GraphicsRect footer { 72, 720, 468, 72 };
    // This also guards the comparison above, which would still pass if both views drew the same
    // wrong number on the second page.
    EXPECT_GT(InkIn(*tenth, footer), InkIn(*ninth, footer));
}

TEST(CoreTextPageView, CheckBoxesDrawASquareCrossedWhenChecked)
{
    // "a[box]b" four times: unchecked, checked by default, a 24 pt box whose
    // own state unchecks it, and a box whose field has no result.
    LaidDoc doc;
    Section1& section = doc.AddSection();
    // One row of the table for each paragraph. The third box is checked by default but has a state
    // of its own, which must win over the default. A size of 0 leaves the box at the text's size,
    // and 48 is in half points, so 24 points.
    struct Box {
        bool defaultChecked;
        bool hasChecked;
        uint32_t size;
        bool result;
    } const boxes[]
        = { { false, false, 0, true }, { true, false, 0, true }, { true, true, 48, true }, { false, false, 0, false } };
    for (const Box& made : boxes) {
        Paragraph1& paragraph = doc.Add(section, u"a");
        Ref<Quv_Field> field = Quv_Field::Create();
        field->SetInstructionsText_(*String::Create(u" FORMCHECKBOX "));
        // Called for its effect only: asking for the separator gives the field its result part.
        // The last box goes without it and must still be drawn.
        if (made.result)
            field->SeparatorRead();
        FormCheckBox box;
        box.defaultChecked = made.defaultChecked;
        box.hasChecked = made.hasChecked;
        box.size = made.size;
        field->SetCheckBox_(box);
        paragraph.AddObject_(field, testing::kEnd);
        doc.AddRun(paragraph, u"b");
    }
    doc.Content().ClearCache();
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<GraphicsContext> context = Draw(page);
    const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(page);
    ASSERT_GE(frames.size(), 4u);
    double widths[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ParagraphFrame& frame = *frames[i];
        const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
        const TextLine& laid = *frame.textFrame()->lines().at(0);
        // The box takes one glyph's room between the letters.
        const double left = line.x + laid.offsetForStringIndex(1);
        const double right = line.x + laid.offsetForStringIndex(2);
        widths[i] = right - left;
        EXPECT_GT(widths[i], 5);
        // Its middle row: ink at both sides, and in the middle only when
        // crossed.
        const double top = line.baseline - line.ascent;
        const GraphicsRect box { left, top, widths[i], line.ascent + line.descent };
        EXPECT_GT(InkIn(*context, box), widths[i]) << "the outline";
        // The square stands half a point above the line's bottom and its side is one less than its
        // room. With a baseline of 100, a descent of 3 and a width of 11, the middle is 103 - 0.5
        // - 5 = 97.5.
        const double middleY = line.baseline + line.descent - 0.5 - (widths[i] - 1) / 2;
        // A patch of 3 x 3 points around the middle, small enough to stay off the outline, so ink
        // in it can only come from the cross.
        const GraphicsRect centre { left + widths[i] / 2 - 1.5, middleY - 1.5, 3, 3 };
        if (i == 1)
            EXPECT_GT(InkIn(*context, centre), 0) << "crossed";
        else
            EXPECT_EQ(InkIn(*context, centre), 0) << "not crossed";
    }
    // The 24 pt box is twice the width of the ones of the text's size.
    EXPECT_NEAR(widths[2], widths[0] * 2, 1);
    // The box without a result takes the same room as the first one, which has the same settings
    // otherwise.
    EXPECT_NEAR(widths[3], widths[0], 0.01);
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
    // This is the kind that must cast nothing. Its 20-point distance and red colour would make it
    // plain to see if it were drawn as an outer shadow.
    shadow->SetShadowStyle_(0);
    shadow->SetDistance_(20);
    shadow->GetColor()->SetColor_(0xFF0000FF);
    TextRun& blurred = doc.AddRun(paragraph, u"MMMM ");
    KelmoShadowStyle* wide = blurred.GetOrCreateCharacterStyle()->GetOrCreateShadowStyle();
    wide->SetHasShadow_(true);
    wide->SetShadowStyle_(1);
    // The text must come through a shadow far larger than the page. Only the letters are checked,
    // not how the shadow itself looks.
    wide->SetBlur_(1e6);
    wide->SetDistance_(1e6);
    Ref<DocumentInfo> info = doc.Layout();
    CoreTextPageInfo& page = *info->pageInfoForPage(0);
    Ref<GraphicsContext> context = Draw(page);
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(page).front();
    const ParagraphFrame::LinePlacement& line = frame.lines.at(0);
    const TextLine& laid = *frame.textFrame()->lines().at(0);
    // Neither the white page nor black text passes this test: white has too much green and black
    // too little red. Red found in the top 200 rows would be the first run's shadow.
    int red = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 612; ++x) {
            const GraphicsPixel p = context->GetPixel(x, y);
            red += p.red > 150 && p.green < 100;
        }
    EXPECT_EQ(red, 0);
    // The second run's letters are 5 to 8, after the four letters and the space of the first, so
    // its ink is measured without the neighbour's.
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
        // Item sizes are in inches, so this is 48 points high, and the width of 1 is 72 points.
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
            // The picture starts at the left margin, 72, and is 72 points wide, so column 110
            // passes through it near the middle.
            const GraphicsPixel p = context->GetPixel(110, y);
            if (p.red < 250 || p.green < 250 || p.blue < 250) {
                // Only the first and last inked rows are kept, so white parts inside the pattern
                // do not shorten the measured height.
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        // Both rows are included, hence the added 1: rows 72 to 119 make 48. The same sum gives
        // the picture's lower edge, which is compared with the baseline next.
        EXPECT_NEAR(bottom + 1 - top, 48, 1.5) << multiple;
        EXPECT_NEAR(bottom + 1, baseline, 1.5) << multiple;
        // The picture was decoded once: its line's record keeps it, and the
        // next draw takes the kept one.
        const InlineImageInfo* record = nullptr;
        // An inline picture sits in the line as a glyph run with a delegate, and the delegate
        // refers to the picture's record. The cast gives null for any other kind of reference,
        // which the assertion below catches.
        for (const Ref<GlyphRun>& run : frames[0]->textFrame()->lines()[0]->glyphRuns())
            if (run->delegate())
                record = dynamic_cast<const InlineImageInfo*>(run->delegate()->reference());
        ASSERT_NE(record, nullptr);
        const Object* kept = record->cachedImage.get();
        ASSERT_NE(kept, nullptr);
        // Draw makes a new page view, so the decoded picture can only be found again if it is kept
        // with the laid-out page. The pointer comparison shows that it is the same object, not an
        // equal one decoded again.
        Ref<GraphicsContext> again = Draw(page);
        EXPECT_EQ(record->cachedImage.get(), kept);
        EXPECT_EQ(Differing(*context, *again), 0);
    }
}

TEST(CoreTextPageView, AnInlinePictureIsDrawnCroppedAndWithItsColourSettings)
{
    // 20 x 10 pixels: red on the left half, blue on the right.
    std::vector<uint8_t> rgba;
    // Four bytes a pixel, row by row from the top: 80 bytes a row and 800 in all. Pure colours
    // with no green make the two halves easy to tell apart.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            rgba.insert(rgba.end(), { uint8_t(x < 10 ? 255 : 0), 0, uint8_t(x < 10 ? 0 : 255), 255 });
    const std::vector<uint8_t> png = ImageDecoder::EncodePNG(20, 10, rgba);
    // One way of drawing the same picture. The crop is a fraction of the width from 0 to 1, and
    // leftRed says whether the left sample should still be red; the greyscale case does not read
    // it.
    struct Case {
        const char* what;
        double cropLeft;
        bool greyscale;
        bool leftRed;
    };
    for (const Case& c : { Case { "whole", 0, false, true }, Case { "left half cropped away", 0.5, false, false },
             Case { "greyscale", 0, true, false } }) {
        SCOPED_TRACE(c.what);
        testing::LaidDoc doc;
        Paragraph1& paragraph = doc.Add(doc.AddSection(), u"");
        InlineItem* item = paragraph.NewInlineItem(testing::kEnd);
        item->SetWidth_(2);
        item->SetHeight_(1);
        Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
        Ref<Data> bytes = Data::Create(std::span<const uint8_t>(png));
        attributes->SetData(bytes.get());
        attributes->m_type = ImageAttributes1::kImagePNG;
        Ref<KelmoImage> picture = KelmoImage::Create(nullptr, KSTR("rect"));
        picture->SetImage(attributes.get());
        // The field takes a fraction despite its name: 0.5 removes the left half. The blue half
        // that remains is stretched over the full 144 points, so the left sample turns blue as
        // well.
        picture->m_cropLeftPercentage = c.cropLeft;
        if (c.greyscale)
            picture->GetAdjustPictureStyle()->SetRecolorType_(1);
        item->SetGraphic(picture.get());
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        Ref<GraphicsContext> context = Draw(page);
        const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(page);
        ASSERT_FALSE(frames.empty());
        ASSERT_FALSE(frames[0]->lines.empty());
        // The picture is 144 x 72 points from the line's start, on its baseline.
        const double x = frames[0]->lines[0].x, y = frames[0]->lines[0].baseline - 36;
        // 20 of 144 points falls on source column 2 of 20, in the red half, and 124 on column 17,
        // in the blue. With the left half cropped away, 20 points falls on column 11, which is
        // blue.
        const GraphicsPixel left = context->GetPixel(int(x + 20), int(y));
        const GraphicsPixel right = context->GetPixel(int(x + 124), int(y));
        if (c.greyscale) {
            // Grey has equal channels. Red and blue are compared because they are the ones that
            // differ in the source, 255 against 0, so a picture left in colour fails at once.
            EXPECT_EQ(left.red, left.blue);
            EXPECT_EQ(right.red, right.blue);
        } else {
            EXPECT_EQ(left.red > 200 && left.blue < 50, c.leftRed);
            EXPECT_TRUE(right.blue > 200 && right.red < 50);
        }
    }
}

TEST(CoreTextPageView, AnInlinePictureWiderThanItsColumnKeepsItsWidth)
{
    RefPtr<Data> bytes = FileManager::ReadFileData(
        std::string(KELMO_TEST_SOURCE_DIR) + "/App/PageDrawing/pictures/pattern.png", 1 << 20);
    ASSERT_TRUE(bytes);
    // A 504 pt picture, centred, in a 468 pt column: its line starts at the
    // column's left and it runs into the right margin. In the first of two
    // columns (216 pt, 36 pt apart) it is cut 2 pt plus half the gap past
    // its column.
    struct Case {
        uint32_t columns;
        double inkEnd;
    };
    for (const Case& c : { Case { 1, 576 }, Case { 2, 288 + 2 + 18 } }) {
        testing::LaidDoc doc;
        Section1& section = doc.AddSection();
        section.SetColumnCount_(c.columns);
        section.SetColumnSpacing_(0.5);
        Paragraph1& paragraph = doc.Add(section, u"");
        // Plain centring would start the picture left of its column, at 72 + (468 - 504) / 2 = 54,
        // or at -72 in the narrow column. The checks on the line's x and on the first inked pixel
        // make sure that it starts at 72 instead.
        paragraph.GetOrCreateParagraphStyle()->SetAlignment_(1);
        InlineItem* item = paragraph.NewInlineItem(testing::kEnd);
        item->SetWidth_(7);
        item->SetHeight_(1);
        Ref<ImageAttributes1> attributes = ImageAttributes1::Create();
        attributes->SetData(bytes.get());
        attributes->m_type = ImageAttributes1::kImagePNG;
        Ref<KelmoImage> picture = KelmoImage::Create(nullptr, KSTR("rect"));
        picture->SetImage(attributes.get());
        item->SetGraphic(picture.get());
        Ref<DocumentInfo> info = doc.Layout();
        CoreTextPageInfo& page = *info->pageInfoForPage(0);
        const std::vector<ParagraphFrame*> frames = DocumentLayoutHelper::paragraphFramesOfPage(page);
        ASSERT_FALSE(frames.empty());
        ASSERT_FALSE(frames[0]->lines.empty());
        EXPECT_NEAR(frames[0]->lines[0].x, 72, 0.01) << c.columns;
        Ref<GraphicsContext> context = Draw(page);
        // The picture is 72 points high on the baseline, so this row runs through its middle, and
        // one scan across the page finds both its edges.
        const int y = static_cast<int>(frames[0]->lines[0].baseline - 36);
        int first = -1, last = -1;
        for (int x = 0; x < 612; ++x) {
            const GraphicsPixel p = context->GetPixel(x, y);
            if (p.red < 250 || p.green < 250 || p.blue < 250) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        EXPECT_NEAR(first, 72, 1) << c.columns;
        // The last inked pixel is included, so the edge is one past it: ink up to column 575 means
        // that the picture ends at 576.
        EXPECT_NEAR(last + 1, c.inkEnd, 1) << c.columns;
    }
}

} // namespace
} // namespace kelmo
