// Plain-text layout over hostile paragraphs: every pass ends, its lines
// cover the paragraph, and a giant word costs what its lines cost.

#include "App/Classes/WordProcessor/FixedMetricView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/Pictures/GraphicsPictures.h"
#include "App/Classes/WordProcessor/WPDocument.h"
#include "App/WordProcessor/LayoutTestSupport.h"
#include "Platform/Graphics/GraphicsImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kelmo::wp {
namespace {

using layout_support::CoverageFault;
using layout_support::WidthFault;

// Lays a one-paragraph document out and checks its lines; answers the
// paragraph.
Paragraph& LayOutHostile(Document& document, Ref<Paragraph> paragraph, double width)
{
    // Taken before the move empties the parameter; the object itself lives on in the document.
    Paragraph& added = *paragraph;
    // The document holds one paragraph at a time, so a paragraph answered by an earlier call lasts
    // beyond this only if the caller kept a reference of its own.
    document.removeAllObjects();
    document.addDocumentObject(std::move(paragraph));
    // The document takes whole widths. The smallest width tried, -2147483648, is the lowest that
    // an int32_t can hold, so the conversion stays defined.
    document.setWidth(static_cast<int32_t>(width));
    document.recalculateLines();
    EXPECT_EQ(CoverageFault(added), "");
    return added;
}

TEST(PlainTextLayoutHostile, AGiantWordLaysOutInLinearTime)
{
    FixedMetricView view(1.5);
    Ref<Document> document = Document::Create();
    document->registerView(&view);
    std::u16string word;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < (1u << 20); ++i)
        word.push_back(static_cast<char16_t>(alphabet[(i * 7 + i / 64) % 64]));
    MeasureCounters& counters = MeasureCounters::Current();
    // Cached answers are added to real measurements, so a warm cache cannot hide a pass that asks
    // too often. The counters run on between tests, hence the difference.
    const uint64_t before = counters.platformMeasurements + counters.cacheHits;
    Paragraph& paragraph = LayOutHostile(*document, Paragraph::initWithText(word), 320);
    const uint64_t asked = counters.platformMeasurements + counters.cacheHits - before;
    // 7.5 a character within 320: 42 a line, the cut searched in doubling
    // and halving steps.
    ASSERT_GT(paragraph.lines().size(), 20000u);
    // 2^20 characters at 42 a line give 24967 lines, so the limit is about 999000 questions, fewer
    // than one a character. Measuring the rest of the word again for each line would go far beyond
    // that.
    EXPECT_LT(asked, 40 * paragraph.lines().size());
    EXPECT_EQ(WidthFault(paragraph, 320), "");
    // The last line is left out because it holds the remainder, 4 characters. Writing k + 1 avoids
    // an unsigned underflow should there be no lines.
    for (size_t k = 0; k + 1 < paragraph.lines().size(); ++k)
        ASSERT_EQ(paragraph.lines()[k]->characterCount(), 42u) << k;
    document->unregisterView(&view);
}

TEST(PlainTextLayoutHostile, ControlsWidthsAndZooms)
{
    const std::u16string texts[] = {
        u"\u00A0",
        u"\r",
        u"\n",
        u"\v",
        u"\u2028",
        u"a\u00A0\u00A0b",
        u"\r\n\r\n",
        u"\v\v\v",
        u"ab\rcd\nef\vgh\u2028ij",
        u" \u00A0 \t\u00A0\t",
        u"word\u2028\u2028",
        std::u16string(1000, u' '),
        std::u16string(300, u'\u00A0'),
    };
    // From a usual width down to zero and below, where not even one character fits. Widths of the
    // lines are not checked here, just that the pass ends and that the lines cover the text.
    const double widths[] = { 320, 7, 1, 0, -5, -2147483648.0 };
    const double scales[] = { 1.5, 1e6, 1e-9 };
    for (double scale : scales) {
        FixedMetricView view(scale);
        Ref<Document> document = Document::Create();
        document->registerView(&view);
        for (const std::u16string& text : texts) {
            for (double width : widths) {
                SCOPED_TRACE(
                    std::to_string(scale) + " " + std::to_string(width) + " of " + std::to_string(text.size()));
                LayOutHostile(*document, Paragraph::initWithText(text), width);
            }
        }
        // The view is a local of this round, so the document must let go of it before it is
        // destroyed.
        document->unregisterView(&view);
    }
}

TEST(PlainTextLayoutHostile, ManyBlocksAndSpaces)
{
    FixedMetricView view(1.5);
    Ref<Document> document = Document::Create();
    document->registerView(&view);
    Ref<Paragraph> blocks = Paragraph::init();
    for (int i = 0; i < 100000; ++i)
        blocks->addTextBlockWithText(u"", nullptr, true);
    Paragraph& empty = LayOutHostile(*document, blocks, 320);
    // Empty blocks have no width and no break, so 100000 of them still share one line.
    EXPECT_EQ(empty.lines().size(), 1u);

    Paragraph& spaces = LayOutHostile(*document, Paragraph::initWithText(std::u16string(100000, u' ')), 320);
    // At 42 spaces a line, 100000 spaces need about 2381 lines, so trailing spaces wrap as well
    // and do not pile up on one line.
    EXPECT_GT(spaces.lines().size(), 2000u);
    EXPECT_EQ(WidthFault(spaces, 320), "");
    // Taps over the last lines find a position on them.
    InsertionPoint ip;
    document->updateInsertionPoint(ip, { 100, spaces.height() - 1 });
    EXPECT_EQ(ip.paragraph, &spaces);
    document->unregisterView(&view);
}

TEST(PlainTextLayoutHostile, APictureWiderThanTheLine)
{
    SetPictureLayer(&GraphicsPictureLayer());
    FixedMetricView view(1.0);
    Ref<Document> document = Document::Create();
    document->registerView(&view);
    std::vector<uint8_t> rgba(500 * 20 * 4, 255);
    RefPtr<GraphicsImage> image = GraphicsImage::CreateFromRGBA(500, 20, std::move(rgba));
    ASSERT_TRUE(image);
    Ref<Paragraph> paragraph = Paragraph::initWithText(u"ab ");
    paragraph->addImage(GraphicsPicture::Create(image.releaseNonNull()));
    paragraph->addText(u" cd");
    Paragraph& laid = LayOutHostile(*document, paragraph, 100);
    // The line with the picture is 500 wide against a limit of 100 and still passes, so the width
    // check lets a single character that is too wide stand alone.
    EXPECT_EQ(WidthFault(laid, 100), "");
    bool alone = false;
    for (const Ref<Line>& line : laid.lines())
        alone = alone || (line->characterCount() == 1 && line->width >= 500);
    EXPECT_TRUE(alone);
    // Every position of the paragraph places a caret that taps back to it.
    for (uint32_t at = 0; at <= laid.getCharacterCount(); ++at) {
        InsertionPoint ip;
        laid.updateInsertionPoint(ip, at);
        document->updateInsertionPointPosition(ip);
        InsertionPoint tapped;
        document->updateInsertionPoint(tapped, ip.pt);
        EXPECT_EQ(laid.charIndexOfInsertionPoint(tapped), at) << ip.pt.x << "," << ip.pt.y;
    }
    document->unregisterView(&view);
    SetPictureLayer(nullptr);
}

} // namespace
} // namespace kelmo::wp
