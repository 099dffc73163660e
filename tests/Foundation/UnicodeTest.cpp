#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kelmo {
namespace {

TEST(Unicode, DecodeUTF8ReadsASCIIRunsOfEveryLengthAroundOtherCharacters)
{
    // ASCII runs are decoded many bytes at a time: a run of every length up
    // to past two blocks, then a two-byte character, a four-byte one or an
    // ill-formed byte, then more ASCII. The units go to a heap block of
    // exactly the size needed, so a write past it is caught.
    struct Tail {
        const char* what;
        std::string bytes;
        std::u16string units; // empty: ill-formed at the tail's first byte
    };
    const Tail tails[] = {
        { "e acute", "\xC3\xA9xyz", u"\u00E9xyz" },
        { "emoji", "\xF0\x9F\x98\x80!", u"\U0001F600!" },
        { "stray continuation byte",
            "\x80"
            "abc",
            u"" },
        { "nothing", "", u"" },
    };
    for (const Tail& tail : tails) {
        for (size_t run = 0; run <= 40; ++run) {
            SCOPED_TRACE(std::string(tail.what) + " after " + std::to_string(run) + " ASCII bytes");
            std::string bytes;
            std::u16string expected;
            for (size_t i = 0; i < run; ++i) {
                bytes.push_back(static_cast<char>('!' + i % 90));
                expected.push_back(static_cast<char16_t>('!' + i % 90));
            }
            bytes += tail.bytes;
            bool illFormed = !tail.bytes.empty() && tail.units.empty();
            expected += tail.units;
            std::unique_ptr<char16_t[]> out(new char16_t[bytes.size() + 1]);
            size_t errorOffset = 0;
            int64_t units = Unicode::DecodeUTF8(bytes, out.get(), errorOffset);
            if (illFormed) {
                EXPECT_EQ(units, -1);
                EXPECT_EQ(errorOffset, run);
                continue;
            }
            ASSERT_EQ(units, static_cast<int64_t>(expected.size()));
            EXPECT_EQ(std::u16string(out.get(), expected.size()), expected);
        }
    }
}

TEST(Unicode, EncodeUTF8SizesEveryCharacterAndReplacesLoneSurrogates)
{
    // The bytes are counted before they are written: each width of
    // character at the start, the middle and the end of the text, a pair
    // cut at the end, and lone surrogates (U+FFFD, three bytes).
    const struct {
        std::u16string units;
        std::string bytes;
    } cases[] = {
        { u"", "" },
        { u"abc", "abc" },
        { u"\u00E9", "\xC3\xA9" },
        { u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80" },
        { u"\uFFFF", "\xEF\xBF\xBF" },
        { u"\U0001F600", "\xF0\x9F\x98\x80" },
        { u"\U0010FFFF", "\xF4\x8F\xBF\xBF" },
        { std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD" },
        { std::u16string(1, char16_t(0xDE00)) + u"x", "\xEF\xBF\xBDx" },
        { u"x" + std::u16string(1, char16_t(0xDE00)) + std::u16string(1, char16_t(0xD83D)),
            "x\xEF\xBF\xBD\xEF\xBF\xBD" },
        { std::u16string(1, char16_t(0xD83D)) + u"\U0001F600", "\xEF\xBF\xBD\xF0\x9F\x98\x80" },
    };
    for (const auto& c : cases) {
        for (const bool around : { false, true }) {
            const std::u16string units = around ? u"ab" + c.units + u"ab" : c.units;
            const std::string bytes = around ? "ab" + c.bytes + "ab" : c.bytes;
            SCOPED_TRACE(bytes);
            const std::string out = Unicode::EncodeUTF8(units);
            EXPECT_EQ(out, bytes);
        }
    }
}

TEST(Unicode, FindIgnoringCaseMatchesWholeCharactersOnly)
{
    // Each haystack holds a character whose folding is longer than one
    // code point (or one unit): the whole folding matches, part of it not.
    struct Case {
        const char* what;
        std::u16string haystack;
        std::u16string whole;
        int32_t at;
        size_t length;
        std::u16string part;
    } cases[] = {
        { "sharp s", u"a\u00dfb", u"SS", 1, 1, u"s" },
        { "sharp s in a word", u"Stra\u00dfe", u"STRASSE", 0, 6, u"STRAS" },
        { "ligature", u"x\ufb03", u"FFI", 1, 1, u"f" },
        { "dotted capital I", u"\u0130", u"i\u0307", 0, 1, u"i" },
        { "astral letter", u"x\U00010400y", u"\U00010428", 1, 2, u"\xDC28" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t length = 0;
        EXPECT_EQ(Unicode::FindIgnoringCase(c.haystack, c.whole, 0, &length), c.at);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(Unicode::FindIgnoringCase(c.haystack, c.part), -1);
    }
}

// Long needles that almost match at every place: a search that restarts at
// each place compares about haystack times needle units (here some 10^11,
// which would not finish), one that never reads a unit twice a few million.
TEST(Unicode, FindUnitsStaysLinearOnNearMatches)
{
    std::u16string needle(100000, u'*');
    std::u16string haystack;
    for (int i = 0; i < 10; ++i)
        haystack += std::u16string(99999, u'*') + u'a';
    const size_t at = haystack.size();
    haystack += needle;
    struct Case {
        const char* what;
        std::u16string_view haystack, needle;
        size_t from, at;
    } cases[] = {
        { "long needle at the end", haystack, needle, 0, at },
        { "long needle absent", std::u16string_view(haystack).substr(0, at + 99999), needle, 0,
            std::u16string_view::npos },
        { "from past the match", haystack, needle, at + 1, std::u16string_view::npos },
        { "short needle", u"abcabd", u"abd", 0, 3 },
        { "short needle from", u"abcabc", u"abc", 1, 3 },
        { "empty needle", u"abc", u"", 0, std::u16string_view::npos },
        { "needle longer than the rest", u"abc", u"bcd", 1, std::u16string_view::npos },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Unicode::FindUnits(c.haystack, c.needle, c.from), c.at);
    }
    // A refused occurrence lets the search go on to the next one.
    std::u16string repeated;
    for (int i = 0; i < 3; ++i)
        repeated += std::u16string(40, u'x') + u'-';
    const std::u16string forty(40, u'x');
    EXPECT_EQ(Unicode::FindUnits(repeated, forty, 0, [](size_t start) { return start > 0; }), 41u);
    EXPECT_EQ(Unicode::FindUnits(repeated, forty, 0, [](size_t) { return false; }), std::u16string_view::npos);
    // Case-insensitive search goes through it too.
    EXPECT_EQ(Unicode::FindIgnoringCase(haystack, std::u16string(100000, u'*')), int32_t(at));
}

TEST(Unicode, FindIgnoringCaseStartsAtFrom)
{
    struct Case {
        const char* what;
        std::u16string haystack;
        std::u16string needle;
        size_t from;
        int32_t at;
    } cases[] = {
        { "plain", u"xxStraSSe", u"strasse", 0, 2 },
        { "after a partial match", u"\u00dfs", u"s", 0, 1 },
        { "from skips earlier matches", u"abcABC", u"abc", 1, 3 },
        { "from at the end", u"abc", u"a", 3, -1 },
        { "from past the end", u"abc", u"a", 4, -1 },
        { "empty needle", u"abc", u"", 0, -1 },
        { "absent", u"abc", u"d", 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Unicode::FindIgnoringCase(c.haystack, c.needle, c.from), c.at);
    }
}

TEST(Unicode, FindIgnoringCaseInLongText)
{
    // Matches far beyond the first folding step, and one that straddles a
    // step boundary.
    for (size_t prefix : { size_t(0), size_t(63), size_t(64), size_t(65), size_t(1000), size_t(5000) }) {
        SCOPED_TRACE(prefix);
        std::u16string text(prefix, u'\u00df');
        text += u"NeEdLe";
        text += std::u16string(100, u'x');
        size_t length = 0;
        EXPECT_EQ(Unicode::FindIgnoringCase(text, u"needle", 0, &length), int32_t(prefix));
        EXPECT_EQ(length, 6u);
        // The last U+00DF supplies the "ss".
        int32_t expected = prefix ? int32_t(prefix) - 1 : -1;
        EXPECT_EQ(Unicode::FindIgnoringCase(text, u"ssneedle", 0, &length), expected);
        if (prefix) {
            EXPECT_EQ(length, 7u);
        }
    }
}

TEST(Unicode, IsMarkCoversEveryCombiningCategory)
{
    struct Case {
        char32_t codePoint;
        bool mark;
    } cases[] = {
        { U'\u0301', true }, // nonspacing, combining diacritical marks
        { U'\u0483', true }, // nonspacing, Cyrillic
        { U'\u0903', true }, // spacing combining, Devanagari
        { U'\u20DD', true }, // enclosing
        { U'\U0001D167', true }, // nonspacing, astral
        { U'a', false },
        { U'\u00B4', false }, // a spacing accent is a symbol
        { U'-', false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(uint32_t(c.codePoint));
        EXPECT_EQ(Unicode::IsMark(c.codePoint), c.mark);
    }
}

} // namespace
} // namespace kelmo
