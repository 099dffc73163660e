// A text's prefix widths redone after an edit from a window about the change
// must be, to the bit, those of shaping the edited text whole; and the window
// must stay about the change, not the text.

#include "Platform/Text/Font.h"
#include "Platform/Text/GlyphShaper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using namespace kelmo;

namespace {

// Positions and lengths count UTF-16 units, so an edit may fall inside a surrogate pair or between
// a letter and its mark. A removal that reaches past the end is cut to what is there.
struct Edit {
    size_t at; // past the text: at its end
    size_t removed;
    std::u16string inserted;
};

// Appends whole pieces, so the result can be longer than asked: the 27 units of the "office"
// phrase reach 324 for a length of 300. The piece must not be empty, or the loop would not end.
std::u16string Repeat(std::u16string_view piece, size_t length)
{
    std::u16string text;
    while (text.size() < length)
        text += piece;
    return text;
}

// Equal as stored: NaN where the other is NaN, the same bits elsewhere.
void ExpectSameWidths(const std::vector<double>& spliced, const std::vector<double>& fresh)
{
    // A failed ASSERT leaves only this helper; the calling test goes on to its next check.
    ASSERT_EQ(spliced.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        // NaN marks a prefix whose width is not known. It gets its own branch because two NaNs can
        // differ in their bits; known widths are compared by bits, so even a difference in the
        // last place fails.
        if (std::isnan(fresh[i]) || std::isnan(spliced[i]))
            ASSERT_EQ(std::isnan(spliced[i]), std::isnan(fresh[i])) << "prefix of " << i;
        else
            ASSERT_EQ(std::memcmp(&spliced[i], &fresh[i], sizeof(double)), 0)
                << "prefix of " << i << ": " << spliced[i] << " against " << fresh[i];
    }
}

// The edits build on each other: each applies to the text the one before it left, with the shaping
// carried along, so an error in one splice can also surface in a later one.
struct Case {
    const char* what;
    const char* family;
    std::u16string text;
    std::vector<Edit> edits;
};

TEST(PrefixShaping, EditsGiveTheWidthsOfTheWholeTextShapedAgain)
{
    const std::u16string office = Repeat(u"office affine waffle fjord ", 300);
    const std::u16string kerned = Repeat(u"AVATAR To Ty We Yo L\u00F6we ", 300);
    const std::u16string marks = Repeat(u"e\u0301t\u00E9 x\u0308\u0303 ", 300);
    const std::u16string joined = Repeat(u"Name \u0645\u0631\u062D\u0628\u0627 value ", 300);
    const std::u16string arabic = Repeat(u"\u0645\u0631\u062D\u0628\u0627 \u0633\u0644\u0627\u0645 ", 300);
    // Three emoji held together by two joiners: eight UTF-16 units that can shape as one cluster.
    const std::u16string family = u"\xD83D\xDC68\u200D\xD83D\xDC69\u200D\xD83D\xDC67";
    const std::u16string emoji = Repeat(u"go " + family + u" \xD83D\xDC4D\xD83C\xDFFD now ", 300);
    const std::u16string tabs = Repeat(u"Name\tValue\t", 300);
    // Long enough to be shaped in several pieces, unlike the texts of about 300 units above.
    const std::u16string words = Repeat(u"To AVA Wy office ", 9000);
    const std::u16string unbroken(9000, u'W');
    // A position of 1000000 stands for the end of the text. Some edits depend on the ones before:
    // in the emoji case the family goes in at 3, the next edit removes the joiner at 5, and the
    // one after takes the second half of the pair at 4, leaving a lone lead surrogate. Later a
    // lead and a trail are appended separately and become a pair only with the second edit.
    const Case cases[] = {
        { "ligatures: an f made, broken and joined", "DejaVu Sans", office,
            { { 0, 0, u"f" }, { 3, 0, u"f" }, { 300, 1, u"" }, { 301, 0, u"fi" }, { 1000000, 0, u"ffi" },
                { 1000000, 0, u"f" }, { 1000000, 1, u"" }, { 150, 6, u"" }, { 2, 0, u"l" } } },
        { "kerned pairs made and parted", "Liberation Sans", kerned,
            { { 0, 0, u"V" }, { 1, 0, u"A" }, { 400, 0, u"W" }, { 401, 1, u"" }, { 1000000, 0, u"AV" },
                { 1000000, 0, u"To" }, { 10, 40, u"" } } },
        { "combining marks added, bared and covered", "DejaVu Sans", marks,
            { { 1, 0, u"\u0302" }, { 0, 1, u"" }, { 0, 0, u"a" }, { 200, 0, u"\u0308" }, { 1000000, 0, u"\u0301" },
                { 1000000, 0, u"o\u0301" }, { 1000000, 2, u"" } } },
        { "Arabic letters joining within a left-to-right line", "DejaVu Sans", joined,
            { { 6, 0, u"\u0628" }, { 8, 1, u"" }, { 500, 0, u"\u0644\u0627" }, { 1000000, 0, u"\u0645" },
                { 1000000, 0, u"\u0631" }, { 1000000, 0, u" " }, { 5, 0, u"x" } } },
        { "a right-to-left line", "DejaVu Sans", arabic,
            { { 0, 0, u"\u0628" }, { 300, 0, u"\u0627" }, { 1000000, 0, u"\u0645" }, { 0, 1, u"" }, { 0, 0, u"a" } } },
        { "emoji with joiners, a pair parted into lone surrogates", "DejaVu Sans", emoji,
            { { 3, 0, family }, { 5, 1, u"" }, { 4, 1, u"" }, { 100, 0, u"\u200D" }, { 1000000, 0, u"\xD83D" },
                { 1000000, 0, u"\xDC4D" }, { 1000000, 0, u"\u200D" + family } } },
        { "tabs", "Liberation Sans", tabs,
            { { 0, 0, u"\t" }, { 4, 1, u"" }, { 300, 0, u"\t\t" }, { 1000000, 0, u"\t" }, { 1000000, 0, u"x" } } },
        { "a line shaped in pieces, edited about their ends", "Liberation Sans", words,
            { { 4090, 0, u"W" }, { 4096, 0, u" " }, { 2048, 3, u"" }, { 6000, 0, u"AV AV" }, { 0, 0, u"To" },
                { 1000000, 0, u"o" } } },
        { "an unbroken line shaped in pieces", "Liberation Sans", unbroken,
            { { 4095, 0, u"A" }, { 100, 0, u"V" }, { 1000000, 0, u"A" }, { 8000, 1, u"" } } },
        { "a first letter that changes the script", "DejaVu Sans", u"123 " + office,
            { { 0, 0, u"\u05e9" }, { 0, 1, u"" }, { 3, 0, u"a" } } },
        { "down to nothing and back", "Liberation Sans", u"To be",
            { { 0, 5, u"" }, { 0, 0, u"A" }, { 1, 0, u"V" }, { 0, 0, u"\u00AD" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Font> font = Font::CreateWithUTF8(c.family, 12);
        std::u16string text = c.text;
        GlyphShaper::PrefixShaping kept;
        ASSERT_TRUE(GlyphShaper::MakePrefixShaping(font->face(), font->symbolEncoding(), text, kept));
        for (const Edit& edit : c.edits) {
            const size_t at = std::min(edit.at, text.size());
            SCOPED_TRACE(testing::Message() << "edit at " << at << " of " << text.size());
            std::u16string after = text;
            after.erase(at, std::min(edit.removed, text.size() - at));
            after.insert(at, edit.inserted);
            size_t firstChanged = 0;
            // The splice updates the kept shaping in place, so the old widths have to be copied
            // first to be compared afterwards.
            const std::vector<double> old = kept.widths;
            ASSERT_TRUE(GlyphShaper::SplicePrefixShaping(
                font->face(), font->symbolEncoding(), text, after, kept, firstChanged));
            // The caller keeps what lies below the first change.
            ASSERT_LE(std::min(firstChanged, kept.widths.size()), old.size());
            // Every width below the first change must be the old one, bit for bit, because a
            // caller goes on using its own copy of them. The bound is cut to the new length, as an
            // edit at the end can leave fewer widths than before.
            ExpectSameWidths(std::vector<double>(
                                 kept.widths.begin(), kept.widths.begin() + std::min(firstChanged, kept.widths.size())),
                std::vector<double>(old.begin(), old.begin() + std::min(firstChanged, kept.widths.size())));
            GlyphShaper::PrefixShaping fresh;
            // The reference is the edited text shaped from nothing, with no help from the kept
            // state.
            ASSERT_TRUE(GlyphShaper::MakePrefixShaping(font->face(), font->symbolEncoding(), after, fresh));
            ExpectSameWidths(kept.widths, fresh.widths);
            // What the next edit cuts at is the text's own too.
            EXPECT_EQ(kept.joinable, fresh.joinable);
            text = std::move(after);
        }
    }
}

// Seeded edits all over a line that mixes the cases above, each checked
// against the edited line shaped again, and every prefix the table knows
// against the prefix measured alone.
TEST(PrefixShaping, SeededEditsStayAsTheWholeTextShapedAndAsPrefixesAlone)
{
    // Chosen to make and break clusters wherever they land: ligature parts, kerning letters, a
    // combining mark, joining Arabic letters, a whole emoji and a lone half of one, a joiner and a
    // soft hyphen.
    const std::u16string pieces[] = { u"f", u"fi", u" ", u"A", u"V", u"\u0301", u"\t", u"\u0645", u"\u0628",
        u"\xD83D\xDC4D", u"\u200D", u"\xD83D", u"To", u"e", u"\u00AD" };
    Ref<Font> font = Font::CreateWithUTF8("DejaVu Sans", 11);
    std::u16string text = Repeat(u"office AVATAR e\u0301 Name \u0645\u0631\u062D\u0628\u0627 \t x ", 600);
    GlyphShaper::PrefixShaping kept;
    ASSERT_TRUE(GlyphShaper::MakePrefixShaping(font->face(), font->symbolEncoding(), text, kept));
    uint32_t seed = 12345;
    auto next = [&](uint32_t bound) {
        // A fixed seed repeats the same edits in every run, so a failing step can be found again.
        // The unsigned arithmetic wraps by design, and the low eight bits are dropped because in
        // such a generator they repeat after short cycles.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    for (int step = 0; step < 150; ++step) {
        std::u16string after = text;
        // One more than the size, so that an edit can also fall at the very end.
        const size_t at = next(static_cast<uint32_t>(text.size() + 1));
        // Removes 0 to 2 units, fewer near the end, and takes no care of surrogate pairs.
        after.erase(at, std::min<size_t>(next(3), text.size() - at));
        after.insert(at, pieces[next(std::size(pieces))]);
        size_t firstChanged = 0;
        ASSERT_TRUE(
            GlyphShaper::SplicePrefixShaping(font->face(), font->symbolEncoding(), text, after, kept, firstChanged));
        GlyphShaper::PrefixShaping fresh;
        ASSERT_TRUE(GlyphShaper::MakePrefixShaping(font->face(), font->symbolEncoding(), after, fresh));
        SCOPED_TRACE(testing::Message() << "step " << step << ", edit at " << at);
        ExpectSameWidths(kept.widths, fresh.widths);
        ASSERT_EQ(kept.joinable, fresh.joinable);
        text = std::move(after);
    }
    // There is a width for every prefix from the empty one to the whole text, so end may equal the
    // size. Going by 37 samples the line, since measuring each prefix alone shapes it from its
    // start.
    for (size_t end = 0; end <= text.size(); end += 37) {
        if (!std::isnan(kept.widths[end])) {
            EXPECT_EQ(kept.widths[end],
                GlyphShaper::WidthInUnits(
                    font->face(), font->symbolEncoding(), std::u16string_view(text).substr(0, end)))
                << "prefix of " << end;
        }
    }
}

// A whole line cut into pieces inside a cluster (a ligature at a piece end of
// a line with no spaces) is as wide as its pieces, or unknown: never the
// width of the line shaped in one.
TEST(PrefixShaping, TheWholeWidthOfALineCutInsideACluster)
{
    Ref<Font> font = Font::CreateWithUTF8("DejaVu Sans", 12);
    const std::u16string text = Repeat(u"ffi", 9000);
    std::vector<double> widths;
    ASSERT_TRUE(GlyphShaper::PrefixWidthsInUnits(font->face(), font->symbolEncoding(), text, widths));
    const double whole = GlyphShaper::WidthInUnits(font->face(), font->symbolEncoding(), text);
    // An unknown total is accepted; a known one must equal what measuring the whole line gives.
    if (!std::isnan(widths.back())) {
        EXPECT_EQ(widths.back(), whole);
    }
    // 1001 leaves 2 when divided by 3, so the sampled ends fall in turn at each of the three
    // places within "ffi", both inside a ligature and between two.
    for (size_t end = 0; end <= text.size(); end += 1001) {
        if (!std::isnan(widths[end])) {
            EXPECT_EQ(widths[end],
                GlyphShaper::WidthInUnits(
                    font->face(), font->symbolEncoding(), std::u16string_view(text).substr(0, end)))
                << "prefix of " << end;
        }
    }
}

// Typing at the end of a long line, and editing in its middle, shapes about
// the change: a few windows of a few dozen code points, not the line.
TEST(PrefixShaping, AnEditShapesAboutTheChangeNotTheLine)
{
    Ref<Font> font = Font::CreateWithUTF8("Liberation Sans", 12);
    // Whole seven-unit pieces make 10003 units, far beyond the limit checked below, so shaping the
    // line again could not pass unnoticed.
    std::u16string text = Repeat(u"aaaaaa ", 10000);
    GlyphShaper::PrefixShaping kept;
    ASSERT_TRUE(GlyphShaper::MakePrefixShaping(font->face(), font->symbolEncoding(), text, kept));
    // SIZE_MAX is cut to the text's end. Position 5003 lies inside a word, as 5003 is 714 pieces
    // of 7 and 5 more. The edits accumulate, each starting from the text and shaping the last one
    // left.
    const struct {
        const char* what;
        size_t at;
        std::u16string_view inserted;
    } edits[] = {
        { "typed at the end", SIZE_MAX, u"a" },
        { "a space typed at the end", SIZE_MAX, u" " },
        { "typed in the middle", 5003, u"b" },
        { "typed at the start", 0, u"W" },
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        std::u16string after = text;
        after.insert(std::min(edit.at, text.size()), edit.inserted);
        // The counter is a running total, so it is read directly before the splice and only the
        // difference counts. No fresh shaping is made for comparison here, as the widths
        // themselves are checked in the tests above.
        const uint64_t before = GlyphShaper::ShapedCodePoints();
        size_t firstChanged = 0;
        ASSERT_TRUE(
            GlyphShaper::SplicePrefixShaping(font->face(), font->symbolEncoding(), text, after, kept, firstChanged));
        EXPECT_LE(GlyphShaper::ShapedCodePoints() - before, 200u);
        text = std::move(after);
    }
}

} // namespace
