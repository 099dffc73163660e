#include "Platform/Foundation/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmo {
namespace {

TEST(Unicode, FindIgnoringCaseMatchesWholeCharactersOnly)
{
    struct Case {
        const char* what;
        std::u16string haystack;
        std::u16string needle;
        size_t from;
        int32_t at;
        size_t length;
    } cases[] = {
        { "plain", u"xxStraSSe", u"strasse", 0, 2, 7 },
        { "sharp s matches ss", u"Stra\u00dfe", u"STRASSE", 0, 0, 6 },
        { "ss matches sharp s", u"a\u00dfb", u"ss", 0, 1, 1 },
        { "half a folding is no match", u"\u00df", u"s", 0, -1, 0 },
        { "match after a partial one", u"\u00dfs", u"s", 0, 1, 1 },
        { "needle ends inside a folding", u"\u00df", u"ss\u00df", 0, -1, 0 },
        { "ligature whole", u"x\ufb03", u"FFI", 0, 1, 1 },
        { "ligature in part", u"\ufb03", u"f", 0, -1, 0 },
        { "dotted capital I whole", u"\u0130", u"i\u0307", 0, 0, 1 },
        { "dotted capital I in part", u"\u0130", u"i", 0, -1, 0 },
        { "astral letters", u"x\U00010400y", u"\U00010428", 0, 1, 2 },
        { "half a surrogate pair", u"\U00010400", u"\xDC28", 0, -1, 0 },
        { "from skips earlier matches", u"abcABC", u"abc", 1, 3, 3 },
        { "from at the end", u"abc", u"a", 3, -1, 0 },
        { "from past the end", u"abc", u"a", 4, -1, 0 },
        { "empty needle", u"abc", u"", 0, -1, 0 },
        { "absent", u"abc", u"d", 0, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t length = 0;
        EXPECT_EQ(Unicode::FindIgnoringCase(c.haystack, c.needle, c.from, &length), c.at);
        if (c.at >= 0) {
            EXPECT_EQ(length, c.length);
        }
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
