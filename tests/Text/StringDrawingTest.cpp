/*
 * Measures, wraps, shapes and draws strings with StringDrawing and GlyphShaper, and compares the
 * results with each other or with the pixels left in an image. Measuring tests use one width as
 * the yardstick for another, so few absolute font metrics are written down. Drawing tests paint
 * into a fresh GraphicsContext and read its pixels back, partly through InkOf, which reduces them
 * to the box of solid ink. Coordinates grow downwards, and a line's baseline lies one ascent below
 * its top. The named font families must be available, as the expected glyphs and widths depend on
 * them.
 */
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/GraphicsPattern.h"
#include "Platform/Text/Font.h"
#include "Platform/Text/GlyphShaper.h"
#include "Platform/Text/StringDrawing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

using namespace kelmo;
using StringDrawing::Alignment;

namespace {

// Words are parted by single spaces, with no hard break and no space at the end. The wrapping
// tests rely on this when they look for the next word by its space and when they expect a single
// line at unlimited width.
constexpr std::u16string_view kParagraph
    = u"The quick brown fox jumps over the lazy dog, and then it runs far away into the woods where nobody "
      u"can find it again until the next morning, when the sun rises over the hills and the birds sing.";

// The box starts inside out, so the first pixel found sets all four sides, and a right side of -1
// means there was none. The sides are inclusive: the last inked column is right itself, not one
// past it.
struct Ink {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    bool Any() const { return right >= 0; }
};

Ink InkOf(const GraphicsContext& context)
{
    Ink ink;
    std::vector<GraphicsPixel> pixels = context.GetPixels();
    int width = context.GetWidth();
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Faint antialiased edges below about half coverage do not count as ink, which keeps the
        // box from growing by a pixel on a mere trace of colour.
        if (pixels[i].alpha < 128)
            continue;
        // Pixels come row by row: in an image 200 wide, index 405 is column 5 of row 2.
        int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
    }
    return ink;
}

} // namespace

TEST(TextStrings, WidthsAreAdvancesScaledBySize)
{
    Ref<Font> twelve = Font::CreateWithUTF8("Liberation Sans", 12);
    Ref<Font> twentyFour = twelve->CopyWithSize(24);
    GraphicsSize hello = StringDrawing::SizeOnOneLine(*twelve, u"Hello, world");
    EXPECT_GT(hello.width, 50);
    EXPECT_LT(hello.width, 80);
    EXPECT_EQ(hello.height, twelve->lineHeight());
    // The comparison is exact on purpose: twice the size must give twice the width, with no
    // rounding of advances to whole pixels at either size.
    EXPECT_EQ(StringDrawing::SizeOnOneLine(*twentyFour, u"Hello, world").width, 2 * hello.width);
    // Kerning pairs pull their letters together.
    EXPECT_LT(StringDrawing::SizeOnOneLine(*twelve, u"AV").width + 0.5,
        StringDrawing::SizeOnOneLine(*twelve, u"A").width + StringDrawing::SizeOnOneLine(*twelve, u"V").width);
    // Text long enough to be shaped in pieces loses and repeats no
    // character where the pieces meet.
    Ref<Font> mono = Font::CreateWithUTF8("Liberation Mono", 10);
    // Seven characters 5000 times make 35000. In a monospaced face the width thus counts
    // characters, and one lost or repeated at a seam would be off by a whole advance, far beyond
    // the tolerance of 1e-6.
    std::u16string words;
    for (int i = 0; i < 5000; ++i)
        words += u"AVA Wo ";
    EXPECT_NEAR(StringDrawing::SizeOnOneLine(*mono, words).width,
        35000 * StringDrawing::SizeOnOneLine(*mono, u"A").width, 1e-6);
    // A monospaced face gives every character the same advance.
    EXPECT_DOUBLE_EQ(
        StringDrawing::SizeOnOneLine(*mono, u"iiii").width, StringDrawing::SizeOnOneLine(*mono, u"WWWW").width);
    // Each text must be as wide as its plainer counterpart, so the rows hold at whatever advances
    // the font has.
    struct Case {
        std::u16string text;
        std::u16string same;
        const char* what;
    } cases[] = {
        { u"e\u0301", u"e", "a nonspacing mark advances by nothing" },
        { u"a\u0001b\u007Fc", u"abc", "controls give no glyph" },
        { u"a\uFFFCb", u"ab", "an object replacement character gives no glyph" },
        { u"co\u00ADop\u200Der\uFE0Fate", u"cooperate", "default-ignorable characters show nothing" },
        { u"a\tb", u"a b", "a tab advances as a space" },
        { std::u16string(u"a") + char16_t(0xD800) + u"b", u"a\uFFFDb", "a lone surrogate is a replacement character" },
        { u"a\n", u"a", "a line break gives no glyph" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(
            StringDrawing::SizeOnOneLine(*twelve, c.text).width, StringDrawing::SizeOnOneLine(*twelve, c.same).width);
    }
}

// Ligatures merge their letters into one glyph, marks sit on their base,
// and right-to-left text comes in visual order, each glyph with the
// offset of the text it stands for.
TEST(TextStrings, ShapingMergesReordersAndPlacesGlyphs)
{
    // An offset is where in the text a glyph's characters begin. In "office" the ligature covers
    // units 1 to 3 and reports 1, so the next glyph reports 4. Hidden characters leave gaps in the
    // offsets instead of shifting the later ones.
    struct Case {
        const char* family;
        std::u16string text;
        std::vector<size_t> offsets;
        const char* what;
    } cases[] = {
        { "DejaVu Sans", u"office", { 0, 1, 4, 5 }, "the ffi ligature" },
        { "Liberation Sans", u"office", { 0, 1, 2, 3, 4, 5 }, "a face without ligatures" },
        { "DejaVu Sans", u"\u05e9\u05dc\u05d5\u05dd", { 3, 2, 1, 0 }, "Hebrew, right to left" },
        { "DejaVu Sans", u"a\u00ADb\u0001c", { 0, 2, 4 }, "hidden characters give no glyph" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Font> font = Font::CreateWithUTF8(c.family, 12);
        std::vector<size_t> offsets;
        GlyphShaper::Shape(font->face(), font->symbolEncoding(), c.text,
            [&](const ShapedGlyph& glyph) { offsets.push_back(glyph.offset); });
        EXPECT_EQ(offsets, c.offsets);
    }
    // The diaeresis composes with its x; the tilde is placed over both.
    Ref<Font> font = Font::CreateWithUTF8("Liberation Sans", 12);
    std::vector<ShapedGlyph> glyphs;
    // Three characters must give two glyphs. The second has no advance, so it does not move the
    // text after it, and its non-zero xOffset shows that it was placed over its base and not just
    // left at the pen.
    GlyphShaper::Shape(font->face(), font->symbolEncoding(), u"x\u0308\u0303",
        [&](const ShapedGlyph& glyph) { glyphs.push_back(glyph); });
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_GT(glyphs[0].advance, 0);
    EXPECT_EQ(glyphs[1].advance, 0);
    EXPECT_NE(glyphs[1].xOffset, 0);
}

TEST(TextStrings, WrappedLinesAreAsFullAsTheWidthAllows)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Serif", 11);
    for (double width : { 200.0, 90.0, 333.0 }) {
        SCOPED_TRACE(width);
        std::vector<StringDrawing::Line> lines = StringDrawing::WrapLines(*font, kParagraph, width);
        ASSERT_GT(lines.size(), 1u);
        size_t next = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const StringDrawing::Line& line = lines[i];
            // Lines must join without gap or overlap, so the space at which a line breaks belongs
            // to the line before the break. The check after the loop makes sure the last one
            // reaches the end of the text.
            EXPECT_EQ(line.start, next);
            next = line.start + line.length;
            EXPECT_LE(line.width, width);
            std::u16string_view text = kParagraph.substr(line.start, line.length);
            // The width leaves out the trailing spaces that the length includes; otherwise a space
            // at the break could push a full line over the limit.
            EXPECT_DOUBLE_EQ(
                line.width, StringDrawing::SizeOnOneLine(*font, text.substr(0, text.find_last_not_of(u' ') + 1)).width);
            // The next line's first word would not have fitted on this one.
            if (i + 1 < lines.size()) {
                // For the last word of the paragraph find returns npos, and substr then takes all
                // that is left.
                std::u16string_view following = kParagraph.substr(lines[i + 1].start);
                std::u16string_view word = following.substr(0, following.find(u' '));
                EXPECT_GT(
                    StringDrawing::SizeOnOneLine(*font, std::u16string(text) + std::u16string(word)).width, width);
            }
        }
        EXPECT_EQ(next, kParagraph.size());
        GraphicsSize size = StringDrawing::SizeWithin(*font, kParagraph, { width, 1e6 });
        EXPECT_DOUBLE_EQ(size.height, font->lineHeight() * lines.size());
        // Room for three and a half lines must count three whole ones, not a part of the fourth.
        // The minimum covers a width at which the paragraph has fewer than three.
        GraphicsSize three = StringDrawing::SizeWithin(*font, kParagraph, { width, font->lineHeight() * 3.5 });
        EXPECT_DOUBLE_EQ(three.height, font->lineHeight() * std::min<size_t>(3, lines.size()));
    }
}

TEST(TextStrings, LongWordsBreakBetweenCharactersAndHardBreaksEndLines)
{
    Ref<Font> font = Font::CreateWithUTF8("Carlito", 12);
    std::u16string word = u"Pneumonoultramicroscopicsilicovolcanoconiosis";
    // The long word cannot fit in 40 points, so it has to be split inside, and each piece must
    // still keep within the width.
    std::vector<StringDrawing::Line> lines = StringDrawing::WrapLines(*font, u"a " + word + u" b", 40);
    ASSERT_GE(lines.size(), 4u);
    for (const StringDrawing::Line& line : lines) {
        EXPECT_LE(line.width, 40);
        // An empty line would mean that wrapping made no progress through the text.
        EXPECT_GT(line.length, 0u);
    }
    // Narrower than one character: one character a line, marks kept on it.
    std::u16string marked = u"e\u0301e\u0301e\u0301";
    // A line takes at least one character even when that is wider than the limit, or wrapping
    // could never end. Each character here is two units, a letter and its accent, so six units
    // make three lines.
    lines = StringDrawing::WrapLines(*font, marked, 1);
    ASSERT_EQ(lines.size(), 3u);
    for (const StringDrawing::Line& line : lines)
        EXPECT_EQ(line.length, 2u);
    lines = StringDrawing::WrapLines(*font, u"one\ntwo\r\nthree\u2028four", 1000);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].start, 4u);
    // The five units are "two" and both halves of the CR LF pair, which counts as one break. The
    // break is part of the length but adds nothing to the width.
    EXPECT_EQ(lines[1].length, 5u);
    EXPECT_DOUBLE_EQ(lines[1].width, StringDrawing::SizeOnOneLine(*font, u"two").width);
    // No room gives no lines, whereas NaN and infinity both count as unlimited and leave the
    // paragraph on one line.
    struct Width {
        double width;
        size_t lines;
    } widths[] = {
        { 0, 0 },
        { -5, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 1 },
        { std::numeric_limits<double>::infinity(), 1 },
    };
    for (const Width& w : widths) {
        SCOPED_TRACE(w.width);
        EXPECT_EQ(StringDrawing::WrapLines(*font, kParagraph, w.width).size(), w.lines);
    }
    EXPECT_EQ(StringDrawing::SizeWithin(*font, kParagraph, { 0, 100 }), (GraphicsSize { 0, 0 }));
}

TEST(TextStrings, TextDrawnAtAPointSitsOnItsBaseline)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Sans", 20);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(300, 80);
    ASSERT_TRUE(context);
    // The matrix and position are deliberately odd. Drawing must not be scaled or shifted by them,
    // which the ink checks would show, and must leave them as they were, which the last checks on
    // this context confirm.
    GraphicsTransform textMatrix { 2, 0, 0, 3, 5, 7 };
    context->SetTextMatrix(textMatrix);
    context->SetTextPosition(4, 4);
    context->SetFillColor({ 0, 0, 0, 1 });
    GraphicsSize drawn = StringDrawing::DrawAtPoint(*context, *font, u"HIH", { 10.25, 15 });
    EXPECT_EQ(drawn, StringDrawing::SizeOnOneLine(*font, u"HIH"));
    Ink ink = InkOf(*context);
    ASSERT_TRUE(ink.Any());
    // DrawAtPoint takes the top of the line, so the baseline is one ascent further down.
    // DrawAtBaseline takes that y directly and must produce identical pixels.
    double baseline = 15 + font->ascent();
    // Capitals stand on the baseline and reach about seven tenths of an em.
    EXPECT_NEAR(ink.bottom + 1, baseline, 0.75);
    EXPECT_NEAR(baseline - ink.top, 0.72 * 20, 1.5);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.left, 13);
    EXPECT_LE(ink.right, 10.25 + drawn.width);
    EXPECT_EQ(context->GetTextMatrix(), textMatrix);
    EXPECT_EQ(context->GetTextPosition(), (GraphicsPoint { 4, 4 }));

    RefPtr<GraphicsContext> atBaseline = GraphicsContext::CreateImage(300, 80);
    atBaseline->SetFillColor({ 0, 0, 0, 1 });
    StringDrawing::DrawAtBaseline(*atBaseline, *font, u"HIH", { 10.25, baseline });
    EXPECT_EQ(atBaseline->GetPixels(), context->GetPixels());
}

TEST(TextStrings, GlyphImagesAddUpWhereTheyShareAPixelAndFollowAntialiasing)
{
    // In bold, the "p" and the "e" after it share a column of pixels.
    Ref<Font> font = Font::CreateWithUTF8("DejaVu Sans", 11, FontTraitBold);
    const std::u16string text = u"Experience";
    const GraphicsPoint origin { 10, 21 };
    // Returns the alpha of each pixel after drawing the piece alone in black on a new image, so
    // coverages from separate calls can be added up.
    auto draw = [&](std::u16string_view piece, double x, bool antialias) {
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(100, 30);
        context->SetAntialias(antialias);
        context->SetFillColor({ 0, 0, 0, 1 });
        StringDrawing::DrawAtBaseline(*context, *font, piece, { x, origin.y });
        std::vector<int> alpha;
        for (const GraphicsPixel& p : context->GetPixels())
            alpha.push_back(p.alpha);
        return alpha;
    };
    const std::vector<int> whole = draw(text, origin.x, true);
    std::vector<int> sum(whole.size(), 0), glyphs(whole.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        // The width of the text before a letter is where the pen stands when the whole word is
        // drawn, fraction included. Each letter drawn alone therefore gets the same subpixel
        // position as in the word.
        const double x = origin.x + StringDrawing::SizeOnOneLine(*font, text.substr(0, i)).width;
        const std::vector<int> one = draw(text.substr(i, 1), x, true);
        for (size_t at = 0; at < one.size(); ++at) {
            sum[at] += one[at];
            // Counts how many letters touch the pixel, whatever their coverage.
            glyphs[at] += one[at] > 0;
        }
    }
    int shared = 0, partial = 0;
    // With two coverages of 100 the sum is 200, while laying one over the other gives 200 - 39 =
    // 161. The tolerance of 2 allows for rounding but tells these two apart.
    for (size_t at = 0; at < whole.size(); ++at) {
        // Laid one over the other, two coverages a and b would give
        // a + b - ab / 255.
        EXPECT_NEAR(whole[at], std::min(255, sum[at]), 2) << "pixel " << at % 100 << ", " << at / 100;
        // A pixel counts as shared only below 255, since at full coverage adding and overlaying
        // could look alike. Requiring at least one such pixel keeps the comparison above from
        // passing without having met the case.
        shared += glyphs[at] > 1 && sum[at] < 255;
        partial += whole[at] > 0 && whole[at] < 255;
    }
    EXPECT_GT(shared, 0);
    EXPECT_GT(partial, 20);
    // An aliased context draws aliased text.
    for (int alpha : draw(text, origin.x, false))
        ASSERT_TRUE(alpha == 0 || alpha == 255) << alpha;
}

TEST(TextStrings, GlyphsPaintWithTheFillPattern)
{
    Ref<Font> font = Font::CreateWithUTF8("DejaVu Sans", 40, FontTraitBold);
    // The cell is 8 wide, red in its left half and blue in its right, and repeats across the
    // letters. Broad bold strokes at size 40 are wide enough to show both colours.
    RefPtr<GraphicsPattern> stripes
        = GraphicsPattern::Create({ 0, 0, 8, 8 }, GraphicsTransform::Identity(), 8, 8, [](GraphicsContext& cell) {
              cell.SetFillColor({ 1, 0, 0, 1 });
              cell.FillRect({ 0, 0, 4, 8 });
              cell.SetFillColor({ 0, 0, 1, 1 });
              cell.FillRect({ 4, 0, 4, 8 });
          });
    ASSERT_TRUE(stripes);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(200, 60);
    context->SetFillPattern(stripes);
    StringDrawing::DrawAtPoint(*context, *font, u"MW", { 5, 5 });
    int red = 0, blue = 0, other = 0;
    for (const GraphicsPixel& p : context->GetPixels()) {
        // Pixels on the letters' soft edges are skipped, so what remains should show the pattern's
        // colour at full strength.
        if (p.alpha < 250)
            continue;
        if (p.red > 200 && p.blue < 50)
            ++red;
        else if (p.blue > 200 && p.red < 50)
            ++blue;
        else
            ++other;
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
    // Some pixels may blend the two colours where stripes meet, but they must stay under a tenth
    // of the clear ones.
    EXPECT_LT(other, (red + blue) / 10);
}

TEST(TextStrings, RectsAlignAndClipTheirLines)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Sans", 12);
    const GraphicsRect rect { 20, 10, 150, 40 };
    struct Case {
        Alignment alignment;
        const char* what;
    } cases[] = { { Alignment::kLeft, "left" }, { Alignment::kCenter, "centre" }, { Alignment::kRight, "right" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(200, 100);
        context->SetFillColor({ 0, 0, 0, 1 });
        GraphicsSize size = StringDrawing::DrawInRect(*context, *font, kParagraph, rect, c.alignment);
        // Two lines fit in 40 pt; the rest are neither drawn nor measured.
        EXPECT_DOUBLE_EQ(size.height, 2 * font->lineHeight());
        EXPECT_LE(size.width, rect.width);
        Ink ink = InkOf(*context);
        ASSERT_TRUE(ink.Any());
        EXPECT_GE(ink.left, rect.x);
        EXPECT_LT(ink.right, rect.MaxX());
        EXPECT_GE(ink.top, rect.y);
        EXPECT_LT(ink.bottom, rect.MaxY());
        // The measured width is that of the block of lines, so the slack is the room left beside
        // the widest one. If that line is 140 wide, 10 remain, and centred ink should start about
        // 5 in from the left.
        double slack = rect.width - size.width;
        if (c.alignment == Alignment::kLeft) {
            EXPECT_LE(ink.left, rect.x + 2);
        } else if (c.alignment == Alignment::kRight) {
            // The few pixels of tolerance cover the blank space a glyph carries at its side and
            // the inclusive right edge.
            EXPECT_GE(ink.right + 3, rect.MaxX());
        } else {
            EXPECT_NEAR(ink.left - rect.x, slack / 2, 3);
        }
    }
    // A line too wide for a rect of one word's width is clipped to it.
    RefPtr<GraphicsContext> clipped = GraphicsContext::CreateImage(200, 100);
    clipped->SetFillColor({ 0, 0, 0, 1 });
    StringDrawing::DrawInRect(*clipped, *font, u"Incomprehensibilities", { 30, 30, 20, 12 }, Alignment::kLeft);
    Ink ink = InkOf(*clipped);
    EXPECT_GE(ink.left, 30);
    // The rect ends at 30 + 20 = 50, so column 49 is the last that may hold ink.
    EXPECT_LT(ink.right, 50);
}

TEST(TextStrings, HostileStringsAreBoundedInTimeAndMemory)
{
    Ref<Font> font = Font::CreateWithUTF8("DejaVu Sans", 12);
    auto start = std::chrono::steady_clock::now();
    // About 10.5 million units: seven letters and a space, repeated some 1.3 million times, so
    // there are plenty of places to break.
    std::u16string big(10u << 20, u'x');
    for (size_t i = 7; i < big.size(); i += 8)
        big[i] = u' ';
    GraphicsSize line = StringDrawing::SizeOnOneLine(*font, big);
    EXPECT_GT(line.width, 1e6);
    // The last argument caps the number of lines. Exactly 20 must come back, although the text
    // would fill far more at this width.
    std::vector<StringDrawing::Line> lines = StringDrawing::WrapLines(*font, big, 500, 20);
    EXPECT_EQ(lines.size(), 20u);
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImage(100, 30);
    context->SetFillColor({ 0, 0, 0, 1 });
    StringDrawing::DrawAtPoint(*context, *font, big, { 0, 0 });
    EXPECT_TRUE(InkOf(*context).Any());

    // A million accents on one letter are still one character: they add no width and may not be
    // split, so even a width of 1 gives a single line.
    std::u16string marks = u"a" + std::u16string(1000000, u'\u0301');
    EXPECT_DOUBLE_EQ(StringDrawing::SizeOnOneLine(*font, marks).width, StringDrawing::SizeOnOneLine(*font, u"a").width);
    EXPECT_EQ(StringDrawing::WrapLines(*font, marks, 1).size(), 1u);
    std::u16string odd = u"\uFFFC\u0000\u0007\r";
    // The low surrogate goes before the high one, so the two cannot be read as a pair.
    odd.push_back(char16_t(0xDFFF));
    odd.push_back(char16_t(0xD800));
    StringDrawing::DrawInRect(*context, *font, odd, { 0, 0, 100, 30 });
    // A NaN width with a negative height, and the infinite position below, have no result to
    // compare; the calls just have to return.
    StringDrawing::DrawInRect(*context, *font, odd, { 0, 0, std::numeric_limits<double>::quiet_NaN(), -4 });
    StringDrawing::DrawAtPoint(*context, *font, u"x", { std::numeric_limits<double>::infinity(), 0 });
    // One limit covers all the work since the start of the test. It is loose enough for slow
    // machines and is meant to catch cost that grows out of proportion to the text.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// A long text is measured by remembered pieces: its parts add up to the
// whole, the whole is within a glyph's kerning of one shaping, and a part is
// as wide as the same characters on their own.
TEST(TextStrings, PartsOfALongTextAddUpAndMatchTheirCharacters)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Sans", 11);
    std::u16string text;
    while (text.size() < 32765)
        text += kParagraph;
    text.resize(32765);
    const double whole = StringDrawing::WidthOfPart(*font, text, 0, text.size());
    // Font units become points by size over units per em: with 2048 units to the em, 1024 units at
    // 11 points are 5.5 points.
    const double shaped = GlyphShaper::WidthInUnits(font->face(), font->symbolEncoding(), text) * font->pointSize()
        / font->unitsPerEm();
    // The tolerance is relative, one part in ten thousand, because measuring in pieces can miss
    // the kerning where two pieces meet.
    EXPECT_NEAR(whole, shaped, shaped * 1e-4);
    // The cuts cover both ends of the text, a neighbouring pair at 255 and 256, and places deep
    // inside it.
    for (size_t cut : { size_t(1), size_t(255), size_t(256), size_t(4097), size_t(20000), text.size() - 1 }) {
        SCOPED_TRACE(cut);
        const double head = StringDrawing::WidthOfPart(*font, text, 0, cut);
        const double tail = StringDrawing::WidthOfPart(*font, text, cut, text.size());
        // A cut may separate a kerned pair, so the two parts need not add up exactly; one point is
        // allowed.
        EXPECT_NEAR(head + tail, whole, 1.0);
        // The part starts halfway to the cut, mostly away from the start of the text, and is at
        // most 200 long. For a cut of 4097 it runs from 2048 to 2248.
        const size_t from = cut / 2;
        const std::u16string part = text.substr(from, std::min<size_t>(cut - from, 200));
        EXPECT_NEAR(StringDrawing::WidthOfPart(*font, text, from, from + part.size()),
            StringDrawing::SizeOnOneLine(*font, part).width, 1e-6);
    }
    // Out of range is clamped; empty is 0.
    EXPECT_EQ(StringDrawing::WidthOfPart(*font, text, 10, 10), 0);
    EXPECT_EQ(StringDrawing::WidthOfPart(*font, text, 0, SIZE_MAX), whole);
}
