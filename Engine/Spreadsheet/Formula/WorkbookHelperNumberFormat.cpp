/*
 * Renders a number, a date or a text as one section of a number format asks.
 * GetFormattedNumberString classifies the section, then hands it to the date-time or the number
 * renderer; GetFormattedTextString serves text sections. The number path first analyses the code
 * into a layout of counts and indexes, prepares the digits, then walks the same code again and
 * writes item by item into a RenderOutput, which also reports spaces and fill to FmtDets. The
 * analysing and rendering walks share indexes into the section, so they must agree on what counts
 * as a literal.
 */
#include "Engine/Spreadsheet/Formula/WorkbookHelper.h"

#include "Engine/Base/Helpers/MobileHelper.h"
#include "Engine/Spreadsheet/Formats/FmtDets.h"
#include "Engine/Spreadsheet/SpreadsheetLimits.h"
#include "Engine/Spreadsheet/Formula/WorksheetError.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kelmo {

namespace {

bool IsPlaceholder(char16_t c)
{
    return c == u'0' || c == u'#' || c == u'?';
}

char16_t Lower(char16_t c)
{
    // Only ASCII capitals are folded, which is enough for the format letters; other characters
    // compare as they stand.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool IsDateLetter(char16_t c)
{
    // The letter h is left out on purpose of this test, since ClassifySection decides about it
    // after the whole section has been read.
    switch (Lower(c)) {
    case u'd':
    case u'm':
    case u's':
    case u'y':
        return true;
    default:
        return false;
    }
}

bool StartsWithIgnoringCase(std::u16string_view text, size_t at, std::u16string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (Lower(text[at + i]) != Lower(word[i]))
            return false;
    }
    return true;
}

// "AM/PM" with the first letter "A" or "a" and the others of either case.
size_t AmPmLength(std::u16string_view s, size_t at)
{
    // A length of 0 means there is no marker here, so callers use the result both as a test and as
    // the distance to move on.
    if (at >= s.size() || (s[at] != u'A' && s[at] != u'a'))
        return 0;
    if (StartsWithIgnoringCase(s, at, u"am/pm"))
        return 5;
    if (StartsWithIgnoringCase(s, at, u"a/p"))
        return 3;
    return 0;
}

// The end (index of "]") of a bracket opened at at, or npos.
size_t BracketEnd(std::u16string_view s, size_t at)
{
    return s.find(u']', at + 1);
}

// An elapsed bracket: "[" then one or more of the same letter h, m or s,
// then "]".
bool IsElapsedBracket(std::u16string_view s, size_t at)
{
    size_t end = BracketEnd(s, at);
    // An empty "[]" is refused here, which also means that the letter read next lies inside the
    // bracket.
    if (end == std::u16string_view::npos || end == at + 1)
        return false;
    char16_t letter = Lower(s[at + 1]);
    if (letter != u'h' && letter != u'm' && letter != u's')
        return false;
    for (size_t i = at + 1; i < end; ++i) {
        if (Lower(s[i]) != letter)
            return false;
    }
    return true;
}

// The decimal digits of a non-negative whole value; values too large for an
// integer go through the fixed form with no decimals.
std::u16string WholeDigits(double value)
{
    Ref<MutableString> text = MutableString::Create();
    MobileHelper::FormatDoubleStringWithDecimalPlacesEx(*text, value, 0, false);
    return std::u16string(text->View());
}

std::u16string UnsignedDigits(uint64_t value)
{
    std::u16string out;
    // The loop body runs once even for 0, so 0 gives "0" and not an empty string.
    do {
        out.insert(out.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value);
    return out;
}

// The output of one rendering, with the spaces and pad it reports.
class RenderOutput {
public:
    // The details may be null when just the text is wanted. They are not owned here, so they must
    // outlive the object.
    explicit RenderOutput(FmtDets* details) : m_details(details) { }

    MutableString& Text() { return *m_text; }
    Ref<MutableString> Take() { return m_text; }
    uint32_t Length() const { return m_text->Length(); }
    void Append(char16_t c) { m_text->AppendChar(c); }
    void Append(std::u16string_view s) { m_text->Append(s); }
    // A space standing for the width of c.
    void CharacterSpace(char16_t c)
    {
        // The position is taken before the space is appended, so it is the index of that space in
        // the text.
        if (m_details)
            m_details->AddCharacterSpace(Length(), c);
        m_text->AppendChar(u' ');
    }
    void Pad(char16_t c)
    {
        // The fill character is not written into the text. Its place and the character go to the
        // details, and without details the fill leaves no trace.
        if (m_details) {
            m_details->SetpadPosition(static_cast<int32_t>(Length()));
            m_details->SetpadCharacter(c);
        }
    }

private:
    Ref<MutableString> m_text = MutableString::Create();
    FmtDets* m_details;
};

// One source of digits for the integer placeholders of a number: the digit
// string, its count of integer digits and the walking state.
struct DigitSource {
    std::u16string digits;
    int32_t integerDigits = 0;
    // Placeholders still to come, the current one included. Compared with integerDigits, it tells
    // whether a place is a leading one or has a digit of its own.
    int32_t left = 0;
    int32_t index = 0;
    bool started = false;
    bool grouping = false;
    // The value behind the digits. "#" and "?" show a digit only when it is at least 1.
    double value = 0;

    void Reset(std::u16string text, int32_t placeholders, double v, bool group)
    {
        // The digits must be stored before the next line, which takes the count from them.
        digits = std::move(text);
        integerDigits = static_cast<int32_t>(digits.size());
        left = placeholders;
        index = 0;
        started = false;
        grouping = group;
        value = v;
    }
};

// One integer placeholder: surplus digits go to the first, leading ones
// show as "0", a space or nothing, and grouping counts from the last
// integer digit.
void SetBeforePtDigit(RenderOutput& out, DigitSource& src, char16_t placeholder, char16_t thousands)
{
    const int32_t n = src.integerDigits;
    auto separatorAfter = [&](int32_t digitIndex) {
        // The distance is the number of integer digits to the right of this one. In "1234567" the
        // digits at index 0 and 3 have 6 and 3 to their right, which gives 1,234,567.
        int32_t distance = n - 1 - digitIndex;
        if (src.grouping && distance > 0 && distance % 3 == 0)
            out.Append(thousands);
    };
    bool takeDigit = true;
    // This happens at the first placeholder alone. Code "0" with "1234" has a surplus of 3, so
    // "123" is written at once and the placeholder then takes the "4". With no placeholders
    // counted, nothing is written and the index moves past all the digits.
    if (!src.started && src.left < n) {
        int32_t surplus = n - std::max(src.left, 0);
        for (int32_t i = 0; i < surplus && src.left > 0; ++i) {
            out.Append(src.digits[static_cast<size_t>(i)]);
            separatorAfter(i);
        }
        src.index = surplus;
        if (src.left <= 0)
            takeDigit = false;
    } else if (src.left > n) {
        // A leading place, with no digit of its own. "0,000" shows 12 as "0,012": the first place
        // writes "0" and, having three places after it, the separator too.
        if (placeholder == u'0') {
            out.Append(u'0');
            if (src.grouping && (src.left - 1) % 3 == 0 && n > 1)
                out.Append(thousands);
        } else if (placeholder == u'?') {
            // A "?" keeps the room of the separator it would be followed by.
            out.CharacterSpace(u'0');
            if (src.grouping && (src.left - 1) % 3 == 0 && n > 1)
                out.CharacterSpace(thousands);
        }
        takeDigit = false;
    }
    if (takeDigit) {
        // This is what keeps the integer "0" of 0.5 out of "#.0", which shows ".5", while "0.0"
        // shows "0.5".
        if (placeholder == u'0' || src.value >= 1) {
            if (src.index >= 0 && src.index < n) {
                out.Append(src.digits[static_cast<size_t>(src.index)]);
                separatorAfter(src.index);
            }
        } else if (placeholder == u'?') {
            out.CharacterSpace(u'0');
        }
        ++src.index;
    }
    // Both change at every placeholder, whether or not it wrote something, so the surplus cannot
    // be written twice and the places stay aligned with the digits.
    src.started = true;
    --src.left;
}

// The first walk: whether the section holds digit placeholders and whether
// it holds date-time marks, with the checks made for a typed code.
struct SectionKind {
    bool digits = false;
    bool dateTime = false;
    bool invalid = false;
};

// The section is read once from left to right. Only a checked reading sets invalid; an unchecked
// one still finds out the kind, so a faulty code is rendered as well as it can be.
SectionKind ClassifySection(std::u16string_view s, char16_t decimal, bool checked)
{
    SectionKind kind;
    int32_t zerosAfterPoint = -1;
    int32_t fractionSlashes = 0;
    // Hours alone ("hh", "h \"h\"") make a time section, as every
    // spreadsheet shows them; beside digit placeholders an "h" stays a letter.
    bool hours = false;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t c = s[i];
        int32_t zeroRun = zerosAfterPoint;
        // The run is cleared at each character and set again just by the point and by zeros
        // directly after it. So "ss.000" holds no digit placeholders, while a fourth zero, or a
        // zero before the point, counts as one.
        zerosAfterPoint = -1;
        if (c == u'"') {
            size_t close = s.find(u'"', i + 1);
            if (close == std::u16string_view::npos) {
                if (checked)
                    kind.invalid = true;
                break;
            }
            i = close;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            if (i + 1 >= n && checked)
                kind.invalid = true;
            ++i;
            continue;
        }
        // This stands before the test for "E", or the letters of the word would make a checked
        // code invalid. Six steps here and one from the loop pass its seven letters.
        if (StartsWithIgnoringCase(s, i, u"general")) {
            i += 6;
            continue;
        }
        if (c == decimal) {
            zerosAfterPoint = 0;
            continue;
        }
        if (c == u'0') {
            // Up to three zeros after a point may be fractions of a second.
            if (zeroRun >= 0 && zeroRun < 3)
                zerosAfterPoint = zeroRun + 1;
            else
                kind.digits = true;
            continue;
        }
        if (c == u'#' || c == u'?') {
            kind.digits = true;
            continue;
        }
        if (c == u'[') {
            size_t end = BracketEnd(s, i);
            if (IsElapsedBracket(s, i)) {
                kind.dateTime = true;
            } else if (checked && (end == std::u16string_view::npos || end < i + 2)) {
                kind.invalid = true;
            }
            // An unclosed bracket ends the reading. A closed one is passed over whole, so the "d"
            // in "[Red]" does not make a date.
            if (end == std::u16string_view::npos)
                break;
            i = end;
            continue;
        }
        // Tested before the single characters, or the slash of "a/p" would be counted as the slash
        // of a fraction.
        if (size_t ampm = AmPmLength(s, i)) {
            kind.dateTime = true;
            i += ampm - 1;
            continue;
        }
        if (IsDateLetter(c)) {
            kind.dateTime = true;
            continue;
        }
        if (c == u'h' || c == u'H') {
            hours = true;
            continue;
        }
        if (c == u'E' || c == u'e') {
            // An exponent needs a digit placeholder before it and a sign after it, as in "0E+00".
            // The sign is passed over together with the letter.
            bool exponent = kind.digits && i + 1 < n && (s[i + 1] == u'+' || s[i + 1] == u'-');
            if (!exponent && checked && !kind.dateTime)
                kind.invalid = true;
            if (exponent)
                ++i;
            continue;
        }
        // After a date mark a slash is plain text between date parts, as in "d/m/y"; before one it
        // makes a fraction, and a checked code may hold one such slash, with a placeholder in
        // front of it.
        if (c == u'/' && !kind.dateTime) {
            ++fractionSlashes;
            if (checked && (fractionSlashes > 1 || !kind.digits))
                kind.invalid = true;
            if (checked) {
                // The denominator: placeholders, or a fixed number not
                // starting with "0".
                size_t j = i + 1;
                while (j < n && s[j] == u' ')
                    ++j;
                // "# ?/16" and "# ?/ ?" pass this test, while "# ?/0" and a slash at the end of
                // the section do not.
                if (j >= n || s[j] == u'0' || !(s[j] == u'#' || s[j] == u'?' || (s[j] >= u'1' && s[j] <= u'9')))
                    kind.invalid = true;
            }
            continue;
        }
    }
    // Decided after the loop because a placeholder may come later than the "h": "h" alone is a
    // time, "h 0" is a number with a letter.
    if (hours && !kind.digits)
        kind.dateTime = true;
    if (kind.digits && kind.dateTime && checked)
        kind.invalid = true;
    return kind;
}

// ---- Number sections

struct NumberLayout {
    // In a fraction this counts the whole part's places or, when there is no whole part, the
    // numerator's.
    int32_t integerPlaceholders = 0;
    int32_t decimalPlaceholders = 0;
    int32_t exponentPlaceholders = 0;
    int32_t percents = 0;
    // The value npos stands for a section without an exponent, and for every fraction.
    size_t exponentAt = std::u16string_view::npos;
    // Fractions.
    bool fraction = false;
    bool hasWhole = false;
    size_t numeratorStart = 0;
    int32_t numeratorPlaceholders = 0;
    size_t denominatorStart = 0;
    int32_t denominatorPlaceholders = 0;
    // The number written in the code, as 16 in "?/16"; 0 means that the denominator is to be found
    // from the value.
    uint64_t fixedDenominator = 0;
    size_t fixedDenominatorEnd = 0;
    // Where the whole part's last placeholder stands and the denominator
    // ends; which placeholders the numerator and denominator use.
    size_t lastWholePlaceholder = std::u16string_view::npos;
    size_t lastNumeratorPlaceholder = std::u16string_view::npos;
    // One past the denominator's last character. A hidden fraction is skipped up to here.
    size_t denominatorEnd = 0;
    bool numeratorHasSpace = false;
    bool numeratorHasZero = false;
    bool denominatorHasSpace = false;
    bool grouping = false;
    // Separators after the last placeholder of a run divide by 1000 each
    // ("0," shows 1234567 as 1235); they are not drawn.
    std::vector<size_t> scalingSeparators;
};

// Visits the characters that act as code and passes over quoted text, escaped characters, brackets
// and the word "general". The index given to visit counts from the start of the view passed in, so
// a caller that passes a part of the section must add its offset.
template <typename Visit> void WalkCodeCharacters(std::u16string_view s, Visit visit)
{
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c == u'"') {
            size_t close = s.find(u'"', i + 1);
            i = close == std::u16string_view::npos ? s.size() : close;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
            continue;
        }
        if (c == u'[') {
            size_t end = BracketEnd(s, i);
            i = end == std::u16string_view::npos ? s.size() : end;
            continue;
        }
        if (StartsWithIgnoringCase(s, i, u"general")) {
            i += 6;
            continue;
        }
        visit(i, c);
    }
}

// Shows the literal item at i (a quoted text, an escaped character, the
// room of "_x", the fill of "*x") and moves i to its last index; answers
// false, leaving i, for any other character.
bool AppendLiteralItem(std::u16string_view s, size_t& i, RenderOutput& out)
{
    const size_t n = s.size();
    switch (s[i]) {
    case u'"': {
        size_t close = s.find(u'"', i + 1);
        // An unclosed quote shows the rest of the section. The index then becomes n, which ends
        // the caller's loop.
        size_t end = close == std::u16string_view::npos ? n : close;
        out.Append(s.substr(i + 1, end - i - 1));
        i = end;
        return true;
    }
    case u'\\':
        if (i + 1 < n)
            out.Append(s[++i]);
        return true;
    case u'_':
        // A "_" at the very end has no character whose width it could take, so it leaves a plain
        // space that is not reported to the details.
        if (i + 1 < n)
            out.CharacterSpace(s[++i]);
        else
            out.Append(u' ');
        return true;
    case u'*':
        if (i + 1 < n)
            out.Pad(s[++i]);
        return true;
    default:
        return false;
    }
}

// Passes over the code item at at (a character, an escaped one, a quoted
// text, a bracket), writing a space for each character it would show when
// out is given; answers the item's last index.
size_t SkipCodeItem(std::u16string_view s, size_t at, RenderOutput* out)
{
    const char16_t c = s[at];
    size_t last = at;
    size_t shown = 1;
    if (c == u'"') {
        size_t close = s.find(u'"', at + 1);
        last = close == std::u16string_view::npos ? s.size() - 1 : close;
        // The characters between the quotes: for a quoted "ab" at index 0 the closing quote is at
        // 3, so 3 - 0 - 1 = 2. Without a closing quote, the last index belongs to the text and
        // nothing more is taken off.
        shown = last - at - (close == std::u16string_view::npos ? 0 : 1);
    } else if (c == u'\\' || c == u'_') {
        last = std::min(at + 1, s.size() - 1);
    } else if (c == u'*') {
        last = std::min(at + 1, s.size() - 1);
        shown = 0;
    } else if (c == u'[') {
        size_t end = BracketEnd(s, at);
        last = end == std::u16string_view::npos ? s.size() - 1 : end;
        shown = 0;
    }
    if (!out)
        return last;
    // A "?" keeps a digit's room, "_x" the room of x, as they do when shown.
    if (c == u'?')
        out->CharacterSpace(u'0');
    else if (c == u'_' && last > at)
        out->CharacterSpace(s[last]);
    else
        for (size_t k = 0; k < shown; ++k)
            out->Append(u' ');
    return last;
}

NumberLayout AnalyseNumberSection(std::u16string_view s, char16_t decimal, char16_t thousands)
{
    NumberLayout layout;
    // Fraction: a "/" after some placeholder.
    size_t slash = std::u16string_view::npos;
    bool placeholderSeen = false;
    // The first slash with a placeholder somewhere before it makes the section a fraction; a slash
    // ahead of all placeholders remains text.
    WalkCodeCharacters(s, [&](size_t i, char16_t c) {
        if (IsPlaceholder(c))
            placeholderSeen = true;
        else if (c == u'/' && slash == std::u16string_view::npos && placeholderSeen && i > 0)
            slash = i;
    });
    if (slash != std::u16string_view::npos) {
        layout.fraction = true;
        // The numerator is the last run of placeholders before the slash,
        // literals between them and the slash ("#:#=/=#") notwithstanding;
        // the placeholders before it take the whole part.
        std::vector<size_t> before;
        WalkCodeCharacters(s.substr(0, slash), [&](size_t i, char16_t c) {
            if (IsPlaceholder(c))
                before.push_back(i);
        });
        size_t first = before.size();
        while (first > 0 && (first == before.size() || before[first - 1] + 1 == before[first]))
            --first;
        const size_t j = first < before.size() ? before[first] : slash;
        layout.numeratorStart = j;
        layout.numeratorPlaceholders = static_cast<int32_t>(before.size() - first);
        layout.integerPlaceholders = static_cast<int32_t>(first);
        layout.hasWhole = first > 0;
        if (layout.hasWhole)
            layout.lastWholePlaceholder = before[first - 1];
        if (!before.empty())
            layout.lastNumeratorPlaceholder = before.back();
        for (size_t p = first; p < before.size(); ++p) {
            layout.numeratorHasSpace |= s[before[p]] == u'?';
            layout.numeratorHasZero |= s[before[p]] == u'0';
        }
        // Without a whole part the value is shown as an improper fraction, and its numerator goes
        // through the digit source meant for the integer part, so that source needs the
        // numerator's places.
        if (!layout.hasWhole)
            layout.integerPlaceholders = layout.numeratorPlaceholders;
        // The denominator starts at the first placeholder or digit after
        // the slash.
        size_t k = s.size();
        // The view starts after the slash, hence the offset added to i. If nothing suitable
        // follows, k keeps the section's size and no denominator is ever reached in rendering.
        WalkCodeCharacters(s.substr(slash + 1), [&](size_t i, char16_t c) {
            if (k == s.size() && (IsPlaceholder(c) || (c >= u'1' && c <= u'9')))
                k = slash + 1 + i;
        });
        layout.denominatorStart = k;
        // A digit from 1 to 9 starts a fixed denominator. Zeros after it belong to the number, as
        // in "?/10", although elsewhere "0" is a placeholder.
        if (k < s.size() && s[k] >= u'1' && s[k] <= u'9') {
            uint64_t value = 0;
            size_t e = k;
            while (e < s.size() && s[e] >= u'0' && s[e] <= u'9') {
                // Beyond 15 digits the denominator stays at its cap.
                if (value < SpreadsheetLimits::kMaxFractionDenominator)
                    value = std::min<uint64_t>(value * 10 + (s[e] - u'0'), SpreadsheetLimits::kMaxFractionDenominator);
                ++e;
            }
            layout.fixedDenominator = value;
            layout.fixedDenominatorEnd = e;
            layout.denominatorEnd = e;
        } else {
            size_t e = k;
            while (e < s.size() && IsPlaceholder(s[e])) {
                layout.denominatorHasSpace |= s[e] == u'?';
                ++e;
            }
            layout.denominatorPlaceholders = static_cast<int32_t>(e - k);
            layout.denominatorEnd = e;
        }
    } else {
        bool inDecimal = false;
        bool inExponent = false;
        bool digitsSeen = false;
        // Once the exponent has begun, all later placeholders are counted for it. "0.00E+00" gives
        // 1 integer, 2 decimal and 2 exponent places.
        WalkCodeCharacters(s, [&](size_t i, char16_t c) {
            if (IsPlaceholder(c)) {
                digitsSeen = true;
                if (inExponent)
                    ++layout.exponentPlaceholders;
                else if (inDecimal)
                    ++layout.decimalPlaceholders;
                else
                    ++layout.integerPlaceholders;
            } else if (c == decimal && !inExponent) {
                inDecimal = true;
            } else if ((c == u'E' || c == u'e') && digitsSeen && !inExponent && i + 1 < s.size()
                && (s[i + 1] == u'+' || s[i + 1] == u'-')) {
                inExponent = true;
                layout.exponentAt = i;
            }
        });
    }
    // Percent signs count wherever they stand in the section, but a quoted or escaped one is plain
    // text and does not scale the value.
    WalkCodeCharacters(s, [&](size_t, char16_t c) {
        if (c == u'%')
            ++layout.percents;
    });
    if (layout.fraction) {
        layout.grouping = WorkbookHelper::HasThousandSeparator(s, decimal, thousands);
        return layout;
    }
    // The mantissa's placeholders, decimal separator and thousands
    // separators in order: a separator after a placeholder (or a scaling
    // separator) with no placeholder before the next decimal separator or
    // the end scales; one between placeholders of the integer part groups.
    struct Mark {
        size_t at;
        char16_t kind; // '0' placeholder, '.' decimal, ',' thousands
    };
    std::vector<Mark> marks;
    WalkCodeCharacters(s, [&](size_t i, char16_t c) {
        // Marks from the exponent on are left out, so its placeholders cannot turn a scaling
        // separator of the mantissa into a grouping one.
        if (layout.exponentAt != std::u16string_view::npos && i >= layout.exponentAt)
            return;
        if (IsPlaceholder(c))
            marks.push_back({ i, u'0' });
        else if (c == decimal)
            marks.push_back({ i, u'.' });
        else if (c == thousands)
            marks.push_back({ i, u',' });
    });
    bool mantissaPlaceholderSeen = false;
    bool inDecimal = false;
    for (size_t k = 0; k < marks.size(); ++k) {
        const char16_t kind = marks[k].kind;
        if (kind == u'0') {
            mantissaPlaceholderSeen = true;
            continue;
        }
        if (kind == u'.') {
            inDecimal = true;
            continue;
        }
        // Looks past neighbouring separators for what follows them. In "#,##0," a placeholder
        // follows the first separator, which groups, while nothing follows the last one, which
        // scales.
        size_t next = k + 1;
        while (next < marks.size() && marks[next].kind == u',')
            ++next;
        const bool placeholderFollows = next < marks.size() && marks[next].kind == u'0';
        // The second alternative carries scaling along a run: in "0,," the second separator
        // follows one already found to scale, so it scales too and the value is divided by a
        // million in all.
        const bool afterPlaceholder = k > 0
            && (marks[k - 1].kind == u'0'
                || (!layout.scalingSeparators.empty() && layout.scalingSeparators.back() == marks[k - 1].at));
        // Indexes are added in rising order, which the binary search in RenderNumberSection relies
        // on.
        if (afterPlaceholder && !placeholderFollows)
            layout.scalingSeparators.push_back(marks[k].at);
        else if (mantissaPlaceholderSeen && !inDecimal)
            layout.grouping = true;
    }
    return layout;
}

// A column of values shares one code: the last code's reading is kept, so
// it is read once, not once a value.
template <typename Reading, typename Read>
const Reading& LastCodeReading(std::u16string_view s, char16_t decimal, char16_t other, Read read)
{
    struct Kept {
        std::u16string code;
        char16_t decimal = 0;
        // The second part of the key: the thousands separator for a number layout, the checked
        // flag for a section kind. Without it, a reading made under other settings would be taken
        // for this one.
        char16_t other = 0;
        bool valid = false;
        Reading reading;
    };
    // Each instantiation has its own slot in each thread, so layouts and section kinds do not push
    // each other out and no lock is needed. The reference returned is good until the next call
    // replaces the reading; both callers copy it.
    static thread_local Kept kept;
    if (!kept.valid || kept.decimal != decimal || kept.other != other || kept.code != s) {
        // Cleared first, so that if read or the copy of the code throws, a half-replaced entry is
        // not taken for a valid one later.
        kept.valid = false;
        kept.reading = read();
        kept.code.assign(s);
        kept.decimal = decimal;
        kept.other = other;
        kept.valid = true;
    }
    return kept.reading;
}

Ref<MutableString> RenderNumberSection(
    double value, std::u16string_view s, FmtDets* details, bool minus, char16_t decimal, char16_t thousands)
{
    // The separators passed in are those of the code, these are the ones to show. They can differ
    // when details are given, because the code is then read with "." and ",".
    const char16_t outDecimal = MobileHelper::get_cDecimalSeparator();
    const char16_t outThousands = MobileHelper::get_cThousandSeparator();
    const NumberLayout layout = LastCodeReading<NumberLayout>(
        s, decimal, thousands, [&] { return AnalyseNumberSection(s, decimal, thousands); });
    RenderOutput out(details);

    double magnitude = std::fabs(value);
    // Fraction parts.
    double whole = 0;
    uint64_t numerator = 0;
    uint64_t denominator = 1;
    bool fractionShown = false;
    std::u16string numeratorDigits;
    std::u16string denominatorDigits;
    if (layout.fraction) {
        whole = std::floor(magnitude);
        double remainder = magnitude - whole;
        if (layout.fixedDenominator > 0) {
            // The answer is false when the remainder rounds to nothing or to a whole; in the
            // second case whole has already been raised by 1.
            fractionShown
                = WorkbookHelper::GetNumeratorFromDenominator(remainder, layout.fixedDenominator, &whole, &numerator);
            denominator = layout.fixedDenominator;
        } else {
            fractionShown = WorkbookHelper::GetNumeratorDenominatorFromRemAndDecPlaces(
                remainder, layout.denominatorPlaceholders, &whole, &numerator, &denominator);
        }
        if (layout.hasWhole && !fractionShown && layout.numeratorHasZero) {
            // A "0" in the numerator shows a zero fraction too ("1 0/1").
            fractionShown = true;
            numerator = 0;
            denominator = layout.fixedDenominator > 0 ? layout.fixedDenominator : 1;
        }
        if (!layout.hasWhole) {
            // No whole part: an improper fraction, always shown.
            if (layout.fixedDenominator == 0 && !fractionShown)
                denominator = 1;
            // "?/?" shows 1.5 as 1 + 2 * 1 = 3 over 2. With a hidden fraction the numerator is 0:
            // "?/2" rounds 1.99 up to 2 wholes and shows "4/2".
            double improper = static_cast<double>(numerator) + static_cast<double>(denominator) * whole;
            whole = improper;
            fractionShown = true;
        } else {
            numeratorDigits = UnsignedDigits(numerator);
        }
        denominatorDigits = UnsignedDigits(denominator);
    }
    // Each percent sign multiplies by 100, so 0.25 becomes 25 under "0%".
    for (int32_t i = 0; i < layout.percents && std::isfinite(magnitude); ++i)
        magnitude *= 100;
    for (size_t i = 0; i < layout.scalingSeparators.size() && magnitude != 0; ++i)
        magnitude /= 1000;

    int32_t exponent = 0;
    if (layout.exponentAt != std::u16string_view::npos) {
        int32_t p = WorkbookHelper::Pow10(magnitude);
        int32_t n = layout.integerPlaceholders;
        // With more digits than places, the mantissa keeps n integer digits: "##0.0E+0" shows
        // 12345 with p = 4 and n = 3, so the exponent is 2 and the mantissa 123.45. With no
        // integer places the mantissa lies below 1.
        exponent = n == 0 ? p + 1 : (n < p ? p - n + 1 : p);
        // Scaled in two steps near the ends of the range, where 10^exponent
        // itself underflows to 0 or overflows (5e-324 has exponent -324).
        if (magnitude != 0) {
            int32_t rest = exponent;
            if (rest < -300) {
                magnitude *= 1e300;
                rest += 300;
            } else if (rest > 300) {
                magnitude /= 1e300;
                rest -= 300;
            }
            magnitude /= std::pow(10.0, rest);
        }
        // Rounding the mantissa may carry into one more integer digit.
        if (n <= 1 && magnitude != 0) {
            // Formats the mantissa once as a trial. Under "0.00E+00", 9.996 would come out as
            // "10.00", so the exponent goes up by 1 and the mantissa becomes 0.9996, which is then
            // written as "1.00".
            Ref<MutableString> probe = MutableString::Create();
            MobileHelper::FormatDoubleStringWithDecimalPlacesEx(*probe, magnitude, layout.decimalPlaceholders, false);
            size_t point = probe->View().find(u'.');
            size_t intLength = point == std::u16string_view::npos ? probe->Length() : point;
            if (intLength > static_cast<size_t>(std::max(n, 1))) {
                ++exponent;
                magnitude /= 10;
            }
        }
    }

    std::u16string digits;
    std::u16string decimals;
    if (layout.fraction) {
        digits = WholeDigits(whole);
    } else {
        // The digits are copied out at once: one buffer serves every call.
        static thread_local Ref<MutableString> text = MutableString::Create();
        text->SetString({});
        MobileHelper::FormatDoubleStringWithDecimalPlacesEx(*text, magnitude, layout.decimalPlaceholders, false);
        std::u16string_view view = text->View();
        size_t point = view.find(u'.');
        digits = std::u16string(view.substr(0, point));
        if (point != std::u16string_view::npos)
            decimals = std::u16string(view.substr(point + 1));
    }
    // Trailing zeros are not counted, since whether they show depends on the placeholder: "0.0##"
    // shows 1.5 as "1.5" and "0.000" as "1.500".
    int32_t significantDecimals = static_cast<int32_t>(decimals.size());
    while (significantDecimals > 0 && decimals[static_cast<size_t>(significantDecimals - 1)] == u'0')
        --significantDecimals;
    // Passed on as the value behind the digits, it decides whether "#" and "?" show them.
    const double integerValue = layout.fraction ? whole : magnitude;
    const bool valueIsZero = layout.fraction ? whole == 0 : magnitude == 0;

    // The digits come from the absolute value, so the sign must be written here, ahead of
    // everything else, and only if the caller asks for it.
    if (value < 0 && minus)
        out.Append(u'-');

    DigitSource src;
    src.Reset(digits, layout.integerPlaceholders, integerValue, layout.grouping);
    // A value below 1 keeps its "0" off "#" placeholders: the integer
    // string of 0.5 is "0", which only "0" shows.
    if (!layout.fraction && digits == u"0" && magnitude < 1)
        src.integerDigits = 1;
    std::u16string exponentDigits = UnsignedDigits(static_cast<uint64_t>(std::abs(static_cast<int64_t>(exponent))));
    DigitSource expSrc;
    // The value 1.0 lets "#" show the digits even of exponent 0, which a true value of 0 would
    // hide: "0E+#" ends in "E+0".
    expSrc.Reset(exponentDigits, layout.exponentPlaceholders, 1.0, false);

    bool inDecimal = false;
    bool inExponent = false;
    bool inNumerator = false;
    bool inDenominator = false;
    bool integerWritten = false;
    int32_t decimalIndex = 0;
    // A mixed fraction whose whole part is 0 or whose fraction is hidden
    // leaves out what stands between the parts, or shows it as spaces where
    // "?" asks for room: "# ?/?" shows 1 as "1" and four spaces, 0.75 as
    // " 3/4"; "#:#/#" shows 0.75 as "3/4" and 1 as "1".
    const bool fractionHidden = layout.fraction && layout.hasWhole && !fractionShown;
    const bool wholeBlank = layout.fraction && layout.hasWhole && fractionShown && whole == 0;
    // A zero numerator is shown only where the code has a "0" in it; otherwise such a fraction
    // counts as hidden.
    const bool zeroFraction = wholeBlank && numerator == 0;
    bool wholeShowsDigit = false;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t c = s[i];
        if (fractionHidden && i > layout.lastWholePlaceholder && i < layout.denominatorEnd) {
            const bool room
                = layout.numeratorHasSpace || layout.denominatorHasSpace || s[layout.lastWholePlaceholder] == u'?';
            // The item's last index comes back, so a quoted text or an escaped pair is passed as
            // one, and the loop's own step moves to the next item.
            i = SkipCodeItem(s, i, room ? &out : nullptr);
            continue;
        }
        if (wholeBlank && i > layout.lastWholePlaceholder && i < layout.numeratorStart && !wholeShowsDigit) {
            const bool room = s[layout.lastWholePlaceholder] == u'?' || layout.numeratorHasSpace;
            i = SkipCodeItem(s, i, room ? &out : nullptr);
            continue;
        }
        // "# ?/?" shows 0 as "0" and four spaces. A "0" placeholder takes this way too, so "0 ?/?"
        // shows 0.75 as "0 3/4"; the flag set here keeps the space between the parts from being
        // skipped.
        if (layout.fraction && layout.hasWhole && i == layout.lastWholePlaceholder && whole == 0
            && (fractionHidden || (zeroFraction && c == u'?') || c == u'0')) {
            // The whole part's last place shows its 0 when nothing else will.
            out.Append(u'0');
            wholeShowsDigit = true;
            continue;
        }
        if (layout.fraction && layout.hasWhole && fractionShown && numerator == 0
            && i == layout.lastNumeratorPlaceholder) {
            // So does a zero numerator's.
            out.Append(u'0');
            continue;
        }
        if (layout.fraction) {
            // One digit source serves whole part, numerator and denominator in turn. The change
            // must come before this placeholder is handled, or the numerator's first place would
            // show what is left of the whole part.
            if (layout.hasWhole && i == layout.numeratorStart && layout.numeratorPlaceholders > 0) {
                inNumerator = true;
                if (fractionShown)
                    src.Reset(numeratorDigits, layout.numeratorPlaceholders, static_cast<double>(numerator), false);
                else
                    src.value = 0;
            }
            // A fixed denominator is not loaded into the source, because its digits are copied
            // from the code further down.
            if (i == layout.denominatorStart && (fractionShown || !layout.hasWhole)) {
                inNumerator = false;
                inDenominator = true;
                if (layout.fixedDenominator == 0)
                    src.Reset(
                        denominatorDigits, layout.denominatorPlaceholders, static_cast<double>(denominator), false);
            }
        }
        // Literals come ahead of all tests for code characters, so an escaped "0" or a quoted "E"
        // is shown as text.
        if (AppendLiteralItem(s, i, out))
            continue;
        if (c == u'[') {
            // Brackets left in a number section (locale tags, unknown
            // words) show nothing.
            size_t end = BracketEnd(s, i);
            i = end == std::u16string_view::npos ? n : end;
            continue;
        }
        if (StartsWithIgnoringCase(s, i, u"general")) {
            // The sign has already been written where it was wanted, so the general form gets the
            // absolute value.
            Ref<MutableString> general = WorkbookHelper::GetGeneralNumberFormatString(std::fabs(value), false);
            out.Append(general->View());
            i += 6;
            continue;
        }
        if (!layout.fraction && c == decimal && !inExponent) {
            if (!inDecimal) {
                inDecimal = true;
                // Integer digits that no placeholder took (a code without
                // integer placeholders) still show, except a lone "0".
                if (!integerWritten && layout.integerPlaceholders == 0 && digits != u"0")
                    out.Append(digits);
            }
            out.Append(outDecimal);
            continue;
        }
        if (c == u'E' || c == u'e') {
            if (i == layout.exponentAt) {
                inExponent = true;
                // The decimal state ends with the mantissa, so the placeholders from here on draw
                // from the exponent's digits.
                inDecimal = false;
                out.Append(c);
                if (i + 1 < n) {
                    char16_t sign = s[++i];
                    // A negative exponent shows its sign whatever the code says, a positive one
                    // only under "+": 100000 is "1E+5" under "0E+0" and "1E5" under "0E-0".
                    if (exponent < 0)
                        out.Append(u'-');
                    else if (sign == u'+')
                        out.Append(u'+');
                }
                continue;
            }
            out.Append(c);
            continue;
        }
        if (c == thousands) {
            // Scaling separators have done their work on the value. Grouping ones are dropped too
            // once digits have started, since SetBeforePtDigit places them by digit count and not
            // by where the code has them.
            if (std::binary_search(layout.scalingSeparators.begin(), layout.scalingSeparators.end(), i))
                continue;
            if (!(layout.grouping && src.started))
                out.Append(c == thousands ? outThousands : c);
            continue;
        }
        if (layout.fraction && c == u'/') {
            out.Append(layout.hasWhole && !fractionShown ? u' ' : u'/');
            continue;
        }
        // Copied from the code as it stands. This must come before the placeholder test, or the
        // "0" in "?/10" would ask the digit source for a digit.
        if (layout.fraction && layout.fixedDenominator > 0 && i >= layout.denominatorStart
            && i < layout.fixedDenominatorEnd) {
            out.Append(layout.hasWhole && !fractionShown ? u' ' : c);
            continue;
        }
        if (!IsPlaceholder(c)) {
            out.Append(c);
            continue;
        }
        // Digit placeholders.
        if (inExponent && inDecimal) {
            if (c == u'0')
                out.Append(u'0');
            else if (c == u'?')
                out.CharacterSpace(u'0');
            continue;
        }
        if (inExponent) {
            SetBeforePtDigit(out, expSrc, c, outThousands);
            continue;
        }
        if (inDecimal) {
            // Past the last significant decimal a "0" still shows "0", a "?" keeps a digit's room
            // and a "#" shows nothing.
            if (decimalIndex < significantDecimals) {
                out.Append(decimals[static_cast<size_t>(decimalIndex)]);
                ++decimalIndex;
            } else if (c == u'0') {
                out.Append(u'0');
            } else if (c == u'?') {
                out.CharacterSpace(u'0');
            }
            continue;
        }
        integerWritten = true;
        // Tells whether the part now being written is zero; the denominator never counts as zero.
        // Leading places of a zero still go on to SetBeforePtDigit, and the last ones are settled
        // here.
        bool zeroValue = inDenominator ? false : (inNumerator ? (fractionShown ? numerator == 0 : true) : valueIsZero);
        // A zero under "#" shows nothing, so "#.##" gives just the decimal separator. In a
        // fraction without a whole part it does show: "#/#" gives "0/1".
        if (zeroValue && src.left <= src.integerDigits) {
            if (c == u'0') {
                out.Append(u'0');
            } else if (c == u'?') {
                out.CharacterSpace(u'0');
            } else if (layout.fraction
                && ((layout.hasWhole && !fractionShown && !inNumerator) || (!layout.hasWhole && !inDenominator))) {
                out.Append(u'0');
            }
            continue;
        }
        SetBeforePtDigit(out, src, c, outThousands);
    }
    return out.Take();
}

// ---- Date-time sections

int32_t CountRun(std::u16string_view s, size_t at)
{
    char16_t letter = Lower(s[at]);
    size_t j = at;
    while (j < s.size() && Lower(s[j]) == letter)
        ++j;
    return static_cast<int32_t>(j - at);
}

void AppendTwoDigits(RenderOutput& out, int64_t value)
{
    if (value < 10 && value >= 0)
        out.Append(u'0');
    out.Append(UnsignedDigits(static_cast<uint64_t>(std::max<int64_t>(value, 0))));
}

// Whether a run of "m" at at (length len) means minutes.
bool MeansMinutes(std::u16string_view s, size_t at, size_t len)
{
    // Looks ahead first: the next date or time letter decides if it is an "s", as in "mm:ss"; any
    // other such letter ends the search.
    for (size_t j = at + len; j < s.size(); ++j) {
        char16_t c = Lower(s[j]);
        if (c == u's')
            return true;
        if (c == u'd' || c == u'h' || c == u'm' || c == u'y')
            break;
    }
    bool secondsPassed = false;
    // Then looks back. An "h" before it means minutes, as in "h:mm"; a "d" or "y" means the month,
    // as in "d/m", unless seconds stand between them.
    for (size_t j = at; j > 0; --j) {
        char16_t c = Lower(s[j - 1]);
        if (c == u's') {
            secondsPassed = true;
        } else if (c == u'h') {
            return true;
        } else if (c == u'd' || c == u'y') {
            return secondsPassed;
        } else if (c == u'm') {
            return secondsPassed && j - 1 == 1;
        }
    }
    // Only seconds before it ("s:m"): minutes.
    return secondsPassed;
}

Ref<MutableString> RenderDateTimeSection(double value, std::u16string_view s, bool date1904, WorksheetError* errors,
    FmtDets* details, char16_t decimal, bool minus)
{
    // An elapsed time below zero is the same span with a sign.
    if (value < 0) {
        // Only sections with an elapsed bracket take this way: "[h]:mm" shows -0.5 as "-12:00".
        // The inner call gets a positive value, so it cannot come back here, and no sign, so the
        // sign is put in once.
        bool elapsedSection = false;
        for (size_t i = 0; i < s.size() && !elapsedSection; ++i)
            elapsedSection = s[i] == u'[' && IsElapsedBracket(s, i);
        if (elapsedSection) {
            Ref<MutableString> text = RenderDateTimeSection(-value, s, date1904, errors, details, decimal, false);
            if (!minus)
                return text;
            text->Insert(0, u"-");
            if (details) {
                // The inner call reported positions in a text without the sign. Each must move by
                // one, or spaces and fill would be applied one character too early.
                std::vector<uint32_t> positions = details->GetcharacterSpacePositions();
                std::vector<char16_t> characters = details->GetcharacterSpaceCharacters();
                for (uint32_t& position : positions)
                    ++position;
                details->SetcharacterSpaces(std::move(positions), std::move(characters));
                if (details->GetpadPosition() >= 0)
                    details->SetpadPosition(details->GetpadPosition() + 1);
            }
            return text;
        }
    }
    RenderOutput out(details);
    const char16_t outDecimal = MobileHelper::get_cDecimalSeparator();
    // Fractions of a second shown: the value is rounded to that precision
    // once, and every field (elapsed totals included) comes from the
    // rounded count, so 3 minutes never shows as 2 and 59.99.
    int32_t fractionDigits = 0;
    // Takes the longest run of zeros after a decimal separator in the section, up to 3, since one
    // rounding has to serve all the fields.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == decimal && s[i + 1] == u'0') {
            int32_t k = 0;
            while (i + 1 + k < s.size() && s[i + 1 + k] == u'0')
                ++k;
            fractionDigits = std::max(fractionDigits, std::min(k, 3));
        }
    }
    // The value is tested before it is rounded and scaled to an integer, so a value without a date
    // is turned away before that conversion.
    RefPtr<Date> probe = MobileHelper::NumberAsDate(value, date1904);
    // Serial numbers end with 31 December 9999.
    if (probe && MobileHelper::GetYear(probe.get(), true) > 9999)
        probe = nullptr;
    if (!probe) {
        // No date exists for the value: the cell fills with "#".
        if (details) {
            details->SetpadPosition(0);
            details->SetpadCharacter(u'#');
        }
        return out.Take();
    }
    // With two decimals the scale is 100: 59.996 seconds are 6000 units, so 60 whole seconds and
    // fraction 0, which shows as the next minute and 00.00.
    const int64_t scale = static_cast<int64_t>(std::pow(10.0, fractionDigits));
    const int64_t units = static_cast<int64_t>(std::llround(value * 86400.0 * static_cast<double>(scale)));
    const int64_t totalSeconds = units / scale;
    const int64_t fraction = units % scale;
    RefPtr<Date> date = MobileHelper::NumberAsDate(static_cast<double>(totalSeconds) / 86400.0, date1904);
    // If the rounded value has no date, the unrounded one supplies the fields.
    if (!date)
        date = probe;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    MobileHelper::GetDateTimeInfo(date.get(), &year, &month, &day, &hour, &minute, &second, true);
    const int32_t weekday = MobileHelper::GetWeekday(date.get(), true);
    bool twelveHour = false;
    // The marker may stand after the hour, as in "h:mm AM/PM", so the whole section is searched
    // before any hour is written. Hours 0 and 12 then show as 12, and 13 as 1.
    for (size_t i = 0; i < s.size(); ++i) {
        if (AmPmLength(s, i)) {
            twelveHour = true;
            break;
        }
    }
    int32_t shownHour = hour;
    if (twelveHour) {
        shownHour = hour % 12;
        if (shownHour == 0)
            shownHour = 12;
    }

    bool elapsed = false;
    // Once a bracket has made a unit elapsed, the unit's letters outside it
    // show the same total ("[h] h" shows 75 twice).
    char16_t elapsedUnit = 0;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t c = s[i];
        if (AppendLiteralItem(s, i, out))
            continue;
        if (c == u'[') {
            // Only the "[" is passed here. The letters inside go through the switch below with
            // elapsed set, and the "]" ends that state.
            if (IsElapsedBracket(s, i)) {
                elapsed = true;
                elapsedUnit = Lower(s[i + 1]);
                continue;
            }
            size_t end = BracketEnd(s, i);
            i = end == std::u16string_view::npos ? n : end;
            continue;
        }
        if (c == u']' && elapsed) {
            elapsed = false;
            continue;
        }
        // Tested before the single letters, or the "M" of "AM/PM" would be written as a month or
        // minutes. The half of the day comes from the full hour, not from the twelve-hour one.
        if (size_t ampm = AmPmLength(s, i)) {
            bool am = WorkbookHelper::IsAM(hour);
            if (ampm == 5)
                out.Append(am ? u"AM" : u"PM");
            else if (s[i] == u'A')
                out.Append(am ? u'A' : u'P');
            else
                out.Append(am ? u'a' : u'p');
            i += ampm - 1;
            continue;
        }
        if (c == decimal) {
            int32_t zeros = 0;
            while (i + 1 + zeros < n && s[i + 1 + zeros] == u'0')
                ++zeros;
            out.Append(outDecimal);
            if (zeros > 0) {
                // The fraction is a plain count of units, so it needs its leading zeros back: 5
                // hundredths are "05". A longer run of zeros than the precision is filled with
                // "0".
                std::u16string digits = UnsignedDigits(static_cast<uint64_t>(fraction));
                while (static_cast<int32_t>(digits.size()) < fractionDigits)
                    digits.insert(digits.begin(), u'0');
                for (int32_t k = 0; k < zeros; ++k)
                    out.Append(k < fractionDigits ? digits[static_cast<size_t>(k)] : u'0');
                i += static_cast<size_t>(zeros);
            }
            continue;
        }
        char16_t letter = Lower(c);
        if (letter != u'd' && letter != u'y' && letter != u'h' && letter != u'm' && letter != u's') {
            out.Append(c);
            continue;
        }
        int32_t run = CountRun(s, i);
        size_t after = i + static_cast<size_t>(run);
        if (elapsed && errors && (after >= n || s[after] != u']'))
            errors->SetInvalidValue();
        switch (letter) {
        // "d" shows 5, "dd" shows 05, "ddd" the short name of the weekday and any longer run the
        // full name.
        case u'd':
            if (run == 1)
                out.Append(UnsignedDigits(static_cast<uint64_t>(day)));
            else if (run == 2)
                AppendTwoDigits(out, day);
            else if (RefPtr<String> name
                = run == 3 ? MobileHelper::GetShortDayName(weekday) : MobileHelper::GetDayName(weekday))
                out.Append(name->View());
            break;
        // One or two letters show the year's last two digits, so 2005 is "05"; three or more show
        // it in full.
        case u'y':
            if (run <= 2)
                AppendTwoDigits(out, year % 100);
            else
                out.Append(UnsignedDigits(static_cast<uint64_t>(year)));
            break;
        case u'h':
        case u's':
        case u'm': {
            // An elapsed "m" means minutes whatever stands around it. Outside a total, a run of
            // three or more is a month name, so the neighbours are consulted for one or two
            // letters only.
            const bool total = elapsed || letter == elapsedUnit;
            bool minutes = letter == u'm' && (total || (run <= 2 && MeansMinutes(s, i, static_cast<size_t>(run))));
            if (letter == u'm' && !minutes) {
                if (run <= 2) {
                    if (run == 1)
                        out.Append(UnsignedDigits(static_cast<uint64_t>(month)));
                    else
                        AppendTwoDigits(out, month);
                } else if (run == 3) {
                    if (RefPtr<String> name = MobileHelper::GetShortMonthName(month))
                        out.Append(name->View());
                } else if (RefPtr<String> name = MobileHelper::GetMonthName(month)) {
                    // Five letters show just the first character of the month's name; the length
                    // is checked so that an empty name gives nothing.
                    if (run == 5)
                        out.Append(name->View().substr(0, std::min<size_t>(1, name->Length())));
                    else
                        out.Append(name->View());
                }
                break;
            }
            int64_t shown = letter == u'h' ? shownHour : (letter == u'm' ? minute : second);
            if (total) {
                // Totals come from the rounded seconds and drop what is left over: 271800 seconds
                // are 75 hours or 4530 minutes.
                int64_t divisor = letter == u'h' ? 3600 : (letter == u'm' ? 60 : 1);
                shown = totalSeconds / divisor;
            }
            // In a bracket the run is the least width, so "[hhh]" shows 75 as "075"; outside one,
            // more than two letters pad no further than two digits.
            int32_t width = elapsed ? run : std::min(run, 2);
            Ref<MutableString> digits = WorkbookHelper::FormattedMidIntWithPrefixChrs(shown, width, u'0');
            out.Append(digits->View());
            break;
        }
        default:
            break;
        }
        // The whole run has been written, so the index goes to its last letter and the loop steps
        // on from there.
        i = after - 1;
    }
    return out.Take();
}

} // namespace

// ---- Class operations

int32_t WorkbookHelper::Pow10(double value)
{
    double x = std::fabs(value);
    // Zero and values that are not finite have no power of ten; they answer 0, so the logarithm
    // below gets a positive finite number. 1234 gives 3 and 0.05 gives -2.
    if (x == 0 || !std::isfinite(x))
        return 0;
    int32_t p = static_cast<int32_t>(std::floor(std::log10(x)));
    // log10 may land a hair off at exact powers of ten.
    if (std::pow(10.0, p + 1) <= x)
        ++p;
    else if (std::pow(10.0, p) > x)
        --p;
    return p;
}

Ref<MutableString> WorkbookHelper::FormattedMidIntWithPrefixChrs(int64_t value, int32_t width, char16_t fill)
{
    Ref<MutableString> out = MutableString::Create();
    // Negated as an unsigned number, because the lowest 64-bit value has no positive counterpart
    // and negating it as a signed one would overflow.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::u16string digits = UnsignedDigits(magnitude);
    if (value < 0)
        out->AppendChar(u'-');
    // The width counts digits and fill, not the sign: -5 with width 2 and fill "0" is "-05".
    for (int32_t i = static_cast<int32_t>(digits.size()); i < width; ++i)
        out->AppendChar(fill);
    out->Append(digits);
    return out;
}

bool WorkbookHelper::HasThousandSeparator(std::u16string_view section, char16_t decimal, char16_t thousands)
{
    bool placeholder = false;
    bool result = false;
    bool stop = false;
    // The walk cannot be broken off, so the stop flag makes the remaining visits do nothing.
    // "#,##0" answers true; ",0" and "0.0,0" answer false, the second because the decimal
    // separator ends the search.
    WalkCodeCharacters(section, [&](size_t, char16_t c) {
        if (stop)
            return;
        if (c == decimal) {
            stop = true;
        } else if (IsPlaceholder(c)) {
            placeholder = true;
        } else if (c == thousands && placeholder) {
            result = true;
            stop = true;
        }
    });
    return result;
}

bool WorkbookHelper::GetNumeratorFromDenominator(
    double remainder, uint64_t denominator, double* whole, uint64_t* numerator)
{
    // Answers false, with nothing written, for a zero remainder, a zero denominator and a
    // remainder outside 0 to 1. The last test also turns away a NaN, for which its comparisons
    // fail.
    if (remainder == 0 || denominator == 0 || !(remainder > 0 && remainder < 1))
        return false;
    const double d = static_cast<double>(denominator);
    // The closest numerator, ties going to the larger one.
    double nearest = std::floor(remainder * d + 0.5);
    // Clamped between 0 and the denominator, then compared with its neighbours by the real
    // quotients, which corrects a product that was rounded to the wrong side. A remainder of 0.3
    // in sixteenths gives 4.8 and so 5/16.
    uint64_t m = static_cast<uint64_t>(std::clamp(nearest, 0.0, d));
    if (m > 0 && std::fabs((m - 1) / d - remainder) < std::fabs(m / d - remainder))
        --m;
    if (m < denominator && std::fabs((m + 1) / d - remainder) <= std::fabs(m / d - remainder))
        ++m;
    if (m == 0)
        return false;
    // Rounded up to a full unit: 0.99 in sixteenths is 16/16, so the whole part takes 1 and no
    // fraction remains to show.
    if (m == denominator) {
        *whole += 1;
        return false;
    }
    *numerator = m;
    return true;
}

bool WorkbookHelper::GetNumeratorDenominatorFromRemAndDecPlaces(
    double remainder, int32_t digits, double* whole, uint64_t* numerator, uint64_t* denominator)
{
    *numerator = 0;
    *denominator = 1;
    // The denominator stays below 10 to the power of digits, so two places allow up to 99. With no
    // places the answer is false and the outputs keep 0 over 1.
    digits = std::min(digits, SpreadsheetLimits::kMaxFractionDigits);
    if (digits < 1 || !(remainder >= 0 && remainder < 1))
        return false;
    uint64_t limit = 1;
    for (int32_t i = 0; i < digits; ++i)
        limit *= 10;
    uint64_t bestNumerator = 0;
    uint64_t bestDenominator = 1;
    if (limit <= SpreadsheetLimits::kFractionSearchLimit) {
        // Every denominator in turn; the first fraction found wins a tie.
        double bestError = 1;
        for (uint64_t d = 1; d < limit; ++d) {
            const double dd = static_cast<double>(d);
            // m is the largest numerator not above the remainder, kept below d. The two tests
            // after it undo a product that was rounded across a whole number.
            double m = std::min(std::floor(remainder * dd), dd - 1);
            if ((m + 1) / dd <= remainder && m + 1 <= dd - 1)
                m += 1;
            if (m > 0 && m / dd > remainder)
                m -= 1;
            double below = remainder - m / dd;
            // Only a strictly smaller error replaces the best so far, so the lowest terms win: 0.5
            // is 1/2 and not 2/4.
            if (below < bestError) {
                bestNumerator = static_cast<uint64_t>(m);
                bestDenominator = d;
                bestError = below;
                if (below == 0)
                    break;
            }
            // The next numerator up may equal d, a full unit. That value was already tried as 1/1
            // at d = 1 and an equal error does not replace it, so a full unit is kept with
            // denominator 1.
            double above = (m + 1) / dd - remainder;
            if (above < bestError) {
                bestNumerator = static_cast<uint64_t>(m) + 1;
                bestDenominator = d;
                bestError = above;
            }
        }
    } else {
        // Long denominators: the best rational approximation below the
        // limit, from the continued fraction's convergents and the
        // semiconvergents between them.
        uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
        double x = remainder;
        // The error of 0/1, the result if nothing closer is found.
        double bestError = remainder;
        for (int32_t step = 0; step < 64; ++step) {
            // Each step turns one term into the next convergent. For 0.14159 the first term is 0
            // and gives 0/1, the next is 7 and gives 7 * 0 + 1 = 1 over 7 * 1 + 0 = 7.
            double a = std::floor(x);
            if (a > 1e18)
                break;
            uint64_t ai = static_cast<uint64_t>(a);
            uint64_t p2 = ai * p1 + p0;
            uint64_t q2 = ai * q1 + q0;
            if (q2 >= limit) {
                // The largest semiconvergent that fits.
                uint64_t k = q1 ? (limit - 1 - q0) / q1 : 0;
                uint64_t ps = k * p1 + p0;
                uint64_t qs = k * q1 + q0;
                if (qs > 0 && qs < limit) {
                    double error = std::fabs(static_cast<double>(ps) / static_cast<double>(qs) - remainder);
                    if (error < bestError) {
                        bestError = error;
                        bestNumerator = ps;
                        bestDenominator = qs;
                    }
                }
                break;
            }
            if (q2 > 0) {
                double error = std::fabs(static_cast<double>(p2) / static_cast<double>(q2) - remainder);
                if (error < bestError) {
                    bestError = error;
                    bestNumerator = p2;
                    bestDenominator = q2;
                }
            }
            p0 = p1;
            q0 = q1;
            p1 = p2;
            q1 = q2;
            // With next to nothing left the expansion is complete, and its reciprocal would be
            // rounding noise or a division by zero.
            double fractional = x - a;
            if (fractional < 1e-15)
                break;
            x = 1 / fractional;
        }
        // A remainder close to 1 may be nearer to a full unit than to any fraction tried, so 1/1
        // is compared at the end.
        if (std::fabs(1 - remainder) < bestError) {
            bestNumerator = 1;
            bestDenominator = 1;
        }
    }
    // Denominator 1 means 0/1 or 1/1, so there is no fraction to show. A full unit goes to the
    // whole part, and the outputs keep the 0 over 1 set at the start.
    if (bestDenominator == 1) {
        if (bestNumerator == 1)
            *whole += 1;
        return false;
    }
    *numerator = bestNumerator;
    *denominator = bestDenominator;
    return true;
}

Ref<MutableString> WorkbookHelper::GetGeneralNumberFormatString(double value, bool)
{
    Ref<MutableString> out = MutableString::Create();
    if (!std::isfinite(value)) {
        out->Append(u"#NUM!");
        return out;
    }
    // Plain notation serves 0 and absolute values from 1e-9 up to but not including 1e11; the rest
    // goes to the exponent form.
    if (value != 0 && (value <= -1e11 || value >= 1e11 || (value > -1e-9 && value < 1e-9)))
        MobileHelper::FormatDoubleAsEngineeringStringEx(*out, value, -5);
    else
        MobileHelper::FormatDoubleString(*out, value);
    return out;
}

Ref<MutableString> WorkbookHelper::GetFormattedTextString(
    const String* text, const String* section, Object*, FmtDets* details)
{
    RenderOutput out(details);
    if (!section)
        return out.Take();
    std::u16string_view s = section->View();
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t c = s[i];
        // Every "@" outside quotes and escapes is replaced by the text, so a section may show it
        // more than once; a null text adds nothing.
        if (c == u'@') {
            if (text)
                out.Append(text->View());
        } else if (c == u'"') {
            size_t close = s.find(u'"', i + 1);
            size_t end = close == std::u16string_view::npos ? n : close;
            out.Append(s.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < n)
                out.Append(s[++i]);
        } else if (c == u'_') {
            if (i + 1 < n)
                out.CharacterSpace(s[++i]);
            else
                out.Append(u' ');
        } else if (c == u'*') {
            if (i + 1 < n)
                out.Pad(s[++i]);
        } else {
            out.Append(c);
        }
    }
    return out.Take();
}

Ref<MutableString> WorkbookHelper::GetFormattedNumberString(
    double value, const String* section, bool date1904, WorksheetError* errors, FmtDets* details, bool minus)
{
    // An error already set by the caller wins: the answer is an empty string and the error stays
    // as it was.
    if (errors && errors->HasError())
        return MutableString::Create();
    // A value that is not finite has no digits in any section.
    if (!std::isfinite(value))
        return MutableString::Create(u"#NUM!");
    std::u16string_view s = section ? section->View() : std::u16string_view();
    // With details the section is read in the fixed form, "." and ","; without them it is read
    // with the current separators. Both renderers write the current separators in either case.
    const char16_t decimal = details ? u'.' : MobileHelper::get_cDecimalSeparator();
    const char16_t thousands = details ? u',' : MobileHelper::get_cThousandSeparator();
    // Only a caller with an errors object can learn of an invalid code, so the checks are made for
    // such a caller alone.
    const bool checked = errors != nullptr;
    const SectionKind kind
        = LastCodeReading<SectionKind>(s, decimal, checked, [&] { return ClassifySection(s, decimal, checked); });
    if (kind.invalid && errors)
        errors->SetInvalidValue();
    if (errors && errors->HasError())
        return MutableString::Create();
    // A section that mixes digit placeholders and date marks gets here only unchecked, and it is
    // then rendered as a number, with the date letters shown as text.
    if (kind.dateTime && !kind.digits) {
        Ref<MutableString> text = RenderDateTimeSection(value, s, date1904, errors, details, decimal, minus);
        // The date-time renderer can set an error as well; the text it made is then dropped, so an
        // error goes with an empty string here too.
        if (errors && errors->HasError())
            return MutableString::Create();
        return text;
    }
    return RenderNumberSection(value, s, details, minus, decimal, thousands);
}

} // namespace kelmo
