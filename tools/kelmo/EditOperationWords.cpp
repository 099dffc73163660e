/*
 * Cuts one edit operation into words at blanks and turns single words into text, counts, numbers,
 * lengths, flags and colours. SplitEditOperation runs first and leaves quotes and escapes in the
 * words; the readers decode them later, with the EditOperation still at hand for messages. The
 * readers share no state. Refusals go through RefuseEditOperation, which throws, so code after a
 * check can rely on it having held. HexUnit and ReadColorWord return false instead and leave the
 * message to their callers.
 */
#include "EditOperationWords.h"

#include "Command.h"

#include "Platform/Foundation/String.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelmo::tool {

void RefuseEditOperation(const EditOperation& operation, const std::string& why)
{
    throw CommandError { "'" + operation.text + "': " + why };
}

EditOperation SplitEditOperation(const std::string& text)
{
    // The text is stored before any word is cut, so a refusal halfway through can already quote
    // the operation.
    EditOperation operation { text, {} };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        size_t start = i;
        if (text[i] == '"') {
            ++i;
            // A backslash is skipped together with the byte after it, so \" does not end the word.
            // A backslash in the last place moves i by one only, which keeps i from passing the
            // end.
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' && i + 1 < text.size() ? 2 : 1;
            if (i >= text.size())
                RefuseEditOperation(operation, "the text has no closing quote");
            // The closing quote stays in the word and ends it even when no blank follows: "a"b
            // gives the two words "a" and b.
            ++i;
        } else {
            // Jumps over blanks inside a sheet name. For 'Q1 Sales'!A1 B2 this gives 10, the index
            // of the !, and the loop below stops at the blank at 13. With no such name i does not
            // move.
            i = QuotedSheetNameEnd(text, i);
            while (i < text.size() && text[i] != ' ')
                ++i;
        }
        operation.words.push_back(text.substr(start, i - start));
    }
    return operation;
}

size_t QuotedSheetNameEnd(std::string_view text, size_t start)
{
    if (start >= text.size() || text[start] != '\'')
        return start;
    for (size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] != '\'')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '\'') {
            ++i;
            continue;
        }
        // The ! is what makes it a sheet name. Without it the quote is an ordinary character, so
        // 'a b' returns start and the caller cuts it at the blank.
        return i + 1 < text.size() && text[i + 1] == '!' ? i + 1 : start;
    }
    return start;
}

std::string UnquotedSheetName(std::string_view word)
{
    if (word.size() < 2 || word.front() != '\'' || word.back() != '\'')
        return std::string(word);
    std::string name;
    // Stops before the closing quote, so word[i + 1] stays in range. 'Q1''s' yields Q1's: the
    // first quote of the pair is added and the second skipped.
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        name += word[i];
        if (word[i] == '\'' && word[i + 1] == '\'')
            ++i;
    }
    return name;
}

namespace {

// Tab is the one control character a text takes as it stands.
bool IsRefusedControl(char32_t c)
{
    return (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F);
}

void AppendBreak(const EditOperation& operation, std::u16string& text, const TextBreaks& breaks, bool paragraph)
{
    char16_t c = paragraph ? breaks.paragraph : breaks.line;
    // Zero means that the place has no such break, so the character is refused rather than
    // dropped.
    if (!c)
        RefuseEditOperation(operation,
            std::string(paragraph ? "a new paragraph (\\r, \\p)" : "a line break (\\n)") + " cannot go into "
                + breaks.holder);
    text += c;
}

// Plain bytes of a TEXT: a raw line feed or carriage return is taken as
// its escape; the other controls but tab are refused.
std::u16string UTF16Of(const EditOperation& operation, std::string_view bytes, const TextBreaks& breaks)
{
    RefPtr<String> text = String::CreateFromUTF8(bytes);
    if (!text)
        RefuseEditOperation(operation, "TEXT is not UTF-8");
    std::u16string out;
    for (char16_t c : text->View()) {
        // Must come before the control test, which would refuse both characters as being below
        // 0x20.
        if (c == u'\n' || c == u'\r')
            AppendBreak(operation, out, breaks, c == u'\r');
        else if (IsRefusedControl(c))
            RefuseEditOperation(operation, "TEXT holds a control character: write \\n, \\r or \\t");
        else
            out += c;
    }
    return out;
}

// The four hex digits after "\u" at at; false when they are not there.
bool HexUnit(std::string_view word, size_t at, char16_t* unit)
{
    if (at + 4 > word.size())
        return false;
    uint16_t value = 0;
    auto [end, error] = std::from_chars(word.data() + at, word.data() + at + 4, value, 16);
    // std::from_chars stops without an error at the first character that is no digit: "00G1" reads
    // as 0 with end after two digits. Comparing end catches that, and *unit keeps its old value on
    // failure.
    if (error != std::errc() || end != word.data() + at + 4)
        return false;
    *unit = value;
    return true;
}

} // namespace

std::u16string ReadOperationText(const EditOperation& operation, std::string_view word, const TextBreaks& breaks)
{
    if (word.empty() || word.front() != '"')
        return UTF16Of(operation, word, breaks);
    // The size test catches a word that is a single quote, which is both its front and its back.
    if (word.size() < 2 || word.back() != '"')
        RefuseEditOperation(operation, "TEXT has no closing quote");
    std::string_view inner = word.substr(1, word.size() - 2);
    std::u16string text;
    // Start of the run of bytes not yet copied; flush converts from here up to a given end. For
    // a\tb, flush(1) adds a, the escape adds a tab and sets plain to 3, and the last flush adds b.
    // Runs are cut only at ASCII backslashes, so no UTF-8 sequence is split.
    size_t plain = 0;
    size_t i = 0;
    auto flush = [&](size_t end) { text += UTF16Of(operation, inner.substr(plain, end - plain), breaks); };
    while (i < inner.size()) {
        if (inner[i] == '"')
            RefuseEditOperation(operation, "a quote inside TEXT is written \\\"");
        if (inner[i] != '\\') {
            ++i;
            continue;
        }
        flush(i);
        // Reached by a word such as "abc\", whose last quote passes the check above although a
        // backslash stands before it.
        if (i + 1 >= inner.size())
            RefuseEditOperation(operation, "TEXT ends in a lone backslash (\\\\ is one)");
        char escape = inner[i + 1];
        i += 2;
        switch (escape) {
        case 'n':
            AppendBreak(operation, text, breaks, false);
            break;
        case 'r':
        case 'p':
            AppendBreak(operation, text, breaks, true);
            break;
        case 't':
            text += u'\t';
            break;
        case '"':
        case '\\':
            text += static_cast<char16_t>(escape);
            break;
        case 'u': {
            char16_t unit = 0;
            if (!HexUnit(inner, i, &unit))
                RefuseEditOperation(operation, "\\u takes four hex digits (\\u00E9)");
            // i is now just past the u, so i - 2 is the backslash and six characters give the
            // escape as typed. Taken before i moves on.
            std::string written(inner.substr(i - 2, 6));
            i += 4;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                char16_t low = 0;
                if (inner.substr(i, 2) != "\\u" || !HexUnit(inner, i + 2, &low) || low < 0xDC00 || low > 0xDFFF)
                    RefuseEditOperation(operation, written + " is half of a pair: a \\uDC00 to \\uDFFF follows it");
                i += 6;
                text += unit;
                text += low;
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                RefuseEditOperation(operation, written + " is the second half of a pair, alone");
            } else if (unit == 0x2028 || unit == 0x2029) {
                // The Unicode line and paragraph separators count as breaks, so the place's limits
                // hold for them as for \n and \p.
                AppendBreak(operation, text, breaks, unit == 0x2029);
            } else if (IsRefusedControl(unit)) {
                RefuseEditOperation(operation, written + " is a control character: write \\n, \\r or \\t");
            } else {
                text += unit;
            }
            break;
        }
        default:
            RefuseEditOperation(operation,
                std::string("unknown escape \\") + escape + " (TEXT takes \\n, \\r, \\p, \\t, \\\", \\\\, \\uXXXX)");
        }
        // The next plain run begins after the escape; otherwise its characters would be copied as
        // text too.
        plain = i;
    }
    flush(inner.size());
    return text;
}

std::string OperationTextHelp()
{
    // States the escapes that the switch in ReadOperationText takes; a change to either needs the
    // other, and the unknown-escape message, changed as well.
    return "TEXT is one word as it stands (replace colour color), or in double\n"
           "quotes with one set of escapes for every format: \\n a line break, \\r\n"
           "or \\p a new paragraph, \\t a tab, \\\" a quote, \\\\ a backslash,\n"
           "\\uXXXX a UTF-16 unit (two of them for a character past U+FFFF). A\n"
           "break the place cannot hold is refused: a new paragraph in a sheet\n"
           "cell, a name or a note-insert's text, a line break in a word-processing\n"
           "text (not written there yet). A slide paragraph's edits keep to that\n"
           "paragraph, so a new paragraph there is a line break; slide notes take\n"
           "both. A line end typed as it is counts as \\n or \\r; other control\n"
           "characters are refused. A sheet's set takes the\n"
           "rest of the operation as it stands, blanks kept, unless that is one\n"
           "quoted TEXT.\n";
}

uint32_t ReadOperationCount(const EditOperation& operation, std::string_view word, const char* what)
{
    uint32_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end test refuses trailing characters such as "12x"; 4294967296 fails through error as
    // out of range. A sign or leading blank is refused too.
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        RefuseEditOperation(
            operation, std::string(what) + " '" + std::string(word) + "' is not a number from 0 to 4294967295");
    return value;
}

double ReadOperationNumber(
    const EditOperation& operation, std::string_view word, const char* what, double low, double high)
{
    double value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // False when both limits are the defaults, so the message says "a finite number" instead of
    // printing the largest double.
    bool bounded = low > -std::numeric_limits<double>::max() || high < std::numeric_limits<double>::max();
    // std::from_chars reads "inf" and "nan" without an error. NaN also passes both range
    // comparisons, so the isfinite test is what stops it.
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value < low
        || value > high) {
        std::string range = "a finite number";
        if (bounded) {
            char text[64];
            std::snprintf(text, sizeof text, "a number from %g to %g", low, high);
            range = text;
        }
        RefuseEditOperation(operation, std::string(what) + " '" + std::string(word) + "' is not " + range);
    }
    return value;
}

double ReadOperationLength(const EditOperation& operation, std::string_view word, const char* what)
{
    auto ends = [&](std::string_view unit) { return word.size() > 2 && word.ends_with(unit); };
    // For a word shorter than two characters the count wraps round and substr returns the whole
    // word. That is harmless, since number is used only after ends has found more than two.
    std::string_view number = word.substr(0, word.size() - 2);
    // An inch is 72 points or 2.54 cm, so 36pt gives 0.5. A bare "pt" has no number before it and
    // falls to the last line, which refuses it.
    if (ends("pt"))
        return ReadOperationNumber(operation, number, what) / 72.0;
    if (ends("cm"))
        return ReadOperationNumber(operation, number, what) / 2.54;
    if (ends("in"))
        return ReadOperationNumber(operation, number, what);
    return ReadOperationNumber(operation, word, what);
}

bool ReadOperationFlag(const EditOperation& operation, std::string_view key, std::string_view value)
{
    if (value == "1" || value == "true" || value == "on" || value == "yes")
        return true;
    if (value == "0" || value == "false" || value == "off" || value == "no")
        return false;
    RefuseEditOperation(operation, std::string(key) + " takes 1 or 0");
}

bool ReadColorWord(std::string_view word, uint32_t* rgba)
{
    // The # is dropped only from a seven-character word. "#12345" has six, keeps its # and fails
    // as hex.
    if (word.size() == 7 && word.front() == '#')
        word.remove_prefix(1);
    if (word.size() != 6)
        return false;
    // The colour moves up a byte and the low byte becomes the alpha: FF8000 gives 0xFF8000FF.
    // *rgba is written on success only.
    uint32_t rgb = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + 6, rgb, 16);
    if (error != std::errc() || end != word.data() + 6)
        return false;
    *rgba = (rgb << 8) | 0xFF;
    return true;
}

uint32_t ReadOperationColor(const EditOperation& operation, std::string_view key, std::string_view value)
{
    uint32_t rgba = 0;
    if (!ReadColorWord(value, &rgba))
        RefuseEditOperation(operation, std::string(key) + " takes a colour RRGGBB");
    return rgba;
}

} // namespace kelmo::tool
