// The one reading of kelmo edit's operation words (TEXT, numbers, lengths,
// switches, colours) and the one quoting of each output kind.

#include "Command.h"
#include "EditOperationWords.h"
#include "OutputQuoting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kelmo::tool {
namespace {

// Tables of cases run through the readers of operation words, the splitter and the output quoting,
// and each result is compared with an exact value or a part of a refusal. Refusal turns a thrown
// CommandError into a string, so one loop can check accepted and refused words alike. The text
// cases also vary the TextBreaks constants here: the first character stands for a line break, the
// second for a new paragraph, and the last member names the place in a refusal.
constexpr TextBreaks kParagraphs { u'\u2028', u'\r', "a paragraph" };
// A zero means the break has no character here and is refused. So \n in quotes gives a line feed
// in a cell, \r or \p is refused there, and kWordsOnly refuses both kinds.
constexpr TextBreaks kCell { u'\n', 0, "a sheet cell" };
constexpr TextBreaks kWordsOnly { 0, 0, "a name" };
constexpr TextBreaks kSlideParagraph { u'\n', u'\n', "" };

// The refusal's message, or "" when none was raised.
std::string Refusal(const std::function<void()>& read)
{
    // Only CommandError counts as a refusal. Another exception type passes through and fails the
    // test, so a crash in a reader can't be taken for a refused word.
    try {
        read();
    } catch (const CommandError& error) {
        return error.message;
    }
    return std::string();
}

TEST(KelmoOperationWords, ReadsTextOneWayForEveryFormat)
{
    struct Case {
        const char* name;
        std::string word;
        // The reference binds to one of the constants above, which outlive the table; a temporary
        // written into a row would not.
        const TextBreaks& breaks;
        std::u16string text;
        // A part of the refusal; none when the word is read.
        const char* refused;
    };
    // Words are written as C++ literals, so "\"a\\nb\"" is the six characters quote, a, backslash,
    // n, b, quote, and the reader sees an escape. With a single backslash, as in the raw rows, it
    // gets the control character itself. Only quoted words have their escapes read: bare a\nb
    // keeps its backslash.
    const Case cases[] = {
        { "a bare word", "colour", kWordsOnly, u"colour", nullptr },
        { "a bare word keeps its backslashes", "a\\nb", kCell, u"a\\nb", nullptr },
        { "a bare word keeps an inner quote", "it\"s", kWordsOnly, u"it\"s", nullptr },
        { "quotes keep blanks", "\"two words\"", kWordsOnly, u"two words", nullptr },
        { "an empty text", "\"\"", kWordsOnly, u"", nullptr },
        { "a line break", "\"a\\nb\"", kParagraphs, u"a\u2028b", nullptr },
        { "a line break in a cell", "\"a\\nb\"", kCell, u"a\nb", nullptr },
        { "a new paragraph by r", "\"a\\rb\"", kParagraphs, u"a\rb", nullptr },
        { "a new paragraph by p", "\"a\\pb\"", kParagraphs, u"a\rb", nullptr },
        { "a new paragraph inside a slide paragraph", "\"a\\rb\\pc\"", kSlideParagraph, u"a\nb\nc", nullptr },
        { "tab, quote, backslash", "\"\\t\\\"\\\\\"", kWordsOnly, u"\t\"\\", nullptr },
        { "a raw tab", "\"a\tb\"", kWordsOnly, u"a\tb", nullptr },
        { "UTF-8 as it stands", "\"caf\xC3\xA9\"", kWordsOnly, u"caf\u00E9", nullptr },
        { "u in either case", "\"\\u00e9\\u00C9\"", kWordsOnly, u"\u00E9\u00C9", nullptr },
        { "u pair past U+FFFF", "\"\\uD83D\\uDE00!\"", kWordsOnly, u"\U0001F600!", nullptr },
        { "u line separator is a line break", "\"\\u2028\"", kCell, u"\n", nullptr },
        { "u paragraph separator is a new paragraph", "\"\\u2029\"", kParagraphs, u"\r", nullptr },
        { "a new paragraph in a cell", "\"a\\rb\"", kCell, u"",
            "a new paragraph (\\r, \\p) cannot go into a sheet cell" },
        { "p in a cell", "\"a\\pb\"", kCell, u"", "cannot go into a sheet cell" },
        { "u paragraph separator in a cell", "\"\\u2029\"", kCell, u"", "cannot go into a sheet cell" },
        { "a line break in a name", "\"a\\nb\"", kWordsOnly, u"", "a line break (\\n) cannot go into a name" },
        { "an unknown escape", "\"a\\qb\"", kParagraphs, u"", "unknown escape \\q" },
        { "an escape for a control", "\"\\a\"", kParagraphs, u"", "unknown escape \\a" },
        { "no closing quote", "\"abc", kParagraphs, u"", "no closing quote" },
        { "a lone quote", "\"", kParagraphs, u"", "no closing quote" },
        { "a lone backslash at the end", "\"abc\\\"", kParagraphs, u"", "lone backslash" },
        { "an unescaped inner quote", "\"a\"b\"", kParagraphs, u"", "\\\"" },
        { "u short", "\"\\u12\"", kParagraphs, u"", "four hex digits" },
        { "u bad hex", "\"\\u12G4\"", kParagraphs, u"", "four hex digits" },
        { "u sign", "\"\\u-123\"", kParagraphs, u"", "four hex digits" },
        { "u high half alone", "\"\\uD83Dx\"", kParagraphs, u"", "\\uD83D is half of a pair" },
        { "u high half at the end", "\"\\uD83D\"", kParagraphs, u"", "half of a pair" },
        { "u high half before a high half", "\"\\uD83D\\uD83D\"", kParagraphs, u"", "half of a pair" },
        { "u low half alone", "\"\\uDE00\"", kParagraphs, u"", "second half of a pair" },
        { "u NUL", "\"\\u0000\"", kParagraphs, u"", "control character" },
        { "u escape character", "\"\\u001B[31m\"", kParagraphs, u"", "control character" },
        { "u C1 control", "\"\\u009B\"", kParagraphs, u"", "control character" },
        // A line end typed as it is counts as its escape.
        { "a raw line feed", "\"a\nb\"", kCell, u"a\nb", nullptr },
        { "a raw carriage return", "\"a\rb\"", kParagraphs, u"a\rb", nullptr },
        { "a raw carriage return in a cell", "a\rb", kCell, u"", "cannot go into a sheet cell" },
        { "a raw escape in a bare word", "a\x1B[31m", kCell, u"", "control character" },
        { "bytes that are not UTF-8", "\"\xFF\"", kWordsOnly, u"", "not UTF-8" },
        { "a bare word that is not UTF-8", "\xC3", kWordsOnly, u"", "not UTF-8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is filled because refusals quote it. The word list can stay empty, as the word
        // to read is passed separately.
        EditOperation operation { "op " + c.word, {} };
        std::u16string text;
        // The assignment inside the lambda doesn't happen when the read throws, so text stays
        // empty and isn't compared for refused rows.
        std::string refusal = Refusal([&] { text = ReadOperationText(operation, c.word, c.breaks); });
        if (c.refused) {
            EXPECT_NE(refusal.find(c.refused), std::string::npos) << refusal;
            // The refusal names the operation it comes from.
            EXPECT_EQ(refusal.rfind("'op ", 0), 0u) << refusal;
        } else {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(text, c.text);
        }
    }
}

TEST(KelmoOperationWords, SplitsAtBlanksKeepingQuotedOnesWhole)
{
    // The doubled blank and the trailing blank must not yield empty words, and the escaped quote
    // after b must not end the quoted word.
    EditOperation operation = SplitEditOperation("replace  \"a b\\\" c\" colour ");
    // The quoted word keeps its quotes and backslash, since ReadOperationText needs them to tell a
    // quoted text from a bare one.
    EXPECT_EQ(operation.words, (std::vector<std::string> { "replace", "\"a b\\\" c\"", "colour" }));
    EXPECT_NE(Refusal([] { SplitEditOperation("insert 0:0 \"open"); }).find("no closing quote"), std::string::npos);
}

// A quoted sheet name keeps its blanks only where a '!' closes it: a text
// opening with an apostrophe splits as before.
TEST(KelmoOperationWords, QuotedSheetNamesHoldTheirBlanks)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
        std::string sheet;
    } cases[] = {
        { "set 'Q1 Sales'!B2 =1", { "set", "'Q1 Sales'!B2", "=1" }, "Q1 Sales" },
        { "set 'It''s here'!A1 x", { "set", "'It''s here'!A1", "x" }, "It's here" },
        { "set 'a!b c'!A1 x", { "set", "'a!b c'!A1", "x" }, "a!b c" },
        { "set A1 'not a sheet", { "set", "A1", "'not", "a", "sheet" }, "" },
        { "set A1 'quoted' text", { "set", "A1", "'quoted'", "text" }, "" },
        { "set 'open!A1 x", { "set", "'open!A1", "x" }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EditOperation operation = SplitEditOperation(c.text);
        EXPECT_EQ(operation.words, c.words);
        // Each row yields at least three words, so index 1 exists. In the rows where it is A1, the
        // apostrophe stands in a later word and no sheet name is expected.
        const std::string& target = operation.words[1];
        // Zero means no quoted name starts here, as in 'open!A1, whose quote never closes. In 'a!b
        // c'!A1 the inner '!' doesn't end the name, and in 'It''s here'!A1 the doubled apostrophe
        // doesn't either; it reads back as one.
        const size_t end = QuotedSheetNameEnd(target, 0);
        EXPECT_EQ(end > 0 ? UnquotedSheetName(std::string_view(target).substr(0, end)) : std::string(), c.sheet);
    }
}

TEST(KelmoOperationWords, ReadsNumbersLengthsSwitchesAndColoursOneWay)
{
    EditOperation operation { "op", {} };
    struct Case {
        const char* name;
        std::function<double()> read;
        // Counts, switches and colours are widened to double so that one table holds them
        // together. A double keeps 32-bit values exactly, so 4294967295 and 4294967296 stay
        // distinct.
        double value;
        bool refused;
    };
    // The inner lambda must capture by copy: it runs after the outer one has returned, when the
    // parameter word is gone. It holds the pointer, which stays good because the words are string
    // literals.
    auto count = [&](const char* word) { return [=] { return double(ReadOperationCount(operation, word, "N")); }; };
    // Both bounds belong to the range: 1e6 is read and 1.5e6 is refused.
    auto number
        = [&](const char* word) { return [=] { return ReadOperationNumber(operation, word, "X", -1e6, 1e6); }; };
    // Lengths come back in inches, with a bare number taken as inches: 72pt and 2.54cm both give
    // 1.
    auto length = [&](const char* word) { return [=] { return ReadOperationLength(operation, word, "W"); }; };
    auto flag = [&](const char* word) { return [=] { return double(ReadOperationFlag(operation, "bold", word)); }; };
    // Six hex digits are read as red, green and blue, and a last byte of FF is added: FF8000
    // becomes 0xFF8000FF.
    auto color = [&](const char* word) { return [=] { return double(ReadOperationColor(operation, "fill", word)); }; };
    // The signed rows have the right length on purpose: -FFFFF is six characters, so counting them
    // isn't enough to refuse it.
    const Case cases[] = {
        { "a count", count("12"), 12, false },
        { "the largest count", count("4294967295"), 4294967295.0, false },
        { "a count past it", count("4294967296"), 0, true },
        { "a negative count", count("-1"), 0, true },
        { "an empty count", count(""), 0, true },
        { "a count with a tail", count("3x"), 0, true },
        { "a number", number("-2.5"), -2.5, false },
        { "a number at its bound", number("1e6"), 1e6, false },
        { "a number past its bound", number("1.5e6"), 0, true },
        { "not a number", number("nan"), 0, true },
        { "infinity", number("inf"), 0, true },
        { "inches", length("2"), 2, false },
        { "inches named", length("1.5in"), 1.5, false },
        { "points", length("72pt"), 1, false },
        { "centimetres", length("2.54cm"), 1, false },
        { "a unit alone", length("pt"), 0, true },
        { "an unknown unit", length("3mm"), 0, true },
        { "on", flag("on"), 1, false },
        { "yes", flag("yes"), 1, false },
        { "true", flag("true"), 1, false },
        { "1", flag("1"), 1, false },
        { "off", flag("off"), 0, false },
        { "no", flag("no"), 0, false },
        { "false", flag("false"), 0, false },
        { "0", flag("0"), 0, false },
        { "a switch that is none", flag("2"), 0, true },
        { "a colour", color("FF8000"), double(0xFF8000FFu), false },
        { "a colour with #", color("#00ff00"), double(0x00FF00FFu), false },
        { "a short colour", color("FFF"), 0, true },
        { "a colour that is no hex", color("GG0000"), 0, true },
        { "a colour with a sign", color("-FFFFF"), 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double value = 0;
        std::string refusal = Refusal([&] { value = c.read(); });
        EXPECT_EQ(!refusal.empty(), c.refused) << refusal;
        if (!c.refused) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(KelmoOutputQuoting, EscapesEachOutputKindOneWay)
{
    struct Case {
        const char* name;
        std::string utf8;
        const char* plainQuoted;
        const char* plainEscaped;
        const char* json;
    };
    const Case cases[] = {
        { "plain text", "caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\"",
            "caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\"" },
        { "quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\"", "a\"b\\\\c", "\"a\\\"b\\\\c\"" },
        { "named controls", "\a\b\t\n\v\f\r", "\"\\a\\b\\t\\n\\v\\f\\r\"", "\\a\\b\\t\\n\\v\\f\\r",
            "\"\\u0007\\u0008\\t\\n\\u000b\\u000c\\r\"" },
        // A name cannot colour a terminal or start a line of its own.
        { "a terminal escape", "\x1B[31mred", "\"\\033[31mred\"", "\\033[31mred", "\"\\u001b[31mred\"" },
        { "NUL and DEL", std::string("\0\x7F", 2), "\"\\000\\177\"", "\\000\\177", "\"\\u0000\\u007f\"" },
        { "a C1 control",
            "a\xC2\x9B"
            "b",
            "\"a\\233b\"", "a\\233b", "\"a\\u009bb\"" },
        { "a letter after C1", "\xC2\xA0", "\"\xC2\xA0\"", "\xC2\xA0", "\"\xC2\xA0\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlainQuoted(std::string_view(c.utf8)), c.plainQuoted);
        // Without surrounding quotes an inner quote needs no escape, but a backslash is still
        // doubled, so an escape can't be confused with typed text.
        EXPECT_EQ(PlainEscaped(std::string_view(c.utf8)), c.plainEscaped);
        EXPECT_EQ(JsonQuoted(c.utf8), c.json);
        // The UTF-16 form quotes the same.
        Ref<String> text = String::CreateFromUTF8Lossy(c.utf8);
        EXPECT_EQ(PlainQuoted(text->View()), c.plainQuoted);
    }
    // A null string gives the fallback as it stands, without quotes, so it differs from a real
    // text "-", which would be quoted.
    EXPECT_EQ(PlainQuoted(nullptr, "-"), "-");
    // The shapes view keeps a tab as its readers take it; other controls
    // are escaped there too.
    EXPECT_EQ(PlainQuotedKeepingTabs(u"a\tb\n\x1B"), "\"a\tb\\n\\033\"");
}

} // namespace
} // namespace kelmo::tool
