// Finding text in a paragraph and recording its misspelled words.
//
// Both work on the paragraph's plain text (a picture reads as one space), so
// text offsets are the paragraph's character indices. Case is ignored per
// code point (simple folding, kept only where it keeps the unit count), so
// a match's offset and length stay in the paragraph's own UTF-16 units.

#include "App/Classes/WordProcessor/Paragraph.h"

#include "Platform/Foundation/Unicode.h"
#include "Platform/Text/Spelling/SpellChecker.h"

#include <algorithm>

namespace kelmo::wp {

namespace {

// Each code point folded on its own; one whose folding would change its
// unit count stays as it is, so unit offsets carry over.
std::u16string FoldedUnits(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t units = 1;
        const char32_t cp = Unicode::CodePointAt(text, at, &units);
        const char32_t folded = Unicode::FoldCase(cp);
        if ((folded > 0xFFFF) == (units == 2) && !(folded >= 0xD800 && folded <= 0xDFFF))
            Unicode::AppendCodePoint(out, folded);
        else
            out.append(text.substr(at, units));
        at += units;
    }
    return out;
}

// Unicode letters and marks: what a whole word may not touch.
bool IsLetterOrMark(char32_t cp) noexcept
{
    return Unicode::IsLetter(cp) || Unicode::IsMark(cp);
}

char32_t CodePointBefore(std::u16string_view text, size_t at) noexcept
{
    const char16_t last = text[at - 1];
    if (last >= 0xDC00 && last <= 0xDFFF && at >= 2 && text[at - 2] >= 0xD800 && text[at - 2] <= 0xDBFF)
        return 0x10000 + ((char32_t(text[at - 2]) - 0xD800) << 10) + (char32_t(last) - 0xDC00);
    return last;
}

// Neither neighbour of the match within the paragraph is a letter.
bool IsWholeWord(std::u16string_view text, size_t at, size_t length) noexcept
{
    if (at > 0 && IsLetterOrMark(CodePointBefore(text, at)))
        return false;
    return at + length >= text.size() || !IsLetterOrMark(Unicode::CodePointAt(text, at + length));
}

} // namespace

size_t Paragraph::findInText(std::u16string_view text, std::u16string_view needle, bool forward, size_t point,
    bool caseSensitive, bool wholeWord)
{
    point = std::min(point, text.size());
    if (needle.empty() || needle.size() > text.size())
        return npos;
    const std::u16string foldedNeedle = caseSensitive ? std::u16string() : FoldedUnits(needle);
    const std::u16string_view wanted = caseSensitive ? needle : std::u16string_view(foldedNeedle);
    // A failed whole-word test does not end the search: the next match may
    // be a word ("cat" in "cats and a cat").
    auto accept = [&](size_t at) { return !wholeWord || IsWholeWord(text, at, needle.size()); };
    // The text is looked at (and folded) in windows growing from the point,
    // so a find-next from the caret costs the distance to the match, not
    // the paragraph's length.
    const size_t reach = forward ? text.size() - point : point;
    for (size_t window = std::max<size_t>(256, 4 * needle.size());; window *= 2) {
        size_t from = forward ? point : point - std::min(window, reach);
        size_t to = forward ? point + std::min(window, reach) : point;
        // Whole code points only: a window edge inside a pair moves out.
        if (from > 0 && from < text.size() && text[from] >= 0xDC00 && text[from] <= 0xDFFF)
            --from;
        if (to < text.size() && to > 0 && text[to] >= 0xDC00 && text[to] <= 0xDFFF)
            ++to;
        const std::u16string_view part = text.substr(from, to - from);
        const std::u16string folded = caseSensitive ? std::u16string() : FoldedUnits(part);
        const std::u16string_view hay = caseSensitive ? part : std::u16string_view(folded);
        if (forward) {
            const size_t found
                = Unicode::FindUnits(hay, wanted, point - from, [&](size_t at) { return accept(from + at); });
            if (found != std::u16string_view::npos)
                return from + found;
        } else {
            // The last match ending at or before the point: the first one in
            // the reversed window.
            std::u16string before(hay.substr(0, point - from));
            std::reverse(before.begin(), before.end());
            std::u16string reversed(wanted);
            std::reverse(reversed.begin(), reversed.end());
            const size_t found = Unicode::FindUnits(
                before, reversed, 0, [&](size_t at) { return accept(point - at - reversed.size()); });
            if (found != std::u16string_view::npos)
                return point - found - reversed.size();
        }
        if (window >= reach)
            return npos;
    }
}

bool Paragraph::searchText(std::u16string_view text, bool forward, InsertionPoint& ip, SelectionRange& range,
    bool caseSensitive, bool wholeWord)
{
    if (text.empty())
        return false;
    // Going on from a selected match: from its far end, so that it is not
    // found again.
    if (range.selected) {
        if (forward && ip.paragraph.get() == range.ipend.paragraph.get())
            ip = range.ipend;
        else if (!forward && ip.paragraph.get() == range.ipstart.paragraph.get())
            ip = range.ipstart;
    }
    if (ip.paragraph.get() != this) {
        if (forward)
            moveInsertionPointToStart(ip);
        else
            moveInsertionPointToEnd(ip);
        ip.paragraph = this;
    }
    // One text run is searched where it lies; others as the plain text.
    std::u16string joined;
    std::u16string_view whole;
    auto* only = objectCount() == 1 ? DynamicCast<TextBlock>(objectAtIndex(0)) : nullptr;
    if (only)
        whole = only->view();
    else
        whole = joined = textFromDocumentObject();
    const size_t found = findInText(whole, text, forward, charIndexOfInsertionPoint(ip), caseSensitive, wholeWord);
    if (found == npos)
        return false;
    updateInsertionPoint(range.ipstart, static_cast<uint32_t>(found));
    updateInsertionPoint(range.ipend, static_cast<uint32_t>(found + text.size()));
    ip = range.ipend;
    return true;
}

std::optional<SelectionRange> Paragraph::selectionRangeOfMisspelledWordInDocumentObjectUsing(
    SpellChecker& checker, std::u16string_view text, const InsertionPoint* ip)
{
    if (text.empty())
        return std::nullopt;
    const size_t from = ip ? charIndexOfInsertionPoint(*ip) : 0;
    const SpellChecker::Range word = checker.RangeOfMisspelledWord(text, from);
    if (word.location == SpellChecker::kNotFound || word.location >= text.size())
        return std::nullopt;
    SelectionRange range;
    updateInsertionPoint(range.ipstart, static_cast<uint32_t>(word.location));
    updateInsertionPoint(range.ipend, static_cast<uint32_t>(std::min(word.location + word.length, text.size())));
    return range;
}

void Paragraph::spellCheckUsing(SpellChecker& checker)
{
    spellingErrors.clear();
    const std::u16string text = textFromDocumentObject();
    if (text.empty() || !checker.HasDictionary())
        return;
    for (size_t from = 0; from < text.size();) {
        const SpellChecker::Range word = checker.RangeOfMisspelledWord(text, from);
        if (word.location == SpellChecker::kNotFound || word.location < from || word.location >= text.size())
            break;
        const size_t end = std::min(word.location + std::max<size_t>(word.length, 1), text.size());
        spellingErrors.push_back({ static_cast<uint32_t>(word.location), static_cast<uint32_t>(end - word.location),
            LayoutPoint(), LayoutPoint() });
        from = end;
    }
}

bool Paragraph::range(const SelectionRange& range, const InsertionPoint& ip) const noexcept
{
    const uint32_t at = charIndexOfInsertionPoint(ip);
    return charIndexOfInsertionPoint(range.ipstart) <= at && at <= charIndexOfInsertionPoint(range.ipend);
}

const Paragraph::SpellingError* Paragraph::spellErrorFromInsertionPoint(const InsertionPoint& ip) const noexcept
{
    const uint32_t at = charIndexOfInsertionPoint(ip);
    for (const SpellingError& error : spellingErrors) {
        if (error.location <= at && at - error.location <= error.length)
            return &error;
    }
    return nullptr;
}

SelectionRange Paragraph::selectionRangeOfSpellingError(const SpellingError& error) noexcept
{
    SelectionRange range;
    updateInsertionPoint(range.ipstart, error.location);
    updateInsertionPoint(range.ipend, error.location + error.length);
    range.ipstart.pt = error.startPoint;
    range.ipend.pt = error.endPoint;
    return range;
}

} // namespace kelmo::wp
