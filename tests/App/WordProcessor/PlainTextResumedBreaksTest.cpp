// A long paragraph re-broken after each edit goes on from where its last
// pass stood before the edit; these edits (seeded: typing at the end,
// inserts, deletes, width changes, re-measured lines between passes) check
// that every line and block comes out as a fresh paragraph of the same
// blocks breaks them, in the project's fonts: Latin, tabs, Hebrew and
// Arabic, combining marks, surrogate pairs, no-break spaces and breaks.

#include "App/Classes/WordProcessor/Fonts/PlatformDocumentView.h"
#include "App/Classes/WordProcessor/Paragraph.h"
#include "App/Classes/WordProcessor/WPDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kelmo::wp {
namespace {

// Every field a pass leaves in the lines and blocks.
std::string Dump(const Paragraph& paragraph)
{
    std::string out;
    for (const Ref<Line>& l : paragraph.lines()) {
        const bool startNamed = l->startBlock == paragraph.objectAtIndex(static_cast<int64_t>(l->indexOfStartBlock));
        const bool endNamed = l->endBlock == paragraph.objectAtIndex(static_cast<int64_t>(l->indexOfEndBlock));
        out += std::to_string(l->indexOfStartBlock) + (startNamed ? ":" : "?:")
            + std::to_string(l->uiStartIndexWithinBlock) + "-" + std::to_string(l->indexOfEndBlock)
            + (endNamed ? ":" : "?:") + std::to_string(l->uiEndIndexWithinBlock) + " w" + std::to_string(l->width)
            + " r" + std::to_string(l->rememberWidth) + " h" + std::to_string(l->height) + " d"
            + std::to_string(l->maxdescender) + (l->endsWithHardBreak ? " H" : "") + (l->containsDelimiter ? " D" : "")
            + (l->setup ? " S" : "") + " @" + std::to_string(l->resumeBlockIndex) + ":"
            + std::to_string(l->resumeIndexWithinBlock) + " x" + std::to_string(l->extraWidths.size());
        for (int32_t extra : l->extraWidths)
            out += "," + std::to_string(extra);
        out += "\n";
    }
    for (const Ref<BaseChildObject>& child : paragraph.objects()) {
        if (auto* block = DynamicCast<Block>(child.get()))
            out += "block " + std::to_string(block->width) + "x" + std::to_string(block->height) + "\n";
    }
    return out;
}

class ResumedBreaks : public ::testing::Test {
protected:
    ResumedBreaks() : view(1.5)
    {
        edited->registerView(&view);
        fresh->registerView(&view);
    }
    ~ResumedBreaks() override
    {
        edited->unregisterView(&view);
        fresh->unregisterView(&view);
    }

    Paragraph& Make(Document& document, const std::vector<std::u16string>& texts, int alignment)
    {
        Ref<Paragraph> paragraph = Paragraph::init();
        for (size_t b = 0; b < texts.size(); ++b)
            paragraph->addTextBlockWithText(texts[b], StyleOf(b), true);
        paragraph->alignment = alignment;
        Paragraph& made = *paragraph;
        document.addDocumentObject(std::move(paragraph));
        return made;
    }

    // The blocks alternate between a small plain and a larger bold style.
    static RefPtr<StyleChange> StyleOf(size_t block)
    {
        if (block % 2 == 0)
            return StyleChange::initWithBold(false, false, false, DefaultFontIndex(), 10.0, 0x000000FF, 0xFFFFFF00);
        return StyleChange::initWithBold(true, false, false, DefaultFontIndex(), 14.0, 0x000000FF, 0xFFFFFF00);
    }

    static std::vector<std::u16string> TextsOf(const Paragraph& paragraph)
    {
        std::vector<std::u16string> texts;
        for (const Ref<BaseChildObject>& child : paragraph.objects())
            texts.emplace_back(DynamicCast<TextBlock>(child.get())->view());
        return texts;
    }

    static void Break(Paragraph& paragraph, double width)
    {
        bool changed = false;
        paragraph.recalculateLines(LayoutRect { 0, 0, width, 0 }, &changed, 0);
    }

    // The fresh paragraph of the same blocks, broken once.
    std::string FreshDump(const Paragraph& paragraph, double width)
    {
        fresh->removeAllObjects();
        Paragraph& copy = Make(*fresh, TextsOf(paragraph), paragraph.alignment);
        Break(copy, width);
        return Dump(copy);
    }

    PlatformDocumentView view;
    Ref<Document> edited = Document::Create();
    Ref<Document> fresh = Document::Create();
};

const std::vector<std::u16string> kPieces = {
    u"a",
    u"b",
    u"e",
    u"m",
    u"W",
    u"f",
    u"i",
    u"fi",
    u"AV",
    u"To",
    u" ",
    u" ",
    u" ",
    u"\t",
    u"\u05E9\u05DC\u05D5\u05DD", // Hebrew
    u"\u0633\u0644\u0627\u0645", // Arabic, its letters joined
    u"\u0644",
    u"\u0301",
    u"e\u0301",
    u"a\u0308\u0323",
    u"\U0001F600",
    u"\u6F22\u5B57",
    u"\u00A0",
    u"\u200D",
    u"\u2028",
    u"\v",
    u"-",
    u"1234",
};

struct EditCase {
    const char* name;
    uint32_t seed;
    size_t blocks;
    double width;
    int alignment;
    // Out of 100: the rest types at the end of the last block.
    int insertAnywhere;
    int deletes;
    int widthChanges;
};

TEST_F(ResumedBreaks, EveryEditGivesTheFullPassLines)
{
    const EditCase cases[] = {
        { "typing at the end, one line wide", 1, 1, 100000, 0, 0, 0, 0 },
        { "typing at the end, wrapping", 2, 1, 300, 0, 0, 0, 0 },
        { "typing, growing like a note", 3, 1, 200, 0, 0, 0, 8 },
        { "inserts and deletes anywhere", 4, 1, 320, 0, 30, 20, 0 },
        { "justified, with widths changing", 5, 1, 250, 3, 20, 15, 10 },
        { "three blocks of two styles", 6, 3, 400, 0, 25, 15, 5 },
        { "two blocks, narrow", 7, 2, 60, 0, 20, 10, 5 },
        { "one line, edits anywhere", 8, 2, 100000, 0, 30, 20, 0 },
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(c.seed);
        auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(random() % n); };
        std::vector<std::u16string> texts;
        for (size_t b = 0; b < c.blocks; ++b) {
            std::u16string text;
            while (text.size() < 300)
                text += kPieces[below(kPieces.size())];
            texts.push_back(text);
        }
        edited->removeAllObjects();
        Paragraph& paragraph = Make(*edited, texts, c.alignment);
        double width = c.width;
        Break(paragraph, width);
        size_t faults = 0;
        for (int step = 0; step < 300 && faults == 0; ++step) {
            const int roll = static_cast<int>(below(100));
            const size_t b = below(paragraph.objectCount());
            auto* block = DynamicCast<TextBlock>(paragraph.objectAtIndex(static_cast<int64_t>(b)));
            const auto length = block->blockLength();
            std::string what;
            if (roll < c.widthChanges) {
                // Mostly wider, as a note grows; now and then narrower.
                width = std::max(20.0, width + (below(4) == 0 ? -40.0 : 60.0));
                what = "width " + std::to_string(width);
            } else if (roll < c.widthChanges + c.deletes && length > 0) {
                const auto at = static_cast<uint32_t>(below(length));
                const auto count = static_cast<uint32_t>(1 + below(4));
                block->deleteCharactersInRange(at, count);
                what = "delete " + std::to_string(count) + " at " + std::to_string(at);
            } else if (roll < c.widthChanges + c.deletes + c.insertAnywhere) {
                const auto at = static_cast<uint32_t>(below(length + 1));
                block->insertString(kPieces[below(kPieces.size())], at);
                what = "insert at " + std::to_string(at);
            } else {
                auto* last = DynamicCast<TextBlock>(
                    paragraph.objectAtIndex(static_cast<int64_t>(paragraph.objectCount() - 1)));
                last->insertString(kPieces[below(kPieces.size())], last->blockLength());
                what = "type at the end";
            }
            // What callers do between passes: a typed key zeroes its block's
            // width, a resize re-measures the lines.
            if (step % 5 == 0)
                block->width = 0;
            if (step % 7 == 3)
                paragraph.resizeLines();
            Break(paragraph, width);
            const std::string got = Dump(paragraph);
            const std::string want = FreshDump(paragraph, width);
            if (got != want) {
                ++faults;
                ADD_FAILURE() << "step " << step << " (" << what << "):\nresumed\n" << got << "full\n" << want;
            }
        }
    }
}

// The lines of a long paragraph whose text is replaced outright, whose
// blocks are swapped for others, or whose style changes, are those of a
// full pass too: nothing of the old pass is taken for them.
TEST_F(ResumedBreaks, ReplacedTextsBlocksAndStylesStartAfresh)
{
    std::u16string text;
    for (int i = 0; i < 120; ++i)
        text += u"word\u0301 \u05E9\u05DC ";
    Paragraph& paragraph = Make(*edited, { text, text }, 0);
    Break(paragraph, 500);
    auto* first = DynamicCast<TextBlock>(paragraph.objectAtIndex(0));

    first->setText(text.substr(0, text.size() / 2) + u"\tX" + text.substr(text.size() / 2));
    Break(paragraph, 500);
    EXPECT_EQ(Dump(paragraph), FreshDump(paragraph, 500)) << "an edit in the first block";

    first->setStyle(StyleOf(1));
    Break(paragraph, 500);
    std::string want;
    {
        fresh->removeAllObjects();
        Paragraph& copy = Make(*fresh, TextsOf(paragraph), 0);
        DynamicCast<TextBlock>(copy.objectAtIndex(0))->setStyle(StyleOf(1));
        Break(copy, 500);
        want = Dump(copy);
    }
    EXPECT_EQ(Dump(paragraph), want) << "the first block's style changed";
    first->setStyle(StyleOf(0));

    paragraph.removeAllBlocks();
    paragraph.addTextBlockWithText(text + u"tail", StyleOf(0), true);
    paragraph.addTextBlockWithText(text, StyleOf(1), true);
    Break(paragraph, 500);
    EXPECT_EQ(Dump(paragraph), FreshDump(paragraph, 500)) << "blocks swapped for others";

    Break(paragraph, 140);
    EXPECT_EQ(Dump(paragraph), FreshDump(paragraph, 140)) << "narrower";
    Break(paragraph, 900);
    EXPECT_EQ(Dump(paragraph), FreshDump(paragraph, 900)) << "wider after wrapping";
}

// A key typed at the end of a long one-line paragraph measures the words
// about it, not the line: as few strings at 4,000 units as at 400.
TEST_F(ResumedBreaks, TypingAtTheEndMeasuresOnlyTheLastWords)
{
    Paragraph& paragraph = Make(*edited, { u"" }, 0);
    auto* block = DynamicCast<TextBlock>(paragraph.objectAtIndex(0));
    MeasureCounters& counters = MeasureCounters::Current();
    uint64_t most = 0;
    for (int i = 0; i < 4000; ++i) {
        block->insertString(i % 7 == 6 ? u" " : u"a", block->blockLength());
        const uint64_t before = counters.platformMeasurements + counters.cacheHits;
        Break(paragraph, 1e7);
        const uint64_t measured = counters.platformMeasurements + counters.cacheHits - before;
        if (i >= 400)
            most = std::max(most, measured);
    }
    ASSERT_EQ(paragraph.lines().size(), 1u);
    EXPECT_EQ(Dump(paragraph), FreshDump(paragraph, 1e7));
    // A full pass measures each of the 570 words.
    EXPECT_LE(most, 16u);
}

} // namespace
} // namespace kelmo::wp
