// Which stretches of a laid-out line the decoration strategy decorates,
// which neighbours share a stroke, and the search for a line's first run.

#include "App/Classes/PageView/CharacterDecorationStrategy.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/Document/Styles/DocumentParagraphStyle.h"
#include "Engine/Document/Styles/DocumentShading.h"
#include "Engine/Document/Styles/TabInfo.h"
#include "Platform/Text/TextLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <tuple>

namespace kelmo {
namespace {

using testing::LaidDoc;

Ref<CharacterStyle> Styled(double size, int32_t underline, int32_t superSub = 0, bool struck = false)
{
    Ref<CharacterStyle> style = CharacterStyle::Create();
    style->SetFontSize(size);
    if (underline)
        style->SetUnderlineStyle_(underline);
    if (superSub)
        style->SetSuperSubscriptStyle_(superSub);
    if (struck)
        style->SetSingleStrikethrough_(true);
    return style;
}

TEST(CharacterDecorationStrategy, NeighboursShareAStrokeByTheMatchRules)
{
    struct Case {
        const char* what;
        Ref<CharacterStyle> a, b;
        size_t underlines, strikes;
    };
    const Case cases[] = {
        { "12 and 12.05 points: one underline", Styled(12, 1), Styled(12.05, 1), 1, 0 },
        { "12 and 14 points, no subscript: one", Styled(12, 1), Styled(14, 1), 1, 0 },
        { "a superscript beside a normal run: one", Styled(12, 1), Styled(8, 1, 1), 1, 0 },
        { "a subscript beside a normal run: two", Styled(12, 1), Styled(8, 1, 2), 2, 0 },
        { "single beside double: two", Styled(12, 1), Styled(12, 2), 2, 0 },
        { "struck 12 and 14: two strikes", Styled(12, 0, 0, true), Styled(14, 0, 0, true), 0, 2 },
        { "struck 12 and 12.05: one strike", Styled(12, 0, 0, true), Styled(12.05, 0, 0, true), 0, 1 },
        { "no decoration: none", Styled(12, 0), Styled(12, 0), 0, 0 },
    };
    for (const Case& c : cases) {
        const std::vector<LineDecoration> list = { { nullptr, 0, 3, c.a.get(), 0 }, { nullptr, 3, 3, c.b.get(), 0 } };
        EXPECT_EQ(CharacterDecorationStrategy::underlineGroups(list).size(), c.underlines) << c.what;
        EXPECT_EQ(CharacterDecorationStrategy::strikethroughGroups(list).size(), c.strikes) << c.what;
    }
    // An undecorated record between two equal ones splits them.
    Ref<CharacterStyle> on = Styled(12, 1), off = Styled(12, 0);
    const std::vector<LineDecoration> split
        = { { nullptr, 0, 1, on.get(), 0 }, { nullptr, 1, 1, off.get(), 0 }, { nullptr, 2, 1, on.get(), 0 } };
    EXPECT_EQ(CharacterDecorationStrategy::underlineGroups(split),
        (CharacterDecorationStrategy::Groups { { 0, 0 }, { 2, 2 } }));
    // Leaders group by equal neighbouring types.
    const std::vector<LineDecoration> leaders = { { nullptr, 0, 1, off.get(), 1 }, { nullptr, 1, 1, off.get(), 1 },
        { nullptr, 2, 1, off.get(), 2 }, { nullptr, 3, 1, off.get(), 0 }, { nullptr, 4, 1, off.get(), 2 } };
    EXPECT_EQ(CharacterDecorationStrategy::tabLeaderGroups(leaders),
        (CharacterDecorationStrategy::Groups { { 0, 1 }, { 2, 2 }, { 4, 4 } }));
}

// A one-line paragraph of runs, laid out.
struct RunsDoc {
    LaidDoc doc;
    Paragraph1* paragraph = nullptr;
    std::vector<TextRun*> runs;
    RefPtr<DocumentInfo> info;
    explicit RunsDoc(const std::vector<std::u16string>& texts)
    {
        Section1& section = doc.AddSection();
        paragraph = &doc.Add(section, u"");
        for (const std::u16string& text : texts)
            runs.push_back(&doc.AddRun(*paragraph, text));
        info = doc.Layout();
    }
    const ParagraphFrame& Frame() const
    {
        return *DocumentLayoutHelper::paragraphFramesOfPage(*info->pageInfoForPage(0)).front();
    }
    std::vector<LineDecoration> List() const
    {
        const TextRange range = Frame().textFrame()->lines().front()->stringRange();
        std::vector<LineDecoration> list;
        CharacterDecorationStrategy::updateDecorations(list, *paragraph, Frame(), range.location, range.end(),
            CharacterDecorationStrategy::bestStartingPointForParagraphObjectForLine(range.location, Frame()));
        CharacterDecorationStrategy::updateTabDecorations(list, Frame());
        CharacterDecorationStrategy::truncateTrailingWhiteSpaceFromTextRuns(list, Frame());
        return list;
    }
};

TEST(CharacterDecorationStrategy, TrailingSpacesWordsAndLeadersOfALine)
{
    // Trailing white space is left undecorated; a run of spaces alone goes.
    RunsDoc spaces({ u"ab cd  ", u"   " });
    std::vector<LineDecoration> list = spaces.List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].location, 0u);
    EXPECT_EQ(list[0].length, 5u);
    // Words underline per word: two stretches, the spaces between dropped.
    RunsDoc words({ u"ab  cd", u" ef" });
    std::vector<LineDecoration> trimmed;
    CharacterDecorationStrategy::wordTrimmedList(trimmed, words.List(), words.Frame());
    ASSERT_EQ(trimmed.size(), 3u);
    EXPECT_EQ(std::make_pair(trimmed[0].location, trimmed[0].length), std::make_pair(0u, 2u));
    EXPECT_EQ(std::make_pair(trimmed[1].location, trimmed[1].length), std::make_pair(4u, 2u));
    EXPECT_EQ(std::make_pair(trimmed[2].location, trimmed[2].length), std::make_pair(7u, 2u));
    // The n-th run holding a tab takes the leader of tab stop n, whatever
    // the tab's position.
    RunsDoc tabs({ u"x", u"\ty", u"\tz", u"w" });
    TabInfo* stops = tabs.paragraph->GetOrCreateParagraphStyle()->GetTabInfoForWriting();
    stops->AddTabStop_(3.0, 0, 3);
    stops->AddTabStop_(1.0, 0, 2);
    const std::vector<LineDecoration> led = tabs.List();
    ASSERT_EQ(led.size(), 4u);
    EXPECT_EQ(led[0].leaderType, 0);
    EXPECT_EQ(led[1].leaderType, CharacterDecorationStrategy::tabLeaderTypeForTextRun(led[1], 0));
    EXPECT_NE(led[1].leaderType, 0);
    EXPECT_EQ(led[2].leaderType, CharacterDecorationStrategy::tabLeaderTypeForTextRun(led[2], 1));
    EXPECT_NE(led[1].leaderType, led[2].leaderType);
    EXPECT_EQ(led[3].leaderType, 0);
    EXPECT_EQ(CharacterDecorationStrategy::tabLeaderTypeForTextRun(led[1], 2), 0);
    EXPECT_EQ(CharacterDecorationStrategy::tabLeaderTypeForTextRun(led[1], -1), 0);
    // The runs found holding a tab are kept for the paragraph's next
    // lines: the second pass, from what the first kept, leads the same.
    CharacterDecorationStrategy::TabRuns known;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<LineDecoration> again = led;
        for (LineDecoration& record : again)
            record.leaderType = -1;
        CharacterDecorationStrategy::updateTabDecorations(again, tabs.Frame(), &known);
        ASSERT_EQ(again.size(), led.size());
        for (size_t i = 0; i < led.size(); ++i)
            EXPECT_EQ(again[i].leaderType, led[i].leaderType) << "run " << i;
        EXPECT_EQ(known.size(), led.size()) << "runs the first pass kept";
    }
}

TEST(CharacterDecorationStrategy, TheChopFindsALinesFirstRunAndEndsOverGaps)
{
    RunsDoc ten({ u"aaa", u"bbb", u"ccc", u"ddd", u"eee", u"fff", u"ggg", u"hhh", u"iii", u"jjj" });
    std::vector<uint32_t> probes;
    // The line starting in object 7 (offset 21 of the frame).
    EXPECT_EQ(CharacterDecorationStrategy::bestStartingPointForParagraphObjectForLine(21, ten.Frame(), &probes), 7u);
    EXPECT_EQ(probes, (std::vector<uint32_t> { 5, 9, 6, 8, 7 }));
    RunsDoc one({ u"only" });
    probes.clear();
    EXPECT_EQ(CharacterDecorationStrategy::bestStartingPointForParagraphObjectForLine(0, one.Frame(), &probes), 0u);
    EXPECT_EQ(probes, (std::vector<uint32_t> { 0 }));
    // A run shortened after its offsets were taken leaves a gap before the
    // next: the chop would swing between the two for ever; it stops after
    // its probes and scans.
    ten.runs[5]->SetText_(*String::Create(u"f"));
    ASSERT_LT(ten.runs[5]->GetGlyphOffset() + ten.runs[5]->GetGlyphLength(), ten.runs[6]->GetGlyphOffset());
    probes.clear();
    EXPECT_EQ(CharacterDecorationStrategy::bestStartingPointForParagraphObjectForLine(17, ten.Frame(), &probes), 6u);
    EXPECT_EQ(probes.size(), CharacterDecorationStrategy::maximumChopProbes(10));
    EXPECT_EQ(CharacterDecorationStrategy::maximumChopProbes(10), 6u);
    EXPECT_EQ(stepSizeForBinaryChop(10, 1), 5u);
    EXPECT_EQ(stepSizeForBinaryChop(10, 4), 1u);
    EXPECT_EQ(stepSizeForBinaryChop(0, 0), 1u);
    EXPECT_EQ(nextIndexAfterBinaryChop(2, 10, 1, -1), 0u);
    EXPECT_EQ(nextIndexAfterBinaryChop(7, 10, 1, 1), 9u);
}

// The centre (points) of the ink of one pixel column between two heights;
// NaN without ink.
double InkCentre(const GraphicsContext& context, double pixelsPerPoint, double x, double top, double bottom)
{
    int first = -1, last = -1;
    const int column = static_cast<int>(x * pixelsPerPoint);
    for (int y = static_cast<int>(top * pixelsPerPoint); y < static_cast<int>(bottom * pixelsPerPoint); ++y)
        if (context.GetPixel(column, y).red < 128) {
            first = first < 0 ? y : first;
            last = y;
        }
    return first < 0 ? NAN : (first + last + 1) / 2.0 / pixelsPerPoint;
}

TEST(CharacterDecorationStrategy, EachDecorationStandsWhereTheLinesMetricsPutIt)
{
    // One shaded line: "ab" underlined, a tab to an underscore leader,
    // "cd" struck, " ef" highlighted; 12 points on 18-point lines, so the
    // line keeps spare room outside its glyph band.
    LaidDoc doc;
    Paragraph1& paragraph = doc.Add(doc.AddSection(), u"");
    TextRun& underlined = doc.AddRun(paragraph, u"ab");
    underlined.GetOrCreateCharacterStyle()->SetUnderlineStyle_(1);
    doc.AddRun(paragraph, u"\t");
    TextRun& struck = doc.AddRun(paragraph, u"cd");
    struck.GetOrCreateCharacterStyle()->SetSingleStrikethrough_(true);
    TextRun& highlighted = doc.AddRun(paragraph, u" ef");
    highlighted.GetOrCreateCharacterStyle()->SetHighlightColor_(0xFFFF00FFu);
    paragraph.GetOrCreateParagraphStyle()->GetTabInfoForWriting()->AddTabStop_(2.0, 0, 3);
    auto* style = dynamic_cast<DocumentParagraphStyle*>(paragraph.GetOrCreateParagraphStyle());
    ASSERT_TRUE(style);
    style->SetBackgroundShading_(DocumentShading::Create(0x000000FFu, 0x3366CCFFu, false, false, 0));
    Ref<DocumentInfo> info = doc.Layout();
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(*info->pageInfoForPage(0)).front();
    ASSERT_EQ(frame.lines.size(), 1u);
    const TextLine& line = *frame.textFrame()->lines().front();
    const ParagraphFrame::LinePlacement& placed = frame.lines.front();
    const double bandTop = placed.baseline - placed.ascent, bandBottom = placed.baseline + placed.descent;
    ASSERT_GT(frame.drawRect.height, placed.ascent + placed.descent + 2) << "no spare room to leave unshaded";
    const auto x = [&](uint32_t index) { return placed.x + line.offsetForStringIndex(index); };

    struct Metrics final : TextUnitMetricsProtocol {
        double pixelsPerTextUnit() const override { return 1; }
    } metrics;
    const double ppp = 4;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 120 }, ppp);
    context->Clear({ 1, 1, 1, 1 });
    std::unique_ptr<CharacterDecorationStrategy> strategy
        = CharacterDecorationStrategy::initWithTextUnitMetricsProtocol(metrics);

    // Layer 1: the underline 0.4 of the line's descent above the band's
    // bottom;
    // the strike 0.3 of its run's ascent above it; the underscore leader at
    // the band's bottom, 2 points in from both ends of the tab.
    strategy->drawCharacterStyleDecorationsForParagraph(frame, 1, *context);
    const double underlineY = bandBottom - 0.4 * placed.descent;
    EXPECT_NEAR(InkCentre(*context, ppp, (x(0) + x(2)) / 2, bandTop - 4, bandBottom + 4), underlineY, 0.5);
    double strikeAscent = 0;
    CharacterDecorationStrategy::typographicalOffsetInLine(line, 3, &strikeAscent, nullptr);
    ASSERT_GT(strikeAscent, 5);
    EXPECT_NEAR(InkCentre(*context, ppp, (x(3) + x(5)) / 2, bandTop - 4, bandBottom + 4),
        placed.baseline - 0.3 * strikeAscent, 0.5);
    ASSERT_GT(x(3) - x(2), 10) << "the tab is too short to probe";
    EXPECT_NEAR(InkCentre(*context, ppp, (x(2) + x(3)) / 2, bandTop - 4, bandBottom + 4), bandBottom, 0.5);
    EXPECT_TRUE(std::isnan(InkCentre(*context, ppp, x(2) + 1, bandTop - 4, bandBottom + 4))) << "leader's inset";
    EXPECT_TRUE(std::isnan(InkCentre(*context, ppp, x(3) - 1, bandTop - 4, bandBottom + 4))) << "leader's inset";
    EXPECT_FALSE(std::isnan(InkCentre(*context, ppp, x(3) - 3, bandTop - 4, bandBottom + 4)));
    // Nothing under the highlighted, unstruck, ununderlined " ef".
    EXPECT_TRUE(std::isnan(InkCentre(*context, ppp, (x(6) + x(8)) / 2, bandTop - 4, bandBottom + 4)));

    // Layer 0: the shading over the glyph band across the frame's width,
    // not the spare room; the highlight over it, the band's height tall.
    context->Clear({ 1, 1, 1, 1 });
    strategy->drawCharacterStyleDecorationsForParagraph(frame, 0, *context);
    const auto pixel = [&](double px, double py) {
        return context->GetPixel(static_cast<int>(px * ppp), static_cast<int>(py * ppp));
    };
    const double mid = (bandTop + bandBottom) / 2;
    EXPECT_EQ(pixel(frame.drawRect.MaxX() - 1, mid).blue, 0xCC) << "shading right of the text";
    EXPECT_EQ(pixel(frame.drawRect.x + 0.5, mid).blue, 0xCC) << "shading at the frame's left";
    EXPECT_EQ(pixel(frame.drawRect.x - 1, mid).red, 255) << "left of the frame";
    for (const double spare : { bandTop - 1, bandBottom + 1 }) {
        if (spare > frame.drawRect.y && spare < frame.drawRect.MaxY()) {
            EXPECT_EQ(pixel(frame.drawRect.x + 100, spare).red, 255) << "spare room at " << spare;
        }
    }
    const GraphicsPixel lit = pixel((x(6) + x(8)) / 2, bandTop + 0.5);
    EXPECT_EQ(std::make_tuple(lit.red, lit.green, lit.blue), std::make_tuple(255, 255, 0)) << "highlight";
    EXPECT_EQ(pixel((x(6) + x(8)) / 2, bandTop - 0.5).blue, 255) << "highlight stays in the band";
    EXPECT_EQ(pixel((x(0) + x(2)) / 2, mid).blue, 0xCC) << "unhighlighted text keeps the shading";
}

TEST(CharacterDecorationStrategy, ALoweredRunLowersOnlyItsOwnGroupsUnderline)
{
    // "ab" underlined, "cd" plain, "ef" underlined and lowered: the second
    // underline drops by 0.4 of the run's baseline offset, the first stays.
    LaidDoc doc;
    Paragraph1& paragraph = doc.Add(doc.AddSection(), u"");
    doc.AddRun(paragraph, u"ab").GetOrCreateCharacterStyle()->SetUnderlineStyle_(1);
    doc.AddRun(paragraph, u"cd");
    CharacterStyle* lowered = doc.AddRun(paragraph, u"ef").GetOrCreateCharacterStyle();
    lowered->SetUnderlineStyle_(1);
    // A share of its size: 4 points down.
    lowered->SetFontSize(10);
    lowered->SetBaseline_(-0.4);
    Ref<DocumentInfo> info = doc.Layout();
    const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(*info->pageInfoForPage(0)).front();
    const TextLine& line = *frame.textFrame()->lines().front();
    const ParagraphFrame::LinePlacement& placed = frame.lines.front();
    const double offset = CharacterDecorationStrategy::baselineOffsetInLine(line, 4);
    ASSERT_LE(offset, -4);
    EXPECT_EQ(CharacterDecorationStrategy::baselineOffsetInLine(line, 0), 0);

    struct Metrics final : TextUnitMetricsProtocol {
        double pixelsPerTextUnit() const override { return 1; }
    } metrics;
    const double ppp = 4;
    RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 120 }, ppp);
    context->Clear({ 1, 1, 1, 1 });
    CharacterDecorationStrategy::initWithTextUnitMetricsProtocol(metrics)->drawCharacterStyleDecorationsForParagraph(
        frame, 1, *context);
    const auto x = [&](uint32_t index) { return placed.x + line.offsetForStringIndex(index); };
    const double top = placed.baseline - placed.ascent, bottom = placed.baseline + placed.descent + 8;
    const double plain = InkCentre(*context, ppp, (x(0) + x(2)) / 2, top, bottom);
    const double low = InkCentre(*context, ppp, (x(4) + x(6)) / 2, top, bottom);
    double descent = 0;
    CharacterDecorationStrategy::typographicalOffsetInLine(line, nullptr, &descent);
    EXPECT_NEAR(plain, placed.baseline + placed.descent - 0.4 * descent, 0.5);
    EXPECT_NEAR(low - plain, -0.4 * offset, 0.5);
    EXPECT_TRUE(std::isnan(InkCentre(*context, ppp, (x(2) + x(4)) / 2, top, bottom))) << "the plain run";
}

TEST(CharacterDecorationStrategy, EachLeaderKindStandsAtItsHeightInsideItsTab)
{
    // "ab", a tab to a stop of each leader kind, "cd": dots on the baseline,
    // hyphens at the band's middle, an underscore at its bottom, each from
    // 2 points after the tab's start to no more than 2 before its end.
    struct Case {
        const char* what;
        int32_t leader;
        double band; // 0 baseline, 0.5 middle, 1 bottom
        double inked; // share of the leader's length inked
    };
    const Case cases[] = { { "dot", 1, 0, 1.0 / 3 }, { "hyphen", 2, 0.5, 3.0 / 5 }, { "underscore", 3, 1, 1 } };
    struct Metrics final : TextUnitMetricsProtocol {
        double pixelsPerTextUnit() const override { return 1; }
    } metrics;
    for (const Case& c : cases) {
        LaidDoc doc;
        Paragraph1& paragraph = doc.Add(doc.AddSection(), u"");
        doc.AddRun(paragraph, u"ab");
        doc.AddRun(paragraph, u"\t");
        doc.AddRun(paragraph, u"cd");
        paragraph.GetOrCreateParagraphStyle()->GetTabInfoForWriting()->AddTabStop_(3.0, 0, c.leader);
        Ref<DocumentInfo> info = doc.Layout();
        const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(*info->pageInfoForPage(0)).front();
        const TextLine& line = *frame.textFrame()->lines().front();
        const ParagraphFrame::LinePlacement& placed = frame.lines.front();
        const double from = placed.x + line.offsetForStringIndex(2), to = placed.x + line.offsetForStringIndex(3);
        ASSERT_GT(to - from, 72) << c.what;
        const double ppp = 4;
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 120 }, ppp);
        context->Clear({ 1, 1, 1, 1 });
        CharacterDecorationStrategy::initWithTextUnitMetricsProtocol(metrics)
            ->drawCharacterStyleDecorationsForParagraph(frame, 1, *context);
        // The inked rows under the tab, and the inked columns' extent.
        int firstRow = -1, lastRow = -1, firstColumn = INT32_MAX, lastColumn = -1, inkedColumns = 0;
        for (int y = 0; y < context->GetHeight(); ++y)
            for (int x = static_cast<int>(from * ppp); x < static_cast<int>(to * ppp); ++x)
                if (context->GetPixel(x, y).red < 128) {
                    firstRow = firstRow < 0 ? y : firstRow;
                    lastRow = y;
                    firstColumn = std::min(firstColumn, x);
                    lastColumn = std::max(lastColumn, x);
                }
        ASSERT_GE(firstRow, 0) << c.what;
        for (int x = static_cast<int>(from * ppp); x < static_cast<int>(to * ppp); ++x)
            inkedColumns += context->GetPixel(x, firstRow).red < 128 || context->GetPixel(x, lastRow).red < 128;
        const double expected = c.band == 0
            ? placed.baseline
            : placed.baseline - placed.ascent + c.band * (placed.ascent + placed.descent);
        EXPECT_NEAR((firstRow + lastRow + 1) / 2.0 / ppp, expected, 0.5) << c.what;
        EXPECT_NEAR(firstColumn / ppp, from + 2, 0.5) << c.what;
        EXPECT_LE(lastColumn / ppp, to - 2) << c.what;
        EXPECT_GT(lastColumn / ppp, to - 2 - 3) << c.what;
        EXPECT_NEAR(inkedColumns / ppp / (to - from - 4), c.inked, 0.06) << c.what;
    }
}

TEST(CharacterDecorationStrategy, ALeaderKeepsClearOfItsRunsOwnText)
{
    // A contents line whose tab shares a run with the entry's words (or the
    // page number): dots only over the tab, none under the words.
    struct Case {
        const char* what;
        std::vector<std::u16string> runs;
        uint32_t tab; // the tab's index in the line
    };
    const Case cases[] = {
        { "words then the tab in one run", { u"ab\t", u"cd" }, 2 },
        { "the tab then the number in one run", { u"ab", u"\tcd" }, 2 },
        { "words, tab and number in one run", { u"ab\tcd" }, 2 },
    };
    struct Metrics final : TextUnitMetricsProtocol {
        double pixelsPerTextUnit() const override { return 1; }
    } metrics;
    for (const Case& c : cases) {
        LaidDoc doc;
        Paragraph1& paragraph = doc.Add(doc.AddSection(), u"");
        for (const std::u16string& text : c.runs)
            doc.AddRun(paragraph, text);
        paragraph.GetOrCreateParagraphStyle()->GetTabInfoForWriting()->AddTabStop_(3.0, 0, 1);
        Ref<DocumentInfo> info = doc.Layout();
        const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(*info->pageInfoForPage(0)).front();
        const TextLine& line = *frame.textFrame()->lines().front();
        const double x0 = frame.lines.front().x;
        const double from = x0 + line.offsetForStringIndex(c.tab), to = x0 + line.offsetForStringIndex(c.tab + 1);
        const double end = x0 + line.offsetForStringIndex(c.tab + 3);
        ASSERT_GT(to - from, 72) << c.what;
        const double ppp = 4;
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 120 }, ppp);
        context->Clear({ 1, 1, 1, 1 });
        CharacterDecorationStrategy::initWithTextUnitMetricsProtocol(metrics)
            ->drawCharacterStyleDecorationsForParagraph(frame, 1, *context);
        int inside = 0, outside = 0;
        for (int y = 0; y < context->GetHeight(); ++y)
            for (int x = 0; x < static_cast<int>(end * ppp) + 8; ++x)
                if (context->GetPixel(x, y).red < 128)
                    ++(x >= from * ppp && x < to * ppp ? inside : outside);
        EXPECT_GT(inside, 0) << c.what << ": the tab's dots";
        EXPECT_EQ(outside, 0) << c.what << ": ink beside the tab, under the run's words";
    }
}

TEST(CharacterDecorationStrategy, ATabEndingItsLineKeepsItsLeader)
{
    // A form's line to fill in: a tab to an underscore stop at the end of
    // its line (alone, after words in its run or its own, before blanks)
    // is drawn along with its leader.
    struct Case {
        const char* what;
        std::vector<std::u16string> runs;
        uint32_t tab; // the tab's index in the line
    };
    const Case cases[] = {
        { "a tab alone", { u"\t" }, 0 },
        { "words then the tab in one run", { u"Name: \t" }, 6 },
        { "the tab in a run of its own", { u"Name:", u"\t" }, 5 },
        { "the tab before a space", { u"Name:", u"\t " }, 5 },
    };
    struct Metrics final : TextUnitMetricsProtocol {
        double pixelsPerTextUnit() const override { return 1; }
    } metrics;
    for (const Case& c : cases) {
        LaidDoc doc;
        Paragraph1& paragraph = doc.Add(doc.AddSection(), u"");
        for (const std::u16string& text : c.runs)
            doc.AddRun(paragraph, text);
        paragraph.GetOrCreateParagraphStyle()->GetTabInfoForWriting()->AddTabStop_(4.0, 0, 3);
        Ref<DocumentInfo> info = doc.Layout();
        const ParagraphFrame& frame = *DocumentLayoutHelper::paragraphFramesOfPage(*info->pageInfoForPage(0)).front();
        const TextLine& line = *frame.textFrame()->lines().front();
        const double x0 = frame.lines.front().x;
        const double from = x0 + line.offsetForStringIndex(c.tab), to = x0 + line.offsetForStringIndex(c.tab + 1);
        ASSERT_GT(to - from, 72) << c.what;
        const double ppp = 4;
        RefPtr<GraphicsContext> context = GraphicsContext::CreateImageContext({ 612, 120 }, ppp);
        context->Clear({ 1, 1, 1, 1 });
        CharacterDecorationStrategy::initWithTextUnitMetricsProtocol(metrics)
            ->drawCharacterStyleDecorationsForParagraph(frame, 1, *context);
        int inked = 0;
        for (int y = 0; y < context->GetHeight(); ++y)
            for (int x = static_cast<int>((from + 3) * ppp); x < static_cast<int>((to - 3) * ppp); ++x)
                inked += context->GetPixel(x, y).red < 128;
        // A line at least one device pixel thick along the tab.
        EXPECT_GE(inked, static_cast<int>((to - from - 6) * ppp)) << c.what;
    }
}

} // namespace
} // namespace kelmo
