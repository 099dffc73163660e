/*
 * Runs SpellChecker and the SpellDictionary beneath it through gtest, first over a fake word list
 * and then over real dictionary files. The fake is handed to the checker by unique_ptr and writes
 * what it is asked into a vector the test keeps, so a test sees both the range reported and the
 * words that reached the dictionary. The file-based tests write .dic and .aff pairs into a
 * temporary folder, find or load them by language code, and delete the folder when done with it.
 * Locations and lengths count UTF-16 units.
 */
#include "Platform/Text/Spelling/SpellChecker.h"
#include "Platform/Text/Spelling/SpellDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

using namespace kelmo;

namespace {

// Knows a few words; guesses each unknown word with an "s" added, and
// records every word it was asked about.
class WordList final : public SpellDictionary {
public:
    // The vector is borrowed, not owned: it must outlive the checker that holds this list. The
    // tests declare it before the checker, so it is destroyed after it.
    explicit WordList(std::vector<std::u16string>* asked) : m_asked(asked) { }
    bool IsCorrect(std::u16string_view word) override
    {
        m_asked->emplace_back(word);
        static const std::set<std::u16string> kKnown
            = { u"the", u"one", u"cat", u"sat", u"world", u"ok", u"na\u00efve", u"caf\u00e9", u"don't", u"abc" };
        // The match is exact, with no case folding, so a capitalised "The" would count as
        // misspelled here.
        return kKnown.count(std::u16string(word)) != 0;
    }
    std::vector<std::u16string> Guesses(std::u16string_view word) override
    {
        // Twelve guesses come back for each word: two fixed ones, then the word with each letter
        // from a to j added. That is more than the checker is expected to pass on, so its cut
        // becomes visible.
        std::vector<std::u16string> guesses { std::u16string(word) + u"s", u"the" };
        for (char16_t c = u'a'; c <= u'j'; ++c)
            guesses.push_back(std::u16string(word) + c);
        return guesses;
    }

private:
    std::vector<std::u16string>* m_asked;
};

using Range = SpellChecker::Range;
constexpr size_t kNone = SpellChecker::kNotFound;

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are on file before a
    // dictionary is loaded from it. Binary mode keeps line ends and non-ASCII bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(TextSpelling, TheNextMisspelledWordFromAnIndexWithoutWrapping)
{
    std::u16string longWord(100000, u'q');
    std::u16string lone = u"a";
    // A string literal cannot name a surrogate code point, so the unpaired unit is pushed on by
    // hand. It splits the text after "a", which the word list does not know, hence the expected
    // range of 0, 1.
    lone.push_back(char16_t(0xD800));
    lone += u"b wrng";
    // A miss is expected as location kNone with length 0, both compared. For a hit the location
    // counts from the start of the text, not from the index: in "one 123 4.5 wrng" the tokens
    // before it take 4 + 4 + 4 units with their spaces, which gives 12.
    struct Case {
        std::u16string text;
        size_t from;
        Range found;
        const char* what;
    } cases[] = {
        { u"Helo world", 0, { 0, 4 }, "the first word" },
        { u"Helo world", 1, { kNone, 0 }, "a word begun before the index is not checked" },
        { u"wrng ok", 3, { kNone, 0 }, "no wrapping round to the start" },
        { u"the cat sat", 0, { kNone, 0 }, "all spelled right" },
        { u"one 123 4.5 wrng", 0, { 12, 4 }, "tokens without a letter are not words" },
        { u"abc1 x", 0, { 0, 4 }, "a word holding a digit is a word" },
        { u"na\u00efve caf\u00e9 wrng", 0, { 11, 4 }, "offsets in UTF-16 units" },
        { u"\U0001F600 wrng", 0, { 3, 4 }, "a character beyond the BMP is two units" },
        { u"don't wrng", 0, { 6, 4 }, "an apostrophe inside a word keeps it whole" },
        { u"the " + longWord + u" wrng", 0, { 100005, 4 }, "a word past the length cap is let be" },
        { lone, 0, { 0, 1 }, "a lone surrogate ends a word" },
        { u"wrng", 4, { kNone, 0 }, "from the end" },
        { u"wrng", 99, { kNone, 0 }, "from beyond the end" },
        { u"", 0, { kNone, 0 }, "empty" },
        { u"the http://www.wrng.org/wrng, wrng", 0, { 30, 4 }, "a web address is not words" },
        { u"ok wrng@wrng.org cat C:\\wrng\\wrng the wrng", 0, { 38, 4 }, "nor an e-mail address or a path" },
        { u"the wrng@ wrng", 0, { 4, 5 }, "an at sign ending a word is no address" },
        { u"\U0001D446 \U0001D461i wrng", 0, { 7, 4 }, "mathematical letters are a formula's" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::u16string> asked;
        SpellChecker checker(std::make_unique<WordList>(&asked));
        EXPECT_EQ(checker.RangeOfMisspelledWord(c.text, c.from), c.found);
        // The range alone cannot show that the 100000-letter word was skipped before the lookup;
        // the recorded words can.
        for (const std::u16string& word : asked)
            EXPECT_LE(word.size(), SpellChecker::kMaxWordLength);
    }
}

TEST(TextSpelling, GuessesForARangeAndNoneForABadOne)
{
    std::vector<std::u16string> asked;
    SpellChecker checker(std::make_unique<WordList>(&asked));
    std::u16string text = u"the wrng word";
    // Range 4, 4 is "wrng". Of the twelve guesses the list offers, the first seven are expected,
    // in the list's own order.
    EXPECT_EQ(checker.GuessesForWordRange(text, { 4, 4 }),
        (std::vector<std::u16string> { u"wrngs", u"the", u"wrnga", u"wrngb", u"wrngc", u"wrngd", u"wrnge" }));
    // The digit 3 is no word, and the emoji takes units 11 and 12, so the x after it stands at 13.
    EXPECT_EQ(SpellChecker::WordRanges(u"One, two 3 😀x don't"),
        (std::vector<Range> { { 0, 3 }, { 5, 3 }, { 13, 1 }, { 15, 5 } }));
    // The text has 13 units. These ranges are empty, start past the end, run past it (10 + 5 =
    // 15), overflow, carry the not-found location, or exceed the length cap. The overflowing one
    // matters most: 3 + SIZE_MAX wraps to 2, which a plain sum compared with the size would
    // accept.
    for (Range bad : { Range { 4, 0 }, Range { 14, 1 }, Range { 10, 5 }, Range { 3, SIZE_MAX }, Range { kNone, 2 },
             Range { 0, SpellChecker::kMaxWordLength + 1 } }) {
        SCOPED_TRACE(bad.location);
        EXPECT_TRUE(checker.GuessesForWordRange(text, bad).empty());
    }
    SpellChecker without(nullptr);
    EXPECT_FALSE(without.HasDictionary());
    EXPECT_EQ(without.RangeOfMisspelledWord(u"qqqq zzzz", 0), (Range { kNone, 0 }));
    EXPECT_TRUE(without.GuessesForWordRange(u"qqqq", { 0, 4 }).empty());
}

// The dictionary library itself, over small dictionaries written here in
// UTF-8 and in a legacy encoding, and over the installed en_US one.
TEST(TextSpelling, TheDictionaryLibraryChecksAndGuesses)
{
    // The process id keeps test processes running at the same time out of each other's folders.
    std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("kelmo-spelling-lib-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    Write(folder / "xa.dic", "3\nhello\nworld\ncaf\xC3\xA9\n");
    Write(folder / "xa.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
    // The bytes EF and E9 are single letters in ISO8859-1, whereas xa.dic spells its accented
    // letter with two UTF-8 bytes. The words tested are UTF-16 in both cases, so a right answer
    // needs conversion to the encoding the affix file names.
    Write(folder / "xb.dic", "2\nna\xEFve\ncaf\xE9\n");
    Write(folder / "xb.aff", "SET ISO8859-1\nTRY aeinvcf\n");
    Write(folder / "xc.dic", "3\nhel"); // cut short: loads what is there
    Write(folder / "xc.aff", "SET UTF-8\n");
    std::u16string lone = u"caf";
    lone.push_back(char16_t(0xD800));
    // An empty firstGuess means that guesses are not checked for that row. The lone surrogate
    // differs by encoding: misspelled for the UTF-8 dictionary, let be for the ISO8859-1 one.
    struct Case {
        const char* language;
        std::u16string word;
        bool correct;
        std::u16string firstGuess;
    } cases[] = {
        { "xa", u"hello", true, u"" },
        { "xa", u"caf\u00e9", true, u"" },
        { "xa", u"helo", false, u"hello" },
        { "xa", u"wrold", false, u"world" },
        { "xa", lone, false, u"" },
        { "xb", u"na\u00efve", true, u"" },
        { "xb", u"caf\u00e8", false, u"caf\u00e9" },
        { "xb", u"\u4e2d", true, u"" }, // not in the dictionary's encoding: let be
        { "xb", lone, true, u"" },
        { "xc", u"hel", true, u"" },
        { "xc", u"hello", false, u"hel" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        std::unique_ptr<SpellDictionary> dictionary = SpellDictionary::Load(c.language, folder.string());
        ASSERT_NE(dictionary, nullptr);
        EXPECT_EQ(dictionary->IsCorrect(c.word), c.correct);
        if (!c.firstGuess.empty()) {
            std::vector<std::u16string> guesses = dictionary->Guesses(c.word);
            ASSERT_FALSE(guesses.empty());
            EXPECT_EQ(guesses.front(), c.firstGuess);
        }
    }
    // The clean-up has to come before the skip below, which returns from the test at once.
    std::filesystem::remove_all(folder);

    if (!std::filesystem::exists(std::string(SpellChecker::kDictionaryFolder) + "/en_US.dic"))
        GTEST_SKIP() << "the en_US dictionary is not installed";
    SpellChecker& english = SpellChecker::ForLanguage("en");
    ASSERT_TRUE(english.HasDictionary());
    // The z word starts at 19 and is 100000 long, so the text has 100026 units. The final "jumpd"
    // starts six from the end, five letters and a full stop, which is the second range expected
    // below.
    std::u16string text = u"The qick brown fox " + std::u16string(100000, u'z') + u" jumpd.";
    Range miss = english.RangeOfMisspelledWord(text, 0);
    EXPECT_EQ(miss, (Range { 4, 4 }));
    std::vector<std::u16string> guesses = english.GuessesForWordRange(text, miss);
    EXPECT_LE(guesses.size(), SpellChecker::kMaxGuesses);
    EXPECT_NE(std::find(guesses.begin(), guesses.end(), u"quick"), guesses.end());
    EXPECT_EQ(english.RangeOfMisspelledWord(text, 8), (Range { text.size() - 6, 5 }));
    EXPECT_TRUE(english.GuessesForWordRange(text, { 19, 100000 }).empty());
}

TEST(TextSpelling, LanguagesFindTheirInstalledDictionary)
{
    std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("kelmo-spelling-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The set gives each fallback something to choose from: two regions for en and pt, one region
    // for de, and a bare fr. So en_AU must settle on en_US over en_GB, and fr_FR must drop its
    // region.
    for (const char* name : { "en_US", "en_GB", "de_AT", "fr", "pt_BR", "pt_PT" }) {
        Write(folder / (std::string(name) + ".dic"), "1\nword\n");
        Write(folder / (std::string(name) + ".aff"), "SET UTF-8\n");
    }
    Write(folder / "es_ES.dic", "1\nword\n"); // no affix file: not installed
    std::string dir = folder.string();
    struct Case {
        std::string language;
        const char* found;
    } cases[] = {
        { "en_US", "en_US" },
        { "en-US", "en_US" },
        { "en_GB", "en_GB" },
        { "en", "en_US" },
        { "EN", "en_US" },
        { "en_AU", "en_US" },
        { "de", "de_AT" },
        { "fr_FR", "fr" },
        { "pt", "pt_BR" },
        { "es_ES", "" },
        { "xx", "" },
        { "", "" },
        { "../en_US", "" },
        { "en_US/../en_GB", "" },
        { "en_US\n", "" },
        { std::string(1 << 20, 'e'), "" },
        { "_US", "" },
    };
    for (const Case& c : cases) {
        // One code is a mebibyte long, so the trace shows just its first 20 characters.
        SCOPED_TRACE(c.language.substr(0, 20));
        std::string path = SpellDictionary::PathFor(c.language, dir);
        // The path found carries no extension, as it stands for the .dic and .aff pair. An empty
        // string means no dictionary.
        EXPECT_EQ(path, *c.found ? (folder / c.found).string() : std::string());
    }
    std::filesystem::remove_all(folder);
}

TEST(TextSpelling, DamagedDictionariesGiveNoChecker)
{
    std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("kelmo-spelling-bad-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char* language;
        // The strings are std::string so that the affix text with a NUL inside keeps its full
        // length of 10; a C string would end after "SET".
        std::string dic, aff;
    } cases[] = {
        { "aa", "", "SET UTF-8\n" }, { "ab", "not a count\nword\n", "SET UTF-8\n" },
        { "ae", "\xEF\xBB\xBF", "SET UTF-8\n" }, { "af", "12\nword\n", std::string("SET\0UTF-8\n", 10) },
        { "ak", "12\nword\n", "" }, { "am", "9999999999999999999999999999999999\n", "SET UTF-8\n" },
        { "an", "200000000\nword\n", "SET UTF-8\n" }, // a count past the words there are
    };
    for (const Case& c : cases) {
        Write(folder / (std::string(c.language) + ".dic"), c.dic);
        Write(folder / (std::string(c.language) + ".aff"), c.aff);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Both files exist, so the lookup succeeds, and the null from Load below must come from
        // their contents. A count that is merely too high is not enough for refusal: xc.dic above
        // claims 3 words, holds one and still loads.
        EXPECT_FALSE(SpellDictionary::PathFor(c.language, folder.string()).empty());
        EXPECT_EQ(SpellDictionary::Load(c.language, folder.string()), nullptr);
    }
    EXPECT_EQ(SpellDictionary::Load("zu", folder.string()), nullptr); // missing
    std::filesystem::remove_all(folder);
    // Codes that name no dictionary share one checker without one.
    SpellChecker& invented = SpellChecker::ForLanguage("qq-invented");
    EXPECT_FALSE(invented.HasDictionary());
    // The addresses are compared, since equal behaviour would not show that the checker is shared.
    EXPECT_EQ(&SpellChecker::ForLanguage("../../etc/passwd"), &invented);
    EXPECT_EQ(invented.RangeOfMisspelledWord(u"qqqq", 0), (Range { kNone, 0 }));
}
