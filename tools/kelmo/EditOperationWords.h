#pragma once

// One -e operation of kelmo edit as its words, and the one reading of each
// kind of word every format's operations share.
//
// TEXT is a single word as it stands, or double-quoted with the escapes \n
// (a line break), \r or \p (a new paragraph), \t, \", \\ and \uXXXX (a
// UTF-16 unit; a pair of them for a character past U+FFFF). Where a text
// goes decides what a break becomes, and a break it cannot hold is refused.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo::tool {

struct EditOperation {
    std::string text;
    std::vector<std::string> words;
};

// Raises CommandError "'TEXT': WHY".
[[noreturn]] void RefuseEditOperation(const EditOperation& operation, const std::string& why);

// The words at blanks; a double-quoted word keeps its blanks, quotes and
// escapes for ReadOperationText, and a word opening with a quoted sheet
// name ('Q1 Sales'!A1, '' for a quote in the name) the blanks of the name.
EditOperation SplitEditOperation(const std::string& text);

// Past the quoted sheet name a word opens with at start ('...' followed by
// '!'), or start when it opens with none.
size_t QuotedSheetNameEnd(std::string_view text, size_t start);

// The sheet name of a SHEET or 'SHEET' word, "''" in a quoted one read as "'".
std::string UnquotedSheetName(std::string_view word);

// What the breaks of a TEXT become where it goes: the character of a line
// break and of a new paragraph, 0 for one the place cannot hold. holder
// names the place in a refusal ("a sheet cell").
struct TextBreaks {
    char16_t line;
    char16_t paragraph;
    const char* holder;
};

// The text of a TEXT word; raises CommandError for a malformed one.
std::u16string ReadOperationText(const EditOperation& operation, std::string_view word, const TextBreaks& breaks);

// The help lines that state the TEXT syntax, once for every format.
std::string OperationTextHelp();

// A whole number from 0 to 4294967295.
uint32_t ReadOperationCount(const EditOperation& operation, std::string_view word, const char* what);

// A finite number from low to high.
double ReadOperationNumber(const EditOperation& operation, std::string_view word, const char* what,
    double low = -std::numeric_limits<double>::max(), double high = std::numeric_limits<double>::max());

// A length in inches: a number, or one with "in", "cm" or "pt".
double ReadOperationLength(const EditOperation& operation, std::string_view word, const char* what);

// A switch of KEY=VALUE: 1, true, on, yes or 0, false, off, no.
bool ReadOperationFlag(const EditOperation& operation, std::string_view key, std::string_view value);

// RRGGBB or #RRGGBB as engine RGBA (opaque); false when the word is neither.
bool ReadColorWord(std::string_view word, uint32_t* rgba);
uint32_t ReadOperationColor(const EditOperation& operation, std::string_view key, std::string_view value);

} // namespace kelmo::tool
