/*
 * Turns a language code into the path of an installed dictionary, going from the exact code to the
 * language with its likeliest region, the bare language, and last any region of that language. A
 * candidate counts only when both of its files exist. The folder is looked at afresh on each call;
 * nothing is remembered.
 */
#include "Platform/Text/Spelling/SpellDictionary.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelmo {

namespace {

// A language code names files: letters, digits and one kind of separator
// only, so no code can reach outside the dictionary folder.
std::string CanonicalCode(const std::string& language)
{
    if (language.empty() || language.size() > 32)
        return std::string();
    std::string code;
    for (char c : language) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            code += c;
        else if (c == '-' || c == '_')
            code += '_';
        else
            return std::string();
    }
    // A leading separator would leave an empty language for the fallbacks in PathFor.
    return code.front() == '_' ? std::string() : code;
}

bool Installed(const std::filesystem::path& base)
{
    // With an error_code a file that cannot be examined counts as not installed instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(base.string() + ".dic", error)
        && std::filesystem::is_regular_file(base.string() + ".aff", error);
}

} // namespace

std::string SpellDictionary::PathFor(const std::string& language, const std::string& folder)
{
    std::string code = CanonicalCode(language);
    if (code.empty())
        return std::string();
    std::filesystem::path dir(folder);
    if (Installed(dir / code))
        return (dir / code).string();
    std::string lang = code.substr(0, code.find('_'));
    // Setting bit 0x20 lowers ASCII letters and leaves digits as they are, since digits already
    // have it. The part before the first "_" holds nothing else.
    std::transform(lang.begin(), lang.end(), lang.begin(), [](char c) { return char(c | 0x20); });
    // The region ICU thinks likeliest for the language ("en" is "en_US").
    char likely[64] = {};
    char region[16] = {};
    UErrorCode status = U_ZERO_ERROR;
    // "en" becomes "en_Latn_US", from which the region "US" is taken. Passing one byte less than
    // each buffer holds keeps the last zero as a terminator.
    uloc_addLikelySubtags(lang.c_str(), likely, sizeof likely - 1, &status);
    if (U_SUCCESS(status)) {
        uloc_getCountry(likely, region, sizeof region - 1, &status);
        if (U_SUCCESS(status) && region[0] && Installed(dir / (lang + "_" + region)))
            return (dir / (lang + "_" + region)).string();
    }
    if (Installed(dir / lang))
        return (dir / lang).string();
    std::vector<std::string> candidates;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        std::string name = entry.path().filename().string();
        // The 5 is for "_" and ".dic", and the strict comparison asks for at least one character
        // between them: "de_AT.dic" has 9, more than 2 + 5.
        if (name.size() > lang.size() + 5 && name.compare(0, lang.size() + 1, lang + "_") == 0
            && name.ends_with(".dic")) {
            std::filesystem::path base = dir / name.substr(0, name.size() - 4);
            if (Installed(base))
                candidates.push_back(base.string());
        }
    }
    // Directory order is unspecified; sorting makes the choice the same on every run.
    std::sort(candidates.begin(), candidates.end());
    return candidates.empty() ? std::string() : candidates.front();
}

} // namespace kelmo
