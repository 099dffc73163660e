/*
 * Serves localized strings, resources and fixed info values from data built into the program. A
 * string look-up holds one lock while it tries the current language and then English, parsing each
 * table into a cache when it is first asked for. Resource and InfoString read constant data and
 * take no lock.
 */
#include "Bundle.h"

#include "EmbeddedResources.h"
#include "Unicode.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace kelmo::Bundle {

namespace {

using Table = std::unordered_map<std::u16string, std::u16string>;

// The lock guards both the language and the cache.
struct State {
    std::mutex lock;
    std::string language = "en";
    // (language, table) -> parsed table
    std::map<std::pair<std::string, std::u16string>, Table> cache;
};

State& GetState()
{
    // Never deleted, so look-ups made from static destructors still find it.
    static State* state = new State;
    return *state;
}

// Leaves i on the first character that belongs to neither, or at the end of the text; an
// unterminated comment takes all the rest.
void SkipSpaceAndComments(std::string_view text, size_t& i)
{
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 2;
        } else if (text.compare(i, 2, "//") == 0) {
            size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            return;
        }
    }
}

// A quoted string with \" \\ \n \t escapes; false when unterminated.
bool ReadQuoted(std::string_view text, size_t& i, std::string& out)
{
    if (i >= text.size() || text[i] != '"')
        return false;
    ++i;
    out.clear();
    while (i < text.size()) {
        char c = text[i++];
        if (c == '"')
            return true;
        if (c == '\\' && i < text.size()) {
            char e = text[i++];
            // Any other escaped character stands for itself, which covers the quote and the
            // backslash.
            out.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
        } else {
            out.push_back(c);
        }
    }
    return false;
}

// The caller holds the state's lock. The reference stays good while other tables are added, as
// std::map does not move its elements.
Table& LoadTable(State& state, const std::string& language, std::u16string_view table)
{
    auto key = std::make_pair(language, std::u16string(table));
    auto found = state.cache.find(key);
    if (found != state.cache.end())
        return found->second;
    // The entry is made before the search, so a table with no resource stays cached as empty and
    // is not searched for again.
    Table& parsed = state.cache[key];
    std::string name = language + "/" + Unicode::EncodeUTF8(table) + ".strings";
    for (const EmbeddedResource* r = EmbeddedResources(); r->name; ++r) {
        // Language "en" and table "Main" give "en/Main.strings". The parser's result is not used:
        // a table with malformed lines still supplies its good ones.
        if (name == r->name) {
            ParseStringsTable(
                std::string_view(r->data, r->size),
                [](void* context, std::u16string k, std::u16string v) {
                    (*static_cast<Table*>(context))[std::move(k)] = std::move(v);
                },
                &parsed);
        }
    }
    return parsed;
}

} // namespace

// Calls the sink for each well-formed entry in text order, and goes on after a malformed one;
// false tells that at least one was skipped.
bool ParseStringsTable(std::string_view text, void (*sink)(void*, std::u16string, std::u16string), void* context)
{
    size_t i = 0;
    bool clean = true;
    std::string key, value;
    while (true) {
        SkipSpaceAndComments(text, i);
        if (i >= text.size())
            return clean;
        size_t lineStart = i;
        bool ok = ReadQuoted(text, i, key);
        if (ok) {
            SkipSpaceAndComments(text, i);
            ok = i < text.size() && text[i] == '=';
            if (ok) {
                ++i;
                SkipSpaceAndComments(text, i);
                ok = ReadQuoted(text, i, value);
            }
            if (ok) {
                SkipSpaceAndComments(text, i);
                ok = i < text.size() && text[i] == ';';
                if (ok)
                    ++i;
            }
        }
        // Text that is not UTF-8 is a malformed line too: its key then
        // reads as itself rather than as replacement characters.
        std::u16string key16, value16;
        if (ok)
            ok = Unicode::DecodeUTF8(key, key16) && Unicode::DecodeUTF8(value, value16);
        if (ok) {
            sink(context, std::move(key16), std::move(value16));
        } else {
            clean = false;
            // Skip the bad line.
            size_t end = text.find('\n', lineStart);
            // Reading resumes after the line where the entry began, not where the error showed. If
            // "a" = "b" lacks its semicolon, the fault is found at the next line's key, yet that
            // next entry is still read whole.
            i = end == std::string_view::npos ? text.size() : end + 1;
        }
    }
}

Ref<String> LocalizedString(std::u16string_view key, std::u16string_view table)
{
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    // When the language is already "en", the second pass just repeats the look-up in the cached
    // table.
    for (const std::string& language : { state.language, std::string("en") }) {
        Table& t = LoadTable(state, language, table);
        auto it = t.find(std::u16string(key));
        if (it != t.end())
            return String::Create(it->second);
    }
    // A string without a translation comes back as its key, so callers get text in either case.
    return String::Create(key);
}

void SetLanguage(const std::string& language)
{
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    // An empty name selects English. The cache needs no clearing, as its keys include the
    // language.
    state.language = language.empty() ? "en" : language;
}

std::string Language()
{
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.language;
}

std::optional<std::string_view> Resource(std::string_view name, std::string_view type)
{
    // Only the last part of a resource's path is compared below, so a name or type holding a slash
    // could not match as a path and is refused.
    if (name.empty() || name.find('/') != std::string_view::npos || type.find('/') != std::string_view::npos)
        return std::nullopt;
    const std::string file = std::string(name) + (type.empty() ? "" : "." + std::string(type));
    for (const EmbeddedResource* r = EmbeddedResources(); r->name; ++r) {
        const std::string_view path(r->name);
        const size_t slash = path.rfind('/');
        // "Main" and "strings" match "en/Main.strings" in whatever directory it lies; the first
        // match in the table's order wins. The result views the embedded bytes without copying
        // them.
        if (path.substr(slash == std::string_view::npos ? 0 : slash + 1) == file)
            return std::string_view(r->data, r->size);
    }
    return std::nullopt;
}

// Null for a key not listed, unlike LocalizedString, which gives the key back.
RefPtr<String> InfoString(std::u16string_view key)
{
    static const std::pair<std::u16string_view, std::u16string_view> kInfo[] = {
        { u"KelmoGroupContainer", u"org.kelmo.office.presentation" },
    };
    for (const auto& [name, value] : kInfo) {
        if (name == key)
            return String::Create(value);
    }
    return nullptr;
}

} // namespace kelmo::Bundle
