#include "Platform/Text/Spelling/SpellChecker.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <map>

namespace kelmo {

namespace {

bool HoldsLetter(std::u16string_view token)
{
    for (size_t i = 0; i < token.size();) {
        UChar32 cp;
        U16_NEXT(token.data(), i, token.size(), cp);
        if (u_isalpha(cp))
            return true;
    }
    return false;
}

} // namespace

std::vector<SpellChecker::Range> SpellChecker::WordRanges(std::u16string_view text)
{
    std::vector<Range> ranges;
    if (text.empty() || text.size() > INT32_MAX)
        return ranges;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* words = ubrk_open(UBRK_WORD, "", text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status) || !words)
        return ranges;
    for (int32_t start = 0, end = ubrk_following(words, 0); end != UBRK_DONE; start = end, end = ubrk_next(words)) {
        if (HoldsLetter(text.substr(start, end - start)))
            ranges.push_back({ static_cast<size_t>(start), static_cast<size_t>(end - start) });
    }
    ubrk_close(words);
    return ranges;
}

SpellChecker& SpellChecker::ForLanguage(const std::string& language)
{
    static std::mutex s_mutex;
    static auto* const s_checkers = new std::map<std::string, std::unique_ptr<SpellChecker>>();
    std::lock_guard<std::mutex> lock(s_mutex);
    // Codes that name no dictionary share one checker without one, so
    // invented codes cannot grow the map.
    std::string path = SpellDictionary::PathFor(language, kDictionaryFolder);
    auto found = s_checkers->find(path);
    if (found != s_checkers->end())
        return *found->second;
    std::unique_ptr<SpellDictionary> dictionary
        = path.empty() ? nullptr : SpellDictionary::Load(language, kDictionaryFolder);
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
    int32_t start = ubrk_isBoundary(words, static_cast<int32_t>(from))
        ? static_cast<int32_t>(from)
        : ubrk_following(words, static_cast<int32_t>(from));
    for (int32_t end = start == UBRK_DONE ? UBRK_DONE : ubrk_following(words, start); end != UBRK_DONE;
         start = end, end = ubrk_next(words)) {
        std::u16string_view token = text.substr(start, end - start);
        if (token.size() > kMaxWordLength || !HoldsLetter(token))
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
