#pragma once

// The platform's text checker: finds misspelled words in UTF-16 text and
// offers guesses. Words are the ICU word-break tokens that hold a letter;
// locations and lengths are UTF-16 units. A checker without a dictionary (no
// dictionary installed for the language) finds nothing misspelled and has no
// guesses. Words of a web or e-mail address and words holding mathematical
// letters are never misspelled. Words longer than kMaxWordLength units are never looked up (the
// dictionary library has its own, smaller, limits) and count as spelled
// right.

#include "Platform/Text/Spelling/SpellDictionary.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class SpellChecker {
public:
    static constexpr size_t kMaxWordLength = 100;
    // Guesses offered for one word, best first.
    static constexpr size_t kMaxGuesses = 7;
    static constexpr size_t kNotFound = static_cast<size_t>(-1);
    // The folder the installed dictionaries are found in, unless the
    // KELMO_DICTIONARY_FOLDER setting names another.
    static constexpr const char* kDictionaryFolder = "/usr/share/hunspell";
    static std::string DictionaryFolder();

    struct Range {
        size_t location = kNotFound;
        size_t length = 0;
        bool operator==(const Range&) const = default;
    };

    // The words of `text`: the word-break tokens that hold a letter, in order.
    static std::vector<Range> WordRanges(std::u16string_view text);

    // The checker for a language code, made once per code and kept.
    static SpellChecker& ForLanguage(const std::string& language);

    explicit SpellChecker(std::unique_ptr<SpellDictionary> dictionary) : m_dictionary(std::move(dictionary)) { }

    bool HasDictionary() const { return m_dictionary != nullptr; }

    // The first misspelled word that starts at or after `from`, without
    // wrapping round to the start; {kNotFound, 0} when there is none.
    Range RangeOfMisspelledWord(std::u16string_view text, size_t from);

    // The dictionary's first kMaxGuesses guesses for the word in `range` of
    // `text`; none for a range that is empty, reversed or outside the text.
    std::vector<std::u16string> GuessesForWordRange(std::u16string_view text, Range range);

private:
    std::mutex m_mutex; // dictionaries are not safe for concurrent use
    std::unique_ptr<SpellDictionary> m_dictionary;
};

} // namespace kelmo
