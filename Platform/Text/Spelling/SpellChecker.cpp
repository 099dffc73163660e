/*
 * Cuts UTF-16 text into ICU word-break tokens, passes over those that are not words to check, and
 * asks a dictionary about the rest. Checkers come from a shared map keyed by dictionary path and
 * are never destroyed, so a reference handed out stays valid. The map has one lock and each
 * checker another, held while its dictionary is used. A range found by the search can be passed
 * back with the same text to get guesses.
 */
#include "Platform/Text/Spelling/SpellChecker.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <cstdlib>
#include <map>

namespace kelmo {

namespace {

// How far either side of a word an address is looked for: no real one is
// longer, and a blank-free run of megabytes is not scanned per word.
constexpr size_t kAddressReach = 2048;

bool HoldsLetter(std::u16string_view token)
{
    for (size_t i = 0; i < token.size();) {
        UChar32 cp;
        // U16_NEXT reads a whole code point and moves i past its one or two units, which is why
        // the loop header has no step.
        U16_NEXT(token.data(), i, token.size(), cp);
        if (u_isalpha(cp))
            return true;
    }
    return false;
}

// Letters of the mathematical alphanumeric block are a formula's symbols,
// not a word's.
bool HoldsMathSymbol(std::u16string_view token)
{
    for (size_t i = 0; i < token.size();) {
        UChar32 cp;
        U16_NEXT(token.data(), i, token.size(), cp);
        if (cp >= 0x1D400 && cp <= 0x1D7FF)
            return true;
    }
    return false;
}

bool IsBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == 0x00A0 || unit == 0x3000;
}

// Whether the word at [start, end) lies in a web address, e-mail address or
// Windows path: a run without blanks holding "://", ":\\" or an "@" between
// two other characters. Such runs are names, not words.
bool InAddress(std::u16string_view text, size_t start, size_t end)
{
    size_t from = start;
    while (from > 0 && !IsBlank(text[from - 1]) && start - from < kAddressReach)
        --from;
    size_t to = end;
    while (to < text.size() && !IsBlank(text[to]) && to - end < kAddressReach)
        ++to;
    std::u16string_view run = text.substr(from, to - from);
    if (run.find(u"://") != std::u16string_view::npos || run.find(u":\\") != std::u16string_view::npos)
        return true;
    // An "@" that opens or ends the run, as in "@name", does not make it an address.
    size_t at = run.find(u'@');
    return at != std::u16string_view::npos && at > 0 && at + 1 < run.size();
}

} // namespace

std::vector<SpellChecker::Range> SpellChecker::WordRanges(std::u16string_view text)
{
    std::vector<Range> ranges;
    // ICU takes the length as int32_t, so a longer text is refused before the cast below could
    // change its value.
    if (text.empty() || text.size() > INT32_MAX)
        return ranges;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* words = ubrk_open(UBRK_WORD, "", text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status) || !words)
        return ranges;
    // Each pair of neighbouring boundaries is one token. "Hi, you" splits into "Hi", ",", " " and
    // "you", of which {0, 2} and {4, 3} are kept.
    for (int32_t start = 0, end = ubrk_following(words, 0); end != UBRK_DONE; start = end, end = ubrk_next(words)) {
        if (HoldsLetter(text.substr(start, end - start)))
            ranges.push_back({ static_cast<size_t>(start), static_cast<size_t>(end - start) });
    }
    ubrk_close(words);
    return ranges;
}

std::string SpellChecker::DictionaryFolder()
{
    const char* folder = std::getenv("KELMO_DICTIONARY_FOLDER");
    // A variable that is set but empty counts as unset.
    return folder && *folder ? std::string(folder) : std::string(kDictionaryFolder);
}

SpellChecker& SpellChecker::ForLanguage(const std::string& language)
{
    static std::mutex s_mutex;
    // Never deleted, so checkers can still be used while other statics are being destroyed at
    // exit.
    static auto* const s_checkers = new std::map<std::string, std::unique_ptr<SpellChecker>>();
    std::lock_guard<std::mutex> lock(s_mutex);
    // Codes that name no dictionary share one checker without one, so
    // invented codes cannot grow the map.
    const std::string folder = DictionaryFolder();
    // The path is the key, not the code, so "en-US" and "en_US" share a checker. It is worked out
    // at each call: a dictionary installed later is found under its new path, but a path already
    // in the map is not loaded again.
    std::string path = SpellDictionary::PathFor(language, folder);
    auto found = s_checkers->find(path);
    if (found != s_checkers->end())
        return *found->second;
    // Loading under the lock keeps two threads from loading the same dictionary. A failed load is
    // stored too, as a checker without a dictionary, so it is neither retried nor reported again.
    std::unique_ptr<SpellDictionary> dictionary = path.empty() ? nullptr : SpellDictionary::Load(language, folder);
    return *s_checkers->emplace(path, std::make_unique<SpellChecker>(std::move(dictionary))).first->second;
}

SpellChecker::Range SpellChecker::RangeOfMisspelledWord(std::u16string_view text, size_t from)
{
    if (!m_dictionary || from >= text.size() || text.size() > INT32_MAX)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* words = ubrk_open(UBRK_WORD, "", text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status) || !words)
        return {};
    Range found;
    std::lock_guard<std::mutex> lock(m_mutex);
    // When `from` falls inside a word, the search moves to the next boundary so that the word's
    // tail is not judged alone: in "teh cat" with from 1 it starts at 3 and the first word looked
    // up is "cat".
    int32_t start = ubrk_isBoundary(words, static_cast<int32_t>(from))
        ? static_cast<int32_t>(from)
        : ubrk_following(words, static_cast<int32_t>(from));
    for (int32_t end = start == UBRK_DONE ? UBRK_DONE : ubrk_following(words, start); end != UBRK_DONE;
         start = end, end = ubrk_next(words)) {
        std::u16string_view token = text.substr(start, end - start);
        // The address test may walk 2048 units each way, so it comes last and runs only for tokens
        // the cheaper tests let through.
        if (token.size() > kMaxWordLength || !HoldsLetter(token) || HoldsMathSymbol(token)
            || InAddress(text, static_cast<size_t>(start), static_cast<size_t>(end)))
            continue;
        if (!m_dictionary->IsCorrect(token)) {
            found = { static_cast<size_t>(start), token.size() };
            break;
        }
    }
    ubrk_close(words);
    return found;
}

std::vector<std::u16string> SpellChecker::GuessesForWordRange(std::u16string_view text, Range range)
{
    // The location is checked before it is subtracted, so the subtraction cannot wrap; adding
    // location and length instead could overflow for a location of kNotFound.
    if (!m_dictionary || range.length == 0 || range.length > kMaxWordLength || range.location > text.size()
        || range.length > text.size() - range.location)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::u16string> guesses = m_dictionary->Guesses(text.substr(range.location, range.length));
    if (guesses.size() > kMaxGuesses)
        guesses.resize(kMaxGuesses);
    return guesses;
}

} // namespace kelmo
