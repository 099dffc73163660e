// kelmo find's printer over paragraph texts, against golden files
// (tests/Kelmo/golden/find_NAME.txt and .json).

#include "FindOccurrences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelmo::tool {
namespace {

std::string ReadFindGolden(const std::string& name)
{
    std::ifstream in(std::string(KELMO_TEST_SOURCE_DIR) + "/Kelmo/golden/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing golden file " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Ref<String>> FindParagraphs(std::initializer_list<const char16_t*> texts)
{
    std::vector<Ref<String>> paragraphs;
    for (const char16_t* text : texts)
        paragraphs.push_back(String::Create(text));
    return paragraphs;
}

TEST(KelmoFind, PrintsGoldenOccurrences)
{
    struct Case {
        const char* name;
        std::vector<Ref<String>> paragraphs;
        const char16_t* text;
    };
    const Case cases[] = {
        // Case ignored, empty paragraphs counted, one paragraph with two.
        { "cat", FindParagraphs({ u"The cat sat.", u"", u"Catalogue of CATS", u"concatenate" }), u"Cat" },
        // Occurrences do not overlap; a text with a space can run past its
        // paragraph's end into the next, as the search walk flattens them.
        { "overlap", FindParagraphs({ u"aaa", u"aaaa a", u"a" }), u"aa" },
        { "across", FindParagraphs({ u"xa", u"a" }), u"a a" },
        // Offsets and lengths are UTF-16 code units.
        { "units", FindParagraphs({ u"\U0001F600 \u00C9t\u00E9", u"\u00C9T\u00C9" }), u"\u00E9t\u00E9" },
        { "none", FindParagraphs({ u"nothing here" }), u"absent" },
        { "empty", FindParagraphs({ u"text" }), u"" },
        { "noparagraphs", {}, u"x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FoundOccurrence> found = FindOccurrences(c.paragraphs, String::Create(c.text));
        EXPECT_EQ(FormatOccurrences(found, false), ReadFindGolden(std::string("find_") + c.name + ".txt"));
        EXPECT_EQ(FormatOccurrences(found, true), ReadFindGolden(std::string("find_") + c.name + ".json"));
    }
}

TEST(KelmoFind, LongAndUnbalancedSearchTexts)
{
    // A megabyte of search text in a shorter document finds nothing; a
    // quotation mark is an ordinary character of the one literal term.
    std::vector<Ref<String>> paragraphs = FindParagraphs({ u"say \"hi", u"x" });
    EXPECT_TRUE(FindOccurrences(paragraphs, String::Create(std::u16string(1 << 20, u'x'))).empty());
    const std::vector<FoundOccurrence> quoted = FindOccurrences(paragraphs, String::Create(u"\"HI"));
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_EQ(quoted[0].paragraph, 0u);
    EXPECT_EQ(quoted[0].offset, 4u);
    EXPECT_EQ(quoted[0].length, 3u);
}

} // namespace
} // namespace kelmo::tool
