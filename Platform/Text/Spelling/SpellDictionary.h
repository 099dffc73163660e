#pragma once

// A spelling dictionary for one language, as the spelling checker asks it:
// is a word spelled right, and what might have been meant. Words come as
// UTF-16; an implementation converts them to its own encoding.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

class SpellDictionary {
public:
    virtual ~SpellDictionary() = default;
    virtual bool IsCorrect(std::u16string_view word) = 0;
    // The dictionary's guesses, best first.
    virtual std::vector<std::u16string> Guesses(std::u16string_view word) = 0;

    // The installed dictionary for `language` under `folder`, or null when
    // there is none or it cannot be read (with one line on stderr).
    static std::unique_ptr<SpellDictionary> Load(const std::string& language, const std::string& folder);
    // The dictionary files' path without ".dic"/".aff" for `language`: its
    // full name ("en_US", "en-US"), else its language ("en" is "en_US",
    // the region ICU finds likeliest, else the first installed); empty
    // when there is none or the code is not a language code.
    static std::string PathFor(const std::string& language, const std::string& folder);
};

} // namespace kelmo
