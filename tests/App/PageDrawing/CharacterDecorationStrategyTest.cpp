// Which stretches of a laid-out line the decoration strategy decorates,
// which neighbours share a stroke, and the search for a line's first run.

#include "App/Classes/CharacterDecorationStrategy.h"
#include "App/PageDrawing/PageDrawingTestSupport.h"
#include "Engine/Document/Styles/TabInfo.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kelmo
